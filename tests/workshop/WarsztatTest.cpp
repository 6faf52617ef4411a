// The repair order: totals, the stored record, the year files, the clone, the vehicle link and
// the stock movements of an order abandoned before it was stored.
#include "WarsztatFixture.h"
#include "ScriptedMessages.h"
#include "core/woxDaty.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/woxFaBazowa.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "ui/woxPS.h"
#include "ui/woxPageControl.h"
#include "ui/woxPropGrid.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QMap>

#include <cmath>

namespace {
// A vehicle as the program stored it before the owner was kept: the big-item record alone.
class PojazdBezWlasciciela : public TPojazd {
public:
    using TPojazd::TPojazd;
    // Naming T_Pojazd skips the writer of TPojazd, so nothing about the owner follows the base
    // fields in the record.
    void SaveToStream(TwoxStream& stream) const override { T_Pojazd::SaveToStream(stream); }
};

// One row of the totals table. The discount is a percentage, the amounts are text for Kw, and both
// expected totals are taken after the discount.
struct SumyZlecenia {
    const char* opis;
    bool brutto;
    const char* rabat;
    const char* netto;
    const char* sumaBrutto;
};
} // namespace

// A repair order fills its template with the order's own variables: the kind of order, the car
// as the order describes it, its parts and labour, and empty vehicle variables without a vehicle.
TEST_F(WarsztatTest, ZmiennaZleceniaDlaWzorca)
{
    // The order never enters a store, so the case has to free it itself.
    std::unique_ptr<TWarsztat> z(zlecenie());
    z->SetDataZlecenia(EncodeDateTime(2026, 6, 15));
    z->SetNrRej(QStringLiteral("WE 777"));
    // The line break has to come out as <br>: the variables are name=value lines, and a raw break
    // would cut the value in two.
    z->SetAwaria(QStringLiteral("stuki\r\nprzy hamowaniu"));
    // This one flag feeds two variables, SAMOCHÓD-NALAWECIE and LAWETA.
    z->SetNaLawecie(true);
    TCustomWoxStrings s;
    z->FillPlaceholders(s);
    // Name and value are looked up together, so a right name with a wrong value fails too. The
    // fuel level was not set and reads "nie podano"; the order has no vehicle, so MOC-SILNIKA is
    // empty, yet NUMER-REJ still shows the order's own number.
    for (const char* w : {"ODPŁATNA=TAK", "DATA-ZLECENIA=15 czerwca 2026", "SAMOCHÓD-NUMERREJ=WE 777", "SAMOCHÓD-POZIOMPALIWA=nie podano",
                          "SAMOCHÓD-NALAWECIE=TAK", "LAWETA=TAK", "AWARIA=stuki<br>przy hamowaniu", "CZĘŚCI=TAK", "CZYNNOŚCI=TAK",
                          "CZĘŚCI-TREŚĆ=Klocki hamulcowe", "CENY-NETTO=TAK", "CENY=netto", "ZAKOŃCZONE=TAK", "MOC-SILNIKA=",
                          "NUMER-REJ=WE 777"})
        EXPECT_GE(s.IndexOf(QString::fromUtf8(w)), 0) << w;
    EXPECT_EQ(s.Value(QStringLiteral("CZĘŚCI-SUMA")), MoneyNumberText(true, z->SumaCzesci()));
    EXPECT_LT(s.IndexOf(QStringLiteral("GWARANCYJNA=TAK")), 0);
    // The warranty flag and the paid kind exclude each other: once it is set, GWARANCYJNA=TAK
    // appears and ODPŁATNA=TAK must be gone.
    z->SetGwarancyjna(true);
    z->SetPoziomPaliwaProc(40);
    // A second list keeps the lines of the first fill, ODPŁATNA=TAK among them, out of the check
    // that the line is absent.
    TCustomWoxStrings s2;
    z->FillPlaceholders(s2);
    EXPECT_GE(s2.IndexOf(QStringLiteral("GWARANCYJNA=TAK")), 0);
    EXPECT_LT(s2.IndexOf(QStringLiteral("ODPŁATNA=TAK")), 0);
    EXPECT_GE(s2.IndexOf(QStringLiteral("SAMOCHÓD-POZIOMPALIWA=40%")), 0);
}

