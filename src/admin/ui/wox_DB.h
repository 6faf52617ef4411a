#pragma once
// "Administrator Velto": the rows of table "dane" with their filters, the object of a row as
// XML, the settings rows, free SQL and the data module's last queries, over the identity's
// database. Opened as a module tab; it keeps nothing between openings.
#include "admin/woxPrzegladSQL.h"
#include "ui/woxForm.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TWoxBelkaFiltrujaca;
class TwoxGrid;

class TeAdministratorVelto : public TwoxForm {
    Q_OBJECT
public:
    explicit TeAdministratorVelto(QWidget* owner = nullptr);
    ~TeAdministratorVelto() override;

    // The database is checked and the first tab filled; without an open database the window
    // says so and hides its pages.
    void Pokaz();
    // The row query from the filters as they stand.
    void OdswiezDane();
    // The current row's object as XML; without one the pane is cleared, and with Powiedz the
    // user is told why (the menu and a double click ask for it, a click only shows).
    void PokazXML(bool Powiedz = true);
    void PokazObiekt();
    // Asks for the file (cancel ends silently) and writes the shown rows.
    void EksportListyDoXML();
    // The shown rows' objects that their X1 stores lack, added to them after a question.
    void SynchronizujDoX1();
    void EksportDoPliku(const QString& path);
    void Wykonaj();
    void OstatnieZapytanie();
    void OdswiezOpcje();
    void OdswiezTimery();

    // The record navigators of both tabs: move the grid's current row, delete the current row
    // of table dane or opcje once the user says yes, refresh keeping the current row.
    enum TKrokNawigatora { nkPierwszy, nkPoprzedni, nkNastepny, nkOstatni };
    void PrzejdzWDanych(TKrokNawigatora krok);
    void PrzejdzWUstawieniach(TKrokNawigatora krok);
    void UsunBiezacyWierszDanych();
    void UsunBiezacaOpcje();
    void OdswiezDaneNaWierszu();
    void OdswiezOpcjeNaWierszu();

    const TZapytanieDanych& Zapytanie() const { return zapytanie_; }
    const TWynikZapytania& Wiersze() const { return wiersze_; }
    const TWynikZapytania& WynikSQL() const { return wynikSQL_; }
    // The GUID of the grid's current row; empty without one.
    QString GUIDBiezacegoWiersza() const;
    // Data rows of the three grids.
    int WierszyDanych() const;
    int WierszyUstawien() const;
    int WierszySQL() const;

    QTabWidget* pc = nullptr;
    QComboBox* cbTyp = nullptr;
    QComboBox* cbBaza = nullptr;
    QComboBox* cbCombo = nullptr;
    QLineEdit* eFiltr = nullptr;
    QLabel* lbCzas = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QCheckBox* cbWgRozmiaru = nullptr;
    QCheckBox* cbUsuniete = nullptr;
    TwoxGrid* dg = nullptr;
    QLabel* lbPola = nullptr;
    // first, prior, next, last, delete, refresh; over the rows of dane and of opcje
    QList<QToolButton*> nawigatorDanych;
    QList<QToolButton*> nawigatorUstawien;
    // the fields of the current settings row, each under its caption
    QLabel* lbOpcja = nullptr;
    QPlainTextEdit* mXML = nullptr;
    QMenu* pmDane = nullptr;
    QLineEdit* eFiltrUstawien = nullptr;
    TwoxGrid* dgOpcje = nullptr;
    QPlainTextEdit* mSQL = nullptr;
    QPushButton* bWykonaj = nullptr;
    QPushButton* bOstatnie = nullptr;
    TwoxGrid* DBGrid2 = nullptr;
    QListWidget* lbTimery = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSqlDatabase* baza();
    TFiltrDanych filtr() const;
    void wypelnij(TwoxGrid* grid, const TWynikZapytania& wynik, int wyrozniony);
    void pokazPola();
    void pokazOpcje();
    // The navigator's buttons as the rows and the current one allow.
    void ustawNawigator(const QList<QToolButton*>& nawigator, TwoxGrid* grid, int wierszy);
    int biezacaOpcja() const;
    void powiedzBrakObiektu();

    TZapytanieDanych zapytanie_;
    TWynikZapytania wiersze_;
    TWynikZapytania wynikSQL_;
    QVector<TWierszUstawien> opcje_;
    bool pokazane_ = false;
    bool wypelnianie_ = false;
};
