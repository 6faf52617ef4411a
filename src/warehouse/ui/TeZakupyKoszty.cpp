/*
 * Builds three windows over purchase and cost documents: a purchases register, a costs register
 * and a list of cost files taken from a folder. The registers load the documents of the current
 * period and filter into a temporary list, fill the grid of the open tab from it and then keep the
 * list as a member, so that the grid's rows stay alive. Commands fetch the chosen document, change
 * it or hand a new one over to be stored, and refill afterwards. One function works out the
 * booking amounts, and the grids, the colouring and the booking menu share it. In both registers
 * Refill does nothing until showEvent has set pokazany_. The windows are opened by name through
 * the registration at the end, except when the costs register opens the file list as a modal
 * dialog.
 */
#include "warehouse/ui/TeZakupyKoszty.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxRun.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "ui/web/woxPodgladPdf.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Amber marks a cell whose value is missing, does not pass its check, is still to be paid or
// differs from what the books hold. The colour handlers skip the selected row, so these colours do
// not show on it.
const QColor zkBursztyn(255, 214, 74);
const QColor zkOliwka(224, 234, 181);     // a service line
const QColor zkProcedura(32, 114, 174);  // the font of a procedure's line
const QColor zkJasnyNiebieski(197, 230, 254);

// TeZakupy::TekstFiltru, when set, wins over the main window's filter box. With neither present
// the result is an empty text. The costs register reads its filter through here too.
QString zkFiltr()
{
    if (TeZakupy::TekstFiltru)
        return TeZakupy::TekstFiltru();
    return GlownyFiltr ? GlownyFiltr->text() : QString();
}

// Both ends are set to 0 first, so a source that leaves them alone hands back 0 and not what the
// caller had. TeZakupy::Okres, when set, replaces the main window's period for both registers.
void zkOkres(TDateTime& od, TDateTime& do_)
{
    od = do_ = 0;
    if (TeZakupy::Okres)
        TeZakupy::Okres(od, do_);
    else
        OkresGlownegoOkna(od, do_);
}

// The place of a heading in the list, counted from 0, is the column number used by the Put calls,
// the colour handlers and SetColWidth. A heading added in the middle therefore means renumbering
// all of these for that grid.
TwoxGrid* zkTabela(QWidget* parent, const char* nazwa, const QStringList& naglowki)
{
    return TwoxGrid::Utworz(parent, QString::fromLatin1(nazwa), naglowki, 90);
}

// A quantity as the user writes it: only the decimals it has, a decimal comma.
QString zkIlosc(Currency ilosc) { return CurrMinDotText(ilosc).replace(QLatin1Char('.'), QLatin1Char(',')); }

TwoxClickableLabel* zkPrzycisk(QHBoxLayout* pasek, TwoxForm* okno, const QString& napis, TWoxGlyph glif, std::function<void()> akcja)
{
    return PrzyciskPaska(pasek, okno, napis, glif, std::move(akcja));
}

// The booking columns shared by the purchase and cost registers: what the lines bring into
// the book and the VAT register; the booked side comes from the tax books.
const QStringList zkKolumnyKsiegowania{
    QStringLiteral("lp"),         QStringLiteral("numer obcy"), QStringLiteral("GTU"),      QStringLiteral("data wyst."),
    QStringLiteral("data wpływu"), QStringLiteral("do PIT"),    QStringLiteral("data PIT"), QStringLiteral("Książka"),
    QStringLiteral("kolumna"),    QStringLiteral("kwota"),      QStringLiteral("do VAT"),   QStringLiteral("data VAT"),
    QStringLiteral("VAT"),        QStringLiteral("kolumna"),    QStringLiteral("kwota"),    QStringLiteral("nieksięgowe"),
    QStringLiteral("niezaksięgowane")};

// Holds two sides of one document. DoKsiazki, DoVAT, DataPIT and DataVAT say what should be booked
// and when; Zaksiegowane says what the registers already hold. Zaksiegowane has its own DataPIT
// and DataVAT, the dates of the entries made, which are easily mixed up with the planned ones
// here.
struct TKwotyKsiegowania {
    Currency DoKsiazki, DoVAT, Nieksiegowe;
    TDateTime DataPIT = 0, DataVAT = 0;
    // what the book and the VAT register hold of the document
    TZaksiegowanieFaktury Zaksiegowane;
    // The gross amount less what the registers hold. It is compared with Nieksiegowe, the part
    // that is not meant for them: when the two are equal, nothing is left to book.
    Currency NieZaksiegowane;
};

// Adds up the lines for the planned side and asks the registers for the booked side. Nothing is
// cached, so each call goes through all lines again; the grids call it per row and the booking
// colours per cell, which makes extra work here costly.
TKwotyKsiegowania zkKwoty(TFaZakupKoszt& d)
{
    TKwotyKsiegowania k;
    for (int i = 0; i < d.IlePozycji(); ++i)
        if (TTowar* t = d.Pozycja(i)) {
            k.DoKsiazki += t->DoKsiazki();
            k.DoVAT += t->DoVAT();
        }
    // What neither the book nor the VAT register takes. For a gross of 123.00 with 100.00 for the
    // book and 23.00 for VAT this is 0; if only 11.50 goes to VAT, 11.50 stays here.
    k.Nieksiegowe = d.Brutto() - k.DoKsiazki - k.DoVAT;
    // The hook is tested because the tax books are a separate module. Without it Zaksiegowane
    // keeps its initial state and the dates are worked out from the document alone.
    if (KsiegowaniaFakturyHooks.Zaksiegowanie) {
        // the dates under which the book and the VAT register take the document, by their rules
        k.Zaksiegowane = ZaksiegowanieFaktury(d);
        k.DataPIT = k.Zaksiegowane.PlanPIT;
        k.DataVAT = k.Zaksiegowane.PlanVAT;
    } else {
        // A date of 0 means that none was set. A booking date entered by hand wins; otherwise the
        // book takes the date of the original invoice and VAT takes the date of receipt. An
        // invoice dated 30 April and received on 4 May thus goes to April in the book and to May
        // for VAT.
        k.DataPIT = d.InnaDataKsiegowaniaKPiR() != 0 ? d.InnaDataKsiegowaniaKPiR() : d.DataOryginalnejFaktury();
        k.DataVAT = d.InnaDataKsiegowaniaVAT() != 0 ? d.InnaDataKsiegowaniaVAT() : d.DataWplywu();
    }
    k.NieZaksiegowane = d.Brutto() - k.Zaksiegowane.KwotaPIT - k.Zaksiegowane.KwotaVAT;
    return k;
}

// Fills one row in the order of zkKolumnyKsiegowania, which both registers use for their booking
// page. Column 0, the row number, is not written here. The numbers must stay in step with that
// list and with the pairs compared in zkKsiegowanieKolory.
void zkWierszKsiegowania(T_WoxGrid* g, TFaZakupKoszt& d, TwoxFakeRow* row)
{
    const TKwotyKsiegowania k = zkKwoty(d);
    g->PutText(row, 1, d.NrObcegoDokumentu());
    g->PutText(row, 2, d.GTU());
    g->PutDate(row, 3, d.DataWystawienia());
    g->PutDate(row, 4, d.DataWplywu());
    g->PutCurrency(row, 5, k.DoKsiazki, pfCurrency);
    // Column 6 takes the planned date and column 7 the date of the entry in the book. Columns 11
    // and 12 repeat the pair for VAT.
    g->PutDate(row, 6, k.DataPIT);
    g->PutDate(row, 7, k.Zaksiegowane.DataPIT);
    g->PutText(row, 8, k.Zaksiegowane.OpisPIT);
    g->PutCurrency(row, 9, k.Zaksiegowane.KwotaPIT, pfCurrency);
    g->PutCurrency(row, 10, k.DoVAT, pfCurrency);
    g->PutDate(row, 11, k.DataVAT);
    g->PutDate(row, 12, k.Zaksiegowane.DataVAT);
    g->PutText(row, 13, k.Zaksiegowane.OpisVAT);
    g->PutCurrency(row, 14, k.Zaksiegowane.KwotaVAT, pfCurrency);
    g->PutCurrency(row, 15, k.Nieksiegowe, pfCurrency);
    g->PutCurrency(row, 16, k.NieZaksiegowane, pfCurrency);
}

// A popup item's shortcut, heard while its grid has the focus (both pages' popups share keys).
void zkSkrot(QAction* a, TwoxGrid* grid, const QKeySequence& skrot)
{
    // The shortcut context is judged from the widget that holds the action, so addAction on the
    // grid is what makes the key work there. Setting the context alone would leave the action tied
    // to the popup menu.
    a->setShortcut(skrot);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid->addAction(a);
}

// "Formuła księgowania...": the document's booking formula, then the register shows it.
void zkFormula(TFaZakupKoszt* d, const std::function<void()>& odswiez)
{
    // The refill runs only when the editor returns true, so a cancelled edit leaves the list and
    // the selection as they were. The pointer is not tested, since it comes from zkWybrany, which
    // aborts when nothing is chosen.
    if (d->EdytujFormulyKsiegowania())
        odswiez();
}

// Why the book month made no entry of the document (it says nothing itself).
QString zkBezWpisuKsiazki(TFaZakupKoszt& d)
{
    // The first reason that fits is the one returned, so a deleted draft is reported as deleted.
    // The last text is reached by elimination: the document is stored, is neither deleted nor a
    // draft and has an amount for the book.
    if (d.GetUsuniety())
        return QStringLiteral("dokument jest usunięty.");
    if (d.Brudnopis())
        return QStringLiteral("to brudnopis, nie dokument.");
    if (!d.GetBazaX1())
        return QStringLiteral("dokument nie jest zapisany.");
    if (zkKwoty(d).DoKsiazki.isZero())
        return QStringLiteral("dokument nie ma kwot do Książki (zobacz formułę księgowania).");
    return QStringLiteral("Książka ma już taki sam wpis w tym miesiącu.");
}

