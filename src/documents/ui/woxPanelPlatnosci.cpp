/*
 * Holds payment terms in fields and shows them in child edits. A user's change runs a handler that
 * reads the edit into its field, derives the dependent values and notifies the base panel. A
 * setter stores the value, writes the edit silently and then calls the same handler, so both paths
 * end in the same state. Two guards keep this from looping: piszeSam_ mutes the change events of
 * the panel's own writes, and wypelnia_ mutes notifications while a document is being loaded.
 * Captions, colours, visibility and geometry are all reapplied by one layout method.
 */
#include "documents/ui/woxPanelPlatnosci.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "platform/MessageBoxes.h"
#include "registers/algo.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "registers/woxUslugiRejestrow.h"
#include "shell/woxSlowniki.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxLabel.h"

#include <QEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <cmath>

namespace {

// "/Faktury/Domyślnie/s:Forma płatności" and "/Faktury/Domyślnie/i:Termin płatności (dni)".
constexpr int plOpcjaFormaPlatnosci = 138;
constexpr int plOpcjaTerminPlatnosci = 140;

// Whole days of a date (the time of day does not count).
int plDni(TDateTime d) { return int(std::floor(d)); }

QString plBank(const QString& konto) { return konto.isEmpty() ? QString() : OpisBanku(konto); }

} // namespace

TWoxPanelPlatnosci::TWoxPanelPlatnosci(QWidget* parent) : TWoxBaseDanePanel(parent)
{
    setObjectName(QStringLiteral("TWoxPanelPlatnosci"));
    resize(425, 137);
    cbZaplacono_ = new TwoxCheckBox(this);
    cbZaplacono_->setObjectName(QStringLiteral("cbZaplacono"));
    cbZaplacono_->SetAutoSize(true);
    eDataZaplaty_ = new TwoxDateEdit(this);
    eDataZaplaty_->setObjectName(QStringLiteral("eDataZaplaty"));
    eForma_ = new TwoxEdit(this);
    eForma_->setObjectName(QStringLiteral("eForma"));
    eForma_->SetEditType(editSlownik);
    eIleDni_ = new TwoxIntEdit(this);
    eIleDni_->setObjectName(QStringLiteral("eIleDni"));
    // The range has to reach below zero, because a negative day count is how hIleDni recognises a
    // document paid before the reference date.
    eIleDni_->SetMin(-100000);
    eIleDni_->SetMax(100000);
    eTermin_ = new TwoxDateEdit(this);
    eTermin_->setObjectName(QStringLiteral("eTermin"));
    eTermin_->SetTermin(true);
    eKonto_ = new TwoxEdit(this);
    eKonto_->setObjectName(QStringLiteral("eKonto"));
    eKonto_->SetButton(true);
    eKonto_->SetAlgo(algoIBAN);
    lbBank_ = new TWoxLabel(this);
    lbBank_->setObjectName(QStringLiteral("lbBank"));
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eDataZaplaty_, eForma_, eIleDni_, eTermin_, eKonto_}) {
        e->SetLabeled(true);
        e->resize(e->width(), 25);
    }
    eIleDni_->SetAlgo(algoInteger);
    // Without this dictionary the form edit stays usable, only with no list attached.
    if (TSlownik* s = SlownikWgNazwy(QStringLiteral("Formy platnosci")))
        eForma_->SetSlownik(s);

    // Wraps a handler so that it runs only for changes the panel did not make itself. The generic
    // pointer parameter lets one wrapper serve both the edits and the check box.
    auto zUzytkownika = [this](auto fn) {
        return [this, fn](auto*) {
            if (piszeSam_ == 0)
                (this->*fn)();
        };
    };
    eForma_->OnChange = zUzytkownika(&TWoxPanelPlatnosci::hForma);
    eIleDni_->OnChange = zUzytkownika(&TWoxPanelPlatnosci::hIleDni);
    eTermin_->OnChange = zUzytkownika(&TWoxPanelPlatnosci::hTermin);
    eDataZaplaty_->OnChange = zUzytkownika(&TWoxPanelPlatnosci::hDataZaplaty);
    eKonto_->OnChange = zUzytkownika(&TWoxPanelPlatnosci::hKonto);
    cbZaplacono_->OnClick = zUzytkownika(&TWoxPanelPlatnosci::hZaplacono);
    eKonto_->OnButtonClick = [this](T_woxEdit*) { WybierzKonto(); };
    // The account edit is left out: its handler runs from OnChange alone.
    for (QObject* e : std::initializer_list<QObject*>{eForma_, eIleDni_, eTermin_, eDataZaplaty_})
        e->installEventFilter(this);
    Rozmiesc();
}

