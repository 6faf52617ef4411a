#pragma once
// The window "Książka": one copy of the school library, its catalogue data and loan state.
#include "ui/woxForm.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;
class TKsiazka;
class TwoxEdit;
class TwoxPropGrid;

class TeBiblioteka_Ksiazka : public TwoxForm {
    Q_OBJECT
public:
    explicit TeBiblioteka_Ksiazka(TKsiazka& ksiazka, QWidget* owner = nullptr);
    Q_INVOKABLE explicit TeBiblioteka_Ksiazka(QWidget* owner = nullptr);
    ~TeBiblioteka_Ksiazka() override;
    static bool Pokaz(TKsiazka& ksiazka);

    void FormShow();
    void bGotoweClick();

    TwoxPropGrid* pg = nullptr;
    TwoxEdit *eAutor = nullptr, *eTytul = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QPushButton *bGotowe = nullptr, *bZalaczniki = nullptr;

private:
    std::unique_ptr<TKsiazka> wlasna_;
    TKsiazka& k_;
};
