#include "admin/ui/woxKopieStart.h"

#include "admin/ui/KopiaZapasowa.h"
#include "admin/ui/KopieZapasowe.h"
#include "admin/ui/NapiszDoWOX.h"
#include "admin/ui/Ustawienia_KopiiZapasowej.h"
#include "admin/ui/woxZIP.h"
#include "admin/ui/woxZIPmain.h"
#include "admin/ui/woxZIPplik.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxStronaGlowna.h"
#include "store/Wox_dm.h"

#include <QCoreApplication>
#include <QTimer>

void ZarejestrujKopieZapasowe()
{
    ZarejestrujOkno(QStringLiteral("TeKopieZapasowe"), FormClassOf<TeKopieZapasowe>());
    ZarejestrujOkno(QStringLiteral("TeKopiaZapasowa_Opcje"), FormClassOf<TeKopiaZapasowa_Opcje>());
    ZarejestrujOkno(QStringLiteral("TeKopiaZapasowa"), FormClassOf<TeKopiaZapasowa>());
    ZarejestrujOkno(QStringLiteral("TeNapiszDoWOX"), FormClassOf<TeNapiszDoWOX>());
    ZarejestrujOkno(QStringLiteral("TeWoxZIPmain"), FormClassOf<TeWoxZIPmain>());
    ZarejestrujOkno(QStringLiteral("TeWoxZIP"), FormClassOf<TeWoxZIP>());
    ZarejestrujOkno(QStringLiteral("TeWoxZIPplik"), FormClassOf<TeWoxZIPplik>());
    // at close, when a backup is due
    DmHooks.OknoKopii = [](const QString& f1, const QString& f2, const QString& password, int options) {
        TeKopiaZapasowa::Execute(f1, f2, password, quint8(options));
    };
    // a ".zip" the program was started with opens in the ZIP file tool once the identity is open
    GlowneOknoHooks.PoOtwarciuTozsamosci = [poprzedni = GlowneOknoHooks.PoOtwarciuTozsamosci] {
        if (poprzedni)
            poprzedni();
        const QString zip = TeWoxZIPmain::PlikZIPzArgumentu(QCoreApplication::arguments());
        if (!zip.isEmpty())
            QTimer::singleShot(0, [zip] {
                TOtworzZIP r;
                TeWoxZIPplik::Execute(zip, QString(), r, false, QString());
            });
    };
}
