// Numbering: the series of a document, the free-number test over the invoices and advance
// invoices, and the issue of a working copy (refusals, cancel, a taken number, payment of a
// settled copy).
#include "AwariaZapisu.h"
#include "AwariePlikow.h"
#include "RegulyFixture.h"

#include "documents/woxWplaty.h"
#include "store/woxNumerowanie.h"
#include "core/woxDefs.h"

#include <memory>

namespace {

// Sets up documents for the numbering tests. The user is played by odpowiedz, which fills in the
// number question, while pytania and the scripted messages record what was asked and shown. Tests
// then compare the stores to see where the document ended up.
class NumeracjaTest : public RegulyTest {
protected:
    // A working copy in the working-copies store.
    TFaktura* brudnopis(const char* cena = "100")
    {
        // The copy gets a buyer and one line of two pieces at 23% tax, so the default price of 100
        // gives 2 × 100 × 1.23 = 246 gross. It has no number yet. After AddItem the caller keeps a
        // plain pointer and must not delete it.
        TFaktura* f = TFaktura::CreateBrudnopis(TFaktura::StaticClass());
        f->Nabywca()->SetFirma(QStringLiteral("Kowalski"));
        linia(*f, "2", cena, "23");
        BazaBrudnopisow()->AddItem(f);
        return f;
    }
    // Asks about the object f itself. Where a copy may have been read anew from its file, the
    // tests search by GUID instead.
    bool wBazie(TBazaX1* baza, TFaktura* f) { return baza->IndexOf(f) >= 0; }
};

TEST_F(NumeracjaTest, SeriaWedlugRodzajuDokumentu)
{
    const struct {
        const char* opis;
        const TwoxClass* klasa;
        // The first flag marks an invoice meant for KSeF, the second one imported from it. Either
        // is enough to move an invoice to the KSeF series.
        bool ksef, importKsef;
        QString seria;
    } przypadki[] = {
        {"zwykła faktura", &TFaktura::StaticClass(), false, false, SeriaFaktur},
        {"faktura do KSeF", &TFaktura::StaticClass(), true, false, SeriaFakturKSEF},
        {"faktura z KSeF", &TFaktura::StaticClass(), false, true, SeriaFakturKSEF},
        {"korekta KSeF zawsze swoją serią", &TKorekta::StaticClass(), false, false, SeriaKorektKSEF},
    };
    // In the last row both flags are false and the correction still gets its KSeF series, so there
    // the class alone decides.
    for (const auto& p : przypadki) {
        std::unique_ptr<TFaktura> f = nowy(*p.klasa);
        f->SetMaBycKSEF(p.ksef);
        f->SetImportKSEF(p.importKsef);
        // A fatal check, because the next line dereferences the series.
        ASSERT_NE(f->GetNumerowanie(), nullptr) << p.opis;
        EXPECT_EQ(f->GetNumerowanie()->RegID(), p.seria) << p.opis;
    }
}

TEST_F(NumeracjaTest, KolejnyNumerNieRezerwujeISiegaPoNajwyzszy)
{
    std::unique_ptr<TFaktura> f = nowy();
    const QString pierwszy = f->KolejnyNumer();
    // Asking reserves nothing: the number follows from the documents in the store, so it stays the
    // same until one of them takes it.
    EXPECT_EQ(f->KolejnyNumer(), pierwszy) << "asking twice hands out the same number";
    TFaktura* wystawiona = faktura(pierwszy, Date());
    // Only with the invoice in the store does the number count as used. The next one offered must
    // then differ and also pass the free-number test.
    BazaFaktur()->AddItem(wystawiona);
    EXPECT_NE(f->KolejnyNumer(), pierwszy);
    EXPECT_FALSE(TFaktura::NumerWolny(pierwszy, false));
    EXPECT_TRUE(TFaktura::NumerWolny(f->KolejnyNumer(), false));
}

TEST_F(NumeracjaTest, NumerWolnyWedlugMiejscaNumeru)
{
    // Says where the one document numbered FV/7/2026 is put before the question is asked.
    enum Gdzie { Nigdzie, Faktury, Usunieta, Archiwum, Zaliczki };
    const struct {
        const char* opis;
        Gdzie gdzie;
        QString pytany;
        bool wolny;
    } przypadki[] = {
        {"pusty numer jest wolny", Faktury, QString(), true},
        {"numer wystawionej faktury", Faktury, QStringLiteral("FV/7/2026"), false},
        {"wielkość liter się liczy", Faktury, QStringLiteral("fv/7/2026"), true},
        {"numer usuniętej faktury", Usunieta, QStringLiteral("FV/7/2026"), false},
        {"numer tylko w archiwum rocznym", Archiwum, QStringLiteral("FV/7/2026"), true},
        {"numer faktury zaliczkowej", Zaliczki, QStringLiteral("FV/7/2026"), false},
        {"nikt go nie ma", Nigdzie, QStringLiteral("FV/7/2026"), true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each row gets fresh stores. Without this the last row, where nobody has the number,
        // would find the document of an earlier row.
        TearDown();
        SetUp();
        TFaktura* f = faktura(QStringLiteral("FV/7/2026"), Date());
        switch (p.gdzie) {
        // With no store to take it, the document is deleted here. In the other cases it goes to a
        // store.
        case Nigdzie: delete f; break;
        case Faktury: BazaFaktur()->AddItem(f); break;
        case Usunieta: {
            BazaFaktur()->AddItem(f);
            // RemoveItem takes the invoice out of the list without freeing it, hence the delete
            // that follows.
            BazaFaktur()->RemoveItem(f);
            delete f;
            // a deleted document comes back with the store's file, marked deleted
            BazaFaktur()->Zamknij();
            // Reloading is the point of this case: the number must still count as taken when the
            // deleted record is known from the file alone.
            BazaFaktur()->WczytajJesliTrzeba();
            break;
        }
        // A number found in a yearly archive and nowhere else does not block its reuse.
        case Archiwum: archiwum(2025)->AddItem(f); break;
        case Zaliczki: {
            // The pointer stays local, yet the free-number test has to see this store, so Create
            // itself must make it reachable by its number.
            TBazaX1* zaliczki = TBazaX1::Create(BazaZaliczekNumer, nullptr, false, NazwaPlikuBazy(BazaZaliczekNumer));
            zaliczki->AddItem(f);
            break;
        }
        }
        EXPECT_EQ(TFaktura::NumerWolny(p.pytany, false), p.wolny);
    }
}

TEST_F(NumeracjaTest, ZajetyNumerZKomunikatemPrzerywa)
{
    BazaFaktur()->AddItem(faktura(QStringLiteral("FV/1/2026"), Date()));
    // The second argument chooses how a taken number is reported: false just returns the answer,
    // true shows the message and aborts with EAbort.
    EXPECT_THROW(TFaktura::NumerWolny(QStringLiteral("FV/1/2026"), true), EAbort);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Taki numer już istnieje.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("FV/1/2026")));
}

