// How documents stand in the VAT register: the source kinds, the month's candidate documents by
// their VAT date, the posting record of one document, and the verification of a month with its
// report, which only reads: it adds no month to the register.
#include "PodatkiFixture.h"

#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxClasses.h"
#include "core/woxIndeks.h"
#include "documents/woxFaBazowa.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <functional>
#include <memory>

namespace {

class KsiegowanieTest : public PodatkiTest {
protected:
    // Writes a posting by hand instead of going through the booking functions, so an entry can be
    // put in the wrong month or given a wrong amount. The document's GUID is what ties the two
    // together; the buyer and the number are not copied.
    TWpisVAT* zaksieguj(TMiesiacVAT* m, TFaktura* f, const char* vat = nullptr)
    {
        TWpisVAT* w = wpis(m, 8, "0", "0");
        w->Lock();
        w->SetGUID_Dokumentu(f->sGUID());
        w->SetNetto(f->Netto());
        // Without the last argument the entry agrees with the invoice. Passing "20" for an invoice
        // with 23 of VAT creates a posting with a different amount.
        w->SetVAT(vat ? Zl(vat) : f->VAT());
        w->SetAutomatyczny(true);
        w->Unlock();
        return w;
    }
};

TEST_F(KsiegowanieTest, RodzajeZrodel)
{
    EXPECT_EQ(TwoxMiesiacPodatkowy::NazwaRodzaju(2), QStringLiteral("księgowanie bezpośrednie faktur z KSEF"));
    EXPECT_EQ(TwoxMiesiacPodatkowy::NazwaRodzaju(12), QStringLiteral("składka zdrowotna"));
    // Numbers beyond the last kind are answered, not refused: 13 gives an empty name, and -1 below
    // gives no store.
    EXPECT_EQ(TwoxMiesiacPodatkowy::NazwaRodzaju(13), QString());
    EXPECT_EQ(TwoxMiesiacPodatkowy::BazaRodzaju(-1), nullptr);
    EXPECT_EQ(TwoxMiesiacPodatkowy::KlasaRodzaju(0), &TFaktura::StaticClass());
    EXPECT_EQ(TwoxMiesiacPodatkowy::BazaRodzaju(0), BazaFaktur());
    // The mask has one bit for each kind: 0x19F is 256 + 128 + 31, so bits 8 and 7 and the five
    // lowest.
    EXPECT_EQ(TMiesiacVAT::RodzajeZrodel(), TRodzajeZrodel(0x19F)) << "kinds 0-4, 7 and 8; not 5 and 6";
}

TEST_F(KsiegowanieTest, KandydaciWedlugDatyDoVAT)
{
    TFaktura* kwietniowa = faktura(EncodeDateTime(2026, 4, 10), "100");
    // Issued in March, but its own VAT date of 2 April makes it an April document. The invoice of
    // 1 May tests the other edge, the first day outside the month.
    TFaktura* innaData = faktura(EncodeDateTime(2026, 3, 30), "100");
    innaData->SetInnaDataKsiegowaniaVAT(EncodeDateTime(2026, 4, 2));
    TFaktura* kasowa = faktura(EncodeDateTime(2026, 4, 12), "100");
    kasowa->SetMetodaKasowa(true);
    faktura(EncodeDateTime(2026, 5, 1), "100");
    TFaktura* usunieta = faktura(EncodeDateTime(2026, 4, 11), "100");
    usunieta->SetUsuniety(true);
    // The caller owns the returned list, hence the unique_ptr. The invoices in it are those of the
    // store, compared by pointer below.
    std::unique_ptr<TwoxTempList> lista(miesiac(2026, 4)->DokumentyDoWeryfikacji());
    ASSERT_EQ(lista->Count(), 2) << "an unpaid cash-method invoice has no VAT date yet";
    // The candidates come in the order they were stored. Sorting by issue date or by VAT date
    // would put innaData, with 30 March and 2 April, before this one of 10 April.
    EXPECT_EQ(lista->GetItem(0), kwietniowa);
    EXPECT_EQ(lista->GetItem(1), innaData);
}

// The month's check takes an invoice's VAT date from its booking rule without building its index,
// which holds while no kind of invoice puts a tax date into its index: every registered one is
// asked, with the dates its rule reads filled.
TEST_F(KsiegowanieTest, IndeksZadnejFakturyNieNiesieDatPodatkowych)
{
    // Counts the classes really examined. Without it the loop would pass just as well if the
    // registry were empty or the filter let nothing through.
    int faktur = 0;
    for (int i = 0; i < RecObjectList().Count(); ++i) {
        auto* wpis = dynamic_cast<TWoxRecObject*>(RecObjectList().GetItem(i));
        const TwoxClass* klasa = wpis ? wpis->Class() : nullptr;
        // Abstract classes cannot be instantiated, and classes outside the TFaBazowa line follow
        // other date rules, so both are passed over.
        if (!klasa || klasa->IsAbstract() || !klasa->InheritsFrom(&TFaBazowa::StaticClass()))
            continue;
        // The object belongs to this unique_ptr for one turn of the loop; f below is only a typed
        // view of it and must not be deleted.
        std::unique_ptr<TObject> obiekt(klasa->Create(0, nullptr));
        auto* f = dynamic_cast<TFaBazowa*>(obiekt.get());
        ASSERT_NE(f, nullptr) << klasa->Name().toStdString();
        f->SetDataWystawienia(EncodeDateTime(2026, 4, 10));
        f->SetDataSprzedazy(EncodeDateTime(2026, 4, 9));
        ++faktur;
        // Asked for after both dates are set, so a class that copied either of them into its index
        // as a tax date would be caught by the checks below.
        TIndeks* ix = f->GetIndeks();
        ASSERT_NE(ix, nullptr) << klasa->Name().toStdString();
        EXPECT_EQ(ix->DataDoVAT(), 0) << klasa->Name().toStdString();
        EXPECT_EQ(ix->DataDoPIT(), 0) << klasa->Name().toStdString();
    }
    EXPECT_GT(faktur, 5) << "the sales invoices, corrections, purchases and their kin are registered";
}

TEST_F(KsiegowanieTest, OpisKsiegowaniaFakturyBezKSeF)
{
    TFaktura* f = faktura(EncodeDateTime(2026, 4, 10), "100");
    TMiesiacVAT* kwiecien = miesiac(2026, 4);
    TWpisVAT* w = zaksieguj(kwiecien, f);
    TKsiegowanieDokumentu p;
    // Fills p with the whole posting record: the document's description, whether a posting is
    // required, the entry found and the month holding it, and the comparison of amounts.
    kwiecien->OpisKsiegowania(f, p);
    EXPECT_EQ(p.Faktura, f);
    // An invoice with no KSeF record linked to it ends its description with (BFK); a linked one
    // ends with the KSeF number instead, as the last test shows.
    EXPECT_TRUE(p.Opis.endsWith(QStringLiteral("Żółw Sp. z o.o. (BFK)"))) << p.Opis.toStdString();
    EXPECT_TRUE(p.Opis.contains(QStringLiteral("[526-000-12-46]")));
    EXPECT_TRUE(p.Wymagane);
    EXPECT_TRUE(p.Znaleziony);
    EXPECT_EQ(p.Wpis, w);
    EXPECT_EQ(p.MiesiacWpisu, kwiecien);
    EXPECT_TRUE(p.WTymMiesiacu);
    EXPECT_TRUE(p.KwotyZgodne);
    EXPECT_EQ(p.KwotyUstalone, 1);
    EXPECT_EQ(p.VATNalezny, Zl("23"));
    EXPECT_EQ(p.OpisKwot.count(QStringLiteral("netto")), 1);
}

TEST_F(KsiegowanieTest, WeryfikacjaMiesiacaNieDodajeMiesiecy)
{
    // May is deliberately absent: it is a neighbour of April, so a lookup that created missing
    // months would raise the count checked below. January lies outside the neighbours.
    TMiesiacVAT* styczen = miesiac(2026, 1);
    TMiesiacVAT* marzec = miesiac(2026, 3);
    TMiesiacVAT* kwiecien = miesiac(2026, 4);
    TFaktura* dobra = faktura(EncodeDateTime(2026, 4, 10), "100");
    zaksieguj(kwiecien, dobra);
    TFaktura* wMarcu = faktura(EncodeDateTime(2026, 4, 11), "100");
    zaksieguj(marzec, wMarcu);
    TFaktura* wStyczniu = faktura(EncodeDateTime(2026, 4, 12), "100");
    zaksieguj(styczen, wStyczniu);
    faktura(EncodeDateTime(2026, 4, 13), "100");
    TFaktura* innaKwota = faktura(EncodeDateTime(2026, 4, 14), "100");
    zaksieguj(kwiecien, innaKwota, "20");
    // At rate 0 the invoice has no VAT, so it counts as skipped even though nothing was booked for
    // it. The invoice of 13 April has VAT and no posting, which makes it a missing one.
    faktura(EncodeDateTime(2026, 4, 15), "100", "0", v7_p13_kraj_stawka_0);
    const int miesiecy = ileMiesiecy();

    TPoprawnoscKsiegowania w;
    kwiecien->WeryfikujKsiegowanie(w);
    EXPECT_EQ(ileMiesiecy(), miesiecy) << "the neighbours are looked up, not created";
    // Each document lands in exactly one group: 1 clean + 1 other month + 2 missing + 1 other
    // amount + 1 skipped = 6.
    EXPECT_EQ(w.Dokumentow, 6);
    EXPECT_EQ(w.BezUwag, 1);
    EXPECT_EQ(w.InnyMiesiac, 1);
    EXPECT_EQ(w.Braki, 2) << "a posting three months back is not found";
    EXPECT_EQ(w.InnaKwota, 1);
    EXPECT_EQ(w.Pominiete, 1) << "no VAT: not required in the VAT register";
    EXPECT_FALSE(w.Poprawne);
    // Four remarks come from six documents: the clean one and the skipped one give none. They
    // follow the order of the invoices, so the one posted in March is first and the wrong amount
    // last.
    const QStringList uwagi = w.Uwagi.split(QStringLiteral("\r\n"));
    ASSERT_EQ(uwagi.size(), 4);
    EXPECT_TRUE(uwagi[0].startsWith(QStringLiteral("inny miesiąc (marzec 2026) ")));
    EXPECT_TRUE(uwagi[1].startsWith(QStringLiteral("brak wpisu ")));
    EXPECT_TRUE(uwagi[3].startsWith(QStringLiteral("różna kwota ")));
    // Either decimal separator is accepted, since it depends on the locale the tests run under.
    EXPECT_TRUE(uwagi[3].contains(QStringLiteral("zaksięgowano należny 20,00 zł")) ||
                uwagi[3].contains(QStringLiteral("zaksięgowano należny 20.00 zł")))
        << uwagi[3].toStdString();
    const QString raport = TwoxMiesiacPodatkowy::OpisWeryfikacji(w, *kwiecien);
    EXPECT_TRUE(raport.startsWith(QStringLiteral("Mam uwagi do księgowania! \r\nRejestr VAT kwiecień 2026 \r\n")));
    EXPECT_TRUE(raport.endsWith(QStringLiteral(
        "dokumentów: 6 · braki: 2 · pominięte: 1 · inna kwota: 1 · inny miesiąc: 1 · bez uwag: 1")))
        << raport.toStdString();
}

// A document's posting is its first entry that books it, here or in a neighbouring month:
// cancelled, deleted and reversal entries do not; what is booked between two verifications the
// second one sees.
TEST_F(KsiegowanieTest, WeryfikacjaBierzePierwszyWpisKsiegujacyIWidziZmianyMiedzyWeryfikacjami)
{
    TMiesiacVAT* kwiecien = miesiac(2026, 4);
    TMiesiacVAT* maj = miesiac(2026, 5);
    TFaktura* f = faktura(EncodeDateTime(2026, 4, 10), "100");
    // Each change turns a correct posting of the invoice into one that does not book it. The
    // amounts and the GUID still match, so only the changed property can make the search pass over
    // the entry.
    const struct {
        const char* jak;
        std::function<void(TWpisVAT&)> zmien;
    } nieksiegujace[] = {
        {"cancelled", [](TWpisVAT& w) { w.SetAnulowany(true); }},
        {"deleted", [](TWpisVAT& w) { w.SetUsuniety(true); }},
        {"a reversal", [](TWpisVAT& w) { w.SetStornoDo(QStringLiteral("FV/1/2026")); }},
    };
    for (const auto& n : nieksiegujace) {
        TWpisVAT* w = zaksieguj(kwiecien, f);
        w->Lock();
        n.zmien(*w);
        w->Unlock();
    }
    TWpisVAT* wMaju = zaksieguj(maj, f);
    // Starts with an empty result on each call, so the counts below belong to one verification and
    // are not carried over from the previous one.
    const auto weryfikuj = [kwiecien] {
        TPoprawnoscKsiegowania w;
        kwiecien->WeryfikujKsiegowanie(w);
        return w;
    };
    TPoprawnoscKsiegowania w = weryfikuj();
    EXPECT_EQ(w.InnyMiesiac, 1) << "April's entries do not book it, May's does";
    TKsiegowanieDokumentu p;
    kwiecien->OpisKsiegowania(f, p);
    EXPECT_EQ(p.Wpis, wMaju) << "one document described alone finds the same entry";

    // April now has two booking entries, the first with VAT 20 and the second with the right 23.
    // The month's own entry goes before May's, and the first of them decides: the later match does
    // not cancel the difference.
    zaksieguj(kwiecien, f, "20");
    zaksieguj(kwiecien, f);
    w = weryfikuj();
    EXPECT_EQ(w.InnyMiesiac, 0);
    EXPECT_EQ(w.InnaKwota, 1) << "the first booking entry is the one compared";

    // The month has already been verified several times, so this invoice and its posting test that
    // a new verification reads the register again: first missing, then clean. The other invoice
    // keeps its differing amount throughout.
    TFaktura* g = faktura(EncodeDateTime(2026, 4, 11), "100");
    w = weryfikuj();
    EXPECT_EQ(w.Braki, 1);
    zaksieguj(kwiecien, g);
    w = weryfikuj();
    EXPECT_EQ(w.Braki, 0);
    EXPECT_EQ(w.BezUwag, 1);
    EXPECT_EQ(w.Dokumentow, 2);
}

TEST_F(KsiegowanieTest, PustyMiesiacBezUwag)
{
    // With no documents the verification counts as correct, and the report consists of the heading
    // alone, without the line of counts that a month with documents gets.
    TMiesiacVAT* m = miesiac(2026, 2);
    TPoprawnoscKsiegowania w;
    m->WeryfikujKsiegowanie(w);
    EXPECT_TRUE(w.Poprawne);
    EXPECT_EQ(w.Dokumentow, 0);
    EXPECT_EQ(TwoxMiesiacPodatkowy::OpisWeryfikacji(w, *m),
              QStringLiteral("Nie mam uwag do księgowania. \r\nRejestr VAT luty 2026 \r\n"));
}

} // namespace

