// The editor of one settings row: a dialog of the row's kind, the post that stamps the row
// with this workstation, hidden texts refused, a cancel that writes nothing, and the real
// input boxes of the window library behind the hooks.
#include "RecordFixtures.h"

#include "core/Ustawienia.h"
#include "core/woxSystem.h"
#include "core/woxTypes.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmOpcje.h"
#include "ui/woxEdit.h"
#include "ui/woxInputBox.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

namespace {

class EdycjaOpcjiTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        InstallationIdHook = [] { return InstallationID(); };
        dm = qWox_dm();
        ASSERT_TRUE(dm && dm->SQLGotowy());
        DmHooks.PodajLiczbeOpcji = [this](const QString& c, const QString& l, int& v) {
            asked << c + QLatin1Char('|') + l + QLatin1Char('|') + QString::number(v);
            v = 42;
            return answer;
        };
        DmHooks.PodajTekstOpcji = [this](const QString& c, const QString& l, QString& v) {
            asked << c + QLatin1Char('|') + l + QLatin1Char('|') + v;
            v = QStringLiteral("nowy");
            return answer;
        };
        DmHooks.PodajFlageOpcji = [this](const QString& c, const QString& l, bool& v) {
            asked << c + QLatin1Char('|') + l + QLatin1Char('|') + (v ? QStringLiteral("1") : QStringLiteral("0"));
            v = !v;
            return answer;
        };
    }
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        RecordTest::TearDown();
    }
    void put(const QString& key, const QVariant& b, const QVariant& s, const QVariant& i)
    {
        TWierszOpcji w;
        w.Klucz = key;
        w.Bool = b;
        w.String = s;
        w.Integer = i;
        ASSERT_TRUE(dm->ZapiszOpcje(w));
        // As if another workstation had posted it yesterday.
        QSqlQuery q(dm->Baza());
        q.prepare(QStringLiteral("UPDATE opcje SET [_stanowisko]=?, [_stamp]=? WHERE [_xml_path]=?"));
        q.addBindValue(QStringLiteral("M0000-INNY"));
        q.addBindValue(QStringLiteral("2020-01-01 00:00:00"));
        q.addBindValue(key);
        ASSERT_TRUE(q.exec());
    }
    TWierszOpcji row(const QString& key)
    {
        TWierszOpcji w;
        EXPECT_TRUE(dm->CzytajOpcje(key, w));
        return w;
    }
    TqWox_dm* dm = nullptr;
    QStringList asked;
    bool answer = true;
};

TEST_F(EdycjaOpcjiTest, EachKindIsEditedInItsDialogAndPostedAsThisWorkstation)
{
    const QString own = InstallationID();
    const QString flag = WorkstationOptionKey(OptionPath(127));
    put(QStringLiteral("/x/i:Liczba"), {}, {}, 5);
    put(QStringLiteral("/x/s:Tekst"), {}, QStringLiteral("stary"), {});
    put(flag, true, {}, {});
    ASSERT_EQ(TqWox_dm::OpisOpcji(row(flag)).Kto, QStringLiteral("ktoś inny"));

    struct Case {
        QString key;
        QString asked;
        std::function<bool(const TWierszOpcji&)> written;
    } cases[] = {
        {QStringLiteral("/x/i:Liczba"), QStringLiteral("nieznana (/x/i:Liczba)|nieznana (/x/i:Liczba)|5"),
         [](const TWierszOpcji& w) { return w.Integer.toInt() == 42; }},
        {QStringLiteral("/x/s:Tekst"), QStringLiteral("nieznana (/x/s:Tekst)|nieznana (/x/s:Tekst)|stary"),
         [](const TWierszOpcji& w) { return w.String.toString() == QLatin1String("nowy"); }},
        {flag, OptionDisplayName(127) + QLatin1Char('|') + OptionDisplayName(127) + QStringLiteral("|1"),
         [](const TWierszOpcji& w) { return !w.Bool.isNull() && !w.Bool.toBool(); }},
    };
    for (const Case& c : cases) {
        asked.clear();
        EXPECT_TRUE(dm->edytujTeOpcje(c.key)) << c.key;
        EXPECT_EQ(asked, QStringList{c.asked}) << c.key;
        const TWierszOpcji w = row(c.key);
        EXPECT_TRUE(c.written(w)) << c.key;
        EXPECT_EQ(w.Stanowisko, own) << c.key;
        EXPECT_NEAR(w.Stamp, Now(), 2.0 / 86400) << c.key;
    }
    EXPECT_EQ(TqWox_dm::OpisOpcji(row(flag)).Kto, QStringLiteral("Ty"));
}

