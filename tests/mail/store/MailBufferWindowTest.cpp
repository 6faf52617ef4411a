// The mail buffer window offscreen: the tabs list mails by state, the toolbar follows the
// current mail, the EML file view cuts long files, and the old file-based buffer is imported
// with a broken file skipped and counted.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxDefs.h"
#include "mail/store/ui/TeEmaile.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/woxEmail.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"
#include "ui/woxPageControl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Fixture for the tests below. SetUp gives a test its own folder and identity name and opens both
// static list filters fully; TearDown undoes the filters and deletes the mail base, so mails of
// one test are not counted in the next. The import test depends on that, as it expects exactly 3
// mails.
class MailBufferWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZarejestrujKlasyMaili();
        // The running test's name serves as both folder name and identity name, so two tests of
        // this fixture do not share a folder.
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = testenv::makeDir(name) + QLatin1Char('/');
        // The hook outlives the fixture object, since TearDown does not reset it. It therefore
        // captures a copy of the path; capturing this or a reference would leave it dangling once
        // the test object is destroyed.
        StoreServices().FolderTozsamosci = [f = folder] { return f; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        // Both filters let everything through: no search text, and any date counts as within the
        // period. What a tab lists then depends on the mail's state alone, until a test puts in
        // its own text.
        TeEmaile::TekstFiltru = [] { return QString(); };
        TeEmaile::WOkresie = [](TDateTime) { return true; };
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        // The filters are static members of the form, so a text set by a test would otherwise stay
        // in force after the test ends.
        TeEmaile::TekstFiltru = nullptr;
        TeEmaile::WOkresie = nullptr;
        // store() adds its mails to this base, so the pointers it returned must not be used after
        // this line.
        delete BazaX1WgNumeru(baza_Maile);
    }

    // Adds one mail to the base and returns it for later changes or comparison. The state callback
    // runs before AddItem, so the base receives the mail already in its final state. Without a
    // callback the mail counts as ready to send.
    TwoxMail* store(const QString& temat, const std::function<void(TwoxMail&)>& state = {})
    {
        auto* m = new TwoxMail;
        m->SetTemat(temat);
        m->SetOdbiorca_Email(QStringLiteral("klient@firma.test"));
        // Calling an empty std::function throws, hence the check for the default argument.
        if (state)
            state(*m);
        BazaMaili()->AddItem(m);
        return m;
    }

    // Reads the listed mails back from the grid rather than from the base, so it sees what the
    // user would see. Row 0 is passed over, and so is a row whose object is not a mail.
    static QStringList subjects(TwoxGrid* sg)
    {
        QStringList s;
        for (int r = 1; r < sg->RowCount(); ++r)
            if (auto* m = dynamic_cast<TwoxMail*>(sg->GetObject(r)))
                s << m->Temat();
        // Sorting makes the grid's own order irrelevant, but expected lists must then be written
        // in QString order: "bez logowania" comes before "bez połączenia" because l precedes p.
        s.sort();
        return s;
    }

    // Writes an EML through the transport's own class, with no mark of whether it was sent; in the
    // import test the folder makes that difference. An empty attachment argument gives a mail
    // without attachments.
    static void writeEml(const QString& path, const QString& subject, const QByteArray& attachment = {})
    {
        TChilkatEmail e;
        e.FromAddress = QStringLiteral("biuro@firma.test");
        e.To << TEmailAdres{QStringLiteral("Zofia Łęcka"), QStringLiteral("zofia@klient.test")};
        e.Subject = subject;
        e.Body = QStringLiteral("Treść: ") + subject;
        if (!attachment.isEmpty())
            e.Attachments << TEmailZalacznik{QStringLiteral("faktura.pdf"), QStringLiteral("application/pdf"), attachment};
        // A fatal assertion needs a function returning void and leaves just this helper: the
        // calling test runs on after a failure here.
        ASSERT_TRUE(e.SaveEml(path));
    }

    QString folder;
};

} // namespace

