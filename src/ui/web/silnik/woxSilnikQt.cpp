// The browser engine module: Qt WebEngine behind the classes of woxSilnikPrzegladarki.h. It
// links Qt and nothing of the program, so that loading it brings no second copy of the
// program's own state.
#include "ui/web/woxSilnikPrzegladarki.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPrinter>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSslCertificate>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <atomic>
#include <memory>

#include <sys/stat.h>

namespace {

// The scheme of the virtual hosts that serve local files (the control names it too).
const char* const schematHostow = "woxhost";

// host (lower case, as URLs carry it) → file name → full path of the one file served there.
QHash<QString, QHash<QString, QString>>& plikiHostow()
{
    // Built on first use and shared by the whole module: UdostepnijPlik fills it and ObslugaHostow
    // reads it. Nothing here removes an entry, so a file once shared stays reachable under its
    // host until the program ends.
    static QHash<QString, QHash<QString, QString>> mapa;
    return mapa;
}

// A host with Polish letters travels in its ASCII (punycode) form: the files are kept under
// that form, or a page from such a host is never found.
QString kluczHosta(const QString& host)
{
    // toAce gives an empty result for a name it cannot encode; such a host is kept lower-cased as
    // it stands. The writer and the reader of the table both go through this function, so
    // "Docs.Example" and "docs.example" meet under one key.
    const QByteArray ace = QUrl::toAce(host);
    return ace.isEmpty() ? host.toLower() : QString::fromLatin1(ace).toLower();
}

// Answers requests for the virtual hosts by exact lookup: the host picks a table and the path must
// be a key in it. The path is never joined to a folder, so only files entered in the table by name
// are read.
class ObslugaHostow : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        const auto host = plikiHostow().constFind(kluczHosta(url.host(QUrl::EncodeUnicode)));
        // mid(1) drops the leading slash, so "/raport%20A.pdf" is looked up as "raport A.pdf". A
        // path with a folder in it, such as "/x/a.pdf", becomes "x/a.pdf" and is found only if
        // stored under that very name.
        const QString name = url.path(QUrl::FullyDecoded).mid(1);
        if (host == plikiHostow().constEnd() || !host->contains(name)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* file = new QFile(host->value(name));
        // A file moved or deleted since it was shared still has its entry; opening it fails then,
        // and the page gets the same answer as for an unknown name.
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The engine reads from the file after this method has returned, so it cannot be deleted
        // here; it goes when the job is destroyed.
        connect(job, &QObject::destroyed, file, &QObject::deleteLater);
        const QByteArray mime = QMimeDatabase().mimeTypeForFile(file->fileName()).name().toLatin1();
        job->reply(mime, file);
    }
};

// The scheme must be known before the first profile, and a late call is ignored: the module
// registers it as it is first asked for its engine.
void zarejestrujSchemat()
{
    // schemeByName returns a scheme with an empty name when none is registered, so repeated calls
    // of the entry function do not register it twice.
    if (!QWebEngineUrlScheme::schemeByName(schematHostow).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(schematHostow);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Registry of the profiles of this process. wgFolderu finds the profile of a data folder and
// ochrona its tracking level; profilDla adds both entries, and both go together when the
// application quits.
struct Profile {
    QHash<QString, QWebEngineProfile*> wgFolderu;
    // tracking prevention of each profile for the run; "zrównoważone" until the user moves it.
    // The engine calls the cookie filter on its IO thread: the filter holds its own atomic
    // level and never reads this table, which only the window thread touches.
    QHash<const QWebEngineProfile*, std::shared_ptr<std::atomic<int>>> ochrona;
    // Made with the first profile and installed in each later one, since a single handler serves
    // all hosts.
    ObslugaHostow* obsluga = nullptr;
};

Profile& profile()
{
    static Profile p;
    return p;
}

// One profile per data folder, shared by all pages, kept with mode 0700.
QWebEngineProfile* profilDla(const QString& folder, const QString& folderPobierania)
{
    Profile& p = profile();
    // An existing profile is returned as it is: folderPobierania counts only when the profile is
    // made, and a later page on the same data folder shares the current download path.
    if (QWebEngineProfile* jest = p.wgFolderu.value(folder))
        return jest;
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // A profile with a storage name keeps its data on disk; one without a name would be private.
    // The name is the same for all folders, and the paths set below keep their data apart.
    auto* profil = new QWebEngineProfile(QStringLiteral("woxvelto"), qApp);
    // The subfolder name is appended directly, so folder must end with a slash: "/d/" gives
    // "/d/profile".
    profil->setPersistentStoragePath(folder + QStringLiteral("profile"));
    profil->setCachePath(folder + QStringLiteral("cache"));
    profil->setDownloadPath(folderPobierania);
    if (!p.obsluga)
        p.obsluga = new ObslugaHostow(qApp);
    profil->installUrlSchemeHandler(schematHostow, p.obsluga);
    // Profiles start at level 2. The table and the filter share the pointer, so the filter's copy
    // stays valid after the table entry is gone.
    auto poziom = std::make_shared<std::atomic<int>>(2);
    p.ochrona.insert(profil, poziom);
    // the profile's tracking prevention: a third-party site's cookies are refused from level 1 up
    profil->cookieStore()->setCookieFilter([poziom](const QWebEngineCookieStore::FilterRequest& r) {
        // First-party cookies pass at any level, third-party ones only at level 0, so levels 1, 2
        // and 3 act alike here. The level is a lone number with no other data to keep in step, so
        // relaxed order is enough.
        return !r.thirdParty || poziom->load(std::memory_order_relaxed) < 1;
    });
    // The profiles belong to qApp and die with it; dropping the entries first keeps later lookups
    // from returning a dead profile.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, profil, [folder, profil] {
        profile().wgFolderu.remove(folder);
        profile().ochrona.remove(profil);
    });
    p.wgFolderu.insert(folder, profil);
    return profil;
}

