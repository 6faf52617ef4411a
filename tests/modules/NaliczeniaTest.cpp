// Monthly charges: number and dates from the community's days, components from the fee rates
// on the charge's date, sums that leave cancelled components out, the invoice of a charge and
// the letter with its payment QR text.
#include "WspolnotyFixture.h"
#include "AwariePlikow.h"
#include "ScriptedMessages.h"
#include "core/woxStream.h"
#include "documents/woxRegulyDokumentow.h"
#include "printing/qr/woxKodQR.h"

namespace {

// The invoice window of the test: accepts or refuses what it is shown.
class NaliczeniaOknoFaktury {
public:
    // Replaces both window hooks for the object's lifetime, after saving the previous ones. Both
    // get the same function, so it does not matter to a test which kind of invoice is opened.
    explicit NaliczeniaOknoFaktury(bool zgoda)
        : dawne_(RegulyDokumentowHooks.OknoFakturyKlasycznej), dawneKSEF_(RegulyDokumentowHooks.OknoFakturyKSEF)
    {
        // The function holds a pointer to this object, so it must not be called after the object
        // is gone; the destructor takes it out of the hooks in time. The answer is copied.
        auto okno = [this, zgoda](TFaktura& f) {
            ++otwarte;
            ostatnia = &f;
            return zgoda;
        };
        RegulyDokumentowHooks.OknoFakturyKlasycznej = okno;
        RegulyDokumentowHooks.OknoFakturyKSEF = okno;
    }
    // Runs also when an ASSERT or a skip leaves the block early, so a later test does not meet
    // this window.
    ~NaliczeniaOknoFaktury()
    {
        RegulyDokumentowHooks.OknoFakturyKlasycznej = dawne_;
        RegulyDokumentowHooks.OknoFakturyKSEF = dawneKSEF_;
    }
    int otwarte = 0;
    // The invoice shown last. It belongs to the code that opened the window and must not be used
    // once that code may have removed it.
    TFaktura* ostatnia = nullptr;

private:
    std::function<bool(TFaktura&)> dawne_, dawneKSEF_;
};

} // namespace

using NaliczeniaTest = WspolnotyTest;

TEST_F(NaliczeniaTest, NumerIDatyMiesiacaZDniWspolnoty)
{
    struct Case {
        const char* opis;
        // The community's day of charging and day of payment, where 0 stands for not set, then the
        // period of the charge.
        int dzienNaliczen, platnoscDo, rok, miesiac;
        TDateTime data, termin;
        const char* numer;
    };
    // A day the month lacks becomes its last day: the 31st gives 28 February. The payment day is
    // looked for from the charge date on, so with a charge on 15 May the 10th falls in June, while
    // with a charge on 1 May it stays in May. Days not set act as the 1st and the 10th.
    const Case przypadki[] = {
        {"maj", 1, 10, 2026, 5, dzien(2026, 5, 1), dzien(2026, 5, 10), "2026-5: maj 2026"},
        {"31. w lutym", 31, 10, 2026, 2, dzien(2026, 2, 28), dzien(2026, 3, 10), "2026-2: luty 2026"},
        {"termin przed datą", 15, 10, 2026, 5, dzien(2026, 5, 15), dzien(2026, 6, 10), "2026-5: maj 2026"},
        {"bez dni", 0, 0, 2026, 3, dzien(2026, 3, 1), dzien(2026, 3, 10), "2026-3: marzec 2026"},
    };
    TWspolnota* w = wspolnota();
    int n = 0;
    for (const Case& c : przypadki) {
        // The days must be set before the charge is made, because the factory works the dates out
        // from them.
        w->SetDzienNaliczen(c.dzienNaliczen);
        w->SetPlatnoscDo(c.platnoscDo);
        // A new premises for each row, so that a row cannot be affected by the charge of another.
        TLokal* l = lokal(w, QByteArray::number(++n).constData());
        std::unique_ptr<TNaliczenie> nal(TNaliczenie::CreateDlaLokalu(l, c.miesiac, c.rok, false));
        EXPECT_EQ(nal->Numer(), QString::fromUtf8(c.numer)) << c.opis;
        EXPECT_EQ(nal->Data(), c.data) << c.opis;
        EXPECT_EQ(nal->TerminPlatnosci(), c.termin) << c.opis;
        EXPECT_TRUE(nal->Miesieczne());
        // The period as one number, year × 100 + month: May 2026 is 202605.
        EXPECT_EQ(nal->RRMM(), c.rok * 100 + c.miesiac);
    }
    // Month and year 0 mean a charge for no period: it takes today's date and has neither number
    // nor period name.
    std::unique_ptr<TNaliczenie> bezOkresu(TNaliczenie::CreateDlaLokalu(lokal(w, "x"), 0, 0, false));
    EXPECT_EQ(bezOkresu->Data(), Date());
    EXPECT_FALSE(bezOkresu->Miesieczne());
    EXPECT_TRUE(bezOkresu->Numer().isEmpty());
    EXPECT_TRUE(bezOkresu->Okres().isEmpty());
    EXPECT_EQ(bezOkresu->NazwaDokumentu(), QStringLiteral("Karta opłat"));
}