// Five mails differ in one state each and a sixth is deleted. A single-state tab must show exactly
// its own mail, and the tab for all must show five, not six.
TEST_F(MailBufferWindow, EachTabListsTheMailsOfItsStateAndDeletedOnesStayOut)
{
    store(QStringLiteral("gotowy"));
    store(QStringLiteral("wysłany"), [](TwoxMail& m) { m.SetWyslany(true); });
    store(QStringLiteral("bez połączenia"), [](TwoxMail& m) { m.SetConnectError(true); });
    store(QStringLiteral("bez logowania"), [](TwoxMail& m) { m.SetLoginError(true); });
    store(QStringLiteral("odrzucony"), [](TwoxMail& m) { m.SetSMTPError(true); });
    TwoxMail* usuniety = store(QStringLiteral("usunięty"));
    // This mail is already in the base, so its flag is changed between Lock and Unlock, unlike the
    // states that store() sets before AddItem.
    usuniety->Lock();
    usuniety->SetUsuniety(true);
    usuniety->Unlock();

    TeEmaile okno;
    okno.show();
    struct Case {
        TZakladkaMaili tab;
        QStringList expected;
    };
    // The expected subjects are in sorted order, because subjects() sorts what it reads.
    const Case cases[] = {
        {TZakladkaMaili::DoWyslania, {QStringLiteral("gotowy")}},
        {TZakladkaMaili::Wyslane, {QStringLiteral("wysłany")}},
        {TZakladkaMaili::ProblemPolaczenia, {QStringLiteral("bez połączenia")}},
        {TZakladkaMaili::ProblemLogowania, {QStringLiteral("bez logowania")}},
        {TZakladkaMaili::Odrzucone, {QStringLiteral("odrzucony")}},
        {TZakladkaMaili::Wszystkie,
         {QStringLiteral("bez logowania"), QStringLiteral("bez połączenia"), QStringLiteral("gotowy"),
          QStringLiteral("odrzucony"), QStringLiteral("wysłany")}},
    };
    for (const Case& c : cases) {
        // The enum value is used directly as the tab index, so the order of TZakladkaMaili must
        // match the order of the tabs. Nothing here calls Refill(): changing the tab has to bring
        // the new list by itself.
        okno.ts->setCurrentIndex(int(c.tab));
        EXPECT_EQ(subjects(okno.sg), c.expected) << "tab " << okno.ts->tabText(int(c.tab)).toStdString();
    }

    // the main window's filter text narrows the list further
    TeEmaile::TekstFiltru = [] { return QStringLiteral("odrzuc"); };
    // Replacing the callback does not tell the form anything, so the list is refilled by hand. The
    // loop ended on the tab with all mails, so the text has five subjects to choose from and
    // "odrzuc" matches just "odrzucony".
    okno.Refill();
    EXPECT_EQ(subjects(okno.sg), QStringList{QStringLiteral("odrzucony")});
}

// In a tab of the main window the buffer follows the main window's filter: its refill of the
// active tab reaches the list.
TEST_F(MailBufferWindow, TheMainWindowsRefillOfItsTabAppliesTheNewFilter)
{
    // Both mails are in the same state, so the filter text alone can tell them apart.
    store(QStringLiteral("gotowy"));
    store(QStringLiteral("drugi gotowy"));
    TwoxPageControl pc;
    pc.resize(1000, 700);
    pc.show();
    auto* okno = pc.OpenForm<TeEmaile>(QStringLiteral("Bufor e-mail"));
    // The form is used through this pointer below, so the test must stop here if the page control
    // could not open it.
    ASSERT_NE(okno, nullptr);
    pc.RefillActive();
    EXPECT_EQ(subjects(okno->sg), (QStringList{QStringLiteral("drugi gotowy"), QStringLiteral("gotowy")}));
    // Events still queued from opening the page run here, under the empty filter. The shorter list
    // checked below is then the work of RefillActive(), not of a late refill.
    QApplication::processEvents();
    TeEmaile::TekstFiltru = [] { return QStringLiteral("drugi"); };
    pc.RefillActive();
    EXPECT_EQ(subjects(okno->sg), QStringList{QStringLiteral("drugi gotowy")});
}

