/*
 * Implements the stored mail record: its making from an account or as a forward, its EML file
 * written and read back, its sending, and its lookup in the mail store. Field values live in
 * numbered slots, and edits of several fields run under a MailEdit lock. Wyslij has UtworzEML
 * write the file, hands it to the transport and turns the answer into flags that DoWysylki, Bledy
 * and Status read later. WczytajEML goes the other way, filling the fields from a file and
 * unpacking attachments into a folder named by the GUID. ZarejestrujKlasyMaili runs first, at
 * start.
 */
#include "mail/store/woxDef_Mail.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxHTML.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "mail/Email.h"
#include "mail/woxChilkat.h"
#include "mail/woxEmail.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

// The numbers are slots, counted separately for each value type, so slot 0 is Wyslany among the
// Booleans and Temat among the strings. Each must equal the slot used by the accessor of the same
// name in T_woxMail: SMTP_TLS is string 19 in both places. If only one side changes, the published
// property and the accessor point at different values.
WOX_DEFINE_CLASS(T_woxMail,
    WOX_GENERIC_BOOL(Wyslany, 0),
    WOX_GENERIC_BOOL(ZapisanyIMAP, 1),
    WOX_GENERIC_BOOL(Pokwitowanie, 2),
    WOX_GENERIC_BOOL(ConnectError, 4),
    WOX_GENERIC_BOOL(LoginError, 5),
    WOX_GENERIC_BOOL(SMTPError, 6),
    WOX_GENERIC_BOOL(Priorytet, 7),
    WOX_GENERIC_BOOL(BCC, 8),
    WOX_GENERIC_BOOL(CzystyTekst, 9),
    WOX_GENERIC_BOOL(WyslijNatychmiast, 10),
    WOX_GENERIC_STRING(Temat, 0),
    WOX_GENERIC_STRING(Tresc, 1),
    WOX_GENERIC_STRING(Nadawca_Nazwa, 2),
    WOX_GENERIC_STRING(Nadawca_Email, 3),
    WOX_GENERIC_STRING(Odbiorca_Nazwa, 4),
    WOX_GENERIC_STRING(Odbiorca_Email, 5),
    WOX_GENERIC_STRING(GUID_Odbiorcy, 6),
    WOX_GENERIC_STRING(GUID_Dokumentu, 7),
    WOX_GENERIC_STRING(FormatZalacznikow, 8),
    WOX_GENERIC_STRING(Odbiorcy, 9),
    WOX_GENERIC_STRING(CC, 10),
    WOX_GENERIC_STRING(Zalaczniki, 11),
    WOX_GENERIC_STRING(TLS, 12),
    WOX_GENERIC_STRING(ErrorSMTP, 13),
    WOX_GENERIC_STRING(ErrorIMAP, 14),
    WOX_GENERIC_STRING(SklonowanyZ, 15),
    WOX_GENERIC_STRING(SMTP_Pokwitowanie, 16),
    WOX_GENERIC_STRING(SMTP_Serwer, 17),
    WOX_GENERIC_STRING(SMTP_TLS, 19),
    WOX_GENERIC_STRING(BCC_Adres, 20),
    WOX_GENERIC_STRING(Numer, 21),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_DATE(DataWysylki, 1),
    WOX_GENERIC_DATE(File_Date, 2),
    WOX_GENERIC_DATE(DataBledu, 3),
    WOX_GENERIC_INTEGER(IleZalacznikow, 0),
    WOX_GENERIC_INTEGER(IleOdbiorcow, 1),
    WOX_GENERIC_INTEGER(IleCC, 2),
    WOX_GENERIC_INTEGER(RozmiarZalacznikow, 4),
    WOX_GENERIC_INTEGER(File_Size, 5),
    WOX_GENERIC_INTEGER(SMTP_Status, 6))

WOX_DEFINE_CLASS(TwoxMail,
    WOX_PROP_RO(Status, Status),
    WOX_PROP_RO(NazwyZalacznikow, NazwyZalacznikow),
    WOX_PROP_RO(IleZnakow, IleZnakow),
    WOX_PROP_RO(DataGodzina, DataGodzina),
    WOX_PROP_RO(DataGodzinaWysylki, DataGodzinaWysylki),
    WOX_PROP_RO(DoWysylki, DoWysylki),
    WOX_PROP_RO(Gotowy, Gotowy),
    WOX_PROP_RO(Bledy, Bledy),
    WOX_PROP_RO(Brudnopis, Brudnopis),
    WOX_PROP_RO(FormatHtml, FormatHtml),
    WOX_PROP_RO(CzystaTresc, CzystaTresc),
    WOX_PROP_RO(htmlTresc, htmlTresc),
    WOX_PROP_RO(RozmiarZalacznikowStr, RozmiarZalacznikowStr))

