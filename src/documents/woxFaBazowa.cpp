/*
 * Holds what invoices and related documents have in common: header fields, two parties, an
 * optional goods recipient and payer, lines and payments. Lines read the document through
 * CechyDlaPozycji, a cached set of features that Changed and LoadFromStream drop. The recipient
 * and payer blocks exist from construction on, and separate flags say whether they count;
 * UstawOdbiorce and UstawPlatnika set block and flag together. SaveToStream and LoadFromStream
 * must keep the same order of parts, because flags in the body decide which later parts are
 * present.
 */
#include "documents/woxFaBazowa.h"

#include "documents/Wox_dm_Faktury.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxRtti.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "registers/algoKSEF.h"
#include "registers/woxKontrahent.h"
#include "registers/woxdef_Waluty.h"
#include "store/woxOpisDanych.h"

#include <QFileInfo>

// The second argument is the field's number within its kind, and kinds are numbered apart:
// DataWystawienia, __FakturaVAT, FakturaUnijna and Numer all have 0. Some numbers are skipped,
// such as 11 and 20 among the dates. Two names can share one number, as _GlobalnyRabatProc and
// GlobalnyRabatProc do with currency 3, so look through the whole kind before giving a number to a
// new field.
WOX_DEFINE_CLASS(T_FaBazowa,
    WOX_GENERIC_DATE(DataWystawienia, 0),
    WOX_GENERIC_DATE(DataSprzedazy, 1),
    WOX_GENERIC_DATE(TerminPlatnosci, 2),
    WOX_GENERIC_DATE(DataZaplaty, 3),
    WOX_GENERIC_DATE(DataOryginalnejFaktury, 4),
    WOX_GENERIC_DATE(_DataZamowienia, 5),
    WOX_GENERIC_DATE(DataWysylkiWZ_PrzyjeciaPZ, 6),
    WOX_GENERIC_DATE(DataStanowMagRemanentu, 7),
    WOX_GENERIC_DATE(InnaDataKsiegowaniaKPiR, 8),
    WOX_GENERIC_DATE(SprzedazOd, 9),
    WOX_GENERIC_DATE(InnaDataKsiegowaniaVAT, 10),
    WOX_GENERIC_DATE(DataWplywu, 12),
    WOX_GENERIC_DATE(DataGodzinaWysylkiDoKSEF, 13),
    WOX_GENERIC_DATE(DataGodzinaFiskalizacji, 14),
    WOX_GENERIC_DATE(_DataKursu, 15),
    WOX_GENERIC_DATE(InnaDataKsiegowaniaRyczalt, 16),
    WOX_GENERIC_DATE(DataNumeruKSEF, 17),
    WOX_GENERIC_DATE(DataUmowy, 18),
    WOX_GENERIC_DATE(DataBlokady, 19),
    WOX_GENERIC_DATE(DataWodowskazuKSEF, 21),
    WOX_GENERIC_DATE(DataPobraniaUPO, 22),
    WOX_GENERIC_DATE(ImportKSEFdataWytworzenia, 23),
    WOX_GENERIC_DATE(DataFakturyKorygowanej, 24),
    WOX_GENERIC_BOOL(__FakturaVAT, 0),
    WOX_GENERIC_BOOL(_ex_WZPZ_Wewnetrzne, 0),
    WOX_GENERIC_BOOL(_ProForma, 1),
    WOX_GENERIC_BOOL(__Korekta, 2),
    WOX_GENERIC_BOOL(__BezVAT, 4),
    WOX_GENERIC_BOOL(TylkoMiesiacSprzedazy, 5),
    WOX_GENERIC_BOOL(__Rozliczona, 6),
    WOX_GENERIC_BOOL(WgCenBrutto, 7),
    WOX_GENERIC_BOOL(_Oczekujaca, 8),
    WOX_GENERIC_BOOL(VATdlaKazdejPozycji, 10),
    WOX_GENERIC_BOOL(Marza_BiurPodrozy_2, 12),
    WOX_GENERIC_BOOL(Marza_DzielaSztuki_3_2, 13),
    WOX_GENERIC_BOOL(Marza_KolekcjeAntyki_3_3, 14),
    WOX_GENERIC_BOOL(Marza_Uzywane_3_1, 15),
    WOX_GENERIC_BOOL(MetodaKasowa, 16),
    WOX_GENERIC_BOOL(Duplikat, 18),
    WOX_GENERIC_BOOL(WystawionoFaktureDoTegoParagonu, 20),
    WOX_GENERIC_BOOL(Uslugi, 21),
    WOX_GENERIC_BOOL(Oznaczona, 22),
    WOX_GENERIC_BOOL(MPP, 23),
    WOX_GENERIC_BOOL(KorektaZbiorcza, 24),
    WOX_GENERIC_BOOL(Brudnopis, 25),
    WOX_GENERIC_BOOL(NieNaliczajOdsetekZaZwloke, 26),
    WOX_GENERIC_BOOL(_Powtarzalna, 27),
    WOX_GENERIC_BOOL(BplusR, 28),
    WOX_GENERIC_BOOL(_JestOdbiorca, 30),
    WOX_GENERIC_BOOL(_JestPlatnik, 31),
    WOX_GENERIC_BOOL(OdsetkiCywilne, 32),
    WOX_GENERIC_BOOL(WystawionozBrudnopisu, 33),
    WOX_GENERIC_BOOL(_DotyczySamochodu, 34),
    WOX_GENERIC_BOOL(_NieDotyczyVAT, 35),
    WOX_GENERIC_BOOL(_DotyczyZakupuST, 36),
    WOX_GENERIC_BOOL(_DotyczyST, 37),
    WOX_GENERIC_BOOL(ImportKSEF, 38),
    WOX_GENERIC_BOOL(Samofakturowanie, 39),
    WOX_GENERIC_BOOL(_MaBycKSEF, 40),
    WOX_GENERIC_BOOL(WeUproszczona, 41),
    WOX_GENERIC_BOOL(DaneKontaktowePodmiot2, 44),
    WOX_GENERIC_BOOL(DaneKontaktowePodmiot3, 45),
    WOX_GENERIC_BOOL(WszystkieDanePodmiot1, 46),
    WOX_GENERIC_BOOL(ukryjKonto1Podmiot1, 47),
    WOX_GENERIC_BOOL(ukryjKonto2Podmiot1, 48),
    WOX_GENERIC_BOOL(ukryjKonto3Podmiot1, 49),
    WOX_GENERIC_BOOL(ukryjKontoIndPodmiot2, 50),
    WOX_GENERIC_BOOL(ukryjKodyIndeksy, 51),
    WOX_GENERIC_BOOL2(FakturaUnijna, 0),
    WOX_GENERIC_BOOL2(OdwrotneObciazenie, 1),
    WOX_GENERIC_BOOL2(_Wewnetrzna, 2),
    WOX_GENERIC_BOOL2(_SaWplaty, 3),
    WOX_GENERIC_BOOL2(__Zaplacono, 4),
    WOX_GENERIC_BOOL2(_FaZaliczkowa, 5),
    WOX_GENERIC_BOOL2(ZamykajacaZaliczki, 6),
    WOX_GENERIC_BOOL2(Zafiskalizowana, 7),
    WOX_GENERIC_BOOL2(KaucjaOpakowania, 11),
    WOX_GENERIC_BOOL2(BFK, 12),
    WOX_GENERIC_BOOL2(OFF, 13),
    WOX_GENERIC_BOOL2(DI, 14),
    WOX_GENERIC_BOOL2(TP_TransakcjaPowiazana, 15),
    WOX_GENERIC_BOOL2(FP_FakturaDoParagonu, 16),
    WOX_GENERIC_BOOL2(Zablokowana, 17),
    WOX_GENERIC_BOOL2(TrzebaWyslacDoKSEF, 18),
    WOX_GENERIC_BOOL2(WyslanaRecznie, 19),
    WOX_GENERIC_BOOL2(tryb1korDoZeraDataPierwotna, 22),
    WOX_GENERIC_BOOL2(tryb2korZwrotDoZera, 23),
    WOX_GENERIC_INTEGER(Waluta, 1),
    WOX_GENERIC_INTEGER(__DataKursu_int, 2),
    WOX_GENERIC_INTEGER(InneKsiegowanieVAT7, 4),
    WOX_GENERIC_INTEGER(ProporcjaProcent, 5),
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(OpisZdarzenia, 1),
    WOX_GENERIC_STRING(FormaPlatnosci, 2),
    WOX_GENERIC_STRING(TekstPO, 3),
    WOX_GENERIC_STRING(DoDokumentu, 4),
    WOX_GENERIC_STRING(Tabela, 5),
    WOX_GENERIC_STRING(_InnyPlatnikFaktury, 6),
    WOX_GENERIC_STRING(TekstPrzed, 7),
    WOX_GENERIC_STRING(StopkaFaktury, 8),
    WOX_GENERIC_STRING(Handlowiec, 9),
    WOX_GENERIC_STRING(FormaDostawy, 10),
    WOX_GENERIC_STRING(_NumerZamowienia, 11),
    WOX_GENERIC_STRING(NrListuPrzewozowego, 12),
    WOX_GENERIC_STRING(Uwagi, 13),
    WOX_GENERIC_STRING(NrParagonuFiskalnego, 14),
    WOX_GENERIC_STRING(NrObcegoDokumentu, 15),
    WOX_GENERIC_STRING(GUID_Abonamentu, 16),
    WOX_GENERIC_STRING(InnaNazwaDatySprzedazy, 17),
    WOX_GENERIC_STRING(Zalaczniki, 19),
    WOX_GENERIC_STRING(GTU, 20),
    WOX_GENERIC_STRING(GUID_Paragonu, 21),
    WOX_GENERIC_STRING(GUID_Faktury_do_tegoDokumentu, 22),
    WOX_GENERIC_STRING(GUID_Zamowienia, 23),
    WOX_GENERIC_STRING(GUID_WzPz, 24),
    WOX_GENERIC_STRING(GUID_ProFormy, 25),
    WOX_GENERIC_STRING(GUID_Oferty, 26),
    WOX_GENERIC_STRING(_skadMM, 27),
    WOX_GENERIC_STRING(_dokadMM, 28),
    WOX_GENERIC_STRING(NumerUmowy, 29),
    WOX_GENERIC_STRING(GUID_Zlecenia, 30),
    WOX_GENERIC_STRING(GUID_Rezerwacji, 31),
    WOX_GENERIC_STRING(MiejsceWystawienia, 32),
    WOX_GENERIC_STRING(GUID_Powtorzenia, 33),
    WOX_GENERIC_STRING(Kategoria, 34),
    WOX_GENERIC_STRING(ZalacznikPDF, 35),
    WOX_GENERIC_STRING(ProjektBR, 36),
    WOX_GENERIC_STRING(GUID_Kontrahenta, 37),
    WOX_GENERIC_STRING(Kurier, 39),
    WOX_GENERIC_STRING(GUID_Wspolnoty, 40),
    WOX_GENERIC_STRING(GUID_SrodkaTrwalegoKosztu, 41),
    WOX_GENERIC_STRING(GUID_Dostawy, 42),
    WOX_GENERIC_STRING(GUID_FakturyKorygowanej, 43),
    WOX_GENERIC_STRING(GUID_FakturyKlonowanej, 44),
    WOX_GENERIC_STRING(GUID_Produktu, 45),
    WOX_GENERIC_STRING(NumerFakturyKSEF, 46),
    WOX_GENERIC_STRING(KorygowanyNumerKSEF, 47),
    WOX_GENERIC_STRING(GUID_FakturyKSEF, 48),
    WOX_GENERIC_STRING(Zwolnienie_Ustawa, 49),
    WOX_GENERIC_STRING(Zwolnienie_Dyrektywa, 50),
    WOX_GENERIC_STRING(Zwolnienie_InnyPrzepis, 51),
    WOX_GENERIC_STRING(KodWaluty, 52),
    WOX_GENERIC_STRING(DodatkowyOpis, 53),
    WOX_GENERIC_STRING(NumerRefSesji, 54),
    WOX_GENERIC_STRING(NumerFakturywSesji, 55),
    WOX_GENERIC_STRING(NumerRefUPO, 57),
    WOX_GENERIC_STRING(ImportKSEFsystemInfo, 58),
    WOX_GENERIC_STRING(ImportKSEFrodzaj, 60),
    WOX_GENERIC_STRING(NumerKorygowany, 59),
    WOX_GENERIC_STRING(GUIDyFakturKorygowanych, 61),
    WOX_GENERIC_CURRENCY(_GlobalnyRabatProc, 3),
    WOX_GENERIC_CURRENCY(GlobalnyRabatProc, 3),
    WOX_GENERIC_CURRENCY(_GlobalnyRabatPrzedKorProc, 4),
    WOX_GENERIC_CURRENCY(_PozostajeDoZaplaty, 5),
    WOX_GENERIC_CURRENCY(Kurs, 6),
    WOX_GENERIC_CURRENCY(Tara, 8),
    WOX_GENERIC_CURRENCY(KursWalutyZK, 12),
    WOX_GENERIC_CURRENCY(KursWalutyZW, 13),
    WOX_GENERIC_CURRENCY(KursWalutyZ, 14),
    WOX_GENERIC_CURRENCY(KursUmowny, 15))

