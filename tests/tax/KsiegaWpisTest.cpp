// The book entry: its JPK_PKPIR texts K_1 to K_17, the column sums and names, reversal and
// clone, the same-booking test the pull-in relies on, the stored record with the party record
// of older entries, and the refusals of showing a source document.
#include "KsiegaFixture.h"

#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>

namespace {

using KsiegaWpisTest = KsiegaTest;

// Up to K_15 the list index is the column number less one. K_16A and K_16B take indexes 15 and 16,
// which moves K_17 to index 17; the tests below rely on these positions.
QStringList teksty(const TWpisKsiazki& w)
{
    return {w.K_1(),  w.K_2(),  w.K_3(),  w.K_4(),  w.K_5(),  w.K_6(),  w.K_7(),   w.K_8(),  w.K_9(),
            w.K_10(), w.K_11(), w.K_12(), w.K_13(), w.K_14(), w.K_15(), w.K_16A(), w.K_16B(), w.K_17()};
}

// Each column gets a different amount, so a swapped column or a wrong sum shows. K_9 is 1234.50 +
// 0.01 = 1234.51, and K_14 adds only the last two cost columns: 3000 - 12.34 = 2987.66.
TEST_F(KsiegaWpisTest, TekstyJPKKolumnIchSumy)
{
    TMiesiacKsiazka* m = ksiazka(2025, 3);
    TWpisKsiazki* w = wpisKsiazki(m, 14, {{rkSprzedazHandlowa, "1234.5"}, {rkPozostalePrzychody, "0.01"},
                                          {rkZakupTowarow, "100"}, {rkKosztUboczny, "2.5"}, {rkWynagrodzenia, "3000"},
                                          {rkPozostaleWydatki, "-12.34"}, {rkInne, "7"}, {rkBR, "99.99"}},
                                  QStringLiteral("FV/3/2025"));
    w->Lock();
    w->SetNumer(17);
    // The event date is moved away from the booking date of 14 March, so K_2 shows which of the
    // two it prints.
    w->SetDataZdarzenia(EncodeDateTime(2025, 3, 2));
    w->SetNazwaKontrahenta(QStringLiteral("Łąka Sp. z o.o."));
    w->SetAdresKontrahenta(QStringLiteral("ul. Żytnia 1, Gdańsk"));
    w->SetOpisZdarzenia(QStringLiteral("sprzedaż usług"));
    w->SetOpisBR(QStringLiteral("prototyp"));
    w->SetUwagi(QStringLiteral("uwaga"));
    w->Unlock();
    EXPECT_EQ(teksty(*w), (QStringList {QStringLiteral("17"), QStringLiteral("2025-03-02"), QStringLiteral("FV/3/2025"),
                                        QStringLiteral("Łąka Sp. z o.o."), QStringLiteral("ul. Żytnia 1, Gdańsk"),
                                        QStringLiteral("sprzedaż usług"), QStringLiteral("1234.50"), QStringLiteral("0.01"),
                                        QStringLiteral("1234.51"), QStringLiteral("100.00"), QStringLiteral("2.50"),
                                        QStringLiteral("3000.00"), QStringLiteral("-12.34"), QStringLiteral("2987.66"),
                                        QStringLiteral("7.00"), QStringLiteral("prototyp"), QStringLiteral("99.99"),
                                        QStringLiteral("uwaga")}));
    EXPECT_EQ(w->SumaPrzychodu(), Zl("1234.51"));
    EXPECT_EQ(w->RazemZakupy(), Zl("102.50"));
    // Costs are the purchases and the K_14 sum: 102.50 + 2987.66 = 3090.16. The full sum adds
    // income and the rkInne amount: 1234.51 + 3090.16 + 7 = 4331.67. The 99.99 of rkBR is in
    // neither, though its column is named below.
    EXPECT_EQ(w->SumaKosztu(), Zl("3090.16"));
    EXPECT_EQ(w->Suma(), Zl("4331.67"));
    EXPECT_EQ(w->NazwaKolumny(),
              QStringLiteral("Wartość sprzedanych towarów i usług · Pozostałe przychody · Zakup towarów handlowych i "
                             "materiałów · Koszty uboczne zakupu · Wynagrodzenia w gotówce i naturze · Pozostałe wydatki · "
                             "Inne · Koszty działalności badawczo-rozwojowej"));
    // Through the published properties, as the JPK writer reads them.
    EXPECT_EQ(w->PropValue(QStringLiteral("K_14")).toString(), QStringLiteral("2987.66"));
}

// A zero amount column gives an empty text, but the sum columns K_9 and K_14 still print 0.00. An
// amount in rkInne enters Suma() alone, so income and cost both stay at zero.
TEST_F(KsiegaWpisTest, PusteKolumnyAZeroweSumyIDataBezZdarzenia)
{
    TMiesiacKsiazka* m = ksiazka(2025, 3);
    TWpisKsiazki* w = wpisKsiazki(m, 31, {{rkInne, "500"}});
    w->Lock();
    w->SetDataZdarzenia(0);
    w->Unlock();
    const QStringList k = teksty(*w);
    EXPECT_EQ(k[1], QStringLiteral("2025-03-31")) << "no event date: the booking date, never 1899-12-30";
    // These are the amount columns left at zero. Index 15 is skipped because K_16A holds a
    // description, not an amount.
    for (int i : {6, 7, 9, 10, 11, 12, 16})
        EXPECT_TRUE(k[i].isEmpty()) << "K index " << i;
    EXPECT_EQ(k[8], QStringLiteral("0.00"));
    EXPECT_EQ(k[13], QStringLiteral("0.00"));
    EXPECT_EQ(k[14], QStringLiteral("500.00"));
    EXPECT_EQ(w->SumaPrzychodu(), Currency());
    EXPECT_EQ(w->SumaKosztu(), Currency());
    EXPECT_EQ(w->Suma(), Zl("500"));
    EXPECT_EQ(w->NazwaKolumny(), QStringLiteral("Inne"));

    w->Lock();
    // With the event date already zero, clearing the booking date takes away the fallback of K_2
    // as well.
    w->SetDataWpisu(0);
    w->Unlock();
    EXPECT_TRUE(w->K_2().isEmpty()) << "no date at all: an empty text";
}

// The reversal is a new entry that the caller owns. Its amounts change sign, including the one
// left out of the health base, and GetStornoDo() holds the GUID of the entry it reverses.
TEST_F(KsiegaWpisTest, StornoOdwracaKwotyIZostawiaTeksty)
{
    TMiesiacKsiazka* m = ksiazka(2025, 4);
    TWpisKsiazki* w = wpisKsiazki(m, 10, {{rkPozostaleWydatki, "1000"}, {rkSprzedazHandlowa, "5"}}, QStringLiteral("R/1"));
    w->Lock();
    w->SetPominDlaZdrowotnej(Zl("40"));
    w->SetNazwaKontrahenta(QStringLiteral("Dostawca"));
    w->SetOpisZdarzenia(QStringLiteral("czynsz"));
    w->Unlock();
    std::unique_ptr<TWpisKsiazki> s(dynamic_cast<TWpisKsiazki*>(w->Storno()));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->PozostaleWydatki(), Zl("-1000"));
    EXPECT_EQ(s->K_13(), QStringLiteral("-1000.00"));
    EXPECT_EQ(s->SprzedazHandlowa(), Zl("-5"));
    EXPECT_EQ(s->PominDlaZdrowotnej(), Zl("-40"));
    EXPECT_EQ(s->GetStornoDo(), w->sGUID());
    // The indexes cover the date, document number, party name, address and description. The entry
    // number at index 0 is left out of the comparison.
    for (int i : {1, 2, 3, 4, 5})
        EXPECT_EQ(teksty(*s)[i], teksty(*w)[i]);
    EXPECT_EQ(w->PozostaleWydatki(), Zl("1000")) << "the reversed entry keeps its amounts";
}

