// The books and registers as the user works them, offscreen through the program's start on a
// fresh identity, each window opened the way its module opens it: the book's health-contribution
// tab adding up to the health income, the stock-take question of a repeated pull-in, entry
// editors closed without "Gotowe" or refused, the profit and loss chart's two series, and the
// overwrite question of a JPK draft.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxFileInfo.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "platform/MessageBoxes.h"
#include "printing/ui/SChart.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/ui/TeKsiazka.h"
#include "tax/ui/TeKsiazka_Miesiac.h"
#include "tax/ui/TeKsiazka_Wpis.h"
#include "tax/ui/TeRyczalt.h"
#include "tax/ui/TeRyczalt_Miesiac.h"
#include "tax/ui/TeRyczalt_Wpis.h"
#include "tax/ui/TeVAT.h"
#include "tax/ui/TeVAT_JPK.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/ui/TeVAT_Wiersz.h"
#include "tax/ui/TeZyskiStraty.h"
#include "tax/ui/woxZasysanieOkna.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxRyczalt.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"
#include "warehouse/woxDef_Spisy.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Answers the program's questions by their first words: yes to those a test lists, no to every
// other; every message is kept.
class OdpowiedziWgTresci : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest& r) override
    {
        pokazane << r.text;
        if (r.kind != platform::MessageKind::Question)
            return true;
        for (const QString& t : tak)
            if (r.text.startsWith(t))
                return true;
        return false;
    }
    QStringList tak, pokazane;
};

class EdycjeKsiagPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    EdycjeKsiagPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Edycji Ksiąg"), QStringLiteral("Usługi Krawieckie Żaneta Wiśniewska"))
    {
    }
    void SetUp() override
    {
        GlowneOknoNaNowejTozsamosci::SetUp();
        poprzednie_ = platform::messageUi();
        platform::setMessageUi(&odpowiedzi);
    }
    void TearDown() override
    {
        platform::setMessageUi(poprzednie_);
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    template <class T> T* modul(const char* klasa, const char* nazwa)
    {
        auto* w = dynamic_cast<T*>(okno->OtworzZakladke(QString::fromLatin1(klasa), QString::fromUtf8(nazwa), 0));
        QCoreApplication::processEvents();
        return w;
    }
    static void naRok(TWoxBelkaFiltrujaca* belka, int rok)
    {
        belka->UstawOkres(EncodeDateTime(rok, 1, 1), EncodeDateTime(rok, 12, 31));
        QCoreApplication::processEvents();
    }
    // How many messages shown so far start with the text, and the last of them.
    int ilePytan(const QString& poczatek) const
    {
        int n = 0;
        for (const QString& p : odpowiedzi.pokazane + pudelka)
            n += p.startsWith(poczatek) ? 1 : 0;
        return n;
    }
    QString ostatnie(const QString& poczatek) const
    {
        QString t;
        for (const QString& p : odpowiedzi.pokazane + pudelka)
            if (p.startsWith(poczatek))
                t = p;
        return t;
    }
    QString wszystkie() const { return (odpowiedzi.pokazane + pudelka).join(QStringLiteral("\n---\n")); }

    // The book month's window as the module's "Edycja" opens it for the month's row; the steps
    // answer it and the windows it opens, in turn.
    void wOknieMiesiacaKsiazki(TeKsiazka* k, TMiesiacKsiazka* m, const QList<QPair<const char*, std::function<void(QWidget*)>>>& kroki)
    {
        k->pc->setCurrentIndex(0);
        QCoreApplication::processEvents();
        k->pcChange();
        k->sg->SelectObject(m);
        ASSERT_EQ(k->sg->CurrentObject(), m) << m->NazwaMiesiaca().toStdString();
        OdpowiedzKolejnymOknom okna(OdpowiedzKolejnymOknom::Anuluj);
        for (const auto& [klasa, krok] : kroki)
            okna.Dodaj(klasa, krok);
        auto* edycja = k->findChild<TwoxClickableLabel*>(QStringLiteral("bEdycja"));
        ASSERT_NE(edycja, nullptr);
        edycja->Click();
        EXPECT_EQ(okna.Pozostalo(), 0) << okna.Pozostale().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(okna.nieoczekiwane.isEmpty()) << okna.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }

    OdpowiedziWgTresci odpowiedzi;

private:
    platform::MessageUi* poprzednie_ = nullptr;
};

