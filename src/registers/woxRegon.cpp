/*
 * Looks up a business by NIP in the REGON register over SOAP, keeps the answer as INI text in one
 * file per NIP and turns one entry of that file into a TRegonDane. PobierzDaneRegon drives it: a
 * recent file is read by WczytajRegon, otherwise ZapytajBIR logs in, searches, fetches reports,
 * logs out and returns the INI text, which is written to the file and read back the same way. The
 * section names written by ZapytajBIR are the ones WczytajRegon looks up, so the two must change
 * together. Other code reaches the lookup through the PobierzDaneRegonProc hook.
 */
#include "registers/woxRegon.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGraniceXML.h"
#include "core/woxJoin.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "mail/woxChilkat.h"
#include "registers/BialaLista.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxSerwisyOnline.h"

#include <QElapsedTimer>
#include <QMap>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

std::function<int(const QStringList&, const QString&, const QString&)> WybierzZListyRejestrow;

// Returns the index of the chosen item, or -1 when nothing was chosen. The installed picker comes
// first, then the general PickHook, and without either the first item is taken so that a run with
// no window still gets an answer.
int WybierzZRejestru(const QStringList& Items, const QString& Caption, const QString& Info)
{
    if (WybierzZListyRejestrow)
        return WybierzZListyRejestrow(Items, Caption, Info);
    if (PickHook) {
        const TPickResult r = PickHook(Items, 0, Caption, Info);
        // A dismissed pick becomes -1, which WczytajRegon takes as no entry selected.
        return r.Chosen ? r.Index : -1;
    }
    return Items.isEmpty() ? -1 : 0;
}

namespace {

constexpr quint8 regonFolder = 25;
constexpr int regonOpcjaPelnaNazwa = 23;

const QString regonNs = QStringLiteral("http://CIS/BIR/PUBL/2014/07");
const QString regonCrLf = QStringLiteral("\r\n");

// ---- INI text ----

struct RegonSekcja {
    // Section name without its brackets.
    QString nazwa;
    // Key and value pairs in file order; a list rather than a map, so that regonWpisTekst can give
    // the section back in the same order.
    QList<QPair<QString, QString>> wiersze;
    QString wartosc(const QString& klucz) const
    {
        // Keys match in any case and the first match wins; a missing key gives an empty string,
        // the same as a key with no value.
        for (const auto& w : wiersze)
            if (w.first.compare(klucz, Qt::CaseInsensitive) == 0)
                return w.second;
        return QString();
    }
};

// Parses INI text into sections in file order. Blank lines, lines starting with a semicolon, lines
// without a key and lines before the first section header are dropped.
QList<RegonSekcja> regonIni(const QString& text)
{
    QList<RegonSekcja> out;
    // The CR LF alternative stands first so that a Windows line end is consumed as one break.
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.append(RegonSekcja{line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        // The split is at the first equals sign, so a value may contain more of them: "WWW=x?a=1"
        // gives the key "WWW" and the value "x?a=1".
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || out.isEmpty())
            continue;
        out.last().wiersze.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return out;
}

// The result points into the list passed in, so that list must outlive it and stay unchanged; null
// means there is no such section.
const RegonSekcja* regonSekcja(const QList<RegonSekcja>& ini, const QString& name)
{
    for (const auto& s : ini)
        if (s.nazwa.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// One selectable entry of the file. It does not own its section: the pointer refers to the parsed
// INI list held by WczytajRegon.
struct RegonWpis {
    const RegonSekcja* sekcja = nullptr;
    TTypOsoby osoba = TTypOsoby::Inna;
    TTypDzialalnosci dzialalnosc = TTypDzialalnosci::Inna;
};

// Rebuilds the section body without its header. An empty result means a section with no lines, and
// PobierzDaneRegon takes an empty entry text as no data.
QString regonWpisTekst(const RegonSekcja& s)
{
    QStringList l;
    for (const auto& w : s.wiersze)
        l << w.first + QLatin1Char('=') + w.second;
    return l.join(regonCrLf);
}

// Tells whether the short name is to be left out of the result. Without a settings object, or when
// reading the option fails, the answer is false and the short name is kept.
bool regonPelnaNazwa()
{
    if (!UstawieniaHooks.Create)
        return false;
    try {
        return Ustawienia()->GetBool(regonOpcjaPelnaNazwa);
    } catch (const std::exception&) {
        return false;
    }
}

// ---- BIR exchange ----

QString regonXml(const QString& s) { return s.toHtmlEscaped(); }

QString regonKoperta(const QString& url, const QString& action, const QString& body)
{
    // The multi-argument form of arg fills all places in one pass, so a percent sign inside the
    // address or the body is not taken for another placeholder. The body comes in as ready XML and
    // is not escaped here; the address and the action are.
    return QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns=\"%1\" "
                          "xmlns:dat=\"%1/DataContract\"><soap:Header xmlns:wsa=\"http://www.w3.org/2005/08/addressing\">"
                          "<wsa:To>%2</wsa:To><wsa:Action>%3</wsa:Action></soap:Header><soap:Body>%4</soap:Body></soap:Envelope>")
        .arg(regonNs, regonXml(url), regonXml(action), body);
}

// Outcome of one operation on two levels: odpowiedz.Ok tells whether the exchange worked, ok
// whether the result element could be read from it. Callers report the transport status when the
// first fails and 249 when just the second does.
struct RegonWywolanie {
    TServerFileStamp odpowiedz;
    bool ok = false;
    QString wynik;   // the text of the operation's result element
};

// Sends one SOAP operation and extracts its result text. The session number travels as the HTTP
// header "sid"; login passes an empty one, as no session exists yet.
RegonWywolanie regonWywolaj(const QString& operacja, const QString& body, const QString& sid)
{
    const QString url = AdresRegon();
    const QString action = regonNs + QStringLiteral("/IUslugaBIRzewnPubl/") + operacja;
    TChilkatRequest r;
    // The action is given twice, in the content type and in the envelope header, and both come
    // from the same string so they cannot differ.
    r.Verb = QStringLiteral("POST");
    r.Url = url;
    r.ContentType = QStringLiteral("application/soap+xml; charset=utf-8; action=\"") + action + QLatin1Char('"');
    if (!sid.isEmpty())
        r.Headers << qMakePair(QStringLiteral("sid"), sid);
    r.Body = regonKoperta(url, action, body).toUtf8();
    RegonWywolanie w;
    TWoxChilkat::Wykonaj(r, QString(), w.odpowiedz);
    // ok is still false here, so a failed exchange is not mistaken for an empty result.
    if (!w.odpowiedz.Ok)
        return w;
    QString powod;
    w.ok = WynikOperacjiRegon(w.odpowiedz.Tresc, operacja, w.wynik, powod);
    // The exchange's own error text is replaced just when the parser gave a reason, so an earlier
    // message is not wiped by an empty one.
    if (!powod.isEmpty())
        w.odpowiedz.Blad = powod;
    return w;
}

// The "dane" records of a result XML, each as element name → text.
QList<QMap<QString, QString>> regonDane(const QString& xml, bool* ok)
{
    QList<QMap<QString, QString>> out;
    // The bounds are checked before the parser sees the text; a text beyond them yields no records
    // and a false ok.
    if (!PrzekroczoneGraniceXML(xml).isEmpty()) {
        if (ok)
            *ok = false;
        return out;
    }
    QXmlStreamReader x(xml);
    QMap<QString, QString> cur;
    bool in = false;
    QString elem;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("dane")) {
                in = true;
                cur.clear();
            } else if (in) {
                elem = x.name().toString();
                // The key is made at the start tag, so an empty element is present with an empty
                // value. If a name repeats within a record, the later element replaces the earlier
                // one.
                cur[elem] = QString();
            }
        } else if (x.isCharacters() && in && !elem.isEmpty()) {
            // Text is appended because the reader may deliver the content of one element in
            // several pieces.
            cur[elem] += x.text();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("dane")) {
                in = false;
                out << cur;
            }
            // Clearing the name keeps the white space between elements from being added to the
            // element just closed.
            elem.clear();
        }
    }
    // Records completed before a parse error are still in the list, so a caller that must know
    // whether the text was whole has to look at ok.
    if (ok)
        *ok = !x.hasError();
    return out;
}

