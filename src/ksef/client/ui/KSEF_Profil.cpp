/*
 * Builds three windows over one KSeF profile: the production certificates dialog, the dialog of
 * one environment and the module window that opens the latter. Their buttons call the profile
 * directly, and Odswiez then reads certificate states, or token dates, back into the widgets.
 * Login steps and the API windows run through profilKrok, which skips the refresh when a step is
 * aborted. Both dialogs hold the profile by reference, so it must outlive them; the module window
 * holds a pointer that is looked up on showing and may stay null.
 */
#include "ksef/client/ui/KSEF_Profil.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ui/TeApiKSEF.h"
#include "ksef/client/ui/TeWoxKSEF.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "ksef/client/woxSgcHelpers.h"
#include "registers/algo.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "ui/woxEdit.h"
#include "ui/woxLabel.h"
#include "ui/woxMemo.h"

#include <QFormLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// When a hook is set, Pokaz shows its dialog without a modal loop and hands it over. The dialog is
// a local of Pokaz, so the hook must be done with the pointer when it returns; the result it
// leaves, such as Accepted after accept(), becomes the answer.
std::function<void(TeProfilKSEF*)> TeProfilKSEF::ModalnyTest;
std::function<void(TeProfilKSEF_DEMO*)> TeProfilKSEF_DEMO::ModalnyTest;

namespace {

// Adds one labelled, read-only row. The fields cannot be typed into because the profile is changed
// through the buttons alone.
template <class Pole>
Pole* profilPole(QWidget* owner, QFormLayout* form, const char* nazwa, const QString& etykieta)
{
    auto* e = new Pole(owner);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetReadOnly(true);
    form->addRow(etykieta, e);
    return e;
}

// A token's end of validity, as the date-time edit shows one.
TwoxDateEdit* profilData(QWidget* owner, QFormLayout* form, const char* nazwa, const QString& etykieta)
{
    auto* e = profilPole<TwoxDateEdit>(owner, form, nazwa, etykieta);
    e->SetDateType(dateDateTime);
    return e;
}

TwoxMemo* profilMemo(QWidget* owner, QLayout* lay, const char* nazwa)
{
    auto* m = new TwoxMemo(owner);
    m->setObjectName(QString::fromLatin1(nazwa));
    m->setReadOnly(true);
    m->SetLabeled(true);
    // the caption inside the memo's frame: above it, it would lie over the certificate's note
    m->SetLabelInner(true);
    m->SetLabelCaption(QStringLiteral("Pokaż zawartość"));
    m->SetLabelGlyph(b_Wallet);
    m->setMinimumHeight(110);
    lay->addWidget(m);
    return m;
}

// A step of a button that leaves the window as it was when it is cancelled.
void profilKrok(const std::function<void()>& akcja, const std::function<void()>& odswiez)
{
    // Only EAbort ends here quietly. Another kind of error leaves through this function to whoever
    // fired the click, and the refresh is skipped then too, so odswiez runs only after akcja has
    // returned normally.
    try {
        akcja();
    } catch (const EAbort&) {
        return;
    }
    odswiez();
}

// The login part of a window: description, the two dates coloured by validity and the refresh
// button enabled only while the login counts as valid.
void profilPokazLogowanie(const TProfilKSEF& Profil, int Srodowisko, QLabel* opis, TwoxDateEdit* zalogowanie, TwoxDateEdit* dostep,
                          TWoxLabel* odswiez)
{
    TStatusPolaczeniaProfiluKSEF s;
    // The two dates are judged apart. With Zalogowany true and accOK false the first field is
    // green, the second white and the refresh button on: the state in which the login can still be
    // used to renew the access.
    Profil.GetTokeny(Srodowisko, s);
    opis->setText(TProfilKSEF::OpisStatusu(s));
    zalogowanie->SetDate(s.refDo);
    UstawKolorVelto(zalogowanie, s.Zalogowany ? cZielony_jasniejszy_Velto : cBialy_Velto);
    dostep->SetDate(s.accDo);
    UstawKolorVelto(dostep, s.accOK ? cZielony_jasniejszy_Velto : cBialy_Velto);
    odswiez->setEnabled(s.Zalogowany);
}

// The data folders exist only beside the sender program; without it the user is told why
// nothing opens.
void profilOtworzFolder(TProfilKSEF& p, int srodowisko, int ktory)
{
    // The path is fetched only to learn whether there is a folder to open; the opening is left to
    // the profile. For ktory 0 is the environment's folder, 1 OUTBOX and any other number SENT, in
    // both chains of conditions.
    const QString f = ktory == 0 ? p.FolderSrodowiska(srodowisko) : ktory == 1 ? p.FolderOUTBOX(srodowisko) : p.FolderSENT(srodowisko);
    if (f.isEmpty())
        MsgInfoJoin({QStringLiteral("Foldery danych KSEF powstają razem z programem woxKSEF."), QStringLiteral("\r\n"),
                     QStringLiteral("Nie znalazłem programu:"), TProfilKSEF::PlikProgramuWoxKSEF()});
    else if (ktory == 0)
        p.OtworzFolderSrodowiska(srodowisko);
    else if (ktory == 1)
        p.OtworzFolderOUTBOX(srodowisko);
    else
        p.OtworzFolderSENT(srodowisko);
}

} // namespace

