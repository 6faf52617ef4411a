#include "warehouse/ui/TeTowary_Wybierz.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxLiczby.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxHandlers.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Option "/Magazyn/Towary/Wyświetlanie/Tylko dostępne[]".
constexpr int opcjaTylkoDostepne = 93;
constexpr int rolaTowaru = Qt::UserRole + 1;

} // namespace

TeTowary_Wybierz::TeTowary_Wybierz(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz towary i usługi"));
    auto* l = new QVBoxLayout(this);
    ts = new QTabBar(this);
    l->addWidget(ts);
    auto* filtry = new QHBoxLayout();
    l->addLayout(filtry);
    eFiltr = new QLineEdit(this);
    eFiltr->setPlaceholderText(QStringLiteral("filtr"));
    filtry->addWidget(eFiltr);
    tcCo = new QTabBar(this);
    for (const char* t : {"wszystko", "tylko towary", "tylko towary dostępne", "tylko usługi"})
        tcCo->addTab(QString::fromUtf8(t));
    filtry->addWidget(tcCo);
    tsLitery = new QTabBar(this);
    for (const QString& t : LiteryWyboru())
        tsLitery->addTab(t);
    tsLitery->setExpanding(false);
    l->addWidget(tsLitery);
    auto* srodek = new QHBoxLayout();
    l->addLayout(srodek, 1);
    sg = new QTableWidget(0, 6, this);
    sg->setHorizontalHeaderLabels({QStringLiteral("kod"), QStringLiteral("indeks"), QStringLiteral("nazwa"),
                                   QStringLiteral("jm"), QStringLiteral("cena"), QStringLiteral("stan")});
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->verticalHeader()->setVisible(false);
    srodek->addWidget(sg, 3);
    auto* prawa = new QVBoxLayout();
    srodek->addLayout(prawa, 1);
    lista = new QListWidget(this);
    prawa->addWidget(lista);
    mProps = new QPlainTextEdit(this);
    mProps->setReadOnly(true);
    prawa->addWidget(mProps);
    lbWybrano = new QLabel(QStringLiteral("Wybierz pozycję z bazy i naciśnij Wybierz. Kliknij dwukrotnie, aby dodać "
                                          "pozycje do listy i wstawić całą listę."),
                           this);
    lbWybrano->setWordWrap(true);
    l->addWidget(lbWybrano);
    bGotowe = new QPushButton(QStringLiteral("Wybierz!"), this);
    bGotowe->setDefault(true);
    l->addWidget(bGotowe);

    connect(eFiltr, &QLineEdit::textChanged, this, [this] { Refiff(); });
    connect(tcCo, &QTabBar::currentChanged, this, [this] { Refiff(); });
    connect(tsLitery, &QTabBar::currentChanged, this, [this] { Refiff(); });
    connect(ts, &QTabBar::currentChanged, this, [this] { Refiff(); });
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this](int r) { RunHandler([this, r] { DodajWiersz(r); }); });
    connect(sg, &QTableWidget::currentCellChanged, this, [this](int r) {
        TTowar* t = TowarWiersza(r);
        mProps->setPlainText(t ? t->DisplayLines().join(QLatin1Char('\n')) : QString());
    });
    connect(lista, &QListWidget::itemChanged, this, [this] { PoliczZaznaczone(); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    pm = new QMenu(this);
    pm->addAction(QStringLiteral("Nowy towar..."), this, [this] { RunHandler([this] { NowaPozycja(false); }); });
    pm->addAction(QStringLiteral("Nowa usługa..."), this, [this] { RunHandler([this] { NowaPozycja(true); }); });
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(sg->viewport()->mapToGlobal(p)); });
}

void TeTowary_Wybierz::NowaPozycja(bool usluga)
{
    TBazaX1* baza = biezacyMagazyn();
    if (!baza)
        baza = BazaTowarow();
    TTowar* t = usluga ? new TUsluga() : new TTowar();
    if (!usluga)
        t->SetStawkaVAT(Currency::fromInt(23));
    if (!DodajIPokaz(nullptr, baza, t, false))
        return;
    Refiff();
    for (int r = 0; r < wiersze_.size(); ++r)
        if (wiersze_[r] == t)
            sg->setCurrentCell(r, 0);
}

void TeTowary_Wybierz::Ustaw(TWoxBaseObject* dokument, int tryb, bool pojedynczy)
{
    dokument_ = dokument;
    tryb_ = tryb;
    pojedynczy_ = pojedynczy;
}

void TeTowary_Wybierz::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!pokazany_)
        FormShow();
}

