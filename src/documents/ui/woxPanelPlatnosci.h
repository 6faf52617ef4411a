#pragma once
// The payment-terms panel of the document editors: form of payment, term in days and due date,
// the paid state with its date, and the account the buyer pays to. Days and due date follow
// each other from the issue date; a term below zero means paid that many days before it. The
// panel tells the attached document of every change and gives its values back on demand.
#include "documents/woxFaBazowa.h"
#include "ui/woxBasePanel.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxLabel.h"

#include <QPointer>

enum TTypPaneluPlatnosci : quint8 { tpStandard, tpPionowy, tpPoziomy };

// What the document reads back.
struct TOdbierzPanelPlatnosci {
    QString Forma;
    TDateTime Termin = 0;
    TDateTime DataZaplaty = 0;
    bool Zaplacono = false;
    QString Konto;
};

// One entry of the account chooser.
struct TKontoDoWyboru {
    QString Opis;
    QString Konto;
    QString Bank;
};

class TWoxPanelPlatnosci : public TWoxBaseDanePanel, public TFaBazowa::TPanelPlatnosci {
    Q_OBJECT
public:
    explicit TWoxPanelPlatnosci(QWidget* parent = nullptr);
    ~TWoxPanelPlatnosci() override;

    // After a window description set the properties: the program's default form and term.
    void Loaded();
    void Wypelnij(TFaBazowa* dokument, TDane* sprzedawca, bool zaplacono, TDateTime dataZaplaty, TDateTime termin,
                  TDateTime dataWystawienia, const QString& forma, TDane* nabywca);
    void Odczytaj(TOdbierzPanelPlatnosci& wynik) const;
    // Keeps a copy of the buyer and takes its card's payment defaults.
    void Pokaz(const TDane* nabywca);
    // The accounts on offer, in the order the chooser shows them.
    QList<TKontoDoWyboru> KontaDoWyboru();
    virtual void WybierzKonto();
    void Rozmiesc();
    void Odswiez();

    // The document's side (TFaBazowa::TPanelPlatnosci).
    bool Widoczny() const override { return !isHidden(); }
    TFaBazowa::TWartosciPlatnosci Wartosci() const override;
    void Wypelnij(TFaBazowa* dokument) override;

    // ---- Published properties ----
    int Swiatlo() const { return swiatlo_; }
    void SetSwiatlo(int value);
    int IleDni() const { return ileDni_; }
    void SetIleDni(int value);
    QString Forma() const { return forma_; }
    void SetForma(const QString& value);
    QString Konto() const { return konto_; }
    void SetKonto(const QString& value);
    QString Bank() const;
    bool Zaplacono() const { return zaplacono_; }
    void SetZaplacono(bool value);
    bool JestZaplacono() const { return jestZaplacono_; }
    void SetJestZaplacono(bool value);
    TDateTime Termin() const { return termin_; }
    void SetTermin(TDateTime value);
    TDateTime DataZaplaty() const { return dataZaplaty_; }
    void SetDataZaplaty(TDateTime value);
    TColor EditBorderColor() const { return editBorderColor_; }
    void SetEditBorderColor(TColor value);
    TColor EditLabelColor() const { return editLabelColor_; }
    void SetEditLabelColor(TColor value);
    QString LabelZaplacono, LabelData, LabelForma, LabelIleDni, LabelTermin, LabelKonto;
    TTypPaneluPlatnosci Typ() const { return typ_; }
    void SetTyp(TTypPaneluPlatnosci value);
    // The issue date the terms count from: the document's, else today.
    TDateTime DataOdniesienia() const;

    // The children (nullptr once destroyed from outside).
    TwoxCheckBox* cbZaplacono() const { return cbZaplacono_; }
    TwoxDateEdit* eDataZaplaty() const { return eDataZaplaty_; }
    TwoxEdit* eForma() const { return eForma_; }
    TwoxIntEdit* eIleDni() const { return eIleDni_; }
    TwoxDateEdit* eTermin() const { return eTermin_; }
    TwoxEdit* eKonto() const { return eKonto_; }
    TWoxLabel* lbBank() const { return lbBank_; }

    // Room for every row with its label above it, in the panel's font.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Leaving the form, days or due-date edit runs its handler again; a click of the payment-date
    // edit runs the paid handler.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int odstepWierszy() const;
    void hForma();
    void hIleDni();
    void hTermin();
    void hZaplacono();
    void hDataZaplaty();
    void hKonto();
    void powiadom();
    void domyslneNabywcy(const TDane* nabywca);
    void widocznoscKonta();
    void pokazDate(TwoxDateEdit* e, TDateTime d);
    void pokazTekst(T_woxEdit* e, const QString& t);

    QPointer<TwoxCheckBox> cbZaplacono_;
    QPointer<TwoxDateEdit> eDataZaplaty_;
    QPointer<TwoxEdit> eForma_;
    QPointer<TwoxIntEdit> eIleDni_;
    QPointer<TwoxDateEdit> eTermin_;
    QPointer<TwoxEdit> eKonto_;
    QPointer<TWoxLabel> lbBank_;

    TFaBazowa* dokument_ = nullptr;
    TDane* sprzedawca_ = nullptr;
    TDateTime dataWystawienia_ = 0;
    TDateTime termin_ = 0;
    TDateTime dataZaplaty_ = 0;
    int swiatlo_ = 4;
    int ileDni_ = 0;
    QString forma_;
    QString konto_;
    bool zaplacono_ = false;
    bool jestZaplacono_ = true;
    TColor editBorderColor_ = clNone;
    TColor editLabelColor_ = clNone;
    TTypPaneluPlatnosci typ_ = tpStandard;
    // Set while the panel writes into its own children: their change events are not the user's.
    int piszeSam_ = 0;
    // Set while the document fills the panel: no change goes back to it.
    bool wypelnia_ = false;
};
