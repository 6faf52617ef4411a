/*
 * Asks a SOAP service about one consignment number and turns the XML answer into a status number
 * and a Polish text to show. SledzPrzesylkePP leads the way: it checks the configured address,
 * builds the request with ZapytanieSledzeniaPP, sends it and gives the body to
 * OdczytajOdpowiedzSledzeniaPP. Failures come back in the same TSledzenie as results, under the
 * status constants from -100 down, so a caller has one thing to look at. The settings are read
 * anew at each question, and a missing one falls back to its default.
 */
#include "modules/office/woxSledzeniePP.h"

#include "core/woxBledyXML.h"
#include "core/woxGraniceXML.h"
#include "core/woxXmlDoc.h"
#include "mail/woxChilkat.h"
#include "mail/woxCurl.h"
#include "platform/Secrets.h"
#include "registers/woxSerwisyOnline.h"
#include "shell/woxRejestr.h"

#include <QStringList>
#include <QUrl>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

const QString sledCrLf = QStringLiteral("\r\n");
const QString sledUsluga = QStringLiteral("Usługa śledzenia przesyłek Poczty Polskiej");

const QString sledNazwaAdresu = QStringLiteral("Adres");
const QString sledNazwaUzytkownika = QStringLiteral("Użytkownik");
const QString sledNazwaHasla = QStringLiteral("Hasło");

// The post's published public account and address of the service.
const QString sledDomyslnyAdres = QStringLiteral("https://tt.poczta-polska.pl/Sledzenie/services/Sledzenie");
const QString sledDomyslnyUzytkownik = QStringLiteral("sledzeniepp");
const QString sledDomyslneHaslo = QStringLiteral("PPSA");

const char* const sledNsSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const sledNsSoap12 = "http://www.w3.org/2003/05/soap-envelope";
const char* const sledNsUslugi = "http://sledzenie.pocztapolska.pl";

// A field of the answer is shown on one line and never at any length.
constexpr int sledMaksPola = 500;

struct XmlDocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Compares the local name alone; where the namespace matters the caller checks it with sledNs.
// Null gives false, so the result of a failed search can be passed straight in.
bool sledJestElementem(const xmlNode* n, const char* nazwa)
{
    return n && n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nazwa);
}

const char* sledNs(const xmlNode* n) { return n && n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : ""; }

// Searches the direct children and gives the first match, or null. Null is accepted too, which
// lets lookups be nested: the name of an office is simply empty when the element of the office is
// missing.
xmlNode* sledDziecko(const xmlNode* n, const char* nazwa)
{
    if (!n)
        return nullptr;
    for (xmlNode* c = n->children; c; c = c->next)
        if (sledJestElementem(c, nazwa))
            return c;
    return nullptr;
}

