#pragma once
// Printing records: a template filled with fields and printed, a record printed from its
// template, the address page for a window envelope, and the registration of the print
// services that records and windows below this area call.
#include "printing/woxPolaWzorca.h"

#include <QRect>

class TCustomWoxStrings;
class TDane;

// Fills and prints a template; a fill that failed prints nothing and fails.
void DrukujWzorzec(const QString& Title, const QString& TemplateName, TDrukzeWzorca& Result,
                   const TCustomWoxStrings& Fields, int Copies);
bool DrukujObiektZWzorca(TWoxBaseObject* Obj, const QString& TemplateName, TDrukzeWzorca& Result);

class TStronaAdresowa {
public:
    static bool Drukuj(const TDane* Party, const QString& Title, const QString& QrText, const QString& Description,
                       const QString& SideText, const QString& Body);
    // The same for a record: the party is its index entry's client.
    static bool DrukujObiekt(TWoxBaseObject* Obj, const QString& Title, const QString& QrText, const QString& Description,
                             const QString& SideText, const QString& Body);
    static bool DrukujStrone(int PaperKind, int WindowPosition, const QString& QrText, const QString& Description,
                             const QString& SideText, const QString& Body, const QString& Title, const TDane* Party);
    // The window rectangle of the last page, in canvas pixels (for checks).
    static QRect OstatnieOkienko;
    // Where the QR code of the last page was drawn (empty without one).
    static QRect OstatniKodQR;
};

void ZarejestrujDrukowanie();
