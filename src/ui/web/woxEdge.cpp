/*
 * Runs a browser page inside a widget, from the check whether the engine may start to the reports
 * of its loads, downloads and failures. PrzygotujSilnikPrzegladarki must run before the first
 * control, since it settles the sandbox and the reason for having no pages. SetActive makes the
 * page, gives it guarded callbacks and later, from the event loop, opens the waiting address and
 * calls OnActive. Contents go in through loadDocument or SetUri, and load results come back
 * through loadingChanged. The static helpers turn codes and response headers into texts and
 * records.
 */
#include "ui/web/woxEdge.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSizeF>
#include <QTimeZone>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Empty until the first document has loaded, when CaptureRuntimeVersion stores the engine's
// Chromium version here.
QString EdgeRuntimeVersion;
bool EdgeNewVersionAvailable = false;
std::function<bool()> EdgeDebugModeHook;

// With no hook set, debug mode is off.
bool EdgeDebugMode() { return EdgeDebugModeHook && EdgeDebugModeHook(); }

namespace {

const QString edgeCrLf = QStringLiteral("\r\n");

// The host of a folder as a URL can carry it: a folder name with Polish letters may outgrow a
// host label once in punycode, and is then named by its digest instead.
QString edgeHostFolderu(const QString& folder, int maxLen)
{
    const QString host = VirtualHostName(folder, maxLen);
    if (!QUrl::toAce(host).isEmpty())
        return host;
    // The digest is taken of the whole folder path, not of the shortened host, so folders with the
    // same ending get different names and one folder gets the same name each time. The result is
    // "f", 32 hex digits and ".example", 41 characters in all.
    const QByteArray skrot = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("f") + QString::fromLatin1(skrot) + QStringLiteral(".example");
}

QString edgeExceptionClass(const std::exception& e)
{
    // The program's own exceptions name their class. For others the text is the runtime's type
    // name, whose form the language does not fix: good for a report, not for comparing.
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
    // A JSON document takes only an object or an array at its top, so a bare text is wrapped in an
    // array to get its quotes and escapes, and the brackets are then cut off: ab becomes ["ab"]
    // and then "ab" with its quotes.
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
    // Header names are compared without regard to case. The first match wins, and a missing header
    // looks the same as an empty one.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QString();
}

// Cookie values are secrets of the session: the summary names the cookies only.
QString edgeMaskCookies(const QString& setCookie)
{
    QStringList names;
    // Several cookies come as lines of one text. "sid=a1; Path=/" followed by the line "lang=pl"
    // gives "sid=***; lang=***": the name stands before the first semicolon, and the attributes
    // after it are dropped.
    const QStringList cookies = setCookie.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& c : cookies) {
        const QString first = c.section(QLatin1Char(';'), 0, 0).trimmed();
        const int eq = first.indexOf(QLatin1Char('='));
        // A cookie with no "=" or nothing before it is left out, as its text could be the value
        // itself.
        if (eq > 0)
            names << first.left(eq).trimmed() + QStringLiteral("=***");
    }
    return names.join(QStringLiteral("; "));
}

} // namespace

// The result is not needed: getting the engine registers the scheme as a side effect, and that has
// to happen before the first profile is made.
void RegisterWoxEdgeScheme() { SilnikPrzegladarki(); }

namespace {

QString& powodBrakuPrzegladarki()
{
    // An empty text means that the engine may be started. PrzygotujSilnikPrzegladarki writes it,
    // and the controls read it before they ask for the engine.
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
    // _exit ends the child without running exit handlers or flushing buffers copied from the
    // parent. Its status carries the answer: 0 when the namespaces could be made, 1 when not.
    if (dziecko == 0)
        ::_exit(::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET) == 0 ? 0 : 1);
    int stan = 0;
    // A signal may interrupt the wait; without the repeat the child would be left unreaped and
    // stan unset.
    while (::waitpid(dziecko, &stan, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as a refusal.
    return WIFEXITED(stan) && WEXITSTATUS(stan) == 0;
}

bool piaskownicaWylaczonaJuz()
{
    const QByteArray wylacz = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // The value "0" counts as not disabled, like a variable that is not set.
    if (!wylacz.isEmpty() && wylacz != "0")
        return true;
    // The flags are compared as whole words, so a longer flag that merely begins the same way does
    // not count.
    return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--no-sandbox");
}

} // namespace

// Decides from its three arguments alone, reading nothing from the system. A sandbox already off
// needs no change, root gets it turned off, and a plain user without namespaces gets a reason
// instead of a browser: (false, false, false) fills PowodBraku, (false, false, true) leaves the
// decision as it starts.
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
    // The GL context the engine's pages share is made when the engine is first loaded (not
    // here: the application would make it at once, and open the GL driver at every start); its
    // module sets the graphics API as it loads.
    const bool root = ::geteuid() == 0;
    const bool wylaczona = piaskownicaWylaczonaJuz();
    // The namespace test forks a process, so it runs only when its answer counts: for root, or
    // with the sandbox already off, the || stops before it and passes true.
    const TDecyzjaPiaskownicy d = DecyzjaPiaskownicy(root, wylaczona, root || wylaczona || przestrzenieNazwDostepne());
    // The engine reads this variable when it starts, so it has to be set before a control loads
    // the module.
    if (d.WylaczPiaskownice)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    powodBrakuPrzegladarki() = d.PowodBraku;
}

