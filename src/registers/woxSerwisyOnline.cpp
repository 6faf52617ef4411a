#include "registers/woxSerwisyOnline.h"

#include "mail/woxChilkat.h"
#include "platform/Secrets.h"
#include "shell/woxRejestr.h"

#include <QThread>

namespace {

const QString serwisyKlucz = QStringLiteral("Software\\WOX\\Serwisy");
const QString serwisyKluczRegon = QStringLiteral("Klucz REGON");

QString serwisyDomyslny(const QString& nazwa)
{
    if (nazwa == SerwisBialaLista)
        return QStringLiteral("https://wl-api.mf.gov.pl");
    if (nazwa == SerwisRegon)
        return QStringLiteral("https://wyszukiwarkaregon.stat.gov.pl/wsBIR/UslugaBIRzewnPubl.svc");
    if (nazwa == SerwisVIES)
        return QStringLiteral("https://ec.europa.eu/taxation_customs/vies/services/checkVatService");
    if (nazwa == SerwisKursy)
        return QStringLiteral("https://api.nbp.pl");
    if (nazwa == SerwisKody)
        return ChilkatMakerSite + QStringLiteral("/kody-pocztowe");
    return QString();
}

QString serwisyAdres(const QString& nazwa)
{
    QString a = RejestrCzytajTekst(serwisyKlucz, nazwa, QString()).trimmed();
    if (a.isEmpty())
        a = serwisyDomyslny(nazwa);
    while (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    return a;
}

} // namespace

QString AdresBialejListy() { return serwisyAdres(SerwisBialaLista); }
QString AdresRegon() { return serwisyAdres(SerwisRegon); }
QString AdresVIES() { return serwisyAdres(SerwisVIES); }
QString AdresKursowWalut() { return serwisyAdres(SerwisKursy); }
QString AdresKodowPocztowych() { return serwisyAdres(SerwisKody); }

void UstawAdresSerwisu(const QString& Nazwa, const QString& Adres)
{
    if (Adres.trimmed().isEmpty())
        RejestrUsunWartosc(serwisyKlucz, Nazwa);
    else
        RejestrZapiszTekst(serwisyKlucz, Nazwa, Adres.trimmed());
}

QString KluczRegon()
{
    const QString stored = RejestrCzytajTekst(serwisyKlucz, serwisyKluczRegon, QString());
    if (stored.isEmpty())
        return QString();
    // A key that is not sealed with this user's key (copied or altered) counts as none.
    return platform::Secrets::unseal(stored).value_or(QString());
}

void UstawKluczRegon(const QString& Klucz)
{
    if (Klucz.trimmed().isEmpty())
        RejestrUsunWartosc(serwisyKlucz, serwisyKluczRegon);
    else
        RejestrZapiszTekst(serwisyKlucz, serwisyKluczRegon, platform::Secrets::seal(Klucz.trimmed()));
}

QString KluczRegonUkryty()
{
    const QString k = KluczRegon();
    if (k.size() <= 4)
        return QString(k.size(), QLatin1Char('*'));
    return QString(k.size() - 4, QLatin1Char('*')) + k.right(4);
}

TKursorZajety::TKursorZajety()
{
    if (ChilkatHooks.BusyCursor)
        ChilkatHooks.BusyCursor(true);
}

TKursorZajety::~TKursorZajety()
{
    if (ChilkatHooks.BusyCursor)
        ChilkatHooks.BusyCursor(false);
}

void PauzaSerwisu(double Sekundy)
{
    const long ms = long(Sekundy * 1000.0 + 0.5);
    if (ms > 0)
        QThread::msleep(ms);
}
