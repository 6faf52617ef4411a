// What the invoice editors decide without a window: the KSeF and the classic completion, the
// issue-date rule, the line operations, the currency change, the additional descriptions, the
// settlement on the payments window's "Gotowe", the booking formula and the choice of editor.
#include "EdytorFakturyFixture.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxWspolne.h"
#include "platform/Clock.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "sales/woxEdytorFaktury.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QRegularExpression>
#include <memory>
#include <string>

namespace {

// Gives an empty string when nothing was shown, so a missing message fails the comparison in the
// test instead of calling last() on an empty list.
QString ostatni(const QStringList& k) { return k.isEmpty() ? QString() : k.last(); }

// The payment of amount dated day, stored for the invoice.
TWplata* wplata(TFaktura& f, const char* kwota, TDateTime dzien)
{
    // The invoice is passed at creation, which ties the payment to it. The amount and date are set
    // before AddItem, so the store receives a finished payment.
    TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, &f);
    w->SetKwota(KwotaS(kwota));
    w->SetData(dzien);
    BazaRozliczen()->AddItem(w);
    return w;
}

} // namespace

// ---- KSeF completion ----

TEST_F(EdytorFakturyTest, NowaFakturaKSEFDzisiajDostajeNumerZnacznikIPrzechodziSchemat)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    // Read before completion, because completion is what assigns the number. The later comparison
    // proves that the number previewed to the user is the one the invoice gets.
    const QString przewidywany = f->KolejnyNumer();
    ASSERT_TRUE(ZakonczFaktureKSEF(*f, true)) << komunikaty().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(f->Numer().startsWith(QStringLiteral("KSeF/VAT/"))) << f->Numer().toStdString();
    EXPECT_EQ(f->Numer(), przewidywany);
    EXPECT_TRUE(f->TrzebaWyslacDoKSEF());
    // Exactly one run: a second one would move the stock twice for the same invoice.
    EXPECT_EQ(aktualizacje, 1);
    EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join(QStringLiteral(" | ")).toStdString();

    // the saved invoice's FA(3) carries its number and passes the official schema
    const QByteArray xml = XmlFA3Dokumentu(*f);
    EXPECT_TRUE(QString::fromUtf8(xml).contains(QStringLiteral("<P_2>") + f->Numer() + QStringLiteral("</P_2>")));
    // The program's own validator is checked first, so the schema is still tested on a machine
    // without xmllint.
    EXPECT_TRUE(TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(xml)).Poprawny);
    QString bledy;
    const int lint = xmllint(xml, &bledy);
    // A verdict of -1 means xmllint is not installed. The outside check is then skipped rather
    // than failed.
    if (lint >= 0)
        EXPECT_EQ(lint, 1) << bledy.toStdString();
}

TEST_F(EdytorFakturyTest, NumerIZnacznikWysylkiWedlugDatyINumeru)
{
    // A series number needs an invoice that is both new and unnumbered, and the send flag needs
    // today's date as well. So yesterday's invoice gets KSeF/VAT/... without the flag, while
    // "FV/9/2026" dated today keeps its own number and is not flagged either.
    const struct {
        const char* opis;
        int dniWstecz;
        const char* numer;
        bool nowy;
        bool numerSerii, znacznik;
    } przypadki[] = {
        {"nowa z dzisiaj", 0, "", true, true, true},
        {"nowa z wczoraj: numer bez znacznika", 1, "", true, true, false},
        {"nowa z narzuconym numerem", 0, "FV/9/2026", true, false, false},
        {"zapisana wcześniej bez numeru", 0, "", false, false, false},
    };
    for (const auto& p : przypadki) {
        std::unique_ptr<TFaktura> f = nowaKSEF();
        f->SetDataWystawienia(Date() - p.dniWstecz);
        f->SetNumer(QString::fromLatin1(p.numer));
        ASSERT_TRUE(ZakonczFaktureKSEF(*f, p.nowy)) << p.opis;
        EXPECT_EQ(f->Numer().startsWith(QStringLiteral("KSeF/VAT/")), p.numerSerii) << p.opis;
        // Where no series number is due, the number must stay exactly as set. That includes the
        // last row, where an invoice that is not new stays without a number.
        if (!p.numerSerii)
            EXPECT_EQ(f->Numer(), QString::fromLatin1(p.numer)) << p.opis;
        EXPECT_EQ(f->TrzebaWyslacDoKSEF(), p.znacznik) << p.opis;
    }
}

// The date rule has to run before anything is changed. After the refusal the invoice still has no
// number and the stock update has not run, so the user can correct the date and try again.
TEST_F(EdytorFakturyTest, DataZPrzyszlosciOdrzuconaPrzedNumerem)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    f->SetDataWystawienia(Date() + 1);
    // A refusal shows its message first and then throws EAbort, so the test checks both the
    // exception and the last message.
    EXPECT_THROW(ZakonczFaktureKSEF(*f, true), EAbort);
    EXPECT_EQ(ostatni(komunikaty()), QStringLiteral("Data wystawienia nie może być z przyszłości."));
    EXPECT_TRUE(f->Numer().isEmpty());
    EXPECT_EQ(aktualizacje, 0);
    // today and the days before pass the rule
    EXPECT_NO_THROW(SprawdzDateWystawienia(Date()));
    // Thirty days back still passes: the rule looks at future dates, not at how late the invoice
    // is issued.
    EXPECT_NO_THROW(SprawdzDateWystawienia(Date() - 30));
}

