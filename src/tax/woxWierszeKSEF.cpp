#include "tax/woxWierszeKSEF.h"

#include "core/woxDefs.h"
#include "core/woxGraniceXML.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxOznaczeniaGTU.h"
#include "documents/woxPodsumowanieStawek.h"
#include "registers/algoPodatkowe.h"
#include "store/WoxList.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <memory>

TWierszeKSEFHooks WierszeKSEFHooks;

namespace {

TDateTime wkData(const QString& iso) { return iso.trimmed().isEmpty() ? 0 : ISOToDateTime(iso.trimmed()); }

bool wkWMiesiacu(const TMiesiacVAT& m, TDateTime data) { return data != 0 && IsSameMonth(data, m.GetMiesiac()); }

// The element paths below Faktura that the register reads, and where each value goes.
using WkPole = QString TFA3DoVAT::*;
const QHash<QString, WkPole>& wkPola()
{
    static const QHash<QString, WkPole> pola {
        {QStringLiteral("Podmiot1/PrefiksPodatnika"), &TFA3DoVAT::PrefiksPodatnika1},
        {QStringLiteral("Podmiot1/DaneIdentyfikacyjne/NIP"), &TFA3DoVAT::NIP1},
        {QStringLiteral("Podmiot1/DaneIdentyfikacyjne/Nazwa"), &TFA3DoVAT::Nazwa1},
        {QStringLiteral("Podmiot2/DaneIdentyfikacyjne/NIP"), &TFA3DoVAT::NIP2},
        {QStringLiteral("Podmiot2/DaneIdentyfikacyjne/KodUE"), &TFA3DoVAT::KodUE2},
        {QStringLiteral("Podmiot2/DaneIdentyfikacyjne/NrVatUE"), &TFA3DoVAT::NrVatUE2},
        {QStringLiteral("Podmiot2/DaneIdentyfikacyjne/NrID"), &TFA3DoVAT::NrID2},
        {QStringLiteral("Podmiot2/DaneIdentyfikacyjne/KodKraju"), &TFA3DoVAT::KodKraju2},
        {QStringLiteral("Podmiot2/DaneIdentyfikacyjne/Nazwa"), &TFA3DoVAT::Nazwa2},
        {QStringLiteral("Podmiot2/Adres/KodKraju"), &TFA3DoVAT::AdresKodKraju2},
        {QStringLiteral("Fa/P_1"), &TFA3DoVAT::P_1},
        {QStringLiteral("Fa/P_2"), &TFA3DoVAT::P_2},
        {QStringLiteral("Fa/P_6"), &TFA3DoVAT::P_6},
        {QStringLiteral("Fa/OkresFa/P_6_Do"), &TFA3DoVAT::P_6_Do},
    };
    return pola;
}

// The declaration columns of the KSeF rate kinds: net slot and VAT slot (0: none).
struct WkKolumny {
    TTypStawkiKSEF rodzaj;
    int netto;
    int vat;
};
const WkKolumny wkKolumny[] = {
    {sk23_22, kv19, kv20},
    {sk8_7, kv17, kv18},
    {sk5_3, kv15, kv16},
    {sk0_KR, kv13, 0},
    {sk0_WDT, kv21, 0},
    {sk0_EX, kv22, 0},
    {skZwolniony, kv10, 0},
    {skNp1_UslugiPozaUE, kv11, 0},
    {skNp2_UslugiUE, kv12, 0},
    // the seller's supplies under the domestic reverse charge: the buyer owes their tax
    {skOdwrotneKraj, kv11, 0},
};

// The fields both kinds of row take from the FA(3) document.
void wkDatyINumer(TWierszVAT& w, const TFA3DoVAT& fa3)
{
    w.SetGTU(KodyGTUWierszy(fa3.GTU));
    w.SetDataWystawieniaDokumentu(wkData(fa3.P_1));
    w.SetDataSprzedazyZakupu(DataSprzedazyFA3(fa3));
    w.SetDowodSprzedazyZakupu(fa3.P_2);
}

// The margin invoice's rate rows: base, tax and gross value of each rate.
void wkMarza(TWierszVAT& w, TFaktura& f)
{
    const struct {
        int stawka, dawna, netto, vat;
    } kolumny[] = {{23, 22, kv19, kv20}, {8, 7, kv17, kv18}, {5, 3, kv15, kv16}};
    for (const auto& k : kolumny) {
        w.UstawKolumne(k.netto, Currency());
        w.UstawKolumne(k.vat, Currency());
    }
    Currency brutto;
    for (int i = 0; i < f.IleStopki(); ++i) {
        const TPodsumowanieStawek* r = f.Stawka(i);
        if (!r)
            continue;
        brutto += r->Brutto;
        for (const auto& k : kolumny)
            if (r->StawkaVAT == Currency::fromInt(k.stawka) || r->StawkaVAT == Currency::fromInt(k.dawna)) {
                w.UstawKolumne(k.netto, w.Kolumna(k.netto) + r->Netto - r->SumaCenZakupu);
                w.UstawKolumne(k.vat, w.Kolumna(k.vat) + r->VAT);
            }
    }
    w.UstawKolumne(kvMarzaSprzedaz, brutto);
}

} // namespace

