/*
 * Gives each store number its standard file name and keeps the one list of live stores for the
 * whole process. Stores join and leave the list through Dodaj and Usun, and the lookups by number,
 * name and identifier walk it from the front, so the store entered first wins when several match.
 * A lookup that finds nothing answers nullptr. Closing an identity raises a generation counter and
 * then deletes the stores, which lets holders of older pointers notice that they are stale.
 */
#include "store/woxBazy.h"

#include "core/woxBaseObject.h"
#include "core/woxClasses.h"
#include "core/woxZnaki.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"

namespace {

// The index is the store number, so the order must follow TwoxTypBazy exactly: 11 gives
// FakturyX3.wox, and a name put in the middle would move every later number onto another store's
// file. Numbers 0, 67 and 68 have no file and hold an empty name to keep their place.
const QString bazyNames[LiczbaTypowBaz] = {
    QStringLiteral(""),
    QStringLiteral("Abonamenty.wox"),
    QStringLiteral("Biblioteka.wox"),
    QStringLiteral("Dane Terminarza.wox"),
    QStringLiteral("Deklaracje.wox"),
    QStringLiteral("Delegacje.wox"),
    QStringLiteral("Dokumenty.wox"),
    QStringLiteral("Dostawcy zamówienia.wox"),
    QStringLiteral("Dowody wewnętrzne.wox"),
    QStringLiteral("Dziennik Korespondencji.wox"),
    QStringLiteral("FakturyRR.wox"),
    QStringLiteral("FakturyX3.wox"),
    QStringLiteral("Faktury brudnopisy.wox"),
    QStringLiteral("Faktury KSEF.wox"),
    QStringLiteral("MetaFaktury KSEF.wox"),
    QStringLiteral("MetaFaktury 2 KSEF.wox"),
    QStringLiteral("MetaFaktury 3 KSEF.wox"),
    QStringLiteral("Zamówienia KSEF.wox"),
    QStringLiteral("Upo KSEF.wox"),
    QStringLiteral("Gabinet_Dokumenty.wox"),
    QStringLiteral("Gabinet_Wizyty.wox"),
    QStringLiteral("Gabinet_Wzorce.wox"),
    QStringLiteral("Hotel.wox"),
    QStringLiteral("Hotel-ArchiwumRezerwacji.wox"),
    QStringLiteral("Hotel-Oferty.wox"),
    QStringLiteral("Hotel-Pokoje.wox"),
    QStringLiteral("Hotel-Rezerwacje.wox"),
    QStringLiteral("Kasa1.wox"),
    QStringLiteral("Kasa2.wox"),
    QStringLiteral("Kasa3.wox"),
    QStringLiteral("Kasa4.wox"),
    QStringLiteral("Kasa5.wox"),
    QStringLiteral("Kasa6.wox"),
    QStringLiteral("Kasa7.wox"),
    QStringLiteral("Kasa8.wox"),
    QStringLiteral("Kasa9.wox"),
    QStringLiteral("Kasa10.wox"),
    QStringLiteral("KasaFiskalna.wox"),
    QStringLiteral("Komis.wox"),
    QStringLiteral("Kontrahenci.wox"),
    QStringLiteral("KontrahenciKSEF.wox"),
    QStringLiteral("Koszty.wox"),
    QStringLiteral("KsiążkaPrzychodówRozchodów.wox"),
    QStringLiteral("Liczniki.wox"),
    QStringLiteral("Liczniki-Odczyty.wox"),
    QStringLiteral("Lokale.wox"),
    QStringLiteral("Lokale-Naliczenia.wox"),
    QStringLiteral("Lokale-Odczyty.wox"),
    QStringLiteral("Lokale-Wpłaty.wox"),
    QStringLiteral("Lokatorzy.wox"),
    QStringLiteral("MagazynX3.wox"),
    QStringLiteral("Maile.wox"),
    QStringLiteral("Moje Konto.wox"),
    QStringLiteral("Nawigacje KSEF.wox"),
    QStringLiteral("Nawigacje KSEF API.wox"),
    QStringLiteral("NotyKorygujace.wox"),
    QStringLiteral("NotyKsiegowe.wox"),
    QStringLiteral("NotyObciazeniowe.wox"),
    QStringLiteral("Oferta szkoły 2.wox"),
    QStringLiteral("Oferty.wox"),
    QStringLiteral("OpakowaniaNiebezpieczne.wox"),
    QStringLiteral("Pacjenci.wox"),
    QStringLiteral("Paragony Fiskalne.wox"),
    QStringLiteral("Plan szkoły.wox"),
    QStringLiteral("PłatnościElektroniczne.wox"),
    QStringLiteral("PoleceniaKsiegowania.wox"),
    QStringLiteral("Polisy2.wox"),
    QStringLiteral(""),
    QStringLiteral(""),
    QStringLiteral("ProFormy.wox"),
    QStringLiteral("Procedury2.wox"),
    QStringLiteral("Produkcja.wox"),
    QStringLiteral("Profile KSEF.wox"),
    QStringLiteral("Przelewy.wox"),
    QStringLiteral("Recepty.wox"),
    QStringLiteral("RejestrVAT.wox"),
    QStringLiteral("Remanenty.wox"),
    QStringLiteral("Rozliczenia.wox"),
    QStringLiteral("Ruchy towarów.wox"),
    QStringLiteral("RyczałtEwidencjonowany.wox"),
    QStringLiteral("Samochody 2.wox"),
    QStringLiteral("Samochody Warsztatowe 2.wox"),
    QStringLiteral("Serwis-Sprzęty.wox"),
    QStringLiteral("Składki ZUS.wox"),
    QStringLiteral("Spisy.wox"),
    QStringLiteral("Sprawy.wox"),
    QStringLiteral("Środki trwałe.wox"),
    QStringLiteral("Towary.wox"),
    QStringLiteral("Uczniowie szkoły.wox"),
    QStringLiteral("Umowy.wox"),
    QStringLiteral("Użytkownicy.wox"),
    QStringLiteral("Użytkownicy2.wox"),
    QStringLiteral("Warsztat-Opony.wox"),
    QStringLiteral("Warsztat-Wypożyczalnia.wox"),
    QStringLiteral("WezwaniaDoZaplaty.wox"),
    QStringLiteral("Wspolnoty.wox"),
    QStringLiteral("Wspólnoty Dokumenty.wox"),
    QStringLiteral("Wspólnoty Faktury.wox"),
    QStringLiteral("Wspólnoty Stawki opłat.wox"),
    QStringLiteral("Wspólnoty Stawki za media.wox"),
    QStringLiteral("Wynagrodzenia.wox"),
    QStringLiteral("ZUS DRA.wox"),
    QStringLiteral("Zadania podatkowe.wox"),
    QStringLiteral("ZakupyX3.wox"),
    QStringLiteral("Zaliczki.wox"),
    QStringLiteral("Zamowienia.wox"),
    QStringLiteral("ZamowieniaOgolne.wox"),
    QStringLiteral("Zbiorowki.wox"),
    QStringLiteral("ZgloszeniaReklamacyjne.wox"),
    QStringLiteral("Zlecenia Warsztatowe 2.wox"),
    QStringLiteral("Zlecenia serwisowe.wox"),
    QStringLiteral("Zlecenia Serwisowe 2.wox"),
};

// Plain stored objects can be read from any store. The store names of the class registry
// are joined at the program's start: this initialiser may run before the hook's own one.
struct BazyStartup {
    BazyStartup()
    {
        // When id 101 is registered already, that registration stays and nothing is added.
        if (!FindClassById(101))
            ZarejestrujKlaseWBazach(TWoxObject::StaticClass(), 101, StoreSetOf({0}));
    }
};
// Exists only for its constructor, which does the registration during static initialisation.
const BazyStartup bazyStartup;

} // namespace