namespace {

// The hourglass while an EML file is built or read; back to the arrow however it ends.
struct MailKlepsydra {
    // The hook may be unset, as in a program without windows, and then nothing happens.
    MailKlepsydra()
    {
        if (ChilkatHooks.BusyCursor)
            ChilkatHooks.BusyCursor(true);
    }
    ~MailKlepsydra()
    {
        if (ChilkatHooks.BusyCursor)
            ChilkatHooks.BusyCursor(false);
    }
    // A copy would run the destructor a second time and bring the arrow back while the work still
    // goes on.
    MailKlepsydra(const MailKlepsydra&) = delete;
    MailKlepsydra& operator=(const MailKlepsydra&) = delete;
};

// Numbers of program settings, read through optionText and optionFlag below.
constexpr int opcjaKontoMaila = 37;
constexpr int opcjaWysylajBCC = 38;
constexpr int opcjaAdresBCC = 39;
constexpr int opcjaZachowujWyslane = 41;
constexpr int opcjaZachowujBledne = 42;
// Folder number given to TWoxFolder::GetPath; the EML files and the attachment folders both lie
// there.
constexpr quint8 folderEML = 10;

const QString mailCrLf = QStringLiteral("\r\n");

// A setting that cannot be read counts as an empty text. For the BCC address this means the
// sender's own address is used instead.
QString optionText(int option)
{
    try {
        return Ustawienia()->GetStr(option);
    } catch (const std::exception&) {
        return QString();
    }
}

// A setting that cannot be read counts as off, so no BCC is set and no EML file is kept. Wyslij
// also calls this from its scope guard, where an exception escaping during unwinding would end the
// program; catching it here prevents that for std::exception.
bool optionFlag(int option)
{
    try {
        return Ustawienia()->GetBool(option);
    } catch (const std::exception&) {
        return false;
    }
}

// Both CRLF and bare LF end a line, and empty lines are dropped, so a trailing line break adds no
// empty recipient or attachment.
QStringList mailLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A name from a mail as a plain file name: no folders, no leading dots, nothing empty.
QString safeAttachmentName(const QString& name, int position)
{
    QString n = name;
    // Backslashes become slashes first, so that the cut at the last slash works for both kinds of
    // path: "..\docs\a.pdf" gives "a.pdf".
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1);
    n.remove(QChar(0));
    while (n.startsWith(QLatin1Char('.')))
        n.remove(0, 1);
    n = n.trimmed();
    // Nothing may be left of a name made of dots or ending in a slash; at position 3 such a name
    // becomes "zalacznik3".
    if (n.isEmpty())
        n = QStringLiteral("zalacznik") + QString::number(position);
    return n;
}

// Longest file name, in bytes, the file systems of Linux take (NAME_MAX).
constexpr qsizetype kNajdluzszaNazwa = 255;

// The name cut to limit bytes of UTF-8 at a whole character, its extension kept; an extension
// too long to be one is cut with the rest.
QString nameWithinLimit(const QString& name, qsizetype limit = kNajdluzszaNazwa)
{
    // The limit counts bytes, not characters: a Polish letter such as "ą" takes two bytes in
    // UTF-8.
    if (name.toUtf8().size() <= limit)
        return name;
    // A dot at position 0 starts no extension, hence the test for dot > 0 on the next line.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot > 0 ? name.mid(dot) : QString();
    // With the limit of 255 an extension may take up to 63 bytes. A longer one is treated as part
    // of the stem.
    if (extension.toUtf8().size() > limit / 4)
        extension.clear();
    const QString stem = extension.isEmpty() ? name : name.left(dot);
    // Room left for the stem. For 300 letters "a" and ".pdf" it is 255 - 4 = 251, so the result is
    // 251 letters and the extension, exactly 255 bytes.
    qsizetype room = limit - extension.toUtf8().size();
    qsizetype end = 0;
    while (end < stem.size()) {
        // A surrogate pair is one character in two QChars and is taken or left as a whole; half of
        // it would not encode to valid UTF-8.
        const qsizetype step = stem.at(end).isHighSurrogate() && end + 1 < stem.size() ? 2 : 1;
        const qsizetype bytes = stem.mid(end, step).toUtf8().size();
        if (bytes > room)
            break;
        room -= bytes;
        end += step;
    }
    return stem.left(end) + extension;
}

// A name for the attachment at position that no earlier attachment of the mail has: a name
// taken gets the position in front, then the position and a counter.
QString freeAttachmentName(const QString& name, int position, const QStringList& taken)
{
    QString candidate = nameWithinLimit(name);
    // The prefix goes before the original name and the limit is applied again, since the longer
    // name may exceed it. With "a.pdf" taken, the attachment at position 2 tries "2_a.pdf", then
    // "2_2_a.pdf", then "2_3_a.pdf". The comparison is case-sensitive.
    for (int n = 1; taken.contains(candidate); ++n) {
        const QString prefix = n == 1 ? QStringLiteral("%1_").arg(position) : QStringLiteral("%1_%2_").arg(position).arg(n);
        candidate = nameWithinLimit(prefix + name);
    }
    return candidate;
}

// Adds a kind to the list once, ignoring letter case: "pdf" and then "png" give "pdf · png", and a
// second "PDF" changes nothing. An empty kind is ignored.
QString withKind(const QString& kinds, const QString& kind)
{
    if (kind.isEmpty() || kinds.contains(kind, Qt::CaseInsensitive))
        return kinds;
    return kinds.isEmpty() ? kind : kinds + QStringLiteral(" · ") + kind;
}

// Several fields change together; the stored mail takes them as one new version.
class MailEdit {
public:
    // Locks at construction and unlocks at the end of the scope, so early returns and exceptions
    // release the mail too. The mail is held by reference and must outlive this object.
    explicit MailEdit(TwoxMail& mail) : mail_(mail) { mail_.Lock(); }
    ~MailEdit()
    {
        // Unlock may throw, and an exception leaving a destructor would end the program. An abort
        // is therefore dropped silently and other program errors are shown to the user.
        try {
            mail_.Unlock();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            MsgBox(e.Message(), mkError, &e);
        }
    }
    MailEdit(const MailEdit&) = delete;
    MailEdit& operator=(const MailEdit&) = delete;

private:
    TwoxMail& mail_;
};

} // namespace

