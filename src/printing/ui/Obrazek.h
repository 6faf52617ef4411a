#pragma once
// The picture viewer: one picture or a list of picture files on a black window over a control,
// fitted (never enlarged by fitting), zoomed in steps of 1.2, panned, smoothed with a Mitchell
// filter, brightened, inverted, inspected with a loupe and stepped through with thumbnails.
// Smoothing runs on a worker thread that gets its own copy of the picture and hands back only
// the smoothed picture; it shares nothing with the window.
//
//     PokazObrazek(nullptr, &files, this, 0);
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QImage>
#include <QPointer>
#include <QThread>

#include <QStringList>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class TWoxStrings;

// Zoom steps (1.0 = Currency 1): times or divided by 1.2, rounded to one decimal with halves up;
// nothing above 10.0 or below 0.1.
Currency PowiekszZoom(Currency Zoom);
Currency PomniejszZoom(Currency Zoom);
// The fit scale in 1/10000: the smaller of the two ratios, at most 1.
Currency SkalaDopasowania(const QSize& Okno, const QSize& Obraz);
// Where the picture is painted: size × scale (halves up), centred, moved by the pan.
QRect ProstokatObrazu(const QSize& Okno, const QSize& Obraz, Currency Zoom, const QPoint& Przesuniecie);
// The Mitchell–Netravali weight (B = C = 1/3).
double WagaMitchella(double X);
// The picture resampled to the size with that filter (support 3).
QImage PrzeskalujMitchell(const QImage& Obraz, const QSize& Rozmiar);
// Adds the offset to every colour byte, held within 0..255.
void Rozjasnij(QImage& Obraz, int Przesuniecie);

// Loads the pictures of the paths in Lista (all, or only Indeks); a missing file is looked for
// in Folder. Kept by path; a file that fails to load has none.
void WczytajObrazy(const QStringList& Lista, QList<QImage>& Obrazy, int Indeks, const QString& Folder);

// Fits the image control's picture into Szerokosc × Wysokosc: the smaller scale of the two
// sides (the larger with Pokryj and Powiekszaj), four decimals; no enlarging unless Powiekszaj;
// a side the control's alignment fixes is left; Centruj centres the control (negative offsets
// when larger). The image control is a label showing a pixmap, docked by SetAlign.
void DopasujObraz(QLabel* Obraz, int Szerokosc, int Wysokosc, bool Centruj, bool Pokryj, bool Powiekszaj);
// Shows the picture file in the image control: visible only when the file exists and loads; fitted
// into the parent's client size (enlarged only when smaller than the parent along the aligned
// side) or, with Centruj, into its own size and centred. A hidden control's picture is cleared.
void PokazObrazekWImage(const QString& Plik, QLabel* Obraz, bool Centruj);
// An item's height in the viewer's list: the list's width at the picture's proportions, else
// 64 for an existing file without a picture (its icon and name) and 32 otherwise (the name).
int WysokoscPozycjiListy(int SzerokoscListy, const QImage& Obraz, bool PlikIstnieje);

class TeObrazek : public TwoxForm {
    Q_OBJECT
public:
    explicit TeObrazek(QWidget* owner = nullptr);
    ~TeObrazek() override;

    void Ustaw(const QImage& Obraz, const QStringList& Lista, int Indeks);
    void Powieksz();
    void Pomniejsz();
    void Zoom100();
    void Jasniej(int Krok);
    void Nastepny();
    void Poprzedni();
    Currency Zoom() const { return zoom_; }
    int Biezacy() const { return biezacy_; }
    QString ZoomTekst() const;
    bool Wygladzony() const { return wygladzony_; }
    // Waits for a running smoothing (tests).
    void CzekajNaWygladzenie();

    QLabel* lbInfo = nullptr;
    QLabel* lbZoom = nullptr;
    QListWidget* lb = nullptr;
    QWidget* pLista = nullptr;
    QWidget* obszar = nullptr;
    QMenu* pm = nullptr;
    QAction* aLista = nullptr;
    QAction* aPelnyEkran = nullptr;
    bool Zmiekczaj = true;
    bool Negatyw = false;
    bool Lupa = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pokaz(int index);
    void pelnyEkran();
    void menuPrzedPokazaniem();
    void maluj(QPainter& p);
    void wygladz();
    void odswiez();

    QStringList lista_;
    QList<QImage> obrazy_;
    QImage obraz_;
    QImage wyswietlany_;
    int biezacy_ = -1;
    Currency zoom_ = Currency::fromInt(1);
    bool wygladzony_ = false;
    int jasnosc_ = 0;
    QRect prostokat_;
    QPoint pan_;
    QPoint ostatni_;
    QPoint kursor_;
    bool przesuwanie_ = false;
    QPointer<QThread> watek_;
    quint64 zadanie_ = 0;
    QRect zapisaneGranice_;
};

// Shows the picture or the list; raises "Nie ma żadnych obrazków do wyświetlenia." for none.
void PokazObrazek(const QImage* Obraz, const QStringList* Lista, QWidget* Kontrolka, int Indeks);
