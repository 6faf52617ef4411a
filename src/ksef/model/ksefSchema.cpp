/*
 * Binds the libxml2 tree of an FA(3) invoice to a table of classes, so that elements are read and
 * written by property name and checked against the kind the table gives them. Node handles share
 * one Dokument, which owns the tree, the entries of elements reached but not yet written, the kept
 * item lists and the elements taken out. Asking for an absent child node only records a waiting
 * entry; the first write below it creates the missing parents, placed in the order they were
 * reached. Loading checks the limits, parses without network access and binds the root element.
 * Code that adds or removes child elements must drop the owner's kept lists and mark the document
 * as changed, or reads and the written XML would show the old state.
 */
#include "ksef/model/ksefSchema.h"

#include "core/WoxFiles.h"
#include "core/woxBledyXML.h"
#include "core/woxLiczby.h"
#include "ksef/model/ksefGraniceFA3.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

// ---- The descriptors ----

namespace {

using K = TFaRodzaj;

// One property row of the table. cls names another row of the table and is given for single nodes
// and for lists of nodes; simple values, attributes and lists of plain texts leave it null.
struct FaPropDef {
    const char* name;
    TFaRodzaj kind;
    const char* cls = nullptr;
};

// One class row of the table. base names the class whose properties are inherited. An
// initializer_list does not own its items; they stay valid here because the table itself is a
// static object.
struct FaClassDef {
    const char* name;
    const char* base;
    bool collection;
    std::initializer_list<FaPropDef> props;
};

// Short kind names for the table only.
namespace fa_table {
constexpr K T = K::Tekst, I = K::Calkowita, F = K::Flaga, D2 = K::Dziesietna2, D4 = K::Dziesietna4, N = K::Wezel,
            L = K::Lista, LT = K::ListaTekstow, A = K::Atrybut;

// Every complex type of FA(3) 1-0E, children in schema order. A collection class's first
// property names its item tag.
const FaClassDef faClassDefs[] = {
    {"TXMLFaktura", nullptr, false,
     {{"Naglowek", N, "TXMLTNaglowek"}, {"Podmiot1", N, "TXMLFaktura_Podmiot1"}, {"Podmiot2", N, "TXMLFaktura_Podmiot2"},
      {"Podmiot3", L, "TXMLFaktura_Podmiot3"}, {"PodmiotUpowazniony", N, "TXMLFaktura_PodmiotUpowazniony"},
      {"Fa", N, "TXMLFaktura_Fa"}, {"Stopka", N, "TXMLFaktura_Stopka"}, {"Zalacznik", N, "TXMLFaktura_Zalacznik"}}},
    // Header and parties.
    {"TXMLTNaglowek", nullptr, false,
     {{"KodFormularza", N, "TXMLTNaglowek_KodFormularza"}, {"WariantFormularza", F}, {"DataWytworzeniaFa", T}, {"SystemInfo", T}}},
    {"TXMLTNaglowek_KodFormularza", nullptr, false, {{"kodSystemowy", A}, {"wersjaSchemy", A}}},
    {"TXMLFaktura_Podmiot1", nullptr, false,
     {{"PrefiksPodatnika", T}, {"NrEORI", T}, {"DaneIdentyfikacyjne", N, "TXMLTPodmiot1"}, {"Adres", N, "TXMLTAdres"},
      {"AdresKoresp", N, "TXMLFaktura_Podmiot1_AdresKoresp"}, {"DaneKontaktowe", L, "TXMLFaktura_Podmiot1_DaneKontaktowe"},
      {"StatusInfoPodatnika", I}}},
    {"TXMLFaktura_Podmiot1_AdresKoresp", "TXMLTAdres", false, {}},
    {"TXMLFaktura_Podmiot1_DaneKontaktowe", nullptr, false, {{"Email", T}, {"Telefon", T}}},
    {"TXMLFaktura_Podmiot2", nullptr, false,
     {{"NrEORI", T}, {"DaneIdentyfikacyjne", N, "TXMLTPodmiot2"}, {"Adres", N, "TXMLTAdres"}, {"AdresKoresp", N, "TXMLTAdres"},
      {"DaneKontaktowe", L, "TXMLFaktura_Podmiot2_DaneKontaktowe"}, {"NrKlienta", T}, {"IDNabywcy", T}, {"JST", I}, {"GV", I}}},
    {"TXMLFaktura_Podmiot2_DaneKontaktowe", nullptr, false, {{"Email", T}, {"Telefon", T}}},
    {"TXMLFaktura_Podmiot3", nullptr, false,
     {{"IDNabywcy", T}, {"NrEORI", T}, {"DaneIdentyfikacyjne", N, "TXMLTPodmiot3"}, {"Adres", N, "TXMLTAdres"},
      {"AdresKoresp", N, "TXMLTAdres"}, {"DaneKontaktowe", L, "TXMLFaktura_Podmiot3_DaneKontaktowe"}, {"Rola", I},
      {"RolaInna", F}, {"OpisRoli", T}, {"Udzial", D4}, {"NrKlienta", T}}},
    {"TXMLFaktura_Podmiot3_DaneKontaktowe", nullptr, false, {{"Email", T}, {"Telefon", T}}},
    {"TXMLFaktura_PodmiotUpowazniony", nullptr, false,
     {{"NrEORI", T}, {"DaneIdentyfikacyjne", N, "TXMLTPodmiot1"}, {"Adres", N, "TXMLTAdres"}, {"AdresKoresp", N, "TXMLTAdres"},
      {"DaneKontaktowe", L, "TXMLFaktura_PodmiotUpowazniony_DaneKontaktowe"}, {"RolaPU", I}}},
    {"TXMLFaktura_PodmiotUpowazniony_DaneKontaktowe", nullptr, false, {{"EmailPU", T}, {"TelefonPU", T}}},
    {"TXMLTPodmiot1", nullptr, false, {{"NIP", T}, {"Nazwa", T}}},
    {"TXMLTPodmiot2", nullptr, false,
     {{"NIP", T}, {"KodUE", T}, {"NrVatUE", T}, {"KodKraju", T}, {"NrID", T}, {"BrakID", F}, {"Nazwa", T}}},
    {"TXMLTPodmiot3", nullptr, false,
     {{"NIP", T}, {"IDWew", T}, {"KodUE", T}, {"NrVatUE", T}, {"KodKraju", T}, {"NrID", T}, {"BrakID", F}, {"Nazwa", T}}},
    {"TXMLTAdres", nullptr, false, {{"KodKraju", T}, {"AdresL1", T}, {"AdresL2", T}, {"GLN", T}}},
    // The invoice section.
    {"TXMLFaktura_Fa", nullptr, false,
     {{"KodWaluty", T}, {"P_1", T}, {"P_1M", T}, {"P_2", T}, {"WZ", LT}, {"P_6", T}, {"OkresFa", N, "TXMLFaktura_Fa_OkresFa"},
      {"P_13_1", D2}, {"P_14_1", D2}, {"P_14_1W", D2}, {"P_13_2", D2}, {"P_14_2", D2}, {"P_14_2W", D2},
      {"P_13_3", D2}, {"P_14_3", D2}, {"P_14_3W", D2}, {"P_13_4", D2}, {"P_14_4", D2}, {"P_14_4W", D2},
      {"P_13_5", D2}, {"P_14_5", D2}, {"P_13_6_1", D2}, {"P_13_6_2", D2}, {"P_13_6_3", D2}, {"P_13_7", D2},
      {"P_13_8", D2}, {"P_13_9", D2}, {"P_13_10", D2}, {"P_13_11", D2}, {"P_15", D2}, {"KursWalutyZ", D4},
      {"Adnotacje", N, "TXMLFaktura_Fa_Adnotacje"}, {"RodzajFaktury", T}, {"PrzyczynaKorekty", T}, {"TypKorekty", I},
      {"DaneFaKorygowanej", L, "TXMLFaktura_Fa_DaneFaKorygowanej"}, {"OkresFaKorygowanej", T}, {"NrFaKorygowany", T},
      {"Podmiot1K", N, "TXMLFaktura_Fa_Podmiot1K"}, {"Podmiot2K", L, "TXMLFaktura_Fa_Podmiot2K"}, {"P_15ZK", D2},
      {"KursWalutyZK", D4}, {"ZaliczkaCzesciowa", L, "TXMLFaktura_Fa_ZaliczkaCzesciowa"}, {"FP", F}, {"TP", F},
      {"DodatkowyOpis", L, "TXMLTKluczWartosc"}, {"FakturaZaliczkowa", L, "TXMLFaktura_Fa_FakturaZaliczkowa"},
      {"ZwrotAkcyzy", F}, {"FaWiersz", L, "TXMLFaktura_Fa_FaWiersz"}, {"Rozliczenie", N, "TXMLFaktura_Fa_Rozliczenie"},
      {"Platnosc", N, "TXMLFaktura_Fa_Platnosc"}, {"WarunkiTransakcji", N, "TXMLFaktura_Fa_WarunkiTransakcji"},
      {"Zamowienie", N, "TXMLFaktura_Fa_Zamowienie"}}},
    {"TXMLFaktura_Fa_OkresFa", nullptr, false, {{"P_6_Od", T}, {"P_6_Do", T}}},
    {"TXMLFaktura_Fa_Adnotacje", nullptr, false,
     {{"P_16", F}, {"P_17", F}, {"P_18", F}, {"P_18A", F}, {"Zwolnienie", N, "TXMLFaktura_Fa_Adnotacje_Zwolnienie"},
      {"NoweSrodkiTransportu", N, "TXMLFaktura_Fa_Adnotacje_NoweSrodkiTransportu"}, {"P_23", F},
      {"PMarzy", N, "TXMLFaktura_Fa_Adnotacje_PMarzy"}}},
    {"TXMLFaktura_Fa_Adnotacje_Zwolnienie", nullptr, false,
     {{"P_19", F}, {"P_19A", T}, {"P_19B", T}, {"P_19C", T}, {"P_19N", F}}},
    {"TXMLFaktura_Fa_Adnotacje_NoweSrodkiTransportu", nullptr, false,
     {{"P_22", F}, {"P_42_5", F},
      {"NowySrodekTransportu", L, "TXMLFaktura_Fa_Adnotacje_NoweSrodkiTransportu_NowySrodekTransportu"}, {"P_22N", F}}},
    {"TXMLFaktura_Fa_Adnotacje_NoweSrodkiTransportu_NowySrodekTransportu", nullptr, false,
     {{"P_22A", T}, {"P_NrWierszaNST", T}, {"P_22BMK", T}, {"P_22BMD", T}, {"P_22BK", T}, {"P_22BNR", T}, {"P_22BRP", T},
      {"P_22B", T}, {"P_22B1", T}, {"P_22B2", T}, {"P_22B3", T}, {"P_22B4", T}, {"P_22BT", T}, {"P_22C", T},
      {"P_22C1", T}, {"P_22D", T}, {"P_22D1", T}}},
    {"TXMLFaktura_Fa_Adnotacje_PMarzy", nullptr, false,
     {{"P_PMarzy", F}, {"P_PMarzy_2", F}, {"P_PMarzy_3_1", F}, {"P_PMarzy_3_2", F}, {"P_PMarzy_3_3", F}, {"P_PMarzyN", F}}},
    {"TXMLFaktura_Fa_DaneFaKorygowanej", nullptr, false,
     {{"DataWystFaKorygowanej", T}, {"NrFaKorygowanej", T}, {"NrKSeF", F}, {"NrKSeFFaKorygowanej", T}, {"NrKSeFN", F}}},
    {"TXMLFaktura_Fa_Podmiot1K", nullptr, false,
     {{"PrefiksPodatnika", T}, {"DaneIdentyfikacyjne", N, "TXMLTPodmiot1"}, {"Adres", N, "TXMLTAdres"}}},
    {"TXMLFaktura_Fa_Podmiot2K", nullptr, false,
     {{"DaneIdentyfikacyjne", N, "TXMLTPodmiot2"}, {"Adres", N, "TXMLTAdres"}, {"IDNabywcy", T}}},
    {"TXMLFaktura_Fa_ZaliczkaCzesciowa", nullptr, false, {{"P_6Z", T}, {"P_15Z", D2}, {"KursWalutyZW", D4}}},
    {"TXMLTKluczWartosc", nullptr, false, {{"NrWiersza", T}, {"Klucz", T}, {"Wartosc", T}}},
    {"TXMLFaktura_Fa_FakturaZaliczkowa", nullptr, false,
     {{"NrKSeFZN", F}, {"NrFaZaliczkowej", T}, {"NrKSeFFaZaliczkowej", T}}},
    // Lines and settlement.
    {"TXMLFaktura_Fa_FaWiersz", nullptr, false,
     {{"NrWierszaFa", T}, {"UU_ID", T}, {"P_6A", T}, {"P_7", T}, {"Indeks", T}, {"GTIN", T}, {"PKWiU", T}, {"CN", T},
      {"PKOB", T}, {"P_8A", T}, {"P_8B", D4}, {"P_9A", D4}, {"P_9B", D4}, {"P_10", D2}, {"P_11", D2}, {"P_11A", D2},
      {"P_11Vat", D2}, {"P_12", T}, {"P_12_XII", D2}, {"P_12_Zal_15", F}, {"KwotaAkcyzy", D2}, {"GTU", T},
      {"Procedura", T}, {"KursWaluty", D4}, {"StanPrzed", F}}},
    {"TXMLFaktura_Fa_Rozliczenie", nullptr, false,
     {{"Obciazenia", L, "TXMLFaktura_Fa_Rozliczenie_Obciazenia"}, {"SumaObciazen", D2},
      {"Odliczenia", L, "TXMLFaktura_Fa_Rozliczenie_Odliczenia"}, {"SumaOdliczen", D2}, {"DoZaplaty", D2},
      {"DoRozliczenia", D2}}},
    {"TXMLFaktura_Fa_Rozliczenie_Obciazenia", nullptr, false, {{"Kwota", D2}, {"Powod", T}}},
    {"TXMLFaktura_Fa_Rozliczenie_Odliczenia", nullptr, false, {{"Kwota", D2}, {"Powod", T}}},
    // Payment.
    {"TXMLFaktura_Fa_Platnosc", nullptr, false,
     {{"Zaplacono", F}, {"DataZaplaty", T}, {"ZnacznikZaplatyCzesciowej", F},
      {"ZaplataCzesciowa", L, "TXMLFaktura_Fa_Platnosc_ZaplataCzesciowa"},
      {"TerminPlatnosci", L, "TXMLFaktura_Fa_Platnosc_TerminPlatnosci"}, {"FormaPlatnosci", I}, {"PlatnoscInna", F},
      {"OpisPlatnosci", T}, {"RachunekBankowy", L, "TXMLTRachunekBankowy"},
      {"RachunekBankowyFaktora", L, "TXMLTRachunekBankowy"}, {"Skonto", N, "TXMLFaktura_Fa_Platnosc_Skonto"},
      {"LinkDoPlatnosci", T}, {"IPKSeF", T}}},
    {"TXMLFaktura_Fa_Platnosc_ZaplataCzesciowa", nullptr, false,
     {{"KwotaZaplatyCzesciowej", D2}, {"DataZaplatyCzesciowej", T}, {"FormaPlatnosci", I}, {"PlatnoscInna", F},
      {"OpisPlatnosci", T}}},
    {"TXMLFaktura_Fa_Platnosc_TerminPlatnosci", nullptr, false,
     {{"Termin", T}, {"TerminOpis", N, "TXMLFaktura_Fa_Platnosc_TerminPlatnosci_TerminOpis"}}},
    {"TXMLFaktura_Fa_Platnosc_TerminPlatnosci_TerminOpis", nullptr, false,
     {{"Ilosc", I}, {"Jednostka", T}, {"ZdarzeniePoczatkowe", T}}},
    {"TXMLTRachunekBankowy", nullptr, false,
     {{"NrRB", T}, {"SWIFT", T}, {"RachunekWlasnyBanku", I}, {"NazwaBanku", T}, {"OpisRachunku", T}}},
    {"TXMLFaktura_Fa_Platnosc_Skonto", nullptr, false, {{"WarunkiSkonta", T}, {"WysokoscSkonta", T}}},
    // Transaction terms and order.
    {"TXMLFaktura_Fa_WarunkiTransakcji", nullptr, false,
     {{"Umowy", L, "TXMLFaktura_Fa_WarunkiTransakcji_Umowy"}, {"Zamowienia", L, "TXMLFaktura_Fa_WarunkiTransakcji_Zamowienia"},
      {"NrPartiiTowaru", LT}, {"WarunkiDostawy", T}, {"KursUmowny", D4}, {"WalutaUmowna", T},
      {"Transport", L, "TXMLFaktura_Fa_WarunkiTransakcji_Transport"}, {"PodmiotPosredniczacy", F}}},
    {"TXMLFaktura_Fa_WarunkiTransakcji_Umowy", nullptr, false, {{"DataUmowy", T}, {"NrUmowy", T}}},
    {"TXMLFaktura_Fa_WarunkiTransakcji_Zamowienia", nullptr, false, {{"DataZamowienia", T}, {"NrZamowienia", T}}},
    {"TXMLFaktura_Fa_WarunkiTransakcji_Transport", nullptr, false,
     {{"RodzajTransportu", I}, {"TransportInny", F}, {"OpisInnegoTransportu", T},
      {"Przewoznik", N, "TXMLFaktura_Fa_WarunkiTransakcji_Transport_Przewoznik"}, {"NrZleceniaTransportu", T},
      {"OpisLadunku", I}, {"LadunekInny", F}, {"OpisInnegoLadunku", T}, {"JednostkaOpakowania", T},
      {"DataGodzRozpTransportu", T}, {"DataGodzZakTransportu", T}, {"WysylkaZ", N, "TXMLTAdres"},
      {"WysylkaPrzez", L, "TXMLTAdres"}, {"WysylkaDo", N, "TXMLTAdres"}}},
    {"TXMLFaktura_Fa_WarunkiTransakcji_Transport_Przewoznik", nullptr, false,
     {{"DaneIdentyfikacyjne", N, "TXMLTPodmiot2"}, {"AdresPrzewoznika", N, "TXMLTAdres"}}},
    {"TXMLFaktura_Fa_Zamowienie", nullptr, false,
     {{"WartoscZamowienia", D2}, {"ZamowienieWiersz", L, "TXMLFaktura_Fa_Zamowienie_ZamowienieWiersz"}}},
    {"TXMLFaktura_Fa_Zamowienie_ZamowienieWiersz", nullptr, false,
     {{"NrWierszaZam", T}, {"UU_IDZ", T}, {"P_7Z", T}, {"IndeksZ", T}, {"GTINZ", T}, {"PKWiUZ", T}, {"CNZ", T},
      {"PKOBZ", T}, {"P_8AZ", T}, {"P_8BZ", D4}, {"P_9AZ", D4}, {"P_11NettoZ", D2}, {"P_11VatZ", D2}, {"P_12Z", T},
      {"P_12Z_XII", D2}, {"P_12Z_Zal_15", F}, {"GTUZ", T}, {"ProceduraZ", T}, {"KwotaAkcyzyZ", D2}, {"StanPrzedZ", F}}},
    // Footer and attachment.
    {"TXMLFaktura_Stopka", nullptr, false,
     {{"Informacje", L, "TXMLFaktura_Stopka_Informacje"}, {"Rejestry", L, "TXMLFaktura_Stopka_Rejestry"}}},
    {"TXMLFaktura_Stopka_Informacje", nullptr, false, {{"StopkaFaktury", T}}},
    {"TXMLFaktura_Stopka_Rejestry", nullptr, false, {{"PelnaNazwa", T}, {"KRS", T}, {"REGON", T}, {"BDO", T}}},
    {"TXMLFaktura_Zalacznik", nullptr, true, {{"BlokDanych", L, "TXMLFaktura_Zalacznik_BlokDanych"}}},
    {"TXMLFaktura_Zalacznik_BlokDanych", nullptr, false,
     {{"ZNaglowek", T}, {"MetaDane", L, "TXMLFaktura_Zalacznik_BlokDanych_MetaDane"},
      {"Tekst", N, "TXMLFaktura_Zalacznik_BlokDanych_Tekst"}, {"Tabela", L, "TXMLFaktura_Zalacznik_BlokDanych_Tabela"}}},
    {"TXMLFaktura_Zalacznik_BlokDanych_MetaDane", nullptr, false, {{"ZKlucz", T}, {"ZWartosc", T}}},
    {"TXMLFaktura_Zalacznik_BlokDanych_Tekst", nullptr, true, {{"Akapit", LT}}},
    {"TXMLFaktura_Zalacznik_BlokDanych_Tabela", nullptr, false,
     {{"TMetaDane", L, "TXMLFaktura_Zalacznik_BlokDanych_Tabela_TMetaDane"}, {"Opis", T},
      {"TNaglowek", N, "TXMLFaktura_Zalacznik_BlokDanych_Tabela_TNaglowek"},
      {"Wiersz", L, "TXMLFaktura_Zalacznik_BlokDanych_Tabela_Wiersz"},
      {"Suma", N, "TXMLFaktura_Zalacznik_BlokDanych_Tabela_Suma"}}},
    {"TXMLFaktura_Zalacznik_BlokDanych_Tabela_TMetaDane", nullptr, false, {{"TKlucz", T}, {"TWartosc", T}}},
    {"TXMLFaktura_Zalacznik_BlokDanych_Tabela_TNaglowek", nullptr, true,
     {{"Kol", L, "TXMLFaktura_Zalacznik_BlokDanych_Tabela_TNaglowek_Kol"}}},
    {"TXMLFaktura_Zalacznik_BlokDanych_Tabela_TNaglowek_Kol", nullptr, false,
     {{"Typ", A}, {"NKom", N, "TXMLFaktura_Zalacznik_BlokDanych_Tabela_TNaglowek_Kol_NKom"}}},
    {"TXMLFaktura_Zalacznik_BlokDanych_Tabela_TNaglowek_Kol_NKom", nullptr, false, {}},
    {"TXMLFaktura_Zalacznik_BlokDanych_Tabela_Wiersz", nullptr, true, {{"WKom", LT}}},
    {"TXMLFaktura_Zalacznik_BlokDanych_Tabela_Suma", nullptr, true, {{"SKom", LT}}},
};
} // namespace fa_table

// The classes point at each other and node handles keep raw pointers to them, so their addresses
// must not move. A std::map keeps its nodes in place when it grows and when it is moved. It sorts
// by name, so order keeps the sequence of the table separately.
struct FaRegistry {
    std::map<QString, TFaKlasa> classes;
    QStringList order;
};

// Built once from the table; a name that the table does not define stops the program at the
// first use, so a typo in the table cannot reach a user as a silent plain node.
const FaRegistry& faRegistry()
{
    static const FaRegistry reg = [] {
        FaRegistry r;
        // The first pass creates every class by name before anything is linked, because rows refer
        // to classes further down: TXMLFaktura comes first and already names TXMLTNaglowek.
        for (const FaClassDef& def : fa_table::faClassDefs) {
            TFaKlasa& k = r.classes[QString::fromLatin1(def.name)];
            k.Nazwa = QString::fromLatin1(def.name);
            k.Kolekcja = def.collection;
            r.order << k.Nazwa;
        }
        auto find = [&r](const char* name) -> const TFaKlasa* {
            auto it = r.classes.find(QString::fromLatin1(name));
            if (it == r.classes.end())
                throw Exception(QStringLiteral("Wiązanie FA(3): nieznana klasa %1.").arg(QString::fromLatin1(name)));
            return &it->second;
        };
        // The second pass turns base and property class names into pointers, which is possible now
        // that all classes exist. A throw here leaves the static uninitialised, so the next use
        // builds it again and fails the same way.
        for (const FaClassDef& def : fa_table::faClassDefs) {
            TFaKlasa& k = r.classes[QString::fromLatin1(def.name)];
            if (def.base)
                k.Przodek = find(def.base);
            for (const FaPropDef& p : def.props)
                k.Wlasciwosci.push_back({QString::fromLatin1(p.name), p.kind, p.cls ? find(p.cls) : nullptr});
        }
        return r;
    }();
    return reg;
}

// A null pointer from libxml2 gives an empty string, which is why callers can pass on a missing
// prefix or attribute without a test.
QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

xmlNodePtr asNode(void* p) { return static_cast<xmlNodePtr>(p); }

// The sequence number of first reach, kept in the element's application field; 0 for
// elements that came with the document.
quint64 reachOf(xmlNodePtr n) { return n->type == XML_ELEMENT_NODE ? quint64(reinterpret_cast<quintptr>(n->_private)) : 0; }
// The number is stored in the pointer value itself, so nothing is allocated or freed for it.
// libxml2 leaves this field to the application and sets it to null in a new node, which reads as
// 0.
void setReach(xmlNodePtr n, quint64 seq) { n->_private = reinterpret_cast<void*>(quintptr(seq)); }

// Compares the namespace addresses and not the prefixes or the xmlNs records, so elements with
// different prefixes bound to the same address match. A missing namespace counts as an empty one.
bool sameNamespace(xmlNodePtr a, xmlNodePtr b)
{
    const xmlChar* na = a->ns ? a->ns->href : nullptr;
    const xmlChar* nb = b->ns ? b->ns->href : nullptr;
    return xmlStrEqual(na ? na : BAD_CAST "", nb ? nb : BAD_CAST "");
}

// A child counts as the wanted one only in its owner's namespace; an element of the same local
// name from a foreign namespace is passed over. The type is tested first, since text and comment
// nodes stand among the children too.
bool isItem(xmlNodePtr owner, xmlNodePtr c, const QByteArray& tag)
{
    return c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, BAD_CAST tag.constData()) && sameNamespace(c, owner);
}

