// Issuing an invoice, a fiscal receipt or a pro-forma from a repair order: the refusals, the
// one-line document, payments of a paid order and the vehicle data on the document.
#include "WarsztatFixture.h"
#include "ScriptedMessages.h"
#include "AwariePlikow.h"

#include <functional>

namespace {
// The kind of document a case asks for; wystawDokument turns it into the matching call on the
// order.
enum class Dok { Faktura, Paragon, ProForma };

// One row of the table: how to change a standard order, which document to ask for and what is
// expected.
struct PrzypadekWystawienia {
    const char* opis;
    Dok dok;
    // Takes the fixture as well, because the lambdas add items through its pozycja method. A
    // nullptr in the table makes an empty function, which must be tested before the call: calling
    // an empty std::function throws.
    std::function<void(WarsztatTest&, TWarsztat&)> przygotuj;
    // A fragment looked for in the last error, not its whole text.
    const char* blad;   // nullptr: the document is issued
};

// Brings the three methods to one return type so that the test can treat the documents alike. The
// false given to WystawFakture asks for a real invoice; true would make a preview.
T_WoxBaseObject* wystawDokument(TWarsztat& z, Dok d)
{
    switch (d) {
    case Dok::Faktura: return z.WystawFakture(false);
    case Dok::Paragon: return z.WystawParagon();
    case Dok::ProForma: return z.WystawProForme();
    }
    return nullptr;
}

// Text of the last error, searched from the end, since other kinds of message may follow it. With
// no error shown it gives an empty string. The index is lowered in the condition, so three
// messages are visited as 2, 1, 0 and an empty list not at all.
QString ostatniBlad()
{
    const auto& shown = ScriptedMessages::instance().shown;
    for (auto i = shown.size(); i-- > 0;)
        if (shown[i].kind == platform::MessageKind::Error)
            return shown[i].text;
    return QString();
}
} // namespace

