// A hotel stay from the front desk's windows to its invoice, offscreen through the program's own
// start on a fresh identity, every record made in the windows the "Hotel" and "Rezerwacje" menus open: the
// hotel's data and a room; a reservation of two nights at 350,00 booked in "Rezerwacje",
// given its room, checked in; a minibar charge of 45,00 at 23 % in "Rozliczenia gości"; the
// invoice issued from there through the program's invoice window and printed.
//
// By hand: the stay 2 x 350,00 = 700,00 gross at the accommodation's 8 %: net 700 / 1,08 =
// 648,15, VAT 51,85; the minibar 45,00 gross at 23 %: net 45 / 1,23 = 36,59, VAT 8,41; the
// invoice 745,00 gross, 684,74 net, 60,26 VAT. The sale is done on the day of departure,
// 30-12-2026, two days after the invoice's issue on 28-12-2026.
#include "HotelWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "ZleceniaWTescie.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "modules/hotel/ui/TeCheckIn.h"
#include "modules/hotel/ui/TeHotel_Dane.h"
#include "modules/hotel/ui/TeHotel_Pokoj.h"
#include "modules/hotel/ui/TeHotel_Pokoje.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja.h"
#include "modules/hotel/ui/TeHotel_Rezerwacje.h"
#include "modules/hotel/ui/TeHotel_Rozliczenia.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"

#include <QCoreApplication>
#include <QDate>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTime>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct ZegarGrudnia {
    ZegarGrudnia() { platform::Clock::setFixed(QDateTime(QDate(2026, 12, 28), QTime(14, 0))); }
    ~ZegarGrudnia() { platform::Clock::reset(); }
};

class PobytDoFaktury : public HotelNaNowejTozsamosci {
protected:
    PobytDoFaktury() : HotelNaNowejTozsamosci(QStringLiteral("Hotel Pobyt"), QStringLiteral("Hotel Nad Zalewem sp. z o.o.")) {}
    void SetUp() override
    {
        zegar_ = std::make_unique<ZegarGrudnia>();
        HotelNaNowejTozsamosci::SetUp();
    }
    void TearDown() override
    {
        HotelNaNowejTozsamosci::TearDown();
        zegar_.reset();
    }
    template <class F> F* zMenu(const QString& gora, const QString& pozycja)
    {
        QAction* a = hotelMenu(*okno, gora, pozycja);
        if (!a) {
            ADD_FAILURE() << "no menu item " << gora.toStdString() << " / " << pozycja.toStdString();
            return nullptr;
        }
        a->trigger();
        QCoreApplication::processEvents();
        return okno->findChild<F*>();
    }
    static void wpiszWSiatke(TwoxPropGrid* g, const QString& etykieta, const QString& tekst)
    {
        for (int r = 0; r < g->RowCount(); ++r)
            if (g->CellText(0, r) == etykieta) {
                g->ShowEditor(r);
                QLineEdit* e = g->Editor();
                ASSERT_NE(e, nullptr) << etykieta.toStdString();
                e->setText(tekst);
                g->ApplyEdits();
                return;
            }
        ADD_FAILURE() << "no row " << etykieta.toStdString();
    }
    static QString wierszSiatki(TwoxPropGrid* g, const QString& etykieta)
    {
        for (int r = 0; r < g->RowCount(); ++r)
            if (g->CellText(0, r) == etykieta)
                return g->CellText(1, r);
        return QStringLiteral("(brak wiersza)");
    }
    // The text of the cell under the header in the object's row (or in the footer).
    static QString pod(TwoxGrid* sg, const QString& naglowek, int wiersz)
    {
        for (int k = 0; k < sg->ColCount(); ++k)
            if (sg->GetColumnHeader(k).trimmed() == naglowek)
                return sg->GetCellText(k, wiersz, true).trimmed();
        return QStringLiteral("(brak kolumny)");
    }
    static QString widoczny(const QLabel* l)
    {
        QTextDocument d;
        d.setHtml(l->text());
        return d.toPlainText();
    }
    std::unique_ptr<ZegarGrudnia> zegar_;
};

} // namespace

