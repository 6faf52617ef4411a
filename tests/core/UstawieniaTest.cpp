#include "CoreFixtures.h"
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "core/woxIni.h"
#include "core/woxKonwersje.h"
#include "core/woxReg.h"
#include "core/woxZnaki.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The option table as the program documents it: number, path, default as written
// ("yes"/"no", a number, a quoted text, "(empty)" or "(none)") and the former place.
struct ExpectedOption {
    int no;
    const char16_t* path;
    const char16_t* def;
    const char16_t* place;
};

const ExpectedOption expectedOptions[] = {
    {1, u"/Program/Bazy danych/Odczytaj obiekty usunięte[]", u"no", u""},
    {2, u"/Program/Zakładki/Takie jak ostatnio[]", u"no", u""},
    {3, u"/Program/Zakładki/s:Ostatnio[]", u"(empty)", u""},
    {4, u"/Program/Tabele/Filtrowanie/i:IleMiesięcy[]", u"12", u""},
    {5, u"/Program/Tabele/Linie/Pionowe[]", u"yes", u""},
    {6, u"/Program/Tabele/Linie/Poziome[]", u"yes", u""},
    {7, u"/Program/Tabele/Linie/CzytelnaCzcionka[]", u"no", u""},
    {8, u"/Program/Tabele/Linie/WięcejŚwiatła[]", u"yes", u""},
    {9, u"/Program/Wyświetlanie/Natywne DPI[]", u"no", u""},
    {10, u"/Program/Ostrzegaj/przed zbyt małym ekranem[]", u"yes", u""},
    {11, u"/Program/Ostrzegaj/przed nietypowym DPI[]", u"yes", u""},
    {12, u"/Drukowanie/Skalowanie/Skaluj wydruki do DPI[]", u"no", u""},
    {13, u"/Kopie zapasowe/i:Częstotliwość wykonywania", u"3", u""},
    {14, u"/Kopie zapasowe/Po wykonaniu/Usuń cache WebView2", u"no", u""},
    {15, u"/Kopie zapasowe/Po wykonaniu/Wyślij do nagrania[]", u"no", u""},
    {16, u"/Kopie zapasowe/Po wykonaniu/Wyślij do chmury[]", u"no", u""},
    {17, u"/Kopie zapasowe/Hasło/Zabezpiecz[]", u"no", u""},
    {18, u"/Kopie zapasowe/Hasło/h:Hasło[]", u"(none)", u""},
    {19, u"/Kopie zapasowe/Folder/s:Pierwszy[]", u"(empty)", u""},
    {20, u"/Kopie zapasowe/Folder/s:Drugi[]", u"(empty)", u""},
    {21, u"/Program/NTP/Weryfikuj czas przed wystawieniem nowego dokumentu", u"yes", u""},
    {22, u"/Online/Panel wykresu", u"yes", u""},
    {23, u"/Online/Dane kontrahenta/Zawsze pełna nazwa z REGON", u"no", u""},
    {24, u"/Online/Dane kontrahenta/Pobieraj REGON", u"yes", u"program ini [Opcje] RegonOnline"},
    {25, u"/Online/Dane kontrahenta/Weryfikuj REGON", u"no", u""},
    {26, u"/Online/Dane kontrahenta/Status VAT", u"yes", u"program ini [Opcje] SprawdzStatusVAT"},
    {27, u"/Online/Kody pocztowe/Wyszukuj", u"yes", u"program ini [Opcje] KodyOnline"},
    {28, u"/Kontrahenci/Bank/Dokładniejsze rozpoznawanie", u"yes", u""},
    {31, u"/Etykiety/Drukarka/s:Nazwa[]", u"(empty)", u"registry Opcje, opDymoDrukarka"},
    {32, u"/Etykiety/Narzuć wydruk w poziomie", u"no", u""},
    {33, u"/Etykiety/Okienko ustawień drukowania", u"yes", u""},
    {34, u"/Drukowanie/PDF/Zabezpieczony przed edycją", u"yes", u"identity -Faktury, ZabezpieczonyPDF"},
    {35, u"/Drukowanie/Styl/s:Styl faktur", u"(empty)", u""},
    {36, u"/Drukowanie/Styl/s:Styl innych druków", u"(empty)", u""},
    {37, u"/Email/woxMailer/s:Konto", u"(empty)", u""},
    {38, u"/Email/Konto/Wysyłanie/Kopia BCC/Wysyłaj", u"no", u"identity -Faktury, EmailBCCDoMnie"},
    {39, u"/Email/Konto/Wysyłanie/Kopia BCC/s:Adres", u"(empty)", u"identity -Faktury, EmailBCC"},
    {40, u"/Email/Numeruj maile", u"no", u""},
    {41, u"/Email/Konto/Wysyłanie/EML/Zachowuj wysłane", u"no", u""},
    {42, u"/Email/Konto/Wysyłanie/EML/Zachowuj błędne", u"no", u""},
    {43, u"/Email/Wysyłanie/Edytuj przed", u"yes", u"identity -Faktury, Email_Edytowanie"},
    {44, u"/Email/Wysyłanie/s:Tekst przewodni", u"(empty)", u"identity -Faktury, Email_TekstPrzewodni"},
    {45, u"/Faktury/Zawartość/QR", u"yes", u""},
    {46, u"/Faktury/Zawartość/QR/i:Jakość kodu", u"3", u""},
    {47, u"/Faktury/Zawartość/QR/i:Wielkość piksela", u"1", u""},
    {48, u"/Drukowanie/Dokumenty/Margines/i:Dolny", u"15", u"identity -Druki, DolnyMargines"},
    {49, u"/Drukowanie/Dokumenty/Margines/i:Lewy", u"25", u"identity -Druki, LewyMargines"},
    {50, u"/Drukowanie/Dokumenty/Margines/i:Prawy", u"10", u"identity -Druki, PrawyMargines"},
    {51, u"/Drukowanie/Dokumenty/Margines/i:Górny", u"25", u"identity -Druki, GornyMargines"},
    {52, u"/Drukowanie/Tabele/Margines/i:Dolny", u"10", u"identity -Druki, TabeleDolnyMargines"},
    {53, u"/Drukowanie/Tabele/Margines/i:Lewy", u"20", u"identity -Druki, TabeleLewyMargines"},
    {54, u"/Drukowanie/Tabele/Margines/i:Prawy", u"5", u"identity -Druki, TabelePrawyMargines"},
    {55, u"/Drukowanie/Tabele/Margines/i:Górny", u"20", u"identity -Druki, TabeleGornyMargines"},
    {56, u"/Faktury/Drukowanie/Margines/i:Dolny", u"15", u"identity -Faktury, DolnyMarginesFaktury"},
    {57, u"/Faktury/Drukowanie/Margines/i:Lewy", u"25", u"identity -Faktury, LewyMarginesFaktury"},
    {58, u"/Faktury/Drukowanie/Margines/i:Prawy", u"15", u"identity -Faktury, PrawyMarginesFaktury"},
    {59, u"/Faktury/Drukowanie/Margines/i:Górny", u"25", u"identity -Faktury, 2GornyMarginesFaktury"},
    {60, u"/Drukowanie/Przelewy/s:Czcionka", u"\"Segoe UI\"", u"identity -Druki, CzerwoneDruki"},
    {61, u"/Etykiety/Drukowanie/s:Czcionka", u"\"Segoe UI\"", u"identity -Druki, DYMOfont"},
    {62, u"/Faktury/Drukowanie/Czcionki/s:Opis", u"\"Segoe UI\"", u"identity -Faktury, OpisFont"},
    {63, u"/Faktury/Drukowanie/Czcionki/s:Tekst", u"\"Segoe UI\"", u"identity -Faktury, TextFont"},
    {64, u"/Faktury/Drukowanie/Czcionki/s:Nagłówek", u"\"Segoe UI\"", u"identity -Faktury, TitleFont"},
    {65, u"/Drukowanie/Okienko adresowe/s:Czcionka", u"\"Segoe UI\"", u"identity -Druki, OkienkoFont"},
    {66, u"/Drukowanie/Dokumenty/Czcionki/s:Opis", u"\"Segoe UI\"", u"identity -Druki, OpisFont"},
    {67, u"/Drukowanie/Tabele/Czcionki/s:Tekst", u"\"Segoe UI\"", u"identity -Faktury, BTableFont"},
    {68, u"/Drukowanie/Tabele/Czcionki/s:Nagłówek", u"\"Segoe UI\"", u"identity -Faktury, BTableHeaderFont"},
    {69, u"/Drukowanie/Dokumenty/Czcionki/s:Tekst", u"\"Segoe UI\"", u"identity -Druki, TextFont"},
    {70, u"/Drukowanie/Dokumenty/Czcionki/s:Nagłówek", u"\"Segoe UI\"", u"identity -Druki, TitleFont"},
    {71, u"/Drukowanie/Przelewy/i:Rozmiar czcionki", u"10", u"identity -Druki, CzerwoneDruki_Size"},
    {72, u"/Etykiety/Drukowanie/i:Rozmiar czcionki", u"9", u"identity -Druki, DYMOfont_Size"},
    {73, u"/Faktury/Drukowanie/Czcionki/i:Rozmiar opisu", u"8", u"identity -Faktury, OpisFont_Size"},
    {74, u"/Faktury/Drukowanie/Czcionki/i:Rozmiar tekstu", u"8", u"identity -Faktury, TextFont_Size"},
    {75, u"/Faktury/Drukowanie/Czcionki/i:Rozmiar nagłówka", u"12", u"identity -Faktury, TitleFont_Size"},
    {76, u"/Drukowanie/Okienko adresowe/i:Rozmiar czcionki", u"10", u"identity -Druki, OkienkoFont_Size"},
    {77, u"/Drukowanie/Dokumenty/Czcionki/i:Rozmiar opisu", u"8", u"identity -Druki, OpisFont_Size"},
    {78, u"/Drukowanie/Tabele/Czcionki/i:Rozmiar tekstu", u"8", u"identity -Faktury, BTableFont_Size"},
    {79, u"/Drukowanie/Tabele/Czcionki/i:Rozmiar nagłówka", u"8", u"identity -Faktury, BTableHeaderFont_Size"},
    {80, u"/Drukowanie/Dokumenty/Czcionki/i:Rozmiar tekstu", u"8", u"identity -Druki, TextFont_Size"},
    {81, u"/Drukowanie/Dokumenty/Czcionki/i:Rozmiar nagłówka", u"12", u"identity -Druki, TitleFont_Size"},
    {82, u"/Faktury/Drukowanie/Czcionki/i:Kolor nagłówka", u"0", u"identity -Faktury, TitleFont_Color"},
    {83, u"/Drukowanie/Dokumenty/Czcionki/i:Kolor nagłówka", u"0", u"identity -Druki, TitleFont_Color"},
    {84, u"/Drukowanie/Przelewy/Kursywa czcionki", u"no", u"identity -Druki, CzerwoneDruki"},
    {85, u"/Faktury/Drukowanie/Czcionki/Kursywa opisu", u"no", u"identity -Faktury, OpisFont"},
    {86, u"/Drukowanie/Dokumenty/Czcionki/Kursywa opisu", u"no", u"identity -Druki, OpisFont"},
    {87, u"/Drukowanie/Tabele/Czcionki/Kursywa nagłówka", u"no", u"identity -Faktury, BTableHeaderFont"},
    {88, u"/Faktury/Drukowanie/Czcionki/Pogrubienie nagłówka", u"no", u"identity -Faktury, TitleFont"},
    {89, u"/Drukowanie/Dokumenty/Czcionki/Pogrubienie nagłówka", u"no", u"identity -Druki, TitleFont"},
    {90, u"/Magazyn/Ruchy/Dodatkowe ruchy według kodu", u"no", u""},
    {91, u"/Magazyn/Magazyny/s:Nazwy", u"(empty)", u""},
    {92, u"/Magazyn/Magazyny/s:Wylaczone", u"(empty)", u""},
    {93, u"/Magazyn/Towary/Wyświetlanie/Tylko dostępne[]", u"no", u""},
    {94, u"/Magazyn/Towary/Sprzedaż/Ostrzegaj jeśli poniżej ceny zakupu", u"yes", u""},
    {95, u"/Magazyn/Towary/Obliczenia/Dynamiczna cena zakupu", u"yes", u""},
    {96, u"/Magazyn/Towary/Obliczenia/Dynamiczna cena zakupu/Uwzględnij towary z tym samym kodem", u"yes", u""},
    {97, u"/Faktury/Paragony/Numerowanie/Data dzienna", u"yes", u""},
    {98, u"/Program/Numerowanie/Weryfikacja/i:Ilość dni weryfikacji", u"90", u""},
    {99, u"/Produkcja/Produkt/Kolumny/Koszty[]", u"no", u""},
    {100, u"/Serwis/Kolumny/Szczegóły[]", u"no", u""},
    {101, u"/Serwis/Kolumny/Gwarancja[]", u"no", u""},
    {102, u"/Umowy/Kolumny/Podsumowanie[]", u"no", u""},
    {103, u"/Umowy/Kolumny/PPK[]", u"no", u""},
    {104, u"/Umowy/Kolumny/Koszt razem[]", u"yes", u""},
    {105, u"Księgowanie/Środki trwałe/Kolumny/Nabycie[]", u"yes", u""},
    {106, u"Księgowanie/Środki trwałe/Kolumny/Zakup[]", u"no", u""},
    {107, u"Księgowanie/Środki trwałe/Kolumny/Ulepszenia[]", u"no", u""},
    {108, u"Księgowanie/Środki trwałe/Kolumny/Amortyzacja[]", u"yes", u""},
    {109, u"Księgowanie/Środki trwałe/Kolumny/Likwidacja[]", u"no", u""},
    {110, u"Księgowanie/Środki trwałe/Kolumny/Sprzedaż[]", u"no", u""},
    {111, u"/Raporty/Zyski i straty/Ustawienia/Wykres[]", u"no", u""},
    {112, u"/Raporty/Zyski i straty/Ustawienia/Dokument[]", u"no", u""},
    {113, u"/Raporty/Zyski i straty/Ustawienia/Grupa[]", u"no", u""},
    {114, u"/Raporty/Zyski i straty/Ustawienia/Podgrupa[]", u"no", u""},
    {115, u"/Raporty/Zyski i straty/Ustawienia/Towar[]", u"no", u""},
    {116, u"/Raporty/Zyski i straty/Ustawienia/tylkoGUID[]", u"no", u""},
    {117, u"/Raporty/Dossier/Wykres[]", u"no", u""},
    {118, u"/Raporty/Dossier/tylkoGUID[]", u"no", u""},
    {119, u"/Raporty/Wykresy/Ustawienia/Ilosciowo[]", u"no", u""},
    {120, u"/Raporty/Wykresy/Ustawienia/Brutto[]", u"no", u""},
    {121, u"/Raporty/Wykresy/Ustawienia/Stos[]", u"no", u""},
    {122, u"/Raporty/Wykresy/Ustawienia/WykresOdwrotny[]", u"no", u""},
    {123, u"/Waluty/Kursy/Wykres[]", u"yes", u""},
    {124, u"/Oferty/Pokaż/Tylko ważne[]", u"no", u""},
    {125, u"/Oferty/Pokaż/Tylko oczekujące[]", u"no", u""},
    {126, u"/Program/Mowa/Powiedz/Asynchronicznie[]", u"yes", u""},
    {127, u"/Program/Mowa/Powiedz/Szybciej[]", u"no", u""},
    {128, u"/Program/Mowa/Powiedz/Czytaj całą listę pozycji dokumentu[]", u"no", u""},
    {129, u"/Program/Mowa/Powiedz/Czytaj komunikaty[]", u"no", u""},
    {130, u"/Program/Mowa/Powiedz/Pełna godzina[]", u"no", u""},
    {131, u"/Program/Mowa/Powiedz/Co pół godziny[]", u"no", u""},
    {132, u"/Faktury/Zawartość/Adres dostawy", u"no", u"identity -Faktury, AdresDostawyNaFakturze"},
    {133, u"/Logo/Stopka firmy/Centrowanie", u"yes", u"identity -Faktury, CentrujStopkeFirmy"},
    {134, u"/Faktury/Zawartość/Daty/Cyfrowo", u"no", u"identity -Faktury, DataCyfrowo"},
    {135, u"/Faktury/Zawartość/Daty/Urzędowo", u"yes", u"identity -Faktury, DataUrzedowo"},
    {136, u"/Faktury/Zawartość/Daty/Windows długi format", u"no", u"identity -Faktury, DataWindowsLong"},
    {137, u"/Faktury/Zawartość/Daty/Windows krótki format", u"no", u"identity -Faktury, DataWindowsShort"},
    {138, u"/Faktury/Domyślnie/s:Forma płatności", u"\"gotówką\"", u"identity -Faktury, PlatnoscDomyslnie.Frma"},
    {139, u"/Faktury/Domyślnie/i:Księgowanie do ryczałtu", u"1", u"identity -Faktury, DomyslnyRyczalt"},
    {140, u"/Faktury/Domyślnie/i:Termin płatności (dni)", u"14", u"identity -Faktury, PlatnoscDomyslnie.IleDni"},
    {141, u"/Faktury/Drukarka fiskalna/Brak", u"yes", u"identity -Faktury, DrukarkaFiskalnaBrak"},
    {142, u"/Faktury/Drukarka fiskalna/Novitus", u"no", u"identity -Faktury, DrukarkaFiskalnaNovitus"},
    {143, u"/Faktury/Drukarka fiskalna/s:Port", u"\"COM1\"", u"identity -Faktury, DrukarkaFiskalnaPort"},
    {144, u"/Faktury/Drukarka fiskalna/Posnet", u"no", u"identity -Faktury, DrukarkaFiskalnaPosnet"},
    {145, u"/Faktury/Drukarka fiskalna/Zewnętrzna", u"no", u""},
    {146, u"/Magazyn/Drukowanie/Ceny/Na MM", u"no", u"identity -Faktury, DrukujCenyNaMM"},
    {147, u"/Magazyn/Drukowanie/Ceny/Na PZ", u"no", u"identity -Faktury, DrukujCenyNaPZ"},
    {148, u"/Magazyn/Drukowanie/Ceny/Na WZ", u"no", u"identity -Faktury, DrukujCenyNaWZ"},
    {149, u"/Faktury/Zawartość/Pozycje/CN", u"no", u"identity -Faktury, DrukujCN"},
    {150, u"/Faktury/Zawartość/Czego dotyczy", u"yes", u"identity -Faktury, DrukujCzegoDotyczyFaktura"},
    {151, u"/Faktury/Zawartość/Pozycje/EAN", u"no", u"identity -Faktury, DrukujKodyTowarow"},
    {152, u"/Faktury/Zawartość/Pozycje/Opis towaru", u"yes", u""},
    {153, u"/Faktury/Zawartość/Pozycje/KGO", u"yes", u""},
    {154, u"/Faktury/Zawartość/ID kontrahenta", u"no", u"identity -Faktury, DrukujIDkontrahenta"},
    {155, u"/Faktury/Zawartość/GTU", u"yes", u""},
    {156, u"/Faktury/Zawartość/Indeks dostawcy", u"yes", u""},
    {157, u"/Faktury/Zawartość/Kurs waluty", u"yes", u"identity -Faktury, DrukujKursNaFakturze"},
    {158, u"/Logo/Drukowanie", u"no", u"identity -Faktury, DrukujLogoFirmy"},
    {159, u"/Logo/Dolne/Drukowanie", u"no", u""},
    {160, u"/Logo/Górne/Drukowanie", u"no", u""},
    {161, u"/Faktury/Zawartość/Pełne przeliczenie waluty", u"no", u"identity -Faktury, DrukujPelnePrzeliczenie"},
    {162, u"/Faktury/Zawartość/SN", u"no", u"identity -Faktury, DrukujSNtowaru"},
    {163, u"/Logo/Stopka firmy/Drukuj", u"no", u"identity -Faktury, DrukujStopkeFirmy"},
    {164, u"/Magazyn/Drukowanie/Waga na WZ i PZ", u"no", u"identity -Faktury, DrukujWageNaWZPZ"},
    {165, u"/Faktury/Zawartość/Data sprzedaży zawsze", u"no", u"identity -Faktury, FaDrukujZawszeDateSprzedazy"},
    {166, u"/Drukowanie/Dokumenty/Dziurki dziurkacza", u"yes", u"identity -Druki, Dziurki Dziurkacza"},
    {167, u"/Faktury/Drukowanie/Nowy mechanizm", u"yes", u""},
    {168, u"/Faktury/Zawartość/Typ dokumentu poniżej numeru", u"yes", u""},
    {169, u"/Faktury/Zawartość/Nazwisko wystawcy", u"no", u"identity -Faktury, FaDrukujNazwiskoWystawcy"},
    {170, u"/Faktury/Zawartość/Informacja o dokonanych wpłatach", u"yes", u"identity -Faktury, FaDrukujZaplacono"},
    {171, u"/Faktury/Drukowanie/Linie pionowe", u"no", u"identity -Faktury, FakturaDrukujLiniePionowe"},
    {172, u"/Faktury/Drukowanie/Linie pionowe zewnętrzne", u"no", u"identity -Faktury, FakturaDrukujLiniePionoweZewn"},
    {173, u"/Faktury/Zawartość/Informacja o sposobie wyliczenia ceny", u"no", u"identity -Faktury, FakturaInfoOCenach"},
    {174, u"/Faktury/Drukowanie/Podsumowanie po lewej", u"no", u"identity -Faktury, FakturaPodsumowaniezLewejStrony"},
    {175, u"/Faktury/Domyślnie/Ceny brutto", u"no", u"identity -Faktury, FakturyBrutto"},
    {176, u"/Faktury/Drukowanie/Dziurki dziurkacza", u"yes", u"identity -Faktury, FakturyDziurkiDziurkacza"},
    {177, u"/Faktury/Domyślnie/Metoda kasowa", u"no", u"identity -Faktury, FakturyMetodaKasowa"},
    {178, u"/Faktury/Domyślnie/VAT dla każdej pozycji", u"no", u"identity -Faktury, FakturyVATdlaKazdejPozycji"},
    {179, u"/Faktury/Drukarka fiskalna/Spowolnienie transmisji", u"yes", u"identity -Faktury, FiskalneSpowolnienie"},
    {180, u"/Faktury/Zawartość/Wielki napis ZAPŁACONO", u"no", u""},
    {181, u"/Program/Terminarz/Umawianie/Godziny pracy/i:Do", u"1900", u"identity -Faktury, GodzinyDo"},
    {182, u"/Program/Terminarz/Umawianie/Godziny pracy/i:Od", u"900", u"identity -Faktury, GodzinyOd"},
    {183, u"/Faktury/Drukarka fiskalna/s:Adres IP", u"(empty)", u"identity -Faktury, NovitusIP"},
    {184, u"/Logo/Wyrównanie/Do lewej", u"no", u"identity -Faktury, LogoDoLewej"},
    {185, u"/Logo/Wyrównanie/Do prawej", u"no", u"identity -Faktury, LogoDoPrawej"},
    {186, u"/Logo/Wyrównanie/Centrowanie", u"yes", u"identity -Faktury, LogoDoSrodka"},
    {187, u"/Logo/s:Plik logo", u"(empty)", u"identity -Faktury, LogoFirmy"},
    {188, u"/Logo/Dolne/s:Plik logo", u"(empty)", u""},
    {189, u"/Logo/Górne/s:Plik logo", u"(empty)", u""},
    {190, u"/Logo/Drukowanie/Na fakturach", u"yes", u"identity -Faktury, LogoNaFakturach"},
    {191, u"/Logo/Drukowanie/Na stronach adresowych", u"no", u"identity -Faktury, LogoNaStronachAdresowych"},
    {192, u"/Logo/Drukowanie/Na zleceniach", u"yes", u"identity -Faktury, LogoNaZleceniach"},
    {193, u"/Logo/Wyrównanie/Rozciągnij", u"no", u"identity -Faktury, LogoRozciagnij"},
    {194, u"/Drukowanie/Strony adresowe/Adres/Miasto wielkimi literami", u"no", u"identity -Druki, MiastoWielkimiLiterami"},
    {195, u"/Drukowanie/Poczta papierowa/Zbiorówka/s:Numer umowy", u"(empty)", u"identity -Faktury, NumerUmowyNaZbiorowce"},
    {196, u"/Logo/Drukowanie/i:Odstęp", u"3", u"identity -Faktury, OdstepLogo"},
    {197, u"/Drukowanie/Strony adresowe/Okienko/Dolne", u"no", u"identity -Druki, OkienkoDolne"},
    {198, u"/Drukowanie/Strony adresowe/Okienko/Z lewej", u"no", u"identity -Druki, OkienkoLewe"},
    {199, u"/Drukowanie/Strony adresowe/Okienko/Z prawej", u"yes", u"identity -Druki, OkienkoPrawe"},
    {200, u"/Faktury/Drukarka fiskalna/Paragon/Nazwa towaru/i:Ilość znaków", u"40", u"identity -Faktury, ParagonFiskalnyObcinajNazweTowaru"},
    {201, u"/Faktury/Zawartość/Pełne dane nabywcy", u"no", u"identity -Faktury, PelneDaneNabywcy"},
    {202, u"/Faktury/Zawartość/Pełne dane sprzedawcy", u"no", u"identity -Faktury, PelneDaneSprzedawcy"},
    {203, u"/Faktury/Drukowanie/Płatność na dole", u"no", u"identity -Faktury, PlatnoscNaDole"},
    {204, u"/Logo/Poddruk w tle/s:Papier firmowy", u"(empty)", u""},
    {205, u"/Logo/Poddruk w tle/Papier firmowy", u"no", u""},
    {206, u"/Faktury/Drukarka fiskalna/s:Port IP", u"\"5001\"", u"identity -Faktury, NovitusPort"},
    {207, u"/Faktury/Drukarka fiskalna/Protokół thermal w standardzie Mazovia", u"no", u"identity -Faktury, PosnetMazovia"},
    {208, u"/Program/Terminarz/Umawianie/Umawiaj także w soboty", u"no", u"identity -Druki, PracujeSoboty"},
    {209, u"/Drukowanie/Strony adresowe/Okienko/Przesunięcie/i:W poziomie", u"0", u"identity -Druki, PrzesuniecieStronaAdresowa.x"},
    {210, u"/Drukowanie/Strony adresowe/Okienko/Przesunięcie/i:W pionie", u"0", u"identity -Druki, PrzesuniecieStronaAdresowa.y"},
    {211, u"/Logo/Wyrównanie/i:Skalowanie", u"100", u"identity -Faktury, SkalujLogo"},
    {212, u"/Program/Terminarz/Umawianie/Godziny pracy/i:Soboty do", u"1700", u"identity -Faktury, SobotyDo"},
    {213, u"/Program/Terminarz/Umawianie/Godziny pracy/i:Soboty od", u"900", u"identity -Faktury, SobotyOd"},
    {214, u"/Faktury/Domyślnie/s:Stopka firmy", u"(empty)", u"identity -Faktury, StopkaFirmy"},
    {215, u"/Drukowanie/Strony adresowe/Koperta/B5", u"no", u"identity -Druki, StronaAdrB5"},
    {216, u"/Drukowanie/Strony adresowe/Koperta/C5", u"no", u"identity -Druki, StronaAdrC5"},
    {217, u"/Drukowanie/Strony adresowe/Koperta/DL", u"no", u"identity -Druki, StronaAdrDL"},
    {218, u"/Drukowanie/Tabele/Dziurki dziurkacza", u"yes", u"identity -Druki, TabelaDziurki Dziurkacza"},
    {219, u"/Faktury/Drukarka fiskalna/Połączenie po IP", u"no", u"identity -Faktury, NovitusPoIP"},
    {220, u"/Faktury/Domyślnie/s:Tekst na dole faktury", u"(empty)", u"identity -Faktury, TekstNaDole"},
    {221, u"/Faktury/Drukarka fiskalna/Paragon/s:Dodatkowy tekst", u"\"Dziękujemy, zapraszamy ponownie.\"", u"identity -Faktury, TekstNaParagonie"},
    {222, u"/Program/Terminarz/Umawianie/i:Odstęp", u"15", u"identity -Faktury, UmawiajCo"},
    {223, u"/Program/Wyświetlanie/Ukryj moduły puste[]", u"no", u""},
    {224, u"/Faktury/Drukowanie/Waluta w nagłówku", u"no", u"identity -Druki, WalutawNaglowkuFaktury"},
    {225, u"/Faktury/Drukowanie/Wariant/Krótki", u"no", u"identity -Faktury, wariant_woxKrotka"},
    {226, u"/Faktury/Drukowanie/Wariant/Strona adresowa", u"no", u"identity -Faktury, wariant_woxStronaAdresowa"},
    {227, u"/Program/Rozliczenia/Wezwania do zapłaty/Dodatkowy tekst/s:Na dole", u"(empty)", u"identity -Faktury, Wezwanie_Dol"},
    {228, u"/Program/Rozliczenia/Wezwania do zapłaty/Dodatkowy tekst/s:U góry", u"(empty)", u"identity -Faktury, Wezwanie_Gora"},
    {229, u"/Program/Terminarz/Umawianie/s:Dni wolne", u"(empty)", u"identity -Faktury, WolneDni"},
    {230, u"/Księgowanie/Książka/Domyślnie/s:Zasysaj sprzedaż jako", u"(empty)", u"identity -Faktury, ZasysajFakturyDoKsiazkiJako"},
    {231, u"/Księgowanie/Książka/Domyślnie/Zasysaj sprzedaż z opisem domyślnym", u"no", u"identity -Faktury, ZasysajFakturyDoKsiazkiJakoCos"},
    {232, u"/Faktury/Drukowanie/Zawsze na całej stronie", u"yes", u"identity -Faktury, ZawszeNaCalejStronie"},
    {233, u"/Drukowanie/Poczta papierowa/Zbiorówka/Pozycje/Kod kreskowy", u"yes", u"identity -Druki, Zbiorowka_KodKreskowy"},
    {234, u"/Drukowanie/Poczta papierowa/Zbiorówka/Pozycje/Krótki numer listu poleconego", u"yes", u"identity -Druki, Zbiorowka_KrotkiNumer"},
    {235, u"/Program/Warsztat/Domyślnie/Zlecenia w cenach brutto", u"no", u"identity -Faktury, Warsztat_ZleceniaBrutto"},
    {236, u"/Program/Terminarz/Pokazuj zlecenia", u"yes", u"identity -Faktury, ZleceniawTerminarzu"},
};

