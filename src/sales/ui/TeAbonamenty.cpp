#include "sales/ui/TeAbonamenty.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "registers/algoKraje.h"
#include "registers/algoPodatkowe.h"
#include "registers/ui/Dane_Kontaktowe.h"
#include "registers/woxUzytkownik.h"
#include "sales/woxAbonamenty.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMultiSelCheckBox.h"
#include "ui/woxcolorbutton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QColor abKolorNieaktywny(242, 242, 242);
const QColor abKolorOstrzezenie(255, 214, 74);
const QColor abKolorWkrotce(185, 208, 91);

} // namespace

TeAbonamenty::TeAbonamenty(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeAbonamenty"));
    setWindowTitle(QStringLiteral("Abonamenty"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    auto przycisk = [&](const QString& caption, const char* nazwa, void (TeAbonamenty::*h)()) {
        auto* b = new TwoxButton(this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setText(caption);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 24);
        connect(b, &QPushButton::clicked, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
        pasek->addWidget(b);
        return b;
    };
    bNowyAbonament = przycisk(QStringLiteral("Nowy abonament"), "bNowyAbonament", &TeAbonamenty::bNowyAbonamentClick);
    bEdytuj = przycisk(QStringLiteral("Edytuj"), "bEdytuj", &TeAbonamenty::bEdytujClick);
    bSklonuj = przycisk(QStringLiteral("Sklonuj"), "bSklonuj", &TeAbonamenty::bSklonujClick);
    bSklonuj->setToolTip(QStringLiteral("Duplikuj"));
    bKontakt = przycisk(QStringLiteral("Dane kontaktowe"), "bKontakt", &TeAbonamenty::bKontaktClick);
    bFakturujWszystko = przycisk(QStringLiteral("Wystaw faktury"), "bFakturujWszystko", &TeAbonamenty::bFakturujWszystkoClick);
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    tsJakie = new QTabBar(this);
    tsJakie->setObjectName(QStringLiteral("tsJakie"));
    for (const QString& t : {QStringLiteral("wszystkie"), QStringLiteral("aktywne"), QStringLiteral("do fakturowania"),
                             QStringLiteral("kończące się"), QStringLiteral("nieaktywne"), QStringLiteral("KSEF"),
                             QStringLiteral("poza KSEF")})
        tsJakie->addTab(t);
    uklad->addWidget(tsJakie);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList naglowki{QStringLiteral("lp"),     QStringLiteral("numer umowy"), QStringLiteral("data umowy"),
                               QStringLiteral("status"), QStringLiteral("klient"),      QStringLiteral("nip"),
                               QStringLiteral("kraj"),   QStringLiteral("KSEF"),        QStringLiteral("netto"),
                               QStringLiteral("brutto"), QStringLiteral("faktura "),    QStringLiteral("z dnia"),
                               QStringLiteral("okres do"), QStringLiteral("kolejna"),   QStringLiteral("okres do")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == kLp ? 32 : i == kKlient ? 240 : i == kKSEF || i == kKraj ? 50 : 90);
    // the batch invoicing takes every contract of the selected rows
    sg->SetMultiselect(true);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, QKeySequence klawisz, void (TeAbonamenty::*h)()) {
        QAction* a = pm->addAction(napis);
        if (!klawisz.isEmpty()) {
            a->setShortcut(klawisz);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    pozycja(QStringLiteral("Nowy abonament..."), QKeySequence(Qt::CTRL | Qt::Key_M), &TeAbonamenty::bNowyAbonamentClick);
    pozycja(QStringLiteral("Sklonuj..."), QKeySequence(), &TeAbonamenty::bSklonujClick);
    pozycja(QStringLiteral("Fakturuj zaznaczone"), QKeySequence(Qt::CTRL | Qt::Key_F), &TeAbonamenty::bFakturujWszystkoClick);
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj..."), QKeySequence(Qt::CTRL | Qt::Key_D), &TeAbonamenty::DrukujClick);
    pozycja(QStringLiteral("Drukuj wykaz..."), QKeySequence(Qt::CTRL | Qt::Key_P), &TeAbonamenty::DrukujWykazClick);
    sg->SetMenu(pm);

    connect(tsJakie, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refiff(); }); });
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    sg->OnGetCellGlyph = [this](T_WoxGrid*, int col, int row, int& glyph) {
        if (col != kKSEF)
            return;
        if (auto* a = dynamic_cast<TAbonament*>(sg->GetObject(row)); a && a->WymagaKSEF())
            glyph = 4;
    };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* a = dynamic_cast<TAbonament*>(obj);
        if (!a || sel)
            return;
        if (!a->Aktywna())
            brush = abKolorNieaktywny;
        TDane* k = a->Klient();
        if (col == kNip && k) {
            if (k->OsobaFizyczna() ? a->WymagaKSEF() : !SprawdzNIP(k->NIP()))
                brush = abKolorOstrzezenie;
        } else if (col == kKraj && k) {
            if (a->WymagaKSEF() && !JestKodemKrajuISO(k->Kraj()))
                brush = abKolorOstrzezenie;
        } else if (col == kKolejna && a->NastepnaKiedy() != 0) {
            const TDateTime dzis = Date();
            if (dzis > a->NastepnaKiedy())
                brush = abKolorOstrzezenie;
            else if (dzis + 7 > a->NastepnaKiedy())
                brush = abKolorWkrotce;
        }
    };
}

TeAbonamenty::~TeAbonamenty()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
}

void TeAbonamenty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { Refiff(); });
}

