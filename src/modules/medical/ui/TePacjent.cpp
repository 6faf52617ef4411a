/*
 * Edits one patient in two tabs, working on the caller's object or, with the second constructor,
 * on one of its own. FormShow loads the patient into the fields and Zapisz writes them back;
 * between the two, only the main party panel copies its changes to the patient at once. Widocznosc
 * ties the employer and family panels to their check boxes and to the patient. Gotowe saves and
 * closes, while the data card and consent links save, create a document and go on to the documents
 * window. Visits, documents and prescriptions open as windows of their own for the same patient.
 */
#include "modules/medical/ui/TePacjent.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxImieNazwisko.h"
#include "core/woxJoin.h"
#include "core/woxRun.h"
#include "core/woxStringList.h"
#include "modules/medical/ui/TeGabinet_Dokumenty.h"
#include "modules/medical/ui/TeRecepty.h"
#include "modules/medical/ui/TeWizyty.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "printing/ui/Obrazek.h"
#include "registers/algoPodatkowe.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

const QString TePacjent::StronaLekow = QStringLiteral("https://rejestrymedyczne.ezdrowie.gov.pl/rpl/search/public");

TePacjent::TePacjent(TPacjent& pacjent, QWidget* owner) : TwoxForm(owner), p_(pacjent)
{
    setObjectName(QStringLiteral("TePacjent"));
    setWindowTitle(QStringLiteral("Pacjent"));
    resize(900, 640);
    auto* uklad = new QVBoxLayout(this);
    lbNazwa = new QLabel(QStringLiteral("Dane pacjenta\nPESEL"), this);
    lbNazwa->setObjectName(QStringLiteral("lbNazwa"));
    QFont f = lbNazwa->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    lbNazwa->setFont(f);
    uklad->addWidget(lbNazwa);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);
    // each panel heads itself with its caption
    auto panel = [this](const char* n, const QString& podpis) {
        auto* d = new TWoxPanelDane(this);
        d->setObjectName(QString::fromLatin1(n));
        d->SetMemoLabelCaption(podpis);
        return d;
    };

    // The controls are created with the window as parent; once their layout belongs to a page, Qt
    // moves them to that page, so they show and hide with its tab.
    auto* strona1 = new QWidget(pc);
    auto* s1 = new QHBoxLayout(strona1);
    auto* lewa = new QVBoxLayout;
    frame_pacjent = panel("frame_pacjent", QStringLiteral("Dane pacjenta:"));
    lewa->addWidget(frame_pacjent, 1);
    auto* linki = new QHBoxLayout;
    linki->addWidget(bZdjecia = LinkGabinetu(this, QStringLiteral("Zdjęcia"), QStringLiteral("bZdjecia"), [this] { bZdjeciaClick(); }));
    linki->addWidget(bDrukujKarteDanych = LinkGabinetu(this, QStringLiteral("Karta danych"), QStringLiteral("bDrukujKarteDanych"),
                                                       [this] { bDrukujKarteDanychClick(); }));
    linki->addWidget(bZgoda = LinkGabinetu(this, QStringLiteral("Zgoda na leczenie"), QStringLiteral("bZgoda"), [this] { bZgodaClick(); }));
    linki->addStretch(1);
    lewa->addLayout(linki);
    s1->addLayout(lewa, 1);
    auto* prawa = new QGridLayout;
    int w = 0;
    // Adds one row: label, control and an optional third widget beside it, then moves w on. The
    // label is returned so that a caller can name it, as the NFZ row does.
    auto wiersz = [&](const QString& etykieta, QWidget* kontrolka, QWidget* obok = nullptr) {
        auto* l = new QLabel(etykieta, strona1);
        prawa->addWidget(l, w, 0);
        prawa->addWidget(kontrolka, w, 1);
        if (obok)
            prawa->addWidget(obok, w, 2);
        ++w;
        return l;
    };
    wiersz(QStringLiteral("Lekarz prowadzący:"), eLekarz = PoleGabinetu(this, "eLekarz"));
    wiersz(QStringLiteral("Oddział NFZ:"), eNFZ = PoleGabinetu(this, "eNFZ"))->setObjectName(QStringLiteral("Label5"));
    wiersz(QStringLiteral("Numer ubezpieczenia:"), eNumerUbezp = PoleGabinetu(this, "eNumerUbezp"));
    wiersz(QStringLiteral("Uprawnienia:"), eUprawnienia = PoleGabinetu(this, "eUprawnienia"));
    wiersz(QStringLiteral("Grupa dyspanseryjna:"), cbGrupaDyspanseryjna = PoleGabinetu(this, "cbGrupaDyspanseryjna"));
    wiersz(QStringLiteral("Choroby przewlekłe:"), eChorobyPrzewlekle = PoleGabinetu(this, "eChorobyPrzewlekle"),
           cbPrzewlekle = FlagaGabinetu(this, QStringLiteral("przewlekłe"), "cbPrzewlekle"));
    wiersz(QStringLiteral("Alergie:"), eAlergie = PoleGabinetu(this, "eAlergie"));
    woxClickableLabel1 = LinkGabinetu(this, QStringLiteral("Dodaj"), QStringLiteral("woxClickableLabel1"), [this] { DodajLekClick(); });
    wiersz(QStringLiteral("Przyjmowane leki:"), eLeki = PoleGabinetu(this, "eLeki"), woxClickableLabel1);
    mUwagi = new QPlainTextEdit(strona1);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    wiersz(QStringLiteral("Uwagi:"), mUwagi);
    wiersz(QStringLiteral("Skąd, kto polecił:"), eSkad = PoleGabinetu(this, "eSkad"));
    prawa->addWidget(cbChceSMS = FlagaGabinetu(this, QStringLiteral("można wysyłać SMS"), "cbChceSMS"), w++, 1);
    prawa->addWidget(cbChceMaile = FlagaGabinetu(this, QStringLiteral("można wysyłać maile"), "cbChceMaile"), w++, 1);
    prawa->addWidget(cbZgodaNaZnieczulenie = FlagaGabinetu(this, QStringLiteral("zgoda na znieczulenie"), "cbZgodaNaZnieczulenie"), w++, 1);
    // Ten labelled rows and three check boxes have used rows 0 to 12, so w is 13 here, an empty
    // row. It takes the spare height and keeps the fields together at the top.
    prawa->setRowStretch(w, 1);
    s1->addLayout(prawa, 1);
    pc->addTab(strona1, QStringLiteral(" Pacjent "));

    auto* strona2 = new QWidget(pc);
    auto* s2 = new QHBoxLayout(strona2);
    auto* praca = new QVBoxLayout;
    auto naglowek = [&](const QString& t) {
        auto* l = new QLabel(QStringLiteral("<b>") + t + QStringLiteral("</b>"), strona2);
        return l;
    };
    praca->addWidget(naglowek(QStringLiteral("Medycyna pracy")));
    praca->addWidget(cbPracodawca = FlagaGabinetu(this, QStringLiteral("pracodawca:"), "cbPracodawca"));
    praca->addWidget(cbFrmaPlaci = FlagaGabinetu(this, QStringLiteral("pracodawca jest płatnikiem faktur"), "cbFrmaPlaci"));
    praca->addWidget(frame_pracodawca = panel("frame_pracodawca", QStringLiteral("Dane pracodawcy:")), 1);
    s2->addLayout(praca, 1);
    auto* rodzina = new QVBoxLayout;
    rodzina->addWidget(naglowek(QStringLiteral("Opiekun i rodzina")));
    rodzina->addWidget(cbUpowaznienie = FlagaGabinetu(this, QStringLiteral("Upoważniony do informacji:"), "cbUpowaznienie"));
    rodzina->addWidget(cbJestOpiekun = FlagaGabinetu(this, QStringLiteral("Ta osoba jest opiekunem prawnym pacjenta"), "cbJestOpiekun"));
    rodzina->addWidget(frame_rodzina = panel("frame_rodzina", QStringLiteral("Dane członka rodziny:")), 1);
    rodzina->addWidget(bSkopiujPacjenta = LinkGabinetu(this, QStringLiteral("Skopiuj dane pacjenta"), QStringLiteral("bSkopiujPacjenta"),
                                                       [this] { bSkopiujPacjentaClick(); }));
    s2->addLayout(rodzina, 1);
    pc->addTab(strona2, QStringLiteral(" Więcej "));

    auto* dol = new QHBoxLayout;
    auto przycisk = [&](const QString& t, const char* n, void (TePacjent::*m)()) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QString::fromLatin1(n));
        // The connected lambda copies m, since the click comes long after przycisk has returned
        // and its parameters are gone.
        connect(b, &QPushButton::clicked, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
        dol->addWidget(b);
        return b;
    };
    bWizyty = przycisk(QStringLiteral("Wizyty"), "bWizyty", &TePacjent::bWizytyClick);
    bDokumenty = przycisk(QStringLiteral("Dokumenty"), "bDokumenty", &TePacjent::bDokumentyClick);
    bRecepty = przycisk(QStringLiteral("Recepty"), "bRecepty", &TePacjent::bReceptyClick);
    dol->addStretch(1);
    bGotowe = przycisk(QStringLiteral("Gotowe"), "bGotowe", &TePacjent::bGotoweClick);
    bGotowe->setDefault(true);
    uklad->addLayout(dol);

    eLekarz->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Lekarze")));
    eLeki->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Leki")));
    // Connected before FormShow loads the boxes, so a box set there already switches its panel.
    connect(cbPracodawca, &QCheckBox::toggled, this, [this] { Widocznosc(); });
    connect(cbUpowaznienie, &QCheckBox::toggled, this, [this] { Widocznosc(); });
    // the patient's own card follows every change of its panel at once
    frame_pacjent->OnChange = [this](QObject*) {
        if (frame_pacjent->Dane() && p_.Odbiorca())
            p_.Odbiorca()->CopyFrom(frame_pacjent->Dane());
    };
    // Has to stay last: it writes to the controls made above and counts on the connections being
    // in place.
    FormShow();
}