QString s16(const char16_t* s) { return QString::fromUtf16(s); }

TEST(KnownOptions, EveryOptionAnswersWithItsPathDefaultAndFormerPlace)
{
    ASSERT_EQ(std::size(expectedOptions), 234u);
    EXPECT_EQ(ZnaneOpcje().size(), 234);
    QSet<int> numbers;
    QSet<QString> paths;
    for (const ExpectedOption& x : expectedOptions) {
        SCOPED_TRACE(x.no);
        EXPECT_FALSE(numbers.contains(x.no));
        EXPECT_FALSE(paths.contains(s16(x.path)));
        numbers.insert(x.no);
        paths.insert(s16(x.path));

        EXPECT_EQ(OptionPath(x.no), s16(x.path));
        const int i = KnownOptionByNumber(x.no);
        ASSERT_GE(i, 0);
        const TZnanaOpcja& e = ZnaneOpcje()[i];
        EXPECT_EQ(e.Opcja, x.no);
        EXPECT_EQ(e.Sciezka, s16(x.path));
        EXPECT_EQ(KnownOptionByPath(e.Sciezka), i);

        const QString def = s16(x.def);
        const QVariant d = KnownOptionDefault(e);
        if (def == u"yes" || def == u"no") {
            EXPECT_EQ(d.typeId(), QMetaType::Bool);
            EXPECT_EQ(e.DomyslnaFlaga, def == u"yes");
        } else if (def == u"(empty)") {
            EXPECT_EQ(d.typeId(), QMetaType::QString);
            EXPECT_TRUE(e.DomyslnyTekst.isEmpty());
        } else if (def == u"(none)") {
            EXPECT_FALSE(d.isValid());
        } else if (def.startsWith(u'"')) {
            EXPECT_EQ(e.DomyslnyTekst, def.mid(1, def.size() - 2));
        } else {
            EXPECT_EQ(d.typeId(), QMetaType::Int);
            EXPECT_EQ(e.DomyslnaLiczba, def.toInt());
        }

        const QString place = s16(x.place);
        if (place.isEmpty()) {
            EXPECT_TRUE(e.Zrodlo.isEmpty());
        } else if (place.startsWith(u"program ini [Opcje] ")) {
            EXPECT_EQ(e.Zrodlo, u"EXE");
            EXPECT_EQ(e.Sekcja, place.mid(20));
        } else if (place.startsWith(u"registry Opcje, ")) {
            EXPECT_EQ(e.Zrodlo, u"REG");
            EXPECT_EQ(e.Sekcja, place.mid(16));
        } else {
            ASSERT_TRUE(place.startsWith(u"identity "));
            EXPECT_EQ(e.Zrodlo, u"SRA");
            EXPECT_EQ(e.Sekcja + u", " + e.Klucz, place.mid(9));
        }
    }
    for (int no : {0, 29, 30, 237})
        EXPECT_EQ(KnownOptionByNumber(no), -1) << no;
    for (int no : {0, 237})
        EXPECT_TRUE(OptionPath(no).isEmpty()) << no;
    // the two old SMS logins keep their paths but have no entry
    EXPECT_EQ(OptionPath(29), QString::fromUtf16(u"/Online/SMS/Smeskom/Sprawdzanie salda/h:Login"));
    EXPECT_EQ(OptionPath(30), QString::fromUtf16(u"/Online/SMS/Smeskom/Sprawdzanie salda/h:Hasło"));
}

