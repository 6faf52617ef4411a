// Correction notes, debit notes, accounting notes and booking orders: numbering on accept,
// the print variables, the stored form and the balance confirmation letter.
#include "RegulyFixture.h"
#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxNotyKsiegowe.h"
#include "documents/woxPotwierdzenieSalda.h"
#include "documents/woxZmienneFaktury.h"
#include "store/woxBazaUslugi.h"

#include <QBuffer>

namespace {

// Adds to the base fixture what the note tests need: the four note stores, their number series,
// Polish number and date formats and an own company to print as issuer. TearDown undoes these
// before the base fixture goes, so a test leaves nothing behind for the next one.
class NotyTest : public RegulyTest {
protected:
    void SetUp() override
    {
        RegulyTest::SetUp();
        // The format settings are global, so the old ones are kept here and put back in TearDown.
        // Amounts such as "250,50 zł" depend on the Polish set.
        dawneFormaty = FormatSettings();
        SetFormatSettings(TFormatSettings::Polish());
        ZarejestrujNoty();
        // The series scan the note stores, which exist only now.
        ZapomnijNumerowania();
        UtworzNumerowania();
        firma.SetFirma(QStringLiteral("Wox Sp. z o.o."));
        firma.SetImie(QStringLiteral("Anna"));
        firma.SetNazwisko(QStringLiteral("Nowak"));
        // The hook hands out the address of a member of this fixture. TearDown clears it, because
        // after that the pointer would refer to a destroyed object.
        StoreServices().WlasnaFirma = [this]() -> const TWoxBaseObject* { return &firma; };
    }
    void TearDown() override
    {
        StoreServices().WlasnaFirma = nullptr;
        // The stores are looked up by number and deleted before the base tear-down. Notes added to
        // them in the tests are not deleted by the tests themselves.
        for (int numer : {BazaNotKorygujacychNumer, BazaNotKsiegowychNumer, BazaNotObciazeniowychNumer,
                          BazaPolecenKsiegowaniaNumer})
            delete BazaX1WgNumeru(numer);
        SetFormatSettings(dawneFormaty);
        RegulyTest::TearDown();
    }

    // Builds one posting line and attaches it to the order. The accounts are fixed at 401 and 201,
    // so the expected lists can repeat them for each line; document number, text and amount vary.
    TPolecenieKsiegowania_Pozycja* pozycja(TPolecenieKsiegowania& p, const char* dowod, const char* tresc, const char* kwota)
    {
        // NowaPozycja makes the line but does not attach it. The Add below does that, which is why
        // three calls of this helper give exactly three lines in the print variables.
        auto* l = p.NowaPozycja();
        l->SetDowodNr(QString::fromUtf8(dowod));
        l->SetTytulem(QString::fromUtf8(tresc));
        l->SetKontoWn(QStringLiteral("401"));
        l->SetKontoMa(QStringLiteral("201"));
        l->SetSuma(Kw(kwota));
        p.Lista()->Add(l);
        return l;
    }

    // Kept as a member, not a local of SetUp, because the own-company hook returns its address for
    // the whole test.
    TDane firma;
    TFormatSettings dawneFormaty;
};

} // namespace