WOX_DEFINE_CLASS(TFaBazowa,
    WOX_PROP(MaBycKSEF, MaBycKSEF, SetMaBycKSEF),
    WOX_PROP_RO(JuzZaplacono, JuzZaplacono),
    WOX_PROP_RO(SumaWplat, SumaWplat),
    WOX_PROP_RO(DoZaplaty, DoZaplaty),
    WOX_PROP_RO(Zaplacono, Zaplacono),
    WOX_PROP_RO(Gotowka, Gotowka),
    WOX_PROP_RO(Przelew, Przelew),
    WOX_PROP_RO(Karta, Karta),
    WOX_PROP_RO(Oznaczenia, Oznaczenia),
    WOX_PROP_RO(OznaczeniaOK, OznaczeniaOK),
    WOX_PROP_RO(IlePozycji, IlePozycji),
    WOX_PROP_RO(NazwaDokumentu, NazwaDokumentu),
    WOX_PROP_RO(DopisekDokumentu, DopisekDokumentu),
    WOX_PROP_RO(NazwaDatySprzedazy, NazwaDatySprzedazy),
    WOX_PROP_RO(NazwaCeny, NazwaCeny),
    WOX_PROP_RO(NazwaCenyJedn, NazwaCenyJedn),
    WOX_PROP_RO(NazwaWartosci, NazwaWartosci),
    WOX_PROP_RO(NazwaKwotyVAT, NazwaKwotyVAT),
    WOX_PROP_RO(NazwaDrugiejWartosci, NazwaDrugiejWartosci),
    WOX_PROP_RO(ToJestFakturaWalutowa, ToJestFakturaWalutowa),
    WOX_PROP_RO(JestWaluta, JestWaluta),
    WOX_PROP_RO(KodWaluty, KodWaluty),
    WOX_PROP_RO(NazwaWaluty, NazwaWaluty),
    WOX_PROP_RO(DopisekWaluty, DopisekWaluty),
    WOX_DATE(DataKursu, DataKursu, SetDataKursu),
    WOX_PROP(Rozliczona, Rozliczona, SetRozliczona),
    WOX_PROP(Korekta, Korekta, SetKorekta),
    WOX_PROP(Powtarzalna, Powtarzalna, SetPowtarzalna),
    WOX_PROP(DotyczySamochodu, DotyczySamochodu, SetDotyczySamochodu),
    WOX_PROP(DotyczyST, DotyczyST, SetDotyczyST),
    WOX_PROP(DotyczyZakupuST, DotyczyZakupuST, SetDotyczyZakupuST),
    WOX_PROP(NieDotyczyVAT, NieDotyczyVAT, SetNieDotyczyVAT),
    WOX_PROP(TerminDni, TerminDni, SetTerminDni),
    WOX_DATE(DataZamowienia, DataZamowienia, SetDataZamowienia),
    WOX_PROP(NumerZamowienia, NumerZamowienia, SetNumerZamowienia),
    WOX_PROP_RO(OpisZamowienia, OpisZamowienia),
    WOX_PROP_RO(OpisZlecenia, OpisZlecenia),
    WOX_PROP_RO(NumerZlecenia, NumerZlecenia),
    WOX_PROP_RO(OpisPojazdu, OpisPojazdu),
    WOX_PROP_RO(NumerPojazdu, NumerPojazdu),
    WOX_DATE_RO(DataWezwaniaDoZaplaty, DataWezwaniaDoZaplaty),
    WOX_PROP_RO(SumaWezwaniaDoZaplaty, SumaWezwaniaDoZaplaty),
    WOX_PROP_RO(OpisWezwaniaDoZaplaty, OpisWezwaniaDoZaplaty),
    WOX_DATE_RO(DataNotyOdsetkowej, DataNotyOdsetkowej),
    WOX_PROP_RO(SumaNotyOdsetkowej, SumaNotyOdsetkowej),
    WOX_PROP_RO(OpisNotyOdsetkowej, OpisNotyOdsetkowej),
    WOX_PROP_RO(OpisFakturyKlonowanej, OpisFakturyKlonowanej),
    WOX_PROP_RO(OpisFakturyKorygowanej, OpisFakturyKorygowanej),
    // Not a stored value: exports and print lists would otherwise walk the corrections too.
    WOX_PROP_RO(ListaKorekt, ListaKorektP).NotStored(),
    WOX_PROP_RO(WystawionoKorekte, WystawionoKorekte),
    WOX_PROP_RO(JestDoDokumentu, JestDoDokumentu),
    WOX_PROP_RO(JestZalacznikPDF, JestZalacznikPDF),
    WOX_DATE_RO(DataZalacznikaPDF, DataZalacznikaPDF),
    WOX_PROP_RO(OkresDataSprzedazy, OkresDataSprzedazy),
    WOX_PROP_RO(Sprzedawca, Sprzedawca),
    WOX_PROP_RO(Nabywca, Nabywca),
    WOX_PROP_RO(NazwaNabywcy, NazwaNabywcy),
    WOX_PROP_RO(AdresNabywcy, AdresNabywcy),
    WOX_PROP_RO(UlicaNabywcy, UlicaNabywcy),
    WOX_PROP_RO(KodPocztowyNabywcy, KodPocztowyNabywcy),
    WOX_PROP_RO(MiastoNabywcy, MiastoNabywcy),
    WOX_PROP_RO(EmailNabywcy, EmailNabywcy),
    WOX_PROP_RO(TelefonNabywcy, TelefonNabywcy),
    WOX_PROP_RO(KomorkaNabywcy, KomorkaNabywcy),
    WOX_PROP_RO(GUIDNabywcy, GUIDNabywcy),
    WOX_PROP_RO(ImieWystawcy, ImieWystawcy),
    WOX_PROP_RO(NazwiskoWystawcy, NazwiskoWystawcy),
    WOX_PROP_RO(NIPnabywcy, NIPnabywcy),
    WOX_PROP_RO(NIPsprzedawcy, NIPsprzedawcy),
    WOX_PROP_RO(KontoSprzedawcy, KontoSprzedawcy),
    WOX_PROP_RO(BankSprzedawcy, BankSprzedawcy),
    WOX_PROP_RO(DaneSprzedawcy, DaneSprzedawcy),
    WOX_PROP_RO(DaneNabywcy, DaneNabywcy),
    WOX_PROP_RO(NazwaOdbiorcy, NazwaOdbiorcy),
    WOX_PROP_RO(NIPinnegoOdbiorcy, NIPinnegoOdbiorcy),
    WOX_PROP_RO(NazwaPlatnika, NazwaPlatnika),
    WOX_PROP_RO(NIPinnegoPlatnika, NIPinnegoPlatnika))

