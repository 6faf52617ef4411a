// Sales windows as their modules open them, offscreen through the program's own start: the
// classic invoice's line panel and currency panel, the subscription's own account (an IBAN,
// checked, and on the contract's invoices) and the packaging list's grid panel.
#include "GlowneOknoWTescie.h"
#include "ModulyWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ZleceniaWTescie.h"

#include "core/woxKalendarz.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "registers/algo.h"
#include "sales/ui/TeAbonament.h"
#include "sales/ui/TeAbonamenty.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/TeOpakowania.h"
#include "sales/woxAbonamenty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxLabelPanel.h"
#include "ui/woxMultiSelCheckBox.h"
#include "ui/woxPageControl.h"
#include "ui/woxcolorbutton.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

class PaneleSprzedazyPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    PaneleSprzedazyPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Handel Paneli"), QStringLiteral("Hurtownia Żubr sp. z o.o."))
    {
    }

    // The module's label panel of that name, found in the window as built.
    static TwoxLabelPanel* panel(QWidget* okno, const char* nazwa)
    {
        return okno->findChild<TwoxLabelPanel*>(QString::fromLatin1(nazwa));
    }
};

// The classic invoice's lines have their object panel: "add" writes a line by hand in the line
// editor, "change" opens the editor of the current line. The page "Opcje" shows the currency in
// its read-only fields, the ISO code with the flag of złoty, whose button chooses the currency.
TEST_F(PaneleSprzedazyPoStarcie, FakturaKlasycznaMaPanelPozycjiIPanelWaluty)
{
    auto* faktury = OtworzModul<TeFaktury>(QStringLiteral("TeFaktury"));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    QAction* nowa = nullptr;
    for (QAction* a : faktury->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Nowa faktura poza KSEF"))
            nowa = a;
    ASSERT_NE(nowa, nullptr);

    bool panelSiatki = false, zmienAktywne = false;
    int pozycji = -1;
    QStringList pola, bledy;
    QString kod, nazwa;
    TWoxGlyph glif = b_None;
    OdpowiedzKolejnymOknom odpowiedzi;
    odpowiedzi.Dodaj("TeFakturaKlasyczna", [&](QWidget* w) {
        auto* f = static_cast<TeFakturaKlasyczna*>(w);
        TwoxLabelPanel* p = panel(f, "pObiekt");
        if (!p) {
            bledy << QStringLiteral("no object panel");
            // leaving the new invoice asks whether to stop it and drop its stock movements: yes
            ScriptedMessages::instance().answer({true});
            static_cast<QDialog*>(f)->reject();
            return;
        }
        panelSiatki = p->Grid() == f->sg && p->isVisibleTo(f);
        p->DoAction(ltDodaj);
        pozycji = f->sg->DataRowCount();
        f->sg->SetRow(f->sg->FirstDataRow());
        p->GridNotify(f->sg);
        zmienAktywne = p->IsLabelActive(ltZmien);
        p->DoAction(ltZmien);
        for (const char* n : {"eWaluta", "eNazwaWaluty", "eDataKursu", "eKurs", "eTabela", "eJednostki"}) {
            auto* e = f->findChild<TwoxEdit*>(QString::fromLatin1(n));
            if (!e) {
                bledy << QString::fromLatin1(n) + QStringLiteral(": brak");
                continue;
            }
            pola << e->LabelCaption();
            if (!e->ReadOnly())
                bledy << QString::fromLatin1(n) + QStringLiteral(": edytowalne");
        }
        // the currency panel lives on the page "Opcje", where the user sees it
        f->pcF->setCurrentWidget(f->tsOpcje);
        if (auto* e = f->findChild<TwoxEdit*>(QStringLiteral("eWaluta"))) {
            kod = e->text();
            glif = e->Glyph();
            if (e->SideButton())
                e->SideButton()->click();
            else
                bledy << QStringLiteral("eWaluta: bez przycisku");
        }
        if (auto* e = f->findChild<TwoxEdit*>(QStringLiteral("eNazwaWaluty")))
            nazwa = e->text();
        // leaving the new invoice asks whether to stop it and drop its stock movements: yes
        ScriptedMessages::instance().answer({true});
        static_cast<QDialog*>(f)->reject();
    });
    odpowiedzi.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Pudełko kartonowe"), 5, false); });
    // "change" opens the same editor for the line just written
    odpowiedzi.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // the currency's button opens the exchange-rate dialog
    odpowiedzi.Dodaj("TeWaluta", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    nowa->trigger();
    ScriptedMessages::instance().script.clear();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << odpowiedzi.Pozostale().join(QLatin1Char(',')).toStdString() << "\n"
                                        << komunikaty().toStdString();
    EXPECT_TRUE(panelSiatki);
    EXPECT_EQ(pozycji, 1);
    EXPECT_TRUE(zmienAktywne);
    EXPECT_EQ(pola, (QStringList{QStringLiteral("Waluta:"), QStringLiteral("Nazwa waluty:"), QStringLiteral("na dzień:"),
                                 QStringLiteral("Kurs do złotego:"), QStringLiteral("według tabeli:"), QStringLiteral("za jednostkę:")}));
    EXPECT_EQ(kod, QStringLiteral("PLN"));
    EXPECT_EQ(glif, TWoxGlyph(243)) << "złoty shows its own glyph";
}

// A line written by mistake on a new classic invoice goes again: the line panel's "usuń" asks
// the grid's deletion question and, answered yes, the invoice has no lines and totals 0.
TEST_F(PaneleSprzedazyPoStarcie, FakturaKlasycznaUsuwaPozycjeZPanelu)
{
    auto* faktury = OtworzModul<TeFaktury>(QStringLiteral("TeFaktury"));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    QAction* nowa = nullptr;
    for (QAction* a : faktury->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Nowa faktura poza KSEF"))
            nowa = a;
    ASSERT_NE(nowa, nullptr);

    int przed = -1, po = -1;
    bool usunAktywne = false, wMenu = false;
    int wierszy = -1;
    Currency brutto = Currency::fromInt(-1);
    QString pytanie;
    OdpowiedzKolejnymOknom odpowiedzi;
    odpowiedzi.Dodaj("TeFakturaKlasyczna", [&](QWidget* w) {
        auto* f = static_cast<TeFakturaKlasyczna*>(w);
        TwoxLabelPanel* p = panel(f, "pObiekt");
        if (p) {
            p->DoAction(ltDodaj);
            przed = f->sg->DataRowCount();
            f->sg->SetRow(f->sg->FirstDataRow());
            p->GridNotify(f->sg);
            // the user sees the label to click, and the lines' menu has the same command
            TWoxLabel* usun = p->FindLabel(ltUsun);
            usunAktywne = usun && usun->isVisibleTo(f) && p->IsLabelActive(ltUsun);
            for (QAction* a : f->sg->actions())
                wMenu = wMenu || a->text() == QStringLiteral("Usuń pozycję");
            ScriptedMessages::instance().clear();
            ScriptedMessages::instance().answer({true});
            p->DoAction(ltUsun);
            if (!ScriptedMessages::instance().shown.isEmpty())
                pytanie = ScriptedMessages::instance().shown.first().text;
            po = f->Dokument()->IlePozycji();
            // rows that still show a line (an empty grid keeps one blank row)
            wierszy = 0;
            for (int r = f->sg->FirstDataRow(); r <= f->sg->LastDataRow(); ++r)
                wierszy += f->sg->GetObject(r) ? 1 : 0;
            brutto = f->Dokument()->Brutto();
        }
        ScriptedMessages::instance().answer({true});
        static_cast<QDialog*>(f)->reject();
    });
    odpowiedzi.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Pudełko kartonowe"), 5, false); });
    nowa->trigger();
    ScriptedMessages::instance().script.clear();
    EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << odpowiedzi.Pozostale().join(QLatin1Char(',')).toStdString() << "\n"
                                        << komunikaty().toStdString();
    EXPECT_EQ(przed, 1);
    EXPECT_TRUE(usunAktywne);
    EXPECT_TRUE(wMenu);
    EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Czy jesteś pewien, że chcesz usunąć"))) << pytanie.toStdString();
    EXPECT_EQ(po, 0);
    EXPECT_EQ(wierszy, 0);
    EXPECT_EQ(brutto, Currency());
}

// The subscription's own account is an edit of the IBAN kind: a wrong number is refused on
// "Gotowe", a right one is kept and goes onto the contract's invoice as the seller's account;
// the contract and order numbers are edits of the document-number kind.
TEST_F(PaneleSprzedazyPoStarcie, AbonamentKontoIBANNaFakturach)
{
    auto* a = new TAbonament();
    a->SetNazwa(QStringLiteral("Abonament serwisowy"));
    a->SetDataRozpoczecia(Date() - 40);
    a->SetIleMcy(1);
    a->SetNastepnaKiedy(Date() - 1);
    a->SetNastepnaOkresOd(AddMonths(-1, Date()));
    a->SetNastepnaOkresDo(Date() - 1);
    a->Klient()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
    auto* u = new TUsluga(0, a);
    u->SetNazwa(QStringLiteral("Serwis drukarek"));
    u->SetIlosc(Currency::fromInt(1));
    u->SetCena(Currency::fromInt(100));
    u->SetStawkaVAT(Currency::fromInt(23));
    a->Pozycje()->DodajObiekt(u, false);
    ASSERT_TRUE(BazaAbonamentow()->AddEdited(a, true));

    auto* lista = OtworzModul<TeAbonamenty>(QStringLiteral("TeAbonamenty"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    for (int r = lista->sg->FirstDataRow(); r <= lista->sg->LastDataRow(); ++r)
        if (lista->sg->GetObject(r) == a)
            lista->sg->SetRow(r);

    const QString konto = QStringLiteral("49102010260000120201234567");
    int kontoRodzaj = -1, umowaRodzaj = -1, zamowienieRodzaj = -1;
    bool odmowa = false;
    {
        OdpowiedzKolejnymOknom odpowiedzi;
        odpowiedzi.Dodaj("TeAbonament", [&](QWidget* w) {
            auto* o = static_cast<TeAbonament*>(w);
            kontoRodzaj = o->eNumerKonta->Algo();
            umowaRodzaj = o->eNumerUmowy->Algo();
            zamowienieRodzaj = o->eNumerZamowienia->Algo();
            // one digit wrong: the check digits fail
            o->eNumerKonta->setText(QStringLiteral("49102010260000120201234568"));
            pudelka.clear();
            o->bGotowe->click();
            odmowa = o->isVisible() && komunikaty().contains(QStringLiteral("Indywidualny numer konta nie jest prawidłowym numerem rachunku"));
            o->eNumerKonta->setText(konto);
            o->bGotowe->click();
            if (o->isVisible())
                o->reject();
        });
        lista->bEdytuj->click();
        EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << komunikaty().toStdString();
    }
    EXPECT_EQ(kontoRodzaj, int(algoIBAN));
    EXPECT_EQ(umowaRodzaj, int(algoNumerDok));
    EXPECT_EQ(zamowienieRodzaj, int(algoNumerDok));
    EXPECT_TRUE(odmowa) << komunikaty().toStdString();
    EXPECT_EQ(a->InneKonto(), konto);

    // the contract's invoice, issued from the module, pays into that account
    lista->Refiff();
    for (int r = lista->sg->FirstDataRow(); r <= lista->sg->LastDataRow(); ++r)
        if (lista->sg->GetObject(r) == a)
            lista->sg->SetRow(r);
    const int faktur = BazaFaktur()->Count();
    OdpowiedzKolejnymOknom wybor;
    wybor.Dodaj("TeWoxMultiSelCheckBox", [](QWidget* w) { static_cast<TeWoxMultiSelCheckBox*>(w)->bOKClick(); });
    lista->bFakturujWszystko->click();
    ASSERT_EQ(BazaFaktur()->Count(), faktur + 1) << komunikaty().toStdString();
    auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(BazaFaktur()->Count() - 1));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GUID_Abonamentu(), a->sGUID());
    EXPECT_EQ(f->Sprzedawca()->Konto(), konto);
}

// The packaging list has its grid panel: print, PDF, send, list and "more" with the grid's
// own menu, bound to the grid of the cases.
TEST_F(PaneleSprzedazyPoStarcie, OpakowaniaMajaPanelSiatki)
{
    auto* opakowania = OtworzModul<TeOpakowania>(QStringLiteral("TeOpakowania"));
    ASSERT_NE(opakowania, nullptr) << komunikaty().toStdString();
    TwoxLabelPanel* p = panel(opakowania, "panelGrida");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Grid(), opakowania->sg);
    // "Więcej" drops the list's own menu
    ASSERT_NE(p->Menu(), nullptr);
    QStringList pozycje;
    for (QAction* a : p->Menu()->actions())
        pozycje << a->text();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Nowe rozliczenie"))) << pozycje.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(p->isVisibleTo(opakowania));
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej}) {
        TWoxLabel* l = p->FindLabel(t);
        ASSERT_NE(l, nullptr) << int(t);
        EXPECT_TRUE(l->isVisibleTo(p)) << int(t);
        // whole inside the panel as the module's tab lays it out
        EXPECT_TRUE(p->rect().contains(l->geometry())) << int(t);
    }
    // the list of cases prints from its panel: "Wykaz" and "Więcej" act on the grid
    EXPECT_TRUE(p->IsLabelActive(ltWykaz));
    EXPECT_TRUE(p->IsLabelActive(ltWiecej));
}

} // namespace
