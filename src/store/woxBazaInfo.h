/*
 * Holds a snapshot of a store beside a pointer to the live store, and its getters read from one or
 * the other. Odswiez renews the snapshot and drops the last comparison; PorownajZSQL then fills
 * the counters and sqlMarkers_ from it. Values read from the store may therefore differ from the
 * snapshot until the next Odswiez.
 */
#pragma once
// What the administrator sees of one store: its identity, the analysis of its file as
// published properties, a plain-text dump of them, and a comparison of the file's current
// records with the rows that mirror them in table "dane".
//
// The store password never appears here: only whether one is set (JestHaslo).
#include "core/woxBaseObject.h"
#include "store/woxPlikX1.h"

class TBazaX1;
class TCustomWoxStrings;

class TWoxBazaInfo : public TWoxObject {
    WOX_CLASS(TWoxBazaInfo, TWoxObject)
public:
    explicit TWoxBazaInfo(TBazaX1* store = nullptr);
    ~TWoxBazaInfo() override;

    // The axObiekty bit is masked out of flags before the file is analysed.
    void Odswiez(int flags);
    void WypiszWlasciwosci(TCustomWoxStrings& strings) const;
    // Returns without a result when there is no store or the rows cannot be had; PorownanieDo is
    // then left as it was.
    void PorownajZSQL();

    TBazaX1* Baza() const { return store_; }
    // The reference stays valid for the object's life, but Odswiez replaces what it shows.
    const TBazaX1Info& Analiza() const { return analiza_; }

    // Published values.
    QString Nazwa() const { return nazwa_; }
    QString ID() const;
    QString RegKey() const;
    bool Lazy() const { return lazy_; }
    QString Plik() const { return plik_; }
    TDateTime Data() const { return data_; }
    qint64 Rozmiar() const { return rozmiar_; }
    bool Pusta() const { return pusta_; }
    bool Zainicjowana() const { return zainicjowana_; }
    bool Wczytano() const { return wczytano_; }
    // Asks the store now, whereas Rozmiar keeps the size from the last Odswiez and RozmiarPliku
    // the one found by the analysis.
    qint64 FileSize() const;
    TDateTime FileDAte() const;
    TDateTime OstatnieKompaktowanie() const;
    int NieUsunietych() const;
    int ZnacznikowUnikalnych() const { return int(analiza_.Znaczniki.size()); }
    int ZnacznikowNadmiarowych() const { return int(analiza_.ZnacznikiZbedne.size()); }
    QString Czas() const;
    qint64 MiliSekund() const;
    Currency Sekund() const;
    int KoniecNaglowka() const { return analiza_.KoniecNaglowka; }
    int ProcentNaglowek() const;
    int ProcentDane() const;
    int WersjaBazy() const;
    TDateTime DataBudowy() const;
    int KompilacjaProgramu() const;
    QString WersjaProgramu() const;
    QString NazwaProgramu() const;
    QString WersjaWindows() const;
    int KompilacjaWindows() const;
    QString Stanowisko() const;
    qint64 RozmiarPliku() const { return analiza_.RozmiarPliku; }
    qint64 RozmiarWczytany() const { return analiza_.RozmiarWczytany; }
    qint64 RozmiarDanychNetto() const { return analiza_.RozmiarDanychNetto; }
    qint64 RozmiarZnacznikow() const { return analiza_.RozmiarZnacznikow; }
    qint64 RozmiarNadwyzki() const { return analiza_.RozmiarNadwyzki; }
    qint64 PamiecRAM() const { return analiza_.PamiecRAM; }
    int Bledow() const { return analiza_.Bledow; }
    QString Bledy() const { return analiza_.Bledy; }
    QString KodFormatu() const { return QString::fromLatin1(analiza_.KodFormatu); }
    bool JestHaslo() const { return !analiza_.Naglowek.Haslo.isEmpty(); }
    TDateTime Rozpoczeto() const { return analiza_.Rozpoczeto; }
    TDateTime Zakonczono() const { return analiza_.Zakonczono; }
    QString Timery() const;
    int Obiektow() const { return int(analiza_.Obiekty.size()); }
    int ObiektowZaladowanych() const { return analiza_.ObiektowZaladowanych; }
    int ObiektowBlednych() const { return obiektowBlednych_; }
    // Set from outside; Odswiez does not reset it.
    void SetObiektowBlednych(int v) { obiektowBlednych_ = v; }

    // The comparison with table "dane".
    const TZnacznikArray& ZnacznikiSQL() const { return sqlMarkers_; }
    // Each row taken raises WierszySQL and one of Zgodnych, NowszychWSQL, NowszychWPliku or
    // TylkoWSQL. BrakWSQL counts file markers instead, so it is not part of that sum.
    int WierszySQL = 0, Zgodnych = 0, NowszychWSQL = 0, NowszychWPliku = 0, BrakWSQL = 0, TylkoWSQL = 0;
    // Zero in PorownanieOd means not started; a time already set is kept by PorownajZSQL.
    TDateTime PorownanieOd = 0, PorownanieDo = 0;

private:
    // Not owned: the destructor leaves it alone, so the store must outlive this object.
    TBazaX1* store_ = nullptr;
    bool pusta_ = false, zainicjowana_ = false, lazy_ = false, wczytano_ = false;
    qint64 rozmiar_ = 0;
    QString plik_, nazwa_;
    TDateTime data_ = 0;
    int obiektowBlednych_ = 0;
    TBazaX1Info analiza_;
    TZnacznikArray sqlMarkers_;
};
