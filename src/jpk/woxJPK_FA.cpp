/*
 * Turns a list of documents into one XML text, held in memory until it is complete, then checks
 * its sums. GenerujJPK_FA filters the list and runs three passes over the kept invoices: heads,
 * lines, and the orders of advance invoices. One PisarzJPK_FA object carries counters and sums
 * through these passes, so a control element must follow the pass that fills its totals.
 * PolaStawek gathers the tax fields of a single invoice, SumyWgNumeru keeps sums by invoice
 * number. sprawdzPodsumowanieJPK_FA compares those sums last, after the text has gone to Eksport
 * and, if a name was given, to disk.
 */
#include "jpk/woxJPK_FA.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxObjectList.h"
#include "core/woxVAT.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxPodsumowanieStawek.h"
#include "jpk/woxJPK_V7.h"
#include "jpk/woxJPK_Zapis.h"
#include "registers/woxUzytkownik.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <memory>

namespace {

// Separates the lines of messages to the user; the XML gets its line breaks from the writer's auto
// formatting.
const QString faLinia = QStringLiteral("\r\n");

// A per-document sum keyed by the invoice number, in the order numbers first came.
class SumyWgNumeru {
public:
    // Several amounts of one number end in a single entry: 100.00 and then -20.00 leave 80.00, and
    // ile() still gives 1.
    void dodaj(const QString& numer, Currency kwota)
    {
        // The test has to precede the write below, because operator[] creates the missing entry
        // and the number would then not reach kolejnosc_. QMap iterates in key order, hence the
        // separate list.
        if (!sumy_.contains(numer))
            kolejnosc_ << numer;
        sumy_[numer] = sumy_.value(numer) + kwota;
    }
    // Counts distinct numbers, not calls of dodaj: two documents sharing a number count once.
    int ile() const { return int(kolejnosc_.size()); }
    Currency suma() const
    {
        Currency s;
        for (const Currency& c : sumy_)
            s = s + c;
        return s;
    }
    // An unknown number gives zero, just like a real sum of zero. The final check therefore
    // compares the counts of the lists before it looks at single amounts.
    Currency wartosc(const QString& numer) const { return sumy_.value(numer); }
    const QStringList& numery() const { return kolejnosc_; }

private:
    QStringList kolejnosc_;
    QMap<QString, Currency> sumy_;
};

// f receives the result of the cast even when the answer is false, and null when the object is of
// another class. Use it only after true.
bool faDoPliku(T_WoxBaseObject* o, TFaktura*& f)
{
    f = dynamic_cast<TFaktura*>(o);
    return f && !f->Duplikat() && !f->GetUsuniety() && !f->MaBycKSEF();
}

// Strips dashes and blanks but keeps letters: "PL 123-456" becomes "PL123456". The header uses
// OnlyDigits for the firm's own number instead. A null d gives an empty text.
QString faNIP(const TDane* d)
{
    QString s = d ? d->NIP() : QString();
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    return s;
}

// The sums of the file's fields of one invoice, each field written once.
struct PolaStawek {
    // Index 0 to 3 stands for P_13_1 to P_13_4 with the taxes P_14_1 to P_14_4; vatPLN feeds the
    // P_14_nW fields of invoices in a foreign currency.
    Currency netto[4], vat[4], vatPLN[4];
    // Tells a rate that occurred with a sum of 0 from one that did not occur: the first is written
    // as a zero amount, the second is left out.
    bool jest[4] = {false, false, false, false};
    Currency np, zero, zw;
    bool jestNp = false, jestZero = false, jestZw = false;
};

// Holds references, so the XML writer and the export record must outlive it. Its methods write
// straight to the stream and do not check the order of calls: naglowek first, then faktura for the
// whole list, then wiersze, then zamowienie.
class PisarzJPK_FA {
public:
    PisarzJPK_FA(QXmlStreamWriter& x, TEksport_JPK& e) : x_(x), e_(e) {}
    void naglowek(TDateTime od, TDateTime do_, const TDane& firma);
    void faktura(TFaktura& f);
    void wiersze(TFaktura& f);
    void zamowienie(TFaktura& f);

