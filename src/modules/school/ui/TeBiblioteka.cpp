/*
 * Shows the school library's books in a table and lets the user add, copy, edit, lend, take back
 * and print them. The base list asks Wczytaj for the books that match the text filter and the
 * chosen state, and WypelnijWiersz turns each one into cells. Buttons and popup menu lead to the
 * same click methods, which take the book from wybrana and, after a change, call Refill to read
 * the list again.
 */
#include "modules/school/ui/TeBiblioteka.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "modules/school/wox_dm_Szkola.h"
#include "registers/algoTabele.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxMenuLabel.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TeBiblioteka::TeBiblioteka(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeBiblioteka"), QStringLiteral("Książki"), 1200, 600)
{
    DodajPrzycisk(QStringLiteral("Nowa książka"), [this] { bNowaClick(); })->setObjectName(QStringLiteral("bNowa"));
    DodajPrzycisk(QStringLiteral("Skopiuj"), [this] { bSkopiujClick(); })->setObjectName(QStringLiteral("bSkopiuj"));
    DodajPrzycisk(QStringLiteral("Edytuj"), [this] { bEdytujClick(); })->setObjectName(QStringLiteral("bEdytuj"));
    DodajPrzycisk(QStringLiteral("Wypożycz"), [this] { bWypozyczClick(); })->setObjectName(QStringLiteral("bWypozycz"));
    DodajPrzycisk(QStringLiteral("Zwrot"), [this] { bZwrotClick(); })->setObjectName(QStringLiteral("bZwrot"));
    DodajPrzycisk(QStringLiteral("Nalepka"), [this] { bNalepkaClick(); })->setObjectName(QStringLiteral("bNalepka"));
    DodajPrzycisk(QStringLiteral("Wykaz"), [this] { bWykazClick(); })->setObjectName(QStringLiteral("bWykaz"));
    // The position chosen in this menu is passed to WczytajKsiazki as the state number, so the
    // order of the captions carries meaning. Changing the choice reads the list again.
    cbStan = new TWoxMenuLabel(this);
    cbStan->setObjectName(QStringLiteral("cbStan"));
    cbStan->SetCaption(QStringLiteral("wszystkie książki"));
    cbStan->FillMenuFromArray({QStringLiteral("wszystkie"), QStringLiteral("nie wypożyczone"), QStringLiteral("wypożyczone"),
                               QStringLiteral("dostępne"), QStringLiteral("wykreślone")},
                              -1, QString(), [this](T_WoxMenuLabel*) { RunHandler([this] { Refill(); }); });
    Uklad()->addWidget(cbStan);
    UtworzTabele(QStringLiteral("Wykaz książek"),
                 {QStringLiteral("numer"), QStringLiteral("ISBN"), QStringLiteral("tytuł"), QStringLiteral("autor"),
                  QStringLiteral("wydawca"), QStringLiteral("rok"), QStringLiteral("język"), QStringLiteral("wypożyczył"),
                  QStringLiteral("zwrot")},
                 [this] { bEdytujClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    // Column numbers start at 1 with "numer", as in WypelnijWiersz, so these widths belong to
    // ISBN, title and author. Inserting a column means renumbering here, in the footer setting and
    // in the cells.
    sg->SetColWidth(2, 160);
    sg->SetColWidth(3, 240);
    sg->SetColWidth(4, 160);
    // Column 6 is the year, which is put in as a number; without this the footer would add up the
    // years.
    BezSumyWStopce(sg, {6});
    // The later tests overwrite the earlier ones, so a lent DVD gets the colour of lent books and
    // not that of DVDs. A selected row is left alone to keep its selection colours.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* k = dynamic_cast<TKsiazka*>(obj);
        if (!k || sel)
            return;
        if (k->DVD())
            brush = QColor(0xD7, 0xE9, 0xE7);
        if (k->CosInnego())
            brush = QColor(0xEA, 0xE6, 0xD3);
        if (k->Wypozyczona())
            brush = QColor(0xFF, 0xF0, 0xC2);
    };
    pm = new QMenu(this);
    auto akcja = [this](const QString& napis, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        // The function is captured by copy, because the parameter f is gone by the time the action
        // is triggered.
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    akcja(QStringLiteral("Nowa ksiązka"), [this] { bNowaClick(); });
    akcja(QStringLiteral("Skopiuj"), [this] { bSkopiujClick(); });
    akcja(QStringLiteral("Edytuj"), [this] { bEdytujClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Wypożycz..."), [this] { bWypozyczClick(); });
    akcja(QStringLiteral("Oznacz zwrot"), [this] { bZwrotClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Drukuj nalepkę na książkę"), [this] { bNalepkaClick(); });
    akcja(QStringLiteral("Drukuj wykaz"), [this] { bWykazClick(); });
    // the form's popup: a right click keeps the items' captions and the keys reach them
    sg->PopupMenu = pm;
}

const TwoxClass& TeBiblioteka::KlasaListy() const { return TKsiazka::StaticClass(); }

void TeBiblioteka::Wczytaj(TDateTime, TDateTime, const QString& filtr, TwoxTempList& lista)
{
    // The label may not exist yet, and its index is negative until something is chosen; both cases
    // count as 0, the first entry, which is all books. The two dates of the base list are not
    // used: books are not limited to a period.
    const int stan = cbStan ? cbStan->GetMenuIndex() : 0;
    WczytajKsiazki(&lista, filtr, stan < 0 ? 0 : stan);
}

void TeBiblioteka::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* k = dynamic_cast<TKsiazka*>(obj);
    if (!k)
        return;
    g->PutText(row, 1, k->Numer());
    // A number that converts to ISBN-13 is shown in that form with its country's flag. One that
    // does not is kept as typed, in italics to set it apart, and an empty one leaves the cell
    // blank.
    const QString isbn13 = Isbn13Text(k->ISBN());
    if (!isbn13.isEmpty())
        g->PutText(row, 2, CountryFlagTag(KrajISBN(isbn13)) + isbn13);
    else
        g->PutText(row, 2, k->ISBN().isEmpty() ? QString() : QStringLiteral("<I>") + k->ISBN() + QStringLiteral("</I>"));
    g->PutText(row, 3, k->Tytul());
    g->PutText(row, 4, k->Autor());
    g->PutText(row, 5, k->Wydawnictwo());
    // The year goes in as a number with the integer format and not as text.
    g->PutCurrency(row, 6, Currency::fromInt(k->Rok()), pfInteger);
    g->PutText(row, 7, LanguageFlagTag(k->Jezyk()) + k->Jezyk());
    // The borrower and return cells are filled just for a lent book; a zero return date gives an
    // empty text in place of a date.
    if (k->Wypozyczona()) {
        g->PutText(row, 8, k->Wypozyczyl());
        KomorkaDaty(g, row, 9, k->DataZwrotu(), k->DataZwrotu() == 0 ? QString() : DateTextOpt(false, false, k->DataZwrotu()));
    }
}

TKsiazka* TeBiblioteka::wybrana()
{
    // no row chosen: the action cancels without a word, as every list does
    auto* k = static_cast<TKsiazka*>(sg->RequireObject(&TKsiazka::StaticClass()));
    return k;
}

void TeBiblioteka::bNowaClick()
{
    auto* k = new TKsiazka();
    // Today is set as the date of receipt before the book is shown, so the user starts from a
    // filled field.
    k->SetDataPrzyjecia(Date());
    DodajIPokaz(sg, BazaBiblioteki(), k, false);
    Refill();
}

void TeBiblioteka::bSkopiujClick()
{
    // wybrana runs before the copy is made, so with no row chosen nothing is created.
    DodajIPokaz(sg, BazaBiblioteki(), TKsiazka::CreateKopia(wybrana()), false);
    Refill();
}

void TeBiblioteka::bEdytujClick()
{
    // The result is not needed; the call is made because it cancels the action when no row is
    // chosen.
    wybrana();
    EdytujWybrany(sg);
    Refill();
}

void TeBiblioteka::bWypozyczClick()
{
    TKsiazka* k = wybrana();
    // Checked before any window opens, so the user does not pick a pupil for a book that cannot be
    // lent.
    if (k->Wypozyczona())
        MsgErrorAbort(QStringLiteral("Książka jest już wypożyczona!"));
    // This is a shared list, used here to carry the pupils into the dialog, so its content should
    // not be relied on after this method.
    TWoxStrings& uczniowie = SharedStrings1();
    ListaUczniowSzkoly(uczniowie, QString());
    TwoxFlexInputBoxResult w;
    // The return date offered is 30 days ahead: on 1 March the dialog starts with 31 March. The
    // user can change it, and w.date1 holds the final choice.
    woxInputBoxLista(QStringLiteral("Wypożyczenie"), QStringLiteral("?"), QString(), QString(), QString(), QString(), QString(),
                     QStringLiteral("Termin zwrotu"), Date() + 30, QString(), Currency(), QString(), false, QString(), false,
                     QString(), false, QStringLiteral("Uczeń"), &uczniowie, nullptr, w);
    if (!w.ok)
        return;
    // The pupil comes back as the object behind the chosen list entry. If none was chosen the cast
    // gives null and the action is cancelled, since the lines below use u directly.
    auto* u = dynamic_cast<TUczen*>(w.object1);
    if (!u)
        AbortMsg();
    if (!MsgAsk(QStringLiteral("Czy wypożyczyć książkę ") + k->Tytul() + QStringLiteral("\r\n") + QStringLiteral("uczniowi ") +
                SafeDaneNazwa(u->Dane()) + QStringLiteral("\r\n") + QStringLiteral("na okres do ") + LongDateText(w.date1) +
                QStringLiteral("?")))
        return;
    // The first change to the book: cancelling the dialog or answering no above leaves it as it
    // was.
    k->Wypozycz(*u, w.date1);
    Refill();
}

void TeBiblioteka::bZwrotClick()
{
    TKsiazka* k = wybrana();
    // The reverse of the check in bWypozyczClick: without a loan there would be no borrower or
    // lending date for the question below.
    if (!k->Wypozyczona())
        MsgErrorAbort(QStringLiteral("Książka nie była jeszcze wypożyczona!"));
    if (!MsgAsk(QStringLiteral("Czy zarejestrować zwrot książki ") + k->Tytul() + QStringLiteral("\r\n") + QStringLiteral("przez ucznia ") +
                k->Wypozyczyl() + QStringLiteral("\r\n") + QStringLiteral("wypożyczonej ") + ElapsedText(0, k->DataWypozyczenia()) +
                QStringLiteral("?")))
        return;
    // The question above reads the borrower and lending date from the book, so it has to come
    // before the return is recorded.
    k->Zwroc();
    Refill();
}

void TeBiblioteka::bNalepkaClick() { wybrana()->DrukujNalepke(); }

// Prints the table as it stands, so the filter and state chosen on screen also decide what is on
// the printed list.
void TeBiblioteka::bWykazClick() { DrukujTabele(sg, QString(), 0); }
