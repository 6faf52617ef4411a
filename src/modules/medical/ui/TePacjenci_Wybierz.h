#pragma once
// The patient picker "Wybierz pacjenta": the patients by a filter text or a letter tab; the
// chosen patient closes the window with OK; new patients and editing from its menu.
#include "ui/woxForm.h"

#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class TPacjent;
class TwoxFiltrEdit;
class TwoxGrid;
class TwoxTempList;

class TePacjenci_Wybierz : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePacjenci_Wybierz(QWidget* owner = nullptr);
    ~TePacjenci_Wybierz() override;
    // The picker modally; the chosen patient, nil when cancelled.
    static TPacjent* Wybierz();

    void Refill();
    TPacjent* Wybrany() const;
    void sgClick();
    void bWybierzClick();
    void bNowyPacjentClick();
    void EdycjaClick();

    QTabBar* ts = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;
    QLabel* lbNazwa = nullptr;
    QPlainTextEdit* lbDane = nullptr;
    QPushButton* bWybierz = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    std::unique_ptr<TwoxTempList> lista_;
};
