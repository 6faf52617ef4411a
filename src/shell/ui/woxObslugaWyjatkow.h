#pragma once
// The window library's side of the unhandled-exception report: the application object of
// the program, whose event delivery hands every escaping exception to
// TWoxApplication::ObsluzWyjatek, and the hooks the diagnostics read from the windows.
#include <QApplication>
#include <functional>

class TWoxQApplication : public QApplication {
    Q_OBJECT
public:
    TWoxQApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Hands the exception being handled (call only inside a catch block) to the report.
void ZglosBiezacyWyjatek(QObject* Odbiorca);
// Runs one delivery; an exception it raises goes to the report and the delivery counts as
// not handled.
bool DostarczZObsluga(QObject* Odbiorca, const std::function<bool()>& Dostarcz);
// "name (class)" of the control with the focus; empty without one.
QString OpisAktywnejKontrolki();
// Fills the diagnostics' hooks and registers the geolocation window.
void ZarejestrujDiagnostyke();
