// The stock update of a document: nothing to correct shows no window; lines of one document on
// one item gather into one proposal with the sign of their side; a proposal set to 0 is left
// out; stored proposals bring the document's movements into line with its lines.
#include "MagazynFixture.h"

#include "core/woxDane.h"
#include "store/woxBazaX1.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/woxAktualizacjaStanow.h"

#include <QAction>
#include <QMenu>
#include <QTableWidget>

namespace {

class AktualizacjaStanowTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        OknoAktualizacjiStanowHook = [this](TPropozycjeStanow& p) {
            ++okien;
            return zatwierdz ? zatwierdz(p) : false;
        };
    }
    void TearDown() override
    {
        OknoAktualizacjiStanowHook = nullptr;
        MagazynTest::TearDown();
    }
    // A working copy moves nothing: its lines are linked but no movement exists yet.
    std::unique_ptr<TFaktura> bezRuchow(const TwoxClass& cls)
    {
        std::unique_ptr<TFaktura> d = dokument(cls);
        d->SetBrudnopis(true);
        return d;
    }
    int okien = 0;
    std::function<bool(TPropozycjeStanow&)> zatwierdz;
};

TEST_F(AktualizacjaStanowTest, ZgodnyDokumentBezOkna)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    std::unique_ptr<TFaktura> f = dokument();
    linia(*f, a, "2");
    EXPECT_FALSE(AktualizujStanyDokumentu(*f));
    EXPECT_EQ(okien, 0);
    BazaFaktur()->AddItem(f.release());
}

TEST_F(AktualizacjaStanowTest, PropozycjeZbieraneWedlugTowaruIStrony)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* b = towar(QStringLiteral("Widelec"), "10");
    TTowar* c = towar(QStringLiteral("Nóż"), "10");
    TTowar* cel = towar(QStringLiteral("Łyżka w magazynie 2"), "0");
    const struct {
        const char* opis;
        const TwoxClass* klasa;
        bool zJednegoTowaru;
        QMap<TTowar*, Currency> oczekiwane;
    } przypadki[] = {
        {"wydanie: dwie linie jednego towaru", &TWZ::StaticClass(), true, {{a, Ilo("-5")}}},
        {"przyjęcie: dwie linie jednego towaru", &TPZ::StaticClass(), true, {{a, Ilo("5")}}},
        {"MM z dwóch towarów do jednego", &TMMka::StaticClass(), false, {{b, Ilo("-2")}, {c, Ilo("-3")}, {cel, Ilo("5")}}},
        {"MM z jednego towaru", &TMMka::StaticClass(), true, {{a, Ilo("-5")}, {cel, Ilo("5")}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::unique_ptr<TFaktura> d = bezRuchow(*p.klasa);
        TTowar* l1 = linia(*d, p.zJednegoTowaru ? a : b, "2");
        TTowar* l2 = linia(*d, p.zJednegoTowaru ? a : c, "3");
        l1->SetDrugiGUID_Magazynu(cel->sGUID());
        l2->SetDrugiGUID_Magazynu(cel->sGUID());
        d->SetBrudnopis(false);
        TPropozycjeStanow propozycje(*d);
        QMap<TTowar*, Currency> jest;
        for (int i = 0; i < propozycje.Count(); ++i) {
            TRuch* r = propozycje.Propozycja(i);
            for (TTowar* t : {a, b, c, cel})
                if (t->sGUID() == r->GUID_Towaru())
                    jest[t] = r->Szczegoly().Roznica;
        }
        EXPECT_EQ(propozycje.Count(), p.oczekiwane.size());
        EXPECT_EQ(jest, p.oczekiwane);
        d->SetBrudnopis(true);
        BazaMagazynu()->AddItem(d.release());
    }
}

TEST_F(AktualizacjaStanowTest, ZatwierdzenieZapisujeRuchyIPomijaZerowe)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* b = towar(QStringLiteral("Widelec"), "10");
    std::unique_ptr<TFaktura> f = bezRuchow(TFaktura::StaticClass());
    linia(*f, a, "2");
    linia(*f, b, "4");
    f->SetBrudnopis(false);
    zatwierdz = [&](TPropozycjeStanow& p) {
        EXPECT_EQ(p.Count(), 2);
        // The second proposal set to 0 in "Ruch korygujący" stays out.
        TPropozycjeStanow::Zmien(*p.Propozycja(1), QStringLiteral("korekta"), true, Currency());
        EXPECT_EQ(p.Zaktualizuj(), 1);
        return true;
    };
    EXPECT_TRUE(AktualizujStanyDokumentu(*f));
    EXPECT_EQ(okien, 1);
    EXPECT_EQ(a->Ilosc(), Ilo("8"));
    EXPECT_EQ(b->Ilosc(), Ilo("10"));
    std::unique_ptr<TwoxTempList> l(TRuch::WybierzRuchy(f->sGUID(), a->sGUID()));
    ASSERT_EQ(l->Count(), 1);
    auto* r = dynamic_cast<TRuch*>(l->GetItem(0));
    EXPECT_EQ(r->_IloscPrzed(), Currency()) << "what the movements held before";
    EXPECT_EQ(r->IndeksPozycji(), 0);
    EXPECT_FALSE(r->MaSzczegoly());
    // Now one line agrees, the other still lacks its movement: a second update offers only it.
    zatwierdz = [&](TPropozycjeStanow& p) {
        EXPECT_EQ(p.Count(), 1);
        EXPECT_EQ(p.Propozycja(0)->GUID_Towaru(), b->sGUID());
        return false;
    };
    EXPECT_FALSE(AktualizujStanyDokumentu(*f));
    EXPECT_EQ(okien, 2);
    BazaFaktur()->AddItem(f.release());
}

