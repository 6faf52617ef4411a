/*
 * Holds three dialogs around invoices in KSeF. TeKorekta_Typ asks for the mode and the reason of a
 * correction; TeKorekta takes that result, makes the correction, lets its lines be edited beside a
 * preview and stores it; TeFakturaKSEF_StatusWysylki shows and edits the sending status. Callers
 * use the static methods Wybierz, Wystaw and Pokaz, which run the dialog modally and return what
 * was decided. Button actions go through akcjaKorekty, which turns program exceptions into
 * messages and leaves the dialog open.
 */
#include "sales/ui/TeKorektyKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxObjectList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxKorektyFaktur.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "sales/woxAkcjeKSEF.h"
#include "sales/woxKorektaKSEF.h"
#include "ui/woxEdit.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Adds a labelled read-only field as the next row, so the order of the calls is the order on
// screen. The field is returned for callers that update it later; the parent widget owns it.
QLineEdit* poleTylkoDoOdczytu(QFormLayout* f, QWidget* parent, const QString& etykieta, const QString& tekst)
{
    auto* e = new QLineEdit(tekst, parent);
    e->setReadOnly(true);
    f->addRow(etykieta, e);
    return e;
}

// A zero date becomes empty text. The format matches the first one tried by dataZTekstu, so an
// untouched field reads back as the same minute; seconds are dropped, 14:05:37 returning as
// 14:05:00.
QString tekstDatyKorekty(TDateTime d) { return d == 0 ? QString() : DateTimeToQDateTime(d).toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

// Reverse of tekstDatyKorekty: blank text gives 0, the "no date" value. A full date with time is
// tried first, then a bare day, which becomes 00:00 of that day; text fitting neither is reported
// with the text itself.
TDateTime dataZTekstu(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return 0;
    QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!d.isValid())
        d = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!d.isValid())
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa data:"), s});
    return QDateTimeToDateTime(d);
}

// Wraps the work of a slot, since exceptions must not travel through Qt's event loop. EAbort has
// its own empty handler, so an abandoned action ends without an error box; another Exception is
// shown with its message. Types outside these two are not caught here.
void akcjaKorekty(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
}

} // namespace

// ---- Mode of the correction ----

TeKorekta_Typ::TeKorekta_Typ(TFaktura& faktura, QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybór typu korekty KSEF"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    l->addLayout(f);
    // One reading of the totals in the invoice currency feeds the net, VAT and gross fields, so
    // the three agree. The "VAT PLN" field below comes from VAT() instead.
    const TSumyPozycji s = faktura.SumaWalutowaStawek();
    poleTylkoDoOdczytu(f, this, QStringLiteral("Numer faktury:"), faktura.Numer());
    poleTylkoDoOdczytu(f, this, QStringLiteral("Data wystawienia:"), DateTextNZ(faktura.DataWystawienia()));
    poleTylkoDoOdczytu(f, this, QStringLiteral("Numer KSEF:"), faktura.NumerFakturyKSEF());
    poleTylkoDoOdczytu(f, this, QStringLiteral("Kod waluty:"), faktura.KodWaluty());
    poleTylkoDoOdczytu(f, this, QStringLiteral("Netto:"), FormatAmount(s.Netto, 2));
    poleTylkoDoOdczytu(f, this, QStringLiteral("VAT w walucie:"), FormatAmount(s.VAT, 2));
    poleTylkoDoOdczytu(f, this, QStringLiteral("Brutto:"), FormatAmount(s.Brutto, 2));
    poleTylkoDoOdczytu(f, this, QStringLiteral("VAT PLN:"), FormatAmount(faktura.VAT(), 2));
    ePowodKorekty = new QLineEdit(this);
    f->addRow(QStringLiteral("Przyczyna korekty:"), ePowodKorekty);
    auto* g = new QGroupBox(QStringLiteral("Tryb korekty"), this);
    auto* gl = new QVBoxLayout(g);
    cbTyp1 = new QCheckBox(QStringLiteral("typ 1: korekta do zera ze skutkiem w dacie ujęcia do VAT faktury pierwotnej - dotyczy faktury "
                                          "błędnie wystawionej, niepotwierdzającej faktycznej operacji gospodarczej - odpowiednik anulowania faktury"),
                           g);
    cbTyp2 = new QCheckBox(QStringLiteral("typ 2: korekta do zera ze skutkiem do VAT w dacie wystawienia korekty - z powodu zwrotu towaru lub "
                                          "odstąpienia od umowy"),
                           g);
    cbBezTypu = new QCheckBox(QStringLiteral("bez określenia typu korekty - zmiana ilości lub ceny wybranych pozycji faktury"), g);
    // one choice at a time; none is ticked at the start, so the user must choose
    for (QCheckBox* c : {cbTyp1, cbTyp2, cbBezTypu}) {
        gl->addWidget(c);
        // Ticking one box unticks the other two. That fires their toggled signal with false, which
        // does nothing, so the boxes do not chase each other. The user can also untick the last
        // one, which leaves no mode chosen.
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            if (on)
                for (QCheckBox* inny : {cbTyp1, cbTyp2, cbBezTypu})
                    if (inny != c)
                        inny->setChecked(false);
        });
    }
    auto* opis = new QLabel(QStringLiteral("Ta lista nie wyczerpuje wszystkich możliwych powodów korygowania faktury KSEF. Teoretycznie można "
                                           "skorygować każde pole, poza numerem NIP wystawcy i odbiorcy. Przeczytaj w instrukcji obsługi, "
                                           "dlaczego program nie obsługuje innych rodzajów korekty."),
                            g);
    opis->setWordWrap(true);
    gl->addWidget(opis);
    l->addWidget(g);
    auto* b = new QPushButton(QStringLiteral("Wystaw korektę »"), this);
    l->addWidget(b, 0, Qt::AlignRight);
    connect(b, &QPushButton::clicked, this, [this] { akcjaKorekty([this] { bGotoweClick(); }); });
    resize(720, 520);
}