TEST_F(NaliczeniaTest, DrugieNaliczenieMiesiacaINieaktywnyLokal)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1");
    // The charge has to be in the store, since a second one is recognised by what is stored; one
    // that was merely created would not block it.
    BazaNaliczen()->AddItem(TNaliczenie::CreateDlaLokalu(l, 5, 2026, false));
    EXPECT_THROW(TNaliczenie::CreateDlaLokalu(l, 5, 2026, false), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nie można utworzyć kolejnego naliczenia")));
    // The count is remembered because a silent cancellation can be seen just from no message being
    // added.
    const int komunikaty = int(ScriptedMessages::instance().shown.size());
    EXPECT_THROW(TNaliczenie::CreateDlaLokalu(l, 5, 2026, true), EAbort) << "a forecast is cancelled silently";
    EXPECT_EQ(ScriptedMessages::instance().shown.size(), komunikaty);
    // June is still free for this premises, so the refusal can come from nothing but its being
    // inactive.
    l->SetAktywny(false);
    EXPECT_THROW(TNaliczenie::CreateDlaLokalu(l, 6, 2026, false), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nie możesz wprowadzić naliczenia.")));
}

TEST_F(NaliczeniaTest, SkladnikiZeStawekWDniuNaliczenia)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1", "48.35");
    TStawkaOplat* pow = stawka(w, "Eksploatacja", "2.50", razyPowierzchnia);
    TStawkaOplat* styczen = stawka(w, "Opłata styczniowa", "10", razy1);
    // The rate ends inside the year so that January's and June's charges must differ.
    styczen->SetWaznaDo(dzien(2026, 1, 31));
    TStawkaOplat* smieci = stawka(w, "Śmieci", "30", razy1);
    // The rate is marked both as waste and as repair fund. The component comes out as waste, so
    // that mark takes precedence, and its 30 is counted under waste in the forecast.
    smieci->SetSmieci(true);
    smieci->SetFunduszRem(true);
    // January's charge made in June: the January rate applies
    std::unique_ptr<TNaliczenie> n(TNaliczenie::CreateDlaLokalu(l, 1, 2026, false));
    n->NaliczWgStawek();
    // The rate, its quantity and the rounding show in the first one: 2.50 × 48.35 is 120.875,
    // rounded to 120.88. With 10 and 30 the sum is 160.88.
    ASSERT_EQ(n->IleSkladnikow(), 3);
    EXPECT_EQ(n->Skladnik(0)->Jm(), QStringLiteral("m2")) << "the unit of the area rate";
    EXPECT_EQ(n->Skladnik(0)->Wartosc(), Kw("120.88"));
    EXPECT_EQ(n->Skladnik(1)->Tytulem(), QStringLiteral("Opłata styczniowa"));
    EXPECT_EQ(n->Skladnik(2)->TypSkladnika(), skSmieci);
    EXPECT_EQ(n->Suma(), Kw("160.88"));
    // June's charge: the January rate has ended
    std::unique_ptr<TNaliczenie> czerwiec(TNaliczenie::CreateDlaLokalu(l, 6, 2026, false));
    czerwiec->NaliczWgStawek();
    // The area and waste rates remain.
    EXPECT_EQ(czerwiec->IleSkladnikow(), 2);
    // the month's forecast judges the rates by that month's charge date too
    TSumyWgOplat prognoza;
    // The forecast needs no charge to exist; it must still reach the same three components and the
    // same sum as the January charge.
    l->OplatyMiesiaca(2026, 1, prognoza);
    EXPECT_EQ(prognoza.Ilosc, 3);
    EXPECT_EQ(prognoza.Razem, Kw("160.88"));
    EXPECT_EQ(prognoza.Smieci, Kw("30"));
    pow->SetWlaczona(false);
    // The same structure is filled again and gives 10 + 30 = 40, so the method starts from zero
    // instead of adding to the earlier 160.88.
    l->OplatyMiesiaca(2026, 1, prognoza);
    EXPECT_EQ(prognoza.Razem, Kw("40"));
}

