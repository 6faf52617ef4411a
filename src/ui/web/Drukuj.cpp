#include "ui/web/Drukuj.h"

#include "core/WoxFiles.h"
#include "core/woxFileInfo.h"
#include "core/woxGly.h"
#include "core/woxTypes.h"
#include "ui/woxColor.h"
#include "ui/web/woxEdge.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TeDrukuj::TeDrukuj(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eDrukuj"));
    setWindowTitle(QStringLiteral("Drukowanie"));
    SetBorderWidth(8);
    resize(1319, 791);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    // The left panel of picture buttons.
    pTop = new QWidget(this);
    pTop->setObjectName(QStringLiteral("pTop"));
    pTop->setAutoFillBackground(true);
    QPalette tlo = pTop->palette();
    tlo.setColor(QPalette::Window, ToQColor(TColor(11432480)));
    pTop->setPalette(tlo);
    auto* przyciski = new QVBoxLayout(pTop);
    auto obrazek = [&](const char* name, int glyph, const QString& hint) {
        auto* b = new QToolButton(pTop);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(glyph))));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->setToolTip(hint);
        przyciski->addWidget(b);
        return b;
    };
    iOdswiez = obrazek("iOdswiez", b_Powtorz, QStringLiteral("Odśwież"));
    iPDF = obrazek("iPDF", b_PDF, QStringLiteral("Zapisz plik PDF"));
    iDrukuj = obrazek("iDrukuj", b_Drukuj, QStringLiteral("Wydruk papierowy"));
    iZapisz = obrazek("iZapisz", b_Zapisz, QStringLiteral("Zapisz PDF"));
    // The window's own commands hold no mailing: the picture stands in the panel with no action.
    iMailem = obrazek("iMailem", b_Mail, QString());
    przyciski->addStretch(1);
    iExit = obrazek("iExit", b_Zamknij, QStringLiteral("Zamknij"));
    outer->addWidget(pTop);
    auto* lay = new QVBoxLayout;
    lay->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(lay, 1);
    auto* bar = new QHBoxLayout;
    bOdswiez = new QPushButton(QStringLiteral("Odśwież"), this);
    bEdgeDrukuj = new QPushButton(QStringLiteral("Wydruk papierowy"), this);
    bEdgePDF = new QPushButton(QStringLiteral("Wydruk do PDF"), this);
    lbInfo = new QLabel(QStringLiteral("<a href=\"#\">…</a>"), this);
    bZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    bar->addWidget(bOdswiez);
    bar->addStretch(1);
    bar->addWidget(bEdgeDrukuj);
    bar->addWidget(bEdgePDF);
    bar->addWidget(lbInfo);
    bar->addWidget(bZapisz);
    lay->addLayout(bar);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    lay->addWidget(edge, 1);

    pm = new QMenu(this);
    pm->addAction(QStringLiteral("Przygotuj PDF"), this, [this] { WydrukDoPdf(); });
    pm->addAction(QStringLiteral("Zapisz PDF jako..."), this, [this] { Zapisz(); });
    pm->addAction(QStringLiteral("Wydruk papierowy"), this, [this] { WydrukPapierowy(); });
    pm->addSeparator();
    QMenu* advanced = pm->addMenu(QStringLiteral("Zaawansowane"));
    advanced->addAction(QStringLiteral("Wydruk bezpośredni"), this, [this] { WydrukPapierowy(); });
    advanced->addAction(QStringLiteral("Zapisz PNG..."))->setEnabled(false);
    lbInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbInfo, &QLabel::linkActivated, this, [this] { pm->popup(QCursor::pos()); });
    connect(bOdswiez, &QPushButton::clicked, this, [this] { Odswiez(); });
    connect(bEdgeDrukuj, &QPushButton::clicked, this, [this] { WydrukPapierowy(); });
    connect(bEdgePDF, &QPushButton::clicked, this, [this] { WydrukDoPdf(); });
    connect(bZapisz, &QPushButton::clicked, this, [this] { Zapisz(); });
    connect(iOdswiez, &QToolButton::clicked, this, [this] { Odswiez(); });
    connect(iPDF, &QToolButton::clicked, this, [this] { ZapiszPdfJakoNowy(); });
    connect(iDrukuj, &QToolButton::clicked, this, [this] { WydrukPapierowy(); });
    connect(iZapisz, &QToolButton::clicked, this, [this] { Zapisz(); });
    connect(iExit, &QToolButton::clicked, this, [this] { close(); });
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };

    if (TwoxForm::MainForm) {
        QWidget* main = TwoxForm::MainForm;
        const int screenHeight = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 900;
        setGeometry(main->width() - main->contentsRect().width(), 48, main->contentsRect().width(), screenHeight - 96);
    }
}