// UstalTrybKorekty turns the reason and the three ticks into a mode. The fields are set and the
// dialog accepted only after it returns, so an exception from it leaves the window open with the
// user's entries.
void TeKorekta_Typ::bGotoweClick()
{
    TTrybKorektyRes w;
    UstalTrybKorekty(ePowodKorekty->text(), cbTyp1->isChecked(), cbTyp2->isChecked(), cbBezTypu->isChecked(), w);
    tryb = w.Tryb;
    powod = w.Powod;
    accept();
}

bool TeKorekta_Typ::Wybierz(TFaktura* faktura, TTrybKorektyRes& wynik)
{
    // The result is reset before the first check, so a false return never leaves the caller with
    // the mode from an earlier choice.
    wynik = TTrybKorektyRes();
    if (!faktura || !SprawdzDoKorektyKSEF(*faktura))
        return false;
    TeKorekta_Typ okno(*faktura);
    // Mode 0 counts as no choice, even if the dialog was accepted.
    if (okno.exec() != QDialog::Accepted || okno.tryb == 0)
        return false;
    wynik.Tryb = okno.tryb;
    wynik.Powod = okno.powod;
    return true;
}

// ---- The correction ----

TeKorekta::TeKorekta(TFaktura& faktura, TKorekta* korekta, QWidget* owner) : TwoxForm(owner), korekta_(korekta)
{
    setWindowTitle(QStringLiteral("Korekta faktury KSEF"));
    auto* calosc = new QHBoxLayout(this);
    auto* l = new QVBoxLayout();
    calosc->addLayout(l, 1);
    auto* prawa = new QVBoxLayout();
    calosc->addLayout(prawa, 1);
    lbProblemWiz = new QLabel(QStringLiteral("Wprowadź pierwsze dane, aby zobaczyć wizualizację faktury."), this);
    lbProblemWiz->setObjectName(QStringLiteral("lbProblemWiz"));
    lbProblemWiz->setWordWrap(true);
    prawa->addWidget(lbProblemWiz);
    pWiz = new TPanelWizualizacjiKSEF(this);
    prawa->addWidget(pWiz, 1);
    auto* f = new QFormLayout();
    l->addLayout(f);
    auto* numer = poleTylkoDoOdczytu(f, this, QStringLiteral("Numer korekty:"), QString());
    // The next number is shown as a placeholder, not as the text of the field: it is a forecast,
    // and the correction itself is not given a number here.
    numer->setPlaceholderText(korekta_->KolejnyNumer());
    // the correction's own issue date, today unless typed: it goes into the correction as it is
    // typed, so that editing a line or the visualisation never brings today back
    eDataWystawieniaKorekty = new TwoxDateEdit(this);
    eDataWystawieniaKorekty->setObjectName(QStringLiteral("eDataWystawieniaKorekty"));
    eDataWystawieniaKorekty->SetDate(korekta_->DataWystawienia());
    eDataWystawieniaKorekty->SetRequired(true);
    f->addRow(QStringLiteral("Data wystawienia:"), eDataWystawieniaKorekty);
    // Attached after SetDate, so filling in the initial date does not run it. An empty date, 0, is
    // skipped while the user is typing, and an unchanged one saves rebuilding the preview. The
    // check for a future date is left to zapiszDate.
    eDataWystawieniaKorekty->OnChange = [this](T_woxEdit*) {
        const TDateTime d = eDataWystawieniaKorekty->GetDate();
        if (d != 0 && d != korekta_->DataWystawienia()) {
            korekta_->SetDataWystawienia(d);
            OdswiezWizualizacje();
        }
    };
    poleTylkoDoOdczytu(f, this, QStringLiteral("Faktura korygowana:"), faktura.Numer());
    // the reason given in the mode dialog, which the correction carries
    ePowodKorekty = poleTylkoDoOdczytu(f, this, QStringLiteral("Przyczyna korekty:"), korekta_->OpisZdarzenia());
    eKodWaluty = poleTylkoDoOdczytu(f, this, QStringLiteral("Kod waluty:"), QString());
    eNetto = poleTylkoDoOdczytu(f, this, QStringLiteral("Netto:"), QString());
    eBrutto = poleTylkoDoOdczytu(f, this, QStringLiteral("Brutto:"), QString());
    eVATWaluta = poleTylkoDoOdczytu(f, this, QStringLiteral("VAT w walucie:"), QString());
    eVATPLN = poleTylkoDoOdczytu(f, this, QStringLiteral("VAT PLN:"), QString());
    mStawkiKSEF = new QPlainTextEdit(this);
    mStawkiKSEF->setObjectName(QStringLiteral("mStawkiKSEF"));
    mStawkiKSEF->setReadOnly(true);
    mStawkiKSEF->setMaximumHeight(110);
    l->addWidget(mStawkiKSEF);
    sg = new QTableWidget(0, 5, this);
    sg->setHorizontalHeaderLabels({QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("cena jedn."),
                                   QStringLiteral("rabat kw.")});
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->verticalHeader()->setVisible(false);
    sg->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(sg, 1);
    bWystaw = new QPushButton(QStringLiteral("Wystaw korektę"), this);
    bWystaw->setObjectName(QStringLiteral("bWystaw"));
    // Enter does not press it: a correction is issued by its button, or after the question
    // that Enter asks
    bWystaw->setAutoDefault(false);
    l->addWidget(bWystaw, 0, Qt::AlignRight);
    connect(bWystaw, &QPushButton::clicked, this, [this] { akcjaKorekty([this] { bGotoweClick(); }); });
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        akcjaKorekty([this, r] {
            // The table row serves directly as the index of the line, which holds because
            // OdswiezPozycje puts line i in row i; turning on sorting in the table would break it.
            // Only an accepted edit marks the correction as changed and redraws the lines, totals
            // and preview.
            if (TTowar* t = korekta_->Pozycja(r); t && t->EdytujProsto()) {
                korekta_->Changed();
                OdswiezPozycje();
                OdswiezWizualizacje();
            }
        });
    });
    resize(1280, 640);
    // The two refreshes come last, as they write to the fields, table and panel created above.
    OdswiezPozycje();
    OdswiezWizualizacje();
}

