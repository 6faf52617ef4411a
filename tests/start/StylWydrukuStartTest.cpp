// A print style chosen in the settings window as the program opens it ("Ustawienia aplikacji"),
// for invoices and for other printouts: its title colour, a title that is not bold and an italic
// description reach the settings' fonts, an invoice printed to PDF shows the colour and the
// italics, and the style's window names the colour.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "TekstNaStroniePdf.h"
#include "TestEnv.h"
#include "ZleceniaWTescie.h"

#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "platform/Folders.h"
#include "printing/Styl.h"
#include "printing/ui/Styl_Okna.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "shell/woxUstawienia.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

class StylWydrukuPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    StylWydrukuPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Stylów"), QStringLiteral("Styl Łódź sp. z o.o.")) {}
};

// The pick dialog's line of the style of that name.
void wybierzStyl(QWidget* w, const QString& nazwa)
{
    auto* d = qobject_cast<TePickDlg*>(w);
    ASSERT_NE(d, nullptr);
    for (const TePickDlg::Item& it : d->Items)
        if (it.shown.contains(nazwa)) {
            d->Select(it.index);
            d->accept();
            return;
        }
    ADD_FAILURE() << "no style " << nazwa.toStdString();
    d->reject();
}

// Pixels of about the colour on the first page of the PDF, drawn at 100 dpi.
int pikseleKoloru(const QString& pdf, QColor kolor)
{
    const QString png = QFileInfo(pdf).absolutePath() + QStringLiteral("/strona");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         pdf, png});
    p.waitForFinished(60000);
    QImage obraz(png + QStringLiteral(".png"));
    int ile = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
            const QColor c = obraz.pixelColor(x, y);
            if (qAbs(c.red() - kolor.red()) < 24 && qAbs(c.green() - kolor.green()) < 24 && qAbs(c.blue() - kolor.blue()) < 24)
                ++ile;
        }
    return ile;
}

QString czcionkiPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {pdf});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(StylWydrukuPoStarcie, WybranyStylNiesieKolorPogrubienieIKursywe)
{
    const QString rodzina = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::families().contains(rodzina) || QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "needs the DejaVu Sans family and poppler's pdffonts and pdftoppm";
    // the user's own style, written by the style's own writer into the user's style folder
    {
        TStyl s;
        s.SetNazwa(QStringLiteral("Styl zielony próbny"));
        s.SetCzcionka_Tytul_Nazwa(rodzina);
        s.SetCzcionka_Tekst_Nazwa(rodzina);
        s.SetCzcionka_Opis_Nazwa(rodzina);
        s.SetCzcionka_Tytul_Rozmiar(20);
        s.SetCzcionka_Tytul_Pogrubiona(false);
        s.SetCzcionka_Opis_Kursywa(true);
        s.SetCzcionka_Tytul_Kolor(QStringLiteral("#4A6900"));
        s.SetMarginesy_pion(QStringLiteral("20;30;20;20"));
        s.SetMarginesy_poziom(QStringLiteral("30;20;20;20"));
        const QString folder = QDir(platform::Folders::userDataFolder()).filePath(QStringLiteral("style"));
        QDir().mkpath(folder);
        s.Plik = QDir(folder).filePath(QUuid::createUuid().toString() + QStringLiteral(".styl"));
        s.Commit();
        ASSERT_TRUE(QFile::exists(s.Plik));
    }
    ZwolnijStyle();
    QAction* ustawienia = PozycjaMenuGlownego(QStringLiteral("Ustawienia aplikacji"));
    ASSERT_NE(ustawienia, nullptr);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeUstawienia", [](QWidget* w) {
            auto* u = qobject_cast<TeUstawienia*>(w);
            u->lbStylFaktur->click();
            u->lbStylOgolny->click();
            // the style window of the style just chosen, read only
            u->bPokazStylOgolny->click();
            u->bOK->click();
        });
        odp.Dodaj("TePickDlg", [](QWidget* w) { wybierzStyl(w, QStringLiteral("Styl zielony próbny")); });
        odp.Dodaj("TePickDlg", [](QWidget* w) { wybierzStyl(w, QStringLiteral("Styl zielony próbny")); });
        odp.Dodaj("TeStyl", [](QWidget* w) {
            auto* s = qobject_cast<TeStyl*>(w);
            QString kolor;
            for (int i = 0; i < s->uCzcionki->Count(); ++i)
                if (s->uCzcionki->GetPS(i)->DisplayName() == QStringLiteral("- kolor czcionki"))
                    kolor = s->uCzcionki->GetPS(i)->GetValueText();
            EXPECT_EQ(kolor, QStringLiteral("zieleń butelkowa")) << "the colour by its name, not its digits";
            s->reject();
        });
        ustawienia->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    auto* u = dynamic_cast<TUstawienia*>(Ustawienia());
    ASSERT_NE(u, nullptr);
    // Windows colour values: blue in the high byte
    const struct {
        const char* opis;
        const TCzcionkaDruku* tytul;
        const TCzcionkaDruku* opisCz;
    } czcionki[] = {{"invoices", u->GetCzcionkaNaglowkaFaktury(), u->GetCzcionkaOpisuFaktury()},
                    {"other printouts", u->GetCzcionkaNaglowka(), u->GetCzcionkaOpisu()}};
    for (const auto& c : czcionki) {
        SCOPED_TRACE(c.opis);
        EXPECT_EQ(c.tytul->Font.family(), rodzina);
        EXPECT_EQ(c.tytul->Font.pointSize(), 20);
        EXPECT_FALSE(c.tytul->Font.bold());
        EXPECT_EQ(c.tytul->Kolor, 0x00694A);
        EXPECT_TRUE(c.opisCz->Font.italic());
    }

    // an invoice printed: its rules in the style's title colour, its descriptions in italics
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/1/2026"));
    f->SetDataWystawienia(Date());
    f->SetDataSprzedazy(Date());
    f->Nabywca()->SetFirma(QStringLiteral("Kupiec Łąkowy sp. z o.o."));
    f->Nabywca()->SetNIP(QStringLiteral("7740001454"));
    auto* t = new TTowar(0, f);
    t->SetNazwa(QStringLiteral("Usługa doradcza"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(100));
    t->SetStawkaVAT(Currency::fromInt(23));
    f->DodajPozycje(t);
    BazaFaktur()->AddItem(f);
    PrzywrocWydruk przywroc;
    const QString pdf = testenv::makeDir(QStringLiteral("wydruk-stylu")) + QStringLiteral("/faktura.pdf");
    QFile::remove(pdf);
    DrukujDoPDF(pdf);
    {
        OdpowiedzKolejnymOknom odp;
        RunHandler([f] { f->WybierzWzorzecWydruku(); });
    }
    ASSERT_TRUE(QFile::exists(pdf)) << komunikaty().toStdString();
    EXPECT_TRUE(testpdf::TekstNaStronie(pdf).contains(QStringLiteral("FV/1/2026")));
    EXPECT_GT(pikseleKoloru(pdf, QColor(0x4A, 0x69, 0x00)), 50) << "the rules in the style's title colour";
    EXPECT_TRUE(czcionkiPdf(pdf).contains(QStringLiteral("Oblique"))) << czcionkiPdf(pdf).toStdString();
}

