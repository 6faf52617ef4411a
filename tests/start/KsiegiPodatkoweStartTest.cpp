// The tax books' windows as the program runs them, offscreen through its own start on a fresh
// identity: the book's module tab (twelve months and the year, the entry counts, the quarterly
// and falling-sum marks), its month window (cancelling entries, the pull-in and the posting
// check), the year window with a closed month; the lump-sum tab and month closing; the
// contributions tab's colours, its DRA tab and its documents.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "tax/ui/TeKsiazka.h"
#include "tax/ui/TeKsiazka_Miesiac.h"
#include "tax/ui/TeKsiazka_Rok.h"
#include "tax/ui/TeRyczalt.h"
#include "tax/ui/TeRyczalt_Miesiac.h"
#include "tax/ui/TeRyczalt_Rok.h"
#include "tax/ui/TeZUS.h"
#include "tax/ui/woxStronaPodatkowa.h"
#include "tax/woxDef_ZUS_DRA.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSkladkiZUS.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

class KsiegiPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    KsiegiPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Ksiąg"), QStringLiteral("Pracownia Ksiąg Żółtych"))
    {
    }
    bool odpowiedz(const QString&) override { return !odpowiedzi.isEmpty() && odpowiedzi.takeFirst(); }
    template <class T> T* modul(const char* klasa, const char* nazwa)
    {
        auto* w = dynamic_cast<T*>(okno->OtworzZakladke(QString::fromLatin1(klasa), QString::fromUtf8(nazwa), 0));
        QCoreApplication::processEvents();
        return w;
    }
    static void naRok(TWoxBelkaFiltrujaca* belka, int rok)
    {
        belka->UstawOkres(EncodeDateTime(rok, 1, 1), EncodeDateTime(rok, 12, 31));
        QCoreApplication::processEvents();
    }
    // An entry of the month: manual or automatic, with its sales revenue.
    static TWpisKsiazki* wpis(TMiesiacKsiazka* m, bool automatyczny, const char* sprzedaz = "0")
    {
        TWpisKsiazki* w = TWpisKsiazki::Create(m);
        w->Lock();
        w->SetAutomatyczny(automatyczny);
        w->SetDataWpisu(EncodeDateTime(m->RR(), m->MM(), 3));
        w->SetDataZdarzenia(EncodeDateTime(m->RR(), m->MM(), 3));
        w->SetNumerDokumentu(QStringLiteral("D/%1").arg(m->Wpisy()->Count() + 1));
        w->SetSprzedazHandlowa(Currency::fromDouble(QString::fromLatin1(sprzedaz).toDouble()));
        w->Unlock();
        m->Wpisy()->AddItem(w);
        return w;
    }

    QList<bool> odpowiedzi;
};

