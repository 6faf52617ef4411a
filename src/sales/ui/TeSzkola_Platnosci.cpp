#include "sales/ui/TeSzkola_Platnosci.h"

#include "core/woxDefs.h"
#include "sales/woxListyModulow.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

TwoxClickableLabel* linkSzkoly(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* l = new TwoxClickableLabel(parent);
    l->setObjectName(QString::fromLatin1(nazwa));
    l->SetCaption(caption);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(caption) + 12);
    return l;
}

[[noreturn]] void szkolaNiedostepna()
{
    MsgErrorAbortJoin({QStringLiteral("Moduł szkoły nie jest jeszcze dostępny w tej wersji programu."), QStringLiteral("\r\n"),
                       QStringLiteral("Rozliczenia uczniów pojawią się razem z nim.")});
}

} // namespace

TeSzkola_Platnosci::TeSzkola_Platnosci(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeSzkola_Platnosci"));
    setWindowTitle(QStringLiteral("Szkoła - Płatności"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    cbJakie = new QComboBox(this);
    cbJakie->setObjectName(QStringLiteral("cbJakie"));
    cbJakie->setPlaceholderText(QStringLiteral("wszystkie płatności"));
    bDodajRozliczenie = linkSzkoly(this, QStringLiteral("Dodaj rozliczenie"), "bDodajRozliczenie");
    bKP = linkSzkoly(this, QStringLiteral("KP"), "bKP");
    lbFaktura = linkSzkoly(this, QStringLiteral("Faktura"), "lbFaktura");
    lbFaktura->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cbJakie, bDodajRozliczenie, bKP, lbFaktura})
        pasek->addWidget(w);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList naglowki{QStringLiteral("lp"),       QStringLiteral("data"),   QStringLiteral("kwota"),     QStringLiteral("OK"),
                               QStringLiteral("pozostaje"), QStringLiteral("imię"),  QStringLiteral("nazwisko"),  QStringLiteral("wiek"),
                               QStringLiteral("język"),    QStringLiteral("grupa"),  QStringLiteral("cena"),      QStringLiteral("do zapłaty"),
                               QStringLiteral("termin"),   QStringLiteral("płatnik")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == 0 ? 32 : i == 13 ? 200 : 85);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    bDodajRozliczenie->OnClick = [this](T_woxLabel*) { RunHandler([this] { bDodajRozliczenieClick(); }); };
    bKP->OnClick = [this](T_woxLabel*) { RunHandler([this] { bKPClick(); }); };
    connect(cbJakie, &QComboBox::activated, this, [this] { RunHandler([this] { Refill(); }); });
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            Refill();
        });
    };
}

TeSzkola_Platnosci::~TeSzkola_Platnosci()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
}

void TeSzkola_Platnosci::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (cbJakie->count() == 0)
        cbJakie->addItems({QStringLiteral("wszystkie rozliczenia"), QStringLiteral("nie zapłacone"), QStringLiteral("zaległości"),
                           QStringLiteral("zapłacone")});
    SetRefilled(true);
    RunHandler([this] { Refill(); });
}

void TeSzkola_Platnosci::Refill()
{
    if (!Refilled())
        return;
    TwoxTempList lista;
    if (SzkolaPlatnosciHooks.Rozliczenia) {
        TDateTime od = 0, do_ = 0;
        if (GlownaBelka) {
            od = GlownaBelka->GetDataOd();
            do_ = GlownaBelka->GetDataDo();
        }
        for (TWoxBaseObject* r : SzkolaPlatnosciHooks.Rozliczenia(od, do_, GlownyFiltr ? GlownyFiltr->text() : QString(),
                                                                  cbJakie->currentIndex()))
            lista.DodajObiekt(r, false);
    }
    WypelnijTabele(sg, &lista, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       if (!obj || !SzkolaPlatnosciHooks.Wiersz)
                           return;
                       QStringList kolumny;
                       SzkolaPlatnosciHooks.Wiersz(*obj, kolumny);
                       for (int i = 0; i < kolumny.size(); ++i)
                           g->PutText(row, i + 1, kolumny.at(i));
                   },
                   this);
}

void TeSzkola_Platnosci::bDodajRozliczenieClick()
{
    if (!SzkolaPlatnosciHooks.DodajRozliczenie)
        szkolaNiedostepna();
    SzkolaPlatnosciHooks.DodajRozliczenie(sg);
}

void TeSzkola_Platnosci::bKPClick()
{
    if (!SzkolaPlatnosciHooks.WystawKP)
        szkolaNiedostepna();
    if (TWoxBaseObject* r = sg->CurrentObject())
        SzkolaPlatnosciHooks.WystawKP(*r);
}
