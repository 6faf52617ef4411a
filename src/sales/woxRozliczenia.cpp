/*
 * Builds the settlement rows of clients and fills the lists of payments, demands, offers and
 * orders. WczytajRozliczenia reads invoices, finds or creates a row for each buyer by matching NIP
 * or name, sorts the rows, and then hangs demands and interest notes on them. A row keeps running
 * totals as invoices are added, and ZbudujDossier later turns its invoices into a dated ledger
 * with a balance. The list functions empty their target and select from a store by period, text
 * filter and tab. The remaining functions write: payments for chosen invoices, an order made from
 * an offer, and the final invoice of an order.
 */
#include "sales/woxRozliczenia.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxListaFaktur.h"
#include "documents/woxWplaty.h"
#include "documents/woxZamowienia.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxWezwania.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"

#include <algorithm>
#include <cmath>

WOX_DEFINE_CLASS(TRozliczenie)

namespace {

const QString rozCrlf = QStringLiteral("\r\n");

// Keeps only the ASCII digits, so prefixes, blanks and dashes in a NIP do not matter when two are
// compared: "PL 123-45" and "12345" both give "12345".
QString rozCyfry(const QString& s)
{
    QString w;
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            w += c;
    return w;
}

// Drops punctuation but keeps letter case and blanks, so "Alfa-Bud Sp. z o.o." becomes "AlfaBud Sp
// z oo". The letter test is Unicode, so Polish letters stay.
QString rozLiteryCyfry(const QString& s)
{
    QString w;
    for (QChar c : s)
        if (c.isLetterOrNumber() || c == u' ')
            w += c;
    return w;
}

// The date that places a record in the dossier. A record of another type gets 0 and so sorts
// before the dated ones.
TDateTime rozKluczDossier(T_WoxBaseObject* o)
{
    if (auto* w = dynamic_cast<TWplata*>(o))
        return w->Data();
    if (auto* n = dynamic_cast<TNaleznosc*>(o))
        return n->Termin();
    if (auto* f = dynamic_cast<TFaktura*>(o))
        return f->TerminPlatnosci();
    if (auto* k = dynamic_cast<TPlatnoscKarta*>(o))
        return k->DataOperacji();
    return 0;
}

bool rozWOkresie(TDateTime data, TDateTime od, TDateTime do_) { return DateInRange(false, data, od, do_); }

// The date ListaWplat sorts by, read from either kind of payment, because its list mixes the two
// types.
TDateTime rozDataWplaty(T_WoxBaseObject* o)
{
    if (auto* w = dynamic_cast<TWplata*>(o))
        return w->Data();
    if (auto* k = dynamic_cast<TPlatnoscKarta*>(o))
        return k->DataOperacji();
    return 0;
}

QString rozNumerWplaty(T_WoxBaseObject* o)
{
    if (auto* w = dynamic_cast<TWplata*>(o))
        return w->NumerDokumentu();
    if (auto* k = dynamic_cast<TPlatnoscKarta*>(o))
        return k->Numer();
    return QString();
}

} // namespace

// ---- TRozliczenie ----

TRozliczenie::TRozliczenie(int mode, TwoxSimpleObject* owner) : TWoxObject(mode, owner) {}

// Only the list objects go here, not the records they refer to. A list nobody asked for is still
// null, which delete accepts.
TRozliczenie::~TRozliczenie()
{
    delete faktury_;
    delete wezwania_;
    delete noty_;
    delete dossier_;
}

// The caller owns the new row. Rows put into a settlement list are deleted by ZwolnijRozliczenia.
TRozliczenie* TRozliczenie::Create(const QString& nip, const QString& nazwa)
{
    auto* r = new TRozliczenie();
    r->nip_ = nip;
    r->nazwa_ = nazwa;
    return r;
}

// Without a party this ends in AbortMsg, since dane is dereferenced right after; callers that may
// have no party test for it first, as WczytajRozliczenia does.
TRozliczenie* TRozliczenie::CreateZDanych(const TDane* dane)
{
    if (!dane)
        AbortMsg();
    return Create(dane->NIP(), dane->Nazwa());
}

Currency TRozliczenie::ProcentZal() const
{
    // No turnover would mean a division by zero below.
    if (obroty_.isZero())
        return Currency();
    // half up: the sign of the quotient is taken apart from its size
    const int64_t licznik = zaleglosci_.units() * 100;
    const int64_t mianownik = obroty_.units();
    const bool ujemny = (licznik < 0) != (mianownik < 0);
    // The result counts hundredths of a percent. Arrears of 50 on a turnover of 300 give 50 * 100
    // * 100 / 300 = 1666.67, rounded to 1667, and the last line scales that to Currency units,
    // 16.67. With arrears of -50 the same size is computed and the sign put back, -16.67.
    const int64_t grosze = RoundedMulDiv(std::llabs(licznik), 100, std::llabs(mianownik));
    return Currency::fromUnits((ujemny ? -grosze : grosze) * (Currency::Scale / 100));
}