TEST_F(EdytorFakturyTest, PytaniaZakonczeniaKSEF)
{
    // Two situations make the KSeF completion ask: the invoice already has a KSeF number, or it
    // fails the checks. "Nie" returns false and leaves the stock alone, "Tak" carries on. Exactly
    // one question is expected in every row.
    const struct {
        const char* opis;
        bool numerKSEF, bledna;
        QList<bool> odpowiedzi;
        bool zapisana;
        int pytan;
    } przypadki[] = {
        {"numer KSEF, Nie", true, false, {false}, false, 1},
        {"numer KSEF, Tak", true, false, {true}, true, 1},
        {"błędna, Nie", false, true, {false}, false, 1},
        {"błędna, Tak", false, true, {true}, true, 1},
    };
    for (const auto& p : przypadki) {
        // The scripted answers and the shown messages live in one shared instance. Without this
        // the question count of one row would include the messages of the row before.
        ScriptedMessages::instance().clear();
        for (bool b : p.odpowiedzi)
            ScriptedMessages::instance().script << b;
        std::unique_ptr<TFaktura> f = nowaKSEF();
        // Built anew for every row, because an accepted completion changes the number and the next
        // row must start from an untouched invoice.
        if (p.numerKSEF) {
            f->SetNumer(QStringLiteral("FV/1/2026"));
            f->SetNumerFakturyKSEF(QStringLiteral("5261040828-20260615-0100A0B0C0D0-E1"));
        }
        if (p.bledna)
            f->Nabywca()->SetFirma(QString());   // the buyer's name is required
        // The second argument says whether the invoice is new. One that already carries a KSeF
        // number is passed as not new, the faulty one as new.
        EXPECT_EQ(ZakonczFaktureKSEF(*f, !p.numerKSEF), p.zapisana) << p.opis;
        const QStringList k = komunikaty();
        ASSERT_EQ(k.size(), p.pytan) << p.opis << " " << k.join(QStringLiteral(" | ")).toStdString();
        if (p.numerKSEF)
            EXPECT_TRUE(k.first().contains(QStringLiteral("Ta faktura ma numer KSEF. Nie powinna być zmieniana."))) << p.opis;
        if (p.bledna) {
            EXPECT_TRUE(k.first().contains(QStringLiteral("Faktura jest nieprawidłowa, nie przejdzie do KSEF."))) << p.opis;
            EXPECT_TRUE((ScriptedMessages::instance().shown.first().options & 4)) << p.opis;
            // The question about a faulty invoice comes before numbering: after "Nie" the number
            // is still empty, after "Tak" it has been assigned.
            EXPECT_EQ(f->Numer().isEmpty(), !p.zapisana) << p.opis;
        }
        EXPECT_EQ(aktualizacje > 0, p.zapisana) << p.opis;
        // The counter belongs to the fixture and lasts for the whole test, so it is zeroed by hand
        // between rows.
        aktualizacje = 0;
    }
}

// The XML can be produced before completion. It then shows the number the invoice would get, while
// the invoice itself stays unnumbered, so looking at the XML commits nothing.
TEST_F(EdytorFakturyTest, XmlNowejBezNumeruNiesiePrzewidywanyNumerADokumentNie)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    const QString xml = QString::fromUtf8(XmlFA3Dokumentu(*f));
    // KolejnyNumer is asked after the XML was made and still gives the same number, so building
    // the XML does not use one up.
    EXPECT_TRUE(xml.contains(QStringLiteral("<P_2>") + f->KolejnyNumer() + QStringLiteral("</P_2>")));
    EXPECT_TRUE(f->Numer().isEmpty());
}

// ---- Classic completion ----

TEST_F(EdytorFakturyTest, BrudnopisGotoweBezNumeruIDatyAPozniejWystawiony)
{
    TFaktura* b = TFaktura::CreateBrudnopis(TFaktura::StaticClass());
    b->Nabywca()->SetFirma(QStringLiteral("Kowalski"));
    linia(*b, "Papier", "2", "10", "23");
    // The number and date are set by hand to give the completion something to remove. A draft must
    // leave it with neither, even though the user typed them.
    b->SetNumer(QStringLiteral("B/1"));
    b->SetDataWystawienia(Date());
    ASSERT_TRUE(ZakonczFaktureKlasyczna(*b, true));
    EXPECT_TRUE(b->Numer().isEmpty());
    // A date of 0 stands for no date.
    EXPECT_EQ(b->DataWystawienia(), 0);
    BazaBrudnopisow()->AddItem(b);

    // The clock moves to 18 June before the draft is accepted. The issue date checked below
    // therefore has to come from the moment of acceptance, not from the day the draft was written.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 18), QTime(9, 0)));
    RegulyDokumentowHooks.Zapytaj = [](TPytanieDokumentu&) { return true; };
    // Taken after the clock change and before acceptance, so it is the number expected at that
    // very moment.
    const QString kolejny = b->KolejnyNumer();
    ScriptedMessages::instance().script << true;   // the document check's question, if any
    ASSERT_TRUE(b->AkceptujBrudnopis()) << komunikaty().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(b->Numer(), kolejny);
    EXPECT_FALSE(kolejny.isEmpty());
    EXPECT_EQ(b->DataWystawienia(), Date());
    EXPECT_FALSE(b->Brudnopis());
}

