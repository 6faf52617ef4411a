/*
 * Turns codes printed on goods, vehicles, plates and tyres into readable descriptions by table
 * lookup. Small range and prefix tables are compiled in as constants, while the PKD classes and
 * plate districts come from text resources read through LinieZasobu and kept after first use. An
 * input that is not recognised yields an empty string, a zero or, in OpisDOT, a fixed message, so
 * callers test the result instead of catching errors. The lookups need no set-up call, since the
 * two cached tables load themselves.
 */
#include "registers/algoTabele.h"

#include "core/woxStringList.h"
#include "registers/algoKody.h"

#include <QFile>

#include <memory>

namespace {

QString tabeleDigits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

struct Range {
    int from;
    int to;
    const char16_t* name;
};

// Returns the first row whose inclusive bounds hold n, so the earlier of two overlapping rows
// wins. A number in a gap gives a null string: in eanRanges 380 finds Bułgaria and 381 finds
// nothing.
QString tabeleFind(const Range* ranges, size_t count, int n)
{
    for (size_t i = 0; i < count; ++i)
        if (n >= ranges[i].from && n <= ranges[i].to)
            return QString::fromUtf16(ranges[i].name);
    return {};
}

// For EAN codes that begin with 0. The key is the second and third digits, not the first three: a
// code starting 030 is looked up as 30 and gives "leki".
constexpr Range eanZeroRanges[] = {
    {0, 3, u"USA/Kanada"}, {4, 4, u"kod wewnętrzny"}, {5, 19, u"USA/Kanada"}, {20, 29, u"kod wewnętrzny sprzedawcy"},
    {30, 39, u"leki"}, {40, 49, u"kod wewnętrzny sprzedawcy"}, {50, 59, u"(kupony)"}, {60, 99, u"USA/Kanada"},
};

// For the other EAN codes, keyed by the first three digits. The gaps are meaningful: a prefix
// without a row, such as 384, yields no country.
constexpr Range eanRanges[] = {
    {100, 139, u"USA"}, {200, 299, u"kod wewnętrzny sprzedawcy"}, {300, 379, u"Francja/Monako"},
    {380, 380, u"Bułgaria"}, {383, 383, u"Słowenia"}, {385, 385, u"Chorwacja"}, {387, 387, u"Bośnia i Hercegowina"},
    {389, 389, u"Czarnogóra"}, {400, 439, u"Niemcy"}, {440, 440, u"Niemcy (ex. NRD)"}, {450, 459, u"Japonia"},
    {460, 469, u"Rosja"}, {470, 470, u"Kirgistan"}, {471, 473, u"Tajwan"}, {474, 474, u"Estonia"},
    {475, 475, u"Łotwa"}, {477, 477, u"Litwa"}, {478, 478, u"Uzbekistan"}, {479, 479, u"Sri Lanka"},
    {480, 480, u"Filipiny"}, {481, 481, u"Białoruś"}, {482, 482, u"Ukraina"}, {484, 484, u"Mołdawia"},
    {485, 485, u"Armenia"}, {486, 486, u"Gruzja"}, {487, 487, u"Kazachstan"}, {488, 488, u"Tadżykistan"},
    {489, 489, u"Hong Kong"}, {490, 499, u"Japonia"}, {500, 509, u"Wielka Brytania"}, {520, 521, u"Grecja"},
    {528, 528, u"Liban"}, {529, 529, u"Cypr"}, {530, 530, u"Albania"}, {531, 531, u"Macedonia"},
    {535, 535, u"Malta"}, {539, 539, u"Irlandia"}, {540, 549, u"Belgia i Luksemburg"}, {560, 560, u"Portugalia"},
    {569, 569, u"Islandia"}, {570, 579, u"Dania, Wyspy Owcze i Grenlandia"}, {590, 590, u"Polska"},
    {594, 594, u"Rumunia"}, {599, 599, u"Węgry"}, {600, 601, u"RPA"}, {603, 603, u"Ghana"},
    {604, 604, u"Senegal"}, {608, 608, u"Bahrain"}, {609, 609, u"Mauritius"}, {611, 611, u"Maroko"},
    {613, 613, u"Algieria"}, {615, 615, u"Nigeria"}, {616, 616, u"Kenia"}, {618, 618, u"Wyberzeże Kości Słoniowej"},
    {619, 619, u"Tunezja"}, {621, 621, u"Syria"}, {622, 622, u"Egipt"}, {624, 624, u"Libia"},
    {625, 625, u"Jordania"}, {626, 626, u"Iran"}, {627, 627, u"Kuwejt"}, {628, 628, u"Arabia Saudyjska"},
    {629, 629, u"Zjednoczone Emiraty Arabskie"}, {640, 649, u"Finlandia"}, {690, 699, u"Chiny"},
    {700, 709, u"Norwegia"}, {729, 729, u"Izrael"}, {730, 739, u"Szwecja"}, {740, 740, u"Gwatemala"},
    {741, 741, u"Salwador"}, {742, 742, u"Honduras"}, {743, 743, u"Nikaragua"}, {744, 744, u"Kostaryka"},
    {745, 745, u"Panama"}, {746, 746, u"Dominikana"}, {750, 750, u"Meksyk"}, {754, 755, u"Kanada"},
    {759, 759, u"Wenezuela"}, {760, 769, u"Szwajcaria i Lichtenstein"}, {770, 771, u"Kolumbia"},
    {773, 773, u"Urugwaj"}, {775, 775, u"Peru"}, {777, 777, u"Boliwia"}, {779, 779, u"Argentyna"},
    {780, 780, u"Chile"}, {784, 784, u"Paragwaj"}, {785, 785, u"Peru"}, {786, 786, u"Ekwador"},
    {789, 790, u"Brazylia"}, {800, 839, u"Włochy, San Marino i Watykan"}, {840, 849, u"Hiszpania i Andorra"},
    {850, 850, u"Kuba"}, {858, 858, u"Słowacja"}, {859, 859, u"Czechy"}, {860, 860, u"Serbia"},
    {865, 865, u"Mongolia"}, {867, 867, u"Korea Północna"}, {868, 869, u"Turcja"}, {870, 879, u"Holandia"},
    {880, 880, u"Korea Południowa"}, {884, 884, u"Kambodża"}, {885, 885, u"Tajlandia"}, {888, 888, u"Singapur"},
    {890, 892, u"Indie"}, {893, 893, u"Wietnam"}, {896, 896, u"Pakistan"}, {899, 899, u"Indonezja"},
    {900, 919, u"Austria"}, {930, 939, u"Australia"}, {940, 949, u"Nowa Zelandia"},
    {950, 950, u"(kod specjalny GS1)"}, {951, 951, u"(kod specjalny EPCglobal)"}, {955, 955, u"Malezja"},
    {958, 958, u"Makao"}, {960, 969, u"przyporządkowania kodów EAN-8"}, {977, 977, u"ISSN (Periodyki)"},
    {978, 979, u"ISBN (Książki)"}, {980, 980, u"pokwitowania zwrotu"}, {981, 981, u"kupony walutowe"},
    {983, 983, u"kupony walutowe"}, {990, 999, u"kupony"},
};

struct VinMaker {
    const char16_t* prefix;
    const char16_t* maker;
};

// Tried in this order; the first prefix that begins the VIN wins.
constexpr VinMaker vinMakers[] = {
    {u"029", u"GAZ"}, {u"1F", u"Ford"}, {u"1G", u"General Motors"}, {u"1H", u"Honda"}, {u"1L", u"Lincoln"},
    {u"1N", u"Nissan"}, {u"1VW", u"Volkswagen"}, {u"1YV", u"Mazda"}, {u"10F", u"Citroen"}, {u"1C3", u"Chrysler"},
    {u"1C4", u"Chrysler"}, {u"1C7", u"Dodge"}, {u"1C8", u"Chrysler"}, {u"1J4", u"Jeep"}, {u"1J8", u"Jeep"},
    {u"1JC", u"Jeep"}, {u"1P4", u"Chrysler"}, {u"1T1", u"Toyota"}, {u"1Y1", u"Chevrolet"}, {u"2CN", u"Suzuki"},
    {u"2P4", u"Plymouth"}, {u"2F", u"Ford"}, {u"2M", u"Mercury"}, {u"2G", u"General Motors"}, {u"2HM", u"Hyundai"},
    {u"2W", u"Western Star"}, {u"3FE", u"Ford"}, {u"3G", u"General Motors"}, {u"3VW", u"Volkswagen"},
    {u"4GD", u"Opel"}, {u"4N2", u"Nissan"}, {u"4T1", u"Toyota"}, {u"4F", u"Mazda"}, {u"4M", u"Mercury"},
    {u"4S", u"Isuzu"}, {u"4US", u"BMW"}, {u"4V", u"Volvo"}, {u"5L", u"Lincoln"}, {u"6F", u"Ford"},
    {u"6H", u"Holden"}, {u"6MM", u"Mitsubishi"}, {u"6T1", u"Toyota"}, {u"915", u"Suzuki"}, {u"977", u"Saab"},
    {u"9BW", u"Volkswagen"}, {u"BJ7", u"Toyota"}, {u"E0L", u"Opel"}, {u"FSM", u"Fiat"}, {u"JBM", u"Mitsubishi"},
    {u"JA", u"Isuzu"}, {u"JDA", u"Daihatsu"}, {u"JF", u"Subaru"}, {u"JH", u"Honda"}, {u"JK", u"Kawasaki"},
    {u"JM", u"Mazda"}, {u"JN", u"Nissan"}, {u"JS", u"Suzuki"}, {u"JT", u"Toyota"}, {u"JY", u"Yamaha"},
    {u"KL", u"Daewoo"}, {u"KM", u"Hyundai"}, {u"MA3", u"Suzuki"}, {u"MAL", u"Hyundai"}, {u"MMB", u"Mitsubishi"},
    {u"KN", u"Kia"}, {u"NIE", u"BMW"}, {u"NM", u"Toyota"}, {u"P0X", u"Nissan"}, {u"SAX", u"Rover"},
    {u"SHH", u"Honda"}, {u"SUL", u"Lublin"}, {u"SAL", u"Land Rover"}, {u"SAJ", u"Jaguar"}, {u"SB", u"Toyta"},
    {u"SCC", u"Lotus"}, {u"SJN", u"Nissan"}, {u"SUA", u"Autosan"}, {u"SUF", u"Fiat"}, {u"SUJ", u"Jelcz"},
    {u"SUP", u"FSO"}, {u"SUU", u"Solaris"}, {u"SZ9", u"Epoka"}, {u"SAR", u"ROVER"}, {u"TMB", u"Skoda"},
    {u"TSM", u"Suzuki"}, {u"TRA", u"Ikarus"}, {u"TRU", u"Audi"}, {u"UWA", u"Opel"}, {u"V7N", u"Citroen"},
    {u"VF8", u"Renault"}, {u"VNK", u"Toyota"}, {u"VOL", u"Opel"}, {u"VU1", u"Chrysler"}, {u"VF1", u"Renault"},
    {u"VF3", u"Peugeot"}, {u"VF7", u"Citroën"}, {u"VS", u"SEAT"}, {u"VT", u"Yamaha"}, {u"WF", u"Ford"},
    {u"WOL", u"Opel"}, {u"WA", u"Audi"}, {u"WB", u"BMW"}, {u"WD", u"Mercedes-Benz"}, {u"WMA", u"MAN"},
    {u"WMW", u"MINI"}, {u"WP", u"Porsche"}, {u"W0", u"Opel"}, {u"WV", u"Volkswagen"}, {u"XBL", u"Volvo"},
    {u"XLB", u"Volvo"}, {u"XMC", u"Mitsubishi"}, {u"YK1", u"Saab"}, {u"YS3", u"Saab"}, {u"YV1", u"Volvo"},
    {u"YCM", u"Mazda"}, {u"YNK", u"Toyota"}, {u"ZDF", u"Ferrari"}, {u"ZFA", u"Fiat"}, {u"ZFF", u"Ferrari"},
    {u"ZLA", u"Lancia"}, {u"ZAR", u"Alfa Romeo"}, {u"ZS0", u"Peugeot"},
};

// A row matches when the VIN's first character equals first and its second occurs anywhere in
// seconds, which serves as a set of characters.
struct VinRegion {
    char16_t first;
    const char16_t* seconds;   // the second characters that select this row
    const char16_t* name;
};

// Covers first characters that are split between countries; those with a single answer are settled
// in RegionVIN before this table is read. A pair in no row, such as N then A, gives no region.
constexpr VinRegion vinRegions[] = {
    {u'8', u"ABCDE", u"Argentyna"}, {u'8', u"FGHJK", u"Chile"}, {u'8', u"LMNPR", u"Ekwador"},
    {u'8', u"STUVW", u"Peru"}, {u'8', u"XYZ12", u"Wenezuela"},
    {u'9', u"ABCDE3456789", u"Brazylia"}, {u'9', u"FGHJK", u"Kolumbia"}, {u'9', u"LMNPR", u"Paragwaj"},
    {u'9', u"STUVW", u"Urugwaj"}, {u'9', u"XYZ12", u"Trynidad i Tobago"},
    {u'K', u"ABCDE", u"Sri Lanka"}, {u'K', u"FGHJK", u"Izrael"}, {u'K', u"LMNPR", u"Korea Południowa"},
    {u'M', u"ABCDE", u"Indie"}, {u'M', u"FGHJK", u"Indonezja"}, {u'M', u"LMNPR", u"Tajlandia"},
    {u'N', u"FGHJK", u"Pakistan"}, {u'N', u"LMNPR", u"Turcja"},
    {u'S', u"ABCDEFGHJKLM", u"Wielka Brytania"}, {u'S', u"NPRST", u"Niemcy"}, {u'S', u"UVWXYZ", u"Polska"},
    {u'T', u"ABCDEFGH", u"Szwajcaria"}, {u'T', u"JKLMNP", u"Czechy"}, {u'T', u"RSTUV", u"Węgry"},
    {u'T', u"WXYZ01", u"Portugalia"},
    {u'U', u"567", u"Słowacja"}, {u'U', u"HJKLM", u"Dania"}, {u'U', u"NPRST", u"Irlandia"}, {u'U', u"UVWXYZ", u"Rumunia"},
    {u'V', u"ABCDE", u"Austria"}, {u'V', u"FGHJKLMNPR", u"Francja"}, {u'V', u"STUVW", u"Hiszpania"},
    {u'V', u"XYZ12", u"Jugosławia"}, {u'V', u"345", u"Chorwacja"}, {u'V', u"67890", u"Estonia"},
    {u'X', u"ABCDE", u"Bułgaria"}, {u'X', u"FGHJK", u"Grecja"}, {u'X', u"LMNPR", u"Holandia"},
    {u'X', u"STUVW34567890", u"Rosja"}, {u'X', u"XYZ12", u"Luksemburg"},
    {u'Y', u"ABCDE", u"Belgia"}, {u'Y', u"FGHJK", u"Finlandia"}, {u'Y', u"LMNPR", u"Malta"},
    {u'Y', u"STUVW", u"Szwecja"}, {u'Y', u"XYZ12", u"Norwegia"}, {u'Y', u"345", u"Białoruś"},
    {u'Y', u"67890", u"Ukraina"},
    {u'Z', u"ABCDEFGHJKLMNPR", u"Włochy"}, {u'Z', u"XYZ12", u"Słowenia"}, {u'Z', u"345", u"Litwa"},
};

// ISO 4000-1 load indices 45 to 170, in kilograms.
constexpr int loadIndexKg[] = {
    165, 170, 175, 180, 185, 190, 195, 200, 206, 212, 218, 224, 230, 236, 243, 250, 257, 265, 272, 280,
    290, 300, 307, 315, 325, 335, 345, 355, 365, 375, 387, 400, 412, 425, 437, 450, 462, 475, 487, 500,
    515, 530, 545, 560, 580, 600, 615, 630, 650, 670, 690, 710, 730, 750, 775, 800, 825, 850, 875, 900,
    925, 950, 975, 1000, 1030, 1060, 1090, 1120, 1150, 1180, 1215, 1250, 1285, 1320, 1360, 1400, 1450, 1500,
    1550, 1600, 1650, 1700, 1750, 1800, 1850, 1900, 1950, 2000, 2060, 2120, 2180, 2240, 2300, 2360, 2430,
    2500, 2575, 2650, 2725, 2800, 2900, 3000, 3075, 3150, 3250, 3350, 3450, 3550, 3650, 3750, 3875, 4000,
    4125, 4250, 4375, 4500, 4625, 4750, 4875, 5000, 5150, 5300, 5450, 5600, 5800, 6000,
};
// Entry i belongs to index 45 + i, so 45 to 170 needs 170 - 45 + 1 = 126 entries. A value dropped
// by mistake stops the build here instead of shifting the later loads and letting NosnoscOpony
// read past the end.
static_assert(std::size(loadIndexKg) == 126);

struct Plate {
    QString code;
    QString name;
};

// Loads the table on the first call and hands out the same vector afterwards. If the resource
// can't be read, the vector stays empty for the rest of the run.
const std::vector<Plate>& tabelePlates()
{
    static const std::vector<Plate> plates = [] {
        std::vector<Plate> v;
        for (const QString& line : LinieZasobu(QStringLiteral("rejestracje.txt")))
            v.push_back({line.section(u'=', 0, 0), line.section(u'=', 1)});
        return v;
    }();
    return plates;
}

// Reports whether the whole text is a number. Empty text returns before *n is touched, while other
// unreadable text puts 0 there, so callers set their variable first.
bool tabeleNumber(const QString& s, int* n)
{
    if (s.isEmpty())
        return false;
    bool ok = false;
    *n = s.toInt(&ok);
    return ok;
}

}  // namespace

