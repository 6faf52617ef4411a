/*
 * Edits the date and state of one meter reading and shows, while the user types, what follows from
 * them: days, consumption, 30-day rate and valuation. Wczytaj fills the fields with o_ set to null
 * and sets it last, which keeps the change signals quiet until all fields are ready. Informacja
 * calculates from the typed values and writes only the label. bGotoweClick checks those values
 * against the previous reading and the meter, and only then stores them in the reading and accepts
 * the window.
 */
#include "modules/housing/ui/TeWspolnota_Licznik_Odczyt.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "store/WoxList.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TeWspolnota_Licznik_Odczyt::TeWspolnota_Licznik_Odczyt(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Odczyt licznika"));
    resize(460, 360);
    auto* uklad = new QVBoxLayout(this);
    auto* siatka = new QGridLayout;
    // Puts a caption and its field into one row of the layout and returns the caption. Only the
    // caption of the state is kept, because Wczytaj adds the meter's unit to it.
    auto wiersz = [&](int r, const QString& napis, QWidget* pole) {
        auto* l = new QLabel(napis, this);
        siatka->addWidget(l, r, 0);
        siatka->addWidget(pole, r, 1);
        return l;
    };
    lbNazwa = new QLabel(this);
    lbNazwa->setObjectName(QStringLiteral("lbNazwa"));
    lbNazwa->setWordWrap(true);
    wiersz(0, QStringLiteral("Licznik:"), lbNazwa);
    eData = new TwoxDateEdit(this);
    eData->setObjectName(QStringLiteral("eData"));
    wiersz(1, QStringLiteral("Data odczytu:"), eData);
    eStan = new TwoxCalcEdit(this);
    eStan->setObjectName(QStringLiteral("eStan"));
    lbStan = wiersz(2, QStringLiteral("Stan odczytany"), eStan);
    eDataMontazu = new TwoxDateEdit(this);
    eDataMontazu->setObjectName(QStringLiteral("eDataMontazu"));
    wiersz(3, QStringLiteral("Data montażu:"), eDataMontazu);
    ePoprzedniOdczyt = new TwoxDateEdit(this);
    ePoprzedniOdczyt->setObjectName(QStringLiteral("ePoprzedniOdczyt"));
    wiersz(4, QStringLiteral("Poprzedni odczyt:"), ePoprzedniOdczyt);
    ePoprzedniStan = new TwoxCalcEdit(this);
    ePoprzedniStan->setObjectName(QStringLiteral("ePoprzedniStan"));
    wiersz(5, QStringLiteral("Poprzedni stan:"), ePoprzedniStan);
    // Installation date and previous reading are there for comparison; they come from the meter
    // and the reading and are not written back.
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eDataMontazu, ePoprzedniOdczyt, ePoprzedniStan})
        e->SetReadOnly(true);
    siatka->setColumnStretch(1, 1);
    uklad->addLayout(siatka);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    uklad->addWidget(lbInfo, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bGotowe = WspPrzycisk(dol, this, QStringLiteral("Gotowe"), "bGotowe", [this] { bGotoweClick(); });
    uklad->addLayout(dol);
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eData, eStan, ePoprzedniStan})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // With o_ null there is no reading to calculate from. This is the case before the
            // first Wczytaj and while it fills the fields, each of which can send this signal.
            if (o_)
                RunHandler([this] { Informacja(); });
        });
}

void TeWspolnota_Licznik_Odczyt::Wczytaj(TOdczytLicznika* odczyt)
{
    o_ = nullptr;
    TLicznik* l = odczyt->Licznik();
    // A reading is new as long as it does not stand in its meter's list; one without a meter or
    // without a list counts as new too. The comparison with the previous reading in bGotoweClick
    // is made for new readings only.
    nowy_ = !l || !l->ListaOdczytow() || l->ListaOdczytow()->IndexOf(odczyt) < 0;
    lbNazwa->setText(l ? l->GetNazwaObiektu() : QString());
    lbStan->setText(JoinScalarValues({QStringLiteral("Stan odczytany "), odczyt->JednostkaMiary()}, QString()));
    eData->SetDate(odczyt->DataOdczytu());
    eStan->SetValue(odczyt->Stan());
    eDataMontazu->SetDate(l ? l->DataMontazu() : 0);
    ePoprzedniOdczyt->SetDate(odczyt->PoprzedniaData());
    ePoprzedniStan->SetValue(odczyt->PoprzedniStan());
    // Set only now that every field holds its value, followed by one calculation for them all.
    o_ = odczyt;
    Informacja();
}

