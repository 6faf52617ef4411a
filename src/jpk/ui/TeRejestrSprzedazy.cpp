#include "jpk/ui/TeRejestrSprzedazy.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "documents/Wox_dm_Faktury.h"
#include "jpk/woxJPK.h"
#include "jpk/woxRejestrSprzedazy.h"
#include "sales/woxAnalizaFiskalna.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "tax/ui/TeFiskalne_Analiza.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The program keeps colours with blue in the high byte.
QColor rsKolor(qint32 k) { return QColor(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF); }

const QStringList rsNaglowkiRejestru{
    QStringLiteral("lp"),      QStringLiteral("lit."),  QStringLiteral("Data wyst."), QStringLiteral("Data sprzed."),
    QStringLiteral("Numer"),   QStringLiteral("korekta do"), QStringLiteral("Nabywca"), QStringLiteral("NIP"),
    QStringLiteral("A 23%"),   QStringLiteral("VAT A"), QStringLiteral("B 8%"),       QStringLiteral("VAT B"),
    QStringLiteral("C 5%"),    QStringLiteral("VAT C"), QStringLiteral("D 0%"),       QStringLiteral("E zw"),
    QStringLiteral("Netto"),   QStringLiteral("VAT"),   QStringLiteral("Brutto"),     QStringLiteral("GTU")};

const QStringList rsNaglowkiSchematow{
    QStringLiteral("lp"),    QStringLiteral("Litera"), QStringLiteral("Schemat fiskalny"), QStringLiteral("ilość"),
    QStringLiteral("A 23%"), QStringLiteral("VAT A"),  QStringLiteral("B 8%"),             QStringLiteral("VAT B"),
    QStringLiteral("C 5%"),  QStringLiteral("VAT C"),  QStringLiteral("D 0%"),             QStringLiteral("E zw"),
    QStringLiteral("Netto"), QStringLiteral("VAT"),    QStringLiteral("Brutto")};

TwoxGrid* rsTabela(QWidget* parent, const char* nazwa, const QString& tytul, const QStringList& naglowki)
{
    auto* g = new TwoxGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(int(naglowki.size()));
    g->SetColumnHeaders(naglowki);
    g->SetNazwaTabeli(tytul);
    g->SetFixedFooters(1);
    g->Loaded();
    return g;
}

void rsWierszRejestru(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* d = dynamic_cast<TFaktura*>(obj);
    if (!d)
        return;
    const TPodsumowanieFiskalne p(*d);
    g->PutText(row, 1, LiteraSchematu(SchematFiskalny(*d)));
    g->PutDate(row, 2, d->DataWystawienia());
    g->PutDate(row, 3, d->DataSprzedazy());
    g->PutText(row, 4, d->Numer());
    g->PutText(row, 5, KorektaDoRejestru(*d));
    g->PutText(row, 6, NabywcaRejestru(*d));
    g->PutText(row, 7, d->Nabywca() ? d->Nabywca()->NIP() : QString());
    g->PutCurrency(row, 8, p.Litera(u'A').Netto, pfKwotaBezWaluty);
    g->PutCurrency(row, 9, p.Litera(u'A').VAT, pfKwotaBezWaluty);
    g->PutCurrency(row, 10, p.Litera(u'B').Netto, pfKwotaBezWaluty);
    g->PutCurrency(row, 11, p.Litera(u'B').VAT, pfKwotaBezWaluty);
    g->PutCurrency(row, 12, p.Litera(u'C').Netto, pfKwotaBezWaluty);
    g->PutCurrency(row, 13, p.Litera(u'C').VAT, pfKwotaBezWaluty);
    g->PutCurrency(row, 14, p.Litera(u'D').Netto, pfKwotaBezWaluty);
    g->PutCurrency(row, 15, p.Litera(u'E').Netto, pfKwotaBezWaluty);
    g->PutCurrency(row, 16, d->Netto(), pfKwotaBezWaluty);
    g->PutCurrency(row, 17, d->VAT(), pfKwotaBezWaluty);
    g->PutCurrency(row, 18, d->Brutto(), pfKwotaBezWaluty);
    g->PutText(row, 19, d->GTU());
}

} // namespace

