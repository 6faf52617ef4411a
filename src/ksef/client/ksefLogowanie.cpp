/*
 * Logs in to KSeF with a certificate as a chain of steps over shared members: the challenge gives
 * the request, the request is signed into TekstPodpisany, the signed text is exchanged for an
 * authentication token, and that token for the access and refresh tokens stored in the profile.
 * Each step reads what the one before left in the object, so their order is fixed. Etap and Postep
 * work out the window's state from the same members; there is no separate step counter to keep in
 * line.
 */
#include "ksef/client/ksefLogowanie.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "ksef/client/ksefXades.h"
#include "platform/Registry.h"
#include "mail/woxChilkat.h"
#include "registers/algoKSEF.h"

#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

const QString logCrlf = QStringLiteral("\r\n");

// The '=' belongs to the prefix, so the path "accessToken/token" cannot match a longer name that
// starts the same way. The first match wins, and a path that is absent gives an empty string,
// which the callers test for.
QString logWartosc(const QStringList& linie, const QString& sciezka)
{
    const QString p = sciezka + QLatin1Char('=');
    for (const QString& l : linie)
        if (l.startsWith(p))
            return l.mid(p.size());
    return QString();
}

// The answer as path=value lines, read from the answer itself: the call log keeps token members
// masked, so the tokens can only come from what KSeF sent.
bool logLinie(const QByteArray& tresc, QStringList& linie)
{
    linie.clear();
    TWynikJSON w;
    TWoxChilkat::ParsujJSON(QString::fromUtf8(tresc), w);
    if (!w.Ok || !w.Lista)
        return false;
    for (int i = 0; i < w.Lista->Count(); ++i)
        linie << w.Lista->Strings(i);
    return true;
}

// The information box of a call that failed or answered in a form we cannot read.
void logOpisWpisu(const QString& naglowek, TNawigacjaKSEF* n)
{
    // Without a call record there is no body or status to show, so the heading stands alone.
    if (!n) {
        MsgInfoJoin({naglowek});
        return;
    }
    MsgInfoJoin({naglowek, logCrlf, n->ansiBODY(), logCrlf, n->httpStatus(), n->StatusOpis(), logCrlf, n->statusText()});
}

} // namespace

TLogowanieCertyfikatemKSEF::TLogowanieCertyfikatemKSEF(TProfilKSEF& Profil, int Srodowisko, const QString& Haslo, bool TylkoTenIP)
    : TylkoTenIP(TylkoTenIP), Profil(Profil), Srodowisko(Srodowisko), haslo_(Haslo)
{
    // The default pause blocks the calling thread. The function may be replaced or cleared, as
    // Wyslij tests it before the call.
    Czekaj = [](int ms) { QThread::msleep(ulong(ms)); };
}

TLogowanieCertyfikatemKSEF::~TLogowanieCertyfikatemKSEF()
{
    // The password lives only as long as the attempt.
    haslo_.fill(QLatin1Char('\0'));
}

void TLogowanieCertyfikatemKSEF::PobierzWyzwanie()
{
    TGotoKSEF::PobierzWyzwanie(Srodowisko, Wyzwanie);
    if (!Wyzwanie.Sukces || !PoprawnyNumerRef(Wyzwanie.Challenge)) {
        // Sukces is cleared also when the call itself went well but the challenge number is
        // malformed, because Przygotowane relies on this flag.
        Wyzwanie.Sukces = false;
        MsgErrorAbortJoin({QStringLiteral("Jest problem techniczny z przygotowaniem wyzwania autoryzacyjnego."), logCrlf,
                           Wyzwanie.Challenge, Wyzwanie.TimestampTekst, Wyzwanie.ClientIp,
                           Wyzwanie.Powod.isEmpty() ? QString() : logCrlf, Wyzwanie.Powod});
    }
    WygenerujZadanie();
}