TEST(KnownOptions, SaturdayStartAndEndAreTwoOptions)
{
    const int end = KnownOptionByNumber(212), start = KnownOptionByNumber(213);
    ASSERT_GE(end, 0);
    ASSERT_GE(start, 0);
    EXPECT_NE(ZnaneOpcje()[end].Sciezka, ZnaneOpcje()[start].Sciezka);
    EXPECT_EQ(KnownOptionByPath(ZnaneOpcje()[start].Sciezka), start);
    EXPECT_EQ(ZnaneOpcje()[start].Klucz, u"SobotyOd");
    EXPECT_EQ(ZnaneOpcje()[end].Klucz, u"SobotyDo");
}

TEST(KnownOptions, FirstDefinitionWinsAndPathLookupKeepsCase)
{
    const TZnanaOpcja before = ZnaneOpcje()[KnownOptionByNumber(4)];
    AddKnownOption(4, QStringLiteral("EXE"), QStringLiteral("Inny"), QString(), 99);
    const TZnanaOpcja& after = ZnaneOpcje()[KnownOptionByNumber(4)];
    EXPECT_EQ(after.DomyslnaLiczba, before.DomyslnaLiczba);
    EXPECT_TRUE(after.Zrodlo.isEmpty());
    EXPECT_EQ(ZnaneOpcje().size(), 234);
    EXPECT_EQ(KnownOptionByPath(QStringLiteral("/program/Tabele/Filtrowanie/i:IleMiesięcy[]")), -1);
}