QString elementName(xmlNodePtr e) { return fromXml(e->name); }

// The text of an element holding at most one text node.
QString elementText(xmlNodePtr e)
{
    // An empty element gives an empty text. Child elements, a comment or a mix of texts raise an
    // error instead of yielding part of the content: text, comment and text again are three
    // children and are refused.
    xmlNodePtr c = e->children;
    if (!c)
        return QString();
    if (c->next || (c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE))
        throw Exception(QStringLiteral("Element %1 nie zawiera pojedynczego tekstu.").arg(elementName(e)));
    return fromXml(c->content);
}

// Replaces the content of an element holding at most one text node.
void setElementText(xmlNodePtr e, const QString& text)
{
    elementText(e);   // refuses an element with other content
    // The check above has run before the first child is freed, so an element that is refused keeps
    // its content.
    while (xmlNodePtr c = e->children) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
    // An empty text leaves the element in the tree without children; it is not removed.
    if (!text.isEmpty()) {
        // The text node takes the characters as they are. Escaping of & and < happens when the
        // tree is written out, so escaping them here would double it.
        const QByteArray utf8 = text.toUtf8();
        xmlAddChild(e, xmlNewDocTextLen(e->doc, BAD_CAST utf8.constData(), int(utf8.size())));
    }
}

// Reads as the run time reads a whole number: blanks and control characters around it are
// dropped; anything else than an optional sign and decimal digits, or a value outside 32 bits,
// gives 0.
qint64 faWholeNumber(const QString& text, bool& ok)
{
    // Trims code units up to 32, which covers blanks, tabs and line ends. For a blank, "12", a
    // blank and a line feed, b stops at 1 and e at 3, and "12" remains.
    int b = 0, e = int(text.size());
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    const QString s = text.mid(b, e - b);
    const qint64 v = s.toLongLong(&ok, 10);
    // The parse works in 64 bits, so the 32-bit range needs its own test: 2147483647 passes, while
    // 2147483648 parses but is turned into a failure and gives 0.
    if (ok && (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()))
        ok = false;
    // toLongLong also takes blanks inside and leading zeros; the blanks must fail.
    for (QChar c : s)
        if (!(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+')))
            ok = false;
    return ok ? v : 0;
}

int faParseOptions()
{
    // No XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_DTDATTR: a received invoice cannot make
    // the parser read a DTD, expand entities or reach a host.
    return XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
}

} // namespace

// Looks through the class's own properties first and then up the ancestors:
// TXMLFaktura_Podmiot1_AdresKoresp has none of its own and finds KodKraju in TXMLTAdres. Names
// must match exactly, case included. Null means that neither the class nor an ancestor has the
// property.
const TFaWlasciwosc* TFaKlasa::Wlasciwosc(const QString& name) const
{
    for (const TFaKlasa* k = this; k; k = k->Przodek)
        for (const TFaWlasciwosc& p : k->Wlasciwosci)
            if (p.Nazwa == name)
                return &p;
    return nullptr;
}

// A class counts as descending from itself.
bool TFaKlasa::DziedziczyPo(const QString& name) const
{
    for (const TFaKlasa* k = this; k; k = k->Przodek)
        if (k->Nazwa == name)
            return true;
    return false;
}

// Null for a name outside the table. The pointer stays valid for the run, since the registry is a
// static that is not changed after it is built.
const TFaKlasa* FaKlasa(const QString& name)
{
    const auto& reg = faRegistry();
    auto it = reg.classes.find(name);
    return it == reg.classes.end() ? nullptr : &it->second;
}

QStringList FaKlasy() { return faRegistry().order; }

// The two decimal kinds differ only in the digit count handed to CurrToDotText, 2 or 4. Whole
// numbers and flags are divided down from the scaled units; the other kinds have no number form
// and give an empty text.
QString FaLiczbaTekst(TFaRodzaj kind, Currency value)
{
    switch (kind) {
    case TFaRodzaj::Dziesietna2: return CurrToDotText(2, value);
    case TFaRodzaj::Dziesietna4: return CurrToDotText(4, value);
    case TFaRodzaj::Calkowita:
    case TFaRodzaj::Flaga: return QString::number(value.units() / Currency::Scale);
    default: return QString();
    }
}

// The success flag is dropped, so a missing element, an empty one, unreadable text and a number
// outside 32 bits all come back as 0. A caller that must tell them apart has to look at the text
// or at whether the element exists. The narrowing loses nothing, because the range was checked
// before.
qint32 FaCalkowita(const QString& text)
{
    bool ok = false;
    return qint32(faWholeNumber(text, ok));
}

// ---- The shared document ----

namespace ksef_detail {

// An element that reading reached but that is not in the document: where it will go.
struct Oczekujacy {
    const void* parentKey = nullptr;     // the parent element, or the parent's own entry
    // One of parentPending and parentNode is set: the first while the parent itself is still
    // waiting, the second once the parent is an element of the tree.
    Oczekujacy* parentPending = nullptr;
    xmlNodePtr parentNode = nullptr;
    QByteArray name;
    // Taken when the element is first reached, not when it is written, so that a late write still
    // lands in the order of reaching.
    quint64 seq = 0;
    // Handles keep a raw pointer to the entry and find the new element through this field, so an
    // entry stays allocated after writing, until the document goes.
    xmlNodePtr node = nullptr;           // set once written
};

// The state behind all handles of one invoice. Nodes hold it by shared_ptr, so the tree lives as
// long as any of them does, while the elements and entries they point at are raw pointers owned
// here.
struct Dokument {
    xmlDocPtr doc = nullptr;
    // Starts at 1 because 0 marks elements that came with the document.
    quint64 nextSeq = 1;
    // The bytes the document was read from. While nothing is written they are the document:
    // the parser's tree has lost the line ends and the layout of tags that a KSeF hash covers.
    QByteArray zrodlo;
    bool zmieniony = false;
    std::map<std::pair<const void*, QByteArray>, std::unique_ptr<Oczekujacy>> pending;
    // Elements taken out of the tree stay allocated until the document goes, so a node handle
    // kept by a caller never points at freed memory.
    std::vector<xmlNodePtr> removed;
    // The items of the lists read so far, by owner element and item tag: reading a list of
    // 10 000 rows item by item walked every child of the owner at each item. Whatever adds or
    // takes a child of an element drops what is kept of that element (zmienioneDzieci).
    std::map<std::pair<xmlNodePtr, QByteArray>, std::vector<void*>> listy;

    ~Dokument()
    {
        // The removed elements go before the document: xmlFreeNode looks into the node's document
        // for its string dictionary. They are no longer linked into the tree, so xmlFreeDoc does
        // not free them a second time.
        for (xmlNodePtr n : removed)
            xmlFreeNode(n);
        if (doc)
            xmlFreeDoc(doc);
    }

    void zmienioneDzieci(xmlNodePtr parent)
    {
        // The map is ordered by owner first and tag second, and the empty tag sorts before the
        // others, so the entries of one owner form a run that starts here. The lists of other
        // owners stay.
        for (auto it = listy.lower_bound({parent, QByteArray()}); it != listy.end() && it->first.first == parent;)
            it = listy.erase(it);
    }

    // The item elements of the owner with the tag, in document order, kept until the owner's
    // children change.
    const std::vector<void*>& elementyListy(xmlNodePtr owner, const QByteArray& tag)
    {
        // A tag without items is kept as an empty list, so asking again does not walk the children
        // again. The returned reference dies with the next change of the owner's children; code
        // that removes items in a loop must work on a copy.
        auto [it, nowa] = listy.try_emplace({owner, tag});
        if (nowa)
            for (xmlNodePtr c = owner->children; c; c = c->next)
                if (isItem(owner, c, tag))
                    it->second.push_back(c);
        return it->second;
    }

    void unlink(xmlNodePtr n)
    {
        zmieniony = true;
        // The lists are dropped while the parent is still known, because xmlUnlinkNode clears the
        // parent pointer.
        if (n->parent)
            zmienioneDzieci(n->parent);
        xmlUnlinkNode(n);
        removed.push_back(n);
    }

    Oczekujacy* reach(const void* parentKey, Oczekujacy* parentPending, xmlNodePtr parentNode, const QByteArray& name)
    {
        // The same parent and name lead to the same entry, so two handles to one absent child
        // write a single element. Later calls keep the first sequence number.
        auto& slot = pending[{parentKey, name}];
        if (!slot) {
            slot = std::make_unique<Oczekujacy>();
            slot->parentKey = parentKey;
            slot->parentPending = parentPending;
            slot->parentNode = parentNode;
            slot->name = name;
            slot->seq = nextSeq++;
        }
        return slot.get();
    }

    // Places a new element among the children of parent by the order of first reach: after
    // every sibling reached before it (and every sibling that came with the document).
    void place(xmlNodePtr parent, xmlNodePtr e, quint64 seq)
    {
        zmieniony = true;
        zmienioneDzieci(parent);
        setReach(e, seq);
        // Walks back from the end over elements reached later. With children reached as 3 and 5
        // and a new one numbered 4, it passes 5, stops at 3 and inserts between them. Elements
        // that came with the document have 0 and stop the walk, as does a node that is no element.
        // If everything there was reached later, the new element becomes the first child.
        xmlNodePtr after = parent->last;
        while (after && after->type == XML_ELEMENT_NODE && reachOf(after) > seq)
            after = after->prev;
        if (after)
            xmlAddNextSibling(after, e);
        else if (parent->children)
            xmlAddPrevSibling(parent->children, e);
        else
            xmlAddChild(parent, e);
    }

    // Turns a waiting entry into an element and does so once: a second call returns the element
    // already made.
    xmlNodePtr materialize(Oczekujacy* p)
    {
        if (p->node)
            return p->node;
        // Parents come first, by recursion up to the nearest one that exists, since an element can
        // be placed only under a parent in the tree.
        xmlNodePtr parent = p->parentPending ? materialize(p->parentPending) : p->parentNode;
        // The new element takes over its parent's namespace record, and with it the prefix.
        xmlNodePtr e = xmlNewDocNode(doc, parent->ns, BAD_CAST p->name.constData(), nullptr);
        place(parent, e, p->seq);
        p->node = e;
        // Entries reached below this one are now keyed by the element itself.
        // The map is ordered by parent first, so they stand together: a large invoice writes
        // thousands of elements, and a scan of the whole map for each made writing quadratic.
        std::vector<std::unique_ptr<Oczekujacy>> moved;
        // From now on reach looks for children under the element and no longer under this entry.
        // Entries left under the old key would not be found, and the same child could be entered
        // and written twice.
        for (auto it = pending.lower_bound({p, QByteArray()}); it != pending.end() && it->first.first == p;) {
            moved.push_back(std::move(it->second));
            it = pending.erase(it);
        }
        for (auto& child : moved) {
            child->parentKey = e;
            child->parentPending = nullptr;
            child->parentNode = e;
            const QByteArray name = child->name;
            pending[{e, name}] = std::move(child);
        }
        return e;
    }

    static TXMLFaktura bind(std::shared_ptr<Dokument> d)
    {
        // An empty document gets its root here, with the FA(3) namespace as the default one, so
        // elements created below it carry no prefix. A root that came with the document must match
        // both in name and in namespace, otherwise the binding throws and the shared pointer frees
        // the tree.
        xmlNodePtr root = xmlDocGetRootElement(d->doc);
        if (!root) {
            root = xmlNewDocNode(d->doc, nullptr, BAD_CAST "Faktura", nullptr);
            xmlDocSetRootElement(d->doc, root);
            xmlSetNs(root, xmlNewNs(root, BAD_CAST FA3Namespace, nullptr));
        }
        const QString ns = root->ns ? fromXml(root->ns->href) : QString();
        if (elementName(root) != QLatin1String("Faktura") || ns != QLatin1String(FA3Namespace))
            throw Exception(QStringLiteral("Dokument nie jest fakturą FA(3): element główny %1 w przestrzeni nazw „%2”.")
                                .arg(elementName(root), ns));
        return TXMLFaktura(TXMLFaNode(d, root, nullptr, FaKlasa(QStringLiteral("TXMLFaktura"))));
    }
};

} // namespace ksef_detail

using ksef_detail::Dokument;
using ksef_detail::Oczekujacy;

// ---- Nodes ----

TXMLFaNode::TXMLFaNode(std::shared_ptr<Dokument> doc, void* element, Oczekujacy* pending, const TFaKlasa* klasa)
    : doc_(std::move(doc)), node_(element), pending_(pending), klasa_(klasa)
{
}

// An unassigned handle, such as Element gives for a missing item, has no class. The named
// accessors check the class first, so using such a handle raises this error instead of following a
// null pointer.
const TFaKlasa& TXMLFaNode::Klasa() const
{
    if (!klasa_)
        throw Exception(QStringLiteral("Węzeł faktury FA(3) nie jest przypisany."));
    return *klasa_;
}

QString TXMLFaNode::ClassName() const { return Klasa().Nazwa; }

// A handle obtained before its element was written follows along by itself: the entry gets the
// element once any handle writes it.
void* TXMLFaNode::element() const
{
    if (node_)
        return node_;
    return pending_ ? pending_->node : nullptr;
}

bool TXMLFaNode::Istnieje() const { return element() != nullptr; }

// Changes the shared tree although the method is const; the handle's own members stay as they are,
// and later calls find the element through the entry.
void* TXMLFaNode::materialize() const
{
    if (!doc_)
        throw Exception(QStringLiteral("Węzeł faktury FA(3) nie jest przypisany."));
    return node_ ? node_ : doc_->materialize(pending_);
}

QString TXMLFaNode::LocalName() const
{
    if (xmlNodePtr e = asNode(element()))
        return elementName(e);
    return pending_ ? QString::fromUtf8(pending_->name) : QString();
}

QString TXMLFaNode::Prefix() const
{
    xmlNodePtr e = asNode(element());
    if (!e && pending_) {
        // Not written yet: it will take its parent's prefix.
        for (Oczekujacy* p = pending_; p; p = p->parentPending)
            if (!p->parentPending)
                e = p->parentNode;
    }
    return e && e->ns ? fromXml(e->ns->prefix) : QString();
}

// A node that is not written yet answers with the namespace of the root; an unassigned one gives
// an empty text.
QString TXMLFaNode::NamespaceURI() const
{
    xmlNodePtr root = doc_ ? xmlDocGetRootElement(doc_->doc) : nullptr;
    xmlNodePtr e = asNode(element());
    if (!e)
        e = root;
    return e && e->ns ? fromXml(e->ns->href) : QString();
}

// The gate in front of the named accessors: an unknown name, or a kind the accessor does not take,
// is an error even when the element is absent. Text reads every simple kind as it stands, while
// SetText takes text properties only, so P_15 can be read as text but must be written through
// SetDecimal.
const TFaWlasciwosc& TXMLFaNode::property(const QString& name, std::initializer_list<TFaRodzaj> kinds) const
{
    const TFaWlasciwosc* p = Klasa().Wlasciwosc(name);
    if (!p)
        throw Exception(QStringLiteral("Klasa %1 nie ma właściwości %2.").arg(klasa_->Nazwa, name));
    for (TFaRodzaj k : kinds)
        if (p->Rodzaj == k)
            return *p;
    throw Exception(QStringLiteral("Właściwość %1 klasy %2 jest innego rodzaju.").arg(name, klasa_->Nazwa));
}

// Gives the first child with the name; further ones of a repeating element are reached through
// List or Element.
void* TXMLFaNode::findChild(const QString& name) const
{
    xmlNodePtr e = asNode(element());
    if (!e)
        return nullptr;
    const QByteArray tag = name.toUtf8();
    for (xmlNodePtr c = e->children; c; c = c->next)
        if (isItem(e, c, tag))
            return c;
    return nullptr;
}

TXMLFaNode TXMLFaNode::reach(const QString& name, const TFaKlasa* klasa) const
{
    // An element that is present wins over a waiting entry. Otherwise the entry is keyed by this
    // node's element if it has one and by this node's own entry if not, which is the same choice
    // materialize relies on when it changes the keys. The tree is not touched, so walking down
    // absent nodes leaves the document unchanged.
    if (xmlNodePtr c = asNode(findChild(name)))
        return TXMLFaNode(doc_, c, nullptr, klasa);
    const QByteArray tag = name.toUtf8();
    xmlNodePtr e = asNode(element());
    Oczekujacy* p = e ? doc_->reach(e, nullptr, e, tag) : doc_->reach(pending_, pending_, nullptr, tag);
    return TXMLFaNode(doc_, nullptr, p, klasa);
}

// An absent element and an empty one both read as an empty text. Unlike Node, this records no
// waiting entry, so reading a value has no effect on where a later write puts its element.
QString TXMLFaNode::readSimple(const QString& name, std::initializer_list<TFaRodzaj> kinds) const
{
    property(name, kinds);
    xmlNodePtr c = asNode(findChild(name));
    return c ? elementText(c) : QString();
}

void TXMLFaNode::writeSimple(const QString& name, std::initializer_list<TFaRodzaj> kinds, const QString& text)
{
    // The name and kind are checked before the document is marked as changed, so a refused write
    // leaves an unchanged invoice with its original bytes.
    const TFaWlasciwosc& p = property(name, kinds);
    doc_->zmieniony = true;
    if (xmlNodePtr e = asNode(element())) {
        // A simple child of an existing element that nothing reached before is made at once,
        // with no waiting entry: a large invoice writes tens of thousands of them.
        const QByteArray tag = name.toUtf8();
        xmlNodePtr c = nullptr;
        for (xmlNodePtr n = e->children; n && !c; n = n->next)
            if (isItem(e, n, tag))
                c = n;
        if (!c) {
            const auto waiting = doc_->pending.find({e, tag});
            if (waiting != doc_->pending.end()) {
                c = doc_->materialize(waiting->second.get());
            } else {
                c = xmlNewDocNode(doc_->doc, e->ns, BAD_CAST tag.constData(), nullptr);
                // The number is drawn at the moment of writing, so the child goes behind its
                // siblings reached so far.
                doc_->place(e, c, doc_->nextSeq++);
            }
        }
        setElementText(c, text);
        return;
    }
    // The owner is itself still waiting, so the child is entered below it and writing it creates
    // the chain. In a new invoice Node("Fa") takes number 1 and SetText("P_2", ...) on it takes 2;
    // materialize then makes Fa first and P_2 inside it.
    TXMLFaNode child = reach(name, p.Klasa);
    setElementText(asNode(child.materialize()), text);
}

QString TXMLFaNode::Text(const QString& name) const
{
    return readSimple(name, {TFaRodzaj::Tekst, TFaRodzaj::Calkowita, TFaRodzaj::Flaga, TFaRodzaj::Dziesietna2,
                             TFaRodzaj::Dziesietna4});
}

void TXMLFaNode::SetText(const QString& name, const QString& value) { writeSimple(name, {TFaRodzaj::Tekst}, value); }

qint32 TXMLFaNode::Integer(const QString& name) const { return FaCalkowita(readSimple(name, {TFaRodzaj::Calkowita})); }

void TXMLFaNode::SetInteger(const QString& name, qint32 value)
{
    writeSimple(name, {TFaRodzaj::Calkowita}, QString::number(value));
}

qint8 TXMLFaNode::Flag(const QString& name) const
{
    // A plain cast would wrap: 256 would come out as 0 and read like an unset flag. Text that is
    // no number has already become 0 and does not raise.
    const qint32 v = FaCalkowita(readSimple(name, {TFaRodzaj::Flaga}));
    if (v < -128 || v > 127)
        throw Exception(QStringLiteral("Wartość %1 elementu %2 jest poza zakresem od -128 do 127.").arg(v).arg(name));
    return qint8(v);
}

void TXMLFaNode::SetFlag(const QString& name, qint8 value) { writeSimple(name, {TFaRodzaj::Flaga}, QString::number(value)); }

Currency TXMLFaNode::Decimal(const QString& name) const
{
    return DotTextToCurr(readSimple(name, {TFaRodzaj::Dziesietna2, TFaRodzaj::Dziesietna4}), Currency());
}

// The table decides the number of digits, not the caller: P_15 is formatted with 2 and P_8B with
// 4.
void TXMLFaNode::SetDecimal(const QString& name, Currency value)
{
    const TFaWlasciwosc& p = property(name, {TFaRodzaj::Dziesietna2, TFaRodzaj::Dziesietna4});
    writeSimple(name, {p.Rodzaj}, FaLiczbaTekst(p.Rodzaj, value));
}

QString TXMLFaNode::Attribute(const QString& name) const
{
    property(name, {TFaRodzaj::Atrybut});
    xmlNodePtr e = asNode(element());
    if (!e)
        return QString();
    // xmlGetNoNsProp returns a copy that must be freed with xmlFree, or null when the attribute is
    // absent; both steps below accept null.
    xmlChar* v = xmlGetNoNsProp(e, BAD_CAST name.toUtf8().constData());
    const QString out = fromXml(v);
    xmlFree(v);
    return out;
}

void TXMLFaNode::SetAttribute(const QString& name, const QString& value)
{
    property(name, {TFaRodzaj::Atrybut});
    // Setting an attribute alone is enough to bring a waiting element and its parents into the
    // document.
    xmlNodePtr e = asNode(materialize());
    doc_->zmieniony = true;
    const QByteArray n = name.toUtf8();
    // xmlSetProp escapes the value itself; an existing attribute keeps its place.
    xmlSetProp(e, BAD_CAST n.constData(), BAD_CAST value.toUtf8().constData());
}

QString TXMLFaNode::OwnText() const
{
    xmlNodePtr e = asNode(element());
    return e ? elementText(e) : QString();
}

void TXMLFaNode::SetOwnText(const QString& value)
{
    xmlNodePtr e = asNode(materialize());
    doc_->zmieniony = true;
    setElementText(e, value);
}

// Returns a usable handle even when the element is absent: its values read as empty or zero, and
// the first write creates it. Istnieje tells whether it is there. Since the call reserves a place
// in the order, nodes of a new invoice should be asked for in schema order.
TXMLFaNode TXMLFaNode::Node(const QString& name) const
{
    const TFaWlasciwosc& p = property(name, {TFaRodzaj::Wezel});
    return reach(name, p.Klasa);
}

// Neither searches nor records anything; the owner may still be waiting and is created by the
// first item added.
TXMLFaList TXMLFaNode::List(const QString& name) const
{
    const TFaWlasciwosc& p = property(name, {TFaRodzaj::Lista, TFaRodzaj::ListaTekstow});
    return TXMLFaList(*this, name, p.Klasa);
}

// Works for collection classes, whose first property names the item: for TXMLFaktura_Zalacznik
// this is the list of BlokDanych.
TXMLFaList TXMLFaNode::AsList() const
{
    if (!Klasa().Kolekcja)
        throw Exception(QStringLiteral("Klasa %1 nie jest kolekcją.").arg(klasa_->Nazwa));
    return List(klasa_->Wlasciwosci.front().Nazwa);
}

bool TXMLFaNode::operator==(const TXMLFaNode& other) const
{
    if (doc_ != other.doc_)
        return false;
    // Elements are compared before entries, so a handle that waited for its element equals one
    // that found the element directly. Entries decide only while neither side is written.
    void* a = element();
    void* b = other.element();
    if (a || b)
        return a == b;
    return pending_ == other.pending_;
}

namespace {

// A copy of an element into another document, every element in the parent's namespace; blanks
// between elements are layout and are left out.
xmlNodePtr faKopia(xmlNodePtr src, xmlDocPtr doc, xmlNsPtr ns)
{
    // The copy gets the namespace record of the target tree. One taken from the source would
    // dangle once the source document is freed.
    xmlNodePtr e = xmlNewDocNode(doc, ns, src->name, nullptr);
    for (xmlAttrPtr a = src->properties; a; a = a->next) {
        // An attribute without content may give null here; it is still copied, with an empty
        // value.
        xmlChar* v = xmlNodeListGetString(src->doc, a->children, 1);
        xmlSetProp(e, a->name, v ? v : BAD_CAST "");
        xmlFree(v);
    }
    // Whether the element has child elements decides what its text means. In Adres with KodKraju
    // inside, the line ends around KodKraju are layout and dropped; KodKraju has no child
    // elements, so its "PL" is kept. CDATA becomes plain text, and comments are not copied.
    bool elementy = false;
    for (xmlNodePtr c = src->children; c; c = c->next)
        elementy = elementy || c->type == XML_ELEMENT_NODE;
    for (xmlNodePtr c = src->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            xmlAddChild(e, faKopia(c, doc, ns));
        else if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && !elementy)
            xmlAddChild(e, xmlNewDocText(doc, c->content));
    }
    return e;
}

} // namespace

