/*
 * Drives the save and reload check of document records from data: each table row pairs a class
 * with a function that gives its store, and one routine handles them all. That routine creates the
 * record through its class description, fills it with polarekordow::Ustaw and adds it to the
 * store. Only then does it take the expected state, which it compares with the record of the same
 * GUID in a second store loaded from the same file. The order matters, because the fill has to
 * come before the save and the GUID is read after it. A caller may pass a further check that works
 * on the same GUID and expected state.
 */
#pragma once
// The stored records of the trade documents and of goods, warehouse and purchases, each with the
// store it lives in and the fields its description names: one table for the round trips through
// a fresh store (warehouse tests) and through the SQL row (start tests), and the round trip itself.
#include "PolaRekordow.h"

#include "core/woxRtti.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxNotyKsiegowe.h"
#include "documents/woxWplaty.h"
#include "documents/woxZamowienia.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Opakowania.h"
#include "warehouse/woxDef_Procedury.h"
#include "warehouse/woxDef_Remanenty.h"
#include "warehouse/woxDef_Ruchy.h"
#include "warehouse/woxDef_Spisy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/wox_dm_Produkcja.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace rekordydokumentow {

// One row of the table. It holds no record and no open store, only the means to get them, so rows
// can be listed and copied without touching any file.
struct Rekord {
    // Points at the description StaticClass() returns, not at a copy. SprawdzRekord uses it both
    // to create the record and to name it in failures.
    const TwoxClass* klasa;
    // A function and not a store pointer, because the store is wanted when the test runs and not
    // when the table is built. polarekordow::PrzezBaze also deletes a store and opens it anew, and
    // a pointer kept here would dangle after that.
    std::function<TBazaX1*()> baza;
    // Names have to match the published property exactly, case included. An empty list skips only
    // the check by name: the round trip still compares the stored, writable scalar fields of the
    // record. A name starting with "Usuni" or "_Sa" would fail here, since SprawdzRekord leaves
    // those fields unset.
    QStringList pola;   // what the record's description names
};

