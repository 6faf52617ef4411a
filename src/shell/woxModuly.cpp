/*
 * Fixed tables keyed by module number, window class or package number are turned into module,
 * window and package objects, with their texts, registry state and launching. ZbudujPakiety reads
 * the package rows and has DodajPakiet create the modules, and each module builds its window
 * entries from its class. Afterwards a module finds its package by searching the shared list from
 * Pakiety(), so package, program and database answers stay empty until that list is filled.
 * Uruchom opens a module's tab through ModulyHooks and counts the start in the registry, where
 * Podsumowanie and the tiles later read.
 */
#include "shell/woxModuly.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxIni.h"
#include "core/woxReg.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxSimpleReg.h"
#include "core/woxStringList.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxListyModulow.h"
#include "shell/woxRejestr.h"
#include "shell/woxStronaGlowna.h"

#include <QHash>
#include <cmath>

// One table of callbacks shared by the whole program. Entries may be left unset: the code here
// tests a hook before it calls it, so without a main window or tab support the catalogue texts,
// packages and flags still work, and launching then simply returns null. New calls need the same
// test.
TModulyHooks ModulyHooks;

// The first name of each pair is the published one and need not match the getter behind it: Klasa
// means KlasaFormy for a window but KlasaOkna for a module, and Ruviro yields Pakiet(), which is
// the package's web identifier and not its number. Renaming a getter is therefore a separate
// matter from renaming the published property.
WOX_DEFINE_CLASS(TProste, WOX_PROP_RO(idWWW, IdWWW), WOX_PROP_RO(Nazwa, Nazwa), WOX_PROP_RO(Short, Short))
WOX_DEFINE_CLASS(TOkienko, WOX_PROP_RO(Klasa, KlasaFormy), WOX_PROP_RO(Opis, Opis), WOX_PROP_RO(KlasaModulu, KlasaModulu),
                 WOX_PROP_RO(idWWWModulu, IdWWWModulu), WOX_PROP_RO(NazwaModulu, NazwaModulu),
                 WOX_PROP_RO(idWWWpakietu, IdWWWPakietu), WOX_PROP_RO(NazwaPakietu, NazwaPakietu),
                 WOX_PROP_RO(RodzajPakietu, RodzajPakietu), WOX_PROP_RO(Rodzaj, Rodzaj))
WOX_DEFINE_CLASS(TOkienko2)
WOX_DEFINE_CLASS(TModul, WOX_PROP_RO(Klasa, KlasaOkna), WOX_PROP_RO(Opis, Opis), WOX_PROP_RO(Menu, Menu),
                 WOX_PROP_RO(Ruviro, Pakiet), WOX_PROP_RO(NazwaPakietu, NazwaPakietu), WOX_PROP_RO(RodzajPakietu, RodzajPakietu),
                 WOX_PROP_RO(Programy, ProgramyTekst), WOX_PROP_RO(KlasyOkienek, KlasyOkienekTekst), WOX_PROP_RO(Rodzaj, Rodzaj))
WOX_DEFINE_CLASS(TModul2)

