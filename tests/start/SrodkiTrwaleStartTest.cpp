// Fixed assets as the program runs them, offscreen through its own start on a fresh identity:
// the list window's tabs, "tylko aktywne", the purchase mark and the remembered column groups;
// the editor's monthly depreciation voucher booked into the tax book; a sold asset's sale
// invoice with its VAT correction row and the book's correction entry; the cost documents see
// the assets.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "staff/ui/TeDowodWewnetrzny.h"
#include "staff/ui/TeSrodekTrwaly.h"
#include "ui/woxPropGrid.h"
#include "ui/web/woxPodgladPdf.h"
#include "ui/woxPropGrid.h"
#include "staff/ui/TeSrodkiTrwale.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxSrodekTrwaly.h"
#include "start/woxStart.h"
#include "store/woxBazaX1.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCheckBox.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Drives the fixed asset windows, and the VAT and tax book entries made from them, in a started
// program. The tests put assets into the program's own store, mostly through srodek(), then work
// the windows or the booking functions directly and read the results back from grids, documents
// and monthly books. Modal windows are answered by zero-delay timers, which must be queued before
// the call that opens the window. An asset whose sale data changes needs PrzeliczPlan() again
// before its amounts are read.
class SrodkiPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    // The two names go to the base class, the identity's first and the company's second; both hold
    // Polish letters, so paths and texts made from them are exercised too.
    SrodkiPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Środków"), QStringLiteral("Środki Trwałe sp. z o.o."))
    {
    }
    // A linear asset with its plan, in the asset store.
    static TSrodekTrwaly* srodek(const QString& nazwa, int wp, TDateTime przyjety, const std::function<void(TSrodekTrwaly&)>& zmiana = {})
    {
        // The store receives the raw pointer and the caller gets the same one back for further
        // changes, so a test must not delete it.
        auto* s = new TSrodekTrwaly();
        s->SetNazwa(nazwa);
        // The inventory number is the first three letters in capitals, "Tokarka" giving "TOK"; the
        // voucher number expected further down is built from it.
        s->SetNumerInwentarzowy(nazwa.left(3).toUpper());
        s->SetNumerKST(QStringLiteral("491"));
        s->SetWartoscPoczatkowa(Currency::fromInt(wp));
        s->SetZakupNetto(Currency::fromInt(wp));
        // At 20 % a year an asset of 12 000 loses 2 400 a year, or 200 a month, the amount the
        // booking tests expect.
        s->SetStawkaRocznaWgKST(Currency::fromInt(20));
        // A date of 0 stands for an asset not yet accepted, so the flag and the date cannot
        // disagree.
        s->SetPrzyjety(przyjety != 0);
        s->SetDataPrzyjecia(przyjety);
        // The caller's change comes after the defaults, so it can override them, and before
        // PrzeliczPlan(), so the plan already reflects a sale, a liquidation or another purchase
        // value.
        if (zmiana)
            zmiana(*s);
        s->PrzeliczPlan();
        BazaSrodkowTrwalych()->AddItem(s);
        return s;
    }
    static QStringList nazwy(TwoxGrid* g)
    {
        // Rows that hold no asset fail the cast and are skipped. The names are sorted, so
        // comparisons don't depend on the order in which the grid shows its rows.
        QStringList n;
        for (int r = g->FixedRows(); r <= g->LastDataRow(); ++r)
            if (auto* s = dynamic_cast<TSrodekTrwaly*>(g->GetObject(r)))
                n << s->Nazwa();
        n.sort();
        return n;
    }

};

