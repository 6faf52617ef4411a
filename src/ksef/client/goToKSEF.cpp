/*
 * Sends requests to the KSeF API and turns the answers into stored entries, merged lists, access
 * tokens, certificates and invoice files. WykonajGET, WykonajPOST and WykonajDELETE share
 * gotoWykonaj, which secures access, builds the headers, sends through gotoWymiana and stores the
 * exchange in the BazaNawigacjiKSEF store. The list, metadata and invoice methods build on these
 * calls, while the challenge, the public certificates and the access refresh call gotoWymiana
 * directly. Token state travels in TStatusPolaczeniaProfiluKSEF: SprawdzDostep must fill it before
 * a call that needs the access token. Invoices are looked for on disk, then in stored entries, and
 * only then fetched.
 */
#include "ksef/client/goToKSEF.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxFolder.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxStatus.h"
#include "core/woxStringList.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/woxSgcHelpers.h"
#include "mail/woxChilkat.h"
#include "mail/woxCurl.h"
#include "platform/Registry.h"
#include "registers/algoPodatkowe.h"
#include "shell/woxStronaGlowna.h"
#include "store/woxBazaX1.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <QUrl>
#include <QXmlStreamWriter>
#include <cmath>

// Optional hook for showing an entry. While it is empty, gotoPokaz falls back to plain message
// boxes.
std::function<void(TNawigacjaKSEF& Wpis)> TGotoKSEF::PokazWpis;

namespace {

const QString gotoCrlf = QStringLiteral("\r\n");

// KSeF answers at most this many pages for one query; beyond it something is wrong with paging.
constexpr int gotoMaxStron = 400;

using Naglowki = QList<QPair<QString, QString>>;

// Returns the value of the first header with that name, compared without regard to case, or a null
// string when there is none. Taking everything after the first colon keeps colons inside the
// value. A status line such as "HTTP/1.1 200 OK" has no colon, so its whole text is compared and
// does not match.
QString gotoNaglowek(const QString& tekst, const QString& nazwa)
{
    for (const QString& linia : tekst.split(QStringLiteral("\r\n")))
        if (linia.section(QLatin1Char(':'), 0, 0).trimmed().compare(nazwa, Qt::CaseInsensitive) == 0)
            return linia.section(QLatin1Char(':'), 1).trimmed();
    return QString();
}

// One exchange with KSeF. The request header kept for the log leaves out Authorization.
TWymianaHTTP gotoWymiana(const QString& metoda, const QString& url, const Naglowki& naglowki, const QByteArray& tresc,
                         const QString& typTresci, THttpRodzaj rodzaj = THttpRodzaj::Odpowiedz)
{
    TWymianaHTTP w;
    TChilkatRequest r;
    r.Rodzaj = rodzaj;
    r.Verb = metoda;
    r.Url = url;
    r.Headers = naglowki;
    r.Body = tresc;
    r.ContentType = typTresci;
    // The logged request line holds only the path of the URL: a query such as "?pageSize=100" is
    // not part of it.
    QStringList zapis{metoda + QLatin1Char(' ') + QUrl(url).path(QUrl::FullyEncoded) + QStringLiteral(" HTTP/1.1"),
                      QStringLiteral("Host: ") + QUrl(url).authority()};
    for (const auto& n : naglowki)
        if (n.first.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0)
            zapis << n.first + QStringLiteral(": ") + n.second;
    if (!typTresci.isEmpty())
        zapis << QStringLiteral("Content-Type: ") + typTresci;
    w.NaglowekZapytania = zapis.join(gotoCrlf);
    // Without an address nothing is sent. The caller still gets a filled exchange, with the log
    // header already set, so it can be stored and described like other failures.
    if (url.isEmpty()) {
        w.PowodBledu = 1;
        w.Blad = QStringLiteral("Brak adresu operacji.");
        return w;
    }
    const TCurlHttpAnswer a = CurlHttp(r, QString(), {});
    w.Wykonano = a.Answered;
    // Status 0 marks an exchange with no answer, so it cannot be mistaken for an HTTP code.
    w.Status = a.Answered ? a.Status : 0;
    // A transfer that broke off keeps its reason where the log shows the status text.
    w.StatusText = a.Answered ? a.Reason.trimmed() : a.Error;
    w.Body = a.Body;
    w.NaglowekOdpowiedzi = a.HeaderText;
    w.ContentType = gotoNaglowek(a.HeaderText, QStringLiteral("Content-Type"));
    // 0 means an answer came, whatever its HTTP status, 2 a timeout and 1 another transport
    // failure, the same value as for an empty address.
    w.PowodBledu = a.Answered ? 0 : (a.TimedOut ? 2 : 1);
    w.Blad = a.Error;
    return w;
}

// Checks both the syntax and the kind of the root: an object where a list is expected is refused,
// even if it is valid JSON.
bool gotoJestJSON(const QByteArray& tresc, bool tablica)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(tresc, &e);
    return e.error == QJsonParseError::NoError && (tablica ? d.isArray() : d.isObject());
}

// Flattens JSON into lines of "path=value", the form gotoWartosc and TLinieKSEF read. A parse
// failure gives an empty list, the same as an answer without values, so callers test with
// gotoJestJSON first.
QStringList gotoLinie(const QByteArray& tresc, bool tablica)
{
    TWynikJSON w;
    if (tablica)
        TWoxChilkat::ParsujTabliceJSON(QString::fromUtf8(tresc), w);
    else
        TWoxChilkat::ParsujJSON(QString::fromUtf8(tresc), w);
    QStringList l;
    if (w.Ok && w.Lista)
        for (int i = 0; i < w.Lista->Count(); ++i)
            l << w.Lista->Strings(i);
    return l;
}

// The equals sign belongs to the searched prefix, so asking for "timestamp" does not pick up the
// line "timestampMs=...". Nested values are named by path, for example "accessToken/token". A path
// that is absent gives a null string.
QString gotoWartosc(const QStringList& linie, const QString& sciezka)
{
    const QString p = sciezka + QLatin1Char('=');
    for (const QString& l : linie)
        if (l.startsWith(p))
            return l.mid(p.size());
    return QString();
}

void gotoPostep(int krok, const QString& tekst) { PokazPostepTekst(krok, 5, tekst); }

// The ban of every call reaches the main window while it listens.
void gotoPrzekazBan(const TGoToKsefResult& wynik)
{
    // Without a listener the ban is not even read from the entry.
    if (!HakBanuKSEF)
        return;
    TksefBan ban;
    TGotoKSEF::GetBan(wynik, ban);
    TBanKSEF b;
    // An inactive ban is handed over as well, so the listener also learns from the next call that
    // a ban has ended.
    b.Aktywny = ban.Aktywny;
    b.Sekundy = ban.Sekundy;
    b.Opis = TekstBanaKSEF(ban);
    HakBanuKSEF(b);
}

// Shows the result only when bit 1 of the flags is set and an entry exists. Methods that make
// several calls or have messages of their own pass 0 to keep single requests quiet.
void gotoPokaz(TGoToKsefResult& wynik, int flagi)
{
    if (!(flagi & 1) || !wynik.Nawigacja)
        return;
    if (TGotoKSEF::PokazWpis) {
        TGotoKSEF::PokazWpis(*wynik.Nawigacja);
        return;
    }
    // The ban is tested before the status, because a banned call also has a wrong status and the
    // ban text tells the user more.
    TksefBan ban;
    wynik.Nawigacja->OdczytajBan(ban);
    if (ban.Aktywny)
        MsgErrorJoin({TekstBanaKSEF(ban)});
    else if (!wynik.Nawigacja->StatusOK())
        MsgErrorJoin({wynik.Nawigacja->FullOpis()});
    else
        MsgInfoJoin({wynik.Nawigacja->FullOpis()});
}

// Failed exchanges are stored just like good ones, so the user can look into them later. The entry
// goes to the store and is not deleted here; results carry only a pointer to it.
TNawigacjaKSEF* gotoZapiszWpis(int srodowisko, const TKSEFApiPars& pars, TProfilKSEF* profil,
                               const TStatusPolaczeniaProfiluKSEF& tokeny, const TWymianaHTTP& w, int operacja)
{
    TNawigacjaKSEF* n = TNawigacjaKSEF::CreateZWymiany(srodowisko, pars, profil, tokeny, w, operacja);
    BazaNawigacjiKSEF()->AddItem(n);
    TNawigacjeKsef::UniewaznijDaty();
    // The answer's summary is stored with the entry at once, so the packages list shows it
    // without the user asking for it; the entry is in the store first, for its save.
    n->PrzetworzWyniki();
    return n;
}

