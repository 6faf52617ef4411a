#include "registers/ui/ModulKontrahenci.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxStrings.h"
#include "registers/algoKraje.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/ui/Dane_Kontaktowe.h"
#include "registers/ui/WyborKontrahenta.h"
#include "shell/ui/strona_glowna.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

std::function<QString()> TeKontrahenci::TekstFiltru;

TeKontrahenci::TeKontrahenci(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Baza kontrahentów"));
    auto* lay = new QVBoxLayout(this);
    auto* pPrzyciski = new QWidget(this);
    auto* bar = new QHBoxLayout(pPrzyciski);
    // the row holds seven buttons and the list's labels: no margin of its own inside the window's
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    auto button = [&](const QString& caption, void (TeKontrahenci::*m)()) {
        auto* b = new QPushButton(caption, pPrzyciski);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
        return b;
    };
    button(QStringLiteral("Dodaj kontrahenta"), &TeKontrahenci::bNowyClick)->setToolTip(QStringLiteral("dodaj nowego"));
    button(QStringLiteral("Zmień"), &TeKontrahenci::lbEdycjaClick);
    button(QStringLiteral("Dane kontaktowe"), &TeKontrahenci::bKontaktClick);
    button(QStringLiteral("Wyślij e-mail"), &TeKontrahenci::bWysiljMailaClick);
    button(QStringLiteral("Usuń"), &TeKontrahenci::Usukontrahenta1Click);
    bar->addStretch();
    button(QStringLiteral("Biała lista"), &TeKontrahenci::SprawdwykazpodatnikwVAT1Click);
    button(QStringLiteral("REGON"), &TeKontrahenci::SprawdwREGON1Click);
    panelGrida = new TWoxPanelGrida(pPrzyciski);
    panelGrida->SetLabelTypeSet({ltWykaz, ltTabela, ltWiecej});
    bar->addWidget(panelGrida);
    lay->addWidget(pPrzyciski);

    tcRodzaj = new QTabBar(this);
    ts = new QTabBar(this);
    for (const QString& l : LiteryFiltru())
        ts->addTab(l);
    tcGrupy = new QTabBar(this);
    lay->addWidget(tcRodzaj);
    lay->addWidget(ts);
    lay->addWidget(tcGrupy);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("Wykaz kontrahentów"));
    sg->SetColCount(13);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("typ ID"), QStringLiteral("NIP / ID"),
                          QStringLiteral("Nazwa"), QStringLiteral("Kraj"), QStringLiteral("Adres"), QStringLiteral("Kod"),
                          QStringLiteral("Miasto"), QStringLiteral("E-mail"), QStringLiteral("Telefon"),
                          QStringLiteral("Tel 2"), QStringLiteral("Tel 3"), QStringLiteral("Grupa")});
    const int widths[13] = {32, 56, 64, 801, 48, 56, 40, 64, 56, 64, 48, 48, 56};
    for (int i = 0; i < 13; ++i)
        sg->SetColWidth(i, widths[i]);
    sg->Loaded();
    lay->addWidget(sg, 1);

    pm = new QMenu(this);
    auto item = [&](const QString& caption, const QKeySequence& key, void (TeKontrahenci::*m)()) {
        QAction* a = pm->addAction(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
        return a;
    };
    item(QStringLiteral("Dodaj innego kontrahenta"), QKeySequence(Qt::CTRL | Qt::Key_N), &TeKontrahenci::bNowyClick);
    item(QStringLiteral("Sklonuj"), {}, &TeKontrahenci::bSklonujClick);
    pm->addSeparator();
    item(QStringLiteral("&Edycja"), QKeySequence(Qt::ALT | Qt::Key_Return), &TeKontrahenci::lbEdycjaClick);
    item(QStringLiteral("Dane poza KSEF..."), {}, &TeKontrahenci::DanepozaKSEF1Click);
    pm->addSeparator();
    item(QStringLiteral("Grupa..."), {}, &TeKontrahenci::Grupa1Click);
    pm->addSeparator();
    item(QStringLiteral("Mail do klienta"), {}, &TeKontrahenci::bWysiljMailaClick);
    item(QStringLiteral("Sprawdź na Białej Liście"), {}, &TeKontrahenci::SprawdwykazpodatnikwVAT1Click);
    item(QStringLiteral("Sprawdź w REGON"), QKeySequence(Qt::CTRL | Qt::Key_R), &TeKontrahenci::SprawdwREGON1Click);
    pm->addSeparator();
    item(QStringLiteral("Drukuj stronę adresową"), {}, &TeKontrahenci::DrukujStroneAdresowa1Click);
    item(QStringLiteral("Drukuj etykietę adresową"), QKeySequence(Qt::CTRL | Qt::Key_E),
         &TeKontrahenci::Drukujetykietadresow1Click);
    pm->addSeparator();
    item(QStringLiteral("Usuń..."), QKeySequence(Qt::CTRL | Qt::Key_Delete), &TeKontrahenci::Usukontrahenta1Click);
    pm->addSeparator();
    item(QStringLiteral("Drukuj wykaz"), {}, &TeKontrahenci::bWykazClick);
    pm->addSeparator();
    item(QStringLiteral("Edytuj TKontrahent"), {}, &TeKontrahenci::EdytujTKontrahent1Click);
    item(QStringLiteral("Edytuj TKontrahent.Dane"), {}, &TeKontrahenci::EdytujTKontrahentDane1Click);
    addActions(pm->actions());
    sg->PopupMenu = pm;
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { lbEdycjaClick(); }); };

    for (QTabBar* t : {tcRodzaj, ts, tcGrupy})
        connect(t, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refiff(); }); });
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* k = dynamic_cast<TKontrahent*>(obj);
        if (!k || sel)
            return;
        const QColor c = KolorKomorki(*k->Dane(), ACol);
        if (c.isValid())
            brush = c;
    };
}