// Puts one mail of each kind in the tab with all mails, selects them in turn and compares the
// three buttons with the table.
TEST_F(MailBufferWindow, TheToolbarFollowsTheStateOfTheCurrentMail)
{
    store(QStringLiteral("wysłany"), [](TwoxMail& m) { m.SetWyslany(true); });
    store(QStringLiteral("odrzucony"), [](TwoxMail& m) { m.SetSMTPError(true); });
    store(QStringLiteral("gotowy"));
    TeEmaile okno;
    okno.show();
    okno.ts->setCurrentIndex(int(TZakladkaMaili::Wszystkie));
    struct Case {
        QString subject;
        bool edit, send, del;
    };
    // A sent mail can be neither edited, sent nor deleted. A rejected one may be edited or deleted
    // but not sent as it stands. A ready one allows all three.
    const Case cases[] = {
        {QStringLiteral("wysłany"), false, false, false},
        {QStringLiteral("odrzucony"), true, false, true},
        {QStringLiteral("gotowy"), true, true, true},
    };
    for (const Case& c : cases) {
        // -1 stands for "not found". Mails start at row 1, so the check for a row above 0 catches
        // a missing mail before the grid is told to select it.
        int row = -1;
        for (int r = 1; r < okno.sg->RowCount(); ++r)
            if (auto* m = dynamic_cast<TwoxMail*>(okno.sg->GetObject(r)); m && m->Temat() == c.subject)
                row = r;
        ASSERT_GT(row, 0) << c.subject.toStdString();
        okno.sg->SetRow(row);
        // No real mouse click takes place, so the grid's click handler is called directly after
        // the row is set.
        okno.sgClick();
        EXPECT_EQ(okno.bEdytuj->isEnabled(), c.edit) << c.subject.toStdString();
        EXPECT_EQ(okno.bWyslij->isEnabled(), c.send) << c.subject.toStdString();
        EXPECT_EQ(okno.bUsun->isEnabled(), c.del) << c.subject.toStdString();
    }

    // an empty tab: nothing to act on
    okno.ts->setCurrentIndex(int(TZakladkaMaili::ProblemLogowania));
    // The last case left all three buttons enabled. Buttons that kept the state of the previous
    // mail would fail here, so switching to an empty tab must update them as well.
    EXPECT_FALSE(okno.bEdytuj->isEnabled());
    EXPECT_FALSE(okno.bWyslij->isEnabled());
    EXPECT_FALSE(okno.bUsun->isEnabled());
}

TEST_F(MailBufferWindow, TheDirectEmlViewShows101LinesAndCountsTheRest)
{
    // Builds n numbered lines, so a comparison shows which lines were kept and not just how many.
    auto lines = [](int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QStringLiteral("linia %1").arg(i);
        return l;
    };
    // At exactly 101 lines nothing is cut and no closing note is added.
    EXPECT_EQ(TeEmaile::LiniePodgladuEML(lines(101)), lines(101));
    const QStringList cut = TeEmaile::LiniePodgladuEML(lines(102));
    // With 102 lines the result is again 102 long: the first 101 lines and a note in place of the
    // last one, counting 1 line left out.
    ASSERT_EQ(cut.size(), 102);
    EXPECT_EQ(cut.mid(0, 101), lines(101));
    EXPECT_EQ(cut.last(), QStringLiteral("------- ...jeszcze 1 linii... --------"));
    // 350 - 101 = 249. The spaces around the number keep a longer one, such as 1249, from
    // matching.
    EXPECT_TRUE(TeEmaile::LiniePodgladuEML(lines(350)).last().contains(QStringLiteral(" 249 ")));
}

