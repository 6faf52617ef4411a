// The KEY=value print variables of a document and the expansion of the template's row
// sections ("[TOWAR-", "[VAT-", and for a correction "[KTOWAR-", "[KVAT-").
#include "documents/woxZmienneFaktury.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxTabeleWydruku.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "registers/algoKonta.h"
#include "registers/woxdef_Waluty.h"
#include "store/woxDef_Items.h"

namespace {

const QString zfCrlf = QStringLiteral("\r\n");

// A party of the transfer form: name and address lines, each cut to 50 characters in capitals.
struct ZfStronaPrzelewu {
    QString Nazwa, Adres, Konto;
};

ZfStronaPrzelewu zfStrona(const TDane* d)
{
    ZfStronaPrzelewu s;
    if (!d)
        return s;
    s.Nazwa = UpperFirst50(d->Nazwa());
    s.Adres = UpperFirst50(AdresWLiniach(*d, 0));
    s.Konto = FormatujKonto(d->Konto());
    return s;
}

// The register amounts of the lines, rounded to grosze at the end as the registers take them.
Currency zfSumaLinii(const TFaktura& d, Currency (TTowar::*kwota)() const)
{
    Currency s;
    for (int i = 0; i < d.IlePozycji(); ++i)
        if (TTowar* t = d.Pozycja(i))
            s += (t->*kwota)();
    return RoundMoney(s);
}

void zfPartia(TCustomWoxStrings& strings, const QString& prefiks, const TDane* dane)
{
    if (ZmiennePartiiHook)
        ZmiennePartiiHook(strings, prefiks, dane);
}

} // namespace

TWydrukDokumentuHooks WydrukDokumentuHooks;

QString PodstawPolaDokumentu(const QString& text, const TCustomWoxStrings& fields)
{
    if (WydrukDokumentuHooks.PodstawPola)
        return WydrukDokumentuHooks.PodstawPola(text, fields);
    QString s = text;
    for (int i = 0; i < fields.Count(); ++i) {
        const QString nazwa = fields.Names(i);
        if (nazwa.isEmpty())
            continue;
        const QString wartosc = fields.ValueFromIndex(i);
        s.replace(QStringLiteral("[!") + nazwa + QLatin1Char(']'), wartosc);
        s.replace(QLatin1Char('[') + nazwa + QLatin1Char(']'), wartosc);
    }
    return s;
}

