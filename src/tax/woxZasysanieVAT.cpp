#include "tax/woxZasysanieVAT.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxUtils.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPodsumowanieStawek.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "tax/woxSprzedazSrodkaTrwalego.h"
#include "tax/woxWierszeKSEF.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxdef_Podatki.h"

#include <memory>

namespace {

const QString zvLinia = QStringLiteral("\r\n");

bool zvPominiety(const TFaktura& d) { return d.Duplikat() || d.Brudnopis() || d.GetUsuniety(); }

bool zvWMiesiacu(const TMiesiacVAT& m, TDateTime data) { return data != 0 && IsSameMonth(data, m.GetMiesiac()); }

QList<TWpisVAT*> zvWpisy(const TMiesiacVAT& m)
{
    QList<TWpisVAT*> r;
    for (int i = 0; i < m.Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisVAT*>(m.Wpisy()->GetItem(i)))
            r << w;
    return r;
}

// Adds the new entry's amounts to every automatic entry of the month it matches; true when it
// matched any (the new entry is then dropped by the caller).
template <typename Zgodny>
bool zvScal(TMiesiacVAT& m, TWpisVAT& nowy, Currency& kwota, TWynikZasysaniaVAT& wynik, Zgodny zgodny)
{
    bool scalony = false;
    for (TWpisVAT* w : zvWpisy(m)) {
        if (w == &nowy || w->GUID_Dokumentu() != nowy.GUID_Dokumentu() || w->Rodzaj() != nowy.Rodzaj() ||
            !w->Automatyczny() || !nowy.Automatyczny() || !zgodny(*w))
            continue;
        w->Lock();
        w->SetNetto(w->Netto() + nowy.Netto());
        w->SetVAT(w->VAT() + nowy.VAT());
        w->Unlock();
        kwota += nowy.VAT();
        wynik.Zassano = true;
        scalony = true;
    }
    return scalony;
}

// Posts a sales invoice's rows or lines (the month's earlier entry of it counts as earlier).
void zvDodajSprzedaz(TMiesiacVAT& m, TFaktura& f, TWynikZasysaniaVAT& wynik, QString& uwagi)
{
    m.SprawdzZasysanie();
    if (MaWpisDokumentu(m, f.sGUID())) {
        ++wynik.Wczesniej;
        return;
    }
    bool zeStawek = true;
    for (int i = 1; i < f.IlePozycji(); ++i) {
        TTowar* a = f.Pozycja(0);
        TTowar* b = f.Pozycja(i);
        if (!a || !b || a->V7() != b->V7() || a->KsiegowanieZakupu() != b->KsiegowanieZakupu())
            zeStawek = false;
    }
    // Each new entry is merged or added before the next is made.
    const auto dodaj = [&](TWpisVAT* nowy) {
        std::unique_ptr<TWpisVAT> w(nowy);
        if (zvScal(m, *w, wynik.KwotaSprzedaz, wynik, [](const TWpisVAT&) { return true; }))
            return;
        ++wynik.Sprzedaz;
        wynik.KwotaSprzedaz += w->VATNalezny();
        wynik.Zassano = true;
        m.Wpisy()->AddItem(w.release());
    };
    if (zeStawek) {
        for (int i = 0; i < f.IleStopki(); ++i)
            if (TPodsumowanieStawek* s = f.Stawka(i)) {
                TWpisVAT* w = TWpisVAT::CreateZeStawki(&m, &uwagi, *s, f);
                w->NowyZZasysania = true;
                dodaj(w);
            }
    } else {
        for (int i = 0; i < f.IlePozycji(); ++i)
            if (TTowar* t = f.Pozycja(i))
                dodaj(TWpisVAT::CreateZPozycji(&m, &uwagi, *t, f));
    }
}

// A report's field read through its typed property (PropValue gives the shown text).
Currency zvWaluta(const TWoxCommonObject& o, const char* nazwa) { return PoleRekorduTax(o, nazwa).value<Currency>(); }

} // namespace

bool MaWpisDokumentu(const TMiesiacVAT& m, const QString& guid)
{
    if (guid.isEmpty() || !m.Wpisy())
        return false;
    for (int i = 0; i < m.Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TwoxWpisPodatkowy*>(m.Wpisy()->GetItem(i)); w && w->GUID_Dokumentu() == guid)
            return true;
    return false;
}

