#include "sales/ui/TeFakturyPliki.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxKwoty.h"
#include "platform/Processes.h"
#include "sales/woxPlikiFaktur.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/web/woxPodgladPdf.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

std::function<void(TDateTime&, TDateTime&, QString&)> TOkresListyFaktur::Okres;

void TOkresListyFaktur::Pobierz(TDateTime& od, TDateTime& do_, QString& szukaj)
{
    od = do_ = 0;
    szukaj.clear();
    if (Okres) {
        Okres(od, do_, szukaj);
        return;
    }
    if (GlownaBelka) {
        od = GlownaBelka->GetDataOd();
        do_ = GlownaBelka->GetDataDo();
    }
    if (GlownyFiltr)
        szukaj = GlownyFiltr->text();
}

namespace {

constexpr quint8 folderPDFFaktur = 12;
constexpr quint8 folderKopiiFaktur = 28;

QTableWidget* tabelaPlikowFaktur(QWidget* parent, const QStringList& naglowki)
{
    auto* t = new QTableWidget(0, naglowki.size(), parent);
    t->setHorizontalHeaderLabels(naglowki);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    return t;
}

void wierszPlikowFaktur(QTableWidget* t, int wiersz, const QStringList& teksty)
{
    for (int k = 0; k < teksty.size() && k < t->columnCount(); ++k)
        t->setItem(wiersz, k, new QTableWidgetItem(teksty[k]));
}

// Runs a list action; a refusal was shown already and only stops the action.
void akcjaPlikowFaktur(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
}

// An action on the chosen invoice asks for one when none is chosen, instead of doing nothing.
TFaktura* wybranaFaktura(TFaktura* f)
{
    if (!f) {
        MsgInfo(QStringLiteral("Najpierw wybierz fakturę na liście."));
        throw EAbort();
    }
    return f;
}

TFaktura* fakturaWiersza(TwoxTempList* lista, QTableWidget* t, int wiersz)
{
    if (!lista || wiersz < 0 || wiersz >= t->rowCount())
        return nullptr;
    QTableWidgetItem* it = t->item(wiersz, 0);
    if (!it)
        return nullptr;
    const int i = it->data(Qt::UserRole).toInt();
    return i >= 0 && i < lista->Count() ? dynamic_cast<TFaktura*>(lista->GetItem(i)) : nullptr;
}

void otworzFolderFaktur(quint8 rodzaj)
{
    const QString folder = TWoxFolder::GetPath(rodzaj, Now());
    if (!folder.isEmpty())
        platform::openWithDesktop(folder);
}

// The recipient party as one line of the grid.
QString nabywcaFaktury(TWoxBaseObject* nabywca)
{
    auto* d = dynamic_cast<TDane*>(nabywca);
    // plain text: the table shows no mail link
    return SafeDaneText(d, 0).simplified();
}

template <class W> W* pokazOknoFaktur(QWidget* owner)
{
    auto* w = new W(owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace

// The grid's texts go into the program's grid, which prints them as a table.
int DrukujTabeleFaktur(QTableWidget* tabela, QWidget* okno, const QString& tytul)
{
    if (tabela->rowCount() == 0) {
        MsgInfo(QStringLiteral("Lista jest pusta, nie ma czego drukować."));
        return 0;
    }
    return DrukujTabeleTekstow(tabela, okno, tytul, 0);
}

// ---------------- Wydruki faktur / Faktury EJ ----------------

TeFaktury_Wydruki::TeFaktury_Wydruki(QWidget* owner, bool ej) : TwoxForm(owner), ej_(ej)
{
    setWindowTitle(ej ? QStringLiteral("Faktury EJ") : QStringLiteral("Wydruki faktur"));
    lista_ = std::make_unique<TwoxTempList>(BazaFaktur() ? BazaFaktur()->Count() : 0);
    auto* l = new QHBoxLayout(this);
    QStringList kolumny{QStringLiteral("data wyst."), QStringLiteral("numer"), QStringLiteral("nabywca"),
                        QStringLiteral("data PDF"), QStringLiteral("rozmiar")};
    if (ej)
        kolumny << QStringLiteral("data EJ") << QStringLiteral("rozmiar");
    sgW = tabelaPlikowFaktur(this, kolumny);
    l->addWidget(sgW, 3);
    auto* prawy = new QVBoxLayout();
    l->addLayout(prawy, 2);
    podglad = new QStackedWidget(this);
    strona = new QTextBrowser(this);
    strona->setOpenLinks(false);
    widokPdf = new TwoxPodgladPdf(this);
    widokPdf->UstawDoSzerokosci(false);
    podglad->addWidget(strona);
    podglad->addWidget(widokPdf);
    prawy->addWidget(podglad, 1);
    auto* przyciski = new QHBoxLayout();
    prawy->addLayout(przyciski);
    bFolderPDF = new QPushButton(QStringLiteral("Folder PDF"), this);
    przyciski->addWidget(bFolderPDF);
    if (ej) {
        bKopia = new QPushButton(QStringLiteral("Kopia elektroniczna"), this);
        przyciski->addWidget(bKopia);
    }
    bWyslij = new QPushButton(QStringLiteral("Wyślij mailem"), this);
    bDrukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    przyciski->addWidget(bWyslij);
    przyciski->addWidget(bDrukuj);
    resize(1100, 600);

    connect(bFolderPDF, &QPushButton::clicked, this, [this] { bFolderDokumentowClick(); });
    connect(bWyslij, &QPushButton::clicked, this, [this] { bWyslijPDFClick(); });
    connect(bDrukuj, &QPushButton::clicked, this, [this] { WykonajplikPDF1Click(); });
    connect(strona, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { Nawigacja(u.toString()); });
    connect(sgW, &QTableWidget::cellClicked, this, [this](int r, int) {
        zapamietana_ = fakturaWiersza(lista_.get(), sgW, r);
        Podglad();
    });
    connect(sgW, &QTableWidget::currentCellChanged, this, [this] { Podglad(); });

    pmW = new QMenu(this);
    pmW->addAction(QStringLiteral("Wyślij mailem"), this, [this] { bWyslijPDFClick(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Wykonaj plik PDF"), this, [this] { WykonajplikPDF1Click(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Pokaż folder PDF"), this, [this] { bFolderDokumentowClick(); });
    connect(sgW, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pmW->popup(sgW->mapToGlobal(p)); });
    Podglad();
}

TeFaktury_Wydruki::~TeFaktury_Wydruki() = default;

TeFaktury_Wydruki* TeFaktury_Wydruki::Pokaz(QWidget* owner) { return pokazOknoFaktur<TeFaktury_Wydruki>(owner); }

void TeFaktury_Wydruki::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (!gotowy_) {
        gotowy_ = true;
        Refill();
    }
}

QStringList TeFaktury_Wydruki::Wiersz(TFaktura& f)
{
    const TPlikFaktury pdf = CzytajPlikFaktury(f.GetPdfFileName());
    auto* nabywca = f.GetOdbiorca();
    return {DateTimeToQDate(f.DataWystawienia()).toString(QStringLiteral("yyyy-MM-dd")), f.Numer(),
            nabywcaFaktury(nabywca), DataPlikuTekst(pdf), RozmiarPlikuTekst(pdf)};
}

void TeFaktury_Wydruki::OdswiezWiersz(int wiersz)
{
    if (TFaktura* f = fakturaWiersza(lista_.get(), sgW, wiersz)) {
        const int indeks = sgW->item(wiersz, 0)->data(Qt::UserRole).toInt();
        wierszPlikowFaktur(sgW, wiersz, Wiersz(*f));
        sgW->item(wiersz, 0)->setData(Qt::UserRole, indeks);
    }
}

void TeFaktury_Wydruki::Refill()
{
    if (!gotowy_)
        return;
    TDateTime od, do_;
    QString szukaj;
    TOkresListyFaktur::Pobierz(od, do_, szukaj);
    WczytajFakturyOkresu(*lista_, od, do_, szukaj);
    const QSignalBlocker blokada(sgW);
    sgW->setRowCount(lista_->Count());
    int wybor = -1;
    for (int i = 0; i < lista_->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(lista_->GetItem(i));
        wierszPlikowFaktur(sgW, i, f ? Wiersz(*f) : QStringList(QString()));
        if (!sgW->item(i, 0))
            sgW->setItem(i, 0, new QTableWidgetItem());
        sgW->item(i, 0)->setData(Qt::UserRole, i);
        if (f && f == zapamietana_)
            wybor = i;
    }
    // The copies' list starts at the top after each fill.
    if (wybor < 0 || ej_)
        zapamietana_ = ej_ ? zapamietana_ : nullptr;
    sgW->setCurrentCell(!ej_ && wybor >= 0 ? wybor : (sgW->rowCount() ? 0 : -1), 0);
    Podglad();
}

TFaktura* TeFaktury_Wydruki::Wybrana() const { return fakturaWiersza(lista_.get(), sgW, sgW->currentRow()); }

void TeFaktury_Wydruki::WybierzFakture(TFaktura* f)
{
    for (int r = 0; r < sgW->rowCount(); ++r)
        if (fakturaWiersza(lista_.get(), sgW, r) == f) {
            sgW->setCurrentCell(r, 0);
            zapamietana_ = f;
            Podglad();
            return;
        }
}

void TeFaktury_Wydruki::Podglad()
{
    TFaktura* f = Wybrana();
    QString pdf;
    if (f) {
        pdf = f->GetPdfFileName();
        if (!QFileInfo(pdf).isFile() && ej_)
            pdf = NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf"));
        if (!QFileInfo(pdf).isFile())
            pdf.clear();
    }
    PokazanyPdf = pdf;
    if (!pdf.isEmpty()) {
        PokazanaStrona.clear();
        widokPdf->Otworz(pdf);
        podglad->setCurrentWidget(widokPdf);
        return;
    }
    widokPdf->Zamknij();
    PokazanaStrona = StronaPodgladuFaktury(!f ? TPodgladFaktury::BrakFaktury
                                              : ej_ ? TPodgladFaktury::BrakWydrukuZLinkiem : TPodgladFaktury::BrakWydruku);
    strona->setHtml(PokazanaStrona);
    podglad->setCurrentWidget(strona);
}

bool TeFaktury_Wydruki::Nawigacja(const QString& adres)
{
    bool drukuj = false;
    if (!AdresWox(adres, drukuj))
        return false;
    if (drukuj)
        WykonajplikPDF1Click();
    return true;
}

void TeFaktury_Wydruki::WykonajplikPDF1Click()
{
    akcjaPlikowFaktur([this] {
        TFaktura* f = wybranaFaktura(Wybrana());
        f->MakePdf(f->GetPdfFileName());
        OdswiezWiersz(sgW->currentRow());
        Podglad();
    });
}

void TeFaktury_Wydruki::bWyslijPDFClick()
{
    akcjaPlikowFaktur([this] {
        TFaktura* f = wybranaFaktura(Wybrana());
        if (ej_ && f->Brudnopis())
            MsgErrorAbortJoin({QStringLiteral("Nie można wysłać brudnopisu.")});
        f->EnsurePdf();
        // a PDF made for the mail is shown at once, as after "Drukuj"
        OdswiezWiersz(sgW->currentRow());
        Podglad();
    });
}

void TeFaktury_Wydruki::bFolderDokumentowClick() { otworzFolderFaktur(folderPDFFaktur); }

TeFakturyEJ::TeFakturyEJ(QWidget* owner) : TeFaktury_Wydruki(owner, true)
{
    pmW->clear();
    pmW->addAction(QStringLiteral("Wyślij mailem"), this, [this] { bWyslijPDFClick(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Wykonaj plik PDF"), this, [this] { WykonajplikPDF1Click(); });
    pmW->addAction(QStringLiteral("Wyślij mailem PDF"), this, [this] { bWyslijPDFClick(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Wykonaj kopię elektroniczną"), this, [this] { Wykonajkopielektroniczn1Click(); });
    pmW->addAction(QStringLiteral("Weryfikuj kopię elektroniczną"), this, [this] { Weryfikujkopielektroniczn1Click(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Pokaż folder PDF"), this, [this] { bFolderDokumentowClick(); });
    pmW->addAction(QStringLiteral("Pokaż folder kopii elektronicznej"), this, [this] { bFolderEJClick(); });
    connect(bKopia, &QPushButton::clicked, this, [this] { bFolderEJClick(); });
}

TeFakturyEJ* TeFakturyEJ::Pokaz(QWidget* owner) { return pokazOknoFaktur<TeFakturyEJ>(owner); }

QStringList TeFakturyEJ::Wiersz(TFaktura& f)
{
    QStringList w = TeFaktury_Wydruki::Wiersz(f);
    const TPlikFaktury kopia = CzytajPlikFaktury(NazwaPlikuKopiiFaktury(f, QStringLiteral(".pdf")));
    w << DataPlikuTekst(kopia) << RozmiarPlikuTekst(kopia);
    return w;
}

void TeFakturyEJ::Wykonajkopielektroniczn1Click()
{
    akcjaPlikowFaktur([this] {
        TFaktura* f = wybranaFaktura(Wybrana());
        const QString pdf = NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf"));
        if (QFileInfo::exists(pdf))
            MsgErrorAbortJoin({QStringLiteral("Ta faktura ma już kopię elektroniczną."), QStringLiteral("\r\n"), pdf});
        ZapiszKopieFaktury(*f);
        OdswiezWiersz(sgW->currentRow());
        Podglad();
    });
}

void TeFakturyEJ::Weryfikujkopielektroniczn1Click()
{
    akcjaPlikowFaktur([this] {
        QList<int> wiersze;
        for (const QModelIndex& i : sgW->selectionModel()->selectedRows())
            wiersze << i.row();
        std::sort(wiersze.begin(), wiersze.end());
        QList<TFaktura*> faktury;
        for (int r : wiersze)
            if (TFaktura* f = fakturaWiersza(lista_.get(), sgW, r))
                faktury << f;
        TUslugiWeryfikacji uslugi;
        uslugi.Pytanie = [](const QString& p) { return MsgAsk(p); };
        const TWeryfikacjaKopii w = WeryfikujKopieFaktur(faktury, uslugi);
        for (int r : wiersze)
            OdswiezWiersz(r);
        MsgInfo(OpisWeryfikacjiKopii(w));
    });
}

void TeFakturyEJ::bFolderEJClick() { otworzFolderFaktur(folderKopiiFaktur); }

// ---------------- Księgowanie faktur ----------------

TeFaktury_Ksiegowanie::TeFaktury_Ksiegowanie(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Księgowanie faktur"));
    lista_ = std::make_unique<TwoxTempList>(BazaFaktur() ? BazaFaktur()->Count() : 0);
    auto* l = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout();
    l->addLayout(pasek);
    auto* bFormuly = new QPushButton(QStringLiteral("Formuły księgowania"), this);
    auto* bDrukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    auto* bWiecej = new QPushButton(QStringLiteral("Więcej"), this);
    pasek->addWidget(bFormuly);
    pasek->addWidget(bDrukuj);
    pasek->addWidget(bWiecej);
    pasek->addStretch();
    sgK = tabelaPlikowFaktur(
        this, {QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("opis zdarzenia"), QStringLiteral("GTU"),
               QStringLiteral("netto"), QStringLiteral("VAT"), QStringLiteral("brutto"), QStringLiteral("Książka"),
               QStringLiteral("kolumna"), QStringLiteral("kwota"), QStringLiteral("VAT"), QStringLiteral("kolumna"),
               QStringLiteral("kwota"), QStringLiteral("nieksięgowe"), QStringLiteral("K miesiąc"), QStringLiteral("K OK"),
               QStringLiteral("suma K"), QStringLiteral("R miesiąc"), QStringLiteral("R OK"), QStringLiteral("suma R"),
               QStringLiteral("V miesiąc"), QStringLiteral("V OK"), QStringLiteral("suma V")});
    l->addWidget(sgK, 1);
    resize(1200, 600);
    pmKsiegowanie = new QMenu(this);
    pmKsiegowanie->addAction(QStringLiteral("Formuły księgowania..."), this, [this] { FormulyKsiegowania(); });
    pmKsiegowanie->addSeparator();
    pmKsiegowanie->addAction(QStringLiteral("Zaksięguj do Książki"), this, [this] { ZaksiegujDoKsiazki(); });
    pmKsiegowanie->addAction(QStringLiteral("Zaksięguj do VAT"), this, [this] { ZaksiegujDoVAT(); });
    bWiecej->setMenu(pmKsiegowanie);
    connect(bFormuly, &QPushButton::clicked, this, [this] { FormulyKsiegowania(); });
    connect(bDrukuj, &QPushButton::clicked, this, [this] { DrukujWykaz(); });
    connect(sgK, &QTableWidget::cellDoubleClicked, this, [this] { FormulyKsiegowania(); });
    connect(sgK, &QTableWidget::cellClicked, this, [this](int r, int) { zapamietana_ = fakturaWiersza(lista_.get(), sgK, r); });
    connect(sgK, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmKsiegowanie->popup(sgK->mapToGlobal(p)); });
}

TeFaktury_Ksiegowanie::~TeFaktury_Ksiegowanie() = default;

TeFaktury_Ksiegowanie* TeFaktury_Ksiegowanie::Pokaz(QWidget* owner) { return pokazOknoFaktur<TeFaktury_Ksiegowanie>(owner); }

void TeFaktury_Ksiegowanie::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (!gotowy_) {
        gotowy_ = true;
        Refill();
    }
}

void TeFaktury_Ksiegowanie::OdswiezWiersz(int wiersz)
{
    if (TFaktura* f = fakturaWiersza(lista_.get(), sgK, wiersz)) {
        const int indeks = sgK->item(wiersz, 0)->data(Qt::UserRole).toInt();
        wierszPlikowFaktur(sgK, wiersz, WierszKsiegowaniaFaktury(*f));
        sgK->item(wiersz, 0)->setData(Qt::UserRole, indeks);
    }
}

void TeFaktury_Ksiegowanie::Refill()
{
    if (!gotowy_)
        return;
    TDateTime od, do_;
    QString szukaj;
    TOkresListyFaktur::Pobierz(od, do_, szukaj);
    WczytajFakturyOkresu(*lista_, od, do_, szukaj);
    sgK->setRowCount(lista_->Count());
    int wybor = -1;
    for (int i = 0; i < lista_->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(lista_->GetItem(i));
        wierszPlikowFaktur(sgK, i, f ? WierszKsiegowaniaFaktury(*f) : QStringList(QString()));
        if (!sgK->item(i, 0))
            sgK->setItem(i, 0, new QTableWidgetItem());
        sgK->item(i, 0)->setData(Qt::UserRole, i);
        if (f && f == zapamietana_)
            wybor = i;
    }
    if (wybor >= 0)
        sgK->setCurrentCell(wybor, 0);
    else
        zapamietana_ = nullptr;
}

TFaktura* TeFaktury_Ksiegowanie::Wybrana() const { return fakturaWiersza(lista_.get(), sgK, sgK->currentRow()); }

void TeFaktury_Ksiegowanie::FormulyKsiegowania()
{
    akcjaPlikowFaktur([this] {
        QList<int> wiersze;
        for (const QModelIndex& i : sgK->selectionModel()->selectedRows())
            wiersze << i.row();
        std::sort(wiersze.begin(), wiersze.end());
        if (wiersze.size() <= 1) {
            wybranaFaktura(Wybrana())->EdytujFormulyKsiegowania();
            OdswiezWiersz(sgK->currentRow());
            return;
        }
        // the lines' window changes every line of the chosen invoices; the list it gets is a copy
        TwoxTempList wybrane;
        for (int r : wiersze)
            if (TFaktura* f = fakturaWiersza(lista_.get(), sgK, r))
                wybrane.Add(f);
        if (EdytujFormuleKsiegowaniaFaktur(wybrane))
            for (int r : wiersze)
                OdswiezWiersz(r);
    });
}

void TeFaktury_Ksiegowanie::zaksieguj(const std::function<bool(TFaktura&)>& hak, const QString& niedostepne)
{
    akcjaPlikowFaktur([&] {
        TFaktura* f = wybranaFaktura(Wybrana());
        if (!hak)
            MsgErrorAbortJoin({niedostepne});
        hak(*f);
        OdswiezWiersz(sgK->currentRow());
    });
}

void TeFaktury_Ksiegowanie::ZaksiegujDoKsiazki()
{
    zaksieguj(KsiegowanieFakturHooks.ZaksiegujDoKsiazki,
              QStringLiteral("Księgowanie do książki nie jest dostępne w tej wersji programu."));
}

void TeFaktury_Ksiegowanie::ZaksiegujDoVAT()
{
    zaksieguj(KsiegowanieFakturHooks.ZaksiegujDoVAT,
              QStringLiteral("Księgowanie do rejestru VAT nie jest dostępne w tej wersji programu."));
}

void TeFaktury_Ksiegowanie::DrukujWykaz()
{
    akcjaPlikowFaktur([this] {
        DrukujTabeleFaktur(sgK, this, GlownaBelka ? GlownaBelka->GetOkresTekst() : QString());
    });
}

// ---------------- Brudnopisy faktur ----------------

TeFaktury_Brudnopisy::TeFaktury_Brudnopisy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Brudnopisy faktur"));
    lista_ = std::make_unique<TwoxTempList>();
    auto* l = new QVBoxLayout(this);
    baner = new QLabel(QStringLiteral("W związku z wejściem obowiązkowego e-fakturowania, ten moduł przestaje mieć znaczenie. "
                                      "Pozostał wyłącznie dla celów archiwalnych. Wystaw fakturę KSEF."),
                       this);
    baner->setWordWrap(true);
    l->addWidget(baner);
    auto* pasek = new QHBoxLayout();
    l->addLayout(pasek);
    bNowy = new QPushButton(QStringLiteral("Nowy brudnopis faktury"), this);
    bNowy->setEnabled(false);
    auto* bWiecej = new QPushButton(QStringLiteral("Więcej"), this);
    auto* bEdytuj = new QPushButton(QStringLiteral("Edytuj"), this);
    auto* bPodglad = new QPushButton(QStringLiteral("Podgląd wydruku"), this);
    auto* bWykaz = new QPushButton(QStringLiteral("Wykaz"), this);
    auto* bWystaw = new QPushButton(QStringLiteral("Wystaw fakturę traycyjną z tego brudnopisu"), this);
    for (QPushButton* b : {bNowy, bWiecej, bEdytuj, bPodglad, bWykaz, bWystaw})
        pasek->addWidget(b);
    pasek->addStretch();
    sg = tabelaPlikowFaktur(this, {QStringLiteral("numer"), QStringLiteral("GTU"), QStringLiteral("data wyst."),
                                   QStringLiteral("data sprzed."), QStringLiteral("nabywca"), QStringLiteral("NIP"),
                                   QStringLiteral("netto"), QStringLiteral("brutto")});
    l->addWidget(sg, 1);
    resize(1000, 550);
    pm = new QMenu(this);
    QAction* nowy = pm->addAction(QStringLiteral("Nowy brudnopis faktury VAT..."));
    nowy->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    nowy->setEnabled(false);
    pm->addSeparator();
    QAction* zmien = pm->addAction(QStringLiteral("Zmień"), this, [this] { Zmien(); });
    zmien->setShortcut(QKeySequence(QStringLiteral("Alt+Return")));
    zmien->setShortcutContext(Qt::WindowShortcut);
    addAction(zmien);
    pm->addAction(QStringLiteral("Wystaw fakturę z tego brudnopisu"), this, [this] { WystawFakture(); });
    pm->addSeparator();
    pm->addAction(QStringLiteral("Podgląd wydruku..."), this, [this] { PodgladWydruku(); });
    pm->addSeparator();
    pm->addAction(QStringLiteral("Drukuj wykaz"), this, [this] { DrukujWykaz(); });
    bWiecej->setMenu(pm);
    connect(bEdytuj, &QPushButton::clicked, this, [this] { Zmien(); });
    connect(bPodglad, &QPushButton::clicked, this, [this] { PodgladWydruku(); });
    connect(bWykaz, &QPushButton::clicked, this, [this] { DrukujWykaz(); });
    connect(bWystaw, &QPushButton::clicked, this, [this] { WystawFakture(); });
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this] { Zmien(); });
    connect(sg, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(sg->mapToGlobal(p)); });
}

TeFaktury_Brudnopisy::~TeFaktury_Brudnopisy() = default;

TeFaktury_Brudnopisy* TeFaktury_Brudnopisy::Pokaz(QWidget* owner) { return pokazOknoFaktur<TeFaktury_Brudnopisy>(owner); }

void TeFaktury_Brudnopisy::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    gotowy_ = true;
    Refill();
}

void TeFaktury_Brudnopisy::Refill()
{
    lista_->Oproznij();
    WczytajBrudnopisy(*lista_);
    sg->setRowCount(lista_->Count());
    for (int i = 0; i < lista_->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(lista_->GetItem(i));
        if (f) {
            auto* nabywca = f->GetOdbiorca();
            wierszPlikowFaktur(
                sg, i,
                {f->Numer(), f->GTU(), DateTimeToQDate(f->DataWystawienia()).toString(QStringLiteral("yyyy-MM-dd")),
                 DateTimeToQDate(f->DataSprzedazy()).toString(QStringLiteral("yyyy-MM-dd")),
                 nabywcaFaktury(nabywca), f->NIPnabywcy(),
                 FormatAmount(f->Netto(), 2), FormatAmount(f->Brutto(), 2)});
        }
        if (!sg->item(i, 0))
            sg->setItem(i, 0, new QTableWidgetItem());
        sg->item(i, 0)->setData(Qt::UserRole, i);
    }
}

TFaktura* TeFaktury_Brudnopisy::Wybrany() const { return fakturaWiersza(lista_.get(), sg, sg->currentRow()); }

void TeFaktury_Brudnopisy::Zmien()
{
    akcjaPlikowFaktur([this] {
        wybranaFaktura(Wybrany())->Edytuj();
        Refill();
    });
}

void TeFaktury_Brudnopisy::WystawFakture()
{
    akcjaPlikowFaktur([this] {
        wybranaFaktura(Wybrany())->AkceptujBrudnopis();
        Refill();
    });
}

void TeFaktury_Brudnopisy::PodgladWydruku()
{
    akcjaPlikowFaktur([this] {
        wybranaFaktura(Wybrany())->DrukujRoboczy();
    });
}

void TeFaktury_Brudnopisy::DrukujWykaz()
{
    akcjaPlikowFaktur([this] { DrukujTabeleFaktur(sg, this, QStringLiteral("Brudnopisy faktur")); });
}