namespace {

const QString faCrlf = QStringLiteral("\r\n");

// Before this day neither the issue nor the sale date needs KSeF markings.
TDateTime faPoczatekKSEF() { return EncodeDateTime(2026, 2, 1); }

// Null goes in and null comes out, and an object of another class gives null as well, so the
// result needs a check wherever a TDane is not certain.
TDane* faDane(TWoxBaseObject* o) { return dynamic_cast<TDane*>(o); }

// Takes the text by value, so the dashes vanish from a copy and the caller's string keeps them.
QString faBezKresek(QString s) { return s.remove(QLatin1Char('-')); }

// The payer's fields by their 1-based place in the retired one-line form.
void faUstawPolePlatnika(TDane& d, int pozycja, const QString& v)
{
    // Places 2, 14 and 15 have no field here and fall to default, as does anything past 22, so a
    // longer or partly unknown line is read without error.
    switch (pozycja) {
    case 1: d.SetID(v); break;
    case 3: d.SetImie(v); break;
    case 4: d.SetNazwisko(v); break;
    case 5: d.SetFirma(v); break;
    case 6: d.SetAdres(v); break;
    case 7: d.SetKod(v); break;
    case 8: d.SetMiasto(v); break;
    case 9: d.SetSWIFT(v); break;
    case 10: d.SetKonto(v); break;
    case 11: d.SetNIP(v); break;
    case 12: d.SetRegon(v); break;
    case 13: d.SetPESEL(v); break;
    case 16: d.Setemail(v); break;
    case 17: d.Settelefon(v); break;
    case 18: d.Setfaks(v); break;
    case 19: d.Setkomorka(v); break;
    case 20: d.SetAdresWysylki(v); break;
    case 21: d.SetKodWysylki(v); break;
    case 22: d.SetMiastoWysylki(v); break;
    default: break;
    }
}

// "NN-NNN": six characters, the dash third, five digits.
bool faKsztaltKodu(const QString& s)
{
    // The length is tested first, which makes s[2] a valid position.
    if (s.size() != 6 || s[2] != QLatin1Char('-'))
        return false;
    int cyfr = 0;
    for (QChar c : s)
        if (c.isDigit())
            ++cyfr;
    // With the dash at the third place, five digits among six characters can only be the other
    // five: "00-950" passes, "0A-950" has four and fails.
    return cyfr == 5;
}

} // namespace

// ---- Construction ----

TFaBazowa::TFaBazowa(int mode, TwoxSimpleObject* owner) : T_FaBazowa(mode, owner)
{
    // Both blocks are created at once so that panels, the index and the name getters have an
    // object to work with. Their presence says nothing about use; PoleJestOdbiorca and
    // PoleJestPlatnik do that.
    odbiorca_ = std::make_unique<TDane>(this);
    platnik_ = std::make_unique<TDane>(this);
    // The defaults are set inside BezZmian so that a new document does not count as changed by the
    // user.
    BezZmian([&] {
        const TDateTime dzis = Date();
        SetDataWystawienia(dzis);
        SetDataSprzedazy(dzis);
        SetFormaPlatnosci(UstawieniaCached.FormaPlatnosci);
        const int termin = UstawieniaCached.TerminPlatnosci;
        // A negative default term means paid on the spot: due today, settled and paid today. A
        // term of 14 gives today plus 14, and 0 gives today as well but leaves the document
        // unsettled.
        if (termin < 0) {
            SetTerminPlatnosci(dzis);
            SetRozliczona(true);
            SetDataZaplaty(dzis);
        } else {
            SetTerminPlatnosci(dzis + termin);
        }
        // The cash-method flag and its "MK" mark in GTU are set as a pair.
        if (OpcjaFlaga(177)) {
            SetMetodaKasowa(true);
            SetGTU(QStringLiteral("MK"));
        }
        SetVATdlaKazdejPozycji(OpcjaFlaga(178));
        SetWgCenBrutto(OpcjaFlaga(175));
    });
}

TFaBazowa::~TFaBazowa()
{
    // Both lists are made on demand and may still be null. FreeAll destroys the items before the
    // list object itself goes; the recipient and payer are held by unique_ptr and need no step
    // here.
    for (TWoxList* l : {pozycje_, listaWplat_})
        if (l) {
            l->FreeAll();
            delete l;
        }
}

// Creates the list at first use, so callers get a list even for a document without lines. The
// document owns it and its items.
TWoxList* TFaBazowa::Pozycje()
{
    if (!pozycje_)
        pozycje_ = new TwoxInnerList(this);
    return pozycje_;
}

// With create false the result may be null, which means that no payments list was made yet; pass
// true where the list is going to be used straight away.
TWoxList* TFaBazowa::ListaWplat(bool create)
{
    if (!listaWplat_ && create)
        listaWplat_ = new TwoxInnerList(this);
    return listaWplat_;
}

// Walks from the object's own class up through its parents and compares names, so a derived class
// answers true for its ancestors too. A misspelt name raises no error, it just gives false.
bool TFaBazowa::JestKlasy(const char* name) const
{
    const QString n = QString::fromLatin1(name);
    for (const TwoxClass* c = &ClassType(); c; c = c->Parent())
        if (c->Name() == n)
            return true;
    return false;
}

// ---- What the lines read ----

int TFaBazowa::JednostkiKursu() const
{
    // The result is at least 1: no currency, an unknown code and a non-positive unit count all
    // give 1, so it can serve as a divisor. A currency quoted per 100 gives 100.
    if (Waluta() == 0)
        return 1;
    TWaluta* w = TWaluta::WgKodu(Waluta());
    return w && w->Jednostki > 0 ? w->Jednostki : 1;
}

TCechyDokumentu TFaBazowa::CechyDlaPozycji() const
{
    // The features are worked out at first request and kept until the next change. The caller gets
    // a copy, which does not follow later changes of the document.
    if (!cechyGotowe_) {
        cechy_ = policzCechy();
        cechyGotowe_ = true;
    }
    return cechy_;
}

void TFaBazowa::Changed()
{
    // The cache is dropped before the base class reacts, so whatever reads the features during
    // that reaction gets them worked out from the new values.
    cechyGotowe_ = false;
    T_FaBazowa::Changed();
}

