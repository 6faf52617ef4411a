#pragma once
// Numbering series: the next document number of a document kind, made of a prefix, a running
// integer and a suffix formatted from a date pattern ("FV/" + 12 + '"/"yyyy' = FV/12/2026).
// The running integer is one above the highest number with the same prefix and the same
// suffix found in the kind's stores, so each year (each suffix) counts from 1 again. A number
// handed out is checked again when its document is saved, under the store's append lock:
// when another workstation saved it first, the document takes the next free one.
//
//     auto* fv = new TNumerowanie("Faktury VAT", "FV", "FV/", {faktury}, true, "FV");
//     doc->Lock(); doc->SetNumer(doc->GetKolejnyNumer()); doc->Unlock();
#include "core/woxBaseObject.h"
#include "platform/Registry.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class TBazaX1;
class TWoxCommonObject;
class TwoxObjectList;
class TwoxTempList;

class T_Numerowanie : public TWoxBaseObject {
    WOX_CLASS(T_Numerowanie, TWoxBaseObject)
public:
    explicit T_Numerowanie(int mode = 2, TwoxSimpleObject* owner = nullptr) : TWoxBaseObject(mode, owner) {}

    QString Nazwa() const { return nazwa_; }
    void SetNazwa(const QString& v) { nazwa_ = v; }
    QString RegID() const { return regId_; }
    void SetRegID(const QString& v) { regId_ = v; }
    QString ImportID() const { return importId_; }
    void SetImportID(const QString& v) { importId_ = v; }
    bool KSEF() const { return ksef_; }
    void SetKSEF(bool v) { ksef_ = v; }
    // The package the series belongs to.
    int Ruviro() const { return ruviro_; }
    void SetRuviro(int v) { ruviro_ = v; }
    bool ObslugujeTypCeny() const { return typCenyObslugiwany_; }
    void SetObslugujeTypCeny(bool v) { typCenyObslugiwany_ = v; }
    int TypCeny() const { return typCeny_; }
    void SetTypCeny(int v) { typCeny_ = quint8(v); }
    // The highest running number found for today's prefix and suffix.
    virtual qint32 NumerWlasciwy() const { return 0; }

protected:
    QString nazwa_, regId_, importId_;
    bool ksef_ = false;
    int ruviro_ = 0;
    bool typCenyObslugiwany_ = false;
    quint8 typCeny_ = 0;
};

class TNumerowanie : public T_Numerowanie {
    WOX_CLASS(TNumerowanie, T_Numerowanie)
public:
    TNumerowanie(const QString& nazwa, const QString& regId, const QString& prefiks, const QVector<TBazaX1*>& bazy,
                 bool obslugujeTypCeny, const QString& importId);
    explicit TNumerowanie(int mode = 2, TwoxSimpleObject* owner = nullptr);
    ~TNumerowanie() override;
    static TNumerowanie* CreateJednaBaza(const QString& nazwa, const QString& regId, const QString& prefiks, TBazaX1* baza,
                                         bool obslugujeTypCeny, const QString& importId);
    static TNumerowanie* CreateStala(const QString& nazwa, const QString& regId, const QString& prefiks,
                                     const QVector<TBazaX1*>& bazy);

    QString Prefiks() const;
    void SetPrefiks(const QString& v);
    QString WzorzecSufiksu() const { return wzorzec_; }
    void SetWzorzecSufiksu(const QString& v);
    int IloscCyfr() const { return iloscCyfr_; }
    void SetIloscCyfr(int v);
    QString Sufiks() const;
    QString KolejnyNumer() const { return const_cast<TNumerowanie*>(this)->GetKolejnyNumer(); }
    qint32 NumerWlasciwy() const override;

    QString GetKolejnyNumer();
    QString NazwaTypuCeny() const;
    const QVector<TBazaX1*>& Bazy() const { return bazy_; }
    // The series' store files by name: a store not open when the series was made joins the
    // series when it is open at the next number asked for.
    void UstawPlikiBaz(const QStringList& pliki);
    // A store being closed leaves the series; its file joins again once it is open again.
    void ZapomnijBaze(TBazaX1* baza);

    virtual void WczytajUstawienia();
    virtual void UstawDomyslne();
    virtual void ZapiszUstawienia();
    void Changed() override;
    bool Edytuj() override;
    bool IsWystawiany() const override { return false; }

    // Whether another object of the series' stores already carries this number.
    bool NumerZajety(const QString& number, const T_WoxBaseObject* except);
    // The next number nobody carries, after a fresh scan.
    QString NastepnyWolny(const T_WoxBaseObject* except);

    // Collects the store's objects numbered prefix + integer + suffix; Max is the highest.
    static int ZbierzNumery(TBazaX1* store, TwoxTempList* tempList, const QString& prefix, qint32& max,
                            QVector<qint32>& numbers, const QString& suffix);
    static bool SeparatorOK(const QString& prefix, const QString& suffixPattern);
    static QString NazwaTypuCenyDla(int typCeny);
    // The settings key of the series under the current identity.
    QString KluczRejestru() const;

private:
    void stosujUstawienia(const QHash<QString, platform::Registry::Value>& values);
    QList<QPair<QString, platform::Registry::Value>> wartosciUstawien() const;
    QString klucz() const;
    bool nieaktualny() const;
    void skanuj();
    void dolaczOtwarteBazy();

    QString prefiks_;
    QString wzorzec_ = QStringLiteral("\"/\"yyyy");
    int iloscCyfr_ = 0;
    QVector<TBazaX1*> bazy_;
    QStringList brakujacePliki_;   // store files of the series not open yet
    QString ostatniNumer_;
    QString ostatniKlucz_;
    QHash<QString, qint32> maksima_;
    QVector<QPair<TDateTime, qint64>> stanyBaz_;
    bool ustawieniaZmienione_ = false;
};

// Every series made in this run (the list does not own them).
TwoxObjectList& ListaNumeracji();
// Every series forgets a store that is being closed.
void ZapomnijBazeWNumeracjach(TBazaX1* baza);

// Where a class keeps its document number. Document modules register their classes; without
// a registration the published property "Numer" is used, and for reading the index number.
void ZarejestrujPoleNumeru(const TwoxClass& cls, std::function<QString(TWoxCommonObject&)> czytaj,
                           std::function<void(TWoxCommonObject&, const QString&)> zapisz);
QString NumerObiektu(TWoxCommonObject& object);
// A class whose records keep records of their own (a cash report's entries): their numbers
// count in the series of the record's store as the store's own records' numbers do.
void ZarejestrujListeWlasna(const TwoxClass& cls, std::function<TwoxObjectList*(TWoxCommonObject&)> lista);
bool UstawNumerObiektu(TWoxCommonObject& object, const QString& number);

// The editor of a series (the shell registers it).
extern std::function<bool(TNumerowanie& series)> EdytujNumerowanieHook;