// Reads one item of a repeating or simple property. Unlike Items, a missing index or an absent
// owner gives an unassigned node instead of an error, and unlike Node, nothing is recorded for a
// later write.
TXMLFaNode TXMLFaNode::Element(const QString& nazwa, int indeks) const
{
    const TFaWlasciwosc* p = Klasa().Wlasciwosc(nazwa);
    if (!p)
        throw Exception(QStringLiteral("Klasa %1 nie ma właściwości %2.").arg(klasa_->Nazwa, nazwa));
    // Stands in for properties that have no class of their own. It is static because the returned
    // handle keeps a raw pointer to it.
    static const TFaKlasa prosta{QStringLiteral("TXMLNode"), nullptr, {}, false};
    xmlNodePtr e = asNode(element());
    if (!e)
        return TXMLFaNode();
    const std::vector<void*>& elementy = doc_->elementyListy(e, nazwa.toUtf8());
    if (indeks < 0 || indeks >= int(elementy.size()))
        return TXMLFaNode();
    return TXMLFaNode(doc_, elementy[size_t(indeks)], nullptr, p->Klasa ? p->Klasa : &prosta);
}

// Counts the elements that are present; an owner not yet written has none. A name the class does
// not know still raises an error.
int TXMLFaNode::Ile(const QString& nazwa) const
{
    if (!Klasa().Wlasciwosc(nazwa))
        throw Exception(QStringLiteral("Klasa %1 nie ma właściwości %2.").arg(klasa_->Nazwa, nazwa));
    xmlNodePtr e = asNode(element());
    if (!e)
        return 0;
    return int(doc_->elementyListy(e, nazwa.toUtf8()).size());
}

