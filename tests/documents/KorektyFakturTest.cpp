// Corrections and clones: the classic correction (to zero, of a purchase document, refusals),
// the KSeF correction in its three modes, the collective correction by an amount, the
// corrected invoice found again, and the clone with its dates moved and its refusals.
#include "RegulyFixture.h"

#include "core/woxDaty.h"
#include "documents/woxKorektyFaktur.h"
#include "documents/woxPodsumowanieStawek.h"
#include "platform/Clock.h"
#include "store/woxNumerowanie.h"

#include <QDate>
#include <functional>
#include <memory>

// A stand-in of the purchase documents: the rules know them by name.
class TFaZakupKoszt : public TFaktura {
    // Gives the class its own StaticClass(), which the purchase test passes to wystawiona() and
    // later compares with the ClassType() of the correction. The definition macro below the class
    // is the other half of the pair.
    WOX_CLASS(TFaZakupKoszt, TFaktura)
public:
    using TFaktura::TFaktura;
    // The one member that differs from TFaktura: this document answers that it is not a sale.
    bool GetDokSprzedazy() const override { return false; }
};
WOX_DEFINE_CLASS(TFaZakupKoszt)

namespace {

// Shares the source invoice and the scripted consent between the tests. The question box never
// opens: odpowiedz plays the user, filling in the TPytanieDokumentu and returning true to go on or
// false to cancel, while pytania collects the questions asked.
class KorektyTest : public RegulyTest {
protected:
    // An invoice of two lines (2 × 10.00 at 23 %, 1 × 50.00 at 8 %), stored unless it is of a
    // stand-in class the store does not know.
    TFaktura* wystawiona(const TwoxClass& cls = TFaktura::StaticClass())
    {
        // The class must be TFaktura or derive from it: for anything else the cast gives null,
        // which the next line dereferences.
        auto* f = dynamic_cast<TFaktura*>(cls.Create(0, nullptr));
        // Every call gives the same number and date. A test that needs to tell two such invoices
        // apart by number has to renumber one, and the lookup by number and date counts on exactly
        // these values.
        f->SetNumer(QStringLiteral("FV/4/2026"));
        f->SetDataWystawienia(EncodeDateTime(2026, 6, 1));
        f->Nabywca()->SetFirma(QStringLiteral("Kowalski"));
        // The net comes to 2 × 10 + 1 × 50 = 70 and the VAT to 4.60 + 4.00, so the gross is 78.60;
        // the sums expected in the tests follow from these.
        linia(*f, "2", "10", "23")->SetNazwa(QStringLiteral("Młotek"));
        linia(*f, "1", "50", "8")->SetNazwa(QStringLiteral("Usługa"));
        // Compares the address of the class object, so only TFaktura itself is stored, not a
        // derived class. A stored invoice belongs to the store; any other belongs to the caller,
        // which is why the purchase test holds it in a unique_ptr.
        if (&cls == &TFaktura::StaticClass())
            BazaFaktur()->AddItem(f);
        return f;
    }
    // Scripts a user who agrees: the flag chooses a correction to zero and the date becomes its
    // payment term, 0 meaning that no date is given.
    void zgoda(bool doZera, TDateTime termin = 0)
    {
        // The values are captured by copy because the function runs later, inside UtworzKorekte(),
        // when the parameters of zgoda() are gone.
        odpowiedz = [doZera, termin](TPytanieDokumentu& p) {
            p.Znacznik = doZera;
            p.Data = termin;
            return true;
        };
    }
};

// The invoice's quantity, price and rate move to the fields of the state before the correction and
// the new quantity becomes zero. The sums of a correction are differences, so the net comes to 0 −
// 70 = −70.
TEST_F(KorektyTest, KlasycznaDoZeraOdwracaSumy)
{
    TFaktura* f = wystawiona();
    zgoda(true, EncodeDateTime(2026, 7, 1));
    // The correction comes back outside the store, so the test owns it until it is added further
    // down.
    std::unique_ptr<TFaktura> k(f->UtworzKorekte(QString(), false));
    ASSERT_TRUE(k);
    // Asserted rather than expected, since the next line reads the first question and must not run
    // on an empty list.
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_EQ(pytania[0].Tekst, QStringLiteral("zwrot towaru")) << "an empty reason becomes the return of goods";
    EXPECT_TRUE(k->Korekta());
    // A new correction has no number yet, and its date is today's, not that of the invoice.
    EXPECT_TRUE(k->Numer().isEmpty());
    EXPECT_EQ(k->DataWystawienia(), Date());
    // Number and date of the source are written into the correction as text and date; they are
    // also what the older lookup in KorygowanaPoNumerzeIDacie goes by.
    EXPECT_EQ(k->DoDokumentu(), QStringLiteral("FV/4/2026"));
    EXPECT_EQ(k->DataOryginalnejFaktury(), f->DataWystawienia());
    // The term is the date answered in the question box, not one taken from the invoice.
    EXPECT_EQ(k->TerminPlatnosci(), EncodeDateTime(2026, 7, 1));
    EXPECT_EQ(k->OpisZdarzenia(), QStringLiteral("zwrot towaru"));
    EXPECT_EQ(k->TekstPrzed(), QStringLiteral("Korekta dokumentu: ") + f->NazwaDokumentu() + QStringLiteral(" FV/4/2026 z dnia ") +
                                   DateTimeText(0, f->DataWystawienia()));
    ASSERT_EQ(k->IlePozycji(), 2);
    for (int i = 0; i < 2; ++i) {
        // Zero is the state after the correction; what was sold, 2 and 1, stays readable in the
        // field checked next.
        EXPECT_EQ(k->Pozycja(i)->Ilosc(), Currency());
        EXPECT_EQ(k->Pozycja(i)->IloscPrzedKorekta(), f->Pozycja(i)->Ilosc());
        EXPECT_EQ(k->Pozycja(i)->CenaPrzedKorekta(), f->Pozycja(i)->Cena());
        EXPECT_EQ(k->Pozycja(i)->StawkaVATPrzedKorekta(), f->Pozycja(i)->StawkaVAT());
        EXPECT_EQ(k->Pozycja(i)->Nazwa(), f->Pozycja(i)->Nazwa());
    }
    EXPECT_EQ(k->Netto(), Currency() - f->Netto());
    EXPECT_EQ(k->Brutto(), Currency() - f->Brutto());
    // The correction already finds its invoice while it lies in no store itself. The opposite
    // direction needs the store: the invoice counts as corrected only after AddItem() below.
    EXPECT_EQ(k->FakturaKorygowana(), f);
    EXPECT_FALSE(f->BylaKorygowana());
    BazaFaktur()->AddItem(k.get());
    // The store has taken the object over, so the unique_ptr must let go of it; otherwise both
    // would delete it.
    TFaktura* zapisana = k.release();
    EXPECT_TRUE(f->BylaKorygowana());
    // The link has a direction: the stored correction names the invoice and does not count as
    // corrected itself.
    EXPECT_FALSE(zapisana->BylaKorygowana());
}

// Whether an invoice was cloned or corrected is read from an index of the sales store: it
// follows every change of the store, made here or written by another workstation and read back.
TEST_F(KorektyTest, KlonIKorektaNadazajaZaZmianamiBazy)
{
    TFaktura* f = wystawiona();
    TFaktura* g = wystawiona();
    // Both invoices came with the same number, so the second gets its own. A document already in
    // the store is changed between Lock() and Unlock(), as in the later edits of this test.
    g->Lock();
    g->SetNumer(QStringLiteral("FV/5/2026"));
    g->Unlock();
    // Asking before anything is linked matters: an answer worked out now and kept would make the
    // checks after each change fail.
    EXPECT_FALSE(f->BylaKlonowana());
    EXPECT_FALSE(f->BylaKorygowana());

    // The clone is built by hand with only the GUID of its source, so the answer can come from
    // nothing but that field in the store.
    auto* klon = new TFaktura();
    klon->SetNumer(QStringLiteral("FV/6/2026"));
    klon->SetGUID_FakturyKlonowanej(f->sGUID());
    BazaFaktur()->AddItem(klon);
    EXPECT_TRUE(f->BylaKlonowana()) << "a clone added after the question was answered once";
    EXPECT_FALSE(klon->BylaKlonowana());

    // Moving the link has to do two things, drop the entry of the first invoice and make one for
    // the second; the two checks after it cover one each.
    klon->Lock();
    klon->SetGUID_FakturyKlonowanej(g->sGUID());
    klon->Unlock();
    EXPECT_FALSE(f->BylaKlonowana()) << "the saved clone names the other invoice now";
    EXPECT_TRUE(g->BylaKlonowana());

    // another workstation deletes the clone and corrects the first invoice
    {
        // A second store object opened on the same file plays the other workstation. Its count of
        // 3, both invoices and the clone, shows that the changes made so far had reached the file.
        std::unique_ptr<TBazaX1> drugie(TBazaX1::CreateNumer(0));
        drugie->SetPlik(BazaFaktur()->Plik());
        ASSERT_EQ(drugie->Count(), 3);
        // The second store holds its own objects for the same records, so the clone is looked up
        // by GUID; the pointer klon belongs to the first store.
        auto* jegoKlon = dynamic_cast<TFaktura*>(drugie->ZnajdzWgGUID(klon->sGUID()));
        ASSERT_NE(jegoKlon, nullptr);
        jegoKlon->Lock();
        // Deleting here means setting a flag under the lock: the record stays in the file and the
        // index has to leave it out.
        jegoKlon->SetUsuniety(true);
        jegoKlon->Unlock();
        auto* korekta = new TFaktura();
        korekta->SetNumer(QStringLiteral("FK/1/2026"));
        korekta->SetKorekta(true);
        // The GUID is the same in both stores, so the invoice held by the first one can be named
        // in a document written through the second.
        korekta->SetGUID_FakturyKorygowanej(f->sGUID());
        drugie->AddItem(korekta);
        drugie->FreeAll();
    }
    // Nothing here tells the first store to read its file again: the question itself has to notice
    // what the other store wrote.
    EXPECT_FALSE(g->BylaKlonowana()) << "the clone deleted elsewhere";
    EXPECT_TRUE(f->BylaKorygowana()) << "the correction written elsewhere";
    EXPECT_FALSE(g->BylaKorygowana());
}

// Without the flag the lines keep their quantities, so the state before and after is the same and
// the difference is zero: 20 − 20 and 50 − 50. The user is then expected to change the lines. The
// reason given by the caller is kept as it is.
TEST_F(KorektyTest, KlasycznaBezZeraZachowujeIlosci)
{
    TFaktura* f = wystawiona();
    zgoda(false);
    std::unique_ptr<TFaktura> k(f->UtworzKorekte(QStringLiteral("obniżka ceny"), false));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Pozycja(0)->Ilosc(), Kw("2"));
    EXPECT_EQ(k->Netto(), Currency()) << "nothing changed yet";
    EXPECT_EQ(k->OpisZdarzenia(), QStringLiteral("obniżka ceny"));
}

