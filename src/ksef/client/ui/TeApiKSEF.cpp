/*
 * Holds the windows through which the user calls the KSeF API: list windows for answers, a control
 * window with one button per operation, and the start page. The control window sends its calls
 * through TGotoKSEF, marks the button with the outcome and rereads the status from the profile and
 * the log of calls. A call that returns rows goes on to TeApi_Lista::Pokaz, which picks the window
 * by the class of the list. ZarejestrujOknaApiKSEF sets the PokazWpis hook that opens a logged
 * entry in the fitting window or message, so it must run before entries can be shown.
 */
#include "ksef/client/ui/TeApiKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ui/KSEF_Profil.h"
#include "ksef/client/ui/TeKSEF_Autoryzacja.h"
#include "ksef/client/ui/TeApi_Faktury.h"
#include "ksef/client/ui/TeWoxKSEF.h"
#include "ksef/client/ui/ksefOkna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxPostep.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxLabel.h"
#include "ui/web/woxPodgladPdf.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// When set, it receives the list window in place of the modal loop, so a window can be driven
// without waiting for a user.
std::function<void(TeApi_Lista*)> TeApi_Lista::ModalnyTest;

namespace {

const QString apiOknaCrlf = QStringLiteral("\r\n");

// Writes a moment with seconds; 0 means it never came and gives an empty text.
QString apiOknaData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), d); }

// A moment as a cell of the lists below: a date cell, or an empty text when it never came.
QVariant apiOknaChwila(TDateTime d) { return d == 0 ? QVariant(QString()) : QVariant(DateTimeToQDateTime(d)); }

// The 64-bit type is the sign by which TeApi_Lista::Wypelnij recognises a count. A plain int in
// the QVariant would be written as text and would not behave as a number.
QVariant apiOknaIle(int n) { return QVariant(qlonglong(n)); }

QString apiOknaRazem(const QString& a, const QString& b) { return JoinScalarValues({a, b}); }

// Runs a list window and gives its dialog result, from the modal loop or from what ModalnyTest
// left in the window.
int apiOknaPokaz(TeApi_Lista& f)
{
    if (TeApi_Lista::ModalnyTest) {
        TeApi_Lista::ModalnyTest(&f);
        return f.result();
    }
    return f.exec();
}

} // namespace

// ---- the common list window ----

