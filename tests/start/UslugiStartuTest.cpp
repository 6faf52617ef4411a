// What the program's start joins for the lower areas, used as the program uses it: a record's
// address label reaches the label printer of the settings, a record's HTML page opens in the print
// window, the seller's card follows the full-data option, the technical data name the own
// company's KSeF access and login without asking or making anything, "Pobierz zakupy z KSEF"
// asks the KSeF stand-in for the purchases of the own company's profile, a line of the older
// generic format is edited in the input box, a record of a store's archive file names that store
// in its XML, the maker's requests carry the program's ProgID, and a printer error ends the print
// job it left open.

// The KSeF stand-in and its fixture belong to the client's tests; its script lies there.
#include "../ksef/client/KsefPeer.h"

#include "OdpowiedziOkien.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxObjectXml.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ui/PaczkiApiKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "registers/algoKSEF.h"
#include "registers/woxKontrahent.h"
#include "mail/woxChilkat.h"
#include "printing/ui/woxWydruk.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "shell/woxDiagnostyka.h"
#include "start/woxStart.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"
#include "store/woxOpisDanych.h"
#include "ui/web/Drukuj.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QXmlStreamReader>
#include <memory>

namespace {

// The options of a case, kept in memory.
class OpcjeStartu : public TUstawieniaBase {
public:
    explicit OpcjeStartu(QHash<int, QString>* opcje) : opcje_(opcje) {}
    bool GetBool(int o) override { return opcje_->value(o) == QLatin1String("1"); }
    int GetInt(int o) override { return opcje_->value(o).toInt(); }
    QString GetStr(int o) override { return opcje_->value(o); }
    void SetStr(int o, const QString& v) override { opcje_->insert(o, v); }

private:
    QHash<int, QString>* opcje_;
};

// The program's registrations, then the stores in the case's own folder (the KSeF fixture) and
// the options of the case; the hooks the case changed get back what the start gave them.
class PoStarcie {
protected:
    void zarejestruj()
    {
        ZarejestrujProgram();
        zapasUslug = StoreServices();
        zapasApp = AppHooks;
        zapasUstawien = UstawieniaHooks;
    }
    void ustawOpcje()
    {
        UstawieniaHooks.Create = [this] { return new OpcjeStartu(&opcje); };
        ReleaseUstawienia();
        ZapomnijDomyslnegoUzytkownika();
        ScriptedMessages::instance().clear();
    }
    void przywroc()
    {
        ZapomnijDomyslnegoUzytkownika();
        for (int numer : {BazaUzytkownikowNumer, 14, 15, 16})
            delete BazaX1WgNumeru(numer);
        ReleaseUstawienia();
        // the application object keeps the storage folder the technical data settled
        ZwolnijWoxApplication();
        UstawieniaHooks = zapasUstawien;
        AppHooks = zapasApp;
        StoreServices() = zapasUslug;
        ScriptedMessages::instance().clear();
    }

    // The own company, marked as the default user, and its KSeF profile when asked for.
    static TUzytkownik* firma(const QString& nip, bool zProfilem)
    {
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
        u->Dane()->SetNIP(nip);
        u->SetUzytkownikDomyslny(true);
        BazaUzytkownikow()->AddItem(u);
        if (zProfilem)
            BazaProfiliKSEF()->AddItem(TProfilKSEF::Create(u));
        return u;
    }
    static QStringList teksty()
    {
        QStringList t;
        for (const auto& m : ScriptedMessages::instance().shown)
            t << m.text;
        return t;
    }

