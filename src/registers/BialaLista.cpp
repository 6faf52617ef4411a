/*
 * Asks the Polish list of VAT payers about a tax number, REGON or bank account, and turns the JSON
 * answer into fields, text and party data. Zapytaj checks the input and returns the path of an
 * answer file, downloaded or recently kept; the constructor loads it, and Parsuj flattens its
 * "result" into NAME=VALUE lines held by the object itself. Accessors search those lines on each
 * call, so nothing can be read before parsing. What was asked is recovered from the file name,
 * which ties NazwaPliku to RozpoznajPlik. The last functions plug a lookup that reports its errors
 * into a shared hook.
 */
#include "registers/BialaLista.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxJson.h"
#include "core/woxKalendarz.h"
#include "mail/woxChilkat.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxSerwisyOnline.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr quint8 bialaFolderAPI = 8;

const QString bialaCrLf = QStringLiteral("\r\n");

// Parts joined with line breaks: empty parts dropped, doubled blanks made one, a blank after
// a line break dropped.
QString bialaJoin(const QStringList& parts, const QString& sep = bialaCrLf)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    QString s = kept.join(sep);
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    return s;
}

// Zero is the "no date" value throughout, so it prints as nothing.
QString bialaData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

QString bialaZnaczek(const QString& text, bool positive)
{
    return HtmlElement(QStringLiteral("padding: 0px 12px;"), {text}, false,
                       positive ? QStringLiteral("zielony_jasny_Velto t_bialy B") : QStringLiteral("czerwony_Velto t_bialy B"));
}

QString bialaB(const QString& v) { return QStringLiteral("<B>") + HtmlEscape(v) + QStringLiteral("</B>"); }

QString bialaTylkoCyfry(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

} // namespace

// ---- Flattening ----