TEST_F(WarsztatTest, WystawianieDokumentowIOdmowy)
{
    // A receipt is refused for an order in net prices, so the cases that should get past that
    // check switch to gross prices first.
    auto brutto = [](WarsztatTest&, TWarsztat& z) { z.SetCenyBrutto(true); };
    const PrzypadekWystawienia przypadki[] = {
        {"faktura", Dok::Faktura, nullptr, nullptr},
        {"paragon w cenach brutto", Dok::Paragon, brutto, nullptr},
        {"pro-forma", Dok::ProForma, nullptr, nullptr},
        {"pozycja bez jednostki", Dok::Faktura,
         [](WarsztatTest& t, TWarsztat& z) { t.pozycja(z, z.GetCzesci(), "Uszczelka", "1", "3", "23", false, ""); },
         "Pozycja 2 (Uszczelka) nie zawiera podanej jednostki miary"},
        {"paragon w cenach netto", Dok::Paragon, nullptr, "zlecenie jest w cenach brutto"},
        {"paragon z terminem zapłaty", Dok::Paragon,
         [](WarsztatTest&, TWarsztat& z) { z.SetCenyBrutto(true); z.Set_TerminZaplaty(EncodeDateTime(2026, 6, 29)); },
         "nie wskazano terminu zapłaty"},
        {"paragon przelewem", Dok::Paragon,
         [](WarsztatTest&, TWarsztat& z) { z.SetCenyBrutto(true); z.Set_Przelewem(true); },
         "płatne gotówką"},
        {"same koszty: paragon przechodzi", Dok::Paragon,
         [](WarsztatTest& t, TWarsztat& z) {
             // The parts and services are removed and a single cost is left. A receipt is issued
             // for such an order, while the two cases below show that an invoice and a pro-forma
             // are refused.
             z.SetCenyBrutto(true);
             z.GetCzesci()->FreeAll();
             z.GetUslugi()->FreeAll();
             t.pozycja(z, z.UtworzKoszty(), "Holowanie", "1", "100");
         },
         nullptr},
        {"same koszty: faktura odmawia", Dok::Faktura,
         [](WarsztatTest& t, TWarsztat& z) {
             z.GetCzesci()->FreeAll();
             z.GetUslugi()->FreeAll();
             t.pozycja(z, z.UtworzKoszty(), "Holowanie", "1", "100");
         },
         "nie ma żadnych części, usług ani kosztów."},
        {"same koszty: pro-forma odmawia", Dok::ProForma,
         [](WarsztatTest& t, TWarsztat& z) {
             z.GetCzesci()->FreeAll();
             z.GetUslugi()->FreeAll();
             t.pozycja(z, z.UtworzKoszty(), "Holowanie", "1", "100");
         },
         "Uzupełnij rozliczenie zlecenia!"},
        {"jednopozycyjnie w dwóch stawkach", Dok::Faktura,
         [](WarsztatTest& t, TWarsztat& z) {
             // The order already has an item at 23 percent, so this one at 8 brings a second rate,
             // and a one-line document can carry just one.
             z.SetFakturuj1poz(true);
             t.pozycja(z, z.GetCzesci(), "Płyn", "1", "5", "8");
         },
         "Wszystkie pozycje muszą być w jednej stawce VAT."},
        {"druga faktura", Dok::Faktura, [](WarsztatTest&, TWarsztat& z) { z.SetWystawionoFakture(true); },
         "Jest aktywne pole WystawionoFakture."},
        {"pro-forma po paragonie", Dok::ProForma,
         [](WarsztatTest&, TWarsztat& z) { z.SetGUID_Paragonu(QStringLiteral("{brak}")); },
         "wystawiono już dokument sprzedaży!"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ScriptedMessages::instance().clear();
        // every question of the operation is answered "Tak"
        ScriptedMessages::instance().answer({true, true, true, true, true, true, true, true});
        // A fresh order for every case, because issuing a document leaves marks that would make
        // the next case refuse.
        auto* z = zlecenie();
        BazaZlecenWarsztatowych()->AddItem(z);
        if (p.przygotuj)
            p.przygotuj(*this, *z);
        if (p.blad) {
            EXPECT_THROW(wystawDokument(*z, p.dok), EAbort);
            EXPECT_TRUE(ostatniBlad().contains(QString::fromUtf8(p.blad))) << ostatniBlad().toStdString();
            // A refusal must leave no link to an invoice or a pro-forma. The receipt's GUID is not
            // checked here, as one of the cases sets it itself beforehand.
            EXPECT_TRUE(z->GUID_Faktury().isEmpty() && z->GUID_ProFormy().isEmpty());
        } else {
            T_WoxBaseObject* d = nullptr;
            // An unexpected refusal is reported together with the message the user would see. The
            // pointer then stays null and the check after it ends the test.
            try {
                d = wystawDokument(*z, p.dok);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what() << " " << ostatniBlad().toStdString();
            }
            ASSERT_NE(d, nullptr);
            auto* dok = dynamic_cast<TFaBazowa*>(d);
            EXPECT_EQ(dok->GUID_Zlecenia(), z->sGUID());
            EXPECT_EQ(dok->DoDokumentu(), z->Numer());
            EXPECT_TRUE(dok->TekstPrzed().startsWith(QStringLiteral("Dotyczy: Zlecenie W/1/2026")));
            if (p.dok == Dok::Faktura) {
                // The invoice sets the mark and the number on the order. A receipt is tied to it
                // by GUID alone and leaves the invoice mark off.
                EXPECT_TRUE(z->WystawionoFakture());
                EXPECT_EQ(z->GetFaktura(), d);
                EXPECT_EQ(z->NumerFaktury(), dok->Numer());
            } else if (p.dok == Dok::Paragon) {
                EXPECT_EQ(z->GUID_Paragonu(), dok->sGUID());
                EXPECT_FALSE(z->WystawionoFakture());
            } else {
                EXPECT_EQ(z->GUID_ProFormy(), dok->sGUID());
            }
        }
    }
}

// The order's own item is worth 20 and the cost adds 10; less 10 percent that makes 27. With gross
// prices this is the total, with net prices 27 × 1.23 = 33.21. The single line of the invoice must
// come to the same amount as the order.
TEST_F(WarsztatTest, FakturaJednopozycyjnaRownaSumieZlecenia)
{
    for (bool brutto : {false, true}) {
        SCOPED_TRACE(brutto ? "brutto" : "netto");
        // Both orders stay in the store during the test, so they get different numbers.
        auto* z = zlecenie(brutto ? "W/2/2026" : "W/1/2026");
        z->SetCenyBrutto(brutto);
        z->SetFakturuj1poz(true);
        z->SetFaktura1poz(QStringLiteral("Naprawa układu hamulcowego"));
        z->Set_RabatProcent(Kw("10"));
        pozycja(*z, z->UtworzKoszty(), "Utylizacja", "1", "10");
        BazaZlecenWarsztatowych()->AddItem(z);
        TFaktura* f = z->WystawFakture(false);
        ASSERT_NE(f, nullptr);
        // Checked before the first item is read.
        ASSERT_EQ(f->IlePozycji(), 1);
        TTowar* t = f->Pozycja(0);
        EXPECT_EQ(t->jm(), QStringLiteral("kpl"));
        EXPECT_EQ(t->Ilosc(), Kw("1"));
        EXPECT_EQ(t->StawkaVAT(), Kw("23"));
        EXPECT_EQ(t->Nazwa(), QStringLiteral("Naprawa układu hamulcowego"));
        EXPECT_EQ(f->Brutto(), z->SumaBrutto());
        EXPECT_EQ(z->SumaBrutto(), brutto ? Kw("27") : Kw("33.21"));
    }
}

TEST_F(WarsztatTest, ZaplaconeZlecenieDajeRozliczonyDokumentAOdmowaNieZostawiaWplaty)
{
    auto* z = zlecenie();
    z->Set_Zaplacone(true);
    BazaZlecenWarsztatowych()->AddItem(z);
    // The editor turns the invoice down. This is a cancel and not an error, so nullptr comes back
    // without an exception, and neither an invoice, a payment nor a mark may remain.
    edytorPrzyjmuje = false;
    EXPECT_EQ(z->WystawFakture(false), nullptr);
    EXPECT_EQ(ileWplat(), 0);
    EXPECT_FALSE(z->WystawionoFakture());
    EXPECT_EQ(BazaFaktur()->Count(), 0);

    // The same order is tried again, so the single payment at the end also proves that the
    // cancelled attempt left none.
    edytorPrzyjmuje = true;
    TFaktura* f = z->WystawFakture(false);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Rozliczona());
    EXPECT_EQ(f->DataZaplaty(), std::floor(Date()));
    EXPECT_EQ(ileWplat(), 1);
}