// Takes the member pointer by reference, so the list made on the first call is kept in the row and
// later calls return the same one.
TwoxTempList* TRozliczenie::lista(TwoxTempList*& l)
{
    if (!l)
        l = new TwoxTempList();
    return l;
}

TwoxTempList* TRozliczenie::Faktury() { return lista(faktury_); }
TwoxTempList* TRozliczenie::Wezwania() { return lista(wezwania_); }
TwoxTempList* TRozliczenie::Noty() { return lista(noty_); }
TwoxTempList* TRozliczenie::Dossier() { return lista(dossier_); }
// The counters read the pointers directly, so asking for a count on a const row does not create a
// list.
int TRozliczenie::IleFaktur() const { return faktury_ ? faktury_->Count() : 0; }
int TRozliczenie::IleWezwan() const { return wezwania_ ? wezwania_->Count() : 0; }
int TRozliczenie::IleNot() const { return noty_ ? noty_->Count() : 0; }
int TRozliczenie::IleDossier() const { return dossier_ ? dossier_->Count() : 0; }

// The list and both totals must move together. Unlike demands and notes, an invoice is not looked
// up first, so adding the same one twice would count its amounts twice; callers pass each invoice
// once.
void TRozliczenie::DodajFakture(TFaktura* faktura)
{
    if (!faktura)
        return;
    Faktury()->DodajObiekt(faktura, false);
    obroty_ += faktura->DoRozliczenia();
    zaleglosci_ += faktura->Zaleglosc();
}

// A demand already in the row is ignored, so repeating the call changes nothing.
void TRozliczenie::DodajWezwanie(T_WezwanieBazowe* wezwanie)
{
    if (wezwanie && Wezwania()->IndexOf(wezwanie) < 0)
        Wezwania()->DodajObiekt(wezwanie, false);
}

void TRozliczenie::DodajNote(T_WezwanieBazowe* nota)
{
    if (nota && Noty()->IndexOf(nota) < 0)
        Noty()->DodajObiekt(nota, false);
}

// The row's own NIP picks the rule. When the row has one, the names are not looked at, so a client
// whose name is spelled differently still lands in the same row; when it has none, the NIP asked
// about plays no part.
bool TRozliczenie::Pasuje(const QString& nip, const QString& nazwa) const
{
    if (!nip_.isEmpty())
        return rozCyfry(nip_) == rozCyfry(nip);
    return rozLiteryCyfry(nazwa_) == rozLiteryCyfry(nazwa);
}

// A linear search in list order, so if several rows could match, the earliest takes the record.
TRozliczenie* TRozliczenie::Znajdz(const TwoxObjectList& wiersze, const QString& nip, const QString& nazwa)
{
    for (int i = 0; i < wiersze.Count(); ++i)
        if (auto* r = dynamic_cast<TRozliczenie*>(wiersze.GetItem(i)); r && r->Pasuje(nip, nazwa))
            return r;
    return nullptr;
}

TRozliczenie* TRozliczenie::ZnajdzDlaDanych(const TwoxObjectList& wiersze, const TDane* dane)
{
    return dane ? Znajdz(wiersze, dane->NIP(), dane->Nazwa()) : nullptr;
}

// Rebuilds the ledger from scratch, so it can be called again after invoices or payments change.
// The balances are computed only after sorting, because each one depends on all records before it.
void TRozliczenie::ZbudujDossier()
{
    TwoxTempList* d = Dossier();
    d->Oproznij();
    salda_.clear();
    if (IleFaktur() == 0)
        return;
    for (int i = 0; i < faktury_->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(faktury_->GetItem(i));
        if (!f)
            continue;
        d->DodajObiekt(f, false);
        // The collected list is a temporary freed at the end of each pass, while the payments in
        // it stay referred to by the dossier. The loop condition also covers a null list.
        std::unique_ptr<TwoxTempList> wplaty(f->ZbierzWplaty(false));
        for (int j = 0; wplaty && j < wplaty->Count(); ++j)
            d->DodajObiekt(wplaty->GetItem(j), false);
    }
    d->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        const TDateTime ka = rozKluczDossier(a), kb = rozKluczDossier(b);
        return ka < kb ? -1 : ka > kb ? 1 : 0;
    });
    // card payments count as paid like the payments of the settlements store
    Currency saldo;
    // Invoices and receivables raise the balance, payments lower it. An invoice of 100 due on the
    // 10th with 60 paid on the 5th gives -60 after the payment and 40 after the invoice, so a
    // negative balance means money came before the due date.
    for (int i = 0; i < d->Count(); ++i) {
        T_WoxBaseObject* o = d->GetItem(i);
        if (auto* f = dynamic_cast<TFaktura*>(o)) {
            saldo += f->DoRozliczenia();
            f->Saldo = saldo;
        } else if (auto* w = dynamic_cast<TWplata*>(o)) {
            saldo -= w->Kwota();
            w->Saldo = saldo;
        } else if (auto* n = dynamic_cast<TNaleznosc*>(o)) {
            saldo += n->Kwota();
            n->Saldo = saldo;
        } else if (auto* k = dynamic_cast<TPlatnoscKarta*>(o)) {
            // No balance is written into the card payment itself; SaldoPo finds it in salda_,
            // which is filled for every record below.
            saldo -= k->KwotaZaliczana();
        }
        salda_.insert(o, saldo);
    }
}

