#pragma once
// The multi-select dialog: any number of items of a list ticked, within a maximum count.
#include "core/woxStrings.h"
#include "ui/woxForm.h"

#include <memory>

class QMenu;
class TWoxCheckListBox;
class TwoxButton;
class TWoxLabel;

// The object value that marks an item to be ticked at the start (-1.0000 in hundredths).
constexpr qint32 kMultiSelMarked = -100;

struct TwoxMultiSelResult {
    bool ok = false;
    std::unique_ptr<TWoxStrings> list;   // the ticked items with their objects
};

class TeWoxMultiSelCheckBox : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxMultiSelCheckBox(QWidget* owner = nullptr);

    static bool Wybierz(const TCustomWoxStrings* Source, TCustomWoxStrings* Target, const QString& Caption,
                        const QString& Prompt, bool TickAll, int MaxCount, bool TickMarked);
    static void WybierzObiekty(const TCustomWoxStrings* Source, const QString& Caption, TwoxMultiSelResult& Result,
                               bool TickMarked, int MaxCount, bool TickAll, const QString& Prompt);

    void FormShow();
    void bOKClick();
    void ZaznaczWszystko(bool tick);
    void Sortuj();
    void SkopiujDoSchowka();

    const TCustomWoxStrings* Source = nullptr;
    TCustomWoxStrings* Target = nullptr;
    int MaxCount = 0;
    bool TickAll = false;
    bool TickMarked = false;

    TWoxLabel* lbPrompt = nullptr;
    TWoxCheckListBox* lb = nullptr;
    TWoxLabel* lOpcje = nullptr;
    TwoxButton* bOK = nullptr;
    QMenu* pm = nullptr;

private:
    QList<TObject*> objects_;
};
