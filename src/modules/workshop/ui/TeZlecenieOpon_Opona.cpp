/*
 * Edits one tyre through separate widgets: Wczytaj copies its fields into them, Przelicz keeps the
 * title and the decoded hints in step while the user types, and Zapisz checks the position and
 * writes everything back. The tyre's fields stay as they were until Zapisz runs, which happens on
 * "Gotowe" and also before a label is printed. A size can be entered as one text in the first size
 * box, and eAExit splits it over the three boxes. Wczytaj has to run before the window is used, as
 * it sets the tyre the handlers work on.
 */
#include "modules/workshop/ui/TeZlecenieOpon_Opona.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "modules/workshop/woxDef_Opony.h"
#include "registers/algoTabele.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"
#include "ui/woxPickDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Splits a tyre size at the first slash and the first R after it, in either letter case. "205/55
// r16 91V" gives a = "205", b = "55" and r = "16". On false the three outputs are left untouched,
// so the caller can keep what it had.
bool RozbijRozmiarOpony(const QString& tekst, QString& a, QString& b, QString& r)
{
    const QString t = tekst.toUpper();
    const int ukosnik = t.indexOf(QLatin1Char('/'));
    if (ukosnik < 0 || !t.contains(QLatin1Char('R')))
        return false;
    const QString reszta = t.mid(ukosnik + 1);
    const int litera = reszta.indexOf(QLatin1Char('R'));
    // The R found by the first test may stand before the slash, as in "R16/205"; such a text is
    // refused here.
    if (litera < 0)
        return false;
    a = t.left(ukosnik).trimmed();
    b = reszta.left(litera).trimmed();
    // Trimmed before the cut, so "R 16 91V" also gives "16"; whatever follows the first space,
    // such as the load and speed indices, is dropped.
    r = reszta.mid(litera + 1).trimmed().section(QLatin1Char(' '), 0, 0);
    return true;
}

namespace {
// Zero for max or szer means no limit is set on the length or the width.
TwoxEdit* ooEdit(QWidget* parent, const char* nazwa, int max = 0, int szer = 0)
{
    auto* e = new TwoxEdit(parent);
    e->setObjectName(QString::fromLatin1(nazwa));
    if (max > 0)
        e->setMaxLength(max);
    if (szer > 0)
        e->setMaximumWidth(szer);
    return e;
}
} // namespace

