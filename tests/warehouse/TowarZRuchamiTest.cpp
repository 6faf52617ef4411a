// A goods item with stock movements: deleting it from the goods store is refused unless the
// user insists; the movement counts of items and documents; "Ruchy" of a goods item and of a
// document opens the movement window of that very object.
#include "KomorkiSiatki.h"
#include "MagazynFixture.h"

#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "store/woxBazaX1.h"
#include "warehouse/ui/TeRuchy.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

namespace {

// Follows a change of quantity from SetIlosc to the movements it leaves, and from there to the
// counts, sums, deletion check and windows that rest on them. Catalogue items come from towar()
// and document lines from linia(); a line linked to an item affects that item's figures as well as
// the document's. The results are read through the objects, through properties looked up by name,
// or from the modal window that PokazRuchy opens. A document built here passes from its unique_ptr
// to the invoice store through release(), so the store holds it from then on.
class TowarZRuchamiTest : public MagazynTest {};

TEST_F(TowarZRuchamiTest, UsuwanieTowaruZRuchamiPytaINieUsuwaBezZgody)
{
    const struct {
        const char* opis;
        bool ruchWBazie;       // a movement of the item in the movement store
        bool wDokumencie;      // the item is a document line (own movements only), not a store's item
        QList<bool> odpowiedzi;
        bool pyta;
        bool usuniety;
    } przypadki[] = {
        {"ruch w bazie, użytkownik nalega", true, false, {true}, true, true},
        {"ruch w bazie, użytkownik odmawia", true, false, {false, false}, true, false},
        {"bez ruchów: usuwa bez pytania", false, false, {}, false, true},
        {"pozycja dokumentu z własnymi ruchami: nie dotyczy", false, true, {}, false, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TTowar* t = towar(QStringLiteral("Łyżka <srebrna>"), "4");
        std::unique_ptr<TFaktura> dok;
        if (p.ruchWBazie)
            t->SetIlosc(Ilo("6"));   // one movement +2 of the catalogue item itself
        // A line may carry movements and still be deletable: CheckCanDelete must neither throw nor
        // show a message for it. This branch ends the row itself, so it also hands over the
        // document and resets the fixture before continue skips the reset at the bottom.
        if (p.wDokumencie) {
            dok = dokument();
            TTowar* l = linia(*dok, t, "1");
            l->SetIlosc(Ilo("3"));
            ASSERT_GT(l->IloscRuchow(), 0);
            ScriptedMessages::instance().clear();
            EXPECT_NO_THROW(l->CheckCanDelete());
            EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
            BazaFaktur()->AddItem(dok.release());
            TearDown();
            SetUp();
            continue;
        }
        EXPECT_EQ(t->IloscRuchow(), p.ruchWBazie ? 1 : 0);
        // Clearing comes before scripting, so messages from building the item are not counted and
        // the queued answers meet the questions of the deletion itself.
        ScriptedMessages::instance().clear();
        for (bool a : p.odpowiedzi)
            ScriptedMessages::instance().script << a;
        BazaTowarow()->UsunObiekt(t, true);
        // The item is read after UsunObiekt, so deletion is checked as a mark on an object that
        // must still exist.
        EXPECT_EQ(t->GetUsuniety(), p.usuniety);
        // Other kinds of message are ignored and just the questions are compared. The ASSERT below
        // also guards first(), which may not be called on an empty list.
        QList<platform::MessageRequest> pokazane;
        for (const auto& m : ScriptedMessages::instance().shown)
            if (m.kind == platform::MessageKind::Question)
                pokazane << m;
        ASSERT_EQ(!pokazane.isEmpty(), p.pyta);
        if (p.pyta) {
            EXPECT_TRUE(pokazane.first().text.startsWith(
                QStringLiteral("Usuwanie towarów, dla których wystąpiły ruchy magazynowe, nie jest dozwolone.")))
                << pokazane.first().text.toStdString();
            // The item's name contains angle brackets. Looking for the part before them keeps the
            // check independent of how the message text writes those characters.
            EXPECT_TRUE(pokazane.first().text.contains(QStringLiteral("Łyżka")));
            EXPECT_EQ(pokazane.first().tickCaption,
                      QStringLiteral("Usuń mimo wszystko. Rozumiem, że powiązania zostaną utracone, a baza towarów "
                                     "może wykazywać błędy."));
        }
        // The framework runs SetUp and TearDown once per test, not per row. Without this pair the
        // next row would find the items and movements of the last one. The pointer t must not be
        // used afterwards.
        TearDown();
        SetUp();
    }
}

TEST_F(TowarZRuchamiTest, LiczbaRuchowTowaruIDokumentu)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* b = towar(QStringLiteral("Widelec"), "10");
    TFaktura* f = dokument().release();
    EXPECT_FALSE(f->MaPozycjeMagazynowe());
    linia(*f, nullptr, "1");
    EXPECT_FALSE(f->MaPozycjeMagazynowe()) << "an unlinked line is no warehouse line";
    TTowar* la = linia(*f, a, "2");
    linia(*f, b, "1");
    EXPECT_TRUE(f->MaPozycjeMagazynowe());
    // Going from 2 to 3 adds a second movement to the line of a. With the single movement of b the
    // document has 2 + 1 = 3, and the unlinked line adds none.
    la->SetIlosc(Ilo("3"));
    BazaFaktur()->AddItem(f);
    EXPECT_EQ(f->IleRuchowTegoDokumentu(), 3);
    EXPECT_EQ(a->IloscRuchow(), 2);
    // A movement deleted by the user counts no more.
    std::unique_ptr<TwoxTempList> l(TRuch::WybierzRuchy(f->sGUID(), b->sGUID()));
    // The list is narrowed by document and item, so its one entry is the movement of b. Deleting
    // it takes the document from 3 to 2 and b from 1 to 0.
    ASSERT_EQ(l->Count(), 1);
    BazaRuchow()->UsunObiekt(l->GetItem(0), true);
    EXPECT_EQ(f->IleRuchowTegoDokumentu(), 2);
    EXPECT_EQ(b->IloscRuchow(), 0);
}

TEST_F(TowarZRuchamiTest, PowiazaniaPozycjiJakoWlasciwosci)
{
    const QVector<TBazaX1*> magazyny = ListaMagazynow();
    ASSERT_GE(magazyny.size(), 2) << "the goods store and its shards";
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* b = towar(QStringLiteral("Widelec"), "4", false, magazyny[1]);
    std::unique_ptr<TFaktura> mm = dokument(TMMka::StaticClass());
    // The line starts at 0 and gets its second item before its quantity. The one change to 3
    // therefore acts on both ends: a falls from 10 to 7 and b rises from 4 to 7.
    TTowar* l = linia(*mm, a, "0");
    l->SetDrugiGUID_Magazynu(b->sGUID());
    l->SetIlosc(Ilo("3"));
    // This GUID belongs to no item. The name property then falls back to the shortened GUID, while
    // the store name and the second item's name stay empty.
    const QString zgubiony = NewGUIDString();
    TTowar* bez = linia(*mm, nullptr, "1");
    bez->SetGUID_Magazynu(zgubiony);
    // Read by name, as templates and grids read them.
    const struct {
        TTowar* obiekt;
        const char* wlasciwosc;
        QString wartosc;
    } teksty[] = {
        {l, "NazwaTowaruMagazynu", QStringLiteral("Łyżka")},
        {l, "NazwaDrugiegoTowaruMagazynu", QStringLiteral("Widelec")},
        {l, "MagazynTowaruMagazynu", magazyny[0]->GetNazwaWyswietlana()},
        {l, "MagazynDrugiegoTowaruMagazynu", magazyny[1]->GetNazwaWyswietlana()},
        {bez, "NazwaTowaruMagazynu", ShortenText(12, zgubiony)},
        {bez, "MagazynTowaruMagazynu", QString()},
        {bez, "NazwaDrugiegoTowaruMagazynu", QString()},
        {b, "NazwaMagazynu", magazyny[1]->GetNazwaWyswietlana()},
        {b, "NumerMagazynu", magazyny[1]->GetNazwaWyswietlana().mid(6)},
        {a, "NumerMagazynu", magazyny[0]->GetNazwaWyswietlana().mid(6)},
    };
    for (const auto& p : teksty) {
        SCOPED_TRACE(std::string(p.wlasciwosc) + " of " + p.obiekt->Nazwa().toStdString());
        EXPECT_EQ(WartoscRekordu(*p.obiekt, QString::fromLatin1(p.wlasciwosc)).toString(), p.wartosc);
    }
    // Both items end at 7 by different routes, 10 - 3 and 4 + 3, while the line reports its own
    // change of 3. These values are read before the document joins the invoice store, so they do
    // not depend on saving it.
    const struct {
        TTowar* obiekt;
        const char* wlasciwosc;
        Currency wartosc;
    } ilosci[] = {
        {l, "AktualnyStanTowaruMagazynu", Ilo("7")},
        {l, "SumaRuchow", Ilo("3")},   // a line: its own changes
        {a, "SumaRuchow", Ilo("7")},   // an item: start and the store's movements
        {b, "SumaRuchow", Ilo("7")},
    };
    for (const auto& p : ilosci) {
        SCOPED_TRACE(std::string(p.wlasciwosc) + " of " + p.obiekt->Nazwa().toStdString());
        EXPECT_EQ(WartoscRekordu(*p.obiekt, QString::fromLatin1(p.wlasciwosc)).value<Currency>(), p.wartosc);
    }
    // The change is counted on the line that made it. Item a has none of its own under this
    // property, although its sum has moved.
    EXPECT_EQ(WartoscRekordu(*l, QStringLiteral("IleRuchowWew")).toInt(), 1);
    EXPECT_EQ(WartoscRekordu(*a, QStringLiteral("IleRuchowWew")).toInt(), 0);
    // "Towary" has six letters, which is why the expected store number above is the display name
    // from position 6 on.
    EXPECT_TRUE(magazyny[1]->GetNazwaWyswietlana().startsWith(QStringLiteral("Towary"), Qt::CaseInsensitive))
        << magazyny[1]->GetNazwaWyswietlana().toStdString();
    BazaFaktur()->AddItem(mm.release());
}

// Keeps the window hooks of the warehouse and puts them back after the case.
struct ZachowajHakiOkien {
    // The copies are taken when the object is created, so it must stand before the call that
    // registers the windows. The destructor restores them even if an assertion leaves the test
    // early.
    TStanyMagazynoweHooks stany = StanyMagazynoweHooks;
    decltype(OknoRuchuHook) ruch = OknoRuchuHook;
    ~ZachowajHakiOkien()
    {
        StanyMagazynoweHooks = stany;
        OknoRuchuHook = ruch;
    }
};

TEST_F(TowarZRuchamiTest, PokazRuchyOtwieraOknoTegoObiektu)
{
    ZachowajHakiOkien haki;
    ZarejestrujOknaMagazynu();
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TFaktura* f = dokument().release();
    f->SetNumer(QStringLiteral("FV/7/2026"));
    linia(*f, a, "2");
    BazaFaktur()->AddItem(f);
    struct Widok {
        QString klasa, tytul, opis;
        // -1 means that no expected window was seen, which differs from a window with an empty
        // grid.
        int wierszy = -1;
    };
    const struct {
        const char* opis;
        TWoxBaseObject* obiekt;
        const char* klasa;
        const char* tytul;
        int wierszy;
    } przypadki[] = {
        {"towar: jego ruchy", a, "TeRuchy_Towaru", "Ruchy towaru", 1},
        {"dokument: jego pozycje", f, "TeRuchy_Dokumentu", "Ruchy magazynowe", 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Widok w;
        // PokazRuchy blocks while its modal window is open, so the inspection is queued first and
        // runs inside the window's event loop. It copies what the test needs into w, then closes
        // the window so that the call can return.
        QTimer::singleShot(0, [&w] {
            QWidget* okno = QApplication::activeModalWidget();
            if (!okno)
                return;
            w.klasa = QString::fromLatin1(okno->metaObject()->className());
            w.tytul = okno->windowTitle();
            if (auto* d = qobject_cast<TeRuchy_Towaru*>(okno))
                w.wierszy = WierszeSiatki(d->sg);
            if (auto* d = qobject_cast<TeRuchy_Dokumentu*>(okno)) {
                w.wierszy = WierszeSiatki(d->sgPozycje);
                w.opis = d->lbOpisDok->text();
            }
            okno->close();
        });
        // The call goes through the common base class, so the object's own type decides which
        // window opens.
        p.obiekt->PokazRuchy();
        EXPECT_EQ(w.klasa, QString::fromLatin1(p.klasa));
        EXPECT_EQ(w.tytul, QString::fromUtf8(p.tytul));
        EXPECT_EQ(w.wierszy, p.wierszy);
    }
}

} // namespace