// Gives a reference to one shared table, so a test may keep pointers to its rows for as long as
// the process runs its tests.
inline const std::vector<Rekord>& Rekordy()
{
    // Built on the first call and constant afterwards. Several classes share a store, such as
    // TFaktura with TFaVATmarza and the five classes kept in BazaMagazynu, so a record has to be
    // looked for by its GUID and not by its place in the store.
    static const std::vector<Rekord> rekordy = {
        {&TFaktura::StaticClass(), [] { return BazaFaktur(); },
{"DataWystawienia", "DataSprzedazy", "TerminPlatnosci", "DataZaplaty", "DataOryginalnejFaktury",
          "_DataZamowienia", "DataWysylkiWZ_PrzyjeciaPZ", "DataStanowMagRemanentu", "InnaDataKsiegowaniaKPiR",
          "SprzedazOd", "InnaDataKsiegowaniaVAT", "DataWplywu", "DataGodzinaWysylkiDoKSEF",
          "DataGodzinaFiskalizacji", "_DataKursu", "InnaDataKsiegowaniaRyczalt", "DataNumeruKSEF", "DataUmowy",
          "DataBlokady", "DataWodowskazuKSEF", "DataPobraniaUPO", "ImportKSEFdataWytworzenia",
          "DataFakturyKorygowanej", "__FakturaVAT", "_ex_WZPZ_Wewnetrzne", "_ProForma", "__Korekta", "__BezVAT",
          "TylkoMiesiacSprzedazy", "__Rozliczona", "WgCenBrutto", "_Oczekujaca", "VATdlaKazdejPozycji",
          "Marza_BiurPodrozy_2", "Marza_DzielaSztuki_3_2", "Marza_KolekcjeAntyki_3_3", "Marza_Uzywane_3_1",
          "MetodaKasowa", "Duplikat", "WystawionoFaktureDoTegoParagonu", "Uslugi", "Oznaczona", "MPP",
          "KorektaZbiorcza", "Brudnopis", "NieNaliczajOdsetekZaZwloke", "_Powtarzalna", "BplusR", "_JestOdbiorca",
          "_JestPlatnik", "OdsetkiCywilne", "WystawionozBrudnopisu", "_DotyczySamochodu", "_NieDotyczyVAT",
          "_DotyczyZakupuST", "_DotyczyST", "ImportKSEF", "Samofakturowanie", "_MaBycKSEF", "WeUproszczona",
          "DaneKontaktowePodmiot2", "DaneKontaktowePodmiot3", "WszystkieDanePodmiot1", "ukryjKonto1Podmiot1",
          "ukryjKonto2Podmiot1", "ukryjKonto3Podmiot1", "ukryjKontoIndPodmiot2", "ukryjKodyIndeksy", "FakturaUnijna",
          "OdwrotneObciazenie", "_Wewnetrzna", "__Zaplacono", "_FaZaliczkowa", "ZamykajacaZaliczki",
          "Zafiskalizowana", "KaucjaOpakowania", "BFK", "OFF", "DI", "TP_TransakcjaPowiazana",
          "FP_FakturaDoParagonu", "Zablokowana", "TrzebaWyslacDoKSEF", "WyslanaRecznie",
          "tryb1korDoZeraDataPierwotna", "tryb2korZwrotDoZera", "Waluta", "__DataKursu_int", "InneKsiegowanieVAT7",
          "ProporcjaProcent", "Numer", "OpisZdarzenia", "FormaPlatnosci", "TekstPO", "DoDokumentu", "Tabela",
          "_InnyPlatnikFaktury", "TekstPrzed", "StopkaFaktury", "Handlowiec", "FormaDostawy", "_NumerZamowienia",
          "NrListuPrzewozowego", "Uwagi", "NrParagonuFiskalnego", "NrObcegoDokumentu", "GUID_Abonamentu",
          "InnaNazwaDatySprzedazy", "Zalaczniki", "GTU", "GUID_Paragonu", "GUID_Faktury_do_tegoDokumentu",
          "GUID_Zamowienia", "GUID_WzPz", "GUID_ProFormy", "GUID_Oferty", "_skadMM", "_dokadMM", "NumerUmowy",
          "GUID_Zlecenia", "GUID_Rezerwacji", "MiejsceWystawienia", "GUID_Powtorzenia", "Kategoria", "ZalacznikPDF",
          "ProjektBR", "GUID_Kontrahenta", "Kurier", "GUID_Wspolnoty", "GUID_SrodkaTrwalegoKosztu", "GUID_Dostawy",
          "GUID_FakturyKorygowanej", "GUID_FakturyKlonowanej", "GUID_Produktu", "NumerFakturyKSEF",
          "KorygowanyNumerKSEF", "GUID_FakturyKSEF", "Zwolnienie_Ustawa", "Zwolnienie_Dyrektywa",
          "Zwolnienie_InnyPrzepis", "DodatkowyOpis", "NumerRefSesji", "NumerFakturywSesji", "NumerRefUPO",
          "ImportKSEFsystemInfo", "NumerKorygowany", "_GlobalnyRabatProc", "GlobalnyRabatProc",
          "_GlobalnyRabatPrzedKorProc", "_PozostajeDoZaplaty", "Kurs", "Tara", "KursWalutyZK", "KursWalutyZW",
          "KursWalutyZ", "KursUmowny"}},
        {&TFaVATmarza::StaticClass(), [] { return BazaFaktur(); }, {}},
        {&TTowar::StaticClass(), [] { return BazaTowarow(); },
{"_Nazwa", "_Opis", "PKWiU", "jm", "EAN", "_OstatniaFaktura", "_Grupa", "Dostawca", "Opakowanie", "Uwagi",
          "Zalaczniki", "Mechanik", "GUID_Magazynu", "SN", "WWW", "CN", "_Zeby", "_OstatniaFaZakupu", "GTU",
          "Indeks", "IndeksDostawcy", "GUID_produktu", "DrugiGUID_Magazynu", "Lokalizacja", "Kolczyk",
          "GUID_Procedury", "Marka", "PKOB", "IdStawkiKSEF", "Cena", "StawkaVAT", "_Ilosc_Startowa",
          "CenaEwidencyjna", "_CenaZakupu", "CenaPrzedKorekta", "StawkaVATPrzedKorekta", "IloscPrzedKorekta",
          "Cena2", "Cena3", "CenaEUR", "_RabatProcent", "_RabatPrzedKorektaProc", "_StanMinimum", "_WagaJednostkowa",
          "_WagaOpakowania", "_CenaBrutto", "_KGO", "KwotaAkcyzy", "RabatKwotowy", "RabatPrzedKorektaKwotowy",
          "_Usluga", "Zaliczka", "RodzajRyczalt", "_DataZakupu", "__RabatProcent", "__RabatPrzedKorektaProc",
          "__StanMinimum", "SprzedazDo", "SprzedazOd", "__WagaJednostkowa", "__WagaOpakowania", "__CenaBrutto",
          "__KGO", "DataUboju", "DataPrzeceny", "OdrebnaDataSprzedazy", "OdrebnaDataPrzedKorSprz", "RodzajKsiazka",
          "KsiegowanieZakupu", "V7", "FunduszPromocji"}},
        {&TWplata::StaticClass(), [] { return BazaRozliczen(); },
         {"Zaplacona", "_Anulowana", "Przelew", "FunduszPromocji", "Karta", "ToSaOdsetki", "Tytulem", "Uwagi", "NumerDokumentu",
          "GUID_Faktury", "_Forma_exGUID", "GUID_Transakcji", "GUID_KP", "Kwota", "Zaplacono", "Data", "DataZaplaty",
          "_DataFaktury", "Termin"}},
        {&TNaleznosc::StaticClass(), [] { return BazaRozliczen(); },
         {"Zaplacona", "_Anulowana", "Przelew", "FunduszPromocji", "Karta", "ToSaOdsetki", "Tytulem", "Uwagi", "NumerDokumentu",
          "GUID_Faktury", "_Forma_exGUID", "GUID_Transakcji", "GUID_KP", "Kwota", "Zaplacono", "Data", "DataZaplaty",
          "_DataFaktury", "Termin"}},
        {&TFakturaRR::StaticClass(), [] { return BazaFakturRR(); }, {}},
        {&TZamowienie::StaticClass(), [] { return BazaZamowien(); }, {}},
        {&TOferta::StaticClass(), [] { return BazaOfert(); }, {}},
        {&TProForma::StaticClass(), [] { return BazaProForm(); }, {}},
        {&TZamDostawy::StaticClass(), [] { return BazaZamowienDostawcow(); }, {}},
        {&TFaZaliczkowa::StaticClass(), [] { return BazaZaliczek(); }, {}},
        {&TNotaKorygujaca::StaticClass(), [] { return BazaNotKorygujacych(); },
         {"Numer", "TrescBledna", "TrescPoprawna", "NumerFaktury", "RodzajFaktury", "GUID_Faktury", "_Zwrotna", "Potwierdzona",
          "Data", "DataFaktury", "DataPotwierdzenia"}},
        {&TNotaObciazeniowa::StaticClass(), [] { return BazaNotObciazeniowych(); }, {}},
        {&TNotaKsiegowa::StaticClass(), [] { return BazaNotKsiegowych(); }, {}},
        {&TPolecenieKsiegowania::StaticClass(), [] { return BazaPolecenKsiegowania(); }, {}},
        {&TWZ::StaticClass(), [] { return BazaMagazynu(); }, {}},
        {&TPZ::StaticClass(), [] { return BazaMagazynu(); }, {}},
        {&TRW::StaticClass(), [] { return BazaMagazynu(); }, {}},
        {&TPW::StaticClass(), [] { return BazaMagazynu(); }, {}},
        {&TMMka::StaticClass(), [] { return BazaMagazynu(); }, {}},
        {&TRemanent::StaticClass(), [] { return BazaRemanentow(); }, {}},
        {&TRuch::StaticClass(), [] { return BazaRuchow(); },
         {"GUID_Dokumentu", "_KlasaDokumentu", "GUID_Towaru", "_NumerDokumentu", "_Baza_Dokumentu", "Uwagi", "Ilosc",
          "_IloscPrzed", "wersjaProgramu", "IndeksPozycji", "_TypBazy", "Data", "Recznie", "_Warunkowy"}},
        {&TSpis::StaticClass(), [] { return BazaSpisow(); },
         {"NazwaMagazynu", "Numer", "Uwagi", "Sporzadzajacy", "Wlasciciel", "OpisNaGorzeStrony", "DataSporzadzenia",
          "StanyNaDzien", "DrukujKody", "SpisNaZadanie", "Zaksiegowac", "_c", "_i", "wzialemPuste", "wzialemCenyZakupu",
          "wzialemCenySprzedazy", "idMagazynu"}},
        {&TFaZakupowa::StaticClass(), [] { return BazaZakupow(); }, {}},
        {&TFaKosztowa::StaticClass(), [] { return BazaKosztow(); }, {}},
        {&TOpakowanie::StaticClass(), [] { return BazaOpakowan(); },
         {"NumerFaktury", "DataFaktury", "KwotaFaktury", "Obciazono", "NumerObciazenia", "DataObciazenia", "KwotaObciazenia",
          "TerminRozliczenia", "Uznano", "NumerUznania", "DataUznania", "KwotaUznania", "Rozliczono", "NumerRozliczenia",
          "DataRozliczenia", "KwotaRozliczenia", "Uwagi"}},
        {&TProcedura::StaticClass(), [] { return BazaProcedur(); }, {}},
        {&TProdukt::StaticClass(), [] { return BazaProduktow(); }, {}},
    };
    return rekordy;
}

