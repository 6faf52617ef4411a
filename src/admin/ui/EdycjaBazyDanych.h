#pragma once
// "Baza danych": any list of stored records in a grid, to edit, delete or print them, open an
// object's inner list I or II in a second such window, and show the whole list as XML. The
// program's generic window for an object list; it owns neither the list nor its objects.
#include "ui/woxForm.h"

class QLabel;
class QPushButton;
class QWidget;
class T_woxMemo;
class TwoxGrid;
class TwoxObjectList;
class TWoxCommonObject;

class TeBazaDanych : public TwoxForm {
    Q_OBJECT
public:
    explicit TeBazaDanych(QWidget* owner = nullptr);
    ~TeBazaDanych() override;

    void Ustaw(TwoxObjectList* list, const QString& caption, const QString& title, bool amountZlGr, bool hideEditPanel);
    void Wypelnij();
    TWoxCommonObject* BiezacyObiekt() const;
    void PokazSzczegoly();
    void Zmien();
    void Usun();
    void Drukuj();
    void Wykaz();
    void EdytujListe(int which);
    void EksportXML();

    QLabel* lbOpis = nullptr;
    TwoxGrid* sg = nullptr;
    T_woxMemo* mSzczegoly = nullptr;
    QWidget* pEdycja = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TwoxObjectList* list_ = nullptr;
    QString caption_, title_;
    bool zlGr_ = true;
    bool hideEdit_ = false;
    bool pokazane_ = false;
};

// Shows List in the window; true only for the OK result, which the window never sets, so the
// callers use it for what the user did in it.
bool ShowObjectList(TwoxObjectList* list, const QString& caption, const QString& title, bool amountZlGr,
                    bool hideEditPanel);
