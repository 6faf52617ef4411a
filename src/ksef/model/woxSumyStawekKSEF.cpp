#include "ksef/model/woxSumyStawekKSEF.h"

#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPodsumowanieStawek.h"

#include <QHash>

#include <functional>

namespace {

void dodajSumy(TSumaStawkiKSEF& s, const TSumyPozycji& pln, const TSumyPozycji& waluta, int znak)
{
    s.NettoPLN += pln.Netto * znak;
    s.VATPLN += pln.VAT * znak;
    s.BruttoPLN += pln.Brutto * znak;
    s.Netto += waluta.Netto * znak;
    s.VAT += waluta.VAT * znak;
    s.Brutto += waluta.Brutto * znak;
}

QString komorkiSum(const TSumyStawekKSEF& s, const TSumaStawkiKSEF& e)
{
    if (!s.Walutowa)
        return MoneyText(true, e.Netto) + u'\t' + MoneyText(true, e.VAT) + u'\t' + MoneyText(true, e.Brutto);
    const auto liczba = [](Currency c) { return NumberText(0, false, QChar(), c.toDouble()); };
    return liczba(e.Netto) + u'\t' + liczba(e.VAT) + u'\t' + MoneyText(true, e.VATPLN) + u'\t' + liczba(e.Brutto);
}

// The kind a value stands for when a correction changed the line's rate: zw and oo have one
// kind each, a positive rate its standard kind; 0 (domestic, intra-EU, export) and np (two
// kinds) have several, so sk_ stays for them.
TTypStawkiKSEF rodzajWartosci(Currency stawka)
{
    if (stawka > Currency())
        return TStawkaKSEF::Rozpoznaj(QString(), stawka);
    if (stawka == TStawkaKSEF::Stawka(skZwolniony))
        return skZwolniony;
    if (stawka == TStawkaKSEF::Stawka(skOdwrotneKraj))
        return skOdwrotneKraj;
    return sk_;
}

// Whether the kind is one of those a value of no single kind (0 or np) stands for.
bool rodzajWartosciWieloznacznej(int rodzaj, Currency stawka)
{
    if (stawka.isZero())
        return rodzaj == sk0_KR || rodzaj == sk0_WDT || rodzaj == sk0_EX;
    return stawka == TStawkaKSEF::Stawka(skNp1_UslugiPozaUE) && (rodzaj == skNp1_UslugiPozaUE || rodzaj == skNp2_UslugiUE);
}

bool bezStanuPrzed(const TTowar& t)
{
    const TSumyPozycji s = t.SumyPrzedKorekta();
    return s.Netto.isZero() && s.VAT.isZero() && s.Brutto.isZero();
}

} // namespace

TTypStawkiKSEF RodzajStawkiPrzedKorektaKSEF(const TTowar& Linia, const TTowar* LiniaKorygowana)
{
    const Currency przed = Linia.StawkaVATPrzedKorekta();
    // A line the correction added, or one with nothing before, takes nothing off any kind.
    if (przed == Linia.StawkaVAT() || bezStanuPrzed(Linia))
        return Linia.TypStawkiKSEF();
    if (const TTypStawkiKSEF r = rodzajWartosci(przed); r != sk_)
        return r;
    // The corrected invoice's own line says which of the kinds of that value it was.
    if (LiniaKorygowana && LiniaKorygowana->StawkaVAT() == przed) {
        const int r = LiniaKorygowana->TypStawkiKSEF();
        if (rodzajWartosciWieloznacznej(r, przed))
            return TTypStawkiKSEF(r);
    }
    // A line that still names such a kind had it before the correction too.
    if (rodzajWartosciWieloznacznej(Linia.TypStawkiKSEF(), przed))
        return Linia.TypStawkiKSEF();
    return sk_;
}

const TTowar* LiniaFakturyKorygowanejKSEF(const TFaktura* Korygowana, int Indeks, const TTowar& Linia)
{
    // A correction copies the corrected invoice's lines in their order: the line at the same
    // place, when it is the same goods, is the one corrected.
    if (!Korygowana || Indeks < 0 || Indeks >= Korygowana->IlePozycji())
        return nullptr;
    const TTowar* z = Korygowana->Pozycja(Indeks);
    return z && z->Nazwa() == Linia.Nazwa() ? z : nullptr;
}

