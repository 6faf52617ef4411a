#include "shell/ui/Slowniki.h"

#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TeSlowniki::TeSlowniki(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Słowniki"));
    SetBorderWidth(8);
    resize(799, 491);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    auto* bEdytuj = new QPushButton(QStringLiteral("Edytuj"), this);
    cbPominPuste = new QCheckBox(QStringLiteral("pomiń puste"), this);
    pasek->addWidget(bEdytuj);
    pasek->addWidget(cbPominPuste);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    sg = new QTableWidget(0, 6, this);
    sg->setHorizontalHeaderLabels({QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("treść"), QStringLiteral("ilość"),
                                   QStringLiteral("data"), QStringLiteral("rozmiar")});
    const int szerokosci[] = {32, 56, 542, 48, 48, 72};
    for (int i = 0; i < 6; ++i)
        sg->setColumnWidth(i, szerokosci[i]);
    sg->verticalHeader()->setVisible(false);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    uklad->addWidget(sg, 1);
    auto edytuj = [this] {
        try {
            bEdytujClick();
        } catch (const EAbort&) {
        }
    };
    connect(bEdytuj, &QPushButton::clicked, this, edytuj);
    connect(sg, &QTableWidget::cellDoubleClicked, this, edytuj);
    connect(cbPominPuste, &QCheckBox::clicked, this, [this] { cbPominPusteClick(); });
    OnShow = [](TwoxForm* f) { static_cast<TeSlowniki*>(f)->FormShow(); };
}

void TeSlowniki::FormShow()
{
    WypelnijSlowniki();
    pokazane_ = true;
}

void TeSlowniki::cbPominPusteClick()
{
    if (pokazane_)
        WypelnijSlowniki();
}

void TeSlowniki::WypelnijSlowniki()
{
    lista_ = SlownikiDoListy(cbPominPuste->isChecked());
    sg->setRowCount(0);
    sg->setRowCount(int(lista_.size()));
    for (int r = 0; r < lista_.size(); ++r) {
        const TWierszSlownika w = WierszSlownika(lista_[r]);
        const QStringList komorki{QString::number(r + 1), w.Nazwa, w.Tresc, QString::number(w.Ilosc), w.Data, w.Rozmiar};
        for (int c = 0; c < komorki.size(); ++c)
            sg->setItem(r, c, new QTableWidgetItem(komorki[c]));
    }
}

TSlownik* TeSlowniki::WybranySlownik() const
{
    const int r = sg->currentRow();
    return r >= 0 && r < lista_.size() ? lista_[r] : nullptr;
}

void TeSlowniki::bEdytujClick()
{
    TSlownik* s = WybranySlownik();
    if (!s)
        MsgErrorAbort(QStringLiteral("Wybierz słownik!"));
    s->Edytuj();
    WypelnijSlowniki();
}
