/*
 * Keeps stock as a sum of signed movements, each naming a goods item and, where there is one, a
 * document, by GUID. Changes of quantity on items and document lines end in TRuch::DodajRuch,
 * which adds to the movement store; stock is read back as start quantity plus the item's inner
 * movements plus a total from an in-memory index. A change in the store marks that index stale and
 * the next query rebuilds it. The hooks set by ZarejestrujRuchy connect the rest of the program,
 * so quantities reach this code only after it has run.
 */
#include "warehouse/woxDef_Ruchy.h"

#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "shell/woxDiagnostyka.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <algorithm>
#include <cmath>

std::function<bool(TRuch& ruch)> OknoRuchuHook;

namespace {

// The day part of a date: movements count by day, whatever their time.
qint64 dzienRuchu(TDateTime d) { return qint64(std::floor(d)); }

// Gives the document of a line, or null for an item that is loose or sits in a list that is not an
// inner one. Callers use the null to tell document lines from other items.
TWoxBaseObject* wlascicielListy(const TTowar& t)
{
    auto* lista = dynamic_cast<TWoxList*>(t.ParentList());
    if (!lista || !lista->IsInnerList())
        return nullptr;
    return dynamic_cast<TWoxBaseObject*>(lista->GetOwnerObject());
}

TBazaX1* bazaObiektu(TWoxBaseObject* o)
{
    auto* c = dynamic_cast<TwoxCustomCommonObject*>(o);
    return c ? c->GetBazaX1() : nullptr;
}

// The store that owns an object found in a store or one of its extra files.
TBazaX1* bazaWlasciciela(TBazaX1* baza, T_WoxBaseObject* o)
{
    if (auto* b = dynamic_cast<TBazaX1*>(o ? o->ParentList() : nullptr))
        return b;
    // No store holds the object directly, so the store that was searched stands as its owner.
    return baza;
}

TTowar* towarWgGUID(const QString& guid)
{
    // Text that is not a GUID, such as the empty one of a movement made without an item, ends here
    // without a search.
    if (!IsGUIDText(guid))
        return nullptr;
    TBazaX1* towary = BazaTowarow();
    return dynamic_cast<TTowar*>(towary->ZnajdzWgGUIDW(guid, &TTowar::StaticClass(), true));
}

int indeksPozycji(const TTowar& pozycja)
{
    auto* lista = dynamic_cast<TWoxList*>(pozycja.ParentList());
    return lista ? lista->IndexOf(const_cast<TTowar*>(&pozycja)) : -1;
}

QString sGUIDz(const T_WoxBaseObject& o) { return const_cast<T_WoxBaseObject&>(o).sGUID(); }

} // namespace

// Wyszlo stays negative, so Przyszlo + Wyszlo equals Suma. Adding 5, -2 and -1 gives Ilosc 3,
// Przyszlo 5, Wyszlo -3 and Suma 2; a zero quantity still raises the count.
void TSumyRuchow::Dodaj(Currency ilosc)
{
    ++Ilosc;
    if (ilosc > Currency())
        Przyszlo += ilosc;
    else
        Wyszlo += ilosc;
    Suma += ilosc;
}

// ---- The movement store and the index ----

void WszystkieRuchy(TwoxTempList* lista)
{
    if (!lista)
        return;
    // the whole store is read: the hourglass for the while, the default cursor on every way out
    struct Klepsydra {
        Klepsydra()
        {
            if (DiagnostykaHooks.KursorKlepsydra)
                DiagnostykaHooks.KursorKlepsydra();
        }
        ~Klepsydra()
        {
            if (DiagnostykaHooks.KursorPrzywroc)
                DiagnostykaHooks.KursorPrzywroc();
        }
    } klepsydra;
    lista->Oproznij();
    TBazaX1* baza = BazaRuchow();
    baza->WczytajJesliTrzeba();
    // Only deleted movements are left out here. The index also drops those with GetPominiety(), so
    // this list can be longer than what the stock totals are made of.
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* r = dynamic_cast<TRuch*>(baza->GetItem(i)); r && !r->GetUsuniety())
            lista->Add(r);
}

TBazaX1* BazaRuchow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaRuchowNumer);
    if (!b) {
        b = TBazaX1::Create(BazaRuchowNumer, nullptr, false, NazwaPlikuBazy(BazaRuchowNumer));
        // This notice is what keeps the index honest: every change of the store makes it stale.
        // DodajRuch relies on it too, and sets the index current again when it can.
        b->OnZmiana = [](TBazaX1&) { WykazRuchow().Uniewaznij(); };
        // A new store (another identity, or the first use) has nothing the index knew.
        WykazRuchow().Uniewaznij();
    }
    return b;
}

bool JestMagazynem(const TBazaX1* baza)
{
    if (!baza)
        return false;
    // A lookup that does not open anything: before the goods store exists the answer is false for
    // every store. A store counts when it is the goods store itself or a direct child of it.
    const TBazaX1* towary = BazaX1WgNumeru(BazaTowarowNumer);
    return towary && (baza == towary || baza->Rodzic() == towary);
}

TWykazRuchow& WykazRuchow()
{
    // Built on first use, so the change notice set in BazaRuchow finds it whatever the start-up
    // order.
    static TWykazRuchow wykaz;
    return wykaz;
}

void TWykazRuchow::zapewnij()
{
    // Must come before the test of aktualny_: it may make a new movement store and thereby mark
    // the index stale. In the other order the sums of the previous store would still be served.
    BazaRuchow();
    if (!aktualny_)
        Przelicz();
}

// Rebuilds both maps in one pass over the store. Sorting and running sums wait until uporzadkuj is
// called for an item, so items nobody asks about by date cost only their plain sum.
void TWykazRuchow::Przelicz()
{
    TBazaX1* baza = BazaRuchow();
    const int n = baza->Count();
    const QString tekst = QStringLiteral("Przeliczam ruchy towarów");
    if (StoreServices().PokazStatus)
        StoreServices().PokazStatus(tekst);
    // a large store takes a while: the hourglass, and every hundredth movement shows how far it got
    TKlepsydra klepsydra;
    towary_.clear();
    dokumenty_.clear();
    // A guess of four movements per item: 1000 movements reserve room for 251 items. A wrong guess
    // costs only time or memory.
    towary_.reserve(n / 4 + 1);
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0)
            PokazPostepTekst(i, n, tekst);
        auto* r = dynamic_cast<TRuch*>(baza->GetItem(i));
        // Dopisz applies the same tests; the two must stay alike, or a total would depend on
        // whether the index was rebuilt or extended.
        if (!r || r->GetUsuniety() || r->GetPominiety())
            continue;
        Towar& t = towary_[r->GUID_Towaru()];
        // Sums are kept as whole Currency units, so adding many movements brings no rounding; the
        // queries turn them back with fromUnits.
        const qint64 j = r->Ilosc().units();
        t.Suma += j;
        t.Ruchy.push_back({r->Data(), j, r->sGUID()});
        t.Posortowane = false;
        if (!r->GUID_Dokumentu().isEmpty())
            dokumenty_[r->GUID_Dokumentu()].append(r->sGUID());
    }
    PokazPostepTekst(n, n, tekst);
    if (StoreServices().UkryjStatus)
        StoreServices().UkryjStatus();
    // Set only after the whole pass, so an exception on the way leaves the index stale and the
    // next query starts over.
    aktualny_ = true;
    ++przebudowan_;
}

