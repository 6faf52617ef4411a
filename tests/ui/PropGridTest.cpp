/*
 * Drives a two-column property sheet the way a user does and checks the bound object and the sheet
 * afterwards. Rows are tied to an object's properties by name, Rebuild turns them into grid rows,
 * FocusCell on the value column opens an editor, and leaving the cell, a key or ApplyEdits writes
 * the text back through the property's setter. The fixture gives each test a new sheet and object,
 * and messages land in the shared ScriptedMessages list, emptied beforehand. Hooks and functions
 * that are replaced globally have to be put back before the next test runs.
 */
#include "ui/woxPropGrid.h"

#include "ScriptedMessages.h"
#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A plain object with properties of the value types the rows edit. The fields are public so that
// tests can change a value without the sheet knowing and can read what was written.
class TPgProba : public TWoxBaseObject {
    WOX_CLASS(TPgProba, TWoxBaseObject)
public:
    explicit TPgProba(int mode = 2, TwoxSimpleObject* owner = nullptr) : TWoxBaseObject(mode, owner) {}
    QString Nazwa() const { return nazwa; }
    void SetNazwa(const QString& v) { nazwa = v; }
    int Ilosc() const { return ilosc; }
    void SetIlosc(int v) { ilosc = v; }
    Currency Kwota() const { return kwota; }
    void SetKwota(Currency v) { kwota = v; }
    bool Aktywny() const { return aktywny; }
    void SetAktywny(bool v) { aktywny = v; }
    Currency Procent() const { return procent; }
    void SetProcent(Currency v) { procent = v; }
    TDateTime Data() const { return data; }
    void SetData(TDateTime v) { data = v; }
    TDateTime Kiedy() const { return kiedy; }
    void SetKiedy(TDateTime v) { kiedy = v; }
    TDateTime Godzina() const { return godzina; }
    void SetGodzina(TDateTime v) { godzina = v; }
    QString nazwa;
    int ilosc = 0;
    Currency kwota;
    bool aktywny = true;
    Currency procent;
    // Zero stands for an empty date or time; clearing a date field in the sheet writes it back.
    TDateTime data = 0, kiedy = 0, godzina = 0;
};

} // namespace

// The first name of each entry is the one rows ask for, followed by the getter and setter. A
// property missing here can't be bound, even if the class has the methods.
WOX_DEFINE_CLASS(TPgProba,
    WOX_PROP(Nazwa, Nazwa, SetNazwa),
    WOX_PROP(Ilosc, Ilosc, SetIlosc),
    WOX_PROP(Kwota, Kwota, SetKwota),
    WOX_PROP(Aktywny, Aktywny, SetAktywny),
    WOX_PROP(Procent, Procent, SetProcent),
    WOX_PROP(Data, Data, SetData),
    WOX_PROP(Kiedy, Kiedy, SetKiedy),
    WOX_PROP(Godzina, Godzina, SetGodzina))

namespace {

// The sheet and the object are members, so they are built anew for each test and no row or value
// carries over.
struct PropGrid : ::testing::Test {
    void SetUp() override
    {
        // Reports a main window although the tests create none; TearDown brings back the default
        // hooks.
        AppHooks.HasMainWindow = [] { return true; };
        ScriptedMessages::instance().clear();
        grid.resize(400, 300);
    }
    void TearDown() override { AppHooks = TAppHooks(); }
    TwoxPropGrid grid;
    TPgProba obj;
};

} // namespace

TEST_F(PropGrid, EmptySheetIsHiddenUntilRowsArrive)
{
    // Rebuild decides visibility from the items: with none the sheet is hidden and disabled, and
    // the next Rebuild with rows shows it again.
    grid.Rebuild();
    EXPECT_TRUE(grid.isHidden());
    EXPECT_FALSE(grid.isEnabled());
    grid.AddNaglowek(QStringLiteral("Towar"));
    grid.AddProp(QStringLiteral("Nazwa"), &obj, QStringLiteral("Nazwa"), pkString, false);
    grid.Rebuild();
    EXPECT_FALSE(grid.isHidden());
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_EQ(grid.RowCount(), 2);
    // Header captions are shown in capitals, whatever case they were added in.
    EXPECT_EQ(grid.CellText(0, 0), QStringLiteral("TOWAR"));
    // Cell arguments are column first, then row: (1, 1) is the value of the second row, empty
    // because the object's name is.
    EXPECT_EQ(grid.GetCellText(1, 1, true), QString());
    EXPECT_EQ(grid.RowHeights(1), 25);
    // GetPS and RowOf are inverses: row to item, and item back to row.
    EXPECT_EQ(grid.RowOf(grid.GetPS(1)), 1);

    // a header row opens no editor
    grid.FocusCell(1, 0, true);
    // The editor may not have been created yet, so both null and hidden count as no editor.
    EXPECT_TRUE(grid.Editor() == nullptr || grid.Editor()->isHidden());
}

