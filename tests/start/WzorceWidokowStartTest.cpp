// The pages, help files and reference lists the program names, found through its own look-ups
// in a program started on a fresh identity: every record page a window or record asks for by
// name (read from the sources, so a new name without its template fails here), every help PDF,
// the GTU list and the white-list report's templates. Each record page then prints a small
// record with Polish letters through the print window, and its file is read back.
#include "GlowneOknoWTescie.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxNotyKsiegowe.h"
#include "documents/woxDef_Towary.h"
#include "mail/store/woxDef_Mail.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/wox_dm_Poczta.h"
#include "printing/ui/woxWydruk.h"
#include "printing/ui/woxWzorceWydrukow.h"
#include "printing/woxListaWzorcow.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "sales/woxAbonamenty.h"
#include "shell/woxSlowniki.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxSrodekTrwaly.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "warehouse/woxDef_Opakowania.h"
#include "warehouse/wox_dm_Produkcja.h"
#include "ui/web/Drukuj.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "warehouse/woxDef_Remanenty.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <tuple>

namespace {

class WzorceWidokowPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    WzorceWidokowPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Widoków"), QStringLiteral("Żółta Łódź sp. z o.o."))
    {
    }

    // Every string the sources pass by the pattern's first group, with the file it is in.
    static std::map<QString, QString> nazwyWZrodlach(const QRegularExpression& wzor)
    {
        std::map<QString, QString> nazwy;
        for (QDirIterator it(QStringLiteral(WOX_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString tekst = QString::fromUtf8(f.readAll());
            for (auto m = wzor.globalMatch(tekst); m.hasNext();)
                nazwy.emplace(m.next().captured(1), QFileInfo(f.fileName()).fileName());
        }
        return nazwy;
    }

    // The page the record prints through the program's print window, read back as its head says.
    static QString wydruk(const std::function<bool()>& drukuj)
    {
        QString plik;
        QTimer zamykacz;
        zamykacz.setInterval(20);
        QObject::connect(&zamykacz, &QTimer::timeout, [&plik] {
            for (QWidget* o : QApplication::topLevelWidgets())
                if (auto* w = qobject_cast<TeDrukuj*>(o); w && w->isVisible()) {
                    plik = w->HtmlFile();
                    w->reject();
                }
        });
        zamykacz.start();
        drukuj();
        zamykacz.stop();
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("(no page: ") + plik + QLatin1Char(')');
        const QByteArray bajty = f.readAll();
        EXPECT_TRUE(bajty.contains("<meta charset=\"utf-8\">")) << plik.toStdString();
        return QString::fromUtf8(bajty);
    }

    // The page shows every text, and no field of its templates is left unfilled.
    static void sprawdzStrone(const QString& widok, const QString& strona, const QStringList& teksty)
    {
        for (const QString& t : teksty)
            EXPECT_TRUE(strona.contains(t)) << widok.toStdString() << ": " << t.toStdString() << "\n" << strona.toStdString();
        const QRegularExpression pole(QStringLiteral("\\[[#A-Za-z_.ęóąśłżźćńĘÓĄŚŁŻŹĆŃ]+\\]"));
        EXPECT_FALSE(pole.match(strona).hasMatch()) << widok.toStdString() << ": " << pole.match(strona).captured().toStdString();
        EXPECT_FALSE(strona.contains(QStringLiteral("Nie znalazłem pliku wzorca"))) << widok.toStdString();
    }
};

} // namespace

// A record page named in the sources (by its name, or by the class of a record whose window asks
// for its generic page), a help PDF a window opens, and the lists the program reads at start:
// each is found as the program looks for it.
TEST_F(WzorceWidokowPoStarcie, KazdyNazwanyWidokPomocILista)
{
    std::map<QString, QString> widoki =
        nazwyWZrodlach(QRegularExpression(QStringLiteral("(?:DrukujHTML|HTMLTabeli|HTMLDokumentu)\\(\\s*QStringLiteral\\(\"([^\"]+)\"\\)")));
    // HTMLPozycji() takes the view's name from the record's class: each source that calls it names
    // that class here.
    const std::map<QString, QString> klasaWPliku{{QStringLiteral("TeRemanenty.cpp"), QStringLiteral("Remanent")}};
    for (const auto& [wywolanie, plik] : nazwyWZrodlach(QRegularExpression(QStringLiteral("(\\w+(?:\\.|->)HTMLPozycji)\\(\\)")))) {
        const auto klasa = klasaWPliku.find(plik);
        if (klasa == klasaWPliku.end()) {
            ADD_FAILURE() << plik.toStdString() << " calls " << wywolanie.toStdString() << "(): name its record's class in klasaWPliku";
            continue;
        }
        widoki.emplace(klasa->second, plik);
    }
    for (const char* znany : {"Remanent", "e-mail", "srodektrwaly", "dowodwewnetrzny", "ksiazka", "ryczalt", "wynagrodzenie"})
        EXPECT_TRUE(widoki.count(QString::fromUtf8(znany))) << znany << ": the sources were not read";
    for (const auto& [widok, plik] : widoki)
        EXPECT_TRUE(WidokMaWzorzec(widok)) << widok.toStdString() << " (" << plik.toStdString() << ")";

    const std::map<QString, QString> pomoce =
        nazwyWZrodlach(QRegularExpression(QStringLiteral("(?:PokazPDF|ResolveHelpPdf)\\(\\s*QStringLiteral\\(\"([^\"]+\\.pdf)\"\\)")));
    for (const char* znana : {"ksef/modul-zamowienia-ksef.pdf", "ksef/modul-logowanie-ksef.pdf", "ksef/ksef-etap-trzeci.pdf",
                              "ksef/modul-vat-miesiac-ksef.pdf"})
        EXPECT_TRUE(pomoce.count(QString::fromUtf8(znana))) << znana << ": the sources were not read";
    for (const auto& [nazwa, plik] : pomoce) {
        QFile pdf(TePomoc_Aktywna::ResolveHelpPdf(nazwa));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << nazwa.toStdString() << " (" << plik.toStdString() << ")";
        EXPECT_EQ(pdf.read(5), QByteArray("%PDF-")) << nazwa.toStdString();
        EXPECT_GT(pdf.size(), 2000) << nazwa.toStdString();
    }

    // The GTU list the identity's start made: the thirteen codes with their descriptions.
    ASSERT_NE(SlownikGTU(), nullptr);
    const TListaSlownik* gtu = SlownikGTU()->ListaSlownika();
    ASSERT_EQ(gtu->Count(), 13);
    EXPECT_TRUE(gtu->Value(QStringLiteral("GTU_10")).startsWith(QStringLiteral("dostawa budynków, budowli i gruntów")));
}

// Each record page prints a small record: its own fields, the own company and Polish letters
// come back from the file the print window shows.
TEST_F(WzorceWidokowPoStarcie, KazdyWidokDrukujePolaRekordu)
{
    // Remanent: the count of the warehouse, a line per goods item in stock
    auto* towar = new TTowar();
    towar->SetNazwa(QStringLiteral("Łopata ogrodowa źdźbło"));
    towar->Setjm(QStringLiteral("szt."));
    towar->SetKod(QStringLiteral("ŁOP-1"));
    towar->SetIlosc(Currency::fromInt(7));
    towar->SetCena(Currency::fromInt(12));
    BazaTowarow()->AddItem(towar);
    auto* rem = TRemanent::CreateZMagazynu(BazaTowarow(), 0, false);
    ASSERT_NE(rem, nullptr);
    BazaRemanentow()->AddItem(rem);
    rem->SetNumer(QStringLiteral("REM/1/2026"));
    sprawdzStrone(QStringLiteral("Remanent"), wydruk([rem] { return rem->WybierzWzorzecWydruku(); }),
                  {QStringLiteral("<title>Remanent REM/1/2026</title>"), QStringLiteral("Żółta Łódź sp. z o.o."),
                   QStringLiteral("<td>Łopata ogrodowa źdźbło</td>"), QStringLiteral("<td>ŁOP-1</td>"), QStringLiteral("Otwarty"),
                   QStringLiteral("Razem (pozycji: 1)"), QStringLiteral("Różnica (stwierdzone – ewidencyjne)")});
    // the remanent's "Wydruk" tab shows the same page
    sprawdzStrone(QStringLiteral("Remanent"), rem->HTMLPozycji(), {QStringLiteral("<td>Łopata ogrodowa źdźbło</td>")});

    // e-mail
    auto* mail = new TwoxMail();
    mail->SetTemat(QStringLiteral("Zaległa płatność – Gdańsk"));
    mail->SetOdbiorca_Nazwa(QStringLiteral("Józef Ślązak"));
    mail->SetOdbiorca_Email(QStringLiteral("jozef@slazak.test"));
    mail->SetTresc(QStringLiteral("Szanowny Panie,\r\nproszę o zapłatę."));
    BazaMaili()->AddItem(mail);
    sprawdzStrone(QStringLiteral("e-mail"), wydruk([mail] { return mail->WybierzWzorzecWydruku(); }),
                  {QStringLiteral("<h1>Zaległa płatność – Gdańsk</h1>"), QStringLiteral("Józef Ślązak &lt;jozef@slazak.test&gt;"),
                   QStringLiteral("Szanowny Panie,<br>proszę o zapłatę.")});

    // srodektrwaly: the card and one plan row per year, each row its own year
    auto* srodek = new TSrodekTrwaly();
    srodek->SetNazwa(QStringLiteral("Wózek widłowy żółty"));
    srodek->SetNumerInwentarzowy(QStringLiteral("ŚT/7"));
    srodek->SetNumerKST(QStringLiteral("742"));
    srodek->SetWartoscPoczatkowa(Currency::fromInt(24000));
    srodek->SetStawkaRocznaWgKST(Currency::fromInt(20));
    srodek->SetPrzyjety(true);
    srodek->SetDataPrzyjecia(EncodeDateTime(2025, 3, 10));
    srodek->PrzeliczPlan();
    BazaSrodkowTrwalych()->AddItem(srodek);
    ASSERT_EQ(srodek->IleLatOdpisow(), 6);
    const QString karta = wydruk([srodek] { return srodek->WybierzWzorzecWydruku(); });
    sprawdzStrone(QStringLiteral("srodektrwaly"), karta,
                  {QStringLiteral("<title>Karta środka trwałego ŚT/7</title>"), QStringLiteral("<td>Wózek widłowy żółty</td>"),
                   QStringLiteral("Żółta Łódź sp. z o.o."), QStringLiteral("<h2>Plan amortyzacji</h2>"), QStringLiteral("<tr><td>2025</td>"),
                   QStringLiteral("<tr><td>2030</td>")});
    EXPECT_EQ(karta.count(QStringLiteral("<tr><td>20")), 6) << "a row per plan year";

    // dowodwewnetrzny
    std::unique_ptr<TDowodWewnetrzny> dw(TDowodWewnetrzny::CreateTyp(tdOplatySkarbowe));
    dw->SetNumer(QStringLiteral("DW/3/2026"));
    dw->SetTytul(QStringLiteral("Opłata skarbowa za pełnomocnictwo"));
    dw->SetKwota(Currency::fromInt(17));
    dw->SetUwagi(QStringLiteral("Płacono gotówką"));
    sprawdzStrone(QStringLiteral("dowodwewnetrzny"), wydruk([&dw] { return dw->WybierzWzorzecWydruku(); }),
                  {QStringLiteral("<h1>Dowód wewnętrzny nr DW/3/2026</h1>"), QStringLiteral("<td>Opłata skarbowa za pełnomocnictwo</td>"),
                   QStringLiteral("opłaty skarbowe"), QStringLiteral("Płacono gotówką"), QStringLiteral("Żółta Łódź sp. z o.o.")});
}

namespace {

// A field the filling left in the text: "[NAME]" or "[!NAME]" in the templates' upper-case names.
const QRegularExpression wwPoleSurowe(QStringLiteral("\\[!?[A-ZĄĆĘŁŃÓŚŹŻ_][A-ZĄĆĘŁŃÓŚŹŻ0-9_%^.-]*\\]|\\[IF:"));

// Templates the sources name that no module ships yet: each is still missing (so this list
// stays true), and is left to the issue that makes it. Every named template ships now.
const QStringList wwJeszczeNieWydane{};

// Every print template file the project carries, by its name.
QStringList wwWydaneWzorce()
{
    QStringList nazwy;
    for (QDirIterator it(QStringLiteral(WOX_SOURCE_DIR "/data"), {QStringLiteral("*wzorzec*.wox")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        nazwy << QFileInfo(it.next()).fileName();
    nazwy.sort();
    return nazwy;
}

// Classes that print their templates through fields of their own (the staff contracts with their
// bills, the tyre slip with its sizes), each checked by its module's tests, not by the record fill.
const QStringList wwWlasnyDruk{QStringLiteral("TUmowa"), QStringLiteral("TZlecenieOpon")};

// The text of a template file as the look-up reads it.
QString wwTekstPliku(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return DecodeTextFile(f.readAll());
}

} // namespace

// Every template a registered class or a window names is found through the program's own
// look-up (the built-in ones of every module included), is read in its own encoding, and a
// registered class's template filled with a new record of that class leaves no raw field.
TEST_F(WzorceWidokowPoStarcie, KazdyNazwanyWzorzecZnalezionyIWypelniony)
{
    std::map<QString, QStringList> klasyWzorca;
    const TwoxObjectList& rejestr = RecObjectList();
    for (int i = 0; i < rejestr.Count(); ++i)
        if (auto* e = dynamic_cast<TWoxRecObject*>(rejestr.GetItem(i)); e && e->Class())
            for (const QString& w : e->Templates())
                klasyWzorca[w] << e->Class()->Name();
    for (const char* znany : {"wzorzec_faktury_invoice.wox", "wzorzec_umowa_abonamentowa.wox", "wzorzec_nota_ksiegowa*.wox",
                              "wzorzec_polecenie_ksiegowania*.wox", "gabinet_wzorzec_skierowanie.wox", "wzorzec_kp*.wox"})
        EXPECT_TRUE(klasyWzorca.count(QString::fromUtf8(znany))) << znany << ": not registered";

    std::map<QString, QString> nazwane =
        nazwyWZrodlach(QRegularExpression(QStringLiteral("QStringLiteral\\(\"([^\"*]*wzorzec[^\"]*\\.wox)\"\\)")));
    for (const auto& [w, klasy] : klasyWzorca)
        nazwane.emplace(w, klasy.join(QLatin1Char(' ')));
    EXPECT_GT(nazwane.size(), 50u) << "the sources were not read";

    // a name that matches a template and its longer sibling offers both: the first is taken
    const auto dawnyWybor = PickHook;
    PickHook = [](const QStringList&, int, const QString&, const QString&) {
        TPickResult r;
        r.Chosen = true;
        r.Index = 0;
        return r;
    };
    const QRegularExpression zleZnaki(QStringLiteral("[ĹÄĂ\\x{FFFD}]"));
    for (const auto& [nazwa, gdzie] : nazwane) {
        if (wwJeszczeNieWydane.contains(nazwa, Qt::CaseInsensitive)) {
            EXPECT_FALSE(JestWzorzec(nazwa)) << nazwa.toStdString() << " ships now: take it off wwJeszczeNieWydane";
            continue;
        }
        QString sciezka;
        try {
            sciezka = ZnajdzPlikWzorca(nazwa, false);
        } catch (const std::exception&) {
        }
        ASSERT_FALSE(sciezka.isEmpty()) << nazwa.toStdString() << " (" << gdzie.toStdString() << ")";
        const QString tekst = wwTekstPliku(sciezka);
        EXPECT_FALSE(tekst.trimmed().isEmpty()) << sciezka.toStdString();
        EXPECT_FALSE(zleZnaki.match(tekst).hasMatch()) << sciezka.toStdString() << ": " << zleZnaki.match(tekst).captured().toStdString();
    }

    // Filled with a new record of its class, through the program's fill of a record's template
    // (a template several classes name needs to suit one of them).
    for (const auto& [nazwa, klasy] : klasyWzorca) {
        QStringList resztki;
        for (const QString& klasa : klasy) {
            TWoxRecObject* e = FindClassByName(klasa);
            ASSERT_NE(e, nullptr);
            if (wwWlasnyDruk.contains(klasa))
                continue;
            std::unique_ptr<TObject> obj(e->Class()->Create(0, nullptr));
            auto* rekord = dynamic_cast<TWoxBaseObject*>(obj.get());
            ASSERT_NE(rekord, nullptr) << klasa.toStdString();
            // a referral is always a patient's: it prints his data
            std::unique_ptr<TPacjent> pacjent;
            if (auto* skierowanie = dynamic_cast<TSkierowanie*>(rekord)) {
                pacjent = std::make_unique<TPacjent>();
                pacjent->Odbiorca()->SetImie(QStringLiteral("Łucja"));
                pacjent->Odbiorca()->SetNazwisko(QStringLiteral("Żak"));
                pacjent->ListaDokumentow()->AddItem(skierowanie);
                obj.release();
            }
            // so is a visit printed for real (one without a patient is a visit template)
            if (auto* wizyta = dynamic_cast<TWizyta*>(rekord)) {
                auto* p = new TPacjent();
                p->Odbiorca()->SetImie(QStringLiteral("Łucja"));
                p->Odbiorca()->SetNazwisko(QStringLiteral("Żak"));
                BazaPacjentow()->AddItem(p);
                wizyta->Set_GUIDPacjenta(p->sGUID());
            }
            const QString tekst = TwoxWzorce::WypelnijWzorzecObiektu(rekord, nazwa);
            const QRegularExpressionMatch m = wwPoleSurowe.match(tekst);
            if (tekst.isEmpty() || m.hasMatch()) {
                resztki << klasa + QStringLiteral(": ") + (tekst.isEmpty() ? QStringLiteral("(nothing)") : m.captured());
                continue;
            }
            resztki.clear();
            break;
        }
        EXPECT_TRUE(resztki.isEmpty()) << nazwa.toStdString() << "\n" << resztki.join(QLatin1Char('\n')).toStdString();
    }
    PickHook = dawnyWybor;
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Nie znalazłem"))) << komunikaty().toStdString();
}

// The templates made for the invoice family, the notes and the subscription, each filled with a
// record of its own through the program's fill of a record's template: its own texts, the
// record's and its parties' fields and its rows, nothing left raw.
TEST_F(WzorceWidokowPoStarcie, NoweWzorceWypelniaPolaRekordu)
{
    auto sprawdz = [](const char* wzorzec, TWoxBaseObject& rekord, const QStringList& teksty) {
        const QString tekst = TwoxWzorce::WypelnijWzorzecObiektu(&rekord, QString::fromUtf8(wzorzec));
        for (const QString& t : teksty)
            EXPECT_TRUE(tekst.contains(t)) << wzorzec << ": " << t.toStdString() << "\n" << tekst.toStdString();
        EXPECT_FALSE(wwPoleSurowe.match(tekst).hasMatch()) << wzorzec << ": " << wwPoleSurowe.match(tekst).captured().toStdString();
        return tekst;
    };
    auto linia = [](TFaktura& f, const QString& nazwa, int ilosc, int cena) {
        auto* t = new TTowar(0, &f);
        t->SetNazwa(nazwa);
        t->Setjm(QStringLiteral("szt."));
        t->SetIlosc(Currency::fromInt(ilosc));
        t->SetCena(Currency::fromInt(cena));
        t->SetStawkaVAT(Currency::fromInt(23));
        f.DodajPozycje(t);
    };
    std::unique_ptr<TFaktura> fv(dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr)));
    ASSERT_NE(fv, nullptr);
    fv->SetNumer(QStringLiteral("FV/12/2026"));
    fv->SetDataWystawienia(EncodeDateTime(2026, 5, 4));
    fv->SetFormaPlatnosci(QStringLiteral("przelew"));
    fv->SetNumerZamowienia(QStringLiteral("ZAM/77"));
    fv->Nabywca()->SetFirma(QStringLiteral("Józef Ślązak i Wspólnicy"));
    fv->Nabywca()->SetMiasto(QStringLiteral("Gdańsk"));
    linia(*fv, QStringLiteral("Łopata żółta"), 2, 50);
    linia(*fv, QStringLiteral("Grabie"), 1, 20);
    const QStringList wiersze{QStringLiteral("<B>1</B>|Łopata żółta|2 szt."), QStringLiteral("<B>2</B>|Grabie|1 szt."), QStringLiteral("Józef Ślązak i Wspólnicy")};
    const QString invoice = sprawdz("wzorzec_faktury_invoice.wox", *fv,
                                    wiersze + QStringList{QStringLiteral("INVOICE No. <B>FV/12/2026</B>"), QStringLiteral("Seller:|Buyer:"),
                                                          QStringLiteral("Your order: ZAM/77")});
    EXPECT_FALSE(invoice.contains(QStringLiteral("Nabywca"))) << "the English invoice speaks English";
    sprawdz("wzorzec_faktury_rechnung.wox", *fv,
            wiersze + QStringList{QStringLiteral("RECHNUNG Nr. <B>FV/12/2026</B>"), QStringLiteral("Verkäufer:|Käufer:")});
    sprawdz("wzorzec_faktury_strona_adresowa.wox", *fv, {QStringLiteral("Józef Ślązak i Wspólnicy"), QStringLiteral("FV/12/2026")});
    sprawdz("wzorzec_oferta_do_zamowienia.wox", *fv, wiersze + QStringList{QStringLiteral("OFERTA nr <B>FV/12/2026</B>")});
    sprawdz("wzorzec_potwierdzenie_wystawienia_faktury.wox", *fv,
            {QStringLiteral("POTWIERDZENIE WYSTAWIENIA FAKTURY"), QStringLiteral("nr <B>FV/12/2026</B>"), QStringLiteral("Forma płatności: <B>przelew</B>")});
    sprawdz("wzorzec_potwierdzenie_wysylki.wox", *fv, wiersze + QStringList{QStringLiteral("POTWIERDZENIE WYSYŁKI")});
    sprawdz("wzorzec_potwierdzenie_zamowienia.wox", *fv,
            wiersze + QStringList{QStringLiteral("POTWIERDZENIE ZAMÓWIENIA"), QStringLiteral("Numer zamówienia: <B>ZAM/77</B>")});
    sprawdz("wzorzec_potwierdzenie_zaplaty.wox", *fv, {QStringLiteral("POTWIERDZENIE ZAPŁATY"), QStringLiteral("nr <B>FV/12/2026</B>")});

    // the farmer's invoice: the farmer is the buyer's counterpart, with his PESEL
    std::unique_ptr<TFaktura> rr(dynamic_cast<TFaktura*>(TFakturaRR::StaticClass().Create(0, nullptr)));
    ASSERT_NE(rr, nullptr);
    rr->SetNumer(QStringLiteral("RR/3/2026"));
    rr->Nabywca()->SetImie(QStringLiteral("Stanisław"));
    rr->Nabywca()->SetNazwisko(QStringLiteral("Wójcik"));
    rr->Nabywca()->SetPESEL(QStringLiteral("44051401359"));
    linia(*rr, QStringLiteral("Żyto"), 3, 80);
    sprawdz("wzorzec_faktury_rr.wox", *rr,
            {QStringLiteral("FAKTURA VAT RR nr <B>RR/3/2026</B>"), QStringLiteral("PESEL rolnika: 44051401359"), QStringLiteral("<B>1</B>|Żyto|3 szt."),
             QStringLiteral("podpis rolnika ryczałtowego")});

    // the subscription contract: its lines, its parties and numbered clauses
    std::unique_ptr<TAbonament> ab(new TAbonament());
    ab->SetNumerUmowy(QStringLiteral("AB/5"));
    ab->Klient()->SetFirma(QStringLiteral("Pracownia Źródło"));
    auto* usluga = new TUsluga(0, ab.get());
    usluga->SetNazwa(QStringLiteral("Obsługa księgowa"));
    usluga->Setjm(QStringLiteral("mies."));
    usluga->SetIlosc(Currency::fromInt(1));
    usluga->SetCena(Currency::fromInt(300));
    usluga->SetStawkaVAT(Currency::fromInt(23));
    ab->Pozycje()->DodajObiekt(usluga, false);
    sprawdz("wzorzec_umowa_abonamentowa.wox", *ab,
            {QStringLiteral("UMOWA ABONAMENTOWA nr <B>AB/5</B>"), QStringLiteral("Żółta Łódź sp. z o.o."), QStringLiteral("Pracownia Źródło"),
             QStringLiteral("Obsługa księgowa|1"), QStringLiteral("§ 1. Przedmiot umowy"), QStringLiteral("§ 5. Postanowienia końcowe")});

    TNotaKsiegowa nota;
    nota.SetNumer(QStringLiteral("NK/2"));
    nota.SetTytulem(QStringLiteral("Rozliczenie kosztów szkolenia"));
    nota.SetKwota(Currency::fromInt(250));
    sprawdz("wzorzec_nota_ksiegowa.wox", nota,
            {QStringLiteral("NOTA KSIĘGOWA nr <B>NK/2</B>"), QStringLiteral("Rozliczenie kosztów szkolenia"),
             QStringLiteral("dwieście pięćdziesiąt"), QStringLiteral("Wystawca: Żółta Łódź sp. z o.o.")});

    // the booking order: one row per posting line, with the running total
    TPolecenieKsiegowania polecenie;
    polecenie.SetNumer(QStringLiteral("PK/9"));
    for (const auto& [dowod, kwota] : {std::pair{"FV/1", 100}, std::pair{"FV/2", 50}}) {
        TPolecenieKsiegowania_Pozycja* p = polecenie.NowaPozycja();
        p->SetDowodNr(QString::fromUtf8(dowod));
        p->SetTytulem(QStringLiteral("Przeksięgowanie"));
        p->SetKontoWn(QStringLiteral("401"));
        p->SetKontoMa(QStringLiteral("202"));
        p->SetSuma(Currency::fromInt(kwota));
        polecenie.Lista()->Add(p);
    }
    const QString pk = sprawdz("wzorzec_polecenie_ksiegowania.wox", polecenie,
                               {QStringLiteral("POLECENIE KSIĘGOWANIA nr <B>PK/9</B>"), QStringLiteral("1|FV/1|Przeksięgowanie|401|202"),
                                QStringLiteral("2|FV/2|Przeksięgowanie|401|202|<right>50,– zł|<right>150,– zł"),
                                QStringLiteral("Razem: <B>150,– zł</B>")});
    EXPECT_EQ(pk.count(QStringLiteral("|Przeksięgowanie|")), 2) << "a row per posting line";

    // the waybill of the invoice: sender and addressee, the document it goes with, the carriage
    // and a row per line with its quantity, without prices
    fv->SetNrListuPrzewozowego(QStringLiteral("LP/44"));
    fv->SetFormaDostawy(QStringLiteral("kurier"));
    const QString list = sprawdz("wzorzec_faktury_list_przewozowy.wox", *fv,
                                 {QStringLiteral("LIST PRZEWOZOWY"), QStringLiteral("nr <B>LP/44</B>"), QStringLiteral("Nadawca:|Odbiorca:"),
                                  QStringLiteral("Józef Ślązak i Wspólnicy"), QStringLiteral("nr <B>FV/12/2026</B>"),
                                  QStringLiteral("Dotyczy zamówienia nr <B>ZAM/77</B>"), QStringLiteral("Sposób przewozu: <B>kurier</B>"),
                                  QStringLiteral("<B>1</B>|Łopata żółta|2 szt.\r\n"), QStringLiteral("<B>2</B>|Grabie|1 szt.\r\n"),
                                  QStringLiteral("podpis nadawcy|podpis przewoźnika|data i podpis odbiorcy")});
    EXPECT_FALSE(list.contains(QStringLiteral("cena"), Qt::CaseInsensitive)) << "a waybill shows no prices";

    // the deposit notes of a case of returnable packaging: the charge, then the credit
    TOpakowanie kaucja;
    auto* klient = dynamic_cast<TDane*>(kaucja.GetOdbiorca());
    ASSERT_NE(klient, nullptr);
    klient->SetFirma(QStringLiteral("Hurtownia Źrebię"));
    klient->SetKonto(QStringLiteral("12 1020 1026 0000 0102 0003 4567"));
    kaucja.SetNumerFaktury(QStringLiteral("FV/12/2026"));
    kaucja.SetDataFaktury(EncodeDateTime(2026, 5, 4));
    kaucja.SetKwotaFaktury(Currency::fromInt(1230));
    kaucja.SetObciazono(true);
    kaucja.SetNumerObciazenia(QStringLiteral("OPK/1"));
    kaucja.SetDataObciazenia(EncodeDateTime(2026, 5, 5));
    kaucja.SetKwotaObciazenia(Currency::fromInt(123));
    kaucja.SetTerminRozliczenia(EncodeDateTime(2026, 10, 31));
    const QString obciazenie =
        sprawdz("wzorzec_kaucje_nota_obciazeniowa.wox", kaucja,
                {QStringLiteral("NOTA OBCIĄŻENIOWA nr <B>OPK/1</B>"), QStringLiteral("Wystawca:|Obciążany:"), QStringLiteral("Żółta Łódź sp. z o.o."),
                 QStringLiteral("Hurtownia Źrebię"), QStringLiteral("fakturą nr <B>FV/12/2026</B> z dnia ") + DateTextNZ(EncodeDateTime(2026, 5, 4)),
                 QStringLiteral("Kwota kaucji: <B>") + MoneyText(true, Currency::fromInt(123)) + QStringLiteral("</B>"),
                 QStringLiteral("Słownie: ") + KwotaSlownie(Currency::fromInt(123)),
                 QStringLiteral("Termin zwrotu opakowań: <B>") + DateTextNZ(EncodeDateTime(2026, 10, 31)) + QStringLiteral("</B>")});
    EXPECT_FALSE(obciazenie.contains(QStringLiteral("UZNANIOWA")));
    kaucja.SetUznano(true);
    kaucja.SetNumerUznania(QStringLiteral("OPK/2"));
    kaucja.SetDataUznania(EncodeDateTime(2026, 9, 1));
    kaucja.SetKwotaUznania(Currency::fromInt(123));
    sprawdz("wzorzec_kaucje_nota_uznaniowa.wox", kaucja,
            {QStringLiteral("NOTA UZNANIOWA nr <B>OPK/2</B>"), QStringLiteral("Wystawca:|Uznawany:"), QStringLiteral("Hurtownia Źrebię"),
             QStringLiteral("data wystawienia: ") + DateTextNZ(EncodeDateTime(2026, 9, 1)),
             QStringLiteral("noty obciążeniowej nr <B>OPK/1</B>"),
             QStringLiteral("Kwota uznania: <B>") + MoneyText(true, Currency::fromInt(123)) + QStringLiteral("</B>"),
             QStringLiteral("na rachunek bankowy nr <B>12 1020 1026 0000 0102 0003 4567</B>")});

    // a product's recipe: its data, a row per ingredient with its quantity, its price and cost
    TProdukt chleb;
    chleb.SetNazwa(QStringLiteral("Chleb żytni"));
    chleb.SetJm(QStringLiteral("szt."));
    chleb.SetEAN(QStringLiteral("5901234123457"));
    chleb.SetOpisProduktu(QStringLiteral("Piec 40 minut w 220 stopniach"));
    chleb.SetCenaStala(Currency::fromInt(8));
    chleb.SetMnoznik(Currency::fromInt(10));
    for (const auto& [nazwa, ean, ilosc, cena] : {std::tuple{"Mąka żytnia", "2001", 5, 3}, std::tuple{"Sól", "2002", 1, 2}}) {
        auto* l = new TTowar(0, &chleb);
        l->SetNazwa(QString::fromUtf8(nazwa));
        l->SetEAN(QString::fromUtf8(ean));
        l->Setjm(QStringLiteral("kg"));
        l->SetIlosc(Currency::fromInt(ilosc));
        l->SetCena(Currency::fromInt(cena));
        chleb.DodajSkladnik(l);
    }
    const QString receptura =
        sprawdz("wzorzec_produkt_receptura.wox", chleb,
                {QStringLiteral("RECEPTURA PRODUKTU"), QStringLiteral("<B>Chleb żytni</B>"), QStringLiteral("Kod (EAN): <B>5901234123457</B>"),
                 QStringLiteral("Piec 40 minut w 220 stopniach"), QStringLiteral("Receptura daje: <B>") + chleb.MnoznikStr(),
                 QStringLiteral("Kod i nazwa|Ilość\r\n[2001] Mąka żytnia|5 kg\r\n[2002] Sól|1 kg"),
                 QStringLiteral("Cena sprzedaży netto: <B>") + MoneyText(true, Currency::fromInt(8)) + QStringLiteral("</B>"),
                 QStringLiteral("Koszt jednostkowy składników: <B>") + MoneyText(true, chleb.Koszt()) + QStringLiteral("</B>")});
    EXPECT_EQ(chleb.Koszt(), Currency::fromUnits(17000)) << "17 zł of ingredients for ten loaves";
    EXPECT_EQ(receptura.count(QStringLiteral("<table")), 1) << "the ingredients in a table of their own";
}

// The lump-sum month and the tax book month print their register pages with the settlement
// through the print window; a registered-mail book offers the user's variant beside the stock
// template; the invoice's waybill prints; a template that is nowhere is said to be missing, in
// Polish, and nothing is printed.
TEST_F(WzorceWidokowPoStarcie, MiesiaceKsiagZbiorowkaListPrzewozowyIBrakujacyWzorzec)
{
    TMiesiacRyczalt* ryczalt = TMiesiacRyczalt::MiesiacNumer(2026, 3);
    TMiesiacKsiazka* ksiazka = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    ASSERT_NE(ryczalt, nullptr);
    ASSERT_NE(ksiazka, nullptr);
    for (TwoxMiesiacPodatkowy* miesiac : std::initializer_list<TwoxMiesiacPodatkowy*>{ryczalt, ksiazka}) {
        const QString strona = wydruk([miesiac] { return miesiac->WybierzWzorzecWydruku(); });
        EXPECT_TRUE(strona.contains(miesiac->NazwaMiesiaca())) << miesiac->ClassName().toStdString() << "\n" << strona.toStdString();
        EXPECT_TRUE(strona.contains(QStringLiteral("<table"))) << miesiac->ClassName().toStdString() << ": the register's rows, not a bare description";
        EXPECT_FALSE(strona.contains(QStringLiteral("Nie znalazłem")));
    }

    const QString wariant = PrzygotujWariantWzorca(QStringLiteral(":/wzorce/wzorzec_zbiorowka_pocztowa.wox"), QStringLiteral("kurier"));
    QStringList oferowane;
    const auto dawnyWybor = PickHook;
    PickHook = [&oferowane](const QStringList& pliki, int, const QString&, const QString&) {
        oferowane = pliki;
        return TPickResult();
    };
    TZbiorowka zbiorowka;
    EXPECT_FALSE(zbiorowka.WybierzWzorzecWydruku()) << "the pick was cancelled";
    PickHook = dawnyWybor;
    QFile::remove(wariant);
    ASSERT_EQ(oferowane.size(), 2) << oferowane.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(oferowane.at(0).endsWith(QStringLiteral("/wzorzec_zbiorowka_pocztowa@kurier.wox")));
    EXPECT_EQ(oferowane.at(1), QStringLiteral(":/wzorce/wzorzec_zbiorowka_pocztowa.wox"));

    // the invoice's waybill, named in the program folder, prints the built-in page
    std::unique_ptr<TFaktura> fv(dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr)));
    fv->SetNumer(QStringLiteral("FV/8/2026"));
    fv->Nabywca()->SetFirma(QStringLiteral("Źródło Wód sp. j."));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        TStanWydruku& stan = StanWydruku();
        const bool dawnyPodglad = stan.Podglad, dawnyPDF = stan.WyjsciePDF, dawnePytanie = stan.PominPytanie;
        const QString dawnyPlik = stan.PlikPDF;
        stan.Podglad = stan.WyjsciePDF = stan.PominPytanie = true;
        stan.PlikPDF = QDir(FolderWzorcowUzytkownika()).filePath(QStringLiteral("list-przewozowy.pdf"));
        const bool wydrukowano = fv->DrukujListPrzewozowy();
        const QString pdf = stan.OstatniPDF;
        stan.Podglad = dawnyPodglad;
        stan.WyjsciePDF = dawnyPDF;
        stan.PominPytanie = dawnePytanie;
        stan.PlikPDF = dawnyPlik;
        ASSERT_TRUE(wydrukowano) << komunikaty().toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        QFile::remove(pdf);
        const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* t : {"LIST PRZEWOZOWY", "FV/8/2026", "Źródło Wód sp. j.", "podpis przewoźnika"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QLatin1Char('|'))) << tekst.toStdString();
    }

    pudelka.clear();
    ScriptedMessages::instance().clear();
    const QString brak = QDir(ProgramFolder()).filePath(QStringLiteral("wzorzec_faktury_bez_pliku.wox"));
    EXPECT_FALSE(fv->DrukujZWzorca(brak));
    EXPECT_TRUE(komunikaty().startsWith(QStringLiteral("Nie znalazłem pliku wzorca!"))) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("wzorzec_faktury_bez_pliku.wox"))) << komunikaty().toStdString();
}

