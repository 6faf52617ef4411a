#pragma once
// libxslt, opened when the first FA(3) page is laid out, not at the program's start.
#include <QString>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

struct FunkcjeXslt {
    decltype(&::xsltNewSecurityPrefs) xsltNewSecurityPrefs = nullptr;
    decltype(&::xsltSetSecurityPrefs) xsltSetSecurityPrefs = nullptr;
    decltype(&::xsltSecurityForbid) xsltSecurityForbid = nullptr;
    decltype(&::xsltSetDefaultSecurityPrefs) xsltSetDefaultSecurityPrefs = nullptr;
    decltype(&::xsltSetCtxtSecurityPrefs) xsltSetCtxtSecurityPrefs = nullptr;
    decltype(&::xsltSetLoaderFunc) xsltSetLoaderFunc = nullptr;
    decltype(&::xsltSetGenericErrorFunc) xsltSetGenericErrorFunc = nullptr;
    decltype(&::xsltParseStylesheetDoc) xsltParseStylesheetDoc = nullptr;
    decltype(&::xsltFreeStylesheet) xsltFreeStylesheet = nullptr;
    decltype(&::xsltNewTransformContext) xsltNewTransformContext = nullptr;
    decltype(&::xsltFreeTransformContext) xsltFreeTransformContext = nullptr;
    decltype(&::xsltApplyStylesheetUser) xsltApplyStylesheetUser = nullptr;
    decltype(&::xsltSaveResultToString) xsltSaveResultToString = nullptr;
    // the library's error reporter, read to put it back after a run
    decltype(&::xsltGenericError) xsltGenericError = nullptr;
    decltype(&::xsltGenericErrorContext) xsltGenericErrorContext = nullptr;
};

// The functions, or nullptr with the Polish reason in *blad when the library is missing.
const FunkcjeXslt* BibliotekaXslt(QString* blad = nullptr);