// Common path of GET, POST and DELETE: access, address, headers, exchange, entry, ban, display.
// Transport and HTTP failures do not throw here: they come back as Sukces false with an entry
// describing them. A missing profile, refused access or an unavailable operation aborts before
// anything is sent.
void gotoWykonaj(const QString& metoda, int srodowisko, int operacja, TGoToKsefResult& wynik, int flagi,
                 const TKSEFApiPars& pars, TProfilKSEF* profil)
{
    wynik = TGoToKsefResult();
    if (!profil)
        MsgErrorAbortJoin({QStringLiteral("Brak profilu KSEF. Nie mogę połączyć.")});
    // Everything but POST counts as "get", so DELETE also shows the progress steps, sends no body
    // and uses the GET rules for access and tokens.
    const bool get = metoda != QLatin1String("POST");
    if (get)
        gotoPostep(1, QStringLiteral("Sprawdzam dostęp do KSEF"));
    // The login's own calls need no access: the status and the redeem go with the
    // authentication token of the login under way.
    const bool bezDostepu = get ? (operacja == tkPublicKeyCertificate_GET || operacja == tkAuthStatus_ref_GET)
                                : (operacja == tkAuthInicjalizacja || operacja == tkAuthPodpisXades || operacja == tkAuthToken
                                   || operacja == tkAuthTokenRedeem || operacja == tkAuthTokenRefresh);
    if (!bezDostepu) {
        // a refused or cancelled access check leaves no progress text behind it
        try {
            // Fills wynik.Tokeny, whose access token goes into the Authorization header below. It
            // may refresh the access or log in on the way, so this step can itself send requests.
            TGotoKSEF::SprawdzDostep(srodowisko, profil, wynik.Tokeny);
        } catch (...) {
            UkryjStatus();
            throw;
        }
    }
    if (get)
        gotoPostep(2, QStringLiteral("Łączę się z KSEF"));
    TNawigacjaKSEF::AdresURL(srodowisko, operacja, wynik.URL, pars);
    // An empty address means the operation does not exist in this environment. The progress text
    // is hidden first, because the abort leaves the method and nothing later would remove it.
    if (wynik.URL.isEmpty()) {
        UkryjStatus();
        MsgErrorAbortJoin({QStringLiteral("Ta operacja KSEF nie jest dostępna:"), TNawigacjaKSEF::OpisOperacji(operacja),
                           QString(QStringLiteral("(") + TNawigacjaKSEF::KodSrodowiska(srodowisko) + QStringLiteral(")"))});
    }
    Naglowki naglowki;
    QByteArray tresc;
    QString typ;
    bool wyslij = true;
    if (!get && operacja == tkAuthPodpisXades) {
        typ = QStringLiteral("application/xml");
    } else if (!get && operacja == tkAuthToken) {
        typ = QStringLiteral("application/json");
    } else if ((!get && operacja == tkAuthTokenRedeem) || (get && operacja == tkAuthStatus_ref_GET)) {
        // The redeem and the login status run before any access token exists, so they carry the
        // token passed in by the caller instead of the one in wynik.Tokeny.
        naglowki << qMakePair(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + pars.tokenAuth);
    } else if (!get && (operacja == tkAuthInicjalizacja || operacja == tkAuthTokenRefresh)) {
        // PobierzWyzwanie and OdswiezDostep send these two. Here the exchange stays at its default
        // values and is still stored as an entry.
        wyslij = false;   // these have calls of their own
    } else if (get && operacja == tkPublicKeyCertificate_GET) {
    } else {
        // The default for all other operations is the access token that SprawdzDostep has just
        // checked. The certificate list in the empty branch above is public and goes out without
        // Authorization.
        naglowki << qMakePair(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + wynik.Tokeny.acc);
        if (!get)
            typ = QStringLiteral("application/json");
    }
    // Continues a paged list: PobierzListe puts here the token that came with the previous page.
    if (!pars.Kontynuacja.isEmpty())
        naglowki << qMakePair(QStringLiteral("x-continuation-token"), pars.Kontynuacja);
    naglowki << qMakePair(QStringLiteral("X-Error-Format"), QStringLiteral("problem-details"));
    // postReq is ignored for GET and DELETE, even if the caller has filled it.
    if (!get)
        tresc = pars.postReq.toUtf8();
    // a request without a body names no type of one
    if (tresc.isEmpty())
        typ.clear();
    TWymianaHTTP w;
    if (wyslij)
        w = gotoWymiana(metoda, wynik.URL, naglowki, tresc, typ,
                        operacja == tkInvoiceKsefNumber_ksef_GET ? THttpRodzaj::Dokument : THttpRodzaj::Odpowiedz);
    if (metoda == QLatin1String("DELETE"))
        gotoPostep(4, QStringLiteral("Sprawdzam odpowiedź"));
    wynik.OdpowiedzAnsi = w.Body;
    wynik.OdpowiedzWide = QString::fromUtf8(w.Body);
    if (get)
        gotoPostep(5, QStringLiteral("Zapisuję odpowiedź"));
    // Success needs the exact status expected for this operation, so another 2xx code also counts
    // as a failure.
    wynik.Sukces = w.Wykonano && w.Status == TNawigacjaKSEF::OczekiwanyStatus(operacja);
    // Must come before the ban and the display below, since both read their data from
    // wynik.Nawigacja.
    wynik.Nawigacja = gotoZapiszWpis(srodowisko, pars, profil, wynik.Tokeny, w, operacja);
    UkryjStatus();
    gotoPrzekazBan(wynik);
    gotoPokaz(wynik, flagi);
}

// Keeps one certificate per environment and kind, under a registry key ending in the environment
// code and "Fa" or "Token". Writing again replaces the earlier one, so call it only with a
// certificate that has been checked.
void gotoZapiszCertyfikatMF(int srodowisko, const QString& rodzaj, const TCertMF& c)
{
    const QString k = QStringLiteral("Software\\WOX\\KSEF\\CertyfikatMF\\") + TNawigacjaKSEF::KodSrodowiska(srodowisko) +
                      QLatin1Char('\\') + rodzaj;
    using V = platform::Registry::Value;
    platform::Registry::currentUser().writeValues(k, {{QStringLiteral("PEM"), V::ofString(c.PEM)},
                                                      {QStringLiteral("WaznyOd"), V::ofString(DateTimeToISO(1, c.WaznyOd))},
                                                      {QStringLiteral("WaznyDo"), V::ofString(DateTimeToISO(1, c.WaznyDo))}});
}

} // namespace

void TGotoKSEF::WykonajGET(int Srodowisko, int Operacja, TGoToKsefResult& Wynik, int Flagi, const TKSEFApiPars& Parametry,
                           TProfilKSEF* Profil)
{
    gotoWykonaj(QStringLiteral("GET"), Srodowisko, Operacja, Wynik, Flagi, Parametry, Profil);
}

// The body is taken from Parametry.postReq and sent as UTF-8; when it is empty, no Content-Type is
// sent either.
void TGotoKSEF::WykonajPOST(int Srodowisko, int Operacja, TGoToKsefResult& Wynik, int Flagi, const TKSEFApiPars& Parametry,
                            TProfilKSEF* Profil)
{
    gotoWykonaj(QStringLiteral("POST"), Srodowisko, Operacja, Wynik, Flagi, Parametry, Profil);
}

// Behaves like WykonajGET except for the verb and one more progress step: the parameters shape
// only the address and the headers.
void TGotoKSEF::WykonajDELETE(int Srodowisko, int Operacja, TGoToKsefResult& Wynik, int Flagi,
                              const TKSEFApiPars& Parametry, TProfilKSEF* Profil)
{
    gotoWykonaj(QStringLiteral("DELETE"), Srodowisko, Operacja, Wynik, Flagi, Parametry, Profil);
}

// Page size to ask for in each paged operation. 0 means the operation gets no pageSize parameter
// from PobierzListe.
int TGotoKSEF::RozmiarStrony(int Operacja)
{
    switch (Operacja) {
    case tkAuthListaAktywnych_GET: return 100;
    case tkTokenMetadata_GET: return 100;
    case tkSessionsList_GET: return 1000;
    case tkSessionInvoices_ref_GET: return 1000;
    case tkSessionFailedInvoices_ref_GET: return 1000;
    case tkCertQueryList: return 50;
    // PobierzMetadaneFaktur writes its own pageSize=250 into the address, so a change here does
    // not reach it.
    case tkInvoicesQueryMetadata: return 250;
    default: return 0;
    }
}