TEST_F(PropGrid, RowsAddedOnlyWhenSet)
{
    // AddPropIfSet adds no row for this flag while it is true, nor for a zero amount, but a text
    // of one space counts as set.
    obj.aktywny = true;
    obj.kwota = Currency();
    obj.nazwa = QStringLiteral(" ");
    EXPECT_EQ(grid.AddPropIfSet(QStringLiteral("Aktywny"), &obj, QStringLiteral("Aktywny"), pkBoolean), nullptr);
    EXPECT_EQ(grid.AddPropIfSet(QStringLiteral("Kwota"), &obj, QStringLiteral("Kwota"), pkZlGr), nullptr);
    // An unregistered property name gives null here, not an exception.
    EXPECT_EQ(grid.AddPropIfSet(QStringLiteral("Brak"), &obj, QStringLiteral("Brak"), pkString), nullptr);
    TPS* name = grid.AddPropIfSet(QStringLiteral("Nazwa"), &obj, QStringLiteral("Nazwa"), pkString);
    ASSERT_NE(name, nullptr);
    // Nobody asked for a read-only row: the ones added this way are read-only by themselves.
    EXPECT_TRUE(name->ReadOnly__());
    obj.aktywny = false;
    TPS* flag = grid.AddPropIfSet(QStringLiteral("Aktywny"), &obj, QStringLiteral("Aktywny"), pkBoolean);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetValueText(), QStringLiteral("nie"));
    EXPECT_TRUE(flag->ReadOnly__());
    // The three calls that returned null left nothing behind.
    EXPECT_EQ(grid.Count(), 2);

    // AddPropKind has no parameter for a dictionary, so a dictionary kind is refused with EAbort,
    // and the count shows that no half-made row remains.
    EXPECT_THROW(grid.AddPropKind(QStringLiteral("Zły"), &obj, QStringLiteral("Nazwa"), pkSlownikString, 0, false), EAbort);
    EXPECT_EQ(grid.Count(), 2);
}

TEST_F(PropGrid, MovingToAnotherRowWritesTheEdit)
{
    grid.AddProp(QStringLiteral("Nazwa"), &obj, QStringLiteral("Nazwa"), pkString, false);
    grid.AddProp(QStringLiteral("Ilość"), &obj, QStringLiteral("Ilosc"), pkInteger, false);
    grid.AddProp(QStringLiteral("Kwota"), &obj, QStringLiteral("Kwota"), pkZlGr, false);
    grid.Rebuild();
    QList<int> updatedRows;
    // Collects the rows reported as written, so both a missing report and a doubled one show.
    grid.OnCellUpdated = [&](TwoxPropGrid*, TPS*, int row, const QVariant&) { updatedRows << row; };

    grid.FocusCell(1, 1, true);
    ASSERT_NE(grid.Editor(), nullptr);
    EXPECT_TRUE(grid.Editor()->isVisibleTo(&grid));
    grid.Editor()->setText(QStringLiteral("12"));
    // Moving away is what saves: the text of row 1 is written before the editor opens on row 2.
    grid.FocusCell(1, 2, true);
    EXPECT_EQ(obj.ilosc, 12);
    grid.Editor()->setText(QStringLiteral("10,50"));
    // Writes the open editor without any move, as a window has to do before it reads the object.
    grid.ApplyEdits();
    // Currency counts in ten-thousandths: "10,50", with a decimal comma, is 10.5 * 10000 = 105000
    // units.
    EXPECT_EQ(obj.kwota, Currency::fromUnits(105000));
    EXPECT_EQ(updatedRows, (QList<int>{1, 2}));
    EXPECT_TRUE(grid.GetPS(1)->IsChanged());

    // F5 shows values changed behind the grid
    obj.nazwa = QStringLiteral("Zmieniona");
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // sendEvent returns after the key has been handled, so the cells can be checked at once.
    QApplication::sendEvent(&grid, &f5);
    EXPECT_EQ(grid.GetCellText(1, 0, true), QStringLiteral("Zmieniona"));
    EXPECT_EQ(grid.RowCount(), 3) << "F5 keeps the rows";
}

TEST_F(PropGrid, CommitErrorIsShownAndTheRestGoesOn)
{
    TPS* name = grid.AddProp(QStringLiteral("Nazwa"), &obj, QStringLiteral("Nazwa"), pkString, false);
    grid.Rebuild();
    // OnBeforeWrite runs before the setter, so an exception from it keeps the new value out of the
    // object.
    name->OnBeforeWrite = [](TPS*, QVariant&) -> bool { throw Exception(QStringLiteral("Nazwa zajęta")); };
    grid.FocusCell(1, 0, true);
    grid.Editor()->setText(QStringLiteral("Nowa"));
    // The exception doesn't escape from ApplyEdits. It becomes a message and the editor closes,
    // whereas Enter keeps the editor open on a refused value.
    grid.ApplyEdits();
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    // The message is a general sentence followed by the exception's own text, hence one check for
    // the start and one for the content.
    const QString text = ScriptedMessages::instance().shown.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Wystąpił błąd podczas aktualizacji pola."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nazwa zajęta")));
    EXPECT_TRUE(grid.Editor()->isHidden());
    EXPECT_TRUE(obj.nazwa.isEmpty());
}