TCechyDokumentu TFaBazowa::policzCechy() const
{
    // Class names, flags and rate are gathered into one plain value, so lines need not ask the
    // document for them one by one. A feature that depends on another, like Zakup, must be set
    // after its sources.
    TCechyDokumentu c;
    c.Dokument = true;
    c.Faktura = JestKlasy("TFaktura");
    c.Korekta = Korekta();
    c.WgCenBrutto = WgCenBrutto();
    c.VatDlaKazdejPozycji = VATdlaKazdejPozycji();
    c.CenyDokladne = MaBycKSEF();
    c.VatMarza = JestKlasy("TFaVATmarza");
    // Without a rate there is nothing to convert by: the amounts stay as they are.
    c.Walutowy = Waluta() != 0 && !Kurs().isZero();
    c.Waluta = Waluta();
    c.Kurs = Kurs();
    c.JednostkiKursu = JednostkiKursu();
    c.ZakupKoszt = JestKlasy("TFaZakupKoszt");
    c.Kosztowa = JestKlasy("TFaKosztowa");
    c.RR = JestKlasy("TFakturaRR");
    // Farmer invoices (RR) count as purchases next to the cost purchases, although they are a
    // separate class check.
    c.Zakup = c.ZakupKoszt || c.RR;
    // Documents that are not a TFaktura, such as other descendants of this class, get Sprzedaz
    // false here and tcNieUstawiaj as price type below.
    const auto* f = dynamic_cast<const TFaktura*>(this);
    c.Sprzedaz = f && f->GetDokSprzedazy();
    c.Eksport = JestKlasy("TFaEksport");
    c.WDT = JestKlasy("TFakturaWDT");
    c.Unijna = FakturaUnijna();
    c.Uslugi = Uslugi();
    c.OdwrotneObciazenie = OdwrotneObciazenie();
    c.Zamowienie = JestKlasy("TZamowienie");
    c.Remanent = JestKlasy("TRemanent");
    c.ZamykajacaZaliczki = ZamykajacaZaliczki();
    c.ProporcjaProcent = Currency::fromInt(ProporcjaProcent());
    // Asks for an existing buyer block and copes with none, in which case the discount keeps the
    // value the structure starts with.
    if (const TDane* n = NabywcaIfAny())
        c.RabatNabywcy = n->Rabat();
    c.TypCeny = f ? f->TypCeny() : tcNieUstawiaj;
    return c;
}

// ---- Payments, currency, terms ----

bool TFaBazowa::GetGotowka() const { return ContainsText(QStringLiteral("got"), FormaPlatnosci()); }
// Looks for a fragment of the payment text, so inflected forms match too. The three tests are
// independent: "przelew lub karta" answers true both here and in GetKarta.
bool TFaBazowa::GetPrzelew() const { return ContainsText(QStringLiteral("przelew"), FormaPlatnosci()); }
bool TFaBazowa::GetKarta() const { return ContainsText(QStringLiteral("kart"), FormaPlatnosci()); }

// Falls back to PLN in two cases, currency 0 and a code the currency table does not know, so the
// result can be printed without a check.
QString TFaBazowa::KodWaluty() const
{
    if (Waluta() == 0)
        return QStringLiteral("PLN");
    TWaluta* w = TWaluta::WgKodu(Waluta());
    return w ? w->Symbol : QStringLiteral("PLN");
}

// Unlike KodWaluty there is no fallback to the złoty: without a table entry the name is empty.
QString TFaBazowa::NazwaWaluty() const
{
    TWaluta* w = TWaluta::WgKodu(Waluta());
    return w ? w->Nazwa : QString();
}

QString TFaBazowa::DopisekWaluty() const { return KodWaluty(); }

void TFaBazowa::SetDataKursu(TDateTime v)
{
    // The integer date field is cleared along with the write, so that an old value there does not
    // stand beside the new date.
    Lock();
    SetPoleDataKursu(v);
    SetPoleDataKursu_int(0);
    Unlock();
}

void TFaBazowa::SetRozliczona(bool v)
{
    // Settled and paid are two stored flags that this setter keeps equal; writing one of them
    // directly would let them drift apart.
    Lock();
    SetPoleRozliczona(v);
    SetPoleZaplacono(v);
    Unlock();
}

void TFaBazowa::SetPowtarzalna(bool v)
{
    Lock();
    SetPolePowtarzalna(v);
    // The series GUID is made just once. Switching the flag off leaves it in place, so switching
    // it on again returns the document to the same series.
    if (v && GUID_Powtorzenia().isEmpty())
        SetGUID_Powtorzenia(NewGUIDString());
    Unlock();
}

int TFaBazowa::TerminDni() const
{
    // A missing date, or a due date before the issue date, gives 0 instead of a negative term.
    const TDateTime termin = TerminPlatnosci(), wyst = DataWystawienia();
    if (termin == 0 || wyst == 0 || wyst > termin)
        return 0;
    // Whole days are compared so that times of day do not count: issued at 45000.75 and due at
    // 45014.25 gives 14, while the plain difference of 13.5 would be cut to 13.
    return int(std::trunc(termin) - std::trunc(wyst));
}

void TFaBazowa::SetTerminDni(int days)
{
    // Without an issue date there is nothing to count from, and a negative term is ignored; in
    // both cases the due date stays as it was.
    if (DataWystawienia() == 0 || days < 0)
        return;
    SetTerminPlatnosci(DataWystawienia() + days);
}

QString TFaBazowa::Oznaczenia() const
{
    // The KSEF mark depends on a number that passes validation, so a mistyped number leaves it out
    // even though the field is filled.
    WoxValues v;
    if (PoprawnyNumerKSEF(NumerFakturyKSEF()))
        v << QStringLiteral("KSEF");
    if (BFK())
        v << QStringLiteral("BFK");
    if (OFF())
        v << QStringLiteral("OFF");
    if (DI())
        v << QStringLiteral("DI");
    return JoinScalarValues(v);
}

bool TFaBazowa::OznaczeniaOK() const
{
    // Both dates must lie before the start day to be exempt: a sale on 31 January 2026 invoiced on
    // 1 February is already checked.
    if (DataWystawienia() < faPoczatekKSEF() && DataSprzedazy() < faPoczatekKSEF())
        return true;
    // A number that is present settles the matter by itself; the three flags are then not looked
    // at, and an invalid number is not excused by one of them.
    if (!NumerFakturyKSEF().isEmpty())
        return PoprawnyNumerKSEF(NumerFakturyKSEF());
    // Without a number exactly one of the three flags must be set. None gives 0 and BFK together
    // with DI gives 2, and both are refused.
    return int(BFK()) + int(OFF()) + int(DI()) == 1;
}

void TFaBazowa::SprawdzOznaczenia() const
{
    // Returns quietly when the markings are in order; otherwise the message is shown and the
    // calling operation is aborted, so call it before anything is written.
    if (OznaczeniaOK())
        return;
    MsgErrorAbortJoin({QStringLiteral("Sprawdź oznaczenia faktury KSEF!"), faCrlf, Oznaczenia(), NumerFakturyKSEF(), faCrlf,
                       QStringLiteral("Dla faktur księgowanych po 1 lutego 2026 musisz albo podać poprawny numer faktury "
                                      "KSEF, albo oznaczenie BFK, DI lub OFF."),
                       QStringLiteral("Jeśli nie wiesz, o co chodzi, zapytaj swojego doradcę podatkowego.")});
}

// The checks run from the most specific: a period when a start date is set, then the sale date if
// it differs from the issue date, and "=" when the two are the same.
QString TFaBazowa::OkresDataSprzedazy() const
{
    if (SprzedazOd() != 0)
        return PeriodText(true, SprzedazOd(), DataSprzedazy());
    if (DataWystawienia() != DataSprzedazy())
        return FormatDatePL(QStringLiteral("d-mm-yyyy"), DataSprzedazy());
    return QStringLiteral("=");
}

QString TFaBazowa::DataWgUstawien(TDateTime d) const
{
    if (d == 0)
        return QString();
    try {
        // The options are tried in the order 135, 134, 137, 136, and the first one that is on
        // decides, so with several switched on the later ones have no effect. With none the date
        // is written in words.
        if (OpcjaFlaga(135))
            return FormatDatePL(QStringLiteral("yyyy-mm-dd"), d);
        if (OpcjaFlaga(134))
            return FormatDatePL(QStringLiteral("d-mm-yyyy"), d);
        if (OpcjaFlaga(137))
            return LocaleDateText(true, d);
        if (OpcjaFlaga(136))
            return LocaleDateText(false, d);
        return DayMonthYearText(d).toLower();
    } catch (const Exception& e) {
        // A formatting error is returned as text in place of the date, so a failure here does not
        // break off the caller's document.
        return e.Message();
    }
}