// Until zapisana_ is set, the correction belongs to this dialog. Code that passes a correction in
// must not delete it too, nor use it after a dialog that was not saved.
TeKorekta::~TeKorekta()
{
    // a dialog closed without storing frees the correction it made
    if (!zapisana_)
        delete korekta_;
}

void TeKorekta::OdswiezPozycje()
{
    sg->setRowCount(korekta_->IlePozycji());
    for (int i = 0; i < korekta_->IlePozycji(); ++i) {
        const TTowar* t = korekta_->Pozycja(i);
        // A missing line is skipped but keeps its row, so the row numbers still match the line
        // indexes needed by the double click.
        if (!t)
            continue;
        // Name and number come from the line itself, while quantity, price and discount are ready
        // texts from RoznicaPozycjiKorekty.
        const TRoznicaPozycjiKorekty r = RoznicaPozycjiKorekty(*t);
        const QStringList teksty{QString::number(i + 1), t->Nazwa(), r.Ilosc, r.Cena, r.Rabat};
        // setItem takes ownership of the new cell and deletes the one it replaces, so repeated
        // refreshes do not pile up items.
        for (int k = 0; k < teksty.size(); ++k)
            sg->setItem(i, k, new QTableWidgetItem(teksty[k]));
    }
    const TSumyPozycji s = korekta_->SumaWalutowaStawek();
    eKodWaluty->setText(korekta_->KodWaluty());
    eNetto->setText(FormatAmount(s.Netto, 2));
    eBrutto->setText(FormatAmount(s.Brutto, 2));
    // VAT is worked out as gross minus net: net -100.00 and gross -123.00 give -23.00. The next
    // line does the same with the correction's own totals instead of those in the invoice
    // currency.
    eVATWaluta->setText(FormatAmount(s.Brutto - s.Netto, 2));
    eVATPLN->setText(FormatAmount(korekta_->Brutto() - korekta_->Netto(), 2));
    mStawkiKSEF->setPlainText(TekstSumStawekKSEF(*korekta_));
}

