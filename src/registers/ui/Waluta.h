#pragma once
// The dialog in which document editors choose a currency and the NBP rate of a day.
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "registers/woxdef_Waluty.h"
#include "ui/woxForm.h"

#include <QString>

class TwoxListbox;
class QPlainTextEdit;
class QPushButton;
class TWoxBelkaFiltrujaca;

struct TWybierzKursWaluty {
    bool Wybrano = false;
    TKursWaluty Kurs;   // Waluta, Data, Kurs and TabelaNumer are filled
};

// DataKursu 0: the last working day before today.
void WybierzKursWaluty(int Waluta, const QString& TabelaNumer, TWybierzKursWaluty& Wynik, Currency Kurs, TDateTime DataKursu);

// The same dialog for a record that keeps its own currency number, rate, rate day and table (cash
// entries, card payments): true when a rate was chosen and stored in the record.
template <class Rekord>
bool WybierzKursRekordu(Rekord& r)
{
    TWybierzKursWaluty wynik;
    WybierzKursWaluty(r.intWaluta(), r.Tabela(), wynik, r._Kurs(), r.DataKursu());
    if (!wynik.Wybrano)
        return false;
    r.Lock();
    r.Set_Kurs(wynik.Kurs.Kurs);
    r.SetintWaluta(wynik.Kurs.Waluta);
    r.SetDataKursu(wynik.Kurs.Data);
    r.SetTabela(wynik.Kurs.TabelaNumer);
    r.Unlock();
    return true;
}

// Such a record's currency as its window shows it: "PLN", or the code, the rate and its day.
template <class Rekord>
QString OpisKursuRekordu(const Rekord& r)
{
    if (r.Zloty())
        return QStringLiteral("PLN");
    return JoinValues(QStringLiteral(" · "), {r.KodWaluty(), MoneyTextNZ(true, r._Kurs()), DateTimeText(0, r.DataKursu())});
}

class TeWaluta : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWaluta(QWidget* owner = nullptr);

    void Ustaw(int Waluta, const QString& TabelaNumer, Currency Kurs, TDateTime DataKursu);
    void FormShow();
    void Refill();
    void bWybierzClick();

    // The state the caller reads after OK.
    int WybranaWaluta() const { return waluta_; }
    Currency WybranyKurs() const { return kurs_; }
    QString WybranaTabela() const { return tabela_; }
    TDateTime WybranyDzien() const { return dzien_; }
    const TKursWaluty& OstatniKurs() const { return odczyt_; }

    TwoxListbox* cbWaluta = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QPlainTextEdit* mKurs = nullptr;
    QPushButton* bWybierz = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int biezacaWaluta() const;

    TKursWaluty odczyt_;
    Currency kurs_;
    QString tabela_;
    TDateTime dzien_ = 0;
    int waluta_ = 0;
    int walutaStartowa_ = 0;
};
