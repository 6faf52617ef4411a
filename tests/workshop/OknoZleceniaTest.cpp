// The order window's lines grid colours and its refusal to drop a new order's stock movements
// without asking; the row colours of the orders list; the vehicle window's RAL colour sample;
// the makes' badges of the lists and the vehicle's latest order in the order window; a scanner's
// Enter in the order window.
#include "WarsztatFixture.h"
#include "KomorkiSiatki.h"
#include "OdpowiedziOkien.h"
#include "ScriptedMessages.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxUtils.h"
#include "modules/workshop/ui/TePojazd.h"
#include "modules/workshop/ui/TePojazd_Historia.h"
#include "modules/workshop/ui/TePojazd_Wybierz.h"
#include "ui/woxClickableLabel.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/ui/TeZlecenie.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "modules/workshop/woxDef_Opony.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "core/woxRtti.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHtml.h"
#include "ui/woxPngStore.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/woxAktualizacjaStanow.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>

namespace {

struct KolorPrzypadek {
    const char* opis;
    bool usluga, zListyUslug, zProcedury, zMagazynu, kolumnaIlosci, nowe;
    const char* ilosc;
    TColor tlo, pismo;
    bool pogrubione;
};

} // namespace

TEST_F(WarsztatTest, KoloryWierszyPozycjiZlecenia)
{
    auto* towar = new TTowar();
    towar->SetNazwa(QStringLiteral("Filtr oleju"));
    towar->SetIlosc(Kw("2"));
    BazaTowarow()->AddItem(towar);
    const KolorPrzypadek przypadki[] = {
        {"usługa", true, false, false, false, true, true, "1", 14215636, clNone, false},
        {"część na liście usług", false, true, false, false, true, true, "1", 14215636, clNone, false},
        {"część z procedury, inna kolumna", false, false, true, true, false, true, "1", clNone, 11432480, false},
        {"ilość zero w nowym", false, false, false, true, true, true, "0", 4904703, clNone, false},
        {"brak w magazynie", false, false, false, true, true, true, "3", 1720267, clWhite, true},
        {"stan wystarcza", false, false, false, true, true, true, "2", clNone, clNone, false},
        {"ułamek ponad stan: liczą się całe sztuki", false, false, false, true, true, true, "2.4", clNone, clNone, false},
        {"spoza magazynu: ciemne pismo na jasnym tle", false, false, false, false, true, true, "1", 15921906, clNone, true},
        {"zapisane zlecenie: bez ostrzeżeń ilości", false, false, false, false, true, false, "0", clNone, clNone, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::unique_ptr<TWarsztat> z(zlecenie());
        TTowar* t = pozycja(*z, p.zListyUslug ? z->GetUslugi() : z->GetCzesci(), "Linia", p.ilosc, "10", "23", p.usluga);
        if (p.zProcedury)
            t->SetGUID_Procedury(QStringLiteral("{PROCEDURA}"));
        if (p.zMagazynu)
            t->SetGUID_Magazynu(towar->sGUID());
        const TKolorPozycjiZlecenia k = KolorPozycjiZlecenia(*z, *t, p.kolumnaIlosci, p.nowe);
        EXPECT_EQ(k.Tlo, p.tlo);
        EXPECT_EQ(k.Pismo, p.pismo);
        EXPECT_EQ(k.Pogrubione, p.pogrubione);
        // the order is not stored: its lines must not take the goods item's movements with them
        t->SetGUID_Magazynu(QString());
    }
}

TEST_F(WarsztatTest, ZamkniecieNowegoZleceniaZRuchamiPytaNajpierw)
{
    auto* z = zlecenie("W/3/2026");
    dynamic_cast<TTowar*>(z->GetCzesci()->GetItem(0))->SetGUID_Magazynu(QStringLiteral("{MAGAZYN}"));
    auto* r = new TRuch();
    r->SetGUID_Dokumentu(z->sGUID());
    r->SetIlosc(Kw("-1"));
    BazaRuchow()->AddItem(r);
    {
        TeZlecenie w;
        w.Wczytaj(z);
        w.show();
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({false});
        w.reject();
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_TRUE(w.isVisible()) << "\"no\" keeps the window open";
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
        const QString pytanie = ScriptedMessages::instance().shown.last().text;
        EXPECT_TRUE(pytanie.contains(QStringLiteral("Czy przerwać wystawianie tego zlecenia?"))) << pytanie.toStdString();
        EXPECT_TRUE(pytanie.contains(QStringLiteral("Ruchy magazynowe (1) związane z tym zleceniem zostaną usunięte.")))
            << pytanie.toStdString();
        ScriptedMessages::instance().answer({true});
        w.reject();
        EXPECT_FALSE(w.isVisible());
    }
    // the abandoned order takes its movement with it
    delete z;
    EXPECT_TRUE(r->GetUsuniety());
}

TEST_F(WarsztatTest, KoloryWierszyListyZlecen)
{
    const TDateTime dzis = EncodeDateTime(2026, 6, 15);
    const struct {
        const char* opis;
        bool zakonczone, zafakturowane, pojazd;
        int dniTerminu;   // TerminWykonania relative to today
        const char* kolumna;
        TColor tlo;
        bool kursywa;
    } przypadki[] = {
        {"po terminie", false, false, true, -1, "termin", 4904703, false},
        {"w terminie, dziś", false, false, true, 0, "godz", 6017209, false},
        {"w terminie, stan", false, false, true, 3, "stan", 6017209, false},
        {"zakończone po terminie", true, false, true, -5, "termin", clNone, false},
        {"zafakturowane", true, true, true, -5, "klient", 16382457, false},
        {"inna kolumna niezakończonego", false, false, true, -1, "klient", clNone, false},
        {"bez pojazdu", false, false, false, 3, "pojazd", clNone, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::unique_ptr<TWarsztat> z(zlecenie());
        z->SetZakonczone(p.zakonczone);
        z->SetWystawionoFakture(p.zafakturowane);
        z->SetTerminWykonania(dzis + p.dniTerminu + 0.5);
        if (p.pojazd)
            z->SetPojazd(pojazd());
        const TKolorZlecenia k = KolorWierszaZlecen(*z, QString::fromUtf8(p.kolumna), dzis + 0.75);
        EXPECT_EQ(k.Tlo, p.tlo);
        EXPECT_EQ(k.Kursywa, p.kursywa);
    }
}

TEST_F(WarsztatTest, ProbkaKoloruRALPojazdu)
{
    TePojazd w;
    w.eKolor->setText(QStringLiteral("3020 czerwony"));
    EXPECT_EQ(w.eRAL->text(), QStringLiteral("3020"));
    EXPECT_TRUE(w.eRAL->styleSheet().contains(QStringLiteral("#cc0605"))) << w.eRAL->styleSheet().toStdString();
    for (const char* bez : {"czerwony 3020", "99999 nic", ""}) {
        w.eKolor->setText(QString::fromUtf8(bez));
        EXPECT_EQ(w.eRAL->text(), QStringLiteral("Wybierz!")) << bez;
        EXPECT_TRUE(w.eRAL->styleSheet().isEmpty()) << bez;
    }
}

// The vehicle window's page of orders embeds the history once, however often the page is
// shown, and the history lists the vehicle's orders only.
TEST_F(WarsztatTest, HistoriaWOknieWbudowanaRaz)
{
    TPojazd* p = pojazd();
    TPojazd* inny = pojazd("EL 1000A", "");
    for (TPojazd* v : {p, p, inny}) {
        auto* z = zlecenie();
        z->SetPojazd(v);
        BazaZlecenWarsztatowych()->AddItem(z);
    }
    TePojazd w;
    w.Wczytaj(p);
    const int historia = w.pc->indexOf(w.tsHistoria);
    ASSERT_GE(historia, 0);
    for (int i = 0; i < 3; ++i) {
        w.pc->setCurrentIndex(historia);
        w.pc->setCurrentIndex(0);
    }
    w.pc->setCurrentIndex(historia);
    const auto wbudowane = w.tsHistoria->findChildren<TePojazd_Historia*>();
    ASSERT_EQ(wbudowane.size(), 1);
    EXPECT_EQ(wbudowane.first()->sg->DataRowCount(), 2);
}

// The vehicle's history is refilled under the hourglass, shown once for the whole refill: it
// goes away only once the grid holds the vehicle's orders.
TEST_F(WarsztatTest, HistoriaPojazduOdswiezanaPodKlepsydra)
{
    TPojazd* p = pojazd();
    for (int i = 0; i < 2; ++i) {
        auto* z = zlecenie();
        z->SetPojazd(p);
        BazaZlecenWarsztatowych()->AddItem(z);
    }
    TePojazd_Historia h;
    QStringList klepsydra;
    const auto dawna = AppHooks.Hourglass;
    AppHooks.Hourglass = [&klepsydra, &h](bool on) {
        int zlecen = 0;
        for (int r = h.sg->FirstDataRow(); r <= h.sg->LastDataRow(); ++r)
            zlecen += h.sg->GetObject(r) != nullptr;
        klepsydra << (on ? QStringLiteral("on") : QStringLiteral("off, zleceń: %1").arg(zlecen));
    };
    h.UstawPojazd(p);
    AppHooks.Hourglass = dawna;
    EXPECT_EQ(klepsydra, (QStringList{QStringLiteral("on"), QStringLiteral("off, zleceń: 2")}));
}

// Makes as people type them find their badge; the HTML of the lists draws it from the badges
// compiled into the program, with no glyph store beside the program.
TEST_F(WarsztatTest, OdznakiMarekWListachPojazdowIZlecen)
{
    const struct {
        const char* marka;
        const char* glif;   // empty: no badge
    } marki[] = {
        {"Škoda", "S_SKODA"},         {"skoda", "S_SKODA"},           {"Volkswagen", "S_VW"},
        {"Mercedes-Benz", "S_MERCEDES"}, {"Citroën", "S_CITROEN"},   {" Land Rover ", "S_LANDROVER"},
        {"Alfa Romeo", "S_ALFAROMEO"}, {"Tata", ""},                   {"", ""},
    };
    UsePngGlyphsForHtml();
    for (const auto& m : marki) {
        SCOPED_TRACE(m.marka);
        const QString glif = QString::fromLatin1(m.glif);
        EXPECT_EQ(LogoMarkiPojazdu(QString::fromUtf8(m.marka)),
                  glif.isEmpty() ? QString() : QStringLiteral("<IMG src=\"res://%1\"> ").arg(glif));
        if (!glif.isEmpty())
            EXPECT_FALSE(HtmlBitmap(glif).isNull());
    }
    SetHtmlBitmapLookup(nullptr);

    TPojazd* p = pojazd();
    p->SetMarka(QStringLiteral("Škoda"));
    p->SetModel(QStringLiteral("Fabia"));
    EXPECT_EQ(p->LogoMarki(), QStringLiteral("<IMG src=\"res://S_SKODA\"> "));
    auto* z = TWarsztat::CreateDlaPojazdu(p);
    BazaZlecenWarsztatowych()->AddItem(z);
    TeZlecenia lista;
    lista.show();
    ASSERT_EQ(lista.sg->DataRowCount(), 1);
    const int r = lista.sg->FirstDataRow();
    EXPECT_EQ(lista.sg->GetObject(r), z);
    EXPECT_EQ(lista.sg->GetCellText(7, r, false), QStringLiteral("<IMG src=\"res://S_SKODA\"> Škoda Fabia"));
    EXPECT_EQ(lista.sg->GetCellText(7, r, true).trimmed(), QStringLiteral("Škoda Fabia"));
}

// The grids of an order's lines write their rows when a row is first read, long after the fill:
// the orders list's panel and the vehicle's history still name the selected order's lines then.
TEST_F(WarsztatTest, LinieWybranegoZleceniaCzytanePoWypelnieniu)
{
    TPojazd* p = pojazd();
    auto* z = zlecenie();
    z->SetPojazd(p);
    BazaZlecenWarsztatowych()->AddItem(z);
    auto nazwyLinii = [](TwoxGrid* g, int kolumna) {
        QStringList nazwy;
        for (int r = g->FirstDataRow(); r < g->FirstDataRow() + g->DataRowCount(); ++r)
            nazwy << g->GetCellText(kolumna, r, true);
        return nazwy;
    };
    const QStringList oczekiwane {QStringLiteral("Klocki hamulcowe"), QStringLiteral("Wymiana klocków")};

    TeZlecenia lista;
    lista.show();
    lista.sg->SelectObject(z);
    lista.sgClick();
    EXPECT_EQ(nazwyLinii(lista.sgDolny, 1), oczekiwane);

    TePojazd_Historia historia;
    historia.belka->SetTypOkresu(tzWszystko);
    historia.UstawPojazd(p);
    historia.sg->SelectObject(z);
    historia.sgClick();
    EXPECT_EQ(nazwyLinii(historia.sgDolny, 3), oczekiwane);
}

// The order window lists the linked vehicle's date of its latest order among the vehicle's rows.
TEST_F(WarsztatTest, OknoZleceniaPokazujeOstatnieZleceniePojazdu)
{
    TPojazd* p = pojazd();
    auto* starsze = TWarsztat::CreateDlaPojazdu(p);
    starsze->SetDataZlecenia(EncodeDateTime(2026, 3, 2));
    BazaZlecenWarsztatowych()->AddItem(starsze);
    auto* nowsze = TWarsztat::CreateDlaPojazdu(p);
    nowsze->SetDataZlecenia(EncodeDateTime(2026, 5, 20));
    BazaZlecenWarsztatowych()->AddItem(nowsze);
    p->Changed();
    const auto wiersz = [](TeZlecenie& w, const QString& tytul) -> QString {
        for (int i = 0; i < w.uPrzyjecie->Count(); ++i)
            if (TPS* ps = w.uPrzyjecie->GetPS(i); ps->DisplayName() == tytul)
                return ps->GetValueText();
        return QStringLiteral("(brak wiersza)");
    };
    {
        TeZlecenie w;
        w.Wczytaj(starsze);
        w.show();
        EXPECT_EQ(wiersz(w, QStringLiteral("Ostatnie zlecenie")), DateTimeText(0, EncodeDateTime(2026, 5, 20)));
        EXPECT_EQ(wiersz(w, QStringLiteral("Opis pojazdu")), QStringLiteral("Volkswagen Golf 2019"));
        w.hide();
    }
    // an order without a vehicle has no vehicle rows
    auto* bez = zlecenie("W/9/2026");
    BazaZlecenWarsztatowych()->AddItem(bez);
    TeZlecenie w;
    w.Wczytaj(bez);
    w.show();
    EXPECT_EQ(wiersz(w, QStringLiteral("Ostatnie zlecenie")), QStringLiteral("(brak wiersza)"));
    w.hide();
}

// A scanner types the code into the barcode edit and ends it with Enter: the item's amounts are
// asked, the line joins the order, and the Enter does not reach the window's "Gotowe".
TEST_F(WarsztatTest, EnterCzytnikaDodajePozycjeINieZamykaOkna)
{
    auto* towar = new TTowar();
    towar->SetNazwa(QStringLiteral("Świeca zapłonowa"));
    towar->SetEAN(QStringLiteral("5901234123457"));
    towar->SetCena(Kw("25"));
    towar->SetStawkaVAT(Kw("23"));
    BazaTowarow()->AddItem(towar);
    std::unique_ptr<TWarsztat> z(zlecenie());
    const int czesci = z->GetCzesci()->Count();
    TeZlecenie w;
    w.Wczytaj(z.get());
    w.show();
    w.eCzytnik->setText(QStringLiteral("5901234123457"));
    // the amounts dialog: accepted as offered
    bool zapytano = false;
    QTimer::singleShot(0, [&zapytano] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            zapytano = true;
            d->accept();
        }
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w.eCzytnik, &enter);
    EXPECT_TRUE(zapytano);
    EXPECT_TRUE(w.isVisible()) << "the scanner's Enter leaves the window open";
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(z->GetCzesci()->Count(), czesci + 1);
    EXPECT_TRUE(w.eCzytnik->text().isEmpty());
    ScriptedMessages::instance().answer({true});
    w.close();
    ScriptedMessages::instance().clear();
    // the order is not stored: its lines must not take the goods item's movements with them
    for (int i = 0; i < z->GetCzesci()->Count(); ++i)
        if (auto* t = dynamic_cast<TTowar*>(z->GetCzesci()->GetItem(i)))
            t->SetGUID_Magazynu(QString());
}

// The orders list goes by the order date whatever the order the store keeps them in.
TEST_F(WarsztatTest, ListaZlecenWedlugDaty)
{
    for (const auto& [numer, dzien] : {std::pair {"W/3/2026", 10}, {"W/1/2026", 5}, {"W/2/2026", 7}}) {
        auto* z = zlecenie(numer);
        z->SetDataZlecenia(EncodeDateTime(2026, 6, dzien));
        BazaZlecenWarsztatowych()->AddItem(z);
    }
    TeZlecenia lista;
    lista.show();
    QStringList numery;
    for (int r = lista.sg->FirstDataRow(); r < lista.sg->FirstDataRow() + lista.sg->DataRowCount(); ++r)
        numery << lista.sg->GetCellText(1, r, true);
    EXPECT_EQ(numery, (QStringList {QStringLiteral("W/1/2026"), QStringLiteral("W/2/2026"), QStringLiteral("W/3/2026")}));
}

// The replacement car, the invoice's PDF and the rental itself read by name from the orders
// list, as extra columns of its grid: the car of the rental; the moment of issue with its time
// (a whole day shows no time) once issued, of return once returned; nothing without a rental.
TEST_F(WarsztatTest, ZastepczySamochodIWydrukFakturyWKolumnachListy)
{
    ZarejestrujWypozyczalnie();
    struct UsunFlote {
        ~UsunFlote() { delete BazaX1WgNumeru(BazaSamochodowNumer); }
    } usunFlote;
    auto* auto_ = new TSamochod();
    auto_->SetNazwa(QStringLiteral("Zielona Fabia"));
    auto_->SetNumerRej(QStringLiteral("EL 1234A"));
    auto_->SetMarka(QStringLiteral("Skoda"));
    BazaSamochodow()->AddItem(auto_);
    const auto wypozyczenie = [&](bool wydano, bool zwrocono) {
        TWypozyczenie* w = TWypozyczenie::CreateDlaSamochodu(auto_);
        w->SetWydanie(EncodeDateTime(2026, 6, 3, 10, 30));
        w->SetZwrot(EncodeDateTime(2026, 6, 5));
        w->SetWydano(wydano);
        w->SetZwrocono(zwrocono);
        BazaWypozyczen()->AddItem(w);
        return w;
    };
    auto* faktura = new TFaktura();
    faktura->SetNumer(QStringLiteral("FV/9/2026"));
    faktura->SetDataWystawienia(EncodeDateTime(2026, 6, 5));
    BazaFaktur()->AddItem(faktura);
    const QString pdf = faktura->GetPdfFileName();
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    auto* bezPdf = new TFaktura();
    bezPdf->SetNumer(QStringLiteral("FV/10/2026"));
    BazaFaktur()->AddItem(bezPdf);

    const struct {
        const char* numer;
        int wypozyczenie;   // 0 none, 1 planned, 2 issued, 3 returned
        TFaktura* faktura;
        bool samochod;   // the rental's car shows
        const char *wydano, *zwrocono;
        bool pdf;
    } przypadki[] = {
        {"W/1/2026", 0, nullptr, false, "", "", false},
        {"W/2/2026", 1, bezPdf, true, "", "", false},
        {"W/3/2026", 2, faktura, true, "03-06-2026 10:30", "", true},
        {"W/4/2026", 3, nullptr, true, "03-06-2026 10:30", "5-06-2026", false},
    };
    QHash<QString, T_WoxBaseObject*> wypozyczenia;
    for (const auto& p : przypadki) {
        auto* z = zlecenie(p.numer);
        if (p.wypozyczenie) {
            TWypozyczenie* w = wypozyczenie(p.wypozyczenie >= 2, p.wypozyczenie >= 3);
            // the rental is linked by its published name, as the XML import and the grid write it
            const TPropInfo* prop = z->ClassType().FindProperty(QStringLiteral("Wypozyczenie"));
            ASSERT_TRUE(prop && prop->HasSetter()) << "Wypozyczenie is not published for writing";
            prop->Write(*z, QVariant::fromValue(static_cast<TObject*>(w)));
            wypozyczenia.insert(QString::fromUtf8(p.numer), w);
        }
        if (p.faktura)
            z->SetGUID_Faktury(p.faktura->sGUID());
        BazaZlecenWarsztatowych()->AddItem(z);
    }
    TeZlecenia lista;
    lista.show();
    lista.sg->SetExtraColumnsText(QStringLiteral("ZastepczySamochod;ZastepczyWydano;ZastepczyZwrocono;JestWydrukCyfrowyFaktury"));
    const int kolumna = lista.sg->OwnColumnCount();
    ASSERT_EQ(lista.sg->ExtraColumnCount(), 4);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        int wiersz = -1;
        for (int r = lista.sg->FirstDataRow(); r < lista.sg->FirstDataRow() + lista.sg->DataRowCount(); ++r)
            if (lista.sg->GetCellText(1, r, true) == QString::fromUtf8(p.numer))
                wiersz = r;
        ASSERT_GE(wiersz, 0);
        EXPECT_EQ(lista.sg->GetCellText(kolumna, wiersz, true).trimmed(), p.samochod ? auto_->OpisSamochodu() : QString());
        EXPECT_EQ(lista.sg->GetCellText(kolumna + 1, wiersz, true).trimmed(), QString::fromUtf8(p.wydano));
        EXPECT_EQ(lista.sg->GetCellText(kolumna + 2, wiersz, true).trimmed(), QString::fromUtf8(p.zwrocono));
        auto* z = dynamic_cast<TWarsztat*>(lista.sg->GetObject(wiersz));
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(WartoscRekordu(*z, QStringLiteral("JestWydrukCyfrowyFaktury")).toBool(), p.pdf);
        const QVariant w = WartoscRekordu(*z, QStringLiteral("Wypozyczenie"));
        EXPECT_EQ(w.value<TObject*>(), static_cast<TObject*>(wypozyczenia.value(QString::fromUtf8(p.numer))));
    }
    QFile::remove(pdf);
}

