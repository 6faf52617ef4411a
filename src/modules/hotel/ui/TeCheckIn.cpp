/*
 * Checks a guest in: it shows a reservation's summary, takes the times, wishes and remarks, and
 * stores the arrival together with a guest record. ZameldujGoscia finds the reservation, if needed
 * through a list of today's arrivals, and Pokaz runs the window for it. FormShow copies the
 * reservation into the widgets and Zastosuj copies them back, both working on r_. bGotoweClick
 * asks about unavailable rooms, then saves inside a store transaction and closes the window only
 * when that is confirmed. After a refusal r_ may be switched to another object, so it should be
 * read afresh rather than kept in a local pointer.
 */
#include "modules/hotel/ui/TeCheckIn.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStringList.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "registers/woxKontrahent.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString ciNl = QStringLiteral("\r\n");

QString ciData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

// The reservations of the hotel (the store, those kept in rooms), not the archive, that pass.
TRezerwacja* ciWybierz(const std::function<bool(TRezerwacja*)>& pasuje, const QString& brak)
{
    // Each candidate travels beside its label, so the picker's choice comes back as an object and
    // not as a text to look up. The result is null when no picker is installed, and also when the
    // user's pick is not a reservation.
    TwoxTempList lista;
    WszystkieRezerwacje(lista, false);
    TWoxStrings linie;
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* r = dynamic_cast<TRezerwacja*>(lista.GetItem(i)); r && pasuje(r))
            linie.AddObject(r->GetZnacznikText(), r);
    if (linie.Count() == 0)
        MsgErrorAbortJoin({brak});
    if (!HotelHooks.WybierzObiekt)
        return nullptr;
    return dynamic_cast<TRezerwacja*>(HotelHooks.WybierzObiekt(linie, QStringLiteral("Wybierz rezerwację"), QString()));
}
} // namespace

// Each line is split at its first bar: "Pokój:|12" becomes a label cell and a bold value cell,
// while a line without a bar spans both columns. The text goes in as HTML, because the summary
// carries bold and image tags of its own.
QString HotelInfoHtml(const QString& tekst)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const QString& linia : tekst.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const int kreska = linia.indexOf(QLatin1Char('|'));
        if (kreska < 0) {
            html += QStringLiteral("<tr><td colspan=\"2\">") + linia + QStringLiteral("</td></tr>");
            continue;
        }
        QString wartosc = linia.mid(kreska + 1);
        // A right-aligned amount arrives with this paragraph tag in front. The tag is cut off and
        // its meaning moved to the table cell; it is recognised only directly after the bar.
        const bool wPrawo = wartosc.startsWith(QStringLiteral("<p align=\"alRight\">"));
        if (wPrawo)
            wartosc.remove(0, int(QStringLiteral("<p align=\"alRight\">").size()));
        html += QStringLiteral("<tr><td>") + linia.left(kreska) + QStringLiteral("</td><td") +
                (wPrawo ? QStringLiteral(" align=\"right\"") : QString()) + QStringLiteral("><b>") + wartosc +
                QStringLiteral("</b></td></tr>");
    }
    return html + QStringLiteral("</table>");
}

