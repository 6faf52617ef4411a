#pragma once
// The print engine: one job at a time, drawn with QPainter either straight onto the printer
// (Qt PrintSupport) or onto pages kept as QPicture at 96 dpi for the preview and for PDF
// files (QPdfWriter, with the outline and protection added by qpdf). Lengths are tenths of a
// millimetre unless said otherwise; the canvas origin is the printable area's top-left corner.
#include "printing/woxZnaczniki.h"

#include <QList>
#include <QPicture>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class TIndeks;

// Options of RozpocznijWydruk.
constexpr int woDziurki = 1;
constexpr int woPoziomo = 2;

// The resolution the preview's pages are recorded in (pixels per inch), and that of their PDF.
constexpr int RozdzielczoscPodgladu = 96;

struct TStanWydruku {
    QString Tytul;
    // The title a record's print run gives its jobs ("Roboczy " and the caption for a working
    // copy): it names the printer's job and the PDF in place of the title the print passes.
    QString TytulZadania;
    int Opcje = 0;
    bool Faktura = false;          // a trade document: invoice fonts and margins
    bool Tabela = false;           // a table listing: table margins
    bool Dziurki = false;
    bool Poziomo = false;
    // Output marks: preview pages (and with WyjsciePDF written to PlikPDF) or the printer.
    bool Podglad = false;
    bool WyjsciePDF = false;
    QString PlikPDF;
    QString OstatniPDF;
    bool DrukAutomatyczny = false;
    bool PominPytanie = false;     // the next job does not ask and keeps the marks
    bool PodgladIDrukuj = false;
    bool ZrzutStrony = false;
    bool ZachowajStrony = false;
    bool DrukAdministracyjny = false;
    bool Sukces = false;
    // Drawn centred, with a blank and the page number after it, in the room a table's Text1
    // keeps at the top of each page the table continues on; empty draws nothing. The invoice
    // renderer puts its continuation notice here for the length of its job.
    QString NaglowekCiaguDalszego;
    // The default printer is a label printer: only its own unprintable margins count.
    bool DrukarkaEtykiet = false;
    TIndeks* Indeks = nullptr;
    int Kopie = 1;

    // The job in progress.
    bool Trwa = false;
    bool Bezposrednio = false;
    int NumerStrony = 1;
    QList<QPicture*> Strony;
    int BiezacaStrona = 0;
    QPainter* Canvas = nullptr;
    // The printer of direct output; made for the default printer when missing.
    std::unique_ptr<QPrinter> Drukarka;

    // Device geometry in device pixels.
    int DpiX = 96, DpiY = 96;
    QSize Arkusz;                  // sheet size
    QPoint Przesuniecie;           // printable area from the sheet's top-left corner
    int Marginesy[4] = {0, 0, 0, 0};   // left, top, right, bottom
    QRect Strona;                  // page rectangle
    QRect ArkuszRect;              // sheet rectangle

    // Set by a caller that lays the job out again on wider pages (DrukujZSzerszymPrzejsciem):
    // only its jobs drop the pages of a table too wide for a preview or PDF page.
    bool SzerszePrzejscie = false;
    // A table that did not fit a preview or PDF page.
    bool DrugiePrzejscie = false;
    int BrakujacaSzerokosc = 0;    // tenths of a millimetre
    int DodatkowaSzerokosc = 0;    // tenths of a millimetre added to preview pages
    // The last too-wide table: available and needed widths (tenths of a millimetre).
    int OstatniaDostepna = 0;
    int OstatniaPotrzebna = 0;
};
TStanWydruku& StanWydruku();

// What tests look into; the program leaves it empty and shows the preview window.
struct TWydrukHooks {
    // Shows the finished preview pages; true when they were printed.
    std::function<bool()> PokazPodglad;
};
extern TWydrukHooks WydrukHooks;

// Wrap width of table cells (characters); each table starts at 80.
constexpr int WydrukZawijanieStartowe = 80;

int MmNaPikseleX(int Tenths);
int MmNaPikseleY(int Tenths);
int PikseleNaMmX(int Pixels);
int PikseleNaMmY(int Pixels);
QString TekstMm(int Tenths);   // "190,00"

bool RozpocznijWydruk(const QString& Title, int Options);
// Ends the pending document of a job that never reached its end (its caller failed half way),
// so that the printer takes the next job; nothing without a job.
void PorzucWydruk();
bool NowaStrona();
void ZakonczWydruk();
bool ZapiszPDF(const QString& FileName);
QString DomyslnaNazwaPDF();
void ZwolnijStrony();
// The default printer's name, or "" when there is none.
QString NazwaDrukarkiDomyslnej();

