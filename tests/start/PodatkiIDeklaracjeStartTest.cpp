// The taxes, declarations, internal vouchers and profit and loss windows as the program runs them,
// offscreen through its own start on a fresh identity: the year of the three registers with a
// month's documents and where they were posted, the check-list, the VAT-UE of a month made from
// the declarations window, the vouchers' tabs, and the gateway tab over a local page.
#include "GlowneOknoWTescie.h"
#include "OdpowiedziOkien.h"
#include "ProgramWTescie.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "core/woxRtti.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "platform/Clock.h"
#include "staff/ui/TeDowodyWewnetrzne.h"
#include "staff/woxSrodekTrwaly.h"
#include "staff/woxDowodWewnetrzny.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "tax/ui/TeDeklaracja_VAT_UE.h"
#include "tax/ui/TeDeklaracje.h"
#include "ui/woxGetOkres.h"
#include "tax/ui/TePodatki.h"
#include "tax/ui/TeZyskiStraty.h"
#include "tax/woxDeklaracje.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxPodsumowaniePodatkow.h"
#include "tax/woxRyczalt.h"
#include "tax/woxZadanie.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxDragDrop.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "printing/ui/SChart.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxRAL.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

TDateTime podStartDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

class PodatkiPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    PodatkiPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Podatków"), QStringLiteral("Podatki Łódź sp. z o.o."))
    {
    }
    static TFaktura* faktura(TFaktura* f, TDateTime data, const char* nip, int cena)
    {
        f->SetNumer(QStringLiteral("FV/%1/2026").arg(BazaFaktur()->Count() + 1));
        f->SetDataWystawienia(data);
        f->SetDataSprzedazy(data);
        f->Nabywca()->SetFirma(QStringLiteral("Kupiec"));
        f->Nabywca()->SetNIP(QString::fromLatin1(nip));
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Towar"));
        t->SetIlosc(Currency::fromInt(1));
        t->SetCena(Currency::fromInt(cena));
        t->SetStawkaVAT(Currency::fromInt(23));
        f->DodajPozycje(t);
        BazaFaktur()->AddItem(f);
        return f;
    }
    void okres(TDateTime od, TDateTime doDnia)
    {
        GlownaBelka->SetDataOd(od);
        GlownaBelka->SetDataDo(doDnia);
    }
};