TEST_F(NotyTest, NotaKorygujacaZDokumentuIJejZmienne)
{
    auto f = std::unique_ptr<TFaktura>(faktura(QStringLiteral("FV/3/2026"), EncodeDateTime(2026, 6, 1)));
    // The foreign number is emptied to force the fallback to the document's own number. Further
    // down it is set to ZEW/9, which then wins over FV/3/2026.
    f->SetNrObcegoDokumentu(QString());
    std::unique_ptr<TNotaKorygujaca> n(TNotaKorygujaca::CreateDoDokumentu(f.get()));
    EXPECT_EQ(n->Data(), Date()) << "dated today";
    EXPECT_EQ(n->NumerFaktury(), QStringLiteral("FV/3/2026")) << "without a foreign number the document's own";
    EXPECT_EQ(n->GUID_Faktury(), f->sGUID());
    EXPECT_EQ(n->Odbiorca()->Firma(), QStringLiteral("Żółta Łódź sp. z o.o."));
    f->SetNrObcegoDokumentu(QStringLiteral("ZEW/9"));
    // Linking again refreshes the number held by the note from the changed document.
    n->PowiazZDokumentem(f.get());
    EXPECT_EQ(n->NumerFaktury(), QStringLiteral("ZEW/9"));

    // A date of 0 means no date. The wrong text is filled in and the correct text is left unset,
    // so the print must show a "nie podano" phrase for each missing value instead of a blank.
    n->SetDataFaktury(0);
    n->SetTrescBledna(QStringLiteral("NIP 1"));
    TWoxStrings z;
    n->FillPlaceholders(z);
    EXPECT_EQ(z.Value(QStringLiteral("DATA-FAKTURY")), QStringLiteral("nie podano daty faktury"));
    EXPECT_EQ(z.Value(QStringLiteral("TREŚĆ-POPRAWNA")), QStringLiteral("nie podano treści poprawnej"));
    // The note took its date from Date(), and this literal matches because the tests run with
    // today set to 15 June 2026. Other expected dates in the file lean on the same day.
    EXPECT_EQ(z.Value(QStringLiteral("DATA-WYSTAWIENIA")), QStringLiteral("15-06-2026"));
    EXPECT_EQ(z.Value(QStringLiteral("WYSTAWCA-IMIĘ-NAZWISKO")), QStringLiteral("Anna Nowak"));
    EXPECT_TRUE(z.Value(QStringLiteral("ODBIORCA")).contains(QStringLiteral("Żółta Łódź")));

    // A note received from the other party: it is the issuer, the own company the addressee.
    n->SetZwrotna(true);
    // A fresh list is filled, so that values left from the first print cannot pass for those of
    // the returned note.
    TWoxStrings zw;
    n->FillPlaceholders(zw);
    EXPECT_TRUE(zw.Value(QStringLiteral("WYSTAWCA")).contains(QStringLiteral("Żółta Łódź")));
    EXPECT_TRUE(zw.Value(QStringLiteral("ODBIORCA")).contains(QStringLiteral("Wox Sp. z o.o.")));
}

TEST_F(NotyTest, NumeryNotPrzyZatwierdzeniu)
{
    auto* n = new TNotaKorygujaca();
    // The note is not in a store yet and has no number, so accepting it draws one from its series.
    ZatwierdzNoteKorygujaca(*n);
    const QString pierwszy = n->Numer();
    EXPECT_TRUE(pierwszy.startsWith(QStringLiteral("Nota/"))) << pierwszy.toStdString();
    BazaNotKorygujacych()->AddItem(n);
    // Now the note is in the store. Emptying its number and accepting again must not draw a new
    // one: whether a note is stored decides this, not whether its number is empty.
    n->SetNumer(QString());
    ZatwierdzNoteKorygujaca(*n);
    EXPECT_EQ(n->Numer(), QString()) << "a stored correction note keeps an empty number empty";

    // Accounting notes and booking orders: an emptied number edit keeps a stored number.
    struct Case {
        const char* opis;
        // True puts the note in its store before the edit. This separates the first row from the
        // third: both have an empty edit, but the unsaved note gets a new number and the stored
        // one falls back to NK/5.
        bool zapisany;
        const char* zEdycji;
        const char* zapisanyNumer;
        const char* oczekiwany;   // "+" the next number of the series
    };
    const Case przypadki[] = {
        {"nowy bez numeru dostaje kolejny", false, "", "", "+"},
        {"wpisany numer zostaje", false, "NK/77", "", "NK/77"},
        {"zapisany z pustą edycją zachowuje numer", true, "", "NK/5", "NK/5"},
        {"zapisany z nowym numerem bierze nowy", true, "NK/6", "NK/5", "NK/6"},
    };
    // Each row runs the number edit on a new note. In the last row a stored note holds NK/5 and
    // the edit says NK/6, so NK/6 is the result; in the second an unsaved note simply keeps the
    // typed NK/77.
    for (const Case& p : przypadki) {
        auto* nk = new TNotaKsiegowa();
        nk->SetNumer(QString::fromUtf8(p.zapisanyNumer));
        if (p.zapisany)
            BazaNotKsiegowych()->AddItem(nk);
        const QString wynik = NumerPoEdycji(*nk, QString::fromUtf8(p.zEdycji), nk->Numer());
        // For "+" the check stops at the prefix, since the rest of the number is up to the series.
        if (QString::fromUtf8(p.oczekiwany) == QStringLiteral("+"))
            EXPECT_TRUE(wynik.startsWith(QStringLiteral("NK/"))) << p.opis << " " << wynik.toStdString();
        else
            EXPECT_EQ(wynik, QString::fromUtf8(p.oczekiwany)) << p.opis;
        // A stored note is left to its store, which TearDown deletes. Deleting it here as well
        // would free it twice.
        if (!p.zapisany)
            delete nk;
    }
    // The same function serves the other two kinds of document, and each draws from a series with
    // its own prefix.
    auto po = std::make_unique<TPolecenieKsiegowania>();
    EXPECT_TRUE(NumerPoEdycji(*po, QString(), QString()).startsWith(QStringLiteral("PK/")));
    auto no = std::make_unique<TNotaObciazeniowa>();
    EXPECT_TRUE(NumerPoEdycji(*no, QString(), QString()).startsWith(QStringLiteral("NO/")));
}

