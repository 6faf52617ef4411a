/*
 * Connects the housing records to their windows and builds the widgets those windows share.
 * ZarejestrujWspolnotyOkna fills the hooks through which records open an editor, the rates window
 * or a pick list, and enters the windows in the register, so it has to run before any of these is
 * asked for. The small builders parent their widgets to the given window and pass user actions
 * through RunHandler. A wizard is made in two halves: WspZacznijKreator, then the window's own
 * pages, then WspZakonczKreator with the last page and the navigation.
 */
#include "modules/housing/ui/woxWspolnotyOkna.h"

#include "core/woxDefs.h"
#include "modules/housing/ui/TeBudynki.h"
#include "modules/housing/ui/TeLokal.h"
#include "modules/housing/ui/TeLokale.h"
#include "modules/housing/ui/TeWspolnota.h"
#include "modules/housing/ui/TeWspolnota_Dokumenty.h"
#include "modules/housing/ui/TeWspolnota_Faktury.h"
#include "modules/housing/ui/TeWspolnota_Koszty.h"
#include "modules/housing/ui/TeWspolnota_Koszty_Dokumenty.h"
#include "modules/housing/ui/TeLokal_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie_Miesieczne.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie_Skladnik.h"
#include "modules/housing/ui/TeWspolnota_Licznik.h"
#include "modules/housing/ui/TeWspolnota_Licznik_Odczyt.h"
#include "modules/housing/ui/TeWspolnota_Liczniki.h"
#include "modules/housing/ui/TeWspolnota_Liczniki_Instalacja.h"
#include "modules/housing/ui/TeWspolnota_Liczniki_Odczyty.h"
#include "modules/housing/ui/TeWspolnota_Oplata.h"
#include "modules/housing/ui/TeWspolnota_Stawka.h"
#include "modules/housing/ui/TeWspolnota_Stawki.h"
#include "modules/housing/ui/TeWspolnoty.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxGenericList.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxGrid_Defs.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxPickDlg.h"
#include "ui/woxWizard.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

void ZarejestrujWspolnotyOkna()
{
    ZarejestrujWspolnoty();
    // The record's dynamic type picks the editor, the first cast that fits deciding, and the
    // editor's answer goes back to the caller. EdytujProsto of meters and of their readings comes
    // in here. A new kind of record needs its own branch, or it ends at the message below.
    WspolnotyHooks.Edytor = [](TWoxBaseObject& rekord) -> bool {
        if (auto* w = dynamic_cast<TWspolnota*>(&rekord))
            return EdytujWspolnote(*w);
        if (auto* s = dynamic_cast<TStawkaOplat*>(&rekord))
            return EdytujStawkeOplaty(*s);
        if (auto* m = dynamic_cast<TStawkaZaMedia*>(&rekord))
            return EdytujStawkeZaMedia(*m);
        if (auto* l = dynamic_cast<TLokal*>(&rekord))
            return TeLokal::Edytuj(*l);
        if (auto* n = dynamic_cast<TNaliczenie*>(&rekord))
            return TeWspolnota_Naliczenie::Pokaz(*n);
        if (auto* s = dynamic_cast<TSkladnik*>(&rekord))
            return TeWspolnota_Naliczenie_Skladnik::Pokaz(*s);
        if (auto* l = dynamic_cast<TLicznik*>(&rekord))
            return EdytujLicznik(*l);
        if (auto* o = dynamic_cast<TOdczytLicznika*>(&rekord))
            return EdytujOdczytLicznika(*o);
        // No value is returned after this call, so the lambda relies on FunkcjaNiedostepna not
        // coming back.
        FunkcjaNiedostepna(rekord.ClassName());
    };
    WspolnotyHooks.OknoStawek = [](TWspolnota& w, int strona) { return PokazStawkiWspolnoty(w, strona); };
    WspolnotyHooks.WybierzZListy = [](const TCustomWoxStrings& lista, const QString& tytul, const QString& info) {
        return WybierzObiekt(&lista, tytul, info, nullptr);
    };
    // The names are plain text that the compiler doesn't tie to the classes, so renaming a window
    // class means changing its string here and wherever the window is opened by name.
    ZarejestrujOkno(QStringLiteral("TeWspolnoty"), FormClassOf<TeWspolnoty>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota"), FormClassOf<TeWspolnota>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Oplata"), FormClassOf<TeWspolnota_Oplata>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Stawka"), FormClassOf<TeWspolnota_Stawka>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Stawki"), FormClassOf<TeWspolnota_Stawki>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Faktury"), FormClassOf<TeWspolnota_Faktury>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Dokumenty"), FormClassOf<TeWspolnota_Dokumenty>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Koszty"), FormClassOf<TeWspolnota_Koszty>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Koszty_Dokumenty"), FormClassOf<TeWspolnota_Koszty_Dokumenty>());
    ZarejestrujOkno(QStringLiteral("TeLokale"), FormClassOf<TeLokale>());
    ZarejestrujOkno(QStringLiteral("TeBudynki"), FormClassOf<TeBudynki>());
    ZarejestrujOkno(QStringLiteral("TeLokal"), FormClassOf<TeLokal>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Naliczenie"), FormClassOf<TeWspolnota_Naliczenie>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Naliczenie_Skladnik"), FormClassOf<TeWspolnota_Naliczenie_Skladnik>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Naliczenie_Miesieczne"), FormClassOf<TeWspolnota_Naliczenie_Miesieczne>());
    ZarejestrujOkno(QStringLiteral("TeLokal_Naliczenia"), FormClassOf<TeLokal_Naliczenia>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Naliczenia"), FormClassOf<TeWspolnota_Naliczenia>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Licznik"), FormClassOf<TeWspolnota_Licznik>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Licznik_Odczyt"), FormClassOf<TeWspolnota_Licznik_Odczyt>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Liczniki_Odczyty"), FormClassOf<TeWspolnota_Liczniki_Odczyty>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Liczniki_Instalacja"), FormClassOf<TeWspolnota_Liczniki_Instalacja>());
    ZarejestrujOkno(QStringLiteral("TeWspolnota_Liczniki"), FormClassOf<TeWspolnota_Liczniki>());
}

