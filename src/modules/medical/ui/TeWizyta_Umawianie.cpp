/*
 * Books a visit for a patient or moves an existing one, in a modal window that Pokaz opens, runs
 * and reads back. Ustaw hands over the patient and the visit, FormShow fills the fields from them,
 * and Potwierdz writes the fields into the visit. A null visit means a new booking, and its object
 * is made only on confirmation. Moment and ustawMoment join the day and hour edits into one
 * TDateTime and split it again, with the hour brought to a whole minute by twuMinuty. After code
 * sets a new moment, OdswiezStan has to run, or the taken mark and the from-to text stay old.
 */
#include "modules/medical/ui/TeWizyta_Umawianie.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxKalendarz.h"
#include "core/woxStringList.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPushButton* twuLink(QWidget* w, const QString& napis, const QString& nazwa)
{
    auto* b = new QPushButton(napis, w);
    b->setObjectName(nazwa);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A time of day to the whole minute: the edits keep a day's fraction only to 1/10,000
TDateTime twuMinuty(TDateTime d)
{
    // The day part is dropped and the rest rounded to a minute: an edit that gives 0.3542 for 8:30
    // yields 510.048, so 510 minutes. The remainder keeps the result below one day, since 23:59:40
    // would otherwise round up to 1440.
    const long minuty = std::lround((d - std::floor(d)) * 1440) % 1440;
    return double(minuty) / 1440.0;
}
QTime twuQTime(TDateTime d)
{
    // Rounding comes before the split into hours and minutes. A fraction for 10:20 can come out as
    // 619.9999 minutes after the subtraction, and plain truncation would show 10:19.
    const int minuty = int(std::lround((d - std::floor(d)) * 1440)) % 1440;
    return QTime(minuty / 60, minuty % 60);
}

// Adds a name typed in the window to a pick list. An empty field adds nothing, and a pick list
// that can't be found is skipped without an error, so a saved booking doesn't fail over it.
void twuDoSlownika(const QString& slownik, const QString& tekst)
{
    if (!tekst.isEmpty())
        if (TSlownik* s = SlownikGabinetu(slownik))
            DodajDoSlownika(s, tekst);
}

} // namespace