// Builds the window on a new patient and then hands that patient to wlasny_, which deletes it with
// the window. With the other constructor wlasny_ stays empty and the caller keeps the patient.
TePacjent::TePacjent(QWidget* owner) : TePacjent(*new TPacjent(), owner) { wlasny_.reset(&p_); }

// A patient from the caller outlives the window, while the panels are deleted with it, so the
// patient has to let go of all three first. An own patient is still alive here, since wlasny_ is
// released after this body.
TePacjent::~TePacjent()
{
    p_.AttachOdbiorcaPanel(nullptr);
    p_.PodlaczPanelPracodawcy(nullptr);
    p_.PodlaczPanelUpowaznionego(nullptr);
}

// True when the window was closed with Gotowe. False does not mean an unchanged patient: the party
// panel copies its edits as they are made, and the data card and consent links save the fields
// too.
bool TePacjent::Pokaz(TPacjent& pacjent)
{
    TePacjent okno(pacjent);
    return okno.exec() == QDialog::Accepted;
}

void TePacjent::FormShow()
{
    pc->setCurrentIndex(0);
    // The patient is marked as a natural person before the panel gets the data, so the panel
    // starts from that setting. Odbiorca() must not be null here, as it is used without a check.
    p_.Odbiorca()->SetOsobaFizyczna(true);
    frame_pacjent->SetDane(p_.Odbiorca());
    p_.AttachOdbiorcaPanel(frame_pacjent);
    eLekarz->setText(p_.Lekarz());
    eNFZ->setText(p_.NFZ());
    eNumerUbezp->setText(p_.NumerUbezp());
    eUprawnienia->setText(p_.Uprawnienia());
    cbGrupaDyspanseryjna->setText(p_.GrDyspanseryjna());
    eChorobyPrzewlekle->setText(p_.ChorobyPrzewlekle());
    cbPrzewlekle->setChecked(p_.Przewlekle());
    eAlergie->setText(p_.Alergie());
    eLeki->setText(p_.Leki());
    // the whole remark: a long one is not cut when the window is confirmed
    mUwagi->setPlainText(p_.Uwagi());
    eSkad->setText(p_.Skad());
    cbChceSMS->setChecked(p_.ChceSMS());
    cbChceMaile->setChecked(p_.ChceMaile());
    cbZgodaNaZnieczulenie->setChecked(p_.ZgodaNaZnieczulenie());
    cbPracodawca->setChecked(p_.JestPracodawca());
    cbFrmaPlaci->setChecked(p_.FirmaPlaci());
    cbUpowaznienie->setChecked(p_.JestUpowaznienie());
    cbJestOpiekun->setChecked(p_.JestOpiekun());
    // Needed although the boxes are connected: setChecked() on a box that already has that state
    // sends no toggled signal. For a patient with neither employer nor family member both boxes
    // stay unticked, and without this call both panels would stay visible.
    Widocznosc();
    const TDane* d = p_.Odbiorca();
    // Empty party data means a new patient, so the heading falls back to the fixed text. This runs
    // after loading and is not repeated while the user types.
    if (d->Puste()) {
        setWindowTitle(QStringLiteral("Nowy pacjent"));
        lbNazwa->setText(QStringLiteral("Dane pacjenta\nPESEL"));
    } else {
        setWindowTitle(SafeDaneNazwa(d));
        // the number under its name, never a bare row of digits
        lbNazwa->setText(ImieNazwiskoDanych(*d) + QLatin1Char('\n') + JoinTwo(QStringLiteral("PESEL"), d->PESEL(), QStringLiteral(" ")));
    }
}

