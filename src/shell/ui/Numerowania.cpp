#include "shell/ui/Numerowania.h"

#include "core/woxDefs.h"
#include "core/woxObjectList.h"
#include "shell/woxNumerowania.h"
#include "shell/woxNumerowanieFormat.h"
#include "store/woxNumerowanie.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

int pakietNumerowania(const QString& regId)
{
    for (const TOpisNumerowania& o : OpisyNumerowan())
        if (o.RegID == regId)
            return o.Ruviro;
    return 0;
}

} // namespace

TeNumerowania::TeNumerowania(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Numerowanie i ceny dla dokumentów"));
    SetBorderWidth(8);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    auto* zmien = new QPushButton(QStringLiteral("Zmień"), this);
    zmien->setStyleSheet(QStringLiteral("background-color: rgb(185, 208, 91);"));
    pasek->addWidget(zmien);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    sgN = new QTableWidget(0, 9, this);
    sgN->setHorizontalHeaderLabels({QStringLiteral("Lp"), QStringLiteral("ID"), QStringLiteral("Ruviro"), QStringLiteral("Opis"),
                                    QStringLiteral("Prefiks"), QStringLiteral("Wzorzec"), QStringLiteral("Sufiks"),
                                    QStringLiteral("Numer bieżący"), QStringLiteral("Typ ceny")});
    const int szerokosci[] = {32, 32, 56, 908, 64, 72, 56, 112, 72};
    for (int i = 0; i < 9; ++i)
        sgN->setColumnWidth(i, szerokosci[i]);
    sgN->verticalHeader()->setVisible(false);
    sgN->verticalHeader()->setDefaultSectionSize(31);
    sgN->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgN->setAlternatingRowColors(true);
    sgN->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* akcja = new QAction(QStringLiteral("Zmień"), sgN);
    akcja->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    sgN->addAction(akcja);
    sgN->addAction(new QAction(QStringLiteral("Pokaż kolejny numer"), sgN));
    uklad->addWidget(sgN, 1);
    auto edytuj = [this] {
        try {
            sgNDblClick();
        } catch (const EAbort&) {
        }
    };
    connect(zmien, &QPushButton::clicked, this, edytuj);
    connect(akcja, &QAction::triggered, this, edytuj);
    connect(sgN, &QTableWidget::cellDoubleClicked, this, edytuj);
    OnShow = [](TwoxForm* f) { static_cast<TeNumerowania*>(f)->FormShow(); };
}

void TeNumerowania::FormShow() { WypelnijNumerowania(); }

void TeNumerowania::WypelnijNumerowania()
{
    lista_.clear();
    TwoxObjectList& wszystkie = ListaNumeracji();
    for (int i = 0; i < wszystkie.Count(); ++i)
        if (auto* n = dynamic_cast<TNumerowanie*>(wszystkie[i]))
            lista_ << n;
    sgN->setRowCount(0);
    sgN->setRowCount(int(lista_.size()));
    for (int r = 0; r < lista_.size(); ++r) {
        TNumerowanie* n = lista_[r];
        const QStringList komorki{QString::number(r + 1), n->RegID(), QString::number(pakietNumerowania(n->RegID())),
                                  OpisNumerowaniaNaLiscie(*n), n->Prefiks(), n->WzorzecSufiksu(), n->Sufiks(), QString(),
                                  n->ObslugujeTypCeny() ? n->NazwaTypuCeny() : QString()};
        const bool zly = !FormatNumerowaniaPoprawny(n->Prefiks(), n->WzorzecSufiksu());
        for (int c = 0; c < komorki.size(); ++c) {
            auto* it = new QTableWidgetItem(komorki[c]);
            if (n->KSEF()) {
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
            if (zly && (c == 4 || c == 5))
                it->setBackground(QColor(255, 214, 74));
            sgN->setItem(r, c, it);
        }
    }
}

TNumerowanie* TeNumerowania::WybraneNumerowanie() const
{
    const int r = sgN->currentRow();
    return r >= 0 && r < lista_.size() ? lista_[r] : nullptr;
}

void TeNumerowania::sgNDblClick()
{
    TNumerowanie* n = WybraneNumerowanie();
    if (!n)
        MsgErrorAbort(QStringLiteral("Wybierz numerowanie!"));
    if (n->Edytuj())
        WypelnijNumerowania();
}

void UruchomAplet(const QString& Applet)
{
    MsgInfoJoin({QStringLiteral("Panel sterowania systemu Windows nie jest dostępny w tym systemie."), QStringLiteral("\r\n"),
                 Applet});
}

void UstawieniaODBC() { UruchomAplet(QStringLiteral("ODBCCP32.CPL")); }
