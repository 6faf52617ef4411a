#include "shell/woxHasloProgramu.h"

#include "core/woxIni.h"
#include "core/woxOdmiana.h"
#include "core/woxZnaki.h"
#include "platform/Folders.h"
#include "platform/Secrets.h"
#include "shell/woxAplikacja.h"

#include <QFile>

namespace {

QString sekcjaHasla() { return WoxApplication()->IDprogramu(); }

QString zapisaneHaslo() { return IniReadString(PlikHaslaProgramu(), sekcjaHasla(), QStringLiteral("Pwd"), QString()); }

// What an older version left beside the program.
QString stareHaslo() { return ProgramIniReadString(sekcjaHasla(), QStringLiteral("Pwd"), QString()); }

bool jestSkrotem(const QString& t) { return t.startsWith(QLatin1String("pbkdf2-sha256$")); }

} // namespace

QString PlikHaslaProgramu()
{
    const QString folder = platform::Folders::configFolder();
    platform::Folders::ensure(folder);
    return folder + QStringLiteral("/haslo-programu.ini");
}

bool JestHasloProgramu() { return !zapisaneHaslo().isEmpty() || !stareHaslo().isEmpty(); }

bool SprawdzHasloProgramu(const QString& Haslo)
{
    const QString zapisane = zapisaneHaslo();
    if (!zapisane.isEmpty())
        return jestSkrotem(zapisane) && platform::Secrets::verifyPassword(Haslo, zapisane);
    const QString stare = stareHaslo();
    if (stare.isEmpty())
        return true;
    const QString jawne = jestSkrotem(stare) ? QString() : Unscramble(stare);
    const bool zgodne = jestSkrotem(stare) ? platform::Secrets::verifyPassword(Haslo, stare)
                                           : platform::Secrets::constantTimeEquals(jawne.toUtf8(), Haslo.toUtf8());
    if (zgodne) {
        UstawHasloProgramu(Haslo);
        ProgramIniWriteString(sekcjaHasla(), QStringLiteral("Pwd"), QString());
    }
    return zgodne;
}

void UstawHasloProgramu(const QString& Haslo)
{
    const QString plik = PlikHaslaProgramu();
    IniWriteString(plik, sekcjaHasla(), QStringLiteral("Pwd"), Haslo.isEmpty() ? QString() : platform::Secrets::hashPassword(Haslo));
    QFile::setPermissions(plik, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (Haslo.isEmpty() && !stareHaslo().isEmpty())
        ProgramIniWriteString(sekcjaHasla(), QStringLiteral("Pwd"), QString());
}

QString TProbyHasla::ZlaProba()
{
    ++proby_;
    QString t = QStringLiteral("Wprowadzone hasło nie jest prawidłowe.");
    if (proby_ < MaksProb) {
        const int zostalo = MaksProb - proby_;
        t += QStringLiteral("\r\nJeszcze ") + PluralText(zostalo, QStringLiteral("próba"), QStringLiteral("próby"), QStringLiteral("prób"));
    }
    return t;
}

QString& BiezaceHaslo()
{
    static QString haslo;
    return haslo;
}
