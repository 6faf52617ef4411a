/*
 * Records a call to the KSEF API as a log entry and answers questions from that log. A table
 * indexed by operation number supplies path, method, expected status and group; CreateZWymiany
 * combines it with the parameters and the answer into an entry, whose environment, method and
 * success are derived from stored values. Wyniki parses a successful answer on demand with the
 * factory registered for its operation, and PrzetworzWyniki stores the summary back.
 * TNawigacjeKsef searches the log backwards over the last seven days and caches a table of dates
 * until the count or the day changes.
 */
#include "ksef/client/ksefNawigacje.h"

#include "core/woxDefs.h"

#include "core/woxClasses.h"
#include "core/woxCompress.h"
#include "core/woxDaty.h"
#include "core/woxIndeks.h"
#include "core/woxJson.h"
#include "core/woxJoin.h"
#include "core/woxRtti.h"
#include "core/woxZnacznik.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefProfil.h"
#include "core/woxStatus.h"
#include "mail/woxChilkat.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazaInfo.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QRegularExpression>
#include <QUrl>
#include <array>
#include <map>

namespace {

// An enumeration the entry keeps as a byte, published by its value names.
template <auto Get, auto Set = nullptr>
TPropInfo nawWyliczenie(const char* nazwa, const char* typ, QStringList wartosci)
{
    // Builds the property from the byte accessors, then overrides its kind and type name so that
    // it is published as an enumeration. NotStored keeps it out of the stores, which already hold
    // the values it is derived from. Without a Set argument, as for TypPodmiotu, the property has
    // no setter.
    TPropInfo p = woxrtti::prop<Get, Set>(nazwa, false, std::move(wartosci));
    p.Kind = TPropKind::Enum;
    p.TypeName = QString::fromLatin1(typ);
    return p.NotStored();
}

// The operations' own names, by number.
QStringList nawNazwyOperacji()
{
    // The position in this list is the operation number, so the order has to match ksefOperacje
    // row by row: tkOnlineCloseSession_ref is entry 16 here, and row 16 there holds
    // sessions/online/[NUMER_REF]/close. A name inserted in the middle would shift the later ones.
    return {
        QStringLiteral("tk_"), QStringLiteral("tkAuthInicjalizacja"), QStringLiteral("tkAuthPodpisXades"),
        QStringLiteral("tkAuthToken"), QStringLiteral("tkAuthStatus_ref_GET"), QStringLiteral("tkAuthTokenRedeem"),
        QStringLiteral("tkAuthTokenRefresh"), QStringLiteral("tkAuthListaAktywnych_GET"),
        QStringLiteral("tkAuthRevokeCurrent_DELETE"), QStringLiteral("tkAuthRevokeRefresh_ref_DELETE"),
        QStringLiteral("tkLimitsContext_GET"), QStringLiteral("tkLimitsSubject_GET"),
        QStringLiteral("tkLimitsAPI_GET"), QStringLiteral("tkPublicKeyCertificate_GET"),
        QStringLiteral("tkOnlineOpenSession"), QStringLiteral("tkOnlineSend_ref"),
        QStringLiteral("tkOnlineCloseSession_ref"), QStringLiteral("tkBatchOpenSession"),
        QStringLiteral("tkBatchCloseSession_ref"), QStringLiteral("tkSessionsList_GET"),
        QStringLiteral("tkSessionStatus_ref_GET"), QStringLiteral("tkSessionInvoices_ref_GET"),
        QStringLiteral("tkSessionOneInvoice_ref_invRef_GET"), QStringLiteral("tkSessionFailedInvoices_ref_GET"),
        QStringLiteral("tkUpoInvoiceKsefNumber_ref_ksef_GET"), QStringLiteral("tkUpoInvoiceRefNumber_ref_invRef_GET"),
        QStringLiteral("tkUpoSession_ref_upoRef_GET"), QStringLiteral("tkInvoiceKsefNumber_ksef_GET"),
        QStringLiteral("tkInvoicesQueryMetadata"), QStringLiteral("tkInvoicesExportPack"),
        QStringLiteral("tkInvoicesExportStatus_ref_GET"), QStringLiteral("tkPermPersonal"),
        QStringLiteral("tkPermEntities"), QStringLiteral("tkPermAuth"), QStringLiteral("tkPermIndirect"),
        QStringLiteral("tkPermSubunits"), QStringLiteral("tkPermEuEntitiesAdmin"), QStringLiteral("tkPermEuEntities"),
        QStringLiteral("tkPermRevoke_id_DELETE"), QStringLiteral("tkPermRevokeEntity_id_DELETE"),
        QStringLiteral("tkPermQueryPersonal"), QStringLiteral("tkPermQueryPersons"),
        QStringLiteral("tkPermQuerySubunits"), QStringLiteral("tkPermQueryEntities"),
        QStringLiteral("tkPermQueryRoles_GET"), QStringLiteral("tkPermQuerySubunitsRoles"),
        QStringLiteral("tkPermQueryAuth"), QStringLiteral("tkPermQueryEuEnities"),
        QStringLiteral("tkPermOperationStatus_ref_GET"), QStringLiteral("tkPermAttachmentsAllowed_GET"),
        QStringLiteral("tkCertLimits_GET"), QStringLiteral("tkCertData_GET"), QStringLiteral("tkCertOrder"),
        QStringLiteral("tkCertOrderStatus_ref"), QStringLiteral("tkCertMetadata_ref"),
        QStringLiteral("tkCertRevoke_id"), QStringLiteral("tkCertQueryList"), QStringLiteral("tkTokenOrder"),
        QStringLiteral("tkTokenMetadata_GET"), QStringLiteral("tkTokenStatus_ref_GET"),
        QStringLiteral("tkTokenRevoke_ref_DELETE")};
}

} // namespace

