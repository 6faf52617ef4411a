/*
 * Starts the subscriptions and KSeF orders: one function registers their stores and windows and
 * fills the hooks through which records open their editors. The helpers above it serve the shared
 * orders list: one picks the orders for a tab, one writes a row, one colours it and one shows the
 * order as an invoice. The list passes general store objects, so each row helper casts first and
 * leaves foreign objects alone.
 */
#include "sales/ui/woxOknaAbonamentow.h"

#include "core/woxDane.h"
#include "core/woxFilters.h"
#include "core/woxTypes.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/ksefZamowienia.h"
#include "sales/ui/TeAbonament.h"
#include "sales/ui/TeAbonamenty.h"
#include "sales/ui/TeZamowienia.h"
#include "sales/ui/TeZamowienieKSEF.h"
#include "sales/ui/TeZamowienieKSEF_Wiersz.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxAbonamenty.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"

#include <QColor>
#include <QFont>

namespace {

// The KSeF orders of the store ordered in the period, matching the filter, for the orders list's
// tab (0 all, 1 pending, 2 carried out).
QList<TWoxBaseObject*> ZamowieniaKSEFListy(TDateTime od, TDateTime do_, const QString& filtr, int zakladka)
{
    // The result holds the store's own objects, not copies, so a change made through the list is a
    // change of the stored order.
    QList<TWoxBaseObject*> wynik;
    TBazaX1* baza = BazaZamowienKSEF();
    // Loading has to come before Count(), or the loop could run over a store that is not read yet.
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* z = dynamic_cast<TZamowienieKSEF*>(baza->GetItem(i));
        if (!z || z->GetUsuniety() || !DateInRange(false, z->DataZamowienia(), od, do_))
            continue;
        if (!filtr.isEmpty() && !z->PasujeDoFiltra(filtr))
            continue;
        // Tab 1 drops the carried out orders and tab 2 the pending ones; tab 0 meets neither
        // condition and keeps both.
        if ((zakladka == 1 && z->Zrealizowano()) || (zakladka == 2 && !z->Zrealizowano()))
            continue;
        wynik.append(z);
    }
    return wynik;
}

void WierszZamowieniaKSEF(T_WoxGrid* g, TWoxBaseObject& obj, TwoxFakeRow* row)
{
    auto* z = dynamic_cast<TZamowienieKSEF*>(&obj);
    if (!z)
        return;
    g->PutText(row, TeZamowienia::kzNumer, z->Numer());
    g->PutDate(row, TeZamowienia::kzData, z->DataZamowienia());
    g->PutDate(row, TeZamowienia::kzTermin, z->TerminRealizacji());
    // An order may have no buyer; its customer cell is then left unwritten.
    if (TDane* n = z->Nabywca())
        g->PutText(row, TeZamowienia::kzKlient, n->Nazwa());
    g->PutCurrency(row, TeZamowienia::kzBrutto, z->WartoscZamowienia(), pfZlGr);
    g->PutText(row, TeZamowienia::kzWal, z->WalutaISO());
    g->PutText(row, TeZamowienia::kzStatus, z->Zrealizowano() ? QStringLiteral("zrealizowane") : QStringLiteral("do realizacji"));
}

void KolorZamowieniaKSEF(TWoxBaseObject& obj, int kolumna, QColor& tlo, QFont& czcionka)
{
    auto* z = dynamic_cast<TZamowienieKSEF*>(&obj);
    if (!z)
        return;
    if (!z->Zrealizowano()) {
        // A deadline of today already counts as due. The test against 0 is needed because an unset
        // date is 0, which is less than today and would colour orders that have no deadline.
        if (kolumna == TeZamowienia::kzTermin && z->TerminRealizacji() != 0 && z->TerminRealizacji() <= Date())
            tlo = QColor(255, 214, 74);
        if (kolumna == TeZamowienia::kzStatus)
            tlo = QColor(185, 208, 91);
    }
    // Bold marks the amount the order's prices are given in: the gross column for gross prices,
    // the net column otherwise.
    if ((kolumna == TeZamowienia::kzNetto && !z->CenyBrutto()) || (kolumna == TeZamowienia::kzBrutto && z->CenyBrutto()))
        czcionka.setBold(true);
}

void WizualizacjaZamowieniaKSEF(TWoxBaseObject& obj, bool zaliczka)
{
    auto* z = dynamic_cast<TZamowienieKSEF*>(&obj);
    if (!z)
        return;
    const QString tekst = QString::fromUtf8(XmlProjektuZamowieniaKSEF(*z, zaliczka));
    if (!FakturaKSEFHooks.PokazWizualizacje)
        FunkcjaNiedostepna(QStringLiteral("Wizualizacja faktury KSEF"));
    FakturaKSEFHooks.PokazWizualizacje(TMetadaneFaktury(), tekst, nullptr);
}

} // namespace

void ZarejestrujOknaAbonamentow()
{
    ZarejestrujAbonamenty();
    ZarejestrujZamowieniaKSEF();
    AbonamentyHooks.EdytujAbonament = [](TAbonament& a) { return TeAbonament::Edytuj(a); };
    ZamowieniaKSEFHooks.EdytujZamowienie = [](TZamowienieKSEF& z) { return TeZamowienieKSEF::Edytuj(z); };
    ZamowieniaKSEFHooks.EdytujWiersz = [](TWierszZamowieniaKSEF& w) { return TeZamowienieKSEF_Wiersz::Edytuj(w); };
    ListaZamowienKSEFHooks.Lista = ZamowieniaKSEFListy;
    ListaZamowienKSEFHooks.JestZamowieniem = [](TWoxBaseObject& o) { return dynamic_cast<TZamowienieKSEF*>(&o) != nullptr; };
    ListaZamowienKSEFHooks.Wiersz = WierszZamowieniaKSEF;
    ListaZamowienKSEFHooks.Kolor = KolorZamowieniaKSEF;
    ListaZamowienKSEFHooks.Nowe = [] { return DodajDoListy(BazaZamowienKSEF(), new TZamowienieKSEF(), false); };
    // The list learns only whether a KSeF order came out of the classic one; the pointer itself is
    // not passed on.
    ListaZamowienKSEFHooks.ZKlasycznego = [](TZamowienie& z) { return ZamowienieKSEFZKlasycznego(z) != nullptr; };
    ListaZamowienKSEFHooks.Wizualizacja = WizualizacjaZamowieniaKSEF;
    // These names are the keys under which the windows are opened, so they must stay equal to
    // those used by the callers.
    ZarejestrujOkno(QStringLiteral("TeAbonamenty"), FormClassOf<TeAbonamenty>());
    ZarejestrujOkno(QStringLiteral("TeAbonament"), FormClassOf<TeAbonament>());
    ZarejestrujOkno(QStringLiteral("TeZamowienieKSEF"), FormClassOf<TeZamowienieKSEF>());
    ZarejestrujOkno(QStringLiteral("TeZamowienieKSEF_Wiersz"), FormClassOf<TeZamowienieKSEF_Wiersz>());
}