// One record of the table: every field set, the record added to its store, read again from a
// fresh store on the same file and compared; the fields its description names must have taken
// their values. Then dalej, when given, compares another reading (the SQL row) with the same
// expected state.
inline void SprawdzRekord(const Rekord& r,
                          const std::function<void(const QString& guid, TBazaX1* baza,
                                                   const std::map<QString, QString>& oczekiwany)>& dalej = {})
{
    // Puts the class name on every failure below, those raised inside dalej included, as one loop
    // over the table may run many classes.
    SCOPED_TRACE(r.klasa->Name().toStdString());
    TBazaX1* baza = r.baza();
    ASSERT_NE(baza, nullptr);
    // The cast gives null when the class cannot be created or is not a T_WoxBaseObject, and the
    // assertion then ends this record's check.
    auto* o = dynamic_cast<T_WoxBaseObject*>(r.klasa->Create(0, nullptr));
    ASSERT_NE(o, nullptr);
    // A class that inherited its parent's way of creating objects would yield a parent record, and
    // the whole round trip would pass for the wrong class.
    ASSERT_EQ(o->ClassName(), r.klasa->Name());
    // the deletion marks would take the record out of the lists, and the "_Sa" flags tell the
    // stream a list follows (the record sets them from its lists)
    const QStringList przyjete = polarekordow::Ustaw(*o, {}, nullptr, {QStringLiteral("Usuni"), QStringLiteral("_Sa")});
    // Ustaw answers only names that read back what was written, so this catches a misspelt name, a
    // field that is not stored and a setter that ignores or alters its value. EXPECT lets one run
    // report each such name.
    for (const QString& pole : r.pola)
        EXPECT_TRUE(przyjete.contains(pole)) << pole.toStdString() << " is not a stored field that takes its value";
    // The fill has to be finished by now, because the comparison reads what reached the file. The
    // object is still read after this call, so it must stay alive in the store.
    baza->DodajObiekt(o, true);
    const QString guid = o->sGUID();
    // Taken from the record and not from the values written, so a field changed by a later setter
    // or by the adding itself is expected as it finally stands. Fields Ustaw skipped by prefix are
    // in it too, with the values they hold.
    const std::map<QString, QString> oczekiwany = polarekordow::Stan(*o);

    // a fresh store on the same file
    const std::unique_ptr<TBazaX1> swieza = polarekordow::SwiezaBaza(*baza);
    // Searched in swieza, since baza still has the object that was just added and comparing that
    // would prove nothing about the file.
    T_WoxBaseObject* zPliku = swieza->ZnajdzWgGUID(guid);
    ASSERT_NE(zPliku, nullptr);
    // The read state goes first and the expected one second. For example, a Currency field written
    // third gets 1234500 + 100 * 3 = 1234800 units; if it came back as zero, the entry would end
    // in "0 ≠ 1234800".
    const QStringList roznice = polarekordow::Roznice(polarekordow::Stan(*zPliku), oczekiwany);
    EXPECT_TRUE(roznice.isEmpty()) << roznice.join(QStringLiteral("; ")).toStdString();
    // An empty function must not be called, hence the test. It receives the original store, not
    // the fresh one, and runs even when fields differed above, but not after a failed ASSERT. With
    // polarekordow::ZWierszaSQL, it can read the row by this GUID and compare its Stan with
    // oczekiwany.
    if (dalej)
        dalej(guid, baza, oczekiwany);
}

} // namespace rekordydokumentow