// Every new mail starts dated now; CreateForward and WczytajEML replace the date with that of
// their source.
TwoxMail::TwoxMail(int mode, TwoxSimpleObject* owner) : T_woxMail(mode, owner)
{
    SetData(Now());
}

std::unique_ptr<TwoxMail> TwoxMail::CreateFromKonto(const QString& Email)
{
    auto mail = std::make_unique<TwoxMail>();
    // Without an address the mail is returned blank, with only its date set, and no account is
    // looked up.
    if (Email.isEmpty())
        return mail;
    TKontoPocztowe* k = TKontoPocztowe::ZnajdzKonto(Email);
    // The lines below use k without another test, so they depend on this call leaving the function
    // by an exception.
    if (!k || !k->Kompletne())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę utworzyć nowego maila!"), mailCrLf, QStringLiteral("Konto"), Email,
                           QStringLiteral("nie zostało skonfigurowane prawidłowo."), mailCrLf,
                           QStringLiteral("Przejdź do ustawień poczty e-mail w menu Opcje.")});
    mail->SetData(Now());
    mail->SetNadawca_Nazwa(k->Nadawca());
    mail->SetNadawca_Email(k->Email());
    mail->SetBCC(optionFlag(opcjaWysylajBCC));
    const QString bcc = optionText(opcjaAdresBCC);
    // Without a configured BCC address the copy goes to the sender. The address is stored even
    // when the BCC flag is off.
    mail->SetBCC_Adres(bcc.isEmpty() ? mail->Nadawca_Email() : bcc);
    return mail;
}

// Builds a new mail on the source's sender account, so a sender without a complete account stops
// the forward with the error from CreateFromKonto. The recipients' addresses and the sent and
// error flags are not copied; SklonowanyZ keeps the link to the source.
std::unique_ptr<TwoxMail> TwoxMail::CreateForward(const TwoxMail* Source)
{
    if (!Source)
        AbortMsg();
    auto mail = CreateFromKonto(Source->Nadawca_Email());
    // SciezkaZalacznika is not a const method, so the source is used here through a non-const
    // reference.
    auto& src = const_cast<TwoxMail&>(*Source);
    mail->SetSklonowanyZ(src.sGUID());
    mail->SetPokwitowanie(Source->Pokwitowanie());
    mail->SetTemat(QStringLiteral("PD: ") + Source->Temat());
    mail->SetTresc(Source->Tresc());
    // CreateFromKonto has filled in the account's sender; the source's own sender name and address
    // take its place.
    mail->SetNadawca_Nazwa(Source->Nadawca_Nazwa());
    mail->SetNadawca_Email(Source->Nadawca_Email());
    mail->SetData(Source->Data());
    mail->SetFormatZalacznikow(Source->FormatZalacznikow());
    mail->SetIleZalacznikow(Source->IleZalacznikow());
    mail->SetIleOdbiorcow(Source->IleOdbiorcow());
    mail->SetIleCC(Source->IleCC());
    mail->SetRozmiarZalacznikow(Source->RozmiarZalacznikow());
    // The forwarded attachments stay where the source keeps them.
    QStringList paths;
    // A bare attachment name is looked up in the folder of the mail that holds it. The names are
    // resolved against the source here, because the new mail has another GUID and would look for
    // them in its own folder.
    for (const QString& line : mailLines(Source->Zalaczniki()))
        paths << src.SciezkaZalacznika(line);
    mail->SetZalaczniki(paths.join(mailCrLf));
    return mail;
}

// The GUID alone decides the name, so a changed GUID means another file. No separator is added, so
// the path from GetPath has to end with one.
QString TwoxMail::PlikEML()
{
    return TWoxFolder::GetPath(folderEML) + sGUID() + QStringLiteral(".eml");
}

QString TwoxMail::FolderZalacznikow()
{
    return TWoxFolder::GetPath(folderEML) + sGUID() + QLatin1Char('/');
}

QString TwoxMail::SciezkaZalacznika(const QString& Line)
{
    // Only the part before the first tab is the path. An absolute path is taken as it is; anything
    // else is reduced to a plain name, so "sub/a.pdf" is sought as "a.pdf" directly in the mail's
    // folder.
    const QString path = Line.section(QLatin1Char('\t'), 0, 0);
    if (QDir::isAbsolutePath(path))
        return path;
    return FolderZalacznikow() + safeAttachmentName(path, 0);
}

// Open for sending: not sent, not failed and not deleted. Wyslij does not ask this, so a failed
// mail can still be sent again by hand.
bool TwoxMail::DoWysylki() const
{
    return !Wyslany() && !Bledy() && !GetUsuniety();
}

// An empty body does not hold a mail back; a subject and a valid main recipient are enough.
bool TwoxMail::Gotowy() const
{
    return DoWysylki() && !Temat().isEmpty() && IsValidEmail(Odbiorca_Email());
}

// One flag or one stored error text is enough, so a sent mail with an IMAP error text counts as
// failed as well.
bool TwoxMail::Bledy() const
{
    return ConnectError() || LoginError() || SMTPError() || !ErrorSMTP().isEmpty() || !ErrorIMAP().isEmpty();
}

