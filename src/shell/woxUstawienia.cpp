/*
 * Serves the program's settings: each option has a number and a path, and its value lives in a row
 * of the options table reached through TabelaOpcjiHook. A read looks first in a text cache, then
 * in the table; when the row is missing it is made from the value kept in the option's former
 * place. A write goes to the table and then drops the cache, so the next read comes from the
 * table. On top of the numbered options stand composite settings for dates, fiscal printers, fonts
 * and warehouses, which combine several options and share the same cache. A few settings are kept
 * in the registry instead and need no open table. ZarejestrujUstawienia must run before other code
 * asks UstawieniaHooks for a settings object.
 */
#include "shell/woxUstawienia.h"

#include "core/woxDefs.h"
#include "core/WoxFiles.h"
#include "core/woxIni.h"
#include "core/woxStatus.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "shell/woxApiBravuro.h"
#include "shell/woxMowa.h"
#include "core/woxStylDaty.h"
#include "platform/Clock.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "shell/woxNumerowania.h"
#include "shell/woxRejestr.h"
#include "shell/woxTabelaOpcji.h"

#include <QGuiApplication>
#include <QScreen>

// When set, asking for an option through a method of the wrong type stops with an error; otherwise
// readers give a neutral value and setters return without writing.
bool TrybDiagnostyczny = false;
// While this is not set, Faktury_OpisStylu gives an empty text.
std::function<QString(const QString&)> NazwaStyluWydrukuHook;
// While this is not set, the font descriptions come out empty.
std::function<QString(const QFont&, qint32)> OpisCzcionkiHook;

namespace {

// The cast is needed because the property system hands over a const object, while the Get methods
// are non-const: they fill the cache and may add a missing row to the table.
TUstawienia& ustawieniaZ(const TObject& o) { return const_cast<TUstawienia&>(static_cast<const TUstawienia&>(o)); }

// One pair of accessors serves every indexed property of a type; p.Index carries the option
// number, so a new property needs only a line in the class definition.
QVariant wlasciwoscTakNie(const TObject& o, const TPropInfo& p) { return ustawieniaZ(o).GetBool(p.Index); }
void ustawTakNie(TObject& o, const TPropInfo& p, const QVariant& v) { ustawieniaZ(o).SetBool(p.Index, v.toBool()); }
QVariant wlasciwoscTekst(const TObject& o, const TPropInfo& p) { return ustawieniaZ(o).GetStr(p.Index); }
void ustawTekst(TObject& o, const TPropInfo& p, const QVariant& v) { ustawieniaZ(o).SetStr(p.Index, v.toString()); }
QVariant wlasciwoscLiczba(const TObject& o, const TPropInfo& p) { return ustawieniaZ(o).GetInt(p.Index); }
void ustawLiczbe(TObject& o, const TPropInfo& p, const QVariant& v) { ustawieniaZ(o).SetInt(p.Index, v.toInt()); }

} // namespace

