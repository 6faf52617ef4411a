#pragma once
// Profit and loss of the sales invoices of a period: their lines grouped by the user's choice of
// document, goods, group and subgroup, each group summing the net sales, the value at the
// purchase price and the profit; and the chart's points, one per line.
#include "core/woxBaseObject.h"

#include <QHash>
#include <QList>
#include <QStringList>

class TFaktura;
class TTowar;

class TWierszZysku : public TWoxBaseObject {
    WOX_CLASS(TWierszZysku, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;

    QString KluczGUID;
    QString GrupaWiersza;
    QString PodgrupaWiersza;
    Currency Sprzedaz;
    Currency Zakup;
    Currency Zysk;
    TFaktura* Dokument = nullptr;   // not owned
    TTowar* Pozycja = nullptr;      // not owned: the last line added

    Currency Narzut() const { return Sprzedaz - Zakup; }
    // (sales − purchase) / purchase × 100, four decimals; 0 without a purchase value.
    double Marza() const;
    TDateTime DataDokumentu() const;
    QString NazwaDokumentu() const;
    QString NumerDokumentu() const;
    QString NazwaTowaru() const;
    QString KodTowaru() const;
    bool PowiazanyGUID() const;
    Currency Ilosc() const;
    Currency Rabat() const;
    Currency CenaZl() const;
    Currency Wartosc() const;
};

struct TUstawieniaZysku {
    bool Towar = false;
    bool Dokument = false;
    bool Grupa = false;
    bool Podgrupa = false;
    bool TylkoGUID = false;
    bool Chronologicznie = true;
};

// The sales lines of the period's live, non-duplicate invoices (only linked ones with
// TylkoGUID, only those containing the text filter when given), sorted by their document's
// date and number, ascending when chronological; dokumenty gets each line's invoice. What could
// not be read is left out and said in braki, one reason a line (the figures are then incomplete).
QList<TTowar*> PozycjeSprzedazy(TDateTime od, TDateTime doDnia, const QString& filtr, const TUstawieniaZysku& u,
                                QHash<TTowar*, TFaktura*>& dokumenty, QStringList* braki = nullptr);

// The rows of the lines, made anew (the caller owns them).
QList<TWierszZysku*> WierszeZysku(const QList<TTowar*>& pozycje, const QHash<TTowar*, TFaktura*>& dokumenty,
                                  const TUstawieniaZysku& u);

struct TPunktWykresuZysku {
    QString Etykieta;
    double Pierwsza = 0;
    double Druga = 0;
};
// One point per line, ascending by date and number whatever the list order; none for two lines
// or fewer (the chart is hidden then).
QList<TPunktWykresuZysku> PunktyWykresuZysku(QList<TTowar*> pozycje, const QHash<TTowar*, TFaktura*>& dokumenty,
                                             bool cenyJednostkowe);
