// Every stored record of the trade documents and of goods, warehouse and purchases through the
// program's own stores: each published field that can be written set to a value of its own, the
// record saved, then read again from a fresh store on the same file and from its row of the SQL
// table, and every stored field equal. The fields that the records' descriptions name are checked
// to have taken their values, so a field that is edited but not stored shows.
#include "GlowneOknoWTescie.h"
#include "RekordyDokumentow.h"

#include "core/woxCompress.h"
#include "core/woxStream.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"

#include <QSqlQuery>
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

// The record as its SQL row holds it.
std::unique_ptr<T_WoxBaseObject> rdZSQL(const QString& guid, TBazaX1* baza)
{
    QSqlQuery q(qWox_dm()->Baza());
    q.prepare(QStringLiteral("SELECT \"_base64\" FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(guid);
    if (!q.exec() || !q.next())
        return nullptr;
    TwoxBaseStream spakowany(q.value(0).toString().toLatin1());
    TwoxStream jawny;
    if (!DecompressStream(spakowany, jawny))
        return nullptr;
    jawny.Seek(0);
    return jawny.ReadObject(baza);
}

} // namespace

TEST_F(RekordyDokumentowPoStarcie, EveryRecordKeepsEveryFieldInItsFileAndItsSqlRow)
{
    for (const rekordydokumentow::Rekord& r : rekordydokumentow::Rekordy())
        rekordydokumentow::SprawdzRekord(r, [](const QString& guid, TBazaX1* baza, const std::map<QString, QString>& oczekiwany) {
            // its SQL row
            const std::unique_ptr<T_WoxBaseObject> wiersz = rdZSQL(guid, baza);
            ASSERT_NE(wiersz, nullptr) << "no SQL row";
            const QStringList zSQL = polarekordow::Roznice(polarekordow::Stan(*wiersz), oczekiwany);
            EXPECT_TRUE(zSQL.isEmpty()) << zSQL.join(QStringLiteral("; ")).toStdString();
        });
}