    // One instance serves the header, the invoices and the lines, so its zamienione must be read
    // after the last element is written.
    TTekstyJPK t;
    // GenerujJPK_FA reads these for the control elements. Each counter and its matching sum grow
    // in one method: faktura, wiersze or zamowienie.
    int liczbaFaktur = 0, liczbaWierszy = 0, liczbaZamowien = 0;
    Currency wartoscFaktur, wartoscWierszy, wartoscZamowien;
    // brutto takes the document's own gross amount, the other three take amounts added up from the
    // lines; the final check sets the two sides against each other.
    SumyWgNumeru brutto, pozycje, pozycjeNetto, pozycjeBrutto;
    QStringList uwagi;   // notices shown after writing (rates without a field)
    // Numbers of corrections that name no corrected invoice; the user gets a message for each one
    // after writing.
    QStringList bezNumeru;

private:
    void tekst(const QString& n, const QString& v) { x_.writeTextElement(n, v); }
    void kwota(const QString& n, Currency v) { x_.writeTextElement(n, KwotaJPK(v)); }
    void flaga(const QString& n, bool v) { x_.writeTextElement(n, v ? QStringLiteral("true") : QStringLiteral("false")); }
    QXmlStreamWriter& x_;
    TEksport_JPK& e_;
};

// Opens the root element JPK and leaves it open, since everything else goes inside it;
// GenerujJPK_FA closes it at the end.
void PisarzJPK_FA::naglowek(TDateTime od, TDateTime do_, const TDane& d)
{
    x_.writeStartElement(QStringLiteral("JPK"));
    // The default namespace and the prefix tns are bound to the same URI, so names with and
    // without tns: belong to one namespace. etd: marks the address fields taken from the other.
    x_.writeAttribute(QStringLiteral("xmlns"), NsJPK_FA4);
    x_.writeAttribute(QStringLiteral("xmlns:etd"), NsEtd2018);
    x_.writeAttribute(QStringLiteral("xmlns:tns"), NsJPK_FA4);
    x_.writeStartElement(QStringLiteral("Naglowek"));
    x_.writeStartElement(QStringLiteral("KodFormularza"));
    x_.writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0"));
    x_.writeAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("JPK_FA (4)"));
    x_.writeCharacters(QStringLiteral("JPK_FA"));
    x_.writeEndElement();
    tekst(QStringLiteral("WariantFormularza"), QStringLiteral("4"));
    tekst(QStringLiteral("CelZlozenia"), QStringLiteral("1"));
    tekst(QStringLiteral("DataWytworzeniaJPK"), DataWytworzeniaJPK());
    tekst(QStringLiteral("tns:DataOd"), DataJPK(od));
    tekst(QStringLiteral("tns:DataDo"), DataJPK(do_));
    tekst(QStringLiteral("KodUrzedu"), d.KodUrzedu_VAT());
    x_.writeEndElement();
    x_.writeStartElement(QStringLiteral("Podmiot1"));
    x_.writeStartElement(QStringLiteral("tns:IdentyfikatorPodmiotu"));
    tekst(QStringLiteral("tns:NIP"), OnlyDigits(d.NIP()));
    tekst(QStringLiteral("tns:PelnaNazwa"), t.czysty(SafeDaneNazwa(&d)));
    x_.writeEndElement();
    x_.writeStartElement(QStringLiteral("tns:AdresPodmiotu"));
    tekst(QStringLiteral("etd:KodKraju"), QStringLiteral("PL"));
    tekst(QStringLiteral("etd:Wojewodztwo"), t.czysty(d.Wojewodztwo()));
    tekst(QStringLiteral("etd:Powiat"), t.czysty(d.Powiat()));
    tekst(QStringLiteral("etd:Gmina"), t.czysty(d.Gmina()));
    tekst(QStringLiteral("etd:Ulica"), t.czysty(d.Ulica()));
    tekst(QStringLiteral("etd:NrDomu"), t.czystyLub(d.NrDomu(), QStringLiteral("-")));
    // The flat number is left out when empty, while the other address fields are written in any
    // case.
    if (!d.NrLokalu().isEmpty())
        tekst(QStringLiteral("etd:NrLokalu"), t.czysty(d.NrLokalu()));
    tekst(QStringLiteral("etd:Miejscowosc"), t.czysty(d.Miasto()));
    tekst(QStringLiteral("etd:KodPocztowy"), t.czysty(d.Kod()));
    x_.writeEndElement();
    x_.writeEndElement();
}

