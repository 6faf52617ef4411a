#include "admin/ui/Uzytkownicy.h"

#include "admin/woxUzytkownicy.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxGenericList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int kUzytkownicyKraj = 4;

bool uzytkownicyUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

} // namespace

TeUzytkownicy::TeUzytkownicy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Użytkownicy"));
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    auto przycisk = [&](const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, this);
        gora->addWidget(b);
        connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { RunHandler(handler); });
        return b;
    };
    bNowy = przycisk(QStringLiteral("Nowy użytkownik"), [this] { Nowy(); });
    bNowy->setToolTip(QStringLiteral("dodaj nowego"));
    bEdycja = przycisk(QStringLiteral("Zmień"), [this] { Edycja(); });
    bDomyslny = przycisk(QStringLiteral("Ustaw jako domyślnego"), [this] { UstawDomyslnego(); });
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    gora->addWidget(panelGrida);
    gora->addStretch(1);
    uklad->addLayout(gora);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("Użytkownicy"));
    sg->SetColCount(11);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("domyślny"), QStringLiteral("NIP"), QStringLiteral("nazwa"),
                          QStringLiteral("kraj"), QStringLiteral("adres"), QStringLiteral("REGON"), QStringLiteral("telefon"),
                          QStringLiteral("telefon2"), QStringLiteral("telefon3"), QStringLiteral("e-mail")});
    const int szerokosci[11] = {40, 70, 100, 260, 50, 260, 90, 90, 90, 90, 160};
    for (int i = 0; i < 11; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    auto* uwaga = new QLabel(QStringLiteral("Po każdej zmianie sprawdź profil KSEF bieżącego użytkownika w module Profile KSEF."),
                             this);
    uklad->addWidget(uwaga);

    pm = new QMenu(this);
    auto pozycja = [&](const QString& caption, const QKeySequence& key, std::function<void()> handler) {
        QAction* a = pm->addAction(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [handler = std::move(handler)] { RunHandler(handler); });
        return a;
    };
    pozycja(QStringLiteral("Nowy"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { Nowy(); });
    pozycja(QStringLiteral("Sklonuj..."), {}, [this] { Sklonuj(); });
    pm->addSeparator();
    pozycja(QStringLiteral("&Edycja"), QKeySequence(Qt::ALT | Qt::Key_Return), [this] { Edycja(); });
    miDomyslny = pozycja(QStringLiteral("Ustaw jako domyslnego"), {}, [this] { UstawDomyslnego(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Etykieta adresowa"), {}, [this] { Etykieta(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Usuń"), {}, [this] { Usun(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj wykaz"), {}, [this] { DrukujWykaz(); });
    addActions(pm->actions());
    sg->PopupMenu = pm;
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();

    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Edycja(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* user = dynamic_cast<TUzytkownik*>(obj);
        if (user && !sel && ACol == kUzytkownicyKraj && user->Dane() && KrajDoPoprawy(user->Dane()->Kraj()))
            brush = QColor(255, 214, 74);
    };
    if (GlownyFiltr)
        connect(GlownyFiltr.data(), &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refiff(); }); });
}

TeUzytkownicy::~TeUzytkownicy() = default;

void TeUzytkownicy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    wypelnione_ = true;
    RunHandler([this] { Refiff(); });
}

void TeUzytkownicy::Refiff()
{
    if (!wypelnione_)
        return;
    lista_.Oproznij();
    if (TBazaX1* store = BazaUzytkownikow())
        WybierzUzytkownikow(*store, GlownyFiltr ? GlownyFiltr->text() : QString(), uzytkownicyUsuniete(), lista_);
    sg->SetPokazujUsuniete(uzytkownicyUsuniete());
    WypelnijTabeleKlasy(&TUzytkownik::StaticClass(), sg, &lista_, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* user = dynamic_cast<TUzytkownik*>(obj);
                            if (!user)
                                return;
                            const QStringList w = WierszUzytkownika(*user);
                            g->PutBool(row, 1, user->Domyslny(), pfCheck);
                            for (int i = 1; i < w.size(); ++i)
                                g->PutText(row, i + 1, w.at(i));
                        });
    sgClick();
}

void TeUzytkownicy::sgClick()
{
    TUzytkownik* user = dynamic_cast<TUzytkownik*>(sg->CurrentObject());
    bEdycja->setVisible(user != nullptr);
    const bool mozna = user && !user->Domyslny();
    bDomyslny->setEnabled(mozna);
    miDomyslny->setEnabled(mozna);
}

TUzytkownik* TeUzytkownicy::WybranyUzytkownik() const
{
    return static_cast<TUzytkownik*>(sg->RequireObject(&TUzytkownik::StaticClass()));
}

void TeUzytkownicy::Nowy()
{
    auto* user = new TUzytkownik(0, nullptr);
    DodajIPokaz(sg, BazaUzytkownikow(), user, false);
    Refiff();
}

void TeUzytkownicy::Sklonuj()
{
    TUzytkownik* source = WybranyUzytkownik();
    auto* user = new TUzytkownik(0, nullptr);
    // the party data only: the copy is a new record with its own GUID and no default mark
    if (source->Dane() && user->Dane())
        user->Dane()->AssignFrom(*source->Dane());
    DodajIPokaz(sg, BazaUzytkownikow(), user, false);
    Refiff();
}

void TeUzytkownicy::Edycja()
{
    if (EdytujWybrany(sg))
        Refiff();
}

void TeUzytkownicy::UstawDomyslnego()
{
    WybranyUzytkownik()->SetDomyslny(true);
    Refiff();
}

void TeUzytkownicy::Etykieta() { WybranyUzytkownik()->DrukujEtykiete(); }

void TeUzytkownicy::Usun()
{
    TUzytkownik* user = WybranyUzytkownik();
    TBazaX1* store = BazaUzytkownikow();
    if (!store)
        throw EAbort();
    // The delete takes every selected row, so each of them is checked, not only the current one.
    QList<TUzytkownik*> wybrani;
    for (TWoxBaseObject* o : sg->SelectedObjects())
        if (auto* u = dynamic_cast<TUzytkownik*>(o))
            wybrani << u;
    if (!wybrani.contains(user))
        wybrani << user;
    for (TUzytkownik* u : wybrani)
        SprawdzUsuniecieUzytkownika(*store, *u);
    QStringList opisy;
    for (TUzytkownik* u : wybrani)
        opisy << JoinScalarValues({u->Dane() ? u->Dane()->NIP() : QString(), u->Nazwa()});
    UsunZaznaczone(sg, true);
    if (!user->GetUsuniety() && store->IndexOf(user) >= 0)
        return;
    MsgInfoJoin({QStringLiteral("Usunięto użytkownika:"), QStringLiteral("\r\n"), opisy.join(QStringLiteral("\r\n"))});
    Refiff();
}

void TeUzytkownicy::DrukujWykaz() { DrukujTabele(sg, QStringLiteral("Użytkownicy"), 0); }
