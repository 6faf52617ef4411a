#pragma once
// The patient window "Pacjent": the patient's party data, doctor, insurance, chronic illnesses,
// allergies, medicines, remarks and consents; the employer and the authorised family member;
// the data card, the treatment consent, pictures and the patient's visits, documents and
// prescriptions.
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TPacjent;
class TWoxPanelDane;
class TwoxEdit;

class TePacjent : public TwoxForm {
    Q_OBJECT
public:
    explicit TePacjent(TPacjent& pacjent, QWidget* owner = nullptr);
    Q_INVOKABLE explicit TePacjent(QWidget* owner = nullptr);
    ~TePacjent() override;
    static bool Pokaz(TPacjent& pacjent);

    void FormShow();
    void Widocznosc();
    // The window's values into the patient.
    void Zapisz();
    void bGotoweClick();
    void bDrukujKarteDanychClick();
    void bZgodaClick();
    void bZdjeciaClick();
    void bSkopiujPacjentaClick();
    void bWizytyClick();
    void bDokumentyClick();
    void bReceptyClick();
    void DodajLekClick();

    QTabWidget* pc = nullptr;
    QLabel* lbNazwa = nullptr;
    TWoxPanelDane *frame_pacjent = nullptr, *frame_pracodawca = nullptr, *frame_rodzina = nullptr;
    TwoxEdit *eLekarz = nullptr, *eNFZ = nullptr, *eNumerUbezp = nullptr, *eUprawnienia = nullptr,
             *cbGrupaDyspanseryjna = nullptr, *eChorobyPrzewlekle = nullptr, *eAlergie = nullptr, *eLeki = nullptr,
             *eSkad = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QCheckBox *cbPrzewlekle = nullptr, *cbChceSMS = nullptr, *cbChceMaile = nullptr, *cbZgodaNaZnieczulenie = nullptr,
              *cbPracodawca = nullptr, *cbFrmaPlaci = nullptr, *cbUpowaznienie = nullptr, *cbJestOpiekun = nullptr;
    QPushButton *woxClickableLabel1 = nullptr, *bZdjecia = nullptr, *bDrukujKarteDanych = nullptr, *bZgoda = nullptr,
                *bSkopiujPacjenta = nullptr, *bGotowe = nullptr, *bWizyty = nullptr, *bDokumenty = nullptr,
                *bRecepty = nullptr;

    // The outside drug-information page "Dodaj" opens.
    static const QString StronaLekow;

private:
    std::unique_ptr<TPacjent> wlasny_;
    TPacjent& p_;
    bool panelPracodawcy_ = false, panelRodziny_ = false;
};
