#pragma once
// Texts of a party record: the card, the one-line summary, address blocks, identifiers,
// payment terms, glyphs and flags; the splitting of a one-line street address, the word
// capitalisation of names and the names of the VAT-7 booking kinds. They only read the record.
#include "core/woxGly.h"

#include <QString>
#include <QStringList>

class TDane;

// ---- Card, envelope and short texts ----
QString AdresNaKoperte(const TDane* Dane);
QString DaneWLiniach(const TDane* Dane);
QString DaneKrotkoHtml(const TDane* Dane);
QString PeselLubNip(const TDane* Dane);
bool MaOsobnyAdresWysylki(const TDane* Dane);

// ---- Glyphs ----
TWoxGlyph PersonGlyph(const QString& PESEL, const QString& Imie, bool IsCompany);
TWoxGlyph DaneGlyph(const TDane* Dane);
QString DaneGridGlyphTag(const TDane* Dane);
TWoxGlyph CountryFlagGlyph(const QString& Text);
QString CountryFlagTag(const QString& Text);
TWoxGlyph LanguageFlagGlyph(const QString& Text);
QString LanguageFlagTag(const QString& Text);

// ---- Party texts (a nil party is accepted where the name says "Safe" or "Is") ----
QString SafeDaneText(const TDane* Dane, int Flags);
QString SafeDaneNazwa(const TDane* Dane);
QString NazwaWLinii(const TDane* Dane, bool NoDataText);
bool IsDaneEmpty(const TDane* Dane);
QString FirmaLubImieNazwisko(const TDane& Dane);
QString ImieNazwiskoDanych(const TDane& Dane);
QString NazwiskoImieDanych(const TDane& Dane);
QString TelefonyDanych(const TDane& Dane);
QString TelefonyHtml(const TDane& Dane);
QString IdentyfikatoryDanych(const TDane& Dane, bool WithRegon, bool WithPesel);
QString KrajZagraniczny(const TDane& Dane);
// Wariant 0 main address, 1 shipping address, 2 structured street address.
QString AdresWLiniach(const TDane& Dane, int Wariant);
QString WarunkiPlatnosci(const TDane& Dane);
QString AgeTextDanych(const TDane& Dane);

// ---- Addresses and names ----
struct TAdresRec {
    QString Ulica;      // street without its "ul." prefix
    QString Numer;      // the number part as written
    int NumerDomu = 0;  // digits of the house number
    QString NrDomu;     // Numer before the first "/"
    QString NrLokalu;   // Numer after the house number and its "/"
};
TAdresRec SplitAddress(const QString& Text);
QString CapitalizeWords(const QString& Text);

// ---- VAT-7 booking kinds (stored by ordinal: the order is fixed) ----
enum TKsiegowanieVAT7 : quint8 {
    v7_nieznane,
    v7_p10_terytorium_kraju_zwolnione_od_podatku,
    v7_p11_poza_terytorium_kraju,
    v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4,
    v7_p13_kraj_stawka_0,
    v7_p13_p14_kraj_stawka_0_dostawa_towarow_art_129,
    v7_p15_p16_kraj_stawka_5,
    v7_p17_p18_kraj_stawka_8,
    v7_p19_p20_kraj_stawka_23,
    v7_WDT,
    v7_p22_Eksport_towarow,
    v7_WNT,
    v7_p25_p26_Import_towarow_art_33a,
    v7_Import_uslug_bez_art28b,
    v7_Import_uslug_od_podatnikow_VAT_art28b,
    v7_import_uslug_naliczony_nalezny,
    __ex_v7_odwrotne_obciazenie_sprzedawca,
    __ex_v7_odwrotne_obciazenie_nabywca,
    v7_nabycie_srodkow_trwalych,
    v7_nabycie_pozostale,
    v7_odwrotne_obciazenie_nabywca,
    v7_spis_z_natury,
    v7_kasy_rejestrujace,
    v7_srodki_transportu,
    v7_paliwa_silnikowe,
    v7_k44_korekta_naliczonego_srodki_trwale,
    v7_k45_korekta_naliczonego_towary,
    __ex_v7_k46_korekta_zle_dlugi_nabywca,
    __ex_v7_k47_korekta_zle_dlugi_sprzedawca,
    v7_Import_uslug_bez_art28b_jakoST,
    v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST,
    v7_WNT_jakoST,
};
inline constexpr int LiczbaKsiegowanVAT7 = v7_WNT_jakoST + 1;
QString NazwaKsiegowaniaVAT7(TKsiegowanieVAT7 Kind);
// The kinds' own names, in ordinal order: a published kind is read and written by them.
const QStringList& NazwyWartosciVAT7();
