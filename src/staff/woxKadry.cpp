/*
 * Connects the staff records with the tax books and the cost documents, which reach them through
 * hook functions instead of including their classes. ZarejestrujKadry registers the record classes
 * and fills the hook objects. The hooks look a record up or cast it, then copy its data into plain
 * structures, so the callers work on copies. The one hook that writes back links an asset with its
 * purchase document under the record's lock. Failure is signalled by false, a null pointer or an
 * empty list.
 */
#include "staff/woxKadry.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "documents/Wox_dm_Faktury.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxSrodekTrwaly.h"
#include "staff/woxUmowy.h"
#include "staff/wox_dm_Delegacje.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "tax/woxSprzedazSrodkaTrwalego.h"
#include "tax/woxZasysanieKsiazki.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <memory>

namespace {

// The cast turns a found record of another class into null, so callers test one result for an
// empty GUID, a store that did not open and a wrong class.
TSrodekTrwaly* kadrySrodek(const QString& guid)
{
    if (guid.isEmpty())
        return nullptr;
    TBazaX1* b = BazaSrodkowTrwalych();
    return b ? dynamic_cast<TSrodekTrwaly*>(b->ZnajdzWgGUID(guid)) : nullptr;
}

// The flag for the purchase document costs a search by GUID in the document stores, so filling a
// list of assets repeats that search for those with a linked document.
TSrodekTrwalyKosztu kadrySrodekKosztu(const TSrodekTrwaly& s)
{
    TSrodekTrwalyKosztu k;
    k.GUID = const_cast<TSrodekTrwaly&>(s).sGUID();
    k.Nazwa = s.Nazwa();
    k.NumerInwentarzowy = s.NumerInwentarzowy();
    k.NumerKST = s.NumerKST();
    k.SamochodOsobowy = s.SamochodOsobowy();
    k.MaDokumentZakupu = s.GetFakturaZakupu() != nullptr;
    return k;
}

// The class is tested before d is touched: on false the caller's structure keeps its old contents.
bool kadryDowod(TWoxCommonObject& o, TDowodDoKsiazki& d)
{
    auto* w = dynamic_cast<TDowodWewnetrzny*>(&o);
    if (!w)
        return false;
    // Starts from an empty structure, because the store name and the asset fields below are filled
    // only on a condition and would otherwise keep the values of the previous voucher.
    d = TDowodDoKsiazki();
    d.GUID = w->sGUID();
    d.Numer = w->Numer();
    d.Tytul = w->Tytul();
    if (TBazaX1* b = w->GetBazaX1())
        d.ZassanyZ = b->GetNazwaWyswietlana();
    d.Typ = w->Typ();
    d.DataDoPIT = w->DataDoPIT();
    d.DataWystawienia = w->DataWystawienia();
    d.DataZdarzenia = w->DataZdarzenia();
    d.Kwota = w->Kwota();
    d.GUID_SrodkaTrwalego = w->GUID_SrodkaTrwalego();
    if (TSrodekTrwaly* s = w->SrodekTrwaly()) {
        d.NazwaSrodka = s->Nazwa();
        d.NumerInwentarzowy = s->NumerInwentarzowy();
        // The sale and liquidation dates are passed on only while their flag is set; a date left
        // in the record without the flag stays out.
        if (s->Sprzedany())
            d.DataSprzedazySrodka = s->DataSprzedazy();
        if (s->Zlikwidowany())
            d.DataLikwidacjiSrodka = s->DataLikwidacji();
    }
    d.Usuniety = w->GetUsuniety();
    return true;
}

bool kadryRachunek(TWoxCommonObject& o, TRachunekDoKsiazki& r)
{
    auto* w = dynamic_cast<TWynagrodzenie*>(&o);
    if (!w)
        return false;
    r = TRachunekDoKsiazki();
    r.GUID = w->sGUID();
    r.GUID_Umowy = w->GUID_Umowy();
    r.Numer = w->Numer();
    r.RodzajUmowy = w->RodzajUmowy();
    r.NumerUmowy = w->NumerUmowy();
    // A contract without a contractor leaves the name and address empty, and the bill is still
    // accepted.
    if (TUmowa* u = w->GetUmowa(); u && u->Wykonawca()) {
        r.NazwaKontrahenta = u->Wykonawca()->Nazwa();
        r.AdresKontrahenta = u->Wykonawca()->AdresKodMiasto();
    }
    if (TBazaX1* b = w->GetBazaX1())
        r.ZassanyZ = b->GetNazwaWyswietlana();
    r.DataZaplaty = w->DataZaplaty();
    r.DoKsiazki = w->DoKsiazki();
    r.Usuniety = w->GetUsuniety();
    return true;
}

QList<TWoxCommonObject*> kadryRachunkiUmowy(TWoxCommonObject& o)
{
    QList<TWoxCommonObject*> lista;
    auto* u = dynamic_cast<TUmowa*>(&o);
    if (!u)
        return lista;
    // The list object is owned here and freed on return. The result carries plain pointers to the
    // bills and owns none of them.
    std::unique_ptr<TwoxTempList> l(u->ListaRachunkow());
    for (int i = 0; i < l->Count(); ++i)
        if (auto* w = dynamic_cast<TWynagrodzenie*>(l->GetItem(i)))
            lista << w;
    return lista;
}

} // namespace

