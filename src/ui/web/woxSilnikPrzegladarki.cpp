#include "ui/web/woxSilnikPrzegladarki.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

using FabrykaSilnika = IwoxSilnikPrzegladarki* (*)(int);

const QString brakStron = QStringLiteral("Strony nie mogą być pokazane; pozostałe części programu działają.");

} // namespace

QStringList MiejscaModuluPrzegladarki()
{
    QStringList miejsca;
    // before the application object exists its folder is unknown
    if (QCoreApplication::instance())
        miejsca << QCoreApplication::applicationDirPath();
#ifdef WOX_MODUL_PRZEGLADARKI_DIR
    const QString zbudowany = QStringLiteral(WOX_MODUL_PRZEGLADARKI_DIR);
    if (!miejsca.contains(zbudowany))
        miejsca << zbudowany;
#endif
    return miejsca;
}

TwoxModulPrzegladarki WczytajModulPrzegladarki(const QStringList& Miejsca)
{
    TwoxModulPrzegladarki wynik;
    const QString nazwa = QString::fromLatin1(PlikModuluPrzegladarki);
    for (const QString& folder : Miejsca) {
        const QFileInfo fi(QDir(folder).filePath(nazwa));
        if (fi.isFile()) {
            wynik.Plik = fi.absoluteFilePath();
            break;
        }
    }
    if (wynik.Plik.isEmpty()) {
        wynik.Blad = QStringLiteral("Nie znaleziono modułu przeglądarki (%1) w folderze programu. ").arg(nazwa) + brakStron;
        return wynik;
    }
    // never unloaded: the engine's profiles and threads live until the process ends
    auto* biblioteka = new QLibrary(wynik.Plik);
    biblioteka->setLoadHints(QLibrary::PreventUnloadHint);
    auto fabryka = reinterpret_cast<FabrykaSilnika>(biblioteka->resolve(FunkcjaModuluPrzegladarki));
    if (!fabryka) {
        wynik.Blad = QStringLiteral("Nie można wczytać modułu przeglądarki %1: %2. ").arg(wynik.Plik, biblioteka->errorString())
                     + brakStron;
        delete biblioteka;
        return wynik;
    }
    wynik.Silnik = fabryka(WersjaSilnikaPrzegladarki);
    if (!wynik.Silnik)
        wynik.Blad = QStringLiteral("Moduł przeglądarki %1 pochodzi z innej wersji programu. ").arg(wynik.Plik) + brakStron;
    return wynik;
}

IwoxSilnikPrzegladarki* SilnikPrzegladarki(QString* Blad)
{
    static const TwoxModulPrzegladarki modul = WczytajModulPrzegladarki(MiejscaModuluPrzegladarki());
    if (Blad)
        *Blad = modul.Blad;
    return modul.Silnik;
}