TEST_F(NumeracjaTest, AkceptacjaWystawionejFakturyOdmawia)
{
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"), Date());
    BazaFaktur()->AddItem(f);
    // An invoice already issued is refused with a message and a false result, before the number
    // question comes up.
    EXPECT_FALSE(f->AkceptujBrudnopis());
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Faktura nie jest brudnopisem.")));
    EXPECT_TRUE(pytania.isEmpty());
}

TEST_F(NumeracjaTest, AkceptacjaPrzenosiDoFakturZNumeremIData)
{
    TFaktura* f = brudnopis();
    const TDateTime dzien = EncodeDateTime(2026, 6, 12);
    // Plays the user who replaces the offered number and date and confirms. The date differs from
    // today on purpose, so the checks can tell the typed value from the offered one.
    odpowiedz = [&](TPytanieDokumentu& p) {
        p.Tekst = QStringLiteral("FV/9/2026");
        p.Data = dzien;
        return true;
    };
    ASSERT_TRUE(f->AkceptujBrudnopis());
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_EQ(pytania[0].Tytul, QStringLiteral("Faktura z brudnopisu"));
    // The recorded question shows its state before the answer was written into it, so this is the
    // offer and not 12 June.
    EXPECT_EQ(pytania[0].Data, Date()) << "the issue date is offered as today";
    EXPECT_FALSE(pytania[0].Tekst.isEmpty()) << "the next number is offered";
    // The same object moves from one store to the other, so f stays valid and can be checked
    // directly.
    EXPECT_TRUE(wBazie(BazaFaktur(), f));
    EXPECT_FALSE(wBazie(BazaBrudnopisow(), f));
    EXPECT_FALSE(f->Brudnopis());
    EXPECT_TRUE(f->WystawionozBrudnopisu());
    // Leaving the working copies must not leave the deletion mark on the issued invoice.
    EXPECT_FALSE(f->GetUsuniety());
    EXPECT_EQ(f->Numer(), QStringLiteral("FV/9/2026"));
    EXPECT_EQ(f->DataWystawienia(), dzien);
    EXPECT_FALSE(TFaktura::NumerWolny(QStringLiteral("FV/9/2026"), false));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Znajdziesz ją w module Faktury.")));
}

