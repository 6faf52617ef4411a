// "Nowa tożsamość" as the program opens it from "Plik / Tożsamości...", offscreen through its own
// start, with the REGON register a local peer: a company found by its NIP proposes the first
// four words of its registered name, a NIP the register does not know clears the name and the
// company typed so far, and the new identity's file carries the company card without its
// street line.
#include "GlowneOknoWTescie.h"
#include "LocalPeer.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "registers/woxSerwisyOnline.h"
#include "shell/ui/Tozsamosc.h"
#include "shell/ui/Tozsamosci.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxcolorbutton.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QString ntPython()
{
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    return QString();
}

// A value of the identity file read by xmllint, not by the program's own reader.
QString ntXpath(const QString& plik, const QString& wyrazenie)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), wyrazenie, plik});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class NowaTozsamoscPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    NowaTozsamoscPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Biuro Tożsamości"), QStringLiteral("Biuro Rachunkowe Żuraw sp. z o.o."))
    {
    }
    void TearDown() override
    {
        UstawAdresSerwisu(SerwisRegon, QString());
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    bool odpowiedz(const QString&) override { return true; }
    bool uruchomRejestr()
    {
        const QString python = ntPython();
        if (python.isEmpty())
            return false;
        const quint16 port = testpeer::freeTcpPort();
        const QString log = testenv::makeDir(QStringLiteral("rejestr-tozsamosci")) + QStringLiteral("/requests.jsonl");
        if (!rejestr_.start(python, {QStringLiteral(WOX_SOURCE_DIR "/tests/registers/data/rejestry_peer.py"), QString::number(port), log},
                            port))
            return false;
        UstawAdresSerwisu(SerwisRegon, QStringLiteral("http://127.0.0.1:%1/bir").arg(port));
        UstawKluczRegon(QStringLiteral("abcde12345abcde12345"));
        return true;
    }
    // "Plik / Tożsamości..." and its "Nowa tożsamość", the step run on the window it opens.
    void nowaTozsamosc(std::function<void(TeTozsamosc*)> krok)
    {
        QAction* a = PozycjaMenuGlownego(QStringLiteral("Tożsamości..."));
        ASSERT_NE(a, nullptr);
        a->trigger();
        QCoreApplication::processEvents();
        TeTozsamosci* lista = nullptr;
        for (TwoxForm* f : okno->findChildren<TwoxForm*>())
            if (auto* t = qobject_cast<TeTozsamosci*>(f))
                lista = t;
        ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
        OdpowiedzKolejnymOknom odpowiedzi;
        odpowiedzi.Dodaj("TeTozsamosc", [krok](QWidget* w) {
            auto* t = static_cast<TeTozsamosc*>(w);
            krok(t);
            if (t->isVisible())
                t->reject();
        });
        lista->bNowaTozsamosc->click();
        EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << komunikaty().toStdString();
    }
    // The NIP typed and its search button pressed, as the user does.
    static void szukaj(TeTozsamosc* t, const QString& nip)
    {
        t->eNIP->setText(nip);
        t->eNIP->SideButton()->click();
    }

    testpeer::LocalProcess rejestr_;
};

TEST_F(NowaTozsamoscPoStarcie, NazwaZRejestruToCzteryPierwszeSlowa)
{
    if (!uruchomRejestr())
        GTEST_SKIP() << "python3 is not installed: no local register peer";
    QString nazwa, firma;
    nowaTozsamosc([&](TeTozsamosc* t) {
        szukaj(t, QStringLiteral("7251801126"));
        nazwa = t->eNazwa->text();
        firma = t->pDane->Dane() ? t->pDane->Dane()->Nazwa() : QString();
        t->bWygeneruj->click();
    });
    // "PRZEDSIĘBIORSTWO HANDLOWO-USŁUGOWE „ŻURAW” JAN KOWALSKI SPÓŁKA JAWNA": its first 64
    // characters, letters, digits and blanks kept, then the first four words
    EXPECT_EQ(nazwa, QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWOUSŁUGOWE ŻURAW JAN"));
    EXPECT_EQ(firma, QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWO-USŁUGOWE „ŻURAW” JAN KOWALSKI SPÓŁKA JAWNA"));

    // the identity made with that name: its card names the company, its city and NIP, not its
    // street
    const QString plik = FolderNowejTozsamosci(nazwa) + QStringLiteral("/tozsamosc.xml");
    ASSERT_TRUE(QFileInfo::exists(plik)) << komunikaty().toStdString();
    const QString karta = ntXpath(plik, QStringLiteral("string(/WOX/Firma/Dane)"));
    EXPECT_TRUE(karta.contains(QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWO-USŁUGOWE"))) << karta.toStdString();
    EXPECT_TRUE(karta.contains(QStringLiteral("91-001 Łódź"))) << karta.toStdString();
    EXPECT_TRUE(karta.contains(QStringLiteral("7251801126"))) << karta.toStdString();
    EXPECT_FALSE(karta.contains(QStringLiteral("Zgierska"))) << karta.toStdString();
    // the street stays in its own element
    EXPECT_TRUE(ntXpath(plik, QStringLiteral("string(/WOX/Firma/Adres)")).contains(QStringLiteral("Zgierska")));
}

TEST_F(NowaTozsamoscPoStarcie, NIPSpozaRejestruCzysciNazweIFirme)
{
    if (!uruchomRejestr())
        GTEST_SKIP() << "python3 is not installed: no local register peer";
    QString nazwa = QStringLiteral("-"), firma = QStringLiteral("-");
    nowaTozsamosc([&](TeTozsamosc* t) {
        t->eNazwa->setText(QStringLiteral("Moja Pierwsza"));
        TDane wpisana;
        wpisana.SetFirma(QStringLiteral("Wpisana Ręcznie sp. j."));
        t->pDane->SetDane(&wpisana);
        // a valid NIP the register does not know
        szukaj(t, QStringLiteral("5260250995"));
        nazwa = t->eNazwa->text();
        firma = t->pDane->Dane() ? t->pDane->Dane()->Nazwa() : QString();
    });
    EXPECT_EQ(nazwa, QString());
    EXPECT_EQ(firma, QString());
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie znalazłem w rejestrze REGON firmy o numerze NIP"))) << komunikaty().toStdString();
}

// A register that cannot be asked (nothing listens at its address) is not "not found": the
// name and the company typed so far stay, and the window says why the search failed.
TEST_F(NowaTozsamoscPoStarcie, RejestrNiedostepnyZostawiaWpisaneDane)
{
    UstawAdresSerwisu(SerwisRegon, QStringLiteral("http://127.0.0.1:%1/bir").arg(testpeer::freeTcpPort()));
    UstawKluczRegon(QStringLiteral("abcde12345abcde12345"));
    QString nazwa, firma;
    nowaTozsamosc([&](TeTozsamosc* t) {
        t->eNazwa->setText(QStringLiteral("Moja Pierwsza"));
        TDane wpisana;
        wpisana.SetFirma(QStringLiteral("Wpisana Ręcznie sp. j."));
        t->pDane->SetDane(&wpisana);
        szukaj(t, QStringLiteral("5260250995"));
        nazwa = t->eNazwa->text();
        firma = t->pDane->Dane() ? t->pDane->Dane()->Nazwa() : QString();
    });
    EXPECT_EQ(nazwa, QStringLiteral("Moja Pierwsza"));
    EXPECT_EQ(firma, QStringLiteral("Wpisana Ręcznie sp. j."));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie znalazłem w rejestrze REGON firmy o numerze NIP"))) << komunikaty().toStdString();
}

} // namespace
