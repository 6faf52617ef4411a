/*
 * Describes the invoice fields by number (caption, element name, path, value type, identifier
 * kind, repetition) and reads the value of a field that occurs once. The number minus one is the
 * index into kFields, while types, identifier kinds and repetition sit in separate range lists
 * keyed by the same numbers, so table and lists must change together. Reading first turns away
 * repeating and unknown numbers through Krotnosc, then takes the path from the row, lets
 * schemaElement translate the catalogue name, and asks TwoxKsefXmlPath for the node or list from
 * which the text comes.
 */
#include "ksef/model/ksefSchemaFields.h"

#include "core/woxProperties.h"

#include <initializer_list>
#include <utility>

namespace {

// The row's position is the field number, repeated in the comment at its end. Rows are not sorted
// by path: 148 to 172 hang on path 47, while 173 to 176 go back to 37. Inserting a row shifts the
// numbers after it, and the bounds in kIntegers, kCurrencies, kRepeated and kAlgos would then
// point at the wrong fields.
struct FieldRow {
    // Path number as TwoxKsefXmlPath counts them; fields can share one, as 4 and 5 share path 4.
    TTypSciezkiKSEF path;
    // Identifies a field only together with the path: KodKraju stands in rows 6, 10 and 28, among
    // others.
    const char* element;
    // UTF-8 text with Polish letters. Captions repeat, such as "E-mail" in 14 to 16, so they
    // cannot serve as a key.
    const char* caption;
};

// clang-format off
// P_14_xW holds the VAT in złoty (P_14_x the invoice currency's), so it carries "PLN".
const FieldRow kFields[LiczbaPolKSEF] = {
    {3, "PrefiksPodatnika", "Prefiks transakcji UE"},   // 1
    {3, "NrEORI", "Numer EORI"},   // 2
    {3, "StatusInfoPodatnika", "Status podatnika"},   // 3
    {4, "NIP", "NIP"},   // 4
    {4, "Nazwa", "Nazwa sprzedawcy - Podmiot1"},   // 5
    {5, "KodKraju", "Kod kraju"},   // 6
    {5, "AdresL1", "Adres sprzedawcy - Podmiot1"},   // 7
    {5, "AdresL2", "Adres cd."},   // 8
    {5, "GLN", "Kod GLN"},   // 9
    {6, "KodKraju", "Kod kraju"},   // 10
    {6, "AdresL1", "Korespondencja - Adres"},   // 11
    {6, "AdresL2", "Korespondencja - Adres cd."},   // 12
    {6, "GLN", "Kod GLN"},   // 13
    {7, "Email1", "E-mail"},   // 14
    {7, "Email2", "E-mail"},   // 15
    {7, "Email3", "E-mail"},   // 16
    {7, "Telefon1", "Telefon"},   // 17
    {7, "Telefon2", "Telefon"},   // 18
    {7, "Telefon3", "Telefon"},   // 19
    {8, "NrEORI", "Numer EORI"},   // 20
    {8, "NrKlienta", "Numer klienta"},   // 21
    {8, "IDNabywcy", "ID nabywcy"},   // 22
    {8, "JST", "JST"},   // 23
    {8, "GV", "GV"},   // 24
    {9, "NIP", "NIP"},   // 25
    {9, "KodUE", "Kod UE"},   // 26
    {9, "NrVatUE", "Numer VAT (TIN) UE"},   // 27
    {9, "KodKraju", "Kod innego kraju"},   // 28
    {9, "NrID", "Inny ID"},   // 29
    {9, "BrakID", "Brak ID"},   // 30
    {9, "Nazwa", "Nazwa nabywcy - Podmiot2"},   // 31
    {10, "KodKraju", "Kod kraju"},   // 32
    {10, "AdresL1", "Adres nabywcy - Podmiot2"},   // 33
    {10, "AdresL2", "Adres cd."},   // 34
    {10, "GLN", "Kod GLN"},   // 35
    {11, "KodKraju", "Kod kraju"},   // 36
    {11, "AdresL1", "Korespondencja - Adres"},   // 37
    {11, "AdresL2", "Korespondencja - Adres cd."},   // 38
    {11, "GLN", "Kod GLN"},   // 39
    {12, "Email1", "E-mail"},   // 40
    {12, "Email2", "E-mail"},   // 41
    {12, "Email3", "E-mail"},   // 42
    {12, "Telefon1", "Telefon"},   // 43
    {12, "Telefon2", "Telefon"},   // 44
    {12, "Telefon3", "Telefon"},   // 45
    {13, "IDNabywcy", "ID nabywcy"},   // 46
    {13, "NrEORI", "Numer EORI"},   // 47
    {13, "Rola", "Rola"},   // 48
    {13, "RolaInna", "Inna rola"},   // 49
    {13, "OpisRoli", "Opis innej roli"},   // 50
    {13, "Udzial", "Udział"},   // 51
    {13, "NrKlienta", "Numer klienta"},   // 52
    {14, "NIP", "NIP"},   // 53
    {14, "IDWew", "ID wewn."},   // 54
    {14, "KodUE", "Kod UE"},   // 55
    {14, "NrVatUE", "Numer VAT (TIN) UE"},   // 56
    {14, "KodKraju", "Kod innego kraju"},   // 57
    {14, "NrID", "Inny ID"},   // 58
    {14, "BrakID", "Brak ID"},   // 59
    {14, "Nazwa", "Nazwa innego podmiotu - Podmiot3"},   // 60
    {15, "KodKraju", "Kod kraju"},   // 61
    {15, "AdresL1", "Adres innego podmiotu - Podmiot3"},   // 62
    {15, "AdresL2", "Adres cd."},   // 63
    {15, "GLN", "Kod GLN"},   // 64
    {16, "KodKraju", "Kod kraju"},   // 65
    {16, "AdresL1", "Korespondencja - Adres"},   // 66
    {16, "AdresL2", "Korespondencja - Adres cd."},   // 67
    {16, "GLN", "Kod GLN"},   // 68
    {17, "Email1", "E-mail"},   // 69
    {17, "Email2", "E-mail"},   // 70
    {17, "Email3", "E-mail"},   // 71
    {17, "Telefon1", "Telefon"},   // 72
    {17, "Telefon2", "Telefon"},   // 73
    {17, "Telefon3", "Telefon"},   // 74
    {19, "KodWaluty", "Kod Waluty"},   // 75
    {19, "P_1", "Data wystawienia"},   // 76
    {19, "P_1M", "Miejsce wystawienia"},   // 77
    {19, "P_2", "Numer faktury"},   // 78
    {19, "P_6", "Data sprzedaży"},   // 79
    {19, "P_13_1", "Netto 23%"},   // 80
    {19, "P_14_1", "VAT 23%"},   // 81
    {19, "P_14_1W", "VAT 23% PLN"},   // 82
    {19, "P_13_2", "Netto 8%"},   // 83
    {19, "P_14_2", "VAT 8%"},   // 84
    {19, "P_14_2W", "VAT 8% PLN"},   // 85
    {19, "P_13_3", "Netto 5%"},   // 86
    {19, "P_14_3", "VAT 5%"},   // 87
    {19, "P_14_3W", "VAT 5% PLN"},   // 88
    {19, "P_13_4", "Netto taxi"},   // 89
    {19, "P_14_4", "VAT taxi"},   // 90
    {19, "P_14_4W", "VAT taxi PLN"},   // 91
    {19, "P_13_5", "Netto szczególne"},   // 92
    {19, "P_14_5", "VAT szczególne"},   // 93
    {19, "P_13_6_1", "Netto 0% bez WDT i eksportu"},   // 94
    {19, "P_13_6_2", "Netto 0% WDT"},   // 95
    {19, "P_13_6_3", "Netto 0% eksport"},   // 96
    {19, "P_13_7", "Netto zwolnione"},   // 97
    {19, "P_13_8", "Netto poza teryt. kraju"},   // 98
    {19, "P_13_9", "Netto art. 100 ust. 1 pkt 4"},   // 99
    {19, "P_13_10", "Netto odwrotne obciążenie"},   // 100
    {19, "P_13_11", "Brutto w procedurze marży"},   // 101
    {19, "P_15", "Należność ogółem"},   // 102
    {19, "KursWalutyZ", "Kurs waluty"},   // 103
    {19, "RodzajFaktury", "Rodzaj faktury"},   // 104
    {19, "PrzyczynaKorekty", "Przyczyna korekty"},   // 105
    {19, "TypKorekty", "Typ korekty"},   // 106
    {19, "OkresFaKorygowanej", "Okres faktury korygowanej"},   // 107
    {19, "NrFaKorygowany", "Numer faktury korygowanej"},   // 108
    {19, "P_15ZK", "Fa P 15ZK"},   // 109
    {19, "KursWalutyZK", "Kurs waluty"},   // 110
    {19, "FP", "Fa FP"},   // 111
    {19, "TP", "Fa TP"},   // 112
    {19, "ZwrotAkcyzy", "Zwrot akcyzy"},   // 113
    {21, "OkresFa_P_6_Od", "Sprzedaż od"},   // 114
    {21, "OkresFa_P_6_Do", "Sprzedaż do"},   // 115
    {22, "P_16", "Metoda kasowa"},   // 116
    {22, "P_17", "Samofakturowanie"},   // 117
    {22, "P_18", "Odwrotne obciążenie"},   // 118
    {22, "P_18A", "Podzielona płatność"},   // 119
    {22, "P_23", "Faktura WE uproszczona"},   // 120
    {23, "P_19", "Zwolnienie"},   // 121
    {23, "P_19A", "Zwolnienie - ustawa"},   // 122
    {23, "P_19B", "Zwolnienie - dyrektywa"},   // 123
    {23, "P_19C", "Zwolnienie - inny przepis"},   // 124
    {23, "P_19N", "Brak zwolnienia"},   // 125
    {24, "P_22", "Nowe środki transportu"},   // 126
    {24, "P_42_5", "Obowiązek z art. 42 ust. 5"},   // 127
    {24, "P_22N", "Brak nowych środków transportu"},   // 128
    {26, "P_PMarzy", "Procedura marży"},   // 129
    {26, "P_PMarzy_2", "Marża dla biur podróży"},   // 130
    {26, "P_PMarzy_3_1", "Marża - towary używane"},   // 131
    {26, "P_PMarzy_3_2", "Marża - dzieła sztuki"},   // 132
    {26, "P_PMarzy_3_3", "Marża - kolekcjonerskie i antyki"},   // 133
    {26, "P_PMarzyN", "Brak procedury marży"},   // 134
    {27, "DataWystFaKorygowanej", "Data wystawienia faktury korygowanej"},   // 135
    {27, "NrFaKorygowanej", "Numer faktury korygowanej"},   // 136
    {27, "NrKSeF", "Jest numer KSEF faktury korygowanej"},   // 137
    {27, "NrKSeFFaKorygowanej", "Numer KSEF faktury korygowanej"},   // 138
    {27, "NrKSeFN", "Nie ma numeru KSEF faktury korygowanej"},   // 139
    {28, "PrefiksPodatnika", "Prefiks transakcji UE"},   // 140
    {31, "IDNabywcy", "ID nabywcy"},   // 141
    {34, "P_6Z", "Data otrzymania zaliczki częściowej"},   // 142
    {34, "P_15Z", "Kwota zaliczki częściowej"},   // 143
    {34, "KursWalutyZW", "Kurs waluty"},   // 144
    {36, "NrKSeFZN", "Nie ma numeru KSEF faktury zaliczkowej"},   // 145
    {36, "NrFaZaliczkowej", "Numer faktury zaliczkowej"},   // 146
    {36, "NrKSeFFaZaliczkowej", "Numer KSEF faktury zaliczkowej"},   // 147
    {47, "NrWierszaFa", "Numer wiersza"},   // 148
    {47, "UU_ID", "UUID"},   // 149
    {47, "P_6A", "Data sprzedaży"},   // 150
    {47, "P_7", "Nazwa towaru lub usługi"},   // 151
    {47, "Indeks", "Indeks"},   // 152
    {47, "GTIN", "GTIN"},   // 153
    {47, "PKWiU", "PKWiU"},   // 154
    {47, "CN", "CN"},   // 155
    {47, "PKOB", "PKOB"},   // 156
    {47, "P_8A", "Jednostka miary"},   // 157
    {47, "P_8B", "Ilość"},   // 158
    {47, "P_9A", "Cena jedn. netto"},   // 159
    {47, "P_9B", "Cena jedn. brutto"},   // 160
    {47, "P_10", "Rabat od ceny jedn."},   // 161
    {47, "P_11", "Wartość netto"},   // 162
    {47, "P_11A", "Wartość brutto"},   // 163
    {47, "P_11Vat", "Kwota VAT"},   // 164
    {47, "P_12", "Stawka podatku"},   // 165
    {47, "P_12_XII", "Stawka XII 6a"},   // 166
    {47, "P_12_Zal_15", "Z załącznika nr 15"},   // 167
    {47, "KwotaAkcyzy", "Kwota akcyzy"},   // 168
    {47, "GTU", "Kod GTU"},   // 169
    {47, "Procedura", "Kod procedury"},   // 170
    {47, "KursWaluty", "Kurs waluty"},   // 171
    {47, "StanPrzed", "Stan przed korektą"},   // 172
    {37, "SumaObciazen", "Suma obciążeń"},   // 173
    {37, "SumaOdliczen", "Suma odliczeń"},   // 174
    {37, "DoZaplaty", "Razem do zapłaty"},   // 175
    {37, "DoRozliczenia", "Razem do rozliczenia"},   // 176
    {38, "Kwota", "Kwota obciążenia"},   // 177
    {38, "Powod", "Powód obciążenia"},   // 178
    {39, "Kwota", "Kwota odliczenia"},   // 179
    {39, "Powod", "Powód odliczenia"},   // 180
    {40, "Zaplacono", "Zapłacono w całości"},   // 181
    {40, "DataZaplaty", "Data zapłaty"},   // 182
    {40, "ZnacznikZaplatyCzesciowej", "Zapłacono w części lub całości"},   // 183
    {40, "FormaPlatnosci", "Forma płatności"},   // 184
    {40, "PlatnoscInna", "Jest inna forma płatności"},   // 185
    {40, "OpisPlatnosci", "Inna forma płatności"},   // 186
    {40, "LinkDoPlatnosci", "Link do płatności"},   // 187
    {40, "Platnosc_IPKSeF", "Identyfikator płatności KSEF"},   // 188
    {41, "KwotaZaplatyCzesciowej", "Kwota zapłaty częściowej"},   // 189
    {41, "DataZaplatyCzesciowej", "Data zapłaty częściowej"},   // 190
    {41, "FormaPlatnosci", "Forma płatności"},   // 191
    {41, "PlatnoscInna", "Inna forma płatności"},   // 192
    {41, "OpisPlatnosci", "Opis innej formy płatności"},   // 193
    {42, "Termin", "Termin płatności"},   // 194
    {43, "Ilosc", "Ilość..."},   // 195
    {43, "Jednostka", "...czego..."},   // 196
    {43, "ZdarzeniePoczatkowe", "...poczynając od"},   // 197
    {48, "WarunkiDostawy", "Warunki dostawy"},   // 198
    {48, "KursUmowny", "Kurs umowny"},   // 199
    {48, "WalutaUmowna", "Waluta umowna"},   // 200
    {48, "PodmiotPosredniczacy", "Podmiot pośredniczący"},   // 201
    {49, "Umowy_DataUmowy", "Data umowy"},   // 202
    {49, "Umowy_NrUmowy", "Numer umowy"},   // 203
    {50, "Zamowienia_DataZamowienia", "Data zamówienia"},   // 204
    {50, "Zamowienia_NrZamowienia", "Numer zamówienia"},   // 205
    {59, "WartoscZamowienia", "WartoscZamowienia"},   // 206
    {60, "NrWierszaZam", "Numer wiersza"},   // 207
    {60, "UU_IDZ", "UUID"},   // 208
    {60, "P_7Z", "Nazwa towaru lub usługi"},   // 209
    {60, "IndeksZ", "Indeks"},   // 210
    {60, "GTINZ", "GTIN"},   // 211
    {60, "PKWiUZ", "PKWiU"},   // 212
    {60, "CNZ", "CN"},   // 213
    {60, "PKOBZ", "PKOB"},   // 214
    {60, "P_8AZ", "Jednostka miary"},   // 215
    {60, "P_8BZ", "Ilość"},   // 216
    {60, "P_9AZ", "Cena jedn. netto"},   // 217
    {60, "P_11NettoZ", "Wartość netto"},   // 218
    {60, "P_11VatZ", "Kwota VAT"},   // 219
    {60, "P_12Z", "Stawka podatku"},   // 220
    {60, "P_12Z_XII", "Stawka XII 6a"},   // 221
    {60, "P_12Z_Zal_15", "Z załącznika nr 15"},   // 222
    {60, "GTUZ", "Kod GTU"},   // 223
    {60, "ProceduraZ", "Kod procedury"},   // 224
    {60, "KwotaAkcyzyZ", "Kwota akcyzy"},   // 225
    {60, "StanPrzedZ", "Stan przed korektą"},   // 226
    {62, "StopkaFaktury", "Stopka faktury"},   // 227
    {63, "PelnaNazwa", "Pełna nazwa firmy"},   // 228
    {63, "KRS", "KRS"},   // 229
    {63, "REGON", "REGON"},   // 230
    {63, "BDO", "BDO"},   // 231
};
// clang-format on

const FieldRow* wierszPola(TTypPolaKSEF f) { return f >= 1 && f <= LiczbaPolKSEF ? &kFields[f - 1] : nullptr; }

using Ranges = std::initializer_list<std::pair<int, int>>;

// Both ends belong to a range, so a single number is written as a pair such as {30, 30}. The pairs
// are tried one after another and need not be sorted. Passing Ranges by value copies only the
// view, not the pairs.
bool inRanges(int f, Ranges ranges)
{
    for (const auto& [a, b] : ranges)
        if (f >= a && f <= b)
            return true;
    return false;
}

// Field numbers that Typ reports as ptInteger; none of them is in kCurrencies as well. Ranges are
// split where a neighbour has another type: 121 (P_19) is in, 122 to 124 (P_19A to P_19C) are left
// out and so count as text, and 125 (P_19N) opens the next range.
const Ranges kIntegers{{3, 3},     {23, 24},   {30, 30},   {48, 49},   {59, 59},   {106, 106}, {111, 113},
                       {116, 121}, {125, 134}, {137, 137}, {139, 139}, {145, 145}, {167, 167}, {172, 172},
                       {181, 181}, {183, 185}, {191, 192}, {195, 195}, {201, 201}, {222, 222}, {226, 226}};
// Holds more than amounts of money: the exchange rate in 103, the quantity in 158 and the share in
// 51 are ptCurrency too. 165 (P_12) lies between two listed ranges but is left out, so it is text.
const Ranges kCurrencies{{51, 51},   {80, 103},  {109, 110}, {143, 144}, {158, 164}, {166, 166},
                         {168, 168}, {171, 171}, {173, 177}, {179, 179}, {189, 189}, {199, 199},
                         {206, 206}, {216, 219}, {221, 221}, {225, 225}};
// Must agree with the path table: a field belongs here when its path repeats, as 141 on path 31,
// or lies inside a repeating one, as 195 on path 43. The exceptions are 14 to 19 and 40 to 45.
// Their paths 7 and 12 repeat, but a name such as Email2 picks one fixed item, so they count as
// single. 69 to 74 are listed all the same, because path 17 lies under the repeating 13.
const Ranges kRepeated{{46, 74}, {135, 139}, {141, 172}, {177, 180}, {189, 197}, {202, 205}, {207, 231}};

// The fields member is only a view of its pairs, whose array lives as long as the kAlgos entry it
// was written in. Copying an entry does not copy the pairs.
struct AlgoRanges {
    TAlgo algo;
    Ranges fields;
};
// Algo takes the first entry that holds the number. No number stands in two entries, so their
// order has no effect; a number added twice would make it matter. One entry can gather the same
// element from several sections, as algoGLN does with 9, 13, 35, 39, 64 and 68.
const AlgoRanges kAlgos[] = {
    {algoKrajPL, {{1, 1}, {140, 140}}},
    {algoEORI, {{2, 2}, {20, 20}, {47, 47}}},
    {algoNIPpl, {{4, 4}, {25, 25}, {53, 53}}},
    {algoKrajISO, {{6, 6}, {10, 10}, {28, 28}, {32, 32}, {36, 36}, {57, 57}, {61, 61}, {65, 65}}},
    {algoGLN, {{9, 9}, {13, 13}, {35, 35}, {39, 39}, {64, 64}, {68, 68}}},
    {algoEmail, {{14, 16}, {40, 42}, {69, 71}}},
    {algoTelefon, {{17, 19}, {43, 45}, {72, 74}}},
    {algoNumerKlienta, {{21, 21}, {52, 52}}},
    {algoIdNabywcy, {{22, 22}, {46, 46}}},
    {algoKrajUE, {{26, 26}, {55, 55}}},
    {algoNIPueBezKraju, {{27, 27}, {56, 56}}},
    {algoInnyID, {{29, 29}, {58, 58}}},
    {algoIdwewKSEF, {{54, 54}}},
    {algoWalutaISO, {{75, 75}, {200, 200}}},
    {algoNumerDok, {{78, 78}, {136, 136}, {146, 146}}},
    {algoFakturaKSEF, {{138, 138}, {147, 147}}},
    {algoUUID, {{149, 149}, {208, 208}}},
    {algoGTIN, {{153, 153}, {211, 211}}},
    {algoPKWIU, {{154, 154}, {212, 212}}},
    {algoCN, {{155, 155}, {213, 213}}},
    {algoPKOB, {{156, 156}, {214, 214}}},
    {algoGTU, {{169, 169}, {223, 223}}},
    {algoProcedura, {{170, 170}, {224, 224}}},
    {algoIpKsef, {{188, 188}}},
    {algoKRS, {{229, 229}}},
    {algoREGON, {{230, 230}}},
    {algoBDO, {{231, 231}}},
};

// The schema element a catalogue name stands for where the two differ: the contact fields are
// the Email or Telefon of the n-th contact item, the others the element without the section's
// prefix. Index -1: a child of the path's node.
struct SchemaElement {
    QString name;
    // Zero-based, so one less than the digit in the catalogue name.
    int item = -1;
};

// Indexes kFields without a check, so f must lie in 1..LiczbaPolKSEF; Wartosc sees to that before
// it calls. Field 15, Email2, becomes Email with item 1; 114, OkresFa_P_6_Od, becomes P_6_Od with
// -1; 80, P_13_1, keeps its name with -1.
SchemaElement schemaElement(TTypPolaKSEF f)
{
    const QString e = QString::fromLatin1(kFields[f - 1].element);
    static const QLatin1StringView contacts[] = {QLatin1StringView("Email"), QLatin1StringView("Telefon")};
    // A contact name is the base plus exactly one digit. The length test keeps out longer names
    // that merely start the same way and makes sure back() has a character to read. An item number
    // of two digits would not match.
    for (const QLatin1StringView base : contacts)
        if (e.size() == base.size() + 1 && e.startsWith(base) && e.back().isDigit())
            return {base, e.back().digitValue() - 1};
    // Cuts at the first underscore only, since the rest may hold more of them: in OkresFa_P_6_Od
    // the cut is 7 and P_6_Od remains. The prefixes are spelled out because an underscore alone
    // does not mark one; P_13_1 and UU_ID must stay whole.
    const qsizetype cut = e.indexOf(QLatin1Char('_'));
    if (cut > 0 && (e.startsWith(QLatin1String("OkresFa_")) || e.startsWith(QLatin1String("Platnosc_"))
                    || e.startsWith(QLatin1String("Umowy_")) || e.startsWith(QLatin1String("Zamowienia_"))))
        return {e.mid(cut + 1), -1};
    return {e, -1};
}

// Gives an invalid QVariant when there is nothing to read from, which a caller can tell apart from
// a valid one that holds an empty text.
QVariant childText(const TXMLFaNode& node, const QString& name)
{
    // Przypisany is tested first, so that the other two questions are put only to an assigned
    // node, and the class must know the name before Element is asked for it.
    if (!node.Przypisany() || !node.Istnieje() || !node.Klasa().Wlasciwosc(name))
        return {};
    const TXMLFaNode child = node.Element(name);
    if (!child.Przypisany())
        return {};
    return QVariant(child.OwnText());
}

} // namespace

