/*
 * Shows the taxpayer web application in an embedded browser and turns what the browser does into
 * log lines, counters and download entries. A script injected into the page reports answers
 * through a web channel to TKanalAplikacjiPodatnika, which filters them and hands them to
 * Przechwyc or Zasob of the production window; downloads go another way, through Pobieranie. These
 * paths share one session, one resource counter and one byte total, which the two information bars
 * display. The channel and the script have to be attached before the first address is set, so
 * activation runs through edgeActive. The DEMO window uses a browser without capture, and the
 * launcher opens either window beside the help page.
 */
#include "ksef/client/ui/AplikacjaPodatnika.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxZnaki.h"
#include "ksef/client/ksefApi.h"
#include "mail/woxChilkat.h"
#include "platform/MessageBoxes.h"
#include "platform/Processes.h"
#include "registers/algoKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/woxBazaX1.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/web/woxEdgeConfig.h"
#include "ui/woxColor.h"
#include "ui/woxLabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QString apCrlf() { return QStringLiteral("\r\n"); }

// pink #FFD9E0 and light blue #C5E6FE, in TColor's blue-green-red order
constexpr TColor kolorRozowy = 0xE0D9FF;
constexpr TColor kolorJasnoniebieski = 0xFEE6C5;

// Reports every answer of the application's own page: fetch and XMLHttpRequest with their
// method, request body, content type and body; every other resource with its size. The
// program decides what it keeps.
QString apSkrypt(const QString& Host)
{
    // The Qt web channel client is put in front of the script in the same text, because the script
    // calls new QWebChannel and that class has to be defined first.
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString kanal;
    if (f.open(QIODevice::ReadOnly))
        kanal = QString::fromUtf8(f.readAll());
    // The host goes in as a JSON array with one element, so JSON does the quoting and escaping;
    // the script reads it back as element 0 of the array.
    const QString host = QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{Host}).toJson(QJsonDocument::Compact));
    // The wrappers are installed inside the channel callback because they need its kanalAP object.
    // For fetch a clone of the answer is read, since a body can be consumed once and the page
    // still needs its own. Base64 is built in pieces of 0x8000 bytes, because each byte becomes a
    // call argument and engines limit their number. Resources started by fetch or XMLHttpRequest
    // are skipped in the observer, as raport deals with those and they would be counted twice.
    return kanal + QStringLiteral(R"JS(
(function () {
  if (location.host !== %1[0] || typeof qt === 'undefined') return;
  function b64(buf) {
    var b = new Uint8Array(buf), s = '';
    for (var i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function binarny(ct) { return /zip|octet-stream|pdf/i.test(ct || ''); }
  function tekst(b) {
    if (b === undefined || b === null) return '';
    if (typeof b === 'string') return b;
    if (typeof URLSearchParams !== 'undefined' && b instanceof URLSearchParams) return b.toString();
    return '';
  }
  new QWebChannel(qt.webChannelTransport, function (ch) {
    var k = ch.objects.kanalAP;
    function wyslij(m, u, st, ct, zap, r, bin) {
      if (bin) r.arrayBuffer().then(function (b) { k.raport(m, u, st, ct, zap, b64(b), true); });
      else r.text().then(function (t) { k.raport(m, u, st, ct, zap, t, false); });
    }
    var f = window.fetch;
    if (f) window.fetch = function (wejscie, opcje) {
      var m = String((opcje && opcje.method) || (wejscie && wejscie.method) || 'GET').toUpperCase();
      var zap = tekst(opcje && opcje.body);
      return f.apply(this, arguments).then(function (r) {
        try {
          var ct = r.headers.get('content-type') || '';
          wyslij(m, r.url, r.status, ct, zap, r.clone(), binarny(ct));
        } catch (e) {}
        return r;
      });
    };
    var o = XMLHttpRequest.prototype.open, sd = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.open = function (m, u) {
      this.__apM = String(m || 'GET').toUpperCase();
      this.__apUrl = u;
      return o.apply(this, arguments);
    };
    XMLHttpRequest.prototype.send = function (body) {
      var x = this, zap = tekst(body);
      x.addEventListener('load', function () {
        try {
          var u = new URL(x.responseURL || x.__apUrl, location.href).href;
          var ct = x.getResponseHeader('content-type') || '';
          if (x.responseType === 'arraybuffer') k.raport(x.__apM, u, x.status, ct, zap, b64(x.response), true);
          else if (x.responseType === 'blob') x.response.arrayBuffer().then(function (b) { k.raport(x.__apM, u, x.status, ct, zap, b64(b), true); });
          else if (x.responseType === '' || x.responseType === 'text') k.raport(x.__apM, u, x.status, ct, zap, x.responseText, false);
          else k.raport(x.__apM, u, x.status, ct, zap, JSON.stringify(x.response), false);
        } catch (e) {}
      });
      return sd.apply(this, arguments);
    };
    if (typeof PerformanceObserver !== 'undefined') {
      var zasoby = new PerformanceObserver(function (lista) {
        lista.getEntries().forEach(function (e) {
          if (e.initiatorType === 'fetch' || e.initiatorType === 'xmlhttprequest') return;
          k.zasob(e.name, e.responseStatus || 0, e.transferSize || e.encodedBodySize || 0, e.initiatorType || e.entryType);
        });
      });
      try {
        zasoby.observe({type: 'resource', buffered: true});
        zasoby.observe({type: 'navigation', buffered: true});
      } catch (e) {}
    }
  });
})();
)JS").arg(host);
}

// Decides whether Przechwyc copies the answer into the log entry as text; for other file types the
// entry gets the path and size without the text.
bool apTekstowa(TApiFileType t) { return t == ftJSON || t == ftXML || t == ftPEM; }

// Drops the query and any user name or password from an address before it is logged or shown:
// /web/?code=5 becomes /web/.
QString apBezZapytania(const QString& Adres) { return QUrl(Adres).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo); }

