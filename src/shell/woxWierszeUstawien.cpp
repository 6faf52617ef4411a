#include "shell/woxWierszeUstawien.h"

#include "core/woxDaty.h"

#include <QLocale>

const QString SerwerCzasuUrzedowego = QStringLiteral("tempus1.gum.gov.pl");

namespace {

using RodzajWU = TRodzajWierszaUstawien;

struct WierszZrodlowyUstawien {
    const char16_t* siatka;
    const char16_t* tytul;
    const char16_t* wlasciwosc;
    RodzajWU rodzaj;
    bool tylkoOdczyt;
    const char16_t* slownik;
};

const WierszZrodlowyUstawien wierszeZrodlowe[] = {
    {u"wyglad", u"ZAKŁADKI I MODUŁY", u"", RodzajWU::Naglowek, false, u""},
    {u"wyglad", u"Przy uruchomieniu otwórz zakładki, które były otwarte przy zamykaniu", u"UruchomZakladkiTakieJakOstatnio", RodzajWU::TakNie, false, u""},
    {u"wyglad", u"TABELE", u"", RodzajWU::Naglowek, false, u""},
    {u"wyglad", u"Bardziej czytelna czcionka (IBM Plex Sans)", u"TabeleCzytelnaCzcionka", RodzajWU::TakNie, false, u""},
    {u"aplikacja", u"OBSŁUGA DPI", u"", RodzajWU::Naglowek, false, u""},
    {u"aplikacja", u"Wymuś obsługę aplikacji i druku zgodnie z DPI bieżącego monitora", u"NatywneDPI", RodzajWU::TakNie, false, u""},
    {u"aplikacja", u"Skaluj wydruki zgodnie z ustawieniem skalowania", u"SkalujWydrukiDoDPI", RodzajWU::TakNie, false, u""},
    {u"aplikacja", u"- aktualne ustawienia skalowania:", u"UstawieniaSkalowania", RodzajWU::Tekst, true, u""},
    {u"aplikacja", u"OSTRZEŻENIA", u"", RodzajWU::Naglowek, false, u""},
    {u"aplikacja", u"Ostrzegaj przed zbyt małym ekranem komputera", u"OstrzegajPrzedZbytMalymEkranem", RodzajWU::TakNie, false, u""},
    {u"aplikacja", u"Ostrzegaj przed nietypowym DPI", u"OstrzegajPrzedNietypowymDPI", RodzajWU::TakNie, false, u""},
    {u"aplikacja", u"GENEROWANIE PDF", u"", RodzajWU::Naglowek, false, u""},
    {u"aplikacja", u"PDF zabezpieczony przed edycją (dotyczy tylko niektórych dokumentów)", u"ZabezpieczonyPDF", RodzajWU::TakNie, false, u""},
    {u"aplikacja", u"- lokalizacja folderu PDF dla bieżącej tożsamości", u"AktualnyFolderPDF", RodzajWU::Tekst, true, u""},
    {u"aplikacja", u"WERYFIKACJA NUMEROWANIA", u"", RodzajWU::Naglowek, false, u""},
    {u"aplikacja", u"Weryfikacja ciągłości i unikalności numerowania", u"NumerowanieWeryfikacja", RodzajWU::TakNie, true, u""},
    {u"aplikacja", u"- ilość dni weryfikacji wstecz (zalecane minimum 90)", u"Numerowanie_IloscDniWeryfikacji", RodzajWU::Liczba, false, u""},
    {u"aplikacja", u"BAZY DANYCH", u"", RodzajWU::Naglowek, false, u""},
    {u"aplikacja", u"Wczytaj obiekty usunięte (wymaga restartu programu)", u"OdczytajUsuniete", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"ZAWARTOŚĆ AKTYWNA", u"", RodzajWU::Naglowek, false, u""},
    {u"cyfrowe", u"- usuń cache przy zamykaniu programu", u"UsunCacheWebView2", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"AKTUALIZOWANIE PROGRAMU", u"", RodzajWU::Naglowek, false, u""},
    {u"cyfrowe", u"- pobieraj wszystkie dostępne wersje (kanał BETA)", u"PobierajWersjeBeta", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"RAPORT UŻYCIA PROGRAMU", u"", RodzajWU::Naglowek, false, u""},
    {u"cyfrowe", u"Wysyłaj producentowi raport użycia przy zamykaniu programu", u"WysylajRaportUzycia", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"- raport zawiera", u"RaportUzyciaZawartosc", RodzajWU::Tekst, true, u""},
    {u"cyfrowe", u"WERYFIKACJA KONTRAHENTÓW", u"", RodzajWU::Naglowek, false, u""},
    {u"cyfrowe", u"Wyszukuj nowych kontrahentów w bazie REGON (na żądanie)", u"RegonOnline", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"- automatycznie sprawdzaj obecnych kontrahentów w bazie REGON", u"RegonWeryfikacja", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"- zawsze pobieraj pełną nazwę kontrahenta, zamiast nazwy skróconej", u"RegonPelnaNazwa", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"Sprawdzaj status VAT podatnika krajowego (Biała Lista)", u"SprawdzStatusVAT", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"RACHUNKI BANKOWE", u"", RodzajWU::Naglowek, false, u""},
    {u"cyfrowe", u"- informacja o oddziale banku (zamiast nazwy banku)", u"BankiDokladniej", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"KODY POCZTOWE", u"", RodzajWU::Naglowek, false, u""},
    {u"cyfrowe", u"Wyszukuj i rozpoznawaj kody pocztowe on-line", u"KodyOnline", RodzajWU::TakNie, false, u""},
    {u"cyfrowe", u"USŁUGI CZASU URZĘDOWEGO", u"", RodzajWU::Naglowek, false, u""},
    {u"cyfrowe", u"Weryfikuj czas komputera przed wystawieniem nowego dokumentu", u"NtpWeryfikujCzasDlaDokumentu", RodzajWU::TakNie, false, u""},
    {u"mowa", u"WYGŁASZANIE", u"", RodzajWU::Naglowek, false, u""},
    {u"mowa", u"Czytaj całą listę pozycji dokumentu", u"Powiedz_CalaLista", RodzajWU::TakNie, false, u""},
    {u"mowa", u"Czytaj komunikaty i pytania aplikacji", u"Powiedz_CzytajKomunikaty", RodzajWU::TakNie, false, u""},
    {u"mowa", u"Wypowiadaj w tle, bez blokowania aplikacji", u"Powiedz_Async", RodzajWU::TakNie, false, u""},
    {u"mowa", u"- mów nieco szybciej, niż normalnie", u"Powiedz_Szybciej", RodzajWU::TakNie, false, u""},
    {u"mowa", u"Czytaj czas o pełnej godzinie (zegarynka)", u"Powiedz_PelnaGodzina", RodzajWU::TakNie, false, u""},
    {u"mowa", u"- co pół godziny", u"Powiedz_PolGodziny", RodzajWU::TakNie, false, u""},
    {u"mowa", u"JĘZYKI", u"", RodzajWU::Naglowek, false, u""},
    {u"mowa", u"Język polski jest dostępny", u"DostepnyJezykPolski", RodzajWU::TakNie, true, u""},
    {u"mowa", u"- dostępne głosy i języki", u"DostepneGlosy", RodzajWU::Tekst, true, u""},
    {u"faktury", u"FAKTUROWANIE", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Nowe faktury domyślnie w cenach brutto", u"Faktura_DomyslnieBrutto", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- VAT domyślnie obliczany dla każdej pozycji", u"Faktura_DomyslnieVATdlaPozycji", RodzajWU::TakNie, false, u""},
    {u"faktury", u"PŁATNOŚCI", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Domyślna forma płatności", u"DomyslnaFormaPlatnosci", RodzajWU::Slownik, false, u"Formy platnosci"},
    {u"faktury", u"- termin płatności (-1 = domyślnie jako od razu zapłacone)", u"DomyslnyTerminPlatnosci", RodzajWU::Liczba, false, u""},
    {u"faktury", u"INFORMACJE", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Tekst dodawany na dole każdej nowej faktury (do 255 znaków)", u"Faktura_Stopka", RodzajWU::Tekst, false, u""},
    {u"faktury", u"ZASADY SZCZEGÓLNE", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"- domyślnie MK metoda kasowa (nie zalecane!)", u"Faktury_DomyslnieMetodaKasowa", RodzajWU::TakNie, false, u""},
    {u"faktury", u"PARAGONY FISKALNE", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Uzupełnij numer paragonu o datę dzienną (zalecane!)", u"ParagonDataDzienna", RodzajWU::TakNie, false, u""},
    {u"faktury", u"NAGŁÓWEK FAKTURY", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Numery dokumentów powiązanych", u"Faktura_NumeryDokumentowPowiazanych", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Data sprzedaży (nawet, jeśli jest równa dacie wystawienia faktury)", u"Faktura_DrukujDateSprzedazy", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Kod waluty PLN/EUR tylko w nagłówku faktury (zawsze dla innych walut)", u"Faktura_DrukujPLNEURwNaglowku", RodzajWU::TakNie, false, u""},
    {u"faktury", u"POZYCJE FAKTURY", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"EAN Drukuj kody towarów", u"Faktura_DrukujEAN", RodzajWU::TakNie, false, u""},
    {u"faktury", u"SN Drukuj numery seryjne towarów", u"Faktura_DrukujSN", RodzajWU::TakNie, false, u""},
    {u"faktury", u"CN Drukuj oznaczenia wg nomenklatury scalonej", u"Faktura_DrukujCN", RodzajWU::TakNie, false, u""},
    {u"faktury", u"GTU Drukuj oznaczenia faktury", u"Faktura_DrukujGTU", RodzajWU::TakNie, false, u""},
    {u"faktury", u"KGO Drukuj stawkę KGO towaru", u"Faktura_DrukujKGO", RodzajWU::TakNie, false, u""},
    {u"faktury", u"OPIS Drukuj opis towaru", u"Faktura_DrukujOPisTowaru", RodzajWU::TakNie, false, u""},
    {u"faktury", u"INDEKS Drukuj indeks dostawcy na zamówieniu dostawy i PZ", u"Faktura_DrukujIndeksDostawcy", RodzajWU::TakNie, false, u""},
    {u"faktury", u"PODSUMOWANIE", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Informacja o cenach brutto oraz o innym sposobie wyliczania podatku VAT", u"Faktura_InfooCenach", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Pełnej przeliczenie na złote kwot netto i brutto (wymagany tylko VAT)", u"Faktura_PelnePrzeliczenie", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Informacja o kursie waluty, dacie i numerze tabeli A NBP", u"Faktura_InfooTabeliKursow", RodzajWU::TakNie, false, u""},
    {u"faktury", u"DANE SPRZEDAWCY", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Pełne dane sprzedawcy (zalecane!)", u"Faktura_PelneDaneSprzedawcy", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- imię i nazwisko wystawiającego", u"Faktura_ImieNazwiskoSprzedawcy", RodzajWU::TakNie, false, u""},
    {u"faktury", u"DANE NABYWCY", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Pełne dane nabywcy (niezalecane)", u"Faktura_PelneDaneNabywcy", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- adres dostawy", u"Faktura_AdresDostawy", RodzajWU::TakNie, false, u""},
    {u"faktury", u"INFORMACJE O PŁATNOŚCI", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Kod QR do szybkiej płatności przelewem", u"Faktura_kodQR", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- wielkość piksela (1-3, zalecane 1)", u"Faktura_QRpiksel", RodzajWU::Liczba, false, u""},
    {u"faktury", u"- jakość kodu QR (1-4, zalecane 3)", u"Faktura_QRjakosc", RodzajWU::Liczba, false, u""},
    {u"faktury", u"Wykaz wpłat powiązanych z fakturą", u"Faktura_DrukujWykazWplat", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Napis ZAPŁACONO na fakturze opłaconej w całości", u"Faktura_NapisZaplacono", RodzajWU::TakNie, false, u""},
    {u"faktury", u"UKŁAD WYDRUKU", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Drukuj logo, jak na pozostałych dokumentach", u"Faktury_DrukujLogo", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Opis typu faktury poniżej numeru (zamiast obok)", u"Faktura_TypDokumentuPonizejNumeru", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Wydruk skrócony (nabywca obok sprzedawcy)", u"Faktura_Skrocona", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Strona adresowa do koperty z okienkiem", u"Faktura_StronaAdresowa", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- nadrukuj dziurki dla dziurkacza", u"Faktura_DziurkiDziurkacza", RodzajWU::TakNie, false, u""},
    {u"faktury", u"Termin płatności, forma płatności - na dole faktury", u"Faktura_PlatnoscNaDole", RodzajWU::TakNie, false, u""},
    {u"faktury", u"TABELA POZYCJI FAKTURY", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Nowy mechanizm drukowania tabeli faktury", u"Faktura_DrukowanieNowejTabeli", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- linie pionowe pomiędzy kolumnami", u"Faktura_DrukujLiniePionowe", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- linie pionowe po bokach tabeli", u"Faktura_DrukujLiniePionoweZewn", RodzajWU::TakNie, false, u""},
    {u"faktury", u"FORMAT DATY", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Narzuć format urzędowy zgodny z ISO ", u"FakturyDataUrzedowo", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- jeśli nie, to format cyfrowy  ", u"FakturyDataCyfrowo", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- preferuj długi format daty ", u"FakturyDlugiFormatDaty", RodzajWU::TakNie, false, u""},
    {u"faktury", u"- uwzględnij ustawienia Windows ", u"FakturyDataWedlugWindows", RodzajWU::TakNie, false, u""},
    {u"faktury", u"PODSUMOWANIE", u"", RodzajWU::Naglowek, false, u""},
    {u"faktury", u"Drukuj podsumowanie z lewej strony (domyślnie z prawej)", u"Faktura_PodsumowaniezLewej", RodzajWU::TakNie, false, u""},
    {u"fiskalizacjaFaktury", u"DRUKARKA FISKALNA", u"", RodzajWU::Naglowek, false, u""},
    {u"fiskalizacjaFaktury", u"Mam drukarkę z protokołem Posnet THERMAL", u"Fiskalizacja_DrukarkaPosnet", RodzajWU::TakNie, false, u""},
    {u"fiskalizacjaFaktury", u"- polskie litery wg protokołu Mazovia", u"Fiskalizacja_PosnetMazovia", RodzajWU::TakNie, false, u""},
    {u"fiskalizacjaFaktury", u"Mam drukarkę z protokołem NOVITUS XML", u"Fiskalizacja_DrukarkaNovitus", RodzajWU::TakNie, false, u""},
    {u"fiskalizacjaFaktury", u"Nie mam drukarki fiskalnej", u"Fiskalizacja_Brak", RodzajWU::TakNie, false, u""},
    {u"fiskalizacjaFaktury", u"Fiskalizuję faktury na urządzeniu zewnętrznym", u"Fiskalizacja_Zewnetrzna", RodzajWU::TakNie, false, u""},
    {u"fiskalizacjaFaktury", u"POŁĄCZENIE", u"", RodzajWU::Naglowek, false, u""},
    {u"fiskalizacjaFaktury", u"Użyj połączenia TCP/IP (LAN/WLAN)", u"Fiskalizacja_IP_Jest", RodzajWU::TakNie, false, u""},
    {u"fiskalizacjaFaktury", u"Przesyłaj dane wolniej, niż normalnie", u"Fiskalizacja_IP_Wolniej", RodzajWU::TakNie, false, u""},
    {u"fiskalizacjaFaktury", u"- adres drukarki w formacie 0.0.0.0", u"Fiskalizacja_IP_Adres", RodzajWU::Tekst, false, u""},
    {u"fiskalizacjaFaktury", u"- port drukarki (np. 5001)", u"Fiskalizacja_IP_Port", RodzajWU::Tekst, false, u""},
    {u"fiskalizacjaFaktury", u"POŁĄCZENIE RS232", u"", RodzajWU::Naglowek, false, u""},
    {u"fiskalizacjaFaktury", u"Numer portu (np. COM3, COM4)", u"Fiskalizacja_COM_Port", RodzajWU::Tekst, false, u""},
    {u"fiskalizacjaFaktury", u"WIĘCEJ", u"", RodzajWU::Naglowek, false, u""},
    {u"fiskalizacjaFaktury", u"Dodatkowy tekst na paragonie (40 znaków)", u"Fiskalizacja_DodatkowyTekst", RodzajWU::Tekst, false, u""},
    {u"fiskalizacjaFaktury", u"Przycinaj nazwę towaru (standardowo: 40 znaków)", u"Fiskalizacja_ObcinajNazweTowaru", RodzajWU::Liczba, false, u""},
    {u"fiskalizacjaFaktury", u"Ostatnie ustawienia", u"", RodzajWU::Naglowek, false, u""},
    {u"fiskalizacjaFaktury", u"Fiskalizacja możliwa", u"JestFiskalizacja", RodzajWU::TakNie, true, u""},
    {u"fiskalizacjaFaktury", u"- w jaki sposób?", u"Fiskalizacja_Jak", RodzajWU::Tekst, true, u""},
    {u"fiskalizacjaFaktury", u"Ostatnio używana drukarka", u"Fiskalizacja_OstatniaDrukarka", RodzajWU::Tekst, true, u""},
    {u"handlowe", u"SPRZEDAŻ", u"", RodzajWU::Naglowek, false, u""},
    {u"handlowe", u"Wybierając towary, pokazuj tylko dostępne", u"WybierajTylkoDostepne", RodzajWU::TakNie, false, u""},
    {u"handlowe", u"Ostrzegaj przed sprzedażą poniżej ceny zakupu", u"OstrzegajPonizejCenyZakupu", RodzajWU::TakNie, false, u""},
    {u"handlowe", u"ZAKUPY", u"", RodzajWU::Naglowek, false, u""},
    {u"handlowe", u"Dynamiczna cena i data zakupu", u"DynamicznaCenaZakupu", RodzajWU::TakNie, false, u""},
    {u"handlowe", u"- uwzględniaj towary wg kodu, niepowiązane magazynowo", u"DynamCenaZakupuWgKodu", RodzajWU::TakNie, false, u""},
    {u"handlowe", u"ZLECENIA", u"", RodzajWU::Naglowek, false, u""},
    {u"handlowe", u"Nowe zlecenia domyślnie w cenie brutto", u"ZleceniaBrutto", RodzajWU::TakNie, false, u""},
    {u"handlowe", u"- pokazuj zlecenia w Terminarzu", u"ZleceniawTerminarzu", RodzajWU::TakNie, false, u""},
    {u"handlowe", u"WEZWANIA DO ZAPŁATY", u"", RodzajWU::Naglowek, false, u""},
    {u"handlowe", u"Tekst powyżej wezwania", u"Wezwanie_Gora", RodzajWU::Tekst, false, u""},
    {u"handlowe", u"Tekst poniżej wezwania", u"Wezwanie_Dol", RodzajWU::Tekst, false, u""},
    {u"magazynowe", u"MAGAZYN", u"", RodzajWU::Naglowek, false, u""},
    {u"magazynowe", u"Drukuj wagę towarów na WZ i PZ", u"DrukujWageNaWzPZ", RodzajWU::TakNie, false, u""},
    {u"magazynowe", u"Drukuj ceny na WZ", u"DrukujCenyNaWZ", RodzajWU::TakNie, false, u""},
    {u"magazynowe", u"- na PZ", u"DrukujCenyNaPZ", RodzajWU::TakNie, false, u""},
    {u"magazynowe", u"- na MM", u"DrukujCenyNaMM", RodzajWU::TakNie, false, u""},
    {u"magazynowe", u"RUCHY TOWARÓW", u"", RodzajWU::Naglowek, false, u""},
    {u"magazynowe", u"- wycofane: Rozpoznaj ruchy magazynowe także wg kodu towaru", u"MagazynRuchyWgKodu", RodzajWU::TakNie, false, u""},
    {u"wydrukiHTML", u"PAPIER FIRMOWY", u"", RodzajWU::Naglowek, false, u""},
    {u"wydrukiHTML", u"Drukuj na papierze firmowym (poddruk tła)", u"DrukujNaPapierzeFirmowym", RodzajWU::TakNie, false, u""},
    {u"wydrukiHTML", u"- plik poddruku (A4, rozjaśniony)", u"plikPapierFirmowy", RodzajWU::Plik, false, u""},
    {u"wydrukiHTML", u"GÓRNE LOGO", u"", RodzajWU::Naglowek, false, u""},
    {u"wydrukiHTML", u"Drukuj górne logo", u"DrukujGorneLogo", RodzajWU::TakNie, false, u""},
    {u"wydrukiHTML", u"- plik górnego logo", u"plikGorneLogo", RodzajWU::Plik, false, u""},
    {u"wydrukiHTML", u"DOLNE LOGO", u"", RodzajWU::Naglowek, false, u""},
    {u"wydrukiHTML", u"Drukuj dolne logo", u"DrukujDolneLogo", RodzajWU::TakNie, false, u""},
    {u"wydrukiHTML", u"- plik dolnego logo", u"plikDolneLogo", RodzajWU::Plik, false, u""},
};

} // namespace

QStringList SiatkiUstawien()
{
    return {QStringLiteral("wyglad"), QStringLiteral("aplikacja"), QStringLiteral("cyfrowe"), QStringLiteral("mowa"),
            QStringLiteral("faktury"), QStringLiteral("fiskalizacjaFaktury"), QStringLiteral("handlowe"),
            QStringLiteral("magazynowe"), QStringLiteral("wydrukiHTML")};
}

const std::vector<TWierszUstawien>& WierszeUstawien()
{
    static const std::vector<TWierszUstawien> wiersze = [] {
        std::vector<TWierszUstawien> v;
        for (const WierszZrodlowyUstawien& z : wierszeZrodlowe)
            v.push_back({QString::fromUtf16(z.siatka), QString::fromUtf16(z.tytul), QString::fromUtf16(z.wlasciwosc), z.rodzaj,
                         z.tylkoOdczyt, QString::fromUtf16(z.slownik)});
        return v;
    }();
    return wiersze;
}

std::vector<TWierszUstawien> WierszeSiatki(const QString& Siatka)
{
    std::vector<TWierszUstawien> v;
    for (const TWierszUstawien& w : WierszeUstawien())
        if (w.Siatka == Siatka)
            v.push_back(w);
    return v;
}

QString TytulWierszaUstawien(const TWierszUstawien& Wiersz, TDateTime Dzien)
{
    auto wNawiasie = [](const QString& t) -> QString { return QStringLiteral("(") + t + QStringLiteral(")"); };
    const QString& p = Wiersz.Wlasciwosc;
    if (p == QLatin1String("FakturyDataUrzedowo"))
        return Wiersz.Tytul + wNawiasie(FormatDatePL(QStringLiteral("yyyy-mm-dd"), Dzien));
    if (p == QLatin1String("FakturyDataCyfrowo"))
        return Wiersz.Tytul + wNawiasie(FormatDatePL(QStringLiteral("d-mm-yyyy"), Dzien));
    if (p == QLatin1String("FakturyDlugiFormatDaty"))
        return Wiersz.Tytul + wNawiasie(FormatDatePL(QStringLiteral("d mmmmm yyyy"), Dzien));
    if (p == QLatin1String("FakturyDataWedlugWindows")) {
        const QDate d = DateTimeToQDate(Dzien);
        const QLocale l;
        return Wiersz.Tytul + wNawiasie(l.toString(d, QLocale::ShortFormat) + QStringLiteral(" / ") + l.toString(d, QLocale::LongFormat));
    }
    if (Wiersz.Rodzaj == RodzajWU::Naglowek && Wiersz.Tytul == QLatin1String("USŁUGI CZASU URZĘDOWEGO"))
        return Wiersz.Tytul + QLatin1Char(' ') + SerwerCzasuUrzedowego;
    return Wiersz.Tytul;
}
