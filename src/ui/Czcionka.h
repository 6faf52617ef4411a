#pragma once
// The program's font dialog: a family from the recommended or all installed ones, a size from
// a fixed or given range, bold and italic where the caller allows, with a live preview; and
// the one-line description of a font shown beside font buttons.
#include "core/woxTypes.h"
#include "ui/woxColor.h"
#include "ui/woxListBox.h"
#include "ui/woxForm.h"
#include "ui/woxGreenCheckBox.h"

#include <QDateTime>
#include <QFont>
#include <QStringList>

class QSplitter;
class QListWidget;
class TwoxMemo;
class TwoxButton;
class TwoxTabControl;
class QTimer;
class TWoxLabel;

struct TCzcionka {
    bool Ok = false;
    QString Nazwa;
    int Rozmiar = 0;
    bool Pogrubiona = false;
    bool Kursywa = false;
};

TCzcionka FontToCzcionka(const QFont& Font);
void CzcionkaToFont(const TCzcionka& Record, QFont& Font);
// The six recommended families, installed or not.
QStringList CzcionkiInstalatora();
const QStringList& ZalecaneCzcionki();

class TeCzcionka : public TwoxForm {
    Q_OBJECT
public:
    explicit TeCzcionka(QWidget* owner = nullptr);

    // Styles: bit 0 offers bold, bit 1 italic. Sizes: both 0 give the fixed list.
    static TCzcionka Wybierz(const TCzcionka& Initial, int MinRozmiar, quint8 Styles, int MaxRozmiar);
    static void WybierzCzcionke(QFont& Font, int MinRozmiar, TCzcionka& Result, quint8 Styles, int MaxRozmiar);
    static QString OpisCzcionki(const QFont& Font, TColor FontColor = clBlack);

    void FormShow();
    void tcChange(bool bySender);
    void lbClick();
    void rozmiarClick();
    void cbPogrubionaClick();
    void cbKursywaClick();
    void bOKClick();
    void timerTimer();
    void OdswiezPrzyklad();

    TCzcionka Poczatkowa;
    quint8 Styles = 0;
    int MinRozmiar = 0;
    int MaxRozmiar = 0;
    bool Pokazane = false;
    QDateTime TerminPodgladu;
    int PreviewCount = 0;   // previews made so far

    TWoxLabel* lbInfo = nullptr;
    TwoxTabControl* tc = nullptr;
    TwoxListbox* lb = nullptr;
    TwoxListbox* rozmiar = nullptr;
    TwoxMemo* przyklad = nullptr;
    QSplitter* Splitter1 = nullptr;   // between the families and the sizes
    QSplitter* Splitter2 = nullptr;   // between the lists and the sample
    TWoxGreenCheckBox* cbPogrubiona = nullptr;
    TWoxGreenCheckBox* cbKursywa = nullptr;
    TwoxButton* bOK = nullptr;
    QTimer* timer = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void schedulePreview(int msecs);
    void selectText(QListWidget* list, const QString& text);
};