// Gives the words when the condition holds and an empty string otherwise, so a flag can stand as
// one value in a list passed to Loguj.
QString apTakNie(bool Warunek, const char* Tekst) { return Warunek ? QString::fromUtf8(Tekst) : QString(); }

// The information box that closes itself after a quarter of a minute.

} // namespace

// ---- the channel ----

TKanalAplikacjiPodatnika::TKanalAplikacjiPodatnika(TeAplikacjaPodatnika* Okno) : QObject(Okno), okno_(Okno) {}

// The browser is tested for being active before its address is read. Hosts are compared without a
// port here, while the injected script compares location.host, which includes one.
bool TKanalAplikacjiPodatnika::zAplikacji() const
{
    // a report counts only while the window shows the application itself
    return okno_->edge && okno_->edge->Active() && okno_->edge->Uri().host() == QUrl(okno_->AdresStartowy()).host();
}

// Called from the page's JavaScript, so the arguments are whatever a script there sends. Host and
// sizes are tested first, then the values are packed into TOdpowiedzAP for Przechwyc.
void TKanalAplikacjiPodatnika::raport(const QString& Metoda, const QString& Adres, int Status, const QString& TypTresci,
                                      const QString& Zapytanie, const QString& Body, bool Base64)
{
    if (!zAplikacji())
        return;
    // The limit is 67108864 bytes. Base64 turns 3 bytes into 4 characters, so the largest allowed
    // body takes 67108864 / 3 * 4 + 4 = 89478488 characters, which is exactly the encoded length
    // with padding. The test comes before decoding, so an oversized body is not copied again.
    if (Body.size() > (Base64 ? TeAplikacjaPodatnika::LimitOdpowiedzi / 3 * 4 + 4 : TeAplikacjaPodatnika::LimitOdpowiedzi)
        || Zapytanie.size() > TeAplikacjaPodatnika::LimitOdpowiedzi) {
        // too large to keep, but the daily log says it came
        okno_->Loguj({QStringLiteral("odpowiedź pominięta, za duża:"), Metoda.left(16), Adres, qint64(Body.size()),
                      QStringLiteral("znaków")});
        return;
    }
    TOdpowiedzAP o;
    // Method and content type are cut to a fixed length, so a long value from the page cannot
    // swell the log lines.
    o.Metoda = Metoda.left(16);
    o.Adres = Adres;
    o.Status = Status;
    o.TypTresci = TypTresci.left(200);
    o.Zapytanie = Zapytanie;
    // Text arrives already decoded by the browser and is encoded again as UTF-8, so its size is
    // that of the UTF-8 text and not of the bytes sent over the network.
    o.Tresc = Base64 ? QByteArray::fromBase64(Body.toLatin1()) : Body.toUtf8();
    // Exceptions end here, because the caller is the web channel and Qt does not support
    // exceptions passing through its event handling. EAbort ends quietly, other program exceptions
    // leave a log line, and later reports are still handled.
    try {
        okno_->Przechwyc(o);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        okno_->Loguj({QStringLiteral("błąd zapisu odpowiedzi:"), e.Message()});
    }
}

void TKanalAplikacjiPodatnika::zasob(const QString& Adres, int Status, double Rozmiar, const QString& Rodzaj)
{
    if (!zAplikacji())
        return;
    // JavaScript numbers arrive as double. NaN, zero, negative and huge values fail the comparison
    // and become 0; the upper bound also keeps the cast within the range of qint64, outside which
    // its result is undefined.
    okno_->Zasob(Adres, Status, Rozmiar > 0 && Rozmiar < 1e15 ? qint64(Rozmiar) : 0, Rodzaj.left(40));
}

// Works from its arguments alone and moves nothing; the caller passes the result back to the
// browser. If neither inbox rule applies, Sciezka stays exactly as proposed, and the cleaned name
// serves just for the decisions.
TCelPobrania CelPobrania(const QString& Proponowana, const QString& Skrzynka, TDateTime Teraz)
{
    TCelPobrania c;
    c.Sciezka = Proponowana;
    const QFileInfo fi(Proponowana);
    // only the last element of what the page proposed, made safe as a file name
    QString nazwa = SafeDownloadName(fi.fileName());
    // The ending is saved before the bracket is cut, because it stands after the bracket. With
    // "pack (1).zip" the ending is ".zip", the part before the bracket trims to "pack", and the
    // two join to "pack.zip", so a repeated download is recognised like the first. A name without
    // a dot has an empty ending.
    const QString koncowka = nazwa.contains(u'.') ? nazwa.mid(nazwa.lastIndexOf(u'.')) : QString();
    if (nazwa.contains(u'(') && nazwa.contains(u')'))
        nazwa = nazwa.left(nazwa.indexOf(u'(')).trimmed() + koncowka;
    // Cutting and joining has produced a new name, so it goes through the file name check again
    // before it is added to the inbox path.
    nazwa = SafeFileName(nazwa);
    // Takes the part before the first dot, which for an invoice file has to be a valid KSeF number
    // on its own.
    const QString numer = nazwa.section(u'.', 0, 0);
    if (nazwa == u"pack.zip") {
        // The time, down to the second, keeps packages downloaded at different moments apart,
        // since the page proposes the same name for them. In FormatDatePL patterns "nn" stands for
        // minutes and "mm" for months.
        c.Sciezka = Skrzynka + QStringLiteral("paczka-") + FormatDatePL(QStringLiteral("yyyymmdd-hhnnss"), Teraz) + QStringLiteral(".zip");
        c.DoSkrzynki = true;
    } else if (nazwa.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) && PoprawnyNumerKSEF(numer)) {
        c.Sciezka = Skrzynka + nazwa;
        c.DoSkrzynki = true;
    }
    // Depends on the ending alone and not on DoSkrzynki: a PDF left at the proposed path gets an
    // entry, while a package sent to the inbox gets none from here.
    c.Wpis = nazwa.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) || nazwa.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    return c;
}

