#pragma once
// The FA(3) e-invoice as a tree of typed XML nodes over libxml2.
//
// One descriptor per node class (its properties in schema order, each with its value kind)
// drives every read and write; there is no code per element. A node handle reads or writes the
// document at the moment it is called and keeps nothing of its own.
//
// Reading never changes a document: a missing element reads as empty (text), 0 (numbers) or a
// node that does not exist yet. Elements are created by writing, each placed among its
// siblings in the order in which it was first reached, so a writer that reaches children in
// schema order gets schema order, and a received invoice that is only read saves back
// byte for byte (its KSeF hash stays valid).
//
// Outside texts (received invoices, pasted XML) are parsed with no DTD loading, no entity
// expansion and no network.
#include "core/woxTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The FA(3) target namespace (structure FA(3), schema version 1-0E).
inline constexpr const char* FA3Namespace = "http://crd.gov.pl/wzor/2025/06/25/13775/";

// Value kinds of the binding's properties.
enum class TFaRodzaj : quint8 {
    Tekst,        // the element's text unchanged
    Calkowita,    // 32-bit signed; 0 when empty or no whole number
    Flaga,        // 8-bit signed; a whole number outside -128..127 is a range error
    Dziesietna2,  // money type, written with 2 decimals (whole values without)
    Dziesietna4,  // money type, written with 4 decimals (whole values without)
    Wezel,        // a single child of complex type
    Lista,        // a repeated child of complex type
    ListaTekstow, // a repeated child of plain text
    Atrybut,      // an attribute without namespace
};

struct TFaKlasa;

struct TFaWlasciwosc {
    QString Nazwa;                    // the element's or attribute's name
    TFaRodzaj Rodzaj = TFaRodzaj::Tekst;
    const TFaKlasa* Klasa = nullptr;  // node and list kinds: the class of the child or item
};

// One node class of the binding.
struct TFaKlasa {
    QString Nazwa;                        // TXML… class name
    const TFaKlasa* Przodek = nullptr;    // the class it derives from (adds its properties first)
    std::vector<TFaWlasciwosc> Wlasciwosci;  // own properties, schema order
    bool Kolekcja = false;                // the element is itself a list of its Wlasciwosci[0] items

    // Own and inherited properties; nullptr when there is none of that name.
    const TFaWlasciwosc* Wlasciwosc(const QString& Nazwa) const;
    bool DziedziczyPo(const QString& NazwaKlasy) const;
};

// The descriptor of a class by its name; nullptr when unknown.
const TFaKlasa* FaKlasa(const QString& Nazwa);
// Every class of the binding (node classes only; the list classes are named after their items).
QStringList FaKlasy();

namespace ksef_detail {
struct Dokument;
struct Oczekujacy;
}

class TXMLFaList;

// A node of a bound document: an element, or one that reading reached but that does not exist
// yet (created, with its missing ancestors, by the first write below it).
class TXMLFaNode {
public:
    TXMLFaNode() = default;

    bool Przypisany() const { return klasa_ != nullptr; }
    const TFaKlasa& Klasa() const;
    QString ClassName() const;
    // True when the element is in the document (reading alone never makes it so).
    bool Istnieje() const;
    QString LocalName() const;
    QString Prefix() const;
    QString NamespaceURI() const;

    // Simple children. Text reads the raw text of any simple kind; writing text is for text
    // properties only (numbers have their fixed machine form).
    QString Text(const QString& Nazwa) const;
    void SetText(const QString& Nazwa, const QString& Wartosc);
    qint32 Integer(const QString& Nazwa) const;
    void SetInteger(const QString& Nazwa, qint32 Wartosc);
    qint8 Flag(const QString& Nazwa) const;
    void SetFlag(const QString& Nazwa, qint8 Wartosc);
    Currency Decimal(const QString& Nazwa) const;
    void SetDecimal(const QString& Nazwa, Currency Wartosc);
    QString Attribute(const QString& Nazwa) const;
    void SetAttribute(const QString& Nazwa, const QString& Wartosc);

    // The node's own text (elements of simple content: KodFormularza, NKom).
    QString OwnText() const;
    void SetOwnText(const QString& Wartosc);

    TXMLFaNode Node(const QString& Nazwa) const;
    TXMLFaList List(const QString& Nazwa) const;
    // A collection element (Zalacznik, Tekst, TNaglowek, Wiersz, Suma) as the list of its items.
    TXMLFaList AsList() const;

    // Same element (or the same not-yet-created one).
    bool operator==(const TXMLFaNode& other) const;

