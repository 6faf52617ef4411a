#pragma once
// The checks of an e-invoice entered by hand from pasted FA(3) XML: its metadata read from the
// XML or taken from pasted metadata in the API's JSON form, and the KSeF number the user gives
// checked against the seller's NIP and the date the number was given.
#include "ksef/exchange/ksefFakturaKSEF.h"

// One invoice's metadata object as the API answers it. Never raises: an error is in Rec.Blad
// with OK false.
void MetadaneZJSONKSEF(const QString& Json, TMetadaneFakturyRec& Rec);
// Raises (report and stop) with the reason when the number or date does not fit the metadata.
void SprawdzNumerImportuKSEF(const TMetadaneFakturyRec& Rec, const QString& NumerKSEF, TDateTime DataNadania);
