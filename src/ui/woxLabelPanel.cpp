/*
 * Runs a toolbar of action labels, a period chooser and a filter field that belong to a grid. The
 * sets of label and element kinds decide what is shown: a layout pass makes missing labels,
 * attaches menus, measures, places, and then refreshes the enabled states. A click travels from
 * LabelClick to DoAction, which runs the handler set for the kind or else a built-in action on the
 * grid or its selected object. Typing in the filter field and moving the period end in OnFiltruj.
 * The period menu is made on first need, so code that reads it has to allow for null.
 */
#include "ui/woxLabelPanel.h"
#include "ui/woxMenuLabel.h"

#include "core/woxBaseObject.h"
#include "core/woxClasses.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "ui/woxEdit.h"
#include "platform/MessageBoxes.h"
#include "ui/woxMessageCore.h"

#include <QEvent>

#include <algorithm>

// When empty, the table action shows a message instead. The object passed may be null, since that
// action needs a grid but no selected row.
std::function<void(TwoxGrid* grid, TWoxBaseObject* obj)> TableWindowHook;

namespace {

// The order within a group is the order on screen from left to right. The three groups together
// hold the kinds that placeControls handles; a new kind missing from them would be neither made
// nor placed.
constexpr TwoxLabelType kLabelPanelLeftGroup[] = {ltDodaj, ltDodaj2, ltWystaw, ltZmien, ltUsun, ltFiskalizuj,
                                        ltSklonuj, ltRozlicz, ltKsieguj, ltFakturuj, ltPDF, ltWyslij,
                                        ltDrukuj, ltJPK, ltTabela, ltWykaz, ltWiecej, ltUstawienia};
constexpr TwoxLabelType kLabelPanelPeriodGroup[] = {ltData, ltWczesniej, ltPozniej, ltOpisDaty};
constexpr TwoxLabelType kLabelPanelRightGroup[] = {ltFiltrRodzaj, ltFiltrStatus, ltFiltrZaplata};

constexpr TColor kLabelPanelReadOnlyColor = 0xF9F9F9;
// Recorded as the position of kinds that are not shown; the widgets themselves are hidden and not
// moved here.
const QPoint kLabelPanelHidden(kHiddenLabelLeft, 0);

// Uses isHidden because labels in a panel that is not on screen yet are not visible, though they
// must still be measured and placed.
bool labelPanelShown(const QWidget* w) { return w && !w->isHidden(); }

QString labelPanelPeriodText(const TWoxMenuDat& menu, TwoxLabelType kind)
{
    return kind == ltData || kind == ltOpisDaty ? menu.PeriodText() : QString();
}

} // namespace

TwoxLabelPanel::TwoxLabelPanel(QWidget* parent) : TWoxBasePanel(parent)
{
    SetBordered(false);
    resize(25, 25);
}

// The grid is told to let go of the panel first, while the panel is still whole; otherwise it
// would keep a pointer to a destroyed one. The labels and fields are child widgets and are deleted
// by Qt afterwards, so the lists are merely emptied.
TwoxLabelPanel::~TwoxLabelPanel()
{
    if (grid_)
        grid_->BindPanel(this, true);
    grid_ = nullptr;
    menu_ = nullptr;
    menuWystaw_ = nullptr;
    periodMenu_ = nullptr;
    labels_.Clear();
    elements_.clear();
}

void TwoxLabelPanel::Loaded()
{
    AfterLoad();
    resize(width(), 25);
    if (grid_)
        grid_->BindPanel(this, false);
}

// ---- Properties ----

TwoxTypOkresu TwoxLabelPanel::DatyTyp() const
{
    // Until the period menu exists the answer is tzInnaData.
    return periodMenu_ ? periodMenu_->Typ() : tzInnaData;
}

void TwoxLabelPanel::SetDatyTyp(TwoxTypOkresu value)
{
    if (!periodMenu_)
        return;
    storedTyp_ = value;
    periodMenu_->SetTyp(value);
}

TwoxTypyOkresu TwoxLabelPanel::DatyDozwolone() const
{
    return periodMenu_ ? periodMenu_->Dozwolone() : storedDozwolone_;
}