namespace {

// A row carries no number of its own; its place in tabelaModulow is the number. The pointers refer
// to string literals, which live as long as the program, so nothing here has to be freed.
struct WierszModulu {
    const char16_t* klasa;
    const char16_t* menu;
};

// The index is the module number that tabelaPakietow and grupyRodzajow refer to, so a row put in
// the middle would shift the meaning of the numbers after it: 22 is TeFaktury and would turn into
// another module in both tables. New modules go at the end, with MaxNumerModulu raised by one; the
// array size then makes a surplus row a compile error. Having a row here does not create a module:
// 1 and 2 stand here but in no row of tabelaPakietow.
const WierszModulu tabelaModulow[MaxNumerModulu + 1] = {
    {u"TePaczkiApiKSEF", u"KSEF"}, // 0
    {u"TeKSEF_AplikacjaPodatnika", u"KSEF"}, // 1
    {u"TePaczkiKSEF", u"KSEF"}, // 2
    {u"TeKSEF_Autoryzacja", u"KSEF"}, // 3
    {u"TeFakturyKSEF", u"KSEF"}, // 4
    {u"TeMojeFakturyKSEF", u"KSEF"}, // 5
    {u"TePlikiFakturKSEF", u"KSEF"}, // 6
    {u"TeAbonamenty", u"Usługi"}, // 7
    {u"TeAdministratorVelto", u"Administracja"}, // 8
    {u"TeAdministratorX1", u"Administracja"}, // 9
    {u"TeBank_Edytuj", u"Bank"}, // 10
    {u"TeBialeListy", u"Kontrahenci"}, // 11
    {u"TeBiblioteka", u"Szkoła"}, // 12
    {u"TeBudynki", u"Lokator"}, // 13
    {u"TeDeklaracje", u"Deklaracje"}, // 14
    {u"TeDelegacje", u"Umowy"}, // 15
    {u"TeDokumenty", u"Dokumenty"}, // 16
    {u"TeDossier", u"Raporty"}, // 17
    {u"TeDostawy", u"Zakupy"}, // 18
    {u"TeDowodyWewnetrzne", u"Księgowanie"}, // 19
    {u"TeDozorTechniczny", u"Sprzęt"}, // 20
    {u"TeEmaile", u"Poczta"}, // 21
    {u"TeFaktury", u"Faktury"}, // 22
    {u"TeFaktury_Ksiegowanie", u"Faktury"}, // 23
    {u"TeFaktury_Wydruki", u"Faktury"}, // 24
    {u"TeFakturyEJ", u"Faktury"}, // 25
    {u"TeFaktury_Brudnopisy", u"Faktury"}, // 26
    {u"TeFaktury_Nierozliczone", u"Faktury"}, // 27
    {u"TeFaktury_RR", u"Rolnik"}, // 28
    {u"TeFiskalizator", u"Paragony"}, // 29
    {u"TeFiskalne", u"Księgowanie"}, // 30
    {u"TeFunduszePromocji", u"Rolnik"}, // 31
    {u"TeGabinet_Dokumenty", u"Gabinet"}, // 32
    {u"TeGabinet_Wzorce", u"Gabinet"}, // 33
    {u"TeHotel_Grafik", u"Rezerwacje"}, // 34
    {u"TeHotel_Meldunki", u"Rezerwacje"}, // 35
    {u"TeHotel_Oferty", u"Hotel"}, // 36
    {u"TeHotel_Pokoje", u"Hotel"}, // 37
    {u"TeHotel_Pokojowe", u"Hotel"}, // 38
    {u"TeHotel_Posilki", u"Hotel"}, // 39
    {u"TeHotel_Rezerwacje", u"Rezerwacje"}, // 40
    {u"TeHotel_Rozliczenia", u"Rezerwacje"}, // 41
    {u"TeJPK", u"Deklaracje"}, // 42
    {u"TeKarty", u"Bank"}, // 43
    {u"TeKasa", u"Kasa"}, // 44
    {u"TeKasa_Raporty", u"Kasa"}, // 45
    {u"TeKomis", u"Sprzedaż"}, // 46
    {u"TeKontrahenci", u"Kontrahenci"}, // 47
    {u"TeKorespondencje", u"Poczta"}, // 48
    {u"TeKoszty", u"Księgowanie"}, // 49
    {u"TeKoszty_Dokumenty", u"Księgowanie"}, // 50
    {u"TeKsiazka", u"Podatki"}, // 51
    {u"TeLogi", u"Administracja"}, // 52
    {u"TeLokale", u"Lokator"}, // 53
    {u"TeMagazyn", u"Magazyn"}, // 54
    {u"TeMarza", u"Sprzedaż"}, // 55
    {u"TeMechanicy", u"Warsztat"}, // 56
    {u"TeNoty", u"Dokumenty"}, // 57
    {u"TeNotyKorygujace", u"Dokumenty"}, // 58
    {u"TeOferty", u"Zamówienia"}, // 59
    {u"TeOpakowania", u"Magazyn"}, // 60
    {u"TeOpony", u"Pojazdy"}, // 61
    {u"TePacjenci", u"Gabinet"}, // 62
    {u"TeParagony", u"Paragony"}, // 63
    {u"TePoczta_Papierowa", u"Poczta"}, // 64
    {u"TePodpis", u"Deklaracje"}, // 65
    {u"TePodatki", u"Podatki"}, // 66
    {u"TePojazdy", u"Pojazdy"}, // 67
    {u"TePomoc", u"Pomoc"}, // 68
    {u"TeProFormy", u"Zamówienia"}, // 69
    {u"TeProcedury", u"Usługi"}, // 70
    {u"TeProdukcja", u"Magazyn"}, // 71
    {u"TePrzelewy", u"Bank"}, // 72
    {u"TeRecepty", u"Gabinet"}, // 73
    {u"TeRejestrSprzedazy", u"Sprzedaż"}, // 74
    {u"TeReklamacje", u"Zamówienia"}, // 75
    {u"TeRemanenty", u"Magazyn"}, // 76
    {u"TeRozliczenia", u"Rozliczenia"}, // 77
    {u"TeRyczalt", u"Podatki"}, // 78
    {u"TeSMS", u"Poczta"}, // 79
    {u"TeSerwisy", u"Serwis"}, // 80
    {u"TeSkup", u"Rolnik"}, // 81
    {u"TeSlowniki", u"Administracja"}, // 82
    {u"TeSpisy", u"Księgowanie"}, // 83
    {u"TeSprawy", u"Terminarz"}, // 84
    {u"TeSprzety", u"Sprzęt"}, // 85
    {u"TeSrodkiTrwale", u"Księgowanie"}, // 86
    {u"TeSzkola_Kursy", u"Szkoła"}, // 87
    {u"TeSzkola_PlanZajec", u"Szkoła"}, // 88
    {u"TeSzkola_Platnosci", u"Szkoła"}, // 89
    {u"TeTerminarz", u"Terminarz"}, // 90
    {u"TeTowary", u"Magazyn"}, // 91
    {u"TeUczniowie", u"Szkoła"}, // 92
    {u"TeUmowy", u"Umowy"}, // 93
    {u"TeUslugi", u"Usługi"}, // 94
    {u"TeUzytkownicy", u"Kontrahenci"}, // 95
    {u"TeVAT", u"Podatki"}, // 96
    {u"TeWaluty", u"Bank"}, // 97
    {u"TeWarsztat_Grafik", u"Warsztat"}, // 98
    {u"TeWarsztat_Klienci", u"Warsztat"}, // 99
    {u"TeWarsztat_Raporty", u"Warsztat"}, // 100
    {u"TeWezwania", u"Rozliczenia"}, // 101
    {u"TeWizyty", u"Gabinet"}, // 102
    {u"TeWplaty", u"Faktury"}, // 103
    {u"TeWspolnota_Dokumenty", u"Lokator"}, // 104
    {u"TeWspolnota_Faktury", u"Lokator"}, // 105
    {u"TeWspolnota_Koszty", u"Lokator"}, // 106
    {u"TeWspolnota_Koszty_Dokumenty", u"Lokator"}, // 107
    {u"TeWspolnota_Liczniki", u"Lokator"}, // 108
    {u"TeWspolnota_Liczniki_Odczyty", u"Lokator"}, // 109
    {u"TeWspolnota_Naliczenia", u"Lokator"}, // 110
    {u"TeWspolnota_Stawki", u"Lokator"}, // 111
    {u"TeWspolnoty", u"Lokator"}, // 112
    {u"TeWykresy", u"Raporty"}, // 113
    {u"TeWynagrodzenia", u"Umowy"}, // 114
    {u"TeWypozyczalnia", u"Pojazdy"}, // 115
    {u"TeWypozyczenia", u"Pojazdy"}, // 116
    {u"TeWzorceWydrukow", u"Administracja"}, // 117
    {u"TeZUS", u"Księgowanie"}, // 118
    {u"TeZakupy", u"Zakupy"}, // 119
    {u"TeZaliczki", u"Zamówienia"}, // 120
    {u"TeZamowienia", u"Zamówienia"}, // 121
    {u"TeZdarzenia", u"Terminarz"}, // 122
    {u"TeZlecenia", u"Warsztat"}, // 123
    {u"TeZyskiStraty", u"Raporty"}, // 124
    {u"TeRuchy", u"Magazyn"}, // 125
};

// Display names that differ from the class name without "Te".
const QHash<QString, QString>& nazwyKlas()
{
    // The lambda runs on the first call and the table then stays for the life of the program, so
    // references and iterators into it remain valid. C++ guarantees that this first initialisation
    // happens once even when threads meet here.
    static const QHash<QString, QString> tabela = [] {
        QHash<QString, QString> t;
        // A class needs a row just when cutting "Te" does not give the wanted text. TeFaktury has
        // none and is shown as "Faktury", while TeJPK has one because "JPK" alone would say too
        // little. The name also feeds TProste::IdWWW, the favourite and automatic lists and the
        // start counter, so changing a text here changes those keys as well.
        const std::pair<const char16_t*, const char16_t*> wiersze[] = {
            {u"TePaczkiApiKSEF", u"Paczki danych API KSEF"},
            {u"TeAdministratorX1_Obiekty", u"Zarejestrowane obiekty"},
            {u"TeBazaWiedzy", u"Baza wiedzy"},
            {u"TeEmail_Ustawienia", u"Ustawienia poczty"},
            {u"TeKopiaZapasowa_Opcje", u"Ustawienia kopii zapasowych"},
            {u"TeKopieZapasowe", u"Kopie zapasowe"},
            {u"TeNapiszDoWOX", u"Napisz do WOX"},
            {u"TePomoc_Aktywna", u"Pomoc dla bieżącego modułu"},
            {u"TeProfileKSEF", u"Profile KSEF"},
            {u"TeTozsamosci", u"Tożsamości"},
            {u"TeUzytkownik", u"Użytkownik"},
            {u"TeFunduszePromocji", u"Fundusze promocji"},
            {u"TeGabinet_Dokumenty", u"Dokumenty gabinetu"},
            {u"TeGabinet_Wzorce", u"Wzorce gabinetu"},
            {u"TeWarsztat_Klienci", u"Klienci warsztatu"},
            {u"TePlanDnia", u"Plan dnia"},
            {u"TeKSEF_AplikacjaPodatnika", u"Aplikacja Podatnika"},
            {u"TePaczkiKSEF", u"Paczki danych Aplikacji Podatnika KSEF"},
            {u"TeKSEF_Autoryzacja", u"KSEF Autoryzacja"},
            {u"TeFakturyKSEF", u"Faktury KSEF"},
            {u"TeMojeFakturyKSEF", u"Moje faktury KSEF"},
            {u"TeFakturyKSEF_Powiazania", u"Powiązania faktur KSEF"},
            {u"TeFakturyKSEF_archiwalne", u"Faktury KSEF - wersja archiwalna"},
            {u"TePlikiFakturKSEF", u"Pliki faktur KSEF"},
            {u"TeAdministratorVelto", u"Administrator Velto"},
            {u"TeAdministratorX1", u"Administrator X1"},
            {u"TeBank_Edytuj", u"Bank"},
            {u"TeBialeListy", u"Biała Lista"},
            {u"TeBiblioteka", u"Książki"},
            {u"TeDowodyWewnetrzne", u"Dowody wewnętrzne"},
            {u"TeDozorTechniczny", u"Dozór techniczny"},
            {u"TeEmaile", u"E-maile"},
            {u"TeFaktury_Ksiegowanie", u"Księgowanie faktur"},
            {u"TeFaktury_Wydruki", u"Wydruki faktur"},
            {u"TeFakturyEJ", u"EJ kopia elektroniczna"},
            {u"TeFaktury_Brudnopisy", u"Brudnopisy faktur"},
            {u"TeFaktury_Nierozliczone", u"Faktury nierozliczone"},
            {u"TeFaktury_RR", u"Faktury RR"},
            {u"TeFiskalne", u"Raporty fiskalne"},
            {u"TeHotel_Grafik", u"Grafik rezerwacji"},
            {u"TeHotel_Meldunki", u"Meldunki"},
            {u"TeHotel_Oferty", u"Oferty sezonowe"},
            {u"TeHotel_Pokoje", u"Pokoje"},
            {u"TeHotel_Pokojowe", u"Housekeeping"},
            {u"TeHotel_Posilki", u"Posiłki"},
            {u"TeHotel_Rezerwacje", u"Rezerwacje"},
            {u"TeHotel_Rozliczenia", u"Rozliczenia gości"},
            {u"TeJPK", u"JPK na żądanie"},
            {u"TeKarty", u"Płatności elektroniczne"},
            {u"TeKasa_Raporty", u"Raporty kasowe"},
            {u"TeKorespondencje", u"Korespondencja"},
            {u"TeKoszty_Dokumenty", u"Dokumenty kosztowe"},
            {u"TeKsiazka", u"Książka"},
            {u"TeLogi", u"Logi programu"},
            {u"TeMarza", u"Marża"},
            {u"TeNotyKorygujace", u"Noty korygujące"},
            {u"TePoczta_Papierowa", u"Poczta papierowa"},
            {u"TePodpis", u"Podpis elektroniczny"},
            {u"TePodatki", u"Podsumowanie podatkowe"},
            {u"TeProFormy", u"Pro-Formy"},
            {u"TeRejestrSprzedazy", u"Rejestr sprzedaży"},
            {u"TeRemanenty", u"Remanent"},
            {u"TeRyczalt", u"Ryczałt"},
            {u"TeSerwisy", u"Serwis"},
            {u"TeSlowniki", u"Słowniki danych"},
            {u"TeSpisy", u"Spis z natury"},
            {u"TeSprzety", u"Sprzęt"},
            {u"TeSrodkiTrwale", u"Środki trwałe"},
            {u"TeSzkola_Kursy", u"Kursy"},
            {u"TeSzkola_PlanZajec", u"Plan Zajęć"},
            {u"TeSzkola_Platnosci", u"Płatności szkoły"},
            {u"TeUslugi", u"Usługi"},
            {u"TeUzytkownicy", u"Użytkownicy"},
            {u"TeWarsztat_Grafik", u"Grafik stanowisk"},
            {u"TeWarsztat_Raporty", u"Obroty"},
            {u"TeWezwania", u"Wezwania i noty"},
            {u"TeWplaty", u"Wpłaty do faktur"},
            {u"TeWspolnota_Dokumenty", u"Dokumenty wspólnoty"},
            {u"TeWspolnota_Faktury", u"Faktury wspólnoty"},
            {u"TeWspolnota_Koszty", u"Koszty wspólnoty"},
            {u"TeWspolnota_Koszty_Dokumenty", u"Dokumenty kosztowe wspólnoty"},
            {u"TeWspolnota_Liczniki", u"Liczniki"},
            {u"TeWspolnota_Liczniki_Odczyty", u"Odczyty liczników"},
            {u"TeWspolnota_Naliczenia", u"Naliczenia dla wspólnoty"},
            {u"TeWspolnota_Stawki", u"Stawki opłat wspólnoty"},
            {u"TeWspolnoty", u"Wspólnoty"},
            {u"TeWykresy", u"Raporty i wykresy"},
            {u"TeWypozyczalnia", u"Flota wypożyczalni"},
            {u"TeWypozyczenia", u"Wypożyczenia"},
            {u"TeWzorceWydrukow", u"Wzorce wydruków"},
            {u"TeZamowienia", u"Zamówienia"},
            {u"TeZyskiStraty", u"Zyski i straty"},
            {u"TeRuchy", u"Ruchy magazynowe"},
            {u"TeFaktura", u"Faktura KSEF"},
            {u"TeFakturaKlasyczna", u"Faktura"},
            {u"TeFakturaKSEF", u"Akceptacja i dekretacja faktury KSEF"},
            {u"TeKSEFnumer", u"Weryfikacja numeru KSEF"},
            {u"TeAplikacjaPodatnika", u"Aplikacja Podatnika dla środowiska PROD"},
            {u"TeAplikacjaPodatnikaDEMO", u"Aplikacja Podatnika dla środowiska DEMO"},
            {u"TeProfilKSEF", u"Profil KSEF"},
            {u"TeProfilKSEF_DEMO", u"Profil DEMO KSEF"},
            {u"TeDane", u"Dane kontrahenta"},
            {u"TeDane_PozaKSEF", u"Pozostałe dane kontrahenta"},
            {u"TeZakup", u"Faktura zakupowa"},
            {u"TeWzPz", u"Dokument magazynowy"},
            {u"TeZlecenie", u"Zlecenie warsztatowe"},
            {u"TeZbiorowka_Pozycja", u"Przesyłka pocztowa"},
            {u"TeZUS_Miesiac", u"ZUS"},
            {u"TeBialaLista", u"Biała Lista"},
            {u"TeWoxZIPmain", u"ZIP"},
            // the windows of the modules, as the catalogue lists them under their module
            {u"TeApiKSEF", u"API KSEF"},
            {u"TeApi_Sesje", u"Sesje API KSEF"},
            {u"TeApi_Faktury", u"Faktury w paczce API KSEF"},
            {u"TeApi_Logowania", u"Logowania do API KSEF"},
            {u"TeApi_Certyfikaty", u"Certyfikaty KSEF"},
            {u"TeApi_Tokeny", u"Tokeny KSEF"},
            {u"TePaczkaKSEF", u"Paczka danych KSEF"},
            {u"TePaczkaKSEF_Wybierz", u"Wybór paczki KSEF"},
            {u"TeAbonament", u"Abonament"},
            {u"TeBank_Konto", u"Konto bankowe"},
            {u"TeBank_Transakcja", u"Transakcja bankowa"},
            {u"TeBiblioteka_Ksiazka", u"Książka"},
            {u"TeDeklaracja_VAT_UE", u"Deklaracja VAT-UE"},
            {u"TeDelegacja", u"Delegacja"},
            {u"TeDokument", u"Dokument"},
            {u"TeNotaKsiegowa", u"Nota księgowa"},
            {u"TeNotaObciazeniowa", u"Nota obciążeniowa"},
            {u"TePolecenieKsiegowania", u"Polecenie księgowania"},
            {u"TePotwierdzenieSalda", u"Potwierdzenie salda"},
            {u"TeDowodWewnetrzny", u"Dowód wewnętrzny"},
            {u"TeEmail_Edytuj", u"Wiadomość e-mail"},
            {u"TeFaktura_PozycjazReki", u"Pozycja dokumentu"},
            {u"TeFaktura_Wplaty", u"Wpłaty do faktury"},
            {u"TeKorekta", u"Korekta faktury KSEF"},
            {u"TeKorekta_Typ", u"Wybór rodzaju korekty"},
            {u"TeFaktura_Ksiegowanie", u"Formuła księgowania faktury"},
            {u"TeFakturaKSEF_AnalizaXML", u"Analiza XML faktury KSEF"},
            {u"TeWizualizacjaFakturyKsefXML", u"Wizualizacja faktury KSEF"},
            {u"TePobierzMetadaneFakturKSEF", u"Pobieranie metadanych faktur KSEF"},
            {u"TeFakturaKSEF_StatusWysylki", u"Status wysyłki faktury"},
            {u"TeWeryfikacjaFakturyKSEF", u"Weryfikacja faktury KSEF"},
            {u"TeKsefQR", u"KSEF kod QR"},
            {u"TeFaktura_RR", u"Faktura RR"},
            {u"TeFiskalne_Analiza", u"Analiza fiskalna sprzedaży"},
            {u"TeFiskalny", u"Raport fiskalny"},
            {u"TeHotel_Oferta", u"Oferta hotelu"},
            {u"TeHotel_Pokoj", u"Pokój w hotelu"},
            {u"TeCheckIn", u"Check-in"},
            {u"TeCheckOut", u"Check-out"},
            {u"TeHotel_Rezerwacja", u"Rezerwacja w hotelu"},
            {u"TeHotel_Rezerwacja_Nowa", u"Nowa rezerwacja"},
            {u"TeKarta", u"Transakcja elektroniczna"},
            {u"TeKasa_Raport", u"Raport kasowy"},
            {u"TeKasa_Wpis", u"Wpis kasowy"},
            {u"TeKomis_Umowa", u"Umowa komisowa"},
            {u"TeDane_Kontaktowe", u"Dane kontaktowe"},
            {u"TeKsiegowanie", u"Formuła księgowania"},
            {u"TeKorespondencja", u"Korespondencja"},
            {u"TeKoszt", u"Koszt"},
            {u"TeKoszt_Dokumentu", u"Koszt z dokumentu"},
            {u"TeKsiazka_Miesiac", u"Miesiąc książki"},
            {u"TeKsiazka_Rok", u"Rok książki"},
            {u"TeKsiazka_Wpis", u"Wpis do książki"},
            {u"TeKsiazka_Zasysanie", u"Przenoszenie dokumentów do książki"},
            {u"TeLokal", u"Lokal"},
            {u"TeLokal_Naliczenia", u"Naliczenia dla lokalu"},
            {u"TeNotaKorygujaca", u"Nota korygująca"},
            {u"TeNumerowanie", u"Numeracja dokumentów"},
            {u"TeOferta", u"Oferta"},
            {u"TeOpakowanie", u"Opakowanie"},
            {u"TeZlecenieOpon", u"Komplet opon"},
            {u"TeZlecenieOpon_Opona", u"Opona"},
            {u"TePacjent", u"Pacjent"},
            {u"TeParagon", u"Paragon"},
            {u"TeZbiorowka", u"Zbiorówka"},
            {u"TeSamochod", u"Samochód"},
            {u"TePojazd", u"Pojazd"},
            {u"TePojazd_Historia", u"Historia pojazdu"},
            {u"TePojazd_Wybierz", u"Wybór pojazdu"},
            {u"TePolisa", u"Polisa"},
            {u"TeProcedura", u"Procedura"},
            {u"TeProdukt", u"Produkt"},
            {u"TePrzelew", u"Przelew"},
            {u"TePrzelew_Podatki", u"Przelew podatkowy"},
            {u"TeRecepta", u"Recepta"},
            {u"TeReklamacja", u"Zgłoszenie reklamacyjne"},
            {u"TeRemanent", u"Remanent"},
            {u"TeRemanent_Pozycja", u"Pozycja remanentu"},
            {u"TeNaleznosc", u"Należność"},
            {u"TeKalkulatorOdsetkowy", u"Kalkulator odsetkowy"},
            {u"TeRuch", u"Ruch towaru"},
            {u"TeRyczalt_Miesiac", u"Miesiąc ewidencji przychodów"},
            {u"TeRyczalt_Rok", u"Rok ewidencji przychodów"},
            {u"TeRyczalt_Wpis", u"Wpis ryczałtu"},
            {u"TeRyczalt_Zasysanie", u"Przenoszenie dokumentów do ewidencji przychodów"},
            {u"TeSerwis", u"Zlecenie serwisowe"},
            {u"TeSlownik", u"Słownik"},
            {u"TeSpis", u"Spis z natury"},
            {u"TeSpis_Pozycja", u"Pozycja spisu z natury"},
            {u"TeSprawa", u"Sprawa"},
            {u"TeSprzet", u"Sprzęt"},
            {u"TeSprzet_Historia", u"Historia sprzętu"},
            {u"TeSprzet_Wybierz", u"Wybór sprzętu"},
            {u"TeDozorTechniczny_Sprzet", u"Sprzęt pod dozorem technicznym"},
            {u"TeStyl", u"Styl wydruków"},
            {u"TeSrodekTrwaly", u"Środek trwały"},
            {u"TeTowar", u"Dane towaru handlowego"},
            {u"TeTowar_Dossier", u"Dossier towaru"},
            {u"TeTowar_Ksiegowanie", u"Formuła księgowania towaru"},
            {u"TeTozsamosc", u"Tożsamość"},
            {u"TeTozsamosc_Wybierz", u"Wybór tożsamości"},
            {u"TeUczen", u"Uczeń"},
            {u"TeUmowa", u"Umowa"},
            {u"TeUsluga", u"Usługa"},
            {u"TeVAT_Miesiac", u"Miesiąc rejestru VAT"},
            {u"TeVAT_Wiersz", u"Wiersz ewidencji VAT"},
            {u"TeVAT_Wpis", u"Prosty wpis VAT"},
            {u"TeVAT_Zasysanie", u"Przenoszenie dokumentów do rejestru VAT"},
            {u"TeVAT_JPK", u"JPK z deklaracją"},
            {u"TeWaluta", u"Waluta i kurs"},
            {u"TeNotaOdsetkowa", u"Nota odsetkowa"},
            {u"TeWezwanie", u"Wezwanie do zapłaty"},
            {u"TeWizyta", u"Wizyta"},
            {u"TeWplata", u"Wpłata"},
            {u"TeWspolnota", u"Wspólnota"},
            {u"TeWspolnota_Licznik", u"Licznik"},
            {u"TeWspolnota_Liczniki_Instalacja", u"Instalacja i wymiana liczników"},
            {u"TeWspolnota_Licznik_Odczyt", u"Odczyt licznika"},
            {u"TeWspolnota_Naliczenie", u"Naliczenie"},
            {u"TeWspolnota_Naliczenie_Miesieczne", u"Naliczenie miesięczne"},
            {u"TeWspolnota_Naliczenie_Skladnik", u"Składnik naliczenia"},
            {u"TeWspolnota_Oplata", u"Stawka opłaty we wspólnocie"},
            {u"TeWspolnota_Stawka", u"Stawka za media"},
            {u"TeWynagrodzenie", u"Wynagrodzenie"},
            {u"TeWypozyczenie", u"Wypożyczenie"},
            {u"TeZaliczka", u"Faktura zaliczkowa"},
            {u"TeZamowienie", u"Zamówienie"},
            {u"TeZamowienieKSEF", u"Zamówienie KSEF"},
            {u"TeZamowienieKSEF_Wiersz", u"Wiersz zamówienia KSEF"},
            {u"TeZdarzenie", u"Zdarzenie"},
            {u"TeZlecenie_Faktura", u"Faktura do zlecenia"},
            {u"TeZUS_DRA", u"ZUS DRA"},
        };
        // QHash::insert replaces an earlier value, so if a class were listed twice the later row
        // would win without any message. Keys are compared with case, which means the spelling
        // must equal that in tabelaModulow or oknaKlas.
        for (const auto& [k, v] : wiersze)
            t.insert(QString::fromUtf16(k), QString::fromUtf16(v));
        return t;
    }();
    return tabela;
}

// Longer descriptions by window class, for modules and for single windows alike. The first
// sentence matters most: TProste::Short cuts the text at its first period, so an abbreviation with
// a period near the start would leave a stump. A class without a row falls back to its display
// name in OpisKlasyOkna.
const QHash<QString, QString>& opisyKlas()
{
    static const QHash<QString, QString> tabela = [] {
        QHash<QString, QString> t;
        // Neighbouring literals in one row are joined by the compiler with nothing between them,
        // so the space between two parts has to stand inside one of the literals, as it does at
        // the ends of the broken lines below. A missing final period is harmless, since
        // OpisKlasyOkna adds it.
        const std::pair<const char16_t*, const char16_t*> wiersze[] = {
            {u"TeKSEFnumer", u"Weryfikacja formalna numeru KSEF zgodnie z urzędowym algorytmem."},
            {u"TeApiKSEF", u"Podstawowy dostęp do API KSEF."},
            {u"TeProfilKSEF_DEMO", u"Profil dostępu do KSEF DEMO. Środowisko przedprodukcyjne pozwala na sprawdzenie "
                                   u"funkcji KSEF bez skutków podatkowych."},
            {u"TeZakupy", u"Faktury zakupowe. Rejestrowanie zakupów towarów handlowych z automatycznym wprowadzaniem "
                          u"na magazyn. Obliczanie ceny sprzedaży na bazie ceny zakupu."},
            {u"TeZdarzenia", u"Planowanie terminów, spotkań i zdarzeń. Automatyczne znajdowanie wolnego terminu w "
                             u"ramach ustalonych wcześniej godzin pracy."},
            {u"TeZUS_Miesiac", u"Miesięczne składki ZUS."},
            {u"TeFaktury", u"Faktury sprzedaży: wystawianie, drukowanie, wysyłanie do KSEF i rozliczanie wpłat."},
            {u"TeKontrahenci", u"Kartoteka kontrahentów z danymi z rejestrów publicznych."},
            {u"TeMagazyn", u"Dokumenty magazynowe WZ, PZ i MM."},
            {u"TeTowary", u"Kartoteka towarów i usług z cenami i stanami magazynowymi."},
            {u"TeKasa", u"Wpłaty i wypłaty gotówkowe, raporty kasowe."},
            {u"TePaczkiApiKSEF", u"Paczki danych wymieniane z KSEF przez API: sesje, wysłane i pobrane faktury, logowania, certyfikaty i tokeny."},
            {u"TeKSEF_AplikacjaPodatnika", u"Aplikacja Podatnika KSEF w oknie programu, dla środowiska produkcyjnego i demonstracyjnego."},
            {u"TePaczkiKSEF", u"Paczki danych przygotowane dla Aplikacji Podatnika KSEF i pobrane z niej."},
            {u"TeKSEF_Autoryzacja", u"Uwierzytelnianie w KSEF tokenem lub certyfikatem."},
            {u"TeFakturyKSEF", u"Faktury pobrane z KSEF: akceptacja, dekretacja i wprowadzanie do ewidencji."},
            {u"TeMojeFakturyKSEF", u"Faktury sprzedaży wysłane do KSEF, z numerami KSEF i urzędowymi poświadczeniami odbioru."},
            {u"TeKsefQR", u"Generowanie weryfikacyjnego kodu QR do faktury KSEF"},
            {u"TePlikiFakturKSEF", u"Pliki XML faktur KSEF zapisane na dysku."},
            {u"TeAbonamenty", u"Abonamenty klientów z okresowym wystawianiem faktur."},
            {u"TeAdministratorVelto", u"Zarządzanie bazami danych SQL. Możesz przeglądać i naprawiać bazę SQL, wykorzystywaną do pracy w sieci."},
            {u"TeAdministratorX1", u"Zarządzanie bazami danych X1. Przeglądanie, weryfikacja i edycja metadanych."},
            {u"TeBank_Edytuj", u"Rachunki bankowe firmy i transakcje na nich."},
            {u"TeBialeListy", u"Sprawdzanie rachunków kontrahentów na białej liście podatników VAT."},
            {u"TeBiblioteka", u"Księgozbiór szkoły z wypożyczeniami."},
            {u"TeBudynki", u"Budynki zarządzanych nieruchomości."},
            {u"TeDeklaracje", u"Deklaracje podatkowe, w tym VAT UE."},
            {u"TeDelegacje", u"Delegacje służbowe z rozliczeniem kosztów podróży."},
            {u"TeDokumenty", u"Noty księgowe, noty obciążeniowe, polecenia księgowania i potwierdzenia sald."},
            {u"TeDossier", u"Zestawienie wszystkich danych o wybranym kontrahencie."},
            {u"TeDostawy", u"Dostawy towarów od dostawców i zamówienia u dostawców."},
            {u"TeDowodyWewnetrzne", u"Dowody wewnętrzne do księgowania wydatków bez faktury."},
            {u"TeDozorTechniczny", u"Terminy badań urządzeń podlegających dozorowi technicznemu."},
            {u"TeEmaile", u"Poczta elektroniczna: wysyłanie dokumentów i skrzynka odbiorcza."},
            {u"TeFaktury_Ksiegowanie", u"Księgowanie faktur sprzedaży do książki przychodów i rozchodów lub ewidencji ryczałtu."},
            {u"TeFaktury_Wydruki", u"Wydruki zbiorcze i zestawienia faktur."},
            {u"TeFakturyEJ", u"Elektroniczna kopia paragonów i faktur z kasy fiskalnej."},
            {u"TeFaktury_Brudnopisy", u"Faktury w przygotowaniu, jeszcze nie wystawione."},
            {u"TeFaktury_Nierozliczone", u"Faktury, które nie zostały jeszcze zapłacone, z terminami płatności."},
            {u"TeFaktury_RR", u"Faktury VAT RR za produkty kupione od rolników ryczałtowych."},
            {u"TeFiskalizator", u"Fiskalizacja sprzedaży na drukarce fiskalnej."},
            {u"TeFiskalne", u"Raporty dobowe i miesięczne drukarki fiskalnej."},
            {u"TeFunduszePromocji", u"Wpłaty na fundusze promocji produktów rolno-spożywczych."},
            {u"TeGabinet_Dokumenty", u"Dokumentacja medyczna pacjentów gabinetu."},
            {u"TeGabinet_Wzorce", u"Wzorce dokumentów gabinetu."},
            {u"TeHotel_Grafik", u"Grafik zajętości pokoi i rezerwacji."},
            {u"TeHotel_Meldunki", u"Meldunki gości hotelowych."},
            {u"TeHotel_Oferty", u"Cenniki i oferty sezonowe pokoi."},
            {u"TeHotel_Pokoje", u"Pokoje hotelu z ich wyposażeniem i cenami."},
            {u"TeHotel_Pokojowe", u"Sprzątanie i przygotowanie pokoi."},
            {u"TeHotel_Posilki", u"Posiłki gości hotelowych."},
            {u"TeHotel_Rezerwacje", u"Rezerwacje pokoi z zaliczkami i potwierdzeniami."},
            {u"TeHotel_Rozliczenia", u"Rozliczenia pobytów gości hotelowych."},
            {u"TeJPK", u"Jednolity plik kontrolny przygotowywany na żądanie urzędu skarbowego."},
            {u"TeKarty", u"Płatności kartami i płatności elektroniczne."},
            {u"TeKasa_Raporty", u"Raporty kasowe za wybrane okresy."},
            {u"TeKomis", u"Sprzedaż komisowa z rozliczeniami komitentów."},
            {u"TeKorespondencje", u"Dziennik korespondencji przychodzącej i wychodzącej."},
            {u"TeKoszty", u"Koszty działalności i faktury kosztowe."},
            {u"TeKoszty_Dokumenty", u"Dokumenty kosztowe inne niż faktury."},
            {u"TeKsiazka", u"Podatkowa książka przychodów i rozchodów."},
            {u"TeLogi", u"Dziennik zdarzeń programu."},
            {u"TeLokale", u"Lokale zarządzanych nieruchomości z ich lokatorami."},
            {u"TeMarza", u"Faktury VAT marża."},
            {u"TeNoty", u"Noty księgowe i obciążeniowe."},
            {u"TeNotyKorygujace", u"Noty korygujące wystawiane przez nabywcę."},
            {u"TeOferty", u"Oferty handlowe dla klientów."},
            {u"TeOpakowania", u"Opakowania i ich ewidencja, w tym opakowania niebezpieczne."},
            {u"TeOpony", u"Przechowalnia opon klientów warsztatu."},
            {u"TePacjenci", u"Kartoteka pacjentów gabinetu."},
            {u"TeParagony", u"Paragony fiskalne."},
            {u"TePoczta_Papierowa", u"Przesyłki pocztowe, zbiorówki i koperty."},
            {u"TePodpis", u"Podpis elektroniczny deklaracji i plików JPK."},
            {u"TePodatki", u"Podsumowanie podatków do zapłaty w wybranym okresie."},
            {u"TePojazdy", u"Pojazdy firmy z ich przebiegami i kosztami."},
            {u"TePomoc", u"Pomoc techniczna, baza wiedzy i zgłoszenia."},
            {u"TeProFormy", u"Faktury pro-forma."},
            {u"TeProcedury", u"Procedury złożone. Tworzenie procedur składających się z jednej lub kilku usług i ewentualnie "
                             u"materiałów z bazy towarów. Fakturowanie i rozliczanie procedur."},
            {u"TeProcedura", u"Edycja procedury. Procedura składa się z jednej lub kilku usług oraz z materiałów lub towarów. "
                             u"Opis procedury, cena ofertowa, szczegóły realizacji."},
            {u"TeProdukcja", u"Produkcja wyrobów z surowców magazynowych."},
            {u"TePrzelewy", u"Przelewy bankowe i ich wydruki."},
            {u"TeRecepty", u"Recepty wystawiane pacjentom gabinetu."},
            {u"TeRejestrSprzedazy", u"Rejestr sprzedaży VAT."},
            {u"TeReklamacje", u"Zgłoszenia reklamacyjne klientów."},
            {u"TeRemanenty", u"Remanent towarów na koniec okresu."},
            {u"TeRozliczenia", u"Rozliczenia należności i zobowiązań z kontrahentami."},
            {u"TeRyczalt", u"Ewidencja przychodów ryczałtowych."},
            {u"TeSMS", u"Wiadomości SMS do klientów."},
            {u"TeSerwisy", u"Zlecenia serwisowe sprzętu klientów."},
            {u"TeSkup", u"Skup produktów rolnych."},
            {u"TeSlowniki", u"Słowniki danych używane w programie."},
            {u"TeSpisy", u"Spis z natury."},
            {u"TeSprawy", u"Sprawy do załatwienia z terminami."},
            {u"TeSprzety", u"Sprzęt klientów przyjmowany do serwisu."},
            {u"TeSrodkiTrwale", u"Środki trwałe z planem amortyzacji."},
            {u"TeSzkola_Kursy", u"Kursy prowadzone przez szkołę."},
            {u"TeSzkola_PlanZajec", u"Plan zajęć szkoły."},
            {u"TeSzkola_Platnosci", u"Płatności uczniów za kursy."},
            {u"TeTerminarz", u"Terminarz spotkań i zadań."},
            {u"TeUczniowie", u"Kartoteka uczniów szkoły."},
            {u"TeUmowy", u"Umowy cywilnoprawne z rachunkami."},
            {u"TeUslugi", u"Kartoteka usług z cenami."},
            {u"TeUzytkownicy", u"Dane firm użytkownika programu."},
            {u"TeVAT", u"Ewidencja VAT sprzedaży i zakupów."},
            {u"TeWaluty", u"Kursy walut NBP."},
            {u"TeWarsztat_Grafik", u"Grafik pracy warsztatu."},
            {u"TeWarsztat_Klienci", u"Klienci warsztatu z ich pojazdami."},
            {u"TeWarsztat_Raporty", u"Raporty pracy warsztatu."},
            {u"TeWezwania", u"Wezwania do zapłaty i noty odsetkowe."},
            {u"TeWizyty", u"Wizyty pacjentów gabinetu."},
            {u"TeWplaty", u"Wpłaty do faktur sprzedaży."},
            {u"TeWspolnota_Dokumenty", u"Dokumenty wspólnoty mieszkaniowej."},
            {u"TeWspolnota_Faktury", u"Faktury wspólnoty mieszkaniowej."},
            {u"TeWspolnota_Koszty", u"Koszty wspólnoty mieszkaniowej."},
            {u"TeWspolnota_Koszty_Dokumenty", u"Dokumenty kosztowe wspólnoty mieszkaniowej."},
            {u"TeWspolnota_Liczniki", u"Liczniki mediów w lokalach."},
            {u"TeWspolnota_Liczniki_Odczyty", u"Odczyty liczników mediów."},
            {u"TeWspolnota_Naliczenia", u"Naliczenia opłat dla lokali wspólnoty."},
            {u"TeWspolnota_Stawki", u"Stawki opłat wspólnoty mieszkaniowej."},
            {u"TeWspolnoty", u"Wspólnoty mieszkaniowe w zarządzie."},
            {u"TeWykresy", u"Raporty i wykresy sprzedaży, kosztów i wyników."},
            {u"TeWynagrodzenia", u"Wynagrodzenia pracowników i zleceniobiorców."},
            {u"TeWypozyczalnia", u"Flota pojazdów wypożyczalni."},
            {u"TeWypozyczenia", u"Wypożyczenia pojazdów klientom."},
            {u"TeWzorceWydrukow", u"Wzorce wydruków dokumentów."},
            {u"TeZUS", u"Składki ZUS przedsiębiorcy."},
            {u"TeZaliczki", u"Faktury zaliczkowe."},
            {u"TeZamowienia", u"Zamówienia klientów."},
            {u"TeZlecenia", u"Zlecenia warsztatowe."},
            {u"TeZyskiStraty", u"Zestawienie zysków i strat."},
            {u"TeRuchy", u"Ruchy magazynowe towarów."},
            {u"TeGeolokalizacja", u"Geolokalizacja kontrahenta według adresu."},
        };
        for (const auto& [k, v] : wiersze)
            t.insert(QString::fromUtf16(k), QString::fromUtf16(v));
        return t;
    }();
    return tabela;
}

// The initializer_list does not own its elements; it points at an array that lives as long as the
// row it was written in. Such rows must be read where they stand, and a row must not be returned
// or stored beyond its table. That is why oknaKlas copies them into QStringList values.
struct WierszOkien {
    const char16_t* klasa;
    std::initializer_list<const char16_t*> okna;
};

// Maps a module's class to the windows that belong under it. A row with empty braces and a class
// with no row give the same answer, an empty list, because OknaKlasy reads with QHash::value. A
// window may stand under several modules: TePobierzMetadaneFakturKSEF is listed under both
// TeFakturyKSEF and TeMojeFakturyKSEF, and each module then makes its own entry for it.
const QHash<QString, QStringList>& oknaKlas()
{
    static const QHash<QString, QStringList> tabela = [] {
        const WierszOkien wiersze[] = {
            {u"TeKSEF_AplikacjaPodatnika", {u"TeAplikacjaPodatnika", u"TeAplikacjaPodatnikaDEMO"}},
            {u"TePaczkiApiKSEF", {u"TeApiKSEF", u"TeApi_Sesje", u"TeApi_Faktury", u"TeApi_Logowania", u"TeApi_Certyfikaty", u"TeApi_Tokeny"}},
            {u"TePaczkiKSEF", {u"TePaczkaKSEF", u"TePaczkaKSEF_Wybierz"}},
            {u"TeKSEF_Autoryzacja", {}},
            {u"TeProfileKSEF", {u"TeProfilKSEF", u"TeProfilKSEF_DEMO"}},
            {u"TeAbonamenty", {u"TeAbonament"}},
            {u"TeBank_Edytuj", {u"TeBank_Konto", u"TeBank_Transakcja"}},
            {u"TeBialeListy", {u"TeBialaLista"}},
            {u"TeBiblioteka", {u"TeBiblioteka_Ksiazka"}},
            {u"TeDeklaracje", {u"TeDeklaracja_VAT_UE"}},
            {u"TeDelegacje", {u"TeDelegacja"}},
            {u"TeDokumenty", {u"TeDokument", u"TeNotaKsiegowa", u"TeNotaObciazeniowa", u"TePolecenieKsiegowania", u"TePotwierdzenieSalda"}},
            {u"TeDowodyWewnetrzne", {u"TeDowodWewnetrzny"}},
            {u"TeEmaile", {u"TeEmail_Edytuj", u"TeEmail_Ustawienia"}},
            {u"TeFaktury", {u"TeFaktura", u"TeFakturaKlasyczna", u"TeFaktura_PozycjazReki", u"TeFaktura_Wplaty", u"TeFiskalizator", u"TeKorekta", u"TeKorekta_Typ"}},
            {u"TeFaktury_Ksiegowanie", {u"TeFaktura_Ksiegowanie"}},
            {u"TeFaktury_Wydruki", {}},
            {u"TeFakturyKSEF", {u"TeFakturaKSEF", u"TeFakturaKSEF_AnalizaXML", u"TeWizualizacjaFakturyKsefXML", u"TePobierzMetadaneFakturKSEF"}},
            {u"TeMojeFakturyKSEF", {u"TePobierzMetadaneFakturKSEF", u"TeFakturaKSEF_StatusWysylki", u"TeWeryfikacjaFakturyKSEF", u"TeKsefQR"}},
            {u"TePlikiFakturKSEF", {}},
            {u"TeFakturyKSEF_Powiazania", {}},
            {u"TeFaktury_RR", {u"TeFaktura_RR"}},
            {u"TeFiskalne", {u"TeFiskalne_Analiza", u"TeFiskalny"}},
            {u"TeGeolokalizacja", {}},
            {u"TeHotel_Oferty", {u"TeHotel_Oferta"}},
            {u"TeHotel_Pokoje", {u"TeHotel_Pokoj"}},
            {u"TeHotel_Rezerwacje", {u"TeCheckIn", u"TeCheckOut", u"TeHotel_Rezerwacja", u"TeHotel_Rezerwacja_Nowa"}},
            {u"TeKarty", {u"TeKarta"}},
            {u"TeKasa", {u"TeKasa_Raport", u"TeKasa_Wpis"}},
            {u"TeKomis", {u"TeKomis_Umowa"}},
            {u"TeKontrahenci", {u"TeDane", u"TeDane_PozaKSEF", u"TeDane_Kontaktowe", u"TeKsiegowanie"}},
            {u"TeKopieZapasowe", {u"TeKopiaZapasowa_Opcje"}},
            {u"TeKorespondencje", {u"TeKorespondencja"}},
            {u"TeKoszty", {u"TeKoszt"}},
            {u"TeKoszty_Dokumenty", {u"TeKoszt_Dokumentu"}},
            {u"TeKsiazka", {u"TeKsiazka_Miesiac", u"TeKsiazka_Rok", u"TeKsiazka_Wpis", u"TeKsiazka_Zasysanie"}},
            {u"TeLokale", {u"TeLokal", u"TeLokal_Naliczenia"}},
            {u"TeMagazyn", {u"TeWzPz"}},
            {u"TeNotyKorygujace", {u"TeNotaKorygujaca"}},
            {u"TeNumerowania", {u"TeNumerowanie"}},
            {u"TeOferty", {u"TeOferta"}},
            {u"TeOpakowania", {u"TeOpakowanie"}},
            {u"TeOpony", {u"TeZlecenieOpon", u"TeZlecenieOpon_Opona"}},
            {u"TePacjenci", {u"TePacjent"}},
            {u"TeParagony", {u"TeParagon"}},
            {u"TePoczta_Papierowa", {u"TeZbiorowka", u"TeZbiorowka_Pozycja"}},
            {u"TePojazdy", {u"TeSamochod", u"TePojazd", u"TePojazd_Historia", u"TePojazd_Wybierz"}},
            {u"TePolisy", {u"TePolisa"}},
            {u"TeProcedury", {u"TeProcedura"}},
            {u"TeProdukcja", {u"TeProdukt"}},
            {u"TePrzelewy", {u"TePrzelew", u"TePrzelew_Podatki"}},
            {u"TeRecepty", {u"TeRecepta"}},
            {u"TeReklamacje", {u"TeReklamacja"}},
            {u"TeRemanenty", {u"TeRemanent", u"TeRemanent_Pozycja"}},
            {u"TeRozliczenia", {u"TeNaleznosc", u"TeKalkulatorOdsetkowy"}},
            {u"TeRuchy", {u"TeRuch"}},
            {u"TeRyczalt", {u"TeRyczalt_Miesiac", u"TeRyczalt_Rok", u"TeRyczalt_Wpis", u"TeRyczalt_Zasysanie"}},
            {u"TeSerwisy", {u"TeSerwis"}},
            {u"TeSkup", {u"TeFunduszePromocji"}},
            {u"TeSlowniki", {u"TeSlownik"}},
            {u"TeSpisy", {u"TeSpis", u"TeSpis_Pozycja"}},
            {u"TeSprawy", {u"TeSprawa"}},
            {u"TeSprzety", {u"TeSprzet", u"TeSprzet_Historia", u"TeSprzet_Wybierz"}},
            {u"TeDozorTechniczny", {u"TeDozorTechniczny_Sprzet"}},
            {u"TeStyle", {u"TeStyl"}},
            {u"TeSrodkiTrwale", {u"TeSrodekTrwaly"}},
            {u"TeTowary", {u"TeTowar", u"TeTowar_Dossier", u"TeTowar_Ksiegowanie"}},
            {u"TeTozsamosci", {u"TeTozsamosc", u"TeTozsamosc_Wybierz"}},
            {u"TeUczniowie", {u"TeUczen"}},
            {u"TeUmowy", {u"TeUmowa"}},
            {u"TeUslugi", {u"TeUsluga"}},
            {u"TeUzytkownicy", {u"TeUzytkownik"}},
            {u"TeVAT", {u"TeVAT_Miesiac", u"TeVAT_Wiersz", u"TeVAT_Wpis", u"TeVAT_Zasysanie", u"TeVAT_JPK"}},
            {u"TeWaluty", {u"TeWaluta"}},
            {u"TeWezwania", {u"TeNotaOdsetkowa", u"TeWezwanie"}},
            {u"TeWizyty", {u"TeWizyta"}},
            {u"TeWplaty", {u"TeWplata"}},
            {u"TeWspolnoty", {u"TeWspolnota", u"TeWspolnota_Dokumenty", u"TeWspolnota_Faktury", u"TeWspolnota_Koszty", u"TeWspolnota_Koszty_Dokumenty", u"TeWspolnota_Licznik", u"TeWspolnota_Liczniki", u"TeWspolnota_Liczniki_Instalacja", u"TeWspolnota_Licznik_Odczyt", u"TeWspolnota_Liczniki_Odczyty", u"TeWspolnota_Naliczenie", u"TeWspolnota_Naliczenie_Miesieczne", u"TeWspolnota_Naliczenie_Skladnik", u"TeWspolnota_Oplata", u"TeWspolnota_Stawka", u"TeWspolnota_Stawki"}},
            {u"TeWynagrodzenia", {u"TeWynagrodzenie"}},
            {u"TeWypozyczenia", {u"TeWypozyczenie"}},
            {u"TeZakupy", {u"TeZakup"}},
            {u"TeZaliczki", {u"TeZaliczka"}},
            {u"TeZamowienia", {u"TeZamowienie", u"TeZamowienieKSEF", u"TeZamowienieKSEF_Wiersz"}},
            {u"TeZdarzenia", {u"TeZdarzenie", u"TePlanDnia"}},
            {u"TeZlecenia", {u"TeZlecenie", u"TeZlecenie_Faktura"}},
            {u"TeZUS", {u"TeZUS_DRA", u"TeZUS_Miesiac"}},
        };
        QHash<QString, QStringList> t;
        for (const WierszOkien& w : wiersze) {
            // A fresh list for each row, filled in the written order. That order survives up to
            // TModul::KlasyOkienek and OpisyOkienek, so moving a name within a row moves it in the
            // module's description too.
            QStringList okna;
            for (const char16_t* o : w.okna)
                okna << QString::fromUtf16(o);
            t.insert(QString::fromUtf16(w.klasa), okna);
        }
        return t;
    }();
    return tabela;
}

// One contribution to a package and not necessarily the whole of it: rows with the same package
// number are merged by DodajPakiet. The modules are indexes into tabelaModulow, and a database is
// a file name paired with its number.
struct WierszPakietu {
    quint8 pakiet;
    std::initializer_list<int> moduly;
    std::initializer_list<std::pair<const char16_t*, int>> bazy;
};

// Package 10 is spread over three rows, 6, 7 and 24 over two, and the row order sets the order of
// packages, modules and databases. A database file used by several packages is repeated with the
// same number, as FakturyX3.wox with 11 in packages 7, 18 and 28. A module belongs in one package:
// PakietModulu stops at the first package that holds its class, so a second listing elsewhere
// would not be seen by it. Rows 29 to 31 are empty but still create their packages.
const WierszPakietu tabelaPakietow[] = {
    {9, {62, 102, 73}, {{u"Pacjenci.wox", 61}, {u"Recepty.wox", 74}, {u"Gabinet_Wizyty.wox", 20}, {u"Gabinet_Dokumenty.wox", 19}, {u"Gabinet_Wzorce.wox", 21}}},
    {10, {36, 37}, {{u"Hotel.wox", 22}, {u"Hotel-Pokoje.wox", 25}, {u"Hotel-Oferty.wox", 24}}},
    {10, {40, 34, 41, 35}, {{u"Hotel-Rezerwacje.wox", 26}, {u"Hotel-ArchiwumRezerwacji.wox", 23}}},
    {10, {39, 38}, {{u"Hotel-Rezerwacje.wox", 26}}},
    {11, {112, 13, 53, 108}, {{u"Lokatorzy.wox", 49}, {u"Wspólnoty Faktury.wox", 97}, {u"Wspólnoty Dokumenty.wox", 96}, {u"Wspólnoty Stawki za media.wox", 99}, {u"Wspólnoty Stawki opłat.wox", 98}, {u"Lokale.wox", 45}, {u"Liczniki.wox", 43}, {u"Liczniki-Odczyty.wox", 44}}},
    {12, {28, 81, 31}, {{u"FakturyRR.wox", 10}}},
    {13, {92, 89, 87, 88, 12}, {{u"Oferta szkoły 2.wox", 58}, {u"Uczniowie szkoły.wox", 88}, {u"Biblioteka.wox", 2}, {u"Plan szkoły.wox", 63}}},
    {14, {80}, {{u"Zlecenia serwisowe.wox", 110}, {u"Serwis-Sprzęty.wox", 82}}},
    {15, {123, 100, 98, 61}, {{u"Zlecenia Warsztatowe 2.wox", 109}, {u"Warsztat-Opony.wox", 92}}},
    {16, {85, 20}, {{u"Serwis-Sprzęty.wox", 82}}},
    {17, {67, 115, 116}, {{u"Samochody Warsztatowe 2.wox", 81}, {u"Samochody 2.wox", 80}, {u"Warsztat-Wypożyczalnia.wox", 93}}},
    {7, {22, 5, 4, 6, 23, 24, 26, 27, 74, 94, 63, 29}, {{u"FakturyX3.wox", 11}, {u"Paragony Fiskalne.wox", 62}}},
    {18, {25}, {{u"FakturyX3.wox", 11}, {u"Paragony Fiskalne.wox", 62}}},
    {7, {77, 103, 101}, {{u"Rozliczenia.wox", 77}, {u"WezwaniaDoZaplaty.wox", 94}}},
    {8, {44, 45, 72, 43, 10, 97}, {{u"PłatnościElektroniczne.wox", 64}, {u"Moje Konto.wox", 52}, {u"Przelewy.wox", 73}, {u"Kasa1.wox", 27}}},
    {19, {91, 54, 125, 60, 76, 119, 18}, {{u"Towary.wox", 87}, {u"Ruchy towarów.wox", 78}, {u"MagazynX3.wox", 50}, {u"Remanenty.wox", 76}, {u"OpakowaniaNiebezpieczne.wox", 60}, {u"ZakupyX3.wox", 103}, {u"Dostawcy zamówienia.wox", 7}}},
    {21, {121, 120, 59, 69, 75, 7, 46, 55}, {{u"Zaliczki.wox", 104}, {u"Zamowienia.wox", 105}, {u"Oferty.wox", 59}, {u"ProFormy.wox", 69}, {u"ZgloszeniaReklamacyjne.wox", 108}, {u"Abonamenty.wox", 1}, {u"Komis.wox", 38}}},
    {20, {71, 70}, {{u"Produkcja.wox", 71}, {u"Procedury2.wox", 70}}},
    {22, {64, 48, 16, 57, 58}, {{u"Zbiorowki.wox", 107}, {u"Dziennik Korespondencji.wox", 9}, {u"Dokumenty.wox", 6}, {u"NotyKorygujace.wox", 55}, {u"NotyKsiegowe.wox", 56}, {u"NotyObciazeniowe.wox", 57}, {u"PoleceniaKsiegowania.wox", 65}, {u"ZamowieniaOgolne.wox", 106}, {u"Polisy2.wox", 66}}},
    {28, {113, 124, 17}, {{u"FakturyX3.wox", 11}, {u"Paragony Fiskalne.wox", 62}, {u"MagazynX3.wox", 50}, {u"Ruchy towarów.wox", 78}, {u"ZakupyX3.wox", 103}, {u"Towary.wox", 87}}},
    {23, {49, 50}, {{u"Koszty.wox", 41}}},
    {24, {83, 19, 30, 118}, {{u"Spisy.wox", 84}, {u"Dowody wewnętrzne.wox", 8}, {u"KasaFiskalna.wox", 37}, {u"Składki ZUS.wox", 83}, {u"ZUS DRA.wox", 101}}},
    {26, {86}, {{u"Środki trwałe.wox", 86}}},
    {27, {93, 114, 15}, {{u"Umowy.wox", 89}, {u"Delegacje.wox", 5}}},
    {25, {42, 65}, {}},
    {24, {51, 78, 14, 96, 66}, {{u"KsiążkaPrzychodówRozchodów.wox", 42}, {u"RyczałtEwidencjonowany.wox", 79}, {u"RejestrVAT.wox", 75}, {u"Deklaracje.wox", 4}, {u"Zadania podatkowe.wox", 102}}},
    {6, {122, 90, 84, 95, 47}, {{u"Dane Terminarza.wox", 3}, {u"Sprawy.wox", 85}, {u"Użytkownicy2.wox", 91}, {u"Kontrahenci.wox", 39}, {u"Profile KSEF.wox", 72}}},
    {6, {11, 21, 79}, {{u"Maile.wox", 51}}},
    {29, {}, {}},
    {30, {}, {}},
    {31, {}, {}},
    {32, {9, 8}, {}},
};

// Handed out by reference so that ZbudujPakiety and ZwolnijPakiety change the same flag. It tells
// whether the table has been loaded, not whether the list holds anything, since DodajPakiet can
// add packages without touching it.
bool& pakietyZbudowane()
{
    static bool zbudowane = false;
    return zbudowane;
}

// What a package is called: its web identifier (used in the maker's addresses and the
// developer's menus), its name (the numbering list's "Ruviro" column) and its kind: the books
// every company keeps ("podstawowy"), one trade's modules ("branżowy"), further trade and office
// modules ("dodatkowy") and the program's own tools and reserved numbers ("techniczny").
struct OpisPakietu {
    quint8 pakiet;
    const char16_t* idWWW;
    const char16_t* nazwa;
    const char16_t* rodzaj;
};

// Each package number used in tabelaPakietow, 6 to 32, has its row here. A package added there
// without one would still be created, but its identifier, name and kind would come back empty, and
// so would the package texts of its modules and windows.
const OpisPakietu opisyPakietow[] = {
    {6, u"kontrahenci", u"Kontrahenci i terminarz", u"podstawowy"},
    {7, u"faktury", u"Faktury i KSeF", u"podstawowy"},
    {8, u"finanse", u"Kasa i bank", u"podstawowy"},
    {9, u"gabinet", u"Gabinet", u"branżowy"},
    {10, u"hotel", u"Hotel", u"branżowy"},
    {11, u"wspolnoty", u"Wspólnoty i lokatorzy", u"branżowy"},
    {12, u"rolnik", u"Rolnik", u"branżowy"},
    {13, u"szkola", u"Szkoła", u"branżowy"},
    {14, u"serwis", u"Serwis", u"branżowy"},
    {15, u"warsztat", u"Warsztat", u"branżowy"},
    {16, u"sprzet", u"Sprzęt", u"branżowy"},
    {17, u"pojazdy", u"Pojazdy", u"branżowy"},
    {18, u"kopia-ej", u"Kopia elektroniczna", u"dodatkowy"},
    {19, u"magazyn", u"Magazyn i zakupy", u"dodatkowy"},
    {20, u"produkcja", u"Produkcja", u"dodatkowy"},
    {21, u"zamowienia", u"Zamówienia i sprzedaż", u"dodatkowy"},
    {22, u"dokumenty", u"Dokumenty i poczta", u"dodatkowy"},
    {23, u"koszty", u"Koszty", u"podstawowy"},
    {24, u"ksiegowosc", u"Księgowość i podatki", u"podstawowy"},
    {25, u"jpk", u"JPK i podpis", u"podstawowy"},
    {26, u"srodki-trwale", u"Środki trwałe", u"dodatkowy"},
    {27, u"kadry", u"Kadry i umowy", u"dodatkowy"},
    {28, u"raporty", u"Raporty", u"dodatkowy"},
    {29, u"rezerwa-29", u"Rezerwa 29", u"techniczny"},
    {30, u"rezerwa-30", u"Rezerwa 30", u"techniczny"},
    {31, u"rezerwa-31", u"Rezerwa 31", u"techniczny"},
    {32, u"administracja", u"Administracja", u"techniczny"},
};

// Returns a pointer into the static table, or null for an unknown number. The number stays an int
// in the comparison, so a value beyond one byte is not wrapped: 262 finds nothing, although cut to
// a byte it would be 6.
const OpisPakietu* opisPakietu(int numer)
{
    for (const OpisPakietu& o : opisyPakietow)
        if (o.pakiet == numer)
            return &o;
    return nullptr;
}

// Takes off the first two letters in either case and nothing more: "TeStart" gives "Start", and
// "TeKasa_Raporty" gives "Kasa_Raporty" with its underscore kept. It looks at no further letters,
// so it is meant for class names and would also shorten an ordinary word that begins with these
// two.
QString bezTe(const QString& klasa)
{
    return klasa.startsWith(QLatin1String("Te"), Qt::CaseInsensitive) ? klasa.mid(2) : klasa;
}

} // namespace