QStringList TeKontrahenci::TekstyWiersza(const TDane& d)
{
    const QString nazwa = d.Firma().isEmpty() ? QStringLiteral("*") + JoinValues(QStringLiteral(" "), {d.Imie(), d.Nazwisko()})
                                              : d.Firma();
    // a valid address is a mail link with the mail icon first; any other text stays as typed
    const QString mail = EmailHtmlLink(d.email(), true);
    return {QString(), d.OpisTypuID(), d.NIP(), nazwa, d.Kraj(), d.Adres(), d.Kod(), d.Miasto(), mail.isEmpty() ? d.email() : mail,
            d.telefon(), d.komorka(), d.faks(), d.Grupa()};
}

QColor TeKontrahenci::KolorKomorki(const TDane& d, int Col)
{
    QColor c;
    if (d.OsobaFizyczna())
        c = QColor(0xE0, 0xEA, 0xB5);
    if (Col == 3 && d.Firma().isEmpty())
        c = QColor(0xFF, 0xD6, 0x4A);
    if (Col == 4 && !JestKodemKrajuISO(d.Kraj()))
        c = QColor(0xFF, 0xD6, 0x4A);
    return c;
}

void TeKontrahenci::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!pokazany_) {
        pokazany_ = true;
        RunHandler([this] { FormShow(); });
        // the tab that showed the list need not fill it again
        OznaczWypelnienie();
    }
}

void TeKontrahenci::FormShow()
{
    TOperacjaBaz operacja;
    odswiezaj_ = false;
    TWoxStrings kinds;
    TKontrahent::ListaRodzajow(kinds);
    while (tcRodzaj->count())
        tcRodzaj->removeTab(0);
    for (int i = 0; i < kinds.Count(); ++i) {
        tcRodzaj->addTab(kinds.Strings(i));
        tcRodzaj->setTabData(i, kinds.Info(i));
    }
    budujGrupy();
    tcRodzaj->setCurrentIndex(0);
    odswiezaj_ = true;
    Refiff();
}

// The group tabs anew from the contractors' groups; the group shown stays when it is still there.
void TeKontrahenci::budujGrupy()
{
    const QString shown = tcGrupy->currentIndex() < 1 ? QString() : tcGrupy->tabText(tcGrupy->currentIndex());
    TWoxStrings groups;
    TKontrahent::ListaGrup(groups);
    while (tcGrupy->count())
        tcGrupy->removeTab(0);
    int index = 0;
    for (int i = 0; i < groups.Count(); ++i) {
        tcGrupy->addTab(groups.Strings(i));
        if (i > 0 && !shown.isEmpty() && groups.Strings(i) == shown)
            index = i;
    }
    tcGrupy->setCurrentIndex(index);
}

void TeKontrahenci::Refiff()
{
    if (!odswiezaj_)
        return;
    TOperacjaBaz operacja;
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    if (!filtr.isEmpty() && ts->currentIndex() != 0) {
        const bool was = odswiezaj_;
        odswiezaj_ = false;
        ts->setCurrentIndex(0);
        odswiezaj_ = was;
    }
    const QString group = tcGrupy->currentIndex() < 1 ? QString() : tcGrupy->tabText(tcGrupy->currentIndex());
    const int kind = tcRodzaj->currentIndex() < 0 ? 0 : tcRodzaj->tabData(tcRodzaj->currentIndex()).toInt();
    const QString initial = ts->currentIndex() < 0 ? QString() : ts->tabText(ts->currentIndex());
    sg->BeginUpdate(QStringLiteral("Refiff"));
    try {
        TWynikFiltrowania w;
        TKontrahent::Filtruj(filtr, initial, w, group, kind);
        if (w.Lista)
            sg->Fill(&TKontrahent::StaticClass(), w.Lista.get(),
                     [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                         auto* k = dynamic_cast<TKontrahent*>(obj);
                         if (!k)
                             return;
                         const QStringList t = TekstyWiersza(*k->Dane());
                         for (int c = 1; c < t.size(); ++c)
                             g->PutText(row, c, t[c]);
                     },
                     0, false);
    } catch (...) {
        sg->EndUpdate(QStringLiteral("Refiff"));
        throw;
    }
    sg->EndUpdate(QStringLiteral("Refiff"));
}

