/*
 * Walks the path catalogue once and records an entry for the place itself, another for its item
 * count if it repeats, and one for each field belonging to it. Every entry passes through a single
 * helper, which filters it, updates the counters and stores it. The counters therefore describe
 * the stored entries, while the totals of paths, fields and collections count everything visited.
 * The summary text is built from that result alone, so the comparison has to run first.
 */
#include "ksef/exchange/ksefFaktury_Porownanie.h"

#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"

namespace {

// Both markers are shared by the two sides, so a place missing from both invoices compares as
// equal.
const QVariant kJest = QVariant(QStringLiteral("jest"));
const QVariant kBrak = QVariant(1);

// One bit for each side: present only in the first gives 1, only in the second 2, in both 1 + 2 =
// 3.
quint8 stan(bool w1, bool w2) { return quint8((w1 ? 1 : 0) | (w2 ? 2 : 0)); }

void zapisz(TPorownajPolaResult& w, bool tylkoRoznice, TElementPorownania e)
{
    const bool rowne = e.Wartosc1.toString() == e.Wartosc2.toString();
    // In differences-only mode an entry is dropped when both sides agree on presence and on value.
    // This happens before counting, so dropped entries appear in no counter of matches either. A
    // field in both with different values has state 3 but is kept.
    if (tylkoRoznice && (e.StanElementu == 0 || e.StanElementu == 3) && rowne)
        return;
    switch (e.StanElementu) {
    case 0: ++w.Nieobecne; break;
    case 1: ++w.TylkoWPierwszej; break;
    case 2: ++w.TylkoWDrugiej; break;
    default: ++w.Oba; break;
    }
    // Presence and value are counted separately, so each stored entry adds one to a presence
    // counter and one to a value counter.
    if (e.Wartosc1 == e.Wartosc2)
        ++w.ZgodneWartosci;
    else
        ++w.RozneWartosci;
    // Room is added 100 entries at a time once fewer than 10 places are free, which keeps
    // reallocations rare.
    if (w.Elementy.capacity() - w.Elementy.size() < 10)
        w.Elementy.reserve(w.Elementy.size() + 100);
    w.Elementy.push_back(std::move(e));
    ++w.IloscElementow;
}

} // namespace

void TPorownaniePolFakturyKSEF::Porownaj(const TXMLFaktura& a, const TXMLFaktura& b, TPorownajPolaResult& w,
                                         bool tylkoRoznice)
{
    // The result is cleared before the documents are tested, so after an early return Gotowe is
    // false and old entries are gone.
    w = TPorownajPolaResult();
    if (!a.Przypisany() || !b.Przypisany())
        return;
    for (int p = 1; p <= LiczbaSciezekKSEF; ++p) {
        const TTypSciezkiKSEF s = TTypSciezkiKSEF(p);
        PokazPostepTekst(p, LiczbaSciezekKSEF, QStringLiteral("Porównuję.."));
        ++w.Sciezek;
        const bool w1 = TwoxKsefXmlPath::Wezel(a, s).Istnieje();
        const bool w2 = TwoxKsefXmlPath::Wezel(b, s).Istnieje();
        zapisz(w, tylkoRoznice, {s, 0, stan(w1, w2), w1 ? kJest : kBrak, w2 ? kJest : kBrak});
        if (TwoxKsefXmlPath::JestKolekcja(s)) {
            ++w.Kolekcji;
            const auto k1 = TwoxKsefXmlPath::Kolekcja(a, s);
            const auto k2 = TwoxKsefXmlPath::Kolekcja(b, s);
            const int n1 = k1 ? k1->Count() : 0;
            const int n2 = k2 ? k2->Count() : 0;
            // A list with no items is no collection in the document.
            const bool j1 = n1 > 0, j2 = n2 > 0;
            // Only lists present on both sides count here: 3 items against 5 do, while 3 against
            // none is reported as present only in the first.
            if (j1 && j2 && n1 != n2)
                ++w.RozneIlosci;
            zapisz(w, tylkoRoznice,
                   {s, 0, stan(j1, j2), j1 ? QVariant(QString::number(n1)) : kBrak, j2 ? QVariant(QString::number(n2)) : kBrak});
        }
        // The fields hang on their paths in blocks, not all in the paths' order (the lines'
        // fields come before those of the settlement).
        for (int pole = 1; pole <= LiczbaPolKSEF; ++pole) {
            // The whole field catalogue is scanned again for each path, which keeps a path's
            // fields next to its own entry whatever their catalogue order.
            if (TwoxKsefXmlField::Sciezka(TTypPolaKSEF(pole)) != s)
                continue;
            ++w.Pol;
            const QVariant v1 = TwoxKsefXmlField::Wartosc(TTypPolaKSEF(pole), a);
            const QVariant v2 = TwoxKsefXmlField::Wartosc(TTypPolaKSEF(pole), b);
            // An element that exists but holds an empty text counts as absent.
            const bool p1 = v1.isValid() && !v1.toString().isEmpty();
            const bool p2 = v2.isValid() && !v2.toString().isEmpty();
            zapisz(w, tylkoRoznice, {s, TTypPolaKSEF(pole), stan(p1, p2), v1, v2});
        }
    }
    // Set only after the full walk, so it tells a finished comparison from one that never started.
    w.Gotowe = true;
    w.Elementy.resize(size_t(w.IloscElementow));
    UkryjStatus();
}

QString TPorownaniePolFakturyKSEF::Opis(const TPorownajPolaResult& w)
{
    WoxValues v{QStringLiteral("Porównałem"),
                QString::number(w.Sciezek),
                PluralForm(w.Sciezek, QStringLiteral("ścieżkę"), QStringLiteral("ścieżki"), QStringLiteral("ścieżek")),
                QStringLiteral("obu faktur XML."),
                QStringLiteral("\n"),
                QStringLiteral("Elementy zgodne:"),
                QString::number(w.Oba),
                QStringLiteral(" · "),
                QStringLiteral("nieobecne:"),
                QString::number(w.Nieobecne),
                QStringLiteral("pola zgodne:"),
                QString::number(w.ZgodneWartosci)};
    // Lines with a zero count are left out, so invoices without differences get only the opening
    // part.
    auto linia = [&](int n, const QString& tekst) {
        if (n != 0)
            v << QStringLiteral("\n") << tekst << QString::number(n);
    };
    // The wording treats the first document as the user's own invoice, so the order of arguments
    // to the comparison matters.
    linia(w.TylkoWDrugiej, QStringLiteral("Elementy, które są tylko w drugiej fakturze:"));
    linia(w.TylkoWPierwszej, QStringLiteral("Elementy z mojej faktury, których nie ma w drugiej:"));
    linia(w.RozneWartosci, QStringLiteral("UWAGA - pola różnej wartosci:"));
    linia(w.RozneIlosci, QStringLiteral("UWAGA - różne ilości w kolekcjach:"));
    // one line per piece that starts with a line break, without the blanks around the breaks
    QString s = JoinScalarValues(v);
    s.replace(QStringLiteral(" \n "), QStringLiteral("\n"));
    return s;
}

QString TPorownaniePolFakturyKSEF::OpisStanu(int s)
{
    // The numbers are the presence states stored with each entry; any other value gives an empty
    // text.
    switch (s) {
    case 0: return QStringLiteral("BRAK");
    case 1: return QStringLiteral("brak w drugiej");
    case 2: return QStringLiteral("brak w pierwszej");
    case 3: return QStringLiteral("OBA");
    default: return QString();
    }
}
