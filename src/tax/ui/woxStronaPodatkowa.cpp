/*
 * A panel that shows a tax page in an embedded browser and prints it on paper or to PDF. The owner
 * supplies the content through callbacks, either a file path or HTML text. Aktywuj starts the
 * browser, whose ready signal leads through gotowy to the first Odswiez; later refreshes go
 * straight there. The print buttons stay hidden until a refresh has succeeded.
 */
#include "tax/ui/woxStronaPodatkowa.h"

#include "core/woxDefs.h"
#include "ui/web/woxEdge.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TwoxStronaPodatkowa::TwoxStronaPodatkowa(QWidget* parent, bool zRozliczeniem) : QWidget(parent)
{
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* pasek = new QHBoxLayout;
    bOdswiez = new QPushButton(QStringLiteral("Odśwież"), this);
    bOdswiez->setObjectName(QStringLiteral("bOdswiez"));
    pasek->addWidget(bOdswiez);
    if (zRozliczeniem) {
        cbRozliczenie = new QCheckBox(QStringLiteral("dołącz rozliczenie miesiąca"), this);
        cbRozliczenie->setObjectName(QStringLiteral("cbRozliczenie"));
        pasek->addWidget(cbRozliczenie);
        // Qt sends clicked on a user's action and not on setChecked, so setting the box from code
        // does not reload the page.
        connect(cbRozliczenie, &QCheckBox::clicked, this, [this] { RunHandler([this] { Odswiez(); }); });
    }
    pasek->addStretch(1);
    bPapier = new QPushButton(QStringLiteral("Wydruk papierowy"), this);
    bPapier->setObjectName(QStringLiteral("bPapier"));
    bPapier->hide();
    pasek->addWidget(bPapier);
    bPdf = new QPushButton(QStringLiteral("Wydruk do PDF"), this);
    bPdf->setObjectName(QStringLiteral("bPdf"));
    bPdf->hide();
    pasek->addWidget(bPdf);
    uklad->addLayout(pasek);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    edge->ErrorText = QStringLiteral("Witamy w programie.");
    uklad->addWidget(edge, 1);
    connect(bOdswiez, &QPushButton::clicked, this, [this] { RunHandler([this] { Odswiez(); }); });
    connect(bPapier, &QPushButton::clicked, this, [this] { RunHandler([this] { WydrukPapierowy(); }); });
    connect(bPdf, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            // The target path is asked for at the click, so it can follow what is shown at that
            // moment.
            if (PlikPdf)
                WydrukDoPdf(PlikPdf());
        });
    });
}

TwoxStronaPodatkowa::~TwoxStronaPodatkowa() = default;

void TwoxStronaPodatkowa::Aktywuj()
{
    if (edge->Active()) {
        Odswiez();
        return;
    }
    // Attached before activation, so the ready signal cannot arrive without a receiver.
    edge->OnActive = [this](TwoxEdge*) { RunHandler([this] { gotowy(); }); };
    edge->Activate();
    edge->SetActive(true);
}

void TwoxStronaPodatkowa::gotowy()
{
    // the page holds texts of documents and e-invoices: nothing in it may act
    edge->ZablokujStrone();
    Odswiez();
}

void TwoxStronaPodatkowa::Odswiez()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The tick box exists just when the constructor was asked for it; otherwise this is false.
        const bool zRozliczeniem = cbRozliczenie && cbRozliczenie->isChecked();
        // A file source wins over a text source when both are set. The path is kept in plik_ even
        // if the browser is not active yet.
        if (PlikStrony) {
            plik_ = PlikStrony(zRozliczeniem);
            if (edge->Active())
                edge->SetFileToNavigate(plik_);
        } else if (TekstStrony) {
            const QString html = TekstStrony();
            if (edge->Active())
                edge->NavigateToString(html);
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Paper printing is hidden for a page that comes from text alone; with a file source, or with
    // both, the button shows.
    bPapier->setVisible(!TekstStrony || PlikStrony);
    bPdf->show();
}

void TwoxStronaPodatkowa::WydrukDoPdf(const QString& plik, std::function<void(bool)> done)
{
    // On this early return done is not called, so a caller must not wait for it.
    if (!edge->Active() || plik.isEmpty())
        return;
    if (QFile::exists(plik))
        QFile::remove(plik);
    // Stays hidden here; both buttons are passed on to the print call, and Odswiez also shows this
    // one again.
    bPdf->hide();
    // landscape for the lump-sum register
    edge->DrukujA4DoPdf(plik, Poziomo, bPapier, bPdf, true, std::move(done));
}

void TwoxStronaPodatkowa::WydrukPapierowy()
{
    if (edge->Active())
        edge->Drukuj();
}