TeZlecenieOpon_Opona::TeZlecenieOpon_Opona(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dane opony"));
    resize(640, 520);
    auto* uklad = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    eProducent = ooEdit(this, "eProducent");
    form->addRow(QStringLiteral("Producent:"), eProducent);
    eModel = ooEdit(this, "eModel");
    form->addRow(QStringLiteral("Model:"), eModel);
    auto* rozmiar = new QHBoxLayout;
    // No length limit here, unlike the other two size boxes: a whole size such as "205/55R16" is
    // typed or inserted in this box, and a limit of 3 would cut it before eAExit could split it.
    eA = ooEdit(this, "eA", 0, 90);
    eB = ooEdit(this, "eB", 3, 60);
    eR = ooEdit(this, "eR", 3, 60);
    rozmiar->addWidget(eA);
    rozmiar->addWidget(new QLabel(QStringLiteral("/"), this));
    rozmiar->addWidget(eB);
    rozmiar->addWidget(new QLabel(QStringLiteral("R"), this));
    rozmiar->addWidget(eR);
    bTypowyRozmiar = LinkEdytora(this, QStringLiteral("Wstaw typowy rozmiar"), "bTypowyRozmiar");
    rozmiar->addWidget(bTypowyRozmiar);
    rozmiar->addStretch(1);
    form->addRow(QStringLiteral("Rozmiar:"), rozmiar);
    auto* indeksy = new QHBoxLayout;
    eNosnosc = ooEdit(this, "eNosnosc", 3, 60);
    lbIndeksN = new QLabel(this);
    lbIndeksN->setObjectName(QStringLiteral("lbIndeksN"));
    ePredkosc = ooEdit(this, "ePredkosc", 1, 40);
    lbIndeksP = new QLabel(this);
    lbIndeksP->setObjectName(QStringLiteral("lbIndeksP"));
    indeksy->addWidget(new QLabel(QStringLiteral("Nośność"), this));
    indeksy->addWidget(eNosnosc);
    indeksy->addWidget(lbIndeksN);
    indeksy->addSpacing(12);
    indeksy->addWidget(new QLabel(QStringLiteral("Prędkość"), this));
    indeksy->addWidget(ePredkosc);
    indeksy->addWidget(lbIndeksP);
    indeksy->addStretch(1);
    form->addRow(QString(), indeksy);
    auto* dot = new QHBoxLayout;
    eDOT = ooEdit(this, "eDOT", 8, 100);
    lbDOT = new QLabel(this);
    lbDOT->setObjectName(QStringLiteral("lbDOT"));
    dot->addWidget(eDOT);
    dot->addWidget(lbDOT, 1);
    form->addRow(QStringLiteral("DOT:"), dot);
    eBieznik = new TwoxCalcEdit(this);
    eBieznik->setObjectName(QStringLiteral("eBieznik"));
    eBieznik->setMaximumWidth(100);
    form->addRow(QStringLiteral("Bieżnik:"), eBieznik);
    eUwagi = new TwoxMemo(this);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    eUwagi->setMaximumHeight(60);
    form->addRow(QStringLiteral("Uwagi:"), eUwagi);
    uklad->addLayout(form);

    auto* znaki = new QGridLayout;
    auto pole = [&](const QString& napis, const char* nazwa, int w, int k) {
        auto* c = new QCheckBox(napis, this);
        c->setObjectName(QString::fromLatin1(nazwa));
        znaki->addWidget(c, w, k);
        return c;
    };
    cbZimowa = pole(QStringLiteral("M+S zimowa"), "cbZimowa", 0, 0);
    cbFelga = pole(QStringLiteral("z felgą"), "cbFelga", 0, 1);
    cbCzujnik = pole(QStringLiteral("z czujnikiem"), "cbCzujnik", 0, 2);
    cbXL = pole(QStringLiteral("XL wzmocniona"), "cbXL", 1, 0);
    cbFR = pole(QStringLiteral("FR ochrona felgi"), "cbFR", 1, 1);
    cbROF = pole(QStringLiteral("ROF run on flat"), "cbROF", 1, 2);
    uklad->addLayout(znaki);
    auto* pozycje = new QHBoxLayout;
    // The group makes the five choices exclusive. Wczytaj also fetches it through rbKomplet to
    // lift that rule for a moment.
    auto* grupa = new QButtonGroup(this);
    auto radio = [&](const QString& napis, const char* nazwa) {
        auto* r = new QRadioButton(napis, this);
        r->setObjectName(QString::fromLatin1(nazwa));
        grupa->addButton(r);
        pozycje->addWidget(r);
        return r;
    };
    rbLP = radio(QStringLiteral("LP lewa przód"), "rbLP");
    rbPP = radio(QStringLiteral("PP prawa przód"), "rbPP");
    rbLT = radio(QStringLiteral("LT lewa tył"), "rbLT");
    rbPT = radio(QStringLiteral("PT prawa tył"), "rbPT");
    rbKomplet = radio(QStringLiteral("komplet 4 opon"), "rbKomplet");
    rbKomplet->setChecked(true);
    pozycje->addStretch(1);
    uklad->addLayout(pozycje);
    uklad->addStretch(1);

    auto* dol = new QHBoxLayout;
    bEtykieta = LinkEdytora(this, QStringLiteral("Drukuj etykietę"), "bEtykieta");
    bEtykieta->setToolTip(QStringLiteral("wymyśl kod zawierający głównie litery"));
    bZalaczniki = LinkEdytora(this, QStringLiteral("Załączniki"), "bZalaczniki");
    dol->addWidget(bEtykieta);
    dol->addWidget(bZalaczniki);
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    eProducent->SetSlownik(SlownikWgNazwy(QStringLiteral("Opony-Producenci")));
    eModel->SetSlownik(SlownikWgNazwy(QStringLiteral("Opony-Modele")));
    // These are the text boxes Przelicz reads. The signal also fires on setText, so Przelicz runs
    // many times during Wczytaj with half the boxes filled; it only writes the title and labels,
    // so it can be repeated freely.
    for (TwoxEdit* e : {eA, eB, eR, eNosnosc, ePredkosc, eDOT, eProducent, eModel})
        connect(e, &QLineEdit::textChanged, this, [this] { Przelicz(); });
    // Only the marks that appear in the title are connected; rim, sensor and run-flat don't affect
    // it.
    for (QCheckBox* c : {cbZimowa, cbXL, cbFR})
        connect(c, &QCheckBox::toggled, this, [this] { Przelicz(); });
    // Split when editing ends, not on each key: "205/55R" already passes the parser, so the size
    // would be taken apart before its last number was typed.
    connect(eA, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { eAExit(); }); });
    bTypowyRozmiar->OnClick = [this](T_woxLabel*) { RunHandler([this] { bTypowyRozmiarClick(); }); };
    bEtykieta->OnClick = [this](T_woxLabel*) { RunHandler([this] { bEtykietaClick(); }); };
    bZalaczniki->OnClick = [this](T_woxLabel*) { RunHandler([this] { bZalacznikiClick(); }); };
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

