/*
 * Edits one repair order in a window: the constructor builds and wires the widgets, Wczytaj
 * attaches an order and copies its values in, and bGotoweClick writes them back. Plain fields and
 * the acceptance sheet keep what is typed until it is applied, while order lines, document links,
 * the gross price switch and the done flag change the order at once. Handlers that alter the lines
 * finish with WypelnijPozycje, which redraws the table and the VAT summary. Wczytaj has to come
 * before the buttons and menu commands are used, because many of them use zlecenie_ without
 * testing it.
 */
#include "modules/workshop/ui/TeZlecenie.h"

#include "modules/workshop/ui/woxOknaWspolne.h"
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxZamowienia.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "registers/algo.h"
#include "sales/woxParagony.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/Slownik.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxEditKinds.h"
#include "ui/woxGrid.h"
#include "ui/woxEnter.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/woxDef_Procedury.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {
// A due or done date with an hour shows it too: an order made from an hour of the schedule keeps
// that hour when the window is confirmed.
void tzUstawDate(TwoxDateEdit* e, TDateTime d)
{
    // The whole part of the value is the day and the fraction is the time, so 45000.375 is shown
    // with its 9:00 while 45000.0 is shown as a bare date. An hour of exactly midnight therefore
    // looks like no hour.
    e->SetDateType(d != std::floor(d) ? dateDateTime : dateDate);
    e->SetDate(d);
}

QPlainTextEdit* tzMemo(QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    // Tab leaves the memo instead of being typed into its text, so the form can be walked through
    // from the keyboard.
    m->setTabChangesFocus(true);
    EnterPrzechodziDalej(m);
    m->setMaximumHeight(44);
    return m;
}

const QString tzCrlf = QStringLiteral("\r\n");

// The spin box clamps whatever it is given to 0..max, and bGotoweClick writes the clamped value
// back: with a maximum of 2100, a year of 2150 would show and be saved as 2100. Zero doubles as
// "nothing given", which szukajPojazdu relies on when it decides what to fill in.
QSpinBox* tzLiczba(QWidget* parent, int max, const QString& jednostka = QString())
{
    auto* s = new QSpinBox(parent);
    s->setRange(0, max);
    if (!jednostka.isEmpty())
        s->setSuffix(QStringLiteral(" ") + jednostka);
    return s;
}
} // namespace