QString PowodBrakuPrzegladarki() { return powodBrakuPrzegladarki(); }

QString EdgeCacheFolder()
{
    // One folder per user: the engine keeps cookies and logins of outside applications there.
    QString folder = platform::Folders::userDataFolder();
    // The slash is needed twice: for the name appended below, and in the result, since the profile
    // appends its own subfolder names to it directly.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("WebView2-cache/");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

QString VirtualHostName(const QString& Folder, int MaxLen)
{
    // Spaces, colons and both slashes become hyphens, and then all hyphens go, also those of the
    // folder's own name. Of a long name the end is kept: "/srv/my files/docs" gives
    // "srvmyfilesdocs", and with MaxLen 8 "ilesdocs.example". A MaxLen of 0 or less sets no limit,
    // and the ending is not counted in it.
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
    // tells the window before it is first shown. A control is made to show pages, so the
    // engine's module is loaded now; without it the control shows why there are no pages.
    if (PowodBrakuPrzegladarki().isEmpty())
        if (IwoxSilnikPrzegladarki* silnik = SilnikPrzegladarki())
            silnik->DodajPodpowiedzPowierzchni(this);
    // An owner may put its own handler here; the version is then recorded only if that handler
    // calls CaptureRuntimeVersion.
    OnDomContentLoaded = [this](TwoxEdge* s) { CaptureRuntimeVersion(s); };
}

TwoxEdge::~TwoxEdge()
{
    // The page must go before its profile; the profile outlives every control.
    strona_.reset();
}

QWidget* TwoxEdge::View() const { return strona_ ? strona_->Widok() : nullptr; }

QObject* TwoxEdge::Profile() const { return strona_ ? strona_->Profil() : nullptr; }

QString TwoxEdge::ProfileName() const { return strona_ ? strona_->NazwaProfilu() : QString(); }

QString TwoxEdge::ProfileFolder() const { return strona_ ? strona_->FolderProfilu() : QString(); }

bool TwoxEdge::ProfilePrivate() const { return strona_ && strona_->ProfilPrywatny(); }

// Without a page this is 0, which is also a real level; Active() tells the two apart.
int TwoxEdge::TrackingPrevention() const { return strona_ ? strona_->OchronaPrzedSledzeniem() : 0; }

// Without a page the call does nothing and is not remembered. The level is kept with the profile,
// so it also changes for other controls on the same data folder.
void TwoxEdge::SetTrackingPrevention(int Level)
{
    if (strona_)
        strona_->UstawOchronePrzedSledzeniem(Level);
}

QString TwoxEdge::DownloadFolder() const { return strona_ ? strona_->FolderPobierania() : QString(); }

void TwoxEdge::SetDownloadFolder(const QString& Folder)
{
    requireActive("SetDownloadFolder");
    // The folder is set on the shared profile, so it also applies to later downloads of the other
    // controls that use it.
    strona_->UstawFolderPobierania(Folder);
}

void TwoxEdge::SetJavaScript(bool Enabled)
{
    requireActive("SetJavaScript");
    strona_->UstawJavaScript(Enabled);
}

void TwoxEdge::AddStartScript(const QString& Name, const QString& Source)
{
    requireActive("AddStartScript");
    strona_->DodajSkryptStartowy(Name, Source);
}

void TwoxEdge::AttachChannel(const QString& Name, QObject* Obiekt)
{
    requireActive("AttachChannel");
    strona_->PodlaczKanal(Name, Obiekt);
}

bool TwoxEdge::HasChannel() const { return strona_ && strona_->MaKanal(); }

// Called first by methods that then use strona_ without a test. The most telling reason is thrown:
// the one found at the start, then the error of loading the engine, and last that the control is
// merely inactive, with the method's name. The engine may be loaded here just to learn its error.
void TwoxEdge::requireActive(const char* what) const
{
    if (!strona_ && !PowodBrakuPrzegladarki().isEmpty())
        throw Exception(PowodBrakuPrzegladarki());
    if (!strona_) {
        QString blad;
        if (!SilnikPrzegladarki(&blad))
            throw Exception(blad);
    }
    if (!strona_)
        throw Exception(QStringLiteral("Przeglądarka nie jest aktywna (%1).").arg(QLatin1String(what)));
}

// Handlers are called from Qt's signal code, which exceptions must not pass through, so they stop
// here. Without OnException the error is dropped; an exception not derived from std::exception is
// not caught.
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

// Makes or destroys the page; the profile stays for the next one. When the engine cannot run, the
// control shows the reason and stays inactive without throwing, so a caller that needs the page
// has to check Active() afterwards.
void TwoxEdge::SetActive(bool Value)
{
    if (Value == Active())
        return;
    if (!Value) {
        strona_.reset();
        return;
    }
    if (const QString powod = PowodBrakuPrzegladarki(); !powod.isEmpty()) {
        pokazBrakPrzegladarki(powod);
        return;
    }
    QString blad;
    IwoxSilnikPrzegladarki* silnik = SilnikPrzegladarki(&blad);
    if (!silnik) {
        pokazBrakPrzegladarki(blad);
        return;
    }
    // the page's events come back through a guard: a handler may close the control's window
    QPointer<TwoxEdge> self(this);
    TwoxEdgeZdarzeniaStrony z;
    // Read at each dialog, so a change of DefaultScriptDialogs acts at once without
    // ApplyEngineSettings. For a control that is gone the answer is no.
    z.DialogiSkryptow = [self] { return self && self->Settings.DefaultScriptDialogs; };
    z.Nawigacja = [self](const QUrl& url, int rodzaj, bool uzytkownik, bool przekierowanie) {
        bool cancel = false;
        if (!self)
            return true;
        // Navigation is filled before the handler runs, so the handler can read the kind and
        // origin of the request there. Id grows with each main-frame request, also one that is
        // then cancelled.
        self->Navigation.Id += 1;
        self->Navigation.Kind = rodzaj;
        self->Navigation.UserInitiated = uzytkownik;
        self->Navigation.Redirect = przekierowanie;
        if (self->OnNavigationStarting)
            self->OnNavigationStarting(self, url, cancel);
        // The page expects true to go on, the handler sets cancel to stop, hence the negation.
        // With no handler cancel stays false and the navigation goes on.
        return !cancel;
    };
    z.NawigacjaRamki = [self](const QUrl& url) {
        if (self && self->OnFrameNavigationStarting)
            self->runCallback([&] { self->OnFrameNavigationStarting(self, url); });
    };
    z.TekstStanu = [self](const QString& tekst) {
        if (!self)
            return;
        self->statusBarText_ = tekst;
        if (self->OnStatusBarTextChanged)
            self->runCallback([&] { self->OnStatusBarTextChanged(self, tekst); });
    };
    // The new address is not passed on; a handler can read it from Uri(). The flag tells whether
    // the change came during a load.
    z.ZmianaAdresu = [self](const QUrl&, bool nowy) {
        if (self && self->OnSourceChanged)
            self->runCallback([&] { self->OnSourceChanged(self, nowy); });
    };
    z.Uprawnienia = [self](const QUrl& zrodlo, int rodzaj) {
        if (self && self->OnPermissionRequested)
            self->runCallback([&] { self->OnPermissionRequested(self, zrodlo, rodzaj); });
    };
    z.DialogSkryptu = [self](const TwoxEdgeDialogSkryptu& d) {
        if (self && self->OnScriptDialogOpening)
            self->runCallback([&] { self->OnScriptDialogOpening(self, d); });
    };
    z.BladCertyfikatu = [self](const TwoxEdgeBladCertyfikatu& b) {
        if (self && self->OnServerCertificateError)
            self->runCallback([&] { self->OnServerCertificateError(self, b); });
    };
    z.Zaladowana = [self](bool ok, bool stopped, int http, int net) {
        if (self)
            self->loadingChanged(ok, stopped, http, net);
    };
    z.DomGotowy = [self] {
        if (self && self->OnDomContentLoaded)
            self->runCallback([&] { self->OnDomContentLoaded(self); });
    };
    // The event carries no kind, so it is reported as 1, the lost display process in
    // DoProcessFailed.
    z.ProcesPadl = [self] {
        if (self && self->OnProcessFailed)
            self->runCallback([&] { self->OnProcessFailed(self, 1); });
    };
    z.DrukujProsi = [self] {
        if (self)
            self->runCallback([&] { self->drukujNaWybranej(); });
    };
    z.Pobranie = [self](TwoxEdgePobranie& p) {
        // Starts as a refusal: a download goes on only when the handler returns true, and a
        // handler that throws refuses it too. p is passed by reference, so the handler's folder
        // and file name reach the engine.
        bool wez = false;
        if (self && self->OnPobranie)
            self->runCallback([&] { wez = self->OnPobranie(self, p); });
        return wez;
    };
    // An owner's DataFolder gives the page another profile, with cookies and logins of its own.
    // Like EdgeCacheFolder's result it has to end with a slash.
    const QString folder = DataFolder.isEmpty() ? EdgeCacheFolder() : DataFolder;
    // The callbacks are moved into the page here, so each must be assigned above this line. The
    // download folder counts only when this data folder's profile is first made.
    strona_ = silnik->NowaStrona(this, folder, platform::Folders::desktopFolder(), std::move(z));
    QWidget* widok = strona_->Widok();
    widok->setGeometry(rect());
    // A child made after its parent is already visible stays hidden until it is shown.
    widok->show();
    ApplyEngineSettings();
    // Run from the event loop, so the code after SetActive(true) can still set handlers. The
    // control or its page may be gone by then, hence the check. The waiting address goes first, so
    // one set in OnActive replaces it.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->strona_)
            return;
        if (!self->pendingUri_.isEmpty()) {
            const QUrl u = self->pendingUri_;
            // Cleared before use, so the next activation does not open the old address again.
            self->pendingUri_.clear();
            self->strona_->UstawAdres(u);
        }
        if (self->OnActive)
            self->runCallback([&] { self->OnActive(self); });
    });
}