// The first text typed in any of the three fields ends this state. A mail with only the subject
// filled in is then neither Brudnopis nor Gotowy, and its Status is empty.
bool TwoxMail::Brudnopis() const
{
    return Temat().isEmpty() && Tresc().isEmpty() && Odbiorca_Email().isEmpty();
}

// A "<" anywhere in the body makes it HTML unless the mail is marked as plain text.
bool TwoxMail::FormatHtml() const
{
    return !CzystyTekst() && Tresc().contains(QLatin1Char('<'));
}

// A body without "<" is returned unchanged, so its blank lines survive. The CzystyTekst flag plays
// no part here.
QString TwoxMail::CzystaTresc() const
{
    if (!Tresc().contains(QLatin1Char('<')))
        return Tresc();
    QString t = HtmlToPlainText(Tresc());
    // Halves the blank space left by the conversion: the text is scanned once, so two line breaks
    // in a row become one and four become two.
    t.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    return t;
}

bool TwoxMail::WybierzWzorzecWydruku() { return DrukujHTML(QStringLiteral("e-mail"), nullptr, false, 0); }

QString TwoxMail::htmlTresc() const
{
    // Escaping comes first, or it would also escape the break tags put in below. CRLF is replaced
    // before the single characters, so that the pair gives one break and not two.
    QString t = CzystaTresc().toHtmlEscaped();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return t;
}

// The parts are independent tests joined by a dot, so several can appear: a mail sent and stored
// in IMAP reads "wysłany · zapisany". "gotowy do wysyłki" never stands beside "wysłany" or
// "błędny", because Gotowy excludes both.
QString TwoxMail::Status() const
{
    QStringList s;
    if (Wyslany())
        s << QStringLiteral("wysłany");
    if (Bledy())
        s << QStringLiteral("błędny");
    if (ZapisanyIMAP())
        s << QStringLiteral("zapisany");
    if (Gotowy())
        s << QStringLiteral("gotowy do wysyłki");
    if (Brudnopis())
        s << QStringLiteral("w przygotowaniu");
    return s.join(QStringLiteral(" · "));
}

QString TwoxMail::NazwyZalacznikow() const
{
    QStringList names;
    // Only the file name of each line is kept, so "/dane/a.pdf" is listed as "a.pdf" whether the
    // attachment lies in the mail's folder or elsewhere.
    for (const QString& line : mailLines(Zalaczniki()))
        names << QFileInfo(QDir::fromNativeSeparators(line.section(QLatin1Char('\t'), 0, 0))).fileName();
    return names.join(mailCrLf);
}

QString TwoxMail::RozmiarZalacznikowStr() const
{
    return SizeTextShort(RozmiarZalacznikow());
}

QString TwoxMail::DataGodzina() const
{
    return DateTimeText(1, Data());
}

QString TwoxMail::DataGodzinaWysylki() const
{
    return DateTimeText(3, Data());
}

// EdytujMail is empty until the mail windows fill it.
TOknaMailiHooks OknaMailiHooks;

bool TwoxMail::EdytujProsto()
{
    // Calling an empty std::function would throw std::bad_function_call, so the unset hook is met
    // with the program's own message first.
    if (!OknaMailiHooks.EdytujMail)
        FunkcjaNiedostepna(QStringLiteral("Edycja maila"));
    return OknaMailiHooks.EdytujMail(*this);
}

// A summary of the mail for the user, also shown in the question Wyslij asks before sending. The
// lines with recipient counts, attachments and file size appear only when there is something to
// tell; one recipient without CC adds no count.
QString TwoxMail::GetZnacznikText() const
{
    const QString dot = QStringLiteral(" · ");
    WoxValues v{WoxValue::Date(Data()), dot, Status(), mailCrLf, QStringLiteral("Nadawca:"), Nadawca_Nazwa(), dot, Nadawca_Email(),
                mailCrLf, QStringLiteral("Odbiorca:"), Odbiorca_Nazwa(), dot, Odbiorca_Email()};
    if (IleOdbiorcow() > 1 || IleCC() > 0)
        v << mailCrLf << QStringLiteral("Odbiorców:") << IleOdbiorcow() << dot << QStringLiteral("CC:") << IleCC();
    if (IleZalacznikow() > 0)
        v << mailCrLf << QStringLiteral("Załączników:") << IleZalacznikow() << dot << FormatZalacznikow() << dot
          << SizeTextOrEmpty(true, RozmiarZalacznikow());
    if (File_Size() > 0)
        v << mailCrLf << SizeTextShort(File_Size());
    v << mailCrLf << QStringLiteral("Temat:") << Temat();
    return JoinScalarValues(v);
}

