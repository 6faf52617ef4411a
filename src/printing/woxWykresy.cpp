#include "printing/woxWykresy.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QDate>

const QStringList& TAnalizaWykresow::Dokumenty()
{
    static const QStringList l = {QStringLiteral("faktury sprzedaży"), QStringLiteral("paragony"), QStringLiteral("faktury zakupowe"),
                                  QStringLiteral("dokumenty magazynowe")};
    return l;
}

const QStringList& TAnalizaWykresow::Grupy()
{
    static const QStringList l = {
        QStringLiteral("nazwa towaru"), QStringLiteral("pierwsze słowo nazwy"), QStringLiteral("kod towaru"),
        QStringLiteral("dostawca towaru"), QStringLiteral("grupa towaru"), QStringLiteral("podgrupa towaru"),
        QStringLiteral("typ towaru"), QStringLiteral("mechanik z towaru"), QStringLiteral("GTU z towaru"), QStringLiteral("PKWiU"),
        QStringLiteral("CN"), QStringLiteral("handlowiec"), QStringLiteral("GTU z dokumentu"), QStringLiteral("nabywca"),
        QStringLiteral("status nabywcy"), QStringLiteral("miasto"), QStringLiteral("miasto wysyłki"),
        QStringLiteral("wysyłka na inny adres"), QStringLiteral("kraj"), QStringLiteral("województwo"), QStringLiteral("powiat"),
        QStringLiteral("forma płatności"), QStringLiteral("forma dostawy"), QStringLiteral("status zapłaty"),
        QStringLiteral("status fiskalizacji"), QStringLiteral("nazwa dokumentu"), QStringLiteral("waluta"),
        QStringLiteral("ilość pozycji"), QStringLiteral("formuła obliczeń")};
    return l;
}

const QStringList& TAnalizaWykresow::Podzialy()
{
    static const QStringList l = {QStringLiteral("miesiąc"), QStringLiteral("kwartał"), QStringLiteral("rok"), QStringLiteral("tydzień"),
                                  QStringLiteral("dzień")};
    return l;
}

const QStringList& TAnalizaWykresow::Daty()
{
    static const QStringList l = {QStringLiteral("data wystawienia"), QStringLiteral("data sprzedaży"), QStringLiteral("data dostawy"),
                                  QStringLiteral("data zamówienia"), QStringLiteral("data zapłaty")};
    return l;
}

const QStringList& TAnalizaWykresow::Wartosci()
{
    static const QStringList l = {QStringLiteral("ceny"), QStringLiteral("ilości"), QStringLiteral("wartości")};
    return l;
}

const QStringList& TAnalizaWykresow::RodzajeWykresu()
{
    static const QStringList l = {QStringLiteral("słupkowy"), QStringLiteral("liniowy"), QStringLiteral("górzysty"), QStringLiteral("tortowy")};
    return l;
}

bool TAnalizaWykresow::GrupaNaLinie(const QString& Grupa) { return Grupy().indexOf(Grupa) >= 0 && Grupy().indexOf(Grupa) <= 10; }

TCKind TAnalizaWykresow::RodzajWykresu(const QString& Pozycja, bool Stos)
{
    if (Pozycja == QStringLiteral("liniowy"))
        return Stos ? ckSHBar : ckLine;
    if (Pozycja == QStringLiteral("górzysty"))
        return Stos ? ckS100Area : ckSArea;
    if (Pozycja == QStringLiteral("tortowy"))
        return Stos ? ckDoughnut : ckPie;
    return Stos ? ckSBar : ckBar;
}

