/*
 * Turns one goods line into text: KEY=value variables, a row of the lines table, the name cell of
 * that row, a short HTML description and a full multi-line one. The variables and the row depend
 * on the document that DokumentFaktura finds, since it supplies the currency, the net or gross
 * mode and the set of columns; without it fewer variables are written and no row is made.
 * TabelaWiersz takes its name cell from NazwaPlusDodatki and separates cells with "|", so names,
 * units and codes go through TekstDoZnacznikow before they enter a row.
 */
#include "documents/woxZmiennePozycji.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxVAT.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"

namespace {

const QString zpBr = QStringLiteral("<br>");
// A working separator between cells and between description lines: once the parts are joined,
// TabelaWiersz turns it into "|" and GetZnacznikText into a line-break tag.
const QString zpCrlf = QStringLiteral("\r\n");

QString zpPrawa(const QString& tekst) { return QStringLiteral("<right> ") + tekst; }

// A negative quantity stands out in lists.
QString zpIloscUjemnaHtml(const QString& ilosc)
{
    return QStringLiteral("<B><font color=\"#A61A32\">") + ilosc + QStringLiteral("</font></B>");
}

} // namespace

QString TekstDoZnacznikow(const QString& tekst)
{
    // HtmlEscape has to run first. Run after the replacement, it would escape the ampersand of the
    // new entity, and the entity would print as text instead of a bar.
    QString s = HtmlEscape(tekst);
    s.replace(QLatin1Char('|'), QStringLiteral("&#124;"));
    return s;
}

// Gives null when the line has no document or when the document is not a TFaktura, so each caller
// tests the result before using it.
TFaktura* TTowar::DokumentFaktura() const { return dynamic_cast<TFaktura*>(Dokument()); }

