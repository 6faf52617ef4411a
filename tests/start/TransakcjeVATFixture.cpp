/*
 * Drives the program's own save routines, windows and declaration generators so tests can check a
 * trader's VAT papers from invoice to tax file. Documents are filled from plain test records,
 * finished as the program finishes them and stored; later calls pull a month's documents into the
 * VAT register or the tax book and turn the XML reports into maps and rows that are easy to
 * compare. The steps share the fixed clock, which document builders move to the document's day,
 * and the list of answered messages, which failure texts quote. SetUp has to run first, and
 * documents have to be stored before their month is gathered.
 */
#include "TransakcjeVATFixture.h"
#include "OknaModalneWTescie.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "core/woxVAT.h"
#include "core/woxXML.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxKorektyFaktur.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "registers/woxdef_Waluty.h"
#include "sales/ui/TeKoszt.h"
#include "sales/ui/TeZakup.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxEdytorFakturyRR.h"
#include "sales/woxKorektaKSEF.h"
#include "store/woxBazaX1.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxKandydaciVAT.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/ui/TeDeklaracja_VAT_UE.h"
#include "tax/woxDeklaracje.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxZasysanieVAT.h"
#include "ui/woxInputBox.h"
#include "ui/woxcolorbutton.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTime>
#include <QXmlStreamReader>
#include <memory>

namespace {

// Empty text gives the default Currency, and the same value is the fallback for text that is not
// an amount, so optional fields of the test records need no special care.
Currency kwotaTekstu(const QString& t) { return t.isEmpty() ? Currency() : StrToMoneyDef(t, Currency()); }

// A line as the editors make it: the rate typed, its own KSeF code where it has one.
void dopiszLinieTransakcji(TFaktura& f, const TLiniaTransakcji& l, bool zakup)
{
    // The line is attached to the document last, after its rate, discount and bookkeeping fields
    // are set, so the document receives it complete.
    auto* t = new TTowar(0, &f);
    t->SetNazwa(l.nazwa);
    t->Setjm(l.usluga ? QStringLiteral("usł.") : QStringLiteral("szt."));
    t->SetIlosc(kwotaTekstu(l.ilosc));
    t->SetCena(kwotaTekstu(l.cena));
    // 23 is the rate handed over as the default. The typed text itself is lost in this conversion,
    // which is why the next step looks at it again.
    t->SetStawkaVAT(VatRateFromText(l.stawka, Currency::fromInt(23)));
    // A text that is a plain number, such as 8, says everything through the rate. Other text is
    // kept as the line's KSeF code as well, because the number alone could not tell such rates
    // apart.
    if (!IsMoneyTextSafe(l.stawka))
        t->SetIdStawkiKSEF(l.stawka);
    if (!l.rabat.isEmpty())
        t->SetRabatProcent(kwotaTekstu(l.rabat));
    if (!l.gtu.isEmpty())
        t->SetGTU(l.gtu);
    t->SetUsluga(l.usluga);
    // The bookkeeping column and kind belong to purchase lines; a sale passes false and keeps the
    // line's defaults. A V7 value of 0 likewise means that the line's own setting stays.
    if (zakup) {
        t->SetKsiegowanieZakupu(l.zakup);
        t->SetRodzajKsiazka(l.ksiazka);
        if (l.v7)
            t->SetV7(TKsiegowanieVAT7(l.v7));
    }
    f.DodajPozycje(t);
}

// Serves both directions of trade: sales pass the buyer, while costs, purchases and RR invoices
// pass the supplier, whose data also lives in the document's Nabywca().
void ustawStrone(TDane& d, const TStronaTransakcji& s)
{
    d.SetFirma(s.nazwa);
    d.SetNIP(s.nip);
    d.SetKraj(s.kraj);
    d.SetAdres(s.adres);
    d.SetKod(s.kod);
    d.SetMiasto(s.miasto);
}

} // namespace

// The request is recorded before it is answered, so refused questions also appear in failure
// texts. Plain messages are acknowledged with true. For a question the first rule whose text
// occurs in it decides, so the order of the rules matters when two could match, and a question
// without a rule is answered no.
bool OdpowiedziTransakcji::show(const platform::MessageRequest& request)
{
    shown << request;
    if (request.kind != platform::MessageKind::Question)
        return true;
    for (const auto& [tekst, odpowiedz] : reguly)
        if (request.text.contains(tekst))
            return odpowiedz;
    return false;
}

