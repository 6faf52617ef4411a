/*
 * Keeps a company's KSEF profile: its certificate file links, its login tokens for PROD, DEMO and
 * TEST, and the separate sender program that works beside it. The object itself goes to the
 * profile store, while tokens and their dates live in the registry under a key built from NIP and
 * environment, so the status methods read them afresh. A profile is found or made for a user, gets
 * certificate files linked, and can then log in through a hook set elsewhere. The login is saved
 * as a block of registry values that log-out deletes by the same names. An empty name, key or
 * folder means "not available" throughout, and callers stop on it.
 */
#include "ksef/client/ksefProfil.h"

#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxZnacznik.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/woxSgcHelpers.h"
#include "platform/Folders.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Secrets.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxStronaGlowna.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <memory>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

// The numbers are slot indexes, and some code reaches the slots by index instead of by name.
// AfterLoad blanks strings 3 to 6 and IleCert walks 9 to 12, so renumbering a field means changing
// those loops too.
WOX_DEFINE_CLASS(TProfilKSEF,
    WOX_GENERIC_STRING(GUID_uzytkownika, 0),
    WOX_GENERIC_STRING(NIP, 1),
    WOX_GENERIC_STRING(IdWew, 2),
    WOX_GENERIC_STRING(_pemCertLogowaniePROD, 3),
    WOX_GENERIC_STRING(_pemCertLogowaniePK, 4),
    WOX_GENERIC_STRING(_pemCertOfflinePROD, 5),
    WOX_GENERIC_STRING(_pemCertOfflinePK, 6),
    WOX_GENERIC_STRING(_plikCertLogowaniePROD, 9),
    WOX_GENERIC_STRING(_plikCertOfflinePROD, 10),
    WOX_GENERIC_STRING(_plikCertLogowanieDEMO, 11),
    WOX_GENERIC_STRING(_plikCertOfflineDEMO, 12),
    WOX_GENERIC_DATE(Utworzono, 0),
    WOX_PROP_RO(PasujeDoUzytkownika, PasujeDoUzytkownika),
    WOX_PROP_RO(Firma, Firma),
    WOX_PROP_RO(InfoNaPrzycisk, InfoNaPrzycisk),
    WOX_PROP_RO(IleCert, IleCert))

std::function<void(TProfilKSEF& Profil, int Srodowisko, TwoxKsefZalogujCertemRes& Wynik)> ZalogujKSEFProc;
// Both hooks may be left unset: EdytujProsto then returns false, and Zaloguj stops with a message.
std::function<bool(TProfilKSEF& Profil)> EdytujProfilKSEFProc;

namespace {

const QString profilCrlf = QStringLiteral("\r\n");
// Relative to the current user's root, like the profile keys. The sender's path, start time,
// version and process id are read from here.
const QString profilKluczNadawcy = QStringLiteral("Software\\WOX\\woxKSEF");

// The sender process this run started, ended with the program. Only a pointer is
// static: the close sequence ends and frees it, the destructors of the statics never do.
QProcess*& profilNadawca()
{
    // Handed out by reference so that starting and closing the sender can swap the pointer with
    // std::exchange.
    static QProcess* p = nullptr;
    return p;
}

platform::Registry& profilRejestr() { return platform::Registry::currentUser(); }

QString profilTekst(const QString& klucz, const QString& nazwa)
{
    // A missing value and an empty one look the same to callers: both come back as an empty
    // string.
    const auto v = profilRejestr().read(klucz, nazwa);
    return v ? v->text : QString();
}

// Tokens are kept sealed; a value that does not unseal (another user's key, altered) is no token.
QString profilToken(const QString& klucz, const QString& nazwa)
{
    const QString zapisany = profilTekst(klucz, nazwa);
    if (zapisany.isEmpty())
        return QString();
    return platform::Secrets::unseal(zapisany).value_or(QString());
}

TDateTime profilData(const QString& klucz, const QString& nazwa)
{
    // Zero stands for "no date". Missing or unreadable text gives 0, which lies far in the past,
    // so the expiry checks in GetTokeny fail without a special case.
    TDateTime d = 0;
    const QString t = profilTekst(klucz, nazwa);
    return !t.isEmpty() && TryISODateTime(t, d) ? d : 0;
}

// The counterpart of profilData: 0 is written as empty text and read back as 0.
QString profilIso(TDateTime d) { return d == 0 ? QString() : DateTimeToISO(1, d); }

} // namespace

TProfilKSEF::TProfilKSEF(int mode, TwoxSimpleObject* owner) : TwoxGenericItem(mode, owner) {}

TProfilKSEF* TProfilKSEF::Create(TObject* Uzytkownik)
{
    auto* u = dynamic_cast<TUzytkownik*>(Uzytkownik);
    // Anything that is not a TUzytkownik, null included, ends in EAbort, so the caller never gets
    // a null profile.
    if (!u)
        throw EAbort();
    auto* p = new TProfilKSEF;
    // The NIP is copied now and not followed later. ProfilUzytkownika compares GUID and NIP
    // together, so a user whose NIP changes no longer matches this profile.
    p->SetGUID_uzytkownika(u->sGUID());
    p->SetNIP(u->Dane()->NIP());
    p->SetUtworzono(Now());
    return p;
}

