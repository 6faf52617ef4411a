// The table of the census. Each line names one hook as its header spells it and says what the
// running program does with it:
//   START(h)            the program's start fills it;
//   OKNO(h)             the main window fills it when it opens (empty right after the start);
//   CZEKA(h, "B1")      empty until the issue of that tag builds what fills it;
//   SZEW(h)             a test seam: tests look into a window (or fail a write) through it, the program leaves it empty;
//   DOMYSLNY(h)         empty in the program: the unit that declares it does the job itself then;
//   LUKA(h, "T4: what") a built area should fill it and does not yet: a known missing piece, led by
//                       the tag of the issue that builds it.
// A new hook gets its line here; when an issue fills its hooks, their lines become START.
#include "SpisHakow.h"

#include "admin/woxKopiaZapasowa.h"
#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxGly.h"
#include "core/woxIndeks.h"
#include "core/woxIni.h"
#include "core/woxKonwersje.h"
#include "core/woxObjectXml.h"
#include "core/woxRun.h"
#include "core/woxStatus.h"
#include "core/woxStream.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxSystem.h"
#include "core/woxWspolne.h"
#include "core/woxXML.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxTabeleWydruku.h"
#include "documents/woxWplaty.h"
#include "documents/ui/TeNotyKorygujace.h"
#include "documents/woxNotaKorygujaca.h"
#include "modules/office/ui/TeDokumenty.h"
#include "modules/office/ui/TeKomis.h"
#include "modules/office/ui/TeKorespondencje.h"
#include "modules/office/ui/TeMarza.h"
#include "modules/office/ui/TePolisy.h"
#include "modules/office/ui/TeReklamacje.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/woxDef_Reklamacje.h"
#include "modules/office/wox_dm_Komis.h"
#include "modules/office/wox_dm_Poczta.h"
#include "modules/office/wox_dm_polisy.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/woxDef_Sprawy.h"
#include "documents/woxNotyKsiegowe.h"
#include "documents/woxZmienneFaktury.h"
#include "documents/woxZamowienia.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "finance/woxKontaBankowe.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxPrzelewy.h"
#include "finance/woxWezwania.h"
#include "jpk/woxJPK_Import.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ui/TeApiKSEF.h"
#include "ksef/client/ui/TeApi_Faktury.h"
#include "ksef/client/ui/TePaczkaApiKSEF.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ui/KSEF_Profil.h"
#include "ksef/client/ui/KSEF_numer.h"
#include "ksef/client/ui/NawigacjaAP.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "ksef/client/ui/TeWoxKSEF.h"
#include "ksef/client/ui/TeWoxKSEF_Zaloguj.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/ksefZamowienia.h"
#include "mail/Email.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/school/wox_dm_Szkola.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/workshop/ui/TeZlecenie_Faktura.h"
#include "modules/workshop/woxDef_Opony.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/store/ui/TeEmaile.h"
#include "mail/woxChilkat.h"
#include "printing/ui/Zalaczniki.h"
#include "printing/ui/woxFakturaWydruk.h"
#include "printing/ui/woxWydruk.h"
#include "registers/ui/Dane.h"
#include "registers/ui/ModulKontrahenci.h"
#include "registers/ui/TeBialaLista.h"
#include "registers/woxKontrahent.h"
#include "registers/woxRegon.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeFakturyPliki.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "sales/ui/woxOknaFiskalne.h"
#include "sales/woxLaczeFiskalne.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxAbonamenty.h"
#include "sales/woxAkcjeFaktur.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxListyModulow.h"
#include "sales/woxParagony.h"
#include "sales/woxPlikiFaktur.h"
#include "shell/ui/HasloProgramu.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "shell/woxApiBravuro.h"
#include "shell/woxAplikacja.h"
#include "shell/woxDiagnostyka.h"
#include "shell/woxModuly.h"
#include "shell/woxMowa.h"
#include "shell/woxPortyCOM.h"
#include "shell/woxPostep.h"
#include "shell/woxStronaGlowna.h"
#include "shell/woxTabelaOpcji.h"
#include "tax/woxDeklaracje.h"
#include "tax/woxMiesiacKsiazka.h"
#include "warehouse/woxAktualizacjaStanow.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Opakowania.h"
#include "warehouse/woxDef_Procedury.h"
#include "warehouse/woxDef_Remanenty.h"
#include "warehouse/woxDef_Ruchy.h"
#include "warehouse/woxDef_Spisy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/wox_dm_Produkcja.h"
#include "warehouse/ui/TeMagazyn.h"
#include "warehouse/ui/TeTowar.h"
#include "warehouse/ui/TeTowary.h"
#include "warehouse/ui/TeZakupyKoszty.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxUstawienia.h"
#include "shell/woxUstawieniaOkna.h"
#include "store/WoxGenericList.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxDef_ZUS_DRA.h"
#include "tax/ui/TeFiskalne_Analiza.h"
#include "tax/woxWierszeKSEF.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxSprzedazSrodkaTrwalego.h"
#include "tax/woxZadanie.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxSrodekTrwaly.h"
#include "staff/woxObliczenieWynagrodzenia.h"
#include "staff/woxUmowy.h"
#include "staff/wox_dm_Delegacje.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmOkna.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxDef_Items.h"
#include "store/woxNumerowanie.h"
#include "store/woxOpisDanych.h"
#include "ui/Kalkulator.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/TiponiPDF.h"
#include "ui/web/woxEdge.h"
#include "ui/woxDatePanel.h"
#include "ui/woxForm.h"
#include "ui/woxGrid.h"
#include "ui/woxLabelPanel.h"
#include "ui/woxMessageBox.h"
#include "ui/woxMultiGrid.h"
#include "ui/woxPS.h"
#include "ui/woxTimePanel.h"
#include "platform/Wmi.h"

