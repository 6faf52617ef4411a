#pragma once
// The program's one browser control: built pages (heading, body, title, style sheet), PDF and
// XML display, local files served under a virtual host, printing and saving the page as an
// A4 PDF, and the default handlers every window gets unless it sets its own.
//
// Qt WebEngine does the browsing, from a module loaded when the first control becomes active
// (woxSilnikPrzegladarki.h). One profile per data folder is shared by all controls; it lives in
// the user's own data folder (mode 0700) so that one user's cookies and saved logins never
// reach another. Local files are served through the scheme EdgeVirtualScheme, one file per
// mapping, with no cross-origin access.
#include "ui/web/woxEdgeMimeTypes.h"
#include "ui/web/woxSilnikPrzegladarki.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

class QPrinter;

// Program-wide facts of the engine: the version is taken when any page's content has loaded.
extern QString EdgeRuntimeVersion;
extern bool EdgeNewVersionAvailable;

// The developer switch belongs to the shell, which registers it at start; unset means off.
extern std::function<bool()> EdgeDebugModeHook;
bool EdgeDebugMode();

// The scheme of the virtual hosts that serve local files.
inline constexpr const char* EdgeVirtualScheme = "woxhost";
// Loads the engine's module now and with it makes the scheme known to the engine. The module
// does it by itself when a control first needs it; a test calls this before the application
// object to have the engine set up as early as a program linking it would.
void RegisterWoxEdgeScheme();

// Everything the engine needs before the application object exists, though the engine itself
// is loaded later: a sandbox this user can run (the GL context its pages share is made when the
// engine is loaded). The engine refuses its sandbox to root and ends the whole process,
// so as root it starts without one; an ordinary user whose system gives no sandbox gets a
// Polish note in place of each browser view.
void PrzygotujSilnikPrzegladarki();

// What PrzygotujSilnikPrzegladarki decides from the facts of this process.
struct TDecyzjaPiaskownicy {
    bool WylaczPiaskownice = false;   // start the engine without its sandbox
    QString PowodBraku;               // not empty: the browser views cannot run (Polish)
};
TDecyzjaPiaskownicy DecyzjaPiaskownicy(bool Root, bool WylaczonaJuz, bool PrzestrzenieNazw);

// Empty when the browser views can run for this user; else why not, in Polish.
QString PowodBrakuPrzegladarki();

// The per-user data folder of the engine (with "/"), made with mode 0700.
QString EdgeCacheFolder();
// The host name for a folder: blanks, separators, colons and dashes dropped, the last MaxLen
// characters kept, ".example" appended.
QString VirtualHostName(const QString& Folder, int MaxLen);

// Access kinds of a virtual host mapping.
constexpr int edgeAccessAllow = 1;
constexpr int edgeAccessDenyCors = 2;

// Flags of TwoxEdgeDocumentInfo.
enum TwoxEdgeDocumentFlag { edfChunked = 1, edfByteRanges = 2, edfExpires = 4, edfKeepAlive = 8, edfAttachment = 16 };

struct TwoxEdgeDocumentInfo {
    int Flags = 0;
    qint64 ContentLength = -1;
    double LastModified = 0;   // TDateTime
    double Expires = 0;        // TDateTime
    QString AttachmentFileName;   // base name only, never a path
    QString ContentType;
    QString ContentEncoding;
    QString ContentLanguage;
    QString ContentLocation;
    QString SetCookie;
};

// Header pairs as the engine hands them: name and value, names in any case.
using TwoxEdgeHeaders = QList<QPair<QString, QString>>;

// The pack's settings of one control; the defaults are the engine's.
struct TwoxEdgeSettings {
    bool HostObjectsAllowed = true;
    bool DefaultScriptDialogs = true;
    bool WebMessages = true;
    bool DefaultContextMenus = true;
    bool DevTools = true;
    bool BuiltInErrorPage = true;
    bool StatusBar = true;
};

class TwoxEdge : public QWidget {
    Q_OBJECT
public:
    explicit TwoxEdge(QWidget* parent = nullptr);
    ~TwoxEdge() override;