int UsunWpisyAutomatyczne(TMiesiacVAT& m)
{
    if (m.Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Nie można usuwać. Miesiąc jest zamknięty!")});
    int usuniete = 0;
    for (int i = m.Wpisy()->Count() - 1; i >= 0; --i) {
        auto* w = dynamic_cast<TwoxWpisPodatkowy*>(m.Wpisy()->GetItem(i));
        if (w && w->Automatyczny() && (dynamic_cast<TWpisVAT*>(w) || dynamic_cast<TWierszVAT*>(w))) {
            m.Wpisy()->RemoveItem(w);
            delete w;
            ++usuniete;
        }
    }
    return usuniete;
}

void ZassijFaktureVAT(TMiesiacVAT& m, TFaktura& f, TWynikZasysaniaVAT& wynik)
{
    if (f.MaBycKSEF()) {
        ZassijSprzedazKSEF(m, f, wynik);
        // a sold fixed asset corrects its purchase VAT whichever way the sale itself was booked
        if (!zvPominiety(f) && zvWMiesiacu(m, DataKsiegowaniaVAT(f)))
            DodajWierszKorektyVATSrodka(m, f, wynik);
        return;
    }
    m.SprawdzZasysanie();
    if (zvPominiety(f) || !zvWMiesiacu(m, DataKsiegowaniaVAT(f)))
        return;
    QString uwagi;
    zvDodajSprzedaz(m, f, wynik, uwagi);
    DodajWierszKorektyVATSrodka(m, f, wynik);
    if (!uwagi.isEmpty())
        MsgInfoJoin({QStringLiteral("Są uwagi do zasysania sprzedaży:"), zvLinia, uwagi});
}

void ZassijZakupKosztVAT(TMiesiacVAT& m, TFaktura& d, TWynikZasysaniaVAT& wynik)
{
    m.SprawdzZasysanie();
    if (zvPominiety(d) || !zvWMiesiacu(m, DataKsiegowaniaVAT(d)))
        return;
    if (MaWpisDokumentu(m, d.sGUID())) {
        ++wynik.Wczesniej;
        return;
    }
    int* ile = &wynik.Koszty;
    Currency* kwota = &wynik.KwotaKoszty;
    if (d.JestKlasy("TFakturaRR")) {
        ile = &wynik.RR;
        kwota = &wynik.KwotaRR;
    } else if (d.JestKlasy("TFaZakupowa")) {
        ile = &wynik.Zakupy;
        kwota = &wynik.KwotaZakupy;
    }
    for (int i = 0; i < d.IlePozycji(); ++i) {
        TTowar* t = d.Pozycja(i);
        if (!t)
            continue;
        std::unique_ptr<TWpisVAT> w(TWpisVAT::CreateZPozycji(&m, nullptr, *t, d));
        w->NowyZZasysania = true;
        // A purchase line without VAT deducts nothing: it has no place in the register.
        if (w->VAT().isZero())
            continue;
        const bool scalony = zvScal(m, *w, *kwota, wynik, [&w](const TWpisVAT& e) {
            return e.OpisZdarzenia() == w->OpisZdarzenia() && e.NumerDokumentu() == w->NumerDokumentu() &&
                   e.Data() == w->Data();
        });
        if (scalony)
            continue;
        ++*ile;
        *kwota += w->VATNaliczony();
        wynik.Zassano = true;
        m.Wpisy()->AddItem(w.release());
    }
}

TRaportDoVAT RaportDoVAT(TWoxCommonObject& r)
{
    TRaportDoVAT d;
    d.GUID = r.sGUID();
    d.Numer = PoleRekorduTax(r, "Numer").toString();
    d.GTU = PoleRekorduTax(r, "GTU").toString();
    d.Data = PoleRekorduTax(r, "Data").toDouble();
    d.Usuniety = r.GetUsuniety();
    d.Netto23 = zvWaluta(r, "Netto22_23");
    d.VAT23 = zvWaluta(r, "VAT22_23");
    d.Netto8 = zvWaluta(r, "Netto7_8");
    d.VAT8 = zvWaluta(r, "VAT7_8");
    d.Netto5 = zvWaluta(r, "Netto3_5");
    d.VAT5 = zvWaluta(r, "VAT3_5");
    d.Netto0 = zvWaluta(r, "Netto0");
    d.NettoZW = zvWaluta(r, "NettoZW");
    return d;
}

void ZassijRaportFiskalnyVAT(TMiesiacVAT& m, const TRaportDoVAT& r, TWynikZasysaniaVAT& wynik)
{
    m.SprawdzZasysanie();
    if (r.Usuniety || !zvWMiesiacu(m, r.Data))
        return;
    if (r.GTU != QStringLiteral("RO") && r.Data > EncodeDateTime(2020, 10, 1))
        MsgErrorAbortJoin({QStringLiteral("Jest błąd w danych, musisz go skorygować."), zvLinia,
                           QString(QStringLiteral("Raport fiskalny ") + r.Numer + QStringLiteral(" z dnia ") +
                                   DateTimeText(0, r.Data) + QStringLiteral(" nie jest oznaczony GTU \"RO\"."))});
    // A report pulled in before keeps its entries: a second run must not double the month's sales.
    if (MaWpisDokumentu(m, r.GUID)) {
        ++wynik.Wczesniej;
        return;
    }
    QString nazwa, kod, nr;
    if (TUzytkownik* u = DomyslnyUzytkownik(); u && u->Dane()) {
        nazwa = u->Dane()->Nazwa();
        const TFormatUE f = FormatUEDanych(*u->Dane());
        kod = f.Kod;
        nr = f.Numer;
    }
    struct Stawka {
        Currency stawka;
        int rodzaj;
        Currency netto;
        Currency vat;
    };
    const Stawka stawki[] = {{Currency::fromInt(23), 8, r.Netto23, r.VAT23},
                             {Currency::fromInt(8), 7, r.Netto8, r.VAT8},
                             {Currency::fromInt(5), 6, r.Netto5, r.VAT5},
                             {Currency(), 4, r.Netto0, Currency()},
                             {Currency::fromInt(-1), 1, r.NettoZW, Currency()}};
    for (const Stawka& s : stawki) {
        if (s.netto.isZero() && s.vat.isZero())
            continue;
        auto* w = new TWpisVAT();
        w->Lock();
        w->SetAutomatyczny(true);
        w->SetAnulowany(false);
        w->SetOpisZdarzenia(QStringLiteral("Obrót miesięczny na kasie fiskalnej - ") + VatRateText(s.stawka));
        w->SetNumerDokumentu(r.Numer);
        w->SetGUID_Dokumentu(r.GUID);
        w->SetData(EndOfMonth(m.GetMiesiac()));
        w->SetDataWystawienia(r.Data);
        w->SetNetto(s.netto);
        w->SetVAT(s.vat);
        w->SetNazwaKontrahenta(nazwa);
        w->SetKodKrajuISO(kod);
        w->SetNrKontrahenta(nr);
        w->UstawRodzaj(s.rodzaj);
        w->SetGTU(QStringLiteral("RO"));
        w->SetDI(true);   // a cash register's takings are receipts, not invoices: the JPK's DI
        w->Unlock();
        m.Wpisy()->AddItem(w);
        ++wynik.RO;
        wynik.KwotaRO += s.vat;
        wynik.Zassano = true;
    }
}

void ZassijDokumentVAT(TMiesiacVAT& m, TWoxCommonObject& o, TWynikZasysaniaVAT& wynik)
{
    if (JestKlasyONazwieTax(&o, "TRaportFiskalny")) {
        ZassijRaportFiskalnyVAT(m, RaportDoVAT(o), wynik);
    } else if (JestKlasyONazwieTax(&o, "TFakturaKSEF")) {
        ZassijFaktureKSEF(m, o, wynik);
    } else if (auto* f = dynamic_cast<TFaktura*>(&o)) {
        if (f->JestKlasy("TFaZakupKoszt") || f->JestKlasy("TFakturaRR"))
            ZassijZakupKosztVAT(m, *f, wynik);
        else
            ZassijFaktureVAT(m, *f, wynik);
    }
}

void ZassijListeVAT(TMiesiacVAT& m, TwoxTempList& lista, TWynikZasysaniaVAT& wynik)
{
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* o = dynamic_cast<TWoxCommonObject*>(lista.GetItem(i)))
            ZassijDokumentVAT(m, *o, wynik);
    m.SetDataZassania(Now());
}

