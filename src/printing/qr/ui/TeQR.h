#pragma once
// "Kod QR": the code of a payment text with what it says, and the two QR settings (quality and
// pixel size) that every code of the identity uses from then on.
#include <QDialog>
#include <QImage>

class QLabel;
class QPlainTextEdit;
class QSlider;
class QPushButton;

class TeQROkno : public QDialog {
    Q_OBJECT
public:
    explicit TeQROkno(const QString& Tekst, QWidget* parent = nullptr);

    // Remakes the picture from the settings and fills the description.
    void Odswiez();
    // Writes both settings (the "Gotowe" button does it before closing).
    void ZapiszUstawienia();

    QLabel* obraz = nullptr;
    QPlainTextEdit* memo = nullptr;
    QSlider* tbJakosc = nullptr;
    QSlider* tbPiksel = nullptr;
    QPushButton* bGotowe = nullptr;
    QImage Kod;

private:
    QString tekst_;
    bool wypelnione_ = false;
};

namespace TeQR {
// Shows the window modally; true when closed with "Gotowe". An empty text stops with the error.
bool Pokaz(const QString& Tekst);
} // namespace TeQR
