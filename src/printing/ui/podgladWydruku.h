#pragma once
// The preview window "Podgląd wydruku": the pages of a preview job one at a time, zoomable,
// printed on a printer chosen then, saved as PDF, PNG or SVG (the page-file format of this
// system), or copied to the clipboard.
#include <QDialog>

class QLabel;
class QScrollArea;
class QMenu;
class QAction;
class QImage;

class TePodgladWydruku : public QDialog {
    Q_OBJECT
public:
    explicit TePodgladWydruku(QWidget* parent = nullptr);

    // Takes the height of the main window's client area and, for a portrait page, 60 % of its
    // width (all of it for landscape), at its right edge; kept on the screen.
    void UstawObokOkna(QWidget* glowne);

    int Zoom() const { return zoom_; }
    void UstawZoom(int zoom);
    void Powieksz();
    void Pomniejsz();
    void CalaStrona();
    void SzerokoscStrony();
    int Strona() const { return strona_; }
    // 1-based; outside 1..count raises "Niewłaściwy numer strony."
    void IdzDoStrony(int n);
    // "Przejdź do strony": asks for the page number in the input dialog and goes there.
    void ZapytajOStrone();
    void Poprzednia();
    void Nastepna();
    QString EtykietaStrony() const;
    QString EtykietaZoomu() const;
    QString Wymiar() const { return wymiar_; }
    bool Wydrukowano() const { return wydrukowano_; }

    // Asks for the printer and the pages, then prints them.
    void Drukuj();
    // Prints pages From..To (1-based) on the job's printer as it is set; the window closes and
    // the job counts as printed.
    void DrukujStrony(int From, int To);
    // The printable-area frame of the current printer, on the page and on printed sheets.
    bool ObszarDrukowania() const { return obszar_; }
    void UstawObszarDrukowania(bool on);
    // The printable area of the current printer in page pixels (96 dpi).
    QRect ObszarDrukarki() const;
    QImage Obraz() const;
    QMenu* Menu() const { return menu_; }
    // Scrolls by the given pixels, as dragging the page does.
    void Przesun(int dx, int dy);
    QPoint Przewiniecie() const;
    void ZapiszPdf();
    void ZapiszPng(const QString& file);
    // A page written as SVG in place of the Windows metafile.
    void ZapiszSvg(const QString& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void odswiez();
    QSize rozmiarStrony() const;

    QScrollArea* scroll_ = nullptr;
    QLabel* strona_label_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    int zoom_ = 100;
    int strona_ = 1;
    QString wymiar_;
    bool wydrukowano_ = false;
    bool obszar_ = false;
    QMenu* menu_ = nullptr;
    QAction* wymiarAkcja_ = nullptr;
    QAction* obszarAkcja_ = nullptr;
    QPoint chwyt_;
    bool ciagnie_ = false;
};

// Shows the finished pages of the current preview job modally; true when they were printed.
bool PokazPodgladWydruku();
