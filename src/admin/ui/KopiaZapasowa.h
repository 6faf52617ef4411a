#pragma once
// The backup window: what will be saved, then the run with its log, or the backup postponed
// by a day. Shown at close when a backup is due.
#include "admin/woxKopiaZapasowa.h"
#include "core/woxStatus.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QProgressBar;

class TeKopiaZapasowa : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKopiaZapasowa(QWidget* owner = nullptr);
    ~TeKopiaZapasowa() override;

    // Flags: 1 use the password, 2 send to disc burning, 4 cloud.
    static bool Execute(const QString& Folder, const QString& Folder2, const QString& Password, quint8 Flags);
    // The support data archive of the current identity.
    static void PackIdentityData(const QString& ZipFile, const QString& Password, TChilkatZipResult& Result)
    {
        ::PackIdentityData(ZipFile, Password, Result);
    }

    void Ustaw(const QString& Folder, const QString& Folder2, const QString& Password, quint8 Flags);
    void FormShow();
    void bWykonajClick();
    void bNieTerazTaKopiaClick();
    // Closes without the close question and without a backup (the session is ending).
    void Porzuc();
    bool Zrobiona() const { return done_; }
    const TWynikKopii& Wynik() const { return wynik_; }
    const TZestawKopii& Zestaw() const { return zestaw_; }

    QTabWidget* pc = nullptr;
    QWidget* tsKopiaZapasowa = nullptr;
    QWidget* tsLog = nullptr;
    QLineEdit* eDestFolder = nullptr;
    QCheckBox* cbSkopiujDo = nullptr;
    QLineEdit* eDestFolder2 = nullptr;
    QLabel* lbWtymFolderze = nullptr;
    QPlainTextEdit* info = nullptr;
    QCheckBox* cbNagrajCD = nullptr;
    QCheckBox* cbHaslo = nullptr;
    QCheckBox* cbKompaktujSQL = nullptr;
    QCheckBox* cbChmura = nullptr;
    QCheckBox* cbPokazFolder = nullptr;
    QPushButton* bWykonaj = nullptr;
    QLabel* bNieTerazTaKopia = nullptr;
    QPlainTextEdit* mLog = nullptr;
    QStatusBar* sb = nullptr;
    QProgressBar* sepProgress = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    bool FormCloseQuery();
    void wypelnijInfo();
    QString haslo_;
    TStatusHooks statusPoprzedni_;   // the program's status bar, given back when the window goes
    quint8 flags_ = 0;
    bool shown_ = false;
    bool done_ = false;
    TZestawKopii zestaw_;
    TWynikKopii wynik_;
};
