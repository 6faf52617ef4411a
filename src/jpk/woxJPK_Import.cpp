#include "jpk/woxJPK_Import.h"

#include "core/woxXmlDoc.h"

#include <QDate>
#include <QRegularExpression>

TJPKImportHooks JPKImportHooks;
TUstawieniaImportuJPK UstawieniaImportuJPK;

QString NazwaLokalnaJPK(const TXmlNode* n)
{
    if (!n)
        return QString();
    const int i = n->Name.indexOf(QLatin1Char(':'));
    return i < 0 ? n->Name : n->Name.mid(i + 1);
}

TXmlNode* DzieckoJPK(const TXmlNode* n, const QString& nazwa)
{
    TXmlNode* wynik = nullptr;
    for (int i = 0; n && i < n->ElementCount(); ++i)
        if (NazwaLokalnaJPK(n->Elements(i)) == nazwa)
            wynik = n->Elements(i);
    return wynik;
}

TXmlNode* WezelJPK(const TXmlNode* n, const QString& sciezka)
{
    const TXmlNode* w = n;
    for (const QString& s : sciezka.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        w = DzieckoJPK(w, s);
        if (!w)
            return nullptr;
    }
    return const_cast<TXmlNode*>(w);
}

QString TekstJPK(const TXmlNode* n, const QString& sciezka)
{
    const TXmlNode* w = WezelJPK(n, sciezka);
    return w ? w->Value.trimmed() : QString();
}

QList<TXmlNode*> WszystkieJPK(TXmlNode* n, const QString& nazwa)
{
    QList<TXmlNode*> wszystkie, wynik;
    if (n)
        n->Collect(wszystkie);
    for (TXmlNode* w : wszystkie)
        if (NazwaLokalnaJPK(w) == nazwa)
            wynik << w;
    return wynik;
}

Currency KwotaZJPK(const QString& tekst)
{
    const QString t = tekst.trimmed();
    static const QRegularExpression kwota(QStringLiteral("^-?\\d{1,14}(\\.\\d{1,4})?$"));
    if (!kwota.match(t).hasMatch())
        return Currency();
    const bool minus = t.startsWith(QLatin1Char('-'));
    const QString bez = minus ? t.mid(1) : t;
    const QString calosc = bez.section(QLatin1Char('.'), 0, 0);
    QString ulamek = bez.section(QLatin1Char('.'), 1, 1);
    ulamek = ulamek.leftJustified(4, QLatin1Char('0'));
    const int64_t u = calosc.toLongLong() * Currency::Scale + ulamek.toLongLong();
    return Currency::fromUnits(minus ? -u : u);
}

TDateTime DataZJPK(const QString& tekst)
{
    const QDate d = QDate::fromString(tekst.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QDateToDateTime(d) : 0;
}