// ---- package values ----

QString IdWWWPakietu(int Numer)
{
    // The answer comes from the static table and does not depend on ZbudujPakiety, so a package
    // can be named before the packages exist. Unknown numbers give an empty text, and the same
    // holds for the name and the kind below.
    const OpisPakietu* o = opisPakietu(Numer);
    return o ? QString::fromUtf16(o->idWWW) : QString();
}

QString NazwaPakietuNr(int Numer)
{
    const OpisPakietu* o = opisPakietu(Numer);
    return o ? QString::fromUtf16(o->nazwa) : QString();
}

QString RodzajPakietuNr(int Numer)
{
    const OpisPakietu* o = opisPakietu(Numer);
    return o ? QString::fromUtf16(o->rodzaj) : QString();
}

// The three texts are looked up again on each call and not stored in the package, which holds just
// its number for them. That keeps the package and the functions that take a bare number from
// giving different answers.
QString TPakiet2::IdWWW() const { return IdWWWPakietu(numer_); }
QString TPakiet2::Nazwa() const { return NazwaPakietuNr(numer_); }
QString TPakiet2::Rodzaj() const { return RodzajPakietuNr(numer_); }

// ---- catalogue texts ----

QString KlasaOknaModulu(int Numer)
{
    // The table is a plain array, so this range test is what keeps a wrong number from reading
    // outside it. The empty result has a meaning elsewhere: Uruchom returns null for it,
    // KluczInformacji stops on it and PakietModulu finds no package.
    if (Numer < 0 || Numer > MaxNumerModulu)
        return QString();
    return QString::fromUtf16(tabelaModulow[Numer].klasa);
}

