/*
 * Carries the decisions behind the VAT register's windows, while the windows and the JPK_V7 writer
 * themselves are reached through two global hook tables. A month opens its windows through
 * MiesiacVATHooks and a JPK file is written through OknoJPKHooks, so these must be filled before
 * such calls can work. The other functions work on the month and its entries without a display:
 * they build the declaration grid, list a year's months, filter, colour and sort entries, and turn
 * a simple entry into a full row. A refused operation ends in an abort message; a declined
 * question returns false.
 */
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxZasysanieKsiazki.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "documents/woxDokumentyWybor.h"
#include "registers/algoKSEF.h"
#include "registers/algoPodatkowe.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "tax/woxZasysanieVAT.h"

#include <algorithm>

// The members are empty std::function objects until someone assigns them. Calling an empty one
// throws std::bad_function_call, so the code below tests the member before each call.
TMiesiacVATHooks MiesiacVATHooks;
TOknoJPKHooks OknoJPKHooks;

namespace {

const QString oknaVatLinia = QStringLiteral("\r\n");

} // namespace

// ---- The month's windows ----

bool TMiesiacVAT::EdytujProsto()
{
    if (!MiesiacVATHooks.OknoMiesiaca)
        FunkcjaNiedostepna(QStringLiteral("Rejestr VAT - Miesiąc"));
    return MiesiacVATHooks.OknoMiesiaca(*this);
}

bool TMiesiacVAT::PokazJPK()
{
    if (!MiesiacVATHooks.OknoJPK)
        FunkcjaNiedostepna(QStringLiteral("JPK z deklaracją"));
    return MiesiacVATHooks.OknoJPK(*this);
}

bool TMiesiacVAT::PokazZasysanie()
{
    // The check runs ahead of both paths, so neither the window nor the question appears before it
    // has passed.
    SprawdzZasysanie();
    // the pull-in window when the program has one; without it every kind at once, after a question
    if (ZasysanieHooks.OknoVAT)
        return ZasysanieHooks.OknoVAT(*this, 0);
    if (!MsgAskJoin({QStringLiteral("Czy zassać do miesiąca"), NazwaMiesiaca(),
                     QStringLiteral("dokumenty sprzedaży, zakupów, kosztów i raporty fiskalne?")}))
        return false;
    TWynikZasysaniaVAT w;
    // The action constants are bit positions, joined here to ask for sorting, recalculation and
    // the summary in one pull. The mask is cut to quint8, so an action numbered 8 or higher would
    // be lost.
    ZassijMiesiacVAT(*this, RodzajeZrodel(), quint8((1u << zvPosortuj) | (1u << zvPrzelicz) | (1u << zvPodsumowanie)), w);
    return true;
}

void GenerujJPK_V7(TMiesiacVAT& miesiac, const TZlecenieJPK_V7& zlecenie, TWynikJPK_V7& wynik)
{
    // Reset before the hook test, so that a reused result object cannot show the XML or error of
    // an earlier run when this one stops early.
    wynik = TWynikJPK_V7();
    if (!OknoJPKHooks.GenerujJPK_V7)
        FunkcjaNiedostepna(QStringLiteral("Generowanie pliku JPK_V7"));
    OknoJPKHooks.GenerujJPK_V7(miesiac, zlecenie, wynik);
}

// ---- Declaration rows ----