TeZlecenie::TeZlecenie(QWidget* owner) : TwoxForm(owner)
{
    // No order is attached yet while the widgets are made. Callbacks that can run before or during
    // loading, such as the line colours or the gross price box, therefore test zlecenie_ first.
    setWindowTitle(QStringLiteral("Zlecenie"));
    resize(1120, 680);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    frame_kontrahent = new TWoxPanelDane(this);
    frame_kontrahent->setObjectName(QStringLiteral("frame_kontrahent"));
    frame_kontrahent->SetMemoLabelCaption(QStringLiteral("Dane klienta:"));
    frame_kontrahent->SetTrybKSEF(true);
    frame_kontrahent->SetWyszukuj(true);
    frame_kontrahent->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneTelef, daneEmail}));
    frame_kontrahent->setMinimumHeight(96);
    lewa->addWidget(frame_kontrahent);
    auto* form = new QFormLayout;
    eNumerZlecenia = new QLineEdit(this);
    eNumerZlecenia->setPlaceholderText(QStringLiteral("puste - automat"));
    form->addRow(QStringLiteral("Numer zlecenia:"), eNumerZlecenia);
    eDataZlecenia = new TwoxDateEdit(this);
    form->addRow(QStringLiteral("Data zlecenia:"), eDataZlecenia);
    eTerminWykonania = new TwoxDateEdit(this);
    form->addRow(QStringLiteral("Termin wykonania:"), eTerminWykonania);
    eDataWykonania = new TwoxDateEdit(this);
    form->addRow(QStringLiteral("Data wykonania:"), eDataWykonania);
    eMarka = new QLineEdit(this);
    form->addRow(QStringLiteral("Marka:"), eMarka);
    eModel = new QLineEdit(this);
    form->addRow(QStringLiteral("Model:"), eModel);
    // the registration number and the VIN are checked as they are typed, as in the car window
    auto* numerRej = new T_woxEdit(this);
    numerRej->SetAlgo(algoNumerRej);
    eNumerRej = numerRej;
    eNumerRej->setPlaceholderText(QStringLiteral("XX 012345"));
    form->addRow(QStringLiteral("Numer rejestracyjny:"), eNumerRej);
    auto* vin = new T_woxEdit(this);
    vin->SetAlgo(algoVIN);
    eVIN = vin;
    form->addRow(QStringLiteral("VIN:"), eVIN);
    // editingFinished comes on Enter as well as on leaving the field, so the search can run
    // several times for the same text. That does no harm, because szukajPojazdu returns at once
    // when a vehicle is already linked.
    for (QLineEdit* e : {eNumerRej, eVIN})
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { szukajPojazdu(); }); });
    eRokProdukcji = tzLiczba(this, 2100);
    form->addRow(QStringLiteral("Rok produkcji:"), eRokProdukcji);
    ePrzebieg = tzLiczba(this, 9999999, QStringLiteral("km"));
    // Qt shows this text in place of the minimum, so a reading of 0 appears as "nie podano" and
    // not as "0 km".
    ePrzebieg->setSpecialValueText(QStringLiteral("nie podano"));
    form->addRow(QStringLiteral("Przebieg km:"), ePrzebieg);
    eAwaria = tzMemo(this);
    form->addRow(QStringLiteral("Treść zlecenia:"), eAwaria);
    eCzynnosci = tzMemo(this);
    form->addRow(QStringLiteral("Czynności do wykonania:"), eCzynnosci);
    eUwagi = tzMemo(this);
    form->addRow(QStringLiteral("Uwagi:"), eUwagi);
    lewa->addLayout(form);
    auto* znaczniki = new QHBoxLayout;
    cbCenyBrutto = new QCheckBox(QStringLiteral("ceny brutto"), this);
    cbZakonczone = new QCheckBox(QStringLiteral("zakończone"), this);
    znaczniki->addWidget(cbCenyBrutto);
    znaczniki->addWidget(cbZakonczone);
    lewa->addLayout(znaczniki);
    // The three invoice options share one group box so that Wczytaj can disable them together once
    // the order has been invoiced.
    gbFaktura = new QGroupBox(QStringLiteral("Faktura"), this);
    gbFaktura->setToolTip(QStringLiteral("Informacja o wystawieniu faktury"));
    auto* gf = new QVBoxLayout(gbFaktura);
    cbMaBycKSEF = new QCheckBox(QStringLiteral("wystaw fakturę KSEF"), gbFaktura);
    cbNaFakturzeNumerRej = new QCheckBox(QStringLiteral("z numerem rejestracyjnym"), gbFaktura);
    cbNaFakturzeResztaDanych = new QCheckBox(QStringLiteral("ze wszystkimi danymi pojazdu"), gbFaktura);
    gf->addWidget(cbMaBycKSEF);
    gf->addWidget(cbNaFakturzeNumerRej);
    gf->addWidget(cbNaFakturzeResztaDanych);
    lewa->addWidget(gbFaktura);
    lewa->addStretch(1);
    uklad->addLayout(lewa, 2);

    auto* prawa = new QVBoxLayout;
    uPrzyjecie = new TwoxPropGrid(this);
    uPrzyjecie->setObjectName(QStringLiteral("uPrzyjecie"));
    prawa->addWidget(uPrzyjecie, 2);
    auto* przyciski = new QHBoxLayout;
    // The click handler captures f by value because the parameter is gone when the constructor
    // ends. The reference captures of the outer lambda are fine only because it is called nowhere
    // but inside the constructor.
    auto przycisk = [&](const QString& napis, const char* nazwa, std::function<void()> f) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler(f); });
        przyciski->addWidget(b);
        return b;
    };
    przycisk(QStringLiteral("Z magazynu"), "bTowar_zMagazynu", [this] { bTowar_zMagazynuClick(); });
    eCzytnik = new QLineEdit(this);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    eCzytnik->setMaximumWidth(140);
    przyciski->addWidget(eCzytnik);
    PodlaczCzytnik(eCzytnik, [this] { eCzytnikEnter(); });
    przycisk(QStringLiteral("Szukaj kodu"), "bCzytnik", [this] { eCzytnikEnter(); });
    przycisk(QStringLiteral("Pozycja z ręki"), "bTowar_zReki", [this] { bPozycjazRekiClick(); });
    przycisk(QStringLiteral("Procedura"), "bProcedura", [this] { bProceduraClick(); });
    przyciski->addStretch(1);
    auto* wiecej = new QToolButton(this);
    wiecej->setObjectName(QStringLiteral("lbWiecej"));
    wiecej->setText(QStringLiteral("Więcej"));
    wiecej->setPopupMode(QToolButton::InstantPopup);
    przyciski->addWidget(wiecej);
    prawa->addLayout(przyciski);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // The position in this list is the column number used elsewhere: the widths below, column 6
    // (unit price, whose sum would mean nothing), columns 4 and 5 (quantity and its unit), the
    // test kol == 4 in the colour callback and the indexes 1 to 8 in WypelnijPozycje. Inserting a
    // column means shifting them all.
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("magazyn"), QStringLiteral("kod"), QStringLiteral("nazwa"),
                               QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("cena jedn."),
                               QStringLiteral("netto"), QStringLiteral("brutto")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    const int szer[] = {32, 80, 80, 240, 60, 40, 80, 80, 80};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    BezSumyWStopce(sg, {6});
    IloscWStopceJednejJm(sg, 4, 5);
    sg->setToolTip(QStringLiteral("Naciśnij INS aby dodać pozycję do tabeli.\nNaciśnij DEL aby usunąć.\nKliknij dwukrotnie, aby edytować."));
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    prawa->addWidget(sg, 2);
    mStawkiKSEF = new QPlainTextEdit(this);
    mStawkiKSEF->setObjectName(QStringLiteral("mStawkiKSEF"));
    mStawkiKSEF->setReadOnly(true);
    mStawkiKSEF->setMaximumHeight(80);
    prawa->addWidget(mStawkiKSEF);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 3);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });

    pm = new QMenu(this);
    auto akcja = [this](QMenu* menu, const QString& napis, std::function<void()> f, QKeySequence skrot = {}) {
        QAction* a = menu->addAction(napis);
        if (!skrot.isEmpty()) {
            a->setShortcut(skrot);
            a->setShortcutContext(Qt::WindowShortcut);
            // The action is also added to the window itself, because a shortcut that belongs only
            // to a popup menu does not work while that menu is closed. F3, F8 and F9 depend on
            // this.
            addAction(a);
        }
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
        return a;
    };
    pm->addSection(QStringLiteral("Dodaj do zlecenia"));
    akcja(pm, QStringLiteral("+ Pozycja z magazynu lub cennika"), [this] { bTowar_zMagazynuClick(); }, QKeySequence(Qt::Key_F3));
    akcja(pm, QStringLiteral("+ Pozycja z ręki"), [this] { bPozycjazRekiClick(); });
    akcja(pm, QStringLiteral("+ Procedura"), [this] { bProceduraClick(); });
    pm->addSeparator();
    akcja(pm, QStringLiteral("Edytuj"), [this] { bEdytujClick(); });
    akcja(pm, QStringLiteral("Usuń"), [this] { bUsunClick(); });
    pm->addSeparator();
    miInneDane = akcja(pm, QStringLiteral("Inne dane do faktury?"), [this] { miInneDaneClick(); });
    akcja(pm, QStringLiteral("Wypożycz samochód zastępczy"), [this] { miWypozyczClick(); });
    // A row that only informs: it is disabled, and pmPopup gives it its text each time the menu
    // opens.
    miGUIDWypozyczenia = pm->addAction(QString());
    miGUIDWypozyczenia->setEnabled(false);
    pm->addSeparator();
    akcja(pm, QStringLiteral("Wstaw opis awarii ze słownika..."), [this] { miSlownikClick(true); }, QKeySequence(Qt::Key_F8));
    akcja(pm, QStringLiteral("Wstaw czynności do wykonania..."), [this] { miSlownikClick(false); }, QKeySequence(Qt::Key_F9));
    QMenu* powiazane = pm->addMenu(QStringLiteral("Powiązane z"));
    // The numbers 0 to 3 are indexes into the table in miPowiazClick, so the order here and there
    // must stay the same.
    miPowiazFaktura = akcja(powiazane, QStringLiteral("fakturą..."), [this] { miPowiazClick(0); });
    miPowiazParagon = akcja(powiazane, QStringLiteral("paragonem fiskalnym..."), [this] { miPowiazClick(1); });
    miPowiazProForma = akcja(powiazane, QStringLiteral("pro-formą..."), [this] { miPowiazClick(2); });
    miPowiazZamowienie = akcja(powiazane, QStringLiteral("zamówieniem..."), [this] { miPowiazClick(3); });
    // the amounts follow every change of the lines already
    pm->addAction(QStringLiteral("Przelicz kwoty zlecenia"));
    pm->addSeparator();
    akcja(pm, QStringLiteral("Ruchy magazynowe"), [this] { PokazRuchyDokumentu(zlecenie_->sGUID()); });
    akcja(pm, QStringLiteral("Załączniki"), [this] { zlecenie_->PokazZalaczniki(); });
    connect(pm, &QMenu::aboutToShow, this, [this] { pmPopup(); });
    wiecej->setMenu(pm);
    sg->PopupMenu = pm;
    // The callback reads zlecenie_ and nowe_ when a cell is coloured, not when it is installed, so
    // it follows a later Wczytaj. Without an order it returns the default colours.
    KolorujPozycje(sg, [this](const TTowar& t, int kol) {
        return zlecenie_ ? KolorPozycjiZlecenia(*zlecenie_, t, kol == 4, nowe_) : TKolorPozycjiZlecenia();
    });
    // toggled is also emitted by setChecked, hence the comparison with the order: when Wczytaj
    // sets the box to the value the order already has, nothing is written and the table is not
    // redrawn. The "zakończone" box uses clicked instead, which setChecked does not emit, so
    // loading a finished order cannot stamp a done date.
    connect(cbCenyBrutto, &QCheckBox::toggled, this, [this](bool b) {
        if (zlecenie_ && zlecenie_->CenyBrutto() != b)
            RunHandler([this, b] { zlecenie_->SetCenyBrutto(b); WypelnijPozycje(); });
    });
    // a ticked order is done: it gets the day it was done and its status says so at once
    connect(cbZakonczone, &QCheckBox::clicked, this, [this](bool b) {
        if (!zlecenie_)
            return;
        // Only an empty date, stored as 0, is filled, so a date typed earlier survives ticking,
        // and unticking leaves the date in place. The date waits in its field for bGotoweClick,
        // but the flag goes to the order now, because the status row of the sheet is read from the
        // order.
        if (b && eDataWykonania->GetDate() == 0) {
            eDataWykonania->SetDateType(dateDate);
            eDataWykonania->SetDate(std::floor(Date()));
        }
        zlecenie_->SetZakonczone(b);
        uPrzyjecie->RefreshTexts();
    });
}

