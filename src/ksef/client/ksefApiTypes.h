#pragma once
// The shared enumerations of the KSeF client: environments, HTTP methods, the numbered API
// operations and the subjects of a metadata query, with the parameters of one call.
#include <QString>

enum TSrodowiskoKSEF : quint8 { sr_ = 0, srPROD = 1, srDEMO = 2, srTEST = 3 };

enum TTypHttp : quint8 { ht_ = 0, htGET = 1, htPOST = 2, htDELETE = 3, htPUT = 4 };

enum TTypPodmiotuKSEF : quint8 { tp_ = 0, tpSubject1 = 1, tpSubject2 = 2, tpSubject3 = 3, tpSubjectAuthorized = 4 };

// Operations 0-60; the number selects path, method and success status (TNawigacjaKSEF).
enum TTypNawigacjiKSEF : quint8 {
    tk_ = 0,
    tkAuthInicjalizacja = 1,
    tkAuthPodpisXades = 2,
    tkAuthToken = 3,
    tkAuthStatus_ref_GET = 4,
    tkAuthTokenRedeem = 5,
    tkAuthTokenRefresh = 6,
    tkAuthListaAktywnych_GET = 7,
    tkAuthRevokeCurrent_DELETE = 8,
    tkAuthRevokeRefresh_ref_DELETE = 9,
    tkLimitsContext_GET = 10,
    tkLimitsSubject_GET = 11,
    tkLimitsAPI_GET = 12,
    tkPublicKeyCertificate_GET = 13,
    tkOnlineOpenSession = 14,
    tkOnlineSend_ref = 15,
    tkOnlineCloseSession_ref = 16,
    tkBatchOpenSession = 17,
    tkBatchCloseSession_ref = 18,
    tkSessionsList_GET = 19,
    tkSessionStatus_ref_GET = 20,
    tkSessionInvoices_ref_GET = 21,
    tkSessionOneInvoice_ref_invRef_GET = 22,
    tkSessionFailedInvoices_ref_GET = 23,
    tkUpoInvoiceKsefNumber_ref_ksef_GET = 24,
    tkUpoInvoiceRefNumber_ref_invRef_GET = 25,
    tkUpoSession_ref_upoRef_GET = 26,
    tkInvoiceKsefNumber_ksef_GET = 27,
    tkInvoicesQueryMetadata = 28,
    tkInvoicesExportPack = 29,
    tkInvoicesExportStatus_ref_GET = 30,
    tkPermPersonal = 31,
    tkPermEntities = 32,
    tkPermAuth = 33,
    tkPermIndirect = 34,
    tkPermSubunits = 35,
    tkPermEuEntitiesAdmin = 36,
    tkPermEuEntities = 37,
    tkPermRevoke_id_DELETE = 38,
    tkPermRevokeEntity_id_DELETE = 39,
    tkPermQueryPersonal = 40,
    tkPermQueryPersons = 41,
    tkPermQuerySubunits = 42,
    tkPermQueryEntities = 43,
    tkPermQueryRoles_GET = 44,
    tkPermQuerySubunitsRoles = 45,
    tkPermQueryAuth = 46,
    tkPermQueryEuEnities = 47,
    tkPermOperationStatus_ref_GET = 48,
    tkPermAttachmentsAllowed_GET = 49,
    tkCertLimits_GET = 50,
    tkCertData_GET = 51,
    tkCertOrder = 52,
    tkCertOrderStatus_ref = 53,
    tkCertMetadata_ref = 54,
    tkCertRevoke_id = 55,
    tkCertQueryList = 56,
    tkTokenOrder = 57,
    tkTokenMetadata_GET = 58,
    tkTokenStatus_ref_GET = 59,
    tkTokenRevoke_ref_DELETE = 60
};
constexpr int OstatniaOperacjaKSEF = 60;

// The parameters of one call; tokenAuth (the bearer of the login's own calls) is never logged.
// Kontynuacja is the continuation token of a list's next page (header "x-continuation-token").
struct TKSEFApiPars {
    QString urlPars;
    QString postReq;
    QString NumerRef;
    QString DrugiRef;
    QString NumerKSEF;
    QString tokenAuth;
    QString Kontynuacja;
};

// The endpoints of the taxpayer web application that the program recognises (stored as one
// byte; 0 is no endpoint) and the kinds of their answers.
enum TApiType : quint8 {
    ak_ = 0,
    akUpoSesji = 1,
    akUpoFaktury = 2,
    akInvoicesWedlugID = 3,
    akLoginMfToken = 4,
    akLoginMfUserInfo = 5,
    akLoginMfEndSession = 6,
    akLoginMfLogout = 7,
    akAuthId = 8,
    akLoginSSO = 9,
    akAuthSessionsCurrent = 10,
    akAuthTokenRedeem = 11,
    akCertificates = 12,
    akCertificateRetrieve = 13,
    akInvoicesMetadata = 14,
    akInvoicesXmlList = 15,
    akInvoicesZIPxml = 16,
    akInvoicesZIPpdf = 17,
    akPermissionsAuthorizations = 18,
    akPermissionsPersonal = 19,
    akPermissionsPersons = 20,
    akPermissionsSubunits = 21,
    akPermissionsEUentites = 22,
    akPermissionsEntitiesRoles = 23,
    akSessionsMe = 24,
    akSessionsCurrent = 25,
    akSessions = 26,
    akTokens = 27
};
constexpr int OstatniTypApi = 27;

// The date kind of an invoice metadata query: its index in a read record and its name in the
// API (InvoiceQueryDateType; "Acquisition" keeps the index of records read before).
enum TRodzajDatyKSEF : quint8 { rd_ = 0, rdIssue = 1, rdInvoicing = 2, rdAcquisition = 3, rdPermanentStorage = 4 };
inline const char* NazwaRodzajuDatyKSEF(int Rodzaj)
{
    static const char* const nazwy[] = {"", "Issue", "Invoicing", "Acquisition", "PermanentStorage"};
    return Rodzaj >= 0 && Rodzaj <= rdPermanentStorage ? nazwy[Rodzaj] : "";
}

enum TApiFileType : quint8 { ft_ = 0, ftXML = 1, ftPDF = 2, ftJSON = 3, ftZIP = 4, ftPEM = 5 };