void TProfilKSEF::AfterLoad()
{
    TwoxGenericItem::AfterLoad();
    // Slots 3 to 6 are the _pem strings. Whatever the store held in them is dropped on load; the
    // certificates in use are reached through the file paths in slots 9 to 12.
    for (int i = 3; i <= 6; ++i)
        SetString(i, QString());
}

// ---- class operations ----

TProfilKSEF* TProfilKSEF::ProfilUzytkownika(TObject* Uzytkownik, bool Utworz)
{
    auto* u = dynamic_cast<TUzytkownik*>(Uzytkownik);
    // A user without a valid NIP gets no profile, even with Utworz set, because the registry key
    // and the folders are named after the NIP.
    if (!u || !SprawdzNIP(u->Dane()->NIP()))
        return nullptr;
    TBazaX1* b = BazaProfiliKSEF();
    for (int i = 0; i < b->Count(); ++i) {
        auto* p = dynamic_cast<TProfilKSEF*>(b->GetItem(i));
        // Deleted profiles are passed over, so a user whose profile was deleted can be given a new
        // one.
        if (p && !p->GetUsuniety() && p->GUID_uzytkownika() == u->sGUID() && p->NIP() == u->Dane()->NIP())
            return p;
    }
    if (!Utworz)
        return nullptr;
    TProfilKSEF* p = Create(u);
    // A new profile is never returned from this call. It is stored, the user is told to complete
    // it, and EAbort stops the operation that asked; the next call finds it in the loop above.
    b->AddItem(p);
    MsgInfoJoin({QStringLiteral("Utworzyłem profil KSEF dla użytkownika."), profilCrlf, p->NIP(), u->Nazwa(), profilCrlf,
                 QStringLiteral("Profil wymaga uzupełnienia. Zrób to jak najszybciej.")});
    throw EAbort();
}

QString TProfilKSEF::NazwaSrodowiska(int Srodowisko)
{
    // The empty result for an unknown number doubles as the validity test: KluczRejestru and
    // FolderSrodowiska refuse an environment that has no name.
    switch (Srodowisko) {
    case srPROD: return QStringLiteral("PROD");
    case srDEMO: return QStringLiteral("DEMO");
    case srTEST: return QStringLiteral("TEST");
    default: return QString();
    }
}

QString TProfilKSEF::OpisSrodowiska(int Srodowisko)
{
    const QString n = NazwaSrodowiska(Srodowisko);
    return n.isEmpty() ? QStringLiteral("KSEF") : n;
}

TwoxColor TProfilKSEF::KolorSrodowiska(int Srodowisko)
{
    switch (Srodowisko) {
    case srPROD: return cCzerwony_Velto;
    case srDEMO: return cNiebieski_Velto;
    case srTEST: return cZielony_ciemny_Velto;
    default: return cSzary_Velto;
    }
}

TWoxGlyph TProfilKSEF::GlifFolderow(int Srodowisko)
{
    // TEST gets no glyph of its own here, nor in the two methods below; it falls to b_None like an
    // unknown number.
    return Srodowisko == srPROD ? b_KSEF_PROD : Srodowisko == srDEMO ? b_KSEF_DEMO : b_None;
}

TWoxGlyph TProfilKSEF::GlifApi(int Srodowisko)
{
    return Srodowisko == srPROD ? b_API_PROD : Srodowisko == srDEMO ? b_API_DEMO : b_None;
}

TWoxGlyph TProfilKSEF::GlifSrodowiska(int Srodowisko)
{
    return Srodowisko == srPROD ? b_PROD : Srodowisko == srDEMO ? b_DEMO : b_None;
}

TWoxGlyph TProfilKSEF::GlifProgramuWoxKSEF()
{
    // The tests run from worst to best: no program file, not running, running. For a running
    // sender the glyph also tells whether a live process id was found in the registry.
    TStatusProgramuWoxKSEF s;
    StatusProgramuWoxKSEF(s);
    if (!s.JestProgram)
        return b_Zamknij;
    if (!s.Uruchomiony)
        return b_Play_Play;
    return s.Okno != 0 ? b_Komp : b_Help;
}

// The name is appended without a separator, so ProgramFolder() has to end with a slash.
QString TProfilKSEF::PlikProgramuWoxKSEF() { return ProgramFolder() + QStringLiteral("woxksef/woxksef"); }

bool TProfilKSEF::JestProgramWoxKSEF() { return QFileInfo(PlikProgramuWoxKSEF()).isFile(); }

QString TProfilKSEF::PlikBlokadyWoxKSEF() { return platform::Folders::stateFolder() + QStringLiteral("/woxKSEFmutex"); }