// An empty answer means either a number out of range or a number without a file; callers that test
// isEmpty() treat both alike.
QString NazwaPlikuBazy(int number)
{
    // Guards the array read below: 111 is the last valid number, 112 is already refused.
    if (number < 0 || number >= LiczbaTypowBaz)
        return QString();
    // Must come before the table, which knows only the common name; of all the numbers only
    // baza_FakturyX3 changes its file here.
    if (number == baza_FakturyX3 && StoreServices().WersjaFirmowa())
        return QStringLiteral("FakturyX3-tarvona.wox");
    return bazyNames[number];
}

// The set of such stores is kept in IsStoreWithMovements alone; this only passes the number on.
bool BazaZRuchami(int number) { return IsStoreWithMovements(number); }

// A null or a store already listed is ignored. The single entry matters: ZwolnijBazyX1 deletes
// what it finds here, and a store listed twice would be deleted twice.
void TBazyX1::Dodaj(TBazaX1* store)
{
    if (store && !items_.contains(store))
        items_.append(store);
}

// Later stores move down by one, so a loop over the list by index must not remove as it goes. A
// store that is not listed changes nothing.
void TBazyX1::Usun(TBazaX1* store) { items_.removeAll(store); }

TBazyX1& BazyX1()
{
    // Made at the first call, so a store created by the initialiser of another source file still
    // finds a working list.
    static TBazyX1 list;
    return list;
}

