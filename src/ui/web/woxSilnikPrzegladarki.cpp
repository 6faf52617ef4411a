#include "ui/web/woxSilnikPrzegladarki.h"

#include "platform/ModulProgramu.h"

namespace {

const QString opisModulu = QStringLiteral("przeglądarki");

TwoxModulPrzegladarki zModulu(const platform::ModulProgramu& m)
{
    TwoxModulPrzegladarki wynik;
    wynik.Silnik = static_cast<IwoxSilnikPrzegladarki*>(m.Obiekt);
    wynik.Plik = m.Plik;
    if (!wynik.Silnik)
        wynik.Blad = m.Blad + QStringLiteral(" Strony nie mogą być pokazane; pozostałe części programu działają.");
    return wynik;
}

} // namespace

TwoxModulPrzegladarki WczytajModulPrzegladarki(const QStringList& Miejsca)
{
    return zModulu(platform::WczytajModul(QString::fromLatin1(PlikModuluPrzegladarki), FunkcjaModuluPrzegladarki,
                                          WersjaSilnikaPrzegladarki, opisModulu, Miejsca));
}

IwoxSilnikPrzegladarki* SilnikPrzegladarki(QString* Blad)
{
    static const TwoxModulPrzegladarki modul = zModulu(platform::Modul(
        QString::fromLatin1(PlikModuluPrzegladarki), FunkcjaModuluPrzegladarki, WersjaSilnikaPrzegladarki, opisModulu));
    if (Blad)
        *Blad = modul.Blad;
    return modul.Silnik;
}
