/*
 * Shows a borrowed object list in a grid and runs the edit, delete, print and export actions on
 * it. Ustaw() only stores the list and the texts, so it has to come before the first show, which
 * sets the captions and calls Wypelnij(). Wypelnij() writes one row per object and then refreshes
 * the details panel. An inner list is opened through ShowObjectList(), which creates another
 * window of this same class, so nesting works by recursion.
 */
#include "admin/ui/EdycjaBazyDanych.h"

#include "admin/woxEdycjaBazyDanych.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxObject.h"
#include "core/woxObjectList.h"
#include "core/woxStringList.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>
#include <functional>

namespace {

// Restores the cursor on every way out of the scope, an exception included.
struct EdbKursor {
    EdbKursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~EdbKursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TeBazaDanych::TeBazaDanych(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Baza danych"));
    resize(1000, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pBaza = new QHBoxLayout;
    auto przycisk = [&](const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, this);
        pBaza->addWidget(b);
        connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { RunHandler(handler); });
        return b;
    };
    przycisk(QStringLiteral("Zmień"), [this] { Zmien(); });
    przycisk(QStringLiteral("Usuń"), [this] { Usun(); });
    przycisk(QStringLiteral("Edytuj listę I"), [this] { EdytujListe(1); });
    przycisk(QStringLiteral("Edytuj listę II"), [this] { EdytujListe(2); });
    pBaza->addStretch(1);
    przycisk(QStringLiteral("XML"), [this] { EksportXML(); });
    przycisk(QStringLiteral("Wykaz"), [this] { Wykaz(); });
    przycisk(QStringLiteral("Drukuj"), [this] { Drukuj(); });
    uklad->addLayout(pBaza);

    lbOpis = new QLabel(this);
    QFont f = lbOpis->font();
    f.setPointSize(11);
    lbOpis->setFont(f);
    // Hidden until showEvent() knows whether there is a caption or title to show.
    lbOpis->setVisible(false);
    uklad->addWidget(lbOpis);

    auto* podzial = new QSplitter(Qt::Horizontal, this);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("Lista obiektów"));
    sg->SetColCount(12);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("GUID"), QStringLiteral("obiekt"), QStringLiteral("Numer"),
                          QStringLiteral("Data"), QStringLiteral("Tytułem"), QStringLiteral("Kwota"), QStringLiteral("wersja"),
                          QStringLiteral("stamp"), QStringLiteral("usu"), QStringLiteral("długość"), QStringLiteral("offset")});
    const int szerokosci[12] = {40, 120, 100, 100, 72, 300, 90, 50, 60, 30, 60, 60};
    for (int i = 0; i < 12; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    mSzczegoly = new T_woxMemo(podzial);
    mSzczegoly->setReadOnly(true);
    mSzczegoly->setVisible(false);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 1);
    uklad->addWidget(podzial, 1);

    pEdycja = new QWidget(this);
    pEdycja->setMinimumHeight(24);
    uklad->addWidget(pEdycja);

    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazSzczegoly(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Zmien(); }); };
    // Works the row data out again at painting time with the current Now(), so a row can lose its
    // green tint at a later repaint without a refill.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (obj && !sel && WierszListyObiektow(obj, Now()).Swiezy)
            brush = QColor(212, 233, 216);
    };
}

TeBazaDanych::~TeBazaDanych() = default;

// Touches no control. A call made after the first show takes effect in the grid only at the next
// Wypelnij().
void TeBazaDanych::Ustaw(TwoxObjectList* list, const QString& caption, const QString& title, bool amountZlGr,
                        bool hideEditPanel)
{
    list_ = list;
    caption_ = caption;
    title_ = title;
    zlGr_ = amountZlGr;
    hideEdit_ = hideEditPanel;
}

void TeBazaDanych::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Later show events must not reset the title or refill the grid.
    if (pokazane_)
        return;
    pokazane_ = true;
    // An empty caption keeps the title given in the constructor.
    if (!caption_.isEmpty())
        setWindowTitle(caption_);
    lbOpis->setText(caption_ + QStringLiteral("\r\n") + title_);
    lbOpis->setVisible(!caption_.isEmpty() || !title_.isEmpty());
    RunHandler([this] { Wypelnij(); });
}

