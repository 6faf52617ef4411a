/*
 * Gives the two documents a supplier sends, the purchase invoice and the cost invoice, their
 * behaviour on top of a common base. Bookkeeping kinds live on the lines: the base scans them for
 * a shared value, and from the lines come the kind descriptions, the VAT the buyer settles and the
 * amount owed. Windows, the VAT register, communities and fixed assets are reached through the
 * global ZakupyKosztyHooks; a hook is tested before it is called, and an empty one ends in a
 * false, empty or aborted result. Validation runs the TFaktura checks first, then the shared ones,
 * then the checks per line, all adding to one TSprawdzenie. The two stores are made on first use,
 * and program start registers the classes before opening them.
 */
#include "warehouse/woxDef_ZakupyKoszty.h"

#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxObjectList.h"
#include "core/woxStrings.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "registers/algoKSEF.h"
#include "printing/qr/woxKodQR.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "shell/woxNumerowania.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxCommonObject.h"
#include "store/woxNumerowanie.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

// Starts with empty functions. Calling an empty std::function throws, so a new use of a hook here
// has to test it first, as the existing ones do.
TZakupyKosztyHooks ZakupyKosztyHooks;

// ---- Supplier's number ----

bool WygladaNaNumerDokumentu(const QString& tekst)
{
    // All tests below run on the trimmed text, so blanks around a number don't count as blanks
    // within it.
    const QString t = tekst.trimmed();
    // suppliers abroad part a number with dashes ("CZ-FV-2026-0871") as ours do with slashes;
    // a text of the KSeF number's shape is judged as a KSeF number alone
    static const QRegularExpression ksef(QStringLiteral("^\\d{10}-\\d{8}-"));
    // Dashes count only together with a digit: "CZ-FV-2026-0871" qualifies, "ABC-DEF" does not.
    // Ten digits, a dash, eight digits and a dash at the start switch the dash rule off, so such a
    // text passes here only if it also has a slash.
    const bool kreski = t.contains(QLatin1Char('-')) && std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }) &&
                        !ksef.match(t).hasMatch();
    // A separator is required and a colon forbidden: "12/2026" goes on, while "122026" and
    // "FV:12/2026" stop here.
    if (t.isEmpty() || !(t.contains(QLatin1Char('/')) || kreski) || t.contains(QLatin1Char(':')))
        return false;
    // A blank inside is accepted only after one of three openings: "FV 12/2026" and "F 7/26" pass,
    // "12 / 2026" does not. The blank need not follow FS or FV directly, so "FVS 1/26" passes too.
    if (t.contains(QLatin1Char(' ')) &&
        !(t.startsWith(QLatin1String("F "), Qt::CaseInsensitive) || t.startsWith(QLatin1String("FS"), Qt::CaseInsensitive) ||
          t.startsWith(QLatin1String("FV"), Qt::CaseInsensitive)))
        return false;
    if (t.contains(QStringLiteral("ORYGINAŁ"), Qt::CaseInsensitive))
        return false;
    // These are plain prefix tests with no word boundary, so "NR/12/2026" is refused, while
    // "12/REJ/2026" passes because the word isn't at the start.
    for (const char* p : {"nr", "numer", "rachunku", "rej"})
        if (t.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return false;
    return true;
}

// ---- The common base ----

TFaZakupKoszt::TFaZakupKoszt(int mode, TwoxSimpleObject* owner) : TFaktura(mode, owner) {}

// Virtual, and used by SprawdzWspolne to judge the supplier's number. A document imported from
// KSeF is accepted without looking at the number.
bool TFaZakupKoszt::NumerObcyPoprawny() const
{
    if (ImportKSEF())
        return true;
    const QString n = NrObcegoDokumentu();
    // The two tests complement each other: a KSeF number normally fails the first, which ignores
    // dashes in that shape, and is then accepted by the second if it is correct.
    return WygladaNaNumerDokumentu(n) || PoprawnyNumerKSEF(n);
}

// One list decides both which lines VATRozliczanyPrzezNabywce sums and whether it sums at all. A
// kind not listed falls to the default, and its VAT stays in the amount owed to the supplier.
bool VATRozliczaNabywca(TKsiegowanieVAT7 rodzaj)
{
    switch (rodzaj) {
    case v7_WNT:
    case v7_WNT_jakoST:
    case v7_p25_p26_Import_towarow_art_33a:
    case v7_Import_uslug_bez_art28b:
    case v7_Import_uslug_od_podatnikow_VAT_art28b:
    case v7_import_uslug_naliczony_nalezny:
    case v7_Import_uslug_bez_art28b_jakoST:
    case v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST:
    case v7_odwrotne_obciazenie_nabywca:
        return true;
    default:
        return false;
    }
}

// Works in two passes: the first only looks for a line of such a kind and stops at the first hit,
// so an ordinary document returns zero without building a summary.
Currency TFaZakupKoszt::VATRozliczanyPrzezNabywce() const
{
    bool jest = false;
    for (int i = 0; i < IlePozycji() && !jest; ++i)
        if (TTowar* t = Pozycja(i))
            jest = VATRozliczaNabywca(t->V7());
    if (!jest)
        return {};
    // the per-rate rows of those lines give their VAT in złoty as the document sums it
    TwoxObjectList wiersze;
    // The predicate must stay the same as in the first pass, or the early return and the sum would
    // speak of different lines. The const_cast is there because this method is const while the
    // summary is called on a modifiable document.
    const_cast<TFaZakupKoszt*>(this)->PodsumujPozycje(wiersze, [](const TTowar& t) { return VATRozliczaNabywca(t.V7()); });
    Currency vat;
    for (int i = 0; i < wiersze.Count(); ++i)
        if (auto* r = dynamic_cast<TPodsumowanieStawek*>(wiersze.GetItem(i)))
            vat += r->VAT;
    return vat;
}