void TwoxLabelPanel::SetDatyDozwolone(TwoxTypyOkresu value)
{
    // Kept in the panel as well, so that a menu made later by PeriodMenu starts with it.
    storedDozwolone_ = value;
    if (periodMenu_)
        periodMenu_->SetDozwolone(value);
}

void TwoxLabelPanel::SetGrid(TwoxGrid* value)
{
    // Returning early for the same grid avoids binding the panel to it twice. Otherwise the old
    // grid is released before the pointer changes, and the new one is bound after the layout has
    // been redone for it.
    if (value == grid_)
        return;
    if (grid_)
        grid_->BindPanel(this, true);
    grid_ = value;
    Relayout();
    if (grid_)
        grid_->BindPanel(this, false);
}

void TwoxLabelPanel::SetMenu(QMenu* value)
{
    if (value == menu_)
        return;
    menu_ = value;
    Relayout();
}

void TwoxLabelPanel::SetMenuWystaw(QMenu* value)
{
    if (value == menuWystaw_)
        return;
    menuWystaw_ = value;
    Relayout();
}

void TwoxLabelPanel::SetLabelTypeSet(TwoxLabelTypeSet value)
{
    if (value == labelTypeSet_)
        return;
    labelTypeSet_ = value;
    Relayout();
}

void TwoxLabelPanel::SetElementTypeSet(TwoxElementTypeSet value)
{
    if (value == elementTypeSet_)
        return;
    elementTypeSet_ = value;
    Relayout();
}

// ---- Layout requests ----

void TwoxLabelPanel::Relayout()
{
    // Between BeginUpdate and EndUpdate requests are counted and not carried out. Setting a menu
    // and a label set inside one pair counts 2 and costs a single pass at the end.
    if (updateCount_ > 0) {
        ++relayoutsAsked_;
        return;
    }
    Realign();
    layoutPass();
}

void TwoxLabelPanel::BeginUpdate() { ++updateCount_; }

void TwoxLabelPanel::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, which keeps the counter from going below
    // zero. Pairs may be nested, and the outermost one triggers the layout.
    if (updateCount_ == 0)
        return;
    if (--updateCount_ > 0)
        return;
    if (relayoutsAsked_ > 0) {
        relayoutsAsked_ = 0;
        Realign();
        layoutPass();
    }
}

void TwoxLabelPanel::AfterLoad()
{
    layoutPass();
}

// Repeated in each layout pass because a menu may be set or replaced after its label was made. The
// click handler is cleared so that these three kinds drop their menu and start no action.
void TwoxLabelPanel::attachLabelMenus()
{
    for (int i = 0; i < labels_.Count(); ++i) {
        TWoxLabel* label = labels_.GetItem(i);
        if (!label)
            continue;
        switch (label->LabelType()) {
        case ltWiecej: label->SetDropDownMenu(menu_); label->OnClick = nullptr; break;
        case ltWystaw: label->SetDropDownMenu(menuWystaw_); label->OnClick = nullptr; break;
        case ltData: label->SetDropDownMenu(periodMenu_); label->OnClick = nullptr; break;
        default: break;
        }
    }
}

void TwoxLabelPanel::layoutPass()
{
    // Placing resizes labels and perhaps the panel, which can ask for a layout again; a request
    // arriving in the middle is turned away.
    if (placing_)
        return;
    TWoxBasePanel::AfterLoad();
    // Once above zero, this lets event() place the labels again on its own.
    ++layoutPasses_;
    // Menus come before placing, since a drop-down arrow can make a label wider; the states are
    // refreshed last, when the labels of shown kinds exist.
    attachLabelMenus();
    placeControls();
    GridNotify(grid_);
}