// The number in each indexed entry is the option number passed to GetBool, GetStr or GetInt. The
// declared type must agree with the type mark in that option's path, or the accessors take the
// wrong-type route: false, 0 or an empty text on reading and no write on setting. The WOX_PROP
// entries use their own methods, since they combine options or take their value from elsewhere.
WOX_DEFINE_CLASS(TUstawienia,
                 WOX_INDEXED(OdczytajUsuniete, Boolean, 1, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(UruchomZakladkiTakieJakOstatnio, Boolean, 2, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(TabeleLiniePionowe, Boolean, 5, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(TabeleLiniePoziome, Boolean, 6, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(TabeleCzytelnaCzcionka, Boolean, 7, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(TabeleWiecejSwiatla, Boolean, 8, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(NatywneDPI, Boolean, 9, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(OstrzegajPrzedZbytMalymEkranem, Boolean, 10, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(OstrzegajPrzedNietypowymDPI, Boolean, 11, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(SkalujWydrukiDoDPI, Boolean, 12, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(UsunCacheWebView2, Boolean, 14, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(NtpWeryfikujCzasDlaDokumentu, Boolean, 21, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(PanelWykres, Boolean, 22, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(RegonPelnaNazwa, Boolean, 23, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(RegonOnline, Boolean, 24, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(RegonWeryfikacja, Boolean, 25, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(SprawdzStatusVAT, Boolean, 26, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(KodyOnline, Boolean, 27, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(BankiDokladniej, Boolean, 28, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(ZabezpieczonyPDF, Boolean, 34, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_kodQR, Boolean, 45, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(MagazynRuchyWgKodu, Boolean, 90, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(WybierajTylkoDostepne, Boolean, 93, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(OstrzegajPonizejCenyZakupu, Boolean, 94, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DynamicznaCenaZakupu, Boolean, 95, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DynamCenaZakupuWgKodu, Boolean, 96, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(ParagonDataDzienna, Boolean, 97, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Powiedz_Async, Boolean, 126, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Powiedz_Szybciej, Boolean, 127, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Powiedz_CalaLista, Boolean, 128, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Powiedz_CzytajKomunikaty, Boolean, 129, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Powiedz_PelnaGodzina, Boolean, 130, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Powiedz_PolGodziny, Boolean, 131, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_AdresDostawy, Boolean, 132, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(FakturyDataCyfrowo, Boolean, 134, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(FakturyDataUrzedowo, Boolean, 135, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Fiskalizacja_DrukarkaNovitus, Boolean, 142, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Fiskalizacja_DrukarkaPosnet, Boolean, 144, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Fiskalizacja_Zewnetrzna, Boolean, 145, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DrukujCenyNaMM, Boolean, 146, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DrukujCenyNaPZ, Boolean, 147, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DrukujCenyNaWZ, Boolean, 148, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujCN, Boolean, 149, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_NumeryDokumentowPowiazanych, Boolean, 150, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujEAN, Boolean, 151, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujOPisTowaru, Boolean, 152, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujKGO, Boolean, 153, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujGTU, Boolean, 155, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujIndeksDostawcy, Boolean, 156, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_InfooTabeliKursow, Boolean, 157, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DrukujDolneLogo, Boolean, 159, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DrukujGorneLogo, Boolean, 160, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_PelnePrzeliczenie, Boolean, 161, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujSN, Boolean, 162, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DrukujWageNaWzPZ, Boolean, 164, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujDateSprzedazy, Boolean, 165, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukowanieNowejTabeli, Boolean, 167, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_TypDokumentuPonizejNumeru, Boolean, 168, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_ImieNazwiskoSprzedawcy, Boolean, 169, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujWykazWplat, Boolean, 170, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujLiniePionowe, Boolean, 171, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujLiniePionoweZewn, Boolean, 172, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_InfooCenach, Boolean, 173, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_PodsumowaniezLewej, Boolean, 174, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DomyslnieBrutto, Boolean, 175, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DziurkiDziurkacza, Boolean, 176, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktury_DomyslnieMetodaKasowa, Boolean, 177, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DomyslnieVATdlaPozycji, Boolean, 178, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Fiskalizacja_IP_Wolniej, Boolean, 179, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_NapisZaplacono, Boolean, 180, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktury_DrukujLogo, Boolean, 190, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_PelneDaneNabywcy, Boolean, 201, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_PelneDaneSprzedawcy, Boolean, 202, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_PlatnoscNaDole, Boolean, 203, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DrukujNaPapierzeFirmowym, Boolean, 205, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Fiskalizacja_PosnetMazovia, Boolean, 207, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Fiskalizacja_IP_Jest, Boolean, 219, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_DrukujPLNEURwNaglowku, Boolean, 224, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_Skrocona, Boolean, 225, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(Faktura_StronaAdresowa, Boolean, 226, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(ZleceniaBrutto, Boolean, 235, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(ZleceniawTerminarzu, Boolean, 236, &wlasciwoscTakNie, &ustawTakNie),
                 WOX_INDEXED(DomyslnaFormaPlatnosci, String, 138, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(Fiskalizacja_COM_Port, String, 143, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(Fiskalizacja_IP_Adres, String, 183, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(plikDolneLogo, String, 188, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(plikGorneLogo, String, 189, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(plikPapierFirmowy, String, 204, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(Fiskalizacja_IP_Port, String, 206, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(Faktura_Stopka, String, 220, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(Fiskalizacja_DodatkowyTekst, String, 221, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(Wezwanie_Dol, String, 227, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(Wezwanie_Gora, String, 228, &wlasciwoscTekst, &ustawTekst),
                 WOX_INDEXED(Faktura_QRjakosc, Integer, 46, &wlasciwoscLiczba, &ustawLiczbe),
                 WOX_INDEXED(Faktura_QRpiksel, Integer, 47, &wlasciwoscLiczba, &ustawLiczbe),
                 WOX_INDEXED(Numerowanie_IloscDniWeryfikacji, Integer, 98, &wlasciwoscLiczba, &ustawLiczbe),
                 WOX_INDEXED(DomyslnyTerminPlatnosci, Integer, 140, &wlasciwoscLiczba, &ustawLiczbe),
                 WOX_INDEXED(Fiskalizacja_ObcinajNazweTowaru, Integer, 200, &wlasciwoscLiczba, &ustawLiczbe),
                 WOX_PROP(FakturyDataWedlugWindows, FakturyDataWedlugWindows, SetFakturyDataWedlugWindows),
                 WOX_PROP(FakturyDlugiFormatDaty, FakturyDlugiFormatDaty, SetFakturyDlugiFormatDaty),
                 WOX_PROP_RO(FakturyAktualnyFormatDaty, FakturyAktualnyFormatDaty),
                 WOX_PROP_RO(Faktury_OpisMarginesow, Faktury_OpisMarginesow),
                 WOX_PROP_RO(Faktury_OpisCzcionkiNaglowka, Faktury_OpisCzcionkiNaglowka),
                 WOX_PROP_RO(Faktury_OpisCzcionkiOpisow, Faktury_OpisCzcionkiOpisow),
                 WOX_PROP_RO(Faktury_OpisCzcionkiTekstu, Faktury_OpisCzcionkiTekstu),
                 WOX_PROP_RO(Faktury_OpisStylu, Faktury_OpisStylu),
                 WOX_PROP_RO(JestFiskalizacja, JestFiskalizacja),
                 WOX_PROP(Fiskalizacja_Brak, Fiskalizacja_Brak, SetFiskalizacja_Brak),
                 WOX_PROP_RO(Fiskalizacja_Jak, Fiskalizacja_Jak),
                 WOX_PROP(Fiskalizacja_OstatniaDrukarka, Fiskalizacja_OstatniaDrukarka, SetFiskalizacja_OstatniaDrukarka),
                 WOX_PROP(PobierajWersjeBeta, PobierajWersjeBeta, SetPobierajWersjeBeta),
                 WOX_PROP(WysylajRaportUzycia, WysylajRaportUzycia, SetWysylajRaportUzycia),
                 WOX_PROP_RO(RaportUzyciaZawartosc, RaportUzyciaZawartosc),
                 WOX_PROP_RO(UstawieniaSkalowania, UstawieniaSkalowania),
                 WOX_PROP_RO(UstawieniaDPI, UstawieniaDPI),
                 WOX_PROP_RO(AktualnyFolderPDF, AktualnyFolderPDF),
                 WOX_PROP_RO(DostepnyJezykPolski, DostepnyJezykPolski),
                 WOX_PROP_RO(DostepneGlosy, DostepneGlosy),
                 WOX_PROP_RO(NumerowanieWeryfikacja, NumerowanieWeryfikacja))

namespace {

const QString nlUstawien = QStringLiteral("\r\n");

// Asked anew for each operation and not stored, because the table may be opened or closed during
// the run. Null stands for no hook, no table or a table that is not open, so callers need just one
// test.
TTabelaOpcji* tabelaOpcji()
{
    TTabelaOpcji* t = TabelaOpcjiHook ? TabelaOpcjiHook() : nullptr;
    return t && t->Otwarta() ? t : nullptr;
}

// The cache keeps texts only; GetBool accepts exactly these two spellings, so both places must
// change together.
QString tekstTakNie(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// The italic and bold switches of the print fonts came from the old font entries' style
// value (name + "_Style"): a set text such as "[fsBold,fsItalic]" or a bit mask (1 bold, 2 italic).
bool styleCzcionki(int option, bool& styl)
{
    // The flag picks the style: true for italic (84 to 87), false for bold (88 and 89). These are
    // the same numbers as in the last two columns of opcjeCzcionek, and a font given a new style
    // option must be added in both.
    static const QHash<int, bool> kursywa{{84, true}, {85, true}, {86, true}, {87, true}, {88, false}, {89, false}};
    if (!kursywa.contains(option))
        return false;
    const int idx = KnownOptionByNumber(option);
    // A false result tells the caller to take the ordinary former value; the style entry is looked
    // up only for options whose source is "SRA".
    if (idx < 0 || ZnaneOpcje()[idx].Zrodlo != QLatin1String("SRA"))
        return false;
    const TZnanaOpcja& e = ZnaneOpcje()[idx];
    const QString tekst = IdentityValueRead(e.Sekcja, e.Klucz + QStringLiteral("_Style"), QString()).trimmed();
    const bool italic = kursywa.value(option);
    bool liczba = false;
    const int maska = tekst.toInt(&liczba);
    // A number is read as a mask: 3 gives both bold and italic, 2 gives italic only because 2 & 1
    // is 0. An absent or empty entry is not a number and goes to the text test, which yields
    // false.
    if (liczba)
        styl = (maska & (italic ? 2 : 1)) != 0;
    else
        styl = tekst.contains(italic ? QLatin1String("fsItalic") : QLatin1String("fsBold"), Qt::CaseInsensitive);
    return true;
}

} // namespace

// The type is written in the path itself: a path with "/i:" is a number, "/s:" a text, "/h:" a
// hidden text, and a path with none of these marks is a yes/no option. The marks are tested in
// this order, so the first one that matches decides.
TTypOpcji TypSciezkiOpcji(const QString& Sciezka)
{
    if (Sciezka.contains(QLatin1String("/i:"), Qt::CaseInsensitive))
        return TTypOpcji::Liczba;
    if (Sciezka.contains(QLatin1String("/s:"), Qt::CaseInsensitive))
        return TTypOpcji::Tekst;
    if (Sciezka.contains(QLatin1String("/h:"), Qt::CaseInsensitive))
        return TTypOpcji::Ukryty;
    return TTypOpcji::TakNie;
}

bool OpcjaLokalna(const QString& Sciezka) { return Sciezka.endsWith(QLatin1String("[]")); }

TUstawienia::TUstawienia() : TWoxBaseObject(2, nullptr)
{
    // Room for one entry per known option, so filling the cache does not make it grow step by
    // step.
    wartosci_.reserve(int(ZnaneOpcje().size()));
    wazne_.reserve(int(ZnaneOpcje().size()));
}

bool TUstawienia::BazaOtwarta() const { return tabelaOpcji() != nullptr; }

// The two containers belong together: wartosci_ holds the texts and wazne_ the paths whose text
// may be used, so both are emptied at once.
void TUstawienia::WyczyscCache()
{
    wartosci_.clear();
    wazne_.clear();
}

// Outside diagnostic mode this does nothing, so each caller must still return its own neutral
// value after the call.
void TUstawienia::bladTypu(int option, const QString& oczekiwany)
{
    if (TrybDiagnostyczny)
        MsgErrorAbort(QStringLiteral("Problem z opcją ") + QString::number(option) + QLatin1Char(' ')
                      + OptionDisplayName(option) + QStringLiteral(", ma niewłaściwy typ (oczekiwano ") + oczekiwany
                      + QStringLiteral(")!"));
}

// Finds the row of an option and, when utworz is set, makes a missing one from the former storage.
// It returns false for no open table, an unknown path, a missing row that may not be made, or a
// refused insert; in these cases *wiersz is left untouched.
bool TUstawienia::znajdzWiersz(const QString& path, bool utworz, TWartoscOpcji* wiersz)
{
    TTabelaOpcji* tabela = tabelaOpcji();
    if (!tabela)
        return false;
    const int idx = KnownOptionByPath(path);
    if (idx < 0) {
        MsgInfoJoin({QStringLiteral("Nieznana opcja"), path});
        return false;
    }
    // The row is stored under this key and not under the bare path. The setters build the key the
    // same way for Zmien, so a change here must be made there as well, or writes would miss the
    // row that was read.
    const QString klucz = WorkstationOptionKey(path);
    // An existing row wins, so the former storage is consulted only until the option has its own
    // row.
    if (const auto w = tabela->Czytaj(klucz)) {
        *wiersz = *w;
        return true;
    }
    if (!utworz)
        return false;

    const TZnanaOpcja& e = ZnaneOpcje()[idx];
    // An option that names a source must also say where in it to look: "SRA" needs both section
    // and key, the other sources only a section. A "REG" option with a section and no key passes,
    // while an "SRA" option with no key stops here.
    const bool bezKlucza = e.Zrodlo == QLatin1String("SRA") ? (e.Sekcja.isEmpty() || e.Klucz.isEmpty()) : e.Sekcja.isEmpty();
    if (!e.Zrodlo.isEmpty() && bezKlucza)
        MsgErrorAbortJoin({QStringLiteral("Zła konfiguracja opcji"), QString(path + QStringLiteral(" (P)"))});

    TWartoscOpcji nowy;
    // Tells Dodaj whether the value differs from the option's default: a former false against a
    // default of true gives retro = true, a former true gives false.
    bool retro = false;
    switch (TypSciezkiOpcji(path)) {
    case TTypOpcji::TakNie: {
        bool v = false;
        // Italic and bold options are taken from the old font style entry when there is one to
        // consult; all the others use their plain former value.
        if (!styleCzcionki(e.Opcja, v))
            v = KnownOptionFormerValue(e).toBool();
        nowy.Bool = v;
        retro = v != e.DomyslnaFlaga;
        break;
    }
    case TTypOpcji::Liczba: {
        // A number option may not name a key in an "EXE" or "REG" source. The value -1 marks this
        // error, so a former value of exactly -1 is refused in the same way.
        const bool zlaKonfiguracja = (e.Zrodlo == QLatin1String("EXE") || e.Zrodlo == QLatin1String("REG")) && !e.Klucz.isEmpty();
        const int v = zlaKonfiguracja ? -1 : KnownOptionFormerValue(e).toInt();
        if (v == -1)
            MsgErrorAbortJoin({QStringLiteral("Zła konfiguracja opcji"), path, QStringLiteral("(R)")});
        nowy.Integer = v;
        retro = v != e.DomyslnaLiczba;
        break;
    }
    case TTypOpcji::Tekst: {
        const QString v = KnownOptionFormerValue(e).toString();
        // An empty text is stored as null. GetStrByPath turns null back into an empty text, and
        // SetStrByPath treats the two as equal.
        nowy.String = v.isEmpty() ? QVariant() : QVariant(v);
        retro = v != e.DomyslnyTekst;
        break;
    }
    case TTypOpcji::Ukryty: {
        // The former value is asked for through a copy without a default text, so the lookup is
        // not given the plain default to pass on to UnsealHiddenOptionValue.
        TZnanaOpcja bezDomyslnej = e;
        bezDomyslnej.DomyslnyTekst.clear();
        const QString jawny = UnsealHiddenOptionValue(KnownOptionFormerValue(bezDomyslnej).toString());
        // The text is unsealed and sealed again before it goes into the new row; an empty one
        // becomes null and is never sealed.
        nowy.String = jawny.isEmpty() ? QVariant() : QVariant(SealHiddenOptionValue(jawny));
        retro = jawny != e.DomyslnyTekst;
        // Shown only when the carried-over text differs from the default, because the user may
        // have to enter it again.
        if (retro)
            MsgInfoJoin({QStringLiteral("Odczytałem ustawienie opcji z poprzedniego formatu:"), nlUstawien,
                         QString(QLatin1Char('\'') + path + QLatin1Char('\'')), nlUstawien,
                         QStringLiteral("Z uwagi na zmianę sposobu zapisu, może zajść konieczność podania tej opcji ponownie. "),
                         QStringLiteral("Sprawdź poprawność danych w ustawieniach aplikacji.")});
        break;
    }
    }
    // After a refused insert the caller sees the same result as for an option that was not found,
    // and the value just worked out is not handed over.
    if (!tabela->Dodaj(klucz, nowy, retro))
        return false;
    LogMsg(QStringLiteral("Ustawiłem nową opcję: ") + path);
    *wiersz = nowy;
    return true;
}

// Used for its side effect: afterwards the row exists if the result is true. The value itself is
// dropped and does not enter the cache.
bool TUstawienia::LocateOrCreateRow(const QString& Path)
{
    TWartoscOpcji w;
    return znajdzWiersz(Path, true, &w);
}

// Like LocateOrCreateRow, but by number. Without an open table it returns false with no message,
// while an unknown number is reported.
bool TUstawienia::LocateOption(int Option)
{
    if (!tabelaOpcji())
        return false;
    const QString path = OptionPath(Option);
    if (KnownOptionByNumber(Option) < 0) {
        MsgInfoJoin({QStringLiteral("Nieznana opcja"), QString::number(Option), path});
        return false;
    }
    return LocateOrCreateRow(path);
}

// The cache is asked before the table is tested, so an option already read is still answered when
// the table is closed. The result false can also mean no table, a wrong type or a row that could
// not be read; the caller can't tell these apart.
bool TUstawienia::GetBool(int Option)
{
    const QString path = OptionPath(Option);
    // A cached text that is neither "True" nor "False" is not trusted and falls through to a fresh
    // read of the table.
    if (wazne_.contains(path)) {
        const QString t = wartosci_.value(path);
        if (t == QLatin1String("True"))
            return true;
        if (t == QLatin1String("False"))
            return false;
    }
    // The fallback is not cached, so the first call after the table opens gets the stored value.
    if (!tabelaOpcji())
        return false;
    if (TypSciezkiOpcji(path) != TTypOpcji::TakNie) {
        bladTypu(Option, QStringLiteral("B"));
        return false;
    }
    if (KnownOptionByNumber(Option) < 0) {
        MsgInfoJoin({QStringLiteral("Nieznana opcja"), QString::number(Option), path});
        return false;
    }
    TWartoscOpcji w;
    if (!znajdzWiersz(path, true, &w)) {
        MsgInfoJoin({QStringLiteral("Nie mogę odczytać opcji"), OptionDisplayName(Option), QStringLiteral("!")});
        return false;
    }
    // A row whose yes/no field is null counts as false.
    const bool v = !w.Bool.isNull() && w.Bool.toBool();
    wartosci_.insert(path, tekstTakNie(v));
    // Marked only after a successful read and after the text is in place, so a marked path has a
    // usable text.
    wazne_.insert(path);
    return v;
}

// Works in the same steps as GetBool, with 0 as the neutral answer for no table, a wrong type, a
// failed read or a null field.
int TUstawienia::GetInt(int Option)
{
    const QString path = OptionPath(Option);
    if (wazne_.contains(path)) {
        bool ok = false;
        const int v = wartosci_.value(path).toInt(&ok);
        // A cached text that does not convert to a number leads to a fresh read, not to 0.
        if (ok)
            return v;
    }
    if (!tabelaOpcji())
        return 0;
    if (TypSciezkiOpcji(path) != TTypOpcji::Liczba) {
        bladTypu(Option, QStringLiteral("I"));
        return 0;
    }
    if (KnownOptionByNumber(Option) < 0) {
        MsgInfoJoin({QStringLiteral("Nieznana opcja"), QString::number(Option), path});
        return 0;
    }
    TWartoscOpcji w;
    if (!znajdzWiersz(path, true, &w)) {
        MsgInfoJoin({QStringLiteral("Nie mogę odczytać opcji"), OptionDisplayName(Option), QStringLiteral("!")});
        return 0;
    }
    const int v = w.Integer.isNull() ? 0 : w.Integer.toInt();
    wartosci_.insert(path, QString::number(v));
    wazne_.insert(path);
    return v;
}

QString TUstawienia::GetStr(int Option)
{
    const QString path = OptionPath(Option);
    if (wazne_.contains(path))
        return wartosci_.value(path);
    if (!tabelaOpcji())
        return QString();
    // GetStrByPath has already put the text into wartosci_; marking the path here is what lets the
    // next GetStr use it.
    const QString v = GetStrByPath(path);
    wazne_.insert(path);
    return v;
}

// Reads by path and goes to the table each time, since it does not check wazne_. It accepts both
// plain and hidden texts and returns the readable form of either.
QString TUstawienia::GetStrByPath(const QString& Path)
{
    if (!tabelaOpcji())
        return QString();
    const TTypOpcji typ = TypSciezkiOpcji(Path);
    if (typ != TTypOpcji::Tekst && typ != TTypOpcji::Ukryty) {
        if (TrybDiagnostyczny)
            MsgErrorAbortJoin({QStringLiteral("Problem z opcją"), QString(Path + QStringLiteral(", ma niewłaściwy typ (oczekiwano S)!"))});
        return QString();
    }
    TWartoscOpcji w;
    if (!znajdzWiersz(Path, true, &w)) {
        MsgInfoJoin({QStringLiteral("Nie mogę odczytać opcji"), Path, QStringLiteral("!")});
        return QString();
    }
    QString v = w.String.isNull() ? QString() : w.String.toString();
    if (typ == TTypOpcji::Ukryty) {
        bool doPonownegoZapisu = false;
        v = UnsealHiddenOptionValue(v, &doPonownegoZapisu);
        // UnsealHiddenOptionValue can ask for the text to be stored again, and then the row gets a
        // new seal during this read. An empty result is not written back, so the stored text stays
        // as it was.
        if (doPonownegoZapisu && !v.isEmpty())
            tabelaOpcji()->Zmien(WorkstationOptionKey(Path), QStringLiteral("_string"), SealHiddenOptionValue(v));
    }
    // The cache holds the text after unsealing, so a later GetStr has nothing to unseal.
    wartosci_.insert(Path, v);
    return v;
}

// Finds the row first, creating it if needed, so that Zmien has something to change. Without a
// table it stops with an error, unlike GetBool: a setting must not seem saved when it was not.
void TUstawienia::SetBool(int Option, bool Value)
{
    // The lines below use tabelaOpcji() without another test and rely on control not coming back
    // from this call.
    if (!tabelaOpcji())
        MsgErrorAbort(QStringLiteral("Ustawienia nie zostały zainicjowane poprawnie (B)"));
    const QString path = OptionPath(Option);
    if (TypSciezkiOpcji(path) != TTypOpcji::TakNie) {
        bladTypu(Option, QStringLiteral("B"));
        return;
    }
    TWartoscOpcji w;
    if (KnownOptionByNumber(Option) < 0 || !znajdzWiersz(path, true, &w)) {
        // While the program is closing the table may already be out of reach, so the failure is
        // passed over without a message.
        if (IsProgramClosing())
            return;
        MsgErrorAbortJoin({QStringLiteral("Nie mogę ustawić opcji"), QString::number(Option), OptionDisplayName(Option)});
    }
    // An unchanged value costs no write and leaves the cache alone. A null field is still written,
    // even with false, so the row ends up with an explicit value.
    if (!w.Bool.isNull() && w.Bool.toBool() == Value)
        return;
    // A write the database refuses (locked, read-only, full) stops the operation like a missing
    // row: the old value stays stored and the caller must not go on as if it were changed.
    const bool zapisano = tabelaOpcji()->Zmien(WorkstationOptionKey(path), QStringLiteral("_bool"), Value);
    // The cache is dropped also after a refused write, so the next read shows what the table
    // really holds.
    WyczyscCache();
    if (!zapisano && !IsProgramClosing())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę ustawić opcji"), QString::number(Option), OptionDisplayName(Option)});
}

// Follows the steps of SetBool on the number field, with the same handling of a missing table, a
// missing row and a refused write.
void TUstawienia::SetInt(int Option, int Value)
{
    if (!tabelaOpcji())
        MsgErrorAbort(QStringLiteral("Ustawienia nie zostały zainicjowane poprawnie (I)"));
    const QString path = OptionPath(Option);
    if (TypSciezkiOpcji(path) != TTypOpcji::Liczba) {
        bladTypu(Option, QStringLiteral("I"));
        return;
    }
    TWartoscOpcji w;
    if (KnownOptionByNumber(Option) < 0 || !znajdzWiersz(path, true, &w)) {
        if (IsProgramClosing())
            return;
        MsgErrorAbort(QStringLiteral("Nie mogę ustawić opcji ") + OptionDisplayName(Option) + QStringLiteral("!"));
    }
    // The mark goes before the compare, so even when the value is equal and nothing is written,
    // the next GetInt reads this option from the table again.
    wazne_.remove(path);
    if (!w.Integer.isNull() && w.Integer.toInt() == Value)
        return;
    const bool zapisano = tabelaOpcji()->Zmien(WorkstationOptionKey(path), QStringLiteral("_integer"), Value);
    WyczyscCache();
    if (!zapisano && !IsProgramClosing())
        MsgErrorAbort(QStringLiteral("Nie mogę ustawić opcji ") + OptionDisplayName(Option) + QStringLiteral("!"));
}

// Checks only that the number is known; the type test, the compare and the write are left to
// SetStrByPath.
void TUstawienia::SetStr(int Option, const QString& Value)
{
    if (!tabelaOpcji())
        MsgErrorAbort(QStringLiteral("Ustawienia nie zostały zainicjowane poprawnie (S)"));
    if (KnownOptionByNumber(Option) < 0) {
        if (IsProgramClosing())
            return;
        MsgErrorAbortJoin({QStringLiteral("Nie mogę ustawić opcji"), OptionPath(Option)});
    }
    SetStrByPath(OptionPath(Option), Value);
}

// Writes a plain or hidden text by path. The caller passes readable text in both cases, and the
// sealing of a hidden one happens here.
void TUstawienia::SetStrByPath(const QString& Path, const QString& Value)
{
    if (!tabelaOpcji())
        MsgErrorAbort(QStringLiteral("Ustawienia nie zostały zainicjowane poprawnie (S)"));
    const TTypOpcji typ = TypSciezkiOpcji(Path);
    if (typ != TTypOpcji::Tekst && typ != TTypOpcji::Ukryty) {
        if (TrybDiagnostyczny)
            MsgErrorAbortJoin({QStringLiteral("Problem z opcją"), QString(Path + QStringLiteral(", ma niewłaściwy typ (oczekiwano S)!"))});
        return;
    }
    TWartoscOpcji w;
    if (!znajdzWiersz(Path, true, &w)) {
        if (IsProgramClosing())
            return;
        MsgErrorAbortJoin({QStringLiteral("Nie mogę ustawić opcji"), Path});
    }
    wazne_.remove(Path);
    // hidden texts are always written: each seal differs, so no compare is possible
    if (typ == TTypOpcji::Tekst && !w.String.isNull() && w.String.toString() == Value)
        return;
    // Null in the row and an empty new text mean the same, so clearing an option that is already
    // empty writes nothing.
    if (typ == TTypOpcji::Tekst && w.String.isNull() && Value.isEmpty())
        return;
    // Stays null for an empty text, so clearing a hidden option stores null and not the seal of an
    // empty text.
    QVariant zapis;
    if (!Value.isEmpty())
        zapis = typ == TTypOpcji::Ukryty ? SealHiddenOptionValue(Value) : Value;
    const bool zapisano = tabelaOpcji()->Zmien(WorkstationOptionKey(Path), QStringLiteral("_string"), zapis);
    WyczyscCache();
    if (!zapisano && !IsProgramClosing())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę ustawić opcji"), Path});
}

// ---- composite settings ----

bool TUstawienia::FakturyDataWedlugWindows() const { return m().GetBool(137) || m().GetBool(136); }

// Switching on clears 135 and 134 and keeps whichever of 137 and 136 is set; only when neither is
// does it choose 137. Switching off clears both and picks no replacement: if 135 and 134 are off
// too, no switch is left on, and FakturyDlugiFormatDaty reads that state as the long format.
void TUstawienia::SetFakturyDataWedlugWindows(bool v)
{
    if (v) {
        SetBool(135, false);
        SetBool(134, false);
        if (!m().GetBool(137) && !m().GetBool(136))
            SetBool(137, true);
    } else {
        SetBool(137, false);
        SetBool(136, false);
    }
}

// The long format applies when 136 is on or when none of the four switches is. m() gives these
// const methods the non-const object that the Get methods need.
bool TUstawienia::FakturyDlugiFormatDaty() const { return m().GetBool(136) || !(m().GetBool(135) || m().GetBool(137) || m().GetBool(134)); }

// For true it is enough to clear the other three: whether 136 is on or off, the getter then
// answers true. For false, clearing 136 could leave all four off, which would again mean long, so
// 134 is set when no other switch is on.
void TUstawienia::SetFakturyDlugiFormatDaty(bool v)
{
    if (v) {
        SetBool(137, false);
        SetBool(135, false);
        SetBool(134, false);
    } else {
        SetBool(136, false);
        if (!m().GetBool(137) && !m().GetBool(135) && !m().GetBool(134))
            SetBool(134, true);
    }
}

QString TUstawienia::FakturyAktualnyFormatDaty() const
{
    // The switches go in as 135, 134, 137, 136, which is not their numeric order; swapping two
    // would choose a different style without any compile error. The current time is used as the
    // sample to format.
    const TStylDaty styl = StylDatyZPrzelacznikow(m().GetBool(135), m().GetBool(134), m().GetBool(137), m().GetBool(136));
    return DataWStylu(styl, Now());
}

QString TUstawienia::Faktury_OpisMarginesow() const
{
    // The order is 57, 59, 58, 56 and not numeric: with 57=10, 59=20, 58=15 and 56=5 the text is
    // "10 · 20 · 15 · 5".
    return QStringList{QString::number(m().GetInt(57)), QString::number(m().GetInt(59)), QString::number(m().GetInt(58)),
                       QString::number(m().GetInt(56))}
        .join(QStringLiteral(" · "));
}

// A printer kind alone is not enough, the connection must be filled in too. With 219 on, both 183
// and 206 must be non-empty, so an address without a port gives false; with 219 off, only the port
// name in 143 counts. Option 141 is not consulted here.
bool TUstawienia::JestFiskalizacja() const
{
    if (!m().GetBool(142) && !m().GetBool(144))
        return false;
    if (m().GetBool(219))
        return !m().GetStr(183).isEmpty() && !m().GetStr(206).isEmpty();
    return !m().GetStr(143).isEmpty();
}

// True when neither printer kind is chosen, and also when 141 is on, whatever the printer options
// say.
bool TUstawienia::Fiskalizacja_Brak() const { return !((m().GetBool(142) || m().GetBool(144)) && !m().GetBool(141)); }

// Setting true also clears both printer kinds. Setting false only lifts 141: if neither 142 nor
// 144 is on, the getter still answers true until a printer is chosen.
void TUstawienia::SetFiskalizacja_Brak(bool v)
{
    SetBool(141, v);
    if (v) {
        SetBool(142, false);
        SetBool(144, false);
    }
}

// Builds the description from the printer kinds, a dot and the connection. Both kinds are named if
// both are on, and the Mazovia note appears only together with Posnet. The connection follows
// option 219, the same choice as in JestFiskalizacja.
QString TUstawienia::Fiskalizacja_Jak() const
{
    WoxValues czesci;
    if (m().GetBool(142))
        czesci << QStringLiteral("Novitus XML");
    const bool posnet = m().GetBool(144);
    if (posnet)
        czesci << QStringLiteral("Posnet Thermal");
    if (posnet && m().GetBool(207))
        czesci << QStringLiteral("(Mazovia)");
    czesci << QStringLiteral("·");
    if (m().GetBool(219)) {
        czesci << QStringLiteral("IP") << m().GetStr(183) << QStringLiteral(":") << m().GetStr(206);
        if (m().GetBool(179))
            czesci << QStringLiteral("(wolniej)");
    } else {
        czesci << m().GetStr(143);
    }
    return JoinScalarValues(czesci);
}

// Kept in the registry under KluczWOX, so it can be read with no options table open and is not
// touched by WyczyscCache.
QString TUstawienia::Fiskalizacja_OstatniaDrukarka() const
{
    return RejestrCzytajTekst(KluczWOX, QStringLiteral("lastDrukarkaFiskalna"), QString());
}

void TUstawienia::SetFiskalizacja_OstatniaDrukarka(const QString& v)
{
    RejestrZapiszTekst(KluczWOX, QStringLiteral("lastDrukarkaFiskalna"), v);
}

bool TUstawienia::PobierajWersjeBeta() const
{
    const QString t = RejestrCzytajTekst(KluczWOX, QStringLiteral("PobierajWersjeBeta"), QString()).trimmed();
    // "1" and "true" in any letter case count as on; a missing entry or any other text counts as
    // off.
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void TUstawienia::SetPobierajWersjeBeta(bool v)
{
    RejestrZapiszTekst(KluczWOX, QStringLiteral("PobierajWersjeBeta"), v ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TUstawienia::WysylajRaportUzycia() const { return RaportUzyciaWlaczony(); }
void TUstawienia::SetWysylajRaportUzycia(bool v) { UstawRaportUzycia(v); }
QString TUstawienia::RaportUzyciaZawartosc() const { return OpisRaportuUzycia(); }

// ---- fonts ----

namespace {

// Options of each font: name, size, colour, italic, bold (0: none).
struct OpcjeCzcionki {
    // A field holds an option number and not a value; 0 says that the font has no such option.
    int nazwa, rozmiar, kolor, kursywa, pogrubienie;
};
// The row index is the font index taken by czcionka and ustawCzcionke, so rows must not be
// reordered. Row 4, for example, takes its name from option 64, size from 75, colour from 82 and
// bold from 88, and has no italic option.
const OpcjeCzcionki opcjeCzcionek[11] = {
    {60, 71, 0, 84, 0}, {61, 72, 0, 0, 0}, {62, 73, 0, 85, 0}, {63, 74, 0, 0, 0}, {64, 75, 82, 0, 88}, {65, 76, 0, 0, 0},
    {66, 77, 0, 86, 0}, {67, 78, 0, 0, 0}, {68, 79, 0, 87, 0}, {69, 80, 0, 0, 0}, {70, 81, 83, 0, 89},
};

} // namespace

// Refreshes font i from the options and returns the object held in czcionki_, made on first use.
// The pointer stays owned by this class, and the caller must not delete it. Changes made through
// it last only until the next call unless ustawCzcionke stores them. The index must lie within
// opcjeCzcionek, 0 to 10, as it is not checked.
TCzcionkaDruku* TUstawienia::czcionka(int i)
{
    if (!czcionki_[i])
        czcionki_[i] = std::make_unique<TCzcionkaDruku>();
    TCzcionkaDruku& f = *czcionki_[i];
    const OpcjeCzcionki& o = opcjeCzcionek[i];
    const QString nazwa = GetStr(o.nazwa);
    if (f.Font.family() != nazwa)
        f.Font.setFamily(nazwa);
    const int rozmiar = GetInt(o.rozmiar);
    // Without a table GetInt gives 0, and QFont accepts only sizes above zero, so the font then
    // keeps the size it has.
    if (rozmiar > 0 && f.Font.pointSize() != rozmiar)
        f.Font.setPointSize(rozmiar);
    // Where the option number is 0 the colour stays as the object was built; italic and bold are
    // treated alike.
    if (o.kolor)
        f.Kolor = GetInt(o.kolor);
    if (o.kursywa && f.Font.italic() != GetBool(o.kursywa))
        f.Font.setItalic(GetBool(o.kursywa));
    if (o.pogrubienie && f.Font.bold() != GetBool(o.pogrubienie))
        f.Font.setBold(GetBool(o.pogrubienie));
    return &f;
}

// Stores only the parts that font i has options for; a null font changes nothing. The font must be
// sized in points, because pointSize() gives -1 for one sized in pixels.
void TUstawienia::ustawCzcionke(int i, const TCzcionkaDruku* f)
{
    if (!f)
        return;
    const OpcjeCzcionki& o = opcjeCzcionek[i];
    SetStr(o.nazwa, f->Font.family());
    SetInt(o.rozmiar, f->Font.pointSize());
    if (o.kolor)
        SetInt(o.kolor, f->Kolor);
    if (o.kursywa)
        SetBool(o.kursywa, f->Font.italic());
    if (o.pogrubienie)
        SetBool(o.pogrubienie, f->Font.bold());
}

// ---- facts of the computer ----

namespace {

// Scale factors as Windows shows them ("125%"); without a window system "ERR".
QString skaleEkranow()
{
    // The cast gives null both for no application object and for one without a GUI, and the
    // screens can be asked for only with a QGuiApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("ERR");
    QStringList skale;
    // One entry per screen: ratios of 1.25 and 1 give "125%, 100%".
    for (const QScreen* e : QGuiApplication::screens())
        skale << QString::number(qRound(e->devicePixelRatio() * 100)) + QLatin1Char('%');
    return skale.join(QStringLiteral(", "));
}

// Lists for each screen its name, the logical DPI and the physical one in brackets, both rounded:
// 96 and 92.6 show as 96 and 93. Screens are separated by semicolons, and without a GUI
// application the result is "ERR".
QString dpiEkranow()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("ERR");
    QStringList opisy;
    for (const QScreen* e : QGuiApplication::screens())
        opisy << JoinValues(QStringLiteral(" "), {e->name(), QString::number(qRound(e->logicalDotsPerInch())), QStringLiteral("DPI"),
                                                 QStringLiteral("(fizycznie"),
                                                 QString(QString::number(qRound(e->physicalDotsPerInch())) + QLatin1Char(')'))});
    return opisy.join(QStringLiteral("; "));
}

} // namespace

namespace {

// Accepts a null font and a missing hook, giving an empty text for either.
QString opisCzcionkiDruku(const TCzcionkaDruku* f)
{
    return f && OpisCzcionkiHook ? OpisCzcionkiHook(f->Font, f->Kolor) : QString();
}

} // namespace

QString TUstawienia::UstawieniaSkalowania() const { return skaleEkranow(); }
QString TUstawienia::UstawieniaDPI() const { return dpiEkranow(); }
QString TUstawienia::AktualnyFolderPDF() const { return TWoxFolder::PathOf(12, Now()); }
bool TUstawienia::DostepnyJezykPolski() const { return DostepnyGlosPolski(); }
QString TUstawienia::DostepneGlosy() const
{
    // The hook, when set, replaces the built-in description of the voices completely.
    return GlosyDostepneHook ? GlosyDostepneHook().join(QStringLiteral("; ")) : OpisGlosowMowy();
}

QString TUstawienia::Faktury_OpisCzcionkiNaglowka() const { return opisCzcionkiDruku(m().GetCzcionkaNaglowkaFaktury()); }
QString TUstawienia::Faktury_OpisCzcionkiOpisow() const { return opisCzcionkiDruku(m().GetCzcionkaOpisuFaktury()); }
QString TUstawienia::Faktury_OpisCzcionkiTekstu() const { return opisCzcionkiDruku(m().GetCzcionkaTekstuFaktury()); }

QString TUstawienia::Faktury_OpisStylu() const
{
    const QString nazwa = m().GetStr(35);
    // With no style chosen in option 35 the hook is not asked at all.
    if (nazwa.isEmpty() || !NazwaStyluWydrukuHook)
        return QString();
    return NazwaStyluWydrukuHook(nazwa);
}

// ---- warehouses ----

namespace {

// Index 0 is the main warehouse and 1 to 27 are the sub-stores, 28 places in all.
constexpr int liczbaMagazynow = 28;

// Empty pieces are skipped and spaces trimmed, so "1, 5,,7" gives the entries 1, 5 and 7.
QStringList listaWylaczonych(const QString& tekst)
{
    QStringList l;
    for (const QString& s : tekst.split(QLatin1Char(','), Qt::SkipEmptyParts))
        l << s.trimmed();
    return l;
}

} // namespace

bool TUstawienia::MagazynWylaczony(int n)
{
    // sub-stores 1-26 can be switched off; the main one and the last one (27) stay on, also
    // when an older list names them
    if (n < 1 || n >= liczbaMagazynow - 1)
        return false;
    // Whole entries are compared, so warehouse 1 does not match a list that holds only 12.
    return listaWylaczonych(GetStr(92)).contains(QString::number(n));
}

// Here on = true means switched off: the number is added to the list in option 92. With "3, 5"
// stored, switching off 7 writes "3,5,7", and switching 5 back on writes "3".
void TUstawienia::UstawMagazynWylaczony(int n, bool on)
{
    // The same limits as in MagazynWylaczony, so a number which that method would ignore is not
    // added to the list.
    if (n < 1 || n >= liczbaMagazynow - 1)
        return;
    QStringList l = listaWylaczonych(GetStr(92));
    const QString nr = QString::number(n);
    // The list already says what is wanted, so nothing is written and the cache is kept.
    if (on == l.contains(nr))
        return;
    if (on)
        l << nr;
    else
        l.removeAll(nr);
    SetStr(92, l.join(QLatin1Char(',')));
}

// The position in the comma-separated text is the warehouse index, so empty pieces are kept:
// "A,,C" names 0 and 2 and leaves 1 without a name. The result is padded to at least 28 entries,
// which lets callers index it without a size test.
QStringList TUstawienia::NazwyMagazynow()
{
    QStringList l = GetStr(91).split(QLatin1Char(','));
    if (GetStr(91).isEmpty())
        l.clear();
    while (l.size() < liczbaMagazynow)
        l << QString();
    return l;
}

// Replaces one name and writes the whole list back. The name must hold no comma, since the comma
// separates entries and would shift the names after it.
void TUstawienia::UstawNazweMagazynu(int i, const QString& nazwa)
{
    if (i < 0 || i >= liczbaMagazynow)
        return;
    QStringList l = NazwyMagazynow();
    l[i] = nazwa;
    // The padding added by NazwyMagazynow is cut off again: clearing name 1 of "A,B" stores "A",
    // and clearing the last remaining name stores an empty text.
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    SetStr(91, l.join(QLatin1Char(',')));
}

// An empty result means that the user gave no name or that the index is out of range;
// NazwaMagazynuNr adds the fallbacks.
QString TUstawienia::NazwaMagazynuZUstawien(int i)
{
    if (i < 0 || i >= liczbaMagazynow)
        return QString();
    return NazwyMagazynow().value(i);
}

namespace {

// Index 0 is the main goods database and index i the additional file i - 1 of it. Null means an
// index out of range, no main database or fewer additional files: with three of them, index 4
// fails the test 3 < 3 and gives null.
TBazaX1* bazaMagazynuIndeksu(int i)
{
    if (i < 0 || i >= liczbaMagazynow)
        return nullptr;
    TBazaX1* glowna = BazaX1WgNumeru(baza_Towary);
    if (!glowna || i == 0)
        return glowna;
    const auto& dodatkowe = glowna->PlikiDodatkowe();
    return i - 1 < dodatkowe.size() ? dodatkowe[i - 1].Baza : nullptr;
}

} // namespace

TBazaX1* TUstawienia::BazaMagazynu(int i) { return bazaMagazynuIndeksu(i); }

// A warehouse counts as used when it is not switched off and its database exists and is not empty.
// For the main one and 27 the switch has no effect, so only the database decides.
bool TUstawienia::MagazynUzywany(int i)
{
    if (MagazynWylaczony(i))
        return false;
    const TBazaX1* b = BazaMagazynu(i);
    return b && !b->JestPusta();
}

// Takes the first name available: the one from the settings, then the display name of the
// database, then the bare index as text, so even a warehouse without a database gets a label.
QString TUstawienia::NazwaMagazynuNr(int i)
{
    const QString nazwa = NazwaMagazynuZUstawien(i);
    if (!nazwa.isEmpty())
        return nazwa;
    if (const TBazaX1* b = BazaMagazynu(i))
        return b->GetNazwaWyswietlana();
    return QString::number(i);
}

// Gives only the name from the settings. A database that is no warehouse and a warehouse without
// its own name both give an empty text, with no fallback to the display name.
QString TUstawienia::NazwaMagazynuBazy(const TBazaX1* Baza)
{
    const int i = IndeksMagazynu(Baza);
    return i < 0 ? QString() : NazwaMagazynuZUstawien(i);
}

int IndeksMagazynu(const TBazaX1* Baza)
{
    // Needed before the search: bazaMagazynuIndeksu gives null for a warehouse that does not
    // exist, so a null argument would match the first such index.
    if (!Baza)
        return -1;
    // Compares pointers, so it finds only the very object held by the main database's list and not
    // another one opened on the same data.
    for (int i = 0; i < liczbaMagazynow; ++i)
        if (bazaMagazynuIndeksu(i) == Baza)
            return i;
    return -1;
}

// Connects the settings class to the hooks through which other code creates it, prepares the
// numbering series and shows a status text.
void ZarejestrujUstawienia()
{
    // Each call makes a new object and nothing here keeps it, so it belongs to whoever calls
    // Create.
    UstawieniaHooks.Create = []() -> TUstawieniaBase* { return new TUstawienia(); };
    UstawieniaHooks.PrepareNumberingSeries = [] { UtworzNumerowania(); };
    UstawieniaHooks.ShowStatus = [](const QString& tekst) { PokazStatus(tekst); };
}