// ---- the certificate edit ----

TEdycjaCertyfikatuKSEF::TEdycjaCertyfikatuKSEF(const QString& Etykieta, QWidget* parent) : QWidget(parent)
{
    // The edit knows neither profile nor environment. PokazStanCertyfikatu fills it and
    // profilEdycja supplies the click, so one class serves both kinds of certificate.
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lbTytul = new TWoxLabel(this);
    lbTytul->setObjectName(QStringLiteral("lbTytul"));
    lbTytul->SetCaption(Etykieta);
    lbTytul->SetAlignment(taLeftJustify);
    lay->addWidget(lbTytul);
    auto* wiersz = new QHBoxLayout;
    ePlik = new T_woxEdit(this);
    ePlik->setObjectName(QStringLiteral("ePlik"));
    ePlik->setReadOnly(true);
    ePlik->SetRequired(true);   // the environment cannot log in without the file
    wiersz->addWidget(ePlik, 1);
    bPrzycisk = PrzyciskKSEF(this, wiersz, "bPrzycisk", QString(), b_Dodaj, nullptr);
    lay->addLayout(wiersz);
    lbDolny = new TWoxLabel(this);
    lbDolny->setObjectName(QStringLiteral("lbDolny"));
    lbDolny->SetCaption(QStringLiteral("Konieczny jest plik klucza prywatnego."));
    lbDolny->SetAlignment(taLeftJustify);
    lay->addWidget(lbDolny);
}

void PokazStanCertyfikatu(TEdycjaCertyfikatuKSEF* Edycja, const TProfilKSEF& Profil, int Srodowisko, bool Offline)
{
    struct Wyglad {
        TWoxGlyph glif, glifDolny;
        const char* podpis;
        TwoxColor kolor;
    };
    // The rows stand in the order of the state numbers 1 to 4, so a row cannot be moved without
    // changing what StanCertyfikatu returns. Only the first has the adding glyph; the others offer
    // removal, which matches the test for 1 in ObsluzPrzyciskCertyfikatu.
    static const Wyglad wyglady[] = {
        {b_Dodaj, b_None, "Powiąż z plikiem certyfikatu.", cBialy_Velto},
        {b_Usun, b_Uwaga, "Plik certyfikatu nie jest dostępny.", cZolty_Velto},
        {b_Usun, b_Uwaga, "Brakuje pliku klucza prywatnego.", cZolty_Velto},
        {b_Usun, b_Klucze, "Plik klucza prywatnego jest dostępny.", cZielony_jasniejszy_Velto},
    };
    // The clamp keeps the index inside the table: state 3 takes wyglady[2], the missing key on
    // yellow, while a 0 would be shown as 1 and a 5 as 4.
    const int stan = std::clamp(Profil.StanCertyfikatu(Srodowisko, Offline), 1, 4);
    const Wyglad& w = wyglady[stan - 1];
    Edycja->ePlik->setText(Profil.PlikCertyfikatu(Srodowisko, Offline));
    Edycja->bPrzycisk->SetGlyph(w.glif);
    Edycja->lbDolny->SetGlyph(w.glifDolny);
    // The captions are plain char literals with Polish letters, so they are decoded as UTF-8;
    // fromLatin1, enough for the object names, would garble them.
    Edycja->lbDolny->SetCaption(QString::fromUtf8(w.podpis));
    Edycja->lbDolny->SetFontColorOverride(0x777777);
    UstawKolorVelto(Edycja->ePlik, w.kolor);
}