// The value of the first element whose name ends with "_" + suffix (report fields carry a
// prefix of their kind) or equals it.
QString regonPole(const QMap<QString, QString>& d, const QString& suffix)
{
    // The underscore is required so that a short name does not match inside a longer one: "Kod"
    // matches "Kod" and "praw_Kod" but not "pkdKod". The map is walked in key order, which decides
    // between several matches.
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key().compare(suffix, Qt::CaseInsensitive) == 0
            || it.key().endsWith(QLatin1Char('_') + suffix, Qt::CaseInsensitive))
            return it.value().trimmed();
    return QString();
}

// One INI value on one line.
QString regonWartosc(const QString& v)
{
    // A line break left in a value would begin a new INI line, which regonIni could drop or read
    // as another key or section.
    QString s = v;
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.trimmed();
}

// Picks the full report for a search record. The type decides for legal entities and local units;
// otherwise the silo does, and any silo but 1 and 2 leads to the report of other activities.
QString regonRaport(const QString& typ, const QString& silos)
{
    if (typ == QLatin1String("P"))
        return QStringLiteral("BIR11OsPrawna");
    if (typ == QLatin1String("LP"))
        return QStringLiteral("BIR11JednLokalnaOsPrawnej");
    if (typ == QLatin1String("LF"))
        return QStringLiteral("BIR11JednLokalnaOsFizycznej");
    if (silos == QLatin1String("1"))
        return QStringLiteral("BIR11OsFizycznaDzialalnoscCeidg");
    if (silos == QLatin1String("2"))
        return QStringLiteral("BIR11OsFizycznaDzialalnoscRolnicza");
    return QStringLiteral("BIR11OsFizycznaDzialalnoscPozostala");
}

// The activity-code report of an entry: the register keeps the codes of every kind of a person's
// business in one report, so a sole trader's codes are those of the entry's register (silo).
QString regonRaportPKD(const QString& typ)
{
    if (typ == QLatin1String("P"))
        return QStringLiteral("BIR11OsPrawnaPkd");
    if (typ == QLatin1String("LP"))
        return QStringLiteral("BIR11JednLokalnaOsPrawnejPkd");
    if (typ == QLatin1String("LF"))
        return QStringLiteral("BIR11JednLokalnaOsFizycznejPkd");
    return QStringLiteral("BIR11OsFizycznaPkd");
}

// The register writes a code as "6201Z"; the program keeps the classification's "62.01.Z".
QString regonKodPKD(const QString& kod)
{
    // The dots are optional, so "6201z", "62.01Z" and "62.01.Z" all become "62.01.Z". A text of
    // another shape is returned trimmed and otherwise unchanged.
    static const QRegularExpression re(QStringLiteral("^(\\d{2})\\.?(\\d{2})\\.?([A-Za-z])$"));
    const auto m = re.match(kod.trimmed());
    return m.hasMatch() ? m.captured(1) + QLatin1Char('.') + m.captured(2) + QLatin1Char('.') + m.captured(3).toUpper() : kod.trimmed();
}

// The first value whose element name ends with the suffix (any prefix, any case).
QString regonPoleKonczace(const QMap<QString, QString>& d, const QString& suffix)
{
    // Looser than regonPole, as no underscore is needed before the suffix. It serves fields whose
    // names differ between reports in more than the prefix.
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key().endsWith(suffix, Qt::CaseInsensitive))
            return it.value().trimmed();
    return QString();
}

// Codes in the dotted form of regonKodPKD; the main code is not repeated among the others.
struct RegonPKD {
    QString glowny;    // the predominant activity
    QString pozostale; // the other codes, separated by blanks
};