void TAnalizaWykresow::PrzygotujOkresy(const QString& Podzial, const QString& Wartosc, bool Brutto, bool Ilosciowo, TDateTime Od_,
                                       TDateTime Do_, TDateTime Dzis)
{
    RodzajPodzialu = Podzial == QStringLiteral("dzień") ? 0 : Podzial == QStringLiteral("tydzień") ? 1
                   : Podzial == QStringLiteral("miesiąc") ? 2 : Podzial == QStringLiteral("kwartał") ? 3 : 4;
    RodzajWartosci = Wartosc == QStringLiteral("ceny") ? (Brutto ? 1 : 0) : Wartosc == QStringLiteral("ilości") ? 2 : (Brutto ? 4 : 3);
    RodzajWyswietlania = Ilosciowo ? 1 : 0;
    if (Od_ != 0) {
        Od = Od_;
        Do = Do_;
    } else {
        Od = QDateToDateTime(QDate(DateTimeToQDate(Dzis).year() - 10, 1, 1));
        Do = Dzis;
    }
    Etykiety.clear();
    static const QStringList rzymskie = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
                                         QStringLiteral("V"), QStringLiteral("VI"), QStringLiteral("VII"), QStringLiteral("VIII"),
                                         QStringLiteral("IX"), QStringLiteral("X"), QStringLiteral("XI"), QStringLiteral("XII")};
    switch (RodzajPodzialu) {
    case 0: for (int i = 1; i <= 31; ++i) Etykiety << QString::number(i); break;
    case 1: for (int i = 1; i <= 53; ++i) Etykiety << QString::number(i); break;
    case 2: Etykiety = rzymskie; break;
    case 3: Etykiety = rzymskie.mid(0, 4); break;
    default:
        for (int y = DateTimeToQDate(Od).year(); y <= DateTimeToQDate(Do).year(); ++y)
            Etykiety << QString::number(y);
    }
    Wiersze.clear();
}

TDateTime TAnalizaWykresow::DataDokumentu(TFaktura& d, const QString& Data)
{
    TDateTime t = 0;
    if (Data == QStringLiteral("data sprzedaży"))
        t = d.DataSprzedazy();
    else if (Data == QStringLiteral("data dostawy"))
        t = d.DataWysylkiWZ_PrzyjeciaPZ();   // the day the goods went out or came in
    else if (Data == QStringLiteral("data zamówienia"))
        t = d.DataZamowienia();
    else if (Data == QStringLiteral("data zapłaty"))
        t = d.DataZaplaty();
    return t != 0 ? t : d.DataWystawienia();
}

int TAnalizaWykresow::IndeksOkresu(TDateTime D) const
{
    const QDate d = DateTimeToQDate(D);
    switch (RodzajPodzialu) {
    case 0: return d.day() - 1;
    case 1: return d.weekNumber() - 1;
    case 2: return d.month() - 1;
    case 3: return (d.month() - 1) / 3;
    default: return d.year() - DateTimeToQDate(Od).year();
    }
}

QString TAnalizaWykresow::NazwaSerii(TFaktura& d, TTowarBazowy* l, const QString& Grupa)
{
    TDane* n = d.NabywcaIfAny();
    const int g = Grupy().indexOf(Grupa);
    switch (g) {
    case 0: return l ? l->Nazwa() : QString();
    case 1: {
        if (!l)
            return QString();
        QString s = l->Nazwa().left(60);
        return s.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    }
    case 2: return l ? l->EAN() : QString();
    case 3: return l ? l->Dostawca() : QString();
    case 4: return l ? l->Grupa().section(QLatin1Char(':'), 0, 0) : QString();
    case 5: return l ? l->Grupa() : QString();
    case 6: return l ? l->TypTowaru() : QString();
    case 7: return l ? l->Mechanik() : QString();
    case 8: return l ? l->GTU() : QString();
    case 9: return l ? l->PKWiU() : QString();
    case 10: return l ? l->CN() : QString();
    case 11: return d.Handlowiec();
    case 12: return d.GTU();
    case 13: return n ? SafeDaneText(n, 0) : QString();
    case 14:
        if (n && n->OsobaFizyczna())
            return QStringLiteral("osoba fizyczna");
        return n && !n->NIP().isEmpty() ? QStringLiteral(" firma") : QStringLiteral("nieznany");
    case 15: return n ? n->Miasto() : QString();
    case 16: {
        if (!n)
            return QString();
        return n->MiastoWysylki().isEmpty() ? n->Miasto() : n->MiastoWysylki();
    }
    case 17: return !n || n->MiastoWysylki().isEmpty() ? QStringLiteral("nie") : QStringLiteral("TAK");
    case 18: return n ? n->Kraj() : QString();
    case 19: return n ? n->Wojewodztwo().toLower() : QString();
    case 20: {
        const QString p = n ? n->Powiat() : QString(), w = n ? n->Wojewodztwo() : QString();
        return (p + (w.isEmpty() ? QString() : QStringLiteral(", (") + w + QLatin1Char(')'))).toLower();
    }
    case 21: return d.FormaPlatnosci();
    case 22: return d.FormaDostawy();
    case 23: {
        const Currency doZaplaty = d.DoZaplaty();
        if (doZaplaty.isZero())
            return QStringLiteral("OK");
        if (doZaplaty < Currency())
            return QStringLiteral("do zwrotu");
        return d.Przeterminowana() ? QStringLiteral("przeterminowana") : QStringLiteral("do zapłaty");
    }
    case 24: return d.Zafiskalizowana() ? QStringLiteral("zafiskalizowano") : QString();
    case 25: return d.GetNazwaDokumentu();
    case 26: return d.KodWaluty();
    case 27: return QString::number(d.IlePozycji());
    case 28: return d.FormulaObliczen();
    }
    return QString();
}

