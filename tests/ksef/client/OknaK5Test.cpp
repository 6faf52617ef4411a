// The API packages window's filters and processing, the number check's verdicts and the
// invoice files window's listing.
#include "KsefPeer.h"

#include "core/woxDane.h"
#include "core/woxFolder.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ui/KSEF_numer.h"
#include "registers/algo.h"
#include "ui/woxEdit.h"
#include "ui/woxForm.h"
#include "ksef/client/ui/PaczkiApiKSEF.h"
#include "ui/woxGrid.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "registers/algoKSEF.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <tuple>

using namespace ksefpeer;

namespace {

// Logs one finished exchange with the given environment, operation, HTTP status and time, and
// returns its entry. The body is a bare "{}", since the filters under test look at the other
// values. Tests go on using the pointer after AddItem, so they must not delete the entry.
TNawigacjaKSEF* k5Paczka(int env, int op, int status, TDateTime kiedy, const QString& post = QString())
{
    TWymianaHTTP w;
    w.Wykonano = true;
    w.Status = status;
    w.ContentType = QStringLiteral("application/json");
    w.Body = "{}";
    TKSEFApiPars p;
    p.postReq = post;
    auto* n = TNawigacjaKSEF::CreateZWymiany(env, p, nullptr, TStatusPolaczeniaProfiluKSEF(), w, op);
    n->SetDataCzas(kiedy);
    BazaNawigacjiKSEF()->AddItem(n);
    return n;
}

// Builds a KSeF number whose check part is right: the 32 characters given, a hyphen and two more
// from SumaKontrolna, 35 in all. The 32 are a NIP (10), a hyphen, a date (8), a hyphen and 12
// further characters.
QString k5Numer(const QString& poczatek32)
{
    return poczatek32 + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(poczatek32);
}

// Reads one column from top to bottom. FixedRows() skips the header, so index i of the result is
// data row i and can be matched with the window's own list of files.
QStringList k5Kolumna(TwoxGrid* sg, int c)
{
    QStringList r;
    for (int i = 0; i < sg->DataRowCount(); ++i)
        r << sg->GetCellText(c, sg->FixedRows() + i, true);
    return r;
}

} // namespace

class OknaK5Test : public KsefBase {
protected:
    // Both hooks are globals, and the lambdas set by the tests may refer to their locals. Clearing
    // them here also covers a test that a failed ASSERT left early; otherwise the next test would
    // call into a dead stack frame.
    void TearDown() override
    {
        MetadaneKSEFHooks.PrzetworzPaczke = nullptr;
        PobierzDaneRegonProc = nullptr;
        KsefBase::TearDown();
    }
};

TEST_F(OknaK5Test, PackagesWindowFiltersByEnvironmentGroupWeekAndOutcome)
{
    const TDateTime poniedzialek = EncodeDateTime(2026, 6, 15, 9);
    k5Paczka(srPROD, tkSessionsList_GET, 200, poniedzialek);                          // group 5, OK
    k5Paczka(srPROD, tkInvoicesQueryMetadata, 400, poniedzialek);                     // group 3, error
    k5Paczka(srPROD, tkAuthInicjalizacja, 503, EncodeDateTime(2026, 6, 21, 23, 59));  // Sunday 23:59, problem
    k5Paczka(srPROD, tkSessionsList_GET, 200, EncodeDateTime(2026, 6, 22, 0, 0));     // next Monday
    k5Paczka(srDEMO, tkSessionsList_GET, 200, poniedzialek);
    k5Paczka(srPROD, tkTokenMetadata_GET, 302, poniedzialek);                        // neither OK nor error

    TePaczkiApiKSEF okno;
    okno.show();
    // Of the six entries, DEMO's and the one from Monday 22 June drop out. The week runs from
    // Monday 15 June to the last minute of Sunday 21 June, which leaves 200, 400, 503 and 302.
    EXPECT_EQ(okno.sg->DataRowCount(), 4);
    okno.tc->setCurrentIndex(5);
    EXPECT_EQ(okno.sg->DataRowCount(), 1);
    EXPECT_EQ(okno.Lista.at(0)->TypNawigacji(), tkSessionsList_GET);
    okno.tc->setCurrentIndex(0);
    okno.cbPoprawne->setChecked(false);
    EXPECT_EQ(okno.sg->DataRowCount(), 3);   // the two not OK and the one without a verdict
    // Unticking the second box while the first is already off turns the first back on. The list
    // then holds the 200 and the 302: an entry without a verdict stays under either setting.
    okno.cbBledyOdmowy->setChecked(false);
    EXPECT_TRUE(okno.cbPoprawne->isChecked()) << "one of the two stays ticked";
    EXPECT_EQ(okno.sg->DataRowCount(), 2);
    okno.cbPoprawne->setChecked(false);
    EXPECT_TRUE(okno.cbBledyOdmowy->isChecked());
    okno.cbPoprawne->setChecked(true);
    // Both outcome boxes are ticked and the group tab is back at 0 by now, so the environment
    // alone decides: one DEMO entry is left.
    okno.tcSrod->setCurrentIndex(1);
    EXPECT_EQ(okno.sg->DataRowCount(), 1);
    EXPECT_FALSE(okno.miUsun->isEnabled());
    // the list is the program's grid: its menu is the window's, the double click shows a package
    EXPECT_EQ(okno.sg->PopupMenu, okno.pm);
    EXPECT_TRUE(bool(okno.sg->OnDblClick));
}