QList<TWierszDeklaracjiVAT> WierszeDeklaracjiVAT(TMiesiacVAT& m)
{
    // Register column: 'k' the computed field, 's' the stored one (fields the register cannot
    // compute), '-' none.
    struct TOpisWiersza {
        int netto, vat;
        const char* opis;
        // Shown as text only: nothing here evaluates it, and the totals come from the month's
        // fields. A changed total needs this text changed by hand.
        const char* formula;
        char rejestr;
    };
    static const TOpisWiersza wiersze[] = {
        {10, 0, "Sprzedaż ZW", nullptr, 'k'},
        {11, 0, "Dostawa usług UE", nullptr, 'k'},
        {12, 0, "Dostawa usług UE", nullptr, 'k'},
        {13, 0, "Sprzedaż 0%", nullptr, 'k'},
        {14, 0, "Sprzedaż 0% kraj art. 129", nullptr, 'k'},
        {15, 16, "Sprzedaż 5%", nullptr, 'k'},
        {17, 18, "Sprzedaż 8%", nullptr, 'k'},
        {19, 20, "Sprzedaż 23%", nullptr, 'k'},
        {21, 0, "WDT sprzedaż UE", nullptr, 'k'},
        {22, 0, "Sprzedaż eksport", nullptr, 'k'},
        {23, 24, "WNT nabycie UE", nullptr, 'k'},
        {25, 26, "Import proc.upr. ", nullptr, 'k'},
        {27, 28, "Import usług", nullptr, 'k'},
        {29, 30, "Import usług art. 28b", nullptr, 'k'},
        {31, 32, "O.o. nabywca ", nullptr, 'k'},
        {0, 33, "Spis z natury należny", nullptr, 'k'},
        {0, 34, "Odliczenie kasy fiskalne", nullptr, 'k'},
        {0, 35, "Odliczenie środki transportu", nullptr, 'k'},
        {0, 36, "Paliwa", nullptr, 'k'},
        {0, 360, "Podatek za niezwrócone kaucje", nullptr, 's'},
        {37, 0, "Razem podstawa opodatkowania", "10+11+13+15+17+19+21+22+23+25+27+29+31", 's'},
        {0, 38, "Razem podatek należny", "16+18+20+24+26+28+30+32+33+34 -35-36-360", 'k'},
        {0, 39, "Z przeniesienia", nullptr, 'k'},
        {40, 41, "Zakupy środki trwałe", nullptr, 'k'},
        {42, 43, "Zakupy towary pozostałe", nullptr, 'k'},
        {0, 44, "Korekta podatku - ŚT", nullptr, 'k'},
        {0, 45, "Korekta podatku - towary", nullptr, 'k'},
        {0, 46, "Korekta - art. 81a ust. 1 (-)", nullptr, 'k'},
        {0, 47, "Korekta - art. 81a ust. 4 (+)", nullptr, 'k'},
        {0, 48, "Razem podatek naliczony", "39+41+43+44+45+46+47", 'k'},
        {0, 49, "Zakup kasy fisk. do odliczenia", nullptr, 's'},
        {0, 50, "Zaniechanie poboru", nullptr, 's'},
        {0, 51, "Podatek do zapłaty", nullptr, 'k'},
        {0, 52, "Zakup kasy fisk. zwrot przen.", nullptr, 's'},
        {0, 53, "Nadwyżka podatku naliczonego", nullptr, 'k'},
        {0, 54, "Nadwyżka - do zwrotu", nullptr, 's'},
        {0, 60, "61 Do zaliczenia ", nullptr, 's'},
        {0, 62, "Do przeniesienia", nullptr, 'k'},
        {68, 69, "Suma korekt w P_15-P_20", nullptr, '-'},
    };
    QList<TWierszDeklaracjiVAT> wynik;
    for (const TOpisWiersza& o : wiersze) {
        TWierszDeklaracjiVAT w;
        w.PoleNetto = o.netto;
        w.PoleVAT = o.vat;
        w.Opis = QString::fromUtf8(o.opis);
        if (o.vat == 60)
            w.Opis += m.GetMegaString(10);   // the text of field 61 follows with no separator
        if (o.formula)
            w.Opis = JoinValues(QStringLiteral(" "), {w.Opis, WrapInParentheses(QString::fromLatin1(o.formula))});
        // For the row 19/20 marked 'k', the register side is PoleWyliczone(19) and the file side
        // PoleZapisane(19), so the tick compares two sources. In an 's' row both sides read the
        // same stored field and agree whenever it is not zero. A missing field or a '-' row gives
        // zero, which never earns a tick.
        auto rejestr = [&](int pole) {
            if (!pole || o.rejestr == '-')
                return Currency();
            return o.rejestr == 's' ? m.PoleZapisane(pole) : m.PoleWyliczone(pole);
        };
        w.RejestrNetto = rejestr(o.netto);
        w.RejestrVAT = rejestr(o.vat);
        w.JPKNetto = o.netto ? m.PoleZapisane(o.netto) : Currency();
        w.JPKVAT = o.vat ? m.PoleZapisane(o.vat) : Currency();
        wynik << w;
    }
    return wynik;
}

// ---- Months window ----