TEST_F(EdytorFakturyTest, KlasycznaNumerIPlatnoscRozliczonej)
{
    // An empty number is filled from the series, and an imposed one such as "X/77" is left as it
    // is. An invoice marked as settled must also end up with one payment made by the completion
    // itself.
    const struct {
        const char* opis;
        const char* numer;
        bool rozliczona;
        int wplat;
    } przypadki[] = {
        {"bez numeru dostaje kolejny", "", false, 0},
        {"narzucony numer zostaje", "X/77", false, 0},
        {"rozliczona dostaje jedną wpłatę", "", true, 1},
    };
    for (const auto& p : przypadki) {
        auto f = faktura();
        f->SetNumer(QString::fromLatin1(p.numer));
        const QString kolejny = f->KolejnyNumer();
        if (p.rozliczona) {
            f->SetRozliczona(true);
            // Two days back, so that a payment wrongly dated today would be noticed.
            f->SetDataZaplaty(Date() - 2);
        }
        // Remembered before completion, so the payment is compared with the total the user saw.
        const Currency brutto = f->Brutto();
        ScriptedMessages::instance().script << true;   // the document check's question, if any
        ASSERT_TRUE(ZakonczFaktureKlasyczna(*f, true)) << p.opis;
        EXPECT_EQ(f->Numer(), *p.numer ? QString::fromLatin1(p.numer) : kolejny) << p.opis;
        // The list returned here belongs to the caller, hence the unique_ptr.
        std::unique_ptr<TwoxTempList> w(f->ZbierzWplaty(false));
        ASSERT_EQ(w->Count(), p.wplat) << p.opis;
        if (p.wplat) {
            auto* x = dynamic_cast<TWplata*>(w->GetItem(0));
            // The payment takes the invoice's payment date and its whole gross amount, which
            // leaves nothing to pay.
            EXPECT_EQ(x->Data(), Date() - 2) << p.opis;
            EXPECT_EQ(x->Kwota(), brutto) << p.opis;
            EXPECT_TRUE(f->DoZaplaty().isZero()) << p.opis;
        }
        // The answer was scripted in case a question came. If none did, it is still waiting and
        // would answer a question in the next row.
        ScriptedMessages::instance().clear();
    }
}

TEST_F(EdytorFakturyTest, NarzuconyNumerZajetyOdrzucony)
{
    auto wystawiona = faktura();
    wystawiona->SetNumer(QStringLiteral("FV/5/2026"));
    // The store takes the invoice over, so release() must follow. Otherwise the unique_ptr would
    // delete an object that the store still holds.
    BazaFaktur()->AddItem(wystawiona.get());
    wystawiona.release();
    const QString tekst = QStringLiteral("Nie mogę wystawić takiej faktury. Taki numer już istnieje.");
    // Both completions must refuse a taken number, so the same invoice number is tried through
    // each of them.
    for (bool ksef : {true, false}) {
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().script << true;   // the document check's question, if any
        std::unique_ptr<TFaktura> f = ksef ? nowaKSEF() : faktura();
        f->SetNumer(QStringLiteral("FV/5/2026"));
        if (ksef)
            EXPECT_THROW(ZakonczFaktureKSEF(*f, true), EAbort);
        else
            EXPECT_THROW(ZakonczFaktureKlasyczna(*f, true), EAbort);
        // The last message is compared, because the classic path may ask the document check's
        // question before it refuses.
        EXPECT_TRUE(ostatni(komunikaty()).startsWith(tekst)) << ksef;
        EXPECT_EQ(aktualizacje, 0) << "no stock moves for a refused number";
    }
}

// ---- Lines ----

TEST_F(EdytorFakturyTest, PozycjaZRekiAnulowanaNieZostawiaNiczego)
{
    for (bool klasyczny : {false, true}) {
        auto f = faktura();
        // The count is taken before the call, so the test holds whatever number of lines the
        // fixture's invoice starts with.
        const int przed = f->IlePozycji();
        // One refusal for one opening of the line editor. It is set again in each pass so both
        // modes start with the same script.
        edytorPozycji = {false};
        EXPECT_EQ(DodajPozycjeZReki(*f, klasyczny), nullptr);
        EXPECT_EQ(f->IlePozycji(), przed) << klasyczny;
        // The editor must really have been opened. Without this check a function that returned
        // nullptr at once would pass too.
        EXPECT_EQ(otwarciaEdytora, 1);
        otwarciaEdytora = 0;
    }
}

TEST_F(EdytorFakturyTest, PozycjaZRekiKlasycznaWedlugRodzajuFaktury)
{
    // The classic mode fills in quantity 1 and the unit "szt.", the other mode leaves them at 0
    // and empty. The VAT rate follows the invoice class: 23 for an ordinary invoice, 0 for
    // TFaEksport and -4 for TFakturaWDT.
    const struct {
        const TwoxClass* klasa;
        bool klasyczny;
        const char* ilosc;
        const char* jm;
        const char* stawka;
    } przypadki[] = {
        {&TFaktura::StaticClass(), false, "0", "", "23"},
        {&TFaktura::StaticClass(), true, "1", "szt.", "23"},
        {&TFaEksport::StaticClass(), true, "1", "szt.", "0"},
        {&TFakturaWDT::StaticClass(), true, "1", "szt.", "-4"},
    };
    for (const auto& p : przypadki) {
        // The object is created through its class descriptor, so one loop covers several invoice
        // classes. The unique_ptr owns the result.
        std::unique_ptr<TFaktura> f(dynamic_cast<TFaktura*>(p.klasa->Create(0, nullptr)));
        // The editor's script is empty here, which means the line is accepted with the values it
        // was offered.
        TTowar* t = DodajPozycjeZReki(*f, p.klasyczny);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(f->IlePozycji(), 1);
        EXPECT_EQ(t->Ilosc(), KwotaS(p.ilosc)) << p.klasa->Name().toStdString();
        EXPECT_EQ(t->jm(), QString::fromUtf8(p.jm));
        EXPECT_EQ(t->StawkaVAT(), KwotaS(p.stawka)) << p.klasa->Name().toStdString();
    }
}