QString MenuModulu(int Numer)
{
    // Unlike the class, the menu of an unknown number is not empty but a menu of its own, so such
    // a module still has a heading to stand under. The same text becomes the title of its index in
    // TModul::BuildIndeks.
    if (Numer < 0 || Numer > MaxNumerModulu)
        return QStringLiteral("- pozostałe");
    return QString::fromUtf16(tabelaModulow[Numer].menu);
}

// The lookup needs the exact spelling, while the fallback cuts "Te" in either case. So "TeKarty"
// gives "Płatności elektroniczne", but "tekarty" misses the table and gives "karty". Both
// iterators come from the same static table, which is what makes comparing them valid.
QString NazwaKlasyOkna(const QString& Klasa)
{
    const auto it = nazwyKlas().constFind(Klasa);
    return it != nazwyKlas().constEnd() ? *it : bezTe(Klasa);
}

// Makes sure the description ends in a period, whatever its source. TeKsefQR has a text without
// one and gets it here; TeKarta has no text at all and becomes "Transakcja elektroniczna." from
// its display name. An empty class name passes through both tables and ends as ".", so a result
// that is not empty does not prove that a description exists.
QString OpisKlasyOkna(const QString& Klasa)
{
    QString opis;
    const auto it = opisyKlas().constFind(Klasa);
    if (it != opisyKlas().constEnd()) {
        opis = *it;
    } else {
        // the developer learns which window still lacks its description
        if (DebugMode)
            MsgInfoJoin({QStringLiteral("Brak opisu dla"), Klasa});
        opis = NazwaKlasyOkna(Klasa);
    }
    // Spaces are taken off before the test, because a text ending in a period and a blank would
    // otherwise receive a second period.
    opis = opis.trimmed();
    if (!opis.endsWith(QLatin1Char('.')))
        opis += QLatin1Char('.');
    return opis;
}

