#include "start/woxStart.h"
#include "start/woxStartPodatki.h"
#include "start/woxStartUslugi.h"

#include "admin/ui/woxAdministracjaStart.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxKonwersje.h"
#include "core/woxObjectXml.h"
#include "core/woxXML.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/woxOknaPozycjiStart.h"
#include "documents/ui/woxOknaNotStart.h"
#include "documents/woxNotyKsiegowe.h"
#include "documents/ui/woxOknaZamowienStart.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxZmienneFaktury.h"
#include "ksef/client/ksefKlient.h"
#include "ksef/model/ksefKodyRozne.h"
#include "ksef/client/ui/TeApiKSEF.h"
#include "ksef/client/ui/TeWoxKSEF_Zaloguj.h"
#include "ksef/client/ui/ksefOkna.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "jpk/ui/TeJPK.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "mail/store/ui/woxOknaMailiStart.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/hotel/ui/woxHotelOkna.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/school/ui/woxSzkolaOkna.h"
#include "modules/office/ui/woxOknaBiuraStart.h"
#include "modules/workshop/ui/woxOknaSerwisu.h"
#include "modules/workshop/ui/woxOknaWarsztatu.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "mail/store/woxMaileStart.h"
#include "mail/woxChilkat.h"
#include "printing/ui/PanelWykres.h"
#include "printing/ui/SChart.h"
#include "printing/ui/TeWykresy.h"
#include "finance/ui/woxOknaFinansow.h"
#include "staff/ui/woxOknaKadr.h"
#include "finance/woxFinanse.h"
#include "finance/woxWezwania.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxTabela.h"
#include "printing/ui/woxWidokiStart.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "registers/algo.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "sales/woxAkcjeFaktur.h"
#include "sales/woxAkcjeKSEF.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/woxEdytoryFakturStart.h"
#include "sales/woxPlikiFaktur.h"
#include "sales/ui/TeFaktura_Ksiegowanie.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "sales/ui/TeFakturyPliki.h"
#include "sales/ui/woxOknaFiskalne.h"
#include "sales/ui/woxOknaAbonamentow.h"
#include "sales/woxParagony.h"
#include "registers/ui/woxRejestryStart.h"
#include "ksef/exchange/ui/WizualizacjaFakturyKsefXML.h"
#include "ksef/exchange/ui/ksefOknaWymiany.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "shell/woxAplikacja.h"
#include "shell/woxMowa.h"
#include "shell/woxStronaGlowna.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmOpcje.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxDef_Items.h"
#include "store/woxBazy.h"
#include "tax/ui/TeDeklaracje.h"
#include "tax/ui/TePodatki.h"
#include "tax/ui/TeVAT.h"
#include "warehouse/ui/TeMagazyn.h"
#include "warehouse/ui/TeTowar.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "tax/ui/TeVAT_Wiersz.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "tax/ui/woxKsiegaOkna.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/ui/TeZUS_Miesiac.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxdef_Podatki.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxWlasciwosciKsiegowania.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/woxOknaRejestruVAT.h"
#include "sales/woxEdytorFaktury.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "tax/ui/woxZasysanieOkna.h"
#include "tax/woxZasysanieKsiazki.h"
#include "ui/woxDialogiPlikow.h"
#include "platform/Wmi.h"
#include "ui/woxGrid.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxRAL.h"
#include "ui/woxInputBox.h"
#include "ui/woxPS.h"
#include "core/woxGly.h"
#include "ui/woxPngStore.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/woxMagazynStart.h"
#include "warehouse/ui/TeZakupyKoszty.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Hooks whose filler is a plain service of an area that has no registration of its own: the
// lower area waits for the program to join them up.
void polaczUslugi()
{
    AppHooks.IsTerminating = [] { return QCoreApplication::closingDown(); };
    // store names by number; set here too because a static initialiser of another unit is
    // not ordered against the hook's own definition
    StoreFileNameHook = [](int numer) { return NazwaPlikuBazy(numer); };
    TwoxGrid::StoreFileNameHook = [](int numer) { return NazwaPlikuBazy(numer); };
    // a record's XML names the store whose archive file holds it
    ObjectXmlArchiveOfHook = [](const TwoxObjectList& lista) {
        const auto* baza = dynamic_cast<const TBazaX1*>(&lista);
        return baza && baza->JestDodatkowa() && baza->Rodzic() ? baza->Rodzic()->GetNazwaWyswietlana() : QString();
    };
    // a party's address lines for the lists' index and the XML exports
    DaneAddressLinesHook = [](const TWoxBaseObject& d) {
        const auto* dane = dynamic_cast<const TDane*>(&d);
        return dane ? AdresWLiniach(*dane, 0) : QString();
    };
    DaneShippingLinesHook = [](const TWoxBaseObject& d) {
        const auto* dane = dynamic_cast<const TDane*>(&d);
        return dane ? AdresWLiniach(*dane, 1) : QString();
    };
    // the property grid checks its fields with the registers' identifier rules
    PsAlgoUslugi.Sprawdz = [](int algo, const QString& tekst) { return SprawdzAlgo(static_cast<TAlgo>(algo), tekst); };
    PsAlgoUslugi.Wymagania = [](int algo) { return WymaganiaAlgo(static_cast<TAlgo>(algo)); };
    PsAlgoUslugi.Normalizuj = [](const QString& tekst, int algo) { return NormalizujAlgo(tekst, static_cast<TAlgo>(algo)); };
    // the grid reaches the stores and the SQL versions of their records
    TwoxGrid::IdentityNameHook = [] { return WoxApplication()->NazwaTozsamosci(); };
    TwoxGrid::StoreByNumberHook = [](int numer) -> T_woxList* { return BazaX1WgNumeru(numer); };
    TwoxGrid::SynchronizujHook = [](TWoxBaseObject* obiekt) {
        TSynchronizujMnie wynik;
        SynchronizujZSQL(dynamic_cast<TwoxCustomCommonObject*>(obiekt), wynik);
        return wynik;
    };
    WspolneUslugi().WlasnaFirma = [] { return StoreServices().WlasnaFirma ? StoreServices().WlasnaFirma() : nullptr; };
    // reading aloud goes through the shell's speech
    // the hour is announced from a timer: without a Polish voice it stays silent instead of
    // raising out of the event loop
    GlowneOknoHooks.CzytajNaGlos = [](const QString& tekst) {
        try {
            CzytajNaGlos({tekst}, true, false);
        } catch (const std::exception&) {
        }
    };
    StoreServices().Powiedz = [](const QString& tekst, bool wTle, bool szybciej) { CzytajNaGlos({tekst}, wTle, szybciej); };
    // the company edition keeps its invoices in a store file of its own
    StoreServices().WersjaFirmowa = [] { return IsTarvonaEdition(); };
    StoreServices().TrybDebug = [] { return DebugMode; };
    DrukarkiSystemu = [] { return QPrinterInfo::availablePrinterNames(); };
    // the system description lists the printers as the print support sees them when CUPS's
    // own queue list is closed to the user
    platform::WmiHooks.Printers = [] {
        QList<platform::WmiObject> list;
        for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) {
            platform::WmiObject o;
            o.insert(QStringLiteral("Name"), p.printerName());
            o.insert(QStringLiteral("Caption"), p.printerName());
            o.insert(QStringLiteral("DeviceID"), p.printerName());
            o.insert(QStringLiteral("Default"), p.isDefault());
            o.insert(QStringLiteral("DriverName"), p.makeAndModel());
            o.insert(QStringLiteral("Comment"), p.description());
            o.insert(QStringLiteral("Location"), p.location());
            o.insert(QStringLiteral("Network"), p.isRemote());
            o.insert(QStringLiteral("Local"), !p.isRemote());
            // the WMI printer states: idle 3, printing 4, stopped 6
            o.insert(QStringLiteral("PrinterStatus"), p.state() == QPrinter::Active ? 4 : p.state() == QPrinter::Idle ? 3 : 6);
            list << o;
        }
        return list;
    };
    // a contractor's purchase booking kind is named by the goods record's table of kinds
    NazwaKsiegowaniaZakupuProc = [](int kind) { return NazwaKsiegowaniaZakupu(kind); };
    // the backup settings of the program, read when the data module decides a backup is due
    DmHooks.InterwalKopii = [] { return WoxApplication()->KopieCoIle(); };
    DmHooks.FolderKopii1 = [] { return WoxApplication()->FolderKopii_Pierwszy(); };
    DmHooks.FolderKopii2 = [] { return WoxApplication()->FolderKopii_Drugi(); };
    DmHooks.HasloKopii = [] { return WoxApplication()->GetKopieZHaslem() ? WoxApplication()->GetHasloKopii() : QString(); };
    DmHooks.OpcjeKopii = [] {
        TWoxApplication* a = WoxApplication();
        return (a->GetKopieZHaslem() ? 1 : 0) | (a->KopieNagraj() ? 2 : 0) | (a->KopieChmura() ? 4 : 0);
    };
    // the mail transport's hourglass and the program's debug switch
    ChilkatHooks.BusyCursor = [](bool wlacz) {
        if (wlacz)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    ChilkatHooks.DebugSwitch = [] { return DebugMode; };
}