// Brings the panels in line with their two boxes. panelPracodawcy_ and panelRodziny_ remember what
// is attached now, so ticking one box does not attach the other panel a second time. At first both
// are false: ticking the employer box attaches frame_pracodawca and sets the flag, and a second
// call with the same boxes attaches nothing.
void TePacjent::Widocznosc()
{
    // a hidden panel is let go of, so it changes nothing when the window is confirmed
    const bool pracodawca = cbPracodawca->isChecked(), rodzina = cbUpowaznienie->isChecked();
    if (pracodawca != panelPracodawcy_)
        p_.PodlaczPanelPracodawcy(pracodawca ? frame_pracodawca : nullptr);
    if (rodzina != panelRodziny_)
        p_.PodlaczPanelUpowaznionego(rodzina ? frame_rodzina : nullptr);
    panelPracodawcy_ = pracodawca;
    panelRodziny_ = rodzina;
    frame_pracodawca->setVisible(pracodawca);
    frame_rodzina->setVisible(rodzina);
    bSkopiujPacjenta->setVisible(rodzina);
}

// The order matters: the panels are applied first, then the name is split, and only then are the
// sex and birth date worked out from the finished data. It neither checks nor closes anything, so
// it can run several times while the window is open.
void TePacjent::Zapisz()
{
    p_.ApplyDanePanels();
    if (frame_pacjent->Dane())
        p_.Odbiorca()->CopyFrom(frame_pacjent->Dane());
    // the party editor takes a person's name in one field; the list, the prints and the
    // templates want both parts, and the sex follows the PESEL or else the first name
    UzupelnijImieINazwisko(p_.Odbiorca());
    // The first name is there for this check because UzupelnijImieINazwisko has just run. When
    // neither PESEL nor name decides, the result is b_Oni and the sex stored earlier stays.
    if (const TWoxGlyph plec = PersonGlyph(p_.Odbiorca()->PESEL(), p_.Odbiorca()->Imie(), false); plec != b_Oni)
        p_.SetKobieta(plec == b_Ona);
    // the age the lists and prints show is counted from the birth date, which a valid PESEL
    // gives when none was entered
    if (TDane* d = p_.Odbiorca(); d->DataUrodzenia() == 0 && !d->PESEL().isEmpty())
        if (const TDateTime urodzony = DataUrodzeniaPESEL(d->PESEL()); urodzony > 0)
            d->SetDataUrodzenia(urodzony);
    p_.SetLekarz(eLekarz->text());
    p_.SetNFZ(eNFZ->text());
    p_.SetNumerUbezp(eNumerUbezp->text());
    p_.SetUprawnienia(eUprawnienia->text());
    p_.SetGrDyspanseryjna(cbGrupaDyspanseryjna->text());
    p_.SetChorobyPrzewlekle(eChorobyPrzewlekle->text());
    p_.SetPrzewlekle(cbPrzewlekle->isChecked());
    p_.SetAlergie(eAlergie->text());
    p_.SetLeki(eLeki->text());
    p_.SetUwagi(mUwagi->toPlainText());
    p_.SetSkad(eSkad->text());
    p_.SetZgodaNaZnieczulenie(cbZgodaNaZnieczulenie->isChecked());
    p_.SetJestPracodawca(cbPracodawca->isChecked());
    p_.SetFirmaPlaci(cbFrmaPlaci->isChecked());
    p_.SetJestUpowaznienie(cbUpowaznienie->isChecked());
    p_.SetJestOpiekun(cbJestOpiekun->isChecked());
    // A tick counts only while its box is enabled: a box that is ticked but disabled is saved as
    // no consent. The same goes for SMS below.
    p_.SetChceMaile(cbChceMaile->isChecked() && cbChceMaile->isEnabled());
    p_.SetChceSMS(cbChceSMS->isChecked() && cbChceSMS->isEnabled());
}