// QHash::value returns an empty list for a class without a row, so callers can loop over the
// result without testing it. It is returned by value, and changing it does not touch the table.
QStringList OknaKlasy(const QString& Klasa) { return oknaKlas().value(Klasa); }

// ---- windows and modules ----

TOkienko::TOkienko(const QString& klasa, TModul* modul) : TProste(2, nullptr), klasa_(klasa), modul_(modul) {}

// A window entry may exist without a module, so each of these getters tests the pointer first and
// answers with an empty text. The entry does not own its module: modul_ is a plain pointer that
// TModul2::ZbudujOkienka sets to the module holding the entry, which therefore outlives it.
QString TOkienko::KlasaModulu() const { return modul_ ? modul_->KlasaOkna() : QString(); }
QString TOkienko::IdWWWModulu() const { return modul_ ? modul_->IdWWW() : QString(); }
QString TOkienko::NazwaModulu() const { return modul_ ? modul_->Nazwa() : QString(); }
QString TOkienko::IdWWWPakietu() const { return modul_ ? modul_->Pakiet() : QString(); }
QString TOkienko::NazwaPakietu() const { return modul_ ? modul_->NazwaPakietu() : QString(); }
QString TOkienko::RodzajPakietu() const { return modul_ ? modul_->RodzajPakietu() : QString(); }
QString TOkienko::Rodzaj() const { return modul_ ? modul_->Rodzaj() : QString(); }