// The order's caption joins the registration and the client with "," only when both are there.
TEST_F(WarsztatTest, NazwaZleceniaBezRejestracjiBezPrzecinka)
{
    const struct {
        const char *nrRej, *id, *nazwa;
    } przypadki[] = {
        {"WE 12345", "ZOLW", "Zlecenie W/1/2026 (5-06-2026) WE 12345, ZOLW"},
        {"", "ZOLW", "Zlecenie W/1/2026 (5-06-2026) ZOLW"},
        {"WE 12345", "", "Zlecenie W/1/2026 (5-06-2026) WE 12345"},
    };
    for (const auto& p : przypadki) {
        std::unique_ptr<TWarsztat> z(zlecenie());
        z->SetDataZlecenia(EncodeDateTime(2026, 6, 5));
        z->SetNrRej(QString::fromUtf8(p.nrRej));
        z->Klient()->SetID(QString::fromUtf8(p.id));
        EXPECT_EQ(z->GetNazwaObiektu(), QString::fromUtf8(p.nazwa));
    }
}

// The vehicle's owner, the tyre's order and the rental's car are published by name.
TEST_F(WarsztatTest, ObiektyPojazduOponyIWypozyczeniaPoNazwie)
{
    ZarejestrujWypozyczalnie();
    struct UsunFlote {
        ~UsunFlote() { delete BazaX1WgNumeru(BazaSamochodowNumer); }
    } usunFlote;
    TPojazd* p = pojazd();
    EXPECT_EQ(WartoscRekordu(*p, QStringLiteral("Dane")).value<TObject*>(), static_cast<TObject*>(p->Dane()));
    auto* auto_ = new TSamochod();
    auto_->SetNazwa(QStringLiteral("Zielona Fabia"));
    BazaSamochodow()->AddItem(auto_);
    std::unique_ptr<TWypozyczenie> w(TWypozyczenie::CreateDlaSamochodu(nullptr));
    const TPropInfo* samochod = w->ClassType().FindProperty(QStringLiteral("Samochod"));
    ASSERT_TRUE(samochod && samochod->HasSetter());
    samochod->Write(*w, QVariant::fromValue(static_cast<TObject*>(auto_)));
    EXPECT_EQ(w->GUID_samochodu(), auto_->sGUID());
    EXPECT_EQ(WartoscRekordu(*w, QStringLiteral("Samochod")).value<TObject*>(), static_cast<TObject*>(auto_));

    TZlecenieOpon zlecenieOpon;
    std::unique_ptr<TOpona> o(TOpona::CreateDlaZlecenia(nullptr, &zlecenieOpon, &zlecenieOpon));
    EXPECT_EQ(WartoscRekordu(*o, QStringLiteral("Zlecenie")).value<TObject*>(), static_cast<TObject*>(&zlecenieOpon));
}

