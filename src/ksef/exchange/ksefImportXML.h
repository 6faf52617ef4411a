#pragma once
// The checks of an e-invoice entered by hand from pasted FA(3) XML: the KSeF number the user
// gives checked against the seller's NIP and the date the number was given.
#include "ksef/exchange/ksefFakturaKSEF.h"

// Raises (report and stop) with the reason when the number or date does not fit the metadata.
void SprawdzNumerImportuKSEF(const TMetadaneFakturyRec& Rec, const QString& NumerKSEF, TDateTime DataNadania);
