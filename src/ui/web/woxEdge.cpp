#include "ui/web/woxEdge.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLocale>
#include <QMarginsF>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QTimeZone>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <cerrno>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

QString EdgeRuntimeVersion;
bool EdgeNewVersionAvailable = false;
std::function<bool()> EdgeDebugModeHook;

bool EdgeDebugMode() { return EdgeDebugModeHook && EdgeDebugModeHook(); }

namespace {

const QString edgeCrLf = QStringLiteral("\r\n");

// host (lower case, as URLs carry it) → file name → full path of the one file served there.
QHash<QString, QHash<QString, QString>>& edgeHostFiles()
{
    static QHash<QString, QHash<QString, QString>> map;
    return map;
}

// A host with Polish letters travels in its ASCII (punycode) form: the files are kept under
// that form, or a page from such a host is never found.
QString edgeHostKey(const QString& host)
{
    const QByteArray ace = QUrl::toAce(host);
    return ace.isEmpty() ? host.toLower() : QString::fromLatin1(ace).toLower();
}

// The host of a folder as a URL can carry it: a folder name with Polish letters may outgrow a
// host label once in punycode, and is then named by its digest instead.
QString edgeHostFolderu(const QString& folder, int maxLen)
{
    const QString host = VirtualHostName(folder, maxLen);
    if (!QUrl::toAce(host).isEmpty())
        return host;
    const QByteArray skrot = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("f") + QString::fromLatin1(skrot) + QStringLiteral(".example");
}

class EdgeHostHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        const auto host = edgeHostFiles().constFind(edgeHostKey(url.host(QUrl::EncodeUnicode)));
        const QString name = url.path(QUrl::FullyDecoded).mid(1);
        if (host == edgeHostFiles().constEnd() || !host->contains(name)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* file = new QFile(host->value(name));
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        connect(job, &QObject::destroyed, file, &QObject::deleteLater);
        const QByteArray mime = QMimeDatabase().mimeTypeForFile(file->fileName()).name().toLatin1();
        job->reply(mime, file);
    }
};

struct EdgeProfiles {
    QHash<QString, QWebEngineProfile*> byFolder;
    EdgeHostHandler* handler = nullptr;
};

EdgeProfiles& edgeProfiles()
{
    static EdgeProfiles profiles;
    return profiles;
}

QWebEngineProfile* edgeProfileFor(const QString& folder)
{
    RegisterWoxEdgeScheme();
    EdgeProfiles& p = edgeProfiles();
    const QString key = folder.isEmpty() ? EdgeCacheFolder() : folder;
    if (QWebEngineProfile* existing = p.byFolder.value(key))
        return existing;
    QDir().mkpath(key);
    ::chmod(QFile::encodeName(key).constData(), 0700);
    auto* profile = new QWebEngineProfile(QStringLiteral("woxvelto"), qApp);
    profile->setPersistentStoragePath(key + QStringLiteral("profile"));
    profile->setCachePath(key + QStringLiteral("cache"));
    profile->setDownloadPath(platform::Folders::desktopFolder());
    if (!p.handler)
        p.handler = new EdgeHostHandler(qApp);
    profile->installUrlSchemeHandler(EdgeVirtualScheme, p.handler);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, profile, [key] { edgeProfiles().byFolder.remove(key); });
    p.byFolder.insert(key, profile);
    return profile;
}

QString edgeExceptionClass(const std::exception& e)
{
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->ClassName();
    return QString::fromLatin1(typeid(e).name());
}

void edgeShowPlain(const QString& text)
{
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Information;
    r.text = text;
    platform::showMessage(r);
}

QString edgeJsonOf(const QVariant& v)
{
    const QJsonValue j = QJsonValue::fromVariant(v);
    if (j.isString())
        return QString::fromUtf8(QJsonDocument(QJsonArray{j}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    if (j.isObject())
        return QString::fromUtf8(QJsonDocument(j.toObject()).toJson(QJsonDocument::Compact));
    if (j.isArray())
        return QString::fromUtf8(QJsonDocument(j.toArray()).toJson(QJsonDocument::Compact));
    if (j.isBool())
        return j.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (j.isDouble())
        return QString::number(j.toDouble());
    return QStringLiteral("null");
}

QString edgeHeaderValue(const TwoxEdgeHeaders& headers, const QString& name)
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QString();
}

// Cookie values are secrets of the session: the summary names the cookies only.
QString edgeMaskCookies(const QString& setCookie)
{
    QStringList names;
    const QStringList cookies = setCookie.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& c : cookies) {
        const QString first = c.section(QLatin1Char(';'), 0, 0).trimmed();
        const int eq = first.indexOf(QLatin1Char('='));
        if (eq > 0)
            names << first.left(eq).trimmed() + QStringLiteral("=***");
    }
    return names.join(QStringLiteral("; "));
}

} // namespace