bool PrzelaczRozliczenieKwartalne(TMiesiacVAT& m)
{
    if (m.Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Nie możesz zmienić ustawienia miesiąca "), m.NazwaMiesiaca(), QStringLiteral("!"),
                           oknaVatLinia, QStringLiteral("Miesiąc jest zamknięty!")});
    if (!MsgAskJoin({QStringLiteral("Czy przełączyć "), m.NazwaMiesiaca(), QStringLiteral(" na rozliczenie "),
                     m.Kwartalny() ? QStringLiteral("miesięczne") : QStringLiteral("kwartalne"), QStringLiteral("?"), oknaVatLinia,
                     QStringLiteral("Wszystkie miesiące danego kwartału muszą mieć to samo ustawienie.")}))
        return false;
    // Only this month is flipped. The other months of the quarter keep their setting, and the user
    // has to switch them one by one.
    m.SetKwartalny(!m.Kwartalny());
    return true;
}

QList<TMiesiacVAT*> MiesiaceVATRoku(int rok)
{
    // MiesiacRoku is called for its side effect: it makes the missing months, so the scan of the
    // store below finds all twelve.
    for (int mm = 1; mm <= 12; ++mm)
        TMiesiacVAT::MiesiacRoku(rok, mm);
    QList<TMiesiacVAT*> wynik;
    TBazaX1* baza = BazaRejestruVAT();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* m = dynamic_cast<TMiesiacVAT*>(baza->GetItem(i));
        if (m && !m->GetUsuniety() && !m->Roczny() && m->RR() == rok)
            wynik << m;
    }
    // The sort is stable, so records that the comparison holds equal keep their order from the
    // store.
    std::stable_sort(wynik.begin(), wynik.end(), [](TMiesiacVAT* a, TMiesiacVAT* b) {
        return TwoxMiesiacPodatkowy::PorownajMiesiace(a, b) < 0;
    });
    return wynik;
}

// ---- Month window ----

bool WpisWWidokuVAT(TWoxBaseObject* o, int widok)
{
    // A row is placed by its own output and input flags, a simple entry by its amounts. A simple
    // entry with no tax on either side therefore shows in view 0 only, and a view number other
    // than 0, 1 or 2 matches nothing.
    if (auto* r = dynamic_cast<TWierszVAT*>(o))
        return widok == 0 || (widok == 1 && r->WierszNaleznego()) || (widok == 2 && r->WierszNaliczonego());
    if (auto* w = dynamic_cast<TWpisVAT*>(o))
        return widok == 0 || (widok == 1 && !w->VATNalezny().isZero()) || (widok == 2 && !w->VATNaliczony().isZero());
    return false;
}

bool OznaczenieKSEFWierszaPoprawne(const TWierszVAT& w)
{
    // A KSeF number decides alone and the flags are then not looked at. Without one the flags are
    // added up: OFF with DI gives 2 and no flag gives 0, and both fail.
    if (!w.NumerFakturyKSEF().trimmed().isEmpty())
        return PoprawnyNumerKSEF(w.NumerFakturyKSEF().trimmed());
    return int(w.OFF()) + int(w.BFK()) + int(w.DI()) == 1;
}

bool OznaczenieKSEFWpisuPoprawne(const TWpisVAT& w)
{
    // Even a malformed number passes here; its format is judged separately, for column 5 of the
    // grid.
    return !w.NumerFakturyKSEF().trimmed().isEmpty() || w.DI() || w.BFK() || w.OFF();
}

namespace {

bool vatNIPZKreskami(const QString& nip) { return nip.contains(QLatin1Char('-')) && SprawdzNIP(nip); }

bool vatZRaportuFiskalnego(TwoxWpisPodatkowy& w)
{
    TWoxCommonObject* d = w.GetDokument();
    return d && JestKlasyONazwieTax(d, "TRaportFiskalny");
}

} // namespace

