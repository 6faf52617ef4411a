#pragma once
// The users list without its window: which own-company records are listed, the texts of a row,
// the country cell's warning, and the checks before a user is deleted.
//
//     TwoxTempList lista;
//     WybierzUzytkownikow(*BazaUzytkownikow(), filtr, czytajUsuniete, lista);
#include <QString>
#include <QStringList>

class TBazaX1;
class TwoxTempList;
class TUzytkownik;

// Users of the store (not owned by the list), those marked deleted only with withDeleted, and
// only those whose name, address, NIP, REGON, account or bank hold every word of the filter.
void WybierzUzytkownikow(TBazaX1& store, const QString& filter, bool withDeleted, TwoxTempList& list);
// Columns 1 to 10 of a user's row: default mark, NIP, name, country, address, REGON, three
// phones and the e-mail.
QStringList WierszUzytkownika(const TUzytkownik& user);
// A country cell that holds no ISO code (a full name, a typo) is coloured.
bool KrajDoPoprawy(const QString& country);
// Refuses with the Polish reason when the user may not be deleted: the only one, or the default.
void SprawdzUsuniecieUzytkownika(TBazaX1& store, const TUzytkownik& user);
