/*
 * Connects the school module to its windows at start-up. ZarejestrujSzkolaOkna fills two sets of
 * hooks, through which other code opens editors, prints and lists payments, and then registers the
 * form classes under their names. The small editors for settlements, marks and attendance share
 * one path: an input box is filled from the record and, after OK, its answers are written back
 * under the record's lock. Two helpers, for finding a dictionary and for placing a labelled field
 * in a grid, serve the module's windows.
 */
#include "modules/school/ui/woxSzkolaOkna.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxImieNazwisko.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "modules/school/ui/TeBiblioteka.h"
#include "modules/school/ui/TeBiblioteka_Ksiazka.h"
#include "modules/school/ui/TeNaleznosc_Raty.h"
#include "modules/school/ui/TeSzkola_Kurs.h"
#include "modules/school/ui/TeSzkola_Kursy.h"
#include "modules/school/ui/TeSzkola_PlanZajec.h"
#include "modules/school/ui/TeSzkola_TenProwadzacy.h"
#include "modules/school/ui/TeSzkola_Zajecia.h"
#include "modules/school/ui/TeUczen.h"
#include "modules/school/ui/TeUczniowie.h"
#include "modules/school/wox_dm_Szkola.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxWydruk.h"
#include "sales/woxListyModulow.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"

#include <QGridLayout>
#include <QLabel>

T_Slownik* SlownikSzkoly(const QString& nazwa)
{
    // The name is tried exactly as given first, so a dictionary whose name really contains hyphens
    // wins. Only then is a copy with blanks tried: "a-b" is looked up as "a-b", then as "a b". The
    // result is whatever the second lookup returns.
    if (TSlownik* s = SlownikWgNazwy(nazwa))
        return s;
    // the catalogue may name a dictionary after its file, with blanks for the hyphens
    return SlownikWgNazwy(QString(nazwa).replace(QLatin1Char('-'), QLatin1Char(' ')));
}

void WierszSzkoly(QGridLayout* siatka, int wiersz, int kolumna, const QString& etykieta, QWidget* w, int rozpietosc)
{
    // The label takes its parent from w, so w should already have one. As a buddy, the label
    // passes its mnemonic key's focus to w. With kolumna 0 and rozpietosc 3 the label sits in
    // column 0 and the field covers columns 1 to 3, leaving 4 as the next free one.
    auto* l = new QLabel(etykieta, w->parentWidget());
    l->setBuddy(w);
    siatka->addWidget(l, wiersz, kolumna);
    siatka->addWidget(w, wiersz, kolumna + 1, 1, rozpietosc);
}