// Measures the groups (making the labels of shown kinds) and places them left to right, the
// filter menus flush right.
void TwoxLabelPanel::placeControls()
{
    if (placing_)
        return;
    placing_ = true;
    // Starting from zero sizes matters for the right-hand group: a kind no longer shown must add
    // nothing to the width summed up below.
    for (int k = 0; k < kLabelTypeCount; ++k) {
        labelPos_[k] = kLabelPanelHidden;
        labelSize_[k] = QPoint();
    }
    for (int k = 0; k <= etFiltr; ++k) {
        elementPos_[k] = kLabelPanelHidden;
        elementSize_[k] = QPoint();
    }

    // A shown kind gets its label made if need be, while a kind not shown is merely looked up so
    // that an existing label can be hidden. Unused kinds therefore cost no widget.
    auto measureLabel = [this](TwoxLabelType kind) -> TWoxLabel* {
        const bool shown = labelTypeSet_.Contains(kind);
        TWoxLabel* label = shown ? GetLabel(kind) : FindLabel(kind);
        if (!label)
            return nullptr;
        label->setVisible(shown);
        if (shown)
            // an auto-sized label may already be wider than its border measure: the panel
            // makes room for what the label takes
            labelSize_[kind] = QPoint(std::max(label->width(), label->SizeWithBorder().width()), 25);
        return label;
    };
    for (TwoxLabelType k : kLabelPanelLeftGroup)
        measureLabel(k);
    const bool filterShown = elementTypeSet_.Contains(etFiltr);
    if (QWidget* field = filterShown ? GetElement(etFiltr) : FindElement(etFiltr)) {
        field->setVisible(filterShown);
        if (filterShown)
            elementSize_[etFiltr] = QPoint(field->width(), 25);
    }
    for (TwoxLabelType k : kLabelPanelPeriodGroup)
        measureLabel(k);
    for (TwoxLabelType k : kLabelPanelRightGroup)
        measureLabel(k);

    const int bw = BorderWidth();
    int x = 0;
    // Moves x on by the measured width. With a border of 4 and labels of 60 and 70 pixels, they
    // land at 4 and 64 and the next one starts at 134.
    auto placeLabel = [&](TwoxLabelType kind) {
        TWoxLabel* label = FindLabel(kind);
        if (!labelPanelShown(label))
            return;
        labelPos_[kind] = QPoint(x + bw, bw);
        label->move(labelPos_[kind]);
        // a label sized while the panel was still narrow kept a cut caption: it takes the
        // room the panel gives it now
        if (label->width() < labelSize_[kind].x())
            label->resize(labelSize_[kind].x(), label->height());
        x += labelSize_[kind].x();
    };
    for (TwoxLabelType k : kLabelPanelLeftGroup)
        placeLabel(k);
    if (QWidget* field = FindElement(etFiltr); labelPanelShown(field)) {
        elementPos_[etFiltr] = QPoint(x + bw, bw);
        field->move(elementPos_[etFiltr]);
        x += elementSize_[etFiltr].x();
    }
    for (TwoxLabelType k : kLabelPanelPeriodGroup)
        placeLabel(k);

    int rightWidth = 0;
    for (TwoxLabelType k : kLabelPanelRightGroup)
        rightWidth += labelSize_[k].x();
    // The filter menus start where their summed width just fits: in a contents width of 500 with
    // menus of 90 and 110, x starts at 300 before the border is added.
    x = contentsRect().width() - rightWidth;
    for (TwoxLabelType k : kLabelPanelRightGroup)
        placeLabel(k);

    // Applies when no alignment governs the size, and it widens the panel without ever narrowing
    // it. placing_ is still set, so a layout request caused by the resize does nothing.
    if (autoSize_ && Align() == alNone) {
        const QSize size = CanAutoSize();
        if (size.width() > width())
            resize(size);
    }
    updateGeometry();
    placing_ = false;
}

// ---- Labels and elements ----

TWoxLabel* TwoxLabelPanel::FindLabel(TwoxLabelType LabelType) const
{
    // Entries freed elsewhere read as null and are skipped; of two labels of one kind the first
    // added wins.
    for (int i = 0; i < labels_.Count(); ++i)
        if (TWoxLabel* label = labels_.GetItem(i); label && label->LabelType() == LabelType)
            return label;
    return nullptr;
}

TWoxLabel* TwoxLabelPanel::GetLabel(TwoxLabelType LabelType)
{
    if (TWoxLabel* label = FindLabel(LabelType))
        return label;
    return CreateLabel(LabelType);
}