TKontrahent* TeKontrahenci::Wybrany() const
{
    return dynamic_cast<TKontrahent*>(sg->RequireObject(&TKontrahent::StaticClass()));
}

void TeKontrahenci::dodaj(TKontrahent* nowy)
{
    if (!nowy->Edytuj()) {
        delete nowy;
        return;
    }
    BazaKontrahentow()->AddItem(nowy);
    Refiff();
    sg->SelectObject(nowy);
}

void TeKontrahenci::bNowyClick()
{
    auto* k = new TKontrahent(0, nullptr);
    k->Dane()->SetDaneGUID(k->sGUID());
    dodaj(k);
}

void TeKontrahenci::bSklonujClick() { dodaj(TKontrahent::CreateKopia(0, Wybrany())); }

// The list is filled again so that the changed row shows its new texts; the current
// contractor stays current.
void TeKontrahenci::odswiezWiersz()
{
    TWoxBaseObject* current = sg->CurrentObject();
    Refiff();
    if (current)
        sg->SelectObject(current);
}

void TeKontrahenci::lbEdycjaClick()
{
    if (Wybrany()->Edytuj())
        odswiezWiersz();
}

void TeKontrahenci::DanepozaKSEF1Click()
{
    Wybrany()->EdytujDanePozaKSEF();
    odswiezWiersz();
}

void TeKontrahenci::Grupa1Click()
{
    TKontrahent* k = Wybrany();
    TSlownik* grupy = SlownikWgNazwy(QStringLiteral("Grupy"));
    if (!grupy)
        FunkcjaNiedostepna(QStringLiteral("Grupa"));
    const QString current = k->Dane()->Grupa();
    TPickResult r;
    grupy->Pick(current, QStringLiteral("Wybierz grupę (%1)").arg(current), r, QString());
    if (!r.Chosen)
        AbortMsg();
    QString chosen = r.Text;
    if (chosen.isEmpty() && grupy->ListaSlownika() && r.Index >= 0 && r.Index < grupy->ListaSlownika()->Count())
        chosen = grupy->ListaSlownika()->Strings(r.Index);
    k->Lock();
    k->Dane()->SetGrupa(chosen);
    k->SetModified(true);
    k->Unlock();
    // the kind tab the user stands on stays: only the groups may have changed
    odswiezaj_ = false;
    budujGrupy();
    odswiezaj_ = true;
    Refiff();
}

void TeKontrahenci::SprawdwykazpodatnikwVAT1Click()
{
    TKontrahent* k = Wybrany();
    if (!UslugiRejestrow.PokazBialaListe)
        MsgErrorAbort(QStringLiteral("Sprawdzanie na Białej Liście nie jest dostępne."));
    UslugiRejestrow.PokazBialaListe(k->Dane()->NIP());
}

void TeKontrahenci::SprawdwREGON1Click()
{
    Wybrany()->SprawdzWRegon(true, true);
    odswiezWiersz();
}

void TeKontrahenci::Usukontrahenta1Click()
{
    sg->DeleteSelected(true);
    Refiff();
}

void TeKontrahenci::bWykazClick() { sg->DrukujTabele(QString(), 1); }

void TeKontrahenci::bKontaktClick()
{
    TKontrahent* k = Wybrany();
    k->Lock();
    bool ok = false;
    try {
        ok = EdytujDaneKontaktowe(k->Dane());
        if (ok)
            k->SetModified(true);
    } catch (...) {
        k->Unlock();
        throw;
    }
    k->Unlock();
    odswiezWiersz();
}

void TeKontrahenci::bWysiljMailaClick()
{
    TKontrahent* k = Wybrany();
    if (!MailHooks.UtworzMail || !MailHooks.DodajDoMaili)
        FunkcjaNiedostepna(QStringLiteral("Wyślij e-mail"));
    NowyMailDoOdbiorcy(k->Dane(), QString(), QString(), nullptr, QString());
}

void TeKontrahenci::DrukujStroneAdresowa1Click() { Wybrany()->DrukujStroneAdresowa(); }

void TeKontrahenci::Drukujetykietadresow1Click() { Wybrany()->DrukujEtykiete(); }

void TeKontrahenci::EdytujTKontrahent1Click()
{
    if (Wybrany()->Edytuj())
        odswiezWiersz();
}

void TeKontrahenci::EdytujTKontrahentDane1Click()
{
    TKontrahent* k = Wybrany();
    if (k->Dane()->Edytuj())
        odswiezWiersz();
}