TeApi_Lista::TeApi_Lista(T_WynikiKSEF& Lista_, const QString& Tytul, const QStringList& Kolumny, QWidget* owner)
    : TwoxForm(owner), Lista(Lista_)
{
    setWindowTitle(Tytul);
    auto* lay = new QVBoxLayout(this);
    auto* gora = new QFormLayout;
    // Adds a labelled read-only field. The object name lets other code find it with findChild.
    auto pole = [this, gora](const char* nazwa, const QString& etykieta, const QString& tekst) {
        auto* e = new QLineEdit(tekst, this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setReadOnly(true);
        gora->addRow(etykieta, e);
        return e;
    };
    eSrodowisko = pole("eSrodowisko", QStringLiteral("Środowisko:"), Lista.IdSrodowiska);
    eKontekst = pole("eKontekst", QStringLiteral("Kontekst"), Lista.NIP);
    ePobrano = pole("ePobrano", QStringLiteral("Pobrano:"), apiOknaData(Lista.DataCzas));
    lay->addLayout(gora);
    // a refused answer, or pages KSeF has and the list has not, said above the rows
    lNiepelna = new QLabel(Lista.Blad.isEmpty() ? QStringLiteral("Lista niepełna: KSEF ma więcej, niż tu widać. ") + Lista.Niepelna
                                                : QStringLiteral("Odpowiedź odrzucona: ") + Lista.Blad,
                           this);
    lNiepelna->setObjectName(QStringLiteral("lNiepelna"));
    lNiepelna->setWordWrap(true);
    lNiepelna->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    // The label stays hidden for a complete, accepted list. When both texts are set, the refusal
    // is the one shown, since Blad was asked first when the label was made.
    lNiepelna->setVisible(!Lista.Niepelna.isEmpty() || !Lista.Blad.isEmpty());
    lay->addWidget(lNiepelna);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // One column more than Kolumny, because lp is put in front. The cells returned by a row
    // function therefore start at column 1.
    sg->SetColCount(int(Kolumny.size()) + 1);
    sg->SetColumnHeaders(QStringList{QStringLiteral("lp")} + Kolumny);
    sg->Loaded();
    lay->addWidget(sg);
    resize(900, 420);
}

TeApi_Lista::~TeApi_Lista() = default;

// Fills the grid from Lista.Pozycje. Wiersz returns the cells of one row in the order of the
// captions after lp, and the type held in each QVariant chooses between a date, a count and a
// text.
void TeApi_Lista::Wypelnij(const std::function<QVariantList(T_WynikKSEF&)>& Wiersz)
{
    auto lista = std::make_unique<TwoxTempList>();
    for (const auto& w : Lista.Pozycje)
        lista->DodajObiekt(w.get(), false);
    // Captures Wiersz by value, so the row procedure does not depend on the caller's temporary
    // function object still being there.
    const TwoxGridRowProc wiersz = [Wiersz](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* w = dynamic_cast<T_WynikKSEF*>(obj);
        if (!w)
            return;
        const QVariantList komorki = Wiersz(*w);
        for (int c = 0; c < komorki.size(); ++c) {
            const QVariant& k = komorki.at(c);
            if (k.typeId() == QMetaType::QDateTime) {
                const TDateTime d = QDateTimeToDateTime(k.toDateTime());
                g->PutDate(row, c + 1, d, pfDataCzas);
                // Comes after PutDate on purpose: the text set last carries the seconds, while the
                // cell was first filled as a date.
                row->SetText(c + 1, apiOknaData(d));
            } else if (k.typeId() == QMetaType::LongLong) {
                // Written as a whole-number amount rather than as text, so that 10 does not sort
                // before 9.
                g->PutCurrency(row, c + 1, Currency::fromInt(k.toLongLong()), pfInteger);
            } else {
                g->PutText(row, c + 1, k.toString());
            }
        }
    };
    sg->BeginUpdate(QStringLiteral("Refill"));
    WypelnijTabeleKlasy(&T_WynikKSEF::StaticClass(), sg, lista.get(), 0, false, wiersz, this);
    sg->EndUpdate(QStringLiteral("Refill"));
    // Keeps the row list alive for as long as the grid shows it. An earlier list is released here,
    // once the new rows are in place.
    wiersze_ = std::move(lista);
}

// Opens the window that suits the class of the list and returns true when it closes as accepted. A
// class without a branch here returns false and shows nothing, so a new kind of list needs its own
// branch.
bool TeApi_Lista::Pokaz(T_WynikiKSEF& Lista)
{
    // Logins have a window of their own, as they can also be broken there. Without a profile
    // passed in, that window falls back to the default user's.
    if (auto* z = dynamic_cast<TZalogowania*>(&Lista)) {
        TeApi_Logowania f(*z, nullptr);
        return apiOknaPokaz(f) == QDialog::Accepted;
    }
    std::unique_ptr<TeApi_Lista> f;
    if (dynamic_cast<TWynikiSesji*>(&Lista)) {
        f = std::make_unique<TeApi_Lista>(Lista, QStringLiteral("Paczka API KSEF: Sesje"),
                                          QStringList{QStringLiteral("numer referencyjny"), QStringLiteral("status"), QStringLiteral("otwarcie"),
                                                      QStringLiteral("aktywność"), QStringLiteral("zamknięcie"), QStringLiteral("faktur"),
                                                      QStringLiteral("przyjęto"), QStringLiteral("odrzucono")});
        // The static_cast rests on the class of the list, tested just above: a TWynikiSesji must
        // hold rows of TWynikSesji. The eight cells follow the eight captions; the branches below
        // keep the same two rules.
        f->Wypelnij([](T_WynikKSEF& w) {
            auto& s = static_cast<TWynikSesji&>(w);
            return QVariantList{s.referenceNumber, apiOknaRazem(QString::number(s.statusKod), s.statusOpis), apiOknaChwila(s.dateCreated),
                                apiOknaChwila(s.dateUpdated), apiOknaChwila(s.validUntil), apiOknaIle(s.totalInvoiceCount),
                                apiOknaIle(s.successfulInvoiceCount), apiOknaIle(s.failedInvoiceCount)};
        });
    } else if (dynamic_cast<TTokeny*>(&Lista)) {
        f = std::make_unique<TeApi_Lista>(Lista, QStringLiteral("Paczka API KSEF: Tokeny"),
                                          QStringList{QStringLiteral("numer"), QStringLiteral("nazwa własna"), QStringLiteral("autor"),
                                                      QStringLiteral("kontekst"), QStringLiteral("uprawnienia"), QStringLiteral("wytworzony"),
                                                      QStringLiteral("użyty"), QStringLiteral("status")});
        f->Wypelnij([](T_WynikKSEF& w) {
            auto& t = static_cast<TTokenInfo&>(w);
            return QVariantList{t.referenceNumber, t.description, apiOknaRazem(t.autorTyp, t.autorWartosc),
                                apiOknaRazem(t.kontekstTyp, t.kontekstWartosc), t.uprawnienia, apiOknaChwila(t.dateCreated),
                                apiOknaChwila(t.lastUseDate), t.OpisStatusu()};
        });
    } else if (dynamic_cast<TCertyfikaty*>(&Lista)) {
        f = std::make_unique<TeApi_Lista>(Lista, QStringLiteral("Paczka API KSEF: Certyfikaty"),
                                          QStringList{QStringLiteral("nazwa własna"), QStringLiteral("typ"), QStringLiteral("numer"),
                                                      QStringLiteral("podmiot"), QStringLiteral("nazwa podmiotu"), QStringLiteral("wytworzony"),
                                                      QStringLiteral("ważny od"), QStringLiteral("ważny do"), QStringLiteral("użyty"),
                                                      QStringLiteral("status")});
        f->Wypelnij([](T_WynikKSEF& w) {
            auto& c = static_cast<TCertInfo&>(w);
            return QVariantList{c.name, c.OpisTypu(), c.certificateSerialNumber, apiOknaRazem(c.podmiotTyp, c.podmiotWartosc),
                                c.commonName, apiOknaChwila(c.requestDate), apiOknaChwila(c.validFrom), apiOknaChwila(c.validTo),
                                apiOknaChwila(c.lastUseDate), c.OpisStatusu()};
        });
    } else {
        return false;
    }
    return apiOknaPokaz(*f) == QDialog::Accepted;
}

// ---- logins ----

TeApi_Logowania::TeApi_Logowania(TZalogowania& Lista_, TProfilKSEF* Profil_, QWidget* owner)
    : TeApi_Lista(Lista_, QStringLiteral("Paczka API KSEF: Logowania"),
                  QStringList{QStringLiteral("rozpoczęto"), QStringLiteral("metoda"), QStringLiteral("kod"), QStringLiteral("status"),
                              QStringLiteral("ostatni ruch"), QStringLiteral("ważne do")},
                  owner),
      Profil(Profil_)
{
    // a status code sorts as a number and adds up to nothing
    sg->SetColumnSummed(3, false);
    // The order of the cells must match the captions given to the base constructor. The login
    // marked isCurrent has that said in front of its status.
    Wypelnij([](T_WynikKSEF& w) {
        auto& z = static_cast<TZalogowanieInfo&>(w);
        return QVariantList{apiOknaChwila(z.startDate), z.metodaNazwa, apiOknaIle(z.statusKod),
                            JoinScalarValues({z.isCurrent ? QStringLiteral("bieżące · ") : QString(), z.statusOpis}),
                            apiOknaChwila(z.lastTokenRefreshDate), apiOknaChwila(z.refreshTokenValidUntil)};
    });
    // a login whose token was never redeemed is written in italics
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool, QColor&, QColor&, bool&, QFont& styl) {
        if (auto* z = dynamic_cast<TZalogowanieInfo*>(obj); z && !z->isTokenRedeemed)
            styl.setItalic(true);
    };
    bZerwij = new QPushButton(QStringLiteral("Zerwij to zalogowanie"), this);
    bZerwij->setObjectName(QStringLiteral("bZerwij"));
    // Nothing is chosen yet: breaking stays off until a row has been checked, so the
    // program's own login cannot be broken by a press right after opening.
    bZerwij->setEnabled(false);
    layout()->addWidget(bZerwij);
    // Assigned after the rows are in, so filling the list does not reach sgClick and the button
    // keeps its disabled state.
    sg->OnClick = [this](QObject*) { sgClick(); };
    connect(bZerwij, &QPushButton::clicked, this, &TeApi_Logowania::bZerwijClick);
}

// Null when no row is current, which both handlers below test for.
TZalogowanieInfo* TeApi_Logowania::Wybrane() const { return dynamic_cast<TZalogowanieInfo*>(sg->CurrentObject()); }