TEST_F(KsiegiPoStarcie, KsiazkaPokazujeRokLiczbyWpisowIZnaczniki)
{
    auto* k = modul<TeKsiazka>("TeKsiazka", "Książka");
    ASSERT_NE(k, nullptr) << "the module tab is a window of the program, not the missing-window page";
    naRok(k->belkaR, 2031);
    ASSERT_EQ(k->sg->DataRowCount(), 13);
    auto* rok = dynamic_cast<TMiesiacKsiazka*>(k->sg->GetObject(k->sg->LastDataRow()));
    ASSERT_NE(rok, nullptr);
    EXPECT_TRUE(rok->Roczny()) << "the year item is last";
    EXPECT_EQ(k->sg->GetCellText(1, k->sg->FirstDataRow(), true), TMiesiacKsiazka::MiesiacRoku(2031, 1)->NazwaMiesiaca());

    // 3 manual and 10 automatic entries, and a month of automatic ones only
    TMiesiacKsiazka* styczen = TMiesiacKsiazka::MiesiacRoku(2031, 1);
    for (int i = 0; i < 3; ++i)
        wpis(styczen, false);
    for (int i = 0; i < 10; ++i)
        wpis(styczen, true);
    TMiesiacKsiazka* luty = TMiesiacKsiazka::MiesiacRoku(2031, 2);
    for (int i = 0; i < 10; ++i)
        wpis(luty, true);
    k->pcChange();
    EXPECT_EQ(k->sg->GetCellText(4, k->sg->FirstDataRow(), true), QStringLiteral("3+10"));
    EXPECT_EQ(k->sg->GetCellText(4, k->sg->FirstDataRow() + 1, true), QStringLiteral("10"));

    // a falling running sum is marked; quarterly non-final months (a year that still allowed
    // quarterly advances) are italic grey, March is not
    TMiesiacKsiazka* s1 = TMiesiacKsiazka::MiesiacRoku(2021, 1);
    TMiesiacKsiazka* s2 = TMiesiacKsiazka::MiesiacRoku(2021, 2);
    TMiesiacKsiazka* s3 = TMiesiacKsiazka::MiesiacRoku(2021, 3);
    wpis(s1, false, "100");
    wpis(s2, false, "-40");
    const TKolorKomorkiKsiazki spadek = KolorSumyNarastajaco(*s2, 5);
    EXPECT_TRUE(spadek.Tlo.isValid()) << "the running sales fell from 100 to 60";
    EXPECT_FALSE(KolorSumyNarastajaco(*s1, 5).Tlo.isValid());
    EXPECT_FALSE(KolorSumyNarastajaco(*s2, 4).Tlo.isValid()) << "only the running sums are compared";
    for (TMiesiacKsiazka* m : {s1, s2, s3}) {
        m->Lock();
        m->Set_Kwartalne(true);
        m->Unlock();
    }
    EXPECT_TRUE(KolorSumyNarastajaco(*s2, 5).Kursywa);
    EXPECT_EQ(KolorSumyNarastajaco(*s2, 5).Pismo, QColor(Qt::gray));
    EXPECT_FALSE(KolorSumyNarastajaco(*s3, 5).Kursywa);
    naRok(k->belkaR, 2021);
    k->pc->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(k->sgN->DataRowCount(), 12);
}

// The months list of the book's module tab has the grid panel in its top bar, bound to it and to
// its popup; the month window's "Drukuj podsumowanie miesiąca" prints the month, and "Książka"
// shows the book page.
TEST_F(KsiegiPoStarcie, PanelGridaKsiazkiIWydrukPodsumowaniaMiesiaca)
{
    auto* k = modul<TeKsiazka>("TeKsiazka", "Książka");
    ASSERT_NE(k, nullptr);
    const auto panele = k->findChildren<TWoxPanelGrida*>();
    ASSERT_EQ(panele.size(), 1);
    TWoxPanelGrida* panel = panele.first();
    EXPECT_EQ(panel->Grid(), k->sg);
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej}) {
        TWoxLabel* l = panel->FindLabel(t);
        ASSERT_NE(l, nullptr) << int(t);
        EXPECT_TRUE(l->isVisible()) << int(t);
    }

    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2031, 7);
    wpis(m, false, "25");
    TeKsiazka_Miesiac w;
    w.UstawMiesiac(m);
    w.FormShow();
    w.show();
    QCoreApplication::processEvents();
    auto akcja = [&](const QString& napis) -> QAction* {
        for (QAction* a : w.pm->actions())
            if (a->text() == napis)
                return a;
        return nullptr;
    };
    QAction* ksiazka = akcja(QStringLiteral("Książka"));
    ASSERT_NE(ksiazka, nullptr);
    ksiazka->trigger();
    EXPECT_EQ(w.pc->currentWidget(), w.ksiega);

    const auto dawne = WspolneUslugi().PokazDrukowanie;
    QString wydruk;
    WspolneUslugi().PokazDrukowanie = [&](const QString& plik) {
        wydruk = plik;
        return true;
    };
    struct Przywroc {
        std::function<bool(const QString&)> d;
        ~Przywroc() { WspolneUslugi().PokazDrukowanie = d; }
    } przywroc{dawne};
    QAction* podsumowanie = akcja(QStringLiteral("Drukuj podsumowanie miesiąca"));
    ASSERT_NE(podsumowanie, nullptr);
    podsumowanie->trigger();
    EXPECT_EQ(wydruk, m->GetHtmlFileName()) << komunikaty().toStdString();
    QFile f(wydruk);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(m->NazwaMiesiaca()));
}

// "Funkcje obiektu" of a book month (the grid panel's "Więcej" offers it too) opens the object
// window alone: its first-page preview of an HTML page opens no print window on the way.
TEST_F(KsiegiPoStarcie, OknoObiektuMiesiacaBezOknaWydruku)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2027, 1);
    QStringList modalne;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        modalne << QString::fromLatin1(w->metaObject()->className());
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    t.start(50);
    m->PokazObiekt();
    t.stop();
    EXPECT_EQ(modalne, QStringList{QStringLiteral("TeObiekt")});
}