void ObliczSumyStawekKSEF(TFaktura& Dokument, TSumyStawekKSEF& Sumy)
{
    Sumy = TSumyStawekKSEF();
    Sumy.IloscPozycji = Dokument.IlePozycji();
    Sumy.Walutowa = Dokument.ToJestFakturaWalutowa();
    Sumy.WgCenBrutto = Dokument.WgCenBrutto();
    Sumy.VATdlaKazdejPozycji = Dokument.VATdlaKazdejPozycji();
    Sumy.KodWaluty = Dokument.KodWaluty();
    const bool korekta = Dokument.Korekta();
    bool rodzaje[LiczbaStawekKSEF] = {};
    bool rodzajePrzed[LiczbaStawekKSEF] = {};
    const auto blad = [&Sumy](const TTowar& linia, Currency stawka) {
        ++Sumy.IloscBledow;
        AddLineJoined(Sumy.Bledy, {QStringLiteral("Nie rozpoznałem stawki VAT dla KSEF. Coś jest nie tak z danymi."), stawka,
                                   WrapInParentheses(linia.StawkaVATstr()), linia.IdStawkiKSEF()});
    };
    const TFaktura* korygowana = korekta ? Dokument.FakturaKorygowana() : nullptr;
    QHash<const TTowar*, int> rodzajPrzed;
    for (int i = 0; i < Dokument.IlePozycji(); ++i) {
        const TTowar* linia = Dokument.Pozycja(i);
        if (!linia)
            continue;
        const int rodzaj = linia->TypStawkiKSEF();
        if (rodzaj == sk_) {
            blad(*linia, linia->StawkaVAT());
            continue;
        }
        rodzaje[rodzaj] = true;
        if (!korekta)
            continue;
        // A former rate of no kind would drop the amounts taken off, or file them under a
        // wrong field: reported like a line's own.
        const int przed = RodzajStawkiPrzedKorektaKSEF(*linia, LiniaFakturyKorygowanejKSEF(korygowana, i, *linia));
        rodzajPrzed.insert(linia, przed);
        if (przed != sk_) {
            rodzajePrzed[przed] = true;
            continue;
        }
        const Currency stawka = linia->StawkaVATPrzedKorekta();
        if (rodzajWartosci(stawka) == sk_ && (stawka.isZero() || stawka == TStawkaKSEF::Stawka(skNp1_UslugiPozaUE))) {
            ++Sumy.IloscBledow;
            AddLineJoined(Sumy.Bledy, {QStringLiteral("Nie rozpoznałem stawki KSEF sprzed korekty pozycji"), linia->Nazwa(),
                                       WrapInParentheses(VatRateText(stawka)),
                                       stawka.isZero() ? QStringLiteral("- stawka 0% może być krajowa, WDT albo eksportem,")
                                                       : QStringLiteral("- stawka np może być usługą poza UE albo w UE,"),
                                       QStringLiteral("a faktura korygowana nie wskazuje, która to była.")});
        } else
            blad(*linia, stawka);
    }
    // Each kind's sums are the document's own per-rate rows over that kind's lines: the same
    // VAT rounding (per line or on the summary), discount and conversion into złoty, so the
    // e-invoice, the VAT register and the document's totals agree to the grosz. A correction
    // states the difference per rate: the amounts after it under the line's kind, those before
    // it taken off under the kind of the rate they had, so a line moved from 8 % to 23 % adds
    // its new amounts to 23 % and takes its old ones off 8 %.
    const auto dodajWiersze = [&Dokument](TSumaStawkiKSEF& e, const std::function<bool(const TTowar&)>& filtr, bool przed) {
        TwoxObjectList wiersze;
        const struct Zwolnij {
            TwoxObjectList& l;
            ~Zwolnij() { l.FreeAll(); }
        } zwolnij{wiersze};
        Dokument.PodsumujPozycje(wiersze, filtr);
        for (int i = 0; i < wiersze.Count(); ++i)
            if (auto* r = dynamic_cast<TPodsumowanieStawek*>(wiersze.GetItem(i))) {
                if (przed)
                    dodajSumy(e, {r->PrzedKorektaNetto, r->PrzedKorektaVAT, r->PrzedKorektaBrutto},
                              {r->WalutaNettoPrzedKorekta, r->WalutaVATPrzedKorekta, r->WalutaBruttoPrzedKorekta}, -1);
                else
                    dodajSumy(e, {r->Netto, r->VAT, r->Brutto}, {r->WalutaNetto, r->WalutaVAT, r->WalutaBrutto}, 1);
            }
    };
    for (int k = 1; k < LiczbaStawekKSEF; ++k) {
        TSumaStawkiKSEF& e = Sumy.Stawki[k];
        if (rodzaje[k])
            dodajWiersze(e, [k](const TTowar& t) { return t.TypStawkiKSEF() == k; }, false);
        if (rodzajePrzed[k])
            dodajWiersze(e, [k, &rodzajPrzed](const TTowar& t) { return rodzajPrzed.value(&t, sk_) == k; }, true);
    }
    ZaokraglijSumyStawekKSEF(Sumy);
    SumujRazemStawekKSEF(Sumy);
    Sumy.Obliczone = true;
}

void ZaokraglijSumyStawekKSEF(TSumyStawekKSEF& Sumy)
{
    for (TSumaStawkiKSEF& e : Sumy.Stawki)
        for (Currency* c : {&e.NettoPLN, &e.VATPLN, &e.BruttoPLN, &e.Netto, &e.VAT, &e.Brutto})
            *c = RoundMoney(*c);
}