// Splits the activity codes into the main one and the rest. For 6201Z, 6202Z flagged as
// predominant and 7022Z, glowny becomes "62.02.Z" and pozostale "62.01.Z 70.22.Z".
RegonPKD regonPKD(const QList<QMap<QString, QString>>& rekordy, const QString& silos)
{
    RegonPKD out;
    QStringList kody;
    for (const auto& r : rekordy) {
        const QString s = regonPoleKonczace(r, QStringLiteral("Silos_ID"));
        // A record is skipped just when both silos are known and differ; a record without a silo,
        // or a call with an empty one, keeps the code.
        if (!s.isEmpty() && !silos.isEmpty() && s != silos)
            continue;
        QString kod = regonPoleKonczace(r, QStringLiteral("pkdKod"));
        // The element has two spellings across the reports, so the second is tried when the first
        // gives nothing.
        if (kod.isEmpty())
            kod = regonPoleKonczace(r, QStringLiteral("pkd_Kod"));
        // The code is normalised before the duplicate check, so two spellings of one code count
        // once.
        kod = regonKodPKD(kod);
        if (kod.isEmpty() || kody.contains(kod))
            continue;
        if (out.glowny.isEmpty() && regonPoleKonczace(r, QStringLiteral("Przewazajace")) == QLatin1String("1"))
            out.glowny = kod;
        kody << kod;
    }
    // With no code flagged as predominant, the first one listed stands in, so the main code is
    // empty just when there are no codes at all.
    if (out.glowny.isEmpty() && !kody.isEmpty())
        out.glowny = kody.first();
    kody.removeAll(out.glowny);
    out.pozostale = kody.join(QLatin1Char(' '));
    return out;
}

// Appends one entry to the INI text as a section of this name. The keys are the ones WczytajRegon
// reads back; d is the search record and raport the full report, which may be empty.
void regonSekcjaWpisu(QString& ini, const QString& nazwa, const QMap<QString, QString>& d, const QMap<QString, QString>& raport,
                      const RegonPKD& pkd)
{
    // The report goes first and the search record fills in what it lacks, so a field survives an
    // empty report if the search record has it.
    auto pole = [&](const QString& s) {
        const QString r = regonPole(raport, s);
        return r.isEmpty() ? regonPole(d, s) : r;
    };
    // The register number is a KRS number only for an entity of the KRS registers (entrepreneurs,
    // associations); a person's number is its CEIDG entry; another register's number is neither.
    const QString numerRejestru = pole(QStringLiteral("numerWRejestrzeEwidencji"));
    // The register's name has two spellings across the reports; an empty outcome is accepted below
    // as the expected register for the kind of entity.
    const QString rodzajRejestru = regonPoleKonczace(raport, QStringLiteral("rodzajRejestruEwidencji_Nazwa")).isEmpty()
                                       ? regonPoleKonczace(raport, QStringLiteral("RodzajRejestru_Nazwa"))
                                       : regonPoleKonczace(raport, QStringLiteral("rodzajRejestruEwidencji_Nazwa"));
    const bool osoba = regonPole(d, QStringLiteral("Typ")) == QLatin1String("F");
    // At most one of krs and ceidg can be true, since the first needs a non-person and the second
    // a person. A company in some other named register gets neither key, and WczytajRegon then
    // does not class it as a KRS entity.
    const bool krs = !osoba && (rodzajRejestru.isEmpty() || rodzajRejestru.contains(QStringLiteral("REJESTR PRZEDSIĘBIORCÓW"), Qt::CaseInsensitive)
                                || rodzajRejestru.contains(QStringLiteral("REJESTR STOWARZYSZEŃ"), Qt::CaseInsensitive));
    const bool ceidg = osoba && (rodzajRejestru.isEmpty() || rodzajRejestru.contains(QStringLiteral("CENTRALNA EWIDENCJA"), Qt::CaseInsensitive));
    const QList<QPair<QString, QString>> w = {
        {QStringLiteral("Typ"), regonPole(d, QStringLiteral("Typ")) == QLatin1String("P") ? QStringLiteral("P") : regonPole(d, QStringLiteral("Typ"))},
        {QStringLiteral("Nazwa"), regonPole(d, QStringLiteral("Nazwa"))},
        {QStringLiteral("NazwaKrotka"), pole(QStringLiteral("nazwaSkrocona"))},
        {QStringLiteral("Nazwisko"), pole(QStringLiteral("nazwisko"))},
        {QStringLiteral("Imie"), pole(QStringLiteral("imie1"))},
        {QStringLiteral("NIP"), regonPole(d, QStringLiteral("Nip"))},
        {QStringLiteral("KRS"), krs ? numerRejestru : QString()},
        {QStringLiteral("CEIDG"), ceidg ? numerRejestru : QString()},
        {QStringLiteral("Regon"), regonPole(d, QStringLiteral("Regon"))},
        {QStringLiteral("Kraj"), pole(QStringLiteral("adSiedzKraj_Nazwa"))},
        {QStringLiteral("Wojewodztwo"), regonPole(d, QStringLiteral("Wojewodztwo"))},
        {QStringLiteral("Powiat"), regonPole(d, QStringLiteral("Powiat"))},
        {QStringLiteral("Gmina"), regonPole(d, QStringLiteral("Gmina"))},
        {QStringLiteral("Kod"), regonPole(d, QStringLiteral("KodPocztowy"))},
        {QStringLiteral("Ulica"), regonPole(d, QStringLiteral("Ulica"))},
        {QStringLiteral("Numer"), regonPole(d, QStringLiteral("NrNieruchomosci"))},
        {QStringLiteral("Lokal"), regonPole(d, QStringLiteral("NrLokalu"))},
        {QStringLiteral("Miasto"), regonPole(d, QStringLiteral("Miejscowosc"))},
        {QStringLiteral("Poczta"), regonPole(d, QStringLiteral("MiejscowoscPoczty"))},
        {QStringLiteral("TERYT"), QString(pole(QStringLiteral("adSiedzWojewodztwo_Symbol")) + pole(QStringLiteral("adSiedzPowiat_Symbol"))
                                     + pole(QStringLiteral("adSiedzGmina_Symbol")))},
        {QStringLiteral("Telefon"), pole(QStringLiteral("numerTelefonu"))},
        {QStringLiteral("Email"), pole(QStringLiteral("adresEmail"))},
        {QStringLiteral("WWW"), pole(QStringLiteral("adresStronyinternetowej"))},
        {QStringLiteral("PKD"), pkd.glowny},
        {QStringLiteral("PKD2"), pkd.pozostale},
        {QStringLiteral("Powstanie"), pole(QStringLiteral("dataPowstania"))},
        {QStringLiteral("Rozpoczecie"), pole(QStringLiteral("dataRozpoczeciaDzialalnosci"))},
        {QStringLiteral("Zawieszenie"), pole(QStringLiteral("dataZawieszeniaDzialalnosci"))},
        {QStringLiteral("Wznowienie"), pole(QStringLiteral("dataWznowieniaDzialalnosci"))},
        {QStringLiteral("Zmiana"), pole(QStringLiteral("dataZaistnieniaZmiany"))},
        {QStringLiteral("Zakonczenie"), pole(QStringLiteral("dataZakonczeniaDzialalnosci"))},
        {QStringLiteral("Skreslenie"), pole(QStringLiteral("dataSkresleniaZRegon")).isEmpty()
                                           ? pole(QStringLiteral("dataSkresleniaDzialalnosciZRegon"))
                                           : pole(QStringLiteral("dataSkresleniaZRegon"))},
    };
    ini += QLatin1Char('[') + nazwa + QStringLiteral("]\r\n");
    // Empty values are left out of the file. The reader gives an empty string for a missing key,
    // so nothing is lost by it.
    for (const auto& p : w)
        if (!regonWartosc(p.second).isEmpty())
            ini += p.first + QLatin1Char('=') + regonWartosc(p.second) + regonCrLf;
    ini += regonCrLf;
}