bool TWoxPanelPlatnosci::eventFilter(QObject* watched, QEvent* event)
{
    if (piszeSam_ == 0) {
        if (event->type() == QEvent::FocusOut) {
            if (watched == eForma_)
                hForma();
            else if (watched == eIleDni_)
                hIleDni();
            else if (watched == eTermin_)
                hTermin();
        } else if (event->type() == QEvent::MouseButtonPress && watched == eDataZaplaty_) {
            hZaplacono();
        }
    }
    // The filter only observes: the event goes on to the base class, so focus and mouse handling
    // in the edit still take place.
    return TWoxBaseDanePanel::eventFilter(watched, event);
}

TWoxPanelPlatnosci::~TWoxPanelPlatnosci() = default;

void TWoxPanelPlatnosci::Loaded()
{
    if (TUstawieniaBase* u = Ustawienia()) {
        SetForma(u->GetStr(plOpcjaFormaPlatnosci));
        SetIleDni(u->GetInt(plOpcjaTerminPlatnosci));
    }
    // The setters above return early when the default equals the current value. With a default
    // term of 0 days, for instance, SetIleDni does nothing and the due date is still 0; this call
    // is what moves it to the reference date.
    Odswiez();
}

// An issue date of 0 stands for "not set". Today's date is floored so that the time of day does
// not enter the due date.
TDateTime TWoxPanelPlatnosci::DataOdniesienia() const
{
    return dataWystawienia_ != 0 ? dataWystawienia_ : std::floor(Date());
}

void TWoxPanelPlatnosci::pokazDate(TwoxDateEdit* e, TDateTime d)
{
    if (!e)
        return;
    // A counter rather than a flag, so that overlapping writes would stay muted until the
    // outermost one ends. Without it the edit's OnChange would run the handler again as if the
    // user had typed.
    ++piszeSam_;
    e->SetDate(d);
    --piszeSam_;
}

void TWoxPanelPlatnosci::pokazTekst(T_woxEdit* e, const QString& t)
{
    if (!e || e->text() == t)
        return;
    ++piszeSam_;
    e->setText(t);
    --piszeSam_;
}

void TWoxPanelPlatnosci::powiadom()
{
    // While Wypelnij runs, the setters pass through here many times with half-loaded values; none
    // of those may be reported as a change.
    if (!wypelnia_)
        DaneChanged();
}

// Shows either the payment date or the account with its bank label, never both. When the panel
// does not offer the paid state, the account stays visible whatever zaplacono_ holds.
void TWoxPanelPlatnosci::widocznoscKonta()
{
    const bool platne = jestZaplacono_ && zaplacono_;
    if (eDataZaplaty_)
        eDataZaplaty_->setVisible(platne);
    if (eKonto_)
        eKonto_->setVisible(!platne);
    if (lbBank_)
        lbBank_->setVisible(!platne);
}

// ---- Handlers ----

void TWoxPanelPlatnosci::hForma()
{
    // The handlers check their child first: if it has been destroyed, the field keeps its last
    // value and the rest of the handler still runs.
    if (eForma_)
        forma_ = eForma_->text();
    powiadom();
}

// Derives the due date and the paid state from the day count. With a reference date of 45000, 14
// days give a due date of 45014 and unpaid; -3 days give 44997, mark the document paid and, if the
// panel offers the paid state, make 44997 the payment date too.
void TWoxPanelPlatnosci::hIleDni()
{
    if (eIleDni_)
        ileDni_ = eIleDni_->IntValue();
    const TDateTime ref = DataOdniesienia();
    termin_ = ref + ileDni_;
    pokazDate(eTermin_, termin_);
    // The sign alone decides here, so running this handler with zero or more days clears a paid
    // state set earlier. Callers that set both must set the paid state last.
    zaplacono_ = ileDni_ < 0;
    if (cbZaplacono_) {
        ++piszeSam_;
        cbZaplacono_->SetChecked(zaplacono_ && jestZaplacono_);
        --piszeSam_;
    }
    widocznoscKonta();
    if (ileDni_ < 0 && jestZaplacono_) {
        dataZaplaty_ = ref + ileDni_;
        pokazDate(eDataZaplaty_, dataZaplaty_);
    }
    powiadom();
}

