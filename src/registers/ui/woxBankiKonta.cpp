#include "registers/ui/woxBankiKonta.h"

#include "registers/algoKonta.h"
#include "registers/woxBanki.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"

void PokazBankKonta(T_woxLabel* Label, const QString& Account, const QString& Extra, const QString& EmptyCaption,
                    TwoxEdit* Edit, bool WithAccount)
{
    const bool pusty = Account.trimmed().isEmpty();
    if (Label) {
        const QString bank = OpisBanku(Account);
        Label->SetGlyph(LogoBanku(Account));
        Label->setToolTip(bank);
        if (pusty && !EmptyCaption.isEmpty())
            Label->SetCaption(EmptyCaption);
        else {
            QStringList parts;
            for (const QString& p : {bank, Extra, WithAccount ? Account : QString()})
                if (!p.isEmpty())
                    parts << p;
            Label->SetCaption(parts.join(QStringLiteral(", ")));
        }
    }
    // A number that fails its check is shown on yellow.
    if (Edit)
        Edit->SetColor(pusty || SprawdzNRB(Account) ? clWhite : RGBToColor(255, 255, 0));
}