// Copies an element, also from another document, to its place in schema order. Order of reaching,
// which the other writes follow, would not do here, because the target may already hold elements
// that belong behind the copy.
TXMLFaNode TXMLFaNode::Kopiuj(const TXMLFaNode& zrodlo)
{
    xmlNodePtr src = asNode(zrodlo.element());
    if (!src)
        throw Exception(QStringLiteral("Nie ma elementu do skopiowania."));
    const QString nazwa = elementName(src);
    // The checks come before materialize, so a refused copy leaves this document as it was.
    const TFaWlasciwosc* p = Klasa().Wlasciwosc(nazwa);
    if (!p)
        throw Exception(QStringLiteral("Klasa %1 nie ma właściwości %2.").arg(klasa_->Nazwa, nazwa));
    // The position of each property of the class, ancestors first, for the schema order.
    std::vector<const TFaKlasa*> linia;
    for (const TFaKlasa* k = klasa_; k; k = k->Przodek)
        linia.insert(linia.begin(), k);
    // Counts through the ancestors' properties and then the class's own. An unknown name gets the
    // total count and so sorts behind all known ones.
    auto pozycja = [&linia](const QString& n) {
        int i = 0;
        for (const TFaKlasa* k : linia)
            for (const TFaWlasciwosc& w : k->Wlasciwosci) {
                if (w.Nazwa == n)
                    return i;
                ++i;
            }
        return i;
    };
    static const TFaKlasa prosta{QStringLiteral("TXMLNode"), nullptr, {}, false};
    xmlNodePtr rodzic = asNode(materialize());
    xmlNodePtr e = faKopia(src, rodzic->doc, rodzic->ns);
    // The insertion below does not go through place, so the changed mark, the kept lists and the
    // sequence number are seen to here.
    doc_->zmieniony = true;
    doc_->zmienioneDzieci(rodzic);
    setReach(e, doc_->nextSeq++);
    const int moja = pozycja(nazwa);
    // Finds the last sibling that does not belong behind the copy. In Fa, P_2 has position 3;
    // among KodWaluty (0), P_1 (1) and P_6 (5) the search ends at P_1, and P_2 goes between P_1
    // and P_6. Equal positions count too, so repeated copies of FaWiersz keep the order in which
    // they were made.
    xmlNodePtr po = nullptr;
    for (xmlNodePtr c = rodzic->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && pozycja(elementName(c)) <= moja)
            po = c;
    if (po)
        xmlAddNextSibling(po, e);
    else if (rodzic->children)
        xmlAddPrevSibling(rodzic->children, e);
    else
        xmlAddChild(rodzic, e);
    return TXMLFaNode(doc_, e, nullptr, p->Klasa ? p->Klasa : &prosta);
}

