/*
 * Edits one tyre storage order in place: Wczytaj binds the order, builds the property rows and
 * fills the customer panel and the tyre grid, and the button handlers then work on that same
 * object. The grid is a view of the order's tyre list, so it has to be refilled with WypelnijOpony
 * after the list or a tyre in it changes. Property rows reach the order by field name, while the
 * customer panel is copied back only in bGotoweClick. Wczytaj must come before any handler, since
 * they use zlecenie_ without testing it for null.
 */
#include "modules/workshop/ui/TeZlecenieOpon.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "modules/workshop/ui/TePojazd_Wybierz.h"
#include "modules/workshop/woxDef_Opony.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TeZlecenieOpon::TeZlecenieOpon(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Komplet opon"));
    resize(1000, 620);
    auto* uklad = new QHBoxLayout(this);
    uf = new TwoxPropGrid(this);
    uf->setObjectName(QStringLiteral("uf"));
    uklad->addWidget(uf, 2);
    auto* prawa = new QVBoxLayout;
    // the panel heads itself "Dane kontrahenta:"
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumHeight(110);
    frame->SetWyszukuj(true);
    frame->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneTelef, daneEmail}));
    prawa->addWidget(frame);
    auto* linki = new QHBoxLayout;
    bOponka = LinkEdytora(this, QStringLiteral("Opona"), "bOponka");
    bSamochod = LinkEdytora(this, QStringLiteral("Samochód"), "bSamochod");
    bZalaczniki = LinkEdytora(this, QStringLiteral("Załączniki"), "bZalaczniki");
    for (TwoxClickableLabel* l : {bOponka, bSamochod, bZalaczniki})
        linki->addWidget(l);
    linki->addStretch(1);
    prawa->addLayout(linki);
    bOponka->OnClick = [this](T_woxLabel*) { RunHandler([this] { bOponkaClick(); }); };
    bSamochod->OnClick = [this](T_woxLabel*) { RunHandler([this] { bSamochodClick(); }); };
    bZalaczniki->OnClick = [this](T_woxLabel*) { RunHandler([this] { bZalacznikiClick(); }); };
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // The place in this list is the column number used elsewhere: 5 and 6 in the footer exclusion
    // and the cell colours, 1 to 7 in WypelnijOpony. Moving or inserting a column means changing
    // all of those together.
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("poz."), QStringLiteral("rozmiar"), QStringLiteral("nazwa"),
                               QStringLiteral("cechy"), QStringLiteral("rocznik"), QStringLiteral("bieżnik"),
                               QStringLiteral("akcesoria")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    // One width for each header. The loop runs to the number of headers, so a new column without a
    // width here would read past the end of the array.
    const int szer[] = {32, 40, 90, 160, 120, 60, 60, 100};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    // a tyre's year and tread depth are compared, not added
    BezSumyWStopce(sg, {5, 6});
    // Only the background is set, and only for the year and the tread depth. A selected cell keeps
    // its selection colours, and a row whose object isn't a tyre is left alone.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* o = dynamic_cast<TOpona*>(obj);
        if (sel || !o)
            return;
        if (kol == 5)
            tlo = ToQColor(o->KolorRocznika());
        else if (kol == 6)
            tlo = ToQColor(o->KolorBieznika());
    };
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            if (EdytujWybrany(sg))
                WypelnijOpony();
        });
    };
    prawa->addWidget(sg, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 3);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

void TeZlecenieOpon::wierszeWlasciwosci()
{
    TZlecenieOpon* z = zlecenie_;
    // Cleared first, so loading another order into the same window doesn't leave the previous rows
    // above the new ones.
    uf->ClearItems();
    struct Wiersz {
        const char* tytul;
        const char* pole;
        TwoxPropKind rodzaj;
        bool ro;
    };
    // Fields are looked up by these strings, so renaming a property of the order isn't caught by
    // the compiler. Rows marked true are for display: the registration number can be typed, but
    // the linked vehicle's number and VIN change only through bSamochodClick.
    const Wiersz wiersze[] = {
        {"Numer zlecenia", "Numer", pkString, false},
        {"Data przyjęcia", "Data", pkData, false},
        {"Kontynuacja zlecenia", "Kontynuacja", pkBoolean, true},
        {"Poprzednie zlecenie", "PoprzedniNumer", pkString, true},
        {"Numer rejestracyjny", "NumerRej", pkString, false},
        {"Samochód w bazie", "NumerRejPojazdu", pkString, true},
        {"VIN", "VINsamochodu", pkString, true},
        {"Cena przechowania", "Kwota", pkZlGr, false},
        {"Przechowanie do", "Termin", pkDataTermin, false},
        {"Lokalizacja", "Lokalizacja", pkSlownikString, false},
        {"Uwagi", "Uwagi", pkString, false},
        {"Wydano", "Wydano", pkBoolean, false},
        {"Data wydania", "Wykonano", pkData, false},
        {"Komu wydano", "KomuWydano", pkString, false},
        {"Cena wymiany", "CenaWymiany", pkZlGr, false},
        {"Wymieniono", "Wymieniono", pkBoolean, false},
        {"Data wymiany", "DataWymiany", pkData, false},
        {"Zafakturowano", "Zafakturowano", pkBoolean, true},
        {"Numer faktury", "NumerFaktury", pkString, true},
    };
    for (const Wiersz& w : wiersze) {
        const QString tytul = QString::fromUtf8(w.tytul);
        const QString pole = QString::fromLatin1(w.pole);
        // A dictionary row needs its word list, so it goes through AddSlownik instead of AddProp
        // with a kind.
        if (w.rodzaj == pkSlownikString)
            uf->AddSlownik(tytul, z, pole, SlownikWgNazwy(QStringLiteral("Opony-Lokalizacje")), w.ro);
        else
            uf->AddProp(tytul, z, pole, w.rodzaj, w.ro);
    }
    uf->Rebuild();
}