// Page of one control: script dialogs and navigation go through the control's settings.
class TwoxEdgePage : public QWebEnginePage {
public:
    TwoxEdgePage(QWebEngineProfile* profile, TwoxEdge* edge) : QWebEnginePage(profile, edge), edge_(edge) {}

protected:
    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        if (edge_->Settings.DefaultScriptDialogs)
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        return edge_->Settings.DefaultScriptDialogs && QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* result) override
    {
        return edge_->Settings.DefaultScriptDialogs && QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
    }
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        bool cancel = false;
        if (isMainFrame && edge_->OnNavigationStarting)
            edge_->OnNavigationStarting(edge_, url, cancel);
        return !cancel;
    }

private:
    TwoxEdge* edge_;
};

void RegisterWoxEdgeScheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QWebEngineUrlScheme::schemeByName(EdgeVirtualScheme).name().isEmpty()) {
        QWebEngineUrlScheme scheme(EdgeVirtualScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

namespace {

QString& powodBrakuPrzegladarki()
{
    static QString powod;
    return powod;
}

// The engine's own sandbox needs a user namespace with its own process ids and network; a
// child tries to make one, so this process keeps its own namespaces.
bool przestrzenieNazwDostepne()
{
    const pid_t dziecko = ::fork();
    if (dziecko < 0)
        return false;
    if (dziecko == 0)
        ::_exit(::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET) == 0 ? 0 : 1);
    int stan = 0;
    while (::waitpid(dziecko, &stan, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(stan) && WEXITSTATUS(stan) == 0;
}

bool piaskownicaWylaczonaJuz()
{
    const QByteArray wylacz = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (!wylacz.isEmpty() && wylacz != "0")
        return true;
    return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--no-sandbox");
}

} // namespace

TDecyzjaPiaskownicy DecyzjaPiaskownicy(bool Root, bool WylaczonaJuz, bool PrzestrzenieNazw)
{
    TDecyzjaPiaskownicy d;
    if (WylaczonaJuz)
        return d;
    if (Root) {
        // root may do anything the sandbox would stop anyway, and the engine will not start with one
        d.WylaczPiaskownice = true;
        return d;
    }
    if (!PrzestrzenieNazw)
        d.PowodBraku = QStringLiteral("Podgląd przeglądarki nie może działać dla tego użytkownika: system nie pozwala "
                                      "na izolację przeglądarki (przestrzenie nazw użytkownika są wyłączone). "
                                      "Pozostałe części programu działają.");
    return d;
}

void PrzygotujSilnikPrzegladarki()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterWoxEdgeScheme();
    const bool root = ::geteuid() == 0;
    const bool wylaczona = piaskownicaWylaczonaJuz();
    const TDecyzjaPiaskownicy d = DecyzjaPiaskownicy(root, wylaczona, root || wylaczona || przestrzenieNazwDostepne());
    if (d.WylaczPiaskownice)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    powodBrakuPrzegladarki() = d.PowodBraku;
}

QString PowodBrakuPrzegladarki() { return powodBrakuPrzegladarki(); }

QString EdgeCacheFolder()
{
    // One folder per user: the engine keeps cookies and logins of outside applications there.
    QString folder = platform::Folders::userDataFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("WebView2-cache/");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

QString VirtualHostName(const QString& Folder, int MaxLen)
{
    QString s = Folder;
    for (QChar& c : s)
        if (c == QLatin1Char(' ') || c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    s.remove(QLatin1Char('-'));
    if (MaxLen > 0 && s.size() > MaxLen)
        s = s.right(MaxLen);
    return s + QStringLiteral(".example");
}

// ---- The control ----

TwoxEdge::TwoxEdge(QWidget* parent) : QWidget(parent)
{
    // The page draws through a texture, and a window learns it needs a surface for one only from
    // a child that has it. Learnt after the window is shown (a browser started from showEvent or
    // a tab), the window gets a new native window and a dialog in exec() stops being modal: its
    // owner takes clicks again and nothing sees the dialog as the modal one. This hidden child
    // tells the window before it is first shown.
    auto* surfaceHint = new QQuickWidget(this);
    surfaceHint->setObjectName(QStringLiteral("edgeSurfaceHint"));
    surfaceHint->setFixedSize(0, 0);
    surfaceHint->hide();
    OnDomContentLoaded = [this](TwoxEdge* s) { CaptureRuntimeVersion(s); };
}

TwoxEdge::~TwoxEdge()
{
    // The page must go before its profile; the profile outlives every control.
    delete view_;
}

QWebEngineProfile* TwoxEdge::Profile() const { return page_ ? page_->profile() : nullptr; }

QString TwoxEdge::ProfileName() const { return page_ ? page_->profile()->storageName() : QString(); }

void TwoxEdge::requireActive(const char* what) const
{
    if (!view_ && !PowodBrakuPrzegladarki().isEmpty())
        throw Exception(PowodBrakuPrzegladarki());
    if (!view_)
        throw Exception(QStringLiteral("Przeglądarka nie jest aktywna (%1).").arg(QLatin1String(what)));
}

void TwoxEdge::runCallback(const std::function<void()>& fn)
{
    // Exceptions of callbacks reach the exception handler, as the engine wrapper does.
    try {
        fn();
    } catch (const std::exception& e) {
        if (OnException)
            OnException(this, e);
    }
}

void TwoxEdge::SetActive(bool Value)
{
    if (Value == Active())
        return;
    if (!Value) {
        delete view_;
        delete page_;
        view_ = nullptr;
        page_ = nullptr;
        return;
    }
    if (const QString powod = PowodBrakuPrzegladarki(); !powod.isEmpty()) {
        pokazBrakPrzegladarki(powod);
        return;
    }
    view_ = new QWebEngineView(this);
    page_ = new TwoxEdgePage(edgeProfileFor(DataFolder), this);
    view_->setPage(page_);
    view_->setGeometry(rect());
    view_->show();
    page_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    page_->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    ApplyEngineSettings();
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& i) { loadingChanged(i); });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool) {
        if (OnDomContentLoaded)
            runCallback([this] { OnDomContentLoaded(this); });
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus && OnProcessFailed)
                    runCallback([this] { OnProcessFailed(this, 1); });
            });
    connect(page_, &QWebEnginePage::pdfPrintingFinished, this, [](const QString&, bool) {});
    connect(view_, &QWebEngineView::printRequested, this, [this] { runCallback([this] { drukujNaWybranej(); }); });
    QPointer<TwoxEdge> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->view_)
            return;
        if (!self->pendingUri_.isEmpty()) {
            const QUrl u = self->pendingUri_;
            self->pendingUri_.clear();
            self->view_->setUrl(u);
        }
        if (self->OnActive)
            self->runCallback([&] { self->OnActive(self); });
    });
}

