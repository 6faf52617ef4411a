/*
 * Gathers the facts about one store into values that can be listed as text. Odswiez takes a
 * snapshot: name, path and size from the store, then the result of AnalizujPlikX1 on its file,
 * kept in analiza_. Other getters ask the store at the moment of the call. WypiszWlasciwosci walks
 * the published properties and writes the ones that have something to say, while PorownajZSQL
 * matches the markers in analiza_ by guid with rows fetched through StoreServices, so it depends
 * on an earlier Odswiez.
 */
#include "store/woxBazaInfo.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>

// WypiszWlasciwosci walks this table, so a getter that is not listed here stays out of the dump.
WOX_DEFINE_CLASS(TWoxBazaInfo,
    WOX_PROP_RO(Nazwa, Nazwa),
    WOX_PROP_RO(ID, ID),
    WOX_PROP_RO(RegKey, RegKey),
    WOX_PROP_RO(Lazy, Lazy),
    WOX_PROP_RO(Plik, Plik),
    WOX_DATE_RO(Data, Data),
    WOX_PROP_RO(Rozmiar, Rozmiar),
    WOX_PROP_RO(Pusta, Pusta),
    WOX_PROP_RO(Zainicjowana, Zainicjowana),
    WOX_PROP_RO(Wczytano, Wczytano),
    WOX_PROP_RO(FileSize, FileSize),
    WOX_DATE_RO(FileDAte, FileDAte),
    WOX_DATE_RO(OstatnieKompaktowanie, OstatnieKompaktowanie),
    WOX_PROP_RO(NieUsunietych, NieUsunietych),
    WOX_PROP_RO(ZnacznikowUnikalnych, ZnacznikowUnikalnych),
    WOX_PROP_RO(ZnacznikowNadmiarowych, ZnacznikowNadmiarowych),
    WOX_PROP_RO(Czas, Czas),
    WOX_PROP_RO(MiliSekund, MiliSekund),
    WOX_PROP_RO(Sekund, Sekund),
    WOX_PROP_RO(KoniecNaglowka, KoniecNaglowka),
    WOX_PROP_RO(ProcentNaglowek, ProcentNaglowek),
    WOX_PROP_RO(ProcentDane, ProcentDane),
    WOX_PROP_RO(WersjaBazy, WersjaBazy),
    WOX_DATE_RO(DataBudowy, DataBudowy),
    WOX_PROP_RO(KompilacjaProgramu, KompilacjaProgramu),
    WOX_PROP_RO(WersjaProgramu, WersjaProgramu),
    WOX_PROP_RO(NazwaProgramu, NazwaProgramu),
    WOX_PROP_RO(WersjaWindows, WersjaWindows),
    WOX_PROP_RO(KompilacjaWindows, KompilacjaWindows),
    WOX_PROP_RO(Stanowisko, Stanowisko),
    WOX_PROP_RO(RozmiarPliku, RozmiarPliku),
    WOX_PROP_RO(RozmiarWczytany, RozmiarWczytany),
    WOX_PROP_RO(RozmiarDanychNetto, RozmiarDanychNetto),
    WOX_PROP_RO(RozmiarZnacznikow, RozmiarZnacznikow),
    WOX_PROP_RO(RozmiarNadwyzki, RozmiarNadwyzki),
    WOX_PROP_RO(PamiecRAM, PamiecRAM),
    WOX_PROP_RO(Bledow, Bledow),
    WOX_PROP_RO(Bledy, Bledy),
    WOX_PROP_RO(KodFormatu, KodFormatu),
    WOX_PROP_RO(JestHaslo, JestHaslo),
    WOX_DATE_RO(Rozpoczeto, Rozpoczeto),
    WOX_DATE_RO(Zakonczono, Zakonczono),
    WOX_PROP_RO(Timery, Timery),
    WOX_PROP_RO(Obiektow, Obiektow),
    WOX_PROP_RO(ObiektowZaladowanych, ObiektowZaladowanych),
    WOX_PROP(ObiektowBlednych, ObiektowBlednych, SetObiektowBlednych))

namespace {

// Integer percentage rounded half up: 1 of 8 gives (200 + 8) / 16 = 13. A whole of zero or less
// gives 0, which covers a store whose file was not analysed.
int infoPercent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    return int((part * 200 + whole) / (2 * whole));
}