TEST_F(OknaK5Test, ProcessingSaysWhenItWentWrongAndRefusesOtherPackages)
{
    // Row errors gathered on the way still count as done: the success line, the errors in the
    // package's "wynik" cell; only a processing that was not done says it failed.
    struct Przypadek {
        const char* nazwa;
        bool zrobione;
        QString komunikat;
        // Follows komunikat after one space in the message: the description when the processing
        // was done, the row errors when it was not.
        QString dalej;
    };
    const Przypadek przypadki[] = {
        {"done with row errors", true, QStringLiteral("Paczka została przetworzona prawidłowo."), QStringLiteral("dodano 4 faktury")},
        {"not done", false, QStringLiteral("Nie udało się przetworzyć tej paczki."), QStringLiteral("wiersz 3 nieczytelny")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const TDateTime dzis = EncodeDateTime(2026, 6, 15, 9);
        TNawigacjaKSEF* sesje = k5Paczka(srPROD, tkSessionsList_GET, 200, dzis);
        TNawigacjaKSEF* metadane = k5Paczka(srPROD, tkInvoicesQueryMetadata, 200, dzis, QStringLiteral("{\"subjectType\":\"Subject1\"}"));
        // The hook marks the package as processed and stores its errors in both cases; just
        // Zrobione differs. That is why the "wynik" cell and the refusal of a second run are
        // expected to be the same in both passes.
        MetadaneKSEFHooks.PrzetworzPaczke = [&p](TNawigacjaKSEF& paczka) {
            paczka.SetPrzetworzoona(true);
            paczka.SetOpisPrzetwarzania(QStringLiteral("dodano 4 faktury"));
            paczka.SetBledyPrzetwarzania(QStringLiteral("wiersz 3 nieczytelny"));
            TWynikPrzetworzeniaPaczki w;
            w.Zrobione = p.zrobione;
            w.Opis = QStringLiteral("dodano 4 faktury");
            w.Bledy = QStringLiteral("wiersz 3 nieczytelny");
            return w;
        };
        TePaczkiApiKSEF okno;
        okno.show();
        // The messages pile up over both passes, so the checks read the last one shown.
        auto& msg = ScriptedMessages::instance();
        okno.sg->SelectObject(sesje);
        okno.miPrzetworz->trigger();
        ASSERT_FALSE(msg.shown.isEmpty());
        EXPECT_TRUE(msg.shown.last().text.contains(QStringLiteral("Nie umiem przetworzyć takiej paczki."))) << msg.shown.last().text.toStdString();
        okno.sg->SelectObject(metadane);
        okno.miPrzetworz->trigger();
        const QString tekst = msg.shown.last().text;
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Przetworzyłem paczkę danych API KSEF"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(p.komunikat + QLatin1Char(' ') + p.dalej)) << tekst.toStdString();
        // Entries from the first pass are still in the store during the second, so the row is
        // found by pointer and not by a fixed index. An entry that is not listed gives the list's
        // size, which the next assertion catches.
        const int wiersz = int(std::find(okno.Lista.begin(), okno.Lista.end(), metadane) - okno.Lista.begin());
        ASSERT_LT(wiersz, int(okno.Lista.size()));
        EXPECT_EQ(okno.sg->GetColumnHeader(5), QStringLiteral("wynik"));
        EXPECT_TRUE(okno.sg->GetCellText(5, okno.sg->FixedRows() + wiersz, true).contains(QStringLiteral("wiersz 3 nieczytelny")));
        // The selection still rests on the metadata package, now marked as processed, so the same
        // command has to refuse it.
        okno.miPrzetworz->trigger();
        EXPECT_TRUE(msg.shown.last().text.contains(QStringLiteral("Ta paczka już była przetworzona.")));
    }
}

TEST_F(OknaK5Test, NumberCheckJudgesEveryKind)
{
    const QString dobry = k5Numer(kNIP + QStringLiteral("-20260610-0123456789AB"));
    // One character is changed so that length and form stay valid and the check part alone
    // disagrees. Index 25 is the sixth of the last 12 characters: 0123456789AB becomes
    // 0123466789AB. The condition guarantees a different digit whatever stood there.
    QString zlaSuma = dobry;
    zlaSuma[25] = zlaSuma[25] == u'5' ? u'6' : u'5';
    // A session number of 36 characters (8, 2, 10, 10 and 2 with four hyphens). With "upo_" before
    // it the length is 40, the figure expected in the verdict on "upo_x".
    const QString ref = QStringLiteral("20260615-SO-2D3BF8B000-BFA0ED2E71-87");
    // The company lookup knows one NIP and fills in the name and town even when it refuses, so
    // callers have to go by OK and not by the presence of data.
    PobierzDaneRegonProc = [](const QString& nip, quint16 flagi, TRegonResult& r) {
        r.OK = nip == kNIP && flagi == 40;
        r.Dane.Nazwa = QStringLiteral("Piekarnia Żytnia");
        r.Dane.Miasto = QStringLiteral("Łódź");
    };
    // The cases go through the stages of the check: nothing entered, wrong length, right length
    // but wrong form, wrong check part, valid. The 35 "x" and the 36 zeros have the right length,
    // so it is their form that fails.
    const struct {
        int rodzaj;
        QString numer;
        QString zawiera;
        TeKSEFnumer::Obrazek obrazek;
    } przypadki[] = {
        {1, QString(), QStringLiteral("Podaj pełny numer"), TeKSEFnumer::emotBrakuje},
        {1, QStringLiteral("123"), QStringLiteral("numer musi mieć dokładnie 35 znaków"), TeKSEFnumer::emotNieOK},
        {1, QString(35, u'x'), QStringLiteral("To nie jest numer KSEF"), TeKSEFnumer::emotNieOK},
        {1, dobry, QStringLiteral("(Piekarnia Żytnia Łódź)"), TeKSEFnumer::emotFullOK},
        {1, zlaSuma, QStringLiteral("Nie zgadza się liczba kontrolna."), TeKSEFnumer::emotBardzoZle},
        {3, ref, QStringLiteral("Sesja interaktywna"), TeKSEFnumer::emotFullOK},
        {3, QString(36, u'0'), QStringLiteral("To nie jest prawidłowy numer sesji KSEF"), TeKSEFnumer::emotZle},
        {2, QStringLiteral("upo_") + ref, QStringLiteral("UPO zbiorcze"), TeKSEFnumer::emotFullOK},
        {2, QStringLiteral("upo_") + ref + QStringLiteral("__") + dobry, QStringLiteral("UPO do faktury"), TeKSEFnumer::emotFullOK},
        {2, QStringLiteral("upo_x"), QStringLiteral("40"), TeKSEFnumer::emotNieOK},
    };
    for (const auto& c : przypadki) {
        // Ocena returns the text and gives the picture through this argument. It is set anew for
        // every case, so that a picture left from the case before cannot pass for an answer.
        TeKSEFnumer::Obrazek o = TeKSEFnumer::emotBrakuje;
        const QString t = TeKSEFnumer::Ocena(c.rodzaj, c.numer, o);
        EXPECT_TRUE(t.contains(c.zawiera)) << c.numer.toStdString() << " -> " << t.toStdString();
        EXPECT_EQ(o, c.obrazek) << c.numer.toStdString();
    }
    // 1234567890 is not a valid NIP: its weighted sum is 230, and 230 mod 11 is 10, which no check
    // digit can equal. 7740001454 is valid (169 mod 11 = 4), but the lookup above does not know
    // it, hence the different answers.
    EXPECT_EQ(TeKSEFnumer::OpisFirmy(QStringLiteral("1234567890")), QString());
    EXPECT_EQ(TeKSEFnumer::OpisFirmy(QStringLiteral("7740001454")), QStringLiteral("- nie rozpoznałem firmy"));

    // the window: one picture shown, the memo names the number
    TeKSEFnumer okno(1);
    okno.show();
    // the number edit knows its kind and is required, as the program's edits of KSeF numbers are
    EXPECT_EQ(okno.eNumerKSEF->Algo(), algoFakturaKSEF);
    EXPECT_TRUE(okno.eNumerKSEF->Required());
    // a UPO name and a session number get no invoice-number check of the edit, which would
    // mark their valid numbers as wrong
    for (const auto& [rodzaj, algo, etykieta] : {std::tuple{1, algoFakturaKSEF, "Numer faktury KSEF"},
                                                 std::tuple{2, algoNic, "Numer UPO"}, std::tuple{3, algoNic, "Numer sesji"}}) {
        SCOPED_TRACE(rodzaj);
        bool otwarte = false;
        // The checks run inside the opened window, so without the otwarte flag a window that
        // failed to open would pass unnoticed. algo and etykieta are structured bindings, copied
        // by name because C++17 does not let a lambda capture them directly.
        TeKSEFnumer::ModalnyTest = [&, algo = algo, etykieta = etykieta](TeKSEFnumer* f) {
            otwarte = true;
            EXPECT_EQ(f->eNumerKSEF->Algo(), algo);
            EXPECT_EQ(f->lbNumer->text(), QString::fromUtf8(etykieta));
        };
        TeKSEFnumer::Pokaz(rodzaj);
        TeKSEFnumer::ModalnyTest = nullptr;
        EXPECT_TRUE(otwarte);
    }
    okno.eNumerKSEF->setText(dobry);
    okno.bSprawdz->click();
    EXPECT_TRUE(okno.mWynik->toPlainText().startsWith(QStringLiteral("Numer ") + dobry));
    // isVisible() is true just for a widget whose window is shown too, so this count depends on
    // the show() above.
    int widoczne = 0;
    for (QLabel* e : okno.emot)
        widoczne += e->isVisible() ? 1 : 0;
    EXPECT_EQ(widoczne, 1);
    EXPECT_TRUE(okno.emot[TeKSEFnumer::emotFullOK]->isVisible());
    EXPECT_EQ(okno.eNumerKSEF->maxLength(), 35);
}

// Opened from the menu, the number check takes the place the program gives its forms: the main
// window's work area.
TEST_F(OknaK5Test, NumberCheckOpensFittedToTheMainWindow)
{
    TwoxForm glowne;
    glowne.setGeometry(QRect(0, 0, 780, 560));
    glowne.show();
    TwoxForm::MainForm = &glowne;
    QRect miejsce;
    // The geometry is copied while the window is open; after Pokaz returns, f may no longer exist.
    TeKSEFnumer::ModalnyTest = [&](TeKSEFnumer* f) { miejsce = f->geometry(); };
    TeKSEFnumer::Pokaz(1);
    TeKSEFnumer::ModalnyTest = nullptr;
    // glowne is a local, so the global pointer has to be cleared before the test ends.
    TwoxForm::MainForm = nullptr;
    EXPECT_EQ(miejsce.size(), glowne.contentsRect().size());
    // The check window's position is in screen coordinates, while contentsRect() is relative to
    // the main form, hence mapToGlobal.
    EXPECT_EQ(miejsce.topLeft(), glowne.mapToGlobal(glowne.contentsRect().topLeft()));
}

TEST_F(OknaK5Test, InvoiceFilesListsInvoicesOfTheTabAndUpoOnlyUnderUpo)
{
    // an identity whose folder name holds "upo" must not hide its invoices
    const QString podmiot1 = TWoxFolder::GetPath(34);
    QFile wzor(QStringLiteral(WOX_SOURCE_DIR "/tests/common/fa3/waluta_EUR.xml"));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    QByteArray xml = wzor.readAll();
    // a fourth line: "+ 3" after the first line's name
    const qsizetype koniec = xml.lastIndexOf("</FaWiersz>") + int(strlen("</FaWiersz>"));
    // Start of the last line element. Everything from here to koniec is copied and put right
    // behind itself, so the XML stays well formed.
    const qsizetype poczatek = xml.lastIndexOf("<FaWiersz>");
    xml.insert(koniec, xml.mid(poczatek, koniec - poczatek));
    const QString numer = k5Numer(kNIP + QStringLiteral("-20260610-0123456789AB"));
    // The folder is made first because one file goes into a subfolder. The QFile closes when the
    // lambda returns, so the content is on disk before the window reads it. ASSERT_TRUE requires
    // the lambda to return nothing.
    const auto zapisz = [](const QString& p, const QByteArray& b) {
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    zapisz(podmiot1 + numer + QStringLiteral(".xml"), xml);
    zapisz(podmiot1 + QStringLiteral("upo_faktury.xml"), xml);
    zapisz(podmiot1 + QStringLiteral("stara.xml_.xml"), xml);
    zapisz(podmiot1 + QStringLiteral("Supon/niefaktura.XML.xml"), "<a/>");
    QFile upoWzor(QStringLiteral(WOX_TEST_REFERENCE "/ksef-api/upo-samples/kontekst-nip/upo-sesja-kontekst-id-nip.xml"));
    ASSERT_TRUE(upoWzor.open(QIODevice::ReadOnly));
    zapisz(TWoxFolder::GetPath(37) + QStringLiteral("upo-sesja.xml"), upoWzor.readAll());

    // Two of the four files count: the numbered invoice and the one under Supon. The name
    // beginning with "upo_" and the one with ".xml_" inside are left out, while "upo" inside a
    // folder's name does no harm.
    EXPECT_EQ(TePlikiFakturKSEF::PlikiFolderu(podmiot1, false).size(), 2);
    TePlikiFakturKSEF okno;
    okno.show();
    ASSERT_EQ(okno.sg->DataRowCount(), 2);
    EXPECT_FALSE(okno.pTransformata->isVisible()) << "filling the list previews nothing";
    const QStringList pozycje = k5Kolumna(okno.sg, 5);
    // The order of the two files is not assumed: r is the invoice's row and 1 - r the other one. A
    // missing file gives -1, which the assertion stops before it is used as an index.
    const int r = okno.Pliki.indexOf(podmiot1 + numer + QStringLiteral(".xml"));
    ASSERT_GE(r, 0);
    // Four lines in the file: the name of the first and the count of the others, 4 - 1 = 3.
    EXPECT_EQ(pozycje.at(r), QStringLiteral("Drożdże + 3"));
    EXPECT_EQ(k5Kolumna(okno.sg, 9).at(r), numer);
    EXPECT_EQ(k5Kolumna(okno.sg, 7).at(r), QStringLiteral("EUR"));
    const QString zly = pozycje.at(1 - r);
    EXPECT_TRUE(zly.startsWith(QStringLiteral("To nie jest faktura KSEF"))) << zly.toStdString();
    EXPECT_TRUE(zly.contains(QStringLiteral("w /Supon"))) << zly.toStdString();
    // choosing a row of the grid previews that row's file
    okno.sg->SelectObject(okno.sg->GetObject(okno.sg->FixedRows() + 1 - r));
    EXPECT_FALSE(okno.pTransformata->isVisible());
    EXPECT_TRUE(okno.sb->text().contains(QStringLiteral("niefaktura"))) << okno.sb->text().toStdString();
    // Podglad holds the path of the chosen file even when it is not an invoice and the transformed
    // view stays hidden.
    EXPECT_EQ(okno.Podglad, okno.Pliki.at(1 - r));
    okno.sg->SelectObject(okno.sg->GetObject(okno.sg->FixedRows() + r));
    EXPECT_EQ(okno.Podglad, okno.Pliki.at(r));

    okno.tc->setCurrentIndex(7);
    ASSERT_EQ(okno.sg->DataRowCount(), 1);
    EXPECT_EQ(k5Kolumna(okno.sg, 5).at(0), QStringLiteral("upo-sesja.xml"));
    okno.PokazPodglad(okno.Pliki.at(0));
    EXPECT_FALSE(okno.pTransformata->isVisible());
    okno.tc->setCurrentIndex(3);   // no sender program: the OUTBOX lists nothing
    EXPECT_TRUE(okno.Pliki.isEmpty());
    EXPECT_EQ(okno.sg->GetObject(okno.sg->FixedRows()), nullptr) << "the grid's one empty row holds no file";
}
