// The object window: the first printed page captured without dialog or preview, the field list,
// the status lines and the chronology of a record that has no store, and the window offscreen.
#include "PrintingFixture.h"

#include "printing/ui/Obiekt.h"
#include "store/woxCommonObject.h"
#include "store/WoxGenericList.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

// Checks the object window and the functions behind it on a small record that needs no store. The
// record's Drukuj supplies the page that PierwszaStronaObiektu captures, its declared fields
// supply the list of PolaObiektu, and its state goes into the status and chronology texts.
// TeObiekt then shows all of these on its tabs. Capturing works through the shared print state of
// StanWydruku, so the tests also check that nothing of it stays set for the next print.
class TObiektKarta : public TwoxGenericItem {
    WOX_CLASS(TObiektKarta, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    // Texts and flags are numbered apart: text 0 and flag 0 are different values. The numbers must
    // agree with those in WOX_DEFINE_CLASS below.
    QString Nazwa() const { return GetString(0); }
    void SetNazwa(const QString& v) { SetString(0, v); }
    QString Uwagi() const { return GetString(1); }
    void SetUwagi(const QString& v) { SetString(1, v); }
    bool Aktywny() const { return GetBoolean1(0); }
    void SetAktywny(bool v) { SetBoolean1(0, v); }
    QString GetNazwaObiektu() override { return QStringLiteral("Karta ") + Nazwa(); }
    bool Drukuj() override
    {
        // Counted before the early return, so a print that draws nothing still counts as an
        // attempt.
        ++prints;
        if (drawsNothing)
            return false;
        // Two pages, so the capture has a page beyond the first to deal with.
        return DrukujTekst(QStringLiteral("Karta"), QStringLiteral("<b>Pierwsza strona</b>\r\n<newpage>\r\nDruga strona"));
    }
    bool drawsNothing = false;
    int prints = 0;
};
// The names given here show up in lower case as the labels of the field list, such as "nazwa:".
WOX_DEFINE_CLASS(TObiektKarta, WOX_GENERIC_STRING(Nazwa, 0), WOX_GENERIC_STRING(Uwagi, 1), WOX_GENERIC_BOOL(Aktywny, 0))

class ObiektTest : public PrintingTest {
protected:
    // GoogleTest builds a new fixture for each test, so the print count and the flags start
    // afresh.
    TObiektKarta card{0, nullptr};
    void SetUp() override
    {
        PrintingTest::SetUp();
        card.BezZapisu = true;
        card.SetNazwa(QStringLiteral("Żółta"));
    }
};

TEST_F(ObiektTest, FirstPageIsCapturedAndTheEngineIsLeftClean)
{
    StanWydruku().DrukAutomatyczny = true;   // switched off afterwards, whatever it was
    const auto page = PierwszaStronaObiektu(&card);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->boundingRect().isEmpty());
    // One capture costs exactly one run of Drukuj.
    EXPECT_EQ(card.prints, 1);
    // A reference to the live state, not a copy. Any of these left set would carry over into the
    // next ordinary print.
    const TStanWydruku& s = StanWydruku();
    EXPECT_TRUE(s.Strony.isEmpty()) << "captured pages are dropped";
    EXPECT_FALSE(s.ZrzutStrony);
    EXPECT_FALSE(s.ZachowajStrony);
    EXPECT_FALSE(s.DrukAutomatyczny);
    EXPECT_FALSE(s.Trwa);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty()) << allMessages().toStdString();
}

TEST_F(ObiektTest, APrintThatDrawsNothingLeavesNoPicture)
{
    card.drawsNothing = true;
    EXPECT_FALSE(PierwszaStronaObiektu(&card));
    // A null object is accepted and gives no picture.
    EXPECT_FALSE(PierwszaStronaObiektu(nullptr));
}

