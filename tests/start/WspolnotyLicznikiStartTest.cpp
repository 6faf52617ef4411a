// The meters' windows as the program runs them, offscreen through its own start: the reading
// entry's four checks and the meter editor's extra kinds, the readings wizard over a community
// (a new meter where there was none, the red cells, the readings kept in the store), the
// installation wizard replacing a meter, and the meters list from "Lokator / Liczniki" with the
// import of old consumption records.
#include "GlowneOknoWTescie.h"
#include "OdpowiedziOkien.h"

#include "core/woxKalendarz.h"
#include "modules/housing/ui/TeWspolnota_Licznik.h"
#include "modules/housing/ui/TeWspolnota_Licznik_Odczyt.h"
#include "modules/housing/ui/TeWspolnota_Liczniki.h"
#include "modules/housing/ui/TeWspolnota_Liczniki_Instalacja.h"
#include "modules/housing/ui/TeWspolnota_Liczniki_Odczyty.h"
#include "modules/housing/ui/TeWspolnoty.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMenuLabel.h"
#include "ui/woxMultiGrid.h"
#include "ui/woxSeparator.h"
#include "ui/woxWizard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

QAction* menuLokatora(TeMain_WOX& okno, const QString& pozycja)
{
    if (!okno.MainMenu1)
        return nullptr;
    for (QAction* a : okno.MainMenu1->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Lokator") && a->menu())
            for (QAction* b : a->menu()->actions())
                if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                    return b;
    return nullptr;
}

QList<TLicznik*> licznikiLokalu(const QString& guidLokalu, int rodzaj)
{
    QList<TLicznik*> wynik;
    TBazaX1* b = BazaLicznikow();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* m = dynamic_cast<TLicznik*>(b->GetItem(i));
            m && !m->GetUsuniety() && m->GUID_Lokalu() == guidLokalu && int(m->Rodzaj()) == rodzaj)
            wynik << m;
    return wynik;
}

class WspolnotyLicznikiPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    WspolnotyLicznikiPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Zarządca Wspólnot Liczniki"), QStringLiteral("Zarządca Liczników sp. z o.o."))
    {
    }
    TWspolnota* wspolnota(const QString& nazwa = QStringLiteral("Wspólnota Mieszkaniowa Wodna"))
    {
        auto* w = TWspolnota::CreateZNazwa(nazwa);
        BazaWspolnot()->AddItem(w);
        auto* m = new TStawkaZaMedia(0, w);
        m->SetNazwa(QStringLiteral("Ceny wody"));
        m->SetWaznaOd(Date() - 400);
        m->SetCena_ZW(Currency::fromInt(12));
        m->SetCena_CW(Currency::fromInt(30));
        m->SetCena_CO(Currency::fromInt(90));
        m->SetCena_Scieki(Currency::fromInt(10));
        m->SetJM_ZW(QStringLiteral("m3"));
        m->SetJM_CW(QStringLiteral("m3"));
        m->SetJM_CO(QStringLiteral("GJ"));
        w->StawkiZaMedia()->Add(m);
        w->SetModified(true);
        return w;
    }
    TLokal* lokal(TWspolnota* w, const char* numer)
    {
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(QString::fromLatin1(numer));
        l->Dane()->SetFirma(QStringLiteral("Lokator ") + QString::fromLatin1(numer));
        BazaLokali()->AddItem(l);
        return l;
    }
    // A cold-water meter in service installed on the day, with readings (day, state).
    TLicznik* licznik(TLokal* l, TDateTime montaz, std::initializer_list<std::pair<TDateTime, int>> odczyty = {})
    {
        TLicznik* m = TLicznik::CreateDlaLokalu(l, rlZW);
        m->SetCzynny(true);
        m->SetDataMontazu(montaz);
        m->SetStanPoczatkowy(Currency::fromInt(10));
        for (auto [dzien, stan] : odczyty) {
            auto* o = TOdczytLicznika::CreateDlaLicznika(m);
            o->SetDataOdczytu(dzien);
            o->SetStan(Currency::fromInt(stan));
            m->ListaOdczytow()->Add(o);
        }
        BazaLicznikow()->AddItem(m);
        return m;
    }
    void wyczysc()
    {
        pudelka.clear();
        ScriptedMessages::instance().clear();
    }
};

} // namespace

