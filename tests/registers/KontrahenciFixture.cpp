#include "KontrahenciFixture.h"

// The data module's functions, declared here: its header and the grid's cannot meet in one
// unity batch of the tests.
class TqWox_dm;
TqWox_dm* qWox_dm();
void ZwolnijWox_dm();
void ZapomnijPlikBazySQL();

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