// Rebuilds the preview from the current state of the correction. Success shows the XML, hides the
// problem label and returns; an unassigned document or an exception falls through to the end,
// where the reason is shown. In that case the panel is not touched, so an earlier preview stays in
// it.
void TeKorekta::OdswiezWizualizacje()
{
    if (!pWiz->MaWizualizacje())
        return;
    QString blad;
    try {
        TXMLFaktura xml = BudujXMLKSEF(*korekta_, blad);
        if (xml.Przypisany()) {
            // a correction not stored yet shows the number it will get
            const bool wBazie = korekta_->ParentList() && korekta_->ParentList()->IsStore();
            // The forecast number is written into the XML only, not into the correction. Both
            // conditions count: a number already given is kept, and a correction already in a
            // store is shown as it is, even without a number.
            if (korekta_->Numer().isEmpty() && !wBazie)
                xml.Node(QStringLiteral("Fa")).SetText(QStringLiteral("P_2"), korekta_->KolejnyNumer());
            pWiz->Pokaz(xml.Xml(), MetadaneKSEF(*korekta_));
            lbProblemWiz->hide();
            return;
        }
    } catch (const std::exception& e) {
        blad = QString::fromUtf8(e.what());
    }
    lbProblemWiz->setText(QStringLiteral("Nie mogę przygotować wizualizacji korekty KSEF. Trzeba uzupełnić braki.") +
                          QLatin1Char(' ') + blad);
    lbProblemWiz->show();
}

void TeKorekta::keyPressEvent(QKeyEvent* e)
{
    // Accepts Enter from both parts of the keyboard. The keypad key arrives with KeypadModifier
    // set, so that bit is masked out; Enter with Shift, Ctrl or Alt goes on to the base class. A
    // handled key is not passed on, so the usual dialog reaction to Enter does not follow.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        akcjaKorekty([this] { EnterClick(); });
        return;
    }
    TwoxForm::keyPressEvent(e);
}

