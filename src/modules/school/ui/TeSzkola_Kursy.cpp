/*
 * Lists the school's courses in a grid and starts the work done on one of them: adding, editing,
 * printing and enrolling a new student. The constructor builds the buttons, the grid, the filter
 * box and the popup menu, and the buttons and menu items share the same click methods. Wczytaj
 * loads the courses, and WypelnijWiersz turns one course into cells whose numbers follow the
 * header list. Methods that need a course get it from wybrany(), and those that change data end
 * with Refill so that the grid shows the new state.
 */
#include "modules/school/ui/TeSzkola_Kursy.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "modules/school/wox_dm_Szkola.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QColor szkZielony(0xB9, 0xD0, 0x5B);

// Both limits are whole days and both belong to the course; a missing date, stored as 0, leaves
// that side open. With today at 45000, a start of 45000.75 floors to 45000 and the course counts
// as running, while the raw value would still lie ahead of today.
bool kursTrwaDzis(TKurs& k)
{
    const double dzis = std::floor(Date());
    if (k.DataRozpoczecia() == 0 && k.DataZakonczenia() == 0)
        return true;
    return (k.DataRozpoczecia() == 0 || std::floor(k.DataRozpoczecia()) <= dzis) &&
           (k.DataZakonczenia() == 0 || dzis <= std::floor(k.DataZakonczenia()));
}
} // namespace

