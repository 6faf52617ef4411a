#pragma once
// The currency codes an FA(3) invoice accepts, as "code=Polish name" lines in code order: the
// pick list of the KSeF windows and the allowed set of the KodWaluty constraint.
class TCustomWoxStrings;

// Made on first use and kept for the run; never freed by a caller.
TCustomWoxStrings& KodyWalutKSEF();
