#pragma once
// What the stores need of the areas above them: the application shell (identity folders,
// program facts, password prompts, status texts, open workstations), the program log, the
// data module and the record families that react to adds and removals. Each area fills its
// entries at start; the defaults let the stores work alone (tests, the repair tool).
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <functional>

class T_WoxBaseObject;
class TObject;
class TWoxBaseObject;
class TBazaX1;
class TWoxList;
class TWoxObject;

struct TStoreServices {
    // The current identity's folder, with a trailing "/"; empty: no identity chosen.
    std::function<QString()> FolderTozsamosci;
    // The identity's "Backup" folder for temporary and backup files (default: identity + "Backup/").
    std::function<QString()> FolderKopii;
    std::function<QString()> NazwaTozsamosci;
    std::function<QString()> NazwaProgramu;
    std::function<QString()> WersjaProgramu;
    std::function<QString()> DataProgramu;
    std::function<QString()> KontaktPomocy;
    // The company edition keeps its invoices under another file name.
    std::function<bool()> WersjaFirmowa;
    // Option "Odczytaj obiekty usunięte".
    std::function<bool()> OdczytajUsuniete;
    // The program's debug switch: extra information for the maker.
    std::function<bool()> TrybDebug;

    // Asks for a store password: check answers whether a typed text is right. False: refused.
    std::function<bool(const QString& subject, const std::function<bool(const QString&)>& check)> PodajHaslo;
    // Set mode: with hasOld the old password is asked first (checked by checkOld); then the
    // new one is typed twice. True with newPassword filled (empty: protection removed).
    std::function<bool(const QString& subject, bool hasOld, const std::function<bool(const QString&)>& checkOld,
                       QString& newPassword)>
        ZmienHaslo;

    std::function<void(const QString& text)> PokazStatus;
    std::function<void()> UkryjStatus;

    // Marker files ("*.process") of workstations now open on the identity folder, and on the
    // whole storage folder; each call first clears the markers nobody holds.
    std::function<QStringList()> OtwarteStanowiskaTozsamosci;
    std::function<QStringList()> OtwarteStanowiska;

    // Record families: after an object joined a main store (its table row, e-copies), the
    // store window, the list editor.
    std::function<void(TBazaX1& store, TWoxObject& object)> PoDodaniu;
    std::function<bool(TBazaX1& store)> AdministrujBaza;
    // the list editor: its window caption and the title above the list (empty: none)
    std::function<bool(TWoxList& list, const QString& caption, const QString& title)> PokazListe;
    // Goods lines: stock movements of a line added to a document list, and the reversal
    // when one is taken out.
    std::function<void(TWoxList& list, T_WoxBaseObject& item)> RuchyPoDodaniu;
    std::function<void(TWoxList& list, T_WoxBaseObject& item)> RuchyPrzedUsunieciem;
    // Table "dane": the rows of one store (columns _wersja, _iso_stamp, _guid, _numer,
    // _data, _kwota, _classID by TAB, rows by CRLF), selected by _id_listy bound as a value;
    // false when the table is not open.
    std::function<bool(const QString& storeId, QString& rows)> WierszeDane;

    // The own company's party record, copied as the sender of every new issued record
    // (contractors register it); nullptr: none.
    std::function<const TWoxBaseObject*()> WlasnaFirma;
    // Speech of a text (the printing and views area registers it).
    std::function<void(const QString& text, bool async, bool faster)> Powiedz;
    // An object as JSON text in a mode (the transport area registers it).
    std::function<QString(TObject& object, int mode)> JSONObiektu;
};

// The one set of services (filled with the stand-alone defaults on first use).
TStoreServices& StoreServices();

// Workstation markers of one folder ("*.process", subfolders too when asked) held open by a
// running program; markers nobody holds are deleted.
QStringList HeldWorkstationMarkers(const QString& folder, bool withSubfolders);

// Program build date as yyyymmdd.
qint32 KompilacjaProgramuNumer();
// The system's name with its version, and its major x 100 + minor.
QString WersjaSystemu();
qint32 KompilacjaSystemu();
