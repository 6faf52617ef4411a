#pragma once
// "Książka - Zasysanie" and "Ryczałt - zasysanie danych": the pull-in windows of a book month
// and of a lump-sum month. Each lists the source kinds with the month's new documents, the
// follow-up actions, and on "Zassij!" makes the entries under the month's lock and shows what
// was pulled in. The candidates are gathered once, when the window is shown.
#include "ui/woxForm.h"

#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxZasysanieRyczaltu.h"

#include <QMap>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TWoxCheckListBox;

class TeZasysanie : public TwoxForm {
    Q_OBJECT
public:
    TeZasysanie(TwoxMiesiacPodatkowy& miesiac, const QString& rejestr, QWidget* owner = nullptr);

    void FormShow();
    void WypelnijRodzaje();
    void DodajRodzaj(int rodzaj);
    void lbCoClick();
    // Runs the pull-in; false when refused or declined (the window stays open).
    bool bGotoweClick();
    bool RodzajZaznaczony(int rodzaj) const;
    bool CzynnoscZaznaczona(int kod) const;
    const TKandydaciZasysania& Kandydaci(int rodzaj) { return kandydaci_[rodzaj]; }

    QLabel* lbMiesiac = nullptr;
    TWoxCheckListBox* lbCo = nullptr;
    TWoxCheckListBox* lbCzynnosci = nullptr;
    QPlainTextEdit* mDokumenty = nullptr;
    QPushButton* bGotowe = nullptr;
    // Kinds ticked when the window opens (empty: every kind).
    TRodzajeZrodel Preset = 0;

protected:
    virtual QList<int> rodzaje() const = 0;
    virtual TKandydaciZasysania zbierz(int rodzaj) = 0;
    virtual int usunAutomatyczne() = 0;
    // Pulls the ticked kinds in; the summary's text.
    virtual QString zassij() = 0;
    virtual void sortuj() = 0;
    virtual void przelicz() = 0;
    // The last step under the month's lock, after the refresh.
    virtual void przedOdblokowaniem() {}
    // A candidate's lines in the memo.
    virtual QString opisKandydata(int rodzaj, TWoxCommonObject& dokument);

    TwoxMiesiacPodatkowy& miesiac_;
    QMap<int, TKandydaciZasysania> kandydaci_;
    int usunieto_ = 0;
    bool pokazane_ = false;

private:
    void showEvent(QShowEvent* event) override;
    QString rejestr_;
};

class TeKsiazka_Zasysanie : public TeZasysanie {
    Q_OBJECT
public:
    explicit TeKsiazka_Zasysanie(TMiesiacKsiazka& miesiac, QWidget* owner = nullptr);
    // Checks the month, shows the window modally; true when the pull-in ran.
    static bool Zassij(TMiesiacKsiazka& miesiac);

protected:
    QList<int> rodzaje() const override { return RodzajeZasysaniaKsiazki(); }
    TKandydaciZasysania zbierz(int rodzaj) override { return KandydaciKsiazki(ksiazka_, rodzaj); }
    int usunAutomatyczne() override { return UsunWpisyAutomatyczneKsiazki(ksiazka_); }
    QString zassij() override;
    void sortuj() override { ksiazka_.Sortuj(); }
    void przelicz() override { ksiazka_.Przelicz(); }

private:
    TMiesiacKsiazka& ksiazka_;
};

class TeRyczalt_Zasysanie : public TeZasysanie {
    Q_OBJECT
public:
    explicit TeRyczalt_Zasysanie(TMiesiacRyczalt& miesiac, QWidget* owner = nullptr);
    static bool Pokaz(TMiesiacRyczalt& miesiac, TRodzajeZrodel preset = 0);

protected:
    QList<int> rodzaje() const override { return RodzajeZasysaniaRyczaltu(); }
    TKandydaciZasysania zbierz(int rodzaj) override { return KandydaciRyczaltu(ryczalt_, rodzaj); }
    int usunAutomatyczne() override { return UsunAutomatyczneRyczalt(ryczalt_); }
    QString zassij() override;
    void sortuj() override;
    void przelicz() override { ryczalt_.Przelicz(); }

private:
    TMiesiacRyczalt& ryczalt_;
};

// Fills the pull-in window hooks of the book and the lump-sum record.
void ZarejestrujOknaZasysania();
