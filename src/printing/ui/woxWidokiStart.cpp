#include "printing/ui/woxWidokiStart.h"

#include "printing/woxCzytanie.h"
#include "printing/ui/Obiekt.h"
#include "printing/ui/Tabela.h"
#include "printing/ui/Tabela_Wydruk.h"
#include "printing/ui/Zalaczniki.h"
#include "store/WoxGenericList.h"
#include "shell/woxMowa.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/web/TiponiPDF.h"
#include "ui/woxGrid.h"
#include "ui/woxLabelPanel.h"

void ZarejestrujWidoki()
{
    TwoxGrid::TablePrintHook = [](TwoxGrid* grid, const QString& nazwa, const QString& title, int option) {
        return TeTabela_Wydruk::Pokaz(grid, nazwa, option, title) ? 1 : 0;
    };
    TableWindowHook = [](TwoxGrid* grid, TWoxBaseObject*) {
        if (grid)
            TeTabela::Pokaz(grid);
    };
    UslugiTabel().OknoTabeli = [](TwoxGrid* grid) { TeTabela::Pokaz(grid); };
    UslugiTabel().PokazPDF = [](const QString& pdf, const QString& tytul) { TePDF::Pokaz(pdf, tytul); };
    // reading aloud picks the Polish voice and says so when there is none
    CzytajNaGlosHook = [](const QString& tekst, bool wTle, bool szybciej) { CzytajNaGlos(QStringList{tekst}, wTle, false, szybciej); };
    // the settings list the voices as the reader does
    GlosyDostepneHook = [] { return GlosyDostepne(); };
    // the full object window takes the place of the administration's field view
    WspolneUslugi().PokazObiekt = [](TWoxCommonObject& object) { return TeObiekt::Pokaz(&object); };
    WspolneUslugi().PokazZalaczniki = [](TWoxCommonObject& object) { TeZalaczniki::Pokaz(&object); };
    WspolneUslugi().IleZalacznikow = [](TWoxCommonObject& object) { return ::IleZalacznikow(&object); };
}