TeCheckIn::TeCheckIn(TRezerwacja* rezerwacja, QWidget* owner) : TwoxForm(owner), r_(rezerwacja)
{
    setObjectName(QStringLiteral("TeCheckIn"));
    setWindowTitle(QStringLiteral("Check-in: Przyjazd gościa"));
    resize(900, 620);
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    uklad->addLayout(lewa, 1);
    uklad->addLayout(prawa, 1);
    lbRez = new QPushButton(this);
    nazwij(lbRez, "lbRez");
    lbRez->setFlat(true);
    lbRez->setCursor(Qt::PointingHandCursor);
    lbRez->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold;"));
    lewa->addWidget(lbRez);
    lbInfo = new QTextBrowser(this);
    nazwij(lbInfo, "lbInfo");
    lewa->addWidget(lbInfo, 1);

    // the panel heads itself "Dane kontrahenta:"
    frame_Kontrahent = new TWoxPanelDane(this);
    nazwij(frame_Kontrahent, "frame_Kontrahent");
    frame_Kontrahent->SetWyszukuj(true);
    frame_Kontrahent->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneTelef, daneEmail}));
    prawa->addWidget(frame_Kontrahent, 1);
    auto* s = new QGridLayout;
    prawa->addLayout(s);
    auto czas = [&](const char* n) {
        auto* e = new TwoxTimeEdit(this);
        nazwij(e, n);
        return e;
    };
    eGodzinaPrzyjazdu = czas("eGodzinaPrzyjazdu");
    eGodzinaBudzenia = czas("eGodzinaBudzenia");
    eGodzinaSniadania = czas("eGodzinaSniadania");
    // The label uses w and the field w++, so both land in one row. The times take rows 0 to 2 and
    // the meal wishes row 3.
    int w = 0;
    for (const auto& [napis, e] : {std::pair<QString, QWidget*>{QStringLiteral("Przyjazd:"), eGodzinaPrzyjazdu},
                                   {QStringLiteral("Budzenie na:"), eGodzinaBudzenia},
                                   {QStringLiteral("Śniadanie:"), eGodzinaSniadania}}) {
        s->addWidget(new QLabel(napis, this), w, 0);
        s->addWidget(e, w++, 1);
    }
    eUwagaDoPosilkow = new TwoxEdit(this);
    nazwij(eUwagaDoPosilkow, "eUwagaDoPosilkow");
    s->addWidget(new QLabel(QStringLiteral("Życzenia co do posiłków:"), this), w, 0);
    s->addWidget(eUwagaDoPosilkow, w++, 1);
    mUwagi = new QPlainTextEdit(this);
    nazwij(mUwagi, "mUwagi");
    mUwagi->setMaximumHeight(80);
    prawa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    prawa->addWidget(mUwagi);
    auto* dol = new QHBoxLayout;
    cbMelduj = new QCheckBox(QStringLiteral("dodaj do książki meldunkowej"), this);
    nazwij(cbMelduj, "cbMelduj");
    cbMelduj->setChecked(true);
    dol->addWidget(cbMelduj);
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    nazwij(bGotowe, "bGotowe");
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(lbRez, &QPushButton::clicked, this, [this] { RunHandler([this] { lbRezClick(); }); });
    // Must stay last, since FormShow writes to widgets created above.
    if (r_)
        FormShow();
}

TeCheckIn::TeCheckIn(QWidget* owner) : TeCheckIn(nullptr, owner) {}

bool TeCheckIn::Pokaz(TRezerwacja& rezerwacja)
{
    TeCheckIn okno(&rezerwacja, TwoxForm::MainForm);
    return okno.exec() == QDialog::Accepted;
}