// A line added to a purchase or a cost by hand, from the catalogue or by its bar code goes to the
// book: a purchase of goods to "zakup towarów handlowych", a cost to "pozostałe wydatki". A good
// that carries its own column keeps it, and a sales invoice's lines are not touched.
TEST_F(EdytorFakturyTest, PozycjaZakupuIKosztuTrafiaDoKsiazki)
{
    TTowar* kreda = towarMagazynu("Kreda", "5901234123457", "2.50");
    TTowar* fracht = towarMagazynu("Fracht", "5901234123464", "40");
    // This item has a column of its own, which must win over the one the purchase invoice would
    // give. The chalk is left without one for contrast.
    fracht->SetRodzajKsiazka(rkKosztUboczny);
    enum Droga { zReki, zKatalogu, poKodzie };
    // Every row names the invoice class, the way the line is added and the column expected on it.
    // The item is null for a line added by hand, since no store item takes part.
    const struct {
        const TwoxClass* klasa;
        Droga droga;
        TTowar* towar;
        TRodzajKsiazka oczekiwany;
    } przypadki[] = {
        {&TFaZakupowa::StaticClass(), zReki, nullptr, rkZakupTowarow},
        {&TFaZakupowa::StaticClass(), zKatalogu, kreda, rkZakupTowarow},
        {&TFaZakupowa::StaticClass(), poKodzie, kreda, rkZakupTowarow},
        {&TFaZakupowa::StaticClass(), zKatalogu, fracht, rkKosztUboczny},
        {&TFaKosztowa::StaticClass(), zReki, nullptr, rkPozostaleWydatki},
        {&TFaKosztowa::StaticClass(), zKatalogu, kreda, rkPozostaleWydatki},
        {&TFaktura::StaticClass(), zReki, nullptr, rkNieKsieguj},
        {&TFaktura::StaticClass(), zKatalogu, kreda, rkNieKsieguj},
    };
    for (const auto& p : przypadki) {
        // The assertions below carry no text of their own, so this trace tells which class and
        // which way failed.
        SCOPED_TRACE(p.klasa->Name().toStdString() + " " + std::to_string(int(p.droga)));
        std::unique_ptr<TFaktura> f(dynamic_cast<TFaktura*>(p.klasa->Create(0, nullptr)));
        TTowar* t = nullptr;
        switch (p.droga) {
        case zReki: t = DodajPozycjeZReki(*f, false); break;
        case zKatalogu:
            // The return value is the number of lines added, not a line. The new line is therefore
            // fetched by index, which is 0 because the invoice was empty.
            ASSERT_EQ(DodajPozycjeZKatalogu(*f, {p.towar}, false), 1);
            t = f->Pozycja(0);
            break;
        case poKodzie: {
            TCzytnikPozycji c;
            // Returning true without touching the two references accepts the price and quantity as
            // offered. PokazWybor is not set, because the code belongs to a known item and no
            // choice should open.
            c.Zapytaj = [](const QString&, Currency&, Currency&) { return true; };
            t = DodajPozycjePoKodzie(*f, p.towar->EAN(), c);
            break;
        }
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->RodzajKsiazka(), p.oczekiwany);
    }
}

TEST_F(EdytorFakturyTest, PrzesuwaniePozycji)
{
    // The function returns the line's index after the move, so the caller can keep it selected.
    // Moving A from 0 by +1 gives index 1 and the order BAC. A step past either end, such as index
    // 2 by +1, returns the old index and changes nothing.
    const struct {
        int indeks, krok, wynik;
        const char* kolejnosc;
    } przypadki[] = {
        {0, -1, 0, "ABC"}, {2, 1, 2, "ABC"}, {0, 1, 1, "BAC"}, {2, -1, 1, "ACB"}, {1, -1, 0, "BAC"},
    };
    for (const auto& p : przypadki) {
        TFaktura f;
        for (const char* n : {"A", "B", "C"})
            linia(f, n, "1", "1", "23");
        EXPECT_EQ(PrzesunPozycje(f, p.indeks, p.krok), p.wynik);
        // The names are joined into one string, so a single comparison checks the whole order.
        QString kolejnosc;
        for (int i = 0; i < f.IlePozycji(); ++i)
            kolejnosc += f.Pozycja(i)->Nazwa();
        EXPECT_EQ(kolejnosc, QString::fromLatin1(p.kolejnosc)) << p.indeks << " " << p.krok;
    }
}

TEST_F(EdytorFakturyTest, CzytnikKodow)
{
    TTowar* kreda = towarMagazynu("Kreda", "5901234123457", "2.50");
    // An empty or unknown code opens the choice window and adds nothing by itself. A known code
    // skips the choice and asks once for price and quantity, and the line appears only if that
    // question is accepted.
    const struct {
        const char* opis;
        const char* kod;
        bool zgoda;
        int wyborow, pytan, pozycji;
    } przypadki[] = {
        {"pusty kod otwiera wybór", "", true, 1, 0, 0},
        {"nieznany kod otwiera wybór", "5900000000000", true, 1, 0, 0},
        {"znany kod pyta o cenę i ilość", "5901234123457", true, 0, 1, 1},
        {"anulowane pytanie nie dodaje", "5901234123457", false, 0, 1, 0},
    };
    for (const auto& p : przypadki) {
        TFaktura f;
        int wybory = 0, pytania = 0;
        QString tytul;
        TCzytnikPozycji c;
        c.PokazWybor = [&] { ++wybory; };
        // The price and quantity arrive as references holding the proposal: the store item's 2.50
        // and a quantity of 1. The answer overwrites them with 3 and 4, which the line must then
        // carry. In the refused row they are overwritten too, yet no line may appear.
        c.Zapytaj = [&](const QString& t, Currency& cena, Currency& ilosc) {
            ++pytania;
            tytul = t;
            EXPECT_EQ(cena, KwotaS("2.50"));
            EXPECT_EQ(ilosc, KwotaS("1"));
            cena = KwotaS("3");
            ilosc = KwotaS("4");
            return p.zgoda;
        };
        TTowar* t = DodajPozycjePoKodzie(f, QString::fromLatin1(p.kod), c);
        EXPECT_EQ(wybory, p.wyborow) << p.opis;
        EXPECT_EQ(pytania, p.pytan) << p.opis;
        EXPECT_EQ(f.IlePozycji(), p.pozycji) << p.opis;
        if (p.pozycji) {
            ASSERT_NE(t, nullptr);
            // The line remembers the store item by its GUID, which is what links it to the stock.
            EXPECT_EQ(t->GUID_Magazynu(), kreda->sGUID());
            EXPECT_EQ(t->Cena(), KwotaS("3"));
            EXPECT_EQ(t->Ilosc(), KwotaS("4"));
            EXPECT_EQ(tytul, QStringLiteral("5901234123457 Kreda"));
            EXPECT_EQ(otwarciaEdytora, 0) << "a line by barcode skips the line editor";
        }
    }
}