// ---- Lists ----

QString TXMLFaList::ClassName() const { return item_ ? item_->Nazwa + QStringLiteral("List") : QStringLiteral("TXMLTZnakowyList"); }

const std::vector<void*>& TXMLFaList::items() const
{
    // Returned by reference when the owner is not written yet, so it has to outlive the call.
    static const std::vector<void*> brak;
    xmlNodePtr e = asNode(owner_.element());
    if (!e || !owner_.doc_)
        return brak;
    return owner_.doc_->elementyListy(e, tagUtf8_);
}

int TXMLFaList::Count() const { return int(items().size()); }

TXMLFaNode TXMLFaList::makeItem(void* e) const
{
    // Plain-text items have no class of their own; they answer OwnText.
    static const TFaKlasa plain{QStringLiteral("TXMLNode"), nullptr, {}, false};
    return TXMLFaNode(owner_.doc_, e, nullptr, item_ ? item_ : &plain);
}

TXMLFaNode TXMLFaList::Items(int index) const
{
    const auto& all = items();
    if (index < 0 || index >= int(all.size()))
        throw Exception(QStringLiteral("Indeks %1 poza listą %2 (elementów: %3).").arg(index).arg(tag_).arg(all.size()));
    return makeItem(all[size_t(index)]);
}

QString TXMLFaList::Texts(int index) const { return Items(index).OwnText(); }

