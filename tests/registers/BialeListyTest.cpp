#include "RejestryPeer.h"
#include "registers/BialaLista.h"
#include "registers/ui/BialeListy.h"
#include "ui/web/woxEdge.h"

#include "core/WoxFiles.h"
#include "platform/CodePages.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QImage>
#include <QUrl>
#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>

using rejestrytest::RejestryPeer;

namespace {

QStringList elementy(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

} // namespace

TEST_F(RejestryPeer, WhiteListWindowWithoutAnswersShowsOnlyTheStartPage)
{
    TeBialeListy okno;
    okno.FormShow();
    EXPECT_TRUE(okno.pGora->isHidden());
    EXPECT_TRUE(okno.pLewy->isHidden());
    EXPECT_TRUE(QFileInfo::exists(okno.PlikStrony()));
    EXPECT_THROW(okno.Skopiuj(), EAbort);
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Nie wybrano pliku z zapytaniem!"));
}

// A report's status badges carry their classes, and the shipped style gives each class a rule:
// the badge shows as the coloured, white, bold mark and not as plain text.
TEST_F(RejestryPeer, WhiteListReportBadgesHaveTheirStylesInTheShippedTemplate)
{
    TeBialeListy okno;
    okno.FormShow();
    okno.PokazRaport(TBialaLista::Zapytaj(QStringLiteral("5260250274"), QString(), QString(), 0));
    const QString strona = LoadTextFile(okno.PlikStrony());
    ASSERT_TRUE(strona.contains(QStringLiteral("zielony_jasny_Velto t_bialy B"))) << "the taxpayer is shown active";
    const QString styl = strona.section(QStringLiteral("<style>"), 1).section(QStringLiteral("</style>"), 0, 0);
    for (const char* klasa : {".zielony_jasny_Velto {", ".czerwony_Velto {", ".t_bialy {", ".B {"})
        EXPECT_TRUE(styl.contains(QString::fromUtf8(klasa))) << klasa;
}

// The report page is built from the templates the program carries: the start page with its menu
// of commands, the logo beside the page file, the page declaring the code page it is written in.
// A command link, resolved by the browser against the page's folder, runs in the window.
TEST_F(RejestryPeer, WhiteListStartPageComesFromTheShippedTemplatesAndItsLinksRunCommands)
{
    TeBialeListy okno;
    okno.FormShow();
    const QString plik = okno.PlikStrony();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    EXPECT_TRUE(bajty.contains("<meta charset=\"windows-1250\">"));
    const QString strona = platform::decode(bajty, platform::CodePage::Windows1250);
    for (const QString& tekst : {QStringLiteral("<title>Biała Lista – weryfikacja podatnika VAT</title>"),
                                 QStringLiteral("<a href=\":wg-konto-nip\">Rachunek i NIP</a>"),
                                 QStringLiteral("Weryfikacja podatnika w wykazie podatników VAT"),
                                 QStringLiteral("<img src=\"logo-tiponi-white.png\""), QStringLiteral(".zolty_Velto")})
        EXPECT_TRUE(strona.contains(tekst)) << tekst.toStdString();
    EXPECT_FALSE(strona.contains(QStringLiteral("{centrum}")));
    // the pictures the page names lie beside it
    const QImage logo(QFileInfo(plik).absolutePath() + QStringLiteral("/logo-tiponi-white.png"));
    EXPECT_FALSE(logo.isNull());
    EXPECT_GE(logo.width(), 200);

    // ":pokaz" from a report: the start page again, the browser not sent to a file named ":pokaz"
    const QString nip = QStringLiteral("5260250274");
    okno.PokazRaport(TBialaLista::Zapytaj(nip, QString(), QString(), 0));
    ASSERT_FALSE(LoadTextFile(plik).contains(QStringLiteral("Weryfikacja podatnika w wykazie")));
    bool anuluj = false;
    okno.edge->OnNavigationStarting(okno.edge, QUrl::fromLocalFile(QFileInfo(plik).absolutePath() + QStringLiteral("/:pokaz")), anuluj);
    EXPECT_TRUE(anuluj);
    EXPECT_TRUE(LoadTextFile(plik).contains(QStringLiteral("Weryfikacja podatnika w wykazie")));
    // an ordinary address is left to the browser
    anuluj = false;
    okno.edge->OnNavigationStarting(okno.edge, QUrl(QStringLiteral("https://www.podatki.gov.pl/wykaz-podatnikow-vat-wyszukiwarka")), anuluj);
    EXPECT_FALSE(anuluj);
}

TEST_F(RejestryPeer, WhiteListWindowListsFiltersAndReportsAnswers)
{
    const QString nip = QStringLiteral("5260250274");
    const QString szukaj = TBialaLista::Zapytaj(nip, QString(), QString(), 0);
    const QString sprawdz = TBialaLista::Zapytaj(nip, QString(), QStringLiteral("61109010140000071219812874"), 0);
    TBialaLista::Zapytaj(QStringLiteral("1132853869"), QString(), QString(), 0);

    TeBialeListy okno;
    okno.FormShow();
    EXPECT_FALSE(okno.pLewy->isHidden());
    EXPECT_EQ(okno.lbPLiki->count(), 3);
    EXPECT_EQ(elementy(okno.lbNIPy), (QStringList{QString(), QStringLiteral("1132853869"), nip}));   // each NIP once

    okno.eFiltr->setText(QStringLiteral("check ") + nip);
    EXPECT_EQ(elementy(okno.lbPLiki), QStringList{QFileInfo(sprawdz).completeBaseName()});
    okno.eFiltr->clear();
    EXPECT_EQ(okno.lbPLiki->count(), 3);

    okno.PokazRaport(szukaj);
    const QString strona = LoadTextFile(okno.PlikStrony());
    EXPECT_TRUE(strona.startsWith(QStringLiteral("<html>\r\n<head>")));
    EXPECT_TRUE(strona.contains(QStringLiteral("Raport z weryfikacji podatnika")));
    EXPECT_TRUE(strona.contains(QStringLiteral("<a href=:powtorz>» powtórz weryfikację</a>")));
    EXPECT_TRUE(strona.contains(QStringLiteral("Zapytanie zrealizowano prawidłowo.")));
    EXPECT_TRUE(okno.Skopiuj().contains(QStringLiteral("Status VAT: Czynny")));

    okno.cbJSON->setChecked(true);
    EXPECT_TRUE(LoadTextFile(okno.PlikStrony()).contains(QStringLiteral("<PRE>")));
    EXPECT_TRUE(okno.Skopiuj().contains(QStringLiteral("subject/nip=5260250274")));
    // the report's context menu (and Ctrl+C) copies the same
    QAction* kopiuj = nullptr;
    for (QAction* a : okno.edge->actions())
        if (a->text() == QStringLiteral("Skopiuj wartości do Schowka"))
            kopiuj = a;
    ASSERT_NE(kopiuj, nullptr);
    EXPECT_EQ(okno.edge->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(kopiuj->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    const int przed = int(komunikaty().size());
    kopiuj->trigger();
    ASSERT_EQ(komunikaty().size(), przed + 1);
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Skopiowałem treść do Schowka."))) << komunikaty().last().toStdString();
    EXPECT_TRUE(komunikaty().last().contains(QStringLiteral("subject/nip=5260250274")));

    // repeating an account check asks by the NIP alone
    okno.PokazRaport(sprawdz);
    const int ile = int(requests().size());
    ustawCzas(2026, 6, 16, 9, 0);
    okno.PowtorzWeryfikacje();
    ASSERT_EQ(requests().size(), ile + 1);
    EXPECT_EQ(requests().last().value(QStringLiteral("path")).toString(), QStringLiteral("/api/search/nip/5260250274"));
    EXPECT_TRUE(okno.BiezacyPlik().endsWith(QLatin1String("search-nip-5260250274-2026-06-16.json")));

    EXPECT_FALSE(okno.Polecenie(QStringLiteral(":nieznane")));
    EXPECT_EQ(komunikaty().last(), QStringLiteral(":nieznane"));
}

// "Usuń ten plik": "yes" removes the answer file from the list; a file the system will not let go
// (here made immutable) is reported with its name and stays listed.
TEST_F(RejestryPeer, RemovingAnAnswerFileSaysWhenItCannot)
{
    const QString nip = QStringLiteral("5260250274");
    const QString pierwszy = TBialaLista::Zapytaj(nip, QString(), QString(), 0);
    const QString drugi = TBialaLista::Zapytaj(QStringLiteral("1132853869"), QString(), QString(), 0);
    TeBialeListy okno;
    okno.FormShow();
    ASSERT_EQ(okno.lbPLiki->count(), 2);

    okno.PokazRaport(pierwszy);
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    okno.UsunPlik();
    EXPECT_FALSE(QFileInfo::exists(pierwszy));
    EXPECT_EQ(okno.lbPLiki->count(), 1);

    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {QStringLiteral("+i"), drugi});
    if (!chattr.waitForFinished(10000) || chattr.exitStatus() != QProcess::NormalExit || chattr.exitCode() != 0)
        GTEST_SKIP() << "the file system cannot make a file immutable here";
    struct Zwolnij {
        QString plik;
        ~Zwolnij() { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), plik}); }
    } zwolnij{drugi};
    okno.PokazRaport(drugi);
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    EXPECT_THROW(okno.UsunPlik(), EAbort);
    EXPECT_TRUE(QFileInfo::exists(drugi));
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Nie udało się usunąć pliku."))) << komunikaty().last().toStdString();
    EXPECT_TRUE(komunikaty().last().contains(drugi));
    EXPECT_EQ(okno.lbPLiki->count(), 1);
}