void TeCheckIn::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The rejection waits for the event loop, because the dialog is still being shown at this
    // point. pokazane_ keeps a later show event from queuing it again.
    if (!r_ && !pokazane_) {
        pokazane_ = true;
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

QString TeCheckIn::Powitanie(TDateTime teraz, int dobaOd)
{
    // The fraction of a TDateTime is the time of day, so 20:00 is 20/24. The 1e-9 of a day, under
    // a tenth of a millisecond, absorbs rounding. With dobaOd 1400, 13:00 and exactly 14:00 are
    // "too early", 14:01 gets the day greeting and 20:00 the evening one. The evening test comes
    // first, so it wins even if the hotel day starts later than that.
    const double czas = teraz - std::floor(teraz);
    if (czas >= 20.0 / 24 - 1e-9)
        return QStringLiteral("Dobry wieczór :)");
    return czas > HHMMToTime(dobaOd) + 1e-9 ? QStringLiteral("Dzień dobry :)") : QStringLiteral("Witamy, jest za wcześnie!");
}

void TeCheckIn::podsumowanie()
{
    TRezerwacja& r = *r_;
    THotel* h = BiezacyHotel();
    QString naglowek = Powitanie(Now(), h->DobaOd());
    AddLabelValueLine(naglowek, QStringLiteral("Rezerwacja"), r.Numer());
    AddLine(naglowek, JoinValues(QStringLiteral(" "), {r.Skad(), ciData(r.Wprowadzono()),
                                                       r.Potwierdzona() ? QStringLiteral("OK") : QString()}));
    // A button shows plain text, so the bars that separate label and value become spaces and the
    // line ends become single newlines.
    lbRez->setText(QString(naglowek).replace(QLatin1Char('|'), QLatin1Char(' ')).replace(ciNl, QStringLiteral("\n")));

    QString s;
    if (r.PlatnoscZgory())
        AddLine(s, TwoxGly::ImgTag(b_Uwaga) + QStringLiteral(" <b>WYMAGANA PREAUTORYZACJA LUB PŁATNOŚĆ Z GÓRY</b>"));
    AddLabelValueLine(s, QStringLiteral("Gości"), r.IkonyOsob());
    AddLine(s, QStringLiteral(" "));
    // A reservation can hold several room numbers, one per line, with either kind of line end.
    // Numbers that match no room are left out of the summary. The extra bed belongs to the
    // reservation, so it is added to each room listed.
    for (const QString& numer : r.NrPokoju().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
        TPokoj* p = PokojWgNumeru(numer, false);
        if (!p)
            continue;
        AddLabelValueLine(s, QStringLiteral("Pokój"), numer + QStringLiteral(" ") + PietroTekst(p));
        AddLabelValueLine(s, QStringLiteral("Status"), p->StatusKrotki());
        AddLine(s, p->OpisCech());
        AddLine(s, p->OpisLozek() + (r.Dostawka() ? QStringLiteral("+dostawka") : QString()));
    }
    AddLine(s, QStringLiteral(" "));
    AddLabelValueLine(s, QStringLiteral("Ilość noclegów"), QString::number(r.IleDni()));
    AddMoneyLine(s, QStringLiteral("Cena za dobę"), false, r.CenaZaDobe());
    AddMoneyLine(s, QStringLiteral("Dopłata"), false, r.Doplata());
    AddMoneyLine(s, QStringLiteral("Razem należność"), false, r.SumaNaleznosci());
    AddLabelValueLine(s, QStringLiteral("Standard"), r.IkonaSerwisu());
    AddLine(s, QStringLiteral(" "));
    // The hour is the end of the hotel day, taken from the hotel and not from the reservation. A
    // zero departure date leaves the date part empty.
    AddLabelValueLine(s, QStringLiteral("Wyjazd"),
                      (r.DataWyjazdu() ? LongDateText(r.DataWyjazdu()) : QString()) + QStringLiteral(" do ") +
                          TimeSpanText(0, HHMMToTime(h->DobaDo())));
    if (r.LateCheckOut())
        AddLine(s, QStringLiteral("Zgoda na późniejszy wyjazd"));
    info_ = s;
    lbInfo->setHtml(HotelInfoHtml(s));
}

// Needs r_ set. It overwrites what was typed, and the arrival time starts at the current time of
// day and not at a stored value.
void TeCheckIn::FormShow()
{
    podsumowanie();
    eGodzinaPrzyjazdu->SetTime(Now() - std::floor(Now()));
    eGodzinaBudzenia->SetTime(r_->GodzinaBudzenia());
    eGodzinaSniadania->SetTime(r_->GodzinaSniadania());
    eUwagaDoPosilkow->setText(r_->UwagaDoPosilkow());
    mUwagi->setPlainText(r_->Uwagi());
    frame_Kontrahent->SetDane(r_->Klient());
}

void TeCheckIn::Zastosuj()
{
    TRezerwacja& r = *r_;
    r.Lock();
    r.SetZrealizowana(true);
    // The customer is replaced only when the panel holds a different object; an empty panel keeps
    // the present one.
    if (frame_Kontrahent->Dane() && frame_Kontrahent->Dane() != r.Klient())
        r.SetOdbiorca(frame_Kontrahent->Dane());
    r.SetGodzinaPrzyjazdu(eGodzinaPrzyjazdu->GetTime());
    r.SetGodzinaBudzenia(eGodzinaBudzenia->GetTime());
    r.SetGodzinaSniadania(eGodzinaSniadania->GetTime());
    r.SetUwagaDoPosilkow(eUwagaDoPosilkow->text());
    r.SetUwagi(mUwagi->toPlainText());
    r.Unlock();
}

// The question about an unavailable room comes first: "no" leaves the reservation as it was.
void TeCheckIn::bGotoweClick()
{
    if (!r_)
        return;
    // Each dirty or renovated room asks its own question, so two such rooms mean two answers, and
    // the first "no" ends the check-in. Nothing has been written yet at this point.
    for (const QString& numer : r_->NrPokoju().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
        TPokoj* p = PokojWgNumeru(numer, false);
        if (!p || !(p->Brudny() || p->Remont()))
            continue;
        if (!MsgAsk(QStringLiteral("Czy na pewno meldować?") + ciNl + QStringLiteral("Pokój ") + p->Numer() +
                    QStringLiteral(" jest oznaczony jako niedostępny ") + WrapInParentheses(HtmlToPlainText(p->StatusKrotki()).trimmed()) +
                    QStringLiteral("!")))
            return;
    }
    // The arrival and the registered guest are one unit: a refused file keeps the stay as it
    // was, and the window shows it as stored.
    {
        // The inner block matters: when the confirmation fails, zapis is destroyed at its closing
        // brace, before the code below looks at the state of r_.
        TTransakcjaBaz zapis;
        Zastosuj();
        if (cbMelduj->isChecked()) {
            // The guest gets a copy of the customer's data in a record of its own. This has to
            // follow Zastosuj, which may have just set another customer.
            auto* k = new TKontrahent(0, r_);
            if (auto* d = dynamic_cast<TDane*>(k->GetOdbiorca()))
                d->CopyFrom(r_->Klient());
            r_->Goscie()->AddItem(k);
        }
        if (zapis.Zatwierdz()) {
            accept();
            return;
        }
    }
    // A reservation marked as outdated is looked up again by its GUID, so the window goes on with
    // the stored object. If none is found, r_ stays as it is. FormShow then puts the reservation's
    // values back in the fields.
    if (r_->GetNieaktualny())
        if (auto* zapisana = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->ZnajdzWgGUID(r_->sGUID())))
            r_ = zapisana;
    FormShow();
}

