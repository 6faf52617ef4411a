// The charges of the communities as the program runs them, offscreen through its own start:
// the charge and component windows, the monthly charge wizard with its forecast and report,
// the charges of one premises by month and the community's charges window that embeds them.
#include "GlowneOknoWTescie.h"

#include "core/woxDane.h"
#include "modules/housing/ui/TeLokal_Naliczenia.h"
#include "modules/housing/ui/TeLokale.h"
#include "modules/housing/ui/TeWspolnota_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie_Miesieczne.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie_Skladnik.h"
#include "modules/housing/ui/TeWspolnoty.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "ui/woxGrid_Defs.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPS.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"
#include "ui/woxSeparator.h"
#include "ui/woxWizard.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Answers each modal window of the given class once it shows, in the order given; any other
// dialog is refused so that a test never hangs on it. Message boxes answer themselves.
class OdpowiedzOknuNaliczen {
public:
    OdpowiedzOknuNaliczen()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w->inherits("TeWoxMessageBox") || w->property("nalOdpowiedziano").isValid())
                return;
            w->setProperty("nalOdpowiedziano", true);
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
            if (auto* d = qobject_cast<QDialog*>(w)) {
                nieoczekiwane << QString::fromLatin1(w->metaObject()->className());
                QTimer::singleShot(0, d, [d] { d->reject(); });
            }
        });
        timer_.start();
    }
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    int Pozostalo() const { return int(kroki_.size()); }
    std::string Opis() const { return nieoczekiwane.join(QLatin1Char(',')).toStdString(); }
    QStringList nieoczekiwane;

private:
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QTimer timer_;
};

void przyjmijNaliczenie(QWidget* w) { static_cast<TeWspolnota_Naliczenie*>(w)->bGotoweClick(); }
void odrzuc(QWidget* w) { static_cast<QDialog*>(w)->reject(); }

class NaliczeniaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    NaliczeniaPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Zarządca Naliczeń"), QStringLiteral("Administrator Wspólnot sp. z o.o."))
    {
    }
    bool odpowiedz(const QString&) override { return tak; }

    TWspolnota* wspolnota(const QString& nazwa)
    {
        auto* w = TWspolnota::CreateZNazwa(nazwa);
        w->Dane()->SetNIP(QStringLiteral("5260250274"));
        w->Dane()->SetKonto(QStringLiteral("49102010260000120201234567"));
        BazaWspolnot()->AddItem(w);
        auto* s = TStawkaOplat::CreateDlaWspolnoty(w);
        s->SetTytulem(QStringLiteral("Eksploatacja"));
        s->SetStawka(Currency::fromInt(3));
        s->SetMnoznik(razy1);
        s->SetWaznaOd(0);
        BazaStawekOplat()->AddItem(s);
        return w;
    }
    TLokal* lokal(TWspolnota* w, const QString& numer)
    {
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(numer);
        l->SetKlatka(QStringLiteral("A"));
        l->Dane()->SetFirma(QStringLiteral("Lokator ") + numer);
        BazaLokali()->AddItem(l);
        return l;
    }
    // A stored monthly charge of the premises made from the rates.
    TNaliczenie* miesieczne(TLokal* l, int rok, int miesiac)
    {
        auto* n = TNaliczenie::CreateDlaLokalu(l, miesiac, rok, false);
        n->NaliczWgStawek();
        BazaNaliczen()->AddItem(n);
        return n;
    }
    static int wierszZ(TwoxGrid* sg, TWoxBaseObject* obj)
    {
        for (int r = 1; r < sg->RowCount(); ++r)
            if (ObiektWiersza(sg, r) == obj)
                return r;
        return -1;
    }

    bool tak = false;
};

} // namespace