void ZassijMiesiacVAT(TMiesiacVAT& m, quint16 rodzaje, quint8 czynnosci, TWynikZasysaniaVAT& wynik)
{
    const auto jest = [czynnosci](int c) { return (czynnosci & (1u << c)) != 0; };
    if (jest(zvUsunAutomatyczne) && (czynnosci & ~(1u << zvUsunAutomatyczne)))
        MsgErrorAbortJoin({QStringLiteral("Usunięcie wpisów automatycznych wymaga wyłączenia innych czynności."), zvLinia,
                           QStringLiteral("Potem możesz zassać dane ponownie.")});
    wynik = TWynikZasysaniaVAT();
    m.Lock();
    try {
        if (jest(zvUsunAutomatyczne))
            UsunWpisyAutomatyczne(m);
        for (int rodzaj : {0, 1, 2, 3, 4, 7, 8}) {
            if (!(rodzaje & (1u << rodzaj)))
                continue;
            // the purchase side and the fiscal reports are refused by a closed month even with
            // nothing to pull; the sales and KSeF kinds ask it document by document
            if (rodzaj == 3 || rodzaj == 4 || rodzaj == 7 || rodzaj == 8)
                m.SprawdzZasysanie();
            std::unique_ptr<TwoxTempList> lista(m.DokumentyDoZassania(TRodzajeZrodel(1u << rodzaj)));
            ZassijListeVAT(m, *lista, wynik);
        }
        if (jest(zvPosortuj))
            m.Wpisy()->SortByKind(1, 0);
        if (jest(zvPrzelicz))
            m.AktualizujPolaJPK();
        for (TWpisVAT* w : zvWpisy(m))
            if (w->NowyZZasysania) {
                w->ZaokraglijKwoty();
                w->NowyZZasysania = false;
            }
    } catch (...) {
        m.Unlock();
        throw;
    }
    m.Unlock();
    for (Currency* k : {&wynik.KwotaSprzedaz, &wynik.KwotaZakupy, &wynik.KwotaKoszty, &wynik.KwotaRR, &wynik.KwotaRO})
        *k = RoundMoney(*k);
    if (jest(zvPodsumowanie))
        MsgInfo(TekstWynikuZasysania(wynik));
}

