#include "warehouse/woxKosztZDokumentu.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStrings.h"
#include "core/woxVAT.h"
#include "core/woxWspolne.h"
#include "registers/algoEtykiety.h"
#include "registers/woxRegon.h"
#include "registers/woxUslugiRejestrow.h"
#include "store/WoxList.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kzdStawki[LiczbaStawekKosztu] = {23, 8, 5};
const Currency kzdStawkaZW = Currency::fromInt(-1);

Currency kzdSuma(const Currency (&t)[LiczbaStawekKosztu])
{
    Currency s;
    for (Currency c : t)
        s += c;
    return s;
}

QString kzdCyfry(const QString& s)
{
    QString o;
    for (QChar c : s)
        if (c.isDigit())
            o += c;
    return o;
}

} // namespace

Currency StawkaKosztu(int i) { return Currency::fromInt(kzdStawki[i]); }

QList<TKsiegowanieVAT7> RodzajeV7Kosztu()
{
    return {v7_WNT,
            v7_p25_p26_Import_towarow_art_33a,
            v7_Import_uslug_bez_art28b,
            v7_Import_uslug_od_podatnikow_VAT_art28b,
            v7_import_uslug_naliczony_nalezny,
            v7_nabycie_srodkow_trwalych,
            v7_nabycie_pozostale,
            v7_kasy_rejestrujace,
            v7_srodki_transportu,
            v7_paliwa_silnikowe,
            v7_Import_uslug_bez_art28b_jakoST,
            v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST,
            v7_WNT_jakoST};
}

// ---- Fields and the cost ----

void TKosztZDokumentu::WypelnijZ(TFaKosztowa& k)
{
    TPolaKosztu& p = Pola;
    p.DotyczyST = k.DotyczyST();
    p.NieDotyczyVAT = k.NieDotyczyVAT();
    p.DotyczySamochodu = k.DotyczySamochodu();
    p.ZakupST = k.DotyczyZakupuST();
    p.Uslugi = k.Uslugi();
    p.Powtarzalny = k.Powtarzalna();
    p.OpisZdarzenia = k.OpisZdarzenia();
    p.GTU = k.GTU();
    p.FormaPlatnosci = k.FormaPlatnosci();
    p.MetodaKasowa = k.MetodaKasowa();
    p.CenyBrutto = k.WgCenBrutto();
    p.VATdlaPozycji = k.VATdlaKazdejPozycji();
    p.Kategoria = k.Kategoria();
    p.Uwagi = k.Uwagi();
    // The document keeps its deduction kind only while it lives, its lines keep theirs: a cost
    // whose lines all carry one kind shows that kind again, so saving it does not undo the choice.
    p.Ksiegowanie = k.DomyslneKsiegowanieZakupu();
    int wspolny = -1;
    bool zgodne = k.IlePozycji() > 0;
    for (int i = 0; i < k.IlePozycji() && zgodne; ++i)
        if (TTowar* t = k.Pozycja(i)) {
            zgodne = wspolny < 0 || wspolny == t->KsiegowanieZakupu();
            wspolny = t->KsiegowanieZakupu();
        }
    if (zgodne && wspolny >= 0 && wspolny < LiczbaKsiegowanZakupu)
        p.Ksiegowanie = TKsiegowanieZakupu(wspolny);
    p.Ksiazka = k.DomyslnyRodzajKsiazka();
    p.V7 = k.DomyslneV7();
    p.NumerObcy = k.NrObcegoDokumentu();
    p.BFK = k.BFK();
    p.OFF = k.OFF();
    p.DI = k.DI();
    p.DataDokumentu = k.DataOryginalnejFaktury();
    p.DataSprzedazy = k.DataSprzedazy();
    p.DataWplywu = k.DataWplywu();
    p.NaszaData = k.DataWystawienia();
    p.TerminPlatnosci = k.TerminPlatnosci();
    p.DataZaplaty = k.DataZaplaty();
    p.KorektaNumer = k.DoDokumentu();
    p.Zaplacono = k.Rozliczona();
    p.WartoscNetto = k.Netto();
    p.SumaVAT = k.VAT();
    p.WartoscBrutto = k.Brutto();
    p.DataPIT = k.InnaDataKsiegowaniaKPiR();
    p.DataVAT = k.InnaDataKsiegowaniaVAT();
}