TEST_F(EdytorFakturyTest, UsunieciePowiazaniaMagazynowego)
{
    TFaktura f;
    // A line made this way has no store link, so the first call must refuse it with a message
    // instead of asking.
    TTowar* t = linia(f, "Kreda", "1", "2", "23");
    EXPECT_THROW(UsunPowiazanieMagazynowe(*t), EAbort);
    EXPECT_EQ(ostatni(komunikaty()), QStringLiteral("Ta pozycja nie jest powiązania z magazynem."));
    t->SetGUID_Magazynu(QStringLiteral("{ABC}"));
    EXPECT_FALSE(UsunPowiazanieMagazynowe(*t));   // the script says "Nie"
    // After "Nie" the link is unchanged. It is cleared only by the confirmed call below.
    EXPECT_EQ(t->GUID_Magazynu(), QStringLiteral("{ABC}"));
    EXPECT_TRUE((ScriptedMessages::instance().shown.last().options & 4));
    ScriptedMessages::instance().script << true;
    EXPECT_TRUE(UsunPowiazanieMagazynowe(*t));
    EXPECT_TRUE(t->GUID_Magazynu().isEmpty());
}

// ---- Currency ----

TEST_F(EdytorFakturyTest, ZmianaKursuPytaIPrzeliczaCeny)
{
    // Prices are multiplied by the old rate over the new: 10 × 4 / 5 = 8, and 10 × 4 / 3 is
    // rounded to 13.33. The question is asked only when the rate really changes, and a stored rate
    // of 0 moving to 1 counts as no change.
    const struct {
        const char* opis;
        int walutaPrzed;
        const char* kursPrzed;
        const char* kursNowy;
        bool odpowiedz;
        int pytan;
        const char* cena;   // of the first line, 10.00 before
    } przypadki[] = {
        {"ten sam kurs nie pyta", 1, "4.0000", "4.0000", true, 0, "10"},
        {"złotówkowa na kurs 1 nie pyta", 0, "0", "1", true, 0, "10"},
        {"zmiana kursu, Tak: cena × stary/nowy", 1, "4.0000", "5.0000", true, 1, "8"},
        {"zmiana kursu, Nie: ceny bez zmian", 1, "4.0000", "5.0000", false, 1, "10"},
        {"zaokrąglenie do groszy", 1, "4.0000", "3.0000", true, 1, "13.33"},
    };
    for (const auto& p : przypadki) {
        ScriptedMessages::instance().clear();
        // An answer is scripted even for the rows that expect no question. The clear() at the
        // start of the next pass removes it if it was not used.
        ScriptedMessages::instance().script << p.odpowiedz;
        TFaktura f;
        linia(f, "A", "1", "10", "23");
        f.SetWaluta(p.walutaPrzed);
        f.SetKurs(KwotaS(p.kursPrzed));
        ZmienWaluteDokumentu(f, 1, KwotaS(p.kursNowy), Date() - 1, QStringLiteral("A/1/NBP/2026"));
        EXPECT_EQ(ScriptedMessages::instance().shown.size(), p.pytan) << p.opis;
        if (p.pytan) {
            const QString t = ScriptedMessages::instance().shown.first().text;
            EXPECT_TRUE(t.startsWith(QStringLiteral("Uwaga, kurs waluty się zmienił."))) << p.opis;
            EXPECT_TRUE((ScriptedMessages::instance().shown.first().options & 4)) << p.opis;
        }
        EXPECT_EQ(f.Pozycja(0)->Cena(), KwotaS(p.cena)) << p.opis;
        // The new rate, currency and table are written whatever the user answers. "Nie" keeps the
        // prices, it does not cancel the change of currency.
        EXPECT_EQ(f.Kurs(), KwotaS(p.kursNowy)) << p.opis;
        EXPECT_EQ(f.Waluta(), 1);
        EXPECT_EQ(f.Tabela(), QStringLiteral("A/1/NBP/2026"));
    }
    // Dividing by an empty rate has to be avoided: with 4 as the old rate and 0 as the new one the
    // factor is 4 / 1 = 4.
    EXPECT_EQ(PrzelicznikKursu(KwotaS("4"), Currency()), KwotaS("4")) << "a zero new rate divides by 1";
}

TEST_F(EdytorFakturyTest, KursRecznyTylkoDlaWalutowej)
{
    TFaktura f;
    linia(f, "A", "1", "10", "23");
    // No currency has been chosen yet, so a rate by hand is refused. The same call goes through
    // once the currency is set.
    EXPECT_THROW(UstawKursReczny(f, QStringLiteral("umowny"), KwotaS("4.5"), Date()), EAbort);
    EXPECT_TRUE(ostatni(komunikaty()).startsWith(QStringLiteral("Najpierw wybierz walutę z tabeli NBP.")));
    f.SetWaluta(2);
    UstawKursReczny(f, QStringLiteral("umowny"), KwotaS("4.5"), Date());
    EXPECT_EQ(f.Kurs(), KwotaS("4.5"));
    EXPECT_EQ(f.Tabela(), QStringLiteral("umowny"));
    // Unlike ZmienWaluteDokumentu, which recalculates prices after a "Tak", this path leaves them
    // alone.
    EXPECT_EQ(f.Pozycja(0)->Cena(), KwotaS("10")) << "a rate by hand converts no price";
}

// ---- Additional descriptions ----

