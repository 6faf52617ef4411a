#include "shell/woxListyModulow.h"

#include "core/WoxFiles.h"
#include "core/woxStringList.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

std::unique_ptr<TWoxStringList>& listaUlubionych()
{
    static std::unique_ptr<TWoxStringList> lista;
    return lista;
}

std::unique_ptr<TWoxStringList>& listaAutomagicznych()
{
    static std::unique_ptr<TWoxStringList> lista;
    return lista;
}

const QString nazwaUlubionych = QStringLiteral("moduły-ulubione.wox");
const QString nazwaAutomagicznych = QStringLiteral("moduły-automagiczne.wox");

QString folderWspolny()
{
    QString f = CommonDataFolder();
    return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}

// A list shipped in the program folder is taken over once; afterwards only the shared copy counts.
void przejmijZFolderuProgramu(const QString& nazwa)
{
    const QString wspolny = folderWspolny() + nazwa;
    if (QFileInfo::exists(wspolny))
        return;
    QString program = ProgramFolderCached();
    if (!program.endsWith(QLatin1Char('/')))
        program += QLatin1Char('/');
    if (QFileInfo::exists(program + nazwa))
        CopyFileTo(program + nazwa, wspolny);
}

std::unique_ptr<TWoxStringList> listaNaPliku(const QString& plik)
{
    auto lista = std::make_unique<TWoxStringList>(plik, false, false);
    lista->SetEdytowalny(true);
    return lista;
}

} // namespace

QString PlikModulowUlubionych() { return folderWspolny() + nazwaUlubionych; }
QString PlikModulowAutomagicznych() { return folderWspolny() + nazwaAutomagicznych; }

void WczytajListyModulow()
{
    ZwolnijListyModulow();
    przejmijZFolderuProgramu(nazwaUlubionych);
    przejmijZFolderuProgramu(nazwaAutomagicznych);
    listaUlubionych() = listaNaPliku(PlikModulowUlubionych());
    listaAutomagicznych() = listaNaPliku(PlikModulowAutomagicznych());
}

TWoxStringList* ModulyUlubione() { return listaUlubionych().get(); }
TWoxStringList* ModulyAutomagiczne() { return listaAutomagicznych().get(); }

void ZwolnijListyModulow()
{
    listaUlubionych().reset();
    listaAutomagicznych().reset();
}

bool ModulNaLiscie(TWoxStringList* Lista, const QString& Nazwa) { return Lista && Lista->IndexOf(Nazwa) >= 0; }

void UstawModulNaLiscie(TWoxStringList* Lista, const QString& Nazwa, bool Jest)
{
    if (!Lista || Nazwa.isEmpty())
        return;
    if (Jest) {
        if (Lista->IndexOf(Nazwa) < 0)
            Lista->Add(Nazwa);
    } else {
        Lista->RemoveAll(Nazwa);
    }
}

void PrzywrocUstawieniaFabryczneModulow()
{
    if (TWoxStringList* l = ModulyAutomagiczne())
        l->Clear();
    QFile::remove(PlikModulowAutomagicznych());
}