namespace {

// True while some process holds the sender's lock: a shared try-lock is refused only then.
// The probe's own descriptor is closed at once, which drops a lock it may have got.
bool blokadaNadawcyTrzymana()
{
    const QByteArray sciezka = QFile::encodeName(TProfilKSEF::PlikBlokadyWoxKSEF());
    // Opened without O_CREAT, so probing never makes the file. A lock file that is missing or
    // cannot be opened counts as not held.
    const int fd = ::open(sciezka.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB keeps the caller from waiting, and a shared request lets several probes run at once
    // without seeing each other as the sender. errno is read before close, which could overwrite
    // it.
    const bool trzymana = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return trzymana;
}

// The recorded process id counts only while that process lives: a sender that died leaves its
// last id behind, and the number may by now belong to another program.
qint32 zywyProces(qint32 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0 ? pid : 0; }

// A process still in the Starting state counts as running, so a second call made meanwhile does
// not start another.
bool wlasnyNadawcaDziala() { return profilNadawca() && profilNadawca()->state() != QProcess::NotRunning; }

} // namespace

void TProfilKSEF::StatusProgramuWoxKSEF(TStatusProgramuWoxKSEF& Stan)
{
    // Cleared first, so without the registry key the fields keep their defaults and nothing
    // remains from an earlier call.
    Stan = TStatusProgramuWoxKSEF();
    Stan.Klucz = profilKluczNadawcy;
    Stan.JestKlucz = profilRejestr().keyExists(Stan.Klucz);
    if (Stan.JestKlucz) {
        Stan.Program = profilTekst(Stan.Klucz, QStringLiteral("exe"));
        Stan.Start = profilData(Stan.Klucz, QStringLiteral("start"));
        // The number may be stored as an integer or as text, and both are accepted here and for
        // Handle. Text that is not a number gives 0.
        if (const auto v = profilRejestr().read(Stan.Klucz, QStringLiteral("ver")))
            Stan.Wersja = v->type == platform::Registry::Type::Integer ? v->integer : v->text.toInt();
        // Okno carries a process id, not a window. It becomes 0 when that process is gone or this
        // user may not signal it.
        if (const auto v = profilRejestr().read(Stan.Klucz, QStringLiteral("Handle")))
            Stan.Okno = zywyProces(v->type == platform::Registry::Type::Integer ? v->integer : v->text.toInt());
    }
    // The path the sender recorded wins; the one in the installation folder serves when none is
    // recorded.
    if (Stan.Program.isEmpty())
        Stan.Program = PlikProgramuWoxKSEF();
    Stan.JestProgram = QFileInfo(Stan.Program).isFile();
    // The lock decides, whoever started the sender; a child of this run counts from its start,
    // before it has taken the lock.
    Stan.Uruchomiony = Stan.JestProgram && (blokadaNadawcyTrzymana() || wlasnyNadawcaDziala());
}

bool TProfilKSEF::UruchomProgramWoxKSEF()
{
    TStatusProgramuWoxKSEF s;
    StatusProgramuWoxKSEF(s);
    // A sender that already runs, whoever started it, counts as success, so this can be called
    // before every use.
    if (s.Uruchomiony)
        return true;
    // The path may come from the registry value, so its place is checked before anything is run
    // from it.
    if (!ProgramWFolderzeInstalacji(s.Program, ProgramFolder())) {
        MsgErrorJoin({QStringLiteral("Nie można uruchomić programu woxKSEF."), profilCrlf,
                      QStringLiteral("Wskazany program nie leży w folderze instalacji programu."), profilCrlf, s.Program});
        return false;
    }
    // Held by unique_ptr until the start succeeds, so the failure path below frees it.
    auto p = std::make_unique<QProcess>();
    // Symbolic links are resolved, so the real file is what gets started.
    p->setProgram(QFileInfo(s.Program).canonicalFilePath());
    p->setArguments({});
    p->start();
    // Blocks for at most five seconds. Without the wait a failed start would go unnoticed here.
    if (!p->waitForStarted(5000)) {
        MsgInfoJoin({QStringLiteral("Nie udało się uruchomić programu woxKSEF."), profilCrlf, s.Program});
        return false;
    }
    // The new process moves into the static pointer, and the QProcess of an earlier start, if
    // there was one, is deleted. Deleting null is harmless.
    delete std::exchange(profilNadawca(), p.release());
    return true;
}

void TProfilKSEF::ZamknijProgramWoxKSEF()
{
    TStatusProgramuWoxKSEF s;
    StatusProgramuWoxKSEF(s);
    // The static pointer is emptied at once and the local owner frees the process on every way
    // out, so a second call finds nothing left to close. When the registry id is this child's own,
    // the signal below is skipped and terminate() does the asking.
    std::unique_ptr<QProcess> p(std::exchange(profilNadawca(), nullptr));
    // The close request goes only to a process that holds the sender's lock now, so a stale
    // id left in the registry never reaches an unrelated program.
    if (s.Okno != 0 && blokadaNadawcyTrzymana() && !(p && p->processId() == s.Okno))
        ::kill(pid_t(s.Okno), SIGTERM);
    // A sender started by someone else has only been asked to stop; there is no waiting for it.
    if (!p)
        return;
    if (p->state() != QProcess::NotRunning) {
        // A polite request first, then a forced kill after three seconds. The second wait lets the
        // process end before its QProcess is destroyed, so closing takes about six seconds at
        // worst.
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
}

// ---- the company ----

TUzytkownik* TProfilKSEF::Uzytkownik() const
{
    // Without this test a profile with no GUID would match a user whose GUID is empty too.
    if (GUID_uzytkownika().isEmpty())
        return nullptr;
    TBazaX1* b = BazaUzytkownikow();
    for (int i = 0; i < b->Count(); ++i) {
        auto* u = dynamic_cast<TUzytkownik*>(b->GetItem(i));
        // A deleted user counts as absent, so Firma is then empty and the profile no longer fits.
        if (u && !u->GetUsuniety() && u->sGUID() == GUID_uzytkownika())
            return u;
    }
    return nullptr;
}

bool TProfilKSEF::PasujeDoUzytkownika() const
{
    TUzytkownik* u = Uzytkownik();
    return u && u->Domyslny();
}

QString TProfilKSEF::Firma() const
{
    TUzytkownik* u = Uzytkownik();
    return u ? u->Nazwa() : QString();
}

QString TProfilKSEF::InfoNaPrzycisk() const
{
    return PasujeDoUzytkownika() ? QStringLiteral("Profil") : QStringLiteral("Profil NIE PASUJE!");
}

int TProfilKSEF::IleCert() const
{
    int n = 0;
    // Counts slots whose file exists now, without looking for the private keys. With three paths
    // set and one of those files moved away the result is 2.
    for (int i = 9; i <= 12; ++i)
        if (!GetString(i).isEmpty() && QFileInfo(GetString(i)).isFile())
            ++n;
    return n;
}

// ---- registry and folders ----

QString TProfilKSEF::KluczRejestru(int Srodowisko) const
{
    // For NIP 123 and srDEMO the key ends in Profil\123\DEMO. Without a NIP or a known environment
    // the result is empty, so nothing is read from or written to a shared parent key.
    if (NIP().isEmpty() || NazwaSrodowiska(Srodowisko).isEmpty())
        return QString();
    return QStringLiteral("SOFTWARE\\WOX\\KSEF\\Profil\\") + NIP() + QLatin1Char('\\') + NazwaSrodowiska(Srodowisko);
}

QString TProfilKSEF::FolderSrodowiska(int Srodowisko) const
{
    // The data folders lie beside the sender program, so without that program there is no folder.
    if (NIP().isEmpty() || NazwaSrodowiska(Srodowisko).isEmpty() || !JestProgramWoxKSEF())
        return QString();
    // The NIP names a folder: only its digits and letters, never a path of its own.
    QString nip = NIP();
    // "123-45/6" becomes "123456", so separators and dots cannot lead out of the program's folder.
    nip.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    // With nothing left of the NIP, the path would drop to an environment folder shared by all
    // such profiles.
    if (nip.isEmpty())
        return QString();
    const QString folder = QFileInfo(PlikProgramuWoxKSEF()).absolutePath() + QLatin1Char('/') + nip + QLatin1Char('/')
                           + NazwaSrodowiska(Srodowisko);
    // Asking for the path also creates the folder, even when the caller only wants to show its
    // name.
    QDir().mkpath(folder);
    return folder;
}

QString TProfilKSEF::FolderOUTBOX(int Srodowisko) const
{
    // An empty base has to stop here, or the result would be "/OUTBOX" at the root of the disk.
    const QString f = FolderSrodowiska(Srodowisko);
    if (f.isEmpty())
        return QString();
    QDir().mkpath(f + QStringLiteral("/OUTBOX"));
    return f + QStringLiteral("/OUTBOX");
}

QString TProfilKSEF::FolderSENT(int Srodowisko) const
{
    // The same stop as in FolderOUTBOX, here against "/SENT".
    const QString f = FolderSrodowiska(Srodowisko);
    if (f.isEmpty())
        return QString();
    QDir().mkpath(f + QStringLiteral("/SENT"));
    return f + QStringLiteral("/SENT");
}

void TProfilKSEF::PrzygotujKlucz(int Srodowisko)
{
    const QString k = KluczRejestru(Srodowisko);
    // An existing key ends the call quietly, so the message appears only when the key is first
    // made. GetTokeny and ZapiszDostep do nothing until the key exists.
    if (k.isEmpty() || profilRejestr().keyExists(k))
        return;
    profilRejestr().createKey(k);
    MsgInfoJoin({QStringLiteral("Profil KSEF"), NIP(), QStringLiteral("dla środowiska"), OpisSrodowiska(Srodowisko),
                 QStringLiteral("został utworzony."), profilCrlf, QStringLiteral("Folder danych:"), FolderSrodowiska(Srodowisko)});
}

namespace {
void profilOtworz(const QString& folder)
{
    // The folder methods return an empty string when there is no NIP, environment or sender, and
    // then nothing is opened.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    platform::openWithDesktop(folder);
}
} // namespace

void TProfilKSEF::OtworzFolderSrodowiska(int Srodowisko) const { profilOtworz(FolderSrodowiska(Srodowisko)); }
void TProfilKSEF::OtworzFolderOUTBOX(int Srodowisko) const { profilOtworz(FolderOUTBOX(Srodowisko)); }
void TProfilKSEF::OtworzFolderSENT(int Srodowisko) const { profilOtworz(FolderSENT(Srodowisko)); }

bool TProfilKSEF::EdytujProsto() { return EdytujProfilKSEFProc ? EdytujProfilKSEFProc(*this) : false; }

// ---- access ----

void TProfilKSEF::GetTokeny(int Srodowisko, TStatusPolaczeniaProfiluKSEF& Stan) const
{
    // Reset first: without a key the caller gets an empty status, which reads as no access and not
    // logged in.
    Stan = TStatusPolaczeniaProfiluKSEF();
    const QString k = KluczRejestru(Srodowisko);
    if (k.isEmpty() || !profilRejestr().keyExists(k))
        return;
    // One reading of the clock serves all three checks, so they describe the same moment.
    const TDateTime teraz = Now();
    Stan.acc = profilToken(k, QStringLiteral("acc"));
    Stan.accGen = profilData(k, QStringLiteral("accGen"));
    Stan.accDo = profilData(k, QStringLiteral("accDo"));
    // Dates count in days, so 1.0 / 1440 is one minute. A token that ends at 12:30 stops counting
    // at 12:29, which leaves time to use it.
    Stan.accOK = !Stan.acc.isEmpty() && teraz + 1.0 / 1440 < Stan.accDo;
    Stan.ref = profilToken(k, QStringLiteral("ref"));
    Stan.refGen = profilData(k, QStringLiteral("refGen"));
    Stan.refDo = profilData(k, QStringLiteral("refDo"));
    Stan.refNumber = profilTekst(k, QStringLiteral("refNumber"));
    // The margin is one hour here: with refDo at 15:00 the login counts as over from 14:00. The
    // session check below uses the same margin.
    Stan.Zalogowany = !Stan.refNumber.isEmpty() && teraz + 1.0 / 24 < Stan.refDo;
    Stan.sesjaGen = profilData(k, QStringLiteral("sesjaGen"));
    Stan.sesjaDo = profilData(k, QStringLiteral("sesjaDo"));
    Stan.sesjaRef = profilTekst(k, QStringLiteral("sesjaRef"));
    Stan.sesjaOK = !Stan.sesjaRef.isEmpty() && teraz + 1.0 / 24 < Stan.sesjaDo;
}

namespace {

QString profilOpisDostepu(const TStatusPolaczeniaProfiluKSEF& s)
{
    if (!s.accOK)
        return QStringLiteral("brak dostępu");
    // Days times 1440 gives minutes, rounded down so as not to promise too much: 0.01 of a day is
    // 14.4 minutes and shows as 14.
    return JoinScalarValues({QStringLiteral("dostęp jeszcze"), qint64(std::floor((s.accDo - Now()) * 1440)), QStringLiteral("min.")});
}

QString profilOpisZalogowania(const TStatusPolaczeniaProfiluKSEF& s)
{
    if (!s.Zalogowany)
        return QStringLiteral("niezalogowany");
    return JoinScalarValues({QStringLiteral("zalogowany do"), FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), s.refDo),
                             QString(QLatin1Char('(') + RelativeDayText(s.refDo) + QLatin1Char(')'))});
}

} // namespace