void TLogowanieCertyfikatemKSEF::WygenerujZadanie()
{
    // The request carries the number of this one challenge, so a new challenge needs a new
    // request; that is why PobierzWyzwanie ends by calling this method.
    Zadanie = TGotoKSEF::PrzygotujAuthTokenRequest(Profil.NIP(), Wyzwanie.Challenge, TylkoTenIP, {Wyzwanie.ClientIp});
    if (Zadanie.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę przygotować logowania."), logCrlf, QStringLiteral("Nie ma prawidłowego żądania."), logCrlf,
                           Profil.NIP(), Wyzwanie.Challenge});
}

bool TLogowanieCertyfikatemKSEF::Podpisz()
{
    if (Zadanie.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie ma tekstu żądania.")});
    const QString cert = Profil.PlikCertyfikatu(Srodowisko, false);
    const QString klucz = Profil.PlikKlucza(Srodowisko, false);
    // The certificate and the key are loaded and checked before anything is signed.
    TwoxCertOK c;
    try {
        TsgcX509Certificate x = TsgcX509Certificate::FromFile(cert);
        // The loaded certificate serves only this check of its key usage; PodpiszXAdES gets the
        // file paths and the password, not this object.
        if (!x.DigitalSignature) {
            MsgInfoJoin({QStringLiteral("Certyfikat nie nadaje się do podpisu żądania.")});
            return false;
        }
    } catch (const Exception& e) {
        MsgInfoJoin({QStringLiteral("Błąd podczas ładowania certyfikatu."), logCrlf, e.Message()});
        return false;
    }
    try {
        TekstPodpisany = PodpiszXAdES(Zadanie, cert, klucz, haslo_);
    } catch (const Exception& e) {
        // The heading is chosen by words in the exception's text, with case respected: "klucza" or
        // "Klucz" means a loading failure, anything else a signing failure. Rewording those
        // messages in the signing code would change the heading shown here.
        const bool klucza = e.Message().contains(QStringLiteral("klucza")) || e.Message().contains(QStringLiteral("Klucz"));
        MsgInfoJoin({klucza ? QStringLiteral("Błąd podczas ładowania certyfikatu.") : QStringLiteral("Błąd podczas podpisywania."), logCrlf,
                     e.Message()});
        return false;
    }
    // A true result means that the text was signed, not that the local check passed; the outcome
    // of the check stays in Weryfikacja, where Etap reads it.
    SprawdzPodpis();
    return true;
}

void TLogowanieCertyfikatemKSEF::SprawdzPodpis()
{
    if (TekstPodpisany.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie ma podpisanego żądania autoryzacyjnego.")});
    Weryfikacja = TsgcX509CertificateHelper::SprawdzPodpis(TekstPodpisany);
}

QString TLogowanieCertyfikatemKSEF::OpisWeryfikacji() const
{
    return JoinScalarValues({Weryfikacja.OK ? QStringLiteral("Podpis zweryfikowany.") : QString(), Weryfikacja.OpisOK, logCrlf,
                             Weryfikacja.Szczegoly, logCrlf, Weryfikacja.Raport, logCrlf, Weryfikacja.Blad});
}

bool TLogowanieCertyfikatemKSEF::Wyslij()
{
    if (!MsgAskJoin({QStringLiteral("Czy użyć podpisanego żądania do zalogowania się do"), TProfilKSEF::OpisSrodowiska(Srodowisko),
                     QStringLiteral("KSEF?"), logCrlf, QStringLiteral("Podpisane żądanie może zostać wykorzystane tylko raz."), logCrlf,
                     QStringLiteral("Zalogowanie może potrwać chwilę. Nic nie rób w tym czasie, cierpliwie poczekaj.")}))
        return false;
    TKSEFApiPars pars;
    TNawigacjaKSEF::WyczyscParametry(pars);
    pars.postReq = TekstPodpisany;
    TGoToKsefResult r;
    TGotoKSEF::WykonajPOST(Srodowisko, tkAuthPodpisXades, r, 0, pars, &Profil);
    // Only the exact status expected for this operation counts as sent; a null call record counts
    // as not sent.
    Wyslane = r.Nawigacja && r.Nawigacja->httpStatus() == TNawigacjaKSEF::OczekiwanyStatus(tkAuthPodpisXades);
    if (!Wyslane) {
        logOpisWpisu(QStringLiteral("Wystąpiły błędy."), r.Nawigacja);
        return false;
    }
    QStringList linie;
    // Wyslane is already true here: an answer that cannot be parsed still leaves the request
    // marked as sent, but no number or token is taken from it.
    if (!logLinie(r.OdpowiedzAnsi, linie)) {
        logOpisWpisu(QStringLiteral("Zapytanie się udało, ale coś jest nie tak."), r.Nawigacja);
        return false;
    }
    NumerZalogowania = logWartosc(linie, QStringLiteral("referenceNumber"));
    TokenAutoryzacji = logWartosc(linie, QStringLiteral("authenticationToken/token"));
    // The expected answer means accepted, not finished, so the redeem is held back for half a
    // second.
    if (Czekaj)
        Czekaj(500);
    // The result is not passed on: true from Wyslij says that the send was accepted and its answer
    // read, while Zapisane says whether the login was stored.
    PobierzTokeny();
    return true;
}

bool TLogowanieCertyfikatemKSEF::PobierzTokeny()
{
    if (TokenAutoryzacji.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Brak tokenów!")});
    TKSEFApiPars pars;
    TNawigacjaKSEF::WyczyscParametry(pars);
    // The authentication token from the send authorises this call; the new access token is what
    // the call brings back.
    pars.tokenAuth = TokenAutoryzacji;
    TGoToKsefResult r;
    TGotoKSEF::WykonajPOST(Srodowisko, tkAuthTokenRedeem, r, 0, pars, &Profil);
    if (!r.Sukces) {
        logOpisWpisu(QStringLiteral("Wystąpiły błędy."), r.Nawigacja);
        return false;
    }
    QStringList linie;
    if (!logLinie(r.OdpowiedzAnsi, linie)) {
        logOpisWpisu(QStringLiteral("Zapytanie się udało, ale coś jest nie tak."), r.Nawigacja);
        return false;
    }
    DostepToken = logWartosc(linie, QStringLiteral("accessToken/token"));
    // Both ends of validity are turned into local time because they are compared with Now() below;
    // a 0 is treated there as a date not given.
    DostepDo = ISOToLocal(logWartosc(linie, QStringLiteral("accessToken/validUntil")));
    OdswiezToken = logWartosc(linie, QStringLiteral("refreshToken/token"));
    OdswiezDo = ISOToLocal(logWartosc(linie, QStringLiteral("refreshToken/validUntil")));
    // Tokens already over are no login: nothing is stored, and the box says which clock is wrong.
    const QString powod = PowodNiewaznychTokenow(Now());
    if (!powod.isEmpty()) {
        MsgErrorJoin({QStringLiteral("Nie udało się zalogować: KSEF nie wydał ważnego dostępu."), logCrlf, powod, logCrlf,
                      QStringLiteral("Nic nie zostało zapisane."), logCrlf, NumerZalogowania});
        return false;
    }

    TStatusPolaczeniaProfiluKSEF s;
    s.acc = DostepToken;
    s.accDo = DostepDo;
    // The clock is read once and refGen copies it, so both tokens carry the same moment of issue.
    s.accGen = Now();
    s.ref = OdswiezToken;
    s.refDo = OdswiezDo;
    s.refGen = s.accGen;
    s.refNumber = NumerZalogowania;
    // The flag follows the write, so an exception while storing leaves Zapisane false and stage 4
    // not done.
    Profil.ZapiszZalogowanie(Srodowisko, Wyzwanie.Challenge, Wyzwanie.ClientIp, s);
    Zapisane = true;
    MsgInfoJoin({QStringLiteral("Udało się. Jesteś zalogowany!"), logCrlf, QStringLiteral("zalogowany do:"),
                 FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), OdswiezDo), logCrlf, QStringLiteral("dostęp do:"),
                 FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), DostepDo), logCrlf, QStringLiteral("adres IP:"), Wyzwanie.ClientIp,
                 logCrlf, NumerZalogowania});
    return true;
}

