#pragma once
// The table window of a list grid: visible and extra columns, the table print, exports of the
// grid as tab-separated text, CSV or XML, the current row's object, and the objects of chosen
// rows written as XML files.
//
//     TeTabela::Pokaz(grid);   // modal; column changes stay with the grid
#include "ui/woxForm.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TWoxBaseObject;
class TeTabela_Wydruk;
class TwoxGrid;
class TwoxGridExport;

// Export kinds of the "Eksport" tab.
enum TRodzajEksportuTabeli { retTXT = 0, retCSV = 1, retXML = 2 };

// The grid's export of the kind, as lines.
QStringList EksportTabeli(TwoxGrid& Grid, int Rodzaj);
// What the memo shows: the lines, the XML with "&amp;" read as "&".
QString TekstEksportuDoPokazania(const QStringList& Linie, int Rodzaj);
// The file's bytes: TXT and CSV in Windows-1250, XML in UTF-8; lines end with CR LF.
QByteArray BajtyPlikuEksportu(const QStringList& Linie, int Rodzaj);
// Desktop + the letters and blanks of the owner form's name without "Te" + the extension.
QString NazwaPlikuEksportu(const QString& KlasaFormy, int Rodzaj);
// "Zapisz do pliku TXT · 3 linie · 1,2 kB".
QString TytulZapisuEksportu(int Rodzaj, int IleLinii, qint64 Bajty);
QString FiltrPlikuEksportu(int Rodzaj);

// Writes each common object of the list as an XML file into the folder; counts and sizes the
// files written. An object that fails is named in Bledy, the others go on.
struct TWynikEksportuObiektow {
    int Plikow = 0;
    qint64 Rozmiar = 0;
    QStringList Bledy;
};
TWynikEksportuObiektow EksportujObiektyDoXML(const QList<TWoxBaseObject*>& Obiekty, const QString& Folder);

class TeTabela : public TwoxForm {
    Q_OBJECT
public:
    explicit TeTabela(QWidget* owner = nullptr);
    ~TeTabela() override;

    static bool Pokaz(TwoxGrid* Grid);

    void UstawGrid(TwoxGrid* Grid);
    TwoxGrid* Grid() const { return grid_; }

    // The "Eksport" tab.
    void Przygotuj(int Rodzaj);
    void SkopiujDoSchowka();
    // Writes the prepared text of the chosen kind to the file (no dialog).
    void ZapiszDoPliku(const QString& Plik);
    void ZapiszDoPlikuDialog();
    int Rodzaj() const { return rodzaj_; }
    const QStringList& Przygotowany() const { return przygotowany_; }
    bool PrzygotowanoEksport() const { return przygotowano_; }

    // Columns.
    void WypelnijKolumny();
    void DodajKolumne();
    // The current row's object.
    void PokazBiezacyObiekt();
    void Poprzedni();
    void Nastepny();
    void SkopiujInformacje();
    void DrukujTabele();
    void PokazDane();
    void EksportujWybrane();

    QString InfoTekst() const { return infoTekst_; }

    QTabWidget* pc = nullptr;
    QWidget* tsSzczegoly = nullptr;
    QWidget* tsTabela = nullptr;
    QWidget* tsEksport = nullptr;
    QWidget* tsObiekt = nullptr;
    QWidget* tsCache = nullptr;
    QLabel* lbTabInfo = nullptr;
    QListWidget* lbStandardowe = nullptr;
    QListWidget* lbDodatkowe = nullptr;
    QWidget* pStandardowe = nullptr;
    QWidget* pDodatkowe = nullptr;
    QPlainTextEdit* mEksport = nullptr;
    QLabel* lbObiektInfo = nullptr;
    QPlainTextEdit* uf = nullptr;
    QPushButton* bPoprzedni = nullptr;
    QPushButton* bNastepny = nullptr;
    QPushButton* bBiezacy = nullptr;
    QLabel* lbNarzedzia = nullptr;
    QTableWidget* dg = nullptr;
    QMenu* pmNarzedzia = nullptr;
    TeTabela_Wydruk* wydruk = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void pokazPierwszyRaz();
    void zmianaZakladki(int index);
    void standardowaZmieniona(int row);
    void dodatkowaZmieniona(int row);

    TwoxGrid* grid_ = nullptr;
    std::unique_ptr<TwoxGridExport> eksporter_;
    int rodzaj_ = retTXT;
    QStringList przygotowany_;
    bool przygotowano_ = false;
    QString infoTekst_;
    bool pokazany_ = false;
    bool wypelniam_ = false;
};