// The three sources of one entry, kept together until the whole group is known, because the
// section names depend on which kinds the group holds.
struct RegonZrodlo {
    QMap<QString, QString> szukaj, raport;
    RegonPKD pkd;
};

} // namespace

// ---- Texts ----

QString OpisKoduRegon(int Status)
{
    // Named codes are matched before the 4xx and 5xx ranges, which cover the HTTP statuses
    // ZapytajBIR passes on when an exchange fails. An unlisted code still gets a text.
    switch (Status) {
    case rsBrakKlucza:
        return QStringLiteral("Brak klucza użytkownika usługi REGON (GUS). Bez klucza program nie pobiera danych z rejestru REGON. "
                              "Klucz wpiszesz w oknie danych firmy: Znajdź, \"Klucz usługi REGON (GUS)...\".");
    case 241:
    case 242: return QStringLiteral("Brak danych. Skontaktuj się z pomocą techniczną.");
    case 243: return QStringLiteral("Podany numer NIP nie jest prawidłowy.");
    case 244: return QStringLiteral("Podałeś testowy numer NIP. Dla tego numeru nie mam danych.");
    case 245: return QStringLiteral("Jest awaria po stronie REGON. Spróbuj później. Jeśli problem będzie się powtarzał, skontaktuj się z pomocą techniczną.");
    case 246: return QStringLiteral("W rejestrze REGON nie znaleziono przedsiębiorcy o takim numerze NIP. Pamiętaj, że podmioty zagraniczne zarejestrowane w Polsce do VAT mają numer NIP, ale nie występują w bazie REGON.");
    case 247: return QStringLiteral("Brak szukanej informacji. Jeśli problem będzie się powtarzał, skontaktuj się z pomocą techniczną.");
    case 248: return QStringLiteral("Problem z autoryzacją w GUS. Jeśli problem będzie się powtarzał, skontaktuj się z pomocą techniczną.");
    case 249: return QStringLiteral("Błąd formatu danych. Jeśli problem będzie się powtarzał, skontaktuj się z pomocą techniczną.");
    case 250: return QStringLiteral("Serwis GUS jest czasowo niedostępny. Spróbuj później. Jeśli problem będzie się powtarzał, skontaktuj się z pomocą techniczną.");
    case 252: return QStringLiteral("API działa poprawnie, ale nie podano żadnych danych. Jeśli problem będzie się powtarzał, skontaktuj się z pomocą techniczną.");
    case 254: return QStringLiteral("API działa poprawnie. Podano dane.");
    default: break;
    }
    if (Status >= 400 && Status <= 499)
        return QStringLiteral("Nie udało się połączyć z serwerem API. Być może program wymaga aktualizacji?");
    if (Status >= 500 && Status <= 599)
        return QStringLiteral("Serwer API jest chwilowo niedostępny. Spróbuj później.");
    return QStringLiteral("Nierozpoznany błąd.");
}

// Words for the results of StatusRegon; 0 and unknown values give an empty string.
QString OpisStatusuRegon(int Status)
{
    switch (Status) {
    case 1: return QStringLiteral("wpisana");
    case 2: return QStringLiteral("czynna");
    case 3: return QStringLiteral("zawieszona");
    case 4: return QStringLiteral("wznowiona");
    case 5: return QStringLiteral("zakończona");
    case 6: return QStringLiteral("wykreślona");
    default: return QString();
    }
}

// Derives the status from the dates, 0 meaning unknown; the codes run in the same order as
// TStatusDzialalnosci. The checks go from the final states back to the first, as an ended business
// still has its start date.
quint8 StatusRegon(const TRegonDane& D, TDateTime Today)
{
    // A zero date means the event did not happen, and a date in the future does not count yet; the
    // day itself does.
    auto po = [&](TDateTime d) { return d != 0 && Today >= d; };
    if (po(D.Skreslenie))
        return 6;
    if (po(D.Zakonczenie))
        return 5;
    // A resumption counts when it is later than the suspension. Suspended on day 200 and resumed
    // on day 300 gives 3 on day 250 and 4 from day 300; a new suspension on day 400 gives 3 again
    // from that day.
    if (po(D.Wznowienie) && D.Wznowienie > D.Zawieszenie)
        return 4;
    if (po(D.Zawieszenie))
        return 3;
    if (po(D.Rozpoczecie))
        return 2;
    if (po(D.Powstanie))
        return 1;
    return 0;
}

// ---- Cache ----

QString PlikRegon(const QString& NIP)
{
    // The NIP becomes part of the file name, so it must pass the check first. A rejected one gives
    // an empty path, which RegonAktualny and WczytajRegon both treat as no file.
    if (!SprawdzNIP(NIP, true))
        return QString();
    return TWoxFolder::GetPath(regonFolder) + NIP + QStringLiteral(".wox");
}

