/*
 * Computes interest on the first page and lists the rate history on the second. Changing the kind
 * of interest or pressing the button leads to bPrzeliczClick, which reads the fields, keeps the
 * result in wynik_ and spreads it over the texts and totals. The rate page makes its row objects
 * at its first showing and refills the grid at each later one. Both paths do nothing until
 * FormShow has set pokazane_.
 */
#include "finance/ui/TeKalkulatorOdsetkowy.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "finance/woxKalkulatorOdsetkowy.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "store/ui/Wox_dmTabele.h"
#include "core/woxBaseObject.h"
#include "store/WoxList.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <unordered_map>

namespace {

// Stands in the result box until the first computation replaces it. The parts are joined with line
// feeds, so an empty string in the list becomes a blank line.
const QString kalkPomoc = QStringList{QStringLiteral("Odsetki należą się od następnego dnia po terminie płatności aż do "),
                                      QStringLiteral("dnia wpłaty włącznie."),
                                      QString(),
                                      QStringLiteral("Odsetki podatkowe obniżone 50% należą się w przypadku "),
                                      QStringLiteral("spełnienia warunków z art. 56a ordynacji podatkowej. "),
                                      QStringLiteral("Odsetki podatkowe podwyższone 150% należą się w przypadku "),
                                      QStringLiteral("opisanym w art. 56b ordynacji podatkowej."),
                                      QStringLiteral("Odsetek podatkowych poniżej 8,70 zł nie płaci się."),
                                      QString(),
                                      QStringLiteral("Aby obliczyć odsetki od faktury opłaconej częściowo albo "),
                                      QStringLiteral("zbiorczo do kilku faktur, skorzystaj z funkcji dostępnych w "),
                                      QStringLiteral("module Rozliczenia.")}
                              .join(QLatin1Char('\n'));

} // namespace

