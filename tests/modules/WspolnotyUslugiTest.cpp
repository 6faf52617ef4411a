// The communities as a whole: the list that makes a first community, look-ups by NIP and by
// name, the information text, the one-time carry-over of old invoices and documents, and the
// refusals of a creation by NIP that never reach the register.
#include "AwariaZapisu.h"
#include "AwariePlikow.h"
#include "ScriptedMessages.h"
#include "WspolnotyFixture.h"

#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Joins the texts of the messages shown since the last clear() into one string for searching and
// counting. The separator line keeps a phrase from matching across the end of one message and the
// start of the next.
QString wspuKomunikaty()
{
    QStringList t;
    for (const auto& r : ScriptedMessages::instance().shown)
        t << r.text;
    return t.join(QStringLiteral("\n---\n"));
}

// The community as a file from before the carry-over holds it: with its old lists.
void zapiszWspolnote(TWspolnota& w)
{
    // The undone moves and the restart below bring the community back from its file, so its old
    // lists have to be in that file before a move is tried.
    w.Lock();
    w.SetModified(true);
    w.Unlock();
}

// Makes an invoice with one line: quantity 1, the given price, the day taken in March 2024. Two
// calls with the same arguments give two separate invoices with equal number, date and amount,
// which is how the carry-over tests build a duplicate. Nothing is freed here; the callers hand the
// invoice on to a store or to an old list.
TFaktura* wspuFaktura(const char* numer, int dzien, const char* kwota)
{
    auto* f = new TFaktura();
    f->SetNumer(QString::fromLatin1(numer));
    f->SetDataWystawienia(EncodeDateTime(2024, 3, dzien));
    auto* t = new TTowar();
    t->WypelnijZDanych(QStringLiteral("Czynsz"), Kw("1"), QStringLiteral("szt"), Kw(kwota), Kw("23"), QString(), QString(),
                       Currency(), QString(), true);
    f->DodajPozycje(t);
    return f;
}

} // namespace

TEST_F(WspolnotyTest, PustaBazaDajeJednaNowaWspolnoteIJednaInformacje)
{
    // The message record is shared by the whole process, so it is emptied before anything is
    // counted.
    ScriptedMessages::instance().clear();
    TwoxTempList lista;
    // Reading the list is the step that makes the first community; the test creates none itself.
    TWspolnota::WczytajListe(lista);
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(static_cast<TWspolnota*>(lista.GetItem(0))->Nazwa(), QStringLiteral("Nowa wspólnota"));
    // (the fixture's store has no SQL behind it and says so on a save: those lines do not count)
    EXPECT_EQ(wspuKomunikaty().count(QStringLiteral("Dodałem nową wspólnotę.")), 1) << wspuKomunikaty().toStdString();
    // the look-ups go through the same list and make nothing more
    TWoxStrings nazwy;
    TWspolnota::ListaNazw(nazwy);
    EXPECT_EQ(nazwy.Count(), 1);
    EXPECT_EQ(TWspolnota::IleWspolnot(), 1);
    // The messages were not cleared since the first count, so a second community made by the
    // look-ups would raise this to 2.
    EXPECT_EQ(wspuKomunikaty().count(QStringLiteral("Dodałem nową wspólnotę.")), 1);
}

TEST_F(WspolnotyTest, ListaWedlugNazwyBezWielkosciLiterIWyszukiwanie)
{
    // Both the order of creation and a comparison by character code (capital W before small w)
    // would put B first. The expected order, a before B, therefore comes out just when names are
    // compared without regard to case.
    TWspolnota* b = wspolnota("Wspólnota B");
    TWspolnota* a = wspolnota("wspólnota a");
    // The first community gets a NIP of its own, while the other keeps the fixture's 5260250274,
    // so a look-up can tell them apart.
    a->Dane()->SetNIP(QStringLiteral("PL1132853869"));
    TwoxTempList lista;
    TWspolnota::WczytajListe(lista);
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.GetItem(0), a);
    EXPECT_EQ(lista.GetItem(1), b);
    // Stored with the PL prefix and asked for with hyphens: both must come down to 1132853869 to
    // match.
    EXPECT_EQ(TWspolnota::WgNIP(QStringLiteral("113-285-38-69")), a);
    EXPECT_EQ(TWspolnota::WgNIP(QStringLiteral("5260250274")), b);
    // This number has a correct check digit (169 modulo 11 is 4), so the null means that no
    // community has it, not that it was malformed.
    EXPECT_EQ(TWspolnota::WgNIP(QStringLiteral("7740001454")), nullptr);
    EXPECT_EQ(TWspolnota::WgNazwy(QStringLiteral("WSPÓLNOTA A")), a);
    // A name has to match as a whole; the word both names begin with finds neither.
    EXPECT_EQ(TWspolnota::WgNazwy(QStringLiteral("wspólnota")), nullptr);
}