QString TProfilKSEF::OpisDostepu(int Srodowisko) const
{
    // Reads the registry on each call. When both descriptions are needed, OpisStatusu makes them
    // from one status already read.
    TStatusPolaczeniaProfiluKSEF s;
    GetTokeny(Srodowisko, s);
    return profilOpisDostepu(s);
}

QString TProfilKSEF::OpisZalogowania(int Srodowisko) const
{
    TStatusPolaczeniaProfiluKSEF s;
    GetTokeny(Srodowisko, s);
    return profilOpisZalogowania(s);
}

QString TProfilKSEF::OpisStatusu(const TStatusPolaczeniaProfiluKSEF& Stan)
{
    return JoinScalarValues({profilOpisDostepu(Stan), QStringLiteral(" · "), profilOpisZalogowania(Stan)});
}

void TProfilKSEF::SprawdzDostep(int Srodowisko)
{
    TStatusPolaczeniaProfiluKSEF s;
    TGotoKSEF::SprawdzDostep(Srodowisko, this, s);
}

void TProfilKSEF::OdswiezDostep(int Srodowisko)
{
    TGoToKsefResult r;
    TGotoKSEF::OdswiezDostep(Srodowisko, this, r);
}

QString KtoZapisalTokenKSEF()
{
    // The version hook may be unset; the build number then marks who wrote the token.
    const QString wersja = LogAppInfo.ProgramVersion ? LogAppInfo.ProgramVersion() : QString::number(WoxBuildNumber);
    return QStringLiteral("woxvelto (") + wersja + QLatin1Char(')');
}

