/*
 * Builds the student list window: buttons, a table, a context menu with shortcuts and the panel
 * above the grid. The base class drives the list through the overrides, which name the record
 * class, load the students and fill one row each. Commands on a single student first go through
 * wybrany, which stops them when no student is selected. Adding, editing and saving a contract end
 * with a Refill so that the table shows the changed data.
 */
#include "modules/school/ui/TeUczniowie.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxImieNazwisko.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "modules/school/wox_dm_Szkola.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMegaInputBox.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPickDlg.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TeUczniowie::TeUczniowie(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeUczniowie"), QStringLiteral("Uczniowie"), 1200, 600)
{
    DodajPrzycisk(QStringLiteral("Nowy uczeń"), [this] { bNowyClick(); })->setObjectName(QStringLiteral("bNowy"));
    DodajPrzycisk(QStringLiteral("Świadectwo"), [this] { bSwiadectwoClick(); })->setObjectName(QStringLiteral("bSwiadectwo"));
    // The order of these headings fixes the column numbers used in WypelnijWiersz: the first is
    // column 1, the last column 12. Inserting one in the middle shifts the numbers there and the 5
    // given to BezSumyWStopce.
    UtworzTabele(QStringLiteral("Uczniowie szkoły"),
                 {QStringLiteral("imię"), QStringLiteral("nazwisko"), QStringLiteral("firma"), QStringLiteral("rodzic"),
                  QStringLiteral("wiek"), QStringLiteral("kurs"), QStringLiteral("grupa"), QStringLiteral("przedmiot"),
                  QStringLiteral("poziom"), QStringLiteral("prowadzący"), QStringLiteral("do zapłaty"), QStringLiteral("zalega")},
                 [this] { bEdycjaClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    // Column 5 is the age, a number whose total over the students would mean nothing.
    BezSumyWStopce(sg, {5});
    // Selected rows leave early and keep the grid's own look. The two marks are independent: an
    // inactive student with something overdue gets both the yellow background and italics.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont& styl) {
        auto* u = dynamic_cast<TUczen*>(obj);
        if (!u || sel)
            return;
        if (u->Zalega() > Currency())
            brush = QColor(0xFF, 0xD6, 0x4A);
        if (!u->Aktywny())
            styl.setItalic(true);
    };
    pm = new QMenu(this);
    auto akcja = [this](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        // The handler is captured by value because the signal fires long after akcja has returned
        // and its parameter is gone.
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    akcja(QStringLiteral("Nowy..."), QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { bNowyClick(); });
    akcja(QStringLiteral("Edycja..."), QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { bEdycjaClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Edytuj umowę"), QKeySequence(), [this] { EdytujUmowe(); });
    akcja(QStringLiteral("Drukuj umowę..."), QKeySequence(Qt::CTRL | Qt::Key_U), [this] { DrukujUmowe(); });
    akcja(QStringLiteral("Drukuj wykaz"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { DrukujWykaz(); });
    akcja(QStringLiteral("Drukuj świadectwo ukończenia..."), QKeySequence(), [this] { bSwiadectwoClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Pokaż wypożyczenia tego ucznia..."), QKeySequence(), [this] { PokazWypozyczenia(); });
    // the form's popup: a right click keeps the items' captions and the keys reach them
    sg->PopupMenu = pm;
    panelGrida = TWoxPanelGrida::NadListe(this, Uklad(), sg, pm);
}

const TwoxClass& TeUczniowie::KlasaListy() const { return TUczen::StaticClass(); }

// The period is ignored, so changing the dates does not narrow the students; just the filter text
// does.
void TeUczniowie::Wczytaj(TDateTime, TDateTime, const QString& filtr, TwoxTempList& lista) { WczytajUczniow(lista, filtr); }

void TeUczniowie::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* u = dynamic_cast<TUczen*>(obj);
    if (!u)
        return;
    const TDane* d = u->Dane();
    QString imie, nazwisko;
    // d may be null here, which is why the e-mail link below is built only after a check.
    ImieINazwiskoOsoby(d, imie, nazwisko);
    g->PutText(row, 1, (d ? EmailHtmlLink(d->email()) : QString()) + imie);
    g->PutText(row, 2, nazwisko);
    g->PutText(row, 3, SafeDaneNazwa(u->Firma()));
    g->PutText(row, 4, ImieNazwiskoOsoby(u->Rodzic()));
    // The age goes in twice, as a number and as the text for it.
    KomorkaLiczby(g, row, 5, u->Wiek(), u->WiekTekst());
    g->PutText(row, 6, u->NazwaKursu());
    g->PutText(row, 7, u->Grupa());
    g->PutText(row, 8, JoinTwo(LanguageFlagTag(u->Jezyk()), u->Jezyk(), QStringLiteral(" ")));
    g->PutText(row, 9, u->Poziom());
    g->PutText(row, 10, u->Lektor());
    g->PutCurrency(row, 11, u->DoZaplaty(), pfZlGr);
    g->PutCurrency(row, 12, u->Zalega(), pfZlGr);
}

TUczen* TeUczniowie::wybrany()
{
    // The cast gives null both for an empty selection and for an object of another class. Callers
    // use the result without a check, so they depend on MsgErrorAbort not returning.
    auto* u = dynamic_cast<TUczen*>(sg->CurrentObject());
    if (!u)
        MsgErrorAbort(QStringLiteral("Zaznacz ucznia w tabeli."));
    return u;
}

void TeUczniowie::bNowyClick()
{
    auto* u = new TUczen();
    u->SetAktywny(true);
    // The new student is handed over here together with the target base. Don't use u after this
    // call, since a record refused in the editor is freed.
    DodajIPokaz(sg, BazaUczniowSzkoly(), u, false);
    Refill();
}

void TeUczniowie::bEdycjaClick()
{
    // Called just for its check: with nothing selected the command ends with the message before
    // EdytujWybrany is reached.
    wybrany();
    EdytujWybrany(sg);
    Refill();
}

void TeUczniowie::EdytujUmowe()
{
    TUczen* u = wybrany();
    // A student without contract text starts from the template, filled into this local copy. The
    // text is stored by SetTrescUmowy after OK, so cancelling leaves the contract text as it was.
    QString tekst = u->TrescUmowy();
    if (tekst.isEmpty())
        u->WzorUmowy(tekst);
    TwoxMegaInputBoxResult w;
    woxMegaInputBox(QStringLiteral("Umowa"), QString(), QStringLiteral("Treść umowy"), QString(), tekst, w);
    if (!w.ok)
        return;
    u->SetTrescUmowy(w.text);
    Refill();
}

void TeUczniowie::DrukujUmowe() { wybrany()->WybierzWzorzecWydruku(); }

void TeUczniowie::DrukujWykaz() { DrukujTabele(sg, QStringLiteral("Wykaz uczniów szkoły"), 0); }

void TeUczniowie::bSwiadectwoClick() { wybrany()->DrukujZaswiadczenie(); }

void TeUczniowie::PokazWypozyczenia()
{
    TUczen* u = wybrany();
    const QString nazwa = SafeDaneNazwa(u->Dane());
    TWoxStrings& s = SharedStrings1();
    // Loans are looked up by the student's display name, not by the record, and a count of zero
    // ends the command with a message. Otherwise the list is shown for viewing: the pick returned
    // in wynik is not used.
    if (WypozyczeniaUcznia(nazwa, s) == 0)
        MsgErrorAbort(QStringLiteral("Ten uczeń nie ma na koncie żadnych wypożyczeń!\r\n") + nazwa);
    TPickResult wynik;
    WybierzZListy(&s, QStringLiteral("Wypożyczenia ucznia: ") + nazwa, QString(), 0, QString(), 0, wynik);
}
