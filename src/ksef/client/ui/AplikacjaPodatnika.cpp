#include "ksef/client/ui/AplikacjaPodatnika.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxHTML.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxZnaki.h"
#include "ksef/client/ksefApi.h"
#include "mail/woxChilkat.h"
#include "platform/Processes.h"
#include "registers/algoKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/woxBazaX1.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/web/woxEdge.h"
#include "ui/web/woxEdgeConfig.h"
#include "ui/woxLabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

QString apCrlf() { return QStringLiteral("\r\n"); }

// Wraps fetch and XMLHttpRequest of the application's own page and reports each answer with
// its address and status; the program decides what it keeps.
QString apSkrypt(const QString& Host)
{
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString kanal;
    if (f.open(QIODevice::ReadOnly))
        kanal = QString::fromUtf8(f.readAll());
    const QString host = QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{Host}).toJson(QJsonDocument::Compact));
    return kanal + QStringLiteral(R"JS(
(function () {
  if (location.host !== %1[0] || typeof qt === 'undefined') return;
  function b64(buf) {
    var b = new Uint8Array(buf), s = '';
    for (var i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function binarny(ct) { return /zip|octet-stream|pdf/i.test(ct || ''); }
  new QWebChannel(qt.webChannelTransport, function (ch) {
    var k = ch.objects.kanalAP;
    var f = window.fetch;
    if (f) window.fetch = function () {
      return f.apply(this, arguments).then(function (r) {
        try {
          var c = r.clone(), ct = r.headers.get('content-type');
          if (binarny(ct)) c.arrayBuffer().then(function (b) { k.raport(r.url, r.status, b64(b), true); });
          else c.text().then(function (t) { k.raport(r.url, r.status, t, false); });
        } catch (e) {}
        return r;
      });
    };
    var o = XMLHttpRequest.prototype.open, sd = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.open = function (m, u) { this.__apUrl = u; return o.apply(this, arguments); };
    XMLHttpRequest.prototype.send = function () {
      var x = this;
      x.addEventListener('load', function () {
        try {
          var u = new URL(x.responseURL || x.__apUrl, location.href).href;
          if (x.responseType === 'arraybuffer' || x.responseType === 'blob') {
            if (x.responseType === 'arraybuffer') k.raport(u, x.status, b64(x.response), true);
            else x.response.arrayBuffer().then(function (b) { k.raport(u, x.status, b64(b), true); });
          } else if (x.responseType === '' || x.responseType === 'text') k.raport(u, x.status, x.responseText, false);
          else k.raport(u, x.status, JSON.stringify(x.response), false);
        } catch (e) {}
      });
      return sd.apply(this, arguments);
    };
  });
})();
)JS").arg(host);
}

bool apTekstowa(TApiFileType t) { return t == ftJSON || t == ftXML || t == ftPEM; }

} // namespace

// ---- the channel ----

TKanalAplikacjiPodatnika::TKanalAplikacjiPodatnika(TeAplikacjaPodatnika* Okno) : QObject(Okno), okno_(Okno) {}

void TKanalAplikacjiPodatnika::raport(const QString& Adres, int Status, const QString& Body, bool Base64)
{
    // a report counts only while the window shows the application itself
    if (!okno_->edge || !okno_->edge->Active() || okno_->edge->Uri().host() != QUrl(okno_->AdresStartowy()).host())
        return;
    if (Body.size() > (Base64 ? TeAplikacjaPodatnika::LimitOdpowiedzi / 3 * 4 + 4 : TeAplikacjaPodatnika::LimitOdpowiedzi))
        return;
    const QByteArray tresc = Base64 ? QByteArray::fromBase64(Body.toLatin1()) : Body.toUtf8();
    try {
        okno_->Przechwyc(Adres, Status, tresc);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        okno_->Loguj({QStringLiteral("błąd zapisu odpowiedzi:"), e.Message()});
    }
}