TEST_F(PodatkiPoStarcie, RokTrzechRejestrowIDokumentyMiesiaca)
{
    // sold in March, booked into the VAT register of March and into the book of April
    TFaktura* f = faktura(new TFaktura(), podStartDzien(2026, 3, 10), "5260250274", 1000);
    f->SetInnaDataKsiegowaniaKPiR(podStartDzien(2026, 4, 2));
    TWynikZasysaniaVAT w;
    ZaksiegujDoVAT(*f, w);
    ASSERT_NE(ZaksiegujDoKsiazki(*f), nullptr);

    auto* p = dynamic_cast<TePodatki*>(okno->OtworzZakladke(QStringLiteral("TePodatki"), QStringLiteral("Podatki"), 0));
    ASSERT_NE(p, nullptr);
    p->belkaPodatki->SetDataOd(podStartDzien(2026, 1, 1));
    p->belkaPodatki->SetDataDo(podStartDzien(2026, 12, 31));
    p->WypelnijMiesiace();
    EXPECT_EQ(p->sgPodatki->DataRowCount(), 12);
    // viewing the year made the months of all three registers
    for (int mm = 1; mm <= 12; ++mm) {
        EXPECT_NE(TMiesiacVAT::MiesiacRoku(2026, mm), nullptr);
        EXPECT_NE(TMiesiacKsiazka::MiesiacRoku(2026, mm), nullptr);
        EXPECT_NE(TMiesiacRyczalt::MiesiacNumer(2026, mm), nullptr);
    }
    p->sgPodatki->SetRow(p->sgPodatki->FixedRows() + 2);   // March
    p->PokazDokumenty();
    ASSERT_EQ(p->sgDok->DataRowCount(), 1);
    EXPECT_EQ(p->sgDok->GetObject(p->sgDok->FixedRows()), f);
    EXPECT_EQ(p->sgDok->GetCellText(9, p->sgDok->FixedRows(), true), TMiesiacKsiazka::MiesiacRoku(2026, 4)->NazwaMiesiaca());
    TKsiegowaniaDokumentu k;
    TwoxMiesiacPodatkowy::OpisyKsiegowan(f, k);
    EXPECT_TRUE(DokumentWymagaUwagi(*f, k, 9, 2026, 3)) << "the book entry lies in April, not in the month shown";
    EXPECT_FALSE(DokumentWymagaUwagi(*f, k, 15, 2026, 3)) << "the VAT entry lies in March";

    // 2016 is before the registers' years: the documents grid stays as it was
    p->belkaPodatki->SetDataOd(podStartDzien(2016, 1, 1));
    p->belkaPodatki->SetDataDo(podStartDzien(2016, 12, 31));
    p->WypelnijMiesiace();
    p->sgPodatki->SetRow(p->sgPodatki->FixedRows() + 2);
    p->PokazDokumenty();
    EXPECT_EQ(p->sgDok->GetObject(p->sgDok->FixedRows()), f);

    // the check-list: a period from 2021 starts in 2022
    p->pc->setCurrentIndex(1);
    p->belkaCheckLista->SetDataOd(podStartDzien(2021, 5, 1));
    p->belkaCheckLista->SetDataDo(podStartDzien(2021, 5, 31));
    p->WypelnijCheckListe();
    EXPECT_EQ(p->belkaCheckLista->GetDataOd(), podStartDzien(2022, 1, 1));
    EXPECT_GT(BazaZadan()->Count(), 0);
}

TEST_F(PodatkiPoStarcie, DeklaracjaVATUEZOknaDeklaracji)
{
    faktura(new TFakturaWDT(), podStartDzien(2026, 4, 8), "DE123456789", 800);
    okres(podStartDzien(2026, 4, 1), podStartDzien(2026, 4, 30));
    auto* d = dynamic_cast<TeDeklaracje*>(okno->OtworzZakladke(QStringLiteral("TeDeklaracje"), QStringLiteral("Deklaracje"), 0));
    ASSERT_NE(d, nullptr);
    // the declaration's own window shows the XML on its details tab and closes with "Gotowe"
    QString pokazanyXML;
    OdpowiedziOkien okna({[&pokazanyXML](QWidget* w) {
        auto* o = qobject_cast<TeDeklaracja_VAT_UE*>(w);
        if (!o)
            return;
        o->pc->setCurrentIndex(2);
        pokazanyXML = o->memo->toPlainText();
        o->bGotowe->click();
    }});
    TwoxVAT_UE* vat = NowaDeklaracjaVAT_UE(podStartDzien(2026, 4, 1), podStartDzien(2026, 4, 30));
    ASSERT_NE(vat, nullptr);
    d->Refill();
    ASSERT_EQ(d->sg->DataRowCount(), 1);
    EXPECT_EQ(d->sg->GetCellText(2, d->sg->FixedRows(), true), QStringLiteral("VAT-UE"));
    EXPECT_TRUE(vat->JestPlik());
    EXPECT_TRUE(vat->DeklaracjaXML().contains(QStringLiteral("<P_Db>123456789</P_Db>")));
    EXPECT_EQ(okna.nadmiarowe, 0);
    EXPECT_EQ(pokazanyXML.count(QStringLiteral("<Grupa1>")), 1) << pokazanyXML.toStdString();
}

