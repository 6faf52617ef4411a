/*
 * Holds the choices behind the goods picker. A filter text selects a letter tab, the option and
 * the document settle the mode, and TowaryDoWyboru walks a warehouse and keeps the items that
 * TowarPasuje accepts. The remaining functions give the texts for the stock cell and the label.
 */
#include "warehouse/woxWybierzTowary.h"

#include "core/woxFilters.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/woxBazaX1.h"

QStringList LiteryWyboru()
{
    QStringList l {QStringLiteral("*")};
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'X')
            l << QString(QLatin1Char(c));
    return l;
}

QString LiteraFiltruTowarow(const QString& filtr)
{
    // "łosoś" gives "L"; "123" has no letters and gives "*". "Xero" also gives "*", because X has
    // no tab in LiteryWyboru.
    const QString litery = OnlyLetters(StripPolishLetters(filtr)).toUpper();
    if (litery.isEmpty())
        return QStringLiteral("*");
    const QString l = litery.left(1);
    return LiteryWyboru().contains(l) ? l : QStringLiteral("*");
}

int TrybWyboruDla(int tryb, const TWoxBaseObject* dokument, bool tylkoDostepne)
{
    if (tryb != twTowary || !tylkoDostepne)
        return tryb;
    auto* f = dynamic_cast<const TFaktura*>(dokument);
    // A document that is not a TFaktura leaves f null and keeps mode 1, as does an invoice class
    // that is neither a sale nor a T_WZ.
    if (!dokument || (f && (f->DokSprzedazy() || f->JestKlasy("T_WZ"))))
        return twDostepne;
    return tryb;
}

bool TowarPasuje(TTowar& t, int tryb, const QString& filtr, const QString& litera)
{
    const bool usluga = t.Usluga();
    if ((tryb == twTowary && usluga) || (tryb == twDostepne && (usluga || t.Ilosc() <= Currency())) ||
        (tryb == twUslugi && !usluga))
        return false;
    // A filter text replaces the letter tab: with both given, litera is not looked at.
    if (!filtr.isEmpty())
        return t.PasujeDoFiltra(filtr);
    return litera.isEmpty() || litera == QLatin1String("*") || MatchesInitial(litera, t.Nazwa());
}

QVector<TTowar*> TowaryDoWyboru(TBazaX1* baza, int tryb, const QString& filtr, const QString& litera)
{
    QVector<TTowar*> w;
    if (!baza)
        return w;
    // The items are returned as pointers to the warehouse's own objects, not copies; deleted ones
    // are left out.
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* t = dynamic_cast<TTowar*>(baza->GetItem(i)); t && !t->GetUsuniety() && TowarPasuje(*t, tryb, filtr, litera))
            w << t;
    return w;
}

QString StanTowaruTekst(const TTowar& t)
{
    if (t.Usluga())
        return QStringLiteral("usługa");
    const Currency q = t.Ilosc();
    return q > Currency() ? t.IloscStr() : QStringLiteral("brak");
}

QString OpisWybranychTowarow(int towary, int uslugi)
{
    if (towary + uslugi == 0)
        return QStringLiteral("Kliknij dwukrotnie, aby dodać pozycję z magazynu do listy");
    QStringList czesci;
    if (towary > 0)
        czesci << PluralText(towary, QStringLiteral("towar"), QStringLiteral("towary"), QStringLiteral("towarów"));
    if (uslugi > 0)
        czesci << PluralText(uslugi, QStringLiteral("usługę"), QStringLiteral("usługi"), QStringLiteral("usług"));
    return QStringLiteral("Wybrano ") + czesci.join(QStringLiteral(" i "));
}
