// A sole trader's December on the revenue-and-expense book (tax scale, VAT monthly), run through
// the program's own start: an invoice with a discount, an EUR invoice for services in the EU
// without Polish VAT, a correction, a car cost with half the VAT deducted and an exempt
// insurance cost; then the VAT month with its JPK_V7M and the book, each to the grosz.
#include "MiesiacKsiegowegoFixture.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxLiczby.h"
#include "core/woxVAT.h"
#include "core/woxXML.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxKorektyFaktur.h"
#include "platform/Clock.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "registers/woxdef_Waluty.h"
#include "sales/ui/TeKoszt.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxEdytorZakupu.h"
#include "sales/woxKorektaKSEF.h"
#include "sales/woxWysylkaKSEF.h"
#include "shell/woxTozsamosc.h"
#include "staff/woxSrodekTrwaly.h"
#include "shell/woxTozsamosci.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxKandydaciVAT.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxZasysanieVAT.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QTime>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>
#include <memory>

namespace {

// Turns whole grosze into a Currency with integer arithmetic only, so no rounding comes in: 20000
// becomes 200.00. This holds as long as Currency::Scale is a multiple of 100.
Currency kwotaZl(qint64 grosze) { return Currency::fromUnits(grosze * (Currency::Scale / 100)); }

// A line as typed into the editor: quantity, net price in grosze (or euro cents), the VAT field
// as the user types it and the discount percent.
struct TLiniaDokumentu {
    // The fields are filled by position in braced lists, so their order matters. The last three
    // have defaults, and a sales line usually stops after the rate or the discount.
    const char* nazwa;
    qint64 ilosc;
    qint64 cena;
    const char* stawka;   // "23", "8", "np II", "zw"
    int rabat = 0;
    bool usluga = true;
    // Read only when the line goes into a purchase document; on a sales invoice it has no effect.
    TKsiegowanieZakupu zakup = kzZwyklyZakup;
};

// Builds one line from the typed values and adds it to the document. It serves sales invoices and
// costs alike and asks the document itself which it is, so a caller passes no flag.
void dopiszLinie(TFaktura& f, const TLiniaDokumentu& l)
{
    auto* t = new TTowar(0, &f);
    t->SetNazwa(QString::fromUtf8(l.nazwa));
    t->Setjm(QStringLiteral("szt."));
    t->SetIlosc(Currency::fromInt(l.ilosc));
    t->SetCena(kwotaZl(l.cena));
    const QString stawka = QString::fromUtf8(l.stawka);
    t->SetStawkaVAT(VatRateFromText(stawka, Currency::fromInt(23)));
    // a code of its own ("np II", "zw") is the line's KSeF rate as well
    if (!IsMoneyTextSafe(stawka))
        t->SetIdStawkiKSEF(stawka);
    // A zero discount is not written at all, so the line keeps whatever a new TTowar starts with.
    if (l.rabat)
        t->SetRabatProcent(Currency::fromInt(l.rabat));
    t->SetUsluga(l.usluga);
    // Purchase lines also need their way of booking, their place in the V7 purchase part and their
    // kind of expense in the book. Sales lines must not get them.
    if (f.GetDokSprzedazy() == false) {
        t->SetKsiegowanieZakupu(l.zakup);
        t->SetV7(v7_nabycie_pozostale);
        t->SetRodzajKsiazka(rkPozostaleWydatki);
    }
    // The line is added only once all its fields are set. It was created with the document as its
    // parent and is not deleted here.
    f.DodajPozycje(t);
}

// The sums of a JPK_V7 file: the rows' K_ fields summed over sale and purchase rows, and the
// declaration's P_ fields.
struct TPlikJPK {
    // Sums in grosze by field name; a field seen for the first time starts from 0. The P_ values
    // below stay as text, just as they stand in the file.
    QMap<QString, qint64> k;
    QMap<QString, QString> p;
    int sprzedaz = 0, zakupy = 0;
    bool osobaFizyczna = false;
};

// Reads a decimal text as grosze without going through floating point. The fraction is padded or
// cut to two digits: "15.2" gives 15 * 100 + 20 = 1520, and "437" with no fraction gives 43700.
// The minus is taken off first and applied to the whole at the end; otherwise "-0.50" would lose
// its sign, because its whole part is 0.
qint64 groszePola(const QString& t)
{
    const QString s = t.trimmed();
    const bool minus = s.startsWith(u'-');
    const QStringList c = s.mid(minus ? 1 : 0).split(u'.');
    const qint64 g = c.value(0).toLongLong() * 100 + c.value(1).leftJustified(2, u'0').left(2).toLongLong();
    return minus ? -g : g;
}

// Walks the XML once and keeps one piece of state, whether it is inside a sale or purchase row. K_
// fields count only inside a row and P_ fields only outside one, so the control totals and the
// declaration do not mix with the rows.
TPlikJPK czytajPlikJPK(const QString& xml)
{
    TPlikJPK s;
    QXmlStreamReader r(xml);
    bool wWierszu = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString n = r.name().toString();
            if (n == QStringLiteral("SprzedazWiersz") || n == QStringLiteral("ZakupWiersz")) {
                wWierszu = true;
                ++(n == QStringLiteral("SprzedazWiersz") ? s.sprzedaz : s.zakupy);
            } else if (wWierszu && n.startsWith(QStringLiteral("K_"))) {
                // Adding rather than assigning lets a correction's negative row lower the total.
                // readElementText() also consumes the closing tag, so the loop goes on with the
                // next element.
                s.k[n] += groszePola(r.readElementText());
            } else if (!wWierszu && n.startsWith(QStringLiteral("P_"))) {
                s.p[n] = r.readElementText();
            } else if (n == QStringLiteral("OsobaFizyczna")) {
                // Only the presence of the element counts; its contents are read by the same loop.
                s.osobaFizyczna = true;
            }
        } else if (r.isEndElement() && (r.name() == QStringLiteral("SprzedazWiersz") || r.name() == QStringLiteral("ZakupWiersz"))) {
            // Without this reset, P_ fields that follow a row would be taken for row content and
            // skipped.
            wWierszu = false;
        }
    }
    return s;
}

} // namespace

