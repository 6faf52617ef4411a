#include "tax/woxZasysanieKsiazki.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "store/woxBazaX1.h"
#include "tax/woxSkladkiZUS.h"

#include <memory>

TZasysanieHooks ZasysanieHooks;

bool OtworzZasysanieKsiazki(TMiesiacKsiazka& miesiac)
{
    return ZasysanieHooks.OknoKsiazki && ZasysanieHooks.OknoKsiazki(miesiac);
}

bool OtworzZasysanieRyczaltu(TMiesiacRyczalt& miesiac)
{
    return ZasysanieHooks.OknoRyczaltu && ZasysanieHooks.OknoRyczaltu(miesiac);
}

TDateTime DataKsiegowaniaKPiR(TWoxCommonObject& d)
{
    if (ZasysanieHooks.DataKsiegowaniaKPiR)
        return ZasysanieHooks.DataKsiegowaniaKPiR(d);
    auto* f = dynamic_cast<TFaBazowa*>(&d);
    return f ? f->DataWystawienia() : d.GetDataIndeksu();
}

namespace {

const QString zkLinia = QStringLiteral("\r\n");

// A published field of a record whose class comes with a later area (fiscal reports).
QVariant zkPole(const TWoxCommonObject& o, const char* nazwa)
{
    const TPropInfo* p = o.ClassType().FindProperty(QString::fromLatin1(nazwa));
    return p && p->HasGetter() ? p->Read(o) : QVariant();
}

// The amount a trade document gives the book: the sum of its lines'.
Currency zkDoKsiazki(const TFaktura& f)
{
    Currency s;
    for (int i = 0; i < f.IlePozycji(); ++i)
        if (TTowar* t = f.Pozycja(i))
            s += t->DoKsiazki();
    return s;
}

bool zkDokumentHandlowy(int rodzaj) { return rodzaj == 0 || rodzaj == 3 || rodzaj == 4 || rodzaj == 7; }

// The column of a book kind on the revenue side or on the cost side (0: nothing).
int zkKolumna(int rodzaj, bool sprzedaz)
{
    rodzaj &= 0x7F;
    if (sprzedaz)
        return rodzaj == rkPozostalePrzychody ? rkPozostalePrzychody : rodzaj == rkInne ? rkInne : rkSprzedazHandlowa;
    switch (rodzaj) {
    case rkSprzedazHandlowa:
    case rkPozostalePrzychody:
    case rkZakupTowarow: return rkZakupTowarow;
    case rkKosztUboczny: return rkKosztUboczny;
    case rkWynagrodzenia: return rkWynagrodzenia;
    case rkPozostaleWydatki: return rkPozostaleWydatki;
    case rkInne: return rkInne;
    case rkBR: return rkBR;
    default: return 0;
    }
}

// The counterparty's name and address and the store's name, common to entries from documents.
void zkWspolne(TWpisKsiazki& w, TWoxCommonObject& d)
{
    w.SetGUID_Dokumentu(d.sGUID());
    if (TBazaX1* b = d.GetBazaX1())
        w.SetZassanyZ(b->GetNazwaWyswietlana());
    if (auto* dane = dynamic_cast<TDane*>(d.GetOdbiorca())) {
        w.SetNazwaKontrahenta(dane->Nazwa());
        w.SetAdresKontrahenta(JoinValues(QStringLiteral(", "), {dane->Ulica(), dane->AdresKodMiasto()}));
    }
}

} // namespace

QString TKandydaciZasysania::Tekst() const
{
    WoxValues czesci {TwoxMiesiacPodatkowy::NazwaRodzaju(Rodzaj), QStringLiteral(" · "), QStringLiteral("nowych:"),
                      int(Nowe.size()),
                      ShortenText(64, Numery.join(QStringLiteral(", ")), true, QStringLiteral("\n\r ,.;")),
                      WrapInParentheses(ZlotyText(true, Suma))};
    if (Wczesniejszych > 0)
        czesci << QStringLiteral(" · ") << QStringLiteral("wcześniejszych:") << Wczesniejszych;
    return JoinValues(QStringLiteral(" "), czesci);
}

QList<int> RodzajeZasysaniaKsiazki() { return {0, 7, 8, 3, 4, 11, 12}; }

