#pragma once
// Property-sheet items: one row of a property sheet that knows one published property of one
// object by name, shows its value by kind, checks a typed value and writes it back. The
// property grid owns them and routes painting, selection and keys to them.
#include "core/woxBaseObject.h"
#include "ui/woxColor.h"

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <functional>

class QWidget;
class T_Slownik;

enum TwoxPropKind : quint8 {
    pkString, pkInteger, pkSlownikString, pkCurrency, pkZlGr, pkData, pkDataCzas, pkTime, pkDokladnieDataCzas,
    pkDataTermin, pkDataStosunek, pkElapsedMilisekund, pkElapsedSekund, pkProcent, pkPlik, pkNaglowek, pkBoolean,
};

// Identifier kinds are the registers' (their TAlgo numbers); the registers install the checks.
constexpr int kPsAlgoNic = 0;
constexpr int kPsAlgoPlik = 14;
struct TPsAlgoUslugi {
    std::function<bool(int algo, const QString& text)> Sprawdz;
    std::function<QString(int algo)> Wymagania;
    std::function<QString(const QString& text, int algo)> Normalizuj;
};
extern TPsAlgoUslugi PsAlgoUslugi;
// The program's debug switch: a sheet row naming a property its object lacks is then shown.
extern std::function<bool()> PsDebugModeHook;
// NIP, Polish and EU NIP, postcode, IBAN, plate number and VIN are shown and written in capitals.
bool PsAlgoWielkieLitery(int algo);

// The colours of one cell.
struct TPsCellColors {
    TColor Brush = clWhite;
    TColor Font = clBlack;
    bool Bold = false;
};

class TPS : public TWoxBaseObject {
    WOX_CLASS(TPS, TWoxBaseObject)
public:
    TPS(int Mode, TwoxSimpleObject* Owner, QWidget* Grid, TObject* Object, const QString& PropName,
        const QString& DisplayName, TwoxPropKind Kind, int Algo);
    ~TPS() override;

    // Published.
    TwoxPropKind Kind() const { return kind_; }
    bool Naglowek() const { return kind_ == pkNaglowek; }
    int Glyph() const { return glyph_; }
    void SetGlyph(int value);
    int PrawyGlyph() const { return GetPrawyGlyph(); }
    bool ReadOnly__() const { return readOnly_ || Naglowek(); }
    void SetReadOnly__(bool value);
    QString DisplayName() const { return Naglowek() ? caption_.toUpper() : caption_; }
    QString PropName() const { return propName_; }

    TObject* Object() const { return object_; }
    int Algo() const { return algo_; }
    int Writes() const { return writes_; }

    QVariant GetValue();
    QString GetValueText();
    bool IsValid();
    void WriteValue(const QVariant& Value);
    bool IsChanged() const;
    // The dialog edit of a double click; true when a new value was written.
    bool Edytuj() override;

    virtual Qt::Alignment GetAlignment(int Col) const;
    virtual bool CanEdit() const;
    virtual int GetDefaultGlyph() const { return 0; }
    virtual int GetPrawyGlyph() const { return 0; }
    virtual TPsCellColors PrepareCanvas(int Col, bool Selected, bool EditorChanged);

    static bool IsValidText(const QString& Text, TwoxPropKind Kind, int Algo);
    static QString RequirementText(TwoxPropKind Kind, int Algo);
    static QString NormalizeText(const QString& Text, TwoxPropKind Kind, int Algo);
    // The kind of a published property; the silent cancel for a missing or unsupported one.
    static TwoxPropKind GuessKind(TObject* Object, const QString& PropName, bool& ReadOnly);

    std::function<void(TPS* item, QVariant& value)> OnGetValue;
    std::function<bool(TPS* item, QVariant& value)> OnBeforeWrite;
    std::function<void(TPS* item)> OnRepaint;   // the grid repaints the item's row

protected:
    // The value entered in the item's dialog, when confirmed.
    virtual bool AskValue(QVariant& value) { return false; }
    void RepaintRow();

    TwoxPropKind kind_;
    bool readOnly_ = false;
    TObject* object_ = nullptr;
    const TPropInfo* prop_ = nullptr;
    QString propName_;
    QString caption_;
    int algo_ = kPsAlgoNic;
    QVariant lastValue_;
    QVariant initialValue_;
    int writes_ = 0;
    QPointer<QWidget> grid_;
    int glyph_ = 0;
};

class TPS_String : public TPS {
    WOX_CLASS(TPS_String, TPS)
public:
    using TPS::TPS;

protected:
    bool AskValue(QVariant& value) override;
};

class TPS_Slownik : public TPS_String {
    WOX_CLASS(TPS_Slownik, TPS_String)
public:
    TPS_Slownik(int Mode, TwoxSimpleObject* Owner, QWidget* Grid, TObject* Object, const QString& PropName,
                const QString& DisplayName, T_Slownik* Slownik);
    int GetDefaultGlyph() const override { return 28; }
    T_Slownik* Slownik() const { return slownik_; }
    // The part before the first "=" is written; the whole text joins the dictionary.
    void TakeText(const QString& text);

protected:
    // The dictionary's own choice; a classification's line gives its code.
    bool AskValue(QVariant& value) override;

private:
    T_Slownik* slownik_ = nullptr;
};

class TPS_Integer : public TPS {
    WOX_CLASS(TPS_Integer, TPS)
public:
    using TPS::TPS;
    Qt::Alignment GetAlignment(int Col) const override;

protected:
    bool AskValue(QVariant& value) override;
};

class TPS_Currency : public TPS {
    WOX_CLASS(TPS_Currency, TPS)
public:
    using TPS::TPS;
    Qt::Alignment GetAlignment(int Col) const override;

protected:
    bool AskValue(QVariant& value) override;
};

class TPS_ZlGr : public TPS_Currency {
    WOX_CLASS(TPS_ZlGr, TPS_Currency)
public:
    using TPS_Currency::TPS_Currency;

protected:
    bool AskValue(QVariant& value) override;
};

class TPS_DateTime : public TPS {
    WOX_CLASS(TPS_DateTime, TPS)
public:
    using TPS::TPS;
    bool Stosunek() const { return kind_ == pkDataStosunek; }
    bool Termin() const { return kind_ == pkDataTermin || kind_ == pkDataStosunek; }
    Qt::Alignment GetAlignment(int Col) const override;

protected:
    bool AskValue(QVariant& value) override;
};

class TPS_Boolean : public TPS {
    WOX_CLASS(TPS_Boolean, TPS)
public:
    using TPS::TPS;
    int GetPrawyGlyph() const override;
    Qt::Alignment GetAlignment(int Col) const override;

protected:
    bool AskValue(QVariant& value) override;
};

class TPS_Naglowek : public TPS {
    WOX_CLASS(TPS_Naglowek, TPS)
public:
    using TPS::TPS;
};
