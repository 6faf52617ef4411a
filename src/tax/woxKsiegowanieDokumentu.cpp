#include "tax/woxKsiegowanieDokumentu.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "core/woxTeksty.h"
#include "core/Ustawienia.h"
#include "core/woxWspolne.h"
#include "core/woxNazwyKlas.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxDef_WpisVAT.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <cmath>

namespace {

const QString ksdLinia = QStringLiteral("\r\n");

// Dates later than this are typing errors, not bookings.
TDateTime ksdGranica() { return Date() + 3650; }

TDateTime ksdWGranicy(TDateTime d) { return d != 0 && d <= ksdGranica() ? d : 0; }

// Later of two dates where 0 means none.
TDateTime ksdPozniejsza(TDateTime a, TDateTime b) { return qMax(a, b); }

// Output plus input VAT of an entry or a row.
Currency KwotaVATWpisu(TwoxWpisPodatkowy* w)
{
    if (auto* p = dynamic_cast<TWpisVAT*>(w))
        return p->VATNalezny() + p->VATNaliczony();
    if (auto* r = dynamic_cast<TWierszVAT*>(w))
        return r->RazemNalezny() + r->RazemNaliczony();
    return Currency();
}

// The document a correction corrects: a sale in the invoices' store, a received document in the
// store of purchases or of costs it came into.
const TFaktura* korygowanyDokument(const TFaktura& k)
{
    const TFaktura* f = nullptr;
    if (!k.JestKlasy("TFaZakupKoszt")) {
        f = k.FakturaKorygowana();
    } else if (!k.GUID_FakturyKorygowanej().isEmpty()) {
        for (int numer : {int(baza_ZakupyX3), int(baza_Koszty)})
            if (TBazaX1* b = ZnajdzBazeWgNumeru(numer); b && !f)
                f = dynamic_cast<TFaktura*>(b->ZnajdzWgGUIDW(k.GUID_FakturyKorygowanej(), &TFaktura::StaticClass(), true));
    }
    return f && f != &k && !f->Korekta() ? f : nullptr;
}

} // namespace

Currency SumaPozycjiDokumentu(const TFaktura& d, Currency (TTowar::*kwota)() const)
{
    Currency suma;
    for (int i = 0; i < d.IlePozycji(); ++i)
        if (TTowar* t = d.Pozycja(i))
            suma += (t->*kwota)();
    return suma;
}

TDateTime DataBazowaKPiR(bool metodaKasowa, TDateTime wystawienia, TDateTime sprzedazy, TDateTime zaplaty)
{
    const TDateTime d = ksdPozniejsza(wystawienia, sprzedazy);
    if (!metodaKasowa)
        return d;
    return zaplaty == 0 ? 0 : ksdPozniejsza(zaplaty, d);
}

TDateTime DataBazowaVAT(bool metodaKasowa, TDateTime wystawienia, TDateTime sprzedazy, TDateTime zaplaty)
{
    TDateTime d = sprzedazy;
    if (d == 0 || (wystawienia != 0 && sprzedazy > wystawienia))
        d = wystawienia;
    if (!metodaKasowa)
        return d;
    return zaplaty == 0 ? 0 : ksdPozniejsza(zaplaty, d);
}

TDateTime DataKsiegowaniaKPiR(const TFaBazowa& f)
{
    const TDateTime wyst = DataWystawieniaDowodu(f);
    // A received document's cash method is its supplier's for VAT: the cost is the buyer's on the
    // date of the document all the same.
    const bool kasowa = f.MetodaKasowa() && !f.JestKlasy("TFaZakupKoszt");
    TDateTime d = f.InnaDataKsiegowaniaKPiR() != 0 ? f.InnaDataKsiegowaniaKPiR()
                                                   : DataBazowaKPiR(kasowa, wyst, f.DataSprzedazy(), f.DataZaplaty());
    // Revenue arises on the supply, but no later than the invoice is issued: a sale takes the
    // earlier of the two (a correction stays on its own date, the day it corrects the revenue).
    const auto* faktura = dynamic_cast<const TFaktura*>(&f);
    if (f.InnaDataKsiegowaniaKPiR() == 0 && !f.MetodaKasowa() && !f.Korekta() && faktura && faktura->DokSprzedazy() &&
        f.DataSprzedazy() != 0 && wyst != 0)
        d = qMin(wyst, f.DataSprzedazy());
    // A received correction corrects the costs of the period it came in (art. 22 ust. 7d of the
    // income tax act), not of the day its supplier wrote it.
    if (f.InnaDataKsiegowaniaKPiR() == 0 && f.Korekta() && f.JestKlasy("TFaZakupKoszt") && f.DataWplywu() != 0)
        d = f.DataWplywu();
    // An invoice that documented no real supply never was revenue: its correction to zero takes
    // it back in the period it was booked in (art. 14 ust. 1m of the income tax act).
    if (f.InnaDataKsiegowaniaKPiR() == 0 && f.Korekta() && f.tryb1korDoZeraDataPierwotna() && faktura)
        if (const TFaktura* k = korygowanyDokument(*faktura))
            return DataKsiegowaniaKPiR(*k);
    if (d == 0 || d < wyst - 365 || d > wyst + 365)
        d = wyst;
    return ksdWGranicy(d);
}