// The engine is never started here: the control says why in the place of the page.
void TwoxEdge::pokazBrakPrzegladarki(const QString& Powod)
{
    auto* napis = findChild<QLabel*>(QStringLiteral("edgeBrakPrzegladarki"), Qt::FindDirectChildrenOnly);
    if (!napis) {
        napis = new QLabel(this);
        napis->setObjectName(QStringLiteral("edgeBrakPrzegladarki"));
        napis->setWordWrap(true);
        napis->setAlignment(Qt::AlignCenter);
        napis->setMargin(12);
    }
    napis->setText(Powod);
    napis->setGeometry(rect());
    napis->show();
}

void TwoxEdge::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (view_)
        view_->setGeometry(rect());
    if (auto* napis = findChild<QLabel*>(QStringLiteral("edgeBrakPrzegladarki"), Qt::FindDirectChildrenOnly))
        napis->setGeometry(rect());
}

void TwoxEdge::ApplyEngineSettings()
{
    if (!view_)
        return;
    page_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, Settings.BuiltInErrorPage);
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    view_->setContextMenuPolicy(Settings.DefaultContextMenus ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

QUrl TwoxEdge::Uri() const { return view_ ? view_->url() : pendingUri_; }

void TwoxEdge::SetUri(const QUrl& Value)
{
    if (view_)
        view_->setUrl(Value);
    else
        pendingUri_ = Value;
}

void TwoxEdge::NavigateToString(const QString& Html)
{
    requireActive("NavigateToString");
    lastDocument_ = Html;
    // A virtual-host base lets a built page reach nothing local; pages are plain text with markup.
    page_->setHtml(Html, QUrl(QStringLiteral("about:blank")));
}

void TwoxEdge::ExecuteScript(const QString& Script, std::function<void(const QString&)> Done)
{
    requireActive("ExecuteScript");
    QPointer<TwoxEdge> self(this);
    page_->runJavaScript(Script, [self, Done](const QVariant& v) {
        if (self && Done)
            self->runCallback([&] { Done(edgeJsonOf(v)); });
    });
}

void TwoxEdge::PrintToPdf(const QString& FileName, double WidthMm, double HeightMm, bool Landscape, double MarginMm,
                          std::function<void(bool)> Done)
{
    requireActive("PrintToPdf");
    const QPageSize size(QSizeF(WidthMm, HeightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(size, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
    auto conn = std::make_shared<QMetaObject::Connection>();
    QPointer<TwoxEdge> self(this);
    *conn = connect(page_, &QWebEnginePage::pdfPrintingFinished, this,
                    [self, conn, FileName, Done](const QString& file, bool ok) {
                        if (file != FileName)
                            return;
                        QObject::disconnect(*conn);
                        if (self && Done)
                            self->runCallback([&] { Done(ok); });
                    });
    page_->printToPdf(FileName, layout);
}

void TwoxEdge::SetVirtualHostNameToFileMapping(const QString& Host, const QString& FileName, int Access)
{
    requireActive("SetVirtualHostNameToFolderMapping");
    // Only the named file is served; the folder around it stays out of reach. Cross-origin
    // access is never granted, whatever the access kind.
    const QFileInfo fi(FileName);
    edgeHostFiles()[edgeHostKey(Host)].insert(fi.fileName(), fi.absoluteFilePath());
}

// ---- Page properties ----

QString TwoxEdge::DefaultCSS()
{
    static const QStringList rules = {
        QStringLiteral("* { font-family: \"Segoe UI\"; font-size: 10pt; }"),
        QStringLiteral("h1 { font-size: 16pt;  padding-top: 1em; }"),
        QStringLiteral("h2 { font-size: 14pt;  padding-top: 1em; }"),
        QStringLiteral("h3 { font-size: 12pt;  padding-top: 1em; }"),
        QStringLiteral("pre { font-family: \"IBM Plex Mono\"; }"),
        QStringLiteral("A { color: #333333; }"),
        QStringLiteral(".B { font-weight: bold; }"),
        QStringLiteral(".R, .R input { text-align: right;  }"),
        QStringLiteral(".C, .C input { text-align: center;  }"),
        QStringLiteral(".tab \t{margin-bottom: 4px; border-bottom: 1px solid gray;  padding-left: 12px; padding-right: "
                       "12px; font-weight: normal; text-decoration: none; color: black; display: inline-block; "
                       "word-break: keep-all; white-space: nowrap; }"),
        QStringLiteral(".seltab  { margin-bottom: 4px; border-left: 1px solid gray; border-right: 1px solid gray; "
                       "border-top: 1px solid gray; padding-left: 12px; padding-right: 12px; text-decoration: none; "
                       "color: black; display: inline-block; font-weight: bold; word-break: keep-all; white-space: "
                       "nowrap; }"),
        QStringLiteral(".fle { display: flex; flex-wrap: wrap; align-items: flex-start; justify-content: flex-start; "
                       "padding: 0px; margin-top: 24px; margin-bottom: 24px; }"),
        QStringLiteral("div.fle > div { flex-basis: 280px; padding-top: 0px; padding-left: 0px; padding-right: 32px; "
                       "padding-bottom: 16px; }"),
        QStringLiteral("@keyframes fadein { from { opacity: 0; } to   { opacity: 1; } }"),
        QStringLiteral(".fade-in {  transition: .6s ease !important; loading: lazy;  animation: fadein 2s;  }"),
        QStringLiteral("label { display: block; width: 100%; text-align: left; margin-bottom: 0.1cm; font-size: 8pt; "
                       "white-space: nowrap; color: #666666; }"),
    };
    return rules.join(edgeCrLf);
}

QString TwoxEdge::BuildPage(const QString& H1, const QString& Body, const QString& Title, const QString& CSS,
                            const QStringList& Scripts)
{
    const QString css = CSS.isEmpty() ? DefaultCSS() : CSS;
    QString scripts;
    for (const QString& a : Scripts)
        scripts += QStringLiteral("<script type=text/javascript src=\"") + a.toHtmlEscaped() + QStringLiteral("\"></script>") + edgeCrLf;
    // Title and heading are plain texts: escaped so that a name with "<" cannot add markup or script.
    const QStringList parts = {
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>"),
        Title.toHtmlEscaped(),
        QStringLiteral("</title>"),
        QStringLiteral("<meta http-equiv=\"content-Type\" content=\"text/html; charset=windows-1250\">"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">"),
        css.isEmpty() ? QString() : QStringLiteral("<style> ") + css + QStringLiteral(" </style>"),
        scripts,
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        H1.isEmpty() ? QString() : QStringLiteral("<h1> ") + H1.toHtmlEscaped() + QStringLiteral(" </h1>"),
        Body,
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(edgeCrLf);
}

void TwoxEdge::loadDocument(const QString& html) { NavigateToString(html); }

void TwoxEdge::rebuildPage()
{
    if (!body_.isEmpty() && Active())
        loadDocument(BuildPage(h1_, body_, title_, css_));
}

void TwoxEdge::SetCSS(const QString& Value)
{
    if (Value.isEmpty()) {
        css_ = DefaultCSS();
    } else if (!Value.contains(QLatin1Char('\r')) && QFileInfo(Value).isFile()) {
        QFile f(Value);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            css_ = lines.join(edgeCrLf);
        } else {
            css_ = DefaultCSS();
        }
    } else {
        css_ = Value;
    }
    rebuildPage();
}

void TwoxEdge::SetBody(const QString& Value)
{
    body_ = Value;
    rebuildPage();
}

void TwoxEdge::SetH1(const QString& Value)
{
    h1_ = Value;
    rebuildPage();
}

void TwoxEdge::SetTitle(const QString& Value)
{
    title_ = Value;
    rebuildPage();
}

QString TwoxEdge::MapFolderToHost(const QString& FileName, int MaxLen, int Access)
{
    const QFileInfo fi(FileName);
    if (!fi.isFile())
        return QString();
    const QString host = edgeHostFolderu(fi.absolutePath(), MaxLen);
    SetVirtualHostNameToFileMapping(host, fi.absoluteFilePath(), Access);
    return host;
}

namespace {
QString edgeHostUrl(const QString& host, const QString& fileName)
{
    QUrl u;
    u.setScheme(QString::fromLatin1(EdgeVirtualScheme));
    u.setHost(host);
    u.setPath(QLatin1Char('/') + fileName);
    return u.toString(QUrl::FullyEncoded);
}
} // namespace

QString TwoxEdge::PdfUrl()
{
    if (pdf_.isEmpty())
        return QString();
    const QFileInfo fi(pdf_);
    if (fi.isFile())
        return edgeHostUrl(MapFolderToHost(pdf_, 24, edgeAccessDenyCors), fi.fileName());
    return pdf_;
}

void TwoxEdge::SetPDF(const QString& Value)
{
    pdf_ = Value;
    const QString url = PdfUrl();
    if (url.isEmpty()) {
        loadDocument(QString());
        return;
    }
    loadDocument(QStringLiteral("<embed width=\"100%\" height=\"100%\" src=\"") + url.toHtmlEscaped()
                 + QStringLiteral("\" style=\"margin:0px;padding:0px;overflow:hidden;display:block;\">"));
}

void TwoxEdge::SetXML(const QString& Value)
{
    xml_ = Value;
    if (!Value.isEmpty())
        loadDocument(Value);
}

void TwoxEdge::SetFileToNavigate(const QString& Value)
{
    if (!QFileInfo(Value).isFile())
        throw EAbort();
    fileToNavigate_ = Value;
    SetUri(QUrl::fromLocalFile(QFileInfo(Value).absoluteFilePath()));
}

void TwoxEdge::NavigateTo(const QString& FileName)
{
    requireActive("NavigateTo");
    const QFileInfo fi(FileName);
    const QString host = edgeHostFolderu(fi.absolutePath(), 96);
    SetVirtualHostNameToFileMapping(host, fi.absoluteFilePath(), edgeAccessDenyCors);
    SetUri(QUrl(edgeHostUrl(host, fi.fileName())));
}

void TwoxEdge::ZapiszPDF(const QString& FileName)
{
    QString name = FileName;
    if (name.isEmpty())
        SaveAsDialog(QStringLiteral("Zapisz plik PDF"), DesktopFolder() + QStringLiteral("*.pdf"),
                     QStringLiteral("Pliki PDF|*.pdf"), false, false, name);
    QPointer<TwoxEdge> self(this);
    PrintToPdf(name, 210, 297, false, 10, [self](bool ok) {
        if (self && self->OnPrintedPDF)
            self->OnPrintedPDF(self, ok);
    });
}

void TwoxEdge::Drukuj()
{
    requireActive("Drukuj");
    drukujNaWybranej();
}

void TwoxEdge::DrukujA4DoPdf(const QString& FileName, bool Landscape, std::function<void(bool)> Done)
{
    QPointer<TwoxEdge> self(this);
    PrintToPdf(FileName, 210, 297, Landscape, 10, [self, FileName, Done](bool ok) {
        if (self && ok)
            self->SetFileToNavigate(FileName);
        if (Done)
            Done(ok);
    });
}

void TwoxEdge::DrukujA4DoPdf(const QString& FileName, bool Landscape, QWidget* Papier, QWidget* Pdf, bool PdfPotem,
                             std::function<void(bool)> Done)
{
    QPointer<QWidget> papier(Papier), pdf(Pdf);
    DrukujA4DoPdf(FileName, Landscape, [papier, pdf, PdfPotem, Done = std::move(Done)](bool ok) {
        if (papier)
            papier->show();
        if (pdf)
            pdf->setVisible(PdfPotem);
        if (Done)
            Done(ok);
    });
}

void TwoxEdge::ZablokujStrone()
{
    Settings.HostObjectsAllowed = false;
    Settings.DefaultScriptDialogs = false;
    Settings.WebMessages = false;
    Settings.DefaultContextMenus = false;
    Settings.DevTools = false;
    Settings.BuiltInErrorPage = false;
    Settings.StatusBar = false;
    scriptEnabled_ = false;
    ApplyEngineSettings();
}

// The engine prints only through the view: the page's window.print() merely asks for it.
void TwoxEdge::drukujNaWybranej()
{
    if (!view_)
        return;
    drukarka_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(drukarka_.get(), window());
    if (dialog.exec() != QDialog::Accepted || !view_)
        return;
    view_->print(drukarka_.get());
}

QString TwoxEdge::GetRuntimeVersion() const
{
    requireActive("GetRuntimeVersion");
    return QString::fromLatin1(qWebEngineChromiumVersion());
}

// ---- Activation and handlers ----

void TwoxEdge::Activate()
{
    if (handlersInstalled_) {
        if (Active() && !AutoNavigateTo.isEmpty())
            SetUri(QUrl(AutoNavigateTo));
        return;
    }
    if (!Active())
        DataFolder = EdgeCacheFolder();
    if (!OnActive)
        OnActive = [this](TwoxEdge* s) { DoActive(s); };
    if (!OnNavigationStarting)
        OnNavigationStarting = [](TwoxEdge*, const QUrl&, bool&) {};
    if (!OnProcessFailed)
        OnProcessFailed = [this](TwoxEdge* s, int k) { DoProcessFailed(s, k); };
    if (!OnNewVersionAvailable)
        OnNewVersionAvailable = [](TwoxEdge*) { EdgeNewVersionAvailable = true; };
    if (!OnException)
        OnException = [this](TwoxEdge* s, const std::exception& e) { DoException(s, e); };
    if (!OnNavigationCompleted)
        OnNavigationCompleted = [this](TwoxEdge* s, bool ok, int http, int web) { DoNavigationCompleted(s, ok, http, web); };
    handlersInstalled_ = true;
}

void TwoxEdge::Otworz(const QString& Address, bool ActivateNow, bool ScriptEnabledValue)
{
    AutoNavigateTo = Address;
    AutoExtractHtml = false;
    scriptEnabled_ = ScriptEnabledValue;
    Flat = true;
    setToolTip(QString());
    Activate();
    if (ActivateNow)
        SetActive(true);
}

void TwoxEdge::ApplySettings()
{
    if (!Active())
        return;
    Settings.HostObjectsAllowed = false;
    Settings.DefaultScriptDialogs = true;
    scriptEnabled_ = true;
    Settings.WebMessages = false;
    Settings.DefaultContextMenus = EdgeDebugMode();
    Settings.DevTools = EdgeDebugMode();
    Settings.BuiltInErrorPage = false;
    Settings.StatusBar = false;
    ApplyEngineSettings();
}

void TwoxEdge::DoActive(TwoxEdge* Sender)
{
    TwoxEdge* e = Sender ? Sender : this;
    if (e->Flat) {
        e->Settings.HostObjectsAllowed = false;
        e->Settings.DefaultScriptDialogs = e->scriptEnabled_;
        e->Settings.WebMessages = false;
        e->Settings.DefaultContextMenus = false;
        e->Settings.DevTools = false;
        e->Settings.BuiltInErrorPage = false;
        e->Settings.StatusBar = false;
        e->ApplyEngineSettings();
    }
    if (e->Active() && !e->AutoNavigateTo.isEmpty())
        e->SetUri(QUrl(e->AutoNavigateTo));
    if (e->OnGotActivated)
        e->OnGotActivated(e);
}

void TwoxEdge::DoNavigationCompleted(TwoxEdge* Sender, bool Success, int HttpStatus, int WebErrorStatus)
{
    QApplication::restoreOverrideCursor();
    if (Success || HttpStatus < 400 || WebErrorStatus == 9)
        return;
    TwoxEdge* e = Sender ? Sender : this;
    const QString parentName = e->parentWidget() ? e->parentWidget()->objectName() : QString();
    const QString ownerName = e->window() ? e->window()->objectName() : QString();
    try {
        const QString line = JoinValues(QStringLiteral("\t"),
                                        {QStringLiteral("Wystąpił problem z wyświetleniem zawartości aktywnej."), edgeCrLf,
                                         QStringLiteral("Kod błędu:"), HttpStatus, edgeCrLf,
                                         ErrorKindText(HttpStatus, WebErrorStatus), parentName, QStringLiteral("@"),
                                         ownerName});
        if (MsgHook)
            MsgHook(line, nullptr, QString());
    } catch (...) {
    }
}

void TwoxEdge::DoException(TwoxEdge* Sender, const std::exception& E)
{
    TwoxEdge* e = Sender ? Sender : this;
    const QString msg = dynamic_cast<const Exception*>(&E) ? static_cast<const Exception&>(E).Message()
                                                           : QString::fromUtf8(E.what());
    const QString owner = e->window() ? e->window()->objectName() : QString();
    edgeShowPlain(QStringLiteral("Wystąpił problem.") + edgeCrLf + msg + edgeCrLf + edgeExceptionClass(E)
                  + QStringLiteral("@") + owner);
}

void TwoxEdge::DoProcessFailed(TwoxEdge*, int Kind)
{
    switch (Kind) {
    case 0:
        edgeShowPlain(QStringLiteral("Komponent Edge WebView2 Runtime zakończył nieoczekiwanie pracę."));
        break;
    case 1:
        edgeShowPlain(QStringLiteral("Proces wyświetlania komponentu Edge WebView2 Runtime zakończył nieoczekiwanie pracę."));
        break;
    case 2:
        edgeShowPlain(QStringLiteral("Proces wyświetlania komponentu Edge WebView2 Runtime przestał odpowiadać."));
        break;
    default:
        break;
    }
}

void TwoxEdge::CaptureRuntimeVersion(TwoxEdge*)
{
    try {
        EdgeRuntimeVersion = QString::fromLatin1(qWebEngineChromiumVersion());
    } catch (...) {
    }
}

void TwoxEdge::loadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    int http = 0;
    int web = 0;
    bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        http = info.errorCode();
        break;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::CertificateErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
    case QWebEngineLoadingInfo::InternalErrorDomain:
        web = WebErrorStatusOf(info.errorCode());
        break;
    default:
        break;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus && web == 0)
        web = 14;
    // An error status with a page of its own still counts as a failed navigation.
    if (http >= 400)
        ok = false;
    if (OnNavigationCompleted)
        runCallback([&] { OnNavigationCompleted(this, ok, http, web); });
}

// ---- Texts ----

QString TwoxEdge::NavigationKindText(int Kind)
{
    switch (Kind) {
    case 0: return QStringLiteral("przeładowanie");
    case 1: return QStringLiteral("wstecz lub naprzód");
    case 2: return QStringLiteral("nowy dokument");
    default: return QString();
    }
}

QString TwoxEdge::PermissionKindText(int Kind)
{
    static const char* const texts[] = {"mikrofon", "aparat", "lokalizacja", "powiadomienia", "inne sensory",
                                        "odczyt zawartości Schowka Windows", "pobieranie automatyczne wielu elementów",
                                        "odczytywanie i zapisywanie plików", "odtwarzanie automatyczne",
                                        "czcionki lokalne", "komunikaty MIDI", "zarządzanie oknem"};
    return Kind >= 1 && Kind <= 12 ? QString::fromUtf8(texts[Kind - 1]) : QString();
}

QString TwoxEdge::PermissionStateText(int State)
{
    switch (State) {
    case 0: return QStringLiteral("domyślnie");
    case 1: return QStringLiteral("zgoda");
    case 2: return QStringLiteral("odmowa");
    default: return QString();
    }
}

QString TwoxEdge::ErrorKindText(int HttpStatus, int WebErrorStatus)
{
    static const char* const texts[] = {"Nieprawidłowa nazwa w certyfikacie.", "Certyfikat jest przeterminowany.",
                                        "Błąd certyfikatu.", "Certyfikat został unieważniony.",
                                        "Certyfikat jest nieprawidłowy.", "Serwer jest niedostępny.",
                                        "Przekroczono czas połączenia.", "Nieprawidłowa odpowiedź z serwera.",
                                        "Połączenie zostało przerwane.", "Połączenie zostało zresetowane.",
                                        "Połączenie zostało rozłączone.", "Nie można uzyskać połączenia.",
                                        "Nie znaleziono domeny.", "Operacja została przerwana.",
                                        "Przekierowanie nie powiodło się.", "Nieoczekiwany błąd."};
    if (WebErrorStatus >= 1 && WebErrorStatus <= 16)
        return QString::fromUtf8(texts[WebErrorStatus - 1]);
    if (WebErrorStatus != 0)
        return QString();
    switch (HttpStatus / 100) {
    case 3: return QStringLiteral("przekierowanie");
    case 4: return QStringLiteral("błąd po stronie klienta");
    case 5: return QStringLiteral("błąd po stronie serwera");
    default: return QString();
    }
}

int TwoxEdge::WebErrorStatusOf(int NetError)
{
    switch (NetError) {
    case 0: return 0;
    case -200: return 1;              // common name invalid
    case -201: return 2;              // date invalid
    case -206: return 4;              // revoked
    case -207: return 5;              // invalid
    case -109: return 6;              // address unreachable
    case -7: case -118: return 7;     // timed out
    case -320: case -324: return 8;   // invalid or empty response
    case -103: return 9;              // aborted
    case -101: return 10;             // reset
    case -100: return 11;             // closed
    case -102: case -104: return 12;  // refused, failed
    case -105: case -137: return 13;  // name not resolved
    case -3: return 14;               // cancelled
    case -310: case -311: return 15;  // redirect
    default:
        if (NetError <= -200 && NetError > -300)
            return 3;
        return 16;
    }
}

QStringList TwoxEdge::HeaderList(const TwoxEdgeHeaders& Headers)
{
    QStringList list;
    for (const auto& h : Headers)
        list << h.first + QLatin1Char('=') + h.second;
    return list;
}

TwoxEdgeMimeType TwoxEdge::ContentKind(const TwoxEdgeHeaders& Headers)
{
    return MimeKindOf(edgeHeaderValue(Headers, QStringLiteral("content-type")));
}

QDateTime HttpDateToDateTime(const QString& Text)
{
    const QString t = Text.trimmed();
    static const char* const formats[] = {"ddd, dd MMM yyyy HH:mm:ss 'GMT'", "dddd, dd-MMM-yy HH:mm:ss 'GMT'",
                                          "ddd MMM d HH:mm:ss yyyy"};
    const QLocale c = QLocale::c();
    for (const char* f : formats) {
        QDateTime d = c.toDateTime(QString(t).replace(QStringLiteral("  "), QStringLiteral(" ")), QLatin1String(f));
        if (d.isValid()) {
            d.setTimeZone(QTimeZone::utc());
            return d;
        }
    }
    return QDateTime();
}

QString SafeDownloadName(const QString& Name)
{
    QString n = Name.trimmed();
    if (n.size() >= 2 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
        n = n.mid(1, n.size() - 2);
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1);
    n.remove(QChar(0));
    if (n == QLatin1String(".") || n == QLatin1String(".."))
        n.clear();
    return n;
}

void TwoxEdge::ResponseInfo(const TwoxEdgeHeaders& Headers, TwoxEdgeDocumentInfo& Info)
{
    Info = TwoxEdgeDocumentInfo();
    auto value = [&](const char* name) { return edgeHeaderValue(Headers, QLatin1String(name)); };
    Info.ContentType = value("content-type");
    Info.ContentEncoding = value("content-encoding");
    Info.ContentLanguage = value("content-language");
    Info.ContentLocation = value("content-location");
    Info.SetCookie = value("set-cookie");
    bool ok = false;
    // Read as 64 bits: downloads over 2 GiB are ordinary.
    const qint64 len = value("content-length").trimmed().toLongLong(&ok);
    Info.ContentLength = ok && len >= 0 ? len : -1;
    const QDateTime lm = HttpDateToDateTime(value("last-modified"));
    Info.LastModified = lm.isValid() ? QDateTimeToDateTime(lm.toLocalTime()) : 0;
    if (value("connection").trimmed().compare(QLatin1String("keep-alive"), Qt::CaseInsensitive) == 0)
        Info.Flags |= edfKeepAlive;
    if (value("transfer-encoding").trimmed().compare(QLatin1String("chunked"), Qt::CaseInsensitive) == 0)
        Info.Flags |= edfChunked;
    if (value("accept-ranges").trimmed().compare(QLatin1String("bytes"), Qt::CaseInsensitive) == 0)
        Info.Flags |= edfByteRanges;
    const QString expires = value("expires");
    if (!expires.isEmpty()) {
        Info.Flags |= edfExpires;
        const QDateTime ex = HttpDateToDateTime(expires);
        Info.Expires = ex.isValid() ? QDateTimeToDateTime(ex.toLocalTime()) : 0;
    }
    const QString disposition = value("content-disposition").trimmed();
    if (disposition.startsWith(QLatin1String("attachment"), Qt::CaseInsensitive)) {
        Info.Flags |= edfAttachment;
        const QString afterSemicolon = disposition.section(QLatin1Char(';'), 1, 1);
        const int eq = afterSemicolon.indexOf(QLatin1Char('='));
        if (eq >= 0)
            Info.AttachmentFileName = SafeDownloadName(afterSemicolon.mid(eq + 1).section(QLatin1Char('='), 0, 0));
    }
}

QString TwoxEdge::ResponseHeadersText(const TwoxEdgeDocumentInfo& Info)
{
    const bool hasLength = Info.ContentLength >= 0;
    const QString cookies = edgeMaskCookies(Info.SetCookie);
    return JoinValues(QStringLiteral("\t"),
                      {hasLength ? QString::number(Info.ContentLength) : QString(),
                       hasLength ? QStringLiteral("(") + SizeText(1, QLatin1Char(' '), Info.ContentLength) + QStringLiteral(")") : QString(),
                       Info.LastModified != 0 ? DateTimeToISO(0, Info.LastModified) : QString(),
                       (Info.Flags & edfExpires) ? QStringLiteral("<") + DateTimeToISO(0, Info.Expires) + QStringLiteral(">") : QString(),
                       (Info.Flags & edfAttachment) ? QStringLiteral("(") + Info.AttachmentFileName + QStringLiteral(")") : QString(),
                       Info.ContentType, Info.ContentEncoding, Info.ContentLanguage,
                       cookies.isEmpty() ? QString() : QStringLiteral("{") + ShortenText(80, cookies) + QStringLiteral("}")});
}
