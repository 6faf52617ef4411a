#include "modules/housing/ui/TeWspolnota_Dokumenty.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/office/wox_dm_Dokumenty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

TeWspolnota_Dokumenty::TeWspolnota_Dokumenty(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dokumenty wspólnoty"));
    resize(1000, 540);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    WspPrzycisk(gora, this, QStringLiteral("Nowy dokument wspólnoty"), "bNowy", [this] { bNowyClick(); });
    WspPrzycisk(gora, this, QStringLiteral("Dokument dla lokalu"), "bDlaLokalu", [this] { bDlaLokaluClick(); });
    belka = WspBelkaOkresu(this);
    gora->addWidget(belka, 1);
    eFiltr = new QLineEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->setPlaceholderText(QStringLiteral("Szukaj"));
    eFiltr->setFixedWidth(200);
    gora->addWidget(eFiltr);
    uklad->addLayout(gora);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    WspKolumny(sg,
               {QStringLiteral("lp"), QStringLiteral("Numer"), QStringLiteral("Data"), QStringLiteral("Lokal"),
                QStringLiteral("Adresat"), QStringLiteral("Tytułem")},
               {32, 110, 80, 120, 300, 300});
    uklad->addWidget(sg, 1);
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            WspWymagajWiersza(sg->CurrentObject() != nullptr, QStringLiteral("dokument"));
            EdytujWybrany(sg);
            Refill();
        });
    };
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refill(); }); });
    // the bar refills at once, as in the invoices and costs windows
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
}

void TeWspolnota_Dokumenty::Ustaw(TWspolnota* w) { w_ = w; }

void TeWspolnota_Dokumenty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    pokazany_ = true;
    if (w_)
        setWindowTitle(QStringLiteral("Dokumenty wspólnoty - ") + w_->Nazwa());
    RunHandler([this] { Refill(); });
}

void TeWspolnota_Dokumenty::Refill()
{
    TwoxTempList lista;
    if (w_) {
        const TDateTime od = std::floor(belka->GetDataOd()), doDnia = std::floor(belka->GetDataDo());
        const QString filtr = eFiltr->text().trimmed();
        TwoxTempList* dokumenty = w_->Dokumenty();
        for (int i = 0; i < dokumenty->Count(); ++i) {
            auto* d = dynamic_cast<TDokument*>(dokumenty->GetItem(i));
            if (!d)
                continue;
            const TDateTime dzien = std::floor(d->Data());
            if ((od != 0 || doDnia != 0) && (dzien < od || (doDnia != 0 && dzien > doDnia)))
                continue;
            if (!filtr.isEmpty() && !d->PasujeDoFiltra(filtr))
                continue;
            lista.Add(d);
        }
    }
    WypelnijTabeleKlasy(&TDokument::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* d = dynamic_cast<TDokument*>(obj);
                            if (!d)
                                return;
                            g->PutText(row, 1, d->Numer());
                            g->PutDate(row, 2, d->Data(), pfData);
                            if (auto* l = dynamic_cast<TLokal*>(d->GetLokal()))
                                g->PutText(row, 3, l->BudynekKlatkaNumer());
                            g->PutText(row, 4, SafeDaneText(d->Odbiorca(), 1));
                            g->PutText(row, 5, d->Nazwa());
                        },
                        this);
}

void TeWspolnota_Dokumenty::bNowyClick()
{
    DodajIPokaz(sg, BazaDokumentowWspolnot(), TDokument::CreateDlaLokalu(0, nullptr, w_, nullptr), false);
    Refill();
}

void TeWspolnota_Dokumenty::bDlaLokaluClick()
{
    TLokal* l = w_->WybierzLokal();
    DodajIPokaz(sg, BazaDokumentowWspolnot(), TDokument::CreateDlaLokalu(0, nullptr, w_, l), false);
    Refill();
}

bool TeWspolnota_Dokumenty::Pokaz(TWspolnota& wspolnota)
{
    TeWspolnota_Dokumenty okno(TwoxForm::MainForm);
    okno.Ustaw(&wspolnota);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}