void TProfilKSEF::ZapiszZalogowanie(int Srodowisko, const QString& AuthRef, const QString& AuthIP,
                                    const TStatusPolaczeniaProfiluKSEF& Stan)
{
    const QString k = KluczRejestru(Srodowisko);
    if (k.isEmpty())
        return;
    using V = platform::Registry::Value;
    // These names must match WartosciZalogowaniaKSEF, or log-out would leave a value behind. Both
    // tokens are sealed here and unsealed by profilToken. Unlike ZapiszDostep, this does not
    // require the key to exist beforehand.
    profilRejestr().writeValues(k, {{QStringLiteral("authRef"), V::ofString(AuthRef)},
                                    {QStringLiteral("authIP"), V::ofString(AuthIP)},
                                    {QStringLiteral("ref"), V::ofString(platform::Secrets::seal(Stan.ref))},
                                    {QStringLiteral("refDo"), V::ofString(profilIso(Stan.refDo))},
                                    {QStringLiteral("refGen"), V::ofString(profilIso(Stan.refGen))},
                                    {QStringLiteral("refWho"), V::ofString(KtoZapisalTokenKSEF())},
                                    {QStringLiteral("refNumber"), V::ofString(Stan.refNumber)},
                                    {QStringLiteral("acc"), V::ofString(platform::Secrets::seal(Stan.acc))},
                                    {QStringLiteral("accDo"), V::ofString(profilIso(Stan.accDo))},
                                    {QStringLiteral("accGen"), V::ofString(profilIso(Stan.accGen))},
                                    {QStringLiteral("accWho"), V::ofString(KtoZapisalTokenKSEF())}});
}