void TKosztZDokumentu::ZapiszDoDokumentu(TFaKosztowa& k) const
{
    const TPolaKosztu& p = Pola;
    k.SetWgCenBrutto(p.CenyBrutto);
    k.SetVATdlaKazdejPozycji(p.VATdlaPozycji);
    k.SetMetodaKasowa(p.MetodaKasowa);
    for (int i = 0; i <= LiczbaStawekKosztu; ++i) {
        const bool zw = i == LiczbaStawekKosztu;
        const Currency stawka = zw ? kzdStawkaZW : StawkaKosztu(i);
        const Currency kwota = zw ? p.ZW : (p.CenyBrutto ? p.Brutto[i] : p.Netto[i]);
        TTowar* t = k.PozycjaZeStawka(stawka);
        const bool nowa = !t;
        if (nowa)
            t = new TTowar(0, &k);
        t->SetIlosc(Currency::fromInt(1));
        t->SetNazwa(p.OpisZdarzenia);
        t->SetStawkaVAT(stawka);
        t->SetCena(kwota);
        t->SetRodzajKsiazka(p.Ksiazka);
        t->SetV7(p.V7);
        t->SetKsiegowanieZakupu(p.Ksiegowanie);
        t->SetUsluga(k.Uslugi());
        if (nowa)
            k.DodajPozycje(t);
    }
    k.SetKsiegowanieZakupu(p.Ksiegowanie);
    k.SetDataWystawienia(p.NaszaData);
    k.SetDataOryginalnejFaktury(p.DataDokumentu);
    k.SetDataSprzedazy(p.DataSprzedazy);
    k.SetDataWplywu(p.DataWplywu);
    k.SetTerminPlatnosci(p.Zaplacono && p.TerminPlatnosci == 0 ? p.NaszaData : p.TerminPlatnosci);
    k.SetDataZaplaty(p.DataZaplaty);
    k.SetInnaDataKsiegowaniaKPiR(p.DataPIT);
    k.SetInnaDataKsiegowaniaVAT(p.DataVAT);
}

void TKosztZDokumentu::PrzeliczStawki()
{
    TPolaKosztu& p = Pola;
    for (int i = 0; i < LiczbaStawekKosztu; ++i) {
        const Currency s = StawkaKosztu(i);
        if (p.CenyBrutto) {
            p.Netto[i] = NetFromGross(true, s, p.Brutto[i]);
            p.VAT[i] = VatFromGross(true, s, p.Brutto[i]);
        } else {
            p.Brutto[i] = GrossFromNet(true, s, p.Netto[i]);
            p.VAT[i] = PercentOf(true, s, p.Netto[i]);
        }
    }
}

TKosztZDokumentu::TRozpoznanie TKosztZDokumentu::RozpoznajStawki()
{
    TPolaKosztu& p = Pola;
    const Currency N = p.WartoscNetto, V = p.SumaVAT, G = p.WartoscBrutto;
    TRozpoznanie wynik = rzNierozpoznane;
    if (G != N + V) {
        wynik = rzNiezgodne;
    } else {
        auto zeruj = [&] {
            for (int i = 0; i < LiczbaStawekKosztu; ++i)
                p.Netto[i] = p.Brutto[i] = Currency();
            p.ZW = Currency();
        };
        for (int i = 0; i < LiczbaStawekKosztu && wynik == rzNierozpoznane; ++i) {
            const Currency s = StawkaKosztu(i);
            if (N == G - VatFromGross(true, s, G)) {
                zeruj();
                p.Brutto[i] = G;
                p.CenyBrutto = true;
                wynik = rzRozpoznane;
            } else if (G == N + PercentOf(true, s, N)) {
                zeruj();
                p.Netto[i] = N;
                p.CenyBrutto = false;
                wynik = rzRozpoznane;
            }
        }
        if (wynik == rzNierozpoznane && N == G) {
            zeruj();
            p.ZW = G;
            p.CenyBrutto = true;
            wynik = rzRozpoznane;
        }
    }
    PrzeliczStawki();
    return wynik;
}

