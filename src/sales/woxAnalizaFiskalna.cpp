/*
 * Decides whether a document may go to the fiscal printer, sorts sales documents into lettered
 * schemes, and totals a period by scheme. Fiscalising runs from FiskalizujFakture through
 * SprawdzFiskalizowalnosc and the user's consent to FiskalizujDokument. For the analysis,
 * SchematFiskalny picks a scheme, whose letter, text and flags come from one table, and
 * TPodsumowanieFiskalne splits a document's amounts by VAT letter. TAnalizaFiskalna does all its
 * work in the constructor: it collects, groups, sorts and then sums, so its totals are ready once
 * it exists.
 */
#include "sales/woxAnalizaFiskalna.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "core/woxNazwyKlas.h"
#include "documents/woxPodsumowanieStawek.h"
#include "sales/woxLaczeFiskalne.h"
#include "sales/woxParagony.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxKsiegowanieDokumentu.h"

#include <algorithm>

namespace {

constexpr int opcjaBrakDrukarki = 141;
const Currency kProgFakturyUproszczonej = Currency::fromUnits(450 * Currency::Scale);
const QString kCrLfA = QStringLiteral("\r\n");

struct OpisSchematuFiskalnego {
    const char16_t* litera;
    const char16_t* opis;
    bool ro, fp, jpk;
};

// A scheme's number is the row's index, so the rows must stay in the order of the TSchematFiskalny
// values; a row put in the middle would shift the letters and flags of all later schemes. The
// letters skip from H to J, so a letter cannot be computed from the number.
const OpisSchematuFiskalnego kSchematy[] = {
    {u"?", u"- nieokreślony", false, false, false},
    {u"A", u"paragon bez NIP", true, false, false},
    {u"B", u"paragon NIP (faktura upr.)", true, false, true},
    {u"C", u"paragon z NIP", true, false, false},
    {u"D", u"faktura os. fiz. z fisk.", true, true, true},
    {u"E", u"faktura VAT dla firmy KSEF", false, false, true},
    {u"F", u"faktura firma z fisk. KSEF", true, true, true},
    {u"G", u"FP os. fiz.", false, false, false},
    {u"H", u"FP do faktury upr.", false, false, true},
    {u"J", u"FP dla firmy KSEF", false, false, false},
    {u"K", u"faktura os. fiz. bez fisk.", false, false, true},
};

const OpisSchematuFiskalnego& opisSchematu(int s)
{
    // Row 0 also serves numbers outside the table: with 11 rows, both -1 and 11 give "?" with all
    // flags false.
    return s >= 0 && s < int(std::size(kSchematy)) ? kSchematy[s] : kSchematy[0];
}

int indeksLitery(QChar c)
{
    const int i = c.unicode() - u'A';
    // Only capital A to G map to 0 to 6; H would give 7 and a small a 32, and both become -1.
    return i >= 0 && i < 7 ? i : -1;
}

bool wOkresie(TDateTime d, TDateTime od, TDateTime do_)
{
    // The casts drop the time of day, so both end days count whole: 45000.75 still falls in a
    // period ending on 45000. A zero date is in no period, even one that starts at zero.
    const int dzien = int(d);
    return dzien != 0 && dzien >= int(od) && dzien <= int(do_);
}

} // namespace

// ---- Whether and how a document is fiscalised ----

