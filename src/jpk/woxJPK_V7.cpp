#include "jpk/woxJPK_V7.h"

#include "core/woxCheckFolder.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxUtils.h"
#include "core/woxXML.h"
#include "core/woxZnaki.h"
#include "platform/Clock.h"
#include "registers/algoKSEF.h"
#include "registers/woxFormaPrawna.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxAplikacja.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxDef_WpisVAT.h"
#include "tax/woxdef_Podatki.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

const QString jpkLinia = QStringLiteral("\r\n");

// yyyy-MM-dd, as QDate writes it, without reading a format for each of the register's dates.
QString dataJPK(TDateTime d)
{
    const QDate data = DateTimeToQDate(d);
    if (!data.isValid() || data.year() < 1 || data.year() > 9999)
        return data.toString(QStringLiteral("yyyy-MM-dd"));
    char tekst[11];
    std::snprintf(tekst, sizeof tekst, "%04d-%02d-%02d", data.year(), data.month(), data.day());
    return QString::fromLatin1(tekst, 10);
}
QString dzienNazwyJPK(TDateTime d) { return DateTimeToQDate(d).toString(QStringLiteral("yyyyMMdd")); }

// Slots of the month's flags and texts that have no accessor of their own.
constexpr int mbBylaMarza = 14, mbBylaTurystyka = 15, mbP55 = 16, mbP56 = 17, mbP57 = 18, mbP58 = 19, mbP59 = 20,
              mbP540 = 21, mbP560 = 22;
constexpr int msP61 = 10, msOrdzu = 11;
constexpr int mdDataPlikuJPK = 7;
// Slots of a register row's own markings and correction dates.
constexpr int wbTP = 9, wbMR_T = 10, wbMR_UZ = 11;
constexpr int wdTerminPlatnosci = 4, wdDataZaplaty = 5;

class Oznaczenia;

// The file's text: the XML writer writes into a string, which goes to the device in UTF-8
// slices, so nothing is encoded and written piece by piece. Without the kept text the string
// never holds more than about one slice; with it, the string is the record's text at the end.
class WyjscieJPK {
public:
    // Without a device (a draft kept in memory only) the text stays in the string.
    WyjscieJPK(QIODevice* urzadzenie, bool zachowaj) : urzadzenie_(urzadzenie), zachowaj_(zachowaj || !urzadzenie) {}

    QString* tekst() { return &tekst_; }
    // Passes what the writer wrote to the device once it makes a slice, or all with wszystko.
    void przelej(bool wszystko = false)
    {
        constexpr qsizetype porcja = 256 * 1024;
        if (!urzadzenie_ || (!wszystko && tekst_.size() - zapisane_ < porcja))
            return;
        QStringView v = QStringView(tekst_).mid(zapisane_);
        // A pair of surrogates cut at the slice's end waits for the next slice whole.
        if (!wszystko && !v.isEmpty() && v.back().isHighSurrogate())
            v.chop(1);
        const QByteArray bajty = v.toUtf8();
        if (urzadzenie_->write(bajty) != bajty.size())
            blad_ = true;
        if (zachowaj_)
            zapisane_ += v.size();
        else
            tekst_.remove(0, v.size());
    }
    bool blad() const { return blad_; }

private:
    QIODevice* urzadzenie_;
    bool zachowaj_;
    QString tekst_;
    qsizetype zapisane_ = 0;
    bool blad_ = false;
};

// The name of a K_ element, made once: a register of 100 000 rows writes millions of them.
const QString& nazwaPolaK(int pole)
{
    static const std::array<QString, 48> nazwy = [] {
        std::array<QString, 48> a;
        for (int i = 10; i < 48; ++i)
            a[size_t(i)] = QStringLiteral("K_%1").arg(i);
        return a;
    }();
    static const QString k360 = QStringLiteral("K_360");
    return pole == 360 ? k360 : nazwy.at(size_t(pole));
}

// The file being built: the XML stream and the counters of one generation.
class PisarzJPKV7 {
public:
    PisarzJPKV7(QXmlStreamWriter& x, WyjscieJPK& wyjscie, TWersjaJPK_V7 wersja, TMiesiacVAT& m, bool fiskalny,
                TEksport_JPK& e)
        : x_(x), wyjscie_(wyjscie), v3_(wersja == jpkv7_v3), m_(m), fiskalny_(fiskalny), e_(e)
    {
    }

    void naglowek(quint8 rodzaj);
    void podmiot();
    // False when the notice was not accepted in silent mode (the reason is in the record).
    void deklaracja();
    void ewidencja();

    int zamienione = 0;
    // A text of a register row held a character XML cannot carry.
    bool bladZnakow() const { return bladZnakow_; }

private:
    // A free text as the file takes it: line breaks, TAB, "|", quotes and apostrophes become
    // blanks, double blanks shrink, the text is cut to 255 characters; each change is counted.
    QString czysty(const QString& tekst);
    void tekst(const QString& nazwa, const QString& wartosc)
    {
        if (wiersz_)
            elementWiersza(nazwa, wartosc);
        else
            x_.writeTextElement(nazwa, wartosc);
    }
    void kwota(const QString& nazwa, Currency v)
    {
        // Most fields of a register row are zero: their text is made once.
        static const QString zero = KwotaJPK(Currency());
        tekst(nazwa, v.isZero() ? zero : KwotaJPK(v));
    }
    void jeden(const QString& nazwa)
    {
        static const QString jedynka = QStringLiteral("1");
        tekst(nazwa, jedynka);
    }
    // A register row is written straight into the file's text, as the XML writer would lay it
    // out (two blanks a level): the writer's own calls cost most of a large file's time. The
    // writer stands after a closed element meanwhile, so it goes on as if it had written them.
    void otworzWiersz(const QString& nazwa);
    void zamknijWiersz();
    void elementWiersza(const QString& nazwa, const QString& wartosc);
    void czystyLubBrak(const QString& nazwa, const QString& wartosc)
    {
        const QString c = czysty(wartosc);
        tekst(nazwa, c.isEmpty() ? QStringLiteral("brak") : c);
    }
    void dataLubBrak(const QString& nazwa, TDateTime d) { tekst(nazwa, d == 0 ? QStringLiteral("brak") : dataJPK(d)); }
    void oznaczenieKSEF(int lp, const QString& element, const QString& numer, const QString& opis, bool off, bool bfk,
                        bool di);
    void markeryProcedur(const Oznaczenia& o, bool tp, bool mrT, bool mrUZ);
    // The opening elements of a record, alike on both sides but for their names: the party,
    // the proof, its two dates and the KSeF mark; then the markings of the record's side.
    struct DaneWiersza {
        QString dowod;
        TDateTime data = 0;    // issue date (sales), purchase date (purchases): "brak" when none
        TDateTime druga = 0;   // sale date (sales), receipt date (purchases): left out when none
    };
    template <class W> void poczatekWiersza(bool sprzedaz, int lp, W& w, const DaneWiersza& d);
    Oznaczenia oznaczeniaSprzedazy(const QString& gtu);
    Oznaczenia oznaczeniaZakupu(const QString& gtu);
    void sprzedazWiersza(TWierszVAT& w);
    void sprzedazWpisu(TWpisVAT& w);
    void zakupWiersza(TWierszVAT& w);
    void zakupWpisu(TWpisVAT& w);