TEST(KnownOptions, DisplayNames)
{
    EXPECT_EQ(OptionDisplayName(4), QStringLiteral("Program - Tabele - Filtrowanie - IleMiesięcy (lokalne)"));
    EXPECT_EQ(OptionDisplayName(105), QStringLiteral("Księgowanie - Środki trwałe - Kolumny - Nabycie (lokalne)"));
    EXPECT_EQ(OptionDisplayName(18), QStringLiteral("Kopie zapasowe - Hasło - Hasło (lokalne)"));
    EXPECT_EQ(OptionDisplayName(140), QStringLiteral("Faktury - Domyślnie - Termin płatności (dni)"));
}

class KnownOptionFormerPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = testenv::makeDir(QStringLiteral("tozsamosc-opcje"));
        IdentityHooks.IdentityName = [] { return QStringLiteral("Firma"); };
        IdentityHooks.IdentityFolder = [this] { return folder_; };
        program_ = testenv::makeDir(QStringLiteral("program-opcje"));
        ProgramFilePathHook = [this]() -> QString { return program_ + QStringLiteral("/woxvelto"); };
        ResetProgramIniFileName();
    }
    void TearDown() override
    {
        IdentityHooks = TIdentityHooks();
        ProgramFilePathHook = nullptr;
        ResetProgramIniFileName();
    }
    const TZnanaOpcja& entry(int no) { return ZnaneOpcje()[KnownOptionByNumber(no)]; }
    QString folder_, program_;
};

