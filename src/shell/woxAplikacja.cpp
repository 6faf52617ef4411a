/*
 * Keeps the state of the running program in one lazily built TWoxApplication, which the lower
 * layers reach through hooks that look it up at call time. The first command-line argument decides
 * the program; the registry supplies the identity name and the storage folder, and both are
 * remembered after their first read. Several getters are not plain reads: they may show a message,
 * halt the program or write the registry. Backup options live in the registry under the identity
 * name and are mirrored into the settings when a database is open. At run time PrzygotujStart
 * builds the module list, DzienDobry writes the greeting and takes locked marker files, and
 * DoWidzenia or the destructor removes those markers.
 */
#include "shell/woxAplikacja.h"
#include "shell/woxTabelaOpcji.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDefs.h"
#include "core/woxDrukowany.h"
#include "core/woxFolder.h"
#include "core/woxISOdate.h"
#include "core/woxIni.h"
#include "core/woxJoin.h"
#include "core/woxObjectXml.h"
#include "core/woxMD5.h"
#include "core/woxStatus.h"
#include "core/woxStringList.h"
#include "core/woxSystem.h"
#include "core/woxZnaki.h"
#include "platform/Clock.h"
#include "platform/FileLocks.h"
#include "platform/Folders.h"
#include "platform/Secrets.h"
#include "shell/woxModuly.h"
#include "shell/woxPostep.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxUstawienia.h"
#include "store/defBaza.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <unistd.h>

TAplikacjaHooks AplikacjaHooks;

namespace {

// The backup values read the registry and may ask the user, so they are published through
// the application object reached at call time.
TWoxApplication& aplikacjaZ(const TObject& o) { return const_cast<TWoxApplication&>(static_cast<const TWoxApplication&>(o)); }
// The property system passes a const object, but the getters below write back what they read, so
// aplikacjaZ has to cast the const away.
QVariant kopiePierwszy(const TObject& o, const TPropInfo&) { return aplikacjaZ(o).FolderKopii_Pierwszy(); }
void ustawKopiePierwszy(TObject& o, const TPropInfo&, const QVariant& v) { aplikacjaZ(o).SetFolderKopii_Pierwszy(v.toString()); }
QVariant kopieDrugi(const TObject& o, const TPropInfo&) { return aplikacjaZ(o).FolderKopii_Drugi(); }
void ustawKopieDrugi(TObject& o, const TPropInfo&, const QVariant& v) { aplikacjaZ(o).SetFolderKopii_Drugi(v.toString()); }
QVariant kopieCoIle(const TObject& o, const TPropInfo&) { return aplikacjaZ(o).KopieCoIle(); }
void ustawKopieCoIle(TObject& o, const TPropInfo&, const QVariant& v) { aplikacjaZ(o).SetKopieCoIle(v.toInt()); }
QVariant kopieNagraj(const TObject& o, const TPropInfo&) { return aplikacjaZ(o).KopieNagraj(); }
void ustawKopieNagraj(TObject& o, const TPropInfo&, const QVariant& v) { aplikacjaZ(o).SetKopieNagraj(v.toBool()); }
QVariant kopieChmura(const TObject& o, const TPropInfo&) { return aplikacjaZ(o).KopieChmura(); }
void ustawKopieChmura(TObject& o, const TPropInfo&, const QVariant& v) { aplikacjaZ(o).SetKopieChmura(v.toBool()); }
// There is no setter to pair with this one: the answer is worked out from the backup password and
// the password switch.
QVariant kopieMozliwaChmura(const TObject& o, const TPropInfo&) { return aplikacjaZ(o).KopieMozliwaChmura(); }

} // namespace

// The backup entries go through the free functions above because their getters are not const
// members, unlike the plain WOX_PROP entries. A null setter leaves KopieMozliwaChmura read-only.
WOX_DEFINE_CLASS(TWoxApplication,
                 WOX_PROP(CurProg, CurProg, SetCurProg),
                 WOX_PROP_RO(IDprogramu, IDprogramu),
                 WOX_PROP_RO(NazwaProgramu, NazwaProgramu),
                 WOX_PROP_RO(WersjaProgramu, WersjaProgramu),
                 WOX_PROP_RO(NumerWersji, NumerWersji),
                 WOX_DATE_RO(DataWersjiProgramu, DataWersjiProgramu),
                 WOX_PROP_RO(DataProgramu, DataProgramu),
                 WOX_PROP_RO(ProducentProgramu, ProducentProgramu),
                 WOX_PROP_RO(UrlProgramu, UrlProgramu),
                 WOX_PROP_RO(ProgInfo, ProgInfo),
                 WOX_PROP_RO(WydrukInfo, WydrukInfo),
                 WOX_PROP_RO(AktywnaNazwaAplikacji, AktywnaNazwaAplikacji),
                 WOX_PROP_RO(IleModulow, IleModulow),
                 WOX_PROP_RO(IlePakietow, IlePakietow),
                 WOX_PROP(NazwaTozsamosci, NazwaTozsamosci, SetNazwaTozsamosci),
                 WOX_PROP(FolderPrzechowywania, FolderPrzechowywania, SetFolderPrzechowywania),
                 WOX_PROP_RO(FolderPrzechowywaniaStandardowy, FolderPrzechowywaniaStandardowy),
                 WOX_PROP_RO(StandardowyFolderPrzechowywania, StandardowyFolderPrzechowywania),
                 WOX_PROP_RO(FolderBiezacejTozsamosci, FolderBiezacejTozsamosci),
                 WOX_PROP_RO(PracujewSieci, PracujewSieci),
                 WOX_PROP_RO(IleTozsamosci, IleTozsamosci),
                 WOX_PROP_RO(FolderProgramu, FolderProgramu),
                 WOX_PROP_RO(FolderProgramuStandardowy, FolderProgramuStandardowy),
                 WOX_PROP_RO(StandardowyFolderProgramu, StandardowyFolderProgramu),
                 WOX_PROP_RO(FolderApka, FolderApka),
                 WOX_PROP_RO(FolderLogow, FolderLogow),
                 WOX_PROP_RO(TypDyskuProgramu, TypDyskuProgramu),
                 WOX_PROP_RO(TypDyskuTozsamosci, TypDyskuTozsamosci),
                 WOX_PROP_RO(TypSystemuPlikowProgramu, TypSystemuPlikowProgramu),
                 WOX_PROP_RO(TypSystemuPlikowTozsamosci, TypSystemuPlikowTozsamosci),
                 WOX_PROP_RO(ADOdataSource, ADOdataSource),
                 WOX_PROP_RO(ADOprovider, ADOprovider),
                 WOX_PROP_RO(IleMinutPracy, IleMinutPracy),
                 WOX_PROP_RO(IleMonitorow, IleMonitorow),
                 WOX_PROP_RO(Monitory, Monitory),
                 WOX_PROP_RO(IleBazX1, IleBazX1),
                 WOX_PROP_RO(IleBazX1lazy, IleBazX1lazy),
                 WOX_PROP_RO(IleBazX1wczytanych, IleBazX1wczytanych),
                 WOX_PROP_RO(BazyX1, GetBazyX1),
                 WOX_PROP(App, App, SetApp),
                 WOX_INDEXED(FolderKopii_Pierwszy, String, 0, &kopiePierwszy, &ustawKopiePierwszy),
                 WOX_INDEXED(FolderKopii_Drugi, String, 0, &kopieDrugi, &ustawKopieDrugi),
                 WOX_INDEXED(KopieCoIle, Integer, 0, &kopieCoIle, &ustawKopieCoIle),
                 WOX_INDEXED(KopieNagraj, Boolean, 0, &kopieNagraj, &ustawKopieNagraj),
                 WOX_INDEXED(KopieChmura, Boolean, 0, &kopieChmura, &ustawKopieChmura),
                 WOX_INDEXED(KopieMozliwaChmura, Boolean, 0, &kopieMozliwaChmura, nullptr),
                 WOX_PROP(BiezacyModul, BiezacyModul, SetBiezacyModul),
                 WOX_PROP(BiezaceOkienko, BiezaceOkienko, SetBiezaceOkienko),
                 WOX_PROP(PoprzednieOkienko, PoprzednieOkienko, SetPoprzednieOkienko))