TEST_F(SrodkiPoStarcie, ListaZakladkiTylkoAktywneOznaczenieZakupuIKolumny)
{
    // Seven assets, each differing from "Aktywny" in one respect that a tab or the filter should
    // notice: sold, liquidated, not accepted, not depreciated, a car, an intangible.
    const TDateTime przyjety = EncodeDateTime(2025, 3, 10);
    srodek(QStringLiteral("Aktywny"), 5000, przyjety);
    srodek(QStringLiteral("Sprzedany"), 5000, przyjety, [](TSrodekTrwaly& s) {
        s.SetSprzedany(true);
        s.SetDataSprzedazy(EncodeDateTime(2026, 1, 5));
    });
    srodek(QStringLiteral("Zlikwidowany"), 5000, przyjety, [](TSrodekTrwaly& s) {
        s.SetZlikwidowany(true);
        s.SetDataLikwidacji(EncodeDateTime(2026, 1, 5));
    });
    srodek(QStringLiteral("Nieprzyjęty"), 5000, 0);
    srodek(QStringLiteral("Nieamortyzowany"), 5000, przyjety, [](TSrodekTrwaly& s) { s.SetAmortyzowany(false); });
    // The purchase adds up to 1 000 + 230 = 1 230 while the initial value is 1 200. This mismatch
    // is what the colour check further down relies on.
    TSrodekTrwaly* samochod = srodek(QStringLiteral("Samochód"), 1200, przyjety, [](TSrodekTrwaly& s) {
        s.SetSamochodOsobowy(true);
        s.SetNumerKST(QStringLiteral("741"));
        s.SetZakupNetto(Currency::fromInt(1000));
        s.SetVATnieodliczony(Currency::fromInt(230));
    });
    // The class number is emptied because the licence is described by its intangible flags instead
    // of the 491 that srodek() gives.
    srodek(QStringLiteral("Licencja"), 3000, przyjety, [](TSrodekTrwaly& s) {
        s.SetWartoscNiematerialna(true);
        s.SetWNiP_LicencjeNaProgramy(true);
        s.SetNumerKST(QString());
    });

    auto* lista = dynamic_cast<TeSrodkiTrwale*>(okno->OtworzZakladke(QStringLiteral("TeSrodkiTrwale"), QStringLiteral("Środki trwałe"), 0));
    ASSERT_NE(lista, nullptr);
    // Lets the events queued by opening the tab run before the grid is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(nazwy(lista->sgSrodki).size(), 7);
    // The filter should leave three of seven: the sold, liquidated, not accepted and not
    // depreciated assets drop out, while the car and the licence stay.
    lista->cbTylkoAktywne->SetChecked(true);
    lista->Refill();
    EXPECT_EQ(nazwy(lista->sgSrodki), (QStringList {QStringLiteral("Aktywny"), QStringLiteral("Licencja"), QStringLiteral("Samochód")}));
    // No Refill() follows here. Tab 1 expects the sold and liquidated assets again, so the list
    // must have been rebuilt by the time that tab is read.
    lista->cbTylkoAktywne->SetChecked(false);
    // Tab 1 holds the six tangible assets, the car among them, tab 2 just the car and tab 3 just
    // the licence. The names are written in sorted order to match nazwy().
    const std::pair<int, QStringList> zakladki[] = {
        {1, {QStringLiteral("Aktywny"), QStringLiteral("Nieamortyzowany"), QStringLiteral("Nieprzyjęty"), QStringLiteral("Samochód"),
             QStringLiteral("Sprzedany"), QStringLiteral("Zlikwidowany")}},
        {2, {QStringLiteral("Samochód")}},
        {3, {QStringLiteral("Licencja")}},
    };
    for (const auto& [zakladka, oczekiwane] : zakladki) {
        lista->tabRodzaje->setCurrentIndex(zakladka);
        EXPECT_EQ(nazwy(lista->sgSrodki), oczekiwane) << zakladka;
    }
    lista->tabRodzaje->setCurrentIndex(0);

    // 1 000 + 230 against 1 200: the purchase columns are marked while the group is shown
    lista->cbKolumny[1]->SetChecked(true);
    // The two boxes are set in opposite directions, so the settings read next, 106 for box 1 and
    // 109 for box 4, show that both states are stored and not mixed up.
    lista->cbKolumny[4]->SetChecked(false);
    lista->KolumnyClick();
    EXPECT_TRUE(Ustawienia()->GetBool(106));
    EXPECT_FALSE(Ustawienia()->GetBool(109));
    // The background starts white, so the yellow found afterwards can only have been set by the
    // colour handler called for the car in column 2.
    QColor tlo(Qt::white), pismo;
    bool rysuj = false;
    QFont czcionka;
    lista->sgSrodki->OnGetCellColor3(lista->sgSrodki, samochod, 2, false, tlo, pismo, rysuj, czcionka);
    EXPECT_EQ(tlo, QColor(255, 214, 74));
    // and a second list window takes the remembered choice
    auto drugi = std::make_unique<TeSrodkiTrwale>();
    drugi->show();
    QCoreApplication::processEvents();
    // Comparing the boxes pairwise shows that the two windows agree; the two checks after the loop
    // pin down which state they agree on.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(drugi->cbKolumny[i]->Checked(), lista->cbKolumny[i]->Checked()) << i;
    EXPECT_TRUE(drugi->cbKolumny[1]->Checked());
    EXPECT_FALSE(drugi->cbKolumny[4]->Checked());

    // the cost window's "Środek trwały" offers the same assets
    ASSERT_TRUE(bool(ZakupyKosztyHooks.ListaSrodkowTrwalych));
    // The hook is counted apart from the window, so a wrong number points at the source of the
    // list and not at the way the dialog shows it.
    EXPECT_EQ(ZakupyKosztyHooks.ListaSrodkowTrwalych().size(), 7);
    TFaKosztowa koszt;
    TeKoszt_Dokumentu oknoKosztu(koszt);
    QStringList oferowane;
    QString tytul;
    // The click below blocks inside a modal dialog, so the timer is queued first and fires in that
    // dialog's own event loop. If no dialog opens, the title stays empty and the check after the
    // click fails.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        tytul = w->windowTitle();
        // The texts of all cells in every item view of the dialog are collected, so the check does
        // not depend on which column holds the asset's name.
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
            if (QAbstractItemModel* m = v->model())
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        oferowane << m->index(r, c).data().toString();
        // Rejecting the dialog ends its loop without choosing an asset, so koszt is not linked to
        // one and the click can return.
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    oknoKosztu.bSrodekTrwalyClick();
    EXPECT_EQ(tytul, QStringLiteral("Wybierz środek trwały"));
    EXPECT_FALSE(oferowane.filter(QStringLiteral("Samochód")).isEmpty()) << oferowane.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest dostępna"))) << komunikaty().toStdString();
}