// A row of a property grid by its caption, typed into as a user types; false without the row.
bool wpisz(TwoxPropGrid* g, const QString& etykieta, const QString& tekst)
{
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->CellText(0, r) == etykieta) {
            g->ShowEditor(r);
            T_woxEdit* e = g->Editor();
            if (!e)
                return false;
            e->setText(tekst);
            g->ApplyEdits();
            return true;
        }
    return false;
}

// A yes/no row of a property grid switched as a user clicks it.
bool zaznacz(TwoxPropGrid* g, const QString& etykieta, bool tak)
{
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->CellText(0, r) == etykieta) {
            g->ShowEditor(r);
            T_woxEdit* e = g->Editor();
            if (!e)
                return false;
            e->SetChecked(tak);
            g->ApplyEdits();
            return true;
        }
    return false;
}

// The text a list shows under a header in the row of an object, its blanks dropped.
QString podNaglowkiem(TwoxGrid* g, TWoxBaseObject* obiekt, const QString& naglowek)
{
    int kolumna = -1;
    for (int c = 0; c < g->ColCount(); ++c)
        if (g->GetColumnHeader(c) == naglowek)
            kolumna = c;
    if (kolumna < 0)
        return QStringLiteral("<no column ") + naglowek + QLatin1Char('>');
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
        if (g->GetObject(r) == obiekt) {
            QString t = g->GetCellText(kolumna, r, true);
            t.removeIf([](QChar c) { return c.isSpace(); });
            return t;
        }
    return QStringLiteral("<no row>");
}

QAction* akcjaMenu(QMenu* menu, const QString& napis)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == napis)
            return a;
        if (a->menu())
            if (QAction* w = akcjaMenu(a->menu(), napis))
                return w;
    }
    return nullptr;
}

// A new manual entry of the book month with its columns typed in the entry editor.
std::function<void(QWidget*)> nowyWpisKsiazki(TeKsiazka_Miesiac** okno = nullptr)
{
    return [okno](QWidget* w) {
        auto* o = qobject_cast<TeKsiazka_Miesiac*>(w);
        ASSERT_NE(o, nullptr);
        if (okno)
            *okno = o;
        o->bNowyWpis->Click();
        o->accept();
    };
}

std::function<void(QWidget*)> kolumnyWpisu(QList<QPair<QString, QString>> kolumny, bool gotowe = true)
{
    return [kolumny, gotowe](QWidget* w) {
        auto* e = qobject_cast<TeKsiazka_Wpis*>(w);
        ASSERT_NE(e, nullptr);
        for (const auto& [etykieta, tekst] : kolumny)
            EXPECT_TRUE(wpisz(e->uPrzychody, etykieta, tekst) || wpisz(e->uKoszty, etykieta, tekst)) << etykieta.toStdString();
        if (gotowe)
            e->bGotowe->click();
        if (e->isVisible())
            e->reject();
    };
}

const QString kolumna7 = QStringLiteral("[7] Wartość sprzedanych towarów i usług");
const QString kolumna13 = QStringLiteral("[13] Pozostałe wydatki");

