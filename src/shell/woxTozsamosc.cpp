/*
 * Creates identities, marks them removed, filters them and links them, each being one folder
 * inside the storage folder. A new one first passes SprawdzNowaTozsamosc, then UtworzTozsamosc or
 * UtworzTozsamoscNaSerwerze hands over to utworzTozsamoscTs, which fills a hidden sibling folder
 * and renames it into place. Refusals leave by exception, so the code after a check relies on that
 * check having passed. Removing, linking and changing the storage folder run SzukajTozsamosci
 * afterwards, which rebuilds the shared list and destroys its old objects. Creating an identity
 * does not refresh that list.
 */
#include "shell/woxTozsamosc.h"

#include "core/WoxFiles.h"
#include "core/woxStrings.h"
#include "core/woxJednostki.h"
#include "core/woxCheckFolder.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxSystem.h"
#include "core/woxUtils.h"
#include "core/woxXML.h"
#include "core/woxZnaki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosci.h"
#include "store/Wox_dm.h"
#include "store/defBaza.h"
#include "store/woxDostawcaSQL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

// The two store-file hooks are tested before they are called, so an identity can be created while
// they are still unset.
TTozsamoscHooks TozsamoscHooks;

namespace {

// Serves both as an item between the parts of a message and as the line separator of
// "tożsamość.dat".
const QString nlTozsamosci = QStringLiteral("\r\n");

// An empty text becomes "/", which ZmienFolderPrzechowywania then refuses as a root.
QString zUkosnikiemTs(const QString& f) { return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'); }
// Takes off every trailing slash, not just one, but keeps a lone "/": "/mag/Firma//" becomes
// "/mag/Firma". QFileInfo needs this form, because fileName() is empty for a path that ends in a
// slash.
QString bezUkosnikaTs(QString f)
{
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

// The hidden working folder beside the final one: the identity search skips hidden folders.
QString folderRoboczyTs(const QString& folder)
{
    // The working folder shares its parent with the final one, so the closing rename only changes
    // a name and moves no data. "/mag/Firma/" gives "/mag/.Firma.tworzona-" plus eight characters
    // of a new GUID and a slash, so two attempts at the same name do not share a folder.
    const QFileInfo fi(bezUkosnikaTs(folder));
    return zUkosnikiemTs(fi.path()) + QLatin1Char('.') + fi.fileName() + QStringLiteral(".tworzona-")
           + NewGUIDString().mid(1, 8) + QLatin1Char('/');
}

// Everything under the working folder goes; a failure here leaves only a hidden folder.
void usunRoboczyTs(const QString& folder)
{
    // An empty path would stand for the current directory, and its contents would be deleted.
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

QString bladTozsamosciTs(const std::exception& e)
{
    // The program's own exceptions carry their text as a QString; the others offer only what(),
    // read here in the system's 8-bit encoding.
    if (const auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

bool NazwaTozsamosciPoprawna(const QString& Nazwa)
{
    // The length is counted in UTF-16 units. Comparing with the trimmed text refuses blanks at
    // either end without changing the name for the caller.
    if (Nazwa.isEmpty() || Nazwa.size() > MaksDlugoscNazwyTozsamosci || Nazwa.trimmed() != Nazwa)
        return false;
    // Each UTF-16 unit is tested alone, so a character stored as a surrogate pair, such as an
    // emoji, is refused: neither half counts as printable.
    return std::all_of(Nazwa.begin(), Nazwa.end(), [](QChar c) { return c.isPrint(); });
}

// NazwaTozsamosciZFolderu must be able to undo this, which is why "%" itself is escaped too.
// "Kowalski/Nowak" becomes "Kowalski%2FNowak", "100%" becomes "100%25" and ".abc" becomes
// "%2Eabc", while a dot further on stays as it is. A change to the escaped set has to keep
// existing folder names readable.
QString FolderZNazwyTozsamosci(const QString& Nazwa)
{
    QString folder;
    folder.reserve(Nazwa.size());
    for (qsizetype i = 0; i < Nazwa.size(); ++i) {
        const QChar c = Nazwa.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('%') || (i == 0 && c == QLatin1Char('.')))
            folder += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            folder += c;
    }
    return folder;
}

QString NazwaTozsamosciZRejestru(const QString& NazwaFirmy)
{
    // The cut to the longest name comes before the filtering, so characters that are dropped later
    // still use up the limit. Empty parts are skipped, so blanks standing side by side do not
    // count as words.
    const QStringList slowa = OnlyAlnumSpace(NazwaFirmy.left(MaksDlugoscNazwyTozsamosci)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return slowa.mid(0, 4).join(QLatin1Char(' '));
}

QString ProponowanaNazwaTozsamosci(const QString& NazwaFirmy)
{
    // simplified() runs first because it turns line breaks and tabs into blanks; the isPrint
    // filter alone would drop them and glue the words together.
    QString nazwa;
    for (QChar c : NazwaFirmy.simplified())
        if (c.isPrint())
            nazwa += c;
    // The cut can fall right after a blank, and NazwaTozsamosciPoprawna refuses such an ending,
    // hence the trim after it. A text with nothing printable comes out empty and would be refused
    // there.
    return nazwa.left(MaksDlugoscNazwyTozsamosci).trimmed();
}

QString NazwaTozsamosciZFolderu(const QString& Folder)
{
    QString nazwa;
    nazwa.reserve(Folder.size());
    // Reads from left to right and never rereads what it has decoded, so "%252F" gives "%2F" and
    // not "/".
    for (qsizetype i = 0; i < Folder.size(); ++i) {
        bool ok = false;
        // An escape needs two characters after the "%", and ok stays false when they are missing
        // or are not a number in base 16. Such a "%" is then kept as plain text, so "50%" and
        // "5%zz" come back unchanged.
        const int kod = Folder.at(i) == QLatin1Char('%') && i + 2 < Folder.size() ? Folder.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            nazwa += QChar(kod);
            // Together with the loop's own step this passes all three characters of the escape.
            i += 2;
        } else {
            nazwa += Folder.at(i);
        }
    }
    return nazwa;
}

// The checks run from the cheapest to the one that looks at the disk, and the first failure ends
// the function by exception. Returning normally is the only sign of success. The folder may still
// appear later, so utworzTozsamoscTs tests for it again.
void SprawdzNowaTozsamosc(const QString& Nazwa, const QString& NIP)
{
    if (Nazwa.trimmed().isEmpty())
        MsgErrorAbort(QStringLiteral("Musisz podać nazwę tożsamości!"));
    const QString nip = NIP.trimmed();
    if (!nip.isEmpty()) {
        // With no checking service set, a NIP that was typed in counts as wrong and is refused,
        // not let through.
        const bool dobry = UslugiIdentyfikatorow.SprawdzNIP && UslugiIdentyfikatorow.SprawdzNIP(nip, false);
        if (!dobry)
            MsgErrorAbortJoin({QStringLiteral("To nie jest prawidłowy numer NIP!"), nlTozsamosci, nip});
    } else if (!MsgAskJoin({QStringLiteral("Czy na pewno utworzyć tożsamość bez firmy?"), nlTozsamosci,
                            QStringLiteral("Zalecamy podanie nazwy firmy, co pozwoli utworzyć bazę użytkowników i "
                                           "kontrahentów.")})) {
        throw EAbort();
    }
    if (!NazwaTozsamosciPoprawna(Nazwa))
        MsgErrorAbortJoin({QStringLiteral("Taka nazwa tożsamości nie jest prawidłowa!"), nlTozsamosci, Nazwa, nlTozsamosci,
                           QStringLiteral("Dozwolone są co najwyżej 64 znaki, bez znaków sterujących i bez spacji na początku i końcu.")});
    // Tests the escaped folder name, so whatever already stands at that path, a plain file
    // included, makes the name taken.
    if (QFileInfo::exists(FolderNowejTozsamosci(Nazwa)))
        MsgErrorAbortJoin({QStringLiteral("Taka nazwa tożsamości jest zajęta! Musisz podać inną."), nlTozsamosci, Nazwa});
}

QString FolderNowejTozsamosci(const QString& Nazwa)
{
    // The name is joined straight onto the storage folder, so that text has to end in a slash
    // already.
    return bezUkosnikaTs(WoxApplication()->FolderPrzechowywania() + FolderZNazwyTozsamosci(Nazwa));
}

// The TTozsamosc constructor looks for its database under this same file name, so the two must
// change together.
QString PlikADONowejTozsamosci(const QString& Nazwa) { return zUkosnikiemTs(FolderNowejTozsamosci(Nazwa)) + QStringLiteral("woxvelto.db"); }

QString ConnectionStringTozsamosci(const QString& PlikADO) { return JetConnectionString(PlikADO, false); }

QString RodzajKomputera() { return PowerKindText(); }

QString UlicaFirmyTozsamosci(const TDane& Dane)
{
    return FirstNonEmpty(Dane.Adres(), JoinValues(QStringLiteral(" "), {Dane.Ulica(), Dane.NrDomu(), Dane.NrLokalu()}));
}

void ZapiszAdresFirmyTozsamosci(TwoxXML& Xml, const TDane& Dane)
{
    // utworzTozsamoscTs has already written these four entries empty, and this replaces them.
    Xml.WriteValue(QStringLiteral("/Firma/Adres"), UlicaFirmyTozsamosci(Dane));
    Xml.WriteValue(QStringLiteral("/Firma/Kod"), Dane.Kod());
    Xml.WriteValue(QStringLiteral("/Firma/Miasto"), Dane.Miasto());
    Xml.WriteValue(QStringLiteral("/Firma/Dane"), Dane.Wizytowka(491));
}

QString TekstTozsamoscDat(TDateTime Utworzono)
{
    TWoxApplication* app = WoxApplication();
    return JoinScalarValues({QString(QStringLiteral("Utworzono ") + DateTimeText(1, Utworzono)), app->NazwaProgramu(),
                             app->WersjaProgramu(), app->DataProgramu(), InstallationID(), WindowsVersionText(false),
                             RodzajKomputera()},
                            nlTozsamosci);
}

namespace {

// Both kinds of identity: a database file made in the working folder, or (serwer given) the
// tables made on the server and the password sealed once the folder is in place.
bool utworzTozsamoscTs(const QString& Folder, const QString& PlikADO, const QString& Nazwa, const QString& ConnectionString,
                       const TConnectionString* serwer, const TDane* Dane)
{
    // SerwerConnectionString is given no password, so the text that goes into the file has none.
    // For a database file, a connection string from the caller wins, and an empty one is built
    // from PlikADO. That is the final path, not the working one, because the text is read only
    // after the rename.
    const QString polaczenie = serwer ? SerwerConnectionString(serwer->Host, serwer->Port, serwer->Baza, serwer->Uzytkownik, serwer->PlikCA)
                                      : ConnectionString.isEmpty() ? ConnectionStringTozsamosci(PlikADO) : ConnectionString;
    const QString folder = zUkosnikiemTs(Folder);
    const QString roboczy = folderRoboczyTs(folder);
    // The database is made where it will live once the folder is renamed into place.
    const bool bazaWFolderze = !serwer && PlikADO.startsWith(folder);
    // With the folder "/mag/Firma/" and the database "/mag/Firma/woxvelto.db", the part after the
    // folder, "woxvelto.db", is put behind the working folder. The slash at the end of folder
    // matters: without it "/mag/Firma2/x.db" would also seem to lie inside "/mag/Firma". A
    // database elsewhere is made directly at its own path.
    const QString bazaRobocza = serwer ? QString() : bazaWFolderze ? roboczy + PlikADO.mid(folder.size()) : PlikADO;

    // Failures in this first stage are shown in one box and answered with false. Those of the
    // second stage below are passed on to the caller as exceptions.
    try {
        if (QFileInfo::exists(bezUkosnikaTs(folder)))
            throw Exception(JoinScalarValues({QStringLiteral("Folder tożsamości już istnieje."), nlTozsamosci, folder}));
        if (serwer) {
            // Before anything is written: a wrong password, host or database leaves no folder.
            QString powod;
            if (!TqWox_dm::UtworzBazeNaSerwerze(*serwer, powod))
                throw Exception(JoinScalarValues({QStringLiteral("Nie udało się przygotować bazy danych na serwerze."), nlTozsamosci,
                                                  serwer->Opis(), nlTozsamosci, powod}));
        }
        if (!QDir().mkpath(roboczy) || !QFileInfo(roboczy).isDir())
            throw Exception(JoinScalarValues({QStringLiteral("Nie ma folderu dla tożsamości."), nlTozsamosci, folder}));
        // the user is told of the folder by the name it takes once it is complete
        MsgInfo(QStringLiteral("Folder został pomyślnie utworzony.") + nlTozsamosci + folder + nlTozsamosci
                + QStringLiteral("Możesz kontynuować pracę."));
        if (!serwer) {
            // The outcome comes back in this object, not as an exception, so Ok has to be turned
            // into one here to reach the common cleanup. The message names PlikADO, since the
            // working path means nothing to the user.
            TwoxCreateADODatabase baza;
            UtworzBazeADO(bazaRobocza, 0, QString(), baza);
            if (!baza.Ok)
                throw Exception(JoinScalarValues({QStringLiteral("Nie udało się utworzyć bazy danych."), nlTozsamosci, PlikADO,
                                                  nlTozsamosci, baza.Powod}));
        }
        // The file lies in the working folder, but its text already describes the final place.
        ZapiszPlikConnectionString(roboczy + QStringLiteral("connection-string"), polaczenie);
    } catch (const EAbort&) {
        // Caught ahead of std::exception so that a cancel is passed on silently instead of ending
        // in the error box below.
        usunRoboczyTs(roboczy);
        if (!serwer && !bazaWFolderze)
            QFile::remove(bazaRobocza);
        throw;
    } catch (const std::exception& e) {
        // The cleanup comes before the box, so nothing half made stays on disk while the box waits
        // for an answer.
        usunRoboczyTs(roboczy);
        if (!serwer && !bazaWFolderze)
            QFile::remove(bazaRobocza);
        MsgBoxJoin({QStringLiteral("Nie mogę utworzyć żądanej tożsamości!"), nlTozsamosci, Nazwa, nlTozsamosci, folder,
                    nlTozsamosci, bladTozsamosciTs(e)},
                   mkError, &e);
        return false;
    }

    // Without a party both texts stay empty, which further down also means that no registry entry
    // is written.
    const QString nazwaFirmy = Dane ? Dane->Nazwa() : QString();
    const QString nipFirmy = Dane ? Dane->NIP() : QString();
    LogJoin({QStringLiteral("Tworzę tożsamość"), QString(QLatin1Char('\t') + folder), QString(QLatin1Char('\t') + Nazwa),
             QString(QLatin1Char('\t') + nazwaFirmy), QString(QLatin1Char('\t') + nipFirmy)});

    // Whatever is thrown from here to the rename removes the working folder and goes on to the
    // caller unchanged, without a box from this function.
    try {
        // Taken once, so that the two description files carry the same moment of creation.
        const TDateTime teraz = Now();
        try {
            WriteTextFile(roboczy + QStringLiteral("tożsamość.dat"), TekstTozsamoscDat(teraz));
        } catch (const std::exception&) {
            // The description is a courtesy for people browsing the folder; the identity works without it.
        }

        TWoxApplication* app = WoxApplication();
        {
            // The object lives only inside this block, so it is gone before the folder changes its
            // name.
            TwoxXML xml(roboczy + QStringLiteral("tozsamosc.xml"));
            auto w = [&xml](const char* sciezka, const QString& v) { xml.WriteValue(QString::fromUtf8(sciezka), v); };
            w("/tozsamosc/Nazwa", Nazwa);
            // The final folder is written although the file still lies in the working one. The
            // path in roboczy stops existing with the rename and must not get into any stored
            // text.
            w("/tozsamosc/Folder", folder);
            w("/tozsamosc/Przechowywanie", app->FolderPrzechowywania());
            // For a server this holds the description of the connection, as there is no database
            // file to name.
            w("/tozsamosc/ADO", serwer ? serwer->Opis() : PlikADO);
            w("/tozsamosc/Utworzono", DateTimeToISO(0, teraz));
            w("/Firma/Nazwa", nazwaFirmy);
            // The address entries start empty, and ZapiszAdresFirmyTozsamosci overwrites them when
            // there is a party. Its call has to stay below these lines, or the empty values would
            // wipe the real ones.
            w("/Firma/Adres", QString());
            w("/Firma/Kod", QString());
            w("/Firma/Miasto", QString());
            w("/Firma/Email", Dane ? Dane->email() : QString());
            w("/Firma/NIP", nipFirmy);
            w("/Firma/Dane", QString());
            if (Dane)
                ZapiszAdresFirmyTozsamosci(xml, *Dane);
            w("/Folder/Przechowywanie", app->FolderPrzechowywania());
            w("/Aplikacja/Nazwa", app->NazwaProgramu());
            w("/Aplikacja/Wersja", app->WersjaProgramu());
            w("/Aplikacja/Data", app->DataProgramu());
            w("/Aplikacja/Path", ProgramFolderCached());
            w("/Aplikacja/DataPath", CommonDataFolder());
            w("/Komputer/Rodzaj", RodzajKomputera());
            w("/Komputer/Windows", WindowsVersionText(false));
            xml.Save();
        }

        // Dane is handed on even when it is null, so a hook must cope with an identity without a
        // company. StanFolderuTozsamosci recognises an unlisted folder as an identity only if it
        // holds the contractors file, so without the second hook this identity could not later be
        // found for linking.
        if (TozsamoscHooks.ZapiszUzytkownika)
            TozsamoscHooks.ZapiszUzytkownika(roboczy + QStringLiteral("Użytkownicy2.wox"), Dane);
        if (TozsamoscHooks.ZapiszKontrahenta)
            TozsamoscHooks.ZapiszKontrahenta(roboczy + QStringLiteral("Kontrahenci.wox"), Dane);

        // Looked up again because the folder may have appeared while the database and the files
        // were being written.
        if (QFileInfo::exists(bezUkosnikaTs(folder)))
            throw Exception(JoinScalarValues({QStringLiteral("Folder tożsamości już istnieje."), nlTozsamosci, folder}));
        // The password is sealed last: an identity that never came to be leaves none behind,
        // and another identity's password for the same server is put back.
        const QString poprzednieHaslo = serwer ? HasloSerwera(*serwer) : QString();
        if (serwer && !ZapiszHasloSerwera(*serwer, serwer->Haslo))
            throw Exception(QStringLiteral("Nie udało się zapisać hasła do serwera bazy danych w magazynie haseł."));
        // This is the moment the identity comes into being: until now SzukajTozsamosci could not
        // see the folder. The password is already stored, so a failed rename has to undo that
        // first, either deleting it or putting the former one back.
        if (!QDir().rename(bezUkosnikaTs(roboczy), bezUkosnikaTs(folder))) {
            if (serwer) {
                if (poprzednieHaslo.isEmpty())
                    UsunHasloSerwera(*serwer);
                else
                    ZapiszHasloSerwera(*serwer, poprzednieHaslo);
            }
            throw Exception(JoinScalarValues({QStringLiteral("Nie udało się nadać folderowi tożsamości docelowej nazwy."),
                                              nlTozsamosci, folder}));
        }
    } catch (...) {
        usunRoboczyTs(roboczy);
        if (!serwer && !bazaWFolderze)
            QFile::remove(bazaRobocza);
        throw;
    }
    // the identity chooser shows the company's NIP and name before the identity is first opened,
    // in the form the company's user record keeps them there
    QStringList wpis;
    // The order is fixed: TTozsamosc::NIP reads the part before the "|" and Firma the part after
    // it. The NIP "123" and the name "Firma ABC" are stored as "123|Firma ABC".
    for (const QString& czesc : {nipFirmy, nazwaFirmy})
        if (!czesc.isEmpty())
            wpis << czesc;
    // A company name without a NIP is not stored, because it would be the only part and would be
    // read back as the NIP. A NIP alone is fine: the missing second part reads as an empty
    // company.
    if (!nipFirmy.isEmpty())
        RejestrZapiszTekst(KluczTozsamosciWOX, Nazwa, wpis.join(QLatin1Char('|')));
    return true;
}

} // namespace

bool UtworzTozsamosc(const QString& Folder, const QString& PlikADO, const QString& Nazwa,
                     const QString& ConnectionString, const TDane* Dane)
{
    // The null server pointer is what selects the database file kind.
    return utworzTozsamoscTs(Folder, PlikADO, Nazwa, ConnectionString, nullptr, Dane);
}

bool UtworzTozsamoscNaSerwerze(const QString& Folder, const QString& Nazwa, const TConnectionString& Serwer, const TDane* Dane)
{
    // The database path and the connection string are left empty because the server branch uses
    // neither; it builds its text from Serwer.
    return utworzTozsamoscTs(Folder, QString(), Nazwa, QString(), &Serwer, Dane);
}

void OznaczTozsamoscUsunieta(const QString& Folder)
{
    const QString f = zUkosnikiemTs(Folder);
    // The two lists are paired by position: each file is renamed to the marker at the same index,
    // and SzukajTozsamosci looks for exactly these marker names.
    const QStringList z{QStringLiteral("tożsamość.dat"), QStringLiteral("tozsamosc.xml")};
    const QStringList na{QStringLiteral("tożsamość_dat.usunięta"), QStringLiteral("tozsamosc_xml.usunięta")};
    for (int i = 0; i < z.size(); ++i) {
        if (!QFileInfo::exists(f + z[i]))
            continue;
        if (QFileInfo::exists(f + na[i]))
            continue;   // already marked once; the folder is not listed either way
        // The files are renamed one after the other. If the second fails, the first already bears
        // its marker, and one marker is enough for SzukajTozsamosci to leave the folder out.
        if (!QFile::rename(f + z[i], f + na[i]))
            MsgErrorAbortJoin({QStringLiteral("Nie udało się usunąć tożsamości."), nlTozsamosci, QString(f + z[i])});
    }
}

QList<TTozsamosc*> FiltrujTozsamosci(const QString& Filtr, bool TylkoOstatnie)
{
    // The pointers still belong to the shared list. They are valid only until the next
    // SzukajTozsamosci or ZwolnijTozsamosci, so the result should not be kept across either.
    QList<TTozsamosc*> l;
    for (const auto& t : Tozsamosci().Lista()) {
        // The name is tried first because it is held in memory, while NIP and Firma each read the
        // registry.
        const bool pasuje = MatchesAllWords(Filtr, t->Nazwa()) || MatchesAllWords(Filtr, t->NIP())
                            || MatchesAllWords(Filtr, t->Firma());
        if (pasuje && (!TylkoOstatnie || t->OstatnioUzywana()))
            l << t.get();
    }
    return l;
}

void UsunTozsamoscZListy(TTozsamosc* Tozsamosc)
{
    // The count comes before the null test, so with a single identity the user gets this message
    // even when nothing is selected.
    if (IleTozsamosci() <= 1)
        MsgErrorAbort(QStringLiteral("Nie możesz usunąć jedynej tożsamości!"));
    if (!Tozsamosc)
        MsgErrorAbort(QStringLiteral("Wybierz jakąś tożsamość!"));
    if (Tozsamosc->Biezaca())
        MsgErrorAbortJoin({QStringLiteral("Nie możesz usunąć bieżącej tożsamości!"), nlTozsamosci, Tozsamosc->Nazwa()});
    if (!MsgAskJoin({QStringLiteral("Czy usunąć tę tożsamość?"), nlTozsamosci,
                     QStringLiteral("Dane zostaną zarchiwizowane na dysku, ale nie będą już dostępne w ramach tożsamości"),
                     nlTozsamosci, Tozsamosc->Nazwa(), nlTozsamosci, Tozsamosc->Folder()}))
        throw EAbort();
    OznaczTozsamoscUsunieta(Tozsamosc->Folder());
    // The search destroys the old list objects, so Tozsamosc must not be used from here on, by the
    // caller either.
    SzukajTozsamosci();
}

void ZmienFolderPrzechowywania(const QString& Folder)
{
    // The path is normalised before the root test, so "/dane/.." is seen as "/" and refused like
    // the root itself.
    const QString folder = zUkosnikiemTs(QDir::cleanPath(Folder));
    if (QDir(folder).isRoot() || folder == QStringLiteral("/"))
        MsgErrorAbort(QStringLiteral("Nie możesz wybrać głównego katalogu dysku. Wybierz podkatalog."));
    TwoxShFileInfo info;
    ShellFileInfo(bezUkosnikaTs(folder), info);
    if (!info.Ok || !QFileInfo(folder).isDir())
        MsgErrorAbortJoin({QStringLiteral("Nie udało się pobrać informacji o tym folderze."), nlTozsamosci, folder});
    WoxValues pytanie{QStringLiteral("Czy chcesz ustawić nowy folder przechowywania tożsamości?"), nlTozsamosci, folder,
                      nlTozsamosci, QStringLiteral("nazwa wyświetlana:"), info.DisplayName};
    // A problematic folder only adds the warning to the question; the user may still accept it.
    if (info.Problematic)
        pytanie << nlTozsamosci << QStringLiteral("UWAGA, TEN FOLDER SPOWODUJE PROBLEMY!") << nlTozsamosci << info.WarningText;
    if (!MsgAskJoin(pytanie))
        throw EAbort();
    WoxApplication()->SetFolderPrzechowywania(folder);
    MsgInfoJoin({QStringLiteral("Ustawiłem nowy folder przechowywania tożsamości."), nlTozsamosci, folder});
    SzukajTozsamosci();
}

// ---- identities elsewhere on the disk ----

void SprawdzDyskLacza(const QString& Folder)
{
    // A path that starts with two slashes or two backslashes is a network share without a drive
    // letter, so it is given the network value 4 directly, without asking DriveType. The value 3
    // passes below without a question.
    const int rodzaj = Folder.startsWith(QStringLiteral("//")) || Folder.startsWith(QStringLiteral("\\\\")) ? 4 : DriveType(Folder);
    if (rodzaj == 3)
        return;
    if (rodzaj == 4) {
        if (!MsgAskJoin({QStringLiteral("Czy jesteś pewien, że chcesz utworzyć łącze do tożsamości na dysku zdalnym?"), nlTozsamosci,
                         QStringLiteral("Sieć musi być stale dostępna i być stabilna, w przeciwnym razie pojawią się problemy z "
                                        "dostępem do danych."),
                         nlTozsamosci, QString(Folder + QStringLiteral(" · ") + QString::number(rodzaj))}))
            throw EAbort();
        return;
    }
    MsgErrorAbortJoin({QStringLiteral("Nie można utworzyć łącza do tożsamości w tej lokalizacji."), nlTozsamosci,
                       QStringLiteral("Dostępne są wyłącznie lokalizacje na fizycznym dysku stałym.")});
}

QStringList SzukajDanychTozsamosci(const QString& Folder, const std::function<void(int Plikow, const QString& Folder)>& Postep)
{
    TWoxStrings pliki;
    FindFiles(&pliki, QStringLiteral("kontrahenci.wox"), zUkosnikiemTs(Folder), fsoSubfolders | fsoClearList,
              [&Postep](const QString& folder, const QString&, int ile) {
                  // The progress function is optional, and calling an empty std::function would
                  // throw.
                  if (Postep)
                      Postep(ile, folder);
              });
    if (pliki.Count() == 0) {
        MsgInfoJoin({QStringLiteral("Niestety, nie znalazłem Twoich danych w tym miejscu."), nlTozsamosci, Folder, nlTozsamosci,
                     QStringLiteral("Możesz spróbować w innej lokalizacji.")});
        throw EAbort();
    }
    QStringList foldery;
    for (int i = 0; i < pliki.Count(); ++i) {
        const QString folder = bezUkosnikaTs(QFileInfo(pliki.Strings(i)).path());
        const int stan = StanFolderuTozsamosci(folder);
        // States 4 and 5 are identities with and without their database. State 3, one already in
        // the list, is left out because it needs no link. The contains test keeps a folder from
        // being offered twice.
        if ((stan == 4 || stan == 5) && !foldery.contains(folder))
            foldery << folder;
    }
    if (foldery.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Niestety, nie znalazłem Twoich danych w żadnym miejscu."), nlTozsamosci, Folder,
                           nlTozsamosci, QStringLiteral("Możesz spróbować w innej lokalizacji.")});
    return foldery;
}

QString LiniaFolderuDanych(const QString& Folder)
{
    return QStringList{Folder, OpisStanuFolderuTozsamosci(Folder), SizeText(0, QChar(), FolderFilesSize(zUkosnikiemTs(Folder)))}
        .join(QStringLiteral(" · "));
}

QString ProponowanaNazwaLacza(const QString& Cel, TDateTime Dzien)
{
    // The trailing slash has to go first, otherwise the name part of the proposal would be empty.
    return QStringList{QFileInfo(bezUkosnikaTs(Cel)).fileName(), QStringLiteral("(łącze)"), FormatDatePL(QStringLiteral("yyyy-mm-dd"), Dzien)}
        .join(QLatin1Char(' '));
}

QString PytanieONazweLacza(const QString& Cel)
{
    const QString wlasna = QFileInfo(bezUkosnikaTs(Cel)).fileName();
    if (QFileInfo(WoxApplication()->FolderPrzechowywania() + wlasna).exists())
        return QStringList{QStringLiteral("Nazwa"), wlasna, QStringLiteral("jest zajęta - podaj inną nazwę")}.join(QLatin1Char(' '));
    return QStringLiteral("Podaj nazwę dla nowego łącza");
}

QString UtworzLaczeTozsamosci(const QString& Cel, const QString& Nazwa)
{
    const QString nazwa = Nazwa.trimmed();
    // a name is one folder of the storage folder, never a path out of it
    if (nazwa.isEmpty() || nazwa == QStringLiteral(".") || nazwa == QStringLiteral("..") || nazwa.contains(QLatin1Char('/'))
        || nazwa.contains(QLatin1Char('\\')))
        MsgErrorAbortJoin({QStringLiteral("Nie utworzyłem łącza, nie podałeś prawidłowej nazwy."), nlTozsamosci,
                           QStringLiteral("Możesz spróbować ponownie.")});
    const QString lacze = WoxApplication()->FolderPrzechowywania() + nazwa;
    const QFileInfo fi(lacze);
    // exists() follows a link and answers false when its target is gone. The isSymLink test
    // catches that case, so a broken link still counts as a name in use.
    if (fi.exists() || fi.isSymLink())
        MsgErrorAbortJoin({QStringLiteral("Nie utworzyłem łącza, nazwa jest zajęta."), nlTozsamosci,
                           QStringLiteral("Możesz spróbować ponownie.")});
    TwoxCreateLink wynik;
    CreateLink(lacze, bezUkosnikaTs(Cel), wynik);
    if (!wynik.Ok)
        MsgErrorAbortJoin({QStringLiteral("Niestety, nie udało się utworzyć łącza."), nlTozsamosci,
                           QStringLiteral("Coś poszło nie tak. Być może nazwa łącza nie jest prawidłowa. Możesz spróbować ponownie."),
                           nlTozsamosci, lacze, nlTozsamosci, wynik.Message});
    MsgInfoJoin({QStringLiteral("Super! Udało się utworzyć łącze do tożsamości."), nlTozsamosci, lacze, nlTozsamosci,
                 QStringLiteral("wskazuje na:"), bezUkosnikaTs(Cel), nlTozsamosci, nlTozsamosci,
                 QStringLiteral("Łącze działa jak normalny folder. Jeśli usuniesz łącze, oryginalny folder pozostanie tam gdzie był. "
                                "Jeśli usuniesz, zmienisz lub dodasz jakieś pliki, zmiany będą dotyczyć folderu oryginalnego.")});
    // Comes only after the link is made, so that the rebuilt list can take in the new folder.
    SzukajTozsamosci();
    return lacze;
}

void SprawdzFolderTozsamosciDoLacza(const QString& Folder)
{
    const int stan = StanFolderuTozsamosci(Folder);
    // A folder that is already in the list has state 3 and is refused here as well.
    if (stan != 4 && stan != 5)
        MsgErrorAbortJoin({QStringLiteral("Niestety, wybrany folder nie zawiera tożsamości."), nlTozsamosci, Folder, nlTozsamosci,
                           QStringLiteral("Możesz spróbować w innej lokalizacji.")});
}
