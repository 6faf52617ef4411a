// The invoice's road to KSeF: the pre-send checks, the outbox file and the lock, the metadata
// row found by NIP digits and the KSeF number completed from it, the folder descriptions, and
// the invoice list window's tabs and KSeF buttons.
#include "WysylkaKSEFFixture.h"

#include "OdpowiedziOkien.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxNumeracjaFaktur.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "documents/woxZamowienia.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeFaktury.h"
#include "shell/woxModuly.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxMenuLabel.h"
#include "ui/woxPageControl.h"
#include "sales/woxWysylkaKSEF.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxPlikX1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

#include <array>
#include <functional>

namespace {

TEST_F(WysylkaKSEFTest, SavingWritesTheSchemaValidFileIntoTheOutboxAndLocksTheInvoice)
{
    auto d = numerowana();
    // The answer is queued before the call, because the question is asked inside it.
    ScriptedMessages::instance().answer({true});
    ASSERT_TRUE(ZapiszDoWyslaniaKSEF(*d, *profil, outbox)) << komunikaty().join(u'|').toStdString();
    // The name joins the seller's NIP, the invoice number and the issue date. The slashes of
    // "FV/7/2026" become underscores, since they would otherwise read as folders.
    const QString nazwa = QStringLiteral("5261040828 FV_7_2026 2026-06-15.xml");
    ASSERT_EQ(plikiOutbox(), QStringList{nazwa});
    QFile f(QDir(outbox).filePath(nazwa));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(xml)).Poprawny);
    QString bledy;
    const int lint = xmllint(xml, &bledy);
    // A negative result leaves the second opinion out; otherwise 1 is required, and bledy shows
    // what xmllint objected to.
    if (lint >= 0)
        EXPECT_EQ(lint, 1) << bledy.toStdString();
    EXPECT_TRUE(d->Zablokowana());
    // Comparing with a later Now() works because the test clock stands still.
    EXPECT_DOUBLE_EQ(d->DataBlokady(), Now());
    const QStringList k = komunikaty();
    ASSERT_EQ(k.size(), 2);
    EXPECT_TRUE(k[0].startsWith(QStringLiteral("Czy zapisać tę fakturę do wysłania do KSEF?")));
    EXPECT_TRUE(k[1].startsWith(QStringLiteral("Faktura została zapisana i zablokowana.")));

    // the second save is refused by the file already waiting in the outbox
    ScriptedMessages::instance().clear();
    // The lock is lifted so that it cannot be the reason for the refusal: what remains from the
    // first save is the file. This refusal arrives as EAbort, while a declined question or a
    // failed check returns false.
    d->SetZablokowana(false);
    EXPECT_THROW(ZapiszDoWyslaniaKSEF(*d, *profil, outbox), EAbort);
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().first().startsWith(QStringLiteral("Faktura już jest zapisana w folderze OUTBOX.")));
}

TEST_F(WysylkaKSEFTest, DecliningTheQuestionOrMissingLoginWritesNothing)
{
    auto d = numerowana();
    // Saying no is an ordinary outcome, so the call returns false and does not throw.
    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(ZapiszDoWyslaniaKSEF(*d, *profil, outbox));
    EXPECT_TRUE(plikiOutbox().isEmpty());
    EXPECT_FALSE(d->Zablokowana());

    ScriptedMessages::instance().clear();
    zaloguj(1.0 / 48);   // half an hour left: less than the hour the sender needs
    // The login is checked before anything is written: the call aborts with its own text, and both
    // the folder and the lock stay untouched.
    EXPECT_THROW(ZapiszDoWyslaniaKSEF(*d, *profil, outbox), EAbort);
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().first().startsWith(QStringLiteral("Wysyłka faktury do KSEF wymaga zalogowania się")));
    EXPECT_TRUE(plikiOutbox().isEmpty());
    EXPECT_FALSE(d->Zablokowana());
}

// Each failed check ends the save: its error, then the summary, no file and no lock.
TEST_F(WysylkaKSEFTest, AFailedCheckEndsTheSaveWithItsTexts)
{
    // One way to spoil an invoice that would otherwise pass. The field blad holds the beginning of
    // the expected text, because the boxes are compared with startsWith().
    struct Przypadek {
        const char* nazwa;
        std::function<void(TFaktura&)> zmien;
        const char* blad;
    };
    const Przypadek przypadki[] = {
        {"not for KSeF", [](TFaktura& d) { d.SetMaBycKSEF(false); }, "Faktura nie jest typie KSEF."},
        {"already sent", [](TFaktura& d) { d.SetDataGodzinaWysylkiDoKSEF(Now()); }, "Faktura została już oznaczona jako wysyłana."},
        {"issued yesterday", [](TFaktura& d) { d.SetDataWystawienia(Date() - 1); }, "Faktura powinna mieć dzisiejszą datę wystawienia."},
        {"other seller", [](TFaktura& d) { d.Sprzedawca()->SetNIP(QStringLiteral("7251801126")); },
         "Faktura ma wystawcę niezgodnego z profilem KSEF. Wystawca: 7251801126 - profil KSEF jest dla 5261040828"},
        {"invalid FA(3)", [](TFaktura& d) { d.Nabywca()->SetFirma(QString()); d.Nabywca()->SetNIP(QString()); },
         "Walidator wskazuje błędy."},
    };
    // Each round starts from a new invoice, so the damage done by one row cannot trip a check in
    // the next.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ScriptedMessages::instance().clear();
        auto d = numerowana();
        p.zmien(*d);
        // No answer is queued, because a failed check must end the save before the question is
        // reached.
        EXPECT_FALSE(ZapiszDoWyslaniaKSEF(*d, *profil, outbox));
        const QStringList k = komunikaty();
        // Two boxes exactly: the error of the single broken rule and the summary. A third would
        // mean that another check failed as well or that the question was asked.
        ASSERT_EQ(k.size(), 2) << k.join(u'|').toStdString();
        EXPECT_TRUE(k[0].startsWith(QString::fromUtf8(p.blad))) << k[0].toStdString();
        EXPECT_TRUE(k[1].startsWith(QStringLiteral("Wysyłka faktury FV/7/2026 nie jest możliwa.")));
        // The summary repeats the error at the start of a line of its own, hence the CR LF in
        // front of the text looked for.
        EXPECT_TRUE(k[1].contains(QStringLiteral("\r\n") + QString::fromUtf8(p.blad))) << k[1].toStdString();
        EXPECT_TRUE(plikiOutbox().isEmpty());
        EXPECT_FALSE(d->Zablokowana());
    }
    // an invoice dated tomorrow passes the date check (and everything else)
    auto jutro = numerowana();
    // The checks are called directly with the NIP, so neither the profile's login nor the outbox
    // takes part.
    jutro->SetDataWystawienia(Date() + 1);
    EXPECT_TRUE(SprawdzPrzedWysylka(*jutro, wysylkaNIP)) << komunikaty().join(u'|').toStdString();
}