// Writes the mail as an EML file, by default the mail's own PlikEML. Attachments that cannot be
// added are reported and skipped, and the rest is still written. The attachment kinds and total
// size are worked out afresh on the way, so the record is changed even when the final save fails.
bool TwoxMail::UtworzEML(const QString& Path)
{
    const QString path = Path.isEmpty() ? PlikEML() : Path;
    MailKlepsydra klepsydra;
    // Declared after the hourglass and therefore destroyed before it: the unlock still runs under
    // the hourglass.
    MailEdit edit(*this);
    InicjujChilkat();
    TChilkatEmail e;
    // The Central European code page, which holds the Polish letters.
    e.Charset = QStringLiteral("windows-1250");
    e.Mailer = NazwaMailera();
    e.AddHeaderField(QStringLiteral("X-WOX-App"), OpisAplikacjiMaila());
    // The header carries the name of the mail's own EML file even when Path sends the output
    // elsewhere.
    e.AddHeaderField(QStringLiteral("X-WOX-ID"), QFileInfo(PlikEML()).fileName());
    e.FromName = Nadawca_Nazwa();
    e.FromAddress = Nadawca_Email();
    e.EmailDateStr = TWoxChilkat::DataDoTekstuRFC(Data());
    e.Subject = Temat();
    // An HTML mail also carries a plain version of the same text, for readers that show no HTML.
    if (FormatHtml()) {
        e.HtmlBody = Tresc();
        e.Body = CzystaTresc();
    } else {
        e.Body = CzystaTresc();
    }
    // The main recipient comes first, which WczytajEML relies on when it takes the first address
    // as Odbiorca.
    e.To << TEmailAdres{Odbiorca_Nazwa(), Odbiorca_Email()};
    if (!GUID_Odbiorcy().isEmpty())
        e.AddHeaderField(QStringLiteral("X-WOX-Odbiorca-GUID"), GUID_Odbiorcy());
    if (!GUID_Dokumentu().isEmpty())
        e.AddHeaderField(QStringLiteral("X-WOX-Dokument-GUID"), GUID_Dokumentu());
    for (const QString& line : mailLines(Odbiorcy())) {
        // Each line is a name, a tab and an address. The main recipient may be listed here too and
        // is left out, so that the mail does not name the same address twice.
        const QString address = line.section(QLatin1Char('\t'), 1);
        if (address != Odbiorca_Email())
            e.To << TEmailAdres{line.section(QLatin1Char('\t'), 0, 0), address};
    }
    for (const QString& line : mailLines(CC()))
        e.Cc << TEmailAdres{line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1)};
    if (BCC()) {
        // A BCC without an address of its own goes back to the sender.
        if (BCC_Adres().isEmpty())
            e.Bcc << TEmailAdres{Nadawca_Nazwa(), Nadawca_Email()};
        else
            e.Bcc << TEmailAdres{QString(), BCC_Adres()};
    }
    e.ReturnReceipt = Pokwitowanie();
    if (Priorytet())
        e.AddHeaderField(QStringLiteral("X-Priority"), QStringLiteral("1"));
    else
        e.RemoveHeaderField(QStringLiteral("X-Priority"));
    // Both are cleared before the loop adds to them; otherwise writing the same mail twice would
    // double the size.
    SetFormatZalacznikow(QString());
    SetRozmiarZalacznikow(0);
    for (const QString& line : mailLines(Zalaczniki())) {
        const QString file = SciezkaZalacznika(line);
        if (!QFileInfo(file).isFile()) {
            MsgInfoJoin({QStringLiteral("Nie udało się dodać załącznika!"), mailCrLf, QStringLiteral("Plik nie jest dostępny."),
                         mailCrLf, file, mailCrLf, QStringLiteral("Plik został pominięty")});
            continue;
        }
        const QString type = e.AddFileAttachment(file);
        if (type.isEmpty()) {
            MsgInfoJoin({QStringLiteral("Nie udało się dodać załącznika!"), mailCrLf, file, mailCrLf,
                         QStringLiteral("Plik został pominięty")});
            continue;
        }
        const qint64 rozmiarPliku = QFileInfo(file).size();
        SetRozmiarZalacznikow(RozmiarZalacznikow() + qint32(rozmiarPliku));
        // the file changed while it was read: the attachment stays, the user is told
        if (!e.Attachments.isEmpty() && e.Attachments.last().Dane.size() != rozmiarPliku)
            MsgInfoJoin({QStringLiteral("Rozmiar załącznika różni się od rozmiaru pliku."), mailCrLf,
                         SizeText(1, QLatin1Char(' '), rozmiarPliku), QStringLiteral("vs"),
                         SizeTextShort(quint32(e.Attachments.last().Dane.size()))});
        SetFormatZalacznikow(withKind(FormatZalacznikow(), type));
    }
    // The file date and size below are stored only after a successful save; on failure they keep
    // their earlier values.
    if (!e.SaveEml(path))
        return false;
    TwoxFileInfo info;
    ReadFileInfo(path, info);
    SetFile_Date(info.ModificationTime);
    SetFile_Size(qint32(info.Size));
    return true;
}

