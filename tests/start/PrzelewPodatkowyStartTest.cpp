// The tax transfer as the transfers module opens it, offscreen through its own start: the tax
// office is proposed from the company's own data (its office, else the office of the code it
// holds, looked up in the shipped list of tax-office codes); with neither the window says that
// it cannot tell the office from the NIP.
#include "GlowneOknoWTescie.h"
#include "ModulyWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"

#include "core/woxDane.h"
#include "finance/ui/TePrzelew_Podatki.h"
#include "finance/ui/TePrzelewy.h"
#include "registers/woxBanki.h"
#include "registers/woxUzytkownik.h"
#include "ui/woxClickableLabel.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class PrzelewPodatkowyPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    PrzelewPodatkowyPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Przelewów Podatkowych"), QStringLiteral("Podatnik Żwawy sp. z o.o."))
    {
    }
};

TEST_F(PrzelewPodatkowyPoStarcie, UrzadZDanychFirmyAlboUwagaWOknie)
{
    const QString uwaga = QStringLiteral("Nie rozpoznałem urzędu skarbowego: program nie ma wykazu urzędów według numeru NIP. "
                                         "Wybierz urząd z listy albo podaj kod urzędu skarbowego w danych firmy.");
    const struct {
        const char* opis;
        QString urzadPIT, kodPIT, kodVAT;
        QString oczekiwany;
        bool uwagaWidoczna;
    } przypadki[] = {
        // codes of the Ministry of Finance's dictionary (KodyUrzedowSkarbowych_v7-0E)
        {"kod urzędu dla PIT", QString(), QStringLiteral("1435"), QString(),
         QStringLiteral("PIERWSZY URZĄD SKARBOWY WARSZAWA-ŚRÓDMIEŚCIE"), false},
        {"kod urzędu dla VAT", QString(), QString(), QStringLiteral("1439"), QStringLiteral("URZĄD SKARBOWY WARSZAWA-WAWER"), false},
        {"nazwa urzędu przed kodem", QStringLiteral("Urząd Skarbowy Warszawa-Bemowo"), QStringLiteral("1435"), QString(),
         QStringLiteral("Urząd Skarbowy Warszawa-Bemowo"), false},
        {"ani nazwy, ani kodu", QString(), QString(), QString(), QString(), true},
        {"kod spoza słownika", QString(), QStringLiteral("9998"), QString(), QString(), true},
    };
    auto* przelewy = OtworzModul<TePrzelewy>(QStringLiteral("TePrzelewy"));
    ASSERT_NE(przelewy, nullptr) << komunikaty().toStdString();
    auto* przycisk = przelewy->findChild<TwoxClickableLabel*>(QStringLiteral("bPrzelewPodatkowy"));
    ASSERT_NE(przycisk, nullptr);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TDane* firma = DomyslnyUzytkownik()->Dane();
        DomyslnyUzytkownik()->Lock();
        firma->SetUrzadSkarbowy_PIT(p.urzadPIT);
        firma->SetKodUrzedu_PIT(p.kodPIT);
        firma->SetUrzadSkarbowy_VAT(QString());
        firma->SetKodUrzedu_VAT(p.kodVAT);
        DomyslnyUzytkownik()->Unlock();

        QString urzad = QStringLiteral("-"), tekstUwagi;
        bool widoczna = !p.uwagaWidoczna;
        OdpowiedzKolejnymOknom odpowiedzi;
        odpowiedzi.Dodaj("TePrzelew_Podatki", [&](QWidget* w) {
            auto* o = static_cast<TePrzelew_Podatki*>(w);
            urzad = o->cbUrzad->currentText();
            if (auto* l = o->findChild<QLabel*>(QStringLiteral("lbBrakUrzedu"))) {
                widoczna = l->isVisibleTo(o);
                tekstUwagi = l->text();
            }
            o->reject();
        });
        przycisk->Click();
        EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << komunikaty().toStdString();
        EXPECT_EQ(urzad, p.oczekiwany);
        EXPECT_EQ(widoczna, p.uwagaWidoczna);
        if (p.uwagaWidoczna)
            EXPECT_EQ(tekstUwagi, uwaga);
    }

    // a list of offices by the NIP's first three digits that the user put beside the program
    // ("urzedy/-urzedy-skarbowe-prefiksy.wox"): the company's NIP 526… names its office there;
    // a list without that prefix says that it does not know the number
    const QStringList bylo = UrzedyPrefiksy().Lines();
    const struct {
        const char* opis;
        QString linia, oczekiwany, uwaga;
    } zWykazu[] = {
        {"NIP w wykazie", QStringLiteral("526=URZĄD SKARBOWY WARSZAWA-ŚRÓDMIEŚCIE"),
         QStringLiteral("URZĄD SKARBOWY WARSZAWA-ŚRÓDMIEŚCIE"), QString()},
        {"NIP spoza wykazu", QStringLiteral("521=URZĄD SKARBOWY WARSZAWA-PRAGA"), QString(),
         QStringLiteral("Nie rozpoznałem urzędu skarbowego: wykaz urzędów według numeru NIP nie zna tego numeru. "
                        "Wybierz urząd z listy albo podaj kod urzędu skarbowego w danych firmy.")},
    };
    for (const auto& p : zWykazu) {
        SCOPED_TRACE(p.opis);
        UrzedyPrefiksy().Clear();
        UrzedyPrefiksy().Add(p.linia);
        DomyslnyUzytkownik()->Lock();
        DomyslnyUzytkownik()->Dane()->SetUrzadSkarbowy_PIT(QString());
        DomyslnyUzytkownik()->Dane()->SetKodUrzedu_PIT(QString());
        DomyslnyUzytkownik()->Dane()->SetKodUrzedu_VAT(QString());
        DomyslnyUzytkownik()->Unlock();
        QString urzad = QStringLiteral("-"), tekstUwagi;
        bool widoczna = p.uwaga.isEmpty();
        OdpowiedzKolejnymOknom odpowiedzi;
        odpowiedzi.Dodaj("TePrzelew_Podatki", [&](QWidget* w) {
            auto* o = static_cast<TePrzelew_Podatki*>(w);
            urzad = o->cbUrzad->currentText();
            widoczna = o->lbBrakUrzedu->isVisibleTo(o);
            tekstUwagi = o->lbBrakUrzedu->text();
            o->reject();
        });
        przycisk->Click();
        EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << komunikaty().toStdString();
        EXPECT_EQ(urzad, p.oczekiwany);
        EXPECT_EQ(widoczna, !p.uwaga.isEmpty());
        if (!p.uwaga.isEmpty())
            EXPECT_EQ(tekstUwagi, p.uwaga);
    }
    UrzedyPrefiksy().Clear();
    for (const QString& l : bylo)
        UrzedyPrefiksy().Add(l);
}

} // namespace