// Decides whether the clicked login may be broken: its refresh token must still be valid, and it
// must not be the login this program uses itself.
void TeApi_Logowania::sgClick()
{
    TZalogowanieInfo* z = Wybrane();
    bool wolno = z && Now() < z->refreshTokenValidUntil;
    if (wolno) {
        // The profile is looked up in the environment of the clicked login, not one of the window.
        // Its stored reference number tells the program's own login apart; with no profile at all,
        // a valid login may be broken.
        TProfilKSEF* p = Profil ? Profil : TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), false);
        TStatusPolaczeniaProfiluKSEF s;
        if (p)
            p->GetTokeny(z->Srodowisko, s);
        wolno = !p || s.refNumber != z->referenceNumber;
    }
    bZerwij->setEnabled(wolno);
}

void TeApi_Logowania::bZerwijClick()
{
    // Tested separately so that the user gets a message about choosing a login before
    // RequireObject is asked for the row.
    if (!Wybrane())
        MsgErrorAbortJoin({QStringLiteral("Wybierz zalogowanie z listy.")});
    auto* z = dynamic_cast<TZalogowanieInfo*>(sg->RequireObject(&TZalogowanieInfo::StaticClass()));
    TProfilKSEF* p = Profil ? Profil : TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), true);
    TKSEFApiPars pars;
    // Clears the parameter block first, so the reference number is the single thing this call sets
    // in it.
    TNawigacjaKSEF::WyczyscParametry(pars);
    pars.NumerRef = z->referenceNumber;
    TGoToKsefResult r;
    // Sent to the environment the login belongs to, which is taken from the row.
    TGotoKSEF::WykonajDELETE(z->Srodowisko, tkAuthRevokeRefresh_ref_DELETE, r, 1, pars, p);
}

// ---- the API control window ----

std::function<void(TeApiKSEF*)> TeApiKSEF::ModalnyTest;

namespace {

// The rows of the last-operation fields: the field, its label, the operation, the filter of
// the URL parameters or body, and the button a recent success marks.
struct TWierszOstatniej {
    // Object name of the field and also its key in Ostatnie, so it must be unique in the table.
    const char* pole;
    const char* etykieta;
    int operacja;   // -1, -2: the high-water mark of subject 1, 2
    const char* filtr;
    // Object name of a button of this window, found with findChild; empty when the row marks none.
    // Renaming a button means changing it here too.
    const char* przycisk;
};

// Drives both the building of the fields and their refresh, so a new row needs no other change.
// Rows sharing an operation, such as the two for metadata and the three for session lists, are
// told apart by their filter.
const TWierszOstatniej apiOstatnie[] = {
    {"eOstatnieZalogowanie", "Ostatnie zalogowanie:", tkAuthTokenRedeem, "", ""},
    {"eOstatnieSprawdzenieLogowan", "Sprawdzenie zalogowań:", tkAuthListaAktywnych_GET, "", "bLogowania"},
    {"eOstatniePobranieCertMF", "Pobranie certyfikatu MF:", tkPublicKeyCertificate_GET, "", "bPobierzCertMF"},
    {"eOstatnieOtwarcieSesji", "Otwarcie sesji:", tkOnlineOpenSession, "", ""},
    {"eOstatnieWyslanieFaktury", "Wysłanie faktury:", tkOnlineSend_ref, "", ""},
    {"eOstatnieZamkniecieSesji", "Zamknięcie sesji:", tkOnlineCloseSession_ref, "", ""},
    {"eOstatnieMetadanePodmiot1", "Metadane Podmiot1:", tkInvoicesQueryMetadata, "Subject1", "bPobierzMetadane1"},
    {"eOstatnieMetadanePodmiot2", "Metadane Podmiot2:", tkInvoicesQueryMetadata, "Subject2", "bPobierzMetadane2"},
    {"eOstatniePobranieFaktury", "Pobranie faktury:", tkInvoiceKsefNumber_ksef_GET, "", ""},
    {"eOstatnieWodowskazPodmiot1", "Wodowskaz Podmiot1:", -1, "", ""},
    {"eOstatnieWodowskazPodmiot2", "Wodowskaz Podmiot2:", -2, "", ""},
    {"eOstatnieZamowieniePaczki", "Zamówienie paczki:", tkInvoicesExportPack, "", ""},
    {"eOstatniePobraniePaczki", "Pobranie paczki:", tkInvoicesExportStatus_ref_GET, "", ""},
    {"eOstatnieUprawnienia", "Sprawdzenie uprawnień:", tkPermQueryPersonal, "", "bSprawdzUprawnienia"},
    {"eOstatnieCertyfikaty", "Sprawdzenie certyfikatów:", tkCertQueryList, "", "bSprawdzCertyfikaty"},
    {"eOstatnieTokeny", "Sprawdzenie tokenów:", tkTokenMetadata_GET, "", "bSprawdzTokeny"},
    {"eOstatnieSprawdzenieSesjaWsadowa", "Sprawdzenie sesji batch:", tkSessionsList_GET, "batch", "bListaSesjiWsadowych"},
    {"eOstatnieSprawdzenieSesjaOnline", "Sprawdzenie sesji online:", tkSessionsList_GET, "online", "bListaSesjiOnline"},
    {"eOstatnieSprawdzenieAktywneSesje", "...aktywnych online:", tkSessionsList_GET, "inProgress", "bListaAktywnySesjiOnline"},
};

// The hourglass while the window reads the log or waits for KSeF.
struct ApiKlepsydra {
    // Setting the cursor in the constructor and restoring it in the destructor keeps the pair
    // matched on an early return or an exception.
    ApiKlepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ApiKlepsydra() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and upset Qt's stack of cursors, so copying is
    // ruled out.
    ApiKlepsydra(const ApiKlepsydra&) = delete;
    ApiKlepsydra& operator=(const ApiKlepsydra&) = delete;
};

QLineEdit* apiPole(QWidget* owner, QFormLayout* form, const QString& nazwa, const QString& etykieta)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(nazwa);
    e->setReadOnly(true);
    form->addRow(etykieta, e);
    return e;
}

} // namespace