// With a gross of 1230.00 and 230.00 of VAT on v7_WNT lines the supplier is owed 1000.00. Without
// lines of the listed kinds nothing is subtracted and the full gross is owed.
Currency TFaZakupKoszt::GetDoRozliczenia() { return Brutto() - VATRozliczanyPrzezNabywce(); }

// Returns an empty text instead of an error whenever a transfer can't be described in full.
QString TFaZakupKoszt::GetQRcode()
{
    TDane* d = NabywcaIfAny();
    if (!d)
        return {};
    const Currency kwota = DoZaplaty();
    // All of these are needed together: a valid account and NIP of the supplier, his document
    // number, and an amount above zero. A document with nothing left to pay therefore has no code.
    if (!SprawdzNRB(d->Konto()) || !SprawdzNIP(d->NIP()) || NrObcegoDokumentu().isEmpty() || !(kwota > Currency()))
        return {};
    return ZlozTekstKoduQR(d->NIP(), QStringLiteral("PL"), d->Konto(), kwota, d->Nazwa(), NrObcegoDokumentu());
}

// Lines of kinds 4 and 4 give 4; lines of 4 and 5 give kzZwyklyZakup at the first difference. Null
// positions are skipped and don't count as a difference.
TKsiegowanieZakupu TFaZakupKoszt::KsiegowanieZLinii() const
{
    int wspolny = -1;
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* p = Pozycja(i);
        if (!p)
            continue;
        const int k = p->KsiegowanieZakupu();
        if (wspolny >= 0 && wspolny != k)
            return kzZwyklyZakup;
        wspolny = k;
    }
    // The range test comes before the cast, so a number outside the known kinds falls back to
    // kzZwyklyZakup and never becomes an invalid enum value.
    return wspolny >= 0 && wspolny < LiczbaKsiegowanZakupu ? TKsiegowanieZakupu(wspolny) : kzZwyklyZakup;
}

namespace {

// The value all lines share; -1 when they differ or there are none.
template <typename F>
int zakWspolnaWartosc(const TFaZakupKoszt& d, F wartosc)
{
    // -1 means "no line seen yet" during the loop and "no shared value" at the end, so the kinds
    // passed in have to be 0 or more. Kind 0 is a real value here: 0 and 0 give 0, 0 and 3 give
    // -1.
    int wspolny = -1;
    for (int i = 0; i < d.IlePozycji(); ++i) {
        TTowar* p = d.Pozycja(i);
        if (!p)
            continue;
        const int k = wartosc(*p);
        if (wspolny >= 0 && wspolny != k)
            return -1;
        wspolny = k;
    }
    return wspolny;
}

} // namespace

int TFaZakupKoszt::WspolnyRodzajKsiazka(int inaczej) const
{
    const int k = zakWspolnaWartosc(*this, [](const TTowar& t) { return int(t.RodzajKsiazka()); });
    // The test is >= 0 and not > 0, because a shared kind 0 is an answer and must not be replaced
    // by the fallback.
    return k >= 0 ? k : inaczej;
}

int TFaZakupKoszt::WspolneKsiegowanieVAT(int inaczej) const
{
    const int k = zakWspolnaWartosc(*this, [](const TTowar& t) { return int(t.V7()); });
    return k >= 0 ? k : inaczej;
}

// The fallback -1 can't be mistaken for a kind, so it marks "mixed". A document without lines
// gives -1 as well and so counts as not uniform.
bool TFaZakupKoszt::JednolitaKsiazka() const { return WspolnyRodzajKsiazka(-1) >= 0; }
bool TFaZakupKoszt::JednoliteV7() const { return WspolneKsiegowanieVAT(-1) >= 0; }

// Compares the texts, not the kinds behind them: two kinds with the same description count as
// equal.
QString WspolnyOpisPozycji(const TFaktura& d, QString (TTowarBazowy::*opis)() const)
{
    QString wynik;
    bool pierwszy = true;
    for (int i = 0; i < d.IlePozycji(); ++i) {
        TTowar* p = d.Pozycja(i);
        if (!p)
            continue;
        const QString o = (p->*opis)();
        // The flag is needed because an empty text is a possible first value: with "" on the first
        // line and "A" on the second the lines differ, which a test for an empty result would
        // miss.
        if (!pierwszy && o != wynik)
            return QString();
        wynik = o;
        pierwszy = false;
    }
    return wynik;
}

// The document's description of one kind its lines carry: "brak pozycji" without lines, the
// first line's text when every line has its kind, else the text for mixed kinds.
namespace {

QString zakOpisWspolny(const TFaZakupKoszt& d, int wspolny, QString (TTowarBazowy::*opis)() const, const QString& mieszane)
{
    // Null positions may come first, so the first real line is searched for instead of taking
    // position 0.
    TTowar* pierwsza = nullptr;
    for (int i = 0; i < d.IlePozycji() && !pierwsza; ++i)
        pierwsza = d.Pozycja(i);
    if (!pierwsza)
        return QStringLiteral("brak pozycji");
    // The caller must pass a shared value computed for the same kind that the description method
    // names; nothing here checks that the two belong together.
    return wspolny >= 0 ? (pierwsza->*opis)() : mieszane;
}

} // namespace