xmlNode* sledPierwszyElement(const xmlNode* n)
{
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

// The element's own text on one line: control characters become blanks, runs of blanks one,
// and the text is cut at a sensible length. Only the element's direct text is taken.
QString sledTekst(const xmlNode* n)
{
    if (!n)
        return QString();
    QString t;
    // The limit, 500 * 4 = 2000 characters, is tested before a node is added, so the last node may
    // go past it. The reserve over 500 leaves room for blanks that simplified() takes out later.
    for (const xmlNode* c = n->children; c && t.size() <= sledMaksPola * 4; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            t += QString::fromUtf8(reinterpret_cast<const char*>(c->content));
    // simplified() joins white space only; other control characters would stay in the text if they
    // were not turned into blanks first.
    for (QChar& ch : t)
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Separator_Line
            || ch.category() == QChar::Separator_Paragraph)
            ch = QLatin1Char(' ');
    t = t.simplified();
    if (t.size() > sledMaksPola)
        t = t.left(sledMaksPola) + QStringLiteral("…");
    return t;
}

QString sledPole(const xmlNode* n, const char* nazwa) { return sledTekst(sledDziecko(n, nazwa)); }

TSledzenie sledBlad(qint32 status, const QString& tekst)
{
    TSledzenie s;
    s.Sukces = false;
    s.Status = status;
    s.Tekst = tekst;
    return s;
}

TSledzenie sledZlaOdpowiedz(const QString& powod = QString())
{
    QString t = sledUsluga + QStringLiteral(" przysłała odpowiedź w nieznanym formacie.");
    if (!powod.isEmpty())
        t += sledCrLf + powod;
    return sledBlad(kSledzenieZlaOdpowiedz, t);
}

// A row without a value is left out, so the callers pass fields without asking whether the answer
// had them.
void sledDopisz(QStringList& linie, const QString& etykieta, const QString& wartosc)
{
    if (!wartosc.isEmpty())
        linie << etykieta + QStringLiteral(": ") + wartosc;
}

QString sledTakNie(const QString& v)
{
    // XML Schema allows two spellings of each boolean value. Other text, the empty one included,
    // goes through unchanged, and sledDopisz then drops the row if it is empty.
    if (v == QLatin1String("true") || v == QLatin1String("1"))
        return QStringLiteral("tak");
    if (v == QLatin1String("false") || v == QLatin1String("0"))
        return QStringLiteral("nie");
    return v;
}

QString sledKraj(const xmlNode* dane, const char* nazwa, const char* kod)
{
    const QString n = sledPole(dane, nazwa);
    const QString k = sledPole(dane, kod);
    if (n.isEmpty() || k.isEmpty())
        return n.isEmpty() ? k : n;
    return n + QStringLiteral(" (") + k + QLatin1Char(')');
}

// One event: its time, its name, the office and the reason when there is one.
QString sledZdarzenie(const xmlNode* z)
{
    const QString czas = sledPole(z, "czas");
    const QString nazwa = sledPole(z, "nazwa");
    // Time 10:15, name Nadanie and office Radom give 10:15, two blanks, then Nadanie, Radom.
    // Without a time the line starts at the name. An event with none of the parts gives an empty
    // line, which sledOpisPrzesylki skips.
    QString linia = czas;
    if (!nazwa.isEmpty())
        linia += (linia.isEmpty() ? QString() : QStringLiteral("  ")) + nazwa;
    const QString jednostka = sledPole(sledDziecko(z, "jednostka"), "nazwa");
    if (!jednostka.isEmpty())
        linia += QStringLiteral(", ") + jednostka;
    const QString przyczyna = sledPole(sledDziecko(z, "przyczyna"), "nazwa");
    if (!przyczyna.isEmpty())
        linia += QStringLiteral(" (przyczyna: ") + przyczyna + QLatin1Char(')');
    return linia;
}

QString sledOpisPrzesylki(const xmlNode* ret, qint32 status)
{
    QStringList linie;
    const xmlNode* dane = sledDziecko(ret, "danePrzesylki");
    QString numer = sledPole(dane, "numer");
    if (numer.isEmpty())
        numer = sledPole(ret, "numer");
    sledDopisz(linie, QStringLiteral("Numer przesyłki"), numer);
    if (status == 1)
        linie << QStringLiteral("W systemie Poczty Polskiej jest więcej przesyłek o tym numerze.");
    if (status == 2)
        linie << QStringLiteral("Przesyłka jest w systemie, ale nie ma zdarzeń w podanym okresie.");
    sledDopisz(linie, QStringLiteral("Rodzaj przesyłki"), sledPole(dane, "rodzPrzes"));
    sledDopisz(linie, QStringLiteral("Format"), sledPole(dane, "format"));
    sledDopisz(linie, QStringLiteral("Data nadania"), sledPole(dane, "dataNadania"));
    sledDopisz(linie, QStringLiteral("Urząd nadania"), sledPole(sledDziecko(dane, "urzadNadania"), "nazwa"));
    sledDopisz(linie, QStringLiteral("Urząd przeznaczenia"), sledPole(sledDziecko(dane, "urzadPrzezn"), "nazwa"));
    sledDopisz(linie, QStringLiteral("Kraj nadania"), sledKraj(dane, "krajNadania", "kodKrajuNadania"));
    sledDopisz(linie, QStringLiteral("Kraj przeznaczenia"), sledKraj(dane, "krajPrzezn", "kodKrajuPrzezn"));
    const QString masa = sledPole(dane, "masa");
    // The unit is added only to a value that is there; a bare kg would count as a value and
    // sledDopisz would print the row.
    sledDopisz(linie, QStringLiteral("Masa"), masa.isEmpty() ? QString() : masa + QStringLiteral(" kg"));
    sledDopisz(linie, QStringLiteral("Obsługa zakończona"), sledTakNie(sledPole(dane, "zakonczonoObsluge")));
    QStringList zdarzenia;
    // The walk begins at the first zdarzenie and goes on over its siblings, where white space and
    // other elements may lie in between, hence the second test of the name. The events keep the
    // order of the answer.
    for (const xmlNode* z = sledDziecko(sledDziecko(dane, "zdarzenia"), "zdarzenie"); z; z = z->next)
        if (sledJestElementem(z, "zdarzenie")) {
            const QString linia = sledZdarzenie(z);
            if (!linia.isEmpty())
                zdarzenia << linia;
        }
    if (zdarzenia.isEmpty()) {
        linie << QStringLiteral("Brak zdarzeń.");
    } else {
        linie << QStringLiteral("Zdarzenia:");
        linie << zdarzenia;
    }
    return linie.join(sledCrLf);
}

QString sledOpisStatusu(qint32 status, const QString& numer)
{
    const QString oNumerze = numer.isEmpty() ? QString() : QStringLiteral(" o numerze ") + numer;
    if (status == -1)
        return QStringLiteral("W systemie Poczty Polskiej nie ma przesyłki") + oNumerze + QLatin1Char('.') + sledCrLf
            + QStringLiteral("Poczta podaje tylko przesyłki, które miały jakieś zdarzenie w ostatnich 30 dniach.");
    if (status == -2)
        return QStringLiteral("Poczta Polska uznała numer przesyłki") + (numer.isEmpty() ? QString() : QLatin1Char(' ') + numer)
            + QStringLiteral(" za nieprawidłowy.");
    return sledUsluga + QStringLiteral(" zgłosiła błąd (status %1). Spróbuj później.").arg(status);
}

QString sledUstawienie(const QString& nazwa, const QString& domyslna)
{
    const QString v = RejestrCzytajTekst(KluczSledzeniaPP, nazwa, QString()).trimmed();
    return v.isEmpty() ? domyslna : v;
}

void sledZapisz(const QString& nazwa, const QString& wartosc)
{
    // Clearing the field deletes the value instead of storing the default, so sledUstawienie goes
    // on giving whatever default the program has.
    if (wartosc.trimmed().isEmpty())
        RejestrUsunWartosc(KluczSledzeniaPP, nazwa);
    else
        RejestrZapiszTekst(KluczSledzeniaPP, nazwa, wartosc.trimmed());
}

} // namespace

