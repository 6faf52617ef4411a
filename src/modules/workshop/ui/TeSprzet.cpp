#include "modules/workshop/ui/TeSprzet.h"

#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "modules/workshop/ui/woxOknaWspolne.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "shell/woxSlowniki.h"
#include "ui/Slownik.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"
#include "ui/woxRAL.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
void tspWiersz(TwoxPropGrid* g, const char* tytul, TObject* o, const char* pole, TwoxPropKind rodzaj, bool ro = false,
               const char* slownik = nullptr)
{
    TSlownik* s = slownik ? SlownikWgNazwy(QString::fromUtf8(slownik)) : nullptr;
    if (s)
        g->AddSlownik(QString::fromUtf8(tytul), o, QString::fromLatin1(pole), s, ro);
    else
        g->AddProp(QString::fromUtf8(tytul), o, QString::fromLatin1(pole), rodzaj, ro);
}
} // namespace

TeSprzet::TeSprzet(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Sprzęt"));
    resize(960, 600);
    auto* uklad = new QHBoxLayout(this);
    pc = new QTabWidget(this);
    uSprzet = new TwoxPropGrid(pc);
    uSprzet->setObjectName(QStringLiteral("uSprzet"));
    pc->addTab(uSprzet, QStringLiteral("Sprzęt"));
    uUzytkowanie = new TwoxPropGrid(pc);
    uUzytkowanie->setObjectName(QStringLiteral("uUzytkowanie"));
    pc->addTab(uUzytkowanie, QStringLiteral("Eksploatacja"));
    uklad->addWidget(pc, 3);

    auto* prawa = new QVBoxLayout;
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->SetMemoLabelCaption(QStringLiteral("Właściciel:"));
    frame->SetWyszukuj(true);
    frame->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneTelef, daneEmail}));
    frame->setMinimumHeight(110);
    prawa->addWidget(frame, 1);
    prawa->addWidget(new QLabel(QStringLiteral("Kolor:"), this));
    auto* kolor = new QHBoxLayout;
    eKolor = new QLineEdit(this);
    eKolor->setObjectName(QStringLiteral("eKolor"));
    kolor->addWidget(eKolor, 1);
    eRAL = new QPushButton(QStringLiteral("Wybierz!"), this);
    eRAL->setObjectName(QStringLiteral("eRAL"));
    eRAL->setMinimumWidth(110);
    kolor->addWidget(eRAL);
    prawa->addLayout(kolor);
    prawa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    eUwagi = new QPlainTextEdit(this);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    eUwagi->setTabChangesFocus(true);
    prawa->addWidget(eUwagi, 1);
    prawa->addWidget(new QLabel(QStringLiteral("Informacje wewnętrzne (nie drukowane):"), this));
    eInfoWewnetrzne = new QPlainTextEdit(this);
    eInfoWewnetrzne->setObjectName(QStringLiteral("eInfoWewnetrzne"));
    eInfoWewnetrzne->setTabChangesFocus(true);
    prawa->addWidget(eInfoWewnetrzne, 1);
    auto* dol = new QHBoxLayout;
    auto* bZalaczniki = new TwoxClickableLabel(this);
    bZalaczniki->setObjectName(QStringLiteral("bZalaczniki"));
    bZalaczniki->SetCaption(QStringLiteral("Załączniki"));
    bZalaczniki->setMinimumSize(bZalaczniki->sizeHint().width() + 16, 22);
    bZalaczniki->OnClick = [this](T_woxLabel*) { RunHandler([this] { sprzet_->PokazZalaczniki(); }); };
    dol->addWidget(bZalaczniki);
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 2);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(eKolor, &QLineEdit::textChanged, this, [this] { eKolorChange(); });
    connect(eRAL, &QPushButton::clicked, this, [this] { RunHandler([this] { eRALClick(); }); });
}

TeDozorTechniczny_Sprzet::TeDozorTechniczny_Sprzet(QWidget* owner) : TeSprzet(owner)
{
    setWindowTitle(QStringLiteral("Dozór techniczny - Sprzęt"));
    zWartoscia_ = false;
}