// Fills this mail from an EML file and unpacks its attachments. A missing file returns false
// before anything is changed or shown; a file that cannot be parsed is reported, and by then its
// date and size are already in the record.
bool TwoxMail::WczytajEML(const QString& Path)
{
    const QString path = Path.isEmpty() ? PlikEML() : Path;
    if (!QFileInfo::exists(path))
        return false;
    MailKlepsydra klepsydra;
    MailEdit edit(*this);
    TwoxFileInfo info;
    ReadFileInfo(path, info);
    SetFile_Date(info.ModificationTime);
    SetFile_Size(qint32(info.Size));
    InicjujChilkat();
    TChilkatEmail e;
    if (!e.LoadEml(path)) {
        MsgInfoJoin({QStringLiteral("Nie udało się odczytać maila z pliku EML!"), mailCrLf, path, mailCrLf, e.LastErrorText()});
        return false;
    }
    // The GUID comes from the file name up to the first dot, so "ABC.kopia.eml" gives "ABC". It
    // must be set before FolderZalacznikow is called below, as that folder is named by the GUID.
    SetsGUID(QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0));
    SetData(TWoxChilkat::DataZTekstuRFC(e.EmailDateStr));
    SetTemat(e.Subject);
    // the HTML part is the mail as written (the plain part is its stand-in for plain readers);
    // a mail of an HTML part alone has nothing else
    SetTresc(e.HtmlBody.isEmpty() ? e.Body : e.HtmlBody);
    SetNadawca_Nazwa(e.FromName);
    SetNadawca_Email(e.FromAddress);
    // An EML without a To address leaves the main recipient empty, and calling first() on an empty
    // list is avoided.
    SetOdbiorca_Nazwa(e.To.isEmpty() ? QString() : e.To.first().Nazwa);
    SetOdbiorca_Email(e.To.isEmpty() ? QString() : e.To.first().Adres);
    SetGUID_Odbiorcy(e.GetHeaderField(QStringLiteral("X-WOX-Odbiorca-GUID")));
    SetIleOdbiorcow(qint32(e.To.size()));
    QStringList lines;
    for (const TEmailAdres& a : e.To)
        lines << a.Nazwa + QLatin1Char('\t') + a.Adres;
    SetOdbiorcy(lines.join(mailCrLf));
    SetIleCC(qint32(e.Cc.size()));
    lines.clear();
    for (const TEmailAdres& a : e.Cc)
        lines << a.Nazwa + QLatin1Char('\t') + a.Adres;
    SetCC(lines.join(mailCrLf));
    SetPokwitowanie(e.ReturnReceipt);
    SetIleZalacznikow(qint32(e.Attachments.size()));
    SetFormatZalacznikow(QString());
    SetRozmiarZalacznikow(0);
    // From here the list holds the attachment names, and freeAttachmentName also uses it as the
    // names already taken, so it must start empty.
    lines.clear();
    // The attachments go into this mail's own folder, under plain names, and are found only there.
    const QString folder = FolderZalacznikow();
    if (!e.Attachments.isEmpty())
        QDir().mkpath(folder);
    QStringList notWritten;
    for (int i = 0; i < e.Attachments.size(); ++i) {
        const TEmailZalacznik& z = e.Attachments[i];
        // Positions count from 1. The name is first stripped to a plain one and then made unique
        // within this mail; the other order could bring back a duplicate.
        const QString name = freeAttachmentName(safeAttachmentName(z.Nazwa, i + 1), i + 1, lines);
        QSaveFile f(folder + name);
        // QSaveFile writes to a temporary file and puts it in place at commit. If opening, writing
        // or commit fails, no partial attachment appears under the final name.
        if (!f.open(QIODevice::WriteOnly) || f.write(z.Dane) != z.Dane.size() || !f.commit())
            notWritten << name;
        // The name is listed even when the write failed, so the list keeps matching
        // IleZalacznikow.
        lines << name;
        SetRozmiarZalacznikow(RozmiarZalacznikow() + qint32(z.Dane.size()));
        // The part after the slash is enough as the kind: "application/pdf" gives "pdf".
        const QString type = z.ContentType.contains(QLatin1Char('/')) ? z.ContentType.section(QLatin1Char('/'), 1) : z.ContentType;
        SetFormatZalacznikow(withKind(FormatZalacznikow(), type));
    }
    SetZalaczniki(lines.join(mailCrLf));
    // the mail is read whole; what the disk did not take stays in the EML file and is named
    if (!notWritten.isEmpty())
        MsgInfoJoin({QStringLiteral("Nie udało się zapisać załączników na dysku:"), mailCrLf, notWritten.join(mailCrLf), mailCrLf,
                     QStringLiteral("Folder:"), folder, mailCrLf,
                     QStringLiteral("Załączniki pozostają w pliku EML maila.")});
    return true;
}

