#include "sales/ui/woxPozycjeEdytora.h"

#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "registers/ui/Waluta.h"
#include "registers/woxdef_Waluty.h"
#include "sales/woxEdytorFaktury.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxWybierzTowary.h"

#include <QList>
#include <QVector>

#include <cmath>

namespace {

// Whether the goods of any warehouse offer something in the picker's mode.
bool katalogMaCoWybrac(int tryb)
{
    for (TBazaX1* baza : ListaMagazynow())
        if (baza && !TowaryDoWyboru(baza, tryb, QString(), QStringLiteral("*")).isEmpty())
            return true;
    return false;
}

// An empty catalogue says so and offers to make the first item there and then: it is stored in
// the goods base through its editor and goes on the document as a line linked to it.
int nowyTowarDoDokumentu(TFaktura& dokument, int tryb, bool uslugi)
{
    const bool usluga = uslugi || tryb == twUslugi;
    if (!MsgAskJoin({usluga ? QStringLiteral("W bazie towarów i usług nie ma jeszcze żadnej usługi.")
                            : QStringLiteral("Baza towarów i usług jest jeszcze pusta."),
                     QStringLiteral("\r\n"),
                     usluga ? QStringLiteral("Czy dodać nową usługę do bazy i do tego dokumentu?")
                            : QStringLiteral("Czy dodać nowy towar do bazy i do tego dokumentu?")}))
        return 0;
    TTowar* nowy = usluga ? new TUsluga : new TTowar;
    // the goods editor; a cancelled one frees the item
    if (!DodajDoListy(BazaTowarow(), nowy, false))
        return 0;
    return DodajPozycjeZKatalogu(dokument, {nowy}, uslugi);
}

} // namespace

int DodajZKataloguOkno(TFaktura& dokument, int tryb, bool uslugi)
{
    if (!katalogMaCoWybrac(tryb))
        return nowyTowarDoDokumentu(dokument, tryb, uslugi);
    bool ok = false;
    const QVector<TTowar*> wybrane = WybierzTowary(&dokument, tryb, ok);
    return DodajPozycjeZKatalogu(dokument, QList<TTowar*>(wybrane.begin(), wybrane.end()), uslugi);
}

bool DodajPoKodzieOkno(TFaktura& dokument, const QString& kod, int trybWyboru)
{
    TCzytnikPozycji czytnik;
    czytnik.PokazWybor = [&] { DodajZKataloguOkno(dokument, trybWyboru, false); };
    czytnik.Zapytaj = [](const QString& tytul, Currency& cena, Currency& ilosc) {
        TwoxFlexInputBoxArgs a;
        a.Caption = tytul;
        a.AmountLabel1 = QStringLiteral("Cena");
        a.Amount1 = cena;
        // a plain number: a quantity keeps its decimals, it is not an amount in grosze
        a.AmountLabel2 = QStringLiteral("#Ilość");
        a.Amount2 = ilosc;
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        if (!r.ok)
            return false;
        cena = r.amount1;
        ilosc = r.amount2;
        return true;
    };
    return DodajPozycjePoKodzie(dokument, kod, czytnik) != nullptr;
}

bool WybierzWaluteOkno(TFaktura& dokument)
{
    TWybierzKursWaluty wynik;
    WybierzKursWaluty(dokument.Waluta(), dokument.Tabela(), wynik, dokument.Kurs(), dokument.DataKursu());
    if (!wynik.Wybrano)
        return false;
    ZmienWaluteDokumentu(dokument, wynik.Kurs.Waluta, wynik.Kurs.Kurs, wynik.Kurs.Data, wynik.Kurs.TabelaNumer);
    return true;
}

bool KursRecznyOkno(TFaktura& dokument)
{
    // the refusal comes before the box
    if (!dokument.ToJestFakturaWalutowa())
        UstawKursReczny(dokument, dokument.Tabela(), dokument.Kurs(), dokument.DataKursu());
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Zmień kurs waluty");
    a.Label1 = QStringLiteral("Opis i numer tabeli:");
    a.Text1 = dokument.Tabela();
    // "#": a plain number of four decimals, not an amount rounded to grosze
    a.AmountLabel1 = QStringLiteral("#Kurs do złotego:");
    a.Amount1 = dokument.Kurs();
    a.DateLabel1 = QStringLiteral("Data kursu:");
    a.Date1 = dokument.DataKursu() != 0 ? dokument.DataKursu() : DataKursuDostawy(dokument);
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return false;
    UstawKursReczny(dokument, r.text1, r.amount1, r.date1);
    return true;
}

TDateTime DataKursuDostawy(const TFaktura& dokument)
{
    // the rate of the last working day before the supply (art. 31a of the VAT act): the sale
    // or delivery date, else the issue date, else today
    TDateTime dostawa = dokument.DataSprzedazy();
    if (dostawa == 0)
        dostawa = dokument.DataWystawienia();
    if (dostawa == 0)
        dostawa = Date();
    return PrevWorkingDay(std::floor(dostawa));
}

bool KursUmownyOkno(TFaktura& dokument)
{
    if (dokument.ToJestFakturaWalutowa())
        return KursRecznyOkno(dokument);
    // No currency yet, as when the NBP table cannot be read: the currency comes from the list and
    // its rate, table and day are typed.
    TWoxStrings lista;
    WypelnijListeWalut(lista);
    QStringList nazwy;
    QList<int> numery;
    for (int i = 0; i < lista.Count(); ++i) {
        const int numer = lista.Info(i);
        if (numer == 0)
            continue;
        nazwy << lista.Strings(i);
        numery << numer;
    }
    TPickResult wybor;
    WybierzZTablicy(nazwy, QStringLiteral("Wybierz walutę"), QString(), 0, QString(), wybor);
    if (!wybor.Chosen || wybor.Index < 0 || wybor.Index >= numery.size())
        return false;
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Kurs umowny");
    a.Label1 = QStringLiteral("Opis i numer tabeli:");
    a.AmountLabel1 = QStringLiteral("#Kurs do złotego:");
    a.DateLabel1 = QStringLiteral("Data kursu:");
    a.Date1 = DataKursuDostawy(dokument);
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return false;
    if (r.amount1 <= Currency())
        MsgErrorAbort(QStringLiteral("Podaj kurs waluty większy od zera."));
    ZmienWaluteDokumentu(dokument, numery.at(wybor.Index), r.amount1, r.date1, r.text1);
    return true;
}