TEST_F(PobytDoFaktury, DwieNoceIMinibarNaFakturzeZDataSprzedazyWyjazdu)
{
    const TDateTime przyjazd = EncodeDateTime(2026, 12, 28), wyjazd = przyjazd + 2;
    const Currency grosz = Currency::fromUnits(100);

    // the seller's address, which the FA(3) requires
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    u->Lock();
    u->Dane()->SetAdres(QStringLiteral("Nadbrzeżna 1"));
    u->Dane()->SetKod(QStringLiteral("97-400"));
    u->Dane()->SetMiasto(QStringLiteral("Bełchatów"));
    u->Unlock();

    // "Hotel / Pokoje": the hotel's data, then room 12
    auto* pokoje = zMenu<TeHotel_Pokoje>(QStringLiteral("Hotel"), QStringLiteral("Pokoje"));
    ASSERT_NE(pokoje, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Dane", [](QWidget* w) {
            auto* d = qobject_cast<TeHotel_Dane*>(w);
            wpiszWSiatke(d->g, QStringLiteral("Nazwa usługi podstawowej"), QStringLiteral("Usługa hotelowa"));
            wpiszWSiatke(d->g, QStringLiteral("Stawka VAT %"), QStringLiteral("8"));
            d->bGotoweClick();
        });
        pokoje->lbHotel->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(BiezacyHotel()->StawkaVAT(), Currency::fromInt(8));
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Pokoj", [](QWidget* w) {
            auto* p = qobject_cast<TeHotel_Pokoj*>(w);
            p->eNumer->setText(QStringLiteral("12"));
            p->eIleLozek->SetIntValue(2);
            p->nOK->click();
        });
        RunHandler([pokoje] { pokoje->NowyClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaPokoi()->Count(), 1) << komunikaty().toStdString();

    // "Rezerwacje / Rezerwacje" → "Nowa rezerwacja": two nights at 350,00 from today
    auto* rezerwacje = zMenu<TeHotel_Rezerwacje>(QStringLiteral("Rezerwacje"), QStringLiteral("Rezerwacje"));
    ASSERT_NE(rezerwacje, nullptr) << komunikaty().toStdString();
    Currency razemWOknie;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Rezerwacja", [&razemWOknie](QWidget* w) {
            auto* r = qobject_cast<TeHotel_Rezerwacja*>(w);
            TDane klient;
            klient.SetImie(QStringLiteral("Anna"));
            klient.SetNazwisko(QStringLiteral("Nowak"));
            klient.SetAdres(QStringLiteral("Lipowa 3"));
            klient.SetKod(QStringLiteral("90-001"));
            klient.SetMiasto(QStringLiteral("Łódź"));
            r->frame->SetDane(&klient);
            r->eDataPrzyjazdu->SetDate(EncodeDateTime(2026, 12, 28));
            r->eIleDni->SetIntValue(2);
            r->eIleOsob->SetIntValue(2);
            r->eZaDobe->SetValue(Currency::fromInt(350));
            razemWOknie = r->eRazem->GetValue();
            r->bGotowe->click();
        });
        RunHandler([rezerwacje] { rezerwacje->NowaClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    EXPECT_EQ(razemWOknie, Currency::fromInt(700));
    ASSERT_EQ(BazaRezerwacji()->Count(), 1) << komunikaty().toStdString();
    auto* r = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->GetItem(0));
    ASSERT_NE(r, nullptr);
    // numbered from the reservations' series, and the stay is what the guest owes
    EXPECT_TRUE(r->Numer().startsWith(QStringLiteral("REZ/"))) << r->Numer().toStdString();
    EXPECT_EQ(r->DoZaplaty(), Currency::fromInt(700));
    EXPECT_EQ(r->SumaNaleznosci(), Currency::fromInt(700));

    // a third night and back again in "Zmień": the stay's due follows the stay
    for (const auto& [noce, naleznosc] : {std::pair{3, 1050}, std::pair{2, 700}}) {
        rezerwacje->Refill();
        rezerwacje->sg->SelectObject(r);
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Rezerwacja", [noce = noce](QWidget* w) {
            auto* okienko = qobject_cast<TeHotel_Rezerwacja*>(w);
            okienko->eIleDni->SetIntValue(noce);
            okienko->bGotowe->click();
        });
        RunHandler([rezerwacje] { rezerwacje->ZmienClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
        ASSERT_EQ(r->Naleznosci()->Count(), 1);
        EXPECT_EQ(r->SumaNaleznosci(), Currency::fromInt(naleznosc)) << noce;
    }

    // "Przenieś": a reservation booked without a room is given one
    rezerwacje->Refill();
    rezerwacje->sg->SelectObject(r);
    QString tytulWyboru;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePickDlg", [&tytulWyboru](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            tytulWyboru = d->windowTitle();
            d->lb->setCurrentRow(0);
            d->accept();
        });
        RunHandler([rezerwacje] { rezerwacje->PrzeniesClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    EXPECT_FALSE(tytulWyboru.endsWith(QStringLiteral("z pokoju "))) << tytulWyboru.toStdString();
    ASSERT_EQ(r->NrPokoju(), QStringLiteral("12")) << komunikaty().toStdString();

    // checked in from the list
    rezerwacje->Refill();
    rezerwacje->sg->SelectObject(r);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeCheckIn", [](QWidget* w) { qobject_cast<TeCheckIn*>(w)->bGotowe->click(); });
        RunHandler([rezerwacje] { rezerwacje->ZameldujClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_TRUE(r->Zrealizowana()) << komunikaty().toStdString();

    // "Rezerwacje / Rozliczenia gości": the minibar, 45,00 at 23 %
    auto* rozliczenia = zMenu<TeHotel_Rozliczenia>(QStringLiteral("Rezerwacje"), QStringLiteral("Rozliczenia gości"));
    ASSERT_NE(rozliczenia, nullptr) << komunikaty().toStdString();
    rozliczenia->sg->SelectObject(r);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* w) {
            auto* b = qobject_cast<TeWoxInputBox*>(w);
            b->eInput[0]->setText(QStringLiteral("Minibar"));
            b->eInput[1]->setText(QStringLiteral("szt."));
            b->eKwota[0]->SetValue(Currency::fromInt(45));
            b->eKwota[1]->SetValue(Currency::fromInt(1));
            b->eKwota[2]->SetValue(Currency::fromInt(23));
            b->bGotowe->click();
        });
        RunHandler([rozliczenia] { rozliczenia->DodajTowarClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(r->TowaryUslugi()->Count(), 1) << komunikaty().toStdString();
    const int wiersz = rozliczenia->sg->RowOfObject(r);
    ASSERT_GE(wiersz, 0);
    struct Komorka {
        const char* kolumna;
        Currency oczekiwana;
    } komorki[] = {{"należności", grosz * 70000}, {"towary i usługi", grosz * 4500}, {"saldo", -grosz * 74500}};
    for (const Komorka& k : komorki)
        EXPECT_EQ(ParseMoney(pod(rozliczenia->sg, QString::fromUtf8(k.kolumna), wiersz).remove(QChar(0xA0)).remove(QLatin1Char(' ')),
                             Currency()),
                  k.oczekiwana)
            << k.kolumna << " " << pod(rozliczenia->sg, QString::fromUtf8(k.kolumna), wiersz).toStdString();
    EXPECT_EQ(r->DoZaplaty(), grosz * 74500);

    // "Wystaw fakturę": the program's invoice window as it opens
    tak = {QStringLiteral("Czy oznaczyć rezerwację"), QStringLiteral("Czy zamknąć rezerwację"),
           QStringLiteral("Czy wystawić fakturę i rozliczyć")};
    ScriptedMessages::instance().answer({true, true, true, true});
    QStringList netto;
    QString stopkaNetto, stopkaBrutto, stopkaIlosci, dataSprzedazyWOknie;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeFakturaKlasyczna", [&](QWidget* w) {
            auto* f = qobject_cast<TeFakturaKlasyczna*>(w);
            for (int rr = f->sg->FirstDataRow(); rr <= f->sg->LastDataRow(); ++rr)
                netto << pod(f->sg, QStringLiteral("netto"), rr);
            const int stopka = f->sg->RowCount() - 1;
            stopkaNetto = pod(f->sg, QStringLiteral("netto"), stopka);
            stopkaBrutto = pod(f->sg, QStringLiteral("brutto"), stopka);
            stopkaIlosci = pod(f->sg, QStringLiteral("ilość"), stopka);
            dataSprzedazyWOknie = wierszSiatki(f->uf, QStringLiteral("Data sprzedaży"));
            f->bGotoweClick();
        });
        RunHandler([rozliczenia] { rozliczenia->FakturujClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Wartość sprzedaży: ") + ZlotyText(false, grosz * 74500))) << komunikaty().toStdString();
    TFaktura* f = nullptr;
    for (int i = 0; i < BazaFaktur()->Count(); ++i)
        if (auto* x = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); x && x->GUID_Rezerwacji() == r->sGUID())
            f = x;
    ASSERT_NE(f, nullptr) << komunikaty().toStdString();
    ASSERT_EQ(f->IlePozycji(), 2);
    struct Linia {
        const char* nazwa;
        Currency brutto, stawka;
    } linie[] = {{"Usługa hotelowa", grosz * 70000, Currency::fromInt(8)}, {"Minibar", grosz * 4500, Currency::fromInt(23)}};
    for (int i = 0; i < 2; ++i) {
        TTowar* t = f->Pozycja(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Nazwa(), QString::fromUtf8(linie[i].nazwa));
        EXPECT_EQ(t->BruttoNaFakturze(), linie[i].brutto) << linie[i].nazwa;
        EXPECT_EQ(t->StawkaVAT(), linie[i].stawka) << linie[i].nazwa;
    }
    struct Kwota {
        const char* co;
        Currency ma, oczekiwana;
    } kwoty[] = {
        {"brutto", f->Brutto(), grosz * 74500},
        {"netto", f->Netto(), grosz * 68474},
        {"VAT", f->VAT(), grosz * 6026},
        {"brutto rezerwacji", r->FakturaBrutto(), grosz * 74500},
    };
    for (const Kwota& k : kwoty)
        EXPECT_EQ(k.ma, k.oczekiwana) << k.co << " " << k.ma.toDouble();
    // the window's lines in grosze and their footer as the invoice's totals
    EXPECT_EQ(netto, (QStringList{QStringLiteral("648,15"), QStringLiteral("36,59")}));
    EXPECT_EQ(stopkaNetto, QStringLiteral("684,74"));
    EXPECT_EQ(stopkaBrutto, QStringLiteral("745,00"));
    // a service and a piece make no sum
    EXPECT_EQ(stopkaIlosci, QString());
    EXPECT_EQ(std::floor(f->DataWystawienia()), przyjazd);
    EXPECT_EQ(std::floor(f->DataSprzedazy()), wyjazd);
    EXPECT_TRUE(dataSprzedazyWOknie.contains(QStringLiteral("30-12-2026"))) << dataSprzedazyWOknie.toStdString();
    EXPECT_TRUE(r->Rozliczona());

    // the invoiced stay given a third night in "Zmień": the stay changes, its dues stay what the
    // stored invoice says, so the balance does not move away from the invoice
    const Currency doZaplatyPoFakturze = r->DoZaplaty();
    rezerwacje->cbArchiwalneTez->setChecked(true);
    rezerwacje->Refill();
    rezerwacje->sg->SelectObject(r);
    ASSERT_EQ(rezerwacje->sg->CurrentObject(), r);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Rezerwacja", [](QWidget* w) {
            auto* okienko = qobject_cast<TeHotel_Rezerwacja*>(w);
            okienko->eIleDni->SetIntValue(3);
            okienko->bGotowe->click();
        });
        RunHandler([rezerwacje] { rezerwacje->ZmienClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    EXPECT_EQ(r->IleDni(), 3);
    ASSERT_EQ(r->Naleznosci()->Count(), 1);
    EXPECT_EQ(r->SumaNaleznosci(), grosz * 70000);
    EXPECT_EQ(r->SumaNaleznosci() + r->SumaTowarowUslug(), f->Brutto());
    EXPECT_EQ(r->DoZaplaty(), doZaplatyPoFakturze);

    // its FA(3): P_1 the issue date, P_6 the day the service was completed, as the official
    // schema documents them, and the file valid against that schema
    {
        QString blad;
        TXMLFaktura xml = BudujXMLKSEF(*f, blad);
        ASSERT_TRUE(xml.Przypisany()) << blad.toStdString();
        const QString tekst = QString::fromUtf8(xml.Xml());
        EXPECT_TRUE(tekst.contains(QStringLiteral("<P_1>2026-12-28</P_1>"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("<P_6>2026-12-30</P_6>"))) << tekst.toStdString();
        if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
            const QString plik = testenv::makeDir(QStringLiteral("fa3-pobytu")) + QStringLiteral("/faktura.xml");
            xml.SaveToFile(plik);
            const QString schematy = QStringLiteral(WOX_SOURCE_DIR "/data/schemas/fa3/");
            QProcess xmllint;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XML_CATALOG_FILES"), schematy + QStringLiteral("catalog.xml"));
            xmllint.setProcessEnvironment(env);
            xmllint.setProcessChannelMode(QProcess::MergedChannels);
            xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                                     schematy + QStringLiteral("schemat_FA(3)_v1-0E.xsd"), plik});
            ASSERT_TRUE(xmllint.waitForFinished(60000));
            EXPECT_EQ(xmllint.exitCode(), 0) << QString::fromLocal8Bit(xmllint.readAll()).toStdString();
        }
    }

    // printed: the sale date has its line, in the date style the settings choose
    const QString pdf = testenv::makeDir(QStringLiteral("faktura-pobytu")) + QStringLiteral("/faktura.pdf");
    QFile::remove(pdf);
    DrukujDoPDF(pdf);
    PrzywrocWydruk przywroc;
    {
        OdpowiedzKolejnymOknom odp;
        RunHandler([f] { f->WybierzWzorzecWydruku(); });
    }
    ASSERT_TRUE(QFile::exists(pdf)) << komunikaty().toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
    bool wierszSprzedazy = false;
    for (const QString& l : tekst.split(QLatin1Char('\n')))
        if (l.contains(f->NazwaDatySprzedazy() + QLatin1Char(':')) && l.contains(f->DataWgUstawien(wyjazd)))
            wierszSprzedazy = true;
    EXPECT_TRUE(wierszSprzedazy) << tekst.toStdString();
}