// Writes the head of one invoice. The schema fixes the sequence of elements, so a new field has to
// go to its own place and not simply to the end.
void PisarzJPK_FA::faktura(TFaktura& f)
{
    const bool walutowa = f.Waluta() != 0;
    const bool zaliczkowa = dynamic_cast<TFaZaliczkowa*>(&f) != nullptr;
    const bool korekta = f.Korekta();
    x_.writeStartElement(QStringLiteral("Faktura"));
    tekst(QStringLiteral("KodWaluty"), f.KodWaluty());
    tekst(QStringLiteral("P_1"), DataJPK(f.DataWystawienia()));
    tekst(QStringLiteral("P_2A"), t.czysty(f.Numer()));
    TDane* nab = f.NabywcaIfAny();
    TDane* spr = f.SprzedawcaIfAny();
    // A missing buyer or seller is no error here: an empty text goes to czystyLub together with a
    // dash.
    tekst(QStringLiteral("P_3A"), t.czystyLub(SafeDaneNazwa(nab), QStringLiteral("-")));
    tekst(QStringLiteral("P_3B"), t.czystyLub(nab ? AdresWLiniach(*nab, 0) : QString(), QStringLiteral("-")));
    tekst(QStringLiteral("P_3C"), t.czystyLub(SafeDaneNazwa(spr), QStringLiteral("-")));
    tekst(QStringLiteral("P_3D"), t.czystyLub(spr ? AdresWLiniach(*spr, 0) : QString(), QStringLiteral("-")));
    tekst(QStringLiteral("P_4B"), faNIP(spr));
    if (nab && !nab->NIP().isEmpty())
        tekst(QStringLiteral("P_5B"), faNIP(nab));
    // The sale date appears only when it is set and differs from the issue date.
    if (f.DataSprzedazy() != 0 && f.DataSprzedazy() != f.DataWystawienia())
        tekst(QStringLiteral("P_6"), DataJPK(f.DataSprzedazy()));

    // Each field once per invoice: rows of 22 % and 23 % (or 7 % and 8 %) are summed.
    PolaStawek p;
    // Without a rate summary the loop does not run and no P_13 or P_14 field is written, while
    // P_15 still is.
    TwoxObjectList* stawki = f.PodsumowanieStawek();
    for (int i = 0; stawki && i < stawki->Count(); ++i) {
        auto* s = dynamic_cast<TPodsumowanieStawek*>(stawki->GetItem(i));
        if (!s)
            continue;
        // For a correction the fields carry the change: 80.00 after and 100.00 before give -20.00.
        // The three differences below work alike.
        const Currency netto = s->Netto - s->PrzedKorektaNetto;
        const Currency walNetto = s->WalutaNetto - s->WalutaNettoPrzedKorekta;
        const Currency walVat = s->WalutaVAT - s->WalutaVATPrzedKorekta;
        const Currency vatPLN = s->VAT - s->PrzedKorektaVAT;
        // Whole percent, with the fraction cut off towards zero. Negative values are codes for
        // cases without a percentage, told apart below.
        const int64_t klasa = s->StawkaVAT.units() / Currency::Scale;
        int g = -1;
        if (s->StawkaVAT >= Currency()) {
            g = klasa == 22 || klasa == 23 ? 0 : klasa == 7 || klasa == 8 ? 1 : klasa == 5 ? 2 : klasa == 4 ? 3 : -1;
            if (g < 0 && klasa == 0) {
                p.zero = p.zero + netto;
                p.jestZero = true;
                continue;
            }
        } else if (klasa == -1) {
            p.zw = p.zw + netto;
            p.jestZw = true;
            continue;
        } else if (klasa == -2) {
            p.np = p.np + netto;
            p.jestNp = true;
            continue;
        } else if (klasa == -5) {
            // intra-EU supply is taxed at 0 %
            p.zero = p.zero + netto;
            p.jestZero = true;
            continue;
        } else if (klasa == -4) {
            // reverse charge: the buyer pays the tax, the field's tax is 0
            g = 3;
            // Shares index 3 with the 4 % rate, so both end in P_13_4. The tax sums stay
            // untouched: without any 4 % rows P_14_4 is written as zero.
            p.netto[g] = p.netto[g] + walNetto;
            p.jest[g] = true;
            continue;
        }
        // Reached for example by a rate of 10 % or the code -3. The amount is missing from the
        // P_13 fields but stays in P_15, which comes from the document, so the user is told of the
        // gap.
        if (g < 0) {
            uwagi << QStringLiteral("Faktura %1: stawka %2 (netto %3) nie ma pola w JPK_FA i nie została ujęta w sumach faktury.")
                         .arg(f.Numer(), VatRateText(s->StawkaVAT), KwotaJPK(netto));
            continue;
        }
        // Rows of 100.00 at 23 % and 50.00 at 22 % give one P_13_1 of 150.00.
        p.netto[g] = p.netto[g] + walNetto;
        p.vat[g] = p.vat[g] + walVat;
        p.vatPLN[g] = p.vatPLN[g] + vatPLN;
        p.jest[g] = true;
    }
    for (int g = 0; g < 4; ++g) {
        if (!p.jest[g])
            continue;
        const QString n = QString::number(g + 1);
        kwota(QStringLiteral("P_13_") + n, p.netto[g]);
        kwota(QStringLiteral("P_14_") + n, p.vat[g]);
        if (walutowa)
            kwota(QStringLiteral("P_14_") + n + QLatin1Char('W'), p.vatPLN[g]);
    }
    if (p.jestNp)
        kwota(QStringLiteral("P_13_5"), p.np);
    if (p.jestZero)
        kwota(QStringLiteral("P_13_6"), p.zero);
    if (p.jestZw)
        kwota(QStringLiteral("P_13_7"), p.zw);
    // The same value goes into P_15, the control total and brutto, so these three cannot drift
    // apart.
    const Currency p15 = f.Brutto();
    kwota(QStringLiteral("P_15"), p15);
    flaga(QStringLiteral("P_16"), f.MetodaKasowa());
    flaga(QStringLiteral("P_17"), false);
    flaga(QStringLiteral("P_18"), f.OdwrotneObciazenie());
    flaga(QStringLiteral("P_18A"), f.MPP());
    for (const char* n : {"P_19", "P_20", "P_21", "P_22", "P_23"})
        flaga(QString::fromLatin1(n), false);
    auto* marza = dynamic_cast<TFaVATmarza*>(&f);
    // The three margin cases share one flag and one text; when more than one is set, works of art
    // come first, then antiques, then used goods.
    const bool m3 = marza && (f.Marza_DzielaSztuki_3_2() || f.Marza_KolekcjeAntyki_3_3() || f.Marza_Uzywane_3_1());
    flaga(QStringLiteral("P_106E_2"), marza && f.Marza_BiurPodrozy_2());
    flaga(QStringLiteral("P_106E_3"), m3);
    if (m3)
        tekst(QStringLiteral("P_106E_3A"),
              f.Marza_DzielaSztuki_3_2()      ? QStringLiteral("procedura marży - dzieła sztuki")
              : f.Marza_KolekcjeAntyki_3_3() ? QStringLiteral("procedura marży - przedmioty kolekcjonerskie i antyki")
                                             : QStringLiteral("procedura marży - towary używane"));
    // An advance invoice is ZAL even when it is also a correction, and then it gets no correction
    // fields.
    tekst(QStringLiteral("RodzajFaktury"), zaliczkowa ? QStringLiteral("ZAL") : korekta ? QStringLiteral("KOREKTA") : QStringLiteral("VAT"));
    if (korekta && !zaliczkowa) {
        tekst(QStringLiteral("PrzyczynaKorekty"), t.czystyLub(f.OpisZdarzenia(), QStringLiteral("-")));
        if (f.KorektaZbiorcza()) {
            tekst(QStringLiteral("NrFaKorygowanej"), QStringLiteral("Korekta zbiorcza"));
            // A collective correction names a period instead of one number: from SprzedazOd to the
            // sale date, or the sale date alone when no start is set.
            tekst(QStringLiteral("OkresFaKorygowanej"),
                  t.czysty(f.SprzedazOd() != 0 ? DataJPK(f.SprzedazOd()) + QStringLiteral(" - ") + DataJPK(f.DataSprzedazy())
                                               : DataJPK(f.DataSprzedazy())));
        } else if (!f.DoDokumentu().isEmpty()) {
            tekst(QStringLiteral("NrFaKorygowanej"), t.czysty(f.DoDokumentu()));
        } else {
            // The element is left out and writing goes on; the number is remembered for the
            // notice.
            bezNumeru << f.Numer();
        }
    }
    x_.writeEndElement();
    ++liczbaFaktur;
    wartoscFaktur = wartoscFaktur + p15;
    brutto.dodaj(f.Numer(), p15);
}

