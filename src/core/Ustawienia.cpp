/*
 * Maps numbered program options to their paths, describes the known ones and gives the program one
 * settings object, created on first use. The kind of an option is read from marks inside its path,
 * and the table of known entries relies on them whenever it stores or returns a default.
 * Ustawienia() builds the object through a hook, prepares numbering and copies some options into a
 * global cache. The short readers at the end go through that object and answer with an empty value
 * when it is unavailable. The hooks have to be installed before the first call that needs them.
 */
#include "core/Ustawienia.h"

#include "core/woxIni.h"
#include "core/woxReg.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"
#include "platform/Secrets.h"

// To be filled in before the first call to Ustawienia(). Create is required there, and its absence
// raises an exception, while ShowStatus and PrepareNumberingSeries are tested one by one and
// skipped when unset.
TUstawieniaHooks UstawieniaHooks;
// Plain copies of some options, written by UstawieniaCache(). They are a snapshot: a changed
// option reaches them when that function runs again.
TUstawieniaCache UstawieniaCached;

// Supplies the installation id that replaces [] in the paths of per-workstation options. It must
// be set before keys are built: without it the id is empty and a key ends in a bare @, which
// differs from the key built once the hook is in place.
std::function<QString()> InstallationIdHook;

namespace {

// The index is the option number, so a row must not be inserted or removed in the middle:
// FillKnownOptions() and the readers address options by these numbers. Slot 0 is null because
// numbering starts at 1, and slots 1 to 236 fill the rest of the 237. The last part of a path may
// carry a mark, i: for an integer, s: for text, h: for a hidden value; a path without a mark is a
// flag. A closing [] means one value per workstation, since WorkstationOptionKey() puts the
// installation id in its place.
const char16_t* const optionPathTable[237] = {
    nullptr,
    u"/Program/Bazy danych/Odczytaj obiekty usunięte[]", // 1
    u"/Program/Zakładki/Takie jak ostatnio[]", // 2
    u"/Program/Zakładki/s:Ostatnio[]", // 3
    u"/Program/Tabele/Filtrowanie/i:IleMiesięcy[]", // 4
    u"/Program/Tabele/Linie/Pionowe[]", // 5
    u"/Program/Tabele/Linie/Poziome[]", // 6
    u"/Program/Tabele/Linie/CzytelnaCzcionka[]", // 7
    u"/Program/Tabele/Linie/WięcejŚwiatła[]", // 8
    u"/Program/Wyświetlanie/Natywne DPI[]", // 9
    u"/Program/Ostrzegaj/przed zbyt małym ekranem[]", // 10
    u"/Program/Ostrzegaj/przed nietypowym DPI[]", // 11
    u"/Drukowanie/Skalowanie/Skaluj wydruki do DPI[]", // 12
    u"/Kopie zapasowe/i:Częstotliwość wykonywania", // 13
    u"/Kopie zapasowe/Po wykonaniu/Usuń cache WebView2", // 14
    u"/Kopie zapasowe/Po wykonaniu/Wyślij do nagrania[]", // 15
    u"/Kopie zapasowe/Po wykonaniu/Wyślij do chmury[]", // 16
    u"/Kopie zapasowe/Hasło/Zabezpiecz[]", // 17
    u"/Kopie zapasowe/Hasło/h:Hasło[]", // 18
    u"/Kopie zapasowe/Folder/s:Pierwszy[]", // 19
    u"/Kopie zapasowe/Folder/s:Drugi[]", // 20
    u"/Program/NTP/Weryfikuj czas przed wystawieniem nowego dokumentu", // 21
    u"/Online/Panel wykresu", // 22
    u"/Online/Dane kontrahenta/Zawsze pełna nazwa z REGON", // 23
    u"/Online/Dane kontrahenta/Pobieraj REGON", // 24
    u"/Online/Dane kontrahenta/Weryfikuj REGON", // 25
    u"/Online/Dane kontrahenta/Status VAT", // 26
    u"/Online/Kody pocztowe/Wyszukuj", // 27
    u"/Kontrahenci/Bank/Dokładniejsze rozpoznawanie", // 28
    u"/Online/SMS/Smeskom/Sprawdzanie salda/h:Login", // 29: no known entry, nothing reads it
    u"/Online/SMS/Smeskom/Sprawdzanie salda/h:Hasło", // 30: no known entry, nothing reads it
    u"/Etykiety/Drukarka/s:Nazwa[]", // 31
    u"/Etykiety/Narzuć wydruk w poziomie", // 32
    u"/Etykiety/Okienko ustawień drukowania", // 33
    u"/Drukowanie/PDF/Zabezpieczony przed edycją", // 34
    u"/Drukowanie/Styl/s:Styl faktur", // 35
    u"/Drukowanie/Styl/s:Styl innych druków", // 36
    u"/Email/woxMailer/s:Konto", // 37
    u"/Email/Konto/Wysyłanie/Kopia BCC/Wysyłaj", // 38
    u"/Email/Konto/Wysyłanie/Kopia BCC/s:Adres", // 39
    u"/Email/Numeruj maile", // 40
    u"/Email/Konto/Wysyłanie/EML/Zachowuj wysłane", // 41
    u"/Email/Konto/Wysyłanie/EML/Zachowuj błędne", // 42
    u"/Email/Wysyłanie/Edytuj przed", // 43
    u"/Email/Wysyłanie/s:Tekst przewodni", // 44
    u"/Faktury/Zawartość/QR", // 45
    u"/Faktury/Zawartość/QR/i:Jakość kodu", // 46
    u"/Faktury/Zawartość/QR/i:Wielkość piksela", // 47
    u"/Drukowanie/Dokumenty/Margines/i:Dolny", // 48
    u"/Drukowanie/Dokumenty/Margines/i:Lewy", // 49
    u"/Drukowanie/Dokumenty/Margines/i:Prawy", // 50
    u"/Drukowanie/Dokumenty/Margines/i:Górny", // 51
    u"/Drukowanie/Tabele/Margines/i:Dolny", // 52
    u"/Drukowanie/Tabele/Margines/i:Lewy", // 53
    u"/Drukowanie/Tabele/Margines/i:Prawy", // 54
    u"/Drukowanie/Tabele/Margines/i:Górny", // 55
    u"/Faktury/Drukowanie/Margines/i:Dolny", // 56
    u"/Faktury/Drukowanie/Margines/i:Lewy", // 57
    u"/Faktury/Drukowanie/Margines/i:Prawy", // 58
    u"/Faktury/Drukowanie/Margines/i:Górny", // 59
    u"/Drukowanie/Przelewy/s:Czcionka", // 60
    u"/Etykiety/Drukowanie/s:Czcionka", // 61
    u"/Faktury/Drukowanie/Czcionki/s:Opis", // 62
    u"/Faktury/Drukowanie/Czcionki/s:Tekst", // 63
    u"/Faktury/Drukowanie/Czcionki/s:Nagłówek", // 64
    u"/Drukowanie/Okienko adresowe/s:Czcionka", // 65
    u"/Drukowanie/Dokumenty/Czcionki/s:Opis", // 66
    u"/Drukowanie/Tabele/Czcionki/s:Tekst", // 67
    u"/Drukowanie/Tabele/Czcionki/s:Nagłówek", // 68
    u"/Drukowanie/Dokumenty/Czcionki/s:Tekst", // 69
    u"/Drukowanie/Dokumenty/Czcionki/s:Nagłówek", // 70
    u"/Drukowanie/Przelewy/i:Rozmiar czcionki", // 71
    u"/Etykiety/Drukowanie/i:Rozmiar czcionki", // 72
    u"/Faktury/Drukowanie/Czcionki/i:Rozmiar opisu", // 73
    u"/Faktury/Drukowanie/Czcionki/i:Rozmiar tekstu", // 74
    u"/Faktury/Drukowanie/Czcionki/i:Rozmiar nagłówka", // 75
    u"/Drukowanie/Okienko adresowe/i:Rozmiar czcionki", // 76
    u"/Drukowanie/Dokumenty/Czcionki/i:Rozmiar opisu", // 77
    u"/Drukowanie/Tabele/Czcionki/i:Rozmiar tekstu", // 78
    u"/Drukowanie/Tabele/Czcionki/i:Rozmiar nagłówka", // 79
    u"/Drukowanie/Dokumenty/Czcionki/i:Rozmiar tekstu", // 80
    u"/Drukowanie/Dokumenty/Czcionki/i:Rozmiar nagłówka", // 81
    u"/Faktury/Drukowanie/Czcionki/i:Kolor nagłówka", // 82
    u"/Drukowanie/Dokumenty/Czcionki/i:Kolor nagłówka", // 83
    u"/Drukowanie/Przelewy/Kursywa czcionki", // 84
    u"/Faktury/Drukowanie/Czcionki/Kursywa opisu", // 85
    u"/Drukowanie/Dokumenty/Czcionki/Kursywa opisu", // 86
    u"/Drukowanie/Tabele/Czcionki/Kursywa nagłówka", // 87
    u"/Faktury/Drukowanie/Czcionki/Pogrubienie nagłówka", // 88
    u"/Drukowanie/Dokumenty/Czcionki/Pogrubienie nagłówka", // 89
    u"/Magazyn/Ruchy/Dodatkowe ruchy według kodu", // 90
    u"/Magazyn/Magazyny/s:Nazwy", // 91
    u"/Magazyn/Magazyny/s:Wylaczone", // 92
    u"/Magazyn/Towary/Wyświetlanie/Tylko dostępne[]", // 93
    u"/Magazyn/Towary/Sprzedaż/Ostrzegaj jeśli poniżej ceny zakupu", // 94
    u"/Magazyn/Towary/Obliczenia/Dynamiczna cena zakupu", // 95
    u"/Magazyn/Towary/Obliczenia/Dynamiczna cena zakupu/Uwzględnij towary z tym samym kodem", // 96
    u"/Faktury/Paragony/Numerowanie/Data dzienna", // 97
    u"/Program/Numerowanie/Weryfikacja/i:Ilość dni weryfikacji", // 98
    u"/Produkcja/Produkt/Kolumny/Koszty[]", // 99
    u"/Serwis/Kolumny/Szczegóły[]", // 100
    u"/Serwis/Kolumny/Gwarancja[]", // 101
    u"/Umowy/Kolumny/Podsumowanie[]", // 102
    u"/Umowy/Kolumny/PPK[]", // 103
    u"/Umowy/Kolumny/Koszt razem[]", // 104
    u"Księgowanie/Środki trwałe/Kolumny/Nabycie[]", // 105
    u"Księgowanie/Środki trwałe/Kolumny/Zakup[]", // 106
    u"Księgowanie/Środki trwałe/Kolumny/Ulepszenia[]", // 107
    u"Księgowanie/Środki trwałe/Kolumny/Amortyzacja[]", // 108
    u"Księgowanie/Środki trwałe/Kolumny/Likwidacja[]", // 109
    u"Księgowanie/Środki trwałe/Kolumny/Sprzedaż[]", // 110
    u"/Raporty/Zyski i straty/Ustawienia/Wykres[]", // 111
    u"/Raporty/Zyski i straty/Ustawienia/Dokument[]", // 112
    u"/Raporty/Zyski i straty/Ustawienia/Grupa[]", // 113
    u"/Raporty/Zyski i straty/Ustawienia/Podgrupa[]", // 114
    u"/Raporty/Zyski i straty/Ustawienia/Towar[]", // 115
    u"/Raporty/Zyski i straty/Ustawienia/tylkoGUID[]", // 116
    u"/Raporty/Dossier/Wykres[]", // 117
    u"/Raporty/Dossier/tylkoGUID[]", // 118
    u"/Raporty/Wykresy/Ustawienia/Ilosciowo[]", // 119
    u"/Raporty/Wykresy/Ustawienia/Brutto[]", // 120
    u"/Raporty/Wykresy/Ustawienia/Stos[]", // 121
    u"/Raporty/Wykresy/Ustawienia/WykresOdwrotny[]", // 122
    u"/Waluty/Kursy/Wykres[]", // 123
    u"/Oferty/Pokaż/Tylko ważne[]", // 124
    u"/Oferty/Pokaż/Tylko oczekujące[]", // 125
    u"/Program/Mowa/Powiedz/Asynchronicznie[]", // 126
    u"/Program/Mowa/Powiedz/Szybciej[]", // 127
    u"/Program/Mowa/Powiedz/Czytaj całą listę pozycji dokumentu[]", // 128
    u"/Program/Mowa/Powiedz/Czytaj komunikaty[]", // 129
    u"/Program/Mowa/Powiedz/Pełna godzina[]", // 130
    u"/Program/Mowa/Powiedz/Co pół godziny[]", // 131
    u"/Faktury/Zawartość/Adres dostawy", // 132
    u"/Logo/Stopka firmy/Centrowanie", // 133
    u"/Faktury/Zawartość/Daty/Cyfrowo", // 134
    u"/Faktury/Zawartość/Daty/Urzędowo", // 135
    u"/Faktury/Zawartość/Daty/Windows długi format", // 136
    u"/Faktury/Zawartość/Daty/Windows krótki format", // 137
    u"/Faktury/Domyślnie/s:Forma płatności", // 138
    u"/Faktury/Domyślnie/i:Księgowanie do ryczałtu", // 139
    u"/Faktury/Domyślnie/i:Termin płatności (dni)", // 140
    u"/Faktury/Drukarka fiskalna/Brak", // 141
    u"/Faktury/Drukarka fiskalna/Novitus", // 142
    u"/Faktury/Drukarka fiskalna/s:Port", // 143
    u"/Faktury/Drukarka fiskalna/Posnet", // 144
    u"/Faktury/Drukarka fiskalna/Zewnętrzna", // 145
    u"/Magazyn/Drukowanie/Ceny/Na MM", // 146
    u"/Magazyn/Drukowanie/Ceny/Na PZ", // 147
    u"/Magazyn/Drukowanie/Ceny/Na WZ", // 148
    u"/Faktury/Zawartość/Pozycje/CN", // 149
    u"/Faktury/Zawartość/Czego dotyczy", // 150
    u"/Faktury/Zawartość/Pozycje/EAN", // 151
    u"/Faktury/Zawartość/Pozycje/Opis towaru", // 152
    u"/Faktury/Zawartość/Pozycje/KGO", // 153
    u"/Faktury/Zawartość/ID kontrahenta", // 154
    u"/Faktury/Zawartość/GTU", // 155
    u"/Faktury/Zawartość/Indeks dostawcy", // 156
    u"/Faktury/Zawartość/Kurs waluty", // 157
    u"/Logo/Drukowanie", // 158
    u"/Logo/Dolne/Drukowanie", // 159
    u"/Logo/Górne/Drukowanie", // 160
    u"/Faktury/Zawartość/Pełne przeliczenie waluty", // 161
    u"/Faktury/Zawartość/SN", // 162
    u"/Logo/Stopka firmy/Drukuj", // 163
    u"/Magazyn/Drukowanie/Waga na WZ i PZ", // 164
    u"/Faktury/Zawartość/Data sprzedaży zawsze", // 165
    u"/Drukowanie/Dokumenty/Dziurki dziurkacza", // 166
    u"/Faktury/Drukowanie/Nowy mechanizm", // 167
    u"/Faktury/Zawartość/Typ dokumentu poniżej numeru", // 168
    u"/Faktury/Zawartość/Nazwisko wystawcy", // 169
    u"/Faktury/Zawartość/Informacja o dokonanych wpłatach", // 170
    u"/Faktury/Drukowanie/Linie pionowe", // 171
    u"/Faktury/Drukowanie/Linie pionowe zewnętrzne", // 172
    u"/Faktury/Zawartość/Informacja o sposobie wyliczenia ceny", // 173
    u"/Faktury/Drukowanie/Podsumowanie po lewej", // 174
    u"/Faktury/Domyślnie/Ceny brutto", // 175
    u"/Faktury/Drukowanie/Dziurki dziurkacza", // 176
    u"/Faktury/Domyślnie/Metoda kasowa", // 177
    u"/Faktury/Domyślnie/VAT dla każdej pozycji", // 178
    u"/Faktury/Drukarka fiskalna/Spowolnienie transmisji", // 179
    u"/Faktury/Zawartość/Wielki napis ZAPŁACONO", // 180
    u"/Program/Terminarz/Umawianie/Godziny pracy/i:Do", // 181
    u"/Program/Terminarz/Umawianie/Godziny pracy/i:Od", // 182
    u"/Faktury/Drukarka fiskalna/s:Adres IP", // 183
    u"/Logo/Wyrównanie/Do lewej", // 184
    u"/Logo/Wyrównanie/Do prawej", // 185
    u"/Logo/Wyrównanie/Centrowanie", // 186
    u"/Logo/s:Plik logo", // 187
    u"/Logo/Dolne/s:Plik logo", // 188
    u"/Logo/Górne/s:Plik logo", // 189
    u"/Logo/Drukowanie/Na fakturach", // 190
    u"/Logo/Drukowanie/Na stronach adresowych", // 191
    u"/Logo/Drukowanie/Na zleceniach", // 192
    u"/Logo/Wyrównanie/Rozciągnij", // 193
    u"/Drukowanie/Strony adresowe/Adres/Miasto wielkimi literami", // 194
    u"/Drukowanie/Poczta papierowa/Zbiorówka/s:Numer umowy", // 195
    u"/Logo/Drukowanie/i:Odstęp", // 196
    u"/Drukowanie/Strony adresowe/Okienko/Dolne", // 197
    u"/Drukowanie/Strony adresowe/Okienko/Z lewej", // 198
    u"/Drukowanie/Strony adresowe/Okienko/Z prawej", // 199
    u"/Faktury/Drukarka fiskalna/Paragon/Nazwa towaru/i:Ilość znaków", // 200
    u"/Faktury/Zawartość/Pełne dane nabywcy", // 201
    u"/Faktury/Zawartość/Pełne dane sprzedawcy", // 202
    u"/Faktury/Drukowanie/Płatność na dole", // 203
    u"/Logo/Poddruk w tle/s:Papier firmowy", // 204
    u"/Logo/Poddruk w tle/Papier firmowy", // 205
    u"/Faktury/Drukarka fiskalna/s:Port IP", // 206
    u"/Faktury/Drukarka fiskalna/Protokół thermal w standardzie Mazovia", // 207
    u"/Program/Terminarz/Umawianie/Umawiaj także w soboty", // 208
    u"/Drukowanie/Strony adresowe/Okienko/Przesunięcie/i:W poziomie", // 209
    u"/Drukowanie/Strony adresowe/Okienko/Przesunięcie/i:W pionie", // 210
    u"/Logo/Wyrównanie/i:Skalowanie", // 211
    u"/Program/Terminarz/Umawianie/Godziny pracy/i:Soboty do", // 212
    // the Saturday start has a path of its own, so it is not read and written as the end
    u"/Program/Terminarz/Umawianie/Godziny pracy/i:Soboty od", // 213
    u"/Faktury/Domyślnie/s:Stopka firmy", // 214
    u"/Drukowanie/Strony adresowe/Koperta/B5", // 215
    u"/Drukowanie/Strony adresowe/Koperta/C5", // 216
    u"/Drukowanie/Strony adresowe/Koperta/DL", // 217
    u"/Drukowanie/Tabele/Dziurki dziurkacza", // 218
    u"/Faktury/Drukarka fiskalna/Połączenie po IP", // 219
    u"/Faktury/Domyślnie/s:Tekst na dole faktury", // 220
    u"/Faktury/Drukarka fiskalna/Paragon/s:Dodatkowy tekst", // 221
    u"/Program/Terminarz/Umawianie/i:Odstęp", // 222
    u"/Program/Wyświetlanie/Ukryj moduły puste[]", // 223
    u"/Faktury/Drukowanie/Waluta w nagłówku", // 224
    u"/Faktury/Drukowanie/Wariant/Krótki", // 225
    u"/Faktury/Drukowanie/Wariant/Strona adresowa", // 226
    u"/Program/Rozliczenia/Wezwania do zapłaty/Dodatkowy tekst/s:Na dole", // 227
    u"/Program/Rozliczenia/Wezwania do zapłaty/Dodatkowy tekst/s:U góry", // 228
    u"/Program/Terminarz/Umawianie/s:Dni wolne", // 229
    u"/Księgowanie/Książka/Domyślnie/s:Zasysaj sprzedaż jako", // 230
    u"/Księgowanie/Książka/Domyślnie/Zasysaj sprzedaż z opisem domyślnym", // 231
    u"/Faktury/Drukowanie/Zawsze na całej stronie", // 232
    u"/Drukowanie/Poczta papierowa/Zbiorówka/Pozycje/Kod kreskowy", // 233
    u"/Drukowanie/Poczta papierowa/Zbiorówka/Pozycje/Krótki numer listu poleconego", // 234
    u"/Program/Warsztat/Domyślnie/Zlecenia w cenach brutto", // 235
    u"/Program/Terminarz/Pokazuj zlecenia", // 236
};

// A static inside a function is built on the first call, so the table is usable even while globals
// of other source files are still being initialised. Entries are appended to a vector, so a
// reference to one of them may dangle after a later AddKnownOption(); keep the index or a copy
// instead.
QVector<TZnanaOpcja>& knownOptionTable()
{
    static QVector<TZnanaOpcja> table;
    return table;
}

// Kept apart from the table because a non-empty table does not prove that the fill has run:
// AddKnownOption() can be called from outside before it.
bool& knownOptionsFilled()
{
    static bool filled = false;
    return filled;
}

// Returns a reference to the pointer itself, so Ustawienia() can store the new object through it
// and ReleaseUstawienia() can set it back to null.
TUstawieniaBase*& ustawieniaObject()
{
    static TUstawieniaBase* object = nullptr;
    return object;
}

// An unset hook gives an empty id instead of a failed call; WorkstationOptionName() has a guard
// for that case.
QString ustawieniaInstallationId() { return InstallationIdHook ? InstallationIdHook() : QString(); }

// The kind tests look for the slash together with the mark, so a colon elsewhere in a name does
// not count. A path that matches none of the three tests is treated as a flag, and this includes
// the empty path of an unknown number.
bool optionIsInteger(const QString& path) { return path.contains(QLatin1String("/i:")); }
// The integer mark wins if a path should hold both, which keeps the integer and text kinds
// exclusive whatever order callers test them in.
bool optionIsText(const QString& path) { return !optionIsInteger(path) && path.contains(QLatin1String("/s:")); }
bool optionIsHidden(const QString& path) { return path.contains(QLatin1String("/h:")); }

// Returns the position in the table, not the option number, or -1. The two differ: after a plain
// fill option 28 sits at index 27, but option 31 sits at index 28, because 29 and 30 have no
// entry. It does not start the fill, which lets AddKnownOption() use it while the table is still
// being built.
int KnownOptionByNumberRaw(int option)
{
    const QVector<TZnanaOpcja>& t = knownOptionTable();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].Opcja == option)
            return i;
    return -1;
}

