#include "sales/ui/TeFaktury.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFaZaliczkowa.h"
#include "ksef/client/ksefProfil.h"
#include "documents/woxKorektyFaktur.h"
#include "documents/woxPodsumowanieStawek.h"
#include "sales/ui/TeFakturyPliki.h"
#include "sales/ui/TeKorektyKSEF.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "sales/woxWysylkaKSEF.h"
#include "core/Ustawienia.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

TFakturyListaHooks FakturyListaHooks;
std::function<bool(TDateTime)> TeFaktury::WOkresie;
std::function<QString()> TeFaktury::TekstFiltru;

namespace {

// Runs a list action; a refusal was shown already and only stops the action.
void akcjaListy(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
}

// yyyy-MM-dd, without parsing a format for every cell
QString dataListy(TDateTime d) { return d == 0 ? QString() : DateTimeToQDate(d).toString(Qt::ISODate); }
QString kwotaListy(Currency c) { return FormatAmount(c, 2); }

QStringList kolumnyListy()
{
    return {QStringLiteral("lp"),     QStringLiteral("data wyst."), QStringLiteral("numer"),   QStringLiteral("fisk"),
            QStringLiteral("data sprzed."), QStringLiteral("NIP"),  QStringLiteral("nabywca"), QStringLiteral("wal"),
            QStringLiteral("netto"),  QStringLiteral("VAT"),        QStringLiteral("brutto"),  QStringLiteral("do zapł."),
            QStringLiteral("termin"), QStringLiteral("zapłacono")};
}

// A cell of the list: it keeps its text itself, not in a list of role values, so that a list
// of 20 000 invoices makes one allocation fewer per cell. Other roles go to the base.
class KomorkaListy : public QTableWidgetItem {
public:
    explicit KomorkaListy(const QString& tekst) : QTableWidgetItem(UserType), tekst_(tekst) {}
    QVariant data(int rola) const override
    {
        return rola == Qt::DisplayRole || rola == Qt::EditRole ? QVariant(tekst_) : QTableWidgetItem::data(rola);
    }
    // a text set later goes to the base too, which tells the table
    void setData(int rola, const QVariant& wartosc) override
    {
        if (rola == Qt::DisplayRole || rola == Qt::EditRole)
            tekst_ = wartosc.toString();
        QTableWidgetItem::setData(rola, wartosc);
    }
    QTableWidgetItem* clone() const override { return new KomorkaListy(*this); }

private:
    QString tekst_;
};

// Runs the given step when the mouse goes down over the list where there is no row.
class KlikPozaWierszem : public QObject {
public:
    KlikPozaWierszem(QTableWidget* tabela, std::function<void()> krok) : QObject(tabela), tabela_(tabela), krok_(std::move(krok)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && !tabela_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid())
            krok_();
        return QObject::eventFilter(o, e);
    }

private:
    QTableWidget* tabela_;
    std::function<void()> krok_;
};

// A change of a stored invoice made as one edit: whatever fields it sets are appended together,
// as one version of the invoice in its own store, when the lock goes.
bool zmienJakoJednaEdycja(TFaktura& f, const std::function<bool()>& zmiana)
{
    f.Lock();
    bool wynik = false;
    try {
        wynik = zmiana();
    } catch (...) {
        f.Unlock();
        throw;
    }
    f.Unlock();
    return wynik;
}

// The store a new invoice made from another one joins: the source's own.
TBazaX1* bazaDokumentu(const TFaktura& f)
{
    return f.GetBazaX1() ? f.GetBazaX1() : BazaFaktur();
}

// The starting period of the list windows ("/Program/Tabele/Filtrowanie/i:IleMiesięcy[]"): a month
// when the settings cannot be read.
int ileMiesiecyListy()
{
    try {
        return Ustawienia()->GetInt(4);
    } catch (const Exception&) {
        return 1;
    }
}

QString folderPodmiot1()
{
    return TWoxFolder::PathOf(34, Date());
}

