/*
 * Shows one splash window while the program starts or closes, and routes progress reports to it.
 * ZarejestrujUruchamianie puts the show and hide functions into the shell's hooks. Showing creates
 * the window, fills it and installs callbacks as progress targets; hiding removes the callbacks
 * and deletes the window. Both work on a single pointer, which also tells the callbacks whether
 * there is still a window to write to.
 */
#include "shell/ui/TeUruchamianie.h"

#include "core/woxDefs.h"
#include "platform/Clock.h"
#include "shell/woxAplikacja.h"
#include "shell/woxPostep.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Owned by the two functions below: set while the splash exists, nullptr otherwise.
TeUruchamianie* biezaceUruchamianie = nullptr;

void pokazUruchamianie()
{
    // A second show while the splash is up changes nothing, neither its texts nor the targets.
    if (biezaceUruchamianie)
        return;
    biezaceUruchamianie = new TeUruchamianie();
    TeUruchamianie* okno = biezaceUruchamianie;
    okno->UstawInfo(PowitanieUruchamiania(IsProgramClosing(), QDateTime::currentDateTime().time().hour()));
    okno->UstawProgram(BiezacyProgram());
    okno->show();
    okno->raise();
    // Lets the new window paint before the start goes on and keeps the thread busy.
    QCoreApplication::processEvents();
    // The callbacks read the shared pointer at each call instead of capturing okno, so a copy
    // called after the splash is gone does nothing.
    TCelePostepu cele;
    cele.UstawTekst = [](const QString& t) {
        if (biezaceUruchamianie) {
            auto* pasek = biezaceUruchamianie->findChild<QStatusBar*>();
            pasek->showMessage(t);
            pasek->repaint();   // drawn now, not when the busy start lets the loop run
        }
    };
    cele.UstawProcent = [](int p) {
        if (biezaceUruchamianie)
            biezaceUruchamianie->findChild<QProgressBar*>()->setValue(p);
    };
    cele.PokazPasek = [](bool v) {
        if (biezaceUruchamianie)
            biezaceUruchamianie->findChild<QProgressBar*>()->setVisible(v);
    };
    cele.UstawInfo = [](const QString& t) {
        if (biezaceUruchamianie)
            biezaceUruchamianie->UstawInfo(t);
    };
    UstawCelePostepu(cele);
}

void ukryjUruchamianie()
{
    if (!biezaceUruchamianie)
        return;
    // The targets go first, so that no progress report is aimed at a window being deleted.
    UsunCelePostepu();
    biezaceUruchamianie->hide();
    delete biezaceUruchamianie;
    biezaceUruchamianie = nullptr;
}

} // namespace

TeUruchamianie::TeUruchamianie() : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Uruchamianie"));
    auto* uklad = new QVBoxLayout(this);
    lbProgram = new QLabel(this);
    QFont duza = lbProgram->font();
    duza.setPointSize(duza.pointSize() * 2);
    lbProgram->setFont(duza);
    Image1 = new QLabel(this);
    Image1->setMinimumHeight(120);
    sepProgress = new QProgressBar(this);
    sepProgress->setRange(0, 100);
    sepProgress->setVisible(false);
    lbInfo = new QLabel(this);
    sbUruchamianie = new QStatusBar(this);
    sbUruchamianie->setSizeGripEnabled(false);
    uklad->addWidget(lbProgram);
    uklad->addWidget(Image1);
    uklad->addWidget(sepProgress);
    uklad->addWidget(sbUruchamianie);
    uklad->addWidget(lbInfo);
    setFixedSize(520, 320);
    // Centres the window, using the size fixed just above. On a 1920x1080 screen at the origin the
    // centres are (959, 539) and (259, 159), so the window moves to (700, 380).
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->geometry().center() - rect().center());
}

void TeUruchamianie::UstawProgram(int Numer)
{
    // The field starts at -1, so the first real number sets the line; repeating the same number
    // skips the work. The number only detects a change: name and version come from the
    // application.
    if (Numer == pokazanyProgram_)
        return;
    pokazanyProgram_ = Numer;
    TWoxApplication* a = WoxApplication();
    lbProgram->setText(LiniaProgramuUruchamiania(a->NazwaProgramu(), a->WersjaProgramu()));
}

void TeUruchamianie::UstawInfo(const QString& Tekst) { lbInfo->setText(Tekst); }
QString TeUruchamianie::Info() const { return lbInfo->text(); }
QString TeUruchamianie::Status() const { return sbUruchamianie->currentMessage(); }
int TeUruchamianie::Procent() const { return sepProgress->value(); }
// isHidden tells the bar's own state; isVisible would also be false whenever the splash itself is
// not on screen.
bool TeUruchamianie::PasekWidoczny() const { return !sepProgress->isHidden(); }
QString TeUruchamianie::LiniaProgramu() const { return lbProgram->text(); }

TeUruchamianie* Uruchamianie() { return biezaceUruchamianie; }

void ZarejestrujUruchamianie()
{
    UruchamianieHooks.Pokaz = [] { pokazUruchamianie(); };
    UruchamianieHooks.Ukryj = [] { ukryjUruchamianie(); };
}
