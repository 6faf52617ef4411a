#include "sales/ui/woxPozycjeEdytora.h"

#include "documents/Wox_dm_Faktury.h"
#include "documents/woxPozycjazReki.h"
#include "registers/ui/Waluta.h"
#include "sales/woxEdytorFaktury.h"
#include "ui/woxInputBox.h"

int DodajZKataloguOkno(TFaktura& dokument, int tryb, bool uslugi)
{
    const QList<TTowar*> towary = WybierzTowary(tryb, &dokument);
    return DodajPozycjeZKatalogu(dokument, towary, uslugi);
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
        a.AmountLabel2 = QStringLiteral("Ilość");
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
    a.AmountLabel1 = QStringLiteral("Kurs do złotego:");
    a.Amount1 = dokument.Kurs();
    a.DateLabel1 = QStringLiteral("Data kursu:");
    a.Date1 = dokument.DataKursu();
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return false;
    UstawKursReczny(dokument, r.text1, r.amount1, r.date1);
    return true;
}