void TAnalizaWykresow::dodaj(TFaktura& d, const QString& nazwa0, TTowarBazowy* linia, const QString& data)
{
    const QString nazwa = nazwa0.isEmpty() ? QStringLiteral("(brak)") : nazwa0;
    int w = 0;
    while (w < Wiersze.size() && Wiersze[w].Nazwa != nazwa)
        ++w;
    if (w == Wiersze.size()) {
        TWierszWykresu nowy;
        nowy.Nazwa = nazwa;
        nowy.Wartosci = QVector<Currency>(Etykiety.size());
        nowy.Ilosci = QVector<int>(Etykiety.size());
        Wiersze << nowy;
    }
    Currency v;
    if (linia) {
        auto* t = dynamic_cast<TTowar*>(linia);
        switch (RodzajWartosci) {
        case 0: v = t ? t->CenaNettoBrutto(false) : Currency(); break;
        case 1: v = t ? t->CenaNettoBrutto(true) : Currency(); break;
        case 2: v = linia->Ilosc(); break;
        case 3: v = linia->NettoNaFakturze(); break;
        default: v = linia->BruttoNaFakturze(); break;
        }
    } else {
        switch (RodzajWartosci) {
        case 0: case 1: {
            const Currency ilosc = d.Ilosc();
            v = RoundMoney(ilosc.isZero() ? d.Netto() : d.Netto() / ilosc);
            break;
        }
        case 2: v = d.Ilosc(); break;
        case 3: v = d.Netto(); break;
        default: v = d.Brutto(); break;
        }
    }
    const int i = IndeksOkresu(DataDokumentu(d, data));
    if (i < 0 || i >= Etykiety.size())
        return;
    TWierszWykresu& r = Wiersze[w];
    r.Wartosci[i] += v;
    r.Suma += v;
    r.Ilosci[i] += 1;
    r.Ilosc += 1;
}

void TAnalizaWykresow::Oblicz(TwoxObjectList& Dokumenty, const QString& Grupa, const QString& Data)
{
    Wiersze.clear();
    if (Grupy().indexOf(Grupa) < 0)
        return;
    const bool naLinie = GrupaNaLinie(Grupa);
    for (int i = 0; i < Dokumenty.Count(); ++i) {
        auto* d = dynamic_cast<TFaktura*>(Dokumenty.GetItem(i));
        if (!d)
            continue;
        if (!naLinie) {
            dodaj(*d, NazwaSerii(*d, nullptr, Grupa), nullptr, Data);
            continue;
        }
        if (TWoxList* p = d->Pozycje())
            for (int k = 0; k < p->Count(); ++k)
                if (auto* l = dynamic_cast<TTowarBazowy*>(p->GetItem(k)))
                    dodaj(*d, NazwaSerii(*d, l, Grupa), l, Data);
    }
}

void WczytajDokumentyWykresow(const QString& Rodzaje, TDateTime Od, TDateTime Do, TwoxTempList& Lista)
{
    const struct {
        const char* rodzaj;
        const char* klasa;
        int baza;
    } zrodla[] = {{"faktury sprzedaży", "TFaktura", BazaFakturNumer},
                  {"paragony", "TParagon", baza_ParagonyFiskalne},
                  {"faktury zakupowe", "TFaZakupowa", 103},
                  {"dokumenty magazynowe", "TFaMagazynowa", 50}};
    for (const auto& z : zrodla) {
        if (!Rodzaje.contains(QString::fromUtf8(z.rodzaj), Qt::CaseInsensitive))
            continue;
        TWoxRecObject* rec = FindClassByName(QString::fromLatin1(z.klasa));
        TBazaX1* baza = BazaX1WgNumeru(z.baza);
        if (!rec || !rec->Class() || !baza)
            continue;
        baza->WczytajJesliTrzeba();
        TwoxTempList czesc;
        TFaktura::WczytajListe(*rec->Class(), baza, czesc, QString(), 0, 0, QString(), Od, Do);
        for (int i = 0; i < czesc.Count(); ++i)
            Lista.AddItem(czesc.GetItem(i));
    }
}