TFiskalizowalny SprawdzFiskalizowalnosc(const TFaktura& d)
{
    auto powod = [](const char16_t* tekst) { return TFiskalizowalny{false, QString::fromUtf16(tekst)}; };
    // The first failed condition gives the reason, so the order decides what the user reads. The
    // document's own state is tested before the printer settings, which are read only when all
    // else allows fiscalising.
    if (d.Zafiskalizowana())
        return powod(u"Faktura już była fiskalizowana.");
    if (int(d.DataWystawienia()) != int(Date()))
        return powod(u"Data wystawienia inna niż dzisiaj.");
    if (d.Brutto() <= Currency())
        return powod(u"Niedodatnia wartość brutto.");
    if (!d.WgCenBrutto())
        return powod(u"Nie w cenach brutto.");
    if (!d.VATdlaKazdejPozycji())
        return powod(u"Brak VAT dla każdej pozycji.");
    if (!d.GlobalnyRabatProc().isZero())
        return powod(u"Nieobsługiwany rabat globalny.");
    if (d.Korekta())
        return powod(u"Korekta.");
    if (d.Waluta() != 0)
        return powod(u"Waluta inna niż złoty.");
    const TUstawieniaLacza u = TUstawieniaLacza::Czytaj();
    // One enabled printer link is enough, but the option overrides both and rules the printer out
    // even when a link is set.
    if (!(u.Novitus || u.Posnet) || Ustawienia()->GetBool(opcjaBrakDrukarki))
        return powod(u"Brak drukarki fiskalnej");
    return TFiskalizowalny{true, QString()};
}

bool MozeBycFiskalizowana(const TFaktura& Dokument) { return SprawdzFiskalizowalnosc(Dokument).Mozna; }

bool FiskalizujFakture(TFaktura& d)
{
    // SprawdzFiskalizowalnosc would catch this as well, but with a bare reason; the earlier test
    // can show the receipt number, the time and the steps for trying again.
    if (d.Zafiskalizowana())
        MsgErrorAbortJoin({QStringLiteral("Ten dokument już został zafiskalizowany."), kCrLfA, d.NrParagonuFiskalnego(),
                           DateTimeText(1, d.DataGodzinaFiskalizacji()), kCrLfA,
                           QStringLiteral("Jeśli fiskalizacja się nie powiodła:"), kCrLfA,
                           QStringLiteral("1. Przejdź do edycji tego dokumentu"), kCrLfA,
                           QStringLiteral("2. Usuń opcję Zafiskalizowana"), kCrLfA,
                           QStringLiteral("3. Spróbuj ponownie zafiskalizować")});
    const TFiskalizowalny f = SprawdzFiskalizowalnosc(d);
    if (!f.Mozna)
        MsgErrorAbortJoin({QStringLiteral("Nie można zafiskalizować tego dokumentu."), kCrLfA, NazwaKlasyPolska(d), d.Numer(),
                           kCrLfA, f.Powod});
    // Declining returns false without an error, unlike the refusals above, which abort.
    if (!MsgAskJoin({QStringLiteral("Czy na pewno chcesz zafiskalizować tę fakturę?"), kCrLfA, NazwaKlasyPolska(d), d.Numer(),
                     kCrLfA,
                     QStringLiteral("Faktura taka powinna zostać oznaczona kodem GTU FP, co wpłynie na jej sposób "
                                    "księgowania."),
                     QStringLiteral("Faktura FP nie będzie widoczna w module Rejestr sprzedaży.")}))
        return false;
    // the link then asks its own question with the document's number and totals
    return FiskalizujDokument(d, dynamic_cast<const TParFiskalny*>(&d) != nullptr, false);
}

TSchematFiskalny SchematFiskalny(const TFaktura& d)
{
    if (!d.DokSprzedazy())
        return schemat_brak;
    // A NIP made only of spaces counts as none. The limit itself still belongs to the lower group:
    // a receipt with a NIP for 450.00 gets scheme B, one for 450.01 gets C.
    const bool nip = !d.NIPnabywcy().trimmed().isEmpty();
    const bool ponad450 = d.Brutto() > kProgFakturyUproszczonej;
    // The order of the tests matters: a receipt is settled first, then an invoice tied to a
    // receipt by its GUID. Such an invoice gets G, H or J whether or not it is marked as
    // fiscalised; that mark only decides among the remaining invoices.
    if (dynamic_cast<const TParFiskalny*>(&d))
        return !nip ? schemat_A_Paragon_bezNIP : ponad450 ? schemat_C_Paragon_NIP_ponad450 : schemat_B_Paragon_NIP_do450_FaUpr;
    if (!d.GUID_Paragonu().isEmpty())
        return !nip ? schemat_G_Faktura_do_paragonu_osFiz
                    : ponad450 ? schemat_J_Faktura_do_paragonu_zNIP_ponad450 : schemat_H_Faktura_do_paragonu_zNIP_do450;
    if (nip)
        return d.Zafiskalizowana() ? schemat_F_Faktura_firma_fiskalizowana : schemat_E_Faktura_platnikVAT_bezFisk;
    return d.Zafiskalizowana() ? schemat_D_Faktura_osFiz : schemat_K_Faktura_osFiz_bezFisk;
}