    QXmlStreamWriter& x_;
    WyjscieJPK& wyjscie_;
    bool v3_;
    TMiesiacVAT& m_;
    bool fiskalny_;
    TEksport_JPK& e_;
    int lpSprzedazy_ = 0;
    int lpZakupu_ = 0;
    QString* wiersz_ = nullptr;   // the text, while a register row is written
    QString nazwaWiersza_;
    bool bladZnakow_ = false;
};

void PisarzJPKV7::otworzWiersz(const QString& nazwa)
{
    nazwaWiersza_ = nazwa;
    wiersz_ = wyjscie_.tekst();
    *wiersz_ += QLatin1String("\n    <");
    *wiersz_ += nazwa;
    *wiersz_ += QLatin1Char('>');
}

void PisarzJPKV7::zamknijWiersz()
{
    *wiersz_ += QLatin1String("\n    </");
    *wiersz_ += nazwaWiersza_;
    *wiersz_ += QLatin1Char('>');
    wiersz_ = nullptr;
}

void PisarzJPKV7::elementWiersza(const QString& nazwa, const QString& wartosc)
{
    QString& t = *wiersz_;
    t += QLatin1String("\n      <");
    t += nazwa;
    t += QLatin1Char('>');
    // Plain characters stand as they are; anything else is escaped (or refused) by the XML
    // writer itself, so the row reads as the writer would have written it.
    bool zwykly = true;
    for (const QChar c : wartosc) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE) {
            zwykly = false;
            break;
        }
    }
    if (zwykly) {
        t += wartosc;
    } else {
        QString znaki;
        QXmlStreamWriter w(&znaki);
        w.writeCharacters(wartosc);
        if (w.hasError())
            bladZnakow_ = true;
        t += znaki;
    }
    t += QLatin1String("</");
    t += nazwa;
    t += QLatin1Char('>');
}

// A text with nothing to replace, join or cut: most names and numbers of a register are so,
// and one look at their characters spares them the replacing passes.
bool bezZmianJPK(const QString& tekst)
{
    if (tekst.size() >= 256 || (!tekst.isEmpty() && tekst.back().isHighSurrogate()))
        return false;
    char16_t poprzedni = 0;
    for (const QChar c : tekst) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'|' || u == u'"' || u == u'\'' || u == u'`' || (u == u' ' && poprzedni == u' '))
            return false;
        poprzedni = u;
    }
    return true;
}

QString PisarzJPKV7::czysty(const QString& tekst)
{
    if (bezZmianJPK(tekst))
        return tekst.trimmed();
    QString s = tekst;
    int n = 0;
    // Other control characters cannot stand in XML at all.
    for (QChar& c : s)
        if (c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t')) {
            c = QLatin1Char(' ');
            ++n;
        }
    s = CleanText(s, n, 61);
    if (!s.isEmpty() && s.back().isHighSurrogate()) {
        s.chop(1);
        ++n;
    }
    zamienione += n;
    // The schema's text types drop outer blanks; a text of blanks alone is no text.
    return s.trimmed();
}

// The markings of one entry, read once: the codes of its space-separated list (what stands
// before "=" counts, letter case does not), as the documents' marking test reads them.
class Oznaczenia {
public:
    explicit Oznaczenia(const QString& lista)
    {
        static const QRegularExpression biale(QStringLiteral("\\s+"));
        if (lista.trimmed().isEmpty())
            return;
        for (const QString& slowo : lista.split(biale, Qt::SkipEmptyParts))
            kody_ << slowo.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
    }
    bool ma(const char* kod) const { return !kody_.isEmpty() && kody_.contains(QString::fromLatin1(kod)); }
    bool maGTU(int numer) const
    {
        if (kody_.isEmpty())
            return false;
        const QString nr = QStringLiteral("%1").arg(numer, 2, 10, QLatin1Char('0'));
        return kody_.contains(nr) || kody_.contains(QStringLiteral("GTU_") + nr);
    }

private:
    QSet<QString> kody_;
};

void PisarzJPKV7::naglowek(quint8 rodzaj)
{
    const bool k = m_.Kwartalny();
    x_.writeStartElement(QStringLiteral("Naglowek"));
    x_.writeStartElement(QStringLiteral("KodFormularza"));
    x_.writeAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("JPK_V7%1 (%2)").arg(k ? QStringLiteral("K") : QStringLiteral("M")).arg(v3_ ? 3 : 2));
    x_.writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0E"));
    x_.writeCharacters(QStringLiteral("JPK_VAT"));
    x_.writeEndElement();
    tekst(QStringLiteral("WariantFormularza"), v3_ ? QStringLiteral("3") : QStringLiteral("2"));
    // The schema wants a date-time: the time is written also at exactly midnight.
    tekst(QStringLiteral("DataWytworzeniaJPK"), DateTimeToISO(1, QDateTimeToDateTime(platform::Clock::now())));
    QStringList system;
    if (TWoxApplication* a = WoxApplication())
        for (const QString& s : {a->NazwaProgramu(), a->WersjaProgramu(), a->UrlProgramu()})
            if (!s.isEmpty())
                system << s;
    const QString nazwaSystemu = czysty(system.join(QLatin1Char(' ')));
    if (!nazwaSystemu.isEmpty())
        tekst(QStringLiteral("NazwaSystemu"), nazwaSystemu);
    x_.writeStartElement(QStringLiteral("CelZlozenia"));
    x_.writeAttribute(QStringLiteral("poz"), QStringLiteral("P_7"));
    x_.writeCharacters(rodzaj >= 1 && rodzaj <= 3 ? QStringLiteral("2") : QStringLiteral("1"));
    x_.writeEndElement();
    const TDane* d = DomyslnyUzytkownik()->Dane();
    tekst(QStringLiteral("KodUrzedu"), d->KodUrzedu_VAT());
    tekst(QStringLiteral("Rok"), QString::number(m_.GetRR()));
    tekst(QStringLiteral("Miesiac"), QString::number(m_.GetMM()));
    x_.writeEndElement();
}

