#include "warehouse/ui/woxStronaWydruku.h"

#include "core/woxDefs.h"
#include "platform/Folders.h"
#include "ui/web/woxEdge.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

TStronaWydruku::TStronaWydruku(QTabWidget* pc, std::function<QString()> plikRekordu, const QString& zapasowy,
                               std::function<QString()> html)
    : plikRekordu_(std::move(plikRekordu)), zapasowy_(zapasowy), html_(std::move(html))
{
    auto* wydruk = new QWidget(pc);
    setParent(wydruk);
    auto* ukladW = new QVBoxLayout(wydruk);
    auto* pasekW = new QHBoxLayout;
    PrzyciskListy(pasekW, wydruk, QStringLiteral("Odśwież"), [this] { Odswiez(); });
    bPdf = PrzyciskListy(pasekW, wydruk, QStringLiteral("Wydruk do PDF"), [this] { DoPdf(PlikPdf(), nullptr); });
    bPapier = PrzyciskListy(pasekW, wydruk, QStringLiteral("Wydruk papierowy"), [this] { NaPapier(); });
    bPapier->hide();
    pasekW->addStretch(1);
    ukladW->addLayout(pasekW);
    edge = new TwoxEdge(wydruk);
    edge->setObjectName(QStringLiteral("edge"));
    edge->ErrorText = QStringLiteral("Witamy w programie.");
    ukladW->addWidget(edge, 1);
    pc->addTab(wydruk, QStringLiteral("Wydruk"));
    connect(pc, &QTabWidget::currentChanged, this, [this, pc](int i) {
        if (pc->widget(i) != edge->parentWidget() || edge->Active())
            return;
        RunHandler([this] {
            edge->OnActive = [this](TwoxEdge*) {
                // the page is built from record texts: it runs no script and opens no dialog
                edge->ZablokujStrone();
                Odswiez();
            };
            edge->Activate();
            edge->SetActive(true);
        });
    });
}

QString TStronaWydruku::PlikHtml() const
{
    const QString p = plikRekordu_();
    return p.isEmpty() || QFileInfo(p).completeBaseName().isEmpty()
               ? platform::Folders::privateTempFolder() + QLatin1Char('/') + zapasowy_
               : p;
}

QString TStronaWydruku::PlikPdf() const
{
    const QString p = PlikHtml();
    return p.left(p.size() - QFileInfo(p).suffix().size()) + QStringLiteral("pdf");
}

QString TStronaWydruku::Odswiez()
{
    const QString plik = PlikHtml();
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(html_().toUtf8()) < 0)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać pliku"), plik});
    f.close();
    bPdf->show();
    bPapier->hide();
    if (edge->Active())
        edge->SetFileToNavigate(plik);
    return plik;
}

void TStronaWydruku::DoPdf(const QString& plik, std::function<void(bool ok)> done)
{
    if (!edge->Active())
        return;
    edge->DrukujA4DoPdf(plik, false, bPapier, bPdf, false, std::move(done));
}

void TStronaWydruku::NaPapier()
{
    if (edge->Active())
        edge->Drukuj();
}
