/*
 * Declares the numbers, hooks and picture store through which the program reaches its small
 * images. Callers take the shared TwoxGly from Instance and pass a TWoxGlyph value; the first
 * request for a number loads both forms, and later ones read them from two arrays indexed by that
 * number. The enumeration, its count and the name table in the source file are one list kept in
 * three places and must change together. Hooks should be set before the first picture is asked
 * for, or followed by Clear, since a loaded picture is not fetched again.
 */
#pragma once
// The built-in glyphs: small pictures by number, loaded once each by their resource name,
// kept in a normal and a greyed form, drawn, measured and named in HTML image tags.
//
// The names come from the window library's glyph table (GlyphResourceNameHook); the pictures
// from the program's resources (":/glyphs/<name>.png", or GlyphImageHook).
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// Values run from 0 without gaps and serve as array indexes. A value inserted in the middle
// renumbers those after it, which would change the meaning of numbers kept outside the code.
enum TWoxGlyph : int {
    b_None, b_API_DEMO, b_API_PROD, b_KSEF_DEMO, b_KSEF_PROD, b_DEMO, b_PROD, b_KSEF, b_KSEF2,
    b_KSEF_E, b_XML, b_Money, b_Wallet, b_Karta, b_Email2, b_Swinkb, b_Usta, b_Wirus, b_Kalendarz,
    b_Kalendarz2, b_Notatka, b_Smoczek, b_Wisienka, b_Truskawka, b_Mordka, b_Admin, b_Anuluj,
    b_Arrow, b_Baza, b_Blyskawica, b_Calc, b_Calc_Int, b_Check_Yes, b_Check_No, b_Cofnij, b_Copy,
    b_Cut, b_Cytat, b_Czytnik, b_Dalej, b_Delete, b_Doc, b_Doc2, b_Doc3, b_Doc4, b_Doc5, b_Dodaj,
    b_Dodaj_Dok, b_DodajN, b_Drukuj, b_Drukuj2, b_Drukuj_Wykaz, b_Dzwonek, b_DVD, b_EkoFaktura,
    b_Ekran, b_Ekran2, b_Email, b_Fax, b_Filtruj, b_Folder, b_Forward_BIG, b_Gotowe, b_Gwiazdka,
    b_Help, b_Help2, b_Home, b_INfo, b_Info2, b_Info3, b_Karta_ECMC, b_Karta_VISA, b_Kawa, b_Klocki,
    b_Klucz, b_Klucze, b_Komp, b_Koperta, b_KP, b_Ksiazka, b_Ksiazki, b_Ksiezyc, b_Kubek, b_KW,
    b_Ludki, b_Ludziki, b_Ludzik2, b_Magazyn_MM, b_Magazyn_PZ, b_Magazyn_WZ, b_Magic, b_Mail,
    b_Mail2, b_Megafon, b_MP3, b_Napisz, b_Narzedzia, b_Narzedzia_Torba, b_Notatnik, b_Notatnik2,
    b_Notatnik3, b_Notka, b_Notka2, b_Nowy, b_OK, b_OK_OK, b_OKgreen, b_OnOff, b_Otworz, b_On,
    b_Ona, b_Ono, b_Oni, b_Oni3, b_Oni4, b_One, b_Oni_Biznes, b_Parasol, b_Paste, b_PDF, b_PenDrive,
    b_Pinezka, b_Pinezka2, b_Play_FF, b_Play_Next, b_Play_Open, b_Play_Pause, b_Play_Play,
    b_Play_Prev, b_Play_Rewind, b_Play_Stop, b_Powtorz, b_Przelew, b_Przelew_Podatki, b_Przelew_ZUS,
    b_Raport, b_Redo, b_Samochod, b_Samochod_Przod, b_Serce, b_Serce2, b_Slonce, b_Slupek, b_SMS,
    b_Sortuj, b_Spinacz, b_Stop, b_Stoper, b_Strona, b_Strzalka, b_Strzalka_Lewo, b_Strzalka_Gora,
    b_Strzalka_GoraDol, b_Strzalka_Dol, b_Strzalka_PrawoLewo, b_Suma, b_Strzalka_Niebieska_Prawo,
    b_Strzalka_Niebieska_Lewo, b_Strzalka_Zielona_Prawo, b_Strzalka_Zielona_Lewo,
    b_Strzalka_Czerwona_Prawo, b_Strzalka_Czerwona_Lewo, b_Swinka, b_Szukaj, b_Szukaj2, b_Tabela,
    b_Tabela2, b_Tabela3, b_Tabela4, b_Tarcza_OK, b_Tarcza_Question, b_Tarcza_Stop, b_Tarcza_Uwaga,
    b_Telefon, b_UE, b_Ulubione, b_USB, b_Ustaw, b_Ustaw2, b_Ustaw3, b_Usun, b_UsunN, b_Uwaga,
    b_Wait, b_Wait2, b_Windows, b_W_Dol, b_W_Gore, b_Wizard, b_Wizytowka, b_Write, b_Write2,
    b_Wstaw, b_Wstaw2, b_Wstecz, b_WWW, b_WWW_Open, b_Wykres, b_Wykres_1, b_Wykres_2, b_Wykres_3,
    b_Wykres_4, b_Wykres_5, b_Wykres_6, b_Zakupy, b_Zakupy_2, b_Zakupy_3, b_Zakupy_Torba, b_Zamknij,
    b_Zamknij2, b_Zegar, b_Zegar_2, b_Zegar_3, b_Zapisz, b_Zarowka, b_Zmien, b_Zmien_Dok, b_Zoom,
    b_Nozyczki, b_Sklonuj, b_Lampa, b_Lampa_On, b_Torba, b_Torba_On, b_Slownik, b_Slownik_On,
    flaga_AL, flaga_BG, flaga_BY, flaga_CN, flaga_CZ, flaga_DE, flaga_DK, flaga_ES, flaga_ET,
    flaga_FI, flaga_FR, flaga_GR, flaga_HU, flaga_IT, flaga_JP, flaga_NL, flaga_NO, flaga_PL,
    flaga_PT, flaga_RO, flaga_RU, flaga_SE, flaga_TR, flaga_UA, flaga_UK, FLAGA_CA, FLAGA_US,
    FLAGA_CH, FLAGA_UE, Green_switch_On, Green_switch_Off, Green_switch_On_Disabled,
    Green_switch_Off_Disabled, grid_Ekofaktura, grid_Mail, grid_OK_No, grid_OK_Yes, grid_OK_No_T,
    grid_OK_Yes_T, grid_On, grid_Ona, grid_Oni, grid_Oni3, grid_Oni_Biznes, grid_Phone, grid_Uwaga,
    grid_WWW, grid_KP, grid_KW, grid_Przelew, grid_Visa, grid_WZ, grid_PZ, glyph_h1, glyph_h2,
    glyph_h2M, glyph_h3, glyph_h3M, glyph_h4, glyph_h4M, glyph_h5, glyph_h5M, glyph_h_BO,
    glyph_h_BB, glyph_h_HB, glyph_h_FB, h_Gwiazdka, m_Admin, m_Szukaj, m_Tabela, m_Dodaj, m_Drukuj,
    m_Filtruj, m_KP, m_Magazyn_MM, m_Magazyn_PZ, m_Magazyn_WZ, m_Mail, m_Nowe, m_Nowy, m_PDF,
    m_Przelew, m_Przelew_Podatki, m_Przelew_ZUS, m_Sortuj, m_Zmien, m_Usun, m_Ustaw, mk_Karta,
    mk_Rejestr, mk_Lokata, mk_Budzet, mk_Bar, mk_Wykres, mk_Konto, p_Dodaj, p_Drukuj, p_Filtruj,
    p_Magazyn_MM, p_Magazyn_PZ, p_Magazyn_WZ, p_Usun, p_Zmien, s_Audi, s_BMW, s_Chevrolet,
    s_Citroen, s_Dacia, s_Dodge, s_Ferrari, s_Fiat, s_Ford, s_Honda, s_Hyundai, s_Mercedes, s_Opel,
    s_Peugeot, s_Porsche, s_Renault, s_Skoda, s_VW, s_Daewoo, s_Kia, s_Lamborghini, s_Lancia,
    s_LandRover, s_Mazda, s_Mini, s_Mitsubishi, s_Nissan, s_Rover, s_Seat, s_Suzuki, s_Toyota,
    s_Volvo, s_AlfaRomeo, s_Chrysler, s_FSO, s_SAAB, s_Subaru, s_JEEP, s_Lublin, std_Check_No,
    std_Check_Yes, std_CheckMark, std_CheckMark_No, std_Disabled, z_Bank_AIG, z_Bank_BGK,
    z_Bank_BGZ, z_Bank_BISE, z_Bank_BOS, z_Bank_BPH, z_Bank_BRE, z_Bank_BWE, z_Bank_BZWBK,
    z_Bank_BZWBK2, z_Bank_CITI, z_Bank_DEUTSCHE, z_Bank_DOM, z_Bank_DOMINET, z_Bank_EUROBANK,
    z_Bank_FIAT, z_Bank_FORTIS, z_Bank_GE, z_Bank_GETIN, z_Bank_GMAC, z_Bank_INGBSK,
    z_Bank_INTELIGO, z_Bank_INVESTBANK, z_Bank_KREDYTBANK, z_Bank_Lukas, z_Bank_mBank,
    z_Bank_Millennium, z_Bank_Multibank, z_Bank_NBP, z_Bank_NORDEA, z_Bank_Pekao, z_Bank_PKOBP,
    z_Bank_Pocztowy, z_Bank_Raiffeisen, z_Bank_Santander, z_Bank_SKOK, z_Bank_Visalogo,
    z_Bank_VolksWagen, b_Data_Nastepna, b_Data_Poprzednia, b_Data_Niemozliwa, b_Circle, b_Circle_OK,
    b_Circle_Check, b_Circle_Check_OK, b_QR,
};
// Written by hand: it must be one more than the last value, because it sizes the name table and
// both image arrays and is the upper bound of the range tests. Adding a glyph means raising it
// too.
inline constexpr int WoxGlyphCount = 419;
// CarMakeGlyph walks each number between these two, so the s_ values must stay in one unbroken
// run; a make added after the last one needs LastCarGlyph moved.
constexpr TWoxGlyph FirstCarGlyph = s_Audi;
constexpr TWoxGlyph LastCarGlyph = s_Lublin;

