#include "shell/ui/Tozsamosc_Wybierz.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "shell/ui/Tozsamosc.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Runs a handler of the window: a refusal has shown its box, a cancel is silent.
template <class F> void bezpiecznieWybor(F&& f)
{
    try {
        f();
    } catch (const EAbort&) {
    }
}

} // namespace

TeTozsamosc_Wybierz::TeTozsamosc_Wybierz(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz tożsamość"));
    SetBorderWidth(16);
    resize(917, 559);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc);

    auto* tsTozsamosci = new QWidget(pc);
    auto* u1 = new QVBoxLayout(tsTozsamosci);
    lbInfo = new QLabel(QStringLiteral("nazwa tożsamości\nnip - firma\nrozmiar - data - inne informacje"), tsTozsamosci);
    lbInfo->setWordWrap(true);
    lbInfo->setStyleSheet(QStringLiteral("background-color: rgb(242, 242, 242);"));
    u1->addWidget(lbInfo);
    auto* pasek = new QHBoxLayout;
    eFiltr = new QLineEdit(tsTozsamosci);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    cbUkryjStarsze = new QCheckBox(QStringLiteral("ukryj dawno nieużywane"), tsTozsamosci);
    pasek->addWidget(eFiltr, 1);
    pasek->addWidget(cbUkryjStarsze);
    u1->addLayout(pasek);
    sg = new QTableWidget(0, 6, tsTozsamosci);
    sg->setHorizontalHeaderLabels({QStringLiteral("lp"), QStringLiteral("nip"), QStringLiteral("nazwa"), QStringLiteral("używana"),
                                   QStringLiteral("kiedy"), QStringLiteral("rozmiar")});
    const int szerokosci[] = {32, 40, 595, 80, 56, 72};
    for (int i = 0; i < 6; ++i)
        sg->setColumnWidth(i, szerokosci[i]);
    sg->verticalHeader()->setVisible(false);
    sg->verticalHeader()->setDefaultSectionSize(31);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->setAlternatingRowColors(true);
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    u1->addWidget(sg, 1);
    bGotowe = new QPushButton(QStringLiteral("Wybierz tę tożsamość"), tsTozsamosci);
    bGotowe->setDefault(true);
    u1->addWidget(bGotowe, 0, Qt::AlignRight);
    pc->addTab(tsTozsamosci, QStringLiteral("Twoje tożsamości"));

    auto* tsWiecej = new QWidget(pc);
    auto* u2 = new QVBoxLayout(tsWiecej);
    auto* wstep = new QLabel(QStringLiteral("<b>Dopiero zaczynasz pracę?</b><br>Utwórz nową, pustą tożsamość. Każda tożsamość "
                                            "jest niezależna i przechowuje dane jednej firmy."),
                             tsWiecej);
    wstep->setWordWrap(true);
    u2->addWidget(wstep);
    bNowaTozsamosc = new QPushButton(QStringLiteral("Utwórz nową tożsamość"), tsWiecej);
    u2->addWidget(bNowaTozsamosc, 0, Qt::AlignLeft);
    auto* pomoc = new QLabel(QStringLiteral("Odpowiedzi na najczęstsze pytania znajdziesz w bazie wiedzy programu, a w razie "
                                            "kłopotów skontaktuj się z naszym wsparciem."),
                             tsWiecej);
    pomoc->setAlignment(Qt::AlignCenter);
    pomoc->setWordWrap(true);
    u2->addWidget(pomoc);
    auto* nieWidzisz = new QLabel(QStringLiteral("Nie widzisz danych, które miałeś wcześniej? Być może są w innym folderze "
                                                 "przechowywania: wybierz ten folder z menu narzędzi."),
                                  tsWiecej);
    nieWidzisz->setWordWrap(true);
    u2->addWidget(nieWidzisz);
    lbFolderPrzechowywania = new QLabel(tsWiecej);
    lbFolderPrzechowywania->setWordWrap(true);
    u2->addWidget(lbFolderPrzechowywania);
    auto* narzedzia = new QPushButton(QStringLiteral("Narzędzia"), tsWiecej);
    u2->addWidget(narzedzia, 0, Qt::AlignLeft);
    u2->addStretch(1);
    pc->addTab(tsWiecej, QStringLiteral("Więcej opcji"));

    pm = new QMenu(this);
    pm->addAction(QStringLiteral("Utwórz nową tożsamość..."), this, [this] { bezpiecznieWybor([this] { Dodajnowtosamo1Click(); }); });
    QMenu* wiecej = pm->addMenu(QStringLiteral("Więcej"));
    wiecej->addAction(QStringLiteral("Wybierz inny folder przechowywania"), this,
                      [this] { bezpiecznieWybor([this] { Wybierzinnyfolderprzechowywania1Click(); }); });
    QAction* usun = wiecej->addAction(QStringLiteral("Usuń wybraną tożsamość"), this,
                                      [this] { bezpiecznieWybor([this] { Ukryjwybrantosamo1Click(); }); });
    usun->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    addAction(usun);
    narzedzia->setMenu(pm);

    connect(eFiltr, &QLineEdit::textChanged, this, [this] { eFiltrChange(); });
    connect(cbUkryjStarsze, &QCheckBox::clicked, this, [this] { cbUkryjStarszeClick(); });
    connect(sg, &QTableWidget::itemSelectionChanged, this, [this] { sgClick(); });
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this] { bezpiecznieWybor([this] { bGotoweClick(); }); });
    connect(sg, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(sg->viewport()->mapToGlobal(p)); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { bezpiecznieWybor([this] { bGotoweClick(); }); });
    connect(bNowaTozsamosc, &QPushButton::clicked, this, [this] { bezpiecznieWybor([this] { Dodajnowtosamo1Click(); }); });
    OnShow = [](TwoxForm* f) { static_cast<TeTozsamosc_Wybierz*>(f)->FormShow(); };
}