// Keeps a pointer to the map of the section being read: the declaration, or the newest sales or
// purchase row. Fields met while no section is open, such as those of the header, are skipped. If
// the XML breaks off, the loop ends and the result holds what was read up to there.
TPlikJPKTransakcji CzytajPlikJPKTransakcji(const QString& xml)
{
    TPlikJPKTransakcji p;
    QXmlStreamReader x(xml);
    TElementyJPK* biezacy = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString n = x.name().toString();
            if (n == QLatin1String("PozycjeSzczegolowe")) {
                biezacy = &p.deklaracja;
            } else if (n == QLatin1String("SprzedazWiersz")) {
                p.sprzedaz.append(TElementyJPK());
                // The pointer is taken after the append, since growing the list may move its
                // elements. It stays good for this row because the same list does not grow again
                // before the next row starts.
                biezacy = &p.sprzedaz.last();
            } else if (n == QLatin1String("ZakupWiersz")) {
                p.zakupy.append(TElementyJPK());
                biezacy = &p.zakupy.last();
            } else if (biezacy) {
                // Reading the text also consumes the field's end tag, so the branch for end
                // elements below does not see it. A name repeated within one section keeps its
                // last value.
                biezacy->insert(n, x.readElementText(QXmlStreamReader::SkipChildElements));
            }
        } else if (x.isEndElement()) {
            const QString n = x.name().toString();
            // Closing the section here keeps the elements that follow it, such as the control
            // totals, out of the last row.
            if (n == QLatin1String("PozycjeSzczegolowe") || n == QLatin1String("SprzedazWiersz") || n == QLatin1String("ZakupWiersz"))
                biezacy = nullptr;
        }
    }
    return p;
}

// Reduces a row to what a test wants to state. With K_19 at "0.00", K_20 at "23.00" and an empty
// text field, just K_20 remains. The running numbers are dropped too, so an expected row does not
// depend on its place in the file.
TElementyJPK NiezeroweJPK(const TElementyJPK& pola)
{
    TElementyJPK w;
    for (auto it = pola.cbegin(); it != pola.cend(); ++it) {
        if (it.key() == QLatin1String("LpSprzedazy") || it.key() == QLatin1String("LpZakupu"))
            continue;
        // Amounts are judged by value, so "0" and "0.00" are both left out. Other fields are
        // judged by emptiness alone, so a "0" in one of them is kept.
        const bool kwota = it.key().startsWith(QLatin1String("K_")) || it.key().startsWith(QLatin1String("P_")) ||
                           it.key() == QLatin1String("SprzedazVAT_Marza") || it.key() == QLatin1String("ZakupVAT_Marza");
        if (kwota ? kwotaTekstu(it.value()).isZero() : it.value().isEmpty())
            continue;
        w.insert(it.key(), it.value());
    }
    return w;
}

// Flattens the invoice into paths below the root element, for instance Fa/FaWiersz[2]/P_7 for a
// field of the second line. Elements with no text of their own get no entry.
TElementyJPK CzytajFA3Transakcji(const QByteArray& xml)
{
    TElementyJPK p;
    QXmlStreamReader x(xml);
    QStringList sciezka;
    int wiersz = 0;
    bool korzen = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // The root is noted but not put on the path, so keys start with its children. Its end
            // tag then arrives with an empty path, which is why the removal below checks for that.
            if (!korzen) {
                korzen = true;
                continue;
            }
            QString n = x.name().toString();
            // Lines are numbered from 1, and just where they stand directly under Fa; without the
            // number the fields of all lines would share one key.
            if (n == QLatin1String("FaWiersz") && sciezka == QStringList{QStringLiteral("Fa")})
                n += QStringLiteral("[%1]").arg(++wiersz);
            sciezka << n;
        } else if (x.isEndElement()) {
            if (!sciezka.isEmpty())
                sciezka.removeLast();
        } else if (x.isCharacters() && !x.isWhitespace() && !sciezka.isEmpty()) {
            // The reader may deliver one text in several pieces, so they are joined rather than
            // overwritten. Whitespace between elements is skipped, or indentation would create
            // entries for the containers.
            p[sciezka.join(u'/')] += x.text().toString();
        }
    }
    return p;
}