TCelPobrania CelPobrania(const QString& Proponowana, const QString& Skrzynka, TDateTime Teraz)
{
    TCelPobrania c;
    c.Sciezka = Proponowana;
    const QFileInfo fi(Proponowana);
    // only the last element of what the page proposed, made safe as a file name
    QString nazwa = SafeDownloadName(fi.fileName());
    const QString koncowka = nazwa.contains(u'.') ? nazwa.mid(nazwa.lastIndexOf(u'.')) : QString();
    if (nazwa.contains(u'(') && nazwa.contains(u')'))
        nazwa = nazwa.left(nazwa.indexOf(u'(')).trimmed() + koncowka;
    nazwa = SafeFileName(nazwa);
    const QString numer = nazwa.section(u'.', 0, 0);
    if (nazwa == u"pack.zip") {
        c.Sciezka = Skrzynka + QStringLiteral("paczka-") + FormatDatePL(QStringLiteral("yyyymmdd-hhnnss"), Teraz) + QStringLiteral(".zip");
        c.DoSkrzynki = true;
    } else if (nazwa.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) && PoprawnyNumerKSEF(numer)) {
        c.Sciezka = Skrzynka + nazwa;
        c.DoSkrzynki = true;
    }
    c.Wpis = nazwa.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) || nazwa.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    return c;
}

// ---- the production window ----

TeAplikacjaPodatnika::TeAplikacjaPodatnika(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeAplikacjaPodatnika"));
    setWindowTitle(QStringLiteral("KSEF - Aplikacja Podatnika - środowisko PROD"));
    BiezaceApi = T_Api::ZnajdzWgTypu(ak_);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    auto* gora = new QWidget(this);
    gora->setObjectName(QStringLiteral("sbInfoPasek"));
    gora->setAttribute(Qt::WA_StyledBackground, true);
    gora->setStyleSheet(QStringLiteral("#sbInfoPasek { background:#F2F2F2; border-bottom:2px solid #1D1DCF }"));
    auto* lg = new QHBoxLayout(gora);
    bAplikacja = new TWoxLabel(gora);
    bAplikacja->setObjectName(QStringLiteral("bAplikacja"));
    bAplikacja->SetAutoSize(true);
    bAplikacja->SetCaption(QStringLiteral("Aplikacja Podatnika"));
    bAplikacja->SetGlyph(b_KSEF_PROD);
    bAplikacja->setMinimumWidth(bAplikacja->fontMetrics().horizontalAdvance(bAplikacja->Caption()) + 64);
    bAplikacja->setStyleSheet(QStringLiteral("background:#E0D9FF"));
    lg->addWidget(bAplikacja);
    sbInfo = new QLabel(gora);
    sbInfo->setObjectName(QStringLiteral("sbInfo"));
    lg->addWidget(sbInfo, 1);
    bDoWyslania = new TWoxLabel(gora);
    bDoWyslania->setObjectName(QStringLiteral("bDoWyslania"));
    bDoWyslania->SetAutoSize(true);
    bDoWyslania->SetCaption(QStringLiteral("Faktury do wysłania"));
    bDoWyslania->SetGlyph(b_Folder);
    bDoWyslania->setMinimumWidth(bDoWyslania->fontMetrics().horizontalAdvance(bDoWyslania->Caption()) + 64);
    lg->addWidget(bDoWyslania);
    lay->addWidget(gora);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    edge->SetScriptEnabled(true);
    lay->addWidget(edge, 1);
    sb = new QLabel(this);
    sb->setObjectName(QStringLiteral("sb"));
    lay->addWidget(sb);
    pmAP = new QMenu(this);
    miPobranePliki = pmAP->addAction(QStringLiteral("Pokaż pobrane pliki"));
    miPobranePliki->setEnabled(false);   // no action
    const auto doWyslania = [] { platform::openWithDesktop(TWoxFolder::GetPath(34)); };
    pmAP->addAction(QStringLiteral("Pokaż faktury do wysłania"), this, doWyslania);
    pmAP->addSeparator();
    pmAP->addAction(QStringLiteral("Pokaż ustawienia..."), this, [this] {
        try {
            if (!edge->Active())
                MsgErrorAbortJoin({QStringLiteral("Zawartość aktywna nie została jeszcze uruchomiona.")});
            TewoxEdgeConfig::Pokaz(edge);
        } catch (const EAbort&) {
        }
    });
    bAplikacja->OnClick = [this](T_woxLabel*) { pmAP->popup(bAplikacja->mapToGlobal(QPoint(0, bAplikacja->height()))); };
    bDoWyslania->OnClick = [doWyslania](T_woxLabel*) { doWyslania(); };
    kanal_ = new TKanalAplikacjiPodatnika(this);
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
    edge->OnNavigationStarting = [this](TwoxEdge*, const QUrl& u, bool&) {
        const TDateTime teraz = Now();
        const qint64 ms = StartNawigacji == 0 ? 0 : qint64((teraz - StartNawigacji) * 86400000.0);
        StartNawigacji = teraz;
        Loguj({QStringLiteral("nawigacja"), QStringLiteral("do:"), u.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo), ms});
        if (u.toString().contains(QStringLiteral("/logout"), Qt::CaseInsensitive))
            MsgInfo(QStringLiteral("Wylogowano z Aplikacji Podatnika."));
    };
    edge->OnNavigationCompleted = [this](TwoxEdge*, bool, int status, int) {
        Loguj({QStringLiteral("nawigacja"), QStringLiteral("zakończona:"), qint64((Now() - StartNawigacji) * 86400000.0),
               QStringLiteral("ms"), QStringLiteral("status:"), status});
    };
    edge->OnException = [this](TwoxEdge*, const std::exception& e) {
        Loguj({QStringLiteral("wyjątek"), QString::fromUtf8(e.what()), edge->Uri().toString(QUrl::RemoveQuery)});
    };
    resize(1177, 762);
    setMinimumSize(1024, 600);
}

