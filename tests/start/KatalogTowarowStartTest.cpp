// The goods catalogue as the program opens it: its warehouse tabs follow the settings' warehouse
// page (a warehouse switched off there gets no tab, a name given there is the tab's caption).
#include "GlowneOknoWTescie.h"
#include "OdpowiedziOkien.h"
#include "TestEnv.h"

#include "core/Ustawienia.h"
#include "documents/woxDef_Towary.h"
#include "shell/woxUstawienia.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "warehouse/ui/TeTowary.h"

#include <QCoreApplication>
#include <QWidget>
#include <QStringList>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

class KatalogTowarowPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    KatalogTowarowPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Hurtownia Zbożowa"), QStringLiteral("Hurtownia Zbożowa sp. z o.o."))
    {
    }
    static void towarW(TBazaX1* baza, const QString& nazwa)
    {
        auto* t = new TTowar();
        t->SetNazwa(nazwa);
        baza->AddItem(t);
    }
};

TEST_F(KatalogTowarowPoStarcie, ZakladkiMagazynowWedlugUstawien)
{
    auto* u = dynamic_cast<TUstawienia*>(Ustawienia());
    ASSERT_NE(u, nullptr);
    TBazaX1* glowny = u->BazaMagazynu(0);
    TBazaX1* polnoc = u->BazaMagazynu(1);
    TBazaX1* poludnie = u->BazaMagazynu(2);
    ASSERT_TRUE(glowny && polnoc && poludnie);
    towarW(glowny, QStringLiteral("Mąka pszenna"));
    towarW(polnoc, QStringLiteral("Owies"));
    towarW(poludnie, QStringLiteral("Jęczmień"));
    u->UstawNazweMagazynu(1, QStringLiteral("Magazyn Północ"));
    u->UstawMagazynWylaczony(2, true);

    auto* katalog = dynamic_cast<TeTowary*>(okno->OtworzZakladke(QStringLiteral("TeTowary"), QStringLiteral("Towary"), 0));
    ASSERT_NE(katalog, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QStringList zakladki;
    for (int i = 0; i < katalog->ts->count(); ++i)
        zakladki << katalog->ts->tabText(i);
    EXPECT_EQ(zakladki, (QStringList{u->NazwaMagazynuNr(0), QStringLiteral("Magazyn Północ")}));

    // switched on again and renamed: after the settings the rebuilt tabs follow
    u->UstawMagazynWylaczony(2, false);
    u->UstawNazweMagazynu(2, QStringLiteral("Magazyn Południe"));
    katalog->OdbudujZakladki();
    EXPECT_EQ(katalog->ts->count(), 3);
    EXPECT_EQ(katalog->ts->tabText(2), QStringLiteral("Magazyn Południe"));
}

TEST_F(KatalogTowarowPoStarcie, FormulaKsiegowaniaFirmyWOknieFormulyTowarow)
{
    // The own company's default booking formulas open the booking formula window in its company
    // mode; a contractor's open the contractor's own formula window.
    TUzytkownik* firma = DomyslnyUzytkownik();
    ASSERT_NE(firma, nullptr);
    ASSERT_TRUE(EdytujKsiegowanieProc);
    TKontrahent kontrahent;
    const struct {
        TKontrahent* strona;
        const char* klasa;
        QString tytul;
    } przypadki[] = {
        {firma, "TeTowar_Ksiegowanie", QStringLiteral("Formuła księgowania dla użytkownika")},
        {&kontrahent, "TeKsiegowanie", QStringLiteral("Formuła księgowania")},
    };
    for (const auto& c : przypadki) {
        QString klasa, tytul;
        {
            OdpowiedziOkien odp({[&](QWidget* w) {
                klasa = QString::fromLatin1(w->metaObject()->className());
                tytul = w->windowTitle();
            }});
            EdytujKsiegowanieProc(*c.strona);
        }
        EXPECT_EQ(klasa, QString::fromLatin1(c.klasa));
        EXPECT_EQ(tytul, c.tytul) << c.klasa;
    }
}

} // namespace

// "Kompaktuj bazę towarów" asks with the store's real count of redundant records: an item saved
// three times over leaves three earlier versions in the file.
TEST_F(KatalogTowarowPoStarcie, KompaktowanieTowarowPodajeIloscZbednychObiektow)
{
    auto* u = dynamic_cast<TUstawienia*>(Ustawienia());
    ASSERT_NE(u, nullptr);
    TBazaX1* glowny = u->BazaMagazynu(0);
    ASSERT_NE(glowny, nullptr);
    auto* t = new TTowar();
    t->SetNazwa(QStringLiteral("Mąka żytnia"));
    glowny->AddItem(t);
    for (int i = 1; i <= 3; ++i) {
        t->Lock();
        t->SetNazwa(QStringLiteral("Mąka żytnia typ %1").arg(720 + i));
        t->SetModified(true);
        t->Unlock();
    }
    auto* katalog = dynamic_cast<TeTowary*>(okno->OtworzZakladke(QStringLiteral("TeTowary"), QStringLiteral("Towary"), 0));
    ASSERT_NE(katalog, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(katalog->Magazyn(), glowny);
    auto* kompaktuj = qobject_cast<TwoxClickableLabel*>(katalog->bKompaktuj);
    ASSERT_NE(kompaktuj, nullptr);
    pudelka.clear();
    kompaktuj->OnClick(kompaktuj);   // the question is declined (the fixture answers "no")
    const QString pytanie = komunikaty();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Czy skompaktować tę bazę danych?"))) << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Ilość zbędnych obiektów: 3"))) << pytanie.toStdString();
}