// The numbers are slots counted per kind: URI is string 0, httpStatus integer 0 and TEST bool 0. A
// slot must stay unique within its kind, or two properties would share one value. The properties
// after the slots are computed; those given a Set function write back to the stored flags or
// number.
WOX_DEFINE_CLASS(TNawigacjaKSEF,
    WOX_GENERIC_STRING(URI, 0),
    WOX_GENERIC_STRING(NIP, 1),
    WOX_GENERIC_TEXT(ansiBODY, 5),
    WOX_GENERIC_STRING(ContentType, 6),
    WOX_GENERIC_TEXT(header, 8),
    WOX_GENERIC_TEXT(respHeader, 9),
    WOX_GENERIC_STRING(statusText, 13),
    WOX_GENERIC_STRING(folderProfilu, 22),
    WOX_GENERIC_STRING(loginRef, 23),
    WOX_GENERIC_STRING(ApiPars_urlPars, 24),
    WOX_GENERIC_STRING(ApiPars_postReq, 25),
    WOX_GENERIC_STRING(ApiPars_NumerRef, 26),
    WOX_GENERIC_STRING(ApiPars_DrugiRef, 27),
    WOX_GENERIC_STRING(ApiPars_NumerKSEF, 28),
    WOX_GENERIC_STRING(WynikPaczki, 29),
    WOX_GENERIC_STRING(OpisPrzetwarzania, 30),
    WOX_GENERIC_STRING(BledyPrzetwarzania, 31),
    WOX_INDEXED(wideBODY, String, 0, &woxgeneric::getWideString, &woxgeneric::setWideString),
    WOX_GENERIC_INTEGER(httpStatus, 0),
    WOX_GENERIC_INTEGER(progVerAA, 1),
    WOX_GENERIC_INTEGER(ConnectFailReason, 2),
    WOX_GENERIC_INTEGER(_TypNawigacji, 3),
    WOX_GENERIC_INTEGER(Pozycji, 5),
    WOX_GENERIC_CURRENCY(SumaNettoPLN, 0),
    WOX_GENERIC_CURRENCY(SumaBruttoPLN, 1),
    WOX_GENERIC_CURRENCY(SumaVatPLN, 2),
    WOX_GENERIC_DATE(DataCzas, 1),
    WOX_GENERIC_DATE(accGen, 2),
    WOX_GENERIC_DATE(accDo, 3),
    WOX_GENERIC_DATE(refGen, 4),
    WOX_GENERIC_DATE(refDo, 5),
    WOX_GENERIC_DATE(progVerData, 6),
    WOX_GENERIC_DATE(DataPrzetworzenia, 7),
    WOX_GENERIC_BOOL(TEST, 0),
    WOX_GENERIC_BOOL(DEMO, 1),
    WOX_GENERIC_BOOL(PROD, 2),
    WOX_GENERIC_BOOL(httpGET, 3),
    WOX_GENERIC_BOOL(httpPOST, 4),
    WOX_GENERIC_BOOL(httpDELETE, 5),
    WOX_GENERIC_BOOL(httpPUT, 6),
    WOX_GENERIC_BOOL(Redirected, 7),
    WOX_GENERIC_BOOL(httpSuccess, 9),
    WOX_GENERIC_BOOL(jestWynikPaczki, 11),
    WOX_GENERIC_BOOL(Przetworzoona, 12),
    WOX_PROP_RO(OK, OK),
    // derived from the stored flags and operation number, which the stores keep
    nawWyliczenie<&TNawigacjaKSEF::Srodowisko, &TNawigacjaKSEF::SetSrodowisko>(
        "Srodowisko", "TSrodowiskoKSEF", {QStringLiteral("sr_"), QStringLiteral("srPROD"), QStringLiteral("srDEMO"), QStringLiteral("srTEST")}),
    nawWyliczenie<&TNawigacjaKSEF::TypNawigacji, &TNawigacjaKSEF::SetTypNawigacji>("TypNawigacji", "TTypNawigacjiKSEF",
                                                                                 nawNazwyOperacji()),
    nawWyliczenie<&TNawigacjaKSEF::TypPodmiotu>(
        "TypPodmiotu", "TTypPodmiotuKSEF",
        {QStringLiteral("tp_"), QStringLiteral("tpSubject1"), QStringLiteral("tpSubject2"), QStringLiteral("tpSubject3"),
         QStringLiteral("tpSubjectAuthorized")}),
    nawWyliczenie<&TNawigacjaKSEF::TypHTTP, &TNawigacjaKSEF::SetTypHTTP>(
        "TypHTTP", "TTypHttp", {QStringLiteral("ht_"), QStringLiteral("htGET"), QStringLiteral("htPOST"), QStringLiteral("htDELETE"),
                                QStringLiteral("htPUT")}),
    WOX_PROP_RO(PrzetwarzaszDo, PrzetwarzaszDo),
    WOX_PROP_RO(ZawieraXML, ZawieraXML),
    WOX_PROP_RO(ZawieraJSON, ZawieraJSON),
    WOX_PROP_RO(StatusOK, StatusOK),
    WOX_PROP_RO(StatusBlad, StatusBlad),
    WOX_PROP_RO(StatusProblem, StatusProblem),
    WOX_PROP_RO(StatusOpis, StatusOpis),
    WOX_PROP_RO(IdSrodowiska, IdSrodowiska),
    WOX_PROP_RO(OpisAPI, OpisAPI),
    WOX_PROP_RO(Parametry, Parametry),
    WOX_PROP_RO(FullOpis, FullOpis),
    WOX_PROP_RO(Wynik, Wynik),
    WOX_PROP_RO(TypZawartosci, TypZawartosci),
    WOX_PROP_RO(DecodedJson, DecodedJson),
    WOX_PROP_RO(NumerKSEF, NumerKSEF),
    WOX_PROP_RO(opisPaczki, opisPaczki),
    WOX_PROP_RO(PakowanieMozliwe, PakowanieMozliwe),
    WOX_PROP_RO(RozmiarSpakowany, RozmiarSpakowany))

WOX_DEFINE_CLASS(T_WynikKSEF)

