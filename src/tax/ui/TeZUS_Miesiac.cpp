/*
 * Edits one contributions month and connects this window and the lump-sum tax windows to the
 * program. Wypelnij copies the record into the fields; the two computation buttons and Gotowe
 * gather the fields into one settings object and pass it to the record, which does the arithmetic,
 * and pokazKwoty shows the result. The flag wypelnione_ is shared by the filling and the tick
 * handler: it stops a second fill and silences the handler while code sets the boxes. The record
 * has to be given through Ustaw before anything can be shown or computed.
 */
#include "tax/ui/TeZUS_Miesiac.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "shell/ui/woxRejestrOkien.h"
#include "tax/ui/TeRyczalt.h"
#include "tax/ui/TeRyczalt_Miesiac.h"
#include "tax/ui/TeRyczalt_Rok.h"
#include "tax/ui/TeRyczalt_Wpis.h"
#include "tax/ui/TeZUS.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSkladkiZUSTabele.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// For labels only. The fields that kwotaZPolaZUS parses again are filled with MoneyNumberText
// instead.
QString kwotaZUS(Currency c) { return MoneyText(true, c); }

// An unreadable amount stops the computation with a Polish message instead of becoming zero.
Currency kwotaZPolaZUS(const QLineEdit* e)
{
    return StrToMoney(e->text().trimmed());
}

// Zero stands for no date and gives an empty text, so an unset date is not shown as a real day.
QString tekstDatyZUS(TDateTime d) { return d == 0 ? QString() : DateTimeText(0, d); }

} // namespace