    QHash<int, QString> opcje;
    TStoreServices zapasUslug;
    TAppHooks zapasApp;
    TUstawieniaHooks zapasUstawien;
};

class UslugiStartu : public ksefpeer::KsefBase, protected PoStarcie {
protected:
    void SetUp() override
    {
        zarejestruj();
        ksefpeer::KsefBase::SetUp();
        ustawOpcje();
    }
    void TearDown() override
    {
        ksefpeer::KsefBase::TearDown();
        przywroc();
    }
};

class UslugiStartuKSEF : public ksefpeer::KsefPeer, protected PoStarcie {
protected:
    void SetUp() override
    {
        zarejestruj();
        ksefpeer::KsefPeer::SetUp();
        ustawOpcje();
    }
    void TearDown() override
    {
        ksefpeer::KsefPeer::TearDown();
        przywroc();
    }
};

TEST_F(UslugiStartu, EtykietaAdresowaRekorduIdzieNaDrukarkeEtykietZUstawien)
{
    // No printer of that name exists on a test machine: the label printing of the settings says
    // which one it looked for, where the missing service would say the function is unavailable.
    const struct {
        const char* drukarka;
        const char* komunikat;
    } przypadki[] = {
        {"", "Brak ustawionej drukarki etykiet!"},
        {"   ", "Brak ustawionej drukarki etykiet!"},
        {"Łódź DYMO 450", "Nie znalazłem drukarki etykiet! Sprawdź ustawienia programu."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.drukarka);
        ScriptedMessages::instance().clear();
        opcje.insert(31, QString::fromUtf8(p.drukarka));
        TKontrahent k;
        k.Dane()->SetFirma(QStringLiteral("Sklep Źdźbło"));
        k.Dane()->SetAdres(QStringLiteral("ul. Polna 1"));
        k.Dane()->SetKod(QStringLiteral("00-950"));
        k.Dane()->SetMiasto(QStringLiteral("Warszawa"));
        EXPECT_THROW(k.DrukujEtykiete(), EAbort);
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << teksty().join(QLatin1Char('|')).toStdString();
        const QString t = ScriptedMessages::instance().shown.first().text;
        EXPECT_TRUE(t.startsWith(QString::fromUtf8(p.komunikat))) << t.toStdString();
        if (QString::fromUtf8(p.drukarka).trimmed().size())
            EXPECT_TRUE(t.contains(QString::fromUtf8(p.drukarka))) << t.toStdString();
    }
}

TEST_F(UslugiStartu, StronaHTMLRekorduOtwieraSieWOknieDrukowania)
{
    firma(ksefpeer::kNIP, false);   // the page's program fields name the own company
    TKontrahent k;
    k.Dane()->SetFirma(QStringLiteral("Sklep Źdźbło"));
    // the program carries no page for a contractor: the user's own template makes one
    QFile szablon(ApkaFolder() + QStringLiteral("kontrahent.body.top.apka"));
    ASSERT_TRUE(szablon.open(QIODevice::WriteOnly | QIODevice::Truncate));
    szablon.write("<h1>[app.NazwaProgramu]</h1>\n");
    szablon.close();
    QString pokazany;
    int okien = 0;
    QTimer zamykacz;
    zamykacz.setInterval(20);
    QObject::connect(&zamykacz, &QTimer::timeout, [&] {
        for (QWidget* o : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TeDrukuj*>(o); w && w->isVisible()) {
                ++okien;
                pokazany = w->HtmlFile();
                w->reject();
            }
    });
    zamykacz.start();
    // the window has no OK: closed, it answers false
    EXPECT_FALSE(k.DrukujHTML(QStringLiteral("kontrahent"), nullptr, false, 0));
    zamykacz.stop();
    EXPECT_EQ(okien, 1);
    EXPECT_EQ(pokazany, k.GetHtmlFileName());
    EXPECT_TRUE(QFileInfo(pokazany).isFile()) << pokazany.toStdString();
    QFile::remove(szablon.fileName());
}

TEST_F(UslugiStartu, KartaSprzedawcyNaDokumentachWedlugOpcjiPelnychDanych)
{
    TDane d;
    d.SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
    d.SetNIP(QStringLiteral("5260250274"));
    d.SetAdres(QStringLiteral("ul. Polna 1"));
    d.Settelefon(QStringLiteral("22 123 45 67"));
    d.Setemail(QStringLiteral("biuro@zolta.pl"));
    d.SetKonto(QStringLiteral("PL61109010140000071219812874"));
    const struct {
        const char* opcja;
        bool pelna;
    } przypadki[] = {{"1", true}, {"0", false}, {"", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opcja);
        opcje.insert(202, QString::fromLatin1(p.opcja));
        QString karta;
        OpisDanychFaktury(&d, karta);
        EXPECT_TRUE(karta.contains(QStringLiteral("Żółta Łódź sp. z o.o."))) << karta.toStdString();
        EXPECT_TRUE(karta.contains(QStringLiteral("NIP 5260250274"))) << karta.toStdString();
        for (const QString& pelne : {QStringLiteral("tel.: 22 123 45 67"), QStringLiteral("biuro@zolta.pl"),
                                     QStringLiteral("konto: PL61109010140000071219812874")})
            EXPECT_EQ(karta.contains(pelne), p.pelna) << pelne.toStdString() << " in " << karta.toStdString();
    }
}

TEST_F(UslugiStartu, DaneTechniczneNazywajaDostepIZalogowanieProfiluFirmy)
{
    // 15 June 2026, 10:00 (the fixture's clock); the login of KsefBase is kept under the NIP.
    const QString innyNIP = QStringLiteral("5261040828");
    const struct {
        const char* opis;
        std::function<void()> przygotuj;
        const char* dostep;
        const char* zalogowanie;
    } przypadki[] = {
        {"zalogowana", [this] { firma(ksefpeer::kNIP, true); zaloguj(srPROD, 30.5); }, "dostęp jeszcze 30 min.",
         "zalogowany do 20-06-2026 10:00 (tydzień)"},
        {"bez logowania", [&] { firma(innyNIP, true); }, "brak dostępu", "niezalogowany"},
        {"bez profilu", [&] { firma(innyNIP, false); }, "brak profilu", "brak profilu"},
        {"bez NIP", [] { firma(QString(), false); }, "brak profilu", "brak profilu"},
        // no user yet: nothing is made and nothing asked while the data are gathered
        {"bez firmy", [] {}, "brak profilu", "brak profilu"},
    };
    // the first gathering settles the program's storage folder and says so: not this test's business
    WoxApplication()->WypelnijDaneTechniczne();
    int nr = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZapomnijDomyslnegoUzytkownika();
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);
        delete BazaX1WgNumeru(BazaProfiliKSEFNumer);
        // each case in an identity folder of its own, so that no store reads the last case's file
        const QString f = testenv::makeDir(QStringLiteral("tożsamość %1").arg(++nr)) + QLatin1Char('/');
        StoreServices().FolderTozsamosci = [f] { return f; };
        p.przygotuj();
        // what storing the case's records said (no SQL base here) is not the data's business
        ScriptedMessages::instance().clear();
        const int uzytkownikow = BazaUzytkownikow()->Count();
        WoxApplication()->WypelnijDaneTechniczne();
        const QStringList dane = WoxApplication()->DaneTechniczne();
        EXPECT_TRUE(dane.contains(QStringLiteral("Dostęp do KSEF PROD=") + QString::fromUtf8(p.dostep)))
            << dane.filter(QStringLiteral("KSEF")).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dane.contains(QStringLiteral("Zalogowanie do KSEF PROD=") + QString::fromUtf8(p.zalogowanie)))
            << dane.filter(QStringLiteral("KSEF")).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(BazaUzytkownikow()->Count(), uzytkownikow);
        EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(UslugiStartuKSEF, PobierzZakupyPytaKSEFOZakupyProfiluFirmy)
{
    firma(ksefpeer::kNIP, true);
    zaloguj(srPROD, 30);
    const QString numer = QStringLiteral("5265877635-20260610-0000000000A1");
    const QString numerKSEF = numer + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(numer);
    const QJsonObject wiersz{{QStringLiteral("ksefNumber"), numerKSEF},
                             {QStringLiteral("invoiceNumber"), QStringLiteral("FZ/7/2026")},
                             {QStringLiteral("issueDate"), QStringLiteral("2026-06-10")},
                             {QStringLiteral("permanentStorageDate"), QStringLiteral("2026-06-10T12:00:00")},
                             {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), QStringLiteral("5265877635")}}},
                             {QStringLiteral("buyer"), QJsonObject{{QStringLiteral("identifier"),
                                                                   QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")},
                                                                               {QStringLiteral("value"), ksefpeer::kNIP}}}}},
                             {QStringLiteral("netAmount"), 100},
                             {QStringLiteral("grossAmount"), 123},
                             {QStringLiteral("vatAmount"), 23},
                             {QStringLiteral("currency"), QStringLiteral("PLN")}};
    skrypt({{QStringLiteral("POST /invoices/query/metadata"),
             QJsonArray{QJsonObject{{QStringLiteral("status"), 200},
                                    {QStringLiteral("body"), QJsonObject{{QStringLiteral("hasMore"), false},
                                                                         {QStringLiteral("isTruncated"), false},
                                                                         {QStringLiteral("invoices"), QJsonArray{wiersz}}}}}}}});
    ZakupyKosztyHooks.PobierzZakupyKSEF();

    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    // the purchases subject, the last three months of the fixture's 15 June, from the start of
    // 16 March in Polish (winter) time
    EXPECT_EQ(z[0].value(QStringLiteral("body")).toString(),
              QStringLiteral("{\"subjectType\":\"Subject2\",\"dateRange\":{\"from\":\"2026-03-16T00:00:00+01:00\","
                             "\"dateType\":\"PermanentStorage\",\"restrictToPermanentStorageHwmDate\":true}}"));
    EXPECT_EQ(naglowek(z[0], QStringLiteral("Authorization")), QStringLiteral("Bearer dostep-STARY-41"));
    EXPECT_NE(TNawigacjeKsef::ZnajdzOstatnia(srPROD, tkInvoicesQueryMetadata, true, QStringLiteral("Subject2")), nullptr);
    // the row is in the purchases' metadata store, where the received invoices module looks
    EXPECT_NE(ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject2), numerKSEF), nullptr);
    EXPECT_EQ(ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject1), numerKSEF), nullptr);
}