// Name and description come from the same class tables that serve the modules, so a class that is
// both a module and a window of another, such as TeFiskalizator under TeFaktury, reads the same in
// both places.
QString TOkienko2::Nazwa() const { return NazwaKlasyOkna(KlasaFormy()); }
QString TOkienko2::Opis() const { return OpisKlasyOkna(KlasaFormy()); }

TModul::TModul(quint8 numer) : TProste(2, nullptr), numer_(numer) {}

// Starts from the index that TProste builds and replaces two of its fields: the title becomes the
// menu and the number becomes the display name. Lists that sort or group by these fields therefore
// gather modules by menu and then by name, and not by the numeric module number. The base call has
// to come first, or its values would overwrite these.
TIndeks* TModul::BuildIndeks()
{
    TIndeks* indeks = TProste::BuildIndeks();
    indeks->Tytul = Menu();
    indeks->Numer = Nazwa();
    return indeks;
}

// Gives the package's web identifier, for example "finanse" for TeKasa, which lies in package 8.
// Without a package, either because the packages are not built or because no row lists the module,
// the result is empty.
QString TModul::Pakiet() const
{
    const TPakiet2* p = PakietModulu();
    return p ? p->IdWWW() : QString();
}

QString TModul::NazwaPakietu() const
{
    const TPakiet2* p = PakietModulu();
    return p ? p->Nazwa() : QString();
}

QString TModul::RodzajPakietu() const
{
    const TPakiet2* p = PakietModulu();
    return p ? p->Rodzaj() : QString();
}

// One bit per program whose package list contains this module's package. If programs 1 and 3
// include it, the result is 2 + 8 = 10. Membership is decided for the package as a whole, so
// modules of one package share the same set. Zero means no package or no program.
quint32 TModul::ZbiorProgramow() const
{
    const TPakiet2* p = PakietModulu();
    if (!p)
        return 0;
    quint32 zbior = 0;
    // Program numbers from 32 up are skipped because shifting a 32-bit value by its width or more
    // is undefined in C++. Such a program cannot be represented in this set and is treated as not
    // including the module.
    for (const TProgramPakietu& prog : ProgramyPakietu())
        if (prog.Numer < 32 && prog.Pakiety.contains(p->Numer()))
            zbior |= quint32(1) << prog.Numer;
    return zbior;
}

// The range test stands before the shift and stops it through short-circuit evaluation. For the
// set 10, program 3 tests 10 & 8 and gives true, while program 2 tests 10 & 4 and gives false.
bool TModul::NalezyDoProgramu(quint8 Program) const { return Program < 32 && (ZbiorProgramow() & (quint32(1) << Program)); }

// Keeps the order of ProgramyPakietu() and gives the web identifiers; NazwyProgramow makes the
// same choice and gives the names instead, so the entries of the two lists match by position.
// Programs numbered 32 or more do not appear in either.
QStringList TModul::Programy() const
{
    QStringList wynik;
    for (const TProgramPakietu& prog : ProgramyPakietu())
        if (NalezyDoProgramu(prog.Numer))
            wynik << prog.IdWeb;
    return wynik;
}

QStringList TModul::NazwyProgramow() const
{
    QStringList wynik;
    for (const TProgramPakietu& prog : ProgramyPakietu())
        if (NalezyDoProgramu(prog.Numer))
            wynik << prog.Nazwa;
    return wynik;
}

QStringList TModul::KlasyOkienek()
{
    // built once: a window entry handed out before (the module list window holds them) must
    // not be freed by a reader of this list
    if (okna_.empty())
        ZbudujOkienka();
    // The texts are copies, so the caller may keep them after the window entries are gone. For a
    // TModul2 whose class has no windows the list stays empty, the build above runs again on the
    // next call, and nothing is changed by it.
    QStringList wynik;
    for (const auto& o : okna_)
        wynik << o->KlasaFormy();
    return wynik;
}

// The base constructor has stored the number by now, which the window lookup needs to find its
// class. Within a constructor the call reaches TModul2's own methods, so a class derived from this
// one could not supply other windows at this point.
TModul2::TModul2(quint8 numer) : TModul(numer) { ZbudujOkienka(); }

QString TModul2::KlasaOkna() const { return KlasaOknaModulu(numer_); }
QString TModul2::Menu() const { return MenuModulu(numer_); }
QString TModul2::Nazwa() const { return NazwaKlasyOkna(KlasaOkna()); }
QString TModul2::Opis() const { return OpisKlasyOkna(KlasaOkna()); }

// Clearing first destroys the old entries, so a plain pointer to a window taken before a rebuild
// is no longer valid. The new entries keep a pointer to this module, which means the module has to
// stay at its address; the packages take it inside a unique_ptr, which keeps it there.
void TModul2::ZbudujOkienka()
{
    okna_.clear();
    for (const QString& klasa : OknaKlasy(KlasaOkna()))
        okna_.push_back(std::make_unique<TOkienko2>(klasa, this));
}

// Reads the entries as they are and does not build them, relying on the constructor for that. A
// line has the form name, colon, description; for TeTowar, which has no description, that is "Dane
// towaru handlowego: Dane towaru handlowego.".
QStringList TModul2::OpisyOkienek() const
{
    QStringList wynik;
    for (const auto& o : okna_)
        wynik << o->Nazwa() + QStringLiteral(": ") + o->Opis();
    return wynik;
}

// Searches by window class and not by object identity, so a module created on its own, outside the
// packages, still finds its package: a separate TModul2(22) is matched to package 7. The result
// belongs to the shared package list and must not be kept across ZwolnijPakiety.
TPakiet2* TModul2::PakietModulu() const
{
    // the classes compared in the table itself: the menus ask this of every module, and a
    // text made per module of every package cost more than the rest of their plan
    const auto klasaWTabeli = [](int numer) {
        // The view points straight into the literal in the table, so no text is allocated for the
        // comparison. It has to repeat the range test of KlasaOknaModulu, because it reads the
        // array itself.
        return numer < 0 || numer > MaxNumerModulu ? QStringView() : QStringView(tabelaModulow[numer].klasa);
    };
    const QStringView klasa = klasaWTabeli(numer_);
    // Without this return, a module with an unknown number would match the first packaged module
    // that also has no class, since two empty views compare equal.
    if (klasa.isEmpty())
        return nullptr;
    for (const auto& p : Pakiety().Pakiety())
        for (const auto& m : p->Moduly())
            if (klasaWTabeli(m->Numer()) == klasa)
                return p.get();
    return nullptr;
}

// Databases are recorded for the package, so a module receives those of its whole package and not
// a selection of its own. Faktury, number 22, gets FakturyX3.wox and also Rozliczenia.wox, which
// came with the second row of package 7. Without a package the list is empty.
QList<TBazaPakietu> TModul2::BazyModulu() const
{
    QList<TBazaPakietu> wynik;
    TPakiet2* pakiet = PakietModulu();
    if (!pakiet)
        return wynik;
    const QString klasa = KlasaOkna();
    // The package's databases are added once for each module in it that has this class. With the
    // module listed once, as tabelaPakietow has it, that is a single copy; listing it twice in one
    // package would repeat the databases here.
    for (const auto& m : pakiet->Moduly())
        if (m->KlasaOkna() == klasa)
            wynik << pakiet->Bazy();
    return wynik;
}

QString TModul2::NazwyBazModulu() const
{
    QStringList nazwy;
    // Takes off the four characters of ".wox" in either case and leaves other names whole, so
    // "Kasa1.wox" and "Przelewy.wox" are shown as "Kasa1, Przelewy". The result is for display:
    // with the ending gone, it no longer tells which entries had one.
    for (const TBazaPakietu& b : BazyModulu())
        nazwy << (b.Plik.endsWith(QLatin1String(".wox"), Qt::CaseInsensitive) ? b.Plik.chopped(4) : b.Plik);
    return nazwy.join(QStringLiteral(", "));
}

