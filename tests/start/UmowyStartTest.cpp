// Contracts and bills as the program runs them, offscreen through its own start on a fresh
// identity: a contract of mandate made from its variant and numbered on "Gotowe", a new bill
// computed as its editor opens while a stored one keeps its amounts, its net paid out as a KW
// through the cash entry's editor, and the book month pulling the bill's gross in.
#include "AwariePlikow.h"
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "finance/ui/TeKasa_Wpis.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "staff/ui/TeUmowa.h"
#include "staff/ui/TeUmowy.h"
#include "staff/ui/TeWynagrodzenie.h"
#include "staff/woxUmowy.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxZasysanieKsiazki.h"
#include "ui/woxGrid.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "ui/woxPickDlg.h"
#include "ui/web/woxEdge.h"
#include "ui/woxHandlers.h"

#include <QFileInfo>
#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <algorithm>

namespace {

// Answers each modal window of the given class once it shows, by the step given for it.
class UmowyKrokiOkien {
public:
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    UmowyKrokiOkien()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // a box made again may stand where a closed one stood: only a live one counts as answered
            if (!w || !w->isVisible()
                || std::any_of(obsluzone_.cbegin(), obsluzone_.cend(), [w](const QPointer<QWidget>& p) { return p == w; }))
                return;
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    obsluzone_ << w;
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
        });
        timer_.start();
    }
    int Pozostalo() const { return int(kroki_.size()); }

private:
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QList<QPointer<QWidget>> obsluzone_;
    QTimer timer_;
};

class UmowyPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    UmowyPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Umów"), QStringLiteral("Umowy i Rachunki sp. z o.o."))
    {
    }
    static QAction* pozycja(QMenu* m, const QString& napis)
    {
        for (QAction* a : m->actions())
            if (a->text() == napis)
                return a;
        return nullptr;
    }
};

