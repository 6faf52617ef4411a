#pragma once
// General documents and letters (TDokument) and the general order of older versions
// (TZamowienieOgolne). A document may be made for a housing community or one of its premises;
// this area sits below the trade modules, so it finds those records in their stores by class
// name and published values, never by their classes.
#include "store/woxDef_Items.h"

#include <functional>

class TBazaX1;
class TDane;

constexpr quint16 DokumentClassId = 722;
constexpr quint16 ZamowienieOgolneClassId = 11771;
constexpr int BazaDokumentowNumer = 6;
constexpr int BazaZamowienOgolnychNumer = 106;
// The stores of the housing module a document looks into.
constexpr int BazaLokaliNumer = 45;
constexpr int BazaWspolnotNumer = 49;

// What the documents need of the windows and the print engine (filled at start).
struct TDokumentyOgolneHooks {
    // The document window "Dokument"; True when closed with "Gotowe".
    std::function<bool(TWoxBaseObject& dokument)> OknoDokumentu;
    // A letter on the address page: recipient, title, QR text, note above the address, note
    // beside the window and the text; True when printed.
    std::function<bool(const TDane* odbiorca, const QString& tytul, const QString& qr, const QString& nadAdresem,
                       const QString& koloOkienka, const QString& tekst)>
        StronaAdresowa;
    // A plain text print with its title.
    std::function<bool(const QString& tytul, const QString& tekst)> DrukujTekst;
};
extern TDokumentyOgolneHooks DokumentyOgolneHooks;

class T_Dokument : public TWoxMikroItem {
    WOX_CLASS(T_Dokument, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    bool Anulowany() const { return GetMikroBoolean(0); }
    void SetAnulowany(bool v) { SetMikroBoolean(0, v); }
    bool Zatwierdzony() const { return GetMikroBoolean(1); }
    void SetZatwierdzony(bool v) { SetMikroBoolean(1, v); }
    QString Nazwa() const { return GetMikroString(0); }
    void SetNazwa(const QString& v) { SetMikroString(0, v); }
    QString Tresc() const { return GetMikroString(1); }
    void SetTresc(const QString& v) { SetMikroString(1, v); }
    QString Numer() const { return GetMikroString(3); }
    void SetNumer(const QString& v) { SetMikroString(3, v); }
    QString _GUID_Obcy() const { return GetMikroString(4); }
    void Set_GUID_Obcy(const QString& v) { SetMikroString(4, v); }
    // Attachments and the QR text are one stored value under two names.
    QString Zalaczniki() const { return GetMikroString(5); }
    void SetZalaczniki(const QString& v) { SetMikroString(5, v); }
    QString QR() const { return GetMikroString(5); }
    void SetQR(const QString& v) { SetMikroString(5, v); }
    QString DopisekKoloOkienka() const { return GetMikroString(6); }
    void SetDopisekKoloOkienka(const QString& v) { SetMikroString(6, v); }
    QString DopisekNadAdresem() const { return GetMikroString(7); }
    void SetDopisekNadAdresem(const QString& v) { SetMikroString(7, v); }
    QString GUID_Wspolnoty() const { return GetMikroString(8); }
    void SetGUID_Wspolnoty(const QString& v) { SetMikroString(8, v); }
    QString GUID_Lokalu() const { return GetMikroString(9); }
    void SetGUID_Lokalu(const QString& v) { SetMikroString(9, v); }
    TDateTime Data() const { return GetMikroDateTime(0); }
    void SetData(TDateTime v) { SetMikroDateTime(0, v); }
};

class TDokument : public T_Dokument {
    WOX_CLASS(TDokument, T_Dokument)
public:
    // Dated today.
    explicit TDokument(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // For a premises (then its community) or else a community: links and a copy of its
    // recipient; either may be nil. The document is not stored.
    static TDokument* CreateDlaLokalu(int mode, TwoxSimpleObject* owner, TWoxBaseObject* wspolnota, TWoxBaseObject* lokal);
    static TDokument* CreateTekst(int mode, TwoxSimpleObject* owner, const QString& nazwa, const QString& tresc,
                                  TDateTime data);

    TDane* Odbiorca();
    // The linked premises and community (nil when the link is empty or no longer resolves).
    T_WoxBaseObject* GetLokal() const;
    T_WoxBaseObject* GetWspolnota() const;
    // The letter text printed on the address page.
    QString TekstListu() const;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
};

class T_ZamowienieOgolne : public TwoxGenericItem {
    WOX_CLASS(T_ZamowienieOgolne, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString Tresc() const { return GetString(1); }
    void SetTresc(const QString& v) { SetString(1, v); }
    QString Uwagi() const { return GetString(2); }
    void SetUwagi(const QString& v) { SetString(2, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    bool Zrealizowano() const { return GetBoolean1(0); }
    void SetZrealizowano(bool v) { SetBoolean1(0, v); }
};

class TZamowienieOgolne : public T_ZamowienieOgolne {
    WOX_CLASS(TZamowienieOgolne, T_ZamowienieOgolne)
public:
    using T_ZamowienieOgolne::T_ZamowienieOgolne;

    TDane* Odbiorca();
    // The order's text on the address page.
    QString TekstZamowienia() const;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    // Older orders are only read and printed.
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
};

TBazaX1* BazaDokumentow();
TBazaX1* BazaZamowienOgolnych();
// The classes, their stores and the documents' numbering store.
void ZarejestrujDokumenty();