TEST_F(WarsztatTest, SumyWgCenIRabatu)
{
    const SumyZlecenia przypadki[] = {
        {"netto bez rabatu", false, "0", "20", "24.60"},
        {"netto z rabatem 10 %", false, "10", "18", "22.14"},
        {"brutto bez rabatu", true, "0", "16.26", "20"},
        {"brutto z rabatem 10 %", true, "10", "14.63", "18"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto z = std::make_unique<TWarsztat>();
        z->SetCenyBrutto(p.brutto);
        // The discount is set while the lists are still empty and must count for the lines added
        // after it.
        z->Set_RabatProcent(Kw(p.rabat));
        pozycja(*z, z->GetCzesci(), "Filtr", "1", "10");
        pozycja(*z, z->GetUslugi(), "Wymiana", "1", "10", "23", true);
        EXPECT_EQ(z->SumaNetto(), Kw(p.netto));
        EXPECT_EQ(z->SumaBrutto(), Kw(p.sumaBrutto));
    }
}

// Costs belong to the parts total and are also reported separately. Parts are 2 × 10 + 7 = 27,
// services 50 + 5 = 55, and the net total is 27 + 55 = 82; adding SumaKosztow() on top would count
// the 7 twice and give 89.
TEST_F(WarsztatTest, PozycjeKosztowLiczaSieRazISaWLiczbiePozycji)
{
    auto z = std::make_unique<TWarsztat>();
    z->SetCenyBrutto(false);
    pozycja(*z, z->GetCzesci(), "Olej", "2", "10");
    pozycja(*z, z->GetUslugi(), "Robocizna", "1", "50", "23", true);
    // a service line kept in the parts list counts as a service
    pozycja(*z, z->GetCzesci(), "Diagnostyka", "1", "5", "23", true);
    pozycja(*z, z->UtworzKoszty(), "Utylizacja", "1", "7");
    // The four positions come from three lists: two lines in the parts list, one in services and
    // one in costs. The kind follows the line's service flag, so the split is two and two.
    EXPECT_EQ(z->IlePozycji(), 4);
    EXPECT_EQ(z->IleUslug(), 2);
    EXPECT_EQ(z->IleCzesci(), 2);
    EXPECT_EQ(z->SumaCzesci(), Kw("27"));
    EXPECT_EQ(z->SumaUslug(), Kw("55"));
    EXPECT_EQ(z->SumaKosztow(), Kw("7"));
    EXPECT_EQ(z->SumaNetto(), Kw("82"));
    // A quantity of 1 is left out of the text, a larger one is put before the name. Costs follow
    // the parts, and a service kept in the parts list comes before those of the services list.
    EXPECT_EQ(z->OpisCzesci(), QStringLiteral("2× Olej, Utylizacja"));
    EXPECT_EQ(z->OpisUslug(), QStringLiteral("Diagnostyka, Robocizna"));
    // Valid indexes run from 0 to IlePozycji() - 1, here 3. One past the end and a negative index
    // both throw, so a caller gets no null to test for.
    EXPECT_THROW(z->Pozycja(4), std::exception);
    EXPECT_THROW(z->Pozycja(-1), std::exception);
    EXPECT_TRUE(z->JednaStawkaVAT());
    // One line at 8 % among lines at 23 % is enough to end the single rate.
    pozycja(*z, z->GetCzesci(), "Płyn", "1", "1", "8");
    EXPECT_FALSE(z->JednaStawkaVAT());
}

TEST_F(WarsztatTest, NoweZlecenieMaDzisiejszeDatyIKursCenZUstawien)
{
    // The setting has to be in place before the order is made, as a new order takes its price kind
    // from it.
    opcja(235, true);
    auto z = std::make_unique<TWarsztat>();
    EXPECT_TRUE(z->CenyBrutto());
    // The order date and the due date are whole days, without a time, while the report time keeps
    // the time of day. Comparing it with Now() for equality needs a clock that stands still
    // between the two calls.
    EXPECT_EQ(z->DataZlecenia(), std::floor(Date()));
    EXPECT_EQ(z->TerminWykonania(), std::floor(Date()));
    EXPECT_EQ(z->DataGodzinaZgloszenia(), Now());
    // due exactly now: neither future nor running
    z->SetTerminWykonania(Now());
    EXPECT_FALSE(z->Przyszle());
    EXPECT_FALSE(z->wToku());
}

TEST_F(WarsztatTest, ZapisIOdczytZachowujaListyStronyIObrazek)
{
    std::unique_ptr<TWarsztat> z(zlecenie());
    pozycja(*z, z->UtworzKoszty(), "Holowanie", "1", "100");
    TDane inne;
    inne.SetFirma(QStringLiteral("Ubezpieczenia Łódź S.A."));
    z->SetDaneDoFaktury(&inne);
    // The length is given outright: eight leading bytes and nine of text make 17. The bytes are
    // not plain text, so a conversion on the way through the stream would show in the comparison
    // below.
    z->SetObrazek(QByteArray("\x89PNG\r\n\x1a\n-obrazek-", 17));
    z->Set_RabatProcent(Kw("10"));
    TwoxStream s;
    z->SaveToStream(s);
    // Writing leaves the position at the end of the stream, so it has to go back to the start
    // before reading.
    s.Seek(0);
    TWarsztat w;
    w.LoadFromStream(s);
    EXPECT_EQ(w.Numer(), z->Numer());
    EXPECT_EQ(w.Klient()->Firma(), z->Klient()->Firma());
    EXPECT_EQ(w.GetDaneDoFaktury()->Firma(), QStringLiteral("Ubezpieczenia Łódź S.A."));
    // A part, a service and a cost make 3, so the lines of all three lists came back.
    EXPECT_EQ(w.IlePozycji(), 3);
    // The costs list is made on demand by UtworzKoszty(), so null is a normal answer for an order
    // without costs and callers have to allow for it. Here it must exist, since a cost was stored.
    ASSERT_NE(w.GetKoszty(), nullptr);
    // The total depends on the price kind, the discount and the lines together, so losing one of
    // them on the way would change it.
    EXPECT_EQ(w.SumaBrutto(), z->SumaBrutto());
    EXPECT_EQ(w.GetObrazek(), z->GetObrazek());

    // a picture flag without a picture and an empty costs list are not kept
    TWarsztat bez;
    bez.UtworzKoszty();
    bez.SetJestAutko(true);
    TwoxStream s2;
    bez.SaveToStream(s2);
    s2.Seek(0);
    TWarsztat w2;
    w2.LoadFromStream(s2);
    EXPECT_FALSE(w2.JestAutko());
    EXPECT_EQ(w2.GetKoszty(), nullptr);
}

TEST_F(WarsztatTest, ZlecenieZeszlegoRokuZnajdujeSieWPlikuRoku)
{
    // The main store carries a set of further files, one per tag, and the tag is the year. An
    // order placed in one of them must still be found through the same search as the current ones.
    TBazaX1* baza = BazaZlecenWarsztatowych();
    TBazaX1* rok2025 = nullptr;
    for (const auto& plik : baza->PlikiDodatkowe())
        if (plik.Tag == 2025)
            rok2025 = plik.Baza;
    // The pointer is used right below, so the case stops here if the year has no file.
    ASSERT_NE(rok2025, nullptr);
    EXPECT_TRUE(rok2025->Plik().endsWith(QStringLiteral("Warszta 2025.wox")));
    EXPECT_EQ(baza->PlikiDodatkowe().size(), 11);
    TWarsztat* stare = zlecenie("W/9/2025");
    stare->SetDataZlecenia(EncodeDateTime(2025, 11, 3));
    // Lower case on purpose: the vehicle at the end of the case has the same number in capitals.
    stare->SetNrRej(QStringLiteral("we 12345"));
    // The order goes straight into the file of 2025, so the searches below find it only if they
    // look beyond the main store.
    rok2025->AddItem(stare);
    TWarsztat* biezace = zlecenie("W/1/2026");
    // Being unfinished is what tells this order from the older one in the search for open orders
    // below.
    biezace->SetZakonczone(false);
    baza->AddItem(biezace);

    TwoxTempList l;
    EXPECT_EQ(TWarsztat::WczytajZleceniaWarsztatowe(&l, QString(), false, EncodeDateTime(2025, 1, 1),
                                                    EncodeDateTime(2025, 12, 31), nullptr, false, false), 1);
    // The search hands out the stored objects themselves, not copies, so the pointers can be
    // compared. They stay the property of the stores.
    EXPECT_EQ(l.GetItem(0), stare);
    // Dates of 0 set no limit, and the seventh argument leaves out finished orders. The same list
    // is used again and item 0 is now another order, so the search has to clear the earlier result
    // before it adds its own.
    EXPECT_EQ(TWarsztat::WczytajZleceniaWarsztatowe(&l, QString(), false, 0, 0, nullptr, true, false), 1);
    EXPECT_EQ(l.GetItem(0), biezace);
    // a word of a line name or of the client finds the order
    EXPECT_EQ(TWarsztat::WczytajZleceniaWarsztatowe(&l, QStringLiteral("klocków"), false, 0, 0, nullptr, false, false), 2);
    EXPECT_EQ(TWarsztat::WczytajZleceniaWarsztatowe(&l, QStringLiteral("Żółw"), false, 0, 0, nullptr, false, true), 1);
    // a vehicle matches an order without its GUID by the registration number, whatever the case
    TPojazd* p = pojazd("WE 12345", "");
    // The order of 2026 has no registration number and does not match; only the one from 2025
    // does, by "we 12345" against "WE 12345".
    EXPECT_EQ(TWarsztat::WczytajZleceniaWarsztatowe(&l, QString(), false, 0, 0, p, false, false), 1);
    EXPECT_EQ(l.GetItem(0), stare);
}

// The clone keeps the distance between the dates, not the dates themselves. The source runs from 1
// to 4 May, 3 days, so a clone made on 15 June is due on 18 June. What records the past of the
// source, such as completion, payment and issued documents, starts empty.
TEST_F(WarsztatTest, KlonZachowujeTerminINieNiesiePowiazan)
{
    std::unique_ptr<TWarsztat> z(zlecenie());
    z->SetDataZlecenia(EncodeDateTime(2026, 5, 1));
    z->SetTerminWykonania(EncodeDateTime(2026, 5, 4));
    z->SetWystawionoFakture(true);
    z->SetGUID_Faktury(QStringLiteral("{F}"));
    z->SetGUID_Paragonu(QStringLiteral("{P}"));
    z->Set_Zaplacone(true);
    z->SetAwaria(QStringLiteral("Stuki w zawieszeniu"));
    bool pokazaneUslugi = false, pokazaneCzesci = false;
    // The third and fifth arguments tell the dialog whether there are services and parts to offer;
    // the choices go back through the references. The lambda holds references to locals of this
    // case, so it must not be called after the case ends.
    WarsztatHooks.DialogKlonowania = [&](const QString&, bool& dane, bool pu, bool& u, bool pc, bool& c) {
        pokazaneUslugi = pu;
        pokazaneCzesci = pc;
        dane = true;
        u = true;
        c = true;
        return true;
    };
    std::unique_ptr<TWarsztat> k(TWarsztat::CreateKopia(z.get()));
    EXPECT_TRUE(pokazaneUslugi && pokazaneCzesci);
    EXPECT_EQ(k->TerminWykonania() - k->DataZlecenia(), 3);
    EXPECT_EQ(k->DataZlecenia(), std::floor(Date()));
    // The source was finished by zlecenie(), so this shows that the state is reset and not copied.
    EXPECT_FALSE(k->Zakonczone());
    EXPECT_FALSE(k->Zaplacone());
    EXPECT_FALSE(k->WystawionoFakture());
    EXPECT_TRUE(k->GUID_Faktury().isEmpty() && k->GUID_Paragonu().isEmpty());
    EXPECT_EQ(k->Awaria(), z->Awaria());
    EXPECT_EQ(k->Klient()->Firma(), z->Klient()->Firma());
    // Both lines came over because the dialog answered yes for services and for parts.
    EXPECT_EQ(k->IlePozycji(), 2);

    WarsztatHooks.DialogKlonowania = [](const QString&, bool&, bool, bool&, bool, bool&) { return false; };
    // A refused dialog ends in EAbort and not in a null pointer, so code that calls CreateKopia
    // has to let the exception pass or catch it.
    EXPECT_THROW(TWarsztat::CreateKopia(z.get()), EAbort);
}

TEST_F(WarsztatTest, PojazdDajeDaneZleceniuIFakturze)
{
    TPojazd* p = pojazd();
    // The owner is filled in before the vehicle is given to the order, because that step makes the
    // owner its client.
    p->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    auto* z = new TWarsztat();
    z->SetPojazd(p);
    EXPECT_EQ(z->NrRej(), QStringLiteral("WE 12345"));
    EXPECT_EQ(z->StanLicznika(), 120000);
    EXPECT_EQ(z->Klient()->Firma(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(z->OpisPojazdu(), QStringLiteral("Volkswagen Golf 2019"));
    // The store takes the order over, which is why z is a raw pointer. The vehicle counts its
    // orders from the store, so the order has to be there first.
    BazaZlecenWarsztatowych()->AddItem(z);
    EXPECT_EQ(p->IleZlecen(), 1);

    // an invoice made from the order shows its vehicle, in the classic editor too ("Umowa")
    auto f = nowy();
    // The invoice gets nothing but the order's GUID. Its vehicle description has to be reached in
    // two steps, from the invoice to the stored order and from there to the vehicle.
    f->SetGUID_Zlecenia(z->sGUID());
    EXPECT_EQ(f->OpisPojazdu(), QStringLiteral("Volkswagen Golf 2019"));
    TeFakturaKlasyczna okno;
    okno.Ustaw(f.get());
    okno.show();
    okno.pcF->setCurrentWidget(okno.tsUmowa);
    // Rows are gathered by their display name, so their order on the page does not matter.
    // QMap::value gives an empty string for a missing row, which then fails the comparison without
    // a crash.
    QMap<QString, QString> wiersze;
    for (int i = 0; i < okno.umowa->Count(); ++i)
        wiersze[okno.umowa->GetPS(i)->DisplayName()] = okno.umowa->GetPS(i)->GetValueText();
    EXPECT_EQ(wiersze.value(QStringLiteral("- pojazd")), QStringLiteral("WE 12345"));
    EXPECT_EQ(wiersze.value(QStringLiteral("- opis")), QStringLiteral("Volkswagen Golf 2019"));
}

// The owner typed in the vehicle window (name, NIP, address, phone) is part of the vehicle's
// record: it comes back from a fresh store, and a repair order made later for the reloaded
// vehicle gets it as its client. A vehicle stored before the owner was kept reads with an empty
// owner and leaves the record after it intact.
TEST_F(WarsztatTest, WlascicielPojazduZostajeWZapisieIWNowymZleceniu)
{
    auto* p = new TPojazd();
    p->SetNumerRej(QStringLiteral("EL 4711K"));
    p->SetVIN(QStringLiteral("WVWZZZ1JZXW000001"));
    p->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    p->Dane()->SetNIP(QStringLiteral("7740001454"));
    p->Dane()->SetAdres(QStringLiteral("Łąkowa 5"));
    p->Dane()->SetKod(QStringLiteral("82-300"));
    p->Dane()->SetMiasto(QStringLiteral("Elbląg"));
    p->Dane()->Settelefon(QStringLiteral("55 232 11 00"));
    BazaPojazdow()->AddItem(p);
    // The GUID is taken while p still exists; the next line destroys the store and the vehicle
    // with it.
    const QString guid = p->sGUID();
    // With the store gone nothing of the vehicle is left in memory, so the search below has to
    // read it from the file. Without this step the case would only see the object it has just
    // filled.
    delete BazaX1WgNumeru(BazaPojazdowNumer);

    TPojazd* ponownie = TPojazd::ZnajdzPojazd(guid);
    ASSERT_NE(ponownie, nullptr);
    const struct {
        const char* pole;
        QString wartosc, oczekiwana;
    } pola[] = {
        {"nazwa", ponownie->Dane()->Firma(), QStringLiteral("Jan Kowalski")},
        {"NIP", ponownie->Dane()->NIP(), QStringLiteral("7740001454")},
        {"adres", ponownie->Dane()->Adres(), QStringLiteral("Łąkowa 5")},
        {"kod", ponownie->Dane()->Kod(), QStringLiteral("82-300")},
        {"miasto", ponownie->Dane()->Miasto(), QStringLiteral("Elbląg")},
        {"telefon", ponownie->Dane()->telefon(), QStringLiteral("55 232 11 00")},
        {"numer", ponownie->NumerRej(), QStringLiteral("EL 4711K")},
        {"VIN", ponownie->VIN(), QStringLiteral("WVWZZZ1JZXW000001")},
    };
    // The field name goes into the failure text, since the loop runs the same check for all the
    // fields.
    for (const auto& c : pola)
        EXPECT_EQ(c.wartosc, c.oczekiwana) << c.pole;
    std::unique_ptr<TWarsztat> z(TWarsztat::CreateDlaPojazdu(ponownie));
    EXPECT_EQ(z->Klient()->Firma(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(z->Klient()->NIP(), QStringLiteral("7740001454"));

    // an older record without the owner, then a record of today, in one stream
    PojazdBezWlasciciela stary;
    stary.SetNumerRej(QStringLiteral("WE 1"));
    // The owner is filled in so that an empty one after reading can come only from the record, not
    // from a vehicle that never had an owner.
    stary.Dane()->SetFirma(QStringLiteral("nie zapisany"));
    TPojazd nowy;
    nowy.SetNumerRej(QStringLiteral("WE 2"));
    nowy.Dane()->SetFirma(QStringLiteral("Anna Nowak"));
    TwoxStream s;
    // The older record goes first on purpose. A reader that looked for the owner past the end of
    // that record would take bytes of the next one, and the second vehicle would come back
    // damaged.
    ASSERT_TRUE(s.WriteObject(&stary, true, 12, true));
    ASSERT_TRUE(s.WriteObject(&nowy, true, 12, true));
    s.Seek(0);
    auto pierwszy = s.ReadObject(nullptr);
    auto drugi = s.ReadObject(nullptr);
    auto* p1 = dynamic_cast<TPojazd*>(pierwszy.get());
    auto* p2 = dynamic_cast<TPojazd*>(drugi.get());
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->NumerRej(), QStringLiteral("WE 1"));
    EXPECT_TRUE(p1->Dane()->Firma().isEmpty());
    EXPECT_EQ(p2->NumerRej(), QStringLiteral("WE 2"));
    EXPECT_EQ(p2->Dane()->Firma(), QStringLiteral("Anna Nowak"));
    // The position has to be exactly at the end: a shorter read would leave bytes behind even if
    // the fields checked above were right.
    EXPECT_EQ(s.Position(), s.Size());
}

// The meter of a vehicle only goes up. A reading of 110000 against 120000 changes neither the
// value nor its date, while 125500 replaces both.
TEST_F(WarsztatTest, LicznikZleceniaPodnosiStanPojazdu)
{
    TPojazd* p = pojazd();
    auto z = std::unique_ptr<TWarsztat>(TWarsztat::CreateDlaPojazdu(p));
    // The date stored with a new reading is that of the order, 10 June, and not the current day,
    // 15 June; the two differ here so that they can't be confused.
    z->SetDataZlecenia(EncodeDateTime(2026, 6, 10));
    z->SetStanLicznika(110000);
    z->PrzeniesLicznikDoPojazdu();
    EXPECT_EQ(p->StanLicznika(), 120000);
    // The date is still 0, meaning none: a refused reading must not leave a date beside the old
    // value.
    EXPECT_EQ(p->StanLicznikaData(), 0);
    z->SetStanLicznika(125500);
    z->PrzeniesLicznikDoPojazdu();
    EXPECT_EQ(p->StanLicznika(), 125500);
    EXPECT_EQ(p->StanLicznikaData(), EncodeDateTime(2026, 6, 10));
}

TEST_F(WarsztatTest, OpisyPojazdu)
{
    TPojazd p;
    p.SetNumerRej(QStringLiteral("WE 12345"));
    p.SetDataRejestracji(EncodeDateTime(2019, 3, 1));
    // LPG is an addition to the main fuel, so both flags may be set and the text joins them.
    p.SetDiesel(true);
    p.SetLPG(true);
    p.SetMocSilnikaKW(110);
    p.SetCiezarowy(true);
    p.SetOsobowy(true);
    EXPECT_EQ(p.Paliwo(), QStringLiteral("diesel LPG"));
    EXPECT_EQ(p.Rodzaj(), QStringLiteral("ciężarowy, osobowy"));
    // Horsepower is derived from the kilowatts and rounded: 110 kW × 1.36 = 149.6, shown as 150
    // KM.
    EXPECT_EQ(p.OpisSilnika(), QStringLiteral("diesel LPG · 110 kW · 150 KM"));
    // The registration text drops the space inside the number, so "WE 12345" is shown as
    // "WE12345".
    EXPECT_TRUE(p.OpisRejestracji().startsWith(QStringLiteral("WE12345 ")));
    EXPECT_TRUE(p.OpisRejestracji().endsWith(QStringLiteral("· ") + DateTimeText(0, EncodeDateTime(2019, 3, 1))));
    // No gearbox was set, so a vehicle without that information is described as manual.
    EXPECT_EQ(p.Skrzynia(), QStringLiteral("manualna"));
    TCustomWoxStrings pola;
    p.FillPlaceholders(pola);
    EXPECT_GE(pola.IndexOf(QStringLiteral("PALIWO=diesel")), 0);
    EXPECT_GE(pola.IndexOf(QStringLiteral("DIESEL=TAK")), 0);
    EXPECT_LT(pola.IndexOf(QStringLiteral("BENZYNA=TAK")), 0);
    p.SetDiesel(false);
    p.SetBenzyna(true);
    // A new list again, as the first one still holds the diesel line.
    TCustomWoxStrings pola2;
    p.FillPlaceholders(pola2);
    EXPECT_GE(pola2.IndexOf(QStringLiteral("PALIWO=benzyna")), 0);
}

// The vehicle print's variables: every line the template may use, in a full vehicle and an empty one.
TEST_F(WarsztatTest, WydrukPojazduMaKazdaZmienna)
{
    TPojazd p;
    p.SetNumerRej(QStringLiteral("WE 12345"));
    p.SetMarka(QStringLiteral("Skoda"));
    p.SetModel(QStringLiteral("Octavia"));
    p.SetNadwozie(QStringLiteral("kombi"));
    p.SetTyp(QStringLiteral("5d"));
    p.SetWariant(QStringLiteral("RS"));
    p.SetVIN(QStringLiteral("TMBJJ7NE1J0123456"));
    p.SetSilnik(QStringLiteral("2.0 TDI"));
    p.SetUwagi(QStringLiteral("klient czeka"));
    // The attachment goes out under another name, as the variable FOTKA.
    p.SetZalaczniki(QStringLiteral("foto.jpg"));
    p.SetOpisUszkodzen(QStringLiteral("rysa na drzwiach"));
    p.SetDataRejestracji(EncodeDateTime(2019, 3, 1));
    p.SetBadanieTechdo(EncodeDateTime(2027, 3, 1));
    p.SetUbezpieczenieDo(EncodeDateTime(2027, 2, 1));
    p.SetStanLicznikaData(EncodeDateTime(2026, 5, 2));
    p.SetOstatniPrzeglad(EncodeDateTime(2026, 4, 3));
    p.SetPrzegladDo(EncodeDateTime(2027, 4, 3));
    // One capacity fills three variables: in ccm, in litres and a plain one that repeats the ccm
    // form. The engine power below works the same way, with the plain variable repeating the
    // kilowatts.
    p.SetPojemnoscSilnika(1968);
    p.SetIleOsob(5);
    p.SetLadownoscKg(550);
    p.SetStanLicznika(123456);
    p.SetPrzegladyCoMcy(12);
    p.SetPrzegladyCoKM(30000);
    p.SetRokProdukcji(2018);
    p.SetMocSilnikaKW(110);
    p.SetCiezarowy(true);
    p.SetMotocykl(true);
    p.SetArchiwalny(true);
    p.SetDiesel(true);
    p.Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    TCustomWoxStrings pola;
    p.FillPlaceholders(pola);
    // Expected dates go through DateTimeText, as in the other cases, so the table holds dates and
    // not a fixed spelling of them.
    const auto d = [](int r, int m, int dz) { return DateTimeText(0, EncodeDateTime(r, m, dz)); };
    const std::vector<std::pair<QString, QString>> pelny = {
        {"CIĘŻAROWY", "TAK"}, {"MOTOCYKL", "TAK"}, {"ARCHIWALNY", "TAK"}, {"DIESEL", "TAK"},
        {"PALIWO", "diesel"}, {"NUMER-REJ", "WE 12345"}, {"MARKA", "Skoda"}, {"MODEL", "Octavia"},
        {"NADWOZIE", "kombi"}, {"TYP", "5d"}, {"WARIANT", "RS"}, {"VIN", "TMBJJ7NE1J0123456"},
        {"SILNIK", "2.0 TDI"}, {"UWAGI", "klient czeka"}, {"FOTKA", "foto.jpg"},
        {"DATA-REJESTRACJI", d(2019, 3, 1)}, {"BADANIE-DO", d(2027, 3, 1)}, {"UBEZPIECZENIE-DO", d(2027, 2, 1)},
        {"POJEMNOŚĆ-CCM", "1968 ccm"}, {"POJEMNOŚĆ-LITRY", LitresText(1968)}, {"POJEMNOŚĆ", "1968 ccm"},
        {"ILE-OSÓB", "5"}, {"ŁADOWNOŚĆ", "550"}, {"STAN-LICZNIKA", "123456"},
        {"STAN-LICZNIKA-DATA", d(2026, 5, 2)}, {"OSTATNI-PRZEGLĄD", d(2026, 4, 3)}, {"PRZEGLĄD-DO", d(2027, 4, 3)},
        {"PRZEGLĄDY-CO-MCY", "12"}, {"PRZEGLĄDY-CO-KM", "30000"}, {"ROK-PRODUKCJI", "2018"},
        {"MOC-SILNIKA-KW", "110 kW"}, {"MOC-SILNIKA-KM", "150 KM"}, {"MOC-SILNIKA", "110 kW"},
        {"OPIS-USZKODZEN", "rysa na drzwiach"},
    };
    for (const auto& [nazwa, wartosc] : pelny)
        EXPECT_GE(pola.IndexOf(nazwa + QLatin1Char('=') + wartosc), 0) << nazwa.toStdString();
    // The owner's data is checked in the whole text, without tying it to a variable name.
    EXPECT_TRUE(pola.Text().contains(QStringLiteral("Jan Kowalski")));

    // numbers of 0 print as nothing, the "TAK" lines are left out
    TPojazd pusty;
    TCustomWoxStrings zero;
    pusty.FillPlaceholders(zero);
    // An empty value still needs its line, so that a template using the variable gets an empty
    // text for it. This holds for the fuel, the date and the damage description as well as for the
    // numbers.
    for (const char* nazwa : {"POJEMNOŚĆ-CCM", "POJEMNOŚĆ-LITRY", "ILE-OSÓB", "ŁADOWNOŚĆ", "STAN-LICZNIKA",
                              "PRZEGLĄDY-CO-MCY", "PRZEGLĄDY-CO-KM", "ROK-PRODUKCJI", "MOC-SILNIKA-KW",
                              "MOC-SILNIKA-KM", "MOC-SILNIKA", "PALIWO", "PRZEGLĄD-DO", "OPIS-USZKODZEN"})
        EXPECT_GE(zero.IndexOf(QString::fromUtf8(nazwa) + QLatin1Char('=')), 0) << nazwa;
    for (const char* nazwa : {"CIĘŻAROWY=TAK", "MOTOCYKL=TAK", "ARCHIWALNY=TAK", "DIESEL=TAK", "BENZYNA=TAK"})
        EXPECT_LT(zero.IndexOf(QString::fromUtf8(nazwa)), 0) << nazwa;
}

TEST_F(WarsztatTest, PorzuconeNoweZlecenieUsuwaSwojeRuchyMagazynowe)
{
    // A movement is tied to its order by the GUID alone, and the store takes it over. The order
    // itself holds no pointer to it.
    auto ruch = [](TWarsztat& z, const char* ilosc) {
        auto* r = new TRuch();
        r->SetGUID_Dokumentu(z.sGUID());
        r->SetIlosc(Kw(ilosc));
        BazaRuchow()->AddItem(r);
        return r;
    };
    // an order never stored, with a part from the warehouse: its movements go with it
    auto* porzucone = zlecenie("W/7/2026");
    // Item 0 is the brake pads from zlecenie(). A part with a warehouse GUID is what makes the
    // order look for movements when it is destroyed; the last order of this case has none and
    // leaves its movement in place.
    dynamic_cast<TTowar*>(porzucone->GetCzesci()->GetItem(0))->SetGUID_Magazynu(QStringLiteral("{MAGAZYN}"));
    TRuch* r1 = ruch(*porzucone, "-2");
    TRuch* r2 = ruch(*porzucone, "-1");
    auto* zapisane = zlecenie("W/8/2026");
    dynamic_cast<TTowar*>(zapisane->GetCzesci()->GetItem(0))->SetGUID_Magazynu(QStringLiteral("{MAGAZYN}"));
    // This movement sits in the same store under another order's GUID, so it shows that the
    // removal picks by order and does not sweep the store.
    TRuch* r3 = ruch(*zapisane, "-4");
    BazaZlecenWarsztatowych()->AddItem(zapisane);
    EXPECT_EQ(porzucone->IleRuchow(), 2);
    // Messages from the preparation are dropped, so what is counted below comes from the deletion
    // alone.
    ScriptedMessages::instance().clear();
    // The clean-up happens in the destructor of the order. The movements are marked as deleted and
    // not freed, which is why r1 and r2 can still be asked about it afterwards.
    delete porzucone;
    EXPECT_TRUE(r1->GetUsuniety());
    EXPECT_TRUE(r2->GetUsuniety());
    // one report for the order, no box per movement (the test stores have no SQL mirror to warn of)
    QStringList pokazane;
    for (const auto& m : ScriptedMessages::instance().shown)
        if (!m.text.startsWith(QStringLiteral("Baza SQL nie jest aktywna.")))
            pokazane << m.text;
    // The count is asserted, because last() on an empty list is not allowed.
    ASSERT_EQ(pokazane.size(), 1) << pokazane.join(QStringLiteral("\n---\n")).toStdString();
    const QString tekst = pokazane.last();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zlecenie W/7/2026 zostało anulowane."))) << tekst.toStdString();
    // The number in brackets is the count of removed movements, r1 and r2, and not their quantity,
    // which would be 3.
    EXPECT_TRUE(tekst.contains(QStringLiteral("Usunąłem powiązane ruchy magazynowe. (2)"))) << tekst.toStdString();
    // a stored order and an unsaved one without warehouse parts leave movements alone
    EXPECT_FALSE(r3->GetUsuniety());
    auto* bezMagazynu = zlecenie("W/9/2026");
    TRuch* r4 = ruch(*bezMagazynu, "-1");
    delete bezMagazynu;
    EXPECT_FALSE(r4->GetUsuniety());
    // The report about W/7/2026 is still in the list, so last() has something to return; a report
    // about this order would have come after it.
    EXPECT_FALSE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("W/9/2026")));
}