QString AdresSledzeniaPP() { return sledUstawienie(sledNazwaAdresu, sledDomyslnyAdres); }
QString UzytkownikSledzeniaPP() { return sledUstawienie(sledNazwaUzytkownika, sledDomyslnyUzytkownik); }

QString HasloSledzeniaPP()
{
    const QString stored = RejestrCzytajTekst(KluczSledzeniaPP, sledNazwaHasla, QString());
    if (stored.isEmpty())
        return sledDomyslneHaslo;
    // a value not sealed with this user's key (copied, altered or written in clear) counts as none
    return platform::Secrets::unseal(stored).value_or(sledDomyslneHaslo);
}

void UstawAdresSledzeniaPP(const QString& Adres) { sledZapisz(sledNazwaAdresu, Adres); }
void UstawUzytkownikaSledzeniaPP(const QString& Uzytkownik) { sledZapisz(sledNazwaUzytkownika, Uzytkownik); }

void UstawHasloSledzeniaPP(const QString& Haslo)
{
    // Unlike the address and the user, the password is not trimmed: blanks at its ends, or a
    // password of blanks alone, are kept as typed.
    if (Haslo.isEmpty())
        RejestrUsunWartosc(KluczSledzeniaPP, sledNazwaHasla);
    else
        RejestrZapiszTekst(KluczSledzeniaPP, sledNazwaHasla, platform::Secrets::seal(Haslo));
}

