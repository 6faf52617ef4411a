#include "tax/woxZyskiStraty.h"

#include "core/woxDane.h"
#include "core/woxFilters.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "store/WoxList.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

WOX_DEFINE_CLASS(TWierszZysku)

double TWierszZysku::Marza() const
{
    if (Zakup == Currency())
        return 0;
    const double m = double((Sprzedaz - Zakup).units()) / double(Zakup.units()) * 100.0;
    return std::round(m * 10000.0) / 10000.0;
}

TDateTime TWierszZysku::DataDokumentu() const { return Dokument ? Dokument->DataWystawienia() : 0; }
QString TWierszZysku::NazwaDokumentu() const { return Dokument ? Dokument->GetNazwaDokumentu() : QString(); }
QString TWierszZysku::NumerDokumentu() const { return Dokument ? Dokument->Numer() : QString(); }
QString TWierszZysku::NazwaTowaru() const { return Pozycja ? Pozycja->Nazwa() : QString(); }
QString TWierszZysku::KodTowaru() const { return Pozycja ? Pozycja->EANstr() : QString(); }
bool TWierszZysku::PowiazanyGUID() const { return Pozycja && !Pozycja->GUID_Magazynu().isEmpty(); }
Currency TWierszZysku::Ilosc() const { return Pozycja ? Pozycja->Ilosc() : Currency(); }
Currency TWierszZysku::Rabat() const { return Pozycja ? Pozycja->RabatProcent() : Currency(); }
Currency TWierszZysku::CenaZl() const { return Pozycja && Dokument ? Dokument->NaZlote(Pozycja->Cena()) : Currency(); }
Currency TWierszZysku::Wartosc() const { return Pozycja && Dokument ? Pozycja->NettoNaFakturze() : Currency(); }

namespace {

bool zyskPrzed(const TFaktura* a, const TFaktura* b)
{
    if (a->DataWystawienia() != b->DataWystawienia())
        return a->DataWystawienia() < b->DataWystawienia();
    return a->Numer() < b->Numer();
}

QString zyskCzescGrupy(const TTowar& t, int n) { return t.GetString(6).section(QLatin1Char(':'), n, n); }

} // namespace

QList<TTowar*> PozycjeSprzedazy(TDateTime od, TDateTime doDnia, const QString& filtr, const TUstawieniaZysku& u,
                                QHash<TTowar*, TFaktura*>& dokumenty, QStringList* braki)
{
    QList<TTowar*> wynik;
    dokumenty.clear();
    // The documents' own line count gathers them: every linked line, or every line when not only
    // the linked ones count, of the invoices of the period holding the filter's text.
    TwoxTempList linie;
    ZliczPozycjeFaktur(&linie, !u.TylkoGUID, nullptr, filtr, od, doDnia, braki);
    for (int i = 0; i < linie.Count(); ++i) {
        auto* t = dynamic_cast<TTowar*>(linie.GetItem(i));
        TFaktura* f = t ? t->DokumentFaktura() : nullptr;
        if (!f)
            continue;
        wynik << t;
        dokumenty.insert(t, f);
    }
    std::stable_sort(wynik.begin(), wynik.end(), [&](TTowar* a, TTowar* b) {
        return u.Chronologicznie ? zyskPrzed(dokumenty[a], dokumenty[b]) : zyskPrzed(dokumenty[b], dokumenty[a]);
    });
    return wynik;
}

QList<TWierszZysku*> WierszeZysku(const QList<TTowar*>& pozycje, const QHash<TTowar*, TFaktura*>& dokumenty,
                                  const TUstawieniaZysku& u)
{
    QList<TWierszZysku*> wiersze;
    for (TTowar* t : pozycje) {
        TFaktura* dok = dokumenty.value(t);
        const QString grupa = zyskCzescGrupy(*t, 0), podgrupa = zyskCzescGrupy(*t, 1);
        TWierszZysku* w = nullptr;
        for (TWierszZysku* r : wiersze) {
            if (u.Towar) {
                if (u.TylkoGUID ? r->KluczGUID != t->GUID_Magazynu() : (r->Pozycja ? r->Pozycja->EAN() : QString()) != t->EAN())
                    continue;
            }
            if (u.Dokument && r->Dokument != dok)
                continue;
            if ((u.Grupa || u.Podgrupa) && r->GrupaWiersza != grupa)
                continue;
            if (u.Podgrupa && r->PodgrupaWiersza != podgrupa)
                continue;
            w = r;
            break;
        }
        if (!w) {
            w = new TWierszZysku();
            w->KluczGUID = t->GUID_Magazynu();
            wiersze << w;
        }
        if (u.Towar)
            w->Pozycja = t;
        if (u.Dokument)
            w->Dokument = dok;
        if (u.Grupa || u.Podgrupa)
            w->GrupaWiersza = grupa;
        if (u.Podgrupa)
            w->PodgrupaWiersza = podgrupa;
        w->Sprzedaz = w->Sprzedaz + t->NettoNaFakturze();
        w->Zakup = w->Zakup + t->WartoscWgCenyZakupu();
        w->Zysk = w->Zysk + t->Zysk();
    }
    return wiersze;
}

QList<TPunktWykresuZysku> PunktyWykresuZysku(QList<TTowar*> pozycje, const QHash<TTowar*, TFaktura*>& dokumenty,
                                             bool cenyJednostkowe)
{
    QList<TPunktWykresuZysku> punkty;
    if (pozycje.size() <= 2)
        return punkty;
    std::stable_sort(pozycje.begin(), pozycje.end(),
                     [&](TTowar* a, TTowar* b) { return zyskPrzed(dokumenty.value(a), dokumenty.value(b)); });
    auto zl = [](Currency c) { return double(c.units()) / double(Currency::Scale); };
    for (TTowar* t : pozycje) {
        TFaktura* f = dokumenty.value(t);
        auto* nabywca = dynamic_cast<TDane*>(f->OdbiorcaIfAny());
        TPunktWykresuZysku p;
        p.Etykieta = QStringList{t->Nazwa(), nabywca ? nabywca->OpisKrotki() : QString(), f->Numer(),
                                 DateTimeToQDate(f->DataWystawienia()).toString(QStringLiteral("yyyy-MM-dd"))}
                         .join(QStringLiteral(" · "));
        if (cenyJednostkowe) {
            p.Pierwsza = zl(t->CenaZakupu());
            p.Druga = zl(t->Narzut());
        } else {
            p.Pierwsza = zl(t->WartoscWgCenyZakupu());
            p.Druga = zl(t->Zysk());
        }
        punkty << p;
    }
    return punkty;
}
