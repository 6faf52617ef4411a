/*
 * Works out what a card payment is worth in złote and ties it to the document it settles. The
 * value runs from KwotaOperacji through NaZlote (rate applied) to Kwota (commission taken off),
 * and on to KwotaZaliczana and ProcentFaktury. The link is only a GUID: Dokument searches the
 * stores from payment to document, and PlatnosciKartaDokumentu goes the other way. Kurs may write
 * a missing rate into the record although it is const, so reading an amount can change a foreign
 * payment.
 */
#include "finance/woxPlatnosciKarta.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxNumeracjaFaktur.h"
#include "registers/woxdef_Waluty.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <algorithm>
#include <cmath>

// The number after a name repeats the slot its getter and setter use in the header, so a slot
// changed in one place must change in the other.
WOX_DEFINE_CLASS(T_PlatnoscKarta,
    WOX_GENERIC_CURRENCY(KwotaOperacji, 1),
    WOX_GENERIC_CURRENCY(Prowizja, 2),
    WOX_GENERIC_CURRENCY(_Kurs, 3),
    WOX_GENERIC_DATE(DataOperacji, 0),
    WOX_GENERIC_DATE(DataPreautoryzacji, 1),
    WOX_GENERIC_DATE(DataAutoryzacji, 2),
    WOX_GENERIC_DATE(DataRozliczenia, 3),
    WOX_GENERIC_DATE(DataKursu, 4),
    WOX_GENERIC_STRING(GUID_Faktury, 0),
    WOX_GENERIC_STRING(AUTH, 1),
    WOX_GENERIC_STRING(Brand, 2),
    WOX_GENERIC_STRING(BIN, 3),
    WOX_GENERIC_STRING(Last6, 5),
    WOX_GENERIC_STRING(Wyciag, 6),
    WOX_GENERIC_STRING(Tabela, 7),
    WOX_GENERIC_STRING(Numer, 8),
    WOX_GENERIC_STRING(Opis, 9),
    WOX_GENERIC_INTEGER(intWaluta, 0),
    WOX_GENERIC_BOOL(Preautoryzacja, 0),
    WOX_GENERIC_BOOL(Autoryzacja, 1),
    WOX_GENERIC_BOOL(CVC, 2),
    WOX_GENERIC_BOOL(MOTO, 3),
    WOX_GENERIC_BOOL(Blik, 4),
    WOX_GENERIC_BOOL(Rozliczono, 5))
WOX_DEFINE_CLASS(TPlatnoscKarta,
    WOX_PROP(Waluta, KodWaluty, SetKodWaluty),
    WOX_PROP_RO(Kurs, Kurs),
    WOX_PROP_RO(NaZlote, NaZlote),
    WOX_PROP_RO(Kwota, Kwota),
    WOX_PROP_RO(ProwizjaEfektywna, ProwizjaEfektywna),
    WOX_PROP_RO(Typ, Typ),
    WOX_PROP_RO(OpisFaktury, OpisFaktury),
    WOX_PROP_RO(NumerFaktury, NumerFaktury),
    WOX_DATE_RO(DataFaktury, DataFaktury),
    WOX_PROP_RO(DniPoTerminie, DniPoTerminie),
    WOX_PROP_RO(ProcentFaktury, ProcentFaktury))

TPlatnosciKartaHooks PlatnosciKartaHooks;

namespace {

// Where a payment's document is looked for, in this order.
constexpr int kartaBazyDokumentow[] = {BazaFakturNumer, BazaZaliczekNumer, 103 /* ZakupyX3 */, 41 /* Koszty */,
                                       BazaFakturRRNumer};

} // namespace

TPlatnoscKarta::TPlatnoscKarta(int mode, TwoxSimpleObject* owner) : T_PlatnoscKarta(mode, owner)
{
    BezZmian([&] { SetDataOperacji(Date()); });
}

TPlatnoscKarta* TPlatnoscKarta::CreateDlaDokumentu(int mode, TFaktura* dokument, TwoxSimpleObject* owner)
{
    auto* p = new TPlatnoscKarta(mode, owner);
    p->BezZmian([&] { p->PowiazZDokumentem(dokument); });
    return p;
}

