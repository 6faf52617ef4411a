// Every stored record of the trade documents and of goods, warehouse and purchases through their
// stores: each published field that can be written set to a value of its own, the record saved,
// then read again from a fresh store on the same file, and every stored field equal. The fields
// that the records' descriptions name are checked to have taken their values, so a field that is
// edited but not stored shows. (The start tests read the same records back from their SQL rows.)
#include "MagazynFixture.h"
#include "RekordyDokumentow.h"

#include "documents/woxNotaKorygujaca.h"
#include "documents/woxNotyKsiegowe.h"

namespace {

class RekordyTest : public MagazynTest {};

} // namespace

TEST_F(RekordyTest, KazdyRekordZachowujeKazdePoleWPliku)
{
    // the notes' classes, which the warehouse does not register itself
    ZarejestrujNotyKorygujace();
    ZarejestrujNotyKsiegowe();
    for (const rekordydokumentow::Rekord& r : rekordydokumentow::Rekordy())
        rekordydokumentow::SprawdzRekord(r);
}
