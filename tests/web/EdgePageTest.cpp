// Built pages, the default style sheet, virtual host names and the control's setters and
// handlers that work without a running engine.
#include "ui/web/woxEdge.h"

#include "TestEnv.h"
#include "core/woxDefs.h"
#include "core/woxTypes.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Built pages and the default style sheet use carriage return plus line feed between lines, so the
// tests join and split with this pair; a bare line feed would not match.
const QString crlf = QStringLiteral("\r\n");
}

TEST(EdgePage, BuildPageForTitleAndBody)
{
    const QString page = TwoxEdge::BuildPage(QString(), QStringLiteral("<p>Treść</p>"), QStringLiteral("Raport"),
                                             QStringLiteral("p { color: red; }"));
    // The comparison covers the whole page, so it fixes the order of the head elements and the
    // absence of a trailing line break. With no heading and no scripts, neither leaves an empty
    // line behind. The page is still a QString here, so the charset is plain text and Polish
    // letters compare as characters.
    const QString expected = QStringList{
        QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html>"), QStringLiteral("<head>"), QStringLiteral("<title>"),
        QStringLiteral("Raport"), QStringLiteral("</title>"),
        QStringLiteral("<meta http-equiv=\"content-Type\" content=\"text/html; charset=windows-1250\">"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">"),
        QStringLiteral("<style> p { color: red; } </style>"), QStringLiteral("</head>"), QStringLiteral("<body>"),
        QStringLiteral("<p>Treść</p>"), QStringLiteral("</body>"), QStringLiteral("</html>")}.join(crlf);
    EXPECT_EQ(page, expected);
}

TEST(EdgePage, DefaultStyleEmptyTitleHeadingAndScripts)
{
    // An empty style argument selects the default sheet, and an empty title drops its own line,
    // leaving one line break between the title tags.
    const QString page = TwoxEdge::BuildPage(QString(), QStringLiteral("x"), QString(), QString());
    EXPECT_TRUE(page.contains(QStringLiteral("<style> ") + TwoxEdge::DefaultCSS() + QStringLiteral(" </style>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<title>") + crlf + QStringLiteral("</title>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<h1>")));

    const QString withAll = TwoxEdge::BuildPage(QStringLiteral("Nagłówek"), QStringLiteral("x"), QString(), QString(),
                                                {QStringLiteral("a.js"), QStringLiteral("b.js")});
    // Scripts keep the order of the list, one per line, and an extra line break leaves an empty
    // line before the closing head tag.
    EXPECT_TRUE(withAll.contains(QStringLiteral("<script type=text/javascript src=\"a.js\"></script>") + crlf
                                 + QStringLiteral("<script type=text/javascript src=\"b.js\"></script>") + crlf + crlf
                                 + QStringLiteral("</head>")));
    EXPECT_TRUE(withAll.contains(QStringLiteral("<body>") + crlf + QStringLiteral("<h1> Nagłówek </h1>") + crlf + QStringLiteral("x")));
}

TEST(EdgePage, TitleAndHeadingCannotAddMarkup)
{
    // Title and heading are escaped as plain text, while the body goes in unchanged.
    const QString page = TwoxEdge::BuildPage(QStringLiteral("<img src=x onerror=alert(1)>"), QStringLiteral("<b>ok</b>"),
                                             QStringLiteral("</title><script>alert(2)</script>"), QString());
    // These two checks search the whole page, so the body passed above must itself contain no
    // script or img tag.
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<img")));
    // Finding the escaped form shows that the title text was kept and not simply dropped.
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;/title&gt;&lt;script&gt;alert(2)&lt;/script&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("<b>ok</b>")));   // the body is HTML
}

