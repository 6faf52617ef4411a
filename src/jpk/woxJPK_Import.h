#pragma once
// What the two JPK importers share: reading an outside file through libxml2 (no network, no
// DTD, no entities) by the local names of its elements, so "tns:NIP" and "NIP" read alike
// whatever prefix the file's maker chose; amounts read strictly by the schemas' decimal types;
// the pick list the user ticks and the progress the user may stop.
#include "core/woxTypes.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class TWoxStrings;
class TXmlDocument;
class TXmlNode;

struct TJPKImportHooks {
    // The pick dialog: on true the list keeps only the ticked lines (with their objects).
    std::function<bool(const QString& tytul, const QString& zacheta, TWoxStrings& linie)> Wybierz;
    // The progress window: shows the step; false once the user has asked to stop.
    std::function<bool(int pozycja, int razem, const QString& tekst)> Postep;
    // Closes the progress window.
    std::function<void()> KoniecPostepu;
};
extern TJPKImportHooks JPKImportHooks;

// The import's settings of the identity.
struct TUstawieniaImportuJPK {
    // A seller whose invoices count VAT per line (digits only); empty: none.
    QString NIPzVATdlaPozycji;
};
extern TUstawieniaImportuJPK UstawieniaImportuJPK;

// The element name without its namespace prefix.
QString NazwaLokalnaJPK(const TXmlNode* n);
// The last child of that local name; nullptr when none.
TXmlNode* DzieckoJPK(const TXmlNode* n, const QString& nazwa);
// The element at the path of local names below n ("Naglowek/KodFormularza"); nullptr when none.
TXmlNode* WezelJPK(const TXmlNode* n, const QString& sciezka);
// The text at the path; empty when missing.
QString TekstJPK(const TXmlNode* n, const QString& sciezka);
// Every element of that local name below n, in document order.
QList<TXmlNode*> WszystkieJPK(TXmlNode* n, const QString& nazwa);
// "123.45" as money; 0 when missing or unreadable.
Currency KwotaZJPK(const QString& tekst);
// "2025-10-15" as a date; 0 when missing or unreadable.
TDateTime DataZJPK(const QString& tekst);

// A decimal type of the schemas: its digits in all and after the point (totalDigits,
// fractionDigits).
struct TTypKwotyJPK {
    int cyfr;
    int poPrzecinku;
};
constexpr TTypKwotyJPK TypKwotowyJPK{18, 2};   // TKwotowy: amounts
constexpr TTypKwotyJPK TypIlosciJPK{22, 6};    // TIlosciJPK: quantities

// The text as a decimal of the type: an optional sign, digits with an optional decimal point,
// blanks around it; leading zeros and trailing zeros after the point are not counted, as the
// schemas count them. The program keeps 14 digits before the point and 4 after it. False with
// the Polish reason when the type or the program does not allow the text.
bool CzytajKwoteJPK(const QString& tekst, TTypKwotyJPK typ, Currency& kwota, QString& powod);

// A file refused for what it holds; the message names the place and the field.
class EPlikJPKOdrzucony : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EPlikJPKOdrzucony"); }
};

// The children of one record by local name (the last of each name), so that its many fields
// are found without walking the record again for each.
class TPolaJPK {
public:
    explicit TPolaJPK(const TXmlNode* e);
    const TXmlNode* Wezel(const QString& nazwa) const { return dzieci_.value(nazwa); }
    // The text, trimmed; empty when the child is missing.
    QString Tekst(const QString& nazwa) const;
    // The amount; 0 when the child is missing. An empty child or a text its type does not allow
    // throws EPlikJPKOdrzucony naming miejsce ("Wiersz sprzedaży nr 3") and the field.
    Currency Kwota(const QString& nazwa, const QString& miejsce, TTypKwotyJPK typ = TypKwotowyJPK) const;

private:
    QHash<QString, const TXmlNode*> dzieci_;
};

// The amount at the path below n (see TPolaJPK::Kwota).
Currency KwotaWezlaJPK(const TXmlNode* n, const QString& sciezka, const QString& miejsce, TTypKwotyJPK typ = TypKwotowyJPK);
// The count at the path below n: a whole number of at most 14 digits; a missing, empty or other
// text throws EPlikJPKOdrzucony naming the field.
int LiczbaWezlaJPK(const TXmlNode* n, const QString& sciezka);
// Throws EPlikJPKOdrzucony with both figures when the count declared in the file differs from
// the records read.
void SprawdzLiczbeJPK(const QString& opis, const QString& pole, int zadeklarowana, int odczytana);
void SprawdzSumeJPK(const QString& opis, const QString& pole, Currency zadeklarowana, Currency odczytana);

// Loads an outside JPK file; a file that cannot be read, or one with a document type
// declaration (where entities live, which JPK files never hold) stops with a Polish error whose
// first line is bladOdczytu.
void WczytajPlikJPK(TXmlDocument& doc, const QString& FileName, const QString& bladOdczytu);

// The progress of an import through the hook, at most every few tens of milliseconds; the
// window goes with Zamknij or with the object.
class TPostepImportuJPK {
public:
    TPostepImportuJPK() = default;
    ~TPostepImportuJPK() { Zamknij(); }
    TPostepImportuJPK(const TPostepImportuJPK&) = delete;
    TPostepImportuJPK& operator=(const TPostepImportuJPK&) = delete;
    // A new stage: its text and its number of steps.
    void Etap(const QString& tekst, int razem);
    // False once the user has asked to stop.
    bool Krok(int pozycja);
    void Zamknij();

private:
    QString tekst_;
    int razem_ = 0;
    bool pokazany_ = false, przerwany_ = false;
    QElapsedTimer zegar_;
};
