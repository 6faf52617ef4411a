#pragma once
// The goods catalogue: "Towary handlowe" (goods and services of one warehouse with stock
// columns, a movement pane, price cuts, cloning and the warehouse documents of one item) and
// "Usługi" (the services of every warehouse with their last sale).
#include "ui/woxForm.h"
#include "warehouse/woxPrzecena.h"

#include <QVector>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QTabBar;
class QTimer;
class TBazaX1;
class TWoxPanelGrida;
class TWoxPanelObiektu;
class TwoxGrid;
class TwoxTempList;

// The letter tab a filter text selects: its first letter without Polish marks, upper case; "*"
// without one or for a letter the tabs lack (X).
QString LiteraFiltru(const QString& filtr);
// The letter tabs: "*", then A to Z without X.
QStringList LiteryZakladek();
// The catalogue's record test: deleted records only with the option "Odczytaj obiekty
// usunięte"; co: 0 everything, 1 goods, 2 goods in stock, 3 services; a filter text, else the
// letter of the name ("*" any).
bool TowarDoListy(TTowar& t, int co, const QString& filtr, const QString& litera);
// The per-unit quantity summary: "12 szt. · 2,5 kg · " (a zero total shows no number).
QString PodsumowanieJednostek(const QList<QPair<QString, Currency>>& sumy);

class TeTowary : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeTowary(QWidget* owner = nullptr);
    ~TeTowary() override;

    void OdbudujZakladki();
    void Refill();
    TBazaX1* Magazyn() const;
    TTowar* Wybrany() const;
    // The selected item; without one the user is told to select one.
    TTowar* Wymagany() const;
    void PokazRuchy();
    // New goods item or service of the current warehouse through its editor.
    bool Nowy(bool usluga);
    // A copy of the selected item (no quantity, no EAN, " - kopia") through its editor.
    bool Sklonuj();
    // The price cut of the selected rows; pytaj answers each item's question (unset: the box).
    void Przecena(const TPrzecena& p, const QString& uwagi, bool potwierdzaj);
    void PrzecenaClick();
    // A WZ, PZ or MM with the selected item through its editor into the warehouse store.
    void DokumentZTowaru(const TwoxClass& klasa);
    // The main window keeps this as the module's summary on its start-page tile.
    void GetStanModulu(TPodsumowanieModulu& rec) override;

    QTabBar *ts = nullptr, *tcCo = nullptr, *tsLitery = nullptr;
    QLineEdit* eFiltr = nullptr;
    QCheckBox* cbRuchy = nullptr;
    // add goods or a service, change, delete, clone; list print, table, more, warehouse settings
    TWoxPanelObiektu* panelObiektu = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxGrid *sg = nullptr, *sgRuchy = nullptr;
    QWidget* bKompaktuj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wybierzLitere();
    bool pokazany_ = false;
    bool wypelnianie_ = false;
    QString filtr_;
    QString stan_;
    QVector<TBazaX1*> magazyny_;
    std::unique_ptr<TwoxTempList> lista_, ruchy_;
    QTimer* pauza_ = nullptr;
};

class TeUslugi : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeUslugi(QWidget* owner = nullptr);
    ~TeUslugi() override;

    // The main window's filter text; unset, the main window's own.
    static std::function<QString()> TekstFiltru;

    Q_INVOKABLE void Refiff();
    TTowar* Wybrany() const;
    bool Nowa();
    bool Sklonuj();

    QTabBar* tsLitery = nullptr;
    QCheckBox* cbSprzedaz = nullptr;
    // list print and more
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
    QVector<TBazaX1*> bazy_;
    std::unique_ptr<TwoxTempList> lista_;
};

void ZarejestrujOknaTowarow();
