/*
 * Takes the user through a certificate login to KSeF with two dialogs. The first asks for the
 * key's password, has the profile check the certificate and opens the second, which walks through
 * the challenge, the signature, its check, the sending and the tokens. The second dialog leaves
 * the protocol work to its TLogowanieCertyfikatemKSEF object: each click calls one of its steps,
 * and the stages, glyphs and progress are then redrawn from that object's state. Results travel
 * back by reference in a TwoxKsefZalogujCertemRes. The function at the end installs the first
 * dialog as the handler that other code calls to log in.
 */
#include "ksef/client/ui/TeWoxKSEF_Zaloguj.h"

#include "ksef/client/ui/TeWoxKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxColor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// When set, Zaloguj calls this instead of exec and does not show the dialog itself. Without a show
// the start timer is not running, so the hook has to call the steps on its own or show the window.
std::function<void(TeWoxKSEF_Demo*)> TeWoxKSEF_Demo::ModalnyTest;
// The same for the login dialog; it also skips the pause before the dialog opens.
std::function<void(TeWoxKSEF_Zaloguj*)> TeWoxKSEF_Zaloguj::ModalnyTest;

namespace {

const QString oknaCrlf = QStringLiteral("\r\n");

QLineEdit* oknaPole(QWidget* owner, QFormLayout* form, const char* nazwa, const QString& etykieta)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setReadOnly(true);
    form->addRow(etykieta, e);
    return e;
}

// The button belongs to owner while lay only places it, so the two must fit together: lay is the
// layout of owner or one nested in it.
QPushButton* oknaPrzycisk(QWidget* owner, QLayout* lay, const char* nazwa, const QString& tekst)
{
    auto* b = new QPushButton(tekst, owner);
    b->setObjectName(QString::fromLatin1(nazwa));
    lay->addWidget(b);
    return b;
}

// A button's glyph, kept also as its "glif" property.
void oknaGlif(QPushButton* b, TWoxGlyph g)
{
    b->setIcon(QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(g))));
    b->setProperty("glif", int(g));
}

// Zero stands for a date not known yet and leaves the field empty.
QString oknaData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), d); }

} // namespace

// ---- the four-stage signing dialog ----

