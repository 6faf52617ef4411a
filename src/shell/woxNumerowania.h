#pragma once
// The program's numbering series: one per kind of numbered document, with its name, registry
// id, default prefix, import key of older versions, the stores it scans for the highest
// number, its package and flags. The series objects themselves belong to the stores' area,
// which registers how one is made.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TOpisNumerowania {
    QString Nazwa;
    QString RegID;
    QString Prefiks;      // default prefix; empty: none
    QString ImportID;     // empty: none
    QStringList Bazy;
    int Ruviro = 0;       // package
    bool ObslugujeTypCeny = false;
    bool KSEF = false;
};

// The 46 series in order of creation.
const std::vector<TOpisNumerowania>& OpisyNumerowan();

// Makes one series from its description (set by the stores' area); the key of the series'
// saved settings is passed along.
struct TNumerowaniaHooks {
    std::function<void(const TOpisNumerowania& opis, const QString& kluczRejestru)> Utworz;
    // The e-mail series: its suffix pattern, and saving a new one.
    std::function<QString(const QString& regId)> Przyrostek;
    std::function<void(const QString& regId, const QString& przyrostek)> UstawPrzyrostek;
};
extern TNumerowaniaHooks NumerowaniaHooks;

// "Software\WOX\Tożsamości\<identity>\Numerowanie\<registry id>".
QString KluczNumerowania(const QString& RegID);
// Makes every series once per run.
void UtworzNumerowania();
void ZapomnijNumerowania();