// Lays out three columns: the status and login on the left, the last operations in the middle, the
// API calls on the right. No status is read here; that waits for the first show.
TeApiKSEF::TeApiKSEF(int Srodowisko_, TProfilKSEF& Profil_, QWidget* owner) : TwoxForm(owner), Srodowisko(Srodowisko_), Profil(Profil_)
{
    setObjectName(QStringLiteral("TeApiKSEF"));
    setWindowTitle(QStringLiteral("API KSEF"));
    auto* lay = new QHBoxLayout(this);

    auto* lewa = new QVBoxLayout;
    gbStatus = new QGroupBox(QStringLiteral("Status środowiska"), this);
    gbStatus->setObjectName(QStringLiteral("gbStatus"));
    auto* fs = new QFormLayout(gbStatus);
    eNIP = apiPole(gbStatus, fs, QStringLiteral("eNIP"), QStringLiteral("Kontekst NIP:"));
    eAktywneZalogowanie = apiPole(gbStatus, fs, QStringLiteral("eAktywneZalogowanie"), QStringLiteral("Aktywne zalogowanie:"));
    eZalogowanieOd = apiPole(gbStatus, fs, QStringLiteral("eZalogowanieOd"), QStringLiteral("Ważne od:"));
    eZalogowanieDo = apiPole(gbStatus, fs, QStringLiteral("eZalogowanieDo"), QStringLiteral("Ważne do:"));
    eDostepDo = apiPole(gbStatus, fs, QStringLiteral("eDostepDo"), QStringLiteral("Dostęp do:"));
    eSesjaAktywna = apiPole(gbStatus, fs, QStringLiteral("eSesjaAktywna"), QStringLiteral("Aktywna sesja wysyłki:"));
    eSesjaOd = apiPole(gbStatus, fs, QStringLiteral("eSesjaOd"), QStringLiteral("Otwarta od:"));
    eSesjaDo = apiPole(gbStatus, fs, QStringLiteral("eSesjaDo"), QStringLiteral("Ważna do:"));
    lewa->addWidget(gbStatus);
    auto* dostep = new QHBoxLayout;
    bOdswiezDostep = PrzyciskKSEF(this, dostep, "bOdswiezDostep", QStringLiteral("Odśwież dostęp"), b_Powtorz,
                                  [this] { bOdswiezDostepClick(); });
    bWylogujMnie = PrzyciskKSEF(this, dostep, "bWylogujMnie", QStringLiteral("Wyloguj mnie"), b_Zamknij, [this] { bWylogujMnieClick(); });
    lewa->addLayout(dostep);
    auto* sesja = new QHBoxLayout;
    // Sending sessions are the sender program's work: these two only mark the environment.
    bOtworzSesje = PrzyciskKSEF(this, sesja, "bOtworzSesje", QStringLiteral("Otwórz sesję"), b_None, nullptr);
    bZakonczSesje = PrzyciskKSEF(this, sesja, "bZakonczSesje", QStringLiteral("Zakończ sesję"), b_None, nullptr);
    lewa->addLayout(sesja);
    lewa->addStretch(1);
    lay->addLayout(lewa, 2);

    auto* gbOstatnie = new QGroupBox(QStringLiteral("Ostatnie operacje"), this);
    auto* fo = new QFormLayout(gbOstatnie);
    // One field for each row of the table, in the table's order, kept by name so that
    // OdswiezStatus can find it.
    for (const TWierszOstatniej& w : apiOstatnie)
        Ostatnie[QString::fromLatin1(w.pole)] = apiPole(gbOstatnie, fo, QString::fromLatin1(w.pole), QString::fromUtf8(w.etykieta));
    lay->addWidget(gbOstatnie, 2);

    auto* prawa = new QVBoxLayout;
    // Each button is created under the name that apiOstatnie uses for it, which is how a recent
    // success in the log finds its button.
    bLogowania = PrzyciskKSEF(this, prawa, "bLogowania", QStringLiteral("Zalogowania"), b_None, [this] { bLogowaniaClick(); });
    bSprawdzUprawnienia = PrzyciskKSEF(this, prawa, "bSprawdzUprawnienia", QStringLiteral("Uprawnienia"), b_None,
                                       [this] { bSprawdzUprawnieniaClick(); });
    bSprawdzCertyfikaty = PrzyciskKSEF(this, prawa, "bSprawdzCertyfikaty", QStringLiteral("Certyfikaty"), b_None,
                                       [this] { bSprawdzCertyfikatyClick(); });
    bSprawdzTokeny = PrzyciskKSEF(this, prawa, "bSprawdzTokeny", QStringLiteral("Tokeny"), b_None, [this] { bSprawdzTokenyClick(); });
    bListaAktywnySesjiOnline = PrzyciskKSEF(this, prawa, "bListaAktywnySesjiOnline", QStringLiteral("Aktywne sesje"), b_None,
                                            [this] { bListaAktywnySesjiOnlineClick(); });
    bListaSesjiOnline = PrzyciskKSEF(this, prawa, "bListaSesjiOnline", QStringLiteral("Sesje online"), b_None,
                                     [this] { bListaSesjiOnlineClick(); });
    bListaSesjiWsadowych = PrzyciskKSEF(this, prawa, "bListaSesjiWsadowych", QStringLiteral("Sesje wsadowe"), b_None,
                                        [this] { bListaSesjiWsadowychClick(); });
    bPobierzCertMF = PrzyciskKSEF(this, prawa, "bPobierzCertMF", QStringLiteral("Pobierz certyfikat"), b_None,
                                  [this] { bPobierzCertMFClick(); });
    bPobierzMetadane1 = PrzyciskKSEF(this, prawa, "bPobierzMetadane1", QStringLiteral("Metadane 1"), b_None,
                                     [this] { bPobierzMetadane1Click(); });
    bPobierzMetadane2 = PrzyciskKSEF(this, prawa, "bPobierzMetadane2", QStringLiteral("Metadane 2"), b_None,
                                     [this] { bPobierzMetadane2Click(); });
    prawa->addStretch(1);
    lay->addLayout(prawa, 1);
    resize(1080, 620);
    // Must come last, as it sets glyphs on buttons that have to exist by then.
    UstawGlify();
}

void TeApiKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (pokazane_)
        return;
    // Raised before the call below, because OdswiezStatus returns at once while the flag is down.
    pokazane_ = true;
    OdswiezStatus();
}

// Gives the window the look of its environment. bOdswiezDostep and bWylogujMnie are left out of
// the loop and keep the glyphs they were created with.
void TeApiKSEF::UstawGlify()
{
    eNIP->setText(Profil.NIP());
    OznaczGrupeKSEF(gbStatus, TProfilKSEF::GlifSrodowiska(Srodowisko), TProfilKSEF::KolorSrodowiska(Srodowisko));
    for (TWoxLabel* b : {bOtworzSesje, bZakonczSesje, bPobierzCertMF, bLogowania, bSprawdzUprawnienia, bSprawdzCertyfikaty, bSprawdzTokeny,
                         bListaAktywnySesjiOnline, bListaSesjiOnline, bListaSesjiWsadowych, bPobierzMetadane1, bPobierzMetadane2})
        b->SetGlyph(TProfilKSEF::GlifApi(Srodowisko));
}

