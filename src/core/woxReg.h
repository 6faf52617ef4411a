#pragma once
// The program's registry key Software\WOX\ of the current user: typed values kept as the
// program's texts, optional deletion of empty values, and moving or deleting keys only
// inside the program key.
#include "core/woxSimpleReg.h"
#include "core/woxTypes.h"

inline const QString wxProgramKey = QStringLiteral("Software\\WOX\\");

class TwoxReg : public TwoxSimpleReg {
public:
    // A key without a backslash is taken below Software\WOX\; any other is opened as given.
    explicit TwoxReg(const QString& key = QString());

    // Writing an empty value (False, 0, "", a zero date or amount) deletes the value instead.
    bool DeleteEmpty = false;

    bool GetBool(const QString& name) const override;
    Currency GetCurrency(const QString& name) const;
    TDateTime GetDate(const QString& name) const;
    // A number kept as text ("." or "," as the decimal point) or as 8 binary bytes; 0 otherwise.
    double GetFloat(const QString& name) const;

    void SetBool(const QString& name, bool value) override;
    void SetInteger(const QString& name, qint32 value) override;
    void SetString(const QString& name, const QString& value) override;
    void SetDate(const QString& name, TDateTime value);
    void SetCurrency(const QString& name, Currency value);

    // True for a key inside the program key; otherwise the silent cancel (EAbort).
    static bool CheckProgramKey(const QString& key);
    // Moves a key with its values and subkeys; False when the source is missing or the target
    // exists (nothing is then moved or overwritten).
    static bool MoveKey(const QString& source, const QString& target);
    // Deletes a key with its subtree; False when it does not exist.
    static bool DeleteKey(const QString& key);
};

// Per-user yes/no options under Software\WOX\Opcje.
bool CzytajOpcjeTakNie(const QString& name, bool defaultValue);
void ZapiszOpcjeTakNie(const QString& name, bool value);