// Adds to the bookkeeping fixture the steps a user takes to issue, save and enter documents. The
// helpers move the clock and register answers to questions, both of which outlast the call, so the
// order in which the test calls them is part of the scenario.
class MiesiacJednoosobowej : public MiesiacKsiegowego {
protected:
    // The same name goes into the company's data, creates the identity and then starts the program
    // on it, so it is kept in one place.
    const QString firma = QStringLiteral("Jan Nowak Usługi Informatyczne");

    // Prepares an invoice but does not save it, so that the test can still change it, as it does
    // with the currency of the EUR invoice. The clock is moved first because the issue date, the
    // sale date and the payment term are all taken from Date(): an invoice of 3 December falls due
    // on the 17th.
    TFaktura* faktura(TKontrahent* nabywca, std::initializer_list<TLiniaDokumentu> linie, int dzien)
    {
        ustawCzas(dzien, 12);
        // the invoice list's "Nowa faktura KSEF" and what its editor gathers
        auto* f = new TFaktura();
        f->SetMaBycKSEF(true);
        f->SetDataWystawienia(Date());
        f->SetDataSprzedazy(Date());
        f->Nabywca()->CopyFrom(nabywca->Dane());
        // Besides the buyer's data, the invoice carries the GUID of the counterparty's own record.
        f->SetGUID_Kontrahenta(nabywca->sGUID());
        f->SetFormaPlatnosci(QStringLiteral("przelew"));
        f->SetTerminPlatnosci(Date() + 14);
        for (const TLiniaDokumentu& l : linie)
            dopiszLinie(*f, l);
        f->Changed();
        return f;
    }

    // The invoice is finished first and stored second; if finishing fails, && stops there and
    // nothing is added to the invoice base.
    static bool zapisz(TFaktura* f) { return ZakonczFaktureKSEF(*f, true) && BazaFaktur()->AddEdited(f, true); }