TeKalkulatorOdsetkowy::TeKalkulatorOdsetkowy(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKalkulatorOdsetkowy"));
    setWindowTitle(QStringLiteral("Kalkulator odsetkowy"));
    resize(891, 501);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);

    auto* tsKalkulator = new QWidget(pc);
    tsKalkulator->setObjectName(QStringLiteral("tsKalkulator"));
    auto* lk = new QVBoxLayout(tsKalkulator);
    tc = new QTabBar(tsKalkulator);
    tc->setObjectName(QStringLiteral("tc"));
    // The order of these tabs is a contract: the tab index is cast straight to TRodzajOdsetek, so
    // a tab moved or inserted here without the same change in the enum would compute another kind
    // of interest. The captions are narrow literals with Polish letters, hence fromUtf8.
    for (const char* t : {"podatkowe", "podatkowe obniżone", "podatkowe podwyższone", "cywilne ustawowe", "w transakcjach handlowych"})
        tc->addTab(QString::fromUtf8(t));
    lk->addWidget(tc);
    auto* srodek = new QHBoxLayout;
    auto* pola = new QFormLayout;
    eKwota = new TwoxCalcEdit(tsKalkulator);
    eKwota->setObjectName(QStringLiteral("eKwota"));
    pola->addRow(QStringLiteral("Kwota należności:"), eKwota);
    eTermin = new TwoxDateEdit(tsKalkulator);
    eTermin->setObjectName(QStringLiteral("eTermin"));
    pola->addRow(QStringLiteral("Termin płatności:"), eTermin);
    eDoDnia = new TwoxDateEdit(tsKalkulator);
    eDoDnia->setObjectName(QStringLiteral("eDoDnia"));
    pola->addRow(QStringLiteral("Odsetki na dzień:"), eDoDnia);
    cbZaokraglijPodatkowe = new QCheckBox(QStringLiteral("zaokrąglij kwotę należności i kwotę odsetek"), tsKalkulator);
    cbZaokraglijPodatkowe->setObjectName(QStringLiteral("cbZaokraglijPodatkowe"));
    pola->addRow(cbZaokraglijPodatkowe);
    bPrzelicz = new QPushButton(QStringLiteral("Oblicz odsetki"), tsKalkulator);
    bPrzelicz->setObjectName(QStringLiteral("bPrzelicz"));
    connect(bPrzelicz, &QPushButton::clicked, this, [this] { RunHandler([this] { bPrzeliczClick(); }); });
    pola->addRow(bPrzelicz);
    eOdsetki = new TwoxCalcEdit(tsKalkulator);
    eOdsetki->setObjectName(QStringLiteral("eOdsetki"));
    eOdsetki->setReadOnly(true);
    pola->addRow(QStringLiteral("Suma odsetek:"), eOdsetki);
    eRazemDoZaplaty = new TwoxCalcEdit(tsKalkulator);
    eRazemDoZaplaty->setObjectName(QStringLiteral("eRazemDoZaplaty"));
    eRazemDoZaplaty->setReadOnly(true);
    pola->addRow(QStringLiteral("Razem do zapłaty:"), eRazemDoZaplaty);
    srodek->addLayout(pola, 2);
    auto* prawa = new QVBoxLayout;
    mOdsetki = new QPlainTextEdit(tsKalkulator);
    mOdsetki->setObjectName(QStringLiteral("mOdsetki"));
    mOdsetki->setPlainText(kalkPomoc);
    prawa->addWidget(mOdsetki, 1);
    bSchowek = LinkEdytora(tsKalkulator, QStringLiteral("Skopiuj do Schowka"), "bSchowek");
    bSchowek->OnClick = [this](T_woxLabel*) { RunHandler([this] { bSchowekClick(); }); };
    prawa->addWidget(bSchowek);
    srodek->addLayout(prawa, 3);
    lk->addLayout(srodek);
    mObliczenia = new QPlainTextEdit(tsKalkulator);
    mObliczenia->setObjectName(QStringLiteral("mObliczenia"));
    mObliczenia->setReadOnly(true);
    mObliczenia->setPlainText(QStringLiteral("- nie ma jeszcze obliczeń"));
    lk->addWidget(mObliczenia, 1);
    pc->addTab(tsKalkulator, QStringLiteral("Kalkulator odsetkowy"));

    auto* tsStawki = new QWidget(pc);
    tsStawki->setObjectName(QStringLiteral("tsStawki"));
    auto* ls = new QVBoxLayout(tsStawki);
    stawki = new TwoxGrid(tsStawki);
    stawki->setObjectName(QStringLiteral("stawki"));
    // The filling callback in tsStawkiShow addresses columns 1 to 4 by number in this order, so
    // the headers and the callback must change together. The column count follows the list: five
    // headers, five columns.
    const QStringList naglowki{QStringLiteral("lp"), QStringLiteral("od daty"), QStringLiteral("ustawowe"), QStringLiteral("handlowe"),
                               QStringLiteral("podatkowe")};
    stawki->SetColCount(int(naglowki.size()));
    stawki->SetColumnHeaders(naglowki);
    stawki->Loaded();
    ls->addWidget(stawki, 1);
    ls->addWidget(new QLabel(QStringLiteral("Aby zaktualizować stawki odsetek, zaktualizuj aplikację."), tsStawki));
    pc->addTab(tsStawki, QStringLiteral("Stawki odsetek"));

    // Connected after the pages and tabs are in place, because Qt already emits currentChanged
    // when the first one is added.
    connect(tc, &QTabBar::currentChanged, this, [this] { RunHandler([this] { tcChange(); }); });
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        // Index 1 is the rate page, being the second one added.
        if (i == 1)
            RunHandler([this] { tsStawkiShow(); });
    });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Defined here, where the result and list types are complete, since the header only declares them
// and unique_ptr needs the full type to delete. Members go in reverse order, so the list is
// destroyed before the row objects it points to.
TeKalkulatorOdsetkowy::~TeKalkulatorOdsetkowy() = default;

// Opens on the calculator page with today as the closing day; the amount and due date are not
// touched. The flag is set last, so nothing is computed while the window is being prepared.
void TeKalkulatorOdsetkowy::FormShow()
{
    pc->setCurrentIndex(0);
    eDoDnia->SetDate(Date());
    pokazane_ = true;
}

// The order matters: bPrzeliczClick looks at whether the rounding box is visible, so the box must
// match the new kind before the computation. Hiding it does not untick it, so the user's choice
// returns with the next tax kind.
void TeKalkulatorOdsetkowy::tcChange()
{
    cbZaokraglijPodatkowe->setVisible(OdsetkiPodatkowe(TRodzajOdsetek(tc->currentIndex())));
    bPrzeliczClick();
}