// The document rules (working copies, corrections, clones) ask through the flexible box.
void polaczRegulyDokumentow()
{
    RegulyDokumentowHooks.Zapytaj = [](TPytanieDokumentu& p) {
        TwoxFlexInputBoxArgs a;
        a.Caption = p.Tytul;
        a.Label1 = p.EtykietaTekstu;
        a.Text1 = p.Tekst;
        a.CheckLabel1 = p.EtykietaZnacznika;
        a.Check1 = p.Znacznik;
        a.DateLabel1 = p.EtykietaDaty;
        a.Date1 = p.Data;
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        if (!r.ok)
            return false;
        if (!p.EtykietaTekstu.isEmpty())
            p.Tekst = r.text1;
        if (!p.EtykietaZnacznika.isEmpty())
            p.Znacznik = r.check1;
        if (!p.EtykietaDaty.isEmpty())
            p.Data = r.date1;
        return true;
    };
    // every saved sales document outside KSeF leaves its electronic copy in the dated copy folder
    RegulyDokumentowHooks.KopiaElektroniczna = [](TFaktura& d) { return ZapiszKopieFaktury(d); };
}

// The documents' printouts reach the print engine, which sits above them.
void polaczWydrukDokumentow()
{
    ZmiennePartiiHook = [](TCustomWoxStrings& strings, const QString& prefix, const TWoxBaseObject* dane) {
        TwoxWzorce::DodajPolaDanych(dynamic_cast<const TDane*>(dane), prefix, strings);
    };
    WydrukDokumentuHooks.PodstawPola = [](const QString& text, const TCustomWoxStrings& fields) {
        return PodstawPolaWzorca(text, fields);
    };
    WydrukDokumentuHooks.DrukujDwieCzesci = [](const QStringList& wiersze1, const QStringList& wiersze2,
                                               const QString& tytul, const QStringList& teksty1,
                                               const QStringList& teksty2) {
        return DrukujDwaWykazy(wiersze1, wiersze2, tytul, 0, false, true, teksty1, teksty2);
    };
    WydrukDokumentuHooks.DrukujStroneAdresowa = [](const TWoxBaseObject& adresat, const QString& tytul,
                                                   const QString& opis, const QString& nadawca, const QString& tekst) {
        // a record that is no party is addressed to its client
        if (const auto* dane = dynamic_cast<const TDane*>(&adresat))
            return TStronaAdresowa::Drukuj(dane, tytul, QString(), opis, nadawca, tekst);
        return TStronaAdresowa::DrukujObiekt(const_cast<TWoxBaseObject*>(&adresat), tytul, QString(), opis, nadawca, tekst);
    };
}