// The index counts all child nodes of the owner, not the items of this list: with KodWaluty, P_1
// and FaWiersz present, index 2 puts the new element before FaWiersz. In a loaded invoice the
// blanks between elements are nodes and count as well. -1 appends; an index equal to the number of
// nodes is refused.
TXMLFaNode TXMLFaList::insertAt(int index)
{
    xmlNodePtr owner = asNode(owner_.materialize());
    // appending needs no count: a long list is built by appends, one after another
    int children = 0;
    if (index != -1)
        for (xmlNodePtr c = owner->children; c; c = c->next)
            ++children;
    if (index < -1 || (index != -1 && index >= children))
        throw Exception(QStringLiteral("Indeks %1 poza elementem %2 (węzłów: %3).").arg(index).arg(elementName(owner)).arg(children));
    xmlNodePtr e = xmlNewDocNode(owner->doc, owner->ns, BAD_CAST tag_.toUtf8().constData(), nullptr);
    owner_.doc_->zmieniony = true;
    owner_.doc_->zmienioneDzieci(owner);
    // Without a number the item would pass for one that came with the document, and an element
    // reached earlier but written later would be put behind it.
    setReach(e, owner_.doc_->nextSeq++);
    if (index == -1) {
        // Goes behind every child the owner has, whatever its tag, so a caller building an invoice
        // adds lists in schema order.
        xmlAddChild(owner, e);
    } else {
        xmlNodePtr before = owner->children;
        for (int i = 0; i < index; ++i)
            before = before->next;
        xmlAddPrevSibling(before, e);
    }
    return makeItem(e);
}