    // "Nowy koszt" of the costs list: the cost window filled and closed with "Gotowe", then the
    // list stores it.
    TFaKosztowa* koszt(const QString& numerObcy, const QString& dostawca, const QString& nip, TLiniaDokumentu linia, int dzien,
                       int dzienWplywu, const QString& guidSrodka = QString())
    {
        // The clock stands on the day the document arrives, not on the day it was issued: the car
        // repair is dated the 4th and entered on the 9th.
        ustawCzas(dzienWplywu, 12);
        // The answer has to be registered before "Gotowe" is clicked, as there is no user to give
        // it.
        odpowiedzi.reguly << qMakePair(QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę kosztową?"), true);
        // The unique_ptr frees the cost on both failure paths below.
        auto k = std::make_unique<TFaKosztowa>();
        k->SetNrObcegoDokumentu(numerObcy);
        k->SetDataWystawienia(EncodeDateTime(2026, 12, dzien));
        k->SetDataSprzedazy(EncodeDateTime(2026, 12, dzien));
        k->SetDataOryginalnejFaktury(EncodeDateTime(2026, 12, dzien));
        k->SetDataWplywu(EncodeDateTime(2026, 12, dzienWplywu));
        k->Nabywca()->SetFirma(dostawca);
        k->Nabywca()->SetNIP(nip);
        k->Nabywca()->SetKraj(QStringLiteral("PL"));
        k->SetFormaPlatnosci(QStringLiteral("przelew"));
        // The way of booking is set on the document here and again on its line by dopiszLinie,
        // from the same value, so the two agree.
        k->SetKsiegowanieZakupu(linia.zakup);
        // Needed for the car, whose cost refers to a fixed asset; other costs use the default
        // argument.
        k->SetGUID_SrodkaTrwalegoKosztu(guidSrodka);
        dopiszLinie(*k, linia);
        k->Changed();
        {
            // The window works on the document through a plain pointer. The enclosing block
            // destroys the window before the document is stored and possibly handed on.
            TeKoszt okno;
            okno.Ustaw(k.get());
            okno.show();
            okno.FormShow();
            okno.bGotoweClick();
            // ADD_FAILURE with a null return stands in for ASSERT_, which can only be used in
            // functions returning void. The caller's ASSERT_NE on the pointer then ends the test.
            if (okno.result() != QDialog::Accepted) {
                ADD_FAILURE() << "the cost window did not close: " << komunikaty().toStdString();
                return nullptr;
            }
        }
        if (!BazaKosztow()->AddEdited(k.get(), true)) {
            ADD_FAILURE() << komunikaty().toStdString();
            return nullptr;
        }
        // Ownership is given up only after the base has accepted the cost; the raw pointer is
        // returned for the later checks.
        return k.release();
    }
};

// One continuous scenario: each block relies on what the earlier ones saved, so blocks cannot be
// reordered or run alone. ASSERT_ guards the pointers and saves that later steps depend on, while
// the figures use EXPECT_, so one run reports every amount that differs.
TEST_F(MiesiacJednoosobowej, DecemberOfASoleTraderToItsJPKAndBook)
{
    // the month is offline: no rates service, the EUR rate is typed from the table by hand
    kursyWylaczone();
    ustawCzas(1, 12, 9);
    {
        SCOPED_TRACE("firma");
        TDane d;
        d.SetFirma(firma);
        d.SetImie(QStringLiteral("Jan"));
        d.SetNazwisko(QStringLiteral("Nowak"));
        // This flag is checked at the far end, where the JPK must contain the OsobaFizyczna
        // element.
        d.SetOsobaFizyczna(true);
        d.SetAdres(QStringLiteral("ul. Świętokrzyska 12"));
        d.SetKod(QStringLiteral("00-916"));
        d.SetMiasto(QStringLiteral("Warszawa"));
        d.SetKraj(QStringLiteral("PL"));
        d.SetNIP(QStringLiteral("5260250274"));
        d.SetKonto(QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
        d.Setemail(QStringLiteral("jan.nowak@uslugi.example"));
        d.SetEmailDlaUrzedu(QStringLiteral("urzad@uslugi.example"));
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(firma), PlikADONowejTozsamosci(firma), firma, QString(), &d))
            << komunikaty().toStdString();
        // The new identity is looked up after it has been created and before the program is
        // started on it by name.
        SzukajTozsamosci();
        uruchom(firma);
        ASSERT_NE(qWox_dmJesliJest(), nullptr);
        ASSERT_TRUE(qWox_dmJesliJest()->SQLGotowy()) << komunikaty().toStdString();
        TUzytkownik* u = DomyslnyUzytkownik();
        ASSERT_NE(u, nullptr);
        // "Dane użytkownika": the tax scale, the tax office and the birth date the JPK asks for
        u->Lock();
        // The tax scale chosen here is what the book month is later asked about through
        // PodatekLiniowy().
        u->SetPIT_Liniowy(false);
        u->Dane()->SetKodUrzedu_VAT(QStringLiteral("1471"));
        u->Dane()->SetDataUrodzenia(EncodeDateTime(1980, 3, 14));
        u->Unlock();
    }

