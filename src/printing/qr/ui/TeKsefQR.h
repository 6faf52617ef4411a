#pragma once
// "Kod QR I - weryfikacja faktury KSEF": the verification link of an invoice sent to KSeF as a
// QR code (level Q, margin 4, 4 pixels a module) filling the window. No operation hands it a
// link, so the link can also be pasted into the window's edit.
#include "ui/woxForm.h"

#include <QImage>

class QLabel;
class QLineEdit;

class TeKsefQR : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKsefQR(QWidget* owner = nullptr);

    QString Link() const { return link_; }
    // Sets the link and remakes the code.
    void SetLink(const QString& Link);
    // Remakes the picture from the link (nothing shown without one).
    void Odswiez();

    // Shows the window for a link modally.
    static void Pokaz(const QString& Link);

    QLineEdit* eLink = nullptr;
    QLabel* obraz = nullptr;
    QImage Kod;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pokazObraz();
    QString link_;
};
