/*
 * Turns an outside JPK XML file into program values: the tree is loaded, elements are found by
 * local name, and their texts become money, dates and counts. WczytajPlikJPK has to run first,
 * because the finders and TPolaJPK work on the tree it fills. KwotaZJPK and DataZJPK are lenient
 * and give 0 for unreadable text, while the Kwota and Liczba readers throw EPlikJPKOdrzucony with
 * the place or field. TPostepImportuJPK reports progress through the global JPKImportHooks and
 * remembers a stop asked for by the user.
 */
#include "jpk/woxJPK_Import.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxXmlDoc.h"

#include <QDate>
#include <QRegularExpression>
#include <exception>
#include <limits>

// The hooks start empty, and calling an empty std::function throws, so TPostepImportuJPK tests
// each one before use.
TJPKImportHooks JPKImportHooks;
TUstawieniaImportuJPK UstawieniaImportuJPK;

QString NazwaLokalnaJPK(const TXmlNode* n)
{
    if (!n)
        return QString();
    // For "tns:NIP" the colon is at 3 and mid(4) gives "NIP"; a name without a colon comes back
    // whole.
    const int i = n->Name.indexOf(QLatin1Char(':'));
    return i < 0 ? n->Name : n->Name.mid(i + 1);
}

TXmlNode* DzieckoJPK(const TXmlNode* n, const QString& nazwa)
{
    // The loop runs on after a match, so the last child wins, the same choice TPolaJPK makes for
    // repeated names.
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
        // Each step follows only the last child of that name; an earlier sibling is not tried when
        // the rest of the path is missing below it. An empty path gives n itself.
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
    // At most 14 + 4 digits, so the units computed below fit in int64_t.
    static const QRegularExpression kwota(QStringLiteral("^-?\\d{1,14}(\\.\\d{1,4})?$"));
    if (!kwota.match(t).hasMatch())
        return Currency();
    // The sign is set aside first, since the whole part of "-0.50" is 0 and would lose it. The
    // fraction is padded to four digits: "-12.5" becomes 12 * Scale + 5000, then is negated.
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
    // Only the first ten characters count, so "2025-10-15T08:00:00" reads as the day; an
    // impossible day such as 2025-02-30 gives 0.
    const QDate d = QDate::fromString(tekst.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QDateToDateTime(d) : 0;
}

bool CzytajKwoteJPK(const QString& tekst, TTypKwotyJPK typ, Currency& kwota, QString& powod)
{
    kwota = Currency();
    // The schemas collapse blanks, tabs and line breaks around a value; nothing else is a blank.
    auto bialy = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    // Trimmed by hand because QString::trimmed would also drop a no-break space; here it stays and
    // the pattern refuses it.
    qsizetype a = 0, b = tekst.size();
    while (a < b && bialy(tekst.at(a)))
        ++a;
    while (b > a && bialy(tekst.at(b - 1)))
        --b;
    const QString t = tekst.mid(a, b - a);
    // Lets through "5." and ".5"; a bare "." or "+" also matches, so the test below asks for a
    // digit on at least one side.
    static const QRegularExpression dziesietna(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = dziesietna.match(t);
    if (t.isEmpty() || !m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        powod = QStringLiteral("„%1” nie jest liczbą w zapisie JPK (same cyfry, kropka dziesiętna, bez spacji, np. 1234.50).").arg(t);
        return false;
    }
    QString calosc = m.captured(2), ulamek = m.captured(3);
    // Zeros without value go before the digits are counted: "007.1000" leaves "7" and "1", two
    // digits. "0.00" leaves both parts empty, which later convert to 0.
    while (calosc.startsWith(QLatin1Char('0')))
        calosc.remove(0, 1);
    while (ulamek.endsWith(QLatin1Char('0')))
        ulamek.chop(1);
    if (ulamek.size() > typ.poPrzecinku) {
        powod = QStringLiteral("„%1” ma za dużo cyfr po kropce (dozwolone najwyżej %2).").arg(t).arg(typ.poPrzecinku);
        return false;
    }
    if (calosc.size() + ulamek.size() > typ.cyfr) {
        powod = QStringLiteral("„%1” ma za dużo cyfr (dozwolone najwyżej %2).").arg(t).arg(typ.cyfr);
        return false;
    }
    // The program's own limits come after those of the type. A quantity of "1.23456" fits
    // TypIlosciJPK with its six places, yet is refused here instead of being rounded.
    if (ulamek.size() > 4) {
        powod = QStringLiteral("„%1”: program zapisuje kwoty i ilości z dokładnością do 4 miejsc po przecinku.").arg(t);
        return false;
    }
    if (calosc.size() > 14) {
        powod = QStringLiteral("„%1” przekracza największą kwotę, jaką program zapisuje (14 cyfr przed przecinkiem).").arg(t);
        return false;
    }
    const int64_t u = calosc.toLongLong() * Currency::Scale + ulamek.leftJustified(4, QLatin1Char('0')).toLongLong();
    kwota = Currency::fromUnits(m.captured(1) == QLatin1String("-") ? -u : u);
    return true;
}

TPolaJPK::TPolaJPK(const TXmlNode* e)
{
    // insert replaces an earlier entry of the same name, so the last child stays. The hash holds
    // bare pointers into the tree, which must outlive this object.
    for (int i = 0; e && i < e->ElementCount(); ++i)
        dzieci_.insert(NazwaLokalnaJPK(e->Elements(i)), e->Elements(i));
}

QString TPolaJPK::Tekst(const QString& nazwa) const
{
    const TXmlNode* w = Wezel(nazwa);
    return w ? w->Value.trimmed() : QString();
}

namespace {

// A missing element counts as 0, but one that is present and blank is an error. A caller for whom
// the field is mandatory has to check its presence itself.
Currency kwotaWezla(const TXmlNode* w, const QString& pole, const QString& miejsce, TTypKwotyJPK typ)
{
    if (!w)
        return Currency();
    Currency k;
    QString powod;
    if (w->Value.trimmed().isEmpty())
        powod = QStringLiteral("pole jest puste, a powinno zawierać kwotę.");
    else if (CzytajKwoteJPK(w->Value, typ, k, powod))
        return k;
    throw EPlikJPKOdrzucony(miejsce + QStringLiteral(", pole ") + pole + QStringLiteral(": ") + powod);
}

} // namespace

Currency TPolaJPK::Kwota(const QString& nazwa, const QString& miejsce, TTypKwotyJPK typ) const
{
    return kwotaWezla(Wezel(nazwa), nazwa, miejsce, typ);
}

Currency KwotaWezlaJPK(const TXmlNode* n, const QString& sciezka, const QString& miejsce, TTypKwotyJPK typ)
{
    // The whole path serves as the field's name in the message.
    return kwotaWezla(WezelJPK(n, sciezka), sciezka, miejsce, typ);
}

int LiczbaWezlaJPK(const TXmlNode* n, const QString& sciezka)
{
    const TXmlNode* w = WezelJPK(n, sciezka);
    const QString t = w ? w->Value.trimmed() : QString();
    static const QRegularExpression liczba(QStringLiteral("^\\+?[0-9]{1,14}$"));
    if (!w)
        throw EPlikJPKOdrzucony(QStringLiteral("Brakuje pola %1 z liczbą wierszy.").arg(sciezka));
    bool ok = false;
    // Fourteen digits fit in qlonglong but not always in int, hence the range test: "3000000000"
    // passes the pattern and is still refused. When the pattern fails, ok stays false.
    const qlonglong v = liczba.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
    if (!ok || v > std::numeric_limits<int>::max())
        throw EPlikJPKOdrzucony(QStringLiteral("Pole %1: „%2” nie jest liczbą wierszy.").arg(sciezka, t));
    return int(v);
}

void SprawdzLiczbeJPK(const QString& opis, const QString& pole, int zadeklarowana, int odczytana)
{
    if (zadeklarowana != odczytana)
        throw EPlikJPKOdrzucony(QStringLiteral("%1 podana w pliku (%2) to %3, a plik zawiera %4.")
                                    .arg(opis, pole)
                                    .arg(zadeklarowana)
                                    .arg(odczytana));
}

void SprawdzSumeJPK(const QString& opis, const QString& pole, Currency zadeklarowana, Currency odczytana)
{
    // Compared exactly, with no tolerance for rounding: a difference of 0.01 refuses the file.
    if (zadeklarowana != odczytana)
        throw EPlikJPKOdrzucony(QStringLiteral("%1 podana w pliku (%2) to %3, a odczytane pozycje dają %4.")
                                    .arg(opis, pole, MoneyText(true, zadeklarowana), MoneyText(true, odczytana)));
}

void WczytajPlikJPK(TXmlDocument& doc, const QString& FileName, const QString& bladOdczytu)
{
    const QString nl = QStringLiteral("\r\n");
    try {
        doc.LoadFromFile(FileName);
    } catch (const std::exception& e) {
        // The program's own Exception carries its text as a QString; other exceptions offer only
        // what(), read as UTF-8.
        const auto* w = dynamic_cast<const Exception*>(&e);
        MsgErrorAbortJoin({bladOdczytu, nl, w ? w->Message() : QString::fromUtf8(e.what())});
    }
    // Entities are never expanded: a text made of one would come in empty.
    if (!doc.DocTypeName.isEmpty())
        MsgErrorAbortJoin({bladOdczytu, nl,
                           QStringLiteral("Plik zawiera deklarację typu dokumentu (<!DOCTYPE>), w której mogą być encje zewnętrzne."), nl,
                           QStringLiteral("Pliki JPK jej nie mają. Nie importuję takiego pliku; nic nie zostało dodane.")});
}

void TPostepImportuJPK::Etap(const QString& tekst, int razem)
{
    tekst_ = tekst;
    razem_ = razem;
    // Without a valid clock Krok(0) skips the time limit, so the new text shows at once.
    // przerwany_ is not cleared: a stop in one stage holds for the next ones.
    zegar_.invalidate();
    Krok(0);
}

bool TPostepImportuJPK::Krok(int pozycja)
{
    if (przerwany_)
        return false;
    // With no progress hook the import runs on without a window and cannot be stopped here.
    if (!JPKImportHooks.Postep)
        return true;
    // A step every few tens of milliseconds keeps the window alive without slowing the import.
    if (zegar_.isValid() && zegar_.elapsed() < 40 && pozycja < razem_)
        return true;
    // Reached on the first step of a stage, after 40 ms, or at the last position, so the end is
    // shown even in a fast stage. pokazany_ is set before the hook runs, so the destructor still
    // closes the window if the hook throws.
    zegar_.start();
    pokazany_ = true;
    przerwany_ = !JPKImportHooks.Postep(pozycja, razem_, tekst_);
    return !przerwany_;
}

void TPostepImportuJPK::Zamknij()
{
    // Clearing pokazany_ makes a second call harmless, as when the destructor follows an explicit
    // Zamknij.
    if (pokazany_ && JPKImportHooks.KoniecPostepu)
        JPKImportHooks.KoniecPostepu();
    pokazany_ = false;
}
