/*
 * Keeps the print styles in one list of owned pointers and builds, validates, saves and describes
 * them. Styles enter the list from XML files through CreateZPliku, or are built in memory by
 * CreateFabryczny and NowyNaPodstawie; Zarejestruj then hands them to the list, which ZwolnijStyle
 * empties. WczytajStyleRaz is the guarded entry: it reads the program's folder, then the user's,
 * and adds the font styles last, so that names already loaded take precedence over them. Lookups
 * go by name through ZnajdzStyl, where a later entry beats an earlier one, so load order matters.
 * Margins travel as a QRect used as four plain slots, not as a rectangle.
 */
#include "printing/Styl.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "core/woxObjectXml.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "core/woxZnaki.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>

// Plik has no entry here, so a style does not carry its own path; CreateZPliku sets it after
// reading.
WOX_DEFINE_CLASS(TStyl,
    WOX_PROP(Nazwa, Nazwa, SetNazwa),
    WOX_PROP(NIP_Firmy, NIP_Firmy, SetNIP_Firmy),
    WOX_PROP_RO(OK, OK),
    WOX_PROP(Fabryczny, Fabryczny, SetFabryczny),
    // a list: edited and listed, but no element of the style file
    WOX_PROP(DostepneKlasyDokumentu, DostepneKlasyDokumentu, SetDostepneKlasyDokumentu).NotStored(),
    WOX_PROP_RO(Autorstwo, Autorstwo),
    WOX_PROP(Marginesy_pion, Marginesy_pion, SetMarginesy_pion),
    WOX_PROP(Marginesy_poziom, Marginesy_poziom, SetMarginesy_poziom),
    WOX_PROP_RO(Rozmiar_netto, Rozmiar_netto),
    WOX_PROP_RO(Rozmiar_poziom_netto, Rozmiar_poziom_netto),
    WOX_PROP(Tlo_plik, Tlo_plik, SetTlo_plik),
    WOX_PROP(Tlo_tylkoNaPierwszejStronie, Tlo_tylkoNaPierwszejStronie, SetTlo_tylkoNaPierwszejStronie),
    WOX_PROP(Logo_plik, Logo_plik, SetLogo_plik),
    WOX_PROP(logo_tylkoNaPierwszejStronie, logo_tylkoNaPierwszejStronie, Setlogo_tylkoNaPierwszejStronie),
    WOX_PROP(logo_Rozciagniete, logo_Rozciagniete, Setlogo_Rozciagniete),
    WOX_PROP(logo_Skalowanie_Procent, logo_Skalowanie_Procent, Setlogo_Skalowanie_Procent),
    WOX_PROP(logo_Centrowanie, logo_Centrowanie, Setlogo_Centrowanie),
    WOX_PROP(Czcionka_Tytul_Nazwa, Czcionka_Tytul_Nazwa, SetCzcionka_Tytul_Nazwa),
    WOX_PROP(Czcionka_Tytul_Rozmiar, Czcionka_Tytul_Rozmiar, SetCzcionka_Tytul_Rozmiar),
    // a new style's title is bold: a title made plain is written so
    WOX_PROP(Czcionka_Tytul_Pogrubiona, Czcionka_Tytul_Pogrubiona, SetCzcionka_Tytul_Pogrubiona).DefaultTrue(),
    WOX_PROP(Czcionka_Tytul_Kolor, Czcionka_Tytul_Kolor, SetCzcionka_Tytul_Kolor),
    WOX_PROP(Czcionka_Tekst_Nazwa, Czcionka_Tekst_Nazwa, SetCzcionka_Tekst_Nazwa),
    WOX_PROP(Czcionka_Tekst_Rozmiar, Czcionka_Tekst_Rozmiar, SetCzcionka_Tekst_Rozmiar),
    WOX_PROP(Czcionka_Opis_Nazwa, Czcionka_Opis_Nazwa, SetCzcionka_Opis_Nazwa),
    WOX_PROP(Czcionka_Opis_Rozmiar, Czcionka_Opis_Rozmiar, SetCzcionka_Opis_Rozmiar),
    WOX_PROP(Czcionka_Opis_Kursywa, Czcionka_Opis_Kursywa, SetCzcionka_Opis_Kursywa),
    WOX_PROP_RO(opisCzcionki_Tytul, opisCzcionki_Tytul),
    WOX_PROP_RO(opisKoloruCzcionki_Tytul, opisKoloruCzcionki_Tytul),
    WOX_PROP_RO(opisCzcionki_Tekst, opisCzcionki_Tekst),
    WOX_PROP_RO(opisCzcionki_Opis, opisCzcionki_Opis),
    WOX_PROP(Linie_poziome_mm, Linie_poziome_mm, SetLinie_poziome_mm),
    WOX_PROP(Linie_pionowe_mm, Linie_pionowe_mm, SetLinie_pionowe_mm),
    WOX_PROP(DziurkiDziurkacza, DziurkiDziurkacza, SetDziurkiDziurkacza),
    WOX_PROP(LinieZginania, LinieZginania, SetLinieZginania),
    WOX_PROP(TylkoCzcionki, TylkoCzcionki, SetTylkoCzcionki))

