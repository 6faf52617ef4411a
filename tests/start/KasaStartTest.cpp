// The cash book as the program runs it, offscreen through its own start on a fresh identity:
// "Kasa" shows desk 1 only; its first "Wpłata KP" makes the desk's first report (with its
// message), is linked to it and takes the first number of the KP series; "Nowy raport kasowy"
// asks its three questions and opens the next report; an invoice paid in cash in the payment
// window issues its KP into the current report of desk 1, and the payment finds it by GUID.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeWplata.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "finance/ui/TeKasa.h"
#include "finance/ui/TeKasa_Raporty.h"
#include "finance/ui/TeKasa_Wpis.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "finance/woxPlatnosciKarta.h"
#include "printing/ui/woxFakturaWydruk.h"
#include "sales/woxEdytorFaktury.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

class KasaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    KasaPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Kasy"), QStringLiteral("Kasa i Bank sp. z o.o."))
    {
    }
    // The entry window's first amount and title, then "Gotowe".
    static std::function<void(QWidget*)> wpisz(const char* kwota, const char* tytul)
    {
        return [kwota, tytul](QWidget* w) {
            auto* okno = qobject_cast<TeKasa_Wpis*>(w);
            if (!okno)
                return;
            if (*kwota)
                okno->eKwota[0]->setText(QString::fromLatin1(kwota));
            if (*tytul)
                okno->eTytulem[0]->setText(QString::fromUtf8(tytul));
            okno->bGotowe->click();
        };
    }
};

