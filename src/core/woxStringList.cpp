/*
 * Keeps word lists bound to text files, the dictionaries that own such lists, and two small lists
 * for counting and for name and value lines. A bound list is read on first use or at construction,
 * and a change is written at once unless dontFlush_ holds it back. saveNeeded_ records that a
 * write is due, and loading_ keeps the load itself from counting as a change. Methods that replace
 * or edit content load the file first, since a load still pending would later overwrite the new
 * lines. Windows for editing and picking are reached through hooks that may be unset.
 */
#include "core/woxStringList.h"

#include "core/woxDefs.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

WOX_DEFINE_CLASS(TWoxStringList,
                 WOX_PROP_RO(FileName, FileName),
                 WOX_PROP(BezPliku, BezPliku, SetBezPliku),
                 WOX_PROP(SaveNeeded, SaveNeeded, SetSaveNeeded),
                 WOX_PROP(DontFlush, DontFlush, SetDontFlush),
                 WOX_PROP(Edytowalny, Edytowalny, SetEdytowalny),
                 WOX_PROP_RO(Tresc, Tresc))
WOX_DEFINE_CLASS(TListaSlownik)
WOX_DEFINE_CLASS(T_Slownik, WOX_PROP_RO(NazwaSlownika, NazwaSlownika))
WOX_DEFINE_CLASS(TSlownik)
WOX_DEFINE_CLASS(TKlasyfikacja)
WOX_DEFINE_CLASS(TwoxCountingList)
WOX_DEFINE_CLASS(TwoxCompactList)

std::function<bool(TWoxStringList*, const QString&)> EdytujLinie;
std::function<bool(T_Slownik*)> TeSlownikPokaz;
std::function<void(T_Slownik*, const QString&, TPickResult&, const QString&)> EdytujSlownikWartosc;

