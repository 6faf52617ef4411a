/*
 * Turns a party record into XML elements and back by way of the class's property table. Pola fixes
 * once which properties take part, and writing, reading and clearing all walk that list. Writing
 * goes from dane2Wartosc through ZapiszPola to DoXML; reading goes from WczytajXML through
 * WczytajWezel to dane2Ustaw. Empty and zero values are not written, so the reader has to clear
 * the fields an element does not name, or they would keep the values of the previous record.
 */
#include "admin/woxDef_Dane2.h"

#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxRtti.h"
#include "core/woxStream.h"
#include "core/woxXmlDoc.h"
#include "shell/woxStronaGlowna.h"

#include <QSet>

WOX_DEFINE_CLASS(TDane2)

namespace {

// The kinds accepted here are those that dane2Wartosc, dane2Ustaw and dane2Wyzeruj have a case
// for. A new kind has to be added to all four, or it would be listed but silently skipped.
bool dane2Obslugiwany(const TPropInfo* p)
{
    if (!p->HasGetter() || !p->HasSetter())
        return false;
    switch (p->Kind) {
    case TPropKind::String:
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Float:
    case TPropKind::DateTime:
    case TPropKind::Currency:
    case TPropKind::Boolean:
        return true;
    default:
        return false;
    }
}

// Fifteen significant digits hide the binary noise of a double: 0.1 + 0.2 is written as 0.3. The
// decimal sign is a point whatever the system's locale.
QString dane2Liczba(double v) { return QString::number(v, 'g', 15); }

// Takes a decimal comma as well as a point: "12,50" gives 12.5. Text with a thousands separator
// does not parse, so "1.234,50" becomes "1.234.50" and gives 0.
double dane2CzytajLiczbe(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

// The written form of one field; empty where nothing is written.
QString dane2Wartosc(const TObject& obj, const TPropInfo* p)
{
    const QVariant v = p->Read(obj);
    switch (p->Kind) {
    case TPropKind::String:
        return v.toString();
    case TPropKind::Integer:
        return v.toInt() != 0 ? QString::number(v.toInt()) : QString();
    case TPropKind::Int64:
        return v.toLongLong() != 0 ? QString::number(v.toLongLong()) : QString();
    case TPropKind::Float:
    case TPropKind::DateTime:
        return v.toDouble() != 0 ? dane2Liczba(v.toDouble()) : QString();
    case TPropKind::Currency: {
        const Currency c = v.value<Currency>();
        return c.units() != 0 ? dane2Liczba(c.toDouble()) : QString();
    }
    case TPropKind::Boolean:
        return v.toBool() ? QStringLiteral("1") : QString();
    default:
        return QString();
    }
}

// Text that is not a number sets the field to 0 and does not throw, so WczytajWezel counts such a
// field as set. An Integer field given "12a" ends up as 0.
void dane2Ustaw(TObject& obj, const TPropInfo* p, const QString& text)
{
    switch (p->Kind) {
    case TPropKind::String:
        p->Write(obj, text);
        break;
    case TPropKind::Integer: {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        p->Write(obj, ok ? v : 0);
        break;
    }
    case TPropKind::Int64: {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        p->Write(obj, ok ? v : 0LL);
        break;
    }
    case TPropKind::Float:
    case TPropKind::DateTime:
        p->Write(obj, dane2CzytajLiczbe(text));
        break;
    case TPropKind::Currency:
        p->Write(obj, QVariant::fromValue(Currency::fromDouble(dane2CzytajLiczbe(text))));
        break;
    // The match is exact, without trimming and with regard to case: "1" and "True" give true,
    // other text gives false.
    case TPropKind::Boolean:
        p->Write(obj, text == QLatin1String("1") || text == QLatin1String("True"));
        break;
    default:
        break;
    }
}

void dane2Wyzeruj(TObject& obj, const TPropInfo* p)
{
    switch (p->Kind) {
    case TPropKind::String:
        p->Write(obj, QString());
        break;
    case TPropKind::Integer:
        p->Write(obj, 0);
        break;
    case TPropKind::Int64:
        p->Write(obj, 0LL);
        break;
    case TPropKind::Float:
    case TPropKind::DateTime:
        p->Write(obj, 0.0);
        break;
    case TPropKind::Currency:
        p->Write(obj, QVariant::fromValue(Currency()));
        break;
    case TPropKind::Boolean:
        p->Write(obj, false);
        break;
    default:
        break;
    }
}

// Problems with single fields are shown in debug mode only; otherwise reading goes on without a
// word.
void dane2Zglos(const QStringList& pieces)
{
    if (DebugMode)
        MsgInfo(pieces.join(QLatin1Char(' ')));
}

} // namespace

TDane2::TDane2(int mode, TwoxSimpleObject* owner) : TDane(mode, owner) {}
TDane2::~TDane2() = default;

const QList<const TPropInfo*>& TDane2::Pola()
{
    // the party's own fields; the record's bookkeeping (its GUID, extra names) stays out
    static const QStringList nazwy = QStringLiteral(
        "ID zwrot Imie Nazwisko Firma Dzial Adres DopisekAdresu Kod Miasto Teryt Gmina Powiat Wojewodztwo Kraj "
        "InnyOdbiorca AdresWysylki KodWysylki MiastoWysylki KrajWysylki UrzadSkarbowy_PIT UrzadSkarbowy_VAT "
        "MiejsceDzialalnosci RodzajDzialalnosci KontaktDlaUrzedu EmailDlaUrzedu Pelnomocnik KodUrzedu_PIT "
        "KodUrzedu_VAT Ulica NrDomu NrLokalu Poczta NIP EndPointID Regon BDO PESEL Paszport Samochod Dowod "
        "DowodWystawca DowodDataW DowodWaznyDo Prawko PrawkoKategoria PrawkoDataWaznosci KRS PKD GTU email www "
        "telefon faks komorka InneKontoDoWplat Handlowiec Grupa DataUrodzenia Rabat TerminPlatnosci Cena2 Cena3 "
        "Przelew Gotowka OsobaFizyczna Konto DrugieKonto TrzecieKonto exIBAN OpisKonta OpisDrugiegoKonta "
        "OpisTrzeciegoKonta SWIFT Podmiot_idWew Podmiot1 Podmiot2 Podmiot3 JST GV Podmiot3_Rola Podmiot3_InnaRola "
        "Podmiot3_OpisRoli").split(QLatin1Char(' '));
    // Built on the first call and then shared by all records. The order is that of the class's
    // properties, not of the names above, and a name that matches no usable property simply yields
    // no field.
    static const QList<const TPropInfo*> pola = [] {
        QList<const TPropInfo*> out;
        for (const TPropInfo* p : TDane::StaticClass().Properties())
            if (dane2Obslugiwany(p) && nazwy.contains(p->Name))
                out << p;
        return out;
    }();
    return pola;
}

QStringList TDane2::ListaPol() const
{
    QStringList out;
    for (const TPropInfo* p : Pola()) {
        const QString v = dane2Wartosc(*this, p);
        if (!v.isEmpty())
            out << p->Name + QLatin1Char('=') + v;
    }
    return out;
}

void TDane2::ZapiszPola(TXmlNode* element) const
{
    for (const TPropInfo* p : Pola()) {
        // blanks and control characters at either end do not count as a value
        QString v = dane2Wartosc(*this, p);
        // a and b close in from both ends and blanks inside the value stay. For a tab, a space,
        // "AB", a space and a line feed (six characters) a stops at 2 and b at 4, so mid(2, 2)
        // gives "AB".
        int a = 0, b = int(v.size());
        while (a < b && v.at(a) <= QLatin1Char(' '))
            ++a;
        while (b > a && v.at(b - 1) <= QLatin1Char(' '))
            --b;
        v = v.mid(a, b - a);
        if (!v.isEmpty())
            element->NodeNew(p->Name)->Value = v;
    }
}

QString TDane2::DoXML() const
{
    TXmlDocument doc;
    doc.Readable = false;
    TXmlNode* root = doc.NewRoot(ClassName());
    ZapiszPola(root->NodeNew(ClassName()));
    const QString text = QString::fromUtf8(doc.SaveToBytes());
    if (DebugMode)
        MsgInfo(text);
    return text;
}

void TDane2::WczytajXML(const QString& text)
{
    TXmlDocument doc;
    doc.LoadFromBytes(text.toUtf8());
    TXmlNode* root = doc.Root();
    if (!root)
        return;
    // Each child of the root is read as a whole record, so with two children the second also
    // clears what only the first had named. A root without children leaves the record as it was.
    for (int i = 0; i < root->ElementCount(); ++i) {
        try {
            WczytajWezel(root->Elements(i));
        } catch (const std::exception&) {
        }
    }
}

void TDane2::WczytajWezel(TXmlNode* node)
{
    if (!node)
        return;
    // Steps into an element that merely wraps one record, so the caller may pass either the
    // wrapper or the element that holds the fields.
    if (node->ElementCount() == 1 && node->Elements(0)->Name == ClassName())
        node = node->Elements(0);
    QSet<QString> named;
    for (int i = 0; i < node->ElementCount(); ++i) {
        TXmlNode* child = node->Elements(i);
        const TPropInfo* p = nullptr;
        for (const TPropInfo* f : Pola())
            if (f->Name == child->Name)
                p = f;
        if (!p) {
            dane2Zglos({QStringLiteral("Nie znalazłem pola"), child->Name, QStringLiteral("dla"), ClassName(),
                        QStringLiteral("z XML!")});
            continue;
        }
        try {
            // The name is noted only after the write went through. A field whose write throws is
            // therefore cleared below with the unnamed ones and does not keep its old value.
            dane2Ustaw(*this, p, child->Value);
            named.insert(p->Name);
        } catch (const std::exception&) {
            dane2Zglos({QStringLiteral("Nie udało się ustawić pola"), child->Name, QStringLiteral("z"), node->Name,
                        QStringLiteral("dla"), ClassName(), QStringLiteral("z XML.")});
        }
    }
    QList<const TPropInfo*> rest;
    for (const TPropInfo* p : Pola())
        if (!named.contains(p->Name))
            rest << p;
    WyzerujPola(rest);
}

void TDane2::WyzerujPola(const QList<const TPropInfo*>& fields)
{
    for (const TPropInfo* p : fields) {
        // Only properties from Pola may be cleared, so a pointer to any other property of the
        // record is reported and left alone.
        if (!p || !Pola().contains(p)) {
            dane2Zglos({QStringLiteral("Nie znalazłem pola"), p ? p->Name : QString(), QStringLiteral("dla"), ClassName(),
                        QStringLiteral("do wyzerowania.")});
            continue;
        }
        try {
            dane2Wyzeruj(*this, p);
        } catch (const std::exception& e) {
            const auto* ex = dynamic_cast<const Exception*>(&e);
            dane2Zglos({QStringLiteral("Nie udało się wyzerować pola "), p->Name, QStringLiteral("dla"), ClassName(),
                        QStringLiteral("\r\n") + (ex ? ex->Message() : QString::fromUtf8(e.what()))});
        }
    }
}

// The whole XML travels as one string, so the reader has to call WczytajXMLZeStrumienia at the
// same place in the stream.
void TDane2::ZapiszXMLDoStrumienia(TwoxBaseStream& stream) const { stream.WriteString(DoXML()); }

void TDane2::WczytajXMLZeStrumienia(TwoxBaseStream& stream) { WczytajXML(stream.ReadString()); }

void ZarejestrujDane2()
{
    // The static's initialiser runs on the first call, so calling this function again registers
    // nothing twice.
    static const bool done = [] {
        ZarejestrujKlase(TDane2::StaticClass(), TDane2TypeId, 0);
        return true;
    }();
    (void)done;
}