// The sheet is the program's list grid with the list behaviour switched off: no header or
// footer rows, no sorting, no menu, no saved column choices; its cells take the items' colours.
TEST_F(PropGrid, IsAListGridWithoutTheListBehaviour)
{
    // The window is the sheet's parent and deletes it at the end of the test.
    QWidget okno;
    okno.setObjectName(QStringLiteral("TeArkusz"));
    auto* arkusz = new TwoxPropGrid(&okno);
    arkusz->setObjectName(QStringLiteral("pgDane"));
    // The checks go through the base class pointer, so they show what code written for list grids
    // gets from a sheet.
    TwoxGrid* lista = arkusz;
    EXPECT_EQ(lista->FixedRows(), 0);
    EXPECT_EQ(lista->FixedCols(), 0);
    EXPECT_EQ(lista->FixedFooters(), 0);
    EXPECT_EQ(lista->ColCount(), 2);
    EXPECT_FALSE(lista->GetCanSort());
    EXPECT_EQ(lista->GetMenu(), nullptr);
    // The call is accepted but has no effect.
    lista->SetMultiselect(true);
    EXPECT_FALSE(lista->Multiselect());
    // The answer comes back in the structure passed in, not as a return value.
    TMoznaZapisacKolumny zapis;
    lista->MayWriteColumns(zapis);
    EXPECT_FALSE(zapis.MayWrite) << "a sheet keeps no column choices";
    bool zalatwione = false;
    // The last argument is an output: true tells the caller that the click has been dealt with and
    // the list's own handling should not follow.
    lista->DoCellClick(gcHeader, 0, 0, nullptr, mbLeft, false, zalatwione);
    EXPECT_TRUE(zalatwione) << "a click on a cell neither sorts nor runs an object action";

    obj.ilosc = 3;
    arkusz->AddNaglowek(QStringLiteral("Towar"));
    arkusz->AddProp(QStringLiteral("Ilość"), &obj, QStringLiteral("Ilosc"), pkInteger, false);
    // The last argument makes this row read-only, which the colour checks below need: row 0 is the
    // header, row 1 editable, row 2 read-only.
    arkusz->AddPropKind(QStringLiteral("Nazwa"), &obj, QStringLiteral("Nazwa"), pkString, kPsAlgoNic, true);
    arkusz->Rebuild();
    EXPECT_EQ(lista->DataRowCount(), 3);
    EXPECT_EQ(lista->GetCellText(1, 1, true), QStringLiteral("3"));
    // 1 is right alignment and 0 is left; captions stay left even in a number row.
    EXPECT_EQ(lista->GetCellAlign(1, 1), 1) << "numbers to the right";
    EXPECT_EQ(lista->GetCellAlign(0, 1), 0);

    // Colours: the header row bold, read-only values greyed, both darker on the current row.
    lista->FocusCell(0, 1, true);
    struct Komorka { QColor tlo, tekst; QFont styl; };
    // DrawDataCell hands back colours and font through its reference parameters, so the look can
    // be checked without painting pixels.
    const auto komorka = [lista](int kol, int wiersz) {
        Komorka k;
        lista->DrawDataCell(kol, wiersz, 0, k.tlo, k.tekst, k.styl);
        return k;
    };
    EXPECT_TRUE(komorka(0, 0).styl.bold());
    EXPECT_EQ(komorka(0, 0).tekst, QColor(0x20, 0x72, 0xAE));
    EXPECT_EQ(komorka(1, 2).tlo, QColor(0xF2, 0xF2, 0xF2));
    EXPECT_NE(komorka(1, 1).tlo, QColor(Qt::white)) << "the current row is darkened";
    lista->FocusCell(0, 2, true);
    // With the current row moved to 2, the editable row 1 has its plain white again, so the
    // darkening follows the current row and is not stored in the item.
    EXPECT_EQ(komorka(1, 1).tlo, QColor(Qt::white));

    // The items go before the rows: painting between ClearItems and Rebuild finds no item.
    arkusz->ClearItems();
    // Both calls are made before Rebuild on purpose, at the moment when the items are already
    // gone.
    EXPECT_EQ(lista->CurrentObject(), nullptr);
    EXPECT_EQ(lista->GetCellText(0, 0, true), QString());
    // A sheet emptied later is hidden just like one that never had rows.
    arkusz->Rebuild();
    EXPECT_TRUE(arkusz->isHidden());
}