// ---- the settlement rows ----

void ZwolnijRozliczenia(TwoxTempList& wiersze)
{
    // The pointers are copied out first so the list can be emptied before the rows are deleted; it
    // then never holds pointers to deleted rows.
    QList<T_WoxBaseObject*> rows;
    for (int i = 0; i < wiersze.Count(); ++i)
        rows << wiersze.GetItem(i);
    wiersze.Oproznij();
    qDeleteAll(rows);
}

void WczytajRozliczenia(TwoxTempList& wiersze, TwoxTempList& faktury, quint8 platnosc, TDateTime od, TDateTime do_,
                        const QString& filtr)
{
    // This deletes what the list holds, so wiersze must contain nothing but settlement rows owned
    // by the caller. The rows go first because they refer to the invoices of the previous reading.
    ZwolnijRozliczenia(wiersze);
    faktury.Oproznij();
    TFaktura::WczytajListe(TFaktura::StaticClass(), BazaFaktur(), faktury, QString(), rlWszystkie, platnosc, filtr, od, do_);
    // The list is rebuilt without duplicates, which would otherwise raise a client's turnover and
    // arrears a second time. It also leaves only TFaktura objects, which the static_cast below
    // relies on.
    QList<T_WoxBaseObject*> bezDuplikatow;
    for (int i = 0; i < faktury.Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(faktury.GetItem(i)); f && !f->Duplikat())
            bezDuplikatow << f;
    faktury.Oproznij();
    for (T_WoxBaseObject* f : bezDuplikatow)
        faktury.DodajObiekt(f, false);

    // Finds the client's row or appends a new one. Rows are matched by Pasuje, so invoices and
    // demands of one client meet in the same row.
    auto wiersz = [&wiersze](TDane* dane) -> TRozliczenie* {
        if (!dane)
            return nullptr;
        TRozliczenie* r = TRozliczenie::ZnajdzDlaDanych(wiersze, dane);
        if (!r) {
            r = TRozliczenie::CreateZDanych(dane);
            wiersze.DodajObiekt(r, false);
        }
        return r;
    };
    for (int i = 0; i < faktury.Count(); ++i) {
        auto* f = static_cast<TFaktura*>(faktury.GetItem(i));
        if (TRozliczenie* r = wiersz(f->Nabywca()))
            r->DodajFakture(f);
    }
    // Name decides without regard to letter case, and the NIP only between equal names. This runs
    // before the demands are read, so rows added for them stay at the end.
    wiersze.Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        auto* ra = static_cast<TRozliczenie*>(a);
        auto* rb = static_cast<TRozliczenie*>(b);
        const int n = QString::compare(ra->Nazwa(), rb->Nazwa(), Qt::CaseInsensitive);
        return n ? n : CompareNumberedText(ra->NIP(), rb->NIP());
    });

    TBazaX1* baza = BazaWezwan();
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* w = dynamic_cast<T_WezwanieBazowe*>(baza->GetItem(i));
        if (!w || w->GetUsuniety() || !rozWOkresie(w->Data(), od, do_))
            continue;
        // The demand passes on its own texts or on its recipient's data. The payment filter given
        // in platnosc applies to invoices only, so demands appear whatever its value.
        if (!filtr.isEmpty() && !w->PasujeDoFiltra(filtr) && !(w->Odbiorca() && MatchesDane(filtr, *w->Odbiorca())))
            continue;
        TRozliczenie* r = wiersz(w->Odbiorca());
        if (!r)
            continue;
        if (dynamic_cast<TNotaOdsetkowa*>(w))
            r->DodajNote(w);
        else if (dynamic_cast<TWezwanieDoZaplaty*>(w))
            r->DodajWezwanie(w);
    }
}

