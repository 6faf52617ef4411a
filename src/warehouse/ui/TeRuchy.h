#pragma once
// The stock movement windows: one movement ("Ruch towaru"), the movements of a document line by
// line ("Ruchy magazynowe"), the movements of a goods item with manual movements ("Ruchy
// towaru"), the module of all movements by how well they are linked, and the stock update of
// a document ("Aktualizacja stanów magazynowych").
#include "ui/woxForm.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class QCheckBox;
class QDateTimeEdit;
class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableWidget;
class TPropozycjeStanow;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class TwoxTempList;

// Cell colours of the movement lists: a manual movement's row background, the text of values
// whose document or goods item is missing, the goods of a lost item that a document line still
// names.
QColor KolorRuchuRecznego();
QColor KolorBraku();
QColor KolorNazwanegoWPozycji();

// Reads an amount typed by the user ("1,5", "-3", "2.25"); false when it is none.
bool CzytajIlosc(const QString& tekst, Currency& wynik);
QString TekstIlosci(Currency c);

class TeRuch : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRuch(TRuch& ruch, QWidget* owner = nullptr);
    // Takes the edited values back into the movement; false when the quantity is not a number.
    bool Zapisz();
    void bGotoweClick();

    QDateTimeEdit* eData = nullptr;
    QLineEdit* eIlosc = nullptr;
    QLineEdit* eUwagi = nullptr;
    QCheckBox* cbWarunkowy = nullptr;
    QPushButton *bPokazTowar = nullptr, *bPokazDokument = nullptr, *bGotowe = nullptr;

private:
    TRuch& ruch_;
};

class TeRuchy_Dokumentu : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRuchy_Dokumentu(const QString& guidDokumentu, QWidget* owner = nullptr);
    ~TeRuchy_Dokumentu() override;
    Q_INVOKABLE void Refill();
    // The current line's movements, newest first, into the lower grid (none for a placeholder).
    void PokazRuchyPozycji();
    // A row of a movement that no line names.
    bool Zastepczy(const TTowar* t) const;

    QLabel *lbOpisDok = nullptr, *lbKontrahent = nullptr, *lbJakStany = nullptr;
    TwoxGrid* sgPozycje = nullptr;
    TwoxGrid* sgRuchy = nullptr;
    QPushButton *bEdytujDokument = nullptr, *bEdytujRuch = nullptr, *bUsun = nullptr;

private:
    QString guid_;
    TWoxBaseObject* dokument_ = nullptr;
    std::unique_ptr<TwoxTempList> lista_;         // lines of the document, then placeholders
    std::vector<std::unique_ptr<TTowar>> zastepcze_;
    std::unique_ptr<TwoxTempList> ruchyLista_;
};

class TeRuchy_Towaru : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRuchy_Towaru(const QString& guidTowaru, QWidget* owner = nullptr);
    ~TeRuchy_Towaru() override;
    Q_INVOKABLE void Refill();
    // "Dopisz ruch z ręki" with the dialog's answers; nullptr when a zero movement is declined.
    TRuch* DopiszRecznie(const QString& uwagi, bool recznie, Currency ilosc, const QString& numer, const QString& rodzaj);
    void DopiszRuchZRekiClick();
    TRuch* Wybrany() const;

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bDopisz = nullptr, *bZmien = nullptr, *bUsun = nullptr, *bRuchyDokumentu = nullptr;
    QMenu* pm = nullptr;

private:
    QString guid_;
    std::unique_ptr<TwoxTempList> lista_;
};

// The default quantity of a manual movement: what brings a negative stock back to 0.
Currency DomyslnaIloscRecznego(Currency stan);

class TeRuchy : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRuchy(QWidget* owner = nullptr);
    ~TeRuchy() override;
    Q_INVOKABLE void Refill();
    // The tab a movement falls under: 0 document and item found, 1 document without item,
    // 2 item without document, 3 neither.
    static int Powiazanie(TRuch& ruch);
    TRuch* Wybrany() const;

    TWoxBelkaFiltrujaca* belka = nullptr;
    QTabBar* tabs = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;

private:
    std::unique_ptr<TwoxTempList> lista_;
    QSet<const TRuch*> nazwaneWPozycji_;
};

class TeRuch_Aktualizacja : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRuch_Aktualizacja(TPropozycjeStanow& propozycje, QWidget* owner = nullptr);
    void Wypelnij();
    void ZaktualizujClick();
    void ZmienRuch(int wiersz);
    // "Pokaż towar powiązany": the warehouse item the selected proposal corrects, in its window.
    void PokazTowarPowiazany(int wiersz);
    // Captions the two disabled items with the document and its client before the popup opens.
    void OpiszPopup();

    QLabel *lbOpisDok = nullptr, *lbKontrahent = nullptr;
    QTableWidget* sg = nullptr;
    QPushButton* bZaktualizuj = nullptr;
    QMenu* pm = nullptr;
    QAction *miDokument = nullptr, *miKontrahent = nullptr;

private:
    TPropozycjeStanow& propozycje_;
};

// Fills a grid with the movements of the list (deleted ones are taken out of it first): for a
// goods item as owner "lp", "data", "numer", "dokument", "ilość", for any other owner "lp",
// "data", "kod", "towar", "ilość". Frees the list when asked.
void WypelnijTabeleRuchow(QTableWidget* grid, TwoxObjectList* lista, bool zwolnijListe, TWoxBaseObject* wlasciciel);

void PokazRuchyDokumentu(const QString& guidDokumentu);
void PokazRuchyTowaru(const QString& guidTowaru);

// Fills the warehouse's window hooks and registers its module windows (program start).
void ZarejestrujOknaMagazynu();
