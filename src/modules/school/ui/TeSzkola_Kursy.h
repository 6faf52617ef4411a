#pragma once
// The module window "Szkoła - Oferta": the school's courses with their schedule, places and
// money; new courses, editing, the offer and list prints, and a new student for a course.
#include "warehouse/ui/TeListaOkresu.h"

class QCheckBox;
class QMenu;
class TKurs;

class TeSzkola_Kursy : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSzkola_Kursy(QWidget* owner = nullptr);

    void bNowyKursClick();
    void bZmienClick();
    void bOfertaClick();
    void bWykazClick();
    // A new student set up for the selected course, through the student window.
    void bZapiszUczniaClick();

    QCheckBox* cbAktywne = nullptr;
    QMenu* pm = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;

private:
    TKurs* wybrany();
};
