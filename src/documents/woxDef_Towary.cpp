/*
 * Implements the goods line: filling it from other lines or stock items, pricing it, valuing it
 * before a correction, and deriving its margin and its booking amounts. Calculations that depend
 * on the document ask the holder for its traits and use default traits or return zero when there
 * is none. Quantity, purchase price and movement figures come from StanyMagazynoweHooks where its
 * functions are set, and from the record or a neutral value otherwise. Booking amounts are worked
 * out in the document's currency and converted to złoty last. The margin is cached until Changed
 * runs or the shared goods and invoice counter moves.
 */
#include "documents/woxDef_Towary.h"

#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "core/woxVAT.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "documents/woxPozycjazReki.h"
#include "registers/woxdef_Waluty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"

namespace {

const Currency towarSto = Currency::fromInt(100);
constexpr int64_t towarGranica = 2147483647;

// The comparison is made in raw units, so the fraction counts: exactly 2147483647 is in range,
// while the smallest unit above it is not. The limit applies to both signs.
bool towarPozaZakresem(Currency c)
{
    return c.units() > towarGranica * Currency::Scale || c.units() < -towarGranica * Currency::Scale;
}

// Without a document the default traits are returned, so callers can read the flags without
// testing for null.
TCechyDokumentu cechyZ(const TWlascicielPozycji* d) { return d ? d->CechyDlaPozycji() : TCechyDokumentu(); }

int numerEuro() { return NumerWaluty(IndeksWgSymbolu(QStringLiteral("EUR"))); }

// Units per rate of a currency number (100 for HUF, JPY, ISK); 1 for the złoty.
int jednostkiWaluty(int numer) { return numer == 0 ? 1 : JednostkiWaluty(IndeksWgKodu(numer)); }

} // namespace

TStanyMagazynoweHooks StanyMagazynoweHooks;

// ---- Construction ----

TTowar::TTowar(int mode, TwoxSimpleObject* owner) : TTowarBazowy(mode, owner)
{
    BezZmian([&] { SetStawkaVAT(Currency::fromInt(23)); });
}

TTowar::~TTowar()
{
    // The line owns the list as well as the movements in it, so the movements are freed first,
    // while the list still exists.
    if (ruchy_) {
        ruchy_->FreeAll();
        delete ruchy_;
    }
}

TUsluga::TUsluga(int mode, TwoxSimpleObject* owner) : TTowar(mode, owner)
{
    // GetUsluga of this class answers true in any case; setting the flag keeps the stored field in
    // agreement with it.
    BezZmian([&] { SetUsluga(true); });
}

// The fields shared by the four line-copying factories below. Quantity, discount, supplier data
// and the links to warehouse and procedure are left out on purpose of each factory, which sets
// those it needs. The price is taken as it stands, with no currency conversion, and the purchase
// price is not copied.
void TTowar::kopiujPola(const TTowar& z)
{
    SetNazwa(z.Nazwa());
    SetOpisTowaru(z.OpisTowaru());
    Setjm(z.jm());
    SetCena(z.Cena());
    SetEAN(z.EAN());
    SetCN(z.CN());
    SetGTU(z.GTU());
    SetPKWiU(z.PKWiU());
    SetIndeks(z.Indeks());
    SetStawkaVAT(z.StawkaVAT());
    SetUsluga(z.Usluga());
    SetRodzajKsiazka(z.RodzajKsiazka());
    SetRodzajRyczalt(z.RodzajRyczalt());
    SetV7(z.V7());
    SetKGO(z.KGO());
    SetSN(z.SN());
    SetWWW(z.WWW());
    SetZalaczniki(z.Zalaczniki());
    SetGrupa(z.Grupa());
}

// Carries the procedure and product links but not the warehouse link. With bezIlosci the quantity
// is left as the constructor made it.
TTowar* TTowar::CreateZTowaru(const TTowar& z, TwoxSimpleObject* owner, bool bezIlosci)
{
    auto* t = new TTowar(0, owner);
    t->kopiujPola(z);
    t->SetGUID_Procedury(z.GUID_Procedury());
    t->SetGUID_produktu(z.GUID_produktu());
    if (!bezIlosci)
        t->SetIlosc(z.Ilosc());
    t->SetRabatProcent(z.RabatProcent());
    t->SetIndeksDostawcy(z.IndeksDostawcy());
    t->SetDostawca(z.Dostawca());
    t->SetOpakowanie(z.Opakowanie());
    return t;
}

// Multiplies the quantity and rounds it like a money amount: 2.5 times 3 gives 7.5. Of the four
// factories built on kopiujPola, this is the one that keeps the source's warehouse link; it leaves
// out the supplier and packaging fields.
TTowar* TTowar::CreateZTowaruRazy(const TTowar& z, Currency mnoznik, TwoxSimpleObject* owner)
{
    auto* t = new TTowar(0, owner);
    t->kopiujPola(z);
    t->SetGUID_Magazynu(z.GUID_Magazynu());
    t->SetGUID_Procedury(z.GUID_Procedury());
    t->SetIlosc(RoundMoney(IloczynKwot(z.Ilosc(), mnoznik)));
    t->SetRabatProcent(z.RabatProcent());
    return t;
}