// Takes either a NIP or a file path. Text that does not pass as a NIP is used as the path itself.
bool RegonAktualny(const QString& NipLubPlik)
{
    QString plik = NipLubPlik;
    if (SprawdzNIP(NipLubPlik)) {
        QString cyfry;
        for (QChar c : NipLubPlik)
            if (c.isDigit())
                cyfry += c;
        // A NIP may be written with a prefix or dashes, but the file is named by its ten digits,
        // so just the last ten digits go on.
        plik = PlikRegon(cyfry.right(10));
    }
    const QFileInfo fi(plik);
    // Fresh means present, larger than 256 bytes and written less than 30 days ago. The order
    // matters: the write time is asked for just after the file is known to exist.
    return !plik.isEmpty() && fi.exists() && fi.size() > 256 && Now() - FileWriteTime(plik) < 30;
}

// Fills Dane from a stored answer, possibly asking the user to choose an entry. It does not look
// at the file's age; that is decided by RegonAktualny before the call.
void WczytajRegon(const QString& Plik, quint16 Flags, TRegonDane& Dane)
{
    // The reset comes first, so each early return leaves default values instead of those of an
    // earlier lookup. Wpis stays empty until an entry is chosen.
    Dane = TRegonDane();
    if (Plik.isEmpty() || !QFileInfo::exists(Plik))
        return;
    Dane.DataPliku = FileWriteTime(Plik);
    const QList<RegonSekcja> ini = regonIni(LoadTextFile(Plik));
    const RegonSekcja* regony = regonSekcja(ini, QStringLiteral("REGONY"));
    if (!regony)
        return;
    // Counted before the numbers are checked, so lines with a bad REGON are included.
    Dane.IloscWpisow = qint32(regony->wiersze.size());
    QList<RegonWpis> wpisy;
    QStringList numery;
    for (const auto& w : regony->wiersze) {
        const QString r = w.second.trimmed();
        if (!SprawdzREGON(r))
            continue;
        numery << r;
        // A "Wpisy" section marks a person with numbered sole-trader or farming entries. Without
        // it the data stands directly in the section named by the REGON.
        const RegonSekcja* sw = regonSekcja(ini, r + QStringLiteral(" Wpisy"));
        if (!sw) {
            const RegonSekcja* s = regonSekcja(ini, r);
            if (!s)
                continue;
            RegonWpis e;
            e.sekcja = s;
            // A legal or registered entity ("P") is a company when it has a KRS number; the KRS
            // number tells a registered business of any type from one only in REGON.
            const bool krs = !s->wartosc(QStringLiteral("KRS")).isEmpty();
            if (s->wartosc(QStringLiteral("Typ")) == QLatin1String("P"))
                e.osoba = krs ? TTypOsoby::Prawna : TTypOsoby::Rejestrowa;
            e.dzialalnosc = krs ? TTypDzialalnosci::KRS : TTypDzialalnosci::Rejestrowa;
            wpisy << e;
            continue;
        }
        Dane.IloscCEIDG = sw->wartosc(QStringLiteral("CEIDG")).toInt();
        // The numbering starts at 1, as ZapytajBIR writes it, and a numbered section that is
        // absent is passed over.
        for (int i = 1; i <= Dane.IloscCEIDG; ++i)
            if (const RegonSekcja* s = regonSekcja(ini, r + QStringLiteral(" CEIDG ") + QString::number(i)))
                wpisy << RegonWpis{s, TTypOsoby::Fizyczna, TTypDzialalnosci::CEIDG};
        Dane.IloscRolnych = sw->wartosc(QStringLiteral("Rolne")).toInt();
        for (int i = 1; i <= Dane.IloscRolnych; ++i)
            if (const RegonSekcja* s = regonSekcja(ini, r + QStringLiteral(" Rolne ") + QString::number(i)))
                wpisy << RegonWpis{s, TTypOsoby::Fizyczna, TTypDzialalnosci::Rolna};
    }
    Dane.Regony = numery.join(QLatin1Char(' '));
    Dane.IloscInnych = Dane.IloscWpisow - Dane.IloscCEIDG - Dane.IloscRolnych;

    int wybor = -1;
    // A single entry is taken without asking. With several, the first is taken unless rfWybor asks
    // for a choice.
    if (wpisy.size() == 1 || (wpisy.size() > 1 && !(Flags & rfWybor))) {
        wybor = 0;
    } else if (wpisy.size() > 1) {
        QStringList teksty;
        for (const auto& e : wpisy)
            teksty << JoinScalarValues({e.sekcja->wartosc(QStringLiteral("Regon")), e.sekcja->wartosc(QStringLiteral("Nazwa")),
                                        e.sekcja->wartosc(QStringLiteral("Miasto"))});
        wybor = WybierzZRejestru(teksty, QStringLiteral("Wybierz wpis REGON"), QStringLiteral("Wybierz wpis, który chcesz zaimportować"));
    }
    // A cancelled choice ends here: the counts and REGON numbers are filled, but Wybrano is false
    // and Wpis is empty.
    if (wybor < 0 || wybor >= wpisy.size())
        return;
    const RegonWpis& e = wpisy[wybor];
    Dane.Wpis = regonWpisTekst(*e.sekcja);
    Dane.TypOsoby = e.osoba;
    Dane.TypDzialalnosci = e.dzialalnosc;
    Dane.Wybrano = true;
    if (Dane.Wpis.isEmpty())
        return;
    auto v = [&](const char* k) { return e.sekcja->wartosc(QString::fromLatin1(k)); };
    // Dates are cut to whole days so that StatusRegon can compare them with today's date.
    auto d = [&](const char* k) { return std::floor(DataBialejListy(v(k))); };
    const QString krotka = v("NazwaKrotka");
    // rfNazwaPelna wins when both name flags are set. The short name is used just when it exists,
    // so the name does not turn empty because of the flag.
    if (Flags & rfNazwaPelna)
        Dane.Nazwa = v("Nazwa");
    else if ((Flags & rfNazwaKrotka) && !krotka.isEmpty())
        Dane.Nazwa = krotka;
    else
        Dane.Nazwa = v("Nazwa");
    Dane.NazwaKrotka = regonPelnaNazwa() ? QString() : krotka;
    Dane.Nazwisko = v("Nazwisko");
    Dane.Imie = v("Imie");
    Dane.NIP = v("NIP");
    Dane.KRS = v("KRS");
    Dane.CEIDG = v("CEIDG");
    Dane.Regon = v("Regon");
    Dane.Kraj = v("Kraj");
    Dane.Wojewodztwo = v("Wojewodztwo");
    Dane.Powiat = v("Powiat");
    Dane.Gmina = v("Gmina");
    Dane.Ulica = v("Ulica");
    Dane.Numer = v("Numer");
    Dane.Lokal = v("Lokal");
    Dane.Miasto = v("Miasto");
    Dane.Poczta = v("Poczta");
    Dane.TERYT = v("TERYT");
    Dane.Teryt = Dane.TERYT.section(QLatin1Char(' '), 0, 0);
    Dane.Telefon = v("Telefon");
    Dane.Email = v("Email");
    Dane.WWW = v("WWW");
    Dane.PKD = v("PKD");
    Dane.PKD2 = v("PKD2");
    Dane.Powstanie = d("Powstanie");
    Dane.Rozpoczecie = d("Rozpoczecie");
    Dane.Zawieszenie = d("Zawieszenie");
    Dane.Wznowienie = d("Wznowienie");
    Dane.Zmiana = d("Zmiana");
    Dane.Zakonczenie = d("Zakonczenie");
    Dane.Skreslenie = d("Skreslenie");
    // Needs the dates assigned above, so it must stay after them.
    Dane.Status = StatusRegon(Dane, Date());
    Dane.Kod = v("Kod");
    // Five characters mean a postal code without its dash: "30001" becomes "30-001". A code
    // already written with the dash has six and is left alone.
    if (Dane.Kod.size() == 5)
        Dane.Kod.insert(2, QLatin1Char('-'));
    // A place without street names has the number after the town, so the town then takes the
    // street's position.
    Dane.Adres = JoinScalarValues({Dane.Ulica.isEmpty() ? Dane.Miasto : Dane.Ulica, Dane.Numer,
                                   Dane.Lokal.isEmpty() ? QString() : QStringLiteral("lok. ") + Dane.Lokal});
    QStringList region;
    // Empty parts are skipped, so no separator stands next to another. As a result a part's
    // position in Region is not fixed.
    for (const QString& p : {Dane.Kraj, Dane.Teryt, Dane.Wojewodztwo, Dane.Powiat, Dane.Gmina})
        if (!p.isEmpty())
            region << p;
    Dane.Region = region.join(QStringLiteral(" \t "));

    if ((Flags & rfOstrzezenie) && (Dane.Status == 3 || Dane.Status == 5 || Dane.Status == 6)) {
        // The date shown is that of the event which set the status, so the two choices here must
        // follow the same codes as StatusRegon.
        const TDateTime kiedy = Dane.Status == 3 ? Dane.Zawieszenie : Dane.Status == 5 ? Dane.Zakonczenie : Dane.Skreslenie;
        const QString jak = Dane.Status == 3 ? QStringLiteral("Działalność jest widoczna w REGON jako zawieszona.")
            : Dane.Status == 5               ? QStringLiteral("Działalność jest widoczna w REGON jako zakończona.")
                                             : QStringLiteral("Działalność jest widoczna w REGON jako wykreślona.");
        MsgInfoJoin({QStringLiteral("Uwaga, jest problem ze statusem kontrahenta."), regonCrLf, Dane.NIP, QStringLiteral(" · "),
                     Dane.Nazwa, regonCrLf, jak, regonCrLf, FormatDatePL(QStringLiteral("d-mm-yyyy"), kiedy), QStringLiteral(" · "),
                     ElapsedText(0, kiedy)});
    }
}

