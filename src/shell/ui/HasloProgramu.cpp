/*
 * Asks for, verifies and sets passwords in one modal window with two modes. The free functions
 * build the window, choose its mode with UstawTryb and run it through uruchomOknoHasla; bOKClick
 * decides whether it may close as accepted. A verification that does not end in acceptance becomes
 * EZleHaslo, which SprawdzHasloStartowe turns into the end of the program and the store's
 * PodajHaslo callback into false. Cancelling the choice of a new password is no error and gives
 * false.
 */
#include "shell/ui/HasloProgramu.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxKonwersje.h"
#include "platform/MessageBoxes.h"
#include "platform/Secrets.h"
#include "shell/woxAplikacja.h"
#include "shell/woxHasloProgramu.h"
#include "store/woxBazaUslugi.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"

#include <QGuiApplication>
#include <QVBoxLayout>

std::function<void(TeHasloProgramu*)> TeHasloProgramu::BeforeShowHook;

namespace {

const QString hpCrlf = QStringLiteral("\r\n");

// With the hook set, exec is skipped and the outcome is whatever the hook left in the dialog by
// calling bOKClick, accept or reject. A hook that finishes nothing leaves result() at 0, which
// equals QDialog::Rejected, so the callers see a cancel.
int uruchomOknoHasla(TeHasloProgramu& okno)
{
    if (TeHasloProgramu::BeforeShowHook) {
        TeHasloProgramu::BeforeShowHook(&okno);
        return okno.result();
    }
    return okno.exec();
}

} // namespace

TeHasloProgramu::TeHasloProgramu(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeHasloProgramu"));
    setWindowTitle(QStringLiteral("Podaj hasło"));
    SetBorderWidth(8);
    resize(398, 224);
    setStyleSheet(QStringLiteral("TeHasloProgramu { background: white; }"));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 8);
    eHaslo = new TwoxEdit(this);
    eHaslo->SetEditType(editPass);
    eHaslo->SetLabelCaption(QStringLiteral("Wpisz nowe hasło:"));
    eHaslo->SetButton(true);
    eHaslo->SetGlyph(b_Klucz);
    eHaslo->setEchoMode(QLineEdit::Password);
    eHaslo2 = new TwoxEdit(this);
    eHaslo2->SetEditType(editPass);
    eHaslo2->SetLabelCaption(QStringLiteral("Wpisz jeszcze raz to samo hasło:"));
    eHaslo2->setEchoMode(QLineEdit::Password);
    lbInfo = new TwoxClickableLabel(this);
    lbInfo->SetWordWrap(true);
    lbInfo->SetDownLine(true);
    auto* panel = new TwoxPanel(this);
    auto* dol = new QHBoxLayout(panel);
    dol->setContentsMargins(0, 0, 0, 0);
    bOK = new TwoxButton(panel);
    bOK->setText(QStringLiteral("Gotowe"));
    bOK->SetColor(RGBToColor(185, 208, 91));
    bOK->setDefault(true);
    dol->addStretch();
    dol->addWidget(bOK);
    uklad->addWidget(eHaslo);
    uklad->addWidget(eHaslo2);
    uklad->addStretch();
    uklad->addWidget(lbInfo);
    uklad->addWidget(panel);
    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    // Starts in verify mode, the stricter reading of a window whose caller has not chosen a mode
    // yet; the captions set above are replaced here.
    UstawTryb(false, QString());
}

// Info does double duty: its text is shown to the user, and its being empty tells the program's
// start password from the password of a database file. Haslo and Sprawdz are left alone, so the
// caller sets them separately.
void TeHasloProgramu::UstawTryb(bool Ustawianie, const QString& Info_)
{
    ustawianie_ = Ustawianie;
    Info = Info_;
    if (ustawianie_) {
        setWindowTitle(QStringLiteral("Ustawienie hasła"));
        lbInfo->SetCaption(QStringLiteral("Ochrona hasłem zabezpiecza przed omyłkowym i niezamierzonym uruchomieniem konkretnej aplikacji.")
                           + hpCrlf + QStringLiteral("To nie jest zabezpieczenie kryptograficzne."));
        eHaslo->SetLabelCaption(QStringLiteral("Wpisz nowe hasło (puste = brak):"));
        eHaslo2->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("Weryfikacja hasła"));
        eHaslo->SetLabelCaption(QStringLiteral("Wpisz prawidłowe hasło:"));
        eHaslo2->setVisible(false);
        lbInfo->SetCaption(Info.isEmpty() ? QStringLiteral("Wpisz prawidłowe hasło, aby uruchomić tę aplikację.")
                                          : QStringLiteral("Wpisz prawidłowe hasło, aby odczytać bazę danych.") + hpCrlf + Info);
    }
}

void TeHasloProgramu::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Set on every show, after the base class has handled the event, so typing can begin at once.
    eHaslo->setFocus();
}

