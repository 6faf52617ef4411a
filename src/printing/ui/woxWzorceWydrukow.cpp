/*
 * Lists document templates and lets the user preview, print and edit the selected one, or make and
 * delete its variants. The selected row links the actions: each gets its file from Sciezka, which
 * takes the path hidden in the row's item. Actions that change files then call Wypelnij, which
 * rebuilds the list, restores the selection by path and refreshes the right side through
 * pokazWybrany. EdytujTresc and PrzygotujWariant do the asking and hand the answer to ZapiszTresc
 * and UtworzWariant, which do the file work.
 */
#include "printing/ui/woxWzorceWydrukow.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/woxListaWzorcow.h"
#include "printing/woxWzorce.h"
#include "ui/woxListBox.h"
#include "ui/woxMegaInputBox.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString twCrLf = QStringLiteral("\r\n");

// The list shows each item without its hidden path.
class TwListaWzorcow : public T_woxListbox {
public:
    using T_woxListbox::T_woxListbox;
    // Changes only the text on display; Sciezka takes the path from ItemString, so the item itself
    // must keep it.
    QString ItemText(int index) const override { return TekstPozycjiWzorcow(T_woxListbox::ItemText(index)); }
};

// Runs a window action: a report-and-stop error has been shown, any other is shown here.
template <class F> void twAkcja(F&& f)
{
    // Cancelling a question also ends an action with an exception, so EAbort is swallowed quietly
    // here. Its handler stands first so that the general one cannot show a second message.
    try {
        f();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), mkError, &e);
    }
}

} // namespace

TeWzorceWydrukow::TeWzorceWydrukow(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wzorce dokumentów"));
    // Read once per window: Wypelnij looks for files again on each call, but in these same
    // folders.
    Foldery = FolderyListyWzorcow();
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    lbWzorce = new TwListaWzorcow(this);
    lbWzorce->SetHTML(true);
    left->addWidget(lbWzorce, 1);
    layout->addLayout(left, 2);

    pPrawy = new QWidget(this);
    auto* right = new QVBoxLayout(pPrawy);
    right->setContentsMargins(0, 0, 0, 0);
    // Although created under pPrawy, the label is placed in rightColumn, whose layout belongs to
    // the window, so Qt moves it there. It therefore stays visible with its hint when pokazWybrany
    // hides pPrawy.
    lbPlik = new QLabel(pPrawy);
    lbPlik->setWordWrap(true);
    mTresc = new QPlainTextEdit(pPrawy);
    // The preview may hold filled-in field values, so editing goes through EdytujTresc, which
    // loads the raw file.
    mTresc->setReadOnly(true);
    auto* bar = new QHBoxLayout();
    bDrukuj = new QPushButton(QStringLiteral("Wydrukuj wzorzec"), pPrawy);
    bEdytuj = new QPushButton(QStringLiteral("Edytuj treść"), pPrawy);
    bWariant = new QPushButton(QStringLiteral("Przygotuj wariant"), pPrawy);
    bUsun = new QPushButton(QStringLiteral("Usuń wariant"), pPrawy);
    cbOstatnieDane = new QCheckBox(QStringLiteral("pokaż ostatnie dane"), pPrawy);
    for (QWidget* w : std::initializer_list<QWidget*>{bDrukuj, bEdytuj, bWariant, bUsun})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(cbOstatnieDane);
    right->addLayout(bar);
    right->addWidget(mTresc, 1);
    auto* rightColumn = new QVBoxLayout();
    rightColumn->addWidget(lbPlik);
    rightColumn->addWidget(pPrawy, 1);
    layout->addLayout(rightColumn, 5);

    // Clearing and filling the list can change the current row; the flag keeps those changes from
    // drawing half-finished selections.
    connect(lbWzorce, &QListWidget::currentRowChanged, this, [this] {
        if (wypelniono_)
            twAkcja([this] { pokazWybrany(); });
    });
    // clicked comes from the user only; setChecked in code does not refresh the preview.
    connect(cbOstatnieDane, &QCheckBox::clicked, this, [this] { twAkcja([this] { pokazWybrany(); }); });
    connect(bDrukuj, &QPushButton::clicked, this, [this] { twAkcja([this] { DrukujWzorzec(); }); });
    connect(bEdytuj, &QPushButton::clicked, this, [this] { twAkcja([this] { EdytujTresc(); }); });
    connect(bWariant, &QPushButton::clicked, this, [this] { twAkcja([this] { PrzygotujWariant(); }); });
    connect(bUsun, &QPushButton::clicked, this, [this] { twAkcja([this] { UsunWariant(); }); });
    resize(900, 600);
}

void TeWzorceWydrukow::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Fills on the first show; later shows keep the list and selection. If filling failed before
    // the flag was set, the next show tries again.
    if (!wypelniono_)
        twAkcja([this] { Wypelnij(); });
}

void TeWzorceWydrukow::Wypelnij()
{
    // Taken before clear(), which loses the selection.
    const QString selected = Sciezka();
    wypelniono_ = false;
    lbWzorce->clear();
    // Stays -1, no selection, when the file selected before is no longer listed.
    int keep = -1;
    for (const QString& path : PlikiListyWzorcow(Foldery)) {
        const int i = lbWzorce->AddItem(PozycjaListyWzorcow(path));
        if (path == selected)
            keep = i;
    }
    lbWzorce->SetItemIndex(keep);
    wypelniono_ = true;
    // The row signal was ignored during filling, so the right side is refreshed once here.
    pokazWybrany();
}

QStringList TeWzorceWydrukow::Pozycje() const
{
    QStringList items;
    for (int i = 0; i < lbWzorce->count(); ++i)
        items << lbWzorce->ItemString(i);
    return items;
}