// Makes the label, gives it either a menu or a click handler, and passes it to SetupLabel, which
// enters it in the list. Call it through GetLabel, which looks for an existing label first; a
// direct call would add a second one of the same kind.
TWoxLabel* TwoxLabelPanel::CreateLabel(TwoxLabelType LabelType)
{
    const bool menuKind = LabelType == ltFiltrRodzaj || LabelType == ltFiltrStatus || LabelType == ltFiltrZaplata;
    // the filter kinds show the chosen entry after their prefix
    TWoxLabel* label = menuKind ? new TWoxMenuLabel(this) : new TWoxLabel(this);
    label->SetLabelType(LabelType);
    label->SetMinWidth(LabelType == ltData ? 120 : 0);
    label->DisableOnClick = false;
    if (!menuKind) {
        if (LabelType == ltWiecej)
            label->SetDropDownMenu(menu_);
        else if (LabelType == ltWystaw)
            label->SetDropDownMenu(menuWystaw_);
        else if (LabelType == ltData)
            label->SetDropDownMenu(periodMenu_);
        else
            label->SetDropDownMenu(nullptr);
    }
    // The kinds that drop a menu of the panel get no handler. The filter kinds do, although they
    // have a menu of their own, because a click on them leads through DoAction to OnFiltruj.
    if (menuKind || (LabelType != ltWiecej && LabelType != ltWystaw && LabelType != ltData))
        label->OnClick = [this](T_woxLabel* sender) { LabelClick(sender); };
    SetupLabel(label);
    // Setting the date label up makes the period menu, which the label must then drop down.
    if (LabelType == ltData)
        label->SetDropDownMenu(periodMenu_);
    return label;
}

// Prepares a label for this panel and enters it in the list without checking for duplicates, so it
// must run once per label.
void TwoxLabelPanel::SetupLabel(TWoxLabel* Label)
{
    if (!Label)
        return;
    if (Label->parentWidget() != this)
        Label->setParent(this);
    Label->setVisible(labelTypeSet_.Contains(Label->LabelType()));
    Label->SetInnerBorder(4);
    // PeriodMenu() makes the menu if there is none, so setting up either of these two kinds is
    // what brings the period chooser into being.
    if (Label->LabelType() == ltData || Label->LabelType() == ltOpisDaty)
        Label->SetCaption(labelPanelPeriodText(*PeriodMenu(), Label->LabelType()));
    Label->SetAutoSize(true);
    // Added last: while the period menu is being made above, UpdatePeriodLabels cannot come across
    // a label that is half set up.
    labels_.Add(Label);
}

QWidget* TwoxLabelPanel::FindElement(TwoxElementType ElementType) const
{
    if (ElementType != etFiltr)
        return nullptr;
    // Cleared pointers fail the cast, so a field deleted elsewhere counts as not there and
    // GetElement makes a new one.
    for (const QPointer<QWidget>& w : elements_)
        if (qobject_cast<T_woxEdit*>(w.data()))
            return w.data();
    return nullptr;
}

QWidget* TwoxLabelPanel::GetElement(TwoxElementType ElementType)
{
    if (QWidget* w = FindElement(ElementType))
        return w;
    return CreateElement(ElementType);
}

QWidget* TwoxLabelPanel::CreateElement(TwoxElementType ElementType)
{
    // The filter field is the one element kind that can be made; for others the result is null,
    // which SetupElement accepts.
    QWidget* control = ElementType == etFiltr ? new TwoxFiltrEdit(this) : nullptr;
    SetupElement(control);
    return control;
}

void TwoxLabelPanel::SetupElement(QWidget* Control)
{
    if (!Control)
        return;
    if (Control->parentWidget() != this)
        Control->setParent(this);
    if (auto* field = qobject_cast<TwoxFiltrEdit*>(Control)) {
        field->resize(239, 25);
        field->SetButton(true);
        field->SetGlyph(b_Filtruj);
        field->SetLabelPosition(lpLeft);
        field->SetLabelSpacing(8);
        field->SetTimerMode(true);
        field->SetInnerBorder(4);
        field->SetColor(Color());
        field->setVisible(elementTypeSet_.Contains(etFiltr));
        // Connected after the settings above, so none of them can set off a filter run.
        field->OnChange = [this](T_woxEdit* sender) { ElementChange(sender); };
    }
    elements_.append(Control);
}