namespace {

// One row of the operation table: sciezka is relative to the base address and may hold
// placeholders that AdresURL fills, sukces is the one HTTP status that OK accepts, and grupa is
// the number NazwaGrupy puts into words.
struct OperacjaKSEF {
    const char16_t* opis;
    const char16_t* sciezka;
    TTypHttp metoda;
    int sukces;
    quint8 grupa;
};

// Where the published table and the official API disagree the API wins: 39 succeeds with 202,
// 53 is a GET, 55 succeeds with 204; 54 is the API's POST "certificates/retrieve".
const std::array<OperacjaKSEF, 61> ksefOperacje = {{
    {u"", u"", ht_, 200, 0},
    {u"Rozpoczęcie uwierzytelnienia", u"auth/challenge", htPOST, 200, 1},
    {u"Zalogowanie certyfikatem", u"auth/xades-signature", htPOST, 202, 1},
    {u"Zalogowanie tokenem", u"auth/ksef-token", htPOST, 202, 1},
    {u"Status zalogowania", u"auth/[NUMER_REF]", htGET, 200, 1},
    {u"Pobranie pierwszego dostępu", u"auth/token/redeem", htPOST, 200, 1},
    {u"Odświeżenie dostępu", u"auth/token/refresh", htPOST, 200, 1},
    {u"Lista aktywnych zalogowań", u"auth/sessions", htGET, 200, 1},
    {u"Wylogowanie samego siebie", u"auth/sessions/current", htDELETE, 204, 1},
    {u"Wylogowanie innego zalogowania", u"auth/sessions/[NUMER_REF]", htDELETE, 204, 1},
    {u"Limity dla kontekstu", u"limits/context", htGET, 200, 1},
    {u"Limity dla podmiotu", u"limits/subject", htGET, 200, 1},
    {u"Limity API KSEF", u"rate-limits", htGET, 200, 1},
    {u"Klucz publiczny certyfikatu MF", u"security/public-key-certificates", htGET, 200, 2},
    {u"Otwarcie sesji interaktywnej", u"sessions/online", htPOST, 201, 2},
    {u"Wysłanie pojedynczej faktury", u"sessions/online/[NUMER_REF]/invoices", htPOST, 202, 2},
    {u"Zamknięcie sesji interaktywnej", u"sessions/online/[NUMER_REF]/close", htPOST, 204, 2},
    {u"Otwarcie sesji wsadowej", u"sessions/batch", htPOST, 201, 2},
    {u"Zamknięcie sesji wsadowej", u"sessions/batch/[NUMER_REF]/close", htPOST, 204, 2},
    {u"Lista sesji", u"sessions", htGET, 200, 5},
    {u"Status sesji", u"sessions/[NUMER_REF]", htGET, 200, 5},
    {u"Faktury z sesji", u"sessions/[NUMER_REF]/invoices", htGET, 200, 5},
    {u"Status faktury z sesji", u"sessions/[NUMER_REF]/invoices/[DRUGI_REF]", htGET, 200, 5},
    {u"Nieprawidłowe faktury z sesji", u"sessions/[NUMER_REF]/invoices/failed", htGET, 200, 5},
    {u"UPO według numeru KSEF", u"sessions/[NUMER_REF]/invoices/ksef/[NUMER_KSEF]/upo", htGET, 200, 5},
    {u"UPO według numeru referencyjnego", u"sessions/[NUMER_REF]/invoices/[DRUGI_REF]/upo", htGET, 200, 5},
    {u"UPO sesji", u"sessions/[NUMER_REF]/upo/[DRUGI_REF]", htGET, 200, 5},
    {u"Pobranie faktury po numerze KSEF", u"invoices/ksef/[NUMER_KSEF]", htGET, 200, 4},
    {u"Metadane faktur", u"invoices/query/metadata", htPOST, 200, 3},
    {u"Zamówienie paczki faktur", u"invoices/exports", htPOST, 201, 4},
    {u"Status eksportu paczi faktur", u"invoices/exports/[NUMER_REF]", htGET, 200, 4},
    {u"Nadanie uprawnień osobie", u"permissions/persons/grants", htPOST, 202, 1},
    {u"Nadanie uprawnień podmiotowi", u"permissions/entities/grants", htPOST, 202, 1},
    {u"Nadanie uprawnień podmiotowych", u"permissions/authorizations/grants", htPOST, 202, 1},
    {u"Nadanie uprawnień delegowanych", u"permissions/indirect/grants", htPOST, 202, 1},
    {u"Tworzenie administratora subunit", u"permissions/subunits/grants", htPOST, 202, 1},
    {u"Tworzenie administratora UE", u"permissions/eu-entities/administration/grants", htPOST, 202, 1},
    {u"Tworzenie reprezentanta unijnego", u"permissions/eu-entities/grants", htPOST, 202, 1},
    {u"Odebranie uprawnień", u"permissions/common/grants/[NUMER_REF]", htDELETE, 202, 1},
    {u"Odebranie uprawnień podmiotowi", u"permissions/authorizations/grants/[NUMER_REF]", htDELETE, 202, 1},
    {u"Własne uprawnienia", u"permissions/query/personal/grants", htPOST, 200, 1},
    {u"Uprawnienia nadane innym", u"permissions/query/persons/grants", htPOST, 200, 1},
    {u"Administratorzy podrzędni", u"permissions/query/subunits/grants", htPOST, 200, 1},
    {u"Uprawnienia podmiotowe do faktur", u"permissions/query/entities/grants", htPOST, 200, 1},
    {u"Role podmiotu", u"permissions/query/entities/roles", htGET, 200, 1},
    {u"Lista podmiotów podrzędnych", u"permissions/query/subordinate-entities/roles", htPOST, 200, 1},
    {u"Lista uprawnień do faktur", u"permissions/query/authorizations/grants", htPOST, 200, 1},
    {u"Uprawnienia samofakturowania UE", u"permissions/query/eu-entities/grants", htPOST, 200, 1},
    {u"Status operacji", u"permissions/operations/[NUMER_REF]", htGET, 200, 1},
    {u"Zgoda na załączniki do faktur", u"permissions/attachments/status", htGET, 200, 1},
    {u"Limity certyfikatów", u"certificates/limits", htGET, 200, 1},
    {u"Dane do certyfikatu", u"certificates/enrollments/data", htGET, 200, 1},
    {u"Wniosek o certyfikat", u"certificates/enrollments", htPOST, 202, 1},
    {u"Status wniosku o certyfikat", u"certificates/enrollments/[NUMER_REF]", htGET, 200, 1},
    {u"Metadane certyfikatu", u"certificates/retrieve", htPOST, 200, 1},
    {u"Unieważnienie certyfikatu", u"certificates/[NUMER_REF]/revoke", htPOST, 204, 1},
    {u"Lista metadanych certyfikatów", u"certificates/query", htPOST, 200, 1},
    {u"Wygenerowanie nowego tokena", u"tokens", htPOST, 202, 1},
    {u"Lista wygenerowanych tokenów", u"tokens", htGET, 200, 1},
    {u"Status tokena", u"tokens/[NUMER_REF]", htGET, 200, 1},
    {u"Unieważnienie tokena", u"tokens/[NUMER_REF]", htDELETE, 204, 1},
}};

// A number outside the table gets row 0, with an empty path, no method and status 200, so callers
// need no range check; AdresURL then yields an empty address.
const OperacjaKSEF& ksefOperacja(int n)
{
    return n >= 0 && n <= OstatniaOperacjaKSEF ? ksefOperacje[size_t(n)] : ksefOperacje[0];
}

// Indexed by the environment number: 1 production, 2 demo, 3 test, with 0 unused. The trailing
// slash matters because AdresURL appends a relative path directly.
const std::array<const char*, 4> ksefDomyslneAdresy = {
    "", "https://api.ksef.mf.gov.pl/v2/", "https://api-demo.ksef.mf.gov.pl/v2/", "https://api-test.ksef.mf.gov.pl/v2/"};
// Addresses set at run time by UstawAdresBazowy; an empty entry lets the default above apply.
std::array<QString, 4> ksefAdresy;

const QString ksefCrlf = QStringLiteral("\r\n");

bool ksefZawiera(const QString& tekst, const QString& co) { return tekst.contains(co, Qt::CaseInsensitive); }

} // namespace

TNawigacjaKSEF::TNawigacjaKSEF(int mode, TwoxSimpleObject* owner) : TwoxGenericItem(mode, owner) {}
TNawigacjaKSEF::~TNawigacjaKSEF() = default;

// ---- the table ----

QString TNawigacjaKSEF::KodSrodowiska(int Srodowisko)
{
    switch (Srodowisko) {
    case srPROD: return QStringLiteral("PROD");
    case srDEMO: return QStringLiteral("DEMO");
    case srTEST: return QStringLiteral("TEST");
    default: return QString();
    }
}

QString TNawigacjaKSEF::NazwaMetody(TTypHttp Metoda)
{
    switch (Metoda) {
    case htGET: return QStringLiteral("GET");
    case htPOST: return QStringLiteral("POST");
    case htDELETE: return QStringLiteral("DELETE");
    case htPUT: return QStringLiteral("PUT");
    default: return QString();
    }
}

QString TNawigacjaKSEF::OpisOperacji(int Operacja) { return QString::fromUtf16(ksefOperacja(Operacja).opis); }
QString TNawigacjaKSEF::SciezkaOperacji(int Operacja) { return QString::fromUtf16(ksefOperacja(Operacja).sciezka); }
// The environment argument is ignored: the method depends on the operation alone.
TTypHttp TNawigacjaKSEF::MetodaHTTP(int, int Operacja) { return ksefOperacja(Operacja).metoda; }
int TNawigacjaKSEF::OczekiwanyStatus(int Operacja) { return ksefOperacja(Operacja).sukces; }
quint8 TNawigacjaKSEF::GrupaOperacji(int Operacja) { return ksefOperacja(Operacja).grupa; }