TEST_F(EdytorFakturyTest, WpisOpisuDlugosciIZnakRownosci)
{
    // The letter takes two bytes in UTF-8, so 255 of them make 510 bytes. The accepted row thus
    // proves that the limit counts characters, not bytes.
    const QString n255(255, u'ż'), n256(256, u'ż');
    // Spaces at the ends are cut before counting: 255 letters with spaces around them pass, and
    // three spaces count as empty. When a key contains = and the value is also too long, the
    // message about = is the one shown.
    const struct {
        const char* opis;
        QString klucz, wartosc;
        const char* blad;   // empty: accepted
    } przypadki[] = {
        {"255 znaków", n255, n255, ""},
        {"255 po przycięciu", QStringLiteral("  ") + n255 + QStringLiteral(" "), QStringLiteral("x"), ""},
        {"256 znaków", n256, QStringLiteral("x"), "Oba pola muszą mieć długość od 1 do 255 znaków w każdym z pól"},
        {"wartość z samych spacji", QStringLiteral("klucz"), QStringLiteral("   "),
         "Oba pola muszą mieć długość od 1 do 255 znaków w każdym z pól"},
        {"= w kluczu przed długością", QStringLiteral("a=b"), n256, "Znak = nie jest dozwolony."},
        {"= w wartości", QStringLiteral("klucz"), QStringLiteral("1=2"), "Znak = nie jest dozwolony."},
    };
    for (const auto& p : przypadki) {
        // Cleared for every row, so the last message checked below was produced by this entry.
        ScriptedMessages::instance().clear();
        if (*p.blad) {
            EXPECT_THROW(SprawdzWpisOpisu(p.klucz, p.wartosc), EAbort) << p.opis;
            EXPECT_EQ(ostatni(komunikaty()), QString::fromUtf8(p.blad)) << p.opis;
        } else {
            EXPECT_NO_THROW(SprawdzWpisOpisu(p.klucz, p.wartosc)) << p.opis;
        }
    }
}

TEST_F(EdytorFakturyTest, WpisOpisuZastepujeIstniejacyKlucz)
{
    QStringList linie{QStringLiteral("kolor=zielony"), QStringLiteral("waga=5 kg")};
    // An existing key is overwritten where it stands and the order of the lines is kept. A new key
    // goes to the end, as "wymiar" does in the next call.
    UstawWpisOpisu(linie, QStringLiteral("kolor"), QStringLiteral("żółty"));
    // The value holds a = on purpose. This function stores it as given, because the ban on = is
    // enforced separately by SprawdzWpisOpisu.
    UstawWpisOpisu(linie, QStringLiteral("wymiar"), QStringLiteral("a=b"));
    EXPECT_EQ(linie, (QStringList{QStringLiteral("kolor=żółty"), QStringLiteral("waga=5 kg"), QStringLiteral("wymiar=a=b")}));
    const auto para = RozdzielWpisOpisu(linie.last());
    EXPECT_EQ(para.first, QStringLiteral("wymiar"));
    EXPECT_EQ(para.second, QStringLiteral("a=b")) << "the key ends at the first =";
    EXPECT_EQ(LicznikOpisu(QStringLiteral("123456789012")), QStringLiteral("12 z 255"));
    // The percentage of 255 is rounded to the nearest whole: 1 character is 0.39 and gives 0, 2
    // characters are 0.78 and give 1, 128 are 50.2 and give 50.
    const struct {
        int dlugosc, procent;
    } procenty[] = {{0, 0}, {1, 0}, {2, 1}, {128, 50}, {255, 100}, {256, 100}};
    // ProcentOpisu is capped at 100 here, as a text longer than the limit would otherwise go past
    // the full scale.
    for (const auto& p : procenty)
        EXPECT_EQ(std::min(100, ProcentOpisu(QString(p.dlugosc, u'x'))), p.procent) << p.dlugosc;
}

// ---- Payments ----

TEST_F(EdytorFakturyTest, WplatyPokrywajaceFaktureRozliczajaRaz)
{
    auto f = faktura();   // 22.29 zł
    f->SetNumer(QStringLiteral("FV 7/2026"));
    BazaFaktur()->AddItem(f.get());
    TFaktura* fa = f.release();
    // Two part payments, 10 + 12.29 = 22.29, cover the invoice exactly. Their dates differ, so the
    // test can tell which one becomes the payment date.
    wplata(*fa, "10", Date() - 3);
    wplata(*fa, "12.29", Date() - 1);
    EXPECT_TRUE(RozliczPoWplatach(*fa));
    EXPECT_TRUE(fa->Rozliczona());
    // The later payment is the one that completes the amount, so its date counts.
    EXPECT_EQ(fa->DataZaplaty(), Date() - 1);
    const QStringList k = komunikaty();
    ASSERT_EQ(k.size(), 1);
    EXPECT_TRUE(k.first().startsWith(QStringLiteral("Oznaczyłem fakturę FV 7/2026 jako rozliczoną.")));
    EXPECT_TRUE(k.first().contains(QStringLiteral("Data zapłaty: 14-06-2026")));
    // No interest is due here, so the message must not carry the warning about it.
    EXPECT_FALSE(k.first().contains(QStringLiteral("UWAGA!")));
    // An invoice already settled returns false and adds no message, so pressing the button again
    // changes nothing.
    EXPECT_FALSE(RozliczPoWplatach(*fa)) << "a second Gotowe shows nothing";
    EXPECT_EQ(komunikaty().size(), 1);
}