QString TFaBazowa::ZnacznikKategorii() const
{
    QString s;
    // One picture at most is shown, and the vehicle one wins over the one for no VAT. The category
    // name follows it after a space.
    if (DotyczySamochodu())
        s = TwoxGly::ImgTag(138);
    else if (NieDotyczyVAT())
        s = TwoxGly::ImgTag(26);
    AppendSep(s, Kategoria(), QStringLiteral(" "));
    return s;
}

QString TFaBazowa::NazwaPlikuEFaktury()
{
    // The folder is looked up by the issue date, so changing that date can change the path; ask
    // again instead of keeping the result.
    return TWoxFolder::GetPath(26, DataWystawienia()) + GetExportFileName(1, QStringLiteral(".woz")) +
           QStringLiteral(".efaktura");
}

TFaBazowa::TDanePlikuEFaktury TFaBazowa::DanePlikuEFaktury()
{
    TDanePlikuEFaktury d;
    d.Plik = NazwaPlikuEFaktury();
    return d;
}

TWaluta* TFaBazowa::ObiektWaluty() const { return TWaluta::WgKodu(Waluta()); }

TFaBazowa* TFaBazowa::CreateKorekta(const TwoxClass& klasa, TFaBazowa* zrodlo)
{
    // Returns a new, empty document without an owner, which the caller takes over. Nothing is
    // copied from zrodlo here; it serves the question and its class name. A missing source, a
    // refusal and a class outside this family all end in AbortMsg.
    if (!zrodlo)
        AbortMsg();
    if (!MsgAskJoin({QStringLiteral("Czy wykonać korektę tego dokumentu?"), QStringLiteral("\r\n"),
                     QStringLiteral("Faktura korygowana: "), zrodlo->ClassName(), QStringLiteral("\r\n"),
                     QStringLiteral("Faktura korygująca: "), klasa.Name()}))
        AbortMsg();
    auto* d = dynamic_cast<TFaBazowa*>(klasa.Create(0, nullptr));
    if (!d)
        AbortMsg();
    return d;
}

int TFaBazowa::StylLiniiTabeli() const
{
    // Neither 75 nor 91 shares a bit with 160, so the option simply adds it: the possible results
    // are 75, 91, 235 and 251.
    int styl = OpcjaFlaga(171) ? 91 : 75;
    if (OpcjaFlaga(172))
        styl |= 160;
    return styl;
}

// Asks the disk on every call, so a path that is filled in while its file was moved or deleted
// gives false.
bool TFaBazowa::JestZalacznikPDF() const { return !ZalacznikPDF().isEmpty() && QFileInfo::exists(ZalacznikPDF()); }

// The date is 0 when there is no attachment, which also keeps FileWriteTime from being asked about
// an empty or missing path.
TDateTime TFaBazowa::DataZalacznikaPDF() const { return JestZalacznikPDF() ? FileWriteTime(ZalacznikPDF()) : 0; }

// ---- Captions ----

QString TFaBazowa::GetNazwaDokumentu() const
{
    // The first match wins: a final invoice closing advances keeps that name even when it is also
    // marked internal.
    if (ZamykajacaZaliczki())
        return QStringLiteral("Faktura końcowa");
    if (JestProForma())
        return QStringLiteral("Pro-forma");
    if (PoleWewnetrzna())
        return QStringLiteral("Faktura wewnętrzna");
    return QStringLiteral("Faktura");
}

QString TFaBazowa::GetDopisekDokumentu() const
{
    // Collects the notes that go with the document's name. Each one that applies is appended with
    // a comma, and the separator appears just between notes, so their order here is their order in
    // print.
    const QString sep = QStringLiteral(", ");
    QString s;
    if (OdwrotneObciazenie())
        AppendSep(s, QStringLiteral("odwrotne obciążenie"), sep);
    if (Duplikat())
        AppendSep(s, QStringLiteral("duplikat faktury ") + DoDokumentu() + QStringLiteral(" z dnia ") +
                         FormatDatePL(QStringLiteral("d-mm-yyyy"), DataOryginalnejFaktury()), sep);
    // The margin procedures exclude one another in the text: with more than one flag set, the
    // first in this chain is printed.
    if (Marza_BiurPodrozy_2())
        AppendSep(s, QStringLiteral("procedura marży dla biur podróży"), sep);
    else if (Marza_Uzywane_3_1())
        AppendSep(s, QStringLiteral("procedura marży - towary używane"), sep);
    else if (Marza_DzielaSztuki_3_2())
        AppendSep(s, QStringLiteral("procedura marży - dzieła sztuki"), sep);
    else if (Marza_KolekcjeAntyki_3_3())
        AppendSep(s, QStringLiteral("procedura marży - przedmioty kolekcjonerskie i antyki"), sep);
    if (Korekta())
        AppendSep(s, KorektaZbiorcza() ? QStringLiteral("korekta zbiorcza") : QStringLiteral("korekta"), sep);
    if (MetodaKasowa())
        AppendSep(s, QStringLiteral("metoda kasowa"), sep);
    // An internal document for an EU purchase gets the more exact wording instead of the general
    // one, so this test has to come before the plain internal one.
    if (FakturaUnijna() && PoleWewnetrzna())
        AppendSep(s, QStringLiteral("nabycie wewnątrzwspólnotowe"), sep);
    else if (PoleWewnetrzna())
        AppendSep(s, QStringLiteral("dokument wewnętrzny"), sep);
    if (MPP())
        AppendSep(s, QStringLiteral("mechanizm podzielonej płatności"), sep);
    // The draft note is joined with a space and not a comma: "korekta, metoda kasowa brudnopis".
    if (Brudnopis())
        AppendSep(s, QStringLiteral("brudnopis"), QStringLiteral(" "));
    return s;
}

QString TFaBazowa::GetNazwaDatySprzedazy() const
{
    // The farmer invoice has its fixed wording, whatever the user typed. For the rest, a custom
    // name applies to documents issued from 1 January 2014 on and an empty one falls back to the
    // standard text.
    if (JestKlasy("TFakturaRR"))
        return QStringLiteral("data zakupu towaru");
    if (DataWystawienia() < EncodeDateTime(2014, 1, 1) || InnaNazwaDatySprzedazy().isEmpty())
        return QStringLiteral("data sprzedaży");
    return InnaNazwaDatySprzedazy();
}

QString TFaBazowa::GetNazwaCeny() const
{
    // "cena" and "netto" or "brutto" share a line and the currency goes below, as in "cena
    // netto<br>PLN". The value captions put a break after the first word as well.
    return JoinValues(QStringLiteral("<br>"), {JoinScalarValues({QStringLiteral("cena"), WgCenBrutto() ? QStringLiteral("brutto") : QStringLiteral("netto")}),
                                               DopisekWaluty()});
}

QString TFaBazowa::GetNazwaWartosci() const
{
    return JoinValues(QStringLiteral("<br>"), {QStringLiteral("wartość"), WgCenBrutto() ? QStringLiteral("brutto") : QStringLiteral("netto"),
                                               DopisekWaluty()});
}

QString TFaBazowa::GetNazwaDrugiejWartosci() const
{
    // Names the opposite of GetNazwaWartosci: when prices are gross, the first value column is
    // gross and this second one is net.
    return JoinValues(QStringLiteral("<br>"), {QStringLiteral("wartość"), WgCenBrutto() ? QStringLiteral("netto") : QStringLiteral("brutto"),
                                               DopisekWaluty()});
}

QString TFaBazowa::GetNazwaCenyJedn() const
{
    return QStringLiteral("cena<br>jedn.") + WrapInParentheses(DopisekWaluty(), QString(), true);
}

QString TFaBazowa::GetNazwaKwotyVAT() const
{
    return JoinValues(QStringLiteral("<br>"), {QStringLiteral("kwota VAT"), DopisekWaluty()});
}

// A pro-forma is known either by its stored flag or by its class, so both have to be asked.
bool TFaBazowa::JestProForma() const { return PoleProForma() || JestKlasy("TProForma"); }

// ---- Parties ----

TDane* TFaBazowa::Sprzedawca() const { return faDane(ja()->GetNadawca()); }
// Goes through ja(), the non-const view of this object, because the base getter is not const.
TDane* TFaBazowa::Nabywca() const { return faDane(ja()->GetOdbiorca()); }
// The IfAny pair asks for the block without requiring one, so a null result is normal and callers
// must check it.
TDane* TFaBazowa::SprzedawcaIfAny() const { return faDane(NadawcaIfAny()); }
TDane* TFaBazowa::NabywcaIfAny() const { return faDane(OdbiorcaIfAny()); }