TDateTime DataZrodlaKsiazki(int rodzaj, TWoxCommonObject& d)
{
    if (zkDokumentHandlowy(rodzaj))
        return DataKsiegowaniaKPiR(d);
    if (auto* z = dynamic_cast<TSkladkiZUS*>(&d))
        return rodzaj == 11 ? z->DataOdliczeniaSpolecznego() : z->DataOdliczeniaZdrowotnego();
    if (rodzaj == 8)
        return zkPole(d, "Data").toDouble();
    return d.GetDataIndeksu();
}

Currency KwotaZrodlaKsiazki(int rodzaj, TWoxCommonObject& d)
{
    if (auto* f = dynamic_cast<TFaktura*>(&d))
        return zkDoKsiazki(*f);
    if (auto* z = dynamic_cast<TSkladkiZUS*>(&d))
        return rodzaj == 11 ? z->RazemSpoleczneFP() : z->Zdrowotne();
    if (rodzaj == 8)
        return zkPole(d, "RazemNetto").value<Currency>();
    return Currency();
}

bool WOkresieKsiazki(const TMiesiacKsiazka& m, TDateTime data)
{
    if (data == 0)
        return false;
    return m.Kwartalne() ? IsSameQuarter(data, m.GetMiesiac()) : IsSameMonth(data, m.GetMiesiac());
}

TKandydaciZasysania KandydaciKsiazki(TMiesiacKsiazka& m, int rodzaj, const QList<TWoxCommonObject*>* rekordy)
{
    TKandydaciZasysania k;
    k.Rodzaj = rodzaj;
    QList<TWoxCommonObject*> wszystkie;
    if (rekordy) {
        wszystkie = *rekordy;
    } else if (TBazaX1* baza = TwoxMiesiacPodatkowy::BazaRodzaju(rodzaj)) {
        for (int i = 0; i < baza->Count(); ++i)
            if (auto* d = dynamic_cast<TWoxCommonObject*>(baza->GetItem(i)))
                wszystkie << d;
    }
    const char* klasa = TwoxMiesiacPodatkowy::NazwaKlasyRodzaju(rodzaj);
    for (TWoxCommonObject* d : wszystkie) {
        if (!d || !klasa || !JestKlasyONazwieTax(d, klasa) || d->GetUsuniety())
            continue;
        if (auto* f = dynamic_cast<TFaktura*>(d)) {
            // Purchases and costs may be duplicates of a lost original; only drafts stay out.
            if (f->Brudnopis() || ((rodzaj == 0 || rodzaj == 7) && f->Duplikat()))
                continue;
        }
        const Currency kwota = KwotaZrodlaKsiazki(rodzaj, *d);
        if (kwota.isZero() || !IsSameMonth(DataZrodlaKsiazki(rodzaj, *d), m.GetMiesiac()))
            continue;
        const bool byl = rodzaj == 11 || rodzaj == 12 ? m.WpisSkladki(d->sGUID(), rodzaj == 12) != nullptr
                                                      : m.ZnajdzWpis(d->sGUID()) != nullptr;
        if (byl) {
            ++k.Wczesniejszych;
            continue;
        }
        k.Nowe << d;
        k.Suma += kwota;
        if (auto* z = dynamic_cast<TSkladkiZUS*>(d))
            k.Numery << z->Nazwa();
        else if (auto* f = dynamic_cast<TFaktura*>(d); f && rodzaj != 0 && rodzaj != 7)
            k.Numery << f->NrObcegoDokumentu();
        else
            k.Numery << zkPole(*d, "Numer").toString();
    }
    return k;
}