TeWizyta_Umawianie::TeWizyta_Umawianie(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeWizyta_Umawianie"));
    setWindowTitle(QStringLiteral("Umów nową wizytę"));
    resize(620, 520);
    auto* uklad = new QVBoxLayout(this);
    lbPacjent = twuLink(this, QString(), QStringLiteral("lbPacjent"));
    uklad->addWidget(lbPacjent);
    auto* s = new QGridLayout;
    uklad->addLayout(s);
    // The current grid row. It is raised in the last addWidget or addLayout call of a row, so a
    // new widget for the same row must go in before that call.
    int w = 0;
    auto etykieta = [this](const QString& t) { return new QLabel(t, this); };
    eData = new TwoxDateEdit(this);
    eData->setObjectName(QStringLiteral("eData"));
    woxClickableLabel2 = twuLink(this, QStringLiteral("Teraz"), QStringLiteral("woxClickableLabel2"));
    s->addWidget(etykieta(QStringLiteral("Data wizyty:")), w, 0);
    s->addWidget(eData, w, 1);
    s->addWidget(woxClickableLabel2, w++, 2);
    eGodzina = new TwoxTimeEdit(this);
    eGodzina->setObjectName(QStringLiteral("eGodzina"));
    bZajete = twuLink(this, QStringLiteral("zajęte!"), QStringLiteral("bZajete"));
    bZajete->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    bPozniej = twuLink(this, QStringLiteral("» później"), QStringLiteral("bPozniej"));
    s->addWidget(etykieta(QStringLiteral("Godzina:")), w, 0);
    s->addWidget(eGodzina, w, 1);
    auto* terminy = new QHBoxLayout;
    terminy->addWidget(bZajete);
    terminy->addWidget(bPozniej);
    terminy->addStretch(1);
    s->addLayout(terminy, w++, 2);
    eCzasTrwania = new TwoxTimeEdit(this);
    eCzasTrwania->setObjectName(QStringLiteral("eCzasTrwania"));
    lbCzasOdDo = twuLink(this, QStringLiteral("czas trwania"), QStringLiteral("lbCzasOdDo"));
    s->addWidget(etykieta(QStringLiteral("Czas trwania:")), w, 0);
    s->addWidget(eCzasTrwania, w, 1);
    s->addWidget(lbCzasOdDo, w++, 2);
    bPierwszaWolna = twuLink(this, QStringLiteral("wolny termin: "), QStringLiteral("bPierwszaWolna"));
    bPierwszaWolna->setToolTip(QStringLiteral("ustaw pierwszy wolny termin"));
    for (QPushButton* b : {bZajete, bPozniej, lbCzasOdDo})
        b->setToolTip(QStringLiteral("zaproponuj kolejny termni wg ustalonych zadań"));
    woxClickableLabel1 = twuLink(this, QStringLiteral("Ustal godziny pracy"), QStringLiteral("woxClickableLabel1"));
    s->addWidget(bPierwszaWolna, w, 1, 1, 2);
    s->addWidget(woxClickableLabel1, w++, 3);
    // the same pick lists as the visit window, so a booking offers the names already used
    eLekarz = PoleGabinetu(this, "eLekarz");
    eLekarz->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Lekarze")));
    eFotel = PoleGabinetu(this, "eFotel");
    eFotel->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Fotele")));
    eNazwa = PoleGabinetu(this, "eNazwa");
    eNazwa->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Nazwy")));
    s->addWidget(etykieta(QStringLiteral("Lekarz:")), w, 0);
    s->addWidget(eLekarz, w++, 1, 1, 3);
    s->addWidget(etykieta(QStringLiteral("Fotel / Gabinet:")), w, 0);
    s->addWidget(eFotel, w++, 1, 1, 3);
    s->addWidget(etykieta(QStringLiteral("Nazwa wizyty lub badania:")), w, 0);
    s->addWidget(eNazwa, w++, 1, 1, 3);
    mUwagi = new QPlainTextEdit(this);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    s->addWidget(etykieta(QStringLiteral("Uwagi:")), w, 0, Qt::AlignTop);
    s->addWidget(mUwagi, w++, 1, 1, 3);
    s->setColumnStretch(2, 1);
    auto* dol = new QHBoxLayout;
    uklad->addLayout(dol);
    cbZabieg = new QCheckBox(QStringLiteral("zabieg medyczny"), this);
    cbZabieg->setObjectName(QStringLiteral("cbZabieg"));
    Zabieg = new QLabel(QStringLiteral("Zabieg medyczny"), this);
    Zabieg->setObjectName(QStringLiteral("Zabieg"));
    Lekarska = new QLabel(QStringLiteral("Wizyta ogólnolekarska"), this);
    Lekarska->setObjectName(QStringLiteral("Lekarska"));
    dol->addWidget(cbZabieg);
    dol->addStretch(1);
    dol->addWidget(Zabieg);
    dol->addWidget(Lekarska);
    bWizytaTeraz = new QPushButton(QStringLiteral("Edytuj"), this);
    bWizytaTeraz->setObjectName(QStringLiteral("bWizytaTeraz"));
    bGotowe = new QPushButton(QStringLiteral("Umów wizytę"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bWizytaTeraz);
    dol->addWidget(bGotowe);

    // Click handlers go through RunHandler, because they may end early by MsgErrorAbort. The
    // function is copied into the connection, so it outlives this constructor.
    auto klik = [this](QPushButton* b, std::function<void()> f) {
        connect(b, &QPushButton::clicked, this, [f] { RunHandler(f); });
    };
    klik(bPierwszaWolna, [this] { bPierwszaWolnaClick(); });
    // The taken mark, the "later" link and the from-to text are three ways to the same step: a
    // click on one of them proposes the next term.
    for (QPushButton* b : {bPozniej, bZajete, lbCzasOdDo})
        klik(b, [this] { bPozniejClick(); });
    klik(woxClickableLabel2, [this] {
        eData->SetDate(Date());
        eGodzina->SetTime(twuMinuty(Now()));
        OdswiezStan();
    });
    klik(woxClickableLabel1, [] { PokazUstawienia(QStringLiteral("tsProgram")); });
    // The patient stays as he was when no chooser is hooked in or when the chooser returns null.
    klik(lbPacjent, [this] {
        if (GabinetHooks.WybierzPacjenta)
            if (TPacjent* p = GabinetHooks.WybierzPacjenta()) {
                // only the patient changes: what is typed for the visit stays
                pacjent_ = p;
                PokazPacjenta();
            }
    });
    klik(bGotowe, [this] { Potwierdz(false); });
    klik(bWizytaTeraz, [this] { Potwierdz(true); });
    eGodzina->OnChange = [this](T_woxEdit*) { RunHandler([this] { OdswiezStan(); }); };
    eCzasTrwania->OnChange = [this](T_woxEdit*) { RunHandler([this] { OdswiezStan(); }); };
    // The two captions at the bottom exclude each other. This runs only when the box changes
    // state, so FormShow sets them itself for the state the window opens with.
    connect(cbZabieg, &QCheckBox::toggled, this, [this](bool on) {
        Zabieg->setVisible(on);
        Lekarska->setVisible(!on);
    });
}

// Has to come before FormShow, which reads both pointers. The window only keeps them and deletes
// neither.
void TeWizyta_Umawianie::Ustaw(TPacjent* pacjent, TWizyta* wizyta)
{
    pacjent_ = pacjent;
    wizyta_ = wizyta;
}

TWizyta* TeWizyta_Umawianie::Pokaz(TPacjent* pacjent, TWizyta* wizyta)
{
    TeWizyta_Umawianie okno;
    okno.Ustaw(pacjent, wizyta);
    okno.FormShow();
    if (okno.exec() != QDialog::Accepted)
        return nullptr;
    TWizyta* w = okno.Wizyta();
    // The visit is opened for editing only after exec has returned, so the booking window is
    // already closed and the booked values are in the visit.
    if (okno.edytujPo_ && w)
        w->EdytujProsto();
    return w;
}

// Whole days come from the date edit and the fraction from the hour edit: day 45000 and 10:30 give
// 45000.4375. A fraction in the date edit's value is cut off, so it can't shift the hour.
TDateTime TeWizyta_Umawianie::Moment() const { return std::floor(eData->GetDate()) + twuMinuty(eGodzina->GetTime()); }

void TeWizyta_Umawianie::ustawMoment(TDateTime m)
{
    // Signals of the hour edit are held back while the moment is set from code. Callers therefore
    // call OdswiezStan once both edits hold their new values.
    const QSignalBlocker blok(eGodzina);
    eData->SetDate(std::floor(m));
    eGodzina->SetTime(twuMinuty(m));
}

void TeWizyta_Umawianie::PokazPacjenta()
{
    // A missing patient and a patient without party data are shown alike, as the prompt to choose
    // one. The glyph is looked up in that case too, with a null pointer.
    const TDane* d = pacjent_ ? pacjent_->Odbiorca() : nullptr;
    if (d)
        lbPacjent->setText(d->Imie() + QLatin1Char(' ') + d->Nazwisko() + QLatin1Char('\n') + d->ID() + QLatin1Char(' ') +
                           d->PESEL());
    else
        lbPacjent->setText(QStringLiteral("wybierz pacjenta"));
    lbPacjent->setIcon(QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(DaneGlyph(d)))));
}

