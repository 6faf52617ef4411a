#pragma once
// The object-list editor without its window: the texts of one grid row and the whole list as
// one XML text (head with the list's size, time, program and user, one element per object,
// an Error element for an object that cannot be written, the result and the closing tag).
//
//     QStringList linie = EksportListyXML(lista);   // shown in the text window
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>

class TwoxObjectList;
class T_WoxBaseObject;

// One object of the list as the editor's grid shows it. Blad holds the message when the
// index entry cannot be read; the index columns then stay empty.
struct TWierszListyObiektow {
    QString GUID;
    QString Klasa;
    QString Numer;
    TDateTime Data = 0;
    QString Tytul;
    Currency Kwota;
    QString Blad;
    // Stored after the start of yesterday: the row is tinted.
    bool Swiezy = false;
};
TWierszListyObiektow WierszListyObiektow(T_WoxBaseObject* object, TDateTime now);

// The list as XML lines. Attribute values are quoted and the texts escaped, so the whole
// text is well-formed even for a program description or error text with blanks, "<" or "&".
QStringList EksportListyXML(TwoxObjectList* list);
// The element of one object (no declaration); throws Exception when it cannot be written.
QString ObiektDoElementuXML(T_WoxBaseObject* object);
