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
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxMenuLabel.h"
#include "ui/woxPageControl.h"
#include "ui/woxPanelGrida.h"
#include "sales/woxLaczeFiskalne.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSizePolicy>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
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

QStringList kolumnyListy()
{
    return {QStringLiteral("lp"),     QStringLiteral("data wyst."), QStringLiteral("numer"),   QStringLiteral("fisk"),
            QStringLiteral("data sprzed."), QStringLiteral("NIP"),  QStringLiteral("nabywca"), QStringLiteral("wal"),
            QStringLiteral("netto"),  QStringLiteral("VAT"),        QStringLiteral("brutto"),  QStringLiteral("do zapł."),
            QStringLiteral("termin"), QStringLiteral("zapłacono")};
}

// Runs the given step when the mouse goes down over the list where there is no invoice row.
class KlikPozaWierszem : public QObject {
public:
    KlikPozaWierszem(TwoxGrid* tabela, std::function<void()> krok) : QObject(tabela), tabela_(tabela), krok_(std::move(krok)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            int kol = -1, wiersz = -1;
            const bool wKomorce = tabela_->MouseToCell(static_cast<QMouseEvent*>(e)->position().toPoint(), kol, wiersz);
            if (!wKomorce || wiersz < tabela_->FirstDataRow() || wiersz > tabela_->LastDataRow())
                krok_();
        }
        return QObject::eventFilter(o, e);
    }

private:
    TwoxGrid* tabela_;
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
    tcKSEF = new TwoxTabControl(this);
    tcKSEF->setObjectName(QStringLiteral("tcKSEF"));
    tcKSEF->TabWidth = 180;
    for (const char* t : {"wszystkie", "typ KSEF", "do wysłania", "już wysłane", "poza KSEF"})
        tcKSEF->AddTab(QString::fromUtf8(t));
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

    // the grid panel's labels take a row of their own: beside eight buttons they would not fit
    panelGrida = TWoxPanelGrida::WeWlasnymWierszu(this, l);

    auto* podzial = new QSplitter(Qt::Horizontal, this);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Faktury"));
    sg->SetColCount(int(kolumnyListy().size()));
    sg->SetColumnHeaders(kolumnyListy());
    static const int szerokosci[] = {32, 80, 64, 40, 96, 40, 148, 48, 56, 40, 64, 72, 64, 88};
    for (int k = 0; k < int(std::size(szerokosci)); ++k)
        sg->SetColWidth(k, szerokosci[k]);
    sg->Loaded();
    // a corrected invoice, else a cloned one, carries its mark before the number
    sg->OnGetCellGlyph = [this](T_WoxGrid*, int kol, int wiersz, int& glif) {
        auto* f = kol == 2 ? dynamic_cast<TFaktura*>(sg->GetObject(wiersz)) : nullptr;
        if (f && f->BylaKorygowana())
            glif = 131;
        else if (f && f->BylaKlonowana())
            glif = 136;
    };
    sg->OnFooterText = [this](TwoxGrid*, int kol, QString& tekst) { return stopka(kol, tekst); };
    lista_.reset(TwoxTempList::CreateDla(BazaFaktur()));
    pWiz = new TPanelWizualizacjiKSEF(podzial);
    podzial->addWidget(pWiz);
    l->addWidget(podzial, 1);

    auto* filtry = new QHBoxLayout();
    l->addLayout(filtry);
    // the three filters open their menus from labels; the choices are given when the window shows
    auto etykieta = [this, filtry](const char* nazwa, const char* napis) {
        auto* e = new TWoxMenuLabel(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetCaption(QString::fromUtf8(napis));
        // the chosen item's caption is read whole: the text filter gives way first
        e->setSizePolicy(QSizePolicy::Minimum, e->sizePolicy().verticalPolicy());
        filtry->addWidget(e);
        return e;
    };
    lbFormaPlatnosci = etykieta("lbFormaPlatnosci", "forma płatności");
    lbStatusyZaplaty = etykieta("lbStatusyZaplaty", "zapłata?");
    lbJakiDok = etykieta("lbJakiDok", "wszystkie");
    filtr = new TwoxFiltrEdit(this);
    filtr->setObjectName(QStringLiteral("filtr"));
    filtr->SetTimerMode(true);
    filtr->setPlaceholderText(QStringLiteral("NIP lub nazwa lub nr KSEF"));
    filtr->setMaximumWidth(220);
    filtr->setMinimumWidth(120);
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
    podzial->setStretchFactor(0, 2);
    podzial->setStretchFactor(1, 1);
    podzial->setSizes({800, 400});   // the visualisation takes a third of the width

    tcKSEF->OnChange = [this](TwoxTabControl*) { akcjaListy([this] { Refill(); }); };
    filtr->OnChange = [this](T_woxEdit*) { Refill(); };
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Refill(); };
    connect(bMojeFakturyKSEF, &QPushButton::clicked, this, [this] { MojeFakturyKSEF(); });
    sg->OnClick = [this](QObject*) { wybor(); };
    // a click on no invoice forgets the remembered one: the next refill does not choose it again
    sg->viewport()->installEventFilter(new KlikPozaWierszem(sg, [this] {
        zapamietana_ = nullptr;
        pokazStan(nullptr, false);
    }));
    sg->OnDblClick = [this](TwoxGrid*) { Edytuj(); };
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
    // the shortcuts work while the list has the focus (the grid runs its menu's keys); the menu shows them
    auto skrot = [](QAction* a, const QKeySequence& klawisze) { a->setShortcut(klawisze); };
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
    // the window's menu is the grid's: a right click on an invoice opens it, and the grid panel's
    // "Więcej" drops it down
    sg->PopupMenu = pm;
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
}

