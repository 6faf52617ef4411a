// The party panels of the editors as the program opens them, offscreen through its own start on
// a fresh identity: each panel shows "Wybierz" and "Edytuj" (the seller and a new identity's
// company only "Edytuj") although no window finishes the panel's set-up, and the data the
// window's party needs: the purchase shows the supplier's account, the RR invoice the farmer's
// PESEL and account, and the cash entry's panel edits the entry's own party.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "documents/woxFakturaRR.h"
#include "finance/ui/TeKasa.h"
#include "finance/ui/TeKasa_Wpis.h"
#include "finance/woxKasa.h"
#include "modules/hotel/ui/TeCheckIn.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja_Nowa.h"
#include "modules/office/ui/TeDokumenty.h"
#include "modules/office/ui/TeKomis.h"
#include "modules/office/ui/TeKorespondencje.h"
#include "modules/office/ui/TePoczta_Papierowa.h"
#include "modules/office/ui/TePolisy.h"
#include "modules/office/ui/TeReklamacje.h"
#include "modules/office/ui/TeSprawy.h"
#include "modules/school/ui/TeSzkola_TenProwadzacy.h"
#include "registers/ui/Dane.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFaktura_RR.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/TeFaktury_RR.h"
#include "sales/ui/TeZakup.h"
#include "shell/ui/Tozsamosc.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxForm.h"
#include "ui/woxLabel.h"
#include "warehouse/ui/TeZakupyKoszty.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

class PaneleDanychPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    PaneleDanychPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Paneli"), QStringLiteral("Panele Danych sp. z o.o.")) {}
    bool odpowiedz(const QString&) override { return true; }

    // What is wrong with the panel's buttons as its window shows it now: each expected one shown,
    // captioned and live, the other one not shown.
    static QStringList przyciski(TWoxPanelDane* p, bool wybierz, bool edytuj)
    {
        QStringList bledy;
        if (!p)
            return {QStringLiteral("brak panelu")};
        const QString nazwa = p->objectName();
        for (auto [b, podpis, oczekiwany] : {std::tuple{p->PrzyciskWybierz(), "Wybierz", wybierz}, std::tuple{p->PrzyciskEdytuj(), "Edytuj", edytuj}}) {
            const bool widac = b && b->isVisibleTo(p) && b->Caption() == QString::fromLatin1(podpis);
            if (oczekiwany && !widac)
                bledy << nazwa + QStringLiteral(": brak „%1”").arg(QString::fromLatin1(podpis));
            else if (oczekiwany && !b->isEnabled())
                bledy << nazwa + QStringLiteral(": nieczynny „%1”").arg(QString::fromLatin1(podpis));
            else if (!oczekiwany && widac)
                bledy << nazwa + QStringLiteral(": zbędny „%1”").arg(QString::fromLatin1(podpis));
        }
        return bledy;
    }
    static QString memo(TWoxPanelDane* p) { return p->Memo()->toPlainText(); }
    // The card has a line that starts with the label and ends with the value.
    static bool linia(const QString& karta, const QString& etykieta, const QString& wartosc)
    {
        for (const QString& l : karta.split(QLatin1Char('\n')))
            if (l.startsWith(etykieta) && l.trimmed().endsWith(wartosc))
                return true;
        return false;
    }
};

// The KSeF invoice editor opened by "Nowa faktura KSEF" of the invoice list: the buyer on the
// first page with both buttons and the search field, payer and recipient likewise, the seller
// without "Wybierz".
TEST_F(PaneleDanychPoStarcie, KsefInvoiceEditorPanels)
{
    auto* faktury = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QStringList bledy;
    bool otwarte = false;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeFaktura", [&](QWidget* w) {
            auto* e = qobject_cast<TeFaktura*>(w);
            otwarte = true;
            EXPECT_TRUE(e->pNabywca->isVisible());
            EXPECT_TRUE(e->pNabywca->PrzyciskWybierz()->isVisible());
            EXPECT_TRUE(e->pNabywca->PrzyciskEdytuj()->isVisible());
            EXPECT_TRUE(e->pNabywca->PoleNIP() && e->pNabywca->PoleNIP()->isVisible());
            bledy << przyciski(e->pNabywca, true, true) << przyciski(e->pPlatnik, true, true) << przyciski(e->pOdbiorca, true, true)
                  << przyciski(e->pSprzedawca, false, true);
            static_cast<QDialog*>(e)->reject();
        });
        faktury->NowaFaktura(true);
    }
    EXPECT_TRUE(otwarte) << komunikaty().toStdString();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
}

