#pragma once
// The "KSEF Autoryzacja" module page: a picture in its lower right corner and nothing else; the
// login itself is done in the login windows.
#include "ui/woxForm.h"

class QLabel;

class TeKSEF_Autoryzacja : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKSEF_Autoryzacja(QWidget* owner = nullptr);
    QLabel* Obraz = nullptr;
};

// Makes the page known to the main window's module registry.
void ZarejestrujStroneAutoryzacjiKSEF();