TTowar* TTowar::CreateBezMagazynu(const TTowar& z, TwoxSimpleObject* owner)
{
    auto* t = new TTowar(0, owner);
    t->kopiujPola(z);
    t->SetGUID_Magazynu(QString());
    t->SetGUID_Procedury(z.GUID_Procedury());
    t->SetIlosc(z.Ilosc());
    t->SetRabatProcent(z.RabatProcent());
    t->SetIndeksDostawcy(z.IndeksDostawcy());
    t->SetDostawca(z.Dostawca());
    t->SetOpakowanie(z.Opakowanie());
    return t;
}

// Differs from CreateBezMagazynu in one point: the procedure link is not carried over either.
TTowar* TTowar::CreateKopiaPozycji(const TTowar& z, TwoxSimpleObject* owner)
{
    auto* t = new TTowar(0, owner);
    t->kopiujPola(z);
    t->SetGUID_Magazynu(QString());
    t->SetIlosc(z.Ilosc());
    t->SetRabatProcent(z.RabatProcent());
    t->SetIndeksDostawcy(z.IndeksDostawcy());
    t->SetDostawca(z.Dostawca());
    t->SetOpakowanie(z.Opakowanie());
    return t;
}

TTowar* TTowar::CreateZMagazynu(Currency ilosc, const TWlascicielPozycji* dokument, TTowar& towar,
                                TwoxSimpleObject* owner)
{
    auto* t = new TTowar(0, owner);
    t->KopiujZTowaru(towar, dokument);
    // KopiujZTowaru has already set a quantity of 1, so a zero ilosc means one piece, not none.
    if (!ilosc.isZero())
        t->SetIlosc(ilosc);
    return t;
}

TTowar* TTowar::CreateZCennika(bool brutto, TTowar& towar, TwoxSimpleObject* owner)
{
    auto* t = new TTowar(0, owner);
    t->KopiujZTowaru(towar, nullptr);
    // This must follow KopiujZTowaru, which writes the item's plain price and would overwrite the
    // net or gross one chosen here.
    t->SetCena(towar.CenaNettoBrutto(brutto));
    t->SetIlosc(Currency::fromInt(1));
    return t;
}

Currency TTowar::RabatDlaDokumentu(const TWlascicielPozycji* dokument)
{
    const TCechyDokumentu c = cechyZ(dokument);
    return c.Sprzedaz || c.Zamowienie ? c.RabatNabywcy : Currency();
}

void TTowar::KopiujZTowaru(TTowar& towar, const TWlascicielPozycji* dokument)
{
    // The link points at the item being copied, by its own GUID, and not at whatever warehouse
    // item that record may itself name.
    SetGUID_Magazynu(towar.sGUID());
    SetNazwa(towar.Nazwa());
    SetOpisTowaru(towar.OpisTowaru());
    Setjm(towar.jm());
    SetEAN(towar.EAN());
    SetCN(towar.CN());
    SetGTU(towar.GTU());
    SetPKWiU(towar.PKWiU());
    SetIndeks(towar.Indeks());
    SetUsluga(towar.Usluga());
    SetRodzajKsiazka(towar.RodzajKsiazka());
    SetRodzajRyczalt(towar.RodzajRyczalt());
    SetV7(towar.V7());
    SetKGO(towar.KGO());
    SetSN(towar.SN());
    SetIndeksDostawcy(towar.IndeksDostawcy());
    SetDostawca(towar.Dostawca());
    SetOpakowanie(towar.Opakowanie());
    SetWWW(towar.WWW());
    SetZalaczniki(towar.Zalaczniki());
    SetGrupa(towar.Grupa());
    SetIlosc(Currency::fromInt(1));
    // Without a document there is nothing to adapt to: rate and prices are taken unchanged and the
    // discount is cleared.
    if (!dokument) {
        SetStawkaVAT(towar.StawkaVAT());
        SetCena(towar.Cena());
        Set_CenaZakupu(towar.GetCenaZakupu());
        SetRabatProcent(Currency());
        return;
    }
    const TCechyDokumentu c = dokument->CechyDlaPozycji();
    // The rate comes first: a gross purchase price is worked out at the rate the line will
    // have, not at the 23 % every fresh line starts with.
    if (c.Eksport) {
        SetStawkaVAT(Currency());
    } else if (c.RR) {
        // The rate is fixed at 7 % whatever the item says, and this is the one branch that takes
        // over the item's FunduszPromocji.
        SetStawkaVAT(Currency::fromInt(7));
        SetFunduszPromocji(towar.FunduszPromocji());
    } else {
        SetStawkaVAT(towar.StawkaVAT());
    }
    const Currency zakup = towar.GetCenaZakupu();
    // For a document with gross prices a purchase price of 100 at a line rate of 8 % is stored as
    // 108; for one with net prices it stays 100.
    Set_CenaZakupu(c.WgCenBrutto ? GrossFromNet(true, StawkaVAT(), zakup) : zakup);
    SetRabatProcent(RabatDlaDokumentu(dokument));
    SetCena(towar.CenaWgTypuCeny(dokument));
    SetDrugiGUID_Magazynu(dokument->DrugiGUIDDlaPozycji(towar.sGUID()));
}

