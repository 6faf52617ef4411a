#include "sales/ui/TeFaktury_Nierozliczone.h"

#include "documents/Wox_dm_Faktury.h"
#include "documents/woxListaFaktur.h"
#include "documents/woxWplaty.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxWezwania.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxRozliczenia.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

TeFaktury_Nierozliczone::TeFaktury_Nierozliczone(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFaktury_Nierozliczone"));
    setWindowTitle(QStringLiteral("Faktury nierozliczone"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bWykaz2 = PrzyciskRozliczen(this, pasek, QStringLiteral("bWykaz2"), QStringLiteral("Wykaz"), [this] { bWykaz2Click(); });
    bWplata2 = PrzyciskRozliczen(this, pasek, QStringLiteral("bWplata2"), QStringLiteral("Wpłata do faktury"), [this] { bWplata2Click(); });
    bKarta2 = PrzyciskRozliczen(this, pasek, QStringLiteral("bKarta2"), QStringLiteral("Płatność kartą do faktury"), [this] { bKarta2Click(); });
    bWezwanie2 = PrzyciskRozliczen(this, pasek, QStringLiteral("bWezwanie2"), QStringLiteral("Wezwanie do zapłaty"), [this] { bWezwanie2Click(); });
    bNota2 = PrzyciskRozliczen(this, pasek, QStringLiteral("bNota2"), QStringLiteral("Nota odsetkowa"), [this] { bNota2Click(); });
    bRozliczenieZaplaty = PrzyciskRozliczen(this, pasek, QStringLiteral("bRozliczenieZaplaty"), QStringLiteral("Płatności"),
                                        [this] { bRozliczenieZaplatyClick(); });
    bWiecej = PrzyciskRozliczen(this, pasek, QStringLiteral("bWiecej"), QStringLiteral("Więcej"), nullptr);
    pasek->addStretch(1);
    eFiltr = new TwoxFiltrEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->SetTimerMode(true);
    eFiltr->setMaximumWidth(220);
    pasek->addWidget(eFiltr);
    uklad->addLayout(pasek);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->Loaded();
    uklad->addWidget(belka);
    tsJakie = new QTabBar(this);
    tsJakie->setObjectName(QStringLiteral("tsJakie"));
    for (const char* t : {"nierozliczone", "przeterminowane", "opłacone po terminie"})
        tsJakie->addTab(QString::fromUtf8(t));
    uklad->addWidget(tsJakie);
    nieoplacone = SiatkaRozliczen(this, QStringLiteral("nieoplacone"),
                              {QStringLiteral("lp"), QStringLiteral("dokument"), QStringLiteral("data"), QStringLiteral("numer"),
                               QStringLiteral("kontrahent"), QStringLiteral("telefon"), QStringLiteral("komórka"),
                               QStringLiteral("brutto"), QStringLiteral("termin"), QStringLiteral("wpłacono"),
                               QStringLiteral("data zapłaty"), QStringLiteral("do zapłaty"), QStringLiteral("opóźnienie"),
                               QStringLiteral("odsetki"), QStringLiteral("wezwanie"), QStringLiteral("nota odsetkowa")});
    nieoplacone->SetColWidth(knKontrahent, 220);
    // "Oznacz zaznaczone faktury..." works on every selected row
    nieoplacone->SetMultiselect(true);
    uklad->addWidget(nieoplacone, 1);

    pmNieoplacone = new QMenu(this);
    PozycjaListy(this, pmNieoplacone, QStringLiteral("Płatności tej faktury"), [this] { bRozliczenieZaplatyClick(); });
    pmNieoplacone->addSeparator();
    PozycjaListy(this, pmNieoplacone, QStringLiteral("Dodaj wpłatę"), [this] { bWplata2Click(); }, QKeySequence(Qt::CTRL | Qt::Key_W));
    PozycjaListy(this, pmNieoplacone, QStringLiteral("Dodaj płatność kartą"), [this] { bKarta2Click(); }, QKeySequence(Qt::CTRL | Qt::Key_K));
    pmNieoplacone->addSeparator();
    QMenu* zaawansowane = pmNieoplacone->addMenu(QStringLiteral("Zaawansowane"));
    PozycjaListy(this, zaawansowane, QStringLiteral("Oznacz zaznaczone faktury jako rozliczone w terminie"),
                 [this] { Oznaczzaznaczonefakturyjakorozliczonewterminie1Click(); });
    pmNieoplacone->addSeparator();
    PozycjaListy(this, pmNieoplacone, QStringLiteral("Wezwanie do zapłaty"), [this] { bWezwanie2Click(); });
    PozycjaListy(this, pmNieoplacone, QStringLiteral("Nota odsetkowa"), [this] { bNota2Click(); });
    pmNieoplacone->addSeparator();
    PozycjaListy(this, pmNieoplacone, QStringLiteral("Drukuj wykaz"), [this] { bWykaz2Click(); });
    nieoplacone->SetMenu(pmNieoplacone);
    bWiecej->OnClick = nullptr;
    bWiecej->SetDropDownMenu(pmNieoplacone);
    nieoplacone->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bRozliczenieZaplatyClick(); }); };
    connect(tsJakie, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Wypelnij(); }); });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Wypelnij(); }); };
    eFiltr->OnChange = [this](T_woxEdit*) { RunHandler([this] { Wypelnij(); }); };
}

