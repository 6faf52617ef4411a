#pragma once
// The standard fields of templates: the variables every record gives (GUID, class, dates,
// user, computer, program), the variables of a party under a prefix ("KLIENT-NIP"), and the
// expansion of a row block from a list of records.
#include <QList>
#include <QString>

class TCustomWoxStrings;
class TDane;
class TWoxBaseObject;
class TWoxCommonObject;

struct TDrukzeWzorca {
    bool Sukces = false;
    QString Tekst;
};

class TwoxWzorce {
public:
    // The standard variables of a record, then the own company ("FIRMA") and the record's
    // recipient ("KLIENT") when it has them.
    static void PolaObiektu(TWoxBaseObject* Obj, TCustomWoxStrings& Fields);
    static void DodajPolaDanych(const TDane* Dane, const QString& Prefix, TCustomWoxStrings& Fields);
    // Rows from the first line holding "[" Prefix "-", one for each record of List.
    static void WypelnijWierszeListy(const QString& Prefix, QString& Text, const QList<TWoxBaseObject*>& List);
    // The filled text of a record's template (empty when the fill failed).
    static QString WypelnijWzorzecObiektu(TWoxBaseObject* Obj, const QString& TemplateName);
};