// Klonuj(1) moves the booking, document and event dates one month on. A day the target month lacks
// becomes its last day: 31 January gives 28 February in 2025 and 29 February in 2024.
TEST_F(KsiegaWpisTest, KlonPrzesuwaDatyOMiesiacIZerujeNumer)
{
    struct Przypadek {
        int rok;
        int dzien;
        QDate oczekiwana;
    };
    for (const Przypadek& p : {Przypadek {2025, 31, QDate(2025, 2, 28)}, Przypadek {2024, 31, QDate(2024, 2, 29)},
                               Przypadek {2024, 15, QDate(2024, 2, 15)}}) {
        // The two rows of 2024 share one book month, since ksiazka() finds it the second time.
        TMiesiacKsiazka* m = ksiazka(p.rok, 1);
        TWpisKsiazki* w = wpisKsiazki(m, p.dzien, {{rkPozostaleWydatki, "10"}});
        w->Lock();
        w->SetNumer(4);
        w->SetDataDokumentu(EncodeDateTime(p.rok, 1, p.dzien));
        w->SetImportJPK(true);
        w->SetGUID_SrodkaTrwalego(QStringLiteral("{ST}"));
        w->Unlock();
        std::unique_ptr<TWpisKsiazki> k(dynamic_cast<TWpisKsiazki*>(w->Klonuj(1)));
        ASSERT_TRUE(k);
        EXPECT_EQ(DateTimeToQDate(k->DataWpisu()), p.oczekiwana);
        EXPECT_EQ(DateTimeToQDate(k->DataDokumentu()), p.oczekiwana);
        EXPECT_EQ(DateTimeToQDate(k->DataZdarzenia()), p.oczekiwana);
        // What belongs to the source entry alone is not carried over: its number, the import mark
        // and the GUID_SrodkaTrwalego link. The amount stays, and GetKlonDo() leads back to the
        // source.
        EXPECT_EQ(k->Numer(), 0);
        EXPECT_FALSE(k->ImportJPK());
        EXPECT_TRUE(k->GUID_SrodkaTrwalego().isEmpty());
        EXPECT_EQ(k->GetKlonDo(), w->sGUID());
        EXPECT_EQ(k->PozostaleWydatki(), Zl("10"));
    }
}