// The window's popup, attached to its grid, names the document and its client (or says there is
// none) in its two disabled items before it opens, and offers the change and the linked item.
TEST_F(AktualizacjaStanowTest, PopupOknaOpisujeDokumentIKontrahenta)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    for (const bool zNabywca : {false, true}) {
        std::unique_ptr<TFaktura> f = bezRuchow(TFaktura::StaticClass());
        f->SetNumer(QStringLiteral("FV 9/2026"));
        if (zNabywca) {
            f->Nabywca()->SetFirma(QStringLiteral("Żabka sp. z o.o."));
            f->Nabywca()->SetNIP(QStringLiteral("5261040828"));
        }
        linia(*f, a, "2");
        f->SetBrudnopis(false);
        TPropozycjeStanow propozycje(*f);
        ASSERT_EQ(propozycje.Count(), 1);
        TeRuch_Aktualizacja okno(propozycje);
        ASSERT_NE(okno.pm, nullptr);
        EXPECT_EQ(okno.sg->contextMenuPolicy(), Qt::CustomContextMenu);
        QStringList pozycje;
        for (QAction* a : okno.pm->actions())
            if (!a->isSeparator())
                pozycje << a->text();
        EXPECT_TRUE(pozycje.contains(QStringLiteral("Zmień ruch")));
        EXPECT_TRUE(pozycje.contains(QStringLiteral("Pokaż towar powiązany")));
        EXPECT_FALSE(okno.miDokument->isEnabled());
        EXPECT_FALSE(okno.miKontrahent->isEnabled());
        Q_EMIT okno.pm->aboutToShow();
        EXPECT_TRUE(okno.miDokument->text().startsWith(QStringLiteral("FV 9/2026\t"))) << okno.miDokument->text().toStdString();
        if (zNabywca)
            EXPECT_EQ(okno.miKontrahent->text(), QStringLiteral("5261040828\tŻabka sp. z o.o."));
        else
            EXPECT_EQ(okno.miKontrahent->text(), QStringLiteral("- brak kontrahenta"));
        f->SetBrudnopis(true);
        BazaFaktur()->AddItem(f.release());
    }
}

} // namespace