// Tab "Składka zdrowotna": the running revenue less the running costs and the running ZUS taken
// off the income (not booked as costs) is the health income, row by row.
TEST_F(EdycjeKsiagPoStarcie, ZdrowotnaOdejmujeZUSNieujetyWKosztach)
{
    auto* k = modul<TeKsiazka>("TeKsiazka", "Książka");
    ASSERT_NE(k, nullptr);
    naRok(k->belkaR, 2024);
    TMiesiacKsiazka* styczen = TMiesiacKsiazka::MiesiacRoku(2024, 1);
    TMiesiacKsiazka* luty = TMiesiacKsiazka::MiesiacRoku(2024, 2);
    // social contributions deducted from the income as the month's own amount, as months kept
    // from before the contributions were booked as costs hold them (no window types it)
    for (TMiesiacKsiazka* m : {styczen, luty}) {
        m->Lock();
        m->SetZUSspoleczne(Currency::fromUnits(15000500));   // 1 500,05 zł
        m->Unlock();
    }
    wOknieMiesiacaKsiazki(k, styczen,
                          {{"TeKsiazka_Miesiac", nowyWpisKsiazki()},
                           {"TeKsiazka_Wpis", kolumnyWpisu({{kolumna7, QStringLiteral("10000,40")}, {kolumna13, QStringLiteral("2000,15")}})}});
    wOknieMiesiacaKsiazki(k, luty,
                          {{"TeKsiazka_Miesiac", nowyWpisKsiazki()}, {"TeKsiazka_Wpis", kolumnyWpisu({{kolumna7, QStringLiteral("5000,30")}})}});
    for (TMiesiacKsiazka* m : {styczen, luty}) {
        k->sg->SelectObject(m);
        ASSERT_EQ(k->sg->CurrentObject(), m);
        akcjaMenu(k->pm, QStringLiteral("Przelicz"))->trigger();
    }
    k->pc->setCurrentIndex(2);
    QCoreApplication::processEvents();

    // January: 10 000,40 - 2 000,15 - 1 500,05 = 6 500,20; February: 15 000,70 - 2 000,15 -
    // 3 000,10 = 10 000,45, of it 3 500,25 the month's own
    struct Wiersz {
        TMiesiacKsiazka* m;
        const char *przychod, *koszty, *zus, *dochod, *zaMiesiac;
    };
    for (const Wiersz& w : {Wiersz{styczen, "10000,40", "2000,15", "1500,05", "6500,20", "6500,20"},
                            Wiersz{luty, "15000,70", "2000,15", "3000,10", "10000,45", "3500,25"}}) {
        SCOPED_TRACE(w.m->NazwaMiesiaca().toStdString());
        EXPECT_EQ(podNaglowkiem(k->sgZ, w.m, QStringLiteral("Przychód nar.")), QString::fromLatin1(w.przychod));
        EXPECT_EQ(podNaglowkiem(k->sgZ, w.m, QStringLiteral("-Koszty nar.")), QString::fromLatin1(w.koszty));
        EXPECT_EQ(podNaglowkiem(k->sgZ, w.m, QStringLiteral("- ZUS nieuj. nar.")), QString::fromLatin1(w.zus));
        EXPECT_EQ(podNaglowkiem(k->sgZ, w.m, QStringLiteral("= Dochód zdrowotny")), QString::fromLatin1(w.dochod));
        EXPECT_EQ(podNaglowkiem(k->sgZ, w.m, QStringLiteral("= Doch. zdr. za ten miesiąc")), QString::fromLatin1(w.zaMiesiac));
    }
}

// A stock-take of the month as the warehouse keeps it: to be booked, valued by its one position.
TSpis* spisZNatury(const QString& numer, TDateTime naDzien, int wartosc)
{
    auto* s = new TSpis();
    s->SetNumer(numer);
    s->SetStanyNaDzien(naDzien);
    s->SetDataSporzadzenia(naDzien);
    s->SetZaksiegowac(true);
    auto* p = new TPozycjaSpisu(0, s);
    p->SetNazwa(QStringLiteral("Tkanina wełniana"));
    p->SetIlosc(Currency::fromInt(1));
    p->SetCena(Currency::fromInt(wartosc));
    s->Lista()->Add(p);
    BazaSpisow()->AddItem(s);
    return s;
}

// "Zassij dane" of the month window, every kind ticked as the pull-in window offers them.
std::function<void(QWidget*)> zassijWszystko()
{
    return [](QWidget* w) {
        auto* o = qobject_cast<TeKsiazka_Miesiac*>(w);
        ASSERT_NE(o, nullptr);
        o->bZassij->Click();
        o->accept();
    };
}

std::function<void(QWidget*)> zassij()
{
    return [](QWidget* w) {
        auto* z = qobject_cast<TeZasysanie*>(w);
        ASSERT_NE(z, nullptr);
        z->bGotowe->click();
    };
}