// A dictionary or classification row offers the dictionary's own choice, from the caption's
// double click and from the button of its editor; a chosen line gives its part before "=",
// and nothing chosen leaves the value.
TEST_F(PropGrid, DictionaryRowsChooseFromTheirDictionary)
{
    TKlasyfikacja klasyfikacja;
    // Dictionary lines have the form code=description, and only the code ends up in the property.
    klasyfikacja.ListaSlownika()->Add(QStringLiteral("68.32.Z=Zarządzanie nieruchomościami"));
    TSlownik slownik;
    QString podpis;
    // The replaced choice function notes here which dictionary it was called for and in podpis
    // under which caption, and answers with odpowiedz. An empty odpowiedz plays a user who chose
    // nothing.
    T_Slownik* zapytany = nullptr;
    QString odpowiedz;
    // The function is global, so the old one is kept to be put back.
    const auto dawny = ::EdytujSlownikWartosc;
    ::EdytujSlownikWartosc = [&](T_Slownik* d, const QString&, TPickResult& r, const QString& caption) {
        zapytany = d;
        podpis = caption;
        r.Chosen = !odpowiedz.isEmpty();
        r.Text = odpowiedz;
    };
    // Puts the old function back on every way out of the test, including a failed ASSERT. The
    // replacement refers to local variables and must not outlive them.
    struct Przywroc {
        std::function<void(T_Slownik*, const QString&, TPickResult&, const QString&)> dawny;
        ~Przywroc() { ::EdytujSlownikWartosc = dawny; }
    } przywroc{dawny};

    grid.AddKlasyfikacja(QStringLiteral("Kod"), &obj, QStringLiteral("Nazwa"), &klasyfikacja, false);
    // Both dictionary rows are bound to the same property, so each choice overwrites the one
    // before and the cases below depend on their order.
    grid.AddSlownik(QStringLiteral("Jednostka"), &obj, QStringLiteral("Nazwa"), &slownik, false);
    grid.AddProp(QStringLiteral("Ilość"), &obj, QStringLiteral("Ilosc"), pkInteger, false);
    grid.Rebuild();

    // "68.32.Z=Zarządzanie nieruchomościami" is cut at "=" and stored as "68.32.Z". "kpl." has no
    // "=" and is stored whole. The empty answer then leaves "kpl." from the case before.
    const struct {
        int wiersz;
        const char* odpowiedz;
        T_Slownik* slownik;
        const char* podpis;
        const char* wynik;
    } przypadki[] = {
        {0, "68.32.Z=Zarządzanie nieruchomościami", &klasyfikacja, "Wybierz klasyfikację", "68.32.Z"},
        {1, "kpl.", &slownik, "Wybierz ze słownika", "kpl."},
        {0, "", &klasyfikacja, "Wybierz klasyfikację", "kpl."},   // nothing chosen: the value stays
    };
    for (const auto& p : przypadki) {
        odpowiedz = QString::fromUtf8(p.odpowiedz);
        // Cleared for each case, so a choice function that isn't called at all is noticed.
        zapytany = nullptr;
        // Edytuj returns whether something was chosen, so a caller can tell a change from a
        // cancelled choice.
        EXPECT_EQ(grid.GetPS(p.wiersz)->Edytuj(), !odpowiedz.isEmpty()) << p.wiersz << p.odpowiedz;
        EXPECT_EQ(zapytany, p.slownik);
        EXPECT_EQ(podpis, QString::fromUtf8(p.podpis));
        EXPECT_EQ(obj.Nazwa(), QString::fromUtf8(p.wynik));
    }

    // the editor's button: on a dictionary row only, and it writes the choice
    int zmian = 0;
    // Set only after the direct Edytuj calls, so it counts just what the editor's button writes.
    grid.OnCellUpdated = [&](TwoxPropGrid*, TPS*, int, const QVariant&) { ++zmian; };
    grid.ShowEditor(2);
    // The button may not exist before the first dictionary row is edited, so null is accepted
    // beside hidden.
    EXPECT_TRUE(grid.EditorChoice() == nullptr || !grid.EditorChoice()->isVisible());
    grid.ShowEditor(0);
    ASSERT_NE(grid.EditorChoice(), nullptr);
    EXPECT_TRUE(grid.EditorChoice()->isVisible());
    odpowiedz = QStringLiteral("68.32.Z=Zarządzanie nieruchomościami");
    // trigger does what a click on the button does, and the replaced function answers at once.
    grid.EditorChoice()->trigger();
    // The property held "kpl." until now, so this value can only come from the button.
    EXPECT_EQ(obj.Nazwa(), QStringLiteral("68.32.Z"));
    EXPECT_EQ(zmian, 1);
    EXPECT_TRUE(grid.Editor()->isHidden());
}

// Enter in a cell (its editor open or not) writes the value and moves to the next field; it
// never reaches the window's default button, so a half-filled window is not saved by it. A
// value the row refuses keeps its editor; the last row keeps its place.
TEST_F(PropGrid, EnterMovesToTheNextFieldAndNeverSavesTheWindow)
{
    QDialog okno;
    auto* uklad = new QVBoxLayout(&okno);
    auto* arkusz = new TwoxPropGrid(&okno);
    auto* zapisz = new QPushButton(QStringLiteral("Zapisz"), &okno);
    // A dialog clicks its default button when Enter reaches it, which is just what the sheet has
    // to prevent.
    zapisz->setDefault(true);
    uklad->addWidget(arkusz);
    uklad->addWidget(zapisz);
    int zapisow = 0;
    QObject::connect(zapisz, &QPushButton::clicked, &okno, [&] {
        // Counts the clicks apart from accept, so a save is noticed even if the window stayed
        // open.
        ++zapisow;
        okno.accept();
    });
    TPS* nazwa = arkusz->AddProp(QStringLiteral("Nazwa"), &obj, QStringLiteral("Nazwa"), pkString, false);
    arkusz->AddNaglowek(QStringLiteral("Ilości"));
    arkusz->AddProp(QStringLiteral("Ilość"), &obj, QStringLiteral("Ilosc"), pkInteger, false);
    arkusz->AddProp(QStringLiteral("Kwota"), &obj, QStringLiteral("Kwota"), pkZlGr, false);
    arkusz->Rebuild();
    okno.resize(400, 300);
    okno.show();
    // Lets the pending show and layout events run before cells are focused and keys sent.
    QApplication::processEvents();
    // A key event that a widget doesn't accept goes on to its parent, so an Enter let through by
    // the editor or the sheet would arrive at the dialog.
    const auto enter = [](QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &e);
    };

    // The rows are 0 Nazwa, 1 header, 2 Ilość and 3 Kwota, so the first Enter has to jump over row
    // 1.
    arkusz->FocusCell(1, 0, true);
    ASSERT_NE(arkusz->Editor(), nullptr);
    arkusz->Editor()->setText(QStringLiteral("Kreda"));
    enter(arkusz->Editor());
    EXPECT_EQ(obj.nazwa, QStringLiteral("Kreda"));
    EXPECT_EQ(arkusz->Row(), 2) << "the header row is no field";
    EXPECT_TRUE(arkusz->Editor()->isVisibleTo(arkusz));

    // Editor() is asked for again after each move, because the kind of the new row decides which
    // edit is in use.
    arkusz->Editor()->setText(QStringLiteral("7"));
    enter(arkusz->Editor());
    EXPECT_EQ(obj.ilosc, 7);
    EXPECT_EQ(arkusz->Row(), 3);

    arkusz->Editor()->setText(QStringLiteral("12,30"));
    enter(arkusz->Editor());
    // "12,30" is 12.3 * 10000 = 123000 units.
    EXPECT_EQ(obj.kwota, Currency::fromUnits(123000));
    EXPECT_EQ(arkusz->Row(), 3) << "the last row stays current";
    EXPECT_TRUE(arkusz->Editor()->isHidden());

    // Enter on the sheet itself, no editor open
    enter(arkusz);
    // From the caption column with no editor open, Enter also moves on, from row 0 past the header
    // to row 2.
    arkusz->FocusCell(0, 0, true);
    enter(arkusz);
    EXPECT_EQ(arkusz->Row(), 2);

    // a refused value: its message, the editor stays on its row
    nazwa->OnBeforeWrite = [](TPS*, QVariant&) -> bool { throw Exception(QStringLiteral("Nazwa zajęta")); };
    // The handler set just above throws, so writing "Kreda 2" fails and Enter must not move on.
    arkusz->FocusCell(1, 0, true);
    arkusz->Editor()->setText(QStringLiteral("Kreda 2"));
    enter(arkusz->Editor());
    EXPECT_EQ(arkusz->Row(), 0);
    EXPECT_FALSE(arkusz->Editor()->isHidden());
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    // Here the message is the exception's text alone, without the sentence that ApplyEdits puts
    // before it.
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Nazwa zajęta"));

    EXPECT_EQ(zapisow, 0);
    EXPECT_TRUE(okno.isVisible());
    // accept would have set the result to 1 and hidden the window.
    EXPECT_EQ(okno.result(), 0);
}

