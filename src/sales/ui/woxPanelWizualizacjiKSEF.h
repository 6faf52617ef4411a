#pragma once
// The right-hand panel of the invoice list that shows the chosen KSeF invoice as its FA(3)
// visualisation. The visualisation itself belongs to the KSeF invoice windows, which give it
// through WizualizacjaKSEFHooks; without it the panel says so and shows the invoice's KSeF
// number, dates and verification link instead.
#include "ksef/client/ksefMetadane.h"

#include <QByteArray>
#include <QWidget>
#include <functional>

class QLabel;

// An embedded visualisation of one FA(3) invoice, re-rendered for every invoice it is given.
class TWizualizacjaKSEFWPanelu : public QWidget {
public:
    using QWidget::QWidget;
    virtual void UstawFakture(const QByteArray& xml, const TMetadaneFaktury& metadane) = 0;
};

struct TWizualizacjaKSEFHooks {
    // Makes the embedded visualisation inside the panel (the panel owns it). Empty: not available.
    std::function<TWizualizacjaKSEFWPanelu*(QWidget* rodzic)> UtworzWPanelu;
};
extern TWizualizacjaKSEFHooks WizualizacjaKSEFHooks;

class TPanelWizualizacjiKSEF : public QWidget {
public:
    explicit TPanelWizualizacjiKSEF(QWidget* rodzic = nullptr);
    // Shows the invoice; the panel's content becomes visible.
    void Pokaz(const QByteArray& xml, const TMetadaneFaktury& metadane);
    // Nothing to show: the content is hidden, the panel keeps its place.
    void Ukryj();
    bool Pokazana() const { return pokazana_; }
    // The visualisation of the KSeF windows once made, or nullptr. It is made at the first
    // invoice shown: it loads the browser module, which the list does not wait for.
    TWizualizacjaKSEFWPanelu* Wizualizacja() const { return wiz_; }
    // Whether the panel shows invoices through the KSeF windows' visualisation (made or not yet).
    bool MaWizualizacje() const;
    // What the panel shows without the visualisation.
    QLabel* lbOpis = nullptr;

private:
    TWizualizacjaKSEFWPanelu* utworzWizualizacje();
    TWizualizacjaKSEFWPanelu* wiz_ = nullptr;
    bool pokazana_ = false;
};

// The panel's text without a visualisation: the notice and the invoice's KSeF data.
QString OpisBrakuWizualizacjiKSEF(const TMetadaneFaktury& metadane);