TeDrukuj::~TeDrukuj() = default;

QString TeDrukuj::PdfFileName() const
{
    const QFileInfo fi(htmlFile_);
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".pdf");
}

void TeDrukuj::SetHtmlFile(const QString& Value)
{
    htmlFile_ = Value;
    edge->SetUri(QUrl::fromLocalFile(QFileInfo(Value).absoluteFilePath()));
    bEdgeDrukuj->setVisible(false);
    bEdgePDF->setVisible(true);
    edge->Activate();
    edge->SetActive(true);
}

void TeDrukuj::edgeActive()
{
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.DefaultScriptDialogs = true;
    edge->SetScriptEnabled(true);
    edge->Settings.WebMessages = false;
    edge->Settings.DefaultContextMenus = false;
    edge->Settings.DevTools = false;
    edge->Settings.BuiltInErrorPage = false;
    edge->Settings.StatusBar = false;
    edge->ApplyEngineSettings();
}

void TeDrukuj::WydrukPapierowy() { edge->Drukuj(); }

void TeDrukuj::WydrukDoPdf(const QString& Target)
{
    const QString target = Target.isEmpty() ? PdfFileName() : Target;
    bEdgePDF->setVisible(false);
    QPointer<TeDrukuj> self(this);
    edge->PrintToPdf(target, 210, 297, true, 1, [self, target](bool ok) {
        if (!self)
            return;
        self->printedPdf_ = target;
        if (ok && QFileInfo(target).isFile())
            self->edge->SetFileToNavigate(target);
        self->bEdgeDrukuj->setVisible(true);
    });
}

void TeDrukuj::ZapiszPdfJakoNowy()
{
    try {
        QString chosen;
        SaveAsDialog(QStringLiteral("Zapisz plik PDF"), PdfFileName(), QStringLiteral("Pliki PDF|*.pdf"), false, false, chosen);
        WydrukDoPdf(chosen);
    } catch (const EAbort&) {
    }
}

void TeDrukuj::Zapisz()
{
    try {
        const QString pdf = PdfFileName();
        QString chosen;
        SaveAsDialog(QStringLiteral("Zapisz PDF"), DesktopFolder() + QFileInfo(pdf).fileName(),
                     QStringLiteral("Pliki PDF|*.pdf"), false, false, chosen);
        // Nothing prepared yet: the chosen file must stay as it is.
        if (QFileInfo(pdf).isFile() && QFileInfo(chosen).absoluteFilePath() != QFileInfo(pdf).absoluteFilePath())
            CopyFileTo(pdf, chosen);
    } catch (const EAbort&) {
    }
}

void TeDrukuj::Odswiez()
{
    edge->SetUri(QUrl::fromLocalFile(QFileInfo(htmlFile_).absoluteFilePath()));
    bEdgePDF->setVisible(true);
    bEdgeDrukuj->setVisible(false);
    edge->Activate();
    edge->SetActive(true);
}

bool TeDrukuj::Pokaz(const QString& HtmlFile, bool Flag)
{
    TeDrukuj w(nullptr);
    w.SetHtmlFile(HtmlFile);
    w.Flag = Flag;
    return w.exec() == QDialog::Accepted;
}