namespace {

// Sets one parameter in a query string, replacing earlier values of the same name:
// "pageOffset=0&pageSize=50" with pageOffset 1 gives "pageSize=50&pageOffset=1". The value is
// added as it stands, without URL encoding, so the caller must pass text that needs none.
QString gotoParametr(const QString& urlPars, const QString& nazwa, const QString& wartosc)
{
    QStringList p = urlPars.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    p.removeIf([&nazwa](const QString& s) { return s.section(QLatin1Char('='), 0, 0) == nazwa; });
    p << nazwa + QLatin1Char('=') + wartosc;
    return p.join(QLatin1Char('&'));
}

} // namespace

// Fetches all pages of a list and merges them into Wynik.Lista. Certificates are paged by a
// growing pageOffset while "hasMore" is true, the other lists by the continuation token of the
// previous answer. Each page is a separate call with its own entry, collected in Wynik.Paczki,
// while the remaining response fields describe the last page asked for.
void TGotoKSEF::PobierzListe(int Srodowisko, int Operacja, TGoToKsefResult& Wynik, const TKSEFApiPars& Parametry,
                             TProfilKSEF* Profil)
{
    Wynik = TGoToKsefResult();
    const bool post = TNawigacjaKSEF::MetodaHTTP(Srodowisko, Operacja) == htPOST;
    const bool przesuniecie = Operacja == tkCertQueryList;   // the one list paged by offset and "hasMore"
    TKSEFApiPars pars = Parametry;
    // Reading starts from the first page, even if the caller's parameters come from the middle of
    // an earlier list.
    pars.Kontynuacja.clear();
    QString bazowe = pars.urlPars;
    const int rozmiar = RozmiarStrony(Operacja);
    // The "&" put in front lets one search find the parameter at the start as well: "pageSize=20"
    // is tested as "&pageSize=20". A size given by the caller is kept.
    if (rozmiar > 0 && !QStringLiteral("&%1").arg(bazowe).contains(QLatin1String("&pageSize=")))
        bazowe = gotoParametr(bazowe, QStringLiteral("pageSize"), QString::number(rozmiar));
    // Can be empty for an operation without a results class. The pages are then still fetched and
    // stored, but no Lista is returned.
    std::shared_ptr<T_WynikiKSEF> razem(UtworzWynikiKSEF(Operacja).release());
    QStringList tokeny;
    for (int strona = 0;; ++strona) {
        const QString ktora = QStringLiteral("Strona %1").arg(strona + 1);
        // Tested before the request: after pages 0 to 399 the loop stops here with strona equal to
        // 400, and no further call is made.
        if (strona >= gotoMaxStron) {
            Wynik.Pozostalo = QStringLiteral("KSEF ma jeszcze dalsze strony: przerwałem po %1 stronach.").arg(strona);
            break;
        }
        // Built from bazowe each time, so the offset of the previous page does not pile up in the
        // address.
        pars.urlPars = przesuniecie ? gotoParametr(bazowe, QStringLiteral("pageOffset"), QString::number(strona)) : bazowe;
        TGoToKsefResult r;
        if (post)
            WykonajPOST(Srodowisko, Operacja, r, 0, pars, Profil);
        else
            WykonajGET(Srodowisko, Operacja, r, 0, pars, Profil);
        if (r.Nawigacja)
            Wynik.Paczki << r.Nawigacja;
        Wynik.Nawigacja = r.Nawigacja;
        Wynik.URL = r.URL;
        Wynik.OdpowiedzAnsi = r.OdpowiedzAnsi;
        Wynik.OdpowiedzWide = r.OdpowiedzWide;
        Wynik.Tokeny = r.Tokeny;
        // Only the first page decides about Sukces. When a later page fails, the rows read so far
        // stay usable and Pozostalo tells what is missing.
        if (strona == 0)
            Wynik.Sukces = r.Sukces;
        // If the first page fails, Pozostalo stays empty and Lista has no rows, so callers have to
        // look at Sukces before they take an empty list as the answer.
        if (!r.Sukces || !r.Nawigacja) {
            if (strona > 0)
                Wynik.Pozostalo = JoinScalarValues({ktora, QStringLiteral("nie została pobrana."), gotoCrlf, OpisWyniku(r)});
            break;
        }
        QStringList linie;
        QString tekst = r.Nawigacja->wideBODY();
        if (tekst.isEmpty())
            tekst = r.Nawigacja->ansiBODY();
        const QString blad = CzytajOdpowiedzJSON(tekst, r.Nawigacja->ContentType(), linie);
        // An answer with a good status but unreadable content also ends the reading. On the first
        // page it withdraws the success set above, since there is nothing to show.
        if (!blad.isEmpty()) {
            Wynik.Pozostalo = JoinScalarValues({ktora, QStringLiteral("odrzucona:"), blad});
            if (strona == 0)
                Wynik.Sukces = false;
            break;
        }
        if (razem) {
            // The merged list takes its description from the first page. Later pages differ only
            // in paging, and their parameters would not describe the whole query.
            if (strona == 0) {
                razem->Srodowisko = r.Nawigacja->Srodowisko();
                razem->IdSrodowiska = r.Nawigacja->IdSrodowiska();
                razem->NIP = r.Nawigacja->NIP();
                razem->DataCzas = r.Nawigacja->DataCzas();
                razem->ParametryURL = r.Nawigacja->ApiPars_urlPars();
                razem->ZapytaniePOST = r.Nawigacja->ApiPars_postReq();
            }
            razem->WczytajOdpowiedz(linie);   // each reading adds its page's rows
        }
        const TLinieKSEF l(linie);
        if (przesuniecie) {
            // A missing "hasMore" counts as the end, so an unexpected answer cannot keep the loop
            // going.
            if (l.Tekst(QStringLiteral("hasMore")).compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
                break;
            continue;
        }
        // The last page has no token, or one whose flattened value reads "null"; both end the
        // list.
        const QString dalej = l.Tekst(QStringLiteral("continuationToken"));
        if (dalej.isEmpty() || dalej == QLatin1String("null"))
            break;
        // a token KSeF gave before would ask the same pages again
        if (tokeny.contains(dalej)) {
            Wynik.Pozostalo = JoinScalarValues({ktora, QStringLiteral("podała znany już token kontynuacji; dalsze strony pominięte.")});
            break;
        }
        tokeny << dalej;
        pars.Kontynuacja = dalej;
    }
    if (razem) {
        // An empty text means no gap was noted. Otherwise it gives the reason why the rows are not
        // the full list.
        razem->Niepelna = Wynik.Pozostalo;
        Wynik.Lista = razem;
    }
}

// Ban is always reset first, so a result without an entry, such as a successful refresh, gives an
// inactive default and not the caller's old data.
void TGotoKSEF::GetBan(const TGoToKsefResult& Wynik, TksefBan& Ban)
{
    Ban = TksefBan();
    if (Wynik.Nawigacja)
        Wynik.Nawigacja->OdczytajBan(Ban);
}

// Text for error messages: empty on success, otherwise the description of the stored entry or a
// fixed note when no entry was made.
QString TGotoKSEF::OpisWyniku(const TGoToKsefResult& Wynik)
{
    if (Wynik.Sukces)
        return QString();
    return Wynik.Nawigacja ? Wynik.Nawigacja->FullOpis() : QStringLiteral("- brak szczegółowych danych");
}

// Gets the challenge that starts a login. It needs no profile or token and leaves no entry in the
// store. A failed exchange shows a message here, while a challenge that arrives but fails the
// checks is only described in Powod, and the caller has to show it.
void TGotoKSEF::PobierzWyzwanie(int Srodowisko, TChallengeResult& Wynik)
{
    Wynik = TChallengeResult();
    TNawigacjaKSEF::AdresURL(Srodowisko, tkAuthInicjalizacja, Wynik.URL, TKSEFApiPars());
    Wynik.Srodowisko = quint8(Srodowisko);
    // Declared outside the try block so that the error message can still show the HTTP status.
    TWymianaHTTP w;
    try {
        w = gotoWymiana(QStringLiteral("POST"), Wynik.URL,
                        {qMakePair(QStringLiteral("X-Error-Format"), QStringLiteral("problem-details"))}, QByteArray(), QString());
        const QString tresc = QString::fromUtf8(w.Body);
        if (!w.Wykonano)
            throw Exception(QStringLiteral("Nie udało się pobrać wyzwania autoryzacji. Brak odpowiedzi z serwera. Sprawdź dostęp do internetu."));
        if (w.Status != 200)
            throw Exception(JoinScalarValues({w.Status == 400   ? QStringLiteral("Zapytanie mogło mieć nieprawidłowy format.")
                                              : w.Status == 429 ? QStringLiteral("Przekroczyłeś limity.")
                                                                : QStringLiteral("Nie udało się pobrać wyzwania autoryzacji. Nie rozpoznałem odpowiedzi z serwera."),
                                              gotoCrlf, tresc}));
        if (!gotoJestJSON(w.Body, false))
            throw Exception(JoinScalarValues({QStringLiteral("Odpowiedź ma nieprawidłowy format."), gotoCrlf, tresc}));
        const QStringList l = gotoLinie(w.Body, false);
        Wynik.Challenge = gotoWartosc(l, QStringLiteral("challenge"));
        Wynik.TimestampTekst = gotoWartosc(l, QStringLiteral("timestamp"));
        Wynik.Timestamp = ISOToLocal(Wynik.TimestampTekst);
        // Text that is not a number gives 0 here and is not reported.
        Wynik.TimestampMs = gotoWartosc(l, QStringLiteral("timestampMs")).toLongLong();
        Wynik.ClientIp = gotoWartosc(l, QStringLiteral("clientIp"));
        Wynik.CzasKomputera = Now();
        // The first failed check sets the reason. The challenge must be a reference number of 36
        // characters, its time must fall after the last midnight on this computer's clock, and the
        // client address must be an IP address. With dates counted in days, a clock at 45000.6
        // accepts a challenge from 45000.59 but refuses 44999.9. An unreadable time becomes 0,
        // fails the same test and is quoted as received.
        if (Wynik.Challenge.size() != 36 || !PoprawnyNumerRef(Wynik.Challenge))
            Wynik.Powod = JoinScalarValues({QStringLiteral("Wyzwanie nie jest prawidłowym numerem referencyjnym:"), Wynik.Challenge});
        else if (!(Wynik.Timestamp > std::floor(double(Wynik.CzasKomputera))))
            Wynik.Powod = JoinScalarValues({QStringLiteral("Czas wyzwania różni się od zegara tego komputera."), gotoCrlf,
                                            QStringLiteral("czas wyzwania KSEF:"),
                                            Wynik.Timestamp == 0 ? QString(QLatin1Char('"') + Wynik.TimestampTekst + QLatin1Char('"'))
                                                                 : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), Wynik.Timestamp),
                                            gotoCrlf, QStringLiteral("zegar tego komputera:"),
                                            FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), Wynik.CzasKomputera), gotoCrlf,
                                            QStringLiteral("Sprawdź datę i godzinę tego komputera.")});
        else if (!JestAdresemIP(Wynik.ClientIp))
            Wynik.Powod = JoinScalarValues({QStringLiteral("KSEF nie podał prawidłowego adresu IP:"), Wynik.ClientIp});
        Wynik.Sukces = Wynik.Powod.isEmpty();
    } catch (const Exception& e) {
        Wynik.Sukces = false;
        MsgErrorJoin({QStringLiteral("Nie udało się pobrać wyzwania autoryzacji dla środowiska"), TProfilKSEF::OpisSrodowiska(Srodowisko),
                      QStringLiteral("KSEF."), gotoCrlf, e.Message(), gotoCrlf, w.Status, w.StatusText, gotoCrlf, Wynik.URL});
    }
}