// "Wzorce dokumentów" as the main menu opens it lists the templates the program ships (built in,
// of every module): each previewed, edited into the user's own copy (which then hides it and is
// printed in its place) and given variants in the user's template folder.
TEST_F(WzorceWidokowPoStarcie, ListaWzorcowPokazujeWbudowaneIKopieUzytkownika)
{
    QAction* pozycja = PozycjaMenuGlownego(QStringLiteral("Wzorce dokumentów"));
    ASSERT_NE(pozycja, nullptr);
    pozycja->trigger();
    TeWzorceWydrukow* okno = nullptr;
    for (int i = 0; i < 50 && !okno; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (QWidget* w : QApplication::allWidgets())
            if (auto* o = qobject_cast<TeWzorceWydrukow*>(w); o && o->isVisible())
                okno = o;
    }
    ASSERT_NE(okno, nullptr);
    auto pozycje = [okno] {
        std::map<QString, QString> p;
        for (const QString& item : okno->Pozycje())
            p.emplace(TekstPozycjiWzorcow(item), SciezkaPozycjiWzorcow(item));
        return p;
    };
    auto wybierz = [okno](const QString& nazwa) {
        const QStringList items = okno->Pozycje();
        for (int i = 0; i < items.size(); ++i)
            if (TekstPozycjiWzorcow(items[i]) == nazwa) {
                okno->Wybierz(i);
                return true;
            }
        return false;
    };

    // every template the project carries is listed, by its own file
    const std::map<QString, QString> lista = pozycje();
    QStringList pliki;
    for (const auto& [nazwa, sciezka] : lista)
        pliki << QFileInfo(sciezka).fileName();
    const QStringList wydane = wwWydaneWzorce();
    EXPECT_GT(wydane.size(), 40);
    for (const QString& w : wydane)
        EXPECT_TRUE(pliki.contains(w)) << w.toStdString() << " is not listed";
    ASSERT_TRUE(lista.count(QStringLiteral("faktury_invoice")));
    EXPECT_EQ(lista.at(QStringLiteral("faktury_invoice")), QStringLiteral(":/wzorce/wzorzec_faktury_invoice.wox"));
    EXPECT_EQ(lista.at(QStringLiteral("umowa_o_prace")), QStringLiteral(":/staff/wzorce/wzorzec_umowa_o_prace.wox"));

    // the preview of a built-in template, UTF-8 or Windows-1250, reads its Polish letters right
    ASSERT_TRUE(wybierz(QStringLiteral("umowa_o_prace")));
    EXPECT_TRUE(okno->PodgladWidoczny());
    EXPECT_TRUE(okno->Tresc().contains(QStringLiteral("UMOWA O PRACĘ"), Qt::CaseInsensitive)) << okno->Tresc().toStdString();
    ASSERT_TRUE(wybierz(QStringLiteral("faktury_rr")));
    EXPECT_TRUE(okno->Tresc().contains(QStringLiteral("rolnika ryczałtowego"))) << okno->Tresc().toStdString();
    EXPECT_TRUE(okno->OpisPliku().startsWith(QStringLiteral(":/wzorce/wzorzec_faktury_rr.wox")));

    // editing a built-in template makes the user's own copy, which hides it and is printed
    ASSERT_TRUE(wybierz(QStringLiteral("faktury_invoice")));
    QFile wbudowany(QStringLiteral(":/wzorce/wzorzec_faktury_invoice.wox"));
    ASSERT_TRUE(wbudowany.open(QIODevice::ReadOnly));
    okno->ZapiszTresc(DecodeTextFile(wbudowany.readAll()) + QStringLiteral("\r\nDziękujemy – Żółta Łódź"));
    const QString kopia = FolderWzorcowUzytkownika() + QStringLiteral("moj_wzorzec_faktury_invoice.wox");
    EXPECT_TRUE(QFileInfo::exists(kopia));
    EXPECT_EQ(okno->Sciezka(), kopia);
    EXPECT_TRUE(pozycje().count(QStringLiteral("moj_faktury_invoice")));
    EXPECT_FALSE(pozycje().count(QStringLiteral("faktury_invoice")));
    std::unique_ptr<TFaktura> fv(dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr)));
    EXPECT_TRUE(TwoxWzorce::WypelnijWzorzecObiektu(fv.get(), QStringLiteral("wzorzec_faktury_invoice.wox"))
                    .contains(QStringLiteral("Dziękujemy – Żółta Łódź")));
    QFile::remove(kopia);

    // the same for a module's own template: the hotel prints the user's copy
    ASSERT_TRUE(wybierz(QStringLiteral("hotel_karta_meldunkowa")));
    okno->ZapiszTresc(QStringLiteral("Karta gościa [!NUMER] – wersja własna"));
    const QString kartaKopia = FolderWzorcowUzytkownika() + QStringLiteral("moj_hotel_wzorzec_karta_meldunkowa.wox");
    TWoxStrings pola;
    pola.Add(QStringLiteral("NUMER=7"));
    EXPECT_EQ(TekstWzorcaHotelu(QStringLiteral("hotel_wzorzec_karta_meldunkowa.wox"), pola), QStringLiteral("Karta gościa 7 – wersja własna"));
    QFile::remove(kartaKopia);

    // a variant of a built-in template lies in the user's folder and is offered when printing
    okno->Wypelnij();
    ASSERT_TRUE(wybierz(QStringLiteral("kp")));
    okno->UtworzWariant(QStringLiteral("krótki"));
    const QString wariant = FolderWzorcowUzytkownika() + QStringLiteral("wzorzec_kp@krótki.wox");
    EXPECT_TRUE(QFileInfo::exists(wariant));
    EXPECT_TRUE(pozycje().count(QStringLiteral("kp@krótki")));
    QStringList oferowane;
    const auto dawnyWybor = PickHook;
    PickHook = [&oferowane](const QStringList& p, int, const QString&, const QString&) {
        oferowane = p;
        TPickResult r;
        r.Chosen = true;
        r.Index = 0;
        return r;
    };
    EXPECT_EQ(ZnajdzPlikWzorca(QStringLiteral("wzorzec_kp*.wox"), false), wariant);
    PickHook = dawnyWybor;
    EXPECT_EQ(oferowane, (QStringList{wariant, QStringLiteral(":/wzorce/wzorzec_kp.wox")}));
    QFile::remove(wariant);
    okno->close();
}