void PisarzJPKV7::podmiot()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    const TDane* d = u->Dane();
    // Only the address given for the office: the company's own is not assumed to be read there.
    const QString email = d->EmailDlaUrzedu().trimmed();
    auto emailFiskalny = [&] {
        if (fiskalny_ && !IsValidEmail(email))
            MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wygenerowanie fiskalnego pliku JPK_V7!"), jpkLinia,
                               QStringLiteral("Nie podałeś adresu e-mail dla urzędu. Zrób to w nowym oknie JPK VAT.")});
    };
    auto kontakt = [&] {
        tekst(QStringLiteral("Email"), czysty(email));
        const QString tel = czysty(d->KontaktDlaUrzedu());
        if (!tel.isEmpty())
            tekst(QStringLiteral("Telefon"), tel);
    };
    x_.writeStartElement(QStringLiteral("Podmiot1"));
    x_.writeAttribute(QStringLiteral("rola"), QStringLiteral("Podatnik"));
    if (JPKOsobaNiefizyczna(*u)) {
        x_.writeStartElement(QStringLiteral("OsobaNiefizyczna"));
        tekst(QStringLiteral("NIP"), d->NIP());
        tekst(QStringLiteral("PelnaNazwa"), czysty(JPKNazwaPelna(*u)));
        emailFiskalny();
        kontakt();
    } else {
        x_.writeStartElement(QStringLiteral("OsobaFizyczna"));
        tekst(QStringLiteral("etd:NIP"), czysty(d->NIP()));
        tekst(QStringLiteral("etd:ImiePierwsze"), czysty(d->Imie()));
        tekst(QStringLiteral("etd:Nazwisko"), czysty(d->Nazwisko()));
        if (fiskalny_ && d->DataUrodzenia() == 0)
            MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wygenerowanie fiskalnego pliku JPK_V7!"), jpkLinia,
                               QStringLiteral("Nie podałeś daty urodzenia w danych do JPK. Zrób to w nowym oknie JPK VAT.")});
        emailFiskalny();
        tekst(QStringLiteral("etd:DataUrodzenia"), dataJPK(d->DataUrodzenia()));
        kontakt();
    }
    x_.writeEndElement();
    x_.writeEndElement();
}

// The declaration fields written always, in the file's order (P_360 only in version 3).
const int polaDeklaracjiJPK[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                 33, 34, 35, 36, 360, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53};

void PisarzJPKV7::deklaracja()
{
    const bool k = m_.Kwartalny();
    auto pole = [&](int n) { return ZaokraglijDoZlotych(m_.PoleZapisane(n)); };
    x_.writeStartElement(QStringLiteral("Deklaracja"));
    x_.writeStartElement(QStringLiteral("Naglowek"));
    x_.writeStartElement(QStringLiteral("KodFormularzaDekl"));
    x_.writeAttribute(QStringLiteral("kodSystemowy"), v3_ ? (k ? QStringLiteral("VAT-7K (17)") : QStringLiteral("VAT-7 (23)"))
                                                         : (k ? QStringLiteral("VAT-7K (16)") : QStringLiteral("VAT-7 (22)")));
    x_.writeAttribute(QStringLiteral("kodPodatku"), QStringLiteral("VAT"));
    x_.writeAttribute(QStringLiteral("rodzajZobowiazania"), QStringLiteral("Z"));
    x_.writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0E"));
    x_.writeCharacters(k ? QStringLiteral("VAT-7K") : QStringLiteral("VAT-7"));
    x_.writeEndElement();
    tekst(QStringLiteral("WariantFormularzaDekl"),
          v3_ ? (k ? QStringLiteral("17") : QStringLiteral("23")) : (k ? QStringLiteral("16") : QStringLiteral("22")));
    if (k)
        tekst(QStringLiteral("Kwartal"), QString::number((m_.GetMM() - 1) / 3 + 1));
    x_.writeEndElement();

    x_.writeStartElement(QStringLiteral("PozycjeSzczegolowe"));
    for (int n : polaDeklaracjiJPK)
        if (n != 360 || v3_)
            kwota(QStringLiteral("P_%1").arg(n), pole(n));
    if (!pole(54).isZero()) {
        kwota(QStringLiteral("P_54"), pole(54));
        // The schema takes exactly one refund term; the checks before building made sure of it.
        const std::pair<int, const char*> terminy[] = {{mbP540, "P_540"}, {mbP55, "P_55"},   {mbP56, "P_56"},
                                                       {mbP560, "P_560"}, {mbP57, "P_57"}, {mbP58, "P_58"}};
        for (const auto& [slot, nazwa] : terminy) {
            if ((slot == mbP540 || slot == mbP560) && !v3_)
                continue;
            if (slot == mbP57 && v3_)
                continue;
            if (m_.GetMegaBoolean(slot))
                jeden(QString::fromLatin1(nazwa));
        }
        if (m_.GetMegaBoolean(mbP59)) {
            jeden(QStringLiteral("P_59"));
            kwota(QStringLiteral("P_60"), pole(60));
            tekst(QStringLiteral("P_61"), m_.GetMegaString(msP61));
        }
    }
    if (!pole(62).isZero())
        kwota(QStringLiteral("P_62"), pole(62));
    if (m_.GetMegaBoolean(mbBylaTurystyka))
        jeden(QStringLiteral("P_63"));
    if (m_.GetMegaBoolean(mbBylaMarza))
        jeden(QStringLiteral("P_64"));
    // P_68 and P_69 stand together in the schema: both or neither.
    if (!pole(68).isZero() || !pole(69).isZero()) {
        kwota(QStringLiteral("P_68"), pole(68));
        kwota(QStringLiteral("P_69"), pole(69));
    }
    const QString ordzu = czysty(m_.GetMegaString(msOrdzu));
    if (!ordzu.isEmpty())
        tekst(QStringLiteral("P_ORDZU"), ordzu);
    x_.writeEndElement();

    if (fiskalny_) {
        const QString pytanie = QStringLiteral("Czy zrozumiałeś pouczenie?");
        // Asked in silent mode too: acceptance is never assumed for the user.
        WoxValues linie{pytanie, jpkLinia,
                        QStringLiteral("\"Pouczenie: W przypadku niewpłacenia w obowiązującym terminie podatku podlegającego "
                                       "wpłacie do urzędu skarbowego"),
                        QStringLiteral("lub wpłacenia go w niepełnej wysokości deklaracja stanowi podstawę do wystawienia "
                                       "tytułu wykonawczego zgodnie z przepisami"),
                        QStringLiteral("o postępowaniu egzekucyjnym w administracji."), jpkLinia};
        if (v3_) {
            linie << QStringLiteral("Niniejsza deklaracja stanowi podstawę do wystawienia tytułu wykonawczego również na "
                                    "członka grupy VAT.");
            linie << jpkLinia;
        }
        linie << QStringLiteral("Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie "
                                "grozi odpowiedzialność")
              << QStringLiteral("przewidziana w przepisach Kodeksu karnego skarbowego.\"");
        if (!MsgAskJoin(linie))
            MsgErrorAbort(QStringLiteral("Nie jest możliwe wygenerowanie JPK_V7 z deklaracją bez akceptacji pouczenia."));
        jeden(QStringLiteral("Pouczenia"));
    }
    x_.writeEndElement();
}