// Zero numbers and zero dates become an empty text, which WypiszWlasciwosci leaves out; a false
// Boolean comes back as "False" and is dropped there by its text.
QString infoValueText(const TPropInfo& p, const QVariant& v)
{
    switch (p.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Enum:
        return v.toLongLong() == 0 ? QString() : QString::number(v.toLongLong());
    case TPropKind::DateTime:
        return v.toDouble() == 0 ? QString() : LongDateTimeText(v.toDouble()).toLower();
    case TPropKind::Currency:
        return NumberText(2, false, QChar(), v.value<Currency>().toDouble());
    case TPropKind::Float:
        return v.toDouble() == 0 ? QString() : QString::number(v.toDouble());
    case TPropKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace

// The first snapshot is taken here, so the getters are filled from the start; a null store leaves
// them at their empty values.
TWoxBazaInfo::TWoxBazaInfo(TBazaX1* store) : TWoxObject(2, nullptr), store_(store) { Odswiez(2); }

TWoxBazaInfo::~TWoxBazaInfo() { analiza_.ZwolnijObiekty(); }

// Getters that go through store_ show its present state and fall back to an empty text or zero
// without a store.
QString TWoxBazaInfo::ID() const { return store_ ? store_->ID() : QString(); }
QString TWoxBazaInfo::RegKey() const { return store_ ? store_->RegKey() : QString(); }
qint64 TWoxBazaInfo::FileSize() const { return store_ ? store_->RozmiarPliku() : 0; }
TDateTime TWoxBazaInfo::FileDAte() const { return store_ ? store_->DataPliku() : 0; }
TDateTime TWoxBazaInfo::OstatnieKompaktowanie() const { return store_ ? store_->OstatnieKompaktowanie() : 0; }
int TWoxBazaInfo::NieUsunietych() const { return store_ ? store_->NieUsunietych() : 0; }
QString TWoxBazaInfo::Czas() const { return store_ ? TimeSpanText(1, store_->Czas()) : QString(); }
// Czas is a fraction of a day, and a day has 86400000 ms.
qint64 TWoxBazaInfo::MiliSekund() const { return store_ ? qint64(std::llround(store_->Czas() * 86400000.0)) : 0; }
// Currency counts ten-thousandths, so 1 ms is 10 units; the sum rounds to hundredths of a second:
// 1235 ms gives 12350 + 50 = 12400 units, 1.24 s.
Currency TWoxBazaInfo::Sekund() const { return Currency::fromUnits((MiliSekund() * 10 + 50) / 100 * 100); }
int TWoxBazaInfo::ProcentNaglowek() const { return infoPercent(analiza_.KoniecNaglowka, analiza_.RozmiarPliku); }
int TWoxBazaInfo::ProcentDane() const { return infoPercent(analiza_.RozmiarDanychNetto, analiza_.RozmiarPliku); }
int TWoxBazaInfo::WersjaBazy() const { return store_ ? store_->WersjaBazyP() : 0; }
TDateTime TWoxBazaInfo::DataBudowy() const { return store_ ? store_->DataBudowyP() : 0; }
int TWoxBazaInfo::KompilacjaProgramu() const { return store_ ? store_->KompilacjaProgramuP() : 0; }
QString TWoxBazaInfo::WersjaProgramu() const { return store_ ? store_->WersjaProgramuP() : QString(); }
QString TWoxBazaInfo::NazwaProgramu() const { return store_ ? store_->NazwaProgramuP() : QString(); }
QString TWoxBazaInfo::WersjaWindows() const { return store_ ? store_->WersjaWindowsP() : QString(); }
int TWoxBazaInfo::KompilacjaWindows() const { return store_ ? store_->KompilacjaWindowsP() : 0; }
QString TWoxBazaInfo::Stanowisko() const { return store_ ? store_->StanowiskoP() : QString(); }

QString TWoxBazaInfo::Timery() const
{
    // Works on a copy, so analiza_ keeps its line breaks while the dump gets one line.
    QString t = analiza_.Timery;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    return t;
}

// Everything taken from the previous snapshot is cleared before the early returns, so a missing
// store or file cannot leave old figures behind. The SQL comparison goes too, since it was counted
// against the old markers.
void TWoxBazaInfo::Odswiez(int flags)
{
    nazwa_.clear();
    plik_.clear();
    data_ = 0;
    rozmiar_ = 0;
    pusta_ = false;
    analiza_.ZwolnijObiekty();
    analiza_ = TBazaX1Info();
    sqlMarkers_.clear();
    WierszySQL = Zgodnych = NowszychWSQL = NowszychWPliku = BrakWSQL = TylkoWSQL = 0;
    PorownanieOd = PorownanieDo = 0;
    if (!store_)
        return;
    // An additional store is shown with its parent, as "X (archiwum Y)"; Rodzic is tested first
    // because it is dereferenced below.
    if (store_->JestDodatkowa() && store_->Rodzic())
        nazwa_ = store_->GetNazwaWyswietlana() + QStringLiteral(" (archiwum ") + store_->Rodzic()->GetNazwaWyswietlana() +
                 QLatin1Char(')');
    else
        nazwa_ = store_->GetNazwaWyswietlana();
    // Without a file name just the display name is filled and the analysis stays empty.
    if (store_->NazwaPliku().isEmpty())
        return;
    plik_ = store_->Plik();
    data_ = store_->DataPliku();
    rozmiar_ = store_->RozmiarPliku();
    pusta_ = store_->JestPusta();
    // Metadata only: no objects, so no password is asked for.
    AnalizujPlikX1(plik_, analiza_, flags & ~axObiekty);
}

void TWoxBazaInfo::WypiszWlasciwosci(TCustomWoxStrings& strings) const
{
    strings.Clear();
    for (const TPropInfo* p : ClassType().Properties()) {
        if (!p->HasGetter())
            continue;
        QString value;
        // A getter that throws does not end the dump: its message is written as the value.
        try {
            value = infoValueText(*p, p->Read(*this));
        } catch (const std::exception& e) {
            const auto* ex = dynamic_cast<const Exception*>(&e);
            value = ex ? ex->Message() : QString::fromUtf8(e.what());
        }
        // The test is on the text, so a string property holding "0" or "-" is left out as well.
        if (value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("False") ||
            value == QLatin1String("-"))
            continue;
        strings.Add(p->Name + QLatin1Char('\t') + value);
    }
}

void TWoxBazaInfo::PorownajZSQL()
{
    // Counters and sqlMarkers_ are added to, not reset, so Odswiez must run before each repeated
    // comparison.
    if (!store_ || !StoreServices().WierszeDane)
        return;
    if (PorownanieOd == 0)
        PorownanieOd = Now();
    // The default WierszeDane slugs the list name of each row too; both sides must use MakeSlug or
    // no row would match.
    const QString storeId = MakeSlug(store_->GetNazwaWyswietlana());
    QString rows;
    if (!StoreServices().WierszeDane(storeId, rows))
        return;
    const QStringList lines = rows.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    sqlMarkers_.reserve(lines.size());
    // The pointers lead into analiza_.Znaczniki, which must not change until the loop ends. For a
    // repeated guid the last marker wins.
    QHash<QString, const TZnacznik*> byGuid;
    for (const TZnacznik& m : analiza_.Znaczniki)
        byGuid.insert(m.GuidString(), &m);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(QLatin1Char('\t'));
        // A line without a third column has no guid to match and is passed over uncounted.
        if (c.size() <= 2)
            continue;
        try {
            TZnacznik m;
            m.Ver = c.value(0).toInt();
            m.Stamp = ISOToDateTime(c.value(1));
            // 38 characters is a guid with its dashes and braces.
            m.SetGuidString(c.value(2).left(38));
            TGUID::TryParse(c.value(2), m.Guid);
            m.SetNumerText(c.value(3).left(10));
            m.DataDokumentu = ISOToDateTime(c.value(4));
            m.Kwota = Currency::fromDouble(c.value(5).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()).units();
            m.ClassId = quint16(c.value(6).toInt());
            // Appended after all fields are converted, so a row that throws on the way is neither
            // kept nor counted.
            sqlMarkers_.append(m);
            ++WierszySQL;
            // Stamps are in days, so 1.0 / 86400 is one second. With equal versions, 12:00:00.4 in
            // the file and 12:00:00 in SQL agree. Otherwise a higher version or a stamp at least a
            // second later makes the SQL row newer, and what remains is newer in the file.
            const TZnacznik* f = byGuid.value(m.GuidString());
            if (!f)
                ++TylkoWSQL;
            // Rows keep the stamp to the second.
            else if (f->Ver == m.Ver && std::abs(f->Stamp - m.Stamp) < 1.0 / 86400)
                ++Zgodnych;
            else if (f->Ver < m.Ver || m.Stamp >= f->Stamp + 1.0 / 86400)
                ++NowszychWSQL;
            else
                ++NowszychWPliku;
        } catch (const Exception& e) {
            // One bad row is reported with its zero-based index and text, and the loop goes on.
            MsgErrorJoin({QStringLiteral("Problem ze znacznikiem ADO."), QStringLiteral("\r\n"), i,
                          QString(QStringLiteral("\t") + lines[i]), QStringLiteral("\r\n"), e.Message()},
                         &e);
        }
    }
    // File markers that no row matched: 10 markers with 6 equal, 1 newer in SQL and 1 newer in the
    // file leave 2. This relies on a guid coming once on each side; TylkoWSQL rows have no marker
    // and stay out.
    BrakWSQL = int(analiza_.Znaczniki.size()) - NowszychWSQL - NowszychWPliku - Zgodnych;
    PorownanieDo = Now();
}
