#pragma once
// libpq, opened when a server database first takes rows through COPY. The Qt PostgreSQL driver
// has loaded the same library by then; the program itself does not link it.
#include <QString>
#include <libpq-fe.h>

struct FunkcjePQ {
    decltype(&::PQstatus) PQstatus = nullptr;
    decltype(&::PQtransactionStatus) PQtransactionStatus = nullptr;
    decltype(&::PQclientEncoding) PQclientEncoding = nullptr;
    decltype(&::pg_encoding_to_char) pg_encoding_to_char = nullptr;
    decltype(&::PQexec) PQexec = nullptr;
    decltype(&::PQgetResult) PQgetResult = nullptr;
    decltype(&::PQresultStatus) PQresultStatus = nullptr;
    decltype(&::PQresStatus) PQresStatus = nullptr;
    decltype(&::PQresultErrorMessage) PQresultErrorMessage = nullptr;
    decltype(&::PQcmdTuples) PQcmdTuples = nullptr;
    decltype(&::PQclear) PQclear = nullptr;
    decltype(&::PQputCopyData) PQputCopyData = nullptr;
    decltype(&::PQputCopyEnd) PQputCopyEnd = nullptr;
    decltype(&::PQerrorMessage) PQerrorMessage = nullptr;
};

// The functions, or nullptr with the Polish reason in *blad when libpq cannot be opened.
const FunkcjePQ* BibliotekaPQ(QString* blad = nullptr);
