#include "ksef/model/ksefImportFA3.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/model/ksefDefs.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "registers/woxdef_Waluty.h"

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

struct PorownanieStawki {
    int rodzaj;
    const char* netto;
    const char* vat;
    const char* komunikat;
};

const PorownanieStawki porownania[] = {
    {sk23_22, "P_13_1", "P_14_1", "Faktura nie zgrała się w stawce 23%"},
    {sk8_7, "P_13_2", "P_14_2", "Faktura nie zgrała się w stawce 8%"},
    {sk5_3, "P_13_3", "P_14_3", "Faktura nie zgrała się w stawce 5%"},
    {sk4_taxi, "P_13_4", "P_14_4", "Faktura nie zgrała się w stawce taxi."},
    {sk0_KR, "P_13_6_1", nullptr, "Faktura nie zgrała się w stawce 0 KR."},
    {sk0_WDT, "P_13_6_2", nullptr, "Faktura nie zgrała się w stawce 0 WDT."},
    {sk0_EX, "P_13_6_3", nullptr, "Faktura nie zgrała się w stawce 0 EX."},
    {skZwolniony, "P_13_7", nullptr, "Faktura nie zgrała się w stawce zw."},
    {skNp1_UslugiPozaUE, "P_13_8", nullptr, "Faktura nie zgrała się w stawce np I."},
    {skNp2_UslugiUE, "P_13_9", nullptr, "Faktura nie zgrała się w stawce np II."},
    {skOdwrotneKraj, "P_13_10", nullptr, "Faktura nie zgrała się w stawce OO."},
    // OSS sales are P_13_5 in FA(3); P_13_11 holds the margin procedure, which has no rate kind.
    {skOSS, "P_13_5", nullptr, "Faktura nie zgrała się w stawce OSS."},
};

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

    // Row counts decide the price kind of the whole document.
    Wynik.Wierszy = wiersze.Count();
    for (int i = 0; i < wiersze.Count(); ++i) {
        try {
            const TXMLFaNode w = wiersze.Items(i);
            const bool netto = !w.Decimal(QStringLiteral("P_9A")).isZero();
            const bool brutto = !w.Decimal(QStringLiteral("P_9B")).isZero();
            Wynik.WierszyNetto += netto;
            Wynik.WierszyBrutto += brutto;
            Wynik.WierszyNettoIBrutto += netto && brutto;
            Wynik.WierszyZVAT += !w.Decimal(QStringLiteral("P_11Vat")).isZero();
        } catch (const Exception& e) {
            AddLineJoined(kom, {QStringLiteral("Wiersz"), i + 1, QStringLiteral("z"), wiersze.Count(), e.Message()});
        }
    }
    if (Wynik.WierszyNetto == 0 && Wynik.WierszyBrutto == 0)
        AddLineJoined(kom, {QStringLiteral("Nie widzę żadnych pozycji na fakturze.")});

    d->SetWgCenBrutto(Wynik.WierszyBrutto > 0);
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
    const std::unique_ptr<TDane> p1 = DaneZPodmiot1(root.Podmiot1());
    const std::unique_ptr<TDane> p2 = DaneZPodmiot2(root.Podmiot2());
    d->Sprzedawca()->CopyFrom(sprzedaz ? p1.get() : p2.get());
    d->Nabywca()->CopyFrom(sprzedaz ? p2.get() : p1.get());
    TDane* wystawca = sprzedaz ? d->Sprzedawca() : d->Nabywca();

    const TXMLFaList p3 = root.Podmiot3();
    for (int i = 0; i < p3.Count(); ++i) {
        try {
            const TXMLFaNode item = p3.Items(i);
            const int rola = item.Integer(QStringLiteral("Rola"));
            const std::unique_ptr<TDane> dane = DaneZPodmiot3(item);
            if (rola == 2 || rola == 8 || rola == 10)
                d->UstawOdbiorce(dane.get());
            else if (rola == 6)
                d->UstawPlatnika(dane.get());
            else
                AddLineJoined(kom, {QStringLiteral("Pominięto Podmiot3 nr"), i + 1, QStringLiteral("w roli"), rola,
                                    item.Text(QStringLiteral("OpisRoli")), WrapInParentheses(dane->Nazwa())});
        } catch (const Exception& e) {
            AddLineJoined(kom, {e.Message()});
        }
    }

    const QString kodWaluty = fa.Text(QStringLiteral("KodWaluty"));
    if (kodWaluty == u"PLN" || kodWaluty.isEmpty()) {
        d->SetWaluta(0);
    } else {
        const int numer = numerWalutyZKodu(kodWaluty);
        if (numer == 0)
            AddLineJoined(kom, {QStringLiteral("Nieznany kod waluty"), kodWaluty});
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
    d->SetDataSprzedazy(dataSprzedazy);
    d->SetSprzedazOd(dataZ(okres.Text(QStringLiteral("P_6_Od"))));

    const QString rodzaj = fa.Text(QStringLiteral("RodzajFaktury"));
    if (rodzaj != u"VAT")
        AddLineJoined(kom, {QStringLiteral("Faktura w typie"), WrapInParentheses(rodzaj),
                            QStringLiteral("nie może być importowana w ten sposób."), LFi,
                            QStringLiteral("Trzeba wprowadzić dokument ręcznie.")});

    const TXMLFaNode adn = fa.Node(QStringLiteral("Adnotacje"));
    d->SetMetodaKasowa(adn.Flag(QStringLiteral("P_16")) == 1);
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

    TwoxKsefConstraint* gtu = TwoxKsefConstraint::WgRodzaju(7);
    for (int i = 0; i < wiersze.Count(); ++i) {
        const TXMLFaNode w = wiersze.Items(i);
        if (w.Flag(QStringLiteral("StanPrzed")) == 1) {
            AddLineJoined(kom, {QStringLiteral("Pominałęm wiersz"), w.Text(QStringLiteral("NrWierszaFa")),
                                QStringLiteral("przed korektą.")});
            continue;
        }
        auto* t = new TTowar(0, d.get());
        t->SetNazwa(w.Text(QStringLiteral("P_7")));
        t->SetIndeks(w.Text(QStringLiteral("Indeks")));
        t->SetEAN(w.Text(QStringLiteral("GTIN")));
        t->SetPKWiU(w.Text(QStringLiteral("PKWiU")));
        t->SetCN(w.Text(QStringLiteral("CN")));
        t->Setjm(w.Text(QStringLiteral("P_8A")));
        t->SetStawkaVAT(DotTextToCurr(w.Text(QStringLiteral("P_12")), Currency()));
        if (t->StawkaVAT().isZero())
            t->SetIdStawkiKSEF(w.Text(QStringLiteral("P_12")));
        t->SetIlosc(w.Decimal(QStringLiteral("P_8B")));
        t->SetCena(w.Decimal(d->WgCenBrutto() ? QStringLiteral("P_9B") : QStringLiteral("P_9A")));
        t->SetRabatKwotowy(w.Decimal(QStringLiteral("P_10")));
        t->SetKwotaAkcyzy(w.Decimal(QStringLiteral("KwotaAkcyzy")));
        // The line keeps the group as its two-digit marking, the form the writer looks for.
        const QString kodGTU = w.Text(QStringLiteral("GTU"));
        if (!kodGTU.isEmpty() && gtu && gtu->Sprawdz(kodGTU) && kodGTU.startsWith(u"GTU_"))
            t->SetGTU(kodGTU.mid(4));
        const Currency kurs = w.Decimal(QStringLiteral("KursWaluty"));
        if (d->Waluta() != 0 && !kurs.isZero()) {
            if (!d->Kurs().isZero() && d->Kurs() != kurs)
                AddLineJoined(kom, {QStringLiteral("Wiersz"), w.Text(QStringLiteral("NrWierszaFa")),
                                    QStringLiteral("ma inny kurs waluty"), WrapInParentheses(CurrToDotText(4, kurs)),
                                    QStringLiteral("niż"), CurrToDotText(4, d->Kurs())});
            d->SetKurs(kurs);
        }
        d->DodajPozycje(t);
    }

    const TXMLFaNode pl = fa.Node(QStringLiteral("Platnosc"));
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
        const QString slowo = formy && formy->Lista() ? formy->Lista()->Value(QString::number(FaCalkowita(formaKod))) : QString();
        d->SetFormaPlatnosci(JoinScalarValues({slowo, opisPlatnosci}));
    }

    const TXMLFaNode wt = fa.Node(QStringLiteral("WarunkiTransakcji"));
    d->SetFormaDostawy(wt.Text(QStringLiteral("WarunkiDostawy")));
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

    // Both sides in the invoice's currency: P_15 and the rate sums of a foreign invoice are
    // not złoty, so the document's złoty total would never agree with them.
    const Currency brutto = d->ToJestFakturaWalutowa() ? d->SumaWalutowaStawek().Brutto : d->Brutto();
    const Currency p15 = RoundMoney(fa.Decimal(QStringLiteral("P_15")));
    if (brutto != p15)
        AddLineJoined(kom, {QStringLiteral("Faktura nie zgrała się w kwotach. Wyszło"), kwotaTekst(*d, brutto),
                            QStringLiteral(" · "), QStringLiteral("- w XML podano"), kwotaTekst(*d, p15)});
    const TSumyStawekKSEF sumy = SumyStawekKSEF(*d);
    for (const PorownanieStawki& p : porownania) {
        const TSumaStawkiKSEF& e = sumy.Stawki[p.rodzaj];
        bool zgodne = e.Netto == fa.Decimal(QString::fromLatin1(p.netto));
        if (p.vat)
            zgodne = zgodne && e.VAT == fa.Decimal(QString::fromLatin1(p.vat));
        if (!zgodne)
            AddLineJoined(kom, {QString::fromUtf8(p.komunikat)});
    }

    Wynik.OK = true;
    const TXMLFaNode sprzedawcaXML = root.Podmiot1().Node(QStringLiteral("DaneIdentyfikacyjne"));
    Wynik.Opis = JoinScalarValues(
        {root.Naglowek().Node(QStringLiteral("KodFormularza")).Attribute(QStringLiteral("kodSystemowy")), rodzaj,
         fa.Text(QStringLiteral("P_2")), QStringLiteral("od"), sprzedawcaXML.Text(QStringLiteral("Nazwa")),
         WrapInParentheses(sprzedawcaXML.Text(QStringLiteral("NIP")))});
    if (Pokaz)
        MsgInfoJoin({Wynik.Opis, LFi, Wynik.Komunikaty});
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