void TeZlecenie::Wczytaj(TWarsztat* z)
{
    // The window keeps the pointer and no copy, so the order must outlive it. It is set before any
    // widget is filled, because the signal of cbCenyBrutto already uses it during loading.
    zlecenie_ = z;
    // An order that belongs to no list has not been added yet and counts as new. This decides the
    // suggested number here, the line colours, the question in reject and the automatic number in
    // bGotoweClick.
    nowe_ = z->ParentList() == nullptr;
    eNumerZlecenia->setText(z->Numer());
    if (nowe_ && z->Numer().isEmpty()) {
        try {
            // The next number is only a hint in the empty field and is not stored. If the field
            // stays empty, bGotoweClick asks KolejnyNumer again, so the number finally given may
            // differ from the one shown here.
            eNumerZlecenia->setPlaceholderText(z->KolejnyNumer());
        } catch (const std::exception&) {
            // without a series the number stays to be typed
        }
    }
    eDataZlecenia->SetDate(z->DataZlecenia());
    tzUstawDate(eTerminWykonania, z->TerminWykonania());
    tzUstawDate(eDataWykonania, z->DataWykonania());
    eMarka->setText(z->Marka());
    eModel->setText(z->Model());
    eNumerRej->setText(z->NrRej());
    eVIN->setText(z->VIN());
    eRokProdukcji->setValue(z->RokProdukcji());
    ePrzebieg->setValue(z->StanLicznika());
    eAwaria->setPlainText(z->Awaria());
    eCzynnosci->setPlainText(z->DoWykonania());
    eUwagi->setPlainText(z->Uwagi());
    cbCenyBrutto->setChecked(z->CenyBrutto());
    cbZakonczone->setChecked(z->Zakonczone());
    // Remembered because ticking the box changes the order at once; reject needs the loaded value
    // to put the flag back.
    zakonczoneWczytane_ = z->Zakonczone();
    cbMaBycKSEF->setChecked(z->MaBycKSEF());
    cbNaFakturzeNumerRej->setChecked(z->NaFakturzeNumerRej());
    cbNaFakturzeResztaDanych->setChecked(z->NaFakturzeResztaDanych());
    if (z->WystawionoFakture()) {
        gbFaktura->setEnabled(false);
        gbFaktura->setToolTip(QStringLiteral("Wystawiono fakturę ") + z->OpisFaktury());
    }
    frame_kontrahent->SetDane(z->Klient());

    budujPrzyjecie();
    if (z->InneDaneDoFaktury() && z->InneDane())
        miInneDane->setText(QStringLiteral("Faktura na: ") + ShortenText(64, z->InneDane()->Firma(), false));
    WypelnijPozycje();
}