TeAplikacjaPodatnika::~TeAplikacjaPodatnika() = default;

QString TeAplikacjaPodatnika::AdresStartowy() const { return T_Api::AdresAplikacjiPodatnika() + QStringLiteral("/web/"); }

TSesja& TeAplikacjaPodatnika::GetSesja()
{
    if (!Sesja)
        Sesja = std::make_unique<TSesja>(TSesja::NowyId());
    return *Sesja;
}

QString TeAplikacjaPodatnika::PlikLogu()
{
    return TWoxFolder::GetPath(9) + FormatDatePL(QStringLiteral("yyyy-mm-dd"), Now()) + QStringLiteral(".log");
}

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
    if (pokazane_)
        return;
    pokazane_ = true;
    UsunStareFolderySesji();
    OtworzStart();
}

void TeAplikacjaPodatnika::OtworzStart()
{
    if (edge->Active())
        edge->SetUri(QUrl(AdresStartowy()));
    else
        edge->SetActive(true);
    PokazInfo();
}

void TeAplikacjaPodatnika::podlaczSilnik()
{
    if (!edge->Active() || edge->HasChannel())
        return;
    edge->AttachChannel(QStringLiteral("kanalAP"), kanal_);
    QUrl start(AdresStartowy());
    const QString host = start.port() > 0 ? start.host() + QLatin1Char(':') + QString::number(start.port()) : start.host();
    edge->AddStartScript(QStringLiteral("woxAplikacjaPodatnika"), apSkrypt(host));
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

void TeAplikacjaPodatnika::edgeActive()
{
    edge->ApplySettings();
    if (edge->Active())
        edge->SetDownloadFolder(TWoxFolder::GetPath(31));
    podlaczSilnik();
    edge->SetUri(QUrl(AdresStartowy()));
    PokazInfo();
}

bool TeAplikacjaPodatnika::Przechwyc(const QString& Adres, int Status, const QByteArray& Tresc)
{
    ++LicznikZasobow;
    RazemBajtow += Tresc.size();
    TExtractUri u;
    ParseUri(Adres, 0, u);
    T_Api* api = T_Api::ZnajdzWgUri(u);
    const QString bezZapytania = QUrl(Adres).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    if (!api) {
        Loguj({bezZapytania, Status, Tresc.size()});
        return false;
    }
    if (Tresc.size() > LimitOdpowiedzi)
        return false;
    BiezaceApi = api;
    QString nazwa;
    api->NazwaPliku(u, QStringLiteral("%1").arg(LicznikZasobow, 3, 10, QLatin1Char('0')), nazwa);
    if (nazwa.isEmpty())
        return false;
    const QString folder = TWoxFolder::GetPath(9);
    const QString plik = folder + nazwa;
    Loguj({LicznikZasobow, bezZapytania, Status, api->Opis(), api->FileExt(), plik, Tresc.size()});
    {
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly) || f.write(Tresc) != Tresc.size())
            MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać odpowiedzi Aplikacji Podatnika do pliku"), plik});
    }
    if (plik.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
        TChilkatZipResult r;
        TWoxChilkat::RozpakujZIP(plik, TWoxFolder::GetPath(40), r);
        if (r.Ok)
            MsgInfoJoin({QStringLiteral("Rozpakowałem pobraną paczkę."), apCrlf(), QStringLiteral("plików:"), r.Ile, apCrlf(),
                         QStringLiteral("błędów:"), r.Bledow, apCrlf(), QStringLiteral("Razem rozmiar:"),
                         SizeTextOrEmpty(false, r.SumaRozmiarow)});
        else
            MsgErrorJoin({QStringLiteral("Nie rozpakowałem pobranej paczki."), apCrlf(), r.Komunikaty});
    }
    T_Api* wgPliku = T_Api::ZnajdzWgPliku(nazwa);
    Loguj({plik});
    if (wgPliku) {
        TZawartoscAP z;
        z.Metoda = QStringLiteral("GET");
        z.Uri = Adres;
        z.Status = Status;
        z.Plik = plik;
        z.Rozmiar = Tresc.size();
        if (apTekstowa(wgPliku->FileType()))
            z.Odpowiedz = QString::fromUtf8(Tresc);
        BazaNawigacjiAP()->AddItem(TNawigacjaAP::UtworzZOdpowiedzi(&GetSesja(), wgPliku, &z, LicznikZasobow).release());
    }
    if (TWoxFolder::KindOfFolder(QFileInfo(plik).absolutePath()) == 9)
        QFile::remove(plik);
    PokazStan();
    return wgPliku != nullptr;
}