// The VAT-UE(5) form takes only a filing (CelZlozenia 1): the declaration's window shows
// "Korekta:" but offers no tick. Its "Gotowe" writes the form's file first: when the file cannot
// be written the window says so and stays open, and nothing is stored.
TEST_F(PodatkiPoStarcie, DeklaracjaVATUEBezKorektyIBezPlikuNieTrafiaDoBazy)
{
    faktura(new TFakturaWDT(), podStartDzien(2026, 4, 8), "DE123456789", 800);
    okres(podStartDzien(2026, 4, 1), podStartDzien(2026, 4, 30));
    auto* d = dynamic_cast<TeDeklaracje*>(okno->OtworzZakladke(QStringLiteral("TeDeklaracje"), QStringLiteral("Deklaracje"), 0));
    ASSERT_NE(d, nullptr);
    auto wartosc = [](TwoxPropGrid* g, const QString& wiersz) -> TPS* {
        for (int i = 0; i < g->Count(); ++i)
            if (g->GetPS(i)->DisplayName() == wiersz)
                return g->GetPS(i);
        return nullptr;
    };
    bool korektaDoZmiany = true, otwartePoBledzie = false;
    QString plik;
    OdpowiedziOkien okna({[&](QWidget* w) {
        auto* o = qobject_cast<TeDeklaracja_VAT_UE*>(w);
        ASSERT_NE(o, nullptr);
        TPS* korekta = wartosc(o->edycja, QStringLiteral("Korekta:"));
        ASSERT_NE(korekta, nullptr);
        korektaDoZmiany = !korekta->ReadOnly__();
        TPS* folder = wartosc(o->szczegoly, QStringLiteral("- folder:"));
        TPS* nazwa = wartosc(o->szczegoly, QStringLiteral("Nazwa pliku:"));
        ASSERT_TRUE(folder && nazwa);
        plik = folder->GetValueText() + nazwa->GetValueText();
        // a folder where the file goes: the file cannot be written
        ASSERT_TRUE(QDir().mkpath(plik));
        o->bGotowe->click();
        otwartePoBledzie = o->isVisible();
        o->reject();
    }});
    TwoxVAT_UE* vat = NowaDeklaracjaVAT_UE(podStartDzien(2026, 4, 1), podStartDzien(2026, 4, 30));
    EXPECT_FALSE(korektaDoZmiany) << "the form has no correction: the tick is not offered";
    EXPECT_TRUE(otwartePoBledzie);
    EXPECT_EQ(vat, nullptr);
    EXPECT_EQ(BazaDeklaracji()->Count(), 0) << "no declaration without its file";
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie mogę zapisać pliku deklaracji."))) << komunikaty().toStdString();
    EXPECT_FALSE(plik.isEmpty());
    QDir(plik).removeRecursively();
}

