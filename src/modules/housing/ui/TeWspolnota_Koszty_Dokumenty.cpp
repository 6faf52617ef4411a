/*
 * Pairs the PDF files found in the monthly cost folders with the costs already saved from them.
 * Refill takes the folders from Foldery(), wraps each file in a TDokumentKosztowy owned by
 * dokumenty_ and fills the grid, which only refers to those objects. Clicking a row sets the save
 * button and shows the file in the browser beside the list. Saving creates a cost from the file,
 * adds it to the cost store and refills, after which the row counts as saved. Each Refill replaces
 * the document objects, so a pointer from Wybrany() must not be used after it.
 */
#include "modules/housing/ui/TeWspolnota_Koszty_Dokumenty.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "core/woxRun.h"
#include "core/woxStrings.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Cost folders are kept per month: the folder of kind 15 for the month's first day.
constexpr quint8 kdFolderKosztow = 15;

} // namespace

TeWspolnota_Koszty_Dokumenty::TeWspolnota_Koszty_Dokumenty(QWidget* owner)
    : TWspolnotaOknoListy(owner, QStringLiteral("Dokumenty kosztowe wspólnoty"), 1100, 600)
{
    auto* pasek = new QHBoxLayout;
    bZapisz = WspPrzycisk(pasek, this, QStringLiteral("Zapisz koszt z dokumentu PDF"), "bZapisz", [this] { bZapiszClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Folder kosztów"), "bFolder", [this] { bFolderClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Odśwież"), "bOdswiez", [this] { Refill(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    auto* podzial = new QSplitter(this);
    UtworzSiatke(podzial, {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("dokument"), QStringLiteral("koszt"),
                    QStringLiteral("opis")},
               {32, 80, 220, 100, 160});
    // The browser and the grid share the splitter. It is not activated here but by the first click
    // on a row, and OnActive then draws that row.
    edge = new TwoxEdge(podzial);
    edge->setObjectName(QStringLiteral("edge"));
    podzial->addWidget(sg);
    podzial->addWidget(edge);
    podzial->setStretchFactor(0, 1);
    podzial->setStretchFactor(1, 1);
    uklad->addWidget(podzial, 1);
    auto* pm = new QMenu(this);
    WspPozycja(pm, this, QStringLiteral("Zapisz koszt z dokumentu..."), [this] { bZapiszClick(); });
    sg->PopupMenu = pm;
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sgDblClick(); }); };
    // a file without its cost in bold
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool, QColor&, QColor&, bool&, QFont& font) {
        auto* d = dynamic_cast<TDokumentKosztowy*>(obj);
        if (kol == 2 && d && !d->JestKoszt())
            font.setBold(true);
    };
    // the supplier's PDF is shown with its scripts off
    edge->AutoExtractHtml = true;
    edge->SetScriptEnabled(false);
    edge->OnActive = [this](TwoxEdge*) { RunHandler([this] { pokazWiersz(); }); };
}

// The members are destroyed right after this body, the child widgets only later with the base
// class. Without the empty fill the grid would for that time refer to documents already deleted.
TeWspolnota_Koszty_Dokumenty::~TeWspolnota_Koszty_Dokumenty()
{
    // the grid holds the references until it goes; it is emptied before they do
    TwoxTempList pusta;
    WypelnijTabele(sg, &pusta, 0, false, [](T_WoxGrid*, TWoxBaseObject*, int, TwoxFakeRow*) {}, this);
}

QStringList TeWspolnota_Koszty_Dokumenty::Foldery()
{
    QStringList foldery;
    // the folders are the months of one year: a bar on a week, a day, chosen dates or
    // everything turns to that year first, so that it shows the months listed
    const int rok = belka->GetRok();
    for (int m = 1; m <= 12; ++m) {
        // A month counts by its first day alone. With the bar on 1 April to 30 June the folders
        // are those of April, May and June; with the bar on 15 March to 20 April only April's is
        // taken, as 1 March lies outside.
        const TDateTime pierwszy = EncodeDateTime(rok, m, 1);
        if (belka->WOkresie(pierwszy))
            foldery << TWoxFolder::GetPath(kdFolderKosztow, pierwszy);
    }
    return foldery;
}

