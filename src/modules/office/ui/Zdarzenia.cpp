#include "modules/office/ui/Zdarzenia.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxKalendarz.h"
#include "core/woxNazwyKlas.h"
#include "core/woxObjectList.h"
#include "core/woxStatus.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/office/ui/PlanDnia.h"
#include "modules/office/ui/edycjanotatki.h"
#include "modules/office/ui/woxOknaBiura.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr TColor zlKolorSwieta = 0x000080u;   // maroon

QString zlTekstDnia(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy"), d); }
QString zlTekstGodziny(TDateTime d) { return d == 0 || d == std::floor(d) ? QString() : TimeHHMMText(d); }

} // namespace

TColor KolorDniaZdarzen(TDateTime dzien)
{
    if (dzien == 0)
        return clBlack;
    if (IsPublicHoliday(dzien) || IsSunday(dzien))
        return zlKolorSwieta;
    if (IsSaturday(dzien) || CzyDzienWolny(dzien))
        return clGray;
    return clBlack;
}

TDateTime TerminNowegoZdarzenia(TDateTime poczatekOkresu)
{
    const TDateTime dzis = Date();
    const TDateTime moment = poczatekOkresu == 0 || std::floor(poczatekOkresu) == dzis ? Now() : poczatekOkresu;
    return DopasujTermin(moment);
}

