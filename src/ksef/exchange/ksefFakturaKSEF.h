#pragma once
// One e-invoice that passed through KSeF, issued by the own company or received by it: its
// metadata as stored fields, its FA(3) XML file in the identity folder, its decree, the
// amounts for booking it directly, and its links to program documents (store "Faktury KSEF.wox").
#include "ksef/client/ksefMetadane.h"
#include "ksef/model/ksefImportFA3.h"
#include "store/WoxGenericList.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <functional>

class TBazaX1;
class TFaktura;
class TFakturaKSEF;

constexpr quint16 FakturaKSEFClassId = 60307;
constexpr int BazaFakturKSEFNumer = 13;
constexpr qint32 KompilacjaRekorduKSEF = 1597;


// Metadata read out of an FA(3) XML: what KSeF's answer gives, less the KSeF number and dates.
struct TMetadaneFakturyRec {
    bool OK = false;
    TMetadaneFaktury Metadane;
    int TypIdNabywcy = 0;       // 1 NIP, 2 VAT UE, 3 other, 4 none
    QString TypFaktury;         // RodzajFaktury
    QString KodSystemowy, WersjaSchemy, KodFormularza;
    bool Samofakturowanie = false;
    bool MaZalacznik = false;
    QString Blad;
};

// The other party of an invoice: its identifier and name; the third text stays empty.
struct TDaneKontrahentaKSEF {
    QString Id, Nazwa, Inne;
};

// The windows of a KSeF invoice, registered by the later KSeF windows at start.
struct TFakturaKSEFHooks {
    // The visualisation of an FA(3) invoice with its metadata (number, dates, verification link).
    std::function<void(const TMetadaneFaktury& Metadane, const QString& Xml, TFakturaKSEF* Faktura)> PokazWizualizacje;
    // The XML preview ("Podgląd XML").
    std::function<void(const QString& Xml)> PokazXML;
    // The sales invoice editor for a document made from an own invoice; false when cancelled.
    // Unset, the document's own editor opens.
    std::function<bool(TFaktura& Dokument)> EdytorFakturySprzedazy;
    // The window of one KSeF invoice (its decree).
    std::function<bool(TFakturaKSEF& Faktura)> OknoFakturyKSEF;
};