namespace {
// Only ZwolnijBazyX1 changes it. Code that keeps a store object can remember the number and
// compare it later.
int bazyPokolenie = 0;
}

void ZwolnijBazyX1()
{
    // Raised before the first delete, so code that runs while the stores are being destroyed
    // already sees the new generation.
    ++bazyPokolenie;
    // The list does not own its stores: those made for the identity are deleted here; an
    // extra file goes with the store it belongs to.
    QList<TBazaX1*> doZwolnienia;
    // The stores are gathered first and deleted afterwards, so a list that changes during the
    // deletes cannot upset the indexes of this loop. With a store A, its extra file A2 and a store
    // B, only A and B are gathered. An extra file that has no parent is gathered too, as nothing
    // else would take it along.
    for (int i = 0; i < BazyX1().Count(); ++i)
        if (TBazaX1* b = BazyX1().GetBaza(i); b && !(b->JestDodatkowa() && b->Rodzic()))
            doZwolnienia << b;
    for (TBazaX1* b : doZwolnienia)
        delete b;
}

int PokolenieBazX1() { return bazyPokolenie; }

TBazaX1* BazaX1WgNumeru(int number)
{
    // Number 0 stands for no store, so a store that carries it is not found by number.
    if (number == 0)
        return nullptr;
    for (int i = 0; i < BazyX1().Count(); ++i)
        if (TBazaX1* b = BazyX1().GetBaza(i); b && b->StoreNumber() == number)
            return b;
    return nullptr;
}

TBazaX1* ZnajdzBazeWgNumeru(int number) { return BazaX1WgNumeru(number); }

// The name matches either the display name or its slug, in both cases without regard to letter
// case.
TBazaX1* ZnajdzBazeWgNazwy(const QString& name)
{
    // Without this an empty name would match a store whose display name is empty.
    if (name.isEmpty())
        return nullptr;
    for (int i = 0; i < BazyX1().Count(); ++i) {
        TBazaX1* b = BazyX1().GetBaza(i);
        if (!b)
            continue;
        const QString display = b->GetNazwaWyswietlana();
        if (display.compare(name, Qt::CaseInsensitive) == 0 || MakeSlug(display).compare(name, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

// Unlike the lookup by name, the identifier must agree exactly, letter case included.
TBazaX1* ZnajdzBazeWgID(const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    for (int i = 0; i < BazyX1().Count(); ++i)
        if (TBazaX1* b = BazyX1().GetBaza(i); b && b->ID() == id)
            return b;
    return nullptr;
}
