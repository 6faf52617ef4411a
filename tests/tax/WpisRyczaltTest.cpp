// The lump-sum entry: made from a sales document line by line into the rate columns (the
// default rate of the settings for lines without one), from a fiscal report, and from a
// contributions record as a deduction; its split over the month's rates, its register column
// texts, its reversal and its clone.
#include "RyczaltFixture.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxKorektyFaktur.h"

namespace {

// A fiscal report as the lump sum reads it: by its published fields.
class RaportZastepczy : public TwoxGenericItem {
    // Net 800 and gross 984 differ on purpose: the entry has to take its revenue from the first
    // and its gross value from the second, and a mix-up of the two would show.
    WOX_CLASS(RaportZastepczy, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Numer() const { return QStringLiteral("RD/5"); }
    QString Rodzaj() const { return QStringLiteral("dobowy"); }
    TDateTime Data() const { return EncodeDateTime(2025, 3, 4); }
    Currency RazemNetto() const { return Zl("800"); }
    Currency RazemBrutto() const { return Zl("984"); }
};
// Publishes each getter under its own name and read-only, with the date going through the date
// variant of the macro. A getter left out of this list could not be read by name.
WOX_DEFINE_CLASS(RaportZastepczy,
                 WOX_PROP_RO(Numer, Numer),
                 WOX_PROP_RO(Rodzaj, Rodzaj),
                 WOX_DATE_RO(Data, Data),
                 WOX_PROP_RO(RazemNetto, RazemNetto),
                 WOX_PROP_RO(RazemBrutto, RazemBrutto))

class WpisRyczaltTest : public RyczaltTest {
protected:
    // A sales document of 1 March 2025 with lines of (net price, rate code), not stored.
    std::unique_ptr<TFaktura> dokument(std::initializer_list<std::pair<const char*, int>> pozycje, TDateTime sprzedaz = 0)
    {
        auto f = std::make_unique<TFaktura>();
        f->SetNumer(QStringLiteral("FV/3/2025"));
        f->SetDataWystawienia(EncodeDateTime(2025, 3, 1));
        // A date of 0 stands for no sale date, in which case the entry's revenue date falls back
        // on the date of issue.
        f->SetDataSprzedazy(sprzedaz);
        f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("526-000-12-46"));
        int n = 0;
        for (const auto& [cena, kod] : pozycje) {
            // The line is created with the invoice as its parent and handed over by DodajPozycje
            // below, so it is not freed here.
            auto* t = new TTowar(0, f.get());
            // The counter starts at 1, which makes the second line "Usługa 2", the name the
            // refusal message is expected to quote.
            t->SetNazwa(QStringLiteral("Usługa %1").arg(++n));
            t->SetIlosc(Zl("1"));
            t->SetCena(Zl(cena));
            // With 23 % VAT on each line, gross and net differ, so the entry's two values cannot
            // be confused unnoticed.
            t->SetStawkaVAT(Zl("23"));
            // Code 0 leaves the line without a rate of its own and sends it to the default from
            // the settings.
            t->SetRodzajRyczalt(kod);
            f->DodajPozycje(t);
        }
        return f;
    }
};

TEST_F(WpisRyczaltTest, PozycjeDokumentuWKolumnachStawek)
{
    struct Przypadek {
        const char* opis;
        std::initializer_list<std::pair<const char*, int>> pozycje;
        int domyslny;
        std::initializer_list<std::pair<int, const char*>> kolumny;
        const char* razem;
    };
    // The cases tie rate codes to columns: 1 to 3 %, 4 to 17 %, 5 to 20 %, 8 to 12.5 %, 10 to 15
    // %, and 9, used as the default, to 14 %. In the third case the line of 100 has code 0 and
    // follows the default into 14 %, while the line of 10 keeps its own code.
    const Przypadek przypadki[] = {
        {"3 % i 17 %", {{"100", 1}, {"50", 4}}, 0, {{r3, "100"}, {r17, "50"}}, "150"},
        {"ta sama stawka sumuje się", {{"100", 8}, {"40.50", 8}}, 0, {{r12_5, "140.50"}}, "140.50"},
        {"stawka z ustawień", {{"100", 0}, {"10", 10}}, 9, {{r14, "100"}, {r15, "10"}}, "110"},
        {"kod 20 %", {{"70", 5}}, 0, {{r20, "70"}}, "70"},
        {"zmiana na minus", {{"-30", 1}, {"10", 4}}, 0, {{r3, "-30"}, {r17, "10"}}, "-20"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Setting 139 holds the code of the default rate. It is written on each pass so that the
        // value of the previous case does not carry over.
        PodatkiUstawienia::wartosci[139] = p.domyslny;
        auto f = dokument(p.pozycje);
        // No month takes this entry into its list, so the test owns it.
        std::unique_ptr<TWpisRyczalt> w(TWpisRyczalt::CreateZFaktury(f.get(), nullptr));
        // The braces zero the array, so columns the case does not name are expected to be empty.
        std::array<Currency, KolumnRyczaltu> oczekiwane {};
        for (const auto& [k, kwota] : p.kolumny)
            oczekiwane[size_t(k)] = Zl(kwota);
        // Walks through all rate columns: an amount booked twice or under the wrong rate fails
        // here even if the total is right.
        for (int k = 0; k < KolumnRyczaltu; ++k)
            EXPECT_EQ(w->Przychod(k), oczekiwane[size_t(k)]) << "kolumna " << k;
        EXPECT_EQ(w->RazemPrzychod(), Zl(p.razem));
        EXPECT_EQ(w->WartoscNetto(), Zl(p.razem));
        // The gross value comes from the document as a whole, whereas the revenue is gathered line
        // by line.
        EXPECT_EQ(w->WartoscBrutto(), f->Brutto());
        EXPECT_TRUE(w->Automatyczny());
        EXPECT_EQ(w->GUID_Dokumentu(), f->sGUID());
        EXPECT_EQ(w->NumerDokumentu(), QStringLiteral("FV/3/2025"));
    }
}

TEST_F(WpisRyczaltTest, BezStawkiKonstrukcjaStajeNaPozycji)
{
    struct Przypadek {
        int kod;
        int domyslny;
    };
    // The three ways to end up without a rate: no code and no default, a code of 11 which the
    // default of 4 does not rescue, and a negative code.
    for (const auto& p : {Przypadek {0, 0}, Przypadek {11, 4}, Przypadek {-1, 0}}) {
        SCOPED_TRACE(p.kod);
        PodatkiUstawienia::wartosci[139] = p.domyslny;
        // The first line has a valid rate, so the construction gets past it and the message has to
        // name position 2.
        auto f = dokument({{"100", 1}, {"20", p.kod}});
        EXPECT_THROW(TWpisRyczalt::CreateZFaktury(f.get(), nullptr), EAbort);
        // The text is kept because three parts of it are checked: the reason, the document's
        // number, and the position with the name of the line.
        const QString tekst = ostatniKomunikat();
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie mam określonej stawki ryczałtu."))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("FV/3/2025"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("pozycja 2 Usługa 2"))) << tekst.toStdString();
    }
    // Without a document nothing is made and nothing is said.
    const int pokazano = int(pokazane().size());
    // The exception is the same as above, so the unchanged number of messages is what tells this
    // case from a refusal that is explained to the user.
    EXPECT_THROW(TWpisRyczalt::CreateZFaktury(nullptr, nullptr), EAbort);
    EXPECT_EQ(int(pokazane().size()), pokazano);
}

TEST_F(WpisRyczaltTest, DatyIOdbiorcaZDokumentu)
{
    auto bezSprzedazy = dokument({{"100", 1}});
    std::unique_ptr<TWpisRyczalt> a(TWpisRyczalt::CreateZFaktury(bezSprzedazy.get(), nullptr));
    EXPECT_EQ(DateTimeToQDate(a->DataWpisu()), QDate(2025, 3, 1));
    // There is no sale date, so the revenue falls on the day of issue.
    EXPECT_EQ(DateTimeToQDate(a->DataPrzychodu()), QDate(2025, 3, 1));
    auto zeSprzedaza = dokument({{"100", 1}}, EncodeDateTime(2025, 2, 27));
    std::unique_ptr<TWpisRyczalt> b(TWpisRyczalt::CreateZFaktury(zeSprzedaza.get(), nullptr));
    // The entry date follows the issue of the document in both cases; only the revenue date moves
    // to the sale, here back into February.
    EXPECT_EQ(DateTimeToQDate(b->DataWpisu()), QDate(2025, 3, 1));
    EXPECT_EQ(DateTimeToQDate(b->DataPrzychodu()), QDate(2025, 2, 27));
    // The recipient comes back under a more general type, and the cast confirms that it is a full
    // party record.
    auto* odbiorca = dynamic_cast<TDane*>(b->GetOdbiorca());
    ASSERT_NE(odbiorca, nullptr);
    // The number keeps its dashes: it is taken over as written in the document.
    EXPECT_EQ(odbiorca->NIP(), QStringLiteral("526-000-12-46"));
}

TEST_F(WpisRyczaltTest, RaportFiskalnyWDomyslnejStawce)
{
    RaportZastepczy raport;
    // Default code 3 selects the 8.5 % column.
    PodatkiUstawienia::wartosci[139] = 3;
    std::unique_ptr<TWpisRyczalt> w(TWpisRyczalt::CreateZRaportu(&raport, nullptr));
    // A report has no lines with codes to go by, so the whole net amount lands in the one default
    // column.
    EXPECT_EQ(w->Przychod(r8_5), Zl("800"));
    EXPECT_EQ(w->RazemPrzychod(), Zl("800"));
    EXPECT_EQ(w->WartoscBrutto(), Zl("984"));
    // The description is a fixed opening followed by the report's kind, "dobowy".
    EXPECT_EQ(w->OpisZdarzenia(), QStringLiteral("Raport fiskalny dobowy"));
    EXPECT_EQ(w->NumerDokumentu(), QStringLiteral("RD/5"));
    EXPECT_EQ(DateTimeToQDate(w->DataWpisu()), QDate(2025, 3, 4));
    // A report has a single date, and it serves as both the entry date and the revenue date.
    EXPECT_EQ(DateTimeToQDate(w->DataPrzychodu()), QDate(2025, 3, 4));
    EXPECT_EQ(w->GUID_Dokumentu(), raport.sGUID());

    // Without a default there is nothing left to choose the column by, so the entry is refused
    // with a message of its own, naming the report.
    PodatkiUstawienia::wartosci[139] = 0;
    EXPECT_THROW(TWpisRyczalt::CreateZRaportu(&raport, nullptr), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(
        QStringLiteral("Nie mam określonej domyślnej stawki ryczałtu dla raportu fiskalnego.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Raport fiskalny RD/5 dobowy")));
}

TEST_F(WpisRyczaltTest, OdliczenieRozkladaSieWedlugUdzialow)
{
    TMiesiacRyczalt* m = ryczalt(2025, 4);
    // Revenue of 200 at 3 % and 100 at 17 % gives shares of two thirds and one third.
    przychod(m, {{r3, "200"}, {r17, "100"}});
    // The month is recalculated while it holds only the revenue, so the shares come from 200 and
    // 100 without the deduction.
    m->Przelicz();
    TWpisRyczalt* o = odliczenie(m, "100");
    // 100 × 200 / 300 gives 66.67 and 100 × 100 / 300 gives 33.33; the rounded parts still add up
    // to exactly 100.
    EXPECT_EQ(o->Odliczenie30(), Zl("66.67"));
    EXPECT_EQ(o->Odliczenie17(), Zl("33.33"));
    // The entry has no revenue of its own, so the net revenue per rate is simply the deduction
    // with a minus sign.
    EXPECT_EQ(o->PrzychodNetto30(), Zl("-66.67"));
    EXPECT_EQ(o->PrzychodNetto17(), Zl("-33.33"));
    EXPECT_EQ(o->RazemPrzychodNetto(), Zl("-100"));
    EXPECT_EQ(o->PrzychodPoOdliczeniach(), Zl("-100"));
    // The register shows the split in the same columns as revenue, 3 % in K_13 and 17 % in K_5,
    // with the total in K_14.
    EXPECT_EQ(o->K_13(), QStringLiteral("-66.67"));
    EXPECT_EQ(o->K_5(), QStringLiteral("-33.33"));
    EXPECT_EQ(o->K_14(), QStringLiteral("-100.00"));
    EXPECT_EQ(o->Rodzaj(), QStringLiteral("Inne odliczenie"));
    // Outside a month the deduction has no shares to follow.
    std::unique_ptr<TWpisRyczalt> luzny(TWpisRyczalt::Create(nullptr));
    // The flag makes it a deduction, but without a month it also has no entry number: NumerWpisu
    // gives 0 and K_1 stays empty.
    luzny->SetInneOdliczenie(true);
    luzny->SetWartoscBrutto(Zl("100"));
    EXPECT_EQ(luzny->Odliczenie30(), Currency());
    EXPECT_EQ(luzny->K_1(), QString());
    EXPECT_EQ(luzny->NumerWpisu(), 0);
}

TEST_F(WpisRyczaltTest, TekstyKolumnRejestru)
{
    TMiesiacRyczalt* m = ryczalt(2025, 4);
    przychod(m, {{r3, "1"}});
    // The amounts all differ, so swapped columns would be noticed. It is the second entry of the
    // month, which makes K_1 read "2".
    TWpisRyczalt* w = przychod(m, {{r17, "1000"}, {r15, "2.5"}, {r14, "3"}, {r12_5, "4"}, {r12, "5"}, {r10, "6"},
                                   {r8_5, "7"}, {r5_5, "8"}, {r3, "9"}, {r20, "100"}});
    w->Lock();
    // The day is written without a leading zero and the month with one: 7 April becomes
    // "7-04-2025".
    w->SetDataWpisu(EncodeDateTime(2025, 4, 7));
    w->SetDataPrzychodu(EncodeDateTime(2025, 3, 31));
    w->SetNumerDokumentu(QStringLiteral("FV/9"));
    w->SetUwagi(QStringLiteral("zaliczka"));
    w->Unlock();
    // K_5 to K_13 cover nine rates. The 100 at 20 % has no column among them and shows only in the
    // K_14 total: 1044.50 + 100 = 1144.50.
    const struct {
        QString kolumna, tekst;
    } oczekiwane[] = {
        {QStringLiteral("K_1"), QStringLiteral("2")},          {QStringLiteral("K_2"), QStringLiteral("7-04-2025")},
        {QStringLiteral("K_3"), QStringLiteral("31-03-2025")}, {QStringLiteral("K_4"), QStringLiteral("FV/9")},
        {QStringLiteral("K_5"), QStringLiteral("1000.00")},    {QStringLiteral("K_6"), QStringLiteral("2.50")},
        {QStringLiteral("K_7"), QStringLiteral("3.00")},       {QStringLiteral("K_8"), QStringLiteral("4.00")},
        {QStringLiteral("K_9"), QStringLiteral("5.00")},       {QStringLiteral("K_10"), QStringLiteral("6.00")},
        {QStringLiteral("K_11"), QStringLiteral("7.00")},      {QStringLiteral("K_12"), QStringLiteral("8.00")},
        {QStringLiteral("K_13"), QStringLiteral("9.00")},      {QStringLiteral("K_14"), QStringLiteral("1144.50")},
        {QStringLiteral("K_15"), QStringLiteral("zaliczka")},
    };
    // Reads the columns by their published names, so a missing or misnamed property fails as well
    // as a wrong text.
    for (const auto& o : oczekiwane)
        EXPECT_EQ(w->PropValue(o.kolumna).toString(), o.tekst) << o.kolumna.toStdString();
}

TEST_F(WpisRyczaltTest, StornoOdwracaKwotyAKlonPrzesuwaDaty)
{
    TMiesiacRyczalt* m = ryczalt(2025, 1);
    // One positive and one negative column: the reversal has to flip the sign of each rather than
    // force a minus.
    TWpisRyczalt* w = przychod(m, {{r3, "100"}, {r17, "-20"}});
    w->Lock();
    w->SetWartoscBrutto(Zl("98.40"));
    // Net is set apart from gross, so the reversal of each can be checked separately.
    w->SetWartoscNetto(Zl("80"));
    // Three different dates at the end of January, none of which has a counterpart in February
    // 2025.
    w->SetDataWpisu(EncodeDateTime(2025, 1, 31));
    w->SetDataDokumentu(EncodeDateTime(2025, 1, 30));
    w->SetDataPrzychodu(EncodeDateTime(2025, 1, 29));
    w->Unlock();
    // Unlike Wystornuj, which leaves the storno in the month's list, this gives a loose entry that
    // the test has to own.
    std::unique_ptr<TWpisRyczalt> s(dynamic_cast<TWpisRyczalt*>(w->Storno()));
    EXPECT_EQ(s->WartoscBrutto(), Zl("-98.40"));
    EXPECT_EQ(s->WartoscNetto(), Zl("-80"));
    for (int k = 0; k < KolumnRyczaltu; ++k)
        EXPECT_EQ(s->Przychod(k), -w->Przychod(k)) << k;
    EXPECT_EQ(s->GetStornoDo(), w->sGUID());
    // The argument is the number of months to move by. The 31st, 30th and 29th all shorten to 28
    // February.
    std::unique_ptr<TWpisRyczalt> k(dynamic_cast<TWpisRyczalt*>(w->Klonuj(1)));
    EXPECT_EQ(DateTimeToQDate(k->DataWpisu()), QDate(2025, 2, 28));
    EXPECT_EQ(DateTimeToQDate(k->DataDokumentu()), QDate(2025, 2, 28));
    EXPECT_EQ(DateTimeToQDate(k->DataPrzychodu()), QDate(2025, 2, 28));
    EXPECT_EQ(k->GetKlonDo(), w->sGUID());
    // The clone keeps the signs of the amounts: 100 - 20 = 80.
    EXPECT_EQ(k->RazemPrzychod(), Zl("80"));
}

TEST_F(WpisRyczaltTest, OdliczeniaZeSkladekZUS)
{
    // The contributions are those of March 2025, while the deduction goes into April, the month of
    // payment.
    TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2025, 3, 1));
    z->Lock();
    z->SetEmerytalne(Zl("1015.78"));
    z->SetRentowe(Zl("416.30"));
    z->SetWypadkowe(Zl("86.90"));
    // Set so that its absence from the social deduction can be proved: with it the sum would be
    // 1646.47 instead of 1518.98.
    z->SetFunduszPracy(Zl("127.49"));
    z->SetZdrowotne(Zl("0.03"));
    // The record is marked as paid and as belonging to the lump sum; the payment date below
    // becomes the entry date.
    z->SetZaplacono(true);
    z->SetRyczalt(true);
    z->SetDataZaplaty(EncodeDateTime(2025, 4, 18));
    z->Unlock();
    TMiesiacRyczalt* kwiecien = ryczalt(2025, 4);