TeWoxKSEF_Demo::TeWoxKSEF_Demo(TProfilKSEF& Profil, int Srodowisko, const QString& CertInfo, bool StalyIP, const QString& Haslo,
                               QWidget* owner)
    : TwoxForm(owner), Logowanie(std::make_unique<TLogowanieCertyfikatemKSEF>(Profil, Srodowisko, Haslo, StalyIP))
{
    // The password goes straight into Logowanie and into none of the widgets here.
    setWindowTitle(QStringLiteral("woxKSEF - Autoryzacja certyfikatem"));
    auto* lay = new QVBoxLayout(this);

    // The numbers in the group names are not the stage numbers: gb3Podpis is stage 2, gb4Wyslanie
    // stage 3 and gb5Odebranie stage 4. OdswiezEtapy depends on the right pairing.
    gb1wyzwanie = new QGroupBox(QStringLiteral("Etap 1: Żądanie autoryzacji"), this);
    auto* l1 = new QVBoxLayout(gb1wyzwanie);
    bPobierzWyzwanie = oknaPrzycisk(gb1wyzwanie, l1, "bPobierzWyzwanie", QStringLiteral("Pobierz wyzwanie autoryzacyjne"));
    auto* f1 = new QFormLayout;
    eChallenge = oknaPole(gb1wyzwanie, f1, "eChallenge", QStringLiteral("Identyfikator wyzwania:"));
    eTimestamp = oknaPole(gb1wyzwanie, f1, "eTimestamp", QStringLiteral("Wygenerowano:"));
    eNIP = oknaPole(gb1wyzwanie, f1, "eNIP", QStringLiteral("Kontekst NIP:"));
    eAdresIP = oknaPole(gb1wyzwanie, f1, "eAdresIP", QStringLiteral("Twój adres IP:"));
    l1->addLayout(f1);
    cbTylkoTenIP = new QCheckBox(QStringLiteral("tylko dla tego IP"), gb1wyzwanie);
    cbTylkoTenIP->setObjectName(QStringLiteral("cbTylkoTenIP"));
    l1->addWidget(cbTylkoTenIP);
    bWygenerujZadanie = oknaPrzycisk(gb1wyzwanie, l1, "bWygenerujZadanie", QStringLiteral("Wygeneruj żądanie autoryzacyjne"));
    lay->addWidget(gb1wyzwanie);

    gb3Podpis = new QGroupBox(QStringLiteral("Etap 2: Podpisz żądanie"), this);
    auto* l2 = new QVBoxLayout(gb3Podpis);
    mCertInfo = new QPlainTextEdit(gb3Podpis);
    mCertInfo->setObjectName(QStringLiteral("mCertInfo"));
    mCertInfo->setReadOnly(true);
    l2->addWidget(mCertInfo);
    bPodpiszZadanie = oknaPrzycisk(gb3Podpis, l2, "bPodpiszZadanie", QStringLiteral("Podpisz żądanie tym certyfikatem KSEF"));
    bPokazCoPodpisze = oknaPrzycisk(gb3Podpis, l2, "bPokazCoPodpisze", QStringLiteral("Pokaż, co podpisuję"));
    lay->addWidget(gb3Podpis);

    gb4Wyslanie = new QGroupBox(QStringLiteral("Etap 3: Sprawdź podpis i wyślij żądanie"), this);
    auto* l3 = new QVBoxLayout(gb4Wyslanie);
    bSprawdzPodpis = oknaPrzycisk(gb4Wyslanie, l3, "bSprawdzPodpis", QStringLiteral("Sprawdź podpis"));
    bPokazPodpisane = oknaPrzycisk(gb4Wyslanie, l3, "bPokazPodpisane", QStringLiteral("Pokaż podpisane"));
    mWeryfikacja = new QPlainTextEdit(gb4Wyslanie);
    mWeryfikacja->setObjectName(QStringLiteral("mWeryfikacja"));
    mWeryfikacja->setReadOnly(true);
    l3->addWidget(mWeryfikacja);
    bWyslijZadanie = oknaPrzycisk(gb4Wyslanie, l3, "bWyslijZadanie", QStringLiteral("Wyślij żądanie do KSEF"));
    lay->addWidget(gb4Wyslanie);

    gb5Odebranie = new QGroupBox(QStringLiteral("Etap 4: Pobierz tokeny dostępowe"), this);
    auto* l4 = new QVBoxLayout(gb5Odebranie);
    bPobierzTokeny = oknaPrzycisk(gb5Odebranie, l4, "bPobierzTokeny", QStringLiteral("Pobierz tokeny dostępowe"));
    auto* f4 = new QFormLayout;
    eRefNumber = oknaPole(gb5Odebranie, f4, "eRefNumber", QStringLiteral("Identyfikator zalogowania"));
    eZalogowanyDo = oknaPole(gb5Odebranie, f4, "eZalogowanyDo", QStringLiteral("Zalogowany do:"));
    eDostepDo = oknaPole(gb5Odebranie, f4, "eDostepDo", QStringLiteral("Pierwszy dostęp do:"));
    l4->addLayout(f4);
    lay->addWidget(gb5Odebranie);

    bPrzerwij = oknaPrzycisk(this, lay, "bPrzerwij", QStringLiteral("Przerwij"));
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 100);
    lay->addWidget(progress);
    // Fetches the first challenge without a click, 250 ms after the dialog is shown. It fires once
    // for each start, and showEvent starts it.
    timerStart = new QTimer(this);
    timerStart->setObjectName(QStringLiteral("timerStart"));
    timerStart->setInterval(250);
    timerStart->setSingleShot(true);

    eNIP->setText(Profil.NIP());
    // The caller's answer about a fixed address is only the starting value; the steps of stage 1
    // read the box again when they run.
    cbTylkoTenIP->setChecked(StalyIP);
    mCertInfo->setPlainText(CertInfo);
    // the calls to KSeF carry the environment's own mark
    for (QPushButton* b : {bPobierzWyzwanie, bWygenerujZadanie, bWyslijZadanie, bPobierzTokeny})
        oknaGlif(b, TProfilKSEF::GlifApi(Srodowisko));
    oknaGlif(bPodpiszZadanie, b_Klucze);
    oknaGlif(bSprawdzPodpis, b_Help);

    // Timer and button share one method, so the automatic fetch and a manual one behave alike.
    connect(timerStart, &QTimer::timeout, this, [this] { btnGetChallengeClick(); });
    connect(bPobierzWyzwanie, &QPushButton::clicked, this, [this] { btnGetChallengeClick(); });
    connect(bWygenerujZadanie, &QPushButton::clicked, this, [this] { bWygenerujZadanieClick(); });
    connect(bPodpiszZadanie, &QPushButton::clicked, this, [this] { bPodpiszZadanieClick(); });
    connect(bPokazCoPodpisze, &QPushButton::clicked, this, [this] { bPokazCoPodpiszeClick(); });
    connect(bPokazPodpisane, &QPushButton::clicked, this, [this] { bPokazPodpisaneClick(); });
    connect(bSprawdzPodpis, &QPushButton::clicked, this, [this] { bSprawdzPodpisClick(); });
    connect(bWyslijZadanie, &QPushButton::clicked, this, [this] { bWyslijZadanieClick(); });
    connect(bPobierzTokeny, &QPushButton::clicked, this, [this] { bPobierzTokenyClick(); });
    connect(bPrzerwij, &QPushButton::clicked, this, [this] { bPrzerwijClick(); });
    // Must stay last: it uses the groups, the buttons, the progress bar and Logowanie.
    OdswiezEtapy();
}