// Builds the registry path for this module: the common root, the current identity when there is
// one, "Moduły" and the class. Since the identity is part of the path, the records and counters of
// two identities do not mix, and a path kept across a change of identity would point at the former
// one.
QString TModul2::KluczInformacji() const
{
    const QString klasa = KlasaOkna();
    // The class is the last step of the path. Without it the key would name no particular module,
    // so this is stopped instead of returned; callers that may meet such a module test the class
    // beforehand, as KafelkiModulow and Uruchom do.
    if (klasa.isEmpty())
        AbortJoin({QStringLiteral("Brakuje klasy modułu"), Nazwa()});
    QStringList czesci{KluczTozsamosciWOX};
    const QString tozsamosc = CurrentIdentityName();
    // An empty identity is left out instead of joined, because it would put two backslashes in a
    // row and so form a different path.
    if (!tozsamosc.isEmpty())
        czesci << tozsamosc;
    czesci << QStringLiteral("Moduły") << klasa;
    return czesci.join(QLatin1Char('\\'));
}

// One key for the start flags of all modules of an identity, unlike KluczInformacji, which has a
// key per module. Here the class is the name of a value inside the key, as JestNaStarcie and
// UstawNaStarcie use it.
QString TModul2::KluczStartu() const
{
    QStringList czesci{KluczTozsamosciWOX};
    const QString tozsamosc = CurrentIdentityName();
    if (!tozsamosc.isEmpty())
        czesci << tozsamosc;
    czesci << QStringLiteral("Start") << QStringLiteral("Moduły");
    return czesci.join(QLatin1Char('\\'));
}

bool TModul2::JestStartowy() const { return KlasaOkna() == QLatin1String("TeStart"); }

bool TModul2::OtwartyOstatnio() const
{
    TUstawieniaBase* u = Ustawienia();
    // The switch is read before the list, so with it off the answer is false even if a list from
    // an earlier session is still stored.
    if (!u->GetBool(2))
        return false;
    // Semicolons are put around both the list and the name so that just whole names match. With
    // "TeKasa_Raporty;TeVAT" stored, a bare search for TeKasa would succeed inside TeKasa_Raporty,
    // while ";TeKasa;" is not found. The added outer semicolons let the first and last names match
    // like the others.
    const QString lista = QLatin1Char(';') + u->GetStr(3) + QLatin1Char(';');
    return lista.contains(QLatin1Char(';') + KlasaOkna() + QLatin1Char(';'), Qt::CaseInsensitive);
}

// Builds the start page tile: a removal link, a link with the module's name and a summary. The
// "Info" text is preferred, and without it the summary is put together from the separate values.
// The two link prefixes, "usun:" and "wox:", are those that LinkKafelka recognises, so they have
// to be changed together.
QString TModul2::KafelekHTML() const
{
    const QString klasa = KlasaOkna();
    const QString klucz = KluczInformacji();
    QString podsumowanie = RejestrCzytajTekst(klucz, QStringLiteral("Info"), QString());
    if (podsumowanie.isEmpty()) {
        QStringList czesci;
        // The order here is the order on the tile, and missing values are dropped so that they
        // leave no double blanks. The names are UTF-8 bytes because of the ł in "Tytuł"; fromUtf8
        // turns them into the value name, while the comparison with "Data" further down works on
        // the bytes directly.
        for (const char* nazwa : {"Data", "Kwota", "Klient", "Tytuł"}) {
            QString v = RejestrCzytajTekst(klucz, QString::fromUtf8(nazwa), QString()).trimmed();
            // the record's date is kept as ISO text: the tile shows it as the program writes dates
            if (!v.isEmpty() && qstrcmp(nazwa, "Data") == 0)
                if (const TDateTime d = TwoxReg(klucz).GetDate(QStringLiteral("Data")); d != 0)
                    v = DateTimeText(8, d);
            if (!v.isEmpty())
                czesci << v;
        }
        podsumowanie = czesci.join(QLatin1Char(' '));
    }
    // registry texts are written by lists and other programs: they go into the page escaped
    const QString k = HtmlEscape(klasa);
    // Every piece is joined with one blank. The href with "wox:" has no quotation marks, so the
    // class in it must contain no blank, which holds for the names in tabelaModulow; a blank would
    // end the link early.
    return QStringList{
        QStringLiteral("<div class=\"kafelek kafelekInfoModulu\">"),
        QStringLiteral("<label>"),
        QStringLiteral("<a href=\"usun:") + k + QStringLiteral("\" class=modulUsun>&times;</a>"),
        QStringLiteral("<a href=wox:") + k + QLatin1Char('>') + HtmlEscape(Nazwa()) + QStringLiteral("</a>"),
        QStringLiteral("</label>"),
        QStringLiteral("<div>"),
        HtmlEscape(podsumowanie),
        QStringLiteral("</div>"),
        QStringLiteral("</div>"),
    }.join(QLatin1Char(' '));
}

// Tiles of the favourite modules, one per line, in the order of the application's module list and
// not in the order of the favourites file. With no favourites the result is an empty text.
QString KafelkiModulow()
{
    QStringList kafelki;
    // The cast lets entries that are not TModul2 fall out, since KafelekHTML belongs to that
    // class. The class name is tested before the tile is made, because KluczInformacji would stop
    // on an empty one and the remaining tiles would then be lost.
    for (TModul* m : WoxApplication()->ListaModulow())
        if (auto* m2 = dynamic_cast<TModul2*>(m); m2 && !m2->KlasaOkna().isEmpty() && m2->JestUlubiony())
            kafelki << m2->KafelekHTML();
    return kafelki.join(QLatin1Char('\n'));
}

// Returns true when the link was one of the tile's own and has been dealt with, and false when the
// caller should handle it in some other way. The prefixes are compared with case, and the 4 and 5
// used below are their lengths.
bool LinkKafelka(const QString& Link)
{
    if (Link.startsWith(QLatin1String("wox:"))) {
        UruchomOkno(Link.mid(4));
        return true;
    }
    if (!Link.startsWith(QLatin1String("usun:")))
        return false;
    const QString klasa = Link.mid(5);
    // The loop does not stop at the first hit, so several modules of the same class are all taken
    // off the favourites. A class that matches no module changes nothing, yet the link still
    // counts as handled, which keeps an outdated tile from being opened as an ordinary address.
    for (TModul* m : WoxApplication()->ListaModulow())
        if (m->KlasaOkna().compare(klasa, Qt::CaseInsensitive) == 0)
            m->UstawUlubiony(false);
    return true;
}

namespace {
// Holds the class of the last module that Uruchom opened successfully. It lives in memory, so it
// is empty after the program starts, and it is reached through a function so that the text is
// created at first use.
QString& ostatnioUruchomiony()
{
    static QString klasa;
    return klasa;
}
} // namespace

QString OstatnioUruchomionyModul() { return ostatnioUruchomiony(); }

void ZapomnijOstatnioUruchomionyModul() { ostatnioUruchomiony().clear(); }

// Opens the module as a tab in the main window and returns what the tab hook gave. Null has
// several meanings: no class, a closing program, a failed start, a missing hook, or a window shown
// on its own because there is no main window. The last case is not a failure, so callers should
// not report null as an error.
QObject* TModul2::Uruchom()
{
    const QString klasa = KlasaOkna();
    if (klasa.isEmpty() || IsProgramClosing())
        return nullptr;
    // Without a main window there is nowhere to put a tab, so the module is shown separately if
    // that hook is set. This way returns before the counting below, so such a start is not counted
    // and does not become the last started module.
    if (!ModulyHooks.JestGlowneOkno || !ModulyHooks.JestGlowneOkno()) {
        if (ModulyHooks.PokazSamodzielnie)
            ModulyHooks.PokazSamodzielnie(klasa);
        return nullptr;
    }
    QObject* okno = nullptr;
    // The busy cursor is set before the try block and reset after it, so that the reset is reached
    // both when the module opens and when opening throws. A return added between the two would
    // leave the cursor busy.
    if (ModulyHooks.Klepsydra)
        ModulyHooks.Klepsydra();
    try {
        // The glyph is worked out before the tab is opened because the tab hook takes it as an
        // argument; 0 is passed when no glyph hook is set.
        const int glif = ModulyHooks.Glif ? ModulyHooks.Glif(*this) : 0;
        if (ModulyHooks.OtworzZakladke)
            okno = ModulyHooks.OtworzZakladke(klasa, Nazwa(), glif);
        if (okno && ModulyHooks.PoOtwarciu)
            ModulyHooks.PoOtwarciu(okno);
        // Counting comes last, so an attempt that gave no window leaves the counters and the last
        // started module as they were. These steps share the try block with the opening: an
        // exception from PoOtwarciu or from the registry also leads to a null result, and the last
        // started class is then not replaced.
        if (okno) {
            ZliczUruchomienie();
            ostatnioUruchomiony() = klasa;
        }
    } catch (...) {
        // a module that cannot start ends quietly
        okno = nullptr;
    }
    if (AppHooks.ResetCursor)
        AppHooks.ResetCursor();
    return okno;
}

QObject* TModul2::ZakladkaModulu() const
{
    // The hook is tested first, then the class, and just then is the hook called, so it is not
    // asked about an empty class. OknoModulu below follows the same order with its own hook.
    return ModulyHooks.ZakladkaKlasy && !KlasaOkna().isEmpty() ? ModulyHooks.ZakladkaKlasy(KlasaOkna()) : nullptr;
}

QObject* TModul2::OknoModulu() const
{
    return ModulyHooks.OknoKlasy && !KlasaOkna().isEmpty() ? ModulyHooks.OknoKlasy(KlasaOkna()) : nullptr;
}

// Records one start in two places: a line in the program's run values and two values in the
// module's registry key. It needs a module with a class, because KluczInformacji stops without
// one; Uruchom has made sure of that before calling.
void TModul2::ZliczUruchomienie()
{
    TWoxStrings& wartosci = RunValues();
    const QString nazwa = QStringLiteral("modul.") + Nazwa();
    const int i = wartosci.IndexOfName(nazwa);
    // A missing entry counts as 0, and so does one that is not a number, since toInt returns 0 on
    // failure. The first start therefore writes "modul.Kasa=1" and a later one turns
    // "modul.Kasa=4" into "modul.Kasa=5".
    const int ile = (i >= 0 ? wartosci.ValueFromIndex(i).toInt() : 0) + 1;
    // The old line is removed before the new one is added, otherwise the name would stand twice
    // and IndexOfName could go on finding the old count. As a result, the module started last
    // moves to the end of the values.
    if (i >= 0)
        wartosci.Delete(i);
    wartosci.Add(nazwa + QLatin1Char('=') + QString::number(ile));
    const QString klucz = KluczInformacji();
    TwoxReg reg(klucz);
    // The leading dash sets these two values apart from the "Data" of the record last shown in the
    // module: "-Data" is the time of the last start and "-Ilość" the number of starts.
    // Podsumowanie reads both under the same names.
    reg.SetDate(QStringLiteral("-Data"), Now());
    RejestrZapiszLiczbe(klucz, QStringLiteral("-Ilość"), RejestrCzytajLiczbe(klucz, QStringLiteral("-Ilość"), 0) + 1);
}

// ---- the module's own flags and texts ----

namespace {

// A kind with the numbers that belong to it. This is the module's own kind and is separate from
// the package kind in opisyPakietow, so one module can have "finansowe" here and "podstawowy"
// there.
struct GrupaRodzaju {
    const char16_t* rodzaj;
    std::initializer_list<int> numery;
};

// The order of the groups matters, because RodzajModulu takes the first one that contains the
// number: 4 stands under "fakturowania" and under "KSEF" and is given the former. Numbers left
// out, such as 5 or 23, receive "techniczne", so a new module has to be added here to get another
// kind.
const GrupaRodzaju grupyRodzajow[] = {
    {u"fakturowania", {4, 22, 25, 26, 29, 63, 74, 94}},
    {u"KSEF", {1, 2, 4}},
    {u"rozliczeń", {27, 77, 101, 103}},
    {u"finansowe", {10, 43, 44, 45, 72, 97}},
    {u"magazynu", {18, 54, 60, 76, 91, 119, 125}},
    {u"zamówień", {59, 69, 75, 120, 121}},
    {u"ERP", {7, 46, 55, 70, 71}},
    {u"biurowe", {16, 48, 57, 58, 64}},
    {u"raportujące", {17, 113, 124}},
    {u"podatkowe", {14, 42, 51, 65, 66, 78, 96, 118}},
    {u"księgowe", {19, 30, 49, 50, 83, 86}},
    {u"kadrowe", {15, 93, 114}},
    {u"serwisowe", {20, 67, 80, 85, 115, 116}},
    {u"warsztatowe", {61, 98, 100, 123}},
    {u"hotelowe", {34, 35, 36, 37, 38, 39, 40, 41}},
    {u"gabinetowe", {62, 73, 102}},
    {u"lokatorskie", {13, 53, 108, 112}},
    {u"rolne", {28, 31, 81}},
    {u"szkolne", {12, 87, 88, 89, 92}},
    {u"kontraheckie", {47, 84, 90, 95, 122}},
    {u"online", {11, 21, 79}},
    {u"techniczne", {8, 9, 52, 68, 82, 117}},
};

// Tests the shape alone: 32 hexadecimal digits, four dashes and two braces make 38 characters.
// What lies between the braces is not examined, which is enough for choosing what to display but
// not for accepting a text as an identifier.
bool jestTekstemGUID(const QString& t)
{
    return t.size() == 38 && t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}'));
}

} // namespace