// Turns the due date back into days. Both dates are cut to whole days first: 45014.6 against 45000
// gives 14, and a changed count then makes hIleDni rewrite the due date as 45014. The exchange
// ends there, because hIleDni writes the edit silently and SetIleDni ignores an equal value. An
// empty date (0) leaves the day count alone.
void TWoxPanelPlatnosci::hTermin()
{
    if (eTermin_)
        termin_ = eTermin_->GetDate();
    if (termin_ != 0)
        SetIleDni(plDni(termin_) - plDni(DataOdniesienia()));
    powiadom();
}

void TWoxPanelPlatnosci::hZaplacono()
{
    if (!jestZaplacono_)
        return;
    if (cbZaplacono_)
        zaplacono_ = cbZaplacono_->Checked();
    // Paid with a zero-day term counts as paid on the reference date, which replaces the payment
    // date. Any other term leaves the payment date as it is.
    if (ileDni_ == 0 && zaplacono_) {
        dataZaplaty_ = DataOdniesienia();
        pokazDate(eDataZaplaty_, dataZaplaty_);
    }
    widocznoscKonta();
    powiadom();
}

void TWoxPanelPlatnosci::hDataZaplaty()
{
    if (!jestZaplacono_)
        return;
    if (eDataZaplaty_)
        dataZaplaty_ = eDataZaplaty_->GetDate();
    powiadom();
}

void TWoxPanelPlatnosci::hKonto()
{
    // Chooser lines may have the form "number=description", so only the part before the first '='
    // is the account. Text without '=' is taken whole.
    if (eKonto_)
        konto_ = eKonto_->text().section(QLatin1Char('='), 0, 0);
    if (lbBank_)
        lbBank_->SetCaption(plBank(konto_));
    powiadom();
}

// Reads all the children back into the fields. The days come before the due date on purpose:
// hIleDni rewrites the due-date edit, and hTermin then finds a date that yields the same count. In
// the opposite order the due date would decide the days.
void TWoxPanelPlatnosci::Odswiez()
{
    hForma();
    hIleDni();
    hTermin();
    hZaplacono();
    hDataZaplaty();
    hKonto();
}

// ---- Setters: each acts only on a change ----

void TWoxPanelPlatnosci::SetSwiatlo(int value)
{
    swiatlo_ = value;
    Rozmiesc();
}

void TWoxPanelPlatnosci::SetIleDni(int value)
{
    if (value == ileDni_)
        return;
    ileDni_ = value;
    if (eIleDni_) {
        ++piszeSam_;
        eIleDni_->SetIntValue(value);
        --piszeSam_;
    }
    // The silent write above kept OnChange from running the handler, so it is called directly; it
    // moves the due date and the paid state along.
    hIleDni();
}

void TWoxPanelPlatnosci::SetForma(const QString& value)
{
    if (value == forma_)
        return;
    forma_ = value;
    pokazTekst(eForma_, value);
    hForma();
}

void TWoxPanelPlatnosci::SetKonto(const QString& value)
{
    // Cut before comparing, so that the current account with a description attached counts as no
    // change.
    const QString konto = value.section(QLatin1Char('='), 0, 0);
    if (konto == konto_)
        return;
    konto_ = konto;
    pokazTekst(eKonto_, konto);
    if (lbBank_)
        lbBank_->SetCaption(plBank(konto));
    hKonto();
}

QString TWoxPanelPlatnosci::Bank() const { return plBank(konto_); }

void TWoxPanelPlatnosci::SetZaplacono(bool value)
{
    if (value == zaplacono_)
        return;
    zaplacono_ = value;
    if (cbZaplacono_) {
        ++piszeSam_;
        // The box is ticked only if the panel offers the paid state, but zaplacono_ keeps the
        // requested value either way.
        cbZaplacono_->SetChecked(value && jestZaplacono_);
        --piszeSam_;
    }
    hZaplacono();
    widocznoscKonta();
}