// Puts one item's movements in date order and fills the running sums that SumaRuchowDoDnia reads.
// Movements of +10 on day 1, -3 on day 2 and +5 on day 4 give 10, 7, 12.
void TWykazRuchow::uporzadkuj(Towar& t)
{
    // Both tests are needed: entries can be in order while the running sums have not been filled
    // for all of them.
    if (t.Posortowane && t.Narastajaco.size() == t.Ruchy.size())
        return;
    // A stable sort keeps movements of the same moment in the order in which they were entered.
    if (!t.Posortowane)
        std::stable_sort(t.Ruchy.begin(), t.Ruchy.end(), [](const Wpis& a, const Wpis& b) { return a.Data < b.Data; });
    t.Narastajaco.resize(t.Ruchy.size());
    qint64 s = 0;
    for (size_t i = 0; i < t.Ruchy.size(); ++i) {
        s += t.Ruchy[i].Jednostki;
        t.Narastajaco[i] = s;
    }
    t.Posortowane = true;
}

// Declares the index current again and enters one movement. The caller must know that the index
// was current just before this movement was added and that nothing else changed; otherwise older
// movements would be missing from an index that claims to be complete.
void TWykazRuchow::DopiszPoDodaniu(TRuch& r)
{
    aktualny_ = true;
    Dopisz(r);
}

void TWykazRuchow::Dopisz(TRuch& r)
{
    // A stale index is left alone, since the rebuild will find the movement in the store anyway.
    if (!aktualny_ || r.GetUsuniety() || r.GetPominiety())
        return;
    Towar& t = towary_[r.GUID_Towaru()];
    const qint64 j = r.Ilosc().units();
    t.Suma += j;
    // A movement dated no earlier than the last one keeps the order, and the running sums grow by
    // one: after 10, 7 a movement of +5 adds 12. A back-dated one only clears Posortowane, and
    // uporzadkuj sorts again when a date is asked for.
    const bool wKolejnosci = t.Ruchy.empty() || t.Ruchy.back().Data <= r.Data();
    t.Ruchy.push_back({r.Data(), j, r.sGUID()});
    if (!wKolejnosci)
        t.Posortowane = false;
    else if (t.Posortowane && t.Narastajaco.size() + 1 == t.Ruchy.size())
        t.Narastajaco.push_back((t.Narastajaco.empty() ? 0 : t.Narastajaco.back()) + j);
    if (!r.GUID_Dokumentu().isEmpty())
        dokumenty_[r.GUID_Dokumentu()].append(r.sGUID());
}

Currency TWykazRuchow::SumaRuchow(const QString& guid)
{
    // Movements without an item gather under the empty key in the index; their sum belongs to no
    // item, so the answer is zero.
    if (guid.isEmpty())
        return Currency();
    zapewnij();
    auto it = towary_.constFind(guid);
    return it == towary_.cend() ? Currency() : Currency::fromUnits(it->Suma);
}

int TWykazRuchow::IloscRuchow(const QString& guid)
{
    if (guid.isEmpty())
        return 0;
    zapewnij();
    auto it = towary_.constFind(guid);
    return it == towary_.cend() ? 0 : int(it->Ruchy.size());
}

// Sum of the item's movements up to and including the given day, whatever their time of day. Day 0
// means no limit and returns the plain sum without sorting.
Currency TWykazRuchow::SumaRuchowDoDnia(const QString& guid, TDateTime dzien)
{
    if (guid.isEmpty())
        return Currency();
    zapewnij();
    auto it = towary_.find(guid);
    if (it == towary_.end())
        return Currency();
    if (dzien == 0)
        return Currency::fromUnits(it->Suma);
    uporzadkuj(*it);
    // The first movement of a later day: everything before it counts.
    const double granica = double(dzienRuchu(dzien) + 1);
    // Binary search for the first entry not earlier than the next midnight. With movements on days
    // 1, 2 and 4 and running sums 10, 7, 12, day 3 gives the limit 4.0, two entries lie before it
    // and the result is the second sum, 7. When none lies before it the result is zero.
    auto k = std::lower_bound(it->Ruchy.begin(), it->Ruchy.end(), granica,
                              [](const Wpis& w, double g) { return w.Data < g; });
    const size_t ile = size_t(k - it->Ruchy.begin());
    return Currency::fromUnits(ile == 0 ? 0 : it->Narastajaco[ile - 1]);
}

QStringList TWykazRuchow::RuchyTowaru(const QString& guid)
{
    // The result is in date order. Unlike the totals, an empty GUID is not turned away here and
    // lists the movements that name no item.
    zapewnij();
    QStringList wynik;
    auto it = towary_.find(guid);
    if (it == towary_.end())
        return wynik;
    uporzadkuj(*it);
    wynik.reserve(int(it->Ruchy.size()));
    for (const Wpis& w : it->Ruchy)
        wynik << w.GUID;
    return wynik;
}

QStringList TWykazRuchow::RuchyDokumentu(const QString& guid)
{
    zapewnij();
    // In the order of entry into the index, not by date; WybierzRuchy sorts afterwards. An unknown
    // document gives an empty list.
    return dokumenty_.value(guid);
}

// ---- The movement ----

TRuch::TRuch(int mode, TwoxSimpleObject* owner) : T_Ruch(mode, owner)
{
    // The date includes the time, so movements made on one day still sort in the order they were
    // made.
    BezZmian([&] { SetData(Now()); });
}

TRuch* TRuch::CreateDlaDokumentu(TTowar* towar, const QString& uwagi, Currency ilosc, TBazaX1* baza,
                                 TWoxBaseObject* dokument)
{
    // Fills in a movement without storing it; the caller owns it until it is added to a store.
    // Both the item and the document may be null.
    auto* r = new TRuch();
    if (towar) {
        r->SetGUID_Towaru(towar->sGUID());
        // The stock is read before this movement reaches the store, so it is the quantity without
        // it.
        r->Set_IloscPrzed(towar->Ilosc());
        // Only an item held by a store can be kept: a loose one may be freed before the movement.
        if (towar->GetBazaX1()) {
            // Setting the searched flag together with the pointer makes GetTowar return it without
            // a lookup.
            r->towar_ = towar;
            r->szukanoTowaru_ = true;
        }
    }
    if (dokument) {
        // The caller's store goes first, then the one the document names, then the one that holds
        // it. The caller's choice matters for a document that no store holds yet.
        TBazaX1* b = baza ? baza : dynamic_cast<TBazaX1*>(dokument->GetStore());
        if (!b)
            b = bazaObiektu(dokument);
        if (b) {
            r->bazaDokumentu_ = b;
            r->Set_Baza_Dokumentu(b->GetNazwaWyswietlana());
        }
        // Number, class and store name are copied as text so that the movement can still describe
        // a document that later disappears.
        r->SetGUID_Dokumentu(dokument->sGUID());
        r->Set_KlasaDokumentu(dokument->ClassName());
        TIndeks* ix = dokument->GetIndeks();
        r->Set_NumerDokumentu(ix->Numer);
        if (TwoxObjectList* l = ix->_items1())
            r->SetIndeksPozycji(towar ? l->IndexOf(towar) : -1);
        // The rule used for the item applies here too: only a stored document is kept as a
        // pointer, another one is looked up by its GUID on demand.
        if (bazaObiektu(dokument)) {
            r->dokument_ = dokument;
            r->szukanoDokumentu_ = true;
        }
    }
    r->SetIlosc(ilosc);
    r->SetUwagi(uwagi);
    return r;
}