namespace {

// Shows the input box; on OK the record takes the answers under its lock.
template <class T, class Zapis> bool szkZmienWOknie(const TwoxFlexInputBoxArgs& a, T& rekord, Zapis zapisz)
{
    // The lock is taken after the box closes, so the record is not held while the user is typing.
    // Cancel returns false before anything is locked or written.
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (!w.ok)
        return false;
    rekord.Lock();
    zapisz(w);
    rekord.Unlock();
    return true;
}

bool szkEdytujRozliczenie(TRozliczenieSzkoly& r)
{
    // The digits pair each question with its answer: Check1 comes back as check1, so a swapped
    // number here would store "paid" as "invoiced". Designated initialisers must also follow the
    // declaration order of the argument struct's fields.
    return szkZmienWOknie({.Caption = QStringLiteral("Zmień rozliczenie"),
                           .Label1 = QStringLiteral("Opis"), .Text1 = r.OpisRozliczenia(),
                           .DateLabel1 = QStringLiteral("Data"), .Date1 = r.Data(),
                           .AmountLabel1 = QStringLiteral("Kwota"), .Amount1 = r.Kwota(),
                           .CheckLabel1 = QStringLiteral("Zapłacono"), .Check1 = r.Zaplacono(),
                           .CheckLabel2 = QStringLiteral("Wystawiono fakturę"), .Check2 = r.BylaFaktura()},
                          r, [&r](const TwoxFlexInputBoxResult& w) {
                              r.SetOpisRozliczenia(w.text1), r.SetZaplacono(w.check1), r.SetBylaFaktura(w.check2);
                              r.SetData(w.date1), r.SetKwota(w.amount1);
                          });
}

bool szkEdytujOcene(TOcenaSzkoly& o)
{
    // Text1 is the mark itself and Text2 what it was given for; the save step below has to keep
    // that pairing.
    return szkZmienWOknie({.Caption = QStringLiteral("Ocena"),
                           .Label1 = QStringLiteral("Ocena"), .Text1 = o.Ocena(),
                           .Label2 = QStringLiteral("Za co?"), .Text2 = o.ZaCo(),
                           .DateLabel1 = QStringLiteral("Data oceny"), .Date1 = o.Data(),
                           .CheckLabel1 = QStringLiteral("Egzamin"), .Check1 = o.Egzamin(),
                           .IntLabel1 = QStringLiteral("#Punkty"), .Int1 = o.Punkty()},
                          o, [&o](const TwoxFlexInputBoxResult& w) {
                              o.SetEgzamin(w.check1), o.SetOcena(w.text1), o.SetZaCo(w.text2);
                              o.SetData(w.date1), o.SetPunkty(w.int1);
                          });
}

bool szkEdytujObecnosc(TObecnosc& o)
{
    // The name and surname are edited as fields of the attendance record itself; no student record
    // is touched here.
    return szkZmienWOknie({.Caption = QStringLiteral("Obecność"),
                           .Label1 = QStringLiteral("Imię"), .Text1 = o.Imie(),
                           .Label2 = QStringLiteral("Nazwisko"), .Text2 = o.Nazwisko(),
                           .Label3 = QStringLiteral("Uwagi"), .Text3 = o.Uwagi(),
                           .CheckLabel1 = QStringLiteral("Obecny"), .Check1 = o.Obecny(),
                           .CheckLabel2 = QStringLiteral("Usprawiedliwiony"), .Check2 = o.Usprawiedliwiony()},
                          o, [&o](const TwoxFlexInputBoxResult& w) {
                              o.SetImie(w.text1), o.SetNazwisko(w.text2), o.SetUwagi(w.text3);
                              o.SetObecny(w.check1), o.SetUsprawiedliwiony(w.check2);
                          });
}

// One row of the school payments list: date, amount, paid, still open, the student and the payer.
void szkWierszPlatnosci(T_WoxGrid* g, TWoxBaseObject& obiekt, TwoxFakeRow* row)
{
    auto* r = dynamic_cast<TRozliczenieSzkoly*>(&obiekt);
    if (!r)
        return;
    // A settlement may have no student. The name cells are then filled from a null person, and the
    // row stops after column 6, leaving columns 7 to 13 unset.
    TUczen* u = r->Uczen();
    QString imie, nazwisko;
    ImieINazwiskoOsoby(u ? u->Dane() : nullptr, imie, nazwisko);
    g->PutDate(row, 1, r->Data());
    // The settlement's own amount goes in as currency, unlike columns 4, 10 and 11, which are put
    // in as plain numbers to stay out of the totals.
    g->PutCurrency(row, 2, r->Kwota(), pfZlGr00);
    g->PutBool(row, 3, r->Zaplacono(), pfBoolean);
    // what a line leaves open is a running remainder of its student's plan: it sorts, but adds up to nothing
    g->PutNumber(row, 4, r->Pozostaje(), pfZlGr00);
    g->PutText(row, 5, imie);
    g->PutText(row, 6, nazwisko);
    if (!u)
        return;
    g->PutText(row, 7, u->WiekTekst());
    g->PutText(row, 8, u->Jezyk());
    g->PutText(row, 9, u->Grupa());
    // the student's price and balance stand on each of his settlements: they sort, but a sum
    // would count them once per settlement
    g->PutNumber(row, 10, u->CenaKursu(), pfZlGr00);
    g->PutNumber(row, 11, u->DoZaplaty(), pfZlGr00);
    g->PutDate(row, 12, u->TerminZaplaty());
    g->PutText(row, 13, SafeDaneNazwa(u->Platnik()));
}

} // namespace

