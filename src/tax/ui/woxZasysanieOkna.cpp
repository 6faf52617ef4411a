/*
 * Drives the dialogs that turn a month's source documents into register entries. On first show the
 * window asks the derived class for its source kinds, gathers the candidates of each into
 * kandydaci_ and fills two tick lists; selecting a kind prints its candidates in the memo. The
 * button handler then runs virtual steps in a fixed order under the month's lock: removal,
 * pull-in, sorting, recalculation. The pull-in reads the same kandydaci_ that the memo showed. The
 * derived classes supply the calls for the book and the lump-sum record, and the last function
 * registers the windows as hooks.
 */
#include "tax/ui/woxZasysanieOkna.h"

#include "tax/ui/TeVAT_Zasysanie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "documents/Wox_dm_Faktury.h"
#include "core/woxNazwyKlas.h"
#include "store/woxBazaX1.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "ui/woxCheckListBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString zoLinia = QStringLiteral("\r\n");

// Rows keep their source kind or action code under this role, so ticks are looked up by code and
// do not depend on the row's position.
constexpr int rolaKodu = Qt::UserRole + 7;

int zoKod(const TWoxCheckListBox* l, int i) { return l->item(i)->data(rolaKodu).toInt(); }

// A row counts only when it is both enabled and ticked, and the first row with the code decides. A
// code with no row gives false, so callers may ask about kinds or actions the window does not
// offer.
bool zoZaznaczony(const TWoxCheckListBox* l, int kod)
{
    for (int i = 0; i < l->count(); ++i)
        if (zoKod(l, i) == kod)
            return (l->item(i)->flags() & Qt::ItemIsEnabled) && l->IsChecked(i);
    return false;
}

// One candidate's lines in the memo.
QString zoOpisKandydata(int rodzaj, TWoxCommonObject& d)
{
    if (auto* f = dynamic_cast<TFaktura*>(&d)) {
        auto* dane = dynamic_cast<TDane*>(f->GetOdbiorca());
        // The net is named only where the book takes another amount than the document's net.
        const bool innaNizNetto = ZaksiegowanieFaktury(*f).KwotaPIT != f->Netto();
        // The printed amount is the one taken for this source kind, while the test above compares
        // KwotaPIT with the net. With 50 booked out of a net of 100, the 100 is added after "z".
        // An invoice without a KSeF number is marked BFK.
        return JoinValues(QStringLiteral(" "),
                          {f->Numer(), QStringLiteral("z"), WoxValue::Date(f->DataWystawienia()), zoLinia,
                           dane ? dane->Nazwa() : QString(), zoLinia,
                           f->NumerFakturyKSEF().isEmpty() ? QStringLiteral("BFK")
                                                           : QStringLiteral("KSEF ") + f->NumerFakturyKSEF(),
                           zoLinia, QStringLiteral("do PIT"), ZlotyText(false, KwotaZrodlaKsiazki(rodzaj, d)),
                           innaNizNetto ? QStringLiteral("z") : QString(),
                           innaNizNetto ? ZlotyText(false, f->Netto()) : QString(),
                           OpisKsiazkaDokumentu(*f), zoLinia,
                           f->OpisZdarzenia().isEmpty() ? QStringLiteral("- brak opisu zdarzenia podatkowego")
                                                        : f->OpisZdarzenia(),
                           zoLinia});
    }
    TIndeks* ix = d.GetIndeks();
    // A document without an index still gets its line, with an empty number and a date of 0.
    return JoinValues(QStringLiteral(" "), {NazwaKlasyPolska(d), ZlotyText(false, KwotaZrodlaKsiazki(rodzaj, d)),
                                            ix ? ix->Numer : QString(), WoxValue::Date(ix ? ix->Data : 0)});
}

} // namespace