// Destroying the unique_ptr needs the complete type of TLogowanieCertyfikatemKSEF, which this file
// has.
TeWoxKSEF_Demo::~TeWoxKSEF_Demo() = default;

// Starting the timer here and not in the constructor means that a dialog which is built but not
// shown contacts nobody by itself.
void TeWoxKSEF_Demo::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    timerStart->start();
    OdswiezEtapy();
}

// A step's errors were shown where they arose; the window stays as it was.
template <class F> void TeWoxKSEF_Demo::krok(F&& f)
{
    // EAbort means the message has already been shown, so it ends here silently; any other
    // Exception is shown now. The refresh below runs after success and after both kinds of error,
    // because a step may have changed part of Logowanie before it failed.
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgErrorJoin({e.Message()});
    }
    OdswiezEtapy();
}

// Also serves to fetch a new challenge by hand while stage 1 is still open.
void TeWoxKSEF_Demo::btnGetChallengeClick()
{
    // A click before the timer fires, say at 100 ms, cancels the shot due at 250 ms, so the
    // challenge is not fetched twice.
    timerStart->stop();
    krok([this] {
        // Set before the call, so that the fetch already works with the restriction chosen on
        // screen.
        Logowanie->TylkoTenIP = cbTylkoTenIP->isChecked();
        Logowanie->PobierzWyzwanie();
        // Reached only when the fetch did not throw; after an error the fields keep their earlier
        // text.
        eChallenge->setText(Logowanie->Wyzwanie.Challenge);
        eTimestamp->setText(oknaData(Logowanie->Wyzwanie.Timestamp));
        eAdresIP->setText(Logowanie->Wyzwanie.ClientIp);
    });
}