// Only lays out the window; no record is known yet, so every value stays blank until Ustaw.
TeZUS_Miesiac::TeZUS_Miesiac(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZUS_Miesiac"));
    setWindowTitle(QStringLiteral("Składki ZUS"));
    resize(760, 640);
    auto* l = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout();
    l->addLayout(gora);

    gMiesiac = new QGroupBox(QStringLiteral("Miesiąc składkowy"), this);
    auto* fm = new QFormLayout(gMiesiac);
    lNazwa = new QLabel(gMiesiac);
    lRok = new QLabel(gMiesiac);
    lMiesiac = new QLabel(gMiesiac);
    lStatus = new QLabel(gMiesiac);
    cbZamkniety = new QCheckBox(QStringLiteral("miesiąc zamknięty"), gMiesiac);
    // Shows the record's state and is never read back. Being disabled on its own, it stays so when
    // Wypelnij enables the whole group for an open month.
    cbZamkniety->setEnabled(false);
    lTermin = new QLabel(gMiesiac);
    eDataZaplaty = new QLineEdit(gMiesiac);
    eDataZaplaty->setObjectName(QStringLiteral("eDataZaplaty"));
    cbZaplacono = new QCheckBox(QStringLiteral("zapłacono"), gMiesiac);
    cbZaplacono->setObjectName(QStringLiteral("cbZaplacono"));
    lOdliczenieSpoleczne = new QLabel(gMiesiac);
    lOdliczenieZdrowotne = new QLabel(gMiesiac);
    fm->addRow(QStringLiteral("Składki za:"), lNazwa);
    fm->addRow(QStringLiteral("Rok:"), lRok);
    fm->addRow(QStringLiteral("Miesiąc:"), lMiesiac);
    fm->addRow(QStringLiteral("Status:"), lStatus);
    fm->addRow(QString(), cbZamkniety);
    fm->addRow(QStringLiteral("Termin płatności:"), lTermin);
    fm->addRow(QStringLiteral("Data zapłaty:"), eDataZaplaty);
    fm->addRow(QString(), cbZaplacono);
    fm->addRow(QStringLiteral("Odliczenie społecznych:"), lOdliczenieSpoleczne);
    fm->addRow(QStringLiteral("Odliczenie zdrowotnej:"), lOdliczenieZdrowotne);
    gora->addWidget(gMiesiac, 1);

    gSpoleczne = new QGroupBox(QStringLiteral("Ubezpieczenie społeczne:"), this);
    auto* fs = new QFormLayout(gSpoleczne);
    cbObnizone = new QCheckBox(QStringLiteral("składki obniżone"), gSpoleczne);
    cbObnizone->setObjectName(QStringLiteral("cbObnizone"));
    cbChorobowe = new QCheckBox(QStringLiteral("dobrowolne chorobowe"), gSpoleczne);
    cbChorobowe->setObjectName(QStringLiteral("cbChorobowe"));
    cbBezFP = new QCheckBox(QStringLiteral("nie płacę FP"), gSpoleczne);
    cbBezFP->setObjectName(QStringLiteral("cbBezFP"));
    ePodstawaSpoleczna = new QLineEdit(gSpoleczne);
    ePodstawaSpoleczna->setObjectName(QStringLiteral("ePodstawaSpoleczna"));
    ePodstawaChorobowa = new QLineEdit(gSpoleczne);
    // The sickness and accident bases are only shown: UstawieniaZOkna takes the pension base and
    // the accident rate, and these two come back from the record after a computation.
    ePodstawaChorobowa->setReadOnly(true);
    ePodstawaWypadkowa = new QLineEdit(gSpoleczne);
    ePodstawaWypadkowa->setReadOnly(true);
    eProcentWypadkowe = new QLineEdit(gSpoleczne);
    eProcentWypadkowe->setObjectName(QStringLiteral("eProcentWypadkowe"));
    fs->addRow(QString(), cbObnizone);
    fs->addRow(QString(), cbChorobowe);
    fs->addRow(QString(), cbBezFP);
    fs->addRow(QStringLiteral("Podstawa emerytalna i rentowa:"), ePodstawaSpoleczna);
    fs->addRow(QStringLiteral("Podstawa chorobowa:"), ePodstawaChorobowa);
    fs->addRow(QStringLiteral("Podstawa wypadkowa:"), ePodstawaWypadkowa);
    fs->addRow(QStringLiteral("Stopa wypadkowa (%):"), eProcentWypadkowe);
    bSpoleczne = new QPushButton(QStringLiteral("Oblicz składki społeczne"), gSpoleczne);
    bSpoleczne->setObjectName(QStringLiteral("bSpoleczne"));
    bSpoleczne->setFlat(true);
    fs->addRow(QString(), bSpoleczne);
    gora->addWidget(gSpoleczne, 1);

    gZdrowotna = new QGroupBox(QStringLiteral("Składka zdrowotna:"), this);
    auto* fz = new QFormLayout(gZdrowotna);
    cbLiniowy = new QCheckBox(QStringLiteral("podatek liniowy"), gZdrowotna);
    cbLiniowy->setObjectName(QStringLiteral("cbLiniowy"));
    cbKsiazka = new QCheckBox(QStringLiteral("według książki"), gZdrowotna);
    cbKsiazka->setObjectName(QStringLiteral("cbKsiazka"));
    cbRyczalt = new QCheckBox(QStringLiteral("według ryczałtu"), gZdrowotna);
    cbRyczalt->setObjectName(QStringLiteral("cbRyczalt"));
    cbZeszlyRok = new QCheckBox(QStringLiteral("wg zeszłego roku"), gZdrowotna);
    // Display only, like the closed box: the settings passed to the record do not carry it.
    cbZeszlyRok->setEnabled(false);
    lPodstawaZdrowotna = new QLabel(gZdrowotna);
    lZrodloZdrowotnej = new QLabel(gZdrowotna);
    lZrodloZdrowotnej->setWordWrap(true);
    fz->addRow(QString(), cbLiniowy);
    fz->addRow(QString(), cbKsiazka);
    fz->addRow(QString(), cbRyczalt);
    fz->addRow(QString(), cbZeszlyRok);
    fz->addRow(QStringLiteral("Podstawa:"), lPodstawaZdrowotna);
    fz->addRow(QStringLiteral("Według:"), lZrodloZdrowotnej);
    bZdrowotna = new QPushButton(QStringLiteral("Oblicz składkę zdrowotną"), gZdrowotna);
    bZdrowotna->setObjectName(QStringLiteral("bZdrowotna"));
    bZdrowotna->setFlat(true);
    fz->addRow(QString(), bZdrowotna);
    gora->addWidget(gZdrowotna, 1);

    auto* kwoty = new QGroupBox(QStringLiteral("Kwoty"), this);
    auto* gk = new QGridLayout(kwoty);
    int wiersz = 0;
    // Places a caption and its amount, two such pairs to a grid row; wiersz counts the amounts,
    // not the rows. For the sixth amount wiersz is 5: row 5 / 2 = 2, caption in column (5 % 2) * 2
    // = 2, value in column 3. The label's pointer is taken by reference, so the call sets the
    // member itself.
    auto kwota = [&](const QString& etykieta, QLabel*& pole) {
        pole = new QLabel(kwoty);
        pole->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gk->addWidget(new QLabel(etykieta, kwoty), wiersz / 2, (wiersz % 2) * 2);
        gk->addWidget(pole, wiersz / 2, (wiersz % 2) * 2 + 1);
        ++wiersz;
    };
    kwota(QStringLiteral("Chorobowe:"), lChorobowe);
    kwota(QStringLiteral("Emerytalne:"), lEmerytalne);
    kwota(QStringLiteral("Rentowe:"), lRentowe);
    kwota(QStringLiteral("Wypadkowe:"), lWypadkowe);
    kwota(QStringLiteral("Fundusz Pracy:"), lFP);
    // The total the record books includes the Labour Fund, which is no social insurance: the
    // caption says so.
    kwota(QStringLiteral("Społeczne i FP:"), lSpoleczne);
    kwota(QStringLiteral("Zdrowotne:"), lZdrowotne);
    kwota(QStringLiteral("Razem:"), lSuma);
    l->addWidget(kwoty);

    auto* dol = new QFormLayout();
    eUwagi = new QLineEdit(this);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    lKonto = new QLabel(this);
    lKonto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dol->addRow(QStringLiteral("Uwagi:"), eUwagi);
    dol->addRow(QStringLiteral("Konto ZUS:"), lKonto);
    l->addLayout(dol);

    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    // Enter in a text field presses this button, so it goes through the same checks as a click.
    bGotowe->setDefault(true);
    l->addWidget(bGotowe, 0, Qt::AlignRight);

    // The toggled signal also fires when code calls setChecked, which is why ZmianaZnacznika tests
    // wypelnione_. The paid box is left out because no other control depends on it.
    for (QCheckBox* c : {cbObnizone, cbChorobowe, cbBezFP, cbLiniowy, cbKsiazka, cbRyczalt})
        connect(c, &QCheckBox::toggled, this, [this, c] { ZmianaZnacznika(c); });
    connect(bSpoleczne, &QPushButton::clicked, this, [this] { RunHandler([this] { bSpoleczneClick(); }); });
    connect(bZdrowotna, &QPushButton::clicked, this, [this] { RunHandler([this] { bZdrowotnaClick(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Ustaw has normally filled the window by the time it is shown; FormShow then returns at once
    // and leaves the fields alone.
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// True means Gotowe went through. The computation buttons work directly on the caller's record, so
// a false result does not mean that the record was left untouched.
bool TeZUS_Miesiac::Pokaz(TSkladkiZUS& skladki)
{
    TeZUS_Miesiac okno;
    okno.Ustaw(&skladki);
    return okno.exec() == QDialog::Accepted;
}

// Keeps the pointer without taking ownership: the record must live as long as the window uses it.
void TeZUS_Miesiac::Ustaw(TSkladkiZUS* skladki)
{
    skladki_ = skladki;
    FormShow();
}

// Reached both from Ustaw and from OnShow, so the guard lets only the first call with a record do
// the filling; a later one would wipe out what the user has typed.
void TeZUS_Miesiac::FormShow()
{
    if (!skladki_ || wypelnione_)
        return;
    // A new record takes the usual accident rate before anything is computed.
    if (!skladki_->GetBazaX1() && skladki_->ProcentWypadkowe().isZero()) {
        // Both conditions matter: a stored record keeps its rate even if it is zero, and a new one
        // that already has a rate keeps that.
        skladki_->Lock();
        skladki_->SetProcentWypadkowe(StawkiZUS::WypadkowaDomyslna);
        skladki_->Unlock();
    }
    Wypelnij();
}

void TeZUS_Miesiac::Wypelnij()
{
    // Lowered first, because the setChecked calls below fire toggled. With the handler awake, a
    // record with neither the book nor the lump sum set could not be shown as it is: changing one
    // box would force the other to its opposite.
    wypelnione_ = false;
    TSkladkiZUS& z = *skladki_;
    setWindowTitle(QStringLiteral("Składki ZUS za ") + z.Nazwa());
    lNazwa->setText(z.Nazwa());
    // A year or month of zero is shown as blank, not as 0.
    lRok->setText(z.RR() ? QString::number(z.RR()) : QString());
    lMiesiac->setText(z.MM() ? QString::number(z.MM()) : QString());
    lStatus->setText(z.Status());
    cbZamkniety->setChecked(z.Zamkniety());
    lTermin->setText(tekstDatyZUS(z.TerminZaplaty()));
    eDataZaplaty->setText(tekstDatyZUS(z.DataZaplaty()));
    cbZaplacono->setChecked(z.Zaplacono());
    lOdliczenieSpoleczne->setText(tekstDatyZUS(z.DataOdliczeniaSpolecznego()));
    lOdliczenieZdrowotne->setText(tekstDatyZUS(z.DataOdliczeniaZdrowotnego()));
    cbObnizone->setChecked(z.Obnizone());
    cbChorobowe->setChecked(z.JestChorobowe());
    cbBezFP->setChecked(z.NiePlaceFP());
    cbLiniowy->setChecked(z.Liniowy());
    cbKsiazka->setChecked(z.Ksiazka());
    cbRyczalt->setChecked(z.Ryczalt());
    cbZeszlyRok->setChecked(z.RyczaltZdrowotneWgZeszlegoRoku());
    eUwagi->setText(z.Uwagi());
    lKonto->setText(z.KontoZUS());
    // A closed month hides the computation buttons and disables the three groups. The remarks
    // field and Gotowe belong to the window itself and stay usable.
    const bool otwarty = z.Otwarty();
    bSpoleczne->setVisible(otwarty);
    bZdrowotna->setVisible(otwarty);
    gMiesiac->setEnabled(otwarty);
    gSpoleczne->setEnabled(otwarty);
    gZdrowotna->setEnabled(otwarty);
    pokazKwoty();
    wypelnione_ = true;
    // The null argument matches neither box of the pair, so no tick changes and only the enabled
    // states are set. It has to follow the line above, or the handler would return at once.
    ZmianaZnacznika(nullptr);
}

// Reads everything from the record, so it runs after each computation as well as on filling. The
// base and the rate are rewritten too, replacing the typed text with the record's value, while
// ticks, dates and remarks stay as the user left them.
void TeZUS_Miesiac::pokazKwoty()
{
    TSkladkiZUS& z = *skladki_;
    ePodstawaSpoleczna->setText(MoneyNumberText(false, z.PodstawaSpoleczne()));
    ePodstawaChorobowa->setText(MoneyNumberText(false, z.PodstawaChorobowe()));
    ePodstawaWypadkowa->setText(MoneyNumberText(false, z.PodstawaWypadkowe()));
    eProcentWypadkowe->setText(MoneyNumberText(false, z.ProcentWypadkowe()));
    lPodstawaZdrowotna->setText(kwotaZUS(z.PodstawaZdrowotne()));
    lZrodloZdrowotnej->setText(z.NazwaPodstawyZdrowotnego() + QStringLiteral(", ") + z.NazwaMiesiacaPodstawyZdrowotnego());
    lChorobowe->setText(kwotaZUS(z.Chorobowe()));
    lEmerytalne->setText(kwotaZUS(z.Emerytalne()));
    lRentowe->setText(kwotaZUS(z.Rentowe()));
    lWypadkowe->setText(kwotaZUS(z.Wypadkowe()));
    lFP->setText(kwotaZUS(z.FunduszPracy()));
    lSpoleczne->setText(kwotaZUS(z.RazemSpoleczneFP()));
    lZdrowotne->setText(kwotaZUS(z.Zdrowotne()));
    lSuma->setText(kwotaZUS(z.Suma()));
}

// Keeps the book and the lump sum opposite: ticking cbRyczalt clears cbKsiazka, and unticking it
// ticks cbKsiazka, so after a click on either exactly one is set.
void TeZUS_Miesiac::ZmianaZnacznika(QCheckBox* zmieniony)
{
    if (!wypelnione_)
        return;
    // Changing the partner box below fires toggled for it; with the flag lowered that nested call
    // returns at once. The flag must be raised again at the end, or later clicks would be ignored.
    wypelnione_ = false;
    if (zmieniony == cbRyczalt)
        cbKsiazka->setChecked(!cbRyczalt->isChecked());
    else if (zmieniony == cbKsiazka)
        cbRyczalt->setChecked(!cbKsiazka->isChecked());
    // The flat tax box is locked under the lump sum and the reduced contributions box under the
    // book. Only the enabled state changes: a tick already there stays, and UstawieniaZOkna still
    // reads it.
    cbLiniowy->setEnabled(!cbRyczalt->isChecked());
    cbObnizone->setEnabled(!cbKsiazka->isChecked());
    wypelnione_ = true;
}

// Gathers the same full set for both computations and for Gotowe. The base and the rate are
// therefore parsed each time, and an unreadable one stops even the health computation.
TUstawieniaSkladekZUS TeZUS_Miesiac::UstawieniaZOkna() const
{
    TUstawieniaSkladekZUS u;
    u.Ksiazka = cbKsiazka->isChecked();
    u.Liniowy = cbLiniowy->isChecked();
    u.Ryczalt = cbRyczalt->isChecked();
    u.Obnizone = cbObnizone->isChecked();
    u.JestChorobowe = cbChorobowe->isChecked();
    u.NiePlaceFP = cbBezFP->isChecked();
    u.PodstawaSpoleczne = kwotaZPolaZUS(ePodstawaSpoleczna);
    u.ProcentWypadkowe = kwotaZPolaZUS(eProcentWypadkowe);
    return u;
}

// The settings are complete before the record is called, so an amount that cannot be read leaves
// both the record and the shown amounts as they were.
void TeZUS_Miesiac::bSpoleczneClick()
{
    skladki_->ObliczSpoleczneZOkna(UstawieniaZOkna());
    pokazKwoty();
}

// Works as the social computation does, with the whole set of settings; the final pokazKwoty also
// refreshes the health base and its source.
void TeZUS_Miesiac::bZdrowotnaClick()
{
    skladki_->ObliczZdrowotnaZOkna(UstawieniaZOkna());
    pokazKwoty();
}

void TeZUS_Miesiac::bGotoweClick()
{
    // The payment date is the PIT deduction date: a typed text that reads as no date is refused,
    // never stored as no date or replaced by the due date.
    const QString tekstDaty = eDataZaplaty->text().trimmed();
    // The test below relies on zero meaning that the text gave no date. An empty field is let
    // through, 15-10-2024 is read as a date, and a non-empty text that yields zero is refused.
    const TDateTime dataZaplaty = TextToDate(tekstDaty);
    if (!tekstDaty.isEmpty() && dataZaplaty == 0) {
        // The focus is set before the message because the call after it is not expected to return;
        // the code counts on that to keep ZatwierdzZOkna from running.
        eDataZaplaty->setFocus();
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa data w polu „Data zapłaty”:"), tekstDaty, QStringLiteral("\r\n"),
                           QStringLiteral("Wpisz datę, np. 15-10-2024. Niczego nie zapisałem.")});
    }
    // Accepting comes last: if an amount cannot be read or the record raises an exception, the
    // window stays open with the user's entries.
    skladki_->ZatwierdzZOkna(UstawieniaZOkna(), eUwagi->text(), dataZaplaty, cbZaplacono->isChecked());
    accept();
}

// Connects the records to their windows through hooks, so the code that calls a hook need not know
// the window class. Run it before any of these windows is asked for.
void ZarejestrujOknaRyczaltuIZUS()
{
    ZarejestrujRyczalt();
    ZarejestrujSkladkiZUS();
    ZarejestrujOkno(QStringLiteral("TeRyczalt"), FormClassOf<TeRyczalt>());
    RyczaltHooks.OknoMiesiaca = [](TMiesiacRyczalt& m) { return TeRyczalt_Miesiac::Pokaz(m); };
    RyczaltHooks.OknoRoku = [](TRokRyczalt& r) { return TeRyczalt_Rok::Pokaz(r); };
    RyczaltHooks.OknoWpisu = [](TWpisRyczalt& w) { return TeRyczalt_Wpis::Pokaz(w); };
    ZarejestrujOknaZUS();
    // The record is passed by reference down to the window, so changes reach the caller's object;
    // the result is true after Gotowe.
    SkladkiZUSHooks.Okno = [](TSkladkiZUS& z) { return TeZUS_Miesiac::Pokaz(z); };
    // Asks for the payment in a small box with one tick and one date. Both zaplacono and data go
    // in as the starting values and come back as the answer.
    SkladkiZUSHooks.Zaplata = [](const QString& tytul, const QString& etykietaZnacznika, bool& zaplacono,
                                 const QString& etykietaDaty, TDateTime& data) {
        TwoxFlexInputBoxArgs a;
        a.Caption = tytul;
        a.CheckLabel1 = etykietaZnacznika;
        a.Check1 = zaplacono;
        a.DateLabel1 = etykietaDaty;
        a.Date1 = data;
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        if (!r.ok)
            return false;
        // Written only after the ok test: on a cancel the caller gets false and both variables
        // keep their former values.
        zaplacono = r.check1;
        data = r.date1;
        return true;
    };
}