TDateTime DataWystawieniaDowodu(const TFaBazowa& f)
{
    // A received document was issued on the date printed on it; its own issue date is only
    // the day it was typed in.
    if (f.JestKlasy("TFaZakupKoszt") && f.DataOryginalnejFaktury() != 0)
        return f.DataOryginalnejFaktury();
    return f.DataWystawienia();
}

TDateTime DataKsiegowaniaRyczalt(const TFaBazowa& f) { return DataKsiegowaniaKPiR(f); }

TDateTime DataObowiazkuNabywcy(const TFaBazowa& f)
{
    const auto* d = dynamic_cast<const TFaktura*>(&f);
    if (!d || !f.JestKlasy("TFaZakupKoszt") || d->IlePozycji() == 0)
        return 0;
    bool wnt = false;
    for (int i = 0; i < d->IlePozycji(); ++i) {
        const TTowar* t = d->Pozycja(i);
        const int r = t ? int(t->V7()) : 0;
        if (!t || !PolaRodzajuVAT(r).MaSprzedaz() || !PolaRodzajuVAT(r).MaZakup())
            return 0;
        wnt = wnt || r == v7_WNT || r == v7_WNT_jakoST;
    }
    const TDateTime faktura = DataWystawieniaDowodu(f);
    const TDateTime dostawa = f.DataSprzedazy();
    if (!wnt)
        return std::floor(dostawa != 0 ? dostawa : faktura);
    // The supplier's invoice, but no later than the 15th of the month after the delivery.
    if (dostawa == 0)
        return std::floor(faktura);
    const TDateTime granica = EndOfMonth(dostawa) + 15;
    return std::floor(faktura != 0 && faktura < granica ? faktura : granica);
}

TDateTime DataKsiegowaniaVAT(const TFaBazowa& f)
{
    // A correction is booked when it is issued: its date of sale is that of the supply it
    // corrects (as an e-invoice states it), which belongs to an earlier month.
    const TDateTime sprzedaz = f.Korekta() ? TDateTime(0) : f.DataSprzedazy();
    TDateTime d = DataBazowaVAT(f.MetodaKasowa(), f.DataWystawienia(), sprzedaz, f.DataZaplaty());
    if (f.JestKlasy("TFakturaRR") && f.DataZaplaty() != 0)
        d = f.DataZaplaty();
    if (f.JestKlasy("TFaZakupKoszt") && f.DataWplywu() != 0)
        d = f.DataWplywu();
    const auto* faktura = dynamic_cast<const TFaktura*>(&f);
    if (faktura && f.Korekta()) {
        const TFaktura* korygowana = korygowanyDokument(*faktura);
        // A received correction that lowers the tax lowers the deduction of the period its terms
        // were agreed, which the supplier's correction documents, not of the day it came (art. 86
        // ust. 19a); never before the corrected purchase itself was deducted (ust. 19b).
        const bool obnizka = faktura->VAT() < Currency() || (faktura->VAT().isZero() && faktura->Netto() < Currency());
        if (f.JestKlasy("TFaZakupKoszt") && obnizka && DataWystawieniaDowodu(f) != 0) {
            d = DataWystawieniaDowodu(f);
            if (korygowana)
                d = qMax(d, DataKsiegowaniaVAT(*korygowana));
        }
        // A correction to zero of an invoice that documented no real supply takes effect where the
        // corrected invoice was booked, as its mode says.
        if (f.tryb1korDoZeraDataPierwotna() && korygowana)
            d = DataKsiegowaniaVAT(*korygowana);
    }
    if (const TDateTime o = DataObowiazkuNabywcy(f); o != 0)
        d = o;
    if (f.InnaDataKsiegowaniaVAT() != 0)
        d = f.InnaDataKsiegowaniaVAT();
    return ksdWGranicy(d);
}