// A purchase correction refers to the supplier's own number and date, ZEW/77/2026 of 28 May, and
// not to the number FV/4/2026 and the date 1 June under which the document is kept here.
TEST_F(KorektyTest, KlasycznaZakupuWskazujeDokumentDostawcy)
{
    std::unique_ptr<TFaktura> f(wystawiona(TFaZakupKoszt::StaticClass()));
    f->SetNrObcegoDokumentu(QStringLiteral("ZEW/77/2026"));
    f->SetDataOryginalnejFaktury(EncodeDateTime(2026, 5, 28));
    zgoda(true);
    std::unique_ptr<TFaktura> k(f->UtworzKorekte(QString(), false));
    ASSERT_TRUE(k);
    // The correction is created in the class of its source, so correcting a purchase gives a
    // purchase again and not a plain TFaktura.
    EXPECT_EQ(&k->ClassType(), &TFaZakupKoszt::StaticClass());
    EXPECT_EQ(k->DoDokumentu(), QStringLiteral("ZEW/77/2026"));
    EXPECT_EQ(k->DataOryginalnejFaktury(), EncodeDateTime(2026, 5, 28));
    for (int i = 0; i < k->IlePozycji(); ++i) {
        // Unlike in a sales correction, the fields of the state before stay zero for a purchase,
        // even though the same consent to zero was given.
        EXPECT_EQ(k->Pozycja(i)->CenaPrzedKorekta(), Currency());
        EXPECT_EQ(k->Pozycja(i)->IloscPrzedKorekta(), Currency());
    }
}