// ---- Group states ----

TStanGrupy TKosztZDokumentu::StanFaktury() const
{
    const bool zly = Pola.NumerObcy.trimmed().isEmpty() || (Pola.Korekta && Pola.KorektaNumer.trimmed().isEmpty());
    return zly ? TStanGrupy::Zly : TStanGrupy::Dobry;
}

TStanGrupy TKosztZDokumentu::StanDokumentu(TDateTime dataPliku)
{
    TPolaKosztu& p = Pola;
    const TDateTime dzis = Date();
    if (p.DataWplywu == 0)
        p.DataWplywu = std::max({std::floor(dataPliku), dzis, std::floor(p.DataDokumentu)});
    auto ustawionaNiePozniej = [&](TDateTime d) { return d != 0 && std::floor(d) <= dzis; };
    const bool dobry = ustawionaNiePozniej(p.DataDokumentu) && ustawionaNiePozniej(p.DataSprzedazy) &&
                       ustawionaNiePozniej(p.DataWplywu) && std::floor(p.DataDokumentu) <= std::floor(p.DataWplywu) &&
                       !p.OpisZdarzenia.trimmed().isEmpty() && (!p.MetodaKasowa || (p.DataZaplaty != 0 && p.Zaplacono));
    return dobry ? TStanGrupy::Dobry : TStanGrupy::Zly;
}

TStanGrupy TKosztZDokumentu::StanSum() const
{
    const TPolaKosztu& p = Pola;
    const bool zly = kzdSuma(p.Brutto) + p.ZW != p.WartoscBrutto || kzdSuma(p.Netto) + p.ZW != p.WartoscNetto ||
                     kzdSuma(p.VAT) != p.SumaVAT;
    return zly ? TStanGrupy::Zly : TStanGrupy::Dobry;
}

QString TKosztZDokumentu::OpisSum(const TFaKosztowa& wzor) const
{
    TFaKosztowa tymczasowy;
    tymczasowy.CopyDaneFrom(const_cast<TFaKosztowa*>(&wzor));
    ZapiszDoDokumentu(tymczasowy);
    return JoinScalarValues({MoneyText(true, tymczasowy.Netto()), QStringLiteral("netto"), QStringLiteral("+"),
                             MoneyText(true, tymczasowy.VAT()), QStringLiteral("VAT"), QStringLiteral("="),
                             MoneyText(true, tymczasowy.Brutto()), QStringLiteral("brutto"), QStringLiteral(" · "),
                             QStringLiteral("liczone od cen"),
                             Pola.CenyBrutto ? QStringLiteral("brutto") : QStringLiteral("netto")});
}

TKosztZDokumentu::TPodgladKsiegowania TKosztZDokumentu::PodgladKsiegowania(const TFaKosztowa& wzor) const
{
    TFaKosztowa t;
    t.CopyDaneFrom(const_cast<TFaKosztowa*>(&wzor));
    ZapiszDoDokumentu(t);
    TPodgladKsiegowania p;
    // The dates the registers will book the cost under: the later of issue and sale for the
    // book, the receipt date or the buyer's own tax point for VAT, the user's dates over both.
    if (ZakupyKosztyHooks.DatyKsiegowania)
        ZakupyKosztyHooks.DatyKsiegowania(t, p.DataPIT, p.DataVAT);
    for (int i = 0; i < t.IlePozycji(); ++i)
        if (TTowar* l = t.Pozycja(i)) {
            p.DoKsiazki += l->DoKsiazki();
            p.DoVAT += l->DoVAT();
        }
    p.Brutto = t.Brutto();
    p.VAT = t.VAT();
    p.Nieksiegowane = p.Brutto - p.DoKsiazki - p.DoVAT;
    return p;
}

TStanGrupy TKosztZDokumentu::StanKsiegowania(const TPodgladKsiegowania& p) const
{
    const bool zly = p.DoKsiazki + p.DoVAT + p.Nieksiegowane != Pola.WartoscBrutto || p.DoVAT > Pola.SumaVAT;
    return zly ? TStanGrupy::Zly : TStanGrupy::Dobry;
}