// Two invoices must never share a number: a taken number (or none) stops the issue before
// anything moves.
TEST_F(NumeracjaTest, AkceptacjaZZajetymNumeremNicNieZmienia)
{
    BazaFaktur()->AddItem(faktura(QStringLiteral("FV/3/2026"), Date()));
    const struct {
        QString wpisany;
        QString komunikat;
    } przypadki[] = {
        {QStringLiteral("FV/3/2026"), QStringLiteral("Taki numer już istnieje.")},
        {QStringLiteral(" FV/3/2026 "), QStringLiteral("Taki numer już istnieje.")},
        {QStringLiteral("  "), QStringLiteral("Nie mogę wystawić faktury bez numeru.")},
    };
    // The typed number is trimmed before it is judged: " FV/3/2026 " collides with the stored
    // FV/3/2026, and two spaces become an empty number. NumerWolny calls an empty number free, so
    // issuing needs its own check for that.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wpisany.toStdString());
        TFaktura* f = brudnopis();
        odpowiedz = [&](TPytanieDokumentu& q) {
            q.Tekst = p.wpisany;
            return true;
        };
        EXPECT_THROW(f->AkceptujBrudnopis(), EAbort);
        EXPECT_TRUE(ostatniKomunikat().contains(p.komunikat));
        EXPECT_TRUE(f->Brudnopis());
        // The rejected number must not stick to the copy, which stays as it was and can be issued
        // later.
        EXPECT_TRUE(f->Numer().isEmpty());
        EXPECT_TRUE(wBazie(BazaBrudnopisow(), f));
        EXPECT_FALSE(wBazie(BazaFaktur(), f));
    }
}

TEST_F(NumeracjaTest, AkceptacjaAnulowanaNicNieZmienia)
{
    TFaktura* f = brudnopis();
    odpowiedz = [](TPytanieDokumentu&) { return false; };
    // Cancelling the question gives a plain false, whereas a bad number above ends in an
    // exception.
    EXPECT_FALSE(f->AkceptujBrudnopis());
    EXPECT_TRUE(f->Brudnopis());
    EXPECT_TRUE(wBazie(BazaBrudnopisow(), f));
    EXPECT_FALSE(wBazie(BazaFaktur(), f));
}

