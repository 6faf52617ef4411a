// The object-list editor: the whole list as XML (head, one element per object, an Error element
// for an object that cannot be written, the result and the closing tag) is well-formed for
// xmllint, and the window shows a list with the caption and title its caller gives.
#include "AdminFixtures.h"
#include "admin/ui/EdycjaBazyDanych.h"
#include "admin/woxEdycjaBazyDanych.h"
#include "core/woxIndeks.h"
#include "platform/Processes.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "ui/woxGrid.h"

#include <QFile>
#include <QLabel>
#include <memory>
#include <vector>

namespace {

// A record whose one published property fails on demand, as a damaged record does.
class TEdbPozycja : public TwoxGenericItem {
    WOX_CLASS(TEdbPozycja, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Opis() const
    {
        // The flag is read on each call, so one list can hold records that fail beside records
        // that don't. The message holds "<", ">" and "&" so that the expected Error element must
        // show them escaped.
        if (Zepsuty)
            throw Exception(QStringLiteral("Pole <Opis> & reszta są nieczytelne"));
        return opis_;
    }
    void SetOpis(const QString& v) { opis_ = v; }
    bool Zepsuty = false;

private:
    QString opis_ = QStringLiteral("Zażółć gęślą jaźń");
};

struct EdbLista {
    // Owns the records; lista gets raw pointers to them. Each record has its own heap block, so
    // those pointers stay valid when the vector grows and moves its unique_ptrs.
    std::vector<std::unique_ptr<TEdbPozycja>> obiekty;
    TwoxTempList lista;
    void dodaj(bool zepsuty)
    {
        obiekty.push_back(std::make_unique<TEdbPozycja>(0, nullptr));
        obiekty.back()->Zepsuty = zepsuty;
        lista.DodajObiekt(obiekty.back().get(), false);
    }
    // A destructor's body runs before the members are destroyed, so the list is emptied while the
    // records it points to still exist.
    ~EdbLista() { lista.Oproznij(); }
};

// Joins the lines with newlines, writes them as UTF-8 and lets xmllint parse the file. True needs
// both a started process and exit code 0. What xmllint wrote to its error output goes to *errors,
// which must not be null and stays untouched when the file cannot be opened.
bool edbXmllint(const QStringList& lines, QString* errors)
{
    const QString file = testenv::makeDir(QStringLiteral("eksport listy")) + QStringLiteral("/lista.xml");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
    // Closing flushes the buffered bytes, which the other process needs on disk before it reads
    // the file.
    f.close();
    const platform::ProcessResult r = platform::runProgram(QStringLiteral("/usr/bin/xmllint"), {QStringLiteral("--noout"), file});
    *errors = QString::fromUtf8(r.errors);
    return r.started && r.exitCode == 0;
}

} // namespace

WOX_DEFINE_CLASS(TEdbPozycja, WOX_PROP(Opis, Opis, SetOpis))

TEST(EksportListyXML, AnEmptyListGivesTheHeadTheResultAndTheClosingTag)
{
    EdbLista l;
    const QStringList lines = EksportListyXML(&l.lista);
    // An ASSERT, as the lines below index up to 2 and must not run on a shorter list.
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    // Only the beginnings are compared where a line goes on with a date or a duration, which
    // differ from run to run.
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("<ExportXML count=\"0\" date=\"")));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("<ExportResult OK=\"0\" bledy=\"0\" czas=\"")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("/>")));
    EXPECT_EQ(lines.at(2), QStringLiteral("</ExportXML>"));
    QString errors;
    EXPECT_TRUE(edbXmllint(lines, &errors)) << errors.toStdString();
}

TEST(EksportListyXML, AnObjectThatCannotBeWrittenLeavesAnErrorAndTheRestFollows)
{
    EdbLista l;
    l.dodaj(false);
    // The failing record sits in the middle, so six lines are due: head, object, Error, object,
    // result, closing tag. That shows the export going on after a failure.
    l.dodaj(true);
    l.dodaj(false);
    const QStringList lines = EksportListyXML(&l.lista);
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("<ExportXML count=\"3\"")));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("<TEdbPozycja"))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("Zażółć gęślą jaźń")));
    // The position counts from 1 and names the record's place in the list, here the second of
    // three; blad numbers the error, here the first.
    EXPECT_EQ(lines.at(2), QStringLiteral("<Error position=\"#2\" blad=\"#1\">Pole &lt;Opis&gt; &amp; reszta są nieczytelne</Error>"));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("<TEdbPozycja")));
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("<ExportResult OK=\"2\" bledy=\"1\"")));
    // the user and program attributes hold blanks and "@": quoted, the text stays XML
    QString errors;
    EXPECT_TRUE(edbXmllint(lines, &errors)) << errors.toStdString();
}

TEST(EdycjaListyObiektow, TheWindowShowsTheCallersCaptionAndTitleAndRefusesAMissingInnerList)
{
    AppHooks.HasMainWindow = [] { return true; };
    EdbLista l;
    l.dodaj(false);
    l.dodaj(false);
    // Declared after the list, so the window is destroyed first and the list it shows outlives it.
    // The same holds for the second window.
    TeBazaDanych w;
    // The last argument decides on the pEdycja panel: true hides it here, false leaves it visible
    // in the second window.
    w.Ustaw(&l.lista, QStringLiteral("Faktura VAT"), QStringLiteral("Lista I"), true, true);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Faktura VAT"));
    EXPECT_EQ(w.lbOpis->text(), QStringLiteral("Faktura VAT\r\nLista I"));
    EXPECT_FALSE(w.pEdycja->isVisibleTo(&w));
    EXPECT_EQ(w.sg->List().Items().size(), 2);
    // Rows count from 0, so the number of fixed rows is also the index of the first data row. That
    // makes a record current, one without an inner list, for EdytujListe to refuse.
    w.sg->SetRow(w.sg->FixedRows());
    // Emptied so that the last message checked below comes from EdytujListe.
    ScriptedMessages::instance().clear();
    EXPECT_THROW(w.EdytujListe(1), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text,
              QStringLiteral("Bieżący obiekt nie zawiera listy, którą można by edytować."));

    TeBazaDanych bezOpisu;
    // With both texts null the title falls back to the default caption and the label is hidden
    // instead of standing empty.
    bezOpisu.Ustaw(&l.lista, QString(), QString(), true, false);
    bezOpisu.show();
    EXPECT_EQ(bezOpisu.windowTitle(), QStringLiteral("Baza danych"));
    EXPECT_FALSE(bezOpisu.lbOpis->isVisibleTo(&bezOpisu));
    EXPECT_TRUE(bezOpisu.pEdycja->isVisibleTo(&bezOpisu));
}