// The request made again from the challenge, with the restriction as the box says now.
void TeWoxKSEF_Demo::bWygenerujZadanieClick()
{
    krok([this] {
        // No signal is tied to the box, so ticking it does not alter a request already made; the
        // change takes effect through this click or a new fetch.
        Logowanie->TylkoTenIP = cbTylkoTenIP->isChecked();
        Logowanie->WygenerujZadanie();
    });
}

// A false result from Podpisz changes no text and leaves the preview button in place. After a
// signature the preview of the unsigned request is hidden, and bPokazPodpisane in the next stage
// shows the signed text instead.
void TeWoxKSEF_Demo::bPodpiszZadanieClick()
{
    krok([this] {
        if (Logowanie->Podpisz()) {
            mWeryfikacja->setPlainText(Logowanie->OpisWeryfikacji());
            bPokazCoPodpisze->hide();
        }
    });
}

void TeWoxKSEF_Demo::bPokazCoPodpiszeClick()
{
    krok([this] {
        // The abort raised for an empty request ends in krok, after its message.
        if (Logowanie->Zadanie.isEmpty())
            MsgErrorAbort(QStringLiteral("Nie ma jeszcze przygotowanego żądania!"));
        // The viewer is an optional hook; when nobody has installed it, the click does nothing.
        if (PlikiKSEFHooks.PokazTekstXML)
            PlikiKSEFHooks.PokazTekstXML(Logowanie->Zadanie);
    });
}

// Works like the preview of the unsigned request, but on the signed text, which is empty until the
// signature is made.
void TeWoxKSEF_Demo::bPokazPodpisaneClick()
{
    krok([this] {
        if (Logowanie->TekstPodpisany.isEmpty())
            MsgErrorAbort(QStringLiteral("Nie ma jeszcze podpisanego żądania!"));
        if (PlikiKSEFHooks.PokazTekstXML)
            PlikiKSEFHooks.PokazTekstXML(Logowanie->TekstPodpisany);
    });
}

// Repeats the check on demand. The verdict decides more than this text: krok's refresh afterwards
// sets the button's glyph and allows or blocks the sending.
void TeWoxKSEF_Demo::bSprawdzPodpisClick()
{
    krok([this] {
        Logowanie->SprawdzPodpis();
        mWeryfikacja->setPlainText(Logowanie->OpisWeryfikacji());
    });
}

// Sending may already bring the tokens. If they are saved, the dialog closes as accepted; if not,
// it stays open, and once Wyslane is set the user can ask for them in stage 4.
void TeWoxKSEF_Demo::bWyslijZadanieClick()
{
    krok([this] {
        Logowanie->Wyslij();
        eRefNumber->setText(Logowanie->NumerZalogowania);
        eZalogowanyDo->setText(oknaData(Logowanie->OdswiezDo));
        eDostepDo->setText(oknaData(Logowanie->DostepDo));
    });
    // Tested outside the step, since krok swallows errors: the saved flag, not the lack of an
    // exception, decides whether the dialog may close.
    if (Logowanie->Zapisane)
        accept();
}

// The second way to finish, for a request that was sent but whose tokens were not saved yet. The
// login number is already on screen from the sending, so only the dates are refreshed.
void TeWoxKSEF_Demo::bPobierzTokenyClick()
{
    krok([this] {
        Logowanie->PobierzTokeny();
        eZalogowanyDo->setText(oknaData(Logowanie->OdswiezDo));
        eDostepDo->setText(oknaData(Logowanie->DostepDo));
    });
    if (Logowanie->Zapisane)
        accept();
}

// Closes with the rejected result, which Zaloguj reports as not logged in.
void TeWoxKSEF_Demo::bPrzerwijClick() { reject(); }