TEST_F(NaliczeniaTest, WartoscSkladnikaISumyBezAnulowanych)
{
    TSkladnik s;
    s.SetStawka(Kw("2.50"));
    s.SetIlosc(Kw("45.5"));
    // A new component starts with −2 as its VAT, and such a value adds no tax: 2.50 × 45.5 stays
    // 113.75. At 8 the tax goes on top, 113.75 × 1.08 = 122.85.
    EXPECT_EQ(s._VAT(), Kw("-2"));
    EXPECT_EQ(s.Wartosc(), Kw("113.75"));
    s.Set_VAT(Kw("8"));
    EXPECT_EQ(s.Wartosc(), Kw("122.85"));

    TNaliczenie n;
    n.Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("m3"), Kw("10"), Kw("1"), QStringLiteral("Zaliczka ZW"), skZW_Zaliczka));
    auto* anulowany = TSkladnik::CreateZDanymi(QStringLiteral("m3"), Kw("5"), Kw("1"), QStringLiteral("Zaliczka CW"), skCW_Zaliczka);
    // The cancelled one is also an advance, so it would show in the sum of advances as well as in
    // the total if it were not left out.
    anulowany->SetAnulowany(true);
    n.Skladniki()->Add(anulowany);
    n.Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("szt."), Kw("7"), Kw("1"), QStringLiteral("FR"), skFunduszRemontowy));
    EXPECT_EQ(n.Suma(), Kw("17"));
    EXPECT_EQ(n.Suma_Zaliczki(), Kw("10"));
    TSumyWgOplat sumy;
    n.SumyWgOplat(sumy);
    // Components are counted under the same rule as the amounts: the cancelled one is not among
    // the 2.
    EXPECT_EQ(sumy.Ilosc, 2);
    EXPECT_EQ(sumy.Zaliczki, Kw("10"));
    EXPECT_EQ(sumy.FunduszRem, Kw("7"));
    EXPECT_EQ(sumy.Razem, n.Suma());
    // Cancelling the whole charge brings its total to zero, but the sum of advances looks at the
    // components alone and stays 10.
    n.SetAnulowane(true);
    EXPECT_EQ(n.Suma(), Currency());
    EXPECT_EQ(n.Suma_Zaliczki(), Kw("10"));

    // the kind of an older record from its flags and title
    TSkladnik stary;
    // With no kind stored, the title is what identifies waste, and capital letters make no
    // difference.
    stary.SetTytulem(QStringLiteral("WYWÓZ NIECZYSTOŚCI STAŁYCH"));
    EXPECT_EQ(stary.TypSkladnika(), skSmieci);
    // Once medium and advance flag are set they outweigh the title, which still speaks of waste.
    stary.Set_Media(media_CW);
    stary.Set_Zaliczka(true);
    EXPECT_EQ(stary.TypSkladnika(), skCW_Zaliczka);
    // Setting the kind works in the other direction too: the old flags are rewritten to agree with
    // it, here the medium becomes sewage and the advance flag is cleared.
    stary.SetTypSkladnika(skScieki_Zuzycie);
    EXPECT_EQ(stary._Media(), int(media_Scieki));
    EXPECT_FALSE(stary._Zaliczka());
}

TEST_F(NaliczeniaTest, NaliczenieZeSkladnikamiPrzezZapis)
{
    TNaliczenie n;
    n.SetNumer(QStringLiteral("2026-5: maj 2026"));
    // Differs from the month in the number on purpose: after loading, the period must come from
    // this field, December 2026, and not from the text of the number.
    n.Set_ZaMiesiacRok(202612);
    n.Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("m2"), Kw("2.5"), Kw("48.35"), QStringLiteral("Eksploatacja"), skEksploatacja));
    n.Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("os."), Kw("20"), Kw("3"), QStringLiteral("Śmieci"), skSmieci));
    TwoxStream s;
    n.SaveToStream(s);
    s.Seek(0);
    TNaliczenie kopia;
    kopia.LoadFromStream(s);
    // The components are written with the charge, so the copy has its own and can work out the
    // same values without any store.
    ASSERT_EQ(kopia.IleSkladnikow(), 2);
    EXPECT_EQ(kopia.Skladnik(1)->Jm(), QStringLiteral("os."));
    EXPECT_EQ(kopia.Skladnik(0)->Wartosc(), Kw("120.88"));
    EXPECT_EQ(kopia.Suma(), n.Suma());
    EXPECT_EQ(kopia.Okres(), QStringLiteral("grudzień 2026"));
    EXPECT_EQ(kopia.Rok(), 2026);
    EXPECT_EQ(kopia.Miesiac(), 12);
    EXPECT_EQ(s.Position(), s.Size());
    // An index outside the list raises the silent exception instead of returning null.
    EXPECT_THROW(kopia.Skladnik(5), EAbort);
}

