/*
 * Runs a three-page wizard that makes the monthly charges of a community's premises or of one
 * premises. Ustaw() fills page 1 and proposes the month; leaving that page runs SprawdzStrone1(),
 * and entering page 2 makes OdswiezPrognoze() rebuild the list, the forecast sums and the grid.
 * Leaving page 2 writes the summary from that forecast, and finishing calls Wykonaj(), which
 * charges the premises of the same list and compares the outcome with the forecast. So lista_,
 * prognoza_ and ilePrognoz_ must come from the latest OdswiezPrognoze(), which the pop-up actions
 * call again after an edit.
 */
#include "modules/housing/ui/TeWspolnota_Naliczenie_Miesieczne.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxTypes.h"
#include "modules/housing/ui/TeWspolnota_Stawki.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/WoxGenericList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxMessageBox.h"
#include "ui/woxSeparator.h"
#include "ui/woxWizard.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kmCrLf = QStringLiteral("\r\n");
const QString kmTab = QStringLiteral("\t");

// Column numbers of the forecast grid. They must keep the order of the captions given to
// WspKolumny() in the constructor, from kmLp = 0 to kmRazem = 12, or amounts land under the wrong
// heading.
enum KolumnaPrognozy { kmLp, kmLokal, kmLokator, kmZW, kmCW, kmCO, kmScieki, kmMedia, kmEkspl, kmSmieci, kmFR, kmInne, kmRazem };

// Adds the seven amounts field by field and computes nothing, so b.Razem has to be right
// beforehand. Ilosc is left out; Wykonaj() counts it itself.
void kmDodajSumy(TSumyWgOplat& a, const TSumyWgOplat& b)
{
    a.Media += b.Media;
    a.Zaliczki += b.Zaliczki;
    a.Eksploatacja += b.Eksploatacja;
    a.Smieci += b.Smieci;
    a.FunduszRem += b.FunduszRem;
    a.Inne += b.Inne;
    a.Razem += b.Razem;
}

QString kmZl(Currency c) { return ZlotyText(true, c); }

// The amounts of the summary and of the report, one line each, in the same order.
struct TKmPozycjaSumy {
    // Holds UTF-8 bytes, as in "śmieci", so both places that print it go through
    // QString::fromUtf8().
    const char* etykieta;
    // A pointer to member, so one row of the table can read the same amount from the forecast and
    // from the executed sums.
    Currency TSumyWgOplat::*pole;
};
// Razem has no row here because both texts print it on a line of its own above these.
const TKmPozycjaSumy kmPozycje[] = {
    {"- za media:", &TSumyWgOplat::Media},          {"- zaliczki:", &TSumyWgOplat::Zaliczki},
    {"- eksploatacja:", &TSumyWgOplat::Eksploatacja}, {"- śmieci:", &TSumyWgOplat::Smieci},
    {"- fundusz remontowy:", &TSumyWgOplat::FunduszRem}, {"- inne:", &TSumyWgOplat::Inne},
};

// Gives the found value with "OK", or with the value it should have had. The caller compares the
// raw numbers and passes the result in zgodne; the two texts are not compared.
QString kmPorownanie(const QString& jest, bool zgodne, const QString& mialoByc)
{
    return zgodne ? JoinScalarValues({jest, QStringLiteral("OK")})
                  : JoinScalarValues({jest, QStringLiteral("różnica, miało być"), mialoByc});
}

} // namespace

