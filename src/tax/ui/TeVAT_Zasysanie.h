#pragma once
// "VAT - Zasysanie": pulling a VAT month's documents in. Lists each source kind with the
// month's new documents, their numbers and VAT sum and how many the month already holds; on
// "Zassij!" posts the ticked kinds in a fixed order under the month's lock, sorts, refreshes
// the declaration fields and rounds the new entries as the ticked actions say, and shows the
// tally. The VAT month window opens it through TeVAT_Zasysanie::Pokaz.
#include "tax/ui/woxZasysanieOkna.h"
#include "tax/woxKsiegowanieDokumentu.h"

class TMiesiacVAT;

class TeVAT_Zasysanie : public TeZasysanie {
    Q_OBJECT
public:
    explicit TeVAT_Zasysanie(TMiesiacVAT& miesiac, QWidget* owner = nullptr);
    // The month's checks (pulling in and editing allowed), then the window modally with the
    // kinds of the preset ticked (none: every kind); true when a pull-in finished.
    static bool Pokaz(TMiesiacVAT& miesiac, TRodzajeZrodel preset = 0);

    // The tally of the last pull-in (its sums in grosze).
    const TWynikZasysaniaVAT& Wynik() const { return wynik_; }

protected:
    QList<int> rodzaje() const override;
    TKandydaciZasysania zbierz(int rodzaj) override;
    int usunAutomatyczne() override;
    QString zassij() override;
    void sortuj() override;
    void przelicz() override;
    void przedOdblokowaniem() override;
    QString opisKandydata(int rodzaj, TWoxCommonObject& dokument) override;

private:
    TMiesiacVAT& vat_;
    TWynikZasysaniaVAT wynik_;
};