QByteArray ZapytanieSledzeniaPP(const QString& Numer, const QString& Uzytkownik, const QString& Haslo)
{
    // The call of arg with four strings fills the markers in one pass, so a password containing %4
    // stays as it is; chained calls would replace it. toHtmlEscaped turns ampersands, angle
    // brackets and double quotes into entities that XML knows too, so those characters do not
    // break the markup of the envelope.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:sled=\"%1\">"
               "<soapenv:Header><wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
               "oasis-200401-wss-wssecurity-secext-1.0.xsd\"><wsse:UsernameToken><wsse:Username>%2</wsse:Username>"
               "<wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0"
               "#PasswordText\">%3</wsse:Password></wsse:UsernameToken></wsse:Security></soapenv:Header>"
               "<soapenv:Body><sled:sprawdzPrzesylke><sled:numer>%4</sled:numer></sled:sprawdzPrzesylke>"
               "</soapenv:Body></soapenv:Envelope>")
        .arg(QString::fromLatin1(sledNsUslugi), Uzytkownik.toHtmlEscaped(), Haslo.toHtmlEscaped(), Numer.toHtmlEscaped())
        .toUtf8();
}

TSledzenie OdczytajOdpowiedzSledzeniaPP(const QByteArray& Xml)
{
    // Size, emptiness and the XML limits are checked on the raw bytes, before a tree is built. An
    // answer of 1048576 bytes is still read; one byte more is refused, and the text then says 1024
    // KB.
    if (Xml.size() > kSledzenieMaksOdpowiedzi)
        return sledZlaOdpowiedz(QStringLiteral("Odpowiedź jest większa niż dopuszczalne %1 KB.").arg(kSledzenieMaksOdpowiedzi / 1024));
    if (Xml.trimmed().isEmpty())
        return sledZlaOdpowiedz(QStringLiteral("Odpowiedź jest pusta."));
    if (const QString powod = PrzekroczoneGraniceXML(Xml); !powod.isEmpty())
        return sledZlaOdpowiedz(powod);
    std::unique_ptr<xmlDoc, XmlDocFree> doc;
    {
        const TBledyXML bledy;   // the parser's reports stay out of stderr
        // The cast to int loses nothing, as the size was held to kSledzenieMaksOdpowiedzi above.
        // The parse must stay inside this block, since bledy has to live during it and until its
        // Przyczyna is asked.
        doc.reset(xmlReadMemory(Xml.constData(), int(Xml.size()), nullptr, nullptr, SafeXmlParseOptions()));
        if (doc && bledy.Obcieto())
            doc.reset();
        if (!doc)
            return sledZlaOdpowiedz(bledy.Przyczyna().Opis);
    }
    // A SOAP message carries no document type; one with it (and its entities) is not read.
    if (doc->intSubset || doc->extSubset)
        return sledZlaOdpowiedz(QStringLiteral("Odpowiedź zawiera deklarację typu dokumentu."));
    const xmlNode* env = xmlDocGetRootElement(doc.get());
    const bool soap11 = sledJestElementem(env, "Envelope") && qstrcmp(sledNs(env), sledNsSoap11) == 0;
    const bool soap12 = sledJestElementem(env, "Envelope") && qstrcmp(sledNs(env), sledNsSoap12) == 0;
    if (!soap11 && !soap12)
        return sledZlaOdpowiedz();
    const xmlNode* body = sledDziecko(env, "Body");
    const xmlNode* tresc = sledPierwszyElement(body);
    if (!tresc || qstrcmp(sledNs(body), sledNs(env)) != 0)
        return sledZlaOdpowiedz();
    // A fault stands where the response would, so it is recognised first; further down it would be
    // reported as an unknown format. SOAP 1.1 keeps the text in faultstring, SOAP 1.2 in Text
    // under Reason, and the fault code steps in when that text is empty.
    if (sledJestElementem(tresc, "Fault") && qstrcmp(sledNs(tresc), sledNs(env)) == 0) {
        QString powod = soap11 ? sledPole(tresc, "faultstring") : sledPole(sledDziecko(tresc, "Reason"), "Text");
        if (powod.isEmpty())
            powod = soap11 ? sledPole(tresc, "faultcode") : sledPole(sledDziecko(tresc, "Code"), "Value");
        return sledBlad(kSledzenieBladUslugi, sledUsluga + QStringLiteral(" zgłosiła błąd:") + sledCrLf
                                                  + (powod.isEmpty() ? QStringLiteral("(bez opisu)") : powod));
    }
    if (!sledJestElementem(tresc, "sprawdzPrzesylkeResponse") || qstrcmp(sledNs(tresc), sledNsUslugi) != 0)
        return sledZlaOdpowiedz();
    const xmlNode* ret = sledDziecko(tresc, "return");
    bool ok = false;
    // toInt leaves ok false for empty or non-numeric text, so a missing status is not mistaken for
    // 0, which means found.
    const qint32 status = sledPole(ret, "status").toInt(&ok);
    if (!ret || !ok)
        return sledZlaOdpowiedz(QStringLiteral("Brak statusu przesyłki."));
    TSledzenie s;
    s.Status = status;
    if (status >= 0) {
        s.Sukces = true;
        s.Tekst = sledOpisPrzesylki(ret, status);
    } else {
        s.Tekst = sledOpisStatusu(status, sledPole(ret, "numer"));
    }
    return s;
}