QPushButton* WspPrzycisk(QBoxLayout* pasek, QWidget* okno, const QString& napis, const char* nazwa,
                         std::function<void()> akcja)
{
    auto* b = new QPushButton(napis, okno);
    b->setObjectName(QString::fromLatin1(nazwa));
    // The window is the connection's context object: when it is destroyed, Qt drops the connection
    // and the action can't run on a dead window. The action is captured by value, so the caller's
    // function object may go out of scope.
    QObject::connect(b, &QPushButton::clicked, okno, [akcja] { RunHandler(akcja); });
    pasek->addWidget(b);
    return b;
}

void WspKolumny(TwoxGrid* grid, const QStringList& naglowki, const QList<int>& szerokosci)
{
    grid->SetColCount(int(naglowki.size()));
    grid->SetColumnHeaders(naglowki);
    // The shorter list sets the limit. With five headers and three widths the last two columns get
    // no width here, and widths beyond the headers are ignored.
    for (int i = 0; i < szerokosci.size() && i < naglowki.size(); ++i)
        grid->SetColWidth(i, szerokosci[i]);
    grid->Loaded();
}

void WspPozycja(QMenu* menu, QWidget* okno, const QString& napis, std::function<void()> akcja, const QKeySequence& skrot)
{
    QAction* a = menu->addAction(napis);
    if (!skrot.isEmpty())
        a->setShortcut(skrot);
    // As in WspPrzycisk, the connection ends with the window, even if the menu lives longer.
    QObject::connect(a, &QAction::triggered, okno, [akcja] { RunHandler(akcja); });
}