// Writes the rows of one invoice and adds the same signed amounts to the sums used by the final
// check.
void PisarzJPK_FA::wiersze(TFaktura& f)
{
    const bool wgBrutto = f.WgCenBrutto();
    const bool oo = f.OdwrotneObciazenie();
    // A collective correction gets no rows of the state before the correction.
    const bool przedKorekta = f.Korekta() && !f.KorektaZbiorcza();
    const QString numer = t.czysty(f.Numer());
    for (int i = 0; i < f.IlePozycji(); ++i) {
        TTowar* l = f.Pozycja(i);
        if (!l)
            continue;
        const QString nazwa = t.czysty(l->Nazwa());
        const QString jm = t.czystyLub(l->jm(), QStringLiteral("-"));
        // Writes one row. p11 is the net value and the only amount added to the control total;
        // p11a, the gross value, is written just for invoices kept in gross prices.
        auto wiersz = [&](Currency ilosc, Currency cena, Currency rabat, Currency p11, Currency p11a, Currency stawka) {
            x_.writeStartElement(QStringLiteral("FakturaWiersz"));
            tekst(QStringLiteral("P_2B"), numer);
            tekst(QStringLiteral("P_7"), nazwa);
            tekst(QStringLiteral("P_8A"), jm);
            tekst(QStringLiteral("P_8B"), IloscJPK_FA(ilosc));
            kwota(wgBrutto ? QStringLiteral("P_9B") : QStringLiteral("P_9A"), cena);
            kwota(QStringLiteral("P_10"), rabat);
            kwota(QStringLiteral("P_11"), p11);
            if (wgBrutto)
                kwota(QStringLiteral("P_11A"), p11a);
            // P_12 is left out for reverse charge and for a rate that has no text in the schema.
            const QString st = StawkaJPK_FA(stawka);
            if (!oo && !st.isEmpty())
                tekst(QStringLiteral("P_12"), st);
            x_.writeEndElement();
            ++liczbaWierszy;
            wartoscWierszy = wartoscWierszy + p11;
        };
        const Currency przed = l->WartoscPrzedKorekta();
        // A corrected line becomes two rows, the old state negated and then the new one. From 2
        // pieces at 50.00 to 1 piece: rows of -100.00 and 50.00, together -50.00. A line without
        // an old value gets the new row only.
        if (przedKorekta && !przed.isZero()) {
            const TSumyPozycji sp = l->SumyPrzedKorekta();
            // Quantity, discount and values change their sign, the unit price does not, so that
            // quantity times price still gives the negative value.
            wiersz(-l->IloscPrzedKorekta(), l->CenaPrzedKorektaPoRabacie(), -l->RabatPrzedKorektaKwotowy(),
                   wgBrutto ? -sp.Netto : -przed, -przed, l->StawkaVATPrzedKorekta());
            pozycje.dodaj(f.Numer(), -przed);
            pozycjeNetto.dodaj(f.Numer(), -sp.Netto);
            pozycjeBrutto.dodaj(f.Numer(), -sp.Brutto);
        }
        const Currency wartosc = l->Wartosc();
        wiersz(l->Ilosc(), l->CenaPoRabacie(), l->RabatKwotowy(), wgBrutto ? l->NettoNaFakturze() : wartosc, wartosc,
               l->StawkaVAT());
        pozycje.dodaj(f.Numer(), wartosc);
        pozycjeNetto.dodaj(f.Numer(), l->NettoNaFakturze());
        pozycjeBrutto.dodaj(f.Numer(), l->BruttoNaFakturze());
    }
}