    polski = new TKontrahent(0, nullptr);
    // The data block carries the GUID of its own record, the same one that faktura() writes into
    // the invoice.
    polski->Dane()->SetDaneGUID(polski->sGUID());
    polski->Dane()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
    polski->Dane()->SetAdres(QStringLiteral("ul. Długa 5"));
    polski->Dane()->SetKod(QStringLiteral("80-831"));
    polski->Dane()->SetMiasto(QStringLiteral("Gdańsk"));
    polski->Dane()->SetKraj(QStringLiteral("PL"));
    polski->Dane()->SetNIP(QStringLiteral("7251801126"));
    BazaKontrahentow()->AddItem(polski);
    niemiecki = new TKontrahent(0, nullptr);
    niemiecki->Dane()->SetDaneGUID(niemiecki->sGUID());
    niemiecki->Dane()->SetFirma(QStringLiteral("Müller Bürobedarf GmbH"));
    niemiecki->Dane()->SetAdres(QStringLiteral("Hauptstraße 7"));
    niemiecki->Dane()->SetKod(QStringLiteral("10115"));
    niemiecki->Dane()->SetMiasto(QStringLiteral("Berlin"));
    niemiecki->Dane()->SetKraj(QStringLiteral("DE"));
    niemiecki->Dane()->SetNIP(QStringLiteral("DE811907980"));
    BazaKontrahentow()->AddItem(niemiecki);

    // the documents and the figures each must show, in grosze
    struct TOczekiwane {
        // One row for each document. The last two amounts are compared only for costs, so sales
        // documents simply carry zeros there.
        const char* co;
        TFaktura* dok;
        qint64 netto, vat, brutto;   // złoty
        qint64 doVAT, doKsiazki;     // a cost's booking amounts
    };
    QList<TOczekiwane> dokumenty;