TWoxBelkaFiltrujaca* WspBelkaOkresu(QWidget* okno)
{
    auto* belka = new TWoxBelkaFiltrujaca(okno);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowInnaData(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowWszystko(true);
    belka->Loaded();
    return belka;
}

void WspWymagajWiersza(bool jest, const QString& czego)
{
    // The word goes into the sentence unchanged, so it has to come in the accusative: "fakturę"
    // gives "Zaznacz fakturę w tabeli." The caller tests the row itself and passes the result in.
    if (!jest)
        MsgErrorAbort(QStringLiteral("Zaznacz %1 w tabeli.").arg(czego));
}

void WspPutMiesiac(T_WoxGrid* g, TwoxFakeRow* row, int kolumna, int rrrrmm)
{
    // The number goes in first and the text then replaces only what is shown. As numbers 202609
    // comes before 202610, while as texts "2026 10" would come before "2026 9".
    g->PutNumber(row, kolumna, Currency::fromInt(rrrrmm), pfInteger);
    row->SetText(kolumna, TWspolnota::OpisMiesiaca(rrrrmm));
}

// Qt keeps override cursors on a stack, so nested objects each take off their own. The destructor
// also runs when an exception leaves the scope, which brings the normal cursor back after a failed
// action too.
WspKlepsydra::WspKlepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WspKlepsydra::~WspKlepsydra() { QApplication::restoreOverrideCursor(); }

// Sets the caller's three pointers and returns a page that is not yet a tab. The wizard isn't in
// the layout either: WspZakonczKreator places it, so both halves have to be called on the same
// layout.
QWidget* WspZacznijKreator(QVBoxLayout* uklad, QWidget* okno, TWoxLabel*& lbPostep, TwoxWizard*& wiz,
                                    QLabel*& naglowek, const QString& nazwaNaglowka)
{
    lbPostep = new TWoxLabel(okno);
    lbPostep->setObjectName(QStringLiteral("lbPostep"));
    uklad->addWidget(lbPostep);
    wiz = new TwoxWizard(okno);
    wiz->setObjectName(QStringLiteral("wiz"));
    auto* strona = new QWidget(wiz);
    auto* l = new QVBoxLayout(strona);
    naglowek = new QLabel(strona);
    naglowek->setObjectName(nazwaNaglowka);
    l->addWidget(naglowek);
    return strona;
}

// Adds its own page as the last tab, so the window's pages have to be in the wizard before this
// call; a page added later would stand after "Wszystko gotowe".
WspKoniecKreatora WspZakonczKreator(QVBoxLayout* uklad, QWidget* okno, TwoxWizard* wiz, TWoxLabel* lbPostep,
                                    std::function<void(int strona)> sprawdz)
{
    WspKoniecKreatora k;
    auto* s3 = new QWidget(wiz);
    auto* l3 = new QVBoxLayout(s3);
    k.mGotowe = new QPlainTextEdit(s3);
    k.mGotowe->setObjectName(QStringLiteral("mGotowe"));
    k.mGotowe->setReadOnly(true);
    k.mGotowe->setPlaceholderText(QStringLiteral("(informacja)"));
    l3->addWidget(k.mGotowe, 1);
    wiz->addTab(s3, QStringLiteral("Wszystko gotowe"));
    uklad->addWidget(wiz, 1);

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    k.bWstecz = new QPushButton(okno);
    k.bWstecz->setObjectName(QStringLiteral("bWstecz"));
    k.bDalej = new QPushButton(okno);
    k.bDalej->setObjectName(QStringLiteral("bDalej"));
    dol->addWidget(k.bWstecz);
    dol->addWidget(k.bDalej);
    uklad->addLayout(dol);
    // The wizard gets its buttons and progress label before Loaded is called, when its pages are
    // complete as well.
    wiz->SetbtnPrev(k.bWstecz);
    wiz->SetbtnNext(k.bDalej);
    wiz->SetlbProgress(lbPostep);
    wiz->Loaded();

    wiz->OnTabCheck = [sprawdz = std::move(sprawdz)](TwoxWizard*, QWidget*, int strona, bool& ok) {
        // The page may be left only if sprawdz returns normally. When it throws, the line that
        // sets ok is never reached and false stands, so a check reports failure by an error and
        // not by a result. An empty function would throw as well, so pass one even when there is
        // nothing to check.
        ok = false;
        RunHandler([&sprawdz, strona, &ok] {
            sprawdz(strona);
            ok = true;
        });
    };
    return k;
}

QString WspWierszeTekstu(const WoxValues& wartosci)
{
    // A line break passed as a value of its own gets blanks from the joining: "a", break, "b"
    // becomes "a", blank, break, blank, "b". The two replacements take off one blank on each side
    // of a break.
    QString s = JoinScalarValues(wartosci);
    s.replace(QStringLiteral(" \n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    return s;
}