QString TeAplikacjaPodatnika::Pobieranie(const QString& Sciezka, const TPobieranieAP& Fakty)
{
    const TCelPobrania c = CelPobrania(Sciezka, TWoxFolder::GetPath(40), Now());
    if (c.DoSkrzynki) {
        Loguj({c.Sciezka.endsWith(QStringLiteral(".zip")) ? QStringLiteral("pobieranie ZIP:") : QStringLiteral("pobieranie XML faktury KSEF:"),
               c.Sciezka});
        MsgInfoJoin({QStringLiteral("Widzę pobranie pliku XML faktury KSEF. Ta możliwość nie jest już w pełni dostępna."), apCrlf(),
                     c.Sciezka, apCrlf(), QStringLiteral("Przeczytaj uważnie instrukcję w programie. Pobieraj dane bezpośrednio z API KSEF.")});
    } else {
        Loguj({QStringLiteral("pobieranie:"), c.Sciezka});
    }
    if (c.Wpis)
        BazaNawigacjiAP()->AddItem(TNawigacjaAP::UtworzZPobierania(&GetSesja(), BiezaceApi, &Fakty, c.Sciezka, LicznikZasobow).release());
    return c.Sciezka;
}

void TeAplikacjaPodatnika::PokazStan()
{
    sb->setText(JoinScalarValues({OstatnieZdarzenie, FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), Now()), GetSesja().Id,
                                  SizeTextOrEmpty(false, RazemBajtow), WrapInParentheses(QString::number(LicznikZasobow))}));
    PokazInfo();
}