TEST_F(WspolnotyLicznikiPoStarcie, OdczytLicznikaSprawdzaNowyIZmieniany)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1");
    const TDateTime d0 = std::floor(Date()) - 100;
    TLicznik* m = licznik(l, d0, {{d0 + 30, 20}, {d0 + 60, 30}});

    // a new reading: later than the last one, not lower; an equal state is no consumption
    const struct {
        const char* opis;
        int dzien;
        int stan;
        const char* odmowa;
    } nowe[] = {
        {"na dzień ostatniego", 60, 35, "Nowy odczyt musi być nowszy, niż ostatni odczyt!"},
        {"stan niższy", 70, 25, "Nowy stan musi być wyższy, niż poprzedni stan tego licznika!"},
        {"stan równy", 70, 30, nullptr},
    };
    for (const auto& c : nowe) {
        wyczysc();
        std::unique_ptr<TOdczytLicznika> o(TOdczytLicznika::CreateDlaLicznika(m));
        TeWspolnota_Licznik_Odczyt okno;
        okno.Wczytaj(o.get());
        EXPECT_EQ(okno.eStan->GetValue(), Currency::fromInt(30)) << c.opis << ": preset to the last state";
        okno.eData->SetDate(d0 + c.dzien);
        okno.eStan->SetValue(Currency::fromInt(c.stan));
        RunHandler([&] { okno.bGotoweClick(); });
        if (c.odmowa) {
            EXPECT_NE(okno.result(), QDialog::Accepted) << c.opis;
            EXPECT_TRUE(komunikaty().contains(QString::fromUtf8(c.odmowa))) << c.opis << "\n" << komunikaty().toStdString();
            EXPECT_TRUE(komunikaty().contains(m->GetNazwaObiektu())) << c.opis;
        } else {
            EXPECT_EQ(okno.result(), QDialog::Accepted) << c.opis << "\n" << komunikaty().toStdString();
            EXPECT_EQ(o->DataOdczytu(), d0 + c.dzien);
            EXPECT_TRUE(okno.lbInfo->text().contains(QStringLiteral("zużycie: nieokreślone"))) << okno.lbInfo->text().toStdString();
            EXPECT_TRUE(okno.lbInfo->text().contains(QStringLiteral("wycena: nieokreślona"))) << okno.lbInfo->text().toStdString();
        }
    }

    // an edited reading is held only to the installation date and the initial state
    auto* drugi = static_cast<TOdczytLicznika*>(m->ListaOdczytow()->GetItem(1));
    const struct {
        const char* opis;
        int dzien;
        int stan;
        const char* odmowa;
    } zmiany[] = {
        {"przed poprzednim odczytem", 20, 15, nullptr},
        {"w dniu montażu ze stanem początkowym", 0, 10, nullptr},
        {"przed montażem", -1, 15, "Trzeba podać datę odczytu późniejszą, niż data montażu licznika!"},
        {"poniżej stanu początkowego", 40, 5, "Stan przy odczycie powinien być przynajmniej równy stanowi początkowemu tego licznika!"},
    };
    for (const auto& c : zmiany) {
        wyczysc();
        TeWspolnota_Licznik_Odczyt okno;
        okno.Wczytaj(drugi);
        okno.eData->SetDate(d0 + c.dzien);
        okno.eStan->SetValue(Currency::fromInt(c.stan));
        RunHandler([&] { okno.bGotoweClick(); });
        EXPECT_EQ(okno.result() == QDialog::Accepted, c.odmowa == nullptr) << c.opis << "\n" << komunikaty().toStdString();
        if (c.odmowa)
            EXPECT_TRUE(komunikaty().contains(QString::fromUtf8(c.odmowa))) << c.opis << "\n" << komunikaty().toStdString();
        else
            EXPECT_EQ(drugi->Stan(), Currency::fromInt(c.stan)) << c.opis;
    }
}

