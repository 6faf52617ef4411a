#pragma once
// The verification of an X1 store against table "dane" without its window: every GUID of the
// file and of the table with its file markers and its row's metadata, whether a file marker
// agrees with the row (same version, same stamp to the second), and the edit of the metadata
// one marker of the file holds.
//
//     TWeryfikacjaX1 w = ZweryfikujMetadane(info.Analiza(), info.ZnacznikiSQL(), od, do_);
//     w.Pozycje[i].Zgodny, w.Zgodnych, w.Niezgodnych, w.Nieobecnych
#include "core/woxTypes.h"
#include "core/woxZnacznik.h"

#include <QString>
#include <QVector>

struct TBazaX1Info;
class T_WoxBaseObject;

// One GUID: its file markers (redundant and skipped first, then current) and the metadata
// marker of its row (all zero when the table has no row).
struct TGUIDznacznik {
    QString GUID;
    TZnacznikArray Znaczniki;
    TZnacznik Metadane;
    bool Zgodny = false;
    int IndeksZgodnego = -1;
    bool MaWiersz() const { return !Metadane.IsEmpty(); }
};
using TGUIDznacznikArray = QVector<TGUIDznacznik>;

struct TWeryfikacjaX1 {
    TGUIDznacznikArray Pozycje;
    int Zgodnych = 0;
    int Niezgodnych = 0;
    int Nieobecnych = 0;
};

// A stamp as the comparison writes it: yyyy-mm-ddThh:mm:ss, milliseconds dropped.
QString StempelPorownania(TDateTime stamp);
// Markers and rows outside [od, do_] (days; both 0: no limit) are left out before comparing.
TWeryfikacjaX1 ZweryfikujMetadane(const TBazaX1Info& analysis, const TZnacznikArray& sqlMarkers, TDateTime od,
                                  TDateTime do_);
// The check list's text: the row's date, number and amount joined by " · ", or the GUID.
QString TekstPozycjiWeryfikacji(const TGUIDznacznik& entry);
// "lbCzas": counts with their Polish nouns and the time the refill took.
QString PodsumowanieWeryfikacji(const TWeryfikacjaX1& result, TDateTime elapsed);

// The stored object of a file marker (a detached copy, the caller frees it); nullptr with the
// reason in errorText.
T_WoxBaseObject* ObiektZnacznika(const QString& fileName, const TZnacznik& marker, QString* errorText);

// The new values of "Edytuj metadane".
struct TNoweMetadane {
    QString Numer;
    bool Pominiety = false;
    bool Usuniety = false;
    bool WObrocie = false;
    Currency Kwota;
    TDateTime Data = 0;
};
TNoweMetadane MetadaneZnacznika(const TZnacznik& marker);
// The marker the edit writes: the row's marker with the new values; the circulation date is
// cleared, set to now, or kept.
TZnacznik NowyZnacznikMetadanych(const TZnacznik& old, const TNoweMetadane& values, TDateTime now);
// The object in the file still carries the row's marker: else the text that refuses the edit.
QString SprawdzZnacznikDoEdycji(const QString& fileName, const TZnacznik& marker);
