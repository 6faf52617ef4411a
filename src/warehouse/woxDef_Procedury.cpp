/*
 * Prices a procedure made up of goods and service lines, works out how much of it the stock
 * allows, and puts it into a document. Goods lines give the materials and service lines the
 * labour; overheads, prices, margin and profit are computed from them at each call, with nothing
 * kept between calls. For insertion, Wybierz picks a procedure, WstawDoDokumentu asks for the form
 * and the multiple, and LinieDoWstawienia makes the lines. ZarejestrujProcedury connects this to
 * the hooks of the document and stock code, so it must run before those hooks are used.
 */
#include "warehouse/woxDef_Procedury.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"

#include <QtAlgorithms>

#include <memory>

// The underscored fields _CenaNetto, _CenaBrutto and _Mnoznik hold what was entered, with zero
// meaning not given. The methods of the same name without the underscore fill that gap, so
// calculations should use those.
WOX_DEFINE_CLASS(T_Procedura,
    WOX_GENERIC_STRING(Nazwa, 0),
    WOX_GENERIC_STRING(jm, 1),
    WOX_GENERIC_STRING(EAN, 2),
    WOX_GENERIC_STRING(GTU, 3),
    WOX_GENERIC_STRING(PKWiU, 4),
    WOX_GENERIC_STRING(Grupa, 5),
    WOX_GENERIC_STRING(Zalaczniki, 6),
    WOX_GENERIC_STRING(OpisProcedury, 7),
    WOX_GENERIC_STRING(CN, 8),
    WOX_GENERIC_STRING(GUID_zFaktury, 9),
    WOX_GENERIC_CURRENCY(_CenaNetto, 0),
    WOX_GENERIC_CURRENCY(_CenaBrutto, 1),
    WOX_GENERIC_CURRENCY(StawkaVAT, 2),
    WOX_GENERIC_CURRENCY(KGO, 3),
    WOX_GENERIC_CURRENCY(_Mnoznik, 4),
    WOX_GENERIC_CURRENCY(NormaliaProc, 5),
    WOX_GENERIC_CURRENCY(Roboczogodzin, 6),
    WOX_GENERIC_CURRENCY(KosztyOgolneProc, 7),
    WOX_GENERIC_BOOL(Usluga, 0),
    WOX_GENERIC_BOOL(ZawszeDostepna, 1),
    WOX_GENERIC_BOOL(Rozwijaj, 2))
WOX_DEFINE_CLASS(TProcedura,
    WOX_PROP_RO(MaterialyCzyste, MaterialyCzyste),
    WOX_PROP_RO(Materialy, Materialy),
    WOX_PROP_RO(Robocizna, Robocizna),
    WOX_PROP_RO(StawkaRobocizny, StawkaRobocizny),
    WOX_PROP_RO(KosztyOgolne, KosztyOgolne),
    WOX_PROP_RO(Koszt, Koszt),
    WOX_PROP_RO(CenaNetto, CenaNetto),
    WOX_PROP_RO(CenaBrutto, CenaBrutto),
    WOX_PROP_RO(Mnoznik, Mnoznik),
    WOX_PROP_RO(MarzaNetto, MarzaNetto),
    WOX_PROP_RO(MarzaProc, MarzaProc),
    WOX_PROP_RO(Zysk, Zysk),
    WOX_PROP_RO(ZyskownoscProc, ZyskownoscProc),
    WOX_PROP_RO(Dostepnosc, Dostepnosc),
    WOX_PROP_RO(Dostepna, Dostepna),
    WOX_PROP_RO(WedlugFaktury, WedlugFaktury))

TProceduryHooks ProceduryHooks;

namespace {

const QString kProceduraNowaLinia = QStringLiteral("\r\n");

} // namespace

TProcedura::TProcedura(int mode, TwoxSimpleObject* owner) : T_Procedura(mode, owner), pozycje_(new TwoxInnerList(this))
{
    BezZmian([&] { SetStawkaVAT(Currency::fromInt(23)); });
}

TProcedura::~TProcedura()
{
    if (pozycje_) {
        // The lines belong to the procedure and are freed before the list that holds them.
        pozycje_->FreeAll();
        delete pozycje_;
    }
}

int TProcedura::IlePozycji() const { return pozycje_ ? pozycje_->Count() : 0; }

TTowar* TProcedura::Pozycja(int i) const { return pozycje_ ? dynamic_cast<TTowar*>(pozycje_->GetItem(i)) : nullptr; }