// The vehicle picker's bar: "Historia", "Więcej" and "Sklonuj"; "Więcej" drops down the menu
// with the new, change, delete and history entries.
TEST_F(WarsztatTest, WyborPojazduMaWiecejZMenu)
{
    pojazd();
    TePojazd_Wybierz okno;
    okno.show();
    QApplication::processEvents();
    QStringList napisy;
    TwoxClickableLabel* wiecej = nullptr;
    for (auto* l : okno.findChildren<TwoxClickableLabel*>()) {
        napisy << l->Caption();
        if (l->Caption() == QStringLiteral("Więcej"))
            wiecej = l;
    }
    EXPECT_EQ(napisy, (QStringList {QStringLiteral("Historia"), QStringLiteral("Więcej"), QStringLiteral("Sklonuj")}));
    ASSERT_NE(wiecej, nullptr);
    ASSERT_NE(wiecej->DropDownMenu(), nullptr);
    QStringList pozycje;
    for (QAction* a : wiecej->DropDownMenu()->actions())
        if (!a->isSeparator())
            pozycje << a->text();
    for (const char* p : {"Nowy pojazd...", "Zmień", "Usuń", "Historia napraw"})
        EXPECT_TRUE(pozycje.contains(QString::fromUtf8(p))) << p << ": " << pozycje.join(QLatin1Char('|')).toStdString();
    wiecej->Click();
    EXPECT_TRUE(wiecej->DropDownMenu()->isVisible());
    wiecej->DropDownMenu()->hide();
}