// Builds the XML of the login request for a given NIP and challenge, returned without a signature.
// Wrong input aborts with a message before any XML is written. The address list matters only when
// ZPolitykaIP is set; otherwise it is not even checked.
QString TGotoKSEF::PrzygotujAuthTokenRequest(const QString& NIP, const QString& Challenge, bool ZPolitykaIP,
                                             const QStringList& Adresy)
{
    // Accepts the usual written forms: "123-456-32-18" becomes "1234563218". The length and
    // checksum are tested on this form, and this form goes into the XML.
    const QString nip = QString(NIP).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    if (nip.size() != 10 || !SprawdzNIP(nip, true))
        MsgErrorAbortJoin({QStringLiteral("Nie można przygotować żądania logowania."), gotoCrlf, QStringLiteral("Nieprawidłowy NIP."),
                           gotoCrlf, NIP});
    if (ZPolitykaIP) {
        // An empty list is refused and not taken as "no restriction"; a caller who wants none must
        // clear ZPolitykaIP.
        if (Adresy.isEmpty() || Adresy.size() > 10)
            MsgErrorAbortJoin({QStringLiteral("Nie można przygotować żądania logowania."), gotoCrlf,
                               QStringLiteral("Trzeba podać od 1 do 10 adresów IP."), gotoCrlf, QStringLiteral("Podano:"),
                               qint64(Adresy.size())});
        for (const QString& a : Adresy)
            if (!JestAdresemIP(a))
                MsgErrorAbortJoin({QStringLiteral("Nie można przygotować żądania logowania."), gotoCrlf,
                                   QStringLiteral("Nieprawidłowy adres IP."), gotoCrlf, a});
    }
    QString xml;
    QXmlStreamWriter x(&xml);
    x.writeStartDocument(QStringLiteral("1.0"));
    // Declared before the first element is opened, so the writer puts it on AuthTokenRequest, and
    // the child elements written without a prefix inherit it.
    x.writeDefaultNamespace(QStringLiteral("http://ksef.mf.gov.pl/auth/token/2.0"));
    x.writeStartElement(QStringLiteral("AuthTokenRequest"));
    x.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    x.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
    x.writeTextElement(QStringLiteral("Challenge"), Challenge);
    x.writeStartElement(QStringLiteral("ContextIdentifier"));
    x.writeTextElement(QStringLiteral("Nip"), nip);
    x.writeEndElement();
    x.writeTextElement(QStringLiteral("SubjectIdentifierType"), QStringLiteral("certificateSubject"));
    if (ZPolitykaIP) {
        x.writeStartElement(QStringLiteral("AuthorizationPolicy"));
        x.writeStartElement(QStringLiteral("AllowedIps"));
        // Only the part before the first space is written, so a note following the address does
        // not get into the XML.
        for (const QString& a : Adresy)
            x.writeTextElement(QStringLiteral("Ip4Address"), a.section(QLatin1Char(' '), 0, 0));
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return xml;
}

// Turns bare Base64 into a PEM certificate. Empty text and text that already starts with a PEM
// header are returned only trimmed, so calling it twice does no harm. The Base64 itself is not
// checked here; CzytajCertyfikatyMF does that before the call.
QString TGotoKSEF::PEMZBase64(const QString& Certyfikat)
{
    const QString t = Certyfikat.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1String("-----BEGIN")))
        return t;
    QString czysty = t;
    // Line breaks already in the text would upset the split into 64 characters below.
    czysty.remove(QRegularExpression(QStringLiteral("\\s")));
    QString pem = QStringLiteral("-----BEGIN CERTIFICATE-----\n");
    // The last line may be shorter: 100 characters give lines of 64 and 36.
    for (qsizetype i = 0; i < czysty.size(); i += 64)
        pem += czysty.mid(i, 64) + QLatin1Char('\n');
    return pem + QStringLiteral("-----END CERTIFICATE-----\n");
}

// Fetches the public certificates used for encryption and saves them in the registry. Both must be
// present and valid before either is written, so a bad answer leaves the saved pair as it was.
// Errors are shown here and end in Para.Sukces false, not in an exception.
void TGotoKSEF::PobierzCertyfikatyMF(int Srodowisko, TCertMfPair& Para)
{
    Para = TCertMfPair();
    QString url;
    TNawigacjaKSEF::AdresURL(Srodowisko, tkPublicKeyCertificate_GET, url, TKSEFApiPars());
    TWymianaHTTP w;
    try {
        w = gotoWymiana(QStringLiteral("GET"), url, {qMakePair(QStringLiteral("X-Error-Format"), QStringLiteral("problem-details"))},
                        QByteArray(), QString());
        const QString tresc = QString::fromUtf8(w.Body);
        if (!w.Wykonano)
            throw Exception(QStringLiteral("Nie udało się pobrać certyfikatów klucza publicznego. Brak odpowiedzi z serwera. Sprawdź dostęp do internetu."));
        if (w.Status != 200)
            throw Exception(JoinScalarValues({w.Status == 400   ? QStringLiteral("Zapytanie mogło mieć nieprawidłowy format.")
                                              : w.Status == 429 ? QStringLiteral("Przekroczyłeś limity.")
                                                                : QStringLiteral("Nie udało się pobrać certyfikatów klucza publicznego."),
                                              gotoCrlf, tresc}));
        const QString powod = CzytajCertyfikatyMF(w.Body, Para);
        const TDateTime teraz = Now();
        // A certificate must have started and have more than one day left, because dates are
        // counted in days. One that ends in 20 hours is refused, although it still works now.
        auto wazny = [teraz](const TCertMF& c) { return c.Jest && teraz > c.WaznyOd && teraz + 1 < c.WaznyDo; };
        Para.Sukces = powod.isEmpty() && wazny(Para.Fa) && wazny(Para.Token);
        // A reading error is reported before the general one below, because it names the
        // certificate at fault.
        if (!powod.isEmpty())
            throw Exception(JoinScalarValues({QStringLiteral("Odpowiedź ma nieprawidłowy format:"), powod, gotoCrlf,
                                              QStringLiteral("Zostają certyfikaty zapisane wcześniej.")}));
        if (Para.Sukces) {
            gotoZapiszCertyfikatMF(Srodowisko, QStringLiteral("Fa"), Para.Fa);
            gotoZapiszCertyfikatMF(Srodowisko, QStringLiteral("Token"), Para.Token);
        }
        if (!Para.Sukces)
            throw Exception(JoinScalarValues({QStringLiteral("Odpowiedź ma nieprawidłowy format."), gotoCrlf, tresc}));
    } catch (const Exception& e) {
        Para.Sukces = false;
        MsgErrorJoin({QStringLiteral("Nie udało się pobrać certyfikatów klucza publicznego dla środowiska"),
                      TProfilKSEF::OpisSrodowiska(Srodowisko), QStringLiteral("KSEF."), gotoCrlf, e.Message(), gotoCrlf, w.Status,
                      w.StatusText, gotoCrlf, url});
    }
}

