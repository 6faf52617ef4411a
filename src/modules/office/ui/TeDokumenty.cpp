#include "modules/office/ui/TeDokumenty.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxNotyKsiegowe.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/ui/woxOknaBiura.h"
#include "modules/office/wox_dm_polisy.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "shell/woxUstawienia.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxMenuDat.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

const char* const dokZakladki[] = {"Dokumenty", "Noty korygujące", "Polecenia księgowania", "Zamówienia ogólne",
                                   "Polisy ubezpieczeniowe"};
// One record of each kind, as the column "typ" names it (the user sees no class names).
const char* const dokTypy[] = {"Dokument", "Nota korygująca", "Polecenie księgowania", "Zamówienie ogólne", "Polisa"};

TBazaX1* dokBazaRodzaju(int rodzaj)
{
    switch (rodzaj) {
    case 0: return BazaDokumentow();
    case 1: return BazaNotKorygujacych();
    case 2: return BazaPolecenKsiegowania();
    case 3: return BazaZamowienOgolnych();
    default: return BazaPolis();
    }
}

bool dokMaZywy(TBazaX1* b)
{
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* o = b->GetItem(i); o && !o->GetUsuniety())
            return true;
    return false;
}

} // namespace

// ---- Document window ----

TeDokument::TeDokument(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dokument"));
    resize(860, 600);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    auto* pola = new QFormLayout;
    eNumer = new QLineEdit(this);
    eNumer->setObjectName(QStringLiteral("eNumer"));
    pola->addRow(QStringLiteral("Numer:"), eNumer);
    eData = new TwoxDateEdit(this);
    eData->setObjectName(QStringLiteral("eData"));
    eData->Loaded();
    pola->addRow(QStringLiteral("Data"), eData);
    eNazwa = new QLineEdit(this);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    pola->addRow(QStringLiteral("Nazwa:"), eNazwa);
    lewa->addLayout(pola);
    lewa->addWidget(new QLabel(QStringLiteral("Treść dokumentu"), this));
    eTresc = new QPlainTextEdit(this);
    eTresc->setObjectName(QStringLiteral("eTresc"));
    // the document's text is written in the face the settings give for document texts
    if (auto* u = dynamic_cast<TUstawienia*>(Ustawienia()))
        if (const TCzcionkaDruku* f = u->GetCzcionkaTekstu())
            eTresc->setFont(f->Font);
    lewa->addWidget(eTresc, 1);
    uklad->addLayout(lewa, 3);

    auto* prawa = new QVBoxLayout;
    cbPismo = new QCheckBox(QStringLiteral("pismo na stronie adresowej"), this);
    cbPismo->setObjectName(QStringLiteral("cbPismo"));
    cbAnulowany = new QCheckBox(QStringLiteral("anulowano"), this);
    cbAnulowany->setObjectName(QStringLiteral("cbAnulowany"));
    cbZatwierdzony = new QCheckBox(QStringLiteral("zatwierdzono"), this);
    cbZatwierdzony->setObjectName(QStringLiteral("cbZatwierdzony"));
    prawa->addWidget(cbPismo);
    prawa->addWidget(cbAnulowany);
    prawa->addWidget(cbZatwierdzony);
    prawa->addWidget(new QLabel(QStringLiteral("Dopisek nad adresem:"), this));
    eDopisekNadAdresem = new QLineEdit(this);
    eDopisekNadAdresem->setObjectName(QStringLiteral("eDopisekNadAdresem"));
    prawa->addWidget(eDopisekNadAdresem);
    prawa->addWidget(new QLabel(QStringLiteral("Dopisek obok okienka adresowego:"), this));
    eDopisekKoloOkienka = new QLineEdit(this);
    eDopisekKoloOkienka->setObjectName(QStringLiteral("eDopisekKoloOkienka"));
    prawa->addWidget(eDopisekKoloOkienka);
    // the panel heads itself "Dane kontrahenta:"
    lbKontrahent = new TWoxPanelDane(this);
    lbKontrahent->setObjectName(QStringLiteral("lbKontrahent"));
    prawa->addWidget(lbKontrahent, 1);
    auto* dol = new QHBoxLayout;
    auto* bPodglad = new QPushButton(QStringLiteral("Podgląd wydruku"), this);
    bPodglad->setObjectName(QStringLiteral("bPodglad"));
    auto* bZalaczniki = new QPushButton(QStringLiteral("Załączniki"), this);
    bZalaczniki->setObjectName(QStringLiteral("bZalaczniki"));
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    dol->addWidget(bPodglad);
    dol->addWidget(bZalaczniki);
    dol->addStretch(1);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 2);

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(bPodglad, &QPushButton::clicked, this, [this] { RunHandler([this] { bPodgladClick(); }); });
    connect(bZalaczniki, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (dokument_)
                dokument_->PokazZalaczniki();
        });
    });
}