TWpisKsiazki* WpisKsiazkiZDokumentu(TMiesiacKsiazka* m, TFaktura& d, bool sprzedaz)
{
    if (sprzedaz && !d.DokSprzedazy())
        MsgErrorAbortJoin({QStringLiteral("To nie jest dokument sprzedaży."), zkLinia, d.ClassName(), d.Numer()});
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(m));
    w->Lock();
    zkWspolne(*w, d);
    w->SetAutomatyczny(true);
    w->SetOpisZdarzenia(d.OpisZdarzenia());
    w->SetNumerDokumentu(sprzedaz ? d.Numer() : d.NrObcegoDokumentu());
    w->SetNumerFakturyKSEF(d.NumerFakturyKSEF());
    w->SetUwagi(sprzedaz && d.JestKlasy("TFaVATmarza") ? QStringLiteral("marża") : QString());
    const TDateTime data = DataKsiegowaniaKPiR(d);
    w->SetDataWpisu(data);
    w->SetDataZdarzenia(data);
    w->SetDataDokumentu(d.DataWystawienia());
    // One kind for every line takes the document's amount whole; mixed kinds go line by line.
    int wspolny = -1;
    for (int i = 0; i < d.IlePozycji(); ++i)
        if (TTowar* t = d.Pozycja(i))
            wspolny = wspolny == -1 || wspolny == int(t->RodzajKsiazka()) ? int(t->RodzajKsiazka()) : -2;
    if (wspolny > 0) {
        const int k = zkKolumna(wspolny, sprzedaz);
        w->UstawKolumne(k, w->Kolumna(k) + zkDoKsiazki(d));
    } else {
        for (int i = 0; i < d.IlePozycji(); ++i)
            if (TTowar* t = d.Pozycja(i)) {
                const int k = zkKolumna(t->RodzajKsiazka(), sprzedaz);
                w->UstawKolumne(k, w->Kolumna(k) + t->DoKsiazki());
            }
    }
    for (int k = rkSprzedazHandlowa; k <= rkBR; ++k)
        w->UstawKolumne(k, RoundMoney(w->Kolumna(k)));
    w->Unlock();
    return w.release();
}

TWpisKsiazki* WpisKsiazkiZRaportu(TMiesiacKsiazka* m, TWoxCommonObject& raport)
{
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(m));
    w->Lock();
    zkWspolne(*w, raport);
    w->SetAutomatyczny(true);
    w->SetOpisZdarzenia(JoinValues(QStringLiteral(" "), {QStringLiteral("Raport fiskalny"), zkPole(raport, "Rodzaj").toString()}));
    w->SetNumerDokumentu(zkPole(raport, "Numer").toString());
    const TDateTime data = zkPole(raport, "Data").toDouble();
    w->SetDataWpisu(data);
    w->SetDataZdarzenia(data);
    w->SetDataDokumentu(data);
    w->SetSprzedazHandlowa(RoundMoney(zkPole(raport, "RazemNetto").value<Currency>()));
    w->Unlock();
    return w.release();
}

bool JestTakiWpisKsiazki(const TMiesiacKsiazka& m, const TWpisKsiazki& w)
{
    for (int i = 0; i < m.Wpisy()->Count(); ++i) {
        auto* inny = dynamic_cast<TWpisKsiazki*>(m.Wpisy()->GetItem(i));
        if (inny && inny != &w && inny->Automatyczny() && !inny->GetUsuniety() && w.TakiSamJak(*inny))
            return true;
    }
    return false;
}

int UsunWpisyAutomatyczneKsiazki(TMiesiacKsiazka& m)
{
    int ile = 0;
    for (int i = m.Wpisy()->Count() - 1; i >= 0; --i) {
        auto* w = dynamic_cast<TWpisKsiazki*>(m.Wpisy()->GetItem(i));
        if (w && w->Automatyczny()) {
            m.Wpisy()->RemoveItem(w);
            delete w;
            ++ile;
        }
    }
    return ile;
}

namespace {

// Adds the entry unless it is empty or already in the month; the entry or nullptr.
TWpisKsiazki* zkDodaj(TMiesiacKsiazka& m, TWpisKsiazki* nowy, bool pustyTez = false)
{
    std::unique_ptr<TWpisKsiazki> w(nowy);
    if ((!pustyTez && w->Suma().isZero()) || JestTakiWpisKsiazki(m, *w))
        return nullptr;
    m.Wpisy()->AddItem(w.get());
    return w.release();
}

bool zkPomijany(TFaktura& d)
{
    return d.Duplikat() || d.Brudnopis() || d.GetUsuniety() || !d.GetBazaX1() ||
           (d.JestProForma() && !d.JestKlasy("TParagon")) || d.JestKlasy("TFaZaliczkowa") ||
           (d.FakturaUnijna() && d.PoleWewnetrzna());
}

} // namespace

TWpisKsiazki* ZaksiegujFaktureWKsiazce(TMiesiacKsiazka& m, TFaktura& d)
{
    if (zkPomijany(d) || !WOkresieKsiazki(m, DataKsiegowaniaKPiR(d)))
        return nullptr;
    return zkDodaj(m, WpisKsiazkiZDokumentu(&m, d, true), true);
}

TWpisKsiazki* ZaksiegujZakupKosztWKsiazce(TMiesiacKsiazka& m, TFaktura& d)
{
    if (!d.GetBazaX1() || d.GetUsuniety() || d.Brudnopis() || !WOkresieKsiazki(m, DataKsiegowaniaKPiR(d)))
        return nullptr;
    return zkDodaj(m, WpisKsiazkiZDokumentu(&m, d, false));
}