void FlattenJson(const QString& Path, const TwoxJson& Value, TCustomWoxStrings& Lines)
{
    // A container writes its size under "/#" and then its members. With plain names, an object
    // "subject" holding a nip and two accountNumbers gives subject/#=2, subject/nip=...,
    // subject/accountNumbers/#=2, subject/accountNumbers/0=... and subject/accountNumbers/1=....
    // Nulls and empty containers write no line, so they read the same as missing names.
    switch (Value.Type()) {
    case TwoxJson::jtNull:
        return;
    case TwoxJson::jtBool:
        // TBialaLista::tak reads these back: "TAK" counts as yes, "0" as no.
        Lines.Add(Path + QLatin1Char('=') + (Value.Text() == QLatin1String("true") ? QStringLiteral("TAK") : QStringLiteral("0")));
        return;
    case TwoxJson::jtString:
    case TwoxJson::jtNumber:
        // A line break inside a peer's text would make a line of its own.
        Lines.Add(Path + QLatin1Char('=') + QString(Value.Text()).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return;
    case TwoxJson::jtObject:
    case TwoxJson::jtArray:
        if (Value.Size() == 0)
            return;
        Lines.Add(Path + QStringLiteral("/#=") + QString::number(Value.Size()));
        for (int i = 0; i < Value.Size(); ++i)
            FlattenJson(Path + QLatin1Char('/') + (Value.IsObject() ? JsonPathStep(Value.NameAt(i)) : QString::number(i)), Value.At(i),
                        Lines);
        return;
    }
}

// Returns 0 for anything that is not a valid date. The parts may be split by "-", "/" or ".", and
// a time must follow after a blank.
TDateTime DataBialejListy(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return 0;
    const QString datePart = t.section(QLatin1Char(' '), 0, 0);
    const QString timePart = t.section(QLatin1Char(' '), 1).trimmed();
    const QStringList p = datePart.split(QRegularExpression(QStringLiteral("[-/.]")));
    if (p.size() != 3)
        return 0;
    bool ok1 = false, ok2 = false, ok3 = false;
    int a = p[0].toInt(&ok1), b = p[1].toInt(&ok2), c = p[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return 0;
    // A four-character first part means year first; otherwise the order is day, month, year.
    QDate d = p[0].size() == 4 ? QDate(a, b, c) : QDate(c, b, a);
    if (!d.isValid())
        return 0;
    TDateTime r = QDateToDateTime(d);
    if (!timePart.isEmpty()) {
        const QStringList tp = timePart.split(QLatin1Char(':'));
        if (tp.size() >= 2) {
            // A time out of range is ignored and the date stays at midnight. The time is added as
            // a fraction of a day: 13:30:00 is 48600 seconds, and 48600 / 86400 = 0.5625.
            const int h = tp[0].toInt(), m = tp[1].toInt();
            const int s = tp.size() > 2 ? int(tp[2].section(QLatin1Char('.'), 0, 0).toInt()) : 0;
            if (h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60)
                r += (h * 3600 + m * 60 + s) / 86400.0;
        }
    }
    return r;
}

// ---- TBialaLista ----

TBialaLista::TBialaLista(const QString& JSON, const QString& Plik)
{
    // Text passed in wins over the file, but the file name is still handed to Parsuj to tell what
    // was asked. A named file that turns out empty is accepted and gives an object without fields;
    // only a call with neither text nor name is an error.
    QString json = JSON;
    if (json.isEmpty() && !Plik.isEmpty())
        json = LoadTextFile(Plik);
    if (json.isEmpty() && Plik.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe utworzenie obiektu Białej Listy."), bialaCrLf,
                           QStringLiteral("Brak danych")});
    Parsuj(json, Plik);
}

// Replaces whatever the object held before.
void TBialaLista::Parsuj(const QString& JSON, const QString& Plik)
{
    Clear();
    json_ = JSON;
    if (!JSON.trimmed().isEmpty()) {
        try {
            // The whole text is parsed before the first line is added, so a syntax error leaves
            // the list empty instead of half filled.
            const TwoxJson root = TwoxJson::Parse(JSON.toUtf8());
            for (int i = 0; i < root.Size(); ++i) {
                if (!root.IsObject() || root.NameAt(i) != QLatin1String("result"))
                    continue;
                const TwoxJson& result = root.At(i);
                if (!result.IsObject())
                    continue;
                // The members of "result" are flattened one by one, so names start at "subject/"
                // or "subjects/" without a leading "result/". Accessors depend on these exact
                // paths.
                for (int k = 0; k < result.Size(); ++k)
                    FlattenJson(JsonPathStep(result.NameAt(k)), result.At(k), *this);
            }
        } catch (const Exception&) {
            // Not JSON (a proxy's error page, a cut-off file): an answer without "result".
        }
    }
    // Done even when the answer was unreadable, because it needs only the file name.
    typ_ = RozpoznajPlik(Plik, reqNip_, reqKonto_, reqRegon_);
}

QString TBialaLista::wartosc(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString l = Strings(i);
        const int eq = l.indexOf(QLatin1Char('='));
        // The length test makes this a match on the full name, not on a prefix. The first match
        // wins, case is ignored, and the value may itself contain "=". A missing name and an empty
        // value both come back empty.
        if (eq == name.size() && l.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return l.mid(eq + 1);
    }
    return QString();
}

bool TBialaLista::tak(const QString& v)
{
    const QString t = v.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("tak");
}

// An absent or empty list has no "/#" line; its empty text converts to 0.
int TBialaLista::SubjectCount() const { return wartosc(QStringLiteral("subjects/#")).trimmed().toInt(); }

QString TBialaLista::SubjectPrefix() const
{
    // Answers come either with a list of subjects or with a single one. From a list, only the
    // first subject is read by the accessors.
    return SubjectCount() != 0 ? QStringLiteral("subjects/0/") : QStringLiteral("subject/");
}

// The time of day is cut off, so dates are compared and printed as whole days.
TDateTime TBialaLista::subjectDate(const QString& name) const { return std::floor(DataBialejListy(subject(name))); }

// Quotes become blanks and doubled blanks are halved before the legal form is shortened, because
// the long form is matched with single blanks. "ALFA" in quotes followed by SPÓŁKA AKCYJNA ends up
// as ALFA SA. The match is case-sensitive.
QString TBialaLista::Firma() const
{
    QString s = Nazwa();
    s.replace(QLatin1Char('"'), QLatin1Char(' '));
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s.replace(QStringLiteral("SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ"), QStringLiteral("spółka z o.o."));
    s.replace(QStringLiteral("SPÓŁKA AKCYJNA"), QStringLiteral("SA"));
    return s.trimmed();
}

QString TBialaLista::Adres() const
{
    // The working address is preferred; the residence address is used only when that is empty.
    const QString w = subject(QStringLiteral("workingAddress"));
    return w.isEmpty() ? subject(QStringLiteral("residenceAddress")) : w;
}

// The part before the first comma, or the whole address when there is none.
QString TBialaLista::Ulica() const { return Adres().section(QLatin1Char(','), 0, 0); }

QString TBialaLista::Kod() const
{
    const QString a = Adres();
    if (!a.contains(QLatin1Char(',')))
        return QString();
    // Expects "street, code town": from "KWIATOWA 5, 00-950 WARSZAWA" the second part starts with
    // the six characters 00-950. If they are not a valid code, the result is empty.
    const QString k = a.section(QLatin1Char(','), 1, 1).trimmed().left(6);
    return SprawdzKodPocztowy(k) ? k : QString();
}

QString TBialaLista::Miasto() const
{
    if (Kod().isEmpty())
        return QString();
    // Skips the six characters of the code and the blank after it. Without a valid code there is
    // no reliable place to cut, so the town is then empty too.
    return Adres().section(QLatin1Char(','), 1, 1).trimmed().mid(7).trimmed();
}

TDateTime TBialaLista::ReqData() const { return DataBialejListy(wartosc(QStringLiteral("requestDateTime"))); }

bool TBialaLista::Czynny() const
{
    return subject(QStringLiteral("statusVat")).compare(QLatin1String("czynny"), Qt::CaseInsensitive) == 0;
}

bool TBialaLista::Wykreslony() const
{
    // The removal must be later than both the registration and any restoration. Missing dates are
    // 0: a registration on day 100 and a removal on day 200 give true, a later restoration on day
    // 300 gives false, and no removal date gives false.
    return !Czynny() && DataRejestracji() < DataWykreslenia() && DataPrzywrocenia() < DataWykreslenia();
}

int TBialaLista::IloscKont() const { return subject(QStringLiteral("accountNumbers/#")).trimmed().toInt(); }

QStringList TBialaLista::ListaKont() const
{
    QStringList out;
    for (int i = 0; i < IloscKont(); ++i) {
        const QString k = subject(QStringLiteral("accountNumbers/") + QString::number(i));
        // Empty entries are dropped, so this list can be shorter than IloscKont.
        if (!k.isEmpty())
            out << k;
    }
    return out;
}

QString TBialaLista::Konta() const { return ListaKont().join(bialaCrLf); }

QString TBialaLista::FullKonta() const
{
    QStringList out;
    for (const QString& k : ListaKont()) {
        // The bank description comes from an optional hook; when it is not set, the brackets stay
        // empty. The result is HTML, which is why the description is escaped here.
        const QString bank = OpisBankuKonta ? OpisBankuKonta(k) : QString();
        out << bialaB(FormatujKonto(k)) + QLatin1Char(' ') + QLatin1Char('(') + HtmlEscape(bank) + QLatin1Char(')');
    }
    return out.join(QStringLiteral("<br>"));
}

bool TBialaLista::BrakNaLiscie() const
{
    // An empty answer counts as "not on the list" only when the query succeeded and was not a mere
    // account check; otherwise missing fields would be mistaken for an unregistered payer.
    return !TylkoCheck() && ReqOK() && NIP().isEmpty() && Regon().isEmpty() && Nazwa().isEmpty() && !Czynny()
        && DataRejestracji() == 0;
}

bool TBialaLista::PusteDane() const
{
    // Unlike BrakNaLiscie this does not ask whether the query succeeded, so an unreadable answer
    // counts as empty too.
    return NIP().isEmpty() && Regon().isEmpty() && KRS().isEmpty() && Nazwa().isEmpty() && Firma().isEmpty()
        && Adres().isEmpty() && Ulica().isEmpty() && Kod().isEmpty() && Miasto().isEmpty();
}

QString TBialaLista::Tekst() const
{
    auto je = [](const QString& label, const QString& v) { return v.isEmpty() ? QString() : label + v; };
    QStringList p;
    p << je(QStringLiteral("NIP: "), NIP()) << je(QStringLiteral("Regon: "), Regon()) << je(QStringLiteral("KRS: "), KRS())
      << je(QStringLiteral("Nazwa: "), Nazwa()) << je(QStringLiteral("Adres: "), Adres());
    // A single blank survives the dropping of empty parts, and bialaJoin then strips it after the
    // line break, which leaves an empty line between the sections.
    p << QStringLiteral(" ");
    if (Czynny())
        p << QStringLiteral("Status VAT: Czynny");
    if (DataRejestracji() != 0)
        p << QStringLiteral("Data rejestracji: ") + bialaData(DataRejestracji());
    if (Wykreslony())
        p << QStringLiteral("Status VAT: Wykreślony") + bialaCrLf + QStringLiteral("Data wykreślenia: ") + bialaData(DataWykreslenia());
    if (DataPrzywrocenia() != 0)
        p << QStringLiteral("Data przywrócenia: ") + bialaData(DataPrzywrocenia());
    if (BrakNaLiscie())
        p << QStringLiteral("Brak podatnika na Białej Liście!") + bialaCrLf
                 + QStringLiteral("Prawdopodobnie nie jest i nie był zarejestrowany jako płatnik VAT.");
    p << QStringLiteral(" ");
    // Break tags are changed to line ends before the conversion to plain text, so that each
    // account keeps its own line.
    if (IloscKont() > 0)
        p << QStringLiteral("Ilość rachunków bankowych: ") + QString::number(IloscKont()) + bialaCrLf
                 + HtmlToPlainText(FullKonta().replace(QStringLiteral("<br>"), bialaCrLf));
    if (SWRK())
        p << QStringLiteral("Rachunki wirtualne SWRK: TAK");
    if (TylkoCheck())
        p << QStringLiteral("Zweryfikowano wyłącznie numer rachunku");
    if (KontoOK())
        p << QStringLiteral("Rachunek zweryfikowany pozytywnie.") + bialaCrLf
                 + JoinScalarValues({QStringLiteral("Rachunek"), ReqKonto(), QStringLiteral("należy do podatnika o numerze "),
                                     ReqNIP(), ReqREGON()});
    return bialaJoin(p).trimmed();
}

QString TBialaLista::Html() const
{
    const QString br = QStringLiteral("<br>");
    // Values are escaped inside bialaB; labels are fixed text. Each part carries its own break,
    // since the line ends added by bialaJoin do not show in HTML.
    auto je = [&](const QString& label, const QString& v) { return v.isEmpty() ? QString() : br + label + bialaB(v); };
    QStringList p;
    p << je(QStringLiteral("NIP: "), NIP()) << je(QStringLiteral("Regon: "), Regon()) << je(QStringLiteral("KRS: "), KRS())
      << je(QStringLiteral("Nazwa: "), Nazwa()) << je(QStringLiteral("Adres: "), Adres());
    p << br << QStringLiteral(" ");
    if (Czynny())
        p << br + QStringLiteral("Status VAT: ") + bialaZnaczek(QStringLiteral("Czynny"), true);
    if (DataRejestracji() != 0)
        p << br + QStringLiteral("Data rejestracji: ") + bialaB(bialaData(DataRejestracji()));
    if (Wykreslony())
        p << br + QStringLiteral("Status VAT: ") + bialaZnaczek(QStringLiteral("Wykreślony"), false) + br
                 + QStringLiteral("Data wykreślenia: ") + bialaB(bialaData(DataWykreslenia()));
    if (DataPrzywrocenia() != 0)
        p << br + QStringLiteral("Data przywrócenia: ") + bialaB(bialaData(DataPrzywrocenia()));
    if (IloscKont() > 0)
        p << br + QStringLiteral("Ilość rachunków bankowych: ") + QString::number(IloscKont()) + br + FullKonta();
    if (SWRK())
        p << br + QStringLiteral("Rachunki wirtualne SWRK: ") + bialaB(QStringLiteral("TAK"));
    if (TylkoCheck())
        p << br + QStringLiteral("Zweryfikowano wyłącznie numer rachunku");
    if (KontoOK())
        p << br + bialaZnaczek(QStringLiteral("Rachunek zweryfikowany pozytywnie."), true) + br
                 + HtmlEscape(JoinScalarValues({QStringLiteral("Rachunek"), ReqKonto(),
                                                QStringLiteral("należy do podatnika o numerze "), ReqNIP(), ReqREGON()}));
    if (BrakNaLiscie())
        p << br + bialaZnaczek(QStringLiteral("Brak podatnika na Białej Liście!"), false) + br
                 + QStringLiteral("Prawdopodobnie nie jest i nie był zarejestrowany jako płatnik VAT.");
    return bialaJoin(p);
}

// ---- Queries ----

QString TBialaLista::NazwaPliku(const QString& Sciezka, TDateTime Data)
{
    // The path search/nip/N becomes search-nip-N-yyyy-mm-dd.json. RozpoznajPlik splits this name
    // on "-" to get the numbers back, so the two must change together.
    return TWoxFolder::GetPath(bialaFolderAPI) + QString(Sciezka).replace(QLatin1Char('/'), QLatin1Char('-')) + QLatin1Char('-')
        + FormatDatePL(QStringLiteral("yyyy-mm-dd"), Data) + QStringLiteral(".json");
}

// Returns the path of the answer file, not the answer. All checks on the numbers come before any
// network access and raise an exception on bad input. A non-empty Plik replaces the default file
// name.
QString TBialaLista::Zapytaj(QString NIP, QString REGON, QString Konto, TDateTime Data, QString Plik)
{
    // Zero means today. Only the day is used, both in the address and in the file name.
    if (Data == 0)
        Data = Date();
    Data = std::floor(Data);
    NIP = NIP.trimmed();
    REGON = REGON.trimmed();
    Konto = Konto.trimmed();
    if (!NIP.isEmpty()) {
        if (!SprawdzNIP(NIP))
            throw Exception(QStringLiteral("Nieprawidłowy NIP!"));
        // The service takes the ten digits alone.
        NIP = bialaTylkoCyfry(NIP.toUpper().startsWith(QLatin1String("PL")) ? NIP.mid(2) : NIP);
    }
    if (!REGON.isEmpty() && !SprawdzREGON(REGON))
        throw Exception(QStringLiteral("Nieprawidłowy Regon!"));
    if (!Konto.isEmpty()) {
        if (!SprawdzNRB(Konto))
            throw Exception(QStringLiteral("Nieprawidłowy numer konta!"));
        // the list holds Polish accounts only: a foreign IBAN cut to its digits would be asked
        // as another, Polish number
        QString zwarty = Konto.toUpper();
        zwarty.remove(QLatin1Char(' '));
        zwarty.remove(QLatin1Char('-'));
        if (zwarty.startsWith(QLatin1String("PL")))
            zwarty.remove(0, 2);
        // After the optional "PL" exactly 26 digits must remain.
        if (zwarty.size() != 26 || bialaTylkoCyfry(zwarty) != zwarty)
            throw Exception(QStringLiteral("Nieprawidłowy numer konta!"));
        Konto = zwarty;
    }
    // The paths built below hold one identifier beside the account, so giving both is refused.
    // This also means NIP is empty wherever REGON is set.
    if (!NIP.isEmpty() && !REGON.isEmpty())
        throw Exception(QStringLiteral("Nie można podać jednocześnie NIP i REGON."));
    if (NIP.isEmpty() && REGON.isEmpty() && Konto.isEmpty())
        throw Exception(QStringLiteral("Do wyszukiwania na Białej Liście trzeba podać NIP., REGON albo numer rachunku bankowego. "
                                       "Podaj po prostu dobry NIP płatnika VAT."));
    QString path;
    // An account together with an identifier asks whether the two belong together; an account
    // alone searches for its owner. The combined cases must be tested first, or the account-only
    // branch would take them.
    if (!Konto.isEmpty() && !REGON.isEmpty())
        path = QStringLiteral("check/regon/") + REGON + QStringLiteral("/bank-account/") + Konto;
    else if (!Konto.isEmpty() && !NIP.isEmpty())
        path = QStringLiteral("check/nip/") + NIP + QStringLiteral("/bank-account/") + Konto;
    else if (!Konto.isEmpty())
        path = QStringLiteral("search/bank-account/") + Konto;
    else if (!REGON.isEmpty())
        path = QStringLiteral("search/regon/") + REGON;
    else
        path = QStringLiteral("search/nip/") + NIP;
    if (Plik.isEmpty())
        Plik = NazwaPliku(path, Data);
    const QString url = AdresBialejListy() + QStringLiteral("/api/") + path + QStringLiteral("?date=")
        + FormatDatePL(QStringLiteral("yyyy-mm-dd"), Data);
    const QFileInfo fi(Plik);
    // An answer written within the last seven days is reused without asking again; one written
    // eight days ago is fetched anew. The default name contains the queried date, so other dates
    // do not share the file.
    if (fi.exists() && FileWriteTime(Plik) >= Date() - 7)
        return Plik;
    TServerFileStamp a;
    {
        // The block ends the busy cursor's lifetime before the error message below can appear.
        TKursorZajety kursor;
        TWoxStrings headers;
        headers.Add(QStringLiteral("Accept=application/json"));
        TWoxChilkat::WyslijGET(url, Plik, 0, &headers, a);
    }
    if (!a.Ok) {
        MsgErrorAbortJoin({QStringLiteral("Pobranie danych nie było możliwe!"), bialaCrLf, url});
    }
    return Plik;
}

// Typ decides which numbers take part and the others are blanked: wgNIP with an account still runs
// a plain NIP search. wgDowolny passes everything on, so giving both NIP and REGON then raises the
// exception in Zapytaj.
std::unique_ptr<TBialaLista> TBialaLista::CreateZapytanie(TTypWeryfikacji Typ, TDateTime Data, const QString& Konto,
                                                          const QString& REGON, const QString& NIP)
{
    const bool nip = Typ == wgDowolny || Typ == wgNIP || Typ == wgNIP_iKonta;
    const bool regon = Typ == wgDowolny || Typ == wgREGON || Typ == wgREGON_iKonta;
    const bool konto = Typ == wgDowolny || Typ == wgKonta || Typ == wgNIP_iKonta || Typ == wgREGON_iKonta;
    const QString plik = Zapytaj(nip ? NIP : QString(), regon ? REGON : QString(), konto ? Konto : QString(), Data);
    return std::make_unique<TBialaLista>(QString(), plik);
}

TTypWeryfikacji TBialaLista::RozpoznajPlik(const QString& Plik, QString& NIP, QString& Konto, QString& REGON)
{
    NIP.clear();
    Konto.clear();
    REGON.clear();
    const QString name = QFileInfo(Plik).fileName();
    // Words and date parts of the name fail all three checks and are skipped. The tests run in a
    // fixed order, so a part that passes as NIP is not tried as REGON or account.
    for (const QString& part : name.split(QLatin1Char('-'))) {
        if (SprawdzNIP(part, true))
            NIP = part;
        else if (SprawdzREGON(part))
            REGON = part;
        else if (SprawdzNRB(part, true))
            Konto = part;
    }
    // The type follows from what was found, with NIP ahead of REGON. A name without any number
    // gives wgDowolny.
    if (!NIP.isEmpty())
        return Konto.isEmpty() ? wgNIP : wgNIP_iKonta;
    if (!REGON.isEmpty())
        return Konto.isEmpty() ? wgREGON : wgREGON_iKonta;
    if (!Konto.isEmpty())
        return wgKonta;
    return wgDowolny;
}

void TBialaLista::RozpoznajNaBialejLiscie(const QString& NIP, TRozpoznajBialaLista& Wynik)
{
    // Clear first, so that an early return or an exception in the query leaves no data from an
    // earlier lookup.
    Wynik = TRozpoznajBialaLista();
    const QString plik = Zapytaj(NIP, QString(), QString(), 0);
    if (!QFileInfo::exists(plik))
        return;
    const TBialaLista b(QString(), plik);
    // This says that an answer file was there to read, not that the payer is listed; Czynny and
    // Tekst tell that.
    Wynik.Znaleziono = true;
    Wynik.Czynny = b.Czynny();
    Wynik.NIP = b.NIP();
    Wynik.Regon = b.Regon();
    Wynik.KRS = b.KRS();
    Wynik.Firma = b.Firma();
    Wynik.Adres = b.Adres();
    Wynik.Ulica = b.Ulica();
    Wynik.Kod = b.Kod();
    Wynik.Miasto = b.Miasto();
    Wynik.ReqID = b.ReqID();
    Wynik.ReqData = b.ReqData() == 0 ? QString() : DateTimeToISO(1, b.ReqData());
    Wynik.ReqOK = b.ReqOK() ? QStringLiteral("TAK") : QStringLiteral("nie");
    Wynik.Tekst = b.Tekst();
    const QStringList konta = b.ListaKont();
    // value() gives an empty text past the end of the list, so fewer than three accounts need no
    // check.
    Wynik.Konto = konta.value(0);
    Wynik.DrugieKonto = konta.value(1);
    Wynik.TrzecieKonto = konta.value(2);
    Wynik.Konta = konta.join(bialaCrLf);
}

// Shows the answer with its time and request number and returns whether the payer is active.
// Exceptions from the query go on to the caller.
bool TBialaLista::PokazWeryfikacje(const QString& NIP)
{
    const auto b = CreateZapytanie(wgNIP, 0, QString(), QString(), NIP);
    MsgInfoJoin({b->Tekst(), bialaCrLf, bialaCrLf, QStringLiteral("dane z"),
                 FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), b->ReqData()), QStringLiteral(" · "), b->ReqID()});
    return b->Czynny();
}