TEST_F(WspolnotyTest, NIPBlednyLubIstniejacyOdmowionyBezPytaniaRejestru)
{
    // The fixture gives this community the NIP 5260250274, the number that the second case repeats
    // with hyphens.
    wspolnota("Wspólnota Słoneczna");
    // The first number fails its check digit: the weighted sum of its first nine digits is 230,
    // which leaves 10 modulo 11, and no single digit can equal that. The second is correct but
    // taken.
    const struct {
        const char* nip;
        const char* blad;
    } przypadki[] = {
        {"1234567890", "Podany numer NIP nie jest prawidłowy."},
        {"526-025-02-74", "W bazie już istnieje wspólnota o takim numerze NIP."},
    };
    for (const auto& p : przypadki) {
        // Cleared for each case, so that the message of the first refusal cannot satisfy the check
        // of the second.
        ScriptedMessages::instance().clear();
        EXPECT_THROW(TWspolnota::CreateZNIP(QString::fromLatin1(p.nip)), std::exception) << p.nip;
        EXPECT_TRUE(wspuKomunikaty().contains(QString::fromUtf8(p.blad))) << wspuKomunikaty().toStdString();
    }
    // A refused creation leaves no half-made community behind.
    EXPECT_EQ(TWspolnota::IleWspolnot(), 1);
}

TEST_F(WspolnotyTest, PrzeniesienieFakturRazIZeWczesniejPrzeniesionymi)
{
    TWspolnota* w = wspolnota();
    // Stands for an invoice carried over earlier: it is already in the new store under this
    // community's GUID, and the first of the old invoices below equals it in number, date and
    // amount.
    TFaktura* juz = wspuFaktura("FV/1/2024", 1, "100");
    juz->SetGUID_Wspolnoty(w->sGUID());
    BazaFakturWspolnot()->AddItem(juz);
    w->StareFaktury()->Add(wspuFaktura("FV/1/2024", 1, "100"));
    w->StareFaktury()->Add(wspuFaktura("FV/2/2024", 2, "100"));
    w->StareFaktury()->Add(wspuFaktura("FV/1/2024", 1, "90"));    // same number, other amount: not the same
    ScriptedMessages::instance().clear();
    EXPECT_TRUE(w->PrzeniesFaktury());
    // The old list is emptied completely, the recognised duplicate included, although just two of
    // its three invoices were added to the new store.
    EXPECT_EQ(w->StareFaktury()->Count(), 0);
    EXPECT_TRUE(w->_FakturyPrzeniesione());
    // One from before, plus FV/2/2024 and the FV/1/2024 for 90, makes 3.
    EXPECT_EQ(w->IleFaktur(), 3);
    const QString k = wspuKomunikaty();
    EXPECT_TRUE(k.contains(QStringLiteral("Ilość przeniesionych faktur: 2"))) << k.toStdString();
    EXPECT_TRUE(k.contains(QStringLiteral("Wcześniej przeniesione faktury: 1"))) << k.toStdString();
    // The GUID ties an invoice in the common store to its community, so the moved ones must have
    // received it too.
    for (int i = 0; i < w->Faktury()->Count(); ++i)
        EXPECT_EQ(static_cast<TFaktura*>(w->Faktury()->GetItem(i))->GUID_Wspolnoty(), w->sGUID());
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(w->PrzeniesFaktury()) << "a second run moves nothing";
    // The bare stem is searched for, so that the test does not depend on the ending of the word in
    // the message.
    EXPECT_FALSE(wspuKomunikaty().contains(QStringLiteral("Przenios"))) << wspuKomunikaty().toStdString();
    EXPECT_EQ(w->IleFaktur(), 3);
}