// The closing stock the pull-in offers is every stock-take of the month, also those booked by an
// earlier pull-in; a month without one keeps the closing stock typed in "Kwoty".
TEST_F(EdycjeKsiagPoStarcie, SpisNaKoniecZeWszystkichSpisowMiesiaca)
{
    const QString pytanie = QStringLiteral("Czy zaktualizować wartość spisu z natury na koniec okresu?");
    odpowiedzi.tak = {QStringLiteral("Czy rozpocząć zasysanie?"), pytanie};
    auto* k = modul<TeKsiazka>("TeKsiazka", "Książka");
    ASSERT_NE(k, nullptr);
    naRok(k->belkaR, 2026);
    TMiesiacKsiazka* kwiecien = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    spisZNatury(QStringLiteral("SP/1/2026"), EncodeDateTime(2026, 4, 30), 1200);
    wOknieMiesiacaKsiazki(k, kwiecien, {{"TeKsiazka_Miesiac", zassijWszystko()}, {"TeKsiazka_Zasysanie", zassij()}});
    ASSERT_EQ(ilePytan(pytanie), 1) << wszystkie().toStdString();
    EXPECT_TRUE(ostatnie(pytanie).contains(QStringLiteral("Ilość rozpoznanych spisów z natury: 1"))) << ostatnie(pytanie).toStdString();
    EXPECT_EQ(kwiecien->Spis_Koniec(), Currency::fromInt(1200));
    EXPECT_EQ(kwiecien->Spis_z_Natury(), Currency::fromInt(1200)) << "the stock-take's entry in column 15";

    // pulled in again (a late invoice, say): the stock-take booked before still is the closing stock
    wOknieMiesiacaKsiazki(k, kwiecien, {{"TeKsiazka_Miesiac", zassijWszystko()}, {"TeKsiazka_Zasysanie", zassij()}});
    EXPECT_EQ(ilePytan(pytanie), 1) << "nothing to ask: " << ostatnie(pytanie).toStdString();
    EXPECT_EQ(kwiecien->Spis_Koniec(), Currency::fromInt(1200));

    // a second stock-take of the month: the two make the closing stock, 1 200 + 300
    spisZNatury(QStringLiteral("SP/2/2026"), EncodeDateTime(2026, 4, 30), 300);
    wOknieMiesiacaKsiazki(k, kwiecien, {{"TeKsiazka_Miesiac", zassijWszystko()}, {"TeKsiazka_Zasysanie", zassij()}});
    ASSERT_EQ(ilePytan(pytanie), 2);
    EXPECT_TRUE(ostatnie(pytanie).contains(QStringLiteral("Ilość rozpoznanych spisów z natury: 2"))) << ostatnie(pytanie).toStdString();
    EXPECT_EQ(kwiecien->Spis_Koniec(), Currency::fromInt(1500));
    EXPECT_EQ(kwiecien->Spis_z_Natury(), Currency::fromInt(1500));

    // May has no stock-take: the closing stock typed in "Kwoty" is not offered to be cleared
    TMiesiacKsiazka* maj = TMiesiacKsiazka::MiesiacRoku(2026, 5);
    wOknieMiesiacaKsiazki(k, maj, {{"TeKsiazka_Miesiac", [](QWidget* w) {
                                        auto* o = qobject_cast<TeKsiazka_Miesiac*>(w);
                                        ASSERT_NE(o, nullptr);
                                        o->pc->setCurrentIndex(1);
                                        QCoreApplication::processEvents();
                                        EXPECT_TRUE(wpisz(o->kwoty, QStringLiteral("- na koniec miesiąca"), QStringLiteral("5000")));
                                        o->findChild<TwoxClickableLabel*>(QStringLiteral("bZastosuj"))->Click();
                                        o->accept();
                                    }}});
    ASSERT_EQ(maj->Spis_Koniec(), Currency::fromInt(5000));
    wOknieMiesiacaKsiazki(k, maj, {{"TeKsiazka_Miesiac", zassijWszystko()}, {"TeKsiazka_Zasysanie", zassij()}});
    EXPECT_EQ(ilePytan(pytanie), 2) << ostatnie(pytanie).toStdString();
    EXPECT_EQ(maj->Spis_Koniec(), Currency::fromInt(5000));
}

