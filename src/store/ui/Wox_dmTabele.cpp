#include "store/ui/Wox_dmTabele.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxNazwyKlas.h"
#include "core/woxStatus.h"
#include "platform/MessageBoxes.h"
#include "store/WoxGenericList.h"
#include "store/ui/Wox_dmMenu.h"
#include "store/woxOperacjeTabel.h"
#include "ui/woxCellGrid.h"

#include <QAction>
#include <QMenu>
#include <QTableWidget>
#include <QWidget>

namespace {

const QString tabeleUiCrlf = QStringLiteral("\r\n");

bool tabeleOpcja(int option)
{
    if (!UstawieniaHooks.Create)
        return false;
    try {
        return Ustawienia()->GetBool(option);
    } catch (const Exception&) {
        return false;
    }
}

void tabeleWyglad(TwoxGrid* grid)
{
    grid->SetWiecejSwiatla(tabeleOpcja(8));
    grid->SetCzytelnaCzcionka(tabeleOpcja(7));
    grid->OnFunkcjeTabeli = [](TwoxGrid* g) { TqWox_dmMenu::Instance().miTabelaClick(g); };
}

void tabeleKoniec()
{
    if (AppHooks.ResetCursor)
        AppHooks.ResetCursor();
    if (StatusHooks.UkryjPostep)
        StatusHooks.UkryjPostep();
}

} // namespace

TUslugiTabel& UslugiTabel()
{
    static TUslugiTabel services;
    return services;
}

void WypelnijTabeleKlasy(const TwoxClass* klasa, TwoxGrid* grid, TwoxObjectList* list, int sortKind, bool descending,
                         TwoxGridRowProc rowProc, QWidget*)
{
    if (!grid)
        return;
    tabeleWyglad(grid);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetFixedRightCols(0);
    grid->SetFixedFooters(1);
    const int count = list ? list->Count() : 0;
    const bool status = count > 1000;
    if (status)
        PokazStatus(QStringLiteral("Wypełniam tabelę (") + QString::number(count) + QLatin1Char(')'));
    try {
        grid->Fill(klasa, list, std::move(rowProc), sortKind, descending);
    } catch (...) {
        if (status)
            UkryjStatus();
        tabeleKoniec();
        throw;
    }
    if (status)
        UkryjStatus();
    TqWox_dmMenu::Instance().PodlaczMenuTabeli(grid);
    tabeleKoniec();
}

void WypelnijTabele(TwoxGrid* grid, TwoxObjectList* list, int sortKind, bool descending, TwoxGridRowProc rowProc,
                    QWidget* rowData)
{
    WypelnijTabeleKlasy(&TWoxBaseObject::StaticClass(), grid, list, sortKind, descending, std::move(rowProc), rowData);
}

void WypelnijTabeleTekstami(TwoxGrid* grid, int rowCount, const QStringList& headers, bool footer, TwoxGridRowProc rowProc,
                            QWidget*)
{
    if (!grid)
        return;
    grid->BeginUpdate(QStringLiteral("Fill sg bez"));
    try {
        if (rowProc)
            rowProc = [proc = std::move(rowProc)](T_WoxGrid* g, TWoxBaseObject* obj, int r, TwoxFakeRow* row) {
                proc(g, obj, g->DataIndex(r), row);
            };
        grid->FillStatic(rowCount, &headers, std::move(rowProc), int(headers.size()), footer);
        tabeleWyglad(grid);
        grid->SetCanSort(true);
    } catch (...) {
        grid->EndUpdate(QStringLiteral("Fill sg bez"));
        tabeleKoniec();
        throw;
    }
    grid->EndUpdate(QStringLiteral("Fill sg bez"));
    TqWox_dmMenu::Instance().PodlaczMenuTabeli(grid);
    tabeleKoniec();
}

bool DodajIPokaz(TwoxGrid* grid, T_woxList* list, TWoxBaseObject* obj, bool noEdit)
{
    if (!obj || !list)
        return false;
    const bool added = DodajDoListy(list, obj, noEdit);
    if (added && grid) {
        grid->AddObjectFirst(obj);
        grid->SaveCurrentSummary(obj);
    }
    return added;
}

void UsunZaznaczone(TwoxGrid* grid, bool ask)
{
    if (!grid)
        return;
    const QList<TWoxBaseObject*> selected = grid->SelectedObjects();
    if (selected.isEmpty())
        return;
    if (ask) {
        const bool storeNote = selected.first() && selected.first()->IsInRegisteredStore();
        if (!MsgAskJoin(PytanieUsuwania(int(selected.size()), storeNote), true))
            return;
    }
    const TWynikUsuwania result = UsunObiekty(selected);
    if (!result.Wyjete.isEmpty()) {
        for (TWoxBaseObject* gone : result.Wyjete)
            grid->List().Items().removeAll(gone);
        grid->SetList(&grid->List());
    }
    grid->InvalidateGrid();
    const QString report = RaportUsuwania(result, ask);
    if (!report.isEmpty()) {
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Information;
        request.text = report;
        // closes itself after 15 seconds
        request.options = 2;
        platform::showMessage(request);
    }
}

