#pragma once
// One run of the production web-application window (its identifier marks every log entry of
// the run) and the clean-up of the capture folder's month folders of the earlier layout.
#include "core/woxBaseObject.h"
#include "ksef/client/ksefMetadaneSesjaDane.h"

class TSesja : public TWoxBaseObject {
    WOX_CLASS(TSesja, TWoxBaseObject)
public:
    TSesja() = default;
    explicit TSesja(const QString& Id_);
    // "yyyymmdd-" and the first 12 characters of a new GUID without braces: 21 characters.
    static QString NowyId();

    QString Id;
    TDateTime Start = 0;
    TDateTime Koniec = 0;
    TDaneAuthPara Logowanie;
    TDaneAuthPara Powiazanie;
    TDaneAuthPara KontekstSesji;
    TLogowanie DaneLogowania;
    TZalogowany Zalogowany;
};

// Removes, without asking, the subfolders of the capture folder named like "yyyy-mm" and says
// how many went; the number removed.
int UsunStareFolderySesji();