// ---- Prices ----

Currency TTowar::CenaBrutto() const
{
    // A gross price fixed on the record wins over a computed one. Zero means that none is fixed,
    // and then a net price of 100 at 23 % gives 123.
    const Currency sztywna = SztywnaCenaBrutto();
    return sztywna.isZero() ? GrossFromNet(true, StawkaVAT(), Cena()) : sztywna;
}

Currency TTowar::CenaNettoBrutto(bool brutto) const
{
    if (brutto) {
        const Currency b = CenaBrutto();
        return b.isZero() ? GrossFromNet(true, StawkaVAT(), Cena()) : b;
    }
    // A record that has only a gross price still yields a net one: 123 at 23 % is worked back to
    // 100.
    return Cena().isZero() ? NetFromGross(true, StawkaVAT(), CenaBrutto()) : Cena();
}

Currency TTowar::CenaWgTypuCeny(const TWlascicielPozycji* dokument)
{
    // The base price is the stored net price, or the net worked back from the gross when only a
    // gross is present. It serves when there is no document and for tcNieUstawiaj.
    const Currency baza =
        !Cena().isZero() || CenaBrutto().isZero() ? Cena() : NetFromGross(true, StawkaVAT(), CenaBrutto());
    if (!dokument)
        return baza;
    const TCechyDokumentu c = dokument->CechyDlaPozycji();
    Currency cena;
    switch (c.TypCeny) {
    case tcCena1:
        cena = Cena();
        break;
    case tcCena2:
        cena = Cena2();
        break;
    case tcCena3:
        cena = Cena3();
        break;
    case tcCenaBrutto:
        cena = CenaBrutto().isZero() ? GrossFromNet(true, StawkaVAT(), Cena()) : CenaBrutto();
        break;
    case tcCenaEUR:
        // Without a stored euro price, the net price is converted from złoty, which is currency
        // number 0, to euro.
        cena = !CenaEUR().isZero() ? CenaEUR() : PrzeliczWalute(0, numerEuro(), nullptr, nullptr, Cena());
        break;
    case tcCenaZakupu:
        cena = GetCenaZakupu();
        break;
    case tcCenaEwidencyjna:
        cena = CenaEwidencyjna();
        break;
    case tcNieUstawiaj:
        cena = baza;
        break;
    }
    // A price type the item has no price for falls back to the ordinary price, so an empty second
    // or third price does not make the line free.
    if (cena.isZero())
        cena = Cena();
    // A numbering series may set a gross price for a net document or a net one for a gross
    // document: the line takes it in the document's own kind, or its amounts would be wrong.
    if (c.TypCeny == tcCenaBrutto && !c.WgCenBrutto)
        cena = NetFromGross(true, StawkaVAT(), cena);
    else if ((c.TypCeny == tcCena1 || c.TypCeny == tcCena2 || c.TypCeny == tcCena3) && c.WgCenBrutto)
        cena = GrossFromNet(true, StawkaVAT(), cena);
    // The euro price is left out because it is already in a foreign currency; converting it here
    // would treat it as złoty. This step comes after the net or gross adjustment, so that
    // adjustment works on złoty amounts.
    if (c.Waluta != 0 && c.TypCeny != tcCenaEUR)
        cena = PrzeliczWalute(0, c.Waluta, nullptr, nullptr, cena);
    return cena;
}

Currency TTowar::NaZlote(Currency kwota) const { return wZlotych(Cechy(), kwota); }

Currency TTowar::wZlotych(const TCechyDokumentu& c, Currency kwota) const
{
    // A missing rate leaves the amount as it is instead of turning it into zero.
    if (c.Waluta == 0 || c.Kurs.isZero())
        return kwota;
    return KwotaWZlotych(kwota, c.Kurs, c.JednostkiKursu);
}

// ---- Values ----

Currency TTowar::WartoscNetto(bool brutto) const { return brutto ? Wartosc() - VATnaFakturze() : Wartosc(); }
// The brutto argument tells which kind of amount Wartosc holds. With a tax of 23, a net value of
// 100 gives 123 here, while a gross value of 123 is returned untouched; WartoscNetto does the
// reverse.
Currency TTowar::WartoscBrutto(bool brutto) const { return brutto ? Wartosc() : Wartosc() + VATnaFakturze(); }

