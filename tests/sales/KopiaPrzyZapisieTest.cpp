// A saved sales document leaves its electronic copy: which saves ask for one.
#include "SprzedazFixture.h"

#include "documents/woxRegulyDokumentow.h"
#include "store/woxBazaX1.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace {

class KopiaPrzyZapisieTest : public SprzedazTest {
protected:
    void TearDown() override
    {
        RegulyDokumentowHooks.KopiaElektroniczna = nullptr;
        SprzedazTest::TearDown();
    }
};

TEST_F(KopiaPrzyZapisieTest, AStoredSalesDocumentAsksForItsCopyOnEverySave)
{
    QStringList kopie;
    RegulyDokumentowHooks.KopiaElektroniczna = [&](TFaktura& f) {
        kopie << f.Uwagi();
        return true;
    };
    struct Przypadek {
        const char* nazwa;
        bool wBazie;
        std::function<void(TFaktura&)> ustaw;
        bool kopia;
    };
    const Przypadek przypadki[] = {
        {"stored sales invoice", true, [](TFaktura&) {}, true},
        {"not stored", false, [](TFaktura&) {}, false},
        {"moved between stores", true, [](TFaktura& f) { f.BezKopiiElektronicznej = true; }, false},
        {"pro-forma", true, [](TFaktura& f) { f.SetPoleProForma(true); }, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        kopie.clear();
        auto d = faktura();
        d->SetNumer(QString::fromUtf8(p.nazwa));
        p.ustaw(*d);
        d->SetUwagi(QStringLiteral("nowa"));
        TFaktura* f = d.get();
        if (p.wBazie)
            BazaFaktur()->AddItem(d.release());
        // a new document has its copy as soon as it joins its store, not at its first change
        EXPECT_EQ(kopie, p.kopia ? QStringList{QStringLiteral("nowa")} : QStringList());
        kopie.clear();
        f->SetUwagi(QStringLiteral("zmiana"));   // a change of a stored document saves it at once
        EXPECT_EQ(kopie, p.kopia ? QStringList{QStringLiteral("zmiana")} : QStringList());
    }

    // a save the store's file refused leaves no copy of a version that is not stored
    {
        auto d = faktura();
        TFaktura* f = d.get();
        BazaFaktur()->AddItem(d.release());
        const QString plik = BazaFaktur()->Plik();
        QFile odczyt(plik);
        ASSERT_TRUE(odczyt.open(QIODevice::ReadOnly));
        const QByteArray tresc = odczyt.readAll();
        odczyt.close();
        ASSERT_TRUE(QFile::remove(plik));
        ASSERT_TRUE(QDir().mkdir(plik));   // a folder where the file was: the append cannot open it
        kopie.clear();
        f->SetUwagi(QStringLiteral("niezapisana"));
        EXPECT_TRUE(kopie.isEmpty());
        ASSERT_TRUE(QDir().rmdir(plik));
        QFile zapis(plik);
        ASSERT_TRUE(zapis.open(QIODevice::WriteOnly));
        zapis.write(tresc);
        zapis.close();
        f->Lock();
        f->Unlock();   // the pending change is saved once the file takes it, and copied then
        EXPECT_EQ(kopie, QStringList{QStringLiteral("niezapisana")});
    }

    // an add the store's file refused leaves no copy either
    {
        BazaFaktur()->AddItem(faktura().release());
        const QString plik = BazaFaktur()->Plik();
        QFile odczyt(plik);
        ASSERT_TRUE(odczyt.open(QIODevice::ReadOnly));
        const QByteArray tresc = odczyt.readAll();
        odczyt.close();
        ASSERT_TRUE(QFile::remove(plik));
        ASSERT_TRUE(QDir().mkdir(plik));
        kopie.clear();
        auto d = faktura();
        d->SetUwagi(QStringLiteral("nieprzyjeta"));
        // the store reports the file it cannot read or write; the document is not stored
        try {
            BazaFaktur()->AddItem(d.get());
        } catch (const Exception&) {
        }
        if (d->ParentList())
            d.release();   // joined the store, which owns it now
        EXPECT_TRUE(kopie.isEmpty());
        ASSERT_TRUE(QDir().rmdir(plik));
        QFile zapis(plik);
        ASSERT_TRUE(zapis.open(QIODevice::WriteOnly));
        zapis.write(tresc);
        zapis.close();
    }

    // deleting saves the document too, but a deleted one gets no copy
    auto d = faktura();
    TFaktura* f = d.get();
    BazaFaktur()->AddItem(d.release());
    kopie.clear();
    f->SetUsuniety(true);
    EXPECT_TRUE(kopie.isEmpty());
}

} // namespace