TEST_F(SrodkiPoStarcie, DowodOdpisuZEdytoraZassanyDoKsiazki)
{
    // Accepted on 15 December 2025, the asset is written off from January 2026: 12 000 at 20 % is
    // 2 400 a year, 200 in each month.
    TSrodekTrwaly* s = srodek(QStringLiteral("Tokarka"), 12000, EncodeDateTime(2025, 12, 15));
    TeSrodekTrwaly edytor;
    edytor.Ustaw(s);
    edytor.show();
    edytor.pcStrony->setCurrentIndex(4);
    // The period is set before the row is chosen, because the year of the voucher comes from the
    // bar and the month from the row.
    edytor.belkaKsiegowania->UstawOkres(EncodeDateTime(2026, 1, 1), EncodeDateTime(2026, 12, 31));
    // Rows start with January at FixedRows(), so an offset of 2 is the third month;
    // WybranyMiesiac() confirms it before anything is created.
    edytor.sgKsiegowanie->SetRow(edytor.sgKsiegowanie->FixedRows() + 2);   // March
    ASSERT_EQ(edytor.WybranyMiesiac(), 3);
    bool otwarty = false;
    // The voucher editor is modal, so its "Gotowe" is pressed from a timer queued beforehand. The
    // flag separates an editor that never opened from one that opened but stored nothing.
    QTimer::singleShot(0, [&otwarty] {
        if (auto* d = qobject_cast<TeDowodWewnetrzny*>(QApplication::activeModalWidget())) {
            otwarty = true;
            d->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        }
    });
    edytor.DowodClick();
    EXPECT_TRUE(otwarty);
    TDowodWewnetrzny* d = TDowodWewnetrzny::ZnajdzDowodOdpisu(s, 2026, 3);
    ASSERT_NE(d, nullptr) << komunikaty().toStdString();
    // The number is put together from the class 491, the inventory number TOK, the month and the
    // year.
    EXPECT_EQ(d->Numer(), QStringLiteral("ŚT/491/TOK/3/2026"));
    edytor.ZassijClick();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Dowód wewnętrzny został pomyślnie zaksięgowany."))) << komunikaty().toStdString();
    TWpisKsiazki* w = d->WpisKsiazki();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PozostaleWydatki(), Currency::fromInt(200));
    EXPECT_TRUE(w->Amortyzacja());
    // The entry reached from the voucher and the one found in the March book by the voucher's GUID
    // must be the same object, not two entries with equal amounts.
    EXPECT_EQ(TMiesiacKsiazka::MiesiacRoku(2026, 3)->ZnajdzWpis(d->sGUID()), w);

    // the month after a sale has no write-off to make a voucher of
    ScriptedMessages::instance().clear();
    // Both message records are emptied, so the text looked for below belongs to the April attempt
    // and not to the March booking.
    pudelka.clear();
    s->SetSprzedany(true);
    s->SetDataSprzedazy(EncodeDateTime(2026, 3, 20));
    // The sale on 20 March ends the write-offs, and the plan has to be computed again before the
    // April row can show it.
    s->PrzeliczPlan();
    edytor.sgKsiegowanie->SetRow(edytor.sgKsiegowanie->FixedRows() + 3);   // April
    RunHandler([&edytor] { edytor.DowodClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie ma odpisu za ten miesiąc."))) << komunikaty().toStdString();
}

// A car entered as a user enters it: the KST class chosen, no rate typed, "Gotowe" without
// "Przelicz". The rate shown is the rate saved, the plan is there, the KUP coefficient reads
// 100 %, and its write-off goes through a voucher into the book.
TEST_F(SrodkiPoStarcie, SamochodZapisanyGotoweMaStawkePlanIOdpisWKsiazce)
{
    // Built by hand and not by srodek(), which would set the rate and compute the plan. Here both
    // have to come from the editor.
    auto* s = new TSrodekTrwaly();
    s->SetNazwa(QStringLiteral("Samochód osobowy"));
    s->SetNumerInwentarzowy(QStringLiteral("SAM"));
    s->SetNumerKST(QStringLiteral("741"));
    s->SetSamochodOsobowy(true);
    s->SetWartoscPoczatkowa(DotTextToCurr(QStringLiteral("81766.80"), Currency()));
    s->SetPrzyjety(true);
    s->SetDataPrzyjecia(EncodeDateTime(2026, 1, 15));
    BazaSrodkowTrwalych()->AddItem(s);
    TeSrodekTrwaly edytor;
    edytor.Ustaw(s);
    edytor.show();
    edytor.pcStrony->setCurrentIndex(3);
    // Finds a row of the property grid by its caption in column 0 and returns the value from
    // column 1. The fallback text shows up in a failure message when the caption is missing.
    auto wiersz = [&edytor](const QString& podpis) {
        for (int r = 0; r < edytor.pgAmortyzacja->Count(); ++r)
            if (edytor.pgAmortyzacja->CellText(0, r) == podpis)
                return edytor.pgAmortyzacja->CellText(1, r);
        return QStringLiteral("(brak wiersza)");
    };
    EXPECT_EQ(wiersz(QStringLiteral("Stawka roczna % zgodnie z KST")), wiersz(QStringLiteral("Stawka % według KST")));
    EXPECT_TRUE(wiersz(QStringLiteral("Współczynnik KUP")).startsWith(QStringLiteral("100"))) << wiersz(QStringLiteral("Współczynnik KUP")).toStdString();
    // Called without "Przelicz" first, so saving alone must store the 20 % rate and produce the
    // plan checked next.
    edytor.bGotoweClick();
    EXPECT_EQ(edytor.result(), QDialog::Accepted) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("stawka"))) << komunikaty().toStdString();
    EXPECT_EQ(s->StawkaRocznaWgKST(), Currency::fromInt(20));
    // Five years at 20 % make 60 months. Starting in February 2026 they take 11 months of 2026, 48
    // of 2027 to 2030 and one of 2031, so six calendar years hold write-offs.
    ASSERT_EQ(s->IleLatOdpisow(), 6);
    // 81 766.80 at 20 % is 16 353.36 a year, and a twelfth of that is exactly 1 362.78.
    EXPECT_EQ(s->OdpisMiesiaca(2026, 2), DotTextToCurr(QStringLiteral("1362.78"), Currency()));

    edytor.pcStrony->setCurrentIndex(4);
    edytor.belkaKsiegowania->UstawOkres(EncodeDateTime(2026, 1, 1), EncodeDateTime(2026, 12, 31));
    edytor.sgKsiegowanie->SetRow(edytor.sgKsiegowanie->FixedRows() + 1);   // February
    ASSERT_EQ(edytor.WybranyMiesiac(), 2);
    // No flag is needed here: if the editor does not open, no voucher is stored and the assertion
    // on d stops the test.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<TeDowodWewnetrzny*>(QApplication::activeModalWidget()))
            d->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
    });
    edytor.DowodClick();
    TDowodWewnetrzny* d = TDowodWewnetrzny::ZnajdzDowodOdpisu(s, 2026, 2);
    ASSERT_NE(d, nullptr) << komunikaty().toStdString();
    edytor.ZassijClick();
    TWpisKsiazki* w = d->WpisKsiazki();
    ASSERT_NE(w, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(w->PozostaleWydatki(), DotTextToCurr(QStringLiteral("1362.78"), Currency()));
}