// The unit price actually reached, found by dividing the line's net value by its quantity: 90 for
// 4 pieces gives 22.50. Zero quantity returns zero before the division. Conversion to złoty comes
// before the rounding, so the result is rounded in złoty and not in the document's currency first.
Currency TTowar::WynikowaCenaNetto() const
{
    const TWlascicielPozycji* d = Dokument();
    if (!d || Ilosc().isZero())
        return Currency();
    const TCechyDokumentu c = d->CechyDlaPozycji();
    Currency cena = IlorazKwot(WartoscNetto(c.WgCenBrutto), Ilosc());
    if (c.Waluta != 0)
        cena = d->NaZloteDlaPozycji(cena);
    return RoundMoney(cena);
}

Currency TTowar::WartoscPrzedKorekta() const
{
    const Currency ilosc = IloscPrzedKorekta();
    const Currency cena = CenaPrzedKorekta();
    if (ilosc.units() > towarGranica * Currency::Scale || towarPozaZakresem(cena))
        return Currency();
    // With a percentage discount the unit price is discounted and rounded first, then multiplied
    // by the quantity, and the amount discount comes off the whole line. A price of 10 less 10 %,
    // times 3, less 2, gives 25.
    if (!RabatPrzedKorektaProc().isZero())
        return RoundMoney(IloczynKwot(RoundMoney(IloczynKwot(cena, MnoznikRabatuPrzedKorekta())), ilosc)
                          - RabatPrzedKorektaKwotowy());
    const Currency rabatKwotowy = RabatPrzedKorektaKwotowy();
    // A line of a document that corrects nothing has no quantity before: no product to make.
    if (ilosc.isZero())
        return rabatKwotowy.isZero() ? Currency() : RoundMoney(-rabatKwotowy);
    return RoundMoney(IloczynKwot(cena, ilosc) - rabatKwotowy);
}

// Combines the quantity before the correction with the purchase price stored now. It reads the
// field itself, so the warehouse hook for purchase prices plays no part.
Currency TTowar::WartoscWgCenyZakupuPrzedKorekta() const
{
    const Currency ilosc = IloscPrzedKorekta();
    if (ilosc.units() > towarGranica * Currency::Scale || towarPozaZakresem(_CenaZakupu()))
        return Currency();
    // Both factors can pass the range test while their product is still too large, so an exception
    // from the arithmetic is answered with zero.
    try {
        return RoundMoney(IloczynKwot(ilosc, _CenaZakupu()));
    } catch (const Exception&) {
        return Currency();
    }
}

TSumyPozycji TTowar::SumyPrzedKorekta() const
{
    const TCechyDokumentu c = Cechy();
    // The rate before the correction is used, so a correction that changes only the VAT rate still
    // produces a difference in tax.
    TSumyPozycji s = sumyZ(c, WartoscPrzedKorekta(), StawkaVATPrzedKorekta());
    // The parts are rounded here only for documents that settle VAT line by line; for the others
    // they stay as sumyZ returns them.
    if (c.VatDlaKazdejPozycji) {
        s.Netto = RoundMoney(s.Netto);
        s.VAT = RoundMoney(s.VAT);
        s.Brutto = RoundMoney(s.Brutto);
    }
    return s;
}

Currency TTowar::WartoscNiezaokraglona() const
{
    // The value after the correction less the value before it, without rounding to money: 3 pieces
    // at 10 against 2 at 10 gives 10. KwotaZaokraglen subtracts this result from Wartosc.
    return IloczynKwot(IloczynKwot(Ilosc(), Cena()), MnoznikRabatu())
           - IloczynKwot(IloczynKwot(IloscPrzedKorekta(), CenaPrzedKorekta()), MnoznikRabatuPrzedKorekta());
}

// ---- Margin ----

void TTowar::obliczMarze() const
{
    // The purchase price may come from other stores, so a change anywhere among goods and
    // documents makes the cached margin stale as well.
    if (marzaGotowa_ && marzaLicznik_ == LicznikZmianTowarowIFaktur())
        return;
    // The counter is taken before the prices are read. Should reading them move it, the stored
    // number is already behind and the next call computes again.
    marzaLicznik_ = LicznikZmianTowarowIFaktur();
    const Currency q = Ilosc();
    const Currency p = GetCenaZakupu();
    const Currency n = WynikowaCenaNetto();
    marzaIlosc_ = q;
    marzaCenaZakupu_ = p;
    marzaCenaNetto_ = n;
    // Worked example: 2 pieces bought at 80 and sold at 100 net cost 160, the markup per piece is
    // 20 and the profit is 40.
    kosztZakupu_ = RoundMoney(IloczynKwot(q, p));
    narzut_ = n - p;
    zysk_ = RoundMoney(IloczynKwot(narzut_, q));
    // The percentage is measured against the purchase price and rounded to a whole number: a
    // markup of 20 on 80 gives 25. A zero or negative purchase price gives 0, which also avoids
    // dividing by zero.
    marzaProc_ = p > Currency() ? Currency::fromInt(RoundHalfUp(IlorazKwot(IloczynKwot(narzut_, towarSto), p))) : Currency();
    marzaGotowa_ = true;
}

