// The medical office's records: patient names, ages and variables, the stored authorised
// person, visits' sick-leave days, colours and history, the free-term search, the invoice of a
// visit, referral templates and the prescription's barcode texts.
#include "DokumentyFixture.h"
#include "AwariePlikow.h"
#include "ScriptedMessages.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxRegulyDokumentow.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "platform/Clock.h"
#include "registers/algoKody.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxOpisDanych.h"

#include <QDate>

namespace {

// Each test starts with the office's classes registered and ends with the replaced hooks restored
// and the numbered stores deleted. Tests may therefore overwrite GabinetHooks and the two invoice
// window hooks freely, while other hooks, such as MailHooks, they must restore themselves.
class GabinetTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the office's registrations and
        // stores live inside its environment.
        DokumentyTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujGabinet();
        // The hooks are global and would carry over into the next test, so their values are copied
        // before a test can change them.
        dawneHaki_ = GabinetHooks;
        dawneOknoFaktury_ = RegulyDokumentowHooks.OknoFakturyKlasycznej;
        dawneOknoKSEF_ = RegulyDokumentowHooks.OknoFakturyKSEF;
    }
    void TearDown() override
    {
        GabinetHooks = dawneHaki_;
        RegulyDokumentowHooks.OknoFakturyKlasycznej = dawneOknoFaktury_;
        RegulyDokumentowHooks.OknoFakturyKSEF = dawneOknoKSEF_;
        // The stores are deleted before the base teardown, so the next test does not meet this
        // one's records in memory.
        for (int numer : {61, 74, 20, 19, 21, 6, 90, 91, 39})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        DokumentyTest::TearDown();
    }

    // With doBazy the patient is put in the patients' store and the returned pointer is just a
    // view of it. Without it nobody else holds the object, so the caller must own it; the tests
    // wrap it in a unique_ptr.
    TPacjent* pacjent(const char* imie = "Anna", const char* nazwisko = "Nowak", bool doBazy = true)
    {
        auto* p = new TPacjent();
        p->Odbiorca()->SetImie(QString::fromUtf8(imie));
        p->Odbiorca()->SetNazwisko(QString::fromUtf8(nazwisko));
        if (doBazy)
            BazaPacjentow()->AddItem(p);
        return p;
    }
    // The visit is tied to its patient by GUID, not by pointer. Link and date are set before the
    // visit enters the store, so it is complete when added.
    TWizyta* wizyta(TPacjent* p, TDateTime data)
    {
        auto* w = new TWizyta();
        w->Set_GUIDPacjenta(p->sGUID());
        w->SetData(data);
        BazaWizyt()->AddItem(w);
        return w;
    }
    static TDateTime dzien(int r, int m, int d, int h = 0, int min = 0) { return EncodeDateTime(r, m, d, h, min); }
    // Returns the patient's print variables as NAME=value lines. The prefix is empty, so the names
    // come out bare, such as WIEK= or UWAGI=.
    static QStringList zmienne(TPacjent* p)
    {
        TWoxStrings s;
        p->DodajZmienneZPrefiksem(s, QString());
        return s.Lines();
    }
    // Both invoice windows get the same accepting recorder, so a test does not depend on which of
    // them is used. The lambda holds a reference to the caller's list, so no invoice may be issued
    // through it once that list is gone.
    void przyjmujFaktury(QList<TFaktura*>& pokazane)
    {
        auto okno = [&pokazane](TFaktura& f) {
            pokazane << &f;
            // True means that the user accepted the invoice; a hook returning false stands for a
            // refusal and leaves the visit without an invoice.
            return true;
        };
        RegulyDokumentowHooks.OknoFakturyKlasycznej = okno;
        RegulyDokumentowHooks.OknoFakturyKSEF = okno;
    }

private:
    TGabinetHooks dawneHaki_;
    std::function<bool(TFaktura&)> dawneOknoFaktury_, dawneOknoKSEF_;
};

} // namespace

TEST_F(GabinetTest, PacjentNazwanyPierwszymIdentyfikatorem)
{
    // Ages depend on today's date, so the clock is fixed: from 15 May 1964 to 13 December 2025 is
    // 61 full years, hence "(61L)".
    platform::Clock::setFixed(QDateTime(QDate(2025, 12, 13), QTime(12, 0)));
    // The rows drop one identifier at a time. PESEL comes first, then the birth date, then the
    // identity card; the age in brackets needs a birth date, so the last row has none.
    struct Przypadek {
        const char* pesel;
        bool zData;
        const char* dowod;
        const char* nazwa;
    } przypadki[] = {
        {"64051512345", true, "ABC123456", "64051512345 Jan Kowalski (61L)"},
        {"", true, "ABC123456", "15-05-1964 Jan Kowalski (61L)"},
        {"", false, "ABC123456", "ABC123456 Jan Kowalski"},
    };
    for (const auto& c : przypadki) {
        // Kept out of the store, so the unique_ptr is the sole owner and frees the patient at the
        // end of each pass.
        std::unique_ptr<TPacjent> p(pacjent("Jan", "Kowalski", false));
        p->Odbiorca()->SetPESEL(QString::fromUtf8(c.pesel));
        p->Odbiorca()->SetDowod(QString::fromUtf8(c.dowod));
        if (c.zData)
            p->Odbiorca()->SetDataUrodzenia(dzien(1964, 5, 15));
        EXPECT_EQ(p->GetNazwaObiektu(), QString::fromUtf8(c.nazwa));
    }
}

