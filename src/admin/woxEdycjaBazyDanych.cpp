/*
 * Supplies the object-list editor with its grid rows and with the whole list as lines of XML. The
 * export writes a head, one element per object, a result element and the closing tag. Failures are
 * caught per object: a row keeps the message in Blad and the export puts an Error element in the
 * object's place, so one bad object does not end the list.
 */
#include "admin/woxEdycjaBazyDanych.h"

#include "core/woxBaseObject.h"
#include "core/woxDaty.h"
#include "core/woxISOdate.h"
#include "core/woxIndeks.h"
#include "core/woxObjectList.h"
#include "core/woxObjectXml.h"
#include "core/woxStatus.h"
#include "core/woxSystem.h"
#include "core/woxXmlDoc.h"
#include "shell/woxAplikacja.h"

#include <QElapsedTimer>
#include <cmath>

namespace {

// An attribute value in double quotes, with the characters XML reserves written as entities.
QString edbAtrybut(const QString& name, const QString& value)
{
    QString v = value.toHtmlEscaped();
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + v + QLatin1Char('"');
}

QString edbWiadomosc(const std::exception& e)
{
    if (const auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

TWierszListyObiektow WierszListyObiektow(T_WoxBaseObject* object, TDateTime now)
{
    TWierszListyObiektow w;
    auto* obj = dynamic_cast<TWoxBaseObject*>(object);
    if (!obj)
        return w;
    w.Klasa = obj->ClassName();
    // With now = 45000.6 the limit is 44999: a stamp of 44999.01 is fresh, one of exactly 44999 is
    // not.
    w.Swiezy = obj->Znacznik_Stamp() > std::floor(now) - 1;
    // Klasa and Swiezy are set before the try and the GUID is read first inside it, so an object
    // without an index still shows which object it is beside the message.
    try {
        w.GUID = obj->sGUID();
        TIndeks* ix = obj->GetIndeks();
        if (!ix)
            throw Exception(QStringLiteral("Obiekt nie ma indeksu."));
        w.Numer = ix->Numer;
        w.Data = ix->Data;
        w.Tytul = ix->Tytul;
        w.Kwota = ix->Kwota;
    } catch (const std::exception& e) {
        w.Blad = edbWiadomosc(e);
    }
    return w;
}

QString ObiektDoElementuXML(T_WoxBaseObject* object)
{
    // Thrown for an empty list item, so EksportListyXML reports the position as an Error element
    // and goes on.
    if (!object)
        throw Exception(QStringLiteral("Pusta pozycja listy."));
    TXmlDocument doc;
    BuildObjectXmlDocument(object, doc, false, false);
    if (!doc.Root())
        throw Exception(QStringLiteral("Nie udało się zapisać obiektu ") + object->ClassName() + QStringLiteral(" do XML."));
    return QString::fromUtf8(XmlElementText(*doc.Root(), true)).trimmed();
}

QStringList EksportListyXML(TwoxObjectList* list)
{
    QStringList out;
    QElapsedTimer zegar;
    zegar.start();
    const TDateTime start = Now();
    // A missing list counts as an empty one and still gives a complete document with its head and
    // result.
    const int count = list ? list->Count() : 0;
    out.reserve(count + 10);
    QString prog;
    if (TWoxApplication* app = WoxApplication())
        prog = app->ProgInfo();
    out << QStringLiteral("<ExportXML") + edbAtrybut(QStringLiteral("count"), QString::number(count)) +
               edbAtrybut(QStringLiteral("date"), DateTimeToISO(0, start)) + edbAtrybut(QStringLiteral("prog"), prog) +
               edbAtrybut(QStringLiteral("user"), UserAtComputer()) + QLatin1Char('>');
    int ok = 0;
    int bledy = 0;
    for (int i = 0; i < count; ++i) {
        PokazPostepTekst(i + 1, count, QStringLiteral("Przygotowuję XML"));
        try {
            out << ObiektDoElementuXML(list->GetItem(i));
            ++ok;
        } catch (const std::exception& e) {
            ++bledy;
            // The position counts list items from 1 and "blad" counts the failures: if items 3 and
            // 7 fail, their elements carry #3 with #1 and #7 with #2.
            out << QStringLiteral("<Error") + edbAtrybut(QStringLiteral("position"), QLatin1Char('#') + QString::number(i + 1)) +
                       edbAtrybut(QStringLiteral("blad"), QLatin1Char('#') + QString::number(bledy)) + QLatin1Char('>') +
                       edbWiadomosc(e).toHtmlEscaped() + QStringLiteral("</Error>");
        }
    }
    // Milliseconds become a fraction of a day, the unit of TDateTime: 43200000 ms gives 0.5.
    const TDateTime czas = double(zegar.elapsed()) / 86400000.0;
    out << QStringLiteral("<ExportResult") + edbAtrybut(QStringLiteral("OK"), QString::number(ok)) +
               edbAtrybut(QStringLiteral("bledy"), QString::number(bledy)) +
               edbAtrybut(QStringLiteral("czas"), DurationText(0, czas)) + QStringLiteral("/>");
    out << QStringLiteral("</ExportXML>");
    UkryjStatus();
    return out;
}