void TProfilKSEF::ZapiszDostep(int Srodowisko, const TStatusPolaczeniaProfiluKSEF& Stan)
{
    const QString k = KluczRejestru(Srodowisko);
    // An empty, undated or expired token is ignored, so it cannot replace one that still works.
    // The key must exist already, since a refreshed access belongs to an earlier login.
    if (Stan.acc.isEmpty() || Stan.accDo == 0 || Stan.accDo <= Now() || k.isEmpty() || !profilRejestr().keyExists(k))
        return;
    using V = platform::Registry::Value;
    // Replaces the access values alone; the ref values and the login number stay as they were.
    profilRejestr().writeValues(k, {{QStringLiteral("acc"), V::ofString(platform::Secrets::seal(Stan.acc))},
                                    {QStringLiteral("accGen"), V::ofString(profilIso(Stan.accGen))},
                                    {QStringLiteral("accDo"), V::ofString(profilIso(Stan.accDo))},
                                    {QStringLiteral("accWho"), V::ofString(KtoZapisalTokenKSEF())}});
}

// ---- certificate files ----

QString TProfilKSEF::PlikCertyfikatu(int Srodowisko, bool Offline) const
{
    // TEST has no certificate fields, so it falls through to an empty path and StanCertyfikatu
    // reports 1 for it.
    if (Srodowisko == srPROD)
        return Offline ? _plikCertOfflinePROD() : _plikCertLogowaniePROD();
    if (Srodowisko == srDEMO)
        return Offline ? _plikCertOfflineDEMO() : _plikCertLogowanieDEMO();
    return QString();
}

QString TProfilKSEF::PlikKlucza(int Srodowisko, bool Offline) const
{
    const QString c = PlikCertyfikatu(Srodowisko, Offline);
    if (c.isEmpty())
        return QString();
    // The key is not stored but derived: same folder, same name, with .key as the last extension.
    // "firma.2.crt" gives "firma.2.key", because completeBaseName cuts only the last part.
    const QFileInfo fi(c);
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".key");
}

int TProfilKSEF::StanCertyfikatu(int Srodowisko, bool Offline) const
{
    // The result is 1 with no path set, 2 when the certificate file is gone, 3 when its key file
    // is missing and 4 when both files are there. Zaloguj accepts 4 alone.
    const QString c = PlikCertyfikatu(Srodowisko, Offline);
    if (c.isEmpty())
        return 1;
    if (!QFileInfo(c).isFile())
        return 2;
    return JestPlikKlucza(Srodowisko, Offline) ? 4 : 3;
}

bool TProfilKSEF::JestPlikKlucza(int Srodowisko, bool Offline) const
{
    const QString k = PlikKlucza(Srodowisko, Offline);
    return !k.isEmpty() && QFileInfo(k).isFile();
}

void TProfilKSEF::SprawdzCertyfikatLogowania(int Srodowisko, const QString& Haslo, TwoxCertOK& Wynik) const
{
    // Both paths are those of the login certificate, not the offline one. The password is passed
    // on and not kept in the profile.
    Wynik = TsgcX509CertificateHelper::SprawdzCertyfikat(PlikCertyfikatu(Srodowisko, false), PlikKlucza(Srodowisko, false), Haslo, 1);
}

QString TProfilKSEF::OpisCertyfikatu(bool Slowo, int Srodowisko, bool Offline)
{
    return JoinScalarValues({Slowo ? QStringLiteral("Certyfikat") : QString(),
                             Offline ? QStringLiteral("do podpisywania faktur") : QStringLiteral("do logowania"), QStringLiteral(" · "),
                             OpisSrodowiska(Srodowisko), QStringLiteral("KSEF")});
}

