// Every stored record of the trade documents and of goods, warehouse and purchases through the
// program's own stores: each published field that can be written set to a value of its own, the
// record saved, then read again from a fresh store on the same file and from its row of the SQL
// table, and every stored field equal. The fields that the records' descriptions name are checked
// to have taken their values, so a field that is edited but not stored shows.
#include "GlowneOknoWTescie.h"
#include "RekordyDokumentow.h"

#include "store/woxBazaX1.h"

#include <map>
#include <memory>

namespace {

class RekordyDokumentowPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    RekordyDokumentowPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Rekordy dokumentów"), QStringLiteral("Hurtownia Żelazna sp. z o.o."))
    {
    }
};

} // namespace

TEST_F(RekordyDokumentowPoStarcie, EveryRecordKeepsEveryFieldInItsFileAndItsSqlRow)
{
    for (const rekordydokumentow::Rekord& r : rekordydokumentow::Rekordy())
        rekordydokumentow::SprawdzRekord(r, [](const QString& guid, TBazaX1* baza, const std::map<QString, QString>& oczekiwany) {
            // its SQL row
            const std::unique_ptr<T_WoxBaseObject> wiersz = polarekordow::ZWierszaSQL(guid, baza);
            ASSERT_NE(wiersz, nullptr) << "no SQL row";
            const QStringList zSQL = polarekordow::Roznice(polarekordow::Stan(*wiersz), oczekiwany);
            EXPECT_TRUE(zSQL.isEmpty()) << zSQL.join(QStringLiteral("; ")).toStdString();
        });
}