// The documents book themselves into the VAT register and show where they stand in the tax
// registers, which sit below the sales and purchases.
void polaczKsiegowanieDokumentow()
{
    KsiegowaniaFakturyHooks.Zaksiegowanie = [](TFaktura& dokument, TZaksiegowanieFaktury& wynik) {
        const TStanKsiegowania s = StanKsiegowania(dokument);
        wynik = TZaksiegowanieFaktury();
        wynik.PIT = s.PIT;
        wynik.KwotaPIT = s.KwotaPIT;
        wynik.PrzychodPIT = s.PrzychodPIT;
        wynik.KosztPIT = s.KosztPIT;
        wynik.DataPIT = s.DataPIT;
        wynik.PlanPIT = DataKsiegowaniaKPiR(dokument);
        wynik.OpisPIT = s.OpisPIT;
        wynik.VAT = s.VAT;
        wynik.KwotaVAT = s.Nalezny + s.Naliczony;
        wynik.DataVAT = s.DataVAT;
        wynik.PlanVAT = DataKsiegowaniaVAT(dokument);
        wynik.Nalezny = s.Nalezny;
        wynik.Naliczony = s.Naliczony;
        wynik.OpisVAT = s.OpisVAT;
        wynik.NieKsiegowana = DoNieksiegowaniaDokumentu(dokument);
    };
    KsiegowaniaFakturyHooks.Wlasciwosc = [](const TFaktura& dokument, const QString& nazwa) {
        return WlasciwoscKsiegowania(dokument, nazwa);
    };
    KsiegowaniaFakturyHooks.SamochodSprzedanegoSrodka = [](const TFaktura& dokument) { return SamochodSprzedanegoSrodka(dokument); };
    ZakupyKosztyHooks.ZaksiegowanyVAT = [](const TFaZakupKoszt& dokument, QString& opis) {
        const TStanKsiegowania s = StanKsiegowania(dokument);
        opis = s.VAT ? JoinValues(QStringLiteral("\r\n"), {WoxValue::Date(s.DataVAT), s.MiesiacVAT, s.OpisVAT,
                                                             ZlotyText(false, s.Nalezny + s.Naliczony)})
                     : QString();
        return s.VAT;
    };
    ZakupyKosztyHooks.DatyKsiegowania = [](const TFaZakupKoszt& dokument, TDateTime& dataPIT, TDateTime& dataVAT) {
        dataPIT = DataKsiegowaniaKPiR(dokument);
        dataVAT = DataKsiegowaniaVAT(dokument);
    };
    ZakupyKosztyHooks.ZaksiegujDoVAT = [](TFaZakupKoszt& dokument, TWynikZasysania& wynik) {
        TWynikZasysaniaVAT w;
        ZaksiegujDoVAT(dokument, w);
        wynik.Ok = w.Zassano;
        wynik.Zassano = w.Zakupy + w.Koszty + w.RR;
        wynik.Opis = TekstWynikuZasysania(w);
    };
    // the invoices' booking list books one invoice into the VAT register and says what it did
    KsiegowanieFakturHooks.ZaksiegujDoVAT = [](TFaktura& dokument) {
        TWynikZasysaniaVAT w;
        ZaksiegujDoVAT(dokument, w);
        PokazWynikZasysania(w);
        return w.Zassano;
    };
    KsiegowanieFakturHooks.KwotaNieKsiegowana = [](TFaktura& dokument) { return DoNieksiegowaniaDokumentu(dokument); };
    // one document, or the chosen invoices, into the book month of their book date
    KsiegowanieFakturHooks.ZaksiegujDoKsiazki = [](TFaktura& dokument) { return ZaksiegujDoKsiazki(dokument) != nullptr; };
    ZakupyKosztyHooks.ZaksiegujDoKsiazki = [](TFaZakupKoszt& dokument) {
        if (!ZaksiegujDoKsiazki(dokument))
            return QString();
        const TStanKsiegowania s = StanKsiegowania(dokument);
        return JoinValues(QStringLiteral(" "), {s.MiesiacPIT, QStringLiteral("\r\n"), s.OpisPIT, ZlotyText(false, s.KwotaPIT)});
    };
    FakturyListaHooks.Zaksieguj = [](const QList<TFaktura*>& faktury) {
        MsgInfoJoin({ZaksiegujFakturyDoKsiazki(faktury).Tekst()});
    };
    // where an invoice's entries stand in the book, the lump-sum record and the VAT register:
    // the month holding the entry, found and with matching amounts, and the entry's two amounts
    KsiegowanieFakturHooks.KsiegowaniaDokumentu = [](TFaktura& dokument, TKsiegowaniaFaktury& wynik) {
        TKsiegowaniaDokumentu k;
        TwoxMiesiacPodatkowy::OpisyKsiegowan(&dokument, k);
        auto przepisz = [](const TKsiegowanieDokumentu& p, TKsiegowanieWRejestrze& r, Currency a, Currency b) {
            r = TKsiegowanieWRejestrze();
            if (!p.Znaleziony || !p.MiesiacWpisu)
                return;
            r.Miesiac = p.MiesiacWpisu->NazwaMiesiaca();
            r.Znak1 = p.Znaleziony;
            r.Znak2 = p.KwotyZgodne;
            r.Kwota1 = a;
            r.Kwota2 = b;
        };
        przepisz(k.WKsiazce, wynik.Ksiazka, k.WKsiazce.Przychod, k.WKsiazce.Koszty);
        przepisz(k.WRyczalcie, wynik.Ryczalt, k.WRyczalcie.Przychod, k.WRyczalcie.Koszty);
        przepisz(k.WRejestrzeVAT, wynik.VAT, k.WRejestrzeVAT.VATNalezny, k.WRejestrzeVAT.VATNaliczony);
    };
}

