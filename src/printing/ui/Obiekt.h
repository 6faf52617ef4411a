#pragma once
// The object window: any stored record with a picture of its first printed page and its print
// and export actions, its fields, its administrative status and the chronology of its versions.
//
//     TeObiekt::Pokaz(record);   // modal; true only when closed with OK (nothing does)
#include "ui/woxForm.h"

#include <QPicture>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TWoxBaseObject;

// The field list as the window shows it: "name in words:\tvalue"; without PusteTez empty and
// false values are left out.
QStringList PolaObiektu(TWoxBaseObject* Obj, bool PusteTez);
// The administration tab's text, one label and value a line.
QString TekstStatusuObiektu(TWoxBaseObject* Obj);
// The first page the record's print draws, captured without preview, dialog or PDF; none when
// the print draws nothing or fails.
std::unique_ptr<QPicture> PierwszaStronaObiektu(TWoxBaseObject* Obj);
// The chronology tab's text; Opcje bits: 1 result fields, 2 item lists, 4 their content.
QString ChronologiaObiektu(TWoxBaseObject* Obj, int Opcje);

class TeObiektStrona : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    const QPicture* Obraz = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TeObiekt : public TwoxForm {
    Q_OBJECT
public:
    explicit TeObiekt(QWidget* owner = nullptr);
    ~TeObiekt() override;

    static bool Pokaz(TWoxBaseObject* Obj);

    // Caption, fields and page picture; an error hides the tabs and says so.
    void Wczytaj(TWoxBaseObject* Obj);
    void WypelnijPola();
    void ZrobObraz();
    void WypelnijStatus();
    void WypelnijChronologie();
    bool MaObraz() const { return obraz_ != nullptr; }
    const QPicture* Obraz() const { return obraz_.get(); }
    // The page keeps A4 proportions at the width of the scroll box.
    void DopasujStrone();

    QTabWidget* pc = nullptr;
    QWidget* tsDruk = nullptr;
    QWidget* tsPola = nullptr;
    QWidget* tsAdministracja = nullptr;
    QWidget* tsChronologia = nullptr;
    QScrollArea* sb = nullptr;
    TeObiektStrona* pb = nullptr;
    QPlainTextEdit* pola = nullptr;
    QCheckBox* cbPusteTez = nullptr;
    QPlainTextEdit* mSQL = nullptr;
    QPlainTextEdit* mChrono = nullptr;
    QCheckBox* cbReadOnly = nullptr;
    QCheckBox* cbListyTez = nullptr;
    QCheckBox* cbObiektyList = nullptr;
    QPushButton* bUsuniety = nullptr;
    QPushButton* bObrot = nullptr;
    QPushButton* bSynchronizuj = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void zakladka(int index);
    void akcja(const std::function<void()>& f);
    TWoxBaseObject* obj_ = nullptr;
    std::unique_ptr<QPicture> obraz_;
    bool pokazany_ = false;
};