TEST_F(KnownOptionFormerPlaces, ValuesComeFromTheirOldPlacesWithTheEntryDefault)
{
    // nothing stored: the defaults in their own kinds
    EXPECT_EQ(KnownOptionFormerValue(entry(140)), QVariant(14));
    EXPECT_EQ(KnownOptionFormerValue(entry(138)), QVariant(QStringLiteral("gotówką")));
    EXPECT_EQ(KnownOptionFormerValue(entry(24)), QVariant(true));
    EXPECT_EQ(KnownOptionFormerValue(entry(31)), QVariant(QString()));
    EXPECT_EQ(KnownOptionFormerValue(entry(5)), QVariant(true));

    IdentityValueWrite(QStringLiteral("-Faktury"), QStringLiteral("PlatnoscDomyslnie.IleDni"), QStringLiteral("30"));
    ProgramIniWriteString(QStringLiteral("Opcje"), QStringLiteral("RegonOnline"), QStringLiteral("False"));
    TwoxReg(QStringLiteral("Opcje")).SetString(QStringLiteral("opDymoDrukarka"), QStringLiteral("DYMO 450"));
    EXPECT_EQ(KnownOptionFormerValue(entry(140)), QVariant(30));
    EXPECT_EQ(KnownOptionFormerValue(entry(24)), QVariant(false));
    EXPECT_EQ(KnownOptionFormerValue(entry(31)), QVariant(QStringLiteral("DYMO 450")));
}

