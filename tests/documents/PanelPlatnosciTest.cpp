// The payment panel: days, due date and the paid state kept together from the issue date, the
// values read back by the document, the buyer card's defaults and the account chooser with the
// seller's accounts, the white list and the buyer's own account.
#include "DokumentyFixture.h"

#include "core/woxStrings.h"
#include "documents/ui/woxPanelPlatnosci.h"
#include "registers/woxUslugiRejestrow.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <initializer_list>

namespace {

const QString kKonto1 = QStringLiteral("61109010140000071219812874");
const QString kKonto2 = QStringLiteral("68600000020260018567346215");
const QString kKonto3 = QStringLiteral("88101000712222856734621500");
const QString kKontoBL = QStringLiteral("20102055581111123456789012");
const QString kKontoNabywcy = QStringLiteral("89114020040000350212345678");

TDateTime dzien(int d) { return EncodeDateTime(2026, 6, d); }

class PanelPlatnosciTest : public DokumentyTest {
protected:
    void TearDown() override
    {
        PickHook = nullptr;
        UslugiRejestrow.RozpoznajNaBialejLiscie = nullptr;
        DokumentyTest::TearDown();
    }
    // An invoice of 10 June with the seller's three accounts and a valid NIP.
    std::unique_ptr<TFaktura> faktura()
    {
        auto f = nowy();
        f->SetDataWystawienia(dzien(10));
        f->SetFormaPlatnosci(QStringLiteral("przelew"));
        f->SetTerminPlatnosci(dzien(24));
        TDane* s = f->Sprzedawca();
        s->SetNIP(QStringLiteral("5260250274"));
        s->SetKonto(kKonto1);
        s->SetDrugieKonto(kKonto2);
        s->SetTrzecieKonto(kKonto3);
        s->SetSWIFT(QStringLiteral("PKOPPLPW"));
        return f;
    }
    static bool widoczny(QWidget* w, TWoxPanelPlatnosci& p) { return w->isVisibleTo(&p); }
};

TEST_F(PanelPlatnosciTest, DniTerminIZaplaconoZDatyWystawienia)
{
    auto f = faktura();
    TWoxPanelPlatnosci p;
    f->PodlaczPanelPlatnosci(&p);
    EXPECT_EQ(p.IleDni(), 14);
    EXPECT_FALSE(p.Zaplacono());
    EXPECT_EQ(p.Forma(), QStringLiteral("przelew"));
    EXPECT_EQ(p.Konto(), kKonto1);

    struct Przypadek {
        int dni;
        TDateTime termin;
        bool zaplacono;
        TDateTime dataZaplaty;
    };
    const Przypadek przypadki[] = {
        {-2, dzien(8), true, dzien(8)},   // paid two days before the issue
        {7, dzien(17), false, 0},
        {0, dzien(10), false, 0},
        {-9, dzien(1), true, dzien(1)},
    };
    for (const Przypadek& c : przypadki) {
        p.eIleDni()->SetIntValue(c.dni);   // typed by the user
        EXPECT_EQ(p.Termin(), c.termin) << c.dni;
        EXPECT_EQ(p.Zaplacono(), c.zaplacono) << c.dni;
        EXPECT_EQ(p.eDataZaplaty()->isVisibleTo(&p), c.zaplacono) << c.dni;
        EXPECT_EQ(p.eKonto()->isVisibleTo(&p), !c.zaplacono) << c.dni;
        TOdbierzPanelPlatnosci w;
        p.Odczytaj(w);
        EXPECT_EQ(w.Termin, c.zaplacono ? 0.0 : c.termin) << c.dni;
        EXPECT_EQ(w.DataZaplaty, c.dataZaplaty) << c.dni;
        EXPECT_EQ(w.Zaplacono, c.zaplacono) << c.dni;
    }

    // a due date before the issue date is a negative term, so paid
    p.eTermin()->SetDate(dzien(5));
    EXPECT_EQ(p.IleDni(), -5);
    EXPECT_TRUE(p.Zaplacono());
    EXPECT_EQ(p.DataZaplaty(), dzien(5));
}

TEST_F(PanelPlatnosciTest, PtaszekZaplaconoIDataZaplatyRownaWystawieniu)
{
    auto f = faktura();
    f->SetTerminPlatnosci(dzien(10));
    TWoxPanelPlatnosci p;
    f->PodlaczPanelPlatnosci(&p);
    ASSERT_EQ(p.IleDni(), 0);
    p.cbZaplacono()->SetChecked(true);
    p.cbZaplacono()->OnClick(p.cbZaplacono());
    EXPECT_TRUE(p.Zaplacono());
    EXPECT_EQ(p.DataZaplaty(), dzien(10));
    EXPECT_TRUE(p.eDataZaplaty()->isVisibleTo(&p));
    EXPECT_FALSE(p.eKonto()->isVisibleTo(&p));
    p.cbZaplacono()->SetChecked(false);
    p.cbZaplacono()->OnClick(p.cbZaplacono());
    EXPECT_FALSE(p.Zaplacono());
    EXPECT_TRUE(p.eKonto()->isVisibleTo(&p));
    EXPECT_FALSE(p.eDataZaplaty()->isVisibleTo(&p));
}

// Leaving the form, days or due-date edit runs its handler and tells the document again; a click
// of the payment-date edit runs the paid handler, which dates a paid zero-day document on its
// issue date.
TEST_F(PanelPlatnosciTest, WyjscieZPolaIKlikniecieDatyZaplaty)
{
    auto f = faktura();
    f->SetTerminPlatnosci(dzien(10));
    TWoxPanelPlatnosci p;
    f->PodlaczPanelPlatnosci(&p);
    int zmiany = 0;
    p.OnChange = [&zmiany](QObject*) { ++zmiany; };
    for (QWidget* pole : std::initializer_list<QWidget*>{p.eForma(), p.eIleDni(), p.eTermin()}) {
        SCOPED_TRACE(pole->objectName().toStdString());
        const int przed = zmiany;
        QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(pole, &wyjscie);
        EXPECT_EQ(zmiany, przed + 1);
    }

    p.cbZaplacono()->SetChecked(true);
    p.cbZaplacono()->OnClick(p.cbZaplacono());
    ASSERT_EQ(p.DataZaplaty(), dzien(10));
    p.SetDataZaplaty(dzien(12));
    ASSERT_EQ(p.DataZaplaty(), dzien(12));
    const int przed = zmiany;
    QMouseEvent klik(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p.eDataZaplaty(), &klik);
    EXPECT_EQ(p.DataZaplaty(), dzien(10));
    EXPECT_GT(zmiany, przed);
}

TEST_F(PanelPlatnosciTest, BezStanuZaplaconoZawszeTermin)
{
    auto f = faktura();
    TWoxPanelPlatnosci p;
    p.SetJestZaplacono(false);
    f->PodlaczPanelPlatnosci(&p);
    EXPECT_FALSE(p.cbZaplacono()->isVisibleTo(&p));
    p.eIleDni()->SetIntValue(-2);
    p.cbZaplacono()->SetChecked(true);
    p.cbZaplacono()->OnClick(p.cbZaplacono());
    TOdbierzPanelPlatnosci w;
    p.Odczytaj(w);
    EXPECT_EQ(w.Termin, dzien(8));
    EXPECT_EQ(w.DataZaplaty, 0.0);
    EXPECT_TRUE(p.eKonto()->isVisibleTo(&p));
}

// The document fills the panel when it attaches it and takes the values back when the editor
// applies its panels; every change in the panel reaches the document.
TEST_F(PanelPlatnosciTest, DokumentWypelniaIOdbieraPanel)
{
    auto f = faktura();
    int zmiany = 0;
    f->OnPanelNotify = [&](TWoxBaseObject*, IDanePanel*) { ++zmiany; };
    QWidget okno;   // the panel lives in an editor window
    TWoxPanelPlatnosci& p = *new TWoxPanelPlatnosci(&okno);
    f->PodlaczPanelPlatnosci(&p);
    EXPECT_EQ(zmiany, 0) << "filling is not a change";
    p.eIleDni()->SetIntValue(-2);
    EXPECT_GT(zmiany, 0);
    p.eForma()->setText(QStringLiteral("gotówką"));
    p.eKonto()->setText(kKonto2 + QStringLiteral("=drugie konto"));
    EXPECT_EQ(p.Konto(), kKonto2);
    p.eIleDni()->SetIntValue(-2);
    f->ApplyDanePanels();
    EXPECT_EQ(f->FormaPlatnosci(), QStringLiteral("gotówką"));
    EXPECT_EQ(f->TerminPlatnosci(), 0.0);
    EXPECT_EQ(f->DataZaplaty(), dzien(8));
    EXPECT_TRUE(f->Rozliczona());

    // a hidden panel is not read back
    auto g = faktura();
    TWoxPanelPlatnosci& ukryty = *new TWoxPanelPlatnosci(&okno);
    g->PodlaczPanelPlatnosci(&ukryty);
    ukryty.eForma()->setText(QStringLiteral("karta"));
    ukryty.hide();
    g->ApplyDanePanels();
    EXPECT_EQ(g->FormaPlatnosci(), QStringLiteral("przelew"));
}

TEST_F(PanelPlatnosciTest, KartaNabywcyUstepujeWartosciomDokumentu)
{
    auto f = faktura();
    f->SetFormaPlatnosci(QStringLiteral("gotówka"));
    TDane* n = f->Nabywca();
    n->SetFirma(QStringLiteral("Nabywca sp. z o.o."));
    n->SetPrzelew(true);
    n->SetTerminPlatnosci(30);
    n->SetInneKontoDoWplat(kKontoNabywcy);

    TWoxPanelPlatnosci sam;
    sam.Pokaz(n);
    EXPECT_EQ(sam.Forma(), QStringLiteral("przelewem"));
    EXPECT_EQ(sam.IleDni(), 30);
    EXPECT_EQ(sam.Konto(), kKontoNabywcy);

    TWoxPanelPlatnosci p;
    f->PodlaczPanelPlatnosci(&p);
    EXPECT_EQ(p.Forma(), QStringLiteral("gotówka"));
    EXPECT_EQ(p.IleDni(), 14);
    EXPECT_EQ(p.Termin(), dzien(24));
    ASSERT_NE(p.Dane(), nullptr);
    EXPECT_EQ(p.Dane()->Nazwa(), QStringLiteral("Nabywca sp. z o.o."));
}

TEST_F(PanelPlatnosciTest, WyborKontaZBialejListyBezPowtorzen)
{
    auto f = faktura();
    f->Nabywca()->SetInneKontoDoWplat(kKontoNabywcy);
    QString pytanyNIP;
    UslugiRejestrow.RozpoznajNaBialejLiscie = [&](const QString& nip, TRozpoznajBialaLista& r) {
        pytanyNIP = nip;
        r.Znaleziono = true;
        // the register gives a seller's account again, spaced, and one of its own
        r.Konta = QStringLiteral("61 1090 1014 0000 0712 1981 2874\n") + kKontoBL;
    };
    TWoxPanelPlatnosci p;
    f->PodlaczPanelPlatnosci(&p);
    const QList<TKontoDoWyboru> konta = p.KontaDoWyboru();
    EXPECT_EQ(pytanyNIP, QStringLiteral("5260250274"));
    QStringList opisy, numery;
    for (const auto& k : konta) {
        opisy << k.Opis;
        numery << k.Konto;
    }
    EXPECT_EQ(opisy, (QStringList{QStringLiteral("pierwsze konto"), QStringLiteral("drugie konto"),
                                  QStringLiteral("trzecie konto SWIFT"), QStringLiteral("konto z Białej Listy"),
                                  QStringLiteral("indywidualne konto do wpłat")}));
    EXPECT_EQ(numery, (QStringList{kKonto1, kKonto2, kKonto3, kKontoBL, kKontoNabywcy}));
    EXPECT_TRUE(konta[2].Bank.contains(QStringLiteral("PKOPPLPW")));

    // choosing in the dialog: the third account, then the buyer's own, then a cancel
    QStringList pokazane;
    int wybor = 2;
    PickHook = [&](const QStringList& linie, int, const QString& tytul, const QString&) {
        EXPECT_EQ(tytul, QStringLiteral("Wybierz numer konta"));
        pokazane = linie;
        TPickResult r;
        r.Chosen = wybor >= 0;
        r.Index = wybor;
        return r;
    };
    p.WybierzKonto();
    EXPECT_EQ(p.Konto(), kKonto3);
    EXPECT_EQ(pokazane.last(), kKontoNabywcy + QStringLiteral("=indywidualne konto do wpłat"));
    wybor = 4;
    p.WybierzKonto();
    EXPECT_EQ(p.Konto(), kKontoNabywcy);
    wybor = -1;
    p.WybierzKonto();
    EXPECT_EQ(p.Konto(), kKontoNabywcy);
}

TEST_F(PanelPlatnosciTest, NieudanaBialaListaNieZatrzymujeWyboru)
{
    auto f = faktura();
    UslugiRejestrow.RozpoznajNaBialejLiscie = [](const QString&, TRozpoznajBialaLista&) {
        throw Exception(QStringLiteral("Brak połączenia z serwerem"));
    };
    TWoxPanelPlatnosci p;
    f->PodlaczPanelPlatnosci(&p);
    const QList<TKontoDoWyboru> konta = p.KontaDoWyboru();
    EXPECT_EQ(konta.size(), 3);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    const auto& m = ScriptedMessages::instance().shown.last();
    EXPECT_EQ(m.kind, platform::MessageKind::Error);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Weryfikacja Białej Listy nie była możliwa."))) << qPrintable(m.text);
    EXPECT_TRUE(m.text.contains(QStringLiteral("NIP: 5260250274")));
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("Brak połączenia z serwerem")));

    // an invalid seller NIP asks nothing
    f->Sprzedawca()->SetNIP(QStringLiteral("1234567890"));
    bool pytano = false;
    UslugiRejestrow.RozpoznajNaBialejLiscie = [&](const QString&, TRozpoznajBialaLista&) { pytano = true; };
    p.KontaDoWyboru();
    EXPECT_FALSE(pytano);
}

