#include "ksef/model/ksefImportFA3.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxOznaczeniaGTU.h"
#include "ksef/model/ksefDefs.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "registers/woxdef_Waluty.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <algorithm>

namespace {

const QString LFi = QStringLiteral("\r\n");

TDateTime dataZ(const QString& iso) { return iso.isEmpty() ? TDateTime(0) : ISOToDateTime(iso); }

// The ISO numeric code of a currency of the program's table; 0 when the table lacks it.
int numerWalutyZKodu(const QString& kod)
{
    for (int i = 0; i < IloscWalut; ++i)
        if (SymbolWaluty(i) == kod)
            return KodISOWaluty(i);
    return 0;
}

QString kwotaTekst(const TFaktura& d, Currency c)
{
    return d.ToJestFakturaWalutowa() ? CurrToDotText(2, c) + u' ' + d.KodWaluty() : ZlotyText(false, c);
}

// An amount with its two decimals always written, as the file's amounts are read.
QString liczba(Currency c)
{
    const qint64 grosze = RoundMoney(c).units() / (Currency::Scale / 100);
    const qint64 a = grosze < 0 ? -grosze : grosze;
    return QStringLiteral("%1%2.%3").arg(grosze < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QChar(u'0'));
}

// The sums an FA(3) states per KSeF rate kind: net, VAT, VAT in złoty.
struct PoleSumy {
    int rodzaj;
    const char* netto;
    const char* vat;
    const char* vatW;
    const char* komunikat;
};

const PoleSumy polaSum[] = {
    {sk23_22, "P_13_1", "P_14_1", "P_14_1W", "Faktura nie zgrała się w stawce 23%"},
    {sk8_7, "P_13_2", "P_14_2", "P_14_2W", "Faktura nie zgrała się w stawce 8%"},
    {sk5_3, "P_13_3", "P_14_3", "P_14_3W", "Faktura nie zgrała się w stawce 5%"},
    {sk4_taxi, "P_13_4", "P_14_4", "P_14_4W", "Faktura nie zgrała się w stawce taxi."},
    {sk0_KR, "P_13_6_1", nullptr, nullptr, "Faktura nie zgrała się w stawce 0 KR."},
    {sk0_WDT, "P_13_6_2", nullptr, nullptr, "Faktura nie zgrała się w stawce 0 WDT."},
    {sk0_EX, "P_13_6_3", nullptr, nullptr, "Faktura nie zgrała się w stawce 0 EX."},
    {skZwolniony, "P_13_7", nullptr, nullptr, "Faktura nie zgrała się w stawce zw."},
    {skNp1_UslugiPozaUE, "P_13_8", nullptr, nullptr, "Faktura nie zgrała się w stawce np I."},
    {skNp2_UslugiUE, "P_13_9", nullptr, nullptr, "Faktura nie zgrała się w stawce np II."},
    {skOdwrotneKraj, "P_13_10", nullptr, nullptr, "Faktura nie zgrała się w stawce OO."},
};

struct SumaPliku {
    Currency netto, vat, vatW;
    bool jest = false;    // any of the kind's fields is in the file
    bool jestW = false;   // its VAT in złoty is
};

// A line gets the kind: a numeric rate, or rate 0 with the KSeF code ("zw", "0 KR"…).
void ustawRodzaj(TTowar& t, int rodzaj)
{
    if (rodzaj >= sk23_22 && rodzaj <= sk4_taxi) {
        t.SetStawkaVAT(TStawkaKSEF::Stawka(rodzaj));
        t.SetIdStawkiKSEF(QString());
    } else {
        t.SetStawkaVAT(Currency());
        t.SetIdStawkiKSEF(TStawkaKSEF::KodSpecjalny(rodzaj));
    }
}

// The rate of a row as the program keeps it: a number, or 0 with the KSeF code.
void ustawStawke(TTowar& t, const QString& p12, bool przed)
{
    const Currency stawka = DotTextToCurr(p12, Currency());
    if (przed) {
        t.SetStawkaVATPrzedKorekta(stawka);
        return;
    }
    t.SetStawkaVAT(stawka);
    t.SetIdStawkiKSEF(stawka.isZero() ? p12 : QString());
}

// The amounts of a row as the line's state after (or before) the correction. The value the
// row states wins: quantity and price are kept when they give it, else the price is the one
// that does, else the line is one unit at the value. False for a row without any amount.
bool kwotyWiersza(TTowar& t, const TXMLFaNode& w, bool brutto, bool przed, QString& kom, bool& mieszane)
{
    const QString cenaPole = brutto ? QStringLiteral("P_9B") : QStringLiteral("P_9A");
    const QString wartoscPole = brutto ? QStringLiteral("P_11A") : QStringLiteral("P_11");
    const bool maCene = !w.Text(cenaPole).isEmpty();
    const bool maWartosc = !w.Text(wartoscPole).isEmpty();
    const bool maIlosc = !w.Text(QStringLiteral("P_8B")).isEmpty();
    if (!przed)
        t.SetBrakWKSEF((t.BrakWKSEF() & bkStawka) | (maIlosc ? 0 : bkIlosc) | (maCene ? 0 : bkCena) | (maWartosc ? 0 : bkWartosc));
    if (!maCene && !maWartosc) {
        // A net row in a gross invoice (or the reverse) cannot be held: the document has one
        // kind of prices.
        const QString inna = brutto ? QStringLiteral("P_11") : QStringLiteral("P_11A");
        const QString innaCena = brutto ? QStringLiteral("P_9A") : QStringLiteral("P_9B");
        if (!w.Text(inna).isEmpty() || !w.Text(innaCena).isEmpty())
            mieszane = true;
        if (maIlosc && !przed)
            t.SetIlosc(w.Decimal(QStringLiteral("P_8B")));
        return false;
    }
    const Currency rabat = w.Decimal(QStringLiteral("P_10"));
    const Currency wartosc = w.Decimal(wartoscPole);
    Currency ilosc = maIlosc ? w.Decimal(QStringLiteral("P_8B")) : Currency::fromInt(1);
    Currency cena = w.Decimal(cenaPole);
    const auto ustaw = [&](Currency il, Currency c) {
        if (przed) {
            t.SetIloscPrzedKorekta(il);
            t.SetCenaPrzedKorekta(c);
            t.SetRabatPrzedKorektaKwotowy(rabat);
        } else {
            t.SetIlosc(il);
            t.SetCena(c);
            t.SetRabatKwotowy(rabat);
        }
    };
    const auto wynik = [&] { return przed ? t.PrzedKorWartosc() : t.Wartosc(); };
    if (!maCene) {
        cena = ilosc.isZero() ? Currency() : (wartosc + rabat) / ilosc;
    }
    ustaw(ilosc, cena);
    if (!maWartosc || wynik() == wartosc)
        return true;
    // A discount stated per unit: the row's whole discount is that many times it.
    if (!rabat.isZero() && maIlosc) {
        const Currency rabatCaly = rabat * ilosc;
        if (przed)
            t.SetRabatPrzedKorektaKwotowy(rabatCaly);
        else
            t.SetRabatKwotowy(rabatCaly);
        if (wynik() == wartosc) {
            AddLineJoined(kom, {QStringLiteral("Wiersz"), w.Text(QStringLiteral("NrWierszaFa")), QStringLiteral("podaje rabat"),
                                liczba(rabat), QStringLiteral("na jednostkę - przyjąłem rabat całego wiersza"), liczba(rabatCaly)});
            return true;
        }
        ustaw(ilosc, cena);
    }
    // The row's value is what it is worth: a price that gives it, else one unit at it.
    if (!ilosc.isZero()) {
        ustaw(ilosc, (wartosc + rabat) / ilosc);
        if (wynik() == wartosc) {
            if (maCene)
                AddLineJoined(kom, {QStringLiteral("Wiersz"), w.Text(QStringLiteral("NrWierszaFa")), QStringLiteral("ma cenę"),
                                    CurrToDotText(4, w.Decimal(cenaPole)), QStringLiteral("niezgodną z wartością"), liczba(wartosc),
                                    QStringLiteral("- przyjąłem cenę z wartości.")});
            return true;
        }
    }
    ustaw(Currency::fromInt(1), wartosc + rabat);
    AddLineJoined(kom, {QStringLiteral("Wiersz"), w.Text(QStringLiteral("NrWierszaFa")), QStringLiteral("- ilość"),
                        CurrToDotText(4, ilosc), QStringLiteral("i cena nie dają wartości"), liczba(wartosc),
                        QStringLiteral("- przyjąłem 1 × wartość.")});
    return true;
}

// The descriptive fields of a row.
void opisWiersza(TTowar& t, const TXMLFaNode& w, TwoxKsefConstraint* gtu)
{
    t.SetNazwa(w.Text(QStringLiteral("P_7")));
    t.SetIndeks(w.Text(QStringLiteral("Indeks")));
    t.SetEAN(w.Text(QStringLiteral("GTIN")));
    t.SetPKWiU(w.Text(QStringLiteral("PKWiU")));
    t.SetCN(w.Text(QStringLiteral("CN")));
    t.SetPKOB(w.Text(QStringLiteral("PKOB")));
    t.Setjm(w.Text(QStringLiteral("P_8A")));
    t.SetOdrebnaDataSprzedazy(dataZ(w.Text(QStringLiteral("P_6A"))));
    t.SetKwotaAkcyzy(w.Decimal(QStringLiteral("KwotaAkcyzy")));
    // The line keeps the group as the GTU dictionary spells it, and the annex-15 mark beside it.
    const QString kodGTU = w.Text(QStringLiteral("GTU"));
    QStringList oznaczenia;
    if (!kodGTU.isEmpty() && gtu && gtu->Sprawdz(kodGTU) && kodGTU.startsWith(u"GTU_"))
        oznaczenia << KodGTU(NumerGTU(kodGTU));
    if (w.Flag(QStringLiteral("P_12_Zal_15")) == 1)
        oznaczenia << QStringLiteral("P_12_Zal_15");
    oznaczenia.removeAll(QString());
    if (!oznaczenia.isEmpty())
        t.SetGTU(oznaczenia.join(QLatin1Char(' ')));
}

// The first account of a payment list, its description and SWIFT, into the party's slots.
void rachunki(TDane& strona, const TXMLFaList& lista)
{
    for (int i = 0; i < lista.Count() && i < 3; ++i) {
        const TXMLFaNode r = lista.Items(i);
        const QString konto = r.Text(QStringLiteral("NrRB"));
        const QString opis = r.Text(QStringLiteral("OpisRachunku"));
        // A switch, not a table of member pointers: GCC's undefined-behaviour check reports an
        // index into such a table as out of range even where the loop keeps it below three.
        switch (i) {
        case 0:
            strona.SetKonto(konto);
            strona.SetOpisKonta(opis);
            break;
        case 1:
            strona.SetDrugieKonto(konto);
            strona.SetOpisDrugiegoKonta(opis);
            break;
        default:
            strona.SetTrzecieKonto(konto);
            strona.SetOpisTrzeciegoKonta(opis);
            strona.SetSWIFT(r.Text(QStringLiteral("SWIFT")));
            break;
        }
    }
}

bool jestKorekta(const QString& rodzaj) { return rodzaj.startsWith(u"KOR"); }
bool zaliczkowa(const QString& rodzaj) { return rodzaj == u"ZAL" || rodzaj == u"KOR_ZAL"; }
bool rozliczeniowa(const QString& rodzaj) { return rodzaj == u"ROZ" || rodzaj == u"KOR_ROZ"; }

} // namespace

