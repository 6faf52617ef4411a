// The office records on the documents' fixture (15 June 2026): insurance policies (value,
// views, renewal, instalments, sheet, stored form), complaints (state texts, links to an
// invoice line, template variables) and consignment items (margins, sale on a margin invoice,
// refusals, stored form).
#include "DokumentyFixture.h"
#include "AwariaZapisu.h"
#include "AwariePlikow.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaty.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "modules/office/woxDef_Reklamacje.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/wox_dm_Komis.h"
#include "modules/office/wox_dm_polisy.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxWizualizacja.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <cmath>

namespace {

// Exercises the office records against real stores, with the current date fixed by the fixture at
// 15 June 2026. Tests build a policy, complaint or consignment item, drive it through its own
// methods, and then look at the object, the store, the file's bytes or the messages shown to the
// user. Windows and printing are replaced through global hooks, which let a test play the user who
// accepts or declines. Failed writes are forced from outside to check that a renewal is kept whole
// or not at all. The fixture restores the hooks and deletes the office stores after each test.
TDateTime biuroDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// Adds the office classes and their stores to the documents' fixture. The base SetUp runs before
// the registrations and the base TearDown after the clean-up, so the additions live inside the
// base fixture's lifetime.
class BiuroTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlaseKontrahenta();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujDokumenty();
        ZarejestrujPolisy();
        ZarejestrujReklamacje();
        ZarejestrujKomis();
        ZarejestrujFakturyMarza();
        // Tests overwrite these global hooks, so the earlier values are copied here and written
        // back in TearDown.
        dawnePolisy_ = PolisyHooks;
        dawneReguly_ = RegulyDokumentowHooks;
        dawnaStrona_ = DokumentyOgolneHooks.StronaAdresowa;
    }
    void TearDown() override
    {
        // The tests' hooks capture local variables by reference. Left installed, they would point
        // at variables that no longer exist once the next test calls them.
        PolisyHooks = dawnePolisy_;
        RegulyDokumentowHooks = dawneReguly_;
        DokumentyOgolneHooks.StronaAdresowa = dawnaStrona_;
        for (int numer : {BazaDokumentowNumer, BazaZamowienOgolnychNumer, BazaPolisNumer, BazaReklamacjiNumer,
                          BazaKomisuNumer})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        DokumentyTest::TearDown();
    }
    // Gives an object's stored form, so two objects can be compared by their bytes, including
    // fields that have no getter.
    static QByteArray bajty(const TWoxBaseObject& o)
    {
        TwoxStream s;
        o.SaveToStream(s);
        return s.Data();
    }
    // Adds an instalment of 100 dated 1 March 2026, which is already past on the fixture's date.
    // Paid and cancelled are set separately, because an unpaid instalment blocks renewal unless it
    // is cancelled.
    static TNaleznosc* rata(TPolisa& p, bool zaplacona, bool anulowana = false)
    {
        auto* n = TNaleznosc::CreateZDanymi(0, &p, zaplacona, QStringLiteral("rata"), QString(), Kw("100"),
                                            biuroDzien(2026, 3, 1), biuroDzien(2026, 3, 1));
        n->SetAnulowana(anulowana);
        p.Raty()->Add(n);
        return n;
    }
    TPolisyHooks dawnePolisy_;
    TRegulyDokumentowHooks dawneReguly_;
    decltype(DokumentyOgolneHooks.StronaAdresowa) dawnaStrona_;

    // A stored sales invoice with a buyer and one line of 2 × 100 net at 23 %.
    TFaktura* faktura(TDateTime sprzedaz)
    {
        auto* f = new TFaktura();
        f->SetNumer(QStringLiteral("FV/7/2026"));
        f->SetDataWystawienia(biuroDzien(2026, 5, 20));
        // Zero leaves the invoice without a sale date, which the complaint test uses to reach the
        // issue date instead.
        f->SetDataSprzedazy(sprzedaz);
        f->Nabywca()->SetFirma(QStringLiteral("Kupiec Żółkiewski"));
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Pralka"));
        t->SetIlosc(Kw("2"));
        t->SetCena(Kw("100"));
        t->SetStawkaVAT(Kw("23"));
        f->DodajPozycje(t);
        BazaFaktur()->AddItem(f);
        return f;
    }
};

} // namespace

// ---- Policies ----

TEST_F(BiuroTest, SkladnikISumaPolisy)
{
    TPolisa p;
    auto* s = new TMikroSkladnik(0, &p);
    // The rate is a percentage of the quantity's base: 5 % of 1000 is 50, plus the fixed 10 gives
    // 60, and the change of -10 % leaves 54.
    s->SetStalaKwota(Kw("10"));
    s->SetStawka(Kw("1000"));
    s->SetIlosc(Kw("5"));
    s->SetZwyzkaZnika(Kw("-10"));
    EXPECT_EQ(s->Wartosc(), Kw("54"));
    p.Skladniki()->Add(s);
    auto* drugi = new TMikroSkladnik(0, &p);
    drugi->SetStalaKwota(Kw("0.01"));
    drugi->SetZwyzkaZnika(Kw("50"));   // 0.015 rounds to 0.02
    p.Skladniki()->Add(drugi);
    EXPECT_EQ(p.SumaPolisy(), Kw("54.02"));
    // a valueless description in the list adds nothing
    p.Skladniki()->Add(new TPolisaDom(0, &p));
    EXPECT_EQ(p.SumaPolisy(), Kw("54.02"));
    // The index entry must carry the same total as SumaPolisy, since lists show the index and not
    // the policy itself.
    EXPECT_EQ(p.GetIndeks()->Kwota, Kw("54.02"));
}

