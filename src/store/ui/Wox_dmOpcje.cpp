#include "store/ui/Wox_dmOpcje.h"

#include "store/Wox_dm.h"
#include "ui/woxInputBox.h"

void ZarejestrujDialogiOpcji()
{
    DmHooks.PodajLiczbeOpcji = [](const QString& caption, const QString& label, int& value) {
        TwoxInputKwotaIntResult r;
        woxInputKwotaInt(caption, QString(), label, Currency(), value, QString(), 0, r);
        if (r.ok)
            value = r.int1;
        return r.ok;
    };
    DmHooks.PodajTekstOpcji = [](const QString& caption, const QString& label, QString& value) {
        TwoxFlexInputBoxResult r;
        woxInputBox(caption, label, value, {}, {}, {}, {}, {}, 0, {}, Currency(), {}, false, {}, false, {}, false, r);
        if (r.ok)
            value = r.text1;
        return r.ok;
    };
    DmHooks.PodajFlageOpcji = [](const QString& caption, const QString& label, bool& value) {
        const TwoxInputCheckResult r = woxInputCheck(caption, label, value, {}, false, {}, false);
        if (r.ok)
            value = r.check1;
        return r.ok;
    };
}