// Script dialogs and navigation go through the control's handlers.
class StronaSilnika : public QWebEnginePage {
public:
    // Only a reference to the handlers is kept, so their owner must outlive the page: StronaQt
    // owns both and deletes the page before its own members go.
    StronaSilnika(QWebEngineProfile* profil, QObject* rodzic, const TwoxEdgeZdarzeniaStrony& zdarzenia)
        : QWebEnginePage(profil, rodzic), z_(zdarzenia)
    {
    }

protected:
    // Qt's dialog blocks until the user closes it, and the handler is told afterwards. With
    // dialogs turned off the script goes on at once, but the handler still gets the text.
    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        if (dialogi())
            QWebEnginePage::javaScriptAlert(origin, msg);
        dialog(origin, 0, msg, QString(), QString(), true);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        // With dialogs off the && skips Qt's dialog and the script gets false, as if the user had
        // cancelled.
        const bool zgoda = dialogi() && QWebEnginePage::javaScriptConfirm(origin, msg);
        dialog(origin, 1, msg, QString(), QString(), zgoda);
        return zgoda;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* result) override
    {
        const bool zgoda = dialogi() && QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
        // The answer is read only after agreement; a cancelled prompt is reported with an empty
        // result next to the page's default text.
        dialog(origin, 2, msg, def, zgoda && result ? *result : QString(), zgoda);
        return zgoda;
    }
    // The engine asks here before it navigates, and false stops it. A frame's navigation is only
    // reported and goes on; for the main frame the handler decides, and without a handler the
    // navigation is allowed.
    bool acceptNavigationRequest(const QUrl& url, NavigationType typ, bool isMainFrame) override
    {
        if (!isMainFrame) {
            if (z_.NawigacjaRamki)
                z_.NawigacjaRamki(url);
            return true;
        }
        // Kinds are 0 for a reload, 1 for back or forward, 2 for anything else. A submitted form
        // gives 2 with the user flag set; a redirect gives 2 with that flag clear and the redirect
        // flag set.
        const int rodzaj = typ == NavigationTypeReload ? 0 : typ == NavigationTypeBackForward ? 1 : 2;
        const bool uzytkownik = typ == NavigationTypeLinkClicked || typ == NavigationTypeTyped || typ == NavigationTypeFormSubmitted;
        return !z_.Nawigacja || z_.Nawigacja(url, rodzaj, uzytkownik, typ == NavigationTypeRedirect);
    }

private:
    bool dialogi() const { return !z_.DialogiSkryptow || z_.DialogiSkryptow(); }
    void dialog(const QUrl& origin, int rodzaj, const QString& msg, const QString& def, const QString& wynik, bool zgoda)
    {
        if (!z_.DialogSkryptu)
            return;
        TwoxEdgeDialogSkryptu d;
        d.Adres = origin;
        d.Rodzaj = rodzaj;
        d.Tresc = msg;
        d.Domyslny = def;
        d.Wynik = wynik;
        d.Zgoda = zgoda;
        z_.DialogSkryptu(d);
    }
    const TwoxEdgeZdarzeniaStrony& z_;
};

