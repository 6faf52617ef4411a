#pragma once
// The maintenance tool's one window: choosing a database file, connecting to it, and the
// buttons of the structure report, the indexes, compacting with repair and the XML export.
#include "tools/dbfix/woxPolaczenieSQL.h"
#include "ui/woxForm.h"

#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class TwoxPanel;

class TeADOtools : public TwoxForm {
    Q_OBJECT
public:
    // Args: the command line without the program name; the first one may name a database.
    explicit TeADOtools(const QStringList& Args = {}, QWidget* Owner = nullptr);
    ~TeADOtools() override;

    static QString TytulProgramu();
    static QString WersjaProgramu();
    static QString StronaProgramu();

    // The pick list of "Ustaw indeks..."; empty answer when nothing was chosen. Tests replace it.
    static std::function<std::optional<QString>(const QString& Caption, const QStringList& Items)> WyborTekstu;

    void FormShow();
    void UstawConnStr(const QString& Value);
    void SetPolaczono(bool Value);
    void UstawPrzyciski();
    // A path of a connection-string file that names a server database chooses that database.
    void UstawPlik(const QString& Path);
    void UstawSerwer(const TConnectionString& Cs);
    bool NaSerwerze() const { return FSerwer.NaSerwerze(); }
    void PokazInfo(const QString& Text);
    QString GetPlik() const;

    void bWybierzPlikClick();
    void bPolaczClick();
    void bRozlaczClick();
    void bInfoClick();
    void bUsunIndeksyClick();
    void bUstawIndeksClick();
    void bKompaktujClick();
    void bEksportXMLClick();
    void Zamknij1Click();
    void Stronaprogramu1Click();
    void Oprogramie1Click();

    QString Plik() const { return FPlik; }
    QString ConnStr() const { return FConnStr; }
    bool Polaczono() const { return FPolaczono; }
    QString Info() const { return FInfo; }
    TPolaczenieNarzedzia& Polaczenie() { return ado; }

    TwoxPanel* pLewa = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lbWersja = nullptr;
    QPushButton* bWybierzPlik = nullptr;
    QCheckBox* cbJET5 = nullptr;
    QLineEdit* ePlik = nullptr;
    QPlainTextEdit* mConnStr = nullptr;
    QPushButton* bPolacz = nullptr;
    QPushButton* bRozlacz = nullptr;
    QPushButton* bInfo = nullptr;
    QPushButton* bUstawIndeks = nullptr;
    QPushButton* bUsunIndeksy = nullptr;
    QPushButton* bEksportXML = nullptr;
    QPushButton* bKompaktuj = nullptr;
    TwoxPanel* woxPanel1 = nullptr;
    QPlainTextEdit* mInfo = nullptr;
    QMenuBar* MainMenu1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void adoAfterConnect();
    void adoAfterDisconnect();
    void zbuduj();
    // Runs a handler as the program's default error report would: a cancel is silent, an
    // error is shown.
    void uruchom(const std::function<void()>& Handler);
    void naprawPrzezOdzysk(const QString& Source, const QString& Destination, const QString& Report);
    void poNaprawie(const QString& Source, const QString& Destination, const QString& Recovered);

    QStringList FArgs;
    QString FPlik;
    QString FConnStr;
    QString plikPolaczenia_;
    TConnectionString FSerwer;   // the server database chosen (no password kept)
    bool FPolaczono = false;
    QString FInfo;
    bool pokazano_ = false;
    TPolaczenieNarzedzia ado;
};
