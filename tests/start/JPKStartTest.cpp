// The VAT month's road with the program's own joins: the company's identity, March sales
// invoices at 23 % and 8 % and a purchase, "Miesiące VAT" making the year's twelve months, the
// month window pulling the documents in through the program's pull-in window, the months window
// closing March, then "Wygeneruj fiskalny" in the JPK window writing the month's fiscal file
// through the real JPK writer. The file is checked against the official schema offline and its
// amounts against the invoices' own sums; a second fiscal file is refused (also silently) and
// leaves the first untouched, and a closed month's settlement cannot be switched.
#include "JpkFixture.h"
#include "OdpowiedziOkien.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxRegulyDokumentow.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "start/woxStartPodatki.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/ui/TeVAT.h"
#include "tax/ui/TeVAT_JPK.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/ui/TeVAT_Zasysanie.h"
#include "tax/ui/woxZasysanieOkna.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxWierszeKSEF.h"
#include "tax/woxZasysanieKsiazki.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QXmlStreamReader>

#include <functional>

namespace {

// The fiscal file read back: the declaration's P_ fields, each record row's elements and the
// control sums, by element name.
struct PlikJPK {
    QMap<QString, QString> naglowek, podmiot, deklaracja, sprzedazCtrl, zakupCtrl;
    QList<QMap<QString, QString>> sprzedaz, zakupy;

    static PlikJPK Czytaj(const QString& plik)
    {
        PlikJPK p;
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            return p;
        QXmlStreamReader x(&f);
        QMap<QString, QString>* biezacy = nullptr;
        QString sekcja;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const QString n = x.name().toString();
                if (n == QLatin1String("Naglowek") && sekcja.isEmpty()) {
                    biezacy = &p.naglowek;
                    sekcja = n;
                } else if (n == QLatin1String("Podmiot1")) {
                    biezacy = &p.podmiot;
                } else if (n == QLatin1String("OsobaNiefizyczna") || n == QLatin1String("OsobaFizyczna")) {
                    // the taxpayer's fields are read below it
                } else if (n == QLatin1String("PozycjeSzczegolowe")) {
                    biezacy = &p.deklaracja;
                } else if (n == QLatin1String("SprzedazWiersz")) {
                    p.sprzedaz.append(QMap<QString, QString>());
                    biezacy = &p.sprzedaz.last();
                } else if (n == QLatin1String("ZakupWiersz")) {
                    p.zakupy.append(QMap<QString, QString>());
                    biezacy = &p.zakupy.last();
                } else if (n == QLatin1String("SprzedazCtrl")) {
                    biezacy = &p.sprzedazCtrl;
                } else if (n == QLatin1String("ZakupCtrl")) {
                    biezacy = &p.zakupCtrl;
                } else if (biezacy) {
                    const QString v = x.readElementText(QXmlStreamReader::SkipChildElements);
                    biezacy->insert(n, v);
                }
            } else if (x.isEndElement()) {
                const QString n = x.name().toString();
                if (n == QLatin1String("Naglowek") || n == QLatin1String("Podmiot1") || n == QLatin1String("PozycjeSzczegolowe") ||
                    n == QLatin1String("SprzedazWiersz") || n == QLatin1String("ZakupWiersz") ||
                    n == QLatin1String("SprzedazCtrl") || n == QLatin1String("ZakupCtrl"))
                    biezacy = nullptr;
            }
        }
        return p;
    }
    // The sum of one K_ field over the rows ("" counts as nothing).
    static Currency Suma(const QList<QMap<QString, QString>>& wiersze, const char* pole)
    {
        Currency s;
        for (const auto& w : wiersze)
            s += Kwota(w.value(QString::fromLatin1(pole)));
        return s;
    }
    static Currency Kwota(const QString& tekst)
    {
        return tekst.isEmpty() ? Currency() : JpkZl(tekst.toLatin1().constData());
    }
};

// Whole złoty as the declaration takes them: below 50 grosze down, from 50 grosze up.
Currency doZlotych(Currency k)
{
    const qint64 grosze = k.units() / (Currency::Scale / 100);
    const qint64 zl = (grosze >= 0 ? grosze + 50 : grosze - 50) / 100;
    return Currency::fromInt(int(zl));
}

// The invoices' own sums of one rate, from their rate rows.
struct SumyStawki {
    Currency netto, vat;
};