// A module window's summary page below the chart area: the panel of the kind, made on the first
// call over the main filter bar and refilled with the listed records while the user shows it.
void PanelWykresuModulu(QWidget* strona, int rodzaj, TwoxObjectList& lista)
{
    QPointer<TePanelWykres> p = strona->findChild<TePanelWykres*>();
    TePanelWykres::Przygotuj(strona, GlownaBelka, rodzaj, p);
    if (p && !p->isHidden())
        p->WczytajListe(lista, true);
}

// A dossier's chart: the chart control under the panel's tick boxes, made once and filled anew.
void WykresDossierWPanelu(QWidget* panel, const TWykresDossier& w)
{
    auto* ch = panel->findChild<TSChart*>(QStringLiteral("ch"));
    if (!ch) {
        ch = new TSChart(panel);
        ch->setObjectName(QStringLiteral("ch"));
        ch->setMinimumHeight(220);
        if (auto* uklad = qobject_cast<QBoxLayout*>(panel->layout()))
            uklad->addWidget(ch, 1);
        // the panel's "kolory wykresu" chooses the chart's palette; both go with the chart
        if (auto* kolory = panel->findChild<TwoxClickableLabel*>(QStringLiteral("lbKolory"))) {
            auto* paleta = new TSChartPaleta(ch);
            TPaletaObject* menu = UtworzPaleteWykresu(paleta, kolory);
            menu->setParent(ch);
            QObject::connect(ch, &QObject::destroyed, [paleta] { delete paleta; });
        }
    }
    TCKind rodzaj = ckLine;
    if (w.Slupkowy)
        rodzaj = w.Stos ? (w.Poziomo ? ckSHBar : ckSBar) : (w.Poziomo ? ckHBar : ckBar);
    const int serii = int(w.Serie.size()), punktow = int(w.Punkty.size());
    ch->BeginUpdate();
    ch->SetKind(rodzaj);
    ch->SetNSeries(std::max(1, serii));
    ch->SetNPoint(std::max(1, punktow));
    for (int s = 0; s < serii; ++s) {
        ch->SetSeriesName(s + 1, w.Serie[s]);
        for (int p = 0; p < punktow; ++p)
            ch->SetValue(s + 1, p + 1, w.Wartosci.value(s).value(p));
    }
    for (int p = 0; p < punktow; ++p)
        ch->SetPointLabel(p + 1, w.Punkty[p]);
    ch->EndUpdate();
    if (auto* paleta = ch->findChild<TPaletaObject*>())
        paleta->ZastosujPalete();
}

} // namespace