// In set mode the two entries must match and the user must confirm before Haslo is written. In
// verify mode a good entry accepts the window, while a bad one leaves it open until the attempts
// run out.
void TeHasloProgramu::bOKClick()
{
    const QString wpisane = eHaslo->text();
    if (ustawianie_) {
        if (wpisane != eHaslo2->text()) {
            MsgErrorJoin({QStringLiteral("Hasła w obu polach nie są identyczne."), hpCrlf,
                          QStringLiteral("Aby ustawić nowe hasło, musisz wpisać w oba okienka identyczną treść!")});
            return;
        }
        // Two empty fields also count as identical, so leaving both blank is how protection is
        // removed; the question changes to say so.
        const QString pytanie = wpisane.isEmpty() ? QStringLiteral("Czy chcesz usunąć ochronę hasłem?")
                                                  : QStringLiteral("Czy chcesz ustawić ochronę hasłem?");
        // Answering no returns to the open window with both entries still in place.
        if (!MsgAsk(Info.isEmpty() ? pytanie : pytanie + hpCrlf + Info))
            return;
        Haslo = wpisane;
        accept();
        return;
    }
    // Sprawdz takes precedence, and Haslo is then not consulted, which lets a caller verify
    // without knowing the plain password. Without it the UTF-8 bytes are compared, so letter case
    // counts: "kot" does not match "Kot".
    const bool dobre = Sprawdz ? Sprawdz(wpisane)
                               : platform::Secrets::constantTimeEquals(wpisane.toUtf8(), Haslo.toUtf8());
    if (dobre) {
        proby_.Policz();
        accept();
        return;
    }
    // ZlaProba has to come before Wyczerpane is asked, so that the limit is judged with this
    // attempt included.
    MsgInfo(proby_.ZlaProba());
    eHaslo->clear();
    if (proby_.Wyczerpane())
        reject();
}

namespace {

// Verify mode with a check of the typed text; a refusal raises EZleHaslo.
bool zweryfikujHaslo(std::function<bool(const QString&)> sprawdz, const QString& jawne, const QString& info)
{
    // The plain password matters only when sprawdz is empty; callers pass one or the other.
    TeHasloProgramu okno(nullptr);
    okno.UstawTryb(false, info);
    okno.Haslo = jawne;
    okno.Sprawdz = std::move(sprawdz);
    // Closing the window counts the same as using up the attempts. False is never returned, so a
    // caller that wants to go on after a refusal must catch the exception.
    if (uruchomOknoHasla(okno) != QDialog::Accepted)
        throw EZleHaslo(info);
    return true;
}

// The new password, typed twice in the window's set mode; false when the user cancels.
bool noweHaslo(QString& Haslo, const QString& Info)
{
    TeHasloProgramu okno(nullptr);
    okno.UstawTryb(true, Info);
    if (uruchomOknoHasla(okno) != QDialog::Accepted)
        return false;
    // Copied only after acceptance, so a cancel leaves the caller's password as it was.
    Haslo = okno.Haslo;
    return true;
}

} // namespace

bool PodajHaslo(const QString& Haslo, const QString& Info)
{
    if (Haslo.isEmpty())
        return true;
    return zweryfikujHaslo(nullptr, Haslo, Info);
}

// Haslo is both the present password and the result. If the present one is refused, the exception
// leaves before the new one is asked for, and Haslo stays unchanged.
bool UstawHaslo(QString& Haslo, const QString& Info)
{
    if (!Haslo.isEmpty())
        PodajHaslo(Haslo, Info);
    return noweHaslo(Haslo, Info);
}

void SprawdzHasloStartowe()
{
    if (BiezacyProgram() == 0 || !JestHasloProgramu())
        return;
    try {
        // Both texts are empty: the check goes through SprawdzHasloProgramu, and the empty info
        // selects the caption about starting the application.
        zweryfikujHaslo([](const QString& t) { return SprawdzHasloProgramu(t); }, QString(), QString());
    } catch (const EZleHaslo&) {
        // Raised before the message box, so code that looks at the flag while the box is open
        // already sees the program as closing.
        ProgramClosing = true;
        LogMsg(QStringLiteral("HALT: Nieprawidłowe hasło."));
        platform::MessageRequest box;
        box.kind = platform::MessageKind::Error;
        box.caption = QGuiApplication::applicationDisplayName();
        box.text = QStringLiteral("Nie można kontynuować pracy.") + hpCrlf
                   + QStringLiteral("Ustawiłeś zabezpieczenie hasłem. Aby uruchomić program, konieczne jest podanie prawidłowego hasła!");
        platform::showMessage(box);
        QuitProgram();
    }
}

void ZmienHasloStartowe()
{
    SprawdzHasloStartowe();
    // A copy is edited, so cancelling the new password changes neither BiezaceHaslo nor what
    // UstawHasloProgramu keeps. After acceptance both are updated together.
    QString haslo = BiezaceHaslo();
    if (!UstawHaslo(haslo, QString()))
        return;
    BiezaceHaslo() = haslo;
    UstawHasloProgramu(haslo);
}

void ZarejestrujHasloBazy()
{
    // a store file's password is asked in this window, the store's file named as what it guards
    StoreServices().PodajHaslo = [](const QString& plik, const std::function<bool(const QString&)>& sprawdz) {
        try {
            // The file name goes in as info, and being non-empty it also switches the window to
            // its database wording.
            return zweryfikujHaslo(sprawdz, QString(), plik);
        } catch (const EZleHaslo&) {
            // This callback answers a refusal with false, unlike ZmienHaslo below, which lets the
            // exception through to its caller.
            return false;
        }
    };
    // the present password first (a refusal raises EZleHaslo and cancels the change), then the new one
    StoreServices().ZmienHaslo = [](const QString& plik, bool jestHaslo, const std::function<bool(const QString&)>& sprawdzStare,
                                    QString& nowe) {
        if (jestHaslo)
            zweryfikujHaslo(sprawdzStare, QString(), plik);
        return noweHaslo(nowe, plik);
    };
}