TEST_F(EdycjaOpcjiTest, HiddenTextsAreRefusedAndACancelWritesNothing)
{
    put(QStringLiteral("/x/h:Haslo"), {}, QStringLiteral("sekret"), {});
    put(QStringLiteral("/x/s:Tekst"), {}, QStringLiteral("stary"), {});
    EXPECT_THROW(dm->edytujTeOpcje(QStringLiteral("/x/h:Haslo")), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Tej opcji nie możesz bezpośrednio edytować w tym miejscu.")));
    EXPECT_FALSE(ShownTexts().contains(QStringLiteral("sekret")));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(row(QStringLiteral("/x/h:Haslo")).Stanowisko, QStringLiteral("M0000-INNY"));

    answer = false;
    EXPECT_FALSE(dm->edytujTeOpcje(QStringLiteral("/x/s:Tekst")));
    const TWierszOpcji w = row(QStringLiteral("/x/s:Tekst"));
    EXPECT_EQ(w.String.toString(), QStringLiteral("stary"));
    EXPECT_EQ(w.Stanowisko, QStringLiteral("M0000-INNY"));

    EXPECT_THROW(dm->edytujTeOpcje(QStringLiteral("/brak/s:Opcji")), EAbort);
}

TEST_F(EdycjaOpcjiTest, TheWindowLibrarysInputBoxesEditTheRow)
{
    put(QStringLiteral("/x/s:Tekst"), {}, QStringLiteral("stary"), {});
    ZarejestrujDialogiOpcji();
    QString shownText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<TeWoxInputBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->eInput[0]->text();
        box->eInput[0]->setText(QStringLiteral("z okna"));
        box->bGotowe->click();
    });
    EXPECT_TRUE(dm->edytujTeOpcje(QStringLiteral("/x/s:Tekst")));
    EXPECT_EQ(shownText, QStringLiteral("stary"));
    EXPECT_EQ(row(QStringLiteral("/x/s:Tekst")).String.toString(), QStringLiteral("z okna"));
}

// A record's plain editor with a date among its fields (a tenant's payment has one): the date
// shows in the box's date row and comes back changed, next to the other kinds.
TEST_F(EdycjaOpcjiTest, ThePlainEditorTakesADateField)
{
    QVector<TPoleEdycji> pola = {{QStringLiteral("Tytułem"), QStringLiteral("czynsz")},
                                 {QStringLiteral("Data"), QDate(2026, 6, 15)},
                                 {QStringLiteral("Kwota"), QVariant::fromValue(Currency::fromInt(12))}};
    QDate pokazana;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<TeWoxInputBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        pokazana = DateTimeToQDate(box->deData[0]->GetDate());
        box->deData[0]->SetDate(EncodeDateTime(2026, 7, 1));
        box->bGotowe->click();
    });
    ASSERT_TRUE(EdytujPolaProsto(QStringLiteral("Wpłata"), pola));
    EXPECT_EQ(pokazana, QDate(2026, 6, 15));
    EXPECT_EQ(pola[1].Wartosc.toDate(), QDate(2026, 7, 1));
    EXPECT_EQ(pola[0].Wartosc.toString(), QStringLiteral("czynsz"));
    EXPECT_EQ(pola[2].Wartosc.value<Currency>(), Currency::fromInt(12));
}

} // namespace
