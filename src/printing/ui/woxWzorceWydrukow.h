#pragma once
// "Wzorce dokumentów": the installed print templates, each previewed filled with the values it
// was last printed with; printing a template, editing its text and making or deleting its
// variants. What it does with the files is woxListaWzorcow's.
#include "ui/woxForm.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class T_woxListbox;

class TeWzorceWydrukow : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWzorceWydrukow(QWidget* owner = nullptr);

    // The folders listed; the user's overlay and the program folder unless set otherwise.
    QStringList Foldery;

    // Fills the list again and keeps the selected path when it is still listed.
    void Wypelnij();
    QStringList Pozycje() const;
    void Wybierz(int index);
    // The selected template's path ("" with none).
    QString Sciezka() const;
    // The preview of the selected template.
    QString Tresc() const;
    bool PodgladWidoczny() const;
    QString OpisPliku() const;

    void DrukujWzorzec();
    // Asks for the new text in the long-text box and saves it.
    void EdytujTresc();
    void ZapiszTresc(const QString& text);
    // Asks whether to make a variant and for its suffix.
    void PrzygotujWariant();
    void UtworzWariant(const QString& suffix);
    // Asks before deleting the selected variant.
    void UsunWariant();

    T_woxListbox* lbWzorce = nullptr;
    QLabel* lbPlik = nullptr;
    QWidget* pPrawy = nullptr;
    QPlainTextEdit* mTresc = nullptr;
    QCheckBox* cbOstatnieDane = nullptr;
    QPushButton* bDrukuj = nullptr;
    QPushButton* bEdytuj = nullptr;
    QPushButton* bWariant = nullptr;
    QPushButton* bUsun = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pokazWybrany();
    bool wypelniono_ = false;
};