bool CzytajFA3DoVAT(const QString& xml, TFA3DoVAT& dane)
{
    dane = TFA3DoVAT();
    // An element with attributes beyond the bound would tie the parser up for minutes.
    if (!PrzekroczoneGraniceXML(xml).isEmpty())
        return false;
    QXmlStreamReader r(xml);
    QStringList sciezka;   // below the root
    bool korzen = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // An e-invoice declares no document type; one that does is not read at all.
            return false;
        case QXmlStreamReader::StartElement: {
            const QString nazwa = r.name().toString();
            if (!korzen) {
                if (nazwa != QLatin1String("Faktura"))
                    return false;
                korzen = true;
                break;
            }
            const QString pelna = sciezka.isEmpty() ? nazwa : sciezka.join(QLatin1Char('/')) + QLatin1Char('/') + nazwa;
            if (pelna == QLatin1String("Fa/FaWiersz/GTU")) {
                const QString gtu = r.readElementText().trimmed();
                if (!gtu.isEmpty())
                    dane.GTU << gtu;
            } else if (pelna == QLatin1String("Fa/FaWiersz/Procedura")) {
                const QString procedura = r.readElementText().trimmed();
                if (!procedura.isEmpty())
                    dane.Procedury << procedura;
            } else if (pelna == QLatin1String("Fa/FP")) {
                dane.FP = r.readElementText().trimmed() == QLatin1String("1");
            } else if (const auto it = wkPola().constFind(pelna); it != wkPola().cend()) {
                dane.*(it.value()) = r.readElementText().trimmed();
            } else {
                sciezka << nazwa;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!sciezka.isEmpty())
                sciezka.removeLast();
            break;
        default:
            break;
        }
    }
    if (r.hasError() || !korzen) {
        dane = TFA3DoVAT();
        return false;
    }
    return true;
}

QString KodyGTUWierszy(const QStringList& gtuLinii)
{
    QStringList wynik;
    for (const QString& g : gtuLinii) {
        const QString kod = KodGTU(NumerGTU(g));
        if (!kod.isEmpty() && !wynik.contains(kod))
            wynik << kod;
    }
    return wynik.join(QLatin1Char(' '));
}

QString OznaczeniaWierszaSprzedazy(const TFA3DoVAT& fa3, const QString& oznaczeniaDokumentu)
{
    QString wynik = KodyGTUWierszy(fa3.GTU);
    const auto dodaj = [&wynik](const QString& kod) {
        const QString k = kod.trimmed();
        if (k.isEmpty() || MaOznaczenie(wynik, k))
            return;
        wynik += wynik.isEmpty() ? k : QLatin1Char(' ') + k;
    };
    for (const QString& p : fa3.Procedury)
        dodaj(p);
    if (fa3.FP)
        dodaj(QStringLiteral("FP"));
    static const QRegularExpression biale(QStringLiteral("\\s+"));
    for (const QString& slowo : oznaczeniaDokumentu.split(biale, Qt::SkipEmptyParts)) {
        const QString kod = slowo.section(QLatin1Char('='), 0, 0);
        if (kod.compare(QStringLiteral("BFK"), Qt::CaseInsensitive) == 0 || kod.compare(QStringLiteral("OFF"), Qt::CaseInsensitive) == 0 ||
            kod.compare(QStringLiteral("DI"), Qt::CaseInsensitive) == 0)
            continue;
        // a GTU code of the document's list, in either spelling, counts once with the lines' codes
        const int gtu = NumerGTU(kod);
        dodaj(gtu ? KodGTU(gtu) : kod);
    }
    return wynik;
}

TDateTime DataSprzedazyFA3(const TFA3DoVAT& dane)
{
    if (!dane.P_6.trimmed().isEmpty())
        return wkData(dane.P_6);
    if (!dane.P_6_Do.trimmed().isEmpty())
        return wkData(dane.P_6_Do);
    return wkData(dane.P_1);
}