void TFaktura::FillPlaceholders(TCustomWoxStrings& strings)
{
    TFaBazowa::FillPlaceholders(strings);
    auto dodaj = [&strings](const QString& klucz, const QString& wartosc) { strings.Add(klucz + QLatin1Char('=') + wartosc); };
    auto flaga = [&dodaj](const QString& klucz, bool tak) {
        if (tak)
            dodaj(klucz, QStringLiteral("TAK"));
    };
    const QString tytul = TytulPlatnosci();
    const Currency brutto = Brutto();
    const Currency doZaplaty = DoZaplaty();
    const bool walutowy = Waluta() != 0 && !Kurs().isZero();
    TWaluta* waluta = walutowy ? TWaluta::WgKodu(Waluta()) : nullptr;
    const QString kodWaluty = waluta ? waluta->Symbol : KodWaluty();

    dodaj(QStringLiteral("NUMER"), Numer());
    dodaj(QStringLiteral("NAZWA"), NazwaDokumentu());
    if (NazwaDokumentu() != QStringLiteral("Faktura VAT"))
        dodaj(QStringLiteral("RODZAJ-DOKUMENTU"), NazwaDokumentu());
    dodaj(QStringLiteral("DOPISEK"), DopisekDokumentu());
    dodaj(QStringLiteral("TYTUL-PRZELEWU"), tytul);
    dodaj(QStringLiteral("DATA"), DateTimeText(0, Date()));
    dodaj(QStringLiteral("DATA-CZAS"), LongDateText(Date()));
    dodaj(QStringLiteral("DO-DOKUMENTU"), DoDokumentu());
    dodaj(QStringLiteral("OBCY"), NrObcegoDokumentu());
    dodaj(QStringLiteral("DATA-WYSTAWIENIA"), DataWgUstawien(DataWystawienia()));
    dodaj(QStringLiteral("DATA-SPRZEDAŻY"), DataWgUstawien(DataSprzedazy()));
    dodaj(QStringLiteral("DATA-WYSYŁKI"), DataWgUstawien(DataWysylkiWZ_PrzyjeciaPZ()));
    dodaj(QStringLiteral("DATA-ZAMÓWIENIA"), DataWgUstawien(DataZamowienia()));
    dodaj(QStringLiteral("NUMER-ZAMÓWIENIA"), NumerZamowienia());
    dodaj(QStringLiteral("DATA-ZAPŁATY"), DataWgUstawien(DataZaplaty()));
    dodaj(QStringLiteral("TREŚĆ"), OpisPozycji(true, true, false));
    flaga(QStringLiteral("STOPKA"), brutto != Netto());
    dodaj(QStringLiteral("SUMA"), ZlotyText(false, WgCenBrutto() ? brutto : Netto()));
    dodaj(QStringLiteral("BRUTTO"), ZlotyText(false, brutto));
    dodaj(QStringLiteral("BRUTTO-SŁOWNIE"), KwotaSlownie(brutto));
    dodaj(QStringLiteral("VAT"), ZlotyText(false, VAT()));
    dodaj(QStringLiteral("NETTO"), ZlotyText(false, Netto()));
    dodaj(QStringLiteral("FORMA-PŁATNOŚCI"), FormaPlatnosci());
    flaga(QStringLiteral("PRZELEW"), FormaPlatnosci().contains(QStringLiteral("przelew"), Qt::CaseInsensitive));
    flaga(QStringLiteral("PROFORMA"), PoleProForma());
    dodaj(QStringLiteral("TERMIN-PŁATNOŚCI"), DataWgUstawien(TerminPlatnosci()));
    dodaj(QStringLiteral("POZOSTAJE-DO-ZAPŁATY"), ZlotyText(false, doZaplaty));
    dodaj(QStringLiteral("FORMA-DOSTAWY"), FormaDostawy());
    dodaj(QStringLiteral("NR-LISTU-PRZEWOZOWEGO"), NrListuPrzewozowego());

    // A purchase pays its supplier; every other document is paid by its buyer.
    const bool zakup = JestKlasy("TFaZakupKoszt");
    const ZfStronaPrzelewu platnik = zfStrona(zakup ? Sprzedawca() : Nabywca());
    const ZfStronaPrzelewu odbiorca = zfStrona(zakup ? Nabywca() : Sprzedawca());
    QString tytul1, tytul2;
    SplitAt50(tytul, tytul1, tytul2);
    dodaj(QStringLiteral("!PRZELEW-NADAWCA"), JoinTwo(platnik.Nazwa, platnik.Adres, QStringLiteral(" ")));
    dodaj(QStringLiteral("!PRZELEW-NADAWCA1"), platnik.Nazwa);
    dodaj(QStringLiteral("!PRZELEW-NADAWCA2"), platnik.Adres);
    dodaj(QStringLiteral("!PRZELEW-NADAWCA-KONTO"), platnik.Konto);
    dodaj(QStringLiteral("!PRZELEW-KWOTA"), AsteriskAmountText(brutto));
    dodaj(QStringLiteral("!PRZELEW-ODBIORCA"), JoinTwo(odbiorca.Nazwa, odbiorca.Adres, QStringLiteral(" ")));
    dodaj(QStringLiteral("!PRZELEW-ODBIORCA1"), odbiorca.Nazwa);
    dodaj(QStringLiteral("!PRZELEW-ODBIORCA2"), odbiorca.Adres);
    dodaj(QStringLiteral("!PRZELEW-ODBIORCA-KONTO"), odbiorca.Konto);
    dodaj(QStringLiteral("!PRZELEW-TYTUL"), tytul.toUpper());
    dodaj(QStringLiteral("!PRZELEW-TYTUL1"), tytul1.toUpper());
    dodaj(QStringLiteral("!PRZELEW-TYTUL2"), tytul2.toUpper());
    dodaj(QStringLiteral("TEKST-PRZED"), TekstPrzed());
    dodaj(QStringLiteral("TEKST-PO"), TekstPO());
    dodaj(QStringLiteral("TEKST-NA-DOLE"), TekstPO());
    if (walutowy) {
        flaga(QStringLiteral("JEST-WALUTA"), true);
        dodaj(QStringLiteral("WALUTA"), kodWaluty);
        // The rate the document was converted at, not today's: the print must match its sums.
        dodaj(QStringLiteral("KURS"), QStringLiteral("%1 %2=%3 zł")
                                          .arg(JednostkiKursu())
                                          .arg(kodWaluty, NumberText(0, false, QChar(), Kurs().toDouble())));
        dodaj(QStringLiteral("TABELA"), Tabela());
        dodaj(QStringLiteral("RAZEM"), ZlotyText(false, brutto));
    }
    const TSumyPozycji wWalucie = SumaWalutowaStawek();
    dodaj(QStringLiteral("NETTO-WALUTA"), AmountHtml(Waluta(), wWalucie.Netto));
    dodaj(QStringLiteral("VAT-WALUTA"), AmountHtml(Waluta(), wWalucie.VAT));
    dodaj(QStringLiteral("BRUTTO-WALUTA"), AmountHtml(Waluta(), wWalucie.Brutto));
    flaga(QStringLiteral("ZAPŁACONO"), doZaplaty.isZero());
    zfPartia(strings, QStringLiteral("NABYWCA"), Nabywca());
    zfPartia(strings, QStringLiteral("SPRZEDAWCA"), Sprzedawca());
    dodaj(QStringLiteral("CENY"), WgCenBrutto() ? QStringLiteral("brutto") : QStringLiteral("netto"));
    flaga(QStringLiteral("KOREKTA"), Korekta());
    flaga(QStringLiteral("KOREKTA-ZBIORCZA"), Korekta() && KorektaZbiorcza());
    if (Korekta())
        dodaj(QStringLiteral("TYTUŁ-KOREKTY"), OpisZdarzenia());
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* t = Pozycja(i);
        if (!t)
            continue;
        const QString n = QString::number(i + 1);
        t->DodajZmienneZPrefiksem(strings, QStringLiteral("TOWAR-") + n);
        dodaj(QStringLiteral("TOWAR-") + n + QStringLiteral("-LP"), n);
    }
    for (int i = 0; i < IleStopki(); ++i)
        if (TPodsumowanieStawek* s = Stawka(i))
            s->DodajZmienneZPrefiksem(strings, QStringLiteral("VAT-") + QString::number(i + 1));
    dodaj(QStringLiteral("WAGA-NETTO"), WeightKgText(WagaNetto()));
    dodaj(QStringLiteral("WAGA-BRUTTO-BEZ-TARY"), WeightKgText(WagaBrutto() - Tara()));
    dodaj(QStringLiteral("TARA-TOWARÓW"), WeightKgText(WagaBrutto() - Tara() - WagaNetto()));
    dodaj(QStringLiteral("TARA"), WeightKgText(Tara()));
    dodaj(QStringLiteral("WAGA-BRUTTO"), WeightKgText(WagaBrutto()));
    dodaj(QStringLiteral("RAZEM-WYKAZ-ILOŚCI"), GetIloscStr());
    dodaj(QStringLiteral("RAZEM-ILOŚĆ"), NumberText(0, false, QChar(), Ilosc().toDouble()));

    const char* podpisy1[][2] = {
        {"_NUMER", "Numer:"}, {"_NAZWA", "Nazwa:"}, {"_RODZAJ-DOKUMENTU", "Rodzaj:"}, {"_TYTUL-PRZELEWU", "Tytułem:"},
        {"_DATA", "Data:"}, {"_DATA-WYSTAWIENIA", "Data wystawienia:"}, {"_DATA-SPRZEDAŻY", "Data sprzedaży:"},
        {"_DATA-WYSYŁKI", "Data wysyłki:"}, {"_DATA-ZAMÓWIENIA", "Data zamówienia:"},
        {"_NUMER-ZAMÓWIENIA", "Numer zamówienia:"}, {"_DATA-ZAPŁATY", "Data zapłaty:"}, {"_TREŚĆ", "Treść:"},
        {"_SUMA", "Suma:"}, {"_BRUTTO", "Wartość brutto:"}, {"_BRUTTO-SŁOWNIE", "Słownie:"}, {"_VAT", "Kwota VAT:"},
        {"_NETTO", "Wartość netto:"}, {"_FORMA-PŁATNOŚCI", "Forma płatnosci:"}, {"_TERMIN-PŁATNOŚCI", "Termin zapłaty:"},
        {"_POZOSTAJE-DO-ZAPŁATY", "Do zapłaty:"}, {"_FORMA-DOSTAWY", "Forma dostawy:"},
        {"_NR-LISTU-PRZEWOZOWEGO", "Numer listu przewozowego:"},
    };
    for (const auto& p : podpisy1)
        dodaj(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    if (walutowy) {
        dodaj(QStringLiteral("_WALUTA"), QStringLiteral("Waluta:") + kodWaluty);
        dodaj(QStringLiteral("_KURS"), QStringLiteral("Kurs:"));
        dodaj(QStringLiteral("_TABELA"), QStringLiteral("Tabela:"));
        dodaj(QStringLiteral("_RAZEM"), QStringLiteral("Razem w zł:"));
    }
    const char* podpisy2[][2] = {
        {"_NETTO-WALUTA", "Wartość netto:"}, {"_VAT-WALUTA", "Kwota VAT:"}, {"_BRUTTO-WALUTA", "Wartość brutto:"},
        {"_SPRZEDAWCA", "Sprzedawca:"}, {"_NABYWCA", "Nabywca:"}, {"_CENY", "Sprzedaż wg cen:"},
        {"_TYTUŁ-KOREKTY", "Tytuł korekty:"}, {"_WAGA-NETTO", "Waga netto:"}, {"_TARA", "Tara:"},
        {"_WAGA-BRUTTO", "Waga brutto:"}, {"_RAZEM-ILOŚĆ", "Razem ilość:"},
    };
    for (const auto& p : podpisy2)
        dodaj(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));

    dodaj(QStringLiteral("HTML-SPRZEDAWCA"), DaneSprzedawcy());
    dodaj(QStringLiteral("HTML-NABYWCA"), DaneNabywcy());
    dodaj(QStringLiteral("HTML-KOPERTA"), DaneNaKoperte());
    const TTabelaWydruku pozycje = TabelaPozycji();
    if (pozycje.Ok)
        dodaj(QStringLiteral("TABELA-ITEMS"), pozycje.Wiersze.join(zfCrlf));
    const TTabelaWydruku stawki = TabelaStawekVAT();
    if (stawki.Ok)
        dodaj(QStringLiteral("TABELA-VAT"), stawki.Wiersze.join(zfCrlf));
    dodaj(QStringLiteral("KWOTA-DO-VAT"), MoneyText(true, zfSumaLinii(*this, &TTowar::DoVAT)));
    dodaj(QStringLiteral("KWOTA-DO-PIT"), MoneyText(true, zfSumaLinii(*this, &TTowar::DoKsiazki)));
    dodaj(QStringLiteral("KWOTA-DO-RYCZAŁTU"), MoneyText(true, zfSumaLinii(*this, &TTowar::DoRyczaltu)));
    // the dates the registers take the document under, by their rules (sale or receipt date,
    // cash method); without the registers the user's own dates or the issue date
    const TZaksiegowanieFaktury ksiegowanie = ZaksiegowanieFaktury(*this);
    const bool zRejestrow = bool(KsiegowaniaFakturyHooks.Zaksiegowanie);
    dodaj(QStringLiteral("DATA-DO-VAT"),
          DateTimeText(0, zRejestrow                            ? ksiegowanie.PlanVAT
                          : InnaDataKsiegowaniaVAT() != 0 ? InnaDataKsiegowaniaVAT()
                                                          : DataWystawienia()));
    dodaj(QStringLiteral("DATA-DO-PIT"),
          DateTimeText(0, zRejestrow                             ? ksiegowanie.PlanPIT
                          : InnaDataKsiegowaniaKPiR() != 0 ? InnaDataKsiegowaniaKPiR()
                                                           : DataWystawienia()));
}

