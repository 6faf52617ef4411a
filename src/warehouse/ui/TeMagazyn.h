#pragma once
// The warehouse module "Magazyn" (every WZ, RW, PZ, PW and MM of the period, new documents,
// invoices to a WZ or PZ, the lines and print table of the chosen one, the JPK_MAG export) and
// the window of one warehouse document "Dokument WZ/PZ".
#include "ui/woxForm.h"
#include "warehouse/woxDef_Magazyn.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TWoxPanelDane;
class TWoxPanelGrida;
class TwoxCzytnikEdit;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;
class TFaktura;

// What the module needs of later areas: the JPK_MAG file of the period's documents, the
// summary chart of the listed documents and the print table of a document (no document: an
// empty table) filled into a grid, which reads it for as long as the returned keeper lives.
struct TOknaMagazynuHooks {
    std::function<void(TDateTime od, TDateTime do_, TwoxObjectList& dokumenty)> EksportJPK_MAG;
    std::function<void(QWidget* panel, TwoxObjectList& dokumenty)> Wykres;
    std::function<std::shared_ptr<void>(TwoxGrid& siatka, TFaktura* dokument)> TabelaDokumentu;
};
extern TOknaMagazynuHooks OknaMagazynuHooks;

class TeMagazyn : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeMagazyn(QWidget* owner = nullptr);
    ~TeMagazyn() override;

    Q_INVOKABLE void Refill();
    // A new document of the class through its editor into the warehouse store; True when stored.
    bool NowyDokument(const TwoxClass& klasa);
    bool NoweMM();
    // "Faktura do WZ" / "Faktura zakupowa do PZ" on the selected row.
    void FakturaDoWZ();
    void FakturaDoPZ();
    void EksportJPK();
    // The lower tab of the selected row.
    void PokazDolny();
    TFaMagazynowa* Wybrany() const;
    // The selected document; without one the user is told to select one.
    TFaMagazynowa* Wymagany() const;
    TwoxTempList* Lista() const { return lista_.get(); }

    TwoxGrid *sg = nullptr, *sgDolny = nullptr, *sgTabela = nullptr;
    QTabWidget* pcDolny = nullptr;
    QWidget* pWykres = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The invoice made to the WZ or PZ is stored through its editor, then recorded in it.
    void fakturaDoDokumentu(const TwoxClass& klasa, const QString& pytanie, TBazaX1* baza,
                            const std::function<TFaktura*(TFaktura&)>& utworz);
    bool pokazany_ = false;
    std::unique_ptr<TwoxTempList> lista_, pozycje_;
    std::shared_ptr<void> tabela_;
};

class TeWzPz : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWzPz(TFaMagazynowa& dokument, QWidget* owner = nullptr);
    ~TeWzPz() override;
    static bool Pokaz(TFaMagazynowa& dokument);

    void FormShow();
    void Refill();
    // "Gotowe": numbered, checked (warnings asked about), stock updated; False when the user
    // declined the warnings and the window stays open.
    bool Akceptuj();
    // "Dodaj z magazynu F3" over the given goods (the picker's choice).
    void DodajZMagazynu(const QList<TTowar*>& towary);
    void DodajZMagazynuClick();
    void DopiszDoMagazynuClick();
    // The barcode field: the item of the code with the price and quantity the dialog gave
    // (the dialog is asked only when ask is set); the picker when no item has the code.
    void CzytnikEnter();
    TTowar* DodajZCzytnika(TTowar& towar, Currency cena, Currency ilosc);
    void PokazSume();

    // The price and quantity of a scanned item; unset, the input dialog.
    static std::function<bool(TTowar& towar, Currency& cena, Currency& ilosc)> CenaIIloscSkanu;

    QTabWidget* pc = nullptr;
    TwoxPropGrid *dokument = nullptr, *wiecej = nullptr;
    TWoxPanelDane *pNabywca = nullptr, *pSprzedawca = nullptr, *pOdbiorca = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TwoxGrid* sg = nullptr;
    QLabel* lbSuma = nullptr;
    TwoxCzytnikEdit* eCzytnik = nullptr;

private:
    TFaMagazynowa& dok_;
    std::unique_ptr<TwoxTempList> pozycje_;
    QMetaObject::Connection fokus_;
};

// Fills the warehouse module's hooks and registers its windows (program start).
void ZarejestrujOknaDokumentowMagazynowych();