// The communities' invoices file takes the invoice and the communities' file refuses the next
// number (an immutable file): no invoice stays and no number is used, the user is told once and
// hears of no invoice; after a restart the charge is still to invoice, and invoicing it again
// makes one invoice with the next number.
TEST_F(NaliczeniaTest, NumerOdrzuconyPrzezPlikWspolnotNieZostawiaFaktury)
{
    TWspolnota* w = wspolnota();
    w->SetWystawiacFaktury(true);
    // The inner quotes are part of the stored text and mark it as literal; they do not appear in
    // the finished number, "FV/42".
    w->SetNumerFaktury_Przed(QStringLiteral("\"FV/\""));
    w->SetOstatniNumerFaktury(41);
    TLokal* l = lokal(w, "1", "40");
    stawka(w, "Eksploatacja", "2.50", razyPowierzchnia);
    auto* n = TNaliczenie::CreateDlaLokalu(l, 6, 2026, false);
    n->NaliczWgStawek();
    // The charge must be in the store, because the restart further down can bring back only what
    // was written to its file.
    BazaNaliczen()->AddItem(n);
    auto* firma = new TUzytkownik(0, nullptr);
    BazaUzytkownikow()->AddItem(firma);
    firma->SetDomyslny(true);
    // The restart deletes the stores with their objects, so both pointers become invalid. The
    // GUIDs are copied now to find the objects again.
    const QString guidW = w->sGUID(), guidN = n->sGUID();
    // Writes the invoices store while it is still empty, so its file is there with bytes to
    // compare later.
    ASSERT_TRUE(BazaFakturWspolnot()->ZapiszPlik(true, true));
    // The order matters: index 1, the communities' file, is the one made immutable below.
    const QStringList pliki{BazaFakturWspolnot()->Plik(), BazaWspolnot()->Plik(), BazaNaliczen()->Plik()};
    QList<QByteArray> przed;
    for (const QString& plik : pliki)
        przed << BajtyPliku(plik);
    // Drops the stores from memory. ZarejestrujWspolnoty must run before they are used again, and
    // what is seen then comes from the files alone.
    const auto restart = [] {
        for (int numer : {43, 44, 45, 46, 47, 48, 49, 97})
            delete BazaX1WgNumeru(numer);
    };
    // Earlier messages are removed, so that the count of one below concerns this attempt.
    ScriptedMessages::instance().clear();
    {
        // The block limits how long the file stays immutable; the second attempt has to be able to
        // write it.
        NiezmiennyPlik niezmienny(pliki[1]);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        NaliczeniaOknoFaktury okno(true);
        // The question is answered beforehand, and the window accepts, so the refusal by the file
        // is what stops the invoice.
        ScriptedMessages::instance().answer({true});
        n->WystawFakture();
    }
    QString pokazane;
    for (const auto& m : ScriptedMessages::instance().shown)
        pokazane += m.text + QLatin1Char('\n');
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_FALSE(pokazane.contains(QStringLiteral("Wystawiłem fakturę"))) << pokazane.toStdString();
    // All three files must be byte for byte as before. That includes the invoices file, which had
    // already accepted the invoice and has to be put back.
    for (int i = 0; i < pliki.size(); ++i)
        EXPECT_EQ(BajtyPliku(pliki[i]), przed[i]) << pliki[i].toStdString();

    restart();
    ZarejestrujWspolnoty();
    EXPECT_EQ(BazaFakturWspolnot()->Count(), 0);
    // The old pointers are dangling since the restart and get new values before their next use.
    w = dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(guidW));
    n = dynamic_cast<TNaliczenie*>(BazaNaliczen()->ZnajdzWgGUID(guidN));
    ASSERT_TRUE(w && n);
    // The number was not used up, so the next invoice takes 42 and the series has no gap.
    EXPECT_EQ(w->OstatniNumerFaktury(), 41);
    EXPECT_TRUE(n->GUID_Faktury().isEmpty());
    {
        NaliczeniaOknoFaktury okno(true);
        ScriptedMessages::instance().answer({true});
        n->WystawFakture();
    }
    // A second restart, so that the invoice and the number are judged from the files and not from
    // objects still in memory.
    restart();
    ZarejestrujWspolnoty();
    ASSERT_EQ(BazaFakturWspolnot()->Count(), 1) << "one invoice";
    EXPECT_EQ(dynamic_cast<TFaktura*>(BazaFakturWspolnot()->GetItem(0))->Numer(), QStringLiteral("FV/42"));
    w = dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(guidW));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->OstatniNumerFaktury(), 42);
}

