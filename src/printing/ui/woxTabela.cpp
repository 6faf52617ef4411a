/*
 * Turns a list of objects into a table, either as rows of print markup or as the cells of a grid.
 * A table is first given its columns, which name properties of the item class, and read
 * afterwards: a cell's value comes from the item through the property's getter, and its text from
 * that value with the column's type and format. The functions at the end choose the columns for a
 * document's lines and for its rate sums. The table holds plain pointers to the document and its
 * items, so both must outlive it.
 */
#include "printing/ui/woxTabela.h"

#include "core/woxHTML.h"
#include "core/woxKwoty.h"
#include "core/woxObject.h"
#include "core/woxRtti.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPodsumowanieStawek.h"

#include <QRegularExpression>

#include <cmath>
#include <memory>

TWoxTabela::TWoxTabela(TFaktura* Dokument, const TwoxClass* KlasaPozycji, QList<TObject*> Pozycje)
    : Faktura(Dokument), klasa_(KlasaPozycji), pozycje_(std::move(Pozycje))
{
}

// The returned index is the column's position in kolumny_. Columns are appended and not removed,
// so it stays good for later calls such as UstawBezSumy and for KolumnaNazwy.
int TWoxTabela::DodajKolumne(const QString& Nazwa, TPropTyp Typ, const QString& Naglowek, TPutFormat Format,
                             const QString& Prefiks, int Flags)
{
    if (Flags & 1)
        return -1;
    kolumny_.append({Nazwa, Naglowek, Prefiks, Format, bool(Flags & 2), Typ});
    return int(kolumny_.size()) - 1;
}

