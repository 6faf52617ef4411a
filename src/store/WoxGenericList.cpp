/*
 * Gives the common records their shared services (numbering, version comparison, exports,
 * printing, mail, editing, picking, HTML views) and gives the generic item its compact store of
 * indexed fields. Work that needs a window, a printer or a sender goes through the hooks of
 * WspolneUslugi(), where a missing hook usually ends in FunkcjaNiedostepna. An HTML view copies
 * stock templates, joins a page, gathers fields from properties and settings, and lets
 * WypelnijSzablonHTML fill it. The generic item holds its non-default values in two vectors sorted
 * by key, beside one length per store; its setters, streams and searches all rest on that order.
 */
#include "store/WoxGenericList.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxFilters.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "core/woxFileInfo.h"
#include "core/woxNazwyKlas.h"
#include "core/woxTeksty.h"
#include "core/woxKwoty.h"
#include "core/woxHTML.h"
#include "core/woxReg.h"
#include "core/woxStrings.h"
#include "store/WoxList.h"
#include "store/woxBazaInfo.h"
#include "store/woxBazaUslugi.h"
#include "core/woxCompress.h"
#include "core/woxDefs.h"
#include "core/woxStream.h"
#include "platform/CodePages.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxNumerowanie.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxZapisRazem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

WOX_DEFINE_CLASS(TWoxCommonObject,
    WOX_PROP(WprowadzonyDoObrotu, PublishedObrot, SetPublishedObrot),
    WOX_DATE_RO(DataWprowadzeniaDoObrotu, GetDataWprowadzeniaDoObrotu),
    WOX_PROP_RO(OpisKontrahenta, OpisKontrahenta))
WOX_DEFINE_CLASS(TwoxGenericItem)

namespace {

// Pages are joined with this break and WypelnijSzablonHTML splits them on it again, so both sides
// must use the same one. An [If:...] mark is recognised at the start of such a line and nowhere
// else.
const QString genericCrlf = QStringLiteral("\r\n");
// SaveToStream writes it in front of the seven lengths, and LoadFromStream compares it to tell
// this body from the two older ones. It has no terminating zero, so it is written and compared by
// its length of 12, not as a C string.
const char genericSignature[12] = {'\xD7', '\xD7', '\x46', '\x4F', '\x52', '\x4D', '\x40', '\x54', '\xD7', '\x58', '\x33', '\xD7'};
// Serves twice: as the first raw string of an older body it announces twenty-one strings, and
// decoded it is a part of the prefix of compressed texts. A changed byte would make both kinds of
// stored data unrecognisable.
const QByteArray genericLongMark = QByteArray("\xFF\xFE\xFD\xFC", 4);
// Counted in characters as QString::size() gives them: a text of 1024 is stored as it is, one of
// 1025 is compressed.
constexpr int genericPlainTextMax = 1024;

// Raised by the constructor and lowered by the destructor, so it tells how many records exist now,
// not how many were ever made.
qint64 zyweGeneryczne = 0;

// These overloads tell ustaw when a write beyond a store's length may be ignored, since a default
// value is not kept anywhere. Setting integer 50 to 0 in a store of length 8 leaves the length at
// 8.
bool genericIsDefault(const QString& v) { return v.isEmpty(); }
bool genericIsDefault(qint32 v) { return v == 0; }
bool genericIsDefault(quint8 v) { return v == 0; }
bool genericIsDefault(Currency v) { return v.isZero(); }
bool genericIsDefault(double v) { return v == 0; }

// The cast is not checked at run time. The property thunks at the end use it and rely on being
// called with a TwoxGenericItem; another TObject would be undefined behaviour.
TwoxGenericItem& asGeneric(TObject& o) { return static_cast<TwoxGenericItem&>(o); }
const TwoxGenericItem& asGeneric(const TObject& o) { return static_cast<const TwoxGenericItem&>(o); }

} // namespace

// The prefix marks a compressed text inside an ordinary string field, so no separate flag has to
// be stored. It has 12 characters: 6 of its opening, 4 decoded from genericLongMark and 2 slashes.
QString PrefiksTekstuSkompresowanego()
{
    static const QString prefix = QStringLiteral("wox@PK") + platform::decode(genericLongMark, platform::CodePage::Windows1250) +
                                  QStringLiteral("//");
    return prefix;
}

// ---- TWoxCommonObject ----

void TWoxCommonObject::DodajTekstyWyszukiwania(QString& text) { text.clear(); }

// The base has no text of its own to look in. TwoxGenericItem::ZawieraTekst asks it first and goes
// on to the held fields when it says no.
bool TWoxCommonObject::ZawieraTekst(const QString&) { return false; }

// The default for a class without a number series does not return a value, it aborts. In
// GetKolejnyNumer the abort passes on to the caller, while PrzedZapisemDoBazy guards its call with
// a catch.
TNumerowanie* TWoxCommonObject::GetNumerowanie()
{
    MsgErrorAbortJoin({QStringLiteral("Błąd techniczny: brak numerowania."), genericCrlf, ClassName()});
}

// Remembers in numerZSerii_ the number it hands out, so that PrzedZapisemDoBazy can later tell
// whether the record still carries it. Without a series the result and the memory are both empty,
// which also switches that later check off.
QString TWoxCommonObject::GetKolejnyNumer()
{
    TNumerowanie* series = GetNumerowanie();
    numerZSerii_ = series ? series->GetKolejnyNumer() : QString();
    return numerZSerii_;
}

// Null both when there is no owner and when the owner is not a common object, so the result has to
// be tested before use.
TWoxCommonObject* TWoxCommonObject::GetWlascicielWspolny() const
{
    return dynamic_cast<TWoxCommonObject*>(GetWlasciciel());
}

