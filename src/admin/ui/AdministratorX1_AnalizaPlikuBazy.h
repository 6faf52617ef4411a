#pragma once
// "Analiza pliku bazy danych": one X1 store file read straight from disk, marker by marker;
// every stored version of one object, one version opened as an object, and the rebuild into
// a clean file that takes the analysed file's place, the original kept in a ZIP archive.
#include "admin/woxAdministratorX1_AnalizaPlikuBazy.h"
#include "store/WoxList.h"
#include "ui/woxForm.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TwoxGrid;

class TeAdministratorX1_AnalizaOdbudowa : public TwoxForm {
    Q_OBJECT
public:
    explicit TeAdministratorX1_AnalizaOdbudowa(const QString& fileName, QWidget* owner = nullptr);
    ~TeAdministratorX1_AnalizaOdbudowa() override;

    // Empty FileName asks for a file; a missing file gives false and shows nothing. True only
    // after a completed rebuild.
    static bool Execute(QString fileName);

    void Analizuj();
    const TBazaX1Info& Analiza() const { return info_; }
    int Wierszy() const { return int(lista_.ItemCount()); }
    TZnacznikInfo* BiezacyZnacznik() const;
    QStringList Wystapienia() const;
    void PokazWystapienia();
    void PokazTenObiekt();
    void InformacjeTechniczne();
    void Odbuduj();

    QLabel* lbInfo = nullptr;
    QCheckBox* cbObiekty = nullptr;
    QCheckBox* cbWszystkie = nullptr;
    QCheckBox* cbWeryfikuj = nullptr;
    QCheckBox* cbUsuniete = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;
    QLabel* lbAnaliza = nullptr;
    QPushButton* bOdbuduj = nullptr;
    QTimer* timer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zmiana();

    QString plik_;
    TBazaX1Info info_;
    QString raport_;
    std::vector<std::unique_ptr<TZnacznikInfo>> znaczniki_;
    TwoxTempList lista_;
    qint64 zmiana_ = 0;
    bool pokazane_ = false;
};