#include <functional>

// the census names a hook as its header spells it, without the namespace
using platform::WmiHooks;

// Builds one table of hooks in which an entry holds the hook's spelling, a lambda telling whether
// the hook is filled, the state expected of it and the text kto. WOX_HAK makes the entry, the
// macros below it fix the state, and SpisHakow lists the hooks through them. Nothing is compared
// here: a reader of the table runs the lambda and judges its answer by the state. That answer
// belongs to the moment of the call, so it matters whether the table is read before the start,
// after it or with the main window open. Hooks are tested for being filled, not called or changed.
#define WOX_HAK(h, stan, kto) THak{#h, [] { return static_cast<bool>(h); }, TStanHaka::stan, kto}
// START(MsgHook) becomes THak{"MsgHook", [] { return static_cast<bool>(MsgHook); },
// TStanHaka::Start, ""}. The explicit cast is needed for types such as std::function, whose
// conversion to bool is explicit and would not happen in a plain return. The argument passes
// through this macro before WOX_HAK turns it into text, so a hook whose name is itself a macro
// would appear in the table under its expansion and not as it is spelled here.
#define START(h) WOX_HAK(h, Start, "")
// The state is given as a bare enumerator name and WOX_HAK puts TStanHaka:: in front of it, so a
// further state needs an enumerator in TStanHaka as well as a macro here. The kto text goes into
// the entry as it is given, while the states that need no explanation pass an empty text.
#define CZEKA(h, kto) WOX_HAK(h, Czeka, kto)
// This state shows why an entry carries a lambda and not a stored bool. The one entry for
// HakBanuKSEF can answer false right after the start and true once the window has opened, with no
// need to rebuild the table; a stored value would stay as it was when the table was first built.
// The lambda captures nothing, so h has to be reachable by name alone: a variable at namespace
// scope, a static member, or a member of what a function such as StoreServices() returns.
#define OKNO(h) WOX_HAK(h, Okno, "")
// Most seams are static members of window classes, so the class name is part of the entry:
// TeFaktury::WOkresie and TeParagony::WOkresie stay two distinct names. The lambda reads the same
// static that tests write to, so a test that leaves a seam filled changes the answer for the rest
// of that process. The member also has to be accessible from here, or the entry does not compile.
#define SZEW(h) WOX_HAK(h, Szew, "")
// The state belongs to the single hook, not to the structure that holds it.
// DmHooks.SciezkaWoxdbfix is listed here while the other DmHooks members use START, and
// ChilkatHooks is divided in the same way. For these entries false is the expected answer, so
// moving a hook from one macro to the other turns round what its reader should expect.
#define DOMYSLNY(h) WOX_HAK(h, Domyslny, "")
// The lambda is the same as for the other states, so it answers true as soon as the missing piece
// fills the hook. The line then has to move to START together with that change, or the table
// contradicts the program. Commas inside the quoted text do no harm, but a comma in h outside
// parentheses would be read as the start of the next macro argument.
#define LUKA(h, kto) WOX_HAK(h, Luka, kto)