// The comparison has two modes. When either entry has a document GUID, the GUIDs alone decide;
// when both are empty, the contents must agree, with description text compared case by case.
// Making the manual comparison looser would let the pull-in take two separate bookings for one.
TEST_F(KsiegaWpisTest, TenSamWpisWedlugDokumentuAlboTresci)
{
    TMiesiacKsiazka* m = ksiazka(2025, 5);
    // The defaults are alike on purpose: number and party are the same for every entry, so a pair
    // differs only in what its row passes in.
    auto nowy = [&](int dzien, const char* kwota, const QString& guid, const QString& opis) {
        TWpisKsiazki* w = wpisKsiazki(m, dzien, {{rkPozostaleWydatki, kwota}}, QStringLiteral("F/1"));
        w->Lock();
        w->SetGUID_Dokumentu(guid);
        w->SetOpisZdarzenia(opis);
        w->SetNazwaKontrahenta(QStringLiteral("Kowalski"));
        w->Unlock();
        return w;
    };
    const QString g1 = QStringLiteral("{A}"), g2 = QStringLiteral("{B}"), opis = QStringLiteral("paliwo");
    struct Przypadek {
        const char* nazwa;
        TWpisKsiazki* a;
        TWpisKsiazki* b;
        bool taki;
    };
    const Przypadek przypadki[] = {
        {"same document, other amounts", nowy(3, "10", g1, opis), nowy(9, "99", g1, QString()), true},
        {"other documents", nowy(3, "10", g1, opis), nowy(3, "10", g2, opis), false},
        {"a manual entry against a document's", nowy(3, "10", QString(), opis), nowy(3, "10", g1, opis), false},
        {"manual, identical", nowy(3, "10", QString(), opis), nowy(3, "10", QString(), opis), true},
        {"manual, another booking date", nowy(3, "10", QString(), opis), nowy(4, "10", QString(), opis), false},
        {"manual, another amount", nowy(3, "10", QString(), opis), nowy(3, "10.01", QString(), opis), false},
        {"manual, description differs in case", nowy(3, "10", QString(), opis), nowy(3, "10", QString(), QStringLiteral("Paliwo")),
         false},
    };
    // In the first row the day, amount and description all differ and the shared GUID still makes
    // the entries equal. In the third row everything agrees except that one GUID is empty, and
    // they are not equal.
    for (const auto& p : przypadki)
        EXPECT_EQ(p.a->TakiSamJak(*p.b), p.taki) << p.nazwa;
    // Columns outside the index amount still tell two manual bookings apart.
    TWpisKsiazki* a = nowy(6, "10", QString(), opis);
    // The amounts in rkPozostaleWydatki stay equal at 10 and only Inne changes, by 1, so a
    // comparison of costs alone would miss the difference.
    TWpisKsiazki* b = nowy(6, "10", QString(), opis);
    b->Lock();
    b->SetInne(Zl("1"));
    b->Unlock();
    EXPECT_FALSE(a->TakiSamJak(*b));
}