TEST_F(UslugiStartuKSEF, PobierzZakupyBezProfiluFirmyNieWysylaNiczego)
{
    // a NIP that fails its check gets no profile: said so, and KSeF is not asked
    firma(QStringLiteral("5260250275"), false);
    ScriptedMessages::instance().clear();
    EXPECT_THROW(ZakupyKosztyHooks.PobierzZakupyKSEF(), EAbort);
    EXPECT_TRUE(zapytania().isEmpty());
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ScriptedMessages::instance().shown.first().text.startsWith(QStringLiteral("Firma nie ma profilu KSEF.")))
        << ScriptedMessages::instance().shown.first().text.toStdString();
    EXPECT_EQ(BazaProfiliKSEF()->Count(), 0);
}

// A line of the older generic format is edited in the flexible input box: its texts, amounts and
// service tick in the box's rows under their captions, the answers written back through the
// setters; a cancel changes nothing.
TEST_F(UslugiStartu, PozycjaStaregoFormatuEdytowanaWPolachOknaPytanie)
{
    std::unique_ptr<TGenTowarUsluga> p(NowaPozycjaTowarUsluga(QStringLiteral("Śruba M6"), QStringLiteral("5901234123457"),
                                                              QStringLiteral("szt."), Currency::fromInt(12), Currency::fromInt(3),
                                                              Currency::fromInt(23)));
    QString tytul;
    QStringList etykiety, teksty;
    bool usluga = true;
    OdpowiedziOkien okna({[&](QWidget* w) {
                              auto* b = qobject_cast<TeWoxInputBox*>(w);
                              ASSERT_NE(b, nullptr) << "the flexible input box opens";
                              tytul = b->windowTitle();
                              for (int i = 0; i < 3; ++i)
                                  etykiety << b->eInput[i]->CaptionLabel()->Caption() << b->lKwota[i]->text() << b->cbBool[i]->Caption();
                              teksty << b->eInput[0]->text() << b->eInput[1]->text();
                              usluga = b->cbBool[0]->Checked();
                              b->eInput[0]->setText(QStringLiteral("Śruba M8 ocynk"));
                              b->eKwota[0]->setText(QStringLiteral("1 234,56"));
                              b->eKwota[1]->setText(QStringLiteral("2,5"));
                              b->cbBool[0]->SetChecked(true);
                              b->bGotowe->click();
                          },
                          [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }});
    EXPECT_TRUE(p->Edytuj());
    EXPECT_EQ(tytul, QStringLiteral("Towar lub usługa"));
    EXPECT_EQ(etykiety, (QStringList{QStringLiteral("Nazwa"), QStringLiteral("Cena"), QStringLiteral("Usługa"),
                                     QStringLiteral("Jednostka miary"), QStringLiteral("Ilość"), QString(), QString(),
                                     QStringLiteral("Stawka VAT"), QString()}));
    EXPECT_EQ(teksty, (QStringList{QStringLiteral("Śruba M6"), QStringLiteral("szt.")}));
    EXPECT_FALSE(usluga);
    EXPECT_EQ(p->Nazwa(), QStringLiteral("Śruba M8 ocynk"));
    EXPECT_EQ(p->jm(), QStringLiteral("szt."));
    EXPECT_EQ(p->Cena(), Currency::fromUnits(12345600));
    EXPECT_EQ(p->Ilosc(), Currency::fromUnits(25000));
    EXPECT_EQ(p->StawkaVAT(), Currency::fromInt(23));
    EXPECT_TRUE(p->Usluga());

    EXPECT_FALSE(p->Edytuj()) << "the second box is cancelled";
    EXPECT_EQ(okna.Pozostalo(), 0);
    EXPECT_EQ(p->Nazwa(), QStringLiteral("Śruba M8 ocynk"));
    EXPECT_EQ(p->Cena(), Currency::fromUnits(12345600));
}

