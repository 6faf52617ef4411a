#include "modules/office/ui/Terminarz.h"

#include "core/woxDaty.h"
#include "core/woxFilters.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxOdmiana.h"
#include "core/woxOkresy.h"
#include "core/woxReg.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/ui/Zdarzenia.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString tkKlucz = QStringLiteral("TeTerminarz");
const QString tkWartoscZakresu = QStringLiteral("typZakresu");

TDateTime tkDzien(TDateTime d) { return std::floor(d); }

// Moments compared to the millisecond: an entry at a full hour belongs to that hour's row
// whatever the rounding of the two sums.
qint64 tkMs(TDateTime d) { return std::llround(d * 86400000.0); }

QColor tkKolor(TColor c) { return ToQColor(c); }

// The records of a store and of its yearly files whose year may hold a moment of the range:
// an order taken late in one year may be due early in the next.
template <class T, class F> void tkZbierz(TBazaX1* baza, TDateTime od, TDateTime doDnia, F&& wez)
{
    if (!baza)
        return;
    auto skanuj = [&](TBazaX1* b) {
        for (int i = 0; b && i < b->Count(); ++i)
            // a deleted record stays in its store until the file is packed: the day lists skip it too
            if (auto* r = dynamic_cast<T*>(b->GetItem(i)); r && !r->GetUsuniety())
                wez(r);
    };
    for (const auto& plik : baza->PlikiDodatkowe())
        if (YearInRange(plik.Tag, od - 366, doDnia))
            skanuj(plik.Baza);
    skanuj(baza);
}

} // namespace