// An entry counts as a stock-take in two ways: by its own mark, or as an automatic entry whose
// ZassanyZ names the stock-take store. The first entry has neither until the mark is set.
TEST_F(KsiegaWpisTest, SpisZNaturyZZnacznikaAlboZZasysania)
{
    TMiesiacKsiazka* m = ksiazka(2025, 12);
    TWpisKsiazki* reczny = wpisKsiazki(m, 31, {{rkInne, "100"}});
    EXPECT_FALSE(reczny->Spis_z_Natury());
    reczny->Lock();
    reczny->SetSpis_z_Natury(true);
    reczny->Unlock();
    EXPECT_TRUE(reczny->Spis_z_Natury());

    TWpisKsiazki* zassany = wpisKsiazki(m, 31, {{rkInne, "250"}});
    zassany->Lock();
    zassany->SetAutomatyczny(true);
    zassany->SetZassanyZ(QStringLiteral("Spisy"));
    zassany->SetOpisZdarzenia(QStringLiteral("spis z natury"));
    zassany->Unlock();
    // ZassanyZ holds the store's file name without its extension. This check ties the literal used
    // above to the real name, so a renamed store fails here first and not in the less clear check
    // below.
    EXPECT_EQ(NazwaPlikuBazy(baza_Spisy).section(QLatin1Char('.'), 0, 0), QStringLiteral("Spisy"));
    EXPECT_TRUE(zassany->Spis_z_Natury());

    TWpisKsiazki* anulowany = wpisKsiazki(m, 31, {{rkInne, "1000"}});
    anulowany->Lock();
    anulowany->SetSpis_z_Natury(true);
    anulowany->SetAnulowany(true);
    anulowany->Unlock();
    // The month adds the marked 100 and the pulled-in 250; the cancelled 1000 stays out although
    // it carries the mark.
    EXPECT_EQ(m->Spis_z_Natury(), Zl("350")) << "cancelled stock-takes do not count";
}

// The entry's record: what the generic item writes, then a party record and 51 bytes.
QByteArray zapisWpisu(const TWpisKsiazki& w, const TDane* dane)
{
    TwoxStream s;
    // The qualified call skips the override in TWpisKsiazki and writes only the generic part. The
    // tail is then added by hand, which lets a test put a filled party record where a new entry
    // writes an empty one.
    w.T_WpisKsiazki::SaveToStream(s);
    WriteDane(s, dane);
    // The length is part of the format: the round trip below compares the bytes and expects the
    // reader to finish exactly at the end.
    s.WriteBuffer(QByteArray(51, '\0').constData(), 51);
    return s.Data();
}

TEST_F(KsiegaWpisTest, ZapisIOdczytZDanymiStaregoKontrahenta)
{
    TWpisKsiazki w;
    w.SetNumerDokumentu(QStringLiteral("Ż/1"));
    w.SetPozostaleWydatki(Zl("12.34"));
    w.SetKoszt_ZUS_zdrowotne(true);
    w.SetNumer(3);
    TwoxStream s;
    w.SaveToStream(s);
    // Comparing whole byte arrays fixes the layout, so a change in the order or size of the tail
    // fails even if reading and writing still agree with each other.
    EXPECT_EQ(s.Data(), zapisWpisu(w, nullptr)) << "a new record writes an empty party";
    {
        // Writing left the position at the end of the stream, so it has to go back before the
        // read.
        s.Seek(0);
        TWpisKsiazki r;
        r.LoadFromStream(s);
        EXPECT_EQ(r.NumerDokumentu(), QStringLiteral("Ż/1"));
        EXPECT_EQ(r.PozostaleWydatki(), Zl("12.34"));
        EXPECT_TRUE(r.Koszt_ZUS_zdrowotne());
        EXPECT_EQ(r.Numer(), 3);
        EXPECT_TRUE(r.NazwaKontrahenta().isEmpty());
        // The reader must also consume the tail it does not use. Stopping short would leave the
        // next record in the same stream to start in the wrong place.
        EXPECT_EQ(s.Position(), s.Size());
    }
    TDane dane;
    dane.SetFirma(QStringLiteral("Stary Kontrahent Śląsk"));
    dane.SetAdres(QStringLiteral("ul. Długa 2"));
    dane.SetKod(QStringLiteral("40-001"));
    dane.SetMiasto(QStringLiteral("Katowice"));
    {
        // The entry has no party name yet, so on reading the name and address are filled from the
        // old party record, with the town as part of the address.
        TwoxStream stary(zapisWpisu(w, &dane));
        TWpisKsiazki r;
        r.LoadFromStream(stary);
        EXPECT_EQ(r.NazwaKontrahenta(), QStringLiteral("Stary Kontrahent Śląsk"));
        EXPECT_TRUE(r.AdresKontrahenta().contains(QStringLiteral("Katowice"))) << r.AdresKontrahenta().toStdString();
    }
    // From here the entry has a name of its own, and that alone makes the reader ignore the old
    // party. The address is not filled in on its own either, as it would then belong to someone
    // else.
    w.SetNazwaKontrahenta(QStringLiteral("Własna nazwa"));
    {
        TwoxStream zNazwa(zapisWpisu(w, &dane));
        TWpisKsiazki r;
        r.LoadFromStream(zNazwa);
        EXPECT_EQ(r.NazwaKontrahenta(), QStringLiteral("Własna nazwa"));
        EXPECT_TRUE(r.AdresKontrahenta().isEmpty()) << "an entry with a name keeps what it had";
    }
}