// A record kept in a store's archive file names that store in its XML ("ArchiwumDla" of
// "_lista"); a record of the store itself names none.
TEST_F(UslugiStartu, RekordArchiwumBazyNazywaJejBazeWXML)
{
    std::unique_ptr<TBazaX1> glowna(TBazaX1::Create(39, nullptr, false, NazwaPlikuBazy(39)));
    const auto zwolnij = qScopeGuard([&glowna] { glowna->FreeAll(); });
    TBazaX1* archiwum = DodajPlikBazy(glowna.get(), QStringLiteral("Łódź 2024.wox"), 2024);
    ASSERT_NE(archiwum, nullptr);
    auto* zArchiwum = new TKontrahent;
    zArchiwum->Dane()->SetFirma(QStringLiteral("Archiwalna Żaba"));
    archiwum->AddItem(zArchiwum);
    auto* zBazy = new TKontrahent;
    zBazy->Dane()->SetFirma(QStringLiteral("Bieżąca Żaba"));
    glowna->AddItem(zBazy);

    // the attributes of "_lista", with "?" for one the element does not have
    const auto lista = [](TKontrahent* k) {
        QXmlStreamReader x(ObjectToXmlString(k, nullptr, false, false));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("_lista")) {
                const QXmlStreamAttributes a = x.attributes();
                return QStringList{a.value(QStringLiteral("Plik")).toString(),
                                   a.hasAttribute(QStringLiteral("ArchiwumDla")) ? a.value(QStringLiteral("ArchiwumDla")).toString()
                                                                                 : QStringLiteral("?")};
            }
        return QStringList();
    };
    EXPECT_EQ(lista(zArchiwum), (QStringList{QStringLiteral("Łódź 2024.wox"), glowna->GetNazwaWyswietlana()}));
    EXPECT_EQ(lista(zBazy), (QStringList{QFileInfo(NazwaPlikuBazy(39)).fileName(), QStringLiteral("?")}));
}

