#pragma once
// Table print: the visible columns of a list grid as an HTML page built from the ".apka"
// templates, shown in the browser, printed on paper or to an A4 landscape PDF. Cell texts and
// variables are escaped and the page carries a policy that forbids scripts, because cells hold
// names taken from received e-invoices.
//
//     TeTabela_Wydruk::Pokaz(grid, grid->NazwaTabeli(), 1, QStringLiteral("Faktury"));
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>
#include <QPair>

class QMenu;
class QPushButton;
class QLabel;
class TwoxEdge;
class TwoxGrid;

using TZmienneStrony = QList<QPair<QString, QString>>;

// The identity's HTML folder (with "/").
QString FolderHTMLTozsamosci();
// A stock page template: the program folder's "apka/Velto/<name>", else the built-in one; empty
// when neither exists.
QString SzablonApkaVelto(const QString& Nazwa);
// Copies the stock template into the template folder and reads that copy.
QString SzablonTabeli(const QString& Nazwa);

// "<tr>…</tr>" lines of the visible columns; texts escaped, empty cells one blank.
QStringList WierszeWydrukuTabeli(TwoxGrid& Grid);
// The variables of the page (program, own company, logos, footer), values already HTML; in the
// description and the text under the table a "<br>" of the caller breaks the line.
TZmienneStrony ZmienneWydrukuTabeli(const QString& Tytul, const QString& Opis, const QString& PodTabela = QString());
// Replaces "[name]" (ignoring case) in turn, then keeps or empties the "[If:name]" lines and
// drops empty lines.
QString WypelnijStroneTabeli(const QString& Strona, const TZmienneStrony& Zmienne);
// The whole page for the grid.
QString StronaWydrukuTabeli(TwoxGrid& Grid, const QString& Tytul, const QString& Opis);
// "<grid name>@<owner form class>.html" in the HTML folder.
QString PlikStronyTabeli(TwoxGrid& Grid);
// "Tabela <form without Te> d-mm-yyyy.pdf" in the HTML folder.
QString PlikPdfTabeli(const QString& KlasaFormy, TDateTime Dzis);
QString KlasaFormyGrida(TwoxGrid& Grid);
// The policy line that keeps scripts of a generated page from running.
QString BlokadaSkryptow();

class TeTabela_Wydruk : public TwoxForm {
    Q_OBJECT
public:
    explicit TeTabela_Wydruk(QWidget* owner = nullptr);
    ~TeTabela_Wydruk() override;

    static bool Pokaz(TwoxGrid* Grid, const QString& Tytul, int Opcja, const QString& Opis);
    // Inside the table window's tab.
    static TeTabela_Wydruk* Osadz(QWidget* Tab, TwoxGrid* Grid);

    void UstawGrid(TwoxGrid* Grid) { grid_ = Grid; }
    QString TytulStrony;
    QString OpisStrony;
    int Opcja = 0;

    // Writes the page; with navigate the browser shows it again.
    void Generuj(bool Navigate);
    void WydrukDoPdf(std::function<void(bool)> Done = nullptr);
    void WydrukPapierowy();
    void ZapiszJako();
    QString PlikStrony() const { return plikStrony_; }
    QString PlikPdf() const;
    void Uruchom();

    TwoxEdge* edge = nullptr;
    QPushButton* bOdswiez = nullptr;
    QPushButton* bZapiszJako = nullptr;
    QPushButton* bPdf = nullptr;
    QPushButton* bPapier = nullptr;
    QLabel* lbMenu = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void edgeGotowy();
    TwoxGrid* grid_ = nullptr;
    QString plikStrony_;
    bool pokazany_ = false;
};