QString TNawigacjaKSEF::NazwaGrupy(int Grupa)
{
    switch (Grupa) {
    case 0: return QStringLiteral("- wszystko");
    case 1: return QStringLiteral("Logowanie i autoryzacja");
    case 2: return QStringLiteral("Wysyłanie faktur");
    case 3: return QStringLiteral("Pobieranie metadanych");
    case 4: return QStringLiteral("Pobieranie faktur");
    case 5: return QStringLiteral("Sesje i UPO");
    default: return QString();
    }
}

void TNawigacjaKSEF::WyczyscParametry(TKSEFApiPars& Parametry) { Parametry = TKSEFApiPars(); }

QString TNawigacjaKSEF::AdresBazowy(int Srodowisko)
{
    if (Srodowisko < srPROD || Srodowisko > srTEST)
        return QString();
    const QString& own = ksefAdresy[size_t(Srodowisko)];
    return own.isEmpty() ? QString::fromLatin1(ksefDomyslneAdresy[size_t(Srodowisko)]) : own;
}

void TNawigacjaKSEF::UstawAdresBazowy(int Srodowisko, const QString& Adres)
{
    if (Srodowisko < srPROD || Srodowisko > srTEST)
        return;
    // Adds the closing slash when it is missing, so "x/v2" is kept as "x/v2/". An empty address is
    // stored as it is, which brings the default back.
    ksefAdresy[size_t(Srodowisko)] = Adres.isEmpty() || Adres.endsWith(QLatin1Char('/')) ? Adres : Adres + QLatin1Char('/');
}

