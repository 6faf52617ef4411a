#pragma once
// The value domains of FA(3) elements as constraint objects (a code from a list, a whole number
// in a range with a meaning per number, a marker that something applies), kept in one table
// for the run; and the parties of a bound FA(3) invoice as the program's party records.
#include "ksef/model/ksefSchema.h"

#include <QVariant>
#include <memory>

class TCustomWoxStrings;
class TDane;

using TTypOgraniczeniaKSEF = quint8;
inline constexpr int LiczbaOgraniczenKSEF = 42;

class TwoxKsefConstraint {
public:
    TwoxKsefConstraint(TTypOgraniczeniaKSEF Rodzaj, TCustomWoxStrings* Lista, bool Wlasna);
    virtual ~TwoxKsefConstraint();
    TwoxKsefConstraint(const TwoxKsefConstraint&) = delete;
    TwoxKsefConstraint& operator=(const TwoxKsefConstraint&) = delete;

    // The constraint of a kind, made on the first request and kept; nullptr for kind 0 and
    // kinds above 42 (with the debug switch on, such a request stops the operation).
    static TwoxKsefConstraint* WgRodzaju(int Rodzaj);
    static bool TrybDebug;

    // A value that is neither null nor empty.
    virtual bool Sprawdz(const QVariant& Wartosc) const;
    virtual QString Opis() const { return QString(); }

    TTypOgraniczeniaKSEF Rodzaj() const { return rodzaj_; }
    // "code=description" entries; nullptr when the constraint has none.
    TCustomWoxStrings* Lista() const { return lista_; }
    bool WlasnaLista() const { return wlasna_; }

protected:
    // Whether the text is the code of an entry (the text before the first "=", or the whole
    // entry without one), compared as the list compares.
    bool jestKodem(const QString& Tekst) const;

private:
    bool wlasna_ = false;
    TCustomWoxStrings* lista_ = nullptr;
    TTypOgraniczeniaKSEF rodzaj_ = 0;
};

class TwoxKsefIntegerConstraint : public TwoxKsefConstraint {
public:
    TwoxKsefIntegerConstraint(TTypOgraniczeniaKSEF Rodzaj, qint32 Min, qint32 Max);
    TwoxKsefIntegerConstraint(TTypOgraniczeniaKSEF Rodzaj, qint32 Min, qint32 Max, const QStringList& Teksty);
    TwoxKsefIntegerConstraint(TTypOgraniczeniaKSEF Rodzaj, qint32 Min, qint32 Max, TCustomWoxStrings* Wspolna);
    bool Sprawdz(const QVariant& Wartosc) const override;
    qint32 Min() const { return min_; }
    qint32 Max() const { return max_; }

private:
    qint32 min_ = 0;
    qint32 max_ = 0;
};

class TwoxKsefStringConstraint : public TwoxKsefConstraint {
public:
    TwoxKsefStringConstraint(TTypOgraniczeniaKSEF Rodzaj, TCustomWoxStrings* Wspolna);
    TwoxKsefStringConstraint(TTypOgraniczeniaKSEF Rodzaj, const QStringList& Teksty);
    bool Sprawdz(const QVariant& Wartosc) const override;
};

class TwoxKsefZnacznik1Constraint : public TwoxKsefConstraint {
public:
    TwoxKsefZnacznik1Constraint(TTypOgraniczeniaKSEF Rodzaj, const QString& Opis);
    bool Sprawdz(const QVariant& Wartosc) const override;
    QString Znaczenie() const { return opis_; }

private:
    QString opis_;
};

// The party of a received invoice as a new record owned by the caller: seller, buyer, one
// third party. Only reads the invoice.
std::unique_ptr<TDane> DaneZPodmiot1(const TXMLFaNode& Podmiot1);
std::unique_ptr<TDane> DaneZPodmiot2(const TXMLFaNode& Podmiot2);
std::unique_ptr<TDane> DaneZPodmiot3(const TXMLFaNode& Podmiot3);
