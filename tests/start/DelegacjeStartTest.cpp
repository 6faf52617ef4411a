// Business trips as the program runs them, offscreen through its own start on a fresh identity:
// a new trip through its editor (computed once it is filled, a private car's mileage, an edited
// span keeping the per diems, "Anuluj" leaving the trip as it was), the advance paid out as a
// KW, the trip settled and its settlement printed, the rest of the advance taken back as a KP,
// a zero reimbursement refused, the list's filters and a clone made a week later.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"

#include "TestEnv.h"
#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "finance/ui/TeKasa_Wpis.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "platform/Clock.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/strona_glowna.h"
#include "staff/ui/EdycjaDelegacji.h"
#include "staff/ui/ModulDelegacje.h"
#include "staff/wox_dm_Delegacje.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

class DelegacjePoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    DelegacjePoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Delegacji"), QStringLiteral("Podróże Służbowe sp. z o.o."))
    {
    }
    void TearDown() override
    {
        platform::Clock::reset();
        TStanWydruku& stan = StanWydruku();
        stan.Podglad = stan.WyjsciePDF = stan.PominPytanie = false;
        stan.PlikPDF.clear();
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    static QAction* delegacjePozycja(QMenu* m, const QString& napis)
    {
        for (QAction* a : m->actions())
            if (a->text() == napis)
                return a;
        return nullptr;
    }
    // Rows that show a trip: an empty list keeps one blank row.
    static int delegacjeWiersze(TeDelegacje* l)
    {
        int n = 0;
        for (int r = l->sg->FirstDataRow(); r <= l->sg->LastDataRow(); ++r)
            n += ObiektWiersza(l->sg, r) != nullptr;
        return n;
    }
    static QList<TWpisKasowy*> wpisyDelegacji(const QString& guid)
    {
        QList<TWpisKasowy*> w;
        TRaportKasowy* raport = Kasa(1)->BiezacyRaport();
        for (int i = 0; raport && i < raport->Wpisy()->Count(); ++i)
            if (auto* k = dynamic_cast<TWpisKasowy*>(raport->Wpisy()->GetItem(i)); k && k->GUID_Delegacji() == guid)
                w << k;
        return w;
    }
};

