#pragma once
// One additional-description entry of a KSeF invoice: a key and a value, each with its length
// counter; neither may hold "=", which separates them in the document.
#include "ui/woxForm.h"

#include <QStringList>

class QLabel;
class QProgressBar;
class TwoxEdit;

struct TKsefDodatkowyOpisRec {
    bool OK = false;
    QString Klucz;
    QString Wartosc;
};

class TeKsefDodatkowyOpis : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKsefDodatkowyOpis(QWidget* owner = nullptr);

    // Index -1 opens the dialog empty, else with the entry's key and value.
    static void EdytujWpis(const QStringList& lista, int indeks, TKsefDodatkowyOpisRec& wynik);
    static void Edytuj(const QString& klucz, const QString& wartosc, const QStringList& lista, int indeks,
                       TKsefDodatkowyOpisRec& wynik);

    void Ustaw(const QString& klucz, const QString& wartosc);
    void OdswiezLiczniki();
    void bGotoweClick();

    TwoxEdit* eKlucz = nullptr;
    TwoxEdit* eWartosc = nullptr;
    QLabel* lbKlucz = nullptr;
    QLabel* lbWartosc = nullptr;
    QProgressBar* pbKlucz = nullptr;
    QProgressBar* pbWartosc = nullptr;
};