QString TFaZakupKoszt::OpisZakup() const
{
    // Uses the raw shared value and not KsiegowanieZLinii(), which turns mixed lines into
    // kzZwyklyZakup and would hide that they differ.
    return zakOpisWspolny(*this, zakWspolnaWartosc(*this, [](const TTowar& t) { return int(t.KsiegowanieZakupu()); }),
                          &TTowarBazowy::OpisZakup, QStringLiteral("niejednolite"));
}

QString TFaZakupKoszt::OpisKsiazka() const
{
    // a book kind shared by every line is named; kind 0 shared by all reads "różne"
    const int k = WspolnyRodzajKsiazka(-1);
    // Mixed book kinds give an empty text here, unlike the "niejednolite" of the other two
    // descriptions. Without lines k is -1, so "brak pozycji" gets through the test for 0 below.
    const QString opis = zakOpisWspolny(*this, k, &TTowarBazowy::OpisKsiazka, QString());
    return k == 0 ? QStringLiteral("różne") : opis;
}

QString TFaZakupKoszt::OpisVAT() const
{
    return zakOpisWspolny(*this, WspolneKsiegowanieVAT(-1), &TTowarBazowy::OpisVAT, QStringLiteral("niejednolite"));
}

QString TFaZakupKoszt::OpisSchematu() const
{
    return KsiegowaniaFakturyHooks.OpisSchematu ? KsiegowaniaFakturyHooks.OpisSchematu(*this) : QString();
}

// These eight accessors each call ZaksiegowanieFaktury and pick one field; the document itself
// keeps no booking state. Code that needs several fields can take the whole result once.
bool TFaZakupKoszt::ZaksiegowanyPIT() const { return ZaksiegowanieFaktury(*this).PIT; }
TDateTime TFaZakupKoszt::DataZaKsiegowaniaPIT() const { return ZaksiegowanieFaktury(*this).DataPIT; }
Currency TFaZakupKoszt::KwotaKsiegowaniaPIT() const { return ZaksiegowanieFaktury(*this).KwotaPIT; }
QString TFaZakupKoszt::OpisKsiegowaniaPIT() const { return ZaksiegowanieFaktury(*this).OpisPIT; }
bool TFaZakupKoszt::ZaksiegowanyVAT() const { return ZaksiegowanieFaktury(*this).VAT; }
TDateTime TFaZakupKoszt::DataZaKsiegowaniaVAT() const { return ZaksiegowanieFaktury(*this).DataVAT; }
Currency TFaZakupKoszt::KwotaKsiegowaniaVAT() const { return ZaksiegowanieFaktury(*this).KwotaVAT; }
QString TFaZakupKoszt::OpisKsiegowaniaVAT() const { return ZaksiegowanieFaktury(*this).OpisVAT; }

// Order matters: the result is cleared, an already booked document stops with its booking
// description, a missing register stops next, and only then is the document booked.
void TFaZakupKoszt::ZaksiegujDoVAT(TWynikZasysania& wynik)
{
    // Cleared first, so that after an abort the caller doesn't find the outcome of an earlier
    // booking in it.
    wynik = TWynikZasysania();
    QString opis;
    if (ZakupyKosztyHooks.ZaksiegowanyVAT && ZakupyKosztyHooks.ZaksiegowanyVAT(*this, opis))
        MsgErrorAbortJoin({QStringLiteral("Ta faktura została już zaksięgowana do VAT."), QStringLiteral("\r\n"), opis});
    // The call after this test relies on MsgErrorAbortJoin not returning.
    if (!ZakupyKosztyHooks.ZaksiegujDoVAT)
        MsgErrorAbortJoin({QStringLiteral("Rejestr VAT nie jest dostępny w tej wersji programu.")});
    ZakupyKosztyHooks.ZaksiegujDoVAT(*this, wynik);
}

void TFaZakupKoszt::LoadFromStream(TwoxStream& stream)
{
    // Has to run first: the kind below is computed from the lines, which must already be loaded.
    TFaktura::LoadFromStream(stream);
    // The document-level kind is not stored: it is read back from the lines, so that the
    // car and VAT flags derived from it survive a restart.
    ksiegowanieZakupu_ = KsiegowanieZLinii();
}

void TFaZakupKoszt::CopyDaneFrom(TWoxBaseObject* source)
{
    TFaktura::CopyDaneFrom(source);
    // The document-level kind is outside the stored data, so it is copied by hand. A source that
    // is neither a purchase nor a cost has none, and this object then keeps its own.
    if (auto* z = dynamic_cast<TFaZakupKoszt*>(source))
        ksiegowanieZakupu_ = z->ksiegowanieZakupu_;
}

void TFaZakupKoszt::DopiszLinie(TSprawdzenie& wynik, const QString& poczatek, int nr, const QString& nazwa,
                                const QString& opis, const QString& koniec)
{
    // An empty name or description yields an empty part and not "()", so the join can drop it.
    auto wNaw = [](const QString& s) { return s.isEmpty() ? QString() : QLatin1Char('(') + s + QLatin1Char(')'); };
    // Checks only ever lower Ok and append to Powod, so an earlier failure is never overwritten by
    // a later check.
    wynik.Ok = false;
    AddLine(wynik.Powod, JoinScalarValues({poczatek, nr, wNaw(nazwa), QStringLiteral("wydaje się nieprawidłowa"),
                                           wNaw(opis), koniec}));
}

