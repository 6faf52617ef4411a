/*
 * Sends a support ticket and, separately, a data package to a web service under a ticket id and a
 * one-time password. Nowy makes that identity, and AdresZgloszenia builds the address of both
 * requests from it. Each sender first resets Result and stops there if the id or password is
 * empty. For a ticket, the form is filled, the log and technical data are written out and zipped,
 * the plain copies are removed, and then the form is posted. Ok in Result is set from the status
 * of the answer.
 */
#include "mail/woxNapiszDoWOX.h"

#include "core/WoxFiles.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "core/woxJednostki.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUuid>

QString ZgloszeniaAdresUslugi = ChilkatMakerSite + QStringLiteral("/api24/Velto");

namespace {

QString zgloszenieWebId()
{
    const QString id = ChilkatHooks.WebId ? ChilkatHooks.WebId() : QString();
    return id.isEmpty() ? QStringLiteral("wox") : id;
}

// Truncate replaces what an earlier attempt under the same name left. An empty text writes 0 bytes
// and still counts as success.
bool zgloszenieZapisz(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text.toUtf8()) >= 0;
}

// Letters of any alphabet, digits, hyphens and underscores stay and the rest is dropped, so
// "A/12.b" becomes "A12b". The cut to 100 characters comes after the filtering. A text with none
// of these characters gives an empty name.
QString zgloszenieNazwaPliku(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
    return out.left(100);
}

} // namespace

TIdentyfikatorZgloszenia TIdentyfikatorZgloszenia::Nowy()
{
    TIdentyfikatorZgloszenia t;
    t.ID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString otp;
    // letters and digits only: the password is a path part and a ZIP password
    static const char znaki[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    // The alphabet has 57 characters, so 22 draws at about 5.83 bits each give some 128 bits. The
    // -1 leaves out the array's closing zero byte, and bounded() excludes its upper limit, so the
    // index runs from 0 to 56.
    for (int i = 0; i < 22; ++i)
        otp += QLatin1Char(znaki[QRandomGenerator::system()->bounded(int(sizeof znaki) - 1)]);
    t.OTP = otp;
    return t;
}

QString NumerZgloszeniaZOdpowiedzi(const QString& Body)
{
    // name=value lines; the first "ID" counts, any other line is the service's own
    const QStringList lines = Body.split(QLatin1Char('\n'));
    // The split is at the first "=", so "ID = 7=8" gives "7=8" with the outer spaces trimmed.
    // Lines with no "=" or with nothing before it are passed over. The name is compared with its
    // case, and the value is cut to 200 characters.
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed() == QLatin1String("ID"))
            return line.mid(eq + 1).trimmed().left(200);
    }
    return QString();
}

QString AdresZgloszenia(const TIdentyfikatorZgloszenia& Identity, const QString& Action)
{
    return JoinValues(QStringLiteral("/"), {ZgloszeniaAdresUslugi, zgloszenieWebId(), ZgloszeniaWersja, Action, Identity.ID, Identity.OTP});
}