TEST_F(GabinetTest, WiekZeroIStoJedenToDzieckoBezWieku)
{
    // today 15 June 2026
    // the label's glyph follows: the child's, none without a birth date, else woman or man
    struct Przypadek {
        // Zero means that no birth date is known. Such a patient is neither child nor adult,
        // unlike one born today, who counts as a child although the age text is empty too.
        TDateTime urodzony;
        QString wiek;
        bool dziecko, dorosly;
        bool kobieta;
        TWoxGlyph glyph;
    } przypadki[] = {
        {dzien(2026, 6, 15), QString(), true, false, true, b_Ono},
        {dzien(1925, 6, 15), QString(), true, false, false, b_Ono},
        {dzien(2026, 6, 16) - 366, QStringLiteral("1L"), true, false, false, b_Ono},
        {dzien(2008, 6, 15), QStringLiteral("18L"), false, true, false, b_On},
        {dzien(2008, 6, 15), QStringLiteral("18L"), false, true, true, b_Ona},
        {dzien(2008, 6, 16), QStringLiteral("17L"), true, false, true, b_Ono},
        {0, QString(), false, false, true, b_None},
    };
    // The rows sit on the edges. 16 June 2026 less 366 days is 15 June 2025, so the patient is
    // exactly one. Born on 15 June 2008 he turns 18 today and is an adult; born a day later he is
    // 17 and a child. Born on 15 June 1925 he would be 101, which gives no age text and the
    // child's glyph.
    for (const auto& c : przypadki) {
        std::unique_ptr<TPacjent> p(pacjent("Ola", "Lis", false));
        p->Odbiorca()->SetDataUrodzenia(c.urodzony);
        p->SetKobieta(c.kobieta);
        SCOPED_TRACE(c.urodzony);
        EXPECT_EQ(WiekTekst(p.get()), c.wiek);
        EXPECT_EQ(GlyphPacjenta(p.get()), c.glyph);
        const QStringList z = zmienne(p.get());
        EXPECT_EQ(z.contains(QStringLiteral("DZIECKO=TAK")), c.dziecko);
        EXPECT_EQ(z.contains(QStringLiteral("DOROSŁY=TAK")), c.dorosly);
        // An unknown age still yields the variable with an empty value, so a template that names
        // WIEK has something to replace it with.
        if (c.wiek.isEmpty()) {
            EXPECT_TRUE(z.contains(QStringLiteral("WIEK=")));
        }
    }
}

TEST_F(GabinetTest, UpowaznionyZapisanyTylkoZUpowaznieniem)
{
    // The authorised person is set in both passes and just the flag differs, so the flag alone
    // decides whether the person comes back after loading.
    for (bool upowaznienie : {true, false}) {
        std::unique_ptr<TPacjent> p(pacjent("Ewa", "Kot", false));
        TDane osoba;
        osoba.SetImie(QStringLiteral("Marek"));
        osoba.SetNazwisko(QStringLiteral("Kot"));
        p->SetUpowazniony(&osoba);
        TDane firma;
        firma.SetFirma(QStringLiteral("Zakład Pracy Sp. z o.o."));
        p->SetPracodawca(&firma);
        p->SetJestUpowaznienie(upowaznienie);
        p->SetUwagi(QStringLiteral("po zapisie"));
        TwoxStream s;
        p->SaveToStream(s);
        // The size is taken while the stream is complete, to be compared with the position reached
        // by the load.
        const qint64 rozmiar = s.Size();
        s.Seek(0);
        TPacjent wczytany;
        wczytany.LoadFromStream(s);
        SCOPED_TRACE(upowaznienie);
        // The remarks, the patient and the employer must read back the same whether or not the
        // authorised person was stored; a reader that expected the person in both cases would lose
        // its place in the record.
        EXPECT_EQ(wczytany.Uwagi(), QStringLiteral("po zapisie"));
        EXPECT_EQ(wczytany.Odbiorca()->Nazwisko(), QStringLiteral("Kot"));
        EXPECT_EQ(wczytany.Pracodawca()->Firma(), QStringLiteral("Zakład Pracy Sp. z o.o."));
        if (upowaznienie) {
            ASSERT_TRUE(wczytany.Upowazniony());
            EXPECT_EQ(wczytany.Upowazniony()->Imie(), QStringLiteral("Marek"));
        } else
            EXPECT_EQ(wczytany.Upowazniony(), nullptr);
        // Ending exactly at the size shows that save and load agree on the optional part: nothing
        // is left over and nothing is read past the end.
        EXPECT_EQ(s.Position(), rozmiar);
    }
}

namespace {

// A party panel as the patient window holds one: its own copy of a record, changed or not.
class PanelDanychGabinetu : public IDanePanel {
public:
    // Takes a fresh copy of the record shown, so edits in the panel do not touch the patient until
    // they are applied. A null or a record of another type makes the cast give null and leaves the
    // panel with an empty record.
    void ShowDane(TWoxBaseObject* dane, TWoxBaseObject*) override
    {
        pokazane = dynamic_cast<TDane*>(dane);
        rekord = std::make_unique<TDane>();
        if (pokazane)
            rekord->AssignFrom(*pokazane);
    }
    // True by default, so the patient takes the panel's contents on each apply, even where a test
    // edited nothing.
    bool IsDaneChanged() const override { return zmieniony; }
    // The panel keeps ownership. The pointer is valid until the next ShowDane or until a test
    // replaces rekord, so it must be copied from and not kept.
    TWoxBaseObject* PanelDane() override { return rekord.get(); }
    std::unique_ptr<TDane> rekord = std::make_unique<TDane>();
    // The patient's own record as it was passed in, kept without ownership so that a test can
    // compare the address.
    TDane* pokazane = nullptr;
    bool zmieniony = true;
};

} // namespace