// Builds the address by copying the path piece by piece and putting the encoded parameter in place
// of each placeholder. Inserted values are not scanned again, so one that itself contains
// "[DRUGI_REF]" is not replaced. The result is empty when the operation has no path or the
// environment no base address, and then the query is not added either.
void TNawigacjaKSEF::AdresURL(int Srodowisko, int Operacja, QString& URL, const TKSEFApiPars& Parametry)
{
    static const QRegularExpression placeholder(QStringLiteral("\\[(NUMER_REF|DRUGI_REF|NUMER_KSEF)\\]"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString sciezka = SciezkaOperacji(Operacja);
    QString wynik;
    qsizetype od = 0;
    for (auto it = placeholder.globalMatch(sciezka); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        wynik += sciezka.mid(od, m.capturedStart() - od);
        const QString nazwa = m.captured(1).toUpper();
        // The pattern admits just three names, so the last branch can only be NUMER_KSEF; a new
        // placeholder needs both the pattern and a branch here.
        const QString& wartosc = nazwa == QLatin1String("NUMER_REF")   ? Parametry.NumerRef
                                 : nazwa == QLatin1String("DRUGI_REF") ? Parametry.DrugiRef
                                                                       : Parametry.NumerKSEF;
        // Encoding keeps a value inside its path segment: with NumerRef "A/1", operation 16 gives
        // sessions/online/A%2F1/close. An empty value leaves two slashes in a row.
        wynik += QString::fromLatin1(QUrl::toPercentEncoding(wartosc));
        od = m.capturedEnd();
    }
    wynik += sciezka.mid(od);
    URL.clear();
    if (!wynik.isEmpty()) {
        const QString baza = AdresBazowy(Srodowisko);
        if (!baza.isEmpty())
            URL = baza + wynik;
    }
    // urlPars is appended as given, so it must arrive encoded and without the question mark.
    if (!Parametry.urlPars.isEmpty() && !URL.isEmpty())
        URL += QLatin1Char('?') + Parametry.urlPars;
}

QString TNawigacjaKSEF::KrotkiOpisStatusu(int Status)
{
    switch (Status) {
    case 200: case 201: case 202: case 204: return QStringLiteral("OK");
    case 400: case 401: case 403: case 406: return QStringLiteral("odmowa");
    case 405: case 415: return QStringLiteral("błąd");
    case 410: return QStringLiteral("już nie ma");
    case 429: return QStringLiteral("BAN NA KSEF");
    default: break;
    }
    // Reached by codes with no wording of their own: 503 gives "problem", while 404 gives an empty
    // text.
    return Status >= 500 && Status <= 599 ? QStringLiteral("problem") : QString();
}

QString TNawigacjaKSEF::DlugiOpisStatusu(int Status)
{
    switch (Status) {
    case 200: return QStringLiteral("OK");
    case 201: return QStringLiteral("Przyjęto plik.");
    case 202: return QStringLiteral("Przyjęto");
    case 204: return QStringLiteral("Bez odpowiedzi");
    case 400: return QStringLiteral("błąd formatu zapytania lub błędne dane");
    case 401: return QStringLiteral("brak autoryzacji - odmowa dostępu");
    case 403: return QStringLiteral("brak uprawnień - odmowa dostępu");
    case 405: return QStringLiteral("błąd wywołania funkcji");
    case 406: return QStringLiteral("odmowa dostępu");
    case 410: return QStringLiteral("zawartość już niedostępna");
    case 415: return QStringLiteral("błąd wywołania funkcji - nieprawidłowa zawartość");
    case 429: return QStringLiteral("BAN NA KSEF - przekroczenie limitów");
    default: break;
    }
    // Codes 590 to 599 are worded as a connection failure, so the server range stops at 589;
    // KrotkiOpisStatusu does not make this split. 503 names the server, 595 the connection.
    if (Status >= 500 && Status <= 589)
        return QStringLiteral("Problem po stronie serwera KSEF.");
    if (Status >= 590 && Status <= 599)
        return QStringLiteral("Problem z połączeniem internetowym.");
    return QStringLiteral("nieokreślony (%1)").arg(Status);
}

QString TNawigacjaKSEF::MaskujTokeny(const QString& Tekst)
{
    // Group 1 holds the key, the colon and the opening quote, group 2 the closing quote. The
    // middle takes a backslash together with the character after it, so an escaped quote does not
    // end the value early: "token": "ab\"c" becomes "token": "***". The match is case-sensitive
    // and needs a string value.
    static const QRegularExpression token(QStringLiteral("(\"token\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*(\")"));
    QString wynik = Tekst;
    wynik.replace(token, QStringLiteral("\\1***\\2"));
    return wynik;
}

std::function<bool(TNawigacjaKSEF& Wpis)> TNawigacjaKSEF::EdytujProc;

// Hands the entry to EdytujProc, a hook shared by all entries; with none installed the answer is
// false.
bool TNawigacjaKSEF::EdytujProsto() { return EdytujProc ? EdytujProc(*this) : false; }

// ---- creation ----

TNawigacjaKSEF* TNawigacjaKSEF::CreateZWymiany(int Srodowisko, const TKSEFApiPars& Parametry, TProfilKSEF* Profil,
                                               const TStatusPolaczeniaProfiluKSEF& Tokeny, const TWymianaHTTP& Wymiana,
                                               int Operacja)
{
    // The unique_ptr frees the entry should a setter throw; release at the end passes ownership to
    // the caller.
    auto n = std::make_unique<TNawigacjaKSEF>();
    // Profil may be null: the entry then gets no NIP and no profile folder.
    if (Profil)
        Profil->PrzygotujKlucz(Srodowisko);
    n->SetSrodowisko(quint8(Srodowisko));
    n->SetDataCzas(Now());
    n->SetprogVerData(QDateToDateTime(QDate(RokKompilacji, MiesiacKompilacji, DzienKompilacji)));
    n->SetprogVerAA(WoxBuildNumber);
    n->SetaccGen(Tokeny.accGen);
    n->SetaccDo(Tokeny.accDo);
    n->SetrefGen(Tokeny.refGen);
    n->SetrefDo(Tokeny.refDo);
    n->SetloginRef(Tokeny.refNumber);
    if (Profil) {
        n->SetNIP(Profil->NIP());
        n->SetfolderProfilu(Profil->FolderSrodowiska(Srodowisko));
    }
    n->SetApiPars_urlPars(Parametry.urlPars);
    // Masked before it is stored, because FullOpis, TypPodmiotu and ZnajdzOstatnia all read this
    // copy later.
    n->SetApiPars_postReq(MaskujTokeny(Parametry.postReq));
    n->SetApiPars_NumerRef(Parametry.NumerRef);
    n->SetApiPars_DrugiRef(Parametry.DrugiRef);
    n->SetApiPars_NumerKSEF(Parametry.NumerKSEF);
    n->SethttpStatus(Wymiana.Status);
    n->SetstatusText(Wymiana.StatusText);
    QString url;
    // The address is rebuilt from the table and the parameters, not taken from the exchange, so it
    // is empty for an operation outside the table.
    AdresURL(Srodowisko, Operacja, url, Parametry);
    n->SetURI(url);
    n->SetTypHTTP(MetodaHTTP(Srodowisko, Operacja));
    n->SethttpSuccess(Wymiana.Wykonano);
    n->SetContentType(Wymiana.ContentType);
    n->Setheader(Wymiana.NaglowekZapytania);
    n->SetConnectFailReason(Wymiana.PowodBledu);
    // The wide copy is what later readers of an answer (an invoice's XML) take; masked alike.
    const QString body = MaskujTokeny(QString::fromUtf8(Wymiana.Body));
    // Both bodies get the same text, which makes PakowanieMozliwe true for a new entry.
    n->SetansiBODY(body);
    n->SetwideBODY(body);
    n->SetrespHeader(Wymiana.NaglowekOdpowiedzi);
    // The raw number is stored; TypNawigacji brings it into range when it is read.
    n->Set_TypNawigacji(Operacja);
    return n.release();
}

// ---- derived values ----

quint8 TNawigacjaKSEF::Srodowisko() const
{
    // Three flags hold one value. SetSrodowisko leaves at most one of them set; should more be
    // set, DEMO wins over TEST and TEST over PROD, and none gives sr_.
    if (DEMO())
        return srDEMO;
    if (FlagaTEST())
        return srTEST;
    return PROD() ? srPROD : sr_;
}

// Writes all three flags, so the old environment is cleared; a value outside the three, sr_
// included, clears them all.
void TNawigacjaKSEF::SetSrodowisko(quint8 v)
{
    SetFlagaTEST(v == srTEST);
    SetDEMO(v == srDEMO);
    SetPROD(v == srPROD);
}

quint8 TNawigacjaKSEF::TypHTTP() const
{
    if (httpGET())
        return htGET;
    if (httpPOST())
        return htPOST;
    if (httpDELETE())
        return htDELETE;
    return httpPUT() ? htPUT : ht_;
}

void TNawigacjaKSEF::SetTypHTTP(quint8 v)
{
    SethttpGET(v == htGET);
    SethttpPOST(v == htPOST);
    SethttpDELETE(v == htDELETE);
    SethttpPUT(v == htPUT);
}

quint8 TNawigacjaKSEF::TypNawigacji() const
{
    const qint32 t = _TypNawigacji();
    // A stored number beyond the table, or a negative one, reads as operation 0, which lets
    // callers index arrays with the result; PrzygotujDaty relies on it.
    return t >= 0 && t <= OstatniaOperacjaKSEF ? quint8(t) : 0;
}

// Needs a completed exchange and the exact status of the operation: closing a session expects 204,
// so a 200 there is not OK although DlugiOpisStatusu words it so.
bool TNawigacjaKSEF::OK() const { return httpSuccess() && httpStatus() == OczekiwanyStatus(TypNawigacji()); }

// The stored summary replaces the status text once PrzetworzWyniki has set jestWynikPaczki.
QString TNawigacjaKSEF::Wynik() const { return jestWynikPaczki() ? WynikPaczki() : DlugiOpisStatusu(httpStatus()); }

// Only the metadata query has a subject. It is found by a plain, case-sensitive search of the
// stored POST text rather than by parsing, and the first name found in the order 1, 2, 3 wins.
quint8 TNawigacjaKSEF::TypPodmiotu() const
{
    if (TypNawigacji() != tkInvoicesQueryMetadata)
        return tp_;
    const QString post = ApiPars_postReq();
    if (post.contains(QLatin1String("Subject1")))
        return tpSubject1;
    if (post.contains(QLatin1String("Subject2")))
        return tpSubject2;
    return post.contains(QLatin1String("Subject3")) ? tpSubject3 : tp_;
}

TBazaX1* TNawigacjaKSEF::PrzetwarzaszDo() const
{
    // Picks the store for the invoice metadata by subject; null for any other entry, so callers
    // must test the result.
    switch (TypPodmiotu()) {
    case tpSubject1: return BazaX1WgNumeru(baza_MetaFaktury1KSEF);
    case tpSubject2: return BazaX1WgNumeru(baza_MetaFaktury2KSEF);
    case tpSubject3: return BazaX1WgNumeru(baza_MetaFaktury3KSEF);
    default: return nullptr;
    }
}

QString TNawigacjaKSEF::OpisAPI() const
{
    QString opis = OpisOperacji(TypNawigacji());
    const quint8 p = TypPodmiotu();
    // The digit shown is the enumeration value itself, which therefore has to stay 1 to 3 for
    // tpSubject1 to tpSubject3.
    if (p >= tpSubject1 && p <= tpSubject3)
        opis += QStringLiteral(" · Podmiot") + QString::number(p);
    return opis;
}

QString TNawigacjaKSEF::Parametry() const
{
    // Lists which parameters are filled, not their values: a POST text and a reference number give
    // "post ref".
    QStringList s;
    if (!ApiPars_urlPars().isEmpty())
        s << QStringLiteral("url");
    if (!ApiPars_postReq().isEmpty())
        s << QStringLiteral("post");
    if (!ApiPars_NumerRef().isEmpty())
        s << QStringLiteral("ref");
    if (!ApiPars_DrugiRef().isEmpty())
        s << QStringLiteral("ref2");
    if (!ApiPars_NumerKSEF().isEmpty())
        s << QStringLiteral("ksef");
    return s.join(QLatin1Char(' '));
}

bool TNawigacjaKSEF::ZawieraJSON()
{
    // Looks at the outer brackets only; text such as {x} passes although it would not parse. An
    // empty body gives false.
    const QString t = ansiBODY().trimmed();
    return (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')))
        || (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')));
}

bool TNawigacjaKSEF::ZawieraXML()
{
    const QString b = ansiBODY();
    const QString t = b.trimmed();
    // At least six characters are required, counted before trimming, so "<a/>" with four is not
    // XML. An HTML page passes as well, since only the angle brackets are tested.
    return b.size() >= 6 && t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>'));
}

QString TNawigacjaKSEF::TypZawartosci()
{
    // JSON is judged by the body and the problem mark by the content type, so an error answer
    // shows as "problem" only when its body is in brackets.
    if (ZawieraJSON())
        return ksefZawiera(ContentType(), QStringLiteral("problem")) ? QStringLiteral("problem") : QStringLiteral("JSON");
    return ZawieraXML() ? QStringLiteral("XML") : QString();
}

QString TNawigacjaKSEF::NumerKSEF() const
{
    // The number is read back from the address, not from the parameters. Operation 24 ends in
    // [NUMER_KSEF]/upo, so it is the last part but one; operation 27 ends with the number itself.
    // Decoding first undoes what AdresURL encoded.
    const QStringList czesci = QUrl(URI()).path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    QString numer;
    if (TypNawigacji() == tkUpoInvoiceKsefNumber_ref_ksef_GET && czesci.size() >= 2)
        numer = czesci.at(czesci.size() - 2);
    else if (TypNawigacji() == tkInvoiceKsefNumber_ksef_GET && !czesci.isEmpty())
        numer = czesci.last();
    return PoprawnyNumerKSEF(numer) ? numer : QString();
}

QString TNawigacjaKSEF::opisPaczki() const
{
    return JoinScalarValues({QStringLiteral("z"), FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), DataCzas()), QStringLiteral("KSEF"),
                             IdSrodowiska(), QString(QStringLiteral("(") + OpisAPI() + QStringLiteral(")"))});
}

QString TNawigacjaKSEF::FullOpis()
{
    WoxValues v{QStringLiteral("ID zalogowania:"), loginRef(), ksefCrlf,
                FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), DataCzas()), QStringLiteral(" · "),
                QStringLiteral("środowisko"), IdSrodowiska(), ksefCrlf,
                NazwaMetody(MetodaHTTP(Srodowisko(), TypNawigacji())), URI()};
    // Adds a line only for a filled parameter, so that no label stands without a value.
    auto dodaj = [&v](const QString& etykieta, const QString& wartosc) {
        if (!wartosc.isEmpty())
            v << ksefCrlf << etykieta << wartosc;
    };
    dodaj(QStringLiteral("parametry:"), ApiPars_urlPars());
    dodaj(QStringLiteral("zapytanie:"), ApiPars_postReq());
    dodaj(QStringLiteral("numer referencyjny lub ID:"), ApiPars_NumerRef());
    dodaj(QStringLiteral("drugi numer referencyjny:"), ApiPars_DrugiRef());
    dodaj(QStringLiteral("numer KSEF:"), ApiPars_NumerKSEF());
    v << ksefCrlf << QStringLiteral("Wynik:") << httpStatus()
      << (statusText().isEmpty() ? QString() : QString(QStringLiteral("(") + statusText() + QStringLiteral(")"))) << ksefCrlf
      << QStringLiteral("-------") << ksefCrlf;
    QString body = ansiBODY();
    // A long body is cut at the last separator among its first 160 characters, but only when that
    // keeps more than 80: a last comma at index 150 leaves 150 characters and the ellipsis, one at
    // index 60 is ignored and all 160 stay.
    if (body.size() > 160) {
        QString cut = body.left(160);
        qsizetype at = -1;
        for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u' '), QChar(u','), QChar(u'.'), QChar(u';')})
            at = qMax(at, cut.lastIndexOf(c));
        if (at > 80)
            cut = cut.left(at);
        body = cut + QChar(0x2026);
    }
    v << body;
    if (ksefZawiera(ContentType(), QStringLiteral("application/problem+json")))
        v << ksefCrlf << QStringLiteral("WYSTĄPIŁ PROBLEM.");
    return JoinScalarValues(v);
}