void TeCheckIn::lbRezClick()
{
    if (!r_)
        return;
    // Applied before the editor opens, so that it starts from what was typed here.
    Zastosuj();
    if (r_->EdytujProsto())
        podsumowanie();
}

bool ZameldujGoscia(TRezerwacja* rezerwacja)
{
    if (!rezerwacja)
        rezerwacja = WybierzPrzyjazdDzis();
    if (!rezerwacja)
        return false;
    return TeCheckIn::Pokaz(*rezerwacja);
}

TRezerwacja* WybierzPrzyjazdDzis()
{
    const double dzis = Date();
    return ciWybierz(
        [dzis](TRezerwacja* r) {
            // The arrival may carry a time of day, so only its whole part is compared with today:
            // 45000.6 matches 45000.
            return std::floor(r->DataPrzyjazdu()) == dzis && !r->Zrealizowana() && !r->Anulowana();
        },
        QStringLiteral("Nie ma przyjazdów na dziś!") + ciNl + QStringLiteral("Dodaj nową rezerwację w module Rezerwacje."));
}

TRezerwacja* WybierzWyjazdDzis()
{
    const double dzis = Date();
    return ciWybierz(
        [dzis](TRezerwacja* r) {
            // The zero test leaves out reservations without an arrival date. Besides today's
            // departure, the guest must have checked in and the stay must not be closed or
            // cancelled.
            return r->DataPrzyjazdu() != 0 && std::floor(r->DataWyjazdu()) == dzis && r->Zrealizowana() &&
                   !r->Zamknieta() && !r->Anulowana();
        },
        QStringLiteral("Nie ma wyjazdów na dziś!") + ciNl + QStringLiteral("Wymelduj gościa z rezerwacji w module Rezerwacje."));
}
