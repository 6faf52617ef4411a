#pragma once
// "Ustaw marginesy": four page margins in whole millimetres around a page outline.
#include <QDialog>
#include <QRect>

class QSpinBox;
class QPushButton;

class TeMarginesy : public QDialog {
    Q_OBJECT
public:
    explicit TeMarginesy(QWidget* parent = nullptr);

    // The dialog over four integer options (left, top, bottom, right); on OK they are written.
    static bool Edytuj(int Lewy, int Gorny, int Dolny, int Prawy);
    // The dialog over margins (left, top, right, bottom as the rectangle's coordinates); the
    // edited values after OK, else the given ones.
    static QRect EdytujMarginesy(const QRect& Marginesy);

    void Ustaw(const QRect& Marginesy);
    QRect Wartosci() const;
    // "Gotowe": margins outside 2 to 100 keep the dialog open with the error.
    void bOKClick();

    QSpinBox* eGorny = nullptr;
    QSpinBox* eLewy = nullptr;
    QSpinBox* ePrawy = nullptr;
    QSpinBox* eDolny = nullptr;
    QPushButton* bOK = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
};
