/*
 * Edits one visit, or a visit template, held by reference in w_. The constructor builds the
 * controls and ends with FormShow, which fits the window to the record and has WypelnijZWizyty
 * copy its fields into the controls; ZapiszDoWizyty carries them back on "Gotowe", before
 * invoicing and when a template is saved. Both copying methods take a flag that leaves out the
 * fields belonging to one particular appointment. New prescriptions and referrals go into their
 * own lists at once, but the lines they add to this window reach the visit only when it is saved.
 */
#include "modules/medical/ui/TeWizyta.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxPickDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The time of day as a fraction of a day, in whole minutes: 06:30 is 390 / 1440, about 0.2708.
TDateTime twzCzas(const QTimeEdit* e) { return (e->time().hour() * 60 + e->time().minute()) / 1440.0; }
void twzUstawCzas(QTimeEdit* e, TDateTime d)
{
    // Rounding makes up for fractions that can't be held exactly: 45000.604 gives 869.76 minutes,
    // rounded to 870, which is 14:30. The remainder is needed close to midnight: 23:59:45 rounds
    // to 1440 minutes, and hour 24 would make an invalid QTime, so it becomes 00:00.
    const int minuty = int(std::lround((d - std::floor(d)) * 1440)) % 1440;
    e->setTime(QTime(minuty / 60, minuty % 60));
}
// Day and hour of a moment; no day, no moment.
TDateTime twzMoment(const TwoxDateEdit* dzien, const QTimeEdit* godzina)
{
    const TDateTime d = dzien->GetDate();
    // Day 45000 with 14:30 gives 45000 + 870 / 1440, about 45000.604. With an empty date the
    // result is 0 whatever hour is set, so an hour alone is not kept.
    return d == 0 ? 0 : std::floor(d) + twzCzas(godzina);
}
QTimeEdit* twzGodzina(QWidget* w, const char* nazwa)
{
    auto* e = new QTimeEdit(w);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}
QString twzPodpisTerminu(TDateTime d)
{
    QString t = ElapsedText(0, d);
    // The hour is added only to dates less than seven whole days ahead: a visit in six days shows
    // it, one in exactly seven doesn't. A past date gives a negative difference and shows it too.
    if (std::floor(d) - std::floor(Date()) < 7)
        t += QLatin1Char(' ') + FormatDatePL(QStringLiteral("hh:nn"), d);
    return t;
}
void twzDopisz(QPlainTextEdit* m, const QString& linia)
{
    // Adds the line below the present text, with a line break only if the text is not empty and
    // doesn't already end with one. The whole text is set anew, which also clears the undo history
    // of the field.
    QString t = m->toPlainText();
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    m->setPlainText(t + linia);
}
} // namespace