TEST_F(ObiektTest, FieldListLeavesOutEmptyValuesUnlessAsked)
{
    const QStringList filled = PolaObiektu(&card, false);
    EXPECT_TRUE(filled.contains(QStringLiteral("nazwa:\tŻółta"))) << filled.join(QLatin1Char('|')).toStdString();
    // A flag that is false counts as empty, just like an empty text.
    for (const QString& l : filled)
        EXPECT_FALSE(l.startsWith(QStringLiteral("uwagi:")) || l.startsWith(QStringLiteral("aktywny:"))) << l.toStdString();
    const QStringList all = PolaObiektu(&card, true);
    // An empty text is listed as a single blank after the tab.
    EXPECT_TRUE(all.contains(QStringLiteral("uwagi:\t "))) << all.join(QLatin1Char('|')).toStdString();
    card.SetUwagi(QStringLiteral("linia\r\ndruga"));
    // The line break becomes one blank, so a field always takes one line of the list.
    EXPECT_TRUE(PolaObiektu(&card, false).contains(QStringLiteral("uwagi:\tlinia druga")));
}

TEST_F(ObiektTest, StatusAndChronologyOfARecordWithoutStore)
{
    const QString status = TekstStatusuObiektu(&card);
    const QStringList lines = status.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Status obiektu:")));
    const QStringList expected{QStringLiteral(" Nowy:\tTrue"), QStringLiteral(" Zapisywalny:\tnie"), QStringLiteral(" Zablokowany:\tFalse"),
                               QStringLiteral(" - usunięty:\tnie"), QStringLiteral(" SQL:")};
    for (const QString& e : expected)
        EXPECT_TRUE(lines.contains(e)) << e.toStdString() << "\n" << status.toStdString();
    const QString chrono = ChronologiaObiektu(&card, 0);
    EXPECT_EQ(chrono, QStringLiteral("Nie rozpoznałem bazy danych!\r\n--- SQL: ---\r\n\t\t\t- brak"));
}

// "- wersja:" is the change count the record's cached results were made at, so a change of
// goods or invoices since then shows as a lower number than the program's own count.
TEST_F(ObiektTest, ResultsVersionIsTheRecordsNotTheProgramsCount)
{
    ZarejestrujKlaseUniewazniajacaWyniki(TObiektKarta::StaticClass());
    // The change has to come from another record, so that the card itself stays untouched while
    // its results go stale.
    TObiektKarta inna{0, nullptr};
    inna.BezZapisu = true;
    inna.SetNazwa(QStringLiteral("przed"));
    card.SetWynikiAktualne(true);
    // Read right after the results are marked current, before anything else changes, so this is
    // the count they were made at.
    const qint64 wyniki = LicznikZmianTowarowIFaktur();
    inna.SetNazwa(QStringLiteral("po"));
    // If the count had not moved, the record's version and the program's would be equal and the
    // check below could not tell them apart.
    ASSERT_GT(LicznikZmianTowarowIFaktur(), wyniki);
    const QStringList lines = TekstStatusuObiektu(&card).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral(" - wersja:\t") + QString::number(wyniki))) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(" Cache OK:\tnie"))) << "a later change leaves the results stale";
}

TEST_F(ObiektTest, WindowShowsThePageInA4ProportionAndItsTabs)
{
    TeObiekt w;
    w.Wczytaj(&card);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.MaObraz());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Karta Żółta"));
    EXPECT_EQ(w.pc->currentIndex(), 0);
    // A 700-pixel-wide box gives a 700 × 990 page.
    w.sb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A4 is 210 by 297 mm, so 700 pixels of width give 700 * 297 / 210 = 990 of height. The scroll
    // bar is switched off first so that it takes none of the width.
    w.sb->viewport()->setFixedWidth(700);
    w.DopasujStrone();
    EXPECT_EQ(w.pb->size(), QSize(700, 990));
    // Each text is read only after its tab has been made current.
    w.pc->setCurrentWidget(w.tsAdministracja);
    EXPECT_TRUE(w.mSQL->toPlainText().contains(QStringLiteral("Nowy:\tTrue")));
    EXPECT_TRUE(w.bUsuniety->isEnabled());
    w.pc->setCurrentWidget(w.tsChronologia);
    EXPECT_TRUE(w.mChrono->toPlainText().contains(QStringLiteral("Nie rozpoznałem bazy danych!")));
    w.pc->setCurrentWidget(w.tsPola);
    EXPECT_TRUE(w.pola->toPlainText().contains(QStringLiteral("nazwa:\tŻółta")));
}
