/*
 * Keeps one catalogue of dictionaries for the current identity, owns them and finds them by name.
 * UtworzSlowniki fills it, first with the GTU dictionary and then with the names from
 * NazwySlownikow; lookups return borrowed pointers into it. DodajSlownik and DodajSlownikZPliku
 * extend the same catalogue. ZwolnijSlowniki destroys it all, after which those pointers are
 * invalid and UtworzSlowniki can fill it again. The last two functions prepare dictionaries for
 * display in a list.
 */
#include "shell/woxSlowniki.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxJednostki.h"
#include "core/woxStringList.h"
#include "platform/Folders.h"
#include "shell/woxAplikacja.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <memory>
#include <vector>

namespace {

// wlasne owns the dictionaries, while lista holds the same objects as plain pointers in the same
// order for callers. Both must be changed together. gtu points to one of them, and utworzone
// records that the full set was made.
struct KatalogSlownikow {
    std::vector<std::unique_ptr<TSlownik>> wlasne;
    QList<TSlownik*> lista;
    TSlownik* gtu = nullptr;
    bool utworzone = false;
};

KatalogSlownikow& katalogSlownikow()
{
    static KatalogSlownikow k;
    return k;
}

// A dictionary is known by its file's name, in which "-" and "_" read as blanks: a name asked
// for in either spelling finds it.
QString kluczNazwy(QString nazwa)
{
    // "Formy_Platnosci" and "formy-platnosci" both give "formy platnosci". Polish letters are
    // kept, so "Szkola" and "Szkoła" remain different keys.
    nazwa.replace(QLatin1Char('_'), QLatin1Char(' '));
    nazwa.replace(QLatin1Char('-'), QLatin1Char(' '));
    return nazwa.toCaseFolded();
}

TSlownik* dodajDoKatalogu(const QString& plik)
{
    KatalogSlownikow& k = katalogSlownikow();
    // The vector may move its elements as it grows, but each dictionary stays at its own heap
    // address, so pointers handed out earlier remain valid.
    k.wlasne.push_back(std::make_unique<TSlownik>(2, true, plik, nullptr));
    k.lista << k.wlasne.back().get();
    return k.lista.last();
}

} // namespace

const QList<TSlownik*>& ListaSlownikow() { return katalogSlownikow().lista; }

void DodajSlownik(TSlownik*& Slownik, const QString& Nazwa)
{
    // The variable must be null or point to a living dictionary. After ZwolnijSlowniki its owner
    // has to set it to null, or this test would keep the dead pointer.
    if (Slownik)
        return;
    // The parts are joined as they are, so the identity's folder has to end with a separator.
    Slownik = dodajDoKatalogu(WoxApplication()->FolderBiezacejTozsamosci() + Nazwa + QStringLiteral(".słownik"));
}

TSlownik* DodajSlownikZPliku(const QString& Plik)
{
    // The path is compared as exact text, so the same file should be named in the same spelling
    // each time.
    for (TSlownik* s : katalogSlownikow().lista)
        if (TListaSlownik* l = s->ListaIfAny(); l && l->FileName() == Plik)
            return s;
    return dodajDoKatalogu(Plik);
}