void TeSprzet::Wczytaj(TSprzet* s)
{
    sprzet_ = s;
    uSprzet->ClearItems();
    uSprzet->AddNaglowek(QStringLiteral("SPRZĘT"));
    tspWiersz(uSprzet, "Nazwa sprzętu", s, "Nazwa", pkString, false, "Serwis-Sprzet-Nazwy");
    tspWiersz(uSprzet, "- rodzaj", s, "Typ", pkString, false, "Serwis-Sprzet-Typy");
    tspWiersz(uSprzet, "Numer ewidencyjny", s, "NumerEwidencyjny", pkString);
    uSprzet->AddNaglowek(QStringLiteral("PRODUCENT"));
    tspWiersz(uSprzet, "Producent", s, "Producent", pkString, false, "Serwis-Producenci");
    tspWiersz(uSprzet, "- rok produkcji", s, "RokProdukcji", pkInteger);
    tspWiersz(uSprzet, "Marka", s, "Marka", pkString, false, "Serwis-Sprzet-Marki");
    tspWiersz(uSprzet, "Model", s, "Model", pkString, false, "Serwis-Sprzet-Modele");
    tspWiersz(uSprzet, "- numer seryjny", s, "NumerSeryjny", pkString);
    if (zWartoscia_) {
        uSprzet->AddNaglowek(QStringLiteral("WARTOŚĆ"));
        tspWiersz(uSprzet, "Wartość", s, "Wartosc", pkZlGr);
    }
    uSprzet->AddNaglowek(QStringLiteral("GWARANCJA"));
    tspWiersz(uSprzet, "Gwarant", s, "Gwarant", pkString, false, "Serwis-Gwaranci");
    tspWiersz(uSprzet, "- gwarancja do", s, "GwarancjaDo", pkDataTermin);
    tspWiersz(uSprzet, "- numer karty", s, "NrKartyGwarancyjnej", pkString);
    uSprzet->AddNaglowek(QStringLiteral("ZLECENIA"));
    tspWiersz(uSprzet, "Ilość zleceń", s, "IleZlecen", pkInteger, true);
    tspWiersz(uSprzet, "- ostatnie", s, "DataOstatniegoZlecenia", pkDataStosunek, true);
    uSprzet->Rebuild();

    uUzytkowanie->ClearItems();
    uUzytkowanie->AddNaglowek(QStringLiteral("EKSPLOATACJA"));
    tspWiersz(uUzytkowanie, "Eksploatujący", s, "Eksploatujacy", pkString, false, "Serwis-Eksploatujący");
    tspWiersz(uUzytkowanie, "- Lokalizacja", s, "Lokalizacja", pkString, false, "Serwis-Lokalizacje");
    tspWiersz(uUzytkowanie, "Parametry pracy", s, "ParametryPracy", pkString, false, "Serwis-Parametry");
    TSlownik* mechanicy = SlownikWgNazwy(QStringLiteral("Serwis-Mechanicy"));
    if (!mechanicy)
        mechanicy = SlownikWgNazwy(QStringLiteral("Warsztat-Mechanicy"));
    if (mechanicy)
        uUzytkowanie->AddSlownik(QStringLiteral("Serwisant"), s, QStringLiteral("Mechanik"), mechanicy, false);
    else
        uUzytkowanie->AddProp(QStringLiteral("Serwisant"), s, QStringLiteral("Mechanik"), pkString, false);
    uUzytkowanie->AddNaglowek(QStringLiteral("RESURS"));
    tspWiersz(uUzytkowanie, "Resurs", s, "Resurs", pkInteger);
    tspWiersz(uUzytkowanie, "Jednostka", s, "JednostkaResursu", pkString, false, "Serwis-JednostkiResursu");
    tspWiersz(uUzytkowanie, "Przebieg", s, "Przebieg", pkInteger);
    tspWiersz(uUzytkowanie, "z dnia", s, "PrzebiegZDnia", pkDataStosunek);
    tspWiersz(uUzytkowanie, "- pozostało", s, "PozostalyResurs", pkInteger, true);
    uUzytkowanie->AddNaglowek(QStringLiteral("DOZÓR TECHNICZNY"));
    tspWiersz(uUzytkowanie, "Podlega UDT", s, "UDT", pkBoolean);
    tspWiersz(uUzytkowanie, "Podlega TDT", s, "TDT", pkBoolean);
    tspWiersz(uUzytkowanie, "Numer DT", s, "UDTnumer", pkString);
    tspWiersz(uUzytkowanie, "- przegląd DT do", s, "UDTprzeglad", pkDataTermin);
    tspWiersz(uUzytkowanie, "- pomiary elektryczne do", s, "PomiaryElektryczne", pkDataTermin);
    uUzytkowanie->Rebuild();

    frame->SetDane(s->Wlasciciel());
    eUwagi->setPlainText(s->Uwagi());
    eInfoWewnetrzne->setPlainText(s->InfoWewnetrzne());
    eKolor->setText(s->Kolor());
    eKolorChange();
    pc->setCurrentIndex(0);
}

void TeSprzet::eKolorChange() { PokazKolorRAL(eKolor, eRAL); }

void TeSprzet::eRALClick() { WybierzKolorRAL(eKolor, eRAL); }

void TeSprzet::bGotoweClick()
{
    uSprzet->ApplyEdits();
    uUzytkowanie->ApplyEdits();
    sprzet_->Lock();
    if (frame->Dane())
        sprzet_->Wlasciciel()->CopyFrom(frame->Dane());
    sprzet_->SetUwagi(eUwagi->toPlainText());
    sprzet_->SetInfoWewnetrzne(eInfoWewnetrzne->toPlainText());
    sprzet_->SetKolor(eKolor->text());
    sprzet_->Unlock();
    accept();
}

bool EdytujSprzet(TSprzet& sprzet)
{
    TeSprzet w(TwoxForm::MainForm);
    w.Wczytaj(&sprzet);
    return w.exec() == QDialog::Accepted;
}

bool EdytujSprzetDT(TSprzet& sprzet)
{
    TeDozorTechniczny_Sprzet w(TwoxForm::MainForm);
    w.Wczytaj(&sprzet);
    return w.exec() == QDialog::Accepted;
}