// Settles a clash of numbers as the record goes to its store: two workstations may both have been
// given 7, and the one that comes second takes what NastepnyWolny answers. The change is reported
// in the log, since the user last saw the old number.
void TWoxCommonObject::PrzedZapisemDoBazy(TBazaX1&)
{
    // Empty means that the number did not come from GetKolejnyNumer, or that an earlier save has
    // already checked it.
    if (numerZSerii_.isEmpty())
        return;
    // Copied before the member is cleared, because the comparison, the question to the series and
    // the log line still need it.
    const QString taken = numerZSerii_;
    // Checked once, when the number first reaches a store file; a number typed over it is
    // the user's own.
    numerZSerii_.clear();
    if (NumerObiektu(*this) != taken)
        return;
    TNumerowanie* series = nullptr;
    // A class without a series aborts in GetNumerowanie. That must not stop the save, so the
    // record simply keeps its number.
    try {
            series = GetNumerowanie();
        } catch (const Exception&) {
            return;
        }
        if (!series || !series->NumerZajety(taken, this))
            return;
        const QString free = series->NastepnyWolny(this);
        // Carries the outcome out of the lambda. When it stays false, the steps below are skipped
        // and nothing is reported as changed.
        bool set = false;
        BezZmian([&] { set = UstawNumerObiektu(*this, free); });
        if (!set)
            return;
        // The property list and the index may have been built while the old number was in place,
        // so both are reset, and only after the new number has been set.
        SetPropList(nullptr);
        GetIndeks()->Version = -1;
        LogMsg(JoinValues(QStringLiteral(" "), {QStringLiteral("Numer"), taken, QStringLiteral("został już nadany na innym stanowisku;"),
                                                ClassName(), QStringLiteral("otrzymał numer"), free}));
    }

    // Three outcomes are told apart in a fixed order: no store, a ready SQL connection, anything
    // else. The store is tested first, so an object without one reports BrakBazy even when SQL is
    // not connected either.
    void TWoxCommonObject::Synchronizuj(TSynchronizujMnie& wynik)
    {
        // Reset first, so that flags and counts from an earlier run cannot slip into this run's
        // message.
        wynik = TSynchronizujMnie();
        TqWox_dm* dm = qWox_dmJesliJest();
        if (!GetBazaX1())
            wynik.BrakBazy = true;
        else if (dm && dm->SQLGotowy())
            SynchronizujZSQL(this, wynik);
        else
            wynik.BrakSQL = true;
        // SynchronizujZSQL may have left a text of its own in Komunikat. It is kept here and put
        // under the summary, because the field is overwritten at the end.
        const QString earlier = wynik.Komunikat;
        QString text = JoinValues(QStringLiteral(" "),
                                  {QStringLiteral("Synchronizacja została zakończona."), wynik.Aktualny ? QStringLiteral("Obiekt jest aktualny") : QString(),
                                   wynik.BrakBazy ? QStringLiteral("Nie znalazłem bazy danych, do której należy ten obiekt.") : QString(),
                                   wynik.BrakSQL ? QStringLiteral("Baza SQL nie jest prawidłowo podłączona.") : QString(), genericCrlf,
                                   wynik.Zmieniony ? QStringLiteral("Wykonałem zmiany w bazie danych. Jeśli tabela nie zostanie odświeżona, naciśnij F5 albo uruchom ponownie program.")
                                                   : QStringLiteral("Nic nie zostało zmienione.")});
        if (wynik.Bledy > 0)
            text += genericCrlf + QStringLiteral("Ilość problemów: ") + QString::number(wynik.Bledy);
        if (!earlier.isEmpty())
            text += genericCrlf + earlier;
        wynik.Komunikat = text;
    }

    // Made to be used as a guard: it returns quietly for a current object and aborts for a stale
    // one. The prefix tells the user what could not be done. Edytuj calls it both before the
    // editor opens and before the changes are kept.
    void TWoxCommonObject::PokazNieaktualny(const QString& prefiks)
    {
        TwoxCustomCommonObject::PokazNieaktualny();
        if (!NieaktualnyWgSQL())
            return;
        MsgErrorAbortJoin({prefiks, genericCrlf, QStringLiteral("Obiekt jest nieaktualny i wymaga synchronizacji z SQL."), genericCrlf,
                           QStringLiteral("Funkcję synchronizacji znajdziesz pod prawym klawiszem myszy:"), genericCrlf,
                           QStringLiteral("Więcej - Synchronizuj z SQL Możesz też użyć opcji Funkcje standardowe - Chronologia - Synchronizuj z SQL."),
                           genericCrlf, genericCrlf,
                           QStringLiteral("To może być normalne, jeśli pracujesz w sieci i ktoś inny w międzyczasie zmienił te dane."), genericCrlf,
                           QStringLiteral("Jeśli nie pracujesz w sieci i taki komunikat się powtarza, skontaktuj się z pomocą techniczną.")});
    }

    // ---- Comparing versions ----

    namespace {

    // One published value as the comparison sees it: a kind it compares, and whether it is empty.
    struct TWartoscPorownania {
        // Stays false for a kind that the switch in porownanieWartosc does not handle. PorownajZ
        // then passes over the property without counting it as equal or different.
        bool porownywana = false;
        // Decides the sign in the report: empty in the other version gives a plus, empty here
        // gives a minus, and two filled but different values give the multiplication sign.
        bool pusta = true;
        // The full value, used for the test of equality. The text beside it is for display and may
        // be shortened, so two long texts can differ although their shown parts look the same.
        QVariant wartosc;
        QString tekst;
    };

    // Brings one property into a form that can be compared and shown. A null object gives the
    // empty value of the property's kind, so a version that lacks the property compares as if it
    // held an empty text, a zero or a false.
    TWartoscPorownania porownanieWartosc(const TObject* obj, const TPropInfo& prop)
    {
        TWartoscPorownania w;
        switch (prop.Kind) {
        case TPropKind::String: {
            w.porownywana = true;
            const QString v = obj ? prop.Read(*obj).toString() : QString();
            w.wartosc = v;
            w.pusta = v.isEmpty();
            QString shown = v;
            // PorownajZ writes one tab-separated line per difference, and a line break inside the
            // value would cut it in two. Only the shown text is changed; the compared value keeps
            // its breaks.
            shown.replace(QLatin1String("\r\n"), QLatin1String(", "));
            w.tekst = ShortenText(96, shown);
            break;
        }
        case TPropKind::Integer:
        case TPropKind::Int64: {
            w.porownywana = true;
            // A qint64 holds the values of both kinds, so one branch serves them without loss.
            const qint64 v = obj ? prop.Read(*obj).toLongLong() : 0;
            w.wartosc = v;
            w.pusta = v == 0;
            w.tekst = QString::number(v);
            break;
        }
        case TPropKind::DateTime: {
            w.porownywana = true;
            // A date with its time is one double here, and 0 means that no date is set.
            const double v = obj ? prop.Read(*obj).toDouble() : 0;
            w.wartosc = v;
            w.pusta = v == 0;
            w.tekst = DateTimeText(8, v);
            break;
        }
        case TPropKind::Float: {
            w.porownywana = true;
            const double v = obj ? prop.Read(*obj).toDouble() : 0;
            w.wartosc = v;
            w.pusta = v == 0;
            // Fifteen significant digits are what a double carries reliably; more would show
            // rounding noise. QString::number writes a point whatever the locale, so the program's
            // own separator is put in afterwards.
            w.tekst = QString::number(v, 'g', 15).replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
            break;
        }
        case TPropKind::Boolean: {
            w.porownywana = true;
            const bool v = obj && prop.Read(*obj).toBool();
            w.wartosc = v;
            w.pusta = !v;
            w.tekst = v ? QStringLiteral("TAK") : QStringLiteral("nie");
            break;
        }
        case TPropKind::Currency: {
            w.porownywana = true;
            const Currency v = obj ? prop.Read(*obj).value<Currency>() : Currency();
            w.wartosc = QVariant::fromValue(v);
            w.pusta = v.isZero();
            w.tekst = FormatAmount(v, 2, false);
            break;
        }
        default:
            break;
        }
        return w;
    }

    // Currency is a custom type inside the QVariant, so it is taken out and compared with its own
    // operator; the other kinds are types QVariant knows. Both sides must have been read as the
    // same kind, which PorownajZ sees to.
    bool porownanieTaSama(const TWartoscPorownania& a, const TWartoscPorownania& b, TPropKind kind)
    {
        if (kind == TPropKind::Currency)
            return a.wartosc.value<Currency>() == b.wartosc.value<Currency>();
        return a.wartosc == b.wartosc;
    }

    } // namespace

    // Adds to wynik instead of replacing it, so one result can gather a record and its lists. Bit
    // 1 of flagi also admits properties without a setter, bit 2 goes on to the item lists. With 5
    // here and 0 there the line shows a plus and 5; with 0 here and 5 there, a minus and 0; with 5
    // and 7, the multiplication sign and 5.
    void TWoxCommonObject::PorownajZ(TWoxBaseObject* inna, TPorownanieWersji& wynik, const QString& prefiks, int flagi)
    {
        // Identity and bookkeeping values differ between any two versions by design.
        static const QStringList pominiete = {QStringLiteral("sGUID"), QStringLiteral("Nowy"), QStringLiteral("Znacznik_Ver"),
                                              QStringLiteral("Znacznik_Stamp"), QStringLiteral("CurItem")};
        for (const TPropInfo* prop : ClassType().Properties()) {
            if (!prop->HasGetter() || (!prop->HasSetter() && !(flagi & 1)) || pominiete.contains(prop->Name))
                continue;
            // A property a class declares again is compared once, as the class declares it.
            if (ClassType().FindProperty(prop->Name) != prop)
                continue;
            const TWartoscPorownania tu = porownanieWartosc(this, *prop);
            if (!tu.porownywana)
                continue;
            // The other version is read through its own class's property of that name and kind.
            const TPropInfo* tamProp = inna ? inna->ClassType().FindProperty(prop->Name) : nullptr;
            // A property of the same name but of another kind counts as absent, so values of
            // different types are not compared with each other.
            const bool tamJest = tamProp && tamProp->HasGetter() && tamProp->Kind == prop->Kind;
            // When the other side lacks the property, this side's description goes with a null
            // object. That is enough to get an empty value of the right kind, and nothing is read
            // from the other version.
            const TWartoscPorownania tam = porownanieWartosc(tamJest ? inna : nullptr, tamJest ? *tamProp : *prop);
            // Two empty values are equal and end here. Below this point at least one side is
            // filled, so the three signs cover every case that is left.
            if (porownanieTaSama(tu, tam, prop->Kind)) {
                ++wynik.Zgodne;
                continue;
            }
            QString znak;
            if (tam.pusta) {
                znak = QStringLiteral("+");
                ++wynik.Dodane;
            } else if (!tu.pusta) {
                znak = QString(QChar(0x00D7));
                ++wynik.Zmienione;
            } else {
                znak = QStringLiteral("-");
                ++wynik.Usuniete;
            }
            AddLine(wynik.Opis, prefiks + QStringList{prop->Name, znak, tu.tekst}.join(QLatin1Char('\t')));
        }
        // Only lists that are a TWoxList are compared; the matching list of the other version may
        // be null and is passed on as it is. Labels count from 1, so array place 0 appears as
        // ".lista #1".
        if ((flagi & 2) && inna) {
            TIndeks* mine = GetIndeks();
            TIndeks* theirs = inna->GetIndeks();
            TwoxObjectList* moje[3] = {mine ? mine->_items1() : nullptr, mine ? mine->_items2() : nullptr, mine ? mine->_items3() : nullptr};
            TwoxObjectList* ich[3] = {theirs ? theirs->_items1() : nullptr, theirs ? theirs->_items2() : nullptr,
                                      theirs ? theirs->_items3() : nullptr};
            for (int i = 0; i < 3; ++i)
                if (auto* lista = dynamic_cast<TWoxList*>(moje[i]))
                    lista->PorownajListy(lista->ClassName() + QStringLiteral(".lista #") + QString::number(i + 1), ich[i], 0, wynik);
        }
        // Set last, so it marks a comparison that ran to its end; after an exception it keeps its
        // earlier value.
        wynik.Porownano = true;
    }

    // ---- Export files ----

    namespace {

    // Folder kinds for TWoxFolder::GetPath. JSON files have a kind of their own, while .wox and
    // .base64 files share the other one and are told apart by the extension alone.
    constexpr quint8 genericJsonFolder = 29;
    constexpr quint8 genericRawFolder = 30;

    // Joins the folder for the object's index date, its export name and the extension. It takes a
    // non-const object, so the three const getters below cast their constness away to call it.
    QString genericExportName(TWoxCommonObject& obj, quint8 folderKind, const QString& extension)
    {
        return TWoxFolder::GetPath(folderKind, obj.GetDataIndeksu()) + obj.GetExportFileName(1, QStringLiteral(".woz")) + extension;
    }

    // A text written whole or not at all (UTF-8: JSON allows nothing else, Base64 is plain ASCII).
    bool genericWriteText(const QString& fileName, const QString& text)
    {
        // QSaveFile does not make missing folders, so the path is created before the file is
        // opened.
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QDir().mkpath(folder))
            return false;
        // QSaveFile writes to a temporary file and replaces the target on commit(). The chain of
        // conditions stops at the first failure, commit() is then not reached and an existing file
        // stays as it was.
        QSaveFile f(fileName);
        const QByteArray bytes = text.toUtf8();
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    }

    } // namespace

    QString TWoxCommonObject::GetJsonFileName() const
    {
        return genericExportName(*const_cast<TWoxCommonObject*>(this), genericJsonFolder, QStringLiteral(".json"));
    }

    QString TWoxCommonObject::GetWoxFileName() const
    {
        return genericExportName(*const_cast<TWoxCommonObject*>(this), genericRawFolder, QStringLiteral(".wox"));
    }

    QString TWoxCommonObject::GetBase64FileName() const
    {
        return genericExportName(*const_cast<TWoxCommonObject*>(this), genericRawFolder, QStringLiteral(".base64"));
    }

    // The base call comes first, and the FullName it leaves decides whether there is anything to
    // write. Info is then read from the finished file. With no JSON service, an empty text or a
    // failed write, Info stays as the base left it.
    void TWoxCommonObject::GetJsonFileInfo(TwoxFileInfo& Info)
    {
        TwoxCustomCommonObject::GetJsonFileInfo(Info);
        if (Info.FullName.isEmpty() || !StoreServices().JSONObiektu)
            return;
        const QString json = StoreServices().JSONObiektu(*this, 9);
        // ReadFileInfo clears Info first: it gets its own copy of the name.
        if (!json.isEmpty() && genericWriteText(Info.FullName, json))
            ReadFileInfo(QString(Info.FullName), Info);
    }

    // Stricter than the JSON and Base64 exports: a failed write ends the operation here, so Info
    // is read only from a file that was written.
    void TWoxCommonObject::GetWoxFileInfo(TwoxFileInfo& Info)
    {
        TwoxCustomCommonObject::GetWoxFileInfo(Info);
        if (Info.FullName.isEmpty())
            return;
        TwoxStream record;
        record.WriteObject(this, true, 12);
        // The stream has told the user why the file could not be written.
        if (!record.SaveToFile(Info.FullName))
            AbortMsg();
        ReadFileInfo(QString(Info.FullName), Info);
    }

    // An empty payload or a failed write raises no message here; Info then simply stays as the
    // base call left it.
    void TWoxCommonObject::GetBase64FileInfo(TwoxFileInfo& Info)
    {
        TwoxCustomCommonObject::GetBase64FileInfo(Info);
        if (Info.FullName.isEmpty())
            return;
        const QString payload = GetBase64();
        if (!payload.isEmpty() && genericWriteText(Info.FullName, payload))
            ReadFileInfo(QString(Info.FullName), Info);
    }

    // ---- Services of the common records ----

    namespace {

    void genericResetCursor()
    {
        if (AppHooks.ResetCursor)
            AppHooks.ResetCursor();
    }

    // Empties a list that only refers to its items (store objects keep their own list).
    void genericClearRefs(TwoxObjectList& list)
    {
        // Counts down, because taking an item out moves those after it and a rising index would
        // skip some of them.
        for (int i = list.Count() - 1; i >= 0; --i) {
            T_WoxBaseObject* item = list.GetItem(i);
            // An item whose ParentList() is another list belongs there and is merely forgotten
            // here; a null entry goes the same way. Only items that have this very list as their
            // parent are removed.
            if (item && item->ParentList() == &list)
                list.RemoveItem(item);
            else
                list.ForgetItem(item);
        }
    }

    // Both ends are whole days and belong to the range; 0 leaves an end open. With an upper end of
    // 45000 the value 45000.9 still fits and 45001.0 does not. An object with no date (0) fails
    // any lower end of 1 or more.
    bool genericDateInRange(TDateTime value, TDateTime from, TDateTime to)
    {
        if (from == 0 && to == 0)
            return true;
        const double day = std::floor(value);
        if (from != 0 && day < std::floor(from))
            return false;
        if (to != 0 && day > std::floor(to))
            return false;
        return true;
    }

    // The print-run marks are cleared however the print ends.
    struct GenericPrintRun {
        // Both hooks are optional here and a missing one is passed over in silence. A caller that
        // cannot do without the start hook has to test it beforehand, as MakePdf does.
        GenericPrintRun(TWoxCommonObject& obj, const QString& title, const QString& pdf)
        {
            if (WspolneUslugi().RozpocznijWydruk)
                WspolneUslugi().RozpocznijWydruk(obj, title, pdf);
        }
        // Runs also when the print leaves by an exception, so the end hook follows the start. It
        // must stay in the destructor: a call placed after the print would be skipped by an abort.
        ~GenericPrintRun()
        {
            if (WspolneUslugi().ZakonczWydruk)
                WspolneUslugi().ZakonczWydruk();
        }
    };

    // Sends the failure to the log and to the user, with the details one per line. It shows the
    // message without the aborting form, because its callers go on after it and return false.
    void genericReportFailure(TWoxCommonObject& obj, const QString& headline, const Exception& e, const WoxValues& details)
    {
        LogMsg(e.Message() + QStringLiteral("\r\n") + obj.GetNazwaObiektu(), &e);
        WoxValues values{headline, genericCrlf, e.Message(), genericCrlf};
        for (const WoxValue& v : details)
            values << v << genericCrlf;
        MsgErrorJoin(values, &e);
    }

    } // namespace

    // One set of hooks for the whole process, built on the first call and therefore usable by
    // other units during their own static initialisation. A hook stays empty until something sets
    // it, so it has to be tested before it is called.
    TWspolneUslugi& WspolneUslugi()
    {
        static TWspolneUslugi services;
        return services;
    }

    // Must not return normally: callers test a hook, call this when it is missing and use the hook
    // on the very next statement without an else. A plain message here would let them run into the
    // empty hook.
    void FunkcjaNiedostepna(const QString& name)
    {
        MsgErrorAbortJoin({QStringLiteral("Funkcja"), QString(QLatin1Char('"') + name + QLatin1Char('"')),
                           QStringLiteral("nie jest dostępna w tej wersji programu.")});
    }

    // The folder given by the hook wins. Its closing separator is ensured because callers append a
    // file name directly. The fallback folder is created here, so it can be written to at once.
    QString FolderHTMLAplikacji()
    {
        if (WspolneUslugi().FolderHTML)
            return WithTrailingBackslash(WspolneUslugi().FolderHTML());
        const QString folder = CommonDataFolder() + QStringLiteral("html/");
        QDir().mkpath(folder);
        return folder;
    }

    // False can mean a missing list or object as well as a refusal by AddEdited.
    bool DodajDoListy(T_woxList* list, TWoxBaseObject* obj, bool bezEdycji)
    {
        if (!list || !obj)
            return false;
        return list->AddEdited(obj, bezEdycji);
    }

    // Halves go up, towards plus infinity: 2.5 gives 3 and -2.5 gives -2. Code that expects halves
    // to go away from zero would get another result for negative values.
    int ZaokraglijInt(double x)
    {
        const double r = std::floor(x + 0.5);
        // Written as a negated test of the good range, so that NaN, for which both comparisons are
        // false, is refused too. Converting a double outside the range of int would be undefined
        // behaviour.
        if (!(r >= double(std::numeric_limits<int>::min()) && r <= double(std::numeric_limits<int>::max())))
            throw Exception(QStringLiteral("Błąd zakresu: ") + QString::number(x, 'g', 17));
        return int(r);
    }

    // ---- TWoxCommonObject: printing, PDF, mail ----

    bool TWoxCommonObject::Drukuj()
    {
        // Tested before the print run begins, so that without SQL no hook is called and no run has
        // to be closed.
        TqWox_dm* dm = qWox_dmJesliJest();
        if (!dm || !dm->SQLGotowy()) {
            MsgInfoJoin({QStringLiteral("Baza SQL nie jest podłączona."), genericCrlf,
                         QStringLiteral("Ustawienia aplikacji i funkcje drukowania nie są dostępne. Sprawdź w Bazie Wiedzy, jak naprawić ten problem.")});
            return false;
        }
        bool result = false;
        try {
            // Lives inside the try block, so the run is already closed when a handler below shows
            // its message.
            GenericPrintRun run(*this, GetNazwaObiektu(), QString());
            WybierzWzorzecWydruku();
            // The chooser's own answer is not used. The print counts as done when the WydrukUdany
            // hook says so, and without that hook the result is false.
            result = WspolneUslugi().WydrukUdany && WspolneUslugi().WydrukUdany();
        } catch (const EAbort&) {
            // Handled apart from other exceptions, so that an abort ends the print quietly and is
            // not reported as a failure.
            result = false;
        } catch (const Exception& e) {
            genericReportFailure(*this, QStringLiteral("Nie udało się wydrukować dokumentu."), e,
                                 {ClassName(), sGUID(), GetBazaDanych(), GetNazwaObiektu()});
            result = false;
        }
        genericResetCursor();
        return result;
    }

    void TWoxCommonObject::DrukujRoboczy()
    {
        GenericPrintRun run(*this, QStringLiteral("Roboczy ") + GetNazwaObiektu(), QString());
        Drukuj();
    }

    TWoxRecObject* TWoxCommonObject::GetRecObject() const { return FindClass(&ClassType()); }

    // The number of registered templates decides: with none the plain description is printed, a
    // single one is used without asking, and more are offered for a choice. A class without its
    // registration entry gives false at once.
    bool TWoxCommonObject::WybierzWzorzecWydruku()
    {
        TWoxRecObject* rec = GetRecObject();
        if (!rec)
            return false;
        const QStringList templates = rec->Templates();
        if (templates.isEmpty()) {
            if (!WspolneUslugi().DrukujOpis)
                FunkcjaNiedostepna(QStringLiteral("Drukuj"));
            return WspolneUslugi().DrukujOpis(GetZnacznikText(), GetNazwaObiektu());
        }
        if (templates.size() == 1)
            return DrukujZWzorca(templates.first());
        if (!WspolneUslugi().WybierzWzorzec)
            FunkcjaNiedostepna(QStringLiteral("Wybierz wzorzec wydruku"));
        const int chosen = WspolneUslugi().WybierzWzorzec(templates);
        // An index outside the list is taken as no choice. This also guards templates.at() below,
        // which must not be called with such an index.
        if (chosen < 0 || chosen >= templates.size())
            return false;
        return DrukujZWzorca(templates.at(chosen));
    }

    bool TWoxCommonObject::DrukujZWzorca(const QString& templateFile)
    {
        if (!WspolneUslugi().DrukujZWzorca)
            FunkcjaNiedostepna(QStringLiteral("Drukuj"));
        return WspolneUslugi().DrukujZWzorca(*this, templateFile);
    }

    // The text is emptied before the hook is tested, so the caller does not find an older text in
    // it, not even after an abort.
    bool TWoxCommonObject::TekstZWzorca(const QString& templateFile, QString& text)
    {
        text.clear();
        if (!WspolneUslugi().TekstZWzorca)
            FunkcjaNiedostepna(QStringLiteral("Tekst z wzorca"));
        return WspolneUslugi().TekstZWzorca(*this, templateFile, text);
    }

    // completeBaseName() cuts only what follows the last dot, so dots inside the name survive: "A
    // 1.2024.woz" gives "A 1.2024" and then "A 1.2024.pdf". The folder depends on the object's
    // index date, so a changed date can lead to another path.
    QString TWoxCommonObject::GetPdfFileName() const
    {
        auto* self = const_cast<TWoxCommonObject*>(this);
        const QString name = QFileInfo(self->GetExportFileName(0, QStringLiteral(".woz"))).completeBaseName() + QStringLiteral(".pdf");
        constexpr quint8 pdfFolderKind = 12;
        return TWoxFolder::GetPath(pdfFolderKind, self->GetDataIndeksu()) + name;
    }

    // Built from the same export name as the PDF, but placed in the application's HTML folder.
    // genericProgramFields copies the logo files there, which lets a page name them without a
    // path.
    QString TWoxCommonObject::GetHtmlFileName() const
    {
        auto* self = const_cast<TWoxCommonObject*>(this);
        return FolderHTMLAplikacji() + QFileInfo(self->GetExportFileName(0, QStringLiteral(".woz"))).completeBaseName() +
               QStringLiteral(".html");
    }

    // Prints the object as usual, with the target name handed to the print run; an empty fileName
    // stands for GetPdfFileName(). Success is judged by the file found on disk, not by the answer
    // of the print alone.
    bool TWoxCommonObject::MakePdf(const QString& fileName)
    {
        TwoxCustomCommonObject::MakePdf(fileName);
        const QString target = fileName.isEmpty() ? GetPdfFileName() : fileName;
        bool result = false;
        try {
            // Needed because GenericPrintRun passes over a missing start hook, and the target name
            // would then reach nobody. What is thrown here is caught below and becomes false.
            if (!WspolneUslugi().RozpocznijWydruk)
                FunkcjaNiedostepna(QStringLiteral("PDF"));
            GenericPrintRun run(*this, GetNazwaObiektu(), target);
            if (Drukuj()) {
                QString made = target;
                // With the default name the printer may have chosen another file, which OstatniPdf
                // then tells. When the caller asked for a name, the PDF has to be found under
                // exactly that name.
                if (fileName.isEmpty() && WspolneUslugi().OstatniPdf && !WspolneUslugi().OstatniPdf().isEmpty())
                    made = WspolneUslugi().OstatniPdf();
                result = QFileInfo::exists(made);
            }
        } catch (const EAbort&) {
            result = false;
        } catch (const Exception& e) {
            genericReportFailure(*this, QStringLiteral("Nie udało się wygenerować dokumentu PDF."), e,
                                 {target, ClassName(), sGUID(), GetBazaDanych(), GetNazwaObiektu()});
            result = false;
        }
        genericResetCursor();
        return result;
    }

    // A PDF that already exists at the default path is sent as it is; only a missing one is made.
    // The body of the mail comes from the options, with a ready sentence when that option is
    // empty.
    void TWoxCommonObject::EnsurePdf()
    {
        if (!QFileInfo::exists(GetPdfFileName()) && !MakePdf(QString()))
            AbortMsg();
        QString body = OpcjaTekst(44);
        if (body.isEmpty())
            body = QStringLiteral("Przesyłamy w załączniku plik PDF.");
        EnsurePdf2(GetNazwaObiektu(), body, GetPdfFileName());
    }

    // The conditions are settled before the mail is made, in this order: attachment, mail account,
    // recipient, address. Each failure aborts, so nothing half-ready reaches NowyMailDoOdbiorcy.
    // An empty attachment name means a mail without a file, and no PDF is made for it.
    TWoxBaseObject* TWoxCommonObject::EnsurePdf2(const QString& subject, const QString& body, const QString& attachment)
    {
        if (!attachment.isEmpty() && !QFileInfo::exists(attachment) && !MakePdf(attachment))
            AbortMsg();
        if (!MailHooks.KontoKompletne || !MailHooks.KontoKompletne(OpcjaTekst(37)))
            MsgErrorAbortJoin({QStringLiteral("Nie możesz wysłać maila. Nie skonfigurowano konta pocztowego!")});
        auto* client = dynamic_cast<TDane*>(GetDaneKontrahenta());
        if (!client)
            MsgErrorAbortJoin({QStringLiteral("Brak danych odbiorcy w obiekcie"), NazwaKlasyPolskaJesliZnana(*this),
                               QStringLiteral(" - zgłoś ten problem naszej pomocy technicznej.")});
        // An address that passes is used without asking. Otherwise one is requested, and a missing
        // hook has the same effect as a request the user declined.
        if (!IsValidEmail(client->email())) {
            QString email = client->email();
            bool save = false;
            if (!WspolneUslugi().PodajEmail || !WspolneUslugi().PodajEmail(email, save))
                MsgErrorAbortJoin({QStringLiteral("Brak podanego adresu e-mail dla tego odbiorcy."), genericCrlf,
                                   SafeDaneText(client, 6)});
            // Trimmed before the second test and before it is stored, so blanks pasted around the
            // address do not stay in the data.
            email = email.trimmed();
            if (!IsValidEmail(email))
                MsgErrorAbortJoin({QStringLiteral("Podany adres e-mail nie jest prawidłowy."), genericCrlf, email});
            client->Setemail(email);
            if (save) {
                // The client has the new address for this mail in either case. Only when saving
                // was chosen does it also go into the record's own recipient, under the lock and
                // with the record marked as modified.
                if (auto* recipient = dynamic_cast<TDane*>(GetOdbiorca())) {
                    Lock();
                    recipient->Setemail(email);
                    SetModified(true);
                    Unlock();
                }
            }
        }
        return NowyMailDoOdbiorcy(client, subject, body, nullptr, attachment);
    }

    bool TWoxCommonObject::DrukujEtykiete()
    {
        // The cast gives null both for missing data and for an object that is not a TDane, so one
        // test covers both. The label is refused before the hook is looked for, which gives the
        // user the more useful reason first.
        auto* client = dynamic_cast<TDane*>(GetDaneKontrahenta());
        if (!client || client->Puste())
            MsgErrorAbortJoin({QStringLiteral("Wydrukowanie etykiety adresowej nie jest możliwe."), genericCrlf,
                               QStringLiteral("Dla tego obiektu nie podano danych osobowych.")});
        if (!WspolneUslugi().DrukujEtykiete)
            FunkcjaNiedostepna(QStringLiteral("Drukuj etykietę"));
        return WspolneUslugi().DrukujEtykiete(AdresNaKoperte(client), QStringLiteral("Etykieta"), client->Nazwa());
    }

    bool TWoxCommonObject::DrukujStroneAdresowa()
    {
        auto* client = dynamic_cast<TDane*>(GetDaneKontrahenta());
        if (!client || client->Puste())
            MsgErrorAbortJoin({QStringLiteral("Wydrukowanie strony adresowej nie jest możliwe."), genericCrlf,
                               QStringLiteral("Dla tego obiektu nie podano danych osobowych.")});
        if (!WspolneUslugi().DrukujStroneAdresowa)
            FunkcjaNiedostepna(QStringLiteral("Drukuj stronę adresową"));
        return WspolneUslugi().DrukujStroneAdresowa(*client, client->Nazwa());
    }

    // Uses the same client as the label and the address page. Filled client data is the only
    // condition checked here; the phone field is handed to the hook as it is stored.
    bool TWoxCommonObject::WyslijSMS()
    {
        auto* client = dynamic_cast<TDane*>(GetDaneKontrahenta());
        if (!client || client->Puste())
            MsgErrorAbortJoin({QStringLiteral("Ten obiekt nie posiada wypełnionych danych klienta.")});
        if (!WspolneUslugi().WyslijSMS)
            FunkcjaNiedostepna(QStringLiteral("Wyślij SMS"));
        return WspolneUslugi().WyslijSMS(client->komorka(), GetNazwaObiektu());
    }

    // ---- TWoxCommonObject: editing and windows ----

    bool TWoxCommonObject::Edytuj()
    {
        // The first gate: a record marked as put on the market needs an explicit yes. A refusal
        // aborts before the lock is taken or the editor opens.
        if (GetWprowadzonyDoObrotu() &&
            !MsgAskJoin({QStringLiteral("Ten dokument został oznaczony jako wprowadzony do obrotu. Czy podjąć próbę edycji tego dokumentu?"),
                         genericCrlf, QString(QStringLiteral("Data wprowadzenia do obrotu: ") + DateTextNZ(GetDataWprowadzeniaDoObrotu())),
                         genericCrlf, GetNazwaObiektu()},
                        true))
            MsgErrorAbortJoin({QStringLiteral("Dokument został już wprowadzony do obrotu!")});
        // Checked early, so that nobody spends time editing a copy that can no longer be saved.
        PokazNieaktualny(QStringLiteral("Nie mogę edytować tego obiektu."));
        // What the editor decides for other stores (a payment, stock movements) is kept until
        // the edited version is stored, and stored with it as one unit.
        TZapisRazem razem(*this);
        bool result = false;
        // Held while the editor is open and released on each of the three ways out below. For a
        // stored object the release has to come inside the transaction.
        Lock();
        try {
            result = EdytujProsto();
            // Asked a second time, because another workstation may have changed the object while
            // the editor was open. The abort is caught just below and the edit ends with false.
            PokazNieaktualny(QStringLiteral("Nie mogę zapisać zmian."));
        } catch (const EAbort&) {
            result = false;
        } catch (const Exception& e) {
            genericReportFailure(*this, QStringLiteral("Edycja nie powiodła się."), e,
                                 {ClassName(), sGUID(), GetBazaDanych(), GetNazwaObiektu()});
            result = false;
        }
        // Nothing here needs a transaction in three cases: the edit failed or was cancelled, the
        // collected writes are not this call's own, or none were collected.
        if (!result || !razem.Wlasny() || razem.Puste()) {
            Unlock();
            return result;
        }
        // A new object is stored by whoever made it (its store's AddEdited keeps the writes
        // itself); one nobody stores here has them written as they come.
        if (!GetBazaX1()) {
            Unlock();
            razem.Zapisz();
            return result;
        }
        // Opened before the lock is released, so that what the release stores and the writes kept
        // in razem form one unit. With the order reversed, the record could be stored while a
        // write that belongs to it failed.
        TTransakcjaBaz zapis;
        Unlock();
        razem.Zapisz();
        // The final answer is the transaction's, so an edit accepted in the editor still gives
        // false when it could not be committed.
        return zapis.Zatwierdz();
    }

    bool TWoxCommonObject::PokazObiekt()
    {
        if (!WspolneUslugi().PokazObiekt)
            FunkcjaNiedostepna(QStringLiteral("Obiekt"));
        return WspolneUslugi().PokazObiekt(*this);
    }

    void TWoxCommonObject::PokazZalaczniki()
    {
        if (!WspolneUslugi().PokazZalaczniki)
            FunkcjaNiedostepna(QStringLiteral("Załączniki"));
        WspolneUslugi().PokazZalaczniki(*this);
    }

    void TWoxCommonObject::AktualizujStany()
    {
        TwoxCustomCommonObject::AktualizujStany();
        if (!WspolneUslugi().AktualizujStany)
            FunkcjaNiedostepna(QStringLiteral("Aktualizacja stanów magazynowych"));
        WspolneUslugi().AktualizujStany(*this);
    }

    // ---- TWoxCommonObject: search, filter and picking ----

    bool TWoxCommonObject::PasujeDoFiltra(const QString& query)
    {
        // Gathered anew on every call through DodajTekstyWyszukiwania. The base version supplies
        // nothing, so a class becomes findable by adding its texts there.
        QString text;
        DodajTekstyWyszukiwania(text);
        return MatchesAllWords(query, text);
    }

    // Returns the number of matches even when outList is null, so it can be used just to count.
    // The output list is emptied before the source is read, so the two must not be the same list.
    int TWoxCommonObject::WybierzZListy(const TwoxClass& cls, TwoxObjectList& list, TwoxObjectList* outList, TDateTime dateFrom,
                                        TDateTime dateTo)
    {
        if (outList)
            genericClearRefs(*outList);
        // Matches are collected apart first and then added in one go, which keeps the choosing the
        // same with and without an output list.
        QList<T_WoxBaseObject*> chosen;
        for (int i = 0; i < list.Count(); ++i) {
            auto* item = dynamic_cast<TWoxBaseObject*>(list.GetItem(i));
            if (!item || !item->InheritsFrom(cls))
                continue;
            if (!genericDateInRange(item->GetDataIndeksu(), dateFrom, dateTo))
                continue;
            chosen << item;
        }
        if (outList) {
            for (T_WoxBaseObject* item : chosen)
                outList->Add(item);
            outList->SortByKind(0, 0);
        }
        return int(chosen.size());
    }

    // With clear set to false the matches join what tempList already holds. The result is the
    // whole count of tempList, not the number found by this call.
    int TWoxCommonObject::WybierzZBazy(TwoxObjectList& store, TwoxObjectList& tempList, const QString& filter, bool clear,
                                       TDateTime dateFrom, TDateTime dateTo)
    {
        if (clear)
            genericClearRefs(tempList);
        // A store may not have read its objects yet; without this step the loop could find it
        // empty.
        if (auto* x1 = dynamic_cast<TBazaX1*>(&store))
            x1->WczytajJesliTrzeba();
        for (int i = 0; i < store.Count(); ++i) {
            auto* item = dynamic_cast<TWoxBaseObject*>(store.GetItem(i));
            if (!item)
                continue;
            // Placed inside the loop, so that one faulty object costs only its own place and the
            // others are still picked.
            try {
                TIndeks* ix = item->GetIndeks();
                if (!ix || !genericDateInRange(ix->Data, dateFrom, dateTo))
                    continue;
                if (!filter.isEmpty()) {
                    TWoxBaseObject* client = ix->Client();
                    // One match among title, number and client is enough. Each is tested with the
                    // whole filter, not with a part of it, and a missing client simply gives no
                    // match.
                    if (!MatchesAllWords(filter, ix->Tytul) && !MatchesAllWords(filter, ix->Numer) &&
                        !(client && MatchesDane(filter, *client)))
                        continue;
                }
                tempList.Add(item);
            } catch (const Exception&) {
                // an object whose index cannot be built is left out
            }
        }
        return tempList.Count();
    }

    // The client comes from the index, so an object without one has no client either. Mail,
    // labels, address pages and SMS all start from this result and have to expect null.
    TWoxBaseObject* TWoxCommonObject::GetDaneKontrahenta()
    {
        TIndeks* ix = GetIndeks();
        return ix ? ix->Client() : nullptr;
    }

    QString TWoxCommonObject::OpisKontrahenta() const
    {
        auto* client = dynamic_cast<TDane*>(const_cast<TWoxCommonObject*>(this)->GetDaneKontrahenta());
        return client ? SafeDaneText(client, 6) : QString();
    }

    // ---- TWoxCommonObject: store information ----

    QString TWoxCommonObject::GetStoreId() const
    {
        TBazaX1* store = GetBazaX1();
        return store && store->GetBazaInfo() ? store->GetBazaInfo()->ID() : QString();
    }

    int TWoxCommonObject::GetStoreCount() const
    {
        TBazaX1* store = GetBazaX1();
        if (!store || store->JestPusta())
            return 0;
        return store->Count();
    }

    QString TWoxCommonObject::GetStoreName() const
    {
        TBazaX1* store = GetBazaX1();
        return store && store->GetBazaInfo() ? store->GetBazaInfo()->Nazwa() : QString();
    }

    qint64 TWoxCommonObject::GetStoreSize() const
    {
        TBazaX1* store = GetBazaX1();
        if (!store || !store->GetBazaInfo())
            return 0;
        const qint64 size = store->GetBazaInfo()->FileSize();
        // The return type could hold more, but a size above 2147483647 bytes is refused with an
        // exception instead of being passed on.
        if (size > std::numeric_limits<qint32>::max())
            throw Exception(QStringLiteral("Błąd zakresu: rozmiar bazy ") + QString::number(size));
        return size;
    }

    TwoxObjectList* TWoxCommonObject::GetStore() const { return GetBazaX1(); }

    // ---- TWoxCommonObject: HTML views ----

    namespace {

    // The parts of a document view. KopiujSzablonyApka copies just the suffixes it is given, so a
    // part that a page loads must stand here too, or its stock file would not reach the template
    // folder.
    const QStringList& genericDocSuffixes()
    {
        static const QStringList s{QStringLiteral(".head.apka"), QStringLiteral(".css.apka"), QStringLiteral(".body.top.apka"),
                                   QStringLiteral(".body.extra.apka"), QStringLiteral(".body.bottom.apka")};
        return s;
    }

    // A table view uses the five document parts and three more for the table, eight in all.
    // WidokMaWzorzec goes through the same set.
    const QStringList& genericTableSuffixes()
    {
        static const QStringList s = genericDocSuffixes() + QStringList{QStringLiteral(".table.top.apka"), QStringLiteral(".table.row.apka"),
                                                                        QStringLiteral(".table.bottom.apka")};
        return s;
    }

    // Reads from the template folder alone and does not look at the stock files.
    // KopiujSzablonyApka has to run first for a view that has not been used yet.
    QString genericApka(const QString& view, const QString& suffix) { return LoadTextReplace(ApkaFolder() + view + suffix); }

    // The page is text the program hands on as UTF-8 (DrukujHTML writes it so); its declaration is
    // made here, whatever a template's head says, so that the bytes and the charset always agree.
    const QString genericCharset = QStringLiteral("<meta charset=\"utf-8\">");
    // Scripts of a template or a value never run in a view.
    const QString genericNoScripts = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'\">");

    // The character set and the script policy stand before the template's own head, so that they
    // apply ahead of anything the template declares. A part that is empty leaves an empty line,
    // which WypelnijSzablonHTML drops later.
    QString genericPage(const QStringList& bodyParts, const QString& view)
    {
        QStringList lines{QStringLiteral("<html>"), QStringLiteral("<head>"), genericCharset, genericNoScripts,
                          genericApka(view, QStringLiteral(".head.apka")), QStringLiteral("</head>"), QStringLiteral("<style>"),
                          genericApka(view, QStringLiteral(".css.apka")), QStringLiteral("</style>"), QStringLiteral("<body>")};
        lines << bodyParts << QStringLiteral("</body>") << QStringLiteral("</html>");
        return lines.join(genericCrlf);
    }

    // The stock file of a view's template: the program folder's "apka/<view>/" first, then the
    // copy the program carries inside itself; empty when neither has it.
    QString genericStockApka(const QString& view, const QString& suffix)
    {
        // The view name is used twice, as folder and as file: for view "X" the head is looked for
        // at "apka/X/X.head.apka".
        const QString inFolder = ProgramFolderCached() + QStringLiteral("apka/") + view + QLatin1Char('/') + view + suffix;
        if (QFileInfo::exists(inFolder))
            return inFolder;
        // A path beginning with ":/" is a Qt resource, which the Qt file classes read like a file
        // on disk.
        const QString builtIn = QStringLiteral(":/apka/") + view + QLatin1Char('/') + view + suffix;
        return QFileInfo::exists(builtIn) ? builtIn : QString();
    }

    // After the stock copy: a view with none of its template files would build an empty page.
    bool genericHasTemplate(const QString& view, const QStringList& suffixes)
    {
        return std::any_of(suffixes.begin(), suffixes.end(),
                           [&view](const QString& suffix) { return QFileInfo::exists(ApkaFolder() + view + suffix); });
    }

    // What a view without any template shows instead of an empty page.
    QString genericMissingPage(const QString& view)
    {
        // This page does not pass through WypelnijSzablonHTML, so the view name and the folder are
        // escaped here by hand.
        const QStringList lines{QStringLiteral("<html>"), QStringLiteral("<head>"), genericCharset, genericNoScripts, QStringLiteral("</head>"),
                                QStringLiteral("<body>"), QStringLiteral("<h3>Nie znalazłem pliku wzorca!</h3>"),
                                QStringLiteral("<p>Ta strona powstaje z plików ") + QString(view + QStringLiteral(".*.apka")).toHtmlEscaped() +
                                    QStringLiteral(" folderu wzorców ") + ApkaFolder().toHtmlEscaped() +
                                    QStringLiteral(", a żadnego z nich tam nie ma ani w folderze programu.</p>"),
                                QStringLiteral("<p>Przywróć pliki wzorca albo zainstaluj program ponownie.</p>"), QStringLiteral("</body>"),
                                QStringLiteral("</html>")};
        return lines.join(genericCrlf);
    }

    // A logo or paper file copied next to the page; its file name, or empty.
    QString genericCopyPicture(bool on, const QString& file, const QString& folder)
    {
        // Switched off, no path given and file not found all give the same empty name, so the
        // caller needs one test at most. The name comes back without its folder, because the page
        // refers to the picture as a neighbour.
        if (!on || file.isEmpty() || !QFileInfo::exists(file))
            return QString();
        const QString name = QFileInfo(file).fileName();
        QDir().mkpath(folder);
        CopyFileTo(file, WithTrailingBackslash(folder) + name);
        return name;
    }

    // Property values, each name set into fields (the lister clears what it lists into).
    void genericAddProperties(const TwoxSimpleObject& obj, TCustomWoxStrings& fields, quint16 flags)
    {
        // ListProperties clears the list it fills. Given the caller's fields directly, it would
        // wipe the names collected from the template, so it gets a list of its own that is then
        // merged name by name.
        TWoxStrings props;
        obj.ListProperties(props, flags, QString(), QString());
        for (int i = 0; i < props.Count(); ++i)
            fields.SetLine(props.Names(i), props.ValueFromIndex(i));
    }

    // Names whose values enter the page as markup: two program fields, which genericProgramFields
    // escapes itself, and the names that begin with "html" in any case. Whoever adds a name here
    // must make sure that the plain text inside its value is escaped beforehand.
    QStringList genericHtmlFieldNames(const TCustomWoxStrings& fields)
    {
        QStringList html{QStringLiteral("app.Użytkownik.Dane"), QStringLiteral("app.Stopka")};
        for (int i = 0; i < fields.Count(); ++i)
            if (fields.Names(i).startsWith(QLatin1String("html"), Qt::CaseInsensitive))
                html << fields.Names(i);
        return html;
    }

    // False for a field that is missing, empty, a single blank, "False" or "nie" in any case.
    // Everything else is true, also "0".
    bool genericFieldTrue(const TCustomWoxStrings& fields, const QString& name)
    {
        const int at = fields.IndexOfName(name);
        if (at < 0)
            return false;
        const QString v = fields.ValueFromIndex(at);
        return !v.isEmpty() && v != QLatin1String(" ") && v.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 &&
               v.compare(QLatin1String("nie"), Qt::CaseInsensitive) != 0;
    }

    // Each piece is escaped before the line-break tags are put between them, because the whole
    // goes into the page as markup. Escaping the finished text would show the tags as letters.
    QString genericEscapedParty(const TDane& firm)
    {
        QStringList address;
        for (const QString& line : AdresWLiniach(firm, 0).split(genericCrlf, Qt::SkipEmptyParts))
            address << line.toHtmlEscaped();
        return JoinValues(QStringLiteral(" "), {firm.Nazwa().toHtmlEscaped(), QStringLiteral("<BR>"), address.join(QStringLiteral("<BR>")),
                                                QStringLiteral("<BR>"), IdentyfikatoryDanych(firm, true, false).toHtmlEscaped()});
    }

    } // namespace

    void KopiujSzablonyApka(const QString& viewName, const QStringList& suffixes)
    {
        for (const QString& suffix : suffixes) {
            // The user's edited copy wins; the stock file only fills a gap.
            const QString stock = genericStockApka(viewName, suffix);
            const QString own = ApkaFolder() + viewName + suffix;
            // A copied file can carry over the read-only rights of its source, as Qt resources
            // have them. The owner gets the right to write, so that the template can be edited; a
            // file that was already there is not touched.
            if (!stock.isEmpty() && !QFileInfo::exists(own) && CopyFileTo(stock, own))
                QFile::setPermissions(own, QFile::permissions(own) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        }
    }

    // Only looks and copies nothing, so asking leaves the template folder as it is. A single part,
    // in that folder or among the stock files, is enough for a yes.
    bool WidokMaWzorzec(const QString& viewName)
    {
        for (const QString& suffix : genericTableSuffixes())
            if (QFileInfo::exists(ApkaFolder() + viewName + suffix) || !genericStockApka(viewName, suffix).isEmpty())
                return true;
        return false;
    }

    // Works in two passes: first the placeholders, then the conditions, line by line. With Rabat =
    // 5 the line "[If:Rabat]Rabat: [Rabat]%" becomes "Rabat: 5%"; with Rabat = "nie" the whole
    // line goes. Empty lines are dropped as well, so a missing part leaves no gap.
    QString WypelnijSzablonHTML(const QString& page, const TCustomWoxStrings& fields, const QStringList& htmlFields)
    {
        QString text = page;
        for (int i = 0; i < fields.Count(); ++i) {
            const QString name = fields.Names(i);
            if (name.isEmpty())
                continue;
            QString value = fields.ValueFromIndex(i);
            // A value that is not listed as markup is escaped, so a "<" in a customer's name is
            // shown and not read as the start of a tag. Names are compared without regard to case,
            // as in the replacement below.
            if (!htmlFields.contains(name, Qt::CaseInsensitive))
                value = value.toHtmlEscaped();
            text.replace(QLatin1Char('[') + name + QLatin1Char(']'), value, Qt::CaseInsensitive);
        }
        QStringList lines = text.split(genericCrlf);
        QStringList kept;
        for (QString line : lines) {
            // A mark counts only at the very start of a line and rules that line alone. Six
            // characters is the shortest mark that has a name, as in "[If:a]".
            if (line.size() >= 6 && line.left(4).compare(QLatin1String("[If:"), Qt::CaseInsensitive) == 0) {
                // The name begins at place 4, so the closing bracket must stand beyond it. A mark
                // with no bracket or with no name counts as false and takes its line away.
                const int close = line.indexOf(QLatin1Char(']'));
                const QString name = close > 4 ? line.mid(4, close - 4) : QString();
                if (close > 4 && genericFieldTrue(fields, name))
                    line.remove(0, close + 1);
                else
                    line.clear();
            }
            if (!line.isEmpty())
                kept << line;
        }
        return kept.join(genericCrlf);
    }

    namespace {

    // The names with "app." come from the program's services and options, not from the record. A
    // missing service gives an empty value, so its placeholder does not stay visible on the page.
    void genericProgramFields(TWoxCommonObject& obj, TCustomWoxStrings& fields)
    {
        TStoreServices& services = StoreServices();
        fields.SetLine(QStringLiteral("_GUID"), obj.sGUID());
        fields.SetLine(QStringLiteral("app.NazwaProgramu"), services.NazwaProgramu ? services.NazwaProgramu() : QString());
        fields.SetLine(QStringLiteral("app.WersjaProgramu"), services.WersjaProgramu ? services.WersjaProgramu() : QString());
        const auto* firm = dynamic_cast<const TDane*>(services.WlasnaFirma ? services.WlasnaFirma() : nullptr);
        fields.SetLine(QStringLiteral("app.Użytkownik.Dane"), firm ? genericEscapedParty(*firm) : QString());
        // The paper goes beside the page itself, the logos below go to the application's HTML
        // folder. Its field is set only when a picture was copied, whereas the logo fields are set
        // in any case.
        const QString paper = genericCopyPicture(OpcjaFlaga(205), OpcjaTekst(204), QFileInfo(obj.GetHtmlFileName()).path());
        if (!paper.isEmpty())
            fields.SetLine(QStringLiteral("app.Papier"), paper);
        const QString html = FolderHTMLAplikacji();
        fields.SetLine(QStringLiteral("app.PlikLogo"), genericCopyPicture(OpcjaFlaga(158), OpcjaTekst(187), html));
        fields.SetLine(QStringLiteral("app.GorneLogo"), genericCopyPicture(OpcjaFlaga(160), OpcjaTekst(189), html));
        fields.SetLine(QStringLiteral("app.DolneLogo"), genericCopyPicture(OpcjaFlaga(159), OpcjaTekst(188), html));
        QString footer = OpcjaTekst(214);
        // Needs both a text and its switch. The text is escaped before the span is put round it,
        // because app.Stopka enters the page as markup.
        if (!footer.isEmpty() && OpcjaFlaga(163)) {
            footer = footer.toHtmlEscaped();
            if (OpcjaFlaga(133))
                footer = QStringLiteral("<span class=C>") + footer + QStringLiteral("</span>");
        } else {
            footer.clear();
        }
        fields.SetLine(QStringLiteral("app.Stopka"), footer);
    }

    QString genericFillPage(TWoxCommonObject& obj, const QString& page, int count, bool withCount)
    {
        // The list that PolaSzablonu returns is owned here and freed at the end. The order
        // matters: property values go in first, program fields are set over them and the count
        // comes last, so a property of the same name cannot hide a program value.
        std::unique_ptr<TWoxStrings> fields(obj.PolaSzablonu(page));
        genericAddProperties(obj, *fields, 112);
        genericProgramFields(obj, *fields);
        // A document view passes false, so the field is not overwritten with a count of 0 that
        // would mean nothing there.
        if (withCount)
            fields->SetLine(QStringLiteral("IlePozycji"), QString::number(count));
        return WypelnijSzablonHTML(page, *fields, genericHtmlFieldNames(*fields));
    }

    } // namespace

    // Templates are copied before they are looked for: on the first use of a view the folder may
    // hold none of its parts. A disabled view gives an empty text, a view without templates gives
    // a page that explains what is missing.
    QString TWoxCommonObject::HTMLDokumentu(const QString& viewName, bool enabled)
    {
        if (!enabled)
            return QString();
        KopiujSzablonyApka(viewName, genericDocSuffixes());
        if (!genericHasTemplate(viewName, genericDocSuffixes()))
            return genericMissingPage(viewName);
        const QString page = genericPage({genericApka(viewName, QStringLiteral(".body.top.apka")), genericApka(viewName, QStringLiteral(".body.extra.apka")),
                                          genericApka(viewName, QStringLiteral(".body.bottom.apka"))},
                                         viewName);
        const QString result = genericFillPage(*this, page, 0, false);
        genericResetCursor();
        return result;
    }

    // Rows come from one of two sources. With a list, each item is asked for the fields of the row
    // template and the passed count is replaced by the list's. Without one, this record itself is
    // read count times, with CurItem telling which row is meant: a count of 3 gives rows for
    // CurItem 0, 1 and 2.
    QString TWoxCommonObject::HTMLTabeli(const QString& viewName, TwoxObjectList* items, bool withExtra, int count)
    {
        KopiujSzablonyApka(viewName, genericTableSuffixes());
        if (!genericHasTemplate(viewName, genericTableSuffixes()))
            return genericMissingPage(viewName);
        const QString rowTemplate = genericApka(viewName, QStringLiteral(".table.row.apka"));
        // The field names are taken from the row template once and serve every row, so a list item
        // is asked only for values that the template uses.
        std::unique_ptr<TWoxStrings> rowFields(PolaSzablonu(rowTemplate));
        QStringList rows;
        if (items) {
            count = items->Count();
            for (int i = 0; i < count; ++i) {
                T_WoxBaseObject* item = items->GetItem(i);
                TWoxStrings values;
                for (int f = 0; f < rowFields->Count(); ++f) {
                    const QString name = rowFields->Names(f);
                    // A null item still gives a row, filled with blanks, so the row numbers keep
                    // in step with the places in the list.
                    QString v = item ? item->PropValue(name, 608).toString() : QString();
                    values.SetLine(name, v.isEmpty() ? QStringLiteral(" ") : v);
                }
                QString row = rowTemplate;
                for (int f = 0; f < values.Count(); ++f) {
                    const QString name = values.Names(f);
                    const QString v = name.startsWith(QLatin1String("html"), Qt::CaseInsensitive) ? values.ValueFromIndex(f)
                                                                                                   : values.ValueFromIndex(f).toHtmlEscaped();
                    row.replace(QLatin1Char('[') + name + QLatin1Char(']'), v, Qt::CaseInsensitive);
                }
                // People count from 1, so the first item, with i = 0, gets the number 1.
                if (rowFields->Count() > 0)
                    row.replace(QStringLiteral("[#]"), QString::number(i + 1));
                rows << row;
            }
        } else {
            // CurItem is part of the record's state and the loop changes it, so its value is kept
            // here and put back after the last row.
            const int keep = CurItem;
            for (int i = 0; i < count; ++i) {
                CurItem = i;
                TWoxStrings values;
                // Listed again for every row, because the values may depend on the CurItem that
                // has just been set.
                genericAddProperties(*this, values, 608);
                QString row = rowTemplate;
                for (int f = 0; f < rowFields->Count(); ++f) {
                    const QString name = rowFields->Names(f);
                    const int at = values.IndexOfName(name);
                    QString v = at >= 0 ? values.ValueFromIndex(at) : QString();
                    if (v.isEmpty())
                        v = QStringLiteral(" ");
                    if (!name.startsWith(QLatin1String("html"), Qt::CaseInsensitive))
                        v = v.toHtmlEscaped();
                    row.replace(QLatin1Char('[') + name + QLatin1Char(']'), v, Qt::CaseInsensitive);
                }
                rows << row;
            }
            CurItem = keep;
        }
        // With no rows the top and bottom parts are left out too, so the page does not show an
        // empty frame.
        const QString table = count == 0 ? QString()
                                         : (QStringList{genericApka(viewName, QStringLiteral(".table.top.apka"))} + rows +
                                            QStringList{genericApka(viewName, QStringLiteral(".table.bottom.apka"))})
                                               .join(genericCrlf);
        const QString extra = withExtra ? genericApka(viewName, QStringLiteral(".body.extra.apka")) : QString();
        const QString page = genericPage({genericApka(viewName, QStringLiteral(".body.top.apka")), table, extra,
                                          genericApka(viewName, QStringLiteral(".body.bottom.apka"))},
                                         viewName);
        // The rows already carry their values; this pass fills the rest of the page. Conditions
        // inside rows are also settled here, and they are judged by the fields of the page, not by
        // those of the row.
        const QString result = genericFillPage(*this, page, count, true);
        genericResetCursor();
        return result;
    }

    // The view is named after the class without its leading T, so a class "TAbc" uses the files
    // "Abc.*.apka". Without an index there is no list and a count of 0, and the page comes out
    // without a table.
    QString TWoxCommonObject::HTMLPozycji()
    {
        TIndeks* ix = GetIndeks();
        QString view = ClassName();
        if (view.startsWith(QLatin1Char('T')))
            view.remove(0, 1);
        return HTMLTabeli(view, ix ? ix->_items1() : nullptr, false, 0);
    }

    // Three steps in a fixed order: the page is built, written to its file and only then handed to
    // the PokazDrukowanie hook by name. A failure on the way aborts, so the hook is not given a
    // file left from an earlier print.
    bool TWoxCommonObject::DrukujHTML(const QString& viewName, TwoxObjectList* items, bool withExtra, int count)
    {
        // No template, no page: the user is told which files are missing, not shown an empty print.
        if (!WidokMaWzorzec(viewName))
            MsgErrorAbortJoin({QStringLiteral("Nie znalazłem pliku wzorca!"), genericCrlf, QString(viewName + QStringLiteral(".*.apka")), genericCrlf,
                               ApkaFolder()});
        const QString html = HTMLTabeli(viewName, items, withExtra, count);
        const QString file = GetHtmlFileName();
        // The page declares UTF-8 (genericPage); a page that could not be written is not shown stale.
        QDir().mkpath(QFileInfo(file).path());
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit())
            MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać pliku"), file, genericCrlf, out.errorString()});
        if (!WspolneUslugi().PokazDrukowanie)
            FunkcjaNiedostepna(QStringLiteral("Drukowanie"));
        return WspolneUslugi().PokazDrukowanie(file);
    }

    // Bit 1 of flags puts the name before the value, 2 makes the value bold, 4 passes the result
    // through ToLabelHtml and 8 turns bars into line breaks. With bits 1 and 2 a field Numer
    // holding 7 becomes "Numer: 7" with just the 7 in bold, because the bold tags are added before
    // the name.
    QString TWoxCommonObject::HTMLWlasciwosci(const QString& layout, int flags)
    {
        QString text = layout;
        // Done before any value is put in, so that a bar inside a value stays a bar and only those
        // of the layout become breaks.
        if (flags & 8)
            text.replace(QLatin1Char('|'), QStringLiteral("<BR>"));
        std::unique_ptr<TWoxStrings> fields(PolaSzablonu(text));
        genericAddProperties(*this, *fields, 112);
        for (int i = 0; i < fields->Count(); ++i) {
            const QString name = fields->Names(i);
            QString value = fields->ValueFromIndex(i).trimmed();
            // Escaped before the bold tags are added; afterwards the tags themselves would be
            // turned into text. Names that begin with "html" are expected to hold markup already.
            if (!name.startsWith(QLatin1String("html"), Qt::CaseInsensitive))
                value = value.toHtmlEscaped();
            if (flags & 2)
                value = QStringLiteral("<B>") + value + QStringLiteral("</B>");
            if (flags & 1)
                value = name + QStringLiteral(": ") + value;
            text.replace(QLatin1Char('[') + name + QLatin1Char(']'), value, Qt::CaseInsensitive);
        }
        if (flags & 4)
            text = ToLabelHtml(text);
        return text;
    }

    namespace {

    // The panel settings are kept apart for each identity. Without the service the identity part
    // of the key is empty.
    QString genericPanelKey()
    {
        const QString identity = StoreServices().NazwaTozsamosci ? StoreServices().NazwaTozsamosci() : QString();
        return QStringLiteral("Software\\WOX\\Tożsamości\\") + identity + QStringLiteral("\\Prawy panel");
    }

    // Switches are stored as text: "1" and "true" in any case mean on. Everything else, an empty
    // text included, means off.
    bool genericRegTrue(const QString& text)
    {
        return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }

    } // namespace

    // The layout under "Inny format" wins, and the main key is read only when there is none. A
    // layout is stored on one line with bars in place of line breaks, which are restored here.
    QString TWoxCommonObject::GetUkladPrawegoPanelu()
    {
        QString layout = TwoxReg(genericPanelKey() + QStringLiteral("\\Inny format")).GetString(ClassName());
        if (layout.isEmpty())
            layout = TwoxReg(genericPanelKey()).GetString(ClassName());
        layout.replace(QLatin1Char('|'), genericCrlf);
        return layout;
    }

    // Without a stored layout the record's own description is shown. Otherwise the flags start at
    // 12 and the two switches of the class add 1 for names and 2 for bold, so both together give
    // 15.
    QString TWoxCommonObject::GetPrawyPanel()
    {
        const QString layout = GetUkladPrawegoPanelu();
        if (layout.isEmpty())
            return GetZnacznikText();
        TwoxReg reg(genericPanelKey());
        int flags = 8 + 4;
        if (genericRegTrue(reg.GetString(ClassName() + QStringLiteral("-nazwa"))))
            flags += 1;
        if (genericRegTrue(reg.GetString(ClassName() + QStringLiteral("-bold"))))
            flags += 2;
        return HTMLWlasciwosci(layout, flags);
    }

    // ---- TwoxGenericItem ----

    TwoxGenericItem::TwoxGenericItem(int mode, TwoxSimpleObject* owner) : TWoxCommonObject(mode, owner) { ++zyweGeneryczne; }

    TwoxGenericItem::~TwoxGenericItem() { --zyweGeneryczne; }

    qint64 TwoxGenericItem::LiczbaZywych() { return zyweGeneryczne; }

    // The common way of all setters. obecna is the value before the write; an equal one returns
    // early and leaves the record unmodified. In a store of length 8, writing 5 at index 10 raises
    // the length to 11 and holds one new entry, while writing 0 there changes nothing.
    template <class T>
    void TwoxGenericItem::ustaw(Magazyn m, int index, const T& value, const T& obecna)
    {
        if (index < 0)
            return;
        if (index >= dlugosci_[m]) {
            if (genericIsDefault(value))
                return;
            // A store of 256 or more cannot be written: refuse here, not when saving fails.
            if (index > MaxIndeks)
                throw Exception(QStringLiteral("Indeks pola %1 poza zakresem 0-%2 w obiekcie %3.")
                                    .arg(index)
                                    .arg(MaxIndeks)
                                    .arg(ClassName()));
            // The length is one byte, here and in the stream, so it cannot pass 255; that is why
            // the index is checked first. It is raised before the value is written, which keeps
            // the rule that no held value lies beyond its store's length.
            dlugosci_[m] = quint8(index + 1);
        }
        if (obecna == value)
            return;
        // Numbers of every type are held as 64 raw bits: an amount by its units, a date by its bit
        // pattern. An integer goes through quint32 first, so -1 is held as 0xFFFFFFFF and is not
        // stretched over all 64 bits. Saving and loading use the same conversions, so a change
        // here has to be made there too.
        if constexpr (std::is_same_v<T, QString>)
            zapiszTekst(m, index, value);
        else if constexpr (std::is_same_v<T, Currency>)
            zapiszLiczbe(m, index, quint64(value.units()));
        else if constexpr (std::is_same_v<T, TDateTime>)
            zapiszLiczbe(m, index, std::bit_cast<quint64>(value));
        else if constexpr (std::is_same_v<T, qint32>)
            zapiszLiczbe(m, index, quint64(quint32(value)));
        else
            zapiszLiczbe(m, index, quint64(value));
        SetModified(true);
    }

    namespace {

    // Room for one more value and no spare: most records never grow again after they are built.
    template <class Pole> typename std::vector<Pole>::iterator zrobMiejsce(std::vector<Pole>& pola, typename std::vector<Pole>::iterator it)
    {
        // While there is spare room, the iterator stays good for the coming insert. Only a full
        // vector is rebuilt, with room for exactly one more; a plain insert would usually reserve
        // far more.
        if (pola.size() < pola.capacity())
            return it;
        // The place is kept as a number, because the iterator points into the old storage, which
        // is given up with the swap. Place 3 of the old vector is place 3 of the new one.
        const auto pozycja = it - pola.begin();
        std::vector<Pole> wieksze;
        wieksze.reserve(pola.size() + 1);
        std::move(pola.begin(), pola.end(), std::back_inserter(wieksze));
        pola.swap(wieksze);
        return pola.begin() + pozycja;
    }

    } // namespace

    // Finds the place of the key by binary search, then removes, overwrites or inserts. An empty
    // text is not held at all, and an insert goes exactly where the search ended, so the vector
    // stays sorted. Neither the length nor the modified mark is touched here; that is the caller's
    // part.
    void TwoxGenericItem::zapiszTekst(Magazyn m, int index, const QString& value)
    {
        const quint16 k = klucz(m, index);
        auto it = std::lower_bound(teksty_.begin(), teksty_.end(), k, [](const PoleTekstowe& p, quint16 x) { return p.klucz < x; });
        const bool jest = it != teksty_.end() && it->klucz == k;
        if (value.isEmpty()) {
            if (jest)
                teksty_.erase(it);
        } else if (jest) {
            it->wartosc = value;
        } else {
            // The returned iterator must replace the old one, which is no longer usable if the
            // vector was rebuilt.
            it = zrobMiejsce(teksty_, it);
            teksty_.insert(it, PoleTekstowe {k, value});
        }
    }

    // Works like zapiszTekst, with zero bits in the part of the empty text: a zero is removed or
    // not stored, and a number that is not held reads as 0.
    void TwoxGenericItem::zapiszLiczbe(Magazyn m, int index, quint64 bity)
    {
        const quint16 k = klucz(m, index);
        auto it = std::lower_bound(liczby_.begin(), liczby_.end(), k, [](const PoleLiczbowe& p, quint16 x) { return p.klucz < x; });
        const bool jest = it != liczby_.end() && it->klucz == k;
        if (bity == 0) {
            if (jest)
                liczby_.erase(it);
        } else if (jest) {
            it->bity = bity;
        } else {
            it = zrobMiejsce(liczby_, it);
            liczby_.insert(it, PoleLiczbowe {k, bity});
        }
    }

    // Sets a new length and drops the held values beyond it, so the two cannot disagree. A key has
    // the store in its high byte and the index in the low one: for store 2 cut to length 5, the
    // keys from 0x0205 up to, but not including, 0x0300 go. The vector must be sorted for both
    // searches.
    void TwoxGenericItem::przytnij(Magazyn m, int dlugosc)
    {
        dlugosci_[m] = quint8(dlugosc);
        const quint16 od = klucz(m, dlugosc), 
                      doKlucza = quint16((unsigned(m) + 1) << 8);
        const auto usun = [&](auto& pola) {
            using Pole = typename std::decay_t<decltype(pola)>::value_type;
            const auto a = std::lower_bound(pola.begin(), pola.end(), od, [](const Pole& p, quint16 x) { return p.klucz < x; });
            const auto b = std::lower_bound(a, pola.end(), doKlucza, [](const Pole& p, quint16 x) { return p.klucz < x; });
            pola.erase(a, b);
        };
        // Plain and wide texts share one vector and all numbers the other, so just one of them has
        // to be searched.
        if (m == mStr || m == mWide)
            usun(teksty_);
        else
            usun(liczby_);
    }

    // Calls f once for each index of the store, in order, with an empty text where nothing is
    // held. A reader relies on this: the stream must have as many values as the length says. With
    // length 4 and texts at 0 and 2, f gets a text, an empty one, a text and an empty one. One
    // search finds the start, and the iterator then moves along.
    template <class F>
    void TwoxGenericItem::kazdyTekst(Magazyn m, F&& f) const
    {
        const quint16 od = klucz(m, 0);
        auto it = std::lower_bound(teksty_.begin(), teksty_.end(), od, [](const PoleTekstowe& p, quint16 x) { return p.klucz < x; });
        static const QString pusty;
        for (int i = 0; i < dlugosci_[m]; ++i) {
            if (it != teksty_.end() && it->klucz == klucz(m, i)) {
                f(it->wartosc);
                ++it;
            } else {
                f(pusty);
            }
        }
    }

    // The same walk as kazdyTekst over the numbers, with 0 for each index that is not held. The
    // bits are passed raw, and f converts them to their type.
    template <class F>
    void TwoxGenericItem::kazdaLiczba(Magazyn m, F&& f) const
    {
        const quint16 od = klucz(m, 0);
        auto it = std::lower_bound(liczby_.begin(), liczby_.end(), od, [](const PoleLiczbowe& p, quint16 x) { return p.klucz < x; });
        for (int i = 0; i < dlugosci_[m]; ++i) {
            if (it != liczby_.end() && it->klucz == klucz(m, i)) {
                f(it->bity);
                ++it;
            } else {
                f(quint64(0));
            }
        }
    }

    namespace {

    // A text field of blanks alone stores nothing: a typed or pasted blank is no value (an
    // optional code of one blank would go into an e-invoice), whichever window wrote it.
    QString genericTekstDoZapisu(const QString& value)
    {
        // The test for emptiness has to come first, since front() and back() need at least one
        // character. A text with no blank at either end cannot consist of blanks alone and is
        // returned without a trimmed copy.
        if (value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace()))
            return value;
        // Only a text made wholly of blanks becomes empty. Blanks around real content are kept, so
        // " a " is stored as it is.
        return value.trimmed().isEmpty() ? QString() : value;
    }

    } // namespace

    void TwoxGenericItem::SetString(int index, const QString& value)
    {
        ustaw(mStr, index, genericTekstDoZapisu(value), GetString(index));
    }

    // Reads several amounts in one walk. The iterator only moves forward, so the indexes must be
    // given in rising order, with repeats allowed: asked for 5 and then 2, it would answer 0 for
    // the 2. An index beyond the length, or one that is not held, gives 0.
    void TwoxGenericItem::GetCurrencies(const quint8* indexes, int count, Currency* values) const
    {
        const int dlugosc = dlugosci_[mCurr];
        auto it = std::lower_bound(liczby_.begin(), liczby_.end(), klucz(mCurr, 0),
                                   [](const PoleLiczbowe& p, quint16 x) { return p.klucz < x; });
        for (int i = 0; i < count; ++i) {
            quint64 bity = 0;
            if (indexes[i] < dlugosc) {
                const quint16 k = klucz(mCurr, indexes[i]);
                while (it != liczby_.end() && it->klucz < k)
                    ++it;
                if (it != liczby_.end() && it->klucz == k)
                    bity = it->bity;
            }
            values[i] = Currency::fromUnits(qint64(bity));
        }
    }

    // The keys carry store and index together and must rise, because the walk does not go back.
    // The answers are raw bits, which the caller has to turn back as ustaw packed them: an integer
    // -1 comes out as 0xFFFFFFFF.
    void TwoxGenericItem::GetLiczby(const quint16* klucze, int count, quint64* bity) const
    {
        // Two enumerations number the same stores. If they drifted apart, a key would quietly read
        // another store, so the build stops instead.
        static_assert(int(lFlaga1) == int(mB1) && int(lFlaga2) == int(mB2) && int(lInteger) == int(mInt) &&
                      int(lCurrency) == int(mCurr) && int(lData) == int(mDat));
        // A record holds a handful of numbers: one walk over them serves every key. A held value
        // always lies within its store's length (setters extend it, loads and trims drop what is
        // beyond), so the lengths, apart in the record, need not be read.
        auto it = liczby_.begin();
        const auto koniec = liczby_.end();
        for (int i = 0; i < count; ++i) {
            const quint16 k = klucze[i];
            while (it != koniec && it->klucz < k)
                ++it;
            bity[i] = it != koniec && it->klucz == k ? it->bity : 0;
        }
    }

    void TwoxGenericItem::SetInteger(int index, qint32 value) { ustaw(mInt, index, value, GetInteger(index)); }
    // A flag is written as 0 or 1, but a loaded byte is held as it was read. A loaded 255
    // therefore differs from 1, and setting true rewrites it and marks the record as modified.
    void TwoxGenericItem::SetBoolean1(int index, bool value)
    {
        ustaw(mB1, index, quint8(value ? 1 : 0), quint8(liczba(mB1, index)));
    }
    void TwoxGenericItem::SetBoolean2(int index, bool value)
    {
        ustaw(mB2, index, quint8(value ? 1 : 0), quint8(liczba(mB2, index)));
    }
    void TwoxGenericItem::SetCurrency(int index, Currency value) { ustaw(mCurr, index, value, GetCurrency(index)); }
    void TwoxGenericItem::SetDateTime(int index, TDateTime value) { ustaw(mDat, index, value, GetDateTime(index)); }
    void TwoxGenericItem::SetWideString(int index, const QString& value)
    {
        ustaw(mWide, index, genericTekstDoZapisu(value), GetWideString(index));
    }

    // Short texts go in plain and long ones packed behind the prefix, both into the same string
    // field. GetTekstSkompresowany tells them apart by that prefix alone.
    void TwoxGenericItem::SetTekstSkompresowany(int index, const QString& value)
    {
        if (value.size() <= genericPlainTextMax) {
            SetString(index, value);
            return;
        }
        SetString(index, PrefiksTekstuSkompresowanego() + TwoxCompress::CompressText(value));
    }

    // A text without the prefix is returned as it is stored. Reading a packed one changes the
    // record's counters: one more text unpacked, and the characters gained. 400 stored characters
    // that unpack to 1500 add 1100.
    QString TwoxGenericItem::GetTekstSkompresowany(int index)
    {
        const QString stored = GetString(index);
        const QString& prefix = PrefiksTekstuSkompresowanego();
        if (stored.size() < prefix.size() || !stored.startsWith(prefix))
            return stored;
        const QString text = TwoxCompress::DecompressText(stored.mid(prefix.size()));
        ++rozwiniete_;
        przyrost_ += int(text.size() - stored.size());
        return text;
    }

    // The body begins with a head of 20 bytes: 12 of signature, seven lengths and a zero.
    // LoadFromStream reads it in one piece and finds each length by its place, from byte 12 to 18,
    // so the order in the loop must not change. Of the wide texts just the length goes here;
    // SaveExtra writes the texts.
    void TwoxGenericItem::SaveToStream(TwoxStream& stream) const
    {
        TWoxCommonObject::SaveToStream(stream);
        stream.WriteBuffer(genericSignature, 12);
        for (Magazyn m : {mB1, mB2, mStr, mDat, mInt, mCurr, mWide})
            stream.WriteByte(dlugosci_[m]);
        stream.WriteByte(0);
        // The values follow in another order than their lengths: dates have the fourth length but
        // are written last. The typed branch of LoadFromStream reads in this same order.
        kazdyTekst(mStr, [&](const QString& s) { stream.WriteString(s); });
        kazdaLiczba(mB1, [&](quint64 b) { stream.WriteByte(quint8(b)); });
        kazdaLiczba(mB2, [&](quint64 b) { stream.WriteByte(quint8(b)); });
        kazdaLiczba(mInt, [&](quint64 v) { stream.WriteInteger(qint32(quint32(v))); });
        kazdaLiczba(mCurr, [&](quint64 v) { stream.WriteCurrency(Currency::fromUnits(qint64(v))); });
        kazdaLiczba(mDat, [&](quint64 v) { stream.WriteDateTime(std::bit_cast<TDateTime>(v)); });
    }

    namespace {

    // A load gathers the held values here and gives the record exactly their room.
    template <class Pole> std::vector<Pole>& zbiorPol()
    {
        // One buffer per thread and field type. clear() keeps its capacity, so loading many
        // records does not build it up anew each time. Two loads in one thread must not use it at
        // once, which is why the base part is loaded before the buffer is taken.
        thread_local std::vector<Pole> zbior;
        zbior.clear();
        return zbior;
    }

    template <class Pole> void przejmijPola(std::vector<Pole>& cel, std::vector<Pole>& zbior)
    {
        // The record gets a vector with room for exactly what it holds, while the buffer keeps its
        // larger storage for the next load.
        std::vector<Pole> dokladne;
        dokladne.reserve(zbior.size());
        std::move(zbior.begin(), zbior.end(), std::back_inserter(dokladne));
        cel.swap(dokladne);
        zbior.clear();
    }

    } // namespace

    // Reads three kinds of body: the current one, known by its signature, and two older ones.
    // Values are gathered in buffers and handed to the record at the end, sorted. The lengths are
    // changed along the way, which is why a failure needs the trimming in the catch.
    void TwoxGenericItem::LoadFromStream(TwoxStream& stream)
    {
        TWoxCommonObject::LoadFromStream(stream);
        const qint64 start = stream.Position();
        char head[20] = {};
        bool typed = false;
        // With fewer than 20 bytes left there cannot be a full head, so nothing is read ahead and
        // the body is taken for an older one.
        if (stream.Size() - start >= 20) {
            stream.ReadBuffer(head, 20);
            typed = std::memcmp(head, genericSignature, 12) == 0;
        }
        auto& liczby = zbiorPol<PoleLiczbowe>();
        auto& teksty = zbiorPol<PoleTekstowe>();
        // The wide strings' values come with the extra part; until then those within the new
        // length stay.
        for (const PoleTekstowe& p : teksty_)
            if (p.klucz >= klucz(mWide, 0))
                teksty.push_back(p);
        // Each value is read even when it is empty, because the stream has to move past it; only
        // the filled ones are kept. The index comes from the loop, so gaps keep the later values
        // in their places.
        const auto czytajTeksty = [&](int od, int ile, const auto& czytaj) {
            for (int i = od; i < ile; ++i)
                if (QString s = czytaj(); !s.isEmpty())
                    teksty.push_back(PoleTekstowe {klucz(mStr, i), std::move(s)});
        };
        const auto czytajLiczby = [&](Magazyn m, int ile, const auto& czytaj) {
            // Set before the values are read, so that after a failure the trimming works with the
            // length of the store that was being read.
            dlugosci_[m] = quint8(ile);
            for (int i = 0; i < ile; ++i)
                if (const quint64 bity = czytaj(); bity != 0)
                    liczby.push_back(PoleLiczbowe {klucz(m, i), bity});
        };
        const auto czytajString = [&] { return stream.ReadString(); };
        const auto czytajBajt = [&] { return quint64(stream.ReadByte()); };
        const auto czytajInteger = [&] { return quint64(quint32(stream.ReadInteger())); };
        const auto czytajKwote = [&] { return quint64(stream.ReadCurrency().units()); };
        const auto czytajDate = [&] { return std::bit_cast<quint64>(stream.ReadDateTime()); };
        try {
        if (typed) {
            // The cast to quint8 matters where char is signed: a length of 200 would otherwise
            // become negative.
            dlugosci_[mStr] = quint8(head[14]);
            czytajTeksty(0, dlugosci_[mStr], czytajString);
            // The order of these calls is that of the values in the stream, not that of the
            // lengths in the head.
            czytajLiczby(mB1, quint8(head[12]), czytajBajt);
            czytajLiczby(mB2, quint8(head[13]), czytajBajt);
            czytajLiczby(mInt, quint8(head[16]), czytajInteger);
            czytajLiczby(mCurr, quint8(head[17]), czytajKwote);
            czytajLiczby(mDat, quint8(head[15]), czytajDate);
            dlugosci_[mWide] = quint8(head[18]);
        } else {
            // The two older bodies: eleven strings, or twenty-one behind a mark.
            stream.Seek(start);
            // Drops the wide texts carried over above: the older bodies have none, and the wide
            // length is set to 0 below.
            teksty.clear();
            // Read raw, because it may be the mark and not a text. If it is a text, it is decoded
            // and becomes string 0, and the other ten are read from index 1.
            const QByteArray first = stream.ReadRawString();
            if (first == genericLongMark) {
                dlugosci_[mStr] = 21;
                czytajTeksty(0, 21, czytajString);
            } else {
                dlugosci_[mStr] = 11;
                czytajTeksty(0, 1, [&] { return platform::decode(first, platform::CodePage::Windows1250); });
                czytajTeksty(1, 11, czytajString);
            }
            // The older bodies state no lengths, so the counts are fixed. Their order also differs
            // from the current body: the second flags and the amounts come before the first flags.
            czytajLiczby(mInt, 8, czytajInteger);
            czytajLiczby(mB2, 12, czytajBajt);
            czytajLiczby(mCurr, 11, czytajKwote);
            czytajLiczby(mB1, 11, czytajBajt);
            czytajLiczby(mDat, 11, czytajDate);
            dlugosci_[mWide] = 0;
        }
    } catch (...) {
        // A body cut short: no value is left held beyond the lengths read so far.
        for (int m = 0; m < mIle; ++m)
            przytnij(Magazyn(m), dlugosci_[m]);
        // Passed on, so the caller learns that the record is incomplete; the lines above only
        // bring the held values back in line with the lengths.
        throw;
    }
    // The stores were gathered in the order of the stream, while every search in the record needs
    // the order of keys.
    const auto poKluczu = [](const auto& x, const auto& y) { return x.klucz < y.klucz; };
    std::stable_sort(liczby.begin(), liczby.end(), poKluczu);
    std::stable_sort(teksty.begin(), teksty.end(), poKluczu);
    przejmijPola(liczby_, liczby);
    przejmijPola(teksty_, teksty);
    // The wide texts kept from before the load may reach beyond the new length. They are cut only
    // now, because przytnij searches the record's own vectors and needs them sorted.
    przytnij(mWide, dlugosci_[mWide]);
}

