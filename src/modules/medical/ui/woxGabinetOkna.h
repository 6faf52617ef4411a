#pragma once
// The start of the medical office: its classes and stores, the windows it registers and the
// hooks its records reach the windows and prints through; the small pieces its windows share.
#include <QString>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;
class TPacjent;
class TWoxLabel;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;

void ZarejestrujGabinetOkna();

// The patient label of the document, visit and booking windows: Text gets the label's text
// (OpisPacjentaHTML); a given label is shown with it and the patient's glyph, or hidden for no
// patient.
void OpisPacjentaHTML(TPacjent* pacjent, TWoxLabel* label, bool zUwagami, QString& tekst);

// A clickable label of the office's windows: a flat button whose click runs as a handler.
QPushButton* LinkGabinetu(QWidget* rodzic, const QString& napis, const QString& nazwa, std::function<void()> akcja);
// The fields of the office's editors, each named so the window's tests and the menu crawl find it.
TwoxEdit* PoleGabinetu(QWidget* okno, const char* nazwa);
QPlainTextEdit* NotatkaGabinetu(QWidget* okno, const char* nazwa);
TwoxDateEdit* DataGabinetu(QWidget* okno, const char* nazwa);
TwoxCalcEdit* KwotaGabinetu(QWidget* okno, const char* nazwa);
QCheckBox* FlagaGabinetu(QWidget* okno, const QString& napis, const char* nazwa);
// The letter tabs of the patient lists: "*", then "A" to "Z" without "X".
void ZakladkiLiterPacjentow(QTabBar* ts);
// The selected tab's letter, "" for "*".
QString LiteraZakladki(const QTabBar* ts);
// A text entered in the window goes into the office's dictionary of that name.
void DodajDoSlownikaGabinetu(const QString& slownik, const QString& tekst);
// A window of the patient's own lists (visits, documents, prescriptions), modally on half the screen.
void PokazOknoPacjenta(QWidget* okno);
