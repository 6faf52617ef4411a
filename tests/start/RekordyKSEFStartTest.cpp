// Every stored record of the KSeF areas through the program's own stores: each published field
// that can be written set to a value of its own, the record saved, then read again from a
// fresh store on the same file and from its row of the SQL table, and every stored field equal.
// The fields each record's description names are checked to have taken their values, so a
// field that is edited but not stored (or stored under another's slot) shows.
#include "GlowneOknoWTescie.h"

#include "core/woxCompress.h"
#include "core/woxDaty.h"
#include "core/woxRtti.h"
#include "core/woxStream.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ksef/model/ksefZamowienia.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QSqlQuery>
#include <functional>
#include <map>
#include <memory>

namespace {

class RekordyKSEFPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    RekordyKSEFPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Rekordy KSEF"), QStringLiteral("Hurtownia KSEF sp. z o.o.")) {}
};

bool skalarna(TPropKind k)
{
    return k == TPropKind::Integer || k == TPropKind::Int64 || k == TPropKind::Float || k == TPropKind::DateTime
           || k == TPropKind::Currency || k == TPropKind::Boolean || k == TPropKind::Enum || k == TPropKind::String;
}

// A value of the field's kind that no new record holds, different for each field.
QVariant wartosc(const TPropInfo& p, int i)
{
    switch (p.Kind) {
    case TPropKind::Integer:
    case TPropKind::Enum: return 1 + i % 3;
    case TPropKind::Int64: return qlonglong(1000 + i);
    case TPropKind::Float: return 1.5 + i;
    case TPropKind::DateTime: return double(EncodeDateTime(2026, 5, 1 + i % 27, 10, 30));
    case TPropKind::Currency: return QVariant::fromValue(Currency::fromUnits(1234500 + i * 100));
    case TPropKind::Boolean: return true;
    default: return QStringLiteral("w-%1-%2").arg(p.Name).arg(i);
    }
}

QString tekst(const TPropInfo& p, const QVariant& v)
{
    if (p.Kind == TPropKind::Currency)
        return QString::number(v.value<Currency>().units());
    if (p.Kind == TPropKind::DateTime || p.Kind == TPropKind::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Every stored field's value as text.
std::map<QString, QString> stan(const TObject& o)
{
    std::map<QString, QString> s;
    for (const TPropInfo* p : o.ClassType().Properties())
        if (p->Stored && p->HasGetter() && skalarna(p->Kind))
            s[p->Name] = tekst(*p, p->Read(o));
    return s;
}

// The fields whose values differ, each with what was read and what was expected.
std::string roznice(const std::map<QString, QString>& odczytany, const std::map<QString, QString>& oczekiwany)
{
    QStringList r;
    for (const auto& [pole, w] : oczekiwany) {
        const auto it = odczytany.find(pole);
        const QString jest = it == odczytany.end() ? QStringLiteral("(brak)") : it->second;
        if (jest != w)
            r << QStringLiteral("%1: read \"%2\", expected \"%3\"").arg(pole, jest, w);
    }
    for (const auto& [pole, w] : odczytany)
        if (!oczekiwany.count(pole))
            r << QStringLiteral("%1: read \"%2\", not expected").arg(pole, w);
    return r.join(QStringLiteral("; ")).toStdString();
}

// Writes every writable field but those left out; gives the names of those that read back what
// was written.
QStringList ustaw(TObject& o, const QStringList& pominiete)
{
    QStringList przyjete;
    int i = 0;
    for (const TPropInfo* p : o.ClassType().Properties()) {
        if (!p->Stored || !p->HasSetter() || !p->HasGetter() || !skalarna(p->Kind) || pominiete.contains(p->Name))
            continue;
        const QVariant v = wartosc(*p, ++i);
        try {
            p->Write(o, v);
        } catch (const std::exception&) {
            continue;
        }
        if (tekst(*p, p->Read(o)) == tekst(*p, v))
            przyjete << p->Name;
    }
    return przyjete;
}

// The record as its SQL row holds it.
std::unique_ptr<T_WoxBaseObject> zSQL(const QString& guid, TBazaX1* baza)
{
    QSqlQuery q(qWox_dm()->Baza());
    q.prepare(QStringLiteral("SELECT \"_base64\" FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(guid);
    if (!q.exec() || !q.next())
        return nullptr;
    TwoxBaseStream spakowany(q.value(0).toString().toLatin1());
    TwoxStream jawny;
    if (!DecompressStream(spakowany, jawny))
        return nullptr;
    jawny.Seek(0);
    return jawny.ReadObject(baza);
}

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
        const QStringList przyjete = ustaw(*o, r.pominiete);
        for (const QString& pole : r.pola)
            EXPECT_TRUE(przyjete.contains(pole)) << pole.toStdString() << " is not a stored field that takes its value";
        baza->DodajObiekt(o, true);
        const QString guid = o->sGUID();
        std::map<QString, QString> oczekiwany = stan(*o);
        for (const auto& [pole, w] : r.poWczytaniu) {
            EXPECT_NE(oczekiwany[pole], w) << pole.toStdString() << " was not set";
            oczekiwany[pole] = w;
        }

        // a fresh store on the same file
        std::unique_ptr<TBazaX1> swieza(TBazaX1::CreateNumer(0));
        swieza->SetPlik(baza->Plik());
        swieza->WczytajJesliTrzeba();
        T_WoxBaseObject* zPliku = swieza->ZnajdzWgGUID(guid);
        ASSERT_NE(zPliku, nullptr);
        EXPECT_EQ(roznice(stan(*zPliku), oczekiwany), "") << "from the file";

        // its SQL row
        const std::unique_ptr<T_WoxBaseObject> wiersz = zSQL(guid, baza);
        ASSERT_NE(wiersz, nullptr) << "no SQL row";
        EXPECT_EQ(roznice(stan(*wiersz), oczekiwany), "") << "from the SQL row";
    }
}