// Gives the booking grid of either register its popup and double click. The function objects are
// copied into the menu's actions, because the parameters are gone once this returns while the menu
// lives on as a child of okno. The wybrany function must abort when nothing is chosen, as its
// result is dereferenced without a test.
void zkMenuKsiegowania(TwoxForm* okno, TwoxGrid* sgK, std::function<TFaZakupKoszt*()> wybrany, std::function<void()> odswiez)
{
    auto* pm = new QMenu(okno);
    // This helper captures by reference and is used only while the function runs; the inner lambda
    // that outlives it holds its own copy of akcja. An empty key sequence means the item gets no
    // shortcut.
    auto dodaj = [&](const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = QKeySequence()) {
        QAction* a = pm->addAction(napis);
        QObject::connect(a, &QAction::triggered, okno, [akcja] { RunHandler(akcja); });
        if (!skrot.isEmpty())
            zkSkrot(a, sgK, skrot);
    };
    // through the grid: a record changed meanwhile is re-read first and its row refreshed
    dodaj(QStringLiteral("Zmień..."), [sgK, wybrany, odswiez] {
        // Called for its abort message when no document is chosen; the pointer is dropped, since
        // the edit itself goes through the grid.
        wybrany();
        if (EdytujWybrany(sgK))
            odswiez();
    }, QKeySequence(Qt::ALT | Qt::Key_Return));
    dodaj(QStringLiteral("Formuła księgowania..."), [wybrany, odswiez] { zkFormula(wybrany(), odswiez); },
          QKeySequence(Qt::CTRL | Qt::Key_W));
    dodaj(QStringLiteral("Zaksięguj do Książki"), [wybrany, odswiez] {
        TFaZakupKoszt* d = wybrany();
        if (!ZakupyKosztyHooks.ZaksiegujDoKsiazki)
            MsgErrorAbortJoin({QStringLiteral("Książka przychodów i rozchodów nie jest dostępna w tej wersji programu.")});
        const QString wpis = ZakupyKosztyHooks.ZaksiegujDoKsiazki(*d);
        // An empty wpis means that no entry was made, and the reason is then looked up; otherwise
        // wpis itself is shown. The text is put together before odswiez(), because the refill
        // replaces the list from which d was picked, and shown after it, so that the grid behind
        // the message is already up to date.
        const WoxValues komunikat{wpis.isEmpty() ? QStringLiteral("Nie zaksięgowano do Książki:") : QStringLiteral("Zaksięgowano do Książki:"),
                                  d->Numer(), QStringLiteral("\r\n"), wpis.isEmpty() ? zkBezWpisuKsiazki(*d) : wpis};
        odswiez();
        MsgInfoJoin(komunikat);
    });
    dodaj(QStringLiteral("Zaksięguj do VAT"), [wybrany, odswiez] {
        TWynikZasysania w;
        wybrany()->ZaksiegujDoVAT(w);
        odswiez();
    });
    sgK->PopupMenu = pm;
    // Unlike the menu's edit item, a double click does not call odswiez, so the list is not loaded
    // again.
    sgK->OnDblClick = [sgK](TwoxGrid*) { RunHandler([sgK] { EdytujWybrany(sgK); }); };
}

// Colours the planned and the booked amount of a pair together. The sums are worked out again for
// each cell drawn, so the colour follows a change to the document without a refill.
void zkKsiegowanieKolory(TwoxGrid* g)
{
    g->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        // what the registers hold differs from what the lines bring in: marked
        auto* d = dynamic_cast<TFaZakupKoszt*>(obj);
        if (sel || !d)
            return;
        const TKwotyKsiegowania k = zkKwoty(*d);
        // With 100.00 for the book and nothing entered yet, KwotaPIT 0 differs from DoKsiazki and
        // columns 5 and 9 turn amber; once 100.00 is booked both are plain again. Columns 10 and
        // 14 do the same for VAT, 15 and 16 for the remainder.
        if (((col == 5 || col == 9) && k.Zaksiegowane.KwotaPIT != k.DoKsiazki) ||
            ((col == 10 || col == 14) && k.Zaksiegowane.KwotaVAT != k.DoVAT) ||
            ((col == 15 || col == 16) && k.NieZaksiegowane != k.Nieksiegowe))
            brush = zkBursztyn;
    };
}

// The KSeF transaction confirmation: only a document KSeF has numbered has one.
void zkPotwierdzenie(TFaktura& f)
{
    // The number is trimmed before the test, so one made of blanks counts as missing. The document
    // is checked before the hook, so a user learns first what is wrong with the chosen invoice.
    if (f.NumerFakturyKSEF().trimmed().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Dla tej faktury nie mogę wygenerować potwierdzenia transakcji z kodem QR."),
                           QStringLiteral("\r\n"), f.Numer(), f.NumerFakturyKSEF()});
    if (!ZakupyKosztyHooks.PotwierdzenieKSEF)
        MsgErrorAbortJoin({QStringLiteral("Potwierdzenie transakcji KSEF nie jest dostępne w tej wersji programu.")});
    ZakupyKosztyHooks.PotwierdzenieKSEF(f);
}

// A new correction note for the document, entered in the notes store, then the notes module.
void zkNotaKorygujaca(TFaBazowa& f)
{
    // The notes module is registered before its window is opened by name. The window opens only
    // when DodajIPokaz returns true, so giving up the new note leaves the user in the register. No
    // grid is passed, since the note does not belong to the list on screen.
    ZarejestrujNotyKorygujace();
    if (DodajIPokaz(nullptr, BazaNotKorygujacych(), TNotaKorygujaca::CreateDoDokumentu(&f), false))
        UruchomOkno(QStringLiteral("TeNotyKorygujace"));
}

void zkRozlicz(TFaktura& f)
{
    // Without the payments window the command stops here, before EdytujWplaty is called. The
    // callers refill afterwards, because a payment changes the amount still due and its colour.
    if (!RegulyDokumentowHooks.OknoWplat)
        MsgErrorAbortJoin({QStringLiteral("Płatności do faktury nie są jeszcze dostępne w tej wersji programu.")});
    f.EdytujWplaty();
}

// The document chosen on the register page or the booking page of either register window.
template <class T>
T* zkWybrany(const QTabWidget* pc, TwoxGrid* sg, TwoxGrid* sgK, const QString& brakStrony, const QString& brakDokumentu)
{
    // Page 0 is the register and page 1 the booking grid. Any other page, such as the purchases
    // report at index 2, has no document to choose and ends with brakStrony.
    TwoxGrid* g = pc->currentIndex() == 0 ? sg : pc->currentIndex() == 1 ? sgK : nullptr;
    if (!g)
        MsgErrorAbortJoin({brakStrony});
    auto* d = dynamic_cast<T*>(g->CurrentObject());
    // The cast gives null both for an empty grid and for a row of another type. The callers
    // dereference the result straight away, so they depend on the abort here not returning.
    if (!d)
        MsgErrorAbortJoin({brakDokumentu});
    return d;
}

} // namespace

// ---- TeZakupy ----

TOknaZakupowKosztowHooks OknaZakupowKosztowHooks;

// Empty unless set from outside. Though they belong to TeZakupy, TekstFiltru and Okres steer the
// costs register as well, through zkFiltr and zkOkres.
std::function<QString()> TeZakupy::TekstFiltru;
std::function<void(TDateTime& od, TDateTime& do_)> TeZakupy::Okres;

