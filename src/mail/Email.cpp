/*
 * Keeps the user's mail accounts as objects over the registry: each account is a subkey named by
 * its address, and its fields are values of that subkey. Konta reads every subkey once into a
 * shared list, and ZnajdzKonto searches that list. The property setters end in Changed, which
 * writes the whole account through Zapisz unless it is being loaded, has been deleted or is a
 * working copy. The password is held only enciphered, together with the key that opens it, and is
 * deciphered at each reading. Which account the current identity uses is kept apart, in the
 * settings option OpcjaKontoMaila.
 */
#include "mail/Email.h"

#include "core/Ustawienia.h"
#include "core/woxCrypt.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxObjectList.h"
#include "core/woxReg.h"
#include "core/woxSimpleReg.h"
#include "mail/woxChilkat.h"

#include <QRegularExpression>

// Properties with a setter save the account through Changed, with two exceptions: SetEmail only
// renames an account not yet saved, and SetAktywneWybrane writes the settings option instead of
// the account's key.
WOX_DEFINE_CLASS(TKontoPocztowe,
    WOX_PROP(Email, Email, SetEmail),
    WOX_PROP(Nazwa, Nazwa, SetNazwa),
    WOX_PROP(Nadawca, Nadawca, SetNadawca),
    WOX_PROP(ReplyTo, ReplyTo, SetReplyTo),
    WOX_PROP(Podpis, Podpis, SetPodpis),
    WOX_PROP(DodajPodpis, DodajPodpis, SetDodajPodpis),
    WOX_PROP_RO(Domena, Domena),
    WOX_PROP_RO(OpisTLS, OpisTLS),
    WOX_PROP_RO(Szczegoly, Szczegoly),
    WOX_PROP_RO(ZgodnyUzytkownik, ZgodnyUzytkownik),
    WOX_PROP(AktywneWybrane, AktywneWybrane, SetAktywneWybrane))

TKontoHooks KontoHooks;