    // This entry is deliberately kept out of the month's list, which is why the same health
    // deduction can be made again further down.
    std::unique_ptr<TWpisRyczalt> zdrowotne(TWpisRyczalt::CreateZeSkladek(true, z, kwiecien, kwiecien));
    EXPECT_EQ(zdrowotne->WartoscBrutto(), Zl("0.02"));   // half of 0.03, rounded up
    EXPECT_TRUE(zdrowotne->ZUS_zdrowotne());
    EXPECT_EQ(zdrowotne->NumerDokumentu(), QStringLiteral("Składka zdrowotna"));
    EXPECT_EQ(zdrowotne->OpisZdarzenia(), QStringLiteral("Opłacona składka zdrowotna za marzec 2025"));
    EXPECT_EQ(DateTimeToQDate(zdrowotne->DataWpisu()), QDate(2025, 4, 18));
    // A deduction carries its amount in the gross value and leaves the revenue columns empty.
    EXPECT_EQ(zdrowotne->RazemPrzychod(), Currency());

    // Held by a plain pointer because it is handed to April's list a few lines below. The amount
    // is 1015.78 + 416.30 + 86.90.
    TWpisRyczalt* spoleczne = TWpisRyczalt::CreateZeSkladek(false, z, kwiecien, kwiecien);
    EXPECT_EQ(spoleczne->WartoscBrutto(), Zl("1518.98"));   // without the Labour Fund
    EXPECT_EQ(spoleczne->Rodzaj(), QStringLiteral("Składki społeczne"));
    EXPECT_EQ(spoleczne->GUID_Dokumentu(), z->sGUID());
    // The check for duplicates goes by what is in the list, so the second attempt is refused only
    // from here on.
    kwiecien->Wpisy()->AddItem(spoleczne);