void TeZlecenieOpon_Opona::Wczytaj(TOpona* o)
{
    opona_ = o;
    // The tyre's own order is preferred, with its owner as the fallback. If neither gives an
    // order, a tyre outside any list may still be entered as a set.
    TZlecenieOpon* z = o->Zlecenie() ? o->Zlecenie() : dynamic_cast<TZlecenieOpon*>(o->Owner());
    // a set of four only as the first tyre of a new set
    rbKomplet->setVisible(o->ParentList() == nullptr && (!z || z->IleOpon() == 0));
    eProducent->setText(o->Producent());
    eModel->setText(o->Model());
    eA->setText(o->RozmiarA());
    eB->setText(o->RozmiarB());
    eR->setText(o->RozmiarR());
    eNosnosc->setText(o->Nosnosc());
    ePredkosc->setText(o->Predkosc());
    eDOT->setText(o->DOT());
    eBieznik->SetValue(o->Bieznik());
    eUwagi->setPlainText(o->Uwagi());
    cbZimowa->setChecked(o->Zimowa());
    cbFelga->setChecked(o->Felga());
    cbCzujnik->setChecked(o->Czujnik());
    cbXL->setChecked(o->XL());
    cbFR->setChecked(o->FR());
    cbROF->setChecked(o->RunOnFlat());
    // The first flag found wins, and the set of four comes last, so it is preselected for a new
    // tyre with no position. Visibility is asked relative to this window because Edytuj loads the
    // tyre before showing it, when a plain isVisible would still be false.
    if (o->LewaPrzod())
        rbLP->setChecked(true);
    else if (o->PrawaPrzod())
        rbPP->setChecked(true);
    else if (o->LewaTyl())
        rbLT->setChecked(true);
    else if (o->PrawaTyl())
        rbPT->setChecked(true);
    else if (rbKomplet->isVisibleTo(this) || o->Komplet4())
        rbKomplet->setChecked(true);
    else {
        // a tyre without a position has none chosen: the user picks it
        auto* grupa = rbKomplet->group();
        // An exclusive group doesn't let its checked button be unchecked. The constructor checked
        // rbKomplet, so without lifting the rule it would stay chosen while hidden.
        grupa->setExclusive(false);
        rbKomplet->setChecked(false);
        grupa->setExclusive(true);
    }
    Przelicz();
}

// Recomputed after the base class has handled the event, so the title and hints match the boxes
// when the window appears.
void TeZlecenieOpon_Opona::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    Przelicz();
}

// With all three size boxes filled the title describes the tyre, for example 205, 55, 16, speed V
// and load 91 on a winter tyre end it with "205/55 R16 V91 M+S". With one of them empty it falls
// back to "Dane opony" with the producer and model.
void TeZlecenieOpon_Opona::Przelicz()
{
    if (!eR->text().isEmpty() && !eA->text().isEmpty() && !eB->text().isEmpty()) {
        WoxValues v {eProducent->text(), eModel->text(), QString(eA->text() + QLatin1Char('/') + eB->text()),
                     QString(QStringLiteral("R") + eR->text()), QString(ePredkosc->text() + eNosnosc->text())};
        if (cbZimowa->isChecked())
            v << QStringLiteral("M+S");
        if (cbXL->isChecked())
            v << QStringLiteral("XL");
        if (cbFR->isChecked())
            v << QStringLiteral("FR");
        setWindowTitle(JoinValues(QStringLiteral(" "), v));
    } else {
        WoxValues v;
        v << QStringLiteral("Dane opony") << eProducent->text() << eModel->text();
        setWindowTitle(JoinValues(QStringLiteral(" "), v));
    }
    lbDOT->setText(OpisDOT(eDOT->text()));
    // Zero stands for an index with no known value, for both load and speed, and leaves the hint
    // blank instead of showing "0 kg" or "0 km/h".
    const int kg = NosnoscOpony(eNosnosc->text());
    lbIndeksN->setText(kg ? QString::number(kg) + QStringLiteral(" kg") : QString());
    const int kmh = PredkoscOpony(ePredkosc->text());
    lbIndeksP->setText(kmh ? QString::number(kmh) + QStringLiteral(" km/h") : QString());
}