// The window keeps only a reference, so the visit must live at least as long as the window does.
TeWizyta::TeWizyta(TWizyta& wizyta, QWidget* owner) : TwoxForm(owner), w_(wizyta)
{
    setObjectName(QStringLiteral("TeWizyta"));
    setWindowTitle(QStringLiteral("Wizyta"));
    resize(980, 720);
    // Read once and kept for the life of the window. It may be null, which is why the handlers
    // that need a patient test it first.
    pacjent_ = w_.GetPacjent(false);
    auto* uklad = new QVBoxLayout(this);
    // Makes a link that calls a method of this window. A null method gives an empty function
    // instead of a call through a null pointer.
    auto link = [this](const QString& t, const char* n, void (TeWizyta::*m)()) {
        return LinkGabinetu(this, t, QString::fromLatin1(n), m ? std::function<void()>([this, m] { (this->*m)(); }) : std::function<void()>());
    };
    auto etykieta = [this](const QString& t) { return new QLabel(t, this); };

    // the appointment block
    pGorny = new QWidget(this);
    pGorny->setObjectName(QStringLiteral("pGorny"));
    auto* g = new QGridLayout(pGorny);
    g->setContentsMargins(0, 0, 0, 0);
    lbPacjent = new TWoxLabel(pGorny);
    lbPacjent->setObjectName(QStringLiteral("lbPacjent"));
    lbPacjent->OnClick = [this](T_woxLabel*) { lbPacjentClick(); };
    // the patient's description wraps within the three rows it spans instead of being cut
    lbPacjent->SetAutoSize(false);
    lbPacjent->SetWordWrap(true);
    lbPacjent->setMinimumWidth(150);
    g->addWidget(lbPacjent, 0, 0, 3, 2);
    g->addWidget(etykieta(QStringLiteral("Data wizyty:")), 0, 2);
    g->addWidget(eData = DataGabinetu(this, "eData"), 0, 3);
    g->addWidget(etykieta(QStringLiteral("Godzina:")), 0, 4);
    g->addWidget(eGodzina = twzGodzina(this, "eGodzina"), 0, 5);
    g->addWidget(etykieta(QStringLiteral("Czas:")), 0, 6);
    g->addWidget(eCzasTrwania = twzGodzina(this, "eCzasTrwania"), 0, 7);
    g->addWidget(etykieta(QStringLiteral("Lekarz:")), 1, 2);
    g->addWidget(eLekarz = PoleGabinetu(this, "eLekarz"), 1, 3, 1, 2);
    g->addWidget(etykieta(QStringLiteral("Fotel / Gabinet:")), 1, 5);
    g->addWidget(eFotel = PoleGabinetu(this, "eFotel"), 1, 6, 1, 2);
    g->addWidget(etykieta(QStringLiteral("Nazwa wizyty (skarga główna):")), 2, 2);
    g->addWidget(eNazwa = PoleGabinetu(this, "eNazwa"), 2, 3, 1, 5);
    auto* flagi = new QHBoxLayout;
    flagi->addWidget(cbPotwierdzona = FlagaGabinetu(this, QStringLiteral("potwierdzona"), "cbPotwierdzona"));
    flagi->addWidget(cbWykonana = FlagaGabinetu(this, QStringLiteral("wykonano"), "cbWykonana"));
    flagi->addWidget(cbAnulowano = FlagaGabinetu(this, QStringLiteral("anulowano"), "cbAnulowano"));
    flagi->addStretch(1);
    flagi->addWidget(etykieta(QStringLiteral("Następny kontakt:")));
    flagi->addWidget(eNastepnyKontakt = DataGabinetu(this, "eNastepnyKontakt"));
    flagi->addWidget(etykieta(QStringLiteral("Godzina:")));
    flagi->addWidget(eNastepnyGodzina = twzGodzina(this, "eNastepnyGodzina"));
    flagi->addWidget(cbNastepnyWykonany = FlagaGabinetu(this, QStringLiteral("wykonano"), "cbNastepnyWykonany"));
    g->addLayout(flagi, 3, 0, 1, 8);
    uklad->addWidget(pGorny);

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    // page "Zabieg"
    tsZabieg = new QWidget(pc);
    tsZabieg->setObjectName(QStringLiteral("tsZabieg"));
    {
        auto* s = new QGridLayout(tsZabieg);
        // The row counter moves on with the last item placed in a row. An item put in before that
        // one must use plain r, or the label and its field land in different rows.
        int r = 0;
        s->addWidget(etykieta(QStringLiteral("Data zgody:")), r, 0);
        auto* zgoda = new QHBoxLayout;
        zgoda->addWidget(eDataZgody = DataGabinetu(this, "eDataZgody"));
        zgoda->addWidget(eGodzinaZgody = twzGodzina(this, "eGodzinaZgody"));
        zgoda->addWidget(cbZgoda = FlagaGabinetu(this, QStringLiteral("zgoda udzielona"), "cbZgoda"));
        zgoda->addWidget(cbSprzeciw = FlagaGabinetu(this, QStringLiteral("sprzeciw"), "cbSprzeciw"));
        zgoda->addStretch(1);
        zgoda->addWidget(cbZabieg = FlagaGabinetu(this, QStringLiteral("wizyta zabiegowa"), "cbZabieg"));
        s->addLayout(zgoda, r++, 1);
        s->addWidget(etykieta(QStringLiteral("Szczegółowy opis zabiegu:")), r, 0);
        s->addWidget(eOpis = NotatkaGabinetu(this, "eOpis"), r++, 1);
        s->addWidget(etykieta(QStringLiteral("Możliwe nastepstwa i powikłania:")), r, 0);
        s->addWidget(ePowiklania = NotatkaGabinetu(this, "ePowiklania"), r++, 1);
        s->addWidget(etykieta(QStringLiteral("Możliwe rozszerzenie zabiegu:")), r, 0);
        s->addWidget(eRozszerzenie = NotatkaGabinetu(this, "eRozszerzenie"), r++, 1);
        s->addWidget(etykieta(QStringLiteral("Maksymalny koszt:")), r, 0);
        auto* koszt = new QHBoxLayout;
        koszt->addWidget(eMaxKoszt = KwotaGabinetu(this, "eMaxKoszt"));
        koszt->addStretch(1);
        bFormularz = link(QStringLiteral("Wygeneruj formularz zgody"), "bFormularz", nullptr);
        bFormularz->setEnabled(false);
        koszt->addWidget(bFormularz);
        s->addLayout(koszt, r++, 1);
    }

    // page " Wizyta "
    tsWizyta = new QWidget(pc);
    tsWizyta->setObjectName(QStringLiteral("tsWizyta"));
    {
        auto* s = new QGridLayout(tsWizyta);
        // Counts rows as on the previous page: the item that closes a row carries the increment,
        // so several pairs can share one row, as with the procedures and their code.
        int r = 0;
        s->addWidget(etykieta(QStringLiteral("Wywiad:")), r, 0);
        s->addWidget(mWywiad = NotatkaGabinetu(this, "mWywiad"), r++, 1, 1, 3);
        s->addWidget(etykieta(QStringLiteral("Badanie:")), r, 0);
        s->addWidget(eBadaniePrzedmiotowe = NotatkaGabinetu(this, "eBadaniePrzedmiotowe"), r++, 1, 1, 3);
        s->addWidget(etykieta(QStringLiteral("Procedury:")), r, 0);
        s->addWidget(cbProcedury = PoleGabinetu(this, "cbProcedury"), r, 1);
        s->addWidget(etykieta(QStringLiteral("ICD-9:")), r, 2);
        s->addWidget(cbICD9 = PoleGabinetu(this, "cbICD9"), r++, 3);
        s->addWidget(etykieta(QStringLiteral("Rozpoznanie:")), r, 0);
        s->addWidget(cbRozpoznanie = PoleGabinetu(this, "cbRozpoznanie"), r, 1);
        s->addWidget(etykieta(QStringLiteral("ICD-10:")), r, 2);
        s->addWidget(cbICD10 = PoleGabinetu(this, "cbICD10"), r++, 3);
        s->addWidget(etykieta(QStringLiteral("Uwagi:")), r, 0);
        s->addWidget(mUwagi = NotatkaGabinetu(this, "mUwagi"), r++, 1, 1, 3);
        s->addWidget(etykieta(QStringLiteral("Cena:")), r, 0);
        s->addWidget(eCena = KwotaGabinetu(this, "eCena"), r, 1);
        s->addWidget(cbVAT = FlagaGabinetu(this, QStringLiteral("Nie służy ratowaniu zdrowia, zawiera podatek VAT"), "cbVAT"), r++, 2, 1, 2);
        s->addWidget(etykieta(QStringLiteral("Fakturuj jako:")), r, 0);
        s->addWidget(eFakturujJako = PoleGabinetu(this, "eFakturujJako"), r, 1);
        s->addWidget(cbBylaFaktura = FlagaGabinetu(this, QStringLiteral("była faktura:"), "cbBylaFaktura"), r, 2);
        auto* numer = new QHBoxLayout;
        numer->addWidget(etykieta(QStringLiteral("Numer faktury:")));
        numer->addWidget(eNumerFaktury = PoleGabinetu(this, "eNumerFaktury"));
        s->addLayout(numer, r++, 3);
        auto* linki = new QHBoxLayout;
        linki->addWidget(bWstawZeWzorca = link(QStringLiteral("Wstaw ze wzorca"), "bWstawZeWzorca", &TeWizyta::bWstawZeWzorcaClick));
        linki->addWidget(bZapiszJakoWzorzec = link(QStringLiteral("Zapisz jako wzorzec"), "bZapiszJakoWzorzec",
                                                   &TeWizyta::bZapiszJakoWzorzecClick));
        linki->addWidget(woxClickableLabel1 = link(QStringLiteral("Wystaw fakturę"), "woxClickableLabel1", &TeWizyta::woxClickableLabel1Click));
        linki->addWidget(bZalaczniki = link(QStringLiteral("Załączniki"), "bZalaczniki", &TeWizyta::bZalacznikiClick));
        linki->addStretch(1);
        linki->addWidget(etykieta(QStringLiteral("Następna wizyta:")));
        linki->addWidget(bUmowNowa = link(QStringLiteral("Umów teraz"), "bUmowNowa", &TeWizyta::bUmowNowaClick));
        s->addLayout(linki, r++, 0, 1, 4);
    }

    // page "Zalecenia | Rp."
    tsZalecenia = new QWidget(pc);
    tsZalecenia->setObjectName(QStringLiteral("tsZalecenia"));
    {
        auto* s = new QGridLayout(tsZalecenia);
        int r = 0;
        s->addWidget(etykieta(QStringLiteral("Recepty:")), r, 0);
        eRp = new QListWidget(this);
        eRp->setObjectName(QStringLiteral("eRp"));
        eRp->setMaximumHeight(90);
        // The double click and the "Pokaż" link lead to the same method, so both act on the
        // current item of the list.
        connect(eRp, &QListWidget::itemDoubleClicked, this, [this] { RunHandler([this] { eRpDblClick(); }); });
        s->addWidget(eRp, r, 1);
        auto* rp = new QVBoxLayout;
        rp->addWidget(bRecepta = link(QStringLiteral("Nowa recepta"), "bRecepta", &TeWizyta::bReceptaClick));
        rp->addWidget(woxClickableLabel4 = link(QStringLiteral("Pokaż"), "woxClickableLabel4", &TeWizyta::eRpDblClick));
        rp->addWidget(bWznowienie = link(QStringLiteral("Wznowienie"), "bWznowienie", nullptr));
        s->addLayout(rp, r++, 2);
        s->addWidget(etykieta(QStringLiteral("Zalecenia:")), r, 0);
        s->addWidget(mZalecenia = NotatkaGabinetu(this, "mZalecenia"), r, 1);
        auto* dok = new QVBoxLayout;
        dok->addWidget(bDodajSkierowanie = link(QStringLiteral("Dodaj skierowanie"), "bDodajSkierowanie", &TeWizyta::bDodajSkierowanieClick));
        dok->addWidget(bDodajZaswiadczenie = link(QStringLiteral("Dodaj zaświadczenie lekarskie"), "bDodajZaswiadczenie",
                                                  &TeWizyta::bDodajZaswiadczenieClick));
        dok->addStretch(1);
        s->addLayout(dok, r++, 2);
        auto* zw = new QHBoxLayout;
        zw->addWidget(cbZwolnienie = FlagaGabinetu(this, QStringLiteral("Zwolnienie:"), "cbZwolnienie"));
        zw->addWidget(etykieta(QStringLiteral("od:")));
        zw->addWidget(eZwolnienieOd = DataGabinetu(this, "eZwolnienieOd"));
        zw->addWidget(etykieta(QStringLiteral("do:")));
        zw->addWidget(eZwolnienieDo = DataGabinetu(this, "eZwolnienieDo"));
        zw->addWidget(cbMozeChodzic = FlagaGabinetu(this, QStringLiteral("może chodzić"), "cbMozeChodzic"));
        zw->addStretch(1);
        zw->addWidget(woxClickableLabel3 = link(QStringLiteral("Oblicz ilość dni zwolnienia w tym roku"), "woxClickableLabel3",
                                                &TeWizyta::woxClickableLabel3Click));
        s->addLayout(zw, r++, 0, 1, 3);
    }
    // The treatment page is added here as well, although FormShow takes it out again at once and
    // puts it back in front only for a treatment visit.
    pc->addTab(tsWizyta, QStringLiteral(" Wizyta "));
    pc->addTab(tsZalecenia, QStringLiteral("Zalecenia | Rp."));
    pc->addTab(tsZabieg, QStringLiteral("Zabieg"));

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { nOKClick(); }); });
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    // The three fields suggest from the same dictionaries to which ZapiszDoWizyty adds their
    // texts, so a name typed in one visit can be offered in the next.
    eFotel->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Fotele")));
    eLekarz->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Lekarze")));
    eNazwa->SetSlownik(SlownikGabinetu(QStringLiteral("Gabinet-Nazwy")));
    // Has to stay last: it reaches the tabs, the button and nearly all the fields, which must
    // exist by then.
    FormShow();
}

