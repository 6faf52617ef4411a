/*
 * Shows XML as a page with a tree of its elements, and other files as the browser control displays
 * them. Text is first written to a temporary file by UstawTekst, so text and files meet in
 * UstawPlik. That method loads at once if the control is running; otherwise it starts it and
 * edgeActive loads later. A temporary file made by UstawTekst belongs to the window, while the one
 * in PokazDokumentPrzezPlik belongs to that call.
 */
#include "ksef/exchange/ui/XML.h"

#include "core/woxKonwersje.h"
#include "core/woxUtils.h"
#include "core/woxZnaki.h"
#include "ksef/exchange/ksefStronaXML.h"
#include "platform/Folders.h"
#include "ui/web/woxEdge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Stripping braces and dashes leaves a plain name, "{1A2B-3C4D}" becoming "1A2B3C4D". A new GUID
// for each call keeps windows open side by side from overwriting each other's file.
QString nowaNazwa()
{
    QString g = NewGUIDString();
    g.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    return TeXML::FolderTymczasowy() + QLatin1Char('/') + g + QStringLiteral(".xml");
}

void ustawScentrowane(TeXML* w)
{
    w->resize(900, 700);
    w->AdjustBounds();
}

} // namespace

TeXML::TeXML(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eXML"));
    setWindowTitle(QStringLiteral("Podgląd XML"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    edge->SetScriptEnabled(false);
    lay->addWidget(edge, 1);
    mNodes = new QPlainTextEdit(this);
    mNodes->setObjectName(QStringLiteral("mNodes"));
    mNodes->hide();
    lay->addWidget(mNodes);
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
    ustawScentrowane(this);
}

// tymczasowy_ is set by UstawTekst alone, so a file passed to UstawPlik by a caller is not deleted
// here.
TeXML::~TeXML() { usunTymczasowy(); }

QString TeXML::FolderTymczasowy()
{
    // The user's own cache, never a folder other users can read or plant files in.
    const QString f = platform::Folders::cacheFolder() + QStringLiteral("/xml");
    QDir().mkpath(f);
    // Set on each call, so a folder that already existed gets the owner-only rights too.
    QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return f;
}

void TeXML::usunTymczasowy()
{
    if (!tymczasowy_.isEmpty())
        QFile::remove(tymczasowy_);
    tymczasowy_.clear();
}

void TeXML::edgeActive()
{
    edge->SetScriptEnabled(false);
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.WebMessages = false;
    edge->Settings.DevTools = false;
    edge->ApplyEngineSettings();
    // No file yet means the control started first; UstawPlik will then find it active and load by
    // itself.
    if (!plik_.isEmpty())
        pokazPlik();
}

QString TeXML::StronaXML(const QString& Xml, const QString& Tytul) { return StronaDrzewaXML(Xml, Tytul); }

void TeXML::pokazPlik()
{
    // The suffix decides, in any letter case. An XML file that cannot be opened falls through to
    // plain navigation below.
    if (QFileInfo(plik_).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
        QFile f(plik_);
        if (f.open(QIODevice::ReadOnly)) {
            // the file's own declaration says how its bytes read
            edge->NavigateToString(StronaXML(DecodeXmlText(f.readAll()), windowTitle()));
            return;
        }
    }
    edge->NavigateTo(plik_);
}

void TeXML::UstawPlik(const QString& FileName)
{
    // Stored before the control is started, because edgeActive reads the path from here.
    plik_ = FileName;
    if (edge->Active())
        pokazPlik();
    else
        edge->SetActive(true);
}

bool TeXML::UstawTekst(const QString& Text)
{
    usunTymczasowy();
    const QString nazwa = nowaNazwa();
    QFile f(nazwa);
    if (!f.open(QIODevice::WriteOnly) || f.write(EncodeAsDeclared(Text, TTextEncoding::Utf8)) < 0)
        return false;
    // Closing flushes the buffered bytes; pokazPlik may read the file as soon as UstawPlik runs.
    f.close();
    tymczasowy_ = nazwa;
    UstawPlik(nazwa);
    return true;
}

void TeXML::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    mNodes->hide();
    if (!edge->Active())
        edge->SetActive(true);
}

bool TeXML::PokazPlik(const QString& FileName, const QString& Caption)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return false;
    TeXML w;
    w.setWindowTitle(Caption.isEmpty() ? QFileInfo(FileName).fileName() : Caption);
    w.UstawPlik(FileName);
    return w.exec() == QDialog::Accepted;
}

bool TeXML::PokazTekst(const QString& Text, const QString& Caption)
{
    if (!LooksLikeXml(Text))
        return false;
    TeXML w;
    if (!Caption.isEmpty())
        w.setWindowTitle(Caption);
    w.UstawTekst(Text);
    return w.exec() == QDialog::Accepted;
}

bool TeXML::PokazDokument(const TXMLFaktura& Document, const QString& Caption)
{
    if (!Document.Przypisany())
        return false;
    // The element's bytes are read as UTF-8, and the result still has to pass the check in
    // PokazTekst.
    return PokazTekst(QString::fromUtf8(Document.XmlElementu()), Caption);
}

bool TeXML::PokazDokumentPrzezPlik(const TXMLFaktura& Document, const QString& Caption)
{
    if (!Document.Przypisany())
        return false;
    const QString nazwa = nowaNazwa();
    // The guard exists before the file is written, so a save that raises half-way is cleaned up
    // too. PokazPlik returns only after the modal window closes, so the file lasts as long as it
    // is on view.
    struct Sprzatanie {
        QString plik;
        ~Sprzatanie() { QFile::remove(plik); }
    } sprzatanie{nazwa};
    Document.SaveToFile(nazwa);
    return PokazPlik(nazwa, Caption);
}
