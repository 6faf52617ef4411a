#include "platform/ModulProgramu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace platform {

namespace {

using FunkcjaModulu = void* (*)(int);

} // namespace

QStringList MiejscaModulow()
{
    QStringList miejsca;
    // before the application object exists its folder is unknown
    if (QCoreApplication::instance())
        miejsca << QCoreApplication::applicationDirPath();
#ifdef WOX_FOLDER_MODULOW
    const QString zbudowany = QStringLiteral(WOX_FOLDER_MODULOW);
    if (!miejsca.contains(zbudowany))
        miejsca << zbudowany;
#endif
    return miejsca;
}

ModulProgramu WczytajModul(const QString& Plik, const char* Funkcja, int Wersja, const QString& Opis,
                           const QStringList& Miejsca)
{
    ModulProgramu wynik;
    for (const QString& folder : Miejsca) {
        const QFileInfo fi(QDir(folder).filePath(Plik));
        if (fi.isFile()) {
            wynik.Plik = fi.absoluteFilePath();
            break;
        }
    }
    if (wynik.Plik.isEmpty()) {
        wynik.Blad = QStringLiteral("Nie znaleziono modułu %1 (%2) w folderze programu.").arg(Opis, Plik);
        return wynik;
    }
    // never unloaded: a module's objects and threads live until the process ends. The loader
    // object itself may go: a library stays loaded when its QLibrary is destroyed.
    QLibrary biblioteka(wynik.Plik);
    biblioteka.setLoadHints(QLibrary::PreventUnloadHint);
    auto funkcja = reinterpret_cast<FunkcjaModulu>(biblioteka.resolve(Funkcja));
    if (!funkcja) {
        wynik.Blad = QStringLiteral("Nie można wczytać modułu %1 %2: %3.").arg(Opis, wynik.Plik, biblioteka.errorString());
        return wynik;
    }
    wynik.Obiekt = funkcja(Wersja);
    if (!wynik.Obiekt)
        wynik.Blad = QStringLiteral("Moduł %1 %2 pochodzi z innej wersji programu.").arg(Opis, wynik.Plik);
    return wynik;
}

const ModulProgramu& Modul(const QString& Plik, const char* Funkcja, int Wersja, const QString& Opis)
{
    // entries are never removed and a map's nodes never move, so a reference handed out stays
    // valid; the map itself is never destroyed, as a module is never unloaded, so a reference kept
    // by another static still holds while the process ends
    static QMutex zamek;
    static auto* wczytane = new std::map<QString, ModulProgramu>;
    const QMutexLocker blokada(&zamek);
    auto it = wczytane->find(Plik);
    if (it == wczytane->end())
        it = wczytane->emplace(Plik, WczytajModul(Plik, Funkcja, Wersja, Opis, MiejscaModulow())).first;
    return it->second;
}

} // namespace platform