// Reads the certificate list without network or registry access. It returns an empty string when
// the list could be read, otherwise the reason. A missing certificate is no error here: its Jest
// stays false and PobierzCertyfikatyMF refuses the pair.
QString TGotoKSEF::CzytajCertyfikatyMF(const QByteArray& Odpowiedz, TCertMfPair& Para)
{
    Para = TCertMfPair();
    if (!gotoJestJSON(Odpowiedz, true))
        return QStringLiteral("odpowiedź nie jest listą JSON");
    const TLinieKSEF l(gotoLinie(Odpowiedz, true));
    // Gathered on the side and copied to Para only at the end, so an error halfway returns an
    // empty pair and not half of one.
    TCertMfPair wynik;
    for (const int i : l.Pozycje(QString())) {
        const QString p = QLatin1Char('/') + QString::number(i);
        // One certificate may list several usages and then fills both Fa and Token. If two
        // certificates have the same usage, the later one in the list wins.
        for (const int u : l.Pozycje(p + QStringLiteral("/usage"))) {
            const QString uzycie = l.Tekst(p + QStringLiteral("/usage/") + QString::number(u));
            TCertMF* c = uzycie == QLatin1String("SymmetricKeyEncryption") ? &wynik.Fa
                         : uzycie == QLatin1String("KsefTokenEncryption")  ? &wynik.Token
                                                                            : nullptr;
            // Certificates for other usages are skipped before any check, so a fault in them does
            // not spoil the pair.
            if (!c)
                continue;
            // the certificate is Base64 DER: anything else is no key to encrypt with
            const QString tekst = l.Tekst(p + QStringLiteral("/certificate")).trimmed();
            // Strict decoding: a stray character gives an error, where the default mode would skip
            // it and yield other bytes.
            const auto der = QByteArray::fromBase64Encoding(tekst.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (tekst.isEmpty() || der.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
                return JoinScalarValues({QStringLiteral("certyfikat"), uzycie, QStringLiteral("nie jest tekstem Base64")});
            // Parsed only for the exception it throws on bytes that are no certificate; the object
            // itself is dropped.
            try {
                (void)TsgcX509Certificate::FromDer(*der);
            } catch (const Exception&) {
                return JoinScalarValues({QStringLiteral("certyfikat"), uzycie, QStringLiteral("nie jest certyfikatem X.509")});
            }
            c->Jest = true;
            c->PEM = PEMZBase64(tekst);
            c->WaznyOd = ISOToLocal(l.Tekst(p + QStringLiteral("/validFrom")));
            c->WaznyDo = ISOToLocal(l.Tekst(p + QStringLiteral("/validTo")));
        }
    }
    Para = wynik;
    return QString();
}

// Makes sure Stan holds a usable access token, by the cheapest way that works: the token already
// held, a refresh under the current login, or a new login. It either returns with access or
// aborts, so callers need no check of their own.
void TGotoKSEF::SprawdzDostep(int Srodowisko, TProfilKSEF* Profil, TStatusPolaczeniaProfiluKSEF& Stan)
{
    // The code below uses Profil directly and relies on the abort not returning.
    if (!Profil)
        MsgErrorAbortJoin({QStringLiteral("Nie ma profilu KSEF.")});
    Profil->GetTokeny(Srodowisko, Stan);
    // A token with ten minutes or less left is renewed early, so it does not run out during the
    // operation; a day has 1440 minutes. With an end at 12:00, a call at 11:49 uses it as it is
    // and one at 11:51 goes on to the refresh.
    if (Stan.accOK && Now() + 10.0 / 1440 < Stan.accDo)
        return;
    if (Stan.Zalogowany) {
        TGoToKsefResult r;
        OdswiezDostep(Srodowisko, Profil, r);
        if (!r.Sukces)
            MsgErrorAbortJoin({OpisWyniku(r)});
        // OdswiezDostep has put the new token into r.Tokeny; without this copy the caller would
        // send the old one.
        Stan = r.Tokeny;
        return;
    }
    TwoxKsefZalogujCertemRes login;
    Profil->Zaloguj(Srodowisko, login);
    // The tokens are read again after the login, and accOK decides the outcome, not the login
    // result.
    Profil->GetTokeny(Srodowisko, Stan);
    if (!Stan.accOK)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wykonać żądanej operacji."), gotoCrlf,
                           QStringLiteral("Nie jesteś zalogowany do środowiska"), TNawigacjaKSEF::KodSrodowiska(Srodowisko),
                           QStringLiteral("KSEF.")});
}

// Exchanges the refresh token for a new access token and saves it through the profile. It calls
// gotoWymiana directly, because gotoWykonaj does not send this operation. A refused refresh
// returns normally with Sukces false and a message; only a missing profile or login aborts.
void TGotoKSEF::OdswiezDostep(int Srodowisko, TProfilKSEF* Profil, TGoToKsefResult& Wynik)
{
    Wynik = TGoToKsefResult();
    if (!Profil)
        MsgErrorAbortJoin({QStringLiteral("Brak profilu KSEF. Nie mogę połączyć.")});
    Profil->GetTokeny(Srodowisko, Wynik.Tokeny);
    if (!Wynik.Tokeny.Zalogowany)
        MsgErrorAbortJoin({QStringLiteral("Nie masz aktywnego zalogowania w środowisku"), TNawigacjaKSEF::KodSrodowiska(Srodowisko),
                           QStringLiteral("KSEF."), gotoCrlf, QStringLiteral("Przygotuj dostęp do KSEF."), gotoCrlf,
                           QStringLiteral("Przeczytaj uważnie instrukcję, aby zrozumieć, jak to działa.")});
    TNawigacjaKSEF::AdresURL(Srodowisko, tkAuthTokenRefresh, Wynik.URL, TKSEFApiPars());
    // This call is authorised with the refresh token, not with the access token it is about to
    // replace.
    const TWymianaHTTP w = gotoWymiana(QStringLiteral("POST"), Wynik.URL,
                                       {qMakePair(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + Wynik.Tokeny.ref),
                                        qMakePair(QStringLiteral("X-Error-Format"), QStringLiteral("problem-details"))},
                                       QByteArray(), QString());
    Wynik.OdpowiedzAnsi = w.Body;
    Wynik.OdpowiedzWide = QString::fromUtf8(w.Body);
    const bool json = w.Wykonano && w.Status == 200 && gotoJestJSON(w.Body, false);
    QString powod;
    if (json) {
        const QStringList l = gotoLinie(w.Body, false);
        const QString token = gotoWartosc(l, QStringLiteral("accessToken/token"));
        const TDateTime doKiedy = ISOToLocal(gotoWartosc(l, QStringLiteral("accessToken/validUntil")));
        // An access token that is already over is no refresh, whatever the status says.
        if (!token.isEmpty() && doKiedy > Now()) {
            Wynik.Sukces = true;
            Wynik.Tokeny.acc = token;
            Wynik.Tokeny.accGen = Now();
            Wynik.Tokeny.accDo = doKiedy;
            // The new token counts as usable only with more than a minute left. With a shorter
            // time the refresh is still a success, but accOK stays false.
            Wynik.Tokeny.accOK = Now() + 1.0 / 1440 < doKiedy;
            // Saved through the profile, so the next GetTokeny can find the new token without
            // another refresh.
            ZapiszDostep(Srodowisko, Profil, Wynik.Tokeny);
            MsgInfoNaChwile({QStringLiteral("Odświeżyłem dostęp dla"), Profil->NIP(), QStringLiteral("do środowiska"),
                             TProfilKSEF::OpisSrodowiska(Srodowisko), QStringLiteral("KSEF."), QStringLiteral("\r\n"),
                             QStringLiteral("Teraz jest ważny do"), FormatDatePL(QStringLiteral("dd-mm-yyyy"), doKiedy),
                             QString(QStringLiteral("(") + QString::number(qint64(std::floor((doKiedy - Now()) * 1440))) + QStringLiteral(" min.)"))});
            return;
        }
        powod = token.isEmpty() ? QStringLiteral("Odpowiedź nie zawiera tokena dostępu.")
                                : QStringLiteral("Otrzymany dostęp jest już nieważny.");
    }
    TKSEFApiPars puste;
    // Only a failed refresh leaves an entry in the store. SprawdzDostep needs it, since its abort
    // message comes from the entry's description.
    Wynik.Nawigacja = gotoZapiszWpis(Srodowisko, puste, Profil, Wynik.Tokeny, w, tkAuthTokenRefresh);
    // A proper JSON answer without a usable token gets a brief notice with the exact reason.
    // Anything else, including no answer at all, gets a message box.
    if (json)
        MsgInfoNaChwile({QStringLiteral("Nie udało się odświeżyć dostępu dla"), Profil->NIP(), QStringLiteral("do środowiska"),
                     TProfilKSEF::OpisSrodowiska(Srodowisko), QStringLiteral("KSEF."), gotoCrlf, powod, gotoCrlf,
                     QStringLiteral("Sprawdź status dostępu i zalogowania do KSEF. Być może trzeba się zalogować ponownie."), gotoCrlf,
                     Wynik.Nawigacja->FullOpis()});
    else
        MsgInfoJoin({QStringLiteral("Wystąpił problem z odświeżeniem dostępu dla"), Profil->NIP(), QStringLiteral("do środowiska"),
                     TProfilKSEF::OpisSrodowiska(Srodowisko), QStringLiteral("KSEF."), gotoCrlf,
                     QStringLiteral("Odpowiedź nie wygląda na prawidłową."), gotoCrlf, Wynik.Nawigacja->FullOpis()});
}