void TeTowary_Wybierz::FormShow()
{
    wypelniam_ = true;
    // the tabs under the captions of the warehouse list, each for its store
    const TWoxStrings& lista = ListaMagazynow(true);
    magazyny_.clear();
    while (ts->count() > 0)
        ts->removeTab(0);
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* b = dynamic_cast<TBazaX1*>(lista.Objects(i))) {
            magazyny_ << b;
            ts->addTab(lista.Strings(i));
        }
    tryb_ = TrybWyboruDla(tryb_, dokument_, OpcjaFlaga(opcjaTylkoDostepne));
    tcCo->setCurrentIndex(tryb_ >= 0 && tryb_ <= 3 ? tryb_ : 0);
    if (auto* f = dynamic_cast<TFaktura*>(dokument_); f && f->GetNumerowanie())
        setWindowTitle(QStringLiteral("Wybierz towary i usługi · ") + f->NazwaDokumentu());
    wypelniam_ = false;
    pokazany_ = true;
    Refiff();
}

TBazaX1* TeTowary_Wybierz::biezacyMagazyn() const
{
    const int i = ts->currentIndex();
    return i >= 0 && i < magazyny_.size() ? magazyny_[i] : BazaTowarow();
}

TTowar* TeTowary_Wybierz::TowarWiersza(int wiersz) const { return wiersz >= 0 && wiersz < wiersze_.size() ? wiersze_[wiersz] : nullptr; }

void TeTowary_Wybierz::Refiff()
{
    if (!pokazany_ || wypelniam_)
        return;
    wypelniam_ = true;
    const QString filtr = eFiltr->text();
    if (!filtr.isEmpty())
        tsLitery->setCurrentIndex(LiteryWyboru().indexOf(LiteraFiltruTowarow(filtr)));
    else if (!poprzedniFiltr_.isEmpty())
        tsLitery->setCurrentIndex(0);
    poprzedniFiltr_ = filtr;
    const QString litera = tsLitery->tabText(tsLitery->currentIndex());
    wiersze_ = TowaryDoWyboru(biezacyMagazyn(), tcCo->currentIndex(), filtr, litera);
    sg->setRowCount(int(wiersze_.size()));
    auto* f = dynamic_cast<TWlascicielPozycji*>(dokument_);
    for (int i = 0; i < wiersze_.size(); ++i) {
        TTowar* t = wiersze_[i];
        const QStringList teksty {t->EANstr(), t->Indeks(), t->Nazwa(), t->jm(), CurrMinDotText(t->CenaWgTypuCeny(f)),
                                  StanTowaruTekst(*t)};
        for (int k = 0; k < teksty.size(); ++k) {
            auto* it = new QTableWidgetItem(teksty[k]);
            if (t->Usluga())
                it->setBackground(QColor(0xE0, 0xEA, 0xB5));   // 11922144: service rows
            if (k == 5 && !t->Usluga() && t->Ilosc() < t->StanMinimum()) {
                it->setBackground(QColor(0xCB, 0x3F, 0x1A));   // 1720267: below the minimum
                it->setForeground(Qt::white);
                QFont font = it->font();
                font.setBold(true);
                it->setFont(font);
            }
            sg->setItem(i, k, it);
        }
    }
    wypelniam_ = false;
}

void TeTowary_Wybierz::DodajWiersz(int wiersz)
{
    TTowar* t = TowarWiersza(wiersz);
    if (!t)
        return;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(rolaTowaru).value<void*>() == t) {
            MsgInfoJoin({QStringLiteral("Ten towar już został dodany do listy!")});
            return;
        }
    auto* it = new QListWidgetItem(t->Nazwa(), lista);
    it->setData(rolaTowaru, QVariant::fromValue<void*>(t));
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
    PoliczZaznaczone();
    if (pojedynczy_)
        accept();
}

void TeTowary_Wybierz::PoliczZaznaczone()
{
    int towary = 0, uslugi = 0;
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* it = lista->item(i);
        if (it->checkState() != Qt::Checked)
            continue;
        auto* t = static_cast<TTowar*>(it->data(rolaTowaru).value<void*>());
        (t && t->Usluga() ? uslugi : towary)++;
    }
    lbWybrano->setText(OpisWybranychTowarow(towary, uslugi));
}

QVector<TTowar*> TeTowary_Wybierz::Zaznaczone() const
{
    QVector<TTowar*> w;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            w << static_cast<TTowar*>(lista->item(i)->data(rolaTowaru).value<void*>());
    return w;
}

void TeTowary_Wybierz::bGotoweClick()
{
    if (lista->count() == 0 && TowarWiersza(sg->currentRow())) {
        const bool byl = pojedynczy_;
        pojedynczy_ = false;
        DodajWiersz(sg->currentRow());
        pojedynczy_ = byl;
    }
    accept();
}

QVector<TTowar*> WybierzTowary(TWoxBaseObject* dokument, int tryb, bool& ok)
{
    TeTowary_Wybierz okno;
    okno.Ustaw(dokument, tryb, false);
    ok = okno.exec() == QDialog::Accepted;
    return ok ? okno.Zaznaczone() : QVector<TTowar*>();
}

void ZarejestrujOknoWyboruTowarow() {}