// "Zyski i straty" opened as a module tab: the chart's first series and point are drawn,
// "kolory wykresu" drops down the chart's palette menu and the palette chosen there colours the
// chart, the time label gives the time in the program's words, and an invoice store that
// cannot be read is said over the figures instead of showing a period without sales.
TEST_F(PodatkiPoStarcie, ZyskiIStratyPaletaCzasIBrakiDanych)
{
    for (int i = 0; i < 3; ++i)
        faktura(new TFaktura(), podStartDzien(2026, 4, 8 + i), "5260250274", 100 * (i + 1));
    okres(podStartDzien(2026, 4, 1), podStartDzien(2026, 4, 30));
    Ustawienia()->SetBool(111, true);   // "wykres"
    auto* z = dynamic_cast<TeZyskiStraty*>(okno->OtworzZakladke(QStringLiteral("TeZyskiStraty"), QStringLiteral("Zyski i straty"), 0));
    ASSERT_NE(z, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(z->cbWykres->Checked());
    ASSERT_TRUE(z->panelWykresu->isVisibleTo(z)) << komunikaty().toStdString();
    EXPECT_EQ(z->ch->SeriesName(1), QStringLiteral("cena zakupu"));
    EXPECT_EQ(z->ch->SeriesName(2), QStringLiteral("narzut"));
    // the lines' net prices are 100, 200 and 300 zł, bought for nothing: the markup is the price
    EXPECT_EQ(z->ch->Value(2, 1), 100.0);
    EXPECT_EQ(z->ch->Value(2, 3), 300.0);
    EXPECT_FALSE(z->lbBraki->isVisibleTo(z));

    ASSERT_NE(z->Paleta(), nullptr);
    ASSERT_EQ(z->lbKolory->DropDownMenu(), z->Paleta()->Menu()) << "the label drops down the palette menu";
    const QList<QAction*> palety = z->Paleta()->Menu()->actions();
    ASSERT_GT(palety.size(), 1);
    palety[1]->trigger();
    EXPECT_EQ(z->lbKolory->Caption(), QStringLiteral("paleta kolorów: ") + Palety()[1].Nazwa);
    EXPECT_EQ(z->ch->Color(1), ToQColor(Palety()[1].Kolory.at(0)));
    EXPECT_EQ(z->ch->Color(2), ToQColor(Palety()[1].Kolory.at(1 % Palety()[1].Kolory.size())));
    z->Oblicz();
    EXPECT_EQ(z->ch->Color(1), ToQColor(Palety()[1].Kolory.at(0))) << "a new computation keeps the chosen palette";
    static const QRegularExpression sekundy(QStringLiteral("^\\d+(,\\d{3})? sek\\.$"));
    EXPECT_TRUE(sekundy.match(z->lbCzas->text()).hasMatch()) << z->lbCzas->text().toStdString();

    // the invoices' file turns unreadable: the figures say they miss it, and why
    const QString plik = BazaFaktur()->Plik();
    BazaFaktur()->Zamknij();
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, '\x5a'));
    }
    z->Oblicz();
    EXPECT_TRUE(z->Wiersze().isEmpty());
    EXPECT_TRUE(z->lbBraki->isVisibleTo(z));
    EXPECT_TRUE(z->lbBraki->text().startsWith(QStringLiteral("Wyniki są niepełne: nie udało się odczytać bazy faktur")))
        << z->lbBraki->text().toStdString();
    ASSERT_FALSE(z->Braki().isEmpty());
    QFile::remove(plik);
}

TEST_F(PodatkiPoStarcie, DowodyWewnetrzneUsunieteIKolumnySrodka)
{
    okres(podStartDzien(2026, 1, 1), podStartDzien(2026, 12, 31));
    auto dowod = [](TTypDowodu typ, const QString& tytul) {
        auto* d = new TDowodWewnetrzny();
        d->SetTyp(typ);
        d->SetTytul(tytul);
        d->SetDataWystawienia(podStartDzien(2026, 2, 28));
        BazaDowodowWewnetrznych()->AddItem(d);
        return d;
    };
    dowod(tdOdpisyAmortyzacji, QStringLiteral("Odpis"));
    dowod(tdOplatySkarbowe, QStringLiteral("Opłata"));
    TDowodWewnetrzny* usuniety = dowod(tdInne, QStringLiteral("Usunięty"));
    usuniety->SetUsuniety(true);

    auto* w = dynamic_cast<TeDowodyWewnetrzne*>(
        okno->OtworzZakladke(QStringLiteral("TeDowodyWewnetrzne"), QStringLiteral("Dowody wewnętrzne"), 0));
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    // the bar ends in the list's own panel: print, PDF, mail, table and more, over sg and pm
    ASSERT_NE(w->panelGrida, nullptr);
    EXPECT_EQ(w->panelGrida->Grid(), w->sg);
    EXPECT_EQ(w->panelGrida->Menu(), w->pm);
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej}) {
        TWoxLabel* l = w->panelGrida->FindLabel(t);
        EXPECT_TRUE(l && l->isVisible()) << int(t);
    }
    // the vouchers the grid shows (an empty list keeps one blank row)
    const auto pokazane = [w] {
        int n = 0;
        for (int r = w->sg->FixedRows(); r < w->sg->FixedRows() + w->sg->DataRowCount(); ++r)
            n += w->sg->GetObject(r) != nullptr;
        return n;
    };
    w->Refill();
    EXPECT_EQ(pokazane(), 2) << "a deleted voucher stays out";
    auto dawneUsuniete = StoreServices().OdczytajUsuniete;
    StoreServices().OdczytajUsuniete = [] { return true; };
    w->Refill();
    EXPECT_EQ(pokazane(), 3) << "unless deleted records are read";
    StoreServices().OdczytajUsuniete = dawneUsuniete;

    // each tab with the live vouchers it keeps; write-offs alone show the asset's columns
    struct {
        int zakladka;
        int wierszy;
        bool kolumnySrodka;
    } zakladki[] = {{1, 2, false}, {2, 0, false}, {3, 1, true}, {0, 2, false}};
    for (const auto& z : zakladki) {
        w->tc->setCurrentIndex(z.zakladka);
        w->Refill();
        EXPECT_EQ(pokazane(), z.wierszy) << z.zakladka;
        for (int kol : {14, 15, 16})
            EXPECT_EQ(w->sg->IsColumnVisible(kol), z.kolumnySrodka) << z.zakladka << " " << kol;
    }
    // a one-voucher action over an empty tab says what is missing
    w->tc->setCurrentIndex(2);
    EXPECT_THROW(w->EdytujClick(), EAbort);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Najpierw wybierz dowód wewnętrzny na liście."))) << komunikaty().toStdString();
}