// The number of wide texts is not written here. LoadExtra takes it from the length that came with
// the main body, so the body has to be loaded before the extra part.
void TwoxGenericItem::SaveExtra(TwoxStream& stream) const
{
    TWoxCommonObject::SaveExtra(stream);
    kazdyTekst(mWide, [&](const QString& w) { stream.WriteCompressedWideString(w); });
}

void TwoxGenericItem::LoadExtra(TwoxStream& stream)
{
    TWoxCommonObject::LoadExtra(stream);
    for (int i = 0; i < dlugosci_[mWide]; ++i) {
        bool compressed = false;
        int saved = 0;
        QString w;
        stream.ReadCompressedWideString(compressed, saved, w);
        // Written directly and not through SetWideString, so loading neither marks the record as
        // modified nor changes a text of blanks. An empty value removes a text left over from
        // before the load.
        zapiszTekst(mWide, i, w);
        // The same counters as in GetTekstSkompresowany: one more text unpacked, and the growth
        // that the stream reports.
        if (compressed) {
            ++rozwiniete_;
            przyrost_ += saved;
        }
    }
}

// Values go through the setters, so equal ones are passed over and blanks are treated as in any
// other write. Only indexes within the source's lengths are visited. The lock is held over the
// whole copy and released on both ways out.
void TwoxGenericItem::CopyDaneFrom(TWoxBaseObject* source)
{
    Lock();
    try {
        TWoxCommonObject::CopyDaneFrom(source);
        if (auto* g = dynamic_cast<TwoxGenericItem*>(source); g && g != this) {
            // Raises a length and does not lower one. The setters cannot do this, since they
            // ignore default values beyond the length. The five numbers equal the fixed counts of
            // the older bodies in LoadFromStream.
            const auto pad = [this](Magazyn m, int n) {
                if (dlugosci_[m] < n)
                    dlugosci_[m] = quint8(n);
            };
            pad(mB1, 11);
            pad(mB2, 12);
            pad(mInt, 8);
            pad(mCurr, 11);
            pad(mDat, 11);
            for (int i = 0; i < g->IleStringow(); ++i)
                SetString(i, g->GetString(i));
            for (int i = 0; i < g->IleIntegerow(); ++i)
                SetInteger(i, g->GetInteger(i));
            for (int i = 0; i < g->IleCurrency(); ++i)
                SetCurrency(i, g->GetCurrency(i));
            for (int i = 0; i < g->IleBoolean1(); ++i)
                SetBoolean1(i, g->GetBoolean1(i));
            for (int i = 0; i < g->IleBoolean2(); ++i)
                SetBoolean2(i, g->GetBoolean2(i));
            for (int i = 0; i < g->IleDat(); ++i)
                SetDateTime(i, g->GetDateTime(i));
        }
    } catch (...) {
        // Some fields may already have been copied when the exception came, so the record counts
        // as modified. The lock has to be released before the exception goes on.
        SetModified(true);
        Unlock();
        throw;
    }
    SetModified(true);
    Unlock();
}