TeZakupy::TeZakupy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Zakupy"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    zkPrzycisk(pasek, this, QStringLiteral("Zakup klasyczny"), b_Dodaj, [this] { bZakupClick(); });
    // Kept as a named function because the toolbar and the popup share it; the same goes for
    // rozlicz, ksiegowanie and pobierz below.
    const std::function<void()> wystawPZ = [this] {
        TFaZakupowa* f = Wybrana();
        bool towary = false;
        // Looks for a line that is not a service and stops at the first one found; empty line
        // slots are skipped. An invoice with services alone is refused, because a PZ records goods
        // taken into stock and would have no lines.
        for (int i = 0; i < f->IlePozycji() && !towary; ++i)
            towary = f->Pozycja(i) && !f->Pozycja(i)->Usluga();
        if (!towary)
            MsgErrorAbortJoin({QStringLiteral("Ta faktura nie ma pozycji towarowych: PZ byłaby pusta.")});
        WystawPZ(*f);
        Refill();
    };
    const std::function<void()> rozlicz = [this] {
        zkRozlicz(*Wybrana());
        Refill();
    };
    const std::function<void()> ksiegowanie = [this] { zkFormula(Wybrana(), [this] { Refill(); }); };
    const std::function<void()> pobierz = [this] {
        if (!ZakupyKosztyHooks.PobierzZakupyKSEF)
            MsgErrorAbortJoin({QStringLiteral("Pobieranie faktur z KSEF nie jest dostępne w tej wersji programu.")});
        ZakupyKosztyHooks.PobierzZakupyKSEF();
        // The refill comes before the message, so the list behind it is already current. The
        // download does not put invoices into the purchases by itself, which is what the message
        // explains.
        Refill();
        MsgInfoJoin({QStringLiteral("Przejdź do modułu FAKTURY KSEF."), QStringLiteral("\r\n"),
                     QStringLiteral("Trzeba wykonać synchronizację i dekretację faktur, aby pojawiły się w zakupach.")});
    };
    zkPrzycisk(pasek, this, QStringLiteral("PZ"), b_Dodaj, wystawPZ);
    zkPrzycisk(pasek, this, QStringLiteral("Rozlicz"), b_Zmien, rozlicz);
    zkPrzycisk(pasek, this, QStringLiteral("Księgowanie"), b_Zmien, ksiegowanie);
    zkPrzycisk(pasek, this, QStringLiteral("Pobierz zakupy z KSEF"), b_Dodaj, pobierz);
    zkPrzycisk(pasek, this, QStringLiteral("Potwierdzenie transakcji"), b_Drukuj, [this] { zkPotwierdzenie(*Wybrana()); });
    pasek->addStretch(1);
    lbZaplata = new QComboBox(this);
    lbZaplata->setObjectName(QStringLiteral("lbZaplata"));
    // The order matters: Refill passes the index of the chosen entry to FiltrPlatnosciZakupow, so
    // a new entry in the middle would shift the meaning of those after it. The entries are added
    // before the signal is connected, as filling an empty box already changes its index.
    lbZaplata->addItems({QStringLiteral("wszystkie"), QStringLiteral("rozliczone"), QStringLiteral("nie rozliczone"),
                         QStringLiteral("przeterminowane")});
    connect(lbZaplata, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { Refill(); }); });
    pasek->addWidget(lbZaplata);
    uklad->addLayout(pasek);

    // The order of the pages added below is fixed by number elsewhere: 0 for the register, 1 for
    // the booking and 2 for the report in Refill, and 0 and 1 in zkWybrany.
    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);
    auto* strona1 = new QSplitter(Qt::Vertical, pc);
    sg = zkTabela(strona1, "sg",
                  {QStringLiteral("lp"), QStringLiteral("data wyst."), QStringLiteral("numer nasz"), QStringLiteral("numer obcy"),
                   QStringLiteral("numer KSEF"), QStringLiteral("z dnia"), QStringLiteral("data wpływu"),
                   QStringLiteral("dostawca"), QStringLiteral("netto"), QStringLiteral("brutto"), QStringLiteral("do zapłaty"),
                   QStringLiteral("termin"), QStringLiteral("formuła"), QStringLiteral("do PIT"), QStringLiteral("do VAT"),
                   QStringLiteral("NK")});
    sg->SetColWidth(7, 220);
    auto* dol = new QSplitter(Qt::Horizontal, strona1);
    sgDolny = zkTabela(dol, "sgDolny",
                       {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("indeks"), QStringLiteral("nazwa"),
                        QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("powiązany")});
    sgDolny->SetColWidth(3, 220);
    gbPowiazania = new QWidget(dol);
    gbPowiazania->setObjectName(QStringLiteral("gbPowiazania"));
    auto* grupa = new QVBoxLayout(gbPowiazania);
    grupa->addWidget(new QLabel(QStringLiteral("Powiązania magazynowe:"), gbPowiazania));
    mPowiazaniaMag = new QPlainTextEdit(gbPowiazania);
    mPowiazaniaMag->setReadOnly(true);
    mPowiazaniaMag->setPlaceholderText(QStringLiteral("Aktualne powiązanie magazynowe:"));
    grupa->addWidget(mPowiazaniaMag, 1);
    auto pole = [&](const QString& napis) {
        auto* wiersz = new QHBoxLayout;
        auto* l = new QLabel(napis, gbPowiazania);
        l->setMinimumWidth(l->sizeHint().width() + 4);
        wiersz->addWidget(l);
        auto* e = new QLineEdit(gbPowiazania);
        e->setReadOnly(true);
        wiersz->addWidget(e, 1);
        grupa->addLayout(wiersz);
        return e;
    };
    eIndeks = pole(QStringLiteral("Indeks:"));
    eEan = pole(QStringLiteral("Kod EAN/GTIN:"));
    ePowiazanyMag = pole(QStringLiteral("W magazynie:"));
    ePowiazanyTowar = pole(QStringLiteral("Powiązany z:"));
    auto przycisk = [&](const char* nazwa, const QString& napis, std::function<void()> akcja) {
        auto* b = new QPushButton(napis, gbPowiazania);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setMinimumWidth(b->sizeHint().width() + 8);
        // The handlers can leave by an exception, for instance when the user gives up, and Qt does
        // not support exceptions passing through its event loop. They are therefore run through
        // RunHandler and not connected directly.
        connect(b, &QPushButton::clicked, this, [akcja] { RunHandler(akcja); });
        grupa->addWidget(b);
        return b;
    };
    bPowiazRecznie = przycisk("bPowiazRecznie", QStringLiteral("Powiąż ręcznie"), [this] { bPowiazRecznieClick(); });
    bJakoNowy = przycisk("bJakoNowy", QStringLiteral("Dodaj jako nowy"), [this] { bJakoNowyClick(); });
    bRuch = przycisk("bRuch", QStringLiteral("Ruch"), [this] { bRuchClick(); });
    bJakToDziala = przycisk("bJakToDziala", QStringLiteral("Automatycznie"), [this] { bJakToDzialaClick(); });
    // The panel describes one line of the invoice, so it stays hidden until PokazPowiazanie finds
    // a line chosen in the lower grid.
    gbPowiazania->hide();
    pc->addTab(strona1, QStringLiteral("Zakupy"));
    sgK = zkTabela(pc, "sgK", zkKolumnyKsiegowania);
    pc->addTab(sgK, QStringLiteral("Księgowanie"));
    sgRaport = zkTabela(pc, "sgRaport",
                        {QStringLiteral("lp"), QStringLiteral("EAN"), QStringLiteral("Grupa"), QStringLiteral("Podgrupa"),
                         QStringLiteral("Nazwa towaru"), QStringLiteral("Cena netto"), QStringLiteral("Ilość"),
                         QStringLiteral("Wartość"), QStringLiteral("Faktur")});
    sgRaport->SetColWidth(4, 240);
    pc->addTab(sgRaport, QStringLiteral("Raport"));
    // Connected after the pages are added, because adding the first tab already changes the
    // current index. Each change of page loads that page anew, so a page that is not open may hold
    // older data without harm.
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });

    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = QKeySequence()) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [this, akcja] { RunHandler(akcja); });
        if (!skrot.isEmpty())
            zkSkrot(a, sg, skrot);
    };
    pozycja(QStringLiteral("Nowy zakup..."), [this] { bZakupClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    pozycja(QStringLiteral("Wystaw PZtkę..."), wystawPZ);
    pozycja(QStringLiteral("Płatności do faktury"), rozlicz);
    pozycja(QStringLiteral("Formuła księgowania..."), ksiegowanie, QKeySequence(Qt::CTRL | Qt::Key_W));
    // Added directly and not through pozycja, which puts its items into pm itself and not into a
    // submenu.
    pm->addMenu(QStringLiteral("API KSEF"))
        ->addAction(QStringLiteral("Pobierz moje faktury zakupowe"), this, [pobierz] { RunHandler(pobierz); });
    pozycja(QStringLiteral("Sklonuj..."), [this] {
        DodajIPokaz(sg, BazaZakupow(), TFaZakupowa::CreateKlon(*Wybrana()), false);
        Refill();
    });
    pozycja(QStringLiteral("Wprowadź korektę..."), [this] {
        // UtworzKorekte may give no correction, in which case nothing is added; the list is
        // refilled either way.
        if (TFaktura* k = Wybrana()->UtworzKorekte(QString(), false))
            DodajIPokaz(sg, BazaZakupow(), k, false);
        Refill();
    });
    pozycja(
        QStringLiteral("Zmień..."),
        [this] {
            // a missing selection is said, as for the other commands of the list; the grid
            // re-reads a record changed meanwhile and refreshes its row
            Wybrana();
            // On the booking page the edit goes through sgK, otherwise through sg. The report page
            // cannot get this far, because Wybrana() has already aborted there.
            if (EdytujWybrany(pc->currentIndex() == 1 ? sgK : sg))
                Refill();
        },
        QKeySequence(Qt::ALT | Qt::Key_Return));
    pozycja(QStringLiteral("Ruchy magazynowe..."), [this] { Wybrana()->PokazRuchy(); });
    pozycja(QStringLiteral("Drukuj"), [this] { Wybrana()->Drukuj(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    pozycja(QStringLiteral("Nota korygująca..."), [this] { zkNotaKorygujaca(*Wybrana()); });
    pozycja(QStringLiteral("Potwierdzenie transakcji"), [this] { zkPotwierdzenie(*Wybrana()); });
    pozycja(QStringLiteral("Drukuj wykaz..."), [this] {
        const TDane* firma = DomyslnyUzytkownik() ? DomyslnyUzytkownik()->Dane() : nullptr;
        // Prints the grid of the register page, whichever page is open, so the printout holds the
        // rows of that page's last refill.
        DrukujTabele(sg, DaneKrotkoHtml(firma) + QStringLiteral("<br>Rejestr zakupów na ") + LongDateText(Date()), 1);
    });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); Refill(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazPozycje(); }); };
    // The stock link of the chosen line: linked or not, and the movements still missing.
    sgDolny->OnClick = [this](QObject*) { RunHandler([this] { PokazPowiazanie(); }); };
    // The link panel is worked out again after the edit, since a changed quantity, unit or index
    // alters both its texts and the buttons it offers.
    sgDolny->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sgDolny);
            PokazPowiazanie();
        });
    };
    sgDolny->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& font, bool&,
                                  QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (sel || !t)
            return;
        // The first match wins: a service is olive, a line with a procedure gets a coloured font,
        // and only a line that is neither has its empty unit marked in amber. A service without a
        // unit is therefore not pointed out as incomplete.
        if (t->Usluga())
            brush = zkOliwka;
        else if (!t->GUID_Procedury().isEmpty())
            font = zkProcedura;
        else if (col == 5 && t->jm().isEmpty())
            brush = zkBursztyn;
    };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* f = dynamic_cast<TFaZakupowa*>(obj);
        if (sel || !f)
            return;
        // Each test is tied to its own column, so just the cell at fault is marked. Columns 1, 5
        // and 6 are marked for a date of 0, column 3 for a supplier's number that does not pass
        // its check, column 7 for an empty supplier. Column 10 needs an amount above zero, so a
        // settled or overpaid invoice stays plain.
        const bool amber = (col == 1 && f->DataWystawienia() == 0) || (col == 3 && !f->NumerObcyPoprawny()) ||
                           (col == 5 && f->DataOryginalnejFaktury() == 0) || (col == 6 && f->DataWplywu() == 0) ||
                           (col == 7 && IsDaneEmpty(f->NabywcaIfAny())) || (col == 10 && f->DoZaplaty() > Currency());
        if (amber)
            brush = zkBursztyn;
    };
    zkMenuKsiegowania(this, sgK, [this]() -> TFaZakupKoszt* { return Wybrana(); }, [this] { Refill(); });
    zkKsiegowanieKolory(sgK);
}

TeZakupy::~TeZakupy() = default;

void TeZakupy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Set before the refill, which returns at once while the flag is false. This runs at each
    // show, so a register that was hidden comes back with fresh data.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