// Returns a new record owned by the caller, or null when the answer holds no usable party.
std::unique_ptr<TDane> TBialaLista::DaneZBialejListy(const QString& NIP)
{
    const QString plik = Zapytaj(NIP, QString(), QString(), 0);
    if (!QFileInfo::exists(plik))
        return nullptr;
    const TBialaLista b(QString(), plik);
    if (b.PusteDane() || b.BrakNaLiscie())
        return nullptr;
    auto d = std::make_unique<TDane>();
    d->SetFirma(b.Firma());
    d->SetAdres(b.Ulica());
    d->SetKod(b.Kod());
    d->SetMiasto(b.Miasto());
    d->SetNIP(b.NIP());
    // REGON and KRS are set only when the answer has them, and the three account fields only as
    // far as the list reaches.
    if (!b.Regon().isEmpty())
        d->SetRegon(b.Regon());
    if (!b.KRS().isEmpty())
        d->SetKRS(b.KRS());
    const QStringList konta = b.ListaKont();
    if (konta.size() > 0)
        d->SetKonto(konta[0]);
    if (konta.size() > 1)
        d->SetDrugieKonto(konta[1]);
    if (konta.size() > 2)
        d->SetTrzecieKonto(konta[2]);
    return d;
}

// The form of the lookup used through the hook: standard exceptions stop here and are logged and
// shown instead of reaching the caller.
void RozpoznajBialaListaBezpiecznie(const QString& NIP, TRozpoznajBialaLista& Wynik)
{
    try {
        TBialaLista::RozpoznajNaBialejLiscie(NIP, Wynik);
    } catch (const std::exception& e) {
        // The exception may have come after the flag was set, while fields were still being
        // copied, so the flag is taken back.
        Wynik.Znaleziono = false;
        const auto* ex = dynamic_cast<const Exception*>(&e);
        if (dynamic_cast<const EAbort*>(&e) && ex->Message().isEmpty())
            return;
        const QString text = ex ? ex->Message() : QString::fromUtf8(e.what());
        LogMsg(QStringLiteral("Weryfikacja Białej Listy nie była możliwa."), &e);
        // the party record asks on its own: the box closes itself after 15 s
        MsgErrorNaChwile({QStringLiteral("Weryfikacja Białej Listy nie była możliwa."), bialaCrLf, QStringLiteral("NIP:"), NIP,
                          bialaCrLf, text},
                         &e);
    }
}

// Other code reaches the lookup through this function pointer, which is null again after
// OdinstalujBialaLista.
void ZainstalujBialaLista() { RozpoznajBialaListaProc = RozpoznajBialaListaBezpiecznie; }
void OdinstalujBialaLista() { RozpoznajBialaListaProc = nullptr; }
