#pragma once
// The tax stocktaking windows: the list "Spis z natury", one count "Podatkowy spis z natury"
// (data, positions, printed page) and one position.
#include "ui/woxForm.h"
#include "warehouse/ui/TeListaOkresu.h"
#include "warehouse/woxDef_Spisy.h"

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TStronaWydruku;
class TWoxPanelGrida;
class TwoxEdge;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;

class TeSpisy : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSpisy(QWidget* owner = nullptr);

    // "Nowy spis z natury": the dialog, the scan, the question, the count through its editor.
    void NowySpisClick();
    // The scan of the store with the options, confirmed by the question ("Nie" by default);
    // True when the count was stored.
    bool NowySpis(TBazaX1* baza, const TOpcjeSpisu& opcje);

    QLabel* lbPouczenie = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;
};

class TeSpis : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSpis(TSpis& spis, QWidget* owner = nullptr);
    ~TeSpis() override;

    void FormShow();
    void WypelnijPozycje();
    // "Gotowe": the top description back into the count, a number when it has none yet.
    void Gotowe();
    // "Odśwież": the count's page into its HTML file, shown with scripts off; the file name.
    QString Odswiez();
    // "Wydruk do PDF": the page onto A4 portrait with 10 mm margins into the file.
    void WydrukDoPdf(const QString& plik, std::function<void(bool ok)> done = nullptr);
    // "Wydruk papierowy": the page's own print to a printer the user picks.
    void WydrukPapierowy();
    QString PlikHtml() const;
    QString PlikPdf() const;

    QTabWidget* pc = nullptr;
    TwoxPropGrid* uf = nullptr;
    QPlainTextEdit *mUwagi = nullptr, *mOpis = nullptr;
    TwoxGrid* sgPozycje = nullptr;
    TwoxEdge* edge = nullptr;
    QPushButton *bPdf = nullptr, *bPapier = nullptr;

private:
    TStronaWydruku* wydruk_ = nullptr;
    TSpis& spis_;
    std::unique_ptr<TwoxTempList> pozycje_;
};

class TeSpis_Pozycja : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSpis_Pozycja(TPozycjaSpisu& pozycja, QWidget* owner = nullptr);
    ~TeSpis_Pozycja() override;
    TwoxPropGrid* uf = nullptr;
};

void ZarejestrujOknaSpisow();