TeTerminarz::TeTerminarz(QWidget* owner) : TwoxForm(owner), lista_(new TwoxTempList())
{
    setWindowTitle(QStringLiteral("Rok"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    uklad->addWidget(belka);
    auto* srodek = new QHBoxLayout;
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    srodek->addWidget(sg, 1);
    woxPanel1 = new TwoxPanel(this);
    woxPanel1->setObjectName(QStringLiteral("woxPanel1"));
    woxPanel1->setMinimumWidth(260);
    woxPanel1->setMaximumWidth(320);
    auto* prawy = new QVBoxLayout(woxPanel1);
    prawy->setContentsMargins(0, 0, 0, 0);
    mLista = new QPlainTextEdit(woxPanel1);
    mLista->setObjectName(QStringLiteral("mLista"));
    mLista->setReadOnly(true);
    mLista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    prawy->addWidget(mLista);
    srodek->addWidget(woxPanel1);
    uklad->addLayout(srodek, 1);

    pm = new QMenu(this);
    QAction* nowy = pm->addAction(QStringLiteral("Nowe zdarzenie lub plan"));
    connect(nowy, &QAction::triggered, this, [this] { RunHandler([this] { bNowyClick(); }); });
    pm->addSeparator();
    QAction* drukuj = pm->addAction(QStringLiteral("Drukuj"));
    connect(drukuj, &QAction::triggered, this, [this] { RunHandler([this] { bDrukujClick(); }); });
    sg->PopupMenu = pm;

    belka->SetAllowRok(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowMiesiac(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowDzien(true);
    belka->SetAllowInnaData(false);
    belka->SetAllowWszystko(false);
    belka->Loaded();
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { OdswiezKalendarz(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnGetCellColor2 = [this](T_WoxGrid*, int ARow, int ACol, unsigned state, QColor& tlo, QColor& czcionka,
                                 QFont& styl) {
        if ((state & gdSelected) || ACol < 1)
            return;
        const int i = IndeksKoloru(ACol, ARow);
        if (i < 0)
            return;
        tlo = kolorTla_[i];
        czcionka = kolorCzcionki_[i];
        styl.setBold(pogrubienie_[i]);
    };
    ustawKolory();
}

TeTerminarz::~TeTerminarz()
{
    // the kind of period the user left the calendar in is the one it opens with next time
    if (pokazany_) {
        TwoxReg reg(tkKlucz);
        reg.SetInteger(tkWartoscZakresu, int(belka->TypOkresu()));
    }
    delete lista_;
}

void TeTerminarz::ustawKolory()
{
    const TColor szary = RGBToColor(242, 242, 242);
    for (int i = 0; i < 9; ++i) {
        kolorTla_[i] = Qt::white;
        kolorCzcionki_[i] = Qt::black;
        pogrubienie_[i] = false;
    }
    kolorTla_[0] = tkKolor(szary);
    kolorCzcionki_[0] = tkKolor(RGBToColor(203, 63, 26));
    pogrubienie_[0] = true;
    kolorTla_[6] = tkKolor(ColorDivide(szary, Currency::fromUnits(10500)));
    kolorTla_[7] = tkKolor(ColorDivide(szary, Currency::fromUnits(11000)));
    pogrubienie_[7] = true;
    kolorTla_[8] = tkKolor(ColorDivide(szary, Currency::fromUnits(12000)));
    kolorCzcionki_[8] = Qt::white;
    pogrubienie_[8] = true;
}

void TeTerminarz::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    mLista->clear();
    ustawKolory();
    TwoxReg reg(tkKlucz);
    int typ = tzMiesiac;
    if (reg.ValueExists(tkWartoscZakresu))
        typ = reg.GetInteger(tkWartoscZakresu);
    if (typ < tzRok || typ > tzDzien)
        typ = tzMiesiac;
    pokazany_ = true;
    SetRefilled(true);
    const auto stary = belka->OnChange;
    belka->OnChange = nullptr;
    // the period of that kind holding today
    const TDateTime dzis = tkDzien(Date());
    belka->UstawOkres(dzis, dzis);
    belka->SetTypOkresu(TwoxTypOkresu(typ));
    belka->OnChange = stary;
    RunHandler([this] { OdswiezKalendarz(); });
}

bool TeTerminarz::widokDni() const
{
    const TwoxTypOkresu t = belka->TypOkresu();
    return t == tzRok || t == tzKwartal || t == tzMiesiac;
}

void TeTerminarz::zbierzRekordy(TDateTime od, TDateTime doDnia)
{
    rekordy_.clear();
    lista_->Oproznij();
    const TDateTime koniec = tkDzien(doDnia) + 1;
    auto wez = [&](TWoxBaseObject* r, TDateTime moment) {
        if (moment != 0 && moment >= tkDzien(od) && moment < koniec) {
            rekordy_.append({r, moment});
            lista_->Add(r);
        }
    };
    // the entries by their own date: the calendar does not spread repetitions
    tkZbierz<TTerminarz>(BazaTerminarza(), od, doDnia, [&](TTerminarz* t) { wez(t, t->Data()); });
    if (pokazSprawy_)
        tkZbierz<TSprawa>(BazaSpraw(), od, doDnia, [&](TSprawa* s) {
            wez(s, s->Termin());
            // a case's own deadlines (a hearing) are scheduler entries kept in the case, as the
            // events list shows them
            for (int i = 0; i < s->Terminy()->Count(); ++i)
                if (auto* t = dynamic_cast<TTerminarz*>(s->Terminy()->GetItem(i)); t && !t->GetUsuniety())
                    wez(t, t->Data());
        });
    if (pokazSerwis_)
        tkZbierz<TSerwis>(BazaZlecenSerwisowych(), od, doDnia, [&](TSerwis* z) {
            if (!z->Zakonczone())
                wez(z, z->TerminWykonania());
        });
    if (pokazWarsztat_)
        tkZbierz<TWarsztat>(BazaZlecenWarsztatowych(), od, doDnia, [&](TWarsztat* z) {
            if (!z->Zakonczone())
                wez(z, z->TerminWykonania());
        });
    if (pokazWizyty_)
        tkZbierz<TWizyta>(BazaWizyt(), od, doDnia, [&](TWizyta* w) {
            if (!w->Wykonana())
                wez(w, w->Data());
        });
}

void TeTerminarz::Refill() { OdswiezKalendarz(); }

void TeTerminarz::OdswiezKalendarz()
{
    if (!Refilled())
        return;
    sg->BeginUpdate(QStringLiteral("kalendarz"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Koniec {
        TeTerminarz* w;
        ~Koniec()
        {
            QApplication::restoreOverrideCursor();
            w->sg->EndUpdate(QStringLiteral("kalendarz"));
        }
    } koniec{this};

    naglowki_.clear();
    daty_.clear();
    const TDateTime od = tkDzien(belka->GetDataOd());
    const TDateTime doDnia = tkDzien(belka->GetDataDo());
    // the year of the period shown: asking the bar for "its year" would turn a week or a day
    // into the whole year
    const int rok = DateTimeToQDate(od).year();
    int wiersze = 0;
    switch (belka->TypOkresu()) {
    case tzRok:
        naglowki_ << QStringLiteral("dzień");
        for (int m = 1; m <= 12; ++m) {
            const TDateTime pierwszy = EncodeDateTime(rok, m, 1);
            naglowki_ << FormatDatePL(QStringLiteral("mmmm"), pierwszy);
            daty_ << pierwszy;
        }
        wiersze = 38;
        break;
    case tzKwartal:
    case tzMiesiac: {
        naglowki_ << QStringLiteral("dzień");
        // weeks of the period up to the last week of the bar's year: a week that belongs to
        // the next year is not listed; one that began in the year before starts the list
        TDateTime ostatni = StartOfWeek(doDnia);
        if (WeekYearOf(doDnia) > rok)
            ostatni = StartOfWeek(EncodeDateTime(rok, 12, 28));
        for (TDateTime pon = StartOfWeek(od); pon <= ostatni; pon += 7) {
            const TDateTime nd = pon + 6;
            const QString dp = FormatDatePL(QStringLiteral("d"), pon), dn = FormatDatePL(QStringLiteral("d"), nd);
            if (IsSameMonth(pon, nd))
                naglowki_ << JoinValues(QStringLiteral(" "), {dp, QStringLiteral("-"), dn, FormatDatePL(QStringLiteral("mmm"), pon)});
            else
                naglowki_ << JoinValues(QStringLiteral(" "), {FormatDatePL(QStringLiteral("d mmm"), pon), QStringLiteral("-"),
                                                              FormatDatePL(QStringLiteral("d mmm"), nd)});
            daty_ << pon;
        }
        wiersze = 7;
        break;
    }
    default:
        naglowki_ << QStringLiteral("godzina");
        for (TDateTime d = od; d <= doDnia; d += 1) {
            naglowki_ << FormatDatePL(QStringLiteral("dddd, d mmmmm"), d);
            daty_ << d;
        }
        wiersze = 24;
        break;
    }
    TDateTime zakresOd = od, zakresDo = doDnia;
    if (!daty_.isEmpty()) {
        zakresOd = qMin(od, daty_.first());
        zakresDo = qMax(doDnia, widokDni() && belka->TypOkresu() != tzRok ? daty_.last() + 6 : doDnia);
    }
    zbierzRekordy(zakresOd, zakresDo);

    const bool dni = widokDni();
    sg->FillStatic(wiersze, &naglowki_,
                   [this, dni](T_WoxGrid* g, TWoxBaseObject*, int ARow, TwoxFakeRow* row) {
                       if (dni) {
                           g->PutText(row, 1, WeekdayNames((ARow - 1) % 7 + 1));
                       } else {
                           const TDateTime s = (ARow - 1) / 24.0;
                           g->PutText(row, 1, JoinValues(QStringLiteral(" "),
                                                         {FormatDatePL(QStringLiteral("h:nn"), s), QStringLiteral("-"),
                                                          FormatDatePL(QStringLiteral("h:nn"), s + dlugoscGodziny_)}));
                       }
                       for (int kol = 2; kol < daty_.size() + 2; ++kol) {
                           const TDateTime d = DataKomorki(kol, ARow);
                           if (d == 0)
                               continue;
                           g->PutText(row, kol, dni ? OpisKomorki(true, d, d) : OpisKomorki(true, d, d + dlugoscGodziny_));
                       }
                   },
                   int(naglowki_.size()), false);
    // the calendar has no sums: the footer row the fill makes is dropped
    sg->SetFixedFooters(0);
    sg->SetRowCount(sg->FixedRows() + wiersze);
    sg->SetCanSort(false);
    const int kolumny = qMax(1, sg->ColCount());
    sg->SetMinColWidth(qMax(0, sg->viewport()->width() / kolumny - 8));
}

TDateTime TeTerminarz::DataKomorki(int Col, int Row) const
{
    const int k = Col - 2;
    if (k < 0 || k >= daty_.size())
        return 0;
    const TDateTime f = daty_.at(k);
    switch (belka->TypOkresu()) {
    case tzRok: {
        const int c = DayOfWeekMondayFirst(f);
        if (Row < c || Row > c + DateTimeToQDate(f).daysInMonth() - 1)
            return 0;
        return f + Row - c;
    }
    case tzKwartal:
    case tzMiesiac:
        if (Row < 1 || Row > 7)
            return 0;
        return f + Row - 1;
    default:
        if (Row < 1 || Row > 24)
            return 0;
        return f + (Row - 1) / 24.0;
    }
}

QString TeTerminarz::OpisKomorki(bool Short, TDateTime From, TDateTime To) const
{
    if (From == 0)
        return QString();
    const bool dni = widokDni();
    QString naglowek;
    if (dni)
        naglowek = Short ? FormatDatePL(QStringLiteral("d"), From) : FormatDatePL(QStringLiteral("dddd, d mmmmm yyyy"), From);
    else
        naglowek = FormatDatePL(QStringLiteral("h:nn"), From);
    QStringList teksty;
    for (const auto& [obiekt, moment] : rekordy_) {
        const bool wKomorce = dni ? DateInRange(false, moment, From, To)
                                  : tkMs(moment) >= tkMs(From) && tkMs(moment) <= tkMs(To);
        if (!wKomorce)
            continue;
        TIndeks* ix = obiekt->GetIndeks();
        teksty << (ix ? ix->DescriptionText(Short) : QString());
    }
    QString rekordy;
    if (Short) {
        if (teksty.isEmpty())
            return naglowek;
        rekordy = QStringLiteral("(") + QString::number(teksty.size()) + QStringLiteral(") ") + teksty.join(QStringLiteral(", "));
    } else {
        rekordy = PluralText(int(teksty.size()), QStringLiteral("wpis"), QStringLiteral("wpisy"), QStringLiteral("wpisów"))
                  + QStringLiteral("\r\n\r\n") + teksty.join(QStringLiteral("\r\n"));
    }
    return naglowek + QStringLiteral(" · ") + rekordy;
}

int TeTerminarz::IndeksKoloru(int Col, int Row) const
{
    if (Col < 1 || Row < 1)
        return -1;
    if (Col == 1) {
        if (widokDni())
            return Row % 7;
        return Row >= 7 && Row <= 19 ? 1 : 0;
    }
    const TDateTime d = DataKomorki(Col, Row);
    if (d == 0)
        return 0;
    if (IsPublicHoliday(d))
        return 8;
    if (IsSunday(d))
        return 7;
    if (IsSaturday(d))
        return 6;
    return 1;
}

void TeTerminarz::sgClick()
{
    const TDateTime d = DataKomorki(sg->Col(), sg->Row());
    if (d == 0) {
        mLista->clear();
        return;
    }
    mLista->setPlainText(widokDni() ? OpisKomorki(false, d, d) : OpisKomorki(true, d, d + dlugoscGodziny_));
}

void TeTerminarz::bNowyClick()
{
    const TDateTime komorka = DataKomorki(sg->Col(), sg->Row());
    const TDateTime termin = komorka != 0 && !widokDni() ? komorka : TerminNowegoZdarzenia(komorka != 0 ? komorka : belka->GetDataOd());
    if (DodajDoListy(BazaTerminarza(), TTerminarz::CreateNaDzien(0, termin, nullptr), false))
        OdswiezKalendarz();
}

void TeTerminarz::bDrukujClick()
{
    sg->SetNazwaTabeli(QStringLiteral("Plan na ") + belka->GetTypOkresuTekst());
    DrukujTabele(sg, belka->GetOkresTekst(), 1);
}