// The charge window and the component window: the period of a monthly charge stays read-only,
// a new component is added only when its window closes with OK, the repair-fund kind clears the
// media kind, and leaving "Więcej" writes the memo back even unchanged. Both are what the
// records' own edit opens.
TEST_F(NaliczeniaPoStarcie, NaliczenieISkladnikWOknach)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Cisowa"));
    TLokal* l = lokal(w, QStringLiteral("4"));
    std::unique_ptr<TNaliczenie> n(TNaliczenie::CreateDlaLokalu(l, 5, 2026, false));
    n->SetTekstPod(QStringLiteral("Prosimy o terminowe wpłaty"));

    TeWspolnota_Naliczenie ed(okno.get());
    ed.Wczytaj(n.get());
    ed.show();
    QCoreApplication::processEvents();
    QMap<QString, bool> tylkoDoOdczytu;
    for (int r = 0; r < ed.gNaliczenie->Count(); ++r)
        if (TPS* ps = ed.gNaliczenie->GetPS(r))
            tylkoDoOdczytu[ps->DisplayName()] = !ps->CanEdit();
    EXPECT_TRUE(tylkoDoOdczytu.value(QStringLiteral("Rok")));
    EXPECT_TRUE(tylkoDoOdczytu.value(QStringLiteral("Miesiąc")));
    EXPECT_FALSE(tylkoDoOdczytu.value(QStringLiteral("Data"), true));
    EXPECT_TRUE(tylkoDoOdczytu.contains(QStringLiteral("Saldo z dnia naliczenia")));

    // a new component: refused, then accepted
    for (bool przyjmij : {false, true}) {
        OdpowiedzOknuNaliczen odp;
        TSkladnik* nowy = nullptr;
        Currency ilosc, vat;
        odp.Dodaj("TeWspolnota_Naliczenie_Skladnik", [&](QWidget* okienko) {
            auto* s = static_cast<TeWspolnota_Naliczenie_Skladnik*>(okienko);
            nowy = s->Skladnik();
            ilosc = nowy->Ilosc();
            vat = nowy->_VAT();
            if (przyjmij)
                s->bGotoweClick();
            else
                s->reject();
        });
        RunHandler([&] { ed.bNowySkladnikClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis();
        ASSERT_NE(nowy, nullptr);
        EXPECT_EQ(ilosc, Currency::fromInt(1));
        EXPECT_EQ(vat, Currency::fromInt(-2));
        EXPECT_EQ(n->IleSkladnikow(), przyjmij ? 1 : 0);
    }
    int wierszy = 0;
    for (int r = 1; r < ed.sg->RowCount(); ++r)
        wierszy += ObiektWiersza(ed.sg, r) != nullptr;
    EXPECT_EQ(wierszy, 1);

    // "Więcej": the memo shows the text and is written back on leaving, unchanged or not
    ed.pc->setCurrentIndex(1);
    EXPECT_EQ(ed.mTekstPod->toPlainText(), QStringLiteral("Prosimy o terminowe wpłaty"));
    n->SetTekstPod(QString());
    ed.pc->setCurrentIndex(0);
    EXPECT_EQ(n->TekstPod(), QStringLiteral("Prosimy o terminowe wpłaty"));
    ed.pc->setCurrentIndex(1);
    ed.mTekstPod->setPlainText(QStringLiteral("Nowy tekst"));
    ed.pc->setCurrentIndex(0);
    EXPECT_EQ(n->TekstPod(), QStringLiteral("Nowy tekst"));
    ed.close();

    // the component window: "fundusz remontowy" from the kinds' list sets the fund and clears the medium
    TSkladnik* s = n->Skladnik(0);
    s->SetTypSkladnika(skZW_Zuzycie);
    ASSERT_EQ(s->TypMediow(), media_ZW);
    TeWspolnota_Naliczenie_Skladnik sk;
    sk.Wczytaj(s);
    QStringList oferowane;
    int zaznaczony = -2;
    QString tytul;
    {
        OdpowiedzOknuNaliczen odp;
        odp.Dodaj("TePickDlg", [&](QWidget* okienko) {
            auto* d = static_cast<TePickDlg*>(okienko);
            tytul = d->windowTitle();
            for (const auto& it : d->Items)
                oferowane << it.shown;
            zaznaczony = d->SelectedIndex();
            d->Select(int(oferowane.indexOf(QStringLiteral("fundusz remontowy"))));
            d->accept();
        });
        RunHandler([&] { sk.bZmienTypClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis();
    }
    EXPECT_EQ(tytul, QStringLiteral("Typ składnika"));
    EXPECT_EQ(oferowane.size(), 17);
    EXPECT_EQ(zaznaczony, int(skZW_Zuzycie));
    EXPECT_EQ(s->TypSkladnika(), skFunduszRemontowy);
    EXPECT_TRUE(s->_FunduszRem());
    EXPECT_EQ(s->TypMediow(), media_NIC);

    // the records' own edit opens these windows
    {
        OdpowiedzOknuNaliczen odp;
        odp.Dodaj("TeWspolnota_Naliczenie", przyjmijNaliczenie);
        odp.Dodaj("TeWspolnota_Naliczenie_Skladnik", [](QWidget* o) { static_cast<TeWspolnota_Naliczenie_Skladnik*>(o)->bGotoweClick(); });
        bool naliczenie = false, skladnik = false;
        RunHandler([&] { naliczenie = n->EdytujProsto(); });
        RunHandler([&] { skladnik = s->EdytujProsto(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
        EXPECT_TRUE(naliczenie);
        EXPECT_TRUE(skladnik);
    }
}

// The wizard over a community whose last charges are for May 2026: it opens on 1 June 2026 with
// the premises charged up to May ticked, stops a future or empty date, keeps the forecast over
// back and forth, and reports a premises charged meanwhile and a charge refused in its window.
TEST_F(NaliczeniaPoStarcie, KreatorPrognozaIRaport)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Bukowa"));
    TLokal* a1 = lokal(w, QStringLiteral("1"));
    TLokal* a2 = lokal(w, QStringLiteral("2"));
    TLokal* a3 = lokal(w, QStringLiteral("3"));
    TLokal* a4 = lokal(w, QStringLiteral("4"));
    miesieczne(a1, 2026, 5);
    miesieczne(a2, 2026, 4);
    miesieczne(a3, 2026, 5);
    // a cold-water meter in premises 1, none of hot water anywhere
    auto* zw = TLicznik::CreateDlaLokalu(a1, rlZW);
    zw->SetCzynny(true);
    BazaLicznikow()->AddItem(zw);
    ASSERT_EQ(w->OstatnieNaliczeniaZa(), 202605);

    TeWspolnota_Naliczenie_Miesieczne k(okno.get());
    k.Ustaw(w, nullptr);
    EXPECT_EQ(k.eData->GetDate(), EncodeDateTime(2026, 6, 1));
    EXPECT_EQ(k.eRok->value(), 2026);
    EXPECT_EQ(k.eMiesiac->value(), 6);
    EXPECT_EQ(k.Okres(), 202606);
    EXPECT_EQ(k.windowTitle(), QStringLiteral("Naliczenie za ") + TWspolnota::OpisMiesiaca(202606));
    QList<bool> zaznaczone;
    for (int i = 0; i < k.clLokale->count(); ++i)
        zaznaczone << k.clLokale->IsChecked(i);
    EXPECT_EQ(zaznaczone, (QList<bool>{true, true, true, true}));
    EXPECT_EQ(k.clLokale->ItemObject(3), a4);
    EXPECT_EQ(k.lbWybrano->text(), QStringLiteral("wybrano 4 z 4 lokali"));
    k.clLokale->SetCheckedAt(3, false);
    EXPECT_EQ(k.lbWybrano->text(), QStringLiteral("wybrano 3 z 4 lokali"));
    k.show();
    QCoreApplication::processEvents();

    // page 1 stops a future and an empty date with one message
    for (TDateTime d : {Date() + 3, TDateTime(0)}) {
        ScriptedMessages::instance().clear();
        k.eData->SetDate(d);
        if (d == 0)
            k.eData->setText(QString());
        k.bDalej->click();
        EXPECT_EQ(k.wiz->currentIndex(), 0);
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Musisz podać datę! \r\nData nie może być z przyszłości.")))
            << komunikaty().toStdString();
    }
    k.eData->SetDate(EncodeDateTime(2026, 6, 1));

    // the forecast: 3 zł each, "brak" without a hot-water meter; back and forth keeps the totals
    k.bDalej->click();
    ASSERT_EQ(k.wiz->currentIndex(), 1);
    EXPECT_EQ(k.IlePrognoz(), 3);
    EXPECT_EQ(k.Prognoza().Razem, Currency::fromInt(9));
    const int r1 = wierszZ(k.sg, a1);
    ASSERT_GT(r1, 0);
    EXPECT_EQ(k.sg->GetCellDisplayText(4, r1), QStringLiteral("brak"));
    EXPECT_NE(k.sg->GetCellDisplayText(3, r1), QStringLiteral("brak")) << "premises 1 has a cold-water meter";
    k.bWstecz->click();
    ASSERT_EQ(k.wiz->currentIndex(), 0);
    k.bDalej->click();
    EXPECT_EQ(k.IlePrognoz(), 3);
    EXPECT_EQ(k.Prognoza().Razem, Currency::fromInt(9));
    k.bDalej->click();
    ASSERT_EQ(k.wiz->currentIndex(), 2);
    EXPECT_TRUE(k.mInfo->toPlainText().contains(QStringLiteral("Przygotuję naliczeń: \t 3 dla 3 lokali"))) << k.mInfo->toPlainText().toStdString();
    EXPECT_TRUE(k.mInfo->toPlainText().contains(QStringLiteral("na kwotę razem \t 9,00 zł"))) << k.mInfo->toPlainText().toStdString();

    // premises 2 gets its June charge meanwhile; premises 3's charge is refused in its window
    miesieczne(a2, 2026, 6);
    ScriptedMessages::instance().clear();
    pudelka.clear();
    tak = true;
    {
        OdpowiedzOknuNaliczen odp;
        odp.Dodaj("TeWspolnota_Naliczenie", przyjmijNaliczenie);
        odp.Dodaj("TeWspolnota_Naliczenie", odrzuc);
        k.bDalej->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis();
    }
    EXPECT_TRUE(a1->MaNaliczenieMiesiaca(2026, 6));
    EXPECT_FALSE(a3->MaNaliczenieMiesiaca(2026, 6));
    const QString raport = komunikaty();
    EXPECT_TRUE(raport.contains(QStringLiteral("Gotowe? Zacznę pracę."))) << raport.toStdString();
    EXPECT_TRUE(raport.contains(QStringLiteral("Ilość: \t 1 różnica, miało być 3"))) << raport.toStdString();
    EXPECT_TRUE(raport.contains(QStringLiteral("na kwotę razem \t 3,00 zł różnica, miało być 9,00 zł"))) << raport.toStdString();
    EXPECT_TRUE(raport.contains(QStringLiteral("Ten lokal już ma naliczenie."))) << raport.toStdString();
    EXPECT_TRUE(raport.contains(QStringLiteral("UWAGA: były błędy!"))) << raport.toStdString();
    EXPECT_TRUE(raport.contains(QStringLiteral("Pominięte (naliczenie odrzucone w oknie):\r\n") + a3->BudynekKlatkaNumer()))
        << raport.toStdString();
    EXPECT_FALSE(raport.contains(QStringLiteral("Nie było błędów.")));
    EXPECT_EQ(k.result(), QDialog::Accepted);
}

// Refusing the final question makes nothing and the wizard ends with Cancel; a community
// without premises cannot start it, and one premises whose month is charged stops page 1.
TEST_F(NaliczeniaPoStarcie, KreatorOdmowaIBledyStrony)
{
    TWspolnota* pusta = wspolnota(QStringLiteral("Wspólnota Pusta"));
    RunHandler([&] { TeWspolnota_Naliczenie_Miesieczne::PokazDlaWspolnoty(*pusta); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ta wspólnota nie ma żadnych lokali. Nie można wprowadzić naliczeń.")))
        << komunikaty().toStdString();

    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Jesionowa"));
    TLokal* l = lokal(w, QStringLiteral("7"));
    const int przed = BazaNaliczen()->Count();
    bool wynik = true;
    {
        OdpowiedzOknuNaliczen odp;
        odp.Dodaj("TeWspolnota_Naliczenie_Miesieczne", [](QWidget* o) {
            auto* k = static_cast<TeWspolnota_Naliczenie_Miesieczne*>(o);
            k->eData->SetDate(Date());
            for (int i = 0; i < 3; ++i)
                k->bDalej->click();
        });
        tak = false;
        RunHandler([&] { wynik = TeWspolnota_Naliczenie_Miesieczne::PokazDlaWspolnoty(*w); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis();
    }
    EXPECT_FALSE(wynik);
    EXPECT_EQ(BazaNaliczen()->Count(), przed);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Gotowe? Zacznę pracę."))) << komunikaty().toStdString();

    // one premises already charged for the month
    miesieczne(l, 2026, 6);
    TeWspolnota_Naliczenie_Miesieczne k(okno.get());
    k.Ustaw(w, l);
    EXPECT_TRUE(k.lbOpis->text().contains(QStringLiteral("Lokal: ") + l->BudynekKlatkaNumer())) << k.lbOpis->text().toStdString();
    k.show();
    k.eData->SetDate(EncodeDateTime(2026, 6, 1));
    ScriptedMessages::instance().clear();
    k.bDalej->click();
    EXPECT_EQ(k.wiz->currentIndex(), 0);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ten lokal ma już naliczenie za"))) << komunikaty().toStdString();
    // and nothing ticked
    k.eData->SetDate(EncodeDateTime(2026, 7, 1));
    k.clLokale->SetCheckedAt(0, false);
    ScriptedMessages::instance().clear();
    k.bDalej->click();
    EXPECT_EQ(k.wiz->currentIndex(), 0);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Musisz wybrać przynajmniej jeden lokal!"))) << komunikaty().toStdString();

    // the meter of a kind the premises has none of is refused by name
    k.clLokale->SetCheckedAt(0, true);
    k.bDalej->click();
    ASSERT_EQ(k.wiz->currentIndex(), 1);
    k.sg->SetRow(1);
    ScriptedMessages::instance().clear();
    RunHandler([&] { k.LicznikClick(rlCW); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ten lokal nie ma czynnego licznika CW ciepła woda."))) << komunikaty().toStdString();
}

// The premises' year: January and March stored, ten grey forecast months, an additional
// charge after the twelve, an inactive premises without forecasts, the refusals of the QR code
// and of the monthly charge, and an invoice of a month.
TEST_F(NaliczeniaPoStarcie, NaliczeniaLokaluWgMiesiecy)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Grabowa"));
    w->SetWystawiacFaktury(true);
    TLokal* l = lokal(w, QStringLiteral("5"));
    const int rok = QDate::currentDate().year();
    TNaliczenie* styczen = miesieczne(l, rok, 1);
    TNaliczenie* marzec = miesieczne(l, rok, 3);
    auto* dodatkowe = TNaliczenie::CreateDlaLokalu(l, 0, 0, false);
    dodatkowe->SetData(EncodeDateTime(rok, 2, 10));
    BazaNaliczen()->AddItem(dodatkowe);
    // January is paid in full: nothing to pay, no QR code
    auto* wplata = TLokatorWplata::CreateDlaLokalu(l, EncodeDateTime(rok - 1, 12, 20), Currency::fromInt(100));
    BazaWplat()->AddItem(wplata);

    TeLokal_Naliczenia o(okno.get());
    o.Ustaw(l);
    o.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(o.windowTitle().contains(QStringLiteral("(Wspólnota Grabowa)"))) << o.windowTitle().toStdString();
    ASSERT_EQ(o.sg->List().Items().size(), 13);
    EXPECT_EQ(ObiektWiersza(o.sg, 1), styczen);
    EXPECT_EQ(ObiektWiersza(o.sg, 3), marzec);
    EXPECT_EQ(ObiektWiersza(o.sg, 13), dodatkowe) << "the additional charge follows the twelve months";
    int prognoz = 0;
    for (int r = 1; r <= 12; ++r) {
        if (r == 1 || r == 3)
            continue;
        prognoz += o.sg->GetCellDisplayText(4, r).startsWith(QStringLiteral("Prognoza"));
        QColor tlo, pismo;
        bool ciemniej = false;
        QFont f;
        o.sg->OnGetCellColor3(o.sg, ObiektWiersza(o.sg, r), 4, false, tlo, pismo, ciemniej, f);
        EXPECT_EQ(pismo, QColor(128, 128, 128)) << r;
    }
    EXPECT_EQ(prognoz, 10);
    EXPECT_TRUE(o.sg->IsColumnVisible(17)) << "the community issues invoices";
    // the year and month are labels of the rows, not amounts: the footer does not add them up
    EXPECT_EQ(o.sg->GetCellDisplayText(1, 2), QString::number(rok));
    EXPECT_EQ(o.sg->GetCellDisplayText(2, 2), QStringLiteral("2"));
    // (typed cells that sort by value, their footer cells shown empty)
    const int stopka = o.sg->RowCount() - 1;
    ASSERT_EQ(o.sg->GetCellType(1, stopka), gcFooter);
    EXPECT_TRUE(o.sg->GetCellDisplayText(1, stopka).isEmpty()) << o.sg->GetCellDisplayText(1, stopka).toStdString();
    EXPECT_TRUE(o.sg->GetCellDisplayText(2, stopka).isEmpty()) << o.sg->GetCellDisplayText(2, stopka).toStdString();

    // the QR code of a charge with nothing owed, and the monthly charge from here
    o.sg->SetRow(1);
    ScriptedMessages::instance().clear();
    RunHandler([&] { o.bQRClick(); });
    for (const char* linia : {"Wygenerowanie kodu QR dla tego naliczenia nie jest możliwe.",
                              "\nSprawdź dane wspólnoty, numer NIP, numer konta do wpłat i kwotę do zapłaty."})
        EXPECT_TRUE(komunikaty().contains(QString::fromUtf8(linia))) << komunikaty().toStdString();
    RunHandler([&] { o.bMiesieczneClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Przejdź na zakładkę Wspólnoty i użyj kreatora naliczeń."))) << komunikaty().toStdString();
    // a forecast row is no charge: the memo is cleared and the actions do nothing
    o.sg->SetRow(2);
    o.sgClick();
    EXPECT_TRUE(o.mTekst->toPlainText().isEmpty());
    o.sg->SetRow(1);
    o.sgClick();
    EXPECT_FALSE(o.mTekst->toPlainText().isEmpty());

    // the invoice of March, accepted in its window
    o.sg->SetRow(3);
    tak = true;
    ScriptedMessages::instance().clear();
    {
        OdpowiedzOknuNaliczen odp;
        odp.Dodaj("QDialog", [](QWidget* okienko) {
            if (auto* k = qobject_cast<TeFakturaKlasyczna*>(okienko))
                k->bGotoweClick();
            else if (auto* e = qobject_cast<TeFaktura*>(okienko))
                e->bZapisz->click();
            else
                static_cast<QDialog*>(okienko)->accept();
        });
        ScriptedMessages::instance().answer({true, true, true});
        RunHandler([&] { o.bFakturaClick(); });
    }
    EXPECT_FALSE(marzec->NumerFaktury().isEmpty()) << komunikaty().toStdString();
    EXPECT_EQ(o.sg->GetCellDisplayText(17, 3), marzec->NumerFaktury());

    // an inactive premises forecasts nothing
    l->SetAktywny(false);
    o.Refill();
    for (int r : {2, 4, 12})
        EXPECT_EQ(o.sg->GetCellDisplayText(4, r), QStringLiteral("- lokal nieaktywny")) << r;
    o.close();
}

// The community's window: each premises with the totals of its charges (none: 0 and empty
// amounts); the wizard for the clicked premises refreshes its row and the embedded window.
TEST_F(NaliczeniaPoStarcie, NaliczeniaWspolnotyIKreatorDlaLokalu)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Olchowa"));
    TLokal* a = lokal(w, QStringLiteral("1"));
    TLokal* b = lokal(w, QStringLiteral("2"));
    miesieczne(a, 2026, 1);
    miesieczne(a, 2026, 2);

    TeWspolnota_Naliczenia o(okno.get());
    o.Ustaw(w);
    o.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Naliczenia wspólnoty - Wspólnota Olchowa"));
    const int ra = wierszZ(o.sg, a), rb = wierszZ(o.sg, b);
    ASSERT_GT(ra, 0);
    ASSERT_GT(rb, 0);
    EXPECT_EQ(o.sg->GetCellDisplayText(6, ra), QStringLiteral("2"));
    EXPECT_EQ(o.sg->GetCellDisplayText(12, ra), QStringLiteral("6,–"));
    EXPECT_EQ(o.sg->GetCellDisplayText(6, rb), QStringLiteral("0"));
    EXPECT_TRUE(o.sg->GetCellDisplayText(12, rb).isEmpty()) << o.sg->GetCellDisplayText(12, rb).toStdString();

    o.sg->SetRow(rb);
    o.sgClick();
    ASSERT_NE(o.Osadzone(), nullptr);
    EXPECT_TRUE(o.pPrawy->isVisible());
    EXPECT_EQ(o.Osadzone()->Lokal(), b);

    tak = true;
    {
        OdpowiedzOknuNaliczen odp;
        odp.Dodaj("TeWspolnota_Naliczenie_Miesieczne", [](QWidget* okienko) {
            auto* k = static_cast<TeWspolnota_Naliczenie_Miesieczne*>(okienko);
            k->eData->SetDate(Date());
            for (int i = 0; i < 3; ++i)
                k->bDalej->click();
        });
        odp.Dodaj("TeWspolnota_Naliczenie", przyjmijNaliczenie);
        RunHandler([&] { o.bNaliczenieLokaluClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
    }
    const QDate dzis = QDate::currentDate();
    TNaliczenie* nowe = b->NaliczenieMiesiaca(dzis.year(), dzis.month());
    ASSERT_NE(nowe, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(o.sg->GetCellDisplayText(6, rb), QStringLiteral("1"));
    EXPECT_EQ(ObiektWiersza(o.Osadzone()->sg, dzis.month()), nowe) << "the embedded window shows the new charge";

    o.close();

    // without a premises row the premises actions do nothing
    TeWspolnota_Naliczenia pusta(okno.get());
    pusta.Ustaw(wspolnota(QStringLiteral("Wspólnota bez lokali")));
    pusta.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(pusta.pPrawy->isVisible());
    ScriptedMessages::instance().clear();
    pudelka.clear();
    {
        OdpowiedzOknuNaliczen odp;
        RunHandler([&] { pusta.bNaliczenieLokaluClick(); });
        RunHandler([&] { pusta.bDaneLokaluClick(); });
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.Opis();
    }
    EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().toStdString();
    pusta.close();
}

// "Lokator / Wspólnoty" → "Naliczenia" → "Naliczenia dla całej wspólnoty" opens the wizard.
TEST_F(NaliczeniaPoStarcie, ZMenuDoKreatora)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Wiązowa"));
    lokal(w, QStringLiteral("1"));
    QAction* a = nullptr;
    for (QAction* gora : okno->MainMenu1->actions())
        if (QString(gora->text()).remove(QLatin1Char('&')) == QStringLiteral("Lokator") && gora->menu())
            for (QAction* p : gora->menu()->actions())
                if (QString(p->text()).remove(QLatin1Char('&')) == QStringLiteral("Wspólnoty"))
                    a = p;
    ASSERT_NE(a, nullptr);
    a->trigger();
    QCoreApplication::processEvents();
    auto* modul = okno->findChild<TeWspolnoty*>();
    ASSERT_NE(modul, nullptr) << komunikaty().toStdString();
    const int r = wierszZ(modul->sgW, w);
    ASSERT_GT(r, 0);
    modul->sgW->SetRow(r);
    QString podpis;
    int lokali = -1;
    {
        OdpowiedzOknuNaliczen odp;
        odp.Dodaj("TeWspolnota_Naliczenia", [](QWidget* o) {
            auto* n = static_cast<TeWspolnota_Naliczenia*>(o);
            n->findChild<QPushButton*>(QStringLiteral("bNaliczeniaWspolnoty"))->click();
            n->reject();
        });
        odp.Dodaj("TeWspolnota_Naliczenie_Miesieczne", [&](QWidget* o) {
            auto* k = static_cast<TeWspolnota_Naliczenie_Miesieczne*>(o);
            podpis = k->lbOpis->text();
            lokali = k->clLokale->count();
            k->reject();
        });
        modul->findChild<QPushButton*>(QStringLiteral("bNaliczenia"))->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
    }
    EXPECT_TRUE(podpis.startsWith(QStringLiteral("Wspólnota: Wspólnota Wiązowa"))) << podpis.toStdString();
    EXPECT_EQ(lokali, 1);
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
}

// A charge of m² and of persons in its window: the footer adds the values only; the quantities
// (m² and persons) and the rates (zł/m² and zł/person) under "ile" and "stawka" are left empty.
TEST_F(NaliczeniaPoStarcie, StopkaNaliczeniaSumujeTylkoWartosci)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Grabowa"));
    TLokal* l = lokal(w, QStringLiteral("3"));
    std::unique_ptr<TNaliczenie> n(TNaliczenie::CreateDlaLokalu(l, 12, 2026, false));
    n->Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("m2"), Currency::fromUnits(42000), Currency::fromUnits(532000),
                                                 QStringLiteral("Fundusz remontowy"), skFunduszRemontowy));
    n->Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("os."), Currency::fromInt(36), Currency::fromInt(3),
                                                 QStringLiteral("Śmieci"), skSmieci));
    TeWspolnota_Naliczenie ed(okno.get());
    ed.Wczytaj(n.get());
    ed.show();
    QCoreApplication::processEvents();
    const int stopka = ed.sg->RowCount() - 1;
    ASSERT_EQ(ed.sg->GetCellType(3, stopka), gcFooter);
    QMap<QString, int> kolumny;
    for (int k = 0; k < ed.sg->ColCount(); ++k)
        kolumny[ed.sg->GetColumnHeader(k).trimmed()] = k;
    for (const char* naglowek : {"ile", "stawka"}) {
        ASSERT_TRUE(kolumny.contains(QString::fromLatin1(naglowek))) << naglowek;
        EXPECT_TRUE(ed.sg->GetCellDisplayText(kolumny.value(QString::fromLatin1(naglowek)), stopka).trimmed().isEmpty())
            << naglowek << ": " << ed.sg->GetCellDisplayText(kolumny.value(QString::fromLatin1(naglowek)), stopka).toStdString();
    }
    // 53,20 m² × 4,20 + 3 × 36,00
    EXPECT_TRUE(ed.sg->GetCellDisplayText(kolumny.value(QStringLiteral("wartość")), stopka).contains(QStringLiteral("331,44")))
        << ed.sg->GetCellDisplayText(kolumny.value(QStringLiteral("wartość")), stopka).toStdString();
    ed.close();
}

// Escape in "Naliczenia wspólnoty" with a premises' charges shown beside the list closes the
// window; the charges panel does not vanish on its own and leave a blank half.
TEST_F(NaliczeniaPoStarcie, EscapeZamykaNaliczeniaWspolnotyZPanelemLokalu)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Jodłowa"));
    TLokal* a = lokal(w, QStringLiteral("1"));
    miesieczne(a, 2026, 1);
    TeWspolnota_Naliczenia o(okno.get());
    o.Ustaw(w);
    o.show();
    QCoreApplication::processEvents();
    o.sg->SetRow(wierszZ(o.sg, a));
    o.sgClick();
    ASSERT_NE(o.Osadzone(), nullptr);
    ASSERT_TRUE(o.Osadzone()->isVisible());
    o.Osadzone()->sg->setFocus();
    // the key goes where the user's focus is, in the premises' panel, and up from there
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(o.Osadzone()->sg, &esc);
    QCoreApplication::processEvents();
    EXPECT_FALSE(o.isVisible()) << "Escape closes the window";
    EXPECT_FALSE(o.Osadzone()->isHidden()) << "the panel is not hidden on its own";
}

// "ostatnie" of the communities list and of the premises list is the last charged month as
// "rok miesiąc"; sorted, October comes after September, not before it.
TEST_F(NaliczeniaPoStarcie, OstatnieNaliczenieSortujeSieMiesiacami)
{
    TWspolnota* a = wspolnota(QStringLiteral("Wspólnota Brzozowa"));
    miesieczne(lokal(a, QStringLiteral("1")), 2025, 10);
    miesieczne(lokal(a, QStringLiteral("2")), 2025, 9);
    TWspolnota* b = wspolnota(QStringLiteral("Wspólnota Bukowa"));
    miesieczne(lokal(b, QStringLiteral("1")), 2025, 9);
    WspolnotyZmienione();

    // the column under its header, sorted ascending: its texts from the top
    auto posortowane = [](TwoxGrid* sg) {
        int kolumna = -1;
        for (int k = 0; k < sg->ColCount(); ++k)
            if (sg->GetColumnHeader(k).trimmed() == QStringLiteral("ostatnie"))
                kolumna = k;
        EXPECT_GE(kolumna, 0);
        QStringList teksty;
        if (kolumna < 0)
            return teksty;
        sg->SortByColumn(kolumna, false, false);
        for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
            if (ObiektWiersza(sg, r))
                teksty << sg->GetCellText(kolumna, r, true).trimmed();
        return teksty;
    };

    QAction* a1 = nullptr;
    for (QAction* gora : okno->MainMenu1->actions())
        if (QString(gora->text()).remove(QLatin1Char('&')) == QStringLiteral("Lokator") && gora->menu())
            for (QAction* p : gora->menu()->actions())
                if (QString(p->text()).remove(QLatin1Char('&')) == QStringLiteral("Wspólnoty"))
                    a1 = p;
    ASSERT_NE(a1, nullptr);
    a1->trigger();
    QCoreApplication::processEvents();
    auto* modul = okno->findChild<TeWspolnoty*>();
    ASSERT_NE(modul, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(posortowane(modul->sgW), (QStringList{QStringLiteral("2025 9"), QStringLiteral("2025 10")}));

    TeLokale lokale(okno.get());
    lokale.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < lokale.tcWspolnota->count(); ++i)
        if (lokale.tcWspolnota->tabData(i).value<void*>() == a)
            lokale.tcWspolnota->setCurrentIndex(i);
    QCoreApplication::processEvents();
    ASSERT_EQ(lokale.Wspolnota(), a);
    EXPECT_EQ(posortowane(lokale.sg), (QStringList{QStringLiteral("2025 9"), QStringLiteral("2025 10")}));
}

// "Wizualizacja" of a charge shows its printout: the PDF made for the view, with no mail started
// and no word about a mail account.
TEST_F(NaliczeniaPoStarcie, WizualizacjaNaliczeniaPokazujeWydrukBezMaila)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Dębowa"));
    TNaliczenie* n = miesieczne(lokal(w, QStringLiteral("7")), 2026, 5);
    int pytanOKonto = 0;
    const auto konto = MailHooks.KontoKompletne;
    MailHooks.KontoKompletne = [&pytanOKonto](const QString&) { ++pytanOKonto; return false; };
    struct Przywroc {
        std::function<bool(const QString&)> konto;
        ~Przywroc() { MailHooks.KontoKompletne = konto; }
    } przywroc{konto};

    TeWspolnota_Naliczenie ed(okno.get());
    ed.Wczytaj(n);
    ed.resize(1000, 700);
    ed.show();
    QCoreApplication::processEvents();
    ed.pc->setCurrentIndex(2);
    auto czekaj = [](const std::function<bool()>& warunek, int ms) {
        QElapsedTimer t;
        t.start();
        while (!warunek() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return warunek();
    };
    czekaj([&ed] { return ed.edge->View() != nullptr || !PowodBrakuPrzegladarki().isEmpty(); }, 20000);
    if (!ed.edge->View())
        GTEST_SKIP() << "the browser engine did not start: " << PowodBrakuPrzegladarki().toStdString();
    czekaj([&ed] { return !ed.edge->PDF().isEmpty() || !ed.edge->Body().isEmpty(); }, 30000);
    EXPECT_EQ(pytanOKonto, 0);
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Nie możesz wysłać maila"))) << komunikaty().toStdString();
    ASSERT_FALSE(ed.edge->PDF().isEmpty()) << ed.edge->Body().toStdString() << komunikaty().toStdString();
    QFile pdf(ed.edge->PDF());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << ed.edge->PDF().toStdString();
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
    ed.close();
}