// Text goes through the ini reader because QVariant has its own idea of truth: it takes every text
// as true except an empty one, "0" and "false". Numbers and real booleans keep the QVariant
// conversion, so 0 is false and 3 is true.
bool ustawieniaVariantAsFlag(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return IniTextToBool(v.toString());
    return v.toBool();
}

} // namespace

// The number is checked before the table is touched, and an unknown one gives an empty string,
// which callers receive in place of an error. The upper bound is MaxOptionNumber and not the array
// size, so that constant must not go above 236, the last index of the table.
QString OptionPath(int Option)
{
    if (Option < 1 || Option > MaxOptionNumber || !optionPathTable[Option])
        return QString();
    return QString::fromUtf16(optionPathTable[Option]);
}

// Fills the table first, so a caller does not have to care whether the settings object already
// exists. The reference is to the live table, which later additions change.
const QVector<TZnanaOpcja>& ZnaneOpcje()
{
    FillKnownOptions();
    return knownOptionTable();
}

// The first entry for a number wins and a later one is dropped without notice. An entry added from
// outside before the fill therefore replaces the built-in default, while one added after it has no
// effect if the number is already there. The default lands in one field chosen by the kind of the
// path, and KnownOptionDefault() tests the kinds in the same order to find it again.
void AddKnownOption(int Option, const QString& Kind, const QString& Section, const QString& Key, const QVariant& Default)
{
    if (KnownOptionByNumberRaw(Option) >= 0)
        return;
    TZnanaOpcja e;
    // The number is stored in eight bits, so option numbers must stay at or below 255. 236 still
    // fits, but 256 would be stored as 0 and the duplicate test above could not find it again.
    e.Opcja = quint8(Option);
    e.Sciezka = OptionPath(Option);
    e.Zrodlo = Kind;
    e.Sekcja = Section;
    e.Klucz = Key;
    if (optionIsInteger(e.Sciezka)) {
        // A Bool default becomes 1 or 0, anything else passes through text: 12 turns into "12" and
        // back into 12, while text that is not a whole number gives 0 without an error.
        e.DomyslnaLiczba = Default.typeId() == QMetaType::Bool ? int(Default.toBool()) : Default.toString().toInt();
    } else if (optionIsText(e.Sciezka)) {
        // A Bool given for a text option is written as the word True or False, with a capital
        // letter, where QVariant itself would give lower case.
        e.DomyslnyTekst = Default.typeId() == QMetaType::Bool ? (Default.toBool() ? QStringLiteral("True")
                                                                                   : QStringLiteral("False"))
                                                              : Default.toString();
    } else if (!optionIsHidden(e.Sciezka)) {
        // Only flags get here. A hidden option keeps no default at all, so whatever was passed for
        // it is dropped and KnownOptionDefault() answers with an invalid QVariant.
        e.DomyslnaFlaga = ustawieniaVariantAsFlag(Default);
    }
    knownOptionTable().append(e);
}