TEST_F(WysylkaKSEFTest, MetadataRowIsFoundByNipDigitsAndMatchesTheBuyer)
{
    auto d = numerowana();
    // the own company is stored with dashes, the document without them
    EXPECT_EQ(MetaFakturaKSEF(*d), nullptr);
    // Both decoys differ from the document in one field, first the buyer and then the number, so a
    // lookup that left out either comparison would return one of them.
    wiersz(1, QStringLiteral("FV/7/2026"), wysylkaNIP, QStringLiteral("5260250274"), numerKSEF(wysylkaNIP));   // other buyer
    wiersz(1, QStringLiteral("FV/8/2026"), wysylkaNIP, QStringLiteral("7251801126"), numerKSEF(wysylkaNIP));   // other number
    EXPECT_EQ(MetaFakturaKSEF(*d), nullptr);
    // Here both NIPs carry dashes while the document has bare digits; the row can be found only if
    // the two sides are reduced to digits first.
    TMetaFaktura* dobry = wiersz(1, QStringLiteral("FV/7/2026"), QStringLiteral("526-104-08-28"), QStringLiteral("725-180-11-26"),
                                 numerKSEF(wysylkaNIP));
    EXPECT_EQ(MetaFakturaKSEF(*d), dobry);
    // A row marked as deleted stays in the store but no longer counts as a match.
    dobry->SetUsuniety(true);
    EXPECT_EQ(MetaFakturaKSEF(*d), nullptr);

    // the own company as the buyer: the purchase rows
    auto zakup = numerowana();
    // With the two parties swapped, the own NIP is on the buyer's side, which sends the lookup to
    // the rows of podmiot 2 instead of podmiot 1.
    zakup->Sprzedawca()->SetNIP(QStringLiteral("7251801126"));
    zakup->Nabywca()->SetNIP(wysylkaNIP);
    TMetaFaktura* z = wiersz(2, QStringLiteral("FV/7/2026"), QStringLiteral("7251801126"), wysylkaNIP, numerKSEF(QStringLiteral("7251801126")));
    EXPECT_EQ(MetaFakturaKSEF(*zakup), z);
}

TEST_F(WysylkaKSEFTest, CompletingTheNumberTakesTheMetadataRow)
{
    auto d = numerowana();
    const QString numer = numerKSEF(wysylkaNIP);
    wiersz(1, QStringLiteral("FV/7/2026"), wysylkaNIP, QStringLiteral("7251801126"), numer);
    // Checked before the call as well, so the later true is known to come from the completion.
    EXPECT_FALSE(MaPelneDaneKSEF(*d));
    ASSERT_TRUE(UzupelnijNumerKSEF(*d)) << komunikaty().join(u'|').toStdString();
    EXPECT_EQ(d->NumerFakturyKSEF(), numer);
    // The row's three dates were set to 10, 11 and 12 o'clock, and each has to reach its own
    // field: sending, number and the third date, in that order.
    EXPECT_DOUBLE_EQ(d->DataGodzinaWysylkiDoKSEF(), EncodeDateTime(2026, 6, 15, 10));
    EXPECT_DOUBLE_EQ(d->DataNumeruKSEF(), EncodeDateTime(2026, 6, 15, 11));
    EXPECT_DOUBLE_EQ(d->DataWodowskazuKSEF(), EncodeDateTime(2026, 6, 15, 12));
    EXPECT_TRUE(MaPelneDaneKSEF(*d));
    TMetadaneFaktury m;
    // Reads the row back and compares it with the completed invoice, so the copied values agree
    // with their source as ZgodnaZMetadanymi() sees it.
    MetaFakturaKSEF(*d)->GetMetadane(m);
    EXPECT_TRUE(ZgodnaZMetadanymi(*d, m));
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Dopisałem do faktury numer KSEF.")));

    // complete data: refused, nothing changes
    ScriptedMessages::instance().clear();
    // The row is still there and would match again; the refusal comes from the invoice, whose KSeF
    // data is already complete.
    EXPECT_FALSE(UzupelnijNumerKSEF(*d));
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Nie mogę uzupełnić danych KSEF tej faktury.")));
    EXPECT_TRUE(komunikaty().last().contains(QStringLiteral("\r\nFaktura już ma kompletne dane KSEF.")));
}