// The engine is never started here: the control says why in the place of the page.
void TwoxEdge::pokazBrakPrzegladarki(const QString& Powod)
{
    // The label is found by its name, so repeated failures reuse one label and change only its
    // text; resizeEvent finds it the same way.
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
    // No layout manages the page or the label, so both are stretched to the control by hand.
    if (strona_)
        strona_->Widok()->setGeometry(rect());
    if (auto* napis = findChild<QLabel*>(QStringLiteral("edgeBrakPrzegladarki"), Qt::FindDirectChildrenOnly))
        napis->setGeometry(rect());
}

// Only these two settings are pushed to the page, and it does not watch Settings: after changing
// them this has to be called. Without a page nothing happens, and SetActive calls it for a new
// one.
void TwoxEdge::ApplyEngineSettings()
{
    if (strona_)
        strona_->UstawSilnik(Settings.BuiltInErrorPage, Settings.DefaultContextMenus);
}

QUrl TwoxEdge::Uri() const { return strona_ ? strona_->Adres() : pendingUri_; }

// Before activation the address waits in pendingUri_, where the last one set wins, and Uri()
// returns it meanwhile.
void TwoxEdge::SetUri(const QUrl& Value)
{
    if (strona_)
        strona_->UstawAdres(Value);
    else
        pendingUri_ = Value;
}