// The bank window of a new company has no account yet: "Zmień" says what to choose instead of
// doing nothing, and the transactions, which belong to a chosen account, are not offered.
TEST_F(KasaPoStarcie, BankBezKontaMowiCoZaznaczyc)
{
    QWidget* bank = okno->OtworzZakladke(QStringLiteral("TeBank_Edytuj"), QStringLiteral("Bank"), 0);
    ASSERT_NE(bank, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    auto* zmien = bank->findChild<TwoxClickableLabel*>(QStringLiteral("bKonto_Zmien"));
    ASSERT_NE(zmien, nullptr);
    ScriptedMessages::instance().clear();
    zmien->Click();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zaznacz konto w tabeli."))) << komunikaty().toStdString();
    auto* transakcje = bank->findChild<QWidget*>(QStringLiteral("pTransakcje"));
    ASSERT_NE(transakcje, nullptr);
    EXPECT_FALSE(transakcje->isVisible());
}

TEST_F(KasaPoStarcie, PierwszeKPRaportyIKPZOknaWplaty)
{
    const QString rok = QString::number(DateTimeToQDate(Date()).year());
    auto* kasa = dynamic_cast<TeKasa*>(okno->OtworzZakladke(QStringLiteral("TeKasa"), QStringLiteral("Kasa"), 0));
    ASSERT_NE(kasa, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(kasa->tabKasy->count(), 1);
    EXPECT_EQ(kasa->tabKasy->tabText(0), QStringLiteral("Kasa1"));

    // the first KP: the desk's first report is made, with its message, and holds the entry
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKasa_Wpis", wpisz("150", "Zaliczka na towar"));
        kasa->NowyWpis(false);
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Utworzyłem nowy otwarty raport kasowy."))) << komunikaty().toStdString();
    TKasaX1* desk = Kasa(1);
    ASSERT_EQ(desk->Raporty().size(), 1);
    TRaportKasowy* pierwszy = desk->Raporty().first();
    TwoxTempList wpisy;
    desk->ZbierzWpisy(wpisy, nullptr, QString(), 0, 0);
    ASSERT_EQ(wpisy.Count(), 1);
    auto* kp = dynamic_cast<TKP*>(wpisy.GetItem(0));
    wpisy.Oproznij();
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->Numer(), QStringLiteral("KP/1/") + rok);
    EXPECT_EQ(kp->GUID_Raportu(), pierwszy->sGUID());
    EXPECT_EQ(kp->Kwota(), Currency::fromInt(150));
    EXPECT_EQ(pierwszy->SumaWplat(), Currency::fromInt(150));
    // the report the first KP opened has no number yet: the user gives it, as the message asks
    EXPECT_TRUE(pierwszy->Numer().isEmpty());
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Pamiętaj o nadaniu numeru temu raportowi!"))) << komunikaty().toStdString();
    pierwszy->Lock();
    pierwszy->SetNumer(QStringLiteral("1"));
    pierwszy->Unlock();

    // "Nowy raport kasowy": its three boxes, all ticked; the first report closes
    auto* raporty = dynamic_cast<TeKasa_Raporty*>(okno->OtworzZakladke(QStringLiteral("TeKasa_Raporty"), QStringLiteral("Raporty kasowe"), 0));
    ASSERT_NE(raporty, nullptr);
    QCoreApplication::processEvents();
    QStringList pola;
    QString proponowanyNumer = QStringLiteral("(nie pokazano)");
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeWoxInputBox", [&pola, &proponowanyNumer](QWidget* w) {
            auto* box = qobject_cast<TeWoxInputBox*>(w);
            if (!box)
                return;
            for (TWoxGreenCheckBox* c : box->cbBool)
                if (c && !c->Caption().isEmpty())
                    pola << (c->Checked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + c->Caption();
            // the number is the user's to give
            proponowanyNumer = box->eInput[1]->text();
            box->eInput[1]->setText(QStringLiteral("2"));
            box->accept();
        });
        raporty->NowyRaportClick();
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    ASSERT_EQ(pola.size(), 3) << pola.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pola[0], QStringLiteral("[x] TAK! Przyporządkuj wolne wpisy do bieżącego raportu"));
    EXPECT_TRUE(pola[1].startsWith(QStringLiteral("[x] TAK! Zamknij bieżący raport (Raport nr 1 od "))) << pola[1].toStdString();
    EXPECT_EQ(pola[2], QStringLiteral("[x] Zamknij ewentualne inne raporty"));
    ASSERT_EQ(desk->Raporty().size(), 2);
    EXPECT_TRUE(pierwszy->Zamkniety());
    TRaportKasowy* drugi = desk->BiezacyRaport();
    EXPECT_NE(drugi, pierwszy);
    EXPECT_EQ(drugi->StanPoczatkowy(), Currency::fromInt(150)) << "opened at the closing balance";
    EXPECT_EQ(proponowanyNumer, QString()) << "the number field starts empty";
    EXPECT_EQ(drugi->Numer(), QStringLiteral("2")) << "the number the user typed";
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Utworzyłem nowy otwarty raport kasowy o numerze:")));

    // an invoice paid in cash: its payment issues a KP into the current report of desk 1
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    if (!faktury)
        faktury = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
    auto* f = new TFaktura();
    auto* linia = new TTowar(0, f);
    linia->SetIlosc(Currency::fromInt(1));
    linia->SetCena(Currency::fromInt(80));
    linia->SetStawkaVAT(Currency());
    f->DodajPozycje(linia);
    f->SetNumer(QStringLiteral("FV/7/") + rok);
    faktury->AddItem(f);
    TWplata* wplata = TWplata::CreateDoDokumentu(0, nullptr, f);
    wplata->SetTytulem(QStringLiteral("zaliczka od klienta"));
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeWplata", [](QWidget* w) {
            auto* okno = qobject_cast<TeWplata*>(w);
            if (!okno)
                return;
            okno->cbWystawKP->SetChecked(true);
            okno->bOK->click();
        });
        odp.Dodaj("TeKasa_Wpis", wpisz("", ""));
        ASSERT_TRUE(BazaRozliczen()->AddEdited(wplata, false));
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    const QString guidKP = wplata->GUID_KP();
    ASSERT_FALSE(guidKP.isEmpty()) << komunikaty().toStdString();
    TWoxList* wlasne = drugi->Wpisy();
    ASSERT_EQ(wlasne->Count(), 1);
    auto* kpFaktury = dynamic_cast<TKP*>(wlasne->GetItem(0));
    ASSERT_NE(kpFaktury, nullptr);
    EXPECT_EQ(kpFaktury->sGUID(), guidKP);
    EXPECT_EQ(kpFaktury->Kwota(), Currency::fromInt(80));
    EXPECT_EQ(kpFaktury->Tytulem(), f->Skrot()) << "titled by the invoice, not by the payment's note";
    EXPECT_EQ(kpFaktury->GUID_Faktury(), f->sGUID());
    EXPECT_EQ(kpFaktury->Numer(), f->Numer()) << "a KP from an invoice keeps the invoice's number";
    EXPECT_EQ(desk->ZnajdzWpis(guidKP), kpFaktury);
    EXPECT_EQ(wplata->NumerKP(), f->Numer());
    EXPECT_EQ(drugi->SumaWplat(), Currency::fromInt(80));
    // the reports' footer adds what came in and went out, never two reports' balances
    raporty->Refill();
    QCoreApplication::processEvents();
    TwoxGrid* sg = raporty->sgRaporty;
    ASSERT_EQ(sg->DataRowCount(), 2);
    for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
        sg->GetCellText(11, r, true);
    EXPECT_EQ(sg->FooterText(5), QString()) << "opening balances";
    EXPECT_EQ(sg->FooterText(11), QString()) << "closing balances";
    EXPECT_EQ(sg->FooterText(7), ZlotyText(false, Currency::fromInt(230)));

    // a card payment of the same invoice: the invoice counts its net amount and prints it
    auto* karta = TPlatnoscKarta::CreateDlaDokumentu(0, f, nullptr);
    karta->SetKwotaOperacji(Currency::fromInt(100));
    karta->SetProwizja(Currency::fromUnits(12000));
    BazaPlatnosciElektronicznych()->AddItem(karta);
    f->OdswiezWplaty();
    EXPECT_EQ(f->JuzZaplacono(), Currency::fromInt(80) + Currency::fromUnits(988000));
    const QList<TPlatnoscKartaWydruk> wydruk = WydrukFakturHooks.PlatnosciKarta(f->sGUID());
    ASSERT_EQ(wydruk.size(), 1);
    EXPECT_EQ(wydruk[0].Kwota, Currency::fromUnits(988000));
    EXPECT_EQ(KsiegowaniaFakturyHooks.DataPlatnosciKarta(f->sGUID()), karta->DataOperacji());

    // read back from the file, the payment still finds its KP inside the report
    desk->Zamknij();
    desk->Wczytaj();
    EXPECT_EQ(wplata->NumerKP(), f->Numer());
    ASSERT_NE(desk->ZnajdzWpis(guidKP), nullptr);
}