TEST_F(GabinetTest, PanelePracodawcyIUpowaznionegoWracajaDoPacjenta)
{
    std::unique_ptr<TPacjent> p(pacjent("Ewa", "Kot", false));
    TDane firma;
    firma.SetFirma(QStringLiteral("Huta"));
    p->SetPracodawca(&firma);
    PanelDanychGabinetu pracodawca, upowazniony;
    // Attaching a panel shows the record in it at once, which is why pokazane can be checked
    // before any apply.
    p->PodlaczPanelPracodawcy(&pracodawca);
    p->PodlaczPanelUpowaznionego(&upowazniony);
    // the panels show the patient's records: the employer, no authorised person yet
    EXPECT_EQ(pracodawca.pokazane, p->Pracodawca());
    EXPECT_EQ(upowazniony.pokazane, nullptr);

    // The edits go to the panel's own copy; they reach the patient when ApplyDanePanels runs.
    pracodawca.rekord->SetFirma(QStringLiteral("Kopalnia Wieczorek"));
    upowazniony.rekord->SetImie(QStringLiteral("Marek"));
    upowazniony.rekord->SetNazwisko(QStringLiteral("Kot"));
    p->ApplyDanePanels();
    EXPECT_EQ(p->Pracodawca()->Firma(), QStringLiteral("Kopalnia Wieczorek"));
    // The patient had no authorised person, so applying a filled panel has to create the record.
    ASSERT_TRUE(p->Upowazniony());
    EXPECT_EQ(p->Upowazniony()->Imie(), QStringLiteral("Marek"));
    // a copy: a later edit in the panel does not reach the patient
    upowazniony.rekord->SetImie(QStringLiteral("Zenon"));
    EXPECT_EQ(p->Upowazniony()->Imie(), QStringLiteral("Marek"));

    // emptied panels free the records
    pracodawca.rekord = std::make_unique<TDane>();
    upowazniony.rekord = std::make_unique<TDane>();
    p->ApplyDanePanels();
    // The employer may end up null or as an empty record, and both pass. The authorised person
    // must be null, since a test for null is how his absence is told.
    EXPECT_TRUE(p->Pracodawca() == nullptr || p->Pracodawca()->Puste());
    EXPECT_EQ(p->Upowazniony(), nullptr);

    // a detached (hidden) panel changes nothing
    p->SetUpowazniony(&firma);
    // The panel object still holds an empty record. Were it still attached, the apply below would
    // wipe the person just set, as it did above.
    p->PodlaczPanelUpowaznionego(nullptr);
    p->ApplyDanePanels();
    ASSERT_TRUE(p->Upowazniony());
    EXPECT_EQ(p->Upowazniony()->Firma(), QStringLiteral("Huta"));
}

TEST_F(GabinetTest, PlatnikToPracodawcaTylkoGdyFirmaPlaci)
{
    std::unique_ptr<TPacjent> p(pacjent("Jan", "Wiśniewski", false));
    TDane firma;
    firma.SetFirma(QStringLiteral("Huta"));
    p->SetPracodawca(&firma);
    // The employer is already set here, yet the payer is the patient's own record, the very same
    // pointer. Having an employer is not enough; the flag decides.
    EXPECT_EQ(p->DanePlatnika(), p->Odbiorca());
    p->SetFirmaPlaci(true);
    EXPECT_EQ(p->DanePlatnika()->Firma(), QStringLiteral("Huta"));
    // The flag also reaches the templates as a variable, so a printout can tell who pays.
    EXPECT_TRUE(zmienne(p.get()).contains(QStringLiteral("FIRMA-PŁACI=TAK")));
}

TEST_F(GabinetTest, KartaDanychIHistoriaZachowujaZnakMniejszosci)
{
    TPacjent* p = pacjent();
    p->SetUwagi(QStringLiteral("CRP < 5"));
    p->SetLekarz(QStringLiteral("dr Zięba"));
    const QString karta = p->TekstKartyDanych();
    // The card opens with the description of the parties, so the comparison starts at the table
    // and covers the rows to the end.
    const QString tabela = karta.mid(karta.indexOf(QStringLiteral("<table")));
    // Just the record's own text is escaped: "<" in the remarks becomes &lt; while the <b> added
    // by the card stays markup. Escaping the finished row would break the bold.
    EXPECT_EQ(tabela, QStringLiteral("<table singleline=true header=false pionowe=false poziome=false frame=false "
                                     "colspacing=20 rowspacing=0>\r\n"
                                     "Lekarz prowadzący:|<b>dr Zięba\r\n"
                                     "Uwagi:|<b>CRP &lt; 5\r\n"
                                     "</table>"));

    TWizyta* w = wizyta(p, dzien(2026, 5, 4, 9, 30));
    w->SetLekarz(QStringLiteral("Zięba"));
    // Holds both a markup sign and a line break: the history turns the break into <br>, whereas
    // the print variable below keeps it as \r\n.
    w->SetWywiad(QStringLiteral("CRP < 5\r\nbez gorączki"));
    w->SetRozpoznanie(QStringLiteral("przeziębienie"));
    // The history shows the part before the colon, so "J00: zapalenie nosogardła" gives "ICD-10:
    // J00".
    w->SetICD10(QStringLiteral("J00: zapalenie nosogardła"));
    // Remarks made of blanks and line breaks count as empty, so the expected history has no row
    // for them.
    w->SetUwagi(QStringLiteral(" \r\n "));
    w->SetZwolnienie(true);
    w->SetZwolnienieOd(dzien(2026, 5, 4));
    // Both end days count: 4, 5 and 6 May make the 3 days of the history row, not the difference
    // of 2.
    w->SetZwolnienieDo(dzien(2026, 5, 6));
    QStringList l;
    w->DodajDoHistorii(l);
    EXPECT_EQ(l, QStringList({QStringLiteral("<br><b>4 maja 2026</b>"),
                              QStringLiteral("<table frame=false pionowe=false poziome=false header=false colspacing=20 rowspacing=2>"),
                              QStringLiteral("Lekarz:|Zięba"), QStringLiteral("Wywiad:|CRP &lt; 5<br>bez gorączki"),
                              QStringLiteral("Rozpoznanie:|ICD-10: J00<br>przeziębienie"),
                              QStringLiteral("Zwolnienie:|poniedziałek, 4 maja 2026 - środa, 6 maja 2026 - dni: 3"),
                              QStringLiteral("</table>")}));
    EXPECT_TRUE(p->HistoriaChoroby().contains(QStringLiteral("Wywiad:|CRP &lt; 5<br>bez gorączki")));
    EXPECT_TRUE(w->ZmienneWydruku().contains(QStringLiteral("WYWIAD=CRP &lt; 5\r\nbez gorączki")));
    // In the visit's variables the patient's own carry the prefix PACJENT-, which keeps his
    // remarks apart from the visit's.
    EXPECT_TRUE(w->ZmienneWydruku().contains(QStringLiteral("PACJENT-UWAGI=CRP &lt; 5")));
    EXPECT_TRUE(zmienne(p).contains(QStringLiteral("UWAGI=CRP &lt; 5")));
}