TEST_F(NotyTest, NotaObciazeniowaIKsiegowaWZmiennych)
{
    auto no = std::make_unique<TNotaObciazeniowa>();
    EXPECT_EQ(no->Data(), Date());
    // With today at 15 June the term falls on 22 June, the date expected in TERMIN below.
    EXPECT_EQ(no->Termin(), Date() + 7) << "payment term a week later";
    no->SetNumer(QStringLiteral("NO/1"));
    no->SetTytulem(QStringLiteral("Refaktura energii"));
    no->SetKwota(Kw("250.5"));
    TWoxStrings z;
    no->FillPlaceholders(z);
    // Order matters here, as the lists are compared whole. The title is given under two names,
    // with and without the Polish letter, so a template may use either, and empty remarks still
    // produce their line.
    const QStringList oczekiwane{QStringLiteral("NUMER=NO/1"),         QStringLiteral("TYTULEM=Refaktura energii"),
                                 QStringLiteral("TYTUŁEM=Refaktura energii"), QStringLiteral("UWAGI="),
                                 QStringLiteral("DATA=15-06-2026"),    QStringLiteral("TERMIN=22-06-2026"),
                                 QStringLiteral("KWOTA=250,50 zł"),
                                 QStringLiteral("SŁOWNIE=") + KwotaSlownie(Kw("250.5"))};
    // Lines may precede NUMER in the list, so the comparison starts there and runs to the end. An
    // extra line after the amount in words would therefore fail the test.
    const int od = z.IndexOfName(QStringLiteral("NUMER"));
    ASSERT_GE(od, 0);
    EXPECT_EQ(z.Lines().mid(od), oczekiwane) << "an unpaid note has no ZALATWIONE";
    no->SetZalatwione(true);
    TWoxStrings zz;
    no->FillPlaceholders(zz);
    EXPECT_EQ(zz.Value(QStringLiteral("ZALATWIONE")), QStringLiteral("TAK"));
    EXPECT_EQ(no->GetNazwaObiektu(), QStringLiteral("NO/1 · Refaktura energii"));

    // The amount is never set on this note. The figure is then left blank, but the amount in words
    // is still written out for zero.
    auto nk = std::make_unique<TNotaKsiegowa>();
    nk->SetNumer(QStringLiteral("NK/1"));
    TWoxStrings k;
    nk->FillPlaceholders(k);
    EXPECT_EQ(k.Value(QStringLiteral("KWOTA")), QString()) << "0,00 prints an empty amount";
    EXPECT_EQ(k.Value(QStringLiteral("SŁOWNIE")), KwotaSlownie(Currency()));
    EXPECT_FALSE(k.Value(QStringLiteral("SŁOWNIE")).isEmpty());
    // The accounting note prints its date with the month in words, unlike the debit note above,
    // which prints 15-06-2026.
    EXPECT_EQ(k.Value(QStringLiteral("DATA")), QStringLiteral("15 czerwca 2026"));
}

