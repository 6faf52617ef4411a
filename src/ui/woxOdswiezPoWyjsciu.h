#pragma once
// A lines grid that refills itself when the focus leaves it, shared by the document editors.
#include <functional>

class QWidget;

// Runs odswiez when the focus leaves the lines grid (not for the grid's own popup menu), so a
// line changed elsewhere shows once the user moves on.
void OdswiezPoWyjsciu(QWidget* siatka, std::function<void()> odswiez);