TEST_F(PodatkiPoStarcie, BramkaOtwieraStroneBezKanaluWiadomosci)
{
    QTcpServer serwer;
    ASSERT_TRUE(serwer.listen(QHostAddress::LocalHost, 0));
    QStringList zadania;
    QObject::connect(&serwer, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = serwer.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &zadania] {
                const QByteArray zadanie = s->readAll();
                zadania << QString::fromLatin1(zadanie.left(zadanie.indexOf('\r')));
                const QByteArray strona = "<html><body><h1>Bramka e-deklaracji</h1></body></html>";
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                         QByteArray::number(strona.size()) + "\r\n\r\n" + strona);
                s->disconnectFromHost();
            });
        }
    });
    const QString dawny = TeDeklaracje::AdresBramki;
    TeDeklaracje::AdresBramki = QStringLiteral("http://127.0.0.1:%1/declaration-client/upload").arg(serwer.serverPort());
    auto* d = dynamic_cast<TeDeklaracje*>(okno->OtworzZakladke(QStringLiteral("TeDeklaracje"), QStringLiteral("Deklaracje"), 0));
    ASSERT_NE(d, nullptr);
    // showing the tab asks for the declaration's file; choosing none leaves the field empty and the page opens
    QString tytulWyboru;
    OdpowiedziOkien okna({[&tytulWyboru](QWidget* w) { tytulWyboru = w->windowTitle(); }});
    d->pc->setCurrentIndex(1);
    EXPECT_EQ(tytulWyboru, QStringLiteral("Plik XML"));
    EXPECT_EQ(okna.nadmiarowe, 0);
    EXPECT_TRUE(d->plikXML->OneFile().isEmpty());
    QElapsedTimer t;
    t.start();
    while (zadania.isEmpty() && t.elapsed() < 20000 && PowodBrakuPrzegladarki().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    TeDeklaracje::AdresBramki = dawny;
    if (!d->edge->Active())
        GTEST_SKIP() << "the browser engine did not start: " << PowodBrakuPrzegladarki().toStdString();
    ASSERT_FALSE(zadania.isEmpty());
    EXPECT_EQ(zadania.first(), QStringLiteral("GET /declaration-client/upload HTTP/1.1"));
    EXPECT_FALSE(d->edge->Settings.HostObjectsAllowed);
    EXPECT_FALSE(d->edge->Settings.WebMessages);
    ASSERT_NE(d->edge->View(), nullptr);
    EXPECT_FALSE(d->edge->HasChannel()) << "a remote page gets no web channel";
}

} // namespace