TEST_F(KsiegiPoStarcie, OknoMiesiacaWykreslaZassysaIWeryfikuje)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2031, 5);
    for (int i = 0; i < 4; ++i)
        wpis(m, false, "10");
    TeKsiazka_Miesiac w;
    w.UstawMiesiac(m);
    w.FormShow();
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.sg->DataRowCount(), 4);
    w.sg->FocusCell(2, w.sg->FirstDataRow(), true);
    w.sg->FocusCell(2, w.sg->FirstDataRow() + 2, false);
    odpowiedzi = {true};
    ScriptedMessages::instance().answer({true});
    pudelka.clear();
    w.Wykrel1Click();
    EXPECT_EQ(komunikaty().count(QStringLiteral("Czy na pewno anulować zaznaczone wpisy?")), 1) << komunikaty().toStdString();
    int anulowane = 0;
    for (int i = 0; i < m->Wpisy()->Count(); ++i)
        anulowane += dynamic_cast<TWpisKsiazki*>(m->Wpisy()->GetItem(i))->Anulowany() ? 1 : 0;
    EXPECT_EQ(anulowane, 3);
    EXPECT_TRUE(m->WymagaPrzeliczenia());

    // the pull-in opens its window; the posting check follows and reports
    bool zasysanie = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (QWidget* okno = QApplication::activeModalWidget(); okno && okno->inherits("TeKsiazka_Zasysanie")) {
            zasysanie = true;
            qobject_cast<QDialog*>(okno)->reject();
        }
    });
    t.start(10);
    pudelka.clear();
    ScriptedMessages::instance().clear();
    w.Zassijwpisy1Click();
    t.stop();
    EXPECT_TRUE(zasysanie);
    TPoprawnoscKsiegowania p;
    m->WeryfikujKsiegowanie(p);
    const QString raport = TwoxMiesiacPodatkowy::OpisWeryfikacji(p, *m);
    EXPECT_TRUE(komunikaty().contains(raport)) << "the check of the postings follows the pull-in: " << komunikaty().toStdString();
    pudelka.clear();
    ScriptedMessages::instance().clear();
    w.bWeryfikujKsiegowanieClick();
    EXPECT_EQ(komunikaty(), raport);
    EXPECT_EQ(w.mUwagi->isVisibleTo(&w), !p.Poprawne);
}

// The month's footer adds the amounts, not the entries' positions in the book.
TEST_F(KsiegiPoStarcie, StopkaMiesiacaSumujeKwotyBezPozycji)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2031, 6);
    for (int i = 0; i < 5; ++i) {
        TWpisKsiazki* w = wpis(m, false, "10");
        w->Lock();
        w->SetNumer(i + 1);
        w->Unlock();
    }
    TeKsiazka_Miesiac okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    okno.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(okno.sg->DataRowCount(), 5);
    for (int r = okno.sg->FirstDataRow(); r <= okno.sg->LastDataRow(); ++r)
        EXPECT_EQ(okno.sg->GetCellText(1, r, true), QString::number(r - okno.sg->FirstDataRow() + 1));
    EXPECT_EQ(okno.sg->FooterText(1), QString()) << "positions 1 to 5 add up to nothing";
    EXPECT_EQ(okno.sg->FooterText(8), QStringLiteral("50,00"));
}

TEST_F(KsiegiPoStarcie, RokZZamknietymMiesiacemNieZmieniaMiesiecy)
{
    TMiesiacKsiazka* rok = TMiesiacKsiazka::Rok(2031);
    TMiesiacKsiazka* styczen = TMiesiacKsiazka::MiesiacRoku(2031, 1);
    TMiesiacKsiazka* maj = TMiesiacKsiazka::MiesiacRoku(2031, 5);
    styczen->Lock();
    styczen->PubSetZamkniety(true);
    styczen->Unlock();
    rok->Lock();
    rok->SetJestStalaZaliczka(true);
    rok->SetStalaZaliczka(Currency::fromInt(300));
    rok->Unlock();
    TeKsiazka_Rok okno(*rok);
    okno.FormShow();
    okno.bOKClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_FALSE(maj->JestStalaZaliczka());
    EXPECT_TRUE(maj->StalaZaliczka().isZero());
    EXPECT_TRUE(rok->JestStalaZaliczka()) << "the year keeps its own parameters";

    // with every month open the year hands them down
    styczen->Lock();
    styczen->PubSetZamkniety(false);
    styczen->Unlock();
    PrzekazParametryRoku(*rok);
    EXPECT_TRUE(maj->JestStalaZaliczka());
    EXPECT_EQ(maj->StalaZaliczka(), Currency::fromInt(300));
}