QString LiteraSchematu(int s) { return QString::fromUtf16(opisSchematu(s).litera); }
QString OpisSchematu(int s) { return QString::fromUtf16(opisSchematu(s).opis); }
bool SchematJestRO(int s) { return opisSchematu(s).ro; }
bool SchematJestFP(int s) { return opisSchematu(s).fp; }
bool SchematJestJPK(int s) { return opisSchematu(s).jpk; }
// Of the receipts, B is left out: its own description in the table already calls it a simplified
// invoice.
bool MoznaWystawicFakture(int s) { return s == schemat_A_Paragon_bezNIP || s == schemat_C_Paragon_NIP_ponad450; }

// ---- One document's letters ----

TPodsumowanieFiskalne::TPodsumowanieFiskalne(TFaktura& d)
{
    TwoxObjectList* stawki = d.PodsumowanieStawek();
    // A document without a rate summary skips the loop and adds nothing to any letter.
    for (int i = 0; stawki && i < stawki->Count(); ++i) {
        auto* s = dynamic_cast<TPodsumowanieStawek*>(stawki->GetItem(i));
        if (!s)
            continue;
        const QString litera = s->LiteraVAT();
        // Rates whose letter is empty, longer than one character or outside A to G are passed
        // over, so they are missing from the Razem totals too.
        const int k = litera.size() == 1 ? indeksLitery(litera[0]) : -1;
        if (k < 0)
            continue;
        // Only the change made by a correction counts: 80.00 net after and 100.00 before adds
        // -20.00 to the letter.
        litery_[k].Netto += s->Netto - s->PrzedKorektaNetto;
        litery_[k].VAT += s->VAT - s->PrzedKorektaVAT;
        litery_[k].Brutto += s->Brutto - s->PrzedKorektaBrutto;
    }
}

const TKwotyLitery& TPodsumowanieFiskalne::Litera(QChar c) const
{
    // The result is a reference, so an unknown letter needs a zero that outlives the call. For a
    // known letter the reference points into this object and must not be kept longer than it.
    static const TKwotyLitery zero{};
    const int k = indeksLitery(c);
    return k < 0 ? zero : litery_[k];
}

Currency TPodsumowanieFiskalne::RazemNetto() const
{
    Currency s;
    for (const auto& l : litery_)
        s += l.Netto;
    return s;
}

Currency TPodsumowanieFiskalne::RazemVAT() const
{
    Currency s;
    for (const auto& l : litery_)
        s += l.VAT;
    return s;
}

Currency TPodsumowanieFiskalne::RazemBrutto() const
{
    Currency s;
    for (const auto& l : litery_)
        s += l.Brutto;
    return s;
}

// ---- The analysis of a period ----

Currency TAnalizaElement::SumaNetto() const
{
    Currency s;
    for (Currency c : Netto)
        s += c;
    return s;
}

Currency TAnalizaElement::SumaVAT() const
{
    Currency s;
    for (Currency c : VAT)
        s += c;
    return s;
}