// A paid order: the invoices' file takes the invoice and the orders' file refuses the order's
// mark (an immutable file). Neither the invoice nor its payment stays, the user is told once;
// after a restart the order is still to invoice, and invoicing it again makes one invoice and
// one payment.
TEST_F(WarsztatTest, ZlecenieOdrzuconePrzezPlikNieZostawiaFakturyAniWplaty)
{
    auto* z = zlecenie();
    z->Set_Zaplacone(true);
    BazaZlecenWarsztatowych()->AddItem(z);
    // Kept because the order object does not outlive the restart below; it is found again by this
    // GUID.
    const QString guid = z->sGUID();
    ASSERT_NE(z->GetBazaX1(), nullptr);
    // The invoices' and payments' files are written before anything is issued, so their bytes can
    // be compared with a known state afterwards.
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true));
    ASSERT_TRUE(BazaRozliczen()->ZapiszPlik(true, true));
    // The order of this list matters: index 1, the orders' file, is the one made immutable below.
    const QStringList pliki{BazaFaktur()->Plik(), z->GetBazaX1()->Plik(), BazaRozliczen()->Plik()};
    QList<QByteArray> przed;
    for (const QString& plik : pliki)
        przed << BajtyPliku(plik);
    // Stands for closing and reopening the program: the stores are deleted and the next use reads
    // them from their files. Pointers to their objects are not valid afterwards.
    const auto restart = [] {
        for (int numer : {BazaZlecenWarsztatowychNumer, 62, 69, 77, 78, 93})
            delete BazaX1WgNumeru(numer);
    };
    ScriptedMessages::instance().clear();
    {
        // The file is immutable for the length of this block, so the second invoice further down
        // can be saved.
        NiezmiennyPlik niezmienny(pliki[1]);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        EXPECT_THROW(z->WystawFakture(false), EAbort);
    }
    // The messages are joined, so the count covers everything shown and not just the last text.
    QString pokazane;
    for (const auto& m : ScriptedMessages::instance().shown)
        pokazane += m.text + QLatin1Char('\n');
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    for (int i = 0; i < pliki.size(); ++i)
        EXPECT_EQ(BajtyPliku(pliki[i]), przed[i]) << pliki[i].toStdString();

    // The files are unchanged; the restart shows that the program also reads them as an order
    // without an invoice.
    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    EXPECT_EQ(BazaRozliczen()->Count(), 0);
    z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->ZnajdzWgGUIDW(guid, nullptr, true));
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->WystawionoFakture());
    EXPECT_TRUE(z->GUID_Faktury().isEmpty());

    ASSERT_NE(z->WystawFakture(false), nullptr);
    // Restarted once more, so that the counts and the mark come from the files and not from
    // memory.
    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 1) << "one invoice";
    EXPECT_EQ(BazaRozliczen()->Count(), 1) << "one payment";
    z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->ZnajdzWgGUIDW(guid, nullptr, true));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->WystawionoFakture());
}

