#pragma once
// A captured exchange of the taxpayer web application: the address, request and answer of
// one catalogued endpoint taken apart into query parameters and flattened JSON lines, with
// the numbers, description and context its class reads from them. The endpoint's type picks
// the class; the invoice exchange adds its own class for the metadata answer.
#include "core/woxObject.h"
#include "core/woxTypes.h"
#include "ksef/client/ksefApiTypes.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TDaneKSEF;
// The maker of an exchange of one class (the class reference of the captured exchanges).
using TDaneKSEFDrv = std::function<std::unique_ptr<TDaneKSEF>(const QString& URI, const QString& Zapytanie,
                                                              const QString& Odpowiedz)>;

// A found flag with the list found (none when not found).
struct TNumeryKSEF {
    bool Jest = false;
    std::unique_ptr<QStringList> Lista;
};

class TDaneKSEF : public TwoxSimpleObject {
    WOX_CLASS(TDaneKSEF, TwoxSimpleObject)
public:
    TDaneKSEF() = default;
    // Stores the three texts and takes them apart; call Przetworz after construction (Utworz does).
    TDaneKSEF(const QString& URI, const QString& Zapytanie, const QString& Odpowiedz);
    ~TDaneKSEF() override;

    // The class of an endpoint type; empty for a type without one.
    static TDaneKSEFDrv KlasaDlaApi(int Typ);
    // Puts a class in place for a type (the invoice exchange's metadata answer).
    static void ZarejestrujKlase(int Typ, TDaneKSEFDrv Klasa);
    // An exchange of the type's class, processed; none when the type has no class.
    static std::unique_ptr<TDaneKSEF> Utworz(int Typ, const QString& URI, const QString& Zapytanie, const QString& Odpowiedz);
    template <class T>
    static TDaneKSEFDrv Klasa()
    {
        return [](const QString& u, const QString& z, const QString& o) -> std::unique_ptr<TDaneKSEF> {
            auto d = std::make_unique<T>(u, z, o);
            d->Przetworz();
            return d;
        };
    }

    QString Odpowiedz;
    QString Zapytanie;
    QString URI;
    bool Ostrzezenie = false;
    std::optional<QStringList> Parametry;
    std::optional<QStringList> DaneZapytania;
    std::optional<QStringList> DaneOdpowiedzi;

    virtual void Przetworz() {}
    virtual void Opis(QString& Tekst) const { Tekst.clear(); }
    virtual TNumeryKSEF NumeryFaktur() const { return {}; }
    virtual TNumeryKSEF NumeryKSEF() const { return {}; }
    virtual TNumeryKSEF NumeryNIP() const { return {}; }
    virtual TNumeryKSEF NumeryPESEL() const { return {}; }
    virtual void Kontekst(QString& Tekst) const { Tekst.clear(); }
    // Net, VAT and gross summed over the exchange's invoices; false for an exchange without.
    virtual bool Sumy(Currency& Netto, Currency& Vat, Currency& Brutto) const
    {
        (void)Netto, (void)Vat, (void)Brutto;
        return false;
    }

    QString OpisTekst() const;
    QString KontekstTekst() const;
    int IleNumerowFaktur() const;
    int IleNumerowKSEF() const;
    int IleNumerowNIP() const;
    int IleNumerowPESEL() const;
    QString TekstNumerowKSEF() const;
    QString TekstNumerowNIP() const;
    QString TekstNumerowPESEL() const;
    QString TekstParametrow() const;
    QString TekstZapytania() const;
    QString TekstOdpowiedzi() const;

    // A JSON text (trimmed: "{...}" or "[...]") as path=value lines; none for other text or
    // JSON that does not parse.
    static std::optional<QStringList> Splaszcz(const QString& Tekst);
    // The value of a path in flattened lines; empty when missing.
    static QString Wartosc(const std::optional<QStringList>& Linie, const QString& Sciezka);
};
