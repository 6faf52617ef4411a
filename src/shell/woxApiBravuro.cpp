#include "shell/woxApiBravuro.h"

#include "core/WoxFiles.h"
#include "platform/Folders.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxMD5.h"
#include "core/woxProperties.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "core/woxSystem.h"
#include "platform/Processes.h"
#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxTelemetria.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

TApiBravuroHooks ApiBravuroHooks;

namespace {

const QString apiKluczSerwisow = QStringLiteral("Software\\WOX\\Serwisy");
const QString apiNazwaAdresu = QStringLiteral("Serwis producenta");
const QString apiNazwaKlucza = QStringLiteral("Klucz aktualizacji");
const QString apiAdresDomyslny = QStringLiteral("https://api.ruviro.pl");
const QString apiSciezka = QStringLiteral("/api24/Velto");
const QString apiCrlf = QStringLiteral("\r\n");
// Ed25519 needs the whole file in memory; nothing the maker ships comes near this.
constexpr qint64 apiNajwiekszyInstalator = qint64(1) << 30;

std::unique_ptr<TApiBravuro> apiKlient;

QString apiIdWeb()
{
    const QString id = WoxApplication()->IDprogramu();
    return id.isEmpty() ? QStringLiteral("wox") : id;
}

QString apiIdSerii()
{
    const quint8 nr = WoxApplication()->CurProg();
    for (const TProgramPakietu& p : ProgramyPakietu())
        if (p.Numer == nr && !p.IdSerii.isEmpty())
            return p.IdSerii;
    return apiIdWeb();
}

QString apiZaproszenie()
{
    return JoinValues(QStringLiteral(" "), {QStringLiteral("Przejdź na stronę"), StronaPobieraniaProducenta(),
                                            QStringLiteral(", aby zobaczyć pliki dostępne do pobrania.")});
}

QString apiIleTemu(TDateTime d)
{
    const QString t = ElapsedText(0, d);
    return t.isEmpty() ? QString() : QLatin1Char('(') + t + QLatin1Char(')');
}

void apiKlepsydra(bool on)
{
    if (ApiBravuroHooks.Klepsydra)
        ApiBravuroHooks.Klepsydra(on);
}

// Size, date and time, and how long ago.
QString apiOpisPliku(const QString& plik)
{
    const QFileInfo fi(plik);
    const TDateTime d = QDateTimeToDateTime(fi.lastModified());
    return JoinValues(QStringLiteral(" "), {SizeTextShort(qint32(qMin<qint64>(fi.size(), INT32_MAX))),
                                            DateTimeText(1, d), apiIleTemu(d)});
}

struct ApiKlucz {
    EVP_PKEY* k = nullptr;
    ~ApiKlucz() { EVP_PKEY_free(k); }
};
struct ApiKontekst {
    EVP_MD_CTX* c = EVP_MD_CTX_new();
    ~ApiKontekst() { EVP_MD_CTX_free(c); }
};

bool apiSprawdzPodpis(const QString& plik, const QByteArray& podpis, const QString& kluczPEM, QString& blad)
{
    if (kluczPEM.trimmed().isEmpty()) {
        blad = QStringLiteral("W ustawieniach nie ma klucza do sprawdzania podpisu aktualizacji.");
        return false;
    }
    if (podpis.isEmpty()) {
        blad = QStringLiteral("Serwer nie podał podpisu pliku aktualizacji.");
        return false;
    }
    const QByteArray pem = kluczPEM.trimmed().toLatin1();
    ApiKlucz klucz;
    if (BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()))) {
        klucz.k = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
    }
    if (!klucz.k) {
        ERR_clear_error();
        blad = QStringLiteral("Klucz do sprawdzania podpisu aktualizacji jest nieprawidłowy.");
        return false;
    }
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        blad = QStringLiteral("Nie mogę odczytać pliku aktualizacji.");
        return false;
    }
    ApiKontekst ctx;
    const auto* sig = reinterpret_cast<const unsigned char*>(podpis.constData());
    const int typ = EVP_PKEY_get_base_id(klucz.k);
    bool ok = false;
    if (typ == EVP_PKEY_ED25519 || typ == EVP_PKEY_ED448) {
        if (f.size() > apiNajwiekszyInstalator) {
            blad = QStringLiteral("Plik aktualizacji jest zbyt duży.");
            return false;
        }
        const QByteArray dane = f.readAll();
        ok = ctx.c && f.error() == QFileDevice::NoError
            && EVP_DigestVerifyInit(ctx.c, nullptr, nullptr, nullptr, klucz.k) == 1
            && EVP_DigestVerify(ctx.c, sig, size_t(podpis.size()), reinterpret_cast<const unsigned char*>(dane.constData()),
                                size_t(dane.size()))
                == 1;
    } else {
        ok = ctx.c && EVP_DigestVerifyInit(ctx.c, nullptr, EVP_sha256(), nullptr, klucz.k) == 1;
        while (ok && !f.atEnd()) {
            const QByteArray kawalek = f.read(1 << 20);
            if (kawalek.isEmpty() && f.error() != QFileDevice::NoError)
                ok = false;
            else
                ok = EVP_DigestVerifyUpdate(ctx.c, kawalek.constData(), size_t(kawalek.size())) == 1;
        }
        ok = ok && EVP_DigestVerifyFinal(ctx.c, sig, size_t(podpis.size())) == 1;
    }
    ERR_clear_error();
    if (!ok)
        blad = QStringLiteral("Podpis pliku aktualizacji jest nieprawidłowy.");
    return ok;
}

