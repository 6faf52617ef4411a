#pragma once
// A label panel preset as the filter bar of a list: options choose which date, period, kind,
// status, payment and text-filter elements it shows.
#include "ui/woxLabelPanel.h"

enum TPanelFiltrowOpcja { filtrData, filtrTekst, filtrRodzaj, filtrStatus, filtrZaplata, filtr_opisDaty };

class TPanelFiltrowOpcje {
public:
    constexpr TPanelFiltrowOpcje() = default;
    constexpr TPanelFiltrowOpcje(std::initializer_list<TPanelFiltrowOpcja> options)
    {
        for (TPanelFiltrowOpcja o : options)
            bits_ |= 1u << o;
    }
    constexpr bool Contains(TPanelFiltrowOpcja o) const { return bits_ & (1u << o); }
    constexpr void Include(TPanelFiltrowOpcja o) { bits_ |= 1u << o; }
    constexpr void Exclude(TPanelFiltrowOpcja o) { bits_ &= ~(1u << o); }
    constexpr bool operator==(const TPanelFiltrowOpcje&) const = default;

private:
    unsigned bits_ = 0;
};

class TWoxPanelFiltrow : public TwoxLabelPanel {
    Q_OBJECT
public:
    explicit TWoxPanelFiltrow(QWidget* parent = nullptr);

    void Loaded() override;

    TPanelFiltrowOpcje Opcje() const { return opcje_; }
    void SetOpcje(TPanelFiltrowOpcje Value);

private:
    TPanelFiltrowOpcje opcje_ = {filtrData, filtrTekst, filtr_opisDaty};
};