// The VAT-UE command asks for a whole month: the dialog opens with "pełny miesiąc" ticked and
// locked, on the month to declare: today's month within the main period (15 May: May, not the
// period's first month), else the period's month nearest today.
TEST_F(PodatkiPoStarcie, DeklaracjaVATUEPytaOPelnyMiesiac)
{
    GlownaBelka->UstawOkres(podStartDzien(2026, 4, 10), podStartDzien(2026, 6, 20));
    auto* d = dynamic_cast<TeDeklaracje*>(okno->OtworzZakladke(QStringLiteral("TeDeklaracje"), QStringLiteral("Deklaracje"), 0));
    ASSERT_NE(d, nullptr);
    const struct {
        QDate dzis;
        TDateTime od, doDnia;
    } przypadki[] = {
        {{2026, 5, 15}, podStartDzien(2026, 5, 1), podStartDzien(2026, 5, 31)},
        {{2026, 12, 28}, podStartDzien(2026, 6, 1), podStartDzien(2026, 6, 30)},
        {{2026, 1, 5}, podStartDzien(2026, 4, 1), podStartDzien(2026, 4, 30)},
    };
    for (const auto& p : przypadki) {
        platform::Clock::setFixed(QDateTime(p.dzis, QTime(9, 0)));
        TDateTime od = 0, do_ = 0;
        bool zaznaczony = false, zablokowany = false;
        OdpowiedziOkien okna({[&](QWidget* w) {
            auto* o = qobject_cast<TeWOXGetOkres*>(w);
            ASSERT_NE(o, nullptr) << w->metaObject()->className();
            od = o->Start();
            do_ = o->End();
            zaznaczony = o->cbPelnyMiesiac->Checked();
            zablokowany = !o->cbPelnyMiesiac->isEnabled();
        }});
        d->VAT_UEClick();
        platform::Clock::reset();
        EXPECT_TRUE(zaznaczony);
        EXPECT_TRUE(zablokowany);
        EXPECT_EQ(od, p.od) << p.dzis.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(do_, p.doDnia) << p.dzis.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(okna.Pozostalo(), 0);
    }
}