void TeDokument::Wczytaj(TDokument* d)
{
    dokument_ = d;
    eNumer->setText(d->Numer());
    eData->SetDate(std::floor(d->Data()));
    eNazwa->setText(d->Nazwa());
    cbPismo->setChecked(!IsDaneEmpty(d->Odbiorca()));
    cbAnulowany->setChecked(d->Anulowany());
    cbZatwierdzony->setChecked(d->Zatwierdzony());
    eDopisekNadAdresem->setText(d->DopisekNadAdresem());
    eDopisekKoloOkienka->setText(d->DopisekKoloOkienka());
    lbKontrahent->SetDane(d->Odbiorca());
    eTresc->setPlainText(d->Tresc());
}

void TeDokument::Zapisz()
{
    dokument_->SetAnulowany(cbAnulowany->isChecked());
    dokument_->SetZatwierdzony(cbZatwierdzony->isChecked());
    dokument_->SetNazwa(eNazwa->text());
    dokument_->SetTresc(eTresc->toPlainText());
    dokument_->SetNumer(eNumer->text());
    dokument_->SetData(eData->GetDate());
    if (lbKontrahent->Dane())
        dokument_->SetOdbiorca(lbKontrahent->Dane());
    dokument_->SetDopisekKoloOkienka(eDopisekKoloOkienka->text());
    dokument_->SetDopisekNadAdresem(eDopisekNadAdresem->text());
}

void TeDokument::bGotoweClick()
{
    Zapisz();
    accept();
}

void TeDokument::bPodgladClick()
{
    Zapisz();
    dokument_->DrukujRoboczy();
}

bool EdytujDokument(TDokument& dokument)
{
    TeDokument w(TwoxForm::MainForm);
    w.Wczytaj(&dokument);
    return w.exec() == QDialog::Accepted;
}

// ---- Module window ----

std::function<QString()> TeDokumenty::TekstFiltru;
std::function<TDateTime()> TeDokumenty::DataOd;
std::function<TDateTime()> TeDokumenty::DataDo;

TeDokumenty::TeDokumenty(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dokumenty"));
    resize(1000, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    auto przycisk = [&](const QString& napis, const char* nazwa, std::function<void()> akcja) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        connect(b, &QPushButton::clicked, this, [akcja] { RunHandler(akcja); });
        pasek->addWidget(b);
        return b;
    };
    bDokument = przycisk(QStringLiteral("Dokument"), "bDokument", [this] { bNowyDokumentClick(); });
    bPolecenie = przycisk(QStringLiteral("Polecenie księgowania"), "bPolecenie", [this] { bPolecenieClick(); });
    bPolisa = przycisk(QStringLiteral("Polisa"), "bPolisa", [this] { bPolisaClick(); });
    bPolisy = przycisk(QStringLiteral("Polisy"), "bPolisy", [] { UruchomOkno(QStringLiteral("TePolisy")); });
    bNoty = przycisk(QStringLiteral("Noty korygujące"), "bNoty", [] { UruchomOkno(QStringLiteral("TeNotyKorygujace")); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    uklad->addWidget(tc);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(7);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("typ"), QStringLiteral("numer"), QStringLiteral("data"),
                          QStringLiteral("klient"), QStringLiteral("treść"), QStringLiteral("kwota")});
    const int szer[] = {32, 140, 110, 80, 220, 260, 90};
    for (int i = 0; i < 7; ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = {}) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        if (akcja)
            connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        else
            a->setEnabled(false);
    };
    pozycja(QStringLiteral("Nowy dokument"), [this] { bNowyDokumentClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Potwierdzenie salda"), [] { UruchomOkno(QStringLiteral("TePotwierdzenieSalda")); });
    pozycja(QStringLiteral("Nota obciążeniowa"), {});
    pozycja(QStringLiteral("Polecenie księgowania"), [this] { bPolecenieClick(); });
    pozycja(QStringLiteral("Nota księgowa"), {});
    pozycja(QStringLiteral("Nota odsetkowa lub wezwanie"), {});
    pozycja(QStringLiteral("Polisa"), [this] { bPolisaClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Edycja..."), [this] { WymagajWiersza(sg, QStringLiteral("dokument")); EdytujWybrany(sg); Refill(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pozycja(QStringLiteral("Usuń"), [this] { UsunZaznaczone(sg, true); Refill(); }, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj"), [this] { WymagajWiersza(sg, QStringLiteral("dokument")); sg->PrintSelected(); });
    pozycja(QStringLiteral("Drukuj wykaz"), [this] { DrukujTabele(sg, tc->tabText(tc->currentIndex()), 1); },
            QKeySequence(Qt::CTRL | Qt::Key_P));
    pm->addSeparator();
    pozycja(QStringLiteral("Noty korygujące... »"), [] { UruchomOkno(QStringLiteral("TeNotyKorygujace")); });
    sg->PopupMenu = pm;
    // the list's print, PDF, mail and list labels, bound to the grid and its menu, with the
    // period labels choosing what the list shows
    panelGrida = TWoxPanelGrida::NadListe(this, uklad, sg, pm);
    panelGrida->SetDatyDozwolone({tzRok, tzKwartal, tzMiesiac, tzTydzien, tzDzien, tzInnaData, tzWszystko});
    TwoxLabelTypeSet etykiety = TWoxPanelGrida::kDefaultLabelTypeSet;
    for (TwoxLabelType t : {ltData, ltWczesniej, ltPozniej})
        etykiety.Include(t);
    panelGrida->SetLabelTypeSet(etykiety);
    panelGrida->SetDatyTyp(tzInnaData);
    panelGrida->OnFiltruj = [this](TwoxLabelPanel*) {
        if (!okresZBelki_ && pokazany_)
            RunHandler([this] { Refill(); });
    };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); Refill(); }); };
    connect(tc, &QTabBar::currentChanged, this, [this] {
        if (!wypelniam_)
            RunHandler([this] { Refill(); });
    });
}

