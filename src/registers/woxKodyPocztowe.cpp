#include "registers/woxKodyPocztowe.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "core/woxSystem.h"
#include "registers/woxRegon.h"
#include "registers/woxSerwisyOnline.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString kodyCrLf = QStringLiteral("\r\n");

QString kodyPole(const QString& name, const QString& value)
{
    return name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The program's facts come through the transport's hooks, which the shell fills at start.
QString kodyHak(const std::function<QString()>& hook) { return hook ? hook() : QString(); }

QString kodyInstalacja()
{
    const QDate build = ChilkatHooks.BuildDate ? ChilkatHooks.BuildDate() : QDate(2026, 6, 15);
    QStringList p;
    p << kodyPole(QStringLiteral("id"), kodyHak(ChilkatHooks.WebId))
      << kodyPole(QStringLiteral("app"), kodyHak(ChilkatHooks.ProgId))
      << kodyPole(QStringLiteral("ver"), kodyHak(ChilkatHooks.ProgramVersion))
      << kodyPole(QStringLiteral("yy"), QString::number(build.year()))
      << kodyPole(QStringLiteral("mm"), QString::number(build.month()))
      << kodyPole(QStringLiteral("dd"), QString::number(build.day()))
      << kodyPole(QStringLiteral("windows"), WindowsVersionText(false))
      << kodyPole(QStringLiteral("instalacja"), InstallationID());
    return p.join(QLatin1Char('&'));
}

QString kodyPoczatek()
{
    return kodyPole(QStringLiteral("prog"), kodyHak(ChilkatHooks.ProgramName)) + QLatin1Char('&')
        + kodyPole(QStringLiteral("czas"), FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), Now())) + QStringLiteral("&teryt=tak");
}

struct KodyOdpowiedz {
    QStringList linie;
    QList<QStringList> wyniki;   // result lines split at "|"
};

KodyOdpowiedz kodyRozbierz(const QString& body)
{
    KodyOdpowiedz o;
    QString b = body;
    if (b.startsWith(QChar(0xFEFF)))
        b.remove(0, 1);
    for (const QString& l : b.split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
        o.linie << l;
        if (l.count(QLatin1Char('|')) > 2)
            o.wyniki << l.split(QLatin1Char('|'));
    }
    while (!o.linie.isEmpty() && o.linie.last().isEmpty())
        o.linie.removeLast();
    return o;
}

// County and voivodeship of a TERYT line "code=county/voivodeship".
QPair<QString, QString> kodyTeryt(const KodyOdpowiedz& o, const QString& teryt)
{
    for (const QString& l : o.linie) {
        if (l.count(QLatin1Char('|')) > 2)
            continue;
        const int eq = l.indexOf(QLatin1Char('='));
        if (eq > 0 && l.left(eq).trimmed() == teryt.trimmed()) {
            const QString v = l.mid(eq + 1);
            return {v.section(QLatin1Char('/'), 0, 0).trimmed(), v.section(QLatin1Char('/'), 1).trimmed()};
        }
    }
    return {};
}

// The result line the user takes: the second line for one result, a choice for several.
int kodyWybierz(const KodyOdpowiedz& o, bool bold)
{
    QStringList items;
    for (const QStringList& f : o.wyniki) {
        const auto t = kodyTeryt(o, f.value(1));
        const QString miasto = bold ? QStringLiteral("<b>") + HtmlEscape(f.value(2)) + QStringLiteral("</b>") : f.value(2);
        items << f.value(0) + QStringLiteral(" - ") + miasto + QLatin1Char(' ') + f.value(3) + QStringLiteral(" - ") + t.first
                + QStringLiteral(", ") + t.second;
    }
    if (items.isEmpty())
        return -1;
    return WybierzZRejestru(items, QStringLiteral("Wyników było więcej, wybierz właściwy"), QString());
}

// The row the answer names: the one result, or the one the user picks among several; empty
// when there is none or the user picks nothing.
QStringList kodyWiersz(const KodyOdpowiedz& o, int status, bool wgKodu)
{
    if (status == kpWieleWynikow) {
        const int i = kodyWybierz(o, wgKodu);
        return i >= 0 && i < o.wyniki.size() ? o.wyniki[i] : QStringList();
    }
    return status == kpJedenWynik ? o.linie[1].split(QLatin1Char('|')) : QStringList();
}

} // namespace

namespace {

// The program's own web page: the maker's site and the program's web id.
QString urlProgramu() { return QStringLiteral("https://ruviro.pl/") + kodyHak(ChilkatHooks.WebId); }

} // namespace

QString UserAgentProgramu()
{
    const QString windows = WindowsVersionText(false);
    return JoinScalarValues({QStringLiteral("Mozilla/5.0"), windows.isEmpty() ? QString() : QString(QLatin1Char('(') + windows + QLatin1Char(')')),
                             kodyHak(ChilkatHooks.ProgramName), kodyHak(ChilkatHooks.ProgramVersion), urlProgramu()});
}

QString HostAdresu(const QString& Url)
{
    QString s = Url.toLower();
    if (s.startsWith(QLatin1String("http://")))
        s.remove(0, 7);
    if (s.startsWith(QLatin1String("https://")))
        s.remove(0, 8);
    if (s.startsWith(QLatin1String("www.")))
        s.remove(0, 4);
    s = s.section(QLatin1Char('?'), 0, 0);
    s = s.section(QLatin1Char('/'), 0, 0);
    return s;
}