QStringList NazwySlownikow()
{
    // The workshop prefix depends on the program's id, in any letter case: with "serwis" in it the
    // first workshop list is "Serwis-Mechanicy", otherwise "Warsztat-Mechanicy". Names written out
    // in full below keep their prefix in both cases.
    const bool serwis = WoxApplication()->IDprogramu().contains(QStringLiteral("serwis"), Qt::CaseInsensitive);
    const QString warsztat = serwis ? QStringLiteral("Serwis-") : QStringLiteral("Warsztat-");
    // Each text becomes a file name in the identity's folder. Changing a letter here binds the
    // dictionary to another file and leaves the words already saved in the old one.
    QStringList l{
        QStringLiteral("Grupy"), QStringLiteral("Handlowcy"), QStringLiteral("Faktury-TytułyKorekty"),
        QStringLiteral("TytulyPrzelewu"), QStringLiteral("TytulyKP"), QStringLiteral("TytulyKW"), QStringLiteral("KartyBrand"),
        QStringLiteral("KartyOpisTransakcji"), QStringLiteral("ZobowiazaniaPodatkowe"), QStringLiteral("Faktury-TekstyPo"),
        QStringLiteral("Formy platnosci"), QStringLiteral("Formy dostawy"), QStringLiteral("Kurierzy"),
        QStringLiteral("Noty-Teksty Przed"), QStringLiteral("Noty-Teksty Po"), QStringLiteral("DowodWewnetrzny-Tytulem"),
        QStringLiteral("Zakupy-OpisZdarzeniaGosp"), QStringLiteral("OpisZdarzeniaGospodarczego"),
        QStringLiteral("Koszty-Kategorie"), QStringLiteral("Zakupy-Kategorie"), QStringLiteral("Faktury-Kategorie"),
        QStringLiteral("Projekty badawczo-rozwojowe"), QStringLiteral("Towary-Opakowania"), QStringLiteral("Towary-Lokalizacje"),
        QStringLiteral("Towary-Producenci"), QStringLiteral("Towary-Grupy"), QStringLiteral("Towary-JM"),
        QStringLiteral("Gabinet-Numery22"), QStringLiteral("Gabinet-Lekarze"), QStringLiteral("Gabinet-Leki"),
        QStringLiteral("Gabinet-Nazwy"), QStringLiteral("Gabinet-Fotele"), QStringLiteral("Poczta-NumeryR"),
        QStringLiteral("Poczta-NumeryWykorzystane"), QStringLiteral("Poczta-DopisekNadAdresem"),
        QStringLiteral("Poczta-Dopisek-Lewy Gorny Rog Koperty"), QStringLiteral("SrodkiTrwale-Nazwy"),
        QStringLiteral("SrodkiTrwale-PrzyczynyLikwidacji"), QStringLiteral("SrodkiTrwale-Lokalizacje"),
        QStringLiteral("SrodkiTrwale-Grupy"), QStringLiteral("SrodkiTrwale-OsobyOdpowiedzialne"),
        QStringLiteral("Wyposazenie-Nazwy"), QStringLiteral("Wyposazenie-OsobyOdpowiedzialne"), QStringLiteral("Leki-Nazwy"),
        QStringLiteral("Leki-Postaci"), QStringLiteral("Leki-ATC"), QStringLiteral("Leki-Nazwy-int"),
        QStringLiteral("Terminarz-Kto"), QStringLiteral("Terminarz-Co"), QStringLiteral("Terminarz-Gdzie"),
        QStringLiteral("Samochody-Marki"), QStringLiteral("Samochody-Modele"), QStringLiteral("Samochody-RodzajeNadwozia"),
        QStringLiteral("Samochody-Wyposażenie"), QStringLiteral("Samochody-Grupy"),
        warsztat + QStringLiteral("Mechanicy"), warsztat + QStringLiteral("Awarie"), warsztat + QStringLiteral("Czynności"),
        warsztat + QStringLiteral("KodyRodzaju"),
        QStringLiteral("Warsztat-Stanowiska"), QStringLiteral("Warsztat-Lokalizacje"), QStringLiteral("Serwis-Producenci"),
        QStringLiteral("Serwis-Parametry"), QStringLiteral("Serwis-Lokalizacje"), QStringLiteral("Serwis-Eksploatujący"),
        QStringLiteral("Serwis-JednostkiResursu"), QStringLiteral("Serwis-Sprzet-Marki"), QStringLiteral("Serwis-Sprzet-Modele"),
        QStringLiteral("Serwis-Sprzet-Typy"), QStringLiteral("Serwis-Sprzet-Nazwy"), QStringLiteral("Serwis-Gwaranci"),
        QStringLiteral("Opony-Producenci"), QStringLiteral("Opony-Modele"), QStringLiteral("Opony-Lokalizacje"),
        QStringLiteral("MK Tytułem"), QStringLiteral("ZgloszenieReklamacyjne-Żądanie reklamującego"),
        QStringLiteral("ZgloszenieReklamacyjne-Towar"), QStringLiteral("ZgloszenieReklamacyjne-Dowod Zakupu"),
        QStringLiteral("ZgloszenieReklamacyjne-Ilosc"), QStringLiteral("Korespodenja-Miejsce sporzadzenia"),
        QStringLiteral("Korespodencja-Dotyczy"), QStringLiteral("Korespodencja-Grupa"), QStringLiteral("Korespodencja-Kategoria"),
        QStringLiteral("Korespodencja-Urzad nadania"), QStringLiteral("Korespodencja-Sposob zalatwienia"),
        QStringLiteral("Korespodencja-Osoba odpowiedzialna"), QStringLiteral("Szkola-Sale"), QStringLiteral("Szkoła-Języki"),
        QStringLiteral("Szkoła-Poziomy"), QStringLiteral("Szkoła-Egzaminy"), QStringLiteral("Umowy-Nazwy"),
        QStringLiteral("Hotel-Kelnerzy"), QStringLiteral("Hotel-Stoliki"), QStringLiteral("Hotel-Źródła rezerwacji"),
        QStringLiteral("Hotel-Menu-Grupy"), QStringLiteral("Hotel-Menu-Sezony"), QStringLiteral("Delegacje-Stanowiska"),
        QStringLiteral("Delegacje-Miejsca"), QStringLiteral("Delegacje-Cele"), QStringLiteral("Delegacje-SrodkiTransportu")};
    return l;
}