// A new purchase from the purchase register: the supplier's panel has both buttons and shows the
// supplier's account.
TEST_F(PaneleDanychPoStarcie, PurchaseShowsTheSuppliersAccount)
{
    auto* zakupy = dynamic_cast<TeZakupy*>(okno->OtworzZakladke(QStringLiteral("TeZakupy"), QStringLiteral("Zakupy"), 0));
    ASSERT_NE(zakupy, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QStringList bledy;
    QString karta;
    bool otwarte = false;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeZakup", [&](QWidget* w) {
            auto* e = qobject_cast<TeZakup*>(w);
            otwarte = true;
            bledy << przyciski(e->frame, true, true);
            TDane dostawca;
            dostawca.SetFirma(QStringLiteral("Hurtownia Łąka sp. z o.o."));
            dostawca.SetNIP(QStringLiteral("7251801126"));
            dostawca.SetKonto(QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
            e->frame->SetDane(&dostawca);
            karta = memo(e->frame);
            static_cast<QDialog*>(e)->reject();
        });
        zakupy->bZakupClick();
    }
    ASSERT_TRUE(otwarte) << komunikaty().toStdString();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linia(karta, QStringLiteral("NIP"), QStringLiteral("7251801126"))) << karta.toStdString();
    EXPECT_TRUE(linia(karta, QStringLiteral("konto:"), QStringLiteral("61 1090 1014 0000 0712 1981 2874"))) << karta.toStdString();
}

// A new RR invoice from the RR register: the farmer's panel has both buttons and, for a farmer
// who is a person, shows the PESEL and the account the money goes to; the issuer's panel only
// "Edytuj".
TEST_F(PaneleDanychPoStarcie, RRInvoiceShowsTheFarmersPeselAndAccount)
{
    auto* rejestr = dynamic_cast<TeFaktury_RR*>(okno->OtworzZakladke(QStringLiteral("TeFaktury_RR"), QStringLiteral("Faktury RR"), 0));
    ASSERT_NE(rejestr, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QStringList bledy;
    QString karta;
    bool otwarte = false;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeFaktura_RR", [&](QWidget* w) {
            auto* e = qobject_cast<TeFaktura_RR*>(w);
            otwarte = true;
            bledy << przyciski(e->pNabywca, true, true) << przyciski(e->pSprzedawca, false, true);
            TDane rolnik;
            rolnik.SetOsobaFizyczna(true);
            rolnik.SetImie(QStringLiteral("Jan"));
            rolnik.SetNazwisko(QStringLiteral("Żółtek"));
            rolnik.SetPESEL(QStringLiteral("44051401359"));
            rolnik.SetKonto(QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
            e->pNabywca->SetDane(&rolnik);
            karta = memo(e->pNabywca);
            static_cast<QDialog*>(e)->reject();
        });
        rejestr->bNowaClick();
    }
    ASSERT_TRUE(otwarte) << komunikaty().toStdString();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linia(karta, QStringLiteral("PESEL"), QStringLiteral("44051401359"))) << karta.toStdString();
    EXPECT_TRUE(linia(karta, QStringLiteral("konto:"), QStringLiteral("61 1090 1014 0000 0712 1981 2874"))) << karta.toStdString();
}