// Makes the menu on first use. The pointer is stored before the menu is configured, so a call
// coming back here meanwhile finds it and does not make a second one. The stored type and allowed
// types go in before the menu learns of its panel.
TWoxMenuDat* TwoxLabelPanel::PeriodMenu()
{
    if (!periodMenu_) {
        auto* menu = new TWoxMenuDat(this);
        periodMenu_ = menu;
        menu->SetTyp(storedTyp_);
        menu->SetDozwolone(storedDozwolone_);
        menu->SetPanel(this);
    }
    return periodMenu_;
}

// ---- Queries ----

TDateTime TwoxLabelPanel::GetDataOd() const { return periodMenu_ ? periodMenu_->D1() : 0; }
TDateTime TwoxLabelPanel::GetDataDo() const { return periodMenu_ ? periodMenu_->D2() : 0; }

QString TwoxLabelPanel::GetFiltrText() const
{
    auto* field = qobject_cast<TwoxFiltrEdit*>(FindElement(etFiltr));
    return field ? field->text() : QString();
}

const TwoxClass* TwoxLabelPanel::KlasaBazy() const
{
    // Zero means that no store was set.
    return typBazy_ != 0 ? ClassForStore(typBazy_) : nullptr;
}

// Kinds without an event of their own, such as the arrows or the list printout, give an empty
// handler, which sends DoAction to its built-in action.
TwoxGridNotifyEvent TwoxLabelPanel::GetEvent(TwoxLabelType LabelType) const
{
    switch (LabelType) {
    case ltDodaj: return On_Dodaj;
    case ltZmien: return On_Zmien;
    case ltUsun: return On_Usun;
    case ltSklonuj: return On_Sklonuj;
    case ltRozlicz: return On_Rozlicz;
    case ltFakturuj: return On_Fakturuj;
    case ltDrukuj: return On_Drukuj;
    case ltPDF: return On_PDF;
    case ltWyslij: return On_Wyslij;
    case ltTabela: return On_Tabela;
    case ltJPK: return On_JPK;
    case ltKsieguj: return On_Ksieguj;
    case ltFiskalizuj: return On_Fiskalizuj;
    case ltWystaw: return On_Wystaw;
    case ltDodaj2: return On_Dodaj2;
    case ltUstawienia: return On_Ustawienia;
    default: return {};
    }
}

// Decides both whether a label is enabled and whether DoAction may go ahead. Kinds with a built-in
// action on the record need just a current object; those without one, such as cloning or settling,
// need a handler too. DoAction uses grid_ without testing it for several kinds and relies on the
// answers given here.
bool TwoxLabelPanel::IsLabelActive(TwoxLabelType LabelType) const
{
    const bool grid = grid_ != nullptr;
    const bool object = grid && grid_->HasCurrentObject();
    const bool handler = bool(GetEvent(LabelType));
    switch (LabelType) {
    case ltDodaj: case ltJPK: return grid && handler;
    case ltZmien: case ltUsun: case ltDrukuj: case ltPDF: case ltWyslij: return object;
    case ltSklonuj: case ltRozlicz: case ltFakturuj: case ltKsieguj: case ltFiskalizuj: return object && handler;
    case ltWykaz: case ltTabela: return grid;
    case ltWiecej: return menu_ != nullptr;
    case ltWystaw: return object && menuWystaw_ != nullptr;
    // Either way will do: a class known for the store, for the built-in adding, or a handler. The
    // built-in branch is thus not reached without a class.
    case ltDodaj2: return grid && ((typBazy_ != 0 && KlasaBazy()) || bool(On_Dodaj2));
    case ltFiltrRodzaj: case ltFiltrStatus: case ltFiltrZaplata: return grid && bool(OnFiltruj);
    case ltData: case ltWczesniej: case ltPozniej: case ltOpisDaty: return bool(OnFiltruj) && periodMenu_;
    case ltNIC: case ltUstawienia: return true;
    }
    return false;
}

bool TwoxLabelPanel::IsElementActive(TwoxElementType ElementType) const
{
    return ElementType == etFiltr && grid_ != nullptr && bool(OnFiltruj);
}

