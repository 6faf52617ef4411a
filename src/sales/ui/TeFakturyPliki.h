#pragma once
// The invoice lists of files and bookings: "Wydruki faktur" (each invoice's PDF), "Faktury EJ"
// (the PDF and the electronic copy), "Księgowanie faktur" (how each invoice is booked) and
// "Brudnopisy faktur" (the drafts kept from before KSeF). The module list opens each through
// its static Pokaz; the main window calls Refill by name when its period or filter changes.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class TwoxPodgladPdf;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class T_WoxGrid;
class TFaktura;
class TwoxFakeRow;
class TwoxGrid;
class TwoxTempList;

// The period and text filter of the list windows: the main window's, unless a test sets them.
struct TOkresListyFaktur {
    static std::function<void(TDateTime& od, TDateTime& do_, QString& szukaj)> Okres;
    static void Pobierz(TDateTime& od, TDateTime& do_, QString& szukaj);
};

// Prints a list window's grid as the program's table, titled; an empty list is said so instead.
int DrukujTabeleFaktur(TwoxGrid* grid, const QString& tytul);

class TeFaktury_Wydruki : public TwoxForm {
    Q_OBJECT
public:
    // ej: the electronic copies' variant ("Faktury EJ") with its copy columns and actions.
    explicit TeFaktury_Wydruki(QWidget* owner = nullptr, bool ej = false);
    ~TeFaktury_Wydruki() override;
    static TeFaktury_Wydruki* Pokaz(QWidget* owner = nullptr);
    Q_INVOKABLE void Refill();

    TFaktura* Wybrana() const;
    void WybierzFakture(TFaktura* f);
    void Podglad();
    void WykonajplikPDF1Click();
    void bWyslijPDFClick();
    void bFolderDokumentowClick();
    // A link of the preview page; true when the address is the program's own (never navigated).
    bool Nawigacja(const QString& adres);

    TwoxGrid* sgW = nullptr;
    QMenu* pmW = nullptr;
    QStackedWidget* podglad = nullptr;
    QTextBrowser* strona = nullptr;
    TwoxPodgladPdf* widokPdf = nullptr;
    QPushButton *bFolderPDF = nullptr, *bWyslij = nullptr, *bDrukuj = nullptr, *bKopia = nullptr;
    // What the preview shows: the PDF's path, or empty with the page's HTML.
    QString PokazanyPdf, PokazanaStrona;

protected:
    void showEvent(QShowEvent* e) override;
    // The rows are read again (the files beside the invoices may have changed).
    void OdswiezWiersze();
    // The cells of an invoice's row, from column 1 on.
    virtual void Wiersz(T_WoxGrid* g, TwoxFakeRow* row, TFaktura& f);
    const bool ej_;
    std::unique_ptr<TwoxTempList> lista_;
    TFaktura* zapamietana_ = nullptr;
    bool gotowy_ = false;
    // while the grid is filled its row reports are not the user's choice
    bool wypelniam_ = false;
};

class TeFakturyEJ : public TeFaktury_Wydruki {
    Q_OBJECT
public:
    explicit TeFakturyEJ(QWidget* owner = nullptr);
    static TeFakturyEJ* Pokaz(QWidget* owner = nullptr);
    void Wykonajkopielektroniczn1Click();
    void Weryfikujkopielektroniczn1Click();
    void bFolderEJClick();

protected:
    void Wiersz(T_WoxGrid* g, TwoxFakeRow* row, TFaktura& f) override;
};

class TeFaktury_Ksiegowanie : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFaktury_Ksiegowanie(QWidget* owner = nullptr);
    ~TeFaktury_Ksiegowanie() override;
    static TeFaktury_Ksiegowanie* Pokaz(QWidget* owner = nullptr);
    Q_INVOKABLE void Refill();
    TFaktura* Wybrana() const;
    void FormulyKsiegowania();
    void ZaksiegujDoKsiazki();
    void ZaksiegujDoVAT();
    void DrukujWykaz();

    TwoxGrid* sgK = nullptr;
    QMenu* pmKsiegowanie = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void OdswiezWiersze();
    QList<TFaktura*> wybrane() const;
    // Books the chosen invoice through the tax books' hook; without it, the refusal.
    void zaksieguj(const std::function<bool(TFaktura&)>& hak, const QString& niedostepne);
    std::unique_ptr<TwoxTempList> lista_;
    TFaktura* zapamietana_ = nullptr;
    bool gotowy_ = false;
    bool wypelniam_ = false;
};

class TeFaktury_Brudnopisy : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFaktury_Brudnopisy(QWidget* owner = nullptr);
    ~TeFaktury_Brudnopisy() override;
    static TeFaktury_Brudnopisy* Pokaz(QWidget* owner = nullptr);
    Q_INVOKABLE void Refill();
    TFaktura* Wybrany() const;
    void Zmien();
    void WystawFakture();
    void PodgladWydruku();
    void DrukujWykaz();

    QLabel* baner = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QPushButton* bNowy = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    std::unique_ptr<TwoxTempList> lista_;
    bool gotowy_ = false;
};