void TTowar::DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix)
{
    // The literals carry both the leading dash and the equals sign, so a prefix "T1" and the key
    // for the name give "T1-NAZWA=" followed by the value. They are read as UTF-8 because some
    // keys contain Polish letters.
    auto dodaj = [&](const char* klucz, const QString& wartosc) {
        strings.Add(prefix + QString::fromUtf8(klucz) + wartosc);
    };
    dodaj("-NAZWA=", ToOneLine(Nazwa()));
    dodaj("-OPIS=", ToOneLine(OpisTowaru()));
    dodaj("-PKWiU=", PKWiU());
    dodaj("-JM=", jm());
    dodaj("-EAN=", EAN());
    dodaj("-GRUPA=", Grupa());
    dodaj("-PRODUCENT=", Dostawca());
    dodaj("-DOSTAWCA=", Dostawca());
    dodaj("-INDEKS-DOSTAWCY=", IndeksDostawcy());
    dodaj("-OPAKOWANIE=", Opakowanie());
    dodaj("-PLIK-FOTO=", Zalaczniki());
    dodaj("-WAGA-JEDNOSTKOWA=", WeightKgText(WagaJednostkowa()));
    dodaj("-WAGA-OPAKOWANIA=", WeightKgText(WagaOpakowania()));
    dodaj("-WAGA-NETTO=", WeightKgText(WagaNetto()));
    // Tare is not a stored value here but the difference of the two weights: 12.5 kg gross and 12
    // kg net give 0.5 kg.
    dodaj("-TARA=", WeightKgText(WagaBrutto() - WagaNetto()));
    dodaj("-WAGA-BRUTTO=", WeightKgText(WagaBrutto()));
    dodaj("-KGO=", ZlotyText(false, KGO()));
    dodaj("-CENA-EWIDENCYJNA=", ZlotyText(false, CenaEwidencyjna()));
    dodaj("-CENA2=", ZlotyText(false, Cena2()));
    dodaj("-CENA3=", ZlotyText(false, Cena3()));
    dodaj("-CENA-BRUTTO=", ZlotyText(false, CenaBrutto()));
    dodaj("-CENA-EUR=", EuroPriceHtml(CenaEUR()));
    dodaj("-DATA-ZAKUPU=", DateTimeText(0, DataZakupu()));
    dodaj("-SPRZEDAZ-DO=", DateTimeText(0, SprzedazDo()));
    dodaj("-SPRZEDAŻ-OD=", DateTimeText(0, SprzedazOd()));
    dodaj("-RABAT-PROCENT=", SafeFormat(QStringLiteral("%g%%"), {RabatProcent().toDouble()}));
    dodaj("-RABAT=", PercentValueText(RabatProcent().toDouble()));
    dodaj("-KWOTA-DO-KSIĄŻKI=", ZlotyText(false, DoKsiazki()));
    dodaj("-KWOTA-DO-RYCZAŁTU=", ZlotyText(false, DoRyczaltu()));
    dodaj("-KWOTA-DO-VAT=", ZlotyText(false, DoVAT()));

    // The discount is what the line's value lacks to price times quantity: 3 pieces at 10.00 with
    // a value of 27.00 give 30.00 - 27.00 = 3.00. It is negative when the value is higher than
    // that product.
    const Currency rabatKwota = IloczynKwot(Cena(), Ilosc()) - Wartosc();
    TFaktura* dok = DokumentFaktura();
    // A line outside an invoice document, such as a goods record, gets its amounts in złoty and
    // ends here, so the correction keys and the net, VAT and gross keys are not written for it.
    if (!dok) {
        dodaj("-CENA=", ZlotyText(false, Cena()));
        dodaj("-ILOŚĆ=", IloscStr());
        dodaj("-STAWKAVAT=", StawkaVATstr());
        dodaj("-WARTOŚĆ=", ZlotyText(false, Wartosc()));
        dodaj("-RABAT-KWOTA=", ZlotyText(false, rabatKwota));
        return;
    }
    const int waluta = dok->Waluta();
    // From here on amounts follow the document's currency, which the lambda holds by value.
    auto kwota = [waluta](Currency k) { return CurrencyAmountText(waluta, false, k); };
    const bool korekta = dok->Korekta();
    const bool vatPozycji = dok->VATdlaKazdejPozycji();
    const bool brutto = dok->WgCenBrutto();
    dodaj("-CENA=", dok->TekstKwoty(Cena()));
    dodaj("-ILOŚĆ=", IloscStr());
    dodaj("-STAWKAVAT=", StawkaVATstr());
    dodaj("-WARTOŚĆ=", kwota(Wartosc()));
    dodaj("-RABAT-KWOTA=", kwota(rabatKwota));
    if (korekta) {
        dodaj("-PRZEDKOREKTA-CENA=", kwota(CenaPrzedKorekta()));
        dodaj("-PRZEDKOREKTA-ILOŚĆ=", SafeFormat(QStringLiteral("%g"), {IloscPrzedKorekta().toDouble()}));
        dodaj("-PRZEDKOREKTA-STAWKAVAT=", VatRateText(StawkaVATPrzedKorekta()));
        dodaj("-PRZEDKOREKTA-WARTOŚĆ=", kwota(WartoscPrzedKorekta()));
        dodaj("-PRZEDKOREKTA-RABAT-PROCENT=", SafeFormat(QStringLiteral("%g%%"), {RabatPrzedKorektaProc().toDouble()}));
        // The three totals follow the same choice here as for the current state below. VAT kept
        // for each line gives VAT, net and gross; otherwise a document with gross prices gives
        // gross alone and one with net prices gives net alone.
        const TSumyPozycji przed = SumyPrzedKorekta();
        if (vatPozycji)
            dodaj("-VAT-NA-FAKTURZE-PRZED-KOR=", kwota(przed.VAT));
        if (vatPozycji || !brutto)
            dodaj("-NETTO-NA-FAKTURZE-PRZED-KOR=", kwota(przed.Netto));
        if (vatPozycji || brutto)
            dodaj("-BRUTTO-NA-FAKTURZE-PRZED-KOR=", kwota(przed.Brutto));
    }
    dodaj("-CENA-PO-RABACIE=", kwota(CenaPoRabacie()));
    // The PRZED-KOR keys from here down are written for each invoice document, correction or not,
    // unlike the PRZEDKOREKTA keys above.
    dodaj("-CENA-PO-RABACIE-PRZED-KOR=", kwota(CenaPrzedKorektaPoRabacie()));
    dodaj("-WARTOŚĆ-WG-CEN-ZAKUPU=", kwota(WartoscWgCenyZakupu()));
    dodaj("-WARTOŚĆ-WG-CEN-ZAKUPU-PRZED-KOR=", kwota(WartoscWgCenyZakupuPrzedKorekta()));
    dodaj("-WARTOŚĆ-PRZED-KOR=", kwota(WartoscPrzedKorekta()));
    if (vatPozycji)
        dodaj("-VAT-NA-FAKTURZE=", kwota(VATnaFakturze()));
    if (vatPozycji || !brutto)
        dodaj("-NETTO-NA-FAKTURZE=", kwota(NettoNaFakturze()));
    if (vatPozycji || brutto)
        dodaj("-BRUTTO-NA-FAKTURZE=", kwota(BruttoNaFakturze()));
}

