#pragma once
// The preview window "Podgląd wydruku": the pages of a preview job one at a time, zoomable,
// printed on a printer chosen then, saved as PDF, PNG or SVG (the page-file format of this
// system), or copied to the clipboard.
#include <QDialog>

class QLabel;
class QScrollArea;
class QMenu;

class TePodgladWydruku : public QDialog {
    Q_OBJECT
public:
    explicit TePodgladWydruku(QWidget* parent = nullptr);

    int Zoom() const { return zoom_; }
    void UstawZoom(int zoom);
    void Powieksz();
    void Pomniejsz();
    void CalaStrona();
    void SzerokoscStrony();
    int Strona() const { return strona_; }
    // 1-based; outside 1..count raises "Niewłaściwy numer strony."
    void IdzDoStrony(int n);
    void Poprzednia();
    void Nastepna();
    QString EtykietaStrony() const;
    QString EtykietaZoomu() const;
    QString Wymiar() const { return wymiar_; }
    bool Wydrukowano() const { return wydrukowano_; }

    void Drukuj();
    void ZapiszPdf();
    void ZapiszPng(const QString& file);
    // A page written as SVG in place of the Windows metafile.
    void ZapiszSvg(const QString& file);

protected:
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
};

// Shows the finished pages of the current preview job modally; true when they were printed.
bool PokazPodgladWydruku();
