/*
 * Settles a flat-rate farmer's promotion funds against the lines of a VAT RR invoice and checks
 * that the invoice may be issued. The lines give each fund's charge through SumyFunduszu, the
 * stored payments give what was already withheld through WplatyNaFundusz, and NaliczFundusze
 * writes a payment for the difference into the settlements store. The amount due to the farmer
 * then follows from those payments, not from the charges, so it changes only once payments exist.
 * The farmer sits in the buyer block throughout, which is why the seller's account is read from
 * Nabywca.
 */
#include "documents/woxFakturaRR.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxUtils.h"
#include "core/woxVAT.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "shell/woxNumerowania.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxOpisDanych.h"

#include <memory>

WOX_DEFINE_CLASS(TFakturaRR)
WOX_DEFINE_CLASS(T_FakturaRR_Stara2)

namespace {

const Currency stawkaZZP = Currency::fromInt(7);
// Fund numbers run from 0 to this one inclusive, so the loops compare with <=. A line whose fund
// lies above it enters no sum here.
constexpr int ostatniFundusz = 10;

} // namespace

TFakturaRR::TFakturaRR(int mode, TwoxSimpleObject* owner) : TFaktura(mode, owner)
{
    BezZmian([&] {
        SetWgCenBrutto(false);
        SetGTU(QStringLiteral("VAT_RR"));
        SetTekstPO(QStringLiteral("Oświadczam, że jestem rolnikiem ryczałtowym zwolnionym od podatku od towarów i usług "
                                  "na podstawie art. 43 ust. 1 pkt 3 ustawy o podatku od towarów i usług. "));
    });
}

TNumerowanie* TFakturaRR::GetNumerowanie()
{
    // Called for its effect alone: it opens the store if nobody has yet, before the numbering is
    // looked up. When no numbering answers to that registration name, the base invoice's numbering
    // is used.
    BazaFakturRR();
    if (TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("Faktura RR")))
        return n;
    return TFaktura::GetNumerowanie();
}

bool TFakturaRR::EdytujProsto()
{
    return RegulyDokumentowHooks.OknoFakturyRR && RegulyDokumentowHooks.OknoFakturyRR(*this);
}

QString TFakturaRR::GetNazwaDokumentu() const { return QStringLiteral("Faktura VAT RR"); }

QString TFakturaRR::GetDaneNabywcy()
{
    QString tekst;
    OpisDanych(true, Nabywca(), false, tekst);
    return tekst;
}

QString TFakturaRR::GetKontoSprzedawcy() const
{
    // The other payment account wins over the ordinary one whenever it is filled in;
    // SetKontoSprzedawcy has to respect this order.
    const TDane* rolnik = Nabywca();
    return rolnik->InneKontoDoWplat().isEmpty() ? rolnik->Konto() : rolnik->InneKontoDoWplat();
}

void TFakturaRR::SetKontoSprzedawcy(const QString& konto)
{
    // An empty text leaves both accounts as they are, so this setter cannot clear an account.
    if (konto.isEmpty())
        return;
    Nabywca()->SetKonto(konto);
    // The getter prefers this second account, so a value left here would hide the one just set.
    Nabywca()->SetInneKontoDoWplat(QString());
    SetModified(true);
}

void TFakturaRR::SprawdzPoprawnosc(TSprawdzenie& wynik)
{
    TFaktura::SprawdzPoprawnosc(wynik);
    SprawdzRolnika(wynik);
}

void TFakturaRR::SprawdzRolnika(TSprawdzenie& wynik) const
{
    // Adds to a result that may already hold failures: Ok is only ever lowered, and each reason is
    // appended on a new line, so the user sees all wrong lines at once. Either PESEL or NIP is
    // enough to identify the farmer.
    const TDane* rolnik = Nabywca();
    if (rolnik->PESEL().isEmpty() && rolnik->NIP().isEmpty()) {
        wynik.Ok = false;
        AppendValues(wynik.Powod, {QStringLiteral("Brakuje numeru PESEL lub NIP rolnika ryczałtowego.")},
                     QStringLiteral("\r\n"));
    }
    for (int i = 0; i < IlePozycji(); ++i) {
        const TTowar* t = Pozycja(i);
        if (!t || t->StawkaVAT() == stawkaZZP)
            continue;
        wynik.Ok = false;
        AppendValues(wynik.Powod,
                     {JoinScalarValues({QStringLiteral("Towar "), t->Nazwa(), QStringLiteral(" powinien być w stawce ZZP równej "),
                                        VatRateText(stawkaZZP), QStringLiteral(".")})},
                     QStringLiteral("\r\n"));
    }
}