// Keeps the order of the file, which PowiatRejestracji relies on when a code is listed twice.
QStringList LinieZasobu(const QString& Name)
{
    QFile f(u":/registers/" + Name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // Trimming also removes the carriage return that a split on line feeds leaves behind in a CRLF
    // file.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

void WypelnijPKD(QStringList& WordList)
{
    WordList = LinieZasobu(QStringLiteral("pkd2007.txt"));
}

// The static is filled completely before the pointer is first handed out. It keeps ownership, so
// callers must not delete the result, and a change made through it is seen by the other callers.
TKlasyfikacja* KlasyfikacjaPKD()
{
    static const std::unique_ptr<TKlasyfikacja> pkd = [] {
        auto k = std::make_unique<TKlasyfikacja>(2, nullptr);
        TListaSlownik* lista = k->ListaSlownika();
        lista->SetBezPliku(true);
        QStringList linie;
        WypelnijPKD(linie);
        for (const QString& linia : linie)
            lista->Add(linia);
        return k;
    }();
    return pkd.get();
}

// Spaces and hyphens don't matter, as just the digits are checked and looked up. In-store codes
// are tested first, then the leading-zero table, then the three-digit one, where a number starting
// 590 gives Polska.
QString KrajEAN(const QString& Text)
{
    const QString d = tabeleDigits(Text);
    if (!SprawdzEAN13(d))
        return {};
    if (d.startsWith(u"04") || d.startsWith(u"20"))
        return QStringLiteral("kod wewnętrzny sprzedawcy");
    if (d.startsWith(u'0'))
        return tabeleFind(eanZeroRanges, std::size(eanZeroRanges), d.mid(1, 2).toInt());
    return tabeleFind(eanRanges, std::size(eanRanges), d.left(3).toInt());
}

// Other than in the EAN form, the number is used without a check, so "83" by itself already gives
// Polska. Losing the final X of an ISBN-10 does no harm, because the leading digits decide.
QString KrajISBN(const QString& Text)
{
    QString body = tabeleDigits(Text);
    // Leaves out the three-digit EAN prefix and the final check digit, so that the body begins
    // with the group number.
    if (SprawdzEAN13(body))
        body = body.mid(3, 9);
    if (body.isEmpty())
        return {};
    // The first digit tells how long the group number is: one digit for 0 to 5 and 7, three for 6,
    // two for 8 and 9.
    switch (body.at(0).unicode()) {
    case u'0':
    case u'1': return QStringLiteral("Wielka Brytania i kraje anglojęzyczne");
    case u'2': return QStringLiteral("Francja i kraje francuskojęzyczne");
    case u'3': return QStringLiteral("Niemcy i kraje niemieckojęzyczne");
    case u'4': return QStringLiteral("Japonia");
    case u'5': return QStringLiteral("Rosja i kraje rosyjskojęzyczne");
    case u'7': return QStringLiteral("Chiny");
    case u'6': {
        // Rows hold the two digits after the 6, so group 615 is stored as 15. Both digits must be
        // present, or "61" would be taken for 601.
        static constexpr Range six[] = {
            {0, 0, u"Iran"}, {1, 1, u"Kazachstan"}, {5, 5, u"Turcja"}, {6, 6, u"Rumunia"}, {7, 7, u"Meksyk"},
            {9, 9, u"Litwa"}, {12, 12, u"Peru"}, {15, 15, u"Węgry"}, {17, 17, u"Ukraina"}, {18, 18, u"Grecja"},
            {19, 19, u"Bułgaria"},
        };
        const QString two = body.mid(1, 2);
        return two.size() == 2 ? tabeleFind(six, std::size(six), two.toInt()) : QString();
    }
    case u'8':
    case u'9': {
        static constexpr Range group[] = {
            {80, 80, u"Czechy i Słowacja"}, {81, 81, u"Indie"}, {82, 82, u"Norwegia"}, {83, 83, u"Polska"},
            {84, 84, u"Hiszpania"}, {85, 85, u"Brazylia"}, {86, 86, u"dawna Jugosławia"}, {87, 87, u"Dania"},
            {88, 88, u"Włochy"}, {89, 89, u"Korea"}, {90, 90, u"Holandia"}, {91, 91, u"Szwecja"},
            {92, 92, u"organizacje międzynarodowe"}, {94, 94, u"Holandia"},
        };
        const QString two = body.left(2);
        return two.size() == 2 ? tabeleFind(group, std::size(group), two.toInt()) : QString();
    }
    default: return {};
    }
}

// Goes by the prefix alone and doesn't check the VIN, so it also answers for a partial number. A
// longer prefix must stand before a shorter one that begins it: a row for WBA placed after WB
// would never be reached.
QString ProducentVIN(const QString& VIN)
{
    for (const VinMaker& m : vinMakers)
        if (VIN.startsWith(QStringView(m.prefix), Qt::CaseInsensitive))
            return QString::fromUtf16(m.maker);
    return {};
}

// Needs a valid VIN, unlike ProducentVIN. Single-answer first characters are tried first, then A
// to H for Africa, then the pairs in vinRegions. For a VIN starting SU the first two S rows lack U
// and the third gives Polska.
QString RegionVIN(const QString& VIN)
{
    if (!SprawdzVIN(VIN))
        return {};
    const QString v = VIN.toUpper();
    const QChar first = v.at(0);
    const QChar second = v.at(1);
    switch (first.unicode()) {
    case u'1':
    case u'4':
    case u'5': return QStringLiteral("USA");
    case u'2': return QStringLiteral("Kanada");
    case u'3': return QStringLiteral("Meksyk");
    case u'6': return QStringLiteral("Australia");
    case u'7': return QStringLiteral("Nowa Zelandia");
    case u'J': return QStringLiteral("Japonia");
    case u'L': return QStringLiteral("Chiny");
    case u'P': return QStringLiteral("Filipiny/Singapur/Malezja");
    case u'R': return QStringLiteral("ZEA/Tajwan/Wietnam");
    case u'W': return QStringLiteral("Niemcy");
    default: break;
    }
    if (first >= u'A' && first <= u'H')
        return QStringLiteral("Afryka");
    for (const VinRegion& r : vinRegions)
        if (r.first == first.unicode() && QStringView(r.seconds).contains(second))
            return QString::fromUtf16(r.name);
    return {};
}

// Tests the length alone, blanks included. The limit of 11 is wider than the 9 that
// PowiatRejestracji accepts, so a plate may pass here and still have no district.
bool SprawdzRejestracje(const QString& Plate)
{
    return Plate.size() >= 4 && Plate.size() <= 11;
}

// The third character decides: a digit there means a two-character code, otherwise three are
// taken. WX12345 gives WX, WPI1234 gives WPI, and WX 12345 takes "WX " and trims it to WX.
QString PrefiksRejestracji(const QString& Plate)
{
    if (Plate.size() < 2)
        return {};
    // a blank after a two-letter code ends the code
    if (Plate.size() > 2 && !(Plate.at(2) >= u'0' && Plate.at(2) <= u'9'))
        return Plate.left(3).trimmed().toUpper();
    return Plate.left(2).toUpper();
}

// Looks first for an equal code and, failing that, for table codes that begin the plate's code.
// Names from the second pass carry a star, which tells an approximate answer from an exact one.
QString PowiatRejestracji(const QString& Plate)
{
    int digits = 0, letters = 0;
    for (QChar c : Plate) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c.isLetter())
            ++letters;
    }
    // Keeps text unlike a plate away from the prefix pass, where a short code could match it by
    // chance.
    if (Plate.count(u' ') > 1 || Plate.size() > 9 || digits < 2 || digits > 7 || letters < 1 || letters > 6)
        return {};
    const QString code = PrefiksRejestracji(Plate);
    const auto& plates = tabelePlates();
    // Read from the end, so when a code is listed twice the later line decides.
    for (auto it = plates.rbegin(); it != plates.rend(); ++it)
        if (it->code.compare(code, Qt::CaseInsensitive) == 0)
            return it->name;
    QString answer;
    // Collects all the matches. For code ABC, with A and then AB in the table, the answer is the
    // starred name of AB followed by the starred name of A.
    for (auto it = plates.rbegin(); it != plates.rend(); ++it)
        if (code.startsWith(it->code, Qt::CaseInsensitive))
            answer += u'*' + it->name;
    return answer;
}