TXMLFaNode TXMLFaList::Add() { return insertAt(-1); }

TXMLFaNode TXMLFaList::Insert(int index) { return insertAt(index); }

TXMLFaNode TXMLFaList::Add(const QString& text)
{
    TXMLFaNode n = insertAt(-1);
    n.SetOwnText(text);
    return n;
}

TXMLFaNode TXMLFaList::Insert(int index, const QString& text)
{
    TXMLFaNode n = insertAt(index);
    n.SetOwnText(text);
    return n;
}

void TXMLFaList::Delete(int index)
{
    const auto& all = items();
    if (index < 0 || index >= int(all.size()))
        throw Exception(QStringLiteral("Indeks %1 poza listą %2 (elementów: %3).").arg(index).arg(tag_).arg(all.size()));
    // The element pointer is read out of the kept list before unlink drops that list, so the
    // reference above must not be used after this line.
    owner_.doc_->unlink(asNode(all[size_t(index)]));
}

// Matches by element, not by content, and returns the index the item had, or -1 when it is not in
// this list. A handle still waiting for its element matches nothing.
int TXMLFaList::Remove(const TXMLFaNode& item)
{
    // a copy: taking the item out drops the kept list
    const std::vector<void*> all = items();
    void* e = item.element();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == e) {
            owner_.doc_->unlink(asNode(e));
            return int(i);
        }
    return -1;
}

