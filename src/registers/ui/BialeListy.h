#pragma once
// The module window "Biała Lista": the answers of white-list queries kept in the identity's
// "API" folder, filtered by period and text, the report page of the chosen answer in the
// browser, and new, repeated and contractor queries.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>
#include <memory>
#include <QPair>

class QCheckBox;
class QLineEdit;
class QListWidget;
class TBialaLista;
class TWoxBelkaFiltrujaca;
class TwoxEdge;
enum TTypWeryfikacji : quint8;

class TeBialeListy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeBialeListy(QWidget* owner = nullptr);
    ~TeBialeListy() override;

    void FormShow();
    void WczytajPliki();
    void OdswiezListy();
    void PokazRaport(const QString& Plik);
    void PokazStroneRaportu(const QStringList& Values);
    void PokazNowyPlik(const QString& Plik);
    void UstawUklad(int Mode);
    std::unique_ptr<TBialaLista> BiezacaLista() const;
    void StronaStartowa();

    // Actions of the window's links, menu and report page.
    void NowaWeryfikacja(TTypWeryfikacji Typ);
    void ZweryfikujKontrahenta();
    void PowtorzWeryfikacje();
    void UsunPlik();
    QString Skopiuj();
    // A link of the report page: true when it was one of the window's commands.
    bool Polecenie(const QString& Path);

    // The report page's parts and the page itself (empty templates count as empty).
    QStringList CentrumRaportu(const TBialaLista& Lista, const QString& Plik) const;
    static QString TekstStrony(const QStringList& Values);
    QString PlikStrony() const;
    QString BiezacyPlik() const { return biezacy_; }

    QListWidget* lbNIPy = nullptr;
    QListWidget* lbPLiki = nullptr;
    QLineEdit* eFiltr = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QCheckBox* cbJSON = nullptr;
    TwoxEdge* edge = nullptr;
    QWidget* pLewy = nullptr;
    QWidget* pGora = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QList<QPair<QString, TDateTime>> pliki_;
    QString biezacy_;
    QString html_;
    int uklad_ = 0;
    bool pokazane_ = false;
};