TEST_F(EdytorFakturyTest, RozliczenieWedlugWplatIOdsetek)
{
    // The payments must cover gross plus interest. With 22.29 gross and 5 interest, 27.29 settles
    // the invoice and the message mentions the interest, while 22.29 leaves it open. A payment of
    // 20 falls short even without interest.
    const struct {
        const char* opis;
        const char* wplacono;
        const char* odsetki;
        bool rozliczona, uwaga;
    } przypadki[] = {
        {"niedopłata", "20", "0", false, false},
        {"pokrywa brutto i odsetki", "27.29", "5", true, true},
        {"pokrywa brutto, odsetki zostają", "22.29", "5", false, false},
    };
    for (const auto& p : przypadki) {
        ScriptedMessages::instance().clear();
        const Currency o = KwotaS(p.odsetki);
        // The amount is captured by value: the hook stays set after this pass ends, when the local
        // variable no longer exists.
        RegulyDokumentowHooks.OdsetkiFaktury = [o](int, TFaktura&) { return o; };
        auto f = faktura();
        BazaFaktur()->AddItem(f.get());
        TFaktura* fa = f.release();
        wplata(*fa, p.wplacono, Date());
        EXPECT_EQ(RozliczPoWplatach(*fa), p.rozliczona) << p.opis;
        EXPECT_EQ(fa->Rozliczona(), p.rozliczona) << p.opis;
        // In the rows that do not settle there may be no message at all. The helper then returns
        // an empty string, and the search for the warning simply fails as expected.
        EXPECT_EQ(ostatni(komunikaty()).contains(QStringLiteral("UWAGA! Należne odsetki za zwłokę:")), p.uwaga) << p.opis;
    }
}

TEST_F(EdytorFakturyTest, EtykietaWplatIBrudnopisBezWplat)
{
    auto f = faktura();
    EXPECT_EQ(EtykietaWplat(*f), QStringLiteral("Rozlicz wpłaty"));
    // An invoice without lines has a total of zero, so its label differs from that of an unpaid
    // one.
    TFaktura pusta;
    EXPECT_EQ(EtykietaWplat(pusta), QStringLiteral("Nic do zapłaty"));
    BazaFaktur()->AddItem(f.get());
    TFaktura* fa = f.release();
    wplata(*fa, "22.29", Date() - 2);
    // The payment was put straight into the settlements store, so the invoice has to refresh its
    // payments before the label is read.
    fa->OdswiezWplaty();
    fa->SetDataZaplaty(Date() - 2);
    EXPECT_EQ(EtykietaWplat(*fa), QStringLiteral("Zapł. 13-06-2026"));

    std::unique_ptr<TFaktura> b(TFaktura::CreateBrudnopis(TFaktura::StaticClass()));
    // A draft cannot take payments: opening them shows the message and throws EAbort before
    // anything is edited.
    EXPECT_THROW(b->EdytujWplaty(), EAbort);
    EXPECT_TRUE(ostatni(komunikaty()).startsWith(QStringLiteral("Nie można rozliczyć zapłaty.")));
}

// ---- Booking formula ----

TEST_F(EdytorFakturyTest, PlanIFaktyczneZaksiegowanie)
{
    TFaktura f;
    f.SetDataWystawienia(Date());
    // With no lines there is no column to name, so the plan says so instead of showing a blank.
    EXPECT_TRUE(PlanKsiegowania(f).contains(QStringLiteral("brak pozycji")));
    TTowar* a = linia(f, "A", "1", "10", "23");
    TTowar* b = linia(f, "B", "1", "10", "23");
    a->SetRodzajKsiazka(rkSprzedazHandlowa);
    b->SetRodzajKsiazka(rkSprzedazHandlowa);
    // When all lines share one column, the plan gives that column's description. As soon as one
    // line differs, it says "różne" instead.
    EXPECT_TRUE(PlanKsiegowania(f).contains(a->OpisKsiazka()));
    b->SetRodzajKsiazka(rkPozostalePrzychody);
    EXPECT_TRUE(PlanKsiegowania(f).contains(QStringLiteral("różne")));
    EXPECT_TRUE(PlanKsiegowania(f).contains(QStringLiteral("Data PIT: 15-06-2026")));
    // Only the VAT date is moved: 15 June plus 20 days is 5 July, while the PIT date stayed on the
    // issue date above. The day is written without a leading zero.
    f.SetInnaDataKsiegowaniaVAT(Date() + 20);
    EXPECT_TRUE(PlanKsiegowania(f).contains(QStringLiteral("Data VAT: 5-07-2026"))) << PlanKsiegowania(f).toStdString();

    const QString nic = FaktyczneZaksiegowanie(f);
    EXPECT_TRUE(nic.contains(QStringLiteral("- nie księgowano do PIT")));
    EXPECT_TRUE(nic.contains(QStringLiteral("- nie księgowano do VAT")));

    // The hook stands in for the registers and fills in just the VAT part: 20 net with 4.60 input
    // VAT, which is 23 %. The PIT part and the output VAT keep their defaults, so the text must
    // report no PIT booking and leave out the output line.
    KsiegowaniaFakturyHooks.Zaksiegowanie = [](TFaktura&, TZaksiegowanieFaktury& z) {
        z.VAT = true;
        z.KwotaVAT = KwotaS("20");
        z.DataVAT = Date();
        z.Naliczony = KwotaS("4.60");
        z.OpisVAT = QStringLiteral("K_19");
    };
    const QString vat = FaktyczneZaksiegowanie(f);
    // The hooks are reset before the assertions, so the false booking cannot reach any later call.
    KsiegowaniaFakturyHooks = TKsiegowaniaFakturyHooks();
    EXPECT_TRUE(vat.contains(QStringLiteral("Zaksięgowano do VAT:")));
    EXPECT_FALSE(vat.contains(QStringLiteral("należny:"))) << "zero output VAT shows no line";
    EXPECT_TRUE(vat.contains(QStringLiteral("naliczony:")));
    EXPECT_TRUE(vat.contains(QStringLiteral("- nie księgowano do PIT")));
}