    // ---- Published properties ----
    bool AutoFilterAll = false;
    QString AutoNavigateTo;
    bool AutoExtractHtml = false;
    QString ErrorText;
    bool Flat = false;
    bool ScriptEnabled() const { return scriptEnabled_; }
    void SetScriptEnabled(bool Value) { scriptEnabled_ = Value; }
    QString PDF() const { return pdf_; }
    void SetPDF(const QString& Value);
    QString XML() const { return xml_; }
    void SetXML(const QString& Value);
    QString FileToNavigate() const { return fileToNavigate_; }
    void SetFileToNavigate(const QString& Value);
    QString CSS() const { return css_; }
    void SetCSS(const QString& Value);
    QString Body() const { return body_; }
    void SetBody(const QString& Value);
    QString H1() const { return h1_; }
    void SetH1(const QString& Value);
    QString Title() const { return title_; }
    void SetTitle(const QString& Value);
    std::function<void(TwoxEdge*)> OnGotActivated;
    std::function<void(TwoxEdge*, bool Successful)> OnPrintedPDF;

    // ---- Events of the engine wrapper; a window's own handler wins over the defaults ----
    std::function<void(TwoxEdge*)> OnActive;
    std::function<void(TwoxEdge*, const QUrl& Uri, bool& Cancel)> OnNavigationStarting;
    std::function<void(TwoxEdge*, bool Success, int HttpStatus, int WebErrorStatus)> OnNavigationCompleted;
    std::function<void(TwoxEdge*, const std::exception& E)> OnException;
    std::function<void(TwoxEdge*, int Kind)> OnProcessFailed;
    std::function<void(TwoxEdge*)> OnNewVersionAvailable;
    std::function<void(TwoxEdge*)> OnDomContentLoaded;
    // A download this control's page started: the handler may change its folder and name and
    // returns whether to take it; without a handler the engine takes none.
    std::function<bool(TwoxEdge*, TwoxEdgePobranie& Pobranie)> OnPobranie;
    // What the page does besides, told to a window that watches it; the engine keeps its own
    // answers (permissions, certificates, dialogs).
    std::function<void(TwoxEdge*, const QString& Tekst)> OnStatusBarTextChanged;
    std::function<void(TwoxEdge*, const QUrl& Uri)> OnFrameNavigationStarting;
    std::function<void(TwoxEdge*, const QUrl& Uri, int Kind)> OnPermissionRequested;
    std::function<void(TwoxEdge*, const TwoxEdgeDialogSkryptu& Dialog)> OnScriptDialogOpening;
    std::function<void(TwoxEdge*, const TwoxEdgeBladCertyfikatu& Blad)> OnServerCertificateError;
    std::function<void(TwoxEdge*, bool NewDocument)> OnSourceChanged;

    // The facts of the navigation OnNavigationStarting is handling: its number in this
    // control's run, its kind (0 reload, 1 back or forward, 2 a new document), whether the
    // user started it and whether it is a redirect.
    struct TNawigacja {
        int Id = 0;
        int Kind = 2;
        bool UserInitiated = false;
        bool Redirect = false;
    };
    TNawigacja Navigation;
    // The page's status text (the address under the pointer).
    QString StatusBarText() const { return statusBarText_; }

    // ---- The engine wrapper ----
    bool Active() const { return strona_ != nullptr; }
    // True creates the browser; OnActive follows from the event loop.
    void SetActive(bool Value);
    QString DataFolder;       // takes effect at activation only
    QString BrowserFolder;    // never used: the engine is the one installed with the program
    QString ProfileName() const;
    QUrl Uri() const;
    void SetUri(const QUrl& Value);
    TwoxEdgeSettings Settings;   // applied at once when active
    void ApplyEngineSettings();
    void NavigateToString(const QString& Html);
    // Runs a script; Done gets its result as JSON text.
    void ExecuteScript(const QString& Script, std::function<void(const QString& Json)> Done = nullptr);
    // Prints the page to FileName: page size and margins in millimetres.
    void PrintToPdf(const QString& FileName, double WidthMm, double HeightMm, bool Landscape, double MarginMm,
                    std::function<void(bool)> Done);
    // Serves FileName (and only it) under Host.
    void SetVirtualHostNameToFileMapping(const QString& Host, const QString& FileName, int Access);
    // The last document loaded as a string (built page, XML text, PDF embed).
    QString LastDocument() const { return lastDocument_; }
    // The engine's view (a QWebEngineView) and profile (a QWebEngineProfile); null when not active.
    QWidget* View() const;
    QObject* Profile() const;
    QString ProfileFolder() const;
    bool ProfilePrivate() const;
    // The profile's tracking prevention (0 none, 1 basic, 2 balanced, 3 strict), shared by every
    // control of the same data folder; 0 and no effect while the control is not active.
    int TrackingPrevention() const;
    void SetTrackingPrevention(int Level);
    // The profile's download folder, shared by every control of the same data folder.
    QString DownloadFolder() const;
    void SetDownloadFolder(const QString& Folder);
    // Runs the page's scripts or not (on by default).
    void SetJavaScript(bool Enabled);
    // A script run in the page's own world as each document of the main frame is created.
    void AddStartScript(const QString& Name, const QString& Source);
    // Obiekt reachable from the page's scripts as Name over a web channel.
    void AttachChannel(const QString& Name, QObject* Obiekt);
    bool HasChannel() const;

