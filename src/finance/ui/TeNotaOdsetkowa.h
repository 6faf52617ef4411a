#pragma once
// "Nota odsetkowa": the interest note's twin of the demand window, without the principal rows,
// the stern clauses and the compensation block.
#include "finance/ui/TeWezwanie.h"

class TeNotaOdsetkowa : public TeWezwanieBazowe {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeNotaOdsetkowa(QWidget* owner = nullptr);
    static bool Edytuj(TNotaOdsetkowa& nota);
    void tsObliczeniaShow() { OdswiezObliczenia(); }
};
