#pragma once
// "Wybierz nawigację": a list of download-log entries and, beside it, the answer of the chosen
// one. The answer is written to a file of this user's own temporary folder and shown as plain
// text with scripts off: it came from a server and is no page of ours.
#include "ui/woxForm.h"

#include <QList>

class QListWidget;
class QPushButton;
class TNawigacjaAP;
class TwoxEdge;

class TePaczkaKSEF_Wybierz : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePaczkaKSEF_Wybierz(QWidget* owner = nullptr);
    ~TePaczkaKSEF_Wybierz() override;

    // The entries to choose from, in the list's order.
    void UstawNawigacje(const QList<TNawigacjaAP*>& Wpisy);
    TNawigacjaAP* Wybrana() const;
    // The chosen entry's answer (or the hint without a choice) into the browser control; an
    // inactive control is switched on first and comes back here when it is ready.
    void PokazWybrana();
    void bGotoweClick();
    // The page PokazWybrana shows and the temporary file it last wrote.
    QString Strona() const { return strona_; }
    QString PlikTymczasowy() const { return plik_; }

    // The picker over the entries: the chosen one, or none when the window is closed.
    static TNawigacjaAP* Wybierz(const QList<TNawigacjaAP*>& Wpisy);

    QListWidget* lb = nullptr;
    TwoxEdge* edge = nullptr;
    QPushButton* bGotowe = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void edgeActive();
    void usunPlik();
    QList<TNawigacjaAP*> wpisy_;
    QString plik_;
    QString strona_;
};