class TFakturaKSEF : public TwoxGenericItem {
    WOX_CLASS(TFakturaKSEF, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    static std::unique_ptr<TFakturaKSEF> CreateZMetadanych(const TMetadaneFaktury& Meta);
    // A record from metadata and its XML, refused ("Metadane nie pasują!") when the record
    // disagrees with the metadata. The byte form is an XML file's text in its own encoding.
    static std::unique_ptr<TFakturaKSEF> CreateZXML(const TMetadaneFaktury& Meta, const QString& Xml);
    static std::unique_ptr<TFakturaKSEF> CreateZXML(const TMetadaneFaktury& Meta, const QByteArray& Xml);
    void GetMetadane(TMetadaneFaktury& Meta) const;

    QString _fakturaXML() const { return GetString(2); }
    void Set_fakturaXML(const QString& v) { SetString(2, v); }
    QString schema() const { return GetString(10); }
    QString kodWaluty() const { return GetString(11); }
    void SetkodWaluty(const QString& v) { SetString(11, v); }
    QString typFaktury() const { return GetString(12); }
    QString NumerKSEF() const { return GetString(15); }
    void SetNumerKSEF(const QString& v) { SetString(15, v); }
    QString NumerFaktury() const { return GetString(16); }
    QString Podmiot1nip() const { return GetString(17); }
    void SetPodmiot1nip(const QString& v) { SetString(17, v); }
    QString Podmiot1nazwa() const { return GetString(18); }
    QString Podmiot2id() const { return GetString(19); }
    void SetPodmiot2id(const QString& v) { SetString(19, v); }
    QString Podmiot2nazwa() const { return GetString(20); }
    QString GUID_FaSprzedazy() const { return GetString(21); }
    void SetGUID_FaSprzedazy(const QString& v) { SetString(21, v); }
    QString GUID_FaZakupowej() const { return GetString(22); }
    void SetGUID_FaZakupowej(const QString& v) { SetString(22, v); }
    QString GUID_FaKosztowej() const { return GetString(23); }
    void SetGUID_FaKosztowej(const QString& v) { SetString(23, v); }
    QString OpisZdarzenia() const { return GetString(24); }
    QString GUID_srodkaTrwalego() const { return GetString(33); }
    void SetGUID_srodkaTrwalego(const QString& v) { SetString(33, v); }
    void SetOpisZdarzenia(const QString& v) { SetString(24, v); }
    qint32 progVerAA() const { return GetInteger(3); }
    TKsiegowanieZakupu KsiegZakupu() const { return TKsiegowanieZakupu(GetInteger(8)); }
    void SetKsiegZakupu(TKsiegowanieZakupu v) { SetInteger(8, v); }
    int KsiegKsiazka() const { return GetInteger(9); }
    void SetKsiegKsiazka(int v) { SetInteger(9, v); }
    int KsiegVAT() const { return GetInteger(10); }
    void SetKsiegVAT(int v) { SetInteger(10, v); }
    Currency Netto() const { return GetCurrency(0); }
    void SetNetto(Currency v) { SetCurrency(0, v); }
    Currency VATPLN() const { return GetCurrency(1); }
    void SetVATPLN(Currency v) { SetCurrency(1, v); }
    Currency Brutto() const { return GetCurrency(2); }
    void SetBrutto(Currency v) { SetCurrency(2, v); }
    TDateTime DataWystawienia() const { return GetDateTime(0); }
    void SetDataWystawienia(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataNadaniaNumeru() const { return GetDateTime(2); }
    TDateTime InnaDataDoPIT() const { return GetDateTime(9); }
    void SetInnaDataDoPIT(TDateTime v) { SetDateTime(9, v); }
    TDateTime InnaDataDoVAT() const { return GetDateTime(10); }
    void SetInnaDataDoVAT(TDateTime v) { SetDateTime(10, v); }
    bool IGNOR() const { return GetBoolean1(8); }
    void SetIGNOR(bool v) { SetBoolean1(8, v); }
    bool FakturaSprzedazy() const { return GetBoolean1(10); }
    bool ZAKUP() const { return GetBoolean1(11); }
    void SetZAKUP(bool v) { SetBoolean1(11, v); }
    bool KOSZT() const { return GetBoolean1(12); }
    void SetKOSZT(bool v) { SetBoolean1(12, v); }
    bool KsiegujBezposrednio() const { return GetBoolean1(18); }
    void SetKsiegujBezposrednio(bool v) { SetBoolean1(18, v); }

    static QString NIPWlasny();
    // Two NIPs are the same company when their digits agree ("526-587-76-35" is "5265877635").
    static bool TenSamNIP(const QString& A, const QString& B);
    // The NIP is the own company's (by its digits).
    static bool NIPFirmy(const QString& NIP) { return TenSamNIP(NIP, NIPWlasny()); }
    bool ToMojaFaktura() const;
    bool ToCudzaFaktura() const;
    bool ToObcaFaktura() const { return !ToMojaFaktura() && !ToCudzaFaktura(); }
    // The issuer's NIP for an own invoice, else the buyer's identifier.
    QString NIPwystawcy() const { return ToMojaFaktura() ? Podmiot1nip() : Podmiot2id(); }
    // The other party: the buyer of an own invoice, else the seller.
    QString NIPkontrahenta() const { return ToMojaFaktura() ? Podmiot2id() : Podmiot1nip(); }
    QString NazwaKontrahenta() const { return ToMojaFaktura() ? Podmiot2nazwa() : Podmiot1nazwa(); }
    void DaneKontrahenta(TDaneKontrahentaKSEF& Dane) const;
    Currency VATwal() const { return Brutto() - Netto(); }
    // The XML file of the invoice: empty when the own company is neither party, or when the
    // KSeF number is not a valid one (a number from an answer or a paste never names a path).
    QString PlikXmlTejFaktury() const;
    // The KSeF verification link of the invoice (seller NIP, issue date, invoice hash).
    QString LinkKSEF() const;
    // The invoice's FA(3) XML text, read once and kept: from its file (an unreadable file may
    // be renamed aside after asking), else the text kept inside older records, which then
    // moves into the file; a faulty kept text is logged and cleared. Empty when there is none.
    QString TekstXML() const;
    bool JestXML() const { return !TekstXML().isEmpty(); }
    // The kept text was found faulty and dropped (until the program ends).
    bool XmlBledny() const { return xmlBledny_; }
    // Forgets the kept XML text: the next TekstXML reads it anew.
    void ZwolnijFakture() const;
    // Writes the XML into the invoice's file; false (and nothing written) without a file name.
    bool ZapiszXML(const QString& Xml);
    TTypDekretacji Dekretacja() const;
    // True for td_ or the record's own decree.
    bool PasujeDekretacja(TTypDekretacji Kind) const { return Kind == td_ || Kind == Dekretacja(); }
    QString OpisDekretacji() const;

    // ---- Views ----
    // The invoice in the visualisation window; without a usable XML the error says so.
    void PokazWizualizacje();
    // The invoice's XML in the preview window; without a usable XML the error says so.
    void PokazXML();
    // Any FA(3) XML in the preview window; nothing for an empty text. Always false.
    static bool PokazXMLDokumentu(const QString& Xml);
    // The date of sale: Fa/P_6, else Fa/OkresFa/P_6_Do; 0 for an empty or unreadable text.
    static TDateTime DataSprzedazyZXML(const QString& Xml);
    bool EdytujProsto() override;
    TIndeks* BuildIndeks() override;
    bool PasujeDoFiltra(const QString& Query) override;
    bool IsWystawiany() const override { return false; }
    bool IsKsefDocument() const override { return true; }

    // Direct booking amounts by purchase booking kind.
    Currency KwotaPITDla(TKsiegowanieZakupu Kind) const;
    Currency KwotaVATDla(TKsiegowanieZakupu Kind) const;
    Currency KwotaNKUPDla(TKsiegowanieZakupu Kind) const;
    Currency KwotaDoPIT() const;
    Currency KwotaDoVAT() const;
    Currency KwotaNKUP() const;
    QString PlanRozKsiegowania() const;
    // The book column kind and the VAT register kind, each with its other booking date.
    QString PlanKsiegowaniaPIT() const;
    QString PlanKsiegowaniaVAT() const;
    // False with the reason when the invoice cannot be booked without a program document.
    bool KsiegowanieBezposrednieMozliwe(QString& Powod) const;

    // ---- Checks against metadata ----
    // Never raises: an error is in Rec.Blad with OK false.
    static void MetadaneZXML(const QString& Xml, TMetadaneFakturyRec& Rec);
    // The same for an XML file's bytes (their encoding as the XML declares it), read down to
    // the FA(3) element first. Never raises.
    static void MetadaneZTekstuXML(const QByteArray& Xml, TMetadaneFakturyRec& Rec);
    // True when the record agrees with the metadata; one line per difference in Uwagi.
    bool SprawdzZgodnosc(const TMetadaneFaktury& Meta, QString& Uwagi, bool ZKsef) const;
    // The metadata as text for questions and notes; with ZKsef the KSeF number and dates first.
    static QString OpisMetadanych(const TMetadaneFaktury& Meta, bool ZKsef);

    // ---- Conversion into a program document ----
    // Kind 0..7 of an invoice from its FA(3) "RodzajFaktury" or the metadata's type.
    static int RodzajFaktury(const QString& Text);
    static int RodzajFakturyMetadanych(const TMetadaneFaktury& Meta) { return RodzajFaktury(Meta.TypFaktury); }
    static QString OpisRodzajuFaktury(int Kind);
    // The XML form of a kind ("VAT" ... "UPR"); empty for 0.
    static QString KodRodzajuFaktury(int Kind);
    // The reasons this invoice cannot become a document of its decree, one line each; empty
    // when it can.
    QStringList PowodyOdmowyImportu() const;
    // Shows the refusal and cancels silently when there are reasons.
    void SprawdzImport() const;
    // A program document that already stands for the invoice in its decree's store.
    TFaktura* ZnajdzIstniejacyDokument() const;
    // The new document of the decree, filled from the XML, not yet in a store.
    std::unique_ptr<TFaktura> UtworzDokument(TTypDekretacji Dekretacja) const;
    // Copies the record's booking kinds into every line of the document.
    void PrzepiszKsiegowanie(TFaktura& Doc) const;
    // The refusals, the document built and stored, and the links both ways; the stored
    // document, or nullptr when the user stopped at the totals question.
    TFaktura* ZapiszJakoDokumentBezEdycji();
    // The whole conversion with its questions: the document opens in its editor before its
    // store takes it. True when a document was saved and linked.
    bool ZapiszJakoDokument();
    // The linked document's working print; without one, the document the conversion would
    // build, shown and dropped.
    void PokazPowiazanie();
    // The import of any FA(3) XML as a TFaktura of the mode, tied to no record; an empty text
    // cancels silently.
    static std::unique_ptr<TFaktura> UtworzDokumentZXML(TTypDekretacji Tryb, const QString& Xml, TWynikImportuFakturyKSEF& Wynik,
                                                        TDateTime Data, const QString& NumerKSEF);
    // What such an import left to say, as every window shows it: its messages, its refusals and
    // its remarks, one a line; empty when the document is the file.
    static QString UwagiImportu(const TWynikImportuFakturyKSEF& Wynik);
    // Links an existing document both ways; a document linked to any KSeF invoice is refused.
    void PowiazZDokumentem(TFaktura* Doc, bool BezPytania);
    // Clears the links and the acceptance after asking; with UsunDokument the linked document
    // is marked deleted (it keeps its KSeF number).
    void UsunPowiazania(bool UsunDokument);
    TFaktura* GetDokumentPowiazany() const;
    QString KrotkiOpis() const;
    // The linked document in a line of name, number and date and a line of its amounts.
    QString OpisPowiazania() const;
    // Where the linked document departs from the record, one remark a line.
    QString UwagiPowiazania() const;

    // Net, VAT and gross: from the XML's P_13 and P_14 fields when the XML is at hand (in the
    // invoice's currency), else from the stored metadata.
    void Sumy(TSumy& Totals) override;
    // True when the user stops an import whose totals differ from the expected ones.
    static bool SprawdzKwotyPoImporcie(const TSumy& Oczekiwane, const TSumy& Faktyczne);

    void LoadFromStream(TwoxStream& Stream) override;

private:
    // KsiegowanieBezposrednieMozliwe, with its two boxes shown or not.
    bool bezposrednieMozliwe(QString& Powod, bool Pokaz) const;
    // The decree's link field set under the record's lock.
    void ZapiszPowiazanie(TTypDekretacji Dekretacja, const QString& GUID);

    mutable QString xml_;           // the FA(3) text read once
    mutable QString xmlPlik_;       // the file name it was read for
    mutable bool xmlWczytany_ = false;
    mutable bool xmlBledny_ = false;   // the kept text was faulty and is gone
};

// The text of an FA(3) file's bytes; raises (Polish message) for what is no FA(3) invoice.
QString TekstFakturyZBajtow(const QByteArray& Bajty);

extern TFakturaKSEFHooks FakturaKSEFHooks;

// The store of KSeF invoice records, opened on first use.
TBazaX1* BazaFakturKSEF();
TFakturaKSEF* ZnajdzFaktureKSEFWgNumeru(const QString& Numer);