// Adds the widths side by side and takes the greatest height. It follows the measuring rule of
// placeControls; if the two drift apart, the panel asks for too little room and labels are cut.
QSize TwoxLabelPanel::ContentSize() const
{
    int w = 0, h = 0;
    for (int i = 0; i < labels_.Count(); ++i) {
        TWoxLabel* label = labels_.GetItem(i);
        if (!labelPanelShown(label) || label->LabelType() == ltNIC)
            continue;
        const QSize s = label->SizeWithBorder();
        // measured as the labels are placed: a label wider than its border measure (a drop-down
        // arrow) keeps its width, so the panel asks for room for all of them
        w += std::max(label->width(), s.width());
        h = std::max(h, s.height());
    }
    for (const QPointer<QWidget>& field : elements_)
        if (qobject_cast<TwoxFiltrEdit*>(field.data()) && labelPanelShown(field)) {
            w += field->width();
            h = std::max(h, 25);
        }
    return QSize(w, h);
}

// Adds the border and applies the smallest size: contents of 40 by 20 without a border come out as
// 49 by 25, so an empty panel still has a size.
QSize TwoxLabelPanel::MeasureSize() const
{
    QSize s = ContentSize();
    if (Bordered())
        s += QSize(2 * BorderWidth(), 2 * BorderWidth());
    if (s.width() <= 48)
        s.setWidth(49);
    if (s.height() < 25)
        s.setHeight(25);
    return s;
}

TLabelPanelLayout TwoxLabelPanel::GetLayout()
{
    TLabelPanelLayout layout{};
    const QSize size = MeasureSize();
    layout.Size = QPoint(size.width(), size.height());
    // Positions and sizes are those of the last placing, while Size above is measured afresh.
    for (int k = 0; k < kLabelTypeCount; ++k) {
        layout.Positions[k] = labelPos_[k];
        layout.Sizes[k] = labelSize_[k];
    }
    return layout;
}

// ---- States and actions ----

void TwoxLabelPanel::UpdateStates()
{
    for (int i = 0; i < labels_.Count(); ++i)
        if (TWoxLabel* label = labels_.GetItem(i))
            label->setEnabled(IsLabelActive(label->LabelType()));
    // Comes after the general loop, so for the two arrows the period menu has the last word. Their
    // glyph follows the whole panel's enabled state and not their own.
    if (periodMenu_) {
        const bool enabled = isEnabled();
        if (TWoxLabel* prev = FindLabel(ltWczesniej)) {
            prev->setEnabled(periodMenu_->PreviousAllowed());
            prev->SetGlyph(enabled ? b_Data_Poprzednia : b_Data_Niemozliwa);
        }
        if (TWoxLabel* next = FindLabel(ltPozniej)) {
            next->setEnabled(periodMenu_->NextAllowed());
            next->SetGlyph(enabled ? b_Data_Nastepna : b_Data_Niemozliwa);
        }
    }
    const bool fieldActive = IsElementActive(etFiltr);
    for (const QPointer<QWidget>& w : elements_)
        if (auto* field = qobject_cast<TwoxFiltrEdit*>(w.data())) {
            field->setEnabled(fieldActive);
            field->SetColor(fieldActive ? Color() : kLabelPanelReadOnlyColor);
        }
}

void TwoxLabelPanel::GridNotify(TwoxGrid*)
{
    // The states go first, so a listener to OnGridNotified finds the labels already up to date.
    UpdateStates();
    if (OnGridNotified)
        OnGridNotified(this);
}

