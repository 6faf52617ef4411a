/*
 * Reads premises from the bytes of a delimited text file into TLokal objects. CzytajLokaleCSV
 * drives the rest: it checks the size, decodes the text, counts the lines, splits them, picks the
 * separator from the header and then takes the data lines one by one. Each line passes the field
 * count and number checks before a premises is made from it. A problem is reported through Blad,
 * and the premises made earlier are kept or dropped depending on its kind.
 */
#include "modules/housing/woxImportLokali.h"

#include "modules/housing/woxDef_Wspolnoty.h"
#include "core/woxLiczby.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"

#include <exception>

namespace {

const QString nl = QStringLiteral("\r\n");

// Codes 1 to 32 take in the tab, the line break characters and the space, but not NUL or the
// no-break space.
bool znakBialy(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// Line breaks of the text counted as the lines would be (CR LF, LF or CR; a break at the end
// starts no line), without making the lines.
int policzLinie(const QString& tekst)
{
    int linie = 0;
    // True while characters follow the last break, so an unfinished last line counts: "a", CR LF,
    // "b" gives 2 with or without a closing break, and an empty text gives 0.
    bool otwarta = false;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++linie;
            otwarta = false;
            if (c == QLatin1Char('\r') && i + 1 < tekst.size() && tekst.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            otwarta = true;
        }
    }
    return linie + (otwarta ? 1 : 0);
}

QStringList linieTekstu(const QString& tekst)
{
    // Must split by the same rules as policzLinie counts, since the line limit is checked on that
    // count.
    QStringList linie;
    qsizetype poczatek = 0;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        // An empty line is kept as an empty string, so positions in the list still match line
        // numbers in the file.
        linie << tekst.mid(poczatek, i - poczatek);
        if (c == QLatin1Char('\r') && i + 1 < tekst.size() && tekst.at(i + 1) == QLatin1Char('\n'))
            ++i;
        poczatek = i + 1;
    }
    if (poczatek < tekst.size())
        linie << tekst.mid(poczatek);
    return linie;
}

// The numeric columns; a value that is not a number refuses the file (an empty one is 0).
enum class RodzajLiczby { Calkowita, Powierzchnia };
struct KolumnaLiczbowa {
    const char* nazwa;
    RodzajLiczby rodzaj;
};
// Names are in lower case because they are compared exactly with the lowered header.
constexpr KolumnaLiczbowa kolumnyLiczbowe[] = {
    {"piętro", RodzajLiczby::Calkowita},  {"osób", RodzajLiczby::Calkowita},    {"licznik", RodzajLiczby::Calkowita},
    {"mianownik", RodzajLiczby::Calkowita}, {"ilość mp", RodzajLiczby::Calkowita}, {"powierzchnia", RodzajLiczby::Powierzchnia},
};

// Why the value of a numeric column cannot be taken; empty when it can.
QString bladLiczby(const QString& wartosc, RodzajLiczby rodzaj)
{
    const QString t = wartosc.trimmed();
    if (t.isEmpty())
        return QString();
    if (rodzaj == RodzajLiczby::Calkowita) {
        // toInt also fails on a value beyond the range of int, so both "3.5" and "99999999999" are
        // refused.
        bool ok = false;
        (void)t.toInt(&ok);
        return ok ? QString() : QStringLiteral("„%1” nie jest liczbą całkowitą.").arg(t);
    }
    if (!IsMoneyText(t))
        return QStringLiteral("„%1” nie jest liczbą.").arg(t);
    if (ParseMoney(t, Currency()) < Currency())
        return QStringLiteral("powierzchnia nie może być ujemna (%1).").arg(t);
    return QString();
}

} // namespace