// Builds the cells in the order of the header's columns, so a condition changed here has to change
// in the header too, or the values land under the wrong titles. Without an invoice document the
// row stays as it came, with Zrobiony untouched.
void TTowar::TabelaWiersz(TWierszTabeli& wiersz) const
{
    TFaktura* dok = DokumentFaktura();
    if (!dok)
        return;
    QStringList komorki;
    // a warehouse document with prices gives the code a column of its own, as its header does;
    // elsewhere the header reads "[kod] nazwa" and the code stands in brackets before the name
    const bool kodOsobno = dok->GetDrukujCeny() && (dok->JestKlasy("TFaMagazynowa") || dok->JestKlasy("TFaRemanentowa"));
    // A separate code column gets its cell even when the code is empty, because a missing cell
    // would shift the rest of the row to the left. In the bracket form an empty code simply leaves
    // the name alone.
    if (kodOsobno && dok->DrukowacEAN())
        komorki << TekstDoZnacznikow(EANstr());
    if (!kodOsobno && dok->DrukowacEAN() && !EANstr().isEmpty())
        komorki << QStringLiteral("[") + TekstDoZnacznikow(EANstr()) + QStringLiteral("] ") + NazwaPlusDodatki();
    else
        komorki << NazwaPlusDodatki();
    komorki << zpPrawa(IloscStr());
    komorki << TekstDoZnacznikow(jm());
    if (dok->GetDrukujCeny()) {
        if (dok->JestKlasy("TFaMagazynowa") || dok->JestKlasy("TFaRemanentowa")) {
            komorki << zpPrawa(dok->TekstCeny(Cena()));
            komorki << zpPrawa(dok->TekstKwoty(Wartosc()));
        } else {
            // The flag belongs to the document, so a line without a discount also gets the extra
            // columns once another line has a percentage. A price of 100.00 with 10 percent off
            // takes three cells: 100.00, the percentage and 90.00. Without the flag there is one
            // price cell, already reduced to 90.00.
            const bool procentowy = dok->GetMaPozycjezRabatemProcentowym();
            komorki << zpPrawa(dok->TekstCeny(procentowy ? Cena() : CenaPoRabacie()));
            if (procentowy) {
                komorki << zpPrawa(PercentValueText(RabatProcent().toDouble()));
                komorki << zpPrawa(dok->TekstCeny(CenaPoRabacie()));
            }
            if (dok->GetMaPozycjezRabatemKwotowym())
                komorki << zpPrawa(dok->TekstKwoty(RabatKwotowy()));
            komorki << zpPrawa(dok->TekstKwoty(Wartosc()));
            if (dok->GetMaKolumneVAT())
                komorki << zpPrawa(StawkaVATstr());
            const bool proFormaBrutto = dok->WgCenBrutto() && dok->JestProForma();
            // the line's VAT has columns only beside the rate's (the header has them there alone)
            if (dok->GetMaKolumneVAT() && dok->VATodPozycji() && !dok->JestKlasy("TFaVATmarza") && !proFormaBrutto) {
                komorki << zpPrawa(dok->TekstKwoty(VATnaFakturze()));
                // This cell holds the total opposite to the document's price mode: net when prices
                // are gross, gross when they are net.
                komorki << zpPrawa(dok->TekstKwoty(dok->WgCenBrutto() ? NettoNaFakturze() : BruttoNaFakturze()));
            }
        }
    }
    // The weight column does not depend on prices being printed, so it stands outside the price
    // block and comes last.
    if ((dok->JestKlasy("T_WZ") || dok->JestKlasy("T_PZ")) && OpcjaFlaga(164)) {
        QString waga = WeightKgText(WagaNetto());
        // Gross weight goes under the net one in the same cell, and only when the two differ, so
        // the number of columns stays the same.
        if (WagaBrutto() != WagaNetto())
            waga = JoinScalarValues({waga, zpBr, WeightKgText(WagaBrutto())});
        komorki << QStringLiteral("<right> ") + waga;
    }
    // A cell may break lines inside; the row keeps them as the markup's cell separator.
    QString tekst = komorki.join(zpCrlf);
    tekst.replace(zpCrlf, QStringLiteral("|"));
    // The whole row is one string in the list; its cells are told apart only by the "|" inside it.
    wiersz.Wiersze = {tekst};
    wiersz.Zrobiony = true;
}

