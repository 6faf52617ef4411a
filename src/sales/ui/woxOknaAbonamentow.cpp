#include "sales/ui/woxOknaAbonamentow.h"

#include "ksef/model/ksefZamowienia.h"
#include "sales/ui/TeAbonament.h"
#include "sales/ui/TeAbonamenty.h"
#include "sales/ui/TeZamowienieKSEF.h"
#include "sales/ui/TeZamowienieKSEF_Wiersz.h"
#include "sales/woxAbonamenty.h"
#include "shell/ui/woxRejestrOkien.h"

void ZarejestrujOknaAbonamentow()
{
    ZarejestrujAbonamenty();
    ZarejestrujZamowieniaKSEF();
    AbonamentyHooks.EdytujAbonament = [](TAbonament& a) { return TeAbonament::Edytuj(a); };
    ZamowieniaKSEFHooks.EdytujZamowienie = [](TZamowienieKSEF& z) { return TeZamowienieKSEF::Edytuj(z); };
    ZamowieniaKSEFHooks.EdytujWiersz = [](TWierszZamowieniaKSEF& w) { return TeZamowienieKSEF_Wiersz::Edytuj(w); };
    ZarejestrujOkno(QStringLiteral("TeAbonamenty"), FormClassOf<TeAbonamenty>());
    ZarejestrujOkno(QStringLiteral("TeAbonament"), FormClassOf<TeAbonament>());
    ZarejestrujOkno(QStringLiteral("TeZamowienieKSEF"), FormClassOf<TeZamowienieKSEF>());
    ZarejestrujOkno(QStringLiteral("TeZamowienieKSEF_Wiersz"), FormClassOf<TeZamowienieKSEF_Wiersz>());
}
