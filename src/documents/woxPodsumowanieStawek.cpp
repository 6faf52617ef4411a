/*
 * Turns the VAT summary rows of a document into published properties, text variables and the
 * column list of a printed table. The columns refer to the row's properties by name, so the class
 * definition and KolumnyTabeliStawek have to agree on the spelling. WgCenBrutto() of the document
 * decides whether gross or net is the leading amount, and both the value readers and the captions
 * ask it, which keeps a caption matched with the sum under it. No sums are calculated here; the
 * amounts are read as the row holds them.
 */
#include "documents/woxPodsumowanieStawek.h"

#include "core/Ustawienia.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"

#include <QVariantList>

// KolumnyTabeliStawek names these properties in plain strings, so the compiler does not notice
// when one is renamed on one side. The values from before a correction are not in the list; they
// go out through DodajZmienneZPrefiksem.
WOX_DEFINE_CLASS(TPodsumowanieStawek,
    WOX_PROP_RO(StawkaVAT, GetStawkaVAT),
    WOX_PROP_RO(ilosc, Getilosc),
    WOX_PROP_RO(V7, GetV7),
    WOX_PROP_RO(SumaCenSprzedazy, GetSumaCenSprzedazy),
    WOX_PROP_RO(SumaCenZakupu, GetSumaCenZakupu),
    WOX_PROP_RO(Netto, GetNetto),
    WOX_PROP_RO(VAT, GetVAT),
    WOX_PROP_RO(Brutto, GetBrutto),
    WOX_PROP_RO(WalutaNetto, GetWalutaNetto),
    WOX_PROP_RO(WalutaVAT, GetWalutaVAT),
    WOX_PROP_RO(WalutaBrutto, GetWalutaBrutto),
    WOX_PROP_RO(LiteraVAT, LiteraVAT),
    WOX_PROP_RO(Wartosc, Wartosc),
    WOX_PROP_RO(DrugaWartosc, DrugaWartosc),
    WOX_PROP_RO(KwotaVAT, KwotaVAT),
    WOX_PROP_RO(WalutaWartosc, WalutaWartosc),
    WOX_PROP_RO(WalutaDrugaWartosc, WalutaDrugaWartosc),
    WOX_PROP_RO(WalutaKwotaVAT, WalutaKwotaVAT))

TPodsumowanieStawek::TPodsumowanieStawek(TFaktura* dokument) : TWoxCommonObject(2, nullptr), Faktura(dokument) {}

// Sets the document, the rate and V7 and leaves the sums at their defaults for the caller to fill.
// The new row comes back as a bare pointer that the caller has to take into a list.
TPodsumowanieStawek* TPodsumowanieStawek::CreateStawka(TFaktura* dokument, TKsiegowanieVAT7 v7, Currency stawkaVAT)
{
    auto* r = new TPodsumowanieStawek(dokument);
    r->StawkaVAT = stawkaVAT;
    r->V7 = v7;
    return r;
}

QString TPodsumowanieStawek::LiteraVAT() const
{
    // A rate without a fiscal letter must not break the reading of the property, so an exception
    // ends as an empty text.
    try {
        const QChar c = FiscalVatLetter(false, StawkaVAT);
        // A null QChar is tested first, because QString made from it would hold one zero character
        // and not be empty.
        return c.isNull() ? QString() : QString(c);
    } catch (const Exception&) {
        return QString();
    }
}

// With net 100, VAT 23 and gross 123, a document priced by gross gives 123 here and 100 in
// DrugaWartosc; otherwise they swap. A row without a document counts as priced by net.
Currency TPodsumowanieStawek::Wartosc() const { return Faktura && Faktura->WgCenBrutto() ? Brutto : Netto; }
Currency TPodsumowanieStawek::DrugaWartosc() const { return Faktura && Faktura->WgCenBrutto() ? Netto : Brutto; }
Currency TPodsumowanieStawek::WalutaWartosc() const { return Faktura && Faktura->WgCenBrutto() ? WalutaBrutto : WalutaNetto; }
Currency TPodsumowanieStawek::WalutaDrugaWartosc() const
{
    return Faktura && Faktura->WgCenBrutto() ? WalutaNetto : WalutaBrutto;
}

QString TPodsumowanieStawek::GetNazwaObiektu()
{
    // The three stored amounts are inserted as they are, so the equation holds only when the row
    // was filled consistently.
    return SafeFormat(QStringLiteral("brutto %s = netto %s + %s VAT"),
                      QVariantList{ZlotyText(false, Brutto), ZlotyText(false, Netto), ZlotyText(false, VAT)});
}