TEST_F(DelegacjePoStarcie, DelegacjaOdPoleceniaDoRozliczenia)
{
    auto* lista = dynamic_cast<TeDelegacje*>(okno->OtworzZakladke(QStringLiteral("TeDelegacje"), QStringLiteral("Delegacje"), 0));
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents();
    const TDateTime dzis = Date();

    // a new trip: computed once when the editor is filled; a private car's 120 km cost 138.00
    {
        OdpowiedzKolejnymOknom kroki{OdpowiedzKolejnymOknom::Zostaw};
        int obliczen = -1;
        kroki.Dodaj("TeDelegacja", [&obliczen, dzis](QWidget* w) {
            auto* e = qobject_cast<TeDelegacja*>(w);
            obliczen = e->IleObliczen;
            e->cbPrzejazd[0]->setChecked(true);
            e->eWyjazdDzien[0]->SetDate(dzis);
            e->eWyjazdGodzina[0]->SetTime(8.0 / 24);
            e->ePrzyjazdDzien[0]->SetDate(dzis + 2);
            e->ePrzyjazdGodzina[0]->SetTime(0.5);
            e->eWyjazd[0]->setText(QStringLiteral("Łódź"));
            e->cbPrzejazd[1]->setChecked(true);
            e->eKm[1]->SetIntValue(120);
            e->cbPrywatny[1]->setChecked(true);
            e->eKoszt[2]->SetValue(Currency::fromInt(100));   // journey 3 stays unticked
            e->cbDiety->setChecked(true);
            e->Kopia()->SetZaliczkaUdzielona(Currency::fromInt(500));
            e->eZatwierdzono->SetValue(Currency::fromInt(420));
            e->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        });
        lista->bNowaClick();
        EXPECT_EQ(kroki.Pozostalo(), 0);
        EXPECT_EQ(obliczen, 1);
    }
    ASSERT_EQ(BazaDelegacji()->Count(), 1) << komunikaty().toStdString();
    auto* d = dynamic_cast<TDelegacja*>(BazaDelegacji()->GetItem(0));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Numer().startsWith(QStringLiteral("D/"))) << d->Numer().toStdString();
    EXPECT_EQ(d->Przejazd2(), Currency::fromInt(138));
    EXPECT_EQ(d->Diety(), Currency::fromUnits(1125000));
    EXPECT_EQ(d->PrzejazdyDojazdy(), Currency::fromInt(138));
    EXPECT_EQ(d->DoZwrotu(), Currency::fromInt(80));
    EXPECT_EQ(d->Wyjazd1(), QStringLiteral("Łódź"));
    d->Lock();
    d->Pracownik()->SetImie(QStringLiteral("Ewa"));
    d->Pracownik()->SetNazwisko(QStringLiteral("Zielińska"));
    d->SetModified(true);
    d->Unlock();
    lista->Refill();
    ASSERT_EQ(delegacjeWiersze(lista), 1);
    lista->sg->SetRow(lista->sg->FirstDataRow());

    // the span edited by hand keeps the per diems; "Anuluj" after a change of tab keeps the trip
    {
        OdpowiedzKolejnymOknom kroki{OdpowiedzKolejnymOknom::Zostaw};
        QString dietyPrzed, dietyPo;
        Currency kwotaPo;
        kroki.Dodaj("TeDelegacja", [&](QWidget* w) {
            auto* e = qobject_cast<TeDelegacja*>(w);
            dietyPrzed = e->lIleDiet->text();
            e->eOd->SetDate(dzis - 3);
            dietyPo = e->lIleDiet->text();
            kwotaPo = e->eDiety->GetValue();
            e->eKoszt[0]->SetValue(Currency::fromInt(999));
            e->pc->setCurrentIndex(5);
            e->findChild<QPushButton*>(QStringLiteral("bAnuluj"))->click();
        });
        lista->bEdycjaClick();
        EXPECT_EQ(kroki.Pozostalo(), 0);
        EXPECT_EQ(dietyPrzed, QStringLiteral("2,5"));
        EXPECT_EQ(dietyPo, dietyPrzed);
        EXPECT_EQ(kwotaPo, Currency::fromUnits(1125000));
    }
    EXPECT_TRUE(d->Przejazd1().isZero());

    // "KW na zaliczkę": the advance paid out to the employee, linked to the trip
    {
        OdpowiedzKolejnymOknom kroki{OdpowiedzKolejnymOknom::Zostaw};
        kroki.Dodaj("TeKasa_Wpis", [](QWidget* w) { qobject_cast<TeKasa_Wpis*>(w)->bGotowe->click(); });
        QAction* a = delegacjePozycja(lista->pm, QStringLiteral("KW na zaliczkę"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    QList<TWpisKasowy*> wpisy = wpisyDelegacji(d->sGUID());
    ASSERT_EQ(wpisy.size(), 1) << komunikaty().toStdString();
    EXPECT_TRUE(wpisy[0]->Is<TKW>());
    EXPECT_EQ(wpisy[0]->Kwota(), Currency::fromInt(500));
    EXPECT_EQ(wpisy[0]->Dane()->Nazwisko(), QStringLiteral("Zielińska"));
    EXPECT_TRUE(wpisy[0]->Tytulem().startsWith(QStringLiteral("wypłata zaliczki Delegacja nr D/"))) << wpisy[0]->Tytulem().toStdString();

    // "Rozlicz": asked, settled today, the editor opens on it
    {
        OdpowiedzKolejnymOknom kroki{OdpowiedzKolejnymOknom::Zostaw};
        kroki.Dodaj("TeDelegacja", [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click(); });
        lista->sg->SetRow(lista->sg->FirstDataRow());
        ScriptedMessages::instance().answer({true});   // "Czy rozliczyć delegację?"
        lista->bRozliczClick();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    EXPECT_TRUE(d->Rozliczona()) << komunikaty().toStdString();
    EXPECT_EQ(d->DAtaRozliczenia(), dzis);

    // the settlement printed through the print engine
    const QString pdf = testenv::makeDir(QStringLiteral("rozliczenie")) + QStringLiteral("/rozliczenie.pdf");
    TStanWydruku& stan = StanWydruku();
    stan.Podglad = stan.WyjsciePDF = stan.PominPytanie = true;
    stan.PlikPDF = pdf;
    lista->sg->SetRow(lista->sg->FirstDataRow());
    lista->bdrukujrozliczenieClick();
    EXPECT_TRUE(QFile::exists(pdf)) << komunikaty().toStdString();

    // "KP na zwrot zaliczki": 80.00 back into the cash desk
    {
        OdpowiedzKolejnymOknom kroki{OdpowiedzKolejnymOknom::Zostaw};
        kroki.Dodaj("TeKasa_Wpis", [](QWidget* w) { qobject_cast<TeKasa_Wpis*>(w)->bGotowe->click(); });
        lista->sg->SetRow(lista->sg->FirstDataRow());
        lista->bKPnazwrotzaliczkiClick();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    wpisy = wpisyDelegacji(d->sGUID());
    ASSERT_EQ(wpisy.size(), 2);
    EXPECT_TRUE(wpisy[1]->Is<TKP>());
    EXPECT_EQ(wpisy[1]->Kwota(), Currency::fromInt(80));

    // nothing to reimburse: the message, and no entry
    pudelka.clear();
    lista->sg->SetRow(lista->sg->FirstDataRow());
    RunHandler([lista] { lista->bKWnazwrotkosztowClick(); });   // as the button runs it
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie ma zwrotu kosztów do wypłaty w tej delegacji!"))) << komunikaty().toStdString();
    EXPECT_EQ(wpisyDelegacji(d->sGUID()).size(), 2);

    // "tylko nie rozliczone" drops the settled trip; the employee's surname finds it
    lista->cbNierozliczone->setChecked(true);
    EXPECT_EQ(delegacjeWiersze(lista), 0);
    lista->cbNierozliczone->setChecked(false);
    ASSERT_TRUE(GlownyFiltr);
    GlownyFiltr->setText(QStringLiteral("Zielińska"));
    lista->Refill();
    EXPECT_EQ(delegacjeWiersze(lista), 1);
    GlownyFiltr->setText(QStringLiteral("Kowalczyk"));
    lista->Refill();
    EXPECT_EQ(delegacjeWiersze(lista), 0);
    GlownyFiltr->setText(QString());
    lista->Refill();

    // a clone made a week later keeps the distances between the date of issue and the term
    platform::Clock::setFixed(QDateTime(DateTimeToQDate(dzis + 7), QTime(9, 0)));
    {
        OdpowiedzKolejnymOknom kroki{OdpowiedzKolejnymOknom::Zostaw};
        kroki.Dodaj("TeDelegacja", [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click(); });
        lista->sg->SetRow(lista->sg->FirstDataRow());
        lista->bSklonujClick();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    ASSERT_EQ(BazaDelegacji()->Count(), 2);
    auto* k = dynamic_cast<TDelegacja*>(BazaDelegacji()->GetItem(1));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->DataWystawienia(), dzis + 7);
    EXPECT_EQ(k->TerminOd() - k->DataWystawienia(), d->TerminOd() - d->DataWystawienia());
    EXPECT_EQ(k->TerminDo() - k->DataWystawienia(), d->TerminDo() - d->DataWystawienia());
    EXPECT_EQ(k->Pracownik()->Nazwisko(), QStringLiteral("Zielińska"));
    EXPECT_NE(k->Numer(), d->Numer());
}

} // namespace