namespace {

// "Ruchy magazynowe" of a repair order, as its window's popup opens it, read cell by cell: the
// order's own lines, parts and services, each with what its movements hold, and a struck-out
// row only for a movement that no line names.
TEST_F(WarsztatTest, RuchyMagazynoweZleceniaPokazujaJegoPozycje)
{
    auto* tuleja = new TTowar();
    tuleja->SetNazwa(QStringLiteral("Tuleja wahacza"));
    tuleja->SetIlosc(Kw("10"));
    BazaTowarow()->AddItem(tuleja);
    auto* z = zlecenie();   // the part "Klocki hamulcowe" (no warehouse link) and the service "Wymiana klocków"
    pozycja(*z, z->GetCzesci(), "Tuleja wahacza", "2", "40")->SetGUID_Magazynu(tuleja->sGUID());
    BazaZlecenWarsztatowych()->AddItem(z);
    // the stock update stored as "Zaktualizuj stany magazynowe" stores it
    const auto oknoAktualizacji = OknoAktualizacjiStanowHook;
    OknoAktualizacjiStanowHook = [](TPropozycjeStanow& p) {
        TeRuch_Aktualizacja okno(p);
        okno.ZaktualizujClick();
        return true;
    };
    AktualizujStanyDokumentu(*z);
    OknoAktualizacjiStanowHook = oknoAktualizacji;
    ASSERT_EQ(tuleja->Ilosc(), Kw("8"));
    const QString obcy = NewGUIDString();
    auto* r = new TRuch();
    r->SetGUID_Towaru(obcy);
    r->SetGUID_Dokumentu(z->sGUID());
    r->SetIlosc(Kw("-1"));
    BazaRuchow()->AddItem(r);

    TeZlecenie w;
    w.Wczytaj(z);
    w.show();
    QAction* ruchy = nullptr;
    for (QAction* a : w.pm->actions())
        if (a->text() == QStringLiteral("Ruchy magazynowe"))
            ruchy = a;
    ASSERT_NE(ruchy, nullptr);
    QStringList towary, dokument, ruchyPozycji, ok;
    QList<bool> przekreslone;
    QString stany;
    OdpowiedziOkien odp({[&](QWidget* o) {
        auto* d = qobject_cast<TeRuchy_Dokumentu*>(o);
        ASSERT_NE(d, nullptr);
        stany = d->lbJakStany->text();
        towary = KolumnaTekstow(d->sgPozycje, QStringLiteral("towar"));
        dokument = KolumnaTekstow(d->sgPozycje, QStringLiteral("dokument"));
        ruchyPozycji = KolumnaTekstow(d->sgPozycje, QStringLiteral("ruchy"));
        ok = KolumnaTekstow(d->sgPozycje, QStringLiteral("OK"));
        for (int i = 0; i < WierszeSiatki(d->sgPozycje); ++i)
            przekreslone << WygladKomorki(d->sgPozycje, i, QStringLiteral("towar")).czcionka.strikeOut();
    }});
    ruchy->trigger();
    EXPECT_EQ(odp.Pozostalo(), 0);
    EXPECT_EQ(stany, QStringLiteral("- zdejmuje"));
    EXPECT_EQ(towary, (QStringList{QStringLiteral("Klocki hamulcowe"), QStringLiteral("Tuleja wahacza"), QStringLiteral("Wymiana klocków"), obcy}));
    EXPECT_EQ(dokument.mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(ruchyPozycji, (QStringList{QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("0"), QStringLiteral("-1")}));
    EXPECT_EQ(ok.mid(0, 3), (QStringList{QStringLiteral("✓"), QStringLiteral("✓"), QStringLiteral("✓")}));
    EXPECT_EQ(przekreslone, (QList<bool>{false, false, false, true}));
}

} // namespace