void TeWizyta_Umawianie::FormShow()
{
    PokazPacjenta();
    if (wizyta_) {
        setWindowTitle(QStringLiteral("Zmień termin wizyty"));
        bGotowe->setText(QStringLiteral("Zapisz zmiany"));
        ustawMoment(wizyta_->Data());
        eCzasTrwania->SetTime(twuMinuty(wizyta_->CzasTrwania()));
        eNazwa->setText(wizyta_->Nazwa());
        mUwagi->setPlainText(wizyta_->Uwagi());
        eLekarz->setText(wizyta_->Lekarz());
        eFotel->setText(wizyta_->Fotel());
        cbZabieg->setChecked(wizyta_->Zabieg());
    } else {
        setWindowTitle(QStringLiteral("Umów nową wizytę"));
        // A new booking starts one hour from now, and this value stays only when no free term is
        // found. Late in the evening it moves to the next day: 23:30 gives 00:30 tomorrow.
        ustawMoment(Now() + 1.0 / 24);
        eCzasTrwania->SetTime(twuMinuty(HHMMToTime(OpcjaLiczba(222))));
        const TDateTime m = PierwszyWolnyTermin();
        if (m != 0)
            ustawMoment(m);
    }
    // Asked for again here because the link shows the first free term when a visit is being moved
    // as well; there the visit's own moment stays in the edits. Zero means none was found and
    // leaves the link without a date.
    const TDateTime pierwsza = PierwszyWolnyTermin();
    bPierwszaWolna->setText(QStringLiteral("wolny termin: ") +
                            (pierwsza == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), pierwsza)));
    Zabieg->setVisible(cbZabieg->isChecked());
    Lekarska->setVisible(!cbZabieg->isChecked());
    OdswiezStan();
}

