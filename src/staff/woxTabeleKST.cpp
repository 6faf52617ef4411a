/*
 * Loads the two KST tables on first request and answers rate look-ups from them. The tables sit in
 * two holders that stay filled until replaced or forgotten, so callers share one object per table.
 * A look-up picks a rate line by class number, and two small functions then cut that line at its
 * tab.
 */
#include "staff/woxTabeleKST.h"

#include "core/WoxFiles.h"
#include "core/woxLiczby.h"
#include "core/woxZnaki.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// An empty pointer means not read yet, which differs from a table read and found empty.
std::unique_ptr<TTabelaKST>& kstKlasyfikacja()
{
    static std::unique_ptr<TTabelaKST> t;
    return t;
}

std::unique_ptr<TTabelaKST>& kstStawki()
{
    static std::unique_ptr<TTabelaKST> t;
    return t;
}

// The program folder's file, else the copy that travels with the program.
TTabelaKST kstWczytaj(const QString& nazwa)
{
    QFile f(QDir(ProgramFolderCached()).filePath(nazwa));
    if (!f.exists())
        f.setFileName(QStringLiteral(":/staff/") + nazwa);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // the tables are small; a file far larger than any classification is not one
    constexpr qint64 kstNajwiecej = 4 * 1024 * 1024;
    if (f.size() > kstNajwiecej)
        return {};
    return TTabelaKST::ZBajtow(f.readAll());
}

} // namespace

TTabelaKST TTabelaKST::ZBajtow(const QByteArray& bajty)
{
    TTabelaKST t;
    const QString tekst = DecodeTextFile(bajty);
    for (QString linia : tekst.split(QLatin1Char('\n'))) {
        if (linia.endsWith(QLatin1Char('\r')))
            linia.chop(1);
        const int r = linia.indexOf(QLatin1Char('='));
        if (r < 0)
            continue;
        // The cut is at the first "=", so later ones stay in the value.
        t.linie_.append({linia.left(r), linia.mid(r + 1)});
    }
    return t;
}

QString TTabelaKST::Wartosc(const QString& nazwa) const
{
    for (const auto& [n, w] : linie_)
        if (n == nazwa)
            return w;
    return {};
}

const TTabelaKST& KlasyfikacjaKST()
{
    auto& t = kstKlasyfikacja();
    // A missing file leaves a kept empty table, so the disk is not tried again until
    // ZapomnijTabeleKST.
    if (!t)
        t = std::make_unique<TTabelaKST>(kstWczytaj(QStringLiteral("kst.wox")));
    return *t;
}

const TTabelaKST& StawkiKST()
{
    auto& t = kstStawki();
    if (!t)
        t = std::make_unique<TTabelaKST>(kstWczytaj(QStringLiteral("stawki-kst.wox")));
    return *t;
}

void UstawTabeleKST(const TTabelaKST& klasyfikacja, const TTabelaKST& stawki)
{
    kstKlasyfikacja() = std::make_unique<TTabelaKST>(klasyfikacja);
    kstStawki() = std::make_unique<TTabelaKST>(stawki);
}

void ZapomnijTabeleKST()
{
    // References handed out earlier by KlasyfikacjaKST or StawkiKST dangle after this.
    kstKlasyfikacja().reset();
    kstStawki().reset();
}

QString LiniaStawkiKST(const QString& numerKST)
{
    if (numerKST.isEmpty())
        return {};
    const TTabelaKST& t = StawkiKST();
    QString w = t.Wartosc(numerKST);
    // An empty value counts as not found: 491 tries "491", then "49", then "4".
    if (w.isEmpty())
        w = t.Wartosc(numerKST.left(2));
    if (w.isEmpty())
        w = t.Wartosc(numerKST.left(1));
    return w;
}

Currency StawkaZLiniiKST(const QString& linia)
{
    return StrToMoneyDef(linia.section(QLatin1Char('\t'), 0, 0).trimmed(), Currency());
}

QString OpisZLiniiKST(const QString& linia)
{
    const int tab = linia.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : linia.mid(tab + 1);
}