// Kilograms, or 0 when the text isn't one number from 45 to 170. The bounds protect the array: 45
// reads entry 0 (165), 91 entry 46 (615) and 170 entry 125 (6000).
int NosnoscOpony(const QString& LoadIndex)
{
    int n = 0;
    if (!tabeleNumber(LoadIndex.trimmed(), &n) || n < 45 || n > 170)
        return 0;
    return loadIndexKg[n - 45];
}

// Speed in km/h, or 0 for an unknown symbol. A needs a digit from 1 to 8, at 5 km/h a step, so A8
// is 40. For other letters the first character alone counts.
int PredkoscOpony(const QString& SpeedSymbol)
{
    if (SpeedSymbol.isEmpty() || SpeedSymbol.size() > 2)
        return 0;
    const QChar c = SpeedSymbol.at(0).toUpper();
    if (c == u'A') {
        if (SpeedSymbol.size() == 2 && SpeedSymbol.at(1) >= u'1' && SpeedSymbol.at(1) <= u'8')
            return 5 * (SpeedSymbol.at(1).unicode() - u'0');
        return 0;
    }
    // Symbols and speeds run in parallel and must keep the same order and length. H sits between G
    // (90) and J (100) yet means 210.
    static const QString symbols = QStringLiteral("BCDEFGHJKLMNPQRSTUVWY");
    static constexpr int speeds[] = {50, 60, 65, 70, 80, 90, 210, 100, 110, 120, 130,
                                     140, 150, 160, 170, 180, 190, 200, 240, 270, 300};
    const qsizetype i = symbols.indexOf(c);
    return i < 0 ? 0 : speeds[i];
}

// Adds 2000 to the last two digits, so a DOT ending in 3519 gives 2019. As 0 means that no year
// was read, an ending of 00 gives 0 too.
int RocznikDOT(const QString& DOT)
{
    if (DOT.size() < 4)
        return 0;
    const QString last4 = DOT.right(4);
    if (last4.at(0) == u' ')
        return 0;
    int n = 0;
    if (!tabeleNumber(last4.mid(2, 2), &n) || n == 0)
        return 0;
    return 2000 + n;
}

// 3519 becomes "35. tydzień 2019 roku". The length limits are tighter than in RocznikDOT, so a
// full DOT string gives an empty text here even when RocznikDOT finds its year.
QString OpisDOT(const QString& DOT)
{
    if (DOT.size() < 4 || DOT.size() > 5)
        return {};
    const QString last4 = DOT.right(4);
    if (last4.at(0) == u' ')
        return {};
    int week = 0, year = 0;
    if (!tabeleNumber(last4.left(2), &week))
        week = 0;
    if (!tabeleNumber(last4.mid(2, 2), &year))
        year = 0;
    if (week == 0 || year == 0)
        return QStringLiteral("nie rozpoznany DOT");
    return QString::number(week) + u". tydzień " + QString::number(2000 + year) + u" roku";
}
