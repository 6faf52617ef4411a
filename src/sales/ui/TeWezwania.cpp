/*
 * Lists payment demands and interest notes in one grid, narrowed by a tab, the period and the text
 * filter. Refill asks WezwaniaZakladki for the records of the current tab and writes them through
 * their common class T_WezwanieBazowe. It runs on each show and on each change of tab, but not
 * before the first show has set gotowe_. The buttons and the context menu lead to the same
 * methods, which create a record by hand or open the interest calculator.
 */
#include "sales/ui/TeWezwania.h"

#include "documents/Wox_dm_Faktury.h"
#include "finance/ui/TeKalkulatorOdsetkowy.h"
#include "finance/woxWezwania.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxRozliczenia.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

TeWezwania::TeWezwania(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeWezwania"));
    setWindowTitle(QStringLiteral("Wezwania"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bWezwanie = PrzyciskRozliczen(this, pasek, QStringLiteral("bWezwanie"), QStringLiteral("Wezwanie do zapłaty z ręki"), [this] { bWezwanieClick(); });
    bNota = PrzyciskRozliczen(this, pasek, QStringLiteral("bNota"), QStringLiteral("Nota odsetkowa z ręki"), [this] { bNotaClick(); });
    bKalkulatorOdsetkowy = PrzyciskRozliczen(this, pasek, QStringLiteral("bKalkulatorOdsetkowy"), QStringLiteral("Kalkulator odsetkowy"),
                                         [this] { bKalkulatorOdsetkowyClick(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    tsJakie = new QTabBar(this);
    tsJakie->setObjectName(QStringLiteral("tsJakie"));
    // The order of the tabs matters: their positions 0, 1 and 2 are what Refill passes to
    // WezwaniaZakladki. The texts are plain char literals with Polish letters, hence fromUtf8.
    for (const char* t : {"wszystko", "wezwania do zapłaty", "noty odsetkowe"})
        tsJakie->addTab(QString::fromUtf8(t));
    uklad->addWidget(tsJakie);
    // Fourteen headers in the order of the kw enum, from kwLp = 0 to kwPlatnaDo = 13; Refill
    // addresses the cells by those numbers.
    sgW = SiatkaRozliczen(this, QStringLiteral("sgW"),
                      {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"), QStringLiteral("klient"),
                       QStringLiteral("należności"), QStringLiteral("wpłaty"), QStringLiteral("do zapłaty"), QStringLiteral("odsetki"),
                       QStringLiteral("koszty"), QStringLiteral("razem"), QStringLiteral("rozliczone"), QStringLiteral("faktura"),
                       QStringLiteral("z dnia"), QStringLiteral("płatna do")});
    sgW->SetColWidth(kwKlient, 240);
    uklad->addWidget(sgW, 1);
    pm = new QMenu(this);
    PozycjaListy(this, pm, QStringLiteral("Nowe wezwanie do zapłaty z ręki"), [this] { bWezwanieClick(); });
    PozycjaListy(this, pm, QStringLiteral("Nowa nota odsetkowa z ręki"), [this] { bNotaClick(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Drukuj"), [this] { WybranyWiersz(sgW)->Drukuj(); });
    PozycjaListy(this, pm, QStringLiteral("Drukuj wykaz"), [this] { wykazClick(); });
    sgW->SetMenu(pm);
    sgW->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sgW); }); };
    // Connected after the tabs are added, because QTabBar emits currentChanged when its first tab
    // becomes current. The gotowe_ test in Refill also holds back any change of tab before the
    // first show.
    connect(tsJakie, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

// Clears the rows while the window still exists; the grid is deleted later as a child widget.
TeWezwania::~TeWezwania() { WyczyscTabele(sgW, this); }

void TeWezwania::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Set before Refill, which would otherwise return without loading. Showing the window again
    // reads the list again.
    gotowe_ = true;
    RunHandler([this] { Refill(); });
}

void TeWezwania::Refill()
{
    if (!gotowe_)
        return;
    TDateTime od = 0, do_ = 0;
    OkresListy(od, do_);
    TwoxTempList lista;
    // QTabBar gives -1 when no tab is current; the clamp turns that into 0, the "wszystko" tab,
    // and keeps the number within the three tabs.
    for (T_WezwanieBazowe* w : WezwaniaZakladki(std::clamp(tsJakie->currentIndex(), 0, 2), od, do_, FiltrListy()))
        lista.DodajObiekt(w, false);
    WypelnijTabeleKlasy(&T_WezwanieBazowe::StaticClass(), sgW, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* w = dynamic_cast<T_WezwanieBazowe*>(obj);
                            if (!w)
                                return;
                            g->PutDate(row, kwData, w->Data());
                            g->PutText(row, kwNumer, w->Numer());
                            // The client goes in as an object, unlike the neighbouring cells,
                            // which get text, dates or amounts.
                            g->PutObject(row, kwKlient, w->Odbiorca());
                            g->PutCurrency(row, kwNaleznosci, w->SumaNaleznosci(), pfZlGr);
                            g->PutCurrency(row, kwWplaty, w->SumaWplat(), pfZlGr);
                            g->PutCurrency(row, kwDoZaplaty, w->SumaDoZaplaty(), pfZlGr);
                            g->PutCurrency(row, kwOdsetki, w->KwotaOdsetek(), pfZlGr);
                            g->PutCurrency(row, kwKoszty, w->KosztyWezwania(), pfZlGr);
                            g->PutCurrency(row, kwRazem, w->Razem(), pfZlGr);
                            g->PutBool(row, kwRozliczone, w->Rozliczone(), pfCheck);
                            // A record for which GetFaktura() gives null leaves the last three
                            // columns blank.
                            if (TFaktura* f = w->GetFaktura()) {
                                g->PutText(row, kwFaktura, f->Numer());
                                g->PutDate(row, kwZDnia, f->DataWystawienia());
                                g->PutDate(row, kwPlatnaDo, f->TerminPlatnosci());
                            }
                        },
                        this);
}

// The new record is created empty and handed to DodajIPokaz together with the grid and the store;
// no Refill is called from here.
void TeWezwania::bWezwanieClick() { DodajIPokaz(sgW, BazaWezwan(), new TWezwanieDoZaplaty(), false); }

// Notes go into the same store as demands. Refill can show both because it reads only what
// T_WezwanieBazowe offers.
void TeWezwania::bNotaClick() { DodajIPokaz(sgW, BazaWezwan(), new TNotaOdsetkowa(), false); }

void TeWezwania::bKalkulatorOdsetkowyClick() { TeKalkulatorOdsetkowy::Pokaz(); }

void TeWezwania::wykazClick() { DrukujWykazListy(sgW, OkresListyTekst()); }
