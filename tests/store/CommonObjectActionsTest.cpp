// The actions every record shares: printing from its templates, the PDF, mail with an
// address asked for, label and SMS checks, editing a document in circulation, picking by
// class and date, and the rounding helper.
#include "CommonFixtures.h"

#include "core/woxClasses.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

class CommonActionsTest : public ApkaRecordTest {
protected:
    void SetUp() override
    {
        ApkaRecordTest::SetUp();
        WspolneUslugi().RozpocznijWydruk = [this](TWoxCommonObject&, const QString& title, const QString& pdf) {
            runs << title;
            pdfTarget = pdf;
        };
        WspolneUslugi().ZakonczWydruk = [this] { ++ended; };
        WspolneUslugi().WydrukUdany = [this] { return printed; };
        WspolneUslugi().DrukujZWzorca = [this](TWoxCommonObject&, const QString& t) {
            templates << t;
            printed = true;
            if (makePdf && !pdfTarget.isEmpty()) {
                QFile f(pdfTarget);
                f.open(QIODevice::WriteOnly);
                f.write("%PDF");
            }
            return true;
        };
    }
    // Drukuj asks the data module whether SQL is ready; tests without a database skip the print.
    QStringList runs, templates;
    QString pdfTarget;
    int ended = 0;
    bool printed = false;
    bool makePdf = true;
};

} // namespace

TEST_F(CommonActionsTest, PrintWithoutSqlTellsWhyAndPrintsNothing)
{
    TApkaDok* d = newDok(QStringLiteral("FV 1"));
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(d->Drukuj());
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown[0].text,
              QStringLiteral("Baza SQL nie jest podłączona. \r\nUstawienia aplikacji i funkcje drukowania nie są dostępne. Sprawdź "
                             "w Bazie Wiedzy, jak naprawić ten problem."));
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(CommonActionsTest, TemplatesOfTheClassChooseHowToPrint)
{
    TApkaDok* d = newDok(QStringLiteral("FV 1"));
    TWoxRecObject* rec = FindClass(&TApkaDok::StaticClass());
    ASSERT_NE(rec, nullptr);
    // The class entry lives as long as the process: the next test registers it again without
    // the templates added here.
    struct ForgetEntry {
        TWoxRecObject* rec;
        ~ForgetEntry()
        {
            RecObjectList().RemoveItem(rec);
            delete rec;
        }
    } forget{rec};
    // One template: printed without asking.
    rec->AddTemplate(QStringLiteral("faktura.wzr"));
    int asked = 0;
    WspolneUslugi().WybierzWzorzec = [&asked](const QStringList& list) {
        ++asked;
        return int(list.size()) - 1;
    };
    EXPECT_TRUE(d->WybierzWzorzecWydruku());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(templates, QStringList{QStringLiteral("faktura.wzr")});
    // Two: the pick dialog chooses.
    rec->AddTemplate(QStringLiteral("kopia.wzr"));
    EXPECT_TRUE(d->WybierzWzorzecWydruku());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(templates.last(), rec->Templates().last());
    // No registry entry at all: nothing to print.
    TApkaPozycja loose(1, nullptr);
    EXPECT_FALSE(FindClass(&TApkaPozycja::StaticClass()) ? false : loose.WybierzWzorzecWydruku());
}

TEST_F(CommonActionsTest, WorkingCopyAndMissingPrintEngine)
{
    TApkaDok* d = newDok(QStringLiteral("FV 1"));
    d->DrukujRoboczy();
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_TRUE(runs.first().startsWith(QStringLiteral("Roboczy ")));
    EXPECT_EQ(ended, 1) << "the print-run marks are cleared";

    WspolneUslugi() = TWspolneUslugi();
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(d->MakePdf(folder + QStringLiteral("x.pdf")));
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("nie jest dostępna")));
}

TEST_F(CommonActionsTest, EditingADocumentInCirculationAsksFirst)
{
    TApkaDok* d = newDok(QStringLiteral("FV 1"));
    d->SetWprowadzonyDoObrotu(true);
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(d->Edytuj(), EAbort);
    EXPECT_EQ(d->edycje, 0);
    const auto& shown = ScriptedMessages::instance().shown;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Ten dokument został oznaczony jako wprowadzony do obrotu. Czy podjąć próbę "
                                                        "edycji tego dokumentu? \r\nData wprowadzenia do obrotu: ")));
    EXPECT_EQ(shown[1].text, QStringLiteral("Dokument został już wprowadzony do obrotu!"));

    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(d->Edytuj());
    EXPECT_EQ(d->edycje, 1);
    EXPECT_EQ(d->LockCount(), 0);
}