TeZdarzenia::TeZdarzenia(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZdarzenia"));
    setWindowTitle(QStringLiteral("Zdarzenia"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);

    pGora = new QWidget(this);
    pGora->setObjectName(QStringLiteral("pGora"));
    auto* pasek = new QHBoxLayout(pGora);
    pasek->setContentsMargins(0, 0, 0, 0);
    bNowy = PrzyciskPaska(pasek, this, QStringLiteral("Nowe zdarzenie"), b_Dodaj, [this] { bNowyClick(); }, "bNowy");
    eFiltr = new TwoxFiltrEdit(pGora);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->SetButton(true);
    eFiltr->setMinimumWidth(160);
    pasek->addWidget(eFiltr);
    belka = new TWoxBelkaFiltrujaca(pGora);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowInnaData(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowWszystko(true);
    belka->Loaded();
    pasek->addWidget(belka, 1);
    lbInfo = LinkEdytora(pGora, QStringLiteral(" "), "lbInfo");
    lbInfo->SetGlyph(b_Narzedzia);
    pasek->addWidget(lbInfo);
    bDrukuj = PrzyciskPaska(pasek, this, QStringLiteral("Drukuj"), b_Drukuj, [this] { bDrukujClick(); }, "bDrukuj");
    uklad->addWidget(pGora);

    pmDzis = new QMenu(this);
    pmDzis->setObjectName(QStringLiteral("pmDzis"));
    auto pozycja = [this](QMenu* menu, const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = {}) {
        QAction* a = menu->addAction(napis);
        // the grid runs the shortcuts of its menu
        if (!skrot.isEmpty())
            a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [akcja = std::move(akcja)] { RunHandler(akcja); });
        return a;
    };
    pozycja(pmDzis, QStringLiteral("Nowy wpis..."), [this] { bNowyClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    pozycja(pmDzis, QStringLiteral("Zmień..."), [this] { bZmienDzisClick(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pozycja(pmDzis, QStringLiteral("Usuń"), [this] { bUsunDzisClick(); }, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pmDzis->addSeparator();
    pozycja(pmDzis, QStringLiteral("Drukuj..."), [this] { bDrukujClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    pozycja(pm, QStringLiteral("Nowe zdarzenie lub plan"), [this] { bNowyClick(); });
    pozycja(pm, QStringLiteral("Plan dnia"), [this] { bPlanDniaClick(); });
    pozycja(pm, QStringLiteral("Przypomnienia na dziś"), [this] { Pokaprzypomnienianadzi1Click(); });
    lbInfo->SetDropDownMenu(pm);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Wykaz zdarzeń"));
    const QStringList kolumny{QStringLiteral("lp"),      QStringLiteral("data"),    QStringLiteral("godzina"),
                              QStringLiteral("zdarzenie"), QStringLiteral("osoba"), QStringLiteral("miejsce"),
                              QStringLiteral("telefon"), QStringLiteral("e-mail"),  QStringLiteral("kwota")};
    sg->SetColCount(int(kolumny.size()));
    sg->SetColumnHeaders(kolumny);
    const int szer[] = {32, 80, 90, 240, 160, 140, 110, 160, 80};
    for (int i = 0; i < int(kolumny.size()); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    sg->PopupMenu = pmDzis;
    sg->OnDblClick = [this](TwoxGrid*) {
        // a double click on the empty row of an empty period is no choice of an entry
        if (sg->CurrentObject())
            RunHandler([this] { bZmienDzisClick(); });
    };
    uklad->addWidget(sg, 1);

    lbTenDzien = new QLabel(this);
    lbTenDzien->setObjectName(QStringLiteral("lbTenDzien"));
    lbTenDzien->setWordWrap(true);
    uklad->addWidget(lbTenDzien);

    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Fill(); }); };
    eFiltr->OnChange = [this](T_woxEdit*) { RunHandler([this] { Fill(); }); };
}

void TeZdarzenia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (Refilled())
        return;
    SetRefilled(true);
    RunHandler([this] { Fill(); });
}

void TeZdarzenia::Fill()
{
    if (!Refilled())
        return;
    const TDateTime od = belka->GetDataOd();
    const TDateTime do_ = belka->GetDataDo();
    lbTenDzien->setText(od == 0 ? QString() : LongDateText(od));
    QPalette paleta = lbTenDzien->palette();
    paleta.setColor(QPalette::WindowText, ToQColor(KolorDniaZdarzen(od)));
    lbTenDzien->setPalette(paleta);

    TwoxTempList lista;
    TTerminarz::WpisyOkresu(&lista, false, eFiltr->text().trimmed(), od, do_);
    lista.SortByKind(1, 1);
    WypelnijTabeleKlasy(&TTerminarz::StaticClass(), sg, &lista, 0, false,
                        [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) { WypelnijWiersz(g, obj, row); },
                        this);
}

void TeZdarzenia::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    if (!obj)
        return;
    if (auto* t = dynamic_cast<TTerminarz*>(obj)) {
        KomorkaDaty(g, row, 1, t->Data(), zlTekstDnia(t->Data()));
        KomorkaDaty(g, row, 2, t->Data(), t->TekstGodzin());
        g->PutText(row, 3, t->Co());
        g->PutText(row, 4, t->Kto());
        g->PutText(row, 5, t->Gdzie());
        g->PutText(row, 6, t->Telefon());
        g->PutText(row, 7, EmailHtmlLink(t->Email(), true));
        g->PutCurrency(row, 8, t->Kwota(), pfZlGr);
        return;
    }
    if (auto* s = dynamic_cast<TSprawa*>(obj)) {
        const TDane* strona = s->Klient();
        KomorkaDaty(g, row, 1, s->Termin(), zlTekstDnia(s->Termin()));
        KomorkaDaty(g, row, 2, s->Termin(), zlTekstGodziny(s->Termin()));
        g->PutText(row, 3, s->Opis());
        g->PutText(row, 4, SafeDaneText(strona, 1));
        g->PutText(row, 6, strona ? strona->telefon() : QString());
        g->PutText(row, 7, strona ? EmailHtmlLink(strona->email(), true) : QString());
        g->PutCurrency(row, 8, s->StawkaMiesieczna(), pfZlGr);
        return;
    }
    TIndeks* ix = obj->GetIndeks();
    if (!ix)
        return;
    const auto* klient = dynamic_cast<const TDane*>(ix->Client());
    KomorkaDaty(g, row, 1, ix->Data, zlTekstDnia(ix->Data));
    KomorkaDaty(g, row, 2, ix->Data, zlTekstGodziny(ix->Data));
    g->PutText(row, 3, NazwaKlasyPolska(*obj) + QLatin1Char(' ') + ix->Tytul);
    g->PutText(row, 4, SafeDaneNazwa(klient));
    g->PutText(row, 5, klient ? klient->Miasto() : QString());
    g->PutText(row, 6, klient ? TelefonyHtml(*klient) : QString());
    g->PutText(row, 7, klient ? EmailHtmlLink(klient->email(), true) : QString());
    g->PutCurrency(row, 8, ix->Kwota, pfZlGr);
}

void TeZdarzenia::bNowyClick()
{
    auto* t = TTerminarz::CreateNaDzien(0, TerminNowegoZdarzenia(belka->GetDataOd()), nullptr);
    if (DodajIPokaz(sg, BazaTerminarza(), t, false))
        Fill();
}

void TeZdarzenia::bZmienDzisClick()
{
    // without a chosen row (an empty period, or the choice lost to a refill) the user is told
    WymagajWiersza(sg, QStringLiteral("zdarzenie"));
    if (EdytujWybrany(sg))
        Fill();
}

void TeZdarzenia::bUsunDzisClick()
{
    WymagajWiersza(sg, QStringLiteral("zdarzenie"));
    const QList<TWoxBaseObject*> wybrane = sg->SelectedObjects();
    // the list shows other modules' records too; they are deleted in their own windows
    for (TWoxBaseObject* o : wybrane)
        if (!dynamic_cast<TTerminarz*>(o))
            MsgErrorAbort(QStringLiteral("Tego obiektu nie można usunąć!"));
    UsunZaznaczone(sg, true);
    Fill();
}

void TeZdarzenia::bDrukujClick()
{
    DrukujTabele(sg, LongDateText(belka->GetDataOd()) + QLatin1Char(' ') + lbTenDzien->text(), 0);
}

void TeZdarzenia::bPlanDniaClick() { UruchomOkno(QStringLiteral("TePlanDnia")); }

void TeZdarzenia::Pokaprzypomnienianadzi1Click() { PokazPrzypomnienia(); }

void TeZdarzenia::PokazPrzypomnienia()
{
    TwoxTempList lista;
    TTerminarz::WpisyOkresu(&lista, true, QString(), Date(), Date());
    // no window and no box for an empty day, only the status line says so
    if (lista.Count() == 0) {
        PokazStatus(QStringLiteral("Nie ma przypomnień na dziś."));
        return;
    }
    TePlanDnia::PokazPrzypomnienia(lista);
}