Currency TTowar::KosztZakupu() const { obliczMarze(); return kosztZakupu_; }
Currency TTowar::Zysk() const { obliczMarze(); return zysk_; }
Currency TTowar::Narzut() const { obliczMarze(); return narzut_; }
Currency TTowar::MarzaProc() const { obliczMarze(); return marzaProc_; }

// ---- Booking amounts ----

TSumyPozycji TTowar::roznicaKorekty(const TCechyDokumentu& c) const
{
    // A correction is booked as the change alone. If the line was 100 net with 23 VAT and is now
    // 80 with 18.40, the result is -20, -4.60 and -24.60. Other documents keep their full amounts.
    TSumyPozycji s {NettoNaFakturze(), VATnaFakturze(), BruttoNaFakturze()};
    if (c.Korekta) {
        const TSumyPozycji przed = SumyPrzedKorekta();
        s.Netto -= przed.Netto;
        s.VAT -= przed.VAT;
        s.Brutto -= przed.Brutto;
    }
    return s;
}

// The revenue of a line: its net, or for a margin invoice its price less the tax due on the margin
// (the net of a margin line is the margin's tax base, which is no revenue measure).
Currency TTowar::przychodNetto(const TCechyDokumentu& c, const TSumyPozycji& s)
{
    // A margin line with a gross of 1230 and tax of 23 gives 1207.
    return c.Faktura && c.VatMarza ? s.Brutto - s.VAT : s.Netto;
}

Currency TTowar::GetDoVAT() const
{
    const TWlascicielPozycji* d = Dokument();
    if (!d)
        return Currency();
    const TCechyDokumentu c = d->CechyDlaPozycji();
    Currency v = roznicaKorekty(c).VAT;
    // Only these documents limit the VAT by the kind of booking; on any other document the full
    // tax, or its change, is returned.
    if (c.ZakupKoszt) {
        switch (KsiegowanieZakupu()) {
        // These four kinds count half of the tax, 5000 units being 0.5. GetDoKsiazki picks up the
        // other half, in full or in part, for the first three.
        case kzZakup50procVAT:
        case kzZakup75procSamochodST:
        case kzZakup20procSamochodPozaST:
        case kzZakupSamochodu50procVAT:
            v = RoundMoney(IloczynKwot(v, Currency::fromUnits(5000)));
            break;
        case kzProporcja:
            // The proportion is a percentage, so it is divided by 100 after multiplying: VAT of
            // 230 at 60 gives 138.
            v = RoundMoney(IlorazKwot(IloczynKwot(v, c.ProporcjaProcent), towarSto));
            break;
        case kzNieKsieguj:
            v = Currency();
            break;
        default:
            break;
        }
    }
    return wZlotych(c, v);
}

Currency TTowar::GetDoKsiazki() const
{
    const TWlascicielPozycji* d = Dokument();
    if (!d)
        return Currency();
    const TCechyDokumentu c = d->CechyDlaPozycji();
    const TSumyPozycji s = roznicaKorekty(c);
    const Currency n = przychodNetto(c, s), v = s.VAT, g = s.Brutto;
    Currency wynik = n;
    if (c.ZakupKoszt || c.Kosztowa) {
        switch (KsiegowanieZakupu()) {
        case kzZakup50procVAT:
            // The half of the VAT that GetDoVAT leaves out becomes a cost: 100 net with 23 VAT
            // books 111.50 here and 11.50 there.
            wynik = n + RoundMoney(IloczynKwot(v, Currency::fromUnits(5000)));
            break;
        // These kinds enter nothing in the book, which says nothing about their VAT: GetDoVAT
        // judges the kind separately and gives zero only for kzNieKsieguj.
        case kzZakupSrodkaTrwalego:
        case kzNieKsieguj:
        case kzZaliczka_FaZaliczkowa:
        case kzZakupSamochodu50procVAT:
            wynik = Currency();
            break;
        case kzBrutto:
            wynik = g;
            break;
        case kzZakup75procSamochodST:
            // Three quarters of the net plus three quarters of the uncounted half of VAT, hence
            // 0.375. For 200 net and 46 VAT that is 150 + 17.25 = 167.25, rounded once on the sum.
            wynik = RoundMoney(IloczynKwot(n, Currency::fromUnits(7500)) + IloczynKwot(v, Currency::fromUnits(3750)));
            break;
        case kzZakup20procSamochodPozaST:
            // The same scheme with one fifth: 200 net and 46 VAT give 40 + 4.60 = 44.60.
            wynik = RoundMoney(IloczynKwot(n, Currency::fromUnits(2000)) + IloczynKwot(v, Currency::fromUnits(1000)));
            break;
        case kzZaliczka_FaKoncowa:
            // The advance invoice itself booked nothing under its own kind, so the final one books
            // its ordinary lines in full and gives zero for the lines marked as advances.
            wynik = Zaliczka() ? Currency() : n;
            break;
        default:
            break;
        }
    } else if (c.ZamykajacaZaliczki && n < Currency()) {
        // On a document closing advances, a negative line does not reduce the revenue;
        // GetDoRyczaltu follows the same rule.
        wynik = Currency();
    }
    return wZlotych(c, wynik);
}