// The checks go from missing tokens, through missing dates, to expiry, so the later ones can rely
// on real values. Both tokens must end strictly after Teraz: at 12:00, an access token until 12:15
// with a refresh token until 12:00 is refused.
QString TLogowanieCertyfikatemKSEF::PowodNiewaznychTokenow(TDateTime Teraz) const
{
    const QString f = QStringLiteral("dd-mm-yyyy hh:nn:ss");
    if (DostepToken.isEmpty() || OdswiezToken.isEmpty())
        return QStringLiteral("Odpowiedź nie zawiera tokenów dostępu i odświeżania.");
    if (DostepDo == 0 || OdswiezDo == 0)
        return QStringLiteral("Odpowiedź nie podaje, do kiedy tokeny są ważne.");
    if (DostepDo > Teraz && OdswiezDo > Teraz)
        return QString();
    // The challenge's time is KSeF's clock: far from ours, our clock is the one that is off.
    const double roznicaMin = Wyzwanie.Timestamp != 0 && Wyzwanie.CzasKomputera != 0
                                  ? (Wyzwanie.CzasKomputera - Wyzwanie.Timestamp) * 1440.0
                                  : 0;
    // TDateTime counts days, so a difference times 1440 is in minutes: 12:20 here against 12:00 at
    // KSeF gives 20, positive when this computer is ahead. If either time is unknown the
    // difference is 0 and the clock is not blamed. The text names whichever token ends first.
    WoxValues v{QStringLiteral("Dostęp jest ważny do"), QString(FormatDatePL(f, std::min(DostepDo, OdswiezDo)) + QLatin1Char(',')),
                QStringLiteral("a ten komputer ma już"), QString(FormatDatePL(f, Teraz) + QLatin1Char('.')), logCrlf};
    // The limit works in both directions and is strict: exactly 5 minutes still counts as agreeing
    // clocks, and 20 minutes either way prints as 20.
    if (std::fabs(roznicaMin) > 5)
        v << QStringLiteral("Zegar tego komputera różni się od zegara KSEF o") << qint64(std::llround(std::fabs(roznicaMin)))
          << QStringLiteral("min.: KSEF podał czas wyzwania") << QString(FormatDatePL(f, Wyzwanie.Timestamp) + QLatin1Char(','))
          << QStringLiteral("a ten komputer miał wtedy") << QString(FormatDatePL(f, Wyzwanie.CzasKomputera) + QLatin1Char('.'))
          << QStringLiteral("Ustaw właściwą datę i godzinę tego komputera i zaloguj się ponownie.");
    else
        v << QStringLiteral("Zegary tego komputera i KSEF się zgadzają, więc odpowiedź KSEF jest nieaktualna. Zaloguj się ponownie.");
    return JoinScalarValues(v);
}

