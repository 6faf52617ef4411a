#include "modules/housing/ui/TeWspolnoty.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStrings.h"
#include "modules/housing/ui/TeWspolnota_Dokumenty.h"
#include "modules/housing/ui/TeWspolnota_Faktury.h"
#include "modules/housing/ui/TeWspolnota_Koszty.h"
#include "modules/housing/ui/TeWspolnota_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Liczniki.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeWspolnoty::TeWspolnoty(QWidget* owner) : TwoxForm(owner), lista_(new TwoxTempList())
{
    setWindowTitle(QStringLiteral("Wspólnoty"));
    resize(1200, 620);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    WspPrzycisk(gora, this, QStringLiteral("Nowa wspólnota"), "bNowa", [this] { bNowaClick(); });
    WspPrzycisk(gora, this, QStringLiteral("Nowa wspólnota według NIP"), "bNowaNIP", [this] { bNowaNIPClick(); });
    WspPrzycisk(gora, this, QStringLiteral("Zmień"), "bZmien", [this] { bZmienClick(); });
    bPrzeniesLokale = WspPrzycisk(gora, this, QStringLiteral("Przenieś lokale do nowego formatu"), "bPrzeniesLokale",
                                  [this] { Refill(); });
    bPrzeniesLokale->setVisible(false);
    gora->addStretch(1);
    uklad->addLayout(gora);

    sgW = new TwoxGrid(this);
    sgW->setObjectName(QStringLiteral("sgW"));
    WspKolumny(sgW,
               {QStringLiteral("lp"), QStringLiteral("REGON"), QStringLiteral("NIP"), QStringLiteral("nazwa"),
                QStringLiteral("bud"), QStringLiteral("lokali"), QStringLiteral("osób"), QStringLiteral("naliczeń"),
                QStringLiteral("na sumę"), QStringLiteral("ostatnie"), QStringLiteral("wpłat"), QStringLiteral("suma wpłat"),
                QStringLiteral("saldo"), QStringLiteral("liczników"), QStringLiteral("stawek"), QStringLiteral("ZW"),
                QStringLiteral("CW"), QStringLiteral("ścieki"), QStringLiteral("CO"), QStringLiteral("opłat"),
                QStringLiteral("fa"), QStringLiteral("dok")},
               {32, 80, 90, 200, 40, 50, 45, 60, 80, 65, 50, 80, 80, 60, 50, 60, 60, 60, 60, 45, 35, 35});
    // each community's media prices: no sum over communities
    BezSumyWStopce(sgW, {15, 16, 17, 18});
    uklad->addWidget(sgW, 3);

    auto* dol = new QHBoxLayout;
    mWspolnota = new QPlainTextEdit(this);
    mWspolnota->setObjectName(QStringLiteral("mWspolnota"));
    mWspolnota->setReadOnly(true);
    dol->addWidget(mWspolnota, 1);
    auto* drzwi = new QVBoxLayout;
    WspPrzycisk(drzwi, this, QStringLiteral("Stawki za media"), "bStawkiMedia", [this] { bStawkiMediaClick(); });
    WspPrzycisk(drzwi, this, QStringLiteral("Stawki opłat stałych"), "bStawkiOplat", [this] { bStawkiOplatClick(); });
    WspPrzycisk(drzwi, this, QStringLiteral("Naliczenia"), "bNaliczenia", [this] { TeWspolnota_Naliczenia::Pokaz(*Wybrana()); });
    WspPrzycisk(drzwi, this, QStringLiteral("Dokumenty"), "bDokumenty", [this] { bDokumentyClick(); });
    WspPrzycisk(drzwi, this, QStringLiteral("Faktury"), "bFaktury", [this] { bFakturyClick(); });
    WspPrzycisk(drzwi, this, QStringLiteral("Koszty"), "bKoszty", [this] { bKosztyClick(); });
    WspPrzycisk(drzwi, this, QStringLiteral("Liczniki mediów"), "bLiczniki", [this] { TeWspolnota_Liczniki::Pokaz(*Wybrana()); });
    drzwi->addStretch(1);
    dol->addLayout(drzwi);
    uklad->addLayout(dol, 2);

    auto* pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    WspPozycja(pm, this, QStringLiteral("Nowa wspólnota"), [this] { bNowaClick(); }, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    WspPozycja(pm, this, QStringLiteral("Nowa wspólnota według NIP"), [this] { bNowaNIPClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Edycja danych"), [this] { bZmienClick(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Liczniki mediów..."), [this] { TeWspolnota_Liczniki::Pokaz(*Wybrana()); });
    WspPozycja(pm, this, QStringLiteral("Stawki za media..."), [this] { bStawkiMediaClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Stawki opłat stałych..."), [this] { bStawkiOplatClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Naliczenia.."), [this] { TeWspolnota_Naliczenia::Pokaz(*Wybrana()); });
    WspPozycja(pm, this, QStringLiteral("Faktury za naliczenia..."), [this] { bFakturyClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Dokumenty..."), [this] { bDokumentyClick(); });
    WspPozycja(pm, this, QStringLiteral("Koszty..."), [this] { bKosztyClick(); });
    pm->addSeparator();
    QMenu* lokale = pm->addMenu(QStringLiteral("Lokale"));
    WspPozycja(lokale, this, QStringLiteral("Przenieś lokale ze starego formatu"), [this] { Refill(); });
    WspPozycja(lokale, this, QStringLiteral("Dołącz do tej wspólnoty lokal, który nie jest przyporządkowany"),
               [this] { bDolaczLokalClick(); });
    sgW->PopupMenu = pm;
    sgW->OnClick = [this](QObject*) { RunHandler([this] { sgWClick(); }); };
    sgW->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    // counts drawn darkened, a debt in bold red
    sgW->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor& pismo, bool&, QFont& font) {
        if (kol == 4 || kol == 5 || kol == 6 || kol == 13 || kol == 20 || kol == 21)
            tlo = tlo.darker(108);
        auto* w = dynamic_cast<TWspolnota*>(obj);
        if (kol == 12 && !sel && w && w->Saldo() < Currency()) {
            pismo = QColor(203, 63, 26);
            font.setBold(true);
        }
    };
}

TeWspolnoty::~TeWspolnoty() { delete lista_; }

void TeWspolnoty::odswiezWiersz()
{
    // only the current row is made again; the list keeps its objects
    if (TWoxBaseObject* o = sgW->CurrentObject())
        o->SetFakeRow(nullptr);
    sgW->InvalidateGrid();
}

void TeWspolnoty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { Refill(); });
}