void TePacjent::bGotoweClick()
{
    Zapisz();
    // The dictionaries learn the doctor and the medicines only on Gotowe, so values saved on the
    // way to a print do not enter them.
    DodajDoSlownikaGabinetu(QStringLiteral("Gabinet-Lekarze"), eLekarz->text());
    DodajDoSlownikaGabinetu(QStringLiteral("Gabinet-Leki"), eLeki->text());
    accept();
}

void TePacjent::bDrukujKarteDanychClick()
{
    // Saved first, because the card is made from the patient and not from the fields. The
    // documents window follows only when a card was created, and this window stays open after it.
    Zapisz();
    if (p_.UtworzKarteDanych())
        bDokumentyClick();
}

void TePacjent::bZgodaClick()
{
    Zapisz();
    if (p_.UtworzZgode())
        bDokumentyClick();
}

void TePacjent::bZdjeciaClick()
{
    // The pictures are gathered from the patient, not from the fields, so nothing has to be saved
    // before.
    QStringList obrazki;
    p_.ZbierzObrazki(obrazki);
    PokazObrazek(nullptr, &obrazki, this, 0);
}

void TePacjent::bSkopiujPacjentaClick()
{
    // Does nothing while the patient panel has no data. The link is visible only with
    // cbUpowaznienie ticked, so the family panel is attached whenever it can be clicked.
    if (frame_pacjent->Dane())
        frame_rodzina->SetDane(frame_pacjent->Dane());
}

// The same steps serve documents and prescriptions below. The patient is set before the window is
// shown, and the window is a local object, so PokazOknoPacjenta has to last until it is closed.
// Zapisz is not called, so field values typed since the last save are not in the patient yet.
void TePacjent::bWizytyClick()
{
    TeWizyty okno(this);
    okno.UstawPacjenta(&p_);
    PokazOknoPacjenta(&okno);
}

void TePacjent::bDokumentyClick()
{
    TeGabinet_Dokumenty okno(this);
    okno.UstawPacjenta(&p_);
    PokazOknoPacjenta(&okno);
}

void TePacjent::bReceptyClick()
{
    TeRecepty okno(this);
    okno.UstawPacjenta(&p_);
    PokazOknoPacjenta(&okno);
}

// Nothing comes back from the page: eLeki is left as it is.
void TePacjent::DodajLekClick() { OpenURL(StronaLekow); }
