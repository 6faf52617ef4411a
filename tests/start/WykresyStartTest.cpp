// "Raporty i wykresy" opened as its module tab in the running program: a refresh shows its steps
// in the status bar's progress, out of six, and clears it at the end; a tab that shows no chart
// builds none, one that shows no table fills none, and the documents are loaded again only for
// another period or other kinds.
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxStatus.h"
#include "printing/ui/TeWykresy.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class WykresyPoStarcie : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZapomnijNumerowania();
        ZarejestrujProgram();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        ScriptedMessages::instance().clear();
        const QString nazwa = QStringLiteral("Firma Wykresów");
        TDane firma;
        firma.SetFirma(QStringLiteral("Wykresy Żak sp. z o.o."));
        firma.SetNIP(QStringLiteral("5260250274"));
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), &firma));
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);
        okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        CzekajNaZakladkiStartowe(*okno);
        KopiaZapasowaNieNalezna();
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        StatusHooks = dawne;
        okno.reset();
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        ScriptedMessages::instance().clear();
        WoxFilesEnd();
    }
    // What the status bar's progress shows, in order; the program's own bar still shows it.
    void Zapisuj()
    {
        dawne = StatusHooks;
        StatusHooks.PokazPostep = [this](int p, int m, const QString& t) {
            kroki << QStringLiteral("%1 z %2 %3").arg(p).arg(m).arg(t);
            if (dawne.PokazPostep)
                dawne.PokazPostep(p, m, t);
        };
        StatusHooks.UkryjPostep = [this] {
            kroki << QStringLiteral("koniec");
            if (dawne.UkryjPostep)
                dawne.UkryjPostep();
        };
    }
    std::unique_ptr<TeMain_WOX> okno;
    TStatusHooks dawne = StatusHooks;
    QStringList kroki;
};

} // namespace

TEST_F(WykresyPoStarcie, OdswiezPokazujeKrokiWPaskuStanu)
{
    Zapisuj();
    auto* w = qobject_cast<TeWykresy*>(okno->OtworzZakladke(QStringLiteral("TeWykresy"), QStringLiteral("Raporty i wykresy"), 0));
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    struct Przypadek {
        int zakladka;   // 0 "Raport", 1 "Wykres", 2 "Raport i wykres"
        QStringList kroki;
    };
    const Przypadek przypadki[] = {
        {0, {QStringLiteral("1 z 6 Nagłówki"), QStringLiteral("3 z 6 Obliczam"), QStringLiteral("5 z 6 Tabela")}},
        {1, {QStringLiteral("1 z 6 Nagłówki"), QStringLiteral("3 z 6 Obliczam"), QStringLiteral("4 z 6 Wykres")}},
        {2, {QStringLiteral("1 z 6 Nagłówki"), QStringLiteral("3 z 6 Obliczam"), QStringLiteral("4 z 6 Wykres"), QStringLiteral("5 z 6 Tabela")}},
    };
    // the first refresh, at the window's first showing, loads the documents of the period
    EXPECT_TRUE(kroki.contains(QStringLiteral("2 z 6 Dokumenty"))) << kroki.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(kroki.value(0), QStringLiteral("1 z 6 Nagłówki")) << kroki.join(QLatin1Char(',')).toStdString();
    // the steps of the window's own progress, and the bar cleared after the last (the table's
    // grid may clear it on its own as well)
    auto sprawdz = [this](const QStringList& oczekiwane) {
        QStringList postep = kroki;
        postep.removeAll(QStringLiteral("koniec"));
        EXPECT_EQ(postep, oczekiwane) << kroki.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(kroki.value(kroki.size() - 1), QStringLiteral("koniec")) << kroki.join(QLatin1Char(',')).toStdString();
    };
    // each tab chosen refreshes the window for itself, and so does "Odśwież" on it
    for (const int i : {1, 2, 0}) {
        const Przypadek& p = przypadki[i];
        SCOPED_TRACE(p.zakladka);
        kroki.clear();
        w->pc->setCurrentIndex(p.zakladka);
        QCoreApplication::processEvents();
        sprawdz(p.kroki);
        kroki.clear();
        w->bOdswiez->click();
        QCoreApplication::processEvents();
        sprawdz(p.kroki);
    }
}
