#pragma once
// The shell's own windows: the About window, the module list "Moduły", the help window "Pomoc"
// and the start page that stands in until the KSeF start page registers itself.
#include "shell/woxOProgramie.h"
#include "ui/woxForm.h"

#include <QPointer>

class QAction;
class QColor;
class QFont;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TwoxPageControl;
class QTimer;
class TWoxLabel;
class TwoxClickableLabel;
class TwoxEdge;
class TwoxGrid;
class TwoxTabControl;
class TModul;

class TeAbout : public TwoxForm {
    Q_OBJECT
public:
    explicit TeAbout(QWidget* owner = nullptr);
    void ZbudujStroneOProgramie();
    void PrzyjmijInformacje(const TWatekInfo& Info);
    void TimerTimer();
    const TWatekInfo& Info() const { return info_; }
    QString Strona() const { return strona_; }

    TwoxEdge* edge = nullptr;
    QTimer* Timer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TWatekInfo info_;
    QString strona_;
};

class TeModuly : public TwoxForm {
    Q_OBJECT
public:
    explicit TeModuly(QWidget* owner = nullptr);
    void WypelnijModuly();
    TModul* WybranyModul() const;
    void sgClick();
    void miUlubionyClick();
    void miStartowyClick();
    void miUkrytyClick();
    void miWiecejInformacjioTymModuleClick();
    // The modules shown, in row order.
    const QList<TModul*>& Moduly() const { return moduly_; }

    QTabWidget* pc = nullptr;
    TwoxTabControl* tcMenu = nullptr;
    TwoxGrid* sg = nullptr;
    QPlainTextEdit* mStatus = nullptr;
    QPlainTextEdit* mInformacje = nullptr;
    TWoxLabel* bNaStarcie = nullptr;
    TWoxLabel* bUlubiony = nullptr;
    TWoxLabel* bUkryty = nullptr;
    TwoxClickableLabel* bWiecej = nullptr;
    QMenu* pm = nullptr;
    QAction* miWiecejInformacji = nullptr;
    QAction* miUlubiony = nullptr;
    QAction* miStartowy = nullptr;
    QAction* miUkryty = nullptr;
    TwoxEdge* edge = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<TModul*> moduly_;
    bool wypelnione_ = false;
};

class TePomoc : public TwoxForm {
    Q_OBJECT
public:
    explicit TePomoc(QWidget* owner = nullptr);
    void pcChange();

    TwoxPageControl* pc = nullptr;
    TwoxEdge* edgePomoc = nullptr;
    TwoxEdge* edgeNapisz = nullptr;
    TwoxClickableLabel* bNoweZgloszenie = nullptr;
    QPlainTextEdit* mDaneTechniczne = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The start page until the KSeF start page is built: the program, the identity and the
// modules opened last, each a link.
class TeStartPowloki : public TwoxForm {
    Q_OBJECT
public:
    explicit TeStartPowloki(QWidget* owner = nullptr);
    void Odswiez();
    QLabel* lbTresc = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The colours of a module's row in the module list when it is not selected: started with the
// program, the start page, favourite and hidden, later ones overriding earlier ones.
void KolorWierszaModulu(const TModul& m, QColor& tlo, QColor& tekst, QFont& styl);

// Registers the windows above (the start page only while no other is registered).
void ZarejestrujOknaPowloki();
// "Przejdź do modułu..." and "Moduły programu...": the module list, modally.
void PokazModuly();
// "O programie".
void PokazOProgramie();