// The acceptance sheet, with the rows of the vehicle when one is linked.
void TeZlecenie::budujPrzyjecie()
{
    TWarsztat* z = zlecenie_;
    // The rows are thrown away and built again, so edits still pending in the sheet must be
    // applied before this method is called on a sheet in use, as szukajPojazdu does. The new rows
    // are put together by Rebuild at the end.
    uPrzyjecie->ClearItems();
    struct Wiersz { const char* tytul; const char* pole; TwoxPropKind rodzaj; bool ro; };
    // Once the order has an invoice, the two rows about invoicing it as a service are shown
    // read-only.
    const bool zFaktura = z->JestFaktura();
    // Each entry gives the caption, the name of the property on the order, the kind of editor and
    // whether it is read-only. Properties are found by their text, so renaming one means changing
    // it here too. Captions hold Polish letters and are decoded as UTF-8 below; a Latin-1 reading
    // would garble them.
    const Wiersz wiersze[] = {
        {"Rodzaj", "Rodzaj", pkString, false}, {"- kod rodzaju", "KodRodzaju", pkString, false},
        {"Data zgłoszenia", "DataGodzinaZgloszenia", pkDataCzas, false},
        {"Data reakcji", "DataGodzinaReakcji", pkDataCzas, false}, {"Status", "Status", pkString, false},
        {"Czeka na części", "CzekaNaCzesci", pkBoolean, false}, {"Naprawa gwarancyjna", "Gwarancyjna", pkBoolean, false},
        {"Numer obcy", "NumerObcy", pkString, false}, {"Koszt szacunkowy", "SzacunkowaCena", pkCurrency, false},
        {"Koszt maksymalny", "MaksymalnaCena", pkCurrency, false},
        {"Bezgotówkowo z ubezpieczenia", "BezgotowkowoUbezpieczenie", pkBoolean, false},
        {"- Towarzystwo", "Ubezpieczyciel", pkString, false}, {"- numer szkody", "NumerSzkody", pkString, false},
        {"- polisa AC", "AC", pkBoolean, false}, {"- polisa OC", "OC", pkBoolean, false},
        {"Wykonać przegląd", "Przeglad", pkBoolean, false}, {"- rodzaj przeglądu", "RodzajPrzegladu", pkString, false},
        {"Zgoda na jazdę próbną", "ZgodaNaJazdeProbna", pkBoolean, false},
        {"Wykonać nie zgłoszone", "MoznaWykonacNieZgloszone", pkBoolean, false},
        {"Czas trwania", "CzasTrwania", pkTime, false}, {"Stanowisko", "Stanowisko", pkString, false},
        {"Mechanik", "Mechanik", pkString, false}, {"Informacje wewnętrzne", "InfoWewnetrzne", pkString, false},
        {"Fakturuj jako usługę", "Fakturuj1poz", pkBoolean, zFaktura},
        {"- nazwa usługi", "Faktura1poz", pkString, zFaktura},
    };
    // the workstation and the mechanic come from the workshop's dictionaries
    const QHash<QString, QString> slowniki {{QStringLiteral("Stanowisko"), QStringLiteral("Warsztat-Stanowiska")},
                                            {QStringLiteral("Mechanik"), QStringLiteral("Warsztat-Mechanicy")}};
    // A dictionary editor is used only when the property is in the map above and that dictionary
    // can be found. Otherwise the row falls back to a plain editor of the declared kind, so a
    // missing dictionary never makes the field disappear.
    auto wiersz = [&](const QString& tytul, const QString& pole, TwoxPropKind rodzaj, bool ro) {
        if (TSlownik* sl = slowniki.contains(pole) ? SlownikWgNazwy(slowniki.value(pole)) : nullptr)
            uPrzyjecie->AddSlownik(tytul, z, pole, sl, ro);
        else
            uPrzyjecie->AddProp(tytul, z, pole, rodzaj, ro);
    };
    for (const auto& w : wiersze)
        wiersz(QString::fromUtf8(w.tytul), QString::fromLatin1(w.pole), w.rodzaj, w.ro);
    if (z->JestParagon())
        uPrzyjecie->AddProp(QStringLiteral("Paragon fiskalny"), z, QStringLiteral("OpisParagonu"), pkString, true);
    uPrzyjecie->AddNaglowek(QStringLiteral("POJAZD"));
    uPrzyjecie->AddProp(QStringLiteral("Z bazy danych"), z, QStringLiteral("JestPojazd"), pkBoolean, true);
    uPrzyjecie->AddProp(QStringLiteral("Poziom paliwa %"), z, QStringLiteral("PoziomPaliwaProc"), pkInteger, false);
    uPrzyjecie->AddProp(QStringLiteral("Na lawecie"), z, QStringLiteral("NaLawecie"), pkBoolean, false);
    uPrzyjecie->AddProp(QStringLiteral("Brudny"), z, QStringLiteral("Brudny"), pkBoolean, false);
    uPrzyjecie->AddProp(QStringLiteral("Uszkodzony"), z, QStringLiteral("Uszkodzony"), pkBoolean, false);
    uPrzyjecie->AddProp(QStringLiteral("Uszkodzenia"), z, QStringLiteral("OpisUszkodzen"), pkString, false);
    if (TSlownik* sl = SlownikWgNazwy(QStringLiteral("Warsztat-Lokalizacje")))
        uPrzyjecie->AddSlownik(QStringLiteral("Lokalizacja"), z, QStringLiteral("Lokalizacja"), sl, false);
    else
        uPrzyjecie->AddProp(QStringLiteral("Lokalizacja"), z, QStringLiteral("Lokalizacja"), pkString, false);
    // These rows are bound to the vehicle and not to the order, and they are read-only, so the
    // sheet cannot change the vehicle's record. A description that is empty gets no row.
    if (TPojazd* p = z->GetPojazd()) {
        const auto opis = [this, p](const char* tytul, const char* pole) {
            if (!p->PropValue(QString::fromLatin1(pole)).toString().isEmpty())
                uPrzyjecie->AddProp(QString::fromUtf8(tytul), p, QString::fromLatin1(pole), pkString, true);
        };
        // Only the first pair spells out its type; the others are bare braces that take it over,
        // so whichever entry comes first has to keep std::pair.
        for (const auto& [t, n] : {std::pair{"Opis pojazdu", "OpisPojazdu"}, {"Opis silnika", "OpisSilnika"},
                                   {"Rejestracja", "OpisRejestracji"}, {"Przegląd", "OpisPrzegladu"}, {"VIN", "OpisVIN"}})
            opis(t, n);
        // Zero is the empty date, so a vehicle without an earlier order gets no row instead of a
        // meaningless day.
        if (p->DataOstatniegoZlecenia() > 0)
            uPrzyjecie->AddProp(QStringLiteral("Ostatnie zlecenie"), p, QStringLiteral("DataOstatniegoZlecenia"), pkData, true);
        opis("Kolor", "OpisKoloru");
    }
    uPrzyjecie->Rebuild();
}