// Decodes as UTF-8 because the captions hold letters such as those in "Ilość"; Latin-1, enough for
// the element names, would garble them.
QString TwoxKsefXmlField::Opis(TTypPolaKSEF f)
{
    const FieldRow* r = wierszPola(f);
    return r ? QString::fromUtf8(r->caption) : QString();
}

// Returns the catalogue name untranslated: Email2 for 15, Platnosc_IPKSeF for 188. To look up a
// child in the document, the name has to go through schemaElement first.
QString TwoxKsefXmlField::Element(TTypPolaKSEF f)
{
    const FieldRow* r = wierszPola(f);
    return r ? QString::fromLatin1(r->element) : QString();
}

// The 0 for an unknown field is also the number for "no path", so it can be passed straight on:
// XPath(0) is empty and Wezel gives an unassigned node.
TTypSciezkiKSEF TwoxKsefXmlField::Sciezka(TTypPolaKSEF f)
{
    const FieldRow* r = wierszPola(f);
    return r ? r->path : 0;
}

// Text is the fallback: a known field in neither list is ptString, as is the date in 76 (P_1). A
// new row forgotten in both lists therefore becomes text without any warning.
int TwoxKsefXmlField::Typ(TTypPolaKSEF f)
{
    if (!wierszPola(f))
        return 0;
    if (inRanges(f, kIntegers))
        return ptInteger;
    if (inRanges(f, kCurrencies))
        return ptCurrency;
    return ptString;
}

