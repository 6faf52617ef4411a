#pragma once
// The box in which document and card windows show one party, with the actions that fill it:
// choose a contractor, look one up by NIP, edit in place, add new, clear, copy. The contractor
// register installs the four procedures at start; the panel does not know it.
#include "core/woxGly.h"
#include "ui/woxBasePanel.h"

#include <QPointer>
#include <functional>
#include <memory>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class TWoxLabel;

enum TTypDanych { daneNazwa, daneAdres, daneUlica, daneNIP, danePESEL, daneKonto, daneBank, daneTelef, daneEmail, daneKSEF };
using TTypyDanych = quint16;   // bit n = TTypDanych n
constexpr TTypyDanych TypyDanych(std::initializer_list<TTypDanych> kinds)
{
    TTypyDanych s = 0;
    for (TTypDanych k : kinds)
        s |= TTypyDanych(1u << k);
    return s;
}

struct TWynikWyboru {
    bool OK = false;
    std::unique_ptr<TDane> Dane;   // the data to show; the panel copies it
    QObject* Obiekt = nullptr;
};

extern std::function<bool(TDane* dane)> ProceduraEdycji;
extern std::function<void(TWynikWyboru& wynik)> ProceduraWyboru;
extern std::function<void(TWynikWyboru& wynik)> ProceduraDodawania;
extern std::function<void(const QString& nip, int mode, TWynikWyboru& wynik)> ProceduraWyszukiwania;

class TWoxPanelDane : public TWoxBaseDanePanel {
    Q_OBJECT
public:
    explicit TWoxPanelDane(QWidget* parent = nullptr);
    ~TWoxPanelDane() override;

    // Ends the set-up of a panel made in code, as reading a window description does. Not needed
    // for a panel that is shown: it has its buttons from the start and settles on first show.
    void Loaded();

    // Actions.
    void Wybierz();
    void WyszukajPoNIP();
    void Wyszukaj(const QString& Text);
    void Edytuj();
    void Dodaj();
    void Wyczysc();
    void Skopiuj();

    TTypyDanych DaneTyp() const { return daneTyp_; }
    void SetDaneTyp(TTypyDanych value);
    bool ButtonWybierz() const { return buttonWybierz_; }
    void SetButtonWybierz(bool value);
    bool ButtonEdytuj() const { return buttonEdytuj_; }
    void SetButtonEdytuj(bool value);
    bool ButtonsVisible() const { return buttonWybierz_ && buttonEdytuj_; }
    void SetButtonsVisible(bool value);
    bool Wyszukuj() const { return wyszukuj_; }
    void SetWyszukuj(bool value);
    bool Martwy() const { return martwy_; }
    void SetMartwy(bool value);
    bool TrybKSEF() const { return trybKSEF_; }
    void SetTrybKSEF(bool value);
    QString MemoLabelCaption() const;
    void SetMemoLabelCaption(const QString& value);
    int MemoLabelSpacing() const { return memoLabelSpacing_; }
    void SetMemoLabelSpacing(int value);
    TColor MemoLabelFontColor() const { return memoLabelFontColor_; }
    void SetMemoLabelFontColor(TColor value);
    TWoxGlyph MemoLabelGlyph() const;
    void SetMemoLabelGlyph(TWoxGlyph value);
    int MemoLabelInnerBorder() const { return memoLabelInnerBorder_; }
    void SetMemoLabelInnerBorder(int value);

    std::function<void(QObject*)> OnWybierz, OnEdytuj, OnDodaj, OnWyszukaj;
    // This panel's own editor of its data (a person rather than a company); the program's party
    // editor when empty.
    std::function<bool(TDane* dane)> EdycjaDanych;

    void UpdateLayout() override;
    void ShowDane() override;
    using TWoxBaseDanePanel::ShowDane;
    QString GetSummary() const override;
    void SetModified(bool value) override;
    void RefreshMenu();   // states of the menu items as when it opens

    QPlainTextEdit* Memo();
    // The memo's caption; it drops the panel's action menu down.
    TWoxLabel* MemoLabel();
    TWoxLabel* PrzyciskWybierz() const { return bWybierz_; }
    TWoxLabel* PrzyciskEdytuj() const { return bEdytuj_; }
    QLineEdit* PoleNIP() const { return eNIP_; }
    QMenu* Menu() const { return menu_; }
    // The memo's text colour of the last ShowDane.
    TColor MemoColor() const { return memoColor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void makeButtonWybierz();
    void makeButtonEdytuj();
    bool handleKey(QKeyEvent* event);
    void takeResult(TWynikWyboru& wynik);

    TTypyDanych daneTyp_ = TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail});
    bool buttonWybierz_ = true, buttonEdytuj_ = true, wyszukuj_ = false, martwy_ = false, trybKSEF_ = false;
    int memoLabelSpacing_ = 4;
    int memoLabelInnerBorder_ = 0;
    TColor memoLabelFontColor_ = clNone;
    TColor memoColor_ = clNone;
    QPlainTextEdit* memo_ = nullptr;
    TWoxLabel* memoLabel_ = nullptr;
    TWoxLabel* bWybierz_ = nullptr;
    TWoxLabel* bEdytuj_ = nullptr;
    QLineEdit* eNIP_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction *miWybierz_ = nullptr, *miWyszukaj_ = nullptr, *miEdytuj_ = nullptr, *miDodaj_ = nullptr,
            *miWyczysc_ = nullptr, *miSkopiuj_ = nullptr;
};
