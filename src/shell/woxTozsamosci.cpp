/*
 * Keeps the list of identities found in the storage folder and answers questions about each one
 * and about folders in general. SzukajTozsamosci empties the list and fills it with TTozsamosc
 * objects, whose constructor reads file sizes and times once, while the NIP, the company and the
 * default and current marks are looked up at each call. The list owns its objects, so pointers
 * from WgNazwy or DomyslnaTozsamosc die with the next search. At the end, ZakonczTozsamosci
 * applies a pending change of the storage folder and releases the stores, the dictionaries and the
 * list.
 */
#include "shell/woxTozsamosci.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxJednostki.h"
#include "core/woxStatus.h"
#include "core/woxTeksty.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazy.h"
#include "shell/woxRejestr.h"
#include "store/defBaza.h"
#include "shell/woxSlowniki.h"
#include "shell/woxTozsamosc.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

WOX_DEFINE_CLASS(TTozsamosc,
                 WOX_DATE_RO(Uzywana, Uzywana),
                 WOX_DATE_RO(Utworzona, Utworzona),
                 WOX_PROP_RO(OstatnioUzywana, OstatnioUzywana),
                 WOX_PROP_RO(Rozmiar, Rozmiar),
                 WOX_PROP_RO(Biezaca, Biezaca),
                 WOX_PROP_RO(Domyslna, Domyslna),
                 WOX_PROP_RO(Rodzaj, Rodzaj),
                 WOX_PROP_RO(NIP, NIP),
                 WOX_PROP_RO(Firma, Firma),
                 WOX_PROP_RO(OpisDoListy, OpisDoListy),
                 WOX_PROP_RO(Cechy, Cechy))