TDateTime DataKsiegowaniaPrzychoduzKorektyVAT(TDateTime dataKPiR, Currency korektaJakoPrzychod)
{
    if (korektaJakoPrzychod.isZero() || dataKPiR == 0)
        return 0;
    int r = YearOfDate(dataKPiR), m = MonthOfDate(dataKPiR) + 1;
    if (m > 12) {
        m = 1;
        ++r;
    }
    return EncodeDateTime(r, m, 1) + 24;
}

Currency DoKsiazkiDokumentu(const TFaktura& d)
{
    return RoundMoney(SumaPozycjiDokumentu(d, &TTowar::DoKsiazki));
}

Currency DoRyczaltuDokumentu(const TFaktura& d)
{
    return RoundMoney(SumaPozycjiDokumentu(d, &TTowar::DoRyczaltu));
}

Currency DoVATDokumentu(const TFaktura& d)
{
    return RoundMoney(SumaPozycjiDokumentu(d, &TTowar::DoVAT));
}

Currency DoNieksiegowaniaDokumentu(const TFaktura& d) { return d.Brutto() - DoVATDokumentu(d) - DoKsiazkiDokumentu(d); }

int WspolnyRodzajKsiazkaDokumentu(const TFaktura& d)
{
    if (d.IlePozycji() == 0 || !(d.DokSprzedazy() || d.JestKlasy("TFaZakupKoszt") || d.JestKlasy("TFakturaRR")))
        return 0;
    int wspolny = -1;
    for (int i = 0; i < d.IlePozycji(); ++i) {
        TTowar* t = d.Pozycja(i);
        const int k = t ? int(t->RodzajKsiazka()) : 0;
        if (wspolny == -1)
            wspolny = k;
        else if (k != wspolny)
            return 0;
    }
    return qMax(wspolny, 0);
}

QString OpisKsiazkaDokumentu(const TFaktura& d)
{
    if (d.IlePozycji() == 0)
        return QStringLiteral("brak pozycji");
    TTowar* pierwsza = d.Pozycja(0);
    for (int i = 1; i < d.IlePozycji(); ++i) {
        TTowar* t = d.Pozycja(i);
        if (!pierwsza || !t || t->RodzajKsiazka() != pierwsza->RodzajKsiazka())
            return QString();
    }
    const int k = WspolnyRodzajKsiazkaDokumentu(d);
    return k == 0 ? QStringLiteral("różne") : RodzajKsiazkaText(k);
}

QString ZdarzenieGospodarcze(const TFaktura& d)
{
    if (!d.OpisZdarzenia().isEmpty())
        return d.OpisZdarzenia();
    if (d.DokSprzedazy() && Ustawienia() && Ustawienia()->GetBool(231)) {
        const QString domyslny = Ustawienia()->GetStr(230);
        if (!domyslny.isEmpty())
            return domyslny;
    }
    QStringList nazwy;
    for (int i = 0; i < d.IlePozycji(); ++i) {
        TTowar* t = d.Pozycja(i);
        if (!t || (d.ZamykajacaZaliczki() && t->Wartosc() < Currency()))
            continue;
        nazwy << ShortenText(50, t->Nazwa());
    }
    return nazwy.join(QStringLiteral(", "));
}

int WspolneKsiegowanieVATDokumentu(const TFaktura& d)
{
    int wspolny = 0;
    for (int i = 0; i < d.IlePozycji(); ++i) {
        TTowar* t = d.Pozycja(i);
        const int v7 = t ? int(t->V7()) : 0;
        if (wspolny == 0) {
            wspolny = v7;
        } else if (v7 != wspolny) {
            return 0;
        }
    }
    return wspolny;
}

TwoxWpisPodatkowy* ZapisPowiazanyVAT(const TFaktura& d, TMiesiacVAT** miesiac)
{
    if (miesiac)
        *miesiac = nullptr;
    const QString guid = const_cast<TFaktura&>(d).sGUID();
    TBazaX1* baza = BazaRejestruVAT();
    if (guid.isEmpty() || !baza)
        return nullptr;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* m = dynamic_cast<TMiesiacVAT*>(baza->GetItem(i));
        if (!m || !m->Wpisy())
            continue;
        for (int j = 0; j < m->Wpisy()->Count(); ++j) {
            auto* w = dynamic_cast<TwoxWpisPodatkowy*>(m->Wpisy()->GetItem(j));
            if (w && !w->GetAnulowany() && !w->GetUsuniety() && w->GUID_Dokumentu() == guid) {
                if (miesiac)
                    *miesiac = m;
                return w;
            }
        }
    }
    return nullptr;
}