void ZassijDoKsiazki(TMiesiacKsiazka& m, int rodzaj, const QList<TWoxCommonObject*>& lista, TZassijKsiazka& s)
{
    if (rodzaj == 11 || rodzaj == 12) {
        TwoxTempList l;
        for (TWoxCommonObject* d : lista)
            l.DodajObiekt(d, true);
        const int przed = m.Wpisy()->Count();
        if (rodzaj == 11)
            m.ZassijSkladkiSpoleczne(l);
        else
            m.ZassijSkladkiZdrowotne(l);
        for (int i = przed; i < m.Wpisy()->Count(); ++i)
            if (auto* w = dynamic_cast<TWpisKsiazki*>(m.Wpisy()->GetItem(i)))
                s.Dodaj(rodzaj == 11 ? gzZUSSpoleczne : gzZUSZdrowotne, w->Suma());
        m.SetDataZassania(Now());
        return;
    }
    const char* klasa = TwoxMiesiacPodatkowy::NazwaKlasyRodzaju(rodzaj);
    for (TWoxCommonObject* d : lista) {
        if (!d || !klasa || !JestKlasyONazwieTax(d, klasa) || d->GetUsuniety())
            continue;
        TWpisKsiazki* w = nullptr;
        TGrupaZassania g = gzFaktury;
        auto* f = dynamic_cast<TFaktura*>(d);
        switch (rodzaj) {
        case 0:
            // A document on the wrong side is left out by itself, not the whole run with it.
            if (f && !f->DokSprzedazy()) {
                MsgInfoJoin({QStringLiteral("Pominąłem dokument, który nie jest dokumentem sprzedaży."), zkLinia,
                             f->ClassName(), f->Numer()});
                continue;
            }
            if (f && zkPomijany(*f))
                continue;
            w = f ? ZaksiegujFaktureWKsiazce(m, *f) : nullptr;
            break;
        case 3:
        case 4:
            w = f ? ZaksiegujZakupKosztWKsiazce(m, *f) : nullptr;
            g = rodzaj == 3 ? gzZakupy : gzKoszty;
            break;
        case 7:
            if (f && !f->Brudnopis() && WOkresieKsiazki(m, DataKsiegowaniaKPiR(*f)))
                w = zkDodaj(m, WpisKsiazkiZDokumentu(&m, *f, false));
            g = gzFakturyRR;
            break;
        case 8:
            if (WOkresieKsiazki(m, zkPole(*d, "Data").toDouble()))
                w = zkDodaj(m, WpisKsiazkiZRaportu(&m, *d), true);
            g = gzRaporty;
            break;
        default: continue;
        }
        if (w)
            s.Dodaj(g, w->Suma());
    }
    m.SetDataZassania(Now());
}

QString PodsumowanieZasysaniaKsiazki(const TZassijKsiazka& s)
{
    if (!s.Zmieniono)
        return QStringLiteral("Niczego nie zassano.");
    WoxValues czesci {QStringLiteral("Zakończyłem zasysanie."), zkLinia, QStringLiteral("Sprawdź poprawność księgowania.")};
    if (s.Usunieto != 0)
        czesci << zkLinia << QStringLiteral("- usunięto:") << s.Usunieto;
    static const std::pair<TGrupaZassania, const char*> linie[] = {
        {gzFaktury, "+ faktury:"},        {gzZakupy, "+ zakupy:"},           {gzFakturyRR, "+ zakupy RR:"},
        {gzKoszty, "+ koszty:"},          {gzZUSSpoleczne, "+ ZUS społeczne:"}, {gzZUSZdrowotne, "+ ZUS zdrowotne:"},
        {gzWynagrodzenia, "+ wynagrodzenia:"}, {gzRaporty, "+ kasa fiskalna:"}, {gzSpisy, "+ spist z natury:"},
        {gzDowody, "+ dowody wewnętrzne:"}};
    for (const auto& [g, etykieta] : linie)
        if (s.Ile[g] > 0)
            czesci << zkLinia << QString::fromUtf8(etykieta) << s.Ile[g] << QStringLiteral("na kwotę") << ZlotyText(false, s.Kwota[g]);
    return JoinValues(QStringLiteral(" "), czesci);
}
