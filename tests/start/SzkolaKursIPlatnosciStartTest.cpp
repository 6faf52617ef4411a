// A school course and its student's plan through the windows the program opens from "Szkoła":
// the course window keeps an end date typed by hand over the one counted from the schedule and
// counts its price with "Należność »"; a student made from the offer's "Zapisz ucznia" is shown
// as on the course; the student's plan of instalments, a payment and what is left, the payments
// grid's footer, and the contract printed for a woman.
#include "GlowneOknoWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "modules/school/ui/TeNaleznosc_Raty.h"
#include "modules/school/ui/TeSzkola_Kurs.h"
#include "modules/school/ui/TeSzkola_Kursy.h"
#include "modules/school/ui/TeUczen.h"
#include "modules/school/ui/TeUczniowie.h"
#include "modules/school/wox_dm_Szkola.h"
#include "printing/ui/woxWydruk.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxGrid_Defs.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Answers each modal window of the given class once it shows, in the order given; anything
// else is closed so that a test never hangs on it.
class OknaKursu {
public:
    OknaKursu()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || std::any_of(obsluzone_.cbegin(), obsluzone_.cend(), [w](const QPointer<QWidget>& p) { return p == w; }))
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

// Types the text into the edit as a user does: the old text selected, then the keys.
void wpisz(QLineEdit* e, const QString& tekst)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, tekst);
}

// The column of the grid whose header reads so; -1 when there is none.
int kolumna(TwoxGrid* sg, const QString& naglowek)
{
    for (int k = 0; k < sg->ColCount(); ++k)
        if (sg->GetColumnHeader(k).trimmed() == naglowek)
            return k;
    return -1;
}

Currency zl(int64_t grosze) { return Currency::fromUnits(grosze * 100); }

class KursIPlatnosci : public GlowneOknoNaNowejTozsamosci {
protected:
    KursIPlatnosci() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Szkoła Kursów"), QStringLiteral("Szkoła Językowa Kursy")) {}
    bool odpowiedz(const QString&) override { return true; }
    template <class T> T* otworz(const QString& pozycja)
    {
        if (!okno->MainMenu1)
            return nullptr;
        for (QAction* a : okno->MainMenu1->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Szkoła") && a->menu())
                for (QAction* b : a->menu()->actions())
                    if (QString(b->text()).remove(QLatin1Char('&')) == pozycja) {
                        b->trigger();
                        QCoreApplication::processEvents();
                        return okno->findChild<T*>();
                    }
        return nullptr;
    }
    // A course of 60 lessons at 40,00 zł, two meetings a week of one lesson from Monday
    // 11 January 2027, typed into the new course's window; the end date typed when given.
    TKurs* nowyKurs(const QString& koniec, QString& proponowanyKoniec, QString& koniecPoZmianie)
    {
        auto* kursy = otworz<TeSzkola_Kursy>(QStringLiteral("Kursy"));
        if (!kursy)
            return nullptr;
        const int przed = BazaOfertySzkoly()->Count();
        {
            OknaKursu odp;
            odp.Dodaj("TeSzkola_Kurs", [&](QWidget* w) {
                auto* k = qobject_cast<TeSzkola_Kurs*>(w);
                wpisz(k->eNazwa, QStringLiteral("Angielski B2"));
                wpisz(k->eJezyk, QStringLiteral("angielski"));
                wpisz(k->eIleRazyWtygodniu, QStringLiteral("2"));
                wpisz(k->ePoIleLekcji, QStringLiteral("1"));
                wpisz(k->eCzasLekcji, QStringLiteral("45"));
                wpisz(k->eIloscLekcji, QStringLiteral("60"));
                wpisz(k->eCenaLekcji, QStringLiteral("40"));
                wpisz(k->eDataRozpoczecia, QStringLiteral("11-01-2027"));
                proponowanyKoniec = k->eDataZakonczenia->text();
                k->bWyliczSume->click();
                if (!koniec.isEmpty()) {
                    wpisz(k->eDataZakonczenia, koniec);
                    // a change of the schedule afterwards leaves the typed end alone
                    wpisz(k->eIloscLekcji, QStringLiteral("62"));
                    wpisz(k->eIloscLekcji, QStringLiteral("60"));
                }
                koniecPoZmianie = k->eDataZakonczenia->text();
                k->bGotowe->click();
            });
            kursy->bNowyKursClick();
            EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis();
        }
        if (BazaOfertySzkoly()->Count() != przed + 1)
            return nullptr;
        return dynamic_cast<TKurs*>(BazaOfertySzkoly()->GetItem(BazaOfertySzkoly()->Count() - 1));
    }
};

} // namespace