// ---- the production window ----

TeAplikacjaPodatnika::TeAplikacjaPodatnika(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeAplikacjaPodatnika"));
    setWindowTitle(QStringLiteral("KSEF - Aplikacja Podatnika - środowisko PROD"));
    // A starting value, so that a download or the information bar has an endpoint to refer to
    // before the first catalogued answer replaces it in Przechwyc.
    BiezaceApi = T_Api::ZnajdzWgTypu(ak_);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    auto* gora = new QWidget(this);
    gora->setObjectName(QStringLiteral("sbInfoPasek"));
    gora->setAttribute(Qt::WA_StyledBackground, true);
    gora->setStyleSheet(QStringLiteral("#sbInfoPasek { background:#F2F2F2; border-bottom:2px solid #CF1D1D }"));
    auto* lg = new QHBoxLayout(gora);
    bAplikacja = new TWoxLabel(gora);
    bAplikacja->setObjectName(QStringLiteral("bAplikacja"));
    bAplikacja->SetAutoSize(true);
    bAplikacja->SetCaption(QStringLiteral("Aplikacja Podatnika"));
    bAplikacja->SetGlyph(b_KSEF_PROD);
    bAplikacja->setMinimumWidth(bAplikacja->fontMetrics().horizontalAdvance(bAplikacja->Caption()) + 64);
    // the label paints itself: its face takes the label's own colour, not a style sheet
    bAplikacja->SetButton(true);
    bAplikacja->SetColor(kolorRozowy);
    lg->addWidget(bAplikacja);
    sbInfo = new QLabel(gora);
    sbInfo->setObjectName(QStringLiteral("sbInfo"));
    // Plain text is forced because the bar shows values that come from outside; by default QLabel
    // would render text that looks like HTML. The status label below is set the same way.
    sbInfo->setTextFormat(Qt::PlainText);
    lg->addWidget(sbInfo, 1);
    bDoWyslania = new TWoxLabel(gora);
    bDoWyslania->setObjectName(QStringLiteral("bDoWyslania"));
    bDoWyslania->SetAutoSize(true);
    bDoWyslania->SetCaption(QStringLiteral("Faktury do wysłania"));
    bDoWyslania->SetGlyph(b_Folder);
    bDoWyslania->setMinimumWidth(bDoWyslania->fontMetrics().horizontalAdvance(bDoWyslania->Caption()) + 64);
    lg->addWidget(bDoWyslania);
    lay->addWidget(gora);
    // The browser is created here but activated in the first show event, so the handlers assigned
    // further down are in place before it starts.
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    edge->SetScriptEnabled(true);
    lay->addWidget(edge, 1);
    sb = new QLabel(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setTextFormat(Qt::PlainText);
    lay->addWidget(sb);
    pmAP = new QMenu(this);
    miPobranePliki = pmAP->addAction(QStringLiteral("Pokaż pobrane pliki"));
    miPobranePliki->setEnabled(false);   // no action
    // Shared by the menu item and the label button. The folder is looked up at each click, not
    // when the window is built.
    const auto doWyslania = [] { platform::openWithDesktop(TWoxFolder::GetPath(34)); };
    pmAP->addAction(QStringLiteral("Pokaż faktury do wysłania"), this, doWyslania);
    pmAP->addSeparator();
    pmAP->addAction(QStringLiteral("Pokaż ustawienia..."), this, [this] {
        // The error call and the settings window may raise EAbort; it is caught here because an
        // exception must not leave a function called by Qt's signal.
        try {
            if (!edge->Active())
                MsgErrorAbortJoin({QStringLiteral("Zawartość aktywna nie została jeszcze uruchomiona.")});
            TewoxEdgeConfig::Pokaz(edge);
        } catch (const EAbort&) {
        }
    });
    bAplikacja->OnClick = [this](T_woxLabel*) { pmAP->popup(bAplikacja->mapToGlobal(QPoint(0, bAplikacja->height()))); };
    bDoWyslania->OnClick = [doWyslania](T_woxLabel*) { doWyslania(); };
    // Owned by the window as its child and connected to the browser later, in podlaczSilnik, once
    // the engine is running.
    kanal_ = new TKanalAplikacjiPodatnika(this);
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
    // The bool reference is left as it came, so this handler logs the navigation without changing
    // the browser's decision about it.
    edge->OnNavigationStarting = [this](TwoxEdge* e, const QUrl& u, bool&) { edgeNavigationStarting(u, e->Navigation); };
    edge->OnNavigationCompleted = [this](TwoxEdge*, bool, int status, int) { edgeNavigationCompleted(status); };
    edge->OnFrameNavigationStarting = [this](TwoxEdge*, const QUrl& u) { edgeFrameNavigationStarting(u); };
    edge->OnPermissionRequested = [this](TwoxEdge*, const QUrl& u, int rodzaj) { edgePermissionRequested(u, rodzaj); };
    edge->OnScriptDialogOpening = [this](TwoxEdge*, const TwoxEdgeDialogSkryptu& d) { edgeScriptDialogOpening(d); };
    edge->OnServerCertificateError = [this](TwoxEdge*, const TwoxEdgeBladCertyfikatu& b) { edgeServerCertificateError(b); };
    edge->OnSourceChanged = [this](TwoxEdge*, bool nowy) { edgeSourceChanged(nowy); };
    edge->OnStatusBarTextChanged = [this](TwoxEdge*, const QString& t) { edgeStatusBarTextChanged(t); };
    edge->OnException = [this](TwoxEdge*, const std::exception& e) { edgeException(e); };
    resize(1177, 762);
    setMinimumSize(1024, 600);
}

TeAplikacjaPodatnika::~TeAplikacjaPodatnika() = default;

// Used for navigation, for the host test in zAplikacji and for the host built into the script, so
// a change here moves all three together. The base address has to come without a closing slash.
QString TeAplikacjaPodatnika::AdresStartowy() const { return T_Api::AdresAplikacjiPodatnika() + QStringLiteral("/web/"); }

QString TeAplikacjaPodatnika::BiezacyAdres() const
{
    // While the browser is not active, the address noted at the last navigation start is used;
    // before the first navigation that is empty.
    return apBezZapytania(edge && edge->Active() ? edge->Uri().toString() : ostatniAdres_);
}

// Creates the session at the first request and returns the same one afterwards. The window keeps
// ownership, so callers must not store the reference beyond its life.
TSesja& TeAplikacjaPodatnika::GetSesja()
{
    if (!Sesja)
        Sesja = std::make_unique<TSesja>(TSesja::NowyId());
    return *Sesja;
}

QString TeAplikacjaPodatnika::PlikLogu()
{
    // The name is worked out at each call, so a window left open past midnight continues in the
    // file of the new day.
    return TWoxFolder::GetPath(9) + FormatDatePL(QStringLiteral("yyyy-mm-dd"), Now()) + QStringLiteral(".log");
}

// The first value is also kept as the latest event for the status bar. The refresh runs through
// PokazStan and PokazInfo, so neither of them may log, or the calls would never end.
void TeAplikacjaPodatnika::Loguj(const WoxValues& Wartosci)
{
    if (!Wartosci.isEmpty())
        OstatnieZdarzenie = JoinScalarValues({Wartosci.first()});
    GetSesja();
    AppendTextLine(PlikLogu(), FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), Now()) + QLatin1Char('\t') + JoinScalarValues(Wartosci));
    PokazStan();
}