// Both outputs are reset first, so each early return leaves Ok false and no lines. The content
// type must mention json, which also admits application/problem+json, and the outer brackets
// choose between the array and the object parser.
void TNawigacjaKSEF::DekodujJSON(bool& Ok, QStringList& Linie)
{
    Ok = false;
    Linie.clear();
    if (!ksefZawiera(ContentType(), QStringLiteral("json")))
        return;
    const QString t = ansiBODY().trimmed();
    TWynikJSON w;
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        TWoxChilkat::ParsujTabliceJSON(t, w);
    else if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')))
        TWoxChilkat::ParsujJSON(t, w);
    else
        return;
    Ok = w.Ok && w.Lista;
    if (Ok)
        for (int i = 0; i < w.Lista->Count(); ++i)
            Linie << w.Lista->Strings(i);
}

QString TNawigacjaKSEF::DecodedJson()
{
    bool ok = false;
    QStringList linie;
    DekodujJSON(ok, linie);
    return ok ? linie.join(ksefCrlf) : QString();
}

bool TNawigacjaKSEF::PakowanieMozliwe() { return wideBODY().isEmpty() || wideBODY() == ansiBODY(); }

// Compresses the whole body at each call just to measure it; 0 means packing is not possible.
qint32 TNawigacjaKSEF::RozmiarSpakowany() { return PakowanieMozliwe() ? qint32(TwoxCompress::CompressText(ansiBODY()).size()) : 0; }