// A registration number or VIN typed into an order without a vehicle finds the vehicle recorded
// with it: the order is linked and takes the vehicle's data where nothing was typed yet.
void TeZlecenie::szukajPojazdu()
{
    TWarsztat* z = zlecenie_;
    // A link that exists is never replaced by typing: correcting the number afterwards leaves the
    // order with the same vehicle.
    if (!z || !z->GUID_pojazdu().isEmpty())
        return;
    TPojazd* p = TPojazd::ZnajdzPoNumerze(eNumerRej->text(), eVIN->text());
    if (!p)
        return;
    // The order of steps matters. Pending edits of the sheet go to the order first, because
    // budujPrzyjecie at the end discards the rows; then the vehicle is linked, and only after that
    // are the order's values read to fill the fields.
    uPrzyjecie->ApplyEdits();
    z->SetPojazd(p);
    // Fills a field only when it is blank, spaces included, so a make typed by hand stays even if
    // the vehicle's record has another. The year and the mileage follow the same rule below, with
    // 0 standing for blank.
    const auto uzupelnij = [](QLineEdit* e, const QString& v) {
        if (e->text().trimmed().isEmpty())
            e->setText(v);
    };
    uzupelnij(eMarka, z->Marka());
    uzupelnij(eModel, z->Model());
    uzupelnij(eNumerRej, z->NrRej());
    uzupelnij(eVIN, z->VIN());
    if (!eRokProdukcji->value())
        eRokProdukcji->setValue(z->RokProdukcji());
    if (!ePrzebieg->value())
        ePrzebieg->setValue(z->StanLicznika());
    // The client data held with the vehicle is used only when the panel has none or an empty one;
    // a client already entered for this order is kept.
    if ((!frame_kontrahent->Dane() || frame_kontrahent->Dane()->Puste()) && p->Dane())
        frame_kontrahent->SetDane(p->Dane());
    budujPrzyjecie();
}