TFaZakupowa* TeZakupy::Wybrana()
{
    return zkWybrany<TFaZakupowa>(pc, sg, sgK, QStringLiteral("Przejdź na stronę Zakupy albo Księgowanie i zaznacz fakturę."),
                                  QStringLiteral("Zaznacz fakturę zakupową w tabeli."));
}

void TeZakupy::bZakupClick()
{
    DodajIPokaz(sg, BazaZakupow(), new TFaZakupowa(), false);
    Refill();
}

// Loads the open page only; the other two wait until they are chosen. Until the first show it does
// nothing, so signals sent while the window is being built do not read the store. After it runs,
// the rows come from a new list.
void TeZakupy::Refill()
{
    if (!pokazany_)
        return;
    TDateTime od = 0, do_ = 0;
    zkOkres(od, do_);
    const QString filtr = zkFiltr();
    if (pc->currentIndex() == 0) {
        // The new list is built beside the old one. The grid is switched to it first and the
        // member replaced afterwards, so the old list is not destroyed while the grid still shows
        // it. The booking page and PokazPozycje keep the same order.
        auto nowa = std::make_unique<TwoxTempList>();
        TFaktura::WczytajListe(TFaZakupowa::StaticClass(), BazaZakupow(), *nowa, QString(), 0,
                               FiltrPlatnosciZakupow(lbZaplata->currentIndex()), filtr, od, do_);
        nowa->SortByKind(1, 1);
        WypelnijTabele(sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
            auto* f = dynamic_cast<TFaZakupowa*>(obj);
            if (!f)
                return;
            // A failure is caught per row: a document with broken data is named in a message,
            // keeps the cells already written, and the remaining rows are still filled.
            try {
                g->PutDate(row, 1, f->DataWystawienia());
                g->PutText(row, 2, f->Numer());
                g->PutText(row, 3, f->NrObcegoDokumentu());
                g->PutText(row, 4, f->NumerFakturyKSEF());
                g->PutDate(row, 5, f->DataOryginalnejFaktury());
                g->PutDate(row, 6, f->DataWplywu());
                g->PutObject(row, 7, f->NabywcaIfAny());   // the supplier's one-line text
                g->PutCurrency(row, 8, f->Netto(), pfCurrency);
                g->PutCurrency(row, 9, f->Brutto(), pfCurrency);
                g->PutCurrency(row, 10, f->DoZaplaty(), pfCurrency);
                g->PutDate(row, 11, f->TerminPlatnosci());
                g->PutText(row, 12, ShortenText(20, f->OpisZakup()));
                const TKwotyKsiegowania k = zkKwoty(*f);
                g->PutCurrency(row, 13, k.DoKsiazki, pfCurrency);
                g->PutCurrency(row, 14, k.DoVAT, pfCurrency);
                g->PutCurrency(row, 15, k.Nieksiegowe, pfCurrency);
            } catch (const Exception&) {
                MsgErrorJoin({QStringLiteral("Błąd w danych, sprawdź dokument."), QStringLiteral("\r\n"), f->Numer(),
                              QStringLiteral(" · "), f->NrObcegoDokumentu()});
            }
        });
        lista_ = std::move(nowa);
        PokazPozycje();
    } else if (pc->currentIndex() == 1) {
        auto nowa = std::make_unique<TwoxTempList>();
        // The payment choice applies to the register page alone. Here 0 is passed in its place, so
        // the booking page does not follow lbZaplata.
        TFaktura::WczytajListe(TFaZakupowa::StaticClass(), BazaZakupow(), *nowa, QString(), 0, 0, filtr, od, do_);
        nowa->SortByKind(1, 1);
        WypelnijTabele(sgK, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
            if (auto* f = dynamic_cast<TFaZakupKoszt*>(obj))
                zkWierszKsiegowania(g, *f, row);
        });
        listaK_ = std::move(nowa);
    } else {
        // Kept in a member because the report's rows have no object behind them: the row function
        // finds its data in Raport by row number. The vector has to match the number of rows given
        // to the grid.
        Raport = RaportZakupow(WykazZakupow().Wpisy(), od, do_, filtr);
        const QStringList naglowki{QStringLiteral("lp"),          QStringLiteral("EAN"),         QStringLiteral("Grupa"),
                                   QStringLiteral("Podgrupa"),    QStringLiteral("Nazwa towaru"), QStringLiteral("Cena netto"),
                                   QStringLiteral("Ilość"),       QStringLiteral("Wartość"),      QStringLiteral("Faktur")};
        WypelnijTabeleTekstami(sgRaport, int(Raport.size()), naglowki, false,
                               [this](T_WoxGrid* g, TWoxBaseObject*, int wiersz, TwoxFakeRow* row) {
                                   // Guards the lookup in Raport against a row number outside it;
                                   // such a row stays empty.
                                   if (wiersz < 0 || wiersz >= Raport.size())
                                       return;
                                   const TPodsumowanieZakupow& r = Raport[wiersz];
                                   g->PutText(row, 1, r.EANTekst());
                                   g->PutText(row, 2, r.Grupa);
                                   g->PutText(row, 3, r.Podgrupa);
                                   g->PutText(row, 4, r.Nazwa);
                                   // an average price sorts by value but adds up to nothing
                                   g->PutNumber(row, 5, r.CenaSrednia(), pfCurrency);
                                   g->PutCurrency(row, 6, r.Ilosc(), pfCurrency);
                                   g->PutCurrency(row, 7, r.Wartosc(), pfCurrency);
                                   g->PutCurrency(row, 8, Currency::fromInt(int(r.Wpisy.size())), pfInteger);
                               });
    }
}

// Shows the lines of the invoice chosen in the upper grid. The link panel is hidden each time,
// since it described a line of the previous contents. With no invoice chosen the lower grid is
// hidden too, and the old list stays in pozycje_ unseen.
void TeZakupy::PokazPozycje()
{
    auto* f = dynamic_cast<TFaZakupowa*>(sg->CurrentObject());
    sgDolny->setVisible(f != nullptr);
    gbPowiazania->setVisible(false);
    if (!f)
        return;
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < f->IlePozycji(); ++i)
        if (TTowar* t = f->Pozycja(i))
            nowa->DodajObiekt(t, true);
    mPowiazaniaMag->clear();
    WypelnijTabele(sgDolny, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        g->PutText(row, 1, t->EANstr());
        g->PutText(row, 2, t->Indeks());
        g->PutText(row, 3, t->Nazwa());
        g->PutCurrency(row, 4, t->Ilosc(), pfCurrency);
        g->PutText(row, 5, t->jm());
        // The warehouse name is asked for only when the line leads to an item in stock. A missing
        // link and a link whose warehouse has no name both show as having no link.
        const QString magazyn = TowarMagazynu(*t) ? NazwaMagazynu(*t) : QString();
        g->PutText(row, 6, magazyn.isEmpty() ? QStringLiteral("- brak powiązania") : magazyn);
    });
    pozycje_ = std::move(nowa);
}

// When set, its functions stand in for the two dialogs: WybierzTowar for the goods picker and
// WybierzMagazyn for the warehouse list. The confirmation question in bPowiazRecznieClick is still
// asked.
TeZakupy::TDialogiPowiazan TeZakupy::DialogiTestowe;

// Shows for the chosen line whether it is tied to stock goods and which movements are missing, and
// offers the buttons that fit. It reads everything afresh from the line, so it has to be called
// again after any command that changes the link or the movements.
void TeZakupy::PokazPowiazanie()
{
    auto* t = dynamic_cast<TTowar*>(sgDolny->CurrentObject());
    gbPowiazania->setVisible(t != nullptr);
    if (!t)
        return;
    eIndeks->setText(t->Indeks());
    eEan->setText(t->EAN());
    const TStanyTowaru s = StanTowaru(*t);
    TTowar* towar = TowarMagazynu(*t);
    QString opis = towar ? QStringLiteral("Jest powiązanie.") : QStringLiteral("Aktualnie nie ma powiązania.");
    opis += QLatin1Char('\n');
    // Each part is left empty when it has nothing to say. With Roznica 6 and Zapisane 4 the text
    // names 6 as missing and 4 as settled; with Zapisane 0 the second sentence drops out, and with
    // Roznica 0 the first does.
    opis += JoinScalarValues(
        {s.BezPowiazania ? QStringLiteral("Zrób powiązanie.") : QString(),
         s.Roznica.isZero() ? QString() : JoinScalarValues({QStringLiteral("Brakuje ruchów na"), zkIlosc(s.Roznica), t->jm()}),
         s.Zapisane.isZero() ? QString()
                             : JoinScalarValues({QStringLiteral("Rozliczono ruchy magazynowe"), zkIlosc(s.Zapisane), t->jm()})});
    mPowiazaniaMag->setPlainText(opis);
    // This button depends on the difference alone, so it can be visible for a line with no link;
    // bRuchClick refuses that case with a message. The next two buttons create a link and are
    // hidden once there is one.
    bRuch->setVisible(!s.Roznica.isZero());
    bJakoNowy->setVisible(!towar);
    bPowiazRecznie->setVisible(!towar);
    ePowiazanyMag->setText(NazwaMagazynu(*t));
    ePowiazanyTowar->setText(towar ? towar->Nazwa() : QString());
}

// Checks the line and the invoice above it together. That is why the three link commands may cast
// sg's current object again and dereference it without a test of their own.
TTowar* TeZakupy::WybranaPozycja()
{
    auto* t = dynamic_cast<TTowar*>(sgDolny->CurrentObject());
    if (!t || !dynamic_cast<TFaZakupowa*>(sg->CurrentObject()))
        AbortMsg(QString());
    return t;
}