TEST_F(NotyTest, PolecenieKsiegowaniaTrzyPozycje)
{
    auto p = std::make_unique<TPolecenieKsiegowania>();
    p->SetNumer(QStringLiteral("PK/1"));
    p->SetData(EncodeDateTime(2026, 6, 15));
    p->SetTermin(EncodeDateTime(2026, 6, 30));
    // The amounts 100, 0 and 50 are chosen for the running total: SUMA1 is 100, SUMA3 is 150 and
    // equals the final SUMA. The zero line in the middle prints both its amount and its running
    // total empty, although 100 has been reached by then.
    pozycja(*p, "FV/1", "Sprzedaż towaru", "100");
    pozycja(*p, "FV/2", "Korekta", "0");
    pozycja(*p, "FV/3", "Usługa", "50");
    TWoxStrings z;
    p->FillPlaceholders(z);
    const int od = z.IndexOfName(QStringLiteral("NUMER"));
    ASSERT_GE(od, 0);
    // "^^" carries the number of lines, and each line's variables end in its position counted from
    // 1. Whole amounts print with a dash in place of the decimals, as in "100,– zł".
    const QStringList oczekiwane{
        QStringLiteral("NUMER=PK/1"), QStringLiteral("DATA-WYSTAWIENIA=15-06-2026"), QStringLiteral("DATA-KSIEGOWANIA=30-06-2026"),
        QStringLiteral("^^=3"),
        QStringLiteral("JEST1=TAK"), QStringLiteral("DOWÓD1=FV/1"), QStringLiteral("TREŚĆ1=Sprzedaż towaru"),
        QStringLiteral("KONTOWN1=401"), QStringLiteral("KONTOMA1=201"), QStringLiteral("KWOTA1=100,– zł"),
        QStringLiteral("SUMA1=100,– zł"),
        QStringLiteral("JEST2=TAK"), QStringLiteral("DOWÓD2=FV/2"), QStringLiteral("TREŚĆ2=Korekta"),
        QStringLiteral("KONTOWN2=401"), QStringLiteral("KONTOMA2=201"), QStringLiteral("KWOTA2="), QStringLiteral("SUMA2="),
        QStringLiteral("JEST3=TAK"), QStringLiteral("DOWÓD3=FV/3"), QStringLiteral("TREŚĆ3=Usługa"),
        QStringLiteral("KONTOWN3=401"), QStringLiteral("KONTOMA3=201"), QStringLiteral("KWOTA3=50,– zł"),
        QStringLiteral("SUMA3=150,– zł"),
        QStringLiteral("SUMA=150,– zł")};
    EXPECT_EQ(z.Lines().mid(od), oczekiwane);

    // The index entry sums the whole order, 100 + 0 + 50 = 150, and joins the line texts with CR
    // LF in the order they were added.
    TIndeks* ix = p->GetIndeks();
    EXPECT_EQ(ix->Kwota, Kw("150"));
    EXPECT_EQ(ix->Tytul, QStringLiteral("Sprzedaż towaru\r\nKorekta\r\nUsługa"));

    // The template repeats its "^" line once per posting line.
    EXPECT_EQ(PodstawPolaDokumentu(QStringLiteral("[DOWÓD1] [SUMA]"), z), QStringLiteral("FV/1 150,– zł"));
}