    // ---- Operations ----
    static QString BuildPage(const QString& H1, const QString& Body, const QString& Title, const QString& CSS,
                             const QStringList& Scripts = {});
    static QString DefaultCSS();
    void Activate();
    void Otworz(const QString& Address, bool ActivateNow, bool ScriptEnabled);
    void ApplySettings();
    void NavigateTo(const QString& FileName);
    void ZapiszPDF(const QString& FileName);
    // Asks for a printer and prints the page on it; a page's own window.print() does the same.
    void Drukuj();
    // Prints the page to an A4 PDF with 10 mm margins and shows the PDF once it is written;
    // Done gets whether it was.
    void DrukujA4DoPdf(const QString& FileName, bool Landscape, std::function<void(bool)> Done);
    // The same for a print page's buttons: once the file is written the paper print (Papier)
    // is offered and the PDF button (Pdf) shown or hidden as PdfPotem says.
    void DrukujA4DoPdf(const QString& FileName, bool Landscape, QWidget* Papier, QWidget* Pdf, bool PdfPotem,
                       std::function<void(bool)> Done);
    // A page built from record texts: nothing in it may act (no script, dialog, host object,
    // context menu, developer tools, error page or status bar).
    void ZablokujStrone();
    QString GetRuntimeVersion() const;
    QString PdfUrl();
    // Maps FileName under a host made from its folder; empty for a missing file.
    QString MapFolderToHost(const QString& FileName, int MaxLen, int Access);

    // ---- Default handlers ----
    void DoActive(TwoxEdge* Sender);
    virtual void DoNavigationCompleted(TwoxEdge* Sender, bool Success, int HttpStatus, int WebErrorStatus);
    void DoException(TwoxEdge* Sender, const std::exception& E);
    void DoProcessFailed(TwoxEdge* Sender, int Kind);
    void CaptureRuntimeVersion(TwoxEdge* Sender);

    // ---- Texts and header readers ----
    static QString NavigationKindText(int Kind);
    static QString PermissionKindText(int Kind);
    static QString PermissionStateText(int State);
    static QString ErrorKindText(int HttpStatus, int WebErrorStatus);
    // The page shown in place of an internet page that could not be reached: why, in Polish.
    static QString StronaBezPolaczenia(const QUrl& Adres, int WebErrorStatus);
    static QStringList HeaderList(const TwoxEdgeHeaders& Headers);
    static TwoxEdgeMimeType ContentKind(const TwoxEdgeHeaders& Headers);
    static void ResponseInfo(const TwoxEdgeHeaders& Headers, TwoxEdgeDocumentInfo& Info);
    static QString ResponseHeadersText(const TwoxEdgeDocumentInfo& Info);
    // The engine's network error code (negative) as a web error status of ErrorKindText.
    static int WebErrorStatusOf(int NetError);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void requireActive(const char* what) const;
    void pokazBrakPrzegladarki(const QString& Powod);
    void rebuildPage();
    void loadDocument(const QString& html);
    void loadingChanged(bool Succeeded, bool Stopped, int HttpStatus, int NetError);
    void runCallback(const std::function<void()>& fn);
    void drukujNaWybranej();

    bool scriptEnabled_ = false;
    QString statusBarText_;
    QString pdf_, xml_, fileToNavigate_, css_, body_, h1_, title_;
    bool handlersInstalled_ = false;
    std::unique_ptr<IwoxStronaPrzegladarki> strona_;
    QUrl pendingUri_;
    QString lastDocument_;
    // printing finishes after the call: the printer lives until the next print or the control's end
    std::unique_ptr<QPrinter> drukarka_;
};

// Parses an HTTP date (RFC 1123, RFC 850 or asctime); invalid when it is none of them.
QDateTime HttpDateToDateTime(const QString& Text);
// A file name offered by a server, reduced to a bare name that stays inside any folder.
QString SafeDownloadName(const QString& Name);
