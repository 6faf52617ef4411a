/*
 * Edits debit notes, accounting notes, booking orders and single lines of such an order, with one
 * window for each. The static Edytuj of each window runs it modally: Wczytaj remembers the object
 * and fills the controls, and bGotoweClick writes the values back and accepts, which makes Edytuj
 * return true. The debit note binds property rows to the object and has a Zastosuj step shared
 * with its visualisation page. The other three keep typed values in their edits until "Gotowe" and
 * write them under Lock, but adding, changing or deleting lines of an order acts on its list at
 * once.
 */
#include "documents/ui/TeNotyKsiegowe.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "documents/ui/woxWizualizacjaDokumentu.h"
#include "documents/woxNotyKsiegowe.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes a captioned edit of any class that offers SetLabeled and SetLabelCaption; here it serves
// text, date and amount edits. The parent owns the result, and the object name passed in matches
// the member that receives it.
template <class E>
E* tnsEdycja(QWidget* parent, const QString& podpis, const char* nazwa)
{
    auto* e = new E(parent);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetLabeled(true);
    e->SetLabelCaption(podpis);
    e->setMinimumWidth(160);
    return e;
}

// The action is copied into the connection, so a temporary lambda may be passed. The window is the
// connection's context object: once it is destroyed, Qt drops the connection and the captured this
// is not used again.
QPushButton* tnsGotowe(QWidget* parent, TwoxForm* okno, std::function<void()> akcja)
{
    auto* b = new QPushButton(QStringLiteral("Gotowe"), parent);
    b->setObjectName(QStringLiteral("bGotowe"));
    QObject::connect(b, &QPushButton::clicked, okno, [akcja] { RunHandler(akcja); });
    return b;
}

// Unlike tnsEdycja this sets no caption, which is why a separate QLabel is added above each memo.
QPlainTextEdit* tnsMemo(QWidget* parent, const char* nazwa)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(nazwa));
    return m;
}

} // namespace

// ---- Debit note ----

TeNotaObciazeniowa::TeNotaObciazeniowa(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Nota obciążeniowa"));
    resize(900, 540);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);
    auto* strona = new QWidget(pc);
    auto* s = new QHBoxLayout(strona);
    szczegoly = new TwoxPropGrid(strona);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    s->addWidget(szczegoly, 1);
    auto* prawa = new QVBoxLayout;
    eTytulem = tnsEdycja<TwoxEdit>(strona, QStringLiteral("Tytuł obciążenia:"), "eTytulem");
    prawa->addWidget(eTytulem);
    prawa->addWidget(new QLabel(QStringLiteral("Uwagi pod treścią noty:"), strona));
    eUwagi = tnsMemo(strona, "eUwagi");
    prawa->addWidget(eUwagi, 1);
    frame_kontrahent = new TWoxPanelDane(strona);
    frame_kontrahent->setObjectName(QStringLiteral("frame_kontrahent"));
    prawa->addWidget(frame_kontrahent, 2);
    s->addLayout(prawa, 1);
    pc->addTab(strona, QStringLiteral("Nota obciążeniowa"));
    tsWizualizacja = new QWidget(pc);
    auto* wiz = new QVBoxLayout(tsWizualizacja);
    edgeFa = new TwoxEdge(tsWizualizacja);
    edgeFa->setObjectName(QStringLiteral("edgeFa"));
    wiz->addWidget(edgeFa, 1);
    pc->addTab(tsWizualizacja, QStringLiteral("Wizualizacja"));
    // Connected before any note is loaded, so the page receives functions that read nota_ and
    // zaladowana_ when called. Passing Zastosuj lets the preview show values not yet confirmed
    // with "Gotowe".
    PodlaczStroneWizualizacji(*this, *pc, *tsWizualizacja, *edgeFa, [this] { return nota_; }, [this] { return zaladowana_; },
                              [this] { Zastosuj(); });
    auto* dol = new QHBoxLayout;
    auto* bZalaczniki = new QPushButton(QStringLiteral("Załączniki"), this);
    connect(bZalaczniki, &QPushButton::clicked, this, [this] { RunHandler([this] { bZalacznikiClick(); }); });
    dol->addWidget(bZalaczniki);
    dol->addStretch(1);
    dol->addWidget(tnsGotowe(this, this, [this] { bGotoweClick(); }));
    uklad->addLayout(dol);
}