// The base call empties the text first, so nothing from the caller stays in it. A line break
// between the fields keeps the last word of one from running into the first word of the next.
void TwoxGenericItem::DodajTekstyWyszukiwania(QString& text)
{
    TWoxCommonObject::DodajTekstyWyszukiwania(text);
    const auto add = [&](const QString& s) {
        if (s.isEmpty())
            return;
        if (!text.isEmpty())
            text += genericCrlf;
        text += s;
    };
    // Texts beyond a store's length are never held, so the held ones are the ones to add.
    for (const PoleTekstowe& p : teksty_) {
        // Keys of wide texts lie above those of plain ones, so one comparison tells them apart. A
        // wide text goes through Windows-1250 and back, so a character that page lacks is not
        // added in its own form.
        if (p.klucz < klucz(mWide, 0))
            add(p.wartosc);
        else
            add(platform::decode(platform::encode(p.wartosc, platform::CodePage::Windows1250), platform::CodePage::Windows1250));
    }
}

// An empty query matches every record. Otherwise the query must lie as a whole inside one field,
// without regard to case; text that runs from one field into another is not found.
bool TwoxGenericItem::ZawieraTekst(const QString& query)
{
    if (query.isEmpty() || TWoxCommonObject::ZawieraTekst(query))
        return true;
    for (const PoleTekstowe& p : teksty_)
        if (p.wartosc.contains(query, Qt::CaseInsensitive))
            return true;
    return false;
}