namespace {

// The invoice list's panel shows the KSeF visualisation window embedded.
class WizualizacjaWPaneluListy : public TWizualizacjaKSEFWPanelu {
public:
    explicit WizualizacjaWPaneluListy(QWidget* rodzic) : TWizualizacjaKSEFWPanelu(rodzic)
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        okno_ = WizualizacjaWPanelu(this);
        l->addWidget(okno_);
    }
    void UstawFakture(const QByteArray& xml, const TMetadaneFaktury& metadane) override
    {
        TXMLFaktura f;
        try {
            if (!xml.isEmpty())
                f = LoadFakturaXML(xml);
        } catch (const std::exception&) {
            // a faulty file shows the panel's empty page
        }
        okno_->SetNumerDataLink(NumerDataLinkKSEF(metadane, nullptr));
        okno_->SetFaktura(f);
    }

private:
    TeWizualizacjaFakturyKsefXML* okno_ = nullptr;
};

} // namespace

void ZarejestrujProgram()
{
    // the program log records every message from here on
    WoxFilesStart();
    UsePngGlyphsForHtml();
    // the built-in glyphs are compiled in under the window library's resource names
    GlyphResourceNameHook = [](int glyph) { return GlyphResourceName(glyph); };
    UzyjDialogowPlikow();
    ZarejestrujDialogiOpcji();
    ZarejestrujMaile();
    ZarejestrujOknaMaili();
    ZarejestrujRejestry();
    // the cash desks exist before any numbering series is made: the KP and KW series scan them
    ZarejestrujOknaFinansow();
    // the invoice list prepares demands and notes, which live in the cash and receivables area
    WindykacjaFakturHooks.Przygotuj = [](TFaktura& faktura, bool nota) { return PrzygotujWezwanieFaktury(faktura, nota); };
    ZarejestrujOknaKadr();
    ZarejestrujFaktury();
    ZarejestrujOknaPozycji();
    // the receipts' store is open before the warehouse ties its price index to it
    ZarejestrujParagony();
    ZarejestrujOknaFiskalne();
    ZarejestrujOknoFaktur();
    ZarejestrujEdytoryFaktur();
    // the booking formula's date of payment counts the latest card payment too
    KsiegowaniaFakturyHooks.DataPlatnosciKarta = [](const QString& guid) { return DataPlatnosciKarta(guid); };
    // the booking formula of the own company's defaults (the company window) in the goods' booking
    // formula window; a contractor's (the window of data outside KSeF) in its own window
    EdytujKsiegowanieProc = [](TKontrahent& k) {
        if (dynamic_cast<TUzytkownik*>(&k))
            return EdytujFormuleKsiegowaniaKontrahenta(k);
        return TeKsiegowanie::Edytuj(k);
    };
    // the invoice list opens its prints, booking, drafts and electronic copies lists as the
    // Faktury menu does: the same module, in a tab of the main window
    FakturyListaHooks.ListaWydrukow = [] { UruchomOkno(QStringLiteral("TeFaktury_Wydruki")); };
    FakturyListaHooks.ListaKsiegowan = [] { UruchomOkno(QStringLiteral("TeFaktury_Ksiegowanie")); };
    FakturyListaHooks.Brudnopisy = [] { UruchomOkno(QStringLiteral("TeFaktury_Brudnopisy")); };
    FakturyListaHooks.KopieElektroniczne = [] { UruchomOkno(QStringLiteral("TeFakturyEJ")); };
    ZarejestrujMagazyn();
    ZarejestrujOknaMagazynu();
    ZarejestrujOknaZakupowKosztow();
    ZarejestrujNoty();
    ZarejestrujOknaNot();
    ZarejestrujWspolnotyOkna();
    ZarejestrujGabinetOkna();
    ZarejestrujHotelOkna();
    ZarejestrujSzkolaOkna();
    ZarejestrujOknaWarsztatu();
    ZarejestrujOknaSerwisu();
    // general documents and charge letters print on the address page or as plain text
    DokumentyOgolneHooks.StronaAdresowa = [](const TDane* odbiorca, const QString& tytul, const QString& qr,
                                             const QString& nadAdresem, const QString& koloOkienka, const QString& tekst) {
        return TStronaAdresowa::Drukuj(odbiorca, tytul, qr, nadAdresem, koloOkienka, tekst);
    };
    DokumentyOgolneHooks.DrukujTekst = [](const QString& tytul, const QString& tekst) { return DrukujTekst(tytul, tekst); };
    ZarejestrujOknaBiura();
    ZarejestrujOknaZamowien();
    ZarejestrujOknaAbonamentow();
    ZarejestrujOknaPodatkow();
    ZarejestrujOknaRejestruVAT();
    ZarejestrujOknaJPK();
    ZarejestrujOknaPodatkowe();
    ZarejestrujOknaDeklaracji();
    ZarejestrujOknaKsiazki();
    KsiazkaHooks.DrukujTekst = [](const QString& tytul, const QString& tekst) { return DrukujTekst(tytul, tekst); };
    ZarejestrujOknaRyczaltuIZUS();
    ZarejestrujOknaZasysania();
    PolaczSkladkiZUSZKsiazka();
    polaczRegulyDokumentow();
    polaczWydrukDokumentow();
    polaczKsiegowanieDokumentow();
    PolaczPodatkiZWyzszymi();
    ZarejestrujAdministracje();
    ZarejestrujDrukowanie();
    ZarejestrujWidoki();
    ZarejestrujPanelWykresu();
    ZarejestrujOknoWykresow();
    // the warehouse module's summary tab: bars of the period's receipts and issues
    OknaMagazynuHooks.Wykres = [](QWidget* panel, TwoxObjectList& dokumenty) { PanelWykresuModulu(panel, 2, dokumenty); };
    OknaMagazynuHooks.TabelaDokumentu = [](TwoxGrid& siatka, TFaktura* dokument) { return WypelnijTabelePozycji(siatka, dokument); };
    DossierHooks.Wykres = WykresDossierWPanelu;
    // the cost register's summary page: bars of the period's costs to the tax book, to VAT and not booked
    OknaZakupowKosztowHooks.Wykres = [](QWidget* panel, TwoxObjectList& koszty) { PanelWykresuModulu(panel, 9, koszty); };
    ZarejestrujKodyKSEF();
    ZarejestrujKlientaKSEF();
    ZarejestrujWymianeKSEF();
    ZarejestrujOknaWymianyKSEF();
    WizualizacjaKSEFHooks.UtworzWPanelu = [](QWidget* rodzic) -> TWizualizacjaKSEFWPanelu* {
        return new WizualizacjaWPaneluListy(rodzic);
    };
    // a received sales e-invoice turned into a document is shown in the KSeF invoice editor first
    FakturaKSEFHooks.EdytorFakturySprzedazy = [](TFaktura& d) { return TeFaktura::Edytuj(d); };
    // the purchase and cost registers confirm a KSeF invoice through the document's own confirmation
    ZakupyKosztyHooks.PotwierdzenieKSEF = [](TFaktura& d) { PotwierdzenieKSEF(d); };
    ZarejestrujOknaLogowaniaKSEF();
    ZarejestrujOknaApiKSEF();
    ZarejestrujOknaKSEF();
    PolaczUslugiDrukuIKSEF();
    polaczUslugi();
}