// ---- The register ----

TOdpowiedzRegon ZapytajBIR(const QString& NIP, bool Odswiez)
{
    Q_UNUSED(Odswiez);   // every BIR query asks the register itself
    // The steps are login, search by NIP, then reports for each record found, and logout. Tekst is
    // set just with the status rsPodanoDane. The NIP goes into the request as given, so it has to
    // be checked before the call, as PobierzDaneRegon does.
    TOdpowiedzRegon out;
    const QString klucz = KluczRegon();
    // Without a key nothing is sent; the separate status lets the caller tell this from an answer
    // of the register.
    if (klucz.isEmpty()) {
        out.Status = rsBrakKlucza;
        return out;
    }
    const RegonWywolanie login = regonWywolaj(QStringLiteral("Zaloguj"),
                                              QStringLiteral("<ns:Zaloguj><ns:pKluczUzytkownika>") + regonXml(klucz)
                                                  + QStringLiteral("</ns:pKluczUzytkownika></ns:Zaloguj>"),
                                              QString());
    if (!login.odpowiedz.Ok) {
        out.Status = login.odpowiedz.Status;
        out.Blad = login.odpowiedz.Blad;
        return out;
    }
    const QString sid = login.wynik.trimmed();
    if (!login.ok || sid.isEmpty()) {
        // A readable login answer with an empty session number means the key was refused, hence
        // 248; an answer that could not be read gives 249.
        out.Status = login.ok ? 248 : 249;
        out.Blad = login.odpowiedz.Blad;
        return out;
    }
    // From here a session is open, so each return below must log out first. The result of the
    // logout is not looked at, as it does not change the data obtained.
    auto wyloguj = [&] {
        regonWywolaj(QStringLiteral("Wyloguj"),
                     QStringLiteral("<ns:Wyloguj><ns:pIdentyfikatorSesji>") + regonXml(sid) + QStringLiteral("</ns:pIdentyfikatorSesji></ns:Wyloguj>"),
                     sid);
    };
    const RegonWywolanie szukaj = regonWywolaj(
        QStringLiteral("DaneSzukajPodmioty"),
        QStringLiteral("<ns:DaneSzukajPodmioty><ns:pParametryWyszukiwania><dat:Nip>") + NIP
            + QStringLiteral("</dat:Nip></ns:pParametryWyszukiwania></ns:DaneSzukajPodmioty>"),
        sid);
    if (!szukaj.odpowiedz.Ok || !szukaj.ok) {
        out.Status = szukaj.odpowiedz.Ok ? 249 : szukaj.odpowiedz.Status;
        out.Blad = szukaj.odpowiedz.Blad;
        wyloguj();
        return out;
    }
    bool ok = false;
    const auto dane = regonDane(szukaj.wynik, &ok);
    if (!ok) {
        // A text that is not whole XML is reported as a format error and not as a NIP that was not
        // found.
        out.Status = 249;
        wyloguj();
        return out;
    }
    // The register reports a failed search as a single record with an ErrorCode field, so that
    // shape must be ruled out before the records are taken as entities.
    if (dane.isEmpty() || (dane.size() == 1 && !regonPole(dane[0], QStringLiteral("ErrorCode")).isEmpty())) {
        // Code 4: no entity of that NIP; anything else the register says is "no data" too.
        const QString kod = dane.isEmpty() ? QString() : regonPole(dane[0], QStringLiteral("ErrorCode"));
        out.Status = kod == QLatin1String("4") ? 246 : 247;
        out.Blad = dane.isEmpty() ? QString() : regonWartosc(regonPole(dane[0], QStringLiteral("ErrorMessagePl")));
        wyloguj();
        return out;
    }
    // Group the entries by REGON: sole-trader and farming entries of one person share it.
    QStringList kolejnosc;
    // The map sorts by REGON, so kolejnosc beside it keeps the order in which the register listed
    // them; that order decides which entry is first by default.
    QMap<QString, QList<QMap<QString, QString>>> grupy;
    for (const auto& d : dane) {
        const QString r = regonPole(d, QStringLiteral("Regon"));
        if (!SprawdzREGON(r))
            continue;
        if (!grupy.contains(r))
            kolejnosc << r;
        grupy[r] << d;
    }
    QString ini = QStringLiteral("[REGONY]\r\n");
    // The reader uses just the values of this section, but each line needs a key of its own to be
    // kept: R1, R2 and so on.
    for (int i = 0; i < kolejnosc.size(); ++i)
        ini += QStringLiteral("R") + QString::number(i + 1) + QLatin1Char('=') + kolejnosc[i] + regonCrLf;
    ini += regonCrLf;
    for (const QString& r : kolejnosc) {
        const auto& g = grupy[r];
        QList<RegonZrodlo> ceidg, rolne, inne;
        for (const auto& d : g) {
            const QString typ = regonPole(d, QStringLiteral("Typ"));
            const QString silos = regonPole(d, QStringLiteral("SilosID"));
            QMap<QString, QString> raport;
            const RegonWywolanie rap = regonWywolaj(
                QStringLiteral("DanePobierzPelnyRaport"),
                QStringLiteral("<ns:DanePobierzPelnyRaport><ns:pRegon>") + r + QStringLiteral("</ns:pRegon><ns:pNazwaRaportu>")
                    + regonRaport(typ, silos) + QStringLiteral("</ns:pNazwaRaportu></ns:DanePobierzPelnyRaport>"),
                sid);
            // A report the service did not give ends the lookup: an entry made from the search
            // record alone would lack its dates and status and be kept as a fresh answer.
            auto nieudany = [&](const RegonWywolanie& w) {
                if (w.ok)
                    return false;
                out.Status = w.odpowiedz.Ok ? 249 : w.odpowiedz.Status;
                out.Blad = w.odpowiedz.Blad;
                wyloguj();
                return true;
            };
            if (nieudany(rap))
                return out;
            // An empty report that was delivered is not an error: raport stays empty and
            // regonSekcjaWpisu falls back on the search record.
            if (const auto rd = regonDane(rap.wynik, nullptr); !rd.isEmpty())
                raport = rd.first();
            // a person's names are in the general report, not in the report of an activity
            if (typ == QLatin1String("F")) {
                const RegonWywolanie ogolne = regonWywolaj(
                    QStringLiteral("DanePobierzPelnyRaport"),
                    QStringLiteral("<ns:DanePobierzPelnyRaport><ns:pRegon>") + r
                        + QStringLiteral("</ns:pRegon><ns:pNazwaRaportu>BIR11OsFizycznaDaneOgolne</ns:pNazwaRaportu></ns:DanePobierzPelnyRaport>"),
                    sid);
                if (nieudany(ogolne))
                    return out;
                // Names already in the activity report are kept. Added ones get the prefix "fiz_"
                // so that regonPole finds them by their suffix like the report's own fields.
                if (const auto od = regonDane(ogolne.wynik, nullptr); !od.isEmpty())
                    for (const QString& pole : {QStringLiteral("imie1"), QStringLiteral("nazwisko")})
                        if (regonPole(raport, pole).isEmpty() && !regonPole(od.first(), pole).isEmpty())
                            raport.insert(QStringLiteral("fiz_") + pole, regonPole(od.first(), pole));
            }
            RegonPKD pkd;
            const RegonWywolanie rapPKD = regonWywolaj(
                QStringLiteral("DanePobierzPelnyRaport"),
                QStringLiteral("<ns:DanePobierzPelnyRaport><ns:pRegon>") + r + QStringLiteral("</ns:pRegon><ns:pNazwaRaportu>")
                    + regonRaportPKD(typ) + QStringLiteral("</ns:pNazwaRaportu></ns:DanePobierzPelnyRaport>"),
                sid);
            if (nieudany(rapPKD))
                return out;
            pkd = regonPKD(regonDane(rapPKD.wynik, nullptr), typ == QLatin1String("F") ? silos : QString());
            // A person's entries go by silo to ceidg or rolne, and every other record goes to
            // inne. Each record lands in exactly one list.
            auto& lista = typ == QLatin1String("F") && silos == QLatin1String("1") ? ceidg
                : typ == QLatin1String("F") && silos == QLatin1String("2")         ? rolne
                                                                                    : inne;
            lista << RegonZrodlo{d, raport, pkd};
        }
        // A group has at least one record, so with the other two lists empty inne cannot be, and
        // first() is valid. The section is named by the REGON alone, without a "Wpisy" section.
        if (ceidg.isEmpty() && rolne.isEmpty()) {
            regonSekcjaWpisu(ini, r, inne.first().szukaj, inne.first().raport, inne.first().pkd);
            continue;
        }
        // The counts must equal the numbered sections that follow, as the reader loops up to them.
        // One trade and one farm under REGON r give "[r Wpisy]" with CEIDG=1 and Rolne=1, then "[r
        // CEIDG 1]" and "[r Rolne 1]".
        ini += QLatin1Char('[') + r + QStringLiteral(" Wpisy]\r\nCEIDG=") + QString::number(ceidg.size())
            + QStringLiteral("\r\nRolne=") + QString::number(rolne.size()) + QStringLiteral("\r\n\r\n");
        for (int i = 0; i < ceidg.size(); ++i)
            regonSekcjaWpisu(ini, r + QStringLiteral(" CEIDG ") + QString::number(i + 1), ceidg[i].szukaj, ceidg[i].raport, ceidg[i].pkd);
        for (int i = 0; i < rolne.size(); ++i)
            regonSekcjaWpisu(ini, r + QStringLiteral(" Rolne ") + QString::number(i + 1), rolne[i].szukaj, rolne[i].raport, rolne[i].pkd);
    }
    wyloguj();
    // Records were found but none had a valid REGON, so there is nothing to store and the answer
    // counts as malformed.
    if (kolejnosc.isEmpty()) {
        out.Status = 249;
        return out;
    }
    out.Status = rsPodanoDane;
    out.Tekst = ini;
    return out;
}