// Rereads the login and session from the profile and the last operations from the log. It is
// called at the first show, after each operation and after the access is refreshed.
void TeApiKSEF::OdswiezStatus()
{
    if (!pokazane_)
        return;
    ApiKlepsydra klepsydra;
    TStatusPolaczeniaProfiluKSEF s;
    Profil.GetTokeny(Srodowisko, s);
    eAktywneZalogowanie->setText(s.refNumber);
    eZalogowanieOd->setText(apiOknaData(s.refGen));
    eZalogowanieDo->setText(apiOknaData(s.refDo));
    eDostepDo->setText(apiOknaData(s.accDo));
    eSesjaAktywna->setText(s.sesjaRef);
    eSesjaOd->setText(apiOknaData(s.sesjaGen));
    eSesjaDo->setText(apiOknaData(s.sesjaDo));
    // Refreshing the access and logging out need a login, so both buttons follow its state.
    bOdswiezDostep->setEnabled(s.Zalogowany);
    bWylogujMnie->setEnabled(s.Zalogowany);
    const int ile = int(std::size(apiOstatnie));
    int krok = 0;
    for (const TWierszOstatniej& w : apiOstatnie) {
        // The total is one more than the rows, so the last of the 19 rows is reported as step 19
        // of 20 and the bar is not full before the work ends.
        PokazPostep(++krok, ile + 1, QStringLiteral("Sprawdzam paczki KSEF..."));
        // Stays 0 when nothing is found, which empties the field and marks no button. The window
        // for marking is 1/24 of a day, one hour: at 12:00 a success from 11:05 marks its button
        // and one from 10:55 does not.
        TDateTime d = 0;
        // Negative numbers are not operations but subjects: -1 asks for the newest high-water mark
        // of subject 1, -2 for that of subject 2.
        if (w.operacja < 0)
            d = TNawigacjeKsef::NajnowszyWodowskaz(Srodowisko, -w.operacja);
        else
            d = TNawigacjeKsef::DataOstatniej(Srodowisko, w.operacja, QString::fromLatin1(w.filtr));
        Ostatnie[QString::fromLatin1(w.pole)]->setText(apiOknaData(d));
        // A success within the hour marks its button; an older one leaves the mark as it is.
        if (*w.przycisk && d > 0 && Now() - 1.0 / 24 <= d)
            if (auto* b = findChild<TWoxLabel*>(QString::fromLatin1(w.przycisk))) {
                b->SetGlyph(b_OK);
                b->SetParentColor(true);
            }
    }
    UkryjPostep();
}

// Puts the outcome on the button, then rereads the status so that the fields take in the call just
// made.
void TeApiKSEF::PokazWynikOperacji(TWoxLabel* Przycisk, bool Sukces)
{
    Przycisk->SetGlyph(Sukces ? b_OK : b_Stop);
    OdswiezStatus();
}

// Sends a single GET or POST whose answer needs no window of rows. An exception marks the button
// as failed and goes on to the caller, so the failure is both seen and reported.
void TeApiKSEF::wykonaj(TWoxLabel* Przycisk, bool Post, int Operacja, const QString& ParametryURL, const QString& Tresc)
{
    TKSEFApiPars pars;
    TNawigacjaKSEF::WyczyscParametry(pars);
    pars.urlPars = ParametryURL;
    pars.postReq = Tresc;
    TGoToKsefResult r;
    try {
        // Lives inside the try block, so the hourglass is gone before the catch below runs and
        // before the status is reread.
        ApiKlepsydra klepsydra;
        if (Post)
            TGotoKSEF::WykonajPOST(Srodowisko, Operacja, r, 1, pars, &Profil);
        else
            TGotoKSEF::WykonajGET(Srodowisko, Operacja, r, 1, pars, &Profil);
    } catch (...) {
        PokazWynikOperacji(Przycisk, false);
        throw;
    }
    PokazWynikOperacji(Przycisk, r.Sukces);
}

// Fetches a list and opens it. It follows the same pattern as wykonaj, but PobierzListe gathers
// the pages and the rows are shown afterwards.
void TeApiKSEF::lista(TWoxLabel* Przycisk, int Operacja, const QString& ParametryURL, const QString& Tresc)
{
    TKSEFApiPars pars;
    TNawigacjaKSEF::WyczyscParametry(pars);
    pars.urlPars = ParametryURL;
    pars.postReq = Tresc;
    TGoToKsefResult r;
    try {
        ApiKlepsydra klepsydra;
        TGotoKSEF::PobierzListe(Srodowisko, Operacja, r, pars, &Profil);
    } catch (...) {
        PokazWynikOperacji(Przycisk, false);
        throw;
    }
    // Counts as a success just when the whole list came: a text in Pozostalo means that pages were
    // left behind, and the button then gets the stop mark even though rows can be shown.
    PokazWynikOperacji(Przycisk, r.Sukces && r.Pozostalo.isEmpty());
    // the first page refused: its entry tells why; a later one: the rows so far, marked incomplete
    if (!r.Sukces || !r.Lista) {
        // Prefers the logged entry, as PokazWpis can tell a ban from another refusal. The plain
        // text in Pozostalo serves when there is no entry or no hook.
        if (r.Nawigacja && TGotoKSEF::PokazWpis)
            TGotoKSEF::PokazWpis(*r.Nawigacja);
        else if (!r.Pozostalo.isEmpty())
            MsgErrorJoin({r.Pozostalo});
        return;
    }
    // The result r stays in scope while the window runs, so the list is there until the user
    // closes it.
    TeApi_Lista::Pokaz(*r.Lista);
}

// Fetches the invoice metadata of one subject and marks the button, without opening a list. A
// thrown error is marked and passed on as in wykonaj.
void TeApiKSEF::metadane(TWoxLabel* Przycisk, int Podmiot)
{
    TGoToKsefResult r;
    try {
        TGotoKSEF::PobierzMetadaneFaktur(Podmiot, Srodowisko, r, QString(), 0, 0, &Profil);
    } catch (...) {
        PokazWynikOperacji(Przycisk, false);
        throw;
    }
    PokazWynikOperacji(Przycisk, r.Sukces);
}