void TeDokumenty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeDokumenty::ustawZakladki()
{
    // kinds 2..4 only while their store holds a record
    QList<int> rodzaje{0, 1};
    for (int r = 2; r <= 4; ++r)
        if (dokMaZywy(dokBazaRodzaju(r)))
            rodzaje << r;
    if (rodzaje == rodzaje_ && tc->count() == rodzaje.size() + 1)
        return;
    const int byl = Rodzaj();
    wypelniam_ = true;
    while (tc->count() > 0)
        tc->removeTab(0);
    tc->addTab(QStringLiteral("Wszystkie"));
    for (int r : rodzaje)
        tc->addTab(QString::fromUtf8(dokZakladki[r]));
    rodzaje_ = rodzaje;
    const int indeks = byl < 0 ? 0 : int(rodzaje_.indexOf(byl)) + 1;
    tc->setCurrentIndex(qMax(0, indeks));
    wypelniam_ = false;
}

int TeDokumenty::Rodzaj() const
{
    const int i = tc->currentIndex();
    return i <= 0 || i > rodzaje_.size() ? -1 : rodzaje_[i - 1];
}

QStringList TeDokumenty::Zakladki() const
{
    QStringList t;
    for (int i = 0; i < tc->count(); ++i)
        t << tc->tabText(i);
    return t;
}

void TeDokumenty::Refill()
{
    if (!pokazany_)
        return;
    ustawZakladki();
    const int rodzaj = Rodzaj();
    bDokument->setVisible(rodzaj == 0);
    bPolecenie->setVisible(rodzaj == 2);
    bPolisa->setVisible(rodzaj == 4);
    bPolisy->setVisible(rodzaj == 4 || dokMaZywy(BazaPolis()));
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    auto* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
    const TDateTime glOd = DataOd ? DataOd() : belka ? belka->GetDataOd() : 0;
    const TDateTime glDo = DataDo ? DataDo() : belka ? belka->GetDataDo() : 0;
    // The list shows the panel's period; when the main bar moves, the panel takes its period.
    if (TWoxMenuDat* okres = panelGrida->ExistingPeriodMenu(); okres && (glOd != glownyOd_ || glDo != glownyDo_)) {
        glownyOd_ = glOd;
        glownyDo_ = glDo;
        okresZBelki_ = true;
        okres->SetTyp(tzInnaData);
        okres->SetD1(glOd);
        okres->SetD2(glDo);
        okresZBelki_ = false;
    }
    const TDateTime od = panelGrida->ExistingPeriodMenu() ? panelGrida->GetDataOd() : glOd;
    const TDateTime doDnia = panelGrida->ExistingPeriodMenu() ? panelGrida->GetDataDo() : glDo;
    TwoxTempList lista;
    QHash<const T_WoxBaseObject*, int> rodzajWiersza;
    for (int r : rodzaje_)
        if (rodzaj < 0 || r == rodzaj) {
            const int przed = lista.Count();
            TWoxCommonObject::WybierzZBazy(*dokBazaRodzaju(r), lista, filtr, false, od, doDnia);
            for (int i = przed; i < lista.Count(); ++i)
                rodzajWiersza.insert(lista.GetItem(i), r);
        }
    WypelnijTabele(sg, &lista, 0, false,
                   [rodzajWiersza](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       if (!obj)
                           return;
                       TIndeks* ix = obj->GetIndeks();
                       if (!ix)
                           return;
                       const int r = rodzajWiersza.value(obj, -1);
                       g->PutText(row, 1, r >= 0 && r < int(std::size(dokTypy)) ? QString::fromUtf8(dokTypy[r]) : QString());
                       g->PutText(row, 2, ix->Numer);
                       g->PutDate(row, 3, ix->Data);
                       g->PutText(row, 4, SafeDaneText(dynamic_cast<TDane*>(obj->GetOdbiorca()), 1));
                       g->PutText(row, 5, ix->Tytul);
                       g->PutCurrency(row, 6, ix->Kwota, pfCurrency);
                   },
                   this);
}

void TeDokumenty::bNowyDokumentClick()
{
    DodajIPokaz(sg, BazaDokumentow(), new TDokument(), false);
    Refill();
}

void TeDokumenty::bPolecenieClick()
{
    DodajIPokaz(sg, BazaPolecenKsiegowania(), new TPolecenieKsiegowania(), false);
    Refill();
}

void TeDokumenty::bPolisaClick()
{
    DodajIPokaz(sg, BazaPolis(), new TPolisa(), false);
    Refill();
}