// A search through the small table at each call, stopping at the first hit. It uses nothing but
// the number, so it works before the packages are built, and any number that is out of range or
// not listed gives "techniczne".
QString RodzajModulu(int Numer)
{
    if (Numer >= 0 && Numer <= 127)
        for (const GrupaRodzaju& g : grupyRodzajow)
            for (int n : g.numery)
                if (n == Numer)
                    return QString::fromUtf16(g.rodzaj);
    return QStringLiteral("techniczne");
}

QString TModul::Rodzaj() const { return RodzajModulu(numer_); }

// Derived from the display name in three steps: lower case, Polish letters replaced, then made
// into a slug. The lower case goes first, so the letter replacement meets small letters. Because
// it follows the name, an edited display name also changes this identifier.
QString TProste::IdWWW() const { return MakeSlug(StripPolishLetters(Nazwa().toLower())); }

// The first sentence of the description with its period. "Faktury pro-forma." stays as it is, and
// of a longer text the part before the first period is kept. An abbreviation counts as an end too:
// "Dok. kasowe" would give "Dok.".
QString TProste::Short() const
{
    const QString opis = Opis();
    const int kropka = opis.indexOf(QLatin1Char('.'));
    const QString zdanie = (kropka >= 0 ? opis.left(kropka) : opis) + QLatin1Char('.');
    // The length is tested with the period included, so a sentence of exactly 96 characters passes
    // unchanged and one of 97 goes to ShortenText.
    return zdanie.size() > 96 ? ShortenText(96, zdanie, true, BreakCharsUsual, true) : zdanie;
}

// Both lists hold display names, while the start flag in the registry is kept by class. If a name
// in nazwyKlas is changed, lines saved under the former name no longer match, and the module stops
// being a favourite or automatic one until it is set again.
bool TModul::JestUlubiony() const { return ModulNaLiscie(ModulyUlubione(), Nazwa()); }
bool TModul::JestAutomatyczny() const { return ModulNaLiscie(ModulyAutomagiczne(), Nazwa()); }

// Calls the list function just when the state really changes, so setting a favourite that is
// already one keeps its place and causes no needless work. UstawAutomatyczny does the same for the
// other list.
void TModul::UstawUlubiony(bool On)
{
    if (On != JestUlubiony())
        UstawModulNaLiscie(ModulyUlubione(), Nazwa(), On);
}

void TModul::UstawAutomatyczny(bool On)
{
    if (On != JestAutomatyczny())
        UstawModulNaLiscie(ModulyAutomagiczne(), Nazwa(), On);
}

// Both building the key and reading the registry may throw, and either case is taken as "not
// started", so a damaged or missing setting does not stop the caller. A missing value is read as
// an empty text and given to TekstNaBool.
bool TModul::JestNaStarcie() const
{
    try {
        const QString klucz = KluczStartu();
        return !klucz.isEmpty() && TekstNaBool(RejestrCzytajTekst(klucz, KlasaOkna(), QString()));
    } catch (...) {
        return false;
    }
}

void TModul::UstawNaStarcie(bool On)
{
    const QString klucz = KluczStartu();
    if (klucz.isEmpty())
        return;
    // Switching off removes the value instead of writing a negative one, so the key lists just the
    // modules chosen for the start. JestNaStarcie then reads the missing value as an empty text.
    if (On)
        RejestrZapiszTekst(klucz, KlasaOkna(), QStringLiteral("True"));
    else
        RejestrUsunWartosc(klucz, KlasaOkna());
}

// A module without a registry key counts as visible, and UstawUkryty does nothing for it. The flag
// is stored as "1" or "0", unlike the start flag, which is stored as "True"; both are read with
// TekstNaBool, so it has to understand both forms.
bool TModul::JestUkryty() const
{
    const QString klucz = KluczRejestru();
    return !klucz.isEmpty() && TekstNaBool(RejestrCzytajTekst(klucz, QStringLiteral("Ukryty"), QString()));
}

void TModul::UstawUkryty(bool On)
{
    const QString klucz = KluczRejestru();
    if (!klucz.isEmpty())
        RejestrZapiszTekst(klucz, QStringLiteral("Ukryty"), On ? QStringLiteral("1") : QStringLiteral("0"));
}

// The order of the tests is the order of importance, since a tab has room for one icon: a module
// that is automatic and also a favourite gets 140, and one that is a favourite and also a start
// page gets 63. Zero means no special icon.
int TModul::IkonaZakladki() const
{
    if (JestAutomatyczny())
        return 140;   // b_Serce2
    if (JestUlubiony())
        return 63;    // b_Gwiazdka
    if (JestStronaStartowa())
        return 66;    // b_Home
    return 0;
}

// Fills the caller's structure from the module's registry key: a link to the last record, a line
// of its details, the ready "Info" text and the usage values. It starts by putting the structure
// back to its defaults, so after an early return no values from a previous module remain in it.
void TModul::Podsumowanie(TPodsumowanieZRejestru& Wynik) const
{
    Wynik = TPodsumowanieZRejestru();
    const QString klucz = KluczRejestru();
    if (klucz.isEmpty() || !TwoxSimpleReg::KeyExists(klucz))
        return;
    TwoxReg reg(klucz);
    const QString guid = reg.GetString(QStringLiteral("GUID"));
    const QString baza = reg.GetString(QStringLiteral("Baza-ID"));
    // A link needs both the record's identifier and its database, because "obj:" is followed by
    // the two of them. With one missing, Odnosnik stays empty and the line below is made from the
    // remaining values.
    if (!guid.isEmpty() && !baza.isEmpty()) {
        QString klasa = reg.GetString(QStringLiteral("Class"));
        // Same cut as in bezTe, so a record of class TeFaktura with number 15 is shown as "Faktura
        // 15". A number that is itself an identifier in braces is shown as "(GUID)", as the long
        // text would fill the line and tell the reader nothing.
        if (klasa.startsWith(QLatin1String("Te"), Qt::CaseInsensitive))
            klasa = klasa.mid(2);
        QString numer = reg.GetString(QStringLiteral("Numer"));
        if (jestTekstemGUID(numer))
            numer = QStringLiteral("(GUID)");
        // registry texts are written by other windows and programs: escaped into the link
        Wynik.Odnosnik = QStringLiteral("<a href=\"obj:") + HtmlEscape(baza) + QLatin1Char(':') + HtmlEscape(guid) +
                         QStringLiteral("\">") + HtmlEscape(klasa + QLatin1Char(' ') + numer) + QStringLiteral("</a>");
    }
    const TDateTime data = reg.GetDate(QStringLiteral("Data"));
    // The link comes first, followed by date, amount, client and title. A date of 0 stands for no
    // date and is passed as an empty text, so that the zero day is not written out as if it were
    // real.
    Wynik.Linia = JoinScalarValues({Wynik.Odnosnik, data != 0 ? LongDateTimeText(data) : QString(),
                                    ZlotyTextNZ(reg.GetCurrency(QStringLiteral("Kwota"))), reg.GetString(QStringLiteral("Klient")),
                                    reg.GetString(QStringLiteral("Tytuł"))});
    Wynik.Info = reg.GetString(QStringLiteral("Info"));
    Wynik.OstatnieUzycie = reg.GetDate(QStringLiteral("-Data"));
    // Dates are counted in days, and floor takes off the time, so the limit is midnight thirty
    // days ago: at 45000.6 it is 44970, a last use at 44970.4 still shows its count, and one at
    // 44969.9 shows 0. The stored total is not reduced, so the first new start brings the whole
    // number back. OstatnieUzycie has to be read before this line.
    Wynik.IloscUzyc = Wynik.OstatnieUzycie > std::floor(Now()) - 30 ? RejestrCzytajLiczbe(klucz, QStringLiteral("-Ilość"), 0) : 0;
}

QString TModul::OpisStanu() const
{
    QStringList linie;
    if (JestUkryty())
        linie << QStringLiteral("ukryty");
    // The user's own choice goes before the program's recommendation, and the two lines exclude
    // each other. A module that is a start page and was also chosen by the user is thus described
    // once, as chosen.
    if (JestNaStarcie())
        linie << QStringLiteral("ustawiłeś jako uruchamiany na starcie programu");
    else if (JestStronaStartowa())
        linie << QStringLiteral("zalecany do uruchamiania na starcie programu");
    if (JestUlubiony())
        linie << QStringLiteral("ustawiłeś jako ulubiony");
    return linie.join(QStringLiteral("\r\n"));
}

// Joins the heading, the description and the window lines into one text. The line with a single
// blank separates the windows from the description and is there even when the module has no
// windows.
QString TModul::OpisModulu() const
{
    QStringList linie{QStringLiteral("Moduł ") + Nazwa()};
    if (!Opis().isEmpty())
        linie << Opis();
    linie << QStringLiteral(" ");
    const QStringList okna = OpisyOkienek();
    if (!okna.isEmpty())
        linie << okna.join(QStringLiteral("\r\n"));
    return linie.join(QStringLiteral("\r\n"));
}

// ---- packages ----

TPakiet2* TwoxPakietList::WgNumeru(quint8 numer) const
{
    // A plain search that returns null for an unknown number. DodajPakiet depends on that null to
    // tell a new package from one that is to be extended.
    for (const auto& p : pakiety_)
        if (p->Numer() == numer)
            return p.get();
    return nullptr;
}

// Adds without looking for the number first; a second package with the same number would be
// hidden, as WgNumeru returns the first. The returned pointer stays valid while the vector grows,
// because the packages lie behind unique_ptr and just the pointers are moved.
TPakiet2* TwoxPakietList::Dodaj(quint8 numer)
{
    pakiety_.push_back(std::make_unique<TPakiet2>(numer));
    return pakiety_.back().get();
}

// Creates the list at first use but does not fill it. Code that asks for packages before
// ZbudujPakiety gets an empty list and no error, so a module then looks as if it had no package.
TwoxPakietList& Pakiety()
{
    static TwoxPakietList lista;
    return lista;
}

// Extends the package when the number exists and creates it otherwise, which is how the three rows
// of package 10 end up in one object. It does not compare the modules with those already there, so
// the same number given twice makes two modules.
TPakiet2* DodajPakiet(quint8 Numer, const QList<int>& Moduly, const QList<TBazaPakietu>& Bazy)
{
    TPakiet2* pakiet = Pakiety().WgNumeru(Numer);
    if (!pakiet)
        pakiet = Pakiety().Dodaj(Numer);
    // The number is narrowed to one byte, so it has to lie between 0 and 255: 300 would become 44
    // and create the module TeKasa. The package takes over the new module, which has already built
    // its windows in its constructor.
    for (int nr : Moduly)
        pakiet->DodajModul(std::make_unique<TModul2>(quint8(nr)));
    for (const TBazaPakietu& b : Bazy)
        pakiet->DodajBaze(b);
    return pakiet;
}

// Loads tabelaPakietow once; further calls return at once until ZwolnijPakiety lowers the flag.
// Clearing the list comes before the filling, so packages added by DodajPakiet before the first
// call are lost, and extra ones have to be added afterwards.
void ZbudujPakiety()
{
    if (pakietyZbudowane())
        return;
    // Raised before the filling, so that a call coming from within it returns instead of clearing
    // the list that is being built.
    pakietyZbudowane() = true;
    Pakiety().Wyczysc();
    for (const WierszPakietu& w : tabelaPakietow) {
        QList<TBazaPakietu> bazy;
        for (const auto& [plik, numer] : w.bazy)
            bazy << TBazaPakietu{QString::fromUtf16(plik), numer};
        DodajPakiet(w.pakiet, QList<int>(w.moduly), bazy);
    }
}

// Empties the list and lowers the flag together, so that the next ZbudujPakiety loads the table
// again. With the flag left up, the list would stay empty for good. Pointers to packages, modules
// and windows taken before this call must not be used after it.
void ZwolnijPakiety()
{
    Pakiety().Wyczysc();
    pakietyZbudowane() = false;
}

// Looks through the packages in their order and returns a module that belongs to its package. A
// number can have a class in tabelaModulow and still give null here: 3 is TeKSEF_Autoryzacja
// there, but no row of tabelaPakietow lists it.
TModul2* ModulWgNumeru(int Numer)
{
    for (const auto& p : Pakiety().Pakiety())
        for (const auto& m : p->Moduly())
            if (m->Numer() == Numer)
                return m.get();
    return nullptr;
}

// Tells whether a module object exists, not whether the number is known to tabelaModulow, so it
// answers false for any number before the packages are built.
bool JestModul(int Numer) { return ModulWgNumeru(Numer) != nullptr; }