// The new store's file refuses the second invoice (then a document): each move is one unit, so
// the first invoice goes back too, the community keeps all of them in their order and is not
// marked done, nothing is said to have moved, and the next run moves everything once.
TEST_F(WspolnotyTest, NiezapisanaFakturaLubDokumentZostawiaWspolnoteJakByla)
{
    TWspolnota* w = wspolnota();
    // The community is remembered by its GUID because an undone move replaces the object and
    // leaves the pointer outdated.
    const QString guid = w->sGUID();
    // Both new stores are written out while empty, before any failure is set up, so the undone
    // moves have a file to go back to.
    ASSERT_TRUE(BazaFakturWspolnot()->ZapiszPlik(true, true));
    ASSERT_TRUE(BazaDokumentowWspolnot()->ZapiszPlik(true, true));
    for (const char* numer : {"FV/1/2024", "FV/2/2024", "FV/3/2024"})
        w->StareFaktury()->Add(wspuFaktura(numer, 1, "100"));
    for (const char* nazwa : {"Zawiadomienie", "Uchwała"}) {
        auto* d = new TDokument();
        d->SetNazwa(QString::fromUtf8(nazwa));
        w->StareDokumenty()->Add(d);
    }
    zapiszWspolnote(*w);
    // An undone move hands the community back as its file holds it.
    const auto biezaca = [&guid] { return dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(guid)); };
    // Looks the community up anew for each use, since the object may have been replaced between
    // two calls.
    const auto numery = [&biezaca] {
        QStringList out;
        for (int i = 0; i < biezaca()->StareFaktury()->Count(); ++i)
            out << static_cast<TFaktura*>(biezaca()->StareFaktury()->GetItem(i))->Numer();
        return out;
    };
    ScriptedMessages::instance().clear();
    {
        // The condition answers true to refuse a record. The first invoice makes the counter 1 and
        // passes, the second makes it 2 and is refused; a document is refused at once, and records
        // of other stores pass.
        int dopisanych = 0;
        AwariaZapisu awaria([&dopisanych](const TBazaX1& b, const T_WoxBaseObject&) {
            return &b == BazaFakturWspolnot() ? ++dopisanych > 1 : &b == BazaDokumentowWspolnot();
        });
        EXPECT_FALSE(w->PrzeniesFaktury());
        // The object the move was called on is now marked out of date, so the next move has to
        // start from the one found by GUID.
        EXPECT_TRUE(w->GetNieaktualny());
        ASSERT_NE(biezaca(), nullptr);
        EXPECT_FALSE(biezaca()->PrzeniesDokumenty());
        // One refused invoice and one refused document. A move that went on after the refusal
        // would try the third invoice as well and raise this to 3.
        EXPECT_EQ(awaria.odmowy(), 2);
    }
    // The simulated failure ended with the block above, so from here on saving works again.
    w = biezaca();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->IleFaktur(), 0);
    EXPECT_EQ(numery(), (QStringList{QStringLiteral("FV/1/2024"), QStringLiteral("FV/2/2024"), QStringLiteral("FV/3/2024")}));
    // The first invoice had been accepted before the second was refused; its empty GUID shows that
    // the change made to it was undone as well.
    EXPECT_TRUE(static_cast<TFaktura*>(w->StareFaktury()->GetItem(0))->GUID_Wspolnoty().isEmpty());
    EXPECT_FALSE(w->_FakturyPrzeniesione());
    EXPECT_EQ(w->StareDokumenty()->Count(), 2);
    EXPECT_EQ(w->IleDokumentow(), 0);
    EXPECT_FALSE(w->_DokumentyPrzeniesione());
    const QString k = wspuKomunikaty();
    EXPECT_EQ(k.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 2) << "once per move" << k.toStdString();
    EXPECT_FALSE(k.contains(QStringLiteral("Przeniosłem"))) << k.toStdString();

    // The same community is moved again without the failure. Exactly 3 invoices and 2 documents
    // show that the failed attempt left nothing behind in the new stores.
    EXPECT_TRUE(w->PrzeniesFaktury());
    EXPECT_TRUE(w->PrzeniesDokumenty());
    EXPECT_EQ(w->IleFaktur(), 3);
    EXPECT_EQ(w->IleDokumentow(), 2);
    EXPECT_TRUE(w->_FakturyPrzeniesione());
    EXPECT_TRUE(w->_DokumentyPrzeniesione());
}