void TeTozsamosc_Wybierz::FormShow()
{
    PokazFolderPrzechowywania();
    OdswiezTozsamosci();
    FiltrujIWypelnij();
    if (IleTozsamosci() == 0)
        pc->setCurrentIndex(1);
    pokazane_ = true;
}

void TeTozsamosc_Wybierz::PokazFolderPrzechowywania()
{
    const QString folder = WoxApplication()->FolderPrzechowywania();
    lbFolderPrzechowywania->setText(QStringLiteral("Folder przechowywania: <b>") + folder.toHtmlEscaped()
                                    + QStringLiteral("</b> (folder)"));
}

void TeTozsamosc_Wybierz::OdswiezTozsamosci()
{
    lista_.clear();
    SzukajTozsamosci();
}

void TeTozsamosc_Wybierz::FiltrujIWypelnij()
{
    lista_ = FiltrujTozsamosci(eFiltr->text(), cbUkryjStarsze->isChecked());
    sg->setRowCount(0);
    sg->setRowCount(int(lista_.size()));
    int domyslny = -1;
    for (int r = 0; r < lista_.size(); ++r) {
        TTozsamosc* t = lista_[r];
        const TDateTime uzywana = t->Uzywana();
        const QStringList komorki{QString::number(r + 1), t->NIP(), t->OpisDoListy(),
                                  uzywana > 0 ? FormatDatePL(QStringLiteral("yyyy-mm-dd"), uzywana) : QString(),
                                  uzywana > 0 ? ElapsedText(0, uzywana) : QString(), SizeText(0, QChar(), t->Rozmiar())};
        const bool wyrozniona = t->Biezaca() || t->Domyslna();
        for (int c = 0; c < komorki.size(); ++c) {
            auto* it = new QTableWidgetItem(komorki[c]);
            QFont f = it->font();
            f.setBold(((c == 1 || c == 2) && wyrozniona) || (c == 3 && t->OstatnioUzywana()));
            it->setFont(f);
            if (wyrozniona)
                it->setBackground(QColor(224, 234, 181));
            sg->setItem(r, c, it);
        }
        if (t->Domyslna())
            domyslny = r;
    }
    if (domyslny >= 0)
        sg->selectRow(domyslny);
    sgClick();
}

TTozsamosc* TeTozsamosc_Wybierz::WybranaTozsamosc() const
{
    const int r = sg->currentRow();
    const auto zaznaczone = sg->selectionModel() ? sg->selectionModel()->selectedRows() : QModelIndexList();
    if (zaznaczone.isEmpty() || r < 0 || r >= lista_.size())
        return nullptr;
    return lista_[r];
}

void TeTozsamosc_Wybierz::eFiltrChange() { FiltrujIWypelnij(); }

void TeTozsamosc_Wybierz::cbUkryjStarszeClick()
{
    if (pokazane_)
        FiltrujIWypelnij();
}

void TeTozsamosc_Wybierz::sgClick()
{
    TTozsamosc* t = WybranaTozsamosc();
    if (!t) {
        lbInfo->setText(QStringLiteral("Miałeś już wcześniej dane programu w innym miejscu przechowywania? Przejdź na zakładkę "
                                       "Więcej opcji, aby je odszukać."));
        return;
    }
    lbInfo->setText(t->Nazwa() + QLatin1Char('\n') + t->NIP() + QLatin1Char(' ') + t->Firma() + QLatin1Char('\n') + t->Cechy());
}

void TeTozsamosc_Wybierz::bGotoweClick()
{
    if (!WybranaTozsamosc())
        MsgErrorAbort(QStringLiteral("Wybierz jakąś tożsamość!"));
    accept();
}

void TeTozsamosc_Wybierz::Dodajnowtosamo1Click()
{
    NowaTozsamoscDialog();
    OdswiezTozsamosci();
    pc->setCurrentIndex(0);
    FiltrujIWypelnij();
}

void TeTozsamosc_Wybierz::Ukryjwybrantosamo1Click()
{
    UsunTozsamoscZListy(WybranaTozsamosc());
    lista_.clear();
    FiltrujIWypelnij();
}

void TeTozsamosc_Wybierz::Wybierzinnyfolderprzechowywania1Click()
{
    QString wybrany;
    SelectFolder(WoxApplication()->FolderPrzechowywania(), QStringLiteral("Wybierz nowy folder przechowywania tożsamości"), wybrany);
    ZmienFolderPrzechowywania(wybrany);
    PokazFolderPrzechowywania();
    pc->setCurrentIndex(0);
    FiltrujIWypelnij();
}

bool WybierzTozsamoscDialog()
{
    TeTozsamosc_Wybierz okno;
    if (okno.exec() != QDialog::Accepted)
        return false;
    if (TTozsamosc* t = okno.WybranaTozsamosc())
        WoxApplication()->SetNazwaTozsamosci(t->Nazwa());
    return true;
}