TRuch* TRuch::CreateReczny(TTowar* towar)
{
    TRuch* r = CreateDlaDokumentu(towar, QString(), Currency::fromInt(1), nullptr, nullptr);
    r->SetRecznie(true);
    return r;
}

// Makes a proposal: a movement, not yet stored, whose quantity would bring the records to what the
// document expects. If a line should have taken 5 and 3 are recorded, Oczekiwane is -5, Zapisane
// -3 and the proposed quantity -2. Here _IloscPrzed holds the recorded sum for the document, not
// the stock of the item.
TRuch* TRuch::CreateZeSzczegolow(const TSzczegolyRuchu& s)
{
    auto* r = new TRuch();
    // Kept as a copy, because DolaczPozycje goes on changing these figures.
    r->szczegoly_ = s;
    r->maSzczegoly_ = true;
    if (s.Dokument)
        r->SetGUID_Dokumentu(s.Dokument->sGUID());
    r->SetGUID_Towaru(s.GUID);
    r->Set_IloscPrzed(s.Zapisane);
    r->SetIndeksPozycji(s.IndeksPozycji);
    r->SetIlosc(s.Roznica);
    return r;
}

TRuch* TRuch::DodajRuch(TTowar* towar, TWoxBaseObject* dokument, Currency ilosc, TBazaX1* baza)
{
    // Null means that nothing was recorded: no difference, no linked item, or a service. Callers
    // pass the result of TowarMagazynu straight in and lean on this test.
    if (ilosc.isZero() || !towar || towar->GetUsluga())
        return nullptr;
    TRuch* r = CreateDlaDokumentu(towar, QString(), ilosc, baza, dokument);
    TWykazRuchow& wykaz = WykazRuchow();
    TBazaX1* ruchy = BazaRuchow();
    // Must be read before AddItem, whose change notice clears it. With 500 movements before and
    // 501 after, the new one is entered directly; at 503 the index stays stale and the next query
    // rebuilds it.
    const bool byl = wykaz.Aktualny();
    const int przed = byl ? ruchy->Count() : 0;
    ruchy->AddItem(r);
    // The store's change notice made the index stale; when the store took only this movement
    // (nothing read in from other workstations meanwhile) it is entered instead of a rebuild.
    if (byl && ruchy->Count() == przed + 1)
        wykaz.DopiszPoDodaniu(*r);
    return r;
}

void TRuch::Changed()
{
    T_Ruch::Changed();
    // Editing a stored movement can alter its quantity, date or item, so the index is dropped.
    // Movements held inside goods items or in proposals are not indexed and pass by. The first
    // test stops a movement without a store from matching a movement store that is not open.
    if (GetBazaX1() && GetBazaX1() == BazaX1WgNumeru(BazaRuchowNumer))
        WykazRuchow().Uniewaznij();
}

bool TRuch::EdytujProsto() { return OknoRuchuHook && OknoRuchuHook(*this); }

TIndeks* TRuch::BuildIndeks()
{
    TIndeks* ix = T_Ruch::BuildIndeks();
    ix->Kwota = Ilosc();
    ix->Data = Data();
    ix->Tytul = GUID_Towaru() + QLatin1Char(' ') + GUID_Dokumentu();
    return ix;
}

// ---- Lookups ----

TZnajdzDokument TRuch::ZnajdzDokument(const QString& guid, const QString& nazwaBazy)
{
    TZnajdzDokument w;
    if (guid.isEmpty())
        return w;
    // Znaleziono is set as soon as something carries the GUID, even when it cannot be used as a
    // document. Only a usable object makes the result true and ends the walk over the stores.
    auto szukajW = [&](TBazaX1* b) {
        if (!b)
            return false;
        T_WoxBaseObject* o = b->ZnajdzWgGUIDW(guid, nullptr, true);
        if (!o)
            return false;
        w.Znaleziono = true;
        w.Obiekt = dynamic_cast<TWoxBaseObject*>(o);
        w.Baza = bazaWlasciciela(b, o);
        return w.Obiekt != nullptr;
    };
    // A given name limits the search to that store. If the store is not open or lacks the
    // document, the result is empty and no other store is tried.
    if (!nazwaBazy.isEmpty()) {
        TBazaX1* b = ZnajdzBazeWgNazwy(nazwaBazy);
        // The name may also be a file name; case does not matter then.
        if (!b)
            for (int i = 0; i < BazyX1().Count() && !b; ++i)
                if (TBazaX1* k = BazyX1().GetBaza(i); k && k->NazwaPliku().compare(nazwaBazy, Qt::CaseInsensitive) == 0)
                    b = k;
        szukajW(b);
        return w;
    }
    for (int i = 0; i < BazyX1().Count(); ++i) {
        TBazaX1* b = BazyX1().GetBaza(i);
        // Without a name, extra files and stores whose number BazaZRuchami rejects are skipped;
        // the first usable hit wins.
        if (b && !b->JestDodatkowa() && BazaZRuchami(b->StoreNumber()) && szukajW(b))
            break;
    }
    return w;
}

TZnajdzTowar TRuch::ZnajdzTowar(const QString& guid)
{
    TZnajdzTowar w;
    if (TTowar* t = towarWgGUID(guid)) {
        w.Znaleziono = true;
        w.Obiekt = t;
        w.Baza = t->GetBazaX1();
    }
    return w;
}

// Finds the document once and remembers the outcome, a failure included, so that the columns of a
// list do not search the stores again for every cell.
TWoxBaseObject* TRuch::GetDokument()
{
    // A document deleted after it was found counts as missing from then on.
    if (szukanoDokumentu_ && dokument_ && dokument_->GetUsuniety()) {
        dokument_ = nullptr;
        brakDokumentu_ = true;
    }
    if (szukanoDokumentu_)
        return dokument_;
    // A movement without a proper document GUID has no document at all. Neither the searched flag
    // nor brakDokumentu_ is set, so a GUID filled in later is still looked up.
    if (!IsGUIDText(GUID_Dokumentu()))
        return nullptr;
    szukanoDokumentu_ = true;
    const TZnajdzDokument z = ZnajdzDokument(GUID_Dokumentu(), _Baza_Dokumentu());
    dokument_ = z.Obiekt;
    bazaDokumentu_ = z.Baza;
    brakDokumentu_ = !z.Obiekt;
    return dokument_;
}

