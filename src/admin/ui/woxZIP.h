#pragma once
// The ZIP window: every file of a folder (or a list handed in), ticked to pack, into one
// archive, optionally protected with a password.
#include "admin/woxPlikiZIP.h"
#include "ui/woxForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QProgressBar;

struct TWykonajZIP {
    bool OK = false;
    QString Maska;
    QString Folder;
    QString PlikZIP;
    qint32 IlePlikow = 0;
    qint64 Rozmiar = 0;
    qint32 RozmiarZIP = 0;
};

class TeWoxZIP : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxZIP(QWidget* owner = nullptr);
    ~TeWoxZIP() override;

    // Folder empty: asked; FileName empty: the default name; Files empty: the folder is searched.
    static void Execute(const QString& Folder, const QString& FileName, TWykonajZIP& Result, const QStringList* Files = nullptr,
                        const QString& Password = QString());

    void SetFolder(const QString& Folder);
    QString Folder() const { return folder_; }
    void SetNazwaPliku(const QString& Name);
    QString NazwaPliku() const { return plik_; }
    void SetPliki(const QStringList& Files);
    void SetHaslo(const QString& Password) { haslo_ = Password; }
    QString MaskaPlikow() const { return maska_; }
    qint64 RozmiarPlikow() const;
    qint64 RozmiarZIP() const;
    int IlePlikow() const { return int(pliki_.size()); }

    void FormShow();
    void bWykonajClick();
    void eFolderButtonClick();
    void ePlikButtonClick();
    void eHasloButtonClick();
    void mListaPlikowClickCheck();

    QTabWidget* pc = nullptr;
    QWidget* tsParametry = nullptr;
    QWidget* tsLog = nullptr;
    QLineEdit* eFolder = nullptr;
    QLineEdit* ePlik = nullptr;
    QLineEdit* eHaslo = nullptr;
    QLineEdit* eMaskaPlikow = nullptr;
    QLabel* lbIlePlikow = nullptr;
    QListWidget* mListaPlikow = nullptr;
    QPushButton* bWykonaj = nullptr;
    QPlainTextEdit* mLog = nullptr;
    QStatusBar* sb = nullptr;
    QProgressBar* sepProgress = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wypelnijListe();
    QString folder_, plik_, haslo_;
    QString maska_ = QStringLiteral("*.*");
    QList<TPlikDoZIP> pliki_;
    bool podane_ = false;
    int licznik_ = 0;
};
