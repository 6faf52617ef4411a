/*
 * Collects the data of a new identity and has it created, in a database file or on a server.
 * Leaving the NIP field or pressing its button checks the number and, if a register search is
 * hooked in, fills the name and company data from it. The radio buttons decide which way
 * bWygenerujClick takes and which connection string is built. Folder, file path and connection
 * data are not stored but worked out from the fields at each call. The window is accepted only
 * after creation succeeds, and NowaTozsamoscDialog reports that as true.
 */
#include "shell/ui/Tozsamosc.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxZnaki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "store/woxDostawcaSQL.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxEditKinds.h"
#include "ui/woxLabel.h"
#include "ui/woxcolorbutton.h"
#include "ui/woxSeparator.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The registers' NIP kind by its ordinal: the shell cannot see their list, their checks come
// through the edit's hooks.
constexpr TAlgoKind kAlgoNIP = 1;
} // namespace

TeTozsamosc::TeTozsamosc(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Nowa tożsamość"));
    SetBorderWidth(8);
    resize(693, 600);
    setWindowOpacity(250.0 / 255.0);
    auto* uklad = new QVBoxLayout(this);
    auto* wstep = new TWoxLabel(this);
    wstep->setObjectName(QStringLiteral("lbWstep"));
    wstep->SetFontTitleBold(true);
    wstep->SetFontTitleSize(10);
    wstep->SetWordWrap(true);
    wstep->SetCaption(QStringLiteral("Trzeba utworzyć nową tożsamość.\r\nTożsamość to pakiet danych firmy. Musisz utworzyć tożsamość "
                                     "- tam będą przechowywane Twoje dane.\r\nW programie możesz mieć więcej niż jedną "
                                     "tożsamość, a każda z nich jest odrębna."));
    // the label keeps the height it is given: the title and two lines, one of them wrapped
    wstep->setFixedHeight(60);
    uklad->addWidget(wstep);

    sepProgress = new TwoxSeparator(this);
    sepProgress->setObjectName(QStringLiteral("sepProgress"));
    sepProgress->SetProgressBar(true);
    sepProgress->SetProgressColor(RGBToColor(185, 208, 91));
    sepProgress->setFixedHeight(4);
    uklad->addWidget(sepProgress);

    eNIP = new TwoxFiltrEdit(this);
    eNIP->setObjectName(QStringLiteral("eNIP"));
    eNIP->SetAlgo(kAlgoNIP);
    eNIP->SetLabeled(true);
    eNIP->SetLabelCaption(QStringLiteral("NIP firmy:"));
    eNIP->SetEmptyText(QStringLiteral("Wpisz numer NIP"));
    eNIP->SetButton(true);
    // The button passes true, so a wrong NIP or an empty search result is reported; leaving the
    // field passes false and stays quiet about both.
    eNIP->OnButtonClick = [this](T_woxEdit*) { eNIPButtonClick(true); };
    // Lets eventFilter see the field lose focus, which starts the lookup without a click.
    eNIP->installEventFilter(this);
    uklad->addWidget(eNIP);

    eNazwa = new TwoxEdit(this);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    eNazwa->SetLabeled(true);
    eNazwa->SetLabelCaption(QStringLiteral("Nazwa nowej tożsamości:"));
    eNazwa->SetEmptyText(QStringLiteral("Skrócona nazwa firmy"));
    eNazwa->setMaxLength(MaksDlugoscNazwyTozsamosci);
    uklad->addWidget(eNazwa);

    pDane = new TWoxPanelDane(this);
    pDane->setObjectName(QStringLiteral("pDane"));
    // the company is typed in or found by its NIP, never chosen from the contractors
    pDane->SetButtonWybierz(false);
    pDane->SetMemoLabelCaption(QStringLiteral("Dane firmy, dla której tworzysz tożsamość:"));
    pDane->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneUlica, daneNIP, daneKonto, daneTelef, daneEmail}));
    uklad->addWidget(pDane, 1);

    gbBaza = new QGroupBox(QStringLiteral("Baza danych tożsamości"), this);
    auto* ukladBazy = new QGridLayout(gbBaza);
    rbPlik = new QRadioButton(QStringLiteral("Plik bazy danych w folderze tożsamości (jedno stanowisko)"), gbBaza);
    rbPlik->setObjectName(QStringLiteral("rbPlik"));
    rbPlik->setChecked(true);
    rbSerwer = new QRadioButton(QStringLiteral("Baza danych na serwerze PostgreSQL (kilka stanowisk)"), gbBaza);
    rbSerwer->setObjectName(QStringLiteral("rbSerwer"));
    ukladBazy->addWidget(rbPlik, 0, 0, 1, 4);
    ukladBazy->addWidget(rbSerwer, 1, 0, 1, 4);
    // Names a field, sets its hint and returns it, so that creating and assigning stay in one
    // expression.
    const auto pole = [this](const char* nazwa, QLineEdit* e, const QString& podpowiedz) {
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setPlaceholderText(podpowiedz);
        return e;
    };
    eSerwer = pole("eSerwer", new QLineEdit(gbBaza), QStringLiteral("nazwa lub adres IP serwera"));
    ePort = new QSpinBox(gbBaza);
    ePort->setObjectName(QStringLiteral("ePort"));
    ePort->setRange(1, 65535);
    // 5432 is the default port of PostgreSQL.
    ePort->setValue(5432);
    eBaza = pole("eBaza", new QLineEdit(gbBaza), QStringLiteral("nazwa bazy danych"));
    eUzytkownik = pole("eUzytkownik", new QLineEdit(gbBaza), QStringLiteral("nazwa użytkownika"));
    eHaslo = pole("eHaslo", new QLineEdit(gbBaza), QStringLiteral("hasło użytkownika"));
    eHaslo->setEchoMode(QLineEdit::Password);
    ukladBazy->addWidget(new QLabel(QStringLiteral("Serwer:"), gbBaza), 2, 0);
    ukladBazy->addWidget(eSerwer, 2, 1);
    ukladBazy->addWidget(new QLabel(QStringLiteral("Port:"), gbBaza), 2, 2);
    ukladBazy->addWidget(ePort, 2, 3);
    ukladBazy->addWidget(new QLabel(QStringLiteral("Baza danych:"), gbBaza), 3, 0);
    ukladBazy->addWidget(eBaza, 3, 1);
    ukladBazy->addWidget(new QLabel(QStringLiteral("Użytkownik:"), gbBaza), 4, 0);
    ukladBazy->addWidget(eUzytkownik, 4, 1);
    ukladBazy->addWidget(new QLabel(QStringLiteral("Hasło:"), gbBaza), 5, 0);
    ukladBazy->addWidget(eHaslo, 5, 1);
    bTestPolaczenia = new QPushButton(QStringLiteral("Test połączenia"), gbBaza);
    bTestPolaczenia->setObjectName(QStringLiteral("bTestPolaczenia"));
    connect(bTestPolaczenia, &QPushButton::clicked, this, [this] {
        // EAbort ends the click quietly here, since it must not travel on into Qt's event loop.
        // MsgErrorAbort in the handler relies on this catch.
        try {
            bTestPolaczeniaClick();
        } catch (const EAbort&) {
        }
    });
    ukladBazy->addWidget(bTestPolaczenia, 5, 2, 1, 2);
    ukladBazy->setColumnStretch(1, 1);
    // One switch toggles both buttons, so the handler runs twice. It only reads the current state,
    // so the repeat does no harm and the last run leaves the right result.
    connect(rbPlik, &QRadioButton::toggled, this, [this] { rbBazaClick(); });
    connect(rbSerwer, &QRadioButton::toggled, this, [this] { rbBazaClick(); });
    uklad->addWidget(gbBaza);
    // rbPlik was checked before the signals were connected, so the initial state of the server
    // fields has to be set by hand.
    rbBazaClick();

    auto* dol = new QHBoxLayout;
    lbFolderPrzechowywania = new QLabel(this);
    dol->addWidget(lbFolderPrzechowywania, 1);
    bWygeneruj = new TwoxButton(this);
    bWygeneruj->setObjectName(QStringLiteral("bWygeneruj"));
    bWygeneruj->setText(QStringLiteral("Utwórz tożsamość"));
    bWygeneruj->SetColor(RGBToColor(185, 208, 91));
    bWygeneruj->setDefault(true);
    connect(bWygeneruj, &QPushButton::clicked, this, [this] {
        try {
            bWygenerujClick();
        } catch (const EAbort&) {
        }
    });
    dol->addWidget(bWygeneruj);
    uklad->addLayout(dol);
    OnShow = [this](TwoxForm*) { FormShow(); };
}

