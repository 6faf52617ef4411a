/*
 * Catches C++ exceptions that escape event delivery and passes them to the application object's
 * report, so that one failing handler does not end the event loop. Both notify and
 * DostarczZObsluga catch everything and leave it to ZglosBiezacyWyjatek to recover the type. The
 * rest supplies the diagnostics with facts from the windows through hooks.
 */
#include "shell/ui/woxObslugaWyjatkow.h"
#include "ui/woxTlumaczenia.h"

#include "core/woxDefs.h"
#include "shell/ui/Geolokalizacja.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxDiagnostyka.h"
#include "ui/web/woxEdge.h"

#include <QWidget>

TWoxQApplication::TWoxQApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's own buttons and dialogs speak Polish like the rest of the program
    InstallPolishQtTranslations();
}

bool TWoxQApplication::notify(QObject* receiver, QEvent* event)
{
    // the delivery itself stays free of wrappers: this runs for every event
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ZglosBiezacyWyjatek(receiver);
    }
    return false;
}

void ZglosBiezacyWyjatek(QObject* Odbiorca)
{
    try {
        // Rethrows the exception in progress to regain its type; with none in progress the program
        // would terminate.
        throw;
    } catch (const std::exception& e) {
        WoxApplication()->ObsluzWyjatek(Odbiorca, e);
    } catch (...) {
        // Something thrown that is not a std::exception has no text to read, so a general one is
        // reported in its place.
        const EWyjatekSystemowy e(QStringLiteral("Exception"), QStringLiteral("Nieznany błąd programu."));
        WoxApplication()->ObsluzWyjatek(Odbiorca, e);
    }
}

bool DostarczZObsluga(QObject* Odbiorca, const std::function<bool()>& Dostarcz)
{
    try {
        return Dostarcz();
    } catch (...) {
        ZglosBiezacyWyjatek(Odbiorca);
    }
    return false;
}

QString OpisAktywnejKontrolki()
{
    const QWidget* w = QApplication::focusWidget();
    if (!w)
        return QString();
    const QString nazwa = w->objectName();
    // A named line edit gives "eLogo (QLineEdit)", an unnamed one just "(QLineEdit)".
    const QString klasa = QStringLiteral("(") + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(')');
    return nazwa.isEmpty() ? klasa : nazwa + QLatin1Char(' ') + klasa;
}

void ZarejestrujDiagnostyke()
{
    DiagnostykaHooks.AktywnaKontrolka = [] { return OpisAktywnejKontrolki(); };
    DiagnostykaHooks.KursorKlepsydra = [] {
        // Override cursors belong to QApplication, hence the type test; they stack, so each one
        // set needs one restore.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    DiagnostykaHooks.KursorPrzywroc = [] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    };
    DiagnostykaHooks.AplikacjaNiszczona = [] { return !QCoreApplication::instance() || QCoreApplication::closingDown(); };
    // Read at the time of the call, so a version that becomes known after registration is still
    // seen.
    DiagnostykaHooks.WersjaWebView = [] { return EdgeRuntimeVersion; };
    DiagnostykaHooks.WebViewNowaWersja = [] { return EdgeNewVersionAvailable; };
    // A text source installed earlier is kept.
    if (!AppHooks.TechInfoText)
        AppHooks.TechInfoText = [] { return WoxApplication()->DaneTechniczneBledu(); };
    ZarejestrujOkno(QStringLiteral("TeGeolokalizacja"), FormClassOf<TeGeolokalizacja>());
}