QString KomunikatZaDuzegoPlikuLokali(qint64 rozmiar)
{
    // 9437184 bytes are shown as "9,0"; QString::number writes a point whatever the locale, hence
    // the replacement.
    return QStringLiteral("Plik jest za duży (%1 MB). Import lokali przyjmuje pliki do %2 MB.")
        .arg(QString::number(double(rozmiar) / (1024.0 * 1024.0), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')))
        .arg(MaksRozmiarPlikuLokali / (1024 * 1024));
}

QString TekstPlikuLokali(const QByteArray& dane)
{
    return DecodeTextFile(dane);
}

QStringList LiniePlikuLokali(const QByteArray& dane) { return linieTekstu(TekstPlikuLokali(dane)); }

QChar SeparatorPlikuLokali(const QString& naglowek)
{
    int przecinki = 0, sredniki = 0, tabulatory = 0;
    // A doubled quote flips this twice and so leaves it unchanged.
    bool cudzyslow = false;
    for (const QChar c : naglowek) {
        if (c == QLatin1Char('"'))
            cudzyslow = !cudzyslow;
        else if (cudzyslow)
            continue;
        else if (c == QLatin1Char(','))
            ++przecinki;
        else if (c == QLatin1Char(';'))
            ++sredniki;
        else if (c == QLatin1Char('\t'))
            ++tabulatory;
    }
    // A semicolon wins a tie with tabs but loses one with commas; a header with none of the three
    // falls through to the comma.
    if (sredniki > przecinki && sredniki >= tabulatory)
        return QLatin1Char(';');
    if (tabulatory > przecinki && tabulatory > sredniki)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

QStringList PodzielLinieLokali(const QString& s, QChar separator)
{
    const bool przecinek = separator == QLatin1Char(',');
    // A tab is itself a blank by znakBialy, so as the separator it must be exempt; otherwise "a",
    // two tabs, "b" would lose its empty middle field.
    auto pomijany = [separator](QChar c) { return znakBialy(c) && c != separator; };
    QStringList pola;
    const int n = int(s.size());
    int i = 0;
    auto pomin = [&] {
        while (i < n && pomijany(s.at(i)))
            ++i;
    };
    pomin();
    // A line of skipped characters alone gives no fields, not one empty field.
    if (i >= n)
        return pola;
    // Each pass starts with i below n, which the first s.at(i) relies on; the checks at the end of
    // the pass keep it so. With a comma the separator between fields is optional: both "a b" and
    // "a , b" give two fields.
    for (;;) {
        QString pole;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                // The text "a ""b""" in outer quotes gives a "b"; a quote never closed takes the
                // rest of the line.
                if (s.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                        pole += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                pole += s.at(i++);
            }
        } else {
            const int start = i;
            while (i < n && s.at(i) != separator && !(przecinek && znakBialy(s.at(i))))
                ++i;
            // With a semicolon, blanks do not end the field, so those before the separator are cut
            // here: "Jan Maria ;" gives "Jan Maria".
            int koniec = i;
            while (koniec > start && znakBialy(s.at(koniec - 1)))
                --koniec;
            pole = s.mid(start, koniec - start);
        }
        pola << pole;
        pomin();
        if (i >= n)
            break;
        if (s.at(i) == separator) {
            ++i;
            pomin();
            // The loop would otherwise stop without the field after a closing separator: "a,"
            // gives "a" and an empty one.
            if (i >= n) {
                pola << QString();
                break;
            }
        }
    }
    return pola;
}

QString PolaWFormieCSV(const QStringList& pola) { return pola.join(QLatin1Char(',')); }

void CzytajLokaleCSV(const QByteArray& dane, TWspolnota* wspolnota, TOdczytLokali& wynik)
{
    // The caller's result may have been used before, so it is emptied first.
    wynik.Lokale.clear();
    wynik.Blad.clear();
    wynik.PozycjiWPliku = 0;
    if (dane.size() > MaksRozmiarPlikuLokali) {
        wynik.Blad = KomunikatZaDuzegoPlikuLokali(dane.size());
        return;
    }
    const QString tekst = TekstPlikuLokali(dane);
    // Counting first lets a file over the limit be refused without building its list of lines.
    const int ileLinii = policzLinie(tekst);
    wynik.PozycjiWPliku = ileLinii - 1;
    // The header is not counted against the limit: 10001 lines pass and 10002 are refused, while
    // the message shows the count with the header.
    if (ileLinii - 1 > MaksLokaliWPliku) {
        wynik.Blad = QStringLiteral("Plik ma za dużo linii (%1). Import przyjmuje najwyżej %2 lokali jednej wspólnoty.")
                         .arg(ileLinii)
                         .arg(MaksLokaliWPliku);
        return;
    }
    const QStringList linie = linieTekstu(tekst);
    if (linie.size() < 3) {
        wynik.Blad = QStringLiteral("Plik musi zawierać więcej, niż 2 linie.");
        return;
    }
    const QChar separator = SeparatorPlikuLokali(linie.at(0));
    // The lowered names serve both the numeric column lookup and CreateZWiersza.
    const QStringList naglowek = PodzielLinieLokali(linie.at(0).toLower(), separator);
    if (naglowek.size() < 7) {
        wynik.Blad = QStringLiteral("Lista pól jest zbyt krótka.") + nl + QStringLiteral("Możliwe pola:") + nl
                     + QStringLiteral("Budynek,Klatka,Piętro,Lokal,Licznik,Mianownik,KW,Nazwa,Nazwisko,Imiona,Osób,Powierzchnia,MP,Ilość MP");
        return;
    }
    // The columns whose values must be numbers, with their place in the header.
    std::vector<std::pair<int, RodzajLiczby>> liczbowe;
    // For a header starting Budynek,Klatka,Piętro this records index 2 as a whole number; the
    // error message shows it as column 3.
    for (int k = 0; k < naglowek.size(); ++k)
        for (const KolumnaLiczbowa& kl : kolumnyLiczbowe)
            if (naglowek.at(k) == QString::fromUtf8(kl.nazwa))
                liczbowe.emplace_back(k, kl.rodzaj);
    int pominiete = 0, pierwszaPominieta = 0;
    // Index 0 is the header, so i + 1 is the line number as a user sees it.
    for (int i = 1; i < linie.size(); ++i) {
        const QStringList pola = PodzielLinieLokali(linie.at(i), separator);
        // The header has at least 7 fields, so a line with one can never match it; it is skipped
        // and only the first such line is remembered.
        if (pola.size() == 1) {
            if (++pominiete == 1)
                pierwszaPominieta = i + 1;
            continue;
        }
        // This must come before the number checks, which index pola by header position. Premises
        // already made stay in Lokale.
        if (pola.size() != naglowek.size()) {
            wynik.Blad = QStringList{QStringLiteral("Linia %1 zawiera nieprawidłową ilość pól.").arg(i + 1),
                                     QStringLiteral("Powinno być: %1 %2").arg(naglowek.size()).arg(PolaWFormieCSV(naglowek)),
                                     QStringLiteral("Jest: %1 %2").arg(pola.size()).arg(PolaWFormieCSV(pola)), linie.at(i)}
                             .join(nl);
            return;
        }
        for (const auto& [k, rodzaj] : liczbowe) {
            const QString powod = bladLiczby(pola.at(k), rodzaj);
            if (!powod.isEmpty()) {
                // A number read as 0 would go unnoticed into charges: nothing of the file is offered.
                wynik.Lokale.clear();
                wynik.Blad = QStringLiteral("Linia %1, kolumna %2 (%3): %4").arg(i + 1).arg(k + 1).arg(naglowek.at(k), powod) + nl
                             + QStringLiteral("Popraw plik i zaimportuj go ponownie. Nie zaimportowano żadnego lokalu.");
                return;
            }
        }
        try {
            wynik.Lokale.emplace_back(TLokal::CreateZWiersza(pola, naglowek, wspolnota));
        } catch (const std::exception& e) {
            // An Exception carries its own message; any other standard exception gives its what()
            // text, read as UTF-8. Earlier premises are kept here too.
            const auto* ex = dynamic_cast<const Exception*>(&e);
            wynik.Blad = ex ? ex->Message() : QString::fromUtf8(e.what());
            return;
        }
    }
    // Reached with no premises only if every data line was skipped, as when the header uses
    // semicolons and the data lines tabs: each line is then one field.
    if (wynik.Lokale.empty() && pominiete > 0)
        wynik.Blad = QStringLiteral("Nie odczytano żadnego lokalu: każda linia danych ma tylko jedno pole (pierwsza z nich to linia %1).")
                         .arg(pierwszaPominieta)
                     + nl + QStringLiteral("Sprawdź, czy pola w liniach są rozdzielone tak samo, jak w nagłówku.");
}
