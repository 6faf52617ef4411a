/*
 * Takes a captured exchange apart and finds the class that reads it. The constructor splits the
 * query and flattens both JSON texts; Utworz looks up the maker registered for the type and calls
 * it, and the count and text helpers ask the virtual number lists. The registry is shared by the
 * whole program, so a type must be registered before Utworz is called for it.
 */
#include "ksef/client/ksefMetadaneSesjaNav.h"

#include "core/woxHTML.h"
#include "core/woxJson.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"

#include <map>

WOX_DEFINE_CLASS(TDaneKSEF)

namespace {

std::map<int, TDaneKSEFDrv>& daneKlasy()
{
    // Built at the first call, so a registration made during static initialisation finds the map
    // ready whatever the order of the source files.
    static std::map<int, TDaneKSEFDrv> k;
    return k;
}

QString daneTekstListy(const std::optional<QStringList>& l) { return l ? l->join(QStringLiteral("\r\n")) : QString(); }

// A list counts only with its flag set: Jest false gives 0 even when Lista holds entries.
int daneIle(const TNumeryKSEF& n) { return n.Jest && n.Lista ? int(n.Lista->size()) : 0; }
QString daneTekst(const TNumeryKSEF& n) { return n.Jest && n.Lista ? n.Lista->join(QStringLiteral("\r\n")) : QString(); }

} // namespace

TDaneKSEF::TDaneKSEF(const QString& URI_, const QString& Zapytanie_, const QString& Odpowiedz_)
    : Odpowiedz(Odpowiedz_), Zapytanie(Zapytanie_), URI(URI_)
{
    TExtractUri u;
    ParseUri(URI, 0, u);
    // "a=1&b=2" becomes two entries; an address without a host, or a query without an equals sign,
    // leaves Parametry unset rather than empty.
    if (!u.Host.isEmpty() && u.Query.contains(u'='))
        Parametry = u.Query.split(u'&');
    DaneZapytania = Splaszcz(Zapytanie);
    DaneOdpowiedzi = Splaszcz(Odpowiedz);
}

TDaneKSEF::~TDaneKSEF() = default;

std::optional<QStringList> TDaneKSEF::Splaszcz(const QString& Tekst)
{
    const QString t = Tekst.trimmed();
    if (!((t.startsWith(u'{') && t.endsWith(u'}')) || (t.startsWith(u'[') && t.endsWith(u']'))))
        return std::nullopt;
    try {
        TWoxStrings linie;
        JsonTextToLines(t.toUtf8(), linie);
        return linie.Lines();
    } catch (const Exception&) {
        return std::nullopt;
    }
}

QString TDaneKSEF::Wartosc(const std::optional<QStringList>& Linie, const QString& Sciezka)
{
    if (!Linie)
        return {};
    // The equals sign closes the path, so "nip" does not match "nipInne=5"; the first matching
    // line wins.
    const QString klucz = Sciezka + QLatin1Char('=');
    for (const QString& l : *Linie)
        if (l.startsWith(klucz))
            return l.mid(klucz.size());
    return {};
}

TDaneKSEFDrv TDaneKSEF::KlasaDlaApi(int Typ)
{
    const auto it = daneKlasy().find(Typ);
    return it == daneKlasy().end() ? TDaneKSEFDrv() : it->second;
}

// A second call for the same type replaces the earlier maker.
void TDaneKSEF::ZarejestrujKlase(int Typ, TDaneKSEFDrv Klasa) { daneKlasy()[Typ] = std::move(Klasa); }

std::unique_ptr<TDaneKSEF> TDaneKSEF::Utworz(int Typ, const QString& URI, const QString& Zapytanie, const QString& Odpowiedz)
{
    const TDaneKSEFDrv k = KlasaDlaApi(Typ);
    return k ? k(URI, Zapytanie, Odpowiedz) : nullptr;
}

QString TDaneKSEF::OpisTekst() const
{
    QString t;
    Opis(t);
    return t;
}

QString TDaneKSEF::KontekstTekst() const
{
    QString t;
    Kontekst(t);
    return t;
}

int TDaneKSEF::IleNumerowFaktur() const { return daneIle(NumeryFaktur()); }
int TDaneKSEF::IleNumerowKSEF() const { return daneIle(NumeryKSEF()); }
int TDaneKSEF::IleNumerowNIP() const { return daneIle(NumeryNIP()); }
int TDaneKSEF::IleNumerowPESEL() const { return daneIle(NumeryPESEL()); }
QString TDaneKSEF::TekstNumerowKSEF() const { return daneTekst(NumeryKSEF()); }
QString TDaneKSEF::TekstNumerowNIP() const { return daneTekst(NumeryNIP()); }
QString TDaneKSEF::TekstNumerowPESEL() const { return daneTekst(NumeryPESEL()); }
QString TDaneKSEF::TekstParametrow() const { return daneTekstListy(Parametry); }
QString TDaneKSEF::TekstZapytania() const { return daneTekstListy(DaneZapytania); }
QString TDaneKSEF::TekstOdpowiedzi() const { return daneTekstListy(DaneOdpowiedzi); }