TEST_F(GabinetTest, DniZwolnieniaWLatach)
{
    TWizyta w;
    w.SetZwolnienie(true);
    // Each row gives the leave's first and last day, the year asked about, the days within that
    // year and the days in all.
    struct Przypadek {
        TDateTime od, do_;
        int rok, dniWRoku, dni;
    } przypadki[] = {
        {dzien(2024, 12, 20), dzien(2025, 1, 10), 2024, 12, 22},
        {dzien(2024, 12, 20), dzien(2025, 1, 10), 2025, 10, 22},
        {dzien(2024, 12, 20), dzien(2025, 1, 10), 2023, 0, 22},
        {dzien(2023, 12, 1), dzien(2025, 1, 31), 2024, 366, 428},
    };
    // Both ends are counted. From 20 to 31 December is 12 days and from 1 to 10 January is 10,
    // together 22, and a year outside the leave gives 0. The last row spans a whole leap year: 31
    // + 366 + 31 = 428.
    for (const auto& c : przypadki) {
        w.SetZwolnienieOd(c.od);
        w.SetZwolnienieDo(c.do_);
        EXPECT_EQ(w.DniZwolnieniaWRoku(c.rok), c.dniWRoku) << c.rok;
        EXPECT_EQ(w.DniZwolnienia(), c.dni);
    }
    // The dates of the last row stay set; clearing the flag alone must bring both counts to zero.
    w.SetZwolnienie(false);
    EXPECT_EQ(w.DniZwolnieniaWRoku(2024), 0);
    EXPECT_EQ(w.DniZwolnienia(), 0);
}

TEST_F(GabinetTest, KolorWierszaWizyty)
{
    // A procedure replaces white with its own base colour, and being done or locked each darkens
    // it. The values fit a factor of 0.8 rounded after every step: 239 gives 191, then 153.
    // Rounding once at the end would turn 232 into 148, not the expected 149.
    struct Przypadek {
        bool zabieg, wykonana, zablokowana;
        QColor kolor;
    } przypadki[] = {
        {false, false, false, QColor(255, 255, 255)},
        {true, false, false, QColor(239, 235, 232)},
        {true, true, false, QColor(191, 188, 186)},
        {true, true, true, QColor(153, 150, 149)},
        // a locked visit is darkened also before it is done
        {false, false, true, QColor(204, 204, 204)},
        {true, false, true, QColor(191, 188, 186)},
    };
    for (const auto& c : przypadki) {
        TWizyta w;
        w.SetZabieg(c.zabieg);
        w.SetWykonana(c.wykonana);
        w.SetZablokowana(c.zablokowana);
        EXPECT_EQ(w.KolorWiersza(), c.kolor) << c.zabieg << c.wykonana << c.zablokowana;
    }
}

TEST_F(GabinetTest, TerminZajetyWOdstepieKroku)
{
    // Sets the step between visits to 15 minutes.
    opcja(222, 15);
    TPacjent* p = pacjent();
    TWizyta* w = wizyta(p, dzien(2026, 6, 16, 10, 0));
    // The slot is taken when the distance to a visit is less than the step, in both directions.
    // With a visit at 10:00, 9:46 is 14 minutes away and taken, while 9:45 and 10:15 are exactly
    // 15 away and free.
    struct Przypadek {
        int h, m;
        bool wolny;
    } przypadki[] = {{9, 45, true}, {9, 46, false}, {10, 0, false}, {10, 14, false}, {10, 15, true}};
    for (const auto& c : przypadki)
        EXPECT_EQ(TerminWolny(nullptr, dzien(2026, 6, 16, c.h, c.m)), c.wolny) << c.h << ":" << c.m;
    // moving the visit does not count the visit itself
    EXPECT_TRUE(TerminWolny(w, dzien(2026, 6, 16, 10, 5)));
    // a cancelled visit keeps its slot, a done one frees it
    w->SetAnulowana(true);
    EXPECT_FALSE(TerminWolny(nullptr, dzien(2026, 6, 16, 10, 0)));
    // The visit is still marked cancelled here, so it is the done mark that frees the slot.
    w->SetWykonana(true);
    EXPECT_TRUE(TerminWolny(nullptr, dzien(2026, 6, 16, 10, 0)));
    // a step of one minute: only the same moment is taken
    opcja(222, 1);
    // Takes the done mark back so that the visit holds its slot again; otherwise the next check
    // would find 10:00 free whatever the step is.
    w->SetWykonana(false);
    EXPECT_FALSE(TerminWolny(nullptr, dzien(2026, 6, 16, 10, 0)));
    EXPECT_TRUE(TerminWolny(nullptr, dzien(2026, 6, 16, 10, 1)));
}

TEST_F(GabinetTest, PierwszyWolnyTerminOdTerazIZGranica)
{
    // Monday 15 June 2026, 10:00; working hours 8:00 to 16:00, a step of 15 minutes
    opcja(182, 800);
    // The hours are written as one number, hours times 100 plus minutes, so 1600 is 16:00.
    opcja(181, 1600);
    opcja(222, 15);
    TPacjent* p = pacjent();
    // At 10:00 sharp the first slot offered is the next step, 10:15, not the current moment. With
    // 10:15 taken the search goes on to 10:30.
    EXPECT_EQ(PierwszyWolnyTermin(), dzien(2026, 6, 15, 10, 15));
    wizyta(p, dzien(2026, 6, 15, 10, 15));
    EXPECT_EQ(PierwszyWolnyTermin(), dzien(2026, 6, 15, 10, 30));

    // one hour a day, every day taken: the search stops and says so
    opcja(181, 900);
    opcja(222, 60);
    // The days run one past the horizon, so a search that treats its last day as included still
    // finds no gap there. Adding d to the date moves it by whole days, as one unit of TDateTime is
    // a day.
    for (int d = 0; d <= GabinetHoryzontDni + 1; ++d)
        for (int h : {8, 9, 10, 11, 12, 13, 14, 15, 16})
            wizyta(p, dzien(2026, 6, 15, h, 0) + d);
    // Zero is the answer for no free slot, so a caller has to test for it before using the result
    // as a date.
    EXPECT_EQ(PierwszyWolnyTermin(), 0);
}

