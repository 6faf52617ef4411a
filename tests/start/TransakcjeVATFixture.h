#pragma once
// A VAT payer's company run through the program's own start, and the roads its documents take:
// a sales invoice saved as the KSeF editor's "Zapisz" saves it, a purchase of goods and a cost
// closed with their windows' "Gotowe" and stored as their lists store them, the VAT month's
// pull-in, closing and fiscal JPK_V7M(3) (checked against the shipped schema), and the book
// month's pull-in. The JPK file is read back by element name, row by row.
#include "GlowneOknoWTescie.h"

#include "core/woxTypes.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

class TFaKosztowa;
class TFaZakupowa;
class TFakturaRR;
class TFaktura;
class TKorekta;
class TMiesiacKsiazka;
class TMiesiacVAT;
class TWpisKsiazki;

// Answers questions by what they ask: the first rule whose text the question holds answers it;
// any other question is answered "Nie". Everything shown is recorded.
class OdpowiedziTransakcji : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest& request) override;
    QList<QPair<QString, bool>> reguly;
    QList<platform::MessageRequest> shown;
};

// A party as typed into a document: its name, tax number as written (an EU number with its
// prefix) and country.
struct TStronaTransakcji {
    QString nazwa;
    QString nip;
    QString kraj = QStringLiteral("PL");
    QString adres = QStringLiteral("ul. Długa 5");
    QString kod = QStringLiteral("80-831");
    QString miasto = QStringLiteral("Gdańsk");
};

// A line as the user types it: quantity, net price (in the document's currency), the rate as
// typed ("23", "8", "zw", "np II", "0 WDT"...), the discount percent and the GTU code.
struct TLiniaTransakcji {
    QString nazwa;
    QString ilosc;
    QString cena;
    QString stawka = QStringLiteral("23");
    QString rabat;
    QString gtu;
    bool usluga = false;
    // purchases: the deduction kind, the book column and, when not 0, the line's own VAT kind
    TKsiegowanieZakupu zakup = kzZwyklyZakup;
    TRodzajKsiazka ksiazka = rkPozostaleWydatki;
    int v7 = 0;
};

// One JPK row or declaration as read back: element name → text.
using TElementyJPK = QMap<QString, QString>;
struct TPlikJPKTransakcji {
    TElementyJPK deklaracja;
    QList<TElementyJPK> sprzedaz, zakupy;
};
TPlikJPKTransakcji CzytajPlikJPKTransakcji(const QString& xml);
// The row's elements that carry something: a K_ amount other than zero, any other text; the
// counter left out.
TElementyJPK NiezeroweJPK(const TElementyJPK& pola);
// An FA(3) e-invoice read back by path below the root: "Fa/P_13_11", "Fa/Adnotacje/PMarzy/P_PMarzy",
// a row's element under its number in the file, "Fa/FaWiersz[2]/P_12".
TElementyJPK CzytajFA3Transakcji(const QByteArray& xml);
// The VAT-UE(5) file against the shipped schema; the EU country list the schema imports is not
// shipped, so its codes are taken as two capitals (the program checks them before it writes them).
::testing::AssertionResult VatUeZgodnaZeSchematem(const QString& xml);

class TransakcjeVAT : public GlowneOknoNaNowejTozsamosci {
protected:
    TransakcjeVAT(QString nazwa, QString firma) : GlowneOknoNaNowejTozsamosci(std::move(nazwa), std::move(firma)) {}
    void SetUp() override;
    void TearDown() override;

    static void ustawCzas(int r, int m, int d, int h = 10);
    static TDateTime dzien(int r, int m, int d);

    // A sales invoice for KSeF through the editor's "Zapisz" and the list's storing; waluta and
    // kurs (×10000) make it an invoice in that currency at the rate typed from the table of
    // dzienKursu. The saved invoice or nullptr after a failure.
    struct TSprzedaz {
        QString numer;
        TDateTime wystawiona = 0, sprzedana = 0;
        TStronaTransakcji nabywca;
        QList<TLiniaTransakcji> linie;
        QString waluta;
        qint64 kurs = 0;
        TDateTime dzienKursu = 0;
        QString tabela;
        QString zwolnienie;        // the exemption's basis (P_19A)
        bool odwrotne = false;     // the reverse charge (P_18)
        bool tp = false;
        QString oznaczenia;        // the document's own markings list
    };
    TFaktura* sprzedaz(const TSprzedaz& s);
    // A correction of the invoice: its lines' quantities as corrected, issued on the day; tryb is
    // the correction window's mode (1 to zero with the original's date, 2 to zero, 3 the values).
    TKorekta* korekta(TFaktura* faktura, TDateTime dzien, const QList<QString>& ilosci, const QString& powod, int tryb = 3);

    // A purchase or cost as received: the supplier's number and dates, our typing day.
    struct TZakup {
        QString numerObcy;
        TDateTime wystawiona = 0, sprzedana = 0, wplynela = 0, wpisana = 0;
        TStronaTransakcji dostawca;
        QList<TLiniaTransakcji> linie;
        TKsiegowanieZakupu ksiegowanie = kzZwyklyZakup;
        QString guidSrodka;
        QString waluta;
        qint64 kurs = 0;
        TDateTime dzienKursu = 0;
        QString tabela;
        bool kasowa = false;
        bool di = false;
        TDateTime zaplacona = 0;
    };
    // "Nowy koszt": the cost window filled, closed with "Gotowe", stored by the list.
    TFaKosztowa* koszt(const TZakup& z);
    // "Nowy zakup": the purchase window filled, closed with "Gotowe", stored by the list.
    TFaZakupowa* zakup(const TZakup& z);
    // A supplier's correction of a purchase or cost, entered as the lists' "Wprowadź korektę..."
    // makes it: the reason asked, the correction opened in the document's window with the lines'
    // differences typed (quantity or price, empty for as it stands), closed with "Gotowe" and
    // stored by the list. z gives the correction's own number and dates; its lines are ignored.
    struct TRoznicaLinii {
        QString ilosc, cena;
    };
    TFaktura* korektaZakupu(TFaktura* zakup, const TZakup& z, const QList<TRoznicaLinii>& roznice, const QString& powod);
    // "Nowa faktura RR": the farmer's lines at the flat-rate refund, the editor's "Gotowe" with
    // the payment typed, stored by the list.
    TFakturaRR* fakturaRR(const QString& numer, TDateTime wystawiona, const TStronaTransakcji& rolnik,
                          const QList<TLiniaTransakcji>& linie, TDateTime zaplacona);

    // The month's pull-in of every kind, its closing on the 10th of the next month, its fiscal
    // JPK_V7M(3) (valid against the shipped schema) read back.
    TPlikJPKTransakcji miesiacVAT(int rok, int mm, QString* xml = nullptr);
    // The declarations window's "VAT-UE" for the month, its window closed with "Gotowe": the
    // declaration's lines as "C DE 811907980 12695 1" (part, country, number, amount, the
    // triangular mark where the part has one) and its file, valid against the shipped schema;
    // "-" alone when the window refuses the month.
    QStringList vatUE(int rok, int mm, QString* xml = nullptr);
    // The book month's pull-in of every kind; the month.
    TMiesiacKsiazka* miesiacKsiazki(int rok, int mm);
    // The entry of the month with that document number, or nullptr.
    static TWpisKsiazki* wpisKsiazki(TMiesiacKsiazka* m, const QString& numer);

    QString komunikatyTransakcji() const;

    OdpowiedziTransakcji odpowiedziTransakcji;
    QString folderJPK;
};
