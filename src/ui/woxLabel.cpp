/*
 * Turns a label kind into a caption, a glyph and, for the two adding kinds, a coloured button.
 * SetLabelType looks both up in one table through the static lookup methods, which can also be
 * asked without a label. TwoxLabelList hands labels back by index.
 */
#include "ui/woxLabel.h"

namespace {

struct LabelKindRow {
    const char* caption;
    TWoxGlyph glyph;
};

// Indexed by TwoxLabelType.
const LabelKindRow kLabelKinds[] = {
    {"", b_None},
    {"Dodaj", b_Dodaj},
    {"Zmień", b_Zmien},
    {"Usuń", b_Usun},
    {"Sklonuj", b_Sklonuj},
    {"Rozlicz", b_KP},
    {"Fakturuj", b_OK},
    {"Drukuj", b_Drukuj},
    {"PDF", b_PDF},
    {"Wyślij", b_Mail},
    {"Wykaz", b_Drukuj_Wykaz},
    {"Tabela", b_Tabela2},
    {"Więcej", b_Narzedzia},
    {"JPK", b_Zapisz},
    {"Księgowanie", b_Ksiazki},
    {"Fiskalizuj", b_OK_OK},
    {"Wystaw", b_Dodaj_Dok},
    {"Dodaj+", b_Dodaj_Dok},
    {"- rodzaj", b_Filtruj},
    {"- status", b_Filtruj},
    {"- zapłata", b_Filtruj},
    {"(data)", b_Kalendarz},
    {"", b_Data_Poprzednia},
    {"", b_Data_Nastepna},
    {"(opis dat)", b_None},
    {"Opcje", b_Ustaw2},
};

} // namespace

TWoxLabel::TWoxLabel(QWidget* parent) : T_woxLabel(parent) {}

QString TWoxLabel::LabelTypeCaption(TwoxLabelType kind)
{
    // The table has as many rows as the enum has kinds; a value outside it gives an empty caption.
    if (int(kind) < 0 || size_t(kind) >= std::size(kLabelKinds))
        return {};
    return QString::fromUtf8(kLabelKinds[kind].caption);
}

TWoxGlyph TWoxLabel::LabelTypeGlyph(TwoxLabelType kind)
{
    if (int(kind) < 0 || size_t(kind) >= std::size(kLabelKinds))
        return b_None;
    return kLabelKinds[kind].glyph;
}

void TWoxLabel::SetLabelType(TwoxLabelType value)
{
    // Setting the same kind again must not overwrite a caption changed since.
    if (value == labelType_)
        return;
    labelType_ = value;
    const QString caption = LabelTypeCaption(value);
    // Kinds without a caption, such as the two arrows, leave the present one alone.
    if (!caption.isEmpty())
        SetCaption(caption);
    const TWoxGlyph glyph = LabelTypeGlyph(value);
    if (glyph != b_None)
        SetGlyph(glyph);
    if (value == ltDodaj || value == ltDodaj2) {
        SetButton(true);
        SetColor(value == ltDodaj ? TColor(0x5BD0B9) : TColor(0xB5EAE0));
    }
    if (value != ltNIC)
        SetAutoSize(true);
    update();
}

void TWoxLabel::SetTransparent(bool value)
{
    transparent_ = value;
    ReAutoSize();
}

TWoxLabel* TwoxLabelList::GetItem(int index) const
{
    // Null stands for a bad index and for a label already freed, so callers test the result.
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.at(index).data();
}