QString TKosztZDokumentu::OpisKsiegowania(const TPodgladKsiegowania& p) const
{
    auto wNaw = [](const QString& s) { return s.isEmpty() ? QString() : QLatin1Char('(') + s + QLatin1Char(')'); };
    WoxValues w{NazwaKsiegowaniaZakupu(Pola.Ksiegowanie), QStringLiteral("\n"), QStringLiteral("PIT"), wNaw(DateTextNZ(p.DataPIT)),
                MoneyText(true, p.DoKsiazki), QStringLiteral(" · "), RodzajKsiazkaText(Pola.Ksiazka), QStringLiteral("\n"),
                QStringLiteral("VAT"), wNaw(DateTextNZ(p.DataVAT)), MoneyText(true, p.DoVAT), QStringLiteral(" · "),
                NazwaKsiegowaniaVAT7(Pola.V7)};
    if (!p.Nieksiegowane.isZero())
        w << QStringLiteral(" · ") << QStringLiteral("nieksięgowane:") << MoneyText(true, p.Nieksiegowane);
    return JoinScalarValues(w);
}

TStanGrupy TKosztZDokumentu::StanST(const TFaKosztowa& k) const
{
    if (!Pola.DotyczyST)
        return TStanGrupy::Neutralny;
    const TSrodekTrwalyKosztu* s = k.SrodekTrwaly();
    if (!s)
        return TStanGrupy::Zly;
    return Pola.DotyczySamochodu == s->SamochodOsobowy ? TStanGrupy::Dobry : TStanGrupy::Zly;
}

void TKosztZDokumentu::PoDacieWplywu()
{
    if (Pola.DataZaplaty == 0)
        Pola.DataZaplaty = std::max(Pola.DataWplywu, Pola.DataDokumentu);
}

void TKosztZDokumentu::PoZaplaceniu()
{
    if (Pola.Zaplacono && Pola.DataZaplaty == 0)
        Pola.DataZaplaty = Pola.TerminPlatnosci;
}

void TKosztZDokumentu::PoDacieDokumentu()
{
    if (Pola.DataSprzedazy == 0)
        Pola.DataSprzedazy = Pola.DataDokumentu;
}

// ---- Supplier ----

QString TKosztZDokumentu::StatusDostawcy(TDane& d, bool ustawKsiegowanie)
{
    if (!SprawdzNIP(d.NIP()))
        return QString();
    TRegonResult r;
    d.SprawdzRegon(r);
    QString status;
    if (r.OK)
        status = OpisStatusuRegon(StatusRegon(r.Dane, Date()));
    const QString czescRegon = r.OK ? QStringLiteral("REGON: działalność ") + status : QStringLiteral("REGON: nie zweryfikowano");
    TRozpoznajBialaLista b;
    d.SprawdzBialaLista(b);
    const QString czescBL = b.Znaleziono && b.Czynny ? QStringLiteral("Biała Lista: podatnik VAT czynny")
                            : b.Znaleziono         ? QStringLiteral("Biała Lista: zwolniony z VAT")
                                                   : QStringLiteral("Biała Lista: nie znaleziono");
    if (ustawKsiegowanie) {
        if (r.OK && (status == QStringLiteral("czynna") || status == QStringLiteral("wznowiona")))
            Pola.Ksiegowanie = b.Znaleziono && b.Czynny ? kzZwyklyZakup : kzBrutto;
        else
            Pola.Ksiegowanie = kzNieKsieguj;
    }
    return JoinTwo(czescRegon, czescBL, QStringLiteral(" · "));
}