Currency TTowar::GetDoRyczaltu() const
{
    const TWlascicielPozycji* d = Dokument();
    if (!d)
        return Currency();
    const TCechyDokumentu c = d->CechyDlaPozycji();
    // The register takes revenue only, so purchase and cost documents contribute nothing.
    if (c.Zakup || c.ZakupKoszt || c.Kosztowa)
        return Currency();
    const Currency n = przychodNetto(c, roznicaKorekty(c));
    if (c.ZamykajacaZaliczki && n < Currency())
        return Currency();
    return wZlotych(c, n);
}

Currency TTowar::NaliczenieNaFundusz() const
{
    // Net and quantity are both taken as the change against the state before the correction; with
    // nothing before, that is the full amount.
    const Currency dn = RoundMoney(NettoNaFakturze() - SumyPrzedKorekta().Netto);
    const Currency dq = RoundMoney(Ilosc() - IloscPrzedKorekta());
    // The per-quantity and the percentage part are rounded to whole złoty separately and then
    // added. The net is also rounded before it is multiplied. Nothing is divided by 100 here, so
    // the percentage rate has to be a fraction: 0.001 on 1000 gives 1.
    return RoundToZloty(true, IloczynKwot(StawkaKgFunduszu(), dq))
           + RoundToZloty(true, IloczynKwot(StawkaProcFunduszu(), RoundToZloty(true, dn)));
}

QString TTowar::SposobLiczeniaFaktury() const
{
    const TWlascicielPozycji* d = Dokument();
    return d ? d->SposobLiczeniaDlaPozycji() : QString();
}

// ---- Overrides ----

Currency TTowar::GetCenaZakupu() const
{
    // A service has no purchase in stock, but on a margin invoice the price typed on its line is
    // what was bought for the tourist (art. 119 ust. 3): the margin is counted from it.
    if (GetUsluga()) {
        const TCechyDokumentu c = Cechy();
        if (c.Faktura && c.VatMarza)
            return _CenaZakupu();
    }
    return StanyMagazynoweHooks.CenaZakupu ? StanyMagazynoweHooks.CenaZakupu(*this) : TTowarBazowy::GetCenaZakupu();
}

bool TTowar::GetUsluga() const { return _Usluga(); }   // a TUsluga answers for itself

// With the warehouse's stock the quantity and the purchase price come from its movements.
bool TTowar::IloscICenaZakupuZZapisu() const { return !StanyMagazynoweHooks.Ilosc && !StanyMagazynoweHooks.CenaZakupu; }

Currency TTowar::GetIlosc() const
{
    return StanyMagazynoweHooks.Ilosc ? StanyMagazynoweHooks.Ilosc(*this) : TTowarBazowy::GetIlosc();
}

void TTowar::SetIlosc(Currency value)
{
    // The factories above set quantities through this method, so with the hook present each such
    // call reaches the warehouse. CopyDaneFrom writes the start quantity instead.
    if (StanyMagazynoweHooks.UstawIlosc)
        StanyMagazynoweHooks.UstawIlosc(*this, value);
    else
        TTowarBazowy::SetIlosc(value);
}

int TTowar::IloscRuchow() const { return StanyMagazynoweHooks.IloscRuchow ? StanyMagazynoweHooks.IloscRuchow(*this) : 0; }

Currency TTowar::SumaRuchow() const
{
    return StanyMagazynoweHooks.SumaRuchow ? StanyMagazynoweHooks.SumaRuchow(*this) : _Ilosc_Startowa();
}

// The flag decides, not the pointer: CopyDaneFrom clears the flag but leaves an existing list in
// place, and that list must no longer count.
int TTowar::IleRuchowWew() const { return _SaRuchy() && ruchy_ ? ruchy_->Count() : 0; }

namespace {

QString nazwaLinku(const TTowar* t, const QString& guid)
{
    if (t)
        return t->Nazwa();
    return guid.isEmpty() ? QString() : ShortenText(12, guid);
}

} // namespace

QString TTowar::NazwaTowaruMagazynu() const { return nazwaLinku(TowarMagazynu(*this), GUID_Magazynu()); }

QString TTowar::NazwaProcedury() const
{
    const QString guid = GUID_Procedury();
    return guid.isEmpty() || !StanyMagazynoweHooks.NazwaProcedury ? QString() : StanyMagazynoweHooks.NazwaProcedury(guid);
}

QString TTowar::NazwaDrugiegoTowaruMagazynu() const
{
    return nazwaLinku(DrugiTowarMagazynu(*this), DrugiGUID_Magazynu());
}

QString TTowar::MagazynTowaruMagazynu() const
{
    const TTowar* t = TowarMagazynu(*this);
    return t ? t->NazwaMagazynu() : QString();
}