// Follows the name field: every change of the text changes the folder, the file path and the file
// connection string built from it.
QString TeTozsamosc::Folder() const { return FolderNowejTozsamosci(eNazwa->text()); }
QString TeTozsamosc::PlikADO() const { return Folder() + QStringLiteral("/woxvelto.db"); }
QString TeTozsamosc::GetConnectionString() const
{
    // The server string is built without the password; code that needs to connect takes Serwer()
    // instead.
    if (!NaSerwerze())
        return ConnectionStringTozsamosci(PlikADO());
    return SerwerConnectionString(eSerwer->text(), ePort->value(), eBaza->text(), eUzytkownik->text());
}

bool TeTozsamosc::NaSerwerze() const { return rbSerwer->isChecked(); }

// Formats the fields as a connection string and parses that back into the structure, so both forms
// come from the same text. The password is not part of the string and is set last, after parsing
// has filled the structure.
TConnectionString TeTozsamosc::Serwer() const
{
    TConnectionString cs;
    CzytajConnectionString(SerwerConnectionString(eSerwer->text(), ePort->value(), eBaza->text(), eUzytkownik->text()), cs);
    cs.Haslo = eHaslo->text();
    return cs;
}

void TeTozsamosc::rbBazaClick()
{
    // The type of the list is spelled out because the widgets have different classes and the
    // compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{eSerwer, ePort, eBaza, eUzytkownik, eHaslo, bTestPolaczenia})
        w->setEnabled(NaSerwerze());
}