// Reads a rate-limit refusal from the entry. Ban is reset first, so for a status other than 429,
// or without a positive Retry-After, it comes back inactive with no operation and no end time.
// Otherwise the header gives the length and the JSON body the wording.
void TNawigacjaKSEF::OdczytajBan(TksefBan& Ban)
{
    Ban = TksefBan();
    if (httpStatus() != 429)
        return;
    qint64 sekundy = 0;
    for (QString linia : respHeader().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        linia.replace(QStringLiteral(": "), QStringLiteral("="));
        // Header names are compared without regard to case, as HTTP requires: "retry-after: 120"
        // was turned into "retry-after=120" just before and gives 120.
        if (linia.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("Retry-After"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            sekundy = linia.section(QLatin1Char('='), 1).trimmed().toLongLong(&ok);
            // Text that is not a whole number counts as 0 and so gives no ban.
            if (!ok)
                sekundy = 0;
        }
    }
    Ban.Sekundy = sekundy;
    Ban.Aktywny = sekundy > 0;
    if (!Ban.Aktywny)
        return;
    Ban.Operacja = TypNawigacji();
    Ban.OpisAPI = OpisAPI();
    Ban.Srodowisko = Srodowisko();
    Ban.IdSrodowiska = IdSrodowiska();
    // The end is counted from the time of the entry, not from now. A date is a number of days, so
    // the seconds are divided by 86400: 43200 seconds add 0.5, half a day.
    Ban.Koniec = DataCzas() + double(sekundy) / 86400.0;
    bool ok = false;
    QStringList linie;
    DekodujJSON(ok, linie);
    // Compares the whole path before the first equals sign and returns everything after it, so a
    // value containing equals signs survives: "detail=a=b" gives "a=b". A missing path gives an
    // empty text.
    auto wartosc = [&linie](const QString& sciezka) {
        for (const QString& l : linie)
            if (l.section(QLatin1Char('='), 0, 0) == sciezka)
                return l.section(QLatin1Char('='), 1);
        return QString();
    };
    const QString status = wartosc(QStringLiteral("status"));
    Ban.Opis = JoinScalarValues({wartosc(QStringLiteral("title")),
                                 status.isEmpty() ? QString() : QString(QStringLiteral("(") + status + QStringLiteral(")")),
                                 wartosc(QStringLiteral("detail"))});
}

TIndeks* TNawigacjaKSEF::BuildIndeks()
{
    TIndeks* ix = TwoxGenericItem::BuildIndeks();
    ix->Data = DataCzas();
    ix->Tytul = OpisAPI();
    ix->Numer = NIP();
    return ix;
}

// ---- the store ----

TBazaX1* BazaNawigacjiKSEF()
{
    // Uses the store already open under this number and creates it only when there is none.
    // Loading is requested at each call, so callers need not ask for it before they walk the
    // entries.
    TBazaX1* b = BazaX1WgNumeru(BazaNawigacjiKSEFNumer);
    if (!b)
        b = TBazaX1::Create(BazaNawigacjiKSEFNumer, nullptr, false, NazwaPlikuBazy(BazaNawigacjiKSEFNumer));
    b->WczytajJesliTrzeba();
    return b;
}

// Walks from the last record back and returns the entry with the latest time among those that
// match. The walk ends at the first entry of this environment and operation older than the limit,
// which counts on entries being stored roughly in order of time. The result stays with the store,
// so callers must not delete it, and is null when nothing matches.
TNawigacjaKSEF* TNawigacjeKsef::ZnajdzOstatnia(int Srodowisko, int Operacja, bool TylkoUdane, const QString& Tekst)
{
    TBazaX1* b = BazaNawigacjiKSEF();
    // The limit is midnight seven days back: the fraction, which is the time of day, is cut off
    // first, so 45000.6 gives 44993.0.
    const TDateTime granica = double(qint64(Now())) - 7;
    TNawigacjaKSEF* najnowszy = nullptr;
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* n = dynamic_cast<TNawigacjaKSEF*>(b->GetItem(i));
        if (!n || n->GetUsuniety() || n->Srodowisko() != Srodowisko || n->TypNawigacji() != Operacja)
            continue;
        if (n->DataCzas() < granica)
            break;
        // The text is sought where the method carries it: in the query for GET, in the body for
        // POST. For DELETE and PUT it does not filter.
        if (!Tekst.isEmpty()) {
            const quint8 m = n->TypHTTP();
            if (m == htGET && !ksefZawiera(n->ApiPars_urlPars(), Tekst))
                continue;
            if (m == htPOST && !ksefZawiera(n->ApiPars_postReq(), Tekst))
                continue;
        }
        if (TylkoUdane && !n->StatusOK())
            continue;
        // Position alone does not decide: an entry stored later may carry an earlier time.
        if (!najnowszy || n->DataCzas() > najnowszy->DataCzas())
            najnowszy = n;
    }
    return najnowszy;
}

TNawigacjaKSEF* TNawigacjeKsef::Wpis(int Indeks)
{
    TBazaX1* b = BazaNawigacjiKSEF();
    // Null stands both for an index out of range and for a record of another class.
    return Indeks >= 0 && Indeks < b->Count() ? dynamic_cast<TNawigacjaKSEF*>(b->GetItem(Indeks)) : nullptr;
}

void ZarejestrujKlaseNawigacjiKSEF()
{
    // Calling again does nothing once the identifier is taken.
    if (!FindClassById(NawigacjaKSEFClassId))
        ZarejestrujKlase(TNawigacjaKSEF::StaticClass(), NawigacjaKSEFClassId, BazaNawigacjiKSEFNumer);
}

// ---- result lists ----

namespace {

std::map<int, TFabrykaWynikowKSEF>& nawFabryki()
{
    static std::map<int, TFabrykaWynikowKSEF> f;
    return f;
}

// The newest successful time per environment (0-3) and operation (0-60) of the last 7 days;
// valid while the log keeps the count it was built from and the day has not changed.
struct NawTabelaDat {
    // Zero means that no successful call was found. Row 0 collects entries whose environment is
    // sr_.
    std::array<std::array<TDateTime, OstatniaOperacjaKSEF + 1>, 4> Daty{};
    bool Wazna = false;
    int Wpisow = -1;
    TDateTime Dzien = 0;
};

NawTabelaDat& nawTabela()
{
    static NawTabelaDat t;
    return t;
}

} // namespace