// A number outside 1 to 4 returns all three flags false. Aktywny has meaning only together with
// Widoczny: stage 2 reports itself enabled even before a request exists, when it is still hidden.
TLogowanieCertyfikatemKSEF::TEtap TLogowanieCertyfikatemKSEF::Etap(int Numer) const
{
    TEtap e;
    const bool p = Przygotowane();
    switch (Numer) {
    case 1:
        e.Widoczny = true;
        e.Aktywny = !p;
        e.Gotowy = p;
        break;
    case 2:
        e.Widoczny = p;
        e.Aktywny = !Podpisane();
        e.Gotowy = Podpisane();
        break;
    case 3:
        e.Widoczny = p && Podpisane();
        e.Aktywny = Podpisane();
        // Being sent is not enough: the local check must have passed as well, otherwise stage 3
        // stays open and stage 4 hidden.
        e.Gotowy = Zweryfikowane() && Wyslane;
        break;
    case 4:
        e.Widoczny = p && Podpisane() && Zweryfikowane() && Wyslane;
        e.Aktywny = Wyslane;
        e.Gotowy = Zapisane;
        break;
    default: break;
    }
    return e;
}

// The stages are tested from the last back to the first and the first one done decides. A request
// signed and sent whose local check failed gives 60, since stage 3 is not done; once the tokens
// are stored the answer is 100 whatever the check said.
int TLogowanieCertyfikatemKSEF::Postep() const
{
    if (Zapisane)
        return 100;
    if (Etap(3).Gotowy)
        return 80;
    if (Etap(2).Gotowy)
        return 60;
    if (Etap(1).Gotowy)
        return 40;
    return 0;
}