void TProcedura::DodajPozycje(TTowar* linia) { pozycje_->AddEdited(linia, true); }

// Sums the goods lines at the price of their warehouse item, falling back to the line's own price
// when there is no such item. Two pieces entered at 10.00 whose warehouse price is now 12.00 count
// as 24.00, so the cost follows the warehouse.
Currency TProcedura::MaterialyCzyste() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && !t->GetUsluga()) {
            TTowar* m = TowarMagazynu(*t);
            s += t->Ilosc() * (m ? m->Cena() : t->Cena());
        }
    return s;
}

// NormaliaProc is a percentage added on top; the VAT helper serves here as plain percentage
// arithmetic, so 200.00 with 5 gives 210.00.
Currency TProcedura::Materialy() const
{
    const Currency m = MaterialyCzyste();
    return NormaliaProc().isZero() ? m : GrossFromNet(true, NormaliaProc(), m);
}

Currency TProcedura::Robocizna() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && t->GetUsluga())
            s += t->Ilosc() * t->Cena();
    return s;
}

// Labour cost per hour; zero hours give zero instead of a division by zero.
Currency TProcedura::StawkaRobocizny() const
{
    return Roboczogodzin().isZero() ? Currency() : RoundMoney(Robocizna() / Roboczogodzin());
}

Currency TProcedura::KosztyOgolne() const
{
    if (KosztyOgolneProc().isZero())
        return Currency();
    // The base is the materials with their surcharge plus the labour: 10 percent of 210.00 + 90.00
    // is 30.00, which brings the whole cost to 330.00.
    return RoundMoney(KosztyOgolneProc() * (Materialy() + Robocizna()) / Currency::fromInt(100));
}

Currency TProcedura::GetKoszt() const { return Materialy() + Robocizna() + KosztyOgolne(); }

// An entered net price wins, then the net part of an entered gross price, and last the cost, so a
// procedure without prices sells at cost. A gross of 123.00 at 23 percent gives 100.00.
Currency TProcedura::CenaNetto() const
{
    if (!_CenaNetto().isZero())
        return _CenaNetto();
    if (!_CenaBrutto().isZero())
        return _CenaBrutto() - VatFromGross(true, StawkaVAT(), _CenaBrutto());
    return Koszt();
}

Currency TProcedura::CenaBrutto() const
{
    if (!_CenaBrutto().isZero())
        return _CenaBrutto();
    // CenaNetto reads the field _CenaBrutto and not this method, so the two cannot call each other
    // in a circle.
    return GrossFromNet(true, StawkaVAT(), CenaNetto());
}

Currency TProcedura::Mnoznik() const { return _Mnoznik().isZero() ? Currency::fromInt(1) : _Mnoznik(); }

// Only the bare materials are deducted here, without surcharge, labour or overheads; Zysk is the
// figure that takes off the full cost.
Currency TProcedura::MarzaNetto() const { return CenaNetto() - MaterialyCzyste(); }

// A whole percentage, and zero unless both the price and the materials are positive.
Currency TProcedura::GetMarzaProc() const
{
    const Currency c = CenaNetto(), m = MaterialyCzyste();
    if (c <= Currency() || m <= Currency())
        return Currency();
    return Currency::fromInt(MarkupPercent(m, c));
}

// One run of the procedure yields Mnoznik units sold at CenaNetto, while its cost counts once:
// 100.00 times 4 less 330.00 leaves 70.00, which ZyskownoscProc turns into 17.50 percent of the
// revenue.
Currency TProcedura::Zysk() const { return CenaNetto() * Mnoznik() - Koszt(); }

Currency TProcedura::ZyskownoscProc() const
{
    const Currency przychod = CenaNetto() * Mnoznik();
    if (przychod.isZero())
        return Currency();
    return RoundMoney(Zysk() * Currency::fromInt(100) / przychod);
}

// The scarcest goods line sets the limit. Needing 2 with 10 in stock allows 5 runs and needing 3
// with 9 allows 3, so the result is 3 runs times a Mnoznik of 4, that is 12. Services and goods
// without a warehouse item set no limit, and a procedure made only of those gives zero.
Currency TProcedura::Dostepnosc() const
{
    bool jest = false;
    Currency najmniej;
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* t = Pozycja(i);
        if (!t || t->GetUsluga())
            continue;
        // A goods line without a quantity makes the whole procedure unavailable, and leaving here
        // also avoids dividing by zero below.
        if (t->Ilosc().isZero())
            return Currency();
        TTowar* m = TowarMagazynu(*t);
        if (!m)
            continue;
        // The quotient is not cut down to whole runs: 5 in stock with 2 needed counts as 2.5.
        const Currency r = RoundMoney(m->Ilosc() / t->Ilosc());
        // The flag tells "no limit yet" from a limit of zero, which is a valid minimum.
        if (!jest || r < najmniej)
            najmniej = r;
        jest = true;
    }
    return jest ? RoundMoney(najmniej * Mnoznik()) : Currency();
}