// Imports a folder holding two good mails and an empty file, plus a folder of sent mail holding
// one. It then checks the base, the files on disk, the summary and a second import of a file
// already known.
TEST_F(MailBufferWindow, AnOldFolderWithABrokenFileImportsTheRestAndCountsOneError)
{
    const QString stare = TeEmaile::FolderStarejPoczty();
    const QString wyslane = TeEmaile::FolderStarejPocztyWyslanej();
    // cleanPath drops trailing and doubled slashes, so the comparison does not depend on how
    // either path was put together.
    EXPECT_EQ(QDir::cleanPath(stare), QDir::cleanPath(folder + QStringLiteral("mailing")));
    // Checked before any file is written: with no EML present there is no old mail to offer.
    EXPECT_FALSE(TeEmaile::JestStaraPoczta());

    // The file names matter beyond being unique: after the import the mails are looked up by them
    // through ZnajdzDlaPliku.
    const QString a = stare + QStringLiteral("/{11111111-0000-0000-0000-000000000001}.eml");
    const QString b = stare + QStringLiteral("/{11111111-0000-0000-0000-000000000002}.eml");
    const QString zly = stare + QStringLiteral("/{11111111-0000-0000-0000-000000000003}.eml");
    const QString w = wyslane + QStringLiteral("/{11111111-0000-0000-0000-000000000004}.eml");
    const QByteArray pdf = QByteArray("%PDF-1.4 faktura 1 ") + QByteArray(300, 'p');
    writeEml(a, QStringLiteral("Faktura 1"), pdf);
    writeEml(b, QStringLiteral("Faktura 2"));
    writeEml(w, QStringLiteral("Faktura wysłana"));
    {
        // Opening for writing creates a file of zero bytes, which is the broken mail. The block
        // closes it before the import reads the folder.
        QFile f(zly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(TeEmaile::JestStaraPoczta());

    TeEmaile okno;
    okno.show();
    // isHidden() reports whether this button itself was hidden, whatever the visibility of its
    // parents or the current page, so it suits a check made offscreen.
    EXPECT_FALSE(okno.bImportMaili->isHidden());
    // every box takes one answer (the store's notes on a missing SQL base too); only the two
    // questions read theirs, so all of them are yes
    ScriptedMessages::instance().answer({true, true, true, true, true, true, true, true, true, true});
    okno.bImportMailiClick();
    // This is a reference to the running log, not a copy. It is read again for the summary further
    // down, so the log must not be cleared in between.
    const auto& shown = ScriptedMessages::instance().shown;
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& r) {
        return r.text.contains(QStringLiteral("Nie udało się odczytać maila")) && r.text.contains(QFileInfo(zly).fileName());
    }));
    // The button goes after the import even though the broken file is still in the old folder.
    EXPECT_TRUE(okno.bImportMaili->isHidden());

    // Three mails: a and b from the main folder and w from the folder of sent mail.
    ASSERT_EQ(BazaMaili()->Count(), 3) << "the broken file adds no mail";
    TwoxMail* ma = TwoxMail::ZnajdzDlaPliku(QFileInfo(a).fileName());
    TwoxMail* mw = TwoxMail::ZnajdzDlaPliku(QFileInfo(w).fileName());
    ASSERT_TRUE(ma && mw);
    EXPECT_EQ(ma->Temat(), QStringLiteral("Faktura 1"));
    // Both files were written by the same helper, so the state comes from the folder: a lay in the
    // main folder and is unsent, w lay in the sent folder and is marked as sent.
    EXPECT_FALSE(ma->Wyslany());
    EXPECT_TRUE(ma->CzystyTekst());
    EXPECT_TRUE(mw->Wyslany());
    EXPECT_EQ(TwoxMail::ZnajdzDlaPliku(QFileInfo(zly).fileName()), nullptr);
    // An imported file stays on disk with .bak added to its name, which keeps it out of the next
    // import. The broken file is not in this list, as it keeps its name.
    for (const QString& p : {a, b, w}) {
        EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
        EXPECT_TRUE(QFileInfo::exists(p + QStringLiteral(".bak"))) << p.toStdString();
    }

    QString summary;
    // Several boxes were shown, so the summary is picked out by its first word; if more than one
    // matched, the last would be taken.
    for (const auto& r : shown)
        if (r.text.startsWith(QStringLiteral("Dodałem")))
            summary = r.text;
    EXPECT_TRUE(summary.contains(QStringLiteral("Dodałem 3 maile do bazy danych."))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("- błędów: 1"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("- wcześniej zaimportowano: 0"))) << summary.toStdString();
    // the attachments were saved with their mails, and the summary says so
    EXPECT_FALSE(summary.contains(QStringLiteral("nie zostały zaimportowane"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Załączniki zostały zapisane w folderach zaimportowanych maili.")))
        << summary.toStdString();
    {
        // The mail has one attachment, so Zalaczniki() is a single name here and can be passed on
        // without splitting it into lines.
        QFile zalacznik(ma->SciezkaZalacznika(ma->Zalaczniki()));
        ASSERT_TRUE(zalacznik.open(QIODevice::ReadOnly)) << zalacznik.fileName().toStdString();
        EXPECT_EQ(zalacznik.readAll(), pdf);
    }

    // the same file again (its name restored) is known and only renamed once more
    ASSERT_TRUE(QFile::rename(a + QStringLiteral(".bak"), a));
    // Of the files in the main folder, b still ends in .bak and is passed over, a is recognised as
    // imported before, and the broken one fails again. This gives 0 added, 1 known and 1 error,
    // with the base still at 3.
    const TWynikImportuMaili again = TeEmaile::ImportujStareMaile(stare, false);
    EXPECT_EQ(again.Dodane, 0);
    EXPECT_EQ(again.Wczesniej, 1);
    EXPECT_EQ(again.Bledy, 1) << "the broken file is still there and still unreadable";
    EXPECT_EQ(BazaMaili()->Count(), 3);
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral(".bak")));
}