void TProfilKSEF::UstawPlikCertyfikatu(int Srodowisko, bool Offline, const QString& Plik)
{
    // An environment other than PROD and DEMO returns before the store is touched, so nothing is
    // saved for it.
    if (Srodowisko == srPROD)
        Offline ? Set_plikCertOfflinePROD(Plik) : Set_plikCertLogowaniePROD(Plik);
    else if (Srodowisko == srDEMO)
        Offline ? Set_plikCertOfflineDEMO(Plik) : Set_plikCertLogowanieDEMO(Plik);
    else
        return;
    // A profile of the store keeps the change; a loose one (being made) is stored by its maker.
    if (TBazaX1* b = BazaX1WgNumeru(BazaProfiliKSEFNumer); b && b->IndexOf(this) >= 0)
        b->ZapiszObiekt(this);
}

bool TProfilKSEF::UsunPowiazanieCertyfikatu(int Srodowisko, bool Offline)
{
    // The path is read before it is cleared, since the question has to show it.
    const QString plik = PlikCertyfikatu(Srodowisko, Offline);
    WoxValues v{QStringLiteral("Czy usunąć powiązanie z tym certyfikatem?"), profilCrlf, OpisCertyfikatu(true, Srodowisko, Offline),
                profilCrlf, plik};
    if (JestPlikKlucza(Srodowisko, Offline))
        v << profilCrlf << QStringLiteral("Usunę też powiązanie z plikiem klucza prywatnego.");
    if (!MsgAskJoin(v))
        return false;
    // Only the stored path is emptied; the files stay on disk. The key link disappears with it,
    // because the key's path is derived from this one.
    UstawPlikCertyfikatu(Srodowisko, Offline, QString());
    return true;
}

void TProfilKSEF::PowiazCertyfikat(int Srodowisko, bool Offline)
{
    QString plik;
    OpenFileDialog(QStringLiteral("Powiąż z certyfikatem ") + OpisCertyfikatu(false, Srodowisko, Offline),
                   TWoxFolder::GetPath(32) + QStringLiteral("*.crt"), QStringLiteral("Pliki certyfikatów CRT|*.crt"), plik);
    PowiazCertyfikatZPliku(Srodowisko, Offline, plik);
}

void TProfilKSEF::PowiazCertyfikatZPliku(int Srodowisko, bool Offline, const QString& Plik)
{
    // Made absolute so that the stored link does not depend on the working folder of a later run.
    const QString plik = QFileInfo(Plik).absoluteFilePath();
    const TwoxCertOK c = TsgcX509CertificateHelper::SprawdzPlikCertyfikatu(plik, 0);
    const QString nie = QStringLiteral("Nie mogę powiązać z tym certyfikatem.");
    // No return follows MsgErrorAbortJoin, here or in the checks below: each refusal relies on
    // that call not coming back. The link is set only after all of them.
    if (!c.OK)
        MsgErrorAbortJoin({QStringLiteral("Certyfikat nie został rozpoznany."), profilCrlf, plik, profilCrlf, c.Blad, c.Opis});
    if (c.Srodowisko != Srodowisko)
        MsgErrorAbortJoin({nie, profilCrlf, QStringLiteral("Nie pasuje do wybranego środowiska."), profilCrlf, plik, profilCrlf,
                           QStringLiteral("certyfikat jest do:"), OpisSrodowiska(c.Srodowisko), profilCrlf,
                           QStringLiteral("potrzebujesz do:"), OpisSrodowiska(Srodowisko)});
    // Kind 1 is for login and 2 for offline signing. Other kinds stop here, so the next two checks
    // need to catch only a mismatch with Offline.
    if (c.Rodzaj != 1 && c.Rodzaj != 2)
        MsgErrorAbortJoin({nie, profilCrlf, QStringLiteral("Nie rozpoznałem trybu KSEF."), profilCrlf, plik, profilCrlf, c.Opis});
    if (c.Rodzaj == 2 && !Offline)
        MsgErrorAbortJoin({nie, profilCrlf, QStringLiteral("To jest certyfikat do trybu offline. Do logowania jest osobny certyfikt."),
                           profilCrlf, plik, profilCrlf, c.NIP, c.PESEL, profilCrlf, c.Opis});
    if (c.Rodzaj == 1 && Offline)
        MsgErrorAbortJoin({nie, profilCrlf, QStringLiteral("To jest certyfikat do logowania. Do trybu offline jest osobny certyfikt."),
                           profilCrlf, plik, profilCrlf, c.NIP, c.PESEL, profilCrlf, c.Opis});
    const QFileInfo fi(plik);
    // The same naming rule as in PlikKlucza, which cannot be used yet because it starts from the
    // path already linked. Change both together.
    if (!QFileInfo(fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".key")).isFile())
        MsgErrorAbortJoin({nie, profilCrlf, QStringLiteral("Nie ma pliku klucza prywatnego. Musi być w tym samym miejscu."), profilCrlf,
                           plik, profilCrlf, c.Opis});
    if (!MsgAskJoin({QStringLiteral("Czy powiązać ten certyfikat"), Offline ? QStringLiteral("offline") : QString(),
                     QStringLiteral("dla"), OpisSrodowiska(Srodowisko), QStringLiteral("KSEF?"), profilCrlf, plik, profilCrlf, c.Opis,
                     profilCrlf,
                     QStringLiteral("Pamiętaj, że potrzebujesz też hasła do pliku klucza prywatnego. To hasło nie jest zapisywane.")}))
        return;
    UstawPlikCertyfikatu(Srodowisko, Offline, plik);
}