void PisarzJPKV7::oznaczenieKSEF(int lp, const QString& element, const QString& numer, const QString& opis, bool off,
                                 bool bfk, bool di)
{
    if (!numer.isEmpty()) {
        if (!PoprawnyNumerKSEF(numer))
            MsgErrorAbortJoin({QStringLiteral("Nieprawidłowy numer faktury KSEF w ewidencji!"), jpkLinia, numer, jpkLinia, opis,
                               jpkLinia, element, QStringLiteral("poz."), lp});
        tekst(QStringLiteral("NrKSeF"), numer);
        return;
    }
    if (di && !bfk && !off)
        jeden(QStringLiteral("DI"));
    else if (bfk && !di && !off)
        jeden(QStringLiteral("BFK"));
    else if (off && !di && !bfk)
        jeden(QStringLiteral("OFF"));
    else
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa kombinacja oznaczeń w ewidencji!"), jpkLinia,
                           QStringLiteral("Trzeba wybrać dokładnie jedno z BFK, OFF lub DI."), jpkLinia, opis, jpkLinia,
                           element, QStringLiteral("poz."), lp});
}

// The markings of a sales row in the schema's order: GTU_01..13, then the procedures.
void PisarzJPKV7::markeryProcedur(const Oznaczenia& o, bool tp, bool mrT, bool mrUZ)
{
    for (int i = 1; i <= 13; ++i)
        if (o.maGTU(i))
            jeden(QStringLiteral("GTU_%1").arg(i, 2, 10, QLatin1Char('0')));
    for (const char* kod : {"WSTO_EE", "IED"})
        if (o.ma(kod))
            jeden(QString::fromLatin1(kod));
    if (tp || o.ma("TP"))
        jeden(QStringLiteral("TP"));
    for (const char* kod : {"TT_WNT", "TT_D"})
        if (o.ma(kod))
            jeden(QString::fromLatin1(kod));
    if (mrT || o.ma("MR_T"))
        jeden(QStringLiteral("MR_T"));
    if (mrUZ || o.ma("MR_UZ"))
        jeden(QStringLiteral("MR_UZ"));
    for (const char* kod : {"I_42", "I_63", "B_SPV", "B_SPV_DOSTAWA", "B_MPV_PROWIZJA"})
        if (o.ma(kod))
            jeden(QString::fromLatin1(kod));
}

QString typDokumentuSprzedazy(const Oznaczenia& o)
{
    for (const char* t : {"RO", "WEW", "FP"})
        if (o.ma(t))
            return QString::fromLatin1(t);
    return {};
}

QString dokumentZakupu(const Oznaczenia& o)
{
    for (const char* t : {"MK", "VAT_RR", "WEW"})
        if (o.ma(t))
            return QString::fromLatin1(t);
    return {};
}

template <class W> void PisarzJPKV7::poczatekWiersza(bool sprzedaz, int lp, W& w, const DaneWiersza& d)
{
    otworzWiersz(sprzedaz ? QStringLiteral("SprzedazWiersz") : QStringLiteral("ZakupWiersz"));
    tekst(sprzedaz ? QStringLiteral("LpSprzedazy") : QStringLiteral("LpZakupu"), QString::number(lp));
    if (!w.KodKrajuISO().isEmpty())
        tekst(QStringLiteral("KodKrajuNadaniaTIN"), w.KodKrajuISO());
    czystyLubBrak(sprzedaz ? QStringLiteral("NrKontrahenta") : QStringLiteral("NrDostawcy"), w.NrKontrahenta());
    czystyLubBrak(sprzedaz ? QStringLiteral("NazwaKontrahenta") : QStringLiteral("NazwaDostawcy"), w.NazwaKontrahenta());
    czystyLubBrak(sprzedaz ? QStringLiteral("DowodSprzedazy") : QStringLiteral("DowodZakupu"), d.dowod);
    dataLubBrak(sprzedaz ? QStringLiteral("DataWystawienia") : QStringLiteral("DataZakupu"), d.data);
    // The date of the supply stands only where it differs from the issue date; the field stays
    // empty otherwise, as its description in the schema says.
    if (d.druga != 0 && !(sprzedaz && std::floor(d.druga) == std::floor(d.data)))
        tekst(sprzedaz ? QStringLiteral("DataSprzedazy") : QStringLiteral("DataWplywu"), dataJPK(d.druga));
    if (v3_)
        oznaczenieKSEF(lp, sprzedaz ? QStringLiteral("Ewidencja sprzedaży") : QStringLiteral("Ewidencja zakupów"),
                       w.NumerFakturyKSEF(), w.GetClassTitle(), w.OFF(), w.BFK(), w.DI());
}

Oznaczenia PisarzJPKV7::oznaczeniaSprzedazy(const QString& gtu)
{
    const Oznaczenia o(gtu);
    const QString typ = typDokumentuSprzedazy(o);
    if (!typ.isEmpty())
        tekst(QStringLiteral("TypDokumentu"), typ);
    return o;
}

Oznaczenia PisarzJPKV7::oznaczeniaZakupu(const QString& gtu)
{
    const Oznaczenia o(gtu);
    const QString dok = dokumentZakupu(o);
    if (!dok.isEmpty())
        tekst(QStringLiteral("DokumentZakupu"), dok);
    if (o.ma("IMP"))
        jeden(QStringLiteral("IMP"));
    return o;
}

void PisarzJPKV7::sprzedazWiersza(TWierszVAT& w)
{
    ++lpSprzedazy_;
    e_.PodatekNalezny += w.RazemNalezny();
    poczatekWiersza(true, lpSprzedazy_, w, {w.DowodSprzedazyZakupu(), w.DataWystawieniaDokumentu(), w.DataSprzedazyZakupu()});
    const Oznaczenia o = oznaczeniaSprzedazy(w.GTU());
    markeryProcedur(o, w.GetBoolean1(wbTP), w.GetBoolean1(wbMR_T), w.GetBoolean1(wbMR_UZ));
    if (w.KorektaPodstawyOpodt()) {
        // The schema takes one date: the payment once made, else the missed payment term.
        const TDateTime zaplata = w.GetDateTime(wdDataZaplaty), termin = w.GetDateTime(wdTerminPlatnosci);
        jeden(QStringLiteral("KorektaPodstawyOpodt"));
        if (zaplata != 0)
            tekst(QStringLiteral("DataZaplaty"), dataJPK(zaplata));
        else if (termin != 0)
            tekst(QStringLiteral("TerminPlatnosci"), dataJPK(termin));
    }
    for (int pole = 10; pole <= 36; ++pole)
        kwota(nazwaPolaK(pole), w.Kolumna(KolumnaPola(pole)));
    if (v3_)
        kwota(nazwaPolaK(360), w.Kolumna(kv360));
    kwota(QStringLiteral("SprzedazVAT_Marza"), w.Kolumna(kvMarzaSprzedaz));
    zamknijWiersz();
}