void TeAplikacjaPodatnika::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // A window is shown again after hiding or a change of its flags. The test keeps the page and
    // session in such cases instead of loading the start address anew.
    if (pokazane_)
        return;
    // Set before the work, so a show event that arrives in the meantime does not start it a second
    // time.
    pokazane_ = true;
    UsunStareFolderySesji();
    OtworzStart();
}

void TeAplikacjaPodatnika::OtworzStart()
{
    // An inactive browser is just switched on here; its OnActive event leads to edgeActive, which
    // sets the address after the channel and the script are attached.
    if (edge->Active())
        edge->SetUri(QUrl(AdresStartowy()));
    else
        edge->SetActive(true);
    PokazInfo();
}

void TeAplikacjaPodatnika::podlaczSilnik()
{
    // An engine that already has a channel is left alone, so activating again does not add a
    // second start script.
    if (!edge->Active() || edge->HasChannel())
        return;
    // The name must stay the same as the one the injected script reads from ch.objects.
    edge->AttachChannel(QStringLiteral("kanalAP"), kanal_);
    QUrl start(AdresStartowy());
    // In JavaScript location.host includes a port when the address has a non-default one, and
    // QUrl::port gives -1 when none is written. Port 8443 therefore gives "host:8443" and no port
    // gives "host"; otherwise the script would stop at its first test.
    const QString host = start.port() > 0 ? start.host() + QLatin1Char(':') + QString::number(start.port()) : start.host();
    edge->AddStartScript(QStringLiteral("woxAplikacjaPodatnika"), apSkrypt(host));
    // The facts are copied before the proposal is changed, so FolderPobierania holds the folder
    // the browser had chosen. The path returned by Pobieranie is then split into the folder and
    // file name the browser takes.
    edge->OnPobranie = [this](TwoxEdge*, TwoxEdgePobranie& d) {
        TPobieranieAP f;
        f.Uri = d.Uri;
        f.MimeType = d.MimeType;
        f.TotalBytes = d.TotalBytes;
        f.State = d.State;
        f.InterruptReason = d.InterruptReason;
        f.WersjaPrzegladarki = EdgeRuntimeVersion;
        f.FolderPobierania = d.Folder;
        const QString cel = Pobieranie(QDir(d.Folder).filePath(d.FileName), f);
        d.Folder = QFileInfo(cel).absolutePath();
        d.FileName = QFileInfo(cel).fileName();
        return true;
    };
}

// The order matters: settings and download folder first, then the channel and script, and the
// address last. A page loaded before the script is attached would not be reported.
void TeAplikacjaPodatnika::edgeActive()
{
    edge->ApplySettings();
    if (edge->Active())
        edge->SetDownloadFolder(TWoxFolder::GetPath(31));
    podlaczSilnik();
    edge->SetUri(QUrl(AdresStartowy()));
    PokazInfo();
}