// The three checks are independent, so one run reports everything that is missing. A date of 0
// means the date was not entered.
void TFaZakupKoszt::SprawdzWspolne(TSprawdzenie& wynik, const QString& poleDatyOryginalu)
{
    auto dopisz = [&](const QString& t) {
        wynik.Ok = false;
        AddLine(wynik.Powod, t);
    };
    if (DataWplywu() == 0)
        dopisz(QStringLiteral("Trzeba podać datę wpływu."));
    if (DataOryginalnejFaktury() == 0)
        dopisz(poleDatyOryginalu.isEmpty() ? QStringLiteral("Trzeba podać datę wystawienia z otrzymanego dokumentu.")
                                           : QStringLiteral("Trzeba podać datę wystawienia z otrzymanego dokumentu (%1).").arg(poleDatyOryginalu));
    if (!NumerObcyPoprawny())
        dopisz(QStringLiteral("Numer obcego dokumentu wydaje się nieprawidłowy."));
}

// ---- Purchase invoice ----

TFaZakupowa::TFaZakupowa(int mode, TwoxSimpleObject* owner) : TFaZakupKoszt(mode, owner) {}

TNumerowanie* TFaZakupowa::GetNumerowanie()
{
    return NumerowanieWgRegID(QStringLiteral("Zakup"));
}

// False stands both for a cancelled window and for one that has not been registered.
bool TFaZakupowa::EdytujProsto() { return ZakupyKosztyHooks.OknoZakupu && ZakupyKosztyHooks.OknoZakupu(*this); }

int TFaZakupowa::WybierzZWlasnejBazy()
{
    TBazaX1* b = BazaZakupow();
    return TWoxCommonObject::WybierzZListy(TFaZakupowa::StaticClass(), *b, nullptr, 0, 0);
}

QString TFaZakupowa::GetNazwaDokumentu() const
{
    if (!FakturaUnijna())
        return QStringLiteral("Zakup");
    return Uslugi() ? QStringLiteral("Wspólnotowe nabycie usług") : QStringLiteral("WNT Zakup z UE");
}

// Tells trade goods from costs: lines that belong to a cost invoice are reported with a hint to
// enter them there.
void TFaZakupowa::SprawdzPoprawnosc(TSprawdzenie& wynik)
{
    TFaktura::SprawdzPoprawnosc(wynik);
    SprawdzWspolne(wynik);
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* p = Pozycja(i);
        if (!p)
            continue;
        // Counts positions from 1, null ones included, so the number in the message follows the
        // line's index in the document.
        const int nr = i + 1;
        const TRodzajKsiazka rk = p->RodzajKsiazka();
        // A list of what is allowed: a line may be unbooked, a purchase of goods or a side cost,
        // and any other book column is reported.
        if (rk != rkNieKsieguj && rk != rkZakupTowarow && rk != rkKosztUboczny)
            DopiszLinie(wynik, QStringLiteral("Formuła księgowania do Książki zakupu towarów handlowych z pozycji"), nr,
                        p->Nazwa(), p->OpisKsiazka(),
                        QStringLiteral("- pozostałe koszty należy wprowadzać w module Koszty jako faktura kosztowa."));
        const TKsiegowanieVAT7 v7 = p->V7();
        // A list of what is refused, here the fixed-asset kinds; a VAT kind not named passes.
        // TFaKosztowa does the opposite and reports each kind it doesn't name.
        if (v7 == v7_nabycie_srodkow_trwalych || v7 == v7_Import_uslug_bez_art28b_jakoST ||
            v7 == v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST || v7 == v7_WNT_jakoST)
            DopiszLinie(wynik, QStringLiteral("Formuła księgowania do VAT zakupu towarów handlowych z pozycji"), nr,
                        p->Nazwa(), p->OpisVAT(),
                        QStringLiteral("- środki trwałe należy wprowadzać w module Koszty jako faktura kosztowa."));
        const TKsiegowanieZakupu kz = p->KsiegowanieZakupu();
        if (kz == kzZakupSrodkaTrwalego || kz == kzZakupSamochodu50procVAT)
            DopiszLinie(wynik, QStringLiteral("Formuła księgowania zakupu towarów handlowych z pozycji"), nr, p->Nazwa(),
                        p->OpisZakup(),
                        QStringLiteral("- środki trwałe należy wprowadzać w module Koszty jako faktura kosztowa."));
    }
}

// Hands the caller a new object that has not been added to a store.
TFaZakupowa* TFaZakupowa::CreateKlon(TFaZakupowa& zrodlo)
{
    auto* k = new TFaZakupowa();
    k->CopyDaneFrom(&zrodlo);
    // Number and date are set after the copy, which would otherwise bring back those of the
    // source.
    k->SetNumer(QString());
    k->SetDataWystawienia(Date());
    return k;
}

