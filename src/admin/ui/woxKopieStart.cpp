#include "admin/ui/woxKopieStart.h"

#include "admin/ui/KopiaZapasowa.h"
#include "admin/ui/KopieZapasowe.h"
#include "admin/ui/NapiszDoWOX.h"
#include "admin/ui/Ustawienia_KopiiZapasowej.h"
#include "admin/ui/woxZIP.h"
#include "admin/ui/woxZIPmain.h"
#include "admin/ui/woxZIPplik.h"
#include "admin/woxKopiaZapasowa.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "platform/SessionEvents.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxStronaGlowna.h"
#include "ui/woxMessageBox.h"
#include "store/Wox_dm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

namespace {

// A session that ends closes the program with no one at the screen: the backup window would
// hold the end up, so the backup stays due for the next close.
bool kopieKoniecSesji = false;

void kopieSledzKoniecSesji()
{
    static QMetaObject::Connection polaczenie;
    if (polaczenie)
        return;
    if (auto* zdarzenia = platform::SessionEvents::instance())
        polaczenie = QObject::connect(zdarzenia, &platform::SessionEvents::endSessionRequested, [] {
            kopieKoniecSesji = true;
            if (auto* okno = qobject_cast<TeKopiaZapasowa*>(QApplication::activeModalWidget()))
                okno->Porzuc();
        });
}

} // namespace

void ZarejestrujKopieZapasowe()
{
    ZarejestrujOkno(QStringLiteral("TeKopieZapasowe"), FormClassOf<TeKopieZapasowe>());
    ZarejestrujOkno(QStringLiteral("TeKopiaZapasowa_Opcje"), FormClassOf<TeKopiaZapasowa_Opcje>());
    ZarejestrujOkno(QStringLiteral("TeKopiaZapasowa"), FormClassOf<TeKopiaZapasowa>());
    ZarejestrujOkno(QStringLiteral("TeNapiszDoWOX"), FormClassOf<TeNapiszDoWOX>());
    ZarejestrujOkno(QStringLiteral("TeWoxZIPmain"), FormClassOf<TeWoxZIPmain>());
    ZarejestrujOkno(QStringLiteral("TeWoxZIP"), FormClassOf<TeWoxZIP>());
    ZarejestrujOkno(QStringLiteral("TeWoxZIPplik"), FormClassOf<TeWoxZIPplik>());
    // before the main window's own close on the same signal, so the backup window never opens
    // in a session that ends (the program installs the session events before it registers)
    kopieSledzKoniecSesji();
    // the main menu's "woxZIP": nothing given, so the window asks for the folder and names the archive
    GlowneOknoHooks.SpakujDoZIP = [] {
        TWykonajZIP r;
        TeWoxZIP::Execute(QString(), QString(), r);
    };
    // at close, when a backup is due
    DmHooks.OknoKopii = [](const QString& f1, const QString& f2, const QString& password, int options) {
        if (kopieKoniecSesji) {
            LogMsg(QStringLiteral("Koniec sesji: kopia zapasowa pozostaje do wykonania przy następnym zamknięciu programu."));
            return;
        }
        TeKopiaZapasowa::Execute(f1, f2, password, quint8(options));
    };
    // a backup ordered to be restored in place of the open identity's data, once the run has
    // let go of it; the program then starts again in the identity
    GlowneOknoHooks.PoZakonczeniu = [poprzedni = GlowneOknoHooks.PoZakonczeniu] {
        if (poprzedni)
            poprzedni();
        if (OdtworzenieZlecone().Kopia.isEmpty())
            return;
        QString blad;
        if (!WykonajZleconeOdtworzenie(&blad) && !BoxesSuppressed)
            MsgErrorJoin({QStringLiteral("Nie udało się odtworzyć kopii zapasowej."), QStringLiteral("\r\n"), blad, QStringLiteral("\r\n"),
                          QStringLiteral("Dane tożsamości pozostały bez zmian.")});
    };
    // a ".zip" the program was started with opens in the ZIP file tool once the identity is open
    GlowneOknoHooks.PoOtwarciuTozsamosci = [poprzedni = GlowneOknoHooks.PoOtwarciuTozsamosci] {
        if (poprzedni)
            poprzedni();
        kopieSledzKoniecSesji();
        const QString zip = TeWoxZIPmain::PlikZIPzArgumentu(QCoreApplication::arguments());
        if (!zip.isEmpty())
            QTimer::singleShot(0, [zip] {
                TOtworzZIP r;
                TeWoxZIPplik::Execute(zip, QString(), r, false, QString());
            });
    };
}