void TFaBazowa::wczytajPlatnikaJednoliniowego()
{
    // The new block is filled completely before it replaces the old one. The fields stand between
    // tabs; index 0 of the split goes in as place 1, so the order of the text must not be touched.
    auto blok = std::make_unique<TDane>(this);
    const QStringList pola = PoleInnyPlatnikFaktury().split(QLatin1Char('\t'));
    for (int i = 0; i < pola.size(); ++i)
        faUstawPolePlatnika(*blok, i + 1, pola[i]);
    platnik_ = std::move(blok);
}

// Gives the stored block when the flag is on, otherwise the payer from the retired text form,
// otherwise null. The text path sets no flag and builds a fresh block on each call, which replaces
// the previous one, so do not keep a pointer from it across calls.
TDane* TFaBazowa::Platnik()
{
    if (PoleJestPlatnik())
        return platnik_.get();
    if (PoleInnyPlatnikFaktury().isEmpty())
        return nullptr;
    wczytajPlatnikaJednoliniowego();
    return platnik_.get();
}

void TFaBazowa::UstawOdbiorce(const TDane* dane)
{
    Lock();
    // The document keeps its own copy and the caller keeps dane. Null puts an empty block in place
    // instead of a null pointer, and the flag below records that nobody is set.
    if (dane)
        TDane::ReplaceCopy(odbiorca_, dane, false, this);
    else
        odbiorca_ = std::make_unique<TDane>(this);
    SetPoleJestOdbiorca(dane != nullptr);
    SetModified(true);
    Unlock();
}

void TFaBazowa::UstawPlatnika(const TDane* dane)
{
    Lock();
    if (dane)
        TDane::ReplaceCopy(platnik_, dane, false, this);
    else
        platnik_ = std::make_unique<TDane>(this);
    SetPoleJestPlatnik(dane != nullptr);
    // The retired text has to go too. With the flag off, Platnik() would otherwise read it and
    // bring back a payer that was just removed.
    SetPoleInnyPlatnikFaktury(QString());
    SetModified(true);
    Unlock();
}

// These getters use the buyer's block without a null test, so they count on Nabywca() giving one;
// NIPnabywcy goes through NabywcaIfAny and can do without.
QString TFaBazowa::NazwaNabywcy() const { return Nabywca()->Nazwa(); }
QString TFaBazowa::AdresNabywcy() const { return AdresWLiniach(*Nabywca(), 0); }
QString TFaBazowa::UlicaNabywcy() const { return Nabywca()->Adres(); }
QString TFaBazowa::KodPocztowyNabywcy() const { return Nabywca()->Kod(); }
QString TFaBazowa::MiastoNabywcy() const { return Nabywca()->Miasto(); }
QString TFaBazowa::EmailNabywcy() const { return Nabywca()->email(); }
QString TFaBazowa::TelefonNabywcy() const { return Nabywca()->telefon(); }
QString TFaBazowa::KomorkaNabywcy() const { return Nabywca()->komorka(); }
QString TFaBazowa::GUIDNabywcy() const { return Nabywca()->DaneGUID(); }
QString TFaBazowa::ImieWystawcy() const { return Nabywca()->Imie(); }
QString TFaBazowa::NazwiskoWystawcy() const { return Nabywca()->Nazwisko(); }

QString TFaBazowa::NIPnabywcy() const
{
    const TDane* d = NabywcaIfAny();
    if (!d)
        return QString();
    const QString nip = d->NIP();
    // Dashes are removed just from a number that the checking service accepts and whose length is
    // not 10: an accepted "123-456-78-90" becomes "1234567890". A number that fails, or a missing
    // service, leaves the text as typed.
    if (UslugiIdentyfikatorow.SprawdzNIP && UslugiIdentyfikatorow.SprawdzNIP(nip, false) && nip.size() != 10)
        return faBezKresek(nip);
    return nip;
}

QString TFaBazowa::NIPsprzedawcy() const { return faBezKresek(Sprzedawca()->NIP()); }
// Reads the block itself and does not ask the flag, so it is the block's content that decides; an
// empty block gives an empty name.
QString TFaBazowa::NazwaOdbiorcy() const { return odbiorca_ ? odbiorca_->Nazwa() : QString(); }
QString TFaBazowa::NIPinnegoOdbiorcy() const { return odbiorca_ ? odbiorca_->NIP() : QString(); }
QString TFaBazowa::NazwaPlatnika() const { return platnik_ ? platnik_->Nazwa() : QString(); }
QString TFaBazowa::NIPinnegoPlatnika() const { return platnik_ ? platnik_->NIP() : QString(); }

QString TFaBazowa::GetDaneSprzedawcy()
{
    // Works on a copy, because the account changes below are meant for this text and must not
    // reach the seller's own record.
    std::unique_ptr<TDane> kopia = TDane::CreateCopy(Sprzedawca());
    const QString inne = Nabywca()->InneKontoDoWplat();
    // When the buyer has an account of his own for payments, it takes the place of the seller's.
    // The second and third accounts and the SWIFT are blanked, since they belong to the accounts
    // it replaces.
    if (!inne.isEmpty()) {
        kopia->SetKonto(inne);
        kopia->SetDrugieKonto(QString());
        kopia->SetTrzecieKonto(QString());
        kopia->SetSWIFT(QString());
    }
    QString text;
    // the seller's card: no personal identity data nor vehicle, whatever the full-data option
    OpisDanych(OpcjaFlaga(202), kopia.get(), true, text);
    // The mailing address is added just when it differs from the main one, so the card does not
    // print the same address twice.
    if (MaOsobnyAdresWysylki(kopia.get()))
        text += QStringLiteral("<br>adres do korespondencji: ") + AdresWLiniach(*kopia, 1);
    return text;
}

QString TFaBazowa::GetDaneNabywcy()
{
    QString text;
    OpisDanych(OpcjaFlaga(201), Nabywca(), false, text);
    return text;
}

QString TFaBazowa::GetDaneNaKoperte() { return AdresNaKoperte(Nabywca()); }

QString TFaBazowa::EtykietaSprzedawcy() const
{
    // On purchase documents the own company stands in the seller's block yet is the buying side,
    // which is why the label says "Nabywca:". The tests go from top to bottom and also match
    // derived classes, so a more specific class must be tested before its parent.
    if (JestKlasy("TFaZakupKoszt"))
        return QStringLiteral("Nabywca:");
    if (JestKlasy("TFakturaRR"))
        return QStringLiteral("Nabywca - Wystawca dokumentu");
    if (JestKlasy("TMMka"))
        return QStringLiteral("Wystawca - Magazyn wyda:");
    if (JestKlasy("T_PZ"))
        return QStringLiteral("Wystawca - Magazyn przyjmie:");
    if (JestKlasy("T_WZ"))
        return QStringLiteral("Dostawca - Magazyn wyda:");
    if (JestKlasy("TZamDostawy"))
        return QStringLiteral("Zamawiający:");
    return QStringLiteral("Sprzedawca:");
}

QString TFaBazowa::EtykietaNabywcy() const
{
    // With an empty party there is no label either, so the print does not show a heading over
    // nothing.
    if (Nabywca()->Puste())
        return QString();
    if (JestKlasy("TFaZakupKoszt"))
        return QStringLiteral("Dostawca");
    if (JestKlasy("TFakturaRR"))
        return QStringLiteral("Sprzedawca - Rolnik ryczałtowy:");
    if (JestKlasy("TZamDostawy"))
        return QStringLiteral("Dostawca");
    if (JestKlasy("TMMka"))
        return QStringLiteral("Odbiorca - Magazyn przyjmie:");
    if (JestKlasy("T_PZ"))
        return QStringLiteral("Dostawca");
    if (JestKlasy("T_WZ"))
        return QStringLiteral("Odbiorca");
    return QStringLiteral("Nabywca:");
}

QString TFaBazowa::GetKontoSprzedawcy() const
{
    const TDane* s = Sprzedawca();
    QString konto = s->Konto();
    // On an EU invoice the third account, followed by the SWIFT, replaces the main one, provided
    // it is filled in. The buyer's own payment account, tested next, beats both.
    if (JestKlasy("TFaktura") && FakturaUnijna() && !s->TrzecieKonto().isEmpty())
        konto = JoinScalarValues({s->TrzecieKonto(), s->SWIFT()});
    const QString inne = Nabywca()->InneKontoDoWplat();
    if (!inne.isEmpty())
        konto = inne;
    return konto;
}

void TFaBazowa::SetKontoSprzedawcy(const QString& konto)
{
    // An empty text is ignored, so this setter cannot be used to erase the account.
    if (konto.isEmpty())
        return;
    Lock();
    Sprzedawca()->SetKonto(konto);
    // The buyer's own payment account must be cleared, because GetKontoSprzedawcy prefers it and
    // the new account would not show.
    Nabywca()->SetInneKontoDoWplat(QString());
    Unlock();
}