TTowar* TRuch::GetTowar()
{
    // A goods item deleted since it was found counts as missing.
    if (szukanoTowaru_ && towar_ && towar_->GetUsuniety()) {
        towar_ = nullptr;
        brakTowaru_ = true;
    }
    // The answer is kept even when it is null. Unlike for documents, an empty item GUID is
    // searched for as well and ends up as a missing item.
    if (szukanoTowaru_)
        return towar_;
    szukanoTowaru_ = true;
    towar_ = ZnajdzTowar(GUID_Towaru()).Obiekt;
    brakTowaru_ = !towar_;
    return towar_;
}

TFaktura* TRuch::GetDokumentHandlowy() { return dynamic_cast<TFaktura*>(GetDokument()); }

TBazaX1* TRuch::GetBazaDokumentuX1()
{
    // Goes from the surest source to the weakest: the remembered store, the store of the document,
    // the store number, the display name and last the file name. The last three serve movements
    // whose document can no longer be found.
    if (bazaDokumentu_)
        return bazaDokumentu_;
    // A document that is found settles the matter, even if no store holds it and the result is
    // null.
    if (TWoxBaseObject* d = GetDokument())
        return bazaObiektu(d);
    if (_TypBazy() != 0)
        if (TBazaX1* b = BazaX1WgNumeru(_TypBazy()))
            return b;
    if (TBazaX1* b = ZnajdzBazeWgNazwy(_Baza_Dokumentu()))
        return b;
    for (int i = 0; i < BazyX1().Count(); ++i)
        if (TBazaX1* k = BazyX1().GetBaza(i); k && !_Baza_Dokumentu().isEmpty() &&
                                             k->NazwaPliku().compare(_Baza_Dokumentu(), Qt::CaseInsensitive) == 0)
            return k;
    return nullptr;
}

// ---- Lists ----

TwoxTempList* TRuch::WybierzRuchy(const QString& guidDokumentu, const QString& guidTowaru, Currency* suma)
{
    TBazaX1* baza = BazaRuchow();
    std::vector<TRuch*> ruchy;
    // Checks both GUIDs again, because the index narrows by one of them only. Candidates no longer
    // found in the store arrive as null and fall out at the cast.
    auto wez = [&](T_WoxBaseObject* o) {
        auto* r = dynamic_cast<TRuch*>(o);
        if (!r || r->GetUsuniety())
            return;
        if (!guidDokumentu.isEmpty() && r->GUID_Dokumentu() != guidDokumentu)
            return;
        if (!guidTowaru.isEmpty() && r->GUID_Towaru() != guidTowaru)
            return;
        ruchy.push_back(r);
    };
    // The index names the candidates; without a GUID to narrow by, every movement is one.
    if (!guidDokumentu.isEmpty() || !guidTowaru.isEmpty()) {
        // The document goes first when both GUIDs are given; the item is then filtered by the
        // lambda above.
        const QStringList guidy = guidDokumentu.isEmpty() ? WykazRuchow().RuchyTowaru(guidTowaru)
                                                          : WykazRuchow().RuchyDokumentu(guidDokumentu);
        for (const QString& g : guidy)
            wez(baza->ZnajdzWgGUIDW(g, &TRuch::StaticClass(), false));
    } else {
        // This walk also yields movements with GetPominiety(), which the index leaves out.
        for (int i = 0; i < baza->Count(); ++i)
            wez(baza->GetItem(i));
    }
    std::stable_sort(ruchy.begin(), ruchy.end(), [](TRuch* a, TRuch* b) { return a->Data() < b->Data(); });
    // The caller frees the list; the movements in it still belong to the store.
    auto* lista = new TwoxTempList(int(ruchy.size()));
    Currency s;
    for (TRuch* r : ruchy) {
        lista->AddItem(r);
        s += r->Ilosc();
    }
    if (suma)
        *suma = s;
    return lista;
}

TSumyRuchow TRuch::SumyRuchowDokumentu(const QString& guidDokumentu, const QString& guidTowaru)
{
    TSumyRuchow s;
    std::unique_ptr<TwoxTempList> lista(WybierzRuchy(guidDokumentu, guidTowaru));
    for (int i = 0; i < lista->Count(); ++i)
        if (auto* r = dynamic_cast<TRuch*>(lista->GetItem(i)))
            s.Dodaj(r->Ilosc());
    return s;
}

int TRuch::IleRuchowDokumentu(const QString& guidDokumentu)
{
    // An empty GUID means "no filter" to WybierzRuchy, so without this test the whole store would
    // be counted.
    if (guidDokumentu.isEmpty())
        return 0;
    std::unique_ptr<TwoxTempList> lista(WybierzRuchy(guidDokumentu, QString()));
    return lista->Count();
}

TwoxTempList* TRuch::ListaRuchowPozycji(TTowar& pozycja, bool malejaco)
{
    TWoxBaseObject* dok = wlascicielListy(pozycja);
    if (!dok)
        return new TwoxTempList();
    // Movements name a document and an item but no line object, so the line's movements are those
    // of its document that carry one of its two warehouse links. Two lines linked to the same item
    // therefore show the same movements.
    std::unique_ptr<TwoxTempList> wszystkie(WybierzRuchy(dok->sGUID(), QString()));
    const QString g1 = pozycja.GUID_Magazynu(), g2 = pozycja.DrugiGUID_Magazynu();
    std::vector<TRuch*> ruchy;
    for (int i = 0; i < wszystkie->Count(); ++i) {
        auto* r = dynamic_cast<TRuch*>(wszystkie->GetItem(i));
        // An empty link is never compared, as it would match movements that name no item.
        if (r && ((!g1.isEmpty() && r->GUID_Towaru() == g1) || (!g2.isEmpty() && r->GUID_Towaru() == g2)))
            ruchy.push_back(r);
    }
    // WybierzRuchy returns them from the oldest on, so reversing gives the newest first. The
    // caller frees the list, the empty one above included.
    if (malejaco)
        std::reverse(ruchy.begin(), ruchy.end());
    auto* lista = new TwoxTempList(int(ruchy.size()));
    for (TRuch* r : ruchy)
        lista->AddItem(r);
    return lista;
}

// ---- Proposals ----

void TRuch::DolaczPozycje(const TSzczegolyRuchu& s)
{
    // Only a further line of the same document and the same item may join the proposal.
    if (!s.Pozycja || !s.Dokument || s.Dokument->sGUID() != GUID_Dokumentu() || s.GUID != GUID_Towaru())
        return;
    const int kier = s.Dokument->KierunekMagazynowy();
    const bool dodatni = kier == 2 || (kier == 3 && s.Drugi);
    const Currency q = s.Pozycja->Ilosc();
    const Currency d = dodatni ? q : -q;
    // Zapisane stays as it is, since it already covers the whole document for this item. A
    // proposal with -5 expected, -3 recorded and -2 missing, joined by a line that takes 4 more,
    // becomes -9 expected and -6 missing.
    szczegoly_.Oczekiwane += d;
    szczegoly_.Roznica += d;
    szczegoly_.JestRoznica = !szczegoly_.Roznica.isZero();
    SetIlosc(szczegoly_.Roznica);
}