// The counter and byte total are shared with Przechwyc. The script sends status 0 when the browser
// gives none; it is logged as an empty value, and a size of 0 adds nothing to the total.
void TeAplikacjaPodatnika::Zasob(const QString& Adres, int Status, qint64 Rozmiar, const QString& Rodzaj)
{
    ++LicznikZasobow;
    if (Rozmiar > 0)
        RazemBajtow += Rozmiar;
    Loguj({apBezZapytania(Adres), Status > 0 ? QVariant(Status) : QVariant(), WrapInParentheses(Rodzaj),
           Rozmiar > 0 ? SizeTextOrEmpty(false, Rozmiar) : QString()});
}

// The path is: count, look up the endpoint by address, save the body, unpack a package, look up by
// file name, add the entry and delete the file. Failing to save raises, and raport turns that into
// its catch branches.
bool TeAplikacjaPodatnika::Przechwyc(const TOdpowiedzAP& O)
{
    // Counting comes before the tests, so answers that are not catalogued or are refused still
    // show in the totals and use up a number.
    ++LicznikZasobow;
    const qint64 rozmiar = O.Tresc.size();
    if (rozmiar > 0)
        RazemBajtow += rozmiar;
    const TwoxEdgeMimeType rodzaj = MimeKindOf(O.TypTresci);
    TExtractUri u;
    ParseUri(O.Adres, 0, u);
    T_Api* api = T_Api::ZnajdzWgUri(u);
    const QString bezZapytania = apBezZapytania(O.Adres);
    // An answer outside the catalogue leaves one log line with its status and kind; its body is
    // not written to disk.
    if (!api) {
        Loguj({bezZapytania, O.Status, FileKindExtension(rodzaj), WrapInParentheses(FileKindName(rodzaj))});
        return false;
    }
    // Repeats the limit in bytes, because raport counts characters of text. A body of 40 million
    // two-byte letters passes there but takes 80 million bytes here and is refused.
    if (rozmiar > LimitOdpowiedzi)
        return false;
    // Remembered beyond this call: Pobieranie and the information bar use the endpoint, and
    // edgeException shows the content kind.
    RodzajTresci = rodzaj;
    BiezacyUri = u;
    BiezaceApi = api;
    QString nazwa;
    // The counter is padded to three digits, so 7 gives "007" while 1234 stays as it is. An empty
    // name from the catalogue means the answer is not saved.
    api->NazwaPliku(u, QStringLiteral("%1").arg(LicznikZasobow, 3, 10, QLatin1Char('0')), nazwa);
    if (nazwa.isEmpty())
        return false;
    const QString folder = TWoxFolder::GetPath(9);
    const QString plik = folder + nazwa;
    const QString metoda = O.Metoda.isEmpty() ? QStringLiteral("GET") : O.Metoda;
    Loguj({LicznikZasobow, metoda, bezZapytania, O.Status, api->Opis(), FileKindExtension(rodzaj), WrapInParentheses(FileKindName(rodzaj)),
           plik, SizeTextOrEmpty(false, rozmiar)});
    // Login and token requests carry passwords and tokens: only their size goes to the log.
    const bool tajne = ApiZTajemnicami(api->Typ());
    if (!O.Zapytanie.isEmpty())
        Loguj({LicznikZasobow, bezZapytania,
               tajne ? JoinScalarValues({QStringLiteral("(zapytanie:"), O.Zapytanie.size(), QStringLiteral("znaków)")}) : O.Zapytanie});
    {
        // The inner block closes the file before the unpacking and the removal below use it by its
        // path. A short write counts as a failure, just like a file that does not open.
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly) || f.write(O.Tresc) != rozmiar)
            MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać odpowiedzi Aplikacji Podatnika do pliku"), plik});
    }
    if (plik.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
        TChilkatZipResult r;
        // The target is the same folder that Pobieranie passes as the inbox, so invoices from
        // packages and single downloads meet in one place.
        TWoxChilkat::RozpakujZIP(plik, TWoxFolder::GetPath(40), r);
        if (r.Ok)
            MsgInfoJoin({QStringLiteral("Rozpakowałem pobraną paczkę."), apCrlf(), QStringLiteral("plików:"), r.Ile, apCrlf(),
                         QStringLiteral("błędów:"), r.Bledow, apCrlf(), QStringLiteral("Razem rozmiar:"),
                         SizeTextOrEmpty(false, r.SumaRozmiarow)});
        else
            // no box: the entry below still keeps the package, the log says why it stayed packed
            Loguj({QStringLiteral("nie rozpakowałem paczki:"), plik, r.Komunikaty.simplified()});
    }
    // A second lookup, this time by the file name. The entry is described by this result, and the
    // method returns true only when it is found, even though the body may already have been saved
    // or unpacked.
    T_Api* wgPliku = T_Api::ZnajdzWgPliku(nazwa);
    Loguj({plik});
    if (wgPliku) {
        TZawartoscAP z;
        z.Metoda = metoda;
        z.Uri = O.Adres;
        z.Zapytanie = O.Zapytanie;
        z.Status = O.Status;
        z.Plik = plik;
        z.Rozmiar = rozmiar;
        if (apTekstowa(wgPliku->FileType()))
            z.Odpowiedz = QString::fromUtf8(O.Tresc);
        // The call to release hands the new entry over to the database object, so it must not be
        // deleted here. The counter ties the entry to the numbered log lines above.
        BazaNawigacjiAP()->AddItem(TNawigacjaAP::UtworzZOdpowiedzi(&GetSesja(), wgPliku, &z, LicznikZasobow).release());
    }
    // Done after the entry is built, so the file still exists while UtworzZOdpowiedzi works with
    // its path. Files whose folder is of another kind stay on disk.
    if (TWoxFolder::KindOfFolder(QFileInfo(plik).absolutePath()) == 9)
        QFile::remove(plik);
    PokazStan();
    return wgPliku != nullptr;
}