namespace {

// A booking property of the document as a list column or a template asks for it: by its name.
QVariant wlasciwosc(const TFaktura& f, const char* nazwa)
{
    const TPropInfo* p = f.ClassType().FindProperty(QString::fromLatin1(nazwa));
    return p && p->HasGetter() ? p->Read(f) : QVariant();
}

// A sale of 31 January 2026 invoiced on 2 February, 1 000 zł net at 23 %: the VAT falls due on
// the supply (art. 19a ust. 1 of the VAT act) and the revenue arises on it too (art. 14 ust. 1c
// of the PIT act), so both dates are 31 January. The VAT register takes the 230 zł of VAT, the
// book the 1 000 zł net; nothing is left over. Booked into the VAT register of January, the
// invoice names the month and the 230 zł, and 1 000 zł of its gross is not booked yet.
TEST_F(PodatkiPoStarcie, FakturaPublikujeSwojeKsiegowanie)
{
    TFaktura* f = faktura(new TFaktura(), podStartDzien(2026, 2, 2), "5260250274", 1000);
    f->SetDataSprzedazy(podStartDzien(2026, 1, 31));
    EXPECT_EQ(wlasciwosc(*f, "DataKsiegowaniaVAT").toDouble(), podStartDzien(2026, 1, 31));
    EXPECT_EQ(wlasciwosc(*f, "DataKsiegowaniaKPiR").toDouble(), podStartDzien(2026, 1, 31));
    EXPECT_EQ(wlasciwosc(*f, "DataKsiegowaniaRyczalt").toDouble(), podStartDzien(2026, 1, 31));
    const struct {
        const char* nazwa;
        Currency kwota;
    } kwotyPrzed[] = {
        {"DoVAT", Currency::fromInt(230)},
        {"DoKsiazki", Currency::fromInt(1000)},
        {"DoNieksiegowania", Currency()},
        {"KwotaKsiegowaniaVAT", Currency()},
        {"KUP", Currency()},
    };
    for (const auto& k : kwotyPrzed)
        EXPECT_EQ(wlasciwosc(*f, k.nazwa).value<Currency>(), k.kwota) << k.nazwa;
    EXPECT_FALSE(wlasciwosc(*f, "ZaksiegowanyVAT").toBool());
    EXPECT_TRUE(wlasciwosc(*f, "JednoliteV7").toBool());
    EXPECT_TRUE(wlasciwosc(*f, "JednolitaKsiazka").toBool());

    TWynikZasysaniaVAT w;
    ZaksiegujDoVAT(*f, w);
    ASSERT_TRUE(w.Zassano) << komunikaty().toStdString();
    EXPECT_TRUE(wlasciwosc(*f, "ZaksiegowanyVAT").toBool());
    EXPECT_FALSE(wlasciwosc(*f, "ZaksiegowanyPIT").toBool());
    EXPECT_EQ(wlasciwosc(*f, "MiesiacKsiegowaniaVAT").toString(), TMiesiacVAT::MiesiacRoku(2026, 1)->NazwaMiesiaca());
    const struct {
        const char* nazwa;
        Currency kwota;
    } kwotyPo[] = {
        {"KwotaKsiegowaniaVAT", Currency::fromInt(230)},
        {"KwotaZaKsiegowaniaVATnalezny", Currency::fromInt(230)},
        {"KwotaZaKsiegowaniaVATnaliczony", Currency()},
        {"KwotaKsiegowaniaPIT", Currency()},
        {"KwotaNieKsiegowana", Currency::fromInt(1000)},
    };
    for (const auto& k : kwotyPo)
        EXPECT_EQ(wlasciwosc(*f, k.nazwa).value<Currency>(), k.kwota) << k.nazwa;
    // the same through the text a list's column shows
    EXPECT_FALSE(f->GetPropValueText(QStringLiteral("MiesiacKsiegowaniaVAT")).isEmpty());

    // a document without lines describes its kinds as having none
    auto pusta = std::make_unique<TFaktura>();
    for (const char* opis : {"OpisKsiazka", "OpisVAT", "OpisZakup", "OpisRyczalt"})
        EXPECT_EQ(wlasciwosc(*pusta, opis).toString(), QStringLiteral("brak pozycji")) << opis;
    EXPECT_EQ(wlasciwosc(*pusta, "StawkaRyczaltu").toString(), QString());
    for (const char* jednolite : {"JednolitaKsiazka", "JednoliteV7", "JednoliteJakKsiegowac", "JednolityRyczalt"})
        EXPECT_FALSE(wlasciwosc(*pusta, jednolite).toBool()) << jednolite;
}

// An invoice that sells a passenger car of the fixed-asset register concerns a car, whatever its
// own mark says; it publishes the cost of sale the asset register worked out.
TEST_F(PodatkiPoStarcie, FakturaSprzedazySamochoduZEwidencjiSrodkow)
{
    TFaktura* f = faktura(new TFaktura(), podStartDzien(2026, 5, 6), "5260250274", 40000);
    auto* s = new TSrodekTrwaly();
    s->SetNumerKST(QStringLiteral("741"));
    s->SetNazwa(QStringLiteral("Samochód osobowy"));
    s->SetNumerInwentarzowy(QStringLiteral("INW/7"));
    s->SetWartoscPoczatkowa(Currency::fromInt(60000));
    s->SetStawkaRocznaWgKST(Currency::fromInt(20));
    s->SetSamochodOsobowy(true);
    s->SetPrzyjety(true);
    s->SetDataPrzyjecia(podStartDzien(2024, 3, 10));
    s->PrzeliczPlan();
    ASSERT_GE(BazaSrodkowTrwalych()->AddItem(s), 0);
    EXPECT_FALSE(f->DotyczySamochodu());
    EXPECT_EQ(wlasciwosc(*f, "KUP").value<Currency>(), Currency());
    s->PowiazZFakturaSprzedazy(f);
    s->PrzeliczPlan();
    ASSERT_TRUE(s->Sprzedany());
    EXPECT_TRUE(f->DotyczySamochodu());
    EXPECT_FALSE(f->PoleDotyczySamochodu()) << "the invoice's own mark stays as it was";
    EXPECT_GT(s->SprzedazKUP(), Currency());
    EXPECT_EQ(wlasciwosc(*f, "KUP").value<Currency>(), s->SprzedazKUP());
}

} // namespace
