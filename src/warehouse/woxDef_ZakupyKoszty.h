#pragma once
// Purchase invoices of trade goods and cost invoices: the documents a supplier sends. Both are
// trade documents whose contractor party (the recipient block) is the supplier; a purchase
// takes goods into stock, a cost moves nothing. Also the reference to one file of the costs
// folder, the supplier's-number check and the payment QR text of a received document.
#include "core/woxDaneTeksty.h"
#include "documents/Wox_dm_Faktury.h"

#include <functional>
#include <memory>

class TBazaX1;
class TTowarBazowy;
class TWoxStrings;

constexpr quint16 TFaKosztowaClassId = 40246;
constexpr quint16 TFaZakupowaClassId = 40248;
constexpr int BazaKosztowNumer = 41;
constexpr int BazaZakupowNumer = 103;

// What the registers report after pulling a document into a VAT month (the tax area fills it).
struct TWynikZasysania {
    bool Ok = false;
    int Zassano = 0;
    QString Opis;
};

// A fixed asset as a cost sees it (the assets area answers for its GUID).
struct TSrodekTrwalyKosztu {
    QString GUID;
    QString Nazwa;
    QString NumerInwentarzowy;
    QString NumerKST;
    bool SamochodOsobowy = false;
    bool MaDokumentZakupu = false;
};

class TFaZakupKoszt;
class TFaZakupowa;
class TFaKosztowa;

// Services of later areas that purchases and costs call; empty ones leave the job undone.
struct TZakupyKosztyHooks {
    // The purchase-invoice and cost windows of the sales windows; True on OK.
    std::function<bool(TFaZakupowa& zakup)> OknoZakupu;
    std::function<bool(TFaKosztowa& koszt)> OknoKosztu;
    // The cost-from-document window; True when closed with "Gotowe".
    std::function<bool(TFaKosztowa& koszt)> OknoKosztuZDokumentu;
    // Pulls the document into the VAT month of its booking date (closed month: the error).
    std::function<void(TFaZakupKoszt& dokument, TWynikZasysania& wynik)> ZaksiegujDoVAT;
    // Books the document into the revenue-and-expense book; what the new entry holds (its month,
    // columns and amount), empty when the month made none.
    std::function<QString(TFaZakupKoszt& dokument)> ZaksiegujDoKsiazki;
    // Whether the document is already booked into the VAT register, and how.
    std::function<bool(const TFaZakupKoszt& dokument, QString& opis)> ZaksiegowanyVAT;
    // The dates the book and the VAT register take the document under, by the tax rules
    // (0: none yet, as an unpaid cash-method document).
    std::function<void(const TFaZakupKoszt& dokument, TDateTime& dataPIT, TDateTime& dataVAT)> DatyKsiegowania;
    // The name of the housing community with the GUID; empty when not found.
    std::function<QString(const QString& guid)> NazwaWspolnoty;
    // The fixed asset with the GUID; false when not found.
    std::function<bool(const QString& guid, TSrodekTrwalyKosztu& srodek)> SrodekTrwaly;
    // The fixed assets to choose from for a cost.
    std::function<QList<TSrodekTrwalyKosztu>()> ListaSrodkowTrwalych;
    // Makes the cost the purchase document of the asset.
    std::function<void(const QString& guidSrodka, TFaKosztowa& koszt)> UstawDokumentZakupuSrodka;
    // Asks KSeF for the metadata of the purchases of the own company.
    std::function<void()> PobierzZakupyKSEF;
    // The KSeF transaction-confirmation page (with its QR code) of a document with a KSeF number.
    std::function<void(TFaktura& dokument)> PotwierdzenieKSEF;
};
extern TZakupyKosztyHooks ZakupyKosztyHooks;

// The register kinds of a purchase line whose VAT the buyer accounts for himself: it is output
// and input tax at once and nothing of it is paid to the supplier.
bool VATRozliczaNabywca(TKsiegowanieVAT7 rodzaj);