QString TekstWynikuZasysania(const TWynikZasysaniaVAT& w)
{
    QStringList linie;
    if (!w.Zassano) {
        linie << QStringLiteral("Niczego nie zassano.");
    } else {
        linie << QStringLiteral("Zakończyłem zasysanie.") << QStringLiteral("Sprawdź poprawność księgowania.");
        const struct {
            const char* nazwa;
            int ile;
            Currency kwota;
        } kolumny[] = {{"+ sprzedaż:", w.Sprzedaz, w.KwotaSprzedaz},
                       {"+ zakupy:", w.Zakupy, w.KwotaZakupy},
                       {"+ zakupy RR:", w.RR, w.KwotaRR},
                       {"+ koszty:", w.Koszty, w.KwotaKoszty},
                       {"+ RO:", w.RO, w.KwotaRO}};
        for (const auto& k : kolumny)
            if (k.ile > 0)
                linie << QString::fromUtf8(k.nazwa) + QStringLiteral(" %1 na kwotę ").arg(k.ile) + ZlotyText(false, k.kwota);
    }
    if (w.Wczesniej > 0)
        linie << QStringLiteral("wcześniejszych wpisów: %1").arg(w.Wczesniej);
    if (!w.Pominiete.isEmpty())
        linie << QStringLiteral("Pominięte dokumenty (%1):").arg(w.Pominiete.size()) << w.Pominiete;
    return linie.join(zvLinia);
}

void PokazWynikZasysania(const TWynikZasysaniaVAT& w)
{
    if (w.Zassano || !w.Pominiete.isEmpty())
        MsgInfo(TekstWynikuZasysania(w));
    else
        MsgBox(TekstWynikuZasysania(w), mkAuto);
}