// Recomputes everything from the fields and replaces the former result.
void TeKalkulatorOdsetkowy::bPrzeliczClick()
{
    if (!pokazane_)
        return;
    const auto rodzaj = TRodzajOdsetek(tc->currentIndex());
    const bool podatkowe = OdsetkiPodatkowe(rodzaj);
    const TDateTime termin = eTermin->GetDate();
    // Only tax interest asks about moving the due date, and an empty date is skipped. For a Sunday
    // before a working Monday the user is offered Monday. Agreeing writes it into the field, so
    // the next run does not ask; refusing computes from the date as given, and the question
    // returns with each recomputation.
    if (podatkowe && termin != 0 && !IsWorkingDay(termin)) {
        const TDateTime roboczy = NextWorkingDay(false, termin);
        const QString crlf = QStringLiteral("\r\n");
        if (MsgAskJoin({QStringLiteral("Podany termin wypada w dzień wolny. Czy przesunąć go na pierwszy dzień roboczy?"), crlf,
                        QStringLiteral("Jeśli termin płatności podatku wypada w dzień wolny, przesuwa się go na najbliższy dzień roboczy."),
                        crlf, QStringLiteral("Podany termin:"), DateTimeText(0, termin), crlf, QStringLiteral("Najblższy dzień roboczy:"),
                        DateTimeText(0, roboczy)}))
            eTermin->SetDate(roboczy);
    }
    // A hidden box counts as unticked, whatever its stored state, so rounding cannot leak into
    // kinds that do not offer it. Note that isVisible also needs the page itself to be showing.
    const bool zaokraglij = cbZaokraglijPodatkowe->isVisible() && cbZaokraglijPodatkowe->isChecked();
    // The due date is read from the field again, not from termin, because the answer above may
    // have moved it. reset takes over the new object and deletes the old one, so a pointer
    // obtained earlier from Wynik() is no longer valid. If Oblicz throws, the previous result
    // stays.
    wynik_.reset(TKalkulatorOdsetkowy::Oblicz(nullptr, rodzaj, eKwota->GetValue(), eTermin->GetDate(), eDoDnia->GetDate(), true,
                                              nullptr, zaokraglij));
    mOdsetki->setPlainText(wynik_->Opis());
    mObliczenia->setPlainText(wynik_->TabelaObliczen());
    eOdsetki->SetValue(wynik_->Odsetki());
    // The principal comes from the result and not from the input field, so the total agrees with
    // the computation shown: 1000.00 and interest of 12.50 give 1012.50.
    eRazemDoZaplaty->SetValue(wynik_->Kwota() + wynik_->Odsetki());
}

// Copies the box as it stands. The box is editable, so the user's changes go along; before the
// first computation it is the help text that is copied.
void TeKalkulatorOdsetkowy::bSchowekClick()
{
    const QString tekst = mOdsetki->toPlainText();
    QApplication::clipboard()->setText(tekst);
    MsgInfo(QStringLiteral("Skopiowałem do Schowka:") + QStringLiteral("\r\n") + tekst);
}

void TeKalkulatorOdsetkowy::tsStawkiShow()
{
    if (!pokazane_)
        return;
    const TStawkiOdsetek& t = StawkiOdsetek();
    // Built once and reused at later showings. The list gets raw pointers, while wierszeStawek_
    // owns the objects; each lives in its own allocation, so the pointers hold when the vector
    // grows.
    if (!listaStawek_) {
        listaStawek_ = std::make_unique<TwoxTempList>();
        for (size_t i = 0; i < t.size(); ++i) {
            wierszeStawek_.push_back(std::make_unique<TWoxBaseObject>());
            listaStawek_->Add(wierszeStawek_.back().get());
        }
    }
    // The row objects carry no rate data, so this map leads from an object back to its position in
    // the rate table. The callback can then fill a row correctly in whatever order the objects
    // arrive, and it takes its own copy of the map.
    std::unordered_map<const TWoxBaseObject*, size_t> numery;
    for (size_t i = 0; i < wierszeStawek_.size(); ++i)
        numery[wierszeStawek_[i].get()] = i;
    // dates as dates and rates as percentages, so that a sort orders them by value
    WypelnijTabele(stawki, listaStawek_.get(), 0, false,
                   [&t, numery](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       // An object not in the map, or one whose position lies past the end of the
                       // table, gets no values: with three rates, positions 0 to 2 are filled and
                       // 3 is refused.
                       const auto it = numery.find(obj);
                       if (it == numery.end() || it->second >= t.size())
                           return;
                       const TStawkaOdsetek& s = t[it->second];
                       g->PutDate(row, 1, s.Od);
                       g->PutNumber(row, 2, s.Ustawowe, pfProc00);
                       g->PutNumber(row, 3, s.Handlowe, pfProc00);
                       g->PutNumber(row, 4, s.Podatkowe, pfProc00);
                   },
                   this);
}

// The window lives on the stack, so the computed result is gone on return and the caller learns
// only how the dialog closed.
bool TeKalkulatorOdsetkowy::Pokaz()
{
    TeKalkulatorOdsetkowy okno(TwoxForm::MainForm);
    return okno.exec() == QDialog::Accepted;
}