TEST_F(WspolnotyLicznikiPoStarcie, EdytorLicznikaRodzajeIOdczytyOdNajstarszego)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1");
    const TDateTime d0 = std::floor(Date()) - 100;
    TLicznik* m = licznik(l, d0, {{d0 + 30, 20}, {d0 + 60, 30}});
    // a reading added out of order is shown in its place
    auto* pozny = TOdczytLicznika::CreateDlaLicznika(m);
    pozny->SetDataOdczytu(d0 + 45);
    pozny->SetStan(Currency::fromInt(25));
    m->ListaOdczytow()->Add(pozny);

    // through the meter's own edit: "EE energia elektryczna" is kept as kind 4
    QList<TDateTime> daty;
    {
        OdpowiedziOkien odp({[&](QWidget* okno) {
            auto* e = qobject_cast<TeWspolnota_Licznik*>(okno);
            ASSERT_NE(e, nullptr);
            for (int r = e->sgOdczyty->FirstDataRow(); r < e->sgOdczyty->RowCount(); ++r)
                if (auto* o = dynamic_cast<TOdczytLicznika*>(ObiektWiersza(e->sgOdczyty, r)))
                    daty << o->DataOdczytu();
            e->lbRodzaj->SetMenuIndex(4);
            e->bGotowe->click();
        }});
        EXPECT_TRUE(m->EdytujProsto()) << komunikaty().toStdString();
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    EXPECT_EQ(daty, (QList<TDateTime>{d0 + 30, d0 + 45, d0 + 60}));
    EXPECT_EQ(m->_intRodzaj(), 4);
    EXPECT_EQ(m->Rodzaj(), rlNieznany);
    EXPECT_EQ(NazwaRodzajuLicznika(m->Rodzaj()), QStringLiteral("nieokreślony"));
    EXPECT_TRUE(m->PasujeDoRodzaju(0));
    EXPECT_FALSE(m->PasujeDoRodzaju(rlZW));
    TeWspolnota_Licznik znowu;
    znowu.Wczytaj(m);
    EXPECT_EQ(znowu.lbRodzaj->MenuIndex(), 4);
    EXPECT_TRUE(znowu.lbRodzaj->Caption().contains(QStringLiteral("EE energia elektryczna"))) << znowu.lbRodzaj->Caption().toStdString();
}

TEST_F(WspolnotyLicznikiPoStarcie, KreatorOdczytowDodajeOdczytyILicznik)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1");
    TLokal* b = lokal(w, "2");
    const TDateTime dzis = std::floor(Date());
    TLicznik* zw = licznik(a, dzis - 90, {{dzis - 30, 50}});
    const QString guidA = a->sGUID(), guidB = b->sGUID();
    const int licznikow = BazaLicznikow()->Count();

    // a reading date later than today stops the first page; nothing typed adds nothing
    {
        TeWspolnota_Liczniki_Odczyty okno;
        okno.Ustaw(w);
        EXPECT_TRUE(okno.mStawki->toPlainText().contains(QStringLiteral("- nazwa stawki: Ceny wody")))
            << okno.mStawki->toPlainText().toStdString();
        okno.eData->SetDate(dzis + 1);
        okno.wiz->Next();
        EXPECT_EQ(okno.wiz->currentIndex(), 0);
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Podaj prawidłową datę odczytu."))) << komunikaty().toStdString();
        okno.eData->SetDate(dzis);
        okno.wiz->Next();
        ASSERT_EQ(okno.wiz->currentIndex(), 1);
        ScriptedMessages::instance().answer({true, true});
        okno.wiz->Next();
        ASSERT_EQ(okno.wiz->currentIndex(), 2) << komunikaty().toStdString();
        EXPECT_TRUE(okno.mGotowe->toPlainText().contains(QStringLiteral("Wpisałeś nowych odczytów:\tZW 0 · CW 0 · CO 0")))
            << okno.mGotowe->toPlainText().toStdString();
        okno.wiz->Next();
        EXPECT_EQ(okno.result(), QDialog::Accepted) << komunikaty().toStdString();
    }
    EXPECT_EQ(BazaLicznikow()->Count(), licznikow);
    EXPECT_EQ(zw->IleOdczytow(), 1);

    // a state for the premises without a cold-water meter makes one installed on the reading date
    wyczysc();
    {
        TeWspolnota_Liczniki_Odczyty okno;
        okno.Ustaw(w);
        okno.wiz->Next();
        const int r0 = okno.mg->FirstDataRow();
        okno.mg->OnEditor_Set(okno.mg, 4, r0, QVariant::fromValue(Currency::fromInt(55)));
        okno.mg->OnEditor_Set(okno.mg, 4, r0 + 1, QVariant::fromValue(Currency::fromInt(7)));
        EXPECT_EQ(okno.mg->GetCellText(3, r0 + 1, true), QStringLiteral("NOWY"));
        ScriptedMessages::instance().answer({true, true});
        okno.wiz->Next();
        EXPECT_TRUE(okno.mGotowe->toPlainText().contains(QStringLiteral("- utworzę nowe liczniki:\tZW 1 · CW 0 · CO 0")))
            << okno.mGotowe->toPlainText().toStdString();
        okno.wiz->Next();
        EXPECT_EQ(okno.result(), QDialog::Accepted) << komunikaty().toStdString();
        EXPECT_EQ(okno.DodanychLicznikow[0], 1);
        EXPECT_EQ(okno.DodanychOdczytow[0], 2);
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zakończyłem pracę."))) << komunikaty().toStdString();

    // the readings are there after the meters store is read again from its file
    delete BazaX1WgNumeru(BazaLicznikowNumer);
    const QList<TLicznik*> zwA = licznikiLokalu(guidA, rlZW), zwB = licznikiLokalu(guidB, rlZW);
    ASSERT_EQ(zwA.size(), 1);
    ASSERT_EQ(zwB.size(), 1);
    EXPECT_EQ(zwA[0]->IleOdczytow(), 2);
    EXPECT_EQ(zwA[0]->StanOdczytu(), Currency::fromInt(55));
    EXPECT_EQ(zwA[0]->Zuzycie(), Currency::fromInt(5));
    EXPECT_TRUE(zwB[0]->Czynny());
    EXPECT_EQ(zwB[0]->DataMontazu(), dzis);
    ASSERT_EQ(zwB[0]->IleOdczytow(), 1);
    EXPECT_EQ(zwB[0]->Zuzycie(), Currency::fromInt(7));
    EXPECT_EQ(zwB[0]->DataOdczytu(), dzis);
}