// "Styl dla dokumentów": a style whose window has been seen (and so saved its preview) is listed
// with its name on one line and that preview below it; before, without a preview, its row is short.
TEST_F(StylWydrukuPoStarcie, StylDlaDokumentowPokazujePodgladPodNazwa)
{
    const QString nazwa = QStringLiteral("Styl z podglądem próbny");
    {
        TStyl s;
        s.SetNazwa(nazwa);
        s.SetCzcionka_Tytul_Rozmiar(18);
        s.SetMarginesy_pion(QStringLiteral("20;30;20;20"));
        s.SetMarginesy_poziom(QStringLiteral("30;20;20;20"));
        const QString folder = QDir(platform::Folders::userDataFolder()).filePath(QStringLiteral("style"));
        QDir().mkpath(folder);
        s.Plik = QDir(folder).filePath(QUuid::createUuid().toString() + QStringLiteral(".styl"));
        s.Commit();
        ASSERT_TRUE(QFile::exists(s.Plik));
    }
    ZwolnijStyle();
    QAction* ustawienia = PozycjaMenuGlownego(QStringLiteral("Ustawienia aplikacji"));
    ASSERT_NE(ustawienia, nullptr);
    int zPodgladem = 0, bezPodgladu = 0, linia = 0;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeUstawienia", [](QWidget* w) {
            auto* u = qobject_cast<TeUstawienia*>(w);
            u->lbStylOgolny->click();
            u->bPokazStylOgolny->click();
            u->lbStylOgolny->click();
            u->bOK->click();
        });
        odp.Dodaj("TePickDlg", [&, nazwa](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < d->lb->count(); ++i)
                if (d->lb->item(i)->text().contains(nazwa))
                    bezPodgladu = d->lb->sizeHintForRow(i);
            wybierzStyl(w, nazwa);
        });
        // the style window as the program shows it paints its preview, which keeps the thumbnail
        odp.Dodaj("TeStyl", [](QWidget* w) {
            w->grab();
            qobject_cast<QDialog*>(w)->reject();
        });
        odp.Dodaj("TePickDlg", [&, nazwa](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            ASSERT_NE(d, nullptr);
            linia = d->lb->fontMetrics().height();
            for (int i = 0; i < d->lb->count(); ++i)
                if (d->lb->item(i)->text().contains(nazwa))
                    zPodgladem = d->lb->sizeHintForRow(i);
            wybierzStyl(w, nazwa);
        });
        ustawienia->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    // the thumbnail is half the 420 x 594 preview; the name's line stands above it
    EXPECT_GE(zPodgladem, 297 + linia) << "name line " << linia;
    EXPECT_GT(bezPodgladu, 0);
    EXPECT_LT(bezPodgladu, 4 * linia) << "before its window was seen the style has no preview: a short row";
}

} // namespace
