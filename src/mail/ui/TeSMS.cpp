#include "mail/ui/TeSMS.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxWspolne.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxGridExport.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The long-text box of the program (the window library's, registered at start).
bool smsOknoZapytaj(QString& numer, QString& tresc)
{
    return MegaInputBoxHook && MegaInputBoxHook(QStringLiteral("Wyślij SMS"), QStringLiteral("Numer"), numer,
                                                QStringLiteral("Treść SMS (do 160 znaków)"), tresc);
}

} // namespace

bool UstawieniaBramkiSMS()
{
    const TKodySMS kody = KodySMS();
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Ustawienia SMS - wersja ") + QCoreApplication::applicationVersion();
    a.Label1 = QStringLiteral("Login");
    a.Text1 = kody.Login;
    a.Label2 = QStringLiteral("#Hasło");
    a.Text2 = kody.Haslo;
    // the gateway's host is the user's setting: no message goes to an address nobody chose
    a.Label3 = QStringLiteral("Adres bramki");
    a.Text3 = AdresBramkiSMS();
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return false;
    ZapiszKodySMS(r.text1.trimmed(), r.text2);
    UstawAdresBramkiSMS(r.text3);
    return true;
}

TeSMS::TeSMS(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("SMS"));
    auto* lay = new QVBoxLayout(this);

    auto* pasek = new QWidget(this);
    auto* bar = new QHBoxLayout(pasek);
    bar->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const QString& caption, void (TeSMS::*m)()) {
        auto* b = new QPushButton(caption, pasek);
        b->setFlat(true);
        bar->addWidget(b);
        if (m)
            connect(b, &QPushButton::clicked, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
        return b;
    };
    bWyslijSMS = button(QStringLiteral("Wyślij SMS Ctrl+N"), &TeSMS::bWyslijSMSClick);
    bStatus = button(QStringLiteral("Sprawdź status"), &TeSMS::bStatusClick);
    bUstawienia = button(QStringLiteral("Ustawienia"), &TeSMS::UstawieniaSMS1Click);
    bWiecej = button(QStringLiteral("Więcej"), nullptr);
    bEksport = button(QStringLiteral("Eksport"), &TeSMS::bEksportClick);
    bar->addStretch();
    belka = new TWoxBelkaFiltrujaca(pasek);
    // one day at a time: the log is kept per day
    belka->SetAllowRok(false);
    belka->SetAllowMiesiac(false);
    belka->SetAllowDzien(true);
    belka->Loaded();
    belka->SetTypOkresu(tzDzien);
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { belkaChange(); }); };
    bar->addWidget(belka);
    lay->addWidget(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("SMS"));
    lay->addWidget(sg, 1);

    pm = new QMenu(this);
    auto item = [&](const QString& caption, const QKeySequence& key, void (TeSMS::*m)()) {
        QAction* a = pm->addAction(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
        return a;
    };
    item(QStringLiteral("Wyślij SMS..."), QKeySequence(Qt::CTRL | Qt::Key_N), &TeSMS::bWyslijSMSClick);
    pm->addSeparator();
    item(QStringLiteral("Sprawdź status"), {}, &TeSMS::bStatusClick);
    pm->addSeparator();
    item(QStringLiteral("Eksport..."), {}, &TeSMS::bEksportClick);
    addActions(pm->actions());
    sg->PopupMenu = pm;
    connect(bWiecej, &QPushButton::clicked, this, [this] { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
    sg->OnClick = [this](QObject*) { ustawStatus(); };
    bStatus->setEnabled(false);
}

void TeSMS::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { FormShow(); });
}

void TeSMS::FormShow() { Odswiez(); }

void TeSMS::belkaChange() { Odswiez(); }

QDate TeSMS::Dzien() { return DateTimeToQDate(belka->GetDataOd()); }

void TeSMS::Odswiez()
{
    wiersze_.clear();
    indeksy_.clear();
    try {
        wiersze_ = WierszeLoguSMS(Dzien());
    } catch (const Exception& e) {
        // the message carries the file's name after a line break
        MsgErrorJoin({e.Message()});
    }
    const QStringList naglowki{QStringLiteral("numer"), QStringLiteral("treść"), QStringLiteral("status"), QStringLiteral("ID")};
    sg->FillStatic(int(wiersze_.size()), &naglowki,
                   [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       const int i = indeksWiersza(obj);
                       if (i < 0 || i >= wiersze_.size())
                           return;
                       const TWierszSMS& w = wiersze_.at(i);
                       g->PutText(row, 1, w.Numer);
                       g->PutText(row, 2, w.Tresc);
                       g->PutText(row, 3, w.Status);
                       g->PutText(row, 4, w.Id);
                   },
                   int(naglowki.size()), false);
    for (T_WoxBaseObject* r : sg->List().Items())
        indeksWiersza(dynamic_cast<TWoxBaseObject*>(r));
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("treść"), QStringLiteral("status"),
                          QStringLiteral("ID")});
    const int szerokosci[5] = {32, 64, 668, 56, 32};
    for (int c = 0; c < 5; ++c)
        sg->SetColWidth(c, szerokosci[c]);
    ustawStatus();
}

// The static rows stand for the log's lines in the order the fill made them; each row keeps
// the line it was first given, whatever order a sort puts the rows in later.
int TeSMS::indeksWiersza(const TWoxBaseObject* obj)
{
    if (!obj)
        return -1;
    auto it = indeksy_.constFind(obj);
    if (it != indeksy_.constEnd())
        return it.value();
    const int i = int(sg->List().Items().indexOf(const_cast<TWoxBaseObject*>(obj)));
    indeksy_.insert(obj, i);
    return i;
}

const TWierszSMS* TeSMS::WybranyWiersz() const
{
    const int i = indeksy_.value(sg->CurrentObject(), -1);
    return i >= 0 && i < wiersze_.size() ? &wiersze_.at(i) : nullptr;
}

// Only a sent SMS has an ID the gateway can be asked about.
void TeSMS::ustawStatus()
{
    const TWierszSMS* w = WybranyWiersz();
    bStatus->setEnabled(w && !w->Id.isEmpty());
}

void TeSMS::bWyslijSMSClick()
{
    if (WyslijSMSOkna(smsOknoZapytaj))
        Odswiez();
}

void TeSMS::UstawieniaSMS1Click() { UstawieniaBramkiSMS(); }

void TeSMS::bStatusClick()
{
    const TWierszSMS* w = WybranyWiersz();
    if (!w || w->Id.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Wybierz wysłany SMS, którego status chcesz sprawdzić.")});
    MsgInfoJoin({StatusSMS(w->Id.toInt())});
}

void TeSMS::bEksportClick()
{
    QStringList linie;
    TwoxGridExport(sg).Eksportuj(linie, TwoxGridExport::ekCsv);
    QString plik;
    SaveAsDialog(QStringLiteral("Zapisz do CSV"), PlikEksportuSMS(Dzien()), QStringLiteral("Pliki CSV separowane przecinkiem|*.csv"),
                 false, false, plik);
    if (!ZapiszEksportSMS(linie, plik))
        MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać pliku"), plik});
}
