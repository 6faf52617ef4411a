// Every stored record of the KSeF areas through the program's own stores: each published field
// that can be written set to a value of its own, the record saved, then read again from a
// fresh store on the same file and from its row of the SQL table, and every stored field equal.
// The fields each record's description names are checked to have taken their values, so a
// field that is edited but not stored (or stored under another's slot) shows.
#include "GlowneOknoWTescie.h"
#include "PolaRekordow.h"

#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ksef/model/ksefZamowienia.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <functional>
#include <map>
#include <memory>

namespace {

class RekordyKSEFPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    RekordyKSEFPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Rekordy KSEF"), QStringLiteral("Hurtownia KSEF sp. z o.o.")) {}
};

struct Rekord {
    const char* klasa;
    std::function<TBazaX1*()> baza;
    std::function<T_WoxBaseObject*()> nowy;
    QStringList pola;   // what the record's description names
    std::map<QString, QString> poWczytaniu = {};   // what loading makes of a field, by design
    QStringList pominiete = {};   // fields not set here
};

} // namespace

TEST_F(RekordyKSEFPoStarcie, EveryRecordKeepsEveryFieldInItsFileAndItsSqlRow)
{
    const Rekord rekordy[] = {
        {"TFakturaKSEF", [] { return BazaFakturKSEF(); }, [] { return new TFakturaKSEF(0, nullptr); },
         {"NumerKSEF", "NumerFaktury", "DataWystawienia", "DataWyslania", "DataNadaniaNumeru", "DataWodowskazu", "Podmiot1nip",
          "Podmiot1nazwa", "Podmiot2id", "Podmiot2nazwa", "Netto", "Brutto", "VATPLN", "kodWaluty", "typFaktury", "skrotFaktury",
          "skrotKorygowanej", "IGNOR", "ZAKUP", "KOSZT", "KsiegujBezposrednio", "OpisZdarzenia", "InnaDataDoPIT", "InnaDataDoVAT",
          "GUID_FaSprzedazy", "GUID_FaZakupowej", "GUID_FaKosztowej", "GUID_srodkaTrwalego"},
         // the old forms of the ignore mark are folded into IGNOR and cleared on loading
         {{"__ignorSPAM", "false"}, {"__ignorSCAM", "false"}},
         // the XML kept inside older records is read (and removed when faulty) with the record
         {"_fakturaXML"}},
        {"TMetaFaktura", [] { return BazaMetaFakturKSEF(tpSubject2); }, [] { return new TMetaFaktura(0, nullptr); },
         {"numerKSEF", "numerFa", "nipSprzedawcy", "Sprzedawca", "idNabywcy", "Nabywca", "waluta", "typFaktury", "dataWystawienia",
          "dataNumeruKSEF", "dataWodowskazu", "nettoWaluta", "bruttoWaluta"}},
        {"TNawigacjaKSEF", [] { return BazaNawigacjiKSEF(); }, [] { return new TNawigacjaKSEF(0, nullptr); },
         {"NIP", "DataCzas", "loginRef", "httpStatus", "statusText", "URI", "ApiPars_urlPars", "ApiPars_postReq", "ContentType",
          "ansiBODY", "header", "respHeader", "ApiPars_NumerRef", "ApiPars_DrugiRef", "ApiPars_NumerKSEF", "Przetworzoona",
          "DataPrzetworzenia", "OpisPrzetwarzania", "BledyPrzetwarzania"}},
        {"TNawigacjaAP", [] { return BazaNawigacjiAP(); }, [] { return new TNawigacjaAP(0, nullptr); },
         {"FilePath", "DownFilePath", "DownMimeType", "URI", "reqMethod", "reqContent", "sesKontekst", "ApiType", "respCode",
          "DataCzas", "sesStart"}},
        {"TProfilKSEF", [] { return BazaProfiliKSEF(); }, [] { return new TProfilKSEF(0, nullptr); },
         {"NIP", "IdWew", "Utworzono", "_plikCertLogowaniePROD", "_plikCertOfflinePROD", "_plikCertLogowanieDEMO", "_plikCertOfflineDEMO"},
         // certificate texts and private keys live only in memory: emptied whenever the record is loaded
         {{"_pemCertLogowaniePROD", ""}, {"_pemCertLogowaniePK", ""}, {"_pemCertOfflinePROD", ""}, {"_pemCertOfflinePK", ""}}},
        {"TZamowienieKSEF", [] { return BazaZamowienKSEF(); }, [] { return new TZamowienieKSEF(0, nullptr); },
         {"Numer", "DataZamowienia", "WalutaISO", "RealizacjaOd", "TerminRealizacji", "WartoscZamowienia", "Zrealizowano",
          "StopkaFaktury", "WszystkieDanePodmiot1", "DaneKontaktowe"}},
    };
    for (const Rekord& r : rekordy) {
        SCOPED_TRACE(r.klasa);
        TBazaX1* baza = r.baza();
        ASSERT_NE(baza, nullptr);
        T_WoxBaseObject* o = r.nowy();
        ASSERT_EQ(o->ClassName(), QString::fromLatin1(r.klasa));
        const QStringList przyjete = polarekordow::Ustaw(*o, r.pominiete);
        for (const QString& pole : r.pola)
            EXPECT_TRUE(przyjete.contains(pole)) << pole.toStdString() << " is not a stored field that takes its value";
        baza->DodajObiekt(o, true);
        const QString guid = o->sGUID();
        std::map<QString, QString> oczekiwany = polarekordow::Stan(*o, false);
        for (const auto& [pole, w] : r.poWczytaniu) {
            EXPECT_NE(oczekiwany[pole], w) << pole.toStdString() << " was not set";
            oczekiwany[pole] = w;
        }

        // a fresh store on the same file
        const std::unique_ptr<TBazaX1> swieza = polarekordow::SwiezaBaza(*baza);
        T_WoxBaseObject* zPliku = swieza->ZnajdzWgGUID(guid);
        ASSERT_NE(zPliku, nullptr);
        EXPECT_EQ(polarekordow::Roznice(polarekordow::Stan(*zPliku, false), oczekiwany), QStringList()) << "from the file";

        // its SQL row
        const std::unique_ptr<T_WoxBaseObject> wiersz = polarekordow::ZWierszaSQL(guid, baza);
        ASSERT_NE(wiersz, nullptr) << "no SQL row";
        EXPECT_EQ(polarekordow::Roznice(polarekordow::Stan(*wiersz, false), oczekiwany), QStringList()) << "from the SQL row";
    }
}