// Switching the option off hides the check box and brings the account back; zaplacono_ itself is
// not cleared, so switching it on again can restore the earlier view.
void TWoxPanelPlatnosci::SetJestZaplacono(bool value)
{
    jestZaplacono_ = value;
    Rozmiesc();
}

void TWoxPanelPlatnosci::SetTermin(TDateTime value)
{
    if (value == termin_)
        return;
    termin_ = value;
    pokazDate(eTermin_, value);
    // Updates the day count to match, and through it the paid state: a due date before the
    // reference date gives negative days.
    hTermin();
}

void TWoxPanelPlatnosci::SetDataZaplaty(TDateTime value)
{
    if (value == dataZaplaty_)
        return;
    dataZaplaty_ = value;
    pokazDate(eDataZaplaty_, value);
    hDataZaplaty();
}

void TWoxPanelPlatnosci::SetEditBorderColor(TColor value)
{
    editBorderColor_ = value;
    Rozmiesc();
}

void TWoxPanelPlatnosci::SetEditLabelColor(TColor value)
{
    editLabelColor_ = value;
    Rozmiesc();
}

void TWoxPanelPlatnosci::SetTyp(TTypPaneluPlatnosci value)
{
    typ_ = value;
    Rozmiesc();
}

// ---- The document's side ----

void TWoxPanelPlatnosci::Wypelnij(TFaBazowa* dokument, TDane* sprzedawca, bool zaplacono, TDateTime dataZaplaty,
                                  TDateTime termin, TDateTime dataWystawienia, const QString& forma, TDane* nabywca)
{
    // Reset on both the normal and the exception path. Left set, it would silence every later
    // change by the user.
    wypelnia_ = true;
    try {
        dokument_ = dokument;
        // Must be stored before any term is set, because DataOdniesienia counts days from it.
        dataWystawienia_ = dataWystawienia;
        sprzedawca_ = sprzedawca;
        // Only a starting value: domyslneNabywcy below replaces it when the buyer's individual
        // account passes SprawdzNRB.
        if (sprzedawca)
            SetKonto(sprzedawca->Konto());
        // The buyer's card first: the document's own values then win.
        AttachObject(dokument, nabywca);
        domyslneNabywcy(nabywca);
        SetForma(forma);
        SetTermin(termin);
        // The payment date and the paid state follow the term, since a new term can run hIleDni,
        // which sets the paid state from the sign of the days and, for negative days, overwrites
        // the payment date.
        SetDataZaplaty(dataZaplaty);
        SetZaplacono(zaplacono);
    } catch (...) {
        wypelnia_ = false;
        throw;
    }
    wypelnia_ = false;
}

void TWoxPanelPlatnosci::Wypelnij(TFaBazowa* d)
{
    if (!d)
        return;
    Wypelnij(d, d->Sprzedawca(), d->Rozliczona(), d->DataZaplaty(), d->TerminPlatnosci(), d->DataWystawienia(),
             d->FormaPlatnosci(), d->NabywcaIfAny());
}

void TWoxPanelPlatnosci::Odczytaj(TOdbierzPanelPlatnosci& w) const
{
    const bool platne = zaplacono_ && jestZaplacono_;
    w.Forma = forma_;
    // The two dates exclude each other: a paid document gives a payment date and a term of 0, an
    // unpaid one gives its term and a payment date of 0.
    w.Termin = platne ? 0 : termin_;
    w.DataZaplaty = platne ? dataZaplaty_ : 0;
    w.Zaplacono = zaplacono_;
    w.Konto = konto_;
}

TFaBazowa::TWartosciPlatnosci TWoxPanelPlatnosci::Wartosci() const
{
    TOdbierzPanelPlatnosci o;
    Odczytaj(o);
    TFaBazowa::TWartosciPlatnosci w;
    w.FormaPlatnosci = o.Forma;
    w.TerminPlatnosci = o.Termin;
    w.DataZaplaty = o.DataZaplaty;
    w.Rozliczona = o.Zaplacono;
    w.Konto = o.Konto;
    return w;
}