// "Sortuj wg daty i numeru" of the lump-sum month orders the entries as the pull-in does: latest
// first, the numbers of one day compared as the user's language orders them.
TEST_F(KsiegiPoStarcie, RyczaltSortujeJakZasysanie)
{
    TMiesiacRyczalt* m = TMiesiacRyczalt::MiesiacNumer(2023, 4);
    const struct {
        int dzien;
        const char* numer;
    } wpisy[] = {{3, "b 7"}, {3, "A 9"}, {5, "c 1"}, {3, "a 8"}, {3, "B 6"}};
    for (const auto& d : wpisy) {
        TWpisRyczalt* w = TWpisRyczalt::Create(m);
        w->Lock();
        w->SetDataWpisu(EncodeDateTime(2023, 4, d.dzien));
        w->SetNumerDokumentu(QString::fromUtf8(d.numer));
        w->Unlock();
        m->Wpisy()->AddItem(w);
    }
    // The user's language: Polish puts "a" before "B", where a plain code compare does not.
    const QLocale dawny;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    struct Przywroc {
        QLocale l;
        ~Przywroc() { QLocale::setDefault(l); }
    } przywroc{dawny};
    ASSERT_LT(QString::localeAwareCompare(QStringLiteral("a 8"), QStringLiteral("B 6")), 0);
    // The order the user's language gives: latest first, then the numbers backwards.
    QStringList oczekiwane{QStringLiteral("b 7"), QStringLiteral("A 9"), QStringLiteral("a 8"), QStringLiteral("B 6")};
    std::sort(oczekiwane.begin(), oczekiwane.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) > 0;
    });
    oczekiwane.prepend(QStringLiteral("c 1"));
    TeRyczalt_Miesiac okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    okno.SortujClick();
    QStringList numery;
    for (int i = 0; i < m->Wpisy()->Count(); ++i)
        numery << dynamic_cast<TWpisRyczalt*>(m->Wpisy()->GetItem(i))->NumerDokumentu();
    EXPECT_EQ(numery, oczekiwane);
}

// "Ryczałt - Rok" takes its date and turnover in the program's date and amount fields: a wrong
// text is marked as it is typed and refused by "Gotowe", a right one is stored.
TEST_F(KsiegiPoStarcie, RokRyczaltuPolaDatyIKwoty)
{
    TMiesiacRyczalt::MiesiacNumer(2023, 1);
    TRokRyczalt* rok = TRokRyczalt::ZnajdzRok(EncodeDateTime(2023, 6, 1));
    ASSERT_NE(rok, nullptr);
    TeRyczalt_Rok okno(*rok);
    okno.FormShow();
    okno.eDataZaplaty->setText(QStringLiteral("31.02.2024"));
    EXPECT_TRUE(okno.eDataZaplaty->HasError());
    pudelka.clear();
    ScriptedMessages::instance().clear();
    EXPECT_ANY_THROW(okno.bGotoweClick());
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nieprawidłowa data zapłaty:"))) << komunikaty().toStdString();
    EXPECT_EQ(rok->DataZaplatyPodatku(), TDateTime(0));

    okno.eDataZaplaty->SetDate(EncodeDateTime(2024, 4, 30));
    okno.eObroty->setText(QStringLiteral("12 345,67"));
    EXPECT_FALSE(okno.eDataZaplaty->HasError());
    EXPECT_FALSE(okno.eObroty->HasError());
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(rok->DataZaplatyPodatku(), EncodeDateTime(2024, 4, 30));
    EXPECT_EQ(rok->NarzuconeObrotyRoczne(), Currency::fromDouble(12345.67));

    TeRyczalt_Rok ponownie(*rok);
    ponownie.FormShow();
    EXPECT_EQ(ponownie.eDataZaplaty->GetDate(), EncodeDateTime(2024, 4, 30));
    EXPECT_EQ(ponownie.eObroty->GetValue(), Currency::fromDouble(12345.67));
}

