/*
 * Edits one rental in a modal window. Edytuj creates the window, Wczytaj ties it to the rental and
 * fills the widgets, and bGotoweClick checks the rental and closes with OK. The data goes back by
 * different paths: the property grid works on the rental's named properties, the rates are written
 * at each recalculation because the totals are computed by the rental, and the notes, group,
 * tariff and renter are written only by "Gotowe". Handlers other than PokazRazem use w_ without a
 * test, so Wczytaj has to run before the window is shown.
 */
#include "modules/workshop/ui/TeWypozyczenie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "documents/woxWplaty.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPropGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the widgets without any rental; the handlers are attached at the end, when the widgets
// they use exist.
TeWypozyczenie::TeWypozyczenie(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wypożyczenie"));
    resize(900, 600);
    auto* uklad = new QHBoxLayout(this);

    auto* lewa = new QVBoxLayout;
    lbPojazd = new QPushButton(this);
    lbPojazd->setObjectName(QStringLiteral("lbPojazd"));
    lbPojazd->setFlat(true);
    lbPojazd->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold;"));
    lbPojazd->setMinimumHeight(44);
    pmPojazd = new QMenu(this);
    connect(pmPojazd->addAction(QStringLiteral("Wybierz pojazd...")), &QAction::triggered, this,
            [this] { RunHandler([this] { miWybierzPojazdClick(); }); });
    connect(pmPojazd->addAction(QStringLiteral("Edytuj dane pojazdu")), &QAction::triggered, this,
            [this] { RunHandler([this] { miEdytujPojazdClick(); }); });
    lbPojazd->setMenu(pmPojazd);
    lewa->addWidget(lbPojazd);
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->SetMemoLabelCaption(QStringLiteral("Wypożyczający:"));
    frame->SetWyszukuj(true);
    frame->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneTelef, daneEmail}));
    lewa->addWidget(frame, 1);
    lewa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    mUwagi = new QPlainTextEdit(this);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    mUwagi->setMaximumHeight(90);
    lewa->addWidget(mUwagi);
    uklad->addLayout(lewa, 2);

    auto* prawa = new QVBoxLayout;
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    szczegoly = new TwoxPropGrid(pc);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    pc->addTab(szczegoly, QStringLiteral("Wypożyczenie"));
    auto* sRozliczenie = new QWidget(pc);
    auto* lr = new QVBoxLayout(sRozliczenie);
    auto* formularz = new QFormLayout;
    eGrupa = new TwoxEdit(sRozliczenie);
    eGrupa->setObjectName(QStringLiteral("eGrupa"));
    // Without this dictionary the group stays a plain text edit.
    if (TSlownik* sl = SlownikWgNazwy(QStringLiteral("Samochody-Grupy")))
        eGrupa->SetSlownik(sl);
    formularz->addRow(QStringLiteral("Grupa:"), eGrupa);
    eZaDobe = new TwoxCalcEdit(sRozliczenie);
    eZaDobe->setObjectName(QStringLiteral("eZaDobe"));
    formularz->addRow(QStringLiteral("Stawka za dobę:"), eZaDobe);
    eZaKm = new TwoxCalcEdit(sRozliczenie);
    eZaKm->setObjectName(QStringLiteral("eZaKm"));
    formularz->addRow(QStringLiteral("Za km:"), eZaKm);
    eKmGratis = new TwoxIntEdit(sRozliczenie);
    eKmGratis->setObjectName(QStringLiteral("eKmGratis"));
    formularz->addRow(QStringLiteral("km gratis:"), eKmGratis);
    auto* taryfa = new QHBoxLayout;
    eTaryfa = new TwoxEdit(sRozliczenie);
    eTaryfa->setObjectName(QStringLiteral("eTaryfa"));
    taryfa->addWidget(eTaryfa, 1);
    auto* bTaryfa = new QPushButton(QStringLiteral("Wybierz taryfę"), sRozliczenie);
    bTaryfa->setObjectName(QStringLiteral("bTaryfa"));
    bTaryfa->setFlat(true);
    taryfa->addWidget(bTaryfa);
    formularz->addRow(QStringLiteral("Taryfa:"), taryfa);
    lr->addLayout(formularz);
    auto* naglowek = new QHBoxLayout;
    naglowek->addWidget(new QLabel(QStringLiteral("Należności dodatkowe:"), sRozliczenie));
    auto* bDodaj = new QPushButton(QStringLiteral("Dodaj"), sRozliczenie);
    bDodaj->setObjectName(QStringLiteral("bDodaj"));
    bDodaj->setFlat(true);
    naglowek->addWidget(bDodaj);
    naglowek->addStretch(1);
    lr->addLayout(naglowek);
    sgNaleznosci = new TwoxGrid(sRozliczenie);
    sgNaleznosci->setObjectName(QStringLiteral("sgNaleznosci"));
    sgNaleznosci->SetColCount(3);
    sgNaleznosci->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("kwota"), QStringLiteral("tytułem")});
    sgNaleznosci->SetColWidth(0, 32);
    sgNaleznosci->SetColWidth(1, 110);
    sgNaleznosci->SetColWidth(2, 260);
    sgNaleznosci->Loaded();
    lr->addWidget(sgNaleznosci, 1);
    lbRazem = new QLabel(sRozliczenie);
    lbRazem->setObjectName(QStringLiteral("lbRazem"));
    lr->addWidget(lbRazem);
    pc->addTab(sRozliczenie, QStringLiteral("Rozliczenie"));
    prawa->addWidget(pc, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 3);

    // The three rates share one handler. It is silent during Wczytaj, which sets the edits one
    // after another: otherwise setting the daily rate would run wezStawki and write the old
    // contents of eZaKm and eKmGratis over the rental's values before they had been read.
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*> {eZaDobe, eZaKm, eKmGratis})
        e->OnChange = [this](T_woxEdit*) {
            if (!wczytywanie_)
                RunHandler([this] { PokazRazem(); });
        };
    sgNaleznosci->OnClick = [this](QObject*) { RunHandler([this] { PokazRazem(); }); };
    connect(bTaryfa, &QPushButton::clicked, this, [this] { RunHandler([this] { bTaryfaClick(); }); });
    connect(bDodaj, &QPushButton::clicked, this, [this] { RunHandler([this] { bDodajClick(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// Fills the window from the rental and keeps the pointer for the other methods; the rental is not
// owned here and has to outlive the window's use of it.
void TeWypozyczenie::Wczytaj(TWypozyczenie* w)
{
    w_ = w;
    wczytywanie_ = true;
    pc->setCurrentIndex(0);
    szczegoly->ClearItems();
    // The second text is the name of the rental's property, handed over as a string, so the
    // compiler does not notice when it is renamed there. The two "- stan licznika" rows differ
    // only by that name: KmStart at issue, KmZwrot at return. The rows marked true are
    // descriptions that cannot be typed over.
    const struct {
        const char* tytul;
        const char* pole;
        TwoxPropKind rodzaj;
        bool ro;
    } wiersze[] = {
        {"Numer", "Numer", pkString, false},
        {"- do zlecenia", "OpisZlecenia", pkString, true},
        {"Samochód", "OpisSamochodu", pkString, true},
        {"Data i godzina wydania", "Wydanie", pkDataCzas, false},
        {"- wydano", "Wydano", pkBoolean, false},
        {"- stan licznika", "KmStart", pkInteger, false},
        {"Dane kierowcy", "Kierowca", pkString, false},
        {"Data i godzina zwrotu", "Zwrot", pkDataCzas, false},
        {"- zwrócono", "Zwrocono", pkBoolean, false},
        {"- stan licznika", "KmZwrot", pkInteger, false},
        {"Zamknięto", "Zamknieta", pkBoolean, false},
        {"Faktura", "OpisFaktury", pkString, true},
    };
    for (const auto& r : wiersze)
        szczegoly->AddProp(QString::fromUtf8(r.tytul), w, QString::fromLatin1(r.pole), r.rodzaj, r.ro);
    szczegoly->Rebuild();
    mUwagi->setPlainText(w->Uwagi());
    eGrupa->setText(w->Grupa());
    eZaDobe->SetValue(w->CenaZaDobe());
    eZaKm->SetValue(w->CenaZaKm());
    eKmGratis->SetIntValue(w->KmGratis());
    eTaryfa->setText(w->Taryfa());
    frame->SetDane(w->Dane());
    // Lowered only after the last edit is set. PokazRazem below then runs once, and the rates it
    // writes back are the ones just read.
    wczytywanie_ = false;
    WypelnijNaleznosci();
    PokazRazem();
    PokazPojazd();
}

// Rebuilds the grid from the rental's own list of charges, so it has to be called again after that
// list changes.
void TeWypozyczenie::WypelnijNaleznosci()
{
    WypelnijTabeleKlasy(&TNaleznosc::StaticClass(), sgNaleznosci, w_->Naleznosci(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // The document number and the title share one cell; column 0 is not
                            // written here.
                            auto* n = dynamic_cast<TNaleznosc*>(obj);
                            if (!n)
                                return;
                            g->PutCurrency(row, 1, n->Kwota(), pfZlGr00);
                            g->PutText(row, 2, JoinScalarValues({n->NumerDokumentu(), n->Tytulem()}));
                        },
                        this);
}

// Moves the rates, and nothing else, from the edits to the rental. Both the totals and "Gotowe"
// call it, so a new rate field has to be added here to reach either.
void TeWypozyczenie::wezStawki()
{
    w_->SetCenaZaDobe(eZaDobe->GetValue());
    w_->SetCenaZaKm(eZaKm->GetValue());
    w_->SetKmGratis(eKmGratis->IntValue());
}

void TeWypozyczenie::PokazRazem()
{
    // An edit can report a change before Wczytaj has set the rental.
    if (!w_)
        return;
    // The totals below come from the rental, not from the edits, so the rates must be in it first
    // or the label would show the sums for the previous ones.
    wezStawki();
    // label and amount in two columns, the amounts right-aligned under each other
    auto wiersz = [](const QString& napis, Currency kwota) -> QString {
        return QStringLiteral("<tr><td>") + napis + QStringLiteral("</td><td align=\"right\">") + MoneyText(true, kwota)
               + QStringLiteral("</td></tr>");
    };
    // The label recognises the table tags as rich text by itself, so no text format has to be set.
    lbRazem->setText(QStringLiteral("<table>") + wiersz(QStringLiteral("Razem:"), w_->GetWartoscNetto())
                     + wiersz(QStringLiteral("Brutto:"), w_->GetWartoscBrutto()) + QStringLiteral("</table>"));
}

// Tells three cases apart. With a car found, its name and details are shown; with an empty GUID no
// car has been chosen yet; with a GUID that leads to no car, the chosen one has been deleted.
void TeWypozyczenie::PokazPojazd()
{
    if (TSamochod* s = w_->Samochod()) {
        lbPojazd->setText(s->Nazwa() + QLatin1Char('\n') + JoinScalarValues({s->Grupa(), s->NumerRej(), s->Marka(), s->Model()}));
        return;
    }
    lbPojazd->setText(QStringLiteral("Wybierz pojazd!\n")
                      + (w_->GUID_samochodu().isEmpty() ? QStringLiteral("Potem możesz zmienić wybór")
                                                        : QStringLiteral("Wcześniej wybrany pojazd został usunięty")));
}

void TeWypozyczenie::miWybierzPojazdClick()
{
    TSamochod* nowy = TSamochod::WybierzSamochod();
    if (nowy) {
        TSamochod* obecny = w_->Samochod();
        // Asks only when a different car would be replaced. A first choice, or the same car chosen
        // again, goes straight to SetSamochod.
        if (obecny && obecny != nowy
            && !Komunikat({QStringLiteral("Czy na pewno zmienić przyporządkowany samochód?"), QStringLiteral("\r\n"),
                           QString(QStringLiteral("Obecny: ") + obecny->GetZnacznikText()), QStringLiteral("\r\n"),
                           QString(QStringLiteral("Nowy: ") + nowy->GetZnacznikText())})) {
            PokazPojazd();
            return;
        }
        w_->SetSamochod(nowy);
        // The "Samochód" row of the property grid shows a text taken from the rental, which has
        // just changed.
        szczegoly->RefreshTexts();
    }
    PokazPojazd();
}

void TeWypozyczenie::miEdytujPojazdClick()
{
    if (TSamochod* s = w_->Samochod())
        s->EdytujProsto();
    // The name or the number plate may have been edited; without a car this only redraws the
    // prompt.
    PokazPojazd();
}

// The charge is created for this rental and handed to its list; the grid and the totals are then
// read again, as neither follows the list by itself.
void TeWypozyczenie::bDodajClick()
{
    DodajIPokaz(sgNaleznosci, w_->Naleznosci(), new TNaleznosc(0, w_), false);
    WypelnijNaleznosci();
    PokazRazem();
}

void TeWypozyczenie::bTaryfaClick()
{
    MsgErrorAbortJoin({QStringLiteral("Funkcja nie jest jeszcze dostępna."), QStringLiteral("\r\n"),
                       QStringLiteral("Zapytaj w BOK o dostępność.")});
}

void TeWypozyczenie::bGotoweClick()
{
    // An edit still open in the property grid has to reach the rental before the check, and so do
    // the rates in the next line.
    szczegoly->ApplyEdits();
    wezStawki();
    // Its result is not read, so a check can refuse only by leaving the handler. It stands before
    // Lock and accept: a refusal then leaves no lock behind and the window stays open.
    w_->Sprawdz();
    // Lock and Unlock are a pair around the writes; further fields saved by "Gotowe" belong
    // between them.
    w_->Lock();
    w_->SetUwagi(mUwagi->toPlainText());
    w_->SetGrupa(eGrupa->text());
    w_->SetTaryfa(eTaryfa->text());
    if (frame->Dane())
        w_->Dane()->CopyFrom(frame->Dane());
    w_->Unlock();
    accept();
    // Still valid after accept, which ends exec but does not destroy the window. A group typed by
    // hand is offered to the dictionary only once the rental has been accepted.
    if (TSlownik* sl = SlownikWgNazwy(QStringLiteral("Samochody-Grupy")))
        DodajDoSlownika(sl, eGrupa->text());
}

// The window lives on the stack for the length of the call and works directly on w. The result is
// true only when it was closed through accept.
bool TeWypozyczenie::Edytuj(TWypozyczenie& w)
{
    TeWypozyczenie okno(TwoxForm::MainForm);
    okno.Wczytaj(&w);
    return okno.exec() == QDialog::Accepted;
}