bool AdresSledzeniaPPDozwolony(const QString& Adres)
{
    // Strict mode refuses a malformed address, where the default mode would try to mend it. An
    // address with a name before the host, as in user@host, fails the last test.
    const QUrl u(Adres, QUrl::StrictMode);
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty()
           && u.userInfo().isEmpty();
}

TSledzenie SledzPrzesylkePP(const QString& Numer)
{
    // the request carries the account's password: never over a plain connection
    const QString adres = AdresSledzeniaPP();
    // Refused before the request is built. The message shows the address without its user part, so
    // a password typed into it does not appear in the text.
    if (!AdresSledzeniaPPDozwolony(adres))
        return sledBlad(kSledzenieBrakPolaczenia,
                        QStringLiteral("Nie zapytałem usługi śledzenia przesyłek Poczty Polskiej: jej adres musi zaczynać się od https://")
                            + sledCrLf + QUrl(adres).toString(QUrl::RemoveUserInfo));
    InicjujChilkat();
    TChilkatRequest r;
    r.Verb = QStringLiteral("POST");
    r.Url = adres;
    r.ContentType = QStringLiteral("text/xml; charset=utf-8");
    r.Headers << qMakePair(QStringLiteral("SOAPAction"), QStringLiteral("\"urn:sprawdzPrzesylke\""));
    r.Body = ZapytanieSledzeniaPP(Numer, UzytkownikSledzeniaPP(), HasloSledzeniaPP());
    TCurlHttpAnswer a;
    {
        TKursorZajety kursor;
        a = CurlHttp(r, QString(), {});
    }
    if (!a.Answered)
        return sledBlad(kSledzenieBrakPolaczenia, QStringLiteral("Nie udało się zapytać usługi śledzenia przesyłek Poczty Polskiej.")
                                                      + sledCrLf + a.Error);
    // The body is read before the HTTP status is judged, since SOAP services send a fault with an
    // error status such as 500. A fault under 500 keeps its description and -102; a web page under
    // 500 becomes -101 with the HTTP error; the same page under 200 stays -103.
    const TSledzenie s = OdczytajOdpowiedzSledzeniaPP(a.Body);
    if ((a.Status >= 200 && a.Status <= 299) || s.Status == kSledzenieBladUslugi)
        return s;
    // The reason comes from the server, so it is put on one line and cut to 100 characters.
    return sledBlad(kSledzenieBladHTTP, sledUsluga + QStringLiteral(" odpowiedziała błędem HTTP %1%2.")
                                            .arg(a.Status)
                                            .arg(a.Reason.isEmpty() ? QString() : QStringLiteral(" (") + a.Reason.simplified().left(100) + QLatin1Char(')')));
}
