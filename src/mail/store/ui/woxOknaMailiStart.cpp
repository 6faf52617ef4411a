/*
 * Connects the mail windows to the rest of the program in one start-up function. It registers each
 * window class under a name, then fills global hooks with lambdas that open the input boxes, send
 * an SMS or open the gateway settings. A hook has its lambda only after this function has run, so
 * it belongs before the first use of mail or SMS actions.
 */
#include "mail/store/ui/woxOknaMailiStart.h"

#include "core/woxWspolne.h"
#include "mail/Smeskom.h"
#include "mail/store/ui/TeEmail_Edytuj.h"
#include "mail/store/ui/TeEmail_Ustawienia.h"
#include "mail/store/ui/TeEmaile.h"
#include "mail/ui/TeEmail_KontoPocztowe.h"
#include "mail/ui/TeSMS.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxStronaGlowna.h"
#include "store/WoxGenericList.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxMegaInputBox.h"

#include <QCoreApplication>

void ZarejestrujOknaMaili()
{
    ZarejestrujOknoKonta();
    ZarejestrujEdytorMaili();
    ZarejestrujOknoMaili();
    ZarejestrujOkno(QStringLiteral("TeEmail_Ustawienia"), FormClassOf<TeEmail_Ustawienia>());
    ZarejestrujOkno(QStringLiteral("TeSMS"), FormClassOf<TeSMS>());
    // The texts are assigned from the dialog's result only when it was accepted; the returned flag
    // tells the caller which case it was.
    MegaInputBoxHook = [](const QString& caption, const QString& lineLabel, QString& line, const QString& memoLabel,
                          QString& memo) {
        TwoxMegaInputBoxResult r;
        woxMegaInputBox(caption, lineLabel, memoLabel, line, memo, r);
        if (r.ok) {
            line = r.line;
            memo = r.text;
        }
        return r.ok;
    };
    SmsGatewayHook = [](const QString& number, const QString& text) {
        TSmsWynik w;
        // Both start at zero, so a send that sets neither still gives Id "0" and Code 0.
        int id = 0, code = 0;
        w.Ok = WyslijSMSZapisanymiKodami(number, text, id, w.Error, w.Status, code);
        w.Id = QString::number(id);
        w.Code = code;
        return w;
    };
    WspolneUslugi().WyslijSMS = [](const QString& phone, const QString& text) { return SendSms(phone, text); };
    // a recipient without a valid address: asked for one, optionally kept with the recipient
    WspolneUslugi().PodajEmail = [](QString& email, bool& save) {
        // The current address is the starting text, and email and save are written only after
        // acceptance.
        TwoxFlexInputBoxArgs a;
        a.Caption = QStringLiteral("Podaj adres e-mail");
        a.Label1 = QStringLiteral("Adres e-mail");
        a.Text1 = email;
        a.CheckLabel1 = QStringLiteral("Zapisz w tym dokumencie");
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        if (!r.ok)
            return false;
        email = r.text1;
        save = r.check1;
        return true;
    };
    GlowneOknoHooks.UstawieniaBramkiSMS = [] { RunHandler([] { UstawieniaBramkiSMS(); }); };
}
