#pragma once
// The metadata query of the taxpayer web application as captured in its download log: the
// page and filters of the request and the invoice rows of the answer, with their numbers,
// parties and sums for the package windows.
#include "core/woxTypes.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefMetadaneSesjaNav.h"

#include <vector>

class TMetadaneFaktur : public TDaneKSEF {
    WOX_CLASS(TMetadaneFaktur, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;

    // URL parameters.
    int pageOffset = 0;
    int pageSize = 0;
    int sortOrder = 0;          // "", "Asc", "Desc"
    // Request.
    int subjectType = 0;        // TTypPodmiotuKSEF
    TDateTime dateFrom = 0, dateTo = 0;
    int dateType = 0;           // TRodzajDatyKSEF
    bool restrictToPermanentStorageHwmDate = false;
    QString ksefNumber, invoiceNumber;
    int amountType = 0;         // "", "Brutto", "Netto", "VAT"
    Currency amountFrom, amountTo;
    QString sellerNip;
    int buyerIdentifierType = 0;   // "", "Nip", "VatUe", "Other", "None"
    QString buyerIdentifierValue;
    int invoicingMode = 0;      // "", "Online", "Offline"
    bool isSelfInvoicing = false, hasAttachment = false;
    // Answer.
    bool hasMore = false, isTruncated = false;
    TDateTime permanentStorageHwmDate = 0;
    std::vector<TMetadaneFaktury> invoices;
    // Why the answer is not a metadata answer (a page of HTML, JSON that does not read, an
    // amount that is no amount); then it has no invoices and no sums.
    QString Blad;

    void Przetworz() override;
    void Opis(QString& Tekst) const override;
    TNumeryKSEF NumeryFaktur() const override;
    TNumeryKSEF NumeryKSEF() const override;
    TNumeryKSEF NumeryNIP() const override;
    // The parties text; a row of another company's sale or purchase sets the warning.
    void Kontekst(QString& Tekst) const override;
    bool Sumy(Currency& Netto, Currency& Vat, Currency& Brutto) const override;

    // One invoice's metadata given as a JSON object on its own; cleared when it does not read.
    static void MetadaneZJSON(const QString& Tekst, TMetadaneFaktury& Meta);

private:
    // The sorted parties text; *Obcy is set when a row is another company's sale or purchase.
    QString podmioty(bool* Obcy) const;
};

// Puts the class in place for the metadata endpoint of the web application.
void ZarejestrujMetadaneFaktur();
