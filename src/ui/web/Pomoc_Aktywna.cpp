#include "ui/web/Pomoc_Aktywna.h"

#include "core/woxFileInfo.h"
#include "ui/web/woxEdge.h"
#include "platform/Folders.h"
#include "ui/woxMessageBox.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

QString TePomoc_Aktywna::KnowledgeBaseUrl = QStringLiteral("https://www.ruviro.pl/baza-wiedzy/");

namespace {
QPointer<TePomoc_Aktywna> helpWindow;
}

TePomoc_Aktywna::TePomoc_Aktywna(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("ePomoc_Aktywna"));
    setWindowTitle(QStringLiteral("Aktywna pomoc"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(600, 900);
    SetBorderWidth(8);
    setStyleSheet(QStringLiteral("TePomoc_Aktywna { background: white; }"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    lay->addWidget(edge);
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
}

TePomoc_Aktywna::~TePomoc_Aktywna() = default;

TePomoc_Aktywna* TePomoc_Aktywna::Instance() { return helpWindow; }

QRect TePomoc_Aktywna::PlacementFor(const QRect& WorkArea)
{
    const int width = std::clamp(WorkArea.width() / 3, 480, 720);
    const int height = WorkArea.height() - 96;
    const int top = WorkArea.top() + 48;
    const int left = WorkArea.left() + WorkArea.width() - 48 - width;
    return QRect(left, top, width, height);
}

void TePomoc_Aktywna::showEvent(QShowEvent* e)
{
    // embedded in another window it fills its place there
    if (QScreen* s = QGuiApplication::primaryScreen(); s && !Embedded())
        setGeometry(PlacementFor(s->availableGeometry()));
    edge->Activate();
    edge->SetActive(true);
    TwoxForm::showEvent(e);
}

void TePomoc_Aktywna::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // embedded, Escape belongs to the window around it
        if (Embedded()) {
            e->ignore();
            return;
        }
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    TwoxForm::keyPressEvent(e);
}

void TePomoc_Aktywna::closeEvent(QCloseEvent* e)
{
    // Closing only hides: the window is shared for the whole run.
    if (Embedded()) {
        TwoxForm::closeEvent(e);
        return;
    }
    e->ignore();
    hide();
}

void TePomoc_Aktywna::edgeActive()
{
    edge->AutoExtractHtml = true;
    edge->setToolTip(QString());
    edge->SetScriptEnabled(true);
    edge->Settings.DefaultScriptDialogs = true;
    edge->Settings.DefaultContextMenus = false;
    edge->Settings.DevTools = EdgeDebugMode();
    edge->Settings.BuiltInErrorPage = false;
    edge->Settings.StatusBar = false;
    edge->ApplyEngineSettings();
    if (!pdf_.isEmpty())
        SetPDF(pdf_);
    else if (!url_.isEmpty())
        edge->SetUri(QUrl(url_));
}

void TePomoc_Aktywna::SetPDF(const QString& Value)
{
    pdf_ = Value;
    if (!edge->Active())
        return;
    if (QFileInfo(Value).isFile())
        edge->SetPDF(Value);
    else
        edge->SetBody(QStringLiteral("<div style=\"margin: 45% auto; text-align: center;\"> Plik PDF nie jest dostępny. "
                                     "<br> Pobierz aktualizację programu. </div>"));
}

void TePomoc_Aktywna::SetUrl(const QString& Value)
{
    url_ = Value;
    if (edge->Active())
        edge->SetUri(QUrl(Value));
}

void TePomoc_Aktywna::PokazStrone(const QString& Url)
{
    const QString url = Url.isEmpty() ? KnowledgeBaseUrl : Url;
    if (!helpWindow)
        helpWindow = new TePomoc_Aktywna(nullptr);
    helpWindow->show();
    helpWindow->SetUrl(url);
}

QString TePomoc_Aktywna::ResolveHelpPdf(const QString& FileName)
{
    if (QFileInfo(FileName).isAbsolute())
        return FileName;
    const QString program = ProgramFolder();
    // a name with its folder ("ksef/…") is read under the program folder, never the working folder
    const QStringList candidates = FileName.contains(QLatin1Char('/'))
                                       ? QStringList{program + FileName}
                                       : QStringList{program + QStringLiteral("ksef/") + FileName,
                                                     program + QStringLiteral("doc/") + FileName, program + FileName};
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    // The pages the program carries itself; the viewer reads files, so the page is written out
    // once per run into a temporary folder of this process alone (mode 0700, removed at exit):
    // a shared fixed folder would belong to the first user who made it.
    const QString name = QFileInfo(FileName).fileName();
    QFile builtIn(QStringLiteral(":/help/") + name);
    const QString folder = platform::Folders::privateTempFolder();
    if (builtIn.exists() && !folder.isEmpty()) {
        const QString copy = folder + QLatin1Char('/') + name;
        if (QFileInfo(copy).size() == builtIn.size())
            return copy;
        QFile::remove(copy);
        if (builtIn.copy(copy)) {
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return copy;
        }
    }
    return FileName;
}

void TePomoc_Aktywna::PokazPDF(const QString& FileName)
{
    const QString name = ResolveHelpPdf(FileName);
    if (!QFileInfo(name).isFile()) {
        Komunikat({QStringLiteral("Plik pomocy PDF nie jest dostępny."), QStringLiteral("\n"),
                   QStringLiteral("Pobierz aktualizację programu."), QStringLiteral("\n"), name});
        return;
    }
    if (!helpWindow)
        helpWindow = new TePomoc_Aktywna(nullptr);
    helpWindow->show();
    helpWindow->SetPDF(name);
}

void TePomoc_Aktywna::Zamknij(bool Free)
{
    if (!helpWindow)
        return;
    helpWindow->hide();
    if (Free) {
        delete helpWindow.data();
        helpWindow = nullptr;
    }
}

bool TePomoc_Aktywna::Widoczna() { return helpWindow && helpWindow->isVisible(); }

void TePomoc_Aktywna::SetWidoczna(bool Value)
{
    if (Value)
        PokazStrone(QString());
    else
        Zamknij(false);
}
