#pragma once
// The pick dialog: one item of the caller's list, with a live filter over the shown texts.
#include "core/woxStrings.h"

#include <QDialog>
#include <QVector>

class QListWidget;
class TwoxButton;
class TWoxLabel;
class TwoxFiltrEdit;

// Flags of WybierzZListy.
constexpr quint8 pdAbortWhenNone = 1;   // nothing chosen: the silent cancel
constexpr quint8 pdNoBorder = 2;
constexpr quint8 pdSingleAtOnce = 4;    // one item is chosen without the dialog
constexpr quint8 pdNamesOnly = 8;       // name=value lines show their name

void WybierzZListy(const TCustomWoxStrings* Strings, const QString& Caption, const QString& Info, int StartIndex,
                   const QString& BottomInfo, quint8 Flags, TPickResult& Result);
void WybierzTekst(const TCustomWoxStrings* List, const QString& Caption, const QString& Text, QString& Chosen);
TObject* WybierzObiekt(const TCustomWoxStrings* Strings, const QString& Caption, const QString& Info, TObject* Obj);
void WybierzObiektZListy(const TCustomWoxStrings* Strings, const QString& Caption, TObject* Obj, TPickResult& Result,
                         quint8 Flags);
// Result.Index is the position of the chosen value.
void WybierzZTablicy(const QStringList& Values, const QString& Caption, const QString& Info, int StartIndex,
                     const QString& BottomInfo, TPickResult& Result);
// Makes this dialog the pick dialog the core's string lists use.
void RegisterWoxPickDialog();

class TePickDlg : public QDialog {
    Q_OBJECT
public:
    explicit TePickDlg(QWidget* owner = nullptr);

    struct Item {
        QString shown;
        int index = -1;
    };
    QVector<Item> Items;

    void Filtruj();
    void Select(int callerIndex);
    int SelectedIndex() const;   // index in the caller's list; -1 when none

    TWoxLabel* lbInfo = nullptr;
    QListWidget* lb = nullptr;
    TWoxLabel* DolneInfo = nullptr;
    TwoxFiltrEdit* eFiltruj = nullptr;
    TwoxButton* bOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