// A KP issued from an invoice's payment lives in the current report's own list; when the user
// clears the number it takes from the invoice, it gets the next number of the KP series, and the
// desk's next "Wpłata KP" and the next such payment must take the numbers after it.
TEST_F(KasaPoStarcie, KPWRaporcieZajmujeSwojNumer)
{
    const QString rok = QString::number(DateTimeToQDate(Date()).year());
    auto* kasa = dynamic_cast<TeKasa*>(okno->OtworzZakladke(QStringLiteral("TeKasa"), QStringLiteral("Kasa"), 0));
    ASSERT_NE(kasa, nullptr);
    QCoreApplication::processEvents();
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    if (!faktury)
        faktury = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
    int nr = 0;
    auto wplacBezDokumentu = [&](int kwota) {
        auto* f = new TFaktura();
        auto* linia = new TTowar(0, f);
        linia->SetIlosc(Currency::fromInt(1));
        linia->SetCena(Currency::fromInt(kwota));
        linia->SetStawkaVAT(Currency());
        f->DodajPozycje(linia);
        f->SetNumer(QStringLiteral("FV/%1/").arg(++nr) + rok);
        faktury->AddItem(f);
        TWplata* wplata = TWplata::CreateDoDokumentu(0, nullptr, f);
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeWplata", [](QWidget* w) {
            auto* okno = qobject_cast<TeWplata*>(w);
            if (!okno)
                return;
            okno->cbWystawKP->SetChecked(true);
            okno->bOK->click();
        });
        // the receipt's number row, first in its grid, cleared
        odp.Dodaj("TeKasa_Wpis", [](QWidget* w) {
            auto* okno = qobject_cast<TeKasa_Wpis*>(w);
            if (!okno)
                return;
            okno->szczegoly->FocusCell(1, 0, true);
            if (T_woxEdit* e = okno->szczegoly->Editor())
                e->setText(QString());
            okno->bGotowe->click();
        });
        EXPECT_TRUE(BazaRozliczen()->AddEdited(wplata, false));
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
        return wplata;
    };
    TWplata* pierwsza = wplacBezDokumentu(40);
    EXPECT_EQ(pierwsza->NumerKP(), QStringLiteral("KP/1/") + rok) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKasa_Wpis", wpisz("25", "Zwrot zaliczki"));
        kasa->NowyWpis(false);
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    TKasaX1* desk = Kasa(1);
    TwoxTempList wpisy;
    desk->ZbierzWpisy(wpisy, nullptr, QString(), 0, 0);
    QStringList numery;
    for (int i = 0; i < wpisy.Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKasowy*>(wpisy.GetItem(i)))
            numery << w->Numer();
    wpisy.Oproznij();
    numery.sort();
    EXPECT_EQ(numery, (QStringList{QStringLiteral("KP/1/") + rok, QStringLiteral("KP/2/") + rok}));
    TWplata* trzecia = wplacBezDokumentu(15);
    EXPECT_EQ(trzecia->NumerKP(), QStringLiteral("KP/3/") + rok);

    // read back from the file, the series still sees the numbers kept inside the report
    desk->Zamknij();
    desk->Wczytaj();
    TKP nastepny;
    EXPECT_EQ(nastepny.GetKolejnyNumer(), QStringLiteral("KP/4/") + rok);
}

} // namespace