    // A copy of an existing element of any bound document (its text, attributes and children)
    // as a child of this node under its own name, placed in schema order after the children
    // of that name already here. The element must be a property of this node's class.
    TXMLFaNode Kopiuj(const TXMLFaNode& Zrodlo);
    // The existing child element of a property of any kind (the Indeks-th of a repeated one);
    // unassigned when there is none.
    TXMLFaNode Element(const QString& Nazwa, int Indeks = 0) const;
    // The number of child elements of the property.
    int Ile(const QString& Nazwa) const;

protected:
    friend class TXMLFaList;
    friend struct ksef_detail::Dokument;
    TXMLFaNode(std::shared_ptr<ksef_detail::Dokument> doc, void* element, ksef_detail::Oczekujacy* pending,
               const TFaKlasa* klasa);
    void* element() const;       // xmlNodePtr or nullptr
    void* materialize() const;   // creates the element and its missing ancestors
    const TFaWlasciwosc& property(const QString& name, std::initializer_list<TFaRodzaj> kinds) const;
    void* findChild(const QString& name) const;
    QString readSimple(const QString& name, std::initializer_list<TFaRodzaj> kinds) const;
    void writeSimple(const QString& name, std::initializer_list<TFaRodzaj> kinds, const QString& text);
    TXMLFaNode reach(const QString& name, const TFaKlasa* klasa) const;

    std::shared_ptr<ksef_detail::Dokument> doc_;
    void* node_ = nullptr;
    ksef_detail::Oczekujacy* pending_ = nullptr;
    const TFaKlasa* klasa_ = nullptr;
};

// A repeated child: the children of the owner element with the item tag, in document order.
// Text lists give and take the items' texts; node lists give item nodes.
class TXMLFaList {
public:
    QString ClassName() const;
    QString ItemTag() const { return tag_; }
    bool Tekstowa() const { return item_ == nullptr; }

    int Count() const;
    TXMLFaNode Add();
    TXMLFaNode Insert(int Index);
    TXMLFaNode Items(int Index) const;
    // Text lists.
    TXMLFaNode Add(const QString& Text);
    TXMLFaNode Insert(int Index, const QString& Text);
    QString Texts(int Index) const;

    void Delete(int Index);
    // The former index of the item; -1 when it was not an item of this list.
    int Remove(const TXMLFaNode& Item);
    void Clear();

private:
    friend class TXMLFaNode;
    TXMLFaList(TXMLFaNode owner, QString tag, const TFaKlasa* item)
        : owner_(std::move(owner)), tag_(std::move(tag)), tagUtf8_(tag_.toUtf8()), item_(item)
    {
    }
    // The document's kept items of this list; valid until the owner's children change.
    const std::vector<void*>& items() const;
    TXMLFaNode makeItem(void* e) const;
    TXMLFaNode insertAt(int index);

    TXMLFaNode owner_;
    QString tag_;
    QByteArray tagUtf8_;
    const TFaKlasa* item_;
};

// The document element Faktura; holding it keeps the document alive.
class TXMLFaktura : public TXMLFaNode {
public:
    TXMLFaktura() = default;

    TXMLFaNode Naglowek() const { return Node(QStringLiteral("Naglowek")); }
    TXMLFaNode Podmiot1() const { return Node(QStringLiteral("Podmiot1")); }
    TXMLFaNode Podmiot2() const { return Node(QStringLiteral("Podmiot2")); }
    TXMLFaList Podmiot3() const;
    TXMLFaNode PodmiotUpowazniony() const { return Node(QStringLiteral("PodmiotUpowazniony")); }
    TXMLFaNode Fa() const { return Node(QStringLiteral("Fa")); }
    TXMLFaNode Stopka() const { return Node(QStringLiteral("Stopka")); }
    TXMLFaNode Zalacznik() const { return Node(QStringLiteral("Zalacznik")); }

    // The whole document as written (declaration included), in the document's encoding.
    QByteArray Xml() const;
    // The element Faktura and everything below it, UTF-8, without the declaration.
    QByteArray XmlElementu() const;
    // Written whole through a temporary file; raises with a Polish message on failure.
    void SaveToFile(const QString& FileName) const;
    // The element Faktura as libxml2 holds it (xmlNodePtr), so that the schema check reads the
    // tree the writer built instead of a copy parsed from its text.
    void* Wezel() const { return element(); }

private:
    friend struct ksef_detail::Dokument;
    explicit TXMLFaktura(const TXMLFaNode& node) : TXMLFaNode(node) {}
};

// An empty document: declaration version 1.0, element Faktura with the FA(3) namespace as
// its default namespace.
TXMLFaktura NewFaktura();
// Raise Exception (Polish message) for a file that cannot be read, text that is not well-formed
// XML, or a document element that is not Faktura in the FA(3) namespace.
TXMLFaktura LoadFaktura(const QString& FileName);
TXMLFaktura LoadFakturaXML(const QString& XML);
// Bytes as read from a file or a peer: the encoding comes from the bytes themselves.
TXMLFaktura LoadFakturaXML(const QByteArray& XML);

// The number forms of the binding.
QString FaLiczbaTekst(TFaRodzaj Rodzaj, Currency Wartosc);
qint32 FaCalkowita(const QString& Tekst);