TFaZakupowa* TFaZakupowa::CreateZPZ(TFaktura* zrodlo)
{
    // The code below uses the source without further tests, so it relies on AbortMsg not
    // returning.
    if (!zrodlo || !zrodlo->JestKlasy("T_PZ"))
        AbortMsg();
    // Held by a unique_ptr until release(), so an exception while the lines are built doesn't leak
    // the half-made invoice.
    auto f = std::make_unique<TFaZakupowa>();
    // The header is taken over first and the setters that follow come after it, so their values
    // are the ones that stand.
    f->PrzepiszDane(zrodlo);
    // The receipt carries the stock effect: linking it first keeps the new lines from moving
    // stock a second time.
    f->SetGUID_WzPz(zrodlo->sGUID());
    // Gives for example "PZ:12/2026" for the receipt numbered 12/2026.
    f->SetDoDokumentu(QStringLiteral("PZ:") + zrodlo->Numer());
    f->SetTerminPlatnosci(zrodlo->TerminPlatnosci());
    f->SetFormaPlatnosci(zrodlo->FormaPlatnosci());
    f->SetNumerZamowienia(zrodlo->NumerZamowienia());
    f->SetNrObcegoDokumentu(zrodlo->NrObcegoDokumentu());
    f->SetDataWystawienia(Date());
    for (int i = 0; i < zrodlo->IlePozycji(); ++i) {
        TTowar* z = zrodlo->Pozycja(i);
        if (!z)
            continue;
        // The line is built field by field and not cloned: a field added to TTowar reaches the
        // invoice only if it is also listed here.
        auto* t = new TTowar(0, f.get());
        {
            t->SetRodzajKsiazka(z->RodzajKsiazka());
            t->SetKsiegowanieZakupu(z->KsiegowanieZakupu());
            t->SetV7(z->V7());
            t->SetRyczalt(z->Ryczalt());
            t->SetNazwa(z->Nazwa());
            t->SetOpisTowaru(z->OpisTowaru());
            t->SetPKWiU(z->PKWiU());
            t->Setjm(z->jm());
            t->SetEAN(z->EAN());
            t->SetGrupa(z->Grupa());
            t->SetDostawca(z->Dostawca());
            t->SetOpakowanie(z->Opakowanie());
            t->SetUwagi(z->Uwagi());
            t->SetMechanik(z->Mechanik());
            t->SetGUID_Magazynu(z->GUID_Magazynu());
            t->SetIndeks(z->Indeks());
            t->SetIndeksDostawcy(z->IndeksDostawcy());
            t->SetSN(z->SN());
            t->SetWWW(z->WWW());
            t->SetCN(z->CN());
            t->SetGTU(z->GTU());
            t->SetCena(z->Cena());
            t->SetStawkaVAT(z->StawkaVAT());
            t->SetUsluga(z->Usluga());
            t->SetRabatProcent(z->RabatProcent());
            t->SetWagaJednostkowa(z->WagaJednostkowa());
            t->SetWagaOpakowania(z->WagaOpakowania());
            t->SetKGO(z->KGO());
            // The receipt's quantity enters as the starting quantity of the new line. No stock
            // moves, because the link set above is in place before any line is added.
            t->Set_Ilosc_Startowa(z->Ilosc());
        }
        // Must follow SetRodzajKsiazka: a column chosen on the receipt is kept, while a line left
        // at rkNieKsieguj becomes rkZakupTowarow.
        UstawDomyslnaKsiazkePozycji(*t, *f);
        f->DodajPozycje(t);
    }
    return f.release();
}

void UstawDomyslnaKsiazkePozycji(TTowar& pozycja, const TFaktura& dokument)
{
    // rkNieKsieguj is read as "not chosen yet", so a line deliberately set to it gets the default
    // as well whenever this function is called for it.
    if (pozycja.RodzajKsiazka() != rkNieKsieguj)
        return;
    // The document's class decides. The two classes are siblings under TFaZakupKoszt, so the order
    // of the tests is free, and for another document neither cast succeeds.
    if (const auto* k = dynamic_cast<const TFaKosztowa*>(&dokument))
        pozycja.SetRodzajKsiazka(k->DomyslnyRodzajKsiazka());
    else if (dynamic_cast<const TFaZakupowa*>(&dokument))
        pozycja.SetRodzajKsiazka(rkZakupTowarow);
}

// ---- Cost invoice ----

TFaKosztowa::TFaKosztowa(int mode, TwoxSimpleObject* owner) : TFaZakupKoszt(mode, owner)
{
    // A new cost starts with today as its issue and receipt date and with no sale date, since 0
    // stands for an absent date. CreateZDokumentu later replaces both dates with the file's.
    BezZmian([&] {
        SetDataWystawienia(Date());
        SetDataSprzedazy(0);
        SetDataWplywu(Date());
    });
}

TNumerowanie* TFaKosztowa::GetNumerowanie()
{
    return NumerowanieWgRegID(QStringLiteral("Koszt"));
}

bool TFaKosztowa::EdytujProsto() { return ZakupyKosztyHooks.OknoKosztu && ZakupyKosztyHooks.OknoKosztu(*this); }

int TFaKosztowa::WybierzZWlasnejBazy()
{
    TBazaX1* b = BazaKosztow();
    return TWoxCommonObject::WybierzZListy(TFaKosztowa::StaticClass(), *b, nullptr, 0, 0);
}

// The flag is derived from three sources: the document's own field, a linked asset that is a
// passenger car, and a document-level kind meant for cars. The last one works after loading
// because LoadFromStream restores the kind from the lines.
bool TFaKosztowa::GetDotyczySamochodu() const
{
    const TKsiegowanieZakupu k = KsiegowanieZakupu();
    return PoleDotyczySamochodu() || SrodekTrwalyToSamochod() || k == kzZakup75procSamochodST ||
           k == kzZakup20procSamochodPozaST || k == kzZakupSamochodu50procVAT;
}

bool TFaKosztowa::GetNieDotyczyVAT() const
{
    // True for kzBrutto and kzNieKsieguj even when the document's own field is off.
    return PoleNieDotyczyVAT() || KsiegowanieZakupu() == kzBrutto || KsiegowanieZakupu() == kzNieKsieguj;
}