TFaktura* TPlatnoscKarta::Dokument() const
{
    const QString guid = GUID_Faktury();
    if (guid.isEmpty())
        return nullptr;
    // The first store holding a TFaktura with this GUID wins. A store that cannot be found is
    // skipped, and an object of another type lets the search go on.
    for (int numer : kartaBazyDokumentow)
        if (TBazaX1* baza = ZnajdzBazeWgNumeru(numer)) {
            baza->WczytajJesliTrzeba();
            if (auto* f = dynamic_cast<TFaktura*>(baza->ZnajdzWgGUID(guid)))
                return f;
        }
    return nullptr;
}

void TPlatnoscKarta::PowiazZDokumentem(TFaktura* dokument)
{
    // The setters run between Lock and Unlock; the catch unlocks before passing the exception on,
    // or the record would stay locked.
    Lock();
    try {
        if (!dokument) {
            // Unlinking clears only the GUID; number, description and amount keep what the former
            // document gave.
            SetGUID_Faktury(QString());
        } else {
            SetGUID_Faktury(dokument->sGUID());
            SetNumer(dokument->Numer());
            // The number is overwritten on every link, but a description or a non-zero amount
            // already entered is kept.
            if (Opis().isEmpty())
                SetOpis(dokument->Skrot());
            if (KwotaOperacji().isZero())
                SetKwotaOperacji(dokument->DoZaplaty());
        }
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    // The document is looked up again by GUID, so nothing is refreshed after unlinking or when the
    // stores do not hold it.
    if (TFaktura* f = Dokument())
        f->OdswiezWplaty();
}

TWaluta* TPlatnoscKarta::Waluta() const { return waluta_.Waluta(intWaluta()); }

QString TPlatnoscKarta::KodWaluty() const { return Waluta() ? Waluta()->Symbol : QString(); }

void TPlatnoscKarta::SetKodWaluty(const QString& kod)
{
    // Only a currency already read is replaced; the windows set the number.
    if (TWaluta* w = waluta_.Zmien(kod))
        SetintWaluta(w->Numer);
}

Currency TPlatnoscKarta::Kurs() const
{
    if (Zloty())
        return Currency::fromInt(1);
    auto* ja = const_cast<TPlatnoscKarta*>(this);
    // The rate day must be settled before the rate, because GetKurs is asked for that day.
    if (DataKursu() == 0)
        ja->SetDataKursu(DataOperacji());
    // A stored rate is never fetched again, even if the dates change later. A zero answer stays
    // zero, so the next call asks once more.
    if (_Kurs().isZero())
        ja->Set_Kurs(Waluta()->GetKurs(DataKursu()));
    return _Kurs();
}

Currency TPlatnoscKarta::NaZlote() const
{
    // For example 100,00 at a rate of 4,3215 gives 432,15 zł.
    return Zloty() ? KwotaOperacji() : RoundMoney(KwotaOperacji() * Kurs());
}

Currency TPlatnoscKarta::Kwota() const { return NaZlote() - Prowizja(); }

// With a value of 1,00 zł and a commission of 1,50 zł Kwota is -0,50, and 0 is counted.
Currency TPlatnoscKarta::KwotaZaliczana() const { return std::max(Kwota(), Currency()); }

Currency TPlatnoscKarta::ProwizjaEfektywna() const
{
    const Currency z = NaZlote();
    // The zero value is caught here because it is the divisor below.
    if (z.isZero() || Kwota().isZero() || Prowizja().isZero())
        return Currency();
    // A commission of 3 zł on 200 zł gives 300 / 200 = 1,50 percent.
    return RoundMoney(Prowizja() * 100 / z);
}

QString TPlatnoscKarta::Typ() const
{
    const QString t = JoinScalarValues({Blik() ? QStringLiteral("BLIK") : QString(), Brand(), BIN(),
                                        CVC() ? QStringLiteral("CVC") : QString(), MOTO() ? QStringLiteral("MOTO") : QString()});
    return t.isEmpty() ? QStringLiteral("karta") : t;
}

QString TPlatnoscKarta::OpisFaktury() const
{
    // The result is held in a local because each call of Dokument searches the stores again.
    TFaktura* f = Dokument();
    return f ? JoinValues(QStringLiteral(" · "), {f->Numer(), DateTimeText(0, f->DataWystawienia())}) : QString();
}

QString TPlatnoscKarta::NumerFaktury() const
{
    TFaktura* f = Dokument();
    return f ? f->Numer() : QString();
}

TDateTime TPlatnoscKarta::DataFaktury() const
{
    TFaktura* f = Dokument();
    return f ? f->DataWystawienia() : 0;
}

int TPlatnoscKarta::DniPoTerminie() const
{
    TFaktura* f = Dokument();
    if (!f || f->TerminPlatnosci() == 0 || DataOperacji() == 0 || DataOperacji() <= f->TerminPlatnosci())
        return 0;
    // Part days are dropped: a deadline at day 10,0 and an operation at 12,75 give 2 days.
    return int(std::trunc(DataOperacji() - f->TerminPlatnosci()));
}

Currency TPlatnoscKarta::ProcentFaktury() const
{
    // measured against what is owed to the seller: VAT the buyer settles itself (intra-EU
    // acquisition, imported services, reverse charge) is never paid to the seller
    TFaktura* f = Dokument();
    if (!f || f->DoRozliczenia().isZero())
        return Currency();
    // A net 98 zł against 200 zł owed gives 49 percent. Kwota is not clamped here, so a commission
    // above the value makes the result negative.
    return RoundMoney(Kwota() * 100 / f->DoRozliczenia());
}

TIndeks* TPlatnoscKarta::BuildIndeks()
{
    TIndeks* ix = T_PlatnoscKarta::BuildIndeks();
    ix->Data = DataOperacji();
    // For a foreign payment this goes through Kurs, so building the index can fill in the rate day
    // and the rate.
    ix->Kwota = Kwota();
    ix->Tytul = JoinScalarValues({Brand(), Opis()});
    ix->Numer = JoinScalarValues({BIN(), Last6(), Numer()});
    return ix;
}

void TPlatnoscKarta::SprawdzKurs() const
{
    SprawdzKursNaDzien(DataOperacji());
}

void TPlatnoscKarta::SprawdzKursNaDzien(TDateTime dataOperacji) const
{
    // A stored rate is accepted as it is, whatever the day.
    if (Zloty() || !_Kurs().isZero())
        return;
    // the rate Kurs() would take: of the rate day, else of the operation day
    const TDateTime dzien = DataKursu() != 0 ? DataKursu() : dataOperacji;
    // An unknown currency is reported in the same way as a zero rate.
    TWaluta* waluta = Waluta();
    if (!waluta || waluta->GetKurs(dzien).isZero())
        MsgErrorAbortJoin({QStringLiteral("Brak kursu waluty"), KodWaluty(), QStringLiteral("na dzień"),
                           DayMonthYearText(dzien), QStringLiteral("\r\n"),
                           QStringLiteral("Płatność nie może być przyjęta, bo jej wartość w złotych wyniosłaby 0 zł."),
                           QStringLiteral("\r\n"), QStringLiteral("Wybierz kurs przyciskiem \"Zmień\" przy walucie.")});
}

bool TPlatnoscKarta::EdytujProsto() { return PlatnosciKartaHooks.Edytuj && PlatnosciKartaHooks.Edytuj(*this); }

TBazaX1* BazaPlatnosciElektronicznych()
{
    TBazaX1* b = BazaX1WgNumeru(baza_PlatnosciElektroniczne);
    if (!b)
        b = TBazaX1::Create(baza_PlatnosciElektroniczne, nullptr, false, NazwaPlikuBazy(baza_PlatnosciElektroniczne));
    return b;
}

QList<TPlatnoscKarta*> PlatnosciKartaDokumentu(const QString& guidDokumentu)
{
    QList<TPlatnoscKarta*> lista;
    // Payments without a document have an empty GUID too, so an empty argument would otherwise
    // match all of them.
    if (guidDokumentu.isEmpty())
        return lista;
    TBazaX1* baza = BazaPlatnosciElektronicznych();
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* p = dynamic_cast<TPlatnoscKarta*>(baza->GetItem(i));
            p && !p->GetUsuniety() && p->GUID_Faktury() == guidDokumentu)
            lista.append(p);
    // The stable sort leaves payments with equal operation dates in the order of the store.
    std::stable_sort(lista.begin(), lista.end(),
                     [](TPlatnoscKarta* a, TPlatnoscKarta* b) { return a->DataOperacji() < b->DataOperacji(); });
    return lista;
}

void ZarejestrujPlatnosciKarta()
{
    if (!FindClassById(PlatnoscKartaClassId)) {
        ZarejestrujKlase(TPlatnoscKarta::StaticClass(), PlatnoscKartaClassId, baza_PlatnosciElektroniczne);
        // Both ids lead to the same class, and the test on the first id stands for the pair.
        ZarejestrujKlase(TPlatnoscKarta::StaticClass(), PlatnoscKartaStaraClassId, baza_PlatnosciElektroniczne);
    }
    BazaPlatnosciElektronicznych();
}