TEST_F(GabinetTest, FakturaZWizyty)
{
    QList<TFaktura*> pokazane;
    przyjmujFaktury(pokazane);
    int pytania = 0;
    // Stands in for the question about the service's name: it counts how often the user is asked
    // and always answers "Konsultacja". TearDown puts the old hook back.
    GabinetHooks.PodajTekst = [&pytania](const QString&, const QString&, QString& t) {
        ++pytania;
        t = QStringLiteral("Konsultacja");
        return true;
    };
    TPacjent* p = pacjent();
    TDane firma;
    firma.SetFirma(QStringLiteral("Huta Miedzi"));
    firma.SetNIP(QStringLiteral("5260250274"));
    p->SetPracodawca(&firma);

    // an exempt service says "zw" on the e-invoice, a taxed one 23
    struct Przypadek {
        bool items, szczegolowa, firmaPlaci;
        // The number of vaccinations added to the visit's items. They are items that do not become
        // invoice lines.
        int nieLinii;
        const char* nazwa;
        // How many times the user must be asked for the name. This happens in the detailed case,
        // where the items yield no line to name the service.
        int pytan;
        bool vat;
        const char* stawkaKSEF;
    } przypadki[] = {
        {false, false, false, 0, "Wizyta lekarska 3-06-2026", 0, false, "zw"},
        {true, false, false, 2, "Wizyta lekarska 3-06-2026", 0, true, "23"},
        {true, true, true, 2, "Konsultacja", 1, false, "zw"},
    };
    // The second row has items but no detailed invoice, so one line named after the visit and its
    // date is made. The third wants details, but two vaccinations give no lines, so one line is
    // made under the name the user types in.
    for (const auto& c : przypadki) {
        pokazane.clear();
        pytania = 0;
        p->SetFirmaPlaci(c.firmaPlaci);
        // Each pass needs a new visit, because issuing the invoice marks the visit as invoiced.
        TWizyta* w = wizyta(p, dzien(2026, 6, 3, 9, 0));
        w->SetNaleznosc(Kw("150"));
        w->SetSaItems(c.items);
        w->SetFakturaSzczegolowa(c.szczegolowa);
        w->SetVAT(c.vat);
        for (int i = 0; i < c.nieLinii; ++i)
            w->Pozycje()->AddItem(new TSzczepienie());
        w->WystawFakture();
        ASSERT_EQ(pokazane.size(), 1);
        TFaktura* f = pokazane.first();
        ASSERT_EQ(f->Pozycje()->Count(), 1);
        // The cast gives null if the line is not a TTowar, and the assertion stops the test before
        // t is used.
        auto* t = dynamic_cast<TTowar*>(f->Pozycje()->GetItem(0));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Nazwa(), QString::fromUtf8(c.nazwa));
        EXPECT_EQ(t->Cena(), Kw("150"));
        EXPECT_EQ(t->Ilosc(), Kw("1"));
        // An exempt service is stored with the rate -1, since 0 would be a real rate; the
        // e-invoice text for it is "zw".
        EXPECT_EQ(t->StawkaVAT(), Currency::fromInt(c.vat ? 23 : -1));
        EXPECT_EQ(t->StawkaVATksef(), QString::fromUtf8(c.stawkaKSEF));
        EXPECT_EQ(pytania, c.pytan);
        // The buyer is either the employer or the patient and the two are not mixed: the company's
        // invoice has no surname and the patient's has no company name.
        EXPECT_EQ(f->Nabywca()->Firma(), c.firmaPlaci ? QStringLiteral("Huta Miedzi") : QString());
        EXPECT_EQ(f->Nabywca()->Nazwisko(), c.firmaPlaci ? QString() : QStringLiteral("Nowak"));
        EXPECT_TRUE(w->BylaFaktura());
        // The visit keeps the invoice's GUID, which is how it finds the invoice later.
        EXPECT_EQ(w->GUID_Faktury(), f->sGUID());
    }
}

// The invoices' file takes the visit's invoice and the visits' file refuses the visit's mark (an
// immutable file): no invoice stays, the user is told once; after a restart the visit is still
// to invoice, and invoicing it again makes one invoice.
TEST_F(GabinetTest, WizytaOdrzuconaPrzezPlikNieZostawiaFaktury)
{
    QList<TFaktura*> pokazane;
    przyjmujFaktury(pokazane);
    TPacjent* p = pacjent();
    TWizyta* w = wizyta(p, dzien(2026, 6, 3, 9, 0));
    w->SetNaleznosc(Kw("150"));
    // The GUID is copied now because the restart below deletes the store, after which w must not
    // be used.
    const QString guid = w->sGUID();
    // Writes the invoices' file before anything is issued, so that there is a file to compare byte
    // by byte afterwards.
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true));
    const QString plikFaktur = BazaFaktur()->Plik();
    const QString plikWizyt = BazaWizyt()->Plik();
    const QByteArray fakturyPrzed = BajtyPliku(plikFaktur);
    const QByteArray wizytyPrzed = BajtyPliku(plikWizyt);
    // Imitates a restart by deleting both stores from memory; the next BazaFaktur or BazaWizyt
    // call reads them from disk again. Pointers to their records are invalid from then on and have
    // to be looked up by GUID.
    const auto restart = [] {
        for (int numer : {BazaFakturNumer, BazaWizytNumer})
            delete BazaX1WgNumeru(numer);
    };
    // Earlier messages are dropped, so the count below covers this one attempt.
    ScriptedMessages::instance().clear();
    {
        // The file is immutable just inside this block. It must be writable again when the block
        // ends, or the second attempt further down would fail as well.
        NiezmiennyPlik niezmienny(plikWizyt);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        w->WystawFakture();
    }
    QString teksty;
    for (const auto& m : ScriptedMessages::instance().shown)
        teksty += m.text + QLatin1Char('\n');
    // Two files take part in the failed change, but the user must see a single report of it, hence
    // exactly one occurrence.
    EXPECT_EQ(teksty.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << teksty.toStdString();
    EXPECT_TRUE(teksty.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << teksty.toStdString();
    // The invoices' file could be written, so equal bytes here show that the invoice was taken
    // back and not merely dropped from memory.
    EXPECT_EQ(BajtyPliku(plikFaktur), fakturyPrzed);
    EXPECT_EQ(BajtyPliku(plikWizyt), wizytyPrzed);

    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    w = dynamic_cast<TWizyta*>(BazaWizyt()->ZnajdzWgGUID(guid));
    ASSERT_NE(w, nullptr);
    // After the reload the visit carries no invoice mark, so it can be invoiced again.
    EXPECT_FALSE(w->BylaFaktura());
    w->WystawFakture();
    // The second restart makes the checks read from disk, so an invoice or mark held in memory
    // alone would not pass.
    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 1) << "one invoice";
    w = dynamic_cast<TWizyta*>(BazaWizyt()->ZnajdzWgGUID(guid));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->BylaFaktura());
}