TeZasysanie::TeZasysanie(TwoxMiesiacPodatkowy& miesiac, const QString& rejestr, QWidget* owner)
    : TwoxForm(owner), miesiac_(miesiac), rejestr_(rejestr)
{
    setWindowTitle(JoinValues(QStringLiteral(" "), {rejestr, miesiac.NazwaMiesiaca(), QStringLiteral("- zasysanie danych")}));
    auto* uklad = new QVBoxLayout(this);
    lbMiesiac = new QLabel(this);
    lbMiesiac->setObjectName(QStringLiteral("lbMiesiac"));
    uklad->addWidget(lbMiesiac);
    auto* wiersz = new QHBoxLayout();
    auto* lewa = new QVBoxLayout();
    lewa->addWidget(new QLabel(QStringLiteral("Zassij dane z:"), this));
    lbCo = new TWoxCheckListBox(this);
    lbCo->setObjectName(QStringLiteral("lbCo"));
    lewa->addWidget(lbCo);
    lewa->addWidget(new QLabel(QStringLiteral("Wykonaj czynności:"), this));
    lbCzynnosci = new TWoxCheckListBox(this);
    lbCzynnosci->setObjectName(QStringLiteral("lbCzynnosci"));
    lewa->addWidget(lbCzynnosci);
    wiersz->addLayout(lewa, 1);
    mDokumenty = new QPlainTextEdit(this);
    mDokumenty->setObjectName(QStringLiteral("mDokumenty"));
    mDokumenty->setReadOnly(true);
    wiersz->addWidget(mDokumenty, 1);
    uklad->addLayout(wiersz, 1);
    bGotowe = new QPushButton(QStringLiteral("Zassij!"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    uklad->addWidget(bGotowe, 0, Qt::AlignRight);
    connect(lbCo, &QListWidget::currentRowChanged, this, [this] { lbCoClick(); });
    connect(bGotowe, &QPushButton::clicked, this, [this] {
        // An EAbort raised during the pull-in ends here and leaves the window open for another
        // try. Qt does not support exceptions travelling out of a slot through its event loop.
        try {
            bGotoweClick();
        } catch (const EAbort&) {
        }
    });
    resize(760, 480);
}

void TeZasysanie::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The lists are filled here and not in the constructor because rodzaje() and zbierz() are pure
    // virtual there, and because Preset is assigned after construction. The flag stops a later
    // show event from gathering everything again.
    if (!pokazane_)
        FormShow();
}

void TeZasysanie::FormShow()
{
    pokazane_ = true;
    lbMiesiac->setText(JoinValues(QStringLiteral(" "), {NazwaKlasyPolska(miesiac_), miesiac_.RR(), miesiac_.MM(),
                                                        miesiac_.NazwaMiesiaca(), miesiac_.Status()}));
    WypelnijRodzaje();
    TWoxStringList opcje;
    miesiac_.OpcjeZasysania(opcje);
    lbCzynnosci->clear();
    // The action's code doubles as its initial tick: code 0, the removal, starts unticked and
    // nonzero codes start ticked. The opening state therefore passes the check in bGotoweClick()
    // that removal stands alone.
    for (int i = 0; i < opcje.Count(); ++i) {
        lbCzynnosci->AddItem(opcje[i], nullptr, opcje.Info(i) != 0);
        lbCzynnosci->item(i)->setData(rolaKodu, opcje.Info(i));
    }
}

void TeZasysanie::WypelnijRodzaje()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lbCo->clear();
    try {
        for (int k : rodzaje())
            DodajRodzaj(k);
    } catch (...) {
        // Override cursors form a stack, so the wait cursor has to be popped on the failing path
        // too, before the exception goes on.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TeZasysanie::DodajRodzaj(int rodzaj)
{
    kandydaci_[rodzaj] = zbierz(rodzaj);
    // Preset is a bit mask with one bit per kind, and 0 means no restriction. A value of 9 (1 + 8)
    // ticks kinds 0 and 3 and leaves the others listed but unticked.
    const int i = lbCo->AddItem(kandydaci_[rodzaj].Tekst(), nullptr, Preset == 0 || (Preset & (1u << rodzaj)));
    lbCo->item(i)->setData(rolaKodu, rodzaj);
}

void TeZasysanie::lbCoClick()
{
    const int i = lbCo->currentRow();
    // Clearing the list leaves no current row, reported as -1, and the memo is emptied with it.
    if (i < 0) {
        mDokumenty->clear();
        return;
    }
    const int rodzaj = zoKod(lbCo, i);
    QStringList linie;
    for (TWoxCommonObject* d : kandydaci_[rodzaj].Nowe)
        linie << opisKandydata(rodzaj, *d);
    mDokumenty->setPlainText(linie.join(QStringLiteral("\n")));
}

QString TeZasysanie::opisKandydata(int rodzaj, TWoxCommonObject& d) { return zoOpisKandydata(rodzaj, d); }

bool TeZasysanie::RodzajZaznaczony(int rodzaj) const { return zoZaznaczony(lbCo, rodzaj); }

bool TeZasysanie::CzynnoscZaznaczona(int kod) const { return zoZaznaczony(lbCzynnosci, kod); }

bool TeZasysanie::bGotoweClick()
{
    int czynnosci = 0;
    for (int kod = 0; kod < 4; ++kod)
        czynnosci += CzynnoscZaznaczona(kod) ? 1 : 0;
    // Removal has to be the only ticked action: with sorting also ticked the count is 2 and the
    // run is refused, before the question is asked or the month locked.
    if (CzynnoscZaznaczona(0) && czynnosci > 1)
        MsgErrorAbortJoin({QStringLiteral("Usunięcie wpisów automatycznych wymaga wyłączenia innych czynności."), zoLinia,
                           QStringLiteral("Potem możesz zassać dane ponownie.")});
    if (!MsgAskJoin({QStringLiteral("Czy rozpocząć zasysanie?")}))
        return false;
    QString podsumowanie;
    // Reset for each run, so that a second try after a failure does not report the earlier count.
    usunieto_ = 0;
    miesiac_.Lock();
    try {
        // The order matters: removal comes before the pull-in so that it works on earlier entries
        // and not on those just made, while sorting and recalculation come after it to cover the
        // new ones.
        if (CzynnoscZaznaczona(0))
            usunieto_ = usunAutomatyczne();
        podsumowanie = zassij();
        if (CzynnoscZaznaczona(1))
            sortuj();
        if (CzynnoscZaznaczona(2))
            przelicz();
        przedOdblokowaniem();
    } catch (...) {
        // Lock() needs its Unlock() on the failing path as well; the exception then continues to
        // the button's handler.
        miesiac_.Unlock();
        throw;
    }
    // Released before the summary is shown, so the month is not held locked while the user reads a
    // message.
    miesiac_.Unlock();
    if (CzynnoscZaznaczona(3))
        MsgInfoJoin({podsumowanie});
    accept();
    return true;
}

// ---- The book ----

TeKsiazka_Zasysanie::TeKsiazka_Zasysanie(TMiesiacKsiazka& miesiac, QWidget* owner)
    : TeZasysanie(miesiac, QStringLiteral("Książka"), owner), ksiazka_(miesiac)
{
    setObjectName(QStringLiteral("TeKsiazka_Zasysanie"));
}

bool TeKsiazka_Zasysanie::Zassij(TMiesiacKsiazka& miesiac)
{
    // Both checks run before the window exists, and no result is tested, so they can refuse only
    // by throwing.
    miesiac.SprawdzZasysanie();
    miesiac.SprawdzEdycje();
    TeKsiazka_Zasysanie okno(miesiac);
    return okno.exec() == QDialog::Accepted;
}

QString TeKsiazka_Zasysanie::zassij()
{
    // The totals of all kinds build up in this one record. The removal count is put in first so
    // that the summary text can include it.
    TZassijKsiazka s;
    s.Usunieto = usunieto_;
    // The order of the book's groups: sales first, then the costs, the contributions and the rest.
    for (int k : {0, 2, 3, 7, 4, 11, 12, 5, 6, 8, 9, 10})
        if (RodzajZaznaczony(k))
            ZassijDoKsiazki(ksiazka_, k, kandydaci_[k].Nowe, s);
    return PodsumowanieZasysaniaKsiazki(s);
}

// ---- The lump sum ----

TeRyczalt_Zasysanie::TeRyczalt_Zasysanie(TMiesiacRyczalt& miesiac, QWidget* owner)
    : TeZasysanie(miesiac, QStringLiteral("Ryczałt"), owner), ryczalt_(miesiac)
{
    setObjectName(QStringLiteral("TeRyczalt_Zasysanie"));
}

bool TeRyczalt_Zasysanie::Pokaz(TMiesiacRyczalt& miesiac, TRodzajeZrodel preset)
{
    miesiac.SprawdzZasysanie();
    miesiac.SprawdzEdycje();
    TeRyczalt_Zasysanie okno(miesiac);
    // Must be set before exec(), because the ticks are made while the window is being shown.
    okno.Preset = preset;
    return okno.exec() == QDialog::Accepted;
}

QString TeRyczalt_Zasysanie::zassij()
{
    TZassijRyczalt s;
    if (RodzajZaznaczony(0))
        ZassijFakturyRyczalt(ryczalt_, s, kandydaci_[0].Nowe);
    if (RodzajZaznaczony(11))
        ZassijZUSSpoleczneRyczalt(ryczalt_, s, kandydaci_[11].Nowe);
    if (RodzajZaznaczony(12))
        ZassijZUSZdrowotneRyczalt(ryczalt_, s, kandydaci_[12].Nowe);
    if (RodzajZaznaczony(8))
        ZassijRaportyRyczalt(ryczalt_, s, kandydaci_[8].Nowe);
    return PodsumowanieZasysaniaRyczaltu(s);
}

void TeRyczalt_Zasysanie::sortuj()
{
    // Latest first, as the register window lists them.
    ryczalt_.Sortuj();
}

void ZarejestrujOknaZasysania()
{
    // The hooks let the tax code open these windows without depending on them, so this has to run
    // before a hook is used. The lump-sum hook passes no preset, which ticks every kind; the VAT
    // hook hands its caller's preset on.
    ZasysanieHooks.OknoKsiazki = [](TMiesiacKsiazka& m) { return TeKsiazka_Zasysanie::Zassij(m); };
    ZasysanieHooks.OknoRyczaltu = [](TMiesiacRyczalt& m) { return TeRyczalt_Zasysanie::Pokaz(m); };
    ZasysanieHooks.OknoVAT = [](TMiesiacVAT& m, TRodzajeZrodel preset) { return TeVAT_Zasysanie::Pokaz(m, preset); };
}
