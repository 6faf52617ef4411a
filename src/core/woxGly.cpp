/*
 * Turns glyph numbers into names, stored pictures and drawings. A request for a picture goes
 * through load, which asks ResourceName for the name, takes the image from the hook or the
 * program's resources and stores it with its greyed form; later requests read that store until
 * Clear empties it. Draw makes aqua transparent in a copy and paints it, and DrawAligned works out
 * a position and hands over to Draw. The hooks are read at the time of the call, so one set after
 * a glyph was loaded changes its picture only after Clear.
 */
#include "core/woxGly.h"

#include <QFile>

// While this is empty, ResourceName falls back on the table below; once set, it also decides the
// names that CarMakeGlyph compares.
std::function<QString(int glyph)> GlyphResourceNameHook;

namespace {

// Indexed by the enumeration value, so the order must follow TWoxGlyph exactly: a name added to
// one list alone shifts the names of the glyphs after it. Too many names fail to compile, while
// too few leave null pointers at the end.
const char* const glyphEnumNames[WoxGlyphCount] = {
    "b_None", "b_API_DEMO", "b_API_PROD", "b_KSEF_DEMO", "b_KSEF_PROD", "b_DEMO", "b_PROD",
    "b_KSEF", "b_KSEF2", "b_KSEF_E", "b_XML", "b_Money", "b_Wallet", "b_Karta", "b_Email2",
    "b_Swinkb", "b_Usta", "b_Wirus", "b_Kalendarz", "b_Kalendarz2", "b_Notatka", "b_Smoczek",
    "b_Wisienka", "b_Truskawka", "b_Mordka", "b_Admin", "b_Anuluj", "b_Arrow", "b_Baza",
    "b_Blyskawica", "b_Calc", "b_Calc_Int", "b_Check_Yes", "b_Check_No", "b_Cofnij", "b_Copy",
    "b_Cut", "b_Cytat", "b_Czytnik", "b_Dalej", "b_Delete", "b_Doc", "b_Doc2", "b_Doc3", "b_Doc4",
    "b_Doc5", "b_Dodaj", "b_Dodaj_Dok", "b_DodajN", "b_Drukuj", "b_Drukuj2", "b_Drukuj_Wykaz",
    "b_Dzwonek", "b_DVD", "b_EkoFaktura", "b_Ekran", "b_Ekran2", "b_Email", "b_Fax", "b_Filtruj",
    "b_Folder", "b_Forward_BIG", "b_Gotowe", "b_Gwiazdka", "b_Help", "b_Help2", "b_Home", "b_INfo",
    "b_Info2", "b_Info3", "b_Karta_ECMC", "b_Karta_VISA", "b_Kawa", "b_Klocki", "b_Klucz",
    "b_Klucze", "b_Komp", "b_Koperta", "b_KP", "b_Ksiazka", "b_Ksiazki", "b_Ksiezyc", "b_Kubek",
    "b_KW", "b_Ludki", "b_Ludziki", "b_Ludzik2", "b_Magazyn_MM", "b_Magazyn_PZ", "b_Magazyn_WZ",
    "b_Magic", "b_Mail", "b_Mail2", "b_Megafon", "b_MP3", "b_Napisz", "b_Narzedzia",
    "b_Narzedzia_Torba", "b_Notatnik", "b_Notatnik2", "b_Notatnik3", "b_Notka", "b_Notka2",
    "b_Nowy", "b_OK", "b_OK_OK", "b_OKgreen", "b_OnOff", "b_Otworz", "b_On", "b_Ona", "b_Ono",
    "b_Oni", "b_Oni3", "b_Oni4", "b_One", "b_Oni_Biznes", "b_Parasol", "b_Paste", "b_PDF",
    "b_PenDrive", "b_Pinezka", "b_Pinezka2", "b_Play_FF", "b_Play_Next", "b_Play_Open",
    "b_Play_Pause", "b_Play_Play", "b_Play_Prev", "b_Play_Rewind", "b_Play_Stop", "b_Powtorz",
    "b_Przelew", "b_Przelew_Podatki", "b_Przelew_ZUS", "b_Raport", "b_Redo", "b_Samochod",
    "b_Samochod_Przod", "b_Serce", "b_Serce2", "b_Slonce", "b_Slupek", "b_SMS", "b_Sortuj",
    "b_Spinacz", "b_Stop", "b_Stoper", "b_Strona", "b_Strzalka", "b_Strzalka_Lewo",
    "b_Strzalka_Gora", "b_Strzalka_GoraDol", "b_Strzalka_Dol", "b_Strzalka_PrawoLewo", "b_Suma",
    "b_Strzalka_Niebieska_Prawo", "b_Strzalka_Niebieska_Lewo", "b_Strzalka_Zielona_Prawo",
    "b_Strzalka_Zielona_Lewo", "b_Strzalka_Czerwona_Prawo", "b_Strzalka_Czerwona_Lewo", "b_Swinka",
    "b_Szukaj", "b_Szukaj2", "b_Tabela", "b_Tabela2", "b_Tabela3", "b_Tabela4", "b_Tarcza_OK",
    "b_Tarcza_Question", "b_Tarcza_Stop", "b_Tarcza_Uwaga", "b_Telefon", "b_UE", "b_Ulubione",
    "b_USB", "b_Ustaw", "b_Ustaw2", "b_Ustaw3", "b_Usun", "b_UsunN", "b_Uwaga", "b_Wait", "b_Wait2",
    "b_Windows", "b_W_Dol", "b_W_Gore", "b_Wizard", "b_Wizytowka", "b_Write", "b_Write2", "b_Wstaw",
    "b_Wstaw2", "b_Wstecz", "b_WWW", "b_WWW_Open", "b_Wykres", "b_Wykres_1", "b_Wykres_2",
    "b_Wykres_3", "b_Wykres_4", "b_Wykres_5", "b_Wykres_6", "b_Zakupy", "b_Zakupy_2", "b_Zakupy_3",
    "b_Zakupy_Torba", "b_Zamknij", "b_Zamknij2", "b_Zegar", "b_Zegar_2", "b_Zegar_3", "b_Zapisz",
    "b_Zarowka", "b_Zmien", "b_Zmien_Dok", "b_Zoom", "b_Nozyczki", "b_Sklonuj", "b_Lampa",
    "b_Lampa_On", "b_Torba", "b_Torba_On", "b_Slownik", "b_Slownik_On", "flaga_AL", "flaga_BG",
    "flaga_BY", "flaga_CN", "flaga_CZ", "flaga_DE", "flaga_DK", "flaga_ES", "flaga_ET", "flaga_FI",
    "flaga_FR", "flaga_GR", "flaga_HU", "flaga_IT", "flaga_JP", "flaga_NL", "flaga_NO", "flaga_PL",
    "flaga_PT", "flaga_RO", "flaga_RU", "flaga_SE", "flaga_TR", "flaga_UA", "flaga_UK", "FLAGA_CA",
    "FLAGA_US", "FLAGA_CH", "FLAGA_UE", "Green_switch_On", "Green_switch_Off",
    "Green_switch_On_Disabled", "Green_switch_Off_Disabled", "grid_Ekofaktura", "grid_Mail",
    "grid_OK_No", "grid_OK_Yes", "grid_OK_No_T", "grid_OK_Yes_T", "grid_On", "grid_Ona", "grid_Oni",
    "grid_Oni3", "grid_Oni_Biznes", "grid_Phone", "grid_Uwaga", "grid_WWW", "grid_KP", "grid_KW",
    "grid_Przelew", "grid_Visa", "grid_WZ", "grid_PZ", "glyph_h1", "glyph_h2", "glyph_h2M",
    "glyph_h3", "glyph_h3M", "glyph_h4", "glyph_h4M", "glyph_h5", "glyph_h5M", "glyph_h_BO",
    "glyph_h_BB", "glyph_h_HB", "glyph_h_FB", "h_Gwiazdka", "m_Admin", "m_Szukaj", "m_Tabela",
    "m_Dodaj", "m_Drukuj", "m_Filtruj", "m_KP", "m_Magazyn_MM", "m_Magazyn_PZ", "m_Magazyn_WZ",
    "m_Mail", "m_Nowe", "m_Nowy", "m_PDF", "m_Przelew", "m_Przelew_Podatki", "m_Przelew_ZUS",
    "m_Sortuj", "m_Zmien", "m_Usun", "m_Ustaw", "mk_Karta", "mk_Rejestr", "mk_Lokata", "mk_Budzet",
    "mk_Bar", "mk_Wykres", "mk_Konto", "p_Dodaj", "p_Drukuj", "p_Filtruj", "p_Magazyn_MM",
    "p_Magazyn_PZ", "p_Magazyn_WZ", "p_Usun", "p_Zmien", "s_Audi", "s_BMW", "s_Chevrolet",
    "s_Citroen", "s_Dacia", "s_Dodge", "s_Ferrari", "s_Fiat", "s_Ford", "s_Honda", "s_Hyundai",
    "s_Mercedes", "s_Opel", "s_Peugeot", "s_Porsche", "s_Renault", "s_Skoda", "s_VW", "s_Daewoo",
    "s_Kia", "s_Lamborghini", "s_Lancia", "s_LandRover", "s_Mazda", "s_Mini", "s_Mitsubishi",
    "s_Nissan", "s_Rover", "s_Seat", "s_Suzuki", "s_Toyota", "s_Volvo", "s_AlfaRomeo", "s_Chrysler",
    "s_FSO", "s_SAAB", "s_Subaru", "s_JEEP", "s_Lublin", "std_Check_No", "std_Check_Yes",
    "std_CheckMark", "std_CheckMark_No", "std_Disabled", "z_Bank_AIG", "z_Bank_BGK", "z_Bank_BGZ",
    "z_Bank_BISE", "z_Bank_BOS", "z_Bank_BPH", "z_Bank_BRE", "z_Bank_BWE", "z_Bank_BZWBK",
    "z_Bank_BZWBK2", "z_Bank_CITI", "z_Bank_DEUTSCHE", "z_Bank_DOM", "z_Bank_DOMINET",
    "z_Bank_EUROBANK", "z_Bank_FIAT", "z_Bank_FORTIS", "z_Bank_GE", "z_Bank_GETIN", "z_Bank_GMAC",
    "z_Bank_INGBSK", "z_Bank_INTELIGO", "z_Bank_INVESTBANK", "z_Bank_KREDYTBANK", "z_Bank_Lukas",
    "z_Bank_mBank", "z_Bank_Millennium", "z_Bank_Multibank", "z_Bank_NBP", "z_Bank_NORDEA",
    "z_Bank_Pekao", "z_Bank_PKOBP", "z_Bank_Pocztowy", "z_Bank_Raiffeisen", "z_Bank_Santander",
    "z_Bank_SKOK", "z_Bank_Visalogo", "z_Bank_VolksWagen", "b_Data_Nastepna", "b_Data_Poprzednia",
    "b_Data_Niemozliwa", "b_Circle", "b_Circle_OK", "b_Circle_Check", "b_Circle_Check_OK", "b_QR",
};

} // namespace