TEST_F(GabinetTest, FakturaOdmowionaLubBezCeny)
{
    QList<TFaktura*> pokazane;
    przyjmujFaktury(pokazane);
    TPacjent* p = pacjent();
    TWizyta* w = wizyta(p, dzien(2026, 6, 3, 9, 0));
    // A visit without a price is refused with a message and an exception, so no invoice for
    // nothing is made.
    EXPECT_THROW(w->WystawFakture(), std::exception);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nie podano ceny wizyty!")));
    // False stands for the user closing the invoice window without accepting. Both hooks are
    // replaced, so the outcome does not depend on which window opens.
    RegulyDokumentowHooks.OknoFakturyKlasycznej = [](TFaktura&) { return false; };
    RegulyDokumentowHooks.OknoFakturyKSEF = RegulyDokumentowHooks.OknoFakturyKlasycznej;
    w->SetNaleznosc(Kw("80"));
    w->WystawFakture();
    // The visit may be marked as invoiced only after the window is accepted; marked earlier, a
    // refused visit could be taken for a settled one.
    EXPECT_FALSE(w->BylaFaktura());
    EXPECT_TRUE(w->GUID_Faktury().isEmpty());
}

TEST_F(GabinetTest, SkierowanieWzorzecIOpis)
{
    // The kind of referral picks the template file. Kinds with a slash or backslash get the
    // general template, as such a sign in a file name would be read as a path, but the description
    // still shows the text as typed.
    struct Przypadek {
        bool zaswiadczenie, konsultacja;
        const char* rodzaj;
        const char* plik;
        const char* opis;
    } przypadki[] = {
        {false, false, "ortopedyczne", "gabinet_wzorzec_skierowanie_ortopedyczne.wox", "Skierowanie (ortopedyczne) Poradnia K"},
        {false, false, "", "gabinet_wzorzec_skierowanie.wox", "Skierowanie: Poradnia K"},
        {false, false, "../../etc/passwd", "gabinet_wzorzec_skierowanie.wox", "Skierowanie (../../etc/passwd) Poradnia K"},
        {false, false, "a/b", "gabinet_wzorzec_skierowanie.wox", "Skierowanie (a/b) Poradnia K"},
        {false, false, "a\\b", "gabinet_wzorzec_skierowanie.wox", "Skierowanie (a\\b) Poradnia K"},
        {true, false, "ortopedyczne", "gabinet_wzorzec_zaswiadczenie_lekarskie.wox", "Zaświadczenie lekarskie"},
        {true, true, "", "gabinet_wzorzec_zaswiadczenie_lekarskie.wox", "Konsultacja specjalistyczna"},
    };
    // A certificate ignores the kind and always uses its own template here; the consultation flag
    // then changes the description and not the file.
    for (const auto& c : przypadki) {
        TSkierowanie s;
        s.SetZaswiadczenie(c.zaswiadczenie);
        s.SetKonsultacja(c.konsultacja);
        s.SetRodzaj(QString::fromUtf8(c.rodzaj));
        s.SetPoradnia(QStringLiteral("Poradnia K"));
        EXPECT_EQ(s.PlikWzorca(), QString::fromUtf8(c.plik)) << c.rodzaj;
        EXPECT_EQ(s.OpisSkierowania(), QString::fromUtf8(c.opis));
    }
}

TEST_F(GabinetTest, SkierowanieZWzorcaZnajdujePacjentaPoGUID)
{
    TPacjent* p = pacjent();
    auto* s = new TSkierowanie();
    s->Set_GUIDPacjenta(p->sGUID());
    s->SetRozpoznanie(QStringLiteral("ból < 3 dni"));
    s->SetData(dzien(2026, 6, 1));
    BazaDokumentowGabinetu()->AddItem(s);
    // The patient was never handed over as an object: the referral finds him through the GUID
    // stored in it.
    EXPECT_EQ(s->GetPacjent(false), p);
    QStringList l;
    s->DodajDoHistorii(l);
    // The record's "<" is escaped in the history and in the print variable alike, since both texts
    // go into markup.
    EXPECT_EQ(l.last(), QStringLiteral("Rozpoznanie: ból &lt; 3 dni"));
    EXPECT_TRUE(s->ZmienneWydruku().contains(QStringLiteral("ROZPOZNANIE=ból &lt; 3 dni")));

    auto* wlasne = TSkierowanie::CreateZWzorca(s, p);
    // The copy made from the template joins the patient's own list of documents, and from there it
    // must lead back to the same patient.
    p->ListaDokumentow()->AddItem(wlasne);
    EXPECT_EQ(wlasne->GetPacjent(true), p);
}

TEST_F(GabinetTest, KodyKreskoweRecepty)
{
    TRecepta r;
    r.SetPWZ(QStringLiteral("1234567"));
    // Hyphens and spaces are dropped before use, so this becomes the nine digits 123456785.
    r.SetRegon(QStringLiteral("12-34 5678 5"));
    r.SetPESEL(QStringLiteral("02070803628"));
    // The doctor's code is 30, the seven digits 1234567 and one closing digit, ten in all.
    EXPECT_EQ(r.KodLekarza(), QStringLiteral("3012345677"));
    // The provider's code is built from 2, the nine REGON digits and 000, and then gets its check
    // digit.
    EXPECT_EQ(r.KodSwiadczeniodawcy(), UzupelnijNumerRecepty(QStringLiteral("2123456785000")));
    EXPECT_EQ(r.KodPacjenta(), QStringLiteral("02070803628"));
    r.SetRegon(QStringLiteral("12345678512347"));
    // Of a fourteen-digit REGON the first nine digits are used. The comparison starts at position
    // 1 to step over the leading 2.
    EXPECT_EQ(r.KodSwiadczeniodawcy().mid(1, 9), QStringLiteral("123456785"));
    // the pool's numbers carry the same check digit
    const QString numer = QStringLiteral("123456789012345678901");
    // The number has 21 digits and the check digit makes it 22, the length that the check accepts.
    EXPECT_TRUE(BladNumeruRecepty(UzupelnijNumerRecepty(numer)).isEmpty());
    EXPECT_EQ(BladNumeruRecepty(numer), QStringLiteral("Numer recepty musi mieć dokładnie 22 cyfry."));
    // This text has 22 characters, so its length is right and the letter is what gets reported.
    EXPECT_EQ(BladNumeruRecepty(QStringLiteral("12345678901234567890a1")), QStringLiteral("Numer recepty musi zawierać same cyfry."));
}