::testing::AssertionResult VatUeZgodnaZeSchematem(const QString& xml)
{
    // A missing tool is reported as a failure and not passed over, so the schema check cannot
    // silently drop out of the tests.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        return ::testing::AssertionFailure() << "xmllint is not installed";
    QFile zrodlo(QStringLiteral(WOX_SOURCE_DIR "/data/schemas/vat-ue5/Schemat_VAT-UE(5)_v2-0E.xsd"));
    if (!zrodlo.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no schema";
    QString xsd = QString::fromUtf8(zrodlo.readAll());
    // The imported country code schema is cut out and replaced by a small local type, so the check
    // runs without that second file. A country code is therefore checked for its form, not for
    // being on the list.
    const int imp = int(xsd.indexOf(
        QStringLiteral("<xsd:import namespace=\"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2021/01/04/eD/KodyUE/\"")));
    if (imp < 0)
        return ::testing::AssertionFailure() << "no import";
    // The length runs from the start of the import to just past its closing "/>", hence the 2.
    // With the import at 100 and "/>" at 250, 152 characters go.
    xsd.remove(imp, xsd.indexOf(QStringLiteral("/>"), imp) + 2 - imp);
    xsd.replace(QStringLiteral("\"kue:TKodKrajuUEUslugi\""), QStringLiteral("\"tns:TKodKrajuTestu\""));
    xsd.replace(QStringLiteral("\"kue:TKodKrajuUE\""), QStringLiteral("\"tns:TKodKrajuTestu\""));
    // The local type is put in just before the end of the schema. Its pattern accepts DE and
    // rejects de or DEU.
    xsd.replace(QStringLiteral("</xsd:schema>"),
                QStringLiteral("<xsd:simpleType name=\"TKodKrajuTestu\"><xsd:restriction base=\"xsd:string\">"
                               "<xsd:pattern value=\"[A-Z]{2}\"/></xsd:restriction></xsd:simpleType></xsd:schema>"));
    const QString folder = testenv::makeDir(QStringLiteral("vat-ue-schemat"));
    QFile s(folder + QStringLiteral("/vat-ue5.xsd"));
    QFile x(folder + QStringLiteral("/VAT-UE.xml"));
    if (!s.open(QIODevice::WriteOnly) || !x.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "cannot write";
    s.write(xsd.toUtf8());
    // Both files are closed before the tool starts, because buffered text would otherwise not yet
    // be on disk when it reads them.
    s.close();
    x.write(xml.toUtf8());
    x.close();
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // With --nonet the tool may not fetch anything, so schema addresses that remain are resolved
    // through the local catalog.
    e.insert(QStringLiteral("XML_CATALOG_FILES"), QStringLiteral(WOX_SOURCE_DIR "/data/schemas/jpk/catalog.xml"));
    p.setProcessEnvironment(e);
    // The tool writes its findings to the error channel; merging the channels puts them into the
    // text of the failed assertion.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), s.fileName(), x.fileName()});
    p.waitForFinished(60000);
    const QString wynik = QString::fromUtf8(p.readAll());
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wynik.toStdString();
}

// The clock is fixed before the base set-up, so whatever that creates is already dated 5 January
// 2026. The message handler is installed after it and stays in force for the test body.
void TransakcjeVAT::SetUp()
{
    ustawCzas(2026, 1, 5);
    GlowneOknoNaNowejTozsamosci::SetUp();
    platform::setMessageUi(&odpowiedziTransakcji);
    // These are the questions a full month run is expected to raise. Recalculating is declined, so
    // the amounts given by the test stay as typed; questions not listed here get a no.
    odpowiedziTransakcji.reguly = {
        {QStringLiteral("Czy na pewno chcesz zamknąć ten miesiąc?"), true},
        {QStringLiteral("Czy zrozumiałeś pouczenie?"), true},
        {QStringLiteral("Czy na pewno chcesz zaakceptować"), true},
        {QStringLiteral("przeliczyć"), false},
    };
    folderJPK = testenv::makeDir(QStringLiteral("jpk-transakcji"));
    // A sole trader, VAT payer registered for EU VAT, on the book at the tax scale: the data the
    // JPK file and the e-invoices ask for.
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    u->Lock();
    TDane* d = u->Dane();
    d->SetOsobaFizyczna(true);
    d->SetImie(QStringLiteral("Jan"));
    d->SetNazwisko(QStringLiteral("Nowak"));
    d->SetAdres(QStringLiteral("ul. Świętokrzyska 12"));
    d->SetKod(QStringLiteral("00-916"));
    d->SetMiasto(QStringLiteral("Warszawa"));
    d->SetKraj(QStringLiteral("PL"));
    d->SetKodUrzedu_VAT(QStringLiteral("1471"));
    d->SetDataUrodzenia(EncodeDateTime(1980, 3, 14));
    d->SetEmailDlaUrzedu(QStringLiteral("urzad@uslugi.example"));
    d->Setemail(QStringLiteral("jan.nowak@uslugi.example"));
    u->SetPIT_Liniowy(false);
    u->Unlock();
}

// The shared message handler returns before the base tear-down, which then no longer reports to
// this fixture. The clock is released last, so the base tear-down still runs at the test's time.
void TransakcjeVAT::TearDown()
{
    platform::setMessageUi(&ScriptedMessages::instance());
    GlowneOknoNaNowejTozsamosci::TearDown();
    platform::Clock::reset();
}

void TransakcjeVAT::ustawCzas(int r, int m, int d, int h) { platform::Clock::setFixed(QDateTime(QDate(r, m, d), QTime(h, 0))); }

TDateTime TransakcjeVAT::dzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// Joins the boxes gathered in pudelka and the messages answered here. The two groups follow one
// another, so the text does not show how they were interleaved in time.
QString TransakcjeVAT::komunikatyTransakcji() const
{
    QStringList t = pudelka;
    for (const auto& r : odpowiedziTransakcji.shown)
        t << r.text;
    return t.join(QStringLiteral("\n---\n"));
}

// The clock moves to the issue day first, so finishing and storing happen on that day. Returns
// null after recording a failure, so callers have to check the result before using it.
TFaktura* TransakcjeVAT::sprzedaz(const TSprzedaz& s)
{
    const QDate d = DateTimeToQDate(s.wystawiona);
    ustawCzas(d.year(), d.month(), d.day());
    auto* f = new TFaktura();
    f->SetMaBycKSEF(true);
    f->SetNumer(s.numer);
    f->SetDataWystawienia(s.wystawiona);
    // A sale date of 0 means that the sale took place on the day of issue.
    f->SetDataSprzedazy(s.sprzedana != 0 ? s.sprzedana : s.wystawiona);
    ustawStrone(*f->Nabywca(), s.nabywca);
    f->SetFormaPlatnosci(QStringLiteral("przelew"));
    f->SetTerminPlatnosci(s.wystawiona + 14);
    if (!s.zwolnienie.isEmpty())
        f->SetZwolnienie_Ustawa(s.zwolnienie);
    f->SetOdwrotneObciazenie(s.odwrotne);
    f->SetTP_TransakcjaPowiazana(s.tp);
    if (!s.oznaczenia.isEmpty())
        f->SetGTU(s.oznaczenia);
    for (const TLiniaTransakcji& l : s.linie)
        dopiszLinieTransakcji(*f, l, false);
    // The currency is changed once the lines are in, so it applies to the whole document. The rate
    // is given in ten-thousandths: 43215 stands for 4.3215, and Scale / 10000 brings it to
    // Currency's own units.
    if (!s.waluta.isEmpty())
        ZmienWaluteDokumentu(*f, NumerWaluty(IndeksWgSymbolu(s.waluta)), Currency::fromUnits(s.kurs * (Currency::Scale / 10000)),
                             s.dzienKursu, s.tabela);
    f->Changed();
    // An invoice that could not be finished is not offered to the store, because the second call
    // runs just when the first succeeds.
    if (!ZakonczFaktureKSEF(*f, true) || !BazaFaktur()->AddEdited(f, true)) {
        ADD_FAILURE() << "the invoice was not saved: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    return f;
}

// Quantities are matched to lines by position. An empty text leaves its line alone, as does a list
// shorter than the invoice, and surplus entries are ignored: {"", "3"} changes the second line and
// no other.
TKorekta* TransakcjeVAT::korekta(TFaktura* faktura, TDateTime dzienKorekty, const QList<QString>& ilosci, const QString& powod,
                                 int trybKorekty)
{
    const QDate d = DateTimeToQDate(dzienKorekty);
    ustawCzas(d.year(), d.month(), d.day());
    // Asked before anything is created, so a refusal leaves no half-made correction, and its
    // message ends up in the failure text.
    if (!SprawdzDoKorektyKSEF(*faktura)) {
        ADD_FAILURE() << "the invoice cannot be corrected: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    TTrybKorektyRes tryb;
    tryb.Tryb = quint8(trybKorekty);
    tryb.Powod = powod;
    TKorekta* k = TKorekta::CreateDoFaktury(faktura, tryb);
    if (!k) {
        ADD_FAILURE() << "no correction";
        return nullptr;
    }
    k->SetDataWystawienia(dzienKorekty);
    for (int i = 0; i < ilosci.size() && i < k->IlePozycji(); ++i)
        if (!ilosci[i].isEmpty())
            k->Pozycja(i)->SetIlosc(kwotaTekstu(ilosci[i]));
    k->Changed();
    if (!ZapiszKorekteKSEF(*k)) {
        ADD_FAILURE() << "the correction was not saved: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    return k;
}

// Enters a cost through its real window. The document's issue date is the day of entry, while the
// supplier's own date goes to DataOryginalnejFaktury; the payment term of 14 days runs from the
// supplier's date.
TFaKosztowa* TransakcjeVAT::koszt(const TZakup& z)
{
    const QDate d = DateTimeToQDate(z.wpisana);
    ustawCzas(d.year(), d.month(), d.day());
    auto k = std::make_unique<TFaKosztowa>();
    k->SetNrObcegoDokumentu(z.numerObcy);
    k->SetDataWystawienia(z.wpisana);
    k->SetDataOryginalnejFaktury(z.wystawiona);
    k->SetDataSprzedazy(z.sprzedana != 0 ? z.sprzedana : z.wystawiona);
    k->SetDataWplywu(z.wplynela);
    ustawStrone(*k->Nabywca(), z.dostawca);
    k->SetFormaPlatnosci(QStringLiteral("przelew"));
    k->SetTerminPlatnosci(z.wystawiona + 14);
    k->SetKsiegowanieZakupu(z.ksiegowanie);
    k->SetGUID_SrodkaTrwalegoKosztu(z.guidSrodka);
    k->SetMetodaKasowa(z.kasowa);
    k->SetDI(z.di);
    // A payment date of 0 means unpaid. Date and settled flag are set together, so the two do not
    // contradict each other.
    if (z.zaplacona != 0) {
        k->SetDataZaplaty(z.zaplacona);
        k->SetRozliczona(true);
    }
    for (const TLiniaTransakcji& l : z.linie)
        dopiszLinieTransakcji(*k, l, true);
    if (!z.waluta.isEmpty())
        ZmienWaluteDokumentu(*k, NumerWaluty(IndeksWgSymbolu(z.waluta)), Currency::fromUnits(z.kurs * (Currency::Scale / 10000)),
                             z.dzienKursu, z.tabela);
    k->Changed();
    {
        // FormShow is called directly and the finish button is pressed in code, so no event loop
        // is needed. The window lives in its own block and is gone before the document is stored
        // and handed on.
        TeKoszt okno;
        okno.Ustaw(k.get());
        okno.show();
        okno.FormShow();
        okno.bGotoweClick();
        if (okno.result() != QDialog::Accepted) {
            ADD_FAILURE() << "the cost window did not close: " << komunikatyTransakcji().toStdString();
            return nullptr;
        }
    }
    // The pointer is let go just after the store has accepted the document. On the failure paths
    // above and here the unique_ptr still owns it and deletes it.
    if (!BazaKosztow()->AddEdited(k.get(), true)) {
        ADD_FAILURE() << "the cost was not stored: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    return k.release();
}

// Follows the same steps as koszt, with the purchase window and the purchase store. The fixed
// asset's identifier in the record is not used here.
TFaZakupowa* TransakcjeVAT::zakup(const TZakup& z)
{
    const QDate d = DateTimeToQDate(z.wpisana);
    ustawCzas(d.year(), d.month(), d.day());
    auto k = std::make_unique<TFaZakupowa>();
    k->SetNrObcegoDokumentu(z.numerObcy);
    k->SetDataWystawienia(z.wpisana);
    k->SetDataOryginalnejFaktury(z.wystawiona);
    k->SetDataSprzedazy(z.sprzedana != 0 ? z.sprzedana : z.wystawiona);
    k->SetDataWplywu(z.wplynela);
    ustawStrone(*k->Nabywca(), z.dostawca);
    k->SetFormaPlatnosci(QStringLiteral("przelew"));
    k->SetTerminPlatnosci(z.wystawiona + 14);
    k->SetKsiegowanieZakupu(z.ksiegowanie);
    k->SetMetodaKasowa(z.kasowa);
    k->SetDI(z.di);
    if (z.zaplacona != 0) {
        k->SetDataZaplaty(z.zaplacona);
        k->SetRozliczona(true);
    }
    for (const TLiniaTransakcji& l : z.linie)
        dopiszLinieTransakcji(*k, l, true);
    if (!z.waluta.isEmpty())
        ZmienWaluteDokumentu(*k, NumerWaluty(IndeksWgSymbolu(z.waluta)), Currency::fromUnits(z.kurs * (Currency::Scale / 10000)),
                             z.dzienKursu, z.tabela);
    k->Changed();
    {
        TeZakup okno;
        okno.Ustaw(k.get());
        okno.show();
        okno.FormShow();
        okno.bGotoweClick();
        if (okno.result() != QDialog::Accepted) {
            ADD_FAILURE() << "the purchase window did not close: " << komunikatyTransakcji().toStdString();
            return nullptr;
        }
    }
    if (!BazaZakupow()->AddEdited(k.get(), true)) {
        ADD_FAILURE() << "the purchase was not stored: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    return k.release();
}

TFaktura* TransakcjeVAT::korektaZakupu(TFaktura* zakup, const TZakup& z, const QList<TRoznicaLinii>& roznice, const QString& powod)
{
    // Lets a test pass the result of zakup or koszt straight in: if that failed, this ends with
    // its own failure instead of a crash.
    if (!zakup) {
        ADD_FAILURE() << "no purchase to correct";
        return nullptr;
    }
    const QDate d = DateTimeToQDate(z.wpisana);
    ustawCzas(d.year(), d.month(), d.day());
    std::unique_ptr<TFaktura> k;
    {
        // the reason asked by the correction's own question, as the user types it
        OdpowiedzKolejnymOknom odp;
        // The answer is queued before the correction is created, because the question opens inside
        // that call and would otherwise wait for a user. The queue is limited to this block, so
        // later windows are not affected by it.
        odp.Dodaj("TeWoxInputBox", [powod](QWidget* w) {
            auto* o = qobject_cast<TeWoxInputBox*>(w);
            o->eInput[0]->setText(powod);
            o->bGotowe->click();
        });
        k.reset(zakup->UtworzKorekte(QString(), false));
        // An unused answer or an unexpected window is recorded as a failure, but the run goes on,
        // so a missing correction is still reported below.
        if (odp.Pozostalo() != 0 || !odp.nieoczekiwane.isEmpty())
            ADD_FAILURE() << "the correction's question was not answered: " << odp.nieoczekiwane.join(u' ').toStdString();
    }
    if (!k) {
        ADD_FAILURE() << "no correction: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    // the window's fields: the correction's own number, dates and the lines' differences
    k->SetNrObcegoDokumentu(z.numerObcy);
    k->SetDataWystawienia(z.wpisana);
    k->SetDataOryginalnejFaktury(z.wystawiona);
    k->SetDataSprzedazy(z.sprzedana != 0 ? z.sprzedana : z.wystawiona);
    k->SetDataWplywu(z.wplynela);
    // Quantity and price are set separately, so a correction can touch one of them; an empty text
    // keeps what the new correction already holds.
    for (int i = 0; i < roznice.size() && i < k->IlePozycji(); ++i) {
        if (!roznice[i].ilosc.isEmpty())
            k->Pozycja(i)->SetIlosc(kwotaTekstu(roznice[i].ilosc));
        if (!roznice[i].cena.isEmpty())
            k->Pozycja(i)->SetCena(kwotaTekstu(roznice[i].cena));
    }
    k->Changed();
    bool zamkniete = false;
    // The type of the correction picks its window. A document of neither type leaves zamkniete
    // false and ends in the failure below, so the store chosen later has just two cases.
    if (auto* koszt = dynamic_cast<TFaKosztowa*>(k.get())) {
        TeKoszt okno;
        okno.Ustaw(koszt);
        okno.show();
        okno.FormShow();
        okno.bGotoweClick();
        zamkniete = okno.result() == QDialog::Accepted;
    } else if (auto* zakupowa = dynamic_cast<TFaZakupowa*>(k.get())) {
        TeZakup okno;
        okno.Ustaw(zakupowa);
        okno.show();
        okno.FormShow();
        okno.bGotoweClick();
        zamkniete = okno.result() == QDialog::Accepted;
    }
    if (!zamkniete) {
        ADD_FAILURE() << "the correction's window did not close: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    TBazaX1* baza = dynamic_cast<TFaKosztowa*>(k.get()) ? BazaKosztow() : BazaZakupow();
    if (!baza->AddEdited(k.get(), true)) {
        ADD_FAILURE() << "the correction was not stored: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    return k.release();
}

// The farmer goes in as the other party, and the invoice is finished as already paid, with the
// payment date doubling as the due date. The rate in the line records is ignored: each line takes
// StawkaZZP().
TFakturaRR* TransakcjeVAT::fakturaRR(const QString& numer, TDateTime wystawiona, const TStronaTransakcji& rolnik,
                                     const QList<TLiniaTransakcji>& linie, TDateTime zaplacona)
{
    const QDate d = DateTimeToQDate(wystawiona);
    ustawCzas(d.year(), d.month(), d.day());
    auto f = std::make_unique<TFakturaRR>();
    f->SetNumer(numer);
    f->SetDataWystawienia(wystawiona);
    f->SetDataSprzedazy(wystawiona);
    ustawStrone(*f->Nabywca(), rolnik);
    for (const TLiniaTransakcji& l : linie) {
        auto* t = new TTowar(0, f.get());
        t->SetNazwa(l.nazwa);
        t->Setjm(QStringLiteral("kg"));
        t->SetStawkaVAT(StawkaZZP());
        t->SetCena(kwotaTekstu(l.cena));
        t->SetKsiegowanieZakupu(l.zakup);
        t->SetRodzajKsiazka(l.ksiazka);
        f->DodajPozycje(t);
        // Here the quantity is set after the line has joined the invoice, unlike in
        // dopiszLinieTransakcji; Changed() follows once all lines are in.
        t->SetIlosc(kwotaTekstu(l.ilosc));
    }
    f->Changed();
    TPlatnoscRR platnosc;
    platnosc.Pokazana = true;
    platnosc.Zaplacono = true;
    platnosc.DataZaplaty = zaplacona;
    platnosc.Termin = zaplacona;
    platnosc.Forma = QStringLiteral("przelew");
    if (!ZakonczFaktureRR(*f, true, false, false, platnosc) || !BazaFakturRR()->AddEdited(f.get(), true)) {
        ADD_FAILURE() << "the RR invoice was not saved: " << komunikatyTransakcji().toStdString();
        return nullptr;
    }
    return f.release();
}

// Gathers the month's documents, closes the month and then generates the JPK file, in that order.
// Failed checks after the month is found do not stop the run, so one test can report several of
// them.
TPlikJPKTransakcji TransakcjeVAT::miesiacVAT(int rok, int mm, QString* tresc)
{
    // The work is done on the 10th of the following month. Adding a month to the date also carries
    // the year: December 2026 gives 10 January 2027.
    const QDate nastepny = QDate(rok, mm, 1).addMonths(1);
    ustawCzas(nastepny.year(), nastepny.month(), 10);
    TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(rok, mm);
    if (!m) {
        ADD_FAILURE() << "no VAT month";
        return {};
    }
    // Each kind becomes one bit of the mask, so kinds 0 and 2 would give 5. The mask has 16 bits,
    // so a kind has to be below 16 to take part.
    quint16 rodzaje = 0;
    for (int r : RodzajeZasysaniaVAT())
        rodzaje |= quint16(1u << r);
    TWynikZasysaniaVAT w;
    ZassijMiesiacVAT(*m, rodzaje, quint8((1u << zvPosortuj) | (1u << zvPrzelicz)), w);
    m->Zamknij();
    EXPECT_TRUE(m->GetZamkniety()) << komunikatyTransakcji().toStdString();
    TZlecenieJPK_V7 z;
    z.Wersja = jpkv7_v3;
    z.Fiskalny = true;
    z.Rodzaj = 0;
    z.NazwaPliku = QDir(folderJPK).filePath(QStringLiteral("JPK_V7M_%1_%2.xml").arg(rok).arg(mm, 2, 10, QLatin1Char('0')));
    z.Cichy = false;
    // An earlier file of the same name is removed, so the existence check below proves that this
    // call wrote one.
    QFile::remove(z.NazwaPliku);
    TWynikJPK_V7 jpk;
    GenerujJPK_V7(*m, z, jpk);
    EXPECT_TRUE(jpk.Wygenerowany) << jpk.TrescBledu.toStdString() << komunikatyTransakcji().toStdString();
    EXPECT_TRUE(QFile::exists(z.NazwaPliku));
    EXPECT_TRUE(ValidateXmlFile(z.NazwaPliku, false)) << XmlValidationFindings().join(u'\n').toStdString();
    if (tresc)
        *tresc = jpk.TrescXML;
    // The fields are read from the XML held in memory, while the validation above looks at the
    // file on disk.
    return CzytajPlikJPKTransakcji(jpk.TrescXML);
}

// Returns one text row for each group entry of the declaration. A single "-" means that no
// declaration was made, which differs from an empty list, a declaration without entries.
QStringList TransakcjeVAT::vatUE(int rok, int mm, QString* tresc)
{
    const QDate nastepny = QDate(rok, mm, 1).addMonths(1);
    ustawCzas(nastepny.year(), nastepny.month(), 10);
    TwoxVAT_UE* d = nullptr;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeDeklaracja_VAT_UE", [](QWidget* w) { qobject_cast<TeDeklaracja_VAT_UE*>(w)->bGotowe->click(); });
        // Stepping back one day from the first of the next month finds the last day without a
        // table of lengths: for February 2026 it goes from 1 March to the 28th.
        const QDate ostatni = QDate(rok, mm, 1).addMonths(1).addDays(-1);
        try {
            d = NowaDeklaracjaVAT_UE(EncodeDateTime(rok, mm, 1), EncodeDateTime(rok, mm, ostatni.day()));
        } catch (const EAbort&) {
            // refused with its message shown
        }
    }
    if (!d)
        return {QStringLiteral("-")};
    const QString xml = d->DeklaracjaXML();
    if (tresc)
        *tresc = xml;
    EXPECT_TRUE(VatUeZgodnaZeSchematem(xml)) << xml.toStdString();
    // the part of each group as the schema names it
    const struct {
        const char* grupa;
        const char* czesc;
        const char* pola[4];
    } grupy[] = {{"Grupa1", "C", {"P_Da", "P_Db", "P_Dc", "P_Dd"}},
                 {"Grupa2", "D", {"P_Na", "P_Nb", "P_Nc", "P_Nd"}},
                 {"Grupa3", "E", {"P_Ua", "P_Ub", "P_Uc", nullptr}}};
    QStringList wiersze;
    QXmlStreamReader x(xml);
    QMap<QString, QString> pola;
    QString czesc;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString n = x.name().toString();
            for (const auto& g : grupy)
                if (n == QLatin1String(g.grupa)) {
                    // Entering a group clears the fields, so a value missing from this entry
                    // cannot be taken over from the one before.
                    czesc = QString::fromLatin1(g.czesc);
                    pola.clear();
                }
            if (!czesc.isEmpty() && n.startsWith(u"P_"))
                pola[n] = x.readElementText();
        } else if (x.isEndElement() && !czesc.isEmpty()) {
            for (const auto& g : grupy)
                if (x.name() == QLatin1String(g.grupa)) {
                    QStringList w{czesc};
                    // Fields are written in the order of the table, not of the file. A missing one
                    // adds an empty text, so the later values keep their places in the row; the
                    // null entry of the third group is passed over.
                    for (const char* pole : g.pola)
                        if (pole)
                            w << pola.value(QString::fromLatin1(pole));
                    wiersze << w.join(u' ');
                    czesc.clear();
                }
        }
    }
    return wiersze;
}

// Candidates are looked up anew for each kind, after the earlier kinds were entered. The totals
// are recalculated once, after the lock is released. A month that cannot be had gives null without
// a recorded failure.
TMiesiacKsiazka* TransakcjeVAT::miesiacKsiazki(int rok, int mm)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(rok, mm);
    if (!m)
        return nullptr;
    TZassijKsiazka s;
    m->Lock();
    for (int rodzaj : RodzajeZasysaniaKsiazki()) {
        const TKandydaciZasysania k = KandydaciKsiazki(*m, rodzaj);
        if (!k.Nowe.isEmpty())
            ZassijDoKsiazki(*m, rodzaj, k.Nowe, s);
    }
    m->Unlock();
    m->Przelicz();
    return m;
}

// Accepts a null month, so the result of miesiacKsiazki can be passed unchecked. Deleted entries
// are skipped, and if two live entries bear the number, the one with the lower index is returned.
TWpisKsiazki* TransakcjeVAT::wpisKsiazki(TMiesiacKsiazka* m, const QString& numer)
{
    for (int i = 0; m && i < m->Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(m->Wpisy()->GetItem(i)); w && !w->GetUsuniety() && w->NumerDokumentu() == numer)
            return w;
    return nullptr;
}