QUrl apiBaza()
{
    return QUrl(AdresSerwisuProducenta());
}

} // namespace

// ---- settings ----

QString AdresSerwisuProducenta()
{
    QString a = RejestrCzytajTekst(apiKluczSerwisow, apiNazwaAdresu, QString()).trimmed();
    if (a.isEmpty())
        a = apiAdresDomyslny;
    while (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    return a;
}

void UstawAdresSerwisuProducenta(const QString& Adres)
{
    if (Adres.trimmed().isEmpty())
        RejestrUsunWartosc(apiKluczSerwisow, apiNazwaAdresu);
    else
        RejestrZapiszTekst(apiKluczSerwisow, apiNazwaAdresu, Adres.trimmed());
}

QString KluczAktualizacji()
{
    return RejestrCzytajTekst(apiKluczSerwisow, apiNazwaKlucza, QString());
}

void UstawKluczAktualizacji(const QString& KluczPEM)
{
    if (KluczPEM.trimmed().isEmpty())
        RejestrUsunWartosc(apiKluczSerwisow, apiNazwaKlucza);
    else
        RejestrZapiszTekst(apiKluczSerwisow, apiNazwaKlucza, KluczPEM.trimmed());
}

QString StronaPobieraniaProducenta()
{
    return ChilkatMakerSite;
}

bool WersjeBetaWlaczone()
{
    return TekstNaBool(RejestrCzytajTekst(KluczWOX, QStringLiteral("PobierajWersjeBeta"), QString()).trimmed());
}

bool RaportUzyciaWlaczony()
{
    const QString t = RejestrCzytajTekst(KluczWOX, QStringLiteral("RaportUzycia"), QString()).trimmed();
    return t.isEmpty() || TekstNaBool(t);
}

void UstawRaportUzycia(bool Wlaczony)
{
    RejestrZapiszTekst(KluczWOX, QStringLiteral("RaportUzycia"), Wlaczony ? QStringLiteral("1") : QStringLiteral("0"));
}

QString OpisRaportuUzycia()
{
    return QStringLiteral("czas pracy programu, numer wersji, identyfikator programu, wersja systemu, identyfikator instalacji "
                          "(skrót z nazwy komputera, nazwy użytkownika i numeru seryjnego dysku), liczba otwarć każdego okna, "
                          "liczba i rozmiar plików baz danych w użyciu");
}

bool AdresSerwisuDozwolony(const QString& Url)
{
    const QUrl baza = apiBaza();
    const QUrl u(Url);
    if (!baza.isValid() || !u.isValid() || baza.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || baza.host().isEmpty())
        return false;
    return u.host().compare(baza.host(), Qt::CaseInsensitive) == 0 && u.port(443) == baza.port(443)
        && u.userInfo().isEmpty();
}

// ---- the answer ----

QString OpisAktualizacji(const TWersjaAktualizacji& Wersja, bool Szczegoly)
{
    QString t = JoinValues(QStringLiteral(" "),
                           {QStringLiteral("wersja"), Wersja.Numer, QStringLiteral("z"), DateTimeText(0, Wersja.Data),
                            apiIleTemu(Wersja.Data), QStringLiteral(" · "), QStringLiteral("rozmiar:"),
                            SizeTextShort(qint32(Wersja.Rozmiar))});
    if (Szczegoly) {
        if (!Wersja.Zmiany.trimmed().isEmpty())
            t += apiCrlf + QStringLiteral("Co zmieniliśmy?") + apiCrlf + Wersja.Zmiany.trimmed();
        if (!Wersja.Uwagi.trimmed().isEmpty())
            t += apiCrlf + QStringLiteral("WAŻNE:") + apiCrlf + Wersja.Uwagi.trimmed();
    }
    return t;
}

void CzytajOdpowiedzAktualizacji(const QString& Tresc, TAktualizacja& Aktualizacja)
{
    TWoxStrings linie;
    for (QString l : QString(Tresc).split(QLatin1Char('\n'))) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.contains(QLatin1Char('=')))
            linie.Add(l);
    }
    Aktualizacja.Jest = linie.Value(QStringLiteral("jest")).trimmed() == QLatin1String("TAK");
    Aktualizacja.Adres = linie.Value(QStringLiteral("uri")).trimmed();
    Aktualizacja.Podpis = QByteArray::fromBase64(linie.Value(QStringLiteral("podpis")).trimmed().toLatin1());
    TWersjaAktualizacji& w = Aktualizacja.Wersja;
    w.Beta = ValueAsInteger(linie, QStringLiteral("beta"));
    w.Normalna = ValueAsInteger(linie, QStringLiteral("norm"));
    w.Numer = ValueAsInteger(linie, QStringLiteral("numer"));
    w.Zmiany = linie.Value(QStringLiteral("info"));
    w.Uwagi = linie.Value(QStringLiteral("uwagi"));
    w.DataTekst = linie.Value(QStringLiteral("data"));
    w.ISOTekst = linie.Value(QStringLiteral("iso")).trimmed();
    w.Data = ISOToDateTime(w.ISOTekst);
    w.Rozmiar = ValueAsInteger(linie, QStringLiteral("size"));
}

