#pragma once
// The remanent windows: the module "Remanent" (remanents of the period, a new one from a
// warehouse, the tax stocktaking shortcut), one remanent (data and lines before and after) and
// the counting of one line.
#include "ui/woxForm.h"
#include "warehouse/ui/TeListaOkresu.h"
#include "warehouse/woxDef_Remanenty.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TStronaWydruku;
class TwoxClickableLabel;
class TwoxEdge;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;

class TeRemanenty : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeRemanenty(QWidget* owner = nullptr);
    void NowyRemanentClick();

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;
};

class TeRemanent : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRemanent(TRemanent& remanent, QWidget* owner = nullptr);
    ~TeRemanent() override;
    void Refill();
    // "Odśwież": the lines' page into the remanent's HTML file, shown with scripts off.
    QString Odswiez();
    // "Wydruk do PDF": the page onto A4 portrait with 10 mm margins into the file.
    void WydrukDoPdf(const QString& plik, std::function<void(bool ok)> done = nullptr);
    void WydrukPapierowy();
    QString PlikHtml() const;
    QString PlikPdf() const;
    TwoxPropGrid* uf = nullptr;
    TwoxGrid* sg = nullptr;
    QLineEdit* eFiltr = nullptr;
    QCheckBox *cbPrzed = nullptr, *cbPo = nullptr, *cbKody = nullptr, *cbGrupa = nullptr, *cbLokalizacja = nullptr;
    TwoxEdge* edge = nullptr;
    QPushButton *bPdf = nullptr, *bPapier = nullptr;

private:
    TStronaWydruku* wydruk_ = nullptr;
    TRemanent& rem_;
    std::unique_ptr<TwoxTempList> pozycje_;
};

class TeRemanent_Pozycja : public TwoxForm {
    Q_OBJECT
public:
    TeRemanent_Pozycja(TRemanent& remanent, int indeks, QWidget* owner = nullptr);
    ~TeRemanent_Pozycja() override;
    void Pokaz(int indeks);
    // Takes the values back; a changed counted quantity books its difference.
    void Zapisz();
    TTowar* Linia() const;
    // The link label's click: the linked warehouse item's editor, then the label anew.
    void PokazTowar();

    TwoxPropGrid* uf = nullptr;
    QLineEdit* eNazwa = nullptr;
    QPlainTextEdit* eOpis = nullptr;
    TwoxClickableLabel* lbPowiazanie = nullptr;
    QLineEdit *eCenaEw = nullptr, *eWycena = nullptr, *eIlosc = nullptr, *eIloscStwierdzona = nullptr;
    QPushButton *bPoprzedni = nullptr, *bNastepny = nullptr;

private:
    void PokazPowiazanie();
    TRemanent& rem_;
    int indeks_ = 0;
};

// The remanent's window, and the counting window of one of its lines (a line of no remanent:
// False without a window); modal, True on OK.
bool PokazRemanent(TRemanent& remanent);
bool PokazPozycjeRemanentu(TTowar* pozycja);

void ZarejestrujOknaRemanentow();