TEST_F(UmowyPoStarcie, ZlecenieRachunekKWIKsiazka)
{
    auto* lista = dynamic_cast<TeUmowy*>(okno->OtworzZakladke(QStringLiteral("TeUmowy"), QStringLiteral("Umowy"), 0));
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents();

    // "Zlecenie": the variant "bez PPK", then the editor's "Gotowe" numbers the new contract
    {
        UmowyKrokiOkien kroki;
        QStringList warianty;
        kroki.Dodaj("TePickDlg", [&warianty](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            for (int i = 0; i < d->lb->count(); ++i)
                warianty << d->lb->item(i)->text();
            d->lb->setCurrentRow(1);
            d->accept();
        });
        kroki.Dodaj("TeUmowa", [](QWidget* w) {
            auto* e = qobject_cast<TeUmowa*>(w);
            e->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        });
        // the contract is saved without its person's data after the question says what is missing
        ScriptedMessages::instance().answer({true});
        lista->NowaUmowa(UmowaZlecenie);
        EXPECT_EQ(kroki.Pozostalo(), 0);
        EXPECT_EQ(warianty.size(), 4);
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("brak imienia"))) << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaUmow()->Count(), 1);
    auto* u = dynamic_cast<TUmowa*>(BazaUmow()->GetItem(0));
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->Numer().startsWith(QStringLiteral("UM/"))) << u->Numer().toStdString();
    EXPECT_TRUE(u->LiczZus());
    EXPECT_FALSE(u->PPK());
    u->Lock();
    u->Wykonawca()->SetNazwisko(QStringLiteral("Nowak"));
    u->Wykonawca()->SetImie(QStringLiteral("Jan"));
    u->SetUmowaBrutto(Currency::fromInt(2500));
    u->SetModified(true);
    u->Unlock();

    // a new bill is computed as its editor opens
    lista->Refill();
    lista->sg->SetRow(lista->sg->FixedRows());
    lista->sgClick();
    {
        UmowyKrokiOkien kroki;
        kroki.Dodaj("TeWynagrodzenie", [](QWidget* w) {
            qobject_cast<TeWynagrodzenie*>(w)->findChild<QPushButton*>(QStringLiteral("bOK"))->click();
        });
        lista->DodajWynagrodzenie();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    ASSERT_EQ(BazaWynagrodzen()->Count(), 1);
    auto* w = dynamic_cast<TWynagrodzenie*>(BazaWynagrodzen()->GetItem(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Numer(), u->Numer() + QStringLiteral("/1"));
    EXPECT_EQ(w->Brutto(), Currency::fromInt(2500));
    EXPECT_FALSE(w->Netto().isZero());
    EXPECT_FALSE(w->Pracownik_Emerytalne().isZero());
    EXPECT_EQ(u->IleRachunkow(), 1);

    // a stored bill keeps its amounts when its editor opens
    w->Lock();
    w->SetNetto(Currency::fromInt(1234));
    w->SetModified(true);
    w->Unlock();
    {
        UmowyKrokiOkien kroki;
        Currency pokazane;
        kroki.Dodaj("TeWynagrodzenie", [w, &pokazane](QWidget* okno) {
            pokazane = w->Netto();
            qobject_cast<TeWynagrodzenie*>(okno)->findChild<QPushButton*>(QStringLiteral("bOK"))->click();
        });
        lista->sgClick();
        lista->sgW->SetRow(lista->sgW->FixedRows());
        w->Edytuj();
        EXPECT_EQ(kroki.Pozostalo(), 0);
        EXPECT_EQ(pokazane, Currency::fromInt(1234));
    }

    // "KW": the cash entry's editor takes a payment of the net amount to the contractor
    {
        UmowyKrokiOkien kroki;
        kroki.Dodaj("TeKasa_Wpis", [](QWidget* okno) { qobject_cast<TeKasa_Wpis*>(okno)->bGotowe->click(); });
        lista->sgW->SetRow(lista->sgW->FixedRows());
        QAction* kw = pozycja(lista->pmWynagrodzenia, QStringLiteral("KW"));
        ASSERT_NE(kw, nullptr);
        kw->trigger();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    TRaportKasowy* raport = Kasa(1)->BiezacyRaport();
    ASSERT_NE(raport, nullptr);
    TKW* wyplata = nullptr;
    for (int i = 0; i < raport->Wpisy()->Count(); ++i)
        if (auto* k = dynamic_cast<TKW*>(raport->Wpisy()->GetItem(i)); k && k->GUID_Umowy() == u->sGUID())
            wyplata = k;
    ASSERT_NE(wyplata, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(wyplata->Kwota(), w->Netto());
    EXPECT_EQ(wyplata->Dane()->Nazwisko(), QStringLiteral("Nowak"));

    // the book month of the payment date takes the bill's gross in
    TMiesiacKsiazka* m = TMiesiacKsiazka::Miesiac(w->DataZaplaty());
    if (!m)
        m = TMiesiacKsiazka::MiesiacRoku(DateTimeToQDate(w->DataZaplaty()).year(), DateTimeToQDate(w->DataZaplaty()).month());
    ASSERT_NE(m, nullptr);
    TZassijKsiazka s;
    m->Lock();
    ZassijDoKsiazki(*m, 5, ZrodlaKsiazkiHooks.RachunkiUmowy(*u), s);
    m->Unlock();
    auto* wpis = dynamic_cast<TWpisKsiazki*>(m->ZnajdzWpis(u->sGUID()));
    ASSERT_NE(wpis, nullptr);
    EXPECT_EQ(wpis->Wynagrodzenia(), Currency::fromInt(2500));
    EXPECT_EQ(wpis->DataWpisu(), w->DataZaplaty());
}

// A contract saved without its gross, its first bill's gross typed in the bill editor: the
// contract then pays that gross and its row shows it, not 0,00.
TEST_F(UmowyPoStarcie, UmowaBezBruttaBierzeBruttoPierwszegoRachunku)
{
    auto* lista = dynamic_cast<TeUmowy*>(okno->OtworzZakladke(QStringLiteral("TeUmowy"), QStringLiteral("Umowy"), 0));
    ASSERT_NE(lista, nullptr);
    auto* u = new TUmowa();
    u->SetTyp(UmowaZlecenie);
    u->SetNumer(QStringLiteral("UM/9/2026"));
    u->SetLiczZus(true);
    u->Wykonawca()->SetImie(QStringLiteral("Jan"));
    u->Wykonawca()->SetNazwisko(QStringLiteral("Nowak"));
    BazaUmow()->AddItem(u);
    lista->Refill();
    lista->sg->SetRow(lista->sg->FixedRows());
    ASSERT_EQ(lista->WybranaUmowa(false), u);
    {
        UmowyKrokiOkien kroki;
        kroki.Dodaj("TeWynagrodzenie", [](QWidget* w) {
            auto* e = qobject_cast<TeWynagrodzenie*>(w);
            for (int r = 0; r < e->ww->Count(); ++r)
                if (auto* rachunek = e->ww->GetPS(r) ? dynamic_cast<TWynagrodzenie*>(e->ww->GetPS(r)->Object()) : nullptr) {
                    rachunek->SetBrutto(Currency::fromInt(3000));
                    break;
                }
            e->bPrzeliczClick(false);
            e->findChild<QPushButton*>(QStringLiteral("bOK"))->click();
        });
        lista->DodajWynagrodzenie();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    EXPECT_EQ(u->UmowaBrutto(), Currency::fromInt(3000));
    lista->Refill();
    EXPECT_TRUE(lista->sg->GetCellText(11, lista->sg->FixedRows(), true).startsWith(QStringLiteral("3")))
        << lista->sg->GetCellText(11, lista->sg->FixedRows(), true).toStdString();
}

// Text a store cannot pack much: a contract of a year's notes makes its file the larger one.
QString umowyTekstBezPowtorzen(int dlugosc)
{
    QString t;
    t.reserve(dlugosc);
    quint32 x = 12345;
    while (t.size() < dlugosc) {
        x = x * 1103515245u + 12345u;
        t += QChar(u'a' + int((x >> 16) % 26));
    }
    return t;
}

// A bill added to a contract without its gross is one unit with the contract's new gross: the
// bills' file takes the bill and the contracts' file refuses the contract (a file-size limit the
// larger contracts' file is at). The user is told once; after a restart both files hold what
// they held, and adding the bill again makes one bill, numbered the first, and the gross.
TEST_F(UmowyPoStarcie, RachunekOdrzuconejUmowyNieZostajeIDodanyPonownieJestJeden)
{
    auto* lista = dynamic_cast<TeUmowy*>(okno->OtworzZakladke(QStringLiteral("TeUmowy"), QStringLiteral("Umowy"), 0));
    ASSERT_NE(lista, nullptr);
    auto* u = new TUmowa();
    u->SetTyp(UmowaZlecenie);
    u->SetNumer(QStringLiteral("UM/9/2026"));
    u->SetLiczZus(true);
    u->Wykonawca()->SetImie(QStringLiteral("Jan"));
    u->Wykonawca()->SetNazwisko(QStringLiteral("Nowak"));
    BazaUmow()->AddItem(u);
    const QString guid = u->sGUID();
    auto* rocznik = new TUmowa();
    rocznik->SetTyp(UmowaZlecenie);
    rocznik->SetNumer(QStringLiteral("UM/1/2025"));
    rocznik->SetDodatkowe(umowyTekstBezPowtorzen(2000000));
    BazaUmow()->AddItem(rocznik);
    ASSERT_TRUE(BazaWynagrodzen()->ZapiszPlik(true, true)) << "the bills' file exists, so a bill is appended";
    const QString folder = QFileInfo(BazaUmow()->Plik()).absolutePath();
    const auto plikiPrzed = BajtyPlikowBaz(folder);
    const qint64 granica = QFileInfo(BazaUmow()->Plik()).size();
    ASSERT_GT(granica, 1000000);
    const auto dodaj = [&] {
        lista->Refill();
        TUmowa* wybrana = nullptr;
        for (int r = lista->sg->FixedRows(); r < lista->sg->RowCount() && !wybrana; ++r) {
            lista->sg->SetRow(r);
            if (TUmowa* w = lista->WybranaUmowa(false); w && w->sGUID() == guid)
                wybrana = w;
        }
        ASSERT_NE(wybrana, nullptr);
        UmowyKrokiOkien kroki;
        kroki.Dodaj("TeWynagrodzenie", [](QWidget* w) {
            auto* e = qobject_cast<TeWynagrodzenie*>(w);
            for (int r = 0; r < e->ww->Count(); ++r)
                if (auto* rachunek = e->ww->GetPS(r) ? dynamic_cast<TWynagrodzenie*>(e->ww->GetPS(r)->Object()) : nullptr) {
                    rachunek->SetBrutto(Currency::fromInt(3000));
                    break;
                }
            e->bPrzeliczClick(false);
            e->findChild<QPushButton*>(QStringLiteral("bOK"))->click();
        });
        lista->DodajWynagrodzenie();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    };
    // What a restart reads: the store files read by stores of their own.
    const auto zPliku = [](TBazaX1* baza) {
        std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
        b->SetPlik(baza->Plik());
        b->WczytajJesliTrzeba();
        return b;
    };
    pudelka.clear();
    ScriptedMessages::instance().clear();
    {
        LimitRozmiaruPlikow limit(granica);
        ASSERT_TRUE(limit.ustawiony());
        dodaj();
    }
    const QString pokazane = komunikaty();
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_EQ(BajtyPlikowBaz(folder), plikiPrzed) << "the bill's append is taken back";

    EXPECT_EQ(BazaWynagrodzen()->Count(), 0) << "nor does the program's own list hold the bill";
    EXPECT_EQ(zPliku(BazaWynagrodzen())->Count(), 0);
    {
        const auto umowy = zPliku(BazaUmow());
        auto* poRestarcie = dynamic_cast<TUmowa*>(umowy->ZnajdzWgGUIDW(guid, nullptr, false));
        ASSERT_NE(poRestarcie, nullptr);
        EXPECT_TRUE(poRestarcie->UmowaBrutto().isZero());
    }

    pudelka.clear();
    ScriptedMessages::instance().clear();
    dodaj();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie została zapisana"))) << komunikaty().toStdString();
    const auto rachunki = zPliku(BazaWynagrodzen());
    ASSERT_EQ(rachunki->Count(), 1) << "one bill";
    EXPECT_EQ(dynamic_cast<TWynagrodzenie*>(rachunki->GetItem(0))->Numer(), QStringLiteral("UM/9/2026/1"));
    const auto umowy = zPliku(BazaUmow());
    auto* poRestarcie = dynamic_cast<TUmowa*>(umowy->ZnajdzWgGUIDW(guid, nullptr, false));
    ASSERT_NE(poRestarcie, nullptr);
    EXPECT_EQ(poRestarcie->UmowaBrutto(), Currency::fromInt(3000));
}

} // namespace

namespace {

bool umowyCzekaj(const std::function<bool()>& warunek, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return warunek();
}

QByteArray umowyPoczatekPliku(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
}

} // namespace

// The contract's "Wizualizacja" and the bill's "Rachunek" are the program's browser showing the
// record's visualisation (its printout made as a PDF and kept as the window's temporary file);
// the bill's "Rozliczenie" is the settlement page in that browser.
TEST_F(UmowyPoStarcie, StronyUmowyIRachunkuWPrzegladarceProgramu)
{
    auto* lista = dynamic_cast<TeUmowy*>(okno->OtworzZakladke(QStringLiteral("TeUmowy"), QStringLiteral("Umowy"), 0));
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents();
    bool bezSilnika = false;
    QByteArray wizualizacjaUmowy;
    {
        UmowyKrokiOkien kroki;
        kroki.Dodaj("TePickDlg", [](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            d->lb->setCurrentRow(1);
            d->accept();
        });
        kroki.Dodaj("TeUmowa", [&](QWidget* w) {
            auto* e = qobject_cast<TeUmowa*>(w);
            e->resize(1000, 700);
            EXPECT_TRUE(e->PlikTymczasowy().isEmpty()) << "nothing is rendered before the page is shown";
            // the contract's text made from its kind's template ("Czy wygenerować treść umowy?": yes)
            ScriptedMessages::instance().answer({true});
            RunHandler([e] { e->bOdswiezTrescClick(); });
            e->pc->setCurrentWidget(e->tsWizualizacja);
            umowyCzekaj([e] { return e->edgeFa->View() != nullptr || !PowodBrakuPrzegladarki().isEmpty(); }, 20000);
            if (!e->edgeFa->View()) {
                bezSilnika = true;
            } else {
                umowyCzekaj([e] { return !e->PlikTymczasowy().isEmpty() && QFile::exists(e->PlikTymczasowy()); }, 30000);
                wizualizacjaUmowy = umowyPoczatekPliku(e->PlikTymczasowy());
            }
            // saved without its person's data once the question says what is missing
            ScriptedMessages::instance().answer({true});
            e->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            if (e->isVisible()) {
                ADD_FAILURE() << "the contract window stayed open: " << komunikaty().toStdString();
                e->reject();
            }
        });
        lista->NowaUmowa(UmowaZlecenie);
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    if (bezSilnika)
        GTEST_SKIP() << "the browser engine did not start: " << PowodBrakuPrzegladarki().toStdString();
    EXPECT_EQ(wizualizacjaUmowy, QByteArray("%PDF-")) << komunikaty().toStdString();
    ASSERT_EQ(BazaUmow()->Count(), 1);
    auto* u = dynamic_cast<TUmowa*>(BazaUmow()->GetItem(0));
    ASSERT_NE(u, nullptr);
    u->Lock();
    u->Wykonawca()->SetNazwisko(QStringLiteral("Nowak"));
    u->Wykonawca()->SetImie(QStringLiteral("Jan"));
    u->SetUmowaBrutto(Currency::fromInt(2500));
    u->SetModified(true);
    u->Unlock();

    lista->Refill();
    lista->sg->SetRow(lista->sg->FixedRows());
    lista->sgClick();
    QByteArray wizualizacjaRachunku;
    QString rozliczenie;
    {
        UmowyKrokiOkien kroki;
        kroki.Dodaj("TeWynagrodzenie", [&](QWidget* w) {
            auto* e = qobject_cast<TeWynagrodzenie*>(w);
            e->resize(1000, 700);
            e->pc->setCurrentWidget(e->tsRachunek);
            umowyCzekaj([e] { return !e->PlikTymczasowy().isEmpty() && QFile::exists(e->PlikTymczasowy()); }, 30000);
            wizualizacjaRachunku = umowyPoczatekPliku(e->PlikTymczasowy());
            e->pc->setCurrentWidget(e->tsRozliczenie2);
            umowyCzekaj([e] { return e->edgeRozliczenie->Active() && !e->edgeRozliczenie->LastDocument().isEmpty(); }, 20000);
            rozliczenie = e->edgeRozliczenie->LastDocument();
            e->findChild<QPushButton*>(QStringLiteral("bOK"))->click();
        });
        lista->DodajWynagrodzenie();
        EXPECT_EQ(kroki.Pozostalo(), 0);
    }
    EXPECT_EQ(wizualizacjaRachunku, QByteArray("%PDF-")) << komunikaty().toStdString();
    EXPECT_TRUE(rozliczenie.contains(QStringLiteral("Rozliczenie rachunku nr"))) << rozliczenie.left(400).toStdString();
    EXPECT_TRUE(rozliczenie.contains(QStringLiteral("Nowak"))) << rozliczenie.left(400).toStdString();
}