    // The same deduction twice in the month is refused; the health one is not there yet.
    EXPECT_THROW(TWpisRyczalt::CreateZeSkladek(false, z, kwiecien, kwiecien), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Już jest to odliczenie społeczne.")));
    // The social deduction already in the list does not block the health one, although both come
    // from the same record.
    std::unique_ptr<TWpisRyczalt> drugie(TWpisRyczalt::CreateZeSkladek(true, z, kwiecien, kwiecien));

    struct Odmowa {
        bool zdrowotne;
        bool rekord;
        const char* poczatek;
    };
    // A record for May with no amounts set, as opposed to no record at all.
    TSkladkiZUS* pusty = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2025, 5, 1));
    // The text for a missing record starts with a space, and the comparison includes it.
    for (const auto& o : {Odmowa {true, false, " Nie ma składki!"}, Odmowa {true, true, "Nie ma składki zdrowotnej."},
                          Odmowa {false, true, "Nie ma składki społecznej."}}) {
        SCOPED_TRACE(o.poczatek);
        // Both situations are refused: a null record with the general message, an empty one with
        // the message for the contribution asked for.
        EXPECT_THROW(TWpisRyczalt::CreateZeSkladek(o.zdrowotne, o.rekord ? pusty : nullptr, nullptr, kwiecien), EAbort);
        EXPECT_TRUE(ostatniKomunikat().startsWith(QString::fromUtf8(o.poczatek))) << ostatniKomunikat().toStdString();
    }
}