void TeKorekta::EnterClick()
{
    // The date is checked and stored before the question, so that the question shows the date that
    // will be used. bGotoweClick checks it once more, which changes nothing if the answer is yes.
    zapiszDate();
    const bool wBazie = korekta_->ParentList() && korekta_->ParentList()->IsStore();
    // The same rule as in the preview: an unnumbered correction outside a store is announced with
    // the number that comes next.
    const QString numer = korekta_->Numer().isEmpty() && !wBazie ? korekta_->KolejnyNumer() : korekta_->Numer();
    if (!MsgAskJoin({QStringLiteral("Czy wystawić korektę?"), QStringLiteral("\r\n"), QStringLiteral("- data wystawienia:"),
                     WoxValue::Date(korekta_->DataWystawienia()), QStringLiteral("\r\n"), QStringLiteral("- numer:"), numer},
                    true))
        return;
    bGotoweClick();
}

void TeKorekta::zapiszDate()
{
    // TDateTime keeps the time of day as a fraction, so floor leaves the bare day: 45000.75
    // becomes 45000. Today is floored as well, so an issue date of today passes at whatever hour;
    // an empty field gives 0 and is refused first.
    const TDateTime d = std::floor(eDataWystawieniaKorekty->GetDate());
    if (d == 0)
        MsgErrorAbort(QStringLiteral("Trzeba podać datę wystawienia korekty."));
    if (d > std::floor(Date()))
        MsgErrorAbort(QStringLiteral("Data wystawienia nie może być z przyszłości."));
    korekta_->SetDataWystawienia(d);
}

void TeKorekta::bGotoweClick()
{
    zapiszDate();
    // The flag must be set before the dialog goes away, as the destructor deletes an unmarked
    // correction. If storing returns false, the window stays open and still owns the correction,
    // and the user can try again.
    if (ZapiszKorekteKSEF(*korekta_)) {
        zapisana_ = true;
        accept();
    }
}

TKorekta* TeKorekta::Wystaw(TFaktura* faktura, const TTrybKorektyRes& tryb)
{
    if (!faktura)
        return nullptr;
    TKorekta* k = TKorekta::CreateDoFaktury(faktura, tryb);
    if (!k)
        return nullptr;
    // The dialog lives on the stack and takes over k. On cancel its destructor deletes k as this
    // function returns, which is why the caller then gets null; after a successful save k survives
    // and is returned.
    TeKorekta okno(*faktura, k);
    return okno.exec() == QDialog::Accepted ? k : nullptr;
}

// ---- Send status ----