void TeZakupy::bPowiazRecznieClick()
{
    TTowar* linia = WybranaPozycja();
    auto* f = dynamic_cast<TFaZakupowa*>(sg->CurrentObject());
    TTowar* towar = nullptr;
    if (DialogiTestowe.WybierzTowar)
        towar = DialogiTestowe.WybierzTowar(*f);
    else {
        QVector<TTowar*> wybrane;
        // Single choice is asked for with true, so at most one item comes back. On OK the array
        // has a slot per entry of the check list, ticked or not, so first() may be null even when
        // the array is not empty; the test below catches that.
        if (WybierzTowaryTablica(f, twTowary, true, wybrane) && !wybrane.isEmpty())
            towar = wybrane.first();
    }
    if (!towar)
        AbortMsg(QString());
    // The picked item may have no store, and the question then simply carries no warehouse name.
    const QString magazyn = towar->GetBazaX1() ? towar->GetBazaX1()->GetNazwaWyswietlana() : QString();
    if (!MsgAskJoin({QStringLiteral("Czy ustawić powiązanie z tym towarem?"), QStringLiteral("\r\n"), towar->Nazwa(),
                     QStringLiteral("w"), magazyn}))
        AbortMsg(QString());
    PowiazPozycjeZakupu(*f, *linia, *towar);
    // Reached only after the user has agreed and the link is set; each way out above ends by
    // AbortMsg and leaves the invoice line unchanged.
    odswiezPozycje();
}

// Adds the invoice line to a chosen warehouse as a new item. The quantity is not asked for here,
// as the hint in the dialog tells the user.
void TeZakupy::bJakoNowyClick()
{
    TTowar* linia = WybranaPozycja();
    auto* f = dynamic_cast<TFaZakupowa*>(sg->CurrentObject());
    TBazaX1* magazyn = nullptr;
    if (DialogiTestowe.WybierzMagazyn)
        magazyn = DialogiTestowe.WybierzMagazyn();
    else {
        TWoxStrings magazyny;
        WypelnijListeMagazynow(magazyny, false);
        TPickResult w;
        WybierzZListy(&magazyny, QStringLiteral("Do którego magazynu"), QStringLiteral("Dodam jako nowy towar w wybranym magazynie."), -1,
                      QStringLiteral("UWAGA, nie podawaj ilości w kolejnym okienku. Program zrobi to automatycznie."), 0, w);
        if (w.Chosen)
            magazyn = dynamic_cast<TBazaX1*>(w.Object);
    }
    // One test covers a cancelled list, an entry that is not a store and a store that is not a
    // warehouse. All three end the command before anything is added.
    if (!magazyn || !JestMagazynem(magazyn))
        AbortMsg(QString());
    // False means that the item was not added, so the grid is left alone and the row not
    // refreshed.
    if (!DodajPozycjeZakupuJakoNowy(*f, *linia, magazyn))
        AbortMsg(QString());
    odswiezPozycje();
}

// Enters the movement that is still missing for the line. The link and the difference are read
// again here and not taken from the panel, whose texts and buttons show the state at the last
// click.
void TeZakupy::bRuchClick()
{
    TTowar* linia = WybranaPozycja();
    auto* f = dynamic_cast<TFaZakupowa*>(sg->CurrentObject());
    if (!TowarMagazynu(*linia))
        MsgErrorAbortJoin({QStringLiteral("Potrzebne jest powiązanie z magazynem!")});
    const TStanyTowaru s = StanTowaru(*linia);
    // Nothing is missing, so there is no movement to enter and no question to ask.
    if (s.Roznica.isZero())
        return;
    if (!MsgAskJoin({QStringLiteral("Wprowadzić brakujący ruch?"), QStringLiteral("\r\n"), linia->Nazwa(),
                     zkIlosc(s.Roznica), linia->jm()}))
        AbortMsg(QString());
    UzupelnijRuchPozycjiZakupu(*f, *linia);
    odswiezPozycje();
}

// The row is noted first, because PokazPozycje fills the grid anew and hides the link panel. The
// panel is shown again last, when the row is back in place and the right line is current.
void TeZakupy::odswiezPozycje()
{
    const int wiersz = sgDolny->Row();
    PokazPozycje();
    sgDolny->SetRow(wiersz);
    PokazPowiazanie();
}

void TeZakupy::bJakToDzialaClick()
{
    MsgInfoJoin({QStringLiteral("To jest funkcja eksperymentalna."), QStringLiteral("\r\n"),
                 QStringLiteral("Po jej ustabilizowaniu dodamy możliwość automatycznej snychronizacji zakupów.")});
}

// ---- TeKoszty ----