// Redraws everything from Logowanie and remembers nothing, so it can be called at any moment and
// any number of times.
void TeWoxKSEF_Demo::OdswiezEtapy()
{
    QGroupBox* grupy[] = {gb1wyzwanie, gb3Podpis, gb4Wyslanie, gb5Odebranie};
    for (int i = 0; i < 4; ++i) {
        // Stages count from 1 and the array from 0: i = 1 asks for stage 2 and applies it to
        // gb3Podpis. The order of the array is therefore the order of the stages.
        const auto e = Logowanie->Etap(i + 1);
        grupy[i]->setVisible(e.Widoczny);
        // A finished stage stays on view but is disabled, so its buttons cannot run the step
        // again: active and finished together give a disabled box.
        grupy[i]->setEnabled(e.Aktywny && !e.Gotowy);
        // a finished stage carries the tick, the others the environment's mark
        const TWoxGlyph g = e.Gotowy ? b_OK : TProfilKSEF::GlifSrodowiska(Logowanie->Srodowisko);
        PokazGlifGrupyKSEF(grupy[i], g);
    }
    // each step that succeeded shows the tick; the signature check shows its verdict
    const TWoxGlyph api = TProfilKSEF::GlifApi(Logowanie->Srodowisko);
    oknaGlif(bPobierzWyzwanie, Logowanie->Wyzwanie.Sukces ? b_OK : api);
    oknaGlif(bWygenerujZadanie, Logowanie->Przygotowane() ? b_OK : api);
    oknaGlif(bPodpiszZadanie, Logowanie->Podpisane() ? b_OK : b_Klucze);
    // Three cases in order: no signature yet gives the help glyph, a signature that passed the
    // check gives the tick, and one that has not passed gives the stop glyph.
    oknaGlif(bSprawdzPodpis, !Logowanie->Podpisane() ? b_Help : Logowanie->Zweryfikowane() ? b_OK : b_Stop);
    oknaGlif(bWyslijZadanie, Logowanie->Wyslane ? b_OK : api);
    oknaGlif(bPobierzTokeny, Logowanie->Zapisane ? b_OK : api);
    // The send needs a signature that our own check accepted.
    bWyslijZadanie->setEnabled(Logowanie->Podpisane() && Logowanie->Zweryfikowane());
    // Tokens can be asked for only once the request has gone out.
    bPobierzTokeny->setEnabled(Logowanie->Wyslane);
    // The bar runs from 0 to 100, and QProgressBar ignores a value outside its range.
    progress->setValue(Logowanie->Postep());
}

void TeWoxKSEF_Demo::Zaloguj(TProfilKSEF& Profil, int Srodowisko, TwoxKsefZalogujCertemRes& Wynik, const QString& CertInfo,
                             bool StalyIP, const QString& Haslo)
{
    // Logowanie dies with this local dialog, so what the caller needs is copied into Wynik before
    // returning.
    TeWoxKSEF_Demo f(Profil, Srodowisko, CertInfo, StalyIP, Haslo);
    int wynik;
    if (ModalnyTest) {
        ModalnyTest(&f);
        wynik = f.result();
    } else {
        wynik = f.exec();
    }
    // Both conditions are needed: an accepted dialog without saved tokens is no login, and neither
    // is one closed with Przerwij.
    Wynik.Zalogowany = wynik == QDialog::Accepted && f.Logowanie->Zapisane;
    // These three are copied even when the login did not finish, so callers must look at
    // Zalogowany before relying on them.
    Wynik.ZalogowanyDo = f.Logowanie->OdswiezDo;
    Wynik.DostepDo = f.Logowanie->DostepDo;
    Wynik.NumerZalogowania = f.Logowanie->NumerZalogowania;
}

// ---- the login dialog ----

