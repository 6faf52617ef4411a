/*
 * Shows a PDF through a page view that a separately loaded module supplies. Otworz, Widok and Blad
 * go through utworz, which makes the view on first need or puts a label with the reason in its
 * place. The remaining calls never create the view: without one, queries give empty answers and
 * the two layout settings are only remembered.
 */
#include "ui/web/woxPodgladPdf.h"

#include "platform/ModulProgramu.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QVBoxLayout>

IwoxModulPdf* ModulPdf(QString* Blad)
{
    const platform::ModulProgramu& m =
        platform::Modul(QString::fromLatin1(PlikModuluPdf), FunkcjaModuluPdf, WersjaModuluPdf, QStringLiteral("PDF"));
    // The caller's string is overwritten on success too, so an earlier error does not linger.
    if (Blad)
        *Blad = m.Obiekt ? QString() : m.Blad + QStringLiteral(" Pliki PDF nie mogą być pokazane; pozostałe części programu działają.");
    return static_cast<IwoxModulPdf*>(m.Obiekt);
}

TwoxPodgladPdf::TwoxPodgladPdf(QWidget* Rodzic) : QWidget(Rodzic)
{
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
}

// the view goes before the widget that holds it
TwoxPodgladPdf::~TwoxPodgladPdf() { widok_.reset(); }

IwoxWidokPdf* TwoxPodgladPdf::utworz()
{
    // A failed try is not repeated: brak_ also records it, so later calls give null without adding
    // a second label.
    if (widok_ || brak_)
        return widok_.get();
    if (IwoxModulPdf* modul = ModulPdf(&blad_))
        widok_ = modul->NowyWidok(this);
    if (widok_) {
        // Settings chosen before the view existed take effect here.
        widok_->UstawJednaStrone(jedna_);
        widok_->UstawDoSzerokosci(doSzerokosci_);
        layout()->addWidget(widok_->Widok());
        return widok_.get();
    }
    brak_ = new QLabel(blad_, this);
    brak_->setObjectName(QStringLiteral("brakModuluPdf"));
    brak_->setWordWrap(true);
    brak_->setAlignment(Qt::AlignCenter);
    layout()->addWidget(brak_);
    return nullptr;
}

bool TwoxPodgladPdf::Otworz(const QString& Plik)
{
    IwoxWidokPdf* w = utworz();
    return w && w->Otworz(Plik);
}

void TwoxPodgladPdf::Zamknij()
{
    if (widok_)
        widok_->Zamknij();
}

bool TwoxPodgladPdf::Gotowy() const { return widok_ && widok_->Gotowy(); }

int TwoxPodgladPdf::LiczbaStron() const { return widok_ ? widok_->LiczbaStron() : 0; }

QSizeF TwoxPodgladPdf::RozmiarStrony(int Strona) const { return widok_ ? widok_->RozmiarStrony(Strona) : QSizeF(); }

// 0 stands for the first page as well as for no view; LiczbaStron tells the two apart.
int TwoxPodgladPdf::BiezacaStrona() const { return widok_ ? widok_->BiezacaStrona() : 0; }

void TwoxPodgladPdf::IdzDoStrony(int Strona)
{
    // Pages outside the document are ignored: of 10 pages, 0 to 9 pass and 10 does not.
    if (widok_ && Strona >= 0 && Strona < widok_->LiczbaStron())
        widok_->IdzDoStrony(Strona);
}

void TwoxPodgladPdf::UstawJednaStrone(bool Jedna)
{
    jedna_ = Jedna;
    if (widok_)
        widok_->UstawJednaStrone(Jedna);
}

void TwoxPodgladPdf::UstawDoSzerokosci(bool DoSzerokosci)
{
    doSzerokosci_ = DoSzerokosci;
    if (widok_)
        widok_->UstawDoSzerokosci(DoSzerokosci);
}

QMargins TwoxPodgladPdf::Marginesy() const { return widok_ ? widok_->Marginesy() : QMargins(); }

QAbstractScrollArea* TwoxPodgladPdf::Widok()
{
    IwoxWidokPdf* w = utworz();
    return w ? w->Widok() : nullptr;
}

QString TwoxPodgladPdf::Blad()
{
    // asked before any file was opened, the answer needs the module looked for
    utworz();
    return blad_;
}
