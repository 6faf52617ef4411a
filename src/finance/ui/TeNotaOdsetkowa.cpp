/*
 * Runs the interest note window modally on the caller's note; the editing itself comes from
 * TeWezwanieBazowe.
 */
#include "finance/ui/TeNotaOdsetkowa.h"

#include "finance/woxWezwania.h"

TeNotaOdsetkowa::TeNotaOdsetkowa(QWidget* owner) : TeWezwanieBazowe(owner, true) {}

bool TeNotaOdsetkowa::Edytuj(TNotaOdsetkowa& nota)
{
    TeNotaOdsetkowa okno(TwoxForm::MainForm);
    okno.Ustaw(&nota);
    return okno.exec() == QDialog::Accepted;
}