// An entry editor closed with the window's cross, or whose "Gotowe" is refused, leaves the entry
// as it was: the book's in an open and in a closed month, a VAT row refused for a wrong number
// or a side without its tax, the lump-sum entry.
TEST_F(EdycjeKsiagPoStarcie, EdytorWpisuBezGotoweNieZmieniaWpisu)
{
    odpowiedzi.tak = {QStringLiteral("Czy")};
    auto* k = modul<TeKsiazka>("TeKsiazka", "Książka");
    ASSERT_NE(k, nullptr);
    naRok(k->belkaR, 2026);
    TMiesiacKsiazka* marzec = TMiesiacKsiazka::MiesiacRoku(2026, 3);
    wOknieMiesiacaKsiazki(k, marzec,
                          {{"TeKsiazka_Miesiac", nowyWpisKsiazki()}, {"TeKsiazka_Wpis", kolumnyWpisu({{kolumna7, QStringLiteral("1000")}})}});
    ASSERT_EQ(marzec->Wpisy()->Count(), 1);
    auto* wpis = dynamic_cast<TWpisKsiazki*>(marzec->Wpisy()->GetItem(0));
    ASSERT_NE(wpis, nullptr);
    ASSERT_EQ(wpis->SprzedazHandlowa(), Currency::fromInt(1000));
    for (const bool zamkniety : {false, true}) {
        SCOPED_TRACE(zamkniety ? "a closed month" : "an open month");
        if (zamkniety) {
            k->sg->SelectObject(marzec);
            akcjaMenu(k->pm, QStringLiteral("Zamknij miesiąc"))->trigger();
            ASSERT_TRUE(marzec->Zamkniety()) << wszystkie().toStdString();
        }
        bool gotoweDostepne = true;
        wOknieMiesiacaKsiazki(k, marzec,
                              {{"TeKsiazka_Miesiac",
                                [wpis](QWidget* w) {
                                    auto* o = qobject_cast<TeKsiazka_Miesiac*>(w);
                                    ASSERT_NE(o, nullptr);
                                    o->sg->SelectObject(wpis);
                                    o->sg->OnDblClick(o->sg);
                                    o->accept();
                                }},
                               {"TeKsiazka_Wpis", [&gotoweDostepne](QWidget* w) {
                                    auto* e = qobject_cast<TeKsiazka_Wpis*>(w);
                                    ASSERT_NE(e, nullptr);
                                    gotoweDostepne = e->bGotowe->isEnabled();
                                    EXPECT_TRUE(wpisz(e->uPrzychody, kolumna7, QStringLiteral("9999")));
                                    e->bGotowe->click();
                                    e->reject();
                                }}});
        EXPECT_EQ(gotoweDostepne, !zamkniety);
        EXPECT_EQ(wpis->SprzedazHandlowa(), Currency::fromInt(1000));
        EXPECT_EQ(marzec->SumaKolumny(0), Currency::fromInt(1000)) << "the month's column 7";
    }

    // the VAT register: a row made in its editor, then edited and refused
    auto* v = modul<TeVAT>("TeVAT", "Rejestr VAT");
    ASSERT_NE(v, nullptr);
    naRok(v->belkaR, 2026);
    TMiesiacVAT* kwiecien = nullptr;
    for (TMiesiacVAT* m : MiesiaceVATRoku(2026))
        if (m->MM() == 4)
            kwiecien = m;
    ASSERT_NE(kwiecien, nullptr);
    const auto wOknieMiesiacaVAT = [&](std::function<void(TeVAT_Miesiac*)> wMiesiacu, std::function<void(TeVAT_Wiersz*)> wWierszu) {
        v->Refill();
        v->sgMiesiace->SelectObject(kwiecien);
        ASSERT_EQ(v->sgMiesiace->CurrentObject(), kwiecien);
        OdpowiedzKolejnymOknom okna(OdpowiedzKolejnymOknom::Anuluj);
        okna.Dodaj("TeVAT_Miesiac", [wMiesiacu](QWidget* w) {
            auto* o = qobject_cast<TeVAT_Miesiac*>(w);
            ASSERT_NE(o, nullptr);
            wMiesiacu(o);
            o->accept();
        });
        okna.Dodaj("TeVAT_Wiersz", [wWierszu](QWidget* w) {
            auto* e = qobject_cast<TeVAT_Wiersz*>(w);
            ASSERT_NE(e, nullptr);
            wWierszu(e);
        });
        v->sgMiesiace->OnDblClick(v->sgMiesiace);
        EXPECT_EQ(okna.Pozostalo(), 0) << okna.Pozostale().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(okna.nieoczekiwane.isEmpty()) << okna.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    };
    wOknieMiesiacaVAT([](TeVAT_Miesiac* o) { o->bNowyWiersz->Click(); },
                      [](TeVAT_Wiersz* e) {
                          EXPECT_TRUE(wpisz(e->up, QStringLiteral("ISO"), QStringLiteral("PL")));
                          EXPECT_TRUE(wpisz(e->up, QStringLiteral("NIP (TIN)"), QStringLiteral("7251801126")));
                          EXPECT_TRUE(wpisz(e->up, QStringLiteral("Numer dowodu sprzedaży/zakupu"), QStringLiteral("FV/7/2026")));
                          EXPECT_TRUE(zaznacz(e->up, QStringLiteral("BFK"), true));
                          e->tc->setCurrentIndex(0);
                          EXPECT_TRUE(wpisz(e->uf, QStringLiteral("19 Sprzedaż 23%"), QStringLiteral("100")));
                          EXPECT_TRUE(wpisz(e->ufV, QStringLiteral("20 VAT Sprzedaż 23%"), QStringLiteral("23")));
                          e->bGotowe->click();
                          if (e->isVisible())
                              e->reject();
                      });
    ASSERT_EQ(kwiecien->Wpisy()->Count(), 1) << wszystkie().toStdString();
    auto* wiersz = dynamic_cast<TWierszVAT*>(kwiecien->Wpisy()->GetItem(0));
    ASSERT_NE(wiersz, nullptr);
    ASSERT_TRUE(wiersz->WierszNaleznego());
    struct Odmowa {
        const char* opis;
        int strona;
        const char* nip;
        const char* komunikat;
    };
    for (const Odmowa& p : {Odmowa{"a wrong number", 0, "12", "Nie podano prawidłowej identyfikacji NIP lub TIN."},
                            Odmowa{"the input side without input tax", 1, "7251801126",
                                   "Wybrałeś wiersz podatku naliczonego, ale suma podatku naliczonego wynosi zero."}}) {
        SCOPED_TRACE(p.opis);
        const int bledow = ilePytan(QString::fromUtf8(p.komunikat));
        wOknieMiesiacaVAT(
            [wiersz](TeVAT_Miesiac* o) {
                o->sg->SelectObject(wiersz);
                o->sg->OnDblClick(o->sg);
            },
            [&p](TeVAT_Wiersz* e) {
                EXPECT_TRUE(wpisz(e->up, QStringLiteral("NIP (TIN)"), QString::fromLatin1(p.nip)));
                e->tc->setCurrentIndex(p.strona);
                if (p.strona == 0)
                    EXPECT_TRUE(wpisz(e->uf, QStringLiteral("19 Sprzedaż 23%"), QStringLiteral("500")));
                e->bGotowe->click();
                e->reject();
            });
        EXPECT_EQ(ilePytan(QString::fromUtf8(p.komunikat)), bledow + 1) << wszystkie().toStdString();
        EXPECT_EQ(wiersz->NrKontrahenta(), QStringLiteral("7251801126"));
        EXPECT_EQ(wiersz->Kolumna(kv19), Currency::fromInt(100));
        EXPECT_TRUE(wiersz->WierszNaleznego());
        EXPECT_FALSE(wiersz->WierszNaliczonego());
    }

    // the lump sum: an entry made in its editor, then changed and closed with the cross
    auto* r = modul<TeRyczalt>("TeRyczalt", "Ryczałt");
    ASSERT_NE(r, nullptr);
    naRok(r->belkaR, 2026);
    TMiesiacRyczalt* maj = TMiesiacRyczalt::MiesiacNumer(2026, 5);
    const auto wOknieMiesiacaRyczaltu = [&](std::function<void(TeRyczalt_Miesiac*)> wMiesiacu, std::function<void(TeRyczalt_Wpis*)> wWpisie) {
        r->pc->setCurrentIndex(0);
        r->pcChange();
        r->sg->SelectObject(maj);
        ASSERT_EQ(r->sg->CurrentObject(), maj);
        OdpowiedzKolejnymOknom okna(OdpowiedzKolejnymOknom::Anuluj);
        okna.Dodaj("TeRyczalt_Miesiac", [wMiesiacu](QWidget* w) {
            auto* o = qobject_cast<TeRyczalt_Miesiac*>(w);
            ASSERT_NE(o, nullptr);
            wMiesiacu(o);
            o->accept();
        });
        okna.Dodaj("TeRyczalt_Wpis", [wWpisie](QWidget* w) {
            auto* e = qobject_cast<TeRyczalt_Wpis*>(w);
            ASSERT_NE(e, nullptr);
            wWpisie(e);
        });
        r->sg->OnDblClick(r->sg);
        EXPECT_EQ(okna.Pozostalo(), 0) << okna.Pozostale().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(okna.nieoczekiwane.isEmpty()) << okna.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    };
    const QString stawka = QStringLiteral("Przychód objęty ryczałtem 8,5%");
    wOknieMiesiacaRyczaltu([](TeRyczalt_Miesiac* o) { o->bNowyWpis->Click(); },
                           [&stawka](TeRyczalt_Wpis* e) {
                               EXPECT_TRUE(wpisz(e->uWpis, stawka, QStringLiteral("1000")));
                               EXPECT_TRUE(wpisz(e->uZaawansowane, QStringLiteral("Numer dokumentu"), QStringLiteral("R/5/2026")));
                               e->bGotowe->click();
                               if (e->isVisible())
                                   e->reject();
                           });
    ASSERT_EQ(maj->Wpisy()->Count(), 1) << wszystkie().toStdString();
    auto* wpisR = dynamic_cast<TWpisRyczalt*>(maj->Wpisy()->GetItem(0));
    ASSERT_NE(wpisR, nullptr);
    ASSERT_EQ(wpisR->Przychod_85(), Currency::fromInt(1000));
    wOknieMiesiacaRyczaltu(
        [wpisR](TeRyczalt_Miesiac* o) {
            o->sg->SelectObject(wpisR);
            o->sg->OnDblClick(o->sg);
        },
        [&stawka](TeRyczalt_Wpis* e) {
            EXPECT_TRUE(wpisz(e->uWpis, stawka, QStringLiteral("9999")));
            e->reject();
        });
    EXPECT_EQ(wpisR->Przychod_85(), Currency::fromInt(1000));
}

