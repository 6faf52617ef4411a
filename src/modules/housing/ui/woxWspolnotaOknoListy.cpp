/*
 * Lays out the shared frame of a community's list windows and decides when they refill. The period
 * bar and the search field both lead to Refill through RunHandler, and the derived window supplies
 * Refill itself, making its grid with UtworzSiatke and testing days with WOkresie. Ustaw has to
 * come before the first showing, because showEvent takes the community's name for the caption only
 * then.
 */
#include "modules/housing/ui/woxWspolnotaOknoListy.h"

#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

TWspolnotaOknoListy::TWspolnotaOknoListy(QWidget* owner, const QString& tytul, int szerokosc, int wysokosc)
    : TwoxForm(owner), tytul_(tytul)
{
    setWindowTitle(tytul);
    resize(szerokosc, wysokosc);
    uklad = new QVBoxLayout(this);
    gora = new QHBoxLayout;
    przedBelka = new QHBoxLayout;
    gora->addLayout(przedBelka);
    belka = WspBelkaOkresu(this);
    gora->addWidget(belka, 1);
    eFiltr = new QLineEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->setPlaceholderText(QStringLiteral("Szukaj"));
    eFiltr->setFixedWidth(200);
    gora->addWidget(eFiltr);
    uklad->addLayout(gora);
    // the bar and the search field refill the list at once
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

TwoxGrid* TWspolnotaOknoListy::UtworzSiatke(QWidget* rodzic, const QStringList& naglowki, const QList<int>& szerokosci)
{
    sg = new TwoxGrid(rodzic);
    sg->setObjectName(QStringLiteral("sg"));
    WspKolumny(sg, naglowki, szerokosci);
    return sg;
}

bool TWspolnotaOknoListy::WOkresie(double dzien) const
{
    const double od = std::floor(belka->GetDataOd()), doDnia = std::floor(belka->GetDataDo());
    // Times of day are dropped on both sides, so with an end of 46030 a value of 46030.6 still
    // belongs to the period. A zero end leaves it open upwards.
    const double d = std::floor(dzien);
    return (od == 0 && doDnia == 0) || (d >= od && (doDnia == 0 || d <= doDnia));
}

void TWspolnotaOknoListy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    // Set before the filling runs, so a later showing doesn't repeat it, even if the first one
    // failed.
    pokazany_ = true;
    if (w_)
        setWindowTitle(tytul_ + QStringLiteral(" - ") + w_->Nazwa());
    RunHandler([this] {
        PrzedPierwszymWypelnieniem();
        Refill();
    });
}
