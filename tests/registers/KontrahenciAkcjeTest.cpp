// The actions of the contractors window on the current contractor: a clone or a new
// contractor whose editor is cancelled adds nothing, the contact data dialog writes only when
// confirmed, and mail and printing go to the services registered for them (or say they are
// not available).
#include "KontrahenciFixture.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "AwariaZapisu.h"

#include "registers/ui/Dane.h"
#include "registers/ui/Dane_Kontaktowe.h"
#include "registers/ui/ModulKontrahenci.h"
#include "store/WoxGenericList.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QTabBar>
#include <QTimer>

namespace {

class KontrahenciAkcje : public KontrahenciTest {
protected:
    void SetUp() override
    {
        KontrahenciTest::SetUp();
        ZainstalujEdytorDanych();
    }
    void TearDown() override
    {
        EdytujDaneTDaneProc = nullptr;
        WspolneUslugi() = TWspolneUslugi();
        KontrahenciTest::TearDown();
    }

    // The next modal window of class W gets step.
    template <class W> void wOknie(std::function<void(W*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            step(w);
        });
    }

    int liczba() { return BazaKontrahentow()->Count(); }
};

TEST_F(KontrahenciAkcje, CloningOrAddingAndCancellingTheEditorAddsNothing)
{
    TKontrahent* zenit = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    zenit->SetDostawca(true);
    TeKontrahenci w;
    w.show();
    w.sg->SelectObject(zenit);
    const int przed = liczba();

    QString firma, nip;
    wOknie<TeDane>([&](TeDane* e) {
        firma = e->eFirma->text();
        nip = e->eNIP->text();
        e->reject();
    });
    RunHandler([&] { w.bSklonujClick(); });
    EXPECT_EQ(firma, QStringLiteral("Zenit")) << "the clone's editor shows the same party data";
    EXPECT_EQ(nip, QStringLiteral("5260250274"));
    EXPECT_EQ(liczba(), przed);
    EXPECT_EQ(w.sg->DataRowCount(), 1);

    wOknie<TeDane>([](TeDane* e) { e->reject(); });
    RunHandler([&] { w.bNowyClick(); });
    EXPECT_EQ(liczba(), przed);

    // Confirmed, the clone is stored as a contractor of its own that is not a supplier.
    wOknie<TeDane>([](TeDane* e) {
        e->eFirma->setText(QStringLiteral("Zenit Kraków"));
        e->eAdres->setText(QStringLiteral("Długa 5"));
        e->eKraj->setText(QStringLiteral("PL"));
        RunHandler([e] { e->bGotoweClick(); });
        if (e->isVisible())
            e->reject();
    });
    RunHandler([&] { w.bSklonujClick(); });
    ASSERT_EQ(liczba(), przed + 1);
    auto* kopia = dynamic_cast<TKontrahent*>(w.sg->RequireObject(&TKontrahent::StaticClass()));
    ASSERT_NE(kopia, nullptr);
    EXPECT_NE(kopia, zenit);
    EXPECT_EQ(kopia->Nazwa(), QStringLiteral("Zenit Kraków"));
    EXPECT_FALSE(kopia->Dostawca());
    EXPECT_EQ(zenit->Nazwa(), QStringLiteral("Zenit"));
}