namespace {

// A stand-in of the KSeF invoice record (its class comes with the KSeF exchange): the register
// reads its KSeF number and its own sums.
class TFakturaKSEF : public TwoxGenericItem {
    WOX_CLASS(TFakturaKSEF, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    // The getter and the setter must use the same slot number, 15; the value is kept in the base
    // class's storage, not in a field here.
    QString NumerKSEF() const { return GetString(15); }
    void SetNumerKSEF(const QString& v) { SetString(15, v); }
    // The VAT of 22 differs from the linked invoice's 23, so the description shows which source
    // each amount came from. The sums agree with each other: 100 + 22 = 122.
    void Sumy(TSumy& s) override
    {
        s.Netto = Zl("100");
        s.Vat = Zl("22");
        s.Brutto = Zl("122");
    }
};
// Completes WOX_CLASS above and publishes the number as a property through its getter and setter.
WOX_DEFINE_CLASS(TFakturaKSEF, WOX_PROP(NumerKSEF, NumerKSEF, SetNumerKSEF))

TEST_F(KsiegowanieTest, OpisFakturyZKSeFPokazujeKwotyRekorduKSeF)
{
    // The class registry outlives a single test, so the class is registered only if the number
    // 60013 is still free.
    if (!FindClassById(60013))
        ZarejestrujKlase(TFakturaKSEF::StaticClass(), 60013, baza_FakturyKSEF);
    TBazaX1* bazaKsef = TBazaX1::Create(baza_FakturyKSEF, nullptr, false, NazwaPlikuBazy(baza_FakturyKSEF));
    auto* ksef = new TFakturaKSEF();
    ksef->SetNumerKSEF(QStringLiteral("5260001246-20260410-0123456789AB-CD"));
    bazaKsef->AddItem(ksef);
    TFaktura* f = faktura(EncodeDateTime(2026, 4, 10), "100");
    // The invoice points to the record by its GUID alone, so the record must be findable in the
    // store created above when the description is made.
    f->SetGUID_FakturyKSEF(ksef->sGUID());
    TKsiegowanieDokumentu p;
    // No entry was posted for this invoice; the descriptions of the document and of its amounts do
    // not depend on one.
    miesiac(2026, 4)->OpisKsiegowania(f, p);
    EXPECT_EQ(p.FakturaKSEF, ksef);
    EXPECT_TRUE(p.Opis.endsWith(QStringLiteral(", z faktury KSEF 5260001246-20260410-0123456789AB-CD")));
    const QStringList czesci = p.OpisKwot.split(QStringLiteral(", KSEF: "));
    // Exactly two parts means the separator occurs once. The assertion also guards the indexing
    // below.
    ASSERT_EQ(czesci.size(), 2);
    EXPECT_TRUE(czesci[0].contains(QStringLiteral("23"))) << "the document's VAT first";
    EXPECT_TRUE(czesci[1].contains(QStringLiteral("22"))) << "then the KSeF record's own: " << czesci[1].toStdString();
    EXPECT_FALSE(czesci[1].contains(QStringLiteral("23")));
    delete bazaKsef;
}

} // namespace