// The plan shows the dates the registers will book under (a sale date, a payment date), not the
// issue date; the user's own dates stand in only where no register answers.
TEST_F(EdytorFakturyTest, PlanKsiegowaniaPodajeDatyRejestrow)
{
    TFaktura f;
    f.SetDataWystawienia(Date());
    // The user's own date, 18 June, is set so that it competes with the register's date. It must
    // lose while the hook answers and come back once the hook is gone.
    f.SetInnaDataKsiegowaniaKPiR(Date() + 3);
    KsiegowaniaFakturyHooks.Zaksiegowanie = [](TFaktura&, TZaksiegowanieFaktury& z) {
        // Counted from 15 June, 20 days back is 26 May and 45 days back is 1 May. Two different
        // distances show that the PIT and VAT dates are not mixed up.
        z.PlanPIT = Date() - 20;
        z.PlanVAT = Date() - 45;
    };
    const QString plan = PlanKsiegowania(f);
    KsiegowaniaFakturyHooks = TKsiegowaniaFakturyHooks();
    EXPECT_TRUE(plan.contains(QStringLiteral("Data PIT: 26-05-2026"))) << plan.toStdString();
    EXPECT_TRUE(plan.contains(QStringLiteral("Data VAT: 1-05-2026"))) << plan.toStdString();
    EXPECT_TRUE(PlanKsiegowania(f).contains(QStringLiteral("Data PIT: 18-06-2026"))) << "without the registers: the user's date";
}

TEST_F(EdytorFakturyTest, FormulaDokumentuNarzucaTylkoWybraneRodzaje)
{
    // The flag decides whether the lines are touched at all, and -1 leaves the VAT kind of the
    // lines as it was. The first row gives both kinds but no flag, so neither may reach the line.
    const struct {
        const char* opis;
        bool narzuc;
        int ksiazka, vat;
    } przypadki[] = {
        {"bez narzucania pozycje zostają", false, int(rkPozostalePrzychody), 5},
        {"narzucona tylko książka", true, int(rkPozostalePrzychody), -1},
        {"narzucone oba", true, int(rkPozostalePrzychody), 5},
    };
    for (const auto& p : przypadki) {
        TFaktura f;
        TTowar* t = linia(f, "A", "1", "10", "23");
        t->SetRodzajKsiazka(rkSprzedazHandlowa);
        // Kept from before the call, because the rows that impose no VAT kind must find the line's
        // own value unchanged.
        const TKsiegowanieVAT7 v7 = t->V7();
        TFormulaDokumentu fo;
        fo.OpisZdarzenia = QStringLiteral("Sprzedaż usług");
        fo.InnaDataPIT = Date() + 1;
        fo.Narzuc = p.narzuc;
        fo.Ksiazka = p.ksiazka;
        fo.VAT = p.vat;
        ZapiszFormuleDokumentu(f, fo);
        // The description and the PIT date belong to the document, so they are saved in every row,
        // whether or not the kinds are imposed on the lines.
        EXPECT_EQ(f.OpisZdarzenia(), QStringLiteral("Sprzedaż usług")) << p.opis;
        EXPECT_EQ(f.InnaDataKsiegowaniaKPiR(), Date() + 1) << p.opis;
        EXPECT_EQ(t->RodzajKsiazka(), p.narzuc ? TRodzajKsiazka(p.ksiazka) : rkSprzedazHandlowa) << p.opis;
        EXPECT_EQ(int(t->V7()), p.narzuc && p.vat >= 0 ? p.vat : int(v7)) << p.opis;
    }
}

// ---- Which editor ----

TEST_F(EdytorFakturyTest, EdycjaWybieraOknoWedlugKSEF)
{
    QStringList otwarte;
    // Both window hooks just note their name and report success, so the list shows which editor
    // was chosen without opening a window.
    RegulyDokumentowHooks.OknoFakturyKSEF = [&](TFaktura&) {
        otwarte << QStringLiteral("KSEF");
        return true;
    };
    RegulyDokumentowHooks.OknoFakturyKlasycznej = [&](TFaktura&) {
        otwarte << QStringLiteral("klasyczna");
        return true;
    };
    // An invoice meant for KSeF goes to its window without a question. One that already has a KSeF
    // number or was imported asks first, and "Tak" opens the same KSeF window. With none of the
    // three the classic window opens.
    const struct {
        const char* opis;
        bool maBycKSEF, numerKSEF, import;
        QList<bool> odpowiedzi;
        const char* okno;   // empty: nothing opened
        int pytan;
    } przypadki[] = {
        {"zwykła", false, false, false, {}, "klasyczna", 0},
        {"do KSeF", true, false, false, {}, "KSEF", 0},
        {"z numerem KSeF, Tak", false, true, false, {true}, "KSEF", 1},
        {"importowana, Tak", false, false, true, {true}, "KSEF", 1},
        {"z numerem KSeF, Nie", false, true, false, {false}, "", 1},
    };
    for (const auto& p : przypadki) {
        ScriptedMessages::instance().clear();
        for (bool b : p.odpowiedzi)
            ScriptedMessages::instance().script << b;
        otwarte.clear();
        TFaktura f;
        f.SetMaBycKSEF(p.maBycKSEF);
        if (p.numerKSEF)
            f.SetNumerFakturyKSEF(QStringLiteral("5261040828-20260615-0100A0B0C0D0-E1"));
        f.SetImportKSEF(p.import);
        if (*p.okno) {
            EXPECT_TRUE(f.EdytujProsto()) << p.opis;
            EXPECT_EQ(otwarte, QStringList{QString::fromLatin1(p.okno)}) << p.opis;
        } else {
            // A "Nie" ends in EAbort rather than a false result, and neither window may have been
            // opened by then.
            EXPECT_THROW(f.EdytujProsto(), EAbort) << p.opis;
            EXPECT_TRUE(otwarte.isEmpty()) << p.opis;
        }
        EXPECT_EQ(ScriptedMessages::instance().shown.size(), p.pytan) << p.opis;
        if (p.pytan)
            EXPECT_TRUE(ScriptedMessages::instance().shown.first().text.startsWith(
                QStringLiteral("Faktury KSEF nie podlegają edycji.")))
                << p.opis;
    }
}
