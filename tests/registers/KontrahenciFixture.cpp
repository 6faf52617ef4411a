#include "KontrahenciFixture.h"

#include "store/Wox_dm.h"

void OtworzBazeSQLTestu()
{
    ZwolnijWox_dm();
    ZapomnijPlikBazySQL();
    qWox_dm();
}

void ZamknijBazeSQLTestu()
{
    ZwolnijWox_dm();
    ZapomnijPlikBazySQL();
}
