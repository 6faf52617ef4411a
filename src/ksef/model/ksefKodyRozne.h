#pragma once
// The fixed code lists of FA(3) besides the currencies: VAT rates of a line, roles of a third
// party, special procedures, GTU groups ("code=description" lines) and the payment-form words
// (the word of code N at position N-1). Pick lists of the editors and allowed sets of the
// value constraints; made on first use and kept for the run.
class TCustomWoxStrings;

TCustomWoxStrings& FormyPlatnosciKSEF();
TCustomWoxStrings& StawkiVATKSEF();
TCustomWoxStrings& RolePodmiotu3KSEF();
TCustomWoxStrings& ProceduryKSEF();
TCustomWoxStrings& KodyGTU();

// Hands the rate codes to the line editor (the program's start calls it).
void ZarejestrujKodyKSEF();
