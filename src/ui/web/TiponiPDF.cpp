#include "ui/web/TiponiPDF.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJednostki.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"
#include "ui/web/woxEdge.h"
#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"
#include "ui/web/woxPodgladPdf.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

std::function<QString()> TePDF::IdentityFolderHook;

TePDF::TePDF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("ePDF"));
    setWindowTitle(QStringLiteral("Tiponi PDF"));
    SetBorderWidth(8);
    resize(900, 700);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    menu = new QMenuBar(this);
    mPDF = menu->addMenu(QStringLiteral("&PDF"));
    QAction* aOpen = mPDF->addAction(QStringLiteral("Otwórz plik..."), this, [this] { OtworzPlik(); });
    aOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* aClose = mPDF->addAction(QStringLiteral("Zamknij plik"), this, [this] { ZamknijPlik(); });
    QAction* aPrint = mPDF->addAction(QStringLiteral("Drukuj..."));
    aPrint->setVisible(false);
    QAction* aQuit = mPDF->addAction(QStringLiteral("Zamknij"), this, [this] { close(); });
    aQuit->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(mPDF, &QMenu::aboutToShow, this, [this, aOpen, aClose, aPrint] {
        aOpen->setEnabled(true);
        aClose->setEnabled(!file_.isEmpty());
        aPrint->setEnabled(!file_.isEmpty());
    });
    lay->setMenuBar(menu);

    pGorny = new TwoxPanel(this);
    auto* top = new QHBoxLayout(pGorny);
    auto* otworz = new TwoxButton(pGorny);
    otworz->setText(QStringLiteral("Otwórz PDF"));
    otworz->SetColor(4904703);
    bOtworz = otworz;
    connect(bOtworz, &QPushButton::clicked, this, [this] { OtworzPlik(); });
    lbPDf = new QLabel(QStringLiteral("Dzień dobry."), pGorny);
    lbPDf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(bOtworz);
    top->addWidget(lbPDf, 1);
    lay->addWidget(pGorny);

    pages = new QStackedWidget(this);
    edge = new TwoxEdge(pages);
    edge->setObjectName(QStringLiteral("edge"));
    pdfView = new TwoxPodgladPdf(pages);
    pages->addWidget(edge);
    pages->addWidget(pdfView);
    lay->addWidget(pages, 1);
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
    edge->OnNavigationCompleted = [this](TwoxEdge*, bool ok, int http, int web) {
        shown(ok, ok ? QString() : TwoxEdge::ErrorKindText(http, web));
    };
}

TePDF::~TePDF() = default;

QString TePDF::XmlAsText(const QString& FileName)
{
    QString text = FixUtf8Polish(LoadTextReplace(FileName), true);
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return text;
}

void TePDF::SetFile(const QString& Value, const QString& Tytul)
{
    file_ = Value;
    // a document's PDF is named after its class and number for the folder; the caption names
    // the document as its user knows it
    setWindowTitle(Value.isEmpty() ? QStringLiteral("Tiponi PDF")
                                   : QStringLiteral("Tiponi PDF · ") + (Tytul.isEmpty() ? QFileInfo(Value).fileName() : Tytul));
    lbPDf->setText(Value);
    bOtworz->setVisible(Value.isEmpty());
    showFile();
}

void TePDF::showFile()
{
    if (!file_.isEmpty() && !file_.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
        // Qt Pdf draws the file itself; the browser is not needed for it.
        const bool ok = pdfView->Otworz(file_);
        pages->setCurrentWidget(pdfView);
        shown(ok, ok                         ? QString()
                  : pdfView->Blad().isEmpty() ? QStringLiteral("Nie udało się otworzyć pliku PDF.")
                                              : pdfView->Blad());
        return;
    }
    pdfView->Zamknij();
    pages->setCurrentWidget(edge);
    if (!edge->Active())
        return;
    if (file_.isEmpty())
        edge->NavigateToString(QString());
    else
        edge->SetXML(XmlAsText(file_));
}

void TePDF::shown(bool ok, const QString& errorText)
{
    if (!ok) {
        lbPDf->setText(errorText);
    } else if (!file_.isEmpty()) {
        TwoxFileInfo info;
        ReadFileInfo(file_, info);
        lbPDf->setText(QFileInfo(file_).fileName() + QStringLiteral(" · ") + SizeText(1, QLatin1Char(' '), info.Size));
    } else {
        lbPDf->setText(QStringLiteral("OK"));
    }
    pGorny->setVisible(file_.isEmpty());
}

void TePDF::showEvent(QShowEvent* e)
{
    edge->ErrorText = QStringLiteral("Witamy w programie.");
    edge->Activate();
    edge->SetActive(true);
    if (OpenedByPokaz)
        menu->hide();
    TwoxForm::showEvent(e);
}

void TePDF::edgeActive()
{
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.DefaultScriptDialogs = true;
    edge->SetScriptEnabled(true);
    edge->Settings.WebMessages = false;
    edge->Settings.DefaultContextMenus = false;
    edge->Settings.DevTools = false;
    edge->Settings.BuiltInErrorPage = EdgeDebugMode();
    edge->Settings.StatusBar = false;
    edge->ApplyEngineSettings();
    showFile();
}

void TePDF::OtworzPlik()
{
    try {
        const QString folder = IdentityFolderHook ? IdentityFolderHook() : QString();
        QString chosen;
        OpenFileDialog(QStringLiteral("Otwórz plik PDF"), folder + QStringLiteral("*.pdf"), QStringLiteral("Pliki PDF|*.pdf"),
                       chosen);
        SetFile(chosen);
    } catch (const EAbort&) {
    }
}

void TePDF::ZamknijPlik()
{
    SetFile(QString());
    if (OpenedByPokaz)
        close();
}

bool TePDF::Pokaz(const QString& FileName, const QString& Tytul)
{
    if (!FileName.isEmpty() && !QFileInfo(FileName).isFile()) {
        MsgInfoJoin({QStringLiteral("Nie udało się otworzyć żądanego pliku PDF."), QStringLiteral("\n"),
                     QStringLiteral("Plik nie istnieje."), QStringLiteral("\n"), FileName});
        return false;
    }
    TePDF viewer(nullptr);
    viewer.OpenedByPokaz = true;
    viewer.SetFile(FileName, Tytul);
    return viewer.exec() == QDialog::Accepted;
}
