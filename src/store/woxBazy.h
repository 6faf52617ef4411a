#pragma once
// Store numbers, the standard file names of the stores and the global list of live stores,
// through which any part of the program finds a store by number, name or identifier.
#include <QList>
#include <QString>

class TBazaX1;

enum TwoxTypBazy : quint8 {
    baza_NIC = 0,
    baza_Abonamenty = 1,
    baza_Biblioteka = 2,
    baza_DaneTerminarza = 3,
    baza_Deklaracje = 4,
    baza_Delegacje = 5,
    baza_Dokumenty = 6,
    baza_DostawcyZamowienia = 7,
    baza_Dowodywewnetrzne = 8,
    baza_DziennikKorespondencji = 9,
    baza_FakturyRR = 10,
    baza_FakturyX3 = 11,
    baza_Fakturybrudnopisy = 12,
    baza_FakturyKSEF = 13,
    baza_MetaFaktury1KSEF = 14,
    baza_MetaFaktury2KSEF = 15,
    baza_MetaFaktury3KSEF = 16,
    baza_ZamowieniaKSEF = 17,
    baza_UpoKSEF = 18,
    baza_Gabinet_Dokumenty = 19,
    baza_Gabinet_Wizyty = 20,
    baza_Gabinet_Wzorce = 21,
    baza_Hotel = 22,
    baza_HotelArchiwumRezerwacji = 23,
    baza_HotelOferty = 24,
    baza_HotelPokoje = 25,
    baza_HotelRezerwacje = 26,
    baza_Kasa1 = 27,
    baza_Kasa2 = 28,
    baza_Kasa3 = 29,
    baza_Kasa4 = 30,
    baza_Kasa5 = 31,
    baza_Kasa6 = 32,
    baza_Kasa7 = 33,
    baza_Kasa8 = 34,
    baza_Kasa9 = 35,
    baza_Kasa10 = 36,
    baza_KasaFiskalna = 37,
    baza_Komis = 38,
    baza_Kontrahenci = 39,
    baza_KontrahenciKSEF = 40,
    baza_Koszty = 41,
    baza_KsiazkaPrzychodowRozchodow = 42,
    baza_Liczniki = 43,
    baza_LicznikiOdczyty = 44,
    baza_Lokale = 45,
    baza_LokaleNaliczenia = 46,
    baza_LokaleOdczyty = 47,
    baza_LokaleWplaty = 48,
    baza_Lokatorzy = 49,
    baza_MagazynX3 = 50,
    baza_Maile = 51,
    baza_MojeKonto = 52,
    baza_NawigacjeAP = 53,
    baza_NawigacjeKSEF = 54,
    baza_NotyKorygujace = 55,
    baza_NotyKsiegowe = 56,
    baza_NotyObciazeniowe = 57,
    baza_Ofertaszkoly2 = 58,
    baza_Oferty = 59,
    baza_OpakowaniaNiebezpieczne = 60,
    baza_Pacjenci = 61,
    baza_ParagonyFiskalne = 62,
    baza_Planszkoly = 63,
    baza_PlatnosciElektroniczne = 64,
    baza_PoleceniaKsiegowania = 65,
    baza_Polisy2 = 66,
    baza_Polisy_Archiwum = 67,
    baza_Polisy_Magazyn = 68,
    baza_ProFormy = 69,
    baza_Procedury2 = 70,
    baza_Produkcja = 71,
    baza_ProfileKSEF = 72,
    baza_Przelewy = 73,
    baza_Recepty = 74,
    baza_RejestrVAT = 75,
    baza_Remanenty = 76,
    baza_Rozliczenia = 77,
    baza_RuchyTowarow = 78,
    baza_RyczaltEwidencjonowany = 79,
    baza_Samochody2 = 80,
    baza_SamochodyWarsztatowe2 = 81,
    baza_SerwisSprzety = 82,
    baza_SkladkiZUS = 83,
    baza_Spisy = 84,
    baza_Sprawy = 85,
    baza_SrodkiTrwale = 86,
    baza_Towary = 87,
    baza_Uczniowieszkoly = 88,
    baza_Umowy = 89,
    baza_Uzytkownicy = 90,
    baza_Uzytkownicy2 = 91,
    baza_WarsztatOpony = 92,
    baza_WarsztatWypozyczalnia = 93,
    baza_WezwaniaDoZaplaty = 94,
    baza_Wspolnoty = 95,
    baza_WspolnotyDokumenty = 96,
    baza_WspolnotyFaktury = 97,
    baza_WspolnotyStawkiOplat = 98,
    baza_WspolnotyStawkiZaMedia = 99,
    baza_Wynagrodzenia = 100,
    baza_ZUSDRA = 101,
    baza_ZadaniaPodatkowe = 102,
    baza_ZakupyX3 = 103,
    baza_Zaliczki = 104,
    baza_Zamowienia = 105,
    baza_ZamowieniaOgolne = 106,
    baza_Zbiorowki = 107,
    baza_ZgloszeniaReklamacyjne = 108,
    baza_ZleceniaWarsztatowe2 = 109,
    baza_Zleceniaserwisowe = 110,
    baza_ZleceniaSerwisowe2 = 111
};

constexpr int LiczbaTypowBaz = 112;

// The standard file name of a store number; empty for numbers without a file.
QString NazwaPlikuBazy(int number);
// The stores whose documents move stock.
bool BazaZRuchami(int number);

// The live stores in order of creation; the list does not own them.
class TBazyX1 {
public:
    int Count() const { return int(items_.size()); }
    TBazaX1* GetBaza(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }
    void Dodaj(TBazaX1* store);
    void Usun(TBazaX1* store);

private:
    QList<TBazaX1*> items_;
};

TBazyX1& BazyX1();
// Closes the identity's stores: every store of the list goes (an extra file with its store),
// so the next identity opened in this process reads its own files, never the old one's.
void ZwolnijBazyX1();
// Grows with every ZwolnijBazyX1: an object kept from a store of an earlier identity is stale.
int PokolenieBazX1();
TBazaX1* BazaX1WgNumeru(int number);
TBazaX1* ZnajdzBazeWgNumeru(int number);
TBazaX1* ZnajdzBazeWgNazwy(const QString& name);
TBazaX1* ZnajdzBazeWgID(const QString& id);