void ObsluzPrzyciskCertyfikatu(TEdycjaCertyfikatuKSEF* Edycja, TProfilKSEF& Profil, int Srodowisko, bool Offline)
{
    // The edit is redrawn on both ways out, because a step that throws may already have changed
    // the profile. The exception is then passed on unchanged, EAbort included, so the caller still
    // learns that the step did not finish.
    try {
        if (Profil.StanCertyfikatu(Srodowisko, Offline) == 1)
            Profil.PowiazCertyfikat(Srodowisko, Offline);
        else
            Profil.UsunPowiazanieCertyfikatu(Srodowisko, Offline);
    } catch (...) {
        PokazStanCertyfikatu(Edycja, Profil, Srodowisko, Offline);
        throw;
    }
    PokazStanCertyfikatu(Edycja, Profil, Srodowisko, Offline);
}

void PokazCertyfikatWMemo(TwoxMemo* Memo, const TProfilKSEF& Profil, int Srodowisko, bool Offline)
{
    // The path is read at the moment of the click, so the memo describes the file associated now
    // and not the one from when the window opened. The check gets 2 for the offline signing
    // certificate and 1 for the login certificate.
    PokazWynikSprawdzenia(TsgcX509CertificateHelper::SprawdzPlikCertyfikatu(Profil.PlikCertyfikatu(Srodowisko, Offline), Offline ? 2 : 1),
                          Memo);
}

namespace {

// Joins an edit to one certificate of one environment. The handler keeps the profile by reference,
// while environment and kind are copied into it. The look is not set here; that is left to the
// window's Odswiez.
TEdycjaCertyfikatuKSEF* profilEdycja(QWidget* owner, QLayout* lay, const char* nazwa, const QString& etykieta, TProfilKSEF& p,
                                     int srodowisko, bool offline)
{
    auto* e = new TEdycjaCertyfikatuKSEF(etykieta, owner);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->bPrzycisk->OnClick = [e, &p, srodowisko, offline](T_woxLabel*) { ObsluzPrzyciskCertyfikatu(e, p, srodowisko, offline); };
    lay->addWidget(e);
    return e;
}

void profilPodlaczMemo(TwoxMemo* m, TProfilKSEF& p, int srodowisko, bool offline)
{
    // The cast holds because the handler is set on a TwoxMemo and expects to be given that same
    // memo.
    m->OnLabelClick = [&p, srodowisko, offline](T_woxMemo* memo) {
        PokazCertyfikatWMemo(static_cast<TwoxMemo*>(memo), p, srodowisko, offline);
    };
}

} // namespace

// ---- the production certificates dialog ----

TeProfilKSEF::TeProfilKSEF(TProfilKSEF& Profil_, QWidget* owner) : TwoxForm(owner), Profil(Profil_)
{
    setObjectName(QStringLiteral("TeProfilKSEF"));
    setWindowTitle(QStringLiteral("Produkcyjny profil KSEF"));
    auto* lay = new QVBoxLayout(this);
    ePROD_plikCert = profilEdycja(this, lay, "ePROD_plikCert", QStringLiteral("Certyfikat logowania:"), Profil, srPROD, false);
    mCertPROD = profilMemo(this, lay, "mCertPROD");
    ePROD_plikCertOffline = profilEdycja(this, lay, "ePROD_plikCertOffline", QStringLiteral("Certyfikat podpisywania faktur offline:"),
                                         Profil, srPROD, true);
    for (auto* e : {ePROD_plikCert, ePROD_plikCertOffline})
        e->lbTytul->SetGlyph(b_PROD);
    mCertPRODoffline = profilMemo(this, lay, "mCertPRODoffline");
    profilPodlaczMemo(mCertPROD, Profil, srPROD, false);
    profilPodlaczMemo(mCertPRODoffline, Profil, srPROD, true);
    for (auto* e : {ePROD_plikCert, ePROD_plikCertOffline}) {
        // The handler from profilEdycja is copied before it is replaced; calling OnClick from
        // inside the new lambda would make it call itself without end. The wrapper redraws both
        // edits. If the inner handler throws, that is skipped, but the clicked edit has already
        // been redrawn.
        auto obsluga = e->bPrzycisk->OnClick;
        e->bPrzycisk->OnClick = [this, obsluga](T_woxLabel* l) {
            obsluga(l);
            Odswiez();
        };
    }
    // The certificate buttons write straight into the profile, so nothing is left to save here:
    // the button only closes the window with the result that Pokaz turns into true. Closing it
    // another way does not undo an association.
    bGotowe = PrzyciskKSEF(this, lay, "bGotowe", QStringLiteral("Gotowe"), b_OK, [this] { accept(); });
    resize(620, 520);
    Odswiez();
}

void TeProfilKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    setWindowTitle(JoinScalarValues({QStringLiteral("Profil KSEF PROD"), QStringLiteral(" · "), Profil.NIP()}));
    Odswiez();
}

void TeProfilKSEF::Odswiez()
{
    PokazStanCertyfikatu(ePROD_plikCert, Profil, srPROD, false);
    PokazStanCertyfikatu(ePROD_plikCertOffline, Profil, srPROD, true);
}

bool TeProfilKSEF::Pokaz(TProfilKSEF& Profil)
{
    TeProfilKSEF f(Profil);
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        return f.result() == QDialog::Accepted;
    }
    return f.exec() == QDialog::Accepted;
}

// ---- one environment ----

TeProfilKSEF_DEMO::TeProfilKSEF_DEMO(int Srodowisko_, TProfilKSEF& Profil_, QWidget* owner)
    : TwoxForm(owner), Srodowisko(Srodowisko_), Profil(Profil_)
{
    // A window stays with one environment and one profile for its whole life. Dates, colours and
    // certificate states are not set by the constructor; showEvent fills them.
    setObjectName(QStringLiteral("TeProfilKSEF_DEMO"));
    setWindowTitle(QStringLiteral("Profil KSEF"));
    auto* lay = new QVBoxLayout(this);
    auto* gora = new QFormLayout;
    eSrodowisko = profilPole<TwoxEdit>(this, gora, "eSrodowisko", QStringLiteral("Środowisko:"));
    eNIP = profilPole<TwoxEdit>(this, gora, "eNIP", QStringLiteral("Kontekst NIP:"));
    eNIP->SetAlgo(algoNIP);
    lay->addLayout(gora);
    auto* srodek = new QHBoxLayout;

    gbLogowanie = new QGroupBox(QStringLiteral("Logowanie do KSEF"), this);
    gbLogowanie->setObjectName(QStringLiteral("gbLogowanie"));
    auto* ll = new QVBoxLayout(gbLogowanie);
    auto* fl = new QFormLayout;
    eZalogowanie = profilData(gbLogowanie, fl, "eZalogowanie", QStringLiteral("Zalogowany do:"));
    eDostep = profilData(gbLogowanie, fl, "eDostep", QStringLiteral("dostęp do:"));
    ll->addLayout(fl);
    // Copied into each handler that refreshes, because this local is gone by the time a button is
    // clicked.
    const auto odswiez = [this] { Odswiez(); };
    bOdswiez = PrzyciskKSEF(gbLogowanie, ll, "bOdswiez", QStringLiteral("Odśwież dostęp"), b_None,
                            [this, odswiez] { profilKrok([this] { Profil.OdswiezDostep(Srodowisko); }, odswiez); });
    bZaloguj = PrzyciskKSEF(gbLogowanie, ll, "bZaloguj", QStringLiteral("Zaloguj się certyfikatem"), b_Klucze, [this, odswiez] {
        profilKrok(
            [this] {
                TwoxKsefZalogujCertemRes w;
                Profil.Zaloguj(Srodowisko, w);
            },
            odswiez);
    });
    bWyloguj = PrzyciskKSEF(gbLogowanie, ll, "bWyloguj", QStringLiteral("Wyloguj"), b_Zamknij,
                            [this, odswiez] { profilKrok([this] { Profil.Wyloguj(Srodowisko); }, odswiez); });
    bLimityApi = PrzyciskKSEF(gbLogowanie, ll, "bLimityApi", QStringLiteral("Odczytaj limity"), b_None, [this] { bLimityApiClick(); });
    bApi = PrzyciskKSEF(gbLogowanie, ll, "bApi", QStringLiteral("Operacje w API KSEF »"), b_None,
                        [this, odswiez] { profilKrok([this] { TeApiKSEF::Pokaz(Srodowisko, &Profil); }, odswiez); });
    lbOpisLogowania = new QLabel(gbLogowanie);
    lbOpisLogowania->setObjectName(QStringLiteral("lbOpisLogowania"));
    lbOpisLogowania->setWordWrap(true);
    ll->addWidget(lbOpisLogowania);
    ll->addStretch(1);
    srodek->addWidget(gbLogowanie, 1);

    gbFoldery = new QGroupBox(QStringLiteral("Foldery danych"), this);
    gbFoldery->setObjectName(QStringLiteral("gbFoldery"));
    auto* lf = new QVBoxLayout(gbFoldery);
    lbFolder = PrzyciskKSEF(gbFoldery, lf, "lbFolder", QStringLiteral("Folder faktur otrzymanych z KSEF"), b_Folder,
                            [this] { profilOtworzFolder(Profil, Srodowisko, 0); });
    bFolderOutbox = PrzyciskKSEF(gbFoldery, lf, "bFolderOutbox", QStringLiteral("OUTBOX: folder faktur do wysłania do KSEF"), b_Folder,
                                 [this] { profilOtworzFolder(Profil, Srodowisko, 1); });
    bFolderSent = PrzyciskKSEF(gbFoldery, lf, "bFolderSent", QStringLiteral("SENT: folder faktur wysłanych do KSEF"), b_Folder,
                               [this] { profilOtworzFolder(Profil, Srodowisko, 2); });
    bAplikacjaPodatnika = PrzyciskKSEF(gbFoldery, lf, "bAplikacjaPodatnika", QStringLiteral("Aplikacja Podatnika »"), b_WWW, [this] {
        PokazOknoModalne(Srodowisko == srDEMO ? QStringLiteral("TeAplikacjaPodatnikaDEMO") : QStringLiteral("TeAplikacjaPodatnika"));
    });
    lf->addStretch(1);
    srodek->addWidget(gbFoldery, 1);
    lay->addLayout(srodek);

    gbCertyfikaty = new QGroupBox(QStringLiteral("Certyfikaty dla środowiska"), this);
    gbCertyfikaty->setObjectName(QStringLiteral("gbCertyfikaty"));
    auto* lc = new QHBoxLayout(gbCertyfikaty);
    auto* lcl = new QVBoxLayout;
    auto* lco = new QVBoxLayout;
    // The last argument, false for login and true for offline signing, must agree between an edit
    // and the memo below it, or the memo would show the other column's certificate.
    ePlikCert = profilEdycja(gbCertyfikaty, lcl, "ePlikCert", QStringLiteral("Certyfikat logowania:"), Profil, Srodowisko, false);
    mCert = profilMemo(gbCertyfikaty, lcl, "mCert");
    ePlikCertOffline = profilEdycja(gbCertyfikaty, lco, "ePlikCertOffline", QStringLiteral("Certyfikat podpisywania faktur offline:"), Profil,
                                    Srodowisko, true);
    mCertOffline = profilMemo(gbCertyfikaty, lco, "mCertOffline");
    lc->addLayout(lcl, 1);
    lc->addLayout(lco, 1);
    profilPodlaczMemo(mCert, Profil, Srodowisko, false);
    profilPodlaczMemo(mCertOffline, Profil, Srodowisko, true);
    lay->addWidget(gbCertyfikaty, 1);

    eSrodowisko->setText(TProfilKSEF::OpisSrodowiska(Srodowisko));
    eNIP->setText(Profil.NIP());
    resize(900, 640);
}

