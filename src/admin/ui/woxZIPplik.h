/*
 * Declares a modal window for unpacking one archive and the record in which its caller gets the
 * outcome. Callers normally use only the static Execute; SetNazwaPliku fills plik_, nazwy_ and
 * wynik_ together, and the count and size getters read them without looking into the archive
 * again.
 */
#pragma once
// The ZIP file tool: one archive's entries, protection and sizes, extracted whole into a folder
// through the guarded extraction.
#include "admin/woxPlikiZIP.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// Filled only after a successful extraction; with OK false the other fields keep their empty
// defaults.
struct TOtworzZIP {
    bool OK = false;
    QString Folder;
    QString PlikZIP;
    qint32 IlePlikow = 0;
    qint64 Rozmiar = 0;
    // Narrower than Rozmiar, so Execute caps it at 2147483647.
    qint32 RozmiarZIP = 0;
};

class TeWoxZIPplik : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxZIPplik(QWidget* owner = nullptr);
    ~TeWoxZIPplik() override;

    static void Execute(const QString& FileName, const QString& Password, TOtworzZIP& Result, bool AskFolder, const QString& Folder);

    void SetNazwaPliku(const QString& Name);
    QString NazwaPliku() const { return plik_; }
    void SetFolder(const QString& Folder);
    QString Folder() const { return folder_; }
    qint64 RozmiarPlikow() const { return wynik_.SumaRozmiarow; }
    qint64 RozmiarZIP() const;
    // Counts distinct names, as SetNazwaPliku removes duplicates.
    int IlePlikow() const { return nazwy_.size(); }
    const TChilkatZipResult& WynikZIP() const { return wynik_; }

    void FormShow();
    void bWykonajClick();
    void WybierzPlik();
    void WybierzFolder();

    QTabWidget* pc = nullptr;
    QWidget* tsParametry = nullptr;
    QWidget* tsLog = nullptr;
    QLabel* lbIlePlikow = nullptr;
    QListWidget* mListaPlikow = nullptr;
    QLineEdit* eFolder = nullptr;
    QLineEdit* ePlik = nullptr;
    QCheckBox* cbTylkoNowsze = nullptr;
    QWidget* pHaslo = nullptr;
    QLineEdit* eHaslo = nullptr;
    QCheckBox* cbOtworzFolder = nullptr;
    QPushButton* bWykonaj = nullptr;
    QLabel* lbInfo = nullptr;
    QPlainTextEdit* mLog = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // folder_ follows both SetFolder and typing in eFolder.
    QString plik_, folder_;
    QStringList nazwy_;
    // The listing of plik_, not the outcome of the extraction, which bWykonajClick keeps in a
    // local variable.
    TChilkatZipResult wynik_;
};