// Invoicing an unfinished order opens the finishing dialog first. If the dialog does not finish
// the order, the call aborts before any invoice editor opens. The next attempt opens the dialog
// again, hence two in all, and leaves the order finished.
TEST_F(WarsztatTest, NiezakonczoneZlecenieOtwieraDialogZakonczenia)
{
    auto* z = zlecenie();
    z->SetZakonczone(false);
    BazaZlecenWarsztatowych()->AddItem(z);
    dialogKonczy = false;
    EXPECT_THROW(z->WystawFakture(false), EAbort);
    EXPECT_EQ(otwartychEdytorow, 0);
    dialogKonczy = true;
    EXPECT_NE(z->WystawFakture(false), nullptr);
    EXPECT_EQ(dialogowZakonczenia, 2);
    EXPECT_TRUE(z->Zakonczone());
}

TEST_F(WarsztatTest, DaneSamochoduNaFakturze)
{
    auto* z = zlecenie();
    z->SetNaFakturzeNumerRej(true);
    BazaZlecenWarsztatowych()->AddItem(z);
    // A preview belongs to the caller, hence the unique_ptr. The registration number is asked for
    // but empty, so no line is written for it.
    std::unique_ptr<TFaktura> bezNumeru(z->WystawFakture(true));
    EXPECT_TRUE(bezNumeru->DodatkowyOpis().isEmpty());
    z->SetNrRej(QStringLiteral("KR 9ABC"));
    // The first flag covers the registration number, this one the remaining vehicle data.
    z->SetNaFakturzeResztaDanych(true);
    z->SetMarka(QStringLiteral("Škoda"));
    z->SetStanLicznika(154000);
    std::unique_ptr<TFaktura> f(z->WystawFakture(true));
    // One name=value line for each filled field, parted by CR LF with none at the end.
    EXPECT_EQ(f->DodatkowyOpis(), QStringLiteral("Numer rejestracyjny=KR 9ABC\r\nMarka=Škoda\r\nStan licznika=154000 km"));
    // a preview changes nothing of the order
    EXPECT_FALSE(z->WystawionoFakture());
}
