// The mail traffic of TWoxChilkat: testing an account's SMTP and IMAP settings and sending an
// EML file, with its copy appended to the account's IMAP folder for sent mail.
#include "mail/Email.h"
#include "mail/woxChilkat.h"
#include "mail/woxCurl.h"
#include "mail/woxEmail.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxKonwersje.h"
#include "core/woxStatus.h"

#include <QFileInfo>

namespace {

// Option: a blind copy of every mail to the sender.
constexpr int opcjaKopiaBCC = 38;

// Host and port are kept as text in the account, so both are trimmed first. A port that is no
// number becomes 0 here and is not reported at this point.
TCurlMailSettings smtpSettingsOf(const TKontoPocztowe& k)
{
    TCurlMailSettings s;
    s.Host = k.Serwer.trimmed();
    s.Port = k.Port.trimmed().toInt();
    s.Implicit = k.Implicit;
    s.User = k.Login;
    s.Password = k.GetHaslo();
    return s;
}

// Starts from the SMTP settings, so the IMAP connection uses the same Implicit flag, login and
// password; just the host and port are its own.
TCurlMailSettings imapSettingsOf(const TKontoPocztowe& k)
{
    TCurlMailSettings s = smtpSettingsOf(k);
    s.Host = k.SerwerIMAP.trimmed();
    s.Port = k.PortIMAP.trimmed().toInt();
    return s;
}

// An option that cannot be read counts as switched off, so an exception from the settings does not
// stop a mail from being sent.
bool optionOn(int option)
{
    try {
        return Ustawienia()->GetBool(option);
    } catch (const std::exception&) {
        return false;
    }
}

// SprawdzSMTP() and SprawdzIMAP() have no return after this call, so their stopping here rests on
// AbortMsg() not coming back.
void missingSettings(const QString& first, const TKontoPocztowe& k)
{
    MsgInfoJoin({first, QStringLiteral("\r\n"),
                 QStringLiteral("Login musi być adresem e-mail, konieczne jest podanie hasła, portu i adresu."),
                 QStringLiteral("\r\n"), k.Szczegoly()});
    AbortMsg();
}

void busyCursor(bool on)
{
    if (ChilkatHooks.BusyCursor)
        ChilkatHooks.BusyCursor(on);
}

// Ties the busy cursor to a scope: the destructor switches it off on an early return and when an
// exception passes through as well.
struct MailBusy {
    MailBusy() { busyCursor(true); }
    ~MailBusy() { busyCursor(false); }
};

// Expects the lines joined with CR LF, as smtpRun() joins them; each gets its own log line.
void logConversation(const QString& log)
{
    for (const QString& line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        WriteLogLine(QStringLiteral("SMTP\t") + line);
}

} // namespace

// The text is also kept in postep_, because PostepMaila() shows it again as the label beside the
// percentage.
void TWoxChilkat::UstawStatus(const QString& Text)
{
    postep_ = Text;
    PokazStatus(Text);
}

// At 100 or more the progress display is hidden, otherwise it would stay on screen after the
// upload. Both hooks are optional.
void TWoxChilkat::PostepMaila(int Percent)
{
    if (Percent >= 100) {
        if (StatusHooks.UkryjPostep)
            StatusHooks.UkryjPostep();
    } else if (StatusHooks.PokazPostep) {
        StatusHooks.PokazPostep(Percent, 100, postep_);
    }
}

// Receives the SMTP talk while CurlSmtpSend() is still running: mailDebug() calls it with
// SmtpCmdSent for a command, already masked, and with SmtpCmdResp for a reply line.
void TWoxChilkat::InformacjaSMTP(const QString& Name, const QString& Value)
{
    UstawStatus(Name + QStringLiteral(" · ") + Value);
    if (Name.compare(QLatin1String("SmtpCmdSent"), Qt::CaseInsensitive) == 0)
        PokazStatus(postep_);
    // Drops the three digits of the code: "250 2.0.0 queued" gives "2.0.0 queued". Other accepted
    // steps, such as MAIL and RCPT, are answered with 250 too, so this runs several times during
    // one mail.
    if (Name == QLatin1String("SmtpCmdResp") && Value.startsWith(QLatin1String("250")))
        UstawOdpowiedzSerwera(Value.mid(3).trimmed());
}

// Logs in without sending a mail and sorts the outcome into Ok, a login problem or a connection
// problem. The settings are checked before the cursor changes and the network is used.
void TWoxChilkat::SprawdzSMTP(TKontoPocztowe& Account, TwoxSprawdzSMTP& Result)
{
    Result.Ok = false;
    odpowiedz_.clear();
    if (!Account.KompletnySMTP())
        missingSettings(QStringLiteral("Nie można sprawdzić serwera SMTP, brakuje konfiguracji!"), Account);
    InicjujChilkat();
    MailBusy cursor;
    const TCurlMailSettings s = smtpSettingsOf(Account);
    try {
        const TCurlSmtpResult r = CurlSmtpCheck(s, true);
        logSmtp_ = r.Log;
        Result.Zabezpieczenia = r.Security;
        if (ChilkatDebugOn())
            logConversation(r.Log);
        if (r.Connected) {
            // Once the server has greeted, any failure is reported as a login problem, with the
            // host and user added to the text for the person to check.
            if (r.Ok && r.LoggedIn) {
                Result.Ok = true;
            } else {
                Result.ProblemLogowania = true;
                Result.Komunikat = JoinScalarValues({OpisWynikuSMTP(r.Failure), QStringLiteral("\r\n"), s.Host,
                                                     QStringLiteral("\r\n"), s.User});
            }
        } else {
            Result.ProblemPolaczenia = true;
            Result.Komunikat = JoinScalarValues({OpisWynikuSMTP(r.Failure), QStringLiteral("\r\n"), s.Host});
        }
    } catch (const std::exception& e) {
        Result.ProblemPolaczenia = true;
        Result.Komunikat = QString::fromUtf8(e.what());
    }
}

// Tests the IMAP login by asking for the whole folder list, so one connection both proves the
// settings and fills Foldery, FolderInbox and FolderSent.
void TWoxChilkat::SprawdzIMAP(TKontoPocztowe& Account, TwoxSprawdzIMAP& Result)
{
    Result.Ok = false;
    odpowiedz_.clear();
    if (!Account.KompletnyIMAP())
        missingSettings(QStringLiteral("Nie można sprawdzić serwera IMAP, brakuje konfiguracji!"), Account);
    InicjujChilkat();
    MailBusy cursor;
    // The empty mailbox selects no folder, and the null last argument makes this a command rather
    // than an upload.
    const TCurlImapResult r = CurlImap(imapSettingsOf(Account), QString(), QStringLiteral("LIST \"\" \"*\""), nullptr);
    if (!r.Connected) {
        Result.ProblemPolaczenia = true;
        Result.Komunikat = r.Error;
        return;
    }
    if (!r.LoggedIn) {
        Result.ProblemLogowania = true;
        Result.Komunikat = r.Error;
        return;
    }
    // A login that worked may still be followed by a failed LIST; then Ok is false, and the names
    // that did arrive are still read below.
    Result.Ok = r.Ok;
    Result.Komunikat = r.Error;
    Result.OpisSerwera = JoinScalarValues({r.Greeting, r.Security}, QStringLiteral(" · "));
    for (const QString& name : ImapListNames(r.Output)) {
        AddLine(Result.Foldery, name);
        if (name.compare(QLatin1String("INBOX"), Qt::CaseInsensitive) == 0)
            Result.FolderInbox = name;
        // The whole name has to match, so "INBOX/Sent" is not taken. When several names match, the
        // last one in the server's list stays.
        if (name.compare(QLatin1String("Sent"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("Sent Items"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("Sent Messages"), Qt::CaseInsensitive) == 0)
            Result.FolderSent = name;
    }
}

// Loads the EML, adds the program's headers and missing addresses, sends it, and then files the
// copy. A failed copy does not change Result.Ok, since the mail has already gone out.
void TWoxChilkat::WyslijEML(const QString& FileName, TKontoPocztowe& Account, TwoxSendMail& Result)
{
    Result.Ok = false;
    odpowiedz_.clear();
    if (!IsValidEmail(Account.Login) || Account.GetHaslo().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie można wysłać maila, brakuje konfiguracji!"), QStringLiteral("\r\n"),
                           QStringLiteral("Login musi być adresem e-mail, konieczne jest podanie hasła."),
                           QStringLiteral("\r\n"), Account.Login});
    // Leaves with Ok false and no text in Komunikat, so a caller must not expect a message for
    // each failure.
    if (!QFileInfo::exists(FileName) || !Account.Kompletne())
        return;
    TChilkatEmail mail;
    InicjujChilkat();
    MailBusy cursor;
    if (!mail.LoadEml(FileName))
        MsgErrorAbortJoin({QStringLiteral("Nie udało się załadować pliku maila."), QStringLiteral("\r\n"), FileName});
    mail.Mailer = NazwaMailera();
    mail.AddHeaderField(QStringLiteral("X-WOX-App"), OpisAplikacjiMaila());
    mail.AddHeaderField(QStringLiteral("X-WOX-ID"), QFileInfo(FileName).fileName());
    mail.AddHeaderField(QStringLiteral("X-WOX-File"), DateTimeToISO(1, FileWriteTime(FileName)));
    mail.AddHeaderField(QStringLiteral("X-WOX-Send"), DateTimeToISO(1, Now()));
    // The sender's blind copy goes once, whether the option or the mail itself asked for it.
    if (optionOn(opcjaKopiaBCC) && !mail.AllRecipients().contains(Account.Email(), Qt::CaseInsensitive))
        mail.Bcc << TEmailAdres{Account.Nadawca(), Account.Email()};
    // A Reply-To already in the mail wins over the one set in the account.
    if (mail.ReplyTo.isEmpty() && IsValidEmail(Account.ReplyTo()))
        mail.ReplyTo = Account.ReplyTo();

    const TCurlMailSettings s = smtpSettingsOf(Account);
    // Must come after the blind copy has been added to Bcc, or the sender's address would be
    // missing from the list of recipients given to the server.
    const QStringList recipients = mail.AllRecipients();
    TCurlSmtpResult r;
    if (recipients.isEmpty()) {
        // No connection is opened here. Connected and LoggedIn are set so that, with Status still
        // 0, the failure lands in the OTHER branch below and not in LOGIN or CONN.
        r.Failure = QStringLiteral("NoRecipients");
        r.Connected = true;
        r.LoggedIn = true;
    } else {
        // This is the envelope sender for MAIL FROM; the account's address stands in when the mail
        // names none.
        const QString from = mail.FromAddress.isEmpty() ? Account.Email() : mail.FromAddress;
        r = CurlSmtpSend(
            s, from, recipients, mail.Render(true), [this](const QString& n, const QString& v) { InformacjaSMTP(n, v); },
            [this](int p) { PostepMaila(p); });
    }
    logSmtp_ = r.Log;
    Result.Ok = r.Ok;
    Result.StatusSMTP = r.Status;
    Result.Zabezpieczenia = r.Security;
    Result.SerwerSMTP = s.Host;
    if (ChilkatDebugOn() || IsTarvonaEdition())
        logConversation(r.Log);
    if (Result.Ok) {
        Result.OdpowiedzSerwera = odpowiedz_;
    } else {
        const QString why = OpisWynikuSMTP(r.Failure);
        // The order of these tests matters. Status holds the last reply given after MAIL FROM, so
        // a 550 to a recipient goes to STATUS; later branches deal with talks that got no reply in
        // that phase.
        if (r.Status != 0) {
            Result.Komunikat = JoinScalarValues({QStringLiteral("STATUS"), why});
            Result.OdmowaSerwera = true;
        } else if (r.Connected && r.LoggedIn) {
            Result.Komunikat = JoinScalarValues({QStringLiteral("OTHER"), why});
            Result.OdmowaSerwera = true;
        } else if (r.Connected) {
            Result.Komunikat = JoinScalarValues({QStringLiteral("LOGIN"), why, QStringLiteral("\r\n"), s.Host,
                                                 QStringLiteral("\r\n"), s.User});
            Result.ProblemLogowania = true;
        } else {
            Result.Komunikat = JoinScalarValues({QStringLiteral("CONN"), why, QStringLiteral("\r\n"), s.Host});
            Result.ProblemPolaczenia = true;
        }
    }
    // A copy in "Sent" only of a mail that really went out.
    if (Result.Ok && Account.ZapiszSentDoIMAP && !Account.IMAP_FolderSent.isEmpty()) {
        const QByteArray copy = mail.Render(false);
        // With the last pointer set, CurlImap() appends the bytes to the named folder and ignores
        // the empty command. The call is synchronous, so the local copy lives long enough.
        const TCurlImapResult ir = CurlImap(imapSettingsOf(Account), Account.IMAP_FolderSent, QString(), &copy);
        Result.ZapisanyIMAP = ir.Ok;
        if (!ir.Ok)
            Result.BladIMAP = ir.Error;
    }
}