// Returns an empty text on success and otherwise the reason for the refusal, with Linie left
// empty. The content type is judged first, and an empty one is let through so that the text itself
// decides. Only an object is accepted: "[1,2]" is refused here, although DekodujJSON has a branch
// for arrays.
QString CzytajOdpowiedzJSON(const QString& Tekst, const QString& TypTresci, QStringList& Linie)
{
    Linie.clear();
    const QString t = Tekst.trimmed();
    if (!TypTresci.isEmpty() && !ksefZawiera(TypTresci, QStringLiteral("json")))
        return QStringLiteral("odpowiedź nie jest JSON, tylko ") + TypTresci.section(QLatin1Char(';'), 0, 0).trimmed()
               + (t.startsWith(QLatin1Char('<')) ? QStringLiteral(" (strona lub dokument zamiast danych)") : QString());
    if (t.isEmpty())
        return QStringLiteral("odpowiedź jest pusta");
    if (t.startsWith(QLatin1Char('<')))
        return QStringLiteral("odpowiedź jest stroną lub dokumentem, a nie danymi JSON");
    try {
        const TwoxJson json = TwoxJson::Parse(t.toUtf8());
        if (!json.IsObject())
            return QStringLiteral("odpowiedź nie jest obiektem JSON");
        TWoxStrings l;
        FlattenJsonObject(json, l, QString());
        // Assigned after flattening has succeeded, so an exception leaves no half-read lines.
        Linie = l.Lines();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// A later registration for the same operation replaces the earlier one; entries that already hold
// their results keep them.
void ZarejestrujWynikiKSEF(int Operacja, TFabrykaWynikowKSEF Fabryka) { nawFabryki()[Operacja] = std::move(Fabryka); }

std::unique_ptr<T_WynikiKSEF> UtworzWynikiKSEF(int Operacja)
{
    const auto it = nawFabryki().find(Operacja);
    // A factory registered as an empty function counts as missing; calling it would throw.
    return it != nawFabryki().end() && it->second ? it->second() : nullptr;
}

// Parses the answer once and keeps the result in wyniki_, which the entry owns, so the pointer
// must not outlive the entry. A refused answer is kept too, with the reason in Blad, and is not
// parsed again. Null comes from an unsuccessful entry or from an operation without a factory; in
// the latter case nothing is cached and a later registration takes effect.
T_WynikiKSEF* TNawigacjaKSEF::Wyniki()
{
    if (wyniki_ || !StatusOK())
        return wyniki_.get();
    std::unique_ptr<T_WynikiKSEF> w = UtworzWynikiKSEF(TypNawigacji());
    if (!w)
        return nullptr;
    const TKlepsydra klepsydra;
    w->Srodowisko = Srodowisko();
    w->IdSrodowiska = IdSrodowiska();
    w->NIP = NIP();
    w->DataCzas = DataCzas();
    w->ParametryURL = ApiPars_urlPars();
    w->ZapytaniePOST = ApiPars_postReq();
    QString tekst = wideBODY();
    if (tekst.isEmpty())
        tekst = ansiBODY();
    QStringList linie;
    w->Blad = CzytajOdpowiedzJSON(tekst, ContentType(), linie);
    if (w->Blad.isEmpty())
        w->WczytajOdpowiedz(linie);
    // Tested again because WczytajOdpowiedz can set Blad itself; rows read before the failure are
    // dropped so that no partial list passes for the answer.
    if (!w->Blad.isEmpty())
        w->Pozycje.clear();
    wyniki_ = std::move(w);
    return wyniki_.get();
}

// Stores the summary of the results in the entry, so that it can be shown without parsing the
// answer again. Does nothing for an entry without results, and stores nothing when the summary
// reports none, unless the answer was refused: that is stored with zero items.
void TNawigacjaKSEF::PrzetworzWyniki()
{
    T_WynikiKSEF* w = Wyniki();
    if (!w)
        return;
    w->Podsumowanie(OstatniWynik);
    if (!w->Blad.isEmpty()) {
        // a refused answer says so wherever its summary shows, whatever its list would say
        OstatniWynik.JestWynik = true;
        OstatniWynik.Ile = 0;
        if (!OstatniWynik.Tekst.contains(w->Blad))
            OstatniWynik.Tekst = QStringLiteral("odpowiedź odrzucona: ") + w->Blad;
    }
    if (!OstatniWynik.JestWynik)
        return;
    // One version with the whole summary: a version per field would leave a half-written
    // summary in the file should a later one fail.
    Lock();
    try {
        SetjestWynikPaczki(true);
        SetPozycji(OstatniWynik.Ile);
        SetSumaNettoPLN(OstatniWynik.Netto);
        SetSumaBruttoPLN(OstatniWynik.Brutto);
        SetSumaVatPLN(OstatniWynik.Vat);
        SetWynikPaczki(OstatniWynik.Tekst);
    } catch (...) {
        // The lock must be undone on the failing path too, or the entry would stay locked; the
        // error then goes on to the caller.
        Unlock();
        throw;
    }
    Unlock();
}

// Needed after a change that leaves the number of entries the same, since DataOstatniej notices
// only a new count or a new day.
void TNawigacjeKsef::UniewaznijDaty() { nawTabela().Wazna = false; }

// Fills the table in one walk, taking the latest time for each pair of environment and operation.
// The walk stops at the first successful entry older than the limit, whatever its operation.
void TNawigacjeKsef::PrzygotujDaty()
{
    NawTabelaDat& t = nawTabela();
    t.Daty = {};
    TBazaX1* b = BazaNawigacjiKSEF();
    const TDateTime granica = double(qint64(Now())) - 7;
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* n = dynamic_cast<TNawigacjaKSEF*>(b->GetItem(i));
        if (!n || n->GetUsuniety() || !n->StatusOK())
            continue;
        if (n->DataCzas() < granica)
            break;
        // Both indexes are in range without a check: Srodowisko gives one of four values and
        // TypNawigacji limits itself to the table.
        TDateTime& d = t.Daty[n->Srodowisko()][n->TypNawigacji()];
        d = std::max(d, n->DataCzas());
    }
    t.Wazna = true;
    t.Wpisow = b->Count();
    t.Dzien = Date();
}

// The table keeps no request text, so a search with Tekst walks the log each time; without it the
// answer comes from the table, rebuilt when stale. Zero means that no successful call was found in
// the period or that a number is out of range.
TDateTime TNawigacjeKsef::DataOstatniej(int Srodowisko, int Operacja, const QString& Tekst)
{
    if (!Tekst.isEmpty()) {
        TNawigacjaKSEF* n = ZnajdzOstatnia(Srodowisko, Operacja, true, Tekst);
        return n ? n->DataCzas() : 0;
    }
    if (Srodowisko < 0 || Srodowisko > 3 || Operacja < 0 || Operacja > OstatniaOperacjaKSEF)
        return 0;
    NawTabelaDat& t = nawTabela();
    // The day is part of the test because the seven-day limit moves at midnight even if nothing is
    // logged.
    if (!t.Wazna || t.Wpisow != BazaNawigacjiKSEF()->Count() || t.Dzien != Date())
        PrzygotujDaty();
    return t.Daty[Srodowisko][Operacja];
}

// Returns the latest dataWodowskazu among the invoices of the newest successful metadata query for
// the subject, 0 when there is none. PrzetworzWyniki also writes the summary into the entry, so
// asking this question can change the log.
TDateTime TNawigacjeKsef::NajnowszyWodowskaz(int Srodowisko, int Podmiot)
{
    if (Podmiot != tpSubject1 && Podmiot != tpSubject2)
        return 0;
    TNawigacjaKSEF* n = ZnajdzOstatnia(Srodowisko, tkInvoicesQueryMetadata, true,
                                       QStringLiteral("Subject") + QString::number(Podmiot));
    if (!n)
        return 0;
    n->PrzetworzWyniki();
    // Null when the entry has no results or when its factory made another class.
    auto* lista = dynamic_cast<TMetaFaktury*>(n->Wyniki());
    if (!lista)
        return 0;
    TDateTime najnowsza = 0;
    for (int i = 0; i < lista->Ile(); ++i)
        najnowsza = std::max(najnowsza, lista->Wiersz(i)->dataWodowskazu());
    return najnowsza;
}

// Rewrites the long bodies, then compacts the store. The return value is that of Kompaktuj and
// says nothing of how many entries were rewritten.
bool TNawigacjeKsef::Spakuj()
{
    const TKlepsydra klepsydra;
    TBazaX1* b = BazaNawigacjiKSEF();
    const int ile = b->Count();
    for (int i = 0; i < ile; ++i) {
        auto* n = dynamic_cast<TNawigacjaKSEF*>(b->GetItem(i));
        if (!n)
            continue;
        const QString body = n->ansiBODY();
        // Bodies under 1024 characters are left as they are; one of exactly 1024 is rewritten.
        if (body.size() < 1024)
            continue;
        PokazPostepTekst(i + 1, ile,
                         JoinScalarValues({QStringLiteral("Pakuję wpis"), qint64(i + 1), QStringLiteral("z"), qint64(ile)}));
        // The same text is set again: the value stays, but the entry is written anew.
        n->SetansiBODY(body);
    }
    // the entries packed above left their earlier versions behind: the question counts them
    TWoxBazaInfo* info = b->GetBazaInfo();
    // Refreshed after the loop and before the analysis is taken, since figures from before would
    // miss the versions just left behind.
    info->Odswiez(0);
    const bool wynik = b->Kompaktuj(&info->Analiza(), false);
    b->ZapiszStatystyki(nullptr);
    UkryjStatus();
    return wynik;
}