// Builds the body of the query for active permissions in the context of one NIP. The number is
// inserted as it stands, without JSON escaping, so it must hold bare digits.
QString TeApiKSEF::ZapytanieUprawnien(const QString& NIP)
{
    return QStringLiteral("{\"contextIdentifier\" : {\"type\" : \"Nip\",\"value\" : \"%1\"},\"permissionState\" : \"Active\"}")
        .arg(NIP);
}

// Operations that answer with rows go through lista and open a window. The permissions and the MF
// certificate go through wykonaj and leave just a mark on their button.
void TeApiKSEF::bLogowaniaClick() { lista(bLogowania, tkAuthListaAktywnych_GET, QString(), QString()); }
void TeApiKSEF::bSprawdzUprawnieniaClick()
{
    wykonaj(bSprawdzUprawnienia, true, tkPermQueryPersonal, QString(), ZapytanieUprawnien(Profil.NIP()));
}
void TeApiKSEF::bSprawdzCertyfikatyClick() { lista(bSprawdzCertyfikaty, tkCertQueryList, QString(), QString()); }
void TeApiKSEF::bSprawdzTokenyClick() { lista(bSprawdzTokeny, tkTokenMetadata_GET, QString(), QString()); }
void TeApiKSEF::bListaAktywnySesjiOnlineClick()
{
    // The same operation as the two session buttons below; statuses=InProgress narrows it to
    // sessions still open. Fifty is the size of one page, not a limit on the list, since
    // PobierzListe gathers the pages.
    lista(bListaAktywnySesjiOnline, tkSessionsList_GET, QStringLiteral("sessionType=Online&pageSize=50&statuses=InProgress"), QString());
}
void TeApiKSEF::bListaSesjiWsadowychClick()
{
    lista(bListaSesjiWsadowych, tkSessionsList_GET, QStringLiteral("sessionType=Batch&pageSize=50"), QString());
}
void TeApiKSEF::bListaSesjiOnlineClick()
{
    lista(bListaSesjiOnline, tkSessionsList_GET, QStringLiteral("sessionType=Online&pageSize=50"), QString());
}
void TeApiKSEF::bPobierzCertMFClick() { wykonaj(bPobierzCertMF, false, tkPublicKeyCertificate_GET, QString(), QString()); }
void TeApiKSEF::bPobierzMetadane1Click() { metadane(bPobierzMetadane1, tpSubject1); }
void TeApiKSEF::bPobierzMetadane2Click() { metadane(bPobierzMetadane2, tpSubject2); }

void TeApiKSEF::bOdswiezDostepClick()
{
    // The status is reread right after, so the new access date shows at once.
    Profil.OdswiezDostep(Srodowisko);
    OdswiezStatus();
}

// Every call in this window needs a login, so after logging out it closes. Closing by accept makes
// Pokaz return true.
void TeApiKSEF::bWylogujMnieClick()
{
    Profil.Wyloguj(Srodowisko);
    accept();
}

// Checks what the window depends on and then runs it modally. The profile is passed on by
// reference and must live until the window closes.
bool TeApiKSEF::Pokaz(int Srodowisko, TProfilKSEF* Profil)
{
    // Stops without a message of its own; EAbort is the exception the windows treat as an action
    // given up.
    if (!Profil)
        throw EAbort();
    TStatusPolaczeniaProfiluKSEF s;
    Profil->GetTokeny(Srodowisko, s);
    // The window is opened to a logged-in user alone. The message asks for the login first, and
    // the constructor below is not reached.
    if (!s.Zalogowany)
        MsgErrorAbortJoin({QStringLiteral("Do użycia API KSEF musisz być zalogowany."), apiOknaCrlf, QStringLiteral("Najpierw zaloguj się do KSEF.")});
    TeApiKSEF f(Srodowisko, *Profil);
    // show is called before the hook, so showEvent has filled the status by the time the hook sees
    // the window.
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        return f.result() == QDialog::Accepted;
    }
    return f.exec() == QDialog::Accepted;
}

// ---- the start page ----

TOpisPobierania OpisPrzyciskuPobierania(int Podmiot, bool PodDebuggerem)
{
    // Chooses the caption and state of a download button by the age of the last metadata download
    // from production: none so far, older than two hours, or fresh. The first two cases leave
    // Aktywny at its default.
    const bool sprzedaz = Podmiot == tpSubject1;
    TOpisPobierania o;
    TNawigacjaKSEF* n = TNawigacjeKsef::ZnajdzOstatnia(srPROD, tkInvoicesQueryMetadata, true, TMetaFaktury::PodmiotAPI(Podmiot));
    if (!n) {
        o.Tekst = sprzedaz ? QStringLiteral("Pobierz sprzedaż z KSEF\nnie była jeszcze pobierana")
                           : QStringLiteral("Pobierz zakupy z KSEF\nnie były jeszcze pobierane");
        return o;
    }
    const QString ile = ElapsedText(2, n->DataCzas());
    // Two hours, as TDateTime counts in days. A download from three hours ago is offered again
    // with its age; one from 90 minutes ago falls through and is called up to date.
    if (Now() - n->DataCzas() > 2.0 / 24) {
        o.Tekst = sprzedaz ? QStringLiteral("Pobierz sprzedaż z KSEF\nostatnia ") + ile : QStringLiteral("Pobierz zakupy z KSEF\nostatnie ") + ile;
        return o;
    }
    // Fresh data needs no new download, so the button is switched off unless the caller says the
    // program runs under a debugger.
    o.Aktywny = PodDebuggerem;
    o.Tekst = sprzedaz ? QStringLiteral("Sprzedaż jest aktualna\npobrana ") + ile : QStringLiteral("Zakupy są aktualne\npobrane ") + ile;
    return o;
}