TEST_F(CommonActionsTest, MailAsksForAMissingAddressAndKeepsItWhenTicked)
{
    TApkaDok* d = newDok(QStringLiteral("FV 1"));
    TDane hurt;
    hurt.SetFirma(QStringLiteral("Hurt"));
    d->SetOdbiorca(&hurt);
    TTestUstawienia::values = {{37, QStringLiteral("biuro@firma.pl")}};
    TWoxBaseObject* made = nullptr;
    MailHooks.KontoKompletne = [](const QString&) { return true; };
    MailHooks.UtworzMail = [&made](const QString&) { return made = new TApkaDok(1, nullptr); };
    std::unique_ptr<TWoxBaseObject> kept;
    MailHooks.DodajDoMaili = [&kept](TWoxBaseObject* m, bool) {
        kept.reset(m);
        return true;
    };
    const QString pdf = folder + QStringLiteral("fv.pdf");
    QFile(pdf).open(QIODevice::WriteOnly);

    WspolneUslugi().PodajEmail = [](QString& email, bool& save) {
        email = QStringLiteral("zly adres");
        save = true;
        return true;
    };
    EXPECT_THROW(d->EnsurePdf2(QStringLiteral("FV 1"), QStringLiteral("treść"), pdf), EAbort);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Podany adres e-mail nie jest prawidłowy. \r\nzly adres"));

    WspolneUslugi().PodajEmail = [](QString& email, bool& save) {
        email = QStringLiteral("hurt@hurt.pl");
        save = true;
        return true;
    };
    EXPECT_EQ(d->EnsurePdf2(QStringLiteral("FV 1"), QStringLiteral("treść"), pdf), made);
    EXPECT_EQ(static_cast<TDane*>(d->GetDaneKontrahenta())->email(), QStringLiteral("hurt@hurt.pl"));

    MailHooks.KontoKompletne = [](const QString&) { return false; };
    EXPECT_THROW(d->EnsurePdf2(QStringLiteral("FV 1"), QStringLiteral("treść"), pdf), EAbort);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text,
              QStringLiteral("Nie możesz wysłać maila. Nie skonfigurowano konta pocztowego!"));
}

TEST_F(CommonActionsTest, LabelAndSmsNeedTheClient)
{
    TApkaDok* d = newDok(QStringLiteral("FV 1"));
    EXPECT_THROW(d->DrukujEtykiete(), EAbort);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text,
              QStringLiteral("Wydrukowanie etykiety adresowej nie jest możliwe. \r\nDla tego obiektu nie podano danych osobowych."));
    EXPECT_THROW(d->WyslijSMS(), EAbort);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Ten obiekt nie posiada wypełnionych danych klienta."));

    TDane hurt;
    hurt.SetFirma(QStringLiteral("Hurt"));
    hurt.Setkomorka(QStringLiteral("600 100 200"));
    d->SetOdbiorca(&hurt);
    QString phone;
    WspolneUslugi().WyslijSMS = [&phone](const QString& p, const QString&) {
        phone = p;
        return true;
    };
    EXPECT_TRUE(d->WyslijSMS());
    EXPECT_EQ(phone, QStringLiteral("600 100 200"));
}

TEST_F(CommonActionsTest, PickingByClassAndDate)
{
    TWoxList list;   // a plain list: its objects are the test's to free
    const auto freeObjects = qScopeGuard([&list] { list.FreeAll(); });
    const TDateTime may = EncodeDateTime(2026, 5, 10, 14, 30);
    const TDateTime june = EncodeDateTime(2026, 6, 1);
    for (TDateTime day : {may, june}) {
        auto* d = new TApkaDok(1, nullptr);
        d->SetData(day);
        list.AddItem(d);
    }
    list.AddItem(new TApkaPozycja(1, nullptr));
    TwoxTempList out;
    EXPECT_EQ(TWoxCommonObject::WybierzZListy(TApkaDok::StaticClass(), list, &out, 0, 0), 2);
    EXPECT_EQ(out.Count(), 2);
    EXPECT_EQ(TWoxCommonObject::WybierzZListy(TApkaDok::StaticClass(), list, &out, EncodeDateTime(2026, 5, 10), EncodeDateTime(2026, 5, 10)), 1)
        << "the time of day does not push a date out of its own day";
    EXPECT_EQ(out.Count(), 1);
    EXPECT_EQ(TWoxCommonObject::WybierzZListy(TWoxCommonObject::StaticClass(), list, nullptr, 0, 0), 3);
    EXPECT_EQ(list.Count(), 3) << "the source list keeps its items";
}

TEST(ZaokraglijIntTest, HalvesRoundUpwards)
{
    const std::pair<double, int> cases[] = {{0.5, 1}, {-0.5, 0}, {1.4999, 1}, {2.5, 3}, {-2.5, -2}, {-2.51, -3}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(ZaokraglijInt(x), expected) << x;
    EXPECT_THROW(ZaokraglijInt(3e9), Exception);
}
