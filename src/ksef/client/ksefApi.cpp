/*
 * Turns flattened KSeF list answers into typed rows with short summaries, converts KSeF times and
 * amounts, and recognises endpoints of the taxpayer web application by address or by saved file
 * name. A list class receives "path=value" lines in WczytajOdpowiedz, looks them up through
 * TLinieKSEF and appends rows to Pozycje; Podsumowanie counts those rows, so it has to run after
 * the reading. Endpoint objects are built on first use from one catalogue row each and stay in a
 * shared table. Their hosts come from addresses that UstawAdresy can replace, which empties that
 * table.
 */
#include "ksef/client/ksefApi.h"

#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <array>

WOX_DEFINE_CLASS(TWynikSesji)
WOX_DEFINE_CLASS(TTokenInfo)
WOX_DEFINE_CLASS(TZalogowanieInfo)
WOX_DEFINE_CLASS(TCertInfo)

namespace {

// A list position as the flattening writes it: decimal digits, no sign, no leading zero.
int liniePozycja(QStringView krok)
{
    // Nine digits at most keep the number inside an int, since 999999999 still fits. "0" is a
    // position, while "01" and an empty step are not, and give -1.
    if (krok.isEmpty() || krok.size() > 9 || (krok.size() > 1 && krok.front() == u'0'))
        return -1;
    int n = 0;
    for (const QChar c : krok) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

} // namespace

// Splits each line at its first "=", so a value may itself contain that sign. Besides the values
// it collects the item numbers under each list path, which lets the readers walk the items that
// really occur instead of counting up from 0.
TLinieKSEF::TLinieKSEF(const QStringList& Linie)
{
    for (const QString& l : Linie) {
        const qsizetype at = l.indexOf(QLatin1Char('='));
        // A line without "=" or with nothing before it has no path to be stored under.
        if (at <= 0)
            continue;
        const QString sciezka = l.left(at);
        w_.insert(sciezka, l.mid(at + 1));
        // Every numbered step names an item of the list above it.
        qsizetype od = 0;
        // For "sessions/0/status/code" the step "0" starts at 9, so the list above it is the first
        // 8 characters, "sessions", and 0 is added there. The walk ends because od moves past the
        // end of the path after the last step.
        while (od <= sciezka.size()) {
            qsizetype koniec = sciezka.indexOf(QLatin1Char('/'), od);
            if (koniec < 0)
                koniec = sciezka.size();
            const int n = liniePozycja(QStringView(sciezka).mid(od, koniec - od));
            // A number in the very first step has no list above it, so od must be greater than 0.
            if (n >= 0 && od > 0) {
                QList<int>& p = pozycje_[sciezka.left(od - 1)];
                // Lines of one item usually follow each other, so comparing with the last number
                // keeps out most repeats cheaply. Repeats further apart are removed after the
                // loop.
                if (p.isEmpty() || p.last() != n)
                    p << n;
            }
            od = koniec + 1;
        }
    }
    for (QList<int>& p : pozycje_) {
        // std::unique drops only neighbouring equals, so the sort must come first. It also makes
        // the readers go through the items in ascending order.
        std::sort(p.begin(), p.end());
        p.erase(std::unique(p.begin(), p.end()), p.end());
    }
}

// An empty text gives 0, the value that stands for "no date" throughout these rows.
TDateTime TLinieKSEF::Data(const QString& Sciezka) const
{
    const QString t = Tekst(Sciezka);
    return t.isEmpty() ? 0 : ISOToLocal(t);
}

// Accepts "true" in any letter case and "1", ignoring blanks around them; every other text, the
// empty one included, counts as no.
bool TLinieKSEF::TakNie(const QString& Sciezka) const
{
    const QString t = Tekst(Sciezka).trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

namespace {

// The zone is looked up once and shared by reference. It is invalid on a computer without zone
// data, so both time conversions check isValid before relying on it.
const QTimeZone& strefaPolska()
{
    static const QTimeZone z(QByteArrayLiteral("Europe/Warsaw"));
    return z;
}

// A TDateTime counts days, so the time of day is added as a fraction: noon is 43200000 ms, and
// divided by 86400000 that is 0.5.
TDateTime czasZQDateTime(const QDateTime& d)
{
    return QDateToDateTime(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

// Writes a Polish wall-clock time as ISO text with its UTC offset, so noon on 1 July 2025 becomes
// "2025-07-01T12:00:00+02:00". Milliseconds appear only when they are not zero. Zero, negative and
// invalid times give an empty text.
QString CzasDlaKSEF(TDateTime Polski)
{
    // Written as a negated comparison so that a NaN is refused together with zero and negative
    // values.
    if (!(Polski > 0))
        return QString();
    const QDateTime d = DateTimeToQDateTime(Polski);
    if (!d.isValid())
        return QString();
    const auto forma = d.time().msec() ? Qt::ISODateWithMs : Qt::ISODate;
    // Qt writes no offset for a plain local time, so the offset is attached explicitly before the
    // text is made.
    if (!strefaPolska().isValid())   // no zone data on this computer: its own offset is the best guess
        return QDateTime(d.date(), d.time()).toOffsetFromUtc(QDateTime(d.date(), d.time()).offsetFromUtc()).toString(forma);
    // On 30 March 2025 Polish clocks jump from 02:00 to 03:00, so 02:30 is sent as 03:30 with
    // offset +02:00.
    QDateTime w(d.date(), d.time(), strefaPolska());
    // the hour the clocks skip in spring does not exist: its moments are an hour later
    if (!w.isValid())
        w = QDateTime(d.date(), d.time().addSecs(3600), strefaPolska());
    return w.toString(forma);
}

// The reverse of CzasDlaKSEF: a time with a zone is turned into Polish wall-clock time, so
// "2025-07-01T10:00:00Z" gives 12:00 that day. Text that cannot be read gives 0.
TDateTime CzasZKSEF(const QString& Tekst)
{
    TIsoDateTimeRec r;
    ParseIsoDateTime(Tekst.trimmed(), r);
    if (!r.Ok)
        return 0;
    // Without a zone there is nothing to convert from, so the date and time are taken as written;
    // a date alone means midnight.
    if (!r.TimePart.Ok || !r.TimePart.Zone.Ok)
        return r.DatePart.Date + (r.TimePart.Ok ? r.TimePart.Time : 0);
    const QDateTime u = DateTimeToQDateTime(r.UtcValue);
    if (!u.isValid())
        return 0;
    // The date and time are put together again as UTC, because the digits of UtcValue would
    // otherwise be read in another zone and shifted twice.
    const QDateTime utc(u.date(), u.time(), Qt::UTC);
    return czasZQDateTime(strefaPolska().isValid() ? utc.toTimeZone(strefaPolska()) : utc.toLocalTime());
}

// Rewrites a JSON number without its exponent and then reads it as money. The text must match the
// pattern as a whole, without blanks around it. Kwota is written only on success, so the caller's
// value survives a refusal.
bool KwotaZKSEF(const QString& Tekst, Currency& Kwota)
{
    // JSON's number: a sign, digits, a fraction, an exponent; the exponent only moves the point
    static const QRegularExpression liczba(QStringLiteral("^(-?)([0-9]+)(?:\\.([0-9]+))?(?:[eE]([+-]?[0-9]{1,4}))?$"));
    const QRegularExpressionMatch m = liczba.match(Tekst);
    if (!m.hasMatch())
        return false;
    // The digits are joined without the point, and kropka remembers how many of them stand before
    // it. For "12.5e-3" the digits are "125" and kropka is 2 - 3 = -1.
    QString cyfry = m.captured(2) + m.captured(3);
    int kropka = int(m.captured(2).size()) + (m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
    if (kropka > 40)
        return false;   // far beyond any money
    // The point lies left of the first digit, so zeros go in front: with kropka -1, two zeros turn
    // "125" into "00125", the point moves to 1 and the text becomes "0.0125".
    if (kropka <= 0) {
        cyfry = QString(1 - kropka, QLatin1Char('0')) + cyfry;
        kropka = 1;
    }
    // A positive exponent can carry the point past the last digit; for "1.5e3" kropka is 4, and
    // "15" is filled up to "1500". The limit of 40 above bounds this filling.
    if (kropka > cyfry.size())
        cyfry += QString(kropka - cyfry.size(), QLatin1Char('0'));
    const QString zwykla = m.captured(1) + cyfry.left(kropka) + QLatin1Char('.') + cyfry.mid(kropka);
    // two different fallbacks tell a reading from a refusal
    const Currency a = DotTextToCurr(zwykla, Currency::fromUnits(1));
    // A readable amount comes out the same from both calls, even when it happens to equal one of
    // the fallbacks. Only an unreadable text returns the two different fallbacks.
    if (a != DotTextToCurr(zwykla, Currency::fromUnits(2)))
        return false;
    Kwota = a;
    return true;
}

// A status not listed here is shown unchanged in parentheses, so a new word from KSeF stays
// visible to the user; an empty status stays empty.
QString OpisStatusuKSEF(const QString& Status)
{
    if (Status.isEmpty())
        return QString();
    if (Status == QLatin1String("Pending"))
        return QStringLiteral("w trakcie aktywacji");
    if (Status == QLatin1String("Active"))
        return QStringLiteral("aktywny");
    if (Status == QLatin1String("Revoking"))
        return QStringLiteral("w trakcie unieważniania");
    if (Status == QLatin1String("Revoked"))
        return QStringLiteral("unieważniony");
    if (Status == QLatin1String("Failed"))
        return QStringLiteral("aktywacja nieudana");
    return QLatin1Char('(') + Status + QLatin1Char(')');
}

namespace {

// Completes the index entry made by the base class and returns the same object. Numer is replaced
// only by a non-empty text, so a token without a description keeps what the base class put there.
TIndeks* apiIndeks(TIndeks* ix, TDateTime data, const QString& nazwa, const QString& inny = QString())
{
    ix->Data = data;
    ix->Tytul = nazwa;
    if (!inny.isEmpty())
        ix->Numer = inny;
    return ix;
}

// Builds the path of one field of a list item: "tokens", 3 and "/status" give "tokens/3/status",
// the form in which TLinieKSEF keeps its keys.
QString apiP(const QString& tablica, int i, const char* reszta)
{
    return tablica + QLatin1Char('/') + QString::number(i) + QLatin1String(reszta);
}

} // namespace

TIndeks* TWynikSesji::BuildIndeks() { return apiIndeks(T_WynikKSEF::BuildIndeks(), dateCreated, referenceNumber); }
TIndeks* TTokenInfo::BuildIndeks() { return apiIndeks(T_WynikKSEF::BuildIndeks(), dateCreated, referenceNumber, description); }
TIndeks* TZalogowanieInfo::BuildIndeks() { return apiIndeks(T_WynikKSEF::BuildIndeks(), startDate, referenceNumber); }
TIndeks* TCertInfo::BuildIndeks() { return apiIndeks(T_WynikKSEF::BuildIndeks(), requestDate, certificateSerialNumber, name); }

QString TTokenInfo::OpisStatusu() const { return OpisStatusuKSEF(status); }
QString TCertInfo::OpisStatusu() const { return OpisStatusuKSEF(status); }
// The numbers are those TCertyfikaty::WczytajOdpowiedz assigns from the "type" field; 0, an
// unrecognised type, has no description.
QString TCertInfo::OpisTypu() const { return Rodzaj == 1 ? QStringLiteral("login") : Rodzaj == 2 ? QStringLiteral("offline") : QString(); }

// The kind of session is taken from the query that was sent, not from the rows, so ParametryURL
// has to be filled before this call. Rows are added to Pozycje without clearing it.
void TWynikiSesji::WczytajOdpowiedz(const QStringList& Linie)
{
    Online = ParametryURL.contains(QLatin1String("sessionType=Online"), Qt::CaseInsensitive);
    Wsadowe = ParametryURL.contains(QLatin1String("sessionType=Batch"), Qt::CaseInsensitive);
    const TLinieKSEF l(Linie);
    const QString t = QStringLiteral("sessions");
    for (const int i : l.Pozycje(t)) {
        auto s = std::make_unique<TWynikSesji>();
        s->referenceNumber = l.Tekst(apiP(t, i, "/referenceNumber"));
        s->statusKod = l.Liczba(apiP(t, i, "/status/code"));
        s->statusOpis = l.Tekst(apiP(t, i, "/status/description"));
        s->dateCreated = l.Data(apiP(t, i, "/dateCreated"));
        s->dateUpdated = l.Data(apiP(t, i, "/dateUpdated"));
        s->validUntil = l.Data(apiP(t, i, "/validUntil"));
        s->totalInvoiceCount = l.Liczba(apiP(t, i, "/totalInvoiceCount"));
        s->successfulInvoiceCount = l.Liczba(apiP(t, i, "/successfulInvoiceCount"));
        s->failedInvoiceCount = l.Liczba(apiP(t, i, "/failedInvoiceCount"));
        Pozycje.push_back(std::move(s));
    }
}

// An empty list is still a result, so JestWynik is true even with zero rows. When the query named
// neither kind of session, Tekst stays empty and only the count is given.
void TWynikiSesji::Podsumowanie(TWynikPaczkiKSEF& Wynik)
{
    Wynik = TWynikPaczkiKSEF();
    Wynik.JestWynik = true;
    Wynik.Ile = qint32(Pozycje.size());
    if (Online)
        Wynik.Tekst = PluralText(Wynik.Ile, QStringLiteral("sesja interaktywna"), QStringLiteral("sesje interaktywne"),
                                 QStringLiteral("sesji interaktywnych"), QStringLiteral("żadnych sesji interaktywnych"));
    else if (Wsadowe)
        Wynik.Tekst = PluralText(Wynik.Ile, QStringLiteral("sesja wsadowa"), QStringLiteral("sesje wsadowe"),
                                 QStringLiteral("sesji wsadowych"), QStringLiteral("żadnych sesji wsadowych"));
}

void TTokeny::WczytajOdpowiedz(const QStringList& Linie)
{
    const TLinieKSEF l(Linie);
    const QString t = QStringLiteral("tokens");
    for (const int i : l.Pozycje(t)) {
        auto k = std::make_unique<TTokenInfo>();
        k->referenceNumber = l.Tekst(apiP(t, i, "/referenceNumber"));
        k->autorTyp = l.Tekst(apiP(t, i, "/authorIdentifier/type"));
        k->autorWartosc = l.Tekst(apiP(t, i, "/authorIdentifier/value"));
        k->kontekstTyp = l.Tekst(apiP(t, i, "/contextIdentifier/type"));
        k->kontekstWartosc = l.Tekst(apiP(t, i, "/contextIdentifier/value"));
        k->description = l.Tekst(apiP(t, i, "/description"));
        QStringList u;
        // The permissions are a list inside a list item. TLinieKSEF registers numbers at every
        // depth, so "tokens/0/requestedPermissions/1" makes 1 a position of
        // "tokens/0/requestedPermissions".
        for (const int j : l.Pozycje(apiP(t, i, "/requestedPermissions")))
            u << l.Tekst(apiP(t, i, "/requestedPermissions/") + QString::number(j));
        // Several permissions end up in one text, separated by blanks.
        k->uprawnienia = u.join(QLatin1Char(' ')).trimmed();
        k->dateCreated = l.Data(apiP(t, i, "/dateCreated"));
        k->lastUseDate = l.Data(apiP(t, i, "/lastUseDate"));
        k->status = l.Tekst(apiP(t, i, "/status"));
        Pozycje.push_back(std::move(k));
    }
}

void TTokeny::Podsumowanie(TWynikPaczkiKSEF& Wynik)
{
    Wynik = TWynikPaczkiKSEF();
    Wynik.JestWynik = true;
    Wynik.Ile = qint32(Pozycje.size());
    Wynik.Tekst = PluralText(Wynik.Ile, QStringLiteral("token"), QStringLiteral("tokeny"), QStringLiteral("tokenów"),
                             QStringLiteral("żadnych tokenów"));
}

void TZalogowania::WczytajOdpowiedz(const QStringList& Linie)
{
    const TLinieKSEF l(Linie);
    const QString t = QStringLiteral("items");
    for (const int i : l.Pozycje(t)) {
        auto z = std::make_unique<TZalogowanieInfo>();
        // Srodowisko is passed on from the list object, since it is not read from the answer; it
        // must be set before the reading for the rows to carry it.
        z->Srodowisko = Srodowisko;
        z->referenceNumber = l.Tekst(apiP(t, i, "/referenceNumber"));
        z->isCurrent = l.TakNie(apiP(t, i, "/isCurrent"));
        z->startDate = l.Data(apiP(t, i, "/startDate"));
        z->metodaKod = l.Tekst(apiP(t, i, "/authenticationMethodInfo/code"));
        z->metodaNazwa = l.Tekst(apiP(t, i, "/authenticationMethodInfo/displayName"));
        z->statusKod = l.Liczba(apiP(t, i, "/status/code"));
        z->statusOpis = l.Tekst(apiP(t, i, "/status/description"));
        z->isTokenRedeemed = l.TakNie(apiP(t, i, "/isTokenRedeemed"));
        z->lastTokenRefreshDate = l.Data(apiP(t, i, "/lastTokenRefreshDate"));
        z->refreshTokenValidUntil = l.Data(apiP(t, i, "/refreshTokenValidUntil"));
        Pozycje.push_back(std::move(z));
    }
}

// Gives only the count; unlike the other lists it leaves Tekst empty.
void TZalogowania::Podsumowanie(TWynikPaczkiKSEF& Wynik)
{
    Wynik = TWynikPaczkiKSEF();
    Wynik.JestWynik = true;
    Wynik.Ile = qint32(Pozycje.size());
}

void TCertyfikaty::WczytajOdpowiedz(const QStringList& Linie)
{
    const TLinieKSEF l(Linie);
    const QString t = QStringLiteral("certificates");
    for (const int i : l.Pozycje(t)) {
        auto c = std::make_unique<TCertInfo>();
        c->certificateSerialNumber = l.Tekst(apiP(t, i, "/certificateSerialNumber"));
        c->name = l.Tekst(apiP(t, i, "/name"));
        c->requestDate = l.Data(apiP(t, i, "/requestDate"));
        c->lastUseDate = l.Data(apiP(t, i, "/lastUseDate"));
        c->podmiotTyp = l.Tekst(apiP(t, i, "/subjectIdentifier/type"));
        c->podmiotWartosc = l.Tekst(apiP(t, i, "/subjectIdentifier/value"));
        c->status = l.Tekst(apiP(t, i, "/status"));
        c->commonName = l.Tekst(apiP(t, i, "/commonName"));
        const QString typ = l.Tekst(apiP(t, i, "/type"));
        // An unrecognised type becomes 0 and the certificate is still listed.
        c->Rodzaj = typ == QLatin1String("Authentication") ? 1 : typ == QLatin1String("Offline") ? 2 : 0;
        c->validFrom = l.Data(apiP(t, i, "/validFrom"));
        c->validTo = l.Data(apiP(t, i, "/validTo"));
        Pozycje.push_back(std::move(c));
    }
}

void TCertyfikaty::Podsumowanie(TWynikPaczkiKSEF& Wynik)
{
    Wynik = TWynikPaczkiKSEF();
    Wynik.JestWynik = true;
    Wynik.Ile = qint32(Pozycje.size());
    Wynik.Tekst = PluralText(Wynik.Ile, QStringLiteral("certyfikat"), QStringLiteral("certyfikaty"), QStringLiteral("certyfikatów"),
                             QStringLiteral("żadnych certyfikatów"));
}

// Ties each list operation to a factory that makes a new, empty list object at every call, so the
// rows of one answer do not mix with those of another.
void ZarejestrujWynikiApiKSEF()
{
    ZarejestrujWynikiKSEF(tkAuthListaAktywnych_GET, [] { return std::make_unique<TZalogowania>(); });
    ZarejestrujWynikiKSEF(tkSessionsList_GET, [] { return std::make_unique<TWynikiSesji>(); });
    ZarejestrujWynikiKSEF(tkCertQueryList, [] { return std::make_unique<TCertyfikaty>(); });
    ZarejestrujWynikiKSEF(tkTokenMetadata_GET, [] { return std::make_unique<TTokeny>(); });
}

// ---- The endpoints of the taxpayer web application ----

WOX_DEFINE_CLASS(T_Api, WOX_PROP_RO(Typ, TypNr), WOX_PROP_RO(FileType, FileTypeNr), WOX_PROP_RO(Opis, Opis),
                 WOX_PROP_RO(Host, Host), WOX_PROP_RO(PrefiksDoc, PrefiksDoc), WOX_PROP_RO(DocStart, DocStart),
                 WOX_PROP_RO(FileBase, FileBase), WOX_PROP_RO(FileExt, FileExt), WOX_PROP_RO(Bezposredni, Bezposredni))
WOX_DEFINE_CLASS(TApiXML)
WOX_DEFINE_CLASS(TApiJSON)
WOX_DEFINE_CLASS(TApiZIP)
WOX_DEFINE_CLASS(TApiPEM)

namespace {

const QString apiPrefiksAP = QStringLiteral("/webs/api/v2");
// The built-in application address and login host apply as long as UstawAdresy has given no other;
// the demo address is fixed.
const QString apiDomyslnyAdresAP = QStringLiteral("https://ap.ksef.mf.gov.pl");
const QString apiAdresAPDemo = QStringLiteral("https://ap-demo.ksef.mf.gov.pl");
const QString apiDomyslnyHostLogowania = QStringLiteral("login.mf.gov.pl");

// An empty field means that the built-in default is used.
struct TApiAdresy {
    QString aplikacja;
    QString logowanie;
};
TApiAdresy& apiAdresy()
{
    static TApiAdresy a;
    return a;
}

bool apiRowneHosty(const QString& a, const QString& b)
{
    return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Owns one endpoint object per type number, slot 0 included. Because a type has a single object
// here, the searches can return plain pointers and compare them.
struct TApiTablica {
    std::array<std::unique_ptr<T_Api>, OstatniTypApi + 1> sloty;
    static TApiTablica& get()
    {
        static TApiTablica t;
        return t;
    }
    // Choosing the class by comparison relies on the order of TApiType: the XML types come
    // directly after ak_ and end with akInvoicesWedlugID. Whatever no branch names becomes JSON.
    static std::unique_ptr<T_Api> nowy(int typ)
    {
        std::unique_ptr<T_Api> a;
        if (typ == ak_)
            a = std::make_unique<T_Api>();
        else if (typ <= akInvoicesWedlugID)
            a = std::make_unique<TApiXML>();
        else if (typ == akCertificateRetrieve)
            a = std::make_unique<TApiPEM>();
        else if (typ == akInvoicesZIPxml || typ == akInvoicesZIPpdf)
            a = std::make_unique<TApiZIP>();
        else
            a = std::make_unique<TApiJSON>();
        // The type must be set before Inicjuj, which uses it to pick the catalogue row.
        a->typ_ = TApiType(typ);
        a->Inicjuj();
        return a;
    }
};

QString T_Api::AdresAplikacjiPodatnika()
{
    const QString a = apiAdresy().aplikacja;
    return a.isEmpty() ? apiDomyslnyAdresAP : a;
}

QString T_Api::AdresAplikacjiPodatnikaDEMO() { return apiAdresAPDemo; }

QString T_Api::HostAplikacji() { return QUrl(AdresAplikacjiPodatnika()).host(); }

QString T_Api::HostLogowania()
{
    const QString h = apiAdresy().logowanie;
    return h.isEmpty() ? apiDomyslnyHostLogowania : h;
}

// The objects copied their host when they were built, so the slots are emptied and the next search
// rebuilds them with the new addresses. Pointers obtained from the searches before this call are
// no longer valid. Passing empty texts brings back the defaults.
void T_Api::UstawAdresy(const QString& AdresAplikacji, const QString& HostLogowania)
{
    apiAdresy() = {AdresAplikacji, HostLogowania};
    for (auto& s : TApiTablica::get().sloty)
        s.reset();
}

// Builds the object on first request and keeps it; the table stays its owner, so callers must not
// delete it. A number outside the table gives nullptr.
T_Api* T_Api::ZnajdzWgTypu(TApiType Typ)
{
    const int t = int(Typ);
    if (t < 0 || t > OstatniTypApi)
        return nullptr;
    auto& slot = TApiTablica::get().sloty[size_t(t)];
    if (!slot)
        slot = TApiTablica::nowy(t);
    return slot.get();
}

// Tries the types in ascending order and returns the first match, so the order of the catalogue
// decides if two types accept the same address. Type 0 is never complete and therefore never
// matches.
T_Api* T_Api::ZnajdzWgUri(const TExtractUri& Uri)
{
    if (Uri.Host.isEmpty())
        return nullptr;
    for (int t = 0; t <= OstatniTypApi; ++t) {
        T_Api* a = ZnajdzWgTypu(TApiType(t));
        TPasujeUri w;
        a->PasujeUri(Uri, w);
        if (w.Pasuje)
            return a;
    }
    return nullptr;
}

// Takes apart a name of the kind NazwaPliku builds. From "0012; tokens; a=1; .json" come Licznik
// "0012", Baza "tokens", Zapytanie "a=1" and Rozszerzenie ".json". Nazwa keeps the name as given,
// with any folder.
TFilenameTypeRec PodzielNazwePlikuApi(const QString& FileName)
{
    TFilenameTypeRec r;
    r.Nazwa = FileName;
    QString s = FileName;
    const qsizetype ukosnik = s.lastIndexOf(u'\\');
    if (ukosnik >= 0)
        s = s.mid(ukosnik + 1);
    // The extension is cut off before the split, so the last ";" leaves only a blank piece that
    // nobody reads.
    const qsizetype kropka = s.lastIndexOf(u'.');
    if (kropka >= 0) {
        r.Rozszerzenie = s.mid(kropka);
        s.chop(r.Rozszerzenie.size());
    }
    // Missing pieces come back empty from value(). A name without ";" is taken whole as Baza, so a
    // plain "tokens.json" is recognised too.
    if (s.contains(u';')) {
        const QStringList k = s.split(u';');
        r.Licznik = k.value(0).trimmed();
        r.Baza = k.value(1).trimmed();
        r.Zapytanie = k.value(2).trimmed();
    } else {
        r.Baza = s;
    }
    return r;
}

T_Api* T_Api::ZnajdzWgPliku(const QString& FileName)
{
    if (FileName.isEmpty())
        return nullptr;
    const TFilenameTypeRec r = PodzielNazwePlikuApi(FileName);
    for (int t = 0; t <= OstatniTypApi; ++t) {
        T_Api* a = ZnajdzWgTypu(TApiType(t));
        // The extension must agree as well as the base. Kompletny keeps types with an empty base
        // or extension from matching an equally empty part of the name.
        if (a->Kompletny() && r.Baza.compare(a->FileBase(), Qt::CaseInsensitive) == 0
            && r.Rozszerzenie.compare(a->FileExt(), Qt::CaseInsensitive) == 0)
            return a;
    }
    return nullptr;
}

// Returns a type only when address and file name lead to the same one. Comparing pointers is
// enough because the table holds one object per type.
T_Api* T_Api::ZnajdzWgUriIPliku(const TExtractUri& Uri, const QString& FileName)
{
    T_Api* a = ZnajdzWgUri(Uri);
    return a && a == ZnajdzWgPliku(FileName) ? a : nullptr;
}

// An endpoint takes part in matching and naming only with a type, a host, a path and both parts of
// its file name. The prefix is not required, since login endpoints have none.
bool T_Api::Kompletny() const
{
    return typ_ != ak_ && !fileBase_.isEmpty() && !fileExt_.isEmpty() && !host_.isEmpty() && !docStart_.isEmpty();
}

// Sets what application endpoints share. Derived classes call it first and then add their row, and
// TApiJSON afterwards replaces the host for the login types.
void T_Api::Inicjuj()
{
    if (typ_ == ak_)
        return;
    host_ = HostAplikacji();
    prefiksDoc_ = apiPrefiksAP;
}

void T_Api::ustaw(TApiFileType ft, const char* ext, bool bezposredni, const QString& opis, const QString& docStart,
                  const QString& fileBase)
{
    fileType_ = ft;
    fileExt_ = QString::fromLatin1(ext);
    bezposredni_ = bezposredni;
    opis_ = opis;
    docStart_ = docStart;
    fileBase_ = fileBase;
}

// Wynik is cleared first, so numbers from an earlier match cannot remain after a failed one.
void T_Api::PasujeUri(const TExtractUri& Uri, TPasujeUri& Wynik) const
{
    Wynik = TPasujeUri();
    if (!Kompletny() || !apiRowneHosty(Uri.Host, host_))
        return;
    // For akAuthId the path only has to begin with docStart_, without the prefix, and anything may
    // follow. The other types compare the whole path, so "/sessions/me" is not taken for
    // "/sessions".
    if (typ_ == akAuthId)
        Wynik.Pasuje = Uri.Path.startsWith(docStart_, Qt::CaseInsensitive);
    else
        Wynik.Pasuje = Uri.Path.compare(prefiksDoc_ + docStart_, Qt::CaseInsensitive) == 0;
}

void T_Api::NazwaPliku(const TExtractUri& Uri, const QString& Licznik, QString& Nazwa) const
{
    Nazwa.clear();
    if (typ_ == ak_ || Uri.Host.isEmpty() || !Kompletny())
        return;
    // The order is the one PodzielNazwePlikuApi expects: counter, base, query, extension. The
    // query is cut to 64 characters to limit the length of the name.
    Nazwa = JoinValues(QStringLiteral("; "),
                       {SafeFileName(Licznik), SafeFileName(fileBase_), SafeFileName(Uri.Query.left(64)), fileExt_});
}

namespace {

// One constant catalogue row. The path, base and description are UTF-16 literals, which hold the
// Polish letters and are turned into QString when an endpoint object is built.
struct TApiWiersz {
    const char* ext;
    TApiFileType ft;
    bool bezposredni;
    const char16_t* docStart;
    const char16_t* fileBase;
    const char16_t* opis;
};

// One row per type, in type order (0 unused).
const TApiWiersz apiKatalog[OstatniTypApi + 1] = {
    {"", ft_, false, u"", u"", u""},
    {".xml", ftXML, true, u"/sessions/", u"sessions-upo-xml", u"upo sesji XML"},
    {".xml", ftXML, true, u"/sessions/", u"sessions-invoices-upo-xml", u"upo faktury XML"},
    {".xml", ftXML, true, u"/invoices/ksef/", u"invoices-ksef", u"faktura XML"},
    {".json", ftJSON, false, u"/connect/token", u"connect_token", u"token połączenia"},
    {".json", ftJSON, false, u"/connect/userinfo", u"connect_userinfo", u"zalogowanie"},
    {".json", ftJSON, false, u"/connect/endsession", u"connect_endsession", u"koniec sesji"},
    {".json", ftJSON, false, u"/Account/Logout", u"account_logout", u"wylogowanie"},
    {".json", ftJSON, false, u"/auth/", u"auth_", u"wynik autoryzacji ID"},
    {".json", ftJSON, false, u"/auth/login-sso", u"auth_login-sso", u"autoryzacja SSO"},
    {".json", ftJSON, false, u"/auth/sessions/current", u"auth_sessions_current", u"auth aktualna sesja"},
    {".json", ftJSON, false, u"/auth/token/redeem", u"auth_token_redeem", u"token logowania"},
    {".json", ftJSON, false, u"/certificates/query", u"certificates_query", u"certyfikaty"},
    {".pem", ftPEM, true, u"/certificates/retrieve", u"certificates_retrieve", u"pobranie certyfikatu"},
    {".json", ftJSON, false, u"/invoices/query/metadata", u"invoices_query_metadata", u"metadane faktur"},
    {".json", ftJSON, false, u"/invoices/xml-list", u"invoices_xml-list", u"lista faktur"},
    {".zip", ftZIP, true, u"/invoices/zip-xmls", u"invoices_zip-xmls", u"paczka faktur XML"},
    {".zip", ftZIP, true, u"/invoices/zip-pdfs", u"invoices_zip-pdfs", u"paczka wizualizacji faktur PDF"},
    {".json", ftJSON, false, u"/permissions/query/authorizations/grants", u"permissions_query_authorizations_grants",
     u"uprawnienia do fakturowania innego podmiotu"},
    {".json", ftJSON, false, u"/permissions/query/personal/grants", u"permissions_query_personal_grants", u"moje uprawnienia"},
    {".json", ftJSON, false, u"/permissions/query/persons/grants", u"permissions_query_persons_grants",
     u"uprawnienia w bieżącym kontekscie i z bieżącego kontekstu"},
    {".json", ftJSON, false, u"/permissions/query/subunits/grants", u"permissions_query_subunits_grants",
     u"uprawnienia do jednostek podrzędnych"},
    {".json", ftJSON, false, u"/permissions/query/eu-entities/grants", u"permissions_query_eu-entities_grants",
     u"uprawnienia do powiązanych podmiotów unijnych"},
    {".json", ftJSON, false, u"/permissions/query/entities/roles", u"permissions_query_entities_roles", u"uprawnienia - lista ról"},
    {".json", ftJSON, false, u"/sessions/me", u"sessions_me", u"aktualna sesja me"},
    {".json", ftJSON, false, u"/sessions/current", u"sessions_current", u"bieżąca sesja"},
    {".json", ftJSON, false, u"/sessions", u"sessions", u"lista sesji"},
    {".json", ftJSON, false, u"/tokens", u"tokens", u"tokeny"},
};

} // namespace

// These classes differ only in name here: the shared fields are set first, then the row found by
// typ_ is copied in. The index works only while the catalogue keeps the order of TApiType.
#define WOX_API_INICJUJ(Cls)                                                                                    \
    void Cls::Inicjuj()                                                                                         \
    {                                                                                                           \
        T_Api::Inicjuj();                                                                                       \
        const TApiWiersz& w = apiKatalog[typ_];                                                                 \
        ustaw(w.ft, w.ext, w.bezposredni, QString::fromUtf16(w.opis), QString::fromUtf16(w.docStart),           \
              QString::fromUtf16(w.fileBase));                                                                  \
    }
WOX_API_INICJUJ(TApiXML)
WOX_API_INICJUJ(TApiZIP)
WOX_API_INICJUJ(TApiPEM)
#undef WOX_API_INICJUJ

void TApiJSON::Inicjuj()
{
    T_Api::Inicjuj();
    const TApiWiersz& w = apiKatalog[typ_];
    ustaw(w.ft, w.ext, w.bezposredni, QString::fromUtf16(w.opis), QString::fromUtf16(w.docStart), QString::fromUtf16(w.fileBase));
    // The login types are taken as one unbroken range of TApiType. They live on another host and
    // without the application prefix, so the full path to match is for example "/connect/token".
    if (typ_ >= akLoginMfToken && typ_ <= akLoginMfLogout) {
        host_ = HostLogowania();
        prefiksDoc_.clear();
    }
}

// These paths carry session and invoice numbers, so they are compared piece by piece and the
// numbers are returned in Wynik. The piece comparison is case-sensitive, unlike that of the host
// and prefix.
void TApiXML::PasujeUri(const TExtractUri& Uri, TPasujeUri& Wynik) const
{
    Wynik = TPasujeUri();
    if (!Kompletny() || !apiRowneHosty(Uri.Host, host_))
        return;
    QString sciezka = Uri.Path;
    // The prefix is optional: "/webs/api/v2/sessions/S1/upo-xml" and "/sessions/S1/upo-xml" are
    // read alike.
    if (sciezka.startsWith(apiPrefiksAP, Qt::CaseInsensitive))
        sciezka.remove(0, apiPrefiksAP.size());
    // pieces numbered from 1; the one before the first "/" is empty
    const QStringList k = sciezka.split(u'/');
    // A piece beyond the end reads as empty, so a path that is too short simply fails the
    // comparisons.
    const auto p = [&k](int n) { return k.value(n - 1); };
    // Both UPO types share the same docStart, so the later pieces tell them apart. In
    // "/sessions/S1/upo-xml" piece 3 is the session and piece 4 the ending; in
    // "/sessions/S1/invoices/ksef/F1/upo-xml" the invoice number is piece 6 and the ending piece
    // 7.
    if (typ_ == akUpoSesji && p(2) == u"sessions" && p(4) == u"upo-xml") {
        Wynik.Pasuje = true;
        Wynik.NumerRefSesji = p(3);
    } else if (typ_ == akUpoFaktury && p(2) == u"sessions" && p(4) == u"invoices" && p(5) == u"ksef" && p(7) == u"upo-xml") {
        Wynik.Pasuje = true;
        Wynik.NumerRefSesji = p(3);
        Wynik.NumerKSEFFaktury = p(6);
    } else if (typ_ == akInvoicesWedlugID && p(2) == u"invoices" && p(3) == u"ksef") {
        Wynik.Pasuje = true;
        Wynik.NumerKSEFFaktury = p(4);
    }
}

// Matches the address first, because the numbers in the name come from its path. An address of
// another type leaves Nazwa empty.
void TApiXML::NazwaPliku(const TExtractUri& Uri, const QString& Licznik, QString& Nazwa) const
{
    Nazwa.clear();
    TPasujeUri w;
    PasujeUri(Uri, w);
    if (!w.Pasuje)
        return;
    // The numbers, joined by "+" as in "S1+F1", take the place the query has in other names, so
    // PodzielNazwePlikuApi returns them as Zapytanie.
    Nazwa = JoinValues(QStringLiteral("; "), {SafeFileName(Licznik), SafeFileName(fileBase_),
                                              SafeFileName(JoinValues(QStringLiteral("+"), {w.NumerRefSesji, w.NumerKSEFFaktury})),
                                              fileExt_});
}
