#pragma once
// The bank of an account shown next to an account field: the bank's glyph, its name as the
// label's caption and hint, and the account edit coloured when the number does not check.
#include <QString>

class T_woxLabel;
class TwoxEdit;

void PokazBankKonta(T_woxLabel* Label, const QString& Account, const QString& Extra = QString(),
                    const QString& EmptyCaption = QString(), TwoxEdit* Edit = nullptr, bool WithAccount = false);