TeFaktury::~TeFaktury() = default;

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
    lista.prepend(QStringLiteral("forma płatności?"));
    // a form chosen before stays chosen while the store still uses it
    const QString wybrana = wybranaForma();
    formyPlatnosci_ = lista;
    const auto wybor = [this](T_WoxMenuLabel*) { akcjaListy([this] { Refill(); }); };
    lbJakiDok->FillMenuFromArray({QStringLiteral("rodzaj?"), QStringLiteral("faktury"), QStringLiteral("korekty"),
                                  QStringLiteral("wewnętrzne"), QStringLiteral("unijne"), QStringLiteral("marża"),
                                  QStringLiteral("zaliczkowe"), QStringLiteral("wszystkie")},
                                 std::max(0, lbJakiDok->GetMenuIndex()), QString(), wybor);
    lbFormaPlatnosci->FillMenuFromArray(lista, std::max(0, int(lista.indexOf(wybrana))), QString(), wybor);
    lbStatusyZaplaty->FillMenuFromArray({QStringLiteral("zapłata?"), QStringLiteral("zapłacone"), QStringLiteral("do zapłaty"),
                                         QStringLiteral("po terminie")},
                                        std::max(0, lbStatusyZaplaty->GetMenuIndex()), QString(), wybor);
    pokazany_ = true;
    sg->SetMultiselect(true);
    panelGrida->SetGrid(sg);
    Refill();
    // the tab that showed the list need not fill it again
    OznaczWypelnienie();
}

QString TeFaktury::wybranaForma() const
{
    const int i = lbFormaPlatnosci->GetMenuIndex();
    return i > 0 && i < formyPlatnosci_.size() ? formyPlatnosci_.at(i) : QString();
}

void TeFaktury::Refill()
{
    if (!pokazany_)
        return;
    ++ileWypelnien_;
    TOperacjaBaz operacja;
    static const quint8 statusy[] = {0, 2, 1, 3};
    static const quint8 rodzaje[] = {0, 1, 2, 3, 5, 4, 6, 0};
    const quint8 platnosc = statusy[std::clamp(lbStatusyZaplaty->GetMenuIndex(), 0, 3)];
    const int jaki = std::clamp(lbJakiDok->GetMenuIndex(), 0, 7);
    const QString forma = wybranaForma();
    const QString szukaj = TekstFiltru ? TekstFiltru() : filtr->text().trimmed();
    // the window's own period bar; "wszystko" leaves both dates empty
    const TDateTime od = WOkresie ? 0 : belka->GetDataOd(), do_ = WOkresie ? 0 : belka->GetDataDo();
    TwoxTempList wczytane;
    if (jaki == 6 || jaki == 7)
        TFaktura::WczytajListeZBaz(TFaktura::StaticClass(), {BazaFaktur(), BazaZaliczek()}, wczytane, QString(), forma,
                                   rodzaje[jaki], platnosc, szukaj, od, do_);
    else
        TFaktura::WczytajListe(TFaktura::StaticClass(), BazaFaktur(), wczytane, forma, rodzaje[jaki], platnosc, szukaj, od, do_);
    // drafts and what the KSeF tab leaves out do not go into the module list
    faktury_.clear();
    lista_.reset(TwoxTempList::CreateDla(BazaFaktur()));
    const int zakladka = tcKSEF->currentIndex();
    for (int i = 0; i < wczytane.Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(wczytane.GetItem(i));
        if (!f || !PasujeDoZakladkiKSEF(*f, zakladka))
            continue;
        if (WOkresie && !WOkresie(f->DataWystawienia()))
            continue;
        faktury_ << f;
        lista_->Add(f);
    }
    // The footer counts in złoty: a foreign invoice at its own rate, a correction by what it
    // changes, not by its state after the change; the cells show the document's own currency.
    stopkaNetto_ = stopkaVAT_ = stopkaBrutto_ = Currency();
    for (TFaktura* f : faktury_) {
        const TSumyPozycji zl = sumyDoStopki(*f);
        stopkaNetto_ += zl.Netto;
        stopkaVAT_ += zl.VAT;
        stopkaBrutto_ += zl.Brutto;
    }
    if (TWoxApplication* app = WoxApplication()) {
        TPodsumowanieModulu stan;
        CallGetStanModulu(this, stan);
        app->ZapiszPodsumowanieModulu(stan.name, stan.text);
    }
    sg->BeginUpdate(QStringLiteral("Refill"));
    wypelniam_ = true;
    try {
        WypelnijTabeleKlasy(&TFaktura::StaticClass(), sg, lista_.get(), 0, false,
                            [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                                auto* f = dynamic_cast<TFaktura*>(obj);
                                if (!f)
                                    return;
                                const TSumyPozycji s = f->SumaWalutowaStawek();
                                g->PutDate(row, 1, f->DataWystawienia());
                                g->PutText(row, 2, f->Numer());
                                g->PutText(row, 3, f->Zafiskalizowana() ? QStringLiteral("TAK") : QStringLiteral("nie"));
                                g->PutText(row, 4, f->OkresDataSprzedazy());
                                g->PutText(row, 5, f->NIPnabywcy());
                                g->PutObject(row, 6, f->NabywcaIfAny());
                                g->PutText(row, 7, f->KodWaluty());
                                g->PutCurrency(row, 8, s.Netto, pfCurr00);
                                g->PutCurrency(row, 9, s.VAT, pfCurr00);
                                g->PutCurrency(row, 10, s.Brutto, pfCurr00);
                                g->PutCurrency(row, 11, f->DoZaplaty(), pfZlGr);
                                g->PutDate(row, 12, f->TerminPlatnosci(), pfData);
                                g->PutDate(row, 13, f->DataZaplaty(), pfData);
                            },
                            this);
        sg->ShowColumns(TUstawieniaLacza::Czytaj().JestFiskalizacja(), {3});
    } catch (...) {
        wypelniam_ = false;
        sg->EndUpdate(QStringLiteral("Refill"));
        throw;
    }
    sg->EndUpdate(QStringLiteral("Refill"));
    // The remembered invoice is chosen again, with its visualisation; without one the list
    // starts at its first row, which is not a click: the visualisation waits for one (an
    // opening draws the list without building a KSeF document).
    const bool zapamietana = zapamietana_ && sg->RowOfObject(zapamietana_) >= sg->FirstDataRow();
    if (zapamietana)
        sg->SelectObject(zapamietana_);
    else if (sg->GetObject(sg->FirstDataRow()))
        sg->FocusCell(sg->FirstDataCol(), sg->FirstDataRow(), true);
    wypelniam_ = false;
    pokazStan(Wybrana(), zapamietana && Wybrana() == zapamietana_);
}