QString GlyphEnumName(int glyph)
{
    // Number 0 is inside the range here and gives "b_None", although the picture methods refuse
    // it.
    if (glyph < 0 || glyph >= WoxGlyphCount)
        return {};
    return QString::fromLatin1(glyphEnumNames[glyph]);
}

// When set, this alone supplies the pictures: the resources are not searched even if it returns a
// null image.
std::function<QImage(const QString&)> GlyphImageHook;

namespace {

// Comparisons mask the alpha byte away, so a pixel of this colour counts as aqua whatever its
// alpha.
const QRgb glyphAqua = qRgb(0, 255, 255);

// Zero is b_None and has no picture, so the first usable number is 1. The image arrays are indexed
// only after this test.
bool validGlyph(int g) { return g > 0 && g < WoxGlyphCount; }

QImage loadGlyphImage(const QString& name)
{
    if (GlyphImageHook)
        return GlyphImageHook(name);
    // The first file that exists wins, .png before .bmp. If it exists but cannot be read, the
    // result is a null image and the other extension is not tried.
    for (const char* ext : {".png", ".bmp"}) {
        const QString path = QStringLiteral(":/glyphs/") + name + QLatin1String(ext);
        if (QFile::exists(path))
            return QImage(path);
    }
    return {};
}

} // namespace