// Runs when the browser proposes a download, so the entry records the facts known at that moment,
// not a finished file. Nothing is moved here; the returned path tells the browser where to write.
QString TeAplikacjaPodatnika::Pobieranie(const QString& Sciezka, const TPobieranieAP& Fakty)
{
    const TCelPobrania c = CelPobrania(Sciezka, TWoxFolder::GetPath(40), Now());
    if (c.DoSkrzynki) {
        // The case-sensitive test is enough, because CelPobrania itself builds the package name
        // with a lower-case ending; the other kind sent to the inbox is an invoice XML.
        Loguj({c.Sciezka.endsWith(QStringLiteral(".zip")) ? QStringLiteral("pobieranie ZIP:") : QStringLiteral("pobieranie XML faktury KSEF:"),
               c.Sciezka});
        MsgInfoNaChwile({QStringLiteral("Widzę pobranie pliku XML faktury KSEF. Ta możliwość nie jest już w pełni dostępna."), apCrlf(),
                              c.Sciezka, apCrlf(),
                              QStringLiteral("Przeczytaj uważnie instrukcję w programie. Pobieraj dane bezpośrednio z API KSEF.")});
    } else {
        Loguj({QStringLiteral("pobieranie:"), c.Sciezka});
    }
    // BiezaceApi is the endpoint of the latest captured answer, or the starting one from the
    // constructor if none has been captured yet.
    if (c.Wpis)
        BazaNawigacjiAP()->AddItem(TNawigacjaAP::UtworzZPobierania(&GetSesja(), BiezaceApi, &Fakty, c.Sciezka, LicznikZasobow).release());
    return c.Sciezka;
}

// ---- the browser's events: one log line each ----

void TeAplikacjaPodatnika::edgeNavigationStarting(const QUrl& Adres, const TwoxEdge::TNawigacja& N)
{
    // Start of the time that edgeNavigationCompleted measures. A redirect reported as a new
    // navigation start begins the measurement again.
    StartNawigacji = Now();
    // Kept whole, with its query; BiezacyAdres strips that before the address is shown or logged.
    ostatniAdres_ = Adres.toString();
    const qint64 ms = qint64((Now() - StartNawigacji) * 86400000.0);
    // the address without its query: a login's redirect carries its codes there
    Loguj({QStringLiteral("nawigacja"), N.Id, QStringLiteral("do:"), apBezZapytania(Adres.toString()), ms,
           N.UserInitiated ? QStringLiteral("ręczna") : QStringLiteral("automatyczna"), apTakNie(N.Redirect, "przekierowanie"),
           TwoxEdge::NavigationKindText(N.Kind)});
    if (Adres.toString().contains(QStringLiteral("/logout"), Qt::CaseInsensitive))
        MsgInfo(QStringLiteral("Wylogowano z Aplikacji Podatnika."));
}

void TeAplikacjaPodatnika::edgeNavigationCompleted(int Status)
{
    // TDateTime counts days, so the difference times 86400000 gives milliseconds: 0.00001 of a day
    // is 864 ms.
    Loguj({QStringLiteral("nawigacja"), edge->Navigation.Id, QStringLiteral("zakończona:"), qint64((Now() - StartNawigacji) * 86400000.0),
           QStringLiteral("ms"), QStringLiteral("status:"), Status});
}

// Does not touch StartNawigacji or the last address, so a frame loading inside the page leaves the
// main navigation's timing alone.
void TeAplikacjaPodatnika::edgeFrameNavigationStarting(const QUrl& Adres)
{
    Loguj({QStringLiteral("nawigacja w ramce:"), apBezZapytania(Adres.toString())});
}

void TeAplikacjaPodatnika::edgePermissionRequested(const QUrl& Adres, int Rodzaj)
{
    // the engine keeps its own answer: the state logged is its default
    Loguj({QStringLiteral("uprawnienia dla"), apBezZapytania(Adres.toString()), TwoxEdge::PermissionKindText(Rodzaj),
           TwoxEdge::PermissionStateText(0)});
}

void TeAplikacjaPodatnika::edgeScriptDialogOpening(const TwoxEdgeDialogSkryptu& D)
{
    Loguj({QStringLiteral("komunikat skryptu"), apBezZapytania(D.Adres.toString()), D.Tresc, D.Domyslny, QStringLiteral("wynik:"), D.Wynik,
           apTakNie(D.Zgoda, "zgoda")});
}

void TeAplikacjaPodatnika::edgeServerCertificateError(const TwoxEdgeBladCertyfikatu& B)
{
    // An invalid date becomes empty text. This pattern is Qt's own, where "MM" is the month and
    // "mm" would be minutes, unlike the patterns given to FormatDatePL.
    const auto data = [](const QDateTime& d) { return d.isValid() ? d.toLocalTime().toString(QStringLiteral("d-MM-yyyy")) : QString(); };
    Loguj({QStringLiteral("nieprawidłowy certyfikat"), B.Opis, apBezZapytania(B.Adres.toString()), B.Nazwa, B.NumerSeryjny, B.Podmiot,
           data(B.WaznyOd), data(B.WaznyDo)});
}

void TeAplikacjaPodatnika::edgeSourceChanged(bool NowyDokument)
{
    Loguj({QStringLiteral("zmiana treści strony"), apTakNie(NowyDokument, "nowy dokument")});
}

void TeAplikacjaPodatnika::edgeStatusBarTextChanged(const QString& Tekst)
{
    // Goes to the status bar without a log line.
    TekstStanuPrzegladarki = Tekst;
    PokazStan();
}