QString TTowar::MagazynDrugiegoTowaruMagazynu() const
{
    const TTowar* t = DrugiTowarMagazynu(*this);
    return t ? t->NazwaMagazynu() : QString();
}

Currency TTowar::AktualnyStanTowaruMagazynu() const { return ::AktualnyStanTowaruMagazynu(*this); }

QString TTowar::NazwaMagazynu() const { return ::NazwaMagazynu(*this); }

QString TTowar::NumerMagazynu() const
{
    TBazaX1* b = GetBazaX1();
    if (!b)
        return QString();
    QString n = b->GetNazwaWyswietlana();
    // Six is the length of the prefix just matched, so Towary2 gives 2. A name without the prefix
    // is returned whole.
    if (n.startsWith(QStringLiteral("Towary"), Qt::CaseInsensitive))
        n.remove(0, 6);
    return n;
}

void TTowar::PokazRuchy()
{
    if (StanyMagazynoweHooks.PokazRuchyTowaru)
        StanyMagazynoweHooks.PokazRuchyTowaru(sGUID());
}

void TTowar::CheckCanDelete()
{
    // The base class may object first. After that, an item outside a store or without movements
    // passes with no question.
    TTowarBazowy::CheckCanDelete();
    if (!GetBazaX1() || IloscRuchow() == 0)
        return;
    AskOrAbortJoin({QStringLiteral("Usuwanie towarów, dla których wystąpiły ruchy magazynowe, nie jest dozwolone."),
                    QStringLiteral("\r\n"), GetZnacznikText()},
                   QStringLiteral("Usuń mimo wszystko. Rozumiem, że powiązania zostaną utracone, a baza towarów może "
                                  "wykazywać błędy."));
}

TWoxList* TTowar::ListaRuchowUtworz()
{
    if (!ruchy_)
        ruchy_ = new TwoxInnerList(this);
    // SaveToStream writes the list only while this flag is set, so movements added without it
    // would be missing from the stored record.
    if (!_SaRuchy())
        Set_SaRuchy(true);
    return ruchy_;
}

void TTowar::Changed()
{
    TTowarBazowy::Changed();
    marzaGotowa_ = false;
}

void TTowar::SaveToStream(TwoxStream& stream) const
{
    TTowarBazowy::SaveToStream(stream);
    if (!_SaRuchy())
        return;
    if (ruchy_) {
        ruchy_->SaveToStream(stream);
    } else {
        // With the flag set but no list made, an empty list is written, because LoadFromStream
        // looks only at the flag and would otherwise read whatever follows as a list.
        TwoxInnerList pusta(const_cast<TTowar*>(this));
        pusta.SaveToStream(stream);
    }
}

void TTowar::LoadFromStream(TwoxStream& stream)
{
    TTowarBazowy::LoadFromStream(stream);
    // Quotes in a name break the print templates and the exports that quote it.
    QString nazwa = Nazwa();
    nazwa.remove(QLatin1Char('"'));
    nazwa.remove(QLatin1Char('\''));
    if (nazwa != Nazwa())
        BezZmian([&] { SetNazwa(nazwa); });
    // This test must come after the base class has loaded, since the flag it restores tells
    // whether a list follows in the stream.
    if (_SaRuchy())
        WczytajListeWewnetrzna(ruchy_, stream, this, ClassName());
    marzaGotowa_ = false;
}

void TTowar::CopyDaneFrom(TWoxBaseObject* source)
{
    // Both ways out mark the record as modified and unlock it; the failing one does so before
    // rethrowing, so an exception does not leave the record locked.
    Lock();
    try {
        TTowarBazowy::CopyDaneFrom(source);
        if (auto* z = dynamic_cast<TTowar*>(source)) {
            // The copy keeps no own movements: its start quantity is the source's quantity.
            Set_SaRuchy(false);
            Set_Ilosc_Startowa(z->Ilosc());
            const TWlascicielPozycji* zd = z->Dokument();
            const TCechyDokumentu zc = cechyZ(zd);
            // p is the source document's currency if it has a rate, else 0. Prices are converted
            // only when p is not 0 and differs from this line's currency.
            const int p = zd && zc.Waluta != 0 && !zc.Kurs.isZero() ? zc.Waluta : 0;
            const int b = Cechy().Waluta;
            if (b != p && p != 0) {
                // A source in złoty keeps its prices: there is no rate to convert by.
                try {
                    const int jedn = zc.JednostkiKursu > 0 ? zc.JednostkiKursu : jednostkiWaluty(p);
                    // Works in raw units with one rounding: 500 at a rate of 1.10 per 100 units
                    // gives 5.50.
                    auto przelicz = [&](Currency v) {
                        return Currency::fromUnits(RoundedMulDiv(v.units(), zc.Kurs.units(), Currency::Scale * jedn));
                    };
                    SetCena(przelicz(z->Cena()));
                    SetCenaEwidencyjna(przelicz(z->CenaEwidencyjna()));
                    Set_CenaZakupu(przelicz(z->_CenaZakupu()));
                    SetCena2(przelicz(z->Cena2()));
                    SetCena3(przelicz(z->Cena3()));
                    SetCenaEUR(Currency());
                } catch (const Exception&) {
                    // A failed conversion is reported but does not undo the copy: prices set
                    // before the failure stay converted and the remaining ones are left as they
                    // were.
                    MsgInfoJoin({QStringLiteral("Nie wszystkie dane mogły być skopiowane, wystąpił błąd."),
                                 QStringLiteral("\r\n"), z->Nazwa()});
                }
            }
        }
    } catch (...) {
        SetModified(true);
        Unlock();
        throw;
    }
    SetModified(true);
    Unlock();
}