TWpisKsiazki* ZapisPowiazanyPIT(const TFaktura& d, TMiesiacKsiazka** miesiac)
{
    if (miesiac)
        *miesiac = nullptr;
    const QString guid = const_cast<TFaktura&>(d).sGUID();
    TBazaX1* baza = BazaKsiazki();
    if (guid.isEmpty() || !baza)
        return nullptr;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* m = dynamic_cast<TMiesiacKsiazka*>(baza->GetItem(i));
        if (!m || !m->Wpisy())
            continue;
        for (int j = 0; j < m->Wpisy()->Count(); ++j) {
            auto* w = dynamic_cast<TWpisKsiazki*>(m->Wpisy()->GetItem(j));
            if (w && w->GUID_Dokumentu() == guid) {
                if (miesiac)
                    *miesiac = m;
                return w;
            }
        }
    }
    return nullptr;
}

TWpisRyczalt* ZapisPowiazanyRyczalt(const TFaktura& d, TMiesiacRyczalt** miesiac)
{
    if (miesiac)
        *miesiac = nullptr;
    const QString guid = const_cast<TFaktura&>(d).sGUID();
    TBazaX1* baza = BazaRyczaltu();
    if (guid.isEmpty() || !baza)
        return nullptr;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* m = dynamic_cast<TMiesiacRyczalt*>(baza->GetItem(i));
        if (!m || !m->Wpisy())
            continue;
        for (int j = 0; j < m->Wpisy()->Count(); ++j) {
            auto* w = dynamic_cast<TWpisRyczalt*>(m->Wpisy()->GetItem(j));
            if (w && w->GUID_Dokumentu() == guid) {
                if (miesiac)
                    *miesiac = m;
                return w;
            }
        }
    }
    return nullptr;
}

TStanKsiegowania StanKsiegowania(const TFaktura& d)
{
    TStanKsiegowania s;
    TMiesiacKsiazka* mk = nullptr;
    if (TWpisKsiazki* p = ZapisPowiazanyPIT(d, &mk)) {
        s.PIT = true;
        s.DataPIT = p->DataWpisu();
        s.MiesiacPIT = mk ? mk->NazwaMiesiaca() : QString();
        s.OpisPIT = p->NazwaKolumny();
        s.PrzychodPIT = p->SumaPrzychodu();
        s.KosztPIT = p->SumaKosztu();
        s.KwotaPIT = s.PrzychodPIT + s.KosztPIT;
        s.PozPIT = p->Numer();
    }
    TMiesiacRyczalt* mr = nullptr;
    if (TWpisRyczalt* r = ZapisPowiazanyRyczalt(d, &mr)) {
        s.Ryczalt = true;
        s.DataRyczalt = r->DataWpisu();
        s.MiesiacRyczalt = mr ? mr->NazwaMiesiaca() : QString();
        s.KwotaRyczalt = r->PrzychodPoOdliczeniach();
    }
    TMiesiacVAT* mv = nullptr;
    TwoxWpisPodatkowy* v = ZapisPowiazanyVAT(d, &mv);
    if (auto* e = dynamic_cast<TWpisVAT*>(v)) {
        s.DataVAT = e->Data();
        s.OpisVAT = QStringLiteral("TAK");
        s.Nalezny = e->VATNalezny();
        s.Naliczony = e->VATNaliczony();
    } else if (auto* r = dynamic_cast<TWierszVAT*>(v)) {
        s.DataVAT = r->DataSprzedazyZakupu();
        s.OpisVAT = r->Pola();
        s.Nalezny = r->RazemNalezny();
        s.Naliczony = r->RazemNaliczony();
    }
    if (v) {
        s.VAT = true;
        s.MiesiacVAT = mv ? mv->NazwaMiesiaca() : QString();
    }
    return s;
}

