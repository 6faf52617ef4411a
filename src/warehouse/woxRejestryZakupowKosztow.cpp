/*
 * Supplies the purchase and cost registers with their data and ties purchase lines to stock. The
 * report part groups purchase entries into rows that compute their totals on demand; other
 * functions list cost PDFs and the costs open to correction. The stock part builds on itself:
 * adding a line as new goods creates the item, links the line to it, and the linking then books
 * the movement.
 */
#include "warehouse/woxRejestryZakupowKosztow.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxFilters.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "core/woxVAT.h"
#include "documents/woxPozycjazReki.h"
#include "warehouse/woxDef_Ruchy.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// the lists' own period test, by whole days
bool rzkWOkresie(TDateTime d, TDateTime od, TDateTime do_) { return DateInRange(false, d, std::floor(od), std::floor(do_)); }

} // namespace

Currency TPodsumowanieZakupow::Ilosc() const
{
    Currency s;
    for (const TZakup& z : Wpisy)
        s += z.Ilosc;
    return s;
}

Currency TPodsumowanieZakupow::CenaSrednia() const
{
    const Currency ilosc = Ilosc();
    // Entries can cancel out to a quantity of zero; the average is then 0 instead of a division by
    // zero.
    if (ilosc.isZero())
        return Currency();
    Currency suma;
    for (const TZakup& z : Wpisy)
        suma += z.Ilosc * z.CenaNetto;
    // The average is weighted by quantity: 2 pieces at 10.00 and 1 at 13.00 give 33.00 / 3 =
    // 11.00.
    return RoundMoney(suma / ilosc);
}

Currency TPodsumowanieZakupow::Wartosc() const
{
    // Multiplies by the rounded average, so the result can differ slightly from the sum of the
    // entries' own amounts.
    const Currency cena = CenaSrednia();
    Currency s;
    for (const TZakup& z : Wpisy)
        s += cena * z.Ilosc;
    return s;
}

QString TPodsumowanieZakupow::EANTekst() const { return IsGUIDText(EAN) ? QStringLiteral("(GUID)") : EAN; }

QList<TPodsumowanieZakupow> RaportZakupow(const std::vector<TZakup>& wpisy, TDateTime od, TDateTime do_, const QString& filtr)
{
    QList<TPodsumowanieZakupow> wiersze;
    auto rowne = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    for (const TZakup& z : wpisy) {
        if (!rzkWOkresie(z.Data, od, do_))
            continue;
        const QString nazwa = z.Pozycja ? z.Pozycja->Nazwa() : QString();
        if (!MatchesAllWordsJoin(filtr, {z.Kod, nazwa}))
            continue;
        // An entry without an item is still reported: its code stands in for the EAN, and name and
        // groups stay empty.
        const QString ean = z.Pozycja ? z.Pozycja->EAN() : z.Kod;
        const QString grupa = z.Pozycja ? z.Pozycja->Grupa() : QString();
        const QString podgrupa = z.Pozycja ? z.Pozycja->Podgrupa() : QString();
        // Entries share a row when EAN, group, subgroup and name all agree regardless of case, so
        // goods renamed between purchases get separate rows. The row keeps the spelling of its
        // first entry.
        auto it = std::find_if(wiersze.begin(), wiersze.end(), [&](const TPodsumowanieZakupow& w) {
            return rowne(w.EAN, ean) && rowne(w.Grupa, grupa) && rowne(w.Podgrupa, podgrupa) && rowne(w.Nazwa, nazwa);
        });
        if (it == wiersze.end()) {
            wiersze.append({ean, grupa, podgrupa, nazwa, {}});
            // Appending may reallocate the list, so the iterator is taken again before use.
            it = wiersze.end() - 1;
        }
        it->Wpisy.append(z);
    }
    return wiersze;
}

quint8 FiltrPlatnosciZakupow(int pozycjaMenu)
{
    // Positions 1 and 2 swap their codes, so the menu position can't be used as the filter
    // directly; positions outside 1 to 3 give 0.
    switch (pozycjaMenu) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

QStringList PlikiKosztow(TDateTime od, TDateTime do_, const QString& filtr)
{
    QStringList pliki;
    // Without a start date the year is today's.
    const int rok = DateTimeToQDate(od != 0 ? od : Date()).year();
    for (int m = 1; m <= 12; ++m) {
        const TDateTime pierwszy = QDateToDateTime(QDate(rok, m, 1));
        if (!rzkWOkresie(pierwszy, od, do_))
            continue;
        const QDir folder(TWoxFolder::PathOf(FolderKosztow, pierwszy));
        for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files)) {
            if (!MatchesAllWords(filtr, f.fileName()))
                continue;
            // Keeps a file single even if two months lead to the same folder.
            if (!pliki.contains(f.absoluteFilePath()))
                pliki << f.absoluteFilePath();
        }
    }
    std::sort(pliki.begin(), pliki.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return pliki;
}