void TKosztZDokumentu::ZastosujWzorzec(TFaKosztowa& k, const TFaKosztowa& w)
{
    Pola.Ksiegowanie = w.KsiegowanieZakupu();
    if (w.JednoliteV7())
        Pola.V7 = TKsiegowanieVAT7(w.WspolneKsiegowanieVAT(Pola.V7));
    if (w.JednolitaKsiazka())
        Pola.Ksiazka = TRodzajKsiazka(w.WspolnyRodzajKsiazka(Pola.Ksiazka));
    k.SetOpisZdarzenia(w.OpisZdarzenia());
    k.SetKsiegowanieZakupu(w.KsiegowanieZakupu());
    k.SetWgCenBrutto(w.WgCenBrutto());
    k.SetVATdlaKazdejPozycji(w.VATdlaKazdejPozycji());
    k.SetTekstPrzed(w.TekstPrzed());
    k.SetTekstPO(w.TekstPO());
    k.SetStopkaFaktury(w.StopkaFaktury());
    k.SetUwagi(w.Uwagi());
    k.SetFormaPlatnosci(w.FormaPlatnosci());
    k.SetFormaDostawy(w.FormaDostawy());
    k.SetPolePowtarzalna(w.PolePowtarzalna());
    k.SetGUID_Powtorzenia(w.GUID_Powtorzenia());
    k.SetKategoria(w.Kategoria());
    k.SetGUID_SrodkaTrwalegoKosztu(w.GUID_SrodkaTrwalegoKosztu());
    // The other fields follow the cost; the three booking kinds stay as just set.
    const TKsiegowanieZakupu kz = Pola.Ksiegowanie;
    const TRodzajKsiazka rk = Pola.Ksiazka;
    const TKsiegowanieVAT7 v7 = Pola.V7;
    const TPolaKosztu stare = Pola;
    WypelnijZ(k);
    Pola.Ksiegowanie = kz;
    Pola.Ksiazka = rk;
    Pola.V7 = v7;
    // The amounts typed so far are no part of the template.
    for (int i = 0; i < LiczbaStawekKosztu; ++i) {
        Pola.Netto[i] = stare.Netto[i];
        Pola.VAT[i] = stare.VAT[i];
        Pola.Brutto[i] = stare.Brutto[i];
    }
    Pola.ZW = stare.ZW;
    Pola.WartoscNetto = stare.WartoscNetto;
    Pola.SumaVAT = stare.SumaVAT;
    Pola.WartoscBrutto = stare.WartoscBrutto;
}

// ---- "Gotowe" ----