// Fetches the data of a NIP from the file or the register. With a NIP that fails the check, Wynik
// stays at its defaults: OK is false and no error text is set.
void PobierzDaneRegon(const QString& NIP, quint16 Flags, TRegonResult& Wynik)
{
    Wynik = TRegonResult();
    if (!SprawdzNIP(NIP, true))
        return;
    TKursorZajety kursor;
    QElapsedTimer timer;
    timer.start();
    const QString plik = PlikRegon(NIP);
    // rfPobierz and rfOdswiez both bypass the stored file, even a fresh one.
    if (RegonAktualny(plik) && !(Flags & (rfPobierz | rfOdswiez)))
        WczytajRegon(plik, Flags, Wynik.Dane);
    // The register is asked when a flag demands it or when the file gave no entry. rfTylkoPlik
    // overrules both and keeps the lookup off the network.
    if (!(Flags & rfTylkoPlik) && ((Flags & (rfPobierz | rfOdswiez)) || Wynik.Dane.Wpis.isEmpty())) {
        PokazStatusJoin({QStringLiteral("Pobieram dane z serwisu REGON")});
        try {
            const TOdpowiedzRegon o = ZapytajBIR(NIP, Flags & rfOdswiez);
            Wynik.OdpowiedzStatus = o.Status;
            Wynik.OdpowiedzTekst = OpisKoduRegon(o.Status);
            if (o.Status == rsPodanoDane) {
                // The new answer is stored and then read from the file, so fresh and stored data
                // pass through the same parsing and choice. A failed query does not touch the
                // file, so the earlier one remains.
                if (!WriteTextFile(plik, o.Tekst))
                    throw Exception(QStringLiteral("Nie można zapisać pliku ") + plik);
                WczytajRegon(plik, Flags, Wynik.Dane);
            } else if (o.Status == rsBrakKlucza) {
                // nothing was asked, so there is no answer code to report: only what is missing
                Wynik.Blad = Wynik.OdpowiedzTekst;
            } else {
                Wynik.Blad = JoinScalarValues({QStringLiteral("Nie udało się wyszukać NIP"), QString(NIP + QLatin1Char('.')), regonCrLf,
                                               QStringLiteral("Kod odpowiedzi:"), o.Status, regonCrLf, Wynik.OdpowiedzTekst,
                                               o.Blad.isEmpty() ? QString() : QString(regonCrLf + o.Blad)});
            }
        } catch (...) {
            // The status text is removed before the exception goes on, as the call after the block
            // would be skipped.
            UkryjStatus();
            throw;
        }
        UkryjStatus();
    }
    // Success is judged by the entry text, so a cancelled choice also gives false, in that case
    // without an error text.
    Wynik.OK = !Wynik.Dane.Wpis.isEmpty();
    // The time covers the whole lookup, including any wait for the user to choose an entry.
    Wynik.TotalMs = timer.elapsed();
}

