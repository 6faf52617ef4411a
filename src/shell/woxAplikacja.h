#pragma once
// The application object: which program of the suite runs and in which version, its
// folders, the open identity, its modules, the window the user is in, the identity's backup
// settings, and the program's start and stop marks (workstation marker lines and the two
// process files each running instance holds open).
#include "core/woxBaseObject.h"
#include "core/woxTypes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TModul;
class TTozsamosc;
namespace platform { class FileLock; }

// One program of the maker's suite.
struct TProgramPakietu {
    quint8 Numer = 0;
    QString Nazwa;
    QString IdWeb;
    QStringList InneIdWeb;
    QString IdSerii;
    // The program's ProgID, sent with the maker's requests ("app") and in mail headers.
    QString ProgId;
    // The numbers of the catalogue's packages the program holds.
    QList<quint8> Pakiety;
};
const std::vector<TProgramPakietu>& ProgramyPakietu();

// Build facts.
inline constexpr int NumerKompilacji = 1597;
inline constexpr int RokKompilacji = 2026, MiesiacKompilacji = 6, DzienKompilacji = 15;

// What the application object needs of the window library and the main window.
struct TAplikacjaHooks {
    std::function<bool()> JestGlowneOkno;
    std::function<void()> ZbudujMenuModulow;   // the main window rebuilds its module menus
    std::function<void()> ZamknijAplikacje;    // posts the close request
    std::function<void(const QString& plikIkony)> UstawIkone;
    std::function<int()> IleMonitorow;
    std::function<QString()> ConnectionString; // of the data module
};
extern TAplikacjaHooks AplikacjaHooks;

class TWoxApplication : public TWoxBaseObject {
    WOX_CLASS(TWoxApplication, TWoxBaseObject)
public:
    TWoxApplication();
    ~TWoxApplication() override;

    bool IsWystawiany() const { return false; }

    // ---- the running program ----
    quint8 CurProg() const;
    void SetCurProg(quint8 Numer);
    QString IDprogramu() const;
    // The running program's ProgID from its catalogue entry; empty without an entry.
    QString ProgIDprogramu() const;
    QString NazwaProgramu() const;
    void SetNazwaProgramu(const QString& Nazwa);
    QString WersjaProgramu() const;
    QString NumerWersji() const { return QString::number(NumerKompilacji); }
    TDateTime DataWersjiProgramu() const;
    QString DataProgramu() const;
    QString ProducentProgramu() const;
    QString UrlProgramu() const;
    QString ProgInfo() const;
    QString WydrukInfo() const;
    QString AktywnaNazwaAplikacji() const;
    QString App() const { return app_; }
    void SetApp(const QString& v) { app_ = v; }
    // The command line the program identity is read from (default: the process's own).
    void SetArgumenty(const QStringList& Argumenty) { argumenty_ = Argumenty; argumentyUstawione_ = true; }
    // The command line: the program's file, its identifier ("/velto") and the identity's name.
    QStringList Argumenty() const { return argumenty(); }

    // ---- modules ----
    void ZbudujListeModulow();
    const std::vector<TModul*>& ListaModulow() const { return moduly_; }
    TModul* ModulWgKlasyOkna(const QString& Klasa) const;
    TModul* ModulWgNazwy(const QString& Tekst) const;
    QStringList ListaNazwModulow() const;
    QStringList ListaNazwPakietow() const;
    bool JestModulNr(int Numer) const;
    int IleModulow() const { return int(ListaNazwModulow().size()); }
    int IlePakietow() const { return int(ListaNazwPakietow().size()); }

    // ---- folders and identity ----
    QString NazwaTozsamosci() const;
    void SetNazwaTozsamosci(const QString& Nazwa);
    QString FolderPrzechowywania() const;
    void SetFolderPrzechowywania(const QString& Folder);
    bool FolderPrzechowywaniaStandardowy() const;
    QString StandardowyFolderPrzechowywania() const;
    QString FolderBiezacejTozsamosci() const;
    QString FolderProgramu() const;
    bool FolderProgramuStandardowy() const;
    QString StandardowyFolderProgramu() const;
    QString FolderApka() const;
    QString FolderLogow() const;
    QString TypDyskuProgramu() const;
    QString TypDyskuTozsamosci() const;
    QString TypSystemuPlikowProgramu() const;
    QString TypSystemuPlikowTozsamosci() const;
    bool PracujewSieci() const;
    int IleTozsamosci() const;
    QString GetFolder(quint8 Rodzaj) const;
    TTozsamosc* GetBiezacaTozsamosc() const;
    QString GetDomyslnaTozsamosc() const;
    bool JestDomyslnaTozsamosc(const QString& Nazwa) const;
    bool JestBiezacaTozsamosc(const QString& Nazwa) const;
    // Writes (or, for an empty text, deletes) the module's summary in its information key.
    void ZapiszPodsumowanieModulu(const QString& Modul, const QString& Tekst);
    QString ADOdataSource() const;
    QString ADOprovider() const;
    int IleMinutPracy() const;
    int IleMonitorow() const;
    QString Monitory() const;
    // The X1 stores of the program's store list: all, those loaded on first use, those loaded.
    int IleBazX1() const;
    int IleBazX1lazy() const;
    int IleBazX1wczytanych() const;
    // Set when the identity's database has been opened.
    void UstawCzasStartuTozsamosci(TDateTime Czas) { startTozsamosci_ = Czas; }