TEST_F(GabinetTest, LekiReceptyIPolaCzystej)
{
    TRecepta r;
    // A drug is one text of three parts split by "|": name, dosage and payment. All three are
    // empty here, so the entry is no drug.
    r.SetRp(1, QStringLiteral("||"));
    r.SetRp(2, QStringLiteral("Apap|1 x dziennie|100%"));
    r.SetRp(4, QStringLiteral("|2 x 1|R"));
    r.SetRp(5, QStringLiteral("Ibuprom||"));
    // The list joins names, so entry 4, which has a dosage but no name, is left out although it
    // counts as a drug below. Entry 3 was never set and leaves no gap.
    EXPECT_EQ(r.ListaLekow(), QStringLiteral("Apap, Ibuprom"));
    EXPECT_FALSE(TLekRecepty::Z(r.Rp(1)).JestLekiem());
    EXPECT_TRUE(TLekRecepty::Z(r.Rp(4)).JestLekiem());
    EXPECT_EQ(r.TekstUprawnien(), QStringLiteral("X"));
    // Without an issue date the field is empty. With one it shows "X", meaning no later start, and
    // a start date then replaces the "X".
    EXPECT_EQ(r.TekstRealizacji(), QString());
    r.SetData(dzien(2026, 6, 15));
    EXPECT_EQ(r.TekstRealizacji(), QStringLiteral("X"));
    r.SetRealizacjaOd(dzien(2026, 6, 20));
    EXPECT_EQ(r.TekstRealizacji(), QStringLiteral("20-06-2026"));
    r.SetCzysta(true);
    // A clean form, to be filled in by hand, gets a single space in both fields instead of "X" or
    // a date, although the dates are still set.
    EXPECT_EQ(r.TekstUprawnien(), QStringLiteral(" "));
    EXPECT_EQ(r.TekstRealizacji(), QStringLiteral(" "));
    // The letter is dropped and the remaining 123 is padded with zeros on the left to seven
    // digits.
    EXPECT_EQ(CyfryRecepty(QStringLiteral("12a3"), 7), QStringLiteral("0000123"));
}

TEST_F(GabinetTest, PrzypomnienieMailemIPytanieOKolejne)
{
    opcja(37, QStringLiteral("gabinet@zdrowko.pl"));
    // The fixture does not save MailHooks, so this test restores them on its last line. It uses no
    // ASSERT, because leaving early would keep hooks that refer to dead local variables.
    const auto dawne = MailHooks;
    QStringList tresci;
    std::vector<std::unique_ptr<TWoxBaseObject>> maile;
    MailHooks.KontoKompletne = [](const QString& a) { return a == QLatin1String("gabinet@zdrowko.pl"); };
    MailHooks.UtworzMail = [](const QString&) -> TWoxBaseObject* { return new TDokument(); };
    // Takes over the mail created by UtworzMail, so that it is freed at the end of the test, and
    // adds one entry per mail.
    MailHooks.DodajDoMaili = [&tresci, &maile](TWoxBaseObject* m, bool) {
        tresci << QStringLiteral("mail");
        maile.emplace_back(m);
        return true;
    };
    TPacjent* p = pacjent();
    TWizyta* w = wizyta(p, dzien(2026, 6, 16, 9, 30));
    // Gives the last message shown, or an empty text when there is none, since last() must not be
    // called on an empty list.
    auto ostatni = [] {
        const auto& l = ScriptedMessages::instance().shown;
        return l.isEmpty() ? QString() : l.last().text;
    };
    // Consent and address are both missing here, and the message names consent, so consent is
    // checked first.
    EXPECT_THROW(w->PrzypomnijMailem(), std::exception);
    EXPECT_TRUE(ostatni().contains(QStringLiteral("nie wyraził zgody na otrzymywanie maili"))) << ostatni().toStdString();
    p->SetChceMaile(true);
    EXPECT_THROW(w->PrzypomnijMailem(), std::exception);
    EXPECT_TRUE(ostatni().contains(QStringLiteral("nie podał adresu e-mail"))) << ostatni().toStdString();
    p->Odbiorca()->Setemail(QStringLiteral("anna@nowak.pl"));
    EXPECT_TRUE(w->PrzypomnijMailem());
    EXPECT_EQ(tresci.size(), 1);
    const TDateTime byl = w->BylMail();
    // An exact match with the current time needs a clock that stands still during the test.
    EXPECT_EQ(byl, Now());
    // the second one asks, and "no" keeps the date
    ScriptedMessages::instance().clear();
    // Scripts one "no" for the question that a repeated reminder asks.
    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(w->PrzypomnijMailem());
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Czy wysłać kolejne przypomnienie mailem?"))) << ostatni().toStdString();
    // The date must change together with a sent mail; after a refusal both the date and the number
    // of mails stay as they were.
    EXPECT_EQ(w->BylMail(), byl);
    EXPECT_EQ(tresci.size(), 1);
    MailHooks = dawne;
}