void SumujRazemStawekKSEF(TSumyStawekKSEF& Sumy)
{
    Sumy.Razem = TSumaStawkiKSEF();
    for (TSumaStawkiKSEF& e : Sumy.Stawki) {
        e.Uzyta = !(e.NettoPLN.isZero() && e.VATPLN.isZero() && e.BruttoPLN.isZero() && e.Netto.isZero() &&
                    e.VAT.isZero() && e.Brutto.isZero());
        Sumy.Razem.NettoPLN += e.NettoPLN;
        Sumy.Razem.VATPLN += e.VATPLN;
        Sumy.Razem.BruttoPLN += e.BruttoPLN;
        Sumy.Razem.Netto += e.Netto;
        Sumy.Razem.VAT += e.VAT;
        Sumy.Razem.Brutto += e.Brutto;
    }
}

bool OpisSumStawekKSEF(const TSumyStawekKSEF& Sumy, QStringList& Linie)
{
    Linie.clear();
    if (!Sumy.Obliczone)
        return false;
    const QString kod = Sumy.KodWaluty;
    Linie << (Sumy.Walutowa ? QStringList{QStringLiteral("Stawka"), QStringLiteral("Netto ") + kod,
                                          QStringLiteral("VAT ") + kod, QStringLiteral("VAT PLN"),
                                          QStringLiteral("Brutto ") + kod}
                            : QStringList{QStringLiteral("Stawka"), QStringLiteral("Netto"), QStringLiteral("VAT"),
                                          QStringLiteral("Brutto")})
                 .join(u'\t');
    for (int k = 1; k < LiczbaStawekKSEF; ++k)
        if (Sumy.Stawki[k].Uzyta)
            Linie << TStawkaKSEF::Kod(k) + u'=' + komorkiSum(Sumy, Sumy.Stawki[k]);
    if (Sumy.IloscPozycji == 0) {
        Linie << QStringLiteral("Faktura będzie pusta. Nie ma żadnych pozycji.");
    } else {
        // kind by kind: what the invoice holds, then what to mind for it
        QString uwagi;
        for (int k = 1; k < LiczbaStawekKSEF; ++k) {
            if (!Sumy.Stawki[k].Uzyta)
                continue;
            if (k >= sk4_taxi)
                AppendSep(uwagi, QStringLiteral("Faktura zawiera stawkę KSEF ") + TStawkaKSEF::Nazwa(k) + u'.',
                          QStringLiteral(" "));
            QString o;
            switch (k) {
            case sk0_WDT: case skNp2_UslugiUE: case skOSS: o = QStringLiteral("Kontrahent powinien być z UE."); break;
            case sk0_EX: case skNp1_UslugiPozaUE: o = QStringLiteral("Kontrahent powinien być spoza UE."); break;
            case skZwolniony: o = QStringLiteral("Pamiętaj o opisie zwolnienia w polach P_19ABC."); break;
            case skOdwrotneKraj: o = QStringLiteral("Pamiętaj o ozznaczeniu w polu P_18."); break;
            default: break;
            }
            AppendSep(uwagi, o, QStringLiteral(" "));
        }
        Linie << (uwagi.isEmpty() ? QStringLiteral("To będzie faktura w standardowych stawkach VAT.") : uwagi);
        Linie << QStringLiteral("RAZEM=") + komorkiSum(Sumy, Sumy.Razem);
    }
    if (Sumy.IloscBledow > 0) {
        Linie << PluralText(Sumy.IloscBledow, QStringLiteral("błąd"), QStringLiteral("błędy"), QStringLiteral("błędów"));
        Linie << Sumy.Bledy.split(QStringLiteral("\r\n"));
    }
    if (Sumy.WgCenBrutto)
        Linie << (Sumy.VATdlaKazdejPozycji ? QStringLiteral("VAT liczony od wartości brutto, dla każdej pozycji odrębnie.")
                                           : QStringLiteral("VAT liczony od wartości brutto, od sumy faktury."));
    else
        Linie << (Sumy.VATdlaKazdejPozycji ? QStringLiteral("VAT liczony od netto, dla każdej pozycji odrębnie.")
                                           : QStringLiteral("VAT liczony od netto, od sumy faktury."));
    if (Sumy.VATdlaKazdejPozycji)
        Linie << QStringLiteral("VAT obliczony dla każdej pozycji.");
    return true;
}

QString TekstSumStawekKSEF(const TSumyStawekKSEF& Sumy)
{
    QStringList linie;
    if (!OpisSumStawekKSEF(Sumy, linie))
        return QString();
    QString tekst;
    for (QString l : linie)
        tekst += l.replace(u'=', u'\t') + QStringLiteral("\r\n");
    return tekst;
}

TSumyStawekKSEF SumyStawekKSEF(TFaktura& Dokument)
{
    TSumyStawekKSEF s;
    ObliczSumyStawekKSEF(Dokument, s);
    return s;
}

QString TekstSumStawekKSEF(TFaktura& Dokument) { return TekstSumStawekKSEF(SumyStawekKSEF(Dokument)); }