void TPodsumowanieStawek::DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix)
{
    // A row covers one rate, so the same text serves the variables before and after the
    // correction.
    const QString stawka = VatRateText(StawkaVAT);
    const std::pair<const char*, QString> zmienne[] = {
        {"-STAWKA=", stawka},
        {"-NETTO=", ZlotyText(false, Netto)},
        {"-KWOTA=", ZlotyText(false, VAT)},
        {"-BRUTTO=", ZlotyText(false, Brutto)},
        {"-SUMA-CEN=", ZlotyText(false, SumaCenSprzedazy)},
        {"-SUMA-CEN-ZAKUPU=", ZlotyText(false, SumaCenZakupu)},
        {"-PRZEDKOREKTA-STAWKA=", stawka},
        {"-PRZEDKOREKTA-NETTO=", ZlotyText(false, PrzedKorektaNetto)},
        {"-PRZEDKOREKTA-KWOTA=", ZlotyText(false, PrzedKorektaVAT)},
        {"-PRZEDKOREKTA-BRUTTO=", ZlotyText(false, PrzedKorektaBrutto)},
        {"-PRZEDKOREKTA-SUMA-CEN=", ZlotyText(false, PrzedKorektaSumaCenSprzedazy)},
        {"-PRZEDKOREKTA-SUMA-CEN-ZAKUPU=", ZlotyText(false, PrzedKorektaSumaCenZakupu)},
    };
    // The keys carry their own hyphen and equals sign: the prefix "X" gives "X-NETTO=" followed by
    // the amount.
    for (const auto& [klucz, wartosc] : zmienne)
        strings.Add(prefix + QLatin1String(klucz) + wartosc);
}

QString TPodsumowanieStawek::DopisekWaluty(const TFaBazowa& d, int waluta)
{
    if (waluta == 1)
        return QStringLiteral("zł");
    if (waluta == 2)
        return d.KodWaluty();
    return QString();
}

namespace {

QString stawkiZWaluta(const QString& tekst, const TFaBazowa& d, int waluta)
{
    // For 0 the text returns untouched, otherwise the caption would end in a stray space.
    return waluta == 0 ? tekst : tekst + QLatin1Char(' ') + TPodsumowanieStawek::DopisekWaluty(d, waluta);
}

} // namespace

QString TPodsumowanieStawek::NaglowekStawki(const TFaBazowa& d)
{
    return d.JestKlasy("TFakturaRR") ? QStringLiteral("stawka ZZP") : QStringLiteral("stawka VAT");
}

QString TPodsumowanieStawek::NaglowekKwotyVAT(const TFaBazowa& d, int waluta)
{
    return stawkiZWaluta(d.JestKlasy("TFakturaRR") ? QStringLiteral("kwota ZZP") : QStringLiteral("kwota VAT"), d, waluta);
}

QString TPodsumowanieStawek::NaglowekWartosci(const TFaBazowa& d, int waluta)
{
    return stawkiZWaluta(d.WgCenBrutto() ? QStringLiteral("suma brutto") : QStringLiteral("suma netto"), d, waluta);
}

QString TPodsumowanieStawek::NaglowekDrugiejWartosci(const TFaBazowa& d, int waluta)
{
    return stawkiZWaluta(d.WgCenBrutto() ? QStringLiteral("suma netto") : QStringLiteral("suma brutto"), d, waluta);
}

QVector<TKolumnaStawek> KolumnyTabeliStawek(TFaktura& d)
{
    using P = TPodsumowanieStawek;
    QVector<TKolumnaStawek> k;
    k.append({QStringLiteral("StawkaVAT"), QStringLiteral("pfStawkaVAT"), P::NaglowekStawki(d)});
    if (d.ToJestFakturaWalutowa()) {
        // When the option is off, the currency columns are still added but marked as skipped, so
        // the table has the same seven columns either way.
        const bool pelne = OpcjaFlaga(161);
        k.append({QStringLiteral("Wartosc"), QStringLiteral("pfZlGr00"), P::NaglowekWartosci(d, 1)});
        k.append({QStringLiteral("KwotaVAT"), QStringLiteral("pfZlGr00"), P::NaglowekKwotyVAT(d, 1)});
        k.append({QStringLiteral("DrugaWartosc"), QStringLiteral("pfZlGr00"), P::NaglowekDrugiejWartosci(d, 1)});
        k.append({QStringLiteral("WalutaWartosc"), QStringLiteral("pfCurr00"), P::NaglowekWartosci(d, 2), !pelne});
        // The currency VAT column stays visible even without the option as long as the document's
        // VAT is not zero.
        k.append({QStringLiteral("WalutaKwotaVAT"), QStringLiteral("pfCurr00"), P::NaglowekKwotyVAT(d, 2),
                  !pelne && d.VAT().isZero()});
        k.append({QStringLiteral("WalutaDrugaWartosc"), QStringLiteral("pfCurr00"), P::NaglowekDrugiejWartosci(d, 2), !pelne});
    } else {
        k.append({QStringLiteral("Wartosc"), QStringLiteral("pfCurr00"), P::NaglowekWartosci(d, 0)});
        k.append({QStringLiteral("KwotaVAT"), QStringLiteral("pfCurr00"), P::NaglowekKwotyVAT(d, 0)});
        k.append({QStringLiteral("DrugaWartosc"), QStringLiteral("pfCurr00"), P::NaglowekDrugiejWartosci(d, 0)});
    }
    return k;
}