// The enumeration name of a glyph ("b_On"); empty outside the range.
QString GlyphEnumName(int glyph);

// Resource name of a glyph; without the hook, the enumeration name in capitals.
extern std::function<QString(int glyph)> GlyphResourceNameHook;
// Takes a resource name, not a number, so it sees whatever ResourceName returned. If it gives a
// null image, load stores an aqua placeholder instead.
extern std::function<QImage(const QString& name)> GlyphImageHook;

// Stored images keep aqua as an ordinary colour, and only Draw makes it transparent. QImage shares
// its data until written to, so returning one by value is cheap, and a caller who changes it does
// not touch the store.
class TwoxGly {
public:
    // The one instance of the program.
    static TwoxGly& Instance();

    // The result still contains aqua, which a caller painting it without Draw must handle. It is
    // null for b_None and for numbers out of range.
    QImage Normal(int Glyph);
    // Follows the same rules as Normal; load prepares this form from the normal one, so asking for
    // either loads both.
    QImage Greyed(int Glyph);
    // Size returns the measure used for painting, 0 by 0 for a refused glyph. Canvas may be null
    // to measure only, and Overlay is a second glyph laid over the first, or b_None.
    void Draw(QPainter* Canvas, int X, int Y, bool Enabled, int MaxSize, int Overlay, int Glyph, QSize& Size);
    // HAlign 1 right, 2 centre, else left; VAlign 1 centre, 2 bottom, else top.
    void DrawAligned(QPainter* Canvas, const QRect& Rect, QSize& Size, bool Enabled, int VAlign, int HAlign, int Glyph);
    // The point carries the width in x and the height in y, cut to 16 by 16 for pictures larger
    // both ways. The first call for a glyph loads its picture.
    QPoint GlyphSize(int Glyph);
    // Static, as it needs only the hook or the name table and no loaded picture.
    static QString ResourceName(int Glyph);
    // "<IMG src=\"res://NAME\"> " (with the trailing blank); empty for b_None.
    static QString ImgTag(int Glyph);
    // Replaces some known spellings first, then looks for the make among the s_ names; an empty or
    // unknown make gives b_None.
    TWoxGlyph CarMakeGlyph(const QString& Make) const;
    // Needed after a hook is changed, so that pictures already loaded are fetched anew.
    void Clear();

private:
    // Must run before the arrays are read; repeated calls cost only a test.
    void load(int Glyph);
    // Entry 0 stays null, as b_None is not loaded. A null entry here means that the greyed one is
    // not ready either.
    QImage normal_[WoxGlyphCount];
    QImage greyed_[WoxGlyphCount];
};

// The greyed form: every pixel but aqua becomes the grey of its brightness.
QImage GreyedGlyph(const QImage& Normal);