void WyslijZgloszenie(const TIdentyfikatorZgloszenia& Identity, const TAPIzgloszenie& Ticket, TAPIwyslijZgloszenie& Result)
{
    // Clearing Result before the checks means an early return leaves Ok false and nothing from a
    // previous sending.
    Result = TAPIwyslijZgloszenie();
    if (Identity.ID.isEmpty() || Identity.OTP.isEmpty() || Ticket.Tytul.isEmpty() || Ticket.Tresc.isEmpty())
        return;
    const TUkryjWAdresach ukryj(Identity.OTP);
    LogJoin({QStringLiteral("NAPISZ DO WOX"), QStringLiteral("Wysyłam zgłoszenie"), Identity.ID});
    const QString url = AdresZgloszenia(Identity, QStringLiteral("napisz"));
    TWoxStrings pola;
    const auto pole = [&pola](const QString& name, const QString& value) { pola.Add(name + QLatin1Char('=') + value); };
    pole(QStringLiteral("tytul"), Base64OfText(Ticket.Tytul));
    pole(QStringLiteral("tresc"), Base64OfText(Ticket.Tresc));
    pole(QStringLiteral("osoba"), Base64OfText(Ticket.Osoba));
    pole(QStringLiteral("tel"), Ticket.Telefon);
    pole(QStringLiteral("mail"), Ticket.Email);
    pole(QStringLiteral("zgody"), Base64OfText(Ticket.Zgody));
    pole(QStringLiteral("user"), Base64OfText(Ticket.Uzytkownik));

    // named by the ticket, not by its password: file names reach the log
    const QString folder = TWoxFolder::GetPath(1);
    const QString plik = zgloszenieNazwaPliku(Identity.ID);
    const QString tech = folder + plik + QStringLiteral(".tech");
    const QString log = folder + plik + QStringLiteral(".log");
    TWoxStrings pliki;
    if (!Ticket.DaneTechniczne.isEmpty() && zgloszenieZapisz(tech, Ticket.DaneTechniczne))
        pliki.Add(tech);
    if (!Ticket.Log.isEmpty() && zgloszenieZapisz(log, Ticket.Log))
        pliki.Add(log);
    if (pliki.Count() > 0) {
        const QString zip = folder + plik + QStringLiteral(".zip");
        TChilkatZipResult z;
        TWoxChilkat::SpakujZIP(pliki, zip, z, {}, {}, {}, Identity.OTP);
        if (z.Ok) {
            QFile f(zip);
            if (f.open(QIODevice::ReadOnly))
                pole(QStringLiteral("zip"), QString::fromLatin1(f.readAll().toBase64()));
            Result.PlikZalacznika = zip;
        } else {
            Result.BladZalacznika = z.Komunikaty;
        }
    }
    // The plain copies must exist until packing is over, and they go whether or not it worked. The
    // archive stays on disk.
    QFile::remove(tech);
    QFile::remove(log);
    // the plain texts travel too, as the service reads them without the archive
    pole(QStringLiteral("tech"), Ticket.DaneTechniczne);
    pole(QStringLiteral("log"), Ticket.Log);

    TWoxChilkat::WyslijPOST(url, &pola, hfNowaKontrolka, nullptr, Result.Odpowiedz);
    if (Result.Odpowiedz.Status == 252) {
        Result.Ok = true;
        Result.NumerZgloszenia = NumerZgloszeniaZOdpowiedzi(Result.Odpowiedz.Tresc);
        // the ticket number comes from outside: only its safe characters name the file
        Result.PlikKopii = folder + QStringLiteral("Napisz do WOX ") + zgloszenieNazwaPliku(Result.NumerZgloszenia) + QStringLiteral(".wox");
        // The copy holds seven form texts in this fixed order; the technical data and the log are
        // not in it.
        zgloszenieZapisz(Result.PlikKopii, QStringList{Ticket.Tytul, Ticket.Tresc, Ticket.Osoba, Ticket.Telefon, Ticket.Email,
                                                       Ticket.Zgody, Ticket.Uzytkownik}
                                               .join(QStringLiteral("\r\n")));
        LogJoin({QStringLiteral("NAPISZ DO WOX"), QStringLiteral("Zgłoszenie OK"), Result.NumerZgloszenia, Result.PlikKopii});
    } else {
        LogJoin({QStringLiteral("NAPISZ DO WOX Problem Zgłoszenie"), Result.Odpowiedz.Status, Result.Odpowiedz.Blad});
    }
}

// Accepts status 254 besides 252, unlike the ticket itself. The ticket number and the file paths
// in Result stay empty here.
void WyslijDaneZgloszenia(const TIdentyfikatorZgloszenia& Identity, const QString& DataFile, TAPIwyslijZgloszenie& Result)
{
    Result = TAPIwyslijZgloszenie();
    if (Identity.ID.isEmpty() || Identity.OTP.isEmpty())
        return;
    const TUkryjWAdresach ukryj(Identity.OTP);
    LogJoin({QStringLiteral("Wysyłam dane"), Identity.ID, DataFile, SizeText(0, QChar(), QFileInfo(DataFile).size())});
    TWoxChilkat::WyslijPlik(AdresZgloszenia(Identity, QStringLiteral("dane")), DataFile, nullptr, 0, nullptr, Result.Odpowiedz);
    if (Result.Odpowiedz.Status == 252 || Result.Odpowiedz.Status == 254) {
        Result.Ok = true;
        LogJoin({QStringLiteral("NAPISZ DO WOX"), QStringLiteral("Wysyłanie danych OK")});
    } else {
        LogJoin({QStringLiteral("NAPISZ DO WOX Problem z wysłaniem danych"), Result.Odpowiedz.Status, Result.Odpowiedz.Blad});
    }
}