// Writes the order behind an advance invoice, under the invoice's number. f.Zamowienie() must not
// be null; GenerujJPK_FA makes sure of that before writing starts.
void PisarzJPK_FA::zamowienie(TFaktura& f)
{
    TFaktura* z = f.Zamowienie();
    x_.writeStartElement(QStringLiteral("Zamowienie"));
    tekst(QStringLiteral("P_2AZ"), f.Numer());
    kwota(QStringLiteral("WartoscZamowienia"), z->Brutto());
    for (int i = 0; i < z->IlePozycji(); ++i) {
        TTowar* l = z->Pozycja(i);
        if (!l)
            continue;
        x_.writeStartElement(QStringLiteral("ZamowienieWiersz"));
        tekst(QStringLiteral("P_7Z"), l->Nazwa());
        tekst(QStringLiteral("P_8AZ"), l->jm());
        tekst(QStringLiteral("P_8BZ"), IloscJPK_FA(l->Ilosc()));
        // a line of quantity 0 has no unit price
        const Currency netto = l->NettoNaFakturze();
        // Both operands are in units, so the net value is multiplied by Scale first; a plain
        // division would lose the scale. Net 100.00 for 3 pieces gives 33.33 and further decimals.
        const Currency cena = l->Ilosc().isZero() ? Currency()
                                                  : Currency::fromUnits(RoundedMulDiv(netto.units(), Currency::Scale, l->Ilosc().units()));
        // Rounds the units to full hundreds, halves away from zero: 123450 becomes 123500 and
        // -123450 becomes -123500. The sign test is needed because integer division cuts towards
        // zero.
        kwota(QStringLiteral("P_9AZ"), Currency::fromUnits((cena.units() + (cena.units() >= 0 ? 50 : -50)) / 100 * 100));
        kwota(QStringLiteral("P_11NettoZ"), netto);
        kwota(QStringLiteral("P_11VatZ"), l->VATnaFakturze());
        const QString st = StawkaJPK_FA(l->StawkaVAT());
        if (!st.isEmpty())
            tekst(QStringLiteral("P_12Z"), st);
        x_.writeEndElement();
    }
    x_.writeEndElement();
    ++liczbaZamowien;
    wartoscZamowien = wartoscZamowien + z->Brutto();
}