QImage GreyedGlyph(const QImage& Normal)
{
    // The work is done on an ARGB32 copy, so each pixel is one QRgb and the caller's image stays
    // as it was.
    QImage img = Normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            // Aqua is left alone because Draw still has to find it; averaged, it would become the
            // visible grey 170.
            if ((p & 0xFFFFFF) == (glyphAqua & 0xFFFFFF))
                continue;
            // A plain mean with integer division: red 200, green 100 and blue 31 give 331 / 3 =
            // 110. Alpha is carried over.
            const int g = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return img;
}

TwoxGly& TwoxGly::Instance()
{
    static TwoxGly gly;
    return gly;
}

void TwoxGly::load(int Glyph)
{
    // A null image marks a glyph that is not loaded yet. The number is tested first because it
    // indexes the array.
    if (!validGlyph(Glyph) || !normal_[Glyph].isNull())
        return;
    QImage img = loadGlyphImage(ResourceName(Glyph));
    // A missing picture becomes a 16 by 16 block of aqua: it keeps its room in a layout, but Draw
    // turns it wholly transparent. Being stored, it also saves a new search on the next call.
    if (img.isNull()) {
        img = QImage(16, 16, QImage::Format_ARGB32);
        img.fill(glyphAqua);
    }
    // Both forms are filled together, which is why testing normal_ alone is enough above.
    normal_[Glyph] = img.convertToFormat(QImage::Format_ARGB32);
    greyed_[Glyph] = GreyedGlyph(normal_[Glyph]);
}

