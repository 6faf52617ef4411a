#include "start/woxStartPodatki.h"

#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "jpk/woxJPK.h"
#include "jpk/woxJPK_Import.h"
#include "jpk/woxJPK_V7.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "sales/woxAkcjeFaktur.h"
#include "sales/woxAnalizaFiskalna.h"
#include "staff/woxObliczenieWynagrodzenia.h"
#include "tax/ui/TeFiskalne_Analiza.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxWierszeKSEF.h"
#include "ui/woxMultiSelCheckBox.h"
#include "warehouse/ui/TeMagazyn.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>

namespace {

TDekretacjaKSEFVAT dekretacjaVAT(TTypDekretacji d)
{
    switch (d) {
    case tdSprzedaz:
        return dkSprzedaz;
    case tdZakup:
        return dkZakup;
    case tdKoszt:
        return dkKoszt;
    case tdIgnoruj:
        return dkIgnoruj;
    default:
        return dkBrak;
    }
}

void polaczWierszeKSEF()
{
    // The register is kept in złoty: the sums per rate kind are taken in PLN.
    WierszeKSEFHooks.SprzedazKSEF = [](TFaktura& f, TSprzedazKSEFDoVAT& d) {
        d = TSprzedazKSEFDoVAT();
        const TSumyStawekKSEF s = SumyStawekKSEF(f);
        if (!s.Obliczone)
            return false;
        for (int k = 0; k < LiczbaStawekKSEF; ++k) {
            d.Netto[k] = s.Stawki[k].NettoPLN;
            d.VAT[k] = s.Stawki[k].VATPLN;
        }
        d.BledySum = s.IloscBledow;
        d.SumyObliczone = true;
        // A sale read from an e-invoice is what its stored file says; the program's own sales
        // are written for the purpose, a refusal's reason named in the tally.
        if (f.ImportKSEF() && PisarzFA3Hooks.XMLZrodlowy)
            d.Xml = PisarzFA3Hooks.XMLZrodlowy(f);
        if (d.Xml.isEmpty()) {
            const TXMLFaktura xml = BudujXMLKSEF(f, d.Blad);
            if (!xml.Przypisany())
                return false;
            d.Xml = QString::fromUtf8(xml.XmlElementu());
        }
        return !d.Xml.isEmpty();
    };
    WierszeKSEFHooks.FakturaKSEF = [](TWoxCommonObject& o, bool zXML, TFakturaKSEFDoVAT& d) {
        auto* k = dynamic_cast<TFakturaKSEF*>(&o);
        if (!k)
            return false;
        d = TFakturaKSEFDoVAT();
        d.GUID = k->sGUID();
        d.NumerKSEF = k->NumerKSEF();
        d.NumerFaktury = k->NumerFaktury();
        d.Usunieta = k->GetUsuniety();
        d.KsiegujBezposrednio = k->KsiegujBezposrednio();
        d.KsiegZakupu = k->KsiegZakupu();
        d.Netto = k->Netto();
        d.KwotaDoVAT = k->KwotaDoVAT();
        d.InnaDataDoVAT = k->InnaDataDoVAT();
        d.DataNadaniaNumeru = k->DataNadaniaNumeru();
        if (zXML) {
            d.ToMoja = k->ToMojaFaktura();
            d.Dekretacja = dekretacjaVAT(k->Dekretacja());
            d.MoznaKsiegowac = k->KsiegowanieBezposrednieMozliwe(d.Powod);
            if (d.MoznaKsiegowac)
                d.Xml = k->TekstXML();
        }
        return true;
    };
}

// The fiscal sales analysis window shows the sales area's analysis of its period.
void polaczAnalizeFiskalna()
{
    AnalizaFiskalnaHooks.Analiza = [](TDateTime od, TDateTime do_) {
        const TAnalizaFiskalna a(od, do_);
        QList<TElementAnalizyFiskalnej> wynik;
        for (const TAnalizaElement& e : a.Elementy) {
            TElementAnalizyFiskalnej w;
            w.Litera = e.Litera;
            w.Opis = e.Opis;
            w.JestRO = e.JestRO;
            w.JestFP = e.JestFP;
            w.JestJPK = e.JestJPK;
            w.Ilosc = e.Ilosc;
            w.Ile_RO = e.Ile_RO;
            w.Ile_FP = e.Ile_FP;
            w.Ile_JPK = e.Ile_JPK;
            w.DoVAT = e.DoVAT;
            w.DoPIT = e.DoPIT;
            w.DoNK = e.DoNK;
            wynik << w;
        }
        return wynik;
    };
    ZarejestrujAnalizeFiskalna();
}

// The VAT month's JPK window writes its files through the JPK writer.
void polaczPisarzaJPK()
{
    OknoJPKHooks.GenerujJPK_V7 = [](TMiesiacVAT& miesiac, const TZlecenieJPK_V7& zlecenie, TWynikJPK_V7& wynik) {
        QString plik = zlecenie.NazwaPliku;
        TEksport_JPK eksport;
        GenerujJPK_V7(zlecenie.Wersja, &miesiac, zlecenie.Fiskalny, quint8(zlecenie.Rodzaj), plik, zlecenie.Cichy,
                      eksport);
        wynik.Wygenerowany = eksport.Wygenerowany;
        wynik.TrescXML = eksport.TrescXML;
        wynik.TrescBledu = eksport.TrescBledu;
    };
}

// The progress window of a JPK import: it shows once the import takes more than a moment, and
// its "Przerwij" asks the import to stop at its next step.
QPointer<QProgressDialog>& oknoPostepuJPK()
{
    static QPointer<QProgressDialog> okno;
    return okno;
}

// The on-request JPK files: the invoice list's exports and import, the warehouse's JPK_MAG and
// the book's JPK_PKPIR are written by the JPK file objects.
void polaczPlikiJPK()
{
    JPKFakturHooks.EksportJPK_FA = [](TwoxObjectList& dokumenty, TDateTime od, TDateTime do_) {
        TJPK_FA jpk;
        jpk.SetItems(&dokumenty);
        jpk.SetOkresOd(od);
        jpk.SetOkresDo(do_);
        TEksport_JPK wynik;
        jpk.Generuj(wynik);
    };
    JPKFakturHooks.EksportJPK_V7M = [](TwoxObjectList& dokumenty, TDateTime od, TDateTime do_) {
        auto jpk = TJPK_V7::CreateWersja(2);
        TEksport_JPK wynik;
        jpk->EksportujEwidencje(dokumenty, wynik, od, do_);
    };
    JPKFakturHooks.ImportJPK_FA = [] {
        TJPK_FA jpk;
        jpk.Importuj();
    };
    JPKImportHooks.Postep = [](int pozycja, int razem, const QString& tekst) {
        QPointer<QProgressDialog>& okno = oknoPostepuJPK();
        if (!okno) {
            okno = new QProgressDialog(QApplication::activeWindow());
            okno->setObjectName(QStringLiteral("PostepImportuJPK"));
            okno->setWindowTitle(QStringLiteral("Import JPK"));
            okno->setCancelButtonText(QStringLiteral("Przerwij"));
            okno->setWindowModality(Qt::ApplicationModal);
            okno->setAutoClose(false);
            okno->setAutoReset(false);
            okno->setMinimumDuration(400);
        }
        if (okno->labelText() != tekst)
            okno->setLabelText(tekst);
        okno->setMaximum(std::max(razem, 1));
        // A modal progress window lets the events through here, the click on "Przerwij" too.
        okno->setValue(std::clamp(pozycja, 0, okno->maximum()));
        return !okno->wasCanceled();
    };
    JPKImportHooks.KoniecPostepu = [] { delete oknoPostepuJPK().data(); };
    JPKImportHooks.Wybierz = [](const QString& tytul, const QString& zacheta, TWoxStrings& linie) {
        TWoxStrings wybrane;
        if (!TeWoxMultiSelCheckBox::Wybierz(&linie, &wybrane, tytul, zacheta, false, 0, false))
            return false;
        linie.Clear();
        for (int i = 0; i < wybrane.Count(); ++i)
            linie.AddObject(wybrane.Strings(i), wybrane.Objects(i));
        return true;
    };
    OknaMagazynuHooks.EksportJPK_MAG = [](TDateTime od, TDateTime do_, TwoxObjectList& dokumenty) {
        TJPK_MAG jpk;
        jpk.SetItems(&dokumenty);
        jpk.SetOkresOd(od);
        jpk.SetOkresDo(do_);
        TEksport_JPK wynik;
        jpk.Generuj(wynik);
    };
    KsiazkaHooks.GenerujJPK = [](TMiesiacKsiazka& miesiac, bool fiskalny) {
        TJPK_PKPIR jpk;
        jpk.SetFiskalny(fiskalny);
        jpk.PodlaczMiesiac(&miesiac);
        TEksport_JPK wynik;
        // the file's name and time are kept in the month, stored once the file is written
        miesiac.Lock();
        try {
            jpk.Generuj(wynik);
        } catch (...) {
            miesiac.Unlock();
            throw;
        }
        miesiac.Unlock();
        return wynik.Wygenerowany;
    };
}

} // namespace

void PolaczPodatkiZWyzszymi()
{
    // The contracts' sickness cap reads the standard social base of the ZUS contributions.
    ObliczenieWynagrodzeniaHooks.PodstawaSkladekZUS = StandardowaPodstawaZUS;
    polaczWierszeKSEF();
    polaczAnalizeFiskalna();
    polaczPisarzaJPK();
    polaczPlikiJPK();
}