// ---- the receivables lists ----

int OznaczRozliczoneWTerminie(const QList<TFaktura*>& faktury)
{
    // The payable invoices are collected before the question so that it can state their exact
    // number. Null entries and invoices with nothing due drop out here.
    QList<TFaktura*> doZaplaty;
    for (TFaktura* f : faktury)
        if (f && f->DoZaplaty() > Currency())
            doZaplaty << f;
    if (doZaplaty.isEmpty())
        return 0;
    if (!MsgAskJoin({QStringLiteral("Czy oznaczyć wybrane faktury jako opłacone w terminie?"), rozCrlf,
                     QStringLiteral("Ilość faktur:"), QString::number(doZaplaty.size())}))
        return 0;
    for (TFaktura* f : doZaplaty) {
        TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, f);
        // The amount due is read before the payment reaches the store, and the invoice's payments
        // are refreshed only after it is there.
        w->SetKwota(f->DoZaplaty());
        w->SetData(f->TerminPlatnosci() != 0 ? f->TerminPlatnosci() : f->DataWystawienia());
        DodajDoListy(BazaRozliczen(), w, true);
        f->OdswiezWplaty();
    }
    return int(doZaplaty.size());
}

void ListaWplat(TwoxTempList& lista, const QString& filtr, TDateTime od, TDateTime do_)
{
    lista.Oproznij();
    TBazaX1* rozliczenia = BazaRozliczen();
    rozliczenia->WczytajJesliTrzeba();
    for (int i = 0; i < rozliczenia->Count(); ++i) {
        auto* w = dynamic_cast<TWplata*>(rozliczenia->GetItem(i));
        if (w && !w->GetUsuniety() && rozWOkresie(w->Data(), od, do_) && (filtr.isEmpty() || w->PasujeDoFiltra(filtr)))
            lista.DodajObiekt(w, false);
    }
    TBazaX1* karty = BazaPlatnosciElektronicznych();
    karty->WczytajJesliTrzeba();
    for (int i = 0; i < karty->Count(); ++i) {
        auto* k = dynamic_cast<TPlatnoscKarta*>(karty->GetItem(i));
        if (k && !k->GetUsuniety() && rozWOkresie(k->DataOperacji(), od, do_) && (filtr.isEmpty() || k->PasujeDoFiltra(filtr)))
            lista.DodajObiekt(k, false);
    }
    // Times of day are cut off, so payments made at 9:00 and 15:00 on one day count as equal in
    // date and their numbers decide.
    lista.Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        const double da = std::floor(double(rozDataWplaty(a))), db = std::floor(double(rozDataWplaty(b)));
        if (da != db)
            return da < db ? -1 : 1;
        return CompareNumberedText(rozNumerWplaty(a), rozNumerWplaty(b));
    });
}

QList<T_WezwanieBazowe*> WezwaniaZakladki(int zakladka, TDateTime od, TDateTime do_, const QString& filtr)
{
    QList<T_WezwanieBazowe*> wynik;
    TBazaX1* baza = BazaWezwan();
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* w = dynamic_cast<T_WezwanieBazowe*>(baza->GetItem(i));
        if (!w || w->GetUsuniety())
            continue;
        // Tab 1 needs both the demand type and a claim beyond interest. Tab 2 looks only at the
        // claim, so a demand for interest alone is listed there too. Another tab value applies
        // neither test.
        if (zakladka == 1 && (!dynamic_cast<TWezwanieDoZaplaty*>(w) || w->TylkoOdsetki()))
            continue;
        if (zakladka == 2 && !w->TylkoOdsetki())
            continue;
        if (!filtr.isEmpty() && !w->PasujeDoFiltra(filtr) && !(w->Odbiorca() && MatchesDane(filtr, *w->Odbiorca())))
            continue;
        if (!rozWOkresie(w->Data(), od, do_))
            continue;
        wynik << w;
    }
    std::stable_sort(wynik.begin(), wynik.end(), [](T_WezwanieBazowe* a, T_WezwanieBazowe* b) {
        const double da = std::floor(double(a->Data())), db = std::floor(double(b->Data()));
        if (da != db)
            return da > db;
        // Numbers are compared as plain text in descending order, so within one day "9" stands
        // before "10". Records equal in both keep their store order thanks to the stable sort.
        return QString::compare(a->Numer(), b->Numer(), Qt::CaseInsensitive) > 0;
    });
    return wynik;
}