void TeProfilKSEF_DEMO::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    const TwoxColor kolor = TProfilKSEF::KolorSrodowiska(Srodowisko);
    OznaczGrupeKSEF(gbLogowanie, TProfilKSEF::GlifSrodowiska(Srodowisko), kolor);
    OznaczGrupeKSEF(gbCertyfikaty, TProfilKSEF::GlifSrodowiska(Srodowisko), kolor);
    OznaczGrupeKSEF(gbFoldery, TProfilKSEF::GlifFolderow(Srodowisko), kolor);
    // Besides marking the environment, this replaces an outcome glyph that bLimityApiClick left on
    // the limits button before the window was shown again.
    for (TWoxLabel* b : {bApi, bLimityApi, bOdswiez})
        b->SetGlyph(TProfilKSEF::GlifApi(Srodowisko));
    Odswiez();
}

void TeProfilKSEF_DEMO::Odswiez()
{
    PokazStanCertyfikatu(ePlikCert, Profil, Srodowisko, false);
    PokazStanCertyfikatu(ePlikCertOffline, Profil, Srodowisko, true);
    profilPokazLogowanie(Profil, Srodowisko, lbOpisLogowania, eZalogowanie, eDostep, bOdswiez);
}

void TeProfilKSEF_DEMO::bLimityApiClick()
{
    TKSEFApiPars pars;
    TNawigacjaKSEF::WyczyscParametry(pars);
    TGoToKsefResult r;
    try {
        TGotoKSEF::WykonajGET(Srodowisko, tkLimitsAPI_GET, r, 0, pars, &Profil);
    } catch (const EAbort&) {
        // An abort refreshes the window and is then passed on, whereas profilKrok swallows it. The
        // button keeps the glyph and caption of the previous call, as the lines that change them
        // are not reached.
        Odswiez();
        throw;
    }
    // The outcome on the button itself: the status of the call.
    bLimityApi->SetGlyph(r.Sukces ? b_OK : b_Stop);
    // Nawigacja may be null; the caption then falls back to the bare text, which also removes the
    // status line of an earlier call.
    bLimityApi->SetCaption(r.Nawigacja ? QStringLiteral("Odczytaj limity\n") + r.Nawigacja->StatusOpis() : QStringLiteral("Odczytaj limity"));
    Odswiez();
}