class JPKStart : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        // Closing March and writing its file happen in April, at midnight: the creation time
        // must still be written.
        platform::Clock::setFixed(QDateTime(QDate(2026, 4, 10), QTime(0, 0)));
        dawneMiesiaca = MiesiacVATHooks;
        dawneJPK = OknoJPKHooks;
        dawneZasysania = ZasysanieHooks;
        dawneKSEF = WierszeKSEFHooks;
        dawneReguly = RegulyDokumentowHooks;
        // This company has no SQL database, so nothing prints: an electronic copy another
        // test's start left wired would fail on every invoice added here.
        RegulyDokumentowHooks.KopiaElektroniczna = nullptr;
        ZarejestrujZakupyKoszty();
        // the registrations and joins of the program's start for the VAT register
        ZarejestrujOknaRejestruVAT();
        ZarejestrujOknaZasysania();
        PolaczPodatkiZWyzszymi();

        TUzytkownik* u = firma();
        TDane* d = u->Dane();
        d->SetUlica(QStringLiteral("Żurawia"));
        d->SetNrDomu(QStringLiteral("12"));
        d->SetKod(QStringLiteral("00-515"));
        d->SetMiasto(QStringLiteral("Warszawa"));
        d->SetUrzadSkarbowy_VAT(QStringLiteral("Urząd Skarbowy Warszawa-Śródmieście"));
    }
    void TearDown() override
    {
        MiesiacVATHooks = dawneMiesiaca;
        OknoJPKHooks = dawneJPK;
        ZasysanieHooks = dawneZasysania;
        WierszeKSEFHooks = dawneKSEF;
        RegulyDokumentowHooks = dawneReguly;
        for (int numer : {BazaZakupowNumer, BazaKosztowNumer})
            delete BazaX1WgNumeru(numer);
        JpkTest::TearDown();
    }

    // A stored sales invoice of the day; its lines are (quantity, price, rate).
    TFaktura* faktura(const QString& numer, TDateTime data, const QString& nabywca, const QString& nip,
                      std::initializer_list<std::tuple<const char*, const char*, const char*>> linie)
    {
        auto* f = new TFaktura();
        f->SetNumer(numer);
        f->SetDataWystawienia(data);
        f->SetDataSprzedazy(data);
        f->Nabywca()->SetFirma(nabywca);
        f->Nabywca()->SetNIP(nip);
        for (const auto& [ilosc, cena, stawka] : linie) {
            auto* t = new TTowar(0, f);
            t->SetNazwa(QStringLiteral("Usługa serwisowa"));
            t->SetIlosc(JpkZl(ilosc));
            t->SetCena(JpkZl(cena));
            t->SetStawkaVAT(JpkZl(stawka));
            f->DodajPozycje(t);
        }
        BazaFaktur()->AddItem(f);
        return f;
    }
    // A stored purchase invoice with one line at 23 %, received on the day.
    TFaZakupowa* zakup(TDateTime data, const char* cena)
    {
        auto* f = new TFaZakupowa();
        f->SetNumer(QStringLiteral("Z/1/2026"));
        f->SetNrObcegoDokumentu(QStringLiteral("FH 77/03/2026"));
        f->SetDataWystawienia(data);
        f->SetDataWplywu(data);
        f->Nabywca()->SetFirma(QStringLiteral("Hurtownia Żak sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("7740001454"));
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Papier A4"));
        t->SetIlosc(JpkZl("1"));
        t->SetCena(JpkZl(cena));
        t->SetStawkaVAT(JpkZl("23"));
        f->DodajPozycje(t);
        BazaZakupow()->AddItem(f);
        return f;
    }
    // The invoices' sums of a rate, read from each invoice's own rate rows.
    static SumyStawki sumy(const QList<TFaktura*>& faktury, const char* stawka)
    {
        SumyStawki s;
        for (TFaktura* f : faktury)
            for (int i = 0; i < f->IleStopki(); ++i)
                if (TPodsumowanieStawek* r = f->Stawka(i); r && r->StawkaVAT == JpkZl(stawka)) {
                    s.netto += r->Netto;
                    s.vat += r->VAT;
                }
        return s;
    }
    static QList<TWoxBaseObject*> obiekty(TwoxGrid* g)
    {
        QList<TWoxBaseObject*> w;
        for (int r = 0; r < g->RowCount(); ++r)
            if (TWoxBaseObject* o = g->GetObject(r))
                w << o;
        return w;
    }
    // The file the fiscal box offers, accepted as it stands.
    static OdpowiedziOkien::Krok przyjmijNazwe(const QString& oczekiwana)
    {
        return [oczekiwana](QWidget* w) {
            auto* box = qobject_cast<TeWoxInputBox*>(w);
            ASSERT_NE(box, nullptr) << "the fiscal file's box opens";
            EXPECT_EQ(box->eInput[0]->text(), oczekiwana);
            EXPECT_TRUE(box->cbBool[0]->Checked()) << "fiscal, not a draft";
            EXPECT_FALSE(box->cbBool[1]->Checked());
            EXPECT_FALSE(box->cbBool[2]->Checked());
            box->bGotowe->click();
        };
    }
    QString ostatniBlad() const
    {
        QString t;
        for (const auto& r : pokazane())
            if (r.kind == platform::MessageKind::Error)
                t = r.text;
        return t;
    }

    TMiesiacVATHooks dawneMiesiaca;
    TOknoJPKHooks dawneJPK;
    TZasysanieHooks dawneZasysania;
    TWierszeKSEFHooks dawneKSEF;
    TRegulyDokumentowHooks dawneReguly;
};

TEST_F(JPKStart, MiesiacOdFakturPrzezZasysanieIZamkniecieDoPlikuFiskalnego)
{
    ASSERT_TRUE(bool(OknoJPKHooks.GenerujJPK_V7)) << "the start's tax joins fill the JPK writer";
    const QList<TFaktura*> faktury = {
        faktura(QStringLiteral("FV/1/03/2026"), EncodeDateTime(2026, 3, 5), QStringLiteral("Kowalski i Syn sp. j."),
                QStringLiteral("7740001454"), {{"2", "612.35", "23"}}),
        faktura(QStringLiteral("FV/2/03/2026"), EncodeDateTime(2026, 3, 12), QStringLiteral("Piekarnia Łużycka"),
                QStringLiteral("PL5213017228"), {{"3", "41.50", "8"}}),
        faktura(QStringLiteral("FV/3/03/2026"), EncodeDateTime(2026, 3, 20), QStringLiteral("Kowalski i Syn sp. j."),
                QStringLiteral("7740001454"), {{"1", "100", "23"}, {"1", "58", "8"}}),
    };
    // April's invoice stays out of March.
    faktura(QStringLiteral("FV/1/04/2026"), EncodeDateTime(2026, 4, 2), QStringLiteral("Kowalski i Syn sp. j."),
            QStringLiteral("7740001454"), {{"1", "999", "23"}});
    TFaZakupowa* z = zakup(EncodeDateTime(2026, 3, 16), "400");
    const SumyStawki s23 = sumy(faktury, "23");
    const SumyStawki s8 = sumy(faktury, "8");
    const SumyStawki zakup23 = sumy({z}, "23");
    // the amounts were chosen so that whole złoty of a sum and sums of whole złoty differ
    ASSERT_EQ(s23.netto, JpkZl("1324.70"));
    ASSERT_EQ(s23.vat, JpkZl("304.68"));
    ASSERT_EQ(s8.netto, JpkZl("182.50"));
    ASSERT_EQ(s8.vat, JpkZl("14.60"));
    ASSERT_EQ(zakup23.vat, JpkZl("92"));

    // "Miesiące VAT" makes the year's twelve months.
    TeVAT moduly;
    moduly.show();
    QApplication::processEvents();
    ASSERT_EQ(obiekty(moduly.sgMiesiace).size(), 12);
    auto* marzec = dynamic_cast<TMiesiacVAT*>(obiekty(moduly.sgMiesiace)[2]);
    ASSERT_TRUE(marzec && marzec->MM() == 3 && marzec->RR() == 2026);
    ASSERT_EQ(marzec->TypJPK(), QStringLiteral("JPK_V7M (3)"));

    // "Zassij" in the month window opens the program's pull-in window; "Zassij!" posts.
    TeVAT_Miesiac okno;
    okno.UstawMiesiac(marzec);
    okno.FormShow();
    {
        OdpowiedziOkien okna({[](QWidget* w) {
            auto* zasysanie = qobject_cast<TeVAT_Zasysanie*>(w);
            ASSERT_NE(zasysanie, nullptr) << "the pull-in window opens";
            zasysanie->lbCo->setCurrentRow(0);   // the sales invoices
            const QString lista = zasysanie->mDokumenty->toPlainText();
            for (const char* numer : {"FV/1/03/2026", "FV/2/03/2026", "FV/3/03/2026"})
                EXPECT_TRUE(lista.contains(QString::fromLatin1(numer))) << numer;
            EXPECT_FALSE(lista.contains(QStringLiteral("FV/1/04/2026"))) << "April's invoice is no March candidate";
            zasysanie->bGotowe->click();
        }});
        odpowiedzi({true});   // "Czy rozpocząć zasysanie?"
        okno.bZassijClick();
        EXPECT_EQ(okna.Pozostalo(), 0);
        EXPECT_EQ(okna.nadmiarowe, 0);
    }
    // one entry for each single-rate invoice, one per line of the mixed one, one for the purchase
    EXPECT_EQ(marzec->Wpisy()->Count(), 5);
    EXPECT_EQ(obiekty(okno.sg).size(), 5);

    // The months window closes March (February still open: asked).
    moduly.Refill();
    moduly.sgMiesiace->SelectObject(marzec);
    odpowiedzi({true});
    moduly.ZamknijClick();
    ASSERT_TRUE(marzec->Zamkniety());

    // "Wygeneruj fiskalny JPK_V7M" offers the month's own file name and writes it.
    TeVAT_JPK jpk;
    jpk.UstawMiesiac(marzec);
    jpk.FormShow();
    jpk.show();
    jpk.pc->setCurrentWidget(jpk.tsFiskalny);
    QApplication::processEvents();
    EXPECT_EQ(jpk.bFiskalnyJPK_V7M->Caption(), QStringLiteral("Wygeneruj fiskalny JPK_V7M (3)"));
    const QString plik = marzec->PlikFiskalny();
    ASSERT_FALSE(QFileInfo::exists(plik));
    {
        OdpowiedziOkien okna({przyjmijNazwe(plik)});
        odpowiedzi({true});   // the declaration's notice accepted
        jpk.bFiskalnyJPK_V7M->Click();
        EXPECT_EQ(okna.Pozostalo(), 0);
    }
    EXPECT_TRUE(ostatniBlad().isEmpty()) << ostatniBlad().toStdString();
    ASSERT_TRUE(QFileInfo::exists(plik)) << plik.toStdString();
    EXPECT_TRUE(marzec->JestPlikFiskalny());
    EXPECT_EQ(marzec->ZapisanyPlikJPK(), plik);
    EXPECT_EQ(jpk.lbZapisanyPlik->Caption(), plik) << "the fiscal tab names the saved file";
    EXPECT_TRUE(zgodnyZeSchematem(plik));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tresc = f.readAll();
    f.close();
    EXPECT_EQ(jpk.mFiskalnyJPK->toPlainText().trimmed(), QString::fromUtf8(tresc).trimmed()) << "the written file is shown";

    const PlikJPK p = PlikJPK::Czytaj(plik);
    EXPECT_EQ(p.naglowek.value(QStringLiteral("DataWytworzeniaJPK")), QStringLiteral("2026-04-10T00:00:00"));
    EXPECT_EQ(p.naglowek.value(QStringLiteral("Rok")), QStringLiteral("2026"));
    EXPECT_EQ(p.naglowek.value(QStringLiteral("Miesiac")), QStringLiteral("3"));
    EXPECT_EQ(p.naglowek.value(QStringLiteral("KodUrzedu")), QStringLiteral("1471"));
    EXPECT_EQ(p.podmiot.value(QStringLiteral("NIP")), QStringLiteral("5260250274"));
    EXPECT_EQ(p.podmiot.value(QStringLiteral("PelnaNazwa")), QStringLiteral("Żuraw i Wspólnicy sp. z o.o."));

    // the records: every March invoice, nothing of April's, each with its number and buyer
    ASSERT_EQ(p.sprzedaz.size(), 4);
    QStringList dowody;
    for (const auto& w : p.sprzedaz) {
        dowody << w.value(QStringLiteral("DowodSprzedazy"));
        EXPECT_EQ(w.value(QStringLiteral("BFK")), QStringLiteral("1")) << "an invoice outside KSeF";
    }
    dowody.sort();
    EXPECT_EQ(dowody, QStringList({QStringLiteral("FV/1/03/2026"), QStringLiteral("FV/2/03/2026"),
                                   QStringLiteral("FV/3/03/2026"), QStringLiteral("FV/3/03/2026")}));
    EXPECT_EQ(PlikJPK::Suma(p.sprzedaz, "K_19"), s23.netto);
    EXPECT_EQ(PlikJPK::Suma(p.sprzedaz, "K_20"), s23.vat);
    EXPECT_EQ(PlikJPK::Suma(p.sprzedaz, "K_17"), s8.netto);
    EXPECT_EQ(PlikJPK::Suma(p.sprzedaz, "K_18"), s8.vat);
    EXPECT_EQ(p.sprzedazCtrl.value(QStringLiteral("LiczbaWierszySprzedazy")), QStringLiteral("4"));
    EXPECT_EQ(PlikJPK::Kwota(p.sprzedazCtrl.value(QStringLiteral("PodatekNalezny"))), s23.vat + s8.vat);

    ASSERT_EQ(p.zakupy.size(), 1);
    EXPECT_EQ(p.zakupy[0].value(QStringLiteral("DowodZakupu")), QStringLiteral("FH 77/03/2026"));
    EXPECT_EQ(p.zakupy[0].value(QStringLiteral("NazwaDostawcy")), QStringLiteral("Hurtownia Żak sp. z o.o."));
    EXPECT_EQ(PlikJPK::Suma(p.zakupy, "K_42"), zakup23.netto);
    EXPECT_EQ(PlikJPK::Suma(p.zakupy, "K_43"), zakup23.vat);
    EXPECT_EQ(p.zakupCtrl.value(QStringLiteral("LiczbaWierszyZakupow")), QStringLiteral("1"));
    EXPECT_EQ(PlikJPK::Kwota(p.zakupCtrl.value(QStringLiteral("PodatekNaliczony"))), zakup23.vat);

    // the declaration: each field in whole złoty, the totals the sums of those fields
    const auto P = [&](const char* pole) { return PlikJPK::Kwota(p.deklaracja.value(QString::fromLatin1(pole))); };
    EXPECT_EQ(P("P_19"), doZlotych(s23.netto));
    EXPECT_EQ(P("P_20"), doZlotych(s23.vat));
    EXPECT_EQ(P("P_17"), doZlotych(s8.netto));
    EXPECT_EQ(P("P_18"), doZlotych(s8.vat));
    EXPECT_EQ(P("P_37"), doZlotych(s23.netto) + doZlotych(s8.netto));
    EXPECT_EQ(P("P_38"), doZlotych(s23.vat) + doZlotych(s8.vat));
    EXPECT_EQ(P("P_42"), doZlotych(zakup23.netto));
    EXPECT_EQ(P("P_43"), doZlotych(zakup23.vat));
    EXPECT_EQ(P("P_48"), doZlotych(zakup23.vat));
    EXPECT_EQ(P("P_51"), doZlotych(s23.vat) + doZlotych(s8.vat) - doZlotych(zakup23.vat));
    EXPECT_EQ(P("P_51"), Currency::fromInt(228));

    // A second fiscal file under the same name is refused and the first stays as written,
    // through the window and silently through the writer.
    JpkKomunikaty::instance().shown.clear();
    {
        OdpowiedziOkien okna({przyjmijNazwe(plik)});
        jpk.bFiskalnyJPK_V7M->Click();
        EXPECT_EQ(okna.Pozostalo(), 0);
    }
    EXPECT_TRUE(ostatniBlad().startsWith(QStringLiteral("Plik JPK fiskalny o tym numerze został już utworzony!")))
        << ostatniBlad().toStdString();
    TZlecenieJPK_V7 cicho;
    cicho.Wersja = marzec->WersjaJPK();
    cicho.Fiskalny = true;
    cicho.NazwaPliku = plik;
    cicho.Cichy = true;
    TWynikJPK_V7 wynik;
    JpkKomunikaty::instance().shown.clear();
    GenerujJPK_V7(*marzec, cicho, wynik);
    EXPECT_FALSE(wynik.Wygenerowany);
    EXPECT_TRUE(wynik.TrescBledu.startsWith(QStringLiteral("Plik JPK fiskalny o tym numerze został już utworzony!")));
    EXPECT_TRUE(pokazane().isEmpty()) << "silent: no message";
    QFile po(plik);
    ASSERT_TRUE(po.open(QIODevice::ReadOnly));
    EXPECT_EQ(po.readAll(), tresc);

    // "Kwartalny" of the closed month: not offered, and refused when asked for.
    moduly.Refill();
    moduly.sgMiesiace->SelectObject(marzec);
    moduly.sgClick();
    EXPECT_FALSE(moduly.aKwartalny->isEnabled());
    JpkKomunikaty::instance().shown.clear();
    EXPECT_THROW(moduly.KwartalnyClick(), EAbort);
    ASSERT_FALSE(pokazane().isEmpty());
    EXPECT_TRUE(pokazane().last().text.contains(QStringLiteral("Miesiąc jest zamknięty!"))) << pokazane().last().text.toStdString();
    EXPECT_FALSE(marzec->Kwartalny());
}

} // namespace
