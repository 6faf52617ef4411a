#pragma once
// The dictionary window: edits a dictionary's whole word list as text, or picks one word.
#include "core/woxStrings.h"
#include "ui/woxForm.h"

#include <QPointer>

class QListWidget;
class TwoxMemo;
class TwoxButton;
class T_Slownik;
class TWoxLabel;

class TeSlownik : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSlownik(QWidget* owner = nullptr);

    // Edit mode; true when closed with "Gotowe" (the word list then holds the edited text).
    static bool Pokaz(T_Slownik* Slownik);
    // Pick mode: Result gets the choice flag and the chosen word.
    static void EdytujSlownikWartosc(T_Slownik* Slownik, const QString& Selected, const QString& Caption,
                                     QWidget* Control, TPickResult& Result);

    void SetSlownik(T_Slownik* Value);
    void SetWybor(bool Value);
    void SetWybrany(const QString& Text);
    QString GetWybrany() const;
    void PositionAt(QWidget* Control);

    void FormShow();
    void bGotoweClick();
    void bEdytujClick();

    T_Slownik* Slownik = nullptr;
    bool Wybor = false;
    QPointer<QWidget> Kontrolka;

    QListWidget* lb = nullptr;
    TwoxMemo* mSlownik = nullptr;
    TWoxLabel* bEdytuj = nullptr;
    TwoxButton* bGotowe = nullptr;

private:
    void loadWords();
};