// lista_ starts as an empty list instead of null, so code that asks for its Count() before the
// first forecast has an object to ask. The page and field handlers are attached at the very end,
// so page changes caused by adding the sheets do not start a forecast.
TeWspolnota_Naliczenie_Miesieczne::TeWspolnota_Naliczenie_Miesieczne(QWidget* owner)
    : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setWindowTitle(QStringLiteral("Naliczenie miesięczne"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    lbProgress = new TWoxLabel(this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    uklad->addWidget(lbProgress);
    wiz = new TwoxWizard(this);
    wiz->setObjectName(QStringLiteral("wiz"));
    uklad->addWidget(wiz, 1);

    // page 1: the month and the premises
    auto* s1 = TwoxTabSheet::CreateCaptioned(wiz, 0, QStringLiteral("Lokale"));
    auto* l1 = new QVBoxLayout(s1);
    lbOpis = new QLabel(QStringLiteral("Wspólnota: nazwa wspólnoty"), s1);
    lbOpis->setObjectName(QStringLiteral("lbOpis"));
    lbOpis->setWordWrap(true);
    l1->addWidget(lbOpis);
    auto* okres = new QHBoxLayout;
    okres->addWidget(new QLabel(QStringLiteral("Data naliczenia"), s1));
    eData = new T_woxEdit(s1, editDate);
    eData->setObjectName(QStringLiteral("eData"));
    eData->setMinimumWidth(120);
    okres->addWidget(eData);
    okres->addWidget(new QLabel(QStringLiteral("Rok"), s1));
    eRok = new QSpinBox(s1);
    eRok->setObjectName(QStringLiteral("eRok"));
    // The spin boxes accept values that are no real period, such as year 0 or month 0; Okres()
    // turns those into 0.
    eRok->setRange(0, 9999);
    okres->addWidget(eRok);
    okres->addWidget(new QLabel(QStringLiteral("Miesiąc"), s1));
    eMiesiac = new QSpinBox(s1);
    eMiesiac->setObjectName(QStringLiteral("eMiesiac"));
    eMiesiac->setRange(0, 12);
    okres->addWidget(eMiesiac);
    okres->addStretch(1);
    l1->addLayout(okres);
    lbWybrano = new QLabel(QStringLiteral("Wybrano..."), s1);
    lbWybrano->setObjectName(QStringLiteral("lbWybrano"));
    l1->addWidget(lbWybrano);
    clLokale = new TWoxCheckListBox(s1);
    clLokale->setObjectName(QStringLiteral("clLokale"));
    l1->addWidget(clLokale, 1);

    // page 2: the forecast
    auto* s2 = TwoxTabSheet::CreateCaptioned(wiz, 0, QStringLiteral("Naliczenia"));
    auto* l2 = new QVBoxLayout(s2);
    auto* opis2 = new QLabel(QStringLiteral("Sprawdź prognozę naliczenia dla każdego lokalu. Jeśli coś się nie zgadza, sprawdź te dane. "
                                            "Kliknij, aby rozwinąć menu z funkcjami dla danego lokalu.\n"
                                            "FUNKCJA W TRAKCIE PRZYGOTOWANIA. POBIERZ KOLEJNĄ AKTUALIZACJĘ."),
                             s2);
    opis2->setWordWrap(true);
    l2->addWidget(opis2);
    auto* uwagi = new QLabel(QStringLiteral("Jeśli nie wprowadziłeś odczytów liczników lub prawidłowych stawek opłat, zamknij to okienko.\n"
                                            "Uzupełnij dane wspólnoty, dane lokali i dane liczników.\n"
                                            "Sprawdź i uzupełnij stawki stałych opłat i stawki za media dla tej wspólnoty.\n"
                                            "Upewnij się, wprowadziłeś aktualne odczyty liczników."),
                             s2);
    uwagi->setWordWrap(true);
    l2->addWidget(uwagi);
    sg = new TwoxGrid(s2);
    sg->setObjectName(QStringLiteral("sg"));
    // Thirteen captions and thirteen widths, in the order of KolumnaPrognozy. A new column needs a
    // change in all three places.
    WspKolumny(sg,
               {QStringLiteral("lp"), QStringLiteral("lokal"), QStringLiteral("lokator"), QStringLiteral("ZW"), QStringLiteral("CW"),
                QStringLiteral("CO"), QStringLiteral("ścieki"), QStringLiteral("= media"), QStringLiteral("ekspl"),
                QStringLiteral("śmieci"), QStringLiteral("FR"), QStringLiteral("inne"), QStringLiteral("razem")},
               {32, 80, 200, 65, 65, 65, 65, 70, 70, 65, 65, 65, 80});
    l2->addWidget(sg, 1);
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    WspPozycja(pm, this, QStringLiteral("Dane lokalu"), [this] { DaneLokaluClick(); });
    QMenu* licznik = pm->addMenu(QStringLiteral("Licznik"));
    WspPozycja(licznik, this, QStringLiteral("ZW"), [this] { LicznikClick(rlZW); });
    WspPozycja(licznik, this, QStringLiteral("CW"), [this] { LicznikClick(rlCW); });
    WspPozycja(licznik, this, QStringLiteral("CO"), [this] { LicznikClick(rlCO); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Dane wspólnoty"), [this] { DaneWspolnotyClick(); });
    // The number is handed on to PokazStawkiWspolnoty(): 1 for the operating charges, 0 for the
    // media rates.
    WspPozycja(pm, this, QStringLiteral("Stawki opłat eksploatacyjnych"), [this] { StawkiClick(1); });
    WspPozycja(pm, this, QStringLiteral("Stawki za media"), [this] { StawkiClick(0); });
    sg->PopupMenu = pm;

    // page 3: the summary
    auto* s3 = TwoxTabSheet::CreateCaptioned(wiz, 0, QStringLiteral("Wszystko gotowe"));
    auto* l3 = new QVBoxLayout(s3);
    mInfo = new QPlainTextEdit(QStringLiteral("(informacja)"), s3);
    mInfo->setObjectName(QStringLiteral("mInfo"));
    mInfo->setReadOnly(true);
    l3->addWidget(mInfo, 1);

    // The order here fixes the page indexes 0, 1 and 2 that OnTabCheck and stronaZmieniona() test
    // for.
    for (auto* s : {s1, s2, s3})
        wiz->AddSheet(s);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bWstecz = new QPushButton(QStringLiteral("Anuluj"), this);
    bWstecz->setObjectName(QStringLiteral("bWstecz"));
    bDalej = new QPushButton(QStringLiteral("Dalej »"), this);
    bDalej->setObjectName(QStringLiteral("bDalej"));
    dol->addWidget(bWstecz);
    dol->addWidget(bDalej);
    uklad->addLayout(dol);
    wiz->Loaded();
    wiz->SetlbProgress(lbProgress);
    wiz->SetbtnPrev(bWstecz);
    wiz->SetbtnNext(bDalej);

    // strona is the page being left. Page 0 can refuse through ok; page 1 leaves ok as it came and
    // just writes the summary, so the text is ready before page 3 appears.
    wiz->OnTabCheck = [this](TwoxWizard*, QWidget*, int strona, bool& ok) {
        RunHandler([&] {
            if (strona == 0)
                ok = SprawdzStrone1();
            else if (strona == 1)
                PrzygotujPodsumowanie();
        });
    };
    // the wizard ends the form after this: an error leaves it open on the summary page
    wiz->OnGotowe = [this](TwoxWizard*) { Wykonaj(); };
    // Reacts to the page being entered, so coming back to page 2 from either side recounts the
    // forecast.
    connect(wiz, &QTabWidget::currentChanged, this, [this](int strona) { RunHandler([this, strona] { stronaZmieniona(strona); }); });
    eData->OnChange = [this](T_woxEdit*) { RunHandler([this] { dataZmieniona(); }); };
    connect(eRok, &QSpinBox::valueChanged, this, [this] { RunHandler([this] { okresZmieniony(); }); });
    connect(eMiesiac, &QSpinBox::valueChanged, this, [this] { RunHandler([this] { okresZmieniony(); }); });
    clLokale->OnClickCheck = [this](TWoxCheckListBox*) { odswiezWybrano(); };
    // itemChanged also reports changes made from code, which a click handler alone would miss.
    connect(clLokale, &QListWidget::itemChanged, this, [this] { odswiezWybrano(); });
}

TeWspolnota_Naliczenie_Miesieczne::~TeWspolnota_Naliczenie_Miesieczne()
{
    // the grid lets go of the list's premises before the list goes
    TwoxTempList pusta;
    // lista_ is destroyed right after this body, while sg is a child widget that the QWidget base
    // deletes later. Without this refill the grid would outlive the list it shows.
    WypelnijTabele(sg, &pusta, 0, false, [](T_WoxGrid*, TWoxBaseObject*, int, TwoxFakeRow*) {}, this);
}

// Call it once before the window is shown. The order matters: the date sets the year and month,
// those give Okres(), and the ticks are decided against Okres(). A null community leaves the
// window unfilled.
void TeWspolnota_Naliczenie_Miesieczne::Ustaw(TWspolnota* wspolnota, TLokal* lokal)
{
    w_ = wspolnota;
    l_ = lokal;
    if (!w_)
        return;
    int ostatnie = 0;
    if (l_) {
        ostatnie = l_->OstatnieNaliczenieZa();
        lbOpis->setText(JoinScalarValues({QStringLiteral("Wspólnota:"), w_->Nazwa(), kmCrLf, QStringLiteral("Lokal:"),
                                          l_->BudynekKlatkaNumer(), QStringLiteral(" · "), l_->NazwaLokatora(), kmCrLf,
                                          QStringLiteral("Ostatnie naliczenie za:"), TWspolnota::OpisMiesiaca(ostatnie)}));
    } else {
        ostatnie = w_->OstatnieNaliczeniaZa();
        lbOpis->setText(JoinScalarValues({QStringLiteral("Wspólnota:"), w_->Nazwa(), kmCrLf, QStringLiteral("Ostatnie naliczenia za:"),
                                          TWspolnota::OpisMiesiaca(ostatnie)}));
    }
    // the first day of the month after the last charged one
    TDateTime dzien = Date();
    if (ostatnie > 0) {
        // ostatnie is year × 100 + month. 202405 gives 2024 and 6; 202312 gives 2023 and 13, which
        // the next lines turn into January 2024.
        int rok = ostatnie / 100, miesiac = ostatnie % 100 + 1;
        if (miesiac > 12) {
            miesiac = 1;
            ++rok;
        }
        // A value that makes no real date keeps today's date: 5 would give year 0, which QDate
        // rejects.
        if (QDate(rok, miesiac, 1).isValid())
            dzien = EncodeDateTime(rok, miesiac, 1);
    }
    ustawiam_ = true;
    eData->SetDate(dzien);
    ustawiam_ = false;
    // Called directly so that the year, month and title are set whether or not SetDate() raised
    // OnChange.
    dataZmieniona();

    const int okres = Okres();
    clLokale->clear();
    // Stores the premises' pointer with its line; OdswiezPrognoze() reads it back through
    // ItemObject().
    auto dodaj = [&](TLokal* l) {
        // The tick is set when the last charge is older than the period. For 202406, a premises
        // last charged for 202405 is ticked and one charged for 202406 is not. Changing the month
        // later leaves the ticks as they are.
        const int jego = l->OstatnieNaliczenieZa();
        clLokale->AddItem(JoinScalarValues({l->BudynekKlatkaNumer(), l->NazwaLokatora(), QStringLiteral(" · "),
                                            QStringLiteral("Ostatnie naliczenie za:"), TWspolnota::OpisMiesiaca(jego)}),
                          l, jego < okres);
    };
    if (l_)
        dodaj(l_);
    else if (TwoxTempList* lokale = w_->Lokale())
        for (int i = 0; i < lokale->Count(); ++i)
            if (auto* l = dynamic_cast<TLokal*>(lokale->GetItem(i)); l && !l->GetUsuniety())
                dodaj(l);
    odswiezWybrano();
}

// Copies the date into the year and month boxes. A zero date leaves both as they were.
void TeWspolnota_Naliczenie_Miesieczne::dataZmieniona()
{
    const TDateTime d = eData->GetDate();
    if (d != 0) {
        // A TDateTime counts days from 30 December 1899, and the cast drops the time of day:
        // 45292.5 gives 1 January 2024.
        const QDate q = QDate(1899, 12, 30).addDays(qint64(d));
        // Mutes okresZmieniony() while the two boxes change one after the other, so the title
        // never shows the new year with the old month. The call at the end then updates it once.
        ustawiam_ = true;
        eRok->setValue(q.year());
        eMiesiac->setValue(q.month());
        ustawiam_ = false;
    }
    okresZmieniony();
}

// Year 2024 and month 3 give 202403, so periods compare in time order as plain numbers. Years
// before 2010 or after the current one, and months outside 1 to 12, give 0.
int TeWspolnota_Naliczenie_Miesieczne::Okres() const
{
    const int rok = eRok->value(), miesiac = eMiesiac->value();
    if (rok < 2010 || rok > QDate::currentDate().year() || miesiac < 1 || miesiac > 12)
        return 0;
    return rok * 100 + miesiac;
}

void TeWspolnota_Naliczenie_Miesieczne::okresZmieniony()
{
    if (ustawiam_)
        return;
    const int okres = Okres();
    setWindowTitle(okres ? JoinScalarValues({QStringLiteral("Naliczenie za"), TWspolnota::OpisMiesiaca(okres)})
                         : QStringLiteral("Naliczenie miesięczne"));
}

void TeWspolnota_Naliczenie_Miesieczne::odswiezWybrano()
{
    lbWybrano->setText(JoinScalarValues({QStringLiteral("wybrano"), clLokale->CheckedCount(), QStringLiteral("z"), clLokale->count(),
                                         QStringLiteral("lokali")}));
}

void TeWspolnota_Naliczenie_Miesieczne::stronaZmieniona(int strona)
{
    if (strona == 0)
        odswiezWybrano();
    else if (strona == 1)
        OdswiezPrognoze();
}

// Stops at the first failed check and shows its message. Today's date passes, a later one does
// not.
bool TeWspolnota_Naliczenie_Miesieczne::SprawdzStrone1()
{
    const TDateTime d = eData->GetDate();
    if (d == 0 || d > Date()) {
        MsgErrorJoin({QStringLiteral("Musisz podać datę!"), kmCrLf, QStringLiteral("Data nie może być z przyszłości.")});
        return false;
    }
    const int okres = Okres();
    // Applies just to the wizard opened for one premises, and also refuses months before the last
    // charge: after 202406, both 202406 and 202405 are turned down. For a whole community,
    // Wykonaj() checks the month per premises.
    if (l_ && l_->OstatnieNaliczenieZa() >= okres) {
        MsgErrorJoin({QStringLiteral("Nie możesz przygotować naliczenia za"), TWspolnota::OpisMiesiaca(okres), QStringLiteral("dla tego lokalu."),
                      kmCrLf, l_->BudynekKlatkaNumer(), QStringLiteral(" · "), l_->NazwaLokatora(), kmCrLf,
                      QStringLiteral("Ten lokal ma już naliczenie za"), TWspolnota::OpisMiesiaca(l_->OstatnieNaliczenieZa())});
        return false;
    }
    if (clLokale->CheckedCount() == 0) {
        MsgErrorJoin({QStringLiteral("Musisz wybrać przynajmniej jeden lokal!")});
        return false;
    }
    return true;
}

// Starts from zero each time, because it runs again on every entry to page 2 and after every edit
// from the pop-up menu. The period is read from the year and month boxes, not from the date field.
void TeWspolnota_Naliczenie_Miesieczne::OdswiezPrognoze()
{
    ilePrognoz_ = 0;
    prognoza_ = TSumyWgOplat();
    prognozy_.clear();
    // Built beside the old list, whose premises the grid still shows until it is refilled below.
    auto lista = std::make_unique<TwoxTempList>();
    const int rok = eRok->value(), miesiac = eMiesiac->value();
    for (int i = 0; i < clLokale->count(); ++i) {
        auto* l = dynamic_cast<TLokal*>(clLokale->ItemObject(i));
        if (!l || !clLokale->IsChecked(i))
            continue;
        lista->Add(l);
        TSumyWgOplat p;
        l->OplatyMiesiaca(rok, miesiac, p);
        // an inactive premises and one charged for the month get no charge
        if (l->Aktywny() && !l->MaNaliczenieMiesiaca(rok, miesiac))
            ++ilePrognoz_;
        kmDodajSumy(prognoza_, p);
        // Kept per premises so the row callback below can look the amounts up without computing
        // them again.
        prognozy_.insert(l, p);
    }
    WypelnijTabeleKlasy(&TLokal::StaticClass(), sg, lista.get(), 0, false,
                        [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* l = dynamic_cast<TLokal*>(obj);
                            if (!l)
                                return;
                            g->PutText(row, kmLokal, l->BudynekKlatkaNumer());
                            g->PutText(row, kmLokator, l->NazwaLokatora());
                            // Summed over the three meters. With usage of 40, 20 and 50 and sewage
                            // of 30, 10 and 0, the sewage column shows 40 and the media column
                            // 150.
                            Currency scieki, media;
                            for (auto [rodzaj, kol] : {std::pair{rlZW, kmZW}, std::pair{rlCW, kmCW}, std::pair{rlCO, kmCO}}) {
                                TLicznik* m = l->CzynnyLicznik(rodzaj);
                                if (!m) {
                                    // A premises without a working meter of this kind shows "brak"
                                    // there, and the meter adds nothing to either sum.
                                    KomorkaKwoty(g, row, kol, Currency(), QStringLiteral("brak"));
                                    continue;
                                }
                                g->PutCurrency(row, kol, m->WycenaZuzycia(), pfKwotaBezWaluty);
                                scieki += m->WycenaSciekow();
                                media += m->WycenaZuzycia() + m->WycenaSciekow();
                            }
                            g->PutCurrency(row, kmScieki, scieki, pfKwotaBezWaluty);
                            g->PutCurrency(row, kmMedia, media, pfKwotaBezWaluty);
                            // The media column above comes from the meters, not from p.Media, and
                            // p.Zaliczki has no column, though the summary lists it.
                            const TSumyWgOplat p = prognozy_.value(l);
                            g->PutCurrency(row, kmEkspl, p.Eksploatacja, pfKwotaBezWaluty);
                            g->PutCurrency(row, kmSmieci, p.Smieci, pfKwotaBezWaluty);
                            g->PutCurrency(row, kmFR, p.FunduszRem, pfKwotaBezWaluty);
                            g->PutCurrency(row, kmInne, p.Inne, pfKwotaBezWaluty);
                            g->PutCurrency(row, kmRazem, p.Razem, pfKwotaBezWaluty);
                        },
                        this);
    // the old list goes only once the grid shows the new one
    lista_ = std::move(lista);
}

// Reads the results of the last OdswiezPrognoze() and computes nothing itself. Wykonaj() later
// repeats this text in its question.
void TeWspolnota_Naliczenie_Miesieczne::PrzygotujPodsumowanie()
{
    // The number of ticked premises may exceed the number of charges: ten ticked, two of them
    // already charged, gives 8 charges for 10 premises.
    const int lokali = lista_->Count();
    QString t = JoinScalarValues({QStringLiteral("Jestem gotowy do wykonania naliczeń za rok"), eRok->value(), QStringLiteral("- miesiąc"),
                                  eMiesiac->value(), kmCrLf, QStringLiteral("Przygotuję naliczeń:"), kmTab, ilePrognoz_,
                                  QStringLiteral("dla"), PluralText(lokali, QStringLiteral("lokalu"), QStringLiteral("lokali")), kmCrLf,
                                  QStringLiteral("na kwotę razem"), kmTab, kmZl(prognoza_.Razem), kmCrLf, QStringLiteral("- w tym:")});
    for (const TKmPozycjaSumy& p : kmPozycje)
        t += kmCrLf + JoinScalarValues({QString(kmTab + QString::fromUtf8(p.etykieta)), kmTab, kmZl(prognoza_.*p.pole)});
    mInfo->setPlainText(t);
}

// Works on lista_ as the last forecast left it, not on the tick boxes. Each premises ends in one
// of three ways: counted in wykonane, named in pominiete, or listed with its error.
void TeWspolnota_Naliczenie_Miesieczne::Wykonaj()
{
    // a refusal makes nothing and ends the wizard with Cancel
    if (!TeWoxMessageBox::PytanieArgs({QStringLiteral("Gotowe? Zacznę pracę. To chwilę potrwa."), kmCrLf, mInfo->toPlainText()}, 4)) {
        setResult(QDialog::Rejected);
        return;
    }
    const int rok = eRok->value(), miesiac = eMiesiac->value();
    TSumyWgOplat wykonane;
    int bledow = 0;
    QStringList tekstBledow, pominiete;
    {
        // The block ends before the report is shown, so klepsydra is gone by the time the message
        // opens.
        WspKlepsydra klepsydra;
        const int ile = lista_->Count();
        for (int i = 0; i < ile; ++i) {
            auto* l = dynamic_cast<TLokal*>(lista_->GetItem(i));
            if (!l)
                continue;
            PokazPostepJoin(i + 1, ile, {QStringLiteral("Wykonuję naliczenie"), l->BudynekKlatkaNumer(), l->NazwaLokatora()});
            // The try sits inside the loop, so an error on one premises is noted and the next one
            // still gets its turn.
            try {
                // Checked again here because the list also holds ticked premises that already have
                // this month's charge. They appear in the report as errors and were not part of
                // ilePrognoz_.
                if (l->MaNaliczenieMiesiaca(rok, miesiac))
                    throw Exception(QStringLiteral("Ten lokal już ma naliczenie."));
                // The month comes before the year here, the reverse of MaNaliczenieMiesiaca(). The
                // unique_ptr frees the charge if NaliczWgStawek() throws.
                std::unique_ptr<TNaliczenie> nowe(TNaliczenie::CreateDlaLokalu(l, miesiac, rok, false));
                nowe->NaliczWgStawek();
                // Ownership is given up before the call, since the store frees a refused charge
                // itself; a unique_ptr still holding it would free it a second time.
                TNaliczenie* n = nowe.release();
                // a refused charge is freed by the store: only an accepted one is read again
                if (!DodajDoListy(BazaNaliczen(), n, false)) {
                    pominiete << JoinScalarValues({l->BudynekKlatkaNumer(), l->NazwaLokatora()});
                    continue;
                }
                TSumyWgOplat s;
                n->SumyWgOplat(s);
                // Has to come before kmDodajSumy(), which takes Razem as it finds it.
                s.Zsumuj();
                ++wykonane.Ilosc;
                kmDodajSumy(wykonane, s);
            } catch (const std::exception& e) {
                ++bledow;
                // The program's own Exception carries its text in Message(); other standard
                // exceptions have just what().
                const auto* w = dynamic_cast<const Exception*>(&e);
                tekstBledow << JoinScalarValues({l->BudynekKlatkaNumer(), l->NazwaLokatora(),
                                                 w ? w->Message() : QString::fromUtf8(e.what()), rok, miesiac});
            }
        }
        // The hook may be unset, hence the test. Errors caught in the loop do not prevent this
        // step.
        if (StatusHooks.UkryjPostep)
            StatusHooks.UkryjPostep();
    }
    QString r = JoinScalarValues({QStringLiteral("Wykonałem wszystkie naliczenia."), bledow ? QString() : QStringLiteral("Nie było błędów.")});
    // A refused or failed charge shows up here as a difference: 8 forecast and 7 made gives "7",
    // "różnica, miało być", "8".
    r += kmCrLf + JoinScalarValues({QStringLiteral("Ilość:"), kmTab,
                                   kmPorownanie(QString::number(wykonane.Ilosc), wykonane.Ilosc == ilePrognoz_, QString::number(ilePrognoz_))});
    r += kmCrLf + JoinScalarValues({QStringLiteral("na kwotę razem"), kmTab,
                                   kmPorownanie(kmZl(wykonane.Razem), wykonane.Razem == prognoza_.Razem, kmZl(prognoza_.Razem))});
    r += kmCrLf + QStringLiteral("- w tym:") + kmCrLf;
    // Uses the same table as the summary, so the lines of both texts can be compared one to one.
    for (const TKmPozycjaSumy& p : kmPozycje)
        r += kmTab + JoinScalarValues({QString::fromUtf8(p.etykieta), kmTab,
                                      kmPorownanie(kmZl(wykonane.*p.pole), wykonane.*p.pole == prognoza_.*p.pole, kmZl(prognoza_.*p.pole))})
             + kmCrLf;
    if (!pominiete.isEmpty())
        r += kmCrLf + QStringLiteral("Pominięte (naliczenie odrzucone w oknie):") + kmCrLf + pominiete.join(kmCrLf);
    if (bledow)
        r += kmCrLf + QStringLiteral("UWAGA: były błędy!") + kmCrLf + tekstBledow.join(kmCrLf);
    MsgInfoJoin({r});
}

// Gives null when the grid has no current object or the object is not a premises; the menu actions
// check for that.
TLokal* TeWspolnota_Naliczenie_Miesieczne::wybranyLokal() const { return dynamic_cast<TLokal*>(sg->CurrentObject()); }

// The code after the check uses l without another test, so it relies on AbortMsg() not returning.
// The forecast is recounted because the edited data may change the charge.
void TeWspolnota_Naliczenie_Miesieczne::DaneLokaluClick()
{
    TLokal* l = wybranyLokal();
    if (!l)
        AbortMsg();
    l->Edytuj();
    OdswiezPrognoze();
}

void TeWspolnota_Naliczenie_Miesieczne::LicznikClick(int rodzaj)
{
    TLokal* l = wybranyLokal();
    if (!l)
        AbortMsg();
    // Null means there is no working meter of this kind. MsgErrorAbortJoin() must not return here,
    // as m is used below.
    TLicznik* m = l->CzynnyLicznik(rodzaj);
    if (!m)
        MsgErrorAbortJoin({QStringLiteral("Ten lokal nie ma czynnego licznika"), QString(NazwaRodzajuLicznika(rodzaj) + QLatin1Char('.')), kmCrLf,
                           l->BudynekKlatkaNumer(), QStringLiteral(" · "), l->NazwaLokatora()});
    // Checks that the meter window's class can be found before editing; without it the user gets a
    // message and the forecast stays as it is.
    if (!FormaKlasy(QStringLiteral("TeWspolnota_Licznik"))) {
        BrakOkna(QStringLiteral("TeWspolnota_Licznik"));
        return;
    }
    m->Edytuj();
    OdswiezPrognoze();
}

void TeWspolnota_Naliczenie_Miesieczne::DaneWspolnotyClick()
{
    // Asks for a current premises although the edit concerns the community, so the action does
    // nothing on an empty grid.
    if (!wybranyLokal() || !w_)
        AbortMsg();
    w_->Edytuj();
    OdswiezPrognoze();
}

void TeWspolnota_Naliczenie_Miesieczne::StawkiClick(int strona)
{
    if (!wybranyLokal() || !w_)
        AbortMsg();
    // A rate change can affect many premises at once, so the whole forecast is recounted and not
    // just the current row.
    PokazStawkiWspolnoty(*w_, strona);
    OdswiezPrognoze();
}

// Runs the wizard modally and returns when it closes. Ustaw() has to come before exec(). A refusal
// of the question in Wykonaj() sets Rejected, which gives False here.
bool TeWspolnota_Naliczenie_Miesieczne::PokazDlaWspolnoty(TWspolnota& wspolnota)
{
    if (wspolnota.IleLokali() == 0)
        MsgErrorAbortJoin({QStringLiteral("Ta wspólnota nie ma żadnych lokali. Nie można wprowadzić naliczeń."), kmCrLf, wspolnota.Nazwa()});
    TeWspolnota_Naliczenie_Miesieczne okno(TwoxForm::MainForm);
    okno.Ustaw(&wspolnota, nullptr);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}

// Takes the community from the premises itself and stops when there is none, since Ustaw() would
// leave the window unfilled. The window keeps a pointer to lokal until exec() returns.
bool TeWspolnota_Naliczenie_Miesieczne::PokazDlaLokalu(TLokal& lokal)
{
    TWspolnota* w = lokal.GetWspolnota();
    if (!w)
        MsgErrorAbortJoin({QStringLiteral("Ten lokal nie należy do żadnej wspólnoty."), kmCrLf, lokal.BudynekKlatkaNumer()});
    TeWspolnota_Naliczenie_Miesieczne okno(TwoxForm::MainForm);
    okno.Ustaw(w, &lokal);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}