// The preview and the print show the mail's page from the template the program carries: the
// subject, both parties, the state and the body keep their Polish letters, the body keeps its
// line breaks and stays text, and no field is left unfilled.
TEST_F(MailBufferWindow, ThePreviewAndThePrintShowTheMailPageFromTheShippedTemplate)
{
    TwoxMail* m = store(QStringLiteral("Faktura za wrzesień – Łódź"), [](TwoxMail& m) {
        m.SetNadawca_Nazwa(QStringLiteral("Biuro Żółw"));
        m.SetNadawca_Email(QStringLiteral("biuro@zolw.test"));
        m.SetOdbiorca_Nazwa(QStringLiteral("Zofia Łęcka"));
        // The body combines CRLF line breaks, markup and Polish letters: the breaks must survive,
        // the markup must not take effect and the letters must not change.
        m.SetTresc(QStringLiteral("Dzień dobry,\r\nw załączeniu faktura <b>pilna</b>.\r\nPozdrawiam, Gęślą Jaźń"));
        m.SetZalaczniki(QStringLiteral("/tmp/faktura FV 1.pdf"));
    });
    // If the template could not be found, the checks below would be comparing against the message
    // about a missing template, so the test stops here first.
    ASSERT_TRUE(WidokMaWzorzec(QStringLiteral("e-mail")));
    TeEmaile okno;
    okno.show();
    okno.ts->setCurrentIndex(int(TZakladkaMaili::Wszystkie));
    // Rows are compared by pointer, so the mail selected is the very object that store() returned.
    for (int r = 1; r < okno.sg->RowCount(); ++r)
        if (okno.sg->GetObject(r) == m)
            okno.sg->SetRow(r);
    okno.pc->setCurrentWidget(okno.tsPoczta);
    okno.Podglad();
    const QString widok = okno.edge->toPlainText();
    for (const QString& tekst : {QStringLiteral("Faktura za wrzesień – Łódź"), QStringLiteral("Biuro Żółw <biuro@zolw.test>"),
                                 QStringLiteral("Zofia Łęcka <klient@firma.test>"), QStringLiteral("Dzień dobry,"),
                                 QStringLiteral("Pozdrawiam, Gęślą Jaźń"), QStringLiteral("faktura FV 1.pdf"),
                                 QStringLiteral("gotowy do wysyłki")})
        EXPECT_TRUE(widok.contains(tekst)) << tekst.toStdString() << "\n" << widok.toStdString();
    // A field left unfilled would show its opening bracket. The check works because none of the
    // mail's own texts contains one.
    EXPECT_FALSE(widok.contains(QLatin1Char('['))) << widok.toStdString();
    EXPECT_FALSE(widok.contains(QStringLiteral("Nie znalazłem pliku wzorca")));

    QString plik;
    // Takes the place of the print window: it notes the path of the page and returns false. The
    // page must still be on disk after Wydrukuj1Click() returns, as it is opened below.
    WspolneUslugi().PokazDrukowanie = [&plik](const QString& f) {
        plik = f;
        return false;
    };
    okno.Wydrukuj1Click();
    // The hook holds a reference to the local variable plik, so it must be removed before the test
    // ends.
    WspolneUslugi().PokazDrukowanie = nullptr;
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
    const QString strona = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(strona.contains(QStringLiteral("<title>E-mail: Faktura za wrzesień – Łódź</title>"))) << strona.toStdString();
    // Here the page's source is checked, unlike the plain text of the preview. The CRLF breaks
    // have become <br> and the <b> tags around "pilna" are gone, leaving the word itself.
    EXPECT_TRUE(strona.contains(QStringLiteral("Dzień dobry,<br>w załączeniu faktura pilna.<br>Pozdrawiam, Gęślą Jaźń")))
        << strona.toStdString();
    EXPECT_FALSE(strona.contains(QStringLiteral("<b>pilna</b>"))) << "the body is shown as text";
}