// Creates a visit of its own and passes it to the main constructor by reference. The pointer is
// put into wlasna_ once that constructor is done, and the destructor frees the visit through it.
TeWizyta::TeWizyta(QWidget* owner) : TeWizyta(*new TWizyta(), owner) { wlasna_ = &w_; }

TeWizyta::~TeWizyta() { delete wlasna_; }

// Runs the window modally over the caller's visit and returns true only when it was accepted.
// False doesn't prove that the visit is unchanged, since invoicing saves the fields while the
// window is still open.
bool TeWizyta::Pokaz(TWizyta& wizyta)
{
    TeWizyta okno(wizyta);
    return okno.exec() == QDialog::Accepted;
}

void TeWizyta::FormShow()
{
    // Taking the page out first means a repeated call can't leave it in the tabs twice. QTabWidget
    // doesn't delete a removed page, so its controls live on and are still filled and saved for
    // visits that don't show it.
    const int zabieg = pc->indexOf(tsZabieg);
    pc->removeTab(zabieg);
    if (w_.Zabieg())
        pc->insertTab(0, tsZabieg, QStringLiteral("Zabieg"));
    // A page removed from the tabs remains a child widget, so it is hidden explicitly.
    tsZabieg->setVisible(w_.Zabieg());
    // A locked visit can be looked at but not confirmed; nOKClick tests the lock once more.
    bGotowe->setEnabled(!w_.Zablokowana());
    // A template has no appointment, so the upper panel goes, and so does the link that would save
    // a template as another template.
    const bool wzorzec = w_.JestWzorcem();
    if (wzorzec) {
        setWindowTitle(QStringLiteral("Wzorzec - ") + w_.RodzajWizyty());
        pGorny->setVisible(false);
        bZapiszJakoWzorzec->setVisible(false);
    } else {
        setWindowTitle(w_.RodzajWizyty());
    }
    WypelnijZWizyty(w_, wzorzec);
    pc->setCurrentIndex(0);
}