// For an unknown field, Typ's 0 is cast as well, so the result is whatever PropTypName answers for
// 0.
QString TwoxKsefXmlField::NazwaTypu(TTypPolaKSEF f) { return PropTypName(TPropTyp(Typ(f))); }

// algoNic has two meanings here: the number is unknown, or the field has no identifier kind, as 5
// (Nazwa). A caller that must tell them apart can ask Krotnosc, which is 0 only for an unknown
// number.
TAlgo TwoxKsefXmlField::Algo(TTypPolaKSEF f)
{
    if (!wierszPola(f))
        return algoNic;
    for (const AlgoRanges& a : kAlgos)
        if (inRanges(f, a.fields))
            return a.algo;
    return algoNic;
}

// Empty in both algoNic cases, so NazwaAlgo is asked only about a real identifier kind.
QString TwoxKsefXmlField::OpisIdentyfikatora(TTypPolaKSEF f)
{
    const TAlgo a = Algo(f);
    return a == algoNic ? QString() : NazwaAlgo(a);
}

// The 2 is a mark for "repeats", not a count; 1 means one place in the document and 0 an unknown
// number. Field 15 gives 1 although its path repeats, while 70, the same contact element under
// path 17, gives 2.
int TwoxKsefXmlField::Krotnosc(TTypPolaKSEF f)
{
    if (!wierszPola(f))
        return 0;
    return inRanges(f, kRepeated) ? 2 : 1;
}