// With an invoice document the result is markup: the escaped name, then the additions, each after
// a line-break tag. Without one the plain name comes back unescaped. TabelaWiersz puts the result
// into a cell as it is, so a new addition taken from data has to be escaped here.
QString TTowar::NazwaPlusDodatki() const
{
    TFaktura* dok = DokumentFaktura();
    if (!dok)
        return Nazwa();
    QString s = TekstDoZnacznikow(ToOneLine(Nazwa()));
    auto dodatek = [&s](const WoxValues& wartosci) { s += zpBr + JoinScalarValues(wartosci); };
    // KGO needs three things at once: a non-zero amount, a sales document and the option switched
    // on. The next additions likewise pair the line's own data with a setting of the document or
    // the program.
    if (!KGO().isZero() && dok->DokSprzedazy() && OpcjaFlaga(153))
        dodatek({QStringLiteral("KGO:"), ZlotyText(false, KGO())});
    if (!CN().isEmpty() && dok->DrukowacCN())
        dodatek({QStringLiteral("CN:"), TekstDoZnacznikow(CN())});
    if (!SN().isEmpty() && OpcjaFlaga(162))
        dodatek({QStringLiteral("S/N:"), TekstDoZnacznikow(SN())});
    if (!OpisTowaru().isEmpty() && OpcjaFlaga(152))
        dodatek({TekstDoZnacznikow(ToOneLine(OpisTowaru()))});
    if ((dok->JestKlasy("TZamDostawy") || dok->JestKlasy("TPZ")) && OpcjaFlaga(156))
        dodatek({QStringLiteral("Indeks:"), TekstDoZnacznikow(IndeksDostawcy())});
    if (dok->JestKlasy("TFaZakupKoszt"))
        dodatek({WrapInBrackets(3, TekstDoZnacznikow(ToOneLine(OpisZakup())))});
    return s;
}

QString TTowar::GetZnacznikText() const
{
    QString s = SafeFormat(QStringLiteral("<b>%s</b><br>%s/%s, VAT <b>%s</b>, "),
                           {TekstDoZnacznikow(ToOneLine(Nazwa())), ZlotyText(false, Cena()),
                            TekstDoZnacznikow(jm()), StawkaVATstr()});
    // The code goes in front after the formatting, so a line without one starts directly with the
    // name and shows no empty brackets.
    if (!EAN().isEmpty())
        s = QStringLiteral("[") + TekstDoZnacznikow(EAN()) + QStringLiteral("] ") + s;
    if (Usluga())
        s += QStringLiteral("- usługa -");
    else if (Ilosc() > Currency())
        s += QStringLiteral("<B>") + IloscStr() + QStringLiteral("</B>");
    else
        s += zpIloscUjemnaHtml(IloscStr());
    // Empty values add neither a label nor a break. Breaks are written as CRLF and replaced
    // together at the end, so CRLF breaks within the remarks, which are not flattened to one line,
    // become line-break tags as well.
    auto linia = [&s](const QString& etykieta, const QString& wartosc) {
        if (!wartosc.isEmpty())
            s += zpCrlf + etykieta + TekstDoZnacznikow(wartosc);
    };
    linia(QStringLiteral("CN: "), CN());
    linia(QString(), ToOneLine(OpisTowaru()));
    linia(QStringLiteral("grupa: "), Grupa());
    linia(QStringLiteral("dostawca: "), Dostawca());
    linia(QStringLiteral("opakowanie: "), Opakowanie());
    linia(QStringLiteral("uwagi: "), Uwagi());
    s.replace(zpCrlf, zpBr);
    return s;
}