// Each kind has the edit its values need: text, integer, amount with the calculator, percent,
// date with the calendar (a due date showing its relative day), date and time, time, and the
// yes/no switch. A text that is no value of the row's kind is refused with a message naming
// the field, and the value stays; Esc drops what was typed and leaves the window as it was.
TEST_F(PropGrid, EachKindHasItsEditorAndAMistypedValueIsRefused)
{
    // A time is a fraction of a day: 14:30 is 870 minutes, and 870 / 1440 is about 0.604.
    obj.kiedy = EncodeDateTime(2027, 1, 18) + (14 * 60 + 30) / 1440.0;
    // The order of these calls fixes the row numbers 0 to 7 used in the tables below.
    grid.AddProp(QStringLiteral("Nazwa"), &obj, QStringLiteral("Nazwa"), pkString, false);
    grid.AddProp(QStringLiteral("Ilość"), &obj, QStringLiteral("Ilosc"), pkInteger, false);
    grid.AddProp(QStringLiteral("Kwota"), &obj, QStringLiteral("Kwota"), pkZlGr, false);
    grid.AddProp(QStringLiteral("Rabat"), &obj, QStringLiteral("Procent"), pkProcent, false);
    grid.AddProp(QStringLiteral("Termin"), &obj, QStringLiteral("Data"), pkDataTermin, false);
    grid.AddProp(QStringLiteral("Kiedy"), &obj, QStringLiteral("Kiedy"), pkDataCzas, false);
    grid.AddProp(QStringLiteral("Godzina"), &obj, QStringLiteral("Godzina"), pkTime, false);
    grid.AddProp(QStringLiteral("Aktywny"), &obj, QStringLiteral("Aktywny"), pkBoolean, false);
    grid.Rebuild();
    grid.show();
    // Sends the key to whichever editor is open now. Return carries its "\r" text, as it does from
    // a real keyboard.
    const auto klawisz = [&](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(grid.Editor(), &e);
    };

    // the editor of each row
    const struct {
        int wiersz;
        const char* klasa;
        TWoxEditType rodzaj;
        // Compared only for date edits; in the other rows dateDate merely fills the column.
        TWoxDatetype data;
    } edytory[] = {
        {0, "TwoxEdit", editText, dateDate},       {1, "TwoxIntEdit", editInteger, dateDate},
        {2, "TwoxCalcEdit", editZlGr, dateDate},   {3, "TwoxCalcEdit", editCurrency, dateDate},
        {4, "TwoxDateEdit", editDate, dateDate},   {5, "TwoxDateEdit", editDate, dateDateTime},
        {6, "TwoxDateEdit", editDate, dateTime},   {7, "TwoxCheckboxEdit", editCheckBox, dateDate},
    };
    for (const auto& e : edytory) {
        grid.FocusCell(1, e.wiersz, true);
        ASSERT_NE(grid.Editor(), nullptr) << e.wiersz;
        EXPECT_TRUE(grid.Editor()->isVisibleTo(&grid)) << e.wiersz;
        EXPECT_STREQ(grid.Editor()->metaObject()->className(), e.klasa) << e.wiersz;
        EXPECT_EQ(grid.Editor()->EditType(), e.rodzaj) << e.wiersz;
        if (e.rodzaj == editDate)
            EXPECT_EQ(grid.Editor()->DateType(), e.data) << e.wiersz;
        // Going back to the caption column closes the editor, so each row starts without one.
        grid.FocusCell(0, e.wiersz, true);
    }
    grid.FocusCell(1, 4, true);
    // The cast relies on the class name check in the loop above, which found a TwoxDateEdit in row
    // 4.
    EXPECT_TRUE(static_cast<TwoxDateEdit*>(grid.Editor())->Termin()) << "a due date shows its relative day";
    grid.FocusCell(1, 5, true);
    EXPECT_EQ(grid.Editor()->text(), QStringLiteral("18-01-2027 14:30"));
    grid.FocusCell(0, 5, true);

    // typed values, each followed by Enter
    const TDateTime dzien = EncodeDateTime(2027, 1, 18);
    // The cases run in order on one object, so a refused text is checked against the value written
    // before it: "12a" comes after "12" and must leave 12. A space groups thousands, so "1 200" is
    // 1200, and an empty number or date is written as 0.
    const struct {
        int wiersz;
        const char* wpisane;
        const char* odmowa;   // the start of the refusal, or none
        // Called after Enter, so it sees the new state. A date typed without a time keeps the old
        // time: "20-01-2027" over 18-01-2027 14:30 gives dzien + 2 + 870 / 1440. Times are
        // compared within 1e-6 of a day, under a tenth of a second, because the fractions are not
        // exact.
        std::function<bool()> zapisane;
    } przypadki[] = {
        {1, "12", nullptr, [&] { return obj.ilosc == 12; }},
        {1, "12a", "Nieprawidłowa liczba w polu", [&] { return obj.ilosc == 12; }},
        {1, "1 200", nullptr, [&] { return obj.ilosc == 1200; }},
        {1, "", nullptr, [&] { return obj.ilosc == 0; }},
        {2, "12,30", nullptr, [&] { return obj.kwota == Currency::fromUnits(123000); }},
        {2, "12,3x", "Nieprawidłowa kwota w polu", [&] { return obj.kwota == Currency::fromUnits(123000); }},
        {3, "12,5", nullptr, [&] { return obj.procent == Currency::fromUnits(125000); }},
        {4, "18-01-2027", nullptr, [&] { return obj.data == dzien; }},
        {4, "31-02-2027", "Nieprawidłowa data w polu", [&] { return obj.data == dzien; }},
        {4, "jutro?", "Nieprawidłowa data w polu", [&] { return obj.data == dzien; }},
        {5, "20-01-2027", nullptr, [&] { return qAbs(obj.kiedy - (dzien + 2 + (14 * 60 + 30) / 1440.0)) < 1e-6; }},
        {5, "21-01-2027 09:15", nullptr, [&] { return qAbs(obj.kiedy - (dzien + 3 + (9 * 60 + 15) / 1440.0)) < 1e-6; }},
        {6, "25:99", "Nieprawidłowa godzina w polu", [&] { return obj.godzina == 0; }},
        {6, "7:45", nullptr, [&] { return qAbs(obj.godzina - (7 * 60 + 45) / 1440.0) < 1e-6; }},
        {4, "", nullptr, [&] { return obj.data == 0; }},
    };
    for (const auto& p : przypadki) {
        const QString opis = QString::number(p.wiersz) + QLatin1Char(' ') + QString::fromUtf8(p.wpisane);
        grid.FocusCell(1, p.wiersz, true);
        // Emptied for each case, so an old refusal can't pass for a new one and an accepted value
        // can be checked for silence.
        ScriptedMessages::instance().clear();
        grid.Editor()->setText(QString::fromUtf8(p.wpisane));
        klawisz(Qt::Key_Return);
        EXPECT_TRUE(p.zapisane()) << opis.toStdString();
        if (p.odmowa) {
            ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty()) << opis.toStdString();
            const QString tekst = ScriptedMessages::instance().shown.last().text;
            EXPECT_TRUE(tekst.startsWith(QString::fromUtf8(p.odmowa))) << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(grid.GetPS(p.wiersz)->DisplayName())) << tekst.toStdString();
            EXPECT_EQ(grid.Row(), p.wiersz) << "the refused text stays in its row for mending";
            EXPECT_FALSE(grid.Editor()->isHidden());
            // The refused text has to be dropped here, or the editor would still hold it when
            // FocusCell below leaves the cell.
            klawisz(Qt::Key_Escape);
            EXPECT_TRUE(grid.Editor()->isHidden()) << "Esc drops the text";
        } else {
            EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty()) << opis.toStdString();
            // The highest row in the table is 6, so there is a row to move to in every accepted
            // case.
            EXPECT_EQ(grid.Row(), p.wiersz + 1) << opis.toStdString() << ": Enter moves on";
        }
        // Enter has opened the editor of the next row; this closes it before the following case.
        grid.FocusCell(0, p.wiersz, true);
    }

    // the switch: Space turns it, Enter writes it
    grid.FocusCell(1, 7, true);
    // The switch shows its state not as text but as a placeholder or, if that is empty, through
    // GetEmptyText, so the check reads whichever is set.
    EXPECT_EQ(grid.Editor()->placeholderText().isEmpty() ? grid.Editor()->GetEmptyText() : grid.Editor()->placeholderText(),
              QStringLiteral("TAK"));
    // Space turns only the state held in the editor, and the object follows on Return, from true
    // to false.
    klawisz(Qt::Key_Space);
    EXPECT_TRUE(obj.aktywny) << "not written before Enter";
    klawisz(Qt::Key_Return);
    EXPECT_FALSE(obj.aktywny);
    EXPECT_EQ(grid.CellText(1, 7), QStringLiteral("nie"));
}

