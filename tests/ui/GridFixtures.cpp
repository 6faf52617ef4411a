/*
 * Builds what a grid test runs in: a window with a six-column grid and a list of documents shown
 * through a row procedure. A test adds documents, then calls fill, which hands the list and the
 * procedure to the grid. The procedure writes a document's cells from left to right and can be
 * told to throw before a chosen column. The destructor resets what outlives a test, namely the
 * grid's static hooks and its saved column choices.
 */
#include "GridFixtures.h"

#include "core/woxKwoty.h"
#include "core/woxReg.h"
#include "core/woxTypes.h"

WOX_DEFINE_CLASS(TGridDoc,
    WOX_PROP(Numer, Numer, SetNumer),
    WOX_DATE(Data, Data, SetData),
    WOX_PROP(Kwota, Kwota, SetKwota),
    WOX_PROP(Licznik, Licznik, SetLicznik),
    WOX_PROP(Zaplacony, Zaplacony, SetZaplacony),
    WOX_PROP(Uwagi, Uwagi, SetUwagi))

TGridWindow::TGridWindow() : TwoxForm(nullptr)
{
    setWindowTitle(QStringLiteral("Faktury"));
    resize(800, 600);
}

GridFixture::GridFixture() : window(std::make_unique<TGridWindow>())
{
    ScriptedMessages::instance().clear();
    SetFormatSettings(TFormatSettings::Polish());
    grid = new TwoxGrid(window.get());
    grid->setObjectName(QStringLiteral("sgFaktury"));
    grid->setGeometry(0, 0, 800, 600);
    grid->SetColCount(6);
    grid->SetColumnHeaders({QStringLiteral("#"), QStringLiteral("Numer"), QStringLiteral("Data"),
                            QStringLiteral("Kwota"), QStringLiteral("Licznik"), QStringLiteral("Zapłacony")});
    grid->Loaded();
}

GridFixture::~GridFixture()
{
    // Destroyed here and not with the members, which go only after this body: the grid would then
    // save its column choices after they were deleted below.
    window.reset();
    // Grid tests put their own answerers into the grid's hooks, often over objects of the
    // test itself; the next test starts with none, as the program does.
    TwoxGrid::SortDialogHook = nullptr;
    TwoxGrid::TablePrintHook = nullptr;
    TwoxGrid::IdentityNameHook = nullptr;
    TwoxGrid::SynchronizujHook = nullptr;
    TwoxGrid::StoreByNumberHook = nullptr;
    TwoxGrid::StoreFileNameHook = nullptr;
    if (!keepChoices) {
        TwoxReg reg(QStringLiteral("SOFTWARE\\WOX\\TGridWindow"));
        reg.DeleteValue(QStringLiteral("sgFaktury:Dodatkowe"));
        reg.DeleteValue(QStringLiteral("sgFaktury:Ukryte"));
    }
}

TGridDoc* GridFixture::add(const QString& numer, TDateTime data, Currency kwota, int licznik, bool paid)
{
    auto doc = std::make_unique<TGridDoc>(0, nullptr);
    doc->Init(numer, data, kwota, licznik, paid);
    // The list gets a bare pointer while docs keeps ownership; the document does not move when the
    // vector grows, so returned pointers stay valid.
    list.Add(doc.get());
    docs.push_back(std::move(doc));
    return docs.back().get();
}

TwoxGridRowProc GridFixture::rowProc()
{
    return [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* doc = dynamic_cast<TGridDoc*>(obj);
        if (!doc)
            return;
        // The default failAtColumn of -1 matches no column. With failAtColumn 3 and failNumer "2",
        // document "2" gets its number and date written and throws before the amount; an empty
        // failNumer fails each document.
        auto fail = [&](int col) {
            if (col == failAtColumn && (failNumer.isEmpty() || failNumer == doc->Numer()))
                throw Exception(QStringLiteral("błąd wiersza"));
        };
        fail(colNumer);
        g->PutText(row, colNumer, doc->Numer());
        fail(colData);
        g->PutCurrency(row, colData, Currency::fromDouble(doc->Data()), pfData);
        fail(colKwota);
        g->PutCurrency(row, colKwota, doc->Kwota(), pfZlGr);
        fail(colLicznik);
        g->PutCurrency(row, colLicznik, Currency::fromInt(doc->Licznik()), pfInteger);
        fail(colZaplacony);
        g->PutBool(row, colZaplacony, doc->Zaplacony(), pfCheck);
    };
}

void GridFixture::fill(int sortKind)
{
    grid->Fill(&TGridDoc::StaticClass(), &list, rowProc(), sortKind, false);
}