void TeAplikacjaPodatnika::edgeException(const std::exception& E)
{
    // Program exceptions supply their own class name and message; anything else derived from
    // std::exception is logged under a general name with its text read as UTF-8.
    const auto* we = dynamic_cast<const Exception*>(&E);
    const QString komunikat = we ? we->Message() : QString::fromUtf8(E.what());
    Loguj({we ? we->ClassName() : QStringLiteral("Exception"), komunikat, BiezacyAdres()});
    // The log line is written in either case; the message box appears just in debug mode, so page
    // errors do not interrupt ordinary work.
    if (!EdgeDebugMode())
        return;
    WoxValues w{QStringLiteral("Problem ze stroną w WebView2"), apCrlf(), komunikat, apCrlf(), BiezacyAdres()};
    if (Sesja)
        w << apCrlf() << QStringLiteral("AK:") << (BiezaceApi ? BiezaceApi->Opis() : QString()) << apCrlf() << QStringLiteral("MT")
          << FileKindMimeType(RodzajTresci);
    else
        w << apCrlf() << QStringLiteral("- brak sesji");
    MsgInfoJoin(w);
}

// ---- the bars ----

void TeAplikacjaPodatnika::PokazStan()
{
    const QStringList pozycje{OstatnieZdarzenie,
                              TekstStanuPrzegladarki,
                              BiezacyAdres(),
                              FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), Now()),
                              GetSesja().Id,
                              SizeTextOrEmpty(false, RazemBajtow) + QLatin1Char(' ') + WrapInParentheses(QString::number(LicznikZasobow))};
    // two columns
    QStringList wiersze;
    // Six items give three rows, with pairs 0-1, 2-3 and 4-5. The value call returns an empty
    // string past the end, so an odd number of items would not break the last row.
    for (int i = 0; i < pozycje.size(); i += 2)
        wiersze << JoinValues(QStringLiteral("   "), {pozycje.value(i), pozycje.value(i + 1)});
    sb->setText(wiersze.join(u'\n'));
    PokazInfo();
}

// Reads Sesja directly instead of calling GetSesja, so asking for the text does not create a
// session; the next two methods do the same.
QString TeAplikacjaPodatnika::tekstSesji() const
{
    if (!Sesja)
        return QStringLiteral("brak sesji");
    return JoinScalarValues({QStringLiteral("Sesja:"), Sesja->Id, QStringLiteral(" · "), SizeTextOrEmpty(false, RazemBajtow),
                             QStringLiteral(" · "), LicznikZasobow});
}

QString TeAplikacjaPodatnika::tekstKontekstu() const
{
    if (!Sesja)
        return QStringLiteral("brak kontekstu");
    WoxValues w{QStringLiteral("Kontekst:"), Sesja->KontekstSesji.Wartosc, WrapInParentheses(Sesja->KontekstSesji.Rodzaj), QStringLiteral(" · "),
                QStringLiteral("Logowanie:"), Sesja->Logowanie.Wartosc, WrapInParentheses(Sesja->Logowanie.Rodzaj)};
    // The related party appears only when it has a value, so its label is not left standing alone.
    if (!Sesja->Powiazanie.Wartosc.isEmpty())
        w << QStringLiteral("powiązany z:") << Sesja->Powiazanie.Wartosc << WrapInParentheses(Sesja->Powiazanie.Rodzaj);
    return JoinScalarValues(w);
}

QString TeAplikacjaPodatnika::tekstZalogowanego() const
{
    if (!Sesja)
        return QStringLiteral("niezalogowany");
    WoxValues w;
    const QString podmiot = JoinScalarValues({Sesja->DaneLogowania.Podmiot, WrapInParentheses(Sesja->DaneLogowania.Profil)});
    // Each label is added only when its joined text is not empty. If nothing is known about the
    // person yet, the result can be empty, and PokazInfo then leaves the line out.
    if (!podmiot.isEmpty())
        w << QStringLiteral("Podmiot:") << podmiot;
    const QString kto = JoinScalarValues({Sesja->Zalogowany.Id, Sesja->Zalogowany.Imie, Sesja->Zalogowany.Nazwisko});
    if (!kto.isEmpty())
        w << QStringLiteral("Zalogowany:") << kto;
    return JoinScalarValues(w);
}

void TeAplikacjaPodatnika::PokazInfo()
{
    QStringList linie;
    // The time shown is that of the last refresh, as the text is rebuilt on calls and not by a
    // clock. Blank lines are dropped, so the height of the bar follows what is known.
    for (const QString& l : {FormatDatePL(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Now()), tekstSesji(), tekstKontekstu(), tekstZalogowanego(),
                             BiezaceApi ? BiezaceApi->Opis() : QString()})
        if (!l.trimmed().isEmpty())
            linie << l;
    sbInfo->setText(linie.join(u'\n'));
}

// ---- DEMO ----