namespace {

// utworzTozsamoscTs writes its description files under these two names, and the search recognises
// an identity by either one.
const QString plikXmlTozsamosci = QStringLiteral("tozsamosc.xml");
const QString plikDatTozsamosci = QStringLiteral("tożsamość.dat");

// An empty path stays empty, since adding a slash would turn it into the root folder.
QString zUkosnikiemT(const QString& f) { return f.isEmpty() || f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'); }

// Waits here from UstawNowyFolderPrzechowywania until ZakonczTozsamosci; empty means that no
// change is pending.
QString nowyFolderPrzechowywania;

QString folderPrzechowywaniaT() { return zUkosnikiemT(WoxApplication()->FolderPrzechowywania()); }

} // namespace

TTozsamosc::TTozsamosc() : TWoxBaseObject(2, nullptr) {}

TTozsamosc::TTozsamosc(const QString& nazwa, const QString& folder)
    : TWoxBaseObject(2, nullptr), nazwa_(nazwa), folder_(zUkosnikiemT(folder))
{
    maXml_ = QFileInfo::exists(folder_ + plikXmlTozsamosci);
    // The XML file's time is preferred; a missing file or a zero time falls back to
    // "tożsamość.dat".
    czasPliku_ = maXml_ ? FileWriteTime(folder_ + plikXmlTozsamosci) : 0;
    if (czasPliku_ == 0)
        czasPliku_ = FileWriteTime(folder_ + plikDatTozsamosci);
    // An identity whose connection-string names a server keeps no database file here.
    const QString polaczenie = folder_ + QStringLiteral("connection-string");
    TConnectionString cs;
    // A connection string that cannot be read leaves serwer_ empty, and the identity is then
    // treated as one with a database file. Without this catch, one damaged folder would break off
    // the whole search.
    try {
        // The tests depend on their order: the size limit of 65536 bytes keeps a large stray file
        // from being read, and cs is asked only after it has been filled.
        if (QFileInfo(polaczenie).isFile() && QFileInfo(polaczenie).size() < 64 * 1024 &&
            CzytajConnectionString(CzytajPlikConnectionString(polaczenie), cs) && cs.NaSerwerze())
            serwer_ = cs.Opis();
    } catch (const Exception&) {
    }
    if (!serwer_.isEmpty()) {
        // -1 means that there is no database file to measure. The connection-string file lends its
        // time, because the server's tables have none on this disk.
        rozmiarBazy_ = -1;
        czasBazy_ = FileWriteTime(polaczenie);
    } else {
        plikBazy_ = folder_ + QStringLiteral("woxvelto.db");
        const QFileInfo baza(plikBazy_);
        // -1 tells a missing file from an empty one, which has 0. Rozmiar and OpisRozmiaru treat
        // both as no database.
        rozmiarBazy_ = baza.exists() ? baza.size() : -1;
        czasBazy_ = baza.exists() ? FileWriteTime(plikBazy_) : 0;
    }
    const QFileInfoList x1 = QDir(folder_).entryInfoList({QStringLiteral("*.wox")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : x1)
        rozmiarX1_ += f.size();
    iloscX1_ = x1.size();
}

// The fraction of a day is cut off, so the limit is midnight 30 days back and the result does not
// change during the day. With Now() at 45000.6, a use at 44970.0 still counts.
bool TTozsamosc::OstatnioUzywana() const { return Uzywana() >= std::floor(Now()) - 30; }

qint64 TTozsamosc::Rozmiar() const
{
    const qint64 baza = rozmiarBazy_ > 0 ? rozmiarBazy_ : 0;
    // The comparison is turned round so that it cannot overflow itself; adding first and testing
    // afterwards would be too late for a signed number.
    if (baza > std::numeric_limits<qint64>::max() - rozmiarX1_)
        throw Exception(QStringLiteral("Rozmiar tożsamości przekracza zakres."));
    return baza + rozmiarX1_;
}

bool TTozsamosc::Biezaca() const { return WoxApplication()->JestBiezacaTozsamosc(nazwa_); }
bool TTozsamosc::Domyslna() const { return WoxApplication()->JestDomyslnaTozsamosc(nazwa_); }
QString TTozsamosc::Rodzaj() const { return maXml_ ? QStringLiteral("Velto") : QStringLiteral("X1"); }

QString TTozsamosc::wpisRejestru(int czesc) const
{
    // Asks for one part of the "NIP|company" text that utworzTozsamoscTs stores under the
    // identity's name. A missing entry or part gives an empty text.
    return RejestrCzytajTekst(KluczTozsamosciWOX, nazwa_, QString()).section(QLatin1Char('|'), czesc, czesc);
}

QString TTozsamosc::NIP() const { return wpisRejestru(0); }
QString TTozsamosc::Firma() const { return wpisRejestru(1); }

QString TTozsamosc::OpisDoListy() const
{
    const QString firma = Firma();
    // When one text contains the other, showing both would only repeat it. An empty company ends
    // here too, since every text contains the empty one. The name "Firma ABC" with the company
    // "FIRMA ABC sp. z o.o." is listed as "Firma ABC" alone.
    if (firma.contains(nazwa_, Qt::CaseInsensitive) || nazwa_.contains(firma, Qt::CaseInsensitive))
        return nazwa_;
    return ShortenText(48, nazwa_).toUpper() + QStringLiteral(" · ") + ShortenText(48, firma);
}

QString TTozsamosc::Cechy() const
{
    QStringList czesci;
    if (Domyslna())
        czesci << QStringLiteral("domyślna");
    if (Biezaca())
        czesci << QStringLiteral("bieżąca");
    const QString uzycie = OpisUzycia();
    if (!uzycie.isEmpty())
        czesci << uzycie;
    return czesci.join(QStringLiteral(" · "));
}

QString TTozsamosc::OpisUzycia() const
{
    return QStringList{QStringLiteral("używana"), DateTextNZ(Uzywana()), QLatin1Char('(') + ElapsedText(1, Uzywana()) + QLatin1Char(')'),
                       QStringLiteral("·"), QStringLiteral("utworzona"), DateTextNZ(Utworzona()),
                       QLatin1Char('(') + ElapsedText(1, Utworzona()) + QLatin1Char(')')}
        .join(QLatin1Char(' '));
}

int TTozsamosc::NumerObrazka() const
{
    // The default mark is tested first, so an identity that is both default and current gets the
    // number of the default one.
    if (Domyslna())
        return 140;
    return Biezaca() ? 63 : 0;
}

QString TTozsamosc::PlikDat() const
{
    // Looked up on disk at each call, so the answer turns empty once OznaczTozsamoscUsunieta has
    // renamed the file, even if this object still exists.
    return QFileInfo::exists(folder_ + plikDatTozsamosci) ? folder_ + plikDatTozsamosci : QString();
}

QString TTozsamosc::PlikXml() const
{
    return QFileInfo::exists(folder_ + plikXmlTozsamosci) ? folder_ + plikXmlTozsamosci : QString();
}

QString TTozsamosc::OpisRozmiaru() const
{
    // A server description wins over a size; -1 and 0 both end as "brak".
    const QString sql = !serwer_.isEmpty() ? serwer_ : rozmiarBazy_ > 0 ? MegabytesText(rozmiarBazy_) : QStringLiteral("brak");
    return QStringLiteral("SQL ") + sql + QStringLiteral(" · X1 ") + MegabytesText(rozmiarX1_);
}

// ---- list ----

TTozsamosc* TTozsamosci::WgNazwy(const QString& NazwaLubSciezka) const
{
    QString tekst = NazwaLubSciezka;
    // Texts of up to three characters keep their separator, so a drive root such as "C:/" is not
    // cut down to "C:".
    if (tekst.size() > 3 && (tekst.endsWith(QLatin1Char('/')) || tekst.endsWith(QLatin1Char('\\'))))
        tekst.chop(1);
    const QFileInfo fi(tekst);
    // With the storage folder "/mag/", the path "/mag/Firma" is reduced to "Firma". A bare "Firma"
    // has the parent "." and is compared as it stands, and so is a path from another place.
    if (!fi.path().isEmpty() && zUkosnikiemT(fi.path()).compare(folderPrzechowywaniaT(), Qt::CaseInsensitive) == 0)
        tekst = fi.fileName();
    for (const auto& t : lista_)
        if (t->Nazwa().compare(tekst, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

TTozsamosci& Tozsamosci()
{
    // Built at the first call and shared by the whole program from then on.
    static TTozsamosci lista;
    return lista;
}

int IleTozsamosci() { return Tozsamosci().Count(); }

void ZwolnijTozsamosci() { Tozsamosci().Wyczysc(); }

int SzukajTozsamosci()
{
    const TKlepsydra klepsydra;
    // Emptied before the folder is checked, so a missing storage folder leaves an empty list and
    // not the identities of the former one.
    ZwolnijTozsamosci();
    const QString magazyn = folderPrzechowywaniaT();
    if (!QFileInfo(magazyn).isDir()) {
        MsgInfoJoin({QStringLiteral("Folder przechowywania tożsamości nie istnieje! Nie mogę wyszukać tożsamości."),
                     QStringLiteral("\r\n"),
                     QStringLiteral("Ustaw prawidłowy folder przechowywania tożsamości. Pamiętaj, że to zawsze powinien być "
                                    "folder na stałym dysku lokalnym.")});
        return 0;
    }
    // Hidden folders are left out because QDir::Hidden is not given. The working folders of
    // utworzTozsamoscTs start with a dot and rely on this; with that flag, a half-made identity
    // could be listed.
    const QStringList podfoldery = QDir(magazyn).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (int i = 0; i < podfoldery.size(); ++i) {
        PokazPostepTekst(i, int(podfoldery.size()), QStringLiteral("Wyszukuję dostępne tożsamości"));
        const QString f = magazyn + podfoldery[i] + QLatin1Char('/');
        const bool jest = QFileInfo::exists(f + plikDatTozsamosci) || QFileInfo::exists(f + plikXmlTozsamosci);
        // Either marker is enough to exclude the folder, even if a description file is still there
        // or has been written anew.
        const bool usunieta = QFileInfo::exists(f + QStringLiteral("tożsamość_dat.usunięta"))
                              || QFileInfo::exists(f + QStringLiteral("tozsamosc_xml.usunięta"));
        // The name is decoded from the folder's name, while the path keeps the folder name as it
        // is on disk.
        if (jest && !usunieta)
            Tozsamosci().Dodaj(std::make_unique<TTozsamosc>(NazwaTozsamosciZFolderu(podfoldery[i]), f));
    }
    UkryjStatus();
    return IleTozsamosci();
}

TTozsamosc* DomyslnaTozsamosc()
{
    for (const auto& t : Tozsamosci().Lista())
        if (t->Domyslna())
            return t.get();
    return nullptr;
}

int StanFolderuTozsamosci(const QString& Folder)
{
    const QString f = zUkosnikiemT(Folder);
    // Taking off the slash that zUkosnikiemT put there makes path() give the parent; with the
    // slash it would give the folder itself.
    QString rodzic = QFileInfo(f.chopped(1)).path();
    // Tested before the contents, because a listed identity would otherwise match state 4 or 5
    // below and be offered for linking.
    if (zUkosnikiemT(rodzic).compare(folderPrzechowywaniaT(), Qt::CaseInsensitive) == 0 && Tozsamosci().WgNazwy(f))
        return 3;
    const bool jest = QFileInfo(f).isDir();
    // With its parent present a missing folder can still be created, hence 1; otherwise 7.
    if (!jest)
        return QFileInfo(rodzic).isDir() ? 1 : 7;
    // the store writes "Kontrahenci.wox": file names are matched ignoring case, as the program always did
    const QStringList pliki = QDir(f).entryList(QDir::Files | QDir::Hidden | QDir::System);
    auto ma = [&pliki](const char* nazwa) { return pliki.contains(QString::fromUtf8(nazwa), Qt::CaseInsensitive); };
    // State 4 takes both the database file and the connection string; if either is missing the
    // answer is 5.
    if (ma("kontrahenci.wox") && (ma("tozsamosc.xml") || ma("tożsamość.dat")))
        return ma("woxvelto.db") && ma("connection-string") ? 4 : 5;
    if (!CheckFolder(f, cfoNoCreate).Exists)
        return 0;
    // Hidden entries count, so a folder with nothing but a hidden file is reported as occupied.
    return QDir(f).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ? 2 : 6;
}

QString OpisStanuFolderu(int Stan)
{
    switch (Stan) {
    case 1: return QStringLiteral("można utworzyć tożsamość");
    case 2: return QStringLiteral("folder istnieje i jest pusty");
    case 3: return QStringLiteral("folder rozpoznanej tożsamości");
    case 4: return QStringLiteral("tożsamość z SQL");
    case 5: return QStringLiteral("tożsamość bez SQL");
    case 6: return QStringLiteral("zajęty przez pliki");
    case 7: return QStringLiteral("niedostępny dla tożsamości");
    // State 0, a folder that CheckFolder does not confirm, also ends here and has no description.
    default: return QString();
    }
}

QString OpisStanuFolderuTozsamosci(const QString& Folder) { return OpisStanuFolderu(StanFolderuTozsamosci(Folder)); }

QString KluczTozsamosci()
{
    const QString nazwa = WoxApplication()->NazwaTozsamosci();
    // With no identity open this is the common key itself; adding the separator to an empty name
    // would leave a path ending in a backslash.
    return nazwa.isEmpty() ? KluczTozsamosciWOX : KluczTozsamosciWOX + QLatin1Char('\\') + nazwa;
}

void UtworzFolderyStandardowe()
{
    // The style, script, page and KSeF key folders sit in the program folder and ship with the
    // program, which a run never writes; the rest are made quietly, and one that cannot be made
    // is reported when something needs it.
    const auto utworz = [](quint8 rodzaj, TDateTime dzien) {
        if (rodzaj == 2 || rodzaj == 3 || rodzaj == 4 || rodzaj == 38)
            return;
        // An empty path means that this number has no folder to make.
        const QString folder = TWoxFolder::PathOf(rodzaj, dzien);
        if (!folder.isEmpty())
            CheckFolder(folder, 0);
    };
    const QDate dzis = DateTimeToQDate(Now());
    for (int rodzaj = 0; rodzaj <= 50; ++rodzaj) {
        utworz(quint8(rodzaj), Now());
        // These ranges hold 13, 5 and 4 numbers. Each of the 22 is asked for once per month of the
        // current year, 264 calls on top of the one made for today.
        const bool miesieczne = (rodzaj >= 12 && rodzaj <= 24) || (rodzaj >= 26 && rodzaj <= 30) || (rodzaj >= 34 && rodzaj <= 37);
        if (miesieczne)
            for (int m = 1; m <= 12; ++m)
                utworz(quint8(rodzaj), QDateToDateTime(QDate(dzis.year(), m, 1)));
    }
}

void UstawNowyFolderPrzechowywania(const QString& Folder) { nowyFolderPrzechowywania = Folder; }

void ZakonczTozsamosci()
{
    RejestrUsunWartosc(KluczWOX, QStringLiteral("FolderBieżącejTożsamości"));
    // The folder is checked again because it may have vanished since it was chosen; in that case
    // the change is dropped and the registry keeps the former path.
    if (!nowyFolderPrzechowywania.isEmpty() && QFileInfo(nowyFolderPrzechowywania).isDir()) {
        RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), zUkosnikiemT(nowyFolderPrzechowywania));
        RejestrUsunWartosc(KluczWOX, QStringLiteral("Tożsamość"));
        MsgInfoJoin({QStringLiteral("Ustawiłem nowy folder przechowywania tożsamości."), QStringLiteral("\r\n"),
                     nowyFolderPrzechowywania});
    }
    // Cleared even when the change was not applied, so a later call does not take it up again.
    nowyFolderPrzechowywania.clear();
    // The closed identity's stores go with it: another identity opened later reads its own.
    ZwolnijBazyX1();
    // its dictionaries live in its folder: kept, the next identity would add words to these files
    ZwolnijSlowniki();
    // From here on, every TTozsamosc pointer taken from the list is invalid.
    ZwolnijTozsamosci();
}