// ---- login and log-out ----

void TProfilKSEF::Zaloguj(int Srodowisko, TwoxKsefZalogujCertemRes& Wynik)
{
    // Cleared before the checks, so a refused login does not leave an earlier result with the
    // caller.
    Wynik = TwoxKsefZalogujCertemRes();
    if (StanCertyfikatu(Srodowisko, false) != 4)
        MsgErrorAbortJoin({QStringLiteral("Trzeba zalogować się certyfikatem KSEF, ale nie zarejestrowałeś go w programie."), profilCrlf,
                           QStringLiteral("Upewnij się, że masz ważny certyfikat KSEF do logowania do środowiska"),
                           OpisSrodowiska(Srodowisko), QStringLiteral("KSEF."),
                           QStringLiteral("Następnie skonfiguruj go w module PROFILE KSEF.")});
    // Calling an empty std::function would throw std::bad_function_call, so the user gets a
    // message instead.
    if (!ZalogujKSEFProc)
        MsgErrorAbortJoin({QStringLiteral("Logowanie do KSEF certyfikatem nie jest jeszcze dostępne w tej wersji programu.")});
    ZalogujKSEFProc(*this, Srodowisko, Wynik);
}

QStringList WartosciZalogowaniaKSEF()
{
    // The names ZapiszZalogowanie writes, in the same order. Wyloguj deletes exactly these, so a
    // value added there belongs here too.
    return {QStringLiteral("authRef"), QStringLiteral("authIP"), QStringLiteral("ref"), QStringLiteral("refDo"),
            QStringLiteral("refGen"), QStringLiteral("refWho"), QStringLiteral("refNumber"), QStringLiteral("acc"),
            QStringLiteral("accDo"), QStringLiteral("accGen"), QStringLiteral("accWho")};
}

void TProfilKSEF::Wyloguj(int Srodowisko)
{
    TStatusPolaczeniaProfiluKSEF s;
    // This snapshot supplies the number and dates for the question, and its check spares a user
    // who is not logged in from being asked.
    GetTokeny(Srodowisko, s);
    if (!s.Zalogowany)
        MsgErrorAbortJoin({QStringLiteral("Nie jesteś zalogowany, a więc nie możesz się wylogować.")});
    if (!MsgAskJoin({QStringLiteral("Czy chcesz się wylogować? To jest nieodwracalne. Dostęp wygaśnie."), profilCrlf, s.refNumber,
                     OpisSrodowiska(Srodowisko), profilCrlf, QStringLiteral("ważne do"),
                     FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), s.refDo), QStringLiteral(" · "), QStringLiteral("wygenerowane"),
                     ElapsedText(2, s.refGen)},
                    true))
        throw EAbort();
    // The question promises that access ends: end the session at KSeF before forgetting it.
    TKSEFApiPars pars;
    // Declared outside the try because its outcome is needed again after the tokens are deleted.
    TGoToKsefResult r;
    try {
        // Goes before the deletion below, since the request is made for this profile and its
        // tokens are about to disappear.
        TGotoKSEF::WykonajDELETE(Srodowisko, tkAuthRevokeCurrent_DELETE, r, 0, pars, this);
    } catch (const Exception&) {
        // Without access the session cannot be ended there; the tokens are forgotten all the same.
        r.Sukces = false;
    }
    // Cannot be empty here: GetTokeny reports Zalogowany only when the key exists. The values are
    // deleted and the key itself stays.
    const QString k = KluczRejestru(Srodowisko);
    for (const QString& nazwa : WartosciZalogowaniaKSEF())
        profilRejestr().deleteValue(k, nazwa);
    // The local log-out has already happened by now; this only warns that the session may live on
    // at KSEF.
    if (!r.Sukces)
        MsgInfoJoin({QStringLiteral("KSEF nie potwierdził zakończenia sesji. Zapomniałem tokeny na tym komputerze,"),
                     QStringLiteral("ale sesja może pozostać aktywna do końca ważności."), profilCrlf, TGotoKSEF::OpisWyniku(r)});
}

// ---- the store ----

TBazaX1* BazaProfiliKSEF()
{
    TBazaX1* b = BazaX1WgNumeru(BazaProfiliKSEFNumer);
    // The store is created on first use and found by its number afterwards. UstawPlikCertyfikatu
    // looks it up by number directly, so setting a path on a loose profile does not create the
    // store.
    if (!b)
        b = TBazaX1::Create(BazaProfiliKSEFNumer, nullptr, false, NazwaPlikuBazy(BazaProfiliKSEFNumer));
    b->WczytajJesliTrzeba();
    return b;
}

void ZarejestrujKlaseProfiluKSEF()
{
    // A second call finds the class id taken and does nothing, so the class is registered once.
    if (!FindClassById(ProfilKSEFClassId))
        ZarejestrujKlase(TProfilKSEF::StaticClass(), ProfilKSEFClassId, BazaProfiliKSEFNumer);
}