void TeWizyta_Umawianie::bPierwszaWolnaClick()
{
    const TDateTime m = PierwszyWolnyTermin();
    if (m == 0)
        MsgErrorAbort(QStringLiteral("Nie mogę znależć żadnej wolnej godziny!"));
    ustawMoment(m);
    OdswiezStan();
}

void TeWizyta_Umawianie::bPozniejClick()
{
    // The search starts one minute past the current moment, from 10:01 when the window shows
    // 10:00, so that an allowed current term isn't simply proposed again.
    ustawMoment(DopasujTermin(Moment() + 1.0 / 1440));
    OdswiezStan();
}

void TeWizyta_Umawianie::OdswiezStan()
{
    bZajete->setVisible(!TerminWolny(wizyta_, Moment()));
    const TDateTime czas = twuMinuty(eCzasTrwania->GetTime());
    const QString od = twuQTime(Moment()).toString(QStringLiteral("HH:mm"));
    // With no duration only the start is shown. Otherwise the end is start plus duration with the
    // day dropped: 23:30 and one hour read "od 23:30 do 00:30".
    if (czas == 0)
        lbCzasOdDo->setText(od);
    else
        lbCzasOdDo->setText(QStringLiteral("od ") + od + QStringLiteral(" do ") + twuQTime(Moment() + czas).toString(QStringLiteral("HH:mm")));
}

void TeWizyta_Umawianie::Potwierdz(bool edytuj)
{
    // The code below uses pacjent_ without a further test, so it relies on MsgErrorAbort not
    // returning.
    if (!pacjent_)
        MsgErrorAbort(QStringLiteral("Nie wybrałeś pacjenta!"));
    // The question about a further visit is put only for a new booking confirmed without editing.
    // Moving a visit or choosing "Edytuj" skips it, and a refusal leaves the window open with its
    // fields intact.
    if (!wizyta_ && !edytuj && !PytajOKolejnaWizyte(pacjent_))
        return;
    if (eData->GetDate() <= 0)
        MsgErrorAbort(QStringLiteral("Musisz podać datę wizyty!"));
    TWizyta* w = wizyta_;
    // A new visit is created after the checks, so a refused form leaves no empty visit in the
    // list. It gets its patient's GUID before it is added.
    if (!w) {
        w = new TWizyta();
        w->Set_GUIDPacjenta(pacjent_->sGUID());
        if (!DodajDoListy(BazaWizyt(), w, true))
            return;
        // Kept only once the list has accepted the visit, since Pokaz returns this pointer to its
        // caller.
        wizyta_ = w;
    }
    w->Lock();
    w->SetData(Moment());
    w->SetCzasTrwania(twuMinuty(eCzasTrwania->GetTime()));
    w->SetNazwa(eNazwa->text());
    // The edit separates lines with a bare line feed, while the visit's notes are stored with
    // carriage return and line feed: "a\nb" becomes "a\r\nb".
    w->SetUwagi(mUwagi->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    w->SetLekarz(eLekarz->text());
    w->SetFotel(eFotel->text());
    w->SetZabieg(cbZabieg->isChecked());
    w->Unlock();
    twuDoSlownika(QStringLiteral("Gabinet-Lekarze"), eLekarz->text());
    twuDoSlownika(QStringLiteral("Gabinet-Fotele"), eFotel->text());
    twuDoSlownika(QStringLiteral("Gabinet-Nazwy"), eNazwa->text());
    // Set before accept, because Pokaz reads it as soon as exec returns.
    edytujPo_ = edytuj;
    accept();
}
