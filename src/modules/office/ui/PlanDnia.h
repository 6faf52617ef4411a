#pragma once
// The day plan "Plan dnia": the scheduler entries of a day (or of the period of its bar) with
// the dated records of the other modules, in time order, to add, edit, delete and print. The
// same window shows today's reminders: then it is given its rows once and collects nothing.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

class QLabel;
class QMenu;
class QWidget;
class TWoxBaseObject;
class TWoxBelkaFiltrujaca;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxObjectList;
class TwoxTempList;

class TePlanDnia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePlanDnia(QWidget* owner = nullptr);
    ~TePlanDnia() override;

    // Reminders mode: the window takes over the objects of the list, hides its tool bar, shows
    // its information line and never collects rows itself.
    void UstawPrzypomnienia(const TwoxObjectList& obiekty);
    // Today's reminders shown modally in a window of their own, freed when it closes.
    static void PokazPrzypomnienia(const TwoxObjectList& obiekty);

    void OdswiezPlan();
    void bNowyClick();
    void bZmienDzisClick();
    void Usu1Click();
    void bDrukujClick();
    void bTerminarzClick();
    // Writes the scheduler entries of the shown period to an iCalendar file chosen by the user.
    void doiCalGoogle1Click();

    // The moment a row is placed by and, for records of other modules, shows.
    TDateTime MomentWiersza(TWoxBaseObject* obj) const;

    bool TrybPrzypomnien() const { return przypomnienia_; }
    TwoxTempList* Lista() const { return lista_; }

    QLabel* lbTenDzien = nullptr;
    QWidget* pCentrum = nullptr;
    QWidget* pToolbar = nullptr;
    TwoxClickableLabel* bNowy = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxClickableLabel* bTerminarz = nullptr;
    TwoxClickableLabel* bWiecej = nullptr;
    TwoxGrid* sg = nullptr;
    QLabel* lbPrzypomnieniaInfo = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wypelnijWierszPlanu(TwoxGrid* g, TWoxBaseObject* obj, class TwoxFakeRow* row);

    TwoxTempList* lista_ = nullptr;
    bool przypomnienia_ = false;
};