// The editor's own keys beside Enter, Up, Down and Esc: Tab writes and moves to the next field
// as Down does, F2 writes and closes the editor in its row, Left from the start of the text
// writes and moves to the caption, and Left inside the text only moves the caret.
TEST_F(PropGrid, TabF2AndLeftWriteTheEditedValue)
{
    grid.AddProp(QStringLiteral("Nazwa"), &obj, QStringLiteral("Nazwa"), pkString, false);
    grid.AddProp(QStringLiteral("Ilość"), &obj, QStringLiteral("Ilosc"), pkInteger, false);
    grid.Rebuild();
    grid.show();
    QApplication::processEvents();
    // With the text "Kreda", Tab writes it and opens row 1, F2 writes it and closes the editor in
    // place, and Left at position 0 writes it and goes to column 0. Left at position 3 only moves
    // the caret, so nothing is written and the editor stays open.
    const struct {
        int klawisz;
        int kursor;        // where the caret stands when the key is pressed
        const char* wpisane;
        bool zapisane;
        int wiersz, kolumna;
        bool edytorOtwarty;
    } przypadki[] = {
        {Qt::Key_Tab, 3, "Kreda", true, 1, 1, true},
        {Qt::Key_F2, 3, "Kreda", true, 0, 1, false},
        {Qt::Key_Left, 0, "Kreda", true, 0, 0, false},
        {Qt::Key_Left, 3, "Kreda", false, 0, 1, true},
    };
    for (const auto& p : przypadki) {
        const std::string opis = std::to_string(p.klawisz) + " " + std::to_string(p.kursor);
        // Each case starts from an empty name, so a value left by the case before can't look like
        // a write.
        obj.nazwa.clear();
        // Passing through the caption closes an editor left open, as Tab leaves one on row 1,
        // before the name is edited again.
        grid.FocusCell(0, 0, true);
        grid.FocusCell(1, 0, true);
        ASSERT_NE(grid.Editor(), nullptr);
        grid.Editor()->setText(QString::fromUtf8(p.wpisane));
        // Has to come after setText, which puts the caret at the end of the text.
        grid.Editor()->setCursorPosition(p.kursor);
        QKeyEvent e(QEvent::KeyPress, p.klawisz, Qt::NoModifier);
        QApplication::sendEvent(grid.Editor(), &e);
        // Compares two yes/no answers, so it also fails when a text is written that should not
        // have been.
        EXPECT_EQ(obj.nazwa == QString::fromUtf8(p.wpisane), p.zapisane) << opis;
        EXPECT_EQ(grid.Row(), p.wiersz) << opis;
        EXPECT_EQ(grid.Col(), p.kolumna) << opis;
        EXPECT_EQ(grid.Editor()->isVisibleTo(&grid), p.edytorOtwarty) << opis;
    }
}