// Without a next visit the link invites to book one; otherwise it shows when that visit is due.
void TeWizyta::podpisUmowNowa(TWizyta* nastepna)
{
    bUmowNowa->setText(nastepna ? twzPodpisTerminu(nastepna->Data()) : QStringLiteral("Umów teraz"));
}

// Copies a record into the controls. With zWzorca set, the appointment, consent, invoice and sick
// leave fields are left as they stand, so a template can be put into a visit already in progress
// without moving its date or doctor.
void TeWizyta::WypelnijZWizyty(TWizyta& w, bool zWzorca)
{
    if (!zWzorca) {
        // One stored moment feeds two controls: the whole part is the day and the fraction the
        // hour. ZapiszDoWizyty puts them together again with twzMoment. The next contact and the
        // consent are split in the same way.
        eData->SetDate(std::floor(w.Data()));
        twzUstawCzas(eGodzina, w.Data());
        twzUstawCzas(eCzasTrwania, w.CzasTrwania());
        eLekarz->setText(w.Lekarz());
        eFotel->setText(w.Fotel());
        eNazwa->setText(w.Nazwa());
        cbPotwierdzona->setChecked(w.Potwierdzona());
        cbWykonana->setChecked(w.Wykonana());
        cbAnulowano->setChecked(w.Anulowana());
        eNastepnyKontakt->SetDate(std::floor(w.NastepnyKontakt()));
        twzUstawCzas(eNastepnyGodzina, w.NastepnyKontakt());
        cbNastepnyWykonany->setChecked(w.NastepnyWykonanyy());
        eDataZgody->SetDate(std::floor(w.DataZgody()));
        twzUstawCzas(eGodzinaZgody, w.DataZgody());
        cbZgoda->setChecked(w.Zgoda());
        cbSprzeciw->setChecked(w.Sprzeciw());
        QString tekst;
        OpisPacjentaHTML(pacjent_, lbPacjent, true, tekst);
        // The visit being edited is passed along as the point of reference for finding the next
        // one. Without a patient the search is skipped and the default caption is shown.
        podpisUmowNowa(pacjent_ ? NastepnaWizyta(pacjent_, &w_) : nullptr);
        cbBylaFaktura->setChecked(w.BylaFaktura());
        eNumerFaktury->setText(w.NumerFaktury());
        cbZwolnienie->setChecked(w.Zwolnienie());
        eZwolnienieOd->SetDate(w.ZwolnienieOd());
        eZwolnienieDo->SetDate(w.ZwolnienieDo());
        cbMozeChodzic->setChecked(w.MozeChodzic());
    }
    // From here on the fields are filled from a template as well. They are replaced, not merged,
    // so text typed earlier in them gives way to the text of the template.
    cbZabieg->setChecked(w.Zabieg());
    eCena->SetValue(w.Naleznosc());
    eFakturujJako->setText(w.FakturujJako());
    mWywiad->setPlainText(w.Wywiad());
    eBadaniePrzedmiotowe->setPlainText(w.BadaniePrzedmiotowe());
    mUwagi->setPlainText(w.Uwagi());
    mZalecenia->setPlainText(w.Zalecenia());
    // Emptied first, because this method runs again after invoicing and after a template is
    // chosen, and the numbers would otherwise pile up. The pattern takes a run of line breaks as
    // one separator, so "A\r\n\r\nB" gives two items, A and B.
    eRp->clear();
    for (const QString& numer : w.Recepta().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        eRp->addItem(numer);
    cbRozpoznanie->setText(w.Rozpoznanie());
    cbICD10->setText(w.ICD10());
    cbProcedury->setText(w.Procedury());
    cbICD9->setText(w.ICD9());
    cbVAT->setChecked(w.VAT());
    eOpis->setPlainText(w.Opis());
    ePowiklania->setPlainText(w.Powiklania());
    eRozszerzenie->setPlainText(w.Rozszerzenie());
    eMaxKoszt->SetValue(w.MaxKoszt());
}

// Copies the controls into a record, the counterpart of WypelnijZWizyty. With wzorzec set, the
// appointment, consent, invoice and sick leave fields of the record are not touched. A field added
// to one of the two methods belongs in the same branch of the other.
void TeWizyta::ZapiszDoWizyty(TWizyta& w, bool wzorzec)
{
    // All the setters run between Lock and Unlock. Each way out must unlock exactly once: the
    // normal path does it at the end, the exception path in the catch block before throwing on.
    // Values set before an exception stay in the record.
    w.Lock();
    try {
        if (!wzorzec) {
            w.SetWykonana(cbWykonana->isChecked());
            w.SetAnulowana(cbAnulowano->isChecked());
            w.SetPotwierdzona(cbPotwierdzona->isChecked());
            // An empty date is stored as 0, and the hour shown beside it is dropped. The same
            // holds for the next contact and the consent.
            w.SetData(twzMoment(eData, eGodzina));
            w.SetCzasTrwania(twzCzas(eCzasTrwania));
            w.SetNastepnyKontakt(twzMoment(eNastepnyKontakt, eNastepnyGodzina));
            w.SetNastepnyWykonanyy(cbNastepnyWykonany->isChecked());
            w.SetLekarz(eLekarz->text());
            w.SetFotel(eFotel->text());
            w.SetNazwa(eNazwa->text());
            w.SetBylaFaktura(cbBylaFaktura->isChecked());
            w.SetNumerFaktury(eNumerFaktury->text());
            w.SetZwolnienieOd(eZwolnienieOd->GetDate());
            w.SetZwolnienieDo(eZwolnienieDo->GetDate());
            w.SetZwolnienie(cbZwolnienie->isChecked());
            w.SetMozeChodzic(cbMozeChodzic->isChecked());
            w.SetDataZgody(twzMoment(eDataZgody, eGodzinaZgody));
            w.SetZgoda(cbZgoda->isChecked());
            w.SetSprzeciw(cbSprzeciw->isChecked());
            // Only a real visit feeds the dictionaries. Saving a template never gets here, so it
            // adds no chair, doctor or visit name.
            DodajDoSlownikaGabinetu(QStringLiteral("Gabinet-Fotele"), eFotel->text());
            DodajDoSlownikaGabinetu(QStringLiteral("Gabinet-Lekarze"), eLekarz->text());
            DodajDoSlownikaGabinetu(QStringLiteral("Gabinet-Nazwy"), eNazwa->text());
        }
        w.SetZabieg(cbZabieg->isChecked());
        w.SetFakturujJako(eFakturujJako->text());
        w.SetNaleznosc(eCena->GetValue());
        w.SetWywiad(mWywiad->toPlainText());
        w.SetBadaniePrzedmiotowe(eBadaniePrzedmiotowe->toPlainText());
        w.SetUwagi(mUwagi->toPlainText());
        w.SetZalecenia(mZalecenia->toPlainText());
        // The numbers go back as one text with a line break between them, the form that
        // WypelnijZWizyty splits. An empty list gives an empty text.
        QStringList numery;
        for (int i = 0; i < eRp->count(); ++i)
            numery << eRp->item(i)->text();
        w.SetRecepta(numery.join(QStringLiteral("\r\n")));
        w.SetRozpoznanie(cbRozpoznanie->text());
        w.SetICD10(cbICD10->text());
        w.SetProcedury(cbProcedury->text());
        w.SetICD9(cbICD9->text());
        w.SetOpis(eOpis->toPlainText());
        w.SetPowiklania(ePowiklania->toPlainText());
        w.SetRozszerzenie(eRozszerzenie->toPlainText());
        w.SetMaxKoszt(eMaxKoszt->GetValue());
        // the same flag as "sprzeciw": the VAT box, saved last, decides
        w.SetVAT(cbVAT->isChecked());
    } catch (...) {
        // Without this a failing setter would leave the record locked for good, since the Unlock
        // below is skipped when an exception passes.
        w.Unlock();
        throw;
    }
    w.Unlock();
}

void TeWizyta::nOKClick()
{
    // The button is already disabled for a locked visit when the window opens; this test also
    // covers a visit locked since then.
    if (w_.Zablokowana())
        MsgErrorAbort(QStringLiteral("Wizyta została zablokowana."));
    // Saving comes before accept, so an exception on the way leaves the window open with the typed
    // data still in it.
    ZapiszDoWizyty(w_, w_.JestWzorcem());
    accept();
}

void TeWizyta::bReceptaClick()
{
    TPacjent* p = pacjent_;
    // The lines below use the patient without another test, so they count on MsgErrorAbort not
    // returning.
    if (!p)
        MsgErrorAbort(QStringLiteral("Wizyta nie ma pacjenta."));
    auto* r = new TRecepta();
    UstawPacjentaRecepty(r, p);
    // The date, the link to this visit and the number from the pool are all set before the record
    // is offered to the list, so it arrives there complete.
    r->Lock();
    r->SetData(Date());
    r->Set_GUIDWizyty(w_.sGUID());
    r->SetNumer(PobierzNumerRecepty());
    r->Unlock();
    // When the prescription is not added, the method stops here and neither the list of numbers
    // nor the recommendations get an entry.
    if (!DodajDoListy(BazaRecept(), r, false))
        return;
    // The number is read from the record after it was added, so the list shows what the record
    // holds now. eRpDblClick later finds the prescription by this very text.
    eRp->addItem(r->Numer());
    QString leki = r->ListaLekow();
    // The order of the two replacements matters. Line breaks inside an item become spaces first,
    // and then each "#" becomes a line break: "A\r\n1x1#B" turns into "A 1x1" and "B" on separate
    // lines. The other way round, the new breaks would be turned into spaces too.
    leki.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    leki.replace(QLatin1Char('#'), QStringLiteral("\r\n"));
    twzDopisz(mZalecenia, QStringLiteral("* Rp. ") + leki);
}

void TeWizyta::eRpDblClick()
{
    // Nothing happens when no item is current or when no prescription is found under that number.
    QListWidgetItem* item = eRp->currentItem();
    if (!item)
        return;
    if (TRecepta* r = ZnajdzRecepte(item->text()))
        r->DrukujRoboczy();
}

void TeWizyta::lbPacjentClick()
{
    // The description is built again only when the edit reports success; otherwise the label still
    // matches the patient.
    if (pacjent_ && pacjent_->EdytujProsto()) {
        QString tekst;
        OpisPacjentaHTML(pacjent_, lbPacjent, true, tekst);
    }
}

void TeWizyta::bWstawZeWzorcaClick()
{
    TWoxStrings& lista = SharedStrings1();
    ListaWzorcow(lista, &TWizyta::StaticClass(), QString());
    TPickResult wynik;
    WybierzZListy(&lista, QStringLiteral("Wybierz wzorzec wizyty"), QString(), 0, QString(), pdAbortWhenNone, wynik);
    // The cast gives null for an object of another type, so one test below covers both no choice
    // and an unsuitable object.
    auto* wzorzec = dynamic_cast<TWizyta*>(wynik.Object);
    if (!wynik.Chosen || !wzorzec)
        return;
    // The flag keeps the date, doctor, consent and invoice data of the current visit. Only the
    // controls change here; the visit itself gets the new texts when it is saved.
    WypelnijZWizyty(*wzorzec, true);
}

void TeWizyta::bZapiszJakoWzorzecClick()
{
    // Serves both as the text suggested in the prompt and as the place where the answer comes
    // back. A prompt that is not set up counts as cancelled.
    QString nazwa = QStringLiteral("Nazwa wzorca");
    if (!GabinetHooks.PodajTekst || !GabinetHooks.PodajTekst(QStringLiteral("Zapisz wzorzec"), QStringLiteral("Nazwa wzorca"), nazwa))
        return;
    // Trimmed before the tests, so a name made only of spaces is refused and " Kontrola " is
    // compared as "Kontrola".
    nazwa = nazwa.trimmed();
    if (nazwa.isEmpty())
        return;
    // only the same name is taken; a name that merely shares words with another is a new one
    if (JestWzorzecONazwie(nazwa))
        MsgErrorAbort(QStringLiteral("Już istnieje wzorzec o takiej nazwie."));
    if (!MsgAsk(QStringLiteral("Czy zapisać tę wizytę jako wzorzec na przyszłość?\r\n") + nazwa))
        return;
    // The template is a separate record filled from the controls, so it takes over even edits not
    // yet saved to the visit, and the visit stays unchanged.
    auto* wzorzec = new TWizyta();
    ZapiszDoWizyty(*wzorzec, true);
    // Must be set here, because ZapiszDoWizyty doesn't write the name when saving a template. The
    // record goes into the store only after that, already named.
    wzorzec->SetNazwa(nazwa);
    BazaWzorcowGabinetu()->AddItem(wzorzec);
    // Counted after the addition, so the number in the message includes the new template.
    MsgInfo(QStringLiteral("Zapisałem tę wizytę jako wzorzec do późniejszego wykorzystania.\r\nIlość wzorców w programie: ") +
            QString::number(BazaWzorcowGabinetu()->Count()));
}

void TeWizyta::woxClickableLabel3Click()
{
    // Without a patient there is nothing to sum up, and the click is ignored without a message.
    if (!pacjent_)
        return;
    MsgInfo(QStringLiteral("Zwolnienia w tym roku:\r\n") + OpisZwolnien(pacjent_, true) + QStringLiteral("\r\n") +
            pacjent_->GetNazwaObiektu());
}

void TeWizyta::woxClickableLabel1Click()
{
    // Stops before anything is saved; the code below saves the fields as those of a real visit and
    // relies on this call not returning for a template.
    if (w_.JestWzorcem())
        MsgErrorAbort(QStringLiteral("Wzorzec nie może być fakturowany!"));
    // a locked visit keeps its fields: only the invoice marks change
    if (!w_.Zablokowana())
        ZapiszDoWizyty(w_, false);
    // The fields were saved just above, so the invoice is made from what the screen shows, not
    // from the state at opening. For a locked visit it is made from the stored data.
    w_.WystawFakture();
    cbBylaFaktura->setChecked(w_.BylaFaktura());
    eNumerFaktury->setText(w_.NumerFaktury());
    // Shows the visit as it stands after invoicing. For a locked visit, whose controls were not
    // saved, this also puts the stored values back over anything typed in them.
    WypelnijZWizyty(w_, false);
}

// Shared by the referral and the medical certificate, which differ only in the flag set on the new
// document.
void TeWizyta::nowySkierowanie(bool zaswiadczenie)
{
    TPacjent* p = pacjent_;
    if (!p)
        MsgErrorAbort(QStringLiteral("Wizyta nie ma pacjenta."));
    auto* s = new TSkierowanie(0, p);
    s->Lock();
    s->Set_GUIDPacjenta(p->sGUID());
    // The code and the diagnosis come from the controls, so the document gets what was just typed
    // even if the visit has not been saved yet.
    s->SetICD10(cbICD10->text());
    s->SetRozpoznanie(cbRozpoznanie->text());
    s->SetLEkarz(w_.Lekarz());
    s->SetZaswiadczenie(zaswiadczenie);
    s->Unlock();
    // The document goes into the patient's own list, not into the visit. If it is not added, no
    // line about it appears in the recommendations.
    if (!DodajDoListy(p->ListaDokumentow(), s, false))
        return;
    // The kind and the clinic are read only after the document was added, so the line follows the
    // values it holds at that point.
    twzDopisz(mZalecenia, QStringLiteral("* Skierowanie ") + JoinTwo(s->Rodzaj(), s->Poradnia(), QStringLiteral(" ")));
}

void TeWizyta::bDodajSkierowanieClick() { nowySkierowanie(false); }
void TeWizyta::bDodajZaswiadczenieClick() { nowySkierowanie(true); }

void TeWizyta::bUmowNowaClick()
{
    TPacjent* p = pacjent_;
    if (!p)
        return;
    // A later visit already booked doesn't block another one, it only calls for a confirmation
    // that shows its date. Answering no leaves everything as it was.
    if (TWizyta* n = NastepnaWizyta(p, &w_)) {
        const TDane* d = p->Odbiorca();
        if (!MsgAsk(d->Imie() + QLatin1Char(' ') + d->Nazwisko() +
                    QStringLiteral(" jest już umówiony na kolejną wizytę. Umówić jeszcze jedną?\r\n") +
                    FormatDatePL(QStringLiteral("d-mm-yyyy hh:nn"), n->Data())))
            return;
    }
    // The caption changes only when a visit was really booked; with no new visit the link keeps
    // the text it had.
    if (TWizyta* nowa = UmowWizyte(p, true))
        bUmowNowa->setText(twzPodpisTerminu(nowa->Data()));
}

void TeWizyta::bZalacznikiClick() { w_.PokazZalaczniki(); }