bool EdytujWybrany(TwoxGrid* grid)
{
    if (!grid)
        return false;
    TWoxBaseObject* obj = grid->RequireObject(nullptr);
    const int row = grid->RowOfObject(obj);
    const TStanSynchronizacji stan = SynchronizujRekord(obj);
    TWoxBaseObject* record = stan.NowyObiekt ? static_cast<TWoxBaseObject*>(stan.NowyObiekt) : obj;
    if (stan.Bledy >= 1)
        MsgErrorAbortJoin({stan.Komunikat, tabeleUiCrlf, QStringLiteral("Ilość problemów:"), stan.Bledy, tabeleUiCrlf,
                           QStringLiteral("Obiekt jest nieaktualny, ale nie znalazłem nowszej wersji tego obiektu."), tabeleUiCrlf,
                           obj->GetClassTitle(), tabeleUiCrlf, QStringLiteral("Uruchom program ponownie.")});
    if (stan.Zmieniony)
        MsgInfo(stan.Komunikat);
    bool confirmed = false;
    TqWox_dmMenu::Instance().PowiazZGridem(record, grid);
    try {
        confirmed = record->Edytuj();
    } catch (const EAbort&) {
        confirmed = false;
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Synchronizacja nie powiodła się."), tabeleUiCrlf, e.Message(), tabeleUiCrlf, NazwaKlasyPolska(*record)},
                     &e);
        confirmed = false;
    }
    TqWox_dmMenu::Instance().PowiazZGridem(record, nullptr);
    if (AppHooks.ResetCursor)
        AppHooks.ResetCursor();
    if (!confirmed)
        return false;
    if (record != obj) {
        if (row >= grid->FirstDataRow())
            grid->SetObject(row, record);
        else
            grid->AddObjectFirst(record);
    }
    grid->RefreshCurrent();
    if (grid->OnClick)
        grid->OnClick(grid);
    grid->SaveCurrentSummary(record);
    return true;
}

TWoxBaseObject* ObiektWiersza(TwoxGrid* grid, int row)
{
    if (!grid)
        return nullptr;
    return grid->GetObject(row == -1 ? grid->Row() : row);
}

int DrukujTabele(TwoxGrid* grid, const QString& title, int option) { return grid ? grid->DrukujTabele(title, option) : 0; }

void BezSumyWStopce(TwoxGrid* grid, const QList<int>& kolumny)
{
    if (!grid)
        return;
    grid->OnGetCellDisplayText = [kolumny](T_WoxGrid* g, int kol, int wiersz, QString& tekst) {
        if (kolumny.contains(kol) && static_cast<TwoxGrid*>(g)->GetCellType(kol, wiersz) == gcFooter)
            tekst.clear();
    };
}

void KomorkaDaty(T_WoxGrid* grid, TwoxFakeRow* row, int kol, TDateTime data, const QString& tekst)
{
    grid->PutDate(row, kol, data);
    row->SetText(kol, tekst);
}

void KomorkaLiczby(T_WoxGrid* grid, TwoxFakeRow* row, int kol, qint64 liczba, const QString& tekst)
{
    grid->PutCurrency(row, kol, Currency::fromInt(liczba), pfInteger);
    row->SetText(kol, tekst);
}

void KomorkaKwoty(T_WoxGrid* grid, TwoxFakeRow* row, int kol, Currency kwota, const QString& tekst)
{
    grid->PutCurrency(row, kol, kwota, pfKwotaBezWaluty);
    row->SetText(kol, tekst);
}

TwoxGrid* GridZNadawcy(QObject* sender)
{
    if (!sender)
        return nullptr;
    if (auto* grid = qobject_cast<TwoxGrid*>(sender))
        return grid;
    if (auto* action = qobject_cast<QAction*>(sender)) {
        // The menu an item belongs to, up to the top of its submenus.
        QObject* parent = action->parent();
        auto* menu = qobject_cast<QMenu*>(parent);
        while (menu && qobject_cast<QMenu*>(menu->parent()))
            menu = qobject_cast<QMenu*>(menu->parent());
        return menu ? GridZNadawcy(menu) : nullptr;
    }
    if (auto* menu = qobject_cast<QMenu*>(sender)) {
        if (TwoxGrid* grid = TqWox_dmMenu::GridMenu(menu))
            return grid;
        QWidget* owner = menu->parentWidget() ? menu->parentWidget()->window() : nullptr;
        if (!owner)
            return nullptr;
        TwoxGrid* found = nullptr;
        for (TwoxGrid* grid : owner->findChildren<TwoxGrid*>()) {
            if (grid->PopupMenu != menu)
                continue;
            if (found)
                return nullptr;
            found = grid;
        }
        return found;
    }
    return nullptr;
}

int DrukujTabeleTekstow(QTableWidget* table, QWidget* window, const QString& title, int firstColumn)
{
    QList<int> columns;
    QStringList headers;
    for (int k = firstColumn; k < table->columnCount(); ++k)
        if (!table->isColumnHidden(k)) {
            columns << k;
            QTableWidgetItem* h = table->horizontalHeaderItem(k);
            headers << (h ? h->text() : QString());
        }
    TwoxGrid grid(window);
    grid.hide();
    grid.SetNazwaTabeli(window->windowTitle());
    WypelnijTabeleTekstami(&grid, table->rowCount(), headers, false,
                           [table, columns](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                               for (int i = 0; i < columns.size(); ++i) {
                                   QTableWidgetItem* it = table->item(r, columns[i]);
                                   g->PutText(row, i + 1, it ? it->text() : QString());
                               }
                           });
    return DrukujTabele(&grid, title, 1);
}