void TKosztZDokumentu::Gotowe(TFaKosztowa& k, TDateTime dataPliku)
{
    const TPolaKosztu& p = Pola;
    const QString nl = QStringLiteral("\r\n");
    if (p.FakturaKSEF)
        MsgErrorAbortJoin({QStringLiteral("Jeśli faktura jest w KSEF, nie wprowadzaj jej w tym miejscu!"), nl,
                           QStringLiteral("Trzeba zalogować się do Aplikacji Podatnika i pobrać metadane tej faktury oraz samą fakturę w XML."),
                           QStringLiteral("Tylko w taki sposób zapewnisz prawidłowe księgowanie kosztu.")});
    if (!k.NabywcaIfAny() || k.NabywcaIfAny()->Puste())
        MsgErrorAbortJoin({QStringLiteral("Dane dostawcy są puste."), nl,
                           QStringLiteral("Podaj dane dostawcy, wybierz z bazy albo znajdź po NIP.")});
    if (!p.BFK && !p.OFF && !p.DI)
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest oznaczenie kodem BFK, OFF albo DI."), nl,
                           QStringLiteral("Co do zasady, kod BFK oznacza fakturę wystawioną poza KSEF,"),
                           QStringLiteral("kod OFF to faktura w trybie awarii KSEF, a DI - inny dokument."),
                           QStringLiteral("Przeczytaj uważnie instrukcję w module VAT, aby zrozumieć niuanse.")});
    auto wymagane = [&](bool puste, const QString& pole) {
        if (puste)
            MsgErrorAbortJoin({QStringLiteral("Trzeba wypełnić pole"), pole});
    };
    wymagane(p.NumerObcy.trimmed().isEmpty(), QStringLiteral("„Numer obcego dokumentu:”."));
    wymagane(p.Korekta && p.KorektaNumer.trimmed().isEmpty(), QStringLiteral("„Numer faktury korygowanej:”."));
    wymagane(p.DataDokumentu == 0, QStringLiteral("„Data wystawienia:”."));
    wymagane(p.OpisZdarzenia.trimmed().isEmpty(), QStringLiteral("„Opis zdarzenia gospodarczego:”."));
    wymagane((p.Zaplacono || p.MetodaKasowa) && p.DataZaplaty == 0, QStringLiteral("„Data zapłaty:”."));
    wymagane(p.WartoscBrutto.isZero(), QStringLiteral("„Wartość brutto:”."));
    auto stan = [&](TStanGrupy s, const QString& grupa) {
        if (s == TStanGrupy::Zly)
            MsgErrorAbortJoin({QStringLiteral("Popraw dane w grupie"), grupa});
    };
    stan(StanFaktury(), QStringLiteral("„Faktura obca:”."));
    stan(StanDokumentu(dataPliku), QStringLiteral("„Dokument kosztowy:”."));
    stan(StanSum(), QStringLiteral("„Wartości z podsumowania dokumentu:”."));
    stan(StanKsiegowania(PodgladKsiegowania(k)), QStringLiteral("„Księgowanie:”."));
    stan(StanST(k), QStringLiteral("„Środek trwały:”."));

    ZapiszDoDokumentu(k);
    for (int i = k.IlePozycji() - 1; i >= 0; --i)
        if (TTowar* t = k.Pozycja(i); t && t->Wartosc().isZero()) {
            k.Pozycje()->Remove(t);
            delete t;
        }
    k.SetUslugi(p.Uslugi);
    k.SetPowtarzalna(p.Powtarzalny);
    k.SetNieDotyczyVAT(p.NieDotyczyVAT);
    k.SetDotyczySamochodu(p.DotyczySamochodu);
    k.SetDotyczyST(p.DotyczyST);
    k.SetDotyczyZakupuST(p.ZakupST);
    k.SetOpisZdarzenia(p.OpisZdarzenia);
    k.SetGTU(p.GTU);
    k.SetNrObcegoDokumentu(p.NumerObcy.trimmed());
    k.SetBFK(p.BFK);
    k.SetOFF(p.OFF);
    k.SetDI(p.DI);
    k.SetDoDokumentu(p.Korekta ? p.KorektaNumer : QString());
    k.SetDataOryginalnejFaktury(p.DataDokumentu);
    k.SetFormaPlatnosci(p.FormaPlatnosci);
    k.SetRozliczona(p.Zaplacono);
    k.SetKategoria(p.Kategoria);
    k.SetUwagi(p.Uwagi);
    k.SprawdzOznaczenia();
    k.SetNumer(p.NaszNumer.trimmed().isEmpty() ? k.GetKolejnyNumer() : p.NaszNumer.trimmed());
    const TSrodekTrwalyKosztu* s = k.SrodekTrwaly();
    if (p.ZakupST && s && !s->MaDokumentZakupu && ZakupyKosztyHooks.UstawDokumentZakupuSrodka &&
        MsgAskJoin({QStringLiteral("Czy podpiąć ten koszt jako dokument zakupu tego środka trwałego?"), nl,
                    QStringLiteral("Dokument:"), k.Numer(), nl, QStringLiteral("netto"), MoneyText(true, k.Netto()),
                    QStringLiteral(" · "), QStringLiteral("brutto"), MoneyText(true, k.Brutto()), nl,
                    QStringLiteral("Środek trwały:"), k.OpisSrodkaTrwalegoKosztu()}))
        ZakupyKosztyHooks.UstawDokumentZakupuSrodka(s->GUID, k);
}

// ---- Texts of a PDF ----