namespace {

bool hasFolderPart(const QString& fileName)
{
    return fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
}

// Pairs are replaced before single returns, or each CRLF would turn into two line ends. Only one
// empty last line is dropped: a file ending in a line break gives no extra word, while blank lines
// inside stay.
QStringList splitWordFile(const QByteArray& bytes)
{
    QString text = DecodeTextFile(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Windows-1250 as the format has it; a word the code page cannot hold turns the file into
// UTF-8 with a byte-order mark rather than into question marks.
QByteArray wordFileBytes(const QString& text)
{
    if (platform::canEncode(text, platform::CodePage::Windows1250))
        return platform::encode(text, platform::CodePage::Windows1250);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

// ---- TWoxStringList ----

TWoxStringList::TWoxStringList()
    : TWoxStrings(0, wsoSorted)
{
    // LoadFile returns at once for such a list, and with an empty file name SaveIfNeeded writes
    // nothing.
    bezPliku_ = true;
}

TWoxStringList::TWoxStringList(const QString& fileName, bool loadLater, bool sorted)
    : TWoxStrings(0, sorted ? wsoSorted : 0)
{
    if (fileName.isEmpty()) {
        bezPliku_ = true;
        return;
    }
    if (!hasFolderPart(fileName))
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa nazwa pliku dla listy."), QStringLiteral("\r\n"), fileName});
    fileName_ = fileName;
    // Set for both cases: LoadFile clears it, and with loadLater the first ensureLoaded finds it.
    loadPending_ = true;
    if (!loadLater)
        LoadFile();
}

TWoxStringList::~TWoxStringList()
{
    try {
        // A hold left on would make SaveIfNeeded skip the last changes.
        dontFlush_ = false;
        SaveIfNeeded();
    } catch (...) {
        // a list going away never throws; the message was shown by the save
    }
}

// Lets const readers trigger the first load. The loading_ test stops a call made during the load
// from starting it again.
void TWoxStringList::ensureLoaded() const
{
    if (loadPending_ && !loading_)
        const_cast<TWoxStringList*>(this)->LoadFile();
}

void TWoxStringList::changed()
{
    if (!loading_)
        SetSaveNeeded(true);
}

// Setting the flag writes the file right away unless a hold is on; clearing it drops the pending
// write.
void TWoxStringList::SetSaveNeeded(bool v)
{
    saveNeeded_ = v;
    if (v && !dontFlush_)
        SaveIfNeeded();
}

// Releasing the hold writes what has gathered under it, so a series of changes costs one write.
void TWoxStringList::SetDontFlush(bool v)
{
    dontFlush_ = v;
    if (!v)
        SaveIfNeeded();
}

// A missing file, or one that cannot be opened, gives an empty list. The load ends with dontFlush_
// off, so a method that sets its own hold must call ensureLoaded before it.
void TWoxStringList::LoadFile()
{
    if (bezPliku_ || fileName_.isEmpty())
        return;
    loadPending_ = false;
    dontFlush_ = true;
    loading_ = true;
    const TKlepsydra klepsydra;   // a long word list read on first use
    try {
        // The base class methods are called by name to pass by the overrides here, which would
        // report each line as a change.
        TWoxStrings::Clear();
        QFile f(fileName_);
        if (f.exists() && f.open(QIODevice::ReadOnly))
            for (const QString& line : splitWordFile(f.readAll()))
                TWoxStrings::AddObject(line, nullptr);
    } catch (...) {
        // The flags are reset on failure too, or the list would stay in its loading state and
        // ignore later changes. loadPending_ is already off, so the load is not tried again by
        // itself.
        saveNeeded_ = false;
        dontFlush_ = false;
        loading_ = false;
        throw;
    }
    saveNeeded_ = false;
    dontFlush_ = false;
    loading_ = false;
}

bool TWoxStringList::writeFile()
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves
    // the old file whole. commit also returns false after a failed write, which is why the result
    // of write is not tested.
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(wordFileBytes(TWoxStrings::Text()));
    return f.commit();
}

void TWoxStringList::SaveIfNeeded()
{
    if (!saveNeeded_ || dontFlush_ || fileName_.isEmpty())
        return;
    // A list marked as having no file only has its flag cleared.
    if (!bezPliku_) {
        lastSaveFailed_ = !writeFile();
        if (lastSaveFailed_) {
            // keep SaveNeeded so that the next save tries again; the list keeps its content. The
            // user is told once, not at every later change, until a save succeeds again.
            if (!failureTold_) {
                failureTold_ = true;
                MsgInfo(QStringLiteral("Zapisanie pliku bazy danych nie było możliwe.\r\n") + fileName_);
            }
            return;
        }
        failureTold_ = false;
    }
    saveNeeded_ = false;
}

// A preview built from at most the first nine lines, each shortened with a limit of 32; lines that
// end up empty are left out.
QString TWoxStringList::Tresc() const
{
    QStringList parts;
    const int n = std::min(Count(), 9);
    for (int i = 0; i < n; ++i) {
        const QString s = ShortenText(32, TWoxStrings::Strings(i), false, QStringLiteral("\n\r ,.;"), true);
        if (!s.isEmpty())
            parts << s;
    }
    return parts.join(QLatin1String(", "));
}

// Returns true only when the word was new. Contains loads the list first, so the base call below
// adds to the file's content. target gets the word only in that case, and only when it does not
// have it yet.
bool TWoxStringList::AddWord(const QString& s, TCustomWoxStrings* target)
{
    if (s.isEmpty() || Contains(s))
        return false;
    TWoxStrings::AddObject(s, nullptr);
    saveNeeded_ = true;
    SaveIfNeeded();
    if (target && target->IndexOf(s) < 0)
        target->Add(s);
    return true;
}

bool TWoxStringList::AddWords(const TCustomWoxStrings& strings)
{
    // Has to come before the hold is set: a load started inside AddWord would switch the hold off
    // and each word would be written separately.
    ensureLoaded();
    const bool held = dontFlush_;
    dontFlush_ = true;
    bool added = false;
    // AddWord stands first so that it runs for each word; the other way round, the first success
    // would skip the rest.
    for (int i = 0; i < strings.Count(); ++i)
        added = AddWord(strings.Strings(i)) || added;
    // Puts back the caller's hold. If there was none, this makes the single write.
    SetDontFlush(held);
    return added;
}

bool TWoxStringList::Edit()
{
    if (!Edytowalny() || !EdytujLinie)
        return false;
    return EdytujLinie(this, QStringLiteral("Edytuj"));
}

void TWoxStringList::SetString(int i, const QString& s)
{
    ensureLoaded();
    // An index out of range or an unchanged text is ignored, so neither causes a write.
    if (i < 0 || i >= TWoxStrings::Count() || TWoxStrings::Strings(i) == s)
        return;
    TWoxStrings::SetString(i, s);
    changed();
}

void TWoxStringList::SetObject(int i, TObject* o)
{
    ensureLoaded();
    // Not reported as a change, because the file holds only the text of the lines.
    TWoxStrings::SetObject(i, o);
}

int TWoxStringList::AddObject(const QString& s, TObject* o, qint32 value)
{
    ensureLoaded();
    const int before = TWoxStrings::Count();
    const int r = TWoxStrings::AddObject(s, o, value);
    // The count shows whether a line was really added; a call that adds none must not cause a
    // write.
    if (TWoxStrings::Count() != before)
        changed();
    return r;
}

int TWoxStringList::Add(const QString& s) { return AddObject(s, nullptr); }

void TWoxStringList::Insert(int index, const QString& s, TObject* o, qint32 value)
{
    ensureLoaded();
    const quint16 options = Options();
    if (options & wsoSorted) {
        if (TWoxStrings::IndexOf(s) >= 0)
            return;   // a sorted list holds each line once
        // The sorted option is off only during the insertion at the given index; all options are
        // then put back as they were.
        SetOptions(options & ~wsoSorted);
        TWoxStrings::Insert(index, s, o, value);
        SetOptions(options);
    } else {
        TWoxStrings::Insert(index, s, o, value);
    }
    changed();
}

void TWoxStringList::Exchange(int a, int b)
{
    ensureLoaded();
    // swapItemsAt needs two valid indexes, so both are checked; swapping a line with itself is no
    // change.
    if (a == b || a < 0 || b < 0 || a >= TWoxStrings::Count() || b >= TWoxStrings::Count())
        return;
    lines_.swapItemsAt(a, b);
    changed();
}

void TWoxStringList::Sort()
{
    ensureLoaded();
    TWoxStrings::Sort();
    changed();
}

void TWoxStringList::SetText(const QString& text)
{
    // Without this a pending load would run at the next read and replace the new text with the
    // file's.
    ensureLoaded();
    const bool held = dontFlush_;
    // Keeps changes reported while the text is being set from writing a half-filled list.
    dontFlush_ = true;
    TWoxStrings::SetText(text);
    saveNeeded_ = true;
    SetDontFlush(held);
}

void TWoxStringList::Assign(const QStringList& lines)
{
    // Each line gets its own CRLF: a and b become "a\r\nb\r\n". No lines give an empty text rather
    // than one blank line.
    SetText(lines.isEmpty() ? QString() : lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

void TWoxStringList::Delete(int index)
{
    ensureLoaded();
    if (index < 0 || index >= TWoxStrings::Count())
        return;
    TWoxStrings::Delete(index);
    changed();
}

void TWoxStringList::Clear()
{
    ensureLoaded();
    // Clearing an empty list is no change and does not touch the file.
    if (TWoxStrings::Count() == 0)
        return;
    TWoxStrings::Clear();
    changed();
}

int TWoxStringList::RemoveAll(const QString& s)
{
    ensureLoaded();
    const bool held = dontFlush_;
    // Changes reported during the removal are gathered into one write when the hold is put back.
    dontFlush_ = true;
    const int removed = TWoxStrings::RemoveAll(s);
    SetDontFlush(held);
    return removed;
}

int TWoxStringList::AddMode(const QString& s, int mode)
{
    Q_UNUSED(mode);   // a file-bound list always appends
    ensureLoaded();
    return TWoxStrings::AddMode(s, 1);
}

TWoxBaseObject* TWoxStringList::GetBaseObject(int index) const
{
    ensureLoaded();
    return TWoxStrings::GetBaseObject(index);
}

QString TWoxStringList::LineOfName(const QString& name) const
{
    ensureLoaded();
    return TWoxStrings::LineOfName(name);
}

bool TWoxStringList::Contains(const QString& s) const
{
    ensureLoaded();
    return TWoxStrings::Contains(s);
}

void TWoxStringList::Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info)
{
    ensureLoaded();
    TWoxStrings::Pick(selected, caption, result, info);
}

// ---- TListaSlownik ----

bool TListaSlownik::GetEdytowalny() const { return TWoxStringList::GetEdytowalny() || !FileName().isEmpty(); }

bool TListaSlownik::Edit()
{
    // Needs both the owning dictionary and the window hook, since the whole dictionary is edited
    // rather than the bare lines.
    if (!Slownik || !TeSlownikPokaz)
        return false;
    return TeSlownikPokaz(Slownik);
}

void TListaSlownik::Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info)
{
    Q_UNUSED(info);
    // Reset first, so without the hook the caller gets an empty result and not an old one.
    result = TPickResult();
    ensureLoaded();
    if (!EdytujSlownikWartosc)
        return;
    EdytujSlownikWartosc(Slownik, selected, result, caption);
}

// ---- T_Slownik and its kinds ----

T_Slownik::T_Slownik(int mode, TwoxSimpleObject* owner)
    : TWoxBaseObject(mode, owner)
    , lista_(std::make_unique<TListaSlownik>())
{
    // The back pointer is what Edit and Pick of the list hand to the hooks; it has to be set on
    // each new list.
    lista_->Slownik = this;
}

T_Slownik::T_Slownik(int mode, bool loadLater, const QString& fileName, TwoxSimpleObject* owner)
    : T_Slownik(mode, loadLater, fileName, owner, true)
{
}

T_Slownik::T_Slownik(int mode, bool loadLater, const QString& fileName, TwoxSimpleObject* owner, bool sorted)
    : T_Slownik(mode, owner)
{
    // The constructor called before has already made a list without a file; this keeps it or
    // replaces it.
    bindFile(loadLater, fileName, sorted);
}

T_Slownik::~T_Slownik() = default;

void T_Slownik::bindFile(bool loadLater, const QString& fileName, bool sorted)
{
    if (fileName.isEmpty()) {
        // The list made without a file is sorted by default, so an unsorted dictionary has to
        // clear the options here.
        if (!sorted)
            lista_->SetOptions(0);
        return;
    }
    // The earlier list is destroyed, so a pointer taken from ListaSlownika before this is no
    // longer valid.
    lista_.reset();
    lista_ = std::make_unique<TListaSlownik>(fileName, loadLater, sorted);
    lista_->Slownik = this;
}

TListaSlownik* T_Slownik::ListaSlownika()
{
    if (!lista_)
        MsgErrorAbortJoin({QStringLiteral("Błąd wewnętrzny. Nie ma listy słownika."), QStringLiteral("\r\n"),
                           GetNazwaSlownika()});
    lista_->Slownik = this;
    return lista_.get();
}

// Derives the name from the file: slowniki\Formy_platnosci-2.txt gives «Formy platnosci 2». The
// name is cut at its first dot, so a.b.txt gives just «a».
QString T_Slownik::GetNazwaSlownika() const
{
    QString name;
    if (lista_) {
        QString file = lista_->FileName();
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        name = file.section(QLatin1Char('/'), -1);
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        name.replace(QLatin1Char('-'), QLatin1Char(' '));
    }
    return name.isEmpty() ? QStringLiteral("(brak nazwy)") : name;
}

QString T_Slownik::LineOfName(const QString& name) const
{
    if (name.isEmpty() || !lista_)
        return QString();
    return lista_->LineOfName(name);
}

void T_Slownik::Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info)
{
    ListaSlownika()->Pick(selected, caption, result, info);
}

bool T_Slownik::Edytuj()
{
    if (!lista_ || !lista_->Edytowalny() || !TeSlownikPokaz)
        return false;
    return TeSlownikPokaz(this);
}

bool TSlownik::Contains(const QString& s) const
{
    return ListaIfAny() && ListaIfAny()->Contains(s);
}

// Passes false for sorted, so a classification does not get the sorted option; the other
// constructor does the same.
TKlasyfikacja::TKlasyfikacja(int mode, TwoxSimpleObject* owner)
    : T_Slownik(mode, false, QString(), owner, false)
{
}

TKlasyfikacja::TKlasyfikacja(int mode, bool loadLater, const QString& fileName, TwoxSimpleObject* owner)
    : T_Slownik(mode, loadLater, fileName, owner, false)
{
}

QString TKlasyfikacja::GetNazwaSlownika() const
{
    return QStringLiteral("Klasyfikacja ") + T_Slownik::GetNazwaSlownika();
}

// True only when the text was added; a missing dictionary or list, an empty text and a known word
// all give false.
bool DodajDoSlownika(T_Slownik* dictionary, const QString& text, TCustomWoxStrings* target)
{
    if (!dictionary || !dictionary->ListaIfAny())
        return false;
    return dictionary->ListaIfAny()->AddWord(text, target);
}

// ---- TwoxCountingList ----

TwoxCountingList::TwoxCountingList(int capacity)
    : TCustomWoxStrings(capacity, 0)
{
}

// The count lives in the line's info value: it starts at 1 and grows by 1 on each repeat, so a, b,
// a leaves a with 2 and b with 1. Returns the index of the line.
int TwoxCountingList::CountAdd(const QString& s)
{
    const int i = IndexOf(s);
    if (i < 0)
        return AddObject(s, nullptr, 1);
    SetInfo(i, Info(i) + 1);
    return i;
}

// Sorts a copy, so the counting list keeps its order and its indexes. The result belongs to this
// list and is destroyed by the next call.
TWoxStrings* TwoxCountingList::Report()
{
    report_ = std::make_unique<TWoxStrings>(Count(), quint16(0));
    for (int i = 0; i < Count(); ++i)
        report_->Add(Strings(i));
    report_->Sort();
    return report_.get();
}

// ---- TwoxCompactList ----

void TwoxCompactList::SetStr(const QString& name, const QString& text)
{
    // An empty text writes no line and leaves a line already stored under the name as it is; the
    // setters below treat zero and false the same way.
    if (!text.isEmpty())
        SetLine(name, text);
}

void TwoxCompactList::SetInt(const QString& name, int n)
{
    if (n != 0)
        SetLine(name, QString::number(n));
}

void TwoxCompactList::SetInt64(const QString& name, qint64 n)
{
    if (n != 0)
        SetLine(name, QString::number(n));
}

void TwoxCompactList::SetFloat(const QString& name, double x)
{
    // Up to 15 significant digits with a dot, so 0.1 is stored as 0.1 without binary rounding
    // digits.
    if (x != 0)
        SetLine(name, QString::number(x, 'g', 15));
}

void TwoxCompactList::SetBool(const QString& name, bool b)
{
    if (b)
        SetLine(name, QStringLiteral("1"));
}

TWoxStrings& RunValues()
{
    // Made on the first call and shared by all callers until the program ends; it has no options
    // set, so it is not sorted.
    static TWoxStrings list(0, quint16(0));
    return list;
}

TWoxStrings& WindowCounts()
{
    static TWoxStrings list(0, quint16(0));
    return list;
}