// Finds the proposal that DolaczPozycje can extend. Ordinary movements in the list carry no
// details and are passed over; a missing document compares as an empty GUID.
TRuch* TRuch::ZnajdzPropozycje(const TwoxObjectList& lista, const TSzczegolyRuchu& s)
{
    const QString dok = s.Dokument ? s.Dokument->sGUID() : QString();
    for (int i = 0; i < lista.Count(); ++i) {
        auto* r = dynamic_cast<TRuch*>(lista.GetItem(i));
        if (r && r->maSzczegoly_ && r->szczegoly_.GUID == s.GUID &&
            (r->szczegoly_.Dokument ? r->szczegoly_.Dokument->sGUID() : QString()) == dok)
            return r;
    }
    return nullptr;
}

// ---- Computed values ----

Currency TRuch::Przyszlo() const { return Ilosc() > Currency() ? Ilosc() : Currency(); }
// Keeps the minus sign, as TSumyRuchow does, so both columns add up to Ilosc.
Currency TRuch::Wyszlo() const { return Ilosc() < Currency() ? Ilosc() : Currency(); }

// This and the following readouts are const, while GetTowar and GetDokument remember what they
// find; ja() is the way to call them from here. A missing item gives an empty text or zero.
QString TRuch::NazwaTowaru() const
{
    TTowar* t = ja()->GetTowar();
    return t ? t->Nazwa() : QString();
}

QString TRuch::KodTowaru() const
{
    TTowar* t = ja()->GetTowar();
    return t ? t->EANstr() : QString();
}

QString TRuch::JmTowaru() const
{
    TTowar* t = ja()->GetTowar();
    return t ? t->jm() : QString();
}

QString TRuch::OpisTowaru() const
{
    TTowar* t = ja()->GetTowar();
    return t ? JoinValues(QStringLiteral(" · "), {t->EANstr(), t->Nazwa()}) : QString();
}

// The stock of the item now, not the quantity noted when the movement was made.
Currency TRuch::IloscTowaruMagazyn() const
{
    TTowar* t = ja()->GetTowar();
    return t ? t->Ilosc() : Currency();
}

QString TRuch::BazaTowaru() const
{
    TTowar* t = ja()->GetTowar();
    TBazaX1* b = t ? t->GetBazaX1() : nullptr;
    return b ? b->GetNazwaWyswietlana() : QString();
}

QString TRuch::NumerDokumentu() const
{
    TWoxBaseObject* d = ja()->GetDokument();
    // The current number of the document is preferred, as it may have changed since; the copied
    // text serves once the document is gone.
    return d ? d->GetIndeks()->Numer : _NumerDokumentu();
}

QString TRuch::RodzajDokumentu() const
{
    TWoxBaseObject* d = ja()->GetDokument();
    if (!d)
        return _KlasaDokumentu();
    QString k = d->ClassName();
    // A leading T is cut off, so TFaktura reads as Faktura.
    return k.startsWith(QLatin1Char('T')) ? k.mid(1) : k;
}

QString TRuch::NazwaDokumentu() const
{
    auto* fa = dynamic_cast<TFaBazowa*>(ja()->GetDokument());
    const QString n = fa ? fa->NazwaDokumentu() : RodzajDokumentu();
    // Only the part before the first colon is kept.
    const int dwukropek = n.indexOf(QLatin1Char(':'));
    return dwukropek >= 0 ? n.left(dwukropek) : n;
}

TDateTime TRuch::DataDokumentu() const
{
    TWoxBaseObject* d = ja()->GetDokument();
    return d ? d->GetIndeks()->Data : 0;
}

QString TRuch::NazwaKontrahenta() const
{
    TWoxBaseObject* d = ja()->GetDokument();
    return d ? d->GetIndeks()->NazwaKlienta() : QString();
}

QString TRuch::NIPKontrahenta() const
{
    TWoxBaseObject* d = ja()->GetDokument();
    return d ? d->GetIndeks()->NIPklienta() : QString();
}

QString TRuch::BazaDokumentu() const
{
    if (TBazaX1* b = ja()->GetBazaDokumentuX1())
        return b->GetNazwaWyswietlana();
    if (TWoxBaseObject* d = ja()->GetDokument(); d && !d->GetStoreName().isEmpty())
        return d->GetStoreName();
    return _Baza_Dokumentu();
}

// True for whatever the movement store does not hold: movements inside an item's own list,
// proposals, loose ones. The second test is needed while the store is not open, when both sides of
// the comparison are null.
bool TRuch::Wewnetrzny() const { return GetBazaX1() != BazaX1WgNumeru(BazaRuchowNumer) || !GetBazaX1(); }

bool TRuch::StaregoTypu() const
{
    const QString g = GUID_Dokumentu();
    // Such a movement names itself or its goods item in place of a document. An empty GUID is
    // excluded first, or it would match an empty item GUID.
    return !g.isEmpty() && (g == sGUIDz(*this) || g == GUID_Towaru());
}

QString TRuch::OpisDokumentu() const
{
    if (GetUsuniety() || Wewnetrzny())
        return QString();
    // Tested before the lookup, because a movement that names itself would otherwise be searched
    // for among the documents.
    if (GUID_Dokumentu() == sGUIDz(*this))
        return QStringLiteral("*wewnętrzny");
    TWoxBaseObject* d = ja()->GetDokument();
    if (!d)
        return QStringLiteral("-");
    QString tekst = RodzajDokumentu() + QLatin1Char(' ') + d->GetIndeks()->Numer;
    const QString klient = d->GetIndeks()->NazwaKlienta();
    if (d->GetIndeks()->Client() && !klient.isEmpty())
        tekst += QStringLiteral(", (") + ShortenText(24, klient) + QLatin1Char(')');
    return tekst;
}

QString TRuch::OpisTrybu() const
{
    // Called for its side effect: it looks the item up and sets brakTowaru_, so the flags read
    // below are up to date.
    ja()->GetTowar();
    QStringList s;
    if (Recznie())
        s << QStringLiteral("ręczny");
    if (_Warunkowy())
        s << QStringLiteral("warunkowy");
    if (TowarNieIstnieje())
        s << QStringLiteral("brak towaru");
    if (Nieaktualny())
        s << QStringLiteral("nieaktualny");
    if (Wewnetrzny())
        s << QStringLiteral("wewnętrzny");
    if (GetUsuniety())
        s << QStringLiteral("usunięty");
    return s.join(QStringLiteral(", "));
}