void TeZlecenie::WypelnijPozycje()
{
    TWarsztat* z = zlecenie_;
    // The row callback leaves column 0 alone and writes 1 to 8 in the order of the headers set in
    // the constructor. Net and gross are asked of the order and not of the line, while the unit
    // price is the line's own price after discount. A line with a mechanic shows the mechanic in
    // brackets after its name.
    WypelnijTabelePozycji(sg, z->IlePozycji(), [z](int i) { return z->Pozycja(i); },
                          [z](T_WoxGrid* g, TTowar& t, TwoxFakeRow* row) {
                              g->PutText(row, 1, t.NazwaMagazynu());
                              g->PutText(row, 2, t.EANstr());
                              g->PutText(row, 3, t.Mechanik().isEmpty() ? t.Nazwa()
                                                                        : t.Nazwa() + QStringLiteral(" (") + t.Mechanik() + QStringLiteral(")"));
                              g->PutCurrency(row, 4, t.Ilosc(), pfCurrency);
                              g->PutText(row, 5, t.jm());
                              g->PutCurrency(row, 6, t.CenaPoRabacie(), pfKwotaBezWaluty);
                              g->PutCurrency(row, 7, z->NettoPozycji(t), pfKwotaBezWaluty);
                              g->PutCurrency(row, 8, z->BruttoPozycji(t), pfKwotaBezWaluty);
                          },
                          this);
    // the VAT summary comes from the preview invoice
    PokazStawkiFaktury(mStawkiKSEF, [z] { return z->WystawFakture(true); });
}

void TeZlecenie::bPozycjazRekiClick()
{
    // Until it is added to a list the new line belongs to this method, so a cancelled edit must
    // delete it. Usluga() is read only after the edit window closes, so what was chosen there
    // decides whether the line joins the services or the parts.
    auto* t = new TTowar(0, zlecenie_);
    if (!t->Edytuj()) {
        delete t;
        return;
    }
    (t->Usluga() ? zlecenie_->GetUslugi() : zlecenie_->GetCzesci())->Add(t);
    WypelnijPozycje();
}

void TeZlecenie::bEdytujClick()
{
    if (!sg->CurrentObject())
        return;
    EdytujWybrany(sg);
    WypelnijPozycje();
}

void TeZlecenie::bUsunClick()
{
    UsunZaznaczone(sg, true);
    WypelnijPozycje();
}

void TeZlecenie::dodajZCennika(TTowar& towar)
{
    // Adds the line without redrawing the table; bTowar_zMagazynuClick does that once, after
    // DodajZMagazynu has returned.
    DodajZCennika(towar, zlecenie_, zlecenie_->CenyBrutto(), sg, [this](TTowar* t) { zlecenie_->DodajLinie(t); });
}

void TeZlecenie::bTowar_zMagazynuClick()
{
    DodajZMagazynu(zlecenie_, [this](TTowar& towar) { dodajZCennika(towar); });
    WypelnijPozycje();
}

void TeZlecenie::eCzytnikEnter()
{
    const QString kod = eCzytnik->text().trimmed();
    // Cleared before any window opens, so the next scan starts in an empty field whatever happens
    // to this one.
    eCzytnik->clear();
    TTowar* towar = kod.isEmpty() ? nullptr : ZnajdzTowarPoEAN(kod);
    // An empty field and a code that matches nothing end the same way, with the choice from the
    // warehouse. Pressing "Szukaj kodu" with nothing typed is thus another way to open it.
    if (!towar) {
        bTowar_zMagazynuClick();
        return;
    }
    TwoxInputKwotyResult r;
    // The proposed price is net or gross, matching the order's own setting, and the proposed
    // quantity is 1. amount1 comes back as the price and amount2 as the quantity.
    woxInputKwoty(JoinScalarValues({towar->EANstr(), towar->Nazwa()}), QStringLiteral("Cena"), QStringLiteral("#Ilość"),
                  towar->CenaNettoBrutto(zlecenie_->CenyBrutto()), Currency::fromInt(1), r);
    if (!r.ok)
        return;
    // The line is created only after the question is confirmed, so cancelling leaves nothing to
    // delete. The confirmed values then replace those from the price list: an item listed at 100
    // and confirmed as 90 and 2 becomes a line of 2 at 90.
    TTowar* t = TTowar::CreateZCennika(zlecenie_->CenyBrutto(), *towar, zlecenie_);
    t->SetCena(r.amount1);
    t->SetIlosc(r.amount2);
    zlecenie_->DodajLinie(t);
    WypelnijPozycje();
}

void TeZlecenie::bProceduraClick()
{
    TProcedura* p = TProcedura::Wybierz();
    if (!p)
        return;
    zlecenie_->WstawProcedure(*p);
    WypelnijPozycje();
}