void TeZlecenieOpon::Wczytaj(TZlecenieOpon* z)
{
    zlecenie_ = z;
    wierszeWlasciwosci();
    frame->SetDane(z->Dane());
    WypelnijOpony();
}

void TeZlecenieOpon::WypelnijOpony()
{
    // The callback fills columns 1 to 7 of one row and leaves column 0, "lp", alone. Year and
    // tread depth go in as numbers, the year with an integer format.
    WypelnijTabeleKlasy(&TOpona::StaticClass(), sg, zlecenie_->Lista(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* o = dynamic_cast<TOpona*>(obj);
                            if (!o)
                                return;
                            g->PutText(row, 1, o->Ktora());
                            g->PutText(row, 2, o->Rozmiar());
                            g->PutText(row, 3, o->Nazwa());
                            g->PutText(row, 4, o->Cechy());
                            g->PutCurrency(row, 5, Currency::fromInt(o->Rocznik()), pfInteger);
                            g->PutCurrency(row, 6, o->Bieznik(), pfKwotaBezWaluty);
                            g->PutText(row, 7, o->Akcesoria());
                        },
                        this);
}

// Does nothing unless the set flag is on, and turns that flag off, so a second call can't add
// three more tyres. The flags of the first tyre are settled before the loop because the copies are
// made from it and the loop doesn't clear the set flag on them.
void RozwinKomplet4(TZlecenieOpon& z, TOpona& o)
{
    if (!o.Komplet4())
        return;
    o.SetLewaPrzod(true);
    o.SetPrawaPrzod(false);
    o.SetLewaTyl(false);
    o.SetPrawaTyl(false);
    o.SetKomplet4(false);
    // poz 0 gives front right, 1 rear left and 2 rear right. The copy starts from a front-left
    // tyre, so that flag has to be cleared each time.
    for (int poz = 0; poz < 3; ++poz) {
        TOpona* k = TOpona::CreateDlaZlecenia(&o, &z, &z);
        k->SetLewaPrzod(false);
        k->SetPrawaPrzod(poz == 0);
        k->SetLewaTyl(poz == 1);
        k->SetPrawaTyl(poz == 2);
        z.Lista()->Add(k);
    }
    z.Changed();
}

// The tyre is created for the order with no tyre to copy from. A set is expanded only when
// DodajIPokaz reports success, as the set flag comes from what was chosen in the tyre's own
// window. The grid is refilled in either case.
void TeZlecenieOpon::bOponkaClick()
{
    TOpona* o = TOpona::CreateDlaZlecenia(nullptr, zlecenie_, zlecenie_);
    if (DodajIPokaz(sg, zlecenie_->Lista(), o, false))
        RozwinKomplet4(*zlecenie_, *o);
    WypelnijOpony();
}

void TeZlecenieOpon::bSamochodClick()
{
    // A linked vehicle is opened for editing and assigned again; without one the user picks it,
    // and leaving the picker empty-handed keeps the order unlinked.
    if (TPojazd* p = zlecenie_->GetPojazd()) {
        p->EdytujProsto();
        zlecenie_->SetPojazd(p);
    } else if (TPojazd* wybrany = WybierzPojazd()) {
        zlecenie_->SetPojazd(wybrany);
    }
    frame->SetDane(zlecenie_->Dane());
    // The rows themselves are the same, so their texts are refreshed without a rebuild.
    uf->RefreshTexts();
}

void TeZlecenieOpon::bZalacznikiClick() { zlecenie_->PokazZalaczniki(); }

void TeZlecenieOpon::bGotoweClick()
{
    // Must come first: a number still being typed in the property list has to reach the order
    // before the empty-number test below, or it would be taken as missing.
    uf->ApplyEdits();
    TZlecenieOpon* z = zlecenie_;
    z->Lock();
    if (frame->Dane())
        z->Dane()->CopyFrom(frame->Dane());
    // Only an order that is in no list yet gets the next number, and only when the user left the
    // field empty.
    if (z->ParentList() == nullptr && z->Numer().isEmpty())
        z->SetNumer(z->KolejnyNumer());
    z->Unlock();
    accept();
}

// Runs the window modally and returns true only after "Gotowe". The window works on the passed
// order, not on a copy, so tyres added before a cancel are already in its list.
bool TeZlecenieOpon::Edytuj(TZlecenieOpon& zlecenie)
{
    TeZlecenieOpon w(TwoxForm::MainForm);
    w.Wczytaj(&zlecenie);
    return w.exec() == QDialog::Accepted;
}