// "Zyski i straty" as its module opens it, with the chart: one point for each sales line of the
// period in date order, the purchase series first and the markup or profit second, both from
// the first line on.
TEST_F(EdycjeKsiagPoStarcie, ZyskiIStratyWykresZakupuIZysku)
{
    struct Linia {
        int dzien, ilosc, cena, zakup;
    };
    for (const Linia& l : {Linia{8, 2, 100, 60}, Linia{9, 1, 200, 150}, Linia{10, 3, 300, 210}}) {
        auto* f = new TFaktura();
        f->SetNumer(QStringLiteral("FV/%1/04/2026").arg(l.dzien));
        f->SetDataWystawienia(EncodeDateTime(2026, 4, l.dzien));
        f->SetDataSprzedazy(EncodeDateTime(2026, 4, l.dzien));
        f->Nabywca()->SetFirma(QStringLiteral("Pracownia Kapeluszy"));
        f->Nabywca()->SetNIP(QStringLiteral("7251801126"));
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Płaszcz"));
        t->SetIlosc(Currency::fromInt(l.ilosc));
        t->SetCena(Currency::fromInt(l.cena));
        t->SetCenaZakupu(Currency::fromInt(l.zakup));
        t->SetStawkaVAT(Currency::fromInt(23));
        f->DodajPozycje(t);
        BazaFaktur()->AddItem(f);
    }
    GlownaBelka->SetDataOd(EncodeDateTime(2026, 4, 1));
    GlownaBelka->SetDataDo(EncodeDateTime(2026, 4, 30));
    Ustawienia()->SetBool(111, true);   // the window's "wykres", as the user left it
    auto* z = modul<TeZyskiStraty>("TeZyskiStraty", "Zyski i straty");
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(z->cbWykres->Checked());

    // unit prices: purchase 60, 150, 210 and markup 100-60, 200-150, 300-210; values: purchase
    // 2x60, 1x150, 3x210 and profit 200-120, 200-150, 900-630
    struct Przypadek {
        bool jednostkowe;
        const char *pierwsza, *druga;
        double zakup[3], zysk[3];
    };
    for (const Przypadek& p : {Przypadek{true, "cena zakupu", "narzut", {60, 150, 210}, {40, 50, 90}},
                               Przypadek{false, "wartość zakupu", "kwota zysku", {120, 150, 630}, {80, 50, 270}}}) {
        SCOPED_TRACE(p.druga);
        z->cbCenyJednostkowe->SetChecked(p.jednostkowe);
        z->Oblicz();
        ASSERT_TRUE(z->panelWykresu->isVisibleTo(z)) << wszystkie().toStdString();
        ASSERT_EQ(z->ch->NSeries(), 2);
        ASSERT_EQ(z->ch->NPoint(), 3);
        EXPECT_EQ(z->ch->SeriesName(1), QString::fromUtf8(p.pierwsza));
        EXPECT_EQ(z->ch->SeriesName(2), QString::fromUtf8(p.druga));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(z->ch->PointLabel(i + 1).contains(QStringLiteral("FV/%1/04/2026").arg(8 + i))) << z->ch->PointLabel(i + 1).toStdString();
            EXPECT_EQ(z->ch->Value(1, i + 1), p.zakup[i]) << "point " << i + 1;
            EXPECT_EQ(z->ch->Value(2, i + 1), p.zysk[i]) << "point " << i + 1;
        }
    }
}