TEST_F(WysylkaKSEFTest, CompletingWithoutARowAsksAndSearches)
{
    auto d = numerowana();
    // declined: nothing changes
    ScriptedMessages::instance().answer({false});
    // With no row in the store, the method asks first. A refusal leaves the number empty and
    // reports that there is no data.
    EXPECT_FALSE(UzupelnijNumerKSEF(*d));
    EXPECT_TRUE(d->NumerFakturyKSEF().isEmpty());
    EXPECT_TRUE(komunikaty().last().contains(QStringLiteral("Nie mam danych tej faktury.")));

    // accepted: the search stores the row, which is then taken
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    int szukano = 0;
    const QString numer = numerKSEF(wysylkaNIP);
    // The row does not exist until this callback runs, so getting its number proves that the store
    // is looked through again after the search. The counter shows that one search was enough.
    EXPECT_TRUE(UzupelnijNumerKSEF(*d, [&](TFaktura&) {
        ++szukano;
        wiersz(1, QStringLiteral("FV/7/2026"), wysylkaNIP, QStringLiteral("7251801126"), numer);
        // Reports that the search succeeded, which lets the completion carry on to the second
        // lookup.
        return true;
    }));
    EXPECT_EQ(szukano, 1);
    EXPECT_EQ(d->NumerFakturyKSEF(), numer);
}

TEST(OpisFolderuKSEF, CountsTheXmlFilesWithTheirNoun)
{
    // makeDir() prepares the parent folder alone, so the first description meets a path that is
    // not there yet.
    const QString f = testenv::makeDir(QStringLiteral("opis-folderu")) + QStringLiteral("/Podmiot1 Łódź");
    EXPECT_EQ(OpisFolderu(f, QStringLiteral("OUTBOX")), f + QStringLiteral(" - nie istnieje"));
    QDir().mkpath(f);
    // Polish picks the noun by the number: 1 takes "plik", 22 takes "pliki" because it ends in 2,
    // while 12 takes "plików" as the teens do, and so does 0.
    const struct {
        int pliki;
        const char* opis;
    } przypadki[] = {{0, "OUTBOX · 0 plików XML"}, {1, "OUTBOX · 1 plik XML"}, {12, "OUTBOX · 12 plików XML"},
                     {22, "OUTBOX · 22 pliki XML"}};
    // Declared outside the loop because the files pile up from row to row: the rows add 0, 1, 11
    // and 10 files. The counts in the table must therefore never fall.
    int jest = 0;
    for (const auto& p : przypadki) {
        for (; jest < p.pliki; ++jest) {
            QFile x(f + QStringLiteral("/f%1.xml").arg(jest));
            ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(OpisFolderu(f, QStringLiteral("OUTBOX")), QString::fromUtf8(p.opis));
    }
    QFile inny(f + QStringLiteral("/notatka.txt"));
    ASSERT_TRUE(inny.open(QIODevice::WriteOnly));
    // The text file raises the number of files to 23, yet the description stays at 22. Given no
    // name, it opens with the folder's path.
    EXPECT_EQ(OpisFolderu(f, QString()), f + QStringLiteral(" · 22 pliki XML"));
}

} // namespace