void TeTozsamosc::bTestPolaczeniaClick()
{
    QString powod;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool dziala = TestPolaczenia(Serwer(), powod);
    // The wait cursor goes before either message box opens. On failure the reason returned in
    // powod is shown under the general text.
    QApplication::restoreOverrideCursor();
    if (!dziala)
        MsgErrorAbortJoin({QStringLiteral("Nie udało się połączyć z bazą danych na serwerze."), QStringLiteral("\r\n"), powod});
    MsgInfoJoin({QStringLiteral("Połączenie z bazą danych działa."), QStringLiteral("\r\n"), Serwer().Opis()});
}

bool TeTozsamosc::UtworzTozsamosc(const QString& Folder, const QString& PlikADO, const QString& Nazwa,
                                  const QString& ConnectionString, const TDane* Dane)
{
    // The leading :: picks the free function; without it the method would call itself.
    return ::UtworzTozsamosc(Folder, PlikADO, Nazwa, ConnectionString, Dane);
}

void TeTozsamosc::FormShow()
{
    lbFolderPrzechowywania->setText(QStringLiteral("Aktualny folder przechowywania:\n") + WoxApplication()->FolderPrzechowywania());
}

// Checks the NIP, then asks the register through the hook. There are three outcomes: found fills
// the name and the company data, not found clears both, and a failed query keeps what was typed.
// An empty powod after the search is what tells "not found" from "failed".
void TeTozsamosc::eNIPButtonClick(bool ZPrzycisku)
{
    const QString nip = eNIP->text().trimmed();
    // With no checking hook installed every number counts as wrong, so the lookup stops here.
    const bool dobry = UslugiIdentyfikatorow.SprawdzNIP && UslugiIdentyfikatorow.SprawdzNIP(nip, false);
    if (!dobry) {
        if (ZPrzycisku)
            MsgErrorAbort(QStringLiteral("Numer NIP nie jest poprawny!"));
        return;
    }
    // Without a register search the typed number is still carried over to the company data.
    if (!TozsamoscHooks.SzukajWRegon) {
        PrzeniesNIP();
        return;
    }
    TDane znalezione;
    bool jest = false;
    QString powod;
    try {
        jest = TozsamoscHooks.SzukajWRegon(nip, znalezione);
    } catch (const EAbort&) {
        // An abort passes through unchanged to the caller's catch; other library exceptions become
        // text in powod and the handling goes on.
        throw;
    } catch (const Exception& e) {
        powod = e.Message();
    }
    if (jest) {
        eNazwa->setText(NazwaTozsamosciZRejestru(znalezione.Nazwa()));
        pDane->SetDane(&znalezione);
        // Adds the typed number only if the register's data came without one.
        PrzeniesNIP();
        return;
    }
    if (powod.isEmpty()) {
        // nothing in the register under this NIP: neither the name nor the company typed so far
        // belongs to it
        eNazwa->clear();
        pDane->SetDane(nullptr);
    } else {
        // the register could not be asked: what the user typed stays, with the typed NIP
        PrzeniesNIP();
    }
    if (ZPrzycisku)
        MsgBoxJoin({QStringLiteral("Nie znalazłem w rejestrze REGON firmy o numerze NIP"), nip, QStringLiteral("\r\n"),
                    powod, QStringLiteral("\r\n"),
                    QStringLiteral("Wpisz dane firmy ręcznie: kliknij „Edytuj” w polu danych firmy.")},
                   powod.isEmpty() ? mkInfo : mkError);
}