// A JPK draft saved over an existing file, from the JPK window the VAT module opens: the user is
// asked once whether to replace it, and "Tak" replaces it.
TEST_F(EdycjeKsiagPoStarcie, BrudnopisJPKPytaRazOZastapieniePliku)
{
    const QString pytanie = QStringLiteral("Ten plik już istnieje. Czy chcesz go zastąpić?");
    odpowiedzi.tak = {pytanie};
    // the office the file goes to, as the company data names it
    TUzytkownik* firma = DomyslnyUzytkownik();
    ASSERT_NE(firma, nullptr);
    firma->Dane()->SetKodUrzedu_VAT(QStringLiteral("1471"));
    auto* v = modul<TeVAT>("TeVAT", "Rejestr VAT");
    ASSERT_NE(v, nullptr);
    naRok(v->belkaR, 2026);
    TMiesiacVAT* marzec = nullptr;
    for (TMiesiacVAT* m : MiesiaceVATRoku(2026))
        if (m->MM() == 3)
            marzec = m;
    ASSERT_NE(marzec, nullptr);
    ASSERT_TRUE(QDir().mkpath(marzec->FolderJPK()));
    const QString plik = QDir(marzec->FolderJPK()).filePath(QStringLiteral("brudnopis marca.xml"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    const TFileDialogHook dawny = FileDialogHook;
    int dialogow = 0;
    bool dialogPyta = false;
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
        ++dialogow;
        dialogPyta = r.overwritePrompt;
        return plik;
    };
    struct Przywroc {
        TFileDialogHook d;
        ~Przywroc() { FileDialogHook = d; }
    } przywroc{dawny};

    v->sgMiesiace->SelectObject(marzec);
    ASSERT_EQ(v->sgMiesiace->CurrentObject(), marzec);
    OdpowiedzKolejnymOknom okna(OdpowiedzKolejnymOknom::Anuluj);
    okna.Dodaj("TeVAT_JPK", [](QWidget* w) {
        auto* j = qobject_cast<TeVAT_JPK*>(w);
        ASSERT_NE(j, nullptr);
        j->pc->setCurrentWidget(j->tsBrudnopis);
        QCoreApplication::processEvents();
        j->bBrudnopisJPK_V7->Click();
        j->accept();
    });
    okna.Dodaj("TeWoxInputBox", [](QWidget* w) {
        auto* b = qobject_cast<TeWoxInputBox*>(w);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->cbBool[0]->Checked()) << "a draft, not the fiscal file";
        b->bGotowe->click();
    });
    v->findChild<TwoxClickableLabel*>(QStringLiteral("bJPK"))->Click();
    EXPECT_EQ(okna.Pozostalo(), 0) << okna.Pozostale().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(okna.nieoczekiwane.isEmpty()) << okna.nieoczekiwane.join(QLatin1Char(',')).toStdString();

    EXPECT_EQ(dialogow, 1);
    EXPECT_EQ(ilePytan(pytanie) + (dialogPyta ? 1 : 0), 1) << "asked once: " << wszystkie().toStdString();
    EXPECT_EQ(ilePytan(pytanie), 1) << "the question with the advice to number the file anew";
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<JPK")) << "the draft replaced the old file: " << wszystkie().toStdString();
}

} // namespace
