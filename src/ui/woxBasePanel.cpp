/*
 * Holds a private copy of a party record and passes news of changes to the attached object and to
 * OnChange. A record set from outside goes through SetDane, an edit made in the panel through
 * DaneChanged; AttachObject uses SetDane with loading_ set, which keeps it silent.
 */
#include "ui/woxBasePanel.h"

TWoxBaseDanePanel::TWoxBaseDanePanel(QWidget* parent)
    : TWoxBasePanel(parent), dane_(std::make_unique<TDane>(2, nullptr))
{
    SetBordered(true);
}

TWoxBaseDanePanel::~TWoxBaseDanePanel() = default;

void TWoxBaseDanePanel::SetDanePusteText(const QString& value)
{
    if (value == danePusteText_)
        return;
    danePusteText_ = value;
    ShowDane();
}

void TWoxBaseDanePanel::SetDanePusteColor(TColor value)
{
    if (value == danePusteColor_)
        return;
    danePusteColor_ = value;
    ShowDane();
}

void TWoxBaseDanePanel::SetDaneNiepelneColor(TColor value)
{
    if (value == daneNiepelneColor_)
        return;
    daneNiepelneColor_ = value;
    ShowDane();
}

void TWoxBaseDanePanel::SetDane(const TDane* record)
{
    // The panel's own record must not be the source of a copy that replaces it.
    if (record && record == dane_.get())
        return;
    TDane::ReplaceCopy(dane_, record, true, nullptr);
    // Keeps dane_ from staying null after a copy that yields no record.
    if (!dane_)
        dane_ = std::make_unique<TDane>(2, nullptr);
    if (!loading_) {
        if (object_)
            object_->SetModified(true);
        if (OnChange)
            OnChange(nullptr);
    }
    ShowDane();
}

QString TWoxBaseDanePanel::GetSummary() const
{
    return dane_ ? dane_->OpisKrotki() : QString();
}

bool TWoxBaseDanePanel::IsEmpty() const
{
    return !dane_ || dane_->Puste();
}

void TWoxBaseDanePanel::DaneChanged()
{
    // Comes first, so that IsDaneChanged already answers true when the object is notified.
    SetModified(true);
    ShowDane();
    if (object_)
        object_->PanelNotify(this);
    if (OnChange)
        OnChange(this);
}

void TWoxBaseDanePanel::SetModified(bool value)
{
    modified_ = value;
    if (value && object_)
        object_->SetModified(true);
}

void TWoxBaseDanePanel::AttachObject(TWoxBaseObject* object, const TDane* record)
{
    object_ = object;
    loading_ = true;
    try {
        SetDane(record);
    } catch (...) {
        // Left set, the flag would silence all later SetDane calls.
        loading_ = false;
        throw;
    }
    loading_ = false;
}

void TWoxBaseDanePanel::ShowDane(TWoxBaseObject* dane, TWoxBaseObject* object)
{
    AttachObject(object, dynamic_cast<const TDane*>(dane));
}