TEST_F(PanelPlatnosciTest, KontoTylkoDoZnakuRownosciIPodpisyUkladu)
{
    TWoxPanelPlatnosci p;
    p.SetKonto(kKonto1 + QStringLiteral("=pierwsze konto"));
    EXPECT_EQ(p.Konto(), kKonto1);
    EXPECT_EQ(p.eKonto()->text(), kKonto1);
    EXPECT_EQ(p.eTermin()->LabelCaption(), QStringLiteral("Termin płatności:"));
    EXPECT_EQ(p.cbZaplacono()->Caption(), QStringLiteral("zapłacono"));
    p.LabelTermin = QStringLiteral("Płatne do:");
    p.SetTyp(tpPoziomy);
    EXPECT_EQ(p.eTermin()->LabelCaption(), QStringLiteral("Płatne do:"));
    EXPECT_EQ(p.eKonto()->LabelCaption(), QStringLiteral("Numer konta do wpłaty:"));
    // side by side: the due date left of the days, the days left of the form
    EXPECT_LT(p.eTermin()->x(), p.eIleDni()->x());
    EXPECT_LT(p.eIleDni()->x(), p.eForma()->x());
    EXPECT_EQ(p.eTermin()->y(), p.eForma()->y());
}

} // namespace

// In a font larger than the one the rows were drawn for, no label lies over the edit above it
// and the panel asks for the height of its last line.
TEST_F(PanelPlatnosciTest, WiekszaCzcionkaNieNakladaPodpisowNaPola)
{
    for (int punkty : {9, 12, 16}) {
        SCOPED_TRACE(punkty);
        QWidget okno;
        QFont czcionka = okno.font();
        czcionka.setPointSize(punkty);
        okno.setFont(czcionka);
        TWoxPanelPlatnosci& p = *new TWoxPanelPlatnosci(&okno);
        auto f = faktura();
        f->PodlaczPanelPlatnosci(&p);
        p.resize(520, p.minimumSizeHint().height());
        okno.resize(p.size());
        okno.show();
        p.Rozmiesc();
        const QList<T_woxEdit*> wiersze{p.eTermin(), p.eForma(), p.eKonto()};
        for (int i = 1; i < wiersze.size(); ++i) {
            ASSERT_TRUE(wiersze[i]->CaptionLabel());
            const QRect podpis = wiersze[i]->CaptionLabel()->geometry();
            const QRect wyzej = wiersze[i - 1]->geometry();
            EXPECT_GE(podpis.top(), wyzej.bottom()) << wiersze[i]->LabelCaption().toStdString();
        }
        EXPECT_LE(p.eKonto()->geometry().bottom(), p.height());
        f->PodlaczPanelPlatnosci(nullptr);
    }
}
