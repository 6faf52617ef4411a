#pragma once
// The module window "Wspólnoty": every community with its counts, sums and today's media
// prices, the information on the selected one, and the doors to its rates, charges,
// invoices, documents, costs and meters.
#include "ui/woxForm.h"

class QPlainTextEdit;
class QPushButton;
class TWspolnota;
class TwoxGrid;
class TwoxTempList;

class TeWspolnoty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnoty(QWidget* owner = nullptr);
    ~TeWspolnoty() override;

    Q_INVOKABLE void Refill();
    // A row was chosen: the carry-over of its old invoices and documents, then its information.
    void sgWClick();
    void bNowaClick();
    void bNowaNIPClick();
    // A community from the register for that NIP, offered with its editor first.
    void NowaWedlugNIP(const QString& nip);
    void bZmienClick();
    void bStawkiMediaClick();
    void bStawkiOplatClick();
    void bFakturyClick();
    void bDokumentyClick();
    void bKosztyClick();
    void bDolaczLokalClick();
    // The community of the current row; without one the command says so and stops.
    TWspolnota* Wybrana() const;

    TwoxGrid* sgW = nullptr;
    QPlainTextEdit* mWspolnota = nullptr;
    QPushButton* bPrzeniesLokale = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void otworzOkno(const QString& klasa);
    void odswiezWiersz();
    TwoxTempList* lista_ = nullptr;
};