TEST(EdgePage, DefaultStyleSheetRules)
{
    const QStringList rules = TwoxEdge::DefaultCSS().split(crlf);
    // Stops the test here if the count differs, because the indexes below would otherwise run past
    // the list. A line break after the last rule would count as an empty 17th entry.
    ASSERT_EQ(rules.size(), 16);
    EXPECT_EQ(rules[0], QStringLiteral("* { font-family: \"Segoe UI\"; font-size: 10pt; }"));
    EXPECT_TRUE(rules[9].startsWith(QStringLiteral(".tab \t{margin-bottom: 4px;")));
    EXPECT_EQ(rules[13], QStringLiteral("@keyframes fadein { from { opacity: 0; } to   { opacity: 1; } }"));
}

TEST(EdgePage, VirtualHostNames)
{
    // Separators, spaces, colons and hyphens are dropped, then the last maxLen characters are kept
    // and the suffix is added outside that limit. In the last row 35 characters remain after
    // dropping; cutting the first 11, "homejanDoku", leaves the 24 expected.
    const struct {
        const char* folder;
        int maxLen;
        const char* host;
    } cases[] = {
        {"C:\\Moje dokumenty", 24, "CMojedokumenty.example"},
        {"/home/jan/Moje dokumenty", 96, "homejanMojedokumenty.example"},
        {"/srv/a-b--c", 96, "srvabc.example"},
        {"/home/jan/Dokumenty/Faktury zakupowe 2024", 24, "mentyFakturyzakupowe2024.example"},   // last 24
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualHostName(QString::fromUtf8(c.folder), c.maxLen), QString::fromUtf8(c.host)) << c.folder;
}

TEST(EdgePage, StyleSheetSetterReadsFilesAndFallsBack)
{
    TwoxEdge edge;
    const QString dir = testenv::makeDir(QStringLiteral("css"));
    const QString file = dir + QStringLiteral("/styl.css");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a { color: red; }\nb { color: blue; }\n");
    // Closing flushes the buffered text to disk, which has to happen before SetCSS opens the same
    // path.
    f.close();

    edge.SetCSS(file);
    // The file's line feeds come back as carriage return plus line feed, and the break after the
    // last line is gone.
    EXPECT_EQ(edge.CSS(), QStringLiteral("a { color: red; }\r\nb { color: blue; }"));
    edge.SetCSS(file + QStringLiteral("\r"));
    EXPECT_EQ(edge.CSS(), file + QStringLiteral("\r"));   // with a carriage return it is style text
    edge.SetCSS(QString());
    EXPECT_EQ(edge.CSS(), TwoxEdge::DefaultCSS());
    // The file still exists but can't be opened. In that case the setter gives the default sheet
    // and does not take the path as style text. For a user who can open it anyway the check is
    // skipped, since the failure can't be produced.
    QFile::setPermissions(file, QFileDevice::Permissions());
    if (!QFile(file).open(QIODevice::ReadOnly)) {   // root reads anything
        edge.SetCSS(file);
        EXPECT_EQ(edge.CSS(), TwoxEdge::DefaultCSS());
    }
}

TEST(EdgePage, InactiveControlKeepsValuesAndRefusesEngineWork)
{
    TwoxEdge edge;
    edge.SetBody(QStringLiteral("<p>x</p>"));   // stored; shown once active and set again
    EXPECT_EQ(edge.Body(), QStringLiteral("<p>x</p>"));
    // This is a copy, so it keeps the old values for comparison even if ApplySettings changes the
    // control's own Settings.
    const TwoxEdgeSettings before = edge.Settings;
    edge.ApplySettings();
    EXPECT_EQ(edge.Settings.DefaultContextMenus, before.DefaultContextMenus);
    EXPECT_EQ(edge.Settings.BuiltInErrorPage, before.BuiltInErrorPage);
    // Unlike SetBody, which stores its value for later, these calls need the engine at once and
    // report its absence by throwing. EXPECT_THROW also accepts classes derived from Exception.
    EXPECT_THROW(edge.SetXML(QStringLiteral("<a/>")), Exception);
    EXPECT_THROW(edge.NavigateTo(QStringLiteral("/tmp/x.html")), Exception);
    EXPECT_THROW(edge.Drukuj(), Exception);
    EXPECT_THROW(edge.GetRuntimeVersion(), Exception);
}

