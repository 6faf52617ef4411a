#pragma once
// How a certificate check, an environment's access state and the sender program's state look
// on the program's own controls; every KSeF window and the main window's status labels use
// these, so an environment reads the same wherever it is shown.
#include "ksef/client/ksefProfil.h"
#include "ksef/client/woxSgcHelpers.h"

class T_woxLabel;
class T_woxMemo;
class QWidget;

// The check in a memo: identifier, description and the verdict line (the error text stays
// out); green with b_OK on the memo's label when OK, yellow with b_Uwaga otherwise.
void PokazWynikSprawdzenia(const TwoxCertOK& Wynik, T_woxMemo* Memo);

// A status label of an environment: "dostęp N min." while access is valid, "odśwież" while
// only the login is, "zaloguj" (yellow) otherwise. No profile reads as not logged in.
void PokazStatusKSEF(const TProfilKSEF* Profil, int Srodowisko, T_woxLabel* Label);

// The sender's state as the label's glyph; the label is enabled only when the program exists.
void PokazStanProgramuWoxKSEF(T_woxLabel* Label);

// A palette colour of the program on a widget's background (the program's edits take it as
// their own colour, read-only or not); the colour is kept in the property "kolorVelto" so that
// it can be read back.
void UstawKolorVelto(QWidget* w, TwoxColor Kolor);
TwoxColor KolorVelto(const QWidget* w);
