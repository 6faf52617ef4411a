#include "shell/woxHasloProgramu.h"

#include "core/woxIni.h"
#include "core/woxZnaki.h"
#include "platform/Secrets.h"
#include "shell/woxAplikacja.h"

namespace {

QString sekcjaHasla() { return WoxApplication()->IDprogramu(); }

QString zapisaneHaslo() { return ProgramIniReadString(sekcjaHasla(), QStringLiteral("Pwd"), QString()); }

bool jestSkrotem(const QString& t) { return t.startsWith(QLatin1String("pbkdf2-sha256$")); }

} // namespace

bool JestHasloProgramu() { return !zapisaneHaslo().isEmpty(); }

bool SprawdzHasloProgramu(const QString& Haslo)
{
    const QString zapisane = zapisaneHaslo();
    if (zapisane.isEmpty())
        return true;
    if (jestSkrotem(zapisane))
        return platform::Secrets::verifyPassword(Haslo, zapisane);
    const bool zgodne = platform::Secrets::constantTimeEquals(Unscramble(zapisane).toUtf8(), Haslo.toUtf8());
    if (zgodne)
        UstawHasloProgramu(Haslo);
    return zgodne;
}

void UstawHasloProgramu(const QString& Haslo)
{
    ProgramIniWriteString(sekcjaHasla(), QStringLiteral("Pwd"),
                          Haslo.isEmpty() ? QString() : platform::Secrets::hashPassword(Haslo));
}