TeSzkola_Kursy::TeSzkola_Kursy(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeSzkola_Kursy"), QStringLiteral("Szkoła - Oferta"), 1200, 600)
{
    DodajPrzycisk(QStringLiteral("Nowy kurs"), [this] { bNowyKursClick(); })->setObjectName(QStringLiteral("bNowyKurs"));
    DodajPrzycisk(QStringLiteral("Wykaz"), [this] { bWykazClick(); })->setObjectName(QStringLiteral("bWykaz"));
    DodajPrzycisk(QStringLiteral("Oferta"), [this] { bOfertaClick(); })->setObjectName(QStringLiteral("bOferta"));
    DodajPrzycisk(QStringLiteral("Zapisz ucznia"), [this] { bZapiszUczniaClick(); })->setObjectName(QStringLiteral("bZapiszUcznia"));
    QPushButton* wiecej = DodajPrzycisk(QStringLiteral("Więcej"), [this] {
        if (pm)
            pm->popup(QCursor::pos());
    });
    wiecej->setObjectName(QStringLiteral("bWiecej"));
    // The first of the 19 headers is column 1, so a course's name goes to column 1 and its dochód
    // to column 19. Adding or moving a header means renumbering the widths, the columns left out
    // of the sums, the colour rule and WypelnijWiersz.
    UtworzTabele(QStringLiteral("Oferta szkoły"),
                 {QStringLiteral("nazwa"), QStringLiteral("grupa"), QStringLiteral("przedmiot"), QStringLiteral("poziom"),
                  QStringLiteral("wiek"), QStringLiteral("zapisanych"), QStringLiteral("miejsc"), QStringLiteral("prowadzący"),
                  QStringLiteral("rozpoczęcie"), QStringLiteral("zakończenie"), QStringLiteral("egzamin"),
                  QStringLiteral("data egz."), QStringLiteral("lekcji"), QStringLiteral("układ"), QStringLiteral("godziny"),
                  QStringLiteral("cena"), QStringLiteral("koszt"), QStringLiteral("przychód"), QStringLiteral("dochód")},
                 [this] { bZmienClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    sg->SetColWidth(1, 180);
    sg->SetColWidth(15, 200);
    // an average age and one student's price of a course do not add up over courses
    BezSumyWStopce(sg, {5, 16});
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* k = dynamic_cast<TKurs*>(obj);
        if (!k || sel || !k->Aktywna())
            return;
        // Two cells of an active, unselected course can turn green: column 7 while places are
        // left, and column 10 while the course runs today.
        if ((kol == 7 && k->WolneMiejsca() > 0) || (kol == 10 && kursTrwaDzis(*k)))
            brush = szkZielony;
    };
    cbAktywne = new QCheckBox(QStringLiteral("aktywne"), this);
    cbAktywne->setObjectName(QStringLiteral("cbAktywne"));
    // Ticked before toggled is connected, so building the window triggers no Refill through this
    // box.
    cbAktywne->setChecked(true);
    cbAktywne->setStyleSheet(QStringLiteral("color: green"));
    Uklad()->insertWidget(0, cbAktywne);
    connect(cbAktywne, &QCheckBox::toggled, this, [this] { RunHandler([this] { Refill(); }); });

    pm = new QMenu(this);
    auto akcja = [this](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
        return a;
    };
    akcja(QStringLiteral("Nowy kurs"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { bNowyKursClick(); });
    akcja(QStringLiteral("Zmień"), QKeySequence(Qt::ALT | Qt::Key_Return), [this] { bZmienClick(); });
    akcja(QStringLiteral("Zapisz ucznia na ten kurs"), QKeySequence(), [this] { bZapiszUczniaClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Drukuj ofertę kursu"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { bOfertaClick(); });
    akcja(QStringLiteral("Drukuj wykaz"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { bWykazClick(); });
    // the form's popup: a right click keeps the items' captions and the keys reach them
    sg->PopupMenu = pm;
}

const TwoxClass& TeSzkola_Kursy::KlasaListy() const { return TKurs::StaticClass(); }

void TeSzkola_Kursy::Wczytaj(TDateTime, TDateTime, const QString& filtr, TwoxTempList& lista)
{
    // The period's dates are ignored, so courses are not narrowed to it here; the filter text and
    // the box decide. A box that does not exist yet counts as unticked.
    WczytajKursy(lista, filtr, cbAktywne && cbAktywne->isChecked());
}

void TeSzkola_Kursy::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* k = dynamic_cast<TKurs*>(obj);
    if (!k)
        return;
    const double dzis = std::floor(Date());
    g->PutText(row, 1, k->Nazwa());
    g->PutText(row, 2, k->Grupa());
    g->PutText(row, 3, LanguageFlagTag(k->Jezyk()) + k->Jezyk());
    g->PutText(row, 4, k->Poziom());
    g->PutCurrency(row, 5, Currency::fromInt(k->SredniWiek()), pfInteger);
    KomorkaLiczby(g, row, 6, k->ListaUczniow()->Count(), TekstZapisanych(*k));
    g->PutCurrency(row, 7, Currency::fromInt(k->WolneMiejsca()), pfInteger);
    g->PutText(row, 8, k->Lektor());
    // True for an inactive course and for one that began before today; a start today, at whatever
    // hour, still gives false because both sides are whole days. The end date below looks at the
    // active flag alone.
    const bool zwykla = !k->Aktywna() || (k->DataRozpoczecia() != 0 && std::floor(k->DataRozpoczecia()) < dzis);
    KomorkaDaty(g, row, 9, k->DataRozpoczecia(), k->DataRozpoczecia() == 0 ? QString() : DateTextOpt(zwykla, false, k->DataRozpoczecia()));
    KomorkaDaty(g, row, 10, k->DataZakonczenia(),
                k->DataZakonczenia() == 0 ? QString() : DateTextOpt(!k->Aktywna(), false, k->DataZakonczenia()));
    g->PutText(row, 11, k->Egzamin());
    KomorkaDaty(g, row, 12, k->DataEgzaminu(), k->DataEgzaminu() == 0 ? QString() : DueDateHtml(14, false, k->DataEgzaminu()));
    g->PutCurrency(row, 13, Currency::fromInt(k->IloscLekcjiKursu()), pfInteger);
    // Two days a week with 1 lesson of 45 minutes give 2×1×45'; a single day drops the first
    // factor and gives 1×45'.
    QString uklad;
    if (k->IloscDniWtygodniu() > 1)
        uklad = QString::number(k->IloscDniWtygodniu()) + QStringLiteral("×");
    uklad += QStringLiteral("%1×%2'").arg(k->PoIleLekcji()).arg(k->CzasLekcji());
    g->PutText(row, 14, uklad);
    g->PutText(row, 15, k->OpisDniIGodzin());
    g->PutCurrency(row, 16, k->CenaZaCalyKurs(), pfZlGr);
    g->PutCurrency(row, 17, k->KosztTrenera(), pfCurrency);
    g->PutCurrency(row, 18, k->Przychod(), pfCurrency);
    g->PutCurrency(row, 19, k->Dochod(), pfCurrency);
}

// Gives the course of the current grid row. Callers use the result without a null test, so they
// depend on MsgErrorAbort not coming back when nothing is selected.
TKurs* TeSzkola_Kursy::wybrany()
{
    auto* k = dynamic_cast<TKurs*>(sg->CurrentObject());
    if (!k)
        MsgErrorAbort(QStringLiteral("Zaznacz kurs w tabeli."));
    return k;
}

void TeSzkola_Kursy::bNowyKursClick()
{
    auto* k = new TKurs();
    k->SetAktywna(true);
    DodajIPokaz(sg, BazaOfertySzkoly(), k, false);
    Refill();
}

void TeSzkola_Kursy::bZmienClick()
{
    // Called only for its check: with no course selected the edit must not start.
    wybrany();
    EdytujWybrany(sg);
    Refill();
}

void TeSzkola_Kursy::bOfertaClick() { wybrany()->WybierzWzorzecWydruku(); }

void TeSzkola_Kursy::bWykazClick() { DrukujTabele(sg, QString(), 0); }

void TeSzkola_Kursy::bZapiszUczniaClick()
{
    TKurs* k = wybrany();
    // a full group or a closed enrolment takes no one more on this road either
    SprawdzMiejsceNaKursie(*k);
    // UniewaznijUczniow has to run before Refill, because the zapisanych column counts the
    // course's own student list.
    if (DodajDoListy(BazaUczniowSzkoly(), NowyUczenKursu(*k), false))
        k->UniewaznijUczniow();
    Refill();
}
