#pragma once
// The numbered options of the program: their paths, defaults and the places where older
// versions kept them (program ini file, the Opcje registry key, identity values), the getter
// of the one settings object, readable option names and the per-workstation key of a path.
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

constexpr int MaxOptionNumber = 236;

struct TZnanaOpcja {
    quint8 Opcja = 0;
    QString Sciezka;
    QString Zrodlo;    // "", "EXE", "REG" or "SRA"
    QString Sekcja;    // EXE: ini key; REG: value name; SRA: identity section
    QString Klucz;     // SRA: key name
    qint32 DomyslnaLiczba = 0;
    QString DomyslnyTekst;
    bool DomyslnaFlaga = false;
};

// The path of an option number (1-236); empty for a number without a path.
QString OptionPath(int Option);

// The known-option table, filled once.
const QVector<TZnanaOpcja>& ZnaneOpcje();
void FillKnownOptions();
// The first definition of a number wins; later ones are ignored.
void AddKnownOption(int Option, const QString& Kind, const QString& Section, const QString& Key, const QVariant& Default);
int KnownOptionByNumber(int Option);
int KnownOptionByPath(const QString& Path);   // exact, with regard to case
// The default of an entry in its own kind (integer, text or flag); null for hidden options.
QVariant KnownOptionDefault(const TZnanaOpcja& Entry);
// The value kept in the entry's former place, read with the entry's default; the default
// alone for an option without a former place.
QVariant KnownOptionFormerValue(const TZnanaOpcja& Entry);

QString OptionDisplayName(int Option);
// This installation's identifier, which marks per-workstation options; set at start.
extern std::function<QString()> InstallationIdHook;
QString WorkstationOptionKey(const QString& Path);
QString WorkstationOptionKeyOf(int Option);
QString WorkstationOptionName(const QString& Key);

// Hidden option values ("h:") are stored sealed; a value left scrambled by an older version
// is read and flagged so that the caller seals it again.
QString SealHiddenOptionValue(const QString& Plain);
QString UnsealHiddenOptionValue(const QString& Stored, bool* NeedsReseal = nullptr);

// What the core needs of the settings object; the shell's TUstawienia implements it.
class TUstawieniaBase {
public:
    virtual ~TUstawieniaBase() = default;
    virtual bool GetBool(int Option) = 0;
    virtual int GetInt(int Option) = 0;
    virtual QString GetStr(int Option) = 0;
    virtual void SetStr(int Option, const QString& Value) = 0;
    // Yes/no options; an object that keeps only texts stores "1" and "0".
    virtual void SetBool(int Option, bool Value) { SetStr(Option, Value ? QStringLiteral("1") : QStringLiteral("0")); }
};

// Registered by the shell: makes the settings object, prepares the numbering series and
// shows a status text.
struct TUstawieniaHooks {
    std::function<TUstawieniaBase*()> Create;
    std::function<void()> PrepareNumberingSeries;
    std::function<void(const QString&)> ShowStatus;
};
extern TUstawieniaHooks UstawieniaHooks;

// The one settings object, made on first call; raises when the shell registered none.
TUstawieniaBase* Ustawienia();
// Forgets the settings object (the shell releases it at the end; tests start again).
void ReleaseUstawienia();
// An option's value where the program may run without settings (a tool, a test): the empty
// value when there are none or the option cannot be read.
bool OpcjaFlaga(int option);
int OpcjaLiczba(int option);
QString OpcjaTekst(int option);

// Option values that other units read without the settings object.
struct TUstawieniaCache {
    bool PokazUsuniete = false;          // 1
    QString FormaPlatnosci;              // 138
    int TerminPlatnosci = 14;            // 140
    bool DynamicznaCenaZakupu = true;    // 95
    bool DynamicznaCenaWgKodu = true;    // 96
    bool CzytajKomunikaty = false;       // 129
    bool MowPelnaGodzina = false;        // 130
    bool MowCoPolGodziny = false;        // 131
};
extern TUstawieniaCache UstawieniaCached;
void UstawieniaCache();