TEST_F(NaliczeniaTest, FakturaNaliczeniaNumerowanaWSeriiWspolnoty)
{
    TWspolnota* w = wspolnota();
    w->SetWystawiacFaktury(true);
    w->SetNumerFaktury_Przed(QStringLiteral("\"FV/\""));
    w->SetOstatniNumerFaktury(41);
    TLokal* l = lokal(w, "1", "40");
    stawka(w, "Eksploatacja", "2.50", razyPowierzchnia);
    stawka(w, "Woda", "12", razy1);
    auto* n = TNaliczenie::CreateDlaLokalu(l, 6, 2026, false);
    n->NaliczWgStawek();
    // Cancelled before invoicing, so the invoice has something to leave out: of area and water,
    // the area remains.
    n->Skladnik(1)->SetAnulowany(true);
    BazaNaliczen()->AddItem(n);
    auto* firma = new TUzytkownik(0, nullptr);
    BazaUzytkownikow()->AddItem(firma);
    firma->SetDomyslny(true);

    {
        // refused in the window: nothing stored, no number used
        NaliczeniaOknoFaktury okno(false);
        ScriptedMessages::instance().answer({true});
        n->WystawFakture();
        // The window did open, so the invoice was given up at the window and not at the question
        // before it.
        EXPECT_EQ(okno.otwarte, 1);
        EXPECT_EQ(BazaFakturWspolnot()->Count(), 0);
        EXPECT_EQ(w->OstatniNumerFaktury(), 41);
        EXPECT_TRUE(n->GUID_Faktury().isEmpty());
    }
    {
        // A new object, so its counter starts at zero and its answer is yes. The refused attempt
        // must have left the charge open for this one.
        NaliczeniaOknoFaktury okno(true);
        ScriptedMessages::instance().answer({true});
        n->WystawFakture();
        ASSERT_EQ(BazaFakturWspolnot()->Count(), 1);
        auto* f = dynamic_cast<TFaktura*>(BazaFakturWspolnot()->GetItem(0));
        ASSERT_NE(f, nullptr);
        // Number 41 plus one: the refusal did not consume 42.
        EXPECT_EQ(f->Numer(), QStringLiteral("FV/42"));
        EXPECT_EQ(f->GUID_Wspolnoty(), w->sGUID());
        ASSERT_EQ(f->Pozycje()->Count(), 1) << "no line for the cancelled component";
        EXPECT_EQ(f->Pozycja(0)->jm(), QStringLiteral("m2"));
        EXPECT_EQ(w->OstatniNumerFaktury(), 42);
        EXPECT_EQ(n->NumerFaktury(), QStringLiteral("FV/42"));
        // The charge keeps the invoice's GUID and number; these make it count as invoiced, and the
        // second attempt below is refused on that account.
        EXPECT_EQ(n->GUID_Faktury(), f->sGUID());
        EXPECT_EQ(w->IleFaktur(), 1);
    }
    // a second invoice names the first
    EXPECT_THROW(n->WystawFakture(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("FV/42")));

    // the stores read again keep the number
    const QString guid = w->sGUID();
    // Deleting the stores frees the community too, so its GUID was copied first and the pointer is
    // not used afterwards.
    for (int numer : {49, 97, 46})
        delete BazaX1WgNumeru(numer);
    ZarejestrujWspolnoty();
    auto* wczytana = dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(guid));
    ASSERT_NE(wczytana, nullptr);
    EXPECT_EQ(wczytana->OstatniNumerFaktury(), 42);
    // The full number is available again after reading, with the prefix taken from the stored
    // settings.
    EXPECT_EQ(wczytana->NumerOstatniejFaktury(), QStringLiteral("FV/42"));
}