TWierszVAT* WierszSprzedazyKSEF(TMiesiacVAT* m, TFaktura& f, const TSprzedazKSEFDoVAT& dane, const TFA3DoVAT& fa3)
{
    std::unique_ptr<TWierszVAT> w(TWierszVAT::Create(m));
    w->Lock();
    w->SetGUID_Dokumentu(f.sGUID());
    w->SetNumerFakturyKSEF(f.NumerFakturyKSEF());
    // Without its KSeF number yet, an invoice meant for KSeF was issued off-line (OFF) unless the
    // document itself carries another mark; the JPK needs exactly one.
    if (f.NumerFakturyKSEF().isEmpty()) {
        w->SetOFF(f.OFF() || (!f.BFK() && !f.DI()));
        w->SetBFK(f.BFK() && !f.OFF());
        w->SetDI(f.DI() && !f.OFF() && !f.BFK());
    }
    w->SetWierszNaleznego(true);
    w->SetTP(MaOznaczenie(f.GTU(), QStringLiteral("TP")) || f.TP_TransakcjaPowiazana());
    w->SetMR_T(f.Marza_BiurPodrozy_2());
    w->SetMR_UZ(f.Marza_DzielaSztuki_3_2() || f.Marza_KolekcjeAntyki_3_3() || f.Marza_Uzywane_3_1());
    // A valid Polish NIP as written makes the buyer Polish; otherwise the first country given.
    w->SetKodKrajuISO(SprawdzNIP(fa3.NIP2, true) ? QStringLiteral("PL")
                                                 : FirstNonEmpty(fa3.KodUE2, fa3.KodKraju2, fa3.AdresKodKraju2));
    w->SetNrKontrahenta(FirstNonEmpty(fa3.NIP2, fa3.NrVatUE2, fa3.NrID2, QStringLiteral("brak")));
    w->SetNazwaKontrahenta(fa3.Nazwa2);
    wkDatyINumer(*w, fa3);
    // the procedures, FP and the document's own markings go to the JPK with the lines' codes; a
    // margin invoice's procedure is the one its flags name (a travel invoice made from the new
    // invoice's "MR_UZ" is no sale of used goods)
    QString oznaczenia = f.GTU();
    if (f.JestKlasy("TFaVATmarza")) {
        QStringList slowa = oznaczenia.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        slowa.removeIf([](const QString& s) {
            const QString kod = s.section(QLatin1Char('='), 0, 0);
            return kod.compare(QStringLiteral("MR_T"), Qt::CaseInsensitive) == 0 ||
                   kod.compare(QStringLiteral("MR_UZ"), Qt::CaseInsensitive) == 0;
        });
        oznaczenia = slowa.join(QLatin1Char(' '));
    }
    w->SetGTU(OznaczeniaWierszaSprzedazy(fa3, oznaczenia));
    // two kinds may share a column (K_11): each adds to it
    for (const WkKolumny& k : wkKolumny) {
        w->UstawKolumne(k.netto, w->Kolumna(k.netto) + dane.Netto[k.rodzaj]);
        if (k.vat)
            w->UstawKolumne(k.vat, w->Kolumna(k.vat) + dane.VAT[k.rodzaj]);
    }
    // A margin sale's base is the margin less the tax in it (art. 120 ust. 4), not the price less
    // the tax that FA(3) sums by rate; the row states the sale's gross value beside it.
    if (f.JestKlasy("TFaVATmarza"))
        wkMarza(*w, f);
    // FA(3) keeps the art. 100 services out of the sales outside the country; the declaration
    // counts them in field 11 too, field 12 being the part of it they make.
    w->UstawKolumne(kv11, w->Kolumna(kv11) + dane.Netto[skNp2_UslugiUE]);
    w->SetAutomatyczny(true);
    w->Unlock();
    return w.release();
}

TWierszVAT* WierszFakturyKSEF(TMiesiacVAT* m, const TFakturaKSEFDoVAT& d, const TFA3DoVAT& fa3)
{
    const bool zakup = d.Dekretacja == dkZakup || d.Dekretacja == dkKoszt;
    if (!zakup)
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe zaksięgowanie bezpośrednie faktury"), d.NumerKSEF,
                           WrapInParentheses(d.NumerFaktury)});
    std::unique_ptr<TWierszVAT> w(TWierszVAT::Create(m));
    w->Lock();
    w->SetGUID_Dokumentu(d.GUID);
    w->SetNumerFakturyKSEF(d.NumerKSEF);
    w->SetWierszNaliczonego(zakup);
    w->SetWierszNaleznego(d.ToMoja || d.Dekretacja == dkSprzedaz);
    w->SetKodKrajuISO(fa3.PrefiksPodatnika1);
    w->SetNrKontrahenta(fa3.NIP1);
    w->SetNazwaKontrahenta(fa3.Nazwa1);
    wkDatyINumer(*w, fa3);
    w->SetDataWplywuDokZakupu(d.DataNadaniaNumeru);
    const bool srodkiTrwale = d.KsiegZakupu == kzZakup50procVAT || d.KsiegZakupu == kzZakupSrodkaTrwalego;
    w->UstawKolumne(srodkiTrwale ? kv40 : kv42, d.Netto);
    w->UstawKolumne(srodkiTrwale ? kv41 : kv43, d.KwotaDoVAT);
    w->SetAutomatyczny(true);
    w->Unlock();
    return w.release();
}