    {
        SCOPED_TRACE("faktura 23 % i 8 % z rabatem 5 %");
        fakturaPLN = faktura(polski,
                             {{"Konsultacja wdrożeniowa", 10, 20000, "23", 5},
                              {"Poradnik podatkowy", 2, 10000, "8", 5, false}},
                             3);
        ASSERT_NE(fakturaPLN, nullptr);
        ASSERT_TRUE(zapisz(fakturaPLN)) << komunikaty().toStdString();
        // 10 × 200.00 less 5 % is 1 900.00 and 2 × 100.00 less 5 % is 190.00, so net is 2 090.00.
        // VAT is 437.00 + 15.20 = 452.20, which makes 2 542.20 gross.
        dokumenty << TOczekiwane{"rabat", fakturaPLN, 209000, 45220, 254220, 0, 0};
    }
    {
        SCOPED_TRACE("faktura EUR, np II, kurs 4,2150");
        fakturaEUR = faktura(niemiecki, {{"Wdrożenie systemu", 1, 800000, "np II"}}, 10);
        ASSERT_NE(fakturaEUR, nullptr);
        // the editor's currency: EUR at the rate of the table of the day before, typed in
        odpowiedzi.reguly << qMakePair(QStringLiteral("przeliczyć"), false);
        // The currency is changed before the invoice is saved. The rate is written in
        // ten-thousandths, 42150 for 4.2150, so it stays exact in integer units.
        ZmienWaluteDokumentu(*fakturaEUR, NumerWaluty(IndeksWgSymbolu(QStringLiteral("EUR"))),
                             Currency::fromUnits(42150 * (Currency::Scale / 10000)), EncodeDateTime(2026, 12, 9),
                             QStringLiteral("239/A/NBP/2026"));
        ASSERT_TRUE(zapisz(fakturaEUR)) << komunikaty().toStdString();
        EXPECT_EQ(fakturaEUR->KodWaluty(), QStringLiteral("EUR"));
        // The document keeps two sets of sums: this one stays at the 8 000.00 euro that was typed,
        // while Netto() below is expected in złoty.
        EXPECT_EQ(Grosze(fakturaEUR->SumaWalutowaStawek().Netto), 800000) << "in euro";
        EXPECT_EQ(fakturaEUR->Pozycja(0)->TypStawkiKSEF(), skNp2_UslugiUE);
        // 8 000.00 × 4.2150 = 33 720.00 złoty, with no VAT, so net and gross are equal.
        dokumenty << TOczekiwane{"EUR", fakturaEUR, 3372000, 0, 3372000, 0, 0};
    }
    {
        SCOPED_TRACE("korekta pierwszej: dwie konsultacje mniej");
        ustawCzas(15, 12);
        TTrybKorektyRes tryb;
        tryb.Tryb = 3;
        tryb.Powod = QStringLiteral("Zwrot części usługi");
        // The check runs on the saved invoice before a correction is made from it.
        ASSERT_TRUE(SprawdzDoKorektyKSEF(*fakturaPLN));
        korekta = TKorekta::CreateDoFaktury(fakturaPLN, tryb);
        ASSERT_NE(korekta, nullptr);
        korekta->SetDataWystawienia(Date());
        // The new quantity is the full one after the correction, 8 instead of 10, not the
        // difference of -2.
        korekta->Pozycja(0)->SetIlosc(Currency::fromInt(8));
        korekta->Changed();
        ASSERT_TRUE(ZapiszKorekteKSEF(*korekta)) << komunikaty().toStdString();
        // The correction's own sums are the difference: 2 × 200.00 less 5 % is 380.00 net and
        // 87.40 VAT, both negative. The 8 % line is unchanged and adds nothing.
        dokumenty << TOczekiwane{"korekta", korekta, -38000, -8740, -46740, 0, 0};
    }
    // Declared outside the block because the checks of amounts and of the VAT month use the costs
    // too.
    TFaKosztowa* samochod = nullptr;
    TFaKosztowa* ubezpieczenie = nullptr;
    {
        SCOPED_TRACE("koszty: samochód 50 % VAT, ubezpieczenie zwolnione");
        // the car in the fixed assets since last year, used in the business and privately
        auto* auto_ = new TSrodekTrwaly();
        auto_->SetNazwa(QStringLiteral("Skoda Octavia WX 12345"));
        auto_->SetNumerInwentarzowy(QStringLiteral("ST/1"));
        auto_->SetNumerKST(QStringLiteral("741"));
        auto_->SetSamochodOsobowy(true);
        // The asset has to be in its base before the cost is entered, since the cost refers to it
        // by GUID.
        BazaSrodkowTrwalych()->AddItem(auto_);
        // 1 000 net, 230 VAT: half the VAT deducted, 75 % of the net and of the VAT not deducted
        // to the book
        samochod = koszt(QStringLiteral("FV 1204/12/2026"), QStringLiteral("Serwis Aut Kowalczyk"), QStringLiteral("6761012356"),
                         {"Naprawa samochodu osobowego", 1, 100000, "23", 0, true, kzZakup75procSamochodST}, 4, 9, auto_->sGUID());
        ASSERT_NE(samochod, nullptr);
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie wskazano środka trwałego"))) << komunikaty().toStdString();
        ubezpieczenie = koszt(QStringLiteral("POL/55/2026"), QStringLiteral("Towarzystwo Ubezpieczeń Przykład"),
                              QStringLiteral("9541234576"), {"Ubezpieczenie OC działalności", 1, 60000, "zw"}, 5, 7);
        ASSERT_NE(ubezpieczenie, nullptr);
        // For the car, half of 230.00 is 115.00 to VAT; the book takes 75 % of 1 000.00 + 115.00,
        // which is 836.25. The exempt insurance has no VAT to split and goes to the book in full.
        dokumenty << TOczekiwane{"samochód", samochod, 100000, 23000, 123000, 11500, 83625}
                  << TOczekiwane{"ubezpieczenie", ubezpieczenie, 60000, 0, 60000, 0, 60000};
    }

