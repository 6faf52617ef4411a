/*
 * Supplies the working defaults behind StoreServices and the few system queries the stores need.
 * The table is built once and handed out by reference, so entries can be replaced; defaults that
 * need the identity folder ask the table again at each call and follow a replacement. Workstation
 * markers are found by scanning for files that another process holds.
 */
#include "store/woxBazaUslugi.h"

#include "core/woxIni.h"
#include "core/woxZnaki.h"
#include "store/Wox_dm.h"
#include "core/woxSystem.h"
#include "platform/FileLocks.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>

namespace {

// An empty folder stays empty, since adding the slash would turn "none" into the root.
QString servicesSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Entries not assigned here stay empty, and calling an empty std::function throws, so callers test
// them first as PorownajZSQL does. The lambdas may call StoreServices because they run after the
// table is built; calling it while building would re-enter its initialisation.
TStoreServices makeDefaultServices()
{
    TStoreServices s;
    // The identity chosen in the shell, when there is one.
    s.FolderTozsamosci = [] {
        const QString chosen = CurrentIdentityFolder();
        return servicesSlash(chosen.isEmpty() ? platform::Folders::userDataFolder() : chosen);
    };
    s.FolderKopii = []() -> QString { return servicesSlash(StoreServices().FolderTozsamosci()) + QStringLiteral("Backup/"); };
    s.NazwaTozsamosci = [] { return CurrentIdentityName(); };
    s.NazwaProgramu = [] { return QStringLiteral("woxvelto"); };
    s.WersjaProgramu = [] { return QString(); };
    s.DataProgramu = [] { return QString(); };
    s.KontaktPomocy = [] { return QString(); };
    s.WersjaFirmowa = [] { return false; };
    s.OdczytajUsuniete = [] { return false; };
    s.TrybDebug = [] { return false; };
    // Refuses without running the check, so a protected store stays closed until a real prompt is
    // registered.
    s.PodajHaslo = [](const QString&, const std::function<bool(const QString&)>&) { return false; };
    s.ZmienHaslo = [](const QString&, bool, const std::function<bool(const QString&)>&, QString&) { return false; };
    s.PokazStatus = [](const QString&) {};
    s.UkryjStatus = [] {};
    s.OtwarteStanowiskaTozsamosci = [] {
        return HeldWorkstationMarkers(StoreServices().FolderTozsamosci(), false);
    };
    s.OtwarteStanowiska = [] {
        // Goes one level up, from "/d/anna/" to "/d", to cover the identities beside this one.
        QDir identity(StoreServices().FolderTozsamosci());
        identity.cdUp();
        return HeldWorkstationMarkers(identity.absolutePath(), true);
    };
    // Rows of a store from the identity's database when it is open.
    s.WierszeDane = [](const QString& storeId, QString& rows) {
        // False means the rows could not be read; an open table with no matching rows gives true
        // and an empty text.
        TqWox_dm* dm = qWox_dmJesliJest();
        if (!dm || !dm->SQLGotowy())
            return false;
        QSqlQuery q(dm->Baza());
        // PorownajZSQL reads the first seven columns by position, so their order must not change.
        // The eighth serves the filter below, which compares slugs and so runs here and not in
        // SQL.
        if (!q.exec(QStringLiteral("SELECT \"_wersja\", \"_iso_stamp\", \"_guid\", \"_numer\", \"_data\", \"_kwota\", \"_classID\", \"_id_listy\" FROM dane")))
            return false;
        QStringList lines;
        while (q.next()) {
            if (MakeSlug(q.value(7).toString()) != storeId)
                continue;
            // Amounts are whole ten-thousandths: 125000 gives "12" and "5000", joined as 12.5000.
            const qint64 units = q.value(5).toLongLong();
            const QString amount = QString::number(units / 10000) + QLatin1Char('.') +
                                   QStringLiteral("%1").arg(qAbs(units % 10000), 4, 10, QLatin1Char('0'));
            const QString date = q.value(4).toString().replace(QLatin1Char(' '), QLatin1Char('T'));
            // Between -1 and 0 the division yields 0 and loses the sign, so it is put back: -5000
            // gives "0.5000", then "-0.5000". For -15000 the "-1" already carries it.
            lines << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), date,
                                 units < 0 && units > -10000 ? QLatin1Char('-') + amount : amount, q.value(6).toString()}
                         .join(QLatin1Char('\t'));
        }
        rows = lines.join(QStringLiteral("\r\n"));
        return true;
    };
    return s;
}

} // namespace

TStoreServices& StoreServices()
{
    // Built on the first call, so it does not depend on the order of static initialisation.
    static TStoreServices services = makeDefaultServices();
    return services;
}

QStringList HeldWorkstationMarkers(const QString& folder, bool withSubfolders)
{
    QStringList held;
    // An empty path would make QDir mean the working directory, and markers there would be
    // deleted.
    if (folder.isEmpty() || !QDir(folder).exists())
        return held;
    QDirIterator it(folder, {QStringLiteral("*.process")}, QDir::Files | QDir::Hidden,
                    withSubfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        // A held marker must never be unlinked: its holder would go on unseen.
        if (platform::FileLock::isHeldElsewhere(path))
            held << path;
        else
            QFile::remove(path);
    }
    // The iterator promises no order; sorting keeps the result stable.
    held.sort();
    return held;
}

qint32 KompilacjaProgramuNumer()
{
    // __DATE__ pads a one-digit day with a second space, which simplified removes: "Mar  5" ends
    // the number in 0305. The C locale matches its English month names.
    const QDate d = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0;
}

QString WersjaSystemu() { return WindowsVersionText(true); }

qint32 KompilacjaSystemu() { return qint32(WindowsVersionNumber()); }
