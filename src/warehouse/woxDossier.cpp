#include "warehouse/woxDossier.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QDate>

#include <algorithm>

WOX_DEFINE_CLASS(TWierszDossier)

namespace {

bool dsWOkresie(TDateTime d, const TOpcjeDossier& o)
{
    if (o.Od == 0 && o.Do == 0)
        return true;
    const double dzien = double(qint64(d));
    return (o.Od == 0 || dzien >= double(qint64(o.Od))) && (o.Do == 0 || dzien <= double(qint64(o.Do)));
}

bool dsPasuje(TTowar& l, TTowarBazowy* towar, const TOpcjeDossier& o)
{
    if (!towar)
        return true;
    if (!l.GUID_Magazynu().isEmpty() && l.GUID_Magazynu() == towar->sGUID())
        return true;
    return o.PoEAN && !towar->EAN().isEmpty() && l.EAN() == towar->EAN();
}

void dsZbierz(TBazaX1* baza, bool zakupy, TTowarBazowy* towar, const TOpcjeDossier& o, QList<TTowar*>& wynik)
{
    if (!baza)
        return;
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(baza->GetItem(i));
        if (!f)
            continue;
        if (zakupy ? !(dynamic_cast<TFaZakupowa*>(f) || dynamic_cast<TFakturaRR*>(f)) : !f->DokSprzedazy())
            continue;
        if (o.WidokKontrahentow && (f->GetUsuniety() || (!zakupy && f->Duplikat())))
            continue;
        if (!dsWOkresie(f->DataWystawienia(), o))
            continue;
        for (int j = 0; j < f->IlePozycji(); ++j) {
            TTowar* l = f->Pozycja(j);
            if (!l || (zakupy && o.WidokKontrahentow && l->GetUsluga()))
                continue;
            if (dsPasuje(*l, towar, o))
                wynik << l;
        }
    }
}

QString dsCyfry(const QString& s)
{
    QString w;
    for (QChar c : s)
        if (c.isDigit())
            w += c;
    return w;
}

} // namespace

TFaktura* DokumentLiniiDossier(const TTowar& linia) { return dynamic_cast<TFaktura*>(linia.GetWlasciciel()); }

QList<TTowar*> TLinieDossier::Wszystkie() const
{
    QList<TTowar*> w = Zakupy + Sprzedaz;
    std::stable_sort(w.begin(), w.end(), [](TTowar* a, TTowar* b) {
        TFaktura* da = DokumentLiniiDossier(*a);
        TFaktura* db = DokumentLiniiDossier(*b);
        const TDateTime xa = da ? da->DataWystawienia() : 0, xb = db ? db->DataWystawienia() : 0;
        if (xa != xb)
            return xa < xb;
        return (da ? da->Numer() : QString()) < (db ? db->Numer() : QString());
    });
    return w;
}

void ZbierzLinieDossier(TTowarBazowy* towar, const TOpcjeDossier& o, TLinieDossier& wynik)
{
    wynik.Zakupy.clear();
    wynik.Sprzedaz.clear();
    // A service is never bought into stock.
    if (!towar || !towar->GetUsluga())
        dsZbierz(BazaX1WgNumeru(int(baza_ZakupyX3)), true, towar, o, wynik.Zakupy);
    dsZbierz(BazaFaktur(), false, towar, o, wynik.Sprzedaz);
    dsZbierz(BazaX1WgNumeru(int(baza_ParagonyFiskalne)), false, towar, o, wynik.Sprzedaz);
}

void ZlozWierszeDossier(TTowarBazowy* towar, const TLinieDossier& linie, QList<TWierszDossier*>& wiersze)
{
    const QList<TTowar*> wszystkie = linie.Wszystkie();
    for (TTowar* l : wszystkie) {
        try {
            TFaktura* f = DokumentLiniiDossier(*l);
            const auto* odbiorca = f ? dynamic_cast<const TDane*>(f->GetOdbiorca()) : nullptr;
            const QString nip = odbiorca ? dsCyfry(odbiorca->NIP()) : QString();
            TWierszDossier* w = nullptr;
            for (TWierszDossier* x : wiersze)
                if (x->NIP == nip)
                    w = x;
            if (!w) {
                w = new TWierszDossier;
                w->NIP = nip;
                w->Kontrahent = nip.isEmpty() || !odbiorca ? QStringLiteral("- pozostali") : odbiorca->Nazwa();
                wiersze << w;
            }
            ++w->IlePozycji;
            if (towar) {
                w->Towar = towar;
                w->GUID = towar->sGUID();
                w->EAN = towar->EAN();
                w->Nazwa = towar->Nazwa();
                w->Grupa = towar->Grupa();
            }
            if (linie.Sprzedaz.contains(l)) {
                w->IloscSprzedazy += l->Ilosc();
                w->WartoscSprzedazy += l->NettoNaFakturze();
                w->KosztZakupu += l->WartoscWgCenyZakupu();
                w->SumaNarzutu += l->Narzut();
                w->SumaMarzy += l->MarzaProc();
                w->SumaZysku += l->Zysk();
            } else {
                w->IloscZakupu += l->Ilosc();
                w->KosztZakupu += l->NettoNaFakturze();
            }
        } catch (const Exception&) {
            // a line whose values cannot be computed stays out
        }
    }
}

TWykresDossier WykresLiniiDossier(const TLinieDossier& linie, bool slupkowy, bool poziomo, bool stos, bool jednostkowe)
{
    TWykresDossier w;
    w.Slupkowy = slupkowy;
    w.Poziomo = poziomo;
    w.Stos = stos;
    w.Serie = jednostkowe ? QStringList{QStringLiteral("cena zakupu"), QStringLiteral("narzut")}
                          : QStringList{QStringLiteral("wartość zakupu"), QStringLiteral("kwota zysku")};
    w.Wartosci.resize(2);
    for (TTowar* l : linie.Wszystkie()) {
        if (!linie.Sprzedaz.contains(l))
            continue;
        const TFaktura* f = DokumentLiniiDossier(*l);
        w.Punkty << (f ? DateTimeToQDate(f->DataWystawienia()).toString(QStringLiteral("d-MM-yyyy")) : QString());
        w.Wartosci[0] << (jednostkowe ? l->CenaZakupu() : l->Ilosc() * l->CenaZakupu()).toDouble();
        w.Wartosci[1] << (jednostkowe ? l->Narzut() : l->Zysk()).toDouble();
    }
    return w;
}

TWykresDossier WykresWierszyDossier(const QList<TWierszDossier*>& wiersze)
{
    TWykresDossier w;
    w.Stos = true;
    w.Serie = {QStringLiteral("koszt zakupu"), QStringLiteral("zysk")};
    w.Wartosci.resize(2);
    for (const TWierszDossier* r : wiersze) {
        w.Punkty << ShortenText(64, JoinScalarValues({r->NIP, r->Kontrahent}));
        w.Wartosci[0] << r->KosztZakupu.toDouble();
        w.Wartosci[1] << r->SumaZysku.toDouble();
    }
    return w;
}