// Puts the action buttons and module tiles on the left and the help document on the right.
// Captions and tiles are written when the page is shown, not here.
TeStartKSEF::TeStartKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeStart"));
    setWindowTitle(QStringLiteral("Start"));
    auto* lay = new QHBoxLayout(this);
    auto* pLewy = new QWidget(this);
    pLewy->setObjectName(QStringLiteral("pLewy"));
    pLewy->setMinimumWidth(520);
    auto* l = new QVBoxLayout(pLewy);
    // The everyday actions as coloured faces: PROD red, the invoice modules in their colours.
    auto przycisk = [pLewy, l](const char* nazwa, const QString& tekst, TWoxGlyph glif, TColor kolor, std::function<void()> akcja) {
        TWoxLabel* b = PrzyciskKSEF(pLewy, l, nazwa, tekst, glif, std::move(akcja));
        b->SetColor(kolor);
        b->SetwoxFontColor(cBialy_Velto);
        b->SetInnerBorder(8);
        // Two whole lines: a caption cut at the bottom reads as a different action.
        b->SetWordWrap(false);
        // The button is as tall as its text asks for, but at least 44 pixels.
        b->setMinimumHeight(std::max(44, b->GetPreferredSize().height()));
        return b;
    };
    const TColor czerwony = WoxColorToColor(cCzerwony_Velto);
    // The company's profile is fetched at the click and not kept, so the window opens with the
    // profile valid at that moment.
    bApiDEMO = przycisk("bApiDEMO", QStringLiteral("Operacje w API PROD »"), b_API_PROD, czerwony,
                        [] { TeApiKSEF::Pokaz(srPROD, ProfilFirmyKSEF()); });
    bEdytuj = przycisk("bEdytuj", QStringLiteral("Konfiguracja środowiska PROD"), b_KSEF_PROD, czerwony,
                       [] { TeProfilKSEF_DEMO::Pokaz(srPROD, ProfilFirmyKSEF()); });
    // A download's failures were reported where they arose; the button keeps its caption.
    const auto pobierz = [this](int podmiot) {
        // The outer guard of a download: an abandoned one ends quietly, while an Exception is told
        // in a message and does not leave the click handler.
        try {
            bPobierzClick(podmiot);
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            MsgErrorJoin({e.Message()});
        }
    };
    bPobierzPodmiot2 = przycisk("bPobierzPodmiot2", QStringLiteral("Pobierz zakupy z KSEF\nostatnie 250 faktur Podmiot2"), b_API_PROD,
                                czerwony, [pobierz] { pobierz(tpSubject2); });
    bPobierzPodmiot1 = przycisk("bPobierzPodmiot1", QStringLiteral("Pobierz sprzedaż z KSEF\nostatnie 250 faktur Podmiot1"), b_API_PROD,
                                czerwony, [pobierz] { pobierz(tpSubject1); });
    // the download decides the button's state itself: it stays off until the page is shown again
    for (TWoxLabel* b : {bPobierzPodmiot1, bPobierzPodmiot2})
        b->DisableOnClick = false;
    l->addSpacing(12);
    // The invoice modules are opened by their registered window names, so this page does not
    // depend on their classes.
    bFaktury = przycisk("bFaktury", QStringLiteral("Faktury\nprzygotuj fakturę KSEF w formacie XML"), b_Doc, RGBToColor(0x2f, 0x6d, 0xb5),
                        [] { UruchomOkno(QStringLiteral("TeFaktury")); });
    bMojeFakturyKSEF = przycisk("bMojeFakturyKSEF", QStringLiteral("Moje faktury KSEF\nsynchronizacja wysłanych faktur sprzedażowych"), b_KSEF,
                                RGBToColor(0x2e, 0x8b, 0x57), [] { UruchomOkno(QStringLiteral("TeMojeFakturyKSEF")); });
    bFakturyKSEF = przycisk("bFakturyKSEF",
                            QStringLiteral("Faktury KSEF\npobieranie, weryfikacja i dekretacja faktur zakupowych i kosztowych"), b_KSEF2,
                            RGBToColor(0x7d, 0x3c, 0x98), [] { UruchomOkno(QStringLiteral("TeFakturyKSEF")); });
    // the favourite modules as tiles: a click opens one, the cross takes its tile off
    lbKafelki = new QLabel(pLewy);
    lbKafelki->setObjectName(QStringLiteral("lbKafelki"));
    lbKafelki->setTextFormat(Qt::RichText);
    lbKafelki->setWordWrap(true);
    // The tiles are links in one rich-text label. They are redrawn just when LinkKafelka returns
    // true.
    connect(lbKafelki, &QLabel::linkActivated, this, [this](const QString& link) {
        if (LinkKafelka(link))
            PokazKafelki();
    });
    l->addWidget(lbKafelki);
    // a tab brought forward again refreshes its tiles and captions
    OnShow = [this](TwoxForm*) {
        OpiszPrzyciski();
        PokazKafelki();
    };
    l->addStretch(1);
    WoxLabel5 = przycisk("WoxLabel5", QStringLiteral("Wysyłka do KSEF\nwyśli do KSEF przygotowaną fakturę przy pomocy programu woxKSEF"), b_Admin,
                         RGBToColor(0x55, 0x55, 0x55), [this] { WoxLabel5Click(); });
    lay->addWidget(pLewy);
    // The rest of the page is the KSeF help document, read when the page is first shown.
    pDoc = new QStackedWidget(this);
    pDoc->setObjectName(QStringLiteral("pDoc"));
    // Both pages of the stack exist from the start; PokazPomoc chooses between the viewer and the
    // label that explains why there is no document.
    widokPomocy = new TwoxPodgladPdf(pDoc);
    brakPomocy = new QLabel(pDoc);
    brakPomocy->setAlignment(Qt::AlignCenter);
    brakPomocy->setWordWrap(true);
    pDoc->addWidget(widokPomocy);
    pDoc->addWidget(brakPomocy);
    lay->addWidget(pDoc, 1);
    resize(980, 560);
}

// Checks that the sender program is present before starting it, so that the user gets a message
// naming the expected program instead of a start that fails.
void TeStartKSEF::WoxLabel5Click()
{
    TStatusProgramuWoxKSEF s;
    TProfilKSEF::StatusProgramuWoxKSEF(s);
    if (!s.JestProgram)
        MsgErrorAbortJoin({QStringLiteral("Nie można uruchomić programu woxKSEF."), apiOknaCrlf,
                           QStringLiteral("Nie wygląda, żeby był dostępny. Trzeba powtórzyć instalację."), apiOknaCrlf, s.Program});
    TProfilKSEF::UruchomProgramWoxKSEF();
}

// Writes both download buttons afresh from the log. This also replaces the captions bPobierzClick
// left behind, so a result stays readable until the page is shown again.
void TeStartKSEF::OpiszPrzyciski()
{
    // The casts give both values one type, which the braced list needs for its element type to be
    // deduced.
    for (int p : {int(tpSubject1), int(tpSubject2)}) {
        TWoxLabel* b = p == tpSubject1 ? bPobierzPodmiot1 : bPobierzPodmiot2;
        const TOpisPobierania o = OpisPrzyciskuPobierania(p);
        b->SetCaption(o.Tekst);
        b->setEnabled(o.Aktywny);
    }
}

void TeStartKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // the help document (the PDF library and its file) comes after the page is first drawn:
    // the page is the main window's first view at start
    QTimer::singleShot(0, this, [this] { PokazPomoc(); });
    // Runs at every show, without a first-time flag, because the age of the last download and the
    // tiles may have changed meanwhile.
    OpiszPrzyciski();
    PokazKafelki();
}

void TeStartKSEF::PokazKafelki()
{
    const QString kafelki = KafelkiModulow();
    lbKafelki->setText(kafelki);
    // An empty label would still take up room in the layout, so it is hidden when there are no
    // tiles.
    lbKafelki->setVisible(!kafelki.isEmpty());
}

// Opens the help document once. While it has not opened, Gotowy stays false and each further show
// tries again, so a file that appears later is picked up.
void TeStartKSEF::PokazPomoc()
{
    if (widokPomocy->Gotowy())
        return;
    const QString plik = TePomoc_Aktywna::ResolveHelpPdf(QStringLiteral("ksef/ksef-etap-trzeci.pdf"));
    if (QFileInfo(plik).isFile() && widokPomocy->Otworz(plik)) {
        pDoc->setCurrentWidget(widokPomocy);
        return;
    }
    // Tells two failures apart: the viewer's own error when it has one, otherwise that the file is
    // not available, with the path where it was looked for.
    brakPomocy->setText(widokPomocy->Blad().isEmpty()
                            ? QStringLiteral("Plik pomocy PDF nie jest dostępny.\nPobierz aktualizację programu.\n") + plik
                            : widokPomocy->Blad());
    pDoc->setCurrentWidget(brakPomocy);
}

// Downloads invoice metadata from production for one side and reports the outcome on the button
// itself. Errors leave as exceptions and are handled by the pobierz lambda in the constructor.
void TeStartKSEF::bPobierzClick(int Podmiot)
{
    const bool sprzedaz = Podmiot == tpSubject1;
    TWoxLabel* b = sprzedaz ? bPobierzPodmiot1 : bPobierzPodmiot2;
    // The button is taken at once; it is labelled afresh when the page is shown again.
    b->setEnabled(false);
    b->SetCaption(sprzedaz ? QStringLiteral("Pobieram sprzedaż") : QStringLiteral("Pobieram zakupy"));
    // The user confirms the side and the range in the exchange's query dialog; without it the
    // default query (the last three months) is the one the buttons promise.
    TPobierzMetadaneFakturKSEF z;
    if (MetadaneKSEFHooks.ZapytanieMetadanych) {
        z = MetadaneKSEFHooks.ZapytanieMetadanych(Podmiot, srPROD);
        if (!z.Idz)
            return;
    } else {
        // Fills by hand what the dialog would have returned; the remaining fields keep the
        // defaults of the query.
        z.Idz = true;
        z.Srodowisko = srPROD;
        z.Podmiot = quint8(Podmiot);
    }
    TGoToKsefResult r;
    try {
        TGotoKSEF::PobierzMetadaneWg(z, ProfilFirmyKSEF(), r);
    } catch (...) {
        // the download never started (no login, a refusal): the button says again what it does,
        // so the page is not left with a dead tile while it stays the current tab
        OpiszPrzyciski();
        throw;
    }
    // Success needs the logged entry as well, since the caption describes its package. In the
    // other case the entry may be missing, and the caption then ends after its first line.
    if (r.Sukces && r.Nawigacja)
        b->SetCaption((sprzedaz ? QStringLiteral("Pobrałem sprzedaż\n") : QStringLiteral("Pobrałem zakupy\n")) + r.Nawigacja->opisPaczki());
    else
        b->SetCaption(QStringLiteral("Wystąpił problem\n") + (r.Nawigacja ? r.Nawigacja->StatusOpis() : QString()));
}

// Registers the start page and the login page, and sets the hook that shows a logged entry. The
// hook goes from the reasons for having no result to the kinds of result, and the first match ends
// it.
void ZarejestrujOknaApiKSEF()
{
    ZarejestrujOkno(QStringLiteral("TeStart"), FormClassOf<TeStartKSEF>());
    ZarejestrujStroneAutoryzacjiKSEF();
    TGotoKSEF::PokazWpis = [](TNawigacjaKSEF& Wpis) {
        // A ban is asked about before the status, so that the user reads the message about the ban
        // rather than the general description of a failed call.
        TksefBan ban;
        Wpis.OdczytajBan(ban);
        if (ban.Aktywny) {
            MsgErrorJoin({TekstBanaKSEF(ban)});
            return;
        }
        if (!Wpis.StatusOK()) {
            MsgErrorJoin({Wpis.FullOpis()});
            return;
        }
        // Read after the status was found to be OK. It may be null: dynamic_cast of a null pointer
        // gives null, and the list test below checks it first.
        T_WynikiKSEF* w = Wpis.Wyniki();
        if (auto* meta = dynamic_cast<TMetaFaktury*>(w)) {
            TeApi_Faktury::Pokaz(*meta, &Wpis);
            return;
        }
        // Names the same four classes that TeApi_Lista::Pokaz has branches for. A new kind of list
        // must be added in both places, or it ends in the plain description at the bottom.
        if (w && (dynamic_cast<TZalogowania*>(w) || dynamic_cast<TWynikiSesji*>(w) || dynamic_cast<TTokeny*>(w)
                  || dynamic_cast<TCertyfikaty*>(w))) {
            TeApi_Lista::Pokaz(*w);
            return;
        }
        // an invoice fetched by its number: what it is, read by the invoice exchange
        if (Wpis.TypNawigacji() == tkInvoiceKsefNumber_ksef_GET && MetadaneKSEFHooks.OpisFakturyZOdpowiedzi) {
            // The reading may fail in two ways, by returning false with the reason in opis or by
            // throwing. Both end in an error message, so nothing escapes to whoever opened the
            // entry.
            try {
                QString opis;
                if (MetadaneKSEFHooks.OpisFakturyZOdpowiedzi(Wpis.wideBODY(), Wpis.ansiBODY(), opis))
                    MsgInfoJoin({opis});
                else
                    MsgErrorJoin({QStringLiteral("Nie odczytałem metadanych."), QStringLiteral("\r\n"), opis});
            } catch (const Exception& e) {
                MsgErrorJoin({e.Message()});
            }
            return;
        }
        // The last resort for an accepted call without a window of its own: its full description
        // as text.
        MsgInfoJoin({Wpis.FullOpis()});
    };
}