TEST_F(SrodkiPoStarcie, SprzedazSrodkaKorektaVATWRejestrzeIWKsiazce)
{
    // The purchase costs 10 000 net with 23 % VAT, so 2 300 of tax, and this tax is what the sale
    // later corrects.
    auto* zakup = new TFaKosztowa();
    zakup->SetNrObcegoDokumentu(QStringLiteral("FZ/ST/2024"));
    zakup->SetDataWystawienia(EncodeDateTime(2024, 3, 1));
    zakup->SetDataSprzedazy(EncodeDateTime(2024, 3, 1));
    zakup->Nabywca()->SetFirma(QStringLiteral("Hurtownia Łęczycka"));
    zakup->Nabywca()->SetNIP(QStringLiteral("7740001454"));
    auto* l = new TTowar(0, zakup);
    l->SetIlosc(Currency::fromInt(1));
    l->SetCena(Currency::fromInt(10000));
    l->SetStawkaVAT(Currency::fromInt(23));
    zakup->DodajPozycje(l);
    BazaKosztow()->AddItem(zakup);

    // The initial value starts at 0 and is set after the purchase is linked: 10 000 net plus the 2
    // 300 of VAT that was not deducted gives 12 300.
    TSrodekTrwaly* s = srodek(QStringLiteral("Koparka"), 0, EncodeDateTime(2024, 3, 10));
    s->PowiazZFakturaZakupu(zakup);
    s->SetVATnieodliczony(Currency::fromInt(2300));
    s->SetWartoscPoczatkowa(Currency::fromInt(12300));

    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/1/2026"));
    f->SetDataWystawienia(EncodeDateTime(2026, 4, 10));
    f->SetDataSprzedazy(EncodeDateTime(2026, 4, 10));
    f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
    f->Nabywca()->SetNIP(QStringLiteral("5260001246"));
    auto* p = new TTowar(0, f);
    p->SetIlosc(Currency::fromInt(1));
    p->SetCena(Currency::fromInt(5000));
    p->SetStawkaVAT(Currency::fromInt(23));
    f->DodajPozycje(p);
    BazaFaktur()->AddItem(f);
    // The link to the sale comes before PrzeliczPlan(), because the number of months written off,
    // and with it the correction, depends on when the asset was sold.
    s->PowiazZFakturaSprzedazy(f);
    s->PrzeliczPlan();
    // April 2024 to March 2026: 24 months written off, 36 to correct
    EXPECT_EQ(s->IleMiesiecyOdpisow(), 24);
    // The correction is spread over 60 months, so 36 remaining ones give 2 300 × 36 / 60 = 1 380.
    ASSERT_EQ(s->KorektaVAT(), Currency::fromInt(1380));

    TMiesiacVAT* kwiecien = TMiesiacVAT::MiesiacRoku(2026, 4);
    ASSERT_NE(kwiecien, nullptr);
    TWynikZasysaniaVAT wynik;
    // The sale invoice is what gets booked; the correction row is expected as a by-product of it
    // in the same month.
    ZassijFaktureVAT(*kwiecien, *f, wynik);
    // The correction row is recognised by an amount in column kv44. Were there several such rows,
    // the last one would be taken.
    TWierszVAT* korekta = nullptr;
    for (int i = 0; i < kwiecien->Wpisy()->Count(); ++i)
        if (auto* r = dynamic_cast<TWierszVAT*>(kwiecien->Wpisy()->GetItem(i)); r && !r->Kolumna(kv44).isZero())
            korekta = r;
    ASSERT_NE(korekta, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(korekta->Kolumna(kv44), Currency::fromInt(1380));
    // The correction row points at the purchase invoice, whose tax it corrects, although the sale
    // invoice caused it.
    EXPECT_EQ(korekta->GUID_Dokumentu(), zakup->sGUID());

    // the book: the sale's month and, on the 25th of the next, the correction taken as revenue
    TMiesiacKsiazka* maj = TMiesiacKsiazka::MiesiacRoku(2026, 5);
    // Candidates are collected first and the new ones are then booked in one call. May is used
    // because the correction falls in the month after the April sale.
    TKandydaciZasysania k = KandydaciKsiazki(*maj, 0);
    TZassijKsiazka z;
    ZassijDoKsiazki(*maj, 0, k.Nowe, z);
    TWpisKsiazki* wpis = nullptr;
    // The entry is picked by the start of its description, so other entries booked into May do not
    // get in the way.
    for (int i = 0; i < maj->Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(maj->Wpisy()->GetItem(i));
            w && w->OpisZdarzenia().startsWith(QStringLiteral("korekta VAT nieodliczonego")))
            wpis = w;
    ASSERT_NE(wpis, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(DateTimeToQDate(wpis->DataWpisu()), QDate(2026, 5, 25));
    EXPECT_EQ(wpis->PozostalePrzychody(), s->KorektaVATjakoPrzychod());
    // Unlike the VAT row, which carries the purchase's GUID, the entry in the book carries the
    // asset's own.
    EXPECT_EQ(wpis->GUID_SrodkaTrwalego(), s->sGUID());
}

// A one-page PDF at the path, its folder made.
void srodkiPdf(const QString& plik)
{
    // The sale invoice's path is worked out by the program and its folder may not exist yet, and
    // QPdfWriter does not create folders.
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QPdfWriter w(plik);
    // The painter is declared after the writer, so it is destroyed first. That ends the page and
    // completes the PDF before the writer itself goes.
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("Faktura"));
}

// The purchase and sale pages show their document's PDF only while the file is there; the
// booking and sale-value pages take their year from their filter bars.
TEST_F(SrodkiPoStarcie, EdytorPdfDokumentowIBelkiRoku)
{
    auto* zakup = new TFaKosztowa();
    zakup->SetNrObcegoDokumentu(QStringLiteral("FZ/PDF/1"));
    const QString plikZakupu = QDir(QDir::tempPath()).filePath(QStringLiteral("zakup środka.pdf"));
    zakup->SetZalacznikPDF(plikZakupu);
    BazaKosztow()->AddItem(zakup);
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/PDF/2026"));
    f->SetDataWystawienia(EncodeDateTime(2026, 5, 10));
    BazaFaktur()->AddItem(f);
    TSrodekTrwaly* s = srodek(QStringLiteral("Frezarka"), 12000, EncodeDateTime(2025, 12, 15));
    s->PowiazZFakturaZakupu(zakup);
    s->PowiazZFakturaSprzedazy(f);
    s->PrzeliczPlan();
    // The path comes from the program, so the PDF made later lands exactly where the sale page
    // looks. A file left there by an earlier run is removed, or the first check would find it.
    const QString plikSprzedazy = s->PlikFakturySprzedazy();
    ASSERT_FALSE(plikSprzedazy.isEmpty());
    QFile::remove(plikSprzedazy);

    TeSrodekTrwaly edytor;
    edytor.Ustaw(s);
    edytor.show();
    edytor.pcStrony->setCurrentIndex(1);
    EXPECT_FALSE(edytor.pdfZakupu->isVisible());   // no file yet
    srodkiPdf(plikZakupu);
    // The page looks for its file when it is entered. Setting the index it already has would be no
    // change, so the test goes to page 0 and back.
    edytor.pcStrony->setCurrentIndex(0);
    edytor.pcStrony->setCurrentIndex(1);
    EXPECT_TRUE(edytor.pdfZakupu->isVisible());
    EXPECT_TRUE(edytor.pdfZakupu->Gotowy());
    EXPECT_EQ(edytor.pdfZakupu->LiczbaStron(), 1);
    // unlinking takes the view away at once
    ScriptedMessages::instance().answer({true});
    // Unlinking asks for confirmation, and the answer has to be queued before the call.
    edytor.UsunZakupClick();
    EXPECT_TRUE(s->GUID_FakturyZakupu().isEmpty());
    EXPECT_FALSE(edytor.pdfZakupu->isVisible());

    // The sale page goes through the same two states: hidden without the file, shown after it is
    // written and the page is entered anew.
    edytor.pcStrony->setCurrentIndex(6);
    EXPECT_FALSE(edytor.pdfSprzedazy->isVisible());
    srodkiPdf(plikSprzedazy);
    edytor.pcStrony->setCurrentIndex(0);
    edytor.pcStrony->setCurrentIndex(6);
    EXPECT_TRUE(edytor.pdfSprzedazy->isVisible());
    QFile::remove(plikSprzedazy);
    QFile::remove(plikZakupu);

    // the bars: a year with no write-off, then the next one with 200.00 a month
    const auto styczen = [](TwoxGrid* g, int kolumna) { return g->GetCellDisplayText(kolumna, g->FixedRows()); };
    edytor.pcStrony->setCurrentIndex(4);
    edytor.belkaKsiegowania->UstawOkres(EncodeDateTime(2025, 1, 1), EncodeDateTime(2025, 12, 31));
    EXPECT_TRUE(styczen(edytor.sgKsiegowanie, 2).trimmed().isEmpty());
    // The period is a whole year, so one step moves from 2025 to 2026. Accepted in December 2025,
    // the asset has its first write-off in January 2026.
    edytor.belkaKsiegowania->Next();
    EXPECT_EQ(edytor.belkaKsiegowania->GetRok(), 2026);
    EXPECT_EQ(styczen(edytor.sgKsiegowanie, 2), MoneyTextNZ(false, Currency::fromInt(200)));
    edytor.pcStrony->setCurrentIndex(5);
    edytor.belkaKUP->UstawOkres(EncodeDateTime(2026, 1, 1), EncodeDateTime(2026, 12, 31));
    EXPECT_EQ(styczen(edytor.sgKUP, 7), MoneyTextNZ(false, Currency::fromInt(200)));   // written off by the end of January
    // Going back to 2025 must empty the cell again, so the grid follows the bar in both
    // directions.
    edytor.belkaKUP->Previous();
    EXPECT_TRUE(styczen(edytor.sgKUP, 7).trimmed().isEmpty());
}

} // namespace