// 60 lessons, two a week: 30 weeks from Monday 11-01-2027 reach Monday 09-08-2027; two Mondays
// on the way are holidays (Easter Monday 29-03-2027 and 3 May 2027), each pushing the end one
// week on: the proposal is 23-08-2027 (the last lessons fall in the week of 02-08-2027). A typed
// end date is kept. "Należność »" counts the price: 60 × 40,00 = 2 400,00 zł.
TEST_F(KursIPlatnosci, KursLiczyCeneIZachowujeWpisanyKoniec)
{
    struct Przypadek {
        const char* wpisany;
        const char* wOknie;
        TDateTime zapisany;
    } przypadki[] = {
        {"", "23-08-2027", EncodeDateTime(2027, 8, 23)},
        {"25-06-2027", "25-06-2027", EncodeDateTime(2027, 6, 25)},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.wpisany);
        QString proponowany, poZmianie;
        TKurs* kurs = nowyKurs(QString::fromLatin1(c.wpisany), proponowany, poZmianie);
        ASSERT_NE(kurs, nullptr) << komunikaty().toStdString();
        EXPECT_EQ(proponowany, QStringLiteral("23-08-2027"));
        EXPECT_EQ(poZmianie, QString::fromLatin1(c.wOknie));
        EXPECT_EQ(kurs->DataZakonczenia(), c.zapisany);
        EXPECT_EQ(kurs->PrzewidywanyKoniec(), c.zapisany);
        EXPECT_EQ(kurs->CenaZaCalyKurs(), zl(240000));
        EXPECT_EQ(kurs->IloscLekcjiKursu(), 60);
        EXPECT_EQ(kurs->DataRozpoczecia(), EncodeDateTime(2027, 1, 11));
    }
}