void TeZlecenie::miInneDaneClick()
{
    // Agreeing removes the other buyer and ends here. Refusing goes on to the choice of a
    // contractor, who then replaces the present one; cancelling that choice keeps the data as it
    // was.
    if (zlecenie_->InneDaneDoFaktury()
        && MsgAskJoin({QStringLiteral("Czy usunąć inne dane do faktury?")}, false)) {
        zlecenie_->SetDaneDoFaktury(nullptr);
        miInneDane->setText(QStringLiteral("Inne dane do faktury?"));
        return;
    }
    // WybierzKontrahentaProc is a hook that may be unset. FunkcjaNiedostepna must not return in
    // that case, because the next statement calls through the hook.
    if (!WybierzKontrahentaProc)
        FunkcjaNiedostepna(QStringLiteral("Wybierz kontrahenta"));
    const TWybranyKontrahent k = WybierzKontrahentaProc(QString(), 0);
    if (!k.Znaleziony || !k.Dane)
        return;
    zlecenie_->SetDaneDoFaktury(k.Dane);
    miInneDane->setText(QStringLiteral("Faktura: ") + ShortenText(64, k.Dane->Firma(), false));
}

void TeZlecenie::miWypozyczClick()
{
    TWarsztat* z = zlecenie_;
    if (!z->GUID_wypozyczenia().isEmpty()) {
        // The cast yields null both when no rental is found and when the object is of another
        // type, so either case leads to the offer to drop the link.
        if (auto* w = dynamic_cast<TWypozyczenie*>(z->GetWypozyczenie()))
            w->EdytujProsto();
        else if (MsgAskJoin({QStringLiteral("Nie znalazłem wypożyczenia o podanym GUID! Czy usunąć powiązanie?"),
                             QStringLiteral("\r\n"), z->GUID_wypozyczenia()}))
            z->SetWypozyczenie(nullptr);
    } else {
        TWypozyczenie* w = TWypozyczenie::CreateDlaZlecenia(z);
        // The link is made only if the new rental was really added to the list; otherwise the
        // order stays without one.
        z->SetWypozyczenie(DodajDoListy(BazaWypozyczen(), w, false) ? w : nullptr);
    }
    uPrzyjecie->RefreshTexts();
}

void TeZlecenie::miSlownikClick(bool awaria)
{
    // The chosen text goes into the field on the form and reaches the order only through
    // bGotoweClick, which also adds the final text to the same two dictionaries.
    DopiszZeSlownika(awaria ? eAwaria : eCzynnosci,
                     awaria ? QStringLiteral("Warsztat-Awarie") : QStringLiteral("Warsztat-Czynności"),
                     awaria ? QStringLiteral("Wybierz rodzaj awarii") : QStringLiteral("Wybierz czynność do wykonania"));
}

void TeZlecenie::miPowiazClick(int rodzaj)
{
    TWarsztat* z = zlecenie_;
    // One entry for each kind of document: the one linked now, its description, the question, how
    // to choose another and how to set it. The table is built anew on each call, so it shows the
    // present links. Its order is the meaning of rodzaj, which must be 0 to 3.
    struct Powiazanie {
        TFaBazowa* dokument;
        QString opis, pytanie;
        std::function<TFaBazowa*()> wybierz;
        std::function<void(TFaBazowa*)> ustaw;
    };
    const Powiazanie p[] = {
        {z->GetFaktura(), z->OpisFaktury(), QStringLiteral("Czy usunąć powiązanie z tą fakturą?"),
         [] { return WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), 0, 0); }, [z](TFaBazowa* d) { z->UstawFakture(d); }},
        {z->GetParagon(), z->OpisParagonu(), QStringLiteral("Czy usunąć powiązanie z tym paragonem?"),
         []() -> TFaBazowa* { return WybierzParagonFiskalny(); },
         [z](TFaBazowa* d) { z->UstawParagon(d); }},
        {z->GetProForma(), z->OpisProFormy(), QStringLiteral("Czy usunąć powiązanie z tą pro-formą?"),
         []() -> TFaBazowa* { return WybierzProForme(); },
         [z](TFaBazowa* d) { z->UstawProForme(d); }},
        {z->GetZamowienie(), z->OpisZamowienia(), QStringLiteral("Czy usunąć powiązanie z tym zamówieniem?"),
         []() -> TFaBazowa* { return WybierzZamowienie(false); },
         [z](TFaBazowa* d) { z->UstawZamowienie(d); }},
    };
    const Powiazanie& w = p[rodzaj];
    // The chooser opens whatever the answer. With invoice A linked, "yes" unlinks it and a choice
    // of B links B; "no" keeps A unless B is chosen, which then replaces it. Leaving the chooser
    // without a document changes nothing further.
    if (w.dokument && MsgAskJoin({w.pytanie, tzCrlf, w.opis}, false))
        w.ustaw(nullptr);
    if (TFaBazowa* d = w.wybierz())
        w.ustaw(d);
    WypelnijPozycje();
}

void TeZlecenie::pmPopup()
{
    TWarsztat* z = zlecenie_;
    if (!z)
        return;
    // The links can change between two openings of the menu, so the captions are rebuilt each
    // time; those given in the constructor last only until the first opening with an order
    // attached.
    miPowiazFaktura->setText(JoinScalarValues({QStringLiteral("z fakturą"), z->OpisFaktury()}));
    miPowiazParagon->setText(JoinScalarValues({QStringLiteral("z paragonem"), z->OpisParagonu()}));
    miPowiazProForma->setText(JoinScalarValues({QStringLiteral("z pro-formą"), z->OpisProFormy()}));
    miPowiazZamowienie->setText(JoinScalarValues({QStringLiteral("z zamówieniem"), z->OpisZamowienia()}));
    miGUIDWypozyczenia->setText(z->GUID_wypozyczenia().isEmpty() ? QStringLiteral("(nie wypożyczono pojazdu zastępczego)")
                                                                 : z->GUID_wypozyczenia());
}