TEST(WorkstationKeys, BlanksAndTheLocalMark)
{
    InstallationIdHook = [] { return QStringLiteral("7F3A-01BC"); };
    const QString key = WorkstationOptionKeyOf(2);
    EXPECT_EQ(key, QStringLiteral("/Program/Zakładki/Takie-jak-ostatnio@7F3A-01BC"));
    EXPECT_FALSE(key.contains(u' '));
    EXPECT_EQ(WorkstationOptionName(key), OptionPath(2));
    EXPECT_EQ(WorkstationOptionKey(QStringLiteral("/Email/Numeruj maile")), QStringLiteral("/Email/Numeruj-maile"));
    // a key of another installation keeps that installation's identifier
    EXPECT_EQ(WorkstationOptionName(QStringLiteral("/Program/Takie-jak-ostatnio@AB-CD")),
              QStringLiteral("/Program/Takie jak ostatnio@AB CD"));
    InstallationIdHook = nullptr;
}

TEST(HiddenOptionValues, SealedAndOldScrambledFormsAreRead)
{
    const QString sealed = SealHiddenOptionValue(QStringLiteral("tajne hasło"));
    EXPECT_FALSE(sealed.contains(QStringLiteral("tajne")));
    bool reseal = true;
    EXPECT_EQ(UnsealHiddenOptionValue(sealed, &reseal), QStringLiteral("tajne hasło"));
    EXPECT_FALSE(reseal);
    const QString old = PercentEncode(Scramble(QStringLiteral("stare hasło")));
    EXPECT_EQ(UnsealHiddenOptionValue(old, &reseal), QStringLiteral("stare hasło"));
    EXPECT_TRUE(reseal);
}