// "Zapisz ucznia" of the offer makes a student who belongs to the course by its name: his window
// says he is on it (and "Zapisz na kurs" there then rightly refuses a second course).
TEST_F(KursIPlatnosci, UczenZOfertyJestNaKursie)
{
    QString proponowany, poZmianie;
    TKurs* kurs = nowyKurs(QString(), proponowany, poZmianie);
    ASSERT_NE(kurs, nullptr) << komunikaty().toStdString();
    auto* kursy = okno->findChild<TeSzkola_Kursy*>();
    ASSERT_NE(kursy, nullptr);
    kursy->Refill();
    kursy->sg->SelectObject(kurs);
    ASSERT_EQ(kursy->sg->CurrentObject(), kurs);
    QString napis;
    {
        OknaKursu odp;
        odp.Dodaj("TeUczen", [&](QWidget* w) {
            auto* u = qobject_cast<TeUczen*>(w);
            u->frame_kontrahent->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
            napis = u->lbGUID_kursu->text();
            pudelka.clear();
            ScriptedMessages::instance().clear();
            odp.Dodaj("TePickDlg", [](QWidget* d) {
                auto* p = qobject_cast<TePickDlg*>(d);
                p->lb->setCurrentRow(0);
                p->accept();
            });
            RunHandler([u] { u->bZapiszNaKursClick(); });
            u->bGotowe->click();
        });
        RunHandler([&] { kursy->bZapiszUczniaClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis();
    }
    EXPECT_EQ(napis, QStringLiteral("Zapisany na kurs: Angielski B2"));
    EXPECT_FALSE(napis.contains(QStringLiteral("nie jest zapisany")));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ten uczeń jest już zapisany na kurs!"))) << komunikaty().toStdString();
    ASSERT_EQ(BazaUczniowSzkoly()->Count(), 1);
    auto* uczen = dynamic_cast<TUczen*>(BazaUczniowSzkoly()->GetItem(0));
    ASSERT_NE(uczen, nullptr);
    EXPECT_TRUE(uczen->JestNaKursie(kurs));
}

// The student's money road: enrolled on the 2 400,00 zł course in her window, the price counted
// by "Wylicz należność za kurs", three instalments of 800,00 zł a month apart from 11-01-2027,
// the first one paid. What is left after each line: 1 600,00, 800,00 and 0; to pay 1 600,00.
// The grid's "kwota" footer adds the plan (2 400,00), "zostaje" adds nothing (a sum of running
// remainders means nothing). Her contract calls her "Uczennica".
TEST_F(KursIPlatnosci, UczenniczaRatyWplataICoZostaje)
{
    QString proponowany, poZmianie;
    TKurs* kurs = nowyKurs(QString(), proponowany, poZmianie);
    ASSERT_NE(kurs, nullptr) << komunikaty().toStdString();
    // the students list as the main window opens its module tab
    auto* lista = otworz<TeUczniowie>(QStringLiteral("Uczniowie"));
    if (!lista)
        lista = qobject_cast<TeUczniowie*>(okno->OtworzZakladke(QStringLiteral("TeUczniowie"), QStringLiteral("Uczniowie"), 0));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();

    struct Linia {
        const char* opis;
        TDateTime data;
        int64_t kwota, zostaje;
        bool zaplacono;
    } const plan[] = {
        {"Rata 1 z 3", EncodeDateTime(2027, 1, 11), 80000, 160000, true},
        {"Rata 2 z 3", EncodeDateTime(2027, 2, 11), 80000, 80000, false},
        {"Rata 3 z 3", EncodeDateTime(2027, 3, 11), 80000, 0, false},
    };
    QStringList opisy, stopka, tekstKwot;
    QList<TDateTime> daty;
    QList<Currency> kwoty, zostaje;
    Currency suma;
    {
        OknaKursu odp;
        odp.Dodaj("TeUczen", [&](QWidget* w) {
            auto* u = qobject_cast<TeUczen*>(w);
            u->frame_kontrahent->Dane()->SetFirma(QStringLiteral("Anna Nowak"));
            odp.Dodaj("TePickDlg", [](QWidget* d) {
                auto* p = qobject_cast<TePickDlg*>(d);
                p->lb->setCurrentRow(0);
                p->accept();
            });
            RunHandler([u] { u->bZapiszNaKursClick(); });
            RunHandler([u] { u->bWyliczClick(); });
            suma = u->eSuma->GetValue();
            odp.Dodaj("TeNaleznosc_Raty", [](QWidget* r) {
                auto* raty = qobject_cast<TeNaleznosc_Raty*>(r);
                raty->eIleRat->SetIntValue(3);
                raty->eCoIle->SetIntValue(1);
                raty->Oblicz();
                raty->bWprowadz->click();
            });
            ScriptedMessages::instance().answer({true});
            RunHandler([u] { u->HarmonogramPlatnosci(); });
            // the first instalment paid, ticked in its own box
            TwoxGrid* sg = u->sgRozliczenia;
            for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
                if (auto* roz = dynamic_cast<TRozliczenieSzkoly*>(ObiektWiersza(sg, r)); roz && roz->OpisRozliczenia() == QStringLiteral("Rata 1 z 3"))
                    sg->SetRow(r);
            odp.Dodaj("TeWoxInputBox", [](QWidget* b) {
                auto* box = qobject_cast<TeWoxInputBox*>(b);
                for (TWoxGreenCheckBox* c : box->cbBool)
                    if (c && c->Caption() == QStringLiteral("Zapłacono"))
                        c->SetChecked(true);
                box->bGotoweClick();
            });
            RunHandler([sg] { sg->OnDblClick(sg); });
            for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
                if (auto* roz = dynamic_cast<TRozliczenieSzkoly*>(ObiektWiersza(sg, r))) {
                    opisy << roz->OpisRozliczenia();
                    daty << roz->Data();
                    kwoty << roz->Kwota();
                    zostaje << roz->Pozostaje();
                }
            const int kKwota = kolumna(sg, QStringLiteral("kwota")), kZostaje = kolumna(sg, QStringLiteral("zostaje"));
            const int dol = sg->RowCount() - 1;
            if (kKwota > 0 && kZostaje > 0 && sg->GetCellType(kKwota, dol) == gcFooter)
                for (int k : {kKwota, kZostaje})
                    stopka << QString(sg->GetCellDisplayText(k, dol)).replace(QChar(0xA0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' ')).trimmed();
            u->bGotowe->click();
        });
        RunHandler([lista] { lista->bNowyClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Opis() << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaUczniowSzkoly()->Count(), 1) << komunikaty().toStdString();
    auto* u = dynamic_cast<TUczen*>(BazaUczniowSzkoly()->GetItem(0));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(suma, zl(240000));
    ASSERT_EQ(opisy.size(), 3) << opisy.join(QLatin1Char(',')).toStdString();
    // the grid lists the newest first or the plan's order: each line by its title
    for (const Linia& l : plan) {
        const int i = int(opisy.indexOf(QString::fromLatin1(l.opis)));
        ASSERT_GE(i, 0) << l.opis;
        EXPECT_EQ(daty[i], l.data) << l.opis;
        EXPECT_EQ(kwoty[i], zl(l.kwota)) << l.opis;
        EXPECT_EQ(zostaje[i], zl(l.zostaje)) << l.opis;
    }
    EXPECT_EQ(u->DoZaplaty(), zl(160000));
    EXPECT_EQ(u->Zalega(), Currency()) << "the unpaid instalments fall due in 2027";
    ASSERT_EQ(stopka.size(), 2);
    EXPECT_TRUE(stopka[0].startsWith(QStringLiteral("2 400,00"))) << stopka[0].toStdString();
    EXPECT_TRUE(stopka[1].isEmpty()) << "zostaje: " << stopka[1].toStdString();

    // the contract, as its print shows it
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    struct PrzywrocWydruk {
        ~PrzywrocWydruk() { StanWydruku() = TStanWydruku(); }
    } przywroc;
    const QString plik = testenv::makeDir(QStringLiteral("umowa-uczennicy")) + QStringLiteral("/umowa.pdf");
    TStanWydruku& st = StanWydruku();
    st.Podglad = true;
    st.WyjsciePDF = true;
    st.PlikPDF = plik;
    st.PominPytanie = true;
    ASSERT_TRUE(u->WybierzWzorzecWydruku()) << komunikaty().toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {plik, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString tekst = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(tekst.contains(QStringLiteral("zwaną dalej Uczennicą"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Uczennica wnosi opłatę"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("zwanym dalej Uczniem"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("2 400,00"))) << tekst.toStdString();
}