QString faKwota(Currency c) { return FormatAmount(c, 2, true); }

// Shows exactly one message: unequal counts, else the list of differences, else the confirmation
// with the totals.
void sprawdzPodsumowanieJPK_FA(const PisarzJPK_FA& p, int ileDokumentow)
{
    // An invoice without a single line has an entry in brutto but none in the line sums, so it is
    // reported here.
    if (p.pozycje.ile() != p.brutto.ile() || p.pozycjeNetto.ile() != p.brutto.ile() || p.pozycjeBrutto.ile() != p.brutto.ile()) {
        MsgInfoJoin({QStringLiteral("JPK_FA nie jest kompletny."), faLinia, QStringLiteral("Ilości sum kontrolnych nie są jednakowe."),
                     faLinia, QStringLiteral("Dokumenty:"), p.brutto.ile(), QStringLiteral(" · "), QStringLiteral("Pozycje:"),
                     p.pozycje.ile(), QStringLiteral(" · "), QStringLiteral("Netto:"), p.pozycjeNetto.ile(), QStringLiteral(" · "),
                     QStringLiteral("Brutto:"), p.pozycjeBrutto.ile()});
        return;
    }
    QStringList roznice;
    for (const QString& n : p.brutto.numery()) {
        const Currency g = p.brutto.wartosc(n);
        const Currency netto = p.pozycjeNetto.wartosc(n), br = p.pozycjeBrutto.wartosc(n);
        // One matching sum is enough: with lines of 100.00 net and 123.00 gross, a document of
        // 123.00 passes through the gross sum.
        if (netto != g && br != g)
            roznice << QStringLiteral("%1 · dokument: %2 · suma wg netto: %3 · wg brutto: %4").arg(n, faKwota(g), faKwota(netto), faKwota(br));
    }
    if (!roznice.isEmpty()) {
        MsgInfoJoin({QStringLiteral("JPK_FA nie jest kompletny. Są różnice w podsumowaniach."), faLinia, roznice.join(faLinia)});
        return;
    }
    MsgInfoJoin({QStringLiteral("Sprawdziłem podsumowanie JPK_FA. Jest w porządku."), faLinia, QStringLiteral("Faktur:"),
                 ileDokumentow, QStringLiteral(" · "), QStringLiteral("Suma brutto:"), faKwota(p.wartoscFaktur), faLinia,
                 QStringLiteral("sumy"), p.brutto.ile(), QStringLiteral("dokumentów:"), faKwota(p.brutto.suma()), faLinia,
                 QStringLiteral("sumy"), p.pozycje.ile(), QStringLiteral("pozycji:"), faKwota(p.pozycje.suma()), faLinia,
                 QStringLiteral("sumy z pozycji netto:"), faKwota(p.pozycjeNetto.suma()), QStringLiteral(" · "),
                 QStringLiteral("brutto:"), faKwota(p.pozycjeBrutto.suma())});
}

} // namespace