void TeAbonamenty::Refiff()
{
    TwoxTempList lista;
    WybierzAbonamenty(tsJakie->currentIndex(), GlownyFiltr ? GlownyFiltr->text() : QString(), lista);
    WypelnijTabeleKlasy(&TAbonament::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* a = dynamic_cast<TAbonament*>(obj);
                            if (!a)
                                return;
                            TDane* k = a->Klient();
                            g->PutText(row, kNumer, a->NumerUmowy());
                            g->PutDate(row, kData, a->DataUmowy());
                            g->PutText(row, kStatus, a->Status());
                            g->PutText(row, kKlient, SafeDaneText(k, 1));
                            g->PutText(row, kNip, k ? k->NIP() : QString());
                            g->PutText(row, kKraj, k ? k->Kraj() : QString());
                            g->PutText(row, kKSEF, QString());
                            g->PutCurrency(row, kNetto, a->SumaNetto(), pfCurrency);
                            g->PutCurrency(row, kBrutto, a->SumaBrutto(), pfCurrency);
                            if (TFaktura* f = a->OstatniaFaktura()) {
                                g->PutText(row, kFaktura, f->Numer());
                                g->PutDate(row, kZDnia, f->DataWystawienia());
                                g->PutDate(row, kOkresDo, f->DataSprzedazy());
                                g->PutDate(row, kKolejna, a->NastepnaKiedy());
                                g->PutDate(row, kNastepnaDo, a->NastepnaOkresDo());
                            } else {
                                for (int c : {int(kFaktura), int(kZDnia), int(kOkresDo), int(kKolejna), int(kNastepnaDo)})
                                    g->PutText(row, c, QString());
                            }
                        },
                        this);
    // the actions on a chosen contract wait for one to be listed
    for (TwoxButton* b : {bEdytuj, bSklonuj, bKontakt, bFakturujWszystko})
        b->setEnabled(lista.Count() > 0);
}

void TeAbonamenty::bNowyAbonamentClick()
{
    DodajIPokaz(sg, BazaAbonamentow(), new TAbonament(), false);
    Refiff();
}

void TeAbonamenty::bEdytujClick()
{
    sg->RequireObject(&TAbonament::StaticClass());
    EdytujWybrany(sg);
    Refiff();
}

void TeAbonamenty::bSklonujClick()
{
    auto* zrodlo = dynamic_cast<TAbonament*>(sg->RequireObject(&TAbonament::StaticClass()));
    auto* nowy = new TAbonament();
    nowy->CopyDaneFrom(zrodlo);
    DodajIPokaz(sg, BazaAbonamentow(), nowy, false);
    Refiff();
}

void TeAbonamenty::bKontaktClick()
{
    auto* a = dynamic_cast<TAbonament*>(sg->RequireObject(&TAbonament::StaticClass()));
    if (EdytujDaneKontaktowe(a->Klient()))
        a->Changed();
    Refiff();
}

QList<TAbonament*> TeAbonamenty::KandydaciDoFakturowania() const
{
    QList<TAbonament*> wynik;
    const TDateTime dzis = Date();
    for (int r = sg->SelectionTop(); r <= sg->SelectionBottom(); ++r)
        if (auto* a = dynamic_cast<TAbonament*>(sg->GetObject(r)); a && a->NastepnaKiedy() != 0 && dzis >= a->NastepnaKiedy())
            wynik << a;
    if (wynik.isEmpty())
        if (auto* a = dynamic_cast<TAbonament*>(sg->CurrentObject()))
            wynik << a;
    return wynik;
}

void TeAbonamenty::bFakturujWszystkoClick()
{
    const QList<TAbonament*> kandydaci = KandydaciDoFakturowania();
    if (kandydaci.isEmpty())
        MsgErrorAbort(QStringLiteral("Zaznacz abonament w tabeli."));
    TWoxStrings zrodlo;
    for (TAbonament* a : kandydaci)
        zrodlo.AddObject(a->GetZnacznikText(), a);
    TWoxStrings wybrane;
    if (!TeWoxMultiSelCheckBox::Wybierz(&zrodlo, &wybrane, QStringLiteral("Wybierz do fakturowania"),
                                        QStringLiteral("Które abonamenty zafakturować teraz?"), true, 0, false))
        return;
    QList<TAbonament*> lista;
    for (int i = 0; i < wybrane.Count(); ++i)
        if (auto* a = dynamic_cast<TAbonament*>(wybrane.Objects(i)))
            lista << a;
    const TPodsumowanieFakturowania p = FakturujAbonamenty(lista);
    MsgInfo(p.Raport());
    Refiff();
}

void TeAbonamenty::DrukujClick()
{
    if (!dynamic_cast<TAbonament*>(sg->CurrentObject()))
        MsgErrorAbort(QStringLiteral("Zaznacz abonament w tabeli."));
    auto* a = dynamic_cast<TAbonament*>(sg->RequireObject(&TAbonament::StaticClass()));
    a->Drukuj();
}

void TeAbonamenty::DrukujWykazClick()
{
    const TDane* firma = DomyslnyUzytkownik() ? DomyslnyUzytkownik()->Dane() : nullptr;
    DrukujTabele(sg, JoinScalarValues({GlownaBelka ? GlownaBelka->GetOkresTekst() : QString(), QStringLiteral("<BR>"),
                                       SafeDaneText(firma, 1)}),
                 1);
}

void TeAbonamenty::GetStanModulu(TPodsumowanieModulu& rec)
{
    rec.name = windowTitle();
    rec.text = StanAbonamentow();
}