// Gathers the description line by line in s; services leave out the stock, packaging and supplier
// part.
QString TTowar::OpisTowaruPelny() const
{
    QString s = ToOneLine(Nazwa());
    AddLine(s, ToOneLine(OpisTowaru()));
    AddLabelValueLine(s, QStringLiteral("kod"), EAN());
    AddLabelValueLine(s, QStringLiteral("GTU"), GTU());
    AddLabelValueLine(s, QStringLiteral("CN"), CN());
    if (GetBazaX1())
        AddLabelValueLine(s, QStringLiteral("Magazyn"), GetStoreName());
    AddLabelValueLine(s, QStringLiteral("grupa"), Grupa());
    AddLabelValueLine(s, QStringLiteral("VAT"), StawkaVATstr());
    AddLabelValueLine(s, QStringLiteral("Cena sprzedaży"), MoneyTextNZ(true, Cena()));
    AddLabelValueLine(s, QStringLiteral("cena 2"), MoneyTextNZ(true, Cena2()));
    AddLabelValueLine(s, QStringLiteral("cena 3"), MoneyTextNZ(true, Cena3()));
    AddLabelValueLine(s, QStringLiteral("cena brutto"), MoneyTextNZ(true, CenaBrutto()));
    AddLabelValueLine(s, QStringLiteral("cena EUR"), EuroPriceHtml(CenaEUR()));
    AddLabelValueLine(s, QStringLiteral("standardowy rabat %"), NumberText(2, false, QChar(), RabatProcent().toDouble()));
    if (!Usluga()) {
        if (!Ilosc().isZero()) {
            AddLabelValueLine(s, QStringLiteral("Magazyn"), JoinScalarValues({IloscStr(), jm()}));
            // Stock valued at the selling price: 5 pieces at 10.00 give 50.00. With a zero
            // quantity this line and the stock line above are both left out.
            AddLabelValueLine(s, QStringLiteral("- w cenie sprzedaży"), MoneyTextNZ(true, IloczynKwot(Cena(), Ilosc())));
        }
        AddLabelValueLine(s, QStringLiteral("Opakowanie"), JoinTwo(Opakowanie(), WeightKgText(WagaOpakowania()), QStringLiteral(" ")));
        AddLabelValueLine(s, QStringLiteral("Lokalizacja"), GetString(23));
        AddLabelValueLine(s, QStringLiteral("KGO"), ZlotyText(true, KGO()));
        AddLabelValueLine(s, QStringLiteral("sprzedaż od"), DateTimeText(0, SprzedazOd()));
        AddLabelValueLine(s, QStringLiteral("sprzedaż do"), DueDateHtml(14, false, SprzedazDo()));
        AddLabelValueLine(s, QStringLiteral("dostawca"), Dostawca());
        AddLabelValueLine(s, QStringLiteral("indeks"), IndeksDostawcy());
    }
    s += zpCrlf;
    AddLabelValueLine(s, QStringLiteral("KPiR"), OpisKsiazka());
    AddLabelValueLine(s, QStringLiteral("Ryczałt"), OpisRyczalt());
    AddLine(s, ImagesHtml(Zalaczniki()));
    // The test keeps the extra break from being added when there are no remarks to follow it.
    if (!Uwagi().isEmpty()) {
        s += zpCrlf;
        AddLine(s, Uwagi());
    }
    s += zpCrlf;
    // Unlike the stock line above, the quantity is passed on here for services and for zero too.
    AddLabelValueLine(s, QStringLiteral("Ilość"), IloscStr());
    return s;
}