TIndeks* TTowar::BuildIndeks()
{
    TIndeks* ix = TTowarBazowy::BuildIndeks();
    ix->Kwota = Cena();
    // the line's stock movements are the list the entry refers to
    ix->Set_items1(ListaRuchow());
    return ix;
}

void ZarejestrujTowary()
{
    // The base class is registered first. The two ids are then tested separately, so one already
    // present does not keep the other from being added.
    ZarejestrujTowarBazowy();
    if (!FindClassById(TowarClassId))
        ZarejestrujKlase(TTowar::StaticClass(), TowarClassId, TowaryStore);
    if (!FindClassById(UslugaClassId))
        ZarejestrujKlase(TUsluga::StaticClass(), UslugaClassId, TowaryStore);
}

// Only the purchase date and purchase price can be written through this table. The price is read
// through GetCenaZakupu but written to the stored field, so with the hook set the value read back
// may differ from the one written.
WOX_DEFINE_CLASS(TTowar,
    WOX_PROP_RO(KwotaZaokraglen, KwotaZaokraglen),
    WOX_PROP_RO(WartoscNiezaokraglona, WartoscNiezaokraglona),
    WOX_PROP_RO(DoKsiazki, DoKsiazki),
    WOX_PROP_RO(DoRyczaltu, DoRyczaltu),
    WOX_PROP_RO(DoVAT, DoVAT),
    WOX_DATE(DataZakupu, DataZakupu, SetDataZakupu),
    WOX_PROP(CenaZakupu, CenaZakupu, SetCenaZakupu),
    WOX_PROP_RO(CenaBrutto, CenaBrutto),
    WOX_PROP_RO(WynikowaCenaNetto, WynikowaCenaNetto),
    WOX_PROP_RO(KosztZakupu, KosztZakupu),
    WOX_PROP_RO(Zysk, Zysk),
    WOX_PROP_RO(Narzut, Narzut),
    WOX_PROP_RO(MarzaProc, MarzaProc),
    WOX_PROP_RO(NaliczenieNaFundusz, NaliczenieNaFundusz),
    WOX_PROP_RO(WartosczPotraceniem, WartosczPotraceniem),
    WOX_PROP_RO(SposobLiczeniaFaktury, SposobLiczeniaFaktury),
    WOX_PROP_RO(IloscRuchow, IloscRuchow),
    WOX_PROP_RO(SumaRuchow, SumaRuchow),
    WOX_PROP_RO(IleRuchowWew, IleRuchowWew),
    WOX_PROP_RO(NazwaTowaruMagazynu, NazwaTowaruMagazynu),
    WOX_PROP_RO(NazwaDrugiegoTowaruMagazynu, NazwaDrugiegoTowaruMagazynu),
    WOX_PROP_RO(MagazynTowaruMagazynu, MagazynTowaruMagazynu),
    WOX_PROP_RO(MagazynDrugiegoTowaruMagazynu, MagazynDrugiegoTowaruMagazynu),
    WOX_PROP_RO(AktualnyStanTowaruMagazynu, AktualnyStanTowaruMagazynu),
    WOX_PROP_RO(NazwaMagazynu, NazwaMagazynu),
    WOX_PROP_RO(NumerMagazynu, NumerMagazynu),
    WOX_PROP_RO(NazwaPlusDodatki, NazwaPlusDodatki),
    WOX_PROP_RO(NazwaProcedury, NazwaProcedury))

WOX_DEFINE_CLASS(TUsluga)

bool TTowar::EdytujProsto()
{
    // a remanent's line is counted in its own window: the line editor would book no movement
    TwoxSimpleObject* dok = GetWlasciciel() ? GetWlasciciel() : Owner();
    // The holder is recognised by class name, so its type need not be known here. If the matching
    // editor hook is not set, the method returns false and nothing is edited.
    if (dok && JestKlasyONazwie(*dok, QStringLiteral("TRemanent")))
        return PozycjeHooks.EdytujPozycjeRemanentu && PozycjeHooks.EdytujPozycjeRemanentu(this);
    if (!PozycjeHooks.EdytujPozycje)
        return false;
    return PozycjeHooks.EdytujPozycje(*this, dok);
}
