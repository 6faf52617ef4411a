#pragma once
// The standard right-click menu of every module grid. The record commands live once, in
// _sgPopupMenu; PodlaczMenuTabeli copies them under "Obiekt... »" into the grid's own menu
// and adds "Funkcje obiektu" and "Tabela... »". Before the menu opens, the module fits the
// captions to the current record, then runs the window's own popup handler.
//
//     UstawObslugePopup(pm, [this](QObject*) { ... });   // the window's own handler
//     sg->PopupMenu = pm;
//     WypelnijTabeleKlasy(..., sg, ...);                   // attaches the standard items
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class TwoxGrid;
class TWoxBaseObject;
class TWoxCommonObject;

// Tags of the standard items.
inline constexpr int TagFunkcjeObiektu = 467;
inline constexpr int TagZalaczniki = 554;
inline constexpr int TagObiekt = 567;
inline constexpr int TagTabela = 568;

using TObslugaPopup = std::function<void(QObject* sender)>;
// The popup handler of a menu (the window's own, or the module's once attached).
void UstawObslugePopup(QMenu* menu, TObslugaPopup handler);

class TqWox_dmMenu : public QObject {
    Q_OBJECT
public:
    static TqWox_dmMenu& Instance();
    ~TqWox_dmMenu() override;

    QMenu* _sgPopupMenu() const { return sgPopupMenu_; }
    QMenu* stdObiektMenu() const { return stdObiektMenu_; }
    QMenu* stdSgTabMenu() const { return stdSgTabMenu_; }
    // The record a record panel's stdObiektMenu acts on.
    void UstawRekordMenu(TWoxCommonObject* record) { menuRekord_ = record; }

    void PodlaczMenuTabeli(TwoxGrid* grid);
    void _sgPopupMenuPopup(QObject* sender);
    // The grid a prepared menu belongs to.
    static TwoxGrid* GridMenu(QMenu* menu);
    // The grid a record is being edited from (set while its editor runs).
    void PowiazZGridem(TWoxBaseObject* record, TwoxGrid* grid);
    TwoxGrid* GridObiektu(TWoxBaseObject* record) const { return edited_.value(record); }

    // Item handlers; each acts on GridZNadawcy(sender).
    void Edytuj1Click(QObject* sender);
    void Podgldwydruku1Click(QObject* sender);
    void PokaPDF1Click(QObject* sender);
    void WylijmailemPDF1Click(QObject* sender);
    void Oznaczjakowprowadzonydoobrotu1Click(QObject* sender);
    void Usu1Click(QObject* sender);
    void Przeczytaj1Click(QObject* sender);
    void miObiektZaczniki1Click(QObject* sender);
    void XML1Click(QObject* sender);
    void JSON1Click(QObject* sender);
    void SynchronizujzSQL1Click(QObject* sender);
    void FunkcjeObiektuClick(QObject* sender);
    void miTabelaClick(QObject* sender);
    void FunkcjeRoboczeClick(QObject* sender);

private:
    TqWox_dmMenu();
    struct Item {
        QString name, caption;
        QString shortcut;
        int tag = 0;
        void (TqWox_dmMenu::*handler)(QObject*) = nullptr;
    };
    QAction* addItem(QMenu* menu, const Item& item);
    TWoxCommonObject* rekord(QObject* sender, TwoxGrid*& grid);

    QMenu* sgPopupMenu_ = nullptr;
    QMenu* stdObiektMenu_ = nullptr;
    QMenu* stdSgTabMenu_ = nullptr;
    QHash<TwoxGrid*, TObslugaPopup> ownHandlers_;
    QHash<TwoxGrid*, bool> marked_;
    QHash<TWoxBaseObject*, TwoxGrid*> edited_;
    QHash<QAction*, void (TqWox_dmMenu::*)(QObject*)> handlers_;
    TWoxCommonObject* menuRekord_ = nullptr;
};