// Gives out the one shared table by const reference. It can be called at any point, also before
// the program's start has filled anything, because building the entries does not run their
// lambdas. Two readings of the same table, one before the start and one after it, can therefore be
// compared entry by entry.
const std::vector<THak>& SpisHakow()
{
    // Built on the first call and kept until the program ends; C++ guarantees that the first call
    // builds it once even when several threads arrive together. The entries keep the order written
    // here. Each line is a real expression as well as a name, so a hook that is renamed, removed
    // or made private stops the compilation, whereas a newly declared hook is not discovered by
    // this function. Entries such as WspolneUslugi().WyslijSMS call their accessor whenever the
    // lambda runs and keep the parentheses in their name.
    static const std::vector<THak> spis{
        START(InstallationIdHook),
        START(UstawieniaHooks.Create),
        START(UstawieniaHooks.PrepareNumberingSeries),
        START(UstawieniaHooks.ShowStatus),
        START(LogAppInfo.ProgramDate),
        START(LogAppInfo.ProgramName),
        START(LogAppInfo.ProgramVersion),
        START(LogAppInfo.WorksInNetwork),
        START(StoreFileNameHook),
        START(EdytujDaneTDaneProc),
        START(OpisBankuKonta),
        START(PobierzDaneRegonProc),
        START(RozpoznajBialaListaProc),
        START(UslugiIdentyfikatorow.DataUrodzeniaZPESEL),
        START(UslugiIdentyfikatorow.JestNumeremKomorkowym),
        START(UslugiIdentyfikatorow.JestNumeremTelefonu),
        START(UslugiIdentyfikatorow.JestPrefiksemUE),
        START(UslugiIdentyfikatorow.PeselMezczyzna),
        START(UslugiIdentyfikatorow.RozdzielNIPUE),
        START(UslugiIdentyfikatorow.RozpoznajIdentyfikator),
        START(UslugiIdentyfikatorow.SprawdzAlgo),
        START(UslugiIdentyfikatorow.SprawdzNIP),
        START(UslugiIdentyfikatorow.SprawdzNIPUE),
        START(UslugiIdentyfikatorow.SprawdzNRB),
        START(UslugiIdentyfikatorow.SprawdzPESEL),
        START(UslugiIdentyfikatorow.SprawdzREGON),
        START(UslugiIdentyfikatorow.WymaganiaAlgo),
        START(WybierzKontrahentaProc),
        START(RegulyDokumentowHooks.Zapytaj),
        START(RegulyDokumentowHooks.OknoWplat),
        START(RegulyDokumentowHooks.OknoFakturyKSEF),
        START(RegulyDokumentowHooks.OknoFakturyKlasycznej),
        START(RegulyDokumentowHooks.OknoFakturyRR),
        START(RegulyDokumentowHooks.OknoFormulKsiegowania),
        START(RegulyDokumentowHooks.WystawKP),
        START(RegulyDokumentowHooks.PlatnosciElektroniczne),
        START(RegulyDokumentowHooks.PlatnosciKartaDokumentu),
        START(KasaHooks.EdytujWpis),
        START(KasaHooks.EdytujRaport),
        START(KasyHooks.ZapytajONowyRaport),
        START(PlatnosciKartaHooks.Edytuj),
        START(PlatnosciKartaHooks.WybierzZakup),
        START(KontaBankoweHooks.EdytujKonto),
        START(KontaBankoweHooks.EdytujTransakcje),
        START(PrzelewyHooks.EdytujPrzelew),
        START(PrzelewyHooks.EdytujPrzelewPodatkowy),
        START(WezwaniaHooks.EdytujWezwanie),
        START(WezwaniaHooks.EdytujNote),
        START(WezwaniaHooks.StronaAdresowa),
        START(RegulyDokumentowHooks.OdsetkiFaktury),
        START(RegulyDokumentowHooks.KopiaElektroniczna),
        START(PowiazaniaHooks.PojazdZlecenia),
        START(WarsztatHooks.EdytujPojazd),
        START(WarsztatHooks.PokazHistorie),
        START(WarsztatHooks.EdytujZlecenie),
        START(WarsztatHooks.DialogZakonczenia),
        START(WarsztatHooks.DialogKlonowania),
        START(WarsztatHooks.DialogSMS),
        START(TeZlecenie_Faktura::PokazXML),
        START(SerwisHooks.EdytujSerwis),
        START(SerwisHooks.EdytujSprzet),
        START(SerwisHooks.EdytujSprzetDT),
        START(SerwisHooks.HistoriaSprzetu),
        START(OponyHooks.EdytujZlecenie),
        START(OponyHooks.EdytujOpone),
        START(WypozyczalniaHooks.EdytujSamochod),
        START(WypozyczalniaHooks.EdytujWypozyczenie),
        START(TePojazdy::WymianaOpon),
        START(PozycjeHooks.EdytujPozycje),
        START(PozycjeHooks.EdytujFormuleKsiegowania),
        START(PozycjeHooks.WstawProcedure),
        START(PozycjeHooks.StawkiVATKSEF),
        START(PozycjeHooks.EdytujPozycjeRemanentu),
        START(PozycjeHooks.WybierzTowary),
        START(RozliczeniaHooks.EdytujWplate),
        START(RozliczeniaHooks.EdytujNaleznosc),
        START(RozliczeniaHooks.WystawKP),
        START(ZamowieniaHooks.Zapytaj),
        START(ZamowieniaHooks.OknoZamowienia),
        START(ZamowieniaHooks.OknoOferty),
        START(ZamowieniaHooks.OknoZaliczki),
        START(AbonamentyHooks.EdytujAbonament),
        START(ZamowieniaKSEFHooks.EdytujZamowienie),
        START(ZamowieniaKSEFHooks.EdytujWiersz),
        START(DrukujFaktureHook),
        DOMYSLNY(AppHooks.ExitProcess),
        DOMYSLNY(AppHooks.HasFirstArgument),
        START(AppHooks.HasMainWindow),
        START(AppHooks.IsTerminating),
        START(AppHooks.ResetCursor),
        START(AppHooks.Hourglass),
        START(AppHooks.TechInfoText),
        START(MsgHook),
        START(FileDialogHook),
        DOMYSLNY(GlyphImageHook),
        START(GlyphResourceNameHook),
        START(DaneAddressLinesHook),
        START(IdentityHooks.IdentityFolder),
        START(IdentityHooks.IdentityName),
        START(IdentityHooks.ProgramWebId),
        DOMYSLNY(ProgramFilePathHook),
        DOMYSLNY(QuitApplicationHook),
        START(ObjectXmlArchiveOfHook),
        START(ObjectXmlProgramHook),
        DOMYSLNY(DesktopOpenHook),
        START(MainWindowScreenHook),
        START(StatusHooks.HasStatusBar),
        START(StatusHooks.PokazPostep),
        START(StatusHooks.SetCaption),
        START(StatusHooks.UkryjPostep),
        START(CompressTextHook),
        START(DecompressTextHook),
        START(EdytujLinie),
        START(EdytujSlownikWartosc),
        START(TeSlownikPokaz),
        START(PickHook),
        START(HeapStatusProc),
        START(MegaInputBoxHook),
        START(SmsGatewayHook),
        START(DaneShippingLinesHook),
        DOMYSLNY(XmlAppTitleHook),
        START(XmlValidatedHook),
        START(KontoHooks.EdytujKonto),
        START(KontoHooks.EmailUzytkownika),
        DOMYSLNY(ChilkatHooks.BuildDate),
        START(ChilkatHooks.BusyCursor),
        START(ChilkatHooks.DebugSwitch),
        START(ChilkatHooks.ProgId),
        DOMYSLNY(ChilkatHooks.ProgInfo),
        DOMYSLNY(ChilkatHooks.ProgramName),
        DOMYSLNY(ChilkatHooks.ProgramVersion),
        START(ChilkatHooks.WebId),
        DOMYSLNY(KopiaZapasowaZamienPlik),
        SZEW(TBazaX1::AwariaZapisu),
        SZEW(TeDane::PytanieOAdres),
        SZEW(TeKontrahenci::TekstFiltru),
        SZEW(TeEmaile::TekstFiltru),
        SZEW(TeEmaile::WOkresie),
        SZEW(TeNotyKorygujace::TekstFiltru),
        SZEW(TeNotyKorygujace::WOkresie),
        START(EdytujNoteKorygujacaProc),
        START(OknaNotHooks.NotaObciazeniowa),
        START(OknaNotHooks.NotaKsiegowa),
        START(OknaNotHooks.PolecenieKsiegowania),
        START(OknaNotHooks.PozycjaPolecenia),
        SZEW(TeBialaLista::ModalnyTest),
        START(EdytujDanePozaKSEFProc),
        START(EdytujKsiegowanieProc),
        START(NazwaKsiegowaniaZakupuProc),
        DOMYSLNY(WybierzZListyRejestrow),
        START(UslugiRejestrow.OpisStatusu),
        START(UslugiRejestrow.PobierzDaneRegon),
        START(UslugiRejestrow.PokazBialaListe),
        START(UslugiRejestrow.RozpoznajNaBialejLiscie),
        START(UslugiRejestrow.SprawdzVIES),
        START(UslugiRejestrow.SzukajWgAdresu),
        START(UslugiRejestrow.SzukajWgKodu),
        START(EdytujUzytkownikaProc),
        SZEW(TeHasloProgramu::BeforeShowHook),
        START(DrukarkiSystemu),
        START(WmiHooks.Printers),
        START(PoZapisaniuUstawien),
        START(ApiBravuroHooks.Klepsydra),
        START(ApiBravuroHooks.ZamknijAplikacje),
        START(ApiBravuroHooks.ZamknijProfileKSEF),
        START(AplikacjaHooks.ConnectionString),
        START(AplikacjaHooks.IleMonitorow),
        START(AplikacjaHooks.JestGlowneOkno),
        START(AplikacjaHooks.UstawIkone),
        START(AplikacjaHooks.ZamknijAplikacje),
        START(AplikacjaHooks.ZbudujMenuModulow),
        START(DiagnostykaHooks.AktywnaKontrolka),
        START(DiagnostykaHooks.AplikacjaNiszczona),
        START(DiagnostykaHooks.DostepKSEF),
        START(DiagnostykaHooks.KursorKlepsydra),
        START(DiagnostykaHooks.KursorPrzywroc),
        START(DiagnostykaHooks.WebViewNowaWersja),
        START(DiagnostykaHooks.WersjaWebView),
        START(DiagnostykaHooks.ZakonczDrukowanie),
        START(DiagnostykaHooks.ZalogowanieKSEF),
        START(ModulyHooks.Glif),
        START(ModulyHooks.JestGlowneOkno),
        START(ModulyHooks.Klepsydra),
        START(ModulyHooks.OknoKlasy),
        START(ModulyHooks.OtworzZakladke),
        START(ModulyHooks.PoOtwarciu),
        START(ModulyHooks.PokazSamodzielnie),
        START(ModulyHooks.ZakladkaKlasy),
        START(CzytajNaGlosHook),
        START(GlosyDostepneHook),
        DOMYSLNY(ZrodloGlosowMowy),
        DOMYSLNY(OtworzPortCOM),
        DOMYSLNY(ZrodloPortowCOM),
        START(UruchamianieHooks.Pokaz),
        START(UruchamianieHooks.Ukryj),
        START(GlowneOknoHooks.CzytajNaGlos),
        START(GlowneOknoHooks.DaneFirmyKompletne),
        START(GlowneOknoHooks.DomyslnyUzytkownik),
        START(GlowneOknoHooks.EdytujUzytkownika),
        START(GlowneOknoHooks.NadawcaKSEF),
        START(GlowneOknoHooks.OknoKSEF),
        START(GlowneOknoHooks.WeryfikacjaNumeruKSEF),
        START(GlowneOknoHooks.PoOtwarciuTozsamosci),
        START(GlowneOknoHooks.PoZakonczeniu),
        START(GlowneOknoHooks.SpakujDoZIP),
        START(GlowneOknoHooks.PokazUstawienia),
        START(GlowneOknoHooks.PokazUstawieniaFaktur),
        START(GlowneOknoHooks.PolaczKSEF),
        START(GlowneOknoHooks.SprawdzAktualizacje),
        START(GlowneOknoHooks.StanKSEF),
        START(GlowneOknoHooks.StatusKSEFNaEtykiecie),
        START(GlowneOknoHooks.StanNadawcyNaEtykiecie),
        START(GlowneOknoHooks.UporzadkujKopie),
        START(GlowneOknoHooks.UruchomInstalator),
        START(GlowneOknoHooks.UstawieniaBramkiSMS),
        START(GlowneOknoHooks.UstawieniaODBC),
        START(GlowneOknoHooks.WersjaSprzedazy),
        START(GlowneOknoHooks.WersjaZakupow),
        START(GlowneOknoHooks.WybierzTozsamosc),
        START(GlowneOknoHooks.WyslijTelemetrie),
        START(GlowneOknoHooks.WygenerujBazeBankow),
        START(GlowneOknoHooks.ZamknijNadawceKSEF),
        START(GlowneOknoHooks.UruchomNadawceKSEF),
        OKNO(HakBanuKSEF),
        START(ZalogujKSEFProc),
        SZEW(TeWoxKSEF_Demo::ModalnyTest),
        SZEW(TeWoxKSEF_Zaloguj::ModalnyTest),
        SZEW(TeWoxKSEF::ModalnyTest),
        SZEW(TeApiKSEF::ModalnyTest),
        SZEW(TeProfilKSEF::ModalnyTest),
        SZEW(TeProfilKSEF_DEMO::ModalnyTest),
        START(EdytujProfilKSEFProc),
        START(TGotoKSEF::PokazWpis),
        SZEW(TeApi_Lista::ModalnyTest),
        SZEW(TePaczkaApiKSEF::ModalnyTest),
        SZEW(TeKSEFnumer::ModalnyTest),
        START(PlikiKSEFHooks.UtworzWizualizacje),
        START(PlikiKSEFHooks.PokazFakture),
        START(PlikiKSEFHooks.PokazPlikXML),
        START(PlikiKSEFHooks.PokazTekstXML),
        START(TNawigacjaAP::EdytujProc),
        START(TNawigacjaKSEF::EdytujProc),
        SZEW(TePaczkaKSEF::ModalnyTest),
        SZEW(TeWoxKSEF_CertyfikatyMF::ModalnyTest),
        START(MetadaneKSEFHooks.PrzetworzPaczke),
        START(MetadaneKSEFHooks.StanWiersza),
        START(MetadaneKSEFHooks.OpisFakturyZOdpowiedzi),
        START(MetadaneKSEFHooks.PotwierdzenieTransakcji),
        START(MetadaneKSEFHooks.ZapytanieMetadanych),
        START(FakturaKSEFHooks.PokazWizualizacje),
        START(FakturaKSEFHooks.PokazXML),
        START(FakturaKSEFHooks.EdytorFakturySprzedazy),
        START(FakturaKSEFHooks.OknoFakturyKSEF),
        SZEW(TeApi_Faktury::ModalnyTest),
        START(TabelaOpcjiHook),
        START(TozsamoscHooks.SzukajWRegon),
        START(TozsamoscHooks.ZapiszKontrahenta),
        START(TozsamoscHooks.ZapiszUzytkownika),
        START(NazwaStyluWydrukuHook),
        START(OpisCzcionkiHook),
        DOMYSLNY(BazaMagazynuOkna),
        START(UstawieniaOknaHooks.EdytujMarginesy),
        START(UstawieniaOknaHooks.OknoFiskalizatora),
        START(OknoFiskalizacjiHook),
        START(ParagonyHooks.OknoParagonu),
        START(ParagonyHooks.OknoRaportu),
        START(ParagonyHooks.EdytorFaktury),
        START(KsiegowaniaFakturyHooks.Zaksiegowanie),
        START(KsiegowaniaFakturyHooks.DataPlatnosciKarta),
        START(KsiegowaniaFakturyHooks.OpisSchematu),
        START(KsiegowaniaFakturyHooks.MozeBycFiskalizowana),
        START(KsiegowaniaFakturyHooks.SchematFiskalny),
        START(KsiegowaniaFakturyHooks.LiteraSchematu),
        START(KsiegowaniaFakturyHooks.Wlasciwosc),
        START(KsiegowaniaFakturyHooks.SamochodSprzedanegoSrodka),
        START(SzkolaPlatnosciHooks.Rozliczenia),
        START(SzkolaPlatnosciHooks.Wiersz),
        START(SzkolaPlatnosciHooks.DodajRozliczenie),
        START(SzkolaPlatnosciHooks.WystawKP),
        START(ListaZamowienKSEFHooks.Lista),
        START(ListaZamowienKSEFHooks.JestZamowieniem),
        START(ListaZamowienKSEFHooks.Wiersz),
        START(ListaZamowienKSEFHooks.Kolor),
        START(ListaZamowienKSEFHooks.Nowe),
        START(ListaZamowienKSEFHooks.ZKlasycznego),
        START(ListaZamowienKSEFHooks.Wizualizacja),
        START(KsiegowanieFakturHooks.KsiegowaniaDokumentu),
        START(KsiegowanieFakturHooks.ZaksiegujDoKsiazki),
        START(KsiegowanieFakturHooks.ZaksiegujDoVAT),
        START(KsiegowanieFakturHooks.KwotaNieKsiegowana),
        SZEW(TOkresListyFaktur::Okres),
        START(FakturyListaHooks.ListaWydrukow),
        START(FakturyListaHooks.ListaKsiegowan),
        START(FakturyListaHooks.Brudnopisy),
        START(FakturyListaHooks.KopieElektroniczne),
        START(FakturyListaHooks.Zaksieguj),
        START(WindykacjaFakturHooks.Przygotuj),
        START(JPKFakturHooks.EksportJPK_FA),
        START(JPKFakturHooks.EksportJPK_V7M),
        START(JPKFakturHooks.ImportJPK_FA),
        START(JPKImportHooks.Wybierz),
        START(JPKImportHooks.Postep),
        START(JPKImportHooks.KoniecPostepu),
        START(WizualizacjaKSEFHooks.UtworzWPanelu),
        SZEW(TeFaktury::WOkresie),
        SZEW(TeFaktury::TekstFiltru),
        SZEW(TeParagony::WOkresie),
        SZEW(TeParagony::TekstFiltru),
        SZEW(TeFiskalne::WOkresie),
        SZEW(TeFiskalne::TekstFiltru),
        SZEW(TeFiskalne::TypOkresu),
        START(UstawieniaOknaHooks.PokazQR),
        START(UstawieniaOknaHooks.PokazStyl),
        START(UstawieniaOknaHooks.Style),
        START(WspolneUslugi().AktualizujStany),
        START(WspolneUslugi().DrukujEtykiete),
        START(WspolneUslugi().DrukujOpis),
        START(WspolneUslugi().DrukujStroneAdresowa),
        START(WspolneUslugi().DrukujZWzorca),
        DOMYSLNY(WspolneUslugi().FolderHTML),
        START(WspolneUslugi().IleZalacznikow),
        START(WspolneUslugi().OstatniPdf),
        START(WspolneUslugi().PodajEmail),
        START(WspolneUslugi().PokazDrukowanie),
        START(WspolneUslugi().PokazObiekt),
        START(WspolneUslugi().PokazZalaczniki),
        START(WspolneUslugi().RozpocznijWydruk),
        START(WspolneUslugi().TekstZWzorca),
        START(WspolneUslugi().WlasnaFirma),
        START(WspolneUslugi().WybierzWzorzec),
        START(WspolneUslugi().WydrukUdany),
        START(WspolneUslugi().WyslijSMS),
        START(WspolneUslugi().ZakonczWydruk),
        START(DmHooks.FolderKopii1),
        START(DmHooks.FolderKopii2),
        START(DmHooks.HasloKopii),
        START(DmHooks.InterwalKopii),
        START(DmHooks.OknoKopii),
        START(DmHooks.OpcjeKopii),
        START(DmHooks.PoPolaczeniu),
        START(DmHooks.PoRozlaczeniu),
        START(DmHooks.PodajFlageOpcji),
        START(DmHooks.PodajLiczbeOpcji),
        START(DmHooks.PodajTekstOpcji),
        DOMYSLNY(DmHooks.SciezkaWoxdbfix),
        START(MailHooks.DodajDoMaili),
        START(MailHooks.DodajZalacznik),
        START(MailHooks.IleDoWyslania),
        START(MailHooks.KontoKompletne),
        START(MailHooks.UtworzMail),
        START(MailHooks.Wyslij),
        START(OdswiezStatusGlownegoOkna),
        START(UslugiTabel().OknoTabeli),
        START(UslugiTabel().PokazPDF),
        START(StoreServices().AdministrujBaza),
        START(StoreServices().DataProgramu),
        START(StoreServices().FolderKopii),
        START(StoreServices().FolderTozsamosci),
        START(StoreServices().JSONObiektu),
        START(StoreServices().KontaktPomocy),
        START(StoreServices().NazwaProgramu),
        START(StoreServices().NazwaTozsamosci),
        START(StoreServices().OdczytajUsuniete),
        START(StoreServices().OtwarteStanowiska),
        START(StoreServices().OtwarteStanowiskaTozsamosci),
        START(StoreServices().PoDodaniu),
        START(StoreServices().PodajHaslo),
        START(StoreServices().PokazListe),
        START(StoreServices().PokazStatus),
        START(StoreServices().Powiedz),
        START(StoreServices().RuchyPoDodaniu),
        START(StoreServices().RuchyPrzedUsunieciem),
        START(StoreServices().TrybDebug),
        START(StoreServices().UkryjStatus),
        START(StoreServices().WersjaFirmowa),
        START(StoreServices().WersjaProgramu),
        START(StoreServices().WierszeDane),
        START(StoreServices().WlasnaFirma),
        START(StoreServices().ZmienHaslo),
        START(EdycjaProstaHook),
        START(TowarZPozycjiHook),
        START(StanyMagazynoweHooks.Ilosc),
        START(ZakupyKosztyHooks.OknoZakupu),
        START(ZakupyKosztyHooks.OknoKosztu),
        START(ZakupyKosztyHooks.OknoKosztuZDokumentu),
        START(ZakupyKosztyHooks.ZaksiegujDoVAT),
        START(ZakupyKosztyHooks.ZaksiegujDoKsiazki),
        START(ZakupyKosztyHooks.ZaksiegowanyVAT),
        START(ZakupyKosztyHooks.DatyKsiegowania),
        START(ZakupyKosztyHooks.NazwaWspolnoty),
        START(DokumentyOgolneHooks.StronaAdresowa),
        START(DokumentyOgolneHooks.DrukujTekst),
        START(DokumentyOgolneHooks.OknoDokumentu),
        START(PolisyHooks.OknoPolisy),
        START(PolisyHooks.OknoSkladnika),
        START(PolisyHooks.OknoObiektu),
        START(ReklamacjeHooks.OknoReklamacji),
        START(ReklamacjaPozycjiHook),
        START(KomisHooks.OknoUmowy),
        START(TerminarzHooks.OknoZdarzenia),
        START(SprawyHooks.OknoSprawy),
        START(PocztaHooks.OknoZbiorowki),
        START(PocztaHooks.OknoPozycji),
        START(PocztaHooks.DialogGLS),
        START(PocztaHooks.DialogUPS),
        START(PocztaHooks.StronaAdresowa),
        START(PocztaHooks.Etykieta),
        START(KorespondencjaHooks.OknoKorespondencji),
        START(KorespondencjaHooks.WybierzZbiorowke),
        START(KorespondencjaHooks.DrukujDokument),
        START(KorespondencjaHooks.DrukujList),
        START(SledzenieHooks.Sledz),
        SZEW(TeKorespondencje::TekstFiltru),
        SZEW(TePolisy::TekstFiltru),
        SZEW(TePolisy::WOkresie),
        SZEW(TeDokumenty::TekstFiltru),
        SZEW(TeDokumenty::DataOd),
        SZEW(TeDokumenty::DataDo),
        SZEW(TeReklamacje::TekstFiltru),
        SZEW(TeReklamacje::DataOd),
        SZEW(TeReklamacje::DataDo),
        SZEW(TeKomis::TekstFiltru),
        SZEW(TeKomis::DataOd),
        SZEW(TeKomis::DataDo),
        SZEW(TeMarza::DataOd),
        SZEW(TeMarza::DataDo),
        START(WspolnotyHooks.Edytor),
        START(WspolnotyHooks.OknoStawek),
        START(WspolnotyHooks.WybierzZListy),
        START(GabinetHooks.OknoPacjenta),
        START(GabinetHooks.WybierzPacjenta),
        START(GabinetHooks.OknoWizyty),
        START(GabinetHooks.OknoSkierowania),
        START(GabinetHooks.OknoUmawiania),
        START(GabinetHooks.OknoRecepty),
        START(GabinetHooks.DrukujTekst),
        START(GabinetHooks.DrukujWizyte),
        START(GabinetHooks.DrukujRecepte),
        START(GabinetHooks.PodajTekst),
        START(GabinetHooks.EdytujPozycje),
        START(HotelHooks.OknoRezerwacji),
        START(HotelHooks.OknoPokoju),
        START(HotelHooks.OknoHotelu),
        START(HotelHooks.OknoOferty),
        START(HotelHooks.WybierzObiekt),
        START(HotelHooks.DrukujTekst),
        START(SzkolaHooks.OknoKursu),
        START(SzkolaHooks.OknoUcznia),
        START(SzkolaHooks.OknoZajec),
        START(SzkolaHooks.OknoProwadzacego),
        START(SzkolaHooks.OknoKsiazki),
        START(SzkolaHooks.EdytujRozliczenie),
        START(SzkolaHooks.EdytujOcene),
        START(SzkolaHooks.EdytujObecnosc),
        START(SzkolaHooks.WybierzObiekt),
        START(SzkolaHooks.DrukujTekst),
        START(SzkolaHooks.DrukujWzorzec),
        START(ZakupyKosztyHooks.SrodekTrwaly),
        START(ZakupyKosztyHooks.ListaSrodkowTrwalych),
        START(ZakupyKosztyHooks.UstawDokumentZakupuSrodka),
        START(ZakupyKosztyHooks.PobierzZakupyKSEF),
        START(ZakupyKosztyHooks.PotwierdzenieKSEF),
        SZEW(TeZakupy::TekstFiltru),
        SZEW(TeZakupy::Okres),
        START(StanyMagazynoweHooks.UstawIlosc),
        START(StanyMagazynoweHooks.StanyDokumentu),
        START(StanyMagazynoweHooks.UsunRuchyDokumentu),
        START(StanyMagazynoweHooks.CenaZakupu),
        START(StanyMagazynoweHooks.IloscRuchow),
        START(StanyMagazynoweHooks.SumaRuchow),
        START(StanyMagazynoweHooks.IleRuchowDokumentu),
        START(StanyMagazynoweHooks.PokazRuchyTowaru),
        START(StanyMagazynoweHooks.PokazRuchyDokumentu),
        START(StanyMagazynoweHooks.NazwaProcedury),
        START(OknoRuchuHook),
        START(OknoAktualizacjiStanowHook),
        START(WybierzMagazynDocelowyHook),
        START(OknoDokumentuMagazynowegoHook),
        START(OknaMagazynuHooks.EksportJPK_MAG),
        START(OknaMagazynuHooks.Wykres),
        START(OknaMagazynuHooks.TabelaDokumentu),
        START(DossierHooks.Wykres),
        START(OknaZakupowKosztowHooks.Wykres),
        SZEW(TeWzPz::CenaIIloscSkanu),
        SZEW(TeUslugi::TekstFiltru),
        START(SpisyHooks.OknoSpisu),
        START(SpisyHooks.OknoPozycji),
        START(SpisyHooks.Drukuj),
        START(RemanentyHooks.OknoRemanentu),
        START(ProdukcjaHooks.OknoProduktu),
        START(ProceduryHooks.OknoProcedury),
        START(OpakowaniaHooks.OknoOpakowania),
        START(ZmiennePartiiHook),
        START(WydrukDokumentuHooks.PodstawPola),
        START(WydrukDokumentuHooks.DrukujDwieCzesci),
        START(WydrukDokumentuHooks.DrukujStroneAdresowa),
        START(EdytujNumerowanieHook),
        START(DrukujeFakture),
        SZEW(WydrukHooks.PokazPodglad),
        START(WydrukFakturHooks.PlatnosciKarta),
        SZEW(TeZalaczniki::OtworzPlik),
        START(OpcjaPelneDaneSprzedawcy),
        SZEW(TeKalkulator::BeforeShowHook),
        START(ProceduraDodawania),
        START(ProceduraEdycji),
        START(ProceduraWyboru),
        START(ProceduraWyszukiwania),
        START(TePDF::IdentityFolderHook),
        START(EdgeDebugModeHook),
        SZEW(TeWoxDatePanel::BeforeShowHook),
        START(TwoxForm::ModuleLookupHook),
        START(TwoxGrid::IdentityNameHook),
        START(TwoxGrid::SortDialogHook),
        START(TwoxGrid::StoreByNumberHook),
        START(TwoxGrid::StoreFileNameHook),
        START(TwoxGrid::SynchronizujHook),
        START(TwoxGrid::TablePrintHook),
        START(TableWindowHook),
        SZEW(TeWoxMessageBox::BeforeShowHook),
        DOMYSLNY(TwoxMultiGrid::EditorFactory),
        START(PsAlgoUslugi.Normalizuj),
        START(PsAlgoUslugi.Sprawdz),
        START(PsAlgoUslugi.Wymagania),
        START(PsDebugModeHook),
        SZEW(TeWoxTimePanel::BeforeShowHook),
        START(OknaMailiHooks.EdytujMail),
        START(RejestrVATHooks.EdytujWiersz),
        START(RejestrVATHooks.EdytujWpis),
        START(RejestrVATHooks.ZaplataPodatku),
        START(MiesiacVATHooks.OknoMiesiaca),
        START(MiesiacVATHooks.OknoJPK),
        START(ZadaniaHooks.Okno),
        START(DeklaracjeHooks.OknoVAT_UE),
        START(DeklaracjeHooks.DrukujTekst),
        START(OknoJPKHooks.GenerujJPK_V7),
        START(KsiazkaHooks.EdytujMiesiac),
        START(KsiazkaHooks.EdytujRok),
        START(KsiazkaHooks.EdytujWpis),
        START(KsiazkaHooks.ZaplataPodatku),
        START(KsiazkaHooks.DrukujTekst),
        START(KsiazkaHooks.SkladkiZUS),
        START(KsiazkaHooks.GenerujJPK),
        START(SkladkiZUSHooks.Okno),
        START(SkladkiZUSHooks.Zaplata),
        START(ZUS_DRAHooks.Okno),
        START(RyczaltHooks.OknoMiesiaca),
        START(RyczaltHooks.OknoRoku),
        START(RyczaltHooks.OknoWpisu),
        START(ZasysanieHooks.OknoKsiazki),
        START(ZasysanieHooks.OknoRyczaltu),
        START(ZrodlaKsiazkiHooks.RachunkiUmowy),
        START(ZrodlaKsiazkiHooks.Rachunek),
        START(ZrodlaKsiazkiHooks.Dowod),
        START(SrodkiTrwaleHooks.SprzedanySrodek),
        START(KartotekaSrodkowHooks.Edytuj),
        START(KartotekaSrodkowHooks.Wybierz),
        START(DowodyWewnetrzneHooks.Edytuj),
        START(DowodyWewnetrzneHooks.WybierzTyp),
        START(ObliczenieWynagrodzeniaHooks.PodstawaSkladekZUS),
        START(UmowyHooks.EdytujUmowe),
        START(UmowyHooks.EdytujWynagrodzenie),
        START(UmowyHooks.WybierzWariant),
        START(UmowyHooks.DrukujTekst),
        START(UmowyHooks.OkresFiltra),
        START(DelegacjeHooks.Edytuj),
        START(DelegacjeHooks.DrukujDokument),
        START(WierszeKSEFHooks.SprzedazKSEF),
        START(WierszeKSEFHooks.FakturaKSEF),
        START(PisarzFA3Hooks.XMLZrodlowy),
        START(ZasysanieHooks.OknoVAT),
        START(AnalizaFiskalnaHooks.Analiza),
        START(KsiazkaDlaZUS.ZdrowotneMiesiaca),
        START(KsiazkaDlaZUS.MiesiacZamkniety),
    };
    // The reference points at the static table, so it stays valid after the return and callers
    // need no copy. As the vector is const, they cannot add entries or change a state through it.
    return spis;
}
