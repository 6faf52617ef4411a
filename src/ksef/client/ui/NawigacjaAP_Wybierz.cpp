/*
 * Lets the user choose one of several entries while previewing the answer of the current row. The
 * row number in lb is also the index in wpisy_, so both must keep the same order. PokazWybrana
 * builds the page in strona_ and either loads it or starts the browser control, whose activation
 * returns through edgeActive and runs PokazWybrana again. One temporary file follows the preview:
 * the next chosen entry replaces it and the destructor removes it.
 */
#include "ksef/client/ui/NawigacjaAP_Wybierz.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxZnaki.h"
#include "ksef/client/apNawigacje.h"
#include "platform/Folders.h"
#include "ui/web/woxEdge.h"
#include "ui/woxHandlers.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QUuid>
#include <QVBoxLayout>

TePaczkaKSEF_Wybierz::TePaczkaKSEF_Wybierz(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePaczkaKSEF_Wybierz"));
    setWindowTitle(QStringLiteral("Wybierz nawigację"));
    auto* lay = new QVBoxLayout(this);
    auto* sep = new QSplitter(this);
    lb = new QListWidget(sep);
    lb->setObjectName(QStringLiteral("lb"));
    edge = new TwoxEdge(sep);
    edge->setObjectName(QStringLiteral("edge"));
    sep->addWidget(lb);
    sep->addWidget(edge);
    // Index 1 is the browser, so it takes the extra width when the window grows. The starting
    // sizes 360 and 687 add up to the 1047 of the resize below.
    sep->setStretchFactor(1, 1);
    sep->setSizes({360, 687});
    lay->addWidget(sep, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Wybierz"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    bGotowe->setStyleSheet(QStringLiteral("background:#C5E6FE"));   // light blue
    dol->addWidget(bGotowe);
    lay->addLayout(dol);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(lb, &QListWidget::currentRowChanged, this, [this] { RunHandler([this] { PokazWybrana(); }); });
    connect(lb, &QListWidget::itemDoubleClicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    edge->Flat = true;
    edge->SetScriptEnabled(false);
    edge->OnActive = [this](TwoxEdge*) { RunHandler([this] { edgeActive(); }); };
    resize(1047, 553);
}

TePaczkaKSEF_Wybierz::~TePaczkaKSEF_Wybierz() { usunPlik(); }

void TePaczkaKSEF_Wybierz::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    PokazWybrana();
}

// The caption carries the length of the answer, so repeated downloads of the same document can be
// compared by size in the list.
void TePaczkaKSEF_Wybierz::UstawNawigacje(const QList<TNawigacjaAP*>& Wpisy)
{
    wpisy_ = Wpisy;
    lb->clear();
    for (TNawigacjaAP* n : wpisy_)
        lb->addItem(JoinScalarValues({n->KrotkiOpis(), QStringLiteral("·"), n->BodyLength(), QStringLiteral("B")}));
}

TNawigacjaAP* TePaczkaKSEF_Wybierz::Wybrana() const
{
    // The current row is -1 when nothing is chosen; that and a row past the end both give null.
    const int r = lb->currentRow();
    return r >= 0 && r < wpisy_.size() ? wpisy_.at(r) : nullptr;
}

// Forgetting the name after removal makes a second call harmless.
void TePaczkaKSEF_Wybierz::usunPlik()
{
    if (!plik_.isEmpty())
        QFile::remove(plik_);
    plik_.clear();
}

void TePaczkaKSEF_Wybierz::PokazWybrana()
{
    if (TNawigacjaAP* n = Wybrana()) {
        usunPlik();
        const QString folder = platform::Folders::privateTempFolder();
        if (folder.isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Nie mogę utworzyć folderu tymczasowego.")});
        // A random name keeps windows open at the same time from writing to one file. The entry's
        // type becomes the extension, so "xml" gives a UUID followed by ".xml".
        const QString plik = QDir(folder).filePath(SafeFileName(QUuid::createUuid().toString(QUuid::WithoutBraces)) +
                                                   QLatin1Char('.') + SafeFileName(n->FileType()));
        const QString tresc = n->Odpowiedz();
        QFile f(plik);
        // Only a negative result of write counts as a failure, so an empty answer, with 0 bytes
        // written, is accepted.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(EncodeAsDeclared(tresc, TTextEncoding::Utf8)) < 0)
            MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać pliku tymczasowego"), plik});
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        plik_ = plik;
        // Escaping turns "<" into "&lt;", so the tags of an XML answer are seen as text inside the
        // pre block.
        strona_ = TwoxEdge::BuildPage(QString(), QStringLiteral("<pre>") + HtmlEscape(tresc) + QStringLiteral("</pre>"),
                                      QStringLiteral("Wybierz nawigację"), TwoxEdge::DefaultCSS());
    } else {
        WoxValues v{QStringLiteral("Wybierz nawigację.")};
        // The remark about repeated downloads makes sense only with at least two entries; with one
        // or none, just the request to choose is shown.
        if (wpisy_.size() > 1)
            v << QStringLiteral("Sprawdź rozmiary, to powinny być te same dane.") << QStringLiteral("To normalne, że plik XML został pobrany kilkukrotnie.")
              << QStringLiteral("Tak działa AP KSEF.");
        strona_ = TwoxEdge::BuildPage(QString(), HtmlEscape(JoinScalarValues(v)), QStringLiteral("Wybierz nawigację"),
                                      TwoxEdge::DefaultCSS());
    }
    // Until the engine is active strona_ is only prepared. A row change before the window is
    // visible therefore doesn't start the browser.
    if (!edge->Active()) {
        // the engine starts for a window a person sees; its activation comes back here
        if (isVisible())
            edge->SetActive(true);
        return;
    }
    edge->NavigateToString(strona_);
}

// JavaScript is switched off before PokazWybrana navigates, so the setting is in place when the
// page loads.
void TePaczkaKSEF_Wybierz::edgeActive()
{
    edge->DoActive(edge);
    // the answer is shown as text: nothing in it runs
    if (edge->Active())
        edge->SetJavaScript(false);
    PokazWybrana();
}

void TePaczkaKSEF_Wybierz::bGotoweClick()
{
    // There is no else before accept, so refusing an empty choice relies on the message call
    // leaving this method.
    if (!Wybrana())
        MsgErrorAbortJoin({QStringLiteral("Wybierz którąś nawigację.")});
    accept();
}

TNawigacjaAP* TePaczkaKSEF_Wybierz::Wybierz(const QList<TNawigacjaAP*>& Wpisy)
{
    TePaczkaKSEF_Wybierz okno(TwoxForm::MainForm);
    okno.UstawNawigacje(Wpisy);
    // The choice is read while the dialog still exists. The pointer returned is one from the
    // caller's list, so it stays usable after the dialog is gone.
    return okno.exec() == QDialog::Accepted ? okno.Wybrana() : nullptr;
}
