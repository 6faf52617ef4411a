#pragma once
// "Pliki faktur KSEF": the FA(3) files of the program's KSeF folders (downloaded for the
// company as seller, buyer or other party, the sender's OUTBOX and SENT folders of both
// environments, and the UPO confirmations), one grid row per file read from the file, with
// the selected invoice visualised beside the list.
#include "ksef/model/ksefSchema.h"
#include "ui/woxForm.h"

#include <QHash>
#include <QStringList>
#include <functional>

class QLabel;
class QSplitter;
class QTabBar;
class TwoxGrid;
class TWoxBaseObject;
class TWoxBelkaFiltrujaca;
class TWoxLabel;

// What the KSeF client's file windows need of the invoice exchange's windows.
struct TPlikiKSEFHooks {
    // An embedded visualisation window in Rodzic.
    std::function<QWidget*(QWidget* Rodzic)> UtworzWizualizacje;
    // The invoice (with its KSeF number) into that window.
    std::function<void(QWidget* Okno, const QString& NumerKSEF, const TXMLFaktura& Faktura)> PokazFakture;
    // A file in the XML preview "Podgląd XML"; false without a window.
    std::function<bool(const QString& Plik)> PokazPlikXML;
    // An XML text in the same preview, with no caption of its own; false without a window.
    std::function<bool(const QString& Tekst)> PokazTekstXML;
};
extern TPlikiKSEFHooks PlikiKSEFHooks;

class TePlikiFakturKSEF : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePlikiFakturKSEF(QWidget* owner = nullptr);
    ~TePlikiFakturKSEF() override;

    // The folder of a tab; empty when it has none.
    static QString FolderZakladki(int Zakladka);
    // The files of a folder and its subfolders a tab lists: "*.xml", no ".xml_" in the name,
    // and no "upo" in the name except on the UPO tab (the name alone, any case).
    static QStringList PlikiFolderu(const QString& Folder, bool ZakladkaUPO);
    // The KSeF number a file's name starts with (up to its first full stop), else empty.
    static QString NumerKSEFPliku(const QString& Plik);

    void Odswiez();
    // The row of Pliki[Wiersz]: the cells' texts by column ("lp" first, left to the grid), and
    // the issue date and gross amount as values, so they sort as a date and sum as amounts.
    struct TWierszPliku {
        QStringList Teksty;
        TDateTime ZDnia = 0;
        Currency Brutto;
        bool JestBrutto = false;
    };
    TWierszPliku WypelnijWiersz(int Wiersz) const;
    void PokazPodglad(const QString& Plik);

    QStringList Pliki;
    QString Podglad;
    TXMLFaktura Faktura;
    QWidget* Wizualizacja = nullptr;
    QWidget* pPrzyciski = nullptr;
    TWoxLabel* bFolder = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QTabBar* tc = nullptr;
    TwoxGrid* sg = nullptr;
    QLabel* sb = nullptr;
    QSplitter* sep = nullptr;
    QWidget* pTransformata = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool pokazane_ = false;
    bool wypelniam_ = false;
    QHash<const TWoxBaseObject*, QString> plikiWierszy_;   // the file of each row the grid holds
};

void ZarejestrujOknoPlikowFakturKSEF();