void UtworzSlowniki()
{
    KatalogSlownikow& k = katalogSlownikow();
    if (k.utworzone)
        return;
    // Set before the work starts, so a repeated call returns at once until ZwolnijSlowniki clears
    // the flag.
    k.utworzone = true;
    if (!k.gtu) {
        // The list is edited and saved while the program runs: it lives in the shared data folder,
        // and a list shipped with the program (its folder's copy, else the one built in) is only
        // its first copy. An empty file there is no list: it is filled again.
        const QString nazwa = QStringLiteral("gtu/gtu.wox");
        const QString wspolny = WithTrailingBackslash(CommonDataFolder()) + nazwa;
        QString wzor = WoxApplication()->FolderProgramu() + nazwa;
        // The ":/" prefix addresses the resources built into the program.
        if (!QFileInfo::exists(wzor))
            wzor = QStringLiteral(":/") + nazwa;
        // QFileInfo gives size 0 for a missing file as well, so one test covers both missing and
        // empty. The pattern is checked before the folder is ensured, so without one no folder is
        // made.
        if (QFileInfo(wspolny).size() == 0 && QFileInfo::exists(wzor) && platform::Folders::ensure(QFileInfo(wspolny).absolutePath())) {
            if (CopyFileTo(wzor, wspolny))
                QFile::setPermissions(wspolny, QFile::permissions(wspolny) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        }
        // Added even if the copying failed or was not needed: the dictionary is bound to the
        // shared path in either case.
        k.gtu = dodajDoKatalogu(wspolny);
    }
    // the catalogue's names read once, not each dictionary's again for every name looked for
    QHash<QString, TSlownik*> wgNazwy;
    const auto zapamietaj = [&wgNazwy, &k](TSlownik* s) {
        const QString n = kluczNazwy(s->NazwaSlownika());
        // The first dictionary of a name wins, the same choice SlownikWgNazwy makes by searching
        // in order. The GTU one is kept out, so its file name cannot take the place of a named
        // dictionary.
        if (s != k.gtu && !wgNazwy.contains(n))
            wgNazwy.insert(n, s);
    };
    // Dictionaries added before this call are entered first, so the loop below reuses them and
    // does not make a second one over the same name.
    for (TSlownik* s : k.lista)
        zapamietaj(s);
    for (const QString& nazwa : NazwySlownikow()) {
        TSlownik* s = wgNazwy.value(kluczNazwy(nazwa));
        if (!s) {
            DodajSlownik(s, nazwa);
            // Entered at once, so two names in the list that differ only in case, "-", "_" or
            // blanks share one dictionary.
            zapamietaj(s);
        }
    }
}

TSlownik* SlownikWgNazwy(const QString& Nazwa)
{
    const QString klucz = kluczNazwy(Nazwa);
    // Compares the names on each call and returns null when none fits. The GTU dictionary is
    // reached through SlownikGTU only.
    for (TSlownik* s : katalogSlownikow().lista)
        if (s != katalogSlownikow().gtu && kluczNazwy(s->NazwaSlownika()) == klucz)
            return s;
    return nullptr;
}

TSlownik* SlownikGTU() { return katalogSlownikow().gtu; }

void ZwolnijSlowniki()
{
    KatalogSlownikow& k = katalogSlownikow();
    // The plain pointers go before the objects they point to, so the list never holds dead ones.
    // Fields or variables that still keep a dictionary must let go of it before this call.
    k.lista.clear();
    k.wlasne.clear();
    k.gtu = nullptr;
    k.utworzone = false;
}

TWierszSlownika WierszSlownika(TSlownik* Slownik)
{
    // Starts with the row's defaults: without a list the count stays 0 and the text empty.
    TWierszSlownika w;
    w.Nazwa = Slownik->NazwaSlownika();
    TListaSlownik* lista = Slownik->ListaSlownika();
    if (lista) {
        w.Ilosc = lista->Count();
        QStringList slowa;
        for (int i = 0; i < lista->Count(); ++i)
            slowa << lista->Strings(i);
        w.Tresc = slowa.join(QStringLiteral(", "));
    }
    const QString plik = lista ? lista->FileName() : QString();
    // "-" stands for a dictionary with no file name and "?" for one whose file is not there.
    // Zapisany and Bajtow keep their defaults in both cases, so a reader of the values can tell
    // them from a real file of 0 bytes.
    if (plik.isEmpty()) {
        w.Data = w.Rozmiar = QStringLiteral("-");
    } else if (!QFileInfo(plik).isFile()) {
        w.Data = w.Rozmiar = QStringLiteral("?");
    } else {
        w.Zapisany = FileWriteTime(plik);
        w.Bajtow = FileSizeOf(plik);
        w.Data = FormatDatePL(QStringLiteral("yyyy-mm-dd"), w.Zapisany);
        w.Rozmiar = SizeText(1, QLatin1Char(' '), w.Bajtow);
    }
    return w;
}

QList<TSlownik*> SlownikiDoListy(bool PominPuste)
{
    QList<TSlownik*> l;
    for (TSlownik* s : ListaSlownikow()) {
        TListaSlownik* lista = s->ListaIfAny();
        // When empty ones are left out, a dictionary without a list is dropped before
        // ListaSlownika is called on it. With PominPuste false the whole catalogue is returned in
        // its own order.
        if (PominPuste && (!lista || s->ListaSlownika()->Count() == 0))
            continue;
        l << s;
    }
    return l;
}