// ---- Property thunks ----

namespace woxgeneric {
// These pairs link the property table with the typed accessors. The field is chosen by p.Index, so
// one pair serves every property of its store. The conversions are those of QVariant: a text that
// is no number reaches an integer field as 0.
QVariant getString(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetString(p.Index); }
void setString(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetString(p.Index, v.toString()); }
// Constness is cast away because the getter counts the texts it unpacks; the stored field itself
// does not change.
QVariant getTekstSkompresowany(const TObject& o, const TPropInfo& p)
{
    return const_cast<TwoxGenericItem&>(asGeneric(o)).GetTekstSkompresowany(p.Index);
}
void setTekstSkompresowany(TObject& o, const TPropInfo& p, const QVariant& v)
{
    asGeneric(o).SetTekstSkompresowany(p.Index, v.toString());
}
QVariant getInteger(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetInteger(p.Index); }
void setInteger(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetInteger(p.Index, v.toInt()); }
QVariant getBoolean1(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetBoolean1(p.Index); }
void setBoolean1(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetBoolean1(p.Index, v.toBool()); }
QVariant getBoolean2(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetBoolean2(p.Index); }
void setBoolean2(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetBoolean2(p.Index, v.toBool()); }
// Currency is a custom type, so it has to be wrapped with fromValue() and taken out with value().
// A variant that cannot be converted to it gives a default-built amount.
QVariant getCurrency(const TObject& o, const TPropInfo& p) { return QVariant::fromValue(asGeneric(o).GetCurrency(p.Index)); }
void setCurrency(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetCurrency(p.Index, v.value<Currency>()); }
// A date travels as its plain double, which is also how porownanieWartosc reads a property of the
// DateTime kind.
QVariant getDateTime(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetDateTime(p.Index); }
void setDateTime(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetDateTime(p.Index, v.toDouble()); }
QVariant getWideString(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetWideString(p.Index); }
void setWideString(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetWideString(p.Index, v.toString()); }
} // namespace woxgeneric