void PisarzJPKV7::sprzedazWpisu(TWpisVAT& w)
{
    ++lpSprzedazy_;
    const TPolaRodzajuVAT& p = PolaRodzajuVAT(w.Rodzaj());
    poczatekWiersza(true, lpSprzedazy_, w, {w.NumerDokumentu(), w.DataWystawienia(), w.Data()});
    const Oznaczenia o = oznaczeniaSprzedazy(w.GTU());
    markeryProcedur(o, false, false, false);
    for (int i = 0; i < 2; ++i)
        if (p.Sprzedaz[i])
            kwota(nazwaPolaK(p.Sprzedaz[i]), p.SprzedazZNetto[i] ? w.Netto() : w.VAT());
    if (!o.ma("FP"))
        e_.PodatekNalezny += p.Znak > 0 ? w.VAT() : p.Znak < 0 ? -w.VAT() : Currency();
    zamknijWiersz();
}

void PisarzJPKV7::zakupWiersza(TWierszVAT& w)
{
    ++lpZakupu_;
    e_.PodatekNaliczony += w.RazemNaliczony();
    // DataZakupu is the date the purchase document was issued; a row that has no such date gives
    // its purchase date instead.
    const TDateTime wystawiony = w.DataWystawieniaDokumentu() != 0 ? w.DataWystawieniaDokumentu() : w.DataSprzedazyZakupu();
    poczatekWiersza(false, lpZakupu_, w, {w.DowodSprzedazyZakupu(), wystawiony, w.DataWplywuDokZakupu()});
    oznaczeniaZakupu(w.GTU());
    for (int pole = 40; pole <= 47; ++pole)
        kwota(nazwaPolaK(pole), w.Kolumna(KolumnaPola(pole)));
    // the purchases for a margin sale: a row of no such purchase leaves the optional field out
    if (!w.Kolumna(kvMarzaZakup).isZero())
        kwota(QStringLiteral("ZakupVAT_Marza"), w.Kolumna(kvMarzaZakup));
    zamknijWiersz();
}

void PisarzJPKV7::zakupWpisu(TWpisVAT& w)
{
    ++lpZakupu_;
    const TPolaRodzajuVAT& p = PolaRodzajuVAT(w.Rodzaj());
    poczatekWiersza(false, lpZakupu_, w, {w.NumerDokumentu(), w.DataWystawienia(), w.DataWplywu()});
    QString gtu = w.GTU();
    if (p.ZnacznikZakupu)
        gtu += QLatin1Char(' ') + QString::fromLatin1(p.ZnacznikZakupu);
    oznaczeniaZakupu(gtu);
    if (p.ZakupNetto)
        kwota(nazwaPolaK(p.ZakupNetto), w.Netto());
    if (p.ZakupVAT)
        kwota(nazwaPolaK(p.ZakupVAT), w.VAT());
    e_.PodatekNaliczony += w.VAT();
    zamknijWiersz();
}

bool zywyWpis(const TwoxWpisPodatkowy* w) { return w && !w->GetUsuniety() && !w->GetAnulowany(); }

void PisarzJPKV7::ewidencja()
{
    TWoxList* wpisy = m_.Wpisy();
    x_.writeStartElement(QStringLiteral("Ewidencja"));
    // Closes the start tag, so the rows can follow it in the text.
    x_.writeCharacters(QString());
    // A row marked as neither side, or as both, belongs to both passes.
    for (int i = 0; i < wpisy->Count(); ++i) {
        T_WoxBaseObject* o = wpisy->GetItem(i);
        if (auto* w = dynamic_cast<TWierszVAT*>(o)) {
            if (zywyWpis(w) && !w->PominPrzyJPK() && !(w->WierszNaliczonego() && !w->WierszNaleznego()))
                sprzedazWiersza(*w);
        } else if (auto* e = dynamic_cast<TWpisVAT*>(o)) {
            if (zywyWpis(e) && PolaRodzajuVAT(e->Rodzaj()).MaSprzedaz())
                sprzedazWpisu(*e);
        }
        wyjscie_.przelej();
    }
    // After the characters above the writer does not indent its next element itself.
    *wyjscie_.tekst() += QLatin1String("\n    ");
    x_.writeStartElement(QStringLiteral("SprzedazCtrl"));
    tekst(QStringLiteral("LiczbaWierszySprzedazy"), QString::number(lpSprzedazy_));
    kwota(QStringLiteral("PodatekNalezny"), e_.PodatekNalezny);
    x_.writeEndElement();
    for (int i = 0; i < wpisy->Count(); ++i) {
        T_WoxBaseObject* o = wpisy->GetItem(i);
        if (auto* w = dynamic_cast<TWierszVAT*>(o)) {
            if (zywyWpis(w) && !w->PominPrzyJPK() && !(w->WierszNaleznego() && !w->WierszNaliczonego()))
                zakupWiersza(*w);
        } else if (auto* e = dynamic_cast<TWpisVAT*>(o)) {
            if (zywyWpis(e) && PolaRodzajuVAT(e->Rodzaj()).MaZakup())
                zakupWpisu(*e);
        }
        wyjscie_.przelej();
    }
    x_.writeStartElement(QStringLiteral("ZakupCtrl"));
    tekst(QStringLiteral("LiczbaWierszyZakupow"), QString::number(lpZakupu_));
    kwota(QStringLiteral("PodatekNaliczony"), e_.PodatekNaliczony);
    x_.writeEndElement();
    x_.writeEndElement();
}

struct PrzestrzenieV7 {
    const char* jpk;
    const char* etd;
};

PrzestrzenieV7 przestrzenie(bool v3, bool kwartalny)
{
    if (v3)
        return {kwartalny ? "http://crd.gov.pl/wzor/2025/12/19/14089/" : "http://crd.gov.pl/wzor/2025/12/19/14090/",
                "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/"};
    return {kwartalny ? "http://crd.gov.pl/wzor/2021/12/27/11149/" : "http://crd.gov.pl/wzor/2021/12/27/11148/",
            "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2021/06/08/eD/DefinicjeTypy/"};
}

