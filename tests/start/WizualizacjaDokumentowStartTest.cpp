// The "Wizualizacja" pages of the advance invoice and the two note windows as the program runs
// them: showing the page activates the browser, the window's fields go into the record first, and
// the record's printout is made as a PDF and kept as the window's temporary file.
#include "GlowneOknoWTescie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/ui/TeNotyKorygujace.h"
#include "documents/ui/TeNotyKsiegowe.h"
#include "documents/ui/TeZaliczka.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxNotyKsiegowe.h"
#include "ui/web/woxEdge.h"
#include "ui/woxEdit.h"
#include "ui/woxPageControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <functional>

namespace {

class WizualizacjaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    WizualizacjaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Wydruków"), QStringLiteral("Próbny Druk sp. z o.o.")) {}
    bool odpowiedz(const QString&) override { return true; }

    static bool czekajNaWizualizacje(const std::function<bool()>& warunek, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!warunek() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return warunek();
    }
    // Shows the page; false when the browser engine cannot start here. Then waits for the file.
    bool pokazStrone(TwoxForm& okno, QTabWidget& pc, QWidget& strona, TwoxEdge& edge)
    {
        okno.resize(1000, 700);
        okno.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(okno.PlikTymczasowy().isEmpty()) << "nothing is rendered before the page is shown";
        pc.setCurrentWidget(&strona);
        czekajNaWizualizacje([&edge] { return edge.View() != nullptr || !PowodBrakuPrzegladarki().isEmpty(); }, 20000);
        if (!edge.View())
            return false;
        czekajNaWizualizacje([&okno] { return !okno.PlikTymczasowy().isEmpty() && QFile::exists(okno.PlikTymczasowy()); }, 30000);
        return true;
    }
    static QByteArray poczatekPliku(const QString& plik)
    {
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
    }
};

TEST_F(WizualizacjaPoStarcie, NotesAndAdvanceShowTheirPrintout)
{
    TNotaObciazeniowa obciazeniowa;
    obciazeniowa.Odbiorca()->SetFirma(QStringLiteral("Odbiorca Noty s.c."));
    obciazeniowa.SetKwota(Currency::fromInt(250));
    TeNotaObciazeniowa oknoObciazeniowej;
    oknoObciazeniowej.Wczytaj(&obciazeniowa);
    oknoObciazeniowej.eTytulem->setText(QStringLiteral("Za uszkodzoną paletę"));
    if (!pokazStrone(oknoObciazeniowej, *oknoObciazeniowej.pc, *oknoObciazeniowej.tsWizualizacja, *oknoObciazeniowej.edgeFa))
        GTEST_SKIP() << "the browser engine did not start: " << PowodBrakuPrzegladarki().toStdString();
    ASSERT_FALSE(oknoObciazeniowej.PlikTymczasowy().isEmpty()) << komunikaty().toStdString();
    EXPECT_EQ(poczatekPliku(oknoObciazeniowej.PlikTymczasowy()), QByteArray("%PDF-")) << komunikaty().toStdString();
    EXPECT_EQ(obciazeniowa.Tytulem(), QStringLiteral("Za uszkodzoną paletę")) << "the window's fields go into the note first";

    TNotaKorygujaca korygujaca;
    korygujaca.SetTrescBledna(QStringLiteral("Jan Kowalsky"));
    korygujaca.SetTrescPoprawna(QStringLiteral("Jan Kowalski"));
    TeNotaKorygujaca oknoKorygujacej;
    oknoKorygujacej.Wczytaj(&korygujaca);
    ASSERT_TRUE(pokazStrone(oknoKorygujacej, *oknoKorygujacej.pc, *oknoKorygujacej.tsWizualizacja, *oknoKorygujacej.edgeFa));
    ASSERT_FALSE(oknoKorygujacej.PlikTymczasowy().isEmpty()) << komunikaty().toStdString();
    EXPECT_EQ(poczatekPliku(oknoKorygujacej.PlikTymczasowy()), QByteArray("%PDF-")) << komunikaty().toStdString();

    TFaZaliczkowa zaliczka;
    zaliczka.SetDataWystawienia(Date());
    zaliczka.Nabywca()->SetFirma(QStringLiteral("Klient Zaliczki sp. j."));
    TeZaliczka oknoZaliczki;
    oknoZaliczki.Ustaw(&zaliczka);
    // showing the window loads the invoice into it, so the footer is typed after that
    oknoZaliczki.resize(1000, 700);
    oknoZaliczki.show();
    QCoreApplication::processEvents();
    oknoZaliczki.eUwagi->setPlainText(QStringLiteral("Stopka z okna"));
    ASSERT_TRUE(pokazStrone(oknoZaliczki, *oknoZaliczki.pc, *oknoZaliczki.tsWizualizacja, *oknoZaliczki.edgeFa));
    ASSERT_FALSE(oknoZaliczki.PlikTymczasowy().isEmpty()) << komunikaty().toStdString();
    EXPECT_EQ(poczatekPliku(oknoZaliczki.PlikTymczasowy()), QByteArray("%PDF-"));
    EXPECT_EQ(zaliczka.StopkaFaktury(), QStringLiteral("Stopka z okna")) << "the footer edit goes into the invoice first";

    // leaving the page and coming back renders again into the same file
    const QString plik = oknoZaliczki.PlikTymczasowy();
    QFile::remove(plik);
    oknoZaliczki.pc->setCurrentWidget(oknoZaliczki.tsFaktura);
    oknoZaliczki.pc->setCurrentWidget(oknoZaliczki.tsWizualizacja);
    EXPECT_TRUE(czekajNaWizualizacje([&plik] { return QFile::exists(plik); }, 30000));
    for (TwoxForm* w : std::initializer_list<TwoxForm*>{&oknoZaliczki, &oknoKorygujacej, &oknoObciazeniowej}) {
        QFile::remove(w->PlikTymczasowy());
        w->close();
    }
}

} // namespace