// Registers the built-in options once; later calls return at the flag. The arguments are the
// option number, the kind of source an older value is read from, the section, the key and the
// default. Changing a default here changes what KnownOptionDefault() reports, and also what
// KnownOptionFormerValue() falls back to when the source holds nothing.
void FillKnownOptions()
{
    if (knownOptionsFilled())
        return;
    // Set before the first entry is added, so a lookup that comes back here during the fill
    // returns at once instead of starting a second one.
    knownOptionsFilled() = true;
    // An empty kind means there is no other place to read a value from, and
    // KnownOptionFormerValue() then returns the default itself.
    AddKnownOption(1, QString(), QString(), QString(), false);
    AddKnownOption(2, QString(), QString(), QString(), false);
    AddKnownOption(3, QString(), QString(), QString(), QString());
    AddKnownOption(4, QString(), QString(), QString(), 12);
    AddKnownOption(5, QString(), QString(), QString(), true);
    AddKnownOption(6, QString(), QString(), QString(), true);
    AddKnownOption(7, QString(), QString(), QString(), false);
    AddKnownOption(8, QString(), QString(), QString(), true);
    AddKnownOption(9, QString(), QString(), QString(), false);
    AddKnownOption(10, QString(), QString(), QString(), true);
    AddKnownOption(11, QString(), QString(), QString(), true);
    AddKnownOption(12, QString(), QString(), QString(), false);
    AddKnownOption(13, QString(), QString(), QString(), 3);
    AddKnownOption(14, QString(), QString(), QString(), false);
    AddKnownOption(15, QString(), QString(), QString(), false);
    AddKnownOption(16, QString(), QString(), QString(), false);
    AddKnownOption(17, QString(), QString(), QString(), false);
    // The path of option 18 has the h: mark, so an invalid QVariant is passed: AddKnownOption()
    // would ignore any default given here.
    AddKnownOption(18, QString(), QString(), QString(), QVariant());
    AddKnownOption(19, QString(), QString(), QString(), QString());
    AddKnownOption(20, QString(), QString(), QString(), QString());
    AddKnownOption(21, QString(), QString(), QString(), true);
    AddKnownOption(22, QString(), QString(), QString(), true);
    AddKnownOption(23, QString(), QString(), QString(), false);
    // For the EXE kind the section argument holds the name of the ini entry and the key stays
    // empty. KnownOptionFormerValue() supplies the real ini section, so option 24 is read as
    // RegonOnline in the section Opcje, with true as the fallback. Putting the name into the key
    // argument would make the lookup use an empty name.
    AddKnownOption(24, QStringLiteral("EXE"), QStringLiteral("RegonOnline"), QString(), true);
    AddKnownOption(25, QString(), QString(), QString(), false);
    AddKnownOption(26, QStringLiteral("EXE"), QStringLiteral("SprawdzStatusVAT"), QString(), true);
    AddKnownOption(27, QStringLiteral("EXE"), QStringLiteral("KodyOnline"), QString(), true);
    AddKnownOption(28, QString(), QString(), QString(), true);
    // The REG kind also carries its value name in the section argument. Numbers 29 and 30 are
    // skipped before this entry, so from here on the table index is three less than the option
    // number, not one less.
    AddKnownOption(31, QStringLiteral("REG"), QStringLiteral("opDymoDrukarka"), QString(), QString());
    AddKnownOption(32, QString(), QString(), QString(), false);
    AddKnownOption(33, QString(), QString(), QString(), true);
    AddKnownOption(34, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("ZabezpieczonyPDF"), true);
    // For the SRA kind both arguments are used, first the section with its leading hyphen and then
    // the key. Together they form the address of the older value, so neither may be altered to
    // match the wording of the path.
    AddKnownOption(35, QString(), QString(), QString(), QString());
    AddKnownOption(36, QString(), QString(), QString(), QString());
    AddKnownOption(37, QString(), QString(), QString(), QString());
    AddKnownOption(38, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("EmailBCCDoMnie"), false);
    AddKnownOption(39, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("EmailBCC"), QString());
    AddKnownOption(40, QString(), QString(), QString(), false);
    AddKnownOption(41, QString(), QString(), QString(), false);
    AddKnownOption(42, QString(), QString(), QString(), false);
    AddKnownOption(43, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("Email_Edytowanie"), true);
    AddKnownOption(44, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("Email_TekstPrzewodni"), QString());
    AddKnownOption(45, QString(), QString(), QString(), true);
    AddKnownOption(46, QString(), QString(), QString(), 3);
    AddKnownOption(47, QString(), QString(), QString(), 1);
    AddKnownOption(48, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("DolnyMargines"), 15);
    // Three sets of margins follow, for documents, tables and invoices, each in the order bottom,
    // left, right, top. The first two sets share the section -Druki and are told apart by the
    // Tabele prefix of the key; the invoice set lies in -Faktury.
    AddKnownOption(49, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("LewyMargines"), 25);
    AddKnownOption(50, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("PrawyMargines"), 10);
    AddKnownOption(51, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("GornyMargines"), 25);
    AddKnownOption(52, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TabeleDolnyMargines"), 10);
    AddKnownOption(53, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TabeleLewyMargines"), 20);
    AddKnownOption(54, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TabelePrawyMargines"), 5);
    AddKnownOption(55, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TabeleGornyMargines"), 20);
    AddKnownOption(56, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DolnyMarginesFaktury"), 15);
    AddKnownOption(57, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LewyMarginesFaktury"), 25);
    AddKnownOption(58, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("PrawyMarginesFaktury"), 15);
    AddKnownOption(59, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("2GornyMarginesFaktury"), 25);
    // The leading 2 is part of the key, as is the spelling of PlatnoscDomyslnie.Frma further down.
    // Keys are passed on exactly as written, so a tidier spelling would address a different value
    // and the default would be used.
    AddKnownOption(60, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("CzerwoneDruki"), QStringLiteral("Segoe UI"));
    AddKnownOption(61, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("DYMOfont"), QStringLiteral("Segoe UI"));
    AddKnownOption(62, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("OpisFont"), QStringLiteral("Segoe UI"));
    AddKnownOption(63, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("TextFont"), QStringLiteral("Segoe UI"));
    AddKnownOption(64, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("TitleFont"), QStringLiteral("Segoe UI"));
    AddKnownOption(65, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("OkienkoFont"), QStringLiteral("Segoe UI"));
    AddKnownOption(66, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("OpisFont"), QStringLiteral("Segoe UI"));
    AddKnownOption(67, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("BTableFont"), QStringLiteral("Segoe UI"));
    // The path and the source section need not agree. The table fonts 67, 68, 78, 79 and 87 have
    // paths under Drukowanie but older values in -Faktury, while option 224 has a path under
    // Faktury and its older value in -Druki. Do not derive one from the other.
    AddKnownOption(68, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("BTableHeaderFont"), QStringLiteral("Segoe UI"));
    AddKnownOption(69, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TextFont"), QStringLiteral("Segoe UI"));
    AddKnownOption(70, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TitleFont"), QStringLiteral("Segoe UI"));
    AddKnownOption(71, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("CzerwoneDruki_Size"), 10);
    // Font sizes are integer options with keys of their own, made from the key of the font name
    // and _Size, so a name and its size are read separately and either may fall back alone.
    AddKnownOption(72, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("DYMOfont_Size"), 9);
    AddKnownOption(73, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("OpisFont_Size"), 8);
    AddKnownOption(74, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("TextFont_Size"), 8);
    AddKnownOption(75, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("TitleFont_Size"), 12);
    AddKnownOption(76, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("OkienkoFont_Size"), 10);
    AddKnownOption(77, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("OpisFont_Size"), 8);
    AddKnownOption(78, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("BTableFont_Size"), 8);
    AddKnownOption(79, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("BTableHeaderFont_Size"), 8);
    AddKnownOption(80, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TextFont_Size"), 8);
    AddKnownOption(81, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TitleFont_Size"), 12);
    AddKnownOption(82, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("TitleFont_Color"), 0);
    AddKnownOption(83, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TitleFont_Color"), 0);
    AddKnownOption(84, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("CzerwoneDruki"), false);
    // Options 84 to 89 repeat the section and key of a font name: 84 that of 60, 85 of 62, 86 of
    // 66, 87 of 68, 88 of 64 and 89 of 70. What separates them is the kind: the name has the s:
    // mark and goes to the text reader, the style has no mark and goes to the boolean reader.
    // Adding or removing a mark in such a path would switch the reader.
    AddKnownOption(85, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("OpisFont"), false);
    AddKnownOption(86, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("OpisFont"), false);
    AddKnownOption(87, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("BTableHeaderFont"), false);
    AddKnownOption(88, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("TitleFont"), false);
    AddKnownOption(89, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TitleFont"), false);
    AddKnownOption(90, QString(), QString(), QString(), false);
    AddKnownOption(91, QString(), QString(), QString(), QString());
    AddKnownOption(92, QString(), QString(), QString(), QString());
    AddKnownOption(93, QString(), QString(), QString(), false);
    AddKnownOption(94, QString(), QString(), QString(), true);
    AddKnownOption(95, QString(), QString(), QString(), true);
    AddKnownOption(96, QString(), QString(), QString(), true);
    AddKnownOption(97, QString(), QString(), QString(), true);
    AddKnownOption(98, QString(), QString(), QString(), 90);
    AddKnownOption(99, QString(), QString(), QString(), false);
    AddKnownOption(100, QString(), QString(), QString(), false);
    AddKnownOption(101, QString(), QString(), QString(), false);
    AddKnownOption(102, QString(), QString(), QString(), false);
    AddKnownOption(103, QString(), QString(), QString(), false);
    AddKnownOption(104, QString(), QString(), QString(), true);
    // The paths of options 105 to 110 begin without a slash, unlike the others.
    // KnownOptionByPath() compares whole strings, so a caller has to give them in exactly that
    // form.
    AddKnownOption(105, QString(), QString(), QString(), true);
    AddKnownOption(106, QString(), QString(), QString(), false);
    AddKnownOption(107, QString(), QString(), QString(), false);
    AddKnownOption(108, QString(), QString(), QString(), true);
    AddKnownOption(109, QString(), QString(), QString(), false);
    AddKnownOption(110, QString(), QString(), QString(), false);
    AddKnownOption(111, QString(), QString(), QString(), false);
    AddKnownOption(112, QString(), QString(), QString(), false);
    AddKnownOption(113, QString(), QString(), QString(), false);
    AddKnownOption(114, QString(), QString(), QString(), false);
    AddKnownOption(115, QString(), QString(), QString(), false);
    AddKnownOption(116, QString(), QString(), QString(), false);
    AddKnownOption(117, QString(), QString(), QString(), false);
    AddKnownOption(118, QString(), QString(), QString(), false);
    AddKnownOption(119, QString(), QString(), QString(), false);
    AddKnownOption(120, QString(), QString(), QString(), false);
    AddKnownOption(121, QString(), QString(), QString(), false);
    AddKnownOption(122, QString(), QString(), QString(), false);
    AddKnownOption(123, QString(), QString(), QString(), true);
    AddKnownOption(124, QString(), QString(), QString(), false);
    AddKnownOption(125, QString(), QString(), QString(), false);
    AddKnownOption(126, QString(), QString(), QString(), true);
    AddKnownOption(127, QString(), QString(), QString(), false);
    AddKnownOption(128, QString(), QString(), QString(), false);
    AddKnownOption(129, QString(), QString(), QString(), false);
    AddKnownOption(130, QString(), QString(), QString(), false);
    AddKnownOption(131, QString(), QString(), QString(), false);
    AddKnownOption(132, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("AdresDostawyNaFakturze"), false);
    AddKnownOption(133, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("CentrujStopkeFirmy"), true);
    // The four date styles 134 to 137 are separate flags and just one of them, 135, is on by
    // default. Nothing in this table keeps them exclusive, so code that turns one on has to turn
    // the others off if a single choice is wanted.
    AddKnownOption(134, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DataCyfrowo"), false);
    AddKnownOption(135, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DataUrzedowo"), true);
    AddKnownOption(136, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DataWindowsLong"), false);
    AddKnownOption(137, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DataWindowsShort"), false);
    AddKnownOption(138, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("PlatnoscDomyslnie.Frma"), QStringLiteral("gotówką"));
    AddKnownOption(139, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DomyslnyRyczalt"), 1);
    AddKnownOption(140, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("PlatnoscDomyslnie.IleDni"), 14);
    // The choice of fiscal printer is also spread over separate flags, 141, 142, 144 and 145. The
    // one for no printer is the one that starts on, so no printer is selected by default.
    AddKnownOption(141, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukarkaFiskalnaBrak"), true);
    AddKnownOption(142, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukarkaFiskalnaNovitus"), false);
    AddKnownOption(143, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukarkaFiskalnaPort"), QStringLiteral("COM1"));
    AddKnownOption(144, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukarkaFiskalnaPosnet"), false);
    AddKnownOption(145, QString(), QString(), QString(), false);
    AddKnownOption(146, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujCenyNaMM"), false);
    AddKnownOption(147, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujCenyNaPZ"), false);
    AddKnownOption(148, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujCenyNaWZ"), false);
    AddKnownOption(149, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujCN"), false);
    AddKnownOption(150, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujCzegoDotyczyFaktura"), true);
    AddKnownOption(151, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujKodyTowarow"), false);
    AddKnownOption(152, QString(), QString(), QString(), true);
    AddKnownOption(153, QString(), QString(), QString(), true);
    AddKnownOption(154, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujIDkontrahenta"), false);
    AddKnownOption(155, QString(), QString(), QString(), true);
    AddKnownOption(156, QString(), QString(), QString(), true);
    AddKnownOption(157, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujKursNaFakturze"), true);
    AddKnownOption(158, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujLogoFirmy"), false);
    AddKnownOption(159, QString(), QString(), QString(), false);
    AddKnownOption(160, QString(), QString(), QString(), false);
    AddKnownOption(161, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujPelnePrzeliczenie"), false);
    AddKnownOption(162, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujSNtowaru"), false);
    AddKnownOption(163, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujStopkeFirmy"), false);
    AddKnownOption(164, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("DrukujWageNaWZPZ"), false);
    AddKnownOption(165, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FaDrukujZawszeDateSprzedazy"), false);
    AddKnownOption(166, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("Dziurki Dziurkacza"), true);
    AddKnownOption(167, QString(), QString(), QString(), true);
    AddKnownOption(168, QString(), QString(), QString(), true);
    AddKnownOption(169, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FaDrukujNazwiskoWystawcy"), false);
    AddKnownOption(170, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FaDrukujZaplacono"), true);
    AddKnownOption(171, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FakturaDrukujLiniePionowe"), false);
    AddKnownOption(172, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FakturaDrukujLiniePionoweZewn"), false);
    AddKnownOption(173, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FakturaInfoOCenach"), false);
    AddKnownOption(174, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FakturaPodsumowaniezLewejStrony"), false);
    AddKnownOption(175, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FakturyBrutto"), false);
    AddKnownOption(176, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FakturyDziurkiDziurkacza"), true);
    AddKnownOption(177, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FakturyMetodaKasowa"), false);
    AddKnownOption(178, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FakturyVATdlaKazdejPozycji"), false);
    AddKnownOption(179, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("FiskalneSpowolnienie"), true);
    AddKnownOption(180, QString(), QString(), QString(), false);
    // working hours are hhmm: the day runs from 9:00 to 19:00, Saturdays from 9:00 to 17:00
    AddKnownOption(181, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("GodzinyDo"), 1900);
    AddKnownOption(182, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("GodzinyOd"), 900);
    AddKnownOption(183, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("NovitusIP"), QString());
    // Alignment of the logo is again a set of flags, with the centre, 186, as the default.
    // Stretching, option 193, is a flag of its own and starts off.
    AddKnownOption(184, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LogoDoLewej"), false);
    AddKnownOption(185, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LogoDoPrawej"), false);
    AddKnownOption(186, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LogoDoSrodka"), true);
    AddKnownOption(187, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LogoFirmy"), QString());
    AddKnownOption(188, QString(), QString(), QString(), QString());
    AddKnownOption(189, QString(), QString(), QString(), QString());
    AddKnownOption(190, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LogoNaFakturach"), true);
    AddKnownOption(191, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LogoNaStronachAdresowych"), false);
    AddKnownOption(192, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LogoNaZleceniach"), true);
    AddKnownOption(193, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("LogoRozciagnij"), false);
    AddKnownOption(194, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("MiastoWielkimiLiterami"), false);
    AddKnownOption(195, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("NumerUmowyNaZbiorowce"), QString());
    AddKnownOption(196, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("OdstepLogo"), 3);
    // Of the three window positions the right one, 199, is the default. The envelope sizes 215 to
    // 217 differ from this pattern: all three start off, so code reading them has to cope with no
    // size chosen.
    AddKnownOption(197, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("OkienkoDolne"), false);
    AddKnownOption(198, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("OkienkoLewe"), false);
    AddKnownOption(199, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("OkienkoPrawe"), true);
    AddKnownOption(200, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("ParagonFiskalnyObcinajNazweTowaru"), 40);
    AddKnownOption(201, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("PelneDaneNabywcy"), false);
    AddKnownOption(202, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("PelneDaneSprzedawcy"), false);
    AddKnownOption(203, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("PlatnoscNaDole"), false);
    AddKnownOption(204, QString(), QString(), QString(), QString());
    AddKnownOption(205, QString(), QString(), QString(), false);
    // The IP port has the s: mark, so it is kept and read as text, and its default is written as
    // text too. Code that needs a number has to convert it.
    AddKnownOption(206, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("NovitusPort"), QStringLiteral("5001"));
    AddKnownOption(207, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("PosnetMazovia"), false);
    AddKnownOption(208, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("PracujeSoboty"), false);
    AddKnownOption(209, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("PrzesuniecieStronaAdresowa.x"), 0);
    AddKnownOption(210, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("PrzesuniecieStronaAdresowa.y"), 0);
    AddKnownOption(211, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("SkalujLogo"), 100);
    AddKnownOption(212, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("SobotyDo"), 1700);
    AddKnownOption(213, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("SobotyOd"), 900);
    AddKnownOption(214, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("StopkaFirmy"), QString());
    AddKnownOption(215, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("StronaAdrB5"), false);
    AddKnownOption(216, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("StronaAdrC5"), false);
    AddKnownOption(217, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("StronaAdrDL"), false);
    AddKnownOption(218, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("TabelaDziurki Dziurkacza"), true);
    AddKnownOption(219, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("NovitusPoIP"), false);
    AddKnownOption(220, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("TekstNaDole"), QString());
    AddKnownOption(221, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("TekstNaParagonie"), QStringLiteral("Dziękujemy, zapraszamy ponownie."));
    AddKnownOption(222, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("UmawiajCo"), 15);
    AddKnownOption(223, QString(), QString(), QString(), false);
    AddKnownOption(224, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("WalutawNaglowkuFaktury"), false);
    AddKnownOption(225, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("wariant_woxKrotka"), false);
    AddKnownOption(226, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("wariant_woxStronaAdresowa"), false);
    AddKnownOption(227, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("Wezwanie_Dol"), QString());
    AddKnownOption(228, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("Wezwanie_Gora"), QString());
    AddKnownOption(229, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("WolneDni"), QString());
    AddKnownOption(230, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("ZasysajFakturyDoKsiazkiJako"), QString());
    AddKnownOption(231, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("ZasysajFakturyDoKsiazkiJakoCos"), false);
    AddKnownOption(232, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("ZawszeNaCalejStronie"), true);
    AddKnownOption(233, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("Zbiorowka_KodKreskowy"), true);
    AddKnownOption(234, QStringLiteral("SRA"), QStringLiteral("-Druki"), QStringLiteral("Zbiorowka_KrotkiNumer"), true);
    AddKnownOption(235, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("Warsztat_ZleceniaBrutto"), false);
    // A new option needs a path in optionPathTable with a larger array size, a MaxOptionNumber
    // that covers it, and an entry here. Without the path AddKnownOption() sees an empty string
    // and stores the default as a flag; without the entry the option is missing from ZnaneOpcje(),
    // as 29 and 30 are.
    AddKnownOption(236, QStringLiteral("SRA"), QStringLiteral("-Faktury"), QStringLiteral("ZleceniawTerminarzu"), true);
}

// The public lookup fills the table first and then gives the index into ZnaneOpcje(), or -1. Test
// for -1 before using it as an index.
int KnownOptionByNumber(int Option)
{
    FillKnownOptions();
    return KnownOptionByNumberRaw(Option);
}

// The comparison is exact, including case, the kind mark and a closing []. A key made for storage
// has hyphens and an installation id instead, so it must go through WorkstationOptionName() before
// it can be found here.
int KnownOptionByPath(const QString& Path)
{
    const QVector<TZnanaOpcja>& t = ZnaneOpcje();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].Sciezka == Path)
            return i;
    return -1;
}

// Picks the field that AddKnownOption() filled, by the same marks in the same order. The type of
// the result thus follows the kind: int, QString, bool, or an invalid QVariant for a hidden
// option.
QVariant KnownOptionDefault(const TZnanaOpcja& Entry)
{
    if (optionIsInteger(Entry.Sciezka))
        return Entry.DomyslnaLiczba;
    if (optionIsText(Entry.Sciezka))
        return Entry.DomyslnyTekst;
    if (optionIsHidden(Entry.Sciezka))
        return QVariant();
    return Entry.DomyslnaFlaga;
}

// Reads the value an option had in the place named by its entry, converted to the option's kind.
// The entry's own default is handed to the readers or returned directly, so a caller cannot tell a
// stored value from a fallback when both are equal.
QVariant KnownOptionFormerValue(const TZnanaOpcja& Entry)
{
    const QVariant def = KnownOptionDefault(Entry);
    const bool isInt = optionIsInteger(Entry.Sciezka);
    // Hidden options are read as text here, because their stored form is text that
    // UnsealHiddenOptionValue() would still have to decode.
    const bool isText = optionIsText(Entry.Sciezka) || optionIsHidden(Entry.Sciezka);
    if (Entry.Zrodlo == QLatin1String("SRA")) {
        if (isInt)
            return IdentityValueReadInt(Entry.Sekcja, Entry.Klucz, Entry.DomyslnaLiczba);
        if (isText)
            return IdentityValueRead(Entry.Sekcja, Entry.Klucz, Entry.DomyslnyTekst);
        return IdentityValueReadBool(Entry.Sekcja, Entry.Klucz, Entry.DomyslnaFlaga);
    }
    if (Entry.Zrodlo == QLatin1String("EXE")) {
        // The ini section is fixed and Entry.Sekcja is the name of the entry inside it;
        // Entry.Klucz is not used for this kind.
        const QString section = QStringLiteral("Opcje");
        if (isInt)
            return ProgramIniReadInt(section, Entry.Sekcja, Entry.DomyslnaLiczba);
        if (isText)
            return ProgramIniReadString(section, Entry.Sekcja, Entry.DomyslnyTekst);
        return ProgramIniReadBool(section, Entry.Sekcja, Entry.DomyslnaFlaga);
    }
    if (Entry.Zrodlo == QLatin1String("REG")) {
        TwoxReg reg(QStringLiteral("Opcje"));
        // Asking for existence first keeps a missing value apart from a stored empty text: the
        // first gives the default, the second is converted like any other text.
        if (!reg.ValueExists(Entry.Sekcja))
            return def;
        const auto v = platform::Registry::currentUser().read(reg.CurrentPath(), Entry.Sekcja);
        // Both registry types are brought to text, so the conversions below need to handle one
        // form. An integer 1 becomes "1" and is then read as a number, a text or a flag, depending
        // on the option.
        const QString text = v->type == platform::Registry::Type::Integer ? QString::number(v->integer) : v->text;
        if (isInt) {
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            // Text that is not a whole number gives the default and not the 0 that toInt() leaves
            // behind on failure; a stored "0" is still accepted as 0.
            return ok ? n : Entry.DomyslnaLiczba;
        }
        if (isText)
            return text;
        return IniTextToBool(text);
    }
    // Reached for an empty kind and for any kind not listed above, so a mistyped kind in the table
    // shows up as an option that always gives its default.
    return def;
}

// Builds a readable name from the path. Option 4, "/Program/Tabele/Filtrowanie/i:IleMiesięcy[]",
// becomes "Program - Tabele - Filtrowanie - IleMiesięcy (lokalne)". An unknown number gives an
// empty name. The result is for display: the kind marks are gone, so it cannot be turned back into
// a path.
QString OptionDisplayName(int Option)
{
    QString s = OptionPath(Option);
    // The slash is removed only where there is one, because the paths of options 105 to 110 start
    // straight with a letter.
    if (s.startsWith(QLatin1Char('/')))
        s.remove(0, 1);
    // The marks have to go before the slashes are replaced, since they are recognised by their
    // leading slash. In the opposite order "/i:" would already be " - i:" and the mark would stay
    // in the name.
    s.replace(QLatin1String("/i:"), QLatin1String("/"));
    s.replace(QLatin1String("/h:"), QLatin1String("/"));
    s.replace(QLatin1String("/s:"), QLatin1String("/"));
    s.replace(QLatin1String("/"), QLatin1String(" - "));
    s.replace(QLatin1String("[]"), QLatin1String(" (lokalne)"));
    return s;
}

// Turns a path into the key of this workstation. With the id A-1, "/Program/Zakładki/Takie jak
// ostatnio[]" becomes "/Program/Zakładki/Takie-jak-ostatnio@A-1". A path without [] gets no id and
// so gives the same key on all workstations.
QString WorkstationOptionKey(const QString& Path)
{
    QString s = Path;
    // Spaces are replaced before the id is inserted, so a space inside the id stays as it is and
    // WorkstationOptionName() can still find the id in the key.
    s.replace(QLatin1Char(' '), QLatin1Char('-'));
    s.replace(QLatin1String("[]"), QLatin1Char('@') + ustawieniaInstallationId());
    return s;
}

// An unknown number has an empty path and so gives an empty key; check the number first if the key
// is going to be written.
QString WorkstationOptionKeyOf(int Option) { return WorkstationOptionKey(OptionPath(Option)); }

// Reverses WorkstationOptionKey() for the keys of this installation. A key with the id of another
// workstation keeps its @ part, so it does not equal any path in the table. Turning hyphens into
// spaces is exact only because no path in the table contains a hyphen; a new path with one would
// not survive the round trip.
QString WorkstationOptionName(const QString& Key)
{
    QString s = Key;
    const QString mine = QLatin1Char('@') + ustawieniaInstallationId();
    // With an empty id the search text would be a lone @ and each @ in the key would be replaced,
    // so that case is left alone and the key keeps its @.
    if (mine.size() > 1)
        s.replace(mine, QLatin1String("[]"));
    // Done after the id has been found, because the id may contain hyphens: A-1 would otherwise
    // become "A 1" and no longer match.
    s.replace(QLatin1Char('-'), QLatin1Char(' '));
    return s;
}

// Produces the sealed form that UnsealHiddenOptionValue() recognises, so a value it reported as
// needing a reseal can be passed through here and stored again.
QString SealHiddenOptionValue(const QString& Plain) { return platform::Secrets::seal(Plain); }

// Accepts both the sealed form and an older scrambled one. NeedsReseal may be null; when given, it
// is set on every path, so the caller need not initialise it. It becomes true only for the older
// form, as a sign to store the value again through SealHiddenOptionValue().
QString UnsealHiddenOptionValue(const QString& Stored, bool* NeedsReseal)
{
    if (NeedsReseal)
        *NeedsReseal = false;
    if (Stored.isEmpty())
        return QString();
    // A value that cannot be unsealed comes back empty and without the reseal sign. A caller that
    // follows the sign therefore does not overwrite the stored text with a sealed empty one, but
    // it cannot tell this failure from an empty value.
    if (platform::Secrets::isSealed(Stored))
        return platform::Secrets::unseal(Stored).value_or(QString());
    if (NeedsReseal)
        *NeedsReseal = true;
    // The percent codes are decoded first, because they wrap the scrambled text; unscrambling has
    // to work on the characters they stand for.
    return Unscramble(PercentDecode(Stored));
}

// Returns the single settings object and creates it on the first call, so that call can be slow
// and can throw. The object stays owned here: callers must not delete it or keep the pointer past
// ReleaseUstawienia(). When Create is unset or returns null the pointer remains null, and the next
// call tries again from the start.
TUstawieniaBase* Ustawienia()
{
    // A reference to the stored pointer, so the assignment from Create() below is visible at once
    // to nested calls of this function.
    TUstawieniaBase*& object = ustawieniaObject();
    if (object)
        return object;
    // Run before Create(), so the known options are already in place while the new object is being
    // constructed.
    FillKnownOptions();
    if (!UstawieniaHooks.Create)
        throw Exception(QStringLiteral("Ustawienia programu nie są dostępne."));
    // Stored before the remaining steps on purpose of order: UstawieniaCache() calls Ustawienia()
    // again, and the numbering hook may do so too. They then get this object from the early return
    // instead of creating a second one.
    object = UstawieniaHooks.Create();
    if (!object)
        throw Exception(QStringLiteral("Ustawienia programu nie są dostępne."));
    if (UstawieniaHooks.ShowStatus)
        UstawieniaHooks.ShowStatus(QStringLiteral("Przygotowuję numerowania"));
    if (UstawieniaHooks.PrepareNumberingSeries)
        UstawieniaHooks.PrepareNumberingSeries();
    // an old version stored the unchecked flag's text as the BCC address
    if (object->GetStr(39).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        object->SetStr(39, QString());
    // Comes after the numbering step and the correction above, so the cached copies are taken from
    // the settings as those steps leave them.
    UstawieniaCache();
    return object;
}

// Deleting a null pointer does nothing, so this may be called when the object was never created,
// or twice. Setting the pointer to null lets a later Ustawienia() create a new object. Pointers
// handed out earlier are invalid from here on, while UstawieniaCached keeps its last values.
void ReleaseUstawienia()
{
    delete ustawieniaObject();
    ustawieniaObject() = nullptr;
}

// Copies eight options into UstawieniaCached. Call it again after changing any of them, or readers
// of the cache go on with the old values. If it is the first to ask for the settings, Ustawienia()
// creates them and fills the cache itself, and the copying below simply repeats that. It has no
// handler of its own, so an exception from Ustawienia() reaches the caller.
void UstawieniaCache()
{
    TUstawieniaBase* u = Ustawienia();
    UstawieniaCached.PokazUsuniete = u->GetBool(1);
    UstawieniaCached.FormaPlatnosci = u->GetStr(138);
    UstawieniaCached.TerminPlatnosci = u->GetInt(140);
    UstawieniaCached.DynamicznaCenaZakupu = u->GetBool(95);
    UstawieniaCached.DynamicznaCenaWgKodu = u->GetBool(96);
    UstawieniaCached.CzytajKomunikaty = u->GetBool(129);
    UstawieniaCached.MowPelnaGodzina = u->GetBool(130);
    UstawieniaCached.MowCoPolGodziny = u->GetBool(131);
}

// For callers that must go on without settings, such as code that runs before the hooks are
// installed. The answer is then false and not the default from the table: option 21 is true by
// default, yet it reads as false here. Use Ustawienia() directly where a failure has to be
// noticed.
bool OpcjaFlaga(int option)
{
    // Tested up front so that missing settings are an ordinary answer and not an exception thrown
    // and caught on each call.
    if (!UstawieniaHooks.Create)
        return false;
    try {
        return Ustawienia()->GetBool(option);
    } catch (const Exception&) {
        // Covers a failed creation as well as an Exception from GetBool(). Exceptions that do not
        // derive from Exception still pass through to the caller.
        return false;
    }
}

// Works like OpcjaFlaga() but answers 0 when settings are unavailable. That can look like a real
// value: option 140 gives 0 and not its default of 14, so code that divides by the result or uses
// it as a size has to allow for 0.
int OpcjaLiczba(int option)
{
    if (!UstawieniaHooks.Create)
        return 0;
    try {
        return Ustawienia()->GetInt(option);
    } catch (const Exception&) {
        return 0;
    }
}

// The text form of the same reader. Without settings option 138 gives an empty string and not
// "gotówką", and the result cannot be told from a setting that was left empty.
QString OpcjaTekst(int option)
{
    if (!UstawieniaHooks.Create)
        return QString();
    try {
        return Ustawienia()->GetStr(option);
    } catch (const Exception&) {
        return QString();
    }
}