void ZarejestrujKadry()
{
    ZarejestrujUmowy();
    ZrodlaKsiazkiHooks.RachunkiUmowy = kadryRachunkiUmowy;
    ZrodlaKsiazkiHooks.Rachunek = kadryRachunek;
    ZarejestrujSrodkiTrwale();
    ZarejestrujDowodyWewnetrzne();
    ZarejestrujDelegacje();
    ZrodlaKsiazkiHooks.Dowod = kadryDowod;
    // The lambdas below capture nothing, so they can stay in the hooks after this function
    // returns. On false the result structure is left as it was.
    SrodkiTrwaleHooks.SprzedanySrodek = [](TFaktura& sprzedaz, TSprzedanySrodekTrwaly& wynik) {
        TSrodekTrwaly* s = SrodekSprzedanyFaktura(sprzedaz.sGUID());
        if (!s)
            return false;
        wynik = TSprzedanySrodekTrwaly();
        wynik.GUID = s->sGUID();
        wynik.NumerInwentarzowy = s->NumerInwentarzowy();
        wynik.Nazwa = s->Nazwa();
        wynik.KUP = s->SprzedazKUP();
        wynik.KorektaVAT = s->KorektaVAT();
        wynik.KorektaVATjakoPrzychod = s->KorektaVATjakoPrzychod();
        wynik.WspolczynnikVATwKosztach = s->WspolczynnikVATwKUP();
        wynik.SamochodOsobowy = s->SamochodOsobowy();
        wynik.FakturaZakupu = s->GetFakturaZakupu();
        return true;
    };
    ZakupyKosztyHooks.SrodekTrwaly = [](const QString& guid, TSrodekTrwalyKosztu& srodek) {
        TSrodekTrwaly* s = kadrySrodek(guid);
        if (!s)
            return false;
        srodek = kadrySrodekKosztu(*s);
        return true;
    };
    ZakupyKosztyHooks.ListaSrodkowTrwalych = [] {
        QList<TSrodekTrwalyKosztu> lista;
        // The argument false asks for assets of every kind, not only cars. Deleted records are
        // dropped here because that list does not filter them.
        std::unique_ptr<TWoxStrings> l(TSrodekTrwaly::ListaSrodkowTrwalych(false));
        for (int i = 0; i < l->Count(); ++i)
            if (auto* s = dynamic_cast<TSrodekTrwaly*>(l->Objects(i)); s && !s->GetUsuniety())
                lista << kadrySrodekKosztu(*s);
        return lista;
    };
    ZakupyKosztyHooks.UstawDokumentZakupuSrodka = [](const QString& guidSrodka, TFaKosztowa& koszt) {
        TSrodekTrwaly* s = kadrySrodek(guidSrodka);
        if (!s)
            return;
        // The link sets several fields and may ask the user a question, all under the lock. Both
        // ways out release it, and an exception goes on to the caller.
        s->Lock();
        try {
            s->PowiazZFakturaZakupu(&koszt);
        } catch (...) {
            s->Unlock();
            throw;
        }
        s->Unlock();
    };
}