// Has to run before the window is executed, as the handlers use nota_ unchecked. The values are
// split in two: number, dates, amount and payment go into rows bound to the note, while title,
// remarks and party sit in controls of their own that Zastosuj reads back.
void TeNotaObciazeniowa::Wczytaj(TNotaObciazeniowa* nota)
{
    nota_ = nota;
    // Remembered here because the "Numer" row writes into the note itself. If a note numbered 7
    // has that row cleared, nota_->Numer() is already empty when "Gotowe" is handled, and only
    // this member still holds 7.
    numerPrzedEdycja_ = nota->Numer();
    szczegoly->ClearItems();
    szczegoly->AddProp(QStringLiteral("Numer"), nota, QStringLiteral("Numer"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Data wystawienia"), nota, QStringLiteral("Data"), pkData, false);
    szczegoly->AddNaglowek(QStringLiteral("DOTYCZY"));
    szczegoly->AddProp(QStringLiteral("- za okres od"), nota, QStringLiteral("ZaOkresOd"), pkData, false);
    szczegoly->AddProp(QStringLiteral("- do"), nota, QStringLiteral("ZaOkresDo"), pkData, false);
    szczegoly->AddNaglowek(QStringLiteral("OBCIĄŻENIE"));
    szczegoly->AddProp(QStringLiteral("Kwota"), nota, QStringLiteral("Kwota"), pkZlGr, false);
    szczegoly->AddProp(QStringLiteral("Termin płatności"), nota, QStringLiteral("Termin"), pkDataTermin, false);
    szczegoly->AddNaglowek(QStringLiteral("ZAPŁATA"));
    szczegoly->AddProp(QStringLiteral("Zapłacono"), nota, QStringLiteral("Zalatwione"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("- data zapłaty"), nota, QStringLiteral("DataZaplaty"), pkDataStosunek, false);
    szczegoly->Rebuild();
    frame_kontrahent->SetDane(nota->Odbiorca());
    eTytulem->setText(nota->Tytulem());
    eUwagi->setPlainText(nota->Uwagi());
    // Set only once all the controls are filled. Zastosuj before that point would write empty
    // edits over the note's title and remarks.
    zaladowana_ = true;
}

// Carries everything typed into the note without closing the window, so it may run several times
// in one session: for a preview and again on "Gotowe".
void TeNotaObciazeniowa::Zastosuj()
{
    szczegoly->ApplyEdits();
    // With no party in the panel the note keeps the recipient it has, whereas an emptied title or
    // remarks field is written as empty.
    if (frame_kontrahent->Dane())
        nota_->SetOdbiorca(frame_kontrahent->Dane());
    nota_->SetTytulem(eTytulem->text());
    nota_->SetUwagi(eUwagi->toPlainText());
}

void TeNotaObciazeniowa::bGotoweClick()
{
    // Comes first, since the next step reads the number that the grid row has just put into the
    // note.
    Zastosuj();
    // The grid row edits the number in place; an emptied row gives a stored note its number back.
    nota_->SetNumer(NumerPoEdycji(*nota_, nota_->Numer(), numerPrzedEdycja_));
    accept();
}

void TeNotaObciazeniowa::bZalacznikiClick() { nota_->PokazZalaczniki(); }

// The note is taken by reference and stored as a pointer for as long as the window exists, which
// is no longer than this call.
bool TeNotaObciazeniowa::Edytuj(TNotaObciazeniowa& nota)
{
    TeNotaObciazeniowa w(TwoxForm::MainForm);
    w.Wczytaj(&nota);
    return w.exec() == QDialog::Accepted;
}

// ---- Accounting note ----

TeNotaKsiegowa::TeNotaKsiegowa(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Nota księgowa"));
    resize(720, 420);
    auto* uklad = new QHBoxLayout(this);
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    uklad->addWidget(frame, 1);
    auto* prawa = new QVBoxLayout;
    eNumer = tnsEdycja<TwoxEdit>(this, QStringLiteral("Numer:"), "eNumer");
    eTytulem = tnsEdycja<TwoxEdit>(this, QStringLiteral("Tytułem:"), "eTytulem");
    eData = tnsEdycja<TwoxDateEdit>(this, QStringLiteral("Data:"), "eData");
    eKwota = tnsEdycja<TwoxCalcEdit>(this, QStringLiteral("Kwota:"), "eKwota");
    eKwota->SetZlGr(true);
    // The edits are of different classes, and a braced list in a range-for needs a single element
    // type, hence the casts to QWidget*. The order of the list is the order from top to bottom.
    for (QWidget* e : {static_cast<QWidget*>(eNumer), static_cast<QWidget*>(eTytulem), static_cast<QWidget*>(eData),
                       static_cast<QWidget*>(eKwota)})
        prawa->addWidget(e);
    prawa->addStretch(1);
    prawa->addWidget(tnsGotowe(this, this, [this] { bGotoweClick(); }));
    uklad->addLayout(prawa);
}

// Copies the values into the edits; nothing is bound to the note, so closing the window without
// "Gotowe" leaves these fields as they were.
void TeNotaKsiegowa::Wczytaj(TNotaKsiegowa* nota)
{
    nota_ = nota;
    frame->SetDane(nota->Odbiorca());
    eNumer->setText(nota->Numer());
    eTytulem->setText(nota->Tytulem());
    eData->SetDate(nota->Data());
    eKwota->SetValue(nota->Kwota());
}

void TeNotaKsiegowa::bGotoweClick()
{
    // The changes are made as one locked group. The catch block releases the lock and rethrows, so
    // Lock and Unlock stay paired whichever setter fails, and accept() is then skipped.
    nota_->Lock();
    try {
        if (frame->Dane())
            nota_->SetOdbiorca(frame->Dane());
        nota_->SetTytulem(eTytulem->text());
        nota_->SetData(eData->GetDate());
        nota_->SetKwota(eKwota->GetValue());
        // No remembered number is needed here, unlike in the debit note: the typed number waits in
        // eNumer, so nota_->Numer() is still the one from before editing. It goes last, so the
        // function is handed a note that already has its new party, date and amount.
        nota_->SetNumer(NumerPoEdycji(*nota_, eNumer->text(), nota_->Numer()));
    } catch (...) {
        nota_->Unlock();
        throw;
    }
    nota_->Unlock();
    accept();
}

bool TeNotaKsiegowa::Edytuj(TNotaKsiegowa& nota)
{
    TeNotaKsiegowa w(TwoxForm::MainForm);
    w.Wczytaj(&nota);
    return w.exec() == QDialog::Accepted;
}

// ---- Booking order ----

TePolecenieKsiegowania::TePolecenieKsiegowania(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Polecenie księgowania"));
    resize(900, 520);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    eNumer = tnsEdycja<TwoxEdit>(this, QStringLiteral("Numer:"), "eNumer");
    eDataWystawienia = tnsEdycja<TwoxDateEdit>(this, QStringLiteral("Data wystawienia:"), "eDataWystawienia");
    eZaksiegowacPodData = tnsEdycja<TwoxDateEdit>(this, QStringLiteral("Data księgowania:"), "eZaksiegowacPodData");
    gora->addWidget(eNumer);
    gora->addWidget(eDataWystawienia);
    gora->addWidget(eZaksiegowacPodData);
    gora->addStretch(1);
    uklad->addLayout(gora);
    auto* akcje = new QHBoxLayout;
    // Builds one button above the line grid. The click handler keeps this and the method pointer
    // by value, because it is called after the constructor and its locals are gone.
    auto akcja = [&](const QString& napis, TWoxGlyph glif, void (TePolecenieKsiegowania::*m)()) {
        auto* b = new TwoxClickableLabel(this);
        b->SetCaption(napis);
        b->SetGlyph(glif);
        // The width is the hint plus 24 but at least 120: a hint of 90 gives 120, a hint of 100
        // gives 124.
        b->setMinimumSize(qMax(120, b->sizeHint().width() + 24), 25);
        b->OnClick = [this, m](T_woxLabel*) { RunHandler([this, m] { (this->*m)(); }); };
        akcje->addWidget(b);
    };
    akcja(QStringLiteral("Dodaj pozycję"), b_Dodaj, &TePolecenieKsiegowania::bDodajClick);
    akcja(QStringLiteral("Zmień"), b_Zmien, &TePolecenieKsiegowania::bZmienClick);
    akcja(QStringLiteral("Usuń"), b_Usun, &TePolecenieKsiegowania::bUsunClick);
    akcje->addStretch(1);
    uklad->addLayout(akcje);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(8);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("numer dowodu"), QStringLiteral("treść"), QStringLiteral("winien"),
                          QStringLiteral("ma"), QStringLiteral("sumy cząstkowe"), QStringLiteral("sumy ogólne"), QString()});
    // One entry per column; the array, the loop bound, the header list and SetColCount all have to
    // say 8. The last column has an empty caption and a width of only 8.
    const int szerokosci[] = {32, 110, 280, 80, 80, 110, 110, 8};
    for (int i = 0; i < 8; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    uklad->addWidget(sg, 1);
    uklad->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    eUwagi = tnsMemo(this, "eUwagi");
    eUwagi->setMaximumHeight(80);
    uklad->addWidget(eUwagi);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(tnsGotowe(this, this, [this] { bGotoweClick(); }));
    uklad->addLayout(dol);
}

// polecenie_ has to be set before WypelnijPozycje, which takes the lines from it.
void TePolecenieKsiegowania::Wczytaj(TPolecenieKsiegowania* polecenie)
{
    polecenie_ = polecenie;
    eDataWystawienia->SetDate(polecenie->Data());
    // The order keeps its booking date in Termin; bGotoweClick writes it back to the same place.
    eZaksiegowacPodData->SetDate(polecenie->Termin());
    eUwagi->setPlainText(polecenie->Uwagi());
    eNumer->setText(polecenie->Numer());
    WypelnijPozycje();
}

// Fills the grid again from the order's own list. It is called after every operation on the lines,
// so the grid shows what the line editor has changed.
void TePolecenieKsiegowania::WypelnijPozycje()
{
    WypelnijTabeleKlasy(&TPolecenieKsiegowania_Pozycja::StaticClass(), sg, polecenie_->Lista(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // An object of another class is passed over and its row gets no text.
                            // For a line, the function writes columns 1 to 5, and these numbers
                            // have to follow the headers set in the constructor.
                            auto* p = dynamic_cast<TPolecenieKsiegowania_Pozycja*>(obj);
                            if (!p)
                                return;
                            g->PutText(row, 1, p->DowodNr());
                            g->PutText(row, 2, p->Tytulem());
                            g->PutText(row, 3, p->KontoWn());
                            g->PutText(row, 4, p->KontoMa());
                            g->PutCurrency(row, 5, p->Suma(), pfZlGr00);
                        },
                        this);
}

// The new line is made by the order and goes to its list right away, without waiting for "Gotowe";
// that button concerns only the number, the two dates and the remarks.
void TePolecenieKsiegowania::bDodajClick()
{
    DodajIPokaz(sg, polecenie_->Lista(), polecenie_->NowaPozycja(), false);
    WypelnijPozycje();
}

// Reached from the button and from a double click in the grid. The grid is refilled whether the
// line editor was confirmed or dismissed, as its result is not examined.
void TePolecenieKsiegowania::bZmienClick()
{
    EdytujWybrany(sg);
    WypelnijPozycje();
}

void TePolecenieKsiegowania::bUsunClick()
{
    UsunZaznaczone(sg, true);
    WypelnijPozycje();
}

// Writes the header fields only; the lines are already in the order. As in the accounting note, a
// failing setter releases the lock, is passed on and leaves the window unaccepted.
void TePolecenieKsiegowania::bGotoweClick()
{
    polecenie_->Lock();
    try {
        polecenie_->SetData(eDataWystawienia->GetDate());
        polecenie_->SetTermin(eZaksiegowacPodData->GetDate());
        polecenie_->SetUwagi(eUwagi->toPlainText());
        // The third argument is read before SetNumer runs, so it is still the number the order had
        // on opening, to set against the typed one.
        polecenie_->SetNumer(NumerPoEdycji(*polecenie_, eNumer->text(), polecenie_->Numer()));
    } catch (...) {
        polecenie_->Unlock();
        throw;
    }
    polecenie_->Unlock();
    accept();
}

bool TePolecenieKsiegowania::Edytuj(TPolecenieKsiegowania& polecenie)
{
    TePolecenieKsiegowania w(TwoxForm::MainForm);
    w.Wczytaj(&polecenie);
    return w.exec() == QDialog::Accepted;
}

// ---- Booking order line ----

TePolecenieKsiegowania_Pozycja::TePolecenieKsiegowania_Pozycja(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Pozycja polecenia księgowania"));
    resize(420, 360);
    auto* uklad = new QVBoxLayout(this);
    eNumerDowodu = tnsEdycja<TwoxEdit>(this, QStringLiteral("Numer dowodu:"), "eNumerDowodu");
    eTytulem = tnsEdycja<TwoxEdit>(this, QStringLiteral("Tytułem:"), "eTytulem");
    eKontoWn = tnsEdycja<TwoxEdit>(this, QStringLiteral("Konto Winien:"), "eKontoWn");
    eKontoMa = tnsEdycja<TwoxEdit>(this, QStringLiteral("Konto Ma:"), "eKontoMa");
    eKwota = tnsEdycja<TwoxCalcEdit>(this, QStringLiteral("Kwota:"), "eKwota");
    eKwota->SetZlGr(true);
    // The casts give the list one element type, since eKwota is of a different class from the text
    // edits.
    for (QWidget* e : {static_cast<QWidget*>(eNumerDowodu), static_cast<QWidget*>(eTytulem), static_cast<QWidget*>(eKontoWn),
                       static_cast<QWidget*>(eKontoMa), static_cast<QWidget*>(eKwota)})
        uklad->addWidget(e);
    uklad->addStretch(1);
    uklad->addWidget(tnsGotowe(this, this, [this] { bGotoweClick(); }), 0, Qt::AlignRight);
}

// Like the order's own fields, the line's values are copied into the edits and stay there until
// "Gotowe". The amount is taken from Suma and returns there through SetSuma.
void TePolecenieKsiegowania_Pozycja::Wczytaj(TPolecenieKsiegowania_Pozycja* pozycja)
{
    pozycja_ = pozycja;
    eNumerDowodu->setText(pozycja->DowodNr());
    eTytulem->setText(pozycja->Tytulem());
    eKontoWn->setText(pozycja->KontoWn());
    eKontoMa->setText(pozycja->KontoMa());
    eKwota->SetValue(pozycja->Suma());
}

void TePolecenieKsiegowania_Pozycja::bGotoweClick()
{
    // Changes the five fields under one lock. The accounts and the amount are passed on as typed,
    // with no check in this window.
    pozycja_->Lock();
    try {
        pozycja_->SetDowodNr(eNumerDowodu->text());
        pozycja_->SetTytulem(eTytulem->text());
        pozycja_->SetKontoWn(eKontoWn->text());
        pozycja_->SetKontoMa(eKontoMa->text());
        pozycja_->SetSuma(eKwota->GetValue());
    } catch (...) {
        pozycja_->Unlock();
        throw;
    }
    pozycja_->Unlock();
    accept();
}

// Edits one line and returns true when it was accepted. The line is changed in place, so the
// caller needs to do nothing more than refresh its own view.
bool TePolecenieKsiegowania_Pozycja::Edytuj(TPolecenieKsiegowania_Pozycja& pozycja)
{
    TePolecenieKsiegowania_Pozycja w(TwoxForm::MainForm);
    w.Wczytaj(&pozycja);
    return w.exec() == QDialog::Accepted;
}