// A refusal and a cancellation end differently: a refusal shows its message and throws EAbort,
// while a user who cancels gets a null pointer and no exception. An empty komunikat picks the
// second branch.
TEST_F(KorektyTest, KlasycznaOdmowyIAnulowanie)
{
    const struct {
        const char* opis;
        std::function<void(TFaktura&)> ustaw;
        QString komunikat;  // empty: cancelled by the user, no object
    } przypadki[] = {
        {"korekta korekty", [](TFaktura& f) { f.SetKorekta(true); }, QStringLiteral("Nie można wystawić korekty do korekty.")},
        {"faktura z numerem KSeF", [](TFaktura& f) { f.SetNumerFakturyKSEF(QStringLiteral("5261040828-20260601-ABC")); },
         QStringLiteral("Nie można w ten sposób skorygować faktury KSEF.")},
        {"faktura z KSeF", [](TFaktura& f) { f.SetImportKSEF(true); }, QStringLiteral("Nie można w ten sposób skorygować faktury KSEF.")},
        {"użytkownik anuluje", [](TFaktura&) {}, QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case gets a fresh invoice outside the store, so a flag set by one case cannot reach
        // the next.
        std::unique_ptr<TFaktura> f(faktura(QStringLiteral("FV/1/2026"), Date()));
        p.ustaw(*f);
        // The answer is a cancellation in every case. Cancelling alone would return null, so an
        // exception proves that the refusal comes from the state of the invoice and not from the
        // answer.
        odpowiedz = [](TPytanieDokumentu&) { return false; };
        if (p.komunikat.isEmpty()) {
            EXPECT_EQ(f->UtworzKorekte(QString(), false), nullptr);
        } else {
            EXPECT_THROW(f->UtworzKorekte(QString(), false), EAbort);
            // Only the beginning of the message is compared, so the text may go on after it.
            EXPECT_TRUE(ostatniKomunikat().startsWith(p.komunikat)) << ostatniKomunikat().toStdString();
        }
    }
}

TEST_F(KorektyTest, KorektaKSEFWTrybach)
{
    // The columns tell whether the new line keeps the price, whether it keeps the quantity, and
    // which of the two mode flags is on. Mode 1 zeroes both, mode 2 keeps the price only, and mode
    // 3 keeps both and sets no flag.
    const struct {
        quint8 tryb;
        bool zCena, zIloscia, flaga1, flaga2;
    } przypadki[] = {
        {1, false, false, true, false},
        {2, true, false, false, true},
        {3, true, true, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        // Each pass stores another invoice with the same number and date, so from the second pass
        // on FakturaKorygowana() has to pick the right one among namesakes.
        TFaktura* f = wystawiona();
        f->SetNumerFakturyKSEF(QStringLiteral("KSEF-NR"));
        f->SetTerminPlatnosci(EncodeDateTime(2026, 6, 14));
        // Mode and reason come in the argument, so no answer is scripted here, unlike in the
        // classic correction.
        std::unique_ptr<TKorekta> k(TKorekta::CreateDoFaktury(f, TTrybKorektyRes{p.tryb, QStringLiteral("rabat")}));
        EXPECT_TRUE(k->Korekta());
        EXPECT_EQ(k->KorygowanyNumerKSEF(), QStringLiteral("KSEF-NR"));
        EXPECT_EQ(k->NumerKorygowany(), f->Numer());
        EXPECT_EQ(k->DataFakturyKorygowanej(), f->DataWystawienia());
        // The term is copied from the invoice; the classic correction takes it from the question
        // box.
        EXPECT_EQ(k->TerminPlatnosci(), f->TerminPlatnosci());
        EXPECT_EQ(k->OpisZdarzenia(), QStringLiteral("rabat"));
        EXPECT_EQ(k->tryb1korDoZeraDataPierwotna(), p.flaga1);
        EXPECT_EQ(k->tryb2korZwrotDoZera(), p.flaga2);
        EXPECT_EQ(k->FakturaKorygowana(), f);
        // These corrections are numbered in a series of their own.
        EXPECT_EQ(k->GetNumerowanie()->RegID(), SeriaKorektKSEF);
        ASSERT_EQ(k->IlePozycji(), 2);
        for (int i = 0; i < 2; ++i) {
            const TTowar* z = f->Pozycja(i);
            const TTowar* t = k->Pozycja(i);
            // The mode decides only the state after the correction; the price and quantity before
            // it are copied from the invoice in all three modes.
            EXPECT_EQ(t->Cena(), p.zCena ? z->Cena() : Currency());
            EXPECT_EQ(t->Ilosc(), p.zIloscia ? z->Ilosc() : Currency());
            EXPECT_EQ(t->CenaPrzedKorekta(), z->Cena());
            EXPECT_EQ(t->IloscPrzedKorekta(), z->Ilosc());
            EXPECT_EQ(t->StawkaVAT(), z->StawkaVAT());
        }
        // With price and quantity at zero the whole gross is taken back: 0 − 78.60 = −78.60. In
        // mode 3 nothing differs yet, so the gross is zero.
        if (p.tryb == 1)
            EXPECT_EQ(k->Brutto(), Currency() - f->Brutto());
        if (p.tryb == 3)
            EXPECT_EQ(k->Brutto(), Currency());
    }
}

TEST_F(KorektyTest, KorektaKSEFOdmowy)
{
    // Each case breaks one condition and meets the others, so the message expected can have only
    // one cause. Mode 0 stands for no mode chosen.
    const struct {
        const char* opis;
        const TwoxClass* klasa;
        bool korekta;
        quint8 tryb;
        QString komunikat;
    } przypadki[] = {
        {"rachunek to nie faktura podstawowa", &TRachunek::StaticClass(), false, 1,
         QStringLiteral("W ten sposób można korygować tylko fakturę podstawową.")},
        {"korekta", &TFaktura::StaticClass(), true, 1, QStringLiteral("Nie można korygować korekty.")},
        {"bez trybu", &TFaktura::StaticClass(), false, 0, QStringLiteral("Nie ma podanego trybu korekty.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::unique_ptr<TFaktura> f(faktura(QStringLiteral("FV/1/2026"), Date(), "100", *p.klasa));
        f->SetKorekta(p.korekta);
        EXPECT_THROW(TKorekta::CreateDoFaktury(f.get(), TTrybKorektyRes{p.tryb, QString()}), EAbort);
        EXPECT_TRUE(ostatniKomunikat().startsWith(p.komunikat)) << ostatniKomunikat().toStdString();
    }
}

// The amount is spread over the VAT rates in proportion to their net: one line for each rate found
// in the listed invoices, however many invoices share it.
TEST_F(KorektyTest, ZbiorczaJednaPozycjaNaStawke)
{
    TFaktura* a = wystawiona();  // net 20 at 23 %, 50 at 8 %
    TFaktura* b = faktura(QStringLiteral("FV/9/2026"), EncodeDateTime(2026, 6, 10), "30");  // net 30 at 23 %
    BazaFaktur()->AddItem(b);
    TwoxTempList lista;
    lista.Add(a);
    lista.Add(b);
    // The buyer is handed over separately and is not read from the listed invoices.
    TDane dane;
    dane.SetFirma(QStringLiteral("Kowalski"));
    dane.SetNIP(QStringLiteral("5261040828"));
    // Agrees to the confirmation that the end of the test looks for among the messages shown.
    ScriptedMessages::instance().answer({true});
    // -10 net over a net of 100: the multiplier is -0.1
    std::unique_ptr<TFaktura> k(TFaktura::CreateKorektaZbiorcza(lista, false, Kw("-10"), QStringLiteral("rabat roczny"),
                                                                 EncodeDateTime(2026, 6, 30), EncodeDateTime(2026, 6, 1),
                                                                 Date(), dane));
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->Korekta());
    EXPECT_TRUE(k->KorektaZbiorcza());
    EXPECT_EQ(k->FakturaKorygowana(), nullptr) << "a collective correction corrects no single invoice";
    // Of the two invoice dates, 1 and 10 June, the later one is taken; it is also the date of the
    // last invoice on the list.
    EXPECT_EQ(k->DataOryginalnejFaktury(), EncodeDateTime(2026, 6, 10));
    EXPECT_EQ(k->DoDokumentu(), QStringLiteral("FV/4/2026 z dnia ") + DateTimeText(0, a->DataWystawienia()) +
                                    QStringLiteral(", FV/9/2026 z dnia ") + DateTimeText(0, b->DataWystawienia()));
    EXPECT_EQ(k->Nabywca()->Firma(), QStringLiteral("Kowalski"));
    // At 23 % the net is 20 + 30 = 50 and at 8 % it is 50, so a multiplier of −0.1 gives −5 for
    // each rate and −10 together.
    ASSERT_EQ(k->IlePozycji(), 2);
    EXPECT_EQ(k->Pozycja(0)->StawkaVAT(), Kw("23"));
    EXPECT_EQ(k->Pozycja(0)->Cena(), Kw("-5"));
    EXPECT_EQ(k->Pozycja(0)->jm(), QStringLiteral("korekta"));
    // The quantity stays at 1 and the minus sits in the price, the other way round from a
    // correction to zero.
    EXPECT_EQ(k->Pozycja(0)->Ilosc(), Kw("1"));
    EXPECT_TRUE(k->Pozycja(0)->Nazwa().startsWith(QStringLiteral("Korekta zbiorcza w stawce ")));
    EXPECT_EQ(k->Pozycja(1)->StawkaVAT(), Kw("8"));
    EXPECT_EQ(k->Pozycja(1)->Cena(), Kw("-5"));
    EXPECT_EQ(k->Netto(), Kw("-10"));
    bool zapytano = false;
    // Searches all messages rather than the last one, so the confirmation may stand anywhere among
    // them. It must also name the number of rates, 2.
    for (const auto& m : ScriptedMessages::instance().shown)
        zapytano |= m.text.startsWith(QStringLiteral("Czy wykonać zbiorczą korektę dla tego kontrahenta?")) &&
                    m.text.contains(QStringLiteral("ilość stawek VAT: 2"));
    EXPECT_TRUE(zapytano);
}

TEST_F(KorektyTest, ZbiorczaZerowaOdmowa)
{
    TFaktura* a = wystawiona();
    TDane dane;
    // An amount of zero and an empty list end in the same refusal. The second case asks for 10, so
    // only the lack of invoices can stop it.
    const struct {
        const char* opis;
        bool zFakturami;
        const char* kwota;
    } przypadki[] = {{"zerowa kwota", true, "0"}, {"bez faktur", false, "10"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TwoxTempList lista;
        if (p.zFakturami)
            lista.Add(a);
        EXPECT_THROW(TFaktura::CreateKorektaZbiorcza(lista, true, Kw(p.kwota), QString(), 0, 0, Date(), dane), EAbort);
        EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Prosta korekta zbiorcza nie może być zerowa!"));
    }
}

// Corrections of older versions name their invoice only by number and date.
TEST_F(KorektyTest, KorygowanaPoNumerzeIDacie)
{
    TFaktura* f = wystawiona();
    std::unique_ptr<TFaktura> k(faktura(QString(), Date()));
    // The correction carries no GUID of its invoice, which leaves number and date to go by. The
    // flag has to be on first: the last check shows that without it nothing is looked up, although
    // number and date still match.
    k->SetKorekta(true);
    k->SetDoDokumentu(QStringLiteral("FV/4/2026"));
    k->SetDataOryginalnejFaktury(EncodeDateTime(2026, 6, 2));
    EXPECT_EQ(k->FakturaKorygowana(), nullptr) << "another day";
    k->SetDataOryginalnejFaktury(EncodeDateTime(2026, 6, 1));
    EXPECT_EQ(k->FakturaKorygowana(), f);
    k->SetKorekta(false);
    EXPECT_EQ(k->FakturaKorygowana(), nullptr) << "only a correction has a corrected invoice";
}

TEST_F(KorektyTest, KlonPrzesuwaDatyOdDzis)
{
    // Fixed before the clone is made, because its dates count from today. The issue date moves
    // from 1 March to 1 April, by 31 days, and the others move as far: the term from 15 March to
    // 15 April, the sale from 27 February to 30 March.
    platform::Clock::setFixed(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    TFaktura* f = wystawiona();
    f->SetDataWystawienia(EncodeDateTime(2026, 3, 1));
    f->SetDataSprzedazy(EncodeDateTime(2026, 2, 27));
    // Zero means no date and has to stay zero; shifted like the others it would turn into a date
    // 31 days after the zero day.
    f->SetSprzedazOd(0);
    f->SetTerminPlatnosci(EncodeDateTime(2026, 3, 15));
    // The mark TP in this field of the source comes out in the clone as the flag of a related
    // transaction.
    f->SetGTU(QStringLiteral("TP"));
    f->SetRozliczona(true);
    // With a discount on the line, price and quantity alone no longer settle its value, so the
    // test compares the value too.
    f->Pozycja(0)->SetRabatProcent(Kw("10"));
    // Agrees without touching the box, so the clone takes the setting the box opened with; the
    // check of MaBycKSEF() below shows it opens ticked.
    odpowiedz = [](TPytanieDokumentu&) { return true; };
    std::unique_ptr<TFaktura> k(TFaktura::Klonuj(f));
    ASSERT_TRUE(k);
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_EQ(pytania[0].EtykietaZnacznika, QStringLiteral("nowa faktura w typie KSEF"));
    EXPECT_TRUE(k->MaBycKSEF());
    EXPECT_EQ(k->DataWystawienia(), EncodeDateTime(2026, 4, 1));
    EXPECT_EQ(k->TerminPlatnosci(), EncodeDateTime(2026, 4, 15));
    EXPECT_EQ(k->DataSprzedazy(), EncodeDateTime(2026, 3, 30));
    EXPECT_EQ(k->SprzedazOd(), 0.0);
    EXPECT_TRUE(k->Numer().isEmpty());
    // Settlement belongs to the source: the clone starts unsettled, just as it starts without a
    // number.
    EXPECT_FALSE(k->Rozliczona());
    EXPECT_TRUE(k->TP_TransakcjaPowiazana());
    EXPECT_EQ(k->GUID_FakturyKlonowanej(), f->sGUID());
    ASSERT_EQ(k->IlePozycji(), 2);
    EXPECT_EQ(k->Pozycja(0)->Ilosc(), Kw("2"));
    EXPECT_EQ(k->Pozycja(0)->Wartosc(), f->Pozycja(0)->Wartosc()) << "the line keeps its value";
    EXPECT_EQ(k->Brutto(), f->Brutto());
    // The clone already names its source but is in no store, and the answer is read from the
    // store; adding it turns the answer to true.
    EXPECT_FALSE(f->BylaKlonowana());
    BazaFaktur()->AddItem(k.release());
    EXPECT_TRUE(f->BylaKlonowana());
}

// A clone carries each line's fields beyond the shared copy: the KSeF rate code, the brand,
// the building code (an e-invoice field), the excise and the amount discount.
TEST_F(KorektyTest, KlonNiesiePolaPozycjiPozaWspolnaKopia)
{
    // One row holds a field's name for the failure text, a setter for the source and a check for
    // the clone, so covering another field takes one more row.
    struct Pole {
        const char* nazwa;
        std::function<void(TTowar&)> ustaw;
        std::function<bool(const TTowar&)> jest;
    };
    const Pole pola[] = {
        {"IdStawkiKSEF", [](TTowar& t) { t.SetIdStawkiKSEF(QStringLiteral("np I")); },
         [](const TTowar& t) { return t.IdStawkiKSEF() == QStringLiteral("np I"); }},
        {"Marka", [](TTowar& t) { t.SetMarka(QStringLiteral("Bosch")); },
         [](const TTowar& t) { return t.Marka() == QStringLiteral("Bosch"); }},
        {"PKOB", [](TTowar& t) { t.SetPKOB(QStringLiteral("1122")); },
         [](const TTowar& t) { return t.PKOB() == QStringLiteral("1122"); }},
        {"KwotaAkcyzy", [](TTowar& t) { t.SetKwotaAkcyzy(Kw("3.5")); },
         [](const TTowar& t) { return t.KwotaAkcyzy() == Kw("3.5"); }},
        {"RabatKwotowy", [](TTowar& t) { t.SetRabatKwotowy(Kw("1")); },
         [](const TTowar& t) { return t.RabatKwotowy() == Kw("1"); }},
    };
    TFaktura* f = wystawiona();
    // All the fields are set on the same line before cloning, so one clone is enough to check them
    // together, and a failing check names its field.
    for (const Pole& p : pola)
        p.ustaw(*f->Pozycja(0));
    odpowiedz = [](TPytanieDokumentu&) { return true; };
    std::unique_ptr<TFaktura> k(TFaktura::Klonuj(f));
    ASSERT_TRUE(k);
    ASSERT_EQ(k->IlePozycji(), 2);
    for (const Pole& p : pola)
        EXPECT_TRUE(p.jest(*k->Pozycja(0))) << p.nazwa;
    BazaFaktur()->AddItem(k.release());
}

TEST_F(KorektyTest, KlonOdmowyIPytanieOKSEF)
{
    // Clears the box in both cases below. For a source already marked for KSeF the question has no
    // box label and the clearing has no effect; for an ordinary one it decides.
    odpowiedz = [](TPytanieDokumentu& p) {
        p.Znacznik = false;
        return true;
    };
    {
        TFaktura* ksef = wystawiona();
        ksef->SetMaBycKSEF(true);
        std::unique_ptr<TFaktura> k(TFaktura::Klonuj(ksef));
        EXPECT_TRUE(pytania.last().EtykietaZnacznika.isEmpty()) << "a KSeF source is not asked";
        EXPECT_TRUE(k->MaBycKSEF());
    }
    {
        TFaktura* zwykla = wystawiona();
        std::unique_ptr<TFaktura> k(TFaktura::Klonuj(zwykla));
        EXPECT_FALSE(k->MaBycKSEF()) << "the box was cleared";
    }
    // The reason is one text used three ways: OpisRodzaju() returns it, it makes
    // MozeBycKlonowana() false, and the refusal of Klonuj() quotes it.
    const struct {
        const char* opis;
        std::function<void(TFaktura&)> ustaw;
        QString powod;
    } przypadki[] = {
        {"w walucie", [](TFaktura& f) { f.SetWaluta(22); }, QStringLiteral("jest w walucie")},
        {"korekta", [](TFaktura& f) { f.SetKorekta(true); }, QStringLiteral("korekta")},
        {"pochodna", [](TFaktura& f) { f.SetDoDokumentu(QStringLiteral("WZ:1")); }, QStringLiteral("pochodna do WZ:1")},
        {"w archiwum rocznym", [this](TFaktura& f) { archiwum(2025)->AddItem(&f); }, QStringLiteral("zarchiwizowana")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A plain pointer, because the owner differs: the archive case hands the invoice to the
        // store of 2025, while in the other cases it stays with the test.
        TFaktura* f = faktura(QStringLiteral("FV/2/2025"), EncodeDateTime(2025, 12, 1));
        p.ustaw(*f);
        EXPECT_FALSE(f->MozeBycKlonowana());
        EXPECT_EQ(f->OpisRodzaju(), p.powod);
        // The scripted answer still agrees here, so the exception comes from the refusal and not
        // from a cancelled box.
        EXPECT_THROW(TFaktura::Klonuj(f), EAbort);
        EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ta faktura nie może zostać sklonowana.")));
        EXPECT_TRUE(ostatniKomunikat().contains(p.powod));
        // Only an invoice that no store has taken is deleted here; the archived one goes with its
        // store.
        if (f->GetBazaX1() == nullptr)
            delete f;
    }
    // One more question than before shows that the box was reached and the exception follows from
    // the answer. Cancelling a clone throws, whereas cancelling in UtworzKorekte() returns null.
    int przed = pytania.size();
    odpowiedz = [](TPytanieDokumentu&) { return false; };
    EXPECT_THROW(TFaktura::Klonuj(wystawiona()), EAbort) << "a cancelled box cancels silently";
    EXPECT_EQ(pytania.size(), przed + 1);
}

// Only a yearly archive is an archive: the bills' extra file holds live documents.
TEST_F(KorektyTest, KlonZPlikuRachunkowDozwolony)
{
    // The file is found by the end of its name among the extra files of the invoice store, the
    // same list that holds the yearly files.
    TBazaX1* rachunki = nullptr;
    for (const auto& e : BazaFaktur()->PlikiDodatkowe())
        if (e.Baza->NazwaPliku().endsWith(QStringLiteral("Rachunki.wox")))
            rachunki = e.Baza;
    ASSERT_NE(rachunki, nullptr);
    TFaktura* f = faktura(QStringLiteral("R/1/2026"), Date());
    rachunki->AddItem(f);
    // An empty text means that nothing stands in the way of cloning; on failure the reason found
    // is printed.
    EXPECT_TRUE(f->OpisRodzaju().isEmpty()) << f->OpisRodzaju().toStdString();
    EXPECT_TRUE(f->MozeBycKlonowana());
}

} // namespace
