/*
 * Turns plain input values into the texts, lists and positions that a main window can apply. User
 * data pass from NIPBezOzdobnikow through NIPPrawidlowy to DaneUzytkownikaKompletne and the status
 * text, so a change in the stripping affects them all. ListaZakladek writes the ";" format that
 * ModulyStartowe splits, and SameLitery decides which captions PlanMenuModulow takes for the same
 * module. Global state enters in a few places: DebugMode changes the menu captions, and an
 * installed hook answers StanNadawcyKSEF before the registry is read.
 */
#include "shell/woxStronaGlowna.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStringList.h"
#include "core/woxTeksty.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxRejestr.h"

#include <QFileInfo>

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Read once during static initialisation. Only the integer 1 switches it on; an unset variable or
// text that is not a number reads as 0.
bool DebugMode = qEnvironmentVariableIntValue("WOX_DEBUG") == 1;
bool TrybAnonimizacji = false;
// Starts with empty hooks, so a caller has to test a hook before calling it, as StanNadawcyKSEF
// does.
TGlowneOknoHooks GlowneOknoHooks;
int OstatniaMinuta = -1;

namespace {

const QString sgCrlf = QStringLiteral("\r\n");

// Without an installed check service each number counts as wrong. DaneUzytkownikaKompletne then
// accepts only natural persons.
bool sprawdzNIP(const QString& nip)
{
    return UslugiIdentyfikatorow.SprawdzNIP && UslugiIdentyfikatorow.SprawdzNIP(nip, false);
}

} // namespace

// ---- The user's own company ----