void UstawCzcionke(QPainter& Canvas, const TCzcionkaWydruku& Font);
TCzcionkaWydruku CzcionkaTekstuZadania();
// Size of a prepared text in a rectangle (mini-HTML, wrapping at the rectangle's width).
QSize ZmierzHtml(QPainter& Canvas, const QString& Text, const QRect& Rect);
// Draws a prepared text; vertical alignment 0 top, 1 centred, 2 bottom; returns its size.
QSize RysujTekstWyrownany(QPainter& Canvas, const QString& Text, const QRect& Rect, int VerticalAlign,
                          const TCzcionkaWydruku* Font = nullptr);
// A markup text block at the cursor: a new page when it does not fit; Y grows by its height.
void RysujBlokTekstu(int& Y, const QString& Text, const QRect& Rect, int VerticalAlign,
                     const TCzcionkaWydruku* Font = nullptr);
// A markup text block inside a fixed rectangle (an envelope window): no page break, no cursor.
QSize RysujBlokWProstokacie(const QString& Text, const QRect& Rect, int VerticalAlign, const TCzcionkaWydruku* Font = nullptr);
int RysujDwaBloki(int& Y, const QString& LeftText, bool RightAligned, const QRect& Rect, const QString& RightText,
                  const TCzcionkaWydruku* Font = nullptr);
void LiniaPozioma(int& Y, int X1, int SpaceBefore, int X2, int SpaceAfter, int LineY);

bool DrukujTekst(const QString& Title, const QString& Text, int StartY = 0, int* EndY = nullptr);
bool DrukujTekstIndeksu(TIndeks* Indeks, const QString& Title, const QString& Text, int StartY = 0, int* EndY = nullptr);
// Texts: up to seven texts around the table (Text1 ... Text7), missing ones empty.
int DrukujWykaz(int& Y, QRect Rect, QStringList Rows, int Flags, int AutosizeCol, int Align,
                const TCzcionkaWydruku* TextFont, const TCzcionkaWydruku* HeaderFont, const QStringList& Texts = {});
// Runs Pass (one job, started and ended by it); when a table did not fit its preview or PDF
// pages, they are dropped and Pass runs once more, without asking and to the same output, on
// pages widened by one and a half times the missing width. The result is the job's success.
bool DrukujZSzerszymPrzejsciem(const std::function<bool()>& Pass);
bool DrukujDokument(const QStringList& Rows, bool HasFooter, const QString& Title, const QStringList& Texts,
                    int AutosizeCol, int Options);
// Two tables on one job, the second in the lower half of the sheet when the first leaves it
// free; Texts1 and Texts2 are the texts around each (Text2 ... Text7, as DrukujWykaz takes them).
bool DrukujDwaWykazy(const QStringList& Rows1, const QStringList& Rows2, const QString& Title, int AutosizeCol,
                     bool HasFooter, bool HasHeader, const QStringList& Texts1, const QStringList& Texts2);

// Printers whose names say they print labels.
bool JestDrukarkaEtykiet(const QString& PrinterName);
// One address label on the label printer of the settings, outside any job. Silent: a missing
// printer only shows in the status bar. True when printed.
bool DrukujEtykieteAdresowa(const QString& Title, const QString& Html, bool Silent);
// Draws a label's markup in Rect: "<E EAN128=code>" draws the code as a barcode
// (RysujKodKreskowy) in the text's flow. Returns the size drawn.
QSize RysujEtykiete(QPainter& Canvas, const QRect& Rect, const QString& Html);
bool DrukujEtykieteWartosci(const QStringList& TitleValues, const QString& Html, bool Silent);

// Height of barcodes in tenths of a millimetre; a print that needs another sets it and puts
// it back afterwards.
extern int WysokoscKoduKreskowego;
// A barcode of Data at (X, Y), bars as wide as a screen pixel on the device; returns its size.
QSize RysujKodKreskowy(QPainter& Canvas, int X, int Y, const QString& Data);
// The size RysujKodKreskowy gives Data, nothing drawn (the markup's "<EAN128=" tag measures its line).
QSize RozmiarKoduKreskowego(const QString& Data);

// The company logo at (Rect.left, Y) as the logo settings size and place it; Y moves below it.
// A picture that cannot be drawn is reported and skipped (false).
bool RysujLogo(int& Y, const QRect& Rect);
// Whether the logo file of the settings exists.
QString PlikLogo();