void TeWspolnota_Koszty_Dokumenty::Refill()
{
    QStringList pliki;
    const QString filtr = eFiltr->text().trimmed();
    for (const QString& folder : Foldery()) {
        TWoxStrings znalezione;
        FindFiles(&znalezione, QStringLiteral("*.pdf"), folder, fsoNoHourglass);
        for (int i = 0; i < znalezione.Count(); ++i) {
            const QString plik = znalezione.Strings(i);
            // The filter looks at the file name without its folder, so words in the path do not
            // match.
            if (filtr.isEmpty() || MatchesAllWords(filtr, QFileInfo(plik).fileName()))
                pliki << plik;
        }
    }
    // Sorting is by the full path, which keeps the files of one folder together, and a path found
    // twice gives one row.
    pliki.sort();
    pliki.removeDuplicates();
    // the grid lets go of the previous references only when it is filled with the new ones
    std::vector<std::unique_ptr<TDokumentKosztowy>> poprzednie;
    // The old documents move into a local variable and so live until this method returns, past the
    // fill of the grid below. Clearing dokumenty_ here instead would delete them while the grid
    // still refers to them.
    poprzednie.swap(dokumenty_);
    TwoxTempList lista;
    for (const QString& p : pliki) {
        dokumenty_.push_back(std::make_unique<TDokumentKosztowy>(p));
        lista.Add(dokumenty_.back().get());
    }
    WypelnijTabeleKlasy(&TDokumentKosztowy::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* d = dynamic_cast<TDokumentKosztowy*>(obj);
                            if (!d)
                                return;
                            g->PutText(row, 2, QFileInfo(d->Plik()).completeBaseName());
                            // A file with a cost shows that cost's day of receipt, number and
                            // description. One without shows the time the file was last written
                            // and "- nie", and its description stays empty.
                            if (TFaKosztowa* k = d->Koszt()) {
                                g->PutDate(row, 1, k->DataWplywu(), pfData);
                                g->PutText(row, 3, k->Numer());
                                g->PutText(row, 4, k->OpisZdarzenia());
                            } else {
                                g->PutDate(row, 1, FileWriteTime(d->Plik()), pfData);
                                g->PutText(row, 3, QStringLiteral("- nie"));
                            }
                        },
                        this);
    ustawPrzycisk();
}

TDokumentKosztowy* TeWspolnota_Koszty_Dokumenty::Wybrany() const { return dynamic_cast<TDokumentKosztowy*>(sg->CurrentObject()); }

// Saving is offered only for a selected file that has no cost yet. Called after each fill and each
// click, as both can change the answer.
void TeWspolnota_Koszty_Dokumenty::ustawPrzycisk()
{
    TDokumentKosztowy* d = Wybrany();
    bZapisz->setEnabled(d && !d->JestKoszt());
}

void TeWspolnota_Koszty_Dokumenty::pokazWiersz()
{
    // Before the browser is active there is nothing to draw on; its activation calls this method
    // again through OnActive.
    if (!edge->Active())
        return;
    TDokumentKosztowy* d = Wybrany();
    // The file may have been moved or deleted since the last Refill, so its presence is tested at
    // the moment of showing. Without a row or without the file the page with instructions appears.
    if (d && QFileInfo::exists(d->Plik())) {
        edge->SetPDF(d->Plik());
        return;
    }
    edge->SetH1(QStringLiteral("Faktury kosztowe"));
    edge->SetBody(JoinScalarValues(
        {QStringLiteral("Umieść w folderze kosztów dokumenty PDF odpowiadające poszczególnym kosztom. Nowe dokumenty będą "
                        "pogrubione w tabeli."),
         QStringLiteral("<p>"),
         QStringLiteral("Następnie naciśnij Zapisz koszt dla każdego nowego dokumentu. Jeśli dany PDF zezwala na "
                        "wyszukiwanie, część danych zostanie odczytana automatycznie."),
         QStringLiteral("<p>"),
         QStringLiteral("Wprowadzając koszty nie trzeba przepisywać całej faktury kosztowej. Wystarczy prawidłowo przenieść "
                        "kwoty z podsumowania faktury.")}));
}

void TeWspolnota_Koszty_Dokumenty::sgClick()
{
    ustawPrzycisk();
    // the browser starts with the first look at a file; its activation then shows the row
    if (!edge->Active())
        edge->SetActive(true);
    else
        pokazWiersz();
}

void TeWspolnota_Koszty_Dokumenty::bZapiszClick()
{
    TDokumentKosztowy* d = Wybrany();
    WspWymagajWiersza(d != nullptr, QStringLiteral("dokument"));
    // The menu item and the double click come here without passing the button, so its disabled
    // state is not enough and the test is repeated. The abort has to leave the method, or a second
    // cost would be made from the same file.
    if (d->JestKoszt())
        MsgErrorAbortJoin({QStringLiteral("Ten koszt został już zapisany!")});
    TFaKosztowa* k = TFaKosztowa::CreateZDokumentu(w_ ? w_->sGUID() : QString(), d->Plik());
    // The cost is stored at once without opening an editor; the amounts can be completed later
    // with a double click on the row. The refill deletes the document d points to, so nothing may
    // read d after it.
    BazaKosztow()->AddItem(k);
    Refill();
}

void TeWspolnota_Koszty_Dokumenty::sgDblClick()
{
    TDokumentKosztowy* d = Wybrany();
    WspWymagajWiersza(d != nullptr, QStringLiteral("dokument"));
    // A double click edits the cost of a file that has one and saves a new cost for a file that
    // has none. After editing, the list is read again only when EdytujProsto() reports true.
    if (TFaKosztowa* k = d->Koszt()) {
        if (k->EdytujProsto())
            Refill();
        return;
    }
    bZapiszClick();
}

// Asks for the path without a month, so unlike Foldery() it does not depend on the period of the
// bar.
void TeWspolnota_Koszty_Dokumenty::bFolderClick() { ShellOpen(TWoxFolder::GetPath(kdFolderKosztow)); }

bool TeWspolnota_Koszty_Dokumenty::Pokaz(TWspolnota& wspolnota)
{
    return WspPokazOknoListy<TeWspolnota_Koszty_Dokumenty>(wspolnota);
}