namespace {

// Parent of all account keys. Konta takes the names of its subkeys as addresses, so a subkey for
// another purpose would appear as an account.
const QString mailerKey = QStringLiteral("Software\\WOX\\woxMailer");

// The provider whose mail hosts are not named after its address domain.
const QString fixedProviderDomain = QStringLiteral("outlook.com");
const QString fixedProviderSmtp = QStringLiteral("smtp-mail.outlook.com");
const QString fixedProviderImap = QStringLiteral("outlook.office365.com");

// Null means the accounts have not been read yet; an empty list means they were read and there are
// none.
std::unique_ptr<TwoxObjectList> accountList;

bool readBool(const TwoxReg& r, const QString& name)
{
    // Accepts "1", which boolText writes, and "true" in any letter case. All other text, the empty
    // one included, reads as false.
    const QString v = r.GetString(name);
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString domainOf(const QString& email)
{
    const int at = email.indexOf(QLatin1Char('@'));
    return at < 0 ? QString() : email.mid(at + 1);
}

QStringList suggestions(const QString& domain, const QStringList& prefixes)
{
    // The bare domain comes first, then each prefix in the given order. With "smtp.", "mail." and
    // "poczta.", the domain "firma.pl" gives four hosts, while "mail.firma.pl" is not offered as
    // "mail.mail.firma.pl".
    QStringList out;
    if (domain.isEmpty())
        return out;
    out << domain;
    for (const QString& p : prefixes)
        if (!domain.startsWith(p) && !out.contains(p + domain))
            out << p + domain;
    return out;
}

// The option of the chosen account; empty when no settings object was registered.
QString chosenAccount()
{
    try {
        return Ustawienia()->GetStr(OpcjaKontoMaila);
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace

bool IsValidHostName(const QString& Host)
{
    // One label: a letter or digit, then optionally up to 61 letters, digits or hyphens closed by
    // a letter or digit, so 1 + 61 + 1 = 63 at most and no hyphen at either end.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (Host.isEmpty() || Host.size() > 253)
        return false;
    // Empty parts are kept by the split and fail the pattern, so "a..b" and a name ending in a dot
    // are refused.
    const QStringList labels = Host.split(QLatin1Char('.'));
    for (const QString& l : labels)
        if (!label.match(l).hasMatch())
            return false;
    return true;
}

TKontoPocztowe::TKontoPocztowe(const QString& Email) : TWoxObject(0, nullptr), email_(Email) {}

// Every change is written when it is made (Changed, Zapisz); a copy freed later must not
// write its older values over what another copy has written since.
TKontoPocztowe::~TKontoPocztowe() = default;

TwoxObjectList& TKontoPocztowe::Konta()
{
    // Read on first use only. A key added or removed later by other means shows up after
    // ZwolnijKonta has dropped the list.
    if (!accountList) {
        accountList = std::make_unique<TwoxObjectList>();
        const QStringList names = platform::Registry::currentUser().subKeyNames(mailerKey);
        for (const QString& name : names) {
            auto* k = new TKontoPocztowe(name);
            k->Wczytaj();
            accountList->Add(k);
        }
    }
    return *accountList;
}

void TKontoPocztowe::ZwolnijKonta()
{
    // Every pointer obtained from Konta or ZnajdzKonto is dead after this call; the next Konta
    // builds new objects from the registry.
    if (accountList) {
        accountList->FreeAll();
        accountList.reset();
    }
}

TKontoPocztowe* TKontoPocztowe::ZnajdzKonto(const QString& Email)
{
    // The address is compared without regard to letter case. The account found still belongs to
    // the list, so the caller must not delete it; nullptr means there is no such account.
    TwoxObjectList& list = Konta();
    for (int i = 0; i < list.Count(); ++i)
        if (auto* k = dynamic_cast<TKontoPocztowe*>(list.GetItem(i)))
            if (k->Email() == Email || k->Email().compare(Email, Qt::CaseInsensitive) == 0)
                return k;
    return nullptr;
}

QString TKontoPocztowe::DomenaSMTP(const QString& Email)
{
    // The result is the domain on which PodpowiedzSMTP builds its host names, and it also serves
    // as the property Domena.
    const QString d = domainOf(Email);
    return d.compare(fixedProviderDomain, Qt::CaseInsensitive) == 0 ? fixedProviderSmtp : d;
}

QString TKontoPocztowe::DomenaIMAP(const QString& Email)
{
    const QString d = domainOf(Email);
    return d.compare(fixedProviderDomain, Qt::CaseInsensitive) == 0 ? fixedProviderImap : d;
}

QStringList TKontoPocztowe::PodpowiedzSMTP(const QString& Email)
{
    return suggestions(DomenaSMTP(Email), {QStringLiteral("smtp."), QStringLiteral("mail."), QStringLiteral("poczta.")});
}

QStringList TKontoPocztowe::PodpowiedzIMAP(const QString& Email)
{
    return suggestions(DomenaIMAP(Email), {QStringLiteral("imap."), QStringLiteral("mail."), QStringLiteral("poczta.")});
}

void TKontoPocztowe::SetEmail(const QString& v)
{
    // The address names the key; once the key exists it stays.
    if (Zapisane() || email_ == v)
        return;
    // The registry object may still stand at the key of the former address. Dropping it makes the
    // next reg() open the key of the new one.
    email_ = v;
    reg_.reset();
}

QString TKontoPocztowe::KluczRejestru() const
{
    // An address with a key separator would reach outside the account's own key.
    if (email_.isEmpty() || email_.contains(QLatin1Char('\\')) || email_.contains(QLatin1Char('/')))
        return QString();
    // An empty result stands for "no usable key". Wczytaj, Zapisz, Zapisane and Usun test for it
    // before they touch the registry, since an empty name would not point at an account.
    return mailerKey + QLatin1Char('\\') + email_;
}

bool TKontoPocztowe::Zapisane() const
{
    const QString key = KluczRejestru();
    return !key.isEmpty() && TwoxSimpleReg::KeyExists(key);
}

TwoxReg& TKontoPocztowe::reg()
{
    // Opened on first need and kept. Callers check KluczRejestru first, as this method does not.
    if (!reg_)
        reg_ = std::make_unique<TwoxReg>(KluczRejestru());
    return *reg_;
}

QString TKontoPocztowe::Nazwa() const
{
    // The default is stored in the mutable field, so a mere reading fixes it: an account without a
    // name takes its address as it is at that moment.
    if (nazwa_.isEmpty())
        nazwa_ = email_;
    return nazwa_;
}

QString TKontoPocztowe::Nadawca() const
{
    if (nadawca_.isEmpty())
        nadawca_ = email_.section(QLatin1Char('@'), 0, 0);
    return nadawca_;
}

void TKontoPocztowe::Wczytaj()
{
    // An account that has no key yet keeps its default values.
    if (KluczRejestru().isEmpty() || !Zapisane())
        return;
    // Blocks Zapisz while the fields are only partly filled; a save at this point would write the
    // not yet read ones back as defaults.
    loading_ = true;
    TwoxReg& r = reg();
    nazwa_ = r.GetString(QStringLiteral("Nazwa"));
    dodajPodpis_ = readBool(r, QStringLiteral("DodajPodpis"));
    podpis_ = r.GetString(QStringLiteral("Podpis"));
    IMAP_FolderSent = r.GetString(QStringLiteral("IMAP_FolderSent"));
    IMAP = readBool(r, QStringLiteral("IMAP"));
    Login = r.GetString(QStringLiteral("Login"));
    nadawca_ = r.GetString(QStringLiteral("Nadawca"));
    replyTo_ = r.GetString(QStringLiteral("ReplyTo"));
    PortIMAP = r.GetString(QStringLiteral("PortIMAP"));
    Port = r.GetString(QStringLiteral("Port"));
    SerwerIMAP = r.GetString(QStringLiteral("SerwerIMAP"));
    Serwer = r.GetString(QStringLiteral("Serwer"));
    ZapiszSentDoIMAP = readBool(r, QStringLiteral("ZapiszSentDoIMAP"));
    cryptedPass_ = r.GetString(QStringLiteral("CryptedPass"));
    key_ = r.GetString(QStringLiteral("Key"));
    // Stored the other way round: only "Explicit" is read back, so a key without that value loads
    // with Implicit true.
    Implicit = !readBool(r, QStringLiteral("Explicit"));
    // The highest level set wins. With none of the three set, PoziomTLS keeps the value it had.
    if (readBool(r, QStringLiteral("TLS13")))
        PoziomTLS = 2;
    else if (readBool(r, QStringLiteral("TLS12")))
        PoziomTLS = 1;
    else if (readBool(r, QStringLiteral("TLS11")))
        PoziomTLS = 0;
    loading_ = false;
}

void TKontoPocztowe::Zapisz()
{
    if (KluczRejestru().isEmpty() || loading_ || tylkoWPamieci_)
        return;
    TwoxReg& r = reg();
    // A new account has no key to stand on yet, so it is opened here by its path; if that fails,
    // nothing is written.
    if (!r.HasCurrentKey() && !r.OpenKeyAt(KluczRejestru()))
        return;
    // Written through the getters of Nazwa, Nadawca and the key, so defaults and a fresh key reach
    // the registry too.
    r.SetString(QStringLiteral("Nazwa"), Nazwa());
    r.SetString(QStringLiteral("DodajPodpis"), boolText(dodajPodpis_));
    r.SetString(QStringLiteral("Podpis"), podpis_);
    r.SetString(QStringLiteral("IMAP_FolderSent"), IMAP_FolderSent);
    r.SetString(QStringLiteral("IMAP"), boolText(IMAP));
    r.SetString(QStringLiteral("Login"), Login);
    r.SetString(QStringLiteral("Nadawca"), Nadawca());
    r.SetString(QStringLiteral("ReplyTo"), replyTo_);
    r.SetString(QStringLiteral("PortIMAP"), PortIMAP);
    r.SetString(QStringLiteral("Port"), Port);
    r.SetString(QStringLiteral("SerwerIMAP"), SerwerIMAP);
    r.SetString(QStringLiteral("Serwer"), Serwer);
    r.SetString(QStringLiteral("ZapiszSentDoIMAP"), boolText(ZapiszSentDoIMAP));
    r.SetString(QStringLiteral("CryptedPass"), cryptedPass_);
    r.SetString(QStringLiteral("Key"), GetKlucz());
    r.SetString(QStringLiteral("Explicit"), boolText(!Implicit));
    r.SetString(QStringLiteral("Implicit"), boolText(Implicit));
    // At most one of the three flags is "1", which lets Wczytaj recover the level: PoziomTLS 1 is
    // written as 0, 1, 0.
    r.SetString(QStringLiteral("TLS13"), boolText(PoziomTLS == 2));
    r.SetString(QStringLiteral("TLS12"), boolText(PoziomTLS == 1));
    r.SetString(QStringLiteral("TLS11"), boolText(PoziomTLS == 0));
}

QString TKontoPocztowe::GetKlucz() const
{
    // Made once, on first need. A password enciphered under one key cannot be read with another,
    // so an existing key is not replaced.
    if (key_.isEmpty())
        key_ = NewCryptKey();
    return key_;
}

QString TKontoPocztowe::GetHaslo() const
{
    // The cipher opens only with the user's own key as well; a value this user did not write reads empty.
    return DecryptText(cryptedPass_, key_);
}

void TKontoPocztowe::SetHaslo(const QString& Plain)
{
    // The key is fetched first, so it exists before the cipher is made, and the Changed that
    // follows saves both together.
    cryptedPass_ = EncryptText(Plain, GetKlucz());
    Changed();
}

bool TKontoPocztowe::KompletnySMTP() const
{
    // The key is asked for before the password, so an account that has come this far without one
    // gets it here, in memory only.
    return IsValidEmail(email_) && IsValidHostName(Serwer) && !Port.isEmpty() && !Login.isEmpty()
        && !GetKlucz().isEmpty() && !GetHaslo().isEmpty();
}

bool TKontoPocztowe::KompletnyIMAP() const
{
    // IMAP shares the login and password with SMTP; only the host and port are its own.
    return IsValidEmail(email_) && IsValidHostName(SerwerIMAP) && !PortIMAP.isEmpty() && !Login.isEmpty()
        && !GetHaslo().isEmpty();
}

bool TKontoPocztowe::Kompletne() const
{
    // IMAP data count only when IMAP is switched on.
    return KompletnySMTP() && (!IMAP || KompletnyIMAP());
}

QString TKontoPocztowe::OpisTLS() const
{
    // Indexed by PoziomTLS: level 1 with Implicit false gives "TLS 1.2, STARTTLS". A level outside
    // 0 to 2 shows as "TLS 1".
    static const QStringList levels = {QStringLiteral("TLS 1.1"), QStringLiteral("TLS 1.2"), QStringLiteral("TLS 1.3")};
    return (PoziomTLS >= 0 && PoziomTLS < levels.size() ? levels[PoziomTLS] : QStringLiteral("TLS 1")) + QStringLiteral(", ")
        + (Implicit ? QStringLiteral("TLS") : QStringLiteral("STARTTLS"));
}

QString TKontoPocztowe::Szczegoly() const
{
    const QString crlf = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    const QString dot = QStringLiteral(" · ");
    WoxValues v{crlf, QStringLiteral("nazwa w programie:"), tab, Nazwa(), crlf, QStringLiteral("adres e-mail:"), tab, email_,
                crlf, QStringLiteral("nadawca:"), tab, Nadawca()};
    // Only the length of the signature is shown, and of the password below only whether there is
    // one.
    if (dodajPodpis_)
        v << dot << QStringLiteral("jest podpis") << int(podpis_.size());
    v << crlf << QStringLiteral("SMTP:") << tab
      << QStringList{Serwer, Port, OpisTLS(), GetHaslo().isEmpty() ? QStringLiteral("nie podano hasła") : QStringLiteral("jest hasło")}
             .join(dot);
    v << crlf << QStringLiteral("IMAP:") << tab << (IMAP ? QStringLiteral("TAK") : QStringLiteral("nie")) << SerwerIMAP
      << PortIMAP;
    if (ZapiszSentDoIMAP)
        v << dot << QString(QStringLiteral("zapisz wysłane w ") + IMAP_FolderSent);
    QStringList state;
    if (AktywneWybrane())
        state << QStringLiteral("aktywne w tej tożsamości");
    if (ZgodnyUzytkownik())
        state << QStringLiteral("zgodne z danymi użytkownika");
    v << crlf << state.join(dot) << crlf
      << (Kompletne() ? QStringLiteral("dane są kompletne") : QStringLiteral("uzupełnij brakujące dane"));
    return JoinScalarValues(v);
}

bool TKontoPocztowe::ZgodnyUzytkownik() const
{
    // The hook is tested before the call, because calling an empty std::function throws.
    return KontoHooks.EmailUzytkownika && !email_.isEmpty()
        && KontoHooks.EmailUzytkownika().compare(email_, Qt::CaseInsensitive) == 0;
}

bool TKontoPocztowe::AktywneWybrane() const
{
    // The empty address is ruled out first: with no account chosen the option is empty too, and
    // the two would count as equal.
    return !email_.isEmpty() && chosenAccount().compare(email_, Qt::CaseInsensitive) == 0;
}

void TKontoPocztowe::SetAktywneWybrane(bool v)
{
    // Passing false clears the option whichever account it names, so a caller checks
    // AktywneWybrane first, as Usun does.
    Ustawienia()->SetStr(OpcjaKontoMaila, v ? email_ : QString());
    TwoxReg old(mailerKey);
    old.DeleteValue(QStringLiteral("Email"));
}

void TKontoPocztowe::Usun()
{
    if (!MsgAskJoin({QStringLiteral("Czy usunąć to konto pocztowe?"), QStringLiteral("\r\n"),
                     QString(Nazwa() + QStringLiteral(" · ") + email_), QStringLiteral("\r\n"),
                     QStringLiteral("Zmiana jest nieodwracalna."), QStringLiteral("\r\n"),
                     QStringLiteral("Konto będzie usunięte ze wszystkich tożsamości programu.")}))
        return;
    // Taken before anything is released, since the address it is built from may go with the list
    // at the end.
    const QString key = KluczRejestru();
    if (key.isEmpty() || !TwoxReg::DeleteKey(key)) {
        WoxValues v{QStringLiteral("Usunięcie klucza z Rejestru nie było możliwe.")};
        if (ChilkatDebugOn())
            v << QStringLiteral("\r\n") << key;
        MsgErrorAbortJoin(v);
    }
    // The identity must not keep choosing an account that no longer exists.
    if (AktywneWybrane())
        SetAktywneWybrane(false);
    // From here on the object only waits to be freed. ZwolnijKonta must stay the last step, and a
    // caller must not use an account from the list after Usun.
    reg_.reset();
    loading_ = true;   // the key is gone: nothing is written again
    // The list (and with it this account, when it came from there) is read again next time.
    ZwolnijKonta();
}

bool TKontoPocztowe::EdytujProsto()
{
    return KontoHooks.EdytujKonto && KontoHooks.EdytujKonto(*this);
}

void TKontoPocztowe::Changed()
{
    // Saved before the base class's Changed runs.
    if (!loading_)
        Zapisz();
    TWoxObject::Changed();
}

void TKontoPocztowe::UstawPole(const QString& Name, const QString& Value)
{
    // The public fields save nothing when assigned directly; this is the way to set one and save
    // it. Names are matched exactly, and an unknown one changes and saves nothing.
    if (Name == QLatin1String("Login"))
        Login = Value;
    else if (Name == QLatin1String("Serwer"))
        Serwer = Value;
    else if (Name == QLatin1String("Port"))
        Port = Value;
    else if (Name == QLatin1String("SerwerIMAP"))
        SerwerIMAP = Value;
    else if (Name == QLatin1String("PortIMAP"))
        PortIMAP = Value;
    else if (Name == QLatin1String("IMAP_FolderSent"))
        IMAP_FolderSent = Value;
    else
        return;
    Changed();
}