// Does nothing without a profile.
void TGotoKSEF::ZapiszDostep(int Srodowisko, TProfilKSEF* Profil, const TStatusPolaczeniaProfiluKSEF& Stan)
{
    if (Profil)
        Profil->ZapiszDostep(Srodowisko, Stan);
}

// ---- invoice metadata and invoices ----

namespace {

// JSON string with the escaping JSON needs (quotes, backslashes, control characters).
QString gotoJsonTekst(const QString& t)
{
    // QJsonDocument writes only whole arrays or objects, so the text goes in as a one-element
    // array and the brackets are cut off: ["a\"b"] becomes "a\"b", with its quotes kept.
    QString s = QString::fromUtf8(QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact));
    return s.mid(1, s.size() - 2);
}


// Reads the size and time back from the disk, so the message shows the file as it was really
// saved.
QString gotoNaDysku(const QString& plik)
{
    const QFileInfo f(plik);
    return JoinScalarValues({QString::number(f.size()), QStringLiteral("B,"),
                             FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), QDateTimeToDateTime(f.lastModified()))});
}

QString gotoOpisMetadanych(const TMetadaneFaktury& m)
{
    return JoinScalarValues({QStringLiteral("faktura"), m.NumerFa, QStringLiteral("z"), FormatDatePL(QStringLiteral("dd-mm-yyyy"), m.DataWystawienia),
                             QStringLiteral("od"), m.NipSprzedawcy, QStringLiteral("dla"), m.IdNabywcy});
}

} // namespace

// The word that follows "metadane faktur" in messages. An unknown subject gives an empty string.
QString TGotoKSEF::SlowoPodmiotu(int Podmiot)
{
    switch (Podmiot) {
    case tpSubject1: return QStringLiteral("sprzedaży");
    case tpSubject2: return QStringLiteral("zakupowych");
    case tpSubject3: return QStringLiteral("innych");
    default: return QString();
    }
}

// Builds the body of the metadata query in one of two forms. Without an invoice number it asks for
// a range of permanent storage dates; with one it asks for that number within a range of issue
// dates. Texts pass through gotoJsonTekst, so a quote in an invoice number cannot break the JSON.
QString TGotoKSEF::ZapytanieMetadanych(int Podmiot, const QString& NumerFaktury, TDateTime DataOd, TDateTime DataDo)
{
    const QString podmiot = gotoJsonTekst(TMetaFaktury::PodmiotAPI(Podmiot));
    QString j = QStringLiteral("{\"subjectType\":") + podmiot + QStringLiteral(",\"dateRange\":{");
    // Full date-times with the offset of the Polish time they mean: a date alone or a time
    // without its offset is no date-time for the API.
    if (NumerFaktury.isEmpty()) {
        j += QStringLiteral("\"from\":") + gotoJsonTekst(CzasDlaKSEF(DataOd));
        // A DataDo of 0 leaves the range open at the end.
        if (DataDo != 0)
            j += QStringLiteral(",\"to\":") + gotoJsonTekst(CzasDlaKSEF(DataDo));
        // The two closing braces end dateRange and the whole object, so the restriction flag lies
        // inside dateRange.
        j += QStringLiteral(",\"dateType\":") + gotoJsonTekst(QString::fromLatin1(NazwaRodzajuDatyKSEF(rdPermanentStorage)))
             + QStringLiteral(",\"restrictToPermanentStorageHwmDate\":true}}");
    } else {
        // The range starts a day before DataOd. DataDo is not tested for 0 in this form, so the
        // caller must set it; PobierzMetadaneFaktur uses the day after DataOd when none is given.
        j += QStringLiteral("\"from\":") + gotoJsonTekst(CzasDlaKSEF(DataOd - 1)) + QStringLiteral(",\"to\":")
             + gotoJsonTekst(CzasDlaKSEF(DataDo)) + QStringLiteral(",\"dateType\":")
             + gotoJsonTekst(QString::fromLatin1(NazwaRodzajuDatyKSEF(rdIssue))) + QStringLiteral("},\"invoiceNumber\":")
             + gotoJsonTekst(NumerFaktury) + QLatin1Char('}');
    }
    return j;
}

void TGotoKSEF::PobierzMetadaneWg(const TPobierzMetadaneFakturKSEF& Zapytanie, TProfilKSEF* Profil, TGoToKsefResult& Wynik)
{
    if (!Zapytanie.Idz)
        AbortMsg(QString());
    // DataDo comes before DataOd in this call. Both are TDateTime, so swapping them would compile
    // without a warning and ask for a reversed range.
    PobierzMetadaneFaktur(Zapytanie.Podmiot, Zapytanie.Srodowisko, Wynik, Zapytanie.NumerFaktury, Zapytanie.DataDo,
                          Zapytanie.DataOd, Profil);
}