// ---- the download ----

void PobierzAktualizacje(TAktualizacja& Aktualizacja)
{
    Aktualizacja.Pobrano = false;
    if (Aktualizacja.Plik.isEmpty() || Aktualizacja.Adres.isEmpty())
        return;
    if (!AdresSerwisuDozwolony(Aktualizacja.Adres)) {
        Aktualizacja.Blad = QStringLiteral("Adres pobierania nie należy do serwera producenta (wymagane HTTPS).");
        LogJoin({QStringLiteral("Odrzucony adres aktualizacji:"), QUrl(Aktualizacja.Adres).toString(QUrl::RemoveUserInfo)});
        return;
    }
    if (QFileInfo::exists(Aktualizacja.Plik))
        QFile::remove(Aktualizacja.Plik);
    apiKlepsydra(true);
    TServerFileStamp odp;
    try {
        TWoxChilkat::WyslijGET(Aktualizacja.Adres, Aktualizacja.Plik, 0, nullptr, odp);
    } catch (...) {
        apiKlepsydra(false);
        throw;
    }
    Aktualizacja.Pobrano = odp.Ok && QFileInfo::exists(Aktualizacja.Plik);
    if (!Aktualizacja.Pobrano)
        Aktualizacja.Blad = odp.Blad.isEmpty() ? odp.Opis : odp.Blad;
    apiKlepsydra(false);
}