namespace {

// Owns its styles: Usun and ZwolnijStyle delete them, so a pointer taken from the list is dead
// after either. The order is the load order, on which ZnajdzStyl depends.
QList<TStyl*> styList;
// Set by WczytajStyleRaz and cleared by ZwolnijStyle, so that styles can be read again after being
// freed.
bool styWczytane = false;

// Style files of the former series that the program no longer offers.
const QStringList styPominiete{QStringLiteral("vize-veru.styl"), QStringLiteral("kolorowa-kawiarnia-mirabelki.styl"),
                               QStringLiteral("zu-voduz-odu.styl")};

bool styCzcionkaJest(const QString& family)
{
    // The font database needs a GUI application. Without one no font counts as installed, so OK()
    // is false and CreateFabryczny refuses the font.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString styFolder() { return QDir(ProgramFolder()).filePath(QStringLiteral("style")); }

// The user's own styles and whatever the program writes go to the per-user overlay: the
// program folder may be read-only.
QString styFolderUzytkownika()
{
    // The folder is made on each call, so callers can write into the returned path straight away.
    const QString folder = QDir(platform::Folders::userDataFolder()).filePath(QStringLiteral("style"));
    platform::Folders::ensure(folder);
    return folder;
}

} // namespace

TStyl::TStyl(int mode, TwoxSimpleObject* owner) : TWoxBaseObject(mode, owner) {}

void TStyl::zmiana()
{
    // The flag goes up before the callback, so a handler that looks at Zmieniony already sees
    // true.
    Zmieniony = true;
    // The callback may be unset, and calling an empty std::function throws.
    if (OnZmiana)
        OnZmiana();
}

void TStyl::SetCzcionka_Tytul_Rozmiar(int v)
{
    // A size outside 9 to 24 is dropped silently: the old value stays and no change is signalled.
    // On a new style, 30 leaves the default 12.
    if (v < 9 || v > 24)
        return;
    tytulRozmiar_ = v;
    zmiana();
}

void TStyl::SetCzcionka_Tekst_Rozmiar(int v)
{
    if (v < 8 || v > 12)
        return;
    tekstRozmiar_ = v;
    zmiana();
}

void TStyl::SetCzcionka_Opis_Rozmiar(int v)
{
    if (v < 8 || v > 12)
        return;
    opisRozmiar_ = v;
    zmiana();
}

QString TStyl::Czcionka_Tytul_Kolor() const
{
    // Padding to six digits keeps leading zeros: 0x0070B4 gives "#0070B4", a form that
    // SetCzcionka_Tytul_Kolor reads back to the same number.
    return QLatin1Char('#') + QStringLiteral("%1").arg(kolor_ & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Swaps the red and blue bytes and leaves green in place before asking for the name: 0x4A6900
// becomes 0x00694A.
QString TStyl::opisKoloruCzcionki_Tytul() const
{
    // the colour names are kept for Windows colour values, blue in the high byte
    const quint32 bgr = quint32((kolor_ & 0xFF) << 16) | quint32(kolor_ & 0xFF00) | quint32((kolor_ >> 16) & 0xFF);
    return ColorName(bgr);
}

// Replaces the whole list. Runs of CR and LF count as one break, and blank lines are dropped after
// trimming, so " A \r\n\r\nB" gives A and B, and an empty text clears the list.
void TStyl::SetDostepneKlasyDokumentu(const QString& v)
{
    static const QRegularExpression linie(QStringLiteral("[\r\n]+"));
    QStringList klasy;
    for (const QString& k : v.split(linie, Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty())
            klasy << k.trimmed();
    klasyDokumentu_ = klasy;
}

QString TStyl::Autorstwo() const
{
    return QStringLiteral("Style fabryczne przygotowali autorzy programu; styl własny należy do tego, kto go utworzył.");
}

void TStyl::SetCzcionka_Tytul_Kolor(const QString& v)
{
    bool ok = false;
    // Parsing before the checks does no harm: on an empty text mid() gives an empty string and ok
    // stays false. The colour is stored only after the checks, so a refused text leaves the old
    // one.
    const int kolor = v.mid(1, 6).toInt(&ok, 16);
    if (!v.startsWith(QLatin1Char('#')) || !ok || v.size() < 7)
        throw Exception(QStringLiteral("Niewłaściwy kolor '") + v + QStringLiteral("', musi zaczynać się od #!"));
    kolor_ = kolor;
}

namespace {
// Builds the text shown for a font, such as "Montserrat 24 pt, pogrubiona".
QString styOpis(const QString& family, int size, bool bold, bool italic)
{
    QString s = family + QLatin1Char(' ') + QString::number(size) + QStringLiteral(" pt");
    if (bold)
        s += QStringLiteral(", pogrubiona");
    if (italic)
        s += QStringLiteral(", kursywa");
    return s;
}
} // namespace

QString TStyl::opisCzcionki_Tytul() const { return styOpis(tytul_, tytulRozmiar_, tytulPogrubiona_, false); }
QString TStyl::opisCzcionki_Tekst() const { return styOpis(tekst_, tekstRozmiar_, false, false); }
QString TStyl::opisCzcionki_Opis() const { return styOpis(opis_, opisRozmiar_, false, opisKursywa_); }

// The QRect serves as four slots, so setCoords stores right and bottom as given. "20;30;20;20"
// yields left 20, top 30, right 20, bottom 20; width() and height() of such a value mean nothing,
// and the margins must be read by left(), top(), right() and bottom().
QRect TStyl::marginesyZTekstu(const QString& Text)
{
    const QStringList f = Text.split(QLatin1Char(';'));
    auto pole = [&f](int i) { return i < f.size() ? f.at(i).trimmed().toInt() : 0; };
    QRect r;
    r.setCoords(pole(0), pole(1), pole(2), pole(3));
    return r;
}

// Writes the slots in the order marginesyZTekstu reads them, so the two must change together.
QString TStyl::tekstMarginesow(const QRect& M)
{
    return QStringLiteral("%1;%2;%3;%4").arg(M.left()).arg(M.top()).arg(M.right()).arg(M.bottom());
}

// An A4 sheet of 210 by 297 mm less the margins: 20, 30, 20, 20 leaves 170 by 247.
QSize TStyl::RozmiarNetto() const { return QSize(210 - pion_.left() - pion_.right(), 297 - pion_.top() - pion_.bottom()); }
// The same sheet turned, with its own set of margins: 30, 20, 20, 20 leaves 247 by 170.
QSize TStyl::RozmiarNettoPoziom() const
{
    return QSize(297 - poziom_.left() - poziom_.right(), 210 - poziom_.top() - poziom_.bottom());
}

QString TStyl::Rozmiar_netto() const
{
    const QSize s = RozmiarNetto();
    // 0xD7 is the multiplication sign, giving a text such as "170×247".
    return QString::number(s.width()) + QChar(0xD7) + QString::number(s.height());
}

QString TStyl::Rozmiar_poziom_netto() const
{
    const QSize s = RozmiarNettoPoziom();
    return QString::number(s.width()) + QChar(0xD7) + QString::number(s.height());
}

// Unlike the margin values, this is a real rectangle with page coordinates: margins 20, 30, 20, 20
// give (20, 30) to (190, 277). QRect counts its right edge as inside, so width() here says 171
// where RozmiarNetto says 170.
QRect TStyl::ObszarDruku() const
{
    QRect r;
    r.setCoords(pion_.left(), pion_.top(), 210 - pion_.right(), 297 - pion_.bottom());
    return r;
}

// Worked out afresh on each call from the installed fonts and the files on disk, so the answer can
// change although the style has not.
bool TStyl::OK() const
{
    if (!styCzcionkaJest(tytul_) || !styCzcionkaJest(tekst_) || !styCzcionkaJest(opis_))
        return false;
    if (tytulRozmiar_ < 9 || tytulRozmiar_ > 24 || tekstRozmiar_ < 8 || tekstRozmiar_ > 12 || opisRozmiar_ < 8 ||
        opisRozmiar_ > 12)
        return false;
    // An empty path means no picture and passes; a path that is set must point to an existing
    // file.
    if ((!logo_.isEmpty() && !QFileInfo::exists(logo_)) || (!tlo_.isEmpty() && !QFileInfo::exists(tlo_)))
        return false;
    const QSize p = RozmiarNetto(), q = RozmiarNettoPoziom();
    // The limits themselves fail. Portrait needs more than 150 by 200 mm and landscape more than
    // 200 by 150: top and bottom margins of 50 each leave 197 mm of height and are refused.
    if (p.width() <= 150 || p.height() <= 200 || q.width() <= 200 || q.height() <= 150)
        return false;
    // Each margin must be at least 6 mm in both orientations. A new style starts with all margins
    // 0, so it is not OK until they are set.
    for (int m : {pion_.left(), pion_.top(), pion_.right(), pion_.bottom(), poziom_.left(), poziom_.top(), poziom_.right(),
                  poziom_.bottom()})
        if (m <= 5)
            return false;
    // With punch holes on, the left margin must be at least 17 mm in both orientations.
    if (dziurki_ && (pion_.left() <= 16 || poziom_.left() <= 16))
        return false;
    return true;
}

// The suffix follows the full file name, so "x.styl" looks for "x.styl-rozklad.png". The result is
// empty for a style that is not a factory one or when the picture does not exist, and callers use
// that as the test for having a layout.
QString TStyl::PlikRozkladu() const
{
    const QString f = Plik + QStringLiteral("-rozklad.png");
    return fabryczny_ && QFileInfo::exists(f) ? f : QString();
}

QImage TStyl::ObrazRozkladu()
{
    // The picture is loaded on first use and kept. A file that fails to load is not tried again,
    // but a missing one does not set the flag, so a picture that appears later is still found.
    if (rozklad_.isNull() && !rozkladBlad_) {
        const QString f = PlikRozkladu();
        if (!f.isEmpty() && !rozklad_.load(f, "PNG"))
            rozkladBlad_ = true;
    }
    return rozklad_;
}

std::unique_ptr<TStyl> TStyl::CreateZPliku(const QString& FileName)
{
    auto s = std::make_unique<TStyl>();
    try {
        LoadObjectXmlFile(s.get(), FileName, nullptr);
    } catch (const EAbort&) {
        // This handler must stand before the catch-all, which would otherwise swallow the abort
        // and carry on with a half-read style.
        throw;
    } catch (...) {
        // What was read stays; a file without even the name is refused below.
    }
    // The name is the test of a usable file: a damaged file that still gave its name is accepted,
    // with defaults for whatever was not read.
    if (s->Nazwa().isEmpty())
        throw Exception(QStringLiteral("Plik stylu nie jest prawidłowy, nie odczytano nawet nazwy stylu!\r\n") + FileName);
    s->Plik = FileName;
    // Setters run during reading can raise the flag, yet a style just read matches its file, so it
    // is cleared last.
    s->Zmieniony = false;
    return s;
}

void TStyl::Commit()
{
    if (Plik.isEmpty())
        return;
    // The style's folder may not exist yet, so it is created before the save.
    QDir().mkpath(QFileInfo(Plik).absolutePath());
    SaveObjectXmlFile(this, Plik, nullptr);
    // Cleared only after the save has returned; if that throws, the style still counts as changed.
    Zmieniony = false;
}

// Passes ownership to the list, so the object must come from new and must not be deleted
// elsewhere. The check compares pointers, not names: two objects with one name can both be listed.
void TStyl::Zarejestruj()
{
    if (!styList.contains(this))
        styList.append(this);
}

void TStyl::Usun()
{
    if (!Plik.isEmpty())
        QFile::remove(Plik);
    // Only a listed style is deleted here; an unlisted one stays with its owner. After this call
    // on a listed style, neither the object nor any pointer to it may be used.
    if (styList.removeAll(this) > 0)
        delete this;
}

TStyl* TStyl::CreateFabryczny(const QString& Name, const QString& NIP, const QString& FontName, int TitleSize, int TextSize,
                              int DescriptionSize, const QString& Colour, const QRect& Margins, bool TitleBold,
                              bool DescriptionItalic, bool Tolerant)
{
    // The name is checked before the font, so an existing style in tolerant mode returns nullptr
    // even when its font is not installed. Tolerant covers only this case: an empty name or a
    // missing font still throws.
    if (ZnajdzStyl(Name, false)) {
        if (Tolerant)
            return nullptr;
        throw Exception(QStringLiteral("Styl o nazwie '") + Name + QStringLiteral("' już istnieje!\r\n") +
                        QStringLiteral("Musisz dać inną nazwę. Każdy styl musi mieć unikalną nazwę."));
    }
    if (Name.trimmed().isEmpty())
        throw Exception(QStringLiteral("Styl musi mieć nazwę!"));
    if (!styCzcionkaJest(FontName))
        throw Exception(QStringLiteral("Czcionka o nazwie '") + FontName + QStringLiteral("' nie jest obecna w systemie!\r\n") +
                        QStringLiteral("Prawdopodobnie nie zainstalowałeś wszystkich wymaganych komponentów. Ponów instalację "
                                       "i wybierz opcję Style."));
    auto* s = new TStyl();
    s->fabryczny_ = true;
    s->nazwa_ = Name;
    s->nip_ = NIP;
    s->pion_ = Margins;
    QRect poziom;
    // Landscape margins are the portrait ones with the axes exchanged: 22, 34, 22, 36 becomes 34,
    // 22, 36, 22.
    poziom.setCoords(Margins.top(), Margins.left(), Margins.bottom(), Margins.right());
    s->poziom_ = poziom;
    s->tytul_ = s->tekst_ = s->opis_ = FontName;
    // Sizes go through the setters, so one out of range is ignored and the default stays.
    s->SetCzcionka_Tytul_Rozmiar(TitleSize);
    s->SetCzcionka_Tekst_Rozmiar(TextSize);
    s->SetCzcionka_Opis_Rozmiar(DescriptionSize);
    if (TitleBold)
        s->tytulPogrubiona_ = true;
    if (DescriptionItalic)
        s->opisKursywa_ = true;
    if (!Colour.isEmpty())
        s->SetCzcionka_Tytul_Kolor(Colour);
    // Only the path is fixed here; no file is written. Zmieniony is raised below because the style
    // exists in memory alone until Commit.
    s->Plik = QDir(styFolderUzytkownika()).filePath(MakeSlug(Name) + QStringLiteral(".styl"));
    s->Zmieniony = true;
    s->Zarejestruj();
    return s;
}

TStyl* TStyl::CreateDlaCzcionki(const QString& Name, const QString& FontName, int TitleSize, int TextSize,
                                int DescriptionSize)
{
    QRect m;
    m.setCoords(20, 30, 20, 20);
    // The last argument asks for tolerance, so a name already in use gives nullptr, hence the
    // check below.
    TStyl* s = CreateFabryczny(Name, QString(), FontName, TitleSize, TextSize, DescriptionSize, QString(), m, true, false, true);
    // Marked fonts-only: choosing it must not replace the logo of the print settings with none.
    if (s)
        s->tylkoCzcionki_ = true;
    return s;
}

QString TStyl::PlikMiniaturyPng() const
{
    // A style without a file takes its name's slug, the same form CreateFabryczny uses for its
    // file name.
    const QString nazwa = Plik.isEmpty() ? MakeSlug(nazwa_) + QStringLiteral(".styl") : QFileInfo(Plik).fileName();
    return QDir(styFolderUzytkownika()).filePath(nazwa + QStringLiteral("-miniatura.png"));
}

// Copies the look field by field, so a new appearance field must be added here too. The factory
// mark, the fonts-only mark and the document classes are not carried over: the copy starts as a
// full, non-factory style.
TStyl* TStyl::NowyNaPodstawie(const QString& Name, const QString& NIP) const
{
    if (ZnajdzStyl(Name, false))
        throw Exception(JoinScalarValues({QStringLiteral("Taki styl"), QString(QLatin1Char('\'') + Name + QLatin1Char('\'')),
                                          QStringLiteral("już istnieje!")}));
    auto* s = new TStyl();
    s->pion_ = pion_;
    s->poziom_ = poziom_;
    s->tlo_ = tlo_;
    s->tloPierwsza_ = tloPierwsza_;
    s->logo_ = logo_;
    s->logoPierwsza_ = logoPierwsza_;
    s->logoRozciagniete_ = logoRozciagniete_;
    s->logoCentrowanie_ = logoCentrowanie_;
    s->logoSkala_ = logoSkala_;
    s->tytul_ = tytul_;
    s->tekst_ = tekst_;
    s->opis_ = opis_;
    s->tytulRozmiar_ = tytulRozmiar_;
    s->tekstRozmiar_ = tekstRozmiar_;
    s->opisRozmiar_ = opisRozmiar_;
    s->tytulPogrubiona_ = tytulPogrubiona_;
    s->kolor_ = kolor_;
    s->opisKursywa_ = opisKursywa_;
    s->liniePoziome_ = liniePoziome_;
    s->liniePionowe_ = liniePionowe_;
    s->dziurki_ = dziurki_;
    s->zginanie_ = zginanie_;
    s->nazwa_ = Name;
    s->nip_ = NIP;
    QString folder = Plik.isEmpty() ? QString() : QFileInfo(Plik).absolutePath();
    // The copy goes beside its source, except when the source has no file, lies in the program's
    // style folder, or its folder cannot be written; then the user's folder is used.
    if (folder.isEmpty() || QDir(folder) == QDir(styFolder()) || !QFileInfo(folder).isWritable())
        folder = styFolderUzytkownika();
    s->Plik = QDir(folder).filePath(NewGUIDString() + QStringLiteral(".styl"));
    // Saved before it is registered, so a save that throws leaves no unsaved entry in the list.
    s->Commit();
    s->Zarejestruj();
    return s;
}

// Hands out the live list, not a copy: changes made through the reference affect every lookup, and
// removing a pointer by hand leaves its object without an owner.
QList<TStyl*>& ListaStylow() { return styList; }

TStyl* ZnajdzStyl(const QString& Name, bool RaiseIfMissing)
{
    TStyl* found = nullptr;
    // The loop runs to the end on purpose of the order: the user's folder is read after the
    // program's, so a user style hides a program style of the same name. An empty name matches
    // nothing.
    if (!Name.isEmpty())
        for (TStyl* s : styList)
            if (SameTextEx(s->Nazwa(), Name))
                found = s;
    if (!found && RaiseIfMissing)
        MsgErrorAbortJoin({QString(QStringLiteral("Nie znalazłem takiego stylu wydruków: ") + Name + QStringLiteral(" !")),
                           QStringLiteral("\r\n"),
                           QStringLiteral("Być może styl został niechcący usunięty. Wybierz inny styl w ustawieniach programu.")});
    return found;
}

static QStringList styWczytajFolder(const QString& Folder);

QStringList WczytajStyle(const QString& Folder)
{
    QStringList raporty;
    QStringList folders = Folder.isEmpty() ? QStringList{styFolder(), styFolderUzytkownika()} : QStringList{Folder};
    // If both paths are the same text, the folder must be read once; a second pass would create
    // new objects, which Zarejestruj would not recognise as duplicates.
    folders.removeDuplicates();
    for (const QString& f : folders)
        raporty << styWczytajFolder(f);
    styList.removeAll(nullptr);
    return raporty;
}

static QStringList styWczytajFolder(const QString& Folder)
{
    QStringList raporty;
    const QDir dir(Folder);
    // Sorting by name makes the load order, and so the winner among equal names, the same on each
    // run. A folder that does not exist gives an empty list, not an error.
    const QStringList files = dir.entryList({QStringLiteral("*.styl")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        if (styPominiete.contains(name))
            continue;
        const QString path = dir.filePath(name);
        try {
            // release() gives up the smart pointer's ownership because the list takes it over on
            // the next line.
            TStyl* s = TStyl::CreateZPliku(path).release();
            s->Zarejestruj();
        } catch (const Exception& e) {
            // The file stays: a style the user made is not lost to one bad read; it is reported.
            const QString r = QStringList{QStringLiteral("Wystąpił błąd podczas odczytu pliku stylu."), e.Message(), path,
                                          QStringLiteral("Plik nie został usunięty.")}
                                  .join(QStringLiteral("\r\n"));
            raporty << r;
            // The user sees each failure at once, while the same text also goes back to the
            // caller; the loop then continues with the next file.
            MsgErrorJoin({r});
        }
    }
    styList.removeAll(nullptr);
    return raporty;
}

void WczytajStyleRaz(const QStringList& RodzinyCzcionek)
{
    if (styWczytane)
        return;
    // Set before the reading starts, so a call arriving meanwhile returns at once and an exception
    // does not lead to a second read that would list styles twice.
    styWczytane = true;
    WczytajStyle();
    // Runs after the files are read, so that a stored style with the same name is found and kept
    // instead of a generated one.
    DodajStyleCzcionek(RodzinyCzcionek);
}

void DodajStyleCzcionek(const QStringList& Rodziny)
{
    // The font is checked first because CreateFabryczny throws on a missing one, which would end
    // the loop. The returned pointer is not needed: a new style is already in the list.
    for (const QString& rodzina : Rodziny)
        if (styCzcionkaJest(rodzina))
            TStyl::CreateDlaCzcionki(QStringLiteral("- czcionka ") + rodzina, rodzina, 16, 11, 9);
    styList.removeAll(nullptr);
}

void SprawdzMarginesy(int Lewy, int Gorny, int Prawy, int Dolny)
{
    // Both 2 and 100 are accepted. This range is wider than the one OK() takes: a margin of 4
    // passes here, but a style with it is not OK.
    for (int m : {Lewy, Gorny, Prawy, Dolny})
        if (m < 2 || m > 100)
            MsgErrorAbortJoin({QStringLiteral("Marginesy muszą zawierać się w granicach 2 - 100! ")});
}

void ZwolnijStyle()
{
    styWczytane = false;
    // Frees the objects but leaves their pointers in the list, so clear() must follow.
    qDeleteAll(styList);
    styList.clear();
}

void UtworzStyleStandardowe()
{
    struct Std {
        const char16_t* nazwa;
        const char16_t* czcionka;
        int l, t, r, b;
        const char16_t* kolor;
    };
    // The four numbers are the portrait margins in mm, in the order left, top, right, bottom;
    // CreateFabryczny derives the landscape ones.
    static const Std std[] = {
        {u"Trzmielewicz Spółka Fikcyjna", u"Montserrat", 22, 34, 22, 36, u"#4A6900"},
        {u"Rav Urediri", u"Montserrat", 20, 34, 20, 19, u"#3584C0"},
        {u"Roz Uzoro vav Eruza", u"Open Sans", 16, 46, 16, 16, u"#6F9928"},
        {u"vize veru", u"Open Sans", 20, 41, 20, 59, u"#9B9E69"},
        {u"Biuro Zefirek", u"Encode Sans", 16, 34, 16, 34, u"#FD6A11"},
        {u"Warsztat Mobilor", u"IBM Plex Sans", 20, 30, 20, 40, u"#0070B4"},
    };
    for (const Std& s : std) {
        QRect m;
        m.setCoords(s.l, s.t, s.r, s.b);
        // Names already listed are passed over. If a font is missing, the exception leaves the
        // styles made so far registered. None of them is written to disk here.
        TStyl::CreateFabryczny(QString::fromUtf16(s.nazwa), QString(), QString::fromUtf16(s.czcionka), 24, 10, 8,
                               QString::fromUtf16(s.kolor), m, false, false, true);
    }
}

// Sixteen columns, matched by position with SzerokosciListyStylow. WierszListyStylow returns
// fifteen cells without "lp", so its cell 0 belongs under header 1; a new column must be added in
// all three.
QStringList NaglowkiListyStylow()
{
    return {QStringLiteral("lp"), QStringLiteral("firma"), QStringLiteral("nazwa stylu"), QStringLiteral("std"),
            QStringLiteral("OK"), QStringLiteral("marginesy"), QStringLiteral("netto"), QStringLiteral("logo"),
            QStringLiteral("tło"), QStringLiteral("czcionka"), QStringLiteral("tytuł"), QStringLiteral("tekst"),
            QStringLiteral("opis"), QStringLiteral("rozkład"), QStringLiteral("kolor"), QStringLiteral("opis koloru")};
}

QList<int> SzerokosciListyStylow() { return {32, 56, 264, 40, 32, 88, 56, 48, 40, 80, 56, 48, 48, 72, 56, 96}; }

// Building a row calls OK() and PlikRozkladu(), which look at fonts and files on disk, so the
// ticks show the state at that moment. The colour cell is a small piece of HTML whose background
// is the title colour.
QStringList WierszListyStylow(TStyl& s)
{
    const QString ptaszek = QString(QChar(0x2713));
    const bool czcionki = s.TylkoCzcionki();
    auto tik = [&ptaszek](bool b) { return b ? ptaszek : QString(); };
    return {s.NIP_Firmy(),
            s.Nazwa(),
            s.Fabryczny() ? QStringLiteral("TAK") : QStringLiteral("nie"),
            tik(s.OK()),
            czcionki ? QString() : TStyl::tekstMarginesow(s.MarginesyPion()),
            czcionki ? QString() : s.Rozmiar_netto(),
            czcionki ? QString() : tik(!s.Logo_plik().isEmpty()),
            czcionki ? QString() : tik(!s.Tlo_plik().isEmpty()),
            s.Czcionka_Tytul_Nazwa(),
            QString::number(s.Czcionka_Tytul_Rozmiar()),
            QString::number(s.Czcionka_Tekst_Rozmiar()),
            QString::number(s.Czcionka_Opis_Rozmiar()),
            czcionki ? QString() : tik(!s.PlikRozkladu().isEmpty()),
            QStringLiteral("<p bgcolor=\"") + s.Czcionka_Tytul_Kolor() + QStringLiteral("\"> "),
            s.opisKoloruCzcionki_Tytul()};
}