TeAplikacjaPodatnikaDEMO::TeAplikacjaPodatnikaDEMO(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeAplikacjaPodatnikaDEMO"));
    setWindowTitle(QStringLiteral("KSEF - Aplikacja Podatnika dla środowiska DEMO"));
    auto* lay = new QVBoxLayout(this);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    edge->SetScriptEnabled(true);
    lay->addWidget(edge, 1);
    auto* pasek = new QWidget(this);
    pasek->setObjectName(QStringLiteral("sbPasek"));
    pasek->setAttribute(Qt::WA_StyledBackground, true);
    pasek->setStyleSheet(QStringLiteral("#sbPasek { background:#F2F2F2; border-top:2px solid #2072AE }"));
    auto* lp = new QHBoxLayout(pasek);
    lp->setContentsMargins(4, 2, 4, 2);
    lbDemo = new QLabel(QStringLiteral("Przygotuj token i certyfikaty. Wystaw drobną fakturę testową dla zaprzyjaźnionego kontrahenta. "
                                       "Sprawdź działanie KSEF. Ucz się bez ryzyka."),
                        pasek);
    lbDemo->setObjectName(QStringLiteral("lbDemo"));
    // the demonstration environment's mark beside its hints
    auto* glifDemo = new QLabel(pasek);
    glifDemo->setObjectName(QStringLiteral("lbDemoGlif"));
    glifDemo->setPixmap(QPixmap::fromImage(TwoxGly::Instance().Normal(b_DEMO)));
    lp->addWidget(glifDemo);
    lp->addWidget(lbDemo);
    sb = new QLabel(pasek);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setTextFormat(Qt::PlainText);
    sb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lp->addWidget(sb, 1);
    lay->addWidget(pasek);
    // The address is set once the engine is active. No channel, script or download handler is
    // attached, so nothing from this window reaches the log or the counters.
    edge->OnActive = [this](TwoxEdge*) {
        edge->ApplySettings();
        if (edge->Active())
            edge->SetUri(QUrl(T_Api::AdresAplikacjiPodatnikaDEMO()));
    };
    edge->OnStatusBarTextChanged = [this](TwoxEdge*, const QString& t) { sb->setText(t); };
    resize(1024, 600);
    setMinimumSize(1024, 600);
}

void TeAplikacjaPodatnikaDEMO::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // No flag is needed here: a browser already active is left as it is, so showing the window
    // again keeps its page.
    if (!edge->Active())
        edge->SetActive(true);
}

// ---- the launcher ----

TeKSEF_AplikacjaPodatnika::TeKSEF_AplikacjaPodatnika(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKSEF_AplikacjaPodatnika"));
    setWindowTitle(QStringLiteral("KSEF - Aplikacja Podatnika"));
    auto* lay = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    // Builds one launcher button and adds it to the left column, so the order of the calls is the
    // order on screen.
    const auto przycisk = [this, lewa](const char* nazwa, const QString& tekst, TWoxGlyph g, TColor kolor) {
        auto* b = new TWoxLabel(this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->SetCaption(tekst);
        b->SetGlyph(g);
        b->SetButton(true);
        b->SetBorderRadius(16);
        b->SetColor(kolor);
        b->setMinimumSize(320, 72);
        lewa->addWidget(b);
        return b;
    };
    bUruchomAP_PROD = przycisk("bUruchomAP_PROD", QStringLiteral("Uruchom Aplikację Podatnika PROD\nŚrodowisko produkcyjne"), b_KSEF_PROD,
                               kolorRozowy);
    bUruchomAP_DEMO = przycisk("bUruchomAP_DEMO", QStringLiteral("Uruchom Aplikację Podatnika DEMO\nŚrodowisko demonstracyjne"), b_KSEF_DEMO,
                               kolorJasnoniebieski);
    // The stretch takes the spare height below the buttons and keeps them at the top.
    lewa->addStretch();
    lay->addLayout(lewa);
    // the help document in the active-help window, embedded beside the buttons
    auto* miejsce = new QWidget(this);
    miejsce->setObjectName(QStringLiteral("pPomoc"));
    auto* lm = new QVBoxLayout(miejsce);
    lm->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(miejsce, 1);
    Pomoc = TwoxForm::CreateEmbedded<TePomoc_Aktywna>(miejsce, 0, 2 | 4);
    lm->addWidget(Pomoc);
    bUruchomAP_PROD->OnClick = [this](T_woxLabel*) {
        // The window is made at the first click and kept as a child of the launcher, so later
        // clicks return to the same page and session.
        if (!Prod)
            Prod = new TeAplikacjaPodatnika(this);
        // Having a parent, the widget would be drawn inside the launcher; the flag makes it a
        // separate window. Qt hides a widget when its flags are set, so show has to follow. The
        // repeated show event is harmless to the page because of pokazane_.
        Prod->setWindowFlags(Qt::Window);
        Prod->show();
    };
    bUruchomAP_DEMO->OnClick = [this](T_woxLabel*) {
        if (!Demo)
            Demo = new TeAplikacjaPodatnikaDEMO(this);
        Demo->setWindowFlags(Qt::Window);
        Demo->show();
    };
    resize(1476, 904);
    // opened in a module's tab as well: the buttons and a readable help page are the least
    setMinimumSize(660, 400);
}

QString TeKSEF_AplikacjaPodatnika::PlikPomocy() { return TePomoc_Aktywna::ResolveHelpPdf(QStringLiteral("ksef/ksef-etap-trzeci.pdf")); }

void TeKSEF_AplikacjaPodatnika::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // The document is loaded at the first show and kept. As long as no path is set, each further
    // show tries again.
    if (Pomoc->PDF().isEmpty()) {
        Pomoc->SetPDF(PlikPomocy());
        Pomoc->show();
    }
}

// Registers the three windows under the same names that their constructors set as object names; a
// renamed class needs both places changed.
void ZarejestrujOknaAplikacjiPodatnika()
{
    ZarejestrujOkno(QStringLiteral("TeAplikacjaPodatnika"), FormClassOf<TeAplikacjaPodatnika>());
    ZarejestrujOkno(QStringLiteral("TeAplikacjaPodatnikaDEMO"), FormClassOf<TeAplikacjaPodatnikaDEMO>());
    ZarejestrujOkno(QStringLiteral("TeKSEF_AplikacjaPodatnika"), FormClassOf<TeKSEF_AplikacjaPodatnika>());
}