// Compares the three views one day before, on and one day after the last day of cover. Active
// needs an end date later than today, expired an earlier one; both also need a policy that is
// sold, not cancelled and not yet renewed.
TEST_F(BiuroTest, WidokiPolisyWokolKoncaOchrony)
{
    const TDateTime dzis = biuroDzien(2026, 6, 15);
    struct Przypadek {
        TDateTime terminDo;
        bool sprzedana, anulowana, wznowiona;
        bool aktywna, wygasla, doWznowienia;
    } przypadki[] = {
        {dzis + 1, true, false, false, true, false, true},
        {dzis, true, false, false, false, false, true},   // the last day: neither active nor expired
        {dzis - 1, true, false, false, false, true, true},
        {dzis - 1, false, false, false, false, false, false},
        {dzis + 1, true, true, false, false, false, false},
        {dzis - 1, true, false, true, false, false, false},
    };
    for (const auto& c : przypadki) {
        TPolisa p;
        p.SetTerminDo(c.terminDo);
        p.SetSprzedana(c.sprzedana);
        p.SetAnulowana(c.anulowana);
        p.SetBylaWznowiona(c.wznowiona);
        SCOPED_TRACE(FormatDatePL(QStringLiteral("d-mm-yyyy"), c.terminDo).toStdString());
        EXPECT_EQ(p.Aktywna(dzis), c.aktywna);
        EXPECT_EQ(p.Wygasla(dzis), c.wygasla);
        // With zeros for the number of days and the range, the end date plays no part: a policy
        // counts for renewal when it is sold, not cancelled and not renewed, even if it ended
        // yesterday.
        EXPECT_EQ(p.DoWznowienia(0, 0, 0, dzis), c.doWznowienia);
        // The marker text takes no date argument, so it agrees with the table because the
        // fixture's current date is the same 15 June.
        EXPECT_EQ(p.GetZnacznikText().contains(QStringLiteral(", aktywna")), c.aktywna);
        EXPECT_EQ(p.GetZnacznikText().contains(QStringLiteral(", <b>wygasła</b>")), c.wygasla);
    }
    TPolisa p;
    p.SetSprzedana(true);
    p.SetTerminDo(dzis + 20);
    // Cover ends in 20 days, so a 30-day horizon includes it and a 10-day one does not. The date
    // range counts its last day as inside, and a zero upper bound leaves the range open.
    EXPECT_TRUE(p.DoWznowienia(30, 0, 0, dzis));
    EXPECT_FALSE(p.DoWznowienia(10, 0, 0, dzis));
    EXPECT_TRUE(p.DoWznowienia(0, dzis, dzis + 20, dzis));
    EXPECT_FALSE(p.DoWznowienia(0, dzis + 21, 0, dzis));
}