bool TeFaktury::stopka(int kolumna, QString& tekst) const
{
    if (kolumna == 0) {
        tekst = QString::number(faktury_.size());
        return true;
    }
    if (kolumna == 11) {
        // What is still due, summed from the invoices themselves as the grid would sum its cells:
        // the grid's own sum builds every row of the list for this one column, and a year's list
        // waits for that before its footer shows.
        if (sg->GetColumnType(kolumna) != ctZlGr || !sg->ColumnSummed(kolumna))
            return false;
        TOperacjaBaz operacja;
        Currency doZaplaty;
        for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
            if (auto* f = dynamic_cast<TFaktura*>(sg->GetObject(r))) {
                // an invoice that cannot say leaves its cell, and so its share, empty
                try {
                    doZaplaty += f->DoZaplaty();
                } catch (...) {
                }
            }
        tekst = ZlotyText(false, doZaplaty);
        return true;
    }
    const Currency* suma = kolumna == 8 ? &stopkaNetto_ : kolumna == 9 ? &stopkaVAT_ : kolumna == 10 ? &stopkaBrutto_ : nullptr;
    if (!suma)
        return false;
    tekst = suma->isZero() ? QString() : FormatAmount(*suma, 2);
    return true;
}

TFaktura* TeFaktury::Wybrana() const
{
    return dynamic_cast<TFaktura*>(sg->CurrentObject());
}

TFaktura* TeFaktury::WybranaDoPolecenia() const
{
    if (!sg->HasCurrentObject())
        MsgErrorAbortJoin({QStringLiteral("Zaznacz fakturę w tabeli.")});
    return static_cast<TFaktura*>(sg->RequireObject(&TFaktura::StaticClass()));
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
    for (TWoxBaseObject* o : sg->SelectedObjects())
        if (auto* f = dynamic_cast<TFaktura*>(o))
            out << f;
    return out;
}

void TeFaktury::wybor()
{
    // the grid reports its first row while it is being filled: the remembered invoice is chosen after
    if (!pokazany_ || wypelniam_)
        return;
    TFaktura* f = Wybrana();
    zapamietana_ = f;
    pokazStan(f, true);
}

void TeFaktury::pokazStan(TFaktura* f, bool wizualizacja)
{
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
    pokazWizualizacje(wizualizacja ? f : nullptr);
    bXML->setEnabled(f != nullptr);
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
        // brought up to its newest stored version first; the editor works on the locked invoice
        // and its changes are stored once, where it lives
        WybranaDoPolecenia();
        if (EdytujWybrany(sg))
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