TeFaktury_Nierozliczone::~TeFaktury_Nierozliczone()
{
    TwoxObjectList pusta;
    WypelnijTabele(nieoplacone, &pusta, 0, false, nullptr, this);
}

void TeFaktury_Nierozliczone::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    gotowe_ = true;
    RunHandler([this] { Wypelnij(); });
}

void TeFaktury_Nierozliczone::Wypelnij()
{
    if (!gotowe_)
        return;
    static const quint8 platnosci[] = {plDoZaplaty, plPrzeterminowane, plOplaconePoTerminie};
    const quint8 platnosc = platnosci[std::clamp(tsJakie->currentIndex(), 0, 2)];
    TwoxTempList lista;
    TFaktura::WczytajListe(TFaktura::StaticClass(), BazaFaktur(), lista, QString(), rlWszystkie, platnosc,
                           eFiltr->text().trimmed(), belka->GetDataOd(), belka->GetDataDo());
    WypelnijTabeleKlasy(&TFaktura::StaticClass(), nieoplacone, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* f = dynamic_cast<TFaktura*>(obj);
                            if (!f)
                                return;
                            g->PutText(row, knDokument, f->NazwaDokumentu());
                            g->PutDate(row, knData, f->DataWystawienia());
                            g->PutText(row, knNumer, f->Numer());
                            g->PutObject(row, knKontrahent, f->Nabywca());
                            g->PutText(row, knTelefon, f->TelefonNabywcy());
                            g->PutText(row, knKomorka, f->KomorkaNabywcy());
                            g->PutCurrency(row, knBrutto, f->Brutto(), pfZlGr);
                            g->PutDate(row, knTermin, f->TerminPlatnosci());
                            g->PutCurrency(row, knWplacono, f->JuzZaplacono(), pfZlGr);
                            g->PutDate(row, knDataZaplaty, f->DataZaplaty());
                            g->PutCurrency(row, knDoZaplaty, f->DoZaplaty(), pfZlGr);
                            // days late sort by value but do not add up
                            if (const int dni = f->DniOpoznienia(); dni > 0)
                                g->PutNumber(row, knOpoznienie, Currency::fromInt(dni));
                            g->PutCurrency(row, knOdsetki, f->OdsetkiZaZwloke(), pfZlGr);
                            g->PutText(row, knWezwanie, f->OpisWezwaniaDoZaplaty());
                            g->PutText(row, knNota, f->OpisNotyOdsetkowej());
                        },
                        this);
}

TFaktura* TeFaktury_Nierozliczone::wybrana()
{
    return static_cast<TFaktura*>(WybranyWiersz(nieoplacone, &TFaktura::StaticClass()));
}

void TeFaktury_Nierozliczone::bWplata2Click()
{
    TFaktura* f = wybrana();
    DodajDoListy(BazaRozliczen(), TWplata::CreateDoDokumentu(0, nullptr, f), false);
    f->OdswiezWplaty();
    Wypelnij();
}

void TeFaktury_Nierozliczone::bKarta2Click()
{
    TFaktura* f = wybrana();
    DodajDoListy(BazaPlatnosciElektronicznych(), TPlatnoscKarta::CreateDlaDokumentu(0, f, nullptr), false);
    f->OdswiezWplaty();
    Wypelnij();
}

void TeFaktury_Nierozliczone::bWezwanie2Click()
{
    TFaktura* f = wybrana();
    DodajDoListy(BazaWezwan(), TWezwanieDoZaplaty::CreateDlaFaktury(0, f, nullptr), false);
}

void TeFaktury_Nierozliczone::bNota2Click()
{
    TFaktura* f = wybrana();
    DodajDoListy(BazaWezwan(), TNotaOdsetkowa::CreateDlaFaktury(0, f, nullptr), false);
}

void TeFaktury_Nierozliczone::bRozliczenieZaplatyClick()
{
    wybrana()->EdytujWplaty();
    Wypelnij();
}

void TeFaktury_Nierozliczone::bWykaz2Click() { DrukujWykazListy(nieoplacone, belka->GetOkresTekst()); }

void TeFaktury_Nierozliczone::Oznaczzaznaczonefakturyjakorozliczonewterminie1Click()
{
    QList<TFaktura*> faktury;
    for (TWoxBaseObject* o : nieoplacone->SelectedObjects())
        if (auto* f = dynamic_cast<TFaktura*>(o))
            faktury << f;
    OznaczRozliczoneWTerminie(faktury);
    Wypelnij();
}