TEST_F(WpisRyczaltTest, OpisKsiegowaniaDokumentuWMiesiacu)
{
    // Code 1 books the invoice at 3 %, the column that is altered at the end.
    PodatkiUstawienia::wartosci[139] = 1;
    TFaktura* f = faktura(EncodeDateTime(2026, 5, 12), "100");
    TMiesiacRyczalt* maj = ryczalt(2026, 5);
    // One description object goes through all the calls, so each call has to overwrite what the
    // previous one left in it.
    TKsiegowanieDokumentu p;
    // Before the booking the document is reported as required but not found, which are two
    // independent answers.
    maj->OpisKsiegowania(f, p);
    EXPECT_TRUE(p.Wymagane) << "a sales document belongs to the lump-sum record";
    EXPECT_FALSE(p.Znaleziony);

    // Creating the entry does not add it to the month; only the next line does, and only then can
    // the description find it.
    TWpisRyczalt* w = TWpisRyczalt::CreateZFaktury(f, maj);
    maj->Wpisy()->AddItem(w);
    maj->OpisKsiegowania(f, p);
    ASSERT_TRUE(p.Znaleziony);
    // The description points to the very entry in the list, not to a copy.
    EXPECT_EQ(p.Wpis, w);
    EXPECT_EQ(p.Przychod, Zl("100"));
    EXPECT_EQ(p.KwotyUstalone, 1);
    EXPECT_TRUE(p.WTymMiesiacu);
    EXPECT_TRUE(p.KwotyZgodne);
    // Seen from the next month the posting is found, but not in that month.
    ryczalt(2026, 6)->OpisKsiegowania(f, p);
    ASSERT_TRUE(p.Znaleziony);
    EXPECT_FALSE(p.WTymMiesiacu);
    // A changed amount no longer agrees with the document.
    w->Lock();
    // The document still says 100, so an entry of 90 must be reported as disagreeing.
    w->SetPrzychod(r3, Zl("90"));
    w->Unlock();
    maj->OpisKsiegowania(f, p);
    EXPECT_FALSE(p.KwotyZgodne);
}

} // namespace