// ZawszeDostepna is what makes a procedure of services alone available, since its Dostepnosc is
// zero.
bool TProcedura::Dostepna() const { return ZawszeDostepna() || Dostepnosc() > Currency(); }

TFaktura* TProcedura::FakturaZrodlowa() const
{
    if (GUID_zFaktury().isEmpty())
        return nullptr;
    return dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUIDW(GUID_zFaktury(), nullptr, true));
}

QString TProcedura::WedlugFaktury() const
{
    TFaktura* f = FakturaZrodlowa();
    if (!f)
        return QString();
    // A buyer of another class, or none, leaves the name empty while the rest of the text stays.
    const auto* o = dynamic_cast<const TDane*>(f->GetOdbiorca());
    return JoinValues(QStringLiteral(" · "), {f->Kategoria(), f->Numer(), DateTextNZ(f->DataWystawienia()),
                                              o ? o->Nazwa() : QString()});
}

// Makes the lines without adding them to a document; the caller takes them over. The single form
// has one line with the quantity Mnoznik times the multiple, 4 times 3 giving 12, and the other
// form copies each line for the given multiple.
QList<TTowar*> TProcedura::LinieDoWstawienia(bool jednaPozycja, int wielokrotnosc, bool cenyBrutto, TwoxSimpleObject* owner,
                                             bool zawszeUsluga) const
{
    // A quantity or price out of range ends the whole insertion; the lines made so far go with it.
    QList<TTowar*> linie;
    try {
        if (jednaPozycja) {
            // The line is held here until it is in the list, because the catch below frees only
            // what the list already contains.
            std::unique_ptr<TTowar> t(zawszeUsluga ? new TUsluga(0, owner) : new TTowar(0, owner));
            t->WypelnijZDanych(Nazwa(), Mnoznik() * qint64(wielokrotnosc), jm(), cenyBrutto ? CenaBrutto() : CenaNetto(),
                               StawkaVAT(), EAN(), OpisProcedury(), Currency(), Grupa(), zawszeUsluga || Usluga());
            t->SetGUID_Procedury(PublishedGUID());
            linie << t.release();
            return linie;
        }
        for (int i = 0; i < IlePozycji(); ++i)
            if (TTowar* z = Pozycja(i)) {
                std::unique_ptr<TTowar> t(TTowar::CreateZTowaruRazy(*z, Currency::fromInt(wielokrotnosc), owner));
                t->SetGUID_Procedury(PublishedGUID());
                linie << t.release();
            }
    } catch (...) {
        qDeleteAll(linie);
        throw;
    }
    return linie;
}

void TProcedura::WstawDoDokumentu(TWoxList* linie)
{
    if (!linie || !linie->GetOwnerObject())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wstawić procedury."), kProceduraNowaLinia,
                           QStringLiteral("Nieprawidłowy punkt wstawienia procedury!")});
    // The answers are read back by position below, so the order of these fields must match the
    // indexes 1 and 2.
    QVector<TPoleEdycji> pola = {
        {QStringLiteral("Nazwa procedury"), Nazwa()},
        {QStringLiteral("Wstaw jednopozycyjnie jako usługę"), !Rozwijaj()},
        {QStringLiteral("#Wielokrotność"), 1},
    };
    if (!EdycjaProstaHook)
        FunkcjaNiedostepna(QStringLiteral("Wstaw procedurę"));
    if (!EdycjaProstaHook(QStringLiteral("Wstaw procedurę"), pola))
        return;
    auto* dok = dynamic_cast<TFaktura*>(linie->GetOwnerObject());
    if (!dok)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wstawić procedury."), kProceduraNowaLinia,
                           QStringLiteral("Nieznany typ dokumentu!"),
                           QString(QStringLiteral("(") + linie->GetOwnerObject()->ClassName() + QStringLiteral(")"))});
    // Text that is not a number converts to 0 and is refused by the same test.
    const int ile = pola[2].Wartosc.toInt();
    if (ile <= 0)
        MsgErrorAbort(QStringLiteral("Wielokrotność procedury musi być większa od zera."));
    // The whole set is made before the first line is added, so a failure while making them leaves
    // the document unchanged.
    for (TTowar* t : LinieDoWstawienia(pola[1].Wartosc.toBool(), ile, dok->WgCenBrutto(), dok))
        dok->DodajPozycje(t);
}