void TeWzorceWydrukow::Wybierz(int index)
{
    lbWzorce->SetItemIndex(index);
    // Called directly because choosing the row that is already current sends no change signal.
    pokazWybrany();
}

QString TeWzorceWydrukow::Sciezka() const
{
    const int i = lbWzorce->ItemIndex();
    return i < 0 ? QString() : SciezkaPozycjiWzorcow(lbWzorce->ItemString(i));
}

QString TeWzorceWydrukow::Tresc() const { return mTresc->toPlainText(); }
// isHidden tells whether the panel itself was hidden, so the answer holds even before the window
// is shown; isVisible would be false then.
bool TeWzorceWydrukow::PodgladWidoczny() const { return !pPrawy->isHidden(); }
QString TeWzorceWydrukow::OpisPliku() const { return lbPlik->text(); }

void TeWzorceWydrukow::pokazWybrany()
{
    const QString path = Sciezka();
    if (path.isEmpty()) {
        lbPlik->setText(QStringLiteral("Wybierz wzorzec z listy dostępnych plików"));
    } else {
        TwoxFileInfo info;
        ReadFileInfo(path, info);
        lbPlik->setText(path + QLatin1Char('\n') + info.Description);
    }
    // A file can vanish after the list was filled; then its path stays in the label, but the
    // buttons and preview are hidden.
    const bool exists = !path.isEmpty() && QFileInfo::exists(path);
    pPrawy->setHidden(!exists);
    mTresc->clear();
    if (!exists)
        return;
    // Without the check box the fields stay empty and the template is filled from none.
    TWoxStrings fields;
    if (cbOstatnieDane->isChecked())
        CzytajPolaWzorca(path, fields);
    // Shows what failed and leaves the preview empty.
    mTresc->setPlainText(WypelnijWzorzec(path, fields, true));
}

void TeWzorceWydrukow::DrukujWzorzec()
{
    const QString path = Sciezka();
    if (path.isEmpty())
        return;
    TWoxStrings fields;
    if (cbOstatnieDane->isChecked())
        CzytajPolaWzorca(path, fields);
    // The leading :: picks the global function; the method of the same name would hide it.
    TDrukzeWzorca result;
    ::DrukujWzorzec(QStringLiteral("Wzorzec"), path, result, fields, 1);
}

void TeWzorceWydrukow::EdytujTresc()
{
    const QString path = Sciezka();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        MsgErrorAbortJoin({QStringLiteral("Nie można odczytać pliku wzorca."), twCrLf, path});
    const QString text = DecodeTextFile(f.readAll());
    TwoxMegaInputBoxResult r;
    woxMegaInputBox(QStringLiteral("Edytuj wzorzec ") + QFileInfo(path).fileName(), QString(), QStringLiteral("Treść wzorca"),
                    QString(), text, r);
    // Cancelling leaves here, before anything is written.
    if (!r.ok)
        AbortMsg();
    ZapiszTresc(r.text);
}

void TeWzorceWydrukow::ZapiszTresc(const QString& text)
{
    const QString path = Sciezka();
    if (path.isEmpty())
        return;
    const QStringList written = ZapiszTrescWzorca(path, text);
    // The edited text now lives in the overlay: the list shows that file.
    Wypelnij();
    // Saving may write to another path than the one selected. If A was selected and B was written
    // and is now listed in its place, Wypelnij finds no A and selects nothing, so the first row
    // whose path is among the written ones is chosen. If A is still listed, it stays selected.
    if (Sciezka().isEmpty() && !written.isEmpty())
        for (int i = 0; i < lbWzorce->count(); ++i)
            if (written.contains(SciezkaPozycjiWzorcow(lbWzorce->ItemString(i)))) {
                Wybierz(i);
                break;
            }
}

void TeWzorceWydrukow::PrzygotujWariant()
{
    const QString path = Sciezka();
    if (path.isEmpty())
        return;
    if (!MsgAskJoin({QStringLiteral("Czy przygotować wariant wzorca?"), twCrLf, QString(QStringLiteral("Wzorzec: ") + path), twCrLf,
                     QStringLiteral("Jeśli utworzysz wariant, za każdym razem drukując z tego wzorca, "), twCrLf,
                     QStringLiteral("będziesz mógł wybrać jeden z dostępnych wariantów. "), twCrLf,
                     QStringLiteral("Aby powrócić do standardowego zachowania, wystarczy usunąć plik wariantu.")}))
        AbortMsg();
    bool ok = false;
    const QString suffix = QInputDialog::getText(this, QStringLiteral("Wpisz nazwę wariantu"),
                                                 QStringLiteral("Podaj unikalny sufiks wariantu, po którym go rozpoznasz"),
                                                 QLineEdit::Normal, QString(), &ok);
    // A cancelled dialog also returns an empty text, so only ok tells the two apart.
    if (!ok)
        AbortMsg();
    UtworzWariant(suffix);
}

void TeWzorceWydrukow::UtworzWariant(const QString& suffix)
{
    const QString path = Sciezka();
    if (path.isEmpty())
        return;
    PrzygotujWariantWzorca(path, suffix);
    Wypelnij();
}

void TeWzorceWydrukow::UsunWariant()
{
    const QString path = Sciezka();
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).fileName().contains(QLatin1Char('@')))
        MsgErrorAbortJoin({QStringLiteral("Ten plik nie może zostać usunięty.")});
    if (!MsgAskJoin({QStringLiteral("Czy usunąć wariant wzorca?"), twCrLf, path}))
        AbortMsg();
    UsunWariantWzorca(path);
    // The deleted path is no longer found, so the selection clears and the label shows the hint
    // again.
    Wypelnij();
}