// What an invoice adds to the footer: złoty, so a foreign invoice counts at its own rate, and a
// correction by what it changes, not by its state after the change.
TSumyPozycji sumyDoStopki(TFaktura& f)
{
    TSumyPozycji s;
    TwoxObjectList* stawki = f.PodsumowanieStawek();
    for (int i = 0; i < stawki->Count(); ++i)
        if (auto* r = dynamic_cast<TPodsumowanieStawek*>(stawki->GetItem(i))) {
            s.Netto += r->Netto - r->PrzedKorektaNetto;
            s.VAT += r->VAT - r->PrzedKorektaVAT;
            s.Brutto += r->Brutto - r->PrzedKorektaBrutto;
        }
    return s;
}

} // namespace

TeFaktury::TeFaktury(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Faktury"));
    auto* l = new QVBoxLayout(this);
    tcKSEF = new QTabBar(this);
    for (const char* t : {"wszystkie", "typ KSEF", "do wysłania", "już wysłane", "poza KSEF"})
        tcKSEF->addTab(QString::fromUtf8(t));
    l->addWidget(tcKSEF);

    auto* akcje = new QHBoxLayout();
    l->addLayout(akcje);
    auto przycisk = [this, akcje](const QString& tekst) {
        auto* b = new QPushButton(tekst, this);
        akcje->addWidget(b);
        return b;
    };
    bFaktura = przycisk(QStringLiteral("Faktura"));
    bInna = przycisk(QStringLiteral("Inna"));
    auto* pmNowa = new QMenu(bInna);
    connect(pmNowa->addAction(QStringLiteral("VAT: faktura podstawowa")), &QAction::triggered, this, [this] { NowaFaktura(true); });
    pmNowa->addAction(QStringLiteral("UPR: faktura uproszczona"))->setEnabled(false);
    pmNowa->addSeparator();
    pmNowa->addAction(QStringLiteral("ZAL: faktura zaliczkowa do zamówienia KSEF"))->setEnabled(false);
    pmNowa->addAction(QStringLiteral("ROZ: faktura rozliczeniowa do zaliczek do zamówienia KSEF"))->setEnabled(false);
    pmNowa->addSeparator();
    connect(pmNowa->addAction(QStringLiteral("Tradycyjna faktura poza KSEF")), &QAction::triggered, this, [this] { NowaFaktura(false); });
    bInna->setMenu(pmNowa);
    bEdytuj = przycisk(QStringLiteral("Edytuj"));
    bFiskalizuj = przycisk(QStringLiteral("Fiskalizuj"));
    bSklonuj = przycisk(QStringLiteral("Sklonuj"));
    bRozlicz = przycisk(QStringLiteral("Rozlicz"));
    bXML = new QToolButton(this);
    bXML->setText(QStringLiteral("XML"));
    akcje->addWidget(bXML);
    bKorekta = przycisk(QStringLiteral("Korekta"));
    auto* pmKorekta = new QMenu(bKorekta);
    connect(pmKorekta->addAction(QStringLiteral("KOR: korekta w KSEF")), &QAction::triggered, this, [this] { KorektaKSEF(); });
    pmKorekta->addAction(QStringLiteral("KOR_ZAL: faktura korygująca fakturę zaliczkową do zamówienia KSEF"))->setEnabled(false);
    pmKorekta->addAction(QStringLiteral("KOR_ROZ: faktura korygująca fakturę rozliczeniową do zaliczek do zamówienia KSEF"))->setEnabled(false);
    bKorekta->setMenu(pmKorekta);
    akcje->addStretch();

    sg = new QTableWidget(0, int(kolumnyListy().size()), this);
    sg->setHorizontalHeaderLabels(kolumnyListy());
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->verticalHeader()->setVisible(false);
    sg->horizontalHeader()->setStretchLastSection(true);
    sg->setColumnHidden(3, true);
    // the footer row sums the amounts of the listed invoices, its columns under the grid's
    sgStopka = new QTableWidget(1, int(kolumnyListy().size()), this);
    sgStopka->setObjectName(QStringLiteral("sgStopka"));
    sgStopka->horizontalHeader()->setVisible(false);
    sgStopka->verticalHeader()->setVisible(false);
    sgStopka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgStopka->setSelectionMode(QAbstractItemView::NoSelection);
    sgStopka->setFocusPolicy(Qt::NoFocus);
    sgStopka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgStopka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgStopka->horizontalHeader()->setStretchLastSection(true);
    sgStopka->setColumnHidden(3, true);
    sgStopka->setFixedHeight(sgStopka->rowHeight(0) + 2 * sgStopka->frameWidth());
    connect(sg->horizontalHeader(), &QHeaderView::sectionResized, sgStopka,
            [this](int k, int, int szerokosc) { sgStopka->setColumnWidth(k, szerokosc); });
    connect(sg->horizontalScrollBar(), &QScrollBar::valueChanged, sgStopka->horizontalScrollBar(), &QScrollBar::setValue);
    auto* lewy = new QWidget(this);
    auto* lewyUklad = new QVBoxLayout(lewy);
    lewyUklad->setContentsMargins(0, 0, 0, 0);
    lewyUklad->setSpacing(0);
    lewyUklad->addWidget(sg, 1);
    lewyUklad->addWidget(sgStopka);
    auto* podzial = new QSplitter(Qt::Horizontal, this);
    podzial->addWidget(lewy);
    pWiz = new TPanelWizualizacjiKSEF(podzial);
    podzial->addWidget(pWiz);
    l->addWidget(podzial, 1);

    auto* filtry = new QHBoxLayout();
    l->addLayout(filtry);
    lbFormaPlatnosci = new QComboBox(this);
    lbStatusyZaplaty = new QComboBox(this);
    lbStatusyZaplaty->addItems({QStringLiteral("zapłata?"), QStringLiteral("zapłacone"), QStringLiteral("do zapłaty"),
                                QStringLiteral("po terminie")});
    lbJakiDok = new QComboBox(this);
    lbJakiDok->addItems({QStringLiteral("rodzaj?"), QStringLiteral("faktury"), QStringLiteral("korekty"), QStringLiteral("wewnętrzne"),
                         QStringLiteral("unijne"), QStringLiteral("marża"), QStringLiteral("zaliczkowe"), QStringLiteral("wszystkie")});
    filtry->addWidget(lbFormaPlatnosci);
    filtry->addWidget(lbStatusyZaplaty);
    filtry->addWidget(lbJakiDok);
    filtr = new TwoxFiltrEdit(this);
    filtr->setObjectName(QStringLiteral("filtr"));
    filtr->SetTimerMode(true);
    filtr->setPlaceholderText(QStringLiteral("NIP lub nazwa lub nr KSEF"));
    filtr->setMaximumWidth(220);
    filtry->addWidget(filtr);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    for (auto pozwol : {&TWoxBelkaFiltrujaca::SetAllowInnaData, &TWoxBelkaFiltrujaca::SetAllowRok, &TWoxBelkaFiltrujaca::SetAllowMiesiac,
                        &TWoxBelkaFiltrujaca::SetAllowKwartal, &TWoxBelkaFiltrujaca::SetAllowDzien, &TWoxBelkaFiltrujaca::SetAllowTyDzien,
                        &TWoxBelkaFiltrujaca::SetAllowWszystko})
        (belka->*pozwol)(true);
    belka->Loaded();
    belka->UstawOkresBiezacy(ileMiesiecyListy());
    // the starting period is no change of the user's: in timer mode it would refill the list a
    // second after the opening filled it
    belka->SetTimerMode(true);
    filtry->addWidget(belka);
    filtry->addStretch();
    bMojeFakturyKSEF = new QPushButton(QStringLiteral("Synchronizacja"), this);
    bMojeFakturyKSEF->setObjectName(QStringLiteral("bMojeFakturyKSEF"));
    filtry->addWidget(bMojeFakturyKSEF);
    bWyslijDoKSEF = new QPushButton(QStringLiteral("Wyślij do KSEF"), this);
    pmZapiszKSEF = new QMenu(bWyslijDoKSEF);
    bWyslijDoKSEF->setMenu(pmZapiszKSEF);
    connect(pmZapiszKSEF, &QMenu::aboutToShow, this, [this] { menuWysylki(); });
    bUzupelnijFakture = new QPushButton(QStringLiteral("Uzupełnij numer KSEF"), this);
    filtry->addWidget(bWyslijDoKSEF);
    filtry->addWidget(bUzupelnijFakture);
    resize(1200, 640);
    podzial->setSizes({800, 400});   // the visualisation takes a third of the width

    connect(tcKSEF, &QTabBar::currentChanged, this, [this] { Refill(); });
    filtr->OnChange = [this](T_woxEdit*) { Refill(); };
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Refill(); };
    connect(bMojeFakturyKSEF, &QPushButton::clicked, this, [this] { MojeFakturyKSEF(); });
    for (QComboBox* c : {lbFormaPlatnosci, lbStatusyZaplaty, lbJakiDok})
        connect(c, &QComboBox::activated, this, [this] { Refill(); });
    connect(sg, &QTableWidget::currentCellChanged, this, [this] { wybor(); });
    // a click on no invoice forgets the remembered one: the next refill selects nothing
    sg->viewport()->installEventFilter(new KlikPozaWierszem(sg, [this] {
        zapamietana_ = nullptr;
        sg->setCurrentItem(nullptr);
        sg->clearSelection();
    }));
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this] { Edytuj(); });
    connect(bFaktura, &QPushButton::clicked, this, [this] { NowaFaktura(true); });
    connect(bEdytuj, &QPushButton::clicked, this, [this] { Edytuj(); });
    connect(bSklonuj, &QPushButton::clicked, this, [this] { Sklonuj(); });
    connect(bRozlicz, &QPushButton::clicked, this, [this] { Rozlicz(); });
    connect(bUzupelnijFakture, &QPushButton::clicked, this, [this] { UzupelnijNumer(); });

    pm = new QMenu(this);
    auto pozycja = [this](QMenu* m, const QString& tekst, const std::function<void()>& f) {
        QAction* a = m->addAction(tekst);
        connect(a, &QAction::triggered, this, [f] { akcjaListy(f); });
        return a;
    };
    // the shortcuts work while the list has the focus; the menu shows them
    auto skrot = [this](QAction* a, const QKeySequence& klawisze) {
        a->setShortcut(klawisze);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        sg->addAction(a);
    };
    pm->setDefaultAction(pozycja(pm, QStringLiteral("Nowa faktura KSEF"), [this] { NowaFaktura(true); }));
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Korekta faktury KSEF"), [this] { KorektaKSEF(); });
    pm->addAction(QStringLiteral("Historia korekt tej faktury"))->setEnabled(false);
    pm->addSeparator();
    skrot(pozycja(pm, QStringLiteral("Sklonuj..."), [this] { Sklonuj(); }), QKeySequence(Qt::CTRL | Qt::Key_J));
    skrot(pozycja(pm, QStringLiteral("Zmień"), [this] { Edytuj(); }), QKeySequence(Qt::ALT | Qt::Key_Return));
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Status wysyłki do KSEF"), [this] { StatusWysylki(); });
    pozycja(pm, QStringLiteral("Uzupełnij numer KSEF"), [this] { UzupelnijNumer(); });
    zbudujMenuXML(pm);
    pm->addSeparator();
    menuAkcji();
    // The windows of the neighbouring units; without their hook the entry stays disabled.
    auto okno = [&](const QString& tekst, const std::function<void()>& hak) {
        QAction* a = pozycja(pm, tekst, [hak] {
            if (hak)
                hak();
        });
        a->setEnabled(static_cast<bool>(hak));
    };
    okno(QStringLiteral("Wydruki faktur..."), FakturyListaHooks.ListaWydrukow);
    okno(QStringLiteral("Księgowanie faktur..."), FakturyListaHooks.ListaKsiegowan);
    okno(QStringLiteral("Brudnopisy..."), FakturyListaHooks.Brudnopisy);
    okno(QStringLiteral("Kopie elektroniczne..."), FakturyListaHooks.KopieElektroniczne);
    QAction* ksieguj = pozycja(pm, QStringLiteral("Zaksięguj wybrane faktury"), [this] {
        if (FakturyListaHooks.Zaksieguj)
            FakturyListaHooks.Zaksieguj(WybraneDoPolecenia());
    });
    ksieguj->setEnabled(static_cast<bool>(FakturyListaHooks.Zaksieguj));
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(sg->viewport()->mapToGlobal(p)); });
}