TeKoszty::TeKoszty(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Koszty"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    zkPrzycisk(pasek, this, QStringLiteral("Nowy koszt"), b_Dodaj, [this] { bKosztClick(); });
    zkPrzycisk(pasek, this, QStringLiteral("Sklonuj"), b_Dodaj, [this] { bSklonujClick(); })->setToolTip(QStringLiteral("Duplikuj"));
    zkPrzycisk(pasek, this, QStringLiteral("Korekta"), b_Zmien, [this] { bKorektaClick(); });
    const std::function<void()> rozlicz = [this] {
        zkRozlicz(*Wybrany());
        Refill();
    };
    const std::function<void()> ksiegowanie = [this] { zkFormula(Wybrany(), [this] { Refill(); }); };
    // Does the same as the download in the purchases window but points the user to the costs. The
    // toolbar row and the popup's submenu share it.
    const std::function<void()> pobierz = [this] {
        if (!ZakupyKosztyHooks.PobierzZakupyKSEF)
            MsgErrorAbortJoin({QStringLiteral("Pobieranie faktur z KSEF nie jest dostępne w tej wersji programu.")});
        ZakupyKosztyHooks.PobierzZakupyKSEF();
        Refill();
        MsgInfoJoin({QStringLiteral("Przejdź do modułu FAKTURY KSEF."), QStringLiteral("\r\n"),
                     QStringLiteral("Trzeba wykonać synchronizację i dekretację faktur, aby pojawiły się w kosztach.")});
    };
    zkPrzycisk(pasek, this, QStringLiteral("Rozlicz"), b_Zmien, rozlicz);
    zkPrzycisk(pasek, this, QStringLiteral("Księgowanie"), b_Zmien, ksiegowanie);
    zkPrzycisk(pasek, this, QStringLiteral("Dokumenty kosztowe"), b_Dodaj, [this] { bDokumentyKosztoweClick(); });
    pasek->addStretch(1);
    cbKsiegowanie = new QCheckBox(QStringLiteral("zaksięgowane"), this);
    cbDoKsiegowania = new QCheckBox(QStringLiteral("do księgowania"), this);
    // Ticked before the toggled signal is connected further down, so it does not ask for a refill.
    // On opening the register thus shows the planned booking columns and hides the booked ones.
    cbDoKsiegowania->setChecked(true);
    uklad->addLayout(pasek);
    auto* kolumny = new QHBoxLayout;
    for (QCheckBox* c : {cbKsiegowanie, cbDoKsiegowania}) {
        c->setMinimumWidth(c->sizeHint().width() + 8);
        kolumny->addWidget(c);
    }
    kolumny->addStretch(1);
    // The top bar is full at the smallest window size: the KSeF download and the confirmation
    // sit on this row.
    zkPrzycisk(kolumny, this, QStringLiteral("Pobierz koszty z KSEF"), b_Dodaj, pobierz);
    zkPrzycisk(kolumny, this, QStringLiteral("Potwierdzenie transakcji"), b_Drukuj, [this] { zkPotwierdzenie(*Wybrany()); });
    uklad->addLayout(kolumny);

    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);
    auto* strona1 = new QSplitter(Qt::Vertical, pc);
    // Some headings occur twice, such as "kwota", "kolumna" and "VAT", so a column is known by its
    // number alone. Columns 20, 21, 25, 26 and 30 show what should be booked; 22 to 24, 27 to 29
    // and 31 show what the registers hold. Refill and the colour handler rely on these numbers.
    sg = zkTabela(strona1, "sg",
                  {QStringLiteral("lp"),         QStringLiteral("data wyst."), QStringLiteral("numer nasz"),
                   QStringLiteral("numer obcy"), QStringLiteral("numer KSEF"), QStringLiteral("data KSEF"),
                   QStringLiteral("ozn"),        QStringLiteral("z dnia"),     QStringLiteral("kategoria"),
                   QStringLiteral("GTU"),        QStringLiteral("zdarzenie"),  QStringLiteral("data wpływu"),
                   QStringLiteral("dostawca"),   QStringLiteral("NIP"),        QStringLiteral("PDF"),
                   QStringLiteral("netto"),      QStringLiteral("brutto"),     QStringLiteral("do zapłaty"),
                   QStringLiteral("termin"),     QStringLiteral("powt."),      QStringLiteral("PIT"),
                   QStringLiteral("data PIT"),   QStringLiteral("Książka"),    QStringLiteral("kolumna"),
                   QStringLiteral("kwota"),      QStringLiteral("VAT"),        QStringLiteral("data VAT"),
                   QStringLiteral("VAT"),        QStringLiteral("kolumna"),    QStringLiteral("kwota"),
                   QStringLiteral("nieksięgowe"), QStringLiteral("niezaksięgowane")});
    sg->SetNazwaTabeli(QStringLiteral("Rejestr kosztów"));
    sg->SetColWidth(12, 220);
    pcDolny = new QTabWidget(strona1);
    pcDolny->setObjectName(QStringLiteral("pcDolny"));
    // An empty holder. Its contents come from OknaZakupowKosztowHooks.Wykres, which Refill calls
    // when it is set; without that hook the tab stays blank.
    pWykres = new QWidget(pcDolny);
    pWykres->setObjectName(QStringLiteral("Wykres"));
    pcDolny->addTab(pWykres, QStringLiteral("Podsumowanie"));
    sgDolny = zkTabela(pcDolny, "sgDolny",
                       {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("CN"), QStringLiteral("GTU"),
                        QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("netto"),
                        QStringLiteral("brutto"), QStringLiteral("księgowanie"), QStringLiteral("KPiR"), QStringLiteral("V7"),
                        QStringLiteral("do PIT"), QStringLiteral("do VAT")});
    pcDolny->addTab(sgDolny, QStringLiteral("Szczegóły"));
    pc->addTab(strona1, QStringLiteral("Rejestr"));
    sgK = zkTabela(pc, "sgK", zkKolumnyKsiegowania);
    pc->addTab(sgK, QStringLiteral("Księgowanie"));
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
    for (QCheckBox* c : {cbKsiegowanie, cbDoKsiegowania})
        connect(c, &QCheckBox::toggled, this, [this] { RunHandler([this] { Refill(); }); });

    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = QKeySequence()) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [this, akcja] { RunHandler(akcja); });
        if (!skrot.isEmpty())
            zkSkrot(a, sg, skrot);
    };
    pozycja(QStringLiteral("Nowy koszt..."), [this] { bKosztClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    pozycja(QStringLiteral("Sklonuj..."), [this] { bSklonujClick(); });
    pozycja(QStringLiteral("Wprowadź korektę..."), [this] { bKorektaClick(); });
    pozycja(QStringLiteral("Płatności do faktury"), rozlicz);
    pozycja(QStringLiteral("Formuła księgowania..."), ksiegowanie, QKeySequence(Qt::CTRL | Qt::Key_W));
    pozycja(QStringLiteral("Dokumenty kosztowe..."), [this] { bDokumentyKosztoweClick(); });
    pm->addMenu(QStringLiteral("API KSEF"))
        ->addAction(QStringLiteral("Pobierz moje faktury kosztowe"), this, [pobierz] { RunHandler(pobierz); });
    pozycja(QStringLiteral("Sprawdź status VAT kontrahenta"), [this] {
        TFaKosztowa* k = Wybrany();
        // A supplier without a tax number cannot be looked up, so this is told before the service
        // itself is tested.
        if (k->NIPnabywcy().isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Dostawca tego kosztu nie ma numeru NIP."), QStringLiteral("\r\n"), k->Numer()});
        if (!UslugiRejestrow.PokazBialaListe)
            MsgErrorAbortJoin({QStringLiteral("Sprawdzanie statusu VAT nie jest dostępne w tej wersji programu.")});
        UslugiRejestrow.PokazBialaListe(k->NIPnabywcy());
    });
    pozycja(
        QStringLiteral("Zmień..."),
        [this] {
            // a missing selection is said, as for the other commands of the list; the grid
            // re-reads a record changed meanwhile and refreshes its row
            Wybrany();
            if (EdytujWybrany(pc->currentIndex() == 1 ? sgK : sg))
                Refill();
        },
        QKeySequence(Qt::ALT | Qt::Key_Return));
    pozycja(QStringLiteral("Drukuj"), [this] { Wybrany()->Drukuj(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    pozycja(QStringLiteral("Nota korygująca..."), [this] { zkNotaKorygujaca(*Wybrany()); });
    pozycja(QStringLiteral("Potwierdzenie transakcji"), [this] { zkPotwierdzenie(*Wybrany()); });
    pozycja(QStringLiteral("Drukuj wykaz..."), [this] {
        // The heading of the printout is the main window's period. Without a main window or its
        // filter bar the heading is empty and the table is printed all the same.
        DrukujTabele(sg, GlowneOkno() && GlowneOkno()->belka ? GlowneOkno()->belka->GetOkresTekst() : QString(), 1);
    });
    pozycja(QStringLiteral("Zakupy »"), [] { UruchomOkno(QStringLiteral("TeZakupy")); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); Refill(); }); };
    // a cost's line is edited as every list edits its record: a stale one is refused, the row redrawn
    sgDolny->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sgDolny); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazPozycje(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* k = dynamic_cast<TFaKosztowa*>(obj);
        if (sel || !k)
            return;
        // Colours the whole row of a cost with a fixed asset behind it. The tests that follow may
        // still replace it with amber in a single cell, so a missing date shows even on such a
        // row.
        if (!k->GUID_SrodkaTrwalegoKosztu().isEmpty())
            brush = zkJasnyNiebieski;
        const QString nip = k->NIPnabywcy();
        // Dates carry the time of day as a fraction, so the KSeF date and the date of receipt are
        // compared by whole days: 45000.25 and 45000.75 are the same day, 45001.10 is not. Column
        // 11 is amber when the receipt date is missing or falls on another day than the KSeF
        // number; without a KSeF date only the first test counts.
        bool amber = (col == 1 && k->DataWystawienia() == 0) || (col == 3 && !k->NumerObcyPoprawny()) ||
                     (col == 7 && k->DataOryginalnejFaktury() == 0) ||
                     (col == 11 && (k->DataWplywu() == 0 || (k->DataNumeruKSEF() != 0 &&
                                                              std::floor(k->DataNumeruKSEF()) != std::floor(k->DataWplywu())))) ||
                     (col == 12 && IsDaneEmpty(k->NabywcaIfAny())) || (col == 17 && k->DoZaplaty() > Currency());
        // A number that passes the EU check is light blue and done with. Otherwise it has to pass
        // the domestic check, and amber means that both have failed.
        if (col == 13) {
            if (SprawdzNIPUE(nip).Poprawny) {
                brush = zkJasnyNiebieski;
                return;
            }
            amber = !SprawdzNIP(nip);
        }
        if (amber)
            brush = zkBursztyn;
    };
    // the category's mark: a car, or a cost outside VAT
    sg->OnGetCellGlyph = [](T_WoxGrid* g, int col, int row, int& glif) {
        // The cast is made for the category column alone; elsewhere k is null and the glyph is
        // left as it came in. The car is tested first, so a car cost that is also outside VAT
        // shows the car's mark.
        auto* k = col == 8 ? dynamic_cast<TFaKosztowa*>(g->GetObject(row)) : nullptr;
        if (k && k->DotyczySamochodu())
            glif = 138;
        else if (k && k->NieDotyczyVAT())
            glif = 26;
    };
    zkMenuKsiegowania(this, sgK, [this]() -> TFaZakupKoszt* { return Wybrany(); }, [this] { Refill(); });
    zkKsiegowanieKolory(sgK);
}

TeKoszty::~TeKoszty() = default;

void TeKoszty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

TFaKosztowa* TeKoszty::Wybrany()
{
    return zkWybrany<TFaKosztowa>(pc, sg, sgK, QStringLiteral("Przejdź na stronę Rejestr albo Księgowanie i zaznacz koszt."),
                                  QStringLiteral("Zaznacz koszt w tabeli."));
}

void TeKoszty::bKosztClick()
{
    DodajIPokaz(sg, BazaKosztow(), new TFaKosztowa(), false);
    Refill();
}

void TeKoszty::bSklonujClick()
{
    // An empty register, or a row that holds no cost, leaves everything as it was.
    auto* k = dynamic_cast<TFaKosztowa*>(sg->CurrentObject());
    // The row is read from the register grid and not through Wybrany(), so the command also works
    // from the booking page, on the cost last chosen in the register.
    if (!k)
        MsgErrorAbortJoin({QStringLiteral("Zaznacz koszt, który chcesz sklonować.")});
    DodajIPokaz(sg, BazaKosztow(), TFaKosztowa::CreateKlon(*k), false);
    Refill();
}

void TeKoszty::bKorektaClick()
{
    TFaktura* korekta = Wybrany()->UtworzKorekte(QString(), false);
    // No correction may come back, and then there is nothing to add. The refill runs in both
    // cases.
    if (korekta)
        DodajIPokaz(sg, BazaKosztow(), korekta, false);
    Refill();
}

void TeKoszty::bDokumentyKosztoweClick()
{
    TDateTime od = 0, do_ = 0;
    zkOkres(od, do_);
    // A modal window, so the next line runs after it has closed. The register is refilled whatever
    // the dialog returns, because costs saved there are already in the store.
    TeKoszty_Dokumenty::Pokaz(od, do_);
    Refill();
}

// Loads the open page, as in the purchases window, and also applies the two check boxes that
// choose the booking columns. Both boxes call this method when toggled, so a click reloads the
// costs too.
void TeKoszty::Refill()
{
    if (!pokazany_)
        return;
    TDateTime od = 0, do_ = 0;
    zkOkres(od, do_);
    const QString filtr = zkFiltr();
    if (pc->currentIndex() == 0) {
        auto nowa = std::make_unique<TwoxTempList>();
        TFaktura::WczytajListe(TFaKosztowa::StaticClass(), BazaKosztow(), *nowa, QString(), 0, 0, filtr, od, do_);
        WypelnijTabele(sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
            auto* k = dynamic_cast<TFaKosztowa*>(obj);
            if (!k)
                return;
            // Here kw supplies the planned side of the row and z the booked side, which go to
            // separate groups of columns.
            const TKwotyKsiegowania kw = zkKwoty(*k);
            const TZaksiegowanieFaktury z = ZaksiegowanieFaktury(*k);
            g->PutDate(row, 1, k->DataWystawienia());
            g->PutText(row, 2, k->Numer());
            g->PutText(row, 3, k->NrObcegoDokumentu());
            g->PutText(row, 4, k->NumerFakturyKSEF());
            g->PutDate(row, 5, k->DataNumeruKSEF());
            g->PutText(row, 6, k->Oznaczenia());
            g->PutDate(row, 7, k->DataOryginalnejFaktury());
            g->PutText(row, 8, k->ZnacznikKategorii());
            g->PutText(row, 9, k->GTU());
            g->PutText(row, 10, k->OpisZdarzenia());
            g->PutDate(row, 11, k->DataWplywu());
            g->PutObject(row, 12, k->NabywcaIfAny());
            g->PutText(row, 13, k->NIPnabywcy());
            g->PutBool(row, 14, k->JestZalacznikPDF(), pfBoolean);
            g->PutCurrency(row, 15, k->Netto(), pfCurrency);
            g->PutCurrency(row, 16, k->Brutto(), pfCurrency);
            g->PutCurrency(row, 17, k->DoZaplaty(), pfCurrency);
            g->PutDate(row, 18, k->TerminPlatnosci());
            g->PutBool(row, 19, k->Powtarzalna(), pfBoolean);
            g->PutCurrency(row, 20, kw.DoKsiazki, pfCurrency);
            g->PutDate(row, 21, kw.DataPIT);
            g->PutDate(row, 22, z.DataPIT);
            g->PutText(row, 23, z.OpisPIT);
            g->PutCurrency(row, 24, z.KwotaPIT, pfCurrency);
            g->PutCurrency(row, 25, kw.DoVAT, pfCurrency);
            g->PutDate(row, 26, kw.DataVAT);
            g->PutDate(row, 27, z.DataVAT);
            g->PutText(row, 28, z.OpisVAT);
            g->PutCurrency(row, 29, z.KwotaVAT, pfCurrency);
            g->PutCurrency(row, 30, kw.Nieksiegowe, pfCurrency);
            g->PutCurrency(row, 31, k->Brutto() - z.KwotaPIT - z.KwotaVAT, pfCurrency);
        });
        lista_ = std::move(nowa);
        // What the lines give the registers shows while "do księgowania" is ticked, what the
        // registers hold while "zaksięgowane" is.
        for (int c : {20, 21, 25, 26, 30})
            sg->SetColWidth(c, cbDoKsiegowania->isVisible() && cbDoKsiegowania->isChecked() ? 90 : 0);
        // A width of 0 hides a column and 90 brings it back, so the headings and column numbers
        // stay the same whatever is ticked. The widths are set at each refill, which also
        // overrides a width the user has dragged in these columns.
        for (int c : {22, 23, 24, 27, 28, 29, 31})
            sg->SetColWidth(c, cbKsiegowanie->isChecked() ? 90 : 0);
        PokazPozycje();
        // Called after the list has been moved into the member, because the drawing gets lista_
        // and would otherwise see the previous one.
        if (OknaZakupowKosztowHooks.Wykres)
            OknaZakupowKosztowHooks.Wykres(pWykres, *lista_);
    } else {
        auto nowa = std::make_unique<TwoxTempList>();
        TFaktura::WczytajListe(TFaKosztowa::StaticClass(), BazaKosztow(), *nowa, QString(), 0, 0, filtr, od, do_);
        // Newest first: by date of issue, then by date of receipt, then by number. Only the
        // booking page is sorted this way; the register page keeps the order in which the costs
        // were loaded. Entries that are not costs compare as equal.
        nowa->Sort([](const TObject* a, const TObject* b) {
            auto* x = dynamic_cast<const TFaKosztowa*>(a);
            auto* y = dynamic_cast<const TFaKosztowa*>(b);
            if (!x || !y)
                return 0;
            if (x->DataWystawienia() != y->DataWystawienia())
                return x->DataWystawienia() > y->DataWystawienia() ? -1 : 1;
            if (x->DataWplywu() != y->DataWplywu())
                return x->DataWplywu() > y->DataWplywu() ? -1 : 1;
            // The sign is turned to give a descending order, and the numbers are compared as text
            // without regard to case. For "K/2" and "K/10" the text "K/2" is the greater, so it
            // comes first, although 10 is more than 2.
            return -x->Numer().compare(y->Numer(), Qt::CaseInsensitive);
        });
        WypelnijTabele(sgK, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
            auto* f = dynamic_cast<TFaZakupKoszt*>(obj);
            if (!f)
                return;
            try {
                zkWierszKsiegowania(g, *f, row);
            } catch (const Exception&) {
                MsgErrorJoin({QStringLiteral("Błąd w danych, sprawdź dokument."), QStringLiteral("\r\n"), f->Numer(),
                              QStringLiteral(" · "), f->NrObcegoDokumentu()});
            }
        });
        listaK_ = std::move(nowa);
    }
}