TeRejestrSprzedazy::TeRejestrSprzedazy(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeRejestrSprzedazy"));
    setWindowTitle(QStringLiteral("Rejestr sprzedaży"));
    resize(1150, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* archiwum = new QLabel(
        QStringLiteral("MODUŁ ZACHOWANY DLA CELÓW ARCHIWALNYCH. KSIĘGOWANIE NA PODSTAWIE REJESTRU SPRZEDAŻY NIE JEST JUŻ "
                       "MOŻLIWE."),
        this);
    archiwum->setObjectName(QStringLiteral("lbArchiwum"));
    archiwum->setWordWrap(true);
    archiwum->setStyleSheet(QStringLiteral("color: #a61a32; font-weight: bold;"));
    uklad->addWidget(archiwum);

    auto* pasek = new QHBoxLayout;
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    for (const char16_t* t : {u"całość", u"sprzedaż", u"korekty", u"faktury", u"paragony"})
        tc->addTab(QString::fromUtf16(t));
    pasek->addWidget(tc);
    pasek->addStretch(1);
    PrzyciskPaska(pasek, this, QStringLiteral("Drukuj rejestr"), b_Drukuj, [this] { DrukujRejestrClick(); }, "bDrukuj");
    PrzyciskPaska(pasek, this, QStringLiteral("Analiza fiskalna"), b_Help, [this] { AnalizaFiskalnaClick(); }, "bAnaliza");
    PrzyciskPaska(pasek, this, QStringLiteral("JPK"), b_XML, [this] { JPK_FAClick(); }, "bJPK");
    uklad->addLayout(pasek);

    auto* podzial = new QSplitter(Qt::Vertical, this);
    sgR = rsTabela(podzial, "sgR", QStringLiteral("Rejestr sprzedaży"), rsNaglowkiRejestru);
    sgSchematy = rsTabela(podzial, "sgSchematy", QStringLiteral("Podsumowanie sprzedaży wg schematu fiskalnego"),
                          rsNaglowkiSchematow);
    podzial->addWidget(sgR);
    podzial->addWidget(sgSchematy);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 1);
    uklad->addWidget(podzial, 1);

    pm = new QMenu(this);
    auto pozycja = [this](const QString& napis, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Podgląd wydruku"), [this] { PodgladWydrukuClick(); });
    pozycja(QStringLiteral("Drukuj rejestr"), [this] { DrukujRejestrClick(); });
    pozycja(QStringLiteral("Drukuj podsumowanie fiskalne"), [this] { DrukujPodsumowanieClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("JPK_FA"), [this] { JPK_FAClick(); });
    pozycja(QStringLiteral("JPK_V7M (2) część ewidencyjna"), [this] { JPK_V7Click(2); });
    pozycja(QStringLiteral("JPK_V7M (3) część ewidencyjna"), [this] { JPK_V7Click(3); });
    pm->addSeparator();
    pozycja(QStringLiteral("Analiza fiskalna"), [this] { AnalizaFiskalnaClick(); });
    sgR->PopupMenu = pm;
    sgR->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* d = dynamic_cast<TFaktura*>(obj);
        if (sel || !d || col != 7)
            return;
        const qint32 k = KolorNIPRejestru(*d);
        if (k >= 0)
            brush = rsKolor(k);
    };
    connect(tc, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

TeRejestrSprzedazy::~TeRejestrSprzedazy()
{
    // the grid refers to the listed documents; it lets go first
    TwoxObjectList pusta;
    WypelnijTabele(sgR, &pusta, 0, false, nullptr);
}

void TeRejestrSprzedazy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeRejestrSprzedazy::Refill()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TDateTime od = 0, do_ = 0;
        OkresGlownegoOkna(od, do_);
        // the grid lets go of the old list's documents before that list goes
        auto nowa = std::make_unique<TwoxTempList>();
        DokumentyRejestruSprzedazy(od, do_, tc->currentIndex(), *nowa);
        WypelnijTabeleKlasy(&TFaktura::StaticClass(), sgR, nowa.get(), 0, false, rsWierszRejestru, this);
        lista_ = std::move(nowa);
        auto analiza = std::make_shared<TAnalizaFiskalna>(od, do_);
        WypelnijTabeleTekstami(sgSchematy, int(analiza->Elementy.size()), rsNaglowkiSchematow, true,
                               [analiza](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                                   const TAnalizaElement& e = analiza->Elementy.at(r);
                                   g->PutText(row, 1, e.Litera);
                                   g->PutText(row, 2, e.Opis);
                                   g->PutCurrency(row, 3, Currency::fromInt(e.Ilosc), pfInteger);
                                   for (int k = 0; k < 3; ++k) {
                                       g->PutCurrency(row, 4 + 2 * k, e.Netto[k], pfKwotaBezWaluty);
                                       g->PutCurrency(row, 5 + 2 * k, e.VAT[k], pfKwotaBezWaluty);
                                   }
                                   g->PutCurrency(row, 10, e.Netto[3], pfKwotaBezWaluty);
                                   g->PutCurrency(row, 11, e.Netto[4], pfKwotaBezWaluty);
                                   g->PutCurrency(row, 12, e.SumaNetto(), pfKwotaBezWaluty);
                                   g->PutCurrency(row, 13, e.SumaVAT(), pfKwotaBezWaluty);
                                   g->PutCurrency(row, 14, e.SumaBrutto(), pfKwotaBezWaluty);
                               },
                               this);
        WoxApplication()->ZapiszPodsumowanieModulu(objectName(), podsumowanie());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

QString TeRejestrSprzedazy::podsumowanie() const
{
    Currency netto, brutto;
    for (int i = 0; i < lista_->Count(); ++i)
        if (auto* d = dynamic_cast<TFaktura*>(lista_->GetItem(i))) {
            netto += d->Netto();
            brutto += d->Brutto();
        }
    return JoinValues(QStringLiteral(" · "),
                      {PluralText(lista_->Count(), QStringLiteral("dokument"), QStringLiteral("dokumenty"),
                                  QStringLiteral("dokumentów"), QStringLiteral("brak dokumentów")),
                       QString(QStringLiteral("netto ") + MoneyText(false, netto)),
                       QString(QStringLiteral("brutto ") + MoneyText(false, brutto))});
}

void TeRejestrSprzedazy::GetStanModulu(TPodsumowanieModulu& rec)
{
    rec.name = windowTitle();
    rec.text = podsumowanie();
}

void TeRejestrSprzedazy::DrukujRejestrClick()
{
    DrukujTabele(sgR, JoinValues(QStringLiteral(" · "), {tc->tabText(tc->currentIndex()), podsumowanie()}), 1);
}

void TeRejestrSprzedazy::DrukujPodsumowanieClick() { DrukujTabele(sgSchematy, podsumowanie(), 1); }

void TeRejestrSprzedazy::PodgladWydrukuClick()
{
    TWoxBaseObject* d = sgR->CurrentObject();
    if (!d)
        MsgErrorAbort(QStringLiteral("Zaznacz dokument w tabeli."));
    d->DrukujRoboczy();
}

void TeRejestrSprzedazy::AnalizaFiskalnaClick()
{
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    TeFiskalne_Analiza::Pokaz(od, do_, this);
}

void TeRejestrSprzedazy::JPK_FAClick()
{
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    if (od == 0 || do_ == 0)
        MsgErrorAbort(QStringLiteral("Konieczne jest wybranie okresu dat!"));
    const int ile = lista_->Count();
    const TwoxInputCheckResult r =
        woxInputCheck(JoinScalarValues({QStringLiteral("Eksport"), QString::number(ile),
                                        ile == 1 ? QStringLiteral("dokumentu") : QStringLiteral("dokumentów"),
                                        QStringLiteral("do JPK_FA(4)")}),
                      QStringLiteral("Posortuj rosnąco wg daty i numeru"), false, QString(), false, QString(), false);
    if (!r.ok)
        return;
    if (r.check1)
        lista_->SortByKind(1, 0);
    TJPK_FA jpk;
    jpk.SetItems(lista_.get());
    jpk.SetOkresOd(od);
    jpk.SetOkresDo(do_);
    TEksport_JPK wynik;
    jpk.Generuj(wynik);
}

void TeRejestrSprzedazy::JPK_V7Click(int Wersja)
{
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    auto jpk = TJPK_V7::CreateWersja(Wersja == 2 ? 1 : 2);
    TEksport_JPK wynik;
    jpk->EksportujEwidencje(*lista_, wynik, od, do_);
}