bool PodpisPlikuPoprawny(const QString& Plik, const QByteArray& Podpis, const QString& KluczPEM, QString* Blad)
{
    QString b;
    const bool ok = apiSprawdzPodpis(Plik, Podpis, KluczPEM, b);
    if (Blad)
        *Blad = b;
    return ok;
}

// ---- the client ----

QString TApiBravuro::FolderProgramu() const
{
    QString f = folder_.isEmpty() ? WoxApplication()->FolderProgramu() : folder_;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString TApiBravuro::FolderPobierania() const
{
    QString f = CommonDataFolder();
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    f += QStringLiteral("aktualizacje/");
    platform::Folders::ensure(f);
    return f;
}

QString TApiBravuro::urlSerwisu(const QString& Koncowka) const
{
    return AdresSerwisuProducenta() + apiSciezka + QLatin1Char('/') + apiIdWeb() + QLatin1Char('/')
        + QString::number(NumerKompilacji) + QLatin1Char('/') + Koncowka;
}

QString TApiBravuro::GetUrlAktualizacji() const
{
    return urlSerwisu(QStringLiteral("aktualizacja")) + (WersjeBetaWlaczone() ? QStringLiteral("/beta") : QString());
}

QString TApiBravuro::GetUrlTelemetrii() const
{
    return urlSerwisu(QStringLiteral("telemetria2/") + MD5Tekstu(InstallationID()).left(12).toLower());
}

void TApiBravuro::SprawdzAktualizacje(int Tryb, TAktualizacja& Aktualizacja)
{
    Aktualizacja = TAktualizacja();
    const bool zMenu = Tryb == 1;
    if (czeka_.Czeka) {
        if (zMenu)
            MsgInfoJoin({QStringLiteral("Aktualizacja została pobrana i czeka na zainstalowanie."), apiCrlf,
                         QStringLiteral("Zamknij program, aby uruchomić instalator.")});
        return;
    }
    const QString url = GetUrlAktualizacji();
    // the service is asked only over HTTPS on its configured host
    if (!AdresSerwisuDozwolony(url)) {
        LogJoin({QStringLiteral("Sprawdzanie aktualizacji pominięte: adres serwisu producenta musi zaczynać się od https://")});
        if (zMenu)
            MsgInfoJoin({QStringLiteral("Nie sprawdziłem aktualizacji: adres serwisu producenta musi zaczynać się od https://"),
                         apiCrlf, apiZaproszenie()});
        return;
    }
    TWoxChilkat::WyslijPOST(url, nullptr, 0, nullptr, Aktualizacja.Odpowiedz);
    if (Aktualizacja.Odpowiedz.Status != StatusAktualizacji) {
        // asked from the menu, the user waits for an answer: a silent failure looks like "no update"
        if (zMenu) {
            const TServerFileStamp& o = Aktualizacja.Odpowiedz;
            const QString powod = !o.Blad.isEmpty() ? o.Blad
                                  : o.Status != 0 ? QStringLiteral("serwer odpowiedział kodem ") + QString::number(o.Status)
                                                  : QStringLiteral("brak odpowiedzi serwera");
            MsgInfoJoin({QStringLiteral("Nie udało się sprawdzić dostępności aktualizacji."), apiCrlf, powod, apiCrlf,
                         apiZaproszenie()});
        }
        return;
    }
    CzytajOdpowiedzAktualizacji(Aktualizacja.Odpowiedz.Tresc, Aktualizacja);
    const TWersjaAktualizacji& w = Aktualizacja.Wersja;
    if (w.Rozmiar == 0 || w.Data == 0) {
        if (zMenu)
            MsgInfoJoin({QStringLiteral("Nie otrzymałem danych o aktualizacji z serwera."), apiCrlf, apiZaproszenie()});
        return;
    }
    if (Aktualizacja.Jest && w.Numer > NumerKompilacji) {
        const TDateTime zbudowano = WoxApplication()->DataWersjiProgramu();
        const QString teraz = JoinValues(QStringLiteral(" "), {QStringLiteral("Teraz masz program w wersji"), NumerKompilacji,
                                                               QStringLiteral("z"), DateTimeText(0, zbudowano),
                                                               apiIleTemu(zbudowano)})
            + QLatin1Char('.');
        WoxValues pytanie;
        if (!zMenu)
            pytanie << QStringLiteral("Może najpierw pobierzemy aktualizację?") << apiCrlf;
        pytanie << teraz << apiCrlf << QStringLiteral("Aktualizacja dostępna do pobrania:") << OpisAktualizacji(w, true)
                << QStringLiteral("\r\n\r\n")
                << QStringLiteral("Naciśnij TAK, aby pobrać tę aktualizację. Aktualizacja nie wpływa na dane zapisane w "
                                  "programie.");
        const bool tak = MsgAskJoin(pytanie);
        if (tak)
            pobierzIPrzygotuj(Tryb, Aktualizacja);
        return;
    }
    if (!zMenu)
        return;
    WoxValues m{QStringLiteral("Dla Twojej wersji programu nie ma jeszcze aktualizacji."), apiCrlf};
    if (Aktualizacja.Jest)
        m << QStringLiteral("Dostępna wersja:") << OpisAktualizacji(w, false);
    else
        m << QStringLiteral("Brak informacji o aktualizacji.");
    if (!WersjeBetaWlaczone()) {
        m << apiCrlf << QStringLiteral("Możesz włączyć aktualizowanie programu z kanału BETA w ustawieniach aplikacji.");
        if (w.Beta > NumerKompilacji)
            m << QStringLiteral("Dostępna jest wersja") << w.Beta << QStringLiteral("w kanale BETA.");
    }
    m << apiCrlf << apiZaproszenie();
    MsgInfoJoin(m);
}

void TApiBravuro::pobierzIPrzygotuj(int Tryb, TAktualizacja& Aktualizacja)
{
    // nothing downloaded could ever run without the key that checks it
    if (KluczAktualizacji().trimmed().isEmpty()) {
        MsgInfoJoin({QStringLiteral("Nie mogę pobrać aktualizacji: w ustawieniach nie ma klucza do sprawdzania jej podpisu."),
                     apiCrlf, apiZaproszenie()});
        return;
    }
    Aktualizacja.Plik = FolderPobierania() + QStringLiteral("aktualizacja.exe");
    if (QFileInfo::exists(Aktualizacja.Plik) && !QFile::remove(Aktualizacja.Plik)) {
        MsgInfoJoin({QStringLiteral("Nie mogę usunąć pliku poprzedniej aktualizacji."),
                     QStringLiteral("Być może plik jest w użyciu albo jest zabezpieczony przed zapisem."),
                     QStringLiteral("Musisz usunąć go ręcznie, aby pobrać aktualizację."), apiCrlf, Aktualizacja.Plik});
        return;
    }
    PokazStatusJoin({QStringLiteral("Poczekaj na pobranie aktualizacji... To trochę potrwa."),
                     SizeTextShort(qint32(Aktualizacja.Wersja.Rozmiar))});
    PobierzAktualizacje(Aktualizacja);
    PokazStatus(QString());
    if (!Aktualizacja.Pobrano) {
        MsgInfoJoin({QStringLiteral("Nie udało się pobrać aktualizacji. Możesz pobrać plik bezpośrednio z serwera."), apiCrlf,
                     QStringLiteral("Serwer pobierania:"), QUrl(Aktualizacja.Adres).host(), apiCrlf, Aktualizacja.Blad, apiCrlf,
                     QStringLiteral("Jeśli problem będzie się powtarzał, zadzwoń do naszego BOK.")});
        return;
    }
    // a file whose signature does not verify is removed and never started
    QString blad;
    if (!apiSprawdzPodpis(Aktualizacja.Plik, Aktualizacja.Podpis, KluczAktualizacji(), blad)) {
        QFile::remove(Aktualizacja.Plik);
        Aktualizacja.Pobrano = false;
        Aktualizacja.Blad = blad;
        LogJoin({QStringLiteral("Aktualizacja odrzucona:"), blad});
        MsgInfoJoin({QStringLiteral("Pobrany plik aktualizacji nie przeszedł sprawdzenia podpisu i został usunięty."), apiCrlf,
                     blad, apiCrlf, QStringLiteral("Jeśli problem będzie się powtarzał, zadzwoń do naszego BOK.")});
        return;
    }
    MsgInfoJoin({QStringLiteral("Pobrałem aktualizację."), apiCrlf, apiOpisPliku(Aktualizacja.Plik), apiCrlf,
                 QStringLiteral("Teraz zamknę program. Aktualizacja uruchomi się automatycznie.")});
    czeka_.Czeka = true;
    czeka_.Instalator = Aktualizacja.Plik;
    czeka_.Podpis = Aktualizacja.Podpis;
    czeka_.Parametry = {QStringLiteral("-d") + FolderProgramu(), QStringLiteral("-sp") + apiIdWeb(),
                        QStringLiteral("/Aktualizacja")};
    try {
        if (ApiBravuroHooks.ZamknijProfileKSEF)
            ApiBravuroHooks.ZamknijProfileKSEF();
    } catch (...) {
    }
    // at start there is no window yet: the program body starts the installer itself
    if (Tryb == 1 && ApiBravuroHooks.ZamknijAplikacje)
        ApiBravuroHooks.ZamknijAplikacje();
}

bool TApiBravuro::UruchomInstalator()
{
    if (!czeka_.Czeka || !QFileInfo::exists(czeka_.Instalator))
        return false;
    czeka_.Czeka = false;
    // the file lay in a writable folder since the download: check it again
    QString blad;
    if (!apiSprawdzPodpis(czeka_.Instalator, czeka_.Podpis, KluczAktualizacji(), blad)) {
        LogJoin({QStringLiteral("Instalator nie uruchomiony:"), blad});
        return false;
    }
    QFile::setPermissions(czeka_.Instalator, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList argumenty = czeka_.Parametry;
    argumenty << QStringLiteral("/SP-") << QStringLiteral("/DIR=") + FolderProgramu()
              << QStringLiteral("/COMPONENTS=") + apiIdSerii();
    QString bladStartu;
    const bool ok = platform::startDetached(QFileInfo(czeka_.Instalator).absoluteFilePath(), argumenty, &bladStartu);
    if (!ok)
        LogJoin({QStringLiteral("Instalator nie uruchomiony:"), bladStartu});
    return ok;
}

void TApiBravuro::WyslijTelemetrie(TServerFileStamp& Odpowiedz)
{
    Odpowiedz = TServerFileStamp();
    // switched off: nothing is gathered and nothing leaves the computer, not even the address
    // made from the installation's identifier
    if (!RaportUzyciaWlaczony())
        return;
    Odpowiedz.Url = GetUrlTelemetrii();
    if (!AdresSerwisuDozwolony(Odpowiedz.Url))
        return;
    QString json;
    {
        TTelemetria t;
        TWoxChilkat::ObiektDoJSON(&t, 4, json);
    }
    TServerFileStamp odp;
    TWoxChilkat::WyslijJSON(Odpowiedz.Url, json, 5, nullptr, odp);
    Odpowiedz = odp;
}

TApiBravuro& ApiBravuro()
{
    if (!apiKlient)
        apiKlient = std::make_unique<TApiBravuro>();
    return *apiKlient;
}

void ZwolnijApiBravuro()
{
    apiKlient.reset();
}