TeWoxKSEF_Zaloguj::TeWoxKSEF_Zaloguj(TProfilKSEF& Profil, int Srodowisko, QWidget* owner)
    : TwoxForm(owner), Profil(Profil), Srodowisko(Srodowisko)
{
    // Profil is kept by reference and has to outlive the dialog.
    setWindowTitle(QStringLiteral("Logowanie do KSEF"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    eSrodowisko = oknaPole(this, form, "eSrodowisko", QStringLiteral("Środowisko KSEF:"));
    eNIP = oknaPole(this, form, "eNIP", QStringLiteral("Kontekst NIP:"));
    ePlikCert = oknaPole(this, form, "ePlikCert", QStringLiteral("Plik certyfikatu:"));
    lPlikCert = new QLabel(QStringLiteral("Potrzebny jest klucz prywatny."), this);
    form->addRow(QString(), lPlikCert);
    eHaslo = new QLineEdit(this);
    eHaslo->setObjectName(QStringLiteral("eHaslo"));
    eHaslo->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Hasło klucza prywatnego:"), eHaslo);
    lay->addLayout(form);
    cbStalyIP = new QCheckBox(QStringLiteral("mam stały adres IP"), this);
    cbStalyIP->setObjectName(QStringLiteral("cbStalyIP"));
    lay->addWidget(cbStalyIP);
    lbJedenIpInfo = new QLabel(QStringLiteral("Autoryzacja na jeden adres IP zwiększa bezpieczeństwo logowania do KSEF. \n"
                                              "Zapytaj swojego dostawcę internetu o stały, osobisty adres IP. \n"
                                              "Jeśli masz zmienne IP, możesz zostać nagle wylogowany przez KSEF."),
                               this);
    lbJedenIpInfo->setObjectName(QStringLiteral("lbJedenIpInfo"));
    lbJedenIpInfo->setVisible(false);
    lay->addWidget(lbJedenIpInfo);
    mCertInfo = new QPlainTextEdit(this);
    mCertInfo->setObjectName(QStringLiteral("mCertInfo"));
    mCertInfo->setReadOnly(true);
    lay->addWidget(mCertInfo);
    bUzyjCertyfikatu = oknaPrzycisk(this, lay, "bUzyjCertyfikatu", QStringLiteral("Użyj tego certyfikatu"));
    bZalogujSieCertyfikatem = oknaPrzycisk(this, lay, "bZalogujSieCertyfikatem", QStringLiteral("Zaloguj certyfikatem"));
    // Enter in the password field presses this button, but only once the certificate check has
    // enabled it.
    bZalogujSieCertyfikatem->setDefault(true);
    bPomoc = oknaPrzycisk(this, lay, "bPomoc", QStringLiteral("Jak się zalogować?"));
    oknaGlif(bPomoc, b_Help);
    connect(bPomoc, &QPushButton::clicked, this, [] { TePomoc_Aktywna::PokazPDF(QStringLiteral("ksef/modul-logowanie-ksef.pdf")); });

    eSrodowisko->setText(TProfilKSEF::OpisSrodowiska(Srodowisko));
    eNIP->setText(Profil.NIP());
    ePlikCert->setText(Profil.PlikCertyfikatu(Srodowisko, false));
    lPlikCert->setText(Profil.JestPlikKlucza(Srodowisko, false) ? QStringLiteral("Masz klucz prywatny do tego certyfikatu.")
                                                                : QStringLiteral("- brakuje klucza prywatnego!"));
    // Without a file name or a key there is nothing to check, so the whole path to the login stays
    // closed.
    bUzyjCertyfikatu->setEnabled(!ePlikCert->text().isEmpty() && Profil.JestPlikKlucza(Srodowisko, false));
    bZalogujSieCertyfikatem->setEnabled(false);
    oknaGlif(bZalogujSieCertyfikatem, TProfilKSEF::GlifApi(Srodowisko));

    connect(cbStalyIP, &QCheckBox::toggled, lbJedenIpInfo, &QLabel::setVisible);
    // The click methods abort with an exception after showing their message. It has to stop here,
    // because it must not escape from a slot into Qt's event loop.
    connect(bUzyjCertyfikatu, &QPushButton::clicked, this, [this] {
        try {
            bUzyjCertyfikatuClick();
        } catch (const EAbort&) {
        }
    });
    connect(bZalogujSieCertyfikatem, &QPushButton::clicked, this, [this] {
        try {
            bZalogujSieCertyfikatemClick();
        } catch (const EAbort&) {
        }
    });
}

// Fills Sprawdzenie, on which the login click depends. A check that fails after a good one
// disables the login button again.
void TeWoxKSEF_Zaloguj::bUzyjCertyfikatuClick()
{
    if (eHaslo->text().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Podanie hasła jest konieczne do użycia certyfikatu!")});
    Profil.SprawdzCertyfikatLogowania(Srodowisko, eHaslo->text(), Sprawdzenie);
    // This text is passed on as it stands to the signing dialog, which shows it beside the signing
    // button.
    mCertInfo->setPlainText(JoinScalarValues({Sprawdzenie.Identyfikator, oknaCrlf, Sprawdzenie.Opis, oknaCrlf, Sprawdzenie.Blad}));
    UstawKolorVelto(mCertInfo, Sprawdzenie.OK ? cZielony_jasniejszy_Velto : cZolty_Velto);
    bZalogujSieCertyfikatem->setEnabled(Sprawdzenie.OK);
    if (Sprawdzenie.OK)
        oknaGlif(bUzyjCertyfikatu, b_OK);
}

// Tests the password and the verdict itself, so a direct call is held to the same conditions as a
// click on the enabled button.
void TeWoxKSEF_Zaloguj::bZalogujSieCertyfikatemClick()
{
    if (eHaslo->text().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Uzupełnij wymagane pola!"), oknaCrlf, QStringLiteral("Hasło klucza prywatnego")});
    if (!Sprawdzenie.OK)
        MsgErrorAbortJoin({QStringLiteral("Trzeba użyć prawidłowego certyfikatu, aby móc się zalogować!")});
    TeWoxKSEF_Demo::Zaloguj(Profil, Srodowisko, Wynik, mCertInfo->toPlainText(), cbStalyIP->isChecked(), eHaslo->text());
    // The dialog closes either way: after an unfinished login the user has to open it again, and
    // Wynik tells the caller which case it was.
    if (Wynik.Zalogowany)
        accept();
    else
        reject();
}

// Profil may be null here, which ends in the same message as a missing certificate or key.
void TeWoxKSEF_Zaloguj::Zaloguj(TProfilKSEF* Profil, int Srodowisko, TwoxKsefZalogujCertemRes& Wynik)
{
    // Cleared before the checks, so that an abort leaves the caller with an empty result and not
    // with one from an earlier login.
    Wynik = TwoxKsefZalogujCertemRes();
    const QString cert = Profil ? Profil->PlikCertyfikatu(Srodowisko, false) : QString();
    if (!Profil || cert.isEmpty() || !QFileInfo(cert).isFile() || !Profil->JestPlikKlucza(Srodowisko, false))
        MsgErrorAbortJoin({QStringLiteral("Brak danych certyfikatu. Skonfiguruj najpierw do końca swój profil KSEF w module PROFILE KSEF.")});
    TeWoxKSEF_Zaloguj f(*Profil, Srodowisko);
    if (ModalnyTest) {
        ModalnyTest(&f);
    } else {
        // Blocks the calling thread for half a second before the dialog appears.
        QThread::msleep(500);
        f.exec();
    }
    // The return value of exec is not used. If the user closes the dialog without trying to log
    // in, this copies the untouched, default result.
    Wynik = f.Wynik;
}

// Has to run before anything logs in through ZalogujKSEFProc. The handler captures nothing, so
// calling this again merely sets an equal one. It receives the profile by reference, so the null
// case in Zaloguj concerns direct callers only.
void ZarejestrujOknaLogowaniaKSEF()
{
    ZalogujKSEFProc = [](TProfilKSEF& Profil, int Srodowisko, TwoxKsefZalogujCertemRes& Wynik) {
        TeWoxKSEF_Zaloguj::Zaloguj(&Profil, Srodowisko, Wynik);
    };
}