// One page and its view behind the program's interface. Qt's signals become calls of the handlers
// in z_, each tested first because the control may leave it empty. The page is the context of its
// own signals' connections, so they end when it is deleted.
class StronaQt : public IwoxStronaPrzegladarki {
public:
    StronaQt(QWidget* rodzic, QWebEngineProfile* profil, TwoxEdgeZdarzeniaStrony zdarzenia) : z_(std::move(zdarzenia))
    {
        widok_ = new QWebEngineView(rodzic);
        // z_ is already filled by the initialiser list, which matters because the page takes a
        // reference to it. Page and view are siblings under rodzic, so deleting the view leaves
        // the page alive for its own delete.
        strona_ = new StronaSilnika(profil, rodzic, z_);
        widok_->setPage(strona_);
        // The built-in PDF viewer needs this attribute and the next one; otherwise a PDF is
        // offered as a download.
        strona_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
        strona_->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
        QObject::connect(strona_, &QWebEnginePage::loadingChanged, strona_, [this](const QWebEngineLoadingInfo& i) {
            zaladowana(i);
        });
        // The success flag is ignored, so this runs for failed loads too. Slots run in the order
        // of their connection, so the handler is called before laduje_ is cleared below.
        QObject::connect(strona_, &QWebEnginePage::loadFinished, strona_, [this](bool) {
            if (z_.DomGotowy)
                z_.DomGotowy();
        });
        QObject::connect(strona_, &QWebEnginePage::renderProcessTerminated, strona_,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             if (status != QWebEnginePage::NormalTerminationStatus && z_.ProcesPadl)
                                 z_.ProcesPadl();
                         });
        QObject::connect(strona_, &QWebEnginePage::linkHovered, strona_, [this](const QString& adres) {
            if (z_.TekstStanu)
                z_.TekstStanu(adres);
        });
        // a change of address while a load runs is a new document; one without is the page's own
        QObject::connect(strona_, &QWebEnginePage::loadStarted, strona_, [this] { laduje_ = true; });
        QObject::connect(strona_, &QWebEnginePage::loadFinished, strona_, [this](bool) { laduje_ = false; });
        QObject::connect(strona_, &QWebEnginePage::urlChanged, strona_, [this](const QUrl& adres) {
            if (z_.ZmianaAdresu)
                z_.ZmianaAdresu(adres, laduje_);
        });
        // the permission is only told of: the engine keeps its own answer
        QObject::connect(strona_, &QWebEnginePage::featurePermissionRequested, strona_,
                         [this](const QUrl& zrodlo, QWebEnginePage::Feature f) {
                             if (!z_.Uprawnienia)
                                 return;
                             // 0 is a permission with no kind of its own here. A request for
                             // camera and microphone together is reported as 2, like the camera
                             // alone.
                             int rodzaj = 0;
                             switch (f) {
                             case QWebEnginePage::MediaAudioCapture: rodzaj = 1; break;
                             case QWebEnginePage::MediaVideoCapture:
                             case QWebEnginePage::MediaAudioVideoCapture: rodzaj = 2; break;
                             case QWebEnginePage::Geolocation: rodzaj = 3; break;
                             case QWebEnginePage::Notifications: rodzaj = 4; break;
                             default: break;
                             }
                             z_.Uprawnienia(zrodlo, rodzaj);
                         });
        // the refusal stays the engine's: the control is only told
        QObject::connect(strona_, &QWebEnginePage::certificateError, strona_, [this](const QWebEngineCertificateError& e) {
            if (!z_.BladCertyfikatu)
                return;
            TwoxEdgeBladCertyfikatu b;
            b.Opis = e.description();
            b.Adres = e.url();
            const QList<QSslCertificate> lancuch = e.certificateChain();
            if (!lancuch.isEmpty()) {
                // The chain begins with the server's own certificate and goes on to its issuers,
                // so the first one is described. With an empty chain only the error text and the
                // address are reported.
                const QSslCertificate& c = lancuch.first();
                b.Nazwa = c.subjectInfo(QSslCertificate::CommonName).join(QLatin1Char(' '));
                b.NumerSeryjny = QString::fromLatin1(c.serialNumber());
                b.Podmiot = c.subjectDisplayName();
                b.WaznyOd = c.effectiveDate();
                b.WaznyDo = c.expiryDate();
            }
            z_.BladCertyfikatu(b);
        });
        QObject::connect(widok_, &QWebEngineView::printRequested, widok_, [this] {
            if (z_.DrukujProsi)
                z_.DrukujProsi();
        });
        // the profile is shared: only this page's downloads come to its control
        QObject::connect(profil, &QWebEngineProfile::downloadRequested, strona_, [this](QWebEngineDownloadRequest* d) {
            if (!d || d->page() != strona_ || !z_.Pobranie)
                return;
            TwoxEdgePobranie p;
            p.Uri = d->url().toString();
            p.MimeType = d->mimeType();
            p.TotalBytes = d->totalBytes();
            p.State = int(d->state());
            p.InterruptReason = int(d->interruptReason());
            p.Folder = d->downloadDirectory();
            p.FileName = d->downloadFileName();
            // The handler gets p by reference and may change Folder and FileName; both are written
            // back before accept, as they cannot be changed once the download runs. A download
            // that nobody accepts is cancelled by the engine.
            if (!z_.Pobranie(p))
                return;
            d->setDownloadDirectory(p.Folder);
            d->setDownloadFileName(p.FileName);
            d->accept();
        });
    }

    ~StronaQt() override
    {
        // both go before the profile, which outlives every control
        delete widok_;
        delete strona_;
    }

    QWidget* Widok() const override { return widok_; }
    QObject* Profil() const override { return strona_->profile(); }
    QString NazwaProfilu() const override { return strona_->profile()->storageName(); }
    QString FolderProfilu() const override { return strona_->profile()->persistentStoragePath(); }
    bool ProfilPrywatny() const override { return strona_->profile()->isOffTheRecord(); }
    QString FolderPobierania() const override { return strona_->profile()->downloadPath(); }
    void UstawFolderPobierania(const QString& Folder) override { strona_->profile()->setDownloadPath(Folder); }
    int OchronaPrzedSledzeniem() const override
    {
        // A profile no longer in the table, as while the program quits, reports the starting level
        // 2.
        const auto poziom = profile().ochrona.value(strona_->profile());
        return poziom ? poziom->load(std::memory_order_relaxed) : 2;
    }
    void UstawOchronePrzedSledzeniem(int Poziom) override
    {
        // The level belongs to the profile, so it reaches all pages on the same data folder. It is
        // clamped to 0 to 3: 5 is stored as 3.
        if (const auto poziom = profile().ochrona.value(strona_->profile()))
            poziom->store(qBound(0, Poziom, 3), std::memory_order_relaxed);
    }
    QUrl Adres() const override { return widok_->url(); }
    void UstawAdres(const QUrl& Adres) override { widok_->setUrl(Adres); }
    void UstawHtml(const QString& Html, const QUrl& Baza) override { strona_->setHtml(Html, Baza); }

    void UstawSilnik(bool StronaBledu, bool MenuKontekstowe) override
    {
        strona_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, StronaBledu);
        strona_->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        widok_->setContextMenuPolicy(MenuKontekstowe ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    }

    void UstawJavaScript(bool Wlaczony) override
    {
        strona_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, Wlaczony);
    }

    void UruchomSkrypt(const QString& Skrypt, std::function<void(const QVariant&)> Gotowe) override
    {
        // The result arrives after this method has returned, so Gotowe is copied into the lambda.
        strona_->runJavaScript(Skrypt, [Gotowe](const QVariant& v) {
            if (Gotowe)
                Gotowe(v);
        });
    }

    void DrukujDoPdf(const QString& Plik, const QPageLayout& Uklad, std::function<void(bool)> Gotowe) override
    {
        // The page reports each finished file through one signal, so every call adds a slot that
        // waits for its own path. The slot must disconnect itself, and its connection is known
        // only once connect returns, hence the shared holder.
        auto polaczenie = std::make_shared<QMetaObject::Connection>();
        *polaczenie = QObject::connect(strona_, &QWebEnginePage::pdfPrintingFinished, strona_,
                                       [polaczenie, Plik, Gotowe](const QString& plik, bool ok) {
                                           if (plik != Plik)
                                               return;
                                           QObject::disconnect(*polaczenie);
                                           if (Gotowe)
                                               Gotowe(ok);
                                       });
        strona_->printToPdf(Plik, Uklad);
    }

    void Drukuj(QPrinter* Drukarka) override { widok_->print(Drukarka); }

    void DodajSkryptStartowy(const QString& Nazwa, const QString& Zrodlo) override
    {
        // Injected at document creation into the page's own script world, the script runs before
        // the page's scripts and they can see what it defines. It takes effect from the next
        // document loaded.
        QWebEngineScript s;
        s.setName(Nazwa);
        s.setInjectionPoint(QWebEngineScript::DocumentCreation);
        s.setWorldId(QWebEngineScript::MainWorld);
        s.setRunsOnSubFrames(false);
        s.setSourceCode(Zrodlo);
        strona_->scripts().insert(s);
    }

    void PodlaczKanal(const QString& Nazwa, QObject* Obiekt) override
    {
        QWebChannel* kanal = strona_->webChannel();
        // One channel serves all objects of the page; replacing it would cut off those registered
        // before.
        if (!kanal) {
            kanal = new QWebChannel(strona_);
            strona_->setWebChannel(kanal);
        }
        kanal->registerObject(Nazwa, Obiekt);
    }

    bool MaKanal() const override { return strona_->webChannel() != nullptr; }