// A text looks like a document number: "/" in it (or dashes with digits), no ":", no "ORYGINAŁ", no leading
// "nr"/"numer"/"rachunku"/"rej", and a blank only after a leading "F ", "FS" or "FV".
bool WygladaNaNumerDokumentu(const QString& tekst);

class TFaZakupKoszt : public TFaktura {
    WOX_CLASS(TFaZakupKoszt, TFaktura)
public:
    explicit TFaZakupKoszt(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // The document-level deduction kind; only the object keeps it (the lines store theirs).
    TKsiegowanieZakupu KsiegowanieZakupu() const { return ksiegowanieZakupu_; }
    void SetKsiegowanieZakupu(TKsiegowanieZakupu v) { ksiegowanieZakupu_ = v; }
    int KsiegowanieZakupuInt() const { return ksiegowanieZakupu_; }
    void SetKsiegowanieZakupuInt(int v) { ksiegowanieZakupu_ = TKsiegowanieZakupu(v); }

    virtual bool NumerObcyPoprawny() const;
    QString GetQRcode() override;
    // The supplier is owed the gross less the VAT the buyer accounts for himself (an
    // intra-Community acquisition, an import of services, a domestic reverse charge).
    Currency GetDoRozliczenia() override;
    // That VAT, in złoty: the VAT of the lines whose register kind makes the buyer account for it.
    Currency VATRozliczanyPrzezNabywce() const;
    bool GetDokSprzedazy() const override { return false; }

    // The deduction kind that all lines share; kzZwyklyZakup without lines or when they differ.
    TKsiegowanieZakupu KsiegowanieZLinii() const;
    // The kinds that all lines share (else the fallback given).
    int WspolnyRodzajKsiazka(int inaczej) const;
    int WspolneKsiegowanieVAT(int inaczej) const;
    bool JednolitaKsiazka() const;
    bool JednoliteV7() const;
    // The common-kind texts of the lines ("" when they differ).
    QString OpisZakup() const;
    QString OpisKsiazka() const;
    QString OpisVAT() const;
    // The fiscal scheme's description; empty before the sales area is started.
    QString OpisSchematu() const;

    // Where the document stands in the book and the VAT register (read-only properties of the
    // booking page); not booked before the registers are started.
    bool ZaksiegowanyPIT() const;
    TDateTime DataZaKsiegowaniaPIT() const;
    Currency KwotaKsiegowaniaPIT() const;
    QString OpisKsiegowaniaPIT() const;
    bool ZaksiegowanyVAT() const;
    TDateTime DataZaKsiegowaniaVAT() const;
    Currency KwotaKsiegowaniaVAT() const;
    QString OpisKsiegowaniaVAT() const;

    // Books into the VAT register through the tax area; the booked document stops first.
    void ZaksiegujDoVAT(TWynikZasysania& wynik);

    void LoadFromStream(TwoxStream& stream) override;
    void CopyDaneFrom(TWoxBaseObject* source) override;

protected:
    // The supplier's-number, receipt-date and original-date checks shared by both kinds; the
    // missing original date names the field its window has for it, when given.
    void SprawdzWspolne(TSprawdzenie& wynik, const QString& poleDatyOryginalu = QString());
    // One line message: parts joined by blanks, empty ones left out with their parentheses.
    static void DopiszLinie(TSprawdzenie& wynik, const QString& poczatek, int nr, const QString& nazwa,
                            const QString& opis, const QString& koniec);

private:
    TKsiegowanieZakupu ksiegowanieZakupu_ = kzZwyklyZakup;
};

// The text every line of the document gives ("" when the lines differ or there are none).
QString WspolnyOpisPozycji(const TFaktura& d, QString (TTowarBazowy::*opis)() const);

class TFaZakupowa : public TFaZakupKoszt {
    WOX_CLASS(TFaZakupowa, TFaZakupKoszt)
public:
    explicit TFaZakupowa(int mode = 0, TwoxSimpleObject* owner = nullptr);