void TeKoszty::PokazPozycje()
{
    // No cost chosen, or an empty register, hides the lines grid and leaves the previous list in
    // pozycje_, so the grid's rows still exist while it is hidden.
    auto* k = dynamic_cast<TFaKosztowa*>(sg->CurrentObject());
    sgDolny->setVisible(k != nullptr);
    if (!k)
        return;
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < k->IlePozycji(); ++i)
        if (TTowar* t = k->Pozycja(i))
            nowa->DodajObiekt(t, true);
    WypelnijTabele(sgDolny, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        g->PutText(row, 1, t->EANstr());
        g->PutText(row, 2, t->CN());
        g->PutText(row, 3, t->GTU());
        g->PutText(row, 4, t->Nazwa());
        g->PutCurrency(row, 5, t->Ilosc(), pfCurrency);
        g->PutText(row, 6, t->jm());
        g->PutCurrency(row, 7, t->NettoNaFakturze(), pfCurrency);
        g->PutCurrency(row, 8, t->BruttoNaFakturze(), pfCurrency);
        g->PutText(row, 9, t->OpisZakup());
        g->PutText(row, 10, t->OpisKsiazka());
        g->PutText(row, 11, t->OpisVAT());
        g->PutCurrency(row, 12, t->DoKsiazki(), pfCurrency);
        g->PutCurrency(row, 13, t->DoVAT(), pfCurrency);
    });
    // Replaced after the grid has been filled from the new list, so the lines it showed before are
    // not dropped too early.
    pozycje_ = std::move(nowa);
}

// ---- TeKoszty_Dokumenty ----

TeKoszty_Dokumenty::TeKoszty_Dokumenty(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dokumenty kosztowe"));
    resize(1100, 640);
    lista_ = std::make_unique<TwoxTempList>();
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bZapiszKoszt = new QPushButton(QStringLiteral("Zapisz koszt"), this);
    bZapiszKoszt->setObjectName(QStringLiteral("bZapiszKoszt"));
    auto* bEdytuj = new QPushButton(QStringLiteral("Edytuj"), this);
    auto* bKorekta = new QPushButton(QStringLiteral("Korekta wcześniejszego kosztu"), this);
    auto* bFolder = new QPushButton(QStringLiteral("Folder kosztów"), this);
    for (QPushButton* b : {bZapiszKoszt, bEdytuj, bKorekta, bFolder})
        pasek->addWidget(b);
    // a plain label: the list refills by itself on every change of the period or the filter
    bOdswiez = new TwoxClickableLabel(this);
    bOdswiez->setObjectName(QStringLiteral("bOdswiez"));
    bOdswiez->SetCaption(QStringLiteral("Odśwież"));
    bOdswiez->setMinimumSize(bOdswiez->sizeHint().width() + 24, 25);
    pasek->addWidget(bOdswiez);
    pasek->addStretch(1);
    // the window's own period: months, quarters or the year of the cost folders
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowKwartal(true);
    belka->Loaded();
    // Attached after the bar has been set up, because Refill needs the filter box, the grid and
    // the preview, which are created further down. From here on a change of period is what loads
    // the list.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
    pasek->addWidget(belka);
    eFiltr = new QLineEdit(this);
    eFiltr->setPlaceholderText(QStringLiteral("szukaj w nazwach plików"));
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refill(); }); });
    pasek->addWidget(eFiltr);
    uklad->addLayout(pasek);
    auto* podzial = new QSplitter(this);
    uklad->addWidget(podzial, 1);
    sgD = zkTabela(podzial, "sgD",
                   {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("powt"), QStringLiteral("dokument"),
                    QStringLiteral("rozmiar"), QStringLiteral("data"), QStringLiteral("jest"), QStringLiteral("nip"),
                    QStringLiteral("koszt"), QStringLiteral("do PIT"), QStringLiteral("kwota"), QStringLiteral("do VAT"),
                    QStringLiteral("kwota"), QStringLiteral("nieks."), QStringLiteral("opis"), QStringLiteral("GTU")});
    sgD->SetColWidth(3, 220);
    auto* prawa = new QWidget(podzial);
    auto* p = new QVBoxLayout(prawa);
    lbInfo = new QLabel(prawa);
    lbInfo->setWordWrap(true);
    lbInfo->setText(QStringLiteral("<h3>Faktury kosztowe</h3>Umieść w folderze kosztów dokumenty PDF odpowiadające "
                                   "poszczególnym kosztom. Nowe dokumenty będą pogrubione w tabeli. <p> Następnie naciśnij "
                                   "Zapisz koszt dla każdego nowego dokumentu. Jeśli dany PDF zezwala na wyszukiwanie, część "
                                   "danych zostanie odczytana automatycznie. <p> Wprowadzając koszty nie trzeba przepisywać "
                                   "całej faktury kosztowej. Wystarczy prawidłowo przenieść kwoty z podsumowania faktury."));
    p->addWidget(lbInfo);
    pdfView = new TwoxPodgladPdf(prawa);
    pdfView->UstawJednaStrone(true);
    p->addWidget(pdfView, 1);

    connect(bZapiszKoszt, &QPushButton::clicked, this, [this] { RunHandler([this] { bZapiszKosztClick(); }); });
    connect(bEdytuj, &QPushButton::clicked, this, [this] { RunHandler([this] { bEdytujClick(); }); });
    connect(bKorekta, &QPushButton::clicked, this, [this] { RunHandler([this] { bKorektaClick(); }); });
    connect(bFolder, &QPushButton::clicked, this, [this] {
        // Opens the cost folder for today's date, whatever period the bar shows.
        RunHandler([] { ShellOpen(TWoxFolder::GetPath(FolderKosztow, Date())); });
    });
    auto* pm = new QMenu(this);
    // Takes a method of this window, so the popup items run the same code as the buttons and meet
    // the same checks there.
    auto pozycja = [&](const QString& napis, void (TeKoszty_Dokumenty::*akcja)()) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [this, akcja] { RunHandler([this, akcja] { (this->*akcja)(); }); });
    };
    pozycja(QStringLiteral("Zapisz koszt z dokumentu..."), &TeKoszty_Dokumenty::bZapiszKosztClick);
    pozycja(QStringLiteral("Edytuj"), &TeKoszty_Dokumenty::bEdytujClick);
    pozycja(QStringLiteral("Zapisz jako korektę wcześniejszego kosztu..."), &TeKoszty_Dokumenty::bKorektaClick);
    sgD->PopupMenu = pm;
    sgD->OnClick = [this](QObject*) { RunHandler([this] { sgDClick(); }); };
    sgD->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            // A double click on empty space is passed over without a message, unlike the buttons.
            // A file with a cost opens that cost and refills only after a confirmed edit; a file
            // without one goes the way of "Zapisz koszt".
            TDokumentKosztowy* d = Wybrany();
            if (!d)
                return;
            if (TFaKosztowa* k = d->Koszt()) {
                if (k->EdytujProsto())
                    Refill();
            } else {
                bZapiszKosztClick();
            }
        });
    };
    sgD->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&,
                                  QFont& styl) {
        auto* d = dynamic_cast<TDokumentKosztowy*>(obj);
        if (sel || !d)
            return;
        TFaKosztowa* k = d->Koszt();
        if (col == 3 && !k)
            styl.setBold(true);
        // The rest concerns booking dates, which a file without a cost does not have.
        if (!k)
            return;
        const TKwotyKsiegowania kw = zkKwoty(*k);
        // The time of day is cut off before the test, so a date of 31 January 15:00 is checked as
        // 31 January and not taken as past the end of the month. Amber shows that the cost of this
        // file is booked outside the period on screen.
        auto poza = [this](TDateTime t) { return !belka->WOkresie(std::floor(t)); };
        if ((col == 9 && poza(kw.DataPIT)) || (col == 11 && poza(kw.DataVAT)))
            brush = zkBursztyn;
    };
}

