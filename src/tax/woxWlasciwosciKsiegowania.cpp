/*
 * Answers a booking property of a trade document by matching its name against a chain of literals.
 * Dates, line sums and shared kinds are worked out from the document at each call, and the
 * fixed-asset names look up the sold asset. Names about entries already made read a thread-local
 * snapshot, refilled when another document is asked or a register store changes its version, so a
 * list row that reads many of them costs one search. An unknown name gives an invalid QVariant
 * before the registers are searched.
 */
#include "tax/woxWlasciwosciKsiegowania.h"

#include "core/woxDaneTeksty.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "store/woxBazaX1.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSprzedazSrodkaTrwalego.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QStringList>
#include <functional>

namespace {

// Whether the document has lines and every line gives the first line's value.
bool jednolite(const TFaktura& d, const std::function<int(const TTowar&)>& wartosc)
{
    // A document without lines, or with a null first line, counts as not uniform, so callers get
    // false rather than a vacuous true.
    const TTowar* pierwsza = d.IlePozycji() > 0 ? d.Pozycja(0) : nullptr;
    if (!pierwsza)
        return false;
    // The first line is the reference, so the loop starts at 1 and a single line is uniform.
    // Values 3, 3, 5 stop at i = 2 with false; a null line also breaks uniformity.
    for (int i = 1; i < d.IlePozycji(); ++i) {
        const TTowar* t = d.Pozycja(i);
        if (!t || wartosc(*t) != wartosc(*pierwsza))
            return false;
    }
    return true;
}

// These adapters reduce each line property to an int so that one comparison in jednolite serves
// them all.
int rodzajKsiazki(const TTowar& t) { return int(t.RodzajKsiazka()); }
int rodzajV7(const TTowar& t) { return int(t.V7()); }
int jakKsiegowac(const TTowar& t) { return int(t.KsiegowanieZakupu()); }
int stawkaRyczaltu(const TTowar& t) { return int(t.Ryczalt()); }

// "brak pozycji" without lines; the first line's text when the lines agree; else the text for
// mixed kinds.
QString opisWspolny(const TFaktura& d, bool zgodne, const std::function<QString(const TTowar&)>& opis, const QString& mieszane)
{
    if (d.IlePozycji() == 0 || !d.Pozycja(0))
        return QStringLiteral("brak pozycji");
    // The caller has to compute zgodne from the same field that opis describes; otherwise the
    // first line's text would stand for lines that differ in it.
    return zgodne ? opis(*d.Pozycja(0)) : mieszane;
}

QString ksiegowanieVAT(const TFaktura& d)
{
    QStringList teksty;
    for (int i = 0; i < d.IlePozycji(); ++i)
        if (const TTowar* t = d.Pozycja(i)) {
            // Each text is kept once, however many lines share it.
            const QString tekst = NazwaKsiegowaniaVAT7(t->V7());
            if (!teksty.contains(tekst))
                teksty << tekst;
        }
    // Sorting makes the result independent of line order: texts B, A, B and A, B both give A and B
    // on two rows.
    teksty.sort();
    return teksty.join(QStringLiteral("\r\n"));
}

// The entries made from one document, searched once while a list reads all its booking
// properties: kept until another document is asked or one of the registers' stores changes.
const TStanKsiegowania& stanKsiegowania(const TFaktura& d)
{
    struct TPamiec {
        bool jest = false;
        QString guid;
        quint64 ksiazka = 0, vat = 0, ryczalt = 0;
        TStanKsiegowania stan;
    };
    // One snapshot per thread, so no lock is needed. The returned reference points into it and its
    // contents are replaced by a later refill on the same thread, so callers copy out what they
    // need at once.
    thread_local TPamiec p;
    const QString guid = const_cast<TFaktura&>(d).sGUID();
    // A store that is not open counts as version 0, so opening one whose version is above 0 also
    // forces a refill.
    auto wersja = [](const TBazaX1* b) { return b ? b->Wersja() : quint64(0); };
    const quint64 k = wersja(BazaKsiazki()), v = wersja(BazaRejestruVAT()), r = wersja(BazaRyczaltu());
    // An empty guid never matches, because two documents without one would otherwise share a
    // snapshot. A change in any one of the three versions is enough to search again.
    if (!p.jest || guid.isEmpty() || guid != p.guid || k != p.ksiazka || v != p.vat || r != p.ryczalt) {
        p.stan = StanKsiegowania(d);
        p.jest = true;
        p.guid = guid;
        p.ksiazka = k;
        p.vat = v;
        p.ryczalt = r;
    }
    return p.stan;
}

} // namespace

