// The invoice lists of files and bookings: the PDF and copy columns, the electronic copy's
// path and currency rule under a fixed clock, the copies' verification, the preview pages and
// their link, the drafts' sources and the booking rows.
#include "SprzedazFixture.h"

#include "core/WoxFiles.h"
#include "core/woxTypes.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxNumeracjaFaktur.h"
#include "platform/Clock.h"
#include "sales/ui/TeFakturyPliki.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxPlikiFaktur.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

// The text of the first cell of the row under the header.
QString komorka(TwoxGrid* g, int wiersz, const char* naglowek)
{
    // Headers are compared as whole strings, and on a duplicate heading the leftmost column wins.
    // The headings come from UTF-8 literals, so Polish letters compare correctly.
    for (int k = 0; k < g->ColCount(); ++k)
        if (g->GetColumnHeader(k) == QString::fromUtf8(naglowek))
            return g->GetCellText(k, wiersz, true);
    // A missing column gives a sentence naming the header instead of an empty string. Tests that
    // expect an empty cell would otherwise pass when the column had been renamed or dropped.
    return QStringLiteral("brak kolumny ") + QString::fromUtf8(naglowek);
}

// The day a date cell holds.
QDate dataKomorki(TwoxGrid* g, int wiersz, int kolumna)
{
    // Reads the value through the row object for the item at that row, not through the cell's
    // text, so the result does not depend on how the grid formats dates.
    return DateTimeToQDate(g->GetRowFor(g->GetObject(wiersz), wiersz)->GetDate(kolumna));
}

// Creates the missing folders first, then replaces whatever the file held. A failed assertion
// returns from this helper alone: the calling test is marked failed but carries on. The default
// content starts with %PDF-, enough to stand for a print where nothing parses it.
void zapiszPlikTestowy(const QString& sciezka, const QByteArray& tresc = QByteArrayLiteral("%PDF-1.4\n%%EOF\n"))
{
    QDir().mkpath(QFileInfo(sciezka).absolutePath());
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

// Sets the modification time through an open handle, as QFile requires. ReadWrite keeps the bytes
// already written, whereas plain WriteOnly would truncate the file.
void ustawCzasPliku(const QString& sciezka, const QDateTime& czas)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(czas, QFileDevice::FileModificationTime));
}

// Fixture for the invoice file lists. It pins the listed period to June 2026, stores invoices
// under given numbers and lays down copy files with a controlled age. The hooks it touches are
// global, so TearDown has to put them back before the next test runs.
class PlikiFakturTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        // Replaces the source of the list's period, so the lists do not depend on today's date or
        // on saved settings. The search text is cleared so that no filter hides a stored invoice.
        TOkresListyFaktur::Okres = [](TDateTime& od, TDateTime& do_, QString& szukaj) {
            od = QDateToDateTime(QDate(2026, 6, 1));
            do_ = QDateToDateTime(QDate(2026, 6, 30));
            szukaj.clear();
        };
    }
    void TearDown() override
    {
        TOkresListyFaktur::Okres = nullptr;
        // The booking test installs a lambda that captures its loop variable by reference. Leaving
        // it in place would let a later test call into a variable that is gone.
        KsiegowanieFakturHooks = TKsiegowanieFakturHooks();
        KsiegowaniaFakturyHooks.Zaksiegowanie = nullptr;
        // Drops the advance invoice store, which the prints list test fills, so its contents do
        // not reach the next test. This comes before the base teardown, which runs last.
        delete BazaX1WgNumeru(BazaZaliczekNumer);
        SprzedazTest::TearDown();
    }
    // An invoice stored in the sales store under the number.
    TFaktura* zapisana(const QString& numer, TBazaX1* baza = BazaFaktur(), const TwoxClass& klasa = TFaktura::StaticClass())
    {
        // The invoice leaves the smart pointer before it is added, so the pointer returned here is
        // a plain reference to the stored object and the caller must not delete it.
        auto f = faktura(klasa);
        f->SetNumer(numer);
        TFaktura* p = f.release();
        baza->AddItem(p);
        return p;
    }
    // Both copy files as written now, with the invoice last changed `poSekundach` after them.
    void kopiaSprzed(TFaktura& f, int poSekundach, bool zXML = true)
    {
        // The files are stamped 09:00 on 15 June 2026. With poSekundach 60 the invoice changes at
        // 09:01, a minute after its copy; with -60 it changes at 08:59, before it.
        const QDateTime zapis(QDate(2026, 6, 15), QTime(9, 0));
        for (const char* ext : {".pdf", ".xml"}) {
            // Skips writing the XML but does not remove one left by an earlier call, so a test
            // that needs a PDF without XML must use a fresh invoice.
            if (!zXML && QByteArray(ext) == ".xml")
                continue;
            const QString p = NazwaPlikuKopiiFaktury(f, QString::fromLatin1(ext));
            zapiszPlikTestowy(p);
            ustawCzasPliku(p, zapis);
        }
        // The clock is set before Changed() because the invoice's change stamp is taken from it;
        // in the reverse order the stamp would carry the earlier time. The clock stays fixed at
        // this moment after the helper returns.
        platform::Clock::setFixed(zapis.addSecs(poSekundach));
        f.Changed();
    }
};