QString TFaktura::PrzetworzTekst(const QString& text)
{
    const QString crlf = text.contains(zfCrlf) ? zfCrlf : QStringLiteral("\n");
    QStringList linie = text.split(crlf);
    // Only the first row of each kind is expanded: the template's other rows stay as written.
    auto rozwin = [&linie](const QString& znacznik, const QString& prefiks, int ile,
                           const std::function<void(int, TCustomWoxStrings&)>& zmienne) {
        int at = -1;
        for (int i = 0; i < linie.size(); ++i)
            if (linie[i].contains(znacznik, Qt::CaseInsensitive)) {
                at = i;
                break;
            }
        if (at < 0)
            return;
        const QString wiersz = linie[at];
        for (int n = 1; n <= ile; ++n) {
            TWoxStrings pola;
            zmienne(n - 1, pola);
            pola.Add(prefiks + QStringLiteral("-LP=") + QString::number(n));
            linie.insert(at + n - 1, PodstawPolaDokumentu(wiersz, pola));
        }
        linie.removeAt(at + ile);
    };
    auto linieDok = [this](const QString& prefiks) {
        return [this, prefiks](int i, TCustomWoxStrings& pola) {
            if (TTowar* t = Pozycja(i))
                t->DodajZmienneZPrefiksem(pola, prefiks);
        };
    };
    auto stawkiDok = [this](const QString& prefiks) {
        return [this, prefiks](int i, TCustomWoxStrings& pola) {
            if (TPodsumowanieStawek* s = Stawka(i))
                s->DodajZmienneZPrefiksem(pola, prefiks);
        };
    };
    rozwin(QStringLiteral("[TOWAR-"), QStringLiteral("TOWAR"), IlePozycji(), linieDok(QStringLiteral("TOWAR")));
    rozwin(QStringLiteral("[VAT-"), QStringLiteral("VAT"), IleStopki(), stawkiDok(QStringLiteral("VAT")));
    if (Korekta()) {
        rozwin(QStringLiteral("[KTOWAR-"), QStringLiteral("KTOWAR"), IlePozycji(), linieDok(QStringLiteral("KTOWAR")));
        rozwin(QStringLiteral("[KVAT-"), QStringLiteral("KVAT"), IleStopki(), stawkiDok(QStringLiteral("KVAT")));
    }
    return linie.join(crlf);
}
