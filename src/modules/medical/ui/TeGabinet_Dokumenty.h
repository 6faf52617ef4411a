#pragma once
// The module window "Gabinet - Dokumenty": the patients on the left and the chosen patient's
// documents (referrals, certificates, data cards, consents) on the right; for one patient the
// list of patients is hidden.
#include "ui/woxForm.h"

#include <QList>

#include <memory>

class QPushButton;
class QWidget;
class TPacjent;
class TWoxLabel;
class TwoxFiltrEdit;
class TwoxGrid;
class TwoxTempList;

class TeGabinet_Dokumenty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeGabinet_Dokumenty(QWidget* owner = nullptr);
    ~TeGabinet_Dokumenty() override;
    void UstawPacjenta(TPacjent* pacjent) { pacjent_ = pacjent; }

    Q_INVOKABLE void Refill();
    // The documents of the patient (nil: of every patient) into the right grid.
    void PokazDokumenty(TPacjent* pacjent);
    // The patient the actions work for: the window's, else the one chosen in the list (nil for none).
    TPacjent* Pacjent() const;
    void sgPacjenciClick();
    void bSkierowanieNoweClick();
    void bNoweZaswiadczenieClick();
    void bDrukZgodyClick();
    void bKartaDanychClick();

    QWidget* pLewy = nullptr;
    TwoxGrid *sgPacjenci = nullptr, *sg = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    TWoxLabel* lbPac = nullptr;
    QPushButton *bSkierowanieNowe = nullptr, *bNoweZaswiadczenie = nullptr, *bDrukZgody = nullptr, *bKartaDanych = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void nowyDokument(bool zaswiadczenie);
    TPacjent* pacjentDoDokumentu();
    TPacjent* pacjent_ = nullptr;
    QList<TPacjent*> pacjenci_;
    std::unique_ptr<TwoxTempList> dokumenty_;
};
