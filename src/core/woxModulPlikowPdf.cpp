#include "core/woxModulPlikowPdf.h"

#include "platform/ModulProgramu.h"

IwoxPlikiPdf* ModulPlikowPdf(QString* Blad)
{
    const platform::ModulProgramu& m = platform::Modul(QString::fromLatin1(PlikModuluPlikowPdf), FunkcjaModuluPlikowPdf,
                                                       WersjaModuluPlikowPdf, QStringLiteral("plików PDF"));
    if (Blad)
        *Blad = m.Blad;
    return static_cast<IwoxPlikiPdf*>(m.Obiekt);
}