// The order has to be forced by hand: C++ destroys the members before the QWidget base deletes its
// child widgets, so the grid would otherwise outlive the entries it points to.
TeKoszty_Dokumenty::~TeKoszty_Dokumenty()
{
    // The grid refers to the entries: it goes first.
    delete sgD;
    sgD = nullptr;
    // The list lets go of each entry before it is freed: the list's own end reads them.
    if (lista_)
        lista_->FreeAll();
}

bool TeKoszty_Dokumenty::Pokaz(TDateTime od, TDateTime do_)
{
    // The window lives on the stack and exec() blocks until it is closed. The period is set before
    // that, so the first show already starts from it.
    TeKoszty_Dokumenty w(TwoxForm::MainForm);
    w.UstawOkres(od, do_);
    return w.exec() == QDialog::Accepted;
}

// Takes 0 as a missing end on either side. Called with 0 and 0 on 15 May it gives 1 May to 31 May;
// with 10 March 14:00 and 0 it gives 10 March to the end of March. A given end date is used as it
// is, while the start loses its time of day.
void TeKoszty_Dokumenty::UstawOkres(TDateTime od, TDateTime do_)
{
    // Without a period the window opens on the current month.
    const TDateTime p = od != 0 ? std::trunc(od) : StartOfMonth(Date());
    belka->UstawOkres(p, do_ != 0 ? do_ : EndOfMonth(p));
}

void TeKoszty_Dokumenty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Done once only, so that a period picked by the user is not reset when the window is hidden
    // and shown again. No refill is called here; the list relies on the bar's OnChange.
    if (pokazany_)
        return;
    pokazany_ = true;
    // the window opens on the month in which the opener's period starts
    RunHandler([this] { belka->SetTypOkresu(tzMiesiac); });
}

TDokumentKosztowy* TeKoszty_Dokumenty::Wybrany() const { return dynamic_cast<TDokumentKosztowy*>(sgD->CurrentObject()); }

// Builds an entry for each cost file of the period whose name fits the filter. The previous
// entries are freed at the end, so a pointer taken from Wybrany() before this call must not be
// used after it. This is why the commands refill as their last step.
void TeKoszty_Dokumenty::Refill()
{
    const QStringList pliki = PlikiKosztow(belka->GetDataOd(), belka->GetDataDo(), eFiltr->text());
    // The old entries are freed after the grid stops showing them.
    auto stare = std::move(lista_);
    lista_ = std::make_unique<TwoxTempList>();
    for (const QString& p : pliki)
        lista_->DodajObiekt(new TDokumentKosztowy(p), true);
    WypelnijTabeleKlasy(&TDokumentKosztowy::StaticClass(), sgD, lista_.get(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* d = dynamic_cast<TDokumentKosztowy*>(obj);
                            if (!d)
                                return;
                            const QFileInfo f(d->Plik());
                            TFaKosztowa* k = d->Koszt();
                            // A file with a cost shows the date of receipt; one without has just
                            // the time of its last change to go by. Column 5 shows the latter in
                            // both cases.
                            g->PutDate(row, 1, k ? k->DataWplywu() : QDateTimeToDateTime(f.lastModified()));
                            // Only the last extension is cut off, so "faktura.01.pdf" is listed as
                            // "faktura.01".
                            g->PutText(row, 3, f.completeBaseName());
                            g->PutInteger(row, 4, f.size());
                            g->PutDate(row, 5, QDateTimeToDateTime(f.lastModified()), pfDataCzas);
                            g->PutBool(row, 6, k != nullptr, pfCheck);
                            g->PutText(row, 8, k ? k->Numer() : QStringLiteral("- nie wprowadzono"));
                            // The booking columns need a cost, so for a file not yet entered they
                            // stay empty and do not show zeros.
                            if (!k)
                                return;
                            const TKwotyKsiegowania kw = zkKwoty(*k);
                            g->PutDate(row, 9, kw.DataPIT);
                            g->PutCurrency(row, 10, kw.DoKsiazki, pfCurrency);
                            g->PutDate(row, 11, kw.DataVAT);
                            g->PutCurrency(row, 12, kw.DoVAT, pfCurrency);
                            g->PutCurrency(row, 13, kw.Nieksiegowe, pfCurrency);
                            g->PutText(row, 14, k->OpisZdarzenia());
                            g->PutText(row, 15, k->GTU());
                        },
                        this);
    if (stare)
        stare->FreeAll();
    // The current row may now be another file or none, so the preview and the button are brought
    // in line with it.
    sgDClick();
}

// Brings the right-hand side in step with the chosen row: the preview for a file, the instructions
// otherwise.
void TeKoszty_Dokumenty::sgDClick()
{
    TDokumentKosztowy* d = Wybrany();
    // The file is looked for again on disk, since it may have been moved or deleted after the list
    // was built. It then counts as having no preview, and the viewer is closed so that it does not
    // keep the previous document.
    const bool plik = d && QFileInfo::exists(d->Plik());
    if (plik)
        pdfView->Otworz(d->Plik());
    else
        pdfView->Zamknij();
    pdfView->setVisible(plik);
    lbInfo->setVisible(!plik);
    // Disabled when nothing is chosen or the file already has a cost.
    bZapiszKoszt->setEnabled(d && !d->JestKoszt());
}

void TeKoszty_Dokumenty::bZapiszKosztClick()
{
    TDokumentKosztowy* d = Wybrany();
    if (!d) {
        // an empty choice is told, not passed over in silence
        MsgInfo(QStringLiteral("Najpierw wybierz dokument na liście."));
        throw EAbort();
    }
    // The button is disabled for such a file, but the popup item comes here directly, so the check
    // is needed to avoid a second cost from one document.
    if (d->JestKoszt())
        MsgErrorAbortJoin({QStringLiteral("Ten koszt został już zapisany!")});
    TFaKosztowa* k = TFaKosztowa::CreateZDokumentu(QString(), d->Plik());
    // The store takes over the new cost, so it is not freed here. The refill then builds new
    // entries, and the file shows up with its cost.
    BazaKosztow()->AddItem(k);
    Refill();
}

void TeKoszty_Dokumenty::bEdytujClick()
{
    TDokumentKosztowy* d = Wybrany();
    if (!d) {
        // an empty choice is told, not passed over in silence
        MsgInfo(QStringLiteral("Najpierw wybierz dokument na liście."));
        throw EAbort();
    }
    TFaKosztowa* k = d->Koszt();
    if (!k)
        MsgErrorAbortJoin({QStringLiteral("Ten koszt nie został jeszcze wprowadzony!")});
    k->EdytujProsto();
    // Runs whatever the editor returned. It frees d, which is not used after this point.
    Refill();
}

void TeKoszty_Dokumenty::bKorektaClick()
{
    TDokumentKosztowy* d = Wybrany();
    if (!d) {
        // an empty choice is told, not passed over in silence
        MsgInfo(QStringLiteral("Najpierw wybierz dokument na liście."));
        throw EAbort();
    }
    QStringList teksty;
    // The texts and the costs are two lists in the same order: the index picked in one is used in
    // the other, so neither may be sorted or filtered alone.
    const QList<TFaKosztowa*> koszty = KosztyDoKorekty(&teksty);
    TPickResult w;
    WybierzZTablicy(teksty, QStringLiteral("Wybierz wcześniejszy koszt"), QString(), -1, QString(), w);
    // Giving up the choice, or an index outside the list, ends the command with nothing changed
    // and so without a refill.
    if (!w.Chosen || w.Index < 0 || w.Index >= koszty.size())
        return;
    // The correction belongs to this method until the user confirms it. If the editor is cancelled
    // or something throws, it is freed on the way out.
    std::unique_ptr<TFaktura> korekta(koszty[w.Index]->UtworzKorekte(QString(), false));
    if (!korekta)
        return;
    // Attached before the editor opens, so the user already works on a correction with its
    // document.
    korekta->SetZalacznikPDF(d->Plik());
    // Only a confirmed correction goes to the store; release() hands it over, so that it is not
    // freed a second time here.
    if (korekta->EdytujProsto())
        BazaKosztow()->AddItem(korekta.release());
    Refill();
}

// ---- Start ----

void ZarejestrujOknaZakupowKosztow()
{
    // Gives the document code a way to open the window for a cost made from a file without
    // depending on it. This function has to run at start, before a cost is taken from a document
    // or one of the windows is opened by name.
    ZakupyKosztyHooks.OknoKosztuZDokumentu = [](TFaKosztowa& k) { return TeKoszt_Dokumentu::Pokaz(k); };
    ZarejestrujOkno(QStringLiteral("TeZakupy"), FormClassOf<TeZakupy>());
    ZarejestrujOkno(QStringLiteral("TeKoszty"), FormClassOf<TeKoszty>());
    // the Księgowanie menu opens the cost documents as the costs list's button does; a tab of
    // its own starts on the current month
    ZarejestrujOkno(QStringLiteral("TeKoszty_Dokumenty"),
                    TFormClass{&TeKoszty_Dokumenty::staticMetaObject, [](QWidget* owner) -> TwoxForm* {
                                   // Needs its own factory, because the window must have a period
                                   // before it is shown. Passing 0 and 0 selects the current month
                                   // in UstawOkres, whereas Pokaz passes on the period of the
                                   // costs register.
                                   auto* w = new TeKoszty_Dokumenty(owner);
                                   w->UstawOkres(0, 0);
                                   return w;
                               }});
}
