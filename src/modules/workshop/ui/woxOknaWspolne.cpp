/*
 * Builds and serves the parts that several workshop windows share. The colour functions treat the
 * first word of the colour text as the RAL number, which links the text field to its sample
 * button. The dictionary functions append a picked value to a memo, and the picker builder lays
 * out a filter, a grid and a button and ties them to the caller's callbacks.
 */
#include "modules/workshop/ui/woxOknaWspolne.h"

#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "shell/woxSlowniki.h"
#include "ui/Slownik.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"
#include "ui/woxRAL.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// The first word of the trimmed text: " 3020 Verkehrsrot" gives "3020", and a blank text gives an
// empty one.
QString kodKoloru(const QLineEdit* eKolor) { return eKolor->text().trimmed().section(QLatin1Char(' '), 0, 0); }
} // namespace

// `siatka` and `wlasciciel` are set here for the caller, while Qt parents own the widgets. The
// grid and the right column share the width 3 to 2.
QVBoxLayout* StronaPojazdu(QTabWidget* pc, const QString& tytul, TwoxPropGrid*& siatka, const QString& nazwaSiatki,
                           TWoxPanelDane*& wlasciciel, const QString& podpisWlasciciela, TTypyDanych rodzajeDanych)
{
    auto* strona = new QWidget(pc);
    auto* l = new QHBoxLayout(strona);
    siatka = new TwoxPropGrid(strona);
    siatka->setObjectName(nazwaSiatki);
    l->addWidget(siatka, 3);
    auto* prawa = new QVBoxLayout;
    wlasciciel = new TWoxPanelDane(strona);
    wlasciciel->setObjectName(QStringLiteral("frame_kontrahent"));
    wlasciciel->SetMemoLabelCaption(podpisWlasciciela);
    wlasciciel->SetWyszukuj(true);
    wlasciciel->SetDaneTyp(rodzajeDanych);
    prawa->addWidget(wlasciciel, 1);
    l->addLayout(prawa, 2);
    pc->addTab(strona, tytul);
    return prawa;
}

void PokazKolorRAL(const QLineEdit* eKolor, QPushButton* eRAL)
{
    const QString kod = kodKoloru(eKolor);
    // A blank text is not looked up; it takes the same path as a number that is not found.
    const TRAL r = kod.isEmpty() ? TRAL() : ZnajdzRALWgNumeru(kod, false);
    if (r.NumerTekst.isEmpty()) {
        // Dropping the style sheet also removes the colour left from an earlier number.
        eRAL->setStyleSheet(QString());
        eRAL->setText(QStringLiteral("Wybierz!"));
        return;
    }
    const QColor kolor = ToQColor(r.Kolor);
    // The caption contrasts with the sample: lightness is the mean of the largest and smallest
    // channel, so (200, 40, 40) gives 120 and white text, while a white sample gives 255 and black
    // text.
    eRAL->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                            .arg(kolor.name(), kolor.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
    eRAL->setText(r.NumerTekst);
}

void WybierzKolorRAL(QLineEdit* eKolor, QPushButton* eRAL)
{
    const TRAL r = WybierzRAL(true, ZnajdzRALWgNumeru(kodKoloru(eKolor), false).Numer);
    // Nothing picked leaves both the text and the button as they were.
    if (r.NumerTekst.isEmpty())
        return;
    // The number goes first, followed by a space, because kodKoloru reads it back from there.
    eKolor->setText(r.NumerTekst + QLatin1Char(' ') + r.Nazwa.trimmed());
    eRAL->setText(r.NumerTekst + QLatin1Char(' ') + r.Nazwa);
}

void DopiszZeSlownika(QPlainTextEdit* memo, TSlownik* slownik, const QString& tytul)
{
    if (!slownik)
        return;
    TPickResult r;
    TeSlownik::EdytujSlownikWartosc(slownik, QString(), tytul, memo, r);
    // An empty value is skipped, as appending it would add a blank line to the memo.
    if (r.Chosen && !r.Text.isEmpty())
        memo->appendPlainText(r.Text);
}

void DopiszZeSlownika(QPlainTextEdit* memo, const QString& slownik, const QString& tytul)
{
    // Should the name lookup give null, the other overload returns without opening a dialog.
    DopiszZeSlownika(memo, SlownikWgNazwy(slownik), tytul);
}

void KolumnySiatki(TwoxGrid* grid, const QStringList& naglowki, const QList<int>& szerokosci)
{
    grid->SetColCount(naglowki.size());
    grid->SetColumnHeaders(naglowki);
    // The loop follows the widths, so a shorter list leaves the last columns at the grid's own
    // width; it must not be longer than the headers.
    for (int i = 0; i < szerokosci.size(); ++i)
        grid->SetColWidth(i, szerokosci[i]);
    grid->Loaded();
}

// The caller keeps the returned pointers, but `okno` owns the widgets. Nothing is loaded here:
// `odswiez` first runs when the filter text changes, so the caller does the first fill.
TOknoWyboru ZbudujOknoWyboru(QWidget* okno, const QString& nazwaSiatki, const QStringList& kolumny,
                             const QList<int>& szerokosci, const std::function<void(QHBoxLayout* pasek)>& pasek,
                             const std::function<void()>& wybierz, const std::function<void()>& odswiez)
{
    TOknoWyboru w;
    okno->resize(900, 500);
    auto* uklad = new QVBoxLayout(okno);
    auto* gora = new QHBoxLayout;
    w.eFiltr = new QLineEdit(okno);
    w.eFiltr->setObjectName(QStringLiteral("eFiltr"));
    w.eFiltr->setPlaceholderText(QStringLiteral("szukaj"));
    gora->addWidget(w.eFiltr, 1);
    // Called at once, before the grid exists, so `pasek` must be callable and can only add to the
    // row.
    pasek(gora);
    uklad->addLayout(gora);
    w.grid = new TwoxGrid(okno);
    w.grid->setObjectName(nazwaSiatki);
    KolumnySiatki(w.grid, kolumny, szerokosci);
    uklad->addWidget(w.grid, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bWybierz = new QPushButton(QStringLiteral("Wybierz!"), okno);
    bWybierz->setObjectName(QStringLiteral("bWybierz"));
    bWybierz->setDefault(true);
    dol->addWidget(bWybierz);
    uklad->addLayout(dol);
    // The callbacks are copied because they run long after this function returns; whatever they
    // refer to must live as long as the window.
    w.grid->OnDblClick = [wybierz](TwoxGrid*) { RunHandler(wybierz); };
    QObject::connect(bWybierz, &QPushButton::clicked, okno, [wybierz] { RunHandler(wybierz); });
    QObject::connect(w.eFiltr, &QLineEdit::textChanged, okno, [odswiez] { RunHandler(odswiez); });
    return w;
}
