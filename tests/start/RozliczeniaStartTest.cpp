// Receivables as the program runs them, offscreen through its own start on a fresh identity: an
// overdue invoice in "Faktury nierozliczone" gets a payment and a card payment through their
// windows and moves to the paid-late tab; "Rozliczenia" groups it with its client, the dossier
// shows the running balance, and "Wezwanie do zapłaty" is added from the dossier.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "documents/ui/TeWplata.h"
#include "finance/ui/TeKarta.h"
#include "finance/ui/TeWezwanie.h"
#include "finance/woxWezwania.h"
#include "sales/ui/TeFaktury_Nierozliczone.h"
#include "sales/ui/TeRozliczenia.h"
#include "sales/woxRozliczenia.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the step for the next modal window of the class once it shows.
class OknoModalne {
public:
    explicit OknoModalne(const char* klasa, std::function<void(QWidget*)> krok) : klasa_(klasa), krok_(std::move(krok))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || zrobione_ || !w->inherits(klasa_))
                return;
            zrobione_ = true;
            QTimer::singleShot(0, w, [this, w] { krok_(w); });
        });
        timer_.start();
    }
    bool Zrobione() const { return zrobione_; }

private:
    const char* klasa_;
    std::function<void(QWidget*)> krok_;
    bool zrobione_ = false;
    QTimer timer_;
};

class RozliczeniaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    RozliczeniaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Rozliczen"), QStringLiteral("Rozliczenia sp. z o.o.")) {}
    bool odpowiedz(const QString&) override { return true; }
};

TEST_F(RozliczeniaPoStarcie, UnpaidInvoiceIsPaidThenSettledWithItsClientAndDemanded)
{
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    ASSERT_NE(faktury, nullptr);
    auto* f = new TFaktura();
    auto* t = new TTowar(0, f);
    t->SetNazwa(QStringLiteral("Serwis"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(100));
    t->SetStawkaVAT(Currency());
    f->DodajPozycje(t);
    f->SetNumer(QStringLiteral("FV/5/2026"));
    f->SetDataWystawienia(Date() - 20);
    f->SetTerminPlatnosci(Date() - 6);
    f->SetFormaPlatnosci(QStringLiteral("przelew"));
    TDane klient;
    klient.SetFirma(QStringLiteral("Klient Zwlekający sp. z o.o."));
    klient.SetNIP(QStringLiteral("526-104-08-28"));
    f->SetOdbiorca(&klient);
    faktury->AddItem(f);
    ASSERT_EQ(f->DoZaplaty(), Currency::fromInt(100));

    auto* lista = dynamic_cast<TeFaktury_Nierozliczone*>(
        okno->OtworzZakladke(QStringLiteral("TeFaktury_Nierozliczone"), QStringLiteral("Faktury nierozliczone"), 0));
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents();
    lista->belka->UstawOkres(Date() - 60, Date());
    lista->Wypelnij();
    int wiersz = lista->nieoplacone->RowOfObject(f);
    ASSERT_GE(wiersz, lista->nieoplacone->FixedRows()) << komunikaty().toStdString();
    lista->nieoplacone->SelectObject(f);

    // 60 zł by transfer, the rest by card
    {
        OknoModalne okno("TeWplata", [](QWidget* w) {
            auto* o = qobject_cast<TeWplata*>(w);
            o->Kopia()->SetKwota(Currency::fromInt(60));
            o->Kopia()->SetData(Date() - 2);
            o->bOK->click();
        });
        RunHandler([lista] { lista->bWplata2Click(); });
        EXPECT_TRUE(okno.Zrobione());
    }
    EXPECT_EQ(f->DoZaplaty(), Currency::fromInt(40)) << komunikaty().toStdString();
    lista->nieoplacone->SelectObject(f);
    {
        OknoModalne okno("TeKarta", [](QWidget* w) { qobject_cast<TeKarta*>(w)->bGotoweClick(); });
        RunHandler([lista] { lista->bKarta2Click(); });
        EXPECT_TRUE(okno.Zrobione());
    }
    EXPECT_TRUE(f->DoZaplaty().isZero()) << komunikaty().toStdString();
    EXPECT_LT(lista->nieoplacone->RowOfObject(f), lista->nieoplacone->FixedRows()) << "no longer unsettled";
    lista->tsJakie->setCurrentIndex(2);
    EXPECT_GE(lista->nieoplacone->RowOfObject(f), lista->nieoplacone->FixedRows()) << "paid after its due date";

    // the settlements: one client, the dossier's balance back to zero
    auto* rozl = dynamic_cast<TeRozliczenia*>(okno->OtworzZakladke(QStringLiteral("TeRozliczenia"), QStringLiteral("Rozliczenia"), 0));
    ASSERT_NE(rozl, nullptr);
    QCoreApplication::processEvents();
    if (GlownaBelka)
        GlownaBelka->UstawOkres(Date() - 60, Date());
    rozl->tsJakie->setCurrentIndex(4);
    rozl->Refill();
    ASSERT_EQ(rozl->Wiersze().Count(), 1);
    auto* r = static_cast<TRozliczenie*>(rozl->Wiersze().GetItem(0));
    EXPECT_EQ(r->NIP(), QStringLiteral("526-104-08-28"));
    EXPECT_EQ(r->Obroty(), Currency::fromInt(100));
    rozl->sg->SelectObject(r);
    rozl->sgClick();
    ASSERT_EQ(r->IleDossier(), 3);
    EXPECT_EQ(r->Dossier()->GetItem(0), f) << "the invoice's due date comes before both payments";
    EXPECT_EQ(f->Saldo, Currency::fromInt(100));
    EXPECT_EQ(static_cast<T_WplataNaleznosc*>(r->Dossier()->GetItem(2))->Saldo, Currency()) << "settled";
    const int wiersze = rozl->sgDossier->DataRowCount();
    EXPECT_GE(wiersze, 3);

    // a demand for the invoice from the dossier
    rozl->sgDossier->SelectObject(f);
    {
        OknoModalne okno("TeWezwanie", [](QWidget* w) { qobject_cast<TeWezwanie*>(w)->bGotowe->click(); });
        RunHandler([rozl] { rozl->bWezwanieClick(); });
        EXPECT_TRUE(okno.Zrobione());
    }
    auto* w = dynamic_cast<TWezwanieDoZaplaty*>(OstatnieWezwanieFaktury(*f, false));
    ASSERT_NE(w, nullptr) << komunikaty().toStdString();
    ASSERT_EQ(rozl->Wiersze().Count(), 1);
    EXPECT_EQ(static_cast<TRozliczenie*>(rozl->Wiersze().GetItem(0))->IleWezwan(), 1) << "the window refilled with the demand";
}

} // namespace