std::unique_ptr<TFaktura> CreateZXMLKSEF(const TwoxClass& Klasa, TTypDekretacji Dekretacja, bool Pokaz,
                                         TWynikImportuFakturyKSEF& Wynik, const QString& GUIDFakturyKSEF,
                                         TDateTime Data, const QString& NumerKSEF, const QString& XML)
{
    TXMLFaktura root;
    try {
        root = LoadFakturaXML(XML);
    } catch (const Exception&) {
        throw EAbort();
    }
    Wynik = TWynikImportuFakturyKSEF();
    std::unique_ptr<TFaktura> d(dynamic_cast<TFaktura*>(Klasa.Create(0, nullptr)));
    if (!d)
        throw Exception(QStringLiteral("Klasa %1 nie jest dokumentem handlowym.").arg(Klasa.Name()));
    const TXMLFaNode fa = root.Fa();
    if (!fa.Istnieje())
        MsgErrorAbortJoin({QStringLiteral("Faktura nie ma wierszy.")});
    const TXMLFaList wiersze = fa.List(QStringLiteral("FaWiersz"));
    QString& kom = Wynik.Komunikaty;
    QStringList& odmowy = Wynik.Odmowy;

    // A new document starts with the program's defaults for its terms; the file's own terms
    // replace them, and what the file does not give stays empty.
    d->SetTerminPlatnosci(0);
    d->SetFormaPlatnosci(QString());
    d->SetRozliczona(false);
    d->SetDataZaplaty(0);
    d->SetGTU(QString());

    // Row counts decide the price kind of the whole document.
    Wynik.Wierszy = wiersze.Count();
    int wierszyZWartosciaNetto = 0, wierszyZWartosciaBrutto = 0;
    for (int i = 0; i < wiersze.Count(); ++i) {
        try {
            const TXMLFaNode w = wiersze.Items(i);
            const bool netto = !w.Decimal(QStringLiteral("P_9A")).isZero();
            const bool brutto = !w.Decimal(QStringLiteral("P_9B")).isZero();
            Wynik.WierszyNetto += netto;
            Wynik.WierszyBrutto += brutto;
            Wynik.WierszyNettoIBrutto += netto && brutto;
            Wynik.WierszyZVAT += !w.Decimal(QStringLiteral("P_11Vat")).isZero();
            wierszyZWartosciaNetto += !w.Text(QStringLiteral("P_11")).isEmpty();
            wierszyZWartosciaBrutto += !w.Text(QStringLiteral("P_11A")).isEmpty();
        } catch (const Exception& e) {
            AddLineJoined(kom, {QStringLiteral("Wiersz"), i + 1, QStringLiteral("z"), wiersze.Count(), e.Message()});
        }
    }
    if (Wynik.WierszyNetto == 0 && Wynik.WierszyBrutto == 0)
        AddLineJoined(kom, {QStringLiteral("Nie widzę żadnych pozycji na fakturze.")});

    // Gross prices when a row gives a gross price, or gross values and no net ones.
    d->SetWgCenBrutto(Wynik.WierszyBrutto > 0 ||
                      (Wynik.WierszyNetto == 0 && wierszyZWartosciaNetto == 0 && wierszyZWartosciaBrutto > 0));
    d->SetVATdlaKazdejPozycji(Wynik.WierszyZVAT > 0);
    d->SetNumerFakturyKSEF(NumerKSEF);
    d->SetGUID_FakturyKSEF(GUIDFakturyKSEF);
    d->SetDataWplywu(Data);
    d->SetDataNumeruKSEF(Data);
    d->SetImportKSEF(true);
    d->SetImportKSEFdataWytworzenia(dataZ(root.Naglowek().Text(QStringLiteral("DataWytworzeniaFa"))));
    d->SetImportKSEFsystemInfo(root.Naglowek().Text(QStringLiteral("SystemInfo")));

    const bool sprzedaz = Dekretacja == tdSprzedaz;
    if (Dekretacja != tdSprzedaz && Dekretacja != tdZakup && Dekretacja != tdKoszt)
        MsgErrorAbortJoin({QStringLiteral("Faktura nie posiada typu dekretacji. ")});
    const TXMLFaNode platnosc = fa.Node(QStringLiteral("Platnosc"));
    const std::unique_ptr<TDane> p1 = DaneZPodmiot1(root.Podmiot1());
    const std::unique_ptr<TDane> p2 = DaneZPodmiot2(root.Podmiot2());
    // The accounts to pay to are the seller's; a purchase with only a factor's account is paid
    // there.
    const TXMLFaList konta = platnosc.List(QStringLiteral("RachunekBankowy"));
    const TXMLFaList kontaFaktora = platnosc.List(QStringLiteral("RachunekBankowyFaktora"));
    rachunki(*p1, konta.Count() > 0 || sprzedaz ? konta : kontaFaktora);
    d->Sprzedawca()->CopyFrom(sprzedaz ? p1.get() : p2.get());
    d->Nabywca()->CopyFrom(sprzedaz ? p2.get() : p1.get());
    TDane* wystawca = sprzedaz ? d->Sprzedawca() : d->Nabywca();
    // Contact lists and the correspondence address are written back as they came.
    d->SetDaneKontaktowePodmiot2(root.Podmiot2().Ile(QStringLiteral("DaneKontaktowe")) > 0);
    d->SetWszystkieDanePodmiot1(root.Podmiot1().Ile(QStringLiteral("DaneKontaktowe")) > 1 ||
                                root.Podmiot1().Node(QStringLiteral("AdresKoresp")).Istnieje());

    const TXMLFaList p3 = root.Podmiot3();
    bool kontaktyP3 = false;
    for (int i = 0; i < p3.Count(); ++i) {
        try {
            const TXMLFaNode item = p3.Items(i);
            const int rola = item.Integer(QStringLiteral("Rola"));
            const std::unique_ptr<TDane> dane = DaneZPodmiot3(item);
            if (rola == 2 || rola == 8 || rola == 10) {
                d->UstawOdbiorce(dane.get());
                kontaktyP3 = kontaktyP3 || item.Ile(QStringLiteral("DaneKontaktowe")) > 0;
            } else if (rola == 6) {
                d->UstawPlatnika(dane.get());
                kontaktyP3 = kontaktyP3 || item.Ile(QStringLiteral("DaneKontaktowe")) > 0;
            } else {
                AddLineJoined(kom, {QStringLiteral("Pominięto Podmiot3 nr"), i + 1, QStringLiteral("w roli"), rola,
                                    item.Text(QStringLiteral("OpisRoli")), WrapInParentheses(dane->Nazwa())});
            }
        } catch (const Exception& e) {
            AddLineJoined(kom, {e.Message()});
        }
    }
    d->SetDaneKontaktowePodmiot3(kontaktyP3);

    const QString kodWaluty = fa.Text(QStringLiteral("KodWaluty"));
    if (kodWaluty == u"PLN" || kodWaluty.isEmpty()) {
        d->SetWaluta(0);
    } else {
        const int numer = numerWalutyZKodu(kodWaluty);
        if (numer == 0) {
            AddLineJoined(kom, {QStringLiteral("Nieznany kod waluty"), kodWaluty});
            odmowy << QStringLiteral("Nieznany kod waluty %1: kwot nie da się przeliczyć na złote.").arg(kodWaluty);
        }
        d->SetWaluta(numer);
    }

    const TDateTime p1Data = dataZ(fa.Text(QStringLiteral("P_1")));
    if (sprzedaz) {
        d->SetDataWystawienia(p1Data);
        d->SetNumer(fa.Text(QStringLiteral("P_2")));
    } else {
        d->SetDataOryginalnejFaktury(p1Data);
        d->SetDataWystawienia(Data);
        d->SetNrObcegoDokumentu(fa.Text(QStringLiteral("P_2")));
    }
    d->SetMiejsceWystawienia(fa.Text(QStringLiteral("P_1M")));
    const TXMLFaNode okres = fa.Node(QStringLiteral("OkresFa"));
    TDateTime dataSprzedazy = dataZ(fa.Text(QStringLiteral("P_6")));
    if (dataSprzedazy == 0)
        dataSprzedazy = dataZ(okres.Text(QStringLiteral("P_6_Do")));
    if (dataSprzedazy == 0 && !sprzedaz) {
        // A received invoice whose rows each state their own delivery date: the document's is
        // the latest of them, so that no row falls after the date the registers take.
        int zDatami = 0;
        for (int i = 0; i < wiersze.Count(); ++i) {
            const TDateTime dw = dataZ(wiersze.Items(i).Text(QStringLiteral("P_6A")));
            if (dw == 0)
                continue;
            ++zDatami;
            dataSprzedazy = std::max(dataSprzedazy, dw);
        }
        if (zDatami > 1)
            AddLineJoined(kom, {QStringLiteral("Wiersze podają własne daty dostawy (P_6A): data sprzedaży dokumentu to najpóźniejsza z nich,"),
                                DateTimeText(0, dataSprzedazy)});
    }
    d->SetDataSprzedazy(dataSprzedazy);
    d->SetSprzedazOd(dataZ(okres.Text(QStringLiteral("P_6_Od"))));

    const QString rodzaj = fa.Text(QStringLiteral("RodzajFaktury"));
    d->SetImportKSEFrodzaj(rodzaj);
    const bool korekta = jestKorekta(rodzaj);
    if (rodzaj != u"VAT" && !korekta && rodzaj != u"UPR" && !zaliczkowa(rodzaj) && !rozliczeniowa(rodzaj))
        AddLineJoined(kom, {QStringLiteral("Faktura w typie"), WrapInParentheses(rodzaj),
                            QStringLiteral("nie może być importowana w ten sposób."), LFi,
                            QStringLiteral("Trzeba wprowadzić dokument ręcznie.")});

    // A correction keeps what it corrects: the reason, the kind of correction and the first
    // corrected invoice in its own fields; a correction of several names them all.
    if (korekta) {
        d->SetKorekta(true);
        d->SetOpisZdarzenia(fa.Text(QStringLiteral("PrzyczynaKorekty")));
        const int typ = fa.Integer(QStringLiteral("TypKorekty"));
        d->Settryb1korDoZeraDataPierwotna(typ == 1);
        d->Settryb2korZwrotDoZera(typ == 2);
        const TXMLFaList korygowane = fa.List(QStringLiteral("DaneFaKorygowanej"));
        if (korygowane.Count() > 0) {
            const TXMLFaNode k = korygowane.Items(0);
            d->SetDataFakturyKorygowanej(dataZ(k.Text(QStringLiteral("DataWystFaKorygowanej"))));
            d->SetNumerKorygowany(k.Text(QStringLiteral("NrFaKorygowanej")));
            d->SetDoDokumentu(k.Text(QStringLiteral("NrFaKorygowanej")));
            if (k.Flag(QStringLiteral("NrKSeF")) == 1)
                d->SetKorygowanyNumerKSEF(k.Text(QStringLiteral("NrKSeFFaKorygowanej")));
        }
        if (korygowane.Count() > 1) {
            QStringList numery;
            for (int i = 0; i < korygowane.Count(); ++i) {
                const TXMLFaNode k = korygowane.Items(i);
                numery << JoinScalarValues({k.Text(QStringLiteral("NrFaKorygowanej")), QStringLiteral("z dnia"),
                                            DateTimeText(0, dataZ(k.Text(QStringLiteral("DataWystFaKorygowanej"))))});
            }
            d->SetDoDokumentu(numery.join(QStringLiteral(", ")));
            AddLineJoined(kom, {QStringLiteral("Korekta dotyczy"), korygowane.Count(), QStringLiteral("faktur:"), d->DoDokumentu()});
        }
        d->SetKursWalutyZK(fa.Decimal(QStringLiteral("KursWalutyZK")));
    }
    d->SetKursWalutyZ(fa.Decimal(QStringLiteral("KursWalutyZ")));

    const TXMLFaNode adn = fa.Node(QStringLiteral("Adnotacje"));
    d->SetMetodaKasowa(adn.Flag(QStringLiteral("P_16")) == 1);
    if (d->MetodaKasowa())
        d->SetGTU(QStringLiteral("MK"));
    d->SetSamofakturowanie(adn.Flag(QStringLiteral("P_17")) == 1);
    d->SetOdwrotneObciazenie(adn.Flag(QStringLiteral("P_18")) == 1);
    d->SetMPP(adn.Flag(QStringLiteral("P_18A")) == 1);
    const TXMLFaNode zw = adn.Node(QStringLiteral("Zwolnienie"));
    d->SetZwolnienie_Ustawa(zw.Text(QStringLiteral("P_19A")));
    d->SetZwolnienie_Dyrektywa(zw.Text(QStringLiteral("P_19B")));
    d->SetZwolnienie_InnyPrzepis(zw.Text(QStringLiteral("P_19C")));
    d->SetWeUproszczona(adn.Flag(QStringLiteral("P_23")) == 1);
    const TXMLFaNode marza = adn.Node(QStringLiteral("PMarzy"));
    d->SetMarza_BiurPodrozy_2(marza.Flag(QStringLiteral("P_PMarzy_2")) == 1);
    d->SetMarza_Uzywane_3_1(marza.Flag(QStringLiteral("P_PMarzy_3_1")) == 1);
    d->SetMarza_DzielaSztuki_3_2(marza.Flag(QStringLiteral("P_PMarzy_3_2")) == 1);
    d->SetMarza_KolekcjeAntyki_3_3(marza.Flag(QStringLiteral("P_PMarzy_3_3")) == 1);
    d->SetFP_FakturaDoParagonu(fa.Flag(QStringLiteral("FP")) == 1);
    d->SetTP_TransakcjaPowiazana(fa.Flag(QStringLiteral("TP")) == 1);
    {
        TCustomWoxStrings opis(0, 0);
        const TXMLFaList lista = fa.List(QStringLiteral("DodatkowyOpis"));
        for (int i = 0; i < lista.Count(); ++i)
            opis.SetLine(lista.Items(i).Text(QStringLiteral("Klucz")), lista.Items(i).Text(QStringLiteral("Wartosc")));
        d->SetDodatkowyOpis(opis.Lines().join(LFi));
    }

    // ---- Lines ----
    TwoxKsefConstraint* gtu = TwoxKsefConstraint::WgRodzaju(7);
    const bool brutto = d->WgCenBrutto();
    QVector<TTowar*> bezKwot;                // lines of rows without any amount
    QVector<TTowar*> bezStawki;              // lines of rows without a rate
    QHash<QString, TTowar*> przedKorekta;    // before-rows waiting for their after-row
    QSet<QString> kursy;
    Currency kursWierszy;
    QHash<TTowar*, Currency> kursyLinii;     // each line's row rate, for rows at several rates
    for (int i = 0; i < wiersze.Count(); ++i) {
        const TXMLFaNode w = wiersze.Items(i);
        const QString nr = w.Text(QStringLiteral("NrWierszaFa"));
        const bool przed = w.Flag(QStringLiteral("StanPrzed")) == 1;
        if (przed && !korekta) {
            AddLineJoined(kom, {QStringLiteral("Pominałęm wiersz"), nr, QStringLiteral("przed korektą.")});
            continue;
        }
        const QString p12 = w.Text(QStringLiteral("P_12"));
        TTowar* t = nullptr;
        if (przed) {
            t = new TTowar(0, d.get());
            opisWiersza(*t, w, gtu);
            ustawStawke(*t, p12, false);
            ustawStawke(*t, p12, true);
            bool mieszane = false;
            if (!kwotyWiersza(*t, w, brutto, true, kom, mieszane))
                odmowy << QStringLiteral("Wiersz %1 stanu przed korektą nie ma kwot.").arg(nr);
            if (mieszane)
                odmowy << QStringLiteral("Wiersz %1 ma cenę netto i brutto w jednej fakturze: dokument ma jeden rodzaj cen.").arg(nr);
            // Until its after-row comes, the line is taken away: nothing after.
            t->SetCena(t->CenaPrzedKorekta());
            t->SetIlosc(Currency());
            przedKorekta.insert(nr, t);
            d->DodajPozycje(t);
            continue;
        }
        if (korekta && przedKorekta.contains(nr)) {
            t = przedKorekta.take(nr);
        } else {
            t = new TTowar(0, d.get());
            d->DodajPozycje(t);
        }
        opisWiersza(*t, w, gtu);
        ustawStawke(*t, p12, false);
        if (korekta && t->IloscPrzedKorekta().isZero() && t->CenaPrzedKorekta().isZero())
            t->SetStawkaVATPrzedKorekta(t->StawkaVAT());
        if (p12.isEmpty()) {
            bezStawki << t;
            t->SetBrakWKSEF(t->BrakWKSEF() | bkStawka);
        }
        bool mieszane = false;
        if (!kwotyWiersza(*t, w, brutto, false, kom, mieszane))
            bezKwot << t;
        if (mieszane)
            odmowy << QStringLiteral("Wiersz %1 ma cenę netto i brutto w jednej fakturze: dokument ma jeden rodzaj cen.").arg(nr);
        const Currency kurs = w.Decimal(QStringLiteral("KursWaluty"));
        if (!kurs.isZero()) {
            kursy.insert(CurrToDotText(4, kurs));
            kursWierszy = kurs;
            kursyLinii.insert(t, kurs);
        }
    }

    // ---- The currency rate ----
    if (d->Waluta() != 0) {
        if (kursy.size() > 1 && sprzedaz) {
            odmowy << QStringLiteral("Wiersze mają różne kursy waluty (%1): dokument liczy się jednym kursem, więc jego kwoty w "
                                     "złotych nie byłyby kwotami faktury.")
                          .arg(QStringList(kursy.values()).join(QStringLiteral(", ")));
        } else if (kursy.size() > 1) {
            // a purchase: each row at its own rate, in złoty, at the end
        } else if (!kursWierszy.isZero()) {
            d->SetKurs(kursWierszy);
        } else if (!fa.Decimal(QStringLiteral("KursWalutyZ")).isZero()) {
            d->SetKurs(fa.Decimal(QStringLiteral("KursWalutyZ")));
        }
    }

    // ---- The file's sums ----
    SumaPliku plik[LiczbaStawekKSEF];
    bool sumyWPliku = false;
    for (const PoleSumy& p : polaSum) {
        SumaPliku& s = plik[p.rodzaj];
        for (const char* pole : {p.netto, p.vat, p.vatW})
            if (pole && !fa.Text(QString::fromLatin1(pole)).isEmpty())
                s.jest = true;
        s.netto = fa.Decimal(QString::fromLatin1(p.netto));
        if (p.vat)
            s.vat = fa.Decimal(QString::fromLatin1(p.vat));
        if (p.vatW) {
            s.jestW = !fa.Text(QString::fromLatin1(p.vatW)).isEmpty();
            s.vatW = fa.Decimal(QString::fromLatin1(p.vatW));
        }
        sumyWPliku = sumyWPliku || s.jest;
    }
    const Currency p15 = RoundMoney(fa.Decimal(QStringLiteral("P_15")));
    // A purchase under the margin procedure: the buyer deducts no VAT, so the rows without a rate
    // are amounts without VAT (exempt lines) summing to the file's P_13_11.
    const Currency kwotaMarzy = fa.Decimal(QStringLiteral("P_13_11"));
    const bool marzaZakupu = !sprzedaz && !kwotaMarzy.isZero();
    if (marzaZakupu) {
        plik[skZwolniony].netto += kwotaMarzy;
        plik[skZwolniony].jest = true;
        sumyWPliku = true;
        for (TTowar* t : bezStawki) {
            ustawRodzaj(*t, skZwolniony);
            if (korekta && t->IloscPrzedKorekta().isZero())
                t->SetStawkaVATPrzedKorekta(t->StawkaVAT());
        }
        bezStawki.clear();
        Wynik.Uwagi << QStringLiteral("Faktura w procedurze marży (P_13_11 = %1): pozycje bez stawki przyjąłem jako zwolnione, "
                                      "w kwocie brutto; VAT od marży nie podlega odliczeniu.")
                           .arg(liczba(kwotaMarzy));
    }
    // A sale under the margin procedure, OSS and its VAT have no rate kind the program computes
    // the way the file states them.
    for (const char* pole : {"P_13_5", "P_14_5", "P_13_11"})
        if (!fa.Decimal(QString::fromLatin1(pole)).isZero() && !(marzaZakupu && qstrcmp(pole, "P_13_11") == 0))
            odmowy << QStringLiteral("Faktura podaje %1 = %2 (procedura marży lub OSS): program nie liczy takich kwot "
                                     "tak jak faktura.")
                          .arg(QString::fromLatin1(pole), liczba(fa.Decimal(QString::fromLatin1(pole))));
    int rodzajeWPliku = 0, jedynyRodzaj = sk_;
    for (const PoleSumy& p : polaSum)
        if (plik[p.rodzaj].jest && !(plik[p.rodzaj].netto.isZero() && plik[p.rodzaj].vat.isZero())) {
            ++rodzajeWPliku;
            jedynyRodzaj = p.rodzaj;
        }

    // A row without a rate takes the one rate the file sums by.
    for (TTowar* t : bezStawki) {
        if (rodzajeWPliku == 1)
            ustawRodzaj(*t, jedynyRodzaj);
        else if (!bezKwot.contains(t))
            odmowy << QStringLiteral("Wiersz „%1” nie ma stawki VAT (P_12).").arg(t->Nazwa());
        if (korekta && t->IloscPrzedKorekta().isZero())
            t->SetStawkaVATPrzedKorekta(t->StawkaVAT());
    }

    const auto sumyDokumentu = [&] { return SumyStawekKSEF(*d); };
    const auto roznicaRodzaju = [&](const TSumyStawekKSEF& s, int k) {
        return s.Stawki[k].Netto != plik[k].netto || s.Stawki[k].VAT != plik[k].vat;
    };

    // ---- Rows without amounts: the file's sums say what they are worth ----
    if (!bezKwot.isEmpty()) {
        if (!sumyWPliku && !p15.isZero() && bezKwot.size() == 1 && d->IlePozycji() == 1
            && bezKwot[0]->TypStawkiKSEF() != sk_) {
            // A simplified invoice states its total only: one gross line of the row's rate.
            d->SetWgCenBrutto(true);
            bezKwot[0]->SetIlosc(Currency::fromInt(1));
            bezKwot[0]->SetCena(p15);
            bezKwot.clear();
        } else {
            const TSumyStawekKSEF s = sumyDokumentu();
            for (const PoleSumy& p : polaSum) {
                if (!plik[p.rodzaj].jest || !roznicaRodzaju(s, p.rodzaj))
                    continue;
                QVector<TTowar*> kandydaci;
                for (TTowar* t : bezKwot)
                    if (t->TypStawkiKSEF() == p.rodzaj)
                        kandydaci << t;
                if (kandydaci.size() != 1)
                    continue;
                TTowar* t = kandydaci[0];
                const Currency reszta = plik[p.rodzaj].netto - s.Stawki[p.rodzaj].Netto;
                const Currency ilosc = t->Ilosc().isZero() ? Currency::fromInt(1) : t->Ilosc();
                if (brutto) {
                    const Currency bruttoRodzaju = plik[p.rodzaj].netto + plik[p.rodzaj].vat - s.Stawki[p.rodzaj].Brutto;
                    t->SetIlosc(ilosc);
                    t->SetCena(bruttoRodzaju / ilosc);
                    if (t->Wartosc() != bruttoRodzaju) {
                        t->SetIlosc(Currency::fromInt(1));
                        t->SetCena(bruttoRodzaju);
                    }
                } else {
                    t->SetIlosc(ilosc);
                    t->SetCena(reszta / ilosc);
                    if (t->Wartosc() != reszta) {
                        t->SetIlosc(Currency::fromInt(1));
                        t->SetCena(reszta);
                    }
                }
                bezKwot.removeAll(t);
            }
        }
        for (TTowar* t : bezKwot)
            AddLineJoined(kom, {QStringLiteral("Wiersz"), WrapInParentheses(t->Nazwa()), QStringLiteral("nie ma kwot.")});
    }

    // ---- Sums the rows do not carry: advances and the advances a settlement deducts ----
    QVector<TTowar*> zSum;   // lines that carry a sum of the file, one per rate kind
    {
        const TSumyStawekKSEF s = sumyDokumentu();
        const bool bezWierszy = d->IlePozycji() == 0;
        for (const PoleSumy& p : polaSum) {
            if (!plik[p.rodzaj].jest || !roznicaRodzaju(s, p.rodzaj))
                continue;
            if (!bezWierszy && !zaliczkowa(rodzaj) && !rozliczeniowa(rodzaj))
                continue;
            // One line per rate for what the rows leave out, at the file's net; a settlement's
            // is the advances already invoiced, below zero.
            auto* t = new TTowar(0, d.get());
            ustawRodzaj(*t, p.rodzaj);
            t->SetStawkaVATPrzedKorekta(t->StawkaVAT());
            t->SetNazwa(zaliczkowa(rodzaj) || rozliczeniowa(rodzaj)
                            ? QStringLiteral("Zaliczka – stawka %1").arg(TStawkaKSEF::Nazwa(p.rodzaj))
                            : QStringLiteral("Kwota w stawce %1").arg(TStawkaKSEF::Nazwa(p.rodzaj)));
            t->SetZaliczka(zaliczkowa(rodzaj) || rozliczeniowa(rodzaj));
            t->SetBrakWKSEF(bkWiersz);
            t->SetIlosc(Currency::fromInt(1));
            if (brutto)
                t->SetCena(plik[p.rodzaj].netto + plik[p.rodzaj].vat - s.Stawki[p.rodzaj].Brutto);
            else
                t->SetCena(plik[p.rodzaj].netto - s.Stawki[p.rodzaj].Netto);
            d->DodajPozycje(t);
            zSum << t;
        }
    }

    // ---- VAT rounded per line or on the summary: the one that gives the file's VAT ----
    const auto vatZgodny = [&](const TSumyStawekKSEF& s) {
        for (const PoleSumy& p : polaSum)
            if (p.vat && plik[p.rodzaj].jest && s.Stawki[p.rodzaj].VAT != plik[p.rodzaj].vat)
                return false;
        return true;
    };
    if (sumyWPliku && !vatZgodny(sumyDokumentu())) {
        d->SetVATdlaKazdejPozycji(!d->VATdlaKazdejPozycji());
        if (!vatZgodny(sumyDokumentu()))
            d->SetVATdlaKazdejPozycji(!d->VATdlaKazdejPozycji());
    }
    // Sums alone (an advance, its correction) whose VAT was taken from the gross amount: the
    // lines are the gross of each rate.
    // (Rows a correction leaves as they were add nothing and may stay.)
    const auto wierszeBezKwot = [&] {
        if (zSum.size() == d->IlePozycji())
            return true;
        QVector<Currency> ceny;
        for (TTowar* t : zSum) {
            ceny << t->Cena();
            t->SetCena(Currency());
        }
        const TSumyStawekKSEF z = sumyDokumentu();
        for (int i = 0; i < zSum.size(); ++i)
            zSum[i]->SetCena(ceny[i]);
        return z.Razem.Netto.isZero() && z.Razem.VAT.isZero() && z.Razem.Brutto.isZero();
    };
    if (sumyWPliku && !vatZgodny(sumyDokumentu()) && !zSum.isEmpty() && !d->WgCenBrutto() && wierszeBezKwot()) {
        const bool vatPozycji = d->VATdlaKazdejPozycji();
        d->SetWgCenBrutto(true);
        for (TTowar* t : zSum) {
            const int k = t->TypStawkiKSEF();
            t->SetCena(plik[k].netto + plik[k].vat);
        }
        if (!vatZgodny(sumyDokumentu()))
            d->SetVATdlaKazdejPozycji(!vatPozycji);
        if (!vatZgodny(sumyDokumentu())) {
            d->SetWgCenBrutto(false);
            d->SetVATdlaKazdejPozycji(vatPozycji);
            for (TTowar* t : zSum)
                t->SetCena(plik[t->TypStawkiKSEF()].netto);
        }
    }

    // ---- A foreign invoice without a rate: the one that gives its VAT in złoty ----
    if (d->Waluta() != 0 && d->Kurs().isZero() && kursy.isEmpty()) {
        const TSumyStawekKSEF s = sumyDokumentu();
        for (const PoleSumy& p : polaSum) {
            if (!p.vatW || !plik[p.rodzaj].jestW || s.Stawki[p.rodzaj].VAT.isZero())
                continue;
            const Currency przyblizony = RoundMoney(plik[p.rodzaj].vatW) / s.Stawki[p.rodzaj].VAT;
            for (int64_t krok : {0, 1, -1, 2, -2}) {
                d->SetKurs(przyblizony + Currency::fromUnits(krok));
                const TSumyStawekKSEF z = sumyDokumentu();
                bool wszystkie = true;
                for (const PoleSumy& q : polaSum)
                    if (q.vatW && plik[q.rodzaj].jestW && z.Stawki[q.rodzaj].VATPLN != plik[q.rodzaj].vatW)
                        wszystkie = false;
                if (wszystkie)
                    break;
                d->SetKurs(Currency());
            }
            break;
        }
        if (d->Kurs().isZero()) {
            odmowy << QStringLiteral("Faktura w walucie %1 nie podaje kursu (KursWaluty ani kwot VAT w złotych, z których "
                                     "wynika): kwot w złotych nie da się ustalić.")
                          .arg(kodWaluty);
            Wynik.BezKursu = true;
        }
    }

    const TXMLFaNode pl = platnosc;
    if (pl.Flag(QStringLiteral("Zaplacono")) == 1)
        d->SetRozliczona(true);
    d->SetDataZaplaty(dataZ(pl.Text(QStringLiteral("DataZaplaty"))));
    const TXMLFaList terminy = pl.List(QStringLiteral("TerminPlatnosci"));
    if (terminy.Count() > 1)
        AddLineJoined(kom, {QStringLiteral("Jest więcej, niż 1 termin płatności."), WrapInParentheses(QString::number(terminy.Count()))});
    if (terminy.Count() > 0)
        d->SetTerminPlatnosci(dataZ(terminy.Items(0).Text(QStringLiteral("Termin"))));
    const QString formaKod = pl.Text(QStringLiteral("FormaPlatnosci"));
    const QString opisPlatnosci = pl.Text(QStringLiteral("OpisPlatnosci"));
    if (!formaKod.isEmpty() || pl.Flag(QStringLiteral("PlatnoscInna")) == 1 || !opisPlatnosci.isEmpty()) {
        TwoxKsefConstraint* formy = TwoxKsefConstraint::WgRodzaju(11);
        const QString slowo = formaKod.isEmpty() ? QString()
                              : formy && formy->Lista() ? formy->Lista()->Value(QString::number(FaCalkowita(formaKod)))
                                                        : QString();
        d->SetFormaPlatnosci(JoinScalarValues({slowo, opisPlatnosci}));
    }

    const TXMLFaNode wt = fa.Node(QStringLiteral("WarunkiTransakcji"));
    d->SetFormaDostawy(wt.Text(QStringLiteral("WarunkiDostawy")));
    d->SetKursUmowny(wt.Decimal(QStringLiteral("KursUmowny")));
    const TXMLFaList umowy = wt.List(QStringLiteral("Umowy"));
    if (umowy.Count() > 1)
        AddLineJoined(kom, {QStringLiteral("Jest więcej, niż 1 numer umowy."), WrapInParentheses(QString::number(umowy.Count()))});
    if (umowy.Count() > 0) {
        d->SetNumerUmowy(umowy.Items(0).Text(QStringLiteral("NrUmowy")));
        d->SetDataUmowy(dataZ(umowy.Items(0).Text(QStringLiteral("DataUmowy"))));
    }
    const TXMLFaList zam = wt.List(QStringLiteral("Zamowienia"));
    if (zam.Count() > 1)
        AddLineJoined(kom, {QStringLiteral("Jest więcej, niż 1 numer zamówienia."), WrapInParentheses(QString::number(zam.Count()))});
    if (zam.Count() > 0) {
        d->SetNumerZamowienia(zam.Items(0).Text(QStringLiteral("NrZamowienia")));
        d->SetDataZamowienia(dataZ(zam.Items(0).Text(QStringLiteral("DataZamowienia"))));
    }

    const TXMLFaNode stopka = root.Stopka();
    {
        QStringList linie;
        const TXMLFaList info = stopka.List(QStringLiteral("Informacje"));
        for (int i = 0; i < info.Count(); ++i)
            linie << info.Items(i).Text(QStringLiteral("StopkaFaktury"));
        d->SetStopkaFaktury(linie.join(LFi));
        const TXMLFaList rejestry = stopka.List(QStringLiteral("Rejestry"));
        if (rejestry.Count() > 0) {
            wystawca->SetRegon(rejestry.Items(0).Text(QStringLiteral("REGON")));
            wystawca->SetKRS(rejestry.Items(0).Text(QStringLiteral("KRS")));
            wystawca->SetBDO(rejestry.Items(0).Text(QStringLiteral("BDO")));
        }
    }

    // ---- The document against the file: every sum per rate and the total ----
    const TSumyStawekKSEF sumy = sumyDokumentu();
    for (const PoleSumy& p : polaSum) {
        const TSumaStawkiKSEF& e = sumy.Stawki[p.rodzaj];
        const SumaPliku& f = plik[p.rodzaj];
        // A file that states its total only (a simplified invoice) is held to that total.
        const bool zgodne = !sumyWPliku || (e.Netto == f.netto && (!p.vat || e.VAT == f.vat));
        if (!zgodne) {
            AddLineJoined(kom, {QString::fromUtf8(p.komunikat)});
            odmowy << (p.vat ? QStringLiteral("Stawka %1: pozycje dają netto %2 i VAT %3, a faktura podaje %4 = %5 i %6 = %7.")
                                   .arg(TStawkaKSEF::Nazwa(p.rodzaj), liczba(e.Netto), liczba(e.VAT), QString::fromLatin1(p.netto),
                                        liczba(f.netto), QString::fromLatin1(p.vat), liczba(f.vat))
                             : QStringLiteral("Stawka %1: pozycje dają netto %2, a faktura podaje %3 = %4.")
                                   .arg(TStawkaKSEF::Nazwa(p.rodzaj), liczba(e.Netto), QString::fromLatin1(p.netto), liczba(f.netto)));
        }
        if (p.vatW && f.jestW && (kursy.size() <= 1 || sprzedaz) && e.VATPLN != f.vatW)
            odmowy << QStringLiteral("Stawka %1: VAT w złotych wychodzi %2 przy kursie %3, a faktura podaje %4 = %5.")
                          .arg(TStawkaKSEF::Nazwa(p.rodzaj), liczba(e.VATPLN), CurrToDotText(4, d->Kurs()),
                               QString::fromLatin1(p.vatW), liczba(f.vatW));
    }
    for (int k = 1; k < LiczbaStawekKSEF; ++k) {
        bool znany = false;
        for (const PoleSumy& p : polaSum)
            znany = znany || p.rodzaj == k;
        if (!znany && sumy.Stawki[k].Uzyta && sumyWPliku)
            odmowy << QStringLiteral("Pozycje w stawce %1 nie mają w fakturze swojej sumy.").arg(TStawkaKSEF::Nazwa(k));
    }
    if (sumy.IloscBledow > 0)
        odmowy << sumy.Bledy.split(LFi, Qt::SkipEmptyParts);
    const Currency razem = RoundMoney(sumy.Razem.Brutto);
    if (razem != p15) {
        AddLineJoined(kom, {QStringLiteral("Faktura nie zgrała się w kwotach. Wyszło"), kwotaTekst(*d, razem),
                            QStringLiteral(" · "), QStringLiteral("- w XML podano"), kwotaTekst(*d, p15)});
        // A file whose total disagrees with its own sums per rate contradicts itself: the
        // document holds the sums the books take, and says so.
        Currency sumyPliku;
        for (const PoleSumy& p : polaSum)
            sumyPliku += plik[p.rodzaj].netto + plik[p.rodzaj].vat;
        // (Within a grosz a row: the rounding of gross values row by row.)
        const Currency roznica = sumyPliku > p15 ? sumyPliku - p15 : p15 - sumyPliku;
        if (sumyWPliku && sumyPliku == razem && roznica <= Currency::fromUnits(100) * qMax(1, wiersze.Count()))
            AddLineJoined(kom, {QStringLiteral("Suma P_15"), liczba(p15), QStringLiteral("różni się od sum stawek faktury"),
                                liczba(sumyPliku), QStringLiteral("- dokument ma sumy stawek.")});
        else
            odmowy << QStringLiteral("Pozycje dają razem %1, a faktura podaje P_15 = %2.").arg(liczba(razem), liczba(p15));
    }

    // ---- Rows at several rates: a purchase in złoty, each row at its own rate ----
    if (!sprzedaz && d->Waluta() != 0 && kursy.size() > 1 && odmowy.isEmpty()) {
        const TSumyStawekKSEF wWalucie = sumyDokumentu();
        for (int i = 0; i < d->IlePozycji(); ++i) {
            TTowar* t = d->Pozycja(i);
            if (!t)
                continue;
            const Currency kurs = kursyLinii.value(t);
            if (kurs.isZero()) {
                odmowy << QStringLiteral("Wiersz „%1” nie podaje kursu, a inne wiersze mają różne kursy.").arg(t->Nazwa());
                continue;
            }
            const auto przelicz = [&](Currency ilosc, Currency cena, Currency rabat, Currency wartosc, bool przed) {
                const Currency wartoscPLN = RoundMoney(wartosc * kurs);
                const auto ustaw = [&](Currency il, Currency c, Currency r) {
                    if (przed) {
                        t->SetIloscPrzedKorekta(il);
                        t->SetCenaPrzedKorekta(c);
                        t->SetRabatPrzedKorektaKwotowy(r);
                    } else {
                        t->SetIlosc(il);
                        t->SetCena(c);
                        t->SetRabatKwotowy(r);
                    }
                };
                ustaw(ilosc, cena * kurs, RoundMoney(rabat * kurs));
                if ((przed ? t->PrzedKorWartosc() : t->Wartosc()) != wartoscPLN)
                    ustaw(Currency::fromInt(1), wartoscPLN, Currency());
            };
            if (korekta)
                przelicz(t->IloscPrzedKorekta(), t->CenaPrzedKorekta(), t->RabatPrzedKorektaKwotowy(), t->PrzedKorWartosc(), true);
            przelicz(t->Ilosc(), t->Cena(), t->RabatKwotowy(), t->Wartosc(), false);
        }
        d->SetWaluta(0);
        d->SetKurs(Currency());
        const auto vatWZlotych = [&](const TSumyStawekKSEF& s) {
            for (const PoleSumy& p : polaSum)
                if (p.vatW && plik[p.rodzaj].jestW && s.Stawki[p.rodzaj].VAT != plik[p.rodzaj].vatW)
                    return false;
            return true;
        };
        if (!vatWZlotych(sumyDokumentu())) {
            d->SetVATdlaKazdejPozycji(!d->VATdlaKazdejPozycji());
            if (!vatWZlotych(sumyDokumentu()))
                d->SetVATdlaKazdejPozycji(!d->VATdlaKazdejPozycji());
        }
        const TSumyStawekKSEF wZlotych = sumyDokumentu();
        for (const PoleSumy& p : polaSum)
            if (p.vatW && plik[p.rodzaj].jestW && wZlotych.Stawki[p.rodzaj].VAT != plik[p.rodzaj].vatW)
                odmowy << QStringLiteral("Stawka %1: wiersze przeliczone po swoich kursach dają VAT w złotych %2, a faktura podaje %3 = %4.")
                              .arg(TStawkaKSEF::Nazwa(p.rodzaj), liczba(wZlotych.Stawki[p.rodzaj].VAT), QString::fromLatin1(p.vatW),
                                   liczba(plik[p.rodzaj].vatW));
        QStringList listaKursow = kursy.values();
        listaKursow.sort();
        Wynik.Uwagi << QStringLiteral("Wiersze faktury w %1 mają różne kursy (%2): dokument jest w złotych, każdy wiersz przeliczony "
                                      "po swoim kursie. Faktura w %1: netto %3, VAT %4, brutto %5.")
                           .arg(kodWaluty, listaKursow.join(QStringLiteral(", ")), liczba(wWalucie.Razem.Netto),
                                liczba(wWalucie.Razem.VAT), liczba(wWalucie.Razem.Brutto));
    }
    odmowy.removeDuplicates();

    Wynik.OK = true;
    const TXMLFaNode sprzedawcaXML = root.Podmiot1().Node(QStringLiteral("DaneIdentyfikacyjne"));
    Wynik.Opis = JoinScalarValues(
        {root.Naglowek().Node(QStringLiteral("KodFormularza")).Attribute(QStringLiteral("kodSystemowy")), rodzaj,
         fa.Text(QStringLiteral("P_2")), QStringLiteral("od"), sprzedawcaXML.Text(QStringLiteral("Nazwa")),
         WrapInParentheses(sprzedawcaXML.Text(QStringLiteral("NIP")))});
    if (Pokaz)
        MsgInfoJoin({Wynik.Opis, LFi, Wynik.Komunikaty, LFi, Wynik.Uwagi.join(LFi), LFi, odmowy.join(LFi)});
    return d;
}

std::unique_ptr<TFaktura> CreateZXMLKSEF(const QString& NazwaKlasy, TTypDekretacji Dekretacja, bool Pokaz,
                                         TWynikImportuFakturyKSEF& Wynik, const QString& GUIDFakturyKSEF,
                                         TDateTime Data, const QString& NumerKSEF, const QString& XML)
{
    const TWoxRecObject* rec = FindClassByName(NazwaKlasy);
    if (!rec || !rec->Class() || !rec->Class()->InheritsFrom(&TFaktura::StaticClass()))
        throw Exception(QStringLiteral("Nie znam klasy dokumentu %1.").arg(NazwaKlasy));
    return CreateZXMLKSEF(*rec->Class(), Dekretacja, Pokaz, Wynik, GUIDFakturyKSEF, Data, NumerKSEF, XML);
}