// Reads from one of three places: the n-th contact item, the path's node itself, or a child of
// that node. The value is the element's text whatever Typ says, so converting it is up to the
// caller. A repeating field gives an invalid QVariant rather than the value of its first item.
QVariant TwoxKsefXmlField::Wartosc(TTypPolaKSEF f, const TXMLFaktura& Root)
{
    // A 2 ends here because there is no single value to return, a 0 because the number is unknown.
    // The latter also protects schemaElement, which indexes the table unchecked, so this test must
    // stay ahead of it.
    if (Krotnosc(f) != 1 || !Root.Przypisany())
        return {};
    const TTypSciezkiKSEF p = Sciezka(f);
    const SchemaElement e = schemaElement(f);
    if (e.item >= 0) {
        // Field 15 asks for the list of path 7 and its item 1, so it has a value only when at
        // least two contact items are present.
        const std::optional<TXMLFaList> list = TwoxKsefXmlPath::Kolekcja(Root, p);
        // No list and too few items give the same empty answer, and Items is asked only for an
        // index below Count.
        if (!list || e.item >= list->Count())
            return {};
        return childText(list->Items(e.item), e.name);
    }
    // Only fields on a path that does not repeat get this far, so the node is the element itself
    // and not the first of several.
    const TXMLFaNode node = TwoxKsefXmlPath::Wezel(Root, p);
    if (!node.Przypisany() || !node.Istnieje())
        return {};
    // A class with no children of its own and no Przodek has nothing to look up by name, so the
    // node's own text is the value and e.name is not used. With a Przodek set, an empty
    // Wlasciwosci is not taken as proof of that, and the lookup by name goes ahead.
    if (node.Klasa().Wlasciwosci.empty() && !node.Klasa().Przodek)
        return QVariant(node.OwnText());
    // Uses the translated name: for 188 the child looked up under path 40 is IPKSeF, not
    // Platnosc_IPKSeF.
    return childText(node, e.name);
}