TEST_F(NaliczeniaTest, FakturaTylkoGdyWspolnotaWystawia)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1", "40");
    // No window and no answer are prepared, because the refusal is expected before either would be
    // needed.
    std::unique_ptr<TNaliczenie> n(TNaliczenie::CreateDlaLokalu(l, 6, 2026, false));
    EXPECT_THROW(n->WystawFakture(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("nie ma włączonej opcji wystawiania faktur.")));
}

TEST_F(NaliczeniaTest, ListZSaldamiIKodQR)
{
    // The name is chosen for the QR field: typographic quotes, Polish letters in both cases, and
    // more than 20 characters.
    TWspolnota* w = wspolnota("Wspólnota „Ósemka” Żółta");
    TLokal* l = lokal(w, "8", "40");
    l->SetKodQR(true);
    l->SetBudynek(QStringLiteral("B1"));
    // Paid before the June charge, so it counts towards the balance at the charge's date.
    wplata(l, dzien(2026, 5, 20), "10");
    auto* n = TNaliczenie::CreateDlaLokalu(l, 6, 2026, false);
    n->Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("lok."), Kw("30"), Kw("1"), QStringLiteral("Czynsz"), skEksploatacja));
    auto* anulowany = TSkladnik::CreateZDanymi(QStringLiteral("lok."), Kw("99"), Kw("1"), QStringLiteral("Anulowany"), skInne);
    // The cancelled component stands between the other two, which makes the row numbers of the
    // letter show whether it was passed over or counted.
    anulowany->SetAnulowany(true);
    n->Skladniki()->Add(anulowany);
    n->Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("lok."), Kw("30"), Kw("1"), QStringLiteral("Fundusz"), skFunduszRemontowy));
    BazaNaliczen()->AddItem(n);
    // 30 + 30 without the cancelled 99, less the 10 already paid.
    EXPECT_EQ(n->DoZaplatyNaDzienNaliczenia(), Kw("50"));
    ASSERT_TRUE(n->QRmozliwy());
    const QStringList pola = n->TekstQR().split(QLatin1Char('|'));
    ASSERT_EQ(pola.size(), 9);
    EXPECT_EQ(pola[0], QStringLiteral("5260250274"));
    EXPECT_EQ(pola[1], QStringLiteral("PL"));
    EXPECT_EQ(pola[2], QStringLiteral("49102010260000120201234567"));
    // The amount in grosze, filled with zeros to six digits: 50.00 is 005000.
    EXPECT_EQ(pola[3], QStringLiteral("005000"));
    EXPECT_EQ(pola[4], QStringLiteral("Wspólnota semka Ż")) << "cut to 20, then the quotes and the capital Ó dropped, ó kept";
    // The title is cut to 32 characters, which here ends at the slash, so building and premises
    // number no longer fit. Together with the length check below, the comparison fixes the field
    // completely.
    EXPECT_TRUE(pola[5].startsWith(QStringLiteral("2026 6 2026-6: czerwiec 2026 - / B1 A 8").left(32)));
    EXPECT_LE(pola[5].size(), 32);

    const QString tekst = n->TekstWydruku();
    EXPECT_TRUE(tekst.contains(QStringLiteral("- wynosi 10,00 zł."))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("1|eksploatacja|Czynsz")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("3|fundusz remontowy|Fundusz"))) << "the cancelled row leaves a gap";
    EXPECT_FALSE(tekst.contains(QStringLiteral("Anulowany")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("<B>Do zapłaty 50,00 zł.</B>")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("z góry do 10 dnia danego miesiąca.")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("kod QR")));
    // The bars separate the columns of the tables in the marked-up letter; the plain version must
    // not show them.
    EXPECT_FALSE(n->TekstWydrukuBezHTML().contains(QLatin1Char('|')));

    // nothing owed: no QR text, no payment paragraph
    wplata(l, dzien(2026, 5, 21), "100");
    // Payments are now 110 against a charge of 60, so 50 is overpaid. The QR setting of the
    // premises is still on; the missing debt alone switches the code off.
    EXPECT_FALSE(n->QRmozliwy());
    EXPECT_TRUE(n->TekstQR().isEmpty());
    EXPECT_FALSE(n->TekstWydruku().contains(QStringLiteral("Do zapłaty")));
    EXPECT_TRUE(n->TekstWydruku().contains(QStringLiteral("Nadpłatę w kwocie 50,00 zł")));

    // A charge without premises has nobody to address, and both texts come back empty instead of
    // failing.
    TNaliczenie bezLokalu;
    EXPECT_TRUE(bezLokalu.TekstWydruku().isEmpty());
    EXPECT_TRUE(bezLokalu.TekstQR().isEmpty());
}