// Checks three noun forms and a separate wording for zero. Numbers ending in 2 to 4 take the form
// of 3, so 22 gives "22 kopie", but those ending in 12 to 14 take the form of 5, so 12 and 114
// give "kopii". A rule that looked at the last digit alone would fail on 12 and 114.
TEST(LiczbyKopiiTest, PolishNounFormsAfterTheNumber)
{
    struct Przypadek {
        int n;
        const char* brakujace;
        const char* kopie;
        const char* faktury;
    } przypadki[] = {
        {0, "żadnych brakujących kopii", "żadnych kopii", "żadnych faktur do weryfikacji"},
        {1, "1 brakująca kopia", "1 kopia", "1 faktura podległała weryfikacji"},
        {3, "3 brakujące kopie", "3 kopie", "3 faktury podległały weryfikacji"},
        {5, "5 brakujących kopii", "5 kopii", "5 faktur podległało weryfikacji"},
        {12, "12 brakujących kopii", "12 kopii", "12 faktur podległało weryfikacji"},
        {22, "22 brakujące kopie", "22 kopie", "22 faktury podległały weryfikacji"},
        {114, "114 brakujących kopii", "114 kopii", "114 faktur podległało weryfikacji"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.n);
        EXPECT_EQ(LiczbaBrakujacychKopii(p.n), QString::fromUtf8(p.brakujace));
        EXPECT_EQ(LiczbaKopii(p.n), QString::fromUtf8(p.kopie));
        EXPECT_EQ(LiczbaFakturWeryfikacji(p.n), QString::fromUtf8(p.faktury));
    }
}

// The return value says whether the address belongs to the wox scheme, and the out parameter says
// whether it is the print command. Case is ignored, the command must match in full, so
// "wox:drukuj2" does not print, and a web address with the same words is not a wox link.
TEST(PodgladFakturTest, WoxLinksAreNeverNavigatedAndOnlyDrukujPrints)
{
    struct Przypadek {
        const char* adres;
        bool wox;
        bool drukuj;
    } przypadki[] = {
        {"wox:drukuj", true, true},  {"WOX:DRUKUJ", true, true},       {"Wox:Drukuj", true, true},
        {"wox:inne", true, false},   {"wox:drukuj2", true, false},     {"https://wox/drukuj", false, false},
        {"file:///tmp/a.pdf", false, false}, {"", false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.adres);
        // Starts as true so that the false cases prove the function writes its out parameter, even
        // for an empty or foreign address.
        bool drukuj = true;
        EXPECT_EQ(AdresWox(QString::fromLatin1(p.adres), drukuj), p.wox);
        EXPECT_EQ(drukuj, p.drukuj);
    }
}

TEST(PodgladFakturTest, PagesForAnInvoiceWithoutPrintAndForNoInvoice)
{
    // The three states give three different pages. The plain page points to the print button,
    // while the variant with a link offers wox:drukuj instead and must not mention the button as
    // well.
    const QString brak = StronaPodgladuFaktury(TPodgladFaktury::BrakWydruku);
    EXPECT_TRUE(brak.contains(QStringLiteral("<h2>Brak wydruku</h2>")));
    EXPECT_TRUE(brak.contains(QStringLiteral("Dla tej faktury nie wykonano wydruku cyfrowego. <p> Użyj przycisku Drukuj, aby "
                                             "wykonać wydruk cyfrowy.")))
        << brak.toStdString();
    const QString link = StronaPodgladuFaktury(TPodgladFaktury::BrakWydrukuZLinkiem);
    EXPECT_TRUE(link.contains(QStringLiteral("<p> Wykonaj wydruk teraz. <a href=wox:drukuj>» drukuj</a>")));
    EXPECT_FALSE(link.contains(QStringLiteral("Użyj przycisku")));
    const QString nic = StronaPodgladuFaktury(TPodgladFaktury::BrakFaktury);
    EXPECT_TRUE(nic.contains(QStringLiteral("<h2>Cyfrowe wydruki faktur</h2>")));
    EXPECT_TRUE(nic.contains(QStringLiteral("Kopia elektroniczna umieszczana jest automatycznie w folderze EJ.")));
}