bool TFaKosztowa::GetDotyczyZakupuST() const
{
    // All lines must share the asset kind: one asset line among ordinary ones gives -1, which
    // doesn't match, and then only the document's own field decides.
    return PoleDotyczyZakupuST() || WspolneKsiegowanieVAT(-1) == v7_nabycie_srodkow_trwalych;
}

// Reads the raw Pole... fields and not the Get... flags, because those also depend on the current
// kind and would feed it back into its own default. The first match wins: no VAT, then asset
// purchase, then car. An asset purchase with a linked car gives kzZakupSamochodu50procVAT, without
// a car kzZakupSrodkaTrwalego.
TKsiegowanieZakupu TFaKosztowa::DomyslneKsiegowanieZakupu() const
{
    if (PoleNieDotyczyVAT())
        return kzBrutto;
    if (PoleDotyczyZakupuST())
        return SrodekTrwalyToSamochod() ? kzZakupSamochodu50procVAT : kzZakupSrodkaTrwalego;
    if (PoleDotyczySamochodu())
        return PoleDotyczyST() ? kzZakup75procSamochodST : kzZakup20procSamochodPozaST;
    return kzZwyklyZakup;
}

// Follows the same order as DomyslneKsiegowanieZakupu so that the two defaults agree. The car
// field plays no part here.
TKsiegowanieVAT7 TFaKosztowa::DomyslneV7() const
{
    if (PoleNieDotyczyVAT())
        return v7_nieznane;
    if (PoleDotyczyZakupuST())
        return v7_nabycie_srodkow_trwalych;
    return v7_nabycie_pozostale;
}

void TFaKosztowa::SprawdzPoprawnosc(TSprawdzenie& wynik)
{
    TFaktura::SprawdzPoprawnosc(wynik);
    // a cost's own "Data wystawienia" is not the received document's: the message names the row
    SprawdzWspolne(wynik, QStringLiteral("„Data dok. oryginalnego”"));
    // Costs issued up to the end of 2022 are held only to the general and shared checks above; the
    // line rules start with documents of 2023.
    if (DateTimeToQDate(DataWystawienia()).year() <= 2022)
        return;
    const TSrodekTrwalyKosztu* srodek = SrodekTrwaly();
    // False both for a linked asset that is no passenger car and for no asset at all; the cases
    // below tell the two apart through srodek where it matters.
    const bool samochod = srodek && srodek->SamochodOsobowy;
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* p = Pozycja(i);
        if (!p)
            continue;
        const int nr = i + 1;
        const TRodzajKsiazka rk = p->RodzajKsiazka();
        // Mirrors the purchase check: rkZakupTowarow and rkKosztUboczny, accepted there, are
        // reported here.
        if (rk != rkNieKsieguj && rk != rkPozostaleWydatki && rk != rkInne && rk != rkBR)
            DopiszLinie(wynik, QStringLiteral("Formuła księgowania do Książki pozycji"), nr, p->Nazwa(), p->OpisKsiazka(),
                        QString());
        const TKsiegowanieVAT7 v7 = p->V7();
        switch (v7) {
        case v7_WNT:
        case v7_p25_p26_Import_towarow_art_33a:
        case v7_Import_uslug_bez_art28b:
        case v7_Import_uslug_od_podatnikow_VAT_art28b:
        case v7_import_uslug_naliczony_nalezny:
        case v7_nabycie_pozostale:
        case v7_odwrotne_obciazenie_nabywca:
        case v7_kasy_rejestrujace:
        case v7_srodki_transportu:
        case v7_paliwa_silnikowe:
            break;
        case v7_nabycie_srodkow_trwalych:
        case v7_Import_uslug_bez_art28b_jakoST:
        case v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST:
        case v7_WNT_jakoST:
            // the purchase of an asset comes before the asset: its window links this cost
            // afterwards, so a cost without its asset yet is no fault
            break;
        default:
            DopiszLinie(wynik, QStringLiteral("Formuła księgowania do VAT kosztu z pozycji"), nr, p->Nazwa(), p->OpisVAT(),
                        QString());
        }
        const QString st = QStringLiteral("Formuła księgowania kosztu dotyczącego środka trwałego z pozycji");
        switch (p->KsiegowanieZakupu()) {
        case kzZwyklyZakup:
        case kzNieKsieguj:
            break;
        case kzZakupSrodkaTrwalego:
            break;
        case kzNabycieUEtowary:
            DopiszLinie(wynik, QStringLiteral("Formuła księgowania kosztu z pozycji"), nr, p->Nazwa(), p->OpisZakup(),
                        QStringLiteral("- formuła dotyczy towarów handlowych z faktury zakupowej."));
            break;
        case kzZakupSamochodu50procVAT:
            // the purchase of the car itself: only an asset linked that is no car is wrong
            if (srodek && !samochod)
                DopiszLinie(wynik, st, nr, p->Nazwa(), p->OpisZakup(),
                            QStringLiteral("- nie wskazano środka trwałego będącego samochodem osobowym"));
            break;
        case kzZakup75procSamochodST:
            // Stricter than the case above: this kind presumes a car that is already an asset, so
            // a cost with no linked asset is reported too.
            if (!samochod)
                DopiszLinie(wynik, st, nr, p->Nazwa(), p->OpisZakup(),
                            QStringLiteral("- nie wskazano środka trwałego będącego samochodem osobowym"));
            break;
        // Takes the remaining kinds, among them kzBrutto and kzZakup20procSamochodPozaST. They are
        // accepted unless the cost is linked to a car that is a fixed asset.
        default:
            if (samochod)
                DopiszLinie(wynik, st, nr, p->Nazwa(), p->OpisZakup(), QString());
        }
    }
}