// Each rule overwrites the colour set before it, so the order of the tests is the order of
// priority and moving one changes the result. A row left out of the JPK whose KSeF number is
// malformed turns amber in column 5 first and then grey. Rules that do not test k colour the whole
// line.
quint32 KolorKomorkiVAT(TwoxWpisPodatkowy& wpis, const TMiesiacVAT& miesiac, int k)
{
    quint32 kolor = kBialyVAT;
    const bool kwoty = k >= 12 && k <= 14;
    if (auto* r = dynamic_cast<TWierszVAT*>(&wpis)) {
        const QString ksef = r->NumerFakturyKSEF().trimmed();
        if (k == 5 && !ksef.isEmpty() && !PoprawnyNumerKSEF(ksef))
            kolor = kBursztynVAT;
        // Rows are held to the marking rule only from February 2026; the simple entries below have
        // no such date limit.
        if (k == 6 && miesiac.Miesiac() >= EncodeDateTime(2026, 2, 1) && !OznaczenieKSEFWierszaPoprawne(*r))
            kolor = kBursztynVAT;
        if (k == 10 && r->NrKontrahenta() == QStringLiteral("brak") && !r->KodKrajuISO().isEmpty())
            kolor = kBursztynVAT;
        if (k == 11 && vatNIPZKreskami(r->NrKontrahenta()))
            kolor = kBursztynVAT;
        if (kwoty && !r->ZgodnyZDokumentem())
            kolor = kBursztynVAT;
        if (!r->WierszNaleznego() && !r->WierszNaliczonego())
            kolor = kBursztynVAT;
        if (r->PominPrzyJPK())
            kolor = kSzaryVAT;
        if (MaOznaczenie(r->GTU(), QStringLiteral("FP")))
            kolor = kSzaroniebieskiVAT;
        if (r->JestStornem() || r->JestWystornowany())
            kolor = kSzaryVAT;
        // Standing last, this beats even the grey of a cancelled row. An automatic row that has
        // lost its document turns amber in every column, a simple entry only in column 4.
        if (vatZRaportuFiskalnego(*r))
            kolor = kZielonyVAT;
        else if (!r->GetDokument() && r->GetAutomatyczny())
            kolor = kBursztynVAT;
        return kolor;
    }
    if (auto* w = dynamic_cast<TWpisVAT*>(&wpis)) {
        const QString ksef = w->NumerFakturyKSEF().trimmed();
        if (k == 5 && !ksef.isEmpty() && !PoprawnyNumerKSEF(ksef))
            kolor = kBursztynVAT;
        if (k == 6 && !OznaczenieKSEFWpisuPoprawne(*w))
            kolor = kBursztynVAT;
        if (k == 11 && vatNIPZKreskami(w->NrKontrahenta()))
            kolor = kBursztynVAT;
        if (kwoty && !w->ZgodnyZDokumentem())
            kolor = kBursztynVAT;
        if (MaOznaczenie(w->GTU(), QStringLiteral("FP")))
            kolor = kSzaroniebieskiVAT;
        if (w->JestStornem() || w->JestWystornowany())
            kolor = kSzaryVAT;
        if (vatZRaportuFiskalnego(*w))
            kolor = kZielonyVAT;
        else if (k == 4 && !w->GetDokument() && w->GetAutomatyczny())
            kolor = kBursztynVAT;
    }
    return kolor;
}

void SortujWpisyVAT(TMiesiacVAT& m)
{
    // Refused before the edit check, so a correction keeps its entry order even when it is open
    // for editing.
    if (m.Korekta())
        MsgErrorAbortJoin({QStringLiteral("Sortowanie wpisów dla miesiąca będącego korektą nie jest możliwe.")});
    m.SprawdzEdycje();
    m.Wpisy()->SortByKind(1, 0);
    m.SetModified(true);
}

TWierszVAT* SklonujJakoWierszVAT(TwoxWpisPodatkowy* wpis)
{
    // A null argument also ends in the message below, because dynamic_cast of a null pointer gives
    // null.
    auto* w = dynamic_cast<TWpisVAT*>(wpis);
    if (!w)
        MsgErrorAbortJoin({QStringLiteral("Funkcja zapiszania jako Wiersz VAT dostępna jest wyłącznie dla wpisu VAT.")});
    TwoxMiesiacPodatkowy* m = w->Miesiac();
    m->SprawdzEdycje();
    TWierszVAT* wiersz = w->JakoWiersz();
    // A cancelled editor frees the row: the entry's clone link stays as it was.
    if (!m->Wpisy()->AddEdited(wiersz, false))
        return nullptr;
    // The link is written only once the row has joined the month, so an entry never points to a
    // row that was discarded.
    w->SetGUID_Klonu(wiersz->sGUID());
    return wiersz;
}
