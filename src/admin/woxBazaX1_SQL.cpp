/*
 * Pairs the file markers of an X1 store with the markers of its SQL rows by GUID and decides
 * whether the two sides agree. ZweryfikujMetadane builds one position per GUID from the redundant
 * markers, the current ones and the rows, then a last pass sets the verdict and the counters that
 * the two text functions show. The rest serves the edit of one marker: it is checked against the
 * object in the file, its values are taken out, and the changed ones are merged into a copy.
 */
#include "admin/woxBazaX1_SQL.h"

#include "core/woxBaseObject.h"
#include "core/woxDaty.h"
#include "core/woxFilters.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "store/WoxGenericList.h"
#include "store/woxPlikX1.h"

#include <QHash>
#include <cmath>
#include <memory>

namespace {

// Both ends are whole days and inclusive, and a zero end leaves that side open. With do_ = 45000 a
// stamp of 45000.99 floors to 45000 and still passes.
bool wrfWOkresie(double stamp, TDateTime od, TDateTime do_)
{
    if (od == 0 && do_ == 0)
        return true;
    const double day = std::floor(stamp);
    return (od == 0 || day >= std::floor(od)) && (do_ == 0 || day <= std::floor(do_));
}

} // namespace

QString StempelPorownania(TDateTime stamp)
{
    if (stamp == 0)
        return QString();
    return DateTimeToQDateTime(stamp).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

TWeryfikacjaX1 ZweryfikujMetadane(const TBazaX1Info& analysis, const TZnacznikArray& sqlMarkers, TDateTime od,
                                  TDateTime do_)
{
    TWeryfikacjaX1 out;
    QHash<QString, int> index;
    // Returns a reference into out.Pozycje, which the next append may move, so use it at once. The
    // index keeps positions instead of pointers for the same reason.
    auto entry = [&](const TZnacznik& m) -> TGUIDznacznik& {
        const QString guid = m.GuidString();
        auto it = index.constFind(guid);
        if (it != index.constEnd())
            return out.Pozycje[*it];
        index.insert(guid, int(out.Pozycje.size()));
        TGUIDznacznik e;
        e.GUID = guid.left(38);
        out.Pozycje.append(e);
        return out.Pozycje.last();
    };
    // The period is tested on each side separately: a GUID whose file marker lies inside it and
    // whose row lies outside is counted as absent from the table.
    for (const TZnacznik& m : analysis.ZnacznikiZbedne)
        if (wrfWOkresie(m.Stamp, od, do_))
            entry(m).Znaczniki.append(m);
    for (const TZnacznik& m : analysis.Znaczniki)
        if (wrfWOkresie(m.Stamp, od, do_))
            entry(m).Znaczniki.append(m);
    // The row's marker is assigned, not appended, so of two rows with one GUID the later one
    // counts. A row without file markers still gets a position and ends up among Niezgodnych.
    for (const TZnacznik& m : sqlMarkers)
        if (wrfWOkresie(m.Stamp, od, do_))
            entry(m).Metadane = m;
    for (TGUIDznacznik& e : out.Pozycje) {
        const QString stamp = StempelPorownania(e.Metadane.Stamp);
        // The first marker with the same version and the same second wins, and redundant markers
        // come first. Stamps are compared as text without milliseconds, so 12:00:05.100 equals
        // 12:00:05.900. Without a row the loop does not run and the index stays -1.
        for (int i = 0; e.MaWiersz() && i < e.Znaczniki.size(); ++i)
            if (e.Znaczniki.at(i).Ver == e.Metadane.Ver && StempelPorownania(e.Znaczniki.at(i).Stamp) == stamp) {
                e.IndeksZgodnego = i;
                break;
            }
        e.Zgodny = e.IndeksZgodnego >= 0;
        if (e.Zgodny)
            ++out.Zgodnych;
        else if (!e.MaWiersz())
            ++out.Nieobecnych;
        else
            ++out.Niezgodnych;
    }
    return out;
}

QString TekstPozycjiWeryfikacji(const TGUIDznacznik& e)
{
    QStringList parts;
    if (e.Metadane.DataDokumentu != 0)
        parts << DateTimeText(0, e.Metadane.DataDokumentu);
    if (!e.Metadane.NumerText().isEmpty())
        parts << e.Metadane.NumerText();
    const QString kwota = MoneyTextNZ(true, e.Metadane.Amount());
    if (!kwota.isEmpty())
        parts << kwota;
    const QString text = parts.join(QStringLiteral(" · "));
    return text.isEmpty() ? e.GUID : text;
}

QString PodsumowanieWeryfikacji(const TWeryfikacjaX1& r, TDateTime elapsed)
{
    return QStringList{PluralText(int(r.Pozycje.size()), QStringLiteral("pozycja"), QStringLiteral("pozycje"),
                                  QStringLiteral("pozycji")),
                       PluralText(r.Zgodnych, QStringLiteral("zgodna"), QStringLiteral("zgodne"), QStringLiteral("zgodnych")),
                       PluralText(r.Niezgodnych, QStringLiteral("niezgodna"), QStringLiteral("niezgodne"),
                                  QStringLiteral("niezgodnych")),
                       PluralText(r.Nieobecnych, QStringLiteral("nieobecna"), QStringLiteral("nieobecne"),
                                  QStringLiteral("nieobecnych")),
                       DurationText(0, elapsed)}
        .join(QStringLiteral(" · "));
}

T_WoxBaseObject* ObiektZnacznika(const QString& fileName, const TZnacznik& marker, QString* errorText)
{
    return OdczytajObiektZPliku(fileName, marker.Position, marker.Length, errorText, 5);
}

TNoweMetadane MetadaneZnacznika(const TZnacznik& m)
{
    TNoweMetadane v;
    v.Numer = m.NumerText();
    v.Pominiety = m.IsSkipped();
    v.Usuniety = m.Usuniety != 0;
    v.WObrocie = m.IsInCirculation();
    v.Kwota = m.Amount();
    v.Data = m.DataDokumentu;
    return v;
}

TZnacznik NowyZnacznikMetadanych(const TZnacznik& old, const TNoweMetadane& v, TDateTime now)
{
    TZnacznik m = old;
    // The number is cut to ten characters: "FV/2024/00123" is kept as "FV/2024/00".
    m.SetNumerText(v.Numer.left(10));
    m.DataDokumentu = v.Data;
    m.Kwota = v.Kwota.units();
    m.Usuniety = v.Usuniety ? 1 : 0;
    m.Pominiety = v.Pominiety ? 1 : 0;
    // A marker already in circulation keeps its first date, so changing its other values does not
    // move that date.
    if (!v.WObrocie)
        m.DataWprowadzeniaDoObrotu = 0;
    else if (old.DataWprowadzeniaDoObrotu == 0)
        m.DataWprowadzeniaDoObrotu = now;
    return m;
}

QString SprawdzZnacznikDoEdycji(const QString& fileName, const TZnacznik& marker)
{
    QString error;
    std::unique_ptr<T_WoxBaseObject> obj(ObiektZnacznika(fileName, marker, &error));
    // A failed read gives a null object and the cast passes the null on, so it ends in the refusal
    // text together with the reader's message. An empty result means the edit may go on.
    auto* common = dynamic_cast<TWoxCommonObject*>(obj.get());
    if (common && ZnacznikiZgodne(common->Znacznik(), marker, true))
        return QString();
    const QString inFile = common ? ZnacznikJakoTekst(common->Znacznik(), QStringLiteral(" · ")) : error;
    return QStringList{QStringLiteral("Obiekt został zmieniony, jest niewłaściwy albo znacznik jest nieprawidłowy."),
                       QStringLiteral("Odczytany wcześniej: ") + ZnacznikJakoTekst(marker, QStringLiteral(" · ")),
                       QStringLiteral("W bazie danych: ") + inFile,
                       QStringLiteral("Tak czy owak, nie możesz edytować metadanych.")}
        .join(QStringLiteral("\r\n"));
}