// Downloads the metadata of all matching invoices, counts them, sums the amounts and passes each
// page to the processing hook. Failures abort with a message, but pages fetched earlier remain in
// the store and may already have been processed. Invalid Podmiot returns silently with Sukces
// false.
void TGotoKSEF::PobierzMetadaneFaktur(int Podmiot, int Srodowisko, TGoToKsefResult& Wynik, const QString& NumerFaktury,
                                      TDateTime DataDo, TDateTime DataOd, TProfilKSEF* Profil)
{
    Wynik = TGoToKsefResult();
    if (Podmiot < tpSubject1 || Podmiot > tpSubject3)
        return;
    const QString slowo = SlowoPodmiotu(Podmiot);
    const QString podmiot = TMetaFaktury::PodmiotAPI(Podmiot);
    // If a package for the same environment and subject already came today, the user has to
    // confirm another one, since KSeF limits these queries. Refusing aborts the whole operation.
    if (TNawigacjaKSEF* ostatnia = TNawigacjeKsef::ZnajdzOstatnia(Srodowisko, tkInvoicesQueryMetadata, false, podmiot);
        ostatnia && std::floor(ostatnia->DataCzas()) == Date()) {
        WoxValues v{QStringLiteral("Czy pobrać metadane faktur"), QString(slowo + QLatin1Char('?')), QStringLiteral("Już dziś były pobierane."),
                    gotoCrlf, QStringLiteral("KSEF limituje pobieranie metadanych. Pobierz metadane tylko wtedy, jeśli naprawdę warto.")};
        if (Podmiot == tpSubject1)
            v << gotoCrlf
              << QStringLiteral("Jeśli chcesz sprawdzić status konkretnej faktury, użyj opcji UZUPEŁNIJ NUMER KSEF w module FAKTURY. Będzie szybciej.");
        v << gotoCrlf << QStringLiteral("Ostatnia paczka jest z:") << FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), ostatnia->DataCzas())
          << QString(QStringLiteral("(") + ElapsedText(0, ostatnia->DataCzas()) + QStringLiteral(")"));
        if (!MsgAskJoin(v, true))
            AbortMsg(QString());
    }
    TDateTime od = DataOd;
    TDateTime doDaty = DataDo;
    if (NumerFaktury.isEmpty()) {
        // Three months back plus a day: on 15 May the range starts on 16 February.
        if (od == 0)
            od = AddMonths(-3, Date()) + 1;
    } else if (doDaty == 0) {
        doDaty = od + 1;
    }
    auto niePobrano = [&](const TGoToKsefResult& r) {
        MsgErrorAbortJoin({QStringLiteral("Niestety, nie udało się pobrać dobrych metadanych faktur"), QString(slowo + QLatin1Char('.')), gotoCrlf,
                           QStringLiteral("Przejdź do modułu Paczki API KSEF i sprawdź szczegóły ostatniej operacji. Może brakuje uprawnień, masz bana na KSEF czy coś."),
                           gotoCrlf, r.OdpowiedzWide});
    };
    // Paging as KSeF asks for it: next page while "hasMore"; at the 10 000-row cap a new range
    // that ends at the oldest date reached (newest first), from page 0 again. Rows met twice
    // at that border count once.
    QSet<QString> znane;
    TWynikPrzetworzeniaPaczki przetworzenie;
    // Starts as true and is combined with the result of each page, so one failed page marks the
    // whole processing as failed.
    przetworzenie.Zrobione = true;
    int strona = 0;
    // The limit counts all requests together, including those made after the range was moved, so
    // it does not start again with each new range.
    for (int zapytan = 0; zapytan < gotoMaxStron; ++zapytan) {
        TKSEFApiPars pars;
        TNawigacjaKSEF::WyczyscParametry(pars);
        pars.urlPars = QStringLiteral("pageOffset=%1&pageSize=250&sortOrder=Desc").arg(strona);
        // Built anew on each pass, because doDaty moves back when KSeF cuts off the result.
        pars.postReq = ZapytanieMetadanych(Podmiot, NumerFaktury, od, doDaty);
        TGoToKsefResult r;
        WykonajPOST(Srodowisko, tkInvoicesQueryMetadata, r, 0, pars, Profil);
        if (r.Nawigacja)
            Wynik.Paczki << r.Nawigacja;
        Wynik.Nawigacja = r.Nawigacja;
        Wynik.Sukces = r.Sukces;
        Wynik.URL = r.URL;
        Wynik.OdpowiedzAnsi = r.OdpowiedzAnsi;
        Wynik.OdpowiedzWide = r.OdpowiedzWide;
        Wynik.Tokeny = r.Tokeny;
        if (!r.Sukces || !r.Nawigacja)
            niePobrano(r);
        // The store step has already processed the answer, so the rows are ready. Another results
        // type, or none, gives a null pointer and aborts.
        auto* lista = dynamic_cast<TMetaFaktury*>(r.Nawigacja->Wyniki());
        if (!lista)
            MsgErrorAbortJoin({QStringLiteral("Pobrano dane, ale coś z nimi jest nie tak. Nie widzę podsumowania metadanych faktur"),
                               QString(slowo + QLatin1Char('.')), gotoCrlf,
                               QStringLiteral("Przejdź do modułu Paczki API KSEF i sprawdź, co zostało pobrane.")});
        // an answer that is not a metadata list is refused before anything counts or stores it
        if (!lista->Blad.isEmpty())
            MsgErrorAbortJoin({QStringLiteral("KSEF odpowiedział na zapytanie o metadane faktur"), slowo,
                               QStringLiteral("czymś, czego nie da się przyjąć:"), gotoCrlf, lista->Blad, gotoCrlf,
                               QStringLiteral("Nic nie zostało zapisane. Przejdź do modułu Paczki API KSEF i sprawdź, co zostało pobrane.")});
        TDateTime najstarsza = 0;
        for (int i = 0; i < lista->Ile(); ++i) {
            const TMetaFaktura* w = lista->Wiersz(i);
            // The oldest date must be of the same kind as the one the query ranges by: storage
            // date for a period, issue date for a single number. Otherwise the new end of the
            // range would not match the rows reached.
            const TDateTime d = NumerFaktury.isEmpty() ? w->dataWodowskazu() : w->dataWystawienia();
            if (d > 0 && (najstarsza == 0 || d < najstarsza))
                najstarsza = d;
            // Repeated rows are left out of the count and the sums, but the date above has already
            // taken them into account.
            if (znane.contains(w->numerKSEF()))
                continue;
            znane.insert(w->numerKSEF());
            ++Wynik.Faktur;
            // Only amounts in PLN, or without a currency, are added up; invoices in other
            // currencies still count in Faktur.
            if (w->waluta().isEmpty() || w->waluta() == QLatin1String("PLN")) {
                Wynik.Netto += w->nettoWaluta();
                Wynik.Brutto += w->bruttoWaluta();
            }
        }
        // The hook gets the whole page with its repeated rows, so it has to cope with an invoice
        // it has seen before.
        if (MetadaneKSEFHooks.PrzetworzPaczke) {
            const TWynikPrzetworzeniaPaczki p = MetadaneKSEFHooks.PrzetworzPaczke(*r.Nawigacja);
            przetworzenie.Zrobione = przetworzenie.Zrobione && p.Zrobione;
            przetworzenie.Opis = JoinScalarValues({przetworzenie.Opis, p.Opis.isEmpty() ? QString() : gotoCrlf, p.Opis});
            przetworzenie.Bledy = JoinScalarValues({przetworzenie.Bledy, p.Bledy.isEmpty() ? QString() : gotoCrlf, p.Bledy});
        } else {
            przetworzenie.Zrobione = false;
        }
        if (!lista->HasMore)
            break;
        // More pages remain within the same range, so only the offset grows.
        if (!lista->IsTruncated) {
            ++strona;
            continue;
        }
        // One second later than the oldest row: its fraction of a second is not in our form,
        // and the rows met again are known.
        const TDateTime nowyKoniec = najstarsza + 1.0 / 86400;
        // Example: with the oldest row at 10:15:30 the new end is 10:15:31. If that was already
        // the end of the range, nothing older has been reached and the same query would repeat
        // without end. No dated row at all stops the loop too.
        if (najstarsza == 0 || (doDaty != 0 && nowyKoniec >= doDaty))
            break;   // no progress: stop rather than ask the same range again
        doDaty = nowyKoniec;
        strona = 0;
    }
    // Without the hook Zrobione is false but no error text exists, so this one explains why the
    // summary reports a failure.
    if (!MetadaneKSEFHooks.PrzetworzPaczke && przetworzenie.Bledy.isEmpty())
        przetworzenie.Bledy = QStringLiteral("Baza metadanych faktur nie jest jeszcze dostępna w tym programie.");
    WoxValues v{QStringLiteral("Świetnie! Udało się pobrać metadane faktur"), QString(slowo + QLatin1Char('.')), gotoCrlf,
                QStringLiteral("Ilość faktur:"), qint64(Wynik.Faktur), gotoCrlf, QStringLiteral("Suma fakur złotowych:"),
                ZlotyText(false, Wynik.Netto), QStringLiteral("netto,"), ZlotyText(false, Wynik.Brutto), gotoCrlf,
                QStringLiteral("To są tylko metadane. Dla każdej faktury w razie potrzeby zostanie pobrany także XML."), gotoCrlf};
    // processing that gathered errors has not gone right, whatever it counts itself
    if (przetworzenie.Zrobione && przetworzenie.Bledy.isEmpty())
        v << QStringLiteral("Paczka została przetworzona prawidłowo.") << gotoCrlf << przetworzenie.Opis;
    else
        v << QStringLiteral("Nie udało się przetworzyć tej paczki.") << gotoCrlf << przetworzenie.Bledy;
    MsgInfoJoin(v);
}

// Full path of the invoice file, or an empty string when the KSeF number is malformed, the issue
// date is missing or Rodzaj lies outside 1 to 3. Those kinds map to folder numbers 34, 35 and 36.
// The number is joined straight to the folder path, so GetPath has to end it with a separator.
QString TGotoKSEF::PlikFaktury(int Rodzaj, const TMetadaneFaktury& Metadane)
{
    if (!PoprawnyNumerKSEF(Metadane.NumerKSEF) || Metadane.DataWystawienia == 0 || Rodzaj < 1 || Rodzaj > 3)
        return QString();
    return TWoxFolder::GetPath(quint8(33 + Rodzaj), Metadane.DataWystawienia) + Metadane.NumerKSEF + QStringLiteral(".xml");
}