TFaKosztowa* TFaKosztowa::CreateKlon(TFaKosztowa& zrodlo)
{
    auto* k = new TFaKosztowa();
    // Copy first, then clear the number and set today's date, or the source's values would
    // overwrite them.
    k->CopyDaneFrom(&zrodlo);
    k->SetNumer(QString());
    k->SetDataWystawienia(Date());
    return k;
}

TFaKosztowa* TFaKosztowa::CreateDlaWspolnoty(const QString& guidWspolnoty)
{
    auto* k = new TFaKosztowa();
    k->SetGUID_Wspolnoty(guidWspolnoty);
    return k;
}

// The draft stays in a unique_ptr until the window is confirmed; only then does release() pass it
// to the caller.
TFaKosztowa* TFaKosztowa::CreateZDokumentu(const QString& guidWspolnoty, const QString& plik)
{
    if (plik.isEmpty())
        AbortMsg();
    std::unique_ptr<TFaKosztowa> k(CreateDlaWspolnoty(guidWspolnoty));
    k->SetZalacznikPDF(plik);
    // The file's write time stands in for both dates: a file saved on 14 March gives a cost issued
    // and received on 14 March, which the window can then show.
    const TDateTime data = FileWriteTime(plik);
    k->SetDataWystawienia(data);
    k->SetDataWplywu(data);
    // A window that isn't registered is treated like a cancelled one.
    if (!ZakupyKosztyHooks.OknoKosztuZDokumentu || !ZakupyKosztyHooks.OknoKosztuZDokumentu(*k))
        AbortMsg();
    return k.release();
}

QString TFaKosztowa::OpisWspolnoty() const
{
    if (GUID_Wspolnoty().isEmpty())
        return QString();
    // When the name can't be found the GUID itself is shown, so the link to a community stays
    // visible.
    const QString n = ZakupyKosztyHooks.NazwaWspolnoty ? ZakupyKosztyHooks.NazwaWspolnoty(GUID_Wspolnoty()) : QString();
    return n.isEmpty() ? GUID_Wspolnoty() : n;
}

const TSrodekTrwalyKosztu* TFaKosztowa::SrodekTrwaly() const
{
    // The kept copy counts only while its GUID equals the document's, so changing the GUID
    // directly makes the next call look the asset up again. A returned pointer must not be held
    // across such a change, because the old copy is destroyed.
    if (srodek_ && srodek_->GUID == GUID_SrodkaTrwalegoKosztu())
        return srodek_.get();
    srodek_.reset();
    if (GUID_SrodkaTrwalegoKosztu().isEmpty() || !ZakupyKosztyHooks.SrodekTrwaly)
        return nullptr;
    TSrodekTrwalyKosztu s;
    // A failed look-up isn't remembered; the next call asks again, so an asset that becomes
    // available later is found.
    if (!ZakupyKosztyHooks.SrodekTrwaly(GUID_SrodkaTrwalegoKosztu(), s))
        return nullptr;
    // Set from the document whatever the hook filled in, since the comparison at the top would
    // otherwise miss and repeat the look-up on each call.
    s.GUID = GUID_SrodkaTrwalegoKosztu();
    srodek_ = std::make_unique<TSrodekTrwalyKosztu>(s);
    return srodek_.get();
}

// Keeps its own copy, so the caller's asset may go away afterwards. Null clears both the link and
// the copy; setting them together keeps them in step.
void TFaKosztowa::SetSrodekTrwaly(const TSrodekTrwalyKosztu* srodek)
{
    SetGUID_SrodkaTrwalegoKosztu(srodek ? srodek->GUID : QString());
    srodek_ = srodek ? std::make_unique<TSrodekTrwalyKosztu>(*srodek) : nullptr;
}

bool TFaKosztowa::SrodekTrwalyToSamochod() const
{
    const TSrodekTrwalyKosztu* s = SrodekTrwaly();
    return s && s->SamochodOsobowy;
}

QString TFaKosztowa::OpisSrodkaTrwalegoKosztu() const
{
    const TSrodekTrwalyKosztu* s = SrodekTrwaly();
    // A link that can't be resolved shows its GUID, and a cost without a link shows an empty text.
    if (!s)
        return GUID_SrodkaTrwalegoKosztu();
    return JoinScalarValues({s->NumerInwentarzowy, s->Nazwa,
                             s->NumerKST.isEmpty() ? QString() : QLatin1Char('(') + s->NumerKST + QLatin1Char(')')});
}

// Runs through the whole cost store from the end, so of two costs entered from the same file the
// one stored later is found. Deleted costs are skipped. TDokumentKosztowy::Koszt() repeats this
// search on each call.
TFaKosztowa* TFaKosztowa::ZnajdzWgPliku(const QString& plik)
{
    TBazaX1* b = BazaKosztow();
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* k = dynamic_cast<TFaKosztowa*>(b->GetItem(i));
        if (k && !k->GetUsuniety() && k->ZalacznikPDF().compare(plik, Qt::CaseInsensitive) == 0)
            return k;
    }
    return nullptr;
}