// The maker's requests and mails name the running program: its web id and its ProgID from the
// program's catalogue entry.
TEST_F(UslugiStartu, NaglowkiWOXNazywajaProgramIJegoProgID)
{
    WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
    PrzygotujProgram();
    QMap<QString, QString> naglowki, pola;
    for (const TWoxChilkat::TPoleWOX& p : TWoxChilkat::PolaWOX()) {
        naglowki.insert(p.Naglowek, p.Wartosc);
        pola.insert(p.Pole, p.Wartosc);
    }
    EXPECT_EQ(naglowki.value(QStringLiteral("X-WOX-APP")), QStringLiteral("WOX.Velto"));
    EXPECT_EQ(pola.value(QStringLiteral("app")), QStringLiteral("WOX.Velto"));
    EXPECT_EQ(naglowki.value(QStringLiteral("X-WOX-ID")), QStringLiteral("velto"));
    EXPECT_EQ(naglowki.value(QStringLiteral("X-WOX-PROGID")), QStringLiteral("velto"));
}

// A printer error that says a document is still being printed ends the job left open, when the
// error is reported: the next print starts at once and is written, with no busy printer.
TEST_F(UslugiStartu, BladDrukarkiKonczyPorzuconyWydruk)
{
    TStanWydruku& s = StanWydruku();
    const auto doPDF = [&s, this](const QString& plik) {
        s.Podglad = s.WyjsciePDF = s.PominPytanie = true;
        s.PlikPDF = folder + plik;
    };
    doPDF(QStringLiteral("porzucony.pdf"));
    ASSERT_TRUE(RozpocznijWydruk(QStringLiteral("Porzucony"), 0));
    // ...its caller fails before ZakonczWydruk, and the printer's error reaches the report
    WoxApplication()->ObsluzWyjatek(nullptr, EWyjatekSystemowy(QStringLiteral("EPrinter"), QStringLiteral("Printing in progress")));
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(
        QStringLiteral("Drukowanie poprzedniego dokumentu nie zostało ukończone prawidłowo.")))
        << teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(StanWydruku().Trwa);

    ScriptedMessages::instance().clear();
    doPDF(QStringLiteral("następny.pdf"));
    EXPECT_TRUE(DrukujTekst(QStringLiteral("Następny"), QStringLiteral("tekst")));
    EXPECT_FALSE(teksty().join(QLatin1Char('|')).contains(QStringLiteral("Drukarka jest zajęta"))) << teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(QFileInfo(folder + QStringLiteral("następny.pdf")).size(), 0);
}

} // namespace