// The sheet paints what each row needs: an invalid value puts the warning glyph before its
// caption and its requirement in grey in the caption cell's right half; a yes/no value has its
// glyph before the text. A valid row without glyphs shows neither.
TEST_F(PropGrid, GlyphsAndTheRequirementOfAnInvalidValueArePainted)
{
    // The path names no existing file, which makes the value of the file row invalid while the
    // other two rows are valid.
    obj.nazwa = QStringLiteral("/nie/ma/takiego/pliku.pdf");
    grid.AddProp(QStringLiteral("Plik"), &obj, QStringLiteral("Nazwa"), pkPlik, false);
    grid.AddProp(QStringLiteral("Aktywny"), &obj, QStringLiteral("Aktywny"), pkBoolean, false);
    grid.AddProp(QStringLiteral("Ilość"), &obj, QStringLiteral("Ilosc"), pkInteger, false);
    grid.Rebuild();
    grid.resize(500, 200);
    grid.show();
    QApplication::processEvents();
    // Keeps the current row's darkening and any open editor away from rows 0 and 1, whose glyphs
    // are checked.
    grid.FocusCell(0, 2, true);
    QImage img(grid.viewport()->size(), QImage::Format_ARGB32);
    // Magenta counts as coloured below, so an area the sheet failed to paint can't pass for one
    // without a glyph.
    img.fill(Qt::magenta);
    grid.viewport()->render(&img);

    // coloured pixels (glyph artwork) and the darkest pixel of an area
    const auto kolorowe = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // White, grey and black have nearly equal channels; a difference above 24 means
                // glyph artwork, with room for slight tints.
                if (qAbs(c.red() - c.green()) > 24 || qAbs(c.green() - c.blue()) > 24)
                    return true;
            }
        return false;
    };
    const auto najciemniejszy = [&](const QRect& r) {
        // Starts at white, so plain background keeps the result high and a single pixel of text is
        // enough to lower it.
        int min = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                min = qMin(min, qGray(img.pixel(x, y)));
        return min;
    };
    const auto miejsceGlifu = [&](int col, int row) {
        const QRect c = grid.CellRect(col, row);
        // A strip 16 pixels wide, 8 from the cell's left edge, where a glyph is drawn; 2 pixels at
        // the top and bottom keep the cell borders out.
        return QRect(c.left() + 8, c.top() + 2, 16, c.height() - 4);
    };
    const auto prawaPolowa = [&](int row) {
        const QRect c = grid.CellRect(0, row);
        // In a caption cell 200 pixels wide this starts at 100 and is 92 wide, so the caption on
        // the left and the right border stay outside.
        return QRect(c.left() + c.width() / 2, c.top() + 2, c.width() / 2 - 8, c.height() - 4);
    };
    EXPECT_TRUE(kolorowe(miejsceGlifu(0, 0))) << "the warning glyph before an invalid value's caption";
    EXPECT_TRUE(kolorowe(miejsceGlifu(1, 1))) << "the yes/no glyph before its value";
    // Row 2 is the control: the same areas of a valid row without glyphs must show no colour.
    EXPECT_FALSE(kolorowe(miejsceGlifu(0, 2)));
    EXPECT_FALSE(kolorowe(miejsceGlifu(1, 2)));
    // Grey text has to fall between the limits: above 200 nothing was written, below 60 it would
    // be as dark as a caption.
    const int wymagania = najciemniejszy(prawaPolowa(0));
    EXPECT_LT(wymagania, 200) << "the requirement is written in the caption cell";
    EXPECT_GT(wymagania, 60) << "in grey, not black";
    EXPECT_GT(najciemniejszy(prawaPolowa(2)), 200) << "a valid value has no requirement written";
}