    // ---- windows ----
    QString BiezacyModul() const { return biezacyModul_; }
    void SetBiezacyModul(const QString& v) { biezacyModul_ = v; }
    QString BiezaceOkienko() const { return biezaceOkienko_; }
    void SetBiezaceOkienko(const QString& v) { biezaceOkienko_ = v; }
    QString PoprzednieOkienko() const { return poprzednieOkienko_; }
    void SetPoprzednieOkienko(const QString& v) { poprzednieOkienko_ = v; }
    // The active window changed: its class name (empty: none active) and whether it is the
    // message box, which changes no name but is still counted.
    void ZmianaAktywnegoOkna(const QString& KlasaAktywnego, bool JestOknemKomunikatu);

    // ---- diagnostics (woxDiagnostyka.cpp) ----
    // The short technical text shown with every error box; empty when it cannot be built.
    QString DaneTechniczneBledu();
    QString OstatnieDaneTechniczne() const { return ostatnieDaneTechniczne_; }
    // Plain-language lines for the exceptions users meet most; empty for any other.
    static QString WyjasnienieWyjatku(const std::exception& E);
    // Every exception that reaches the message loop ends here; it never raises.
    void ObsluzWyjatek(QObject* Sender, const std::exception& E);
    // The name=value list of the About and help windows, filled on first use.
    const QStringList& DaneTechniczne();
    void WypelnijDaneTechniczne();
    QString GetKontaktPomocy() const;
    QString GetKontaktBiura() const;
    // The stores in use: a summary line, then one name=value line per store.
    QString GetBazyX1() const;

    // ---- backups of the identity ----
    QString FolderKopii_Pierwszy();
    void SetFolderKopii_Pierwszy(const QString& Folder);
    QString FolderKopii_Drugi();
    void SetFolderKopii_Drugi(const QString& Folder);
    int KopieCoIle();
    void SetKopieCoIle(int Wartosc);
    bool KopieNagraj();
    void SetKopieNagraj(bool Wartosc);
    bool KopieChmura();
    void SetKopieChmura(bool Wartosc);
    bool GetKopieZHaslem();
    void SetKopieZHaslem(bool Wartosc);
    QString GetHasloKopii();
    void SetHasloKopii(const QString& Haslo);
    bool KopieMozliwaChmura();

    // ---- start and stop ----
    void PrzygotujStart();
    bool Przygotowany() const { return przygotowany_; }
    void DzienDobry();
    void DoWidzenia();
    bool Pozegnany() const { return pozegnany_; }
    void UtworzPlikiProcesu();
    void UsunStarePlikiProcesu();
    void ZamknijPlikiProcesu();
    QStringList ProcesyWFolderzeProgramu();
    QStringList ProcesyWFolderzeTozsamosci();
    int IleUruchomien();
    QString ListaModulowDoLogu() const;
    QString NazwaPlikuStanowiska() const;
    // The folder of the markers of this installation's running copies (writable, shared).
    QString FolderZnacznikowProgramu() const;
    QString PlikProcesuProgramu() const;
    QString PlikProcesuTozsamosci() const;
    QString LiniaPowitania() const;
    QString LiniaPozegnania() const;

private:
    QStringList argumenty() const;
    quint8 rozpoznajProgram(const QString& parametr) const;
    const TProgramPakietu* program(quint8 numer) const;
    void dopiszDoStanowisk(const QString& linia);
    void zapiszOpcjeKopii(int opcja, const QVariant& wartosc);

    QString app_;
    QStringList argumenty_;
    bool argumentyUstawione_ = false;
    mutable quint8 curProg_ = 0;
    mutable QString nazwaDoRaportow_;
    mutable QString nazwaTozsamosci_;
    mutable bool nazwaTozsamosciWczytana_ = false;
    mutable QString folderPrzechowywania_;
    std::vector<TModul*> moduly_;
    QString biezacyModul_, biezaceOkienko_, poprzednieOkienko_;
    mutable QString ostatniNaglowek_;
    TDateTime startTozsamosci_ = 0;
    bool przygotowany_ = false;
    bool pozegnany_ = false;
    std::unique_ptr<platform::FileLock> plikProgramu_, plikTozsamosci_;
    QStringList daneTechniczne_;
    QString ostatnieDaneTechniczne_;
};

// The one application object, made on first call.
TWoxApplication* WoxApplication();
// Frees the object (end of the program; tests start again).
void ZwolnijWoxApplication();
// The running program's number (0: the command line named none).
quint8 BiezacyProgram();
// Opens a window by its class: a module's window through the module, any other as a tab of
// its own captioned with the class name without "Te"; nullptr without the main window.
QObject* UruchomOkno(const QString& Klasa);
// Fills the hooks through which the lower areas reach the application object.
void ZarejestrujAplikacje();
