/*
 * Edits a paper prescription that belongs to the caller or to the window itself. FormShow loads it
 * into the fields, and while the user types, the change handlers colour doubtful numbers yellow
 * without stopping anything. Refusal comes in bOKClick, which checks REGON, PESEL and the issue
 * date before Zapisz writes the fields back and the window closes. Picking a patient or opening
 * the preview changes the prescription at once, before Gotowe. Payer and entitlement are shown as
 * "code: name" but stored as the bare code.
 */
#include "modules/medical/ui/TeRecepta.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "core/woxTypes.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "registers/algoKody.h"
#include "registers/algoPodatkowe.h"
#include "shell/woxSlowniki.h"
#include "registers/algo.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Stands for "no date", since a QDateEdit cannot be empty. It goes in and out through trcUstaw and
// trcOdczytaj: 0 is shown as 1 January 1900 and read back as 0, so that day itself cannot be
// entered as a date.
const QDate trcBrakDaty(1900, 1, 1);
const QString trcZolty = QStringLiteral("background-color: #FFFF80;");

QDateEdit* trcData(QWidget* w, const QString& nazwa)
{
    auto* e = new QDateEdit(w);
    e->setObjectName(nazwa);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    e->setMinimumDate(trcBrakDaty);
    // Qt shows this text in place of the minimum date, so "no date" looks blank. It has to be a
    // space, because an empty text switches the feature off.
    e->setSpecialValueText(QStringLiteral(" "));
    return e;
}

TDateTime trcOdczytaj(const QDateEdit* e) { return e->date() == trcBrakDaty ? 0 : QDateToDateTime(e->date()); }
void trcUstaw(QDateEdit* e, TDateTime d) { e->setDate(d == 0 ? trcBrakDaty : DateTimeToQDate(d)); }

// An empty style sheet takes the yellow away and gives the control its usual look back.
void trcKolor(QWidget* w, bool zolty) { w->setStyleSheet(zolty ? trcZolty : QString()); }

QString trcCyfry(const QString& s)
{
    QString c;
    for (QChar ch : s)
        if (ch.isDigit())
            c += ch;
    return c;
}

// Unlike the PESEL, a REGON is not stripped of other characters first: "123-456" fails at the
// dash. An empty text passes the loop and goes on to SprawdzREGON, so both callers deal with it
// beforehand.
bool trcRegonPoprawny(const QString& s)
{
    for (QChar ch : s)
        if (!ch.isDigit())
            return false;
    return SprawdzREGON(s);
}

// Selects the item that begins with the code: "07" finds "07: Mazowiecki ONFZ w Warszawie". The
// search starts at 1 because item 0 is the blank one. A code that is not listed goes into the edit
// field as it is, so an unusual stored value is shown and survives the next save; an empty code
// clears the field.
void trcUstawKod(QComboBox* c, const QString& kod)
{
    for (int i = 1; i < c->count(); ++i)
        if (KodZPozycji(c->itemText(i)) == kod) {
            c->setCurrentIndex(i);
            return;
        }
    c->setEditText(kod);
}

QPushButton* trcLink(QWidget* w, const QString& napis, const QString& nazwa)
{
    auto* b = new QPushButton(napis, w);
    b->setObjectName(nazwa);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The payer is a two-character code: typing stops at two, while a chosen item keeps its name.
class TrcKodPlatnika : public QValidator {
public:
    TrcKodPlatnika(const QStringList& pozycje, QObject* parent) : QValidator(parent), pozycje_(pozycje) {}
    // Picking an item puts its whole text into the field, so full item texts must pass as well as
    // short codes: "07" and "AT: Austria" are accepted, "07x" is not. Invalid, unlike
    // Intermediate, makes the field refuse the keystroke.
    State validate(QString& tekst, int&) const override
    {
        return tekst.size() <= 2 || pozycje_.contains(tekst) ? Acceptable : Invalid;
    }

private:
    QStringList pozycje_;
};

} // namespace