void TWoxPanelPlatnosci::Pokaz(const TDane* nabywca)
{
    SetDane(nabywca);
    domyslneNabywcy(nabywca);
}

// Applies only what the buyer's card specifies. Transfer is tested before cash, so it wins if both
// are set; with neither, the form stays as it was. The same holds for a zero term and for an
// account number that fails SprawdzNRB.
void TWoxPanelPlatnosci::domyslneNabywcy(const TDane* n)
{
    if (!n)
        return;
    if (n->Przelew())
        SetForma(QStringLiteral("przelewem"));
    else if (n->Gotowka())
        SetForma(QStringLiteral("gotówką"));
    if (n->TerminPlatnosci() != 0 && eIleDni_) {
        ++piszeSam_;
        eIleDni_->SetIntValue(n->TerminPlatnosci());
        --piszeSam_;
        // Called directly instead of through SetIleDni, which would return on an equal count. If
        // the panel already shows 14 days but the reference date moved from 45000 to 45010, the
        // due date still has to become 45024.
        hIleDni();
    }
    if (SprawdzNRB(n->InneKontoDoWplat()))
        SetKonto(n->InneKontoDoWplat());
}

// ---- The account chooser ----

QList<TKontoDoWyboru> TWoxPanelPlatnosci::KontaDoWyboru()
{
    QList<TKontoDoWyboru> l;
    auto wNawiasie = [](const QString& t) -> QString { return QStringLiteral("(") + t + QStringLiteral(")"); };
    // The document is known only after Wypelnij. Without it the list can hold at most the buyer's
    // individual account.
    TDane* s = dokument_ ? dokument_->SprzedawcaIfAny() : nullptr;
    if (s && !s->Konto().isEmpty())
        l << TKontoDoWyboru{QStringLiteral("pierwsze konto"), s->Konto(), wNawiasie(plBank(s->Konto()))};
    if (s && !s->DrugieKonto().isEmpty())
        l << TKontoDoWyboru{QStringLiteral("drugie konto"), s->DrugieKonto(), wNawiasie(plBank(s->DrugieKonto()))};
    if (s && !s->TrzecieKonto().isEmpty())
        l << TKontoDoWyboru{QStringLiteral("trzecie konto SWIFT"), s->TrzecieKonto(),
                            wNawiasie(JoinScalarValues({s->SWIFT(), plBank(s->TrzecieKonto())}))};
    // The lookup is made only for a tax number that passes SprawdzNIP; otherwise the seller's own
    // accounts stand alone.
    if (s && SprawdzNIP(s->NIP())) {
        TRozpoznajBialaLista wynik;
        try {
            if (RozpoznajBialaListaKontrahenta(s->NIP(), wynik) && wynik.Znaleziono) {
                // Reduces a number to letters and digits, so that "12 3456-78" and "12345678"
                // compare as equal and an account already listed from the seller's card is not
                // offered twice.
                auto cyfry = [](QString k) -> QString { return k.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]"))); };
                const QStringList wlasne{cyfry(s->Konto()), cyfry(s->DrugieKonto()), cyfry(s->TrzecieKonto())};
                for (const QString& k : wynik.Konta.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
                    const QString konto = k.trimmed();
                    if (!konto.isEmpty() && !wlasne.contains(cyfry(konto)))
                        l << TKontoDoWyboru{QStringLiteral("konto z Białej Listy"), konto, wNawiasie(plBank(konto))};
                }
            }
        } catch (const EAbort&) {
            // This clause stands before the general one so that an abort leaves the function
            // instead of being shown as a failed lookup.
            throw;
        } catch (const std::exception& e) {
            // A failed lookup is reported but does not end the choice: the accounts gathered so
            // far are still returned, and the buyer's one is still added.
            platform::MessageRequest r;
            r.kind = platform::MessageKind::Error;
            r.text = JoinScalarValues({QStringLiteral("Weryfikacja Białej Listy nie była możliwa."), QStringLiteral("\r\n"),
                                       QStringLiteral("NIP:"), s->NIP(), QStringLiteral("\r\n"),
                                       QString::fromUtf8(e.what())});
            r.options = 2 | 16;   // closes itself after 15 s, logged
            if (MsgHook)
                MsgHook(r.text, &e, QString());
            platform::showMessage(r);
        }
    }
    // The empty bank text is significant: WybierzKonto formats such an entry as
    // "number=description".
    if (const TDane* n = Dane(); n && !n->InneKontoDoWplat().isEmpty())
        l << TKontoDoWyboru{QStringLiteral("indywidualne konto do wpłat"), n->InneKontoDoWplat(), QString()};
    return l;
}