// The refund part of the declaration as the schema takes it: a refund names exactly one term,
// and an offset against future liabilities names its amount and its kind. Empty when it fits.
QString bladZwrotu(TMiesiacVAT& m, bool v3)
{
    if (ZaokraglijDoZlotych(m.PoleZapisane(54)).isZero())
        return {};
    int terminow = int(m.GetMegaBoolean(mbP55)) + int(m.GetMegaBoolean(mbP56)) + int(m.GetMegaBoolean(mbP58));
    terminow += v3 ? int(m.GetMegaBoolean(mbP540)) + int(m.GetMegaBoolean(mbP560)) : int(m.GetMegaBoolean(mbP57));
    if (terminow != 1)
        return QStringLiteral("Przy zwrocie nadwyżki (P_54) trzeba wybrać dokładnie jeden termin zwrotu.");
    if (m.GetMegaBoolean(mbP59) &&
        (ZaokraglijDoZlotych(m.PoleZapisane(60)) <= Currency() || m.GetMegaString(msP61).trimmed().isEmpty()))
        return QStringLiteral("Zaliczenie zwrotu na poczet przyszłych zobowiązań (P_59) wymaga kwoty (P_60) i rodzaju "
                              "zobowiązania (P_61).");
    return {};
}

} // namespace

QString KwotaJPK(Currency kwota) { return CurrToDotText(2, kwota); }

QString UwagaSchematuJPK(const QString& uwaga)
{
    struct Pole { const char* element; const char* opis; };
    static const Pole pola[] = {
        {"KodUrzedu", "kod urzędu skarbowego (dane firmy → „Urząd skarbowy dla VAT”)"},
        {"NIP", "NIP firmy"},
        {"PelnaNazwa", "pełna nazwa firmy"},
        {"ImiePierwsze", "imię"},
        {"Nazwisko", "nazwisko"},
        {"DataUrodzenia", "data urodzenia"},
        {"Email", "e-mail dla urzędu"},
        {"Telefon", "telefon dla urzędu"},
        {"Rok", "rok"},
        {"Miesiac", "miesiąc"},
        {"Kwartal", "kwartał"},
        {"CelZlozenia", "cel złożenia"},
        {"NazwaSystemu", "nazwa programu"},
        {"KodKrajuNadaniaTIN", "kod kraju kontrahenta"},
        {"NrKontrahenta", "NIP kontrahenta"},
        {"NazwaKontrahenta", "nazwa kontrahenta"},
        {"DowodSprzedazy", "numer dowodu sprzedaży"},
        {"DataWystawienia", "data wystawienia"},
        {"DataSprzedazy", "data sprzedaży"},
        {"NrDostawcy", "NIP dostawcy"},
        {"NazwaDostawcy", "nazwa dostawcy"},
        {"DowodZakupu", "numer dowodu zakupu"},
        {"DataZakupu", "data zakupu"},
        {"DataWplywu", "data wpływu"},
        {"NrKSeF", "numer KSeF faktury"},
        {"TypDokumentu", "typ dokumentu"},
        {"SprzedazWiersz", "wiersz ewidencji sprzedaży"},
        {"ZakupWiersz", "wiersz ewidencji zakupów"},
        {"OsobaFizyczna", "dane podatnika – osoba fizyczna"},
        {"OsobaNiefizyczna", "dane podatnika – osoba niefizyczna"},
        {"Podmiot1", "dane podatnika"},
        {"Deklaracja", "deklaracja"},
        {"PozycjeSzczegolowe", "pola deklaracji"},
    };
    static const QRegularExpression element(QStringLiteral(R"(Element '(?:\{[^}]*\})?(?:[A-Za-z]+:)?([A-Za-z0-9_]+)')"));
    const auto m = element.match(uwaga);
    if (!m.hasMatch())
        return uwaga;
    const QString nazwa = m.captured(1);
    QString opis;
    for (const Pole& p : pola)
        if (nazwa == QLatin1String(p.element))
            opis = QString::fromUtf8(p.opis);
    // Declaration fields are the form's numbered boxes.
    static const QRegularExpression poleDeklaracji(QStringLiteral(R"(^P_(\d+)$)"));
    if (const auto d = poleDeklaracji.match(nazwa); opis.isEmpty() && d.hasMatch())
        opis = QStringLiteral("pole %1 deklaracji").arg(d.captured(1));
    static const QRegularExpression kolumna(QStringLiteral(R"(^K_(\d+)$)"));
    if (const auto k = kolumna.match(nazwa); opis.isEmpty() && k.hasMatch())
        opis = QStringLiteral("kolumna K_%1 ewidencji").arg(k.captured(1));
    const QString pole = opis.isEmpty() ? QStringLiteral("element %1").arg(nazwa)
                                        : QStringLiteral("pole „%1” (%2)").arg(opis, nazwa);
    return uwaga.left(m.capturedStart(0)) + pole + uwaga.mid(m.capturedEnd(0));
}

bool MiesiacZDeklaracjaJPK(const TMiesiacVAT& miesiac) { return !miesiac.Kwartalny() || miesiac.KoniecKwartalu(); }