void GenerujJPK_FA(TwoxObjectList& Items, const QString& FileName, bool /*Silent*/, TDateTime OkresOd, TDateTime OkresDo,
                   TEksport_JPK& Eksport)
{
    // The summary check comes after the file, with the cursor back.
    auto zapis = std::make_unique<TZapisPlikuJPK>();
    // Stays false when a stop ends the work early; it turns true once the whole text exists.
    Eksport.Wygenerowany = false;
    QList<TFaktura*> dokumenty;
    for (int i = 0; i < Items.Count(); ++i) {
        TFaktura* f = nullptr;
        if (faDoPliku(Items.GetItem(i), f))
            dokumenty << f;
    }
    // An advance invoice needs its order before anything is written.
    for (TFaktura* f : dokumenty)
        if (dynamic_cast<TFaZaliczkowa*>(f) && !f->Zamowienie())
            MsgErrorAbortJoin({QStringLiteral("Wygenerowanie prawidłowego JPK_FA nie jest możliwe."), faLinia,
                               QStringLiteral("Faktura zaliczkowa"), f->Numer(), QStringLiteral("musi być powiązana z zamówieniem."),
                               faLinia, QStringLiteral("Nie odnaleziono powiązanego zamówienia."), faLinia, f->NumerZamowienia()});
    TUzytkownik* u = DomyslnyUzytkownik();
    // Stands in when there is no default user or no data; it has to live as long as the reference
    // firma.
    TDane pusta;
    const TDane& firma = u && u->Dane() ? *u->Dane() : pusta;

    QByteArray xml;
    QXmlStreamWriter x(&xml);
    x.setAutoFormatting(true);
    x.writeStartDocument(QStringLiteral("1.0"));
    PisarzJPK_FA p(x, Eksport);
    p.naglowek(OkresOd, OkresDo, firma);
    for (TFaktura* f : dokumenty)
        p.faktura(*f);
    // Written directly after the heads, because wartoscFaktur is complete only then; the line and
    // order totals follow their passes for the same reason.
    x.writeStartElement(QStringLiteral("FakturaCtrl"));
    x.writeTextElement(QStringLiteral("LiczbaFaktur"), QString::number(p.liczbaFaktur));
    x.writeTextElement(QStringLiteral("WartoscFaktur"), KwotaJPK(p.wartoscFaktur));
    x.writeEndElement();
    for (TFaktura* f : dokumenty)
        p.wiersze(*f);
    x.writeStartElement(QStringLiteral("FakturaWierszCtrl"));
    x.writeTextElement(QStringLiteral("LiczbaWierszyFaktur"), QString::number(p.liczbaWierszy));
    x.writeTextElement(QStringLiteral("WartoscWierszyFaktur"), KwotaJPK(p.wartoscWierszy));
    x.writeEndElement();
    for (TFaktura* f : dokumenty)
        if (dynamic_cast<TFaZaliczkowa*>(f))
            p.zamowienie(*f);
    // Without advance invoices neither orders nor their control element are written.
    if (p.liczbaZamowien > 0) {
        x.writeStartElement(QStringLiteral("ZamowienieCtrl"));
        x.writeTextElement(QStringLiteral("LiczbaZamowien"), QString::number(p.liczbaZamowien));
        x.writeTextElement(QStringLiteral("WartoscZamowien"), KwotaJPK(p.wartoscZamowien));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();

    Eksport.TrescXML = QString::fromUtf8(xml);
    Eksport.ZamienioneZnaki = p.t.zamienione;
    Eksport.Wygenerowany = true;
    for (const QString& n : p.bezNumeru)
        MsgInfoJoin({QStringLiteral("Uwaga, dla faktury"), n, QStringLiteral("nie ma numeru faktury korygowanej.")});
    if (!p.uwagi.isEmpty())
        MsgInfoJoin({p.uwagi.join(faLinia)});
    if (p.t.zamienione > 0)
        MsgInfo(KomunikatZamienionychZnakow(p.t.zamienione));
    if (!FileName.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves an existing file as it was.
        QSaveFile plik(FileName);
        if (!plik.open(QIODevice::WriteOnly) || plik.write(xml) != xml.size() || !plik.commit())
            MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać pliku JPK_FA."), faLinia, FileName});
        // Set only after a successful commit; with an empty FileName it is not touched.
        Eksport.Plik = FileName;
    }
    // Ends the object's life before the check opens its message.
    zapis.reset();
    // Gets the number of documents, which is higher than brutto.ile() when two of them share a
    // number.
    sprawdzPodsumowanieJPK_FA(p, int(dokumenty.size()));
}