TEST_F(KsiegiPoStarcie, RyczaltKolumnyLatZamykanieIPrzeliczanie)
{
    auto* r = modul<TeRyczalt>("TeRyczalt", "Ryczałt");
    ASSERT_NE(r, nullptr);
    naRok(r->belkaR, 2021);
    EXPECT_TRUE(r->sg->IsColumnVisible(18)) << "– Odl. zdrowotne";
    EXPECT_FALSE(r->sg->IsColumnVisible(8));
    EXPECT_FALSE(r->sg->IsColumnVisible(10));
    naRok(r->belkaR, 2022);
    EXPECT_FALSE(r->sg->IsColumnVisible(18));
    EXPECT_TRUE(r->sg->IsColumnVisible(8));
    EXPECT_TRUE(r->sg->IsColumnVisible(10));
    auto* ostatni = dynamic_cast<TMiesiacRyczalt*>(r->sg->GetObject(r->sg->LastDataRow()));
    ASSERT_NE(ostatni, nullptr);
    EXPECT_TRUE(ostatni->Roczny());

    // March with February open
    TMiesiacRyczalt* styczen = TMiesiacRyczalt::MiesiacNumer(2022, 1);
    TMiesiacRyczalt* luty = TMiesiacRyczalt::MiesiacNumer(2022, 2);
    TMiesiacRyczalt* marzec = TMiesiacRyczalt::MiesiacNumer(2022, 3);
    styczen->PubSetZamkniety(true);
    ASSERT_TRUE(styczen->Zamkniety());
    pudelka.clear();
    ScriptedMessages::instance().clear();
    EXPECT_ANY_THROW(ZamknijMiesiacRyczaltu(*marzec));
    EXPECT_FALSE(marzec->Zamkniety());
    const QString k = komunikaty();
    EXPECT_TRUE(k.contains(marzec->NazwaMiesiaca()) && k.contains(luty->NazwaMiesiaca()) &&
                k.contains(QStringLiteral("ponieważ jest nie zamknięty miesiąc")))
        << k.toStdString();

    // the month window's sums: each row's title under "-", the total under "razem"
    {
        TeRyczalt_Miesiac mw;
        mw.UstawMiesiac(luty);
        mw.FormShow();
        const int w0 = mw.sgSumy->FirstDataRow();
        EXPECT_EQ(mw.sgSumy->GetColumnHeader(1), QStringLiteral("-"));
        EXPECT_EQ(mw.sgSumy->GetCellText(1, w0, true), QStringLiteral("Suma przychodu"));
        EXPECT_EQ(mw.sgSumy->GetCellText(1, w0 + 4, true), QStringLiteral("Podatek"));
    }

    // "Przelicz otwarte miesiące": the closed January keeps its stored tax
    auto* w = TWpisRyczalt::Create(luty);
    w->SetPrzychod(3, Currency::fromInt(1000));
    luty->Wpisy()->AddItem(w);
    auto* wz = TWpisRyczalt::Create(styczen);
    wz->SetPrzychod(3, Currency::fromInt(1000));
    styczen->Wpisy()->AddItem(wz);
    const Currency przedStyczen = styczen->Podatek();
    PrzeliczOtwarteMiesiaceRyczaltu(2022);
    EXPECT_EQ(styczen->Podatek(), przedStyczen);
    EXPECT_FALSE(luty->Podatek().isZero()) << "the open month is recalculated";
}

