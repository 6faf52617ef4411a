#pragma once
// The scheduler entry window "Zdarzenie": date, time, duration and end, the repetition rule,
// what, who, where, the person's contact, an amount and the marks (urgent, remind, done, to
// export); it fills the person from a contractor and proposes the next allowed time.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QString>
#include <QStringList>

class QMenu;
class TTerminarz;
class TwoxCalcEdit;
class TwoxCheckBox;
class TwoxClickableLabel;
class TwoxColorButton;
class TwoxComboBox;
class TwoxDateEdit;
class TwoxEdit;
class TwoxMemo;
class TwoxTimeEdit;

// The repetition rules as the list shows them; the last three are stored as "(nie powtarzaj)".
const QStringList& RegulyPowtarzaniaZdarzenia();
// The end shown under "Do:": start plus duration as a time of day (it wraps past midnight).
TDateTime KoniecZdarzenia(TDateTime godzina, TDateTime czasTrwania);
// The address the e-mail button opens: "mailto:" with the address percent-encoded as the path;
// empty for anything that is not one plain address (no query, no second recipient, no header).
QString AdresMailtoZdarzenia(const QString& email);

class TeZdarzenie : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZdarzenie(QWidget* owner = nullptr);

    // Attaches the entry and shows its values.
    void Wczytaj(TTerminarz* zdarzenie);
    TTerminarz* Zdarzenie() const { return zdarzenie_; }

    void FormShow();
    void bOKClick();
    void Anuluj1Click();
    void ceCzasChange();
    void eEmailButtonClick();
    void bWstawKontrahentClick();
    void bPozniejClick();

    // Modal for the entry; True when it closed with "Gotowe".
    static bool Edytuj(TTerminarz& zdarzenie);

    TwoxDateEdit* eData = nullptr;
    TwoxTimeEdit* ceCzas = nullptr;
    TwoxTimeEdit* ceCzasTrwania = nullptr;
    TwoxTimeEdit* ceKoniec = nullptr;
    TwoxClickableLabel* bPozniej = nullptr;
    TwoxCheckBox* cbPowtarzane = nullptr;
    TwoxComboBox* cbJakPowtarzac = nullptr;
    TwoxDateEdit* ePowtarzajDo = nullptr;
    TwoxMemo* eKomentarz = nullptr;
    TwoxEdit* eCo = nullptr;
    TwoxCheckBox* cbPilne = nullptr;
    TwoxCheckBox* cbPrzypomnij = nullptr;
    TwoxCheckBox* cbZrobione = nullptr;
    TwoxCheckBox* cbEksport = nullptr;
    TwoxCalcEdit* ceKwota = nullptr;
    TwoxClickableLabel* bWstawKontrahent = nullptr;
    TwoxEdit* eKto = nullptr;
    TwoxEdit* eGdzie = nullptr;
    TwoxEdit* eTelefon = nullptr;
    TwoxEdit* eEmail = nullptr;
    TwoxColorButton* bOK = nullptr;
    QMenu* pm = nullptr;

private:
    TTerminarz* zdarzenie_ = nullptr;
};

// The entry window and the events list among the program's windows; the entry's editor.
void ZarejestrujOknaZdarzen();