private:
    // Splits the engine's report into success, stopped, HTTP status and network error. At most one
    // code is nonzero: a 404 gives http 404 and bladSieci 0, a failed name lookup gives http 0 and
    // the engine's error number.
    void zaladowana(const QWebEngineLoadingInfo& info)
    {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || !z_.Zaladowana)
            return;
        int http = 0;
        int bladSieci = 0;
        switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            http = info.errorCode();
            break;
        case QWebEngineLoadingInfo::ConnectionErrorDomain:
        case QWebEngineLoadingInfo::CertificateErrorDomain:
        case QWebEngineLoadingInfo::DnsErrorDomain:
        case QWebEngineLoadingInfo::InternalErrorDomain:
            bladSieci = info.errorCode();
            break;
        default:
            break;
        }
        z_.Zaladowana(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus,
                      info.status() == QWebEngineLoadingInfo::LoadStoppedStatus, http, bladSieci);
    }

    TwoxEdgeZdarzeniaStrony z_;
    bool laduje_ = false;
    QWebEngineView* widok_ = nullptr;
    StronaSilnika* strona_ = nullptr;
};

// Makes pages and holds no state of its own: profiles and shared files live in function statics,
// common to all pages.
class SilnikQt : public IwoxSilnikPrzegladarki {
public:
    std::unique_ptr<IwoxStronaPrzegladarki> NowaStrona(QWidget* Rodzic, const QString& FolderDanych,
                                                       const QString& FolderPobierania,
                                                       TwoxEdgeZdarzeniaStrony Zdarzenia) override
    {
        return std::make_unique<StronaQt>(Rodzic, profilDla(FolderDanych, FolderPobierania), std::move(Zdarzenia));
    }