void TeTozsamosc::PrzeniesNIP()
{
    const QString nip = eNIP->text().trimmed();
    if (nip.isEmpty())
        return;
    TDane* d = pDane->Dane();
    // A NIP already in the company data wins, so a number from the register or one typed in the
    // panel is not overwritten.
    if (d && !d->NIP().isEmpty())
        return;
    // The change is made on a copy that keeps the other company data, and the panel then gets the
    // whole set back through SetDane.
    TDane zNipem;
    zNipem.CopyFrom(d);
    zNipem.SetNIP(nip);
    pDane->SetDane(&zNipem);
}

void TeTozsamosc::eNIPExit()
{
    // Searches only while the name is empty: a successful or empty search replaces the name, and
    // one already typed should not be lost by moving between fields.
    if (eNazwa->text().isEmpty())
        eNIPButtonClick(false);
}

bool TeTozsamosc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == eNIP && event->type() == QEvent::FocusOut) {
        // An abort is swallowed so that the focus event still reaches the base class below.
        try {
            eNIPExit();
        } catch (const EAbort&) {
        }
    }
    return TwoxForm::eventFilter(watched, event);
}

// The order matters: check the input, complete the NIP, create, search the identities again,
// report, close. A refusal at any step before accept leaves the window open with its fields as
// typed.
void TeTozsamosc::bWygenerujClick()
{
    const QString nazwa = eNazwa->text();
    SprawdzNowaTozsamosc(nazwa, eNIP->text());
    PrzeniesNIP();
    if (NaSerwerze()) {
        const TConnectionString serwer = Serwer();
        // Host, database and user are required, the password is not. The port needs no check, as
        // its spin box keeps it between 1 and 65535.
        if (serwer.Host.isEmpty() || serwer.Baza.isEmpty() || serwer.Uzytkownik.isEmpty())
            MsgErrorAbort(QStringLiteral("Podaj adres serwera, nazwę bazy danych i użytkownika."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bool utworzona = false;
        try {
            utworzona = UtworzTozsamoscNaSerwerze(Folder(), nazwa, serwer, pDane->Dane());
        } catch (...) {
            // The override cursor has to be taken off on the failing path too, or the wait cursor
            // would stay for the whole program. The exception then goes on to the click handler.
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        // The window stays open, so the user can correct the data and try again.
        if (!utworzona)
            return;
    } else if (!UtworzTozsamosc(Folder(), PlikADO(), nazwa, GetConnectionString(), pDane->Dane())) {
        return;
    }
    // Refreshes the list of identities now that there is a new one.
    SzukajTozsamosci();
    MsgInfoJoin({QStringLiteral("Utworzyłem nową tożsamość."), QStringLiteral("\r\n"), nazwa, QStringLiteral("\r\n"),
                 QStringLiteral("Uruchom program ponownie, aby zobaczyć zmiany.")});
    accept();
}

bool NowaTozsamoscDialog()
{
    TeTozsamosc okno;
    return okno.exec() == QDialog::Accepted;
}