std::unique_ptr<TWoxStrings> TFaKosztowa::WczesniejszeKoszty(const QString& nip)
{
    auto lista = std::make_unique<TWoxStrings>();
    // Without this return an empty NIP would match the costs of all suppliers who have none
    // entered.
    if (nip.isEmpty())
        return lista;
    TBazaX1* b = BazaKosztow();
    const QString br = QStringLiteral("<br>");
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* k = dynamic_cast<TFaKosztowa*>(b->GetItem(i));
        // The supplier sits in the document's buyer block, hence NabywcaIfAny; a cost without that
        // block is passed over.
        if (!k || k->GetUsuniety() || !k->NabywcaIfAny() || k->NabywcaIfAny()->NIP() != nip)
            continue;
        // The item is shown as HTML in the pick list: every text from the user is escaped.
        auto h = [](const QString& s) { return s.toHtmlEscaped(); };
        // Only the fixed pieces, the breaks and labels, go in unescaped. A text field added here
        // needs h() as well, or characters such as < in it would be read as markup.
        const QString tekst = JoinScalarValues(
            {h(k->Numer()), DateTextNZ(k->DataWystawienia()), DateTextNZ(k->DataWplywu()), br,
             QStringLiteral("opis zdarzenia:"), h(k->OpisZdarzenia()), br, QStringLiteral("kategoria:"), h(k->Kategoria()),
             br, h(k->GTU()), h(k->Uwagi()), br, h(k->OpisZakup()), QStringLiteral(" · "), h(k->OpisKsiazka()),
             QStringLiteral(" · "), h(k->OpisVAT())});
        lista->AddObject(tekst, k);
    }
    return lista;
}

// ---- Stores ----

TBazaX1* BazaKosztow()
{
    // The store is looked up by its number first, so later calls return the same one and don't
    // create a second.
    if (TBazaX1* b = BazaX1WgNumeru(BazaKosztowNumer))
        return b;
    return TBazaX1::Create(BazaKosztowNumer, nullptr, false, NazwaPlikuBazy(BazaKosztowNumer));
}

TBazaX1* BazaZakupow()
{
    // The early return also keeps the files below from being attached again on later calls.
    if (TBazaX1* b = BazaX1WgNumeru(BazaZakupowNumer))
        return b;
    TBazaX1* b = TBazaX1::Create(BazaZakupowNumer, nullptr, false, NazwaPlikuBazy(BazaZakupowNumer));
    // Yearly files of the current year and the ten before; older ones are not read.
    const int biezacy = DateTimeToQDate(Date()).year();
    // Both ends are included: in 2026 this attaches 2016 to 2026, eleven files. The range is
    // worked out once, when the store is made.
    for (int rok = biezacy - 10; rok <= biezacy; ++rok)
        DodajPlikBazy(b, QStringLiteral("Zakupy %1.wox").arg(rok), rok);
    // The older register belongs to no single year and is attached with 0 in place of one.
    DodajPlikBazy(b, QStringLiteral("Rejestr zakupow.wox"), 0);
    return b;
}

void ZarejestrujZakupyKoszty()
{
    // The cost class stands for both: the two are registered together, so finding one id means the
    // other is there. This makes a repeated call harmless.
    if (!FindClassById(TFaKosztowaClassId)) {
        ZarejestrujKlase(TFaKosztowa::StaticClass(), TFaKosztowaClassId, BazaKosztowNumer);
        ZarejestrujKlase(TFaZakupowa::StaticClass(), TFaZakupowaClassId, BazaZakupowNumer);
    }
    // Opened after the registration, so that both classes are already known when their stores are
    // created.
    BazaKosztow();
    BazaZakupow();
}

// KsiegowanieZakupu is exposed as an int and marked NotStored, which matches LoadFromStream
// deriving it from the lines. The other properties are read-only because they are computed from
// the lines or the registers.
WOX_DEFINE_CLASS(TFaZakupKoszt, WOX_PROP(KsiegowanieZakupu, KsiegowanieZakupuInt, SetKsiegowanieZakupuInt).NotStored(),
                 WOX_PROP_RO(OpisZakup, OpisZakup), WOX_PROP_RO(OpisKsiazka, OpisKsiazka), WOX_PROP_RO(OpisVAT, OpisVAT),
                 WOX_PROP_RO(OpisSchematu, OpisSchematu), WOX_PROP_RO(ZaksiegowanyPIT, ZaksiegowanyPIT),
                 WOX_DATE_RO(DataZaKsiegowaniaPIT, DataZaKsiegowaniaPIT), WOX_PROP_RO(KwotaKsiegowaniaPIT, KwotaKsiegowaniaPIT),
                 WOX_PROP_RO(OpisKsiegowaniaPIT, OpisKsiegowaniaPIT), WOX_PROP_RO(ZaksiegowanyVAT, ZaksiegowanyVAT),
                 WOX_DATE_RO(DataZaKsiegowaniaVAT, DataZaKsiegowaniaVAT), WOX_PROP_RO(KwotaKsiegowaniaVAT, KwotaKsiegowaniaVAT),
                 WOX_PROP_RO(OpisKsiegowaniaVAT, OpisKsiegowaniaVAT))
WOX_DEFINE_CLASS(TFaZakupowa)
WOX_DEFINE_CLASS(TFaKosztowa, WOX_PROP_RO(OpisWspolnoty, OpisWspolnoty),
                 WOX_PROP_RO(OpisSrodkaTrwalegoKosztu, OpisSrodkaTrwalegoKosztu))
WOX_DEFINE_CLASS(TDokumentKosztowy, WOX_PROP_RO(Plik, Plik))