// Two refusals are told apart: an entry with no document GUID is a manual one, and an entry whose
// GUID leads to no object has lost its document. The message for the second quotes the GUID, so
// the missing object can be looked for.
TEST_F(KsiegaWpisTest, PokazanieDokumentuOdmawiaBezPowiazania)
{
    TMiesiacKsiazka* m = ksiazka(2025, 6);
    TWpisKsiazki* w = wpisKsiazki(m, 1, {{rkPozostaleWydatki, "1"}}, QStringLiteral("K/9"));
    EXPECT_THROW(w->PokazDokumentZrodlowy(), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ten wpis nie ma powiązanego dokumentu źródłowego.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("To jest wpis ręczny.")));
    EXPECT_EQ(w->Dokument_Typ(), QStringLiteral("wpis ręczny"));
    // Without a document the entry's own number is shown, in brackets.
    EXPECT_EQ(w->Dokument_Numer(), QStringLiteral("(K/9)"));

    w->Lock();
    w->SetGUID_Dokumentu(QStringLiteral("{0000-BRAK}"));
    w->Unlock();
    EXPECT_THROW(w->PokazDokumentZrodlowy(), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie znaleziono obiektu.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("{0000-BRAK}")));
    EXPECT_EQ(w->Dokument_Typ(), QStringLiteral("dokument nie znaleziony"));
}

// The entry stores only the invoice's GUID; type, dates and amounts are read from the invoice
// found by it. A net amount of 100 gives 23 of VAT and 123 gross, though the entry itself holds
// just the 100.
TEST_F(KsiegaWpisTest, DokumentZrodlowyFaktura)
{
    TFaktura* f = faktura(EncodeDateTime(2026, 6, 3), "100");
    TMiesiacKsiazka* m = ksiazka(2026, 6);
    TWpisKsiazki* w = wpisKsiazki(m, 3, {{rkSprzedazHandlowa, "100"}});
    w->Lock();
    w->SetGUID_Dokumentu(f->sGUID());
    w->Unlock();
    EXPECT_EQ(w->Dokument_Netto(), Zl("100"));
    EXPECT_EQ(w->Dokument_VAT(), Zl("23"));
    EXPECT_EQ(w->Dokument_Brutto(), Zl("123"));
    EXPECT_EQ(w->Dokument_DataWystawienia(), EncodeDateTime(2026, 6, 3));
    EXPECT_TRUE(w->Dokument_Typ().startsWith(f->NazwaDokumentu()));
    EXPECT_TRUE(w->Dokument_MiesiacVAT().isEmpty());

    // The VAT month is found through a VAT entry with the same document GUID. The invoice alone is
    // not enough, which is why the text above is still empty.
    TWpisVAT* v = wpis(miesiac(2026, 6), 8, "100", "23");
    v->Lock();
    v->SetGUID_Dokumentu(f->sGUID());
    v->Unlock();
    EXPECT_EQ(w->Dokument_MiesiacVAT(), miesiac(2026, 6)->NazwaMiesiaca());
    // The VAT entry and the shared GUID stay in place, so the null result below comes from the
    // cancelled mark alone.
    w->Lock();
    w->SetAnulowany(true);
    w->Unlock();
    EXPECT_EQ(w->MiesiacVAT(), nullptr) << "a cancelled entry looks for no VAT month";
}

} // namespace
