#pragma once
// The invoice metadata of one metadata query ("Paczka API KSEF: Faktury"): the rows with how
// each stands against the program's own KSeF invoice records and documents.
#include "ksef/client/ksefMetadane.h"
#include "ui/woxColor.h"
#include "ui/woxForm.h"

#include <QHash>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TwoxGrid;
class TwoxTempList;

class TeApi_Faktury : public TwoxForm {
    Q_OBJECT
public:
    // Wpis: the logged call the list was read from (its request gives subject and dates).
    TeApi_Faktury(TMetaFaktury& Lista, TNawigacjaKSEF* Wpis, QWidget* owner = nullptr);
    ~TeApi_Faktury() override;
    // False always: no control closes it with OK.
    static bool Pokaz(TMetaFaktury& Lista, TNawigacjaKSEF* Wpis);

    void Wypelnij();
    void bPotwierdzenieTransakcjiClick();
    TMetaFaktura* Wybrana() const;
    // The row's standing (the invoice exchange's, or the files on disk without it).
    TStanMetaFaktury Stan(const TMetaFaktura& Wiersz) const;

    TMetaFaktury& Lista;
    int Podmiot = 0;
    QLineEdit* eSrodowisko = nullptr;
    QLineEdit* eKontekst = nullptr;
    QLineEdit* ePobrano = nullptr;
    QLineEdit* ePodmiot = nullptr;
    QLineEdit* eDataOd = nullptr;
    QLineEdit* eDataDo = nullptr;
    QCheckBox* cbNiepelne = nullptr;
    QCheckBox* cbObciete = nullptr;
    QPushButton* bPotwierdzenieTransakcji = nullptr;
    TwoxGrid* sg = nullptr;

    static std::function<void(TeApi_Faktury*)> ModalnyTest;

private:
    std::unique_ptr<TwoxTempList> wiersze_;              // what the grid shows
    QHash<const TMetaFaktura*, TStanMetaFaktury> stany_;   // each row's standing, taken at the fill
};

// Colours of the grid (Windows colour values: blue, green, red).
constexpr TColor KolorZielonyFaktury = 0x009376;
constexpr TColor KolorSzaryFaktury = 0x777777;
constexpr TColor KolorBurszynowyFaktury = 0x4AD6FF;
