/*
 * Chooses which user records to list, turns one record into the texts of its row, judges a country
 * cell and stops a deletion that must not happen. The functions keep no state of their own, and
 * the deletion check reports through abort helpers instead of a return value.
 */
#include "admin/woxUzytkownicy.h"

#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxJoin.h"
#include "registers/algoKraje.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"

void WybierzUzytkownikow(TBazaX1& store, const QString& filter, bool withDeleted, TwoxTempList& list)
{
    const int count = store.Count();
    for (int i = 0; i < count && i < store.ItemCount(); ++i) {
        auto* user = dynamic_cast<TUzytkownik*>(store.GetItem(i));
        if (!user)
            continue;
        if (user->GetUsuniety() && !withDeleted)
            continue;
        const TDane* d = user->Dane();
        const QString text =
            d ? JoinScalarValues({user->Nazwa(), d->Adres(), d->AdresKodMiasto(), d->NIP(), d->Regon(), d->Konto(), d->Bank()})
              : user->Nazwa();
        // A filter made of blanks counts as no filter, so it lists everybody.
        if (!filter.trimmed().isEmpty() && !MatchesAllWords(filter, text))
            continue;
        list.DodajObiekt(user, false);
    }
}

QStringList WierszUzytkownika(const TUzytkownik& user)
{
    const TDane* d = user.Dane();
    // Without company data the row has three cells instead of ten, so a caller must not index past
    // the name.
    if (!d)
        return {user.Domyslny() ? QStringLiteral("tak") : QStringLiteral("nie"), QString(), user.Nazwa()};
    return {user.Domyslny() ? QStringLiteral("tak") : QStringLiteral("nie"),
            d->NIP(),
            user.Nazwa(),
            d->Kraj(),
            // the one-line address already leads with the street
            d->AdresKodMiasto().isEmpty() ? d->Adres() : d->AdresKodMiasto(),
            d->Regon(),
            d->telefon(),
            d->komorka(),
            d->faks(),
            d->email()};
}

bool KrajDoPoprawy(const QString& country) { return !country.trimmed().isEmpty() && !JestKodemKrajuISO(country.trimmed()); }

void SprawdzUsuniecieUzytkownika(TBazaX1& store, const TUzytkownik& user)
{
    // Tested first, because a sole user may also be the default and would then be told to choose
    // another one that does not exist.
    if (store.Count() < 2)
        MsgErrorAbort(QStringLiteral("Nie możesz usunąć jedynego użytkownika!"));
    if (user.Domyslny())
        MsgErrorAbortJoin({QStringLiteral("Nie możesz usunąć domyślnego użytkownika."), QStringLiteral("\r\n"),
                           QStringLiteral("Najpierw ustaw innego użytkownika jako domyślnego.")});
}