bool TeProfilKSEF_DEMO::Pokaz(int Srodowisko, TProfilKSEF* Profil)
{
    // The constructor needs a reference, so a null profile is stopped here as an abort rather than
    // dereferenced. A profilKrok around this call would treat it as cancelled and stay quiet.
    if (!Profil)
        throw EAbort();
    TeProfilKSEF_DEMO f(Srodowisko, *Profil);
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        return f.result() == QDialog::Accepted;
    }
    return f.exec() == QDialog::Accepted;
}

// ---- the module window ----

TeProfileKSEF::TeProfileKSEF(QWidget* owner) : TwoxForm(owner)
{
    // The window is built before a profile is known: Profil is still null here, so the constructor
    // may not use it directly.
    setObjectName(QStringLiteral("TeProfileKSEF"));
    setWindowTitle(QStringLiteral("Profile KSEF"));
    auto* lay = new QVBoxLayout(this);
    gbPROD = new QGroupBox(QStringLiteral("Środowisko PROD"), this);
    gbPROD->setObjectName(QStringLiteral("gbPROD"));
    auto* lp = new QVBoxLayout(gbPROD);
    auto* fp = new QFormLayout;
    eZalogowaniePROD = profilData(gbPROD, fp, "eZalogowaniePROD", QStringLiteral("Zalogowanie do:"));
    eDostepPROD = profilData(gbPROD, fp, "eDostepPROD", QStringLiteral("dostęp do:"));
    lp->addLayout(fp);
    lbOpisPROD = new QLabel(gbPROD);
    lbOpisPROD->setObjectName(QStringLiteral("lbOpisPROD"));
    lbOpisPROD->setStyleSheet(QStringLiteral("color: #CB3F1A;"));
    lp->addWidget(lbOpisPROD);
    const auto odswiez = [this] { Odswiez(); };
    // Every action needs the profile; without one the buttons stay off (see Odswiez).
    const auto naProfilu = [this, odswiez](std::function<void(TProfilKSEF&)> akcja) {
        return [this, odswiez, akcja] {
            if (Profil)
                profilKrok([this, akcja] { akcja(*Profil); }, odswiez);
        };
    };
    auto* przyciski = new QHBoxLayout;
    bOdswiezPROD = PrzyciskKSEF(gbPROD, przyciski, "bOdswiezPROD", QStringLiteral("Odśwież dostęp"), b_API_PROD,
                                naProfilu([](TProfilKSEF& p) { p.OdswiezDostep(srPROD); }));
    bZalogujPROD = PrzyciskKSEF(gbPROD, przyciski, "bZalogujPROD", QStringLiteral("Zaloguj się certyfikatem"), b_Klucze,
                                naProfilu([](TProfilKSEF& p) {
                                    TwoxKsefZalogujCertemRes w;
                                    p.Zaloguj(srPROD, w);
                                }));
    bWylogujPROD = PrzyciskKSEF(gbPROD, przyciski, "bWylogujPROD", QStringLiteral("Wyloguj"), b_Zamknij,
                                naProfilu([](TProfilKSEF& p) { p.Wyloguj(srPROD); }));
    lp->addLayout(przyciski);
    // shown as the dialog of the environment has it; reading the limits is done there
    bLimityApiDEMO = PrzyciskKSEF(gbPROD, przyciski, "bLimityApiDEMO", QStringLiteral("Odczytaj limity"), b_API_PROD, nullptr);
    bEdytuj = PrzyciskKSEF(gbPROD, lp, "bEdytuj", QStringLiteral("Konfiguracja środowiska PROD"), b_KSEF_PROD,
                           naProfilu([](TProfilKSEF& p) { TeProfilKSEF_DEMO::Pokaz(srPROD, &p); }));
    bApiPROD = PrzyciskKSEF(gbPROD, lp, "bApiPROD", QStringLiteral("Operacje w API PROD »\nsprawdź, czy wszystko działa"), b_API_PROD,
                            naProfilu([](TProfilKSEF& p) { TeApiKSEF::Pokaz(srPROD, &p); }));
    lay->addWidget(gbPROD);
    // These buttons belong to the window and not to the production group, but Odswiez still
    // reaches them, as findChildren searches all descendants.
    lbFolderPROD = PrzyciskKSEF(this, lay, "lbFolderPROD", QStringLiteral("Folder faktur otrzymanych z KSEF"), b_Folder,
                                naProfilu([](TProfilKSEF& p) { profilOtworzFolder(p, srPROD, 0); }));
    bFolderOutboxPROD = PrzyciskKSEF(this, lay, "bFolderOutboxPROD", QStringLiteral("OUTBOX: folder faktur do wysłania do KSEF"), b_Folder,
                                     naProfilu([](TProfilKSEF& p) { profilOtworzFolder(p, srPROD, 1); }));
    bFolderSentPROD = PrzyciskKSEF(this, lay, "bFolderSentPROD", QStringLiteral("SENT: folder faktur wysłanych do KSEF"), b_Folder,
                                   naProfilu([](TProfilKSEF& p) { profilOtworzFolder(p, srPROD, 2); }));
    bProfilDEMO = PrzyciskKSEF(this, lay, "bProfilDEMO", QStringLiteral("Konfiguracja środowiska DEMO"), b_KSEF_DEMO,
                               naProfilu([](TProfilKSEF& p) { TeProfilKSEF_DEMO::Pokaz(srDEMO, &p); }));
    bApiDEMO = PrzyciskKSEF(this, lay, "bApiDEMO", QStringLiteral("Operacje w API DEMO »\nsprawdź, czy wszystko działa"), b_API_DEMO,
                            naProfilu([](TProfilKSEF& p) { TeApiKSEF::Pokaz(srDEMO, &p); }));
    lay->addStretch(1);
    OznaczGrupeKSEF(gbPROD, b_KSEF_PROD, ColorToWoxColor(0x1A3FCB));
}

void TeProfileKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // A profile once found is kept for the life of the window; a null one is looked up again at
    // the next showing. The window only borrows the pointer and never deletes it.
    if (!Profil) {
        try {
            // An abort is no failure here and leads to a second lookup with false. Another
            // Exception leaves the window without a profile, which Odswiez then explains to the
            // user.
            Profil = TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), true);
        } catch (const EAbort&) {
            // A profile made just now: it was announced, take it.
            Profil = TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), false);
        } catch (const Exception&) {
            Profil = nullptr;
        }
    }
    Odswiez();
}

void TeProfileKSEF::Odswiez()
{
    // The order counts. First the label buttons are all switched by the presence of a profile,
    // then profilPokazLogowanie may switch bOdswiezPROD off again. Reversed, the loop would turn
    // the refresh button back on for a profile that is not logged in.
    for (QWidget* w : findChildren<TWoxLabel*>())
        w->setEnabled(Profil != nullptr);
    if (!Profil) {
        lbOpisPROD->setText(QStringLiteral("Firma nie ma profilu KSEF: profil powstaje dla firmy z prawidłowym numerem NIP."));
        return;
    }
    profilPokazLogowanie(*Profil, srPROD, lbOpisPROD, eZalogowaniePROD, eDostepPROD, bOdswiezPROD);
}

void ZarejestrujOknaProfiluKSEF()
{
    // No window is created here: the class is registered under its name, and the hook lets code
    // that knows only the profile open its editor.
    ZarejestrujOkno(QStringLiteral("TeProfileKSEF"), FormClassOf<TeProfileKSEF>());
    EdytujProfilKSEFProc = [](TProfilKSEF& Profil) { return TeProfilKSEF::Pokaz(Profil); };
}