void ListaOfert(TwoxTempList& lista, bool tylkoWazne, bool tylkoOczekujace, TDateTime od, TDateTime do_,
                const QString& filtr)
{
    lista.Oproznij();
    // A temporary list takes the whole reading, so the validity and pending tests can then pick
    // from it in the order it was read.
    TwoxTempList wszystkie;
    TFaktura::WczytajListe(TOferta::StaticClass(), BazaOfert(), wszystkie, QString(), rlWszystkie, plWszystkie, filtr, od, do_);
    for (int i = 0; i < wszystkie.Count(); ++i) {
        auto* o = dynamic_cast<TOferta*>(wszystkie.GetItem(i));
        if (!o || (tylkoWazne && !o->Wazna()) || (tylkoOczekujace && !o->Oczekuje()))
            continue;
        lista.DodajObiekt(o, false);
    }
}

void ListaZamowien(TwoxTempList& lista, int zakladka, TDateTime od, TDateTime do_, const QString& filtr)
{
    lista.Oproznij();
    TBazaX1* baza = BazaZamowien();
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* z = dynamic_cast<TZamowienie*>(baza->GetItem(i));
        if (!z || z->GetUsuniety() || !DateInRange(false, z->DataWystawienia(), od, do_))
            continue;
        if (!filtr.isEmpty() && !z->PasujeDoFiltra(filtr))
            continue;
        // Tabs 1 and 2 split the orders by the same pending flag, so each order is on exactly one
        // of them.
        if ((zakladka == 1 && !z->PoleOczekujaca()) || (zakladka == 2 && z->PoleOczekujaca()))
            continue;
        lista.DodajObiekt(z, false);
    }
    lista.SortByKind(1, 1);
}

TZamowienie* ZamowienieDoOferty(TOferta& oferta)
{
    // The question comes only when the offer already carries an order's GUID; refusing it leaves
    // both the offer and the orders store untouched.
    if (!oferta.GUID_Zamowienia().isEmpty()
        && !MsgAskJoin({QStringLiteral("Czy wystawić zamówienie?"), rozCrlf, QStringLiteral("Do oferty "), oferta.Numer(),
                        QStringLiteral(" już przygotowano zamówienie!"), rozCrlf, oferta.GUID_Zamowienia()}))
        return nullptr;
    TZamowienie* z = TZamowienie::CreateZOferty(oferta);
    if (!z)
        return nullptr;
    // The order is edited first; then the order and the offer's link to it are one unit, stored
    // together or not at all (the store says why).
    if (!z->Edytuj()) {
        // The order is not in a store yet, so a cancelled edit must free it here.
        delete z;
        return nullptr;
    }
    // Opened only after the editor closes, so the transaction does not span the time the user
    // spends editing.
    TTransakcjaBaz zapis;
    if (!DodajDoListy(BazaZamowien(), z, true))
        return nullptr;
    oferta.SetGUID_Zamowienia(z->sGUID());
    oferta.SetPoleOczekujaca(false);
    oferta.Changed();
    // An offer that is not in the offers store is changed in memory only.
    if (TBazaX1* b = BazaOfert(); b && b->IndexOf(&oferta) >= 0)
        b->ZapiszObiekt(&oferta);
    return zapis.Zatwierdz() ? z : nullptr;
}

TZamowienie* ZamowienieZaliczki(const TFaZaliczkowa& zaliczka) { return dynamic_cast<TZamowienie*>(zaliczka.Zamowienie()); }

QString ProcentZamowienia(const TFaZaliczkowa& zaliczka, const TZamowienie& zamowienie)
{
    return PercentText(0, false, false, zaliczka.Brutto(), zamowienie.Brutto());
}

void FakturaKoncowaZamowienia(TZamowienie& zamowienie)
{
    // The refusal does not return, so the invoice below is issued only for an order that passed
    // the test.
    if (!zamowienie.MoznaWystawicFaktureKoncowa())
        MsgErrorAbortJoin({QStringLiteral("Nie można wystawić faktury końcowej."), rozCrlf,
                           QStringLiteral("Fakturę końcową wolno należy wystawić wyłącznie do otwartego zamówienia, jeśli "
                                          "wcześniej wystawiono faktury zaliczkowe, których suma nie pokryła w całości "
                                          "wartości zamówienia."),
                           rozCrlf, QStringLiteral("Zamówienie numer"), zamowienie.Numer(), rozCrlf,
                           QStringLiteral("Wartość zamówienia:"), ZlotyText(false, zamowienie.Brutto()), rozCrlf,
                           QStringLiteral("Suma zaliczek:"), ZlotyText(false, zamowienie.SumaZaliczek())});
    zamowienie.WystawFaktureDoZamowienia();
}