namespace {

// The option name is appended to this prefix to form the key, and the identity name is the value
// name inside it. For the key ending in CoIle, two identities therefore keep two separate values.
// The closing backslash is needed for the joining.
const QString kluczKopii = QStringLiteral("Software\\WOX\\Kopia zapasowa\\");
const QString tabAplikacji = QStringLiteral("\t");

// The pointer sits inside a function so that it exists before its first use, whatever the start
// order of other globals. WoxApplication fills it and ZwolnijWoxApplication empties it.
std::unique_ptr<TWoxApplication>& aplikacja()
{
    static std::unique_ptr<TWoxApplication> obiekt;
    return obiekt;
}

// Folder paths here are joined by plain concatenation, so they must end with a slash: "/a/b"
// becomes "/a/b/", and "/a/b/" stays as it is. An empty path stays empty, because a lone slash
// would turn "not set" into the root folder.
QString zUkosnikiem(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString terazISO() { return DateTimeToISO(0, Now()); }

// Fields joined with TAB; an empty field is left out with its separator.
QString liniaStanowiska(const QStringList& pola)
{
    // For example "7", "" and "x" give two fields, "7" and "x". A field that must hold its place
    // in the line therefore needs some visible text.
    QStringList niepuste;
    for (const QString& p : pola)
        if (!p.isEmpty())
            niepuste << p;
    return niepuste.join(QLatin1Char('\t'));
}

// Looks up one value in a connection string by name, ignoring case. The pair is cut at its first
// equals sign, so with "Provider=A;Data Source=b=c" the name "data source" gives "b=c". A missing
// hook and a missing name both give an empty text.
QString wartoscPolaczenia(const QString& nazwa)
{
    if (!AplikacjaHooks.ConnectionString)
        return QString();
    for (const QString& para : AplikacjaHooks.ConnectionString().split(QLatin1Char(';'))) {
        const int i = int(para.indexOf(QLatin1Char('=')));
        // An index above zero also drops pairs that have no equals sign (-1) or no name before it
        // (0).
        if (i > 0 && para.left(i).trimmed().compare(nazwa, Qt::CaseInsensitive) == 0)
            return para.mid(i + 1).trimmed();
    }
    return QString();
}

// Gives null when the current settings object is missing or of another class, so the caller has to
// test the result.
TUstawienia* ustawieniaPowloki() { return dynamic_cast<TUstawienia*>(Ustawienia()); }

} // namespace

// The list is a constant built once, so pointers into it, such as those returned by program(),
// stay valid for the rest of the run. Number 0 must stay free, because CurProg uses it for "not
// recognised".
const std::vector<TProgramPakietu>& ProgramyPakietu()
{
    static const std::vector<TProgramPakietu> lista{
        {1, QStringLiteral("WOX Velto (faktury, magazyn i KSeF)"), QStringLiteral("velto"),
         {QStringLiteral("woxvelto"), QStringLiteral("wox-velto")}, QStringLiteral("wox"), QStringLiteral("WOX.Velto"),
         // the whole catalogue
         {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
    };
    return lista;
}

// ---- object ----

TWoxApplication::TWoxApplication() : TWoxBaseObject(2, nullptr) {}

// Clears the markers also when the program ends without DoWidzenia. After DoWidzenia the pointers
// are already empty and the call does nothing.
TWoxApplication::~TWoxApplication() { ZamknijPlikiProcesu(); }

// Creates the object at the first call. The caller gets a bare pointer and must not delete it,
// since ownership stays with the static holder.
TWoxApplication* WoxApplication()
{
    if (!aplikacja())
        aplikacja() = std::make_unique<TWoxApplication>();
    return aplikacja().get();
}

// Pointers obtained earlier are invalid after this. A later call to WoxApplication builds a fresh
// object with empty caches, so code that runs at shutdown can bring the object back.
void ZwolnijWoxApplication() { aplikacja().reset(); }

quint8 BiezacyProgram() { return WoxApplication()->CurProg(); }

// ---- the running program ----

QStringList TWoxApplication::argumenty() const
{
    // Arguments set by hand win over the real command line, even when the list is empty, which is
    // why a separate flag is tested. Before a QCoreApplication exists the list is empty, and
    // callers read it with value(), which tolerates a missing index.
    if (argumentyUstawione_)
        return argumenty_;
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

// Returns null for a number outside the list, including 0. Callers test for it unless the number
// has just come from the list itself.
const TProgramPakietu* TWoxApplication::program(quint8 numer) const
{
    for (const TProgramPakietu& p : ProgramyPakietu())
        if (p.Numer == numer)
            return &p;
    return nullptr;
}

// Turns a program id, a path or an executable name into a program number, or 0 when nothing
// matches. "C:\WOX\WoxVelto.exe" is reduced to "WoxVelto.exe", then to "WoxVelto", which is no
// main id but matches the alias "woxvelto" and gives 1.
quint8 TWoxApplication::rozpoznajProgram(const QString& parametr) const
{
    QString p = parametr.trimmed();
    if (p.contains(QLatin1Char('.')) || p.contains(QLatin1Char('/')) || p.contains(QLatin1Char('\\'))) {
        // Both kinds of slash are made alike first, so one search for the last separator is
        // enough. Without any separator lastIndexOf gives -1 and the cut starts at 0, keeping the
        // whole text.
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        p = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    }
    if (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    if (p.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        p.chop(4);
    if (p.isEmpty())
        return 0;
    // Main ids of the whole list are tried before the aliases, so an alias can never take over
    // another program's main id.
    for (const TProgramPakietu& prog : ProgramyPakietu())
        if (prog.IdWeb.compare(p, Qt::CaseInsensitive) == 0)
            return prog.Numer;
    for (const TProgramPakietu& prog : ProgramyPakietu())
        for (const QString& id : prog.InneIdWeb)
            if (id.compare(p, Qt::CaseInsensitive) == 0)
                return prog.Numer;
    return 0;
}

// Recognises the program at the first successful call and remembers it, together with the name
// used in reports. A failure returns 0 and is not remembered, so the next call tries again.
quint8 TWoxApplication::CurProg() const
{
    if (curProg_ != 0)
        return curProg_;
    const QStringList a = argumenty();
    const QString pierwszy = a.value(1);
    quint8 nr = rozpoznajProgram(pierwszy);
    // When the first argument asks for an update, the program is named by the second one. The word
    // may stand anywhere in the argument and in either case, so "/Aktualizacja velto" also gives
    // 1. The installing argument below works the same way.
    if (nr == 0 && pierwszy.contains(QLatin1String("aktualizacja"), Qt::CaseInsensitive) && a.size() > 2)
        nr = rozpoznajProgram(a.value(2));
    if (nr == 0 && pierwszy.contains(QLatin1String("instaluj"), Qt::CaseInsensitive) && a.size() > 2)
        nr = rozpoznajProgram(a.value(2));
    if (nr == 0)
        return 0;
    curProg_ = nr;
    // The number came from the list a moment ago, so the pointer is used without a null test.
    const TProgramPakietu* p = program(nr);
    RejestrZapiszTekst(KluczWOX, QStringLiteral("OstatnieID"), p->IdWeb);
    nazwaDoRaportow_ = p->Nazwa;
    return curProg_;
}

// Accepts a number outside the list as well; the report name is then the first argument in
// capitals. Unlike recognition in CurProg, this does not write OstatnieID. Setting 0 makes the
// next CurProg call look at the arguments again.
void TWoxApplication::SetCurProg(quint8 Numer)
{
    curProg_ = Numer;
    const TProgramPakietu* p = program(Numer);
    nazwaDoRaportow_ = p && !p->Nazwa.isEmpty() ? p->Nazwa : argumenty().value(1).toUpper();
}

// The list decides the name as long as the program is known; the report name is used when it is
// not.
QString TWoxApplication::NazwaProgramu() const
{
    const TProgramPakietu* p = program(CurProg());
    return p ? p->Nazwa : nazwaDoRaportow_;
}

// Changes what NazwaProgramu returns only while the current program is outside the list.
void TWoxApplication::SetNazwaProgramu(const QString& Nazwa) { nazwaDoRaportow_ = Nazwa; }

// Three results are possible: the id from the list, the executable's name when the program has
// neither an entry nor a name, and an empty text when it has a name but no entry. Callers that
// build paths or addresses from it must allow for the empty one.
QString TWoxApplication::IDprogramu() const
{
    const TProgramPakietu* p = program(CurProg());
    if (p && !p->IdWeb.isEmpty())
        return p->IdWeb;
    if (NazwaProgramu().isEmpty()) {
        // The name is cut at its first dot, not the last: "/x/wox.1.bin" gives "wox". Without a
        // dot the whole file name is used.
        const QString plik = QFileInfo(argumenty().value(0)).fileName();
        return plik.left(int(plik.indexOf(QLatin1Char('.'))) < 0 ? plik.size() : plik.indexOf(QLatin1Char('.')));
    }
    return QString();
}

QString TWoxApplication::ProgIDprogramu() const
{
    const TProgramPakietu* p = program(CurProg());
    return p ? p->ProgId : QString();
}

// Built once from the compile-time constants and then reused. Month and day are not padded with
// zeros, so these texts do not sort in order of time.
QString TWoxApplication::WersjaProgramu() const
{
    static const QString tekst = QStringLiteral("%1.%2.%3 (%4) Velto")
                                     .arg(RokKompilacji)
                                     .arg(MiesiacKompilacji)
                                     .arg(DzienKompilacji)
                                     .arg(NumerKompilacji);
    return tekst;
}

TDateTime TWoxApplication::DataWersjiProgramu() const
{
    return QDateToDateTime(QDate(RokKompilacji, MiesiacKompilacji, DzienKompilacji));
}

QString TWoxApplication::DataProgramu() const
{
    return QDate(RokKompilacji, MiesiacKompilacji, DzienKompilacji).toString(QStringLiteral("d-MM-yyyy"));
}

QString TWoxApplication::ProducentProgramu() const { return QStringLiteral("Ruviro sp. z o.o."); }

QString TWoxApplication::UrlProgramu() const
{
    const QString id = IDprogramu();
    return id.isEmpty() ? QStringLiteral("https://ruviro.pl/") : QStringLiteral("https://ruviro.pl/") + id;
}

QString TWoxApplication::ProgInfo() const { return JoinScalarValues({NazwaProgramu(), NumerWersji(), UrlProgramu()}); }

QString TWoxApplication::WydrukInfo() const
{
    QString wynik = ProgInfo();
    // a record printed from the store administration carries its identity on the page
    if (DrukZAdministracji && DrukowanyObiekt) {
        T_WoxBaseObject* o = DrukowanyObiekt;
        wynik += QStringLiteral(" · ")
                 + QStringList{o->ClassName(), o->sGUID(), QString::number(o->Znacznik_Ver()),
                               DateTimeToISO(0, o->Znacznik_Stamp()), terazISO()}
                       .join(QStringLiteral(" · "));
    }
    return wynik;
}

// Builds the window header and also writes it to the log when it differs from the last one logged.
// Frequent refreshes therefore add no lines, while a change of identity or program leaves a trace.
QString TWoxApplication::AktywnaNazwaAplikacji() const
{
    QString tozsamosc = NazwaTozsamosci();
    if (tozsamosc.isEmpty())
        tozsamosc = QStringLiteral("brak tożsamości");
    QString wynik = NazwaProgramu() + QStringLiteral(" · ") + tozsamosc;
    if (PracujewSieci())
        wynik += QStringLiteral(" · w sieci");
    // Trims and collapses spaces before the comparison, so a missing program name leaves no
    // leading space and differences in spacing alone do not count as a change.
    wynik = wynik.simplified();
    if (wynik != ostatniNaglowek_) {
        ostatniNaglowek_ = wynik;
        WriteLogLine(QStringList{terazISO(), QStringLiteral("APLIKACJA"), wynik}.join(tabAplikacji));
    }
    return wynik;
}

// ---- modules ----

void TWoxApplication::ZbudujListeModulow()
{
    // moduly_ holds bare pointers to modules owned by the packages, so the packages are built
    // first and the list is refilled straight after. Rebuilding the packages without this method
    // would leave the list pointing at the former modules.
    ZbudujPakiety();
    moduly_.clear();
    for (const auto& p : Pakiety().Pakiety())
        for (const auto& m : p->Moduly())
            moduly_.push_back(m.get());
}

// Searches from the end, so of two modules with the same window class the one added later wins.
// The class must match exactly, including case.
TModul* TWoxApplication::ModulWgKlasyOkna(const QString& Klasa) const
{
    if (Klasa.isEmpty())
        return nullptr;
    for (auto it = moduly_.rbegin(); it != moduly_.rend(); ++it)
        if ((*it)->KlasaOkna() == Klasa)
            return *it;
    return nullptr;
}

// Accepts a module name or a window class, ignoring case. Both are tested in a single pass from
// the end, so a later module that matches by class beats an earlier one that matches by name.
TModul* TWoxApplication::ModulWgNazwy(const QString& Tekst) const
{
    if (Tekst.isEmpty())
        return nullptr;
    for (auto it = moduly_.rbegin(); it != moduly_.rend(); ++it)
        if ((*it)->Nazwa().compare(Tekst, Qt::CaseInsensitive) == 0
            || (*it)->KlasaOkna().compare(Tekst, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

QStringList TWoxApplication::ListaNazwModulow() const
{
    QStringList nazwy;
    for (TModul* m : moduly_)
        if (!nazwy.contains(m->Nazwa()))
            nazwy << m->Nazwa();
    // Sorting goes by character code, not by Polish alphabet: a name starting with Ś comes after
    // one starting with Z.
    nazwy.sort();
    return nazwy;
}

QStringList TWoxApplication::ListaNazwPakietow() const
{
    QStringList nazwy;
    for (const auto& p : Pakiety().Pakiety()) {
        const QString n = p->Nazwa();
        if (!nazwy.contains(n))
            nazwy << n;
    }
    nazwy.sort();
    return nazwy;
}

bool TWoxApplication::JestModulNr(int Numer) const { return JestModul(Numer); }

// ---- folders and identity ----

QString TWoxApplication::NazwaTozsamosci() const
{
    // A flag marks the value as read because an empty name is a valid answer, meaning no identity
    // is chosen. Testing for an empty text would go back to the registry at each call.
    if (!nazwaTozsamosciWczytana_) {
        nazwaTozsamosci_ = RejestrCzytajTekst(KluczWOX, QStringLiteral("Tożsamość"), QString());
        nazwaTozsamosciWczytana_ = true;
    }
    return nazwaTozsamosci_;
}

void TWoxApplication::SetNazwaTozsamosci(const QString& Nazwa)
{
    if (Nazwa == NazwaTozsamosci())
        return;
    // The field must change before the log line is written, because FolderBiezacejTozsamosci works
    // out its path from the new name.
    nazwaTozsamosci_ = Nazwa;
    RejestrZapiszTekst(KluczWOX, QStringLiteral("Tożsamość"), Nazwa);
    WriteLogLine(QStringList{terazISO(), QStringLiteral("TOŻSAMOŚĆ"), Nazwa, FolderBiezacejTozsamosci()}.join(tabAplikacji));
}

QString TWoxApplication::StandardowyFolderPrzechowywania() const
{
    // one place for the standard storage folder: the user's data folder, which is writable
    // where the program folder is not
    return zUkosnikiem(platform::Folders::userDataFolder()) + QStringLiteral("dane/");
}

// Settles the storage folder at the first call and returns the remembered path afterwards. That
// first call may show a message, halt the program, and write both the log and the registry, so
// code that must stay quiet should read the field instead, as PracujewSieci does. The result ends
// with a slash.
QString TWoxApplication::FolderPrzechowywania() const
{
    if (!folderPrzechowywania_.isEmpty())
        return folderPrzechowywania_;
    const QString standardowy = StandardowyFolderPrzechowywania();
    // An empty registry value stays empty here and leads to the welcome branch below, the one for
    // a first start.
    const QString ustawiony = zUkosnikiem(RejestrCzytajTekst(KluczWOX, QStringLiteral("FolderTożsamości"), QString()));
    const QString nl = QStringLiteral("\r\n");
    const WoxValues brakStandardowego{QStringLiteral("Nawet standardowy folder tożsamości nie jest dostępny."), nl,
                                      standardowy, nl, QStringLiteral("Skontaktuj się z naszą pomocą techniczną.")};
    QString wynik;
    if (!ustawiony.isEmpty()) {
        // A folder given by the user that cannot be read is not fatal: the user is told and the
        // standard folder takes its place. Only when that one fails too does the program halt.
        if (CheckFolder(ustawiony, cfoShowAll | cfoCheckReadable).Exists) {
            wynik = ustawiony;
        } else {
            MsgInfoJoin({QStringLiteral("Wskazany w ustawieniach folder tożsamości nie jest dostępny!"), nl, ustawiony, nl,
                         QStringLiteral("Przełączyłem program na standardowy folder przechowywania:"), nl, standardowy, nl, nl,
                         QStringLiteral("Jeśli masz wcześniejsze dane programu w innej lokalizacji, poszukamy ich w kolejnym kroku.")});
            if (!CheckFolder(standardowy, cfoShowAll | cfoCheckReadable).Exists)
                HaltJoin(brakStandardowego);
            wynik = standardowy;
        }
    } else {
        if (!CheckFolder(standardowy, cfoShowAll | cfoCheckReadable).Exists)
            HaltJoin(brakStandardowego);
        MsgInfoJoin({QStringLiteral("Witamy w programie."), nl,
                     QStringLiteral("Ustawiłem standardowy folder przechowywania Twoich danych:"), nl, standardowy, nl, nl,
                     QStringLiteral("Są dostępne inne możliwości. Jeśli chcesz pracować w sieci albo przechowywać dane w chmurze,"),
                     QStringLiteral("zajrzyj do naszej Bazy Wiedzy. Możesz też skorzystać z pomocy technicznej.")});
        wynik = standardowy;
    }
    if (wynik.isEmpty())
        HaltJoin({QStringLiteral("Nie ustawiono folderu przechowywania."), nl,
                  QStringLiteral("Skontaktuj się z naszą pomocą techniczną.")});
    // The field is set before logging, so a call that comes back here meanwhile returns at once.
    // The registry gets the final choice, including a fallback, so the same message does not
    // return at the next start.
    folderPrzechowywania_ = wynik;
    LogJoin({QStringLiteral("Folder przechowywania"), wynik});
    RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), wynik);
    return wynik;
}

// An existing folder is stored with its closing slash. An empty one is accepted too: it clears the
// field, and the next FolderPrzechowywania call goes through the choice again as on a first start.
void TWoxApplication::SetFolderPrzechowywania(const QString& Folder)
{
    const QString nl = QStringLiteral("\r\n");
    // The folder is tested before the field and the registry are touched.
    if (!Folder.isEmpty() && !QFileInfo(Folder).isDir())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę ustawić takiego folderu przechowywania."), nl, Folder, nl,
                           QStringLiteral("Taki folder nie istnieje lub nie jest dostępny dla programu.")});
    folderPrzechowywania_ = zUkosnikiem(Folder);
    RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), folderPrzechowywania_);
    // The stored identity belonged to the former storage folder. With the value gone,
    // GetDomyslnaTozsamosc gives an empty name until an identity is chosen again.
    RejestrUsunWartosc(KluczWOX, QStringLiteral("Tożsamość"));
}

bool TWoxApplication::FolderPrzechowywaniaStandardowy() const
{
    // Both paths end with a slash, so a plain comparison that ignores case is enough.
    return FolderPrzechowywania().compare(StandardowyFolderPrzechowywania(), Qt::CaseInsensitive) == 0;
}

// Resolves the storage folder on the way, with its possible messages. Other methods here test for
// an empty identity name before they write into this folder.
QString TWoxApplication::FolderBiezacejTozsamosci() const
{
    return zUkosnikiem(FolderPrzechowywania() + FolderZNazwyTozsamosci(NazwaTozsamosci()));
}

QString TWoxApplication::FolderProgramu() const { return zUkosnikiem(ProgramFolderCached()); }

QString TWoxApplication::StandardowyFolderProgramu() const { return QStringLiteral("/opt/woxvelto/"); }

bool TWoxApplication::FolderProgramuStandardowy() const
{
    return FolderProgramu().compare(StandardowyFolderProgramu(), Qt::CaseInsensitive) == 0;
}

QString TWoxApplication::FolderApka() const { return zUkosnikiem(CommonDataFolder()) + QStringLiteral("apka/"); }
QString TWoxApplication::FolderLogow() const { return LogFolder(); }
QString TWoxApplication::TypDyskuProgramu() const { return DriveTypeText(FolderProgramu()); }
QString TWoxApplication::TypDyskuTozsamosci() const { return DriveTypeText(FolderPrzechowywania()); }
QString TWoxApplication::TypSystemuPlikowProgramu() const { return FileSystemName(FolderProgramu()); }
QString TWoxApplication::TypSystemuPlikowTozsamosci() const { return FileSystemName(FolderPrzechowywania()); }

bool TWoxApplication::PracujewSieci() const
{
    // Reads the field and not FolderPrzechowywania(), which could show a message or halt in the
    // middle of writing a log line or a header. Until the storage folder is settled, the program
    // folder answers instead.
    const QString miejsce = folderPrzechowywania_.isEmpty() ? FolderProgramu() : folderPrzechowywania_;
    // Drive type 4 is the one counted as working in a network.
    return DriveType(miejsce) == 4;
}

// The leading colons select the free function; without them the method would call itself without
// end.
int TWoxApplication::IleTozsamosci() const { return ::IleTozsamosci(); }

QString TWoxApplication::GetFolder(quint8 Rodzaj) const { return TWoxFolder::GetPath(Rodzaj, Now()); }

// The identity list keeps ownership of the returned object. Null means that no identity is chosen
// or that its name is not on the list.
TTozsamosc* TWoxApplication::GetBiezacaTozsamosc() const
{
    const QString nazwa = NazwaTozsamosci();
    for (const auto& t : Tozsamosci().Lista())
        if (t->Nazwa() == nazwa)
            return t.get();
    return nullptr;
}

// Reads the registry at each call, while NazwaTozsamosci returns what was read or set during this
// run. The two can differ when the stored value is changed elsewhere.
QString TWoxApplication::GetDomyslnaTozsamosc() const
{
    return RejestrCzytajTekst(KluczWOX, QStringLiteral("Tożsamość"), QString());
}

bool TWoxApplication::JestDomyslnaTozsamosc(const QString& Nazwa) const { return Nazwa == GetDomyslnaTozsamosc(); }

bool TWoxApplication::JestBiezacaTozsamosc(const QString& Nazwa) const { return Nazwa == NazwaTozsamosci(); }

// An empty text removes the value instead of storing an empty one, so modules without a summary
// leave nothing behind. During closing the call is ignored.
void TWoxApplication::ZapiszPodsumowanieModulu(const QString& Modul, const QString& Tekst)
{
    if (IsProgramClosing())
        return;
    const QString klucz = KluczTozsamosci() + QStringLiteral("\\Moduły\\") + Modul;
    if (Tekst.isEmpty())
        RejestrUsunWartosc(klucz, QStringLiteral("Info"));
    else
        RejestrZapiszTekst(klucz, QStringLiteral("Info"), Tekst);
}

QString TWoxApplication::ADOdataSource() const
{
    // A server database is named by its server, port and database rather than a file.
    TConnectionString cs;
    // The hook has to be tested before it is called. A text that cannot be parsed, or one that
    // names no server, falls through to the plain "Data Source" value.
    if (AplikacjaHooks.ConnectionString && CzytajConnectionString(AplikacjaHooks.ConnectionString(), cs) && cs.NaSerwerze())
        return cs.Opis();
    return wartoscPolaczenia(QStringLiteral("Data Source"));
}
QString TWoxApplication::ADOprovider() const { return wartoscPolaczenia(QStringLiteral("Provider")); }

int TWoxApplication::IleMinutPracy() const
{
    if (startTozsamosci_ == 0)
        return 0;
    // The difference of two times is counted in days, so 0.0625 gives 0.0625 * 24 * 60 = 90
    // minutes. Part of a minute is cut off. A start of 0 means that no identity has been started
    // yet.
    return int((Now() - startTozsamosci_) * 24 * 60);
}

int TWoxApplication::IleMonitorow() const { return AplikacjaHooks.IleMonitorow ? AplikacjaHooks.IleMonitorow() : 1; }

QString TWoxApplication::Monitory() const { return DisplayInfoText(QStringLiteral("; "), false); }

int TWoxApplication::IleBazX1() const { return BazyX1().Count(); }

int TWoxApplication::IleBazX1lazy() const
{
    int ile = 0;
    // The null test lets the count pass over an index for which no base is returned.
    for (int i = 0; i < BazyX1().Count(); ++i)
        if (TBazaX1* b = BazyX1().GetBaza(i); b && b->Lazy())
            ++ile;
    return ile;
}

int TWoxApplication::IleBazX1wczytanych() const
{
    int ile = 0;
    for (int i = 0; i < BazyX1().Count(); ++i)
        if (TBazaX1* b = BazyX1().GetBaza(i); b && b->Wczytano())
            ++ile;
    return ile;
}

// ---- windows ----

void TWoxApplication::ZmianaAktywnegoOkna(const QString& KlasaAktywnego, bool JestOknemKomunikatu)
{
    if (IsProgramClosing())
        return;
    // An exception in this bookkeeping is dropped, so it cannot disturb the change of window that
    // caused the call.
    try {
        // An empty class means that no window of the program is active. With A active, an empty
        // call moves A to the previous field and clears the current one; activating B then clears
        // the previous field and makes B current. The previous window is thus known only between
        // two activations.
        if (!KlasaAktywnego.isEmpty()) {
            // A message box leaves both fields alone, so the window under it still counts as the
            // current one. It is still added to the activation counts below.
            if (!JestOknemKomunikatu) {
                poprzednieOkienko_.clear();
                biezaceOkienko_ = KlasaAktywnego;
            }
            // Each class is one "class=count" line. With "TOkno=3" in the list, the line is
            // deleted and "TOkno=4" is added, which also moves it to the end if the list is
            // unsorted. A class seen for the first time starts at 1.
            TWoxStrings& licznik = WindowCounts();
            const int i = licznik.IndexOfName(KlasaAktywnego);
            const int ile = i >= 0 ? licznik.ValueFromIndex(i).toInt() : 0;
            if (i >= 0)
                licznik.Delete(i);
            licznik.Add(KlasaAktywnego + QLatin1Char('=') + QString::number(ile + 1));
        } else {
            poprzednieOkienko_ = biezaceOkienko_;
            biezaceOkienko_.clear();
        }
    } catch (...) {
    }
}

// ---- backups ----

void TWoxApplication::zapiszOpcjeKopii(int opcja, const QVariant& wartosc)
{
    // the option mirrors the registry; without an open database the registry alone keeps it
    try {
        // With a null or closed settings object nothing is written and the caller is not told.
        // This is normal before a database is open, and the registry already holds the value by
        // then.
        TUstawienia* u = ustawieniaPowloki();
        if (!u || !u->BazaOtwarta())
            return;
        // The type of the passed value selects the setter, so callers must pass a real bool, int
        // or text. An option given as the text "1" would be stored through SetStr.
        switch (wartosc.typeId()) {
        case QMetaType::Bool: u->SetBool(opcja, wartosc.toBool()); break;
        case QMetaType::Int: u->SetInt(opcja, wartosc.toInt()); break;
        default: u->SetStr(opcja, wartosc.toString()); break;
        }
    } catch (const EAbort&) {
    } catch (const std::exception&) {
    }
}

QString TWoxApplication::FolderKopii_Pierwszy()
{
    const QString nl = QStringLiteral("\r\n");
    // The registry has priority; option 19 from the settings serves as the default, which lets a
    // workstation without its own entry take over the folder kept in the database.
    QString folder = RejestrCzytajTekst(kluczKopii + QStringLiteral("Folder"), NazwaTozsamosci(), Ustawienia()->GetStr(19));
    // A company that never had a folder gets the standard one quietly (the status line and the
    // log say so, the backup window shows it); a folder the user chose that is gone is worth a box.
    const bool wybrany = !folder.isEmpty();
    if (folder.isEmpty() || !CheckFolder(folder, cfoShowAll | cfoCheckReadable).Exists) {
        const QString standardowy = TWoxFolder::PathOf(6, Now());
        QStringList linie{QStringLiteral("Ustawiłem folder dla kopii zapasowych.")};
        // There are two fallbacks: the standard backup folder if it can be read, otherwise the
        // storage folder of the identities. The second is not tested here.
        if (CheckFolder(standardowy, cfoShowAll | cfoCheckReadable).Exists) {
            folder = standardowy;
            linie << folder << QStringLiteral("Możesz go zmienić w ustawieniach aplikacji.");
        } else {
            folder = FolderPrzechowywania();
            linie << folder << QStringLiteral("Kopie zapasowe będą przechowywane w folderze przechowywania tożsamości.")
                  << QStringLiteral("Możesz zmienić ten folder w ustawieniach aplikacji.");
        }
        if (wybrany) {
            WoxValues komunikat;
            // The first line goes in bare and later ones carry the line break in front, so the
            // text neither starts nor ends with an empty line.
            for (const QString& l : linie)
                komunikat << (komunikat.isEmpty() ? WoxValue(l) : WoxValue(nl + l));
            MsgInfoJoin(komunikat);
        } else {
            PokazStatus(linie.join(QLatin1Char(' ')), true);
        }
    }
    // The result is written back even when it came from a fallback. The next read finds a folder
    // that exists, so the notice is not repeated while it stays available.
    SetFolderKopii_Pierwszy(folder);
    return folder;
}

// The registry is written first because it is what the getter trusts; the settings copy may be
// skipped without notice when no database is open.
void TWoxApplication::SetFolderKopii_Pierwszy(const QString& Folder)
{
    RejestrZapiszTekst(kluczKopii + QStringLiteral("Folder"), NazwaTozsamosci(), Folder);
    zapiszOpcjeKopii(19, Folder);
}

// An empty folder is a valid answer here and means that no second copy is made. A folder that
// cannot be reached is reported but still returned and kept, unlike the first folder, which is
// replaced.
QString TWoxApplication::FolderKopii_Drugi()
{
    const QString nl = QStringLiteral("\r\n");
    const QString folder = RejestrCzytajTekst(kluczKopii + QStringLiteral("Folder2"), NazwaTozsamosci(), Ustawienia()->GetStr(20));
    if (!folder.isEmpty() && !CheckFolder(folder, cfoShowAll | cfoCheckReadable).Exists)
        MsgInfoJoin({QStringLiteral("Ustawiony drugi folder kopii zapasowych nie jest dostępny."), nl, folder, nl,
                     QStringLiteral("Ustaw prawidłowy folder albo zmień to ustawienie.")});
    // Only the settings copy is refreshed; the registry entry stays as it was read.
    zapiszOpcjeKopii(20, folder);
    return folder;
}

void TWoxApplication::SetFolderKopii_Drugi(const QString& Folder)
{
    RejestrZapiszTekst(kluczKopii + QStringLiteral("Folder2"), NazwaTozsamosci(), Folder);
    zapiszOpcjeKopii(20, Folder);
}

// Reads the registry, falls back on the settings, then copies the result into the settings. With 7
// in the registry and 3 in option 13, the result is 7 and the option becomes 7; with no registry
// entry it is 3. The yes/no options below follow the same path.
int TWoxApplication::KopieCoIle()
{
    const int v = RejestrCzytajLiczbe(kluczKopii + QStringLiteral("CoIle"), NazwaTozsamosci(), Ustawienia()->GetInt(13));
    zapiszOpcjeKopii(13, v);
    return v;
}

void TWoxApplication::SetKopieCoIle(int Wartosc)
{
    RejestrZapiszLiczbe(kluczKopii + QStringLiteral("CoIle"), NazwaTozsamosci(), Wartosc);
    zapiszOpcjeKopii(13, Wartosc);
}

bool TWoxApplication::KopieNagraj()
{
    const bool v = RejestrCzytajBool(kluczKopii + QStringLiteral("NagrajCD"), NazwaTozsamosci(), Ustawienia()->GetBool(15));
    // The value is passed on as a bool so that zapiszOpcjeKopii stores it with SetBool. The setter
    // uses the same option number, and the two must stay in step.
    zapiszOpcjeKopii(15, v);
    return v;
}

void TWoxApplication::SetKopieNagraj(bool Wartosc)
{
    RejestrZapiszBool(kluczKopii + QStringLiteral("NagrajCD"), NazwaTozsamosci(), Wartosc);
    zapiszOpcjeKopii(15, Wartosc);
}

bool TWoxApplication::KopieChmura()
{
    const bool v = RejestrCzytajBool(kluczKopii + QStringLiteral("Chmura"), NazwaTozsamosci(), Ustawienia()->GetBool(16));
    zapiszOpcjeKopii(16, v);
    return v;
}

void TWoxApplication::SetKopieChmura(bool Wartosc)
{
    RejestrZapiszBool(kluczKopii + QStringLiteral("Chmura"), NazwaTozsamosci(), Wartosc);
    zapiszOpcjeKopii(16, Wartosc);
}

// This switch also decides about the cloud: KopieMozliwaChmura needs it on, besides a password
// that is not empty.
bool TWoxApplication::GetKopieZHaslem()
{
    const bool v = RejestrCzytajBool(kluczKopii + QStringLiteral("UsePass"), NazwaTozsamosci(), Ustawienia()->GetBool(17));
    zapiszOpcjeKopii(17, v);
    return v;
}

void TWoxApplication::SetKopieZHaslem(bool Wartosc)
{
    RejestrZapiszBool(kluczKopii + QStringLiteral("UsePass"), NazwaTozsamosci(), Wartosc);
    zapiszOpcjeKopii(17, Wartosc);
}

// Returns the password in readable form and brings its storage up to date on the way, so the call
// may write both the registry and the settings. An empty result means that there is no password or
// that it could not be unsealed.
QString TWoxApplication::GetHasloKopii()
{
    const QString klucz = kluczKopii + QStringLiteral("Pass");
    const QString zapisane = RejestrCzytajTekst(klucz, NazwaTozsamosci(), QString());
    QString haslo;
    // The form is recognised before reading, since a sealed value must not go through Unscramble.
    // When unsealing fails the password is empty, and the registry value is left in place here.
    if (platform::Secrets::isSealed(zapisane)) {
        haslo = platform::Secrets::unseal(zapisane).value_or(QString());
    } else if (!zapisane.isEmpty()) {
        // left scrambled by an older version: read once, sealed from now on
        haslo = Unscramble(PercentDecode(zapisane));
        RejestrZapiszTekst(klucz, NazwaTozsamosci(), platform::Secrets::seal(haslo));
    }
    // an older version mirrored the password in plain text into the settings table: taken
    // once into the sealed value, and the mirror cleared
    const QString lustro = Ustawienia()->GetStr(18);
    // A password found in the registry wins, and the settings copy is then just cleared. The copy
    // is used when the registry gave nothing, and it is sealed before being cleared. Without an
    // open database the clearing is skipped and comes round again at a later read.
    if (!lustro.isEmpty()) {
        if (haslo.isEmpty()) {
            haslo = lustro;
            RejestrZapiszTekst(klucz, NazwaTozsamosci(), platform::Secrets::seal(haslo));
        }
        zapiszOpcjeKopii(18, QString());
    }
    return haslo;
}

void TWoxApplication::SetHasloKopii(const QString& Haslo)
{
    // An empty password is stored as an empty text and not sealed, so it reads back as no password
    // instead of as a sealed value.
    RejestrZapiszTekst(kluczKopii + QStringLiteral("Pass"), NazwaTozsamosci(), Haslo.isEmpty() ? QString() : platform::Secrets::seal(Haslo));
    // the settings table is shared by every workstation: the password is never mirrored there
    zapiszOpcjeKopii(18, QString());
}

// Both conditions are needed: a password and the switch that turns it on. The password is asked
// for first, with the storage changes GetHasloKopii may make; if it is empty, the switch is not
// read.
bool TWoxApplication::KopieMozliwaChmura() { return !GetHasloKopii().isEmpty() && GetKopieZHaslem(); }

// ---- start and stop ----

void TWoxApplication::PrzygotujStart()
{
    // Repeated calls do nothing once the preparation has succeeded. A start with an unknown
    // program leaves the flag unset.
    if (przygotowany_)
        return;
    if (CurProg() == 0) {
        const QString nl = QStringLiteral("\r\n");
        MsgInfoJoin({QStringLiteral("Uruchomiłeś aplikację pakietu Morvika w sposób nieprawidłowy."), nl,
                     QStringLiteral("Zainstaluj pakiet Morvika ponownie w najnowszej wersji."), nl,
                     QStringLiteral("Aplikacja zostanie teraz zamknięta.")});
        // The hook is optional, so the method returns afterwards in either case and neither the
        // modules nor the menu get built.
        if (AplikacjaHooks.ZamknijAplikacje)
            AplikacjaHooks.ZamknijAplikacje();
        return;
    }
    // A named local, so that it lasts until the end of the method and not just for this statement.
    const TKlepsydra klepsydra;
    PokazStatusJoin({QStringLiteral("Przygotowuję aplikację"), NazwaProgramu()}, true);
    const QString ikona = FolderProgramu() + IDprogramu() + QStringLiteral(".ico");
    // The icon is optional: a missing file, a missing hook or an exception while setting it does
    // not stop the start.
    if (QFileInfo::exists(ikona) && AplikacjaHooks.UstawIkone) {
        try {
            AplikacjaHooks.UstawIkone(ikona);
        } catch (...) {
        }
    }
    PokazStatus(QStringLiteral("Przygotowuję moduły programu"));
    ZbudujListeModulow();
    // The flag is set before the menu hook runs, so a call to this method from inside the hook
    // returns at once. The menu comes last because it needs the finished module list.
    przygotowany_ = true;
    if (AplikacjaHooks.JestGlowneOkno && AplikacjaHooks.JestGlowneOkno() && AplikacjaHooks.ZbudujMenuModulow)
        AplikacjaHooks.ZbudujMenuModulow();
}

// The name carries no process number, so copies started from one installation append to the same
// file, while marker files get a number each.
QString TWoxApplication::NazwaPlikuStanowiska() const { return MD5Tekstu(InstallationID()) + QStringLiteral(".stanowisko"); }

QString TWoxApplication::FolderZnacznikowProgramu() const
{
    // The markers of this installation's running copies are written while it runs: they sit in
    // the shared data folder, never in the (read-only) program folder.
    return zUkosnikiem(CommonDataFolder()) + QStringLiteral("procesy/");
}

// Creates the folder before giving the path, because the caller opens the file straight away. The
// process number keeps copies of one installation apart.
QString TWoxApplication::PlikProcesuProgramu() const
{
    platform::Folders::ensure(FolderZnacznikowProgramu());
    return FolderZnacznikowProgramu() + MD5Tekstu(InstallationID()) + QLatin1Char('.') + QString::number(::getpid())
           + QStringLiteral(".process");
}

// Uses the same file name as the program marker, but in the identity folder. Call it only with an
// identity chosen, as UtworzPlikiProcesu does.
QString TWoxApplication::PlikProcesuTozsamosci() const
{
    return FolderBiezacejTozsamosci() + MD5Tekstu(InstallationID()) + QLatin1Char('.') + QString::number(::getpid())
           + QStringLiteral(".process");
}

QString TWoxApplication::LiniaPowitania() const
{
    return liniaStanowiska({NumerWersji(), terazISO(), QString::number(::getpid()), HostName(), IDprogramu()});
}

// The "#" marks stand after the process number, where the greeting has the host name, so the two
// kinds of line can be told apart. Empty texts would not do, because liniaStanowiska leaves them
// out.
QString TWoxApplication::LiniaPozegnania() const
{
    return liniaStanowiska({NumerWersji(), terazISO(), QString::number(::getpid()), QStringLiteral("#"),
                            QStringLiteral("#"), QStringLiteral("#")});
}

// Appends one line to the workstation file in up to three folders: the shared markers, the storage
// folder and, with an identity chosen, its own folder.
void TWoxApplication::dopiszDoStanowisk(const QString& linia)
{
    const QString plik = NazwaPlikuStanowiska();
    QStringList foldery{FolderZnacznikowProgramu(), FolderPrzechowywania()};
    if (!NazwaTozsamosci().isEmpty())
        foldery << FolderBiezacejTozsamosci();
    // Folders that turn out to be the same would otherwise get the line twice.
    foldery.removeDuplicates();
    // The marker folder is created on demand and must exist before the first line is appended.
    platform::Folders::ensure(FolderZnacznikowProgramu());
    for (const QString& f : foldery)
        AppendTextLine(f + plik, linia);
}

void TWoxApplication::DzienDobry()
{
    // The line goes in before the markers are taken, so the start is recorded even when a marker
    // cannot be created.
    dopiszDoStanowisk(LiniaPowitania());
    UtworzPlikiProcesu();
    LogMsg(QStringLiteral("Dzień dobry."));
}

void TWoxApplication::DoWidzenia()
{
    // The mirror of DzienDobry: the farewell line goes to the same files, then the markers are
    // released, and the module summary closes the log of this run.
    dopiszDoStanowisk(LiniaPozegnania());
    ZamknijPlikiProcesu();
    LogMsg(ListaModulowDoLogu());
    LogMsg(QStringLiteral("Do widzenia."));
    LogMsg(QStringLiteral(" "));
    pozegnany_ = true;
}

void TWoxApplication::UtworzPlikiProcesu()
{
    // Markers held by this copy are let go first, so the method can be called again, for instance
    // after a change of identity. Then leftovers are cleared and new markers are taken.
    ZamknijPlikiProcesu();
    UsunStarePlikiProcesu();
    // Returns null when the file cannot be opened or locked; the program then runs on without that
    // marker. The returned object must be stored, since the lock is tied to its lifetime.
    auto utworz = [](const QString& sciezka) -> std::unique_ptr<platform::FileLock> {
        auto plik = std::make_unique<platform::FileLock>(sciezka);
        // held with an exclusive lock for the whole run: others see a live instance
        if (!plik->open(true) || !plik->lock(platform::FileLock::Mode::Exclusive, false))
            return nullptr;
        return plik;
    };
    plikProgramu_ = utworz(PlikProcesuProgramu());
    // Without an identity there is no folder for this marker and the pointer stays empty.
    if (!NazwaTozsamosci().isEmpty())
        plikTozsamosci_ = utworz(PlikProcesuTozsamosci());
}

void TWoxApplication::UsunStarePlikiProcesu()
{
    // listing deletes every marker whose holder has gone
    HeldWorkstationMarkers(FolderZnacznikowProgramu(), false);
    if (!NazwaTozsamosci().isEmpty())
        HeldWorkstationMarkers(FolderBiezacejTozsamosci(), false);
}

void TWoxApplication::ZamknijPlikiProcesu()
{
    // Handles both markers alike and skips an empty pointer, which makes repeated calls harmless.
    // UtworzPlikiProcesu, DoWidzenia and the destructor rely on that.
    for (std::unique_ptr<platform::FileLock>* plik : {&plikProgramu_, &plikTozsamosci_}) {
        if (!*plik)
            continue;
        // the file goes with its handle, as a delete-on-close file would
        QFile::remove((*plik)->path());
        // The reset comes after the removal because the path is read from the object that it
        // destroys.
        plik->reset();
    }
}

namespace {

// Returns bare file names in sorted order. The listing it uses also deletes markers whose holder
// has gone, so asking for the names may change the folder.
QStringList nazwyProcesow(const QString& folder)
{
    QStringList nazwy;
    for (const QString& sciezka : HeldWorkstationMarkers(folder, false))
        nazwy << QFileInfo(sciezka).fileName();
    nazwy.sort();
    return nazwy;
}

} // namespace

QStringList TWoxApplication::ProcesyWFolderzeProgramu() { return nazwyProcesow(FolderZnacznikowProgramu()); }

QStringList TWoxApplication::ProcesyWFolderzeTozsamosci()
{
    // Without this test the listing would run on a folder worked out from an empty identity name.
    if (NazwaTozsamosci().isEmpty())
        return {};
    return nazwyProcesow(FolderBiezacejTozsamosci());
}

// Counts the markers held in the shared folder, whichever identity the running copies have open.
int TWoxApplication::IleUruchomien() { return int(ProcesyWFolderzeProgramu().size()); }

QString TWoxApplication::ListaModulowDoLogu() const
{
    QStringList wynik;
    const TWoxStrings& wartosci = RunValues();
    for (int i = 0; i < wartosci.Count(); ++i) {
        const QString nazwa = wartosci.Names(i);
        if (!nazwa.startsWith(QLatin1String("modul."), Qt::CaseInsensitive))
            continue;
        // Six is the length of "modul.", and the rest is cut at its next dot. The entry
        // "modul.Faktury.Okno" with the value 2 becomes "Faktury=2". Entries of one module are not
        // added up, so a module may appear more than once.
        QString modul = nazwa.mid(6);
        const int kropka = int(modul.indexOf(QLatin1Char('.')));
        if (kropka >= 0)
            modul = modul.left(kropka);
        wynik << modul + QLatin1Char('=') + wartosci.ValueFromIndex(i);
    }
    return wynik.join(QStringLiteral(", "));
}

// Opens a window by its class in one of three ways: on its own when there is no main window,
// through its module, or as a tab. Null does not have to mean failure: a window shown on its own
// also returns null.
QObject* UruchomOkno(const QString& Klasa)
{
    if (Klasa.isEmpty() || IsProgramClosing())
        return nullptr;
    if (!ModulyHooks.JestGlowneOkno || !ModulyHooks.JestGlowneOkno()) {
        if (ModulyHooks.PokazSamodzielnie)
            ModulyHooks.PokazSamodzielnie(Klasa);
        return nullptr;
    }
    // The cast gives null both for an unknown class and for a module of another type, and either
    // case goes on to the tab.
    if (auto* modul = dynamic_cast<TModul2*>(WoxApplication()->ModulWgKlasyOkna(Klasa)))
        return modul->Uruchom();
    // the tab shows the window's Polish name, never its class
    return ModulyHooks.OtworzZakladke ? ModulyHooks.OtworzZakladke(Klasa, NazwaKlasyOkna(Klasa), 0) : nullptr;
}

// ---- hooks for the lower areas ----

void ZarejestrujAplikacje()
{
    // The functions registered here ask for the application object when they run and do not keep a
    // pointer. They therefore stay usable after ZwolnijWoxApplication, and registering them does
    // not create the object yet.
    IdentityHooks.IdentityName = [] { return WoxApplication()->NazwaTozsamosci(); };
    IdentityHooks.IdentityFolder = [] {
        TWoxApplication* a = WoxApplication();
        // Without an identity the answer is an empty text, not a path made from an empty name, so
        // the receiver can tell that there is no folder.
        return a->NazwaTozsamosci().isEmpty() ? QString() : a->FolderBiezacejTozsamosci();
    };
    IdentityHooks.ProgramWebId = [] { return WoxApplication()->IDprogramu(); };
    InstallationIdHook = [] { return InstallationID(); };
    LogAppInfo.WorksInNetwork = [] { return WoxApplication()->PracujewSieci(); };
    LogAppInfo.ProgramName = [] { return WoxApplication()->NazwaProgramu(); };
    LogAppInfo.ProgramVersion = [] { return WoxApplication()->WersjaProgramu(); };
    LogAppInfo.ProgramDate = [] { return WoxApplication()->DataProgramu(); };
    // a record's XML names the program and the version that wrote it
    ObjectXmlProgramHook = [] {
        return JoinScalarValues({WoxApplication()->NazwaProgramu(), WoxApplication()->WersjaProgramu()});
    };
    TStoreServices& s = StoreServices();
    // Goes through IdentityHooks instead of the application, so replacing that hook later also
    // changes what the store sees.
    s.FolderTozsamosci = [] { return IdentityHooks.IdentityFolder(); };
    s.NazwaTozsamosci = [] { return WoxApplication()->NazwaTozsamosci(); };
    s.NazwaProgramu = [] { return WoxApplication()->NazwaProgramu(); };
    s.WersjaProgramu = [] { return WoxApplication()->WersjaProgramu(); };
    s.DataProgramu = [] { return WoxApplication()->DataProgramu(); };
    // "Wczytaj obiekty usunięte": a store read keeps its deleted records, marked deleted.
    s.OdczytajUsuniete = [] { return Ustawienia()->GetBool(1); };
    // the database's own status texts ("Łączę z bazą Velto", ...) belong on the status bar
    s.PokazStatus = [](const QString& t) { PokazStatus(t); };
    s.UkryjStatus = [] { UkryjStatus(); };
    StatusHooks.HasStatusBar = [] { return SaCelePostepu(); };
    StatusHooks.SetCaption = [](const QString& t) { UstawTekstStatusu(t); };
    StatusHooks.PokazPostep = [](int p, int m, const QString& t) { PokazPostep(p, m, t); };
    StatusHooks.UkryjPostep = [] { UkryjPostep(); };
    // A hook set earlier is kept, so another options table can be put in place before this
    // function is called.
    if (!TabelaOpcjiHook)
        TabelaOpcjiHook = [] () -> TTabelaOpcji* {
            // The table is created at the first request and lives until the program ends; the
            // caller gets a pointer it must not delete.
            static TTabelaOpcjiDm tabela;
            return &tabela;
        };
    ZarejestrujUstawienia();
}