// "Paczki danych API KSEF" of the program's start: a logged metadata query goes into the
// purchases' metadata store once; marked unprocessed, it goes again and skips the rows it knows.
TEST_F(UslugiStartu, PaczkaMetadanychPrzetwarzanaZOknaPaczekApi)
{
    firma(ksefpeer::kNIP, true);
    const auto wiersz = [](const QString& koncowka, const QString& numerFa) {
        const QString numer = QString(QStringLiteral("5265877635-20260610-0000000000") + koncowka);
        return QJsonObject{{QStringLiteral("ksefNumber"), QString(numer + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(numer))},
                           {QStringLiteral("invoiceNumber"), numerFa},
                           {QStringLiteral("issueDate"), QStringLiteral("2026-06-10")},
                           {QStringLiteral("permanentStorageDate"), QStringLiteral("2026-06-10T12:00:00")},
                           {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), QStringLiteral("5265877635")}}},
                           {QStringLiteral("netAmount"), 100},
                           {QStringLiteral("grossAmount"), 123},
                           {QStringLiteral("vatAmount"), 23},
                           {QStringLiteral("currency"), QStringLiteral("PLN")}};
    };
    auto* n = new TNawigacjaKSEF();
    n->SetTypNawigacji(tkInvoicesQueryMetadata);
    n->SetSrodowisko(srPROD);
    n->SetDataCzas(Now());
    n->SetApiPars_postReq(QStringLiteral("{\"subjectType\":\"Subject2\"}"));
    n->SethttpSuccess(true);
    n->SethttpStatus(200);
    n->SetContentType(QStringLiteral("application/json"));
    n->SetwideBODY(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("hasMore"), false},
                                                               {QStringLiteral("isTruncated"), false},
                                                               {QStringLiteral("invoices"), QJsonArray{wiersz(QStringLiteral("A1"), QStringLiteral("FZ/1")),
                                                                                                        wiersz(QStringLiteral("A2"), QStringLiteral("FZ/2"))}}})
                                         .toJson(QJsonDocument::Compact)));
    n->SetansiBODY(n->wideBODY());
    BazaNawigacjiKSEF()->AddItem(n);

    const TFormClass klasa = FormaKlasy(QStringLiteral("TePaczkiApiKSEF"));
    ASSERT_TRUE(klasa);
    std::unique_ptr<TwoxForm> forma(klasa.create(nullptr));
    auto* okno = qobject_cast<TePaczkiApiKSEF*>(forma.get());
    ASSERT_TRUE(okno);
    okno->show();
    ASSERT_EQ(okno->sg->DataRowCount(), 1);
    okno->sg->SelectObject(n);
    ScriptedMessages::instance().clear();
    okno->miPrzetworz->trigger();
    ASSERT_FALSE(teksty().isEmpty());
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("Paczka została przetworzona prawidłowo."))) << teksty().last().toStdString();
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject2)->Count(), 2);
    EXPECT_TRUE(n->Przetworzoona());

    okno->miPrzetworz->trigger();
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("Ta paczka już była przetworzona."))) << teksty().last().toStdString();

    okno->sg->SelectObject(n);
    okno->miNieprzetworzona->trigger();
    EXPECT_FALSE(n->Przetworzoona());
    okno->sg->SelectObject(n);
    okno->miPrzetworz->trigger();
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("2 już mam w bazie"))) << teksty().last().toStdString();
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject2)->Count(), 2);
}