// What the document says this item should have moved: for each line linked to it, the quantity
// less the quantity before correction. A line corrected from 5 to 3 counts -2, which a document
// that takes from stock turns into +2.
Currency TRuch::IloscWgDokumentu() const
{
    TFaktura* f = ja()->GetDokumentHandlowy();
    TTowar* t = ja()->GetTowar();
    if (!f || !t)
        return Currency();
    const QString g = t->sGUID();
    Currency s;
    for (int i = 0; i < f->IlePozycji(); ++i)
        if (TTowar* p = f->Pozycja(i); p && p->GUID_Magazynu() == g)
            s += p->Ilosc() - p->IloscPrzedKorekta();
    return f->KierunekMagazynowy() == 1 ? -s : s;
}

bool TRuch::ZgodnyzDokumentem() const
{
    TWoxBaseObject* d = ja()->GetDokument();
    if (!d)
        return false;
    const int k = d->KierunekMagazynowy();
    const Currency q = IloscWgDokumentu();
    if (k == 1 || k == 2)
        return q == Ilosc();
    // A transfer books the same quantity once out and once in, so only the size is compared, not
    // the sign.
    if (k == 3)
        return (q < Currency() ? -q : q) == (Ilosc() < Currency() ? -Ilosc() : Ilosc());
    return false;
}

// ---- Stock rules of lines and goods items ----

TWoxBaseObject* DokumentPozycji(const TTowar& towar) { return wlascicielListy(towar); }

TSumyRuchow SumyRuchowWewnetrznych(const TTowar& t)
{
    TSumyRuchow s;
    if (!t._SaRuchy() || !t.ListaRuchow())
        return s;
    TWoxList* l = t.ListaRuchow();
    for (int i = 0; i < l->Count(); ++i)
        if (auto* r = dynamic_cast<TRuch*>(l->GetItem(i)))
            s.Dodaj(r->Ilosc());
    return s;
}

// The quantity is never stored as one number but put together on each call. A start quantity of
// 10, no inner movements and an index total of -3 give 7. The index is asked only for warehouse
// items that are not services; other items live on their start quantity and inner movements.
Currency IloscTowaru(const TTowar& t)
{
    Currency q = t._Ilosc_Startowa() + SumyRuchowWewnetrznych(t).Suma;
    if (!t.GetUsluga() && JestTowaremMagazynu(t))
        q += WykazRuchow().SumaRuchow(sGUIDz(t));
    return q;
}

// Changes the quantity of an item by a movement in its own list. The movement store and the index
// are not touched, so stock changes only through what the caller books besides.
void DodajRuchWewnetrzny(TTowar& t, Currency roznica)
{
    if (roznica.isZero())
        return;
    TWoxList* lista = t.ListaRuchowUtworz();
    auto* r = new TRuch(1, &t);
    r->SetGUID_Towaru(t.sGUID());
    r->SetIlosc(roznica);
    lista->AddItem(r);
    t.SetModified(true);
}

// Reaches the quantity v by booking the difference, in one of three ways. A warehouse item gets a
// movement without a document, an item outside any document gets a new start quantity, and a
// document line gets an inner movement plus the matching movements on its warehouse items.
void UstawIloscTowaru(TTowar& t, Currency v)
{
    // Taken first, since the inner movement below already changes what IloscTowaru returns.
    const Currency d = v - IloscTowaru(t);
    if (JestTowaremMagazynu(t) && !t.GetUsluga()) {
        TRuch::DodajRuch(&t, nullptr, d, nullptr);
        return;
    }
    TWoxBaseObject* dok = wlascicielListy(t);
    if (!dok) {
        t.Set_Ilosc_Startowa(v);
        return;
    }
    DodajRuchWewnetrzny(t, d);
    TBazaX1* baza = bazaObiektu(dok);
    // Raising a line from 5 to 8 gives d = 3: direction 1 books -3 on the warehouse item,
    // direction 2 books +3, and direction 3 books -3 on the first item and +3 on the second. With
    // other directions only the line itself changes.
    switch (dok->KierunekMagazynowy()) {
    case 1:
        TRuch::DodajRuch(TowarMagazynu(t), dok, -d, baza);
        break;
    case 2:
        TRuch::DodajRuch(TowarMagazynu(t), dok, d, baza);
        break;
    case 3:
        TRuch::DodajRuch(TowarMagazynu(t), dok, -d, baza);
        TRuch::DodajRuch(DrugiTowarMagazynu(t), dok, d, baza);
        break;
    default:
        break;
    }
}

// Books the whole quantity of a line when it joins a document (znak +1) or leaves it (znak -1). A
// line of 5 on a document that takes from stock books -5 on joining and +5 on leaving, so the two
// cancel out. The direction signs must match those in UstawIloscTowaru, or editing and removing a
// line would not balance.
void RuchyCalejPozycji(TTowar& p, TWoxBaseObject& dok, int znak)
{
    const Currency q = znak < 0 ? -p.Ilosc() : p.Ilosc();
    TBazaX1* baza = bazaObiektu(&dok);
    switch (dok.KierunekMagazynowy()) {
    case 1:
        TRuch::DodajRuch(TowarMagazynu(p), &dok, -q, baza);
        break;
    case 2:
        TRuch::DodajRuch(TowarMagazynu(p), &dok, q, baza);
        break;
    case 3:
        TRuch::DodajRuch(TowarMagazynu(p), &dok, -q, baza);
        TRuch::DodajRuch(DrugiTowarMagazynu(p), &dok, q, baza);
        break;
    default:
        break;
    }
}

TSumyRuchow SumyRuchowTowaru(const TTowar& t, TDateTime dzien)
{
    TSumyRuchow s;
    // Inner movements are not in the index, so their date and state are tested here one by one.
    // Whole days are compared: a movement late on the chosen day still counts, and day 0 lifts the
    // limit.
    if (t._SaRuchy() && t.ListaRuchow()) {
        TWoxList* l = t.ListaRuchow();
        for (int i = 0; i < l->Count(); ++i)
            if (auto* r = dynamic_cast<TRuch*>(l->GetItem(i));
                r && !r->GetUsuniety() && !r->GetPominiety() && (dzien == 0 || dzienRuchu(r->Data()) <= dzienRuchu(dzien)))
                s.Dodaj(r->Ilosc());
    }
    const QString g = sGUIDz(t);
    const Currency zIndeksu = WykazRuchow().SumaRuchowDoDnia(g, dzien);
    s.Ilosc += WykazRuchow().IloscRuchow(g);
    s.Suma += zIndeksu;
    return s;
}

// Merges the item's inner movements with those of the movement store. The inner ones go in first
// and the sort is stable, so they come first when the dates are equal. The caller frees the list.
TwoxTempList* ListaRuchowPosortowana(const TTowar& t)
{
    std::vector<TRuch*> ruchy;
    if (t._SaRuchy() && t.ListaRuchow()) {
        TWoxList* l = t.ListaRuchow();
        for (int i = 0; i < l->Count(); ++i)
            if (auto* r = dynamic_cast<TRuch*>(l->GetItem(i)))
                ruchy.push_back(r);
    }
    std::unique_ptr<TwoxTempList> zBazy(TRuch::WybierzRuchy(QString(), sGUIDz(t)));
    for (int i = 0; i < zBazy->Count(); ++i)
        if (auto* r = dynamic_cast<TRuch*>(zBazy->GetItem(i)))
            ruchy.push_back(r);
    std::stable_sort(ruchy.begin(), ruchy.end(), [](TRuch* a, TRuch* b) { return a->Data() < b->Data(); });
    auto* lista = new TwoxTempList(int(ruchy.size()));
    for (TRuch* r : ruchy)
        lista->AddItem(r);
    return lista;
}