// An assigned handler replaces the built-in action and does not add to it. OnEvent follows in both
// cases, but not when the kind was inactive.
void TwoxLabelPanel::DoAction(TwoxLabelType LabelType)
{
    if (!IsLabelActive(LabelType))
        return;
    TWoxBaseObject* obj = grid_ ? grid_->GetSelected() : nullptr;
    if (TwoxGridNotifyEvent handler = GetEvent(LabelType)) {
        handler(grid_, obj);
    } else {
        switch (LabelType) {
        case ltZmien: if (obj) obj->Edytuj(); break;
        // grid_ needs no test in this switch: the kinds that use it directly are active only with
        // a grid, and inactive ones returned above. obj is tested because it comes from a separate
        // query.
        case ltUsun: grid_->DeleteSelected(true); break;
        case ltDrukuj: if (obj) obj->Drukuj(); break;
        case ltPDF:
            if (obj) {
                TwoxFileInfo info;
                obj->SaveToPdfAs(info);
            }
            break;
        case ltWyslij: if (obj) obj->EnsurePdf(); break;
        case ltWykaz:
            grid_->DrukujTabele(JoinValues(QStringLiteral("\n"), WoxValues{OpisWykazu, GetDescription()}), 1);
            break;
        case ltTabela:
            if (TableWindowHook)
                TableWindowHook(grid_, obj);
            else {
                // without the table window the user is told so rather than left wondering
                platform::MessageRequest request;
                request.text = QStringLiteral("Ta część programu nie jest jeszcze dostępna w tej wersji: okno tabeli");
                BoxMessageHook(request.text, nullptr);
                platform::showMessage(request);
            }
            break;
        case ltDodaj2: grid_->AddNewObject(KlasaBazy(), typBazy_); break;
        case ltFiltrRodzaj: case ltFiltrStatus: case ltFiltrZaplata: DoFiltruj(this); break;
        case ltWczesniej: Wczesniej(); break;
        case ltPozniej: Pozniej(); break;
        default: break;
        }
    }
    if (OnEvent)
        OnEvent(this, LabelType);
}

void TwoxLabelPanel::DoFiltruj(QObject*)
{
    if (OnFiltruj)
        OnFiltruj(this);
}

// Moves the period one step back, has the grid filtered by the new dates, and then refreshes the
// arrows, since the step may have reached the limit.
void TwoxLabelPanel::Wczesniej()
{
    if (periodMenu_)
        periodMenu_->Move(-1);
    if (OnFiltruj)
        OnFiltruj(this);
    UpdateStates();
}

void TwoxLabelPanel::Pozniej()
{
    if (periodMenu_)
        periodMenu_->Move(+1);
    if (OnFiltruj)
        OnFiltruj(this);
    UpdateStates();
}

void TwoxLabelPanel::LabelClick(QObject* Sender)
{
    if (auto* label = qobject_cast<TWoxLabel*>(Sender))
        DoAction(label->LabelType());
    // The action may have changed the selection or deleted the row, so the states are taken anew
    // even when nothing was run.
    UpdateStates();
}

void TwoxLabelPanel::ElementChange(QObject* Sender)
{
    if (qobject_cast<TwoxFiltrEdit*>(Sender))
        FiltrChanged();
}

void TwoxLabelPanel::FiltrChanged()
{
    // Text typed without a grid or without OnFiltruj starts no filtering.
    if (IsElementActive(etFiltr))
        DoFiltruj(this);
    UpdateStates();
}

// Uses the menu passed in and not periodMenu_. It places the controls without a full layout pass,
// so a new period text does not set off OnGridNotified.
void TwoxLabelPanel::UpdatePeriodLabels(TWoxMenuDat& menu)
{
    bool any = false;
    for (int i = 0; i < labels_.Count(); ++i) {
        TWoxLabel* label = labels_.GetItem(i);
        if (label && (label->LabelType() == ltData || label->LabelType() == ltOpisDaty)) {
            label->SetCaption(labelPanelPeriodText(menu, label->LabelType()));
            any = true;
        }
    }
    // A longer period text must not run under the arrows that follow it.
    if (any && updateCount_ == 0)
        placeControls();
}

void TwoxLabelPanel::PeriodChanged()
{
    DoFiltruj(this);
}

void TwoxLabelPanel::changeEvent(QEvent* event)
{
    TWoxBasePanel::changeEvent(event);
    // Needed because the glyphs of the arrows depend on whether the panel is enabled.
    if (event->type() == QEvent::EnabledChange)
        UpdateStates();
}

bool TwoxLabelPanel::event(QEvent* event)
{
    // a label that changed its size while the panel was hidden (a menu arrow, a new caption)
    // or since it was shown asks for a layout: the labels are placed again so that none covers
    // the next or leaves the panel
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) && layoutPasses_ > 0) {
        const QSize before = CanAutoSize();
        placeControls();
        if (CanAutoSize() != before)
            updateGeometry();
    }
    return TWoxBasePanel::event(event);
}