    int KierunekMagazynowy() const override { return StanyPrzezInnyDokument() ? 0 : 2; }
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
    int WybierzZWlasnejBazy() override;
    QString GetNazwaDokumentu() const override;
    void SprawdzPoprawnosc(TSprawdzenie& wynik) override;

    // A copy with the number cleared and today's issue date; not stored.
    static TFaZakupowa* CreateKlon(TFaZakupowa& zrodlo);
    // The purchase invoice of a goods receipt (its lines carry the receipt's quantities without
    // moving stock again); anything but a receipt cancels silently.
    static TFaZakupowa* CreateZPZ(TFaktura* zrodlo);
};

class TFaKosztowa : public TFaZakupKoszt {
    WOX_CLASS(TFaKosztowa, TFaZakupKoszt)
public:
    explicit TFaKosztowa(int mode = 0, TwoxSimpleObject* owner = nullptr);

    int KierunekMagazynowy() const override { return 0; }
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
    int WybierzZWlasnejBazy() override;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Koszt"); }
    void SprawdzPoprawnosc(TSprawdzenie& wynik) override;
    bool GetDotyczyZakupuST() const override;
    bool GetDotyczySamochodu() const override;
    bool GetNieDotyczyVAT() const override;

    static TFaKosztowa* CreateKlon(TFaKosztowa& zrodlo);
    // A new cost for the community (GUID, empty for none).
    static TFaKosztowa* CreateDlaWspolnoty(const QString& guidWspolnoty);
    // A new cost entered from a file in the cost-from-document window; cancelled silently
    // without a path or when the window is not closed with "Gotowe".
    static TFaKosztowa* CreateZDokumentu(const QString& guidWspolnoty, const QString& plik);

    TKsiegowanieZakupu DomyslneKsiegowanieZakupu() const;
    TKsiegowanieVAT7 DomyslneV7() const;
    TRodzajKsiazka DomyslnyRodzajKsiazka() const { return rkPozostaleWydatki; }

    QString OpisWspolnoty() const;
    // The linked asset, kept after the first successful look-up.
    const TSrodekTrwalyKosztu* SrodekTrwaly() const;
    void SetSrodekTrwaly(const TSrodekTrwalyKosztu* srodek);
    bool SrodekTrwalyToSamochod() const;
    QString OpisSrodkaTrwalegoKosztu() const;

    // The cost entered from the file (exact or case-blind path), newest first; nullptr when none.
    static TFaKosztowa* ZnajdzWgPliku(const QString& plik);
    // The earlier costs of the supplier with exactly that NIP, newest stored first; each item's
    // object is the cost. The caller owns the list.
    static std::unique_ptr<TWoxStrings> WczesniejszeKoszty(const QString& nip);

private:
    mutable std::unique_ptr<TSrodekTrwalyKosztu> srodek_;
};

// One file of the costs folder.
class TDokumentKosztowy : public TWoxObject {
    WOX_CLASS(TDokumentKosztowy, TWoxObject)
public:
    using TWoxObject::TWoxObject;
    explicit TDokumentKosztowy(const QString& plik) : plik_(plik) {}
    QString Plik() const { return plik_; }
    TFaKosztowa* Koszt() const { return TFaKosztowa::ZnajdzWgPliku(plik_); }
    bool JestKoszt() const { return Koszt() != nullptr; }

private:
    QString plik_;
};

// A new line of a purchase of goods goes to the book's purchase column and a new cost line to
// other expenses: a line whose column nobody chose stays "nie księguj" and never reaches the
// book. A line that already has a column keeps it; lines of other documents are left alone.
void UstawDomyslnaKsiazkePozycji(TTowar& pozycja, const TFaktura& dokument);

// The cost store and the purchase store with the yearly files of the current year and the ten
// before, and the older register file (made on first use).
TBazaX1* BazaKosztow();
TBazaX1* BazaZakupow();

// Registers both classes with their stores (once) and opens the stores.
void ZarejestrujZakupyKoszty();