void TWoxPanelPlatnosci::WybierzKonto()
{
    const QList<TKontoDoWyboru> konta = KontaDoWyboru();
    TWoxStrings linie;
    // Exactly one line is added per account, in the same order, so the picked index can be used
    // directly on konta.
    for (const TKontoDoWyboru& k : konta)
        linie.Add(k.Bank.isEmpty() ? k.Konto + QLatin1Char('=') + k.Opis
                                   : JoinScalarValues({k.Opis, k.Konto, k.Bank}));
    TPickResult wynik;
    linie.Pick(konto_, QStringLiteral("Wybierz numer konta"), wynik, QString());
    // A cancelled choice or an index outside the list keeps the current account.
    if (!wynik.Chosen || wynik.Index < 0 || wynik.Index >= konta.size())
        return;
    SetKonto(konta[wynik.Index].Konto);
}

// ---- Layout ----

void TWoxPanelPlatnosci::resizeEvent(QResizeEvent* event)
{
    TWoxBaseDanePanel::resizeEvent(event);
    Rozmiesc();
}

int TWoxPanelPlatnosci::odstepWierszy() const
{
    // A row is an edit 25 high with its one-line label above it; a larger font than the
    // one the rows were drawn for would put the label over the edit above.
    const int wzorcowy = typ_ == tpPionowy ? 32 + 2 * swiatlo_ : 32 + swiatlo_;
    // With the standard layout and a spacing of 4 the drawn pitch is 36. A font 15 high needs 25 +
    // 15 + 4 = 44, so 44 is used.
    return std::max(wzorcowy, 25 + fontMetrics().height() + 4);
}

// Repeats the vertical arithmetic of Rozmiesc down to the bottom of the bank label, so the two
// must change together. Standard layout, no border, spacing 4, font height 15: 17 for the label
// line, 2 * 44 for the rows and 42 for the last edit with its bank label, 147 in all.
QSize TWoxPanelPlatnosci::minimumSizeHint() const
{
    const int margines = (Bordered() ? 2 * swiatlo_ + 1 : 0);
    const int linia = fontMetrics().height() + 2;
    const int odstep = odstepWierszy();
    int dol = 0;
    switch (typ_) {
    case tpStandard: dol = 2 * odstep + 26 + 16; break;
    case tpPionowy: dol = 3 * odstep + 50 + linia + 16; break;
    case tpPoziomy: dol = 26 + 16; break;
    }
    return QSize(240, 2 * margines + linia + dol);
}