void TeAplikacjaPodatnika::PokazInfo()
{
    QStringList linie{FormatDatePL(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Now())};
    if (Sesja)
        linie << JoinScalarValues({QStringLiteral("Sesja:"), Sesja->Id, QStringLiteral(" · "), SizeTextOrEmpty(false, RazemBajtow),
                                   QStringLiteral(" · "), LicznikZasobow});
    else
        linie << QStringLiteral("brak sesji");
    if (BiezaceApi && !BiezaceApi->Opis().isEmpty())
        linie << BiezaceApi->Opis();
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
    sb = new QLabel(QStringLiteral("Przygotuj token i certyfikaty. Wystaw drobną fakturę testową dla zaprzyjaźnionego kontrahenta. "
                                   "Sprawdź działanie KSEF. Ucz się bez ryzyka."),
                    this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setStyleSheet(QStringLiteral("QLabel { background:#F2F2F2; border-top:2px solid #AE7220 }"));
    lay->addWidget(sb);
    edge->OnActive = [this](TwoxEdge*) {
        edge->ApplySettings();
        if (edge->Active())
            edge->SetUri(QUrl(T_Api::AdresAplikacjiPodatnikaDEMO()));
    };
    resize(1024, 600);
    setMinimumSize(1024, 600);
}

void TeAplikacjaPodatnikaDEMO::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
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
    const auto przycisk = [this, lewa](const char* nazwa, const QString& tekst, TWoxGlyph g, const char* kolor) {
        auto* b = new TWoxLabel(this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->SetCaption(tekst);
        b->SetGlyph(g);
        b->setStyleSheet(QStringLiteral("background:%1; border-radius:16px; padding:12px").arg(QString::fromLatin1(kolor)));
        b->setMinimumSize(320, 72);
        lewa->addWidget(b);
        return b;
    };
    bUruchomAP_PROD = przycisk("bUruchomAP_PROD", QStringLiteral("Uruchom Aplikację Podatnika PROD\nŚrodowisko produkcyjne"), b_KSEF_PROD,
                               "#E0D9FF");
    bUruchomAP_DEMO = przycisk("bUruchomAP_DEMO", QStringLiteral("Uruchom Aplikację Podatnika DEMO\nŚrodowisko demonstracyjne"), b_KSEF_DEMO,
                               "#FEE6C5");
    lewa->addStretch();
    lay->addLayout(lewa);
    auto* pomoc = new QLabel(QStringLiteral("Aplikacja Podatnika KSEF działa w oknie programu. Pobrane faktury trafiają do folderu "
                                            "KSEF\\Podmiot2\\INBOX tożsamości."),
                             this);
    pomoc->setWordWrap(true);
    lay->addWidget(pomoc, 1);
    bUruchomAP_PROD->OnClick = [this](T_woxLabel*) {
        if (!Prod)
            Prod = new TeAplikacjaPodatnika(this);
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
    setMinimumSize(1200, 640);
}

void ZarejestrujOknaAplikacjiPodatnika()
{
    ZarejestrujOkno(QStringLiteral("TeAplikacjaPodatnika"), FormClassOf<TeAplikacjaPodatnika>());
    ZarejestrujOkno(QStringLiteral("TeAplikacjaPodatnikaDEMO"), FormClassOf<TeAplikacjaPodatnikaDEMO>());
    ZarejestrujOkno(QStringLiteral("TeKSEF_AplikacjaPodatnika"), FormClassOf<TeKSEF_AplikacjaPodatnika>());
}
