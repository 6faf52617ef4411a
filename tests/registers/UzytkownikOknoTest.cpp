// The user data editor: the other tab is refused while a required field is empty, the
// tax-office pick sets both fields of its pair only, and the accounts of the NIP are shown.
#include "KontrahenciFixture.h"

#include "registers/ui/Uzytkownik.h"
#include "registers/woxBanki.h"
#include "ui/woxEdit.h"
#include "ui/woxGroupBox.h"
#include "ui/woxPropGrid.h"

#include <QAction>

#include <QTabWidget>

namespace {

class UzytkownikOkno : public KontrahenciTest {};

TEST_F(UzytkownikOkno, AnEmptyRequiredFieldKeepsThePartyTab)
{
    TUzytkownik u(0, nullptr);
    u.Dane()->SetNIP(QStringLiteral("5260250274"));
    TeUzytkownik w;
    w.Ustaw(&u);
    w.show();
    ASSERT_EQ(w.pc->currentIndex(), 0);
    w.pc->setCurrentIndex(1);
    EXPECT_EQ(w.pc->currentIndex(), 0);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Uzupełnij wymagane pola!")));

    w.eFirma->setText(QStringLiteral("Alfa"));
    w.eAdres->setText(QStringLiteral("Długa 5"));
    w.eKraj->setText(QStringLiteral("PL"));
    w.eNumerKonta->setText(QStringLiteral("61109010140000071219812874"));
    w.pc->setCurrentIndex(1);
    EXPECT_EQ(w.pc->currentIndex(), 1);
    EXPECT_EQ(w.eKontoPodatkowe->text(), u.KontoPodatkowe());
    EXPECT_FALSE(w.eKontoPodatkowe->text().isEmpty());
    w.reject();
}

// The party tab's fields stand in their captioned groups: the correspondence address is told
// apart from the main one.
TEST_F(UzytkownikOkno, PartyFieldsStandInTheirCaptionedGroups)
{
    TeUzytkownik w;
    const auto grupa = [](QWidget* pole) {
        for (QWidget* p = pole->parentWidget(); p; p = p->parentWidget())
            if (auto* g = qobject_cast<TwoxGroupBox*>(p))
                return g->Caption();
        return QString();
    };
    const std::pair<QWidget*, const char16_t*> przypadki[] = {
        {w.eAdres, u"Adres:"},           {w.eKraj, u"Adres:"},
        {w.eKorAdres, u"Adres korespondencyjny:"}, {w.eKorKraj, u"Adres korespondencyjny:"},
        {w.eTelefon3, u"Dane kontaktowe:"}, {w.eEmail, u"Dane kontaktowe:"},
        {w.eNumerKonta, u"Numer rachunku bankowego:"}, {w.eOpisTrzeciegoKonta, u"Numer rachunku bankowego:"},
        {w.eBDO, u"Rejestry:"},          {w.eREGON, u"Rejestry:"},
    };
    for (const auto& [pole, podpis] : przypadki)
        EXPECT_EQ(grupa(pole), QString::fromUtf16(podpis)) << pole->objectName().toStdString();
    EXPECT_EQ(grupa(w.eNIP), QString()) << "the NIP and the name stand above the groups";
}

TEST_F(UzytkownikOkno, PickingAPitOfficeSetsThePitPairOnly)
{
    WczytajListyBankowIUrzedow();
    TUzytkownik u(0, nullptr);
    u.Dane()->SetKodUrzedu_VAT(QStringLiteral("1471"));
    u.Dane()->SetUrzadSkarbowy_VAT(QStringLiteral("Pierwszy Mazowiecki Urząd Skarbowy w Warszawie"));
    PickHook = [](const QStringList& lines, int, const QString&, const QString&) {
        TPickResult r;
        r.Index = lines.indexOf(QStringLiteral("3071=PIERWSZY WIELKOPOLSKI URZĄD SKARBOWY W POZNANIU"));
        r.Chosen = r.Index >= 0;
        return r;
    };
    TeUzytkownik w;
    w.Ustaw(&u);
    w.show();
    w.WybierzUrzad(true);
    EXPECT_EQ(u.Dane()->KodUrzedu_PIT(), QStringLiteral("3071"));
    EXPECT_EQ(u.Dane()->UrzadSkarbowy_PIT(), QStringLiteral("PIERWSZY WIELKOPOLSKI URZĄD SKARBOWY W POZNANIU"));
    EXPECT_EQ(u.Dane()->KodUrzedu_VAT(), QStringLiteral("1471"));
    w.reject();
}

TEST_F(UzytkownikOkno, TheActivityCodeIsChosenFromThePkdClassification)
{
    TUzytkownik u(0, nullptr);
    u.Dane()->SetPKD(QStringLiteral("62.01.Z"));
    TeUzytkownik w;
    w.Ustaw(&u);
    w.show();
    int pkd = -1;
    for (int r = 0; r < w.podatki->Count(); ++r)
        if (w.podatki->CellText(0, r) == QStringLiteral("Kod PKD"))
            pkd = r;
    ASSERT_GE(pkd, 0);
    EXPECT_EQ(w.podatki->CellText(1, pkd), QStringLiteral("62.01.Z"));
    w.podatki->ShowEditor(pkd);
    ASSERT_NE(w.podatki->EditorChoice(), nullptr);
    EXPECT_TRUE(w.podatki->EditorChoice()->isVisible());
    w.reject();
}

// "Gotowe" with data that do not pass the check asks whether to go on; "no" and closing the
// window leave the own company's record and notes as they were.
TEST_F(UzytkownikOkno, NoToTheDataQuestionLeavesTheRecordAsItWas)
{
    TUzytkownik u(0, nullptr);
    u.Dane()->SetNIP(QStringLiteral("5260250274"));
    u.Dane()->SetFirma(QStringLiteral("Alfa"));
    u.Dane()->SetAdres(QStringLiteral("Długa 5"));
    u.Dane()->SetKraj(QStringLiteral("PL"));
    u.Dane()->SetKonto(QStringLiteral("61109010140000071219812874"));
    u.SetUwagi(QStringLiteral("stare uwagi"));
    TeUzytkownik w;
    w.Ustaw(&u);
    w.show();
    w.eFirma->setText(QStringLiteral("Beta"));
    // check digit 5 instead of 4: not a NIP
    w.eNIP->setText(QStringLiteral("5260250275"));
    w.eUwagi->setText(QStringLiteral("nowe uwagi"));
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(w.bGotoweClick(), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Czy chcesz kontynuować? Niektóre dane mogą nie być prawidłowe."))) << pokazane().toStdString();
    w.reject();
    EXPECT_EQ(u.Dane()->Firma(), QStringLiteral("Alfa"));
    EXPECT_EQ(u.Dane()->NIP(), QStringLiteral("5260250274"));
    EXPECT_EQ(u.Uwagi(), QStringLiteral("stare uwagi"));
}

// "Znajdź podatnika VAT" and leaving the NIP of a new user with no name: a taxpayer on the white
// list fills the edits; a NIP that is not on it leaves what the user typed.
TEST_F(UzytkownikOkno, TheWhiteListSearchFillsTheEditsOnlyForATaxpayerOnTheList)
{
    for (const bool naLiscie : {true, false})
        for (const bool zMenu : {true, false}) {
            SCOPED_TRACE(testing::Message() << "on the list " << naLiscie << ", from the menu " << zMenu);
            UslugiRejestrow.RozpoznajNaBialejLiscie = [naLiscie](const QString& nip, TRozpoznajBialaLista& r) {
                r.Znaleziono = true;
                r.ReqOK = QStringLiteral("TAK");
                if (!naLiscie)
                    return;
                r.NIP = nip;
                r.Firma = QStringLiteral("ZENIT SPÓŁKA Z O.O.");
                r.Adres = QStringLiteral("KRÓTKA 1, 00-001 WARSZAWA");
                r.Ulica = QStringLiteral("KRÓTKA 1");
                r.Kod = QStringLiteral("00-001");
                r.Miasto = QStringLiteral("WARSZAWA");
                r.Konto = QStringLiteral("61109010140000071219812874");
            };
            TUzytkownik u(0, nullptr);
            u.Dane()->SetAdres(QStringLiteral("Długa 5"));
            u.Dane()->SetKraj(QStringLiteral("DE"));
            u.Dane()->SetKonto(QStringLiteral("10105000997603123456789123"));
            TeUzytkownik w;
            w.Ustaw(&u);
            w.show();
            w.eNIP->setText(QStringLiteral("5260250274"));
            if (zMenu) {
                QAction* a = nullptr;
                for (QAction* x : w.findChildren<QAction*>())
                    if (x->text() == QStringLiteral("Znajdź podatnika VAT"))
                        a = x;
                ASSERT_NE(a, nullptr);
                a->trigger();
            } else {
                w.eNIPExit();
            }
            EXPECT_EQ(w.eFirma->text(), naLiscie ? QStringLiteral("ZENIT SPÓŁKA Z O.O.") : QString());
            EXPECT_EQ(w.eAdres->text(), naLiscie ? QStringLiteral("KRÓTKA 1, 00-001 WARSZAWA") : QStringLiteral("Długa 5"));
            EXPECT_EQ(w.eNumerKonta->text(),
                      naLiscie ? QStringLiteral("61109010140000071219812874") : QStringLiteral("10105000997603123456789123"));
            EXPECT_EQ(w.eKraj->text(), naLiscie ? QStringLiteral("PL") : QStringLiteral("DE"));
            w.reject();
        }
}

} // namespace
