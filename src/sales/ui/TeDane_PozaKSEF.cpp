#include "sales/ui/TeDane_PozaKSEF.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "registers/algo.h"
#include "registers/woxBanki.h"
#include "registers/woxKontrahent.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/woxOpisDanych.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"
#include "ui/woxPropGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TwoxPropGrid* siatkaPozaKSEF(QWidget* parent, const char* nazwa)
{
    auto* g = new TwoxPropGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->setMinimumWidth(300);
    return g;
}

QPushButton* przyciskPozaKSEF(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(nazwa));
    return b;
}

} // namespace

TeDane_PozaKSEF::TeDane_PozaKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDane_PozaKSEF"));
    setWindowTitle(QStringLiteral("Dane poza KSEF"));
    setMinimumSize(1000, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* siatki = new QHBoxLayout;
    sgOsoba = siatkaPozaKSEF(this, "sgOsoba");
    sgAdres = siatkaPozaKSEF(this, "sgAdres");
    sgSprzedaz = siatkaPozaKSEF(this, "sgSprzedaz");
    for (TwoxPropGrid* g : {sgOsoba, sgAdres, sgSprzedaz})
        siatki->addWidget(g, 1);
    uklad->addLayout(siatki, 1);
    eInneKontoDoWplat = TwoxEdit::Opisany(this, QStringLiteral("Indywidualny numer konta do wpłat:"), algoIBAN);
    eInneKontoDoWplat->setObjectName(QStringLiteral("eInneKontoDoWplat"));
    eInneKontoDoWplat->SetEmptyText(QStringLiteral("Numer konta w formacie IBAN"));
    eInneKontoDoWplat->SetButton(true);
    uklad->addWidget(eInneKontoDoWplat);
    lbUwagi = new QLabel(QStringLiteral("Uwagi:"), this);
    lbUwagi->setObjectName(QStringLiteral("lbUwagi"));
    eUwagi = new TwoxMemo(this);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    eUwagi->setMaximumHeight(80);
    uklad->addWidget(lbUwagi);
    uklad->addWidget(eUwagi);
    auto* dol = new QHBoxLayout;
    bZalaczniki = przyciskPozaKSEF(this, QStringLiteral("Załączniki"), "bZalaczniki");
    bFormula = przyciskPozaKSEF(this, QStringLiteral("Formuła księgowania"), "bFormula");
    bUrzad = przyciskPozaKSEF(this, QStringLiteral("Wybierz urząd skarbowy dla PIT"), "bUrzad");
    bGotowe = przyciskPozaKSEF(this, QStringLiteral("Gotowe"), "bGotowe");
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(110);
    for (QPushButton* b : {bZalaczniki, bFormula, bUrzad})
        dol->addWidget(b);
    dol->addStretch(1);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    connect(bZalaczniki, &QPushButton::clicked, this, [this] { RunHandler([this] { kontrahent_->PokazZalaczniki(); }); });
    connect(bFormula, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (!EdytujKsiegowanieProc)
                FunkcjaNiedostepna(QStringLiteral("Formuła księgowania"));
            EdytujKsiegowanieProc(*kontrahent_);
        });
    });
    connect(bUrzad, &QPushButton::clicked, this, [this] { RunHandler([this] { bUrzadClick(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    eInneKontoDoWplat->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eKontoButtonClick(); }); };
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

TeDane_PozaKSEF::~TeDane_PozaKSEF()
{
    for (TwoxPropGrid* g : {sgOsoba, sgAdres, sgSprzedaz})
        g->ClearItems();
}

void TeDane_PozaKSEF::Ustaw(TDane* dane)
{
    dane_ = dane;
    kontrahent_ = dane ? dynamic_cast<TKontrahent*>(dane->Owner()) : nullptr;
}

void TeDane_PozaKSEF::FormShow()
{
    if (!dane_)
        return;
    const bool k = kontrahent_ != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{bZalaczniki, bFormula, eUwagi, lbUwagi})
        w->setVisible(k);
    eInneKontoDoWplat->setText(dane_->InneKontoDoWplat());
    eUwagi->setPlainText(k ? kontrahent_->Uwagi() : QString());
    Zbuduj();
}

void TeDane_PozaKSEF::Zbuduj()
{
    TDane* d = dane_;
    TKontrahent* k = kontrahent_;
    sgOsoba->ClearItems();
    sgOsoba->AddProp(QStringLiteral("Imię"), d, QStringLiteral("Imie"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("Nazwisko"), d, QStringLiteral("Nazwisko"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("Osoba fizyczna"), d, QStringLiteral("OsobaFizyczna"), pkBoolean, false);
    sgOsoba->AddPropKind(QStringLiteral("PESEL"), d, QStringLiteral("PESEL"), pkString, algoPESEL, false);
    if (k)
        sgOsoba->AddProp(QStringLiteral("Data zgody RODO"), k, QStringLiteral("DataZgodyRODO"), pkDataStosunek, false);
    sgOsoba->AddNaglowek(QStringLiteral("DOWÓD OSOBISTY"));
    sgOsoba->AddProp(QStringLiteral("Numer dowodu osobistego"), d, QStringLiteral("Dowod"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("- wydany przez"), d, QStringLiteral("DowodWystawca"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("- data wydania"), d, QStringLiteral("DowodDataW"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("- termin ważności"), d, QStringLiteral("DowodWaznyDo"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("Numer paszportu"), d, QStringLiteral("Paszport"), pkString, false);
    sgOsoba->AddNaglowek(QStringLiteral("PRAWO JAZDY"));
    sgOsoba->AddProp(QStringLiteral("Numer dokumentu"), d, QStringLiteral("Prawko"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("- termin ważności"), d, QStringLiteral("PrawkoDataWaznosci"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("- kategorie"), d, QStringLiteral("PrawkoKategoria"), pkString, false);
    sgOsoba->AddNaglowek(QStringLiteral("POJAZD"));
    sgOsoba->AddPropKind(QStringLiteral("Numer rejestracyjny"), d, QStringLiteral("Samochod"), pkString, algoNumerRej, false);
    sgOsoba->Rebuild();

    sgAdres->ClearItems();
    if (k) {
        sgAdres->AddProp(QStringLiteral("Dostawca"), k, QStringLiteral("Dostawca"), pkBoolean, false);
        sgAdres->AddProp(QStringLiteral("Pracownik"), k, QStringLiteral("Pracownik"), pkBoolean, false);
        sgAdres->AddProp(QStringLiteral("Rolnik ryczałtowy"), k, QStringLiteral("RolnikRyczaltowy"), pkBoolean, false);
    }
    const QList<QPair<QString, QString>> adres{{QStringLiteral("Dopisek w adresie"), QStringLiteral("DopisekAdresu")},
                                               {QStringLiteral("Inny odbiorca koresp."), QStringLiteral("InnyOdbiorca")},
                                               {QStringLiteral("Dział"), QStringLiteral("Dzial")},
                                               {QStringLiteral("Teryt"), QStringLiteral("Teryt")},
                                               {QStringLiteral("Województwo"), QStringLiteral("Wojewodztwo")},
                                               {QStringLiteral("Powiat"), QStringLiteral("Powiat")},
                                               {QStringLiteral("Gmina"), QStringLiteral("Gmina")},
                                               {QStringLiteral("Ulica"), QStringLiteral("Ulica")},
                                               {QStringLiteral("Numer domu"), QStringLiteral("NrDomu")},
                                               {QStringLiteral("Numer lokalu"), QStringLiteral("NrLokalu")},
                                               {QStringLiteral("Poczta"), QStringLiteral("Poczta")}};
    for (const auto& [caption, prop] : adres)
        sgAdres->AddProp(caption, d, prop, pkString, false);
    sgAdres->AddNaglowek(QStringLiteral("URZĄD SKARBOWY"));
    sgAdres->AddProp(QStringLiteral("Urząd skarbowy dla PIT"), d, QStringLiteral("UrzadSkarbowy_PIT"), pkString, false);
    sgAdres->AddProp(QStringLiteral("- kod urzędu"), d, QStringLiteral("KodUrzedu_PIT"), pkString, false);
    sgAdres->Rebuild();

    sgSprzedaz->ClearItems();
    sgSprzedaz->AddSlownik(QStringLiteral("Grupa"), d, QStringLiteral("Grupa"), SlownikWgNazwy(QStringLiteral("Grupy")), false);
    if (k) {
        sgSprzedaz->AddSlownik(QStringLiteral("Kategoria kosztu"), k, QStringLiteral("Kategoria"),
                               SlownikWgNazwy(QStringLiteral("Koszty-Kategorie")), false);
        sgSprzedaz->AddSlownik(QStringLiteral("GTU"), k, QStringLiteral("GTU"), SlownikGTU(), false);
    }
    sgSprzedaz->AddProp(QStringLiteral("Poziom cen 2"), d, QStringLiteral("Cena2"), pkBoolean, false);
    sgSprzedaz->AddProp(QStringLiteral("Poziom cen 3"), d, QStringLiteral("Cena3"), pkBoolean, false);
    sgSprzedaz->AddProp(QStringLiteral("Rabat %"), d, QStringLiteral("Rabat"), pkCurrency, false);
    sgSprzedaz->AddSlownik(QStringLiteral("Handlowiec"), d, QStringLiteral("Handlowiec"), SlownikWgNazwy(QStringLiteral("Handlowcy")),
                           false);
    sgSprzedaz->AddProp(QStringLiteral("Płatność przelewem"), d, QStringLiteral("Przelew"), pkBoolean, false);
    sgSprzedaz->AddProp(QStringLiteral("Płatność gotówką"), d, QStringLiteral("Gotowka"), pkBoolean, false);
    sgSprzedaz->AddPropKind(QStringLiteral("Indywidualne konto do wpłat"), d, QStringLiteral("InneKontoDoWplat"), pkString, algoIBAN,
                            false);
    sgSprzedaz->AddProp(QStringLiteral("Termin płatności"), d, QStringLiteral("TerminPlatnosci"), pkInteger, false);
    sgSprzedaz->Rebuild();
}

void TeDane_PozaKSEF::bUrzadClick()
{
    TWybierzUrzad w;
    WybierzUrzadSkarbowy(QStringLiteral("Wybierz urząd skarbowy dla PIT"), dane_->KodUrzedu_PIT(), dane_->UrzadSkarbowy_PIT(), w);
    if (!w.OK)
        return;
    dane_->Lock();
    dane_->SetKodUrzedu_PIT(w.Kod);
    dane_->SetUrzadSkarbowy_PIT(w.Nazwa);
    dane_->Unlock();
    sgAdres->RefreshTexts();
}

void TeDane_PozaKSEF::eKontoButtonClick()
{
    const QString konto = eInneKontoDoWplat->text().trimmed();
    if (!konto.isEmpty())
        MsgInfo(OpisBanku(konto));
}

void TeDane_PozaKSEF::bGotoweClick()
{
    for (TwoxPropGrid* g : {sgOsoba, sgAdres, sgSprzedaz})
        g->ApplyEdits();
    if (!SprawdzWymagane(nullptr))
        return;
    dane_->Lock();
    dane_->SetInneKontoDoWplat(eInneKontoDoWplat->text().trimmed());
    if (kontrahent_)
        kontrahent_->SetUwagi(eUwagi->toPlainText());
    dane_->Unlock();
    TSprawdzDane spr;
    SprawdzDane(dane_, true, spr);
    if (!spr.OK && !MsgAskJoin({QStringLiteral("Czy chcesz kontynuować? Niektóre dane mogą nie być prawidłowe."), QStringLiteral("\r\n"),
                                spr.Uwagi}))
        return;
    accept();
}

bool TeDane_PozaKSEF::EdytujDanePozaKSEF(TDane& dane)
{
    dane.Lock();
    bool ok = false;
    try {
        TeDane_PozaKSEF okno;
        okno.Ustaw(&dane);
        ok = okno.exec() == QDialog::Accepted;
    } catch (...) {
        dane.Unlock();
        throw;
    }
    dane.Unlock();
    return ok;
}

void ZarejestrujDanePozaKSEF()
{
    EdytujDanePozaKSEFProc = [](TDane& d) { return TeDane_PozaKSEF::EdytujDanePozaKSEF(d); };
}
