/*
 * Lists the versions of objects kept in one store file and rebuilds the file from its current
 * ones. The helper functions work on a finished analysis (TBazaX1Info) and go back to the file
 * only to read single markers and objects. The rebuild runs in a fixed order: Analizuj loads the
 * objects, Zapisz moves them into a new file and analyses that one, PytanieOK compares both
 * results, then Zastap or Odrzuc ends it. Zapisz empties the first analysis of its objects, so
 * each further Zapisz needs a new Analizuj before it.
 */
#include "admin/woxAdministratorX1_AnalizaPlikuBazy.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "mail/woxChilkat.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

WOX_DEFINE_CLASS(TZnacznikInfo)

namespace {

const QString anCrlf = QStringLiteral("\r\n");
const QString anTab = QStringLiteral("\t");

QString anLiczba(qint64 n, const char* one, const char* few, const char* many)
{
    return PluralText64(n, QString::fromUtf8(one), QString::fromUtf8(few), QString::fromUtf8(many));
}

// Reads one stored version and gives its index as tab-separated text. A failed read or an
// exception from the index becomes the text of the line, so one damaged version does not end the
// listing. An object without an index gives an empty text. The object lives only for this call.
QString anObiektTekst(const QString& fileName, const TZnacznik& m)
{
    QString error;
    std::unique_ptr<T_WoxBaseObject> obj(OdczytajObiektZPliku(fileName, m.Position, m.Length, &error, 6));
    if (!obj)
        return error.isEmpty() ? QStringLiteral("Nie udało się odczytać obiektu.") : error;
    auto* common = dynamic_cast<TWoxBaseObject*>(obj.get());
    if (!common)
        return QString();
    try {
        TIndeks* ix = common->GetIndeks();
        if (!ix)
            return QString();
        return JoinValues(anTab, {WoxValue::Date(ix->Data), ix->Numer, ix->Tytul, ix->Kwota});
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

TZnacznikInfo::TZnacznikInfo(int mode, TwoxSimpleObject* owner) : TWoxBaseObject(mode, owner) {}

TZnacznikInfo* TZnacznikInfo::CreateZ(int mode, const TZnacznik& marker, TwoxSimpleObject* owner)
{
    auto* z = new TZnacznikInfo(mode, owner);
    z->Z = marker;
    return z;
}

// Position and length are left out on purpose of the comparison: a marker with the same identity
// still matches when it lies at another offset.
bool TZnacznikInfo::Zgodny(const TZnacznik& m) const
{
    return Z.GuidString() == m.GuidString() && Z.ClassId == m.ClassId && Z.Ver == m.Ver && Z.Stamp == m.Stamp;
}

// Bit 32 is set whatever the boxes say. Objects with verify give 32 + 2 + 1 = 35, and all four
// boxes give 47. TOdbudowaX1::Analizuj puts the same bits together by hand.
int FlagiAnalizyX1(bool objects, bool verify, bool deleted, bool allVersions)
{
    return 32 | (verify ? 2 : 0) | (objects ? 1 : 0) | (deleted ? 8 : 0) | (allVersions ? 4 : 0);
}

TZnacznikArray WszystkieWersje(const TBazaX1Info& info)
{
    TZnacznikArray all = info.Znaczniki;
    all += info.ZnacznikiZbedne;
    // Both lists are joined on a copy, so the analysis keeps its own order. The stable sort leaves
    // a current marker ahead of a redundant one if their positions are equal.
    std::stable_sort(all.begin(), all.end(), [](const TZnacznik& a, const TZnacznik& b) { return a.Position < b.Position; });
    return all;
}

TZnacznikArray ZnacznikiWgFiltra(const TZnacznikArray& markers, const QString& filter)
{
    if (filter.isEmpty())
        return markers;
    TZnacznikArray out;
    for (const TZnacznik& m : markers)
        if (m.GuidString().contains(filter, Qt::CaseSensitive))
            out.append(m);
    return out;
}

QString CzasMiedzyZnacznikami(TDateTime span)
{
    // A TDateTime counts days, hence 86400000 ms for 1.0. Rounding to whole milliseconds first
    // keeps a floating-point error from cutting a full second off in the divisions below. The sign
    // is dropped and the part under a second is cut. A span of 1.5 gives 129600 s: 1 day, then
    // 43200 s left, so 12 hours, 0 minutes and 0 seconds.
    qint64 ms = std::llround(std::fabs(span) * 86400000.0);
    qint64 s = ms / 1000;
    const qint64 days = s / 86400;
    s %= 86400;
    const qint64 hours = s / 3600;
    s %= 3600;
    const qint64 minutes = s / 60;
    s %= 60;
    QStringList parts;
    if (days > 0)
        parts << anLiczba(days, "dzień", "dni", "dni");
    parts << anLiczba(hours, "godzina", "godziny", "godzin") << anLiczba(minutes, "minuta", "minuty", "minut")
          << anLiczba(s, "sekunda", "sekundy", "sekund");
    return parts.join(QStringLiteral(", "));
}

QStringList WystapieniaGUID(const QString& fileName, const TZnacznikArray& markers, const QString& guid)
{
    QStringList lines;
    int count = 0;
    // Points into the caller's array, which stays unchanged during the loop. It holds the last
    // marker with this GUID, so markers of other objects in between do not affect the separator.
    const TZnacznik* previous = nullptr;
    for (const TZnacznik& m : markers) {
        if (m.GuidString() != guid)
            continue;
        if (previous) {
            const qint64 ms = std::llround(std::fabs(m.Stamp - previous->Stamp) * 86400000.0);
            const int changes = m.Ver - previous->Ver;
            // With an equal version, a gap of 800 ms gives no separator and one of 1500 ms does. A
            // step from version 3 to 4 gives one at any gap. The difference follows file order, so
            // it is negative where an older version lies later in the file.
            if (ms > 1000 || changes != 0)
                lines << QStringLiteral("----------  ") + CzasMiedzyZnacznikami(m.Stamp - previous->Stamp) +
                             QStringLiteral(" ---- ") +
                             PluralText(changes, QStringLiteral("zmiana"), QStringLiteral("zmiany"), QStringLiteral("zmian")) +
                             QStringLiteral(" ----------");
        }
        lines << ZnacznikJakoTekst(m, anTab) + anTab + anObiektTekst(fileName, m);
        ++count;
        previous = &m;
    }
    // The heading is put in front last because the count is known only now. The prepends run
    // backwards: the finished text starts with the GUID, then the count, a blank line and the
    // column names. A GUID with no match still gets these four lines.
    lines.prepend(NaglowekZnacznikow(anTab));
    lines.prepend(QStringLiteral(" "));
    lines.prepend(PluralText(count, QStringLiteral("wystąpienie"), QStringLiteral("wystąpienia"), QStringLiteral("wystąpień")));
    lines.prepend(guid);
    return lines;
}

T_WoxBaseObject* ObiektZnacznikaZPliku(const QString& fileName, const TBazaX1Info& info, const TZnacznik& marker)
{
    // The marker must belong to this analysis, redundant versions included, before its offset is
    // used on the file.
    const TZnacznikArray all = WszystkieWersje(info);
    const bool known = std::any_of(all.begin(), all.end(), [&](const TZnacznik& m) {
        return m.GuidString() == marker.GuidString() && m.ClassId == marker.ClassId && m.Ver == marker.Ver &&
               m.Stamp == marker.Stamp;
    });
    if (!known)
        throw Exception(QStringLiteral("Nie znalazłem znacznika tego obiektu!"));
    // The marker is read again from the file, which may have changed since the analysis. A
    // different GUID at that offset means the position no longer belongs to this object.
    TZnacznik inFile;
    QString errors;
    if (!CzytajZnacznikZPliku(fileName, marker.Position, inFile, &errors))
        throw Exception(QStringLiteral("Nie udało się wczytać znacznika!"));
    if (inFile.GuidString() != marker.GuidString())
        throw Exception(QStringLiteral("Znacznik dotyczy innego obiektu!"));
    // The class id comes from the marker just read, not from the caller's copy. Only registered
    // classes derived from TWoxCommonObject pass, and this is settled before an object is made.
    TWoxRecObject* entry = FindClassById(inFile.ClassId);
    if (!entry || !entry->Class() || !entry->Class()->InheritsFrom(&TWoxCommonObject::StaticClass()))
        throw Exception(QStringLiteral("Znacznik dotyczy nieznanego typu obiektu!"));
    QString error;
    T_WoxBaseObject* obj = OdczytajObiektZPliku(fileName, marker.Position, marker.Length, &error, 7);
    if (!obj)
        throw Exception(error.isEmpty() ? QStringLiteral("Nie udało się wczytać znacznika!") : error);
    return obj;
}

QString NazwaOdbudowanegoPliku(const QString& fileName, TDateTime now)
{
    // Two rebuilds of one file within the same second get the same name; Zapisz removes whatever
    // lies under it before writing.
    return fileName + QLatin1Char('-') + DateTimeToQDateTime(now).toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral(".wox");
}

QString PodsumowanieOdbudowy(const TBazaX1Info& info, bool before)
{
    QStringList l;
    l << (before ? QStringLiteral("Baza PRZED odbudową:") : QStringLiteral("Baza PO odbudowie:"));
    l << QStringLiteral("Znaczników aktualnych: ") + QString::number(info.Znaczniki.size());
    l << QStringLiteral("Obiektów: ") + QString::number(info.Obiekty.size());
    l << QStringLiteral("Nadwyżkowych i pominiętych: ") + QString::number(info.ZnacznikiZbedne.size());
    l << QStringLiteral("Błędów: ") + QString::number(info.Bledow);
    l << QStringLiteral("Rozmiar: ") + SizeText(1, QLatin1Char(' '), info.RozmiarPliku);
    l << QStringLiteral("- data budowy: ") + DateTimeToISO(0, info.Naglowek.DataBudowy);
    if (before)
        l << QStringLiteral("- wersja bazy: ") + QString::number(info.Naglowek.WersjaBazy);
    l << QStringLiteral("- wersja systemu: ") + info.Naglowek.WersjaProgramu;
    if (before)
        l << QStringLiteral("- wersja Windows: ") + info.Naglowek.WersjaWindows;
    l << QStringLiteral("Czas odczytu: ") + DurationText(1, info.Zakonczono - info.Rozpoczeto);
    return l.join(anCrlf) + anCrlf;
}

TBazaX1* BazaPliku(const QString& fileName)
{
    // Both sides are made absolute, so a relative and a full spelling of one path match. Stores
    // without a file name are passed over, since an empty name would otherwise turn into a folder
    // path.
    const QString wanted = QFileInfo(fileName).absoluteFilePath();
    TBazyX1& all = BazyX1();
    for (int i = 0; i < all.Count(); ++i)
        if (TBazaX1* b = all.GetBaza(i); b && !b->NazwaPliku().isEmpty() && QFileInfo(b->Plik()).absoluteFilePath() == wanted)
            return b;
    return nullptr;
}

// The new name is fixed here from the given time, so Zapisz, Zastap, Odrzuc and the archive name
// all refer to the same file.
TOdbudowaX1::TOdbudowaX1(const QString& fileName, TDateTime now)
    : plik_(fileName), nowy_(NazwaOdbudowanegoPliku(fileName, now))
{
}

TOdbudowaX1::~TOdbudowaX1()
{
    // Objects are still held here when Zapisz did not run or stopped halfway. The store is left
    // over only when an exception interrupted Zapisz.
    przed_.ZwolnijObiekty();
    po_.ZwolnijObiekty();
    delete baza_;
}

bool TOdbudowaX1::Analizuj(bool verify)
{
    // Bit 1, the objects, is set in any case because Zapisz has nothing to write without them. The
    // value is 33, or 35 with verify.
    return AnalizujPlikX1(plik_, przed_, 32 | 1 | (verify ? 2 : 0));
}

bool TOdbudowaX1::Zapisz()
{
    delete baza_;
    baza_ = nullptr;
    // A file left by an earlier attempt would be read into the store and its objects mixed with
    // the new ones.
    QFile::remove(nowy_);
    baza_ = TBazaX1::CreateWczytaj(0, nowy_);
    // the new file starts as an empty store read like any other, then takes the objects
    baza_->WczytajJesliTrzeba();
    // the objects go to the new store, which frees them when it goes
    for (T_WoxBaseObject*& o : przed_.Obiekty)
        if (o) {
            baza_->Add(o);
            // Ownership has passed to the store, so the analysis must let go or the object would
            // be freed twice. The slot stays in the list, which keeps the object count shown in
            // the "before" summary.
            o = nullptr;
        }
    const bool ok = baza_->ZapiszPlik(false, true);
    // the rebuilt store is not one of the program's: it leaves the list of stores again
    delete baza_;
    baza_ = nullptr;
    if (!ok)
        return false;
    // The second analysis reads the file from disk after the store is gone, so the summary shows
    // what was written and not what was in memory.
    AnalizujPlikX1(nowy_, po_, axObiekty);
    po_.ZwolnijObiekty();
    return true;
}

QString TOdbudowaX1::PytanieOK() const
{
    const qint64 before = przed_.RozmiarPliku;
    // The new size is asked from the disk, so this belongs after Zapisz. With 1000 bytes before
    // and 800 after, the difference is -200, and the percentage is made from -200 and 1000.
    const qint64 after = QFileInfo(nowy_).size();
    return QStringList{QStringLiteral("Czy odbudowa jest OK? Porównaj obie informacje!"), QString(),
                               PodsumowanieOdbudowy(przed_, true), PodsumowanieOdbudowy(po_, false),
                               QStringLiteral("Różnica rozmiaru po odbudowie: ") + SizeText(1, QLatin1Char(' '), after - before) +
                                   QStringLiteral(" · ") +
                                   PercentTextZero(1, Currency::fromInt(after - before), Currency::fromInt(before))}
        .join(anCrlf);
}

void TOdbudowaX1::Zastap()
{
    // Without this hook the check is skipped. One entry in the list is accepted; from two on, the
    // replacement stops before any file is touched.
    if (StoreServices().OtwarteStanowiskaTozsamosci) {
        const QStringList open = StoreServices().OtwarteStanowiskaTozsamosci();
        if (open.size() > 1)
            MsgErrorAbortJoin({QStringLiteral("Nie mogę teraz zastąpić bazy danych."), anCrlf,
                               QStringLiteral("Są otwarte inne stanowiska programu, korzystające z tej samej tożsamości."),
                               anCrlf, open.join(anCrlf)});
    }
    const QStringList failed = {QStringLiteral("Nie udało się zamienić pliku bazy danych."), anCrlf,
                                QStringLiteral("Coś poszło nie tak. Sprawdź pliki na dysku."), anCrlf, plik_, anCrlf, nowy_,
                                anCrlf, Archiwum()};
    TChilkatZipResult zip;
    // An archive from an earlier attempt must go first, or the existence test below could pass on
    // the old one.
    QFile::remove(Archiwum());
    TWoxChilkat::SpakujPliki({plik_}, Archiwum(), zip, {}, {}, {}, QString(), QFileInfo(plik_).absolutePath());
    // The original is overwritten further down, so without a finished archive on disk the method
    // ends here and the store file stays as it was.
    if (!zip.Ok || !QFile::exists(Archiwum())) {
        WoxValues v;
        for (const QString& s : failed)
            v << s;
        v << anCrlf << zip.Komunikaty;
        MsgErrorAbortJoin(v);
    }
    // The store of this program lets go of the file before it changes under it; offsets into
    // the old file would point anywhere in the new one.
    TBazaX1* store = BazaPliku(plik_);
    // Asked before Zamknij, so that only a store that was in use is read again afterwards.
    const bool wasLoaded = store && store->Wczytano();
    if (store)
        store->Zamknij();
    // rename(2) puts the new file under the name in one step: the name never lacks a file
    const bool renamed = std::rename(QFile::encodeName(nowy_).constData(), QFile::encodeName(plik_).constData()) == 0;
    // This comes before the error is raised: whether or not the rename worked, a file lies under
    // the name, and a store that was loaded must not stay closed.
    if (store && wasLoaded)
        store->Wczytaj();
    if (!renamed) {
        WoxValues v;
        for (const QString& s : failed)
            v << s;
        MsgErrorAbortJoin(v);
    }
}

// Touches only the rebuilt file. After a successful Zastap that name no longer exists and the call
// does nothing.
void TOdbudowaX1::Odrzuc() { QFile::remove(nowy_); }