void TeFaktury::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // the payment forms and the list read the stores as they stand now, each file looked at once
    TOperacjaBaz operacja;
    pokazany_ = false;
    pokazFiskalizacje();
    // the payment forms the stored invoices use, sorted and without repeats
    QSet<QString> formy;
    if (TBazaX1* b = BazaFaktur())
        for (int i = 0, n = b->Count(); i < n; ++i)
            if (auto* f = dynamic_cast<TFaktura*>(b->GetItem(i)); f && !f->FormaPlatnosci().isEmpty())
                formy.insert(f->FormaPlatnosci());
    QStringList lista(formy.begin(), formy.end());
    lista.sort();
    lbFormaPlatnosci->clear();
    lbFormaPlatnosci->addItem(QStringLiteral("forma płatności?"));
    lbFormaPlatnosci->addItems(lista);
    pokazany_ = true;
    Refill();
    // the tab that showed the list need not fill it again
    OznaczWypelnienie();
}

void TeFaktury::Refill()
{
    if (!pokazany_)
        return;
    ++ileWypelnien_;
    TOperacjaBaz operacja;
    static const quint8 statusy[] = {0, 2, 1, 3};
    static const quint8 rodzaje[] = {0, 1, 2, 3, 5, 4, 6, 0};
    const quint8 platnosc = statusy[std::clamp(lbStatusyZaplaty->currentIndex(), 0, 3)];
    const int jaki = std::clamp(lbJakiDok->currentIndex(), 0, 7);
    const QString forma = lbFormaPlatnosci->currentIndex() > 0 ? lbFormaPlatnosci->currentText() : QString();
    const QString szukaj = TekstFiltru ? TekstFiltru() : filtr->text().trimmed();
    // the window's own period bar; "wszystko" leaves both dates empty
    const TDateTime od = WOkresie ? 0 : belka->GetDataOd(), do_ = WOkresie ? 0 : belka->GetDataDo();
    TwoxTempList lista;
    if (jaki == 6 || jaki == 7)
        TFaktura::WczytajListeZBaz(TFaktura::StaticClass(), {BazaFaktur(), BazaZaliczek()}, lista, QString(), forma,
                                   rodzaje[jaki], platnosc, szukaj, od, do_);
    else
        TFaktura::WczytajListe(TFaktura::StaticClass(), BazaFaktur(), lista, forma, rodzaje[jaki], platnosc, szukaj, od, do_);
    faktury_.clear();
    const int zakladka = tcKSEF->currentIndex();
    for (int i = 0; i < lista.Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(lista.GetItem(i));
        if (!f || !PasujeDoZakladkiKSEF(*f, zakladka))
            continue;
        if (!WOkresie || WOkresie(f->DataWystawienia()))
            faktury_ << f;
    }
    sg->setRowCount(int(faktury_.size()));
    // The cells of the whole list are set without a notice per cell; the table is drawn once
    // they are all there.
    QSignalBlocker bezPowiadomien(sg->model());
    Currency netto, vat, brutto, doZaplaty;
    for (int i = 0; i < faktury_.size(); ++i) {
        TFaktura* f = faktury_[i];
        const TSumyPozycji s = f->SumaWalutowaStawek();
        const TSumyPozycji zl = sumyDoStopki(*f);
        netto += zl.Netto;
        vat += zl.VAT;
        brutto += zl.Brutto;
        doZaplaty += f->DoZaplaty();
        QString numer = f->Numer();
        if (f->BylaKorygowana())
            numer += QStringLiteral(" (korygowana)");
        else if (f->BylaKlonowana())
            numer += QStringLiteral(" (sklonowana)");
        const QStringList teksty{QString::number(i + 1), dataListy(f->DataWystawienia()), numer,
                                 f->Zafiskalizowana() ? QStringLiteral("TAK") : QStringLiteral("nie"), f->OkresDataSprzedazy(),
                                 f->NIPnabywcy(), f->NabywcaIfAny() ? f->NabywcaIfAny()->Nazwa() : QString(), f->KodWaluty(),
                                 kwotaListy(s.Netto), kwotaListy(s.VAT), kwotaListy(s.Brutto), kwotaListy(f->DoZaplaty()),
                                 dataListy(f->TerminPlatnosci()), dataListy(f->DataZaplaty())};
        for (int k = 0; k < teksty.size(); ++k)
            sg->setItem(i, k, new KomorkaListy(teksty[k]));
    }
    bezPowiadomien.unblock();
    sg->viewport()->update();
    const QStringList stopka{QString::number(faktury_.size()), {}, {}, {}, {}, {}, {}, {},
                             kwotaListy(netto), kwotaListy(vat), kwotaListy(brutto), kwotaListy(doZaplaty)};
    for (int k = 0; k < sgStopka->columnCount(); ++k)
        sgStopka->setItem(0, k, new KomorkaListy(k < stopka.size() ? stopka[k] : QString()));
    if (const int r = int(faktury_.indexOf(zapamietana_)); r >= 0)
        sg->setCurrentCell(r, 0);
    wybor();
}