// Reapplies everything that depends on the properties, then places the children for the current
// size. The Label texts are plain public members without setters, so a new text appears only at
// the next call.
void TWoxPanelPlatnosci::Rozmiesc()
{
    auto podpis = [](const QString& wlasny, const char16_t* standard) {
        return wlasny.isEmpty() ? QString::fromUtf16(standard) : wlasny;
    };
    if (eTermin_)
        eTermin_->SetLabelCaption(podpis(LabelTermin, u"Termin płatności:"));
    if (eIleDni_)
        eIleDni_->SetLabelCaption(podpis(LabelIleDni, u"Dni:"));
    if (eDataZaplaty_)
        eDataZaplaty_->SetLabelCaption(podpis(LabelData, u"Data zapłaty:"));
    if (eForma_)
        eForma_->SetLabelCaption(podpis(LabelForma, u"Forma płatności:"));
    if (cbZaplacono_)
        cbZaplacono_->SetCaption(podpis(LabelZaplacono, u"zapłacono"));
    if (eKonto_)
        eKonto_->SetLabelCaption(QStringLiteral("Numer konta do wpłaty:"));
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eDataZaplaty_, eForma_, eIleDni_, eTermin_, eKonto_}) {
        if (!e)
            continue;
        // clNone means no override: the edit keeps the colour it has.
        if (editLabelColor_ != clNone)
            e->SetLabelFontColor(editLabelColor_);
        if (editBorderColor_ != clNone)
            e->SetBorderColor(editBorderColor_);
    }
    if (cbZaplacono_)
        cbZaplacono_->setVisible(jestZaplacono_);
    widocznoscKonta();

    // Rows below one line of label text; the margins are the border and twice the spacing.
    const int margines = (Bordered() ? 2 * swiatlo_ + 1 : 0);
    const int linia = fontMetrics().height() + 2;
    const int odstep = odstepWierszy();
    const int zaznaczenie = std::max(17, linia + 4);
    const int x0 = margines;
    const int y0 = margines + linia;
    const int szer = std::max(width() - 2 * margines, 120);
    // Skips a destroyed child and keeps at least 20 pixels of width, since the subtractions below
    // can go under zero in a narrow panel.
    auto poloz = [](QWidget* w, int x, int y, int s, int h = 25) {
        if (w)
            w->setGeometry(x, y, std::max(s, 20), h);
    };
    QWidget* dol = (jestZaplacono_ && zaplacono_) ? static_cast<QWidget*>(eDataZaplaty_) : eKonto_;
    switch (typ_) {
    case tpStandard: {
        const int dni = 60;
        poloz(eTermin_, x0, y0, szer - dni - swiatlo_);
        poloz(eIleDni_, x0 + szer - dni, y0, dni);
        // The box keeps its own width, at least 60, and the form edit gets the rest. With 425 to
        // share, a box of 90 and a spacing of 4, the form is 331 wide and the box starts at 335.
        const int cb = cbZaplacono_ ? std::max(cbZaplacono_->width(), 60) : 0;
        poloz(eForma_, x0, y0 + odstep, szer - cb - swiatlo_);
        poloz(cbZaplacono_, x0 + szer - cb, y0 + odstep + std::max(0, (25 - zaznaczenie) / 2), cb, zaznaczenie);
        poloz(dol, x0, y0 + 2 * odstep, szer);
        poloz(lbBank_, x0, y0 + 2 * odstep + 26, szer, 16);
        break;
    }
    case tpPionowy: {
        poloz(eTermin_, x0, y0, szer);
        poloz(eIleDni_, x0, y0 + odstep, szer);
        poloz(eForma_, x0, y0 + 2 * odstep, szer);
        poloz(cbZaplacono_, x0, y0 + 3 * odstep, szer, zaznaczenie);
        // 24 for the check box row plus one text line for the label above this edit.
        poloz(dol, x0, y0 + 3 * odstep + 24 + linia, szer);
        poloz(lbBank_, x0, y0 + 3 * odstep + 50 + linia, szer, 16);
        break;
    }
    case tpPoziomy: {
        // The width is split by a unit k: one for the due date, half for the days, one each for
        // the form and the check box, the remainder for the last edit. A width of 616 with spacing
        // 4 gives k = 100, so the last edit starts at 366 and is 250 wide.
        const int k = std::max((szer - 4 * swiatlo_) / 6, 40);
        poloz(eTermin_, x0, y0, k);
        poloz(eIleDni_, x0 + k + swiatlo_, y0, k / 2);
        poloz(eForma_, x0 + k + k / 2 + 2 * swiatlo_, y0, k);
        poloz(cbZaplacono_, x0 + 2 * k + k / 2 + 3 * swiatlo_, y0 + std::max(0, (25 - zaznaczenie) / 2), k, zaznaczenie);
        poloz(dol, x0 + 3 * k + k / 2 + 4 * swiatlo_, y0, szer - (3 * k + k / 2 + 4 * swiatlo_));
        poloz(lbBank_, x0 + 3 * k + k / 2 + 4 * swiatlo_, y0 + 26, szer - (3 * k + k / 2 + 4 * swiatlo_), 16);
        break;
    }
    }
    // The day count beside the dates when there is room for it.
    if (eTermin_)
        eTermin_->SetStosunek(eTermin_->width() > 120);
    if (eDataZaplaty_)
        eDataZaplaty_->SetStosunek(eDataZaplaty_->width() > 120);
}