QString TFaBazowa::GetBankSprzedawcy() const
{
    // The bank description comes from a hook that may be unset; the result is then empty.
    return OpisBankuKonta ? OpisBankuKonta(KontoSprzedawcy()) : QString();
}

bool TFaBazowa::RozdzielAdresNabywcy(bool interactive)
{
    TDane* d = Nabywca();
    const QString adres = d->Adres();
    // Splits just an address that plainly holds everything in one field: code and city are empty
    // and there is exactly one comma. With two commas it would be unclear where the street ends.
    if (adres.isEmpty() || !d->Kod().isEmpty() || !d->Miasto().isEmpty() || adres.count(QLatin1Char(',')) != 1)
        return false;
    const int przecinek = adres.indexOf(QLatin1Char(','));
    const QString a = adres.left(przecinek).trimmed();
    const QString r = adres.mid(przecinek + 1).trimmed();
    // After the comma there must be a six-character code, a space and at least one letter of a
    // city, hence more than 7 characters. "Polna 5, 00-950 Warszawa" gives "Polna 5", "00-950" and
    // "Warszawa".
    if (r.size() <= 7 || r[6] != QLatin1Char(' ') || !faKsztaltKodu(r.left(6)))
        return false;
    const QString k = r.left(6);
    const QString m = r.mid(7);
    // Nothing has been written yet, so a refusal leaves the address untouched and returns false
    // just like an unsuitable address.
    if (interactive &&
        !MsgAskJoin({QStringLiteral("Czy zachować taki podział?"), faCrlf, QStringLiteral("Było: "), adres, faCrlf,
                     QStringLiteral("Będzie:"), faCrlf, QStringLiteral("- adres: "), a, faCrlf, QStringLiteral("- kod: "), k,
                     faCrlf, QStringLiteral("- miasto: "), m, faCrlf, Numer()}))
        return false;
    d->Lock();
    d->SetAdres(a);
    d->SetKod(k);
    d->SetMiasto(m);
    d->Unlock();
    return true;
}

void TFaBazowa::PodlaczPanelOdbiorcy(IDanePanel* panel)
{
    // The panel is remembered but not owned, and null disconnects it. Disconnect before the panel
    // is destroyed, as ApplyDanePanels and PanelNotify use this pointer later.
    panelOdbiorcy_ = panel;
    if (panel)
        panel->ShowDane(odbiorca_.get(), this);
}

void TFaBazowa::PodlaczPanelPlatnika(IDanePanel* panel)
{
    panelPlatnika_ = panel;
    if (panel)
        panel->ShowDane(platnik_.get(), this);
}

