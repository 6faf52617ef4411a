#include "documents/ui/TePotwierdzenieSalda.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "documents/woxPotwierdzenieSalda.h"
#include "store/woxBazaUslugi.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class E>
E* tpsEdycja(QWidget* parent, const QString& podpis, const char* nazwa)
{
    auto* e = new E(parent);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetLabeled(true);
    e->SetLabelCaption(podpis);
    e->setMinimumWidth(160);
    return e;
}

} // namespace

TePotwierdzenieSalda::TePotwierdzenieSalda(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Potwierdzenie salda"));
    resize(820, 520);
    auto* uklad = new QHBoxLayout(this);
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    uklad->addWidget(frame, 1);

    auto* prawa = new QVBoxLayout;
    cbBrakSalda = new QCheckBox(QStringLiteral("brak salda, brak rozliczeń w bieżącym okresie"), this);
    prawa->addWidget(cbBrakSalda);
    pKwoty = new QWidget(this);
    auto* k = new QGridLayout(pKwoty);
    k->setContentsMargins(0, 0, 0, 0);
    ceNaleznosc = tpsEdycja<TwoxCalcEdit>(pKwoty, QStringLiteral("Należność:"), "ceNaleznosc");
    ceWplynelo = tpsEdycja<TwoxCalcEdit>(pKwoty, QStringLiteral("Wpłynęło do nas"), "ceWplynelo");
    ceNaleznosc->SetZlGr(true);
    ceWplynelo->SetZlGr(true);
    k->addWidget(ceNaleznosc, 0, 0);
    k->addWidget(ceWplynelo, 0, 1);
    k->addWidget(new QLabel(QStringLiteral("Saldo wezwania:"), pKwoty), 1, 0);
    lbSaldo = new QLabel(pKwoty);
    lbSaldo->setObjectName(QStringLiteral("lbSaldo"));
    k->addWidget(lbSaldo, 1, 1);
    lbSaldoSlownie = new QLabel(pKwoty);
    lbSaldoSlownie->setObjectName(QStringLiteral("lbSaldoSlownie"));
    lbSaldoSlownie->setWordWrap(true);
    k->addWidget(lbSaldoSlownie, 2, 0, 1, 2);
    eKontoWinien = tpsEdycja<TwoxEdit>(pKwoty, QStringLiteral("konto: Winien"), "eKontoWinien");
    eKontoMa = tpsEdycja<TwoxEdit>(pKwoty, QStringLiteral("konto: MA"), "eKontoMa");
    k->addWidget(eKontoWinien, 3, 0);
    k->addWidget(eKontoMa, 3, 1);
    prawa->addWidget(pKwoty);
    eTytulem = tpsEdycja<TwoxEdit>(this, QStringLiteral("Tytuł należności (nazwa i data dokumentu):"), "eTytulem");
    prawa->addWidget(eTytulem);
    eData = tpsEdycja<TwoxDateEdit>(this, QStringLiteral("Saldo na dzień:"), "eData");
    eData->SetDate(Date());
    prawa->addWidget(eData);
    cbStronaAdresowa = new QCheckBox(QStringLiteral("wydrukuj także stronę adresową"), this);
    prawa->addWidget(cbStronaAdresowa);
    prawa->addStretch(1);
    auto* bDrukuj = new QPushButton(QStringLiteral("Gotowe"), this);
    bDrukuj->setObjectName(QStringLiteral("bDrukuj"));
    prawa->addWidget(bDrukuj, 0, Qt::AlignRight);
    uklad->addLayout(prawa, 1);

    auto odswiez = [this] { RunHandler([this] { Odswiez(); }); };
    connect(cbBrakSalda, &QCheckBox::clicked, this, odswiez);
    connect(ceNaleznosc, &QLineEdit::textChanged, this, odswiez);
    connect(ceWplynelo, &QLineEdit::textChanged, this, odswiez);
    connect(bDrukuj, &QPushButton::clicked, this, [this] { RunHandler([this] { bDrukujClick(); }); });
}

void TePotwierdzenieSalda::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { Odswiez(); });
}

Currency TePotwierdzenieSalda::Saldo() const
{
    if (cbBrakSalda->isChecked())
        return Currency();
    return SaldoPotwierdzenia(ceNaleznosc->GetValue(), ceWplynelo->GetValue());
}

void TePotwierdzenieSalda::Odswiez()
{
    pKwoty->setVisible(!cbBrakSalda->isChecked());
    const Currency s = Saldo();
    lbSaldo->setText(ZlotyText(false, s));
    lbSaldoSlownie->setText(KwotaSlownie(s));
}

TDanePotwierdzeniaSalda TePotwierdzenieSalda::Dane() const
{
    TDanePotwierdzeniaSalda d;
    d.Kontrahent = frame->Dane();
    d.Tytulem = eTytulem->text();
    d.KontoWinien = eKontoWinien->text();
    d.KontoMa = eKontoMa->text();
    if (!cbBrakSalda->isChecked()) {
        d.Naleznosc = ceNaleznosc->GetValue();
        d.Wplynelo = ceWplynelo->GetValue();
    }
    d.Data = eData->GetDate();
    d.StronaAdresowa = cbStronaAdresowa->isChecked();
    return d;
}

void TePotwierdzenieSalda::bDrukujClick()
{
    TDanePotwierdzeniaSalda d = Dane();
    d.Firma = StoreServices().WlasnaFirma ? dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()) : nullptr;
    if (DrukujPotwierdzenieSalda(d))
        accept();
}