// A line typed by hand into an invoice of gross prices ("Dodaj pozycję z ręki"): 350,00 typed
// stays the line's gross price; by hand 350 / 1,08 = 324,07 net and 25,93 VAT at 8 %.
TEST_F(PobytDoFaktury, PozycjaZRekiNaFakturzeBruttoZostajeJakWpisana)
{
    const Currency grosz = Currency::fromUnits(100);
    auto* f = new TFaktura();
    f->SetWgCenBrutto(true);
    f->Nabywca()->SetFirma(QStringLiteral("Anna Nowak"));
    BazaFaktur()->AddItem(f);
    TeFakturaKlasyczna okno;
    okno.Ustaw(f);
    okno.show();
    QString nettoWOknie, bruttoWOknie;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeFaktura_PozycjazReki", [&](QWidget* w) {
            auto* o = qobject_cast<TeFaktura_PozycjazReki*>(w);
            o->eNazwa->setText(QStringLiteral("Nocleg"));
            o->eIlosc->SetValue(Currency::fromInt(1));
            o->eJm->setText(QStringLiteral("usł."));
            o->eCena->SetValue(Currency::fromInt(350));
            o->eStawkaVAT->SetValue(Currency::fromInt(8));
            nettoWOknie = o->eNetto->text();
            bruttoWOknie = o->eBrutto->text();
            o->bGotowe->click();
            if (o->isVisible())
                o->reject();
        });
        RunHandler([&] { okno.DodajZRekiClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(f->IlePozycji(), 1);
    EXPECT_EQ(nettoWOknie, ZlotyText(false, grosz * 32407));
    EXPECT_EQ(bruttoWOknie, ZlotyText(false, grosz * 35000));
    struct Kwota {
        const char* co;
        Currency ma, oczekiwana;
    } kwoty[] = {
        {"cena", f->Pozycja(0)->Cena(), grosz * 35000},
        {"brutto", f->Brutto(), grosz * 35000},
        {"netto", f->Netto(), grosz * 32407},
        {"VAT", f->VAT(), grosz * 2593},
    };
    for (const Kwota& k : kwoty)
        EXPECT_EQ(k.ma, k.oczekiwana) << k.co << " " << k.ma.toDouble();
    okno.hide();
}