TEST_F(WspolnotyLicznikiPoStarcie, KreatorOdczytowCzerwonePoleBlokujeTylkoZeStanem)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1");
    const TDateTime dzis = std::floor(Date());
    // installed five days ago; the readings are dated ten days ago
    licznik(a, dzis - 5);
    TeWspolnota_Liczniki_Odczyty okno;
    okno.Ustaw(w);
    okno.eData->SetDate(dzis - 10);
    okno.wiz->Next();
    ASSERT_EQ(okno.wiz->currentIndex(), 1);
    EXPECT_TRUE(okno.CzerwonaKomorka(0, 0));
    EXPECT_FALSE(okno.CzerwonaKomorka(0, 1));
    ScriptedMessages::instance().answer({true});
    okno.wiz->Next();
    EXPECT_EQ(okno.wiz->currentIndex(), 2) << "a red cell without a state does not block";
    okno.wiz->Back();
    wyczysc();
    okno.UstawStan(0, 0, Currency::fromInt(13));
    okno.wiz->Next();
    EXPECT_EQ(okno.wiz->currentIndex(), 1);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Przynajmniej jeden odczyt jest sprzed daty instalacji licznika.")))
        << komunikaty().toStdString();
}

TEST_F(WspolnotyLicznikiPoStarcie, InstalacjaWymieniaStaryIDodajeNowy)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1");
    TLokal* b = lokal(w, "2");
    const TDateTime dzis = std::floor(Date());
    TLicznik* stary = licznik(a, dzis - 400);

    // the opener refuses kind 0, and a community without premises
    RunHandler([&] { TeWspolnota_Liczniki_Instalacja::Pokaz(*w, rlNieznany); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zbiorcze zainstalowanie liczników typu nieokreślony nie jest możliwe.")))
        << komunikaty().toStdString();
    wyczysc();
    RunHandler([&] { TeWspolnota_Liczniki_Instalacja::Pokaz(*wspolnota(QStringLiteral("Pusta")), rlZW); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ta wspólnota nie ma żadnych lokali. Nie można spisać liczników.")));

    TeWspolnota_Liczniki_Instalacja okno;
    okno.Ustaw(w, rlZW);
    ASSERT_EQ(okno.lbLokale->count(), 2);
    EXPECT_TRUE(okno.lbLokale->ItemString(0).startsWith(QStringLiteral("wymiana · "))) << okno.lbLokale->ItemString(0).toStdString();
    EXPECT_TRUE(okno.lbLokale->ItemString(1).startsWith(QStringLiteral("NOWY · "))) << okno.lbLokale->ItemString(1).toStdString();
    EXPECT_EQ(okno.eJednostka->text(), QStringLiteral("m3"));
    EXPECT_EQ(okno.eLegalizacjaDo->GetDate(), EndOfMonth(AddMonths(59, dzis)));

    okno.eProducent->setText(QStringLiteral("Apator"));
    okno.eTyp->setText(QStringLiteral("JS-1,6"));
    const struct {
        const char* opis;
        TDateTime data, legalizacja;
        const char* odmowa;
    } strona1[] = {
        {"legalizacja wczoraj", dzis, dzis - 1, "Wypełnij prawidłowo wszystkie pola!"},
        {"instalacja jutro", dzis + 1, dzis + 900, "Podaj prawidłową datę instalacji liczników."},
        {"legalizacja dziś", dzis - 2, dzis, nullptr},
    };
    for (const auto& c : strona1) {
        wyczysc();
        okno.wiz->setCurrentIndex(0);
        okno.eData->SetDate(c.data);
        okno.eLegalizacjaDo->SetDate(c.legalizacja);
        okno.wiz->Next();
        EXPECT_EQ(okno.wiz->currentIndex(), c.odmowa ? 0 : 1) << c.opis;
        if (c.odmowa)
            EXPECT_TRUE(komunikaty().contains(QString::fromUtf8(c.odmowa))) << c.opis << "\n" << komunikaty().toStdString();
    }

    // no premises ticked stops the page; the summary counts the old meters among the ticked
    okno.lbLokale->UncheckAllFrom(0);
    okno.wiz->Next();
    EXPECT_EQ(okno.wiz->currentIndex(), 1);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Musisz wybrać przynajmniej jeden lokal!")));
    okno.lbLokale->CheckAllFrom(0);
    okno.Podsumuj();
    EXPECT_EQ(okno.lbPodsumowanie->text(), QStringLiteral("wybrano 2 z 2 lokali · starych liczników: 1 · nowych: 2"));
    okno.wiz->Next();
    ASSERT_EQ(okno.wiz->currentIndex(), 2);
    EXPECT_TRUE(okno.mGotowe->toPlainText().contains(QStringLiteral("- producent:\tApator"))) << okno.mGotowe->toPlainText().toStdString();

    // refusing the question changes nothing; then the old meter is replaced and two are new
    const int licznikow = BazaLicznikow()->Count();
    okno.wiz->Next();
    EXPECT_NE(okno.result(), QDialog::Accepted);
    EXPECT_EQ(BazaLicznikow()->Count(), licznikow);
    EXPECT_TRUE(stary->Czynny());
    ScriptedMessages::instance().answer({true});
    okno.wiz->Next();
    EXPECT_EQ(okno.result(), QDialog::Accepted) << komunikaty().toStdString();
    EXPECT_EQ(okno.Nowych, 2);
    EXPECT_EQ(okno.Wymienionych, 1);
    EXPECT_FALSE(stary->Czynny());
    EXPECT_TRUE(stary->Wymieniony());
    EXPECT_EQ(stary->DataWymiany(), dzis - 2);
    for (TLokal* l : {a, b}) {
        TLicznik* nowy = TLicznik::CzynnyLicznikLokalu(l, rlZW);
        ASSERT_NE(nowy, nullptr);
        EXPECT_NE(nowy, stary);
        EXPECT_EQ(nowy->Producent(), QStringLiteral("Apator"));
        EXPECT_EQ(nowy->Typ(), QStringLiteral("JS-1,6"));
        EXPECT_EQ(nowy->DataMontazu(), dzis - 2);
        EXPECT_EQ(nowy->LegalizacjaDo(), dzis);
        EXPECT_EQ(nowy->JednostkaMiary(), QStringLiteral("m3"));
    }
    EXPECT_EQ(licznikiLokalu(a->sGUID(), rlZW).size(), 2);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("zamontowałem 2 nowych liczników"))) << komunikaty().toStdString();
}

TEST_F(WspolnotyLicznikiPoStarcie, ListaLicznikowZMenuIImportStarychOdczytow)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1");
    const TDateTime dzis = std::floor(Date());
    TLicznik* zw = licznik(a, dzis - 400, {{dzis - 30, 20}});
    TLicznik* ee = licznik(a, dzis - 400);
    ee->Set_intRodzaj(4);
    for (int i : {2, 1}) {
        auto* s = new T_staryOdczytZuzycia(0, a);
        s->SetGUID_Lokalu(a->sGUID());
        s->SetData(dzis - 500 + 30 * i);
        s->Set_ZW(Currency::fromInt(i));
        a->StareOdczyty()->Add(s);
    }
    a->SetModified(true);

    // "Lokator / Liczniki" opens the list for the only community
    QAction* pozycja = menuLokatora(*okno, QStringLiteral("Liczniki"));
    ASSERT_NE(pozycja, nullptr);
    pozycja->trigger();
    QCoreApplication::processEvents();
    auto* lista = okno->findChild<TeWspolnota_Liczniki*>();
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
    ASSERT_EQ(lista->Wspolnota(), w);
    auto wiersze = [&] {
        int n = 0;
        for (int r = lista->sg->FirstDataRow(); r < lista->sg->RowCount(); ++r)
            if (dynamic_cast<TLicznik*>(ObiektWiersza(lista->sg, r)))
                ++n;
        return n;
    };
    EXPECT_EQ(wiersze(), 2) << "the first tab lists every kind, kind 4 too";
    lista->tcRodzaj->setCurrentIndex(rlZW);
    EXPECT_EQ(wiersze(), 1);
    EXPECT_TRUE(lista->bImportStarych->isVisibleTo(lista));
    EXPECT_EQ(lista->bImportStarych->text(), QStringLiteral("Wykonaj import 6 odczytów starego formatu!"));

    // series installation needs a kind
    lista->tcRodzaj->setCurrentIndex(0);
    RunHandler([&] { lista->bWymianaClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Aby wprowadzić serię liczników, musisz wybrać rodzaj medium.")));

    // the import: a second cold-water meter, replaced, with both old readings; then nothing left
    wyczysc();
    ScriptedMessages::instance().answer({true});
    RunHandler([&] { lista->bImportStarychClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Czy wykonać import odczytów starego typu?"))) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Przeniesionych odczytów: 6"))) << komunikaty().toStdString();
    EXPECT_FALSE(lista->bImportStarych->isVisibleTo(lista));
    const QList<TLicznik*> zimne = licznikiLokalu(a->sGUID(), rlZW);
    ASSERT_EQ(zimne.size(), 2);
    TLicznik* importowany = zimne[0] == zw ? zimne[1] : zimne[0];
    EXPECT_TRUE(importowany->Wymieniony());
    EXPECT_FALSE(importowany->Czynny());
    EXPECT_EQ(importowany->IleOdczytow(), 2);
    EXPECT_TRUE(zw->Czynny());
    wyczysc();
    RunHandler([&] { lista->bImportStarychClick(); });
    EXPECT_TRUE(komunikaty().contains(
        QStringLiteral("W tej wspólnocie nie ma żadnych odczytów starego typu, które wymagałyby importu.")))
        << komunikaty().toStdString();

    // "Odczyty liczników" opens the readings wizard for the community
    QString otwarte;
    {
        OdpowiedziOkien odp({[&](QWidget* o) { otwarte = QString::fromLatin1(o->metaObject()->className()); }});
        RunHandler([&] { lista->bOdczytyClick(); });
    }
    EXPECT_EQ(otwarte, QStringLiteral("TeWspolnota_Liczniki_Odczyty"));
}

TEST_F(WspolnotyLicznikiPoStarcie, LicznikiMediowZListyWspolnot)
{
    TWspolnota* w = wspolnota();
    lokal(w, "1");
    TeWspolnoty modul;
    modul.show();
    QCoreApplication::processEvents();
    modul.sgW->SelectObject(w);
    QString otwarte;
    TWspolnota* dla = nullptr;
    {
        OdpowiedziOkien odp({[&](QWidget* o) {
            otwarte = QString::fromLatin1(o->metaObject()->className());
            if (auto* l = qobject_cast<TeWspolnota_Liczniki*>(o))
                dla = l->Wspolnota();
        }});
        modul.findChild<QPushButton*>(QStringLiteral("bLiczniki"))->click();
    }
    EXPECT_EQ(otwarte, QStringLiteral("TeWspolnota_Liczniki")) << komunikaty().toStdString();
    EXPECT_EQ(dla, w);
}
