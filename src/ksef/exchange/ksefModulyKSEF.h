#pragma once
// What the KSeF exchange windows list and do, kept apart from the windows: the scans of the
// logged metadata packages, the received invoices made from new purchase rows, the lists of
// the received, issued, linked and archived invoices, and the gap check between KSeF and the
// program's sales invoices.
#include "core/woxTypes.h"

#include <QList>
#include <QStringList>

class TFaktura;
class TFakturaKSEF;
class TMetaFaktura;
class TProfilKSEF;
class TWoxBaseObject;

// The KSeF profile of the default user; nullptr when there is none (none is made here).
TProfilKSEF* ProfilKSEFWlasny();
// The NIP of that profile; empty without one.
QString NIPProfiluKSEF();

// Packages older than this many days are not looked at again by the scans.
constexpr int DniPaczekKSEF = 7;

struct TWynikSkanuKSEF {
    bool Zmiany = false;   // a package processed well or a record made
    int Paczek = 0;        // packages handed to the metadata store, well or not
    int Nowych = 0;        // records made from purchase rows
};

// Walks the call log from its newest entry: production metadata queries (operation 28) of the
// own profile's NIP whose request names the subject ("Subject1" sales, "Subject2" purchases),
// not yet processed, each processed into its metadata store and logged; the walk stops at the
// first one older than DniPaczekKSEF days.
void PrzetworzPaczkiKSEF(int Podmiot, TWynikSkanuKSEF& Wynik);
// A received-invoice record for every purchase row addressed to the own company whose KSeF
// number no record has yet.
void UtworzFakturyZMetadanych(TWynikSkanuKSEF& Wynik);

// ---- Received invoices ----
enum TFiltrDekretacjiKSEF { fdkWszystkie = 0, fdkKoszt, fdkZakupy, fdkPomijane };
struct TListaOtrzymanychKSEF {
    QList<TFakturaKSEF*> Faktury;
    int Wlasnych = 0;   // issued by the company to someone else
    int Cudzych = 0;    // neither issued nor received by the company
};
TListaOtrzymanychKSEF OtrzymaneFakturyKSEF(int FiltrDekretacji, TDateTime Od, TDateTime Do, const QString& Filtr);
// "Pominąłem 1 fakturę własną. Jest w archiwalnej wersji modułu."; empty for none.
QString TekstPominietychKSEF(int Wlasnych, int Cudzych);
// The status panels of the received-invoices module: new records, metadata rows, records,
// the skipped text, the latest fetch and the latest high-water mark.
QStringList StatusOtrzymanychKSEF(int Nowych, const QString& Pominiete);

// A record from the manual import is refused when its KSeF number is already in the store,
// naming the record that has it; the scan never adds a number twice either.
void SprawdzNowaFaktureKSEF(const TFakturaKSEF& Nowa);

// ---- Issued invoices ----
// The sales metadata rows of the own company (by its NIP's digits) numbered in the period.
QList<TMetaFaktura*> MojeMetadaneKSEF(TDateTime Od, TDateTime Do);
// The newest sales document not deleted whose number is the text.
TFaktura* FakturaSprzedazyWgNumeru(const QString& Numer);
struct TBrakiKSEF {
    QStringList Jeden;   // in the program, marked for KSeF, without complete KSeF data
    QStringList Dwa;     // with metadata, only the KSeF number and dates missing
    QStringList Trzy;    // in KSeF, not in the program
    bool Puste() const { return Jeden.isEmpty() && Dwa.isEmpty() && Trzy.isEmpty(); }
    QString Opis() const;
};
TBrakiKSEF SprawdzBrakiKSEF(TDateTime Od, TDateTime Do);

// ---- Links and archive ----
enum TZakladkaPowiazanKSEF { zpWszystkie = 0, zpZaksiegowane, zpDoZaksiegowania, zpSprzedaz, zpZakupy, zpKoszty, zpTylkoKSEF, zpTylkoBFK };
QList<TWoxBaseObject*> PowiazaniaKSEF(int Zakladka, TDateTime Od, TDateTime Do, const QString& Filtr);
// Tabs "- wszystkie", "sprzedażowe", "zakupowe", "kosztowe", "ignorowane".
QList<TFakturaKSEF*> ArchiwalneFakturyKSEF(int Zakladka, TDateTime Od, TDateTime Do, const QString& Filtr);
