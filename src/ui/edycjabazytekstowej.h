#pragma once
// The text window: a text or list of lines in a plain editor, read-only with a copy button or
// editable with paste and sort.
#include "ui/woxForm.h"

class QAction;
class QMenu;
class TwoxMemo;
class TwoxButton;
class TCustomWoxStrings;
class TWoxStringList;
class TWoxLabel;
class TwoxClickableLabel;

void PokazTekst(const QString& Text, const QString& Caption, const QString& Label, bool WordWrap);
void PokazLinie(const TCustomWoxStrings* Lines, const QString& Caption, const QString& Label, bool WordWrap);

class TeBaza_Tekstowa : public TwoxForm {
    Q_OBJECT
public:
    explicit TeBaza_Tekstowa(QWidget* owner = nullptr);

    // Edits the lines of a word list; true when closed with "Gotowe" (the list then holds them).
    static bool EdytujLinie(TWoxStringList* List, const QString& Label);

    void SetReadOnly(bool Value);
    void SetWordWrap(bool Value);
    bool ReadOnly() const { return readOnly_; }
    bool WordWrap() const { return wordWrap_; }

    void FormShow();
    void bGotoweClick();
    void miKopiujClick();
    void bWklejClick();
    void bSortujClick();
    void pmPopup();

    const TCustomWoxStrings* Lista = nullptr;

    TWoxLabel* lbCaption = nullptr;
    TwoxMemo* mBaza = nullptr;
    QWidget* pDolny = nullptr;
    TwoxClickableLabel* woxClickableLabel1 = nullptr;
    TWoxLabel* bWklej = nullptr;
    TWoxLabel* bSortuj = nullptr;
    TwoxButton* bGotowe = nullptr;
    QMenu* pm = nullptr;
    QAction* miIloscLinii = nullptr;
    QAction* miKopiuj = nullptr;
    QAction* miWklej = nullptr;
    QAction* miSortuj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool readOnly_ = false;
    bool wordWrap_ = false;
};

// Makes these windows the core's editors of word lists and dictionaries.
void RegisterWoxTextWindows();