// With the debug switch on, a grid going away leaves the developer a text picture of its rows
// under "<form class> <grid name>.<grid class>"; with it off, nothing is written.
TEST_F(PropGrid, DebugSwitchLeavesATextSnapshotOfTheRows)
{
    const QString folder = CommonDataFolder() + QStringLiteral("deweloper/");
    const QString file = folder + QStringLiteral("QDialog pgProba.TwoxPropGrid");
    // The round with the switch off comes first and removes the file beforehand, so a file found
    // there could only have been written by that round.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        QFile::remove(file);
        PsDebugModeHook = [debug] { return debug; };
        {
            // The snapshot is written when the sheet is destroyed, so the form lives in a block of
            // its own and is gone before the file is looked for. Rebuild is not called, so the
            // snapshot comes from the items and not from built grid rows.
            QDialog form;
            auto* pg = new TwoxPropGrid(&form);
            pg->setObjectName(QStringLiteral("pgProba"));
            pg->AddNaglowek(QStringLiteral("Towar"));
            // The tab in the caption would split the field in a tab-separated line, so the
            // snapshot is expected to show "|" in its place.
            pg->AddProp(QStringLiteral("Nazwa\tpełna"), &obj, QStringLiteral("Nazwa"), pkString, true);
            pg->AddProp(QStringLiteral("Ilość"), &obj, QStringLiteral("Ilosc"), pkInteger, false);
        }
        // Reset only after the form is gone, and early enough that the fixture's own sheet writes
        // nothing at the end of the test.
        PsDebugModeHook = nullptr;
        if (!debug) {
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        // Skipping empty parts drops the piece after the last line break, so three rows give
        // exactly three lines.
        const QStringList lines = LoadTextFile(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << LoadTextFile(file).toStdString();
        // The first field of a line is the item's class, and the fields after it are name=value
        // pairs.
        const QStringList classes{QStringLiteral("TPS_Naglowek"), QStringLiteral("TPS_String"), QStringLiteral("TPS_Integer")};
        const QStringList names{QStringLiteral("DisplayName=TOWAR"), QStringLiteral("DisplayName=Nazwa|pełna"),
                                QStringLiteral("DisplayName=Ilość")};
        for (int i = 0; i < 3; ++i) {
            const QStringList fields = lines[i].split(QLatin1Char('\t'));
            EXPECT_EQ(fields.value(0), classes[i]);
            EXPECT_TRUE(fields.contains(names[i])) << lines[i].toStdString();
            // Starts after the class. Values that say nothing are left out of the snapshot: empty
            // ones, a space, "nie" and "b_None". ReadOnly__ and Tag don't appear either, although
            // the second row is read-only.
            for (const QString& pair : fields.mid(1)) {
                EXPECT_TRUE(pair.contains(QLatin1Char('='))) << pair.toStdString();
                EXPECT_FALSE(pair.startsWith(QStringLiteral("ReadOnly__="))) << pair.toStdString();
                EXPECT_FALSE(pair.startsWith(QStringLiteral("Tag="))) << pair.toStdString();
                EXPECT_FALSE(pair.endsWith(QLatin1Char('=')) || pair.endsWith(QStringLiteral("=nie")) ||
                             pair.endsWith(QStringLiteral("=b_None")) || pair.endsWith(QStringLiteral("= ")))
                    << pair.toStdString();
            }
        }
        // PropName is the registered name and not the caption, so the third row has "Ilosc"
        // without the Polish letters.
        EXPECT_TRUE(lines[1].split(QLatin1Char('\t')).contains(QStringLiteral("PropName=Nazwa")));
        EXPECT_TRUE(lines[2].split(QLatin1Char('\t')).contains(QStringLiteral("PropName=Ilosc")));
        EXPECT_TRUE(lines[0].split(QLatin1Char('\t')).contains(QStringLiteral("Naglowek=TAK")));
    }
    // The round with the switch on leaves its file in a common folder, so it is removed here.
    QFile::remove(file);
}