// Connects the lookup to the hook; until this runs, or after OdinstalujRegon, the hook does not
// lead here.
void ZainstalujRegon() { PobierzDaneRegonProc = PobierzDaneRegon; }
void OdinstalujRegon() { PobierzDaneRegonProc = nullptr; }

// Extracts the text of the operation's result element. False means the element is absent,
// malformed or beyond the bounds; just the last case sets Powod. An empty element is a success
// with an empty Wynik, which is how a refused login is recognised.
bool WynikOperacjiRegon(const QString& Odpowiedz, const QString& Operacja, QString& Wynik, QString& Powod)
{
    Wynik.clear();
    Powod.clear();
    // An element with attributes beyond the bound would tie the parser up for minutes, in the
    // envelope or in the result it carries: such an answer is no answer, and why is kept.
    Powod = PrzekroczoneGraniceXML(Odpowiedz);
    if (!Powod.isEmpty())
        return false;
    // The answer may come wrapped in an MTOM part; the result element is read where it is.
    const QRegularExpression re(QStringLiteral("<(?:[A-Za-z0-9_]+:)?%1Result(?:\\s[^>]*)?(?:/>|>(.*?)</(?:[A-Za-z0-9_]+:)?%1Result>)")
                                    .arg(QRegularExpression::escape(Operacja)),
                                QRegularExpression::DotMatchesEverythingOption);
    // The search runs over the raw answer, with any namespace prefix allowed. Both a self-closed
    // element and one with content match; for the first the captured text is empty.
    const auto m = re.match(Odpowiedz);
    if (!m.hasMatch())
        return false;
    // The result is carried as escaped text. Parsing it inside a made-up root element undoes the
    // escaping, so "&lt;dane&gt;" comes out as "<dane>", ready for regonDane.
    QXmlStreamReader x(QStringLiteral("<r>") + m.captured(1) + QStringLiteral("</r>"));
    QString text;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isCharacters())
            text += x.text();
    }
    if (x.hasError())
        return false;
    // The bounds are checked again on the unescaped text, because tags hidden by the escaping
    // could not be counted in the first check.
    Powod = PrzekroczoneGraniceXML(text);
    if (!Powod.isEmpty())
        return false;
    Wynik = text;
    return true;
}

// Makes the record parser available outside this unit. Ok may be null, and then a parse error goes
// unreported.
QList<QMap<QString, QString>> DaneRegonXML(const QString& Xml, bool* Ok) { return regonDane(Xml, Ok); }
