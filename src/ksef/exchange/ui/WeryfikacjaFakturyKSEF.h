#pragma once
// "Potwierdzenie transakcji": the key metadata of an invoice with its KSeF verification QR code
// (type I), the link as text and who made the page with which program; printed or saved as PDF.
#include "ksef/client/ksefMetadane.h"
#include "ui/woxForm.h"

class QLabel;
class TwoxEdge;

class TeWeryfikacjaFakturyKSEF : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWeryfikacjaFakturyKSEF(QWidget* owner = nullptr);
    ~TeWeryfikacjaFakturyKSEF() override;

    // Refuses metadata without a seller NIP that passes the check, an invoice hash or an
    // issue date; else the window, modally. False after the user closes it.
    static bool Pokaz(const TMetadaneFaktury& Metadane);
    // The same check, raising with the message; for callers that open the window themselves.
    static void SprawdzMetadane(const TMetadaneFaktury& Metadane);

    void UstawMetadane(const TMetadaneFaktury& Metadane);
    QString Link() const;
    // The page body; every value escaped. The generator compares NIPs by their digits.
    static QString StronaHtml(const TMetadaneFaktury& Metadane, const QString& NIPWlasny);
    // "wystawcę", "odbiorcę" (both when both), or "podmiot trzeci".
    static QString Generator(const TMetadaneFaktury& Metadane, const QString& NIPWlasny);
    void Buduj();
    void Drukuj();
    void ZapiszPDF();
    // The page printed into the file as A4; Done gets the outcome.
    void DrukujPDFDo(const QString& Plik, std::function<void(bool)> Done);

    TwoxEdge* edge = nullptr;
    QLabel *lbZapiszPDF = nullptr, *lbDrukuj = nullptr, *lbWyslij = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void edgeActive();
    TMetadaneFaktury meta_;
    QString body_;
};