// The start quantity has no date and counts for every day. Start 2 with +10 on day 1, -3 on day 2
// and +5 on day 4 gives 9 on day 3. Day 0 takes in all movements.
Currency StanNaDzien(const TTowar& t, TDateTime dzien) { return t._Ilosc_Startowa() + SumyRuchowTowaru(t, dzien).Suma; }

// Like IloscTowaru, but the index is asked for anything that is not a service, without the test
// that the item belongs to a warehouse.
Currency SumaRuchowTowaru(const TTowar& t)
{
    Currency s = t._Ilosc_Startowa() + SumyRuchowWewnetrznych(t).Suma;
    if (!t.GetUsluga())
        s += WykazRuchow().SumaRuchow(sGUIDz(t));
    return s;
}

int IloscRuchowTowaru(const TTowar& t) { return WykazRuchow().IloscRuchow(sGUIDz(t)) + SumyRuchowWewnetrznych(t).Ilosc; }

namespace {

// Compares what a document line should have moved through one of its two links with what the store
// has recorded. An empty result comes back for an item outside a document, a service or a missing
// link.
TSzczegolyRuchu szczegolyLinku(const TTowar& p, bool drugi)
{
    TSzczegolyRuchu s;
    TWoxBaseObject* dok = wlascicielListy(p);
    const QString guid = drugi ? p.DrugiGUID_Magazynu() : p.GUID_Magazynu();
    if (!dok || p.GetUsluga() || guid.isEmpty())
        return s;
    s.Dokument = dok;
    s.Pozycja = const_cast<TTowar*>(&p);
    s.IndeksPozycji = indeksPozycji(p);
    s.GUID = guid;
    s.Drugi = drugi;
    // The recorded sum is that of the document and the item, not of this line alone.
    s.Zapisane = TRuch::SumyRuchowDokumentu(dok->sGUID(), guid).Suma;
    const int kier = dok->KierunekMagazynowy();
    const Currency q = p.Ilosc();
    // A document without a stock effect should hold no movements at all.
    if (drugi)
        s.Oczekiwane = kier == 3 ? q : Currency();
    else if (kier == 2)
        s.Oczekiwane = q;
    else if (kier == 1 || kier == 3)
        s.Oczekiwane = -q;
    // Outside a transfer the second link has no meaning, so no difference is reported for it.
    if (drugi && kier != 3)
        return s;
    // The difference is what still has to be booked: a line that takes 5 with -3 recorded gives -5
    // - (-3) = -2.
    s.Roznica = s.Oczekiwane - s.Zapisane;
    s.JestRoznica = !s.Roznica.isZero();
    return s;
}

} // namespace

TSzczegolyRuchu SzczegolyRuchu(const TTowar& p) { return szczegolyLinku(p, false); }
TSzczegolyRuchu SzczegolyRuchuDrugiego(const TTowar& p) { return szczegolyLinku(p, true); }

// The order of the tests matters: a service needs no link and counts as consistent before the
// missing link is looked at. Only the first link is compared, and an item outside a document gets
// the default answer.
TStanyTowaru StanTowaru(const TTowar& p)
{
    TStanyTowaru s;
    if (!wlascicielListy(p))
        return s;
    if (p.GetUsluga()) {
        s.Zgodny = true;
        s.OpisStanu = QStringLiteral("usługa");
        return s;
    }
    if (p.GUID_Magazynu().isEmpty()) {
        s.BezPowiazania = true;
        s.OpisStanu = QStringLiteral("bez powiązania");
        return s;
    }
    const TSzczegolyRuchu d = SzczegolyRuchu(p);
    s.Oczekiwane = d.Oczekiwane;
    s.Zapisane = d.Zapisane;
    s.Roznica = d.Roznica;
    if (!d.Roznica.isZero()) {
        s.OpisStanu = QStringLiteral("⚠ ") + CurrMinDotText(d.Roznica);
    } else {
        s.Zgodny = true;
        s.OpisStanu = QStringLiteral("OK");
    }
    return s;
}

TTowar* UtworzTowarMagazynu(TTowar& p, TBazaX1* baza)
{
    TTowar* t = TTowar::CreateZTowaru(p, nullptr, true);
    (baza ? baza : BazaTowarow())->AddItem(t);
    // The line refers to the new item by GUID alone; the store, by default the goods store, holds
    // the item itself.
    p.SetGUID_Magazynu(t->sGUID());
    return t;
}

// ---- Documents ----

void StanyDokumentu(const TFaktura& f, TStanyDokumentu& stany)
{
    // The counters are raised from whatever the caller passes in, so a fresh structure is needed
    // for each document.
    for (int i = 0; i < f.IlePozycji(); ++i) {
        TTowar* p = f.Pozycja(i);
        if (!p)
            continue;
        const TStanyTowaru s = StanTowaru(*p);
        if (s.Zgodny)
            ++stany.PozycjiOK;
        if (s.Nieokreslony)
            ++stany.Nieokreslonych;
        if (s.BezPowiazania)
            ++stany.BezPowiazania;
        if (!s.Roznica.isZero())
            ++stany.Brakow;
    }
    QStringList opis;
    // Lines without a link do not make a document incomplete; they only appear in the description.
    // A difference of either sign counts as a lack.
    stany.Kompletne = stany.Brakow == 0;
    if (!stany.Kompletne)
        opis << PluralText(stany.Brakow, QStringLiteral("brak"), QStringLiteral("braki"), QStringLiteral("braków"));
    if (stany.BezPowiazania > 0)
        opis << PluralText(stany.BezPowiazania, QStringLiteral("niepowiązana"), QStringLiteral("niepowiązane"),
                           QStringLiteral("niepowiązanych"));
    if (stany.Nieokreslonych > 0)
        opis << PluralText(stany.Nieokreslonych, QStringLiteral("nieznana"), QStringLiteral("nieznane"),
                           QStringLiteral("nieznanych"));
    stany.Opis = opis.join(QStringLiteral(", "));
}