TEST_F(KsiegiPoStarcie, SkladkiKoloryDRAIDokumenty)
{
    auto* z = modul<TeZUS>("TeZUS", "Składki ZUS");
    ASSERT_NE(z, nullptr);
    naRok(z->belka, 2030);
    ASSERT_EQ(z->sg->DataRowCount(), 12);
    TSkladkiZUS* marzec = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2030, 3, 1));
    ASSERT_TRUE(marzec->PodstawaSpoleczne().isZero());
    const QColor zolty = KolorSkladekZUS(*marzec, 3);
    EXPECT_EQ(zolty, QColor(0xFF, 0xD6, 0x4A)) << "the base cell in warning yellow";
    EXPECT_FALSE(KolorSkladekZUS(*marzec, 4).isValid());
    marzec->Lock();
    marzec->Set_Zamkniety(true);
    marzec->Unlock();
    const QColor zamkniety(0xE0, 0xEA, 0xB5);
    for (int kolumna : {3, 11, 12, 15, 16})
        EXPECT_EQ(KolorSkladekZUS(*marzec, kolumna), zamkniety) << kolumna;

    // the PUE summary of a month, and nothing for a row that is no month
    z->sg->SetRow(z->sg->FirstDataRow() + 2);
    z->sgClick();
    EXPECT_TRUE(z->mInfoDlaPUE->toPlainText().startsWith(QStringLiteral("Podsumowanie · ") + marzec->Nazwa()))
        << z->mInfoDlaPUE->toPlainText().toStdString();

    // with the bar on a month only that month's declarations
    for (int mm : {3, 4}) {
        TZUS_DRA* d = TZUS_DRA::Utworz();
        d->Set_Rok(2030);
        d->Set_Miesiac(mm);
        BazaZUS_DRA()->AddItem(d);
    }
    z->pc->setCurrentWidget(z->sgDRA);
    QCoreApplication::processEvents();
    EXPECT_EQ(z->sgDRA->DataRowCount(), 2);
    z->belka->UstawOkres(EncodeDateTime(2030, 4, 1), EncodeDateTime(2030, 4, 30));
    QCoreApplication::processEvents();
    ASSERT_EQ(z->sgDRA->DataRowCount(), 1);
    EXPECT_EQ(z->sgDRA->GetCellText(2, z->sgDRA->FirstDataRow(), true), QStringLiteral("2030-04"));

    // an empty ZUS folder: no rows, and the explanatory page
    z->RefillDokumenty();
    EXPECT_TRUE(z->Dokumenty.isEmpty());
    EXPECT_TRUE(z->sgD->GetCellText(2, z->sgD->FirstDataRow(), true).isEmpty());
    EXPECT_TRUE(TeZUS::StronaBezDokumentu().contains(QStringLiteral("Umieść w folderze ZUS dokumenty PDF")));
}

// The PUE tab opens the portal's login page in the browser, here a page the test serves on
// 127.0.0.1; the remote page runs its scripts but gets no host objects and no web messages.
TEST_F(KsiegiPoStarcie, PortalPUEZLokalnegoSerwera)
{
    QTcpServer serwer;
    ASSERT_TRUE(serwer.listen(QHostAddress::LocalHost, 0));
    QStringList zadania;
    QObject::connect(&serwer, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = serwer.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &zadania] {
                const QByteArray zadanie = s->readAll();
                zadania << QString::fromLatin1(zadanie.left(zadanie.indexOf('\r')));
                const QByteArray strona = "<html><body><h1>Logowanie PUE</h1><script>document.title='skrypt';</script></body></html>";
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                         QByteArray::number(strona.size()) + "\r\n\r\n" + strona);
                s->disconnectFromHost();
            });
        }
    });
    const QString przed = TeZUS::AdresPUE;
    TeZUS::AdresPUE = QStringLiteral("http://127.0.0.1:%1").arg(serwer.serverPort());
    auto* z = modul<TeZUS>("TeZUS", "Składki ZUS");
    ASSERT_NE(z, nullptr);
    z->pc->setCurrentIndex(2);
    QElapsedTimer t;
    t.start();
    while (zadania.isEmpty() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    TeZUS::AdresPUE = przed;
    if (!z->edge->Active())
        GTEST_SKIP() << "the browser engine did not start";
    ASSERT_FALSE(zadania.isEmpty());
    EXPECT_EQ(zadania.first(), QStringLiteral("GET /portal/logowanie.npi HTTP/1.1"));
    EXPECT_TRUE(z->edge->ScriptEnabled());
    EXPECT_FALSE(z->edge->Settings.HostObjectsAllowed);
    EXPECT_FALSE(z->edge->Settings.WebMessages);

    // the documents tab over an empty ZUS folder explains what to put there
    z->pc->setCurrentIndex(3);
    t.restart();
    while (!z->edgeD->LastDocument().contains(QStringLiteral("Umieść w folderze ZUS")) && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(z->edgeD->LastDocument().contains(QStringLiteral("Umieść w folderze ZUS dokumenty PDF"))) << z->edgeD->LastDocument().toStdString();
    EXPECT_FALSE(z->edgeD->ScriptEnabled());
}

} // namespace