void WyslijHTTP(const QString& Url, const QString& Dane, const QString& Plik, TServerFileStamp& Wynik, bool PrzezGET)
{
    Wynik = TServerFileStamp();
    TChilkatRequest r;
    r.Verb = PrzezGET ? QStringLiteral("GET") : QStringLiteral("POST");
    r.Url = Url;
    r.FollowRedirects = false;
    r.Headers << qMakePair(QStringLiteral("User-Agent"), UserAgentProgramu());
    if (!Plik.isEmpty() && QFileInfo::exists(Plik)) {
        TKursorZajety kursor;
        QFile f(Plik);
        if (f.open(QIODevice::ReadOnly))
            r.Body = f.readAll();
    } else if (!Dane.isEmpty()) {
        r.Body = Dane.toUtf8();
        r.ContentType = QStringLiteral("application/x-www-form-urlencoded");
    }
    TWoxChilkat::Wykonaj(r, QString(), Wynik);
    Wynik.Ok = Wynik.Status == 200 || Wynik.Status == 202;
    if (Wynik.Tresc.startsWith(QChar(0xFEFF)))
        Wynik.Tresc.remove(0, 1);
    if (Wynik.Status == 0 || (!Wynik.Blad.isEmpty() && Wynik.Status >= 587))
        LogJoin({QStringLiteral("HTTP"), HostAdresu(Url), Wynik.Status, Wynik.Blad});
}

QString ZapytanieWgKodu(const QString& Kod)
{
    return kodyPoczatek() + QLatin1Char('&') + kodyPole(QStringLiteral("szukkod"), Kod) + QStringLiteral("&ignorujwsie=TAK&")
        + kodyInstalacja();
}

QString ZapytanieWgAdresu(const QString& Miasto, const QString& Ulica, const QString& Nr)
{
    return kodyPoczatek() + QLatin1Char('&') + kodyPole(QStringLiteral("miasto"), Miasto) + QLatin1Char('&')
        + kodyPole(QStringLiteral("ulica"), Ulica) + QLatin1Char('&') + kodyPole(QStringLiteral("nr"), Nr) + QLatin1Char('&')
        + kodyInstalacja();
}

void SzukajWgKodu(const QString& Kod, bool PokazBledy, TKodPocztowy& Wynik)
{
    Wynik = TKodPocztowy();
    if (Kod.size() != 6)
        return;
    {
        TKursorZajety kursor;
        WyslijHTTP(AdresKodowPocztowych(), ZapytanieWgKodu(Kod), QString(), Wynik.Odpowiedz);
    }
    const int status = Wynik.Odpowiedz.Status;
    if (status == kpNieZnaleziono) {
        if (PokazBledy)
            MsgErrorAbortJoin({QStringLiteral("Niestety, nie rozpoznano tego kodu pocztowego."), kodyCrLf, Kod, kodyCrLf,
                               Wynik.Odpowiedz.Tresc});
        return;
    }
    const KodyOdpowiedz o = kodyRozbierz(Wynik.Odpowiedz.Tresc);
    if (o.linie.size() < 2) {
        // a service set up but not answering leaves fewer than two lines too: the user leaving
        // the field is told, not left guessing why the town stays empty
        if (PokazBledy)
            MsgErrorAbortJoin({QStringLiteral("Format odpowiedzi z serwera nie jest prawidłowy.")});
        return;
    }
    const QStringList f = kodyWiersz(o, status, true);
    if (f.size() < 3)
        return;
    Wynik.Kod = f.value(0).trimmed();
    Wynik.Teryt = f.value(1).trimmed();
    QString m = f.value(2);
    if (m.startsWith(QLatin1Char('~')))
        m.remove(0, 1);
    Wynik.Miasto = m.section(QLatin1Char('('), 0, 0).trimmed();
    Wynik.Pole4 = f.value(3).trimmed();
    Wynik.Powiat = f.value(4).trimmed();
    Wynik.Wojewodztwo = f.value(5).trimmed();
    Wynik.Znaleziono = true;
}

void SzukajWgAdresu(const QString& Miasto, const QString& Ulica, const QString& Nr, TKodPocztowy& Wynik)
{
    Wynik = TKodPocztowy();
    if (Miasto.trimmed().isEmpty() || Ulica.trimmed().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Trzeba podać nazwę miejscowości oraz ulicy."), QStringLiteral("Zalecamy także podanie numeru domu.")});
    {
        TKursorZajety kursor;
        WyslijHTTP(AdresKodowPocztowych(), ZapytanieWgAdresu(Miasto, Ulica, Nr), QString(), Wynik.Odpowiedz);
    }
    const int status = Wynik.Odpowiedz.Status;
    if (status == kpNieZnaleziono)
        MsgErrorAbortJoin({QStringLiteral("Niestety, nie znaleziono kodu pocztowego dla adresu."), kodyCrLf,
                           QString(Miasto + QStringLiteral(", ") + Ulica + QStringLiteral(", ") + Nr), kodyCrLf, Wynik.Odpowiedz.Tresc});
    const KodyOdpowiedz o = kodyRozbierz(Wynik.Odpowiedz.Tresc);
    if (o.linie.size() < 2)
        MsgErrorAbortJoin({QStringLiteral("Format odpowiedzi z serwera nie jest prawidłowy.")});
    const QStringList f = kodyWiersz(o, status, false);
    if (f.size() < 4)
        return;
    Wynik.Kod = f.value(0).trimmed();
    Wynik.Teryt = f.value(1).trimmed();
    if (f.size() == 4)
        Wynik.Miasto = f.value(2).trimmed();
    else if (f.size() == 5)
        Wynik.Miasto = f.value(3).trimmed().isEmpty() ? f.value(4).trimmed() : f.value(3).trimmed();
    else
        Wynik.Miasto = f.value(4).trimmed();
    const auto t = kodyTeryt(o, Wynik.Teryt);
    Wynik.Powiat = t.first;
    Wynik.Wojewodztwo = t.second;
    Wynik.Znaleziono = true;
}