QImage TwoxGly::Normal(int Glyph)
{
    // load ignores an invalid number without a report, so the range is tested again before
    // indexing; such a number gives a null image.
    load(Glyph);
    return validGlyph(Glyph) ? normal_[Glyph] : QImage();
}

QImage TwoxGly::Greyed(int Glyph)
{
    load(Glyph);
    return validGlyph(Glyph) ? greyed_[Glyph] : QImage();
}

void TwoxGly::Draw(QPainter* Canvas, int X, int Y, bool Enabled, int MaxSize, int Overlay, int Glyph, QSize& Size)
{
    // Cleared first, so that a refused glyph reports 0 by 0 and not the caller's old value.
    Size = QSize(0, 0);
    if (Glyph == b_None || !validGlyph(Glyph))
        return;
    const QImage img = Enabled ? Normal(Glyph) : Greyed(Glyph);
    // Aqua is the transparent colour of every glyph.
    QImage shown = img.convertToFormat(QImage::Format_ARGB32);
    // Only this copy changes: scanLine detaches it from the stored image, which keeps its aqua.
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (glyphAqua & 0xFFFFFF))
                line[x] = qRgba(0, 0, 0, 0);
    }
    // Only square pictures larger than MaxSize shrink: 32 by 32 with MaxSize 16 gives 16 by 16,
    // while 32 by 16 keeps its size. A MaxSize of 0 sets no bound.
    const bool square = img.width() == img.height();
    if (MaxSize > 0 && square && MaxSize < img.width() && MaxSize < img.height())
        Size = QSize(MaxSize, MaxSize);
    else
        Size = img.size();
    // Without a canvas the call only measures, since Size is already set.
    if (!Canvas)
        return;
    Canvas->save();
    Canvas->drawImage(QRect(QPoint(X, Y), Size), shown);
    // The overlay is painted from the same corner, in its normal form and full size. It gets
    // b_None as its own overlay, so the recursion ends after one step, and overlaySize keeps its
    // measure out of the caller's Size.
    if (Overlay != b_None && validGlyph(Overlay)) {
        QSize overlaySize;
        Draw(Canvas, X, Y, true, 0, b_None, Overlay, overlaySize);
    }
    Canvas->restore();
}