TEST_F(KontrahenciAkcje, ContactDataAreWrittenOnlyWhenConfirmed)
{
    TKontrahent* k = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    k->Lock();
    k->Dane()->SetImie(QStringLiteral("Jan"));
    k->Dane()->Settelefon(QStringLiteral("22 111 22 33"));
    k->SetModified(true);
    k->Unlock();
    TeKontrahenci w;
    w.show();
    w.sg->SelectObject(k);

    QString imie;
    wOknie<TeDane_Kontaktowe>([&](TeDane_Kontaktowe* d) {
        imie = d->eImie->text();
        d->eImie->setText(QStringLiteral("Adam"));
        d->reject();
    });
    RunHandler([&] { w.bKontaktClick(); });
    EXPECT_EQ(imie, QStringLiteral("Jan"));
    EXPECT_EQ(k->Dane()->Imie(), QStringLiteral("Jan")) << "cancelling writes nothing";
    EXPECT_EQ(w.sg->CurrentObject(), k) << "the row stays current after the refresh";

    wOknie<TeDane_Kontaktowe>([](TeDane_Kontaktowe* d) {
        d->eNazwisko->setText(QStringLiteral("Nowak"));
        d->eTelefon->clear();
        d->eTelefon3->setText(QStringLiteral("22 444 55 66"));
        d->eEmail->setText(QStringLiteral("jan@zenit.pl"));
        RunHandler([d] { d->bGotoweClick(); });
    });
    int wersji = 0;
    {
        AwariaZapisu licznik([&wersji, k](const TBazaX1&, const T_WoxBaseObject& o) {
            wersji += &o == k;
            return false;
        });
        RunHandler([&] { w.bKontaktClick(); });
    }
    EXPECT_EQ(wersji, 1) << "the six fields make one version of the contractor";
    EXPECT_EQ(k->Dane()->Nazwisko(), QStringLiteral("Nowak"));
    EXPECT_TRUE(k->Dane()->telefon().isEmpty()) << "a cleared field is stored empty";
    EXPECT_EQ(k->Dane()->faks(), QStringLiteral("22 444 55 66")) << "the third phone is the fax field";

    auto again = wczytajPonownie(QStringLiteral("Kontrahenci.wox"));
    ASSERT_EQ(again->Count(), 1);
    auto* r = dynamic_cast<TKontrahent*>(again->GetItem(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Dane()->email(), QStringLiteral("jan@zenit.pl")) << "the change reached the store";
    EXPECT_EQ(r->Dane()->Nazwisko(), QStringLiteral("Nowak"));
}

TEST_F(KontrahenciAkcje, MailAndPrintingUseTheRegisteredServices)
{
    TKontrahent* k = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    k->Lock();
    k->Dane()->SetAdres(QStringLiteral("Długa 5"));
    k->Dane()->SetKod(QStringLiteral("00-950"));
    k->Dane()->SetMiasto(QStringLiteral("Warszawa"));
    k->SetModified(true);
    k->Unlock();
    TeKontrahenci w;
    w.show();
    w.sg->SelectObject(k);

    // Nothing registered: each action says so and stops.
    for (auto action : {&TeKontrahenci::bWysiljMailaClick, &TeKontrahenci::Drukujetykietadresow1Click,
                        &TeKontrahenci::DrukujStroneAdresowa1Click}) {
        ScriptedMessages::instance().clear();
        EXPECT_THROW((w.*action)(), EAbort);
        EXPECT_TRUE(pokazane().contains(QStringLiteral("nie jest dostępna"))) << pokazane();
    }

    QString etykieta, tytul, strona;
    WspolneUslugi().DrukujEtykiete = [&](const QString& address, const QString& kind, const QString& name) {
        etykieta = address;
        tytul = kind + QLatin1Char('|') + name;
        return true;
    };
    WspolneUslugi().DrukujStroneAdresowa = [&](const TWoxBaseObject& dane, const QString& name) {
        strona = name;
        return &dane == k->Dane();
    };
    w.Drukujetykietadresow1Click();
    EXPECT_EQ(tytul, QStringLiteral("Etykieta|Zenit"));
    EXPECT_TRUE(etykieta.contains(QStringLiteral("Długa 5"))) << etykieta;
    w.DrukujStroneAdresowa1Click();
    EXPECT_EQ(strona, QStringLiteral("Zenit"));

    // A print of the record lists its texts under its name.
    QString opis, tytulOpisu;
    WspolneUslugi().DrukujOpis = [&](const QString& text, const QString& title) {
        opis = text;
        tytulOpisu = title;
        return true;
    };
    k->SetUwagi(QStringLiteral("płaci w terminie"));
    EXPECT_TRUE(k->WybierzWzorzecWydruku());
    EXPECT_EQ(tytulOpisu, QStringLiteral("Zenit"));
    EXPECT_TRUE(opis.split(QLatin1Char('\n')).contains(QStringLiteral("płaci w terminie"))) << opis;

    TWoxStrings zmienne;
    k->DodajZmienneZPrefiksem(zmienne, QStringLiteral("KLIENT"));
    EXPECT_TRUE(zmienne.Strings(0).startsWith(QStringLiteral("KLIENT=Zenit"))) << zmienne.Strings(0);
    EXPECT_EQ(zmienne.Value(QStringLiteral("KLIENT-Miasto")), QStringLiteral("Warszawa"));
}

// "Grupa..." gives the contractor the group chosen from the "Grupy" dictionary: the group tabs
// gain it, and the kind tab the user stood on stays with its list.
TEST_F(KontrahenciAkcje, ChoosingAGroupKeepsTheKindTabAndAddsTheGroupTab)
{
    UtworzSlowniki();
    TKontrahent* zenit = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    zenit->SetDostawca(true);
    dodaj(QStringLiteral("Kowalski"), QString());
    EdytujSlownikWartosc = [](T_Slownik*, const QString&, TPickResult& r, const QString&) {
        r.Chosen = true;
        r.Text = QStringLiteral("hurt");
    };
    TeKontrahenci w;
    w.show();
    w.tcRodzaj->setCurrentIndex(2);
    ASSERT_EQ(w.sg->DataRowCount(), 1);
    w.sg->SelectObject(zenit);
    RunHandler([&] { w.Grupa1Click(); });
    EdytujSlownikWartosc = nullptr;
    ZwolnijSlowniki();
    EXPECT_EQ(zenit->Dane()->Grupa(), QStringLiteral("hurt"));
    EXPECT_EQ(w.tcRodzaj->currentIndex(), 2);
    EXPECT_EQ(w.sg->DataRowCount(), 1) << "still the suppliers only";
    QStringList grupy;
    for (int i = 0; i < w.tcGrupy->count(); ++i)
        grupy << w.tcGrupy->tabText(i);
    EXPECT_TRUE(grupy.contains(QStringLiteral("hurt"))) << grupy.join(u'|').toStdString();
}

} // namespace