// The copy is checked as the invoice it becomes: a zero price is reported and "Nie" cancels.
TEST_F(NumeracjaTest, AkceptacjaPytaONiepoprawnyDokument)
{
    TFaktura* f = brudnopis("0");
    odpowiedz = [](TPytanieDokumentu&) { return true; };
    // One scripted false stands for "Nie" in the confirmation about the faulty document.
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(f->AkceptujBrudnopis(), EAbort);
    QString pytanie;
    // Other messages may be shown too, so the one asking for confirmation is picked out by its
    // opening words.
    for (const auto& m : ScriptedMessages::instance().shown)
        if (m.text.startsWith(QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę?")))
            pytanie = m.text;
    ASSERT_FALSE(pytanie.isEmpty());
    EXPECT_TRUE(pytanie.contains(QStringLiteral("nie zawiera poprawnej ceny")));
    // The number question would have been confirmed, but it is not reached: the document is
    // checked first.
    EXPECT_TRUE(pytania.isEmpty());
    EXPECT_TRUE(f->Brudnopis());
}

TEST_F(NumeracjaTest, AkceptacjaRozliczonegoTworzyJednaWplate)
{
    const struct {
        const char* opis;
        // Zero means no payment date was given; the payment is then dated with the issue date, 12
        // June in this test.
        TDateTime zaplata;
        TDateTime dataWplaty;
    } przypadki[] = {
        {"z datą zapłaty", EncodeDateTime(2026, 6, 14), EncodeDateTime(2026, 6, 14)},
        {"bez daty zapłaty: data wystawienia", 0, EncodeDateTime(2026, 6, 12)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura* f = brudnopis("100");
        f->SetRozliczona(true);
        f->SetDataZaplaty(p.zaplata);
        // The gross amount is read before issuing, so the payment is compared with what the
        // working copy was worth.
        const Currency brutto = f->Brutto();
        ASSERT_EQ(brutto, Kw("246"));
        // Both rows share the same stores, so they need different numbers; the second issue would
        // otherwise be refused as a duplicate.
        const QString numer = QStringLiteral("FV/%1/2026").arg(p.zaplata != 0 ? 5 : 6);
        odpowiedz = [&](TPytanieDokumentu& q) {
            q.Tekst = numer;
            q.Data = EncodeDateTime(2026, 6, 12);
            return true;
        };
        ASSERT_TRUE(f->AkceptujBrudnopis());
        TBazaX1* rozliczenia = BazaRozliczen();
        int ile = 0;
        // Payments are matched by the invoice's GUID, because the payment of the first row is
        // still in the store when the second row counts.
        for (int i = 0; i < rozliczenia->Count(); ++i)
            if (auto* w = dynamic_cast<TWplata*>(rozliczenia->GetItem(i)); w && w->GUID_Faktury() == f->sGUID()) {
                ++ile;
                EXPECT_EQ(w->Kwota(), brutto);
                EXPECT_EQ(w->Data(), p.dataWplaty);
                EXPECT_EQ(w->NumerDokumentu(), numer);
            }
        EXPECT_EQ(ile, 1);
        // The single payment covers the whole 246, so nothing is left to pay.
        EXPECT_EQ(f->DoZaplaty(), Currency());
    }
}

// The invoices store refusing the issued version (a full disk, or an error thrown by the store)
// leaves the working copy where it was, live in its file, and no invoice appears: the failure
// is told once by the store, with no stock proposals and no payment.
TEST_F(NumeracjaTest, NieudanyZapisFakturyZostawiaBrudnopis)
{
    const struct {
        const char* opis;
        // False makes the store report a refused write, true makes it abort with an exception.
        // Callers see a false result in one case and EAbort in the other, but the data must end up
        // the same.
        bool rzuca;
    } przypadki[] = {
        {"plik odmawia dopisania", false},
        {"baza przerywa zapis", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura* f = brudnopis();
        // Settled on purpose: a successful issue would create a payment, so the unchanged payment
        // count below means something.
        f->SetRozliczona(true);
        const QString guid = f->sGUID();
        odpowiedz = [](TPytanieDokumentu& q) {
            q.Tekst = QStringLiteral("FV/77/2026");
            q.Data = EncodeDateTime(2026, 6, 12);
            return true;
        };
        bool stany = false;
        // The hook records whether stock proposals were started. It captures a local by reference
        // and is cleared once the attempt is over.
        WspolneUslugi().AktualizujStany = [&](TWoxCommonObject&) { stany = true; };
        const int wplat = BazaRozliczen()->Count();
        ScriptedMessages::instance().shown.clear();
        {
            // The failure is limited to the invoices store, so the working copies can still be
            // written back. It ends with this block, before the state is examined.
            AwariaZapisu awaria([&](const TBazaX1& b, const T_WoxBaseObject&) {
                if (&b != BazaFaktur())
                    return false;
                if (p.rzuca)
                    AbortMsg();
                return true;
            });
            if (p.rzuca)
                EXPECT_THROW(f->AkceptujBrudnopis(), EAbort);
            else
                EXPECT_FALSE(f->AkceptujBrudnopis());
        }
        WspolneUslugi().AktualizujStany = nullptr;
        int odmow = 0;
        for (const auto& m : ScriptedMessages::instance().shown) {
            EXPECT_FALSE(m.text.contains(QStringLiteral("Wystawiłem fakturę"))) << m.text.toStdString();
            odmow += m.text.contains(QStringLiteral("Ostatnia zmiana nie została zapisana!")) ? 1 : 0;
        }
        // The store's message appears once when the write is refused and not at all when the store
        // throws.
        EXPECT_EQ(odmow, p.rzuca ? 0 : 1);
        EXPECT_FALSE(stany);
        EXPECT_EQ(BazaRozliczen()->Count(), wplat);
        EXPECT_FALSE(wBazie(BazaFaktur(), f));
        EXPECT_EQ(BazaFaktur()->ZnajdzWgGUID(guid), nullptr);
        // The working copy is back as its file holds it; the object the window showed is out of date.
        auto* wBrudnopisach = dynamic_cast<TFaktura*>(BazaBrudnopisow()->ZnajdzWgGUID(guid));
        // The search goes by GUID because the store may now hold a new object read from its file
        // instead of f.
        ASSERT_NE(wBrudnopisach, nullptr);
        EXPECT_TRUE(wBrudnopisach->Brudnopis());
        EXPECT_FALSE(wBrudnopisach->WystawionozBrudnopisu());
        EXPECT_FALSE(wBrudnopisach->GetUsuniety());
        EXPECT_TRUE(wBrudnopisach->Numer().isEmpty());
        // Either f is still the stored object or it carries the out-of-date mark, so a window
        // holding it can tell.
        EXPECT_TRUE(f == wBrudnopisach || f->GetNieaktualny());
        // The number is free again after the failure, which also lets the second row use the same
        // one.
        EXPECT_TRUE(TFaktura::NumerWolny(QStringLiteral("FV/77/2026"), false));
        // The working copies' file holds it live again: the next start still lists it.
        std::unique_ptr<TBazaX1> odczyt(TBazaX1::CreateNumer(0));
        odczyt->SetPlik(BazaBrudnopisow()->Plik());
        ASSERT_TRUE(odczyt->Wczytaj());
        auto* zPliku = dynamic_cast<TFaktura*>(odczyt->ZnajdzWgGUID(guid));
        ASSERT_NE(zPliku, nullptr);
        EXPECT_FALSE(zPliku->GetUsuniety());
        EXPECT_TRUE(zPliku->Brudnopis());
    }
}

// A settled working copy: the working copies' and the invoices' files take their records and
// the settlements' file refuses the payment (a file-size limit the larger settlements' file is
// at). Nothing is kept: after a restart the working copy is live, no invoice and no payment;
// issued again, it makes one invoice and one payment.
TEST_F(NumeracjaTest, WplataOdrzuconaPrzezPlikCofaWystawienieZBrudnopisu)
{
    // A year of payments: the settlements' file is the larger one.
    {
        QString uwagi;
        // Fixed start, so the text is the same in each run, and varied enough that it would not
        // shrink much if packed. The unsigned product wraps at 32 bits. The first step gives
        // 3429651764, shifted right by 16 bits 52332, modulo 26 that is 20, the letter "u".
        quint32 x = 7;
        for (int i = 0; i < 400000; ++i) {
            x = x * 1103515245u + 12345u;
            uwagi += QChar(u'a' + char16_t((x >> 16) % 26));
        }
        // This invoice exists just to create a payment from it; it is freed at the end of the
        // block and enters no store.
        std::unique_ptr<TFaktura> zeszloroczna(faktura(QStringLiteral("FV/1/2025"), Date()));
        auto* dawna = TWplata::CreateDoDokumentu(0, nullptr, zeszloroczna.get());
        dawna->SetUwagi(uwagi);
        BazaRozliczen()->AddItem(dawna);
    }
    TFaktura* f = brudnopis("100");
    f->SetRozliczona(true);
    const QString guid = f->sGUID();
    odpowiedz = [](TPytanieDokumentu& q) {
        q.Tekst = QStringLiteral("FV/8/2026");
        q.Data = EncodeDateTime(2026, 6, 12);
        return true;
    };
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true)) << "the invoices' file exists, so the invoice is appended";
    // The order is relied on below: index 2 is the settlements' file, whose size becomes the
    // limit.
    const QStringList pliki{BazaBrudnopisow()->Plik(), BazaFaktur()->Plik(), BazaRozliczen()->Plik()};
    QList<QByteArray> przed;
    for (const QString& plik : pliki)
        przed << BajtyPliku(plik);
    ASSERT_GT(przed[2].size(), 400000);
    // The limit will equal the size of the settlements' file, so that file cannot grow by a single
    // byte. The margin of 10000 leaves the other two room for their new records, so the failure
    // comes at the payment, after the earlier writes.
    ASSERT_GT(przed[2].size(), std::max(przed[0].size(), przed[1].size()) + 10000);
    // Fetches the store on each call, because a restart replaces it, and skips payments marked
    // deleted.
    const auto wplatyFaktury = [&guid] {
        int n = 0;
        for (int i = 0; i < BazaRozliczen()->Count(); ++i)
            if (auto* w = dynamic_cast<TWplata*>(BazaRozliczen()->GetItem(i)); w && !w->GetUsuniety() && w->GUID_Faktury() == guid)
                ++n;
        return n;
    };
    // Imitates closing the program: the three stores are deleted and the next access builds them
    // from their files. Pointers taken from them earlier, such as f, must not be used afterwards.
    const auto restart = [] {
        for (int numer : {BazaFakturNumer, BazaBrudnopisowNumer, BazaRozliczenNumer})
            delete BazaX1WgNumeru(numer);
    };
    ScriptedMessages::instance().shown.clear();
    {
        LimitRozmiaruPlikow limit(przed[2].size());
        // Without the limit in force the issue would succeed and the test would check nothing.
        ASSERT_TRUE(limit.ustawiony());
        EXPECT_FALSE(f->AkceptujBrudnopis());
    }
    QString pokazane;
    for (const auto& m : ScriptedMessages::instance().shown)
        pokazane += m.text + QLatin1Char('\n');
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_FALSE(pokazane.contains(QStringLiteral("Wystawiłem fakturę"))) << pokazane.toStdString();
    // Compared byte for byte, so even a record appended and then marked deleted would be noticed:
    // the files must be back to their exact former content.
    for (int i = 0; i < pliki.size(); ++i)
        EXPECT_EQ(BajtyPliku(pliki[i]), przed[i]) << pliki[i].toStdString();

    restart();
    EXPECT_EQ(BazaFaktur()->ZnajdzWgGUID(guid), nullptr);
    EXPECT_EQ(wplatyFaktury(), 0);
    auto* kopia = dynamic_cast<TFaktura*>(BazaBrudnopisow()->ZnajdzWgGUID(guid));
    ASSERT_NE(kopia, nullptr);
    EXPECT_TRUE(kopia->Brudnopis());

    ScriptedMessages::instance().shown.clear();
    // The earlier answer is still installed and gives FV/8/2026 again, so this succeeds only if
    // the failed attempt left the number free.
    ASSERT_TRUE(kopia->AkceptujBrudnopis());
    // Restarted once more, so the final checks judge the files: one invoice, no working copy and
    // one payment.
    restart();
    auto* wystawiona = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(guid));
    ASSERT_NE(wystawiona, nullptr);
    EXPECT_EQ(wystawiona->Numer(), QStringLiteral("FV/8/2026"));
    EXPECT_EQ(BazaBrudnopisow()->ZnajdzWgGUID(guid), nullptr);
    EXPECT_EQ(wplatyFaktury(), 1) << "one payment";
}

} // namespace