// Sums the lines assigned to one fund. On a correction the net and the quantity count as after
// minus before: a line going from 10 units for 100.00 to 8 units for 80.00 gives -2 and -20.00.
// The charge is added as the line reports it, with nothing subtracted here.
TSumyFunduszu TFakturaRR::SumyFunduszu(int fundusz) const
{
    TSumyFunduszu s;
    for (int i = 0; i < IlePozycji(); ++i) {
        const TTowar* t = Pozycja(i);
        if (!t || int(t->FunduszPromocji()) != fundusz)
            continue;
        IncCurrency(s.Naliczenie, t->NaliczenieNaFundusz());
        const Currency nettoPrzed = Korekta() ? t->SumyPrzedKorekta().Netto : Currency();
        const Currency iloscPrzed = Korekta() ? t->IloscPrzedKorekta() : Currency();
        IncCurrency(s.RoznicaNetto, RoundMoney(t->NettoNaFakturze() - nettoPrzed));
        IncCurrency(s.RoznicaIlosci, RoundMoney(t->Ilosc() - iloscPrzed));
    }
    return s;
}

Currency TFakturaRR::SumaNaliczenNaFundusze() const
{
    Currency suma;
    for (int f = 0; f <= ostatniFundusz; ++f)
        IncCurrency(suma, SumyFunduszu(f).Naliczenie);
    return suma;
}

TwoxTempList* TFakturaRR::ZbierzWplatyFunduszy() { return ZbierzWplaty(true); }

Currency TFakturaRR::WplatyNaFundusz(int fundusz)
{
    // The list is built anew on each call, so payments added in between are seen if the collection
    // returns them. A null list counts as no payments.
    std::unique_ptr<TwoxTempList> wplaty(ZbierzWplatyFunduszy());
    Currency suma;
    for (int i = 0; wplaty && i < wplaty->Count(); ++i)
        if (auto* w = dynamic_cast<TWplata*>(wplaty->GetItem(i)); w && w->NumerFunduszu() == fundusz)
            IncCurrency(suma, w->Kwota());
    return suma;
}

Currency TFakturaRR::SumaWplatNaFundusze()
{
    Currency suma;
    for (int f = 0; f <= ostatniFundusz; ++f)
        IncCurrency(suma, WplatyNaFundusz(f));
    return suma;
}

bool TFakturaRR::MaWplatyNaFundusze()
{
    // Looks at the balance of each fund, not at the number of payments: 5.00 and -5.00 on one fund
    // cancel out and do not count.
    for (int f = 0; f <= ostatniFundusz; ++f)
        if (!WplatyNaFundusz(f).isZero())
            return true;
    return false;
}

Currency TFakturaRR::DoZaplatyRolnikowi() { return Brutto() - SumaWplatNaFundusze(); }

Currency TFakturaRR::NaliczFundusze()
{
    // Works through funds 1 to 10 and leaves fund 0 out. With a charge of 10.00 and 7.00 already
    // paid it adds 3.00; if the lines are then cut to a charge of 6.00, the next run adds -4.00.
    // Earlier payments are never edited, and funds already level still get a line in the report.
    Currency razem;
    int nowych = 0;
    QString linie;
    for (int f = 1; f <= ostatniFundusz; ++f) {
        const TSumyFunduszu s = SumyFunduszu(f);
        const Currency wplacono = WplatyNaFundusz(f);
        const Currency roznica = s.Naliczenie - wplacono;
        WoxValues wartosci{NazwaFunduszuPromocji(f), QStringLiteral("·"), QStringLiteral("podstawa"),
                           MoneyText(true, s.RoznicaNetto), QStringLiteral("·"), QStringLiteral("należne"),
                           MoneyText(true, s.Naliczenie), QStringLiteral("·"), QStringLiteral("naliczono"),
                           MoneyText(true, wplacono)};
        if (!roznica.isZero())
            wartosci << QStringLiteral("·") << QStringLiteral("różnica") << MoneyText(true, roznica);
        AddLine(linie, JoinScalarValues(wartosci));
        if (roznica.isZero())
            continue;
        // A negative difference makes a negative payment that corrects the earlier ones.
        TWplata* w = TWplata::CreateFundusz(0, nullptr, DataWystawienia(), roznica, f, this);
        BazaRozliczen()->AddItem(w);
        IncCurrency(razem, roznica);
        ++nowych;
    }
    // Runs once after the loop, when all new payments are in the store.
    OdswiezWplaty();
    MsgInfoJoin({QStringLiteral("Przeliczyłem fundusze promocji do tej faktury."), QStringLiteral("\r\n"), linie,
                 QStringLiteral("\r\n"), QStringLiteral("Ilość nowych wpisów:"), nowych, QStringLiteral("\r\n"),
                 QStringLiteral("Kwota:"), MoneyText(true, razem)});
    return razem;
}

TBazaX1* BazaFakturRR()
{
    TBazaX1* b = BazaX1WgNumeru(BazaFakturRRNumer);
    if (!b)
        b = TBazaX1::Create(BazaFakturRRNumer, nullptr, false, NazwaPlikuBazy(BazaFakturRRNumer));
    return b;
}

void ZarejestrujFakturyRR()
{
    // One class stands for both: they are registered together below, so finding the first means
    // there is nothing left to do.
    if (FindClassById(FakturaRRClassId))
        return;
    ZarejestrujKlase(TFakturaRR::StaticClass(), FakturaRRClassId, BazaFakturRRNumer);
    ZarejestrujKlase(T_FakturaRR_Stara2::StaticClass(), FakturaRRStara2ClassId, BazaFakturRRNumer);
}
