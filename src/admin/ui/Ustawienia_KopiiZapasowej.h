#pragma once
// The backup settings of the current identity: folders, frequency, disc burning and the
// password (kept sealed; shown on request for 15 seconds).
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class TeKopiaZapasowa_Opcje : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKopiaZapasowa_Opcje(QWidget* owner = nullptr);
    static bool Execute();

    void FormShow();
    void bOKClick();
    void tbKopiaCoIleChange(bool byUser);
    void eFolderKopiiZapasowychChange();
    void cbKopiaZapasowa_UsePassClick();
    void lbKopiaZapasowaPassClick();
    void eFolderKopiiZapasowychButtonClick();
    void eDrugiFolderKopiiZapasowychButtonClick();

    QLineEdit* eFolderKopiiZapasowych = nullptr;
    QPushButton* bFolder1 = nullptr;
    QLineEdit* eDrugiFolderKopiiZapasowych = nullptr;
    QPushButton* bFolder2 = nullptr;
    QSlider* tbKopiaCoIle = nullptr;
    QLabel* lbKopiaCoIle = nullptr;
    QLabel* lbWtymFolderze = nullptr;
    QCheckBox* cbKopiaZapasowa_Nagraj = nullptr;
    QCheckBox* cbKopiaZapasowa_UsePass = nullptr;
    QLabel* lbKopiaZapasowaPass = nullptr;
    QCheckBox* cbChmura = nullptr;
    QPushButton* bOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pokazHaslo();
    bool wypelniony_ = false;
    bool shown_ = false;
};
