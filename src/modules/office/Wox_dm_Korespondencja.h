#pragma once
// The correspondence log: an entry (TKorespondencja, store 9 with one yearly file per year) for
// every letter, fax, e-mail, parcel or courier consignment that comes in, goes out or stays
// inside; its cover sheet, its letter on an address page, and putting an outgoing entry on a
// registered-mail book.
#include "store/woxDef_Items.h"

#include <QList>
#include <QStringList>
#include <functional>

class TDane;
class TZbiorowka;
class TwoxObjectList;

constexpr quint16 KorespondencjaClassId = 4173;
constexpr int BazaKorespondencjiNumer = 9;

class TKorespondencja;

// The entry's windows and prints (filled at start).
struct TKorespondencjaHooks {
    std::function<bool(TKorespondencja& k)> OknoKorespondencji;
    // Picks a book by its pick-list text ("Wybierz zbiorówkę"); nullptr cancels.
    std::function<TZbiorowka*(const QList<TZbiorowka*>& zbiorowki)> WybierzZbiorowke;
    // DrukujDokument of the print engine: table rows, title, the marked-up texts.
    std::function<bool(const QStringList& wiersze, const QString& tytul, const QStringList& teksty)> DrukujDokument;
    // The address page: addressee, title, reference, sender block, text.
    std::function<bool(const TDane* adresat, const QString& tytul, const QString& numer, const QString& nadawca,
                       const QString& tekst)> DrukujList;
};
extern TKorespondencjaHooks KorespondencjaHooks;

class T_Korespondencja : public tWoxBigItem {
    WOX_CLASS(T_Korespondencja, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;
#define WOX_KOR_S(N, I) \
    QString N() const { return GetBigString(I); } \
    void Set##N(const QString& v) { SetBigString(I, v); }
#define WOX_KOR_D(N, I) \
    TDateTime N() const { return GetBigDateTime(I); } \
    void Set##N(TDateTime v) { SetBigDateTime(I, v); }
#define WOX_KOR_C(N, I) \
    Currency N() const { return GetBigCurrency(I); } \
    void Set##N(Currency v) { SetBigCurrency(I, v); }
#define WOX_KOR_I(N, I) \
    qint32 N() const { return GetBigInteger(I); } \
    void Set##N(qint32 v) { SetBigInteger(I, v); }
#define WOX_KOR_B(N, I) \
    bool N() const { return GetBigBoolean(I); } \
    void Set##N(bool v) { SetBigBoolean(I, v); }
    WOX_KOR_S(Numer, 1)
    WOX_KOR_S(MiejsceSporzadzenia, 2)
    WOX_KOR_S(NalepkaR, 3)
    WOX_KOR_S(UrzadNadania, 4)
    WOX_KOR_S(DodatkoweInfo, 5)
    WOX_KOR_S(Dotyczy, 6)
    WOX_KOR_S(Grupa, 7)
    WOX_KOR_S(Kategoria, 8)
    WOX_KOR_S(OsobaOdpowiedzialna, 9)
    WOX_KOR_S(OdpowiedzNumer, 10)
    WOX_KOR_S(SposobZalatwienia, 11)
    WOX_KOR_S(Komentarz, 12)
    WOX_KOR_S(Tresc, 13)
    WOX_KOR_S(ToOdpowiedzNaNumer, 14)
    WOX_KOR_S(ZbiorowkaNumer, 15)
    WOX_KOR_S(Zalaczniki, 16)
    WOX_KOR_D(DataSporzadzenia, 1)
    WOX_KOR_D(DataWplywu, 2)
    WOX_KOR_D(DataNadania, 3)
    WOX_KOR_D(TerminZalatwienia, 4)
    WOX_KOR_D(DataZalatwienia, 5)
    WOX_KOR_D(ZbiorowkaZDnia, 6)
    WOX_KOR_C(Kwota, 1)
    WOX_KOR_C(Oplata, 2)
    WOX_KOR_I(IleKopii, 1)
    WOX_KOR_I(intNumer, 2)
    WOX_KOR_I(PozycjaNaZbiorowce, 3)
    WOX_KOR_B(Zalatwiono, 1)
    WOX_KOR_B(Przychodzaca, 2)
    WOX_KOR_B(Wychodzaca, 3)
    WOX_KOR_B(Pilne, 6)
    WOX_KOR_B(Wazne, 7)
    WOX_KOR_B(Niewazne, 8)
    WOX_KOR_B(Terminowe, 9)
    WOX_KOR_B(Urzedowe, 10)
    WOX_KOR_B(DoZalatwienia, 11)
    WOX_KOR_B(Pozytwnie, 12)
    WOX_KOR_B(Negatywnie, 13)
    WOX_KOR_B(Reklamacja, 14)
    WOX_KOR_B(Zachowac, 15)
    WOX_KOR_B(List, 17)
    WOX_KOR_B(Faks, 18)
    WOX_KOR_B(Email, 19)
    WOX_KOR_B(Paczka, 20)
    WOX_KOR_B(Kurier, 21)
#undef WOX_KOR_S
#undef WOX_KOR_D
#undef WOX_KOR_C
#undef WOX_KOR_I
#undef WOX_KOR_B
    bool ByloNaZbiorowce() const { return GetBoolean1(6); }
    void SetByloNaZbiorowce(bool v) { SetBoolean1(6, v); }
};

// The texts of a cover sheet as they go to the print: the table rows and the six texts.
struct TArkuszPrzewodni {
    QString Tytul;
    QStringList Wiersze;
    QStringList Teksty;
};

class TKorespondencja : public T_Korespondencja {
    WOX_CLASS(TKorespondencja, T_Korespondencja)
public:
    explicit TKorespondencja(int mode = 0, TwoxSimpleObject* owner = nullptr);

    TDane* Strona();
    const TDane* Strona() const;
    QString Kierunek() const;
    QString Typ() const;
    bool Wewnetrzna() const { return !Przychodzaca() && !Wychodzaca(); }
    void SetWewnetrzna(bool v);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    TNumerowanie* GetNumerowanie() override;

    TArkuszPrzewodni ArkuszPrzewodni() const;
    bool DrukujArkuszPrzewodni();
    bool DrukujList();
    QString TekstDotyczy() const;
    // Puts the outgoing entry on an unsent book through the item's own window; false when the
    // user cancelled. Refusals are shown and cancel.
    bool DodajDoZbiorowki();
};

TBazaX1* BazaKorespondencji();
// The entries of the main file and of the yearly files of the period's years (0, 0: all files).
void WczytajKorespondencje(TwoxObjectList& lista, TDateTime od, TDateTime do_,
                           const std::function<bool(TKorespondencja&)>& pasuje);
void ZarejestrujKorespondencje();