// Adds files by path to the attachments already there, keeping the list, count, total size and
// kinds in step. A missing file is reported and skipped without stopping the others.
void TwoxMail::DodajZalaczniki(const QString& Lines)
{
    // Empty lines are kept here, unlike in mailLines, so that the number in the message below is
    // the line's place in the given text: for "a", an empty line and "b", a missing "b" is
    // reported as number 3.
    const QStringList lines = QString(Lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    MailEdit edit(*this);
    int number = 0;
    for (const QString& line : lines) {
        ++number;
        if (line.isEmpty())
            continue;
        const QString path = SciezkaZalacznika(line);
        if (!QFileInfo(path).isFile()) {
            MsgInfoJoin({QStringLiteral("Nie dodałem załącznika nr"), number, QStringLiteral("- plik nie istnieje."), mailCrLf,
                         path});
            continue;
        }
        // A path already listed is passed over silently, so its size and count are not added
        // again.
        if (mailLines(Zalaczniki()).contains(path))
            continue;
        SetZalaczniki(Zalaczniki().isEmpty() ? path : Zalaczniki() + mailCrLf + path);
        SetRozmiarZalacznikow(RozmiarZalacznikow() + qint32(QFileInfo(path).size()));
        SetIleZalacznikow(IleZalacznikow() + 1);
        const QString suffix = QFileInfo(path).suffix();
        if (!suffix.isEmpty())
            SetFormatZalacznikow(withKind(FormatZalacznikow(), QLatin1Char('.') + suffix));
    }
}

// Sends the mail after the user agrees and records the outcome. The checks come before any file is
// made; then the EML is written, sent and finally kept or removed according to the settings.
// Refusals and failed preparation leave by an abort, while a send that fails is told through
// Result and the mail's error flags.
void TwoxMail::Wyslij(TwoxSendMail& Result)
{
    // Cleared first, so that on an early end the caller does not read the result of an earlier
    // send.
    Result = TwoxSendMail();
    if (Wyslany())
        MsgErrorAbortJoin({QStringLiteral("Mail już został wysłany!"), mailCrLf, Odbiorca_Email(), mailCrLf, Temat(), mailCrLf,
                           WoxValue::Date(DataWysylki())});
    const QString chosen = optionText(opcjaKontoMaila);
    // The texts must be identical, letter case included. The mail is sent only through the account
    // chosen in the settings, which therefore has to be the mail's sender.
    if (chosen != Nadawca_Email())
        MsgErrorAbortJoin({QStringLiteral("Mail został przygotowany dla innego nadawcy!"), mailCrLf,
                           QStringLiteral("Nadawca ustawiony w programie:"), chosen, mailCrLf, QStringLiteral("Nadawca maila:"),
                           Nadawca_Email()});
    TKontoPocztowe* k = TKontoPocztowe::ZnajdzKonto(chosen);
    if (!k || !k->Kompletne())
        MsgErrorAbortJoin({QStringLiteral("Wysyłka nie jest możliwa. Adres nadawcy nie został skonfigurowany."), mailCrLf,
                           QStringLiteral("Najpierw skonfiguruj go w ustawieniach e-mail.")});
    // Declining is a plain return: no file has been made and Result stays as cleared above.
    if (!MsgAskJoin({QStringLiteral("Czy wysłać teraz ten mail?"), mailCrLf, GetZnacznikText()}))
        return;
    const QString file = PlikEML();
    if (!UtworzEML(file))
        MsgErrorAbortJoin({QStringLiteral("Nie udało się wygenerować pliku EML!"), mailCrLf, file});
    // A mail that never reached the transport's answer (the size question refused, the
    // transport stopped) is a mail not sent: its file stays only when failed mails are kept.
    bool odpowiedzTransportu = false;
    // The guard holds the flag by reference and reads it when the function ends. If the user
    // refuses the size, the flag is still false and the file is removed unless failed mails are
    // kept; once the transport has answered, the guard does nothing and the branches below decide.
    const auto sprzatanie = qScopeGuard([&] {
        if (!odpowiedzTransportu && !optionFlag(opcjaZachowujBledne))
            QFile::remove(file);
    });
    // Measured on the finished EML, since headers and encoding count too. The limit of 9961472
    // bytes is 9.5 × 1048576, and a file of exactly that size goes without the question.
    const qint64 size = QFileInfo(file).size();
    if (size > MaksRozmiarEML
        && !MsgAskJoin({QStringLiteral("Ten mail ma"), SizeText(1, QLatin1Char(' '), size),
                        QStringLiteral("w formacie EML. Czy na pewno spróbować go wysłać?"), mailCrLf,
                        QStringLiteral("Wiele serwerów odrzuci tak duży mail. Nadawca też się zdenerwuje."), mailCrLf,
                        QStringLiteral("Pomyśl, czy musisz wysłać wszystkie załączniki. Może warto je spakować do ZIP?"),
                        mailCrLf, QStringLiteral("Załączników:"), IleZalacznikow(), FormatZalacznikow(),
                        SizeTextShort(RozmiarZalacznikow())}))
        AbortMsg();
    {
        // The braces end the transport before its answer is marked as received. If it throws, the
        // flag stays false and the guard above takes over.
        TWoxChilkat transport;
        transport.WyslijEML(file, *k, Result);
    }
    odpowiedzTransportu = true;
    const QString emlFolder = TWoxFolder::GetPath(folderEML);
    // The lock starts only now, so the mail is not held during the network traffic; the lock taken
    // inside UtworzEML has already ended. The changes below are stored together.
    MailEdit edit(*this);
    if (Result.Ok) {
        SetDataWysylki(Now());
        // A successful retry clears the flags of an earlier failure, as otherwise Bledy would
        // still report the sent mail as failed.
        SetConnectError(false);
        SetLoginError(false);
        SetSMTPError(false);
        SetWyslany(true);
        SetSMTP_Pokwitowanie(Result.OdpowiedzSerwera);
        SetSMTP_Serwer(Result.SerwerSMTP);
        SetSMTP_Status(Result.StatusSMTP);
        SetSMTP_TLS(Result.Zabezpieczenia);
        SetZapisanyIMAP(Result.ZapisanyIMAP);
        // Read before the message is built, because the message tells the user whether the file
        // stays, and the same answer decides the removal below.
        const bool keep = optionFlag(opcjaZachowujWyslane);
        WoxValues v{QStringLiteral("Mail został pomyślnie wysłany."), mailCrLf, QStringLiteral("Serwer:"), Result.SerwerSMTP,
                    mailCrLf, QStringLiteral("TLS:"), Result.Zabezpieczenia, mailCrLf, QStringLiteral("Status:"), Result.StatusSMTP,
                    mailCrLf, QStringLiteral("Pokwitowanie:"), Result.OdpowiedzSerwera};
        if (Result.ZapisanyIMAP)
            v << mailCrLf << QString(QStringLiteral("Zapisałem w folderze ") + k->IMAP_FolderSent);
        if (keep)
            v << mailCrLf << QString(QStringLiteral("Zachowam plik EML w folderze ") + emlFolder);
        if (k->ZapiszSentDoIMAP && !Result.BladIMAP.isEmpty())
            v << mailCrLf << QStringLiteral("Wystąpił problem z zapisaniem do IMAP.") << Result.BladIMAP;
        v << mailCrLf << SizeText(1, QLatin1Char(' '), size);
        MsgInfoJoin(v);
        if (!keep)
            QFile::remove(file);
    } else {
        const bool keep = optionFlag(opcjaZachowujBledne);
        WoxValues v{QStringLiteral("Mail nie mógł zostać wysłany!")};
        if (Result.ProblemPolaczenia)
            v << QStringLiteral("Problem z połączeniem.");
        if (Result.ProblemLogowania)
            v << QStringLiteral("Problem z danymi logowania.");
        if (Result.OdmowaSerwera)
            v << QStringLiteral("Serwer zwrócił status błędu.");
        v << mailCrLf << QStringLiteral("Serwer:") << Result.SerwerSMTP << mailCrLf << QStringLiteral("TLS:") << Result.Zabezpieczenia
          << mailCrLf << QStringLiteral("Status:") << Result.StatusSMTP << mailCrLf << QStringLiteral("Nadawca:") << Nadawca_Nazwa()
          << QString(QLatin1Char('(') + Nadawca_Email() + QLatin1Char(')')) << mailCrLf << QStringLiteral("Odbiorca:")
          << Odbiorca_Nazwa() << QString(QLatin1Char('(') + Odbiorca_Email() + QLatin1Char(')')) << mailCrLf << Result.Komunikat;
        if (keep)
            v << mailCrLf << QString(QStringLiteral("Zachowam plik EML w folderze ") + emlFolder);
        MsgInfoJoin(v);
        // The flags are overwritten with this attempt's causes, so those of an earlier attempt do
        // not linger. With one of them set, DoWysylki no longer holds and Statystyka counts the
        // mail under that error.
        SetSMTPError(Result.OdmowaSerwera);
        SetConnectError(Result.ProblemPolaczenia);
        SetLoginError(Result.ProblemLogowania);
        // Only the error date is set; DataWysylki is reserved for a successful send.
        SetDataBledu(Now());
        if (!keep)
            QFile::remove(file);
    }
}

TwoxMail* TwoxMail::ZnajdzDlaPliku(const QString& FileName)
{
    // Names from the older file-based buffer may carry Windows folders.
    QString name = FileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The last path part up to its first dot: "C:\bufor\ABC.eml" gives "ABC".
    const QString guid = name.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    if (guid.isEmpty())
        return nullptr;
    TBazaX1* store = BazaMaili();
    if (!store)
        return nullptr;
    // The lookup reads only what is loaded; a store not used yet is read first.
    store->ZapewnijAktualna();
    // The cast turns an object of another class into nullptr, so callers have one empty case to
    // test.
    return dynamic_cast<TwoxMail*>(store->ZnajdzWgGUID(guid));
}

// The counters are cleared first and stay zero when there is no store. They overlap on purpose of
// their tests: a mail that is Gotowy also counts under DoWysylki, and one with two error flags
// counts under both, so their sum is not the number of mails.
void TwoxMail::Statystyka(TStatystykaMaili& Stat)
{
    Stat = TStatystykaMaili();
    TBazaX1* store = BazaMaili();
    if (!store)
        return;
    for (int i = 0; i < store->Count(); ++i) {
        const auto* m = dynamic_cast<const TwoxMail*>(store->GetItem(i));
        // An item that is not a TwoxMail is left out of all counters.
        if (!m)
            continue;
        if (m->GetUsuniety()) {
            ++Stat.Usuniete;
            continue;
        }
        Stat.Gotowe += m->Gotowy() ? 1 : 0;
        Stat.Brudnopisy += m->Brudnopis() ? 1 : 0;
        Stat.DoWysylki += m->DoWysylki() ? 1 : 0;
        Stat.Wyslane += m->Wyslany() ? 1 : 0;
        Stat.BledyPolaczenia += m->ConnectError() ? 1 : 0;
        Stat.BledyLogowania += m->LoginError() ? 1 : 0;
        Stat.BledyStatusu += m->SMTPError() ? 1 : 0;
    }
}

// The base class makes the index entry; the mail adds its date, subject and number to that same
// object.
TIndeks* TwoxMail::BuildIndeks()
{
    TIndeks* ix = T_woxMail::BuildIndeks();
    ix->Data = Data();
    ix->Tytul = Temat();
    ix->Numer = Numer();
    return ix;
}

// A numbering registered as "E-mail" takes precedence; without one the base class decides.
TNumerowanie* TwoxMail::GetNumerowanie()
{
    if (TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("E-mail")))
        return n;
    return T_woxMail::GetNumerowanie();
}

// An already open store is returned before a new one is created, so repeated calls work on the
// same mails. Callers still test the result for null.
TBazaX1* BazaMaili()
{
    if (TBazaX1* b = BazaX1WgNumeru(baza_Maile))
        return b;
    return TBazaX1::Create(baza_Maile, nullptr, false, NazwaPlikuBazy(baza_Maile));
}

// Can be called again without registering the class twice. An object dump already set in
// StoreServices is left in place and not replaced by this one.
void ZarejestrujKlasyMaili()
{
    if (!FindClassById(MailClassId))
        ZarejestrujKlase(TwoxMail::StaticClass(), MailClassId, baza_Maile);
    // the records' JSON texts and export files come from the transport's object dump
    if (!StoreServices().JSONObiektu)
        StoreServices().JSONObiektu = [](TObject& obiekt, int tryb) {
            QString tekst;
            TWoxChilkat::ObiektDoJSON(&obiekt, quint8(tryb), tekst);
            return tekst;
        };
}
