/*
 * Turns the focus changes of QApplication into one notice per change of the active window. Each
 * notice passes through ZmianaAktywnegoOknaUi, which names the window to the application object,
 * corrects its fonts and then runs the stored callback. The callback, the signal connection and
 * the last seen window are shared file-level state, set up by PodlaczHistorieOkien and cleared
 * together by OdlaczHistorieOkien.
 */
#include "shell/ui/woxHistoriaOkien.h"

#include "core/woxDefs.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "ui/woxAlign.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {

std::function<void()> poZmianieOkna;
QMetaObject::Connection polaczenieHistorii;
// A guarded pointer: it becomes null when the window is destroyed, so a new window at the same
// address is not taken for the old one.
QPointer<QWidget> ostatnieAktywneOkno;

bool czcionkaWlasna(const QWidget* w) { return w->testAttribute(Qt::WA_SetFont); }

// A tab page is the page widget a page control shows.
bool stronaZakladki(const QWidget* w)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so both the parent and the
    // grandparent are tested.
    const QWidget* rodzic = w->parentWidget();
    return rodzic && qobject_cast<const QStackedWidget*>(rodzic) && qobject_cast<const QTabWidget*>(rodzic->parentWidget());
}

void ustawCzcionkeWidgetu(QWidget* w)
{
    QFont f = w->font();
    const QFont przed = f;
    UstawCzcionke(f);
    // Setting a font marks the widget as having its own (WA_SetFont) and starts a font change, so
    // an unchanged font is not set again.
    if (f != przed)
        w->setFont(f);
}

} // namespace

void UstawCzcionke(QFont& Font)
{
    // compared exactly: these are the faces the program ships or expects
    static const QStringList zachowane{QStringLiteral("Segoe UI"),      QStringLiteral("Montserrat"),
                                       QStringLiteral("IBM Plex Sans"), QStringLiteral("IBM Plex Sans Condensed"),
                                       QStringLiteral("IBM Plex Mono"), QStringLiteral("Fira Sans"),
                                       QStringLiteral("Gentium Book Plus")};
    // Only the family is replaced: bold 9-point Arial becomes bold 9-point Segoe UI.
    if (!zachowane.contains(Font.family()))
        Font.setFamily(QStringLiteral("Segoe UI"));
}

void UstawCzcionkiOkna(QWidget* Okno)
{
    if (!Okno)
        return;
    try {
        ustawCzcionkeWidgetu(Okno);
        for (QWidget* w : Okno->findChildren<QWidget*>()) {
            const bool kontrolka = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w)
                                   || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTabWidget*>(w) || stronaZakladki(w);
            if (kontrolka) {
                // Controls that merely inherit their font are left alone and keep following their
                // parent.
                if (czcionkaWlasna(w))
                    ustawCzcionkeWidgetu(w);
                continue;
            }
            if (qobject_cast<TwoxPanel*>(w)) {
                const TAlign a = GetAlign(w);
                if (czcionkaWlasna(w) || (w->height() < 80 && (a == alTop || a == alClient)))
                    ustawCzcionkeWidgetu(w);
            }
        }
    } catch (...) {
    }
}

void ZmianaAktywnegoOknaUi(QWidget* Aktywne)
{
    if (IsProgramClosing()) {
        // While the program closes, the hook removes itself and the application object is not told
        // of the change.
        OdlaczHistorieOkien();
        return;
    }
    try {
        if (Aktywne) {
            const bool komunikat = qobject_cast<TeWoxMessageBox*>(Aktywne) != nullptr;
            WoxApplication()->ZmianaAktywnegoOkna(NazwaKlasyFormy(Aktywne->metaObject()), komunikat);
            UstawCzcionkiOkna(Aktywne);
        } else {
            WoxApplication()->ZmianaAktywnegoOkna(QString(), false);
        }
        if (poZmianieOkna)
            poZmianieOkna();
    } catch (...) {
    }
}

void PodlaczHistorieOkien(std::function<void()> PoZmianie)
{
    // Must come before the assignment below, because it also clears the callback; it keeps a
    // repeated call from leaving two connections.
    OdlaczHistorieOkien();
    poZmianieOkna = std::move(PoZmianie);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // focus moves inside a window too; only a change of the active window counts
    polaczenieHistorii = QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget*) {
        QWidget* aktywne = QApplication::activeWindow();
        if (aktywne == ostatnieAktywneOkno)
            return;
        // Stored before the handler runs, so focus moves the handler causes within the same window
        // end at the test above.
        ostatnieAktywneOkno = aktywne;
        ZmianaAktywnegoOknaUi(aktywne);
    });
}

void OdlaczHistorieOkien()
{
    if (polaczenieHistorii)
        QObject::disconnect(polaczenieHistorii);
    polaczenieHistorii = {};
    poZmianieOkna = nullptr;
    ostatnieAktywneOkno = nullptr;
}