void TwoxGly::DrawAligned(QPainter* Canvas, const QRect& Rect, QSize& Size, bool Enabled, int VAlign, int HAlign, int Glyph)
{
    Size = QSize(0, 0);
    if (Glyph == b_None || !validGlyph(Glyph))
        return;
    const QImage measured = Enabled ? Normal(Glyph) : Greyed(Glyph);
    // With left 10, width 100 and a picture 16 wide, right alignment gives 94 and centring 10 + 84
    // / 2 = 52. The width is added to the left edge because QRect::right() is one less than that
    // sum.
    int x = Rect.left();
    int y = Rect.top();
    if (HAlign == 1)
        x = Rect.left() + Rect.width() - measured.width();
    else if (HAlign == 2)
        x = Rect.left() + (Rect.width() - measured.width()) / 2;
    if (VAlign == 1)
        y = Rect.top() + (Rect.height() - measured.height()) / 2;
    else if (VAlign == 2)
        y = Rect.top() + Rect.height() - measured.height();
    Draw(Canvas, x, y, true, 16, b_None, Glyph, Size);
}

QPoint TwoxGly::GlyphSize(int Glyph)
{
    if (Glyph == b_None || !validGlyph(Glyph))
        return {0, 0};
    const QImage img = Normal(Glyph);
    // Both sides must exceed 16 for the cut to 16 by 16, so a picture of 32 by 16 is reported as
    // it is.
    if (img.width() > 16 && img.height() > 16)
        return {16, 16};
    return {img.width(), img.height()};
}

QString TwoxGly::ResourceName(int Glyph)
{
    // The number goes to the hook unchecked. Without a hook, b_On gives "B_ON" and a number out of
    // range an empty text.
    if (GlyphResourceNameHook)
        return GlyphResourceNameHook(Glyph);
    return GlyphEnumName(Glyph).toUpper();
}

QString TwoxGly::ImgTag(int Glyph)
{
    // b_None has a name of its own, so it must be refused by number; otherwise it would yield a
    // tag for a picture that does not exist.
    if (Glyph <= b_None || Glyph >= WoxGlyphCount)
        return {};
    return QStringLiteral("<IMG src=\"res://") + ResourceName(Glyph) + QStringLiteral("\"> ");
}

TWoxGlyph TwoxGly::CarMakeGlyph(const QString& Make) const
{
    if (Make.isEmpty())
        return b_None;
    static const std::pair<const char*, const char*> aliases[] = {
        {"CITROËN", "CITROEN"}, {"VOLKSWAGEN", "VW"}, {"MERCEDES-BENZ", "MERCEDES"}, {"HYUNDAY", "HYUNDAI"}, {"POLONEZ", "FSO"},
        {"REAULT", "RENAULT"}, {"LAND ROVER", "LANDROVER"}, {"ALFA ROMEO", "ALFAROMEO"}, {"PLYMOUTH", "CHRYSLER"},
    };
    QString make = Make;
    // Aliases match in any letter case and put the capitals of the table in place: "Volkswagen"
    // becomes "VW", which then matches "S_VW".
    for (const auto& [from, to] : aliases)
        if (make.compare(QString::fromUtf8(from), Qt::CaseInsensitive) == 0 ||
            make.toUpper() == QString::fromUtf8(from))
            make = QString::fromUtf8(to);
    // The whole name is compared, letter case included, so a make without an alias must be spelt
    // as in the resource name.
    for (int g = FirstCarGlyph; g <= LastCarGlyph; ++g)
        if (ResourceName(g) == QStringLiteral("S_") + make)
            return TWoxGlyph(g);
    return b_None;
}

void TwoxGly::Clear()
{
    // Null images are what load takes for not loaded, so the next request fetches the picture
    // again. Copies already handed out keep their data.
    for (int i = 0; i < WoxGlyphCount; ++i) {
        normal_[i] = QImage();
        greyed_[i] = QImage();
    }
}
