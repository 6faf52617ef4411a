#pragma once
// The e-invoice view windows joined to the hooks of the exchange and of the KSeF client: the
// visualisation, the XML preview, the transaction confirmation and the metadata query dialog.
#include "ksef/exchange/ksefTransformata.h"

class TFakturaKSEF;
class QWidget;
class TeWizualizacjaFakturyKsefXML;

// The KSeF data of a page: the metadata, their verification link and the program document
// of the KSeF record (none without a record).
TNumerDataLinkKSEF NumerDataLinkKSEF(const TMetadaneFaktury& Metadane, const TFakturaKSEF* Faktura);

// The visualisation embedded in a list's panel (filling it, without a border).
TeWizualizacjaFakturyKsefXML* WizualizacjaWPanelu(QWidget* Rodzic);

void ZarejestrujOknaWymianyKSEF();