// Loads the invoice from disk. No file and an unreadable file both give false with an empty
// Dokument, so DajFakture can go on to the next source.
bool TGotoKSEF::WczytajPlikFaktury(int Rodzaj, TXMLFaktura& Dokument, const TMetadaneFaktury& Metadane)
{
    Dokument = TXMLFaktura();
    const QString plik = PlikFaktury(Rodzaj, Metadane);
    if (plik.isEmpty() || !QFileInfo::exists(plik))
        return false;
    try {
        Dokument = LoadFaktura(plik);
        return true;
    } catch (const Exception& e) {
        Dokument = TXMLFaktura();
        if (MsgAskJoin({QStringLiteral("Plik faktury"), Metadane.NumerKSEF,
                        QStringLiteral("istnieje, ale nie można go odczytać. Ukryć go, by błąd się nie powtarzał?"), gotoCrlf, plik,
                        gotoCrlf, e.Message()},
                       true)) {
            // The braces that QUuid puts around the text are removed. The file gets a unique new
            // name beside the old one, so it is kept but PlikFaktury no longer points to it, and a
            // good copy can be saved there.
            QString guid = QUuid::createUuid().toString();
            guid.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z-]")));
            QFile::rename(plik, plik + QLatin1Char('_') + guid + QStringLiteral(".xml"));
        }
        return false;
    }
}

// Looks for the invoice in answers downloaded earlier, which saves a call that KSeF limits. It
// works without an issue date too, but then plik is empty and nothing is written to disk.
bool TGotoKSEF::ZnajdzFaktureWPaczkach(int Rodzaj, int Srodowisko, TXMLFaktura& Dokument, const TMetadaneFaktury& Metadane)
{
    Dokument = TXMLFaktura();
    if (!PoprawnyNumerKSEF(Metadane.NumerKSEF))
        return false;
    const QString plik = PlikFaktury(Rodzaj, Metadane);
    TBazaX1* b = BazaNawigacjiKSEF();
    // The fraction of the day is cut off, so the limit is midnight seven days ago: 45000.6 gives
    // 44993.
    const TDateTime granica = double(qint64(Now())) - 7;
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* n = dynamic_cast<TNawigacjaKSEF*>(b->GetItem(i));
        if (!n || n->GetUsuniety())
            continue;
        // Goes from the newest entry and stops at the first one that is too old, which relies on
        // entries being stored in order of time.
        if (n->DataCzas() < granica)
            break;
        if (n->TypNawigacji() != tkInvoiceKsefNumber_ksef_GET || n->Srodowisko() != Srodowisko || !n->StatusOK()
            || !n->ApiPars_NumerKSEF().contains(Metadane.NumerKSEF) || n->wideBODY().isEmpty())
            continue;
        // A body that cannot be read does not end the search: an older entry may hold a good copy
        // of the same invoice.
        try {
            Dokument = LoadFakturaXML(n->wideBODY());
            break;
        } catch (const Exception&) {
            Dokument = TXMLFaktura();
        }
    }
    if (!Dokument.Przypisany())
        return false;
    // the file is completed only where none lies (one that could not be read stays as it is), and
    // the message says what was really done with it
    QString plikOpis;
    if (!plik.isEmpty() && !QFileInfo::exists(plik)) {
        try {
            Dokument.SaveToFile(plik);
            plikOpis = QStringLiteral("Przy okazji uzupełniłem plik na dysku.");
        } catch (const Exception& e) {
            plikOpis = QStringLiteral("Nie udało się zapisać pliku na dysku: ") + e.Message();
        }
    }
    WoxValues v{QStringLiteral("Zlokalizowałem dane XML faktury KSEF"), Metadane.NumerKSEF,
                QStringLiteral("we wcześniej pobranych paczkach API KSEF. Nie ma potrzeby pobierania z API.")};
    if (!plikOpis.isEmpty())
        v << gotoCrlf << plikOpis;
    v << gotoCrlf << plik;
    MsgInfoJoin(v);
    return true;
}

// Downloads one invoice and saves its file. A failed request aborts with its description, while
// content that cannot be read or saved shows a message and returns false with an empty Dokument.
bool TGotoKSEF::PobierzFakture(int Rodzaj, int Srodowisko, TXMLFaktura& Dokument, const TMetadaneFaktury& Metadane,
                               TProfilKSEF* Profil)
{
    Dokument = TXMLFaktura();
    const QString plik = PlikFaktury(Rodzaj, Metadane);
    if (!PoprawnyNumerKSEF(Metadane.NumerKSEF) || Metadane.DataWystawienia == 0 || plik.isEmpty())
        return false;
    TKSEFApiPars pars;
    TNawigacjaKSEF::WyczyscParametry(pars);
    pars.NumerKSEF = Metadane.NumerKSEF;
    TGoToKsefResult r;
    WykonajGET(Srodowisko, tkInvoiceKsefNumber_ksef_GET, r, 0, pars, Profil);
    if (!r.Sukces)
        MsgErrorAbortJoin({QStringLiteral("Pobranie faktury nie było możliwe."), gotoCrlf, OpisWyniku(r)});
    try {
        const QString t = r.OdpowiedzWide.trimmed();
        // A quick test before parsing: at least six characters, starting with "<" and ending with
        // ">". A plain text or JSON answer then gets a clear message and not a parser error.
        if (r.OdpowiedzWide.size() < 6 || !t.startsWith(QLatin1Char('<')) || !t.endsWith(QLatin1Char('>')))
            throw Exception(QStringLiteral("Pobrane dane nie wyglądają na XML."));
        try {
            // The parser gets the bytes as received; the text decoded as UTF-8 serves only the
            // test above.
            Dokument = LoadFakturaXML(r.OdpowiedzAnsi);
        } catch (const Exception& e) {
            throw Exception(JoinScalarValues({QStringLiteral("Nie udało się odczytać XML."),
                                              QString(QStringLiteral("(") + e.Message() + QStringLiteral(")"))}));
        }
        // Saved only after the parser has accepted the content, so a broken answer does not end up
        // as a file that WczytajPlikFaktury would stumble over later.
        Dokument.SaveToFile(plik);
        MsgInfoJoin({QStringLiteral("Zapisałem plik faktury KSEF w folderze tożsamości."), gotoCrlf, plik, gotoCrlf,
                     gotoOpisMetadanych(Metadane), gotoCrlf, gotoNaDysku(plik)});
        return true;
    } catch (const Exception& e) {
        Dokument = TXMLFaktura();
        MsgInfoJoin({QStringLiteral("Coś jest nie tak z pobraną fakturą."), gotoCrlf, Metadane.NumerKSEF, QStringLiteral("z"),
                     FormatDatePL(QStringLiteral("dd-mm-yyyy"), Metadane.DataNumeruKSEF), gotoCrlf, gotoOpisMetadanych(Metadane),
                     gotoCrlf, e.Message()});
        return false;
    }
}

// Gets an invoice from the nearest source: the file on disk, then stored answers, then KSeF
// itself. Only the last sends a request, so only there is the user asked. False means the number
// was malformed, the user refused or the downloaded content was unusable; a failed request aborts
// instead.
bool TGotoKSEF::DajFakture(int Rodzaj, int Srodowisko, TXMLFaktura& Dokument, const TMetadaneFaktury& Metadane, TProfilKSEF* Profil)
{
    Dokument = TXMLFaktura();
    if (!PoprawnyNumerKSEF(Metadane.NumerKSEF))
        return false;
    if (WczytajPlikFaktury(Rodzaj, Dokument, Metadane))
        return true;
    if (ZnajdzFaktureWPaczkach(Rodzaj, Srodowisko, Dokument, Metadane))
        return true;
    if (!MsgAskJoin({QStringLiteral("Czy pobrać z KSEF fakturę XML? To trochę potrwa."), gotoCrlf, QStringLiteral("środowisko"),
                     TProfilKSEF::OpisSrodowiska(Srodowisko), QStringLiteral("- profil"), Profil ? Profil->NIP() : QString(), gotoCrlf,
                     QStringLiteral("numer faktury:"), Metadane.NumerKSEF, gotoCrlf,
                     QStringLiteral("To jest operacja jednorazowa. KSEF dopuszcza pobranie 60 faktur na godzinę. Jeśli przekroczysz ten limit, spróbuj ponownie po godzinie.")}))
        return false;
    return PobierzFakture(Rodzaj, Srodowisko, Dokument, Metadane, Profil);
}