void ZaksiegujDoVAT(TFaktura& d, TWynikZasysaniaVAT& wynik)
{
    wynik = TWynikZasysaniaVAT();
    TMiesiacVAT* gdzie = nullptr;
    if (TwoxWpisPodatkowy* w = ZapisPowiazanyVAT(d, &gdzie)) {
        MsgErrorAbortJoin({QStringLiteral("Ta faktura została już zaksięgowana do VAT."), ksdLinia,
                           WoxValue::Date(DataKsiegowaniaVAT(d)), ksdLinia, StanKsiegowania(d).OpisVAT, ksdLinia,
                           ZlotyText(false, KwotaVATWpisu(w))});
    }
    // An unpaid cash-method invoice has no VAT date yet: no month may be made for date 0.
    const TDateTime data = DataKsiegowaniaVAT(d);
    if (data == 0)
        MsgErrorAbortJoin({QStringLiteral("Dokument nie ma jeszcze daty księgowania do VAT."), ksdLinia,
                           d.MetodaKasowa() ? QStringLiteral("Faktura rozliczana metodą kasową nie została zapłacona.")
                                            : QStringLiteral("Uzupełnij datę sprzedaży lub wystawienia."),
                           ksdLinia, d.Numer()});
    TMiesiacVAT* m = TMiesiacVAT::Miesiac(data);
    if (!m)
        MsgErrorAbortJoin({QStringLiteral("Nie ma miesiąca rejestru VAT dla daty"), WoxValue::Date(data)});
    if (m->Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Miesiąc jest już zamknięty!"), ksdLinia, m->NazwaMiesiaca()});
    const bool zakup = d.JestKlasy("TFaZakupKoszt") || d.JestKlasy("TFakturaRR");
    if (!zakup && !d.DokSprzedazy())
        MsgErrorAbortJoin({QStringLiteral("Tego dokumentu nie da się zassać do VAT!")});
    m->Lock();
    try {
        if (zakup)
            ZassijZakupKosztVAT(*m, d, wynik);
        else
            ZassijFaktureVAT(*m, d, wynik);
    } catch (...) {
        m->Unlock();
        throw;
    }
    m->Unlock();
    PokazWynikZasysania(wynik);
}

TWpisKsiazki* ZaksiegujDoKsiazki(TFaktura& d)
{
    if (ZapisPowiazanyPIT(d)) {
        const TStanKsiegowania s = StanKsiegowania(d);
        if (MsgAskJoin({QStringLiteral("Ta faktura została już zaksięgowana do Książki. Czy pokazać szczegóły księgowania?"),
                        ksdLinia, WoxValue::Date(s.DataPIT), ksdLinia, s.OpisPIT, ksdLinia, ZlotyText(false, s.KwotaPIT)}))
            if (TWpisKsiazki* w = ZapisPowiazanyPIT(d))
                w->Edytuj();
        AbortMsg();
    }
    const bool sprzedaz = d.DokSprzedazy();
    const bool zakup = d.JestKlasy("TFaZakupKoszt");
    if (!sprzedaz && !zakup)
        MsgErrorAbortJoin({QStringLiteral("Tego dokumentu nie da się zaksięgować do Książki."), ksdLinia, NazwaKlasyPolska(d), d.Numer()});
    const TDateTime data = DataKsiegowaniaKPiR(d);
    TMiesiacKsiazka* m = data != 0 ? TMiesiacKsiazka::Miesiac(data) : nullptr;
    if (!m)
        MsgErrorAbortJoin({QStringLiteral("Nie ma miesiąca Książki dla daty"), WoxValue::Date(data), ksdLinia, d.Numer()});
    if (m->GetZamkniety())
        MsgErrorAbortJoin({QStringLiteral("Miesiąc jest już zamknięty!"), ksdLinia, m->NazwaMiesiaca()});
    TWpisKsiazki* w = nullptr;
    m->Lock();
    try {
        w = sprzedaz ? ZaksiegujFaktureWKsiazce(*m, d) : ZaksiegujZakupKosztWKsiazce(*m, d);
    } catch (...) {
        m->Unlock();
        throw;
    }
    m->Unlock();
    return w;
}

QString TWynikKsiegowaniaFaktur::Tekst() const
{
    WoxValues czesci {QStringLiteral("Zaksięgowano do Książki:"), Zaksiegowane};
    if (Wczesniej > 0)
        czesci << ksdLinia << QStringLiteral("wcześniej zaksięgowane:") << Wczesniej;
    if (Pominiete > 0)
        czesci << ksdLinia << QStringLiteral("bez wpisu:") << Pominiete;
    for (const QString& b : Bledy)
        czesci << ksdLinia << b;
    return JoinValues(QStringLiteral(" "), czesci);
}

TWynikKsiegowaniaFaktur ZaksiegujFakturyDoKsiazki(const QList<TFaktura*>& faktury)
{
    TWynikKsiegowaniaFaktur wynik;
    for (TFaktura* f : faktury) {
        if (!f)
            continue;
        // Many documents at once: one already booked is counted, not asked about.
        if (ZapisPowiazanyPIT(*f)) {
            ++wynik.Wczesniej;
            continue;
        }
        try {
            if (ZaksiegujDoKsiazki(*f))
                ++wynik.Zaksiegowane;
            else
                ++wynik.Pominiete;
        } catch (const Exception& e) {
            // A refusal (a closed month, a document of no side) stops that document only.
            wynik.Bledy << JoinValues(QStringLiteral(" "), {f->Numer(), QStringLiteral("-"), e.Message()});
        }
    }
    return wynik;
}