    for (const TOczekiwane& o : dokumenty) {
        SCOPED_TRACE(o.co);
        TFaktura* f = o.dok;
        EXPECT_FALSE(f->Numer().isEmpty());
        EXPECT_EQ(Grosze(f->Netto()), o.netto);
        EXPECT_EQ(Grosze(f->VAT()), o.vat);
        EXPECT_EQ(Grosze(f->Brutto()), o.brutto);
        if (f == samochod || f == ubezpieczenie) {
            EXPECT_EQ(Grosze(f->Pozycja(0)->GetDoVAT()), o.doVAT);
            EXPECT_EQ(Grosze(f->Pozycja(0)->GetDoKsiazki()), o.doKsiazki);
        }
    }

    {
        SCOPED_TRACE("miesiąc VAT i JPK_V7M");
        // the month's VAT is settled in January
        platform::Clock::setFixed(QDateTime(QDate(2027, 1, 8), QTime(9, 0)));
        TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2026, 12);
        ASSERT_NE(m, nullptr);
        // A bit mask with one bit for each kind of document to be drawn in; kinds 0 and 2, for
        // example, would give 1 + 4 = 5. The options passed to ZassijMiesiacVAT are packed the
        // same way.
        quint16 rodzaje = 0;
        for (int r : RodzajeZasysaniaVAT())
            rodzaje |= quint16(1u << r);
        TWynikZasysaniaVAT w;
        ZassijMiesiacVAT(*m, rodzaje, quint8((1u << zvPosortuj) | (1u << zvPrzelicz)), w);
        EXPECT_TRUE(w.Zassano) << TekstWynikuZasysania(w).toStdString() << komunikaty().toStdString();
        // The casts give the braced list a single element type, which the range-for needs. The
        // insurance is left out of the list, in line with the single purchase row expected in the
        // file.
        for (TFaktura* f : {fakturaPLN, fakturaEUR, static_cast<TFaktura*>(korekta), static_cast<TFaktura*>(samochod)})
            EXPECT_TRUE(MaWpisDokumentu(*m, f->sGUID())) << f->Numer().toStdString();

        // The month is closed before the JPK is generated, and the answer to the closing question
        // is registered first.
        odpowiedzi.reguly << qMakePair(QStringLiteral("Czy na pewno chcesz zamknąć ten miesiąc?"), true);
        m->Zamknij();
        EXPECT_TRUE(m->GetZamkniety());

        TZlecenieJPK_V7 z;
        z.Wersja = jpkv7_v3;
        z.Fiskalny = true;
        z.Rodzaj = 0;
        z.NazwaPliku = wyniki + QStringLiteral("/JPK_V7M_2026_12_jednoosobowa.xml");
        z.Cichy = false;
        odpowiedzi.reguly << qMakePair(QStringLiteral("Czy zrozumiałeś pouczenie?"), true);
        // Removes the result of an earlier run, so that the existence check below speaks only of
        // this one.
        QFile::remove(z.NazwaPliku);
        TWynikJPK_V7 jpk;
        GenerujJPK_V7(*m, z, jpk);
        ASSERT_TRUE(jpk.Wygenerowany) << jpk.TrescBledu.toStdString() << komunikaty().toStdString();
        // Validation needs a file on disk. If the generator returned only the text, that text is
        // written here as UTF-8.
        if (!QFile::exists(z.NazwaPliku)) {
            QFile f(z.NazwaPliku);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(jpk.TrescXML.toUtf8());
        }
        EXPECT_TRUE(ValidateXmlFile(z.NazwaPliku, false)) << XmlValidationFindings().join(u'\n').toStdString();

