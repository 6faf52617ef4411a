#pragma once
// What the VAT register's windows need beyond the month itself: the windows a month opens (the
// tax windows fill them at start), the JPK_V7 writer the JPK window calls (the JPK area fills
// it), and the rules of those windows that tests check without a display: the declaration
// rows, the switch between monthly and quarterly settlement, the views and colour marks of
// the month's entries.
//
//     m->EdytujProsto();          // "Rejestr VAT - Miesiąc" of the month
//     m->PokazJPK();              // "JPK z deklaracją"
#include "tax/wox_dm_RejestrVAT.h"

#include <QList>
#include <functional>

struct TMiesiacVATHooks {
    std::function<bool(TMiesiacVAT& miesiac)> OknoMiesiaca;    // "Rejestr VAT - Miesiąc"; true on OK
    std::function<bool(TMiesiacVAT& miesiac)> OknoJPK;         // "JPK z deklaracją"; true on OK
};
extern TMiesiacVATHooks MiesiacVATHooks;

// What the JPK window asks of the writer: the month's schema version, a fiscal file or a
// working one, the kind (0 full file, 1 records corrected, 2 declaration corrected, 3 both),
// the file name (empty: the writer chooses), silent (no dialog; a working file stays in memory).
struct TZlecenieJPK_V7 {
    TWersjaJPK_V7 Wersja = jpkv7_v3;
    bool Fiskalny = false;
    int Rodzaj = 0;
    QString NazwaPliku;
    bool Cichy = false;
};
// What the writer answers: the XML written, or the reason it refused.
struct TWynikJPK_V7 {
    bool Wygenerowany = false;
    QString TrescXML;
    QString TrescBledu;
};
struct TOknoJPKHooks {
    std::function<void(TMiesiacVAT& miesiac, const TZlecenieJPK_V7& zlecenie, TWynikJPK_V7& wynik)> GenerujJPK_V7;
};
extern TOknoJPKHooks OknoJPKHooks;

// The month's JPK_V7 through the writer; without one the operation stops with "not available".
void GenerujJPK_V7(TMiesiacVAT& miesiac, const TZlecenieJPK_V7& zlecenie, TWynikJPK_V7& wynik);

// ---- The declaration grid of the JPK window ----
struct TWierszDeklaracjiVAT {
    int PoleNetto = 0;   // 0: the row has no base field
    int PoleVAT = 0;     // 0: the row has no tax field
    QString Opis;
    Currency RejestrNetto, RejestrVAT, JPKNetto, JPKVAT;
    // A tick needs a register amount that is not 0 and equals the stored one.
    bool ZgodneNetto() const { return !RejestrNetto.isZero() && RejestrNetto == JPKNetto; }
    bool ZgodneVAT() const { return !RejestrVAT.isZero() && RejestrVAT == JPKVAT; }
};
// The 39 rows: the register's sums (computed fields, for a few rows the stored entered ones)
// beside the stored fields the file is written from.
QList<TWierszDeklaracjiVAT> WierszeDeklaracjiVAT(TMiesiacVAT& miesiac);

// ---- The months window ----
// Flips monthly/quarterly settlement after a question; a closed month refuses. False when the
// user declined.
bool PrzelaczRozliczenieKwartalne(TMiesiacVAT& miesiac);
// The months of the year (all twelve made first), corrections included, in the tax-month order.
QList<TMiesiacVAT*> MiesiaceVATRoku(int rok);

// ---- The month window ----
// Whether an entry shows in view 0 (all), 1 (output tax) or 2 (input tax); entries of other
// classes never show.
bool WpisWWidokuVAT(TWoxBaseObject* obiekt, int widok);
// The KSeF marking of an entry is in order: a valid KSeF number, else (rows: exactly) one of
// OFF, BFK, DI; a simple entry takes any KSeF number.
bool OznaczenieKSEFWierszaPoprawne(const TWierszVAT& wiersz);
bool OznaczenieKSEFWpisuPoprawne(const TWpisVAT& wpis);
// The background of a register cell (columns as the grid's: 1 status ... 14 input tax) as RGB;
// kBialyVAT when nothing marks it. The rules run in order, a later one wins.
constexpr quint32 kBialyVAT = 0xFFFFFF;
constexpr quint32 kBursztynVAT = 0xFFD64A;
constexpr quint32 kSzaryVAT = 0xEFEFEF;
constexpr quint32 kSzaroniebieskiVAT = 0x88A8B9;
constexpr quint32 kZielonyVAT = 0xE0EAB5;
quint32 KolorKomorkiVAT(TwoxWpisPodatkowy& wpis, const TMiesiacVAT& miesiac, int kolumna);
// Sorts a month's entries by index date, then index name; a correction month refuses.
void SortujWpisyVAT(TMiesiacVAT& miesiac);
// Makes a simple entry a full row through the row editor: the row joins the month and the
// entry is marked as cloned into it. Nullptr when the editor was cancelled (nothing changes).
TWierszVAT* SklonujJakoWierszVAT(TwoxWpisPodatkowy* wpis);