QString NIPBezOzdobnikow(const QString& NIP)
{
    // Trimming comes first so that a prefix behind leading blanks is still found. "PL" is cut only
    // at the start, in either case; " pl 123-456-32-18" becomes "1234563218".
    QString t = NIP.trimmed();
    if (t.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        t = t.mid(2);
    t.remove(QLatin1Char('-'));
    t.remove(QLatin1Char(' '));
    return t;
}

bool NIPPrawidlowy(const QString& NIP)
{
    const QString t = NIPBezOzdobnikow(NIP);
    return !t.isEmpty() && sprawdzNIP(t);
}

// A natural person may lack a valid NIP, while anyone else needs one. Name and address are
// required of both, and blanks alone do not count as content.
bool DaneUzytkownikaKompletne(const TDaneUzytkownika& Dane)
{
    if (!Dane.Jest || Dane.PusteDane)
        return false;
    if (!Dane.OsobaFizyczna && !NIPPrawidlowy(Dane.NIP))
        return false;
    return !Dane.Nazwa.trimmed().isEmpty() && !Dane.Adres.trimmed().isEmpty();
}

QString TekstKolumnyUzytkownika(const TDaneUzytkownika& Dane)
{
    return TekstKolumnyUzytkownika(Dane, DaneUzytkownikaKompletne(Dane));
}

// Takes the verdict from the caller and does not look at the data again, so the own company's
// record can overrule DaneUzytkownikaKompletne.
QString TekstKolumnyUzytkownika(const TDaneUzytkownika& Dane, bool Kompletne)
{
    if (!Kompletne)
        return QStringLiteral("Ustaw dane użytkownika!");
    const QString nazwa = Dane.Nazwa.trimmed();
    // The NIP keeps its stored dashes and prefix here; only outer blanks go. A name of exactly 36
    // characters is still shown whole, and ShortenText sees only longer ones.
    return Dane.NIP.trimmed() + QLatin1Char(' ')
           + (nazwa.size() > 36 ? ShortenText(36, nazwa, true, QStringLiteral("\n\r ,.;"), true) : nazwa);
}

// The warning reads the NIP as the status column does, without "PL", dashes and blanks: a
// valid number written "PL526-025-02-74" is no reason to warn, and the two never disagree.
bool OstrzezenieNIP(const TDaneUzytkownika& Dane) { return !NIPPrawidlowy(Dane.NIP); }

// ---- Tabs ----

QString ListaZakladek(const QStringList& Klasy)
{
    // An empty name would leave ";;" in the text, which the split in ModulyStartowe would turn
    // into a lookup of an empty name.
    QStringList niepuste;
    for (const QString& k : Klasy)
        if (!k.isEmpty())
            niepuste << k;
    return niepuste.join(QLatin1Char(';'));
}

std::vector<TModul*> ModulyStartowe(bool TakieJakOstatnio, const QString& Ostatnio, TWoxStringList* Automatyczne,
                                    bool PlikAutomatycznychIstnieje)
{
    std::vector<TModul*> lista;
    // Drops null pointers, so a saved name that finds no module is passed over, and keeps the
    // first mention of a module. With last tabs "A;B" and automatic lines B and C the result is A,
    // B, C.
    const auto dodaj = [&lista](TModul* m) {
        if (m && std::find(lista.begin(), lista.end(), m) == lista.end())
            lista.push_back(m);
    };
    TWoxApplication* app = WoxApplication();
    // Splitting an empty string would still give one empty part, hence the test before the loop.
    if (TakieJakOstatnio && !Ostatnio.isEmpty())
        for (const QString& czesc : Ostatnio.split(QLatin1Char(';')))
            dodaj(app->ModulWgNazwy(czesc));
    // The two automatic sources exclude each other: once the file exists and has lines, the
    // modules' own automatic marks are ignored, even if none of the lines finds a module.
    if (PlikAutomatycznychIstnieje && Automatyczne && Automatyczne->Count() > 0) {
        for (int i = 0; i < Automatyczne->Count(); ++i)
            dodaj(app->ModulWgNazwy(Automatyczne->Strings(i)));
    } else {
        for (TModul* m : app->ListaModulow())
            if (m->JestAutomatyczny())
                dodaj(m);
    }
    return lista;
}

// ---- Module menus ----

QString SameLitery(const QString& Tekst)
{
    // Digits, blanks and punctuation fall out but case stays, so "Raport 1" and "Raport 2" both
    // give "Raport", while "RAPORT" remains different.
    QString wynik;
    for (QChar c : Tekst)
        if (c.isLetter())
            wynik += c;
    return wynik;
}

std::vector<TMenuGrupy> PlanMenuModulow(const std::vector<TModul*>& Moduly, QStringList* Bledy)
{
    // The groups stand on the menu bar in the order of their first module in the list.
    std::vector<TMenuGrupy> grupy;
    // The last package is remembered across all groups, not per group. Modules skipped below leave
    // it untouched.
    QString poprzedniPakiet;
    bool jestPoprzedni = false;
    for (int nr = 0; nr < int(Moduly.size()); ++nr) {
        TModul* m = Moduly[size_t(nr)];
        // The try block sits inside the loop, so a module that throws costs only its own entry and
        // the rest of the menu is still planned.
        try {
            if (m->JestUkryty())
                continue;
            const QString grupa = m->Menu();
            if (grupa.isEmpty() || grupa == QLatin1String("Velto"))
                continue;
            auto* m2 = dynamic_cast<TModul2*>(m);
            TPakiet2* pakiet = m2 ? m2->PakietModulu() : nullptr;
            // Modules that are not TModul2, or have no package, share the empty identifier and so
            // count as one package when separators are chosen.
            const QString idPakietu = pakiet ? pakiet->IdWWW() : QString();
            bool separator = jestPoprzedni && idPakietu != poprzedniPakiet;
            auto it = std::find_if(grupy.begin(), grupy.end(), [&](const TMenuGrupy& g) { return g.Grupa == grupa; });
            if (it == grupy.end()) {
                grupy.push_back(TMenuGrupy{grupa, {}});
                // The iterator is taken anew because push_back may move the vector's storage. A
                // new group has nothing above its first entry, so the separator is dropped.
                it = grupy.end() - 1;
                separator = false;
            }
            const bool ulubiony = m->JestUlubiony();
            // A favourite is marked by capitals in its caption, while Nazwa in the entry keeps the
            // original spelling.
            QString podpis = ulubiony ? m->Nazwa().toUpper() : m->Nazwa();
            if (DebugMode)
                podpis += QLatin1Char('\t') + idPakietu;
            // Built from the finished caption, so capitals of a favourite and, in debug mode, the
            // letters of the package identifier take part in the comparison.
            const QString litery = SameLitery(podpis);
            const bool juzJest = std::any_of(it->Pozycje.begin(), it->Pozycje.end(), [&](const TPozycjaMenuModulu& p) {
                return !p.Separator && (SameLitery(p.Podpis) == litery || p.Numer == nr);
            });
            if (!juzJest) {
                // The separator is added only together with a real entry, so a menu never begins
                // or ends with one and two never meet.
                if (separator && !it->Pozycje.empty() && !it->Pozycje.back().Separator)
                    it->Pozycje.push_back(TPozycjaMenuModulu{true, QString(), QString(), -1, false});
                // The number is the position in the list passed in, counting skipped modules too:
                // if entry 0 is hidden, the next module still gets 1.
                it->Pozycje.push_back(TPozycjaMenuModulu{false, podpis, m->Nazwa(), nr, ulubiony});
            }
            poprzedniPakiet = idPakietu;
            jestPoprzedni = true;
        } catch (const std::exception&) {
            if (Bledy)
                *Bledy << m->Nazwa();
        }
    }
    return grupy;
}

// ---- Timers and status ----

bool CzasMowicGodzine(int Minuta, bool PelnaGodzina, bool CoPolGodziny)
{
    // Speaking every half hour includes the full hour, so either option is enough at minute 0, but
    // only CoPolGodziny counts at minute 30.
    if (Minuta == 0)
        return PelnaGodzina || CoPolGodziny;
    if (Minuta == 30)
        return CoPolGodziny;
    return false;
}

QString PodpisBanu(TDateTime Teraz, qint64 Sekundy)
{
    const QDateTime koniec = DateTimeToQDateTime(Teraz).addSecs(Sekundy);
    // Only the time of day is shown: 60 seconds seen at 23:59:30 give "00:00:30".
    return QStringLiteral("ban na KSEF do ") + koniec.time().toString(QStringLiteral("hh:mm:ss"));
}

bool InterwalBanu(qint64 Sekundy, quint32& Milisekundy)
{
    // The limit is divided instead of multiplying the seconds, so the test itself cannot overflow.
    // The largest accepted value is 4294967 s, giving 4294967000 ms; on refusal Milisekundy keeps
    // its old value.
    if (Sekundy < 0 || Sekundy > qint64(std::numeric_limits<quint32>::max()) / 1000)
        return false;
    Milisekundy = quint32(Sekundy * 1000);
    return true;
}

QString LiniaZasilania(int Zdarzenie)
{
    switch (Zdarzenie) {
    case 4: return QStringLiteral("#POWER# System przechodzi w stan uśpienia.");
    case 7: return QStringLiteral("#POWER# Użytkownik wybudził komputer ze stanu uśpienia.");
    case 10: return QStringLiteral("#POWER# Zmiana stanu zasilania.");
    case 18: return QStringLiteral("#POWER# Automatyczny powrót ze stanu uśpienia.");
    case 0x8013: return QStringLiteral("#POWER# Zmiana ustawień zasilania.");
    // Empty text marks a number without a line of its own.
    default: return QString();
    }
}

// ---- Environment ----

QString OstrzezenieEkranu(int Szerokosc, int Wysokosc, bool Skalowanie)
{
    // Both sides must be large enough: 1920 × 720 still gives the warning because of its height.
    if (Szerokosc >= 1366 && Wysokosc >= 768)
        return QString();
    QString t = QStringLiteral("Rozmiar ekranu, na którym uruchomiłeś tę aplikację, jest niewystarczający.") + sgCrlf
                + QStringLiteral("Minimalny dopuszczalny ekran: 1366 × 768") + sgCrlf + QStringLiteral("Twój ekran: ")
                + QString::number(Szerokosc) + QStringLiteral(" × ") + QString::number(Wysokosc) + sgCrlf
                + QStringLiteral("Część elementów aplikacji nie będzie widoczna.") + sgCrlf + sgCrlf;
    if (Skalowanie)
        t += sgCrlf + QStringLiteral("Masz ustawione skalowanie. Wyłącz je, aby zobaczyć prawidłowy obraz.");
    return t;
}

// ---- Commands ----

QString PodsumowanieCzasow(const QList<int>* Czasy, qint64 WersjaCache, qint64 WersjaZakupow, qint64 WersjaSprzedazy)
{
    const QString dalej = QStringLiteral("Popracuj trochę i wróć w to miejsce.");
    if (!Czasy)
        return QStringLiteral("Nie wykonywano jeszcze czynności na bazie danych, dla których można zmierzyć czas.") + sgCrlf + dalej;
    if (Czasy->isEmpty())
        return QStringLiteral("Nie zmierzono jeszcze żadnych czasów czynności na bazie danych.") + sgCrlf + dalej;
    // Summed in 64 bits, since many int durations together could exceed an int. The empty list has
    // already returned, so the division below has a divisor.
    qint64 suma = 0;
    for (int c : *Czasy)
        suma += c;
    const Currency srednia = RoundMoney(Currency::fromDouble(double(suma) / double(Czasy->size())));
    const double wartosc = srednia.toDouble();
    // A whole average is printed without decimals, others with two and the system's decimal sign:
    // 10 and 20 give "15", while 10 and 15 give "12,50" where the sign is a comma.
    const QString liczba = wartosc == std::floor(wartosc)
                               ? QString::number(qint64(wartosc))
                               : QString::number(wartosc, 'f', 2).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    return PluralText(int(Czasy->size()), QStringLiteral("operacja"), QStringLiteral("operacje"), QStringLiteral("operacji"))
           + QLatin1Char(' ') + sgCrlf + QStringLiteral(" Średni czas trwania: ") + liczba + QStringLiteral(" ms ") + sgCrlf
           + QStringLiteral(" - wersja cache: ") + QString::number(WersjaCache) + QLatin1Char(' ') + sgCrlf
           + QStringLiteral(" - wersja cache zakupów: ") + QString::number(WersjaZakupow) + QLatin1Char(' ') + sgCrlf
           + QStringLiteral(" - wersja cache sprzedaży: ") + QString::number(WersjaSprzedazy);
}

QList<TRozmiarOkna> RozmiaryOkna(int SzerokoscEkranu, int WysokoscEkranu)
{
    static const QSize rozmiary[] = {{1366, 768},  {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
                                     {1920, 1200}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3200, 1800}, {3440, 1440},
                                     {3840, 1600}, {3840, 2160}, {5120, 2160}, {7680, 4320}};
    QList<TRozmiarOkna> wynik;
    for (const QSize& r : rozmiary) {
        const QString tekst = QString::number(r.width()) + QStringLiteral(" × ") + QString::number(r.height());
        // Width and height share one int: 1366 × 768 becomes 13660768, split again by dividing by
        // 10000. This needs heights below 10000, and even 7680 × 4320 fits as 76804320.
        if (SzerokoscEkranu >= r.width() && WysokoscEkranu >= r.height())
            wynik << TRozmiarOkna{tekst, r.width() * 10000 + r.height()};
        else
            wynik << TRozmiarOkna{tekst + QStringLiteral(" (niedostępne)"), 0};
    }
    return wynik;
}

QPoint PolozenieOkna(QPoint Polozenie, QSize Rozmiar, QSize Ekran)
{
    // Each axis is decided alone, on a screen starting at 0. On a width of 1920, a 1366 wide
    // window at x 800 would end at 2166, so it moves to (1920 - 1366) / 2 = 277.
    QPoint p = Polozenie;
    if (p.x() + Rozmiar.width() > Ekran.width())
        p.setX(Rozmiar.width() > Ekran.width() ? 0 : (Ekran.width() - Rozmiar.width()) / 2);
    if (p.y() + Rozmiar.height() > Ekran.height())
        p.setY(Rozmiar.height() > Ekran.height() ? 0 : (Ekran.height() - Rozmiar.height()) / 2);
    return p;
}

// ---- The external KSeF sender ----

std::function<void(const TBanKSEF&)> HakBanuKSEF;

TNadawcaKSEF StanNadawcyKSEF()
{
    // The hook's answer is returned unchanged. The registry path below fills only the program and
    // whether its file exists, so it never reports the sender as running.
    if (GlowneOknoHooks.NadawcaKSEF)
        return GlowneOknoHooks.NadawcaKSEF();
    TNadawcaKSEF s;
    s.Program = RejestrCzytajTekst(QStringLiteral("Software\\WOX\\woxKSEF"), QStringLiteral("exe"), QString());
    s.Zainstalowany = !s.Program.isEmpty() && QFileInfo(s.Program).isFile();
    return s;
}

bool ProgramWFolderzeInstalacji(const QString& Program, const QString& FolderInstalacji)
{
    const QFileInfo plik(Program);
    // A relative path is refused because its meaning would depend on the current directory.
    if (Program.isEmpty() || !plik.isAbsolute() || !plik.isFile() || !plik.isExecutable())
        return false;
    // Canonical paths resolve links and "..", so the comparison uses the file's real place. They
    // are empty when the target does not exist, which is refused below.
    const QString prawdziwy = plik.canonicalFilePath();
    QString folder = QFileInfo(FolderInstalacji).canonicalFilePath();
    if (prawdziwy.isEmpty() || folder.isEmpty())
        return false;
    // The closing slash makes the prefix end at a folder boundary; without it "/opt/wox" would
    // also match "/opt/wox2/program".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return prawdziwy.startsWith(folder);
}