void TeZlecenie::reject()
{
    // a new order leaving with warehouse lines takes its movements away: ask first
    if (zlecenie_ && nowe_ && zlecenie_->MaPozycjeMagazynowe()) {
        // A new order whose warehouse lines have no movements closes without a question. With 3
        // movements the question shows "(3)", and a refusal returns before anything is changed, so
        // the window stays open.
        const int ruchy = zlecenie_->IleRuchow();
        if (ruchy > 0
            && !MsgAskJoin({QStringLiteral("Czy przerwać wystawianie tego zlecenia?"), tzCrlf, zlecenie_->Numer(), tzCrlf,
                            QStringLiteral("Ruchy magazynowe"), QString(QStringLiteral("(") + QString::number(ruchy) + QStringLiteral(")")),
                            QStringLiteral("związane z tym zleceniem zostaną usunięte.")},
                           true))
            return;
    }
    // Undoes the tick, which was written to the order at the moment of clicking. Plain fields need
    // no such step, since only bGotoweClick writes them.
    if (zlecenie_)
        zlecenie_->SetZakonczone(zakonczoneWczytane_);
    TwoxForm::reject();
}

void TeZlecenie::bGotoweClick()
{
    // The sheet comes first, so that values still being edited there are on the order before the
    // rest is saved.
    uPrzyjecie->ApplyEdits();
    TWarsztat* z = zlecenie_;
    z->Lock();
    z->SetNumer(eNumerZlecenia->text().trimmed());
    z->SetDataZlecenia(eDataZlecenia->GetDate());
    z->SetTerminWykonania(eTerminWykonania->GetDate());
    z->SetDataWykonania(eDataWykonania->GetDate());
    z->SetMarka(eMarka->text());
    z->SetModel(eModel->text());
    z->SetNrRej(eNumerRej->text());
    z->SetVIN(eVIN->text());
    z->SetRokProdukcji(eRokProdukcji->value());
    z->SetStanLicznika(ePrzebieg->value());
    z->SetAwaria(eAwaria->toPlainText());
    z->SetDoWykonania(eCzynnosci->toPlainText());
    z->SetUwagi(eUwagi->toPlainText());
    z->SetCenyBrutto(cbCenyBrutto->isChecked());
    z->SetZakonczone(cbZakonczone->isChecked());
    z->SetMaBycKSEF(cbMaBycKSEF->isChecked());
    z->SetNaFakturzeNumerRej(cbNaFakturzeNumerRej->isChecked());
    z->SetNaFakturzeResztaDanych(cbNaFakturzeResztaDanych->isChecked());
    // The data is copied into the client object the order already has, so the order keeps that
    // object and does not take over the panel's.
    if (frame_kontrahent->Dane())
        z->Klient()->CopyFrom(frame_kontrahent->Dane());
    // Only a new order left without a number gets the next one; an existing order whose number was
    // erased stays without it. The test reads the number just written from the field, so it has to
    // follow SetNumer.
    if (nowe_ && z->Numer().isEmpty())
        z->SetNumer(z->KolejnyNumer());
    z->Unlock();
    // Catches a vehicle not linked while typing. It must follow SetNrRej and SetVIN, whose values
    // it searches with, and precede the transfer of the mileage, which needs the linked vehicle.
    if (z->GUID_pojazdu().isEmpty())
        if (TPojazd* p = TPojazd::ZnajdzPoNumerze(z->NrRej(), z->VIN()))
            z->SetPojazd(p);
    z->PrzeniesLicznikDoPojazdu();
    // what was typed is offered by F8 and F9 next time
    if (TSlownik* sl = SlownikWgNazwy(QStringLiteral("Warsztat-Awarie")))
        DodajDoSlownika(sl, z->Awaria());
    if (TSlownik* sl = SlownikWgNazwy(QStringLiteral("Warsztat-Czynności")))
        DodajDoSlownika(sl, z->DoWykonania());
    // the warehouse lines' movements are brought in line with the saved order
    z->AktualizujStany();
    // Accepting comes last: an exception in any earlier step skips it and the window stays open
    // with what was typed.
    accept();
}

bool TeZlecenie::Edytuj(TWarsztat& zlecenie) { return EdytujWOknie<TeZlecenie>(zlecenie); }

TKolorPozycjiZlecenia KolorPozycjiZlecenia(const TWarsztat& zlecenie, const TTowar& linia, bool kolumnaIlosci, bool noweZlecenie)
{
    // The casts are there because GetUslugi and IndexOf are called here on objects received as
    // const.
    TWoxList* uslugi = const_cast<TWarsztat&>(zlecenie).GetUslugi();
    // A line counts as a service by its own flag or by its place in the order's list of services,
    // so one without the flag is still recognised there.
    const bool usluga = linia.Usluga() || uslugi->IndexOf(const_cast<TTowar*>(&linia)) >= 0;
    // The quantity is passed on rounded to a whole number, with halves going away from zero: 2.4
    // gives 2, 2.5 gives 3 and 0.4 gives 0.
    return KolorPozycji(linia, usluga, kolumnaIlosci, noweZlecenie,
                        Currency::fromInt(int(std::lround(linia.Ilosc().toDouble()))));
}