void TeWspolnoty::Refill()
{
    TWspolnota::WczytajListe(*lista_);
    WypelnijTabele(sgW, lista_, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* w = dynamic_cast<TWspolnota*>(obj);
                       if (!w)
                           return;
                       g->PutText(row, 1, w->REGON());
                       g->PutText(row, 2, w->NIP());
                       g->PutText(row, 3, w->Nazwa());
                       g->PutCurrency(row, 4, Currency::fromInt(w->IleBudynkow()), pfInteger);
                       g->PutCurrency(row, 5, Currency::fromInt(w->IleLokali()), pfInteger);
                       g->PutCurrency(row, 6, Currency::fromInt(w->IleOsob()), pfInteger);
                       g->PutCurrency(row, 7, Currency::fromInt(w->IleNaliczen()), pfInteger);
                       g->PutCurrency(row, 8, w->SumaNaliczen(), pfKwotaBezWaluty);
                       WspPutMiesiac(g, row, 9, w->OstatnieNaliczeniaZa());
                       g->PutCurrency(row, 10, Currency::fromInt(w->IleWplat()), pfInteger);
                       g->PutCurrency(row, 11, w->SumaWplat(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 12, w->Saldo(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 13, Currency::fromInt(w->IleLicznikow()), pfInteger);
                       g->PutCurrency(row, 14, Currency::fromInt(w->IleStawekZaMedia()), pfInteger);
                       g->PutCurrency(row, 15, w->StawkaZW(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 16, w->StawkaCW(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 17, w->StawkaScieki(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 18, w->StawkaCO(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 19, Currency::fromInt(w->IleStalychOplat()), pfInteger);
                       g->PutCurrency(row, 20, Currency::fromInt(w->IleFaktur()), pfInteger);
                       g->PutCurrency(row, 21, Currency::fromInt(w->IleDokumentow()), pfInteger);
                   },
                   this);
    auto* w = dynamic_cast<TWspolnota*>(sgW->CurrentObject());
    mWspolnota->setPlainText(w ? w->Informacje() : QString());
    bPrzeniesLokale->setVisible(w && w->IleStarychLokali() > 0);
}

TWspolnota* TeWspolnoty::Wybrana() const
{
    auto* w = dynamic_cast<TWspolnota*>(sgW->CurrentObject());
    WspWymagajWiersza(w != nullptr, QStringLiteral("wspólnotę"));
    return w;
}

void TeWspolnoty::sgWClick()
{
    auto* w = dynamic_cast<TWspolnota*>(sgW->CurrentObject());
    if (!w) {
        bPrzeniesLokale->setVisible(false);
        mWspolnota->clear();
        return;
    }
    if (w->PrzeniesFaktury())
        odswiezWiersz();
    // An undone move hands the community back as its file holds it: the list shows that one,
    // and the documents wait for the next choice.
    if (w->GetNieaktualny()) {
        Refill();
        return;
    }
    if (w->PrzeniesDokumenty())
        odswiezWiersz();
    if (w->GetNieaktualny()) {
        Refill();
        return;
    }
    mWspolnota->setPlainText(w->Informacje());
    bPrzeniesLokale->setVisible(w->IleStarychLokali() > 0);
}

void TeWspolnoty::bNowaClick()
{
    DodajIPokaz(sgW, BazaWspolnot(), new TWspolnota(), false);
    Refill();
}

void TeWspolnoty::bNowaNIPClick()
{
    TwoxFlexInputBoxResult r;
    woxInputBox(QStringLiteral("Nowa wspólnota według NIP"), QStringLiteral("Numer NIP"), QString(), QString(), QString(),
                QString(), QString(), QString(), 0, QString(), Currency(), QString(), false, QString(), false, QString(), false,
                r);
    if (!r.ok)
        return;
    NowaWedlugNIP(r.text1.trimmed());
}

void TeWspolnoty::NowaWedlugNIP(const QString& nip)
{
    DodajIPokaz(sgW, BazaWspolnot(), TWspolnota::CreateZNIP(nip), false);
    Refill();
}

void TeWspolnoty::bZmienClick()
{
    Wybrana();
    EdytujWybrany(sgW);
    Refill();
}

void TeWspolnoty::bStawkiMediaClick()
{
    Wybrana()->EdytujStawkiZaMedia();
    Refill();
}

void TeWspolnoty::bStawkiOplatClick()
{
    Wybrana()->EdytujStaleOplaty();
    Refill();
}

void TeWspolnoty::bFakturyClick() { TeWspolnota_Faktury::Pokaz(*Wybrana()); }
void TeWspolnoty::bDokumentyClick() { TeWspolnota_Dokumenty::Pokaz(*Wybrana()); }
void TeWspolnoty::bKosztyClick() { TeWspolnota_Koszty::Pokaz(*Wybrana()); }

// The charges and meters windows come with their own issue; until then the registry says so.
void TeWspolnoty::otworzOkno(const QString& klasa)
{
    Wybrana();
    if (!FormaKlasy(klasa)) {
        BrakOkna(klasa);
        return;
    }
    UruchomOkno(klasa);
}

void TeWspolnoty::bDolaczLokalClick()
{
    TWspolnota* w = Wybrana();
    TWoxStrings wolne;
    TBazaX1* b = BazaLokali();
    for (int i = 0; i < b->Count(); ++i) {
        auto* l = dynamic_cast<TLokal*>(b->GetItem(i));
        if (l && !l->GetUsuniety() && !l->GetWspolnota())
            wolne.AddObject(l->GetZnacznikText(), l);
    }
    auto* l = dynamic_cast<TLokal*>(
        WybierzObiekt(&wolne, w->Nazwa(), QStringLiteral("Wybierz lokal, który chcesz przyporządkować do tej wspólnoty"), nullptr));
    if (!l)
        AbortMsg();
    l->SetWspolnota(w);
    odswiezWiersz();
}
