#pragma once
// The editors of the debit note, the accounting note, the booking order and its line.
#include "ui/woxForm.h"

class QPlainTextEdit;
class QTabWidget;
class TNotaKsiegowa;
class TNotaObciazeniowa;
class TPolecenieKsiegowania;
class TPolecenieKsiegowania_Pozycja;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdge;
class TwoxEdit;
class TwoxGrid;
class TwoxPropGrid;

class TeNotaObciazeniowa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeNotaObciazeniowa(QWidget* owner = nullptr);
    void Wczytaj(TNotaObciazeniowa* nota);
    // The party panel and the two edits into the note.
    void Zastosuj();
    void bGotoweClick();
    void bZalacznikiClick();
    static bool Edytuj(TNotaObciazeniowa& nota);

    TwoxPropGrid* szczegoly = nullptr;
    TwoxEdit* eTytulem = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TWoxPanelDane* frame_kontrahent = nullptr;
    QTabWidget* pc = nullptr;
    QWidget* tsWizualizacja = nullptr;
    TwoxEdge* edgeFa = nullptr;

private:
    TNotaObciazeniowa* nota_ = nullptr;
    QString numerPrzedEdycja_;
    bool zaladowana_ = false;
};

class TeNotaKsiegowa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeNotaKsiegowa(QWidget* owner = nullptr);
    void Wczytaj(TNotaKsiegowa* nota);
    void bGotoweClick();
    static bool Edytuj(TNotaKsiegowa& nota);

    TWoxPanelDane* frame = nullptr;
    TwoxEdit* eNumer = nullptr;
    TwoxEdit* eTytulem = nullptr;
    TwoxDateEdit* eData = nullptr;
    TwoxCalcEdit* eKwota = nullptr;

private:
    TNotaKsiegowa* nota_ = nullptr;
};

class TePolecenieKsiegowania : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePolecenieKsiegowania(QWidget* owner = nullptr);
    void Wczytaj(TPolecenieKsiegowania* polecenie);
    void WypelnijPozycje();
    void bDodajClick();
    void bZmienClick();
    void bUsunClick();
    void bGotoweClick();
    static bool Edytuj(TPolecenieKsiegowania& polecenie);

    TwoxEdit* eNumer = nullptr;
    TwoxDateEdit* eDataWystawienia = nullptr;
    TwoxDateEdit* eZaksiegowacPodData = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TwoxGrid* sg = nullptr;

private:
    TPolecenieKsiegowania* polecenie_ = nullptr;
};

class TePolecenieKsiegowania_Pozycja : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePolecenieKsiegowania_Pozycja(QWidget* owner = nullptr);
    void Wczytaj(TPolecenieKsiegowania_Pozycja* pozycja);
    void bGotoweClick();
    static bool Edytuj(TPolecenieKsiegowania_Pozycja& pozycja);

    TwoxEdit* eNumerDowodu = nullptr;
    TwoxEdit* eTytulem = nullptr;
    TwoxEdit* eKontoWn = nullptr;
    TwoxEdit* eKontoMa = nullptr;
    TwoxCalcEdit* eKwota = nullptr;

private:
    TPolecenieKsiegowania_Pozycja* pozycja_ = nullptr;
};