// Names are compared exactly, letter case included. Each branch returns, so the position of a
// branch matters only for what is computed before it is reached.
QVariant WlasciwoscKsiegowania(const TFaktura& dokument, const QString& nazwa)
{
    const TFaktura& d = dokument;
    // The asset lookup takes a non-const document, hence the cast.
    auto& zmienny = const_cast<TFaktura&>(dokument);
    // dates
    if (nazwa == QLatin1String("DataKsiegowaniaKPiR"))
        return DataKsiegowaniaKPiR(d);
    if (nazwa == QLatin1String("DataKsiegowaniaRyczalt"))
        return DataKsiegowaniaRyczalt(d);
    if (nazwa == QLatin1String("DataKsiegowaniaVAT"))
        return DataKsiegowaniaVAT(d);
    // the register amounts of the lines
    if (nazwa == QLatin1String("DoKsiazki"))
        return QVariant::fromValue(DoKsiazkiDokumentu(d));
    if (nazwa == QLatin1String("DoRyczaltu"))
        return QVariant::fromValue(DoRyczaltuDokumentu(d));
    if (nazwa == QLatin1String("DoVAT"))
        return QVariant::fromValue(DoVATDokumentu(d));
    if (nazwa == QLatin1String("DoNieksiegowania"))
        return QVariant::fromValue(DoNieksiegowaniaDokumentu(d));
    // the kinds the lines share
    if (nazwa == QLatin1String("WspolnyRodzajKsiazka"))
        return WspolnyRodzajKsiazkaDokumentu(d);
    if (nazwa == QLatin1String("WspolneKsiegowanieVAT"))
        return WspolneKsiegowanieVATDokumentu(d);
    if (nazwa == QLatin1String("JednolitaKsiazka"))
        return jednolite(d, rodzajKsiazki);
    if (nazwa == QLatin1String("JednoliteV7"))
        return jednolite(d, rodzajV7);
    if (nazwa == QLatin1String("JednoliteJakKsiegowac"))
        return jednolite(d, jakKsiegowac);
    if (nazwa == QLatin1String("JednolityRyczalt"))
        return jednolite(d, stawkaRyczaltu);
    if (nazwa == QLatin1String("OpisKsiazka"))
        return OpisKsiazkaDokumentu(d);
    if (nazwa == QLatin1String("OpisVAT"))
        return opisWspolny(d, jednolite(d, rodzajV7), [](const TTowar& t) { return t.OpisVAT(); }, QStringLiteral("niejednolite"));
    if (nazwa == QLatin1String("OpisZakup"))
        return opisWspolny(d, jednolite(d, jakKsiegowac), [](const TTowar& t) { return t.OpisZakup(); },
                           QStringLiteral("niejednolite"));
    if (nazwa == QLatin1String("OpisRyczalt"))
        return opisWspolny(d, jednolite(d, stawkaRyczaltu), [](const TTowar& t) { return t.OpisRyczalt(); },
                           QStringLiteral("niejednolite"));
    // Differs from OpisRyczalt in two texts: no lines give an empty string instead of "brak
    // pozycji", and mixed lines give "niejednolity" instead of "niejednolite".
    if (nazwa == QLatin1String("StawkaRyczaltu"))
        return d.IlePozycji() == 0 ? QString()
                                   : opisWspolny(d, jednolite(d, stawkaRyczaltu), [](const TTowar& t) { return t.OpisRyczalt(); },
                                                 QStringLiteral("niejednolity"));
    if (nazwa == QLatin1String("KsiegowanieVAT"))
        return ksiegowanieVAT(d);
    // the fixed asset the document sold
    if (nazwa == QLatin1String("KUP") || nazwa == QLatin1String("KorektaVAT") || nazwa == QLatin1String("KorektaVATjakoPrzychod")
        || nazwa == QLatin1String("DataKsiegowaniaPrzychoduzKorektyVAT")) {
        // One lookup serves all four names. Its result flag is not consulted, so a document that
        // sold no asset answers with the fields as the lookup leaves them.
        TSprzedanySrodekTrwaly s;
        SprzedanySrodekTrwaly(zmienny, s);
        if (nazwa == QLatin1String("KUP"))
            return QVariant::fromValue(s.KUP);
        if (nazwa == QLatin1String("KorektaVAT"))
            return QVariant::fromValue(s.KorektaVAT);
        if (nazwa == QLatin1String("KorektaVATjakoPrzychod"))
            return QVariant::fromValue(s.KorektaVATjakoPrzychod);
        // The date depends on both the book date and the correction's amount, so it needs the
        // lookup too.
        return DataKsiegowaniaPrzychoduzKorektyVAT(DataKsiegowaniaKPiR(d), s.KorektaVATjakoPrzychod);
    }
    // the entries made from the document
    static const QStringList wpisy{
        QStringLiteral("ZaksiegowanyPIT"),          QStringLiteral("ZaksiegowanyVAT"),
        QStringLiteral("ZaksiegowanyRyczalt"),      QStringLiteral("DataZaKsiegowaniaPIT"),
        QStringLiteral("DataZaKsiegowaniaVAT"),     QStringLiteral("DataZaKsiegowaniaRyczalt"),
        QStringLiteral("MiesiacKsiegowaniaPIT"),    QStringLiteral("MiesiacKsiegowaniaVAT"),
        QStringLiteral("MiesiacKsiegowaniaRyczalt"), QStringLiteral("OpisKsiegowaniaPIT"),
        QStringLiteral("OpisKsiegowaniaVAT"),       QStringLiteral("PozKsiegowaniaPIT"),
        QStringLiteral("KwotaKsiegowaniaPIT"),      QStringLiteral("KwotaZaKsiegowaniaPITprzychod"),
        QStringLiteral("KwotaZaKsiegowaniaPITkoszt"), QStringLiteral("KwotaKsiegowaniaVAT"),
        QStringLiteral("KwotaZaKsiegowaniaVATnalezny"), QStringLiteral("KwotaZaKsiegowaniaVATnaliczony"),
        QStringLiteral("KwotaKsiegowaniaRyczalt"),  QStringLiteral("KwotaNieKsiegowana")};
    // Keeps unknown names from starting a search. The list must agree with the branches below: the
    // last return serves KwotaNieKsiegowana by elimination, so a name added here without its own
    // branch would return the unbooked amount.
    if (!wpisy.contains(nazwa))
        return {};
    const TStanKsiegowania& s = stanKsiegowania(d);
    if (nazwa == QLatin1String("ZaksiegowanyPIT"))
        return s.PIT;
    if (nazwa == QLatin1String("ZaksiegowanyVAT"))
        return s.VAT;
    if (nazwa == QLatin1String("ZaksiegowanyRyczalt"))
        return s.Ryczalt;
    if (nazwa == QLatin1String("DataZaKsiegowaniaPIT"))
        return s.DataPIT;
    if (nazwa == QLatin1String("DataZaKsiegowaniaVAT"))
        return s.DataVAT;
    if (nazwa == QLatin1String("DataZaKsiegowaniaRyczalt"))
        return s.DataRyczalt;
    if (nazwa == QLatin1String("MiesiacKsiegowaniaPIT"))
        return s.MiesiacPIT;
    if (nazwa == QLatin1String("MiesiacKsiegowaniaVAT"))
        return s.MiesiacVAT;
    if (nazwa == QLatin1String("MiesiacKsiegowaniaRyczalt"))
        return s.MiesiacRyczalt;
    if (nazwa == QLatin1String("OpisKsiegowaniaPIT"))
        return s.OpisPIT;
    if (nazwa == QLatin1String("OpisKsiegowaniaVAT"))
        return s.OpisVAT;
    if (nazwa == QLatin1String("PozKsiegowaniaPIT"))
        return s.PozPIT;
    if (nazwa == QLatin1String("KwotaKsiegowaniaPIT"))
        return QVariant::fromValue(s.KwotaPIT);
    if (nazwa == QLatin1String("KwotaZaKsiegowaniaPITprzychod"))
        return QVariant::fromValue(s.PrzychodPIT);
    if (nazwa == QLatin1String("KwotaZaKsiegowaniaPITkoszt"))
        return QVariant::fromValue(s.KosztPIT);
    // The same sum is taken off the gross for KwotaNieKsiegowana: a gross of 1230.00 with 1000.00
    // in the book and 230.00 of VAT leaves 0.00.
    if (nazwa == QLatin1String("KwotaKsiegowaniaVAT"))
        return QVariant::fromValue(s.Nalezny + s.Naliczony);
    if (nazwa == QLatin1String("KwotaZaKsiegowaniaVATnalezny"))
        return QVariant::fromValue(s.Nalezny);
    if (nazwa == QLatin1String("KwotaZaKsiegowaniaVATnaliczony"))
        return QVariant::fromValue(s.Naliczony);
    if (nazwa == QLatin1String("KwotaKsiegowaniaRyczalt"))
        return QVariant::fromValue(s.KwotaRyczalt);
    // KwotaNieKsiegowana: the gross less what the book and the VAT register took
    return QVariant::fromValue(d.Brutto() - s.KwotaPIT - (s.Nalezny + s.Naliczony));
}

int SamochodSprzedanegoSrodka(const TFaktura& dokument)
{
    TSprzedanySrodekTrwaly s;
    // Here the flag counts: it separates "no asset sold" (-1) from "sold, but not a passenger car"
    // (0). As -1 converts to true, the result must not be used as a plain bool.
    if (!SprzedanySrodekTrwaly(const_cast<TFaktura&>(dokument), s))
        return -1;
    return s.SamochodOsobowy ? 1 : 0;
}