// The visit window's patient label: the mail link is markup the label draws, the numbers and
// names are text (a "<" of theirs escaped), never the link's source shown as text.
TEST_F(GabinetTest, OpisPacjentaZLinkiemPocztyBezSurowegoHTML)
{
    TPacjent* p = pacjent();
    p->Odbiorca()->Setemail(QStringLiteral("anna.nowak@example.pl"));
    p->Odbiorca()->Setkomorka(QStringLiteral("600 100 200 <w pracy>"));
    const QString opis = OpisPacjentaHTML(p, false);
    // Values have to be escaped one by one before the link is put together. Escaping the finished
    // text would turn the link into visible source, which the next check looks for as "&lt;a".
    EXPECT_TRUE(opis.contains(QStringLiteral("<a href=\"mailto:anna.nowak@example.pl\">anna.nowak@example.pl</a>")))
        << opis.toStdString();
    EXPECT_FALSE(opis.contains(QStringLiteral("&lt;a"))) << opis.toStdString();
    EXPECT_TRUE(opis.contains(QStringLiteral("600 100 200 &lt;w pracy&gt;"))) << opis.toStdString();
}

// The print of a visit goes to the visit sheet: a template (no patient, or kept among the
// templates) prints as it stands, as the templates window's "Drukuj" asks; a visit whose
// patient is on record prints with him.
TEST_F(GabinetTest, WzorzecWizytyDrukujeSieBezPacjenta)
{
    QList<TWizyta*> drukowane;
    // Records the address of the printed visit, so the test can tell that the very same object was
    // printed and not a copy.
    GabinetHooks.DrukujWizyte = [&drukowane](TWizyta& w) {
        drukowane << &w;
        return true;
    };
    auto* wzorzec = new TWizyta();
    wzorzec->SetNazwa(QStringLiteral("Kontrola okresowa"));
    BazaWzorcowGabinetu()->AddItem(wzorzec);
    // This visit lies among the ordinary visits but has no patient, so it covers the other way in
    // which a visit counts as a template.
    auto* bezPacjenta = new TWizyta();
    BazaWizyt()->AddItem(bezPacjenta);
    TWizyta* zPacjentem = wizyta(pacjent(), dzien(2026, 3, 2, 10));
    for (TWizyta* w : {wzorzec, bezPacjenta, zPacjentem}) {
        SCOPED_TRACE(w->Nazwa().toStdString());
        drukowane.clear();
        // Starts as false, so a print that throws before assigning also fails the check of the
        // result.
        bool wynik = false;
        EXPECT_NO_THROW(wynik = w->WybierzWzorzecWydruku());
        EXPECT_TRUE(wynik);
        EXPECT_EQ(drukowane, QList<TWizyta*>{w});
    }
}

// The visit query's filter: every word must be found among the visit's searchable texts, in any
// order and over several fields, or among the patient's; the registry offers the visit's
// print template.
TEST_F(GabinetTest, FiltrWizytSzukaKazdegoSlowaIWzorzecWizytyWRejestrze)
{
    TPacjent* p = pacjent("Anna", "Nowak");
    TWizyta* w = wizyta(p, dzien(2026, 5, 4, 9, 30));
    w->SetLekarz(QStringLiteral("Zięba"));
    w->SetRozpoznanie(QStringLiteral("przeziębienie"));
    // The rows cover different case, words spread over two fields of the visit, the patient's
    // names in reverse order, and one word found with one missing, which must reject the visit.
    const struct {
        const char* filtr;
        bool znaleziona;
    } przypadki[] = {
        {"zięba", true},
        {"przeziębienie Zięba", true},
        {"Nowak Anna", true},
        {"przeziębienie ortopeda", false},
    };
    for (const auto& c : przypadki) {
        QList<TWizyta*> lista;
        // No patient is given, so the filter alone has to find the visit. The function returns the
        // number found, which is 1 or 0 with a single visit in the store.
        EXPECT_EQ(WizytyPacjenta(nullptr, QString::fromUtf8(c.filtr), lista, QString(), QString(), false, 0, 0),
                  c.znaleziona ? 1 : 0)
            << c.filtr;
    }

    TWoxRecObject* klasa = FindClass(&TWizyta::StaticClass());
    // The next line dereferences the class, so a missing registration has to stop the test here.
    ASSERT_NE(klasa, nullptr);
    EXPECT_TRUE(klasa->Templates().contains(QStringLiteral("gabinet_wzorzec_wizyta.wox"))) << klasa->Templates().join(QLatin1Char(',')).toStdString();
}

// The data card describes each party as the shared party description does: its name, address
// lines, phones and identifiers, for the office, the patient, the authorised person and the
// employer alike; a markup sign in a record's text stays a sign.
TEST_F(GabinetTest, KartaDanychOpisujeStronyZAdresami)
{
    TPacjent* p = pacjent("Anna", "Nowak");
    p->Odbiorca()->SetUlica(QStringLiteral("Lipowa 3"));
    p->Odbiorca()->SetMiasto(QStringLiteral("Gniezno"));
    p->Odbiorca()->SetKod(QStringLiteral("62-200"));
    TDane pracodawca;
    pracodawca.SetFirma(QStringLiteral("Huta <Szkło>"));
    pracodawca.SetUlica(QStringLiteral("Przemysłowa 1"));
    pracodawca.SetMiasto(QStringLiteral("Konin"));
    p->SetPracodawca(&pracodawca);
    p->SetJestPracodawca(true);
    const QString karta = p->TekstKartyDanych();
    QString opisPacjenta;
    // The expected text comes from the shared function itself, so the card is held to the same
    // description without fixing its layout here.
    OpisDanychHTML(p->Odbiorca(), false, opisPacjenta);
    // Guards the next check: an empty description would be contained in any card and prove
    // nothing.
    EXPECT_TRUE(opisPacjenta.contains(QStringLiteral("Gniezno")));
    EXPECT_TRUE(karta.contains(opisPacjenta)) << karta.toStdString();
    // Cuts out the employer's row, from after its label to the end of the line, so a match
    // elsewhere in the card does not count.
    const QString wierszPracodawcy = karta.section(QStringLiteral("Pracodawca:|"), 1).section(QStringLiteral("\r\n"), 0, 0);
    // The name's own signs are escaped while the <br> after it, added by the description, stays
    // markup.
    EXPECT_TRUE(wierszPracodawcy.startsWith(QStringLiteral("Huta &lt;Szkło&gt;<br>"))) << wierszPracodawcy.toStdString();
    EXPECT_TRUE(wierszPracodawcy.contains(QStringLiteral("Konin"))) << wierszPracodawcy.toStdString();
}
