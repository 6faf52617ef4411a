#pragma once
// Identities: the company data sets found in the storage folder, what the program knows of
// each, how a folder offered for a new identity is judged, the registry key of the current
// identity and the standard folders made at start.
#include "core/woxBaseObject.h"
#include "core/woxTypes.h"

#include <QString>
#include <memory>
#include <vector>

class TTozsamosc : public TWoxBaseObject {
    WOX_CLASS(TTozsamosc, TWoxBaseObject)
public:
    TTozsamosc();
    // Reads the facts of an identity folder (path with a trailing "/").
    TTozsamosc(const QString& nazwa, const QString& folder);

    QString Nazwa() const { return nazwa_; }
    QString Folder() const { return folder_; }
    bool MaXml() const { return maXml_; }
    QString PlikBazy() const { return plikBazy_; }   // empty for a database on a server
    // "serwer host:port, baza name" for a database on a server, otherwise empty.
    QString Serwer() const { return serwer_; }
    qint64 RozmiarBazy() const { return rozmiarBazy_; }
    qint64 RozmiarX1() const { return rozmiarX1_; }
    qint64 IloscX1() const { return iloscX1_; }

    // Published.
    TDateTime Uzywana() const { return czasBazy_; }
    TDateTime Utworzona() const { return czasPliku_; }
    bool OstatnioUzywana() const;
    qint64 Rozmiar() const;
    bool Biezaca() const;
    bool Domyslna() const;
    QString Rodzaj() const;
    QString NIP() const;
    QString Firma() const;
    QString OpisDoListy() const;
    QString Cechy() const;

    QString OpisUzycia() const;
    int NumerObrazka() const;
    QString PlikDat() const;
    QString PlikXml() const;
    QString OpisRozmiaru() const;

private:
    QString wpisRejestru(int czesc) const;

    QString nazwa_, folder_, plikBazy_, serwer_;
    bool maXml_ = false;
    TDateTime czasPliku_ = 0, czasBazy_ = 0;
    qint64 rozmiarBazy_ = -1, rozmiarX1_ = 0, iloscX1_ = 0;
};

// The identities found by the last search. A window that lists them keeps its own share of
// the ones its grid shows, so a new search never frees an object a grid still points at.
class TTozsamosci {
public:
    const std::vector<std::shared_ptr<TTozsamosc>>& Lista() const { return lista_; }
    int Count() const { return int(lista_.size()); }
    TTozsamosc* Item(int i) const { return lista_[size_t(i)].get(); }
    // By name or by the identity folder's full path, ignoring case.
    TTozsamosc* WgNazwy(const QString& NazwaLubSciezka) const;

    void Dodaj(std::unique_ptr<TTozsamosc> t) { lista_.push_back(std::move(t)); }
    void Wyczysc() { lista_.clear(); }

private:
    std::vector<std::shared_ptr<TTozsamosc>> lista_;
};

TTozsamosci& Tozsamosci();
int IleTozsamosci();
int SzukajTozsamosci();
void ZwolnijTozsamosci();
TTozsamosc* DomyslnaTozsamosc();

// Codes of a folder offered as the place of an identity.
int StanFolderuTozsamosci(const QString& Folder);
QString OpisStanuFolderu(int Stan);
QString OpisStanuFolderuTozsamosci(const QString& Folder);

// "Software\WOX\Tożsamości\<current identity>".
QString KluczTozsamosci();
// Makes the standard folders of the current identity, with the month folders of this year.
void UtworzFolderyStandardowe();

// A storage folder chosen during the run, taken over for the next start at the end.
void UstawNowyFolderPrzechowywania(const QString& Folder);
void ZakonczTozsamosci();