TFaktura* TeFaktury::Wybrana() const
{
    const int r = sg->currentRow();
    return r >= 0 && r < faktury_.size() ? faktury_[r] : nullptr;
}

TFaktura* TeFaktury::WybranaDoPolecenia() const
{
    TFaktura* f = Wybrana();
    if (!f)
        MsgErrorAbortJoin({QStringLiteral("Zaznacz fakturę w tabeli.")});
    return f;
}

QList<TFaktura*> TeFaktury::WybraneDoPolecenia() const
{
    const QList<TFaktura*> out = Wybrane();
    if (out.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Zaznacz faktury w tabeli.")});
    return out;
}

QList<TFaktura*> TeFaktury::Wybrane() const
{
    QList<TFaktura*> out;
    for (const QModelIndex& i : sg->selectionModel()->selectedRows())
        if (i.row() >= 0 && i.row() < faktury_.size())
            out << faktury_[i.row()];
    return out;
}

void TeFaktury::wybor()
{
    TFaktura* f = Wybrana();
    if (f)
        zapamietana_ = f;
    bool wyslij = false, uzupelnij = false;
    try {
        if (f && f->MaBycKSEF()) {
            wyslij = WysylkaKSEFDostepna(*f);
            uzupelnij = !MaPelneDaneKSEF(*f);
        }
    } catch (const Exception&) {
        wyslij = uzupelnij = false;
    }
    bWyslijDoKSEF->setEnabled(wyslij);
    bUzupelnijFakture->setVisible(uzupelnij);
    pokazWizualizacje(f);
    for (QPushButton* b : {bEdytuj, bFiskalizuj, bSklonuj, bRozlicz, bKorekta})
        b->setEnabled(f != nullptr);
}

void TeFaktury::menuWysylki()
{
    pmZapiszKSEF->clear();
    TProfilKSEF* profil = nullptr;
    try {
        profil = ProfilKSEFFirmy();
    } catch (const Exception&) {
    }
    const QString outbox = profil ? profil->FolderOUTBOX(1) : QString();
    pmZapiszKSEF->addAction(OpisFolderu(outbox, QStringLiteral("OUTBOX")))->setEnabled(false);
    pmZapiszKSEF->addAction(OpisFolderu(folderPodmiot1(), QStringLiteral("Podmiot1")))->setEnabled(false);
    pmZapiszKSEF->addSeparator();
    QAction* zapisz = pmZapiszKSEF->addAction(QStringLiteral("Zapisz do wysyłki - przez woxKSEF"));
    TFaktura* f = Wybrana();
    bool wolny = f && !outbox.isEmpty();
    if (wolny) {
        try {
            wolny = !QFileInfo::exists(PlikOUTBOX(*f, outbox));
        } catch (const Exception&) {
            wolny = false;
        }
    }
    zapisz->setEnabled(wolny);
    connect(zapisz, &QAction::triggered, this, [this] { ZapiszDoOUTBOX(); });
    QAction* podmiot1 = pmZapiszKSEF->addAction(QStringLiteral("Zapisz w folderze Podmiot1 - wyślę przez Aplikację Podatnika"));
    podmiot1->setEnabled(f != nullptr);
    connect(podmiot1, &QAction::triggered, this, [this] { ZapiszXMLDoPliku(); });
}

void TeFaktury::NowaFaktura(bool ksef)
{
    akcjaListy([this, ksef] {
        auto* f = new TFaktura();
        f->SetMaBycKSEF(ksef);
        // the list frees an invoice its editor or the store refused
        if (!DodajDoListy(BazaFaktur(), f, false))
            return;
        zapamietana_ = f;
        Refill();
    });
}

void TeFaktury::Edytuj()
{
    akcjaListy([this] {
        // the editor works on the locked invoice: its changes are stored once, where it lives
        if (WybranaDoPolecenia()->Edytuj())
            Refill();
    });
}

void TeFaktury::Sklonuj()
{
    akcjaListy([this] {
        TFaktura* zrodlo = WybranaDoPolecenia();
        TFaktura* f = TFaktura::Klonuj(zrodlo);
        if (!f || !DodajDoListy(bazaDokumentu(*zrodlo), f, false))
            return;
        zapamietana_ = f;
        Refill();
    });
}

void TeFaktury::Rozlicz()
{
    akcjaListy([this] {
        WybranaDoPolecenia()->EdytujWplaty();
        Refill();
    });
}

void TeFaktury::ZapiszDoOUTBOX()
{
    akcjaListy([this] {
        if (TFaktura* f = WybranaDoPolecenia(); zmienJakoJednaEdycja(*f, [f] { return ZapiszDoWyslaniaKSEF(*f); }))
            Refill();
    });
}

void TeFaktury::UzupelnijNumer()
{
    akcjaListy([this] {
        if (TFaktura* f = WybranaDoPolecenia(); zmienJakoJednaEdycja(*f, [f] { return UzupelnijNumerKSEF(*f); }))
            Refill();
    });
}

void TeFaktury::KorektaKSEF()
{
    akcjaListy([this] {
        TFaktura* f = WybranaDoPolecenia();
        TTrybKorektyRes tryb;
        if (TeKorekta_Typ::Wybierz(f, tryb))
            if (TKorekta* k = TeKorekta::Wystaw(f, tryb))
                zapamietana_ = k;
    });
    Refill();
}

void TeFaktury::MojeFakturyKSEF()
{
    akcjaListy([] { UruchomOkno(QStringLiteral("TeMojeFakturyKSEF")); });
}

void TeFaktury::StatusWysylki()
{
    akcjaListy([this] {
        if (TFaktura* f = WybranaDoPolecenia(); zmienJakoJednaEdycja(*f, [f] { return TeFakturaKSEF_StatusWysylki::Pokaz(*f); }))
            Refill();
    });
}

void ZarejestrujOknoFaktur()
{
    ZarejestrujOkno(QStringLiteral("TeFaktury"), FormClassOf<TeFaktury>());
    // the Faktury menu's modules and the list's own menu open these same windows
    ZarejestrujOkno(QStringLiteral("TeFaktury_Wydruki"), FormClassOf<TeFaktury_Wydruki>());
    ZarejestrujOkno(QStringLiteral("TeFakturyEJ"), FormClassOf<TeFakturyEJ>());
    ZarejestrujOkno(QStringLiteral("TeFaktury_Ksiegowanie"), FormClassOf<TeFaktury_Ksiegowanie>());
    ZarejestrujOkno(QStringLiteral("TeFaktury_Brudnopisy"), FormClassOf<TeFaktury_Brudnopisy>());
}