// A new KP from the cash desk: the entry's party panel has both buttons and is the entry's own:
// what the user edits through its "Edytuj" is the entry's party at once.
TEST_F(PaneleDanychPoStarcie, CashEntryPanelEditsTheEntrysParty)
{
    auto* kasa = dynamic_cast<TeKasa*>(okno->OtworzZakladke(QStringLiteral("TeKasa"), QStringLiteral("Kasa"), 0));
    ASSERT_NE(kasa, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QStringList bledy;
    QString stronaWpisu;
    bool otwarte = false;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKasa_Wpis", [&](QWidget* w) {
            auto* e = qobject_cast<TeKasa_Wpis*>(w);
            otwarte = true;
            bledy << przyciski(e->pDane, true, true);
            auto* wpis = dynamic_cast<TWpisKasowy*>(e->pDane->AttachedObject());
            EXPECT_NE(wpis, nullptr) << "the panel shows the entry's own party";
            e->pDane->PrzyciskEdytuj()->Click();
            if (wpis)
                stronaWpisu = wpis->Dane()->Firma();
            static_cast<QDialog*>(e)->reject();
        });
        odp.Dodaj("TeDane", [this](QWidget* w) {
            auto* d = qobject_cast<TeDane*>(w);
            d->eFirma->setText(QStringLiteral("Pan Żółtko"));
            d->eNIP->setText(QStringLiteral("7251801126"));
            d->eAdres->setText(QStringLiteral("Łąkowa 3"));
            d->eKraj->setText(QStringLiteral("PL"));
            d->bGotowe->click();
            if (d->isVisible()) {
                ADD_FAILURE() << "the party editor refused: " << komunikaty().toStdString();
                d->reject();
            }
        });
        kasa->NowyWpis(false);
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Pozostale().join(QLatin1Char(',')).toStdString();
    }
    ASSERT_TRUE(otwarte) << komunikaty().toStdString();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stronaWpisu, QStringLiteral("Pan Żółtko"));
}

// The identity window tells the user to type the company in with "Edytuj": the company panel
// has that button, and no "Wybierz".
TEST_F(PaneleDanychPoStarcie, NewIdentityOffersEdytuj)
{
    TeTozsamosc t(okno.get());
    t.show();
    QCoreApplication::processEvents();
    auto* panel = t.findChild<TWoxPanelDane*>(QStringLiteral("pDane"));
    ASSERT_NE(panel, nullptr);
    const QStringList bledy = przyciski(panel, false, true);
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(panel->PrzyciskEdytuj()->isVisible());

    // Typing into the card, F8 and Insert open no contractor picker: a new identity has no
    // contractors, and the window's own message says to use "Edytuj".
    int wybor = 0;
    const auto wyborProgramu = ProceduraWyboru;
    const auto dodawanieProgramu = ProceduraDodawania;
    ProceduraWyboru = [&](TWynikWyboru&) { ++wybor; };
    ProceduraDodawania = [&](TWynikWyboru&) { ++wybor; };
    const QString przed = komunikaty();
    struct Klawisz {
        Qt::Key klawisz;
        const char* tekst;
    } const klawisze[] = {{Qt::Key_A, "a"}, {Qt::Key_F8, ""}, {Qt::Key_Insert, ""}};
    for (const Klawisz& k : klawisze) {
        QKeyEvent e(QEvent::KeyPress, k.klawisz, Qt::NoModifier, QString::fromLatin1(k.tekst));
        QCoreApplication::sendEvent(panel->Memo(), &e);
    }
    ProceduraWyboru = wyborProgramu;
    ProceduraDodawania = dodawanieProgramu;
    EXPECT_EQ(wybor, 0);
    EXPECT_EQ(komunikaty(), przed);
}

} // namespace

