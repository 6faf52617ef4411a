#pragma once
// The e-invoice view windows joined to the hooks of the exchange and of the KSeF client: the
// visualisation, the XML preview, the transaction confirmation and the metadata query dialog.
#include "ksef/exchange/ksefTransformata.h"

#include <functional>

class TFakturaKSEF;
class QWidget;
class TeWizualizacjaFakturyKsefXML;

// The KSeF data of a page: the metadata, their verification link and the program document
// of the KSeF record (none without a record).
TNumerDataLinkKSEF NumerDataLinkKSEF(const TMetadaneFaktury& Metadane, const TFakturaKSEF* Faktura);

// The visualisation embedded in a list's panel (filling it, without a border).
TeWizualizacjaFakturyKsefXML* WizualizacjaWPanelu(QWidget* Rodzic);
// The current row's invoice drawn in the list's panel, which is shown; hidden when the invoice
// cannot be read.
void PokazWPanelu(QWidget* Panel, TeWizualizacjaFakturyKsefXML* Wizualizacja, const TNumerDataLinkKSEF& Rec,
                  const std::function<TXMLFaktura()>& Faktura);

void ZarejestrujOknaWymianyKSEF();