// Checks that an order and its posting line survive the trip through the file. No explicit save is
// called, so AddItem must have written the record already.
TEST_F(NotyTest, ZapisPoleceniaZPozycjamiWraca)
{
    auto* p = new TPolecenieKsiegowania();
    p->SetNumer(QStringLiteral("PK/9"));
    pozycja(*p, "WB/1", "Bank", "12.34");
    p->GetOdbiorca();
    BazaPolecenKsiegowania()->AddItem(p);
    // A second store object reads the same file. Its contents can come from disk alone, not from
    // the order still held in memory by the first store.
    std::unique_ptr<TBazaX1> ponownie(TBazaX1::CreateNumer(0));
    ponownie->SetPlik(BazaPolecenKsiegowania()->Plik());
    ponownie->WczytajJesliTrzeba();
    ASSERT_EQ(ponownie->Count(), 1);
    // The cast proves that reading recreated the right class and not just some stored object.
    auto* w = dynamic_cast<TPolecenieKsiegowania*>(ponownie->GetItem(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Numer(), QStringLiteral("PK/9"));
    ASSERT_EQ(w->IlePozycji(), 1);
    EXPECT_EQ(w->Pozycja(0)->KontoWn(), QStringLiteral("401"));
    EXPECT_EQ(w->Suma(), Kw("12.34"));
}

TEST_F(NotyTest, PotwierdzenieSalda)
{
    TDane kontrahent;
    kontrahent.SetFirma(QStringLiteral("Kowalski & Syn"));
    TDanePotwierdzeniaSalda d;
    // The data holds plain pointers to both parties, so they have to outlive each call that lays
    // out or prints the letter.
    d.Firma = &firma;
    d.Kontrahent = &kontrahent;
    d.Tytulem = QStringLiteral("FV/1/2026 z 1-06-2026");
    d.Naleznosc = Kw("1000");
    d.Wplynelo = Kw("400");
    d.Data = EncodeDateTime(2026, 6, 15);
    EXPECT_EQ(SaldoPotwierdzenia(d.Naleznosc, d.Wplynelo), Kw("600"));
    TWydrukPotwierdzeniaSalda w = UlozPotwierdzenieSalda(d);
    // Rows are header, entry and balance, with cells split by "|". The balance stands on the side
    // that evens out the columns: 1000 under Winien against 400 + 600 under Ma. The thousands
    // separator is a no-break space, so an ordinary space would not match.
    EXPECT_EQ(w.TabelaListu, (QStringList{QStringLiteral("Tytułem|<right>Winien|<right>Ma"),
                                          QStringLiteral("FV/1/2026 z 1-06-2026|<right>1\u00a0000,00 zł|<right>400,00 zł"),
                                          QStringLiteral("<right>SALDO: |-|<b>600,00 zł")}))
        << "the balance stands under Ma; no account row without accounts";
    // The part to be sent back shows the account from the other party's side: the two amounts
    // change places and the balance moves to Winien, again 400 + 600 against 1000.
    EXPECT_EQ(w.TabelaZwrotna, (QStringList{QStringLiteral("Tytułem|Winien|Ma"),
                                            QStringLiteral("FV/1/2026 z 1-06-2026|<right>400,00 zł|<right>1\u00a0000,00 zł"),
                                            QStringLiteral("<right>SALDO: |<right><b>600,00 zł|-")}));
    EXPECT_TRUE(w.TekstListu.startsWith(QStringLiteral("<right><textfont>data wystawienia: <b>")));
    EXPECT_TRUE(w.TekstListu.endsWith(QStringLiteral("<b>Prosimy o niezwłoczne uregulowanie naszych należności.</b>")));
    EXPECT_TRUE(w.PodpisWystawcy.endsWith(QStringLiteral("<br><textfont>Anna Nowak")));

    // Paid more than due: the balance goes under Winien, no prompt-payment sentence.
    d.Naleznosc = Kw("100");
    // The difference is now 100 - 150 = -50. The sign shows in the choice of column, while the
    // printed amount is a plain 50,00.
    d.Wplynelo = Kw("150");
    // One account is enough to add the fourth row; the cell of the missing one stays empty.
    d.KontoWinien = QStringLiteral("201-1");
    d.Data = 0;
    w = UlozPotwierdzenieSalda(d);
    EXPECT_EQ(w.TabelaListu[2], QStringLiteral("<right>SALDO: |<b>50,00 zł|-"));
    EXPECT_EQ(w.TabelaListu[3], QStringLiteral("<right><opisfont>Konto:|<center><opisfont>201-1|<center><opisfont>"));
    EXPECT_EQ(w.TabelaZwrotna[2], QStringLiteral("<right>SALDO: |-|<right><b>50,00 zł"));
    EXPECT_FALSE(w.TekstListu.contains(QStringLiteral("niezwłoczne")));
    EXPECT_TRUE(w.TekstListu.startsWith(QStringLiteral("<titlefont>"))) << "no balance date, no date line";

    // Equal amounts leave no side to put a balance on, so both columns get "=". The chained
    // assignment sets both to zero.
    d.Naleznosc = d.Wplynelo = Currency();
    w = UlozPotwierdzenieSalda(d);
    EXPECT_EQ(w.TabelaListu[2], QStringLiteral("<right>SALDO|<center>=|<center>="));
    EXPECT_EQ(w.TabelaZwrotna[2], QStringLiteral("<right>SALDO: |<center>=|<center>="));
}

TEST_F(NotyTest, PotwierdzenieSaldaDrukujeDwieCzesciIStroneAdresowa)
{
    TDane kontrahent;
    kontrahent.SetFirma(QStringLiteral("Kowalski"));
    TDanePotwierdzeniaSalda d;
    d.Firma = &firma;
    d.Kontrahent = &kontrahent;
    d.Naleznosc = Kw("1000");
    d.Wplynelo = Kw("400");
    d.StronaAdresowa = true;
    QString tytul;
    int strony = 0;
    // The print hook captures this by reference, so changing it later switches the answer from
    // cancelled to printed without installing the hook again.
    bool drukuj = false;
    WydrukDokumentuHooks.DrukujDwieCzesci = [&](const QStringList&, const QStringList&, const QString& t, const QStringList&,
                                                const QStringList&) {
        // The title is copied out because the parameter is a reference meant for the duration of
        // the call.
        tytul = t;
        return drukuj;
    };
    WydrukDokumentuHooks.DrukujStroneAdresowa = [&](const TWoxBaseObject&, const QString&, const QString&, const QString&,
                                                    const QString&) {
        ++strony;
        return true;
    };
    // The address page is requested in the data, yet it must wait for the main page: a false from
    // the first hook ends the job before the second is called.
    EXPECT_FALSE(DrukujPotwierdzenieSalda(d));
    EXPECT_EQ(tytul, QStringLiteral("Potw.salda"));
    EXPECT_EQ(strony, 0) << "a cancelled page prints no address page";
    drukuj = true;
    EXPECT_TRUE(DrukujPotwierdzenieSalda(d));
    EXPECT_EQ(strony, 1);
    // The hooks are global and capture locals of this test by reference, so they are reset before
    // those locals go out of scope.
    WydrukDokumentuHooks = TWydrukDokumentuHooks();
}
