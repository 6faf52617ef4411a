// A housing community's month walked through the windows the program opens from "Lokator": the
// community the empty module makes, four premises imported from a CSV file in the premises list,
// two fee rates and a cold-water price entered in the rates window, two months of charges by the
// monthly wizard, a part payment in the premises list and the arrears it leaves; a cold-water
// meter started from the meters list and its first reading; and a premises import whose file
// refuses one premises.
#include "AwariaZapisu.h"
#include "GlowneOknoWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKalendarz.h"
#include "modules/housing/ui/TeLokale.h"
#include "modules/housing/ui/TeWspolnota_Licznik.h"
#include "modules/housing/ui/TeWspolnota_Licznik_Odczyt.h"
#include "modules/housing/ui/TeWspolnota_Liczniki.h"
#include "modules/housing/ui/TeWspolnota_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie_Miesieczne.h"
#include "modules/housing/ui/TeWspolnota_Oplata.h"
#include "modules/housing/ui/TeWspolnota_Stawka.h"
#include "modules/housing/ui/TeWspolnota_Stawki.h"
#include "modules/housing/ui/TeWspolnoty.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "platform/CodePages.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxMenuLabel.h"
#include "ui/woxMultiSelCheckBox.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"
#include "ui/woxWizard.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Answers each modal window of the given class once it shows, in the order given; anything
// else is closed so that a test never hangs on it. Message boxes answer themselves.
class OknaMiesiaca {
public:
    OknaMiesiaca()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w->inherits("TeWoxMessageBox")
                || std::any_of(obsluzone_.cbegin(), obsluzone_.cend(), [w](const QPointer<QWidget>& p) { return p == w; }))
                return;
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    obsluzone_ << w;
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
            if (auto* d = qobject_cast<QDialog*>(w)) {
                obsluzone_ << w;
                nieoczekiwane << QString::fromLatin1(w->metaObject()->className());
                QTimer::singleShot(0, d, [d] { d->reject(); });
            }
        });
        timer_.start();
    }
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    int Pozostalo() const { return int(kroki_.size()); }
    std::string Opis() const { return nieoczekiwane.join(QLatin1Char(',')).toStdString(); }
    QStringList nieoczekiwane;

private:
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QList<QPointer<QWidget>> obsluzone_;
    QTimer timer_;
};

Currency gr(int64_t grosze) { return Currency::fromUnits(grosze * 100); }

// The column of the grid whose header reads so; -1 when there is none.
int kolumna(TwoxGrid* sg, const QString& naglowek)
{
    for (int k = 0; k < sg->ColCount(); ++k)
        if (sg->GetColumnHeader(k).trimmed() == naglowek)
            return k;
    return -1;
}

int wiersz(TwoxGrid* sg, const TWoxBaseObject* o)
{
    for (int r = 1; r < sg->RowCount(); ++r)
        if (ObiektWiersza(sg, r) == o)
            return r;
    return -1;
}

QString bezTwardychSpacji(QString s) { return s.replace(QChar(0xA0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' ')).trimmed(); }

// The sheet's row of that caption typed into as a user types, and Enter.
bool wpiszWArkuszu(TwoxPropGrid* g, const QString& podpis, const QString& tekst)
{
    int r = -1;
    for (int i = 0; i < g->RowCount(); ++i)
        if (g->CellText(0, i).trimmed() == podpis)
            r = i;
    if (r < 0)
        return false;
    // after Enter the sheet stands in the next row's editor already: the user types there
    auto* otwarty = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const bool juzWRzedzie = otwarty && g->isAncestorOf(otwarty) && g->Row() == r;
    if (!juzWRzedzie) {
        g->window()->activateWindow();
        g->setFocus();
        g->FocusCell(1, r, true);
    }
    // what the row holds is selected first, as a user selects it to type over it
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        e->selectAll();
    for (const QChar c : tekst) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : g, &e);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : g, &enter);
    QCoreApplication::processEvents();
    return true;
}

QString dzienTekst(TDateTime d) { return DateTimeToQDate(d).toString(QStringLiteral("d-MM-yyyy")); }