// The new period begins the day after the old one ends. A full year is followed by a full year and
// a half-year by a half-year, while the three-month period gets no end date, so zero is expected
// there.
TEST_F(BiuroTest, WznowienieOkresyIOdmowy)
{
    struct Przypadek {
        TDateTime od, doDnia, noweOd, noweDo;
    } przypadki[] = {
        {biuroDzien(2026, 1, 1), biuroDzien(2026, 12, 31), biuroDzien(2027, 1, 1), biuroDzien(2027, 12, 31)},
        {biuroDzien(2026, 1, 1), biuroDzien(2026, 3, 31), biuroDzien(2026, 4, 1), 0},
        {biuroDzien(2026, 1, 1), biuroDzien(2026, 6, 30), biuroDzien(2026, 7, 1), biuroDzien(2026, 12, 31)},
    };
    for (const auto& c : przypadki) {
        TPolisa p;
        p.SetNumer(QStringLiteral("PZU/1"));
        p.SetTowarzystwo(QStringLiteral("PZU"));
        p.SetTerminOd(c.od);
        p.SetTerminDo(c.doDnia);
        p.SetPrzeslanaTowarzystwu(true);
        p.SetDataPrzeslaniaTowarzystwu(c.od);
        p.Klient()->SetFirma(QStringLiteral("Łukasz Źdźbło"));
        // The instalment is paid because an unpaid one would stop the renewal. It also shows that
        // instalments stay with the old policy, since the new one must have none.
        rata(p, true);
        // NowaWznowiona returns a new object that is not in a store, so the caller has to delete
        // it.
        std::unique_ptr<TPolisa> n(p.NowaWznowiona(biuroDzien(2026, 6, 15)));
        EXPECT_EQ(n->TerminOd(), c.noweOd);
        EXPECT_EQ(n->TerminDo(), c.noweDo);
        EXPECT_TRUE(n->Wznowienie());
        EXPECT_TRUE(n->Sprzedana());
        // Facts about the old contract must not pass to the new one. The old policy was marked as
        // sent to the insurer with a date, and both must come back cleared.
        EXPECT_FALSE(n->PrzeslanaTowarzystwu());
        EXPECT_EQ(n->DataPrzeslaniaTowarzystwu(), 0);
        EXPECT_EQ(n->NumerWznowiony(), QStringLiteral("PZU/1"));
        EXPECT_EQ(n->Towarzystwo(), QStringLiteral("PZU"));
        EXPECT_EQ(n->DataWystawienia(), biuroDzien(2026, 6, 15));
        EXPECT_EQ(n->Klient()->Firma(), QStringLiteral("Łukasz Źdźbło"));
        EXPECT_EQ(n->Raty()->Count(), 0);
    }

    TPolisa nieoplacona;
    rata(nieoplacona, true);
    rata(nieoplacona, false, true);   // a cancelled instalment does not block
    // One paid and one cancelled instalment leave nothing to pay. The third, unpaid and not
    // cancelled, is what makes the renewal throw.
    EXPECT_FALSE(nieoplacona.MaNiezaplaconeRaty());
    rata(nieoplacona, false);
    // The delete is there for the case where no exception comes: the returned policy would
    // otherwise leak while the check fails.
    EXPECT_THROW(delete nieoplacona.NowaWznowiona(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nie opłacono wszystkich składek tej polisy!")));
    TPolisa wznowiona;
    wznowiona.SetBylaWznowiona(true);
    EXPECT_THROW(delete wznowiona.NowaWznowiona(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Ta polisa była już wznowiona.")));
}

TEST_F(BiuroTest, WznowieniePrzezOknoZapisujeNowaIZamykaStara)
{
    auto* p = new TPolisa();
    p->SetNumer(QStringLiteral("W/1"));
    p->SetSprzedana(true);
    p->SetTerminOd(biuroDzien(2025, 7, 1));
    p->SetTerminDo(biuroDzien(2026, 6, 30));
    BazaPolis()->AddItem(p);
    bool zgoda = false;
    // The lambda holds the answer by reference, so the test can change its mind between two
    // renewals without installing a new hook. The number is set even when the answer is no, as if
    // the user had typed it and then cancelled.
    PolisyHooks.OknoPolisy = [&zgoda](TPolisa& nowa) {
        nowa.SetNumer(QStringLiteral("W/2"));
        return zgoda;
    };
    EXPECT_FALSE(p->Wznow());
    // A declined window must leave no trace: the old policy stays unmarked and the store does not
    // grow.
    EXPECT_FALSE(p->BylaWznowiona());
    EXPECT_EQ(BazaPolis()->Count(), 1);
    zgoda = true;
    EXPECT_TRUE(p->Wznow());
    EXPECT_TRUE(p->BylaWznowiona());
    // W/2 was given inside the window, so the old policy's reference can be filled only after the
    // window has closed.
    EXPECT_EQ(p->WznowionaNumerem(), QStringLiteral("W/2"));
    ASSERT_EQ(BazaPolis()->Count(), 2);
    auto* nowa = dynamic_cast<TPolisa*>(BazaPolis()->GetItem(1));
    ASSERT_TRUE(nowa);
    EXPECT_EQ(nowa->TerminOd(), biuroDzien(2026, 7, 1));
    // The year from 1 July 2025 to 30 June 2026 is followed by 1 July 2026 to 30 June 2027.
    EXPECT_EQ(nowa->TerminDo(), biuroDzien(2027, 6, 30));
    // closed for renewal, no longer active or expired
    EXPECT_FALSE(p->Aktywna() || p->Wygasla());
    EXPECT_THROW(p->Wznow(), std::exception);
}

// The new policy's file refuses it: the old one is not marked renewed, the store and the file
// stay as they were and the renewal answers false; done again, the old policy takes one version
// with both of its marks.
TEST_F(BiuroTest, WznowienieNiezapisanejPolisyZostawiaStaraJakByla)
{
    auto* p = new TPolisa();
    p->SetNumer(QStringLiteral("W/1"));
    p->SetSprzedana(true);
    p->SetTerminOd(biuroDzien(2025, 7, 1));
    p->SetTerminDo(biuroDzien(2026, 6, 30));
    BazaPolis()->AddItem(p);
    PolisyHooks.OknoPolisy = [](TPolisa& nowa) {
        nowa.SetNumer(QStringLiteral("W/2"));
        return true;
    };
    const QString plik = BazaPolis()->Plik();
    // Reads the file afresh at each call, so the states before and after the failed renewal can be
    // compared. It hides the fixture's function of the same name within this test.
    const auto bajty = [&plik] {
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray przed = bajty();
    {
        // The predicate answers true for a write to be refused. It refuses each object except the
        // old policy, so the new one fails while the old one could still be written, which is what
        // the test must see not happening.
        AwariaZapisu awaria([p](const TBazaX1&, const T_WoxBaseObject& o) { return &o != p; });
        EXPECT_FALSE(p->Wznow());
        // One refusal means that the renewal stopped at the new policy and did not go on to write
        // something else.
        EXPECT_EQ(awaria.odmowy(), 1);
    }
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Ostatnia zmiana nie została zapisana!")));
    EXPECT_FALSE(p->BylaWznowiona());
    EXPECT_TRUE(p->WznowionaNumerem().isEmpty());
    EXPECT_EQ(BazaPolis()->Count(), 1);
    EXPECT_EQ(bajty(), przed);

    QList<const T_WoxBaseObject*> dopisane;
    {
        // This predicate never refuses; it uses the same interception to record which objects are
        // written and in what order.
        AwariaZapisu licznik([&dopisane](const TBazaX1&, const T_WoxBaseObject& o) {
            dopisane << &o;
            return false;
        });
        EXPECT_TRUE(p->Wznow());
    }
    ASSERT_EQ(BazaPolis()->Count(), 2);
    ASSERT_EQ(dopisane.size(), 2) << "the new policy, then one version of the old one";
    EXPECT_EQ(dopisane[0], BazaPolis()->GetItem(1));
    // The renewed mark and the new number must reach the file in a single version of the old
    // policy. Two writes could be cut between them and leave one mark without the other.
    EXPECT_EQ(dopisane[1], p);
    EXPECT_TRUE(p->BylaWznowiona());
    EXPECT_EQ(p->WznowionaNumerem(), QStringLiteral("W/2"));
}

// The policies' file takes the new policy and refuses the old one's mark (a file-size limit
// that lets exactly the first append through): the renewal answers false, the user is told
// once, after a restart the file holds the one policy unrenewed, and renewing again renews once.
TEST_F(BiuroTest, WznowienieKtoregoZnacznikaPlikNiePrzyjalNieZostawiaNowejPolisy)
{
    auto* p = new TPolisa();
    p->SetNumer(QStringLiteral("W/1"));
    p->SetSprzedana(true);
    p->SetTerminOd(biuroDzien(2025, 7, 1));
    p->SetTerminDo(biuroDzien(2026, 6, 30));
    BazaPolis()->AddItem(p);
    // The GUID is kept now because the store is deleted later, and the policy must then be found
    // again without the pointer.
    const QString guid = p->sGUID();
    PolisyHooks.OknoPolisy = [](TPolisa& nowa) {
        nowa.SetNumer(QStringLiteral("W/2"));
        return true;
    };
    const QString plik = BazaPolis()->Plik();
    const QByteArray przed = BajtyPliku(plik);
    // Room for the new policy's record (as the renewal makes it), not for the old one's next.
    qint64 nowyRekord = 0;
    {
        // Builds the same policy the renewal will make and writes it to a stream just to learn its
        // size. Its number matches the one the hook sets, since a different length would spoil the
        // measurement.
        std::unique_ptr<TPolisa> wzor(p->NowaWznowiona());
        wzor->SetNumer(QStringLiteral("W/2"));
        wzor->EnsureGUID();
        TwoxX1Stream obraz;
        obraz.WriteObject(wzor.get(), true, 12, true);
        nowyRekord = obraz.Size();
    }
    const qint64 staryRekord = 2 + qint64(p->Znacznik().Length);
    ASSERT_GT(nowyRekord, 0);
    ScriptedMessages::instance().clear();
    {
        // The limit lies between the two appends. With a file of 1000 bytes, a new record of 300
        // and an old one of 280, it is 1440: the first append reaches 1300 and fits, the second
        // would need about 1580 and fails.
        LimitRozmiaruPlikow limit(przed.size() + nowyRekord + staryRekord / 2);
        // If the limit could not be set, both writes would succeed and the test would check
        // nothing of what it is meant to check.
        ASSERT_TRUE(limit.ustawiony());
        EXPECT_FALSE(p->Wznow());
    }
    QString pokazane;
    // The messages are joined into one text so that the count covers the whole renewal: a second
    // failure box for the same event would make it 2.
    for (const platform::MessageRequest& m : ScriptedMessages::instance().shown)
        pokazane += m.text + QLatin1Char('\n');
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << "the new policy was written and taken back";
    // The new policy was already in the file when the second write failed, so equal bytes mean
    // that it was removed again and that no part of the second record stayed.
    EXPECT_EQ(BajtyPliku(plik), przed);
    EXPECT_EQ(BazaPolis()->Count(), 1);

    // Deleting the store stands for a restart: the next BazaPolis() reads the file again. From
    // here the test uses the object found by GUID and no longer the old pointer.
    delete BazaX1WgNumeru(BazaPolisNumer);
    ASSERT_EQ(BazaPolis()->Count(), 1);
    auto* stara = dynamic_cast<TPolisa*>(BazaPolis()->ZnajdzWgGUID(guid));
    ASSERT_NE(stara, nullptr);
    EXPECT_FALSE(stara->BylaWznowiona());
    EXPECT_TRUE(stara->WznowionaNumerem().isEmpty());

    // The failure message from the first attempt is cleared, or the loop below would find it and
    // blame the successful renewal.
    ScriptedMessages::instance().clear();
    EXPECT_TRUE(stara->Wznow());
    for (const platform::MessageRequest& m : ScriptedMessages::instance().shown)
        EXPECT_FALSE(m.text.contains(QStringLiteral("Ostatnia zmiana nie została zapisana!"))) << m.text.toStdString();
    delete BazaX1WgNumeru(BazaPolisNumer);
    // Two policies after another reload prove that the failed attempt left no second copy of the
    // renewal behind.
    ASSERT_EQ(BazaPolis()->Count(), 2) << "one renewal";
    stara = dynamic_cast<TPolisa*>(BazaPolis()->ZnajdzWgGUID(guid));
    ASSERT_NE(stara, nullptr);
    EXPECT_TRUE(stara->BylaWznowiona());
    EXPECT_EQ(stara->WznowionaNumerem(), QStringLiteral("W/2"));
    EXPECT_THROW(stara->Wznow(), std::exception) << "a renewed policy does not renew again";
}

TEST_F(BiuroTest, RatyCoTrzyMiesiaceOdKoncaStycznia)
{
    TPolisa p;
    p.GenerujRaty(true, 4, 3, Kw("250"), biuroDzien(2026, 1, 31), true);
    ASSERT_EQ(p.Raty()->Count(), 4);
    // Dates are counted from the first date and not from the previous instalment. April shortens
    // 31 to 30, but July returns to 31; adding three months to 30 April would have given 30 July.
    const TDateTime daty[] = {biuroDzien(2026, 1, 31), biuroDzien(2026, 4, 30), biuroDzien(2026, 7, 31),
                              biuroDzien(2026, 10, 31)};
    for (int i = 0; i < 4; ++i) {
        auto* n = dynamic_cast<TNaleznosc*>(p.Raty()->GetItem(i));
        ASSERT_TRUE(n);
        EXPECT_EQ(n->Data(), daty[i]);
        EXPECT_EQ(n->Tytulem(), QStringLiteral("%1/4").arg(i + 1));
        EXPECT_EQ(n->Kwota(), Kw("250"));
        // The last argument marks just the first instalment as paid, and the other three stay
        // open.
        EXPECT_EQ(n->Zaplacona(), i == 0);
    }
    // A list that already has instalments is refused whatever the new terms are, so a second run
    // cannot double what the client owes.
    EXPECT_THROW(p.GenerujRaty(true, 2, 6, Kw("1"), biuroDzien(2026, 1, 1), false), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Już są wprowadzone składki!")));
    // commissions are never marked paid
    p.GenerujRaty(false, 2, 6, Kw("30"), biuroDzien(2026, 1, 31), true);
    ASSERT_EQ(p.Prowizje()->Count(), 2);
    EXPECT_FALSE(dynamic_cast<TNaleznosc*>(p.Prowizje()->GetItem(0))->Zaplacona());
    EXPECT_THROW(p.GenerujRaty(false, 1, 1, Kw("1"), 0, false), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Już są wprowadzone prowizje!")));
}

TEST_F(BiuroTest, ArkuszNaStronieAdresowejIZmienne)
{
    TPolisa p;
    p.SetTowarzystwo(QStringLiteral("Warta"));
    p.SetRodzaj(QStringLiteral("OC"));
    p.SetNumer(QStringLiteral("W-77"));
    p.SetDataWystawienia(biuroDzien(2026, 6, 1));
    p.SetSprzedana(true);
    p.SetWznowienie(true);
    p.SetUwagi(QStringLiteral("bez zniżek"));
    p.Klient()->SetFirma(QStringLiteral("Klient"));
    // The date is written with no leading zero for the day but with one for the month: 1-06-2026.
    const QString nazwa = QStringLiteral("Polisa Warta OC nr W-77 z dn. 1-06-2026");
    EXPECT_EQ(p.GetNazwaObiektu(), nazwa);
    const QString arkusz = p.TekstArkusza(QStringLiteral("dopisek"));
    const QStringList linie = arkusz.split(QStringLiteral("\r\n"));
    EXPECT_EQ(linie.first(), QStringLiteral("<titlefont>") + nazwa + QStringLiteral("</font><hr>"));
    EXPECT_TRUE(linie.contains(QStringLiteral("Towarzystwo i nr:|<b>Warta|<b>W-77")));
    EXPECT_TRUE(linie.contains(QStringLiteral("Sprzedana:|TAK")));
    EXPECT_TRUE(linie.contains(QStringLiteral("Anulowana:|<b>nie|<b>")));
    // After the table come an empty line, the remarks and the caller's extra text, in that order
    // and with nothing behind them.
    EXPECT_EQ(linie.mid(linie.indexOf(QStringLiteral("</table>"))),
              (QStringList{QStringLiteral("</table>"), QString(), QStringLiteral("Uwagi: bez zniżek"), QStringLiteral("dopisek")}));

    QString tytul, nadAdresem, koloOkienka, tekst, klient;
    // Stands in for the printing of the page and copies what it is given. The client's name is
    // taken during the call, and a null client is turned into an empty text.
    DokumentyOgolneHooks.StronaAdresowa = [&](const TDane* o, const QString& t, const QString&, const QString& nad,
                                              const QString& kolo, const QString& x) {
        klient = o ? o->Firma() : QString();
        tytul = t;
        nadAdresem = nad;
        koloOkienka = kolo;
        tekst = x;
        return true;
    };
    EXPECT_TRUE(p.DrukujArkusz());
    EXPECT_EQ(klient, QStringLiteral("Klient"));
    EXPECT_EQ(tytul, nazwa);
    EXPECT_EQ(nadAdresem, p.GetZnacznikText());
    EXPECT_EQ(koloOkienka, QStringLiteral("Arkusz"));
    // The printed sheet is the one built with an empty extra text, so the addition used above must
    // not reach the printer.
    EXPECT_EQ(tekst, p.TekstArkusza(QString()));

    TWoxStrings zmienne;
    p.DodajZmienneZPrefiksem(zmienne, QString());
    const QStringList z = zmienne.Lines();
    EXPECT_TRUE(z.contains(QStringLiteral("NUMER=W-77")));
    EXPECT_TRUE(z.contains(QStringLiteral("DATA=1 czerwca 2026")) || z.contains(QStringLiteral("DATA=") + DayMonthYearText(p.DataWystawienia())));
    // The count catches a variable added twice, which a plain search would miss.
    EXPECT_EQ(z.count(QStringLiteral("WZNOWIENIE=TAK")), 1);
    EXPECT_TRUE(z.contains(QStringLiteral("SPRZEDANA=TAK")));
    EXPECT_FALSE(z.contains(QStringLiteral("WYDANA=TAK")));
}

TEST_F(BiuroTest, PolisaZSzesciomaListamiWracaBajtWBajt)
{
    TPolisa p;
    p.SetNumer(QStringLiteral("Ż/1"));
    p.SetTresc(QStringLiteral("Dom z ogrodem"));
    p.Klient()->SetFirma(QStringLiteral("Właściciel"));
    p.GenerujRaty(true, 2, 6, Kw("120"), biuroDzien(2026, 1, 31), true);
    p.GenerujRaty(false, 1, 6, Kw("12"), biuroDzien(2026, 1, 31), false);
    p.Dokumenty()->Add(TDokument::CreateTekst(0, &p, QStringLiteral("Aneks"), QStringLiteral("treść"), biuroDzien(2026, 2, 1)));
    auto* s = new TMikroSkladnik(0, &p);
    s->SetStalaKwota(Kw("99.99"));
    p.Skladniki()->Add(s);
    auto* o = new TObiektPolisy(0, &p);
    o->SetNazwa(QStringLiteral("Garaż"));
    o->SetWartosc(Kw("50000"));
    p.Obiekty()->Add(o);
    auto* k = new TKontrahent(0, &p);
    k->Dane()->SetNazwisko(QStringLiteral("Współwłaściciel"));
    p.Osoby()->Add(k);
    QByteArray a = bajty(p);

    // the 201 bytes after the client are carried unchanged, whatever they hold
    TwoxStream poczatek;
    // Saving the base part and then the client to a second stream gives the position where the 201
    // bytes begin. This holds as long as SaveToStream writes those two parts first and in this
    // order.
    p.T_Polisa::SaveToStream(poczatek);
    WriteDane(poczatek, p.Klient());
    const int offset = int(poczatek.Size());
    ASSERT_LT(offset + 201, a.size());
    ASSERT_EQ(a.mid(offset, 201), QByteArray(201, '\0'));
    // Values 0 to 200 differ from one another, so a lost, moved or cleared byte shows in the
    // comparison. Values above 127 may turn negative as char but keep their bits.
    for (int i = 0; i < 201; ++i)
        a[offset + i] = char(i);

    TwoxStream s1(a);
    TPolisa kopia;
    kopia.LoadFromStream(s1);
    // The reader must end exactly at the end of the stream; stopping earlier would mean that a
    // part of the record was not read.
    EXPECT_EQ(s1.Position(), s1.Size());
    EXPECT_EQ(bajty(kopia), a);
    const TWoxList* listy[] = {kopia.Raty(), kopia.Prowizje(), kopia.Dokumenty(), kopia.Skladniki(), kopia.Obiekty(),
                               kopia.Osoby()};
    // The first list holds two instalments and the others one item each. If two lists were swapped
    // in reading, the byte comparison or the casts below would show it.
    const int ile[] = {2, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(listy[i]->Count(), ile[i]) << i;
    EXPECT_EQ(kopia.SumaPolisy(), Kw("99.99"));
    EXPECT_EQ(dynamic_cast<TObiektPolisy*>(kopia.Obiekty()->GetItem(0))->Nazwa(), QStringLiteral("Garaż"));
    EXPECT_EQ(kopia.Klient()->Firma(), QStringLiteral("Właściciel"));

    TPolisaSamochod auto_;
    auto_.SetNumerREj(QStringLiteral("WA 12345"));
    auto_.SetMarkaModel(QStringLiteral("Fiat 126p"));
    TPolisaSamochod autoKopia;
    TwoxStream s2(bajty(auto_));
    autoKopia.LoadFromStream(s2);
    EXPECT_EQ(s2.Position(), s2.Size());
    EXPECT_EQ(autoKopia.GetIndeks()->Tytul, QStringLiteral("Fiat 126p WA 12345"));
}

// ---- Complaints ----

TEST_F(BiuroTest, NowaReklamacjaStatusITryb)
{
    // A new complaint takes today's date, 15 June, and a deadline 14 days later, 29 June. It
    // starts as accepted and open.
    TReklamacja r;
    EXPECT_EQ(r.Termin(), biuroDzien(2026, 6, 29));
    EXPECT_EQ(r.Data(), biuroDzien(2026, 6, 15));
    EXPECT_TRUE(r.Przyjeto());
    EXPECT_EQ(r.Status(), QStringLiteral("otwarta"));
    EXPECT_EQ(r.Typ(), QStringLiteral("umowna"));
    EXPECT_EQ(r.Nazwa(), QStringLiteral("Zgłoszenie reklamcyjne"));
    // The status begins with open or settled, and the words for acceptance and refusal are added
    // after it. They do not exclude each other, so both can appear together.
    struct Przypadek {
        bool zalatwione, uznanie, odmowa;
        const char* status;
    } statusy[] = {
        {true, false, false, "załatwiona"},
        {false, true, false, "otwarta uznana"},
        {true, true, true, "załatwiona uznana odmowa"},
    };
    for (const auto& c : statusy) {
        r.SetZalatwione(c.zalatwione);
        r.SetUznanie(c.uznanie);
        r.SetOdmowa(c.odmowa);
        EXPECT_EQ(r.Status(), QString::fromUtf8(c.status));
    }
    r.SetKonsument(true);
    r.SetRzecznikKonsumenta(true);
    // Without a set mode the type reads umowna. Once modes are set, their words replace it and are
    // joined in a fixed order, not in the order of the setters: the guarantee is set last but one
    // and still stands first.
    EXPECT_EQ(r.Typ(), QStringLiteral("konsument + rzecznik"));
    r.SetGwarancja(true);
    r.SetRekojmia(true);
    EXPECT_EQ(r.Typ(), QStringLiteral("gwarancja rękojmia konsument + rzecznik"));
    r.SetKosztObslugi(Kw("10"));
    r.SetKosztOpinii(Kw("20"));
    r.SetKwotaZwrotuCeny(Kw("30"));
    r.SetKwotaZwrotuKosztow(Kw("40"));
    r.SetKosztZwrotuTowaru(Kw("0.5"));
    // Handling, opinion, both refunds and the return of the goods add up: 10 + 20 + 30 + 40 + 0.5
    // = 100.5.
    EXPECT_EQ(r.Koszt(), Kw("100.5"));
}

TEST_F(BiuroTest, ReklamacjaDoPozycjiFaktury)
{
    TFaktura* f = faktura(biuroDzien(2026, 5, 18));
    auto* linia = dynamic_cast<TTowar*>(f->Pozycje()->GetItem(0));
    ASSERT_TRUE(linia);
    std::unique_ptr<TReklamacja> r(TReklamacja::CreateDlaTowaru(0, nullptr, linia));
    EXPECT_EQ(r->Klient()->Firma(), QStringLiteral("Kupiec Żółkiewski"));
    EXPECT_EQ(r->DataZakupu(), biuroDzien(2026, 5, 18));
    // The value is the line's gross amount: 2 pieces at 100 net are 200, and 23 % VAT adds 46.
    EXPECT_EQ(r->Wartosc(), Kw("246"));
    EXPECT_EQ(r->Towar(), QStringLiteral("Pralka"));
    EXPECT_EQ(r->DowodZakupu(), f->GetNazwaDokumentu() + QStringLiteral(" FV/7/2026"));
    EXPECT_EQ(r->NumerFaktury(), QStringLiteral("FV/7/2026"));
    EXPECT_EQ(r->DataFaktury(), biuroDzien(2026, 5, 20));

    // without a sale date the issue date counts; a client already filled stays
    TFaktura* bezSprzedazy = faktura(0);
    TReklamacja inna;
    inna.Klient()->SetFirma(QStringLiteral("Zgłaszający"));
    inna.SetFaktura(bezSprzedazy);
    EXPECT_EQ(inna.DataZakupu(), biuroDzien(2026, 5, 20));
    EXPECT_EQ(inna.Klient()->Firma(), QStringLiteral("Zgłaszający"));

    // an invoice removed from the store no longer resolves
    // deleted from the store: its deleted version no longer counts
    f->SetUsuniety(true);
    // The number and date are looked up through the linked invoice at each call and not kept as a
    // copy, so both become empty as soon as the invoice is marked deleted.
    EXPECT_EQ(r->NumerFaktury(), QString());
    EXPECT_EQ(r->DataFaktury(), 0);
    TWoxStrings zmienne;
    r->FillPlaceholders(zmienne);
    EXPECT_FALSE(zmienne.Lines().contains(QStringLiteral("FAKTURA=TAK")));
}

TEST_F(BiuroTest, ZmienneWzorcaReklamacji)
{
    TFaktura* f = faktura(biuroDzien(2026, 5, 18));
    std::unique_ptr<TReklamacja> r(TReklamacja::CreateDlaTowaru(0, nullptr, dynamic_cast<TTowar*>(f->Pozycje()->GetItem(0))));
    r->SetNumer(QStringLiteral("ZR/3/2026"));
    r->SetTresc(QStringLiteral("Nie wiruje"));
    r->SetZadanieKlienta(QStringLiteral("naprawa"));
    r->SetRekojmia(true);
    r->SetUznanie(true);
    r->SetDataUznania(biuroDzien(2026, 6, 20));
    r->SetZwrotCeny(true);
    TWoxStrings zmienne;
    r->FillPlaceholders(zmienne);
    const QStringList z = zmienne.Lines();
    // The expression must match a whole line, so KONTRAHENT-NAZWA= does not count. The last match
    // is taken because other data placed earlier may use the same key; the complaint's own block
    // starts there.
    const int od = int(z.lastIndexOf(QRegularExpression(QStringLiteral("NAZWA=.*"))));
    ASSERT_GE(od, 0) << z.join(QLatin1Char('|')).toStdString();
    // The block is compared to its very end, so a variable added, dropped or moved within it
    // breaks the test. Dates that are not set keep their key with an empty value, so that a
    // template finds the key and prints nothing.
    const QStringList oczekiwane{
        QStringLiteral("NAZWA=Zgłoszenie reklamcyjne"), QStringLiteral("TRYB=rękojmia"), QStringLiteral("NUMER=ZR/3/2026"),
        QStringLiteral("NAGLOWEK="), QStringLiteral("DATA=15-06-2026"), QStringLiteral("TOWAR=Pralka"),
        QStringLiteral("ILOŚĆ=") + r->Ilosc(), QStringLiteral("WARTOŚĆ=") + ZlotyText(true, Kw("246")),
        QStringLiteral("DATA-ZAKUPU=18-05-2026"), QStringLiteral("DOWÓD-ZAKUPU=") + r->DowodZakupu(),
        QStringLiteral("FAKTURA=TAK"), QStringLiteral("FAKTURA-NUMER=FV/7/2026"), QStringLiteral("FAKTURA-DATA=20-05-2026"),
        QStringLiteral("DATA-PRZYJĘCIA=15-06-2026"), QStringLiteral("TREŚĆ=Nie wiruje"), QStringLiteral("TERMIN=29-06-2026"),
        QStringLiteral("TERMIN-INFO="), QStringLiteral("ŻĄDANIE=naprawa"), QStringLiteral("DATA-OPINII-RZECZOZNAWCY="),
        QStringLiteral("DATA-ZAŁATWIENIA="), QStringLiteral("UZNANIE=TAK"), QStringLiteral("DATA-UZNANIA=20-06-2026"),
        QStringLiteral("ZWROT-CENY-ZAKUPU=TAK"), QStringLiteral("KWOTA-ZWROTU-CENY=") + ZlotyText(false, Currency()),
        QStringLiteral("KWOTA-ZWROTU-KOSZTÓW=") + ZlotyText(false, Currency()), QStringLiteral("DATA-ODMOWY="),
        QStringLiteral("DATA-ZWROTU="), QStringLiteral("NUMER-PRZESYŁKI=")};
    EXPECT_EQ(z.mid(od), oczekiwane);
    EXPECT_TRUE(z.contains(QStringLiteral("KONTRAHENT-NAZWA=Kupiec Żółkiewski")));
    // The expected zero amounts above come from the same function as the real ones, so its text is
    // checked here on its own.
    EXPECT_EQ(ZlotyText(false, Currency()), QStringLiteral("0,00 zł"));

    TwoxStream s(bajty(*r));
    TReklamacja kopia;
    kopia.LoadFromStream(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(kopia.Klient()->Firma(), QStringLiteral("Kupiec Żółkiewski"));
    EXPECT_EQ(kopia.GetIndeks()->Tytul, QStringLiteral("Pralka"));
    EXPECT_EQ(kopia.GetIndeks()->Kwota, Kw("246"));
}

// ---- Consignment ----

TEST_F(BiuroTest, MarzaKomisuWgStanu)
{
    TKomis k;
    EXPECT_TRUE(k.VATmarza());
    EXPECT_EQ(k.DataPrzyjecia(), biuroDzien(2026, 6, 15));
    k.SetCena(Kw("1000"));
    k.SetDlaKomitenta(Kw("800"));
    // The margin is the price less the consignor's share: 1000 - 800 = 200.
    EXPECT_EQ(k.Marza(), Kw("200"));
    k.SetCenaObnizona(Kw("900"));
    k.SetDlaKomitentaObniozone(Kw("750"));
    // Entering reduced amounts does not change the margin until the reduction is switched on.
    // After that it is 900 - 750 = 150.
    EXPECT_EQ(k.Marza(), Kw("200"));
    k.SetObnizonoCene(true);
    EXPECT_EQ(k.Marza(), Kw("150"));
    EXPECT_EQ(k.BiezacaKwotaKomitenta(), Kw("750"));
    TKomis zwrocony;
    zwrocony.SetCena(Kw("1000"));
    zwrocony.SetDlaKomitenta(Kw("800"));
    zwrocony.OdnotujZwrot();
    // A returned item earns nothing, so its margin is zero although the price and the share are
    // still filled in.
    EXPECT_EQ(zwrocony.Marza(), Currency());
    EXPECT_EQ(zwrocony.DataZwrotu(), biuroDzien(2026, 6, 15));
    k.SetSprzedany(true);
    k.SetSprzedanoZaCene(Kw("950"));
    // Once sold, the margin uses the sale's own amounts and ignores the reduced ones. The
    // consignor's share of the sale is still empty, so the whole 950 counts; with 760 entered it
    // is 190.
    EXPECT_EQ(k.Marza(), Kw("950"));
    k.SetDlaKomitentaZeSprzedazy(Kw("760"));
    EXPECT_EQ(k.Marza(), Kw("190"));
    EXPECT_EQ(k.GetIndeks()->Kwota, Kw("190"));
}

TEST_F(BiuroTest, OdmowySprzedazyIZwrotu)
{
    // Sale and return share the two blocking states but word them differently: the message says
    // "już" when the item is already in the state that was asked for.
    struct Przypadek {
        bool sprzedany, zwrocony;
        const char* sprzedaz;
        const char* zwrot;
    } przypadki[] = {
        {true, false, "Towar był już sprzedany!", "Towar był sprzedany!"},
        {false, true, "Towar był zwrócony!", "Towar był już zwrócony!"},
    };
    for (const auto& c : przypadki) {
        TKomis k;
        k.SetSprzedany(c.sprzedany);
        k.SetZwrocony(c.zwrocony);
        EXPECT_THROW(k.SprawdzSprzedaz(), std::exception);
        EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QString::fromUtf8(c.sprzedaz)));
        EXPECT_THROW(k.SprawdzZwrot(), std::exception);
        EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QString::fromUtf8(c.zwrot)));
    }
    TKomis k;
    k.SetCena(Kw("100"));
    EXPECT_NO_THROW(k.SprawdzSprzedaz());
    EXPECT_NO_THROW(k.SprawdzZwrot());
    // the sale's own refusals, in order: buyer, procedure, price
    EXPECT_THROW(k.SprzedajNaFakture(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Najpierw uzupełnij dane nabywcy!")));
    // Each step repairs just the cause of the last refusal, so the next message shows which check
    // follows. The price is valid up to this point and is cleared later to reach the third check.
    k.NabywcaDoEdycji()->SetFirma(QStringLiteral("Nabywca"));
    EXPECT_THROW(k.SprzedajNaFakture(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Wybierz rodzaj procedury marży.")));
    k.SetMarza_Antyki(true);
    k.SetCena(Currency());
    EXPECT_THROW(k.SprzedajNaFakture(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nie ma ceny sprzedaży!")));
    EXPECT_FALSE(k.Sprzedany());
}

TEST_F(BiuroTest, SprzedazKomisuNaFaktureMarza)
{
    auto* k = new TKomis();
    k->SetNumerUmowy(QStringLiteral("KOMIS/4/2026"));
    k->SetNazwa(QStringLiteral("Komoda"));
    k->SetUwagi(QStringLiteral("dąb"));
    k->SetCena(Kw("1000"));
    k->SetDlaKomitenta(Kw("800"));
    k->SetStawkaVAT(Kw("23"));
    k->SetMarza_Uzywane(true);
    k->NabywcaDoEdycji()->SetFirma(QStringLiteral("Antykwariat Ćma"));
    BazaKomisu()->AddItem(k);
    bool zgoda = false;
    auto okno = [&zgoda](TFaktura& f) {
        f.SetNumer(QStringLiteral("FM/1/2026"));
        return zgoda;
    };
    RegulyDokumentowHooks.OknoFakturyKlasycznej = okno;
    RegulyDokumentowHooks.OknoFakturyKSEF = okno;
    const int przed = BazaFaktur()->Count();
    // Declining the window must leave the item unsold and the invoice out of the store, so the
    // same item can be sold again just below.
    EXPECT_FALSE(k->SprzedajNaFakture());
    EXPECT_FALSE(k->Sprzedany());
    EXPECT_EQ(BazaFaktur()->Count(), przed);
    zgoda = true;
    ASSERT_TRUE(k->SprzedajNaFakture());
    ASSERT_EQ(BazaFaktur()->Count(), przed + 1);
    // The count taken before the sale is also the index of the invoice added by it.
    auto* f = dynamic_cast<T_FaVATKomis*>(BazaFaktur()->GetItem(przed));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->WgCenBrutto());
    // The used-goods choice on the item must set the matching flag on the invoice and leave the
    // one for antiques clear.
    EXPECT_TRUE(f->Marza_Uzywane_3_1());
    EXPECT_FALSE(f->Marza_KolekcjeAntyki_3_3());
    EXPECT_EQ(f->DoDokumentu(), QStringLiteral("KOMIS/4/2026"));
    EXPECT_EQ(f->Nabywca()->Firma(), QStringLiteral("Antykwariat Ćma"));
    auto* t = dynamic_cast<TTowar*>(f->Pozycje()->GetItem(0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Nazwa(), QStringLiteral("Komoda"));
    EXPECT_EQ(t->OpisTowaru(), QStringLiteral("dąb"));
    EXPECT_EQ(t->CenaZakupu(), Kw("800"));
    // The invoice counts from gross prices, so the item's 1000 is already the total. Treated as a
    // net price, it would have grown by 23 %.
    EXPECT_EQ(f->Brutto(), Kw("1000"));
    EXPECT_TRUE(k->Sprzedany());
    EXPECT_EQ(k->NumerFaktury(), QStringLiteral("FM/1/2026"));
    EXPECT_EQ(k->SprzedanoZaCene(), Kw("1000"));
    EXPECT_EQ(k->DataSprzedazy(), f->DataWystawienia());
    // the margin register's list takes it
    TwoxTempList marza;
    // The list is asked for by the margin invoice's class, and the consignment invoice, which has
    // its own class, must still be found there.
    TFaktura::WczytajListe(TFaVATmarza::StaticClass(), BazaFaktur(), marza, QString(), 0, 0, QString(), 0, 0);
    EXPECT_EQ(marza.Count(), 1);
    EXPECT_EQ(marza.GetItem(0), f);
}

TEST_F(BiuroTest, KomisZapisanyZNabywcaIBez)
{
    TKomis bez;
    bez.SetNazwa(QStringLiteral("Lampa"));
    bez.Komitent()->SetFirma(QStringLiteral("Komitent"));
    TwoxStream s1(bajty(bez));
    TKomis kopia;
    // The target already has a buyer, so loading a record without one must remove him. Otherwise
    // the old buyer would stay attached to another item.
    kopia.NabywcaDoEdycji()->SetFirma(QStringLiteral("stary"));
    kopia.LoadFromStream(s1);
    EXPECT_EQ(s1.Position(), s1.Size());
    EXPECT_EQ(kopia.DaneNabywcy(), nullptr);
    // With no buyer record the name is an empty text, so a caller can show it without checking the
    // pointer first.
    EXPECT_EQ(kopia.Nabywca(), QString());
    EXPECT_EQ(kopia.Komitent()->Firma(), QStringLiteral("Komitent"));

    TKomis z;
    z.NabywcaDoEdycji()->SetFirma(QStringLiteral("Kupujący"));
    const QByteArray a = bajty(z);
    TwoxStream s2(a);
    TKomis kopia2;
    // This copy never calls NabywcaDoEdycji, so the buyer found below can come from the stream
    // alone.
    kopia2.LoadFromStream(s2);
    EXPECT_EQ(s2.Position(), s2.Size());
    ASSERT_TRUE(kopia2.DaneNabywcy());
    EXPECT_EQ(kopia2.DaneNabywcy()->Firma(), QStringLiteral("Kupujący"));
    EXPECT_TRUE(kopia2.SaDAneNabywcy());
    EXPECT_EQ(bajty(kopia2), a);
}

TEST_F(BiuroTest, WczytajKomisWgOkresuIFiltra)
{
    const char* nazwy[] = {"Szafa", "Stół", "Krzesło"};
    // The fractions are times of day around the June range: 31 May at 18:00 falls before it, 1
    // June at midnight is its first moment, and 30 June at noon is still inside because the last
    // day counts whole.
    const TDateTime daty[] = {biuroDzien(2026, 5, 31) + 0.75, biuroDzien(2026, 6, 1), biuroDzien(2026, 6, 30) + 0.5};
    for (int i = 0; i < 3; ++i) {
        auto* k = new TKomis();
        k->SetNazwa(QString::fromUtf8(nazwy[i]));
        k->SetDataPrzyjecia(daty[i]);
        BazaKomisu()->AddItem(k);
    }
    TwoxTempList lista;
    WczytajKomis(lista, QString(), biuroDzien(2026, 6, 1), biuroDzien(2026, 6, 30));
    EXPECT_EQ(lista.Count(), 2);
    // Zero dates set no limit. The lower-case filter finds the capitalised name, Polish letters
    // included, and a count of 1 shows that the list was emptied of the two items from the call
    // before.
    WczytajKomis(lista, QStringLiteral("stół"), 0, 0);
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(dynamic_cast<TKomis*>(lista.GetItem(0))->Nazwa(), QStringLiteral("Stół"));
}

// ---- The record's view in a browser ----

TEST_F(BiuroTest, WizualizacjaPokazujeBladZamiastGoRzucac)
{
    TReklamacja r;
    TWynikWizualizacji wynik;
    // The flag is raised beforehand so that the test can see it being cleared, even on the path
    // where there is no browser.
    wynik.Flaga = true;
    int przygotowan = 0;
    // no browser: nothing happens, not even the preparation
    Wizualizacja(r, nullptr, QString(), wynik, [&] { ++przygotowan; });
    EXPECT_EQ(przygotowan, 0);
    EXPECT_FALSE(wynik.Flaga);

    // a record that cannot make its PDF here: the failure goes to the browser and an error box
    // in plain Polish, without the record's class, file or GUID
    QStringList teksty, pdfy;
    TPrzegladarkaWizualizacji p;
    p.PokazTekst = [&](const QString& t) { teksty << t; };
    p.OtworzPdf = [&](const QString& f) { pdfy << f; };
    const QString plik = folder + QStringLiteral("podglad.pdf");
    ScriptedMessages::instance().clear();
    EXPECT_NO_THROW(Wizualizacja(r, &p, plik, wynik, [&] { ++przygotowan; }));
    // The counter was still 0 after the first call, so the preparation ran once and just for the
    // call that had a browser.
    EXPECT_EQ(przygotowan, 1);
    EXPECT_EQ(wynik.Plik, plik);
    EXPECT_TRUE(pdfy.isEmpty());
    // The browser gets a progress text first and the failure text after it, so the user is not
    // left looking at the progress note.
    ASSERT_EQ(teksty.size(), 2);
    EXPECT_EQ(teksty[0], QStringLiteral("Przygotowuję wizualizację..."));
    EXPECT_TRUE(teksty[1].startsWith(QStringLiteral("Nie udało się wyświetlić wizualizacji dokumentu."))) << teksty[1].toStdString();
    // Without a message the loop below would have nothing to look at and would pass, so one is
    // required first.
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    for (const auto& m : ScriptedMessages::instance().shown)
        for (const QString& wewnetrzne : {r.sGUID(), QStringLiteral("TReklamacja"), plik})
            EXPECT_FALSE(m.text.contains(wewnetrzne)) << m.text.toStdString();
}