void ZassijSprzedazKSEF(TMiesiacVAT& m, TFaktura& f, TWynikZasysaniaVAT& wynik)
{
    // A draft or a duplicate stands for no sale of its own: booking it would count the sale twice.
    if (f.GetUsuniety() || f.Brudnopis() || f.Duplikat() || !wkWMiesiacu(m, DataKsiegowaniaVAT(f)))
        return;
    m.SprawdzZasysanie();
    if (MaWpisDokumentu(m, f.sGUID())) {
        ++wynik.Wczesniej;
        return;
    }
    const auto pomin = [&](const QString& powod) {
        wynik.Pominiete << JoinScalarValues({QStringLiteral("Faktura"), f.Numer(), WrapInParentheses(f.NumerFakturyKSEF()),
                                             QStringLiteral("-"), powod});
    };
    TSprzedazKSEFDoVAT dane;
    if (!WierszeKSEFHooks.SprzedazKSEF)
        return pomin(QStringLiteral("program nie ma zapisu faktur KSEF."));
    if (!WierszeKSEFHooks.SprzedazKSEF(f, dane) || !dane.SumyObliczone || dane.Xml.isEmpty())
        return pomin(dane.Blad.isEmpty() ? QStringLiteral("nie ma faktury XML ani sum według stawek.") : dane.Blad);
    // A line of no KSeF rate kind is in no sum: booking the rest would understate the invoice.
    if (dane.BledySum > 0)
        return pomin(QStringLiteral("pozycje bez rozpoznanej stawki KSEF: %1.").arg(dane.BledySum));
    TFA3DoVAT fa3;
    if (!CzytajFA3DoVAT(dane.Xml, fa3))
        return pomin(QStringLiteral("jej XML nie jest fakturą FA(3)."));
    TWierszVAT* w = WierszSprzedazyKSEF(&m, f, dane, fa3);
    m.Wpisy()->AddItem(w);
    ++wynik.Sprzedaz;
    wynik.KwotaSprzedaz += w->RazemNalezny();
    wynik.Zassano = true;
}

void ZassijFaktureKSEF(TMiesiacVAT& m, const TFakturaKSEFDoVAT& d, TWynikZasysaniaVAT& wynik)
{
    // Without VAT to deduct the invoice has no place among the purchases, as a purchase line
    // without VAT has none.
    if (d.Usunieta || !d.KsiegujBezposrednio || d.KwotaDoVAT.isZero() || !wkWMiesiacu(m, d.InnaDataDoVAT))
        return;
    TFA3DoVAT fa3;
    if (!d.MoznaKsiegowac || !CzytajFA3DoVAT(d.Xml, fa3)) {
        wynik.Pominiete << JoinScalarValues({QStringLiteral("Faktura KSEF"), d.NumerKSEF, WrapInParentheses(d.NumerFaktury),
                                             QStringLiteral("-"),
                                             d.Powod.isEmpty() ? QStringLiteral("nie da się jej zaksięgować bezpośrednio.") : d.Powod});
        return;
    }
    m.SprawdzZasysanie();
    if (MaWpisDokumentu(m, d.GUID)) {
        ++wynik.Wczesniej;
        return;
    }
    TWierszVAT* w = WierszFakturyKSEF(&m, d, fa3);
    m.Wpisy()->AddItem(w);
    ++wynik.Koszty;
    wynik.KwotaKoszty += w->RazemNaliczony();
    wynik.Zassano = true;
}

void ZassijFaktureKSEF(TMiesiacVAT& m, TWoxCommonObject& rekord, TWynikZasysaniaVAT& wynik)
{
    TFakturaKSEFDoVAT d;
    if (!WierszeKSEFHooks.FakturaKSEF || !WierszeKSEFHooks.FakturaKSEF(rekord, false, d))
        return;
    // The XML file is read only for a record that is to be booked in this month.
    if (d.Usunieta || !d.KsiegujBezposrednio || !wkWMiesiacu(m, d.InnaDataDoVAT))
        return;
    if (!WierszeKSEFHooks.FakturaKSEF(rekord, true, d))
        return;
    ZassijFaktureKSEF(m, d, wynik);
}