// A text that isn't a full size, such as a plain "205", returns early and leaves the other two
// boxes alone. After a split the first box holds no slash, so leaving it again changes nothing.
void TeZlecenieOpon_Opona::eAExit()
{
    QString a, b, r;
    if (!RozbijRozmiarOpony(eA->text(), a, b, r))
        return;
    eA->setText(a);
    eB->setText(b);
    eR->setText(r);
    Przelicz();
}

void TeZlecenieOpon_Opona::bTypowyRozmiarClick()
{
    const QString plik = ProgramFolderCached() + QStringLiteral("warsztat-rozmiary.wox");
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        MsgErrorAbortJoin({QStringLiteral("Nie można otworzyć pliku:"), QStringLiteral("\r\n"), plik});
    TWoxStrings lista;
    // Trimming removes stray spaces and line-end characters, and blank lines are skipped so they
    // don't become empty choices.
    for (const QString& wiersz : DecodeTextFile(f.readAll()).split(QLatin1Char('\n')))
        if (!wiersz.trimmed().isEmpty())
            lista.Add(wiersz.trimmed());
    TPickResult wynik;
    WybierzZListy(&lista, QStringLiteral("Wybierz typowy rozmiar"), QString(), 0, QString(), 0, wynik);
    if (!wynik.Chosen)
        return;
    // The picked line goes through the same split as typed text. The call is explicit because
    // setText doesn't emit editingFinished. A line the parser refuses stays whole in the first
    // box.
    eA->setText(wynik.Text);
    eAExit();
}

// The position is checked before anything is written, so a refused save leaves the tyre unchanged
// and unlocked. This relies on MsgErrorAbort not returning. A checked but hidden rbKomplet doesn't
// count as a choice.
void TeZlecenieOpon_Opona::Zapisz()
{
    if (!rbLP->isChecked() && !rbPP->isChecked() && !rbLT->isChecked() && !rbPT->isChecked()
        && !(rbKomplet->isChecked() && rbKomplet->isVisibleTo(this)))
        MsgErrorAbort(QStringLiteral("Trzeba wybrać położenie opony!"));
    // Only the model is passed on to its dictionary here; the producer isn't.
    DodajDoSlownika(SlownikWgNazwy(QStringLiteral("Opony-Modele")), eModel->text());
    TOpona* o = opona_;
    o->Lock();
    o->SetUwagi(eUwagi->toPlainText());
    o->SetDOT(eDOT->text().trimmed());
    o->SetProducent(eProducent->text().trimmed());
    o->SetModel(eModel->text().trimmed());
    o->SetBieznik(eBieznik->GetValue());
    o->SetFR(cbFR->isChecked());
    o->SetXL(cbXL->isChecked());
    o->SetZimowa(cbZimowa->isChecked());
    o->SetRunOnFlat(cbROF->isChecked());
    o->SetFelga(cbFelga->isChecked());
    o->SetCzujnik(cbCzujnik->isChecked());
    o->SetRozmiarA(eA->text().trimmed());
    o->SetRozmiarB(eB->text().trimmed());
    o->SetRozmiarR(eR->text().trimmed());
    o->SetNosnosc(eNosnosc->text().trimmed());
    o->SetPredkosc(ePredkosc->text().trimmed());
    // The group allows one choice, so at most one position becomes true. For a set all four are
    // false and only the set flag is on, which is the state RozwinKomplet4 expands.
    o->SetLewaPrzod(rbLP->isChecked());
    o->SetPrawaPrzod(rbPP->isChecked());
    o->SetLewaTyl(rbLT->isChecked());
    o->SetPrawaTyl(rbPT->isChecked());
    o->SetKomplet4(rbKomplet->isChecked() && rbKomplet->isVisibleTo(this));
    o->Unlock();
}

// The window closes only if Zapisz returns, so a missing position keeps it open for the user to
// correct.
void TeZlecenieOpon_Opona::bGotoweClick()
{
    Zapisz();
    accept();
}

// Saved first so the label is printed from what is on screen. The saved values stay in the tyre
// even if the window is then cancelled.
void TeZlecenieOpon_Opona::bEtykietaClick()
{
    Zapisz();
    opona_->DrukujEtykieteOpony();
}

// Doesn't save first, so attachments can be opened before a position is chosen.
void TeZlecenieOpon_Opona::bZalacznikiClick() { opona_->PokazZalaczniki(); }

// Loads the tyre before the modal loop starts and returns true only when the window was accepted.
bool TeZlecenieOpon_Opona::Edytuj(TOpona& opona)
{
    TeZlecenieOpon_Opona w(TwoxForm::MainForm);
    w.Wczytaj(&opona);
    return w.exec() == QDialog::Accepted;
}