TeFakturaKSEF_StatusWysylki::TeFakturaKSEF_StatusWysylki(TFaktura& faktura, QWidget* owner) : TwoxForm(owner), faktura_(faktura)
{
    setWindowTitle(QStringLiteral("Status wysyłki faktury"));
    // The status is read once, when the window opens, and fills the fields below. The invoice is
    // kept as a reference for Zapisz, so it must outlive the dialog.
    const TStatusWysylkiKSEF s = CzytajStatusWysylki(faktura);
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    l->addLayout(f);
    poleTylkoDoOdczytu(f, this, QStringLiteral("Numer faktury:"), faktura.Numer());
    poleTylkoDoOdczytu(f, this, QStringLiteral("Data wystawienia:"), DateTextNZ(faktura.DataWystawienia()));
    poleTylkoDoOdczytu(f, this, QStringLiteral("Zablokowanie dokumentu:"), tekstDatyKorekty(faktura.DataBlokady()));
    cbZablokowana = new QCheckBox(QStringLiteral("faktura zablokowana"), this);
    cbZablokowana->setChecked(s.Zablokowana);
    f->addRow(QString(), cbZablokowana);
    cbTrzebaWyslacDoKSEF = new QCheckBox(QStringLiteral("trzeba wysłać do KSEF"), this);
    cbTrzebaWyslacDoKSEF->setChecked(s.TrzebaWyslac);
    f->addRow(QStringLiteral("Wysyłka do KSEF"), cbTrzebaWyslacDoKSEF);
    cbWyslanaPozaProgramem = new QCheckBox(QStringLiteral("wysłana poza programem"), this);
    cbWyslanaPozaProgramem->setChecked(s.WyslanaRecznie);
    f->addRow(QString(), cbWyslanaPozaProgramem);
    eWysylkaFaktury = poleTylkoDoOdczytu(f, this, QStringLiteral("Wysyłka faktury:"), tekstDatyKorekty(s.Wysylka));
    eNumerRefSesji = poleTylkoDoOdczytu(f, this, QStringLiteral("Numer referencyjny sesji:"), s.NumerRefSesji);
    poleTylkoDoOdczytu(f, this, QStringLiteral("Identyfikator faktury w sesji:"), faktura.NumerFakturywSesji());
    f->addRow(new QLabel(QStringLiteral("Status widoczny w KSEF"), this));
    eNumerKSEF = poleTylkoDoOdczytu(f, this, QStringLiteral("Numer KSEF:"), s.NumerKSEF);
    eNadanieNumeru = poleTylkoDoOdczytu(f, this, QStringLiteral("Data nadania numeru KSEF:"), tekstDatyKorekty(s.NadanieNumeru));
    poleTylkoDoOdczytu(f, this, QStringLiteral("Data wodowskazu HWM:"), tekstDatyKorekty(faktura.DataWodowskazuKSEF()));
    poleTylkoDoOdczytu(f, this, QStringLiteral("Pobranie UPO faktury:"), QString());
    poleTylkoDoOdczytu(f, this, QStringLiteral("Numer referencyjny UPO:"), faktura.NumerRefUPO());
    // the program sends nothing to KSeF itself: these stay shown but disabled
    auto* nieczynne = new QHBoxLayout();
    for (const char* t : {"Wyślij teraz do KSEF", "Sprawdź status wysyłki", "Pobierz UPO"}) {
        auto* etykieta = new QLabel(QString::fromUtf8(t), this);
        etykieta->setEnabled(false);
        nieczynne->addWidget(etykieta);
    }
    nieczynne->addStretch(1);
    l->addLayout(nieczynne);
    auto* b = new QPushButton(QStringLiteral("Zapisz zmiany"), this);
    b->setDefault(true);
    l->addWidget(b, 0, Qt::AlignRight);
    for (QCheckBox* c : {cbZablokowana, cbTrzebaWyslacDoKSEF, cbWyslanaPozaProgramem})
        connect(c, &QCheckBox::toggled, this, [this] { cbClick(); });
    connect(b, &QPushButton::clicked, this, [this] { akcjaKorekty([this] { Zapisz(); }); });
    // The ticks were set before the signals were connected, so this call is needed to give the
    // fields their first read-only state.
    cbClick();
    resize(560, 480);
}

// The sending date, session reference, KSeF number and its date can be typed only for an invoice
// sent outside the program. Unticking the box locks the fields but does not clear them, so Zapisz
// still takes their contents.
void TeFakturaKSEF_StatusWysylki::cbClick()
{
    const bool reczna = cbWyslanaPozaProgramem->isChecked();
    for (QLineEdit* e : {eWysylkaFaktury, eNumerRefSesji, eNumerKSEF, eNadanieNumeru})
        e->setReadOnly(!reczna);
}

// Collects the whole form into a new status object. Both dates are parsed before
// ZapiszStatusWysylki is called, so a badly typed one is reported before the write.
void TeFakturaKSEF_StatusWysylki::Zapisz()
{
    TStatusWysylkiKSEF s;
    s.Zablokowana = cbZablokowana->isChecked();
    s.TrzebaWyslac = cbTrzebaWyslacDoKSEF->isChecked();
    s.WyslanaRecznie = cbWyslanaPozaProgramem->isChecked();
    s.Wysylka = dataZTekstu(eWysylkaFaktury->text());
    s.NumerRefSesji = eNumerRefSesji->text();
    s.NumerKSEF = eNumerKSEF->text();
    s.NadanieNumeru = dataZTekstu(eNadanieNumeru->text());
    ZapiszStatusWysylki(faktura_, s);
    accept();
}

// Returns true when the changes were written, because Zapisz is the one place that accepts this
// dialog, after the write; closing the window gives false.
bool TeFakturaKSEF_StatusWysylki::Pokaz(TFaktura& faktura)
{
    TeFakturaKSEF_StatusWysylki okno(faktura);
    return okno.exec() == QDialog::Accepted;
}