void TwoxEdge::NavigateToString(const QString& Html)
{
    requireActive("NavigateToString");
    // Recorded only after the check, so a call refused for want of a page leaves the previous
    // document in place.
    lastDocument_ = Html;
    // A virtual-host base lets a built page reach nothing local; pages are plain text with markup.
    strona_->UstawHtml(Html, QUrl(QStringLiteral("about:blank")));
}

// The result comes later, as JSON text: a script ending in 1 + 1 gives 2, a text keeps its quotes,
// and a script without a value gives null. Done is not called once the control is gone.
void TwoxEdge::ExecuteScript(const QString& Script, std::function<void(const QString&)> Done)
{
    requireActive("ExecuteScript");
    QPointer<TwoxEdge> self(this);
    strona_->UruchomSkrypt(Script, [self, Done](const QVariant& v) {
        if (self && Done)
            self->runCallback([&] { Done(edgeJsonOf(v)); });
    });
}

void TwoxEdge::PrintToPdf(const QString& FileName, double WidthMm, double HeightMm, bool Landscape, double MarginMm,
                          std::function<void(bool)> Done)
{
    requireActive("PrintToPdf");
    // Width and height describe the upright sheet and the orientation turns it: 210 and 297 with
    // Landscape give a page 297 mm wide and 210 mm high. The one margin applies to all four sides.
    const QPageSize size(QSizeF(WidthMm, HeightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(size, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
    QPointer<TwoxEdge> self(this);
    strona_->DrukujDoPdf(FileName, layout, [self, Done](bool ok) {
        if (self && Done)
            self->runCallback([&] { Done(ok); });
    });
}

void TwoxEdge::SetVirtualHostNameToFileMapping(const QString& Host, const QString& FileName, int Access)
{
    requireActive("SetVirtualHostNameToFolderMapping");
    // Only the named file is served; the folder around it stays out of reach. Cross-origin
    // access is never granted, whatever the access kind.
    const QFileInfo fi(FileName);
    // requireActive has shown that a page exists, so the engine is loaded and the pointer is not
    // null. The file has to be shared before the page asks for its address, or the request is
    // answered as not found.
    SilnikPrzegladarki()->UdostepnijPlik(Host, fi.fileName(), fi.absoluteFilePath());
}

// ---- Page properties ----

QString TwoxEdge::DefaultCSS()
{
    // The list is built at the first call and joined anew at each one.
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

// Puts together a whole document without touching the control. Body and CSS go in as they are, so
// the caller passes finished markup and escapes the texts inside it; an empty CSS brings in
// DefaultCSS.
QString TwoxEdge::BuildPage(const QString& H1, const QString& Body, const QString& Title, const QString& CSS,
                            const QStringList& Scripts)
{
    const QString css = CSS.isEmpty() ? DefaultCSS() : CSS;
    QString scripts;
    // Escaping keeps a quote inside an address from ending the src attribute early.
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
    // Empty parts are dropped, so a page without heading or scripts has no blank lines in their
    // place; an empty title still leaves its pair of tags.
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(edgeCrLf);
}

void TwoxEdge::loadDocument(const QString& html) { NavigateToString(html); }

void TwoxEdge::rebuildPage()
{
    // With no body or no page the setters only store their value. A new page is therefore built
    // cheapest by setting CSS, heading and title first and the body last: that is one load, while
    // each later change loads the page again.
    if (!body_.isEmpty() && Active())
        loadDocument(BuildPage(h1_, body_, title_, css_));
}

// Takes a style text, the path of a style sheet, or nothing for the default rules. A value with a
// carriage return is taken as text without asking the disk, and so is one that names no existing
// file. A file that cannot be opened gives the default rules.
void TwoxEdge::SetCSS(const QString& Value)
{
    if (Value.isEmpty()) {
        css_ = DefaultCSS();
    } else if (!Value.contains(QLatin1Char('\r')) && QFileInfo(Value).isFile()) {
        QFile f(Value);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // a style sheet from the program's own files is Windows-1250, a newer one UTF-8
            QStringList lines = DecodeTextFile(f.readAll()).split(QLatin1Char('\n'));
            // A file ending in a line break splits into one empty line too many: "a\nb\n" gives a,
            // b and an empty text. Without the removal the style would end in a stray line break.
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

// Returns the host of the file's folder and shares this one file under it; another file of the
// folder needs its own call. An empty result means that there is no such file and nothing was
// shared. Without a page it throws, since sharing requires one.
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
    // This must be the scheme that the engine's module registers, or the request never reaches its
    // file handler.
    u.setScheme(QString::fromLatin1(EdgeVirtualScheme));
    u.setHost(host);
    u.setPath(QLatin1Char('/') + fileName);
    // The path is set as plain text and encoded only here, so "a b.pdf" becomes "a%20b.pdf"; the
    // handler decodes it again before it looks the name up.
    return u.toString(QUrl::FullyEncoded);
}
} // namespace

QString TwoxEdge::PdfUrl()
{
    if (pdf_.isEmpty())
        return QString();
    const QFileInfo fi(pdf_);
    // The host is shared and named in one step, so the address works as soon as it is returned. A
    // value that is no local file is taken as an address and returned unchanged.
    if (fi.isFile())
        return edgeHostUrl(MapFolderToHost(pdf_, 24, edgeAccessDenyCors), fi.fileName());
    return pdf_;
}

void TwoxEdge::SetPDF(const QString& Value)
{
    pdf_ = Value;
    const QString url = PdfUrl();
    if (url.isEmpty()) {
        // Clearing the PDF loads an empty document, so the previous one does not stay on screen.
        loadDocument(QString());
        return;
    }
    // Escaped for the attribute: an "&" in a web address would otherwise be read as the start of a
    // character entity.
    loadDocument(QStringLiteral("<embed width=\"100%\" height=\"100%\" src=\"") + url.toHtmlEscaped()
                 + QStringLiteral("\" style=\"margin:0px;padding:0px;overflow:hidden;display:block;\">"));
}

void TwoxEdge::SetXML(const QString& Value)
{
    xml_ = Value;
    // An empty value is only stored; the page keeps what it shows.
    if (!Value.isEmpty())
        loadDocument(Value);
}

void TwoxEdge::SetFileToNavigate(const QString& Value)
{
    // Tested before anything is stored, so a missing file leaves the earlier one in force. EAbort
    // ends the caller's action as well.
    if (!QFileInfo(Value).isFile())
        throw EAbort();
    fileToNavigate_ = Value;
    // The file is opened by its file address, without a virtual host, so this also works before
    // activation: SetUri then keeps the address waiting.
    SetUri(QUrl::fromLocalFile(QFileInfo(Value).absoluteFilePath()));
}

// Opens the file through a virtual host instead of a file address. The file is not tested first: a
// missing one is shared all the same, and the page's request then fails as not found. 96 leaves
// more of the folder in the host than the 24 used by PdfUrl.
void TwoxEdge::NavigateTo(const QString& FileName)
{
    requireActive("NavigateTo");
    const QFileInfo fi(FileName);
    const QString host = edgeHostFolderu(fi.absolutePath(), 96);
    SetVirtualHostNameToFileMapping(host, fi.absoluteFilePath(), edgeAccessDenyCors);
    SetUri(QUrl(edgeHostUrl(host, fi.fileName())));
}

// Prints to upright A4 with 10 mm margins. A given name is used without asking the user. The
// outcome goes to OnPrintedPDF after this method has returned.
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
    // A call from the program fails loudly without a page, while drukujNaWybranej itself just
    // returns, as it may run for a page's own request.
    requireActive("Drukuj");
    drukujNaWybranej();
}

void TwoxEdge::DrukujA4DoPdf(const QString& FileName, bool Landscape, std::function<void(bool)> Done)
{
    QPointer<TwoxEdge> self(this);
    PrintToPdf(FileName, 210, 297, Landscape, 10, [self, FileName, Done](bool ok) {
        // The finished file replaces the page on screen, but only after success; after a failure
        // the printed page stays. Done gets the result in either case, later than this method
        // returns.
        if (self && ok)
            self->SetFileToNavigate(FileName);
        if (Done)
            Done(ok);
    });
}

void TwoxEdge::DrukujA4DoPdf(const QString& FileName, bool Landscape, QWidget* Papier, QWidget* Pdf, bool PdfPotem,
                             std::function<void(bool)> Done)
{
    // The two widgets may be destroyed while the engine is still printing, so they are held by
    // guarded pointers and tested. Papier is shown again and Pdf set to PdfPotem whether or not
    // printing succeeded.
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
    // DoActive copies this flag into DefaultScriptDialogs for a Flat control, so clearing it keeps
    // the dialogs off when the control is activated later.
    scriptEnabled_ = false;
    ApplyEngineSettings();
}

// The engine prints only through the view: the page's window.print() merely asks for it.
void TwoxEdge::drukujNaWybranej()
{
    if (!strona_)
        return;
    // A member and not a local: the engine prints after this method has returned and needs the
    // printer until it has finished.
    drukarka_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(drukarka_.get(), window());
    // The dialog runs an event loop in which the page may be closed, so strona_ is tested again.
    if (dialog.exec() != QDialog::Accepted || !strona_)
        return;
    // Printed to a file, the page is written by the engine's own PDF writer, its text kept as
    // text, on the sheet and in the orientation chosen; the engine's print to a printer would
    // render every page as one picture.
    if (drukarka_->outputFormat() == QPrinter::PdfFormat && !drukarka_->outputFileName().isEmpty()) {
        const QString plik = drukarka_->outputFileName();
        const QPageLayout wybrany = drukarka_->pageLayout();
        // The page size is that of the upright sheet whatever the orientation, which is the form
        // PrintToPdf expects; the orientation goes along as its own flag.
        const QSizeF arkusz = wybrany.pageSize().size(QPageSize::Millimeter);
        // The callback holds only the file name and shows a message only on failure.
        PrintToPdf(plik, arkusz.width(), arkusz.height(), wybrany.orientation() == QPageLayout::Landscape, 10, [plik](bool ok) {
            if (!ok)
                MsgErrorJoin({QStringLiteral("Nie udało się wydrukować do pliku PDF."), QStringLiteral("\r\n"), plik});
        });
        return;
    }
    strona_->Drukuj(drukarka_.get());
}

QString TwoxEdge::GetRuntimeVersion() const
{
    requireActive("GetRuntimeVersion");
    return SilnikPrzegladarki()->WersjaChromium();
}

// ---- Activation and handlers ----

void TwoxEdge::Activate()
{
    // The handlers are installed once. A later call only opens AutoNavigateTo again, and only if
    // there is a page; making the page is left to SetActive.
    if (handlersInstalled_) {
        if (Active() && !AutoNavigateTo.isEmpty())
            SetUri(QUrl(AutoNavigateTo));
        return;
    }
    // A page keeps the profile it was made with, so the folder is changed only while there is
    // none.
    if (!Active())
        DataFolder = EdgeCacheFolder();
    // Only empty handlers are filled, here and below, so those an owner set earlier stay. They
    // call the Do methods, which an owner's own handler can also call to keep the default
    // behaviour.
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

// Opens an address in one call. On a new control Activate installs the handlers, SetActive makes
// the page, and DoActive opens Address from the event loop. On an active control with its handlers
// in place Activate opens it at once and SetActive returns without effect. With ActivateNow false
// the address waits for a later activation.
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
    // Without a page nothing is changed, the settings included.
    if (!Active())
        return;
    Settings.HostObjectsAllowed = false;
    Settings.DefaultScriptDialogs = true;
    scriptEnabled_ = true;
    Settings.WebMessages = false;
    // The context menu follows debug mode as it is at this call; a later change of the mode needs
    // another call.
    Settings.DefaultContextMenus = EdgeDebugMode();
    Settings.DevTools = EdgeDebugMode();
    Settings.BuiltInErrorPage = false;
    Settings.StatusBar = false;
    ApplyEngineSettings();
}

void TwoxEdge::DoActive(TwoxEdge* Sender)
{
    TwoxEdge* e = Sender ? Sender : this;
    // The settings of a Flat control are applied before the address is opened, so its first
    // document already runs under them. OnGotActivated comes last, when the navigation has been
    // asked for.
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

QString TwoxEdge::StronaBezPolaczenia(const QUrl& Adres, int WebErrorStatus)
{
    // The status is passed as 0, so the reason comes from the network error alone. A code without
    // a text leaves just the general advice. The reason and the address are escaped, since the
    // address may hold characters that count as markup.
    const QString powod = ErrorKindText(0, WebErrorStatus);
    return QStringLiteral("<!DOCTYPE html><html lang=\"pl\"><head><meta charset=\"utf-8\"><style>body { font-family: sans-serif; "
                          "margin: 24px; }</style></head><body><h2>Nie udało się otworzyć tej strony.</h2><p>") +
           (powod.isEmpty() ? QString() : powod.toHtmlEscaped() + QStringLiteral(" ")) +
           QStringLiteral("Strona jest w internecie, a program nie może się z nią połączyć. Sprawdź połączenie z internetem i "
                          "otwórz ją ponownie.</p><p>") +
           Adres.toDisplayString().toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

void TwoxEdge::DoNavigationCompleted(TwoxEdge* Sender, bool Success, int HttpStatus, int WebErrorStatus)
{
    // A wait cursor set before the load ends here whatever the outcome; with no override cursor
    // set the call does nothing.
    QApplication::restoreOverrideCursor();
    TwoxEdge* strona = Sender ? Sender : this;
    // A page of the internet that could not be reached (offline, no such host, timed out) says so
    // instead of staying blank.
    static const QList<int> bezPolaczenia{6, 7, 10, 11, 12, 13};
    // A status of 0 means that no server answered. Error -106 arrives as 12 and shows the page; a
    // 404 does not, as the server was reached and may have sent a page of its own.
    if (!Success && HttpStatus == 0 && bezPolaczenia.contains(WebErrorStatus) && strona->Active()) {
        const QUrl adres = strona->Uri();
        // Only web addresses get the text about the connection. The replacement page itself loads
        // successfully, so it does not lead back here.
        if (adres.scheme() == QLatin1String("http") || adres.scheme() == QLatin1String("https"))
            strona->NavigateToString(StronaBezPolaczenia(adres, WebErrorStatus));
    }
    // Only an HTTP error is reported below: a network failure has status 0 and ends here, and so
    // does a load aborted on the way, 9.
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
        // The report goes to the hook alone; without one the error is not shown. What the hook
        // throws is swallowed, so that reporting cannot break the navigation event.
        if (MsgHook)
            MsgHook(line, nullptr, QString());
    } catch (...) {
    }
}

void TwoxEdge::DoException(TwoxEdge* Sender, const std::exception& E)
{
    TwoxEdge* e = Sender ? Sender : this;
    // The program's own exceptions carry their text in Message(); for others what() is read as
    // UTF-8.
    const QString msg = dynamic_cast<const Exception*>(&E) ? static_cast<const Exception&>(E).Message()
                                                           : QString::fromUtf8(E.what());
    const QString owner = e->window() ? e->window()->objectName() : QString();
    edgeShowPlain(QStringLiteral("Wystąpił problem.") + edgeCrLf + msg + edgeCrLf + edgeExceptionClass(E)
                  + QStringLiteral("@") + owner);
}

void TwoxEdge::DoProcessFailed(TwoxEdge*, int Kind)
{
    // Page failures from SetActive arrive as 1. An unknown kind shows nothing.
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
    // Called when a document is ready; an error here is dropped because the version is only
    // information and must not disturb the page.
    try {
        if (IwoxSilnikPrzegladarki* silnik = SilnikPrzegladarki())
            EdgeRuntimeVersion = silnik->WersjaChromium();
    } catch (...) {
    }
}

// Turns the page's raw result into the codes that handlers see. A 404 gives ok false, http 404 and
// web 0; error -105 gives http 0 and web 13.
void TwoxEdge::loadingChanged(bool Succeeded, bool Stopped, int HttpStatus, int NetError)
{
    const int http = HttpStatus;
    int web = NetError != 0 ? WebErrorStatusOf(NetError) : 0;
    bool ok = Succeeded;
    // A load stopped without an error number still gets a reason, 14, the interrupted operation; a
    // real network error is kept instead.
    if (Stopped && web == 0)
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
    // The numbers are those the page sends with each navigation and that SetActive stores in
    // Navigation.Kind. An unknown one gives an empty text.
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
    // Kinds count from 1 and the array from 0, so 3 reads texts[2], "lokalizacja". Kind 0, a
    // permission the page does not tell apart, gives an empty text. The order of the array is
    // therefore fixed by the numbers.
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

// A network error takes precedence: the HTTP status is looked at only when WebErrorStatus is 0. So
// (404, 0) gives the client error text by 404 / 100 = 4, and (404, 7) the one for a timeout. A
// code above 16 or below 0 gives an empty text.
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

// Folds the engine's negative error numbers into the codes 0 to 16 that ErrorKindText and
// DoNavigationCompleted use, so a changed number here has to be changed there too. Several errors
// may share a code: -7 and -118 both give 7.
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
    case -102: case -104: case -106: return 12;  // refused, failed, no internet
    case -105: case -137: return 13;  // name not resolved
    case -3: return 14;               // cancelled
    case -310: case -311: return 15;  // redirect
    default:
        // The remaining numbers from -200 to -299 are certificate errors without a text of their
        // own, so -202 gives 3. Whatever is left gives 16, the unexpected error.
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
    // The names of days and months in headers are English, so they are read with the C locale and
    // not with the user's.
    const QLocale c = QLocale::c();
    for (const char* f : formats) {
        // The last format may pad a one-digit day with a second space, as in "Mar  4"; the pair is
        // reduced to one space so that the pattern fits.
        QDateTime d = c.toDateTime(QString(t).replace(QStringLiteral("  "), QStringLiteral(" ")), QLatin1String(f));
        if (d.isValid()) {
            // The text is parsed as clock time without a zone. Setting UTC keeps the hour and only
            // says which zone it belongs to, whereas a conversion would shift it.
            d.setTimeZone(QTimeZone::utc());
            return d;
        }
    }
    return QDateTime();
}

// Reduces a name sent by a server to a bare file name. A quoted "C:\tmp\a.pdf" gives a.pdf and
// "../../x.txt" gives x.txt. The result may be empty, as for ".." or a name ending in a slash, so
// a caller needs a name of its own for that case.
QString SafeDownloadName(const QString& Name)
{
    QString n = Name.trimmed();
    if (n.size() >= 2 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
        n = n.mid(1, n.size() - 2);
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1);
    // Null characters go before the test for dots, so that two dots with one between them are
    // still recognised as "..".
    n.remove(QChar(0));
    if (n == QLatin1String(".") || n == QLatin1String(".."))
        n.clear();
    return n;
}

void TwoxEdge::ResponseInfo(const TwoxEdgeHeaders& Headers, TwoxEdgeDocumentInfo& Info)
{
    // The record is emptied first: flags are only added below, and values from an earlier response
    // would otherwise remain.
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
    // -1 means that the length is not known, for a missing, unreadable or negative value; 0 is a
    // real length of an empty body.
    Info.ContentLength = ok && len >= 0 ? len : -1;
    const QDateTime lm = HttpDateToDateTime(value("last-modified"));
    // Headers give UTC, and the record holds local time. 0 stands for no date.
    Info.LastModified = lm.isValid() ? QDateTimeToDateTime(lm.toLocalTime()) : 0;
    if (value("connection").trimmed().compare(QLatin1String("keep-alive"), Qt::CaseInsensitive) == 0)
        Info.Flags |= edfKeepAlive;
    if (value("transfer-encoding").trimmed().compare(QLatin1String("chunked"), Qt::CaseInsensitive) == 0)
        Info.Flags |= edfChunked;
    if (value("accept-ranges").trimmed().compare(QLatin1String("bytes"), Qt::CaseInsensitive) == 0)
        Info.Flags |= edfByteRanges;
    const QString expires = value("expires");
    if (!expires.isEmpty()) {
        // Set even when the date cannot be read: "Expires: 0" sets the flag and leaves Expires at
        // 0, so the flag says that the header was present and not that the date is valid.
        Info.Flags |= edfExpires;
        const QDateTime ex = HttpDateToDateTime(expires);
        Info.Expires = ex.isValid() ? QDateTimeToDateTime(ex.toLocalTime()) : 0;
    }
    const QString disposition = value("content-disposition").trimmed();
    if (disposition.startsWith(QLatin1String("attachment"), Qt::CaseInsensitive)) {
        Info.Flags |= edfAttachment;
        // Only the part between the first and the second semicolon is read: from attachment;
        // filename="a.pdf"; size=5 it takes filename="a.pdf", and SafeDownloadName removes the
        // quotes. Without an "=" there the name stays as it was, with the attachment flag set.
        const QString afterSemicolon = disposition.section(QLatin1Char(';'), 1, 1);
        const int eq = afterSemicolon.indexOf(QLatin1Char('='));
        if (eq >= 0)
            Info.AttachmentFileName = SafeDownloadName(afterSemicolon.mid(eq + 1).section(QLatin1Char('='), 0, 0));
    }
}

QString TwoxEdge::ResponseHeadersText(const TwoxEdgeDocumentInfo& Info)
{
    // A length of 0 is still shown; only -1 leaves out both the number and the readable size.
    const bool hasLength = Info.ContentLength >= 0;
    const QString cookies = edgeMaskCookies(Info.SetCookie);
    // One line of tab-joined fields, told apart by their brackets: the size in round ones after
    // the plain length, the expiry date in angle ones, the attachment name in round ones and the
    // cookies in braces. The cookies come masked and shortened to 80, so their values do not get
    // into the text.
    return JoinValues(QStringLiteral("\t"),
                      {hasLength ? QString::number(Info.ContentLength) : QString(),
                       hasLength ? QStringLiteral("(") + SizeText(1, QLatin1Char(' '), Info.ContentLength) + QStringLiteral(")") : QString(),
                       Info.LastModified != 0 ? DateTimeToISO(0, Info.LastModified) : QString(),
                       (Info.Flags & edfExpires) ? QStringLiteral("<") + DateTimeToISO(0, Info.Expires) + QStringLiteral(">") : QString(),
                       (Info.Flags & edfAttachment) ? QStringLiteral("(") + Info.AttachmentFileName + QStringLiteral(")") : QString(),
                       Info.ContentType, Info.ContentEncoding, Info.ContentLanguage,
                       cookies.isEmpty() ? QString() : QStringLiteral("{") + ShortenText(80, cookies) + QStringLiteral("}")});
}
