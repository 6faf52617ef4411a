#pragma once
// The mail buffer module ("E-maile"): the stored mails by state with a preview, new, edit,
// forward, send, print and delete, the mail's EML file shown directly or in the mail program,
// the chosen account's settings, and the import of the older file-based buffer ("mailing").
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QStringList>
#include <functional>

class QAction;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTextBrowser;
class TwoxGrid;
class TwoxMail;

// The tabs of the list, in their order.
enum class TZakladkaMaili { DoWyslania, Wyslane, ProblemPolaczenia, ProblemLogowania, Odrzucone, Wszystkie };

struct TWynikImportuMaili {
    int Dodane = 0;
    int Bledy = 0;
    int Wczesniej = 0;
};

class TeEmaile : public TwoxForm {
    Q_OBJECT
public:
    explicit TeEmaile(QWidget* owner = nullptr);

    // The main window's filter text and date range; unset, the main window's own.
    static std::function<QString()> TekstFiltru;
    static std::function<bool(TDateTime)> WOkresie;

    static bool NaZakladce(const TwoxMail& Mail, TZakladkaMaili Zakladka);
    // The lines "...bezpośrednio" shows of a file: the first 101 and a note of the rest.
    static QStringList LiniePodgladuEML(const QStringList& Lines);
    // The memo of the information page for the account of option 37.
    static QString OpisKonta();
    static QString FolderStarejPoczty();
    static QString FolderStarejPocztyWyslanej();
    static bool JestStaraPoczta();
    // Moves the old "*.eml" files of a folder into the store; sent ones keep that state. A file
    // that cannot be read adds nothing and counts as an error; the rest go on.
    static TWynikImportuMaili ImportujStareMaile(const QString& Folder, bool Wyslane);

    TwoxMail* WybranyMail() const;
    // Reached by name as well: the main window refills its active tab when its filters change.
    Q_INVOKABLE void Refill();
    void Podglad();

    void FormShow();
    void sgClick();
    void bNowyClick();
    void bEdytujClick();
    void bWyslijClick();
    void bUsunClick();
    void bPrzekazClick();
    void Wydrukuj1Click();
    void bezporednio1Click();
    void OtwrzplikEMLwprogramiepocztowym1Click();
    void bUstawieniaClick();
    void tsInformacjeShow();
    void bImportMailiClick();

    QTabWidget* pc = nullptr;
    QWidget* tsPoczta = nullptr;
    QWidget* tsInformacje = nullptr;
    QTabBar* ts = nullptr;
    TwoxGrid* sg = nullptr;
    QTextBrowser* edge = nullptr;
    QPlainTextEdit* mInfo = nullptr;
    QPushButton* bNowy = nullptr;
    QPushButton* bUsun = nullptr;
    QPushButton* bEdytuj = nullptr;
    QPushButton* bWyslij = nullptr;
    QPushButton* bPrzekaz = nullptr;
    QPushButton* bDrukuj = nullptr;
    QPushButton* bUstawienia = nullptr;
    QPushButton* bImportMaili = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pcChange();
    TwoxMail* wymaganyMail() const;
    bool pokazany_ = false;
};

void ZarejestrujOknoMaili();