// The documents' file takes the documents and the communities' file refuses the community
// without them (an immutable file): the move answers false, the user is told once, after a
// restart both files are as before, and the next move adds the 2 documents once.
TEST_F(WspolnotyTest, WspolnotaOdrzuconaPrzezPlikCofaPrzeniesioneDokumenty)
{
    TWspolnota* w = wspolnota();
    const QString guid = w->sGUID();
    ASSERT_TRUE(BazaDokumentowWspolnot()->ZapiszPlik(true, true));
    for (const char* nazwa : {"Zawiadomienie", "Uchwała"}) {
        auto* d = new TDokument();
        d->SetNazwa(QString::fromUtf8(nazwa));
        w->StareDokumenty()->Add(d);
    }
    zapiszWspolnote(*w);
    const QString plikDokumentow = BazaDokumentowWspolnot()->Plik();
    const QString plikWspolnot = BazaWspolnot()->Plik();
    // The contents are taken after the community was saved with its old documents, so they are the
    // state that the undone move has to restore.
    const QByteArray dokumentyPrzed = BajtyPliku(plikDokumentow);
    const QByteArray wspolnotyPrzed = BajtyPliku(plikWspolnot);
    // Acts as a restart: the loaded stores are deleted, so the next BazaWspolnot() has to read the
    // files again. Callers must replace their community pointer with the result, because the old
    // one belongs to a deleted store.
    const auto zPlikow = [&guid] {
        for (int numer : {43, 44, 45, 46, 47, 48, 49, 95, 96, 97, 98, 99})
            delete BazaX1WgNumeru(numer);
        return dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(guid));
    };
    ScriptedMessages::instance().clear();
    {
        // The file stays immutable just for this block. Where the attribute cannot be set the save
        // would succeed, so the test is skipped instead of failing.
        NiezmiennyPlik niezmienny(plikWspolnot);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        EXPECT_FALSE(w->PrzeniesDokumenty());
    }
    const QString k = wspuKomunikaty();
    EXPECT_EQ(k.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << k.toStdString();
    EXPECT_TRUE(k.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << "the documents were written and taken back";
    EXPECT_FALSE(k.contains(QStringLiteral("Przeniosłem"))) << k.toStdString();
    // The bytes on disk are compared, not the objects in memory: the documents' file was written
    // during the move and must have been put back exactly.
    EXPECT_EQ(BajtyPliku(plikDokumentow), dokumentyPrzed);
    EXPECT_EQ(BajtyPliku(plikWspolnot), wspolnotyPrzed);

    w = zPlikow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->IleDokumentow(), 0);
    EXPECT_EQ(w->StareDokumenty()->Count(), 2);
    EXPECT_FALSE(w->_DokumentyPrzeniesione());
    ScriptedMessages::instance().clear();
    EXPECT_TRUE(w->PrzeniesDokumenty());
    EXPECT_TRUE(wspuKomunikaty().contains(QStringLiteral("Ilość przeniesionych dokumentów: 2"))) << wspuKomunikaty().toStdString();
    w = zPlikow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->IleDokumentow(), 2) << "2 documents, not 4";
    // Counts the whole store, not just this community's documents, so a leftover copy tied to no
    // community would show too.
    EXPECT_EQ(BazaDokumentowWspolnot()->Count(), 2);
    EXPECT_EQ(w->StareDokumenty()->Count(), 0);
    EXPECT_TRUE(w->_DokumentyPrzeniesione());
    EXPECT_FALSE(w->PrzeniesDokumenty());
    EXPECT_EQ(BazaDokumentowWspolnot()->Count(), 2);
}

TEST_F(WspolnotyTest, PrzeniesienieDokumentowIPusteListyBezKomunikatu)
{
    TWspolnota* w = wspolnota();
    for (const char* nazwa : {"Zawiadomienie", "Uchwała"}) {
        auto* d = new TDokument();
        d->SetNazwa(QString::fromUtf8(nazwa));
        w->StareDokumenty()->Add(d);
    }
    ScriptedMessages::instance().clear();
    EXPECT_TRUE(w->PrzeniesDokumenty());
    EXPECT_EQ(w->StareDokumenty()->Count(), 0);
    EXPECT_EQ(w->IleDokumentow(), 2);
    EXPECT_TRUE(wspuKomunikaty().contains(QStringLiteral("Ilość przeniesionych dokumentów: 2"))) << wspuKomunikaty().toStdString();
    // With the old list already empty there is nothing to move, and the answer is false.
    EXPECT_FALSE(w->PrzeniesDokumenty());

    TWspolnota* pusta = wspolnota("Wspólnota Pusta");
    ScriptedMessages::instance().clear();
    // False means that nothing was moved, not that something failed: the community is still marked
    // as done below, with no message to the user.
    EXPECT_FALSE(pusta->PrzeniesFaktury());
    EXPECT_FALSE(pusta->PrzeniesDokumenty());
    EXPECT_TRUE(pusta->_FakturyPrzeniesione());
    EXPECT_TRUE(pusta->_DokumentyPrzeniesione());
    EXPECT_FALSE(wspuKomunikaty().contains(QStringLiteral("Przenios"))) << wspuKomunikaty().toStdString();
}

TEST_F(WspolnotyTest, InformacjeOWspolnocie)
{
    TWspolnota* w = wspolnota("Wspólnota Lipowa");
    w->Dane()->SetAdres(QStringLiteral("Lipowa 3"));
    w->Dane()->SetKod(QStringLiteral("90-001"));
    w->Dane()->SetMiasto(QStringLiteral("Łódź"));
    w->SetZarzadPrzewodniczacy(QStringLiteral("Anna Nowak"));
    lokal(w, "1", "50");
    lokal(w, "2", "40");
    const QString t = w->Informacje();
    // The balance and the account are checked by their labels alone, so the test does not depend
    // on the amounts.
    for (const char* czesc : {"Wspólnota: Wspólnota Lipowa", "NIP: 5260250274", "Zarząd: Anna Nowak", "Lokali: 2",
                              "Aktualne saldo:", "Konto:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(czesc))) << czesc << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("REGON:"))) << "no REGON line without a REGON";
    // Two spaces in a row would betray an empty field joined in between its neighbours.
    EXPECT_FALSE(t.contains(QStringLiteral("  "))) << t.toStdString();
}