QString WyciagnijIdentyfikator(const QString& tekst, TAlgo rodzaj)
{
    QString t = tekst.trimmed();
    if (RozpoznajIdentyfikator(t, false) == algoNic) {
        QString wartosc;
        if (RozpoznajZEtykieta(t, wartosc) != algoNic)
            t = wartosc.trimmed();
    }
    if (rodzaj == algoNIP || rodzaj == algoNIPpl || rodzaj == algoNIPue) {
        t.remove(QLatin1Char('-'));
        t.remove(QLatin1Char(' '));
        if (t.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
            t = t.mid(2);
    }
    return t;
}

TTekstyPDF RozpoznajTekstyPDF(const QStringList& strony)
{
    static const QList<TAlgo> calaLinia{algoNIP,   algoNIPpl, algoNIPue,    algoREGON,  algoNumerDok,
                                        algoData,  algoDataCzas, algoKwota, algoKwotaZl, algoInteger};
    static const QList<TAlgo> slowo{algoNic,  algoNIP,   algoNIPpl,   algoNIPue,  algoREGON,
                                    algoNumerDok, algoData, algoKwota, algoKwotaZl, algoInteger};
    TTekstyPDF w;
    auto dodaj = [&](const QString& t, TAlgo a) {
        const QString id = WyciagnijIdentyfikator(t, a);
        if (!id.isEmpty()) {
            w.Teksty << id;
            w.Rodzaje << a;
        }
    };
    for (const QString& strona : strony) {
        for (QString linia : strona.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
            linia = linia.trimmed();
            if (linia.isEmpty())
                continue;
            const TAlgo a = RozpoznajIdentyfikator(linia, true);
            if (calaLinia.contains(a)) {
                dodaj(linia, a);
                continue;
            }
            for (const QString& s : linia.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const TAlgo b = RozpoznajIdentyfikator(s, true);
                if (slowo.contains(b))
                    dodaj(s, b);
            }
        }
    }
    return w;
}

QStringList KandydaciNIP(const TTekstyPDF& teksty, const QString& wlasnyNIP)
{
    const QString wlasny = kzdCyfry(wlasnyNIP);
    QStringList out;
    for (const QString& t : WartosciAlgo(teksty, RodzajeNIP))
        if (wlasny.isEmpty() || kzdCyfry(t) != wlasny)
            out << t;
    return out;
}

Currency KwotaZTekstu(const QString& tekst)
{
    if (tekst.contains(QStringLiteral("zł"), Qt::CaseInsensitive) || tekst.contains(QStringLiteral("PLN"), Qt::CaseInsensitive))
        return ParseMoney(tekst, Currency());
    return StrToMoneyDef(tekst, Currency());
}

int NajwiekszaKwota(const QStringList& kandydaci)
{
    int najlepszy = -1;
    Currency max;
    for (int i = 0; i < kandydaci.size(); ++i) {
        const Currency c = ParseMoney(kandydaci[i], Currency());
        if (c > max) {
            max = c;
            najlepszy = i;
        }
    }
    return najlepszy;
}

TDateTime DataZTekstu(const QString& tekst)
{
    TDateTime d = 0;
    if (TryISODateTime(tekst, d))
        return d;
    return TextToDate(tekst);
}

QString TekstZaznaczenia(const QString& tekst)
{
    QString t = tekst;
    t.replace(QLatin1Char('?'), QLatin1Char(' '));
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t.trimmed();
}

// ---- The automatic reading ----

void ZnajdzDostawceWRegon(TDane& d, const QString& nip)
{
    TRegonResult r;
    if (PobierzDaneRegonKontrahenta(nip, rfWybor, r) && r.OK)
        d.WczytajZRegon(r.Dane);
    if (d.NIP().isEmpty())
        d.SetNIP(nip);
}

bool CzytajPDFAutomatycznie(TKosztZDokumentu& okno, TFaKosztowa& koszt, const TTekstyPDF& teksty,
                            const QString& wlasnyNIP, const TDialogiOdczytuPDF& dialogi)
{
    TDane* dostawca = koszt.Nabywca();
    TPolaKosztu& p = okno.Pola;
    auto wybierz = [&](const QStringList& l, const QString& tytul, const QString& pytanie, int zazn) {
        return dialogi.Wybierz ? dialogi.Wybierz(l, tytul, pytanie, zazn) : -1;
    };
    if (dostawca->NIP().isEmpty()) {
        const QStringList kandydaci = KandydaciNIP(teksty, wlasnyNIP);
        if (kandydaci.isEmpty())
            return false;
        QString nip;
        if (kandydaci.size() == 1) {
            nip = kandydaci.first();
        } else {
            QStringList pozycje;
            for (const QString& k : kandydaci) {
                QString opis;
                TRegonResult r;
                // Only a short list is worth a register question per candidate.
                if (kandydaci.size() <= 3 && PobierzDaneRegonKontrahenta(k, 0, r) && r.OK) {
                    const QString status = OpisStatusuRegon(StatusRegon(r.Dane, Date()));
                    const QString ostrzezenie = status != QStringLiteral("czynna") && status != QStringLiteral("wznowiona") && !status.isEmpty()
                                                    ? QLatin1Char('[') + status + QStringLiteral("!]")
                                                    : QString();
                    opis = JoinScalarValues({ostrzezenie, !r.Dane.Nazwa.isEmpty() ? r.Dane.Nazwa : r.Dane.NazwaKrotka,
                                             QStringLiteral(" · "), r.Dane.Miasto});
                }
                pozycje << (opis.isEmpty() ? k : k + QLatin1Char('\t') + opis);
            }
            const int i = wybierz(pozycje, QStringLiteral("Który NIP należy do sprzedawcy?"), QString(), -1);
            if (i < 0 || i >= pozycje.size())
                return false;
            nip = pozycje[i].section(QLatin1Char('\t'), 0, 0);
        }
        if (nip.isEmpty())
            return false;
        if (dialogi.ZnajdzDostawce)
            dialogi.ZnajdzDostawce(*dostawca, nip);
        else
            ZnajdzDostawceWRegon(*dostawca, nip);
        // The window's search hands the found data to the document, which may keep it as a new
        // record: the old one is gone.
        dostawca = koszt.Nabywca();
        if (!dostawca->NIP().isEmpty() && dialogi.WczesniejszyKoszt)
            dialogi.WczesniejszyKoszt();
    }
    auto tekst = [&](QString& pole, const QList<TAlgo>& rodzaje, const QString& pytanie, const QString& tytul) {
        const QStringList k = WartosciAlgo(teksty, rodzaje);
        if (!pole.isEmpty() || k.isEmpty())
            return;
        const int i = wybierz(k, tytul, pytanie, -1);
        if (i >= 0 && i < k.size())
            pole = k[i];
    };
    auto data = [&](TDateTime& pole, const QList<TAlgo>& rodzaje, const QString& pytanie, const QString& tytul) {
        const QStringList k = WartosciAlgo(teksty, rodzaje);
        if (pole != 0 || k.isEmpty())
            return;
        const int i = wybierz(k, tytul, pytanie, -1);
        if (i >= 0 && i < k.size())
            pole = DataZTekstu(k[i]);
    };
    auto kwota = [&](Currency& pole, const QString& pytanie, const QString& tytul) {
        const QStringList k = WartosciAlgo(teksty, RodzajeKwot);
        if (!pole.isZero() || k.isEmpty())
            return;
        const int i = wybierz(k, tytul, pytanie, NajwiekszaKwota(k));
        if (i >= 0 && i < k.size())
            pole = KwotaZTekstu(k[i]);
    };
    tekst(p.NumerObcy, RodzajeNumeru, QStringLiteral("W którym polu jest numer dokumentu?"), QStringLiteral("Numer dokumentu"));
    data(p.DataDokumentu, RodzajeDatyWystawienia, QStringLiteral("W którym polu jest data wystawienia?"),
         QStringLiteral("Data wystawienia"));
    data(p.DataSprzedazy, RodzajeDatySprzedazy, QStringLiteral("W którym polu jest data sprzedaży?"),
         QStringLiteral("Opcjonalna data sprzedaży"));
    okno.PoDacieDokumentu();
    kwota(p.WartoscBrutto, QStringLiteral("W którym polu jest wartość BRUTTO całej faktury?"), QStringLiteral("Wartość brutto"));
    kwota(p.WartoscNetto, QStringLiteral("W którym polu jest wartość netto całej faktury?"), QStringLiteral("Wartość netto"));
    p.SumaVAT = p.WartoscBrutto - p.WartoscNetto;
    okno.RozpoznajStawki();
    return true;
}