void GenerujJPK_V7(TWersjaJPK_V7 Wersja, TMiesiacVAT* Miesiac, bool Fiskalny, quint8 Rodzaj, QString& FileName,
                   bool Silent, TEksport_JPK& Eksport)
{
    // Nothing generated until the end, also after a stop at the first check.
    Eksport.Wygenerowany = false;
    Eksport.TrescBledu.clear();
    Eksport.TrescXML.clear();
    Eksport.Plik.clear();
    Eksport.ZamienioneZnaki = 0;

    // 1. The version must exist and fit the period.
    if (Wersja != jpkv7_v2 && Wersja != jpkv7_v3)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano wersji pliku JPK!")});
    if (!Miesiac)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano miesiąca rejestru VAT dla pliku JPK.")});
    TMiesiacVAT& m = *Miesiac;
    if (Wersja == jpkv7_v3 && m.GetMiesiac() < EncodeDateTime(2026, 2, 1))
        MsgErrorAbortJoin({QStringLiteral("JPK_V7M (3) może być generowany za okresy od 2026-02."), jpkLinia, m.NazwaMiesiaca()});
    const bool v3 = Wersja == jpkv7_v3;

    const bool zDeklaracja = (Rodzaj == rpv7Pelny || Rodzaj == rpv7KorektaDeklaracji || Rodzaj == rpv7KorektaObu) &&
                             MiesiacZDeklaracjaJPK(m);
    const bool zEwidencja = Rodzaj == rpv7Pelny || Rodzaj == rpv7KorektaEwidencji || Rodzaj == rpv7KorektaObu ||
                            Rodzaj == rpv7TylkoEwidencja;

    // 3. The declaration of a monthly month agrees with its register.
    QString rozne;
    if (!m.Kwartalny() && (Rodzaj == 0 || Rodzaj == 2 || Rodzaj == 3) && m.PolaJPKNiezgodne(&rozne)) {
        if (Silent) {
            Eksport.TrescBledu = JoinValues(QStringLiteral(" "),
                                            {QStringLiteral("Wygenerowanie JPK_V7 nie było możliwe. Są niezgodności w kwotach:"),
                                             jpkLinia, rozne});
            return;
        }
        MsgErrorAbortJoin({QStringLiteral("Nie możesz wygenerować JPK_V7!"), jpkLinia,
                           QStringLiteral("Kwoty rejestru nie zgadzają się z kwotami pól deklaracji."), jpkLinia, rozne, jpkLinia,
                           QStringLiteral("Przejdź do modułu VAT, sprawdź rejestr i wybierz opcję Aktualizuj pola JPK.")});
    }

    // 4. One setting for the whole quarter.
    const std::array<TMiesiacVAT*, 4> q = TMiesiacVAT::MiesiaceKwartalu(m.GetMiesiac());
    if (q[0]->Kwartalny() != q[1]->Kwartalny() || q[1]->Kwartalny() != q[2]->Kwartalny()) {
        if (Silent)
            return;
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wygenerowanie JPK_V7 za miesiące"), q[0]->NazwaMiesiaca(),
                           QStringLiteral("·"), q[1]->NazwaMiesiaca(), QStringLiteral("·"), q[2]->NazwaMiesiaca(),
                           QStringLiteral("!"), jpkLinia,
                           QStringLiteral("Nie zgadza się oznaczenie pola \"VAT kwartalny\". W danym kwartale wszystkie "
                                          "miesiące muszą mieć to samo ustawienie.")});
    }

    // 5. A quarterly declaration is filled only in the quarter's last month.
    if (m.Kwartalny() && !m.KoniecKwartalu() && !m.PolaJPKPuste()) {
        if (Silent)
            return;
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wygenerowanie JPK_V7K kwartalnego za miesiąc"), m.NazwaMiesiaca(),
                           QStringLiteral("!"), jpkLinia,
                           QStringLiteral("Deklaracja za ten miesiąc musi być pusta, z wyjątkiem pól z przeniesienia/do "
                                          "przeniesienia."),
                           jpkLinia, QStringLiteral("Całość deklaracji wypełnia się w ostatnim miesiącu kwartału. Sprawdź dane.")});
    }

    // The refund part must be one the schema accepts, or the office rejects the file.
    if (zDeklaracja) {
        const QString zwrot = bladZwrotu(m, v3);
        if (!zwrot.isEmpty()) {
            if (Silent) {
                Eksport.TrescBledu = JoinValues(QStringLiteral(" "),
                                                {QStringLiteral("Wygenerowanie JPK_V7 nie było możliwe."), jpkLinia, zwrot});
                return;
            }
            MsgErrorAbortJoin({QStringLiteral("Nie możesz wygenerować JPK_V7!"), jpkLinia, zwrot});
        }
    }

    // 6. A fiscal file only for a closed month.
    if (Fiskalny && !m.GetZamkniety())
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wygenerowanie fiskalnego pliku JPK_V7!"), jpkLinia,
                           QStringLiteral("Miesiąc"), m.NazwaMiesiaca(), QStringLiteral("nie jest zamknięty.")});

    // The office the file goes to is part of the company data; without it the schema would
    // only list every office code.
    if (TUzytkownik* u = DomyslnyUzytkownik(); u && u->Dane()->KodUrzedu_VAT().trimmed().isEmpty()) {
        const WoxValues brak = {QStringLiteral("Nie wybrano urzędu skarbowego dla VAT, do którego trafi plik JPK."), jpkLinia,
                                  QStringLiteral("Wybierz go w danych firmy: „Dane użytkownika” → „Inne dane” → "
                                                 "„Urząd skarbowy dla VAT”.")};
        if (Silent) {
            Eksport.TrescBledu = JoinValues(QStringLiteral(" "), brak);
            return;
        }
        if (MsgAskJoin(brak + WoxValues{jpkLinia, QStringLiteral("Czy otworzyć teraz dane firmy?")}))
            u->Edytuj();
        if (u->Dane()->KodUrzedu_VAT().trimmed().isEmpty())
            MsgErrorAbortJoin(WoxValues{QStringLiteral("Nie jest możliwe wygenerowanie pliku JPK_V7!"), jpkLinia} + brak);
    }

    // 7. Name and folder.
    QString folder;
    if (!FileName.isEmpty()) {
        folder = QFileInfo(FileName).absolutePath();
        CheckFolder(folder, Silent ? 0 : cfoShowAll);
    } else {
        folder = TWoxFolder::PathOf(14, m.GetMiesiac());
        // A silent draft stays in memory and needs no folder.
        if (Fiskalny || !Silent)
            CheckFolder(folder, Silent ? 0 : cfoShowAll);
        if (Fiskalny && Rodzaj == rpv7Pelny) {
            FileName = m.PlikFiskalny();
        } else {
            QString n = QDir(folder).filePath(m.GetTypJPK() + QLatin1Char('_') + dzienNazwyJPK(StartOfMonth(m.GetMiesiac())) +
                                              QLatin1Char('_') + dzienNazwyJPK(EndOfMonth(m.GetMiesiac())));
            if (!Fiskalny)
                n += QLatin1Char('_') + NewGUIDString();
            if (m.GetKorekta())
                n += QStringLiteral("_KOREKTA");
            if (m.GetKorygowany())
                n += QStringLiteral("_Korygowany");
            if (Rodzaj == rpv7KorektaEwidencji || Rodzaj == rpv7KorektaObu)
                n += QStringLiteral("_korektaEw");
            if (Rodzaj == rpv7KorektaDeklaracji || Rodzaj == rpv7KorektaObu)
                n += QStringLiteral("_korektaDekl");
            n += QStringLiteral(".xml");
            if (Fiskalny) {
                FileName = n;
            } else if (!Silent) {
                QString wybrany;
                // an existing name is asked about once, below, with "Nie" as the default
                SaveAsDialog(QStringLiteral("Lokalizacja brudnopisu JPK"), n,
                             QStringLiteral("Pliki JPK XML|*.xml|Pliki JPK|*.jpk|Pliki JPK TXT|*.txt"), false, false, wybrany,
                             false);
                FileName = wybrany;
                // The folder chosen in the dialog is the one the file goes to.
                folder = QFileInfo(FileName).absolutePath();
            }
            // A silent draft without a name stays in memory.
        }
    }

    // 8. The folder must exist.
    if (!FileName.isEmpty() && !QFileInfo(folder).isDir())
        MsgErrorAbortJoin({QStringLiteral("Nie można zapisać pliku JPK. System informuje, że żądany folder nie istnieje."),
                           jpkLinia, folder, jpkLinia,
                           QStringLiteral("Upewnij się, że podana ścieżka istnieje i że jest dostępna dla programu.")});

    // 9. An existing file: a fiscal one is never replaced, a draft only when the user agrees.
    if (!FileName.isEmpty() && QFileInfo::exists(FileName)) {
        if (Fiskalny) {
            const WoxValues tekst{QStringLiteral("Plik JPK fiskalny o tym numerze został już utworzony!"), jpkLinia,
                                  QStringLiteral("W przypaduku fiskalnego pliku JPK każdy wariant MUSI mieć kolejny numer."),
                                  QStringLiteral("Jeśli to jest błąd i naprawdę chcesz po raz kolejny wygenerować plik "
                                                 "fiskalny o tym numerze,"),
                                  QStringLiteral("musisz go usunąć ręcznie. Zalecamy wykonanie kopii zapasowej."), jpkLinia,
                                  FileName};
            if (Silent) {
                Eksport.TrescBledu = JoinValues(QStringLiteral(" "), tekst);
                return;
            }
            MsgErrorAbortJoin(tekst);
        }
        if (!Silent && !MsgAskJoin({QStringLiteral("Ten plik już istnieje. Czy chcesz go zastąpić?"), jpkLinia,
                                    QStringLiteral("Zalecamy utworzenie pliku z kolejnym numerem."), jpkLinia, FileName},
                                   true))
            return;
    }

    // 10-13. The document, streamed into a temporary file beside the target (or into memory),
    // under the hourglass until the end, also after a stop.
    TKlepsydra klepsydra;
    Eksport.PodatekNalezny = Currency();
    Eksport.PodatekNaliczony = Currency();
    std::unique_ptr<QTemporaryFile> plikTymczasowy;
    if (!FileName.isEmpty()) {
        plikTymczasowy = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".jpk-XXXXXX.tmp")));
        if (!plikTymczasowy->open())
            MsgErrorAbortJoin({QStringLiteral("Nie można zapisać pliku JPK."), jpkLinia, FileName, jpkLinia,
                               plikTymczasowy->errorString()});
    }
    WyjscieJPK tekst(plikTymczasowy.get(), !Eksport.BezTresciXML);
    QXmlStreamWriter x(tekst.tekst());
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    PisarzJPKV7 pisarz(x, tekst, Wersja, m, Fiskalny, Eksport);
    x.writeStartDocument(QStringLiteral("1.0"));
    // A writer into a string names no encoding; the file is UTF-8 and says so.
    const QString bezKodowania = QStringLiteral("<?xml version=\"1.0\"?>");
    if (tekst.tekst()->startsWith(bezKodowania))
        tekst.tekst()->replace(0, bezKodowania.size(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x.writeStartElement(QStringLiteral("JPK"));
    const PrzestrzenieV7 ns = przestrzenie(v3, m.Kwartalny());
    x.writeAttribute(QStringLiteral("xmlns:etd"), QString::fromLatin1(ns.etd));
    x.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    x.writeAttribute(QStringLiteral("xmlns"), QString::fromLatin1(ns.jpk));
    pisarz.naglowek(Rodzaj);
    pisarz.podmiot();
    if (zDeklaracja)
        pisarz.deklaracja();
    if (zEwidencja)
        pisarz.ewidencja();
    x.writeEndElement();
    x.writeEndDocument();
    tekst.przelej(true);
    if (x.hasError() || pisarz.bladZnakow() || tekst.blad() || (plikTymczasowy && !plikTymczasowy->flush()))
        MsgErrorAbortJoin({QStringLiteral("Nie można zapisać pliku JPK."), jpkLinia, FileName});

    // 14. The text and the replaced characters.
    Eksport.ZamienioneZnaki = pisarz.zamienione;
    if (!Eksport.BezTresciXML)
        Eksport.TrescXML = std::move(*tekst.tekst());
    if (pisarz.zamienione > 0)
        MsgInfoJoin({QStringLiteral("Zamieniłem"),
                     PluralText(pisarz.zamienione, QStringLiteral("znak"), QStringLiteral("znaki"), QStringLiteral("znaków")),
                     QStringLiteral("na bezpieczną spację."), jpkLinia,
                     QStringLiteral("W polach na nazwę lub adres znajdowały się znaki, które powodują utrudnione parsowanie XML."),
                     QStringLiteral("Zalecamy NIE używanie cudzysłowu, ampersandu, apostrofu ani znaku nowej linii w danych."),
                     QStringLiteral("Jeśli chcesz wyróżnić nazwę firmy w danych kontrahenta, użyj wyłącznie wielkich liter,"),
                     QStringLiteral("na przykład Firma USŁUGOWA Jan Kowalski.")});

    // 15. Saving. A fiscal file takes its name only when the official schema accepts it: the
    // name can be used once, and a rejected file under it would block the month.
    if (plikTymczasowy) {
        plikTymczasowy->close();
        if (Fiskalny && !ValidateXmlFile(plikTymczasowy->fileName(), false)) {
            QStringList uwagi = XmlValidationFindings();
            while (uwagi.size() > 10)
                uwagi.removeLast();
            for (QString& u : uwagi)
                u = UwagaSchematuJPK(u);
            MsgErrorAbortJoin({QStringLiteral("Plik JPK nie jest zgodny ze schematem i nie został zapisany."), jpkLinia,
                               uwagi.join(jpkLinia)});
        }
        if (QFileInfo::exists(FileName) && !QFile::remove(FileName))
            MsgErrorAbortJoin({QStringLiteral("Nie można zastąpić pliku JPK."), jpkLinia, FileName});
        if (!plikTymczasowy->rename(FileName))
            MsgErrorAbortJoin({QStringLiteral("Nie można zapisać pliku JPK."), jpkLinia, FileName, jpkLinia,
                               plikTymczasowy->errorString()});
        plikTymczasowy->setAutoRemove(false);
        Eksport.Plik = FileName;
        if (Fiskalny) {
            m.SetMegaDateTime(mdDataPlikuJPK, QDateTimeToDateTime(platform::Clock::now()));
            m.SetZapisanyPlikJPK(FileName);
        }
    }
    Eksport.Wygenerowany = true;
    if (!FileName.isEmpty() && !Silent) {
        TwoxFileInfo info;
        ReadFileInfo(FileName, info);
        MsgInfoJoin({QStringLiteral("Plik został zapisany. Możesz go obejrzeć w module JPK."), jpkLinia, FileName, jpkLinia,
                     info.Description});
    }
}