TEST_F(PlikiFakturTest, CopyPathIsTheDatedCopyFolderAndTheNameCutAtTheFirstDot)
{
    TFaktura* f = zapisana(QStringLiteral("FV 7/2026"));
    const QString pdf = NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf"));
    // The extension is passed here without its dot, unlike the call above; both forms must end in
    // exactly one dot and the extension.
    const QString xml = NazwaPlikuKopiiFaktury(*f, QStringLiteral("xml"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Kopia_Elektroniczna"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Kopia_Elektroniczna/2026-06/"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral(".xml")));
    EXPECT_FALSE(xml.endsWith(QStringLiteral("..xml")));
    // The same name with two extensions, and nothing after a first dot of the export name.
    EXPECT_EQ(QFileInfo(pdf).completeBaseName(), QFileInfo(xml).completeBaseName());
    // completeBaseName cuts at the last dot, so a dot left inside the name would still show here.
    // baseName would cut at the first one and hide it.
    EXPECT_FALSE(QFileInfo(pdf).completeBaseName().contains(u'.'));
    // The folder follows the issue date, not today.
    f->SetDataWystawienia(QDateToDateTime(QDate(2025, 11, 3)));
    // Compares the folders alone, so a change in the file name could not make this pass.
    EXPECT_NE(QFileInfo(NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf"))).absolutePath(), QFileInfo(pdf).absolutePath());
}

// The copy counts as current while the invoice's change is no more than five seconds later than
// the file. The cases 5 and 6 pin both sides of that limit, and -60 covers an invoice changed
// before its copy was written.
TEST_F(PlikiFakturTest, CopyIsCurrentUpToFiveSecondsBeforeTheInvoicesChange)
{
    TFaktura* f = zapisana(QStringLiteral("FV 1/2026"));
    struct Przypadek {
        int poSekundach;
        bool aktualna;
    } przypadki[] = {{-60, true}, {0, true}, {3, true}, {5, true}, {6, false}, {60, false}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.poSekundach);
        kopiaSprzed(*f, p.poSekundach);
        EXPECT_EQ(KopiaAktualna(NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf")), f->Znacznik_Stamp()), p.aktualna);
    }
    // A file that does not exist is not current even against a zero stamp, so a missing copy
    // cannot pass for a fresh one.
    EXPECT_FALSE(KopiaAktualna(folder + QStringLiteral("nie ma mnie.pdf"), 0));
}

// Neither invoice has a copy on disk, so both are missing and none is stale. That alone must not
// raise the question, though both writes are still attempted.
TEST_F(PlikiFakturTest, VerificationWritesMissingCopiesWithoutAsking)
{
    TFaktura* a = zapisana(QStringLiteral("FV 1/2026"));
    TFaktura* b = zapisana(QStringLiteral("FV 2/2026"));
    QStringList zapisane;
    TUslugiWeryfikacji u;
    bool pytal = false;
    // The assignment is also the return value: it records that the question was put and answers
    // yes, so the run would go on and the check below would catch it.
    u.Pytanie = [&](const QString&) { return pytal = true; };
    u.Zapisz = [&](TFaktura& f) {
        zapisane << f.Numer();
        return f.Numer() != QStringLiteral("FV 2/2026");  // the second one fails
    };
    const TWeryfikacjaKopii w = WeryfikujKopieFaktur({a, b}, u);
    EXPECT_FALSE(pytal);
    EXPECT_EQ(zapisane, (QStringList{QStringLiteral("FV 1/2026"), QStringLiteral("FV 2/2026")}));
    EXPECT_EQ(w.Sprawdzone, 2);
    EXPECT_EQ(w.Brakujace, 2);
    EXPECT_EQ(w.Nieaktualne, 0);
    // A write that returns false counts as an error without any exception. The two missing copies
    // therefore split into one saved and one failed, and the failure does not change the missing
    // count.
    EXPECT_EQ(w.Zapisane, 1);
    EXPECT_EQ(w.Bledy, 1);
    EXPECT_EQ(OpisWeryfikacjiKopii(w),
              QStringLiteral("Zakończyłem weryfikację kopii elektronicznej.\r\n2 faktury podległały weryfikacji\r\n"
                             "2 brakujące kopie do uzupełnienia\r\nżadnych kopii do odświeżenia\r\n\r\n"
                             "Ilość wygenerowanych nowych kopii elektronicznych: 1\r\nBłędów: 1"));
}

// Covers the three states a present copy can be in. A change 60 seconds after the files makes the
// copy stale, a PDF without its XML is stale too rather than missing, and a change 3 seconds after
// is within the tolerance. The question therefore names 2 copies to refresh and none missing.
TEST_F(PlikiFakturTest, VerificationAsksBeforeRefreshingStaleCopies)
{
    TFaktura* staraMinuta = zapisana(QStringLiteral("FV 1/2026"));
    TFaktura* bezXML = zapisana(QStringLiteral("FV 2/2026"));
    TFaktura* aktualna = zapisana(QStringLiteral("FV 3/2026"));
    kopiaSprzed(*staraMinuta, 60);
    kopiaSprzed(*bezXML, 0, false);
    kopiaSprzed(*aktualna, 3);
    // Both answers can share one set of files because the write hook only notes the number and
    // touches nothing on disk. The second pass thus finds the same two stale copies.
    for (bool tak : {false, true}) {
        SCOPED_TRACE(tak);
        QStringList pytania, zapisane;
        TUslugiWeryfikacji u;
        u.Pytanie = [&](const QString& p) {
            pytania << p;
            return tak;
        };
        u.Zapisz = [&](TFaktura& f) {
            zapisane << f.Numer();
            return true;
        };
        const TWeryfikacjaKopii w = WeryfikujKopieFaktur({staraMinuta, bezXML, aktualna}, u);
        // One question covers the whole batch, not one for each copy. The check must stop the
        // test, since the next line reads the first element.
        ASSERT_EQ(pytania.size(), 1);
        EXPECT_EQ(pytania[0], QStringLiteral("Czy uzupełnić kopie? \r\nżadnych brakujących kopii do uzupełnienia \r\n"
                                             "2 kopie do odświeżenia"));
        EXPECT_EQ(w.Nieaktualne, 2);
        const QStringList oczekiwane = tak ? QStringList{QStringLiteral("FV 1/2026"), QStringLiteral("FV 2/2026")} : QStringList();
        // After a refusal nothing is written, yet the stale count above stays 2: it reports what
        // was found, not what was done.
        EXPECT_EQ(zapisane, oczekiwane);
        EXPECT_EQ(w.Zapisane, tak ? 2 : 0);
    }
}

TEST_F(PlikiFakturTest, VerificationReportsAFailedWriteWithTheInvoiceNumber)
{
    TFaktura* f = zapisana(QStringLiteral("FV 9/2026"));
    QStringList bledy;
    TUslugiWeryfikacji u;
    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and could not serve as a hook that returns bool. The question hook can stay unset, as a
    // missing copy is written without asking.
    u.Zapisz = [](TFaktura&) -> bool { throw Exception(QStringLiteral("Dysk pełny")); };
    u.Blad = [&](const QString& t) { bledy << t; };
    const TWeryfikacjaKopii w = WeryfikujKopieFaktur({f}, u);
    EXPECT_EQ(w.Bledy, 1);
    EXPECT_EQ(w.Zapisane, 0);
    // An exception from the write does not escape the verification. It is counted as one error and
    // passed on as a heading, the invoice number and the exception's own text.
    EXPECT_EQ(bledy, QStringList{QStringLiteral("Nie udało się zapisać kopii elektronicznej.\r\nFV 9/2026\r\nDysk pełny")});
}

TEST_F(PlikiFakturTest, KsefInvoiceGetsNoLocalCopyAndAFailedPdfIsReported)
{
    TFaktura* ksef = zapisana(QStringLiteral("FV 1/2026"));
    ksef->SetPoleMaBycKSEF(true);
    EXPECT_FALSE(ZapiszKopieFaktury(*ksef));
    EXPECT_FALSE(QFileInfo::exists(NazwaPlikuKopiiFaktury(*ksef, QStringLiteral(".xml"))));
    // The KSeF refusal is silent. This check also ensures that the message read further down comes
    // from the second invoice.
    EXPECT_TRUE(komunikaty().isEmpty());

    // Without a print engine the PDF cannot be made: the copy is refused with the invoice's number.
    TFaktura* zwykla = zapisana(QStringLiteral("FV 2/2026"));
    EXPECT_FALSE(ZapiszKopieFaktury(*zwykla));
    // An ordinary invoice whose copy fails must tell the user, unlike the KSeF one. The check
    // stops the test before last() is called on an empty list.
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Nie udało się zapisać kopii elektronicznej faktury!")));
    EXPECT_TRUE(komunikaty().last().contains(QStringLiteral("FV 2/2026")));
}

TEST_F(PlikiFakturTest, FileColumnsAreEmptyWithoutAFile)
{
    // A path to no file and an empty path both give empty text rather than an error or a zero
    // size, so the list can show invoices that have no file.
    EXPECT_EQ(DataPlikuTekst(CzytajPlikFaktury(folder + QStringLiteral("brak.pdf"))), QString());
    EXPECT_EQ(RozmiarPlikuTekst(CzytajPlikFaktury(QString())), QString());
    const QString p = folder + QStringLiteral("Zażółć gęślą.pdf");
    zapiszPlikTestowy(p, QByteArray(2048, 'x'));
    ustawCzasPliku(p, QDateTime(QDate(2026, 6, 14), QTime(8, 30)));
    const TPlikFaktury plik = CzytajPlikFaktury(p);
    EXPECT_TRUE(plik.Jest);
    EXPECT_EQ(DataPlikuTekst(plik), QStringLiteral("2026-06-14"));
    EXPECT_FALSE(RozmiarPlikuTekst(plik).isEmpty());
}

// Four invoices cover the choice: an ordinary one and a deleted draft are left out, while an
// undeleted draft in the invoice store and an invoice in the draft store are taken. The latter has
// no draft mark set here; its place in that store is what brings it in.
TEST_F(PlikiFakturTest, DraftsComeFromTheDraftStoreAndUndeletedInvoiceStoreDrafts)
{
    TFaktura* zwykla = zapisana(QStringLiteral("FV 1/2026"));
    TFaktura* szkic = zapisana(QStringLiteral("szkic w fakturach"));
    szkic->SetBrudnopis(true);
    TFaktura* usuniety = zapisana(QStringLiteral("szkic usunięty"));
    usuniety->SetBrudnopis(true);
    usuniety->SetUsuniety(true);
    TFaktura* zBazy = zapisana(QStringLiteral("szkic w brudnopisach"), BazaBrudnopisow());
    TwoxTempList lista;
    WczytajBrudnopisy(lista);
    QStringList numery;
    for (int i = 0; i < lista.Count(); ++i)
        numery << dynamic_cast<TFaktura*>(lista.GetItem(i))->Numer();
    // The order matters as well: the draft store comes first, although its entry was created last.
    EXPECT_EQ(numery, (QStringList{zBazy->Numer(), szkic->Numer()}));
    EXPECT_FALSE(numery.contains(zwykla->Numer()));
}

// The tick needs both marks and a sum equal to the invoice's amount for the book. The month may be
// later than the invoice's, and the amount may be split: the amount less 1 plus 1 still matches,
// while one 0.01 too high does not.
TEST_F(PlikiFakturTest, BookingRowTicksOnlyAMatchingPostingWithBothMarks)
{
    TFaktura* f = zapisana(QStringLiteral("FV 5/2026"));
    f->SetOpisZdarzenia(QStringLiteral("Sprzedaż towarów handlowych i materiałów"));
    const Currency doKsiazki = DoRejestrowFaktury(*f).Ksiazka;
    // A zero amount would blur the cases, because a posting that was not found also sums to zero.
    ASSERT_FALSE(doKsiazki.isZero());
    struct Przypadek {
        const char* nazwa;
        QString miesiac;
        bool znak1, znak2;
        Currency kwota1, kwota2;
        bool ok;
    } przypadki[] = {
        {"zgodny w miesiącu po", QStringLiteral("lipiec 2026"), true, true, doKsiazki, Currency(), true},
        {"zgodny w dwóch kwotach", QStringLiteral("czerwiec 2026"), true, true, doKsiazki - KwotaS("1"), KwotaS("1"), true},
        {"inna kwota", QStringLiteral("czerwiec 2026"), true, true, doKsiazki + KwotaS("0.01"), Currency(), false},
        {"bez znaku", QStringLiteral("czerwiec 2026"), true, false, doKsiazki, Currency(), false},
        {"nie znaleziony", QString(), false, false, Currency(), Currency(), false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The hook fills the book entry alone after resetting the rest, which is why the other two
        // registers come out as not found. It reads the current case by reference, so it must be
        // replaced on every pass, as it is here.
        KsiegowanieFakturHooks.KsiegowaniaDokumentu = [&](TFaktura&, TKsiegowaniaFaktury& k) {
            k = TKsiegowaniaFaktury();
            k.Ksiazka = {p.miesiac, p.znak1, p.znak2, p.kwota1, p.kwota2};
        };
        KsiegowaniaFakturyHooks.Zaksiegowanie = [](TFaktura&, TZaksiegowanieFaktury& z) {
            z.PIT = z.VAT = true;
            z.OpisPIT = QStringLiteral("7 przychód ze sprzedaży towarów i usług");
            z.OpisVAT = QStringLiteral("sprzedaż krajowa 23%");
        };
        const TWierszKsiegowaniaFaktury w = WierszKsiegowaniaFaktury(*f);
        EXPECT_EQ(w.Numer, QStringLiteral("FV 5/2026"));
        // The PIT description has 39 characters and comes out at 24. The VAT one has 20 and stays
        // whole, which the next check confirms.
        EXPECT_EQ(w.OpisPIT.size(), 24);
        EXPECT_EQ(w.OpisVAT, QStringLiteral("sprzedaż krajowa 23%"));
        EXPECT_EQ(w.Ksiazka.Miesiac, p.miesiac);
        EXPECT_EQ(w.Ksiazka.OK, p.ok);
        EXPECT_EQ(w.Ksiazka.Suma, p.kwota1 + p.kwota2);
        // The lump-sum record and the VAT register were not found.
        EXPECT_TRUE(w.Ryczalt.Miesiac.isEmpty());
        EXPECT_TRUE(w.RejestrVAT.Miesiac.isEmpty());
        EXPECT_FALSE(w.Ryczalt.OK || w.RejestrVAT.OK);
    }
}

// The list joins two stores, and neither invoice has a PDF yet, so the file columns must be
// present but empty. The second half shows that the preview looks at the disk each time it is
// asked.
TEST_F(PlikiFakturTest, PrintsListShowsSalesAndAdvanceInvoicesAndSwitchesToAMadePdf)
{
    TFaktura* f = zapisana(QStringLiteral("FV 1/2026"));
    TFaktura* zal = zapisana(QStringLiteral("FZAL 1/2026"), BazaZaliczek(), TFaZaliczkowa::StaticClass());
    TeFaktury_Wydruki okno;
    okno.show();
    ASSERT_EQ(okno.sgW->List().Count(), 2);
    QStringList numery;
    for (int r = okno.sgW->FirstDataRow(); r <= okno.sgW->LastDataRow(); ++r) {
        numery << komorka(okno.sgW, r, "numer");
        EXPECT_EQ(komorka(okno.sgW, r, "data PDF"), QString());
        EXPECT_EQ(komorka(okno.sgW, r, "rozmiar"), QString());
    }
    EXPECT_TRUE(numery.contains(f->Numer()));
    EXPECT_TRUE(numery.contains(zal->Numer()));
    // "nabywca" is the buyer's one-line summary, not the bare name
    f->Nabywca()->SetMiasto(QStringLiteral("Łódź"));
    okno.Refill();
    // The row is looked up by its object because the list was refilled and a fixed row number
    // would tie the test to the sort order.
    const QString nabywca = komorka(okno.sgW, okno.sgW->RowOfObject(f), "nabywca");
    EXPECT_TRUE(nabywca.contains(f->Nabywca()->Nazwa().simplified()) && nabywca.contains(QStringLiteral("Łódź"))) << nabywca.toStdString();

    okno.WybierzFakture(f);
    EXPECT_TRUE(okno.PokazanyPdf.isEmpty());
    EXPECT_TRUE(okno.PokazanaStrona.contains(QStringLiteral("Użyj przycisku Drukuj")));
    // A PDF made meanwhile is shown at the next preview.
    zapiszPlikTestowy(f->GetPdfFileName());
    // No refill is needed here: the preview checks for the file again for the invoice already
    // selected.
    okno.Podglad();
    EXPECT_EQ(okno.PokazanyPdf, f->GetPdfFileName());
}

// The copies list offers the print link in its empty page, where the prints list points to the
// button. Its preview falls back to the electronic copy when the invoice has no PDF of its own.
TEST_F(PlikiFakturTest, CopiesListShowsTheCopyAndKeepsWoxLinksInTheWindow)
{
    TFaktura* f = zapisana(QStringLiteral("FV 1/2026"));
    TeFakturyEJ okno;
    okno.show();
    ASSERT_EQ(okno.sgW->ColCount(), 8) << "lp and seven columns";
    okno.WybierzFakture(f);
    EXPECT_TRUE(okno.PokazanaStrona.contains(QStringLiteral("wox:drukuj")));
    // A wox address with an unknown command is still reported as handled, so the viewer does not
    // try to open it, while a web address is not claimed.
    EXPECT_TRUE(okno.Nawigacja(QStringLiteral("wox:nic")));
    EXPECT_FALSE(okno.Nawigacja(QStringLiteral("https://example.invalid/")));
    // Without the invoice's PDF its copy is shown, and the copy column is filled.
    kopiaSprzed(*f, 0);
    okno.Refill();
    okno.WybierzFakture(f);
    EXPECT_EQ(okno.PokazanyPdf, NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf")));
    EXPECT_EQ(okno.sgW->GetColumnHeader(6), QStringLiteral("data EJ"));
    // The date shown is the file's modification time as set by the helper, 15 June 2026, not the
    // day the test runs.
    EXPECT_EQ(dataKomorki(okno.sgW, okno.sgW->Row(), 6), QDate(2026, 6, 15));
    EXPECT_EQ(okno.sgW->GetColumnType(6), ctDate) << "a date, so it sorts as one";
    // A second copy is refused with its path.
    okno.Wykonajkopielektroniczn1Click();
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Ta faktura ma już kopię elektroniczną.")));
}

} // namespace

#include "documents/woxTabeleWydruku.h"
#include "printing/ui/woxDrukowanie.h"
#include "store/Wox_dm.h"
#include "printing/ui/woxFakturaWydruk.h"

namespace {

// The invoice page renderer writes the PDFs, as in the program.
class PlikiFakturDrukTest : public PlikiFakturTest {
protected:
    // The shared services are saved before the two registrations below, so TearDown can bring back
    // what was there. The data module is then released and the database file forgotten, which
    // makes the next qWox_dm() start from this test's own state.
    void SetUp() override
    {
        PlikiFakturTest::SetUp();
        uslugi = WspolneUslugi();
        ZarejestrujDrukowanie();
        ZarejestrujWydrukFaktur();
        // Printing reads its settings from the database.
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        ASSERT_TRUE(qWox_dm() && qWox_dm()->SQLGotowy());
    }
    void TearDown() override
    {
        // The services and the print hook go back first, then the data module is released, and the
        // base fixture is taken down last. Without this, later tests that expect no print engine
        // would find one.
        WspolneUslugi() = uslugi;
        DrukujFaktureHook = nullptr;
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        PlikiFakturTest::TearDown();
    }
    // Looks at the signature alone, so it proves that a PDF was written, not what is on its pages.
    // A file that cannot be opened counts as not a PDF.
    static bool toPdf(const QString& sciezka)
    {
        QFile f(sciezka);
        return f.open(QIODevice::ReadOnly) && f.read(5) == QByteArrayLiteral("%PDF-");
    }
    // Held by value: a reference would follow the registrations and leave nothing to restore.
    TWspolneUslugi uslugi;
};

TEST_F(PlikiFakturDrukTest, DrukujMakesThePdfAndThePreviewSwitchesToIt)
{
    TFaktura* f = zapisana(QStringLiteral("FV 3/2026"));
    TeFaktury_Wydruki okno;
    okno.show();
    okno.WybierzFakture(f);
    ASSERT_TRUE(okno.PokazanyPdf.isEmpty());
    okno.WykonajplikPDF1Click();
    EXPECT_TRUE(toPdf(f->GetPdfFileName())) << komunikaty().join(u'|').toStdString();
    EXPECT_EQ(okno.PokazanyPdf, f->GetPdfFileName());
    const int r = okno.sgW->Row();
    EXPECT_EQ(okno.sgW->GetColumnHeader(4), QStringLiteral("data PDF"));
    // Compared with the date on disk, because the file system stamps a real print with the
    // machine's time and not with the fixed clock.
    EXPECT_EQ(dataKomorki(okno.sgW, r, 4), QFileInfo(f->GetPdfFileName()).lastModified().date());
    EXPECT_FALSE(komorka(okno.sgW, r, "rozmiar").isEmpty());
}

TEST_F(PlikiFakturDrukTest, CopiesAreWrittenAndVerifiedUnderAFixedClock)
{
    TFaktura* a = zapisana(QStringLiteral("FV 1/2026"));
    TFaktura* b = zapisana(QStringLiteral("FV 2/2026"));
    // The copy link of the preview makes the invoice's own PDF.
    TeFakturyEJ okno;
    okno.show();
    okno.WybierzFakture(a);
    // Mixed case is used on purpose, so the click path is shown to ignore case just as the address
    // check does.
    EXPECT_TRUE(okno.Nawigacja(QStringLiteral("WOX:Drukuj")));
    EXPECT_TRUE(toPdf(a->GetPdfFileName()));

    ASSERT_TRUE(ZapiszKopieFaktury(*a)) << komunikaty().join(u'|').toStdString();
    EXPECT_TRUE(toPdf(NazwaPlikuKopiiFaktury(*a, QStringLiteral(".pdf"))));
    QFile xml(NazwaPlikuKopiiFaktury(*a, QStringLiteral(".xml")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().contains("FV 1/2026"));

    // The file times are the machine's; the invoice's change is put a minute after them.
    platform::Clock::setFixed(QDateTime::currentDateTime().addSecs(60));
    a->Changed();
    TUslugiWeryfikacji u;
    u.Pytanie = [](const QString&) { return true; };
    // The write hook is left unset, so the verification writes real copies; the PDF found for b
    // afterwards depends on that.
    const TWeryfikacjaKopii w = WeryfikujKopieFaktur({a, b}, u);
    EXPECT_EQ(w.Brakujace, 1);
    EXPECT_EQ(w.Nieaktualne, 1);
    EXPECT_EQ(w.Zapisane, 2);
    EXPECT_EQ(w.Bledy, 0);
    EXPECT_TRUE(toPdf(NazwaPlikuKopiiFaktury(*b, QStringLiteral(".pdf"))));
    // A second pass finds both current when the invoices last changed before the new files.
    platform::Clock::setFixed(QDateTime::currentDateTime().addSecs(-1));
    a->Changed();
    b->Changed();
    const TWeryfikacjaKopii drugi = WeryfikujKopieFaktur({a, b}, u);
    // Neither count can be negative, so a zero sum means that both are zero.
    EXPECT_EQ(drugi.Brakujace + drugi.Nieaktualne, 0);
}

} // namespace

#include "documents/woxRegulyDokumentow.h"

namespace {

// Issues a draft from its list from start to finish. The same object takes the new number and
// loses its draft mark, and the list drops it without an explicit refill.
TEST_F(PlikiFakturTest, AnIssuedDraftLeavesTheDraftsList)
{
    TFaktura* szkic = zapisana(QStringLiteral("szkic"), BazaBrudnopisow());
    szkic->SetBrudnopis(true);
    TeFaktury_Brudnopisy okno;
    okno.show();
    EXPECT_FALSE(okno.bNowy->isEnabled());
    ASSERT_EQ(okno.sg->List().Count(), 1);
    okno.sg->SetRow(okno.sg->FirstDataRow());
    ASSERT_EQ(okno.Wybrany(), szkic);
    // The hook is global, so it is saved here and put back straight after the call. The assertions
    // that can end the test early stand before the swap, so none of them can leave the replacement
    // in place.
    const auto zapytaj = RegulyDokumentowHooks.Zapytaj;
    // Stands in for the dialog that asks for the number: the text becomes the invoice's number,
    // and returning true confirms it.
    RegulyDokumentowHooks.Zapytaj = [](TPytanieDokumentu& p) {
        p.Tekst = QStringLiteral("FV 11/2026");
        return true;
    };
    // The draft has no buyer: its check asks whether to issue it anyway.
    ScriptedMessages::instance().answer({true});
    okno.WystawFakture();
    RegulyDokumentowHooks.Zapytaj = zapytaj;
    EXPECT_EQ(okno.sg->List().Count(), 0);
    EXPECT_EQ(szkic->Numer(), QStringLiteral("FV 11/2026"));
    EXPECT_FALSE(szkic->Brudnopis());
    EXPECT_TRUE(komunikaty().join(u'|').contains(QStringLiteral("Wystawiłem fakturę.")));
}

} // namespace

namespace {

// The draft sits in the invoice store, so the copies list shows it and it can be selected. The
// refusal must come from the mail command itself, before any PDF is made.
TEST_F(PlikiFakturTest, CopiesListRefusesToMailADraft)
{
    TFaktura* szkic = zapisana(QStringLiteral("FV 4/2026"));
    szkic->SetBrudnopis(true);
    szkic->SetDataWystawienia(Date());
    TeFakturyEJ okno;
    okno.show();
    okno.WybierzFakture(szkic);
    ASSERT_EQ(okno.Wybrana(), szkic);
    okno.bWyslijPDFClick();
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Nie można wysłać brudnopisu."));
    // Nothing was made for the refused mail.
    EXPECT_FALSE(QFileInfo::exists(szkic->GetPdfFileName()));
}

} // namespace