    void UdostepnijPlik(const QString& Host, const QString& Nazwa, const QString& Sciezka) override
    {
        // The host's table is created at its first file; a second path under the same host and
        // name replaces the first.
        plikiHostow()[kluczHosta(Host)].insert(Nazwa, Sciezka);
    }

    QString WersjaChromium() const override { return QString::fromLatin1(qWebEngineChromiumVersion()); }

    void DodajPodpowiedzPowierzchni(QWidget* Rodzic) override
    {
        auto* podpowiedz = new QQuickWidget(Rodzic);
        podpowiedz->setObjectName(QStringLiteral("edgeSurfaceHint"));
        podpowiedz->setFixedSize(0, 0);
        podpowiedz->hide();
    }
};

} // namespace

// The module's entry, with C linkage so that it can be found by its plain name. It may be called
// repeatedly and hands out the same engine each time.
extern "C" Q_DECL_EXPORT void* woxSilnikPrzegladarki(int Wersja)
{
    // A caller built for another interface version is turned away before anything is set up, since
    // its virtual calls would not match these classes.
    if (Wersja != WersjaSilnikaPrzegladarki)
        return nullptr;
    // the pages draw through OpenGL; set before the first Quick window, which this module makes
    static const bool grafika = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        return true;
    }();
    Q_UNUSED(grafika);
    zarejestrujSchemat();
    static SilnikQt silnik;
    // The cast to the interface comes before the type is lost in void*, so the caller must cast
    // back to IwoxSilnikPrzegladarki*. The engine is a static and must not be deleted.
    return static_cast<IwoxSilnikPrzegladarki*>(&silnik);
}