TEST(EdgePage, MissingFileToNavigateIsASilentCancel)
{
    TwoxEdge edge;
    const QString dir = testenv::makeDir(QStringLiteral("nav"));
    QFile f(dir + QStringLiteral("/a.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    edge.SetFileToNavigate(f.fileName());
    // The check for the file comes before any change: after EAbort both the file name and the
    // address still point to a.html.
    EXPECT_THROW(edge.SetFileToNavigate(dir + QStringLiteral("/brak.html")), EAbort);
    EXPECT_EQ(edge.FileToNavigate(), f.fileName());
    EXPECT_EQ(edge.Uri(), QUrl::fromLocalFile(f.fileName()));
}

TEST(EdgePage, FailedNavigationsAreLoggedOnlyWithAnHttpError)
{
    // A line is logged only if the navigation failed, the web status is 0 and the HTTP code is an
    // error. So 404 with web status 9 logs nothing, and neither does the redirect 302.
    const struct {
        bool success;
        int http, web;
        int lines;
    } cases[] = {{false, 404, 0, 1}, {false, 500, 0, 1}, {false, 0, 13, 0}, {false, 404, 9, 0}, {true, 200, 0, 0},
                 {false, 302, 0, 0}};
    QWidget window;
    // The window's name appears in the expected message, so it has to be set before the handler
    // runs.
    window.setObjectName(QStringLiteral("eOkno"));
    auto* edge = new TwoxEdge(&window);
    for (const auto& c : cases) {
        QStringList logged;
        // The hook is global and refers to this pass's list, so it is installed again for each
        // case.
        MsgHook = [&logged](const QString& msg, const std::exception* e, const QString& extra) {
            EXPECT_EQ(e, nullptr);
            EXPECT_TRUE(extra.isEmpty());
            logged << msg;
        };
        edge->DoNavigationCompleted(edge, c.success, c.http, c.web);
        EXPECT_EQ(logged.size(), c.lines) << c.http << " " << c.web;
        if (c.http == 404 && c.lines == 1) {
            EXPECT_EQ(logged[0], QStringLiteral("Wystąpił problem z wyświetleniem zawartości aktywnej.\t\r\n\tKod błędu:\t404\t"
                                                "\r\n\tbłąd po stronie klienta\teOkno\t@\teOkno"));
        }
    }
    // The last hook refers to a list that no longer exists, so it must be removed before other
    // code logs a message.
    MsgHook = nullptr;
}

TEST(EdgePage, DefaultHandlersAreInstalledOnceAndOwnHandlersWin)
{
    TwoxEdge edge;
    int own = 0;
    // Set before Activate, which fills in the missing handlers but must leave this one alone. The
    // counter reaching 1 below shows that it was kept.
    edge.OnNavigationCompleted = [&own](TwoxEdge*, bool, int, int) { ++own; };
    edge.Activate();
    ASSERT_TRUE(edge.OnActive);
    ASSERT_TRUE(edge.OnProcessFailed);
    edge.OnNavigationCompleted(&edge, false, 404, 0);
    EXPECT_EQ(own, 1);
    // Cleared first, so that true afterwards can only come from the default handler.
    EdgeNewVersionAvailable = false;
    edge.OnNewVersionAvailable(&edge);
    EXPECT_TRUE(EdgeNewVersionAvailable);
    EXPECT_TRUE(edge.DataFolder.endsWith(QStringLiteral("WebView2-cache/")));
}

TEST(EdgePage, EngineFolderIsPrivateToTheUser)
{
    const QString folder = EdgeCacheFolder();
    EXPECT_TRUE(folder.startsWith(testenv::root())) << qPrintable(folder);
    // Permissions are read from disk, so the call above must already have created the folder; a
    // missing one would fail the owner check.
    const QFileDevice::Permissions p = QFileInfo(folder).permissions();
    EXPECT_TRUE(p & QFileDevice::ReadOwner);
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::WriteOther));
}
