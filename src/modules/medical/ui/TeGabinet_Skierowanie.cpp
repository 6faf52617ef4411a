/*
 * Edits one TSkierowanie, which may be a referral, a certificate, a consultation or a template for
 * them. FormShow copies the document into the widgets and Zapisz copies the widgets back, so edits
 * stay in the widgets until OK or the print preview. The fields fall into a body, which templates
 * share, and a head with doctor, urgency, date and completion, which belongs to a real document.
 * JestWzorcem decides whether the head is written, and RegulaZaswiadczenia keeps the title and the
 * visible fields in step with the two check boxes.
 */
#include "modules/medical/ui/TeGabinet_Skierowanie.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Holds the document by reference, so the caller's object must outlive the window. FormShow runs
// at the end because it writes to widgets that have to exist by then.
TeGabinet_Skierowanie::TeGabinet_Skierowanie(TSkierowanie& skierowanie, QWidget* owner) : TwoxForm(owner), s_(skierowanie)
{
    setObjectName(QStringLiteral("TeGabinet_Skierowanie"));
    setWindowTitle(QStringLiteral("Skierowanie"));
    resize(720, 620);
    auto* uklad = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    uklad->addLayout(g, 1);
    // r is the current grid row; the last widget placed in a row carries the r++ that moves on to
    // the next one.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Data wystawienia"), this), r, 0);
    eData = DataGabinetu(this, "eData");
    g->addWidget(eData, r, 1);
    g->addWidget(cbCITO = FlagaGabinetu(this, QStringLiteral("Pilne CITO"), "cbCITO"), r, 2);
    g->addWidget(cbWykonana = FlagaGabinetu(this, QStringLiteral("wykonane"), "cbWykonana"), r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Lekarz:"), this), r, 0);
    g->addWidget(eLekarz = PoleGabinetu(this, "eLekarz"), r++, 1, 1, 3);
    g->addWidget(cbZaswiadczenie = FlagaGabinetu(this, QStringLiteral("Zaświadczenie lekarskie"), "cbZaswiadczenie"), r, 1);
    g->addWidget(cbKonsultacja = FlagaGabinetu(this, QStringLiteral("Konsultacja specjalistyczna"), "cbKonsultacja"), r++, 2, 1, 2);
    g->addWidget(lbRodzaj = new QLabel(QStringLiteral("Rodzaj skierowania:"), this), r, 0);
    g->addWidget(cbRodzaj = PoleGabinetu(this, "cbRodzaj"), r++, 1, 1, 3);
    g->addWidget(lbPoradnia = new QLabel(QStringLiteral("Do poradni:"), this), r, 0);
    g->addWidget(cbPoradnia = PoleGabinetu(this, "cbPoradnia"), r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Treść rozpoznania:"), this), r, 0);
    g->addWidget(eRozpoznanie = PoleGabinetu(this, "eRozpoznanie"), r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Kod ICD-10:"), this), r, 0);
    g->addWidget(eICD10 = PoleGabinetu(this, "eICD10"), r++, 1);
    g->addWidget(lbTresc = new QLabel(QStringLiteral("Treść skierowania:"), this), r, 0);
    g->addWidget(eTresc = NotatkaGabinetu(this, "eTresc"), r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Uwagi:"), this), r, 0);
    g->addWidget(mUwagi = NotatkaGabinetu(this, "mUwagi"), r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data wykonania:"), this), r, 0);
    woxDateEdit1 = DataGabinetu(this, "woxDateEdit1");
    g->addWidget(woxDateEdit1, r++, 1);

    auto* dol = new QHBoxLayout;
    dol->addWidget(bWstawZeWzorca = LinkGabinetu(this, QStringLiteral("Wstaw ze wzorca"), QStringLiteral("bWstawZeWzorca"),
                                                 [this] { bWstawZeWzorcaClick(); }));
    dol->addWidget(bZapiszJakoWzorzec = LinkGabinetu(this, QStringLiteral("Zapisz jako wzorzec"), QStringLiteral("bZapiszJakoWzorzec"),
                                                     [this] { bZapiszJakoWzorzecClick(); }));
    dol->addWidget(woxClickableLabel1 = LinkGabinetu(this, QStringLiteral("Podgląd wydruku"), QStringLiteral("woxClickableLabel1"),
                                                     [this] { woxClickableLabel1Click(); }));
    dol->addStretch(1);
    nOK = new QPushButton(QStringLiteral("Gotowe"), this);
    nOK->setObjectName(QStringLiteral("nOK"));
    nOK->setDefault(true);
    connect(nOK, &QPushButton::clicked, this, [this] { RunHandler([this] { nOKClick(); }); });
    dol->addWidget(nOK);
    uklad->addLayout(dol);

    // The doctor field reads its suggestions from the same dictionary that nOKClick adds to, so
    // the two names must stay equal.
    eLekarz->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Lekarze")));
    // The clicked signal comes from the user and not from setChecked, which is why code that sets
    // the boxes has to call RegulaZaswiadczenia itself.
    connect(cbZaswiadczenie, &QCheckBox::clicked, this, [this] { RegulaZaswiadczenia(); });
    connect(cbKonsultacja, &QCheckBox::clicked, this, [this] { RegulaZaswiadczenia(); });
    FormShow();
}

// Creates its own document and hands it to the main constructor, then notes it in wlasne_ as the
// one to delete. With the other constructor wlasne_ stays null.
TeGabinet_Skierowanie::TeGabinet_Skierowanie(QWidget* owner) : TeGabinet_Skierowanie(*new TSkierowanie(), owner)
{
    wlasne_ = &s_;
}

// Deleting null does nothing, so a document that came from the caller is left alone.
TeGabinet_Skierowanie::~TeGabinet_Skierowanie() { delete wlasne_; }

// Runs the window modally on the caller's document and returns true when it was closed with the OK
// button.
bool TeGabinet_Skierowanie::Pokaz(TSkierowanie& skierowanie)
{
    TeGabinet_Skierowanie okno(skierowanie);
    return okno.exec() == QDialog::Accepted;
}

// A stored document is judged by the number of its store alone, even if it has a patient. The
// patient counts just while the document is in no store: a new referral made for a patient is no
// template, a new one without a patient is.
bool TeGabinet_Skierowanie::JestWzorcem() const
{
    // kept in the templates' store, or a new one that belongs to no patient
    const TBazaX1* b = s_.GetBazaX1();
    if (b)
        return b->StoreNumber() == BazaWzorcowGabinetuNumer;
    return s_.GetPacjent(false) == nullptr;
}

void TeGabinet_Skierowanie::FormShow()
{
    eData->SetDate(Date());
    const bool wzorzec = JestWzorcem();
    // Both template links make sense for a real document only, so they are hidden while a template
    // is being edited.
    bWstawZeWzorca->setVisible(!wzorzec);
    bZapiszJakoWzorzec->setVisible(!wzorzec);
    eData->SetDate(s_.Data());
    cbWykonana->setChecked(s_.Wykonane());
    eLekarz->setText(s_.LEkarz());
    cbCITO->setChecked(s_.Cito());
    WypelnijTresc(s_);
    // Today's date is offered just for a document that has not been in the database and has no
    // date. A stored document without a date keeps its empty date instead of gaining today's on
    // opening.
    if (!s_.BylWBazie() && s_.Data() == 0)
        eData->SetDate(Date());
    RegulaZaswiadczenia();
}

// Fills the body alone, so that a template can be poured over an open document without touching
// its doctor, date, urgency or completion. The rule is applied at the end, when both check boxes
// have their new state.
void TeGabinet_Skierowanie::WypelnijTresc(const TSkierowanie& s)
{
    cbZaswiadczenie->setChecked(s.Zaswiadczenie());
    cbRodzaj->setText(s.Rodzaj());
    cbPoradnia->setText(s.Poradnia());
    eTresc->setPlainText(s.Tresc());
    mUwagi->setPlainText(s.Uwagi());
    cbKonsultacja->setChecked(s.Konsultacja());
    eRozpoznanie->setText(s.Rozpoznanie());
    eICD10->setText(s.ICD10());
    RegulaZaswiadczenia();
}

// Consultation counts only together with the certificate flag. With both checked the title is
// "Konsultacja specjalistyczna"; with consultation alone it stays "Skierowanie" and the kind and
// clinic fields remain visible.
void TeGabinet_Skierowanie::RegulaZaswiadczenia()
{
    const bool zaswiadczenie = cbZaswiadczenie->isChecked();
    if (!zaswiadczenie)
        setWindowTitle(QStringLiteral("Skierowanie"));
    else
        setWindowTitle(cbKonsultacja->isChecked() ? QStringLiteral("Konsultacja specjalistyczna") : QStringLiteral("Zaświadczenie lekarskie"));
    // the text's label names the document the window holds, as its title does
    if (!zaswiadczenie)
        lbTresc->setText(QStringLiteral("Treść skierowania:"));
    else
        lbTresc->setText(cbKonsultacja->isChecked() ? QStringLiteral("Treść konsultacji:") : QStringLiteral("Treść zaświadczenia:"));
    // The casts give the braced list one common element type, which edits and labels would not
    // have by themselves.
    for (QWidget* w : {static_cast<QWidget*>(cbRodzaj), static_cast<QWidget*>(cbPoradnia), static_cast<QWidget*>(lbRodzaj),
                       static_cast<QWidget*>(lbPoradnia)})
        w->setVisible(!zaswiadczenie);
}

// Copies the widgets into s, which need not be the window's own document. The kind and the clinic
// are written even while hidden, so ticking the certificate box does not lose them.
void TeGabinet_Skierowanie::Zapisz(TSkierowanie& s, bool wzorzec)
{
    s.Lock();
    s.SetZaswiadczenie(cbZaswiadczenie->isChecked());
    s.SetRodzaj(cbRodzaj->text());
    s.SetPoradnia(cbPoradnia->text());
    s.SetTresc(eTresc->toPlainText());
    s.SetUwagi(mUwagi->toPlainText());
    s.SetKonsultacja(cbKonsultacja->isChecked());
    s.SetRozpoznanie(eRozpoznanie->text());
    s.SetICD10(eICD10->text());
    // For a template these fields of s keep the values they had, whatever the widgets show.
    if (!wzorzec) {
        s.SetLEkarz(eLekarz->text());
        s.SetCito(cbCITO->isChecked());
        s.SetData(eData->GetDate());
        s.SetWykonane(cbWykonana->isChecked());
        // An existing patient link is kept; the GUID is filled in just when it is empty and the
        // document knows its patient.
        if (s._GUIDPacjenta().isEmpty())
            if (TPacjent* p = s.GetPacjent(false))
                s.Set_GUIDPacjenta(p->sGUID());
    }
    s.Unlock();
}

void TeGabinet_Skierowanie::nOKClick()
{
    Zapisz(s_, JestWzorcem());
    // The doctor's name goes to the dictionary for a template too, although Zapisz leaves it out
    // of the template itself.
    DodajDoSlownikaGabinetu(QStringLiteral("Gabinet-Lekarze"), eLekarz->text());
    accept();
}

// DrukujRoboczy prints from the document and not from the widgets, so the edits must be written
// first. They stay in s_ even if the window is then closed without OK.
void TeGabinet_Skierowanie::woxClickableLabel1Click()
{
    Zapisz(s_, JestWzorcem());
    s_.DrukujRoboczy();
}

void TeGabinet_Skierowanie::bZapiszJakoWzorzecClick()
{
    if (!MsgAsk(QStringLiteral("Czy zapisać to skierowanie jako wzorzec na przyszłość?")))
        return;
    // The template is filled from the widgets, so it includes edits not yet saved, while s_ stays
    // unchanged. The object is handed to the template store and not deleted here.
    auto* wzorzec = new TSkierowanie();
    Zapisz(*wzorzec, true);
    BazaWzorcowGabinetu()->AddItem(wzorzec);
    MsgInfo(QStringLiteral("Zapisałem to skierowanie jako wzorzec do późniejszego wykorzystania."));
}

// Replaces the body in the widgets with that of the chosen template. The document itself changes
// when Zapisz next runs on it.
void TeGabinet_Skierowanie::bWstawZeWzorcaClick()
{
    TWoxStrings& lista = SharedStrings1();
    ListaWzorcow(lista, &TSkierowanie::StaticClass(), QString());
    TPickResult wynik;
    WybierzZListy(&lista, QStringLiteral("Wybierz wzorzec skierowania"), QString(), 0, QString(), pdAbortWhenNone, wynik);
    // dynamic_cast gives null for a missing object or one of another class, so the check below
    // covers both along with a cancelled choice.
    auto* wzorzec = dynamic_cast<TSkierowanie*>(wynik.Object);
    if (!wynik.Chosen || !wzorzec)
        return;
    WypelnijTresc(*wzorzec);
}
