#include "modules/office/ui/PlanDnia.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxNazwyKlas.h"
#include "core/woxStatus.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/Terminarz_dm.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <cmath>

namespace {

TwoxClickableLabel* pdPrzycisk(QWidget* parent, const char* nazwa, const QString& napis, TWoxGlyph glyph)
{
    auto* b = new TwoxClickableLabel(parent);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->SetCaption(napis);
    b->SetGlyph(glyph);
    b->SetAutoSize(true);
    return b;
}

bool pdMaGodzine(TDateTime d) { return d != 0 && d - std::floor(d) > 1.0 / 86400000; }

} // namespace

TePlanDnia::TePlanDnia(QWidget* owner) : TwoxForm(owner), lista_(new TwoxTempList())
{
    setWindowTitle(QStringLiteral("Plan dnia"));
    resize(760, 560);
    auto* uklad = new QVBoxLayout(this);
    lbTenDzien = new QLabel(this);
    lbTenDzien->setObjectName(QStringLiteral("lbTenDzien"));
    lbTenDzien->setAlignment(Qt::AlignCenter);
    lbTenDzien->setWordWrap(true);
    QFont f = lbTenDzien->font();
    f.setBold(true);
    lbTenDzien->setFont(f);
    uklad->addWidget(lbTenDzien);

    pCentrum = new QWidget(this);
    pCentrum->setObjectName(QStringLiteral("pCentrum"));
    auto* centrum = new QVBoxLayout(pCentrum);
    centrum->setContentsMargins(0, 0, 0, 0);
    pToolbar = new QWidget(pCentrum);
    pToolbar->setObjectName(QStringLiteral("pToolbar"));
    auto* pasek = new QHBoxLayout(pToolbar);
    pasek->setContentsMargins(0, 0, 0, 0);
    bNowy = pdPrzycisk(pToolbar, "bNowy", QStringLiteral("Nowe"), b_Dodaj);
    pasek->addWidget(bNowy);
    belka = new TWoxBelkaFiltrujaca(pToolbar);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowRok(false);
    belka->SetAllowMiesiac(false);
    belka->SetAllowDzien(true);
    // a week lists each entry once, the repeating ones too
    belka->SetAllowTyDzien(true);
    belka->Loaded();
    belka->UstawOkres(std::floor(Date()), std::floor(Date()));
    pasek->addWidget(belka, 1);
    bTerminarz = pdPrzycisk(pToolbar, "bTerminarz", QStringLiteral("Zdarzenia"), b_Kalendarz);
    pasek->addWidget(bTerminarz);
    bWiecej = pdPrzycisk(pToolbar, "bWiecej", QStringLiteral("Więcej"), b_Ustaw);
    pasek->addWidget(bWiecej);
    centrum->addWidget(pToolbar);

    sg = new TwoxGrid(pCentrum);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(6);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("godzina"), QStringLiteral("osoba"), QStringLiteral("treść"),
                          QStringLiteral("numer"), QStringLiteral("kwota")});
    const int szer[] = {32, 90, 180, 260, 90, 80};
    for (int i = 0; i < 6; ++i)
        sg->SetColWidth(i, szer[i]);
    sg->SetFixedFooters(1);
    sg->Loaded();
    centrum->addWidget(sg, 1);
    lbPrzypomnieniaInfo = new QLabel(QStringLiteral("To sa wprowadzone wcześniej przypomnienia na dziś.\n"
                                                    "Naciśnij Esc, aby zamknąć to okienko."),
                                     pCentrum);
    lbPrzypomnieniaInfo->setObjectName(QStringLiteral("lbPrzypomnieniaInfo"));
    lbPrzypomnieniaInfo->setWordWrap(true);
    lbPrzypomnieniaInfo->hide();
    centrum->addWidget(lbPrzypomnieniaInfo);
    uklad->addWidget(pCentrum, 1);

    pm = new QMenu(this);
    auto pozycja = [this](const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = {}) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pozycja(QStringLiteral("Nowy wpis..."), [this] { bNowyClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    pozycja(QStringLiteral("Zmień..."), [this] { bZmienDzisClick(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pozycja(QStringLiteral("Usuń"), [this] { Usu1Click(); }, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj listę..."), [this] { bDrukujClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    pm->addSeparator();
    pozycja(QStringLiteral("Eksport do iCal"), [this] { doiCalGoogle1Click(); });
    pm->addSeparator();
    QAction* zamknij = pozycja(QStringLiteral("Zamknij"), [this] { close(); });
    // In a tab of the main window the tab's own menu closes the plan; the item is for the plan
    // shown as a window of its own (the reminders).
    connect(pm, &QMenu::aboutToShow, this, [this, zamknij] { zamknij->setVisible(isWindow()); });
    sg->PopupMenu = pm;
    bWiecej->SetDropDownMenu(pm);

    bNowy->OnClick = [this](T_woxLabel*) { RunHandler([this] { bNowyClick(); }); };
    bTerminarz->OnClick = [this](T_woxLabel*) { RunHandler([this] { bTerminarzClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienDzisClick(); }); };
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { OdswiezPlan(); }); };
}

TePlanDnia::~TePlanDnia()
{
    delete lista_;
}

void TePlanDnia::UstawPrzypomnienia(const TwoxObjectList& obiekty)
{
    przypomnienia_ = true;
    lista_->Oproznij();
    for (int i = 0; i < obiekty.Count(); ++i)
        lista_->DodajObiekt(obiekty.GetItem(i), false);
    setWindowTitle(WoxApplication()->NazwaProgramu() + QStringLiteral(": Przypomnienia na dziś"));
    pToolbar->hide();
    lbPrzypomnieniaInfo->show();
    resize(480, 480);
}

void TePlanDnia::PokazPrzypomnienia(const TwoxObjectList& obiekty)
{
    TePlanDnia w(TwoxForm::MainForm);
    w.UstawPrzypomnienia(obiekty);
    w.exec();
}

void TePlanDnia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (Refilled())
        return;
    SetRefilled(true);
    RunHandler([this] { OdswiezPlan(); });
}

void TePlanDnia::OdswiezPlan()
{
    if (!Refilled())
        return;
    const TDateTime od = belka->GetDataOd();
    lbTenDzien->setText(LongDateText(od));
    if (!przypomnienia_) {
        PokazStatus(QStringLiteral("Przygotowuję plan dnia"));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        lista_->Oproznij();
        TTerminarz::WpisyOkresu(lista_, false, QString(), od, belka->GetDataDo());
    }
    // rows by the moment each shows: a repeating entry at its time on the day it falls on,
    // a visit at its next contact, others at their due or own date
    QHash<T_WoxBaseObject*, TDateTime> momenty;
    for (int i = 0; i < lista_->Count(); ++i)
        if (auto* o = dynamic_cast<TWoxBaseObject*>(lista_->GetItem(i)))
            momenty.insert(o, MomentWiersza(o));
    lista_->Sort([&momenty](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        const TDateTime ma = momenty.value(a), mb = momenty.value(b);
        return ma < mb ? -1 : ma > mb ? 1 : 0;
    });
    WypelnijTabeleKlasy(&TTerminarz::StaticClass(), sg, lista_, 0, false,
                        [this](T_WoxGrid*, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            wypelnijWierszPlanu(sg, obj, row);
                        },
                        this);
}

TDateTime TePlanDnia::MomentWiersza(TWoxBaseObject* obj) const
{
    const TDateTime od = std::floor(belka->GetDataOd());
    const TDateTime doDnia = std::floor(belka->GetDataDo());
    if (auto* t = dynamic_cast<TTerminarz*>(obj)) {
        const TDateTime dzien = std::floor(t->Data());
        if (dzien >= od && dzien <= doDnia)
            return t->Data();
        for (TDateTime d = od; d <= doDnia && d - od < 400; d += 1)
            if (TTerminarz::WypadaW(*t, d))
                return d + (t->Data() - dzien);
        return t->Data();
    }
    if (auto* w = dynamic_cast<TWizyta*>(obj))
        return w->NastepnyKontakt() != 0 ? w->NastepnyKontakt() : w->Data();
    TIndeks* ix = obj ? obj->GetIndeks() : nullptr;
    if (!ix)
        return 0;
    return ix->Termin != 0 && std::floor(ix->Termin) == od ? ix->Termin : ix->Data;
}

void TePlanDnia::wypelnijWierszPlanu(TwoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    if (!obj)
        return;
    if (auto* t = dynamic_cast<TTerminarz*>(obj)) {
        KomorkaDaty(g, row, 1, MomentWiersza(obj), t->TekstGodzin());
        g->PutText(row, 2, JoinScalarValues({t->Email(), t->Kto()}));
        g->PutText(row, 3, JoinScalarValues({t->Co(), t->Gdzie()}));
        g->PutCurrency(row, 5, t->Kwota(), pfZlGr);
        return;
    }
    if (auto* w = dynamic_cast<TWizyta*>(obj)) {
        KomorkaDaty(g, row, 1, MomentWiersza(obj), pdMaGodzine(w->NastepnyKontakt()) ? TimeHHMMText(w->NastepnyKontakt()) : QString());
        // a visit whose patient is gone shows its other cells
        TPacjent* p = nullptr;
        try {
            p = w->GetPacjent(true);
        } catch (...) {
            p = nullptr;
        }
        g->PutObject(row, 2, p ? p->Odbiorca() : nullptr);
        g->PutText(row, 3, JoinScalarValues({QStringLiteral("Kontakt po wizycie z"), DateTimeText(1, w->Data()), w->Nazwa()}));
        return;
    }
    TIndeks* ix = obj->GetIndeks();
    if (!ix)
        return;
    const TDateTime moment = MomentWiersza(obj);
    KomorkaDaty(g, row, 1, moment, pdMaGodzine(moment) ? TimeHHMMText(moment) : QString());
    g->PutText(row, 2, ix->NazwaKlienta());
    g->PutText(row, 3, JoinScalarValues({NazwaKlasyPolska(*obj), ix->Tytul}));
    g->PutText(row, 4, ix->Numer);
    g->PutCurrency(row, 5, ix->Kwota, pfZlGr);
}

void TePlanDnia::bNowyClick()
{
    auto* t = TTerminarz::CreateNaDzien(0, Now(), nullptr);
    if (DodajIPokaz(sg, BazaTerminarza(), t, false) && !przypomnienia_)
        OdswiezPlan();
}

void TePlanDnia::bZmienDzisClick()
{
    if (!EdytujWybrany(sg))
        return;
    // a changed time moves the row
    if (przypomnienia_)
        sg->RefreshCurrent();
    else
        OdswiezPlan();
}

void TePlanDnia::Usu1Click()
{
    TWoxBaseObject* obj = sg->CurrentObject();
    if (!obj)
        return;
    if (!dynamic_cast<TTerminarz*>(obj))
        MsgErrorAbort(QStringLiteral("Tego obiektu nie można usunąć!"));
    UsunZaznaczone(sg, true);
}

void TePlanDnia::bDrukujClick()
{
    DrukujTabele(sg, JoinValues(QStringLiteral(" "), {DayMonthYearText(belka->GetDataOd()), lbTenDzien->text()}), 1);
}

void TePlanDnia::bTerminarzClick()
{
    close();
    UruchomOkno(QStringLiteral("TeZdarzenia"));
}

void TePlanDnia::doiCalGoogle1Click()
{
    TwoxTempList wpisy;
    TTerminarz::WpisyOkresu(&wpisy, false, QString(), belka->GetDataOd(), belka->GetDataDo());
    TTerminarz::EksportujICal(QString(), &wpisy);
}