// The two lists grow in step, teksty[i] describing procedury[i], and deleted entries are left out
// of both. Wybierz relies on this to turn the picked index into a procedure. The pointers still
// belong to the store.
void TProcedura::ListaProcedur(QStringList& teksty, QList<TProcedura*>& procedury)
{
    teksty.clear();
    procedury.clear();
    TBazaX1* b = BazaProcedur();
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i) {
        auto* p = dynamic_cast<TProcedura*>(b->GetItem(i));
        if (!p || p->GetUsuniety())
            continue;
        teksty << JoinValues(QStringLiteral(" · "), {p->Nazwa(), p->jm(), p->EAN(), MoneyText(true, p->CenaNetto()),
                                                     MoneyText(true, p->CenaBrutto())});
        procedury << p;
    }
}

// Ends in an abort instead of returning null when nothing was picked, so WstawProcedureDoDokumentu
// uses the result untested.
TProcedura* TProcedura::Wybierz()
{
    QStringList teksty;
    QList<TProcedura*> procedury;
    ListaProcedur(teksty, procedury);
    if (!PickHook)
        AbortMsg();
    const TPickResult w = PickHook(teksty, -1, QStringLiteral("Procedura"), QStringLiteral("Wybierz procedurę"));
    if (!w.Chosen || w.Index < 0 || w.Index >= procedury.size())
        AbortMsg();
    return procedury[w.Index];
}

// The base fields go first and the lines after them; LoadFromStream reads in the same order, so
// the two must change together.
void TProcedura::SaveToStream(TwoxStream& stream) const
{
    T_Procedura::SaveToStream(stream);
    pozycje_->SaveToStream(stream);
}

void TProcedura::LoadFromStream(TwoxStream& stream)
{
    T_Procedura::LoadFromStream(stream);
    // Lines from an earlier load are dropped first, so that reading into the same object again
    // does not keep them beside the new ones.
    if (pozycje_)
        pozycje_->FreeAll();
    WczytajListeWewnetrzna(pozycje_, stream, this, ClassName());
}

TIndeks* TProcedura::BuildIndeks()
{
    TIndeks* ix = T_Procedura::BuildIndeks();
    ix->Kwota = CenaBrutto();
    ix->Numer = EAN();
    ix->Tytul = Nazwa();
    ix->Set_items1(pozycje_);
    return ix;
}

bool TProcedura::EdytujProsto() { return ProceduryHooks.OknoProcedury && ProceduryHooks.OknoProcedury(*this); }

TBazaX1* BazaProcedur()
{
    TBazaX1* b = BazaX1WgNumeru(BazaProcedurNumer);
    if (b)
        return b;
    b = TBazaX1::Create(BazaProcedurNumer, nullptr, false, QStringLiteral("Procedury2.wox"));
    // Added only when the store is created; the early return above keeps later calls from adding
    // the file again.
    DodajPlikBazy(b, QStringLiteral("Gabinet_Ceny.wox"), 0);
    return b;
}

// WstawDoDokumentu returns nothing and leaves quietly when the user cancels, so a changed line
// count is the sign that something was inserted.
bool WstawProcedureDoDokumentu(TFaktura& dokument)
{
    TProcedura* p = TProcedura::Wybierz();
    const int przed = dokument.IlePozycji();
    p->WstawDoDokumentu(dokument.Pozycje());
    return dokument.IlePozycji() != przed;
}

// The class is registered only if its id is still free, while the hooks are simply assigned again
// on a repeated call.
void ZarejestrujProcedury()
{
    if (!FindClassById(ProceduraClassId))
        ZarejestrujKlase(TProcedura::StaticClass(), ProceduraClassId, BazaProcedurNumer);
    PozycjeHooks.WstawProcedure = [](TFaktura& dokument) { return WstawProcedureDoDokumentu(dokument); };
    StanyMagazynoweHooks.NazwaProcedury = [](const QString& guid) {
        auto* p = dynamic_cast<TProcedura*>(BazaProcedur()->ZnajdzWgGUID(guid));
        // A GUID that finds no procedure gives an empty name and no error.
        return p ? p->Nazwa() : QString();
    };
}