void TAnalizaFiskalna::ZbierzDoKsiegowania(int NumerBazy, TDateTime Od, TDateTime Do, QList<TFaktura*>& Lista)
{
    // Found documents are appended and Lista is not cleared, so calls for several bases build one
    // list; a base that is missing adds nothing. The list holds the bases' own objects, not
    // copies.
    TBazaX1* baza = BazaX1WgNumeru(NumerBazy);
    if (!baza)
        return;
    auto jedna = [&](TBazaX1* b) {
        for (int i = 0; i < b->Count(); ++i) {
            auto* d = dynamic_cast<TFaktura*>(b->GetItem(i));
            if (!d || d->GetUsuniety())
                continue;
            // the dates the book and the VAT register take the document under, so the analysis of a
            // month holds what they hold; a document with no such date yet counts by its issue
            TDateTime kpir = DataKsiegowaniaKPiR(*d);
            TDateTime vat = DataKsiegowaniaVAT(*d);
            if (kpir == 0)
                kpir = d->DataWystawienia();
            if (vat == 0)
                vat = d->DataWystawienia();
            // Either date is enough, and the single test appends the document once even when both
            // fit. One booked on 31 January with VAT on 2 February therefore appears in the
            // analysis of both months.
            if (wOkresie(kpir, Od, Do) || wOkresie(vat, Od, Do))
                Lista.append(d);
        }
    };
    jedna(baza);
    // The additional files of the base are searched by the same rule, and entries without an open
    // base are passed over.
    for (const auto& e : baza->PlikiDodatkowe())
        if (e.Baza)
            jedna(e.Baza);
}

TAnalizaFiskalna::TAnalizaFiskalna(TDateTime Od, TDateTime Do) : DataOd(Od), DataDo(Do)
{
    TKlepsydra klepsydra;
    for (int numer : {BazaFakturNumer, int(baza_Zaliczki), int(baza_ParagonyFiskalne)})
        ZbierzDoKsiegowania(numer, Od, Do, Dokumenty);
    for (TFaktura* d : Dokumenty) {
        // Duplicates are left out of the counts and amounts but stay in Dokumenty.
        if (d->Duplikat())
            continue;
        const TSchematFiskalny s = SchematFiskalny(*d);
        auto it = std::find_if(Elementy.begin(), Elementy.end(), [s](const TAnalizaElement& e) { return e.Schemat == s; });
        // A group is made when its first document turns up, so schemes without documents have no
        // row.
        if (it == Elementy.end()) {
            TAnalizaElement e;
            e.Schemat = s;
            e.Litera = LiteraSchematu(s);
            e.Opis = OpisSchematu(s);
            e.JestRO = SchematJestRO(s);
            e.JestFP = SchematJestFP(s);
            e.JestJPK = SchematJestJPK(s);
            Elementy.append(e);
            // Appending can move the list's storage and invalidate iterators, so the position is
            // taken anew before the counting below uses it.
            it = Elementy.end() - 1;
        }
        ++it->Ilosc;
        // the amounts as the books take them, rounded per document, so the analysis agrees with them
        it->DoPIT += DoKsiazkiDokumentu(*d);
        it->DoVAT += DoVATDokumentu(*d);
        it->DoNK += DoNieksiegowaniaDokumentu(*d);
        const TPodsumowanieFiskalne p(*d);
        for (int k = 0; k < 7; ++k) {
            const TKwotyLitery& l = p.Litera(QChar(u'A' + k));
            it->Netto[k] += l.Netto;
            it->VAT[k] += l.VAT;
        }
    }
    // Sorting waits until all groups are filled. The question mark comes before the letters, so
    // documents without a scheme head the list.
    std::sort(Elementy.begin(), Elementy.end(), [](const TAnalizaElement& a, const TAnalizaElement& b) {
        return a.Litera.compare(b.Litera, Qt::CaseInsensitive) < 0;
    });
    for (const TAnalizaElement& e : Elementy) {
        SumaNetto += e.SumaNetto();
        SumaVAT += e.SumaVAT();
        SumaBrutto += e.SumaBrutto();
        SumaDoPIT += e.DoPIT;
        SumaDoVAT += e.DoVAT;
        SumaDoNK += e.DoNK;
        // The three flags are independent, so the same group can count in several totals: VAT of
        // 23.00 under scheme D goes into VatFP, VatRO and VatJPK, while scheme G goes into none.
        // These totals therefore need not add up to SumaVAT.
        if (e.JestFP) {
            IloscFP += e.Ilosc;
            VatFP += e.SumaVAT();
        }
        if (e.JestRO) {
            IloscRO += e.Ilosc;
            VatRO += e.SumaVAT();
        }
        if (e.JestJPK) {
            IloscJPK += e.Ilosc;
            VatJPK += e.SumaVAT();
        }
    }
}
