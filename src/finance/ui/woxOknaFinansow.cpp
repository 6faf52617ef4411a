/*
 * Connects the finance logic to its windows. Registration first sets up the finance records and
 * desks, then registers window classes under string names and fills the hook objects with
 * functions that open editors, print the address page, ask about a new cash report or issue a
 * receipt. Code that works through a hook needs no include of a window header. The lambdas capture
 * nothing and work on the objects passed to them.
 */
#include "finance/ui/woxOknaFinansow.h"

#include "documents/Wox_dm_Faktury.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "finance/ui/TeBank_Edytuj.h"
#include "finance/ui/TeBank_Konto.h"
#include "finance/ui/TeBank_Transakcja.h"
#include "finance/ui/TeKarta.h"
#include "finance/ui/TeKasa.h"
#include "finance/ui/TeKasa_Raport.h"
#include "finance/ui/TeKasa_Raporty.h"
#include "finance/ui/TeKasa_Wpis.h"
#include "finance/ui/TeKalkulatorOdsetkowy.h"
#include "finance/ui/TeNotaOdsetkowa.h"
#include "finance/ui/TePrzelew.h"
#include "finance/ui/TePrzelew_Podatki.h"
#include "finance/ui/TePrzelewy.h"
#include "finance/ui/TeWezwanie.h"
#include "finance/woxFinanse.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "finance/woxKontaBankowe.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxPrzelewy.h"
#include "finance/woxWezwania.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxFakturaWydruk.h"
#include "shell/ui/woxRejestrOkien.h"
#include "ui/woxInputBox.h"

namespace {

// odp works both ways: it brings the proposed number, the opening balance and the current report's
// name, and takes back the answers. It is written after the dialog is accepted, so a cancelled one
// returns false and leaves the proposals as they were.
bool oknaNowyRaport(TNowyRaportKasowy& odp)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Nowy raport kasowy");
    a.Label1 = QStringLiteral("Nazwa nowego raportu: (opcjonalna)");
    a.Label2 = QStringLiteral("Numer raportu");
    a.Text2 = odp.Numer;
    a.AmountLabel1 = QStringLiteral("Stan początkowy:");
    a.Amount1 = odp.StanPoczatkowy;
    a.CheckLabel1 = QStringLiteral("TAK! Przyporządkuj wolne wpisy do bieżącego raportu");
    // The three boxes start ticked, so accepting the dialog unchanged answers yes to linking free
    // entries, closing the current report and closing the others.
    a.Check1 = true;
    a.CheckLabel2 = QStringLiteral("TAK! Zamknij bieżący raport (") + odp.NazwaBiezacego + QStringLiteral(")");
    a.Check2 = true;
    a.CheckLabel3 = QStringLiteral("Zamknij ewentualne inne raporty");
    a.Check3 = true;
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return false;
    odp.Nazwa = r.text1;
    odp.Numer = r.text2;
    odp.StanPoczatkowy = r.amount1;
    odp.PowiazWolne = r.check1;
    odp.ZamknijBiezacy = r.check2;
    odp.ZamknijInne = r.check3;
    return true;
}

} // namespace

void ZarejestrujOknaFinansow()
{
    // Record classes and desks are set up here, before the windows and hooks that work on them are
    // registered.
    ZarejestrujFinanse();
    ZarejestrujOkno(QStringLiteral("TeKasa"), FormClassOf<TeKasa>());
    ZarejestrujOkno(QStringLiteral("TeKasa_Raporty"), FormClassOf<TeKasa_Raporty>());
    ZarejestrujOkno(QStringLiteral("TeBank_Edytuj"), FormClassOf<TeBank_Edytuj>());
    ZarejestrujOkno(QStringLiteral("TePrzelewy"), FormClassOf<TePrzelewy>());
    ZarejestrujOkno(QStringLiteral("TeKalkulatorOdsetkowy"), FormClassOf<TeKalkulatorOdsetkowy>());
    PrzelewyHooks.EdytujPrzelew = [](TPrzelew& p) { return TePrzelew::Edytuj(p); };
    PrzelewyHooks.EdytujPrzelewPodatkowy = [](TPrzelewPodatki& p) { return TePrzelew_Podatki::Edytuj(p); };
    WezwaniaHooks.EdytujWezwanie = [](TWezwanieDoZaplaty& w) { return TeWezwanie::Edytuj(w); };
    WezwaniaHooks.EdytujNote = [](TNotaOdsetkowa& n) { return TeNotaOdsetkowa::Edytuj(n); };
    WezwaniaHooks.StronaAdresowa = [](const TDane* odbiorca, const QString& tytul, const QString& qr, const QString& opis,
                                      const QString& wystawca, const QString& tekst) {
        return TStronaAdresowa::Drukuj(odbiorca, tytul, qr, opis, wystawca, tekst);
    };
    KasaHooks.EdytujWpis = [](TWpisKasowy& w) { return TeKasa_Wpis::Edytuj(w); };
    KasaHooks.EdytujRaport = [](TRaportKasowy& r) { return TeKasa_Raport::Edytuj(r); };
    KasyHooks.ZapytajONowyRaport = oknaNowyRaport;
    PlatnosciKartaHooks.Edytuj = [](TPlatnoscKarta& p) { return TeKarta::Edytuj(p); };
    KontaBankoweHooks.EdytujKonto = [](TKontoBankowe& k) { return TeBank_Konto::Edytuj(k); };
    KontaBankoweHooks.EdytujTransakcje = [](TTransakcja& t) { return TeBank_Transakcja::Edytuj(t); };
    // The zero date and empty title make WystawKPDokumentu leave those two fields as they were
    // created. The caller learns just whether the receipt was accepted; the record itself stays in
    // the report's list.
    RegulyDokumentowHooks.WystawKP = [](TFaktura& dokument, Currency kwota) {
        return WystawKPDokumentu(&dokument, kwota, 0, QString(), false) != nullptr;
    };
    RozliczeniaHooks.WystawKP = [](TWplata& wplata, QString& guidKP, QString& numerKP) {
        // Cleared before anything can fail, so a refused receipt leaves both strings empty instead
        // of an earlier receipt's data.
        guidKP.clear();
        numerKP.clear();
        // the receipt is titled by the document it is for, not by the payment's own note
        TFaktura* dokument = wplata.Dokument();
        // A payment without a document still gets a receipt: it is then titled by the payment's
        // own note and linked to no document.
        TKP* kp = WystawKPDokumentu(dokument, wplata.Kwota(), wplata.Data(), dokument ? dokument->Skrot() : wplata.Tytulem(),
                                    false);
        if (!kp)
            return;
        guidKP = kp->sGUID();
        numerKP = kp->Numer();
    };
    WydrukFakturHooks.PlatnosciKarta = [](const QString& guid) {
        // The print rows carry fields picked from the records; a document without card payments
        // gives an empty list.
        QList<TPlatnoscKartaWydruk> lista;
        for (TPlatnoscKarta* p : PlatnosciKartaDokumentu(guid))
            lista.append({p->DataOperacji(), p->Brand(), p->BIN(), p->KwotaZaliczana(), p->AUTH()});
        return lista;
    };
}