        const TPlikJPK s = czytajPlikJPK(jpk.TrescXML);
        EXPECT_TRUE(s.osobaFizyczna) << "a sole trader files as a natural person";
        // Two invoices and the correction, which has a row of its own instead of altering the
        // first invoice's row.
        EXPECT_EQ(s.sprzedaz, 3);
        EXPECT_EQ(s.zakupy, 1) << "the exempt insurance gives no deduction";
        // field, the rows' sum in grosze, the declaration's value in złoty
        const struct {
            const char* k;
            qint64 wiersze;
            const char* p;
            qint64 deklaracja;
        } pola[] = {
            {"K_19", 190000 - 38000, "P_19", 1520},   // 23 %: 1 900 − 380
            {"K_20", 43700 - 8740, "P_20", 350},      // 437,00 − 87,40
            {"K_17", 19000, "P_17", 190},             // 8 %
            {"K_18", 1520, "P_18", 15},
            {"K_11", 3372000, "P_11", 33720},   // services outside the country
            {"K_12", 3372000, "P_12", 33720},   // of them to the EU, the buyer accounts for the tax
            {"K_42", 50000, "P_42", 500},       // half the car's net
            {"K_43", 11500, "P_43", 115},       // half its VAT
        };
        // Rows are compared to the grosz and the declaration in whole złoty: 349.60 becomes 350
        // and 15.20 becomes 15. A field absent from the file reads as 0 and fails, because no
        // expected value here is 0.
        for (const auto& p : pola) {
            SCOPED_TRACE(p.k);
            EXPECT_EQ(s.k.value(QString::fromLatin1(p.k)), p.wiersze);
            EXPECT_EQ(s.p.value(QString::fromLatin1(p.p)).toLongLong(), p.deklaracja);
        }
        // due 364,80, deducted 115: 249,80 to pay, the declaration in whole złoty
        EXPECT_EQ(s.p.value(QStringLiteral("P_38")).toLongLong(), 365);
        // The rounded fields agree with this as well: 350 + 15 = 365, and 365 − 115 = 250.
        EXPECT_EQ(s.p.value(QStringLiteral("P_51")).toLongLong(), 250);
    }

    {
        SCOPED_TRACE("książka przychodów i rozchodów");
        TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 12);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->PodatekLiniowy());
        TZassijKsiazka s;
        // The month stays locked while entries are added and is recalculated only after the
        // unlock, once all kinds are in.
        m->Lock();
        // Candidates are found and added kind by kind, and kinds with nothing new are skipped. The
        // one result object is shared by all the calls, so Zmieniono is checked once after the
        // loop.
        for (int rodzaj : RodzajeZasysaniaKsiazki()) {
            const TKandydaciZasysania k = KandydaciKsiazki(*m, rodzaj);
            if (!k.Nowe.isEmpty())
                ZassijDoKsiazki(*m, rodzaj, k.Nowe, s);
        }
        m->Unlock();
        EXPECT_TRUE(s.Zmieniono) << PodsumowanieZasysaniaKsiazki(s).toStdString();
        m->Przelicz();
        EXPECT_EQ(Grosze(m->PrzychodMiesiaca()), 3543000);   // 2 090 + 33 720 − 380
        EXPECT_EQ(Grosze(m->KosztyMiesiaca()), 143625);      // 836,25 + 600
        // 35 430.00 − 1 436.25 = 33 993.75. The insurance counts here although it gave no row in
        // the VAT file.
        EXPECT_EQ(Grosze(m->DochodMiesiaca()), 3399375);
    }
    // Checked last, so that an error reported during any of the steps above fails the test even
    // when the figures agree.
    EXPECT_TRUE(bledy().isEmpty()) << komunikaty().toStdString();
}