namespace {

// Which KSeF tabs list an invoice; columns: wszystkie, typ KSEF, do wysłania, już wysłane, poza KSEF.
TEST_F(WysylkaKSEFTest, KsefTabsListTheirInvoices)
{
    const QString numer = numerKSEF(wysylkaNIP);
    // The flags in zakladki follow the order of the tabs, so position 2 answers for "do wysłania"
    // and position 3 for "już wysłane".
    struct Przypadek {
        const char* nazwa;
        std::function<void(TFaktura&)> ustaw;
        std::array<bool, 5> zakladki;
    };
    // The rows pin down which mark wins. A missing number keeps an invoice in "do wysłania" even
    // without the sending mark, and the sending mark keeps it there even with a number. A number
    // makes it a KSeF invoice although the KSeF mark is off, and a draft appears under no tab, not
    // even "wszystkie".
    const Przypadek przypadki[] = {
        {"KSeF, not sent", [](TFaktura&) {}, {true, true, true, false, false}},
        {"KSeF, not sent, no sending mark", [](TFaktura& d) { d.SetTrzebaWyslacDoKSEF(false); }, {true, true, true, false, false}},
        {"KSeF number and date", [&](TFaktura& d) { d.SetNumerFakturyKSEF(numer); d.SetDataNumeruKSEF(Now()); },
         {true, true, false, true, false}},
        {"KSeF number, still to send", [&](TFaktura& d) { d.SetNumerFakturyKSEF(numer); d.SetTrzebaWyslacDoKSEF(true); },
         {true, true, true, false, false}},
        {"number without KSeF mark", [&](TFaktura& d) { d.SetMaBycKSEF(false); d.SetNumerFakturyKSEF(numer); d.SetDataNumeruKSEF(Now()); },
         {true, true, false, true, false}},
        {"sent by hand", [](TFaktura& d) { d.SetWyslanaRecznie(true); }, {true, true, false, true, false}},
        {"outside KSeF", [](TFaktura& d) { d.SetMaBycKSEF(false); }, {true, false, false, false, true}},
        {"draft", [](TFaktura& d) { d.SetBrudnopis(true); }, {false, false, false, false, false}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        auto d = numerowana();
        p.ustaw(*d);
        // The tab constant doubles as the index into the five flags, so the constants have to run
        // from 0 to 4 in the order of the table's columns.
        for (int z = zkWszystkie; z <= zkPozaKSEF; ++z)
            EXPECT_EQ(PasujeDoZakladkiKSEF(*d, z), p.zakladki[size_t(z)]) << "zakładka " << z;
    }
}

TEST_F(WysylkaKSEFTest, SendingIsOfferedFromYesterdayUntilSent)
{
    // Days are counted from today. Yesterday is still offered and the day before is not, a later
    // date is no obstacle, and the last row shows that a sending date withdraws the offer even for
    // an invoice of today.
    const struct {
        int dni;
        bool wyslana;
        bool dostepna;
    } przypadki[] = {{0, false, true}, {-1, false, true}, {-2, false, false}, {1, false, true}, {0, true, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dni);
        auto d = numerowana();
        d->SetDataWystawienia(Date() + p.dni);
        if (p.wyslana)
            d->SetDataGodzinaWysylkiDoKSEF(Now());
        EXPECT_EQ(WysylkaKSEFDostepna(*d), p.dostepna);
    }
}

} // namespace

// The module window: what each KSeF tab lists of the stored invoices, and the KSeF buttons.
namespace {

// Opens the invoice window over invoices stored by the case. The two static hooks let every date
// through and supply an empty filter, so the tab alone decides what is listed. Cases about the
// window's own period bar and filter set the hooks back to nullptr before they create the window.
class ListaFakturTest : public WysylkaKSEFTest {
protected:
    void SetUp() override
    {
        WysylkaKSEFTest::SetUp();
        TeFaktury::WOkresie = [](TDateTime) { return true; };
        TeFaktury::TekstFiltru = [] { return QString(); };
    }
    void TearDown() override
    {
        // The hooks are static and would otherwise steer the windows of later tests too.
        TeFaktury::WOkresie = nullptr;
        TeFaktury::TekstFiltru = nullptr;
        WysylkaKSEFTest::TearDown();
    }
    TFaktura* zapisana(const QString& numer, const std::function<void(TFaktura&)>& ustaw)
    {
        auto d = numerowana();
        d->SetNumer(numer);
        // The changes are made before AddItem(), so the store receives the finished invoice. As
        // they come after the number is set, they could also replace it.
        ustaw(*d);
        TFaktura* f = d.release();
        BazaFaktur()->AddItem(f);
        return f;
    }
    static QStringList numery(const TeFaktury& okno)
    {
        QStringList out;
        for (TFaktura* f : okno.Lista())
            out << f->Numer();
        // Sorted so that a comparison depends on which invoices are listed and not on the order of
        // the rows.
        out.sort();
        return out;
    }
};

TEST_F(ListaFakturTest, TabsListTheirInvoicesAndDraftsNever)
{
    zapisana(QStringLiteral("A"), [](TFaktura&) {});
    zapisana(QStringLiteral("B"), [](TFaktura& d) { d.SetMaBycKSEF(false); });
    zapisana(QStringLiteral("C"), [&](TFaktura& d) { d.SetNumerFakturyKSEF(numerKSEF(wysylkaNIP)); d.SetDataNumeruKSEF(Now()); });
    zapisana(QStringLiteral("D"), [](TFaktura& d) { d.SetBrudnopis(true); });
    TeFaktury okno;
    okno.show();
    // One list for each tab, in tab order. A is waiting to be sent, B is outside KSeF and C has
    // its number; the draft D is missing from all five.
    const QStringList oczekiwane[] = {{"A", "B", "C"}, {"A", "C"}, {"A"}, {"C"}, {"B"}};
    for (int z = 0; z < 5; ++z) {
        SCOPED_TRACE(z);
        // Changing the tab has to refill the list by itself, as no Refill() follows.
        okno.tcKSEF->setCurrentIndex(z);
        EXPECT_EQ(numery(okno), oczekiwane[z]);
        // Lista() and the grid are separate views of the same choice and have to agree in size.
        EXPECT_EQ(okno.sg->List().Count(), oczekiwane[z].size());
    }
}

TEST_F(ListaFakturTest, RowChoiceSetsTheKsefButtons)
{
    zapisana(QStringLiteral("dziś"), [](TFaktura&) {});
    zapisana(QStringLiteral("przedwczoraj"), [](TFaktura& d) { d.SetDataWystawienia(Date() - 2); });
    zapisana(QStringLiteral("poza"), [](TFaktura& d) { d.SetMaBycKSEF(false); });
    TeFaktury okno;
    okno.show();
    // The day before yesterday is too late for sending but not for completing the number, so the
    // two buttons part ways there. Outside KSeF neither is offered.
    const struct {
        const char* numer;
        bool wyslij;
        bool uzupelnij;
    } przypadki[] = {{"dziś", true, true}, {"przedwczoraj", false, true}, {"poza", false, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        // The result of the search is dereferenced unchecked, so every number in the table must
        // belong to an invoice stored above and listed in the open tab.
        okno.sg->SelectObject(
            *std::find_if(okno.Lista().begin(), okno.Lista().end(), [&](TFaktura* f) { return f->Numer() == QString::fromUtf8(p.numer); }));
        // An unavailable sending button is greyed out, while the completing button disappears.
        // isVisibleTo() asks about the button in relation to the window, whether or not the window
        // itself is on the screen.
        EXPECT_EQ(okno.bWyslijDoKSEF->isEnabled(), p.wyslij);
        EXPECT_EQ(okno.bUzupelnijFakture->isVisibleTo(&okno), p.uzupelnij);
    }
}

// Every action of the list that changes an invoice stores it once, as one version appended to the
// store it lives in: an advance invoice listed under "wszystkie" never lands in the sales store.
TEST_F(ListaFakturTest, EverySaveOfTheListWritesTheInvoiceOnceIntoItsOwnStore)
{
    // the sender's folders stand beside a woxKSEF program of the case's own
    struct Sprzatanie {
        // The initialisers take the old values when the object is created, and the destructor puts
        // them back even if an ASSERT leaves the test early. Declared first, the object is
        // destroyed last, so the stores it deletes outlive the window that lists their invoices.
        QByteArray programBylo = qgetenv("WOX_PROGRAM_DIR");
        TRegulyDokumentowHooks reguly = RegulyDokumentowHooks;
        TZamowieniaHooks zamowienia = ZamowieniaHooks;
        ~Sprzatanie()
        {
            RegulyDokumentowHooks = reguly;
            ZamowieniaHooks = zamowienia;
            delete BazaX1WgNumeru(BazaZaliczekNumer);
            delete BazaX1WgNumeru(BazaProfiliKSEFNumer);
            // qgetenv() returns an empty array for a variable that is not set, and that case has
            // to end with the variable removed again.
            if (programBylo.isEmpty())
                qunsetenv("WOX_PROGRAM_DIR");
            else
                qputenv("WOX_PROGRAM_DIR", programBylo);
        }
    } sprzatanie;
    qputenv("WOX_PROGRAM_DIR", folder.toUtf8());
    QDir().mkpath(folder + QStringLiteral("woxksef"));
    // An empty file is enough to stand for the program, as nothing is written to it before it is
    // closed.
    QFile program(folder + QStringLiteral("woxksef/woxksef"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // ZapiszDoOUTBOX() is given no profile, so the login goes into one kept in the profile store
    // for the default company; the fixture's own profil is not in that store.
    TProfilKSEF* wlasny = TProfilKSEF::Create(DomyslnyUzytkownik());
    BazaProfiliKSEF()->AddItem(wlasny);
    TStatusPolaczeniaProfiluKSEF zalogowanie;
    zalogowanie.ref = QStringLiteral("odswiezajacy-78");
    zalogowanie.refGen = Now() - 1;
    zalogowanie.refDo = Now() + 5;
    zalogowanie.refNumber = QStringLiteral("20260615-AU-2D3BF8B000-BFA0ED2E71-88");
    wlasny->ZapiszZalogowanie(1, QStringLiteral("20260615-CR-2"), QStringLiteral("10.1.2.3"), zalogowanie);

    // the editors change two fields of the invoice they are given
    auto edytor = [](TFaktura& d) {
        // Two fields change in one edit, so a save made per field would show up as two added
        // records.
        d.SetFormaPlatnosci(QStringLiteral("przelew"));
        d.SetTerminPlatnosci(Date() + 14);
        return true;
    };
    RegulyDokumentowHooks.OknoFakturyKSEF = edytor;
    RegulyDokumentowHooks.Zapytaj = [](TPytanieDokumentu&) { return true; };
    // The hook expects a function taking TFaZaliczkowa, so the shared editor is wrapped. It is
    // captured by copy, which leaves the hook independent of the local variable.
    ZamowieniaHooks.OknoZaliczki = [edytor](TFaZaliczkowa& z) { return edytor(z); };

    auto rekordy = [](TBazaX1* b) {
        TBazaX1Info info;
        // Counts the records found in the store's file, not the objects in memory, so a repeated
        // write of the same invoice shows up. If the file cannot be analysed the result is -1, and
        // two failures in a row cannot pass for one added record.
        return AnalizujPlikX1(b->Plik(), info, 0) ? info.ZnalezionychRekordow : -1;
    };
    // Looks through the top level of the menu without entering submenus. The callers use the
    // result straight away, so the texts they pass must exist there.
    auto pozycja = [](QMenu* m, const QString& tekst) -> QAction* {
        for (QAction* a : m->actions())
            if (a->text() == tekst)
                return a;
        return nullptr;
    };
    // One command of the window with what it needs beforehand. An empty przygotuj means no
    // preparation and is tested before it is called.
    struct Sciezka {
        const char* nazwa;
        std::function<void(ListaFakturTest&, TFaktura&)> przygotuj;
        std::function<void(TeFaktury&)> akcja;
        bool zaliczkaOdmawia = false;   // an advance invoice is refused: nothing is written anywhere
    };
    // The commands are reached by different routes, through buttons, the menu and a direct call,
    // but all are held to the same count of records.
    const Sciezka sciezki[] = {
        {"Edytuj", nullptr, [](TeFaktury& o) { o.bEdytuj->click(); }},
        {"Zmień", nullptr, [&](TeFaktury& o) { pozycja(o.pm, QStringLiteral("Zmień"))->trigger(); }},
        {"Sklonuj", nullptr, [](TeFaktury& o) { o.bSklonuj->click(); }, true},
        {"Zapisz do wysyłki", nullptr,
         [](TeFaktury& o) {
             // Queued right before the command, because the save asks for confirmation.
             ScriptedMessages::instance().answer({true});
             o.ZapiszDoOUTBOX();
         }},
        {"Uzupełnij numer KSEF",
         [](ListaFakturTest& t, TFaktura& f) { wiersz(1, f.Numer(), wysylkaNIP, QStringLiteral("7251801126"), t.numerKSEF(wysylkaNIP)); },
         [](TeFaktury& o) { o.bUzupelnijFakture->click(); }},
        {"Status wysyłki do KSEF", nullptr,
         [&](TeFaktury& o) {
             // The status window opens inside trigger(), so the code that will operate it has to
             // be queued beforehand. It flips the box whose text mentions "wysłać" and then saves.
             OdpowiedziOkien odpowiedzi({[](QWidget* w) {
                 for (QCheckBox* c : w->findChildren<QCheckBox*>())
                     if (c->text().contains(QStringLiteral("wysłać")))
                         c->toggle();
                 for (QPushButton* b : w->findChildren<QPushButton*>())
                     if (b->text() == QStringLiteral("Zapisz zmiany"))
                         b->click();
             }});
             pozycja(o.pm, QStringLiteral("Status wysyłki do KSEF"))->trigger();
             // Zero left over proves that the window really opened and used its answer; without it
             // the command could have ended quietly.
             EXPECT_EQ(odpowiedzi.Pozostalo(), 0);
         }},
    };
    TeFaktury okno;
    okno.show();
    okno.lbJakiDok->SetMenuIndex(7);   // "wszystkie": both stores
    TBazaX1* sprzedaz = BazaFaktur();
    TBazaX1* zaliczki = BazaZaliczek();
    // Six commands in two stores give FV/1/2026 to FV/12/2026. Since the outbox file is named
    // after the number, a repeated one could be refused as already waiting.
    int numer = 0;
    for (const Sciezka& s : sciezki) {
        for (TBazaX1* wlasna : {sprzedaz, zaliczki}) {
            SCOPED_TRACE(std::string(s.nazwa) + (wlasna == sprzedaz ? " / sprzedaż" : " / zaliczki"));
            ScriptedMessages::instance().clear();
            // The class is chosen together with the store, so each store receives its own kind of
            // invoice.
            auto d = nowaKSEF(wlasna == sprzedaz ? TFaktura::StaticClass() : TFaZaliczkowa::StaticClass());
            d->SetNumer(QStringLiteral("FV/%1/2026").arg(++numer));
            TFaktura* f = d.release();
            // Storing the invoice may write a record of its own, so this has to be finished before
            // the counts are taken further down.
            wlasna->AddItem(f);
            if (s.przygotuj)
                s.przygotuj(*this, *f);
            okno.Refill();
            ASSERT_TRUE(okno.Lista().contains(f));
            // chosen as a click chooses it: its visualisation is built (which writes the seller's
            // country as "PL" into the record) before the counts are taken
            okno.sg->SelectObject(f);
            okno.sg->OnClick(nullptr);
            TBazaX1* inna = wlasna == sprzedaz ? zaliczki : sprzedaz;
            // Both files are counted immediately before the command, so whatever the preparation
            // wrote is left out of the difference.
            const int wlasnychPrzed = rekordy(wlasna), innychPrzed = rekordy(inna);
            s.akcja(okno);
            const bool odmowa = s.zaliczkaOdmawia && wlasna == zaliczki;
            // With 5 records before, the own store must hold 6 afterwards, or still 5 if the
            // command refuses an advance invoice. The other store must not change in either case.
            EXPECT_EQ(rekordy(wlasna), wlasnychPrzed + (odmowa ? 0 : 1)) << komunikaty().join(u'|').toStdString();
            EXPECT_EQ(rekordy(inna), innychPrzed);
            // The command must not move the invoice, so it still belongs to the store it was put
            // into.
            EXPECT_EQ(f->GetBazaX1(), wlasna);
            if (odmowa)
                EXPECT_TRUE(komunikaty().join(u'|').contains(QStringLiteral("Ta faktura nie może zostać sklonowana.")));
            else if (QByteArray(s.nazwa) == "Sklonuj") {
                // After cloning, the window has the copy selected. The one added record is
                // therefore the clone's, and the source was not written a second time.
                ASSERT_NE(okno.Wybrana(), f);
                EXPECT_EQ(okno.Wybrana()->GetBazaX1(), wlasna) << "the clone joins its source's store";
            }
        }
    }
}

// The list answers to its own period bar and text filter, names a private buyer by name, sums
// its rows in the footer and opens the own KSeF invoices from "Synchronizacja" and the menu.
TEST_F(ListaFakturTest, OwnPeriodAndFilterDriveTheListAndTheFooterSumsIt)
{
    // Without the hooks the window falls back on its own period bar and filter field, which are
    // what this case is about.
    TeFaktury::WOkresie = nullptr;
    TeFaktury::TekstFiltru = nullptr;
    zapisana(QStringLiteral("A"), [](TFaktura& d) { d.SetDataWystawienia(EncodeDateTime(2026, 6, 15, 0)); });
    zapisana(QStringLiteral("B"), [](TFaktura& d) {
        d.SetDataWystawienia(EncodeDateTime(2026, 6, 10, 0));
        d.Nabywca()->SetFirma(QString());
        // With the company name and the NIP both empty, the buyer is a private person, and the
        // list has to build the name from surname and first name.
        d.Nabywca()->SetNIP(QString());
        d.Nabywca()->SetNazwisko(QStringLiteral("Kowalski"));
        d.Nabywca()->SetImie(QStringLiteral("Jan"));
    });
    zapisana(QStringLiteral("C"), [](TFaktura& d) { d.SetDataWystawienia(EncodeDateTime(2026, 5, 20, 0)); });
    TeFaktury okno;
    okno.show();
    // The range keeps 15 and 10 June and leaves out 20 May. The list is refilled explicitly after
    // the change.
    okno.belka->UstawOkres(EncodeDateTime(2026, 6, 1, 0), EncodeDateTime(2026, 6, 30, 0));
    okno.Refill();
    EXPECT_EQ(numery(okno), (QStringList{"A", "B"}));
    const int b = okno.sg->RowOfObject(
        *std::find_if(okno.Lista().begin(), okno.Lista().end(), [](TFaktura* f) { return f->Numer() == QStringLiteral("B"); }));
    EXPECT_EQ(okno.sg->GetCellText(6, b, true), QStringLiteral("Kowalski Jan · Gdańsk")) << "a private buyer by name, with the town";
    EXPECT_EQ(okno.sg->GetColumnHeader(6), QStringLiteral("nabywca"));
    auto stopka = [&okno](int k) { return okno.sg->FooterText(k); };
    EXPECT_EQ(stopka(0), QStringLiteral("2"));
    // Two invoices of 100 net with 23 VAT make 200, 46 and 246; the May invoice would have raised
    // these to 300, 69 and 369.
    EXPECT_EQ(stopka(8), FormatAmount(KwotaS("200"), 2));
    EXPECT_EQ(stopka(9), FormatAmount(KwotaS("46"), 2));
    EXPECT_EQ(stopka(10), FormatAmount(KwotaS("246"), 2));

    // Typed in lower case against the stored "Kowalski", so the filter has to ignore case. The
    // footer then follows the narrowed list and drops to the 123 of a single invoice.
    okno.filtr->setText(QStringLiteral("kowalski"));
    okno.Refill();
    EXPECT_EQ(numery(okno), QStringList{"B"});
    EXPECT_EQ(stopka(10), FormatAmount(KwotaS("123"), 2));
    okno.filtr->clear();
    // Opening the period to everything brings the May invoice back, which shows that it was the
    // period that had held it off the list.
    okno.belka->SetTypOkresu(tzWszystko);
    okno.Refill();
    EXPECT_EQ(numery(okno), (QStringList{"A", "B", "C"}));

    const TModulyHooks moduly = ModulyHooks;
    QStringList otwarte;
    // Saying that there is no main window leads the commands to open the module on its own,
    // through the hook that records the class name.
    ModulyHooks.JestGlowneOkno = [] { return false; };
    ModulyHooks.PokazSamodzielnie = [&otwarte](const QString& klasa) { otwarte << klasa; };
    okno.bMojeFakturyKSEF->click();
    for (QAction* a : okno.pm->actions())
        if (a->text() == QStringLiteral("Moje faktury KSEF »"))
            a->trigger();
    // Restored before the test ends, because the replacement hook refers to the local list
    // otwarte.
    ModulyHooks = moduly;
    EXPECT_EQ(okno.bMojeFakturyKSEF->text(), QStringLiteral("Synchronizacja"));
    // The same class appears twice, once from the button and once from the menu item. A menu item
    // that had gone missing would leave a single entry, as the loop skips it without complaint.
    EXPECT_EQ(otwarte, (QStringList{"TeMojeFakturyKSEF", "TeMojeFakturyKSEF"}));
}

// The footer adds złoty: a foreign invoice at its own rate and a correction by what it changes,
// while each row keeps the document's own currency.
TEST_F(ListaFakturTest, FooterAddsZlotyAndACorrectionByItsDifference)
{
    TeFaktury::WOkresie = nullptr;
    TeFaktury::TekstFiltru = nullptr;
    zapisana(QStringLiteral("PLN"), [](TFaktura&) {});
    zapisana(QStringLiteral("EUR"), [](TFaktura& d) {
        // The invoice keeps its amounts in the foreign currency, 100 net, and the rate of 4 turns
        // them into 400 zł for the footer.
        d.SetWaluta(2);
        d.SetKurs(KwotaS("4"));
    });
    zapisana(QStringLiteral("KOR"), [](TFaktura& d) {
        d.SetKorekta(true);
        TTowar* t = d.Pozycja(0);
        // Before the correction the line was 1 × 100 at 23%, and afterwards it costs 80. The net
        // difference is -20 and the VAT difference -4.60, which makes -24.60 gross.
        t->SetIloscPrzedKorekta(KwotaS("1"));
        t->SetCenaPrzedKorekta(KwotaS("100"));
        t->SetStawkaVATPrzedKorekta(KwotaS("23"));
        t->SetCena(KwotaS("80"));
    });
    TeFaktury okno;
    okno.show();
    okno.belka->SetTypOkresu(tzWszystko);
    okno.Refill();
    ASSERT_EQ(numery(okno), (QStringList{"EUR", "KOR", "PLN"}));
    const int eur = okno.sg->RowOfObject(
        *std::find_if(okno.Lista().begin(), okno.Lista().end(), [](TFaktura* f) { return f->Numer() == QStringLiteral("EUR"); }));
    EXPECT_EQ(okno.sg->GetColumnHeader(8), QStringLiteral("netto"));
    // The cell shows 100 and not 400, so the conversion is confined to the footer.
    EXPECT_EQ(okno.sg->GetCellText(8, eur, true), FormatAmount(KwotaS("100"), 2)) << "the row in euro";
    EXPECT_EQ(okno.sg->GetColumnType(8), ctCurr) << "an amount, so it sorts by value";
    auto stopka = [&okno](int k) { return okno.sg->FooterText(k); };
    // 100 zł + 100 EUR at 4 zł + (80 - 100) zł
    EXPECT_EQ(stopka(8), FormatAmount(KwotaS("480"), 2));
    // VAT adds up as 23 + 23 × 4 - 4.60 = 110.40.
    EXPECT_EQ(stopka(9), FormatAmount(KwotaS("110.40"), 2));
    // Gross adds up as 123 + 123 × 4 - 24.60 = 590.40, which is also the net and VAT totals
    // together.
    EXPECT_EQ(stopka(10), FormatAmount(KwotaS("590.40"), 2));
}

// The footer's amount due is what the listed invoices still await after their payments, the sum of
// the cells under its header, and it follows the list when a filter narrows it.
TEST_F(ListaFakturTest, FooterSumsWhatIsStillDue)
{
    TeFaktury::WOkresie = nullptr;
    TeFaktury::TekstFiltru = nullptr;
    // Books a payment against an invoice that is already stored. It joins the settlements first,
    // and then the invoice is told to refresh, so that its amount due takes the new payment into
    // account.
    const auto wplata = [](TFaktura* f, const char* kwota) {
        TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, f);
        w->SetKwota(KwotaS(kwota));
        w->SetData(Date() - 1);
        BazaRozliczen()->AddItem(w);
        f->OdswiezWplaty();
    };
    zapisana(QStringLiteral("A"), [](TFaktura&) {});
    wplata(zapisana(QStringLiteral("B"), [](TFaktura&) {}), "23");
    // The buyer's name is changed here so that the filter further down can single out this fully
    // paid invoice.
    wplata(zapisana(QStringLiteral("C"), [](TFaktura& d) { d.Nabywca()->SetFirma(QStringLiteral("Kowalski i syn")); }), "123");
    TeFaktury okno;
    okno.show();
    okno.belka->SetTypOkresu(tzWszystko);
    okno.Refill();
    ASSERT_EQ(numery(okno), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(okno.sg->GetColumnHeader(11), QStringLiteral("do zapł."));
    Currency komorki;
    // Takes the amounts from the cells as money, not as text, and stays between the first and last
    // data rows, so the header and footer are not added in.
    for (int r = okno.sg->FirstDataRow(); r <= okno.sg->LastDataRow(); ++r)
        komorki += okno.sg->GetRowFor(okno.sg->GetObject(r), r)->GetCurrency(11);
    EXPECT_EQ(komorki, KwotaS("223"));
    EXPECT_EQ(okno.sg->FooterText(11), ZlotyText(false, KwotaS("223"))) << "123 + (123 - 23) + (123 - 123)";

    okno.filtr->setText(QStringLiteral("kowalski"));
    okno.Refill();
    ASSERT_EQ(numery(okno), QStringList{"C"});
    // The payment of 123 covers the whole 123, so the footer has to show zero in its usual form
    // instead of keeping the earlier 223.
    EXPECT_EQ(okno.sg->FooterText(11), ZlotyText(false, Currency())) << "the paid invoice alone";
}

// A command of the list that acts on an invoice, given with no row chosen, says what to do
// instead of doing nothing.
TEST_F(ListaFakturTest, CommandsOnAnInvoiceWithoutAChosenRowSaySo)
{
    TeFaktury okno;
    okno.show();
    // The precondition of the whole case: opening the window must not select a row by itself.
    ASSERT_EQ(okno.Wybrana(), nullptr);
    // The search calls itself for submenus, which a lambda held in an auto variable could not do
    // by name; hence the std::function captured by reference. At each level an item's own text is
    // compared before its submenu is entered, and the first match wins.
    std::function<QAction*(QMenu*, const QString&)> pozycja = [&pozycja](QMenu* m, const QString& tekst) -> QAction* {
        for (QAction* a : m->actions()) {
            if (a->text() == tekst)
                return a;
            if (a->menu())
                if (QAction* w = pozycja(a->menu(), tekst))
                    return w;
        }
        return nullptr;
    };
    // The texts have to match the menu to the letter, dots included. A renamed or removed item
    // stops the test at the ASSERT_NE below, with its name in the trace.
    for (const char* tekst : {"Korekta faktury KSEF", "Sklonuj...", "Zmień", "Status wysyłki do KSEF", "Uzupełnij numer KSEF",
                              "Pokaż XML faktury KSEF", "Zapisz XML tej faktury do pliku...", "Wizualizacja faktury KSEF",
                              "Potwierdzenie transakcji + weryfikacja w KSEF", "Wyślij mailem powiadomienie o fakturze KSEF",
                              "Rozliczenie faktury", "Wezwanie do zapłaty", "Nota odsetkowa", "SMS z potwierdzeniem wystawienia",
                              "SMS z przypomnieniem o zapłacie...", "Formuła księgowania...", "Ruchy magazynowe...",
                              "Papierowa korekta starego typu (wycofane!)", "Drukuj", "Podgląd wydruku...", "Zapisz do PDF...",
                              "Wyślij mailem PDF faktury", "WZtka (wydanie z magazynu)...", "List przewozowy...",
                              "Strona adresowa...", "Etykieta adresowa..."}) {
        SCOPED_TRACE(tekst);
        QAction* a = pozycja(okno.pm, QString::fromUtf8(tekst));
        ASSERT_NE(a, nullptr);
        // Cleared for each command, so the single box checked next belongs to this command and not
        // to the one before.
        ScriptedMessages::instance().clear();
        a->trigger();
        // Exactly one box: none would mean that the command did nothing, and a second that it went
        // on after the warning.
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
        // The stem is cut before the ending, so the wording may go on in different grammatical
        // forms.
        EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Zaznacz faktur")))
            << ScriptedMessages::instance().shown[0].text.toStdString();
    }
    // The box of the last command is removed as well, so the case ends with an empty record.
    ScriptedMessages::instance().clear();
}

} // namespace