// The blank first item stands for no payer. What comes before the colon is what prescriptions
// store, so a name may be reworded but a code may not.
QStringList PozycjeNFZ()
{
    QStringList l{QString()};
    const char* oddzialy[] = {"Dolnośląski ONFZ we Wrocławiu", "Kujawsko-Pomorski ONFZ w Bydgoszczy", "Lubelski ONFZ w Lublinie",
                              "Lubuski ONFZ w Zielonej Górze", "Łódzki ONFZ w Łodzi", "Małopolski ONFZ w Krakowie",
                              "Mazowiecki ONFZ w Warszawie", "Opolski ONFZ w Opolu", "Podkarpacki ONFZ w Rzeszowie",
                              "Podlaski ONFZ w Białymstoku", "Pomorski ONFZ w Gdańsku", "Śląski ONFZ w Katowicach",
                              "Świętokrzyski ONFZ w Kielcach", "Warmińsko-Mazurski ONFZ w Olsztynie",
                              "Wielkopolski ONFZ w Poznaniu", "Zachodniopomorski ONFZ w Szczecinie"};
    // The code comes from the position, padded to two digits: i = 0 gives "01: Dolnośląski..." and
    // i = 15 gives "16: Zachodniopomorski...". Reordering the array would therefore give stored
    // codes another meaning.
    for (int i = 0; i < 16; ++i)
        l << QStringLiteral("%1: %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(oddzialy[i]));
    const char* kraje[] = {"AT: Austria",  "BE: Belgia",   "BG: Bułgaria",     "CY: Cypr",      "CZ: Czechy",
                           "DK: Dania",    "EE: Estonia",  "FI: Finlandia",    "FR: Francja",   "GR: Grecja",
                           "ES: Hiszpania", "NL: Holandia", "IS: Islandia",    "IE: Irlandia",  "LI: Liechtenstein",
                           "LT: Litwa",    "LU: Luksemburg", "LV: Łotwa",      "MT: Malta",     "DE: Niemcy",
                           "NO: Norwegia", "PT: Portugalia", "RO: Rumunia",    "SK: Słowacja",  "SI: Słowenia",
                           "CH: Szwajcaria", "SE: Szwecja", "HU: Węgry",       "GB: Wielka Brytania", "IT: Włochy"};
    for (const char* k : kraje)
        l << QString::fromUtf8(k);
    return l;
}

// IB and IW carry the same name, so the code in front is what tells them apart.
QStringList PozycjeUprawnien()
{
    return {QString(), QStringLiteral("AZ: azbest"), QStringLiteral("CN: ciąża"), QStringLiteral("DN: dzieci"),
            QStringLiteral("IB: inwalidzi "), QStringLiteral("IN: inny"), QStringLiteral("IW: inwalidzi "),
            QStringLiteral("PO: poborowi"), QStringLiteral("WP: wojsko"), QStringLiteral("ZK: zasłużeni krwiodawcy")};
}

// Works for picked items and typed codes alike: "AT: Austria" gives "AT", a text without a colon
// comes back whole and trimmed, and an empty one stays empty.
QString KodZPozycji(const QString& tekst) { return tekst.section(QLatin1Char(':'), 0, 0).trimmed(); }

TeRecepta::TeRecepta(TRecepta& recepta, QWidget* owner) : TwoxForm(owner), r_(recepta)
{
    setObjectName(QStringLiteral("TeRecepta"));
    setWindowTitle(QStringLiteral("Recepta papierowa"));
    resize(760, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* siatka = new QGridLayout;
    uklad->addLayout(siatka);
    int w = 0;
    auto etykieta = [this](const QString& t) { return new QLabel(t, this); };
    // A max of 0 leaves the field at Qt's own length limit.
    auto linia = [this](const QString& nazwa, int max = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nazwa);
        if (max)
            e->setMaxLength(max);
        return e;
    };
    lbNumer = etykieta(QStringLiteral("Numer:"));
    lbNumer->setObjectName(QStringLiteral("lbNumer"));
    eNumer = linia(QStringLiteral("eNumer"));
    bWstawNumer = trcLink(this, QStringLiteral("Wstaw numer recepty"), QStringLiteral("bWstawNumer"));
    siatka->addWidget(lbNumer, w, 0);
    siatka->addWidget(eNumer, w, 1, 1, 3);
    // The last widget of a row moves w on, here and in the rows below; a widget added after it
    // would land in the next row.
    siatka->addWidget(bWstawNumer, w++, 4);
    eWystawca = new QPlainTextEdit(this);
    eWystawca->setObjectName(QStringLiteral("eWystawca"));
    eWystawca->setMaximumHeight(80);
    siatka->addWidget(etykieta(QStringLiteral("Wystawca:")), w, 0);
    siatka->addWidget(eWystawca, w++, 1, 1, 4);
    // REGON and PESEL are typed edits: their own check marks a wrong number and names what is required
    auto identyfikator = [this](const QString& nazwa, TAlgoKind algo) {
        auto* e = new T_woxEdit(this);
        e->setObjectName(nazwa);
        e->SetAlgo(algo);
        e->setMaxLength(11);
        return e;
    };
    eRegon = identyfikator(QStringLiteral("eRegon"), algoREGON);
    siatka->addWidget(etykieta(QStringLiteral("Regon:")), w, 0);
    siatka->addWidget(eRegon, w++, 1);
    ePacjent = new QPlainTextEdit(this);
    ePacjent->setObjectName(QStringLiteral("ePacjent"));
    ePacjent->setMaximumHeight(80);
    bWstawPacjenta = trcLink(this, QStringLiteral("Wybierz"), QStringLiteral("bWstawPacjenta"));
    siatka->addWidget(etykieta(QStringLiteral("Pacjent:")), w, 0);
    siatka->addWidget(ePacjent, w, 1, 1, 3);
    siatka->addWidget(bWstawPacjenta, w++, 4);
    ePESEL = identyfikator(QStringLiteral("ePESEL"), algoPESEL);
    siatka->addWidget(etykieta(QStringLiteral("PESEL:")), w, 0);
    siatka->addWidget(ePESEL, w++, 1);
    eNFZ = new QComboBox(this);
    eNFZ->setObjectName(QStringLiteral("eNFZ"));
    eNFZ->setEditable(true);
    eNFZ->addItems(PozycjeNFZ());
    // The validator compares with whole item texts, so it has to get the same list as the combo
    // box.
    eNFZ->setValidator(new TrcKodPlatnika(PozycjeNFZ(), eNFZ));
    eUprawnienia = new QComboBox(this);
    eUprawnienia->setObjectName(QStringLiteral("eUprawnienia"));
    eUprawnienia->setEditable(true);
    eUprawnienia->addItems(PozycjeUprawnien());
    siatka->addWidget(etykieta(QStringLiteral("Płatnik:")), w, 0);
    siatka->addWidget(eNFZ, w, 1);
    siatka->addWidget(etykieta(QStringLiteral("Uprawnienia:")), w, 2);
    siatka->addWidget(eUprawnienia, w++, 3);
    siatka->addWidget(etykieta(QStringLiteral("Nazwa leku:")), w, 1);
    siatka->addWidget(etykieta(QStringLiteral("Dawkowanie:")), w, 2);
    siatka->addWidget(etykieta(QStringLiteral("Odpłatność:")), w++, 3);
    // The fields count from 0 while their object names and the prescription's lines count from 1:
    // eLek[0] is named eLek1 and holds Rp(1).
    for (int i = 0; i < 5; ++i) {
        eLek[i] = linia(QStringLiteral("eLek%1").arg(i + 1));
        eDawkowanie[i] = linia(QStringLiteral("eDawkowanie%1").arg(i + 1));
        eOdplatnosc[i] = linia(QStringLiteral("eOdplatnosc%1").arg(i + 1));
        siatka->addWidget(etykieta(QStringLiteral("Rp. %1").arg(i + 1)), w, 0);
        siatka->addWidget(eLek[i], w, 1);
        siatka->addWidget(eDawkowanie[i], w, 2);
        siatka->addWidget(eOdplatnosc[i], w++, 3);
    }
    eDataWystawienia = trcData(this, QStringLiteral("eDataWystawienia"));
    eRealizacjaOd = trcData(this, QStringLiteral("eRealizacjaOd"));
    siatka->addWidget(etykieta(QStringLiteral("Data wystawienia:")), w, 0);
    siatka->addWidget(eDataWystawienia, w, 1);
    siatka->addWidget(etykieta(QStringLiteral("Realizacja od dnia:")), w, 2);
    siatka->addWidget(eRealizacjaOd, w++, 3);
    eLekarz = linia(QStringLiteral("eLekarz"));
    ePWZ = linia(QStringLiteral("ePWZ"), 11);
    siatka->addWidget(etykieta(QStringLiteral("Lekarz:")), w, 0);
    siatka->addWidget(eLekarz, w, 1);
    siatka->addWidget(etykieta(QStringLiteral("PWZ:")), w, 2);
    siatka->addWidget(ePWZ, w++, 3);
    siatka->setColumnStretch(1, 3);
    siatka->setColumnStretch(2, 2);
    siatka->setColumnStretch(3, 1);
    auto* dol = new QHBoxLayout;
    uklad->addStretch(1);
    uklad->addLayout(dol);
    bPodglad = trcLink(this, QStringLiteral("Podgląd recepty"), QStringLiteral("bPodglad"));
    dol->addWidget(bPodglad);
    dol->addStretch(1);
    bOK = new QPushButton(QStringLiteral("Gotowe"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    dol->addWidget(bOK);

    auto klik = [this](QPushButton* b, void (TeRecepta::*f)()) {
        // f is copied into the lambda, because klik has long returned when the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
    };
    klik(bOK, &TeRecepta::bOKClick);
    klik(bWstawNumer, &TeRecepta::bWstawNumerClick);
    klik(bWstawPacjenta, &TeRecepta::bWstawPacjentaClick);
    klik(bPodglad, &TeRecepta::bPodgladClick);
    connect(eNumer, &QLineEdit::textChanged, this, [this] { eNumerChange(); });
    connect(eRegon, &QLineEdit::textChanged, this, [this] { eRegonChange(); });
    connect(ePESEL, &QLineEdit::textChanged, this, [this] { ePESELChange(); });
    FormShow();
}

// Builds the window on a new prescription and then gives it to wlasna_. With the other constructor
// wlasna_ is left empty and the prescription stays with the caller.
TeRecepta::TeRecepta(QWidget* owner) : TeRecepta(*new TRecepta(), owner) { wlasna_.reset(&r_); }

TeRecepta::~TeRecepta() = default;

// True when the window was closed with Gotowe. After a preview or a picked patient the
// prescription may have changed even when this is false.
bool TeRecepta::Pokaz(TRecepta& recepta)
{
    TeRecepta okno(recepta);
    return okno.exec() == QDialog::Accepted;
}

void TeRecepta::FormShow()
{
    eNumer->setText(r_.Numer());
    eWystawca->setPlainText(r_.Wystawca());
    eRegon->setText(r_.Regon());
    ePacjent->setPlainText(r_.Pacjent());
    ePESEL->setText(r_.PESEL());
    trcUstawKod(eNFZ, r_.NFZ());
    trcUstawKod(eUprawnienia, r_.Uprawnienia());
    for (int i = 0; i < 5; ++i) {
        // Z splits a stored line into medicine, dosage and payment; Zapisz joins the three again
        // with Linia, so the two have to agree on the format.
        const TLekRecepty lek = TLekRecepty::Z(r_.Rp(i + 1));
        eLek[i]->setText(lek.Nazwa);
        eDawkowanie[i]->setText(lek.Dawkowanie);
        eOdplatnosc[i]->setText(lek.Odplatnosc);
    }
    // Today is offered only for a prescription that has no date and was not yet in the database.
    // One stored without a date shows a blank field, so opening it does not quietly date it.
    trcUstaw(eDataWystawienia, r_.Data() == 0 && !r_.BylWBazie() ? Date() : r_.Data());
    trcUstaw(eRealizacjaOd, r_.RealizacjaOd());
    eLekarz->setText(r_.Lekarz());
    ePWZ->setText(r_.PWZ());
    // setText() with an unchanged text sends no textChanged, so on an empty prescription the
    // handlers would not run and the missing REGON and PESEL would not be marked. That is why they
    // are called here directly.
    eNumerChange();
    eRegonChange();
    ePESELChange();
    ustawPacjenta();
}

// Once the prescription is linked to a patient, the name box becomes read-only and frameless and
// the "Wybierz" link goes away. Without a link the text can be typed by hand. It has to run after
// loading and after each pick, since both can change the GUID.
void TeRecepta::ustawPacjenta()
{
    const bool jest = !r_._GUIDPacjenta().isEmpty();
    bWstawPacjenta->setVisible(!jest);
    ePacjent->setReadOnly(jest);
    ePacjent->setFrameShape(jest ? QFrame::NoFrame : QFrame::StyledPanel);
}

// An empty number is left unmarked. A single character is marked at once, as nothing remains
// before its last one: "5" leaves an empty reszta and SprawdzNumerRecepty is not asked. Longer
// numbers must pass that check and consist of digits alone. The colour is a hint; bOKClick does
// not look at it.
void TeRecepta::eNumerChange()
{
    const QString n = eNumer->text();
    bool zly = false;
    if (!n.isEmpty()) {
        const QString reszta = n.left(n.size() - 1);
        zly = reszta.isEmpty() || !SprawdzNumerRecepty(n) || trcCyfry(n) != n;
    }
    trcKolor(eNumer, zly);
}

// Here empty is marked too, as a field still to be filled, although bOKClick accepts it empty.
void TeRecepta::eRegonChange() { trcKolor(eRegon, eRegon->text().isEmpty() || !trcRegonPoprawny(eRegon->text())); }

void TeRecepta::ePESELChange()
{
    // Other characters are dropped before the check, so a PESEL typed with a space or dash is
    // judged by its digits.
    const QString c = trcCyfry(ePESEL->text());
    trcKolor(ePESEL, c.isEmpty() || !SprawdzPESEL(c));
}

// Takes a number from the pool for this prescription. The code after each MsgErrorAbort counts on
// that call not returning. The pool is touched only after the number has been checked and the user
// has agreed, so leaving at an earlier step costs no number.
void TeRecepta::bWstawNumerClick()
{
    if (IleNumerowRecept() == 0)
        MsgErrorAbort(QStringLiteral("Nie wprowadziłeś jeszcze puli numerów recept! Zrób to w module Gabinet.Recepty."));
    if (!eNumer->text().isEmpty())
        MsgErrorAbort(QStringLiteral("Pole numeru recepty musi być puste, aby wybrać nowy numer z puli."));
    TPickResult wynik;
    if (TSlownik* s = SlownikGabinetu(QStringLiteral("Gabinet-Numery22")))
        s->Pick(QString(), QStringLiteral("Wybierz numer recepty"), wynik, QString());
    if (!wynik.Chosen || wynik.Text.isEmpty())
        return;
    const QString numer = wynik.Text;
    const QString blad = BladNumeruRecepty(numer);
    if (!blad.isEmpty())
        MsgErrorAbort(blad);
    if (!MsgAsk(QStringLiteral("Czy chcesz wykorzystać numer ") + numer + QStringLiteral(" dla tej recepty?\r\n") +
                QStringLiteral("Operacja jest nieodwołalna, możesz później co najwyżej ręcznie dopisać ten numer z powrotem do puli.")))
        return;
    // From here the number is out of the pool, even if the window is cancelled later.
    UsunNumerRecepty(numer);
    eNumer->setText(numer);
}

void TeRecepta::bWstawPacjentaClick()
{
    // FunkcjaNiedostepna has to leave the function when the hook is not set, because the next line
    // calls it.
    if (!GabinetHooks.WybierzPacjenta)
        FunkcjaNiedostepna(QStringLiteral("Wybór pacjenta"));
    TPacjent* p = GabinetHooks.WybierzPacjenta();
    if (!p)
        return;
    // The patient goes straight into the prescription, and only the four fields that depend on it
    // are read back. Calling FormShow instead would overwrite whatever else was typed and not yet
    // saved.
    UstawPacjentaRecepty(&r_, p);
    trcUstawKod(eUprawnienia, r_.Uprawnienia());
    trcUstawKod(eNFZ, r_.NFZ());
    ePESEL->setText(r_.PESEL());
    ePacjent->setPlainText(r_.Pacjent());
    ustawPacjenta();
}

void TeRecepta::Zapisz()
{
    r_.Lock();
    r_.SetNumer(eNumer->text());
    // Only the code is kept: "07: Mazowiecki ONFZ w Warszawie" is stored as "07".
    r_.SetNFZ(KodZPozycji(eNFZ->currentText()));
    r_.SetUprawnienia(KodZPozycji(eUprawnienia->currentText()));
    // The text edit returns bare line feeds and the prescription keeps CR LF, so "A\nB" becomes
    // "A\r\nB". Since the edit never returns a CR, saving twice, as a preview followed by Gotowe
    // does, does not double them.
    r_.SetWystawca(eWystawca->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    r_.SetRegon(eRegon->text());
    r_.SetPacjent(ePacjent->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    r_.SetPESEL(ePESEL->text());
    for (int i = 0; i < 5; ++i)
        r_.SetRp(i + 1, TLekRecepty{eLek[i]->text(), eDawkowanie[i]->text(), eOdplatnosc[i]->text()}.Linia());
    r_.SetData(trcOdczytaj(eDataWystawienia));
    r_.SetRealizacjaOd(trcOdczytaj(eRealizacjaOd));
    r_.SetLekarz(eLekarz->text());
    r_.SetPWZ(ePWZ->text());
    r_.Unlock();
}

// The checks come before Zapisz, so a refusal leaves the prescription as it was. An empty REGON or
// PESEL is let through and only a wrong one is refused, while the issue date is required.
void TeRecepta::bOKClick()
{
    if (!eRegon->text().isEmpty() && !trcRegonPoprawny(eRegon->text()))
        MsgErrorAbort(QStringLiteral("Numer REGON jest nieprawidłowy!\r\nSprawdź dokładnie wszystkie cyfry"));
    if (!ePESEL->text().isEmpty() && !SprawdzPESEL(trcCyfry(ePESEL->text())))
        MsgErrorAbort(QStringLiteral("Numer PESEL jest nieprawidłowy!\r\nSprawdź dokładnie wszystkie cyfry"));
    if (trcOdczytaj(eDataWystawienia) == 0)
        MsgErrorAbort(QStringLiteral("Musisz podać datę recepty!"));
    Zapisz();
    // a PESEL typed here for a patient whose card has none goes to the card, so that the
    // patient's referrals and certificates carry it too
    const QString pesel = trcCyfry(ePESEL->text());
    // p is null when the prescription has no linked patient or none is found. A PESEL already on
    // the card is not overwritten, and the card gets the digits alone even if the field holds
    // other characters.
    if (TPacjent* p = r_._GUIDPacjenta().isEmpty() ? nullptr : ZnajdzPacjenta(r_._GUIDPacjenta(), false);
        p && p->Odbiorca() && p->Odbiorca()->PESEL().trimmed().isEmpty() && SprawdzPESEL(pesel)) {
        p->Lock();
        p->Odbiorca()->SetPESEL(pesel);
        p->Unlock();
    }
    accept();
}

void TeRecepta::bPodgladClick()
{
    // The preview is made from the prescription, so the fields have to be written to it first. The
    // checks of bOKClick are not run, so a draft without a date can be viewed, and cancelling
    // afterwards does not take the written values back.
    Zapisz();
    r_.DrukujRoboczy();
}