void TeWspolnota_Licznik_Odczyt::Informacja()
{
    const TDateTime data = eData->GetDate();
    const Currency stan = eStan->GetValue();
    const QString jm = o_->JednostkaMiary();
    const int dni = o_->DniOd(data);
    // The typed date and state are passed as arguments, so the preview follows the fields while
    // the stored reading keeps its values until "Gotowe".
    const Currency zuzycie = o_->ZuzycieDla(stan), zuz30 = o_->Zuzycie30DlaStanu(data, stan), wycena = o_->WycenaDla(data, stan);
    // Zero stands for "cannot be told" in each of the four lines, so a state equal to the previous
    // one, giving a consumption of 0, is shown as "nieokreślone" and not as 0.
    const QStringList linie = {
        JoinScalarValues({QStringLiteral("ilość dni:"), dni == 0 ? QStringLiteral("nieokreślona") : QString::number(dni)}),
        JoinScalarValues({QStringLiteral("zużycie:"),
                          zuzycie == Currency() ? QStringLiteral("nieokreślone") : QtyText(zuzycie) + QLatin1Char(' ') + jm}),
        JoinScalarValues({QStringLiteral("30-dniowe:"),
                          zuz30 == Currency() ? QStringLiteral("nieokreślone") : QtyText(zuz30) + QLatin1Char(' ') + jm}),
        JoinScalarValues({QStringLiteral("wycena:"), wycena == Currency() ? QStringLiteral("nieokreślona") : MoneyText(true, wycena)}),
    };
    lbInfo->setText(linie.join(QLatin1Char('\n')));
}

void TeWspolnota_Licznik_Odczyt::bGotoweClick()
{
    TLicznik* l = o_->Licznik();
    const QString nazwa = l ? l->GetNazwaObiektu() : QString();
    const QString jm = o_->JednostkaMiary();
    const TDateTime data = eData->GetDate();
    const Currency stan = eStan->GetValue();
    // The calls below have no return after them: they count on MsgErrorAbortJoin leaving the
    // method, so that a refused value never reaches the setters.
    auto odmow = [&](const QString& komunikat, const QString& podpis, const QString& wartosc) {
        MsgErrorAbortJoin({komunikat, QStringLiteral("\r\n"), podpis, wartosc, QStringLiteral("\r\n"), nazwa});
    };
    // Dates are compared by whole days, as the time is their fraction. With the previous reading
    // at 45000.75, an entry of 45000.9 is refused because both fall on day 45000, while 45001.0
    // passes.
    if (nowy_ && !(std::floor(data) > std::floor(o_->PoprzedniaData())))
        odmow(QStringLiteral("Nowy odczyt musi być nowszy, niż ostatni odczyt!"), QStringLiteral("Ostatni odczyt:"),
              DateTextNZ(o_->PoprzedniaData()));
    // Only a lower state is refused. After a previous state of 120 a new reading of 119 stops here
    // and one of 120 passes, as a meter may stand still.
    if (nowy_ && stan < o_->PoprzedniStan())
        odmow(QStringLiteral("Nowy stan musi być wyższy, niż poprzedni stan tego licznika!"), QStringLiteral("Poprzedni stan:"),
              JoinScalarValues({QtyText(o_->PoprzedniStan()), jm}));
    const TDateTime montaz = l ? l->DataMontazu() : 0;
    // Applies to new and changed readings alike. An empty date, 0, is refused, and so is a day
    // before the installation; the installation day itself passes. Without a meter the limit is 0
    // and any positive date will do.
    if (!(data > 0) || std::floor(data) < std::floor(montaz))
        odmow(QStringLiteral("Trzeba podać datę odczytu późniejszą, niż data montażu licznika!"), QStringLiteral("Data montażu:"),
              DateTextNZ(montaz));
    const Currency poczatkowy = l ? l->StanPoczatkowy() : Currency();
    // The start state is the lower limit for changed readings too, for which the previous state
    // was not compared. Without a meter the limit is zero.
    if (stan < poczatkowy)
        odmow(QStringLiteral("Stan przy odczycie powinien być przynajmniej równy stanowi początkowemu tego licznika!"),
              QStringLiteral("Stan początkowy:"), JoinScalarValues({QtyText(poczatkowy), jm}));
    // Both values are stored together after all the checks, so a refusal leaves the reading
    // exactly as it was.
    o_->SetDataOdczytu(data);
    o_->SetStan(stan);
    accept();
}

// The answer is true only when the window was accepted, which happens after the values were
// stored; on any other way out the reading is unchanged.
bool EdytujOdczytLicznika(TOdczytLicznika& odczyt)
{
    TeWspolnota_Licznik_Odczyt okno(TwoxForm::MainForm);
    okno.Wczytaj(&odczyt);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}