void TeBazaDanych::Wypelnij()
{
    // Without a list the grid and the panel are left as they were.
    if (!list_)
        return;
    EdbKursor kursor;
    pEdycja->setVisible(!hideEdit_);
    const TPutFormat kwota = zlGr_ ? pfZlGr00 : pfCurr00;
    WypelnijTabeleKlasy(&TWoxCommonObject::StaticClass(), sg, list_, 0, false,
                        [kwota](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            if (!obj)
                                return;
                            const TWierszListyObiektow w = WierszListyObiektow(obj, Now());
                            g->PutText(row, 1, w.GUID);
                            g->PutText(row, 2, w.Klasa);
                            // An object that could not be read still gets a row: GUID and class
                            // stand in their columns, the error text takes the title column, and
                            // number, date and amount stay blank.
                            if (!w.Blad.isEmpty()) {
                                g->PutText(row, 5, w.Blad);
                                return;
                            }
                            g->PutText(row, 3, w.Numer);
                            g->PutDate(row, 4, w.Data, pfData);
                            g->PutText(row, 5, w.Tytul);
                            g->PutCurrency(row, 6, w.Kwota, kwota);
                        });
    // The current row may be another one after the refill, so the details are read again.
    PokazSzczegoly();
}

TWoxCommonObject* TeBazaDanych::BiezacyObiekt() const { return dynamic_cast<TWoxCommonObject*>(sg->CurrentObject()); }

void TeBazaDanych::PokazSzczegoly()
{
    TWoxCommonObject* obj = BiezacyObiekt();
    if (!obj) {
        mSzczegoly->setVisible(false);
        return;
    }
    TWoxStrings lines;
    try {
        obj->ListProperties(lines, 12, QString(), QString());
    } catch (const std::exception&) {
    }
    QStringList out;
    for (int i = 0; i < lines.Count(); ++i)
        out << lines.Strings(i);
    // The sort is case-sensitive, so "Zb" comes before "ab".
    out.sort();
    mSzczegoly->setPlainText(out.join(QLatin1Char('\n')));
    mSzczegoly->setVisible(true);
}

// Refills only when an edit is reported, unlike Usun(), which refills after every call.
void TeBazaDanych::Zmien()
{
    if (EdytujWybrany(sg))
        Wypelnij();
}

void TeBazaDanych::Usun()
{
    UsunZaznaczone(sg, true);
    Wypelnij();
}

void TeBazaDanych::Drukuj() { sg->PrintSelected(); }

void TeBazaDanych::Wykaz()
{
    // The table name is set before printing, with "Wykaz" standing in for an empty caption.
    sg->SetNazwaTabeli(caption_.isEmpty() ? QStringLiteral("Wykaz") : caption_);
    DrukujTabele(sg, title_, 1);
}

// Opens the inner list only if it is a TWoxList; a missing index, a missing list and a list of
// another class all fail the one cast, because a cast of null gives null.
void TeBazaDanych::EdytujListe(int which)
{
    TWoxCommonObject* obj = BiezacyObiekt();
    if (!obj)
        throw EAbort();
    TIndeks* ix = obj->GetIndeks();
    TwoxObjectList* inner = ix ? (which == 1 ? ix->_items1() : ix->_items2()) : nullptr;
    // The lines below use ix and inner without a test, so they rely on MsgErrorAbort() not
    // returning.
    if (!dynamic_cast<TWoxList*>(inner))
        MsgErrorAbort(QStringLiteral("Bieżący obiekt nie zawiera listy, którą można by edytować."));
    const QString suffix = which == 1 ? QStringLiteral(" - Lista I") : QStringLiteral(" - Lista II");
    ShowObjectList(inner, ix->Tytul + suffix, QStringLiteral("Wewnętrzna lista obiektu ") + obj->ClassName(), true, false);
    // Refills whatever the inner window returned, as its result does not tell whether the list was
    // changed.
    Wypelnij();
}

// Exports the whole list, not the selection. The inner block ends the wait cursor before the text
// window opens.
void TeBazaDanych::EksportXML()
{
    QStringList lines;
    {
        EdbKursor kursor;
        lines = EksportListyXML(list_);
    }
    TWoxStrings text;
    for (const QString& l : lines)
        text.Add(l);
    PokazLinie(&text, QString(), QString(), false);
}

// The window lives on the stack for one modal run, and the list must outlive that run.
bool ShowObjectList(TwoxObjectList* list, const QString& caption, const QString& title, bool amountZlGr,
                    bool hideEditPanel)
{
    TeBazaDanych w;
    w.Ustaw(list, caption, title, amountZlGr, hideEditPanel);
    return w.exec() == QDialog::Accepted;
}