// The four premises of the month: areas, persons, the hand-worked charges per month.
struct Lokal {
    const char* numer;
    const char* nazwisko;
    const char* powierzchnia;
    int osob;
    int64_t eksploatacja, smieci, miesiac;   // grosze: 3,15 × area rounded, 28,00 × persons, the month
};
const Lokal lokale[] = {
    {"1", "Zielińska", "48,35", 2, 15230, 5600, 20830},    // 152,3025
    {"2", "Nowicki", "52,45", 3, 16522, 8400, 24922},      // 165,2175
    {"3", "Łęcka", "55,30", 1, 17420, 2800, 20220},        // 174,195
    {"4", "Wróbel", "55,10", 4, 17357, 11200, 28557},      // 173,565
};

class WspolnotaMiesiac : public GlowneOknoNaNowejTozsamosci {
protected:
    WspolnotaMiesiac() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Zarządca Miesiąca"), QStringLiteral("Zarząd Nieruchomości Miesiąc sp. z o.o.")) {}
    bool odpowiedz(const QString&) override { return true; }

    TeWspolnoty* modul()
    {
        if (auto* m = okno->findChild<TeWspolnoty*>())
            return m;
        QAction* a = PozycjaMenuGlownego(QStringLiteral("Wspólnoty"));
        if (!a)
            return nullptr;
        a->trigger();
        QCoreApplication::processEvents();
        return okno->findChild<TeWspolnoty*>();
    }
    TeLokale* listaLokali(TWspolnota* w)
    {
        auto* lista = okno->findChild<TeLokale*>();
        if (!lista) {
            QAction* a = PozycjaMenuGlownego(QStringLiteral("Lokale"));
            if (!a)
                return nullptr;
            a->trigger();
            QCoreApplication::processEvents();
            lista = okno->findChild<TeLokale*>();
        }
        if (lista) {
            lista->Refill();
            for (int t = 0; t < lista->tcWspolnota->count(); ++t)
                if (lista->tcWspolnota->tabText(t).contains(w->Nazwa()))
                    lista->tcWspolnota->setCurrentIndex(t);
        }
        return lista;
    }
    // The CSV file of the premises, imported from the premises list with every line ticked.
    void importuj(TeLokale* lista, TWspolnota* w, const QString& plik)
    {
        OknaMiesiaca odp;
        odp.Dodaj("TeWoxMultiSelCheckBox", [](QWidget* d) {
            auto* m = static_cast<TeWoxMultiSelCheckBox*>(d);
            for (int i = 0; i < m->lb->count(); ++i)
                m->lb->item(i)->setCheckState(Qt::Checked);
            RunHandler([m] { m->bOKClick(); });
        });
        RunHandler([&] { lista->ImportujPlik(w, plik); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis();
    }
    static QString plikLokali(const QString& nazwa, const QList<const Lokal*>& ktore)
    {
        const QString plik = testenv::makeDir(QStringLiteral("lokale-miesiaca")) + QLatin1Char('/') + nazwa;
        QString tekst = QStringLiteral("Budynek;Klatka;Piętro;Lokal;Nazwisko;Imiona;Osób;Powierzchnia\r\n");
        for (const Lokal* l : ktore)
            tekst += QStringLiteral("A;1;1;%1;%2;Jan;%3;%4\r\n")
                         .arg(QString::fromLatin1(l->numer), QString::fromUtf8(l->nazwisko), QString::number(l->osob),
                              QString::fromLatin1(l->powierzchnia));
        QFile f(plik);
        if (f.open(QIODevice::WriteOnly))
            f.write(platform::encode(tekst, platform::CodePage::Windows1250));
        return plik;
    }
    static TLokal* lokalNr(TWspolnota* w, const char* numer)
    {
        for (int i = 0; i < w->IleLokali(); ++i)
            if (auto* l = dynamic_cast<TLokal*>(w->Lokal(i)); l && l->NrLokalu() == QString::fromLatin1(numer))
                return l;
        return nullptr;
    }
    // A fee rate for the whole community typed into its editor: title, rate and multiplier.
    static std::function<void(QWidget*)> stawka(const QString& tytul, const QString& kwota, TMnoznik mnoznik, bool& wpisano)
    {
        return [=, &wpisano](QWidget* o) {
            auto* ed = static_cast<TeWspolnota_Oplata*>(o);
            wpisano = wpiszWArkuszu(ed->gOplata, QStringLiteral("Tytułem"), tytul) &&
                      wpiszWArkuszu(ed->gOplata, QStringLiteral("Stawka opłaty:"), kwota);
            ed->pc->setCurrentIndex(1);
            // in force from the first day of last month, the first month charged
            wpisano = wpisano && wpiszWArkuszu(ed->gObliczanie, QStringLiteral("- ważna od"),
                                               dzienTekst(QDateToDateTime(QDate::currentDate().addMonths(-1).addDays(1 - QDate::currentDate().day()))));
            const int wszyscy = 1;   // "dla wszystkich"
            ed->clNaliczanie->setCurrentRow(wszyscy);
            ed->clNaliczanie->item(wszyscy)->setCheckState(Qt::Checked);
            ed->clMnoznik->setCurrentRow(int(mnoznik));
            ed->clMnoznik->item(int(mnoznik))->setCheckState(Qt::Checked);
            ed->pc->setCurrentIndex(0);
            ed->bGotoweClick();
        };
    }
    // The monthly wizard for the month, every charge accepted in its window; the report.
    QString miesiac(TeWspolnoty* m, int rok, int mies, int ileLokali)
    {
        QString raport;
        OknaMiesiaca odp;
        odp.Dodaj("TeWspolnota_Naliczenia", [&](QWidget* o) {
            auto* n = static_cast<TeWspolnota_Naliczenia*>(o);
            n->findChild<QPushButton*>(QStringLiteral("bNaliczeniaWspolnoty"))->click();
            n->reject();
        });
        odp.Dodaj("TeWspolnota_Naliczenie_Miesieczne", [&, rok, mies, ileLokali](QWidget* o) {
            auto* k = static_cast<TeWspolnota_Naliczenie_Miesieczne*>(o);
            k->eRok->setValue(rok);
            k->eMiesiac->setValue(mies);
            k->eData->SetDate(QDateToDateTime(QDate(rok, mies, 1)));
            for (int i = 0; i < ileLokali; ++i)
                odp.Dodaj("TeWspolnota_Naliczenie", [](QWidget* c) { static_cast<TeWspolnota_Naliczenie*>(c)->bGotoweClick(); });
            pudelka.clear();
            ScriptedMessages::instance().clear();
            for (int krok = 0; krok < 3 && k->isVisible(); ++krok)
                k->bDalej->click();
            raport = komunikaty();
            if (k->isVisible())
                k->reject();
        });
        m->findChild<QPushButton*>(QStringLiteral("bNaliczenia"))->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
        return raport;
    }
};

} // namespace

// Hand figures: the running costs 3,15 zł/m² over 211,20 m² are 665,28 zł, but each premises is
// charged its own product rounded to the grosz (152,30 + 165,22 + 174,20 + 173,57 = 665,29 zł),
// which the rates list says under its total; rubbish 28,00 zł a person for 10 persons, 280,00 zł.
// The month is 945,29 zł; two months 1 890,58 zł; a payment of 300,00 zł for premises 1 leaves
// arrears of 116,60, 498,44, 404,40 and 571,14 zł, 1 590,58 zł in all.
TEST_F(WspolnotaMiesiac, CzteryLokaleDwaMiesiaceWplataIZaleglosci)
{
    TeWspolnoty* m = modul();
    ASSERT_NE(m, nullptr) << komunikaty().toStdString();
    ASSERT_EQ(BazaWspolnot()->Count(), 1) << "the empty module makes the community";
    auto* w = dynamic_cast<TWspolnota*>(BazaWspolnot()->GetItem(0));
    ASSERT_NE(w, nullptr);

    TeLokale* lista = listaLokali(w);
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    ASSERT_EQ(lista->Wspolnota(), w);
    importuj(lista, w, plikLokali(QStringLiteral("lokale.csv"), {&lokale[0], &lokale[1], &lokale[2], &lokale[3]}));
    ASSERT_EQ(w->IleLokali(), 4) << komunikaty().toStdString();

    // the two fee rates in the rates window
    m = modul();
    m->sgW->SelectObject(w);
    bool eksploatacja = false, smieci = false;
    QString razemEksploatacji, iloscEksploatacji, razemSmieci, opisRazem;
    {
        OknaMiesiaca odp;
        odp.Dodaj("TeWspolnota_Stawki", [&](QWidget* o) {
            auto* s = static_cast<TeWspolnota_Stawki*>(o);
            s->pc->setCurrentIndex(1);
            odp.Dodaj("TeWspolnota_Oplata", stawka(QStringLiteral("Eksploatacja"), QStringLiteral("3,15"), razyPowierzchnia, eksploatacja));
            RunHandler([s] { s->bNowaOplataClick(); });
            odp.Dodaj("TeWspolnota_Oplata", stawka(QStringLiteral("Wywóz śmieci"), QStringLiteral("28"), razyIleOsob, smieci));
            RunHandler([s] { s->bNowaOplataClick(); });
            const int kRazem = kolumna(s->sgOplaty, QStringLiteral("razem"));
            const int kIlosc = kolumna(s->sgOplaty, QStringLiteral("ilość"));
            for (int r = s->sgOplaty->FirstDataRow(); r <= s->sgOplaty->LastDataRow(); ++r)
                if (auto* st = dynamic_cast<TStawkaOplat*>(ObiektWiersza(s->sgOplaty, r))) {
                    if (st->Tytulem() == QStringLiteral("Eksploatacja")) {
                        razemEksploatacji = bezTwardychSpacji(s->sgOplaty->GetCellDisplayText(kRazem, r));
                        iloscEksploatacji = bezTwardychSpacji(s->sgOplaty->GetCellDisplayText(kIlosc, r));
                    } else {
                        razemSmieci = bezTwardychSpacji(s->sgOplaty->GetCellDisplayText(kRazem, r));
                    }
                }
            if (auto* opis = s->findChild<QLabel*>(QStringLiteral("lbRazem")); opis && opis->isVisibleTo(s))
                opisRazem = opis->text();
            s->reject();
        });
        m->findChild<QPushButton*>(QStringLiteral("bStawkiOplat"))->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
    }
    ASSERT_TRUE(eksploatacja && smieci);
    EXPECT_EQ(iloscEksploatacji, QStringLiteral("211,2"));
    EXPECT_EQ(razemEksploatacji, QStringLiteral("665,29"));
    EXPECT_EQ(razemSmieci, QStringLiteral("280"));
    EXPECT_TRUE(opisRazem.contains(QStringLiteral("każda zaokrąglona do grosza"))) << opisRazem.toStdString();

    // two months of charges by the wizard: this month's and the one before
    const QDate dzis = QDate::currentDate();
    const QDate poprzedni = dzis.addMonths(-1);
    for (const QDate& d : {poprzedni, dzis}) {
        SCOPED_TRACE(d.toString(QStringLiteral("MM-yyyy")).toStdString());
        const QString raport = miesiac(m, d.year(), d.month(), 4);
        EXPECT_TRUE(raport.contains(QStringLiteral("na kwotę razem \t 945,29 zł"))) << raport.toStdString();
        EXPECT_TRUE(raport.contains(QStringLiteral("Nie było błędów."))) << raport.toStdString();
    }
    for (const Lokal& c : lokale) {
        TLokal* l = lokalNr(w, c.numer);
        ASSERT_NE(l, nullptr) << c.numer;
        for (const QDate& d : {poprzedni, dzis})
            EXPECT_TRUE(l->MaNaliczenieMiesiaca(d.year(), d.month())) << c.numer;
    }

    // a part payment of 300,00 zł for premises 1 in the premises list
    lista = listaLokali(w);
    TLokal* pierwszy = lokalNr(w, "1");
    ASSERT_NE(pierwszy, nullptr);
    ASSERT_GT(wiersz(lista->sg, pierwszy), 0);
    lista->sg->SetRow(wiersz(lista->sg, pierwszy));
    RunHandler([lista] { lista->sgClick(); });
    {
        OknaMiesiaca odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* b) {
            auto* box = static_cast<TeWoxInputBox*>(b);
            box->eKwota[0]->SetValue(gr(30000));
            box->bGotoweClick();
        });
        RunHandler([lista] { lista->NowaWplata(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
    }
    lista->Refill();
    const int kSaldo = kolumna(lista->sg, QStringLiteral("saldo"));
    ASSERT_GT(kSaldo, 0);
    const struct {
        const char* numer;
        int64_t saldo;
        const char* tekst;
    } salda[] = {
        {"1", -11660, "-116,60"},
        {"2", -49844, "-498,44"},
        {"3", -40440, "-404,40"},
        {"4", -57114, "-571,14"},
    };
    Currency zaleglosci;
    for (const auto& c : salda) {
        TLokal* l = lokalNr(w, c.numer);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Saldo(), gr(c.saldo)) << c.numer;
        const int r = wiersz(lista->sg, l);
        ASSERT_GT(r, 0) << c.numer;
        EXPECT_EQ(bezTwardychSpacji(lista->sg->GetCellText(kSaldo, r, true)), QString::fromLatin1(c.tekst)) << c.numer;
        zaleglosci += l->Saldo();
    }
    EXPECT_EQ(zaleglosci, gr(-159058));
    for (const Lokal& c : lokale)
        EXPECT_EQ(lokalNr(w, c.numer)->Podsumowanie().SumaNaliczen, gr(2 * c.miesiac)) << c.numer;
}

// A cold-water meter of premises 1 started from the meters list: the kind chosen in its editor
// names it in the reading window opened from the same editor, and the reading is valued by the
// community's cold-water price. From 100,000 m³ at installation 30 days ago to 111,250 m³ today:
// 11,25 m³ at 11,20 zł/m³ is 126,00 zł; per 30 days the consumption is rounded to one decimal, 11,3.
TEST_F(WspolnotaMiesiac, LicznikZimnejWodyIPierwszyOdczyt)
{
    TeWspolnoty* m = modul();
    ASSERT_NE(m, nullptr) << komunikaty().toStdString();
    auto* w = dynamic_cast<TWspolnota*>(BazaWspolnot()->GetItem(0));
    ASSERT_NE(w, nullptr);
    TeLokale* lista = listaLokali(w);
    ASSERT_NE(lista, nullptr);
    importuj(lista, w, plikLokali(QStringLiteral("lokal.csv"), {&lokale[0], &lokale[1]}));
    ASSERT_EQ(w->IleLokali(), 2) << komunikaty().toStdString();

    const TDateTime dzis = std::floor(Date());
    const TDateTime montaz = dzis - 30;
    // the cold-water price from 30 days ago, in the rates window's media page
    m = modul();
    m->sgW->SelectObject(w);
    bool cenaWpisana = false;
    {
        OknaMiesiaca odp;
        odp.Dodaj("TeWspolnota_Stawki", [&](QWidget* o) {
            auto* s = static_cast<TeWspolnota_Stawki*>(o);
            odp.Dodaj("TeWspolnota_Stawka", [&](QWidget* e) {
                auto* ed = static_cast<TeWspolnota_Stawka*>(e);
                cenaWpisana = wpiszWArkuszu(ed->g, QStringLiteral("Nazwa stawki"), QStringLiteral("Woda")) &&
                              wpiszWArkuszu(ed->g, QStringLiteral("Ważna od"), dzienTekst(montaz)) &&
                              wpiszWArkuszu(ed->g, QStringLiteral("ZW zimna woda"), QStringLiteral("11,20"));
                ed->bGotoweClick();
            });
            RunHandler([s] { s->bNowaMediaClick(); });
            s->reject();
        });
        m->findChild<QPushButton*>(QStringLiteral("bStawkiMedia"))->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
    }
    ASSERT_TRUE(cenaWpisana);
    ASSERT_EQ(w->StawkiZaMedia()->Count(), 1);

    // "Lokator / Liczniki", the "ZW zimna woda" tab, "Licznik dla lokalu"
    QAction* a = PozycjaMenuGlownego(QStringLiteral("Liczniki"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    QCoreApplication::processEvents();
    auto* liczniki = okno->findChild<TeWspolnota_Liczniki*>();
    ASSERT_NE(liczniki, nullptr) << komunikaty().toStdString();
    for (int t = 0; t < liczniki->tcRodzaj->count(); ++t)
        if (liczniki->tcRodzaj->tabData(t).toInt() == rlZW)
            liczniki->tcRodzaj->setCurrentIndex(t);
    QString nazwa, informacja;
    bool wpisano = false;
    {
        OknaMiesiaca odp;
        odp.Dodaj("TePickDlg", [](QWidget* d) {
            auto* p = static_cast<TePickDlg*>(d);
            p->lb->setCurrentRow(0);
            p->accept();
        });
        odp.Dodaj("TeWspolnota_Licznik", [&](QWidget* o) {
            auto* ed = static_cast<TeWspolnota_Licznik*>(o);
            ed->lbRodzaj->SetMenuIndex(rlZW);
            wpisano = wpiszWArkuszu(ed->uf, QStringLiteral("Stan początkowy"), QStringLiteral("100")) &&
                      wpiszWArkuszu(ed->uf, QStringLiteral("Jednostka miary"), QStringLiteral("m3"));
            ed->pc->setCurrentIndex(1);
            wpisano = wpisano && wpiszWArkuszu(ed->uMontaz, QStringLiteral("Data montażu"), dzienTekst(montaz));
            ed->pc->setCurrentIndex(0);
            odp.Dodaj("TeWspolnota_Licznik_Odczyt", [&](QWidget* r) {
                auto* okienko = static_cast<TeWspolnota_Licznik_Odczyt*>(r);
                okienko->eData->SetDate(dzis);
                okienko->eStan->SetValue(Currency::fromUnits(1112500));
                QCoreApplication::processEvents();
                nazwa = okienko->lbNazwa->text();
                informacja = okienko->lbInfo->text();
                okienko->bGotoweClick();
            });
            RunHandler([ed] { ed->bNowyOdczytClick(); });
            ed->bGotoweClick();
        });
        RunHandler([liczniki] { liczniki->bLicznikLokaluClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
    }
    ASSERT_TRUE(wpisano);
    EXPECT_TRUE(nazwa.startsWith(QStringLiteral("ZW zimna woda"))) << nazwa.toStdString();
    const QString info = bezTwardychSpacji(informacja);
    EXPECT_TRUE(info.contains(QStringLiteral("ilość dni: 30"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("zużycie: 11,25 m3"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("30-dniowe: 11,30 m3"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("wycena: 126,– zł"))) << info.toStdString();
    // the meters list values it the same
    liczniki->Refill();
    TLicznik* licznik = nullptr;
    for (int r = liczniki->sg->FirstDataRow(); r <= liczniki->sg->LastDataRow(); ++r)
        if (auto* x = dynamic_cast<TLicznik*>(ObiektWiersza(liczniki->sg, r)))
            licznik = x;
    ASSERT_NE(licznik, nullptr);
    EXPECT_EQ(licznik->Rodzaj(), rlZW);
    EXPECT_EQ(licznik->WycenaZuzycia(), gr(12600));
    EXPECT_EQ(licznik->Zuzycie(), Currency::fromUnits(112500));
}

// The import adds a premises only once its file took it: the premises the file refuses is not
// counted among those added, is not in the community and is named in an error.
TEST_F(WspolnotaMiesiac, ImportLokaliLiczyTylkoZapisane)
{
    TeWspolnoty* m = modul();
    ASSERT_NE(m, nullptr) << komunikaty().toStdString();
    auto* w = dynamic_cast<TWspolnota*>(BazaWspolnot()->GetItem(0));
    ASSERT_NE(w, nullptr);
    TeLokale* lista = listaLokali(w);
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(BazaLokali()->ZapiszPlik(true, true)) << "the premises' file exists, so a premises is appended";
    pudelka.clear();
    ScriptedMessages::instance().clear();
    {
        AwariaZapisu awaria([](const TBazaX1&, const T_WoxBaseObject& o) {
            const auto* l = dynamic_cast<const TLokal*>(&o);
            return l && l->NrLokalu() == QStringLiteral("2");
        });
        importuj(lista, w, plikLokali(QStringLiteral("dwa.csv"), {&lokale[0], &lokale[1]}));
        EXPECT_EQ(awaria.odmowy(), 1);
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Dodanych lokali: 1"))) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie udało się zapisać lokali:"))) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nowicki"))) << komunikaty().toStdString();
    ASSERT_EQ(w->IleLokali(), 1);
    EXPECT_NE(lokalNr(w, "1"), nullptr);
    EXPECT_EQ(lokalNr(w, "2"), nullptr);
}