class FakeSettings : public TUstawieniaBase {
public:
    QHash<int, QString> values;
    bool GetBool(int o) override { return values.value(o) == u"True"; }
    int GetInt(int o) override { return values.value(o).toInt(); }
    QString GetStr(int o) override { return values.value(o); }
    void SetStr(int o, const QString& v) override { values[o] = v; }
};

TEST(SettingsObject, MadeOnceClearsTheFalseAddressAndFillsTheCache)
{
    for (const char* stored : {"False", "biuro@firma.pl"}) {
        ReleaseUstawienia();
        int made = 0, prepared = 0;
        QStringList status;
        UstawieniaHooks.Create = [&] {
            ++made;
            auto* s = new FakeSettings;
            s->values = {{39, QString::fromLatin1(stored)}, {140, QStringLiteral("21")}, {1, QStringLiteral("True")},
                         {138, QStringLiteral("przelewem")}};
            return s;
        };
        UstawieniaHooks.PrepareNumberingSeries = [&] {
            ++prepared;
            Ustawienia();   // a recursive call gets the object being prepared
        };
        UstawieniaHooks.ShowStatus = [&](const QString& s) { status << s; };
        TUstawieniaBase* u = Ustawienia();
        EXPECT_EQ(Ustawienia(), u);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(prepared, 1);
        EXPECT_EQ(status, QStringList{QStringLiteral("Przygotowuję numerowania")});
        EXPECT_EQ(u->GetStr(39), QString::fromLatin1(stored) == u"False" ? QString() : QString::fromLatin1(stored));
        EXPECT_EQ(UstawieniaCached.TerminPlatnosci, 21);
        EXPECT_TRUE(UstawieniaCached.PokazUsuniete);
        EXPECT_EQ(UstawieniaCached.FormaPlatnosci, u"przelewem");
    }
    ReleaseUstawienia();
    UstawieniaHooks = TUstawieniaHooks();
    EXPECT_THROW(Ustawienia(), Exception);
}

} // namespace