// The office's, the hotel's and the school's record windows as their lists open them: each party panel offers
// "Wybierz" and "Edytuj", and a panel holding a person shows the kinds its window names.
TEST_F(PaneleDanychPoStarcie, OfficeAndHotelRecordWindowsPanels)
{
    using Panele = std::function<QList<TWoxPanelDane*>(QWidget*)>;
    const TTypyDanych osoba = TypyDanych({danePESEL, daneTelef});
    struct Przypadek {
        const char* okno;
        std::function<QWidget*()> utworz;
        Panele panele;
        TTypyDanych wymagane;   // kinds every panel of the window shows
    };
    auto jeden = [](auto pole) {
        return Panele([pole](QWidget* w) { return QList<TWoxPanelDane*>{pole(w)}; });
    };
    const Przypadek przypadki[] = {
        {"TeKorespondencja", [] { return new TeKorespondencja(); }, jeden([](QWidget* w) { return static_cast<TeKorespondencja*>(w)->frame; }), 0},
        {"TeZbiorowka_Pozycja", [] { return new TeZbiorowka_Pozycja(); }, jeden([](QWidget* w) { return static_cast<TeZbiorowka_Pozycja*>(w)->frame; }), 0},
        {"TePolisa", [] { return new TePolisa(); }, jeden([](QWidget* w) { return static_cast<TePolisa*>(w)->frame; }), 0},
        {"TeSprawa", [] { return new TeSprawa(); }, jeden([](QWidget* w) { return static_cast<TeSprawa*>(w)->frame; }), 0},
        {"TeDokument", [] { return new TeDokument(); }, jeden([](QWidget* w) { return static_cast<TeDokument*>(w)->lbKontrahent; }), 0},
        {"TeReklamacja", [] { return new TeReklamacja(); }, jeden([](QWidget* w) { return static_cast<TeReklamacja*>(w)->frame; }), 0},
        {"TeKomis_Umowa", [] { return new TeKomis_Umowa(); },
         [](QWidget* w) { return QList<TWoxPanelDane*>{static_cast<TeKomis_Umowa*>(w)->frame}; }, TypyDanych({danePESEL, daneKonto, daneTelef})},
        {"TeKomis_Umowa (nabywca)", [] { return new TeKomis_Umowa(); },
         [](QWidget* w) { return QList<TWoxPanelDane*>{static_cast<TeKomis_Umowa*>(w)->frameNabywca}; }, 0},
        {"TeHotel_Rezerwacja_Nowa", [] { return new TeHotel_Rezerwacja_Nowa(); },
         jeden([](QWidget* w) { return static_cast<TeHotel_Rezerwacja_Nowa*>(w)->frame_Kontrahent; }), 0},
        {"TeHotel_Rezerwacja", [] { return new TeHotel_Rezerwacja(); }, jeden([](QWidget* w) { return static_cast<TeHotel_Rezerwacja*>(w)->frame; }), osoba},
        {"TeCheckIn", [] { return new TeCheckIn(); }, jeden([](QWidget* w) { return static_cast<TeCheckIn*>(w)->frame_Kontrahent; }), osoba},
        {"TeSzkola_TenProwadzacy", [] { return new TeSzkola_TenProwadzacy(); },
         jeden([](QWidget* w) { return static_cast<TeSzkola_TenProwadzacy*>(w)->frame_dane; }), TypyDanych({danePESEL, daneKonto, daneTelef})},
    };
    QStringList bledy;
    for (const Przypadek& p : przypadki) {
        std::unique_ptr<QWidget> w(p.utworz());
        w->show();
        QCoreApplication::processEvents();
        for (TWoxPanelDane* panel : p.panele(w.get())) {
            for (const QString& b : przyciski(panel, true, true))
                bledy << QString::fromUtf8(p.okno) + QStringLiteral(": ") + b;
            if (panel && (panel->DaneTyp() & p.wymagane) != p.wymagane)
                bledy << QString::fromUtf8(p.okno) + QStringLiteral(": rodzaje danych %1").arg(panel->DaneTyp(), 0, 2);
        }
        w->close();
    }
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();

    // the teacher's panel is captioned as the teacher's data, once
    TeSzkola_TenProwadzacy prowadzacy;
    prowadzacy.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(prowadzacy.frame_dane->MemoLabelCaption(), QStringLiteral("Dane prowadzącego:"));
    int podpisow = 0;
    for (const QLabel* l : prowadzacy.findChildren<QLabel*>())
        podpisow += l->isVisibleTo(&prowadzacy) && l->text().contains(QStringLiteral("Dane kontrahenta:"));
    for (const TWoxLabel* l : prowadzacy.findChildren<TWoxLabel*>())
        podpisow += l->isVisibleTo(&prowadzacy) && l->Caption().contains(QStringLiteral("Dane kontrahenta:"));
    EXPECT_EQ(podpisow, 0);
}