int TWoxTabela::ZnajdzKolumne(const QString& Nazwa) const
{
    for (int i = 0; i < kolumny_.size(); ++i)
        if (kolumny_[i].Nazwa.compare(Nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TWoxTabela::UstawBezSumy(int Kolumna, bool Value)
{
    if (Kolumna >= 0 && Kolumna < kolumny_.size())
        kolumny_[Kolumna].BezSumy = Value;
}

// These getters accept an index out of range and answer with a neutral value. BezSumy answers
// false there, which is why the sum methods test the range themselves as well.
bool TWoxTabela::BezSumy(int k) const { return k >= 0 && k < kolumny_.size() && kolumny_[k].BezSumy; }
TPutFormat TWoxTabela::Format(int k) const { return k >= 0 && k < kolumny_.size() ? kolumny_[k].Format : pfNone; }
TPropTyp TWoxTabela::Typ(int k) const { return k >= 0 && k < kolumny_.size() ? kolumny_[k].Typ : ptBrak; }
QString TWoxTabela::Naglowek(int k) const { return k >= 0 && k < kolumny_.size() ? kolumny_[k].Naglowek : QString(); }
QString TWoxTabela::Prefiks(int k) const { return k >= 0 && k < kolumny_.size() ? kolumny_[k].Prefiks : QString(); }

QVariant TWoxTabela::WartoscKolumny(int k, const TObject* Pozycja) const
{
    if (!Pozycja || k < 0 || k >= kolumny_.size())
        return {};
    const Kolumna& c = kolumny_[k];
    // A column with no heading, type or property name has no value to read. The grid then leaves
    // its cell alone.
    if (c.Naglowek.isEmpty() || c.Typ == ptBrak || c.Nazwa.isEmpty())
        return {};
    // The getter runs the item's own code. An exception from it counts as "no value", so one
    // failing item costs one cell and not the whole table.
    try {
        const TPropInfo* p = Pozycja->ClassType().FindProperty(c.Nazwa);
        if (!p || !p->HasGetter())
            return {};
        const QVariant v = p->Read(*Pozycja);
        if (c.Typ == ptInna || c.Typ == ptString)
            return v.toString();
        return v;
    } catch (...) {
        return {};
    }
}

QString TWoxTabela::TekstKomorki(int k, const TObject* Pozycja) const
{
    if (!Pozycja)
        return {};
    const QVariant v = WartoscKolumny(k, Pozycja);
    QString text;
    try {
        // Formatting can fail apart from reading: a value that cannot be written in the column's
        // format shows as ERR in its own cell, and the rest of the row is still made.
        text = FormatPropValue(v, Typ(k), Format(k));
    } catch (...) {
        text = QStringLiteral("ERR");
    }
    // The prefix and its blank are added even when the formatted text is empty.
    if (!Prefiks(k).isEmpty())
        text = Prefiks(k) + QLatin1Char(' ') + text;
    return text;
}

QVariant TWoxTabela::suma(int k) const
{
    if (BezSumy(k) || k < 0 || k >= kolumny_.size())
        return {};
    const TPropTyp typ = Typ(k);
    const TPutFormat fmt = Format(k);
    Currency pieniadze;
    qint64 calkowite = 0;
    double zmienne = 0;
    bool saPieniadze = false, saCalkowite = false;
    // The column's type and format are the same for all items, so one column fills one of the
    // three totals. Items without a value are passed over and do not make the sum invalid.
    for (const TObject* o : pozycje_) {
        const QVariant v = WartoscKolumny(k, o);
        if (!v.isValid() || v.isNull())
            continue;
        if (typ == ptInteger) {
            calkowite += v.toLongLong();
            saCalkowite = true;
        } else if (typ == ptFloat) {
            zmienne += v.toDouble();
        } else if (typ == ptCurrency) {
            const Currency c = v.canConvert<Currency>() ? v.value<Currency>() : Currency::fromDouble(v.toDouble());
            if (fmt == pfInteger) {
                calkowite += c.units() / Currency::Scale;
                saCalkowite = true;
            } else if (fmt == pfSaldoZlGr || fmt == pfStawkaVAT) {
                continue;
            } else if (fmt == pfKMG) {
                // Fractions are dropped per item before adding: 12.75 and 3.50 add 12 and 3,
                // giving 15 and not 16.
                pieniadze += Currency::fromInt(c.units() / Currency::Scale);
                saPieniadze = true;
            } else if ((fmt >= pfData && fmt <= pfSuperOdleglosc) || fmt >= pfBoolean) {
                // The range test leans on the order of the TPutFormat values: a format inserted or
                // moved there changes which columns are summed unrounded.
                pieniadze += c;
                saPieniadze = true;
            } else {
                // Amounts are rounded one by one before adding, so the sum agrees with a reader
                // who adds up the rounded amounts.
                pieniadze += RoundMoney(c);
                saPieniadze = true;
            }
        }
    }
    // A total of zero falls through to the last line, which gives a zero of the column's kind.
    if (saPieniadze && !pieniadze.isZero())
        return QVariant::fromValue(pieniadze);
    if (saCalkowite && calkowite != 0)
        return typ == ptCurrency ? QVariant::fromValue(Currency::fromInt(calkowite)) : QVariant(calkowite);
    if (zmienne != 0)
        return zmienne;
    return typ == ptCurrency ? QVariant::fromValue(Currency()) : QVariant(0);
}

QString TWoxTabela::TekstSumy(int k) const
{
    if (BezSumy(k) || k < 0 || k >= kolumny_.size())
        return {};
    const TPropTyp typ = Typ(k);
    const TPutFormat fmt = Format(k);
    if (typ == ptInteger)
        return FormatPropValue(suma(k), typ, fmt);
    // Of the remaining types money alone gets a sum, and then just in the formats listed below. A
    // percentage or a VAT rate would make no meaningful total, so its cell stays empty.
    if (typ != ptCurrency)
        return {};
    static const QList<TPutFormat> zSuma{pfCurrency, pfCurrZero, pfCurr00, pfKwotaBezWaluty, pfZlGr, pfZlGr00, pfEUR,
                                         pfEUR00, pfMetrKwadrat, pfGramy, pfKilogramy, pfKMG};
    if (!zSuma.contains(fmt))
        return {};
    return FormatPropValue(suma(k), typ, fmt);
}

QString TWoxTabela::wykoncz(int k, const QString& text) const
{
    // An empty cell gets no alignment tag, so it stays truly empty in the markup.
    if (text.isEmpty())
        return text;
    QString t = text;
    // With alignment tags on, the text remains markup and keeps its own tags. Without them it is
    // reduced to plain text, and line breaks become blanks first so that the words on either side
    // do not run together.
    if (Flagi & fWyrownanie) {
        switch (PropTypAlignment(Typ(k))) {
        case 1: t = QStringLiteral("<right>") + t; break;
        case 2: t = QStringLiteral("<center>") + t; break;
        default: break;
        }
    } else if (t.contains(QLatin1Char('<'))) {
        static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
        t.replace(br, QStringLiteral(" "));
        t = HtmlToPlainText(t);
    }
    return t.trimmed();
}

QStringList TWoxTabela::TekstTabeli() const
{
    QList<QStringList> wiersze;
    const int n = LiczbaKolumn();
    if (Flagi & fNaglowek) {
        QStringList w;
        for (int i = 0; i < n; ++i) {
            QString h = wykoncz(i, Naglowek(i));
            if (Flagi & fSlowaWLiniach) {
                // Puts the heading's words on separate lines: "cena netto" becomes
                // "cena<br>netto". Two blanks in a row would make an empty line, so the doubled
                // break is reduced to one. The alignment tag added by wykoncz holds no blank and
                // is not broken up.
                h.replace(QLatin1Char(' '), QStringLiteral("<br>"));
                h.replace(QStringLiteral("<br><br>"), QStringLiteral("<br>"));
            }
            w << h;
        }
        // The number column is put in front after the other cells are made, here and in the rows
        // below. Column indexes therefore do not count it.
        if (Flagi & fLp)
            w.prepend(QStringLiteral("lp"));
        wiersze << w;
    }
    int numer = 0;
    for (const TObject* o : pozycje_) {
        QStringList w;
        for (int i = 0; i < n; ++i)
            w << wykoncz(i, TekstKomorki(i, o));
        if (Flagi & fLp)
            w.prepend(QString::number(++numer));
        wiersze << w;
    }
    if (Flagi & fSuma) {
        QStringList w;
        for (int i = 0; i < n; ++i)
            w << wykoncz(i, TekstSumy(i));
        // The label replaces whatever sum the name column had. It must be set before the number
        // cell goes in front, as KolumnaNazwy counts columns without it.
        if (KolumnaNazwy < w.size() && (PiszRazem & 1))
            w[KolumnaNazwy] = QStringLiteral("<right>RAZEM");
        if (Flagi & fLp)
            w.prepend(QStringLiteral(" "));
        wiersze << w;
    }
    QStringList out;
    for (const QStringList& w : wiersze) {
        QString line;
        for (QString c : w) {
            // The bar separates cells, so one inside a text would split the cell and shift those
            // after it. "A|B" is printed as "A B".
            c.replace(QLatin1Char('|'), QLatin1Char(' '));
            line += c + QLatin1Char('|');
        }
        out << line;
    }
    return out;
}

TObject* TWoxTabela::PozycjaWiersza(T_WoxGrid* Grid, int Row) const
{
    if (!Grid || !klasa_)
        return nullptr;
    const int i = Grid->DataIndex(Row);
    if (i < 0 || i >= pozycje_.size())
        return nullptr;
    TObject* o = pozycje_[i];
    // The callers read the column properties from this object, so an item of another class is
    // treated as a row without an item.
    return o && o->ClassType().InheritsFrom(klasa_) ? o : nullptr;
}

void TWoxTabela::WypelnijWierszSiatki(T_WoxGrid* Grid, int Row, TwoxFakeRow* Wiersz) const
{
    const TObject* o = PozycjaWiersza(Grid, Row);
    if (!o || !Wiersz)
        return;
    // Table column i goes to grid cell i + 1, because cell 0 is the grid's own number. A grid with
    // fewer cells than the table has columns shows the first ones.
    for (int i = 0; i < LiczbaKolumn() && i + 1 < Grid->ColCount(); ++i) {
        const QVariant v = WartoscKolumny(i, o);
        if (!v.isValid() || v.isNull())
            continue;
        const int kolumna = i + 1;
        switch (Typ(i)) {
        case ptString:
            Grid->PutText(Wiersz, kolumna, v.toString());
            break;
        case ptInteger:
        case ptDatetime:
        case ptFloat:
            // The number itself on the money scale, written in the column's format.
            Grid->PutCurrency(Wiersz, kolumna, Currency::fromDouble(v.toDouble()), Format(i));
            break;
        case ptCurrency:
            Grid->PutCurrency(Wiersz, kolumna, v.canConvert<Currency>() ? v.value<Currency>() : Currency::fromDouble(v.toDouble()),
                              Format(i));
            break;
        case ptBoolean:
            Grid->PutBool(Wiersz, kolumna, v.toBool(), Format(i));
            break;
        default:
            Grid->PutText(Wiersz, kolumna, QStringLiteral("-"));
            break;
        }
    }
}

// The grid gets a callback that holds this table's address and uses it to fill a row, so the table
// has to stay alive for as long as the grid asks for rows. WypelnijTabelePozycji returns the table
// for that reason.
void TWoxTabela::WypelnijSiatke(T_WoxGrid* Grid) const
{
    if (!Grid)
        return;
    QStringList naglowki;
    static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < LiczbaKolumn(); ++i)
        naglowki << QString(Naglowek(i)).replace(br, QStringLiteral(" "));
    // the footer sums what the print's sum row sums: no price and no quantity
    for (int i = 0; i < LiczbaKolumn(); ++i)
        Grid->SetColumnSummed(i + 1, !BezSumy(i));
    // the name column (one place right of the grid's own numbering) carries the footer's label
    Grid->FillStatic(int(pozycje_.size()), &naglowki,
                     [this](T_WoxGrid* g, TWoxBaseObject*, int row, TwoxFakeRow* wiersz) { WypelnijWierszSiatki(g, row, wiersz); },
                     KolumnaNazwy + 1, true);
}

QStringList TWoxTabela::ArkuszStylu() const
{
    // ".tab-faktura-towar" for an invoice's lines: the class names in words, without their "T".
    auto slowa = [](const QString& klasa) { return CamelToWords(klasa.startsWith(QLatin1Char('T')) ? klasa.mid(1) : klasa); };
    QStringList czesci{QStringLiteral("tab")};
    if (Faktura)
        czesci << slowa(Faktura->ClassName());
    if (klasa_)
        czesci << slowa(klasa_->Name());
    const QString selektor = QLatin1Char('.') + MakeSlug(czesci.join(QLatin1Char(' ')));
    return {selektor + QStringLiteral(" : {\ndisplay: block;\n}")};
}

namespace {

QList<TObject*> tbPozycje(TFaktura& d)
{
    QList<TObject*> l;
    for (int i = 0; i < d.IlePozycji(); ++i)
        if (TTowar* t = d.Pozycja(i))
            l << t;
    return l;
}

TPutFormat tbFormat(const QString& name)
{
    if (name == QLatin1String("pfStawkaVAT"))
        return pfStawkaVAT;
    if (name == QLatin1String("pfZlGr00"))
        return pfZlGr00;
    // Format names other than the two above are written as pfCurr00.
    return pfCurr00;
}

} // namespace

std::unique_ptr<TWoxTabela> TabelaPozycjiDoWydruku(TFaktura& d)
{
    auto tabela = std::make_unique<TWoxTabela>(&d, &TTowar::StaticClass(), tbPozycje(d));
    TWoxTabela& t = *tabela;
    // 15 is fLp, fNaglowek, fSuma and fWyrownanie together (1 + 2 + 4 + 8).
    t.Flagi = 15;
    const bool ceny = d.GetDrukujCeny();
    const bool procentowy = d.GetMaPozycjezRabatemProcentowym();
    const bool kwotowy = d.GetMaPozycjezRabatemKwotowym();
    const QString suf = d.DopisekWaluty();
    const QString nb = d.WgCenBrutto() ? QStringLiteral("brutto") : QStringLiteral("netto");
    const QString nb2 = d.WgCenBrutto() ? QStringLiteral("netto") : QStringLiteral("brutto");
    // Adds the currency note to a heading when the document has one: with "EUR", "cena netto"
    // becomes "cena netto EUR".
    auto zSuf = [&suf](const QString& s) { return suf.isEmpty() ? s : s + QLatin1Char(' ') + suf; };
    const bool magazyn = d.JestKlasy("TFaMagazynowa");
    if (d.DrukowacEAN())
        t.DodajKolumne(QStringLiteral("Kod"), ptString, QStringLiteral("Kod"), pfString);
    if (!magazyn && d.DrukowacGTU())
        t.DodajKolumne(QStringLiteral("GTU"), ptString, QStringLiteral("GTU"), pfString);
    // The index is kept because it depends on the columns before it: 0 without a code and GTU
    // column, 1 with one of them, 2 with both.
    t.KolumnaNazwy = t.DodajKolumne(QStringLiteral("NazwaPlusDodatki"), ptString, QStringLiteral("nazwa towaru lub usługi"),
                                    pfStrSafe);
    const int ilosc = t.DodajKolumne(QStringLiteral("Ilosc"), ptCurrency, QStringLiteral("ilość"), pfCurrency);
    t.DodajKolumne(QStringLiteral("JM"), ptString, QStringLiteral("miara"), pfString);
    if (ceny) {
        const QString cena = zSuf(QStringLiteral("cena ") + nb);
        // With a percentage discount the line shows the price, the discount and the price after
        // it, headed "cena jedn.". Otherwise the price after discount stands alone under the plain
        // price heading. Prices and rates carry flag 2, since adding them up says nothing.
        if (procentowy) {
            t.DodajKolumne(QStringLiteral("Cena"), ptCurrency, cena, pfCurr00, QString(), 2);
            t.DodajKolumne(QStringLiteral("RabatProcent"), ptCurrency, QStringLiteral("rabat"), pfProcent, QString(), 2);
        }
        t.DodajKolumne(QStringLiteral("CenaPoRabacie"), ptCurrency, procentowy ? zSuf(QStringLiteral("cena jedn.")) : cena,
                       pfCurr00, QString(), 2);
        if (kwotowy)
            t.DodajKolumne(QStringLiteral("RabatKwotowy"), ptCurrency, QStringLiteral("rabat<br>") + suf, pfCurr00, QString(), 2);
        if (d.GetMaKolumneVAT() && !magazyn)
            t.DodajKolumne(QStringLiteral("StawkaVAT"), ptCurrency, QStringLiteral("VAT"), pfStawkaVAT, QString(), 2);
        t.DodajKolumne(QStringLiteral("WartoscNaFakturze"), ptCurrency, zSuf(QStringLiteral("wartość ") + nb), pfCurr00);
        // The line's VAT and its value on the other basis follow the main value: for a document
        // priced gross the order is gross value, VAT, net value.
        if (d.VATodPozycji() && !d.JestKlasy("TFaVATmarza")) {
            t.DodajKolumne(QStringLiteral("VATNaFakturze"), ptCurrency, zSuf(QStringLiteral("kwota VAT")), pfCurr00);
            t.DodajKolumne(QStringLiteral("DrugaWartoscNaFakturze"), ptCurrency, zSuf(QStringLiteral("wartość ") + nb2),
                           pfCurr00);
        }
    }
    // weighed lines of a warehouse document carry their weights; an invoice never does
    if (magazyn && !(d.WagaNetto().isZero() && d.WagaBrutto().isZero())) {
        t.DodajKolumne(QStringLiteral("WagaNetto"), ptCurrency, QStringLiteral("waga netto"), pfKilogramy);
        t.DodajKolumne(QStringLiteral("WagaBrutto"), ptCurrency, QStringLiteral("z opakowaniem"), pfKilogramy);
    }
    // the sum row names the value, not a count of goods: quantities are never summed, of one
    // unit or of several
    t.UstawBezSumy(ilosc, true);
    return tabela;
}

TTekstTabeli TekstTabeliPozycji(TFaktura& d)
{
    const std::unique_ptr<TWoxTabela> t = TabelaPozycjiDoWydruku(d);
    TTekstTabeli r;
    r.Wiersze = t->TekstTabeli();
    // The printed row has the number cell in front, which moves the name column one to the right:
    // with a code column printed, KolumnaNazwy is 1 and the printed column is 2.
    r.KolumnaAuto = (t->Flagi & TWoxTabela::fLp) ? t->KolumnaNazwy + 1 : t->KolumnaNazwy;
    return r;
}

std::shared_ptr<void> WypelnijTabelePozycji(T_WoxGrid& Siatka, TFaktura* Dokument)
{
    // The shared pointer keeps the table's own deleter when it is returned as void, so the caller
    // can hold and release it without knowing the type. Without a document the table has no items
    // and no columns, and the grid is filled with no rows.
    std::shared_ptr<TWoxTabela> t;
    if (Dokument)
        t = TabelaPozycjiDoWydruku(*Dokument);
    else
        t = std::make_shared<TWoxTabela>(nullptr, nullptr, QList<TObject*>{});
    t->WypelnijSiatke(&Siatka);
    return t;
}

TTekstTabeli TekstTabeliStawek(TFaktura& d)
{
    // Choosing the columns sums the document's rates anew, which replaces its rate rows: the
    // rows are taken after it.
    const auto kolumny = KolumnyTabeliStawek(d);
    QList<TObject*> stawki;
    for (int i = 0; i < d.IleStopki(); ++i)
        if (TPodsumowanieStawek* s = d.Stawka(i))
            stawki << s;
    TWoxTabela t(&d, &TPodsumowanieStawek::StaticClass(), stawki);
    // 30 is fNaglowek, fSuma, fWyrownanie and fSlowaWLiniach (2 + 4 + 8 + 16). Without fLp the
    // printed columns keep their own indexes.
    t.Flagi = 30;
    // A column marked Pominieta is still printed; it just gets no sum.
    for (const TKolumnaStawek& k : kolumny)
        t.DodajKolumne(k.Wlasciwosc, ptCurrency, k.Naglowek, tbFormat(k.Format), QString(), k.Pominieta ? 2 : 0);
    // The first column's sum cell carries the RAZEM label, and the same column takes the spare
    // width.
    t.KolumnaNazwy = 0;
    TTekstTabeli r;
    r.Wiersze = t.TekstTabeli();
    r.KolumnaAuto = t.KolumnaNazwy;
    return r;
}