void TXMLFaList::Clear()
{
    // Has to be a copy: the first unlink erases the kept list that the loop would otherwise run
    // over.
    const std::vector<void*> all = items();
    for (void* e : all)
        owner_.doc_->unlink(asNode(e));
}

// ---- The root and the entry functions ----

TXMLFaList TXMLFaktura::Podmiot3() const { return List(QStringLiteral("Podmiot3")); }

QByteArray TXMLFaktura::Xml() const
{
    // A loaded invoice that nothing has changed comes back byte for byte. A new one has no source
    // bytes and a changed one no longer matches them, so both are written out from the tree.
    if (!doc_->zmieniony && !doc_->zrodlo.isEmpty())
        return doc_->zrodlo;
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc_->doc, &mem, &size);
    QByteArray out(reinterpret_cast<const char*>(mem), size);
    xmlFree(mem);
    return out;
}

// The root element alone, without the XML declaration and with no indentation added. It is written
// from the tree even when the original bytes are still valid.
QByteArray TXMLFaktura::XmlElementu() const
{
    xmlBufferPtr buf = xmlBufferCreate();
    xmlNodeDump(buf, doc_->doc, asNode(node_), 0, 0);
    QByteArray out(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    return out;
}

void TXMLFaktura::SaveToFile(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing file as it was. The test goes in that order and stops at the first step
    // that fails.
    QSaveFile f(fileName);
    const QByteArray data = Xml();
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw Exception(QStringLiteral("Nie można zapisać faktury do pliku %1: %2").arg(fileName, f.errorString()));
}

namespace {

std::shared_ptr<Dokument> parseFaktura(const QByteArray& data, const char* encoding, const QString& plik = QString())
{
    // Works on the raw bytes and therefore comes before the parser builds a tree from them.
    SprawdzGraniceFA3(data, plik);
    const TBledyXML bledy;   // the parser's reports come here, none to stderr
    xmlResetLastError();
    // A given encoding overrides the one in the XML declaration; null leaves it to the parser to
    // find it from the bytes.
    xmlDocPtr doc = xmlReadMemory(data.constData(), int(data.size()), nullptr, encoding, faParseOptions());
    // A tree can exist and still not be accepted. It belongs to no Dokument yet, so it is freed
    // here, and the null pointer sends it down the same error path as a failed parse.
    if (doc && bledy.Obcieto()) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (!doc) {
        const TRaportXML r = bledy.Przyczyna();
        throw Exception(QStringLiteral("Tekst faktury nie jest poprawnym XML (linia %1): %2").arg(r.Linia).arg(r.Opis));
    }
    auto d = std::make_shared<Dokument>();
    // From here on the Dokument owns the tree and frees it, also when bind later refuses the root
    // element.
    d->doc = doc;
    d->zrodlo = data;
    return d;
}

} // namespace

// The document has no source bytes, so Xml writes it from the tree even before anything is set.
TXMLFaktura NewFaktura()
{
    auto d = std::make_shared<Dokument>();
    d->doc = xmlNewDoc(BAD_CAST "1.0");
    return Dokument::bind(d);
}

TXMLFaktura LoadFaktura(const QString& fileName)
{
    // A file larger than any invoice is refused before it is read, a device or a pipe too.
    QByteArray data;
    QString why;
    TOdmowaPliku kind = TOdmowaPliku::Brak;
    if (!CzytajPlikZewnetrzny(fileName, MaksRozmiarFA3, data, &why, &kind)) {
        // A file over the limit is reported through the size check. Whatever FileSizeOf gives, the
        // number passed on is at least one above the limit, so it counts as too large there as
        // well.
        if (kind == TOdmowaPliku::ZaDuzy)
            SprawdzRozmiarFA3(std::max(FileSizeOf(fileName), MaksRozmiarFA3 + 1), fileName);
        throw Exception(QStringLiteral("Nie można otworzyć pliku faktury %1: %2").arg(fileName, why));
    }
    return Dokument::bind(parseFaktura(data, nullptr, fileName));
}

TXMLFaktura LoadFakturaXML(const QString& xml)
{
    // The bytes are made from the string here, so they are UTF-8 whatever the declaration says,
    // and the parser is told so.
    auto d = parseFaktura(xml.toUtf8(), "UTF-8");
    // A text that declares another encoding is no longer in it once it is a QString: written
    // again it gets a declaration that matches its bytes.
    static const QRegularExpression deklaracja(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']*)["'])"));
    // A declaration stands at the start of the text, so the first 256 characters are enough and a
    // large invoice is not searched through.
    const QRegularExpressionMatch m = deklaracja.match(xml.left(256));
    // With ISO-8859-2 declared, the kept bytes would contradict their own declaration, so they are
    // dropped and Xml writes from the tree although nothing was changed. "utf-8" in any case
    // matches and keeps the bytes.
    if (m.hasMatch() && m.captured(1).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        d->zrodlo.clear();
    return Dokument::bind(d);
}

// For bytes as received: their own declaration or byte order mark decides the encoding, and they
// are kept as they came.
TXMLFaktura LoadFakturaXML(const QByteArray& xml) { return Dokument::bind(parseFaktura(xml, nullptr)); }
