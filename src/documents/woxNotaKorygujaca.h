#pragma once
// The correction note: the buyer of an invoice corrects a wrong wording on it. It keeps the
// wrong and the right wording, the invoice it refers to, the other party and the issuer's
// confirmation; it has its own store ("NotyKorygujace.wox"), numbering series and template.
#include "store/WoxGenericList.h"

#include <functional>

class TDane;
class TFaBazowa;
class TNumerowanie;

constexpr quint16 NotaKorygujacaClassId = 11770;
constexpr int BazaNotKorygujacychNumer = 55;

class T_NotaKorygujaca : public TwoxGenericItem {
    WOX_CLASS(T_NotaKorygujaca, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString TrescBledna() const { return GetString(1); }
    void SetTrescBledna(const QString& v) { SetString(1, v); }
    QString TrescPoprawna() const { return GetString(2); }
    void SetTrescPoprawna(const QString& v) { SetString(2, v); }
    QString NumerFaktury() const { return GetString(3); }
    void SetNumerFaktury(const QString& v) { SetString(3, v); }
    QString RodzajFaktury() const { return GetString(4); }
    void SetRodzajFaktury(const QString& v) { SetString(4, v); }
    QString GUID_Faktury() const { return GetString(5); }
    void SetGUID_Faktury(const QString& v) { SetString(5, v); }
    bool Zwrotna() const { return GetBoolean1(0); }
    void SetZwrotna(bool v) { SetBoolean1(0, v); }
    bool Potwierdzona() const { return GetBoolean1(3); }
    void SetPotwierdzona(bool v) { SetBoolean1(3, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataFaktury() const { return GetDateTime(1); }
    void SetDataFaktury(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataPotwierdzenia() const { return GetDateTime(3); }
    void SetDataPotwierdzenia(TDateTime v) { SetDateTime(3, v); }
};

class TNotaKorygujaca : public T_NotaKorygujaca {
    WOX_CLASS(TNotaKorygujaca, T_NotaKorygujaca)
public:
    // Dated today.
    explicit TNotaKorygujaca(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // A note tied to the document (see PowiazZDokumentem).
    static TNotaKorygujaca* CreateDoDokumentu(TFaBazowa* dokument);
    // Copies the document's GUID, buyer, name, number (its foreign number first) and date;
    // nullptr only unties the note.
    void PowiazZDokumentem(TFaBazowa* dokument);

    TDane* Odbiorca();
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString GetZnacznikText() const override;
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
};

// The note's editor window (the documents' windows register it); true when accepted.
extern std::function<bool(TNotaKorygujaca& nota)> EdytujNoteKorygujacaProc;
bool EdytujNoteKorygujaca(TNotaKorygujaca& nota);
// "Gotowe" of the editor once the party panel is copied: a note in no store with an empty
// number takes the next number of its series.
void ZatwierdzNoteKorygujaca(TNotaKorygujaca& nota);

TBazaX1* BazaNotKorygujacych();
// Registers the class with its store and template (repeated calls do nothing).
void ZarejestrujNotyKorygujace();