void TFaBazowa::OdbierzPanelPlatnosci()
{
    if (!panelPlatnosci_)
        return;
    Lock();
    // If a setter throws, the lock taken above is released before the exception goes on; without
    // that the document would stay locked. The other operations with Lock and try follow the same
    // pattern.
    try {
        const TWartosciPlatnosci w = panelPlatnosci_->Wartosci();
        SetFormaPlatnosci(w.FormaPlatnosci);
        SetTerminPlatnosci(w.TerminPlatnosci);
        SetDataZaplaty(w.DataZaplaty);
        SetRozliczona(w.Rozliczona);
        // Writes straight to the seller's block, unlike SetKontoSprzedawcy: an emptied field is
        // taken over as empty and the buyer's own payment account stays as it was.
        Sprzedawca()->SetKonto(w.Konto);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TFaBazowa::ApplyDanePanels()
{
    Lock();
    try {
        // The base class takes over its own panels first, and the panels of this class follow
        // under the same lock.
        T_FaBazowa::ApplyDanePanels();
        auto zPanelu = [](IDanePanel* panel) { return dynamic_cast<TDane*>(panel->PanelDane()); };
        // A hidden panel is passed over, so a payer stored in the document is not wiped by a panel
        // the user does not see. A visible but empty one is taken as no payer and turns the flag
        // off.
        if (panelPlatnika_ && panelPlatnika_->PanelWidoczny()) {
            TDane* d = zPanelu(panelPlatnika_);
            UstawPlatnika(d && !d->Puste() ? d : nullptr);
        }
        if (panelOdbiorcy_ && panelOdbiorcy_->PanelWidoczny()) {
            TDane* d = zPanelu(panelOdbiorcy_);
            UstawOdbiorce(d && !d->Puste() ? d : nullptr);
        }
        // Drafts do not take over the payment panel, so their payment fields keep what they had.
        if (panelPlatnosci_ && panelPlatnosci_->Widoczny() && !Brudnopis())
            OdbierzPanelPlatnosci();
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TFaBazowa::PanelNotify(IDanePanel* panel)
{
    // A change in the recipient or payer panel is handled completely here, listener included, and
    // does not reach the base class. Unlike in ApplyDanePanels an empty block is taken as it is,
    // and the flag is then on.
    if (panel && (panel == panelOdbiorcy_ || panel == panelPlatnika_)) {
        auto* d = dynamic_cast<TDane*>(panel->PanelDane());
        if (panel == panelOdbiorcy_)
            UstawOdbiorce(d);
        else
            UstawPlatnika(d);
        if (OnPanelNotify)
            OnPanelNotify(this, panel);
        return;
    }
    T_FaBazowa::PanelNotify(panel);
}

// ---- Operations ----

void TFaBazowa::PrzepiszDane(TFaBazowa* z)
{
    // Copies the settings, parties and texts of another document into this one. The number, the
    // issue, sale and due dates, the settled state, the lines and the payments are left alone, so
    // the caller has to see to them.
    if (!z)
        return;
    Lock();
    try {
        SetBFK(z->BFK());
        SetBplusR(z->BplusR());
        SetDI(z->DI());
        SetDaneKontaktowePodmiot2(z->DaneKontaktowePodmiot2());
        SetDaneKontaktowePodmiot3(z->DaneKontaktowePodmiot3());
        SetDataKursu(z->DataKursu());
        SetDataUmowy(z->DataUmowy());
        SetDataZamowienia(z->DataZamowienia());
        SetDodatkowyOpis(z->DodatkowyOpis());
        SetDotyczyST(z->GetDotyczyST());
        SetDotyczySamochodu(z->GetDotyczySamochodu());
        SetDotyczyZakupuST(z->GetDotyczyZakupuST());
        SetFP_FakturaDoParagonu(z->FP_FakturaDoParagonu());
        SetFakturaUnijna(z->FakturaUnijna());
        SetFormaDostawy(z->FormaDostawy());
        SetFormaPlatnosci(z->FormaPlatnosci());
        SetGTU(z->GTU());
        SetGUID_Kontrahenta(z->GUID_Kontrahenta());
        // The series GUID has to be copied before SetPowtarzalna below; with the GUID still empty
        // that setter would make a new one and the copy would leave its series.
        SetGUID_Powtorzenia(z->GUID_Powtorzenia());
        SetGUID_SrodkaTrwalegoKosztu(z->GUID_SrodkaTrwalegoKosztu());
        SetGUID_Wspolnoty(z->GUID_Wspolnoty());
        SetHandlowiec(z->Handlowiec());
        SetImportKSEF(z->ImportKSEF());
        SetInnaNazwaDatySprzedazy(z->InnaNazwaDatySprzedazy());
        SetInneKsiegowanieVAT7(z->InneKsiegowanieVAT7());
        SetKategoria(z->Kategoria());
        SetKaucjaOpakowania(z->KaucjaOpakowania());
        // In the base class's terms the buyer is the Odbiorca, so this line copies the buyer. The
        // separate recipient of the goods is copied by UstawOdbiorce further down.
        SetOdbiorca(z->Nabywca());
        SetKurier(z->Kurier());
        SetKurs(z->Kurs());
        SetKursUmowny(z->KursUmowny());
        SetKursWalutyZ(z->KursWalutyZ());
        SetKursWalutyZK(z->KursWalutyZK());
        SetKursWalutyZW(z->KursWalutyZW());
        SetMPP(z->MPP());
        SetMaBycKSEF(z->MaBycKSEF());
        SetMarza_BiurPodrozy_2(z->Marza_BiurPodrozy_2());
        SetMarza_DzielaSztuki_3_2(z->Marza_DzielaSztuki_3_2());
        SetMarza_KolekcjeAntyki_3_3(z->Marza_KolekcjeAntyki_3_3());
        SetMarza_Uzywane_3_1(z->Marza_Uzywane_3_1());
        SetMetodaKasowa(z->MetodaKasowa());
        SetMiejsceWystawienia(z->MiejsceWystawienia());
        SetNieDotyczyVAT(z->GetNieDotyczyVAT());
        SetNumerUmowy(z->NumerUmowy());
        SetNumerZamowienia(z->NumerZamowienia());
        SetOFF(z->OFF());
        UstawOdbiorce(z->OdbiorcaTowaru());
        SetOdsetkiCywilne(z->OdsetkiCywilne());
        SetOdwrotneObciazenie(z->OdwrotneObciazenie());
        SetOpisZdarzenia(z->OpisZdarzenia());
        // Platnik() also understands the retired text form, so a payer stored that way arrives
        // here as a proper block with its flag set.
        UstawPlatnika(z->Platnik());
        SetPowtarzalna(z->Powtarzalna());
        SetProjektBR(z->ProjektBR());
        SetProporcjaProcent(z->ProporcjaProcent());
        SetSamofakturowanie(z->Samofakturowanie());
        SetStopkaFaktury(z->StopkaFaktury());
        SetTP_TransakcjaPowiazana(z->TP_TransakcjaPowiazana());
        SetTabela(z->Tabela());
        SetTara(z->Tara());
        SetTekstPO(z->TekstPO());
        SetTekstPrzed(z->TekstPrzed());
        SetTylkoMiesiacSprzedazy(z->TylkoMiesiacSprzedazy());
        SetUslugi(z->Uslugi());
        SetUwagi(z->Uwagi());
        SetVATdlaKazdejPozycji(z->VATdlaKazdejPozycji());
        SetWaluta(z->Waluta());
        SetWeUproszczona(z->WeUproszczona());
        SetWgCenBrutto(z->WgCenBrutto());
        SetWszystkieDanePodmiot1(z->WszystkieDanePodmiot1());
        // Likewise the seller is the Nadawca of the base class.
        SetNadawca(z->Sprzedawca());
        SetZalacznikPDF(z->ZalacznikPDF());
        SetZalaczniki(z->Zalaczniki());
        SetZwolnienie_Dyrektywa(z->Zwolnienie_Dyrektywa());
        SetZwolnienie_InnyPrzepis(z->Zwolnienie_InnyPrzepis());
        SetZwolnienie_Ustawa(z->Zwolnienie_Ustawa());
        SetPoleGlobalnyRabatProc(z->PoleGlobalnyRabatProc());
        SetPoleWewnetrzna(z->PoleWewnetrzna());
        SetukryjKodyIndeksy(z->ukryjKodyIndeksy());
        SetukryjKonto1Podmiot1(z->ukryjKonto1Podmiot1());
        SetukryjKonto2Podmiot1(z->ukryjKonto2Podmiot1());
        SetukryjKonto3Podmiot1(z->ukryjKonto3Podmiot1());
        SetukryjKontoIndPodmiot2(z->ukryjKontoIndPodmiot2());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TFaBazowa::SetFormulyKsiegowania(TKontrahent* kontrahent)
{
    if (!kontrahent)
        return;
    Lock();
    try {
        // The lines get the contractor's posting rules first, then the header takes the event
        // description and category. Existing values are overwritten, also with empty ones.
        UstawKsiegowaniePozycji(*kontrahent);
        SetOpisZdarzenia(kontrahent->OpisZdarzenia());
        SetKategoria(kontrahent->Kategoria());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

bool TFaBazowa::EdytujSprzedawce()
{
    // A missing edit hook and a cancelled dialog both give false and leave the document unmarked.
    if (!EdytujDaneTDaneProc || !EdytujDaneTDaneProc(Sprzedawca(), 0, 0))
        return false;
    // The edit happened inside the seller's block, so the document is marked as changed
    // explicitly.
    SetModified(true);
    return true;
}

void TFaBazowa::CheckCanDelete()
{
    // The base class may refuse on its own grounds first. A draft then passes without a question,
    // and for an issued document the user must accept the stated consequence or the deletion is
    // aborted.
    T_FaBazowa::CheckCanDelete();
    if (Brudnopis())
        return;
    AskOrAbortJoin({QStringLiteral("Usuwanie wystawionych faktur, paragonów i dokumentów pochodnych nie jest dozwolone."), faCrlf,
                    faCrlf, QStringLiteral("Jeśli wystawiłeś dokument błędnie, należy go skorygować, anulować albo poprawić. "),
                    QStringLiteral("Jeśli dokument nie został jeszcze wprowadzony do obrotu, a chcesz wycofać powiązane z nim "
                                   "ruchy towarowe, "),
                    QStringLiteral("zmień ilości we wszystkich pozycjach na zero.")},
                   QStringLiteral("Usuń mimo wszystko. Rozumiem, że rejestry księgowe mogą być nieprawidłowe."));
}

// ---- Stored form and index ----

void TFaBazowa::SaveToStream(TwoxStream& stream) const
{
    TFaBazowa* self = ja();
    // The flag travels in the body, so it is settled before the body is written.
    const bool saWplaty = listaWplat_ && listaWplat_->Count() > 0;
    // Saving must not count as a change, so the flag is set inside BezZmian. An existing but empty
    // payments list is treated like none.
    self->BezZmian([&] { self->SetPoleSaWplaty(saWplaty); });
    T_FaBazowa::SaveToStream(stream);
    // Documents with reversed sides are stored with the buyer's block first; LoadFromStream makes
    // the same choice, so the two conditions must stay alike.
    WriteDane(stream, StronyOdwrotnie() ? self->Nabywca() : self->Sprzedawca());
    WriteDane(stream, StronyOdwrotnie() ? self->Sprzedawca() : self->Nabywca());
    // Lines are written even when there are none, because loading reads this part without asking a
    // flag. Pozycje() creates the missing list for that.
    self->Pozycje()->SaveToStream(stream);
    if (saWplaty)
        listaWplat_->SaveToStream(stream);
    // These two parts have no marker of their own in the stream; the flags written in the body
    // announce them, and recipient before payer is the order loading expects.
    if (PoleJestOdbiorca())
        WriteDane(stream, odbiorca_.get());
    if (PoleJestPlatnik())
        WriteDane(stream, platnik_.get());
}

void TFaBazowa::LoadFromStream(TwoxStream& stream)
{
    // Values read from a stream are no change: the features are worked out again.
    cechyGotowe_ = false;
    // The body comes first because the flags for payments, recipient and payer, tested further
    // down, are read with it.
    T_FaBazowa::LoadFromStream(stream);
    // The stored parties replace the blocks; the own company is not copied in first.
    stream.ReadDaneFields(*faDane(StronyOdwrotnie() ? TWoxBaseObject::GetOdbiorca() : TWoxBaseObject::GetNadawca()));
    // The base class getters are called by their qualified names, which bypasses the overrides. On
    // a reversed document the second block read is the seller's.
    stream.ReadDaneFields(*faDane(StronyOdwrotnie() ? TWoxBaseObject::GetNadawca() : TWoxBaseObject::GetOdbiorca()));
    // Loading into a document that already holds lines must not leave the old ones beside the new,
    // so they are freed first; the payments below are treated the same way.
    if (pozycje_)
        pozycje_->FreeAll();
    WczytajListeWewnetrzna(pozycje_, stream, this, ClassName());
    if (listaWplat_)
        listaWplat_->FreeAll();
    if (PoleSaWplaty()) {
        WczytajListeWewnetrzna(listaWplat_, stream, this, ClassName());
    } else {
        // Without stored payments the old list, emptied above, is replaced by a new empty one, so
        // after loading a payments list exists in both cases.
        delete listaWplat_;
        listaWplat_ = new TwoxInnerList(this);
    }
    if (PoleJestOdbiorca())
        ReadDane(stream, this, odbiorca_);
    if (PoleJestPlatnik())
        ReadDane(stream, this, platnik_);
}

TIndeks* TFaBazowa::BuildIndeks()
{
    // Extends the index built by the base class with the document's own data. The lists and blocks
    // go in as pointers to what this document holds, so they describe it as long as those parts
    // are not replaced.
    TIndeks* ix = T_FaBazowa::BuildIndeks();
    ix->Dokument = 1;
    ix->Set_ClassName(NazwaDokumentu());
    ix->Set_items1(Pozycje());
    ix->Set_items2(nullptr);
    // Creating the payments list on demand keeps a null out of ExtraLists. Lists and names are
    // matched by position, as are the extra blocks and their names below, so add to both sides
    // together.
    ix->ExtraLists = {ListaWplat(true)};
    ix->ExtraListNames = {QStringLiteral("Wplaty")};
    ix->ExtraDane = {odbiorca_.get(), platnik_.get()};
    ix->ExtraDaneNames = {QStringLiteral("Odbiorca"), QStringLiteral("Platnik")};
    ix->Data = DataWystawienia();
    ix->Numer = Numer();
    ix->NumerKSEF = NumerFakturyKSEF();
    // For pending documents and orders the date to watch is the one in the sale date field; for
    // the others it is the payment date.
    ix->Termin = (PoleOczekujaca() || JestKlasy("TZamowienie")) ? DataSprzedazy() : TerminPlatnosci();
    ix->Miesiac = GetNazwaObiektu();
    return ix;
}
