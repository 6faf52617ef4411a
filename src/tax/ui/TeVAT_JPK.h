#pragma once
// "JPK z deklaracją": one VAT month's JPK_V7M or JPK_V7K with its declaration. The register's
// sums beside the stored declaration fields, the fields the register cannot compute, the own
// company's data for the declaration, a working file ("brudnopis") and the fiscal file written
// through the JPK writer, the saved fiscal file and its corrections, their validation, and the
// Ministry's web application for sending, where the reference number is recorded.
//
// The Ministry's page is a remote page: it gets no host objects and no web messages. The
// month's closed flag is shown, never edited here: closing and opening are the month's own
// operations (the popup of the declaration grid), which refresh and check it first.
#include "tax/woxOknaRejestruVAT.h"
#include "ui/web/woxSilnikPrzegladarki.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;
class TMiesiacVAT;
class TwoxClickableLabel;
class TwoxDateEdit;
class TwoxEdge;
class TwoxEdit;
class TwoxGrid;
class TwoxPropGrid;

class TeVAT_JPK : public TwoxForm {
    Q_OBJECT
public:
    explicit TeVAT_JPK(QWidget* owner = nullptr);
    ~TeVAT_JPK() override;

    // The month's window, modal; true when closed with OK.
    static bool Pokaz(TMiesiacVAT& miesiac);
    // The address of the Ministry's application for sending JPK files.
    static QString AdresWysylkiJPK();

    void UstawMiesiac(TMiesiacVAT* miesiac);
    void FormShow();
    void OdswiezTytul();
    void Odswiez();
    void WczytajDaneUzytkownika();
    // The required marks of the user data follow "osoba niefizyczna".
    void StosujOsobeNiefizyczna();

    void bAktualizujPolaClick();
    void ZamknijMiesiacClick();
    void OtworzMiesiacClick();
    void DrukujDeklaracjeClick();
    void bWeryfikujClick();
    void bZastosujClick();
    void bZastosujDaneClick();
    void tsBrudnopisShow();
    void bBrudnopisJPKClick();
    void bBrudnopisJPK_V7Click();
    // The draft as the dialog chose it: fiscal or not, and the correction ticks.
    void GenerujBrudnopis(bool fiskalny, bool korektaEwidencji, bool korektaDeklaracji);
    void tsFiskalnyShow();
    void tcPlikiChange();
    void bFiskalnyJPKClick();
    // The fiscal file as the dialog chose it; the month must be closed.
    void GenerujFiskalny(const QString& plik, bool fiskalny, bool korektaEwidencji, bool korektaDeklaracji);
    void bWalidacjaClick();
    void tsWysylkaShow();
    void bPokazFolderClick();
    void bNumerReferencyjnyClick();
    void ZapiszNumerReferencyjny(const QString& numer, TDateTime data);

    QTabWidget* pc = nullptr;
    QWidget *tsDeklaracja = nullptr, *tsPoladodatkowe1 = nullptr, *tsBrudnopis = nullptr, *tsFiskalny = nullptr,
            *tsWysylkaJPK = nullptr;
    TwoxGrid* sgDeklaracja = nullptr;
    QMenu* pmDekl = nullptr;
    QAction *aAktualizuj = nullptr, *aZamknij = nullptr, *aOtworz = nullptr;
    TwoxClickableLabel *bAktualizujPola = nullptr, *bWeryfikujKsiegowanie = nullptr;
    TwoxPropGrid* podsumowanie = nullptr;
    QWidget* bZastosuj = nullptr;
    TwoxEdit *eNIP = nullptr, *eImie = nullptr, *eNazwisko = nullptr, *eEmailDlaUrzedu = nullptr,
             *eTelefonDlaUrzedu = nullptr, *eNazwaPelna = nullptr;
    TwoxDateEdit* eDataUrodzenia = nullptr;
    QCheckBox* cbOsobaNiefizyczna = nullptr;
    QWidget* bZastosujDane = nullptr;
    QPlainTextEdit* mJPK = nullptr;
    TwoxClickableLabel *bBrudnopisJPK = nullptr, *bBrudnopisJPK_V7 = nullptr;
    QTabBar* tcPliki = nullptr;
    TwoxClickableLabel* lbZapisanyPlik = nullptr;
    QPlainTextEdit* mFiskalnyJPK = nullptr;
    TwoxClickableLabel *bFiskalnyJPK_V7M = nullptr, *bWalidacja = nullptr;
    TwoxEdge* edgeJPK = nullptr;
    // The declaration grid's rows as last shown.
    QList<TWierszDeklaracjiVAT> Wiersze;

private:
    void pcChange();
    void edgeGotowy();
    bool pobieranie(TwoxEdgePobranie& pobranie);
    void budujPodsumowanie();
    TMiesiacVAT* miesiac_ = nullptr;
};