int UsunRuchyDokumentu(TFaktura& f)
{
    // Only a document never stored: one held by a store or a list keeps its movements, and a
    // copy made by the store (never to be written) has none of its own.
    if (f.BezZapisu || f.ParentList() || f.BylWBazie() || f.ConstructionMode() == 2 || !f.MaPozycjeMagazynowe())
        return 0;
    // A plain lookup, so that throwing away an unsaved document does not open the movement store
    // just to find it empty.
    TBazaX1* baza = BazaX1WgNumeru(BazaRuchowNumer);
    if (!baza)
        return 0;
    const QString guid = f.sGUID();
    // A copy of the list: deleting below changes the store and makes the index stale, yet the loop
    // keeps its own GUIDs.
    const QStringList guidy = WykazRuchow().RuchyDokumentu(guid);
    QStringList raport;
    int ile = 0;
    for (const QString& g : guidy) {
        auto* r = dynamic_cast<TRuch*>(baza->ZnajdzWgGUIDW(g, &TRuch::StaticClass(), false));
        if (!r || r->GUID_Dokumentu() != guid)
            continue;
        ++ile;
        // Text and quantity are taken before the deletion, while the movement is still whole; the
        // report line is put together afterwards, when it is known whether the deletion took
        // effect.
        const QString opis = r->OpisTowaru();
        const Currency ilosc = r->Ilosc();
        baza->UsunObiekt(r, true);
        raport << JoinScalarValues({opis, CurrMinDotText(ilosc), r->GetUsuniety() ? QStringLiteral("- ruch usunięty") : QString()});
    }
    WykazRuchow().Uniewaznij();
    if (ile > 0)
        MsgInfoJoin({QStringLiteral("Ruchy magazynowe do dokumentu"), f.NazwaDokumentu(), f.Numer(),
                     QStringLiteral("zostały usunięte."), QStringLiteral("\r\n"), raport.join(QStringLiteral("\r\n"))});
    return ile;
}

QString OpisKierunkuMagazynowego(int kierunek)
{
    // The same codes decide the signs of the bookings: 1 takes from stock, 2 adds to it, 3 moves
    // from the first linked item to the second. Others leave stock alone and have no description.
    switch (kierunek) {
    case 1: return QStringLiteral("- zdejmuje");
    case 2: return QStringLiteral("+ dodaje");
    case 3: return QStringLiteral("= przenosi");
    default: return QString();
    }
}

// ---- Registration ----

void ZarejestrujRuchy()
{
    // The class is registered before the store is opened, and only once, so a repeated call just
    // sets the same hooks again.
    if (!FindClassById(RuchClassId))
        ZarejestrujKlase(TRuch::StaticClass(), RuchClassId, BazaRuchowNumer);
    BazaRuchow();
    StanyMagazynoweHooks.Ilosc = [](const TTowar& t) { return IloscTowaru(t); };
    StanyMagazynoweHooks.UstawIlosc = [](TTowar& t, Currency v) { UstawIloscTowaru(t, v); };
    StanyMagazynoweHooks.StanyDokumentu = [](const TFaktura& f, TStanyDokumentu& s) { StanyDokumentu(f, s); };
    StanyMagazynoweHooks.UsunRuchyDokumentu = [](TFaktura& f) { return UsunRuchyDokumentu(f); };
    StanyMagazynoweHooks.IloscRuchow = [](const TTowar& t) { return IloscRuchowTowaru(t); };
    StanyMagazynoweHooks.SumaRuchow = [](const TTowar& t) { return SumaRuchowTowaru(t); };
    StanyMagazynoweHooks.IleRuchowDokumentu = [](const TFaktura& f) {
        return TRuch::IleRuchowDokumentu(const_cast<TFaktura&>(f).sGUID());
    };
    // A goods line joining or leaving a document's line list moves its whole quantity.
    StoreServices().RuchyPoDodaniu = [](TWoxList& lista, T_WoxBaseObject& item) {
        // Only a goods item in the inner list of a document passes; lists of other kinds and other
        // objects book nothing.
        auto* p = dynamic_cast<TTowar*>(&item);
        auto* dok = dynamic_cast<TWoxBaseObject*>(lista.GetOwnerObject());
        if (p && dok && lista.IsInnerList())
            RuchyCalejPozycji(*p, *dok, +1);
    };
    // Runs before the removal, while the line still has its quantity and its links, from which the
    // reverse movement is made.
    StoreServices().RuchyPrzedUsunieciem = [](TWoxList& lista, T_WoxBaseObject& item) {
        auto* p = dynamic_cast<TTowar*>(&item);
        auto* dok = dynamic_cast<TWoxBaseObject*>(lista.GetOwnerObject());
        if (p && dok && lista.IsInnerList())
            RuchyCalejPozycji(*p, *dok, -1);
    };
}

// Each kind of value has its own numbering, so the same number under a string and a currency is no
// clash. A new field needs a free number of its kind.
WOX_DEFINE_CLASS(T_Ruch,
    WOX_MIKRO_STRING(GUID_Dokumentu, 1),
    WOX_MIKRO_STRING(_KlasaDokumentu, 2),
    WOX_MIKRO_STRING(GUID_Towaru, 3),
    WOX_MIKRO_STRING(_NumerDokumentu, 4),
    WOX_MIKRO_STRING(_Baza_Dokumentu, 5),
    WOX_MIKRO_STRING(Uwagi, 6),
    WOX_MIKRO_CURRENCY(Ilosc, 0),
    WOX_MIKRO_CURRENCY(_IloscPrzed, 1),
    WOX_MIKRO_INTEGER(wersjaProgramu, 0),
    WOX_MIKRO_INTEGER(IndeksPozycji, 1),
    WOX_MIKRO_INTEGER(_TypBazy, 2),
    WOX_MIKRO_DATE(Data, 0),
    WOX_MIKRO_BOOL(Recznie, 0),
    WOX_MIKRO_BOOL(_Warunkowy, 1))

WOX_DEFINE_CLASS(TRuch,
    WOX_PROP_RO(Przyszlo, Przyszlo),
    WOX_PROP_RO(Wyszlo, Wyszlo),
    WOX_PROP_RO(NazwaTowaru, NazwaTowaru),
    WOX_PROP_RO(KodTowaru, KodTowaru),
    WOX_PROP_RO(JmTowaru, JmTowaru),
    WOX_PROP_RO(OpisTowaru, OpisTowaru),
    WOX_PROP_RO(IloscTowaruMagazyn, IloscTowaruMagazyn),
    WOX_PROP_RO(BazaTowaru, BazaTowaru),
    WOX_PROP_RO(NumerDokumentu, NumerDokumentu),
    WOX_PROP_RO(RodzajDokumentu, RodzajDokumentu),
    WOX_PROP_RO(NazwaDokumentu, NazwaDokumentu),
    WOX_DATE_RO(DataDokumentu, DataDokumentu),
    WOX_PROP_RO(NazwaKontrahenta, NazwaKontrahenta),
    WOX_PROP_RO(NIPKontrahenta, NIPKontrahenta),
    WOX_PROP_RO(BazaDokumentu, BazaDokumentu),
    WOX_PROP_RO(OpisDokumentu, OpisDokumentu),
    WOX_PROP_RO(OpisTrybu, OpisTrybu),
    WOX_PROP_RO(Wewnetrzny, Wewnetrzny),
    WOX_PROP_RO(StaregoTypu, StaregoTypu),
    WOX_PROP_RO(ZgodnyzDokumentem, ZgodnyzDokumentem),
    WOX_PROP_RO(DokumentNieIstnieje, DokumentNieIstnieje),
    WOX_PROP_RO(TowarNieIstnieje, TowarNieIstnieje),
    WOX_PROP_RO(Nieaktualny, Nieaktualny))