void ZarejestrujSzkolaOkna()
{
    ZarejestrujSzkole();
    // These hooks pass the window's result straight back to the caller. Each takes the record by
    // reference, so the caller keeps ownership and must keep the record alive while the window is
    // open.
    SzkolaHooks.OknoKursu = [](TKurs& k) { return TeSzkola_Kurs::Pokaz(k); };
    SzkolaHooks.OknoUcznia = [](TUczen& u) { return TeUczen::Pokaz(u); };
    SzkolaHooks.OknoZajec = [](TZajecia& z) { return TeSzkola_Zajecia::Pokaz(z); };
    SzkolaHooks.OknoProwadzacego = [](TProwadzacy& p) { return TeSzkola_TenProwadzacy::Pokaz(p); };
    SzkolaHooks.OknoKsiazki = [](TKsiazka& k) { return TeBiblioteka_Ksiazka::Pokaz(k); };
    SzkolaHooks.EdytujRozliczenie = szkEdytujRozliczenie;
    SzkolaHooks.EdytujOcene = szkEdytujOcene;
    SzkolaHooks.EdytujObecnosc = szkEdytujObecnosc;
    SzkolaHooks.WybierzObiekt = [](const TCustomWoxStrings& linie, const QString& tytul) {
        return WybierzObiekt(&linie, tytul, QString(), nullptr);
    };
    // The text is printed under the index of the object it belongs to, so the caller has to pass
    // that object along with the title and text.
    SzkolaHooks.DrukujTekst = [](const QString& tytul, const QString& tekst, TWoxBaseObject& obiekt) {
        return DrukujTekstIndeksu(obiekt.GetIndeks(), tytul, tekst);
    };
    SzkolaHooks.DrukujWzorzec = [](const QString& tytul, const QString& wzorzec, const TCustomWoxStrings& zmienne) {
        // DrukujWzorzec reports through this structure, and its Sukces flag becomes the hook's
        // answer.
        TDrukzeWzorca wynik;
        DrukujWzorzec(tytul, wzorzec, wynik, zmienne, 1);
        return wynik.Sukces;
    };

    SzkolaPlatnosciHooks.Rozliczenia = [](TDateTime od, TDateTime do_, const QString& filtr, int rodzaj) {
        TwoxTempList lista;
        // rodzaj is spread over three flags, of which at most one is true: 2 gives false, true,
        // false, and 0 leaves all of them false.
        WczytajRozliczeniaSzkoly(lista, filtr, rodzaj == 1, od, do_, rodzaj == 2, rodzaj == 3);
        QList<TWoxBaseObject*> wynik;
        // Copies the pointers out, dropping entries that are not TWoxBaseObject. The result
        // outlives lista, so this relies on the temporary list not deleting its items when it is
        // destroyed.
        for (int i = 0; i < lista.Count(); ++i)
            if (auto* o = dynamic_cast<TWoxBaseObject*>(lista.GetItem(i)))
                wynik << o;
        return wynik;
    };
    SzkolaPlatnosciHooks.Wiersz = szkWierszPlatnosci;
    SzkolaPlatnosciHooks.DodajRozliczenie = [](TwoxGrid* grid) {
        TUczen* u = WybierzUcznia(false);
        // The settlement is tied to its student from construction and dated today before the
        // editor opens, so the user starts from a usable date.
        auto* r = new TRozliczenieSzkoly(0, u);
        r->SetData(Date());
        // the settlement joins the student's list through its editor and goes to the top of the
        // list shown, selected; one refused in the editor is freed
        bool dodane = false;
        // Here the lock spans the whole editor call, because the student's own list of settlements
        // may grow during it. The catch block exists to release the lock before passing the
        // exception on; without it a failure would leave the student locked.
        u->Lock();
        try {
            dodane = DodajIPokaz(grid, u->Rozliczenia(), r, false);
            // Marked as changed while still locked, and only when the settlement was accepted, so
            // a cancelled entry does not mark the student as modified.
            if (dodane)
                u->SetModified(true);
        } catch (...) {
            u->Unlock();
            throw;
        }
        u->Unlock();
        return dodane;
    };
    SzkolaPlatnosciHooks.WystawKP = [](TWoxBaseObject& obiekt) {
        // Rows of other classes are silently ignored, since the payments list hands over a plain
        // base object.
        if (auto* r = dynamic_cast<TRozliczenieSzkoly*>(&obiekt))
            r->WystawKP();
    };

    // Each class is registered under its own name as text. A form opened this way gets no record,
    // which is why TeUczen also has an invokable constructor taking just the owner. A new window
    // needs a line here as well as any hook it serves.
    ZarejestrujOkno(QStringLiteral("TeSzkola_Kursy"), FormClassOf<TeSzkola_Kursy>());
    ZarejestrujOkno(QStringLiteral("TeSzkola_Kurs"), FormClassOf<TeSzkola_Kurs>());
    ZarejestrujOkno(QStringLiteral("TeUczniowie"), FormClassOf<TeUczniowie>());
    ZarejestrujOkno(QStringLiteral("TeUczen"), FormClassOf<TeUczen>());
    ZarejestrujOkno(QStringLiteral("TeNaleznosc_Raty"), FormClassOf<TeNaleznosc_Raty>());
    ZarejestrujOkno(QStringLiteral("TeSzkola_PlanZajec"), FormClassOf<TeSzkola_PlanZajec>());
    ZarejestrujOkno(QStringLiteral("TeSzkola_Zajecia"), FormClassOf<TeSzkola_Zajecia>());
    ZarejestrujOkno(QStringLiteral("TeSzkola_TenProwadzacy"), FormClassOf<TeSzkola_TenProwadzacy>());
    ZarejestrujOkno(QStringLiteral("TeBiblioteka"), FormClassOf<TeBiblioteka>());
    ZarejestrujOkno(QStringLiteral("TeBiblioteka_Ksiazka"), FormClassOf<TeBiblioteka_Ksiazka>());
}