QList<TFaKosztowa*> KosztyDoKorekty(QStringList* teksty)
{
    QList<TFaKosztowa*> wynik;
    TBazaX1* b = BazaKosztow();
    const double granica = std::floor(Date()) - 365;
    // Walks from the end of the store, so the last added costs come first. The pointers refer to
    // the store's own items.
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* k = dynamic_cast<TFaKosztowa*>(b->GetItem(i));
        // A cost dated exactly 365 days ago still qualifies; one without an original invoice date
        // doesn't.
        if (!k || k->Korekta() || k->GetUsuniety() || k->DataOryginalnejFaktury() == 0 ||
            std::floor(k->DataOryginalnejFaktury()) < granica)
            continue;
        wynik << k;
        // One text is added per cost, in the same order, so an index picked from the texts fits
        // the result only if the list was empty on entry.
        if (teksty) {
            TDane* d = k->NabywcaIfAny();
            *teksty << JoinScalarValues({k->NrObcegoDokumentu(), QStringLiteral(" · "), DateTextNZ(k->DataOryginalnejFaktury()),
                                         QStringLiteral(" · "), d ? d->Nazwa() : QString(), QStringLiteral(" · "),
                                         d && !d->NIP().isEmpty() ? QLatin1Char('(') + d->NIP() + QLatin1Char(')') : QString()});
        }
    }
    return wynik;
}

// ---- Stock links of purchase lines ----

TRuch* UzupelnijRuchPozycjiZakupu(TFaZakupowa& faktura, TTowar& pozycja)
{
    TTowar* towar = TowarMagazynu(pozycja);
    if (!towar)
        return nullptr;
    // The missing part only: moving the whole quantity again would count a line twice once
    // some of it is moved (or when a PZ moved it already).
    const TStanyTowaru s = StanTowaru(pozycja);
    return TRuch::DodajRuch(towar, &faktura, s.Roznica, BazaZakupow());
}

TRuch* PowiazPozycjeZakupu(TFaZakupowa& faktura, TTowar& pozycja, TTowar& towar)
{
    // The purchase's linked line and its movement are one unit.
    TTransakcjaBaz zapis;
    // The link has to be set first, because the movement is booked on the goods item found through
    // the line.
    pozycja.SetGUID_Magazynu(towar.sGUID());
    TRuch* ruch = UzupelnijRuchPozycjiZakupu(faktura, pozycja);
    // Null therefore means either that no movement came back or that the commit failed.
    return zapis.Zatwierdz() ? ruch : nullptr;
}

TTowar* NowyTowarZPozycjiZakupu(const TFaZakupowa& faktura, const TTowar& pozycja)
{
    TTowar* t = TTowar::CreateZTowaru(pozycja, nullptr, true);
    // The copied quantity is cleared because stock comes from the movement booked later; keeping
    // it would count the purchase twice.
    t->SetIlosc(Currency());
    t->SetDostawca(faktura.NabywcaIfAny() ? faktura.NabywcaIfAny()->Nazwa() : QString());
    t->SetIndeksDostawcy(pozycja.Indeks());
    t->SetGUID_Magazynu(QString());
    if (faktura.WgCenBrutto()) {
        // The line's price is gross here: 123.00 at 23 % gives a net price of 100.00, while 123.00
        // itself is kept as the fixed gross price.
        const Currency netto = NetFromGross(true, pozycja.StawkaVAT(), pozycja.Cena());
        t->SetCena(netto);
        t->SetCenaZakupu(netto);
        t->SetSztywnaCenaBrutto(pozycja.Cena());
    } else {
        t->SetCena(pozycja.Cena());
        t->SetCenaZakupu(pozycja.Cena());
    }
    return t;
}

bool DodajPozycjeZakupuJakoNowy(TFaZakupowa& faktura, TTowar& pozycja, TBazaX1* magazyn)
{
    if (!magazyn)
        return false;
    TTowar* t = NowyTowarZPozycjiZakupu(faktura, pozycja);
    // Edited first; then the new goods record, the purchase's link to it and the movement are one unit.
    if (!t->Edytuj()) {
        // The new item belongs to this function until AddEdited is called, so a cancelled edit has
        // to free it here.
        delete t;
        return false;
    }
    TTransakcjaBaz zapis;
    if (!magazyn->AddEdited(t, true))
        return false;   // AddEdited freed the refused item
    // Opens its own transaction inside the one above; the result reported to the caller is that of
    // the outer commit.
    PowiazPozycjeZakupu(faktura, pozycja, *t);
    return zapis.Zatwierdz();
}
