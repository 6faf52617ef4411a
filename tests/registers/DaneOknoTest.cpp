// The party data editor: Cancel leaves the record as it was, even after a postcode search;
// confirming writes the edits with the place the search found and the country code "PL";
// the identifier is split by its kind and the tick boxes decide what is required.
#include "KontrahenciFixture.h"
#include "ScriptedMessages.h"

#include "registers/ui/Dane.h"
#include "ui/woxEdit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "ui/woxHandlers.h"

namespace {

// Confirms as the button does; a window a check kept open is closed without a result.
void potwierdz(TeDane* w)
{
    RunHandler([w] { w->bGotoweClick(); });
    if (w->isVisible())
        w->reject();
}

class DaneOkno : public KontrahenciTest {
protected:
    void SetUp() override
    {
        KontrahenciTest::SetUp();
        ZainstalujEdytorDanych();
        UslugiRejestrow.SzukajWgAdresu = [](const QString& miasto, const QString&, const QString&) {
            TAdresPocztowy a;
            a.Znaleziono = true;
            a.Kod = QStringLiteral("00-950");
            a.Miasto = miasto;
            a.Teryt = QStringLiteral("1465011");
            a.Powiat = QStringLiteral("Warszawa");
            a.Wojewodztwo = QStringLiteral("mazowieckie");
            return a;
        };
        TeDane::PytanieOAdres = [](QString&, QString&, QString& numer) {
            numer = QStringLiteral("5");
            return true;
        };
    }
    void TearDown() override
    {
        TeDane::PytanieOAdres = nullptr;
        EdytujDaneTDaneProc = nullptr;
        KontrahenciTest::TearDown();
    }

    // Runs the editor on the record; step acts on the open window.
    bool edytuj(TDane* dane, std::function<void(TeDane*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* w = qobject_cast<TeDane*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            step(w);
        });
        return TeDane::Edytuj(dane);
    }

    TKontrahent* kontrahent()
    {
        TKontrahent* k = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
        k->Lock();
        k->Dane()->SetAdres(QStringLiteral("Długa 5"));
        k->Dane()->SetMiasto(QStringLiteral("Warszawa"));
        k->Dane()->SetKod(QStringLiteral("00-001"));
        k->Dane()->SetKraj(QStringLiteral("Polska"));
        k->SetModified(true);
        k->Unlock();
        return k;
    }
};

TEST_F(DaneOkno, CancelLeavesTheRecordUntouchedAfterAPostcodeSearch)
{
    TKontrahent* k = kontrahent();
    const qint32 ver = k->Znacznik_Ver();
    const bool ok = edytuj(k->Dane(), [](TeDane* w) {
        w->eFirma->setText(QStringLiteral("Inna nazwa"));
        w->eKodButtonClick(false);
        EXPECT_EQ(w->eKod->text(), QStringLiteral("00-950"));
        EXPECT_EQ(w->eKraj->text(), QStringLiteral("PL"));
        w->reject();
    });
    EXPECT_FALSE(ok);
    const TDane* d = k->Dane();
    EXPECT_EQ(d->Firma(), QStringLiteral("Zenit"));
    EXPECT_EQ(d->Kod(), QStringLiteral("00-001"));
    EXPECT_EQ(d->Kraj(), QStringLiteral("Polska"));
    EXPECT_TRUE(d->Teryt().isEmpty());
    EXPECT_TRUE(d->Powiat().isEmpty());
    EXPECT_TRUE(d->Wojewodztwo().isEmpty());
    EXPECT_EQ(k->Znacznik_Ver(), ver) << "nothing was stored";
}

TEST_F(DaneOkno, ConfirmWritesTheEditsAndThePlaceFoundWithTheCountryCode)
{
    TKontrahent* k = kontrahent();
    const bool ok = edytuj(k->Dane(), [](TeDane* w) {
        w->eFirma->setText(QStringLiteral("Zenit S.A."));
        w->eKodButtonClick(false);
        potwierdz(w);
    });
    EXPECT_TRUE(ok);
    const TDane* d = k->Dane();
    EXPECT_EQ(d->Firma(), QStringLiteral("Zenit S.A."));
    EXPECT_EQ(d->Kod(), QStringLiteral("00-950"));
    EXPECT_EQ(d->Kraj(), QStringLiteral("PL"));
    EXPECT_EQ(d->Teryt(), QStringLiteral("1465011"));
    EXPECT_EQ(d->Wojewodztwo(), QStringLiteral("mazowieckie"));
}

TEST_F(DaneOkno, TheIdentifierIsSplitByItsKind)
{
    TDane de;
    de.SetFirma(QStringLiteral("Bäcker GmbH"));
    de.SetNIP(QStringLiteral("DE136695976"));
    de.SetKraj(QStringLiteral("DE"));
    de.SetAdres(QStringLiteral("Hauptstraße 1"));
    edytuj(&de, [](TeDane* w) {
        EXPECT_TRUE(w->cbUnijny->isChecked());
        EXPECT_EQ(w->eKrajUE->text(), QStringLiteral("DE"));
        EXPECT_EQ(w->eNIP_UE->text(), QStringLiteral("136695976"));
        EXPECT_TRUE(w->eNIP->text().isEmpty());
        EXPECT_FALSE(w->eNIP->Required());
        EXPECT_TRUE(w->eNIP_UE->Required());
        w->reject();
    });

    TDane brak;
    brak.SetFirma(QStringLiteral("Jan Kowalski"));
    brak.SetAdres(QStringLiteral("Długa 5"));
    brak.SetKraj(QStringLiteral("PL"));
    brak.SetNIP(QStringLiteral("5260250274"));
    const bool ok = edytuj(&brak, [](TeDane* w) {
        EXPECT_EQ(w->eNIP->text(), QStringLiteral("5260250274"));
        EXPECT_TRUE(w->eNIP->Required());
        w->eNIP->clear();
        w->cbBrakID->setChecked(true);
        EXPECT_FALSE(w->eNIP->Required());
        potwierdz(w);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(brak.NIP().isEmpty());
}

TEST_F(DaneOkno, ABlankRecordDoesNotClaimNoIdentifierAndATypedNipIsKept)
{
    // the company data of a new identity: nothing filled in yet
    TDane nowa;
    const bool ok = edytuj(&nowa, [](TeDane* w) {
        EXPECT_FALSE(w->cbBrakID->isChecked()) << "a blank record has no identifier yet, not none";
        EXPECT_TRUE(w->eNIP->Required());
        w->eFirma->setText(QStringLiteral("Zażółć gęślą jaźń sp. z o.o."));
        w->eAdres->setText(QStringLiteral("ul. Długa 5"));
        w->eKraj->setText(QStringLiteral("PL"));
        w->eNIP->setText(QStringLiteral("5260250274"));
        potwierdz(w);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(nowa.NIP(), QStringLiteral("5260250274"));

    // a party saved without an identifier opens with the tick; typing a NIP takes it away
    TDane bezId;
    bezId.SetFirma(QStringLiteral("Jan Kowalski"));
    bezId.SetAdres(QStringLiteral("Długa 5"));
    bezId.SetKraj(QStringLiteral("PL"));
    edytuj(&bezId, [](TeDane* w) {
        EXPECT_TRUE(w->cbBrakID->isChecked());
        // as typing does: the text and the edit signal
        w->eNIP->setText(QStringLiteral("5260250274"));
        Q_EMIT w->eNIP->textEdited(w->eNIP->text());
        EXPECT_FALSE(w->cbBrakID->isChecked());
        EXPECT_TRUE(w->eNIP->Required());
        w->reject();
    });
}

TEST_F(DaneOkno, APolishNipWithoutCountryGetsPLAndAMissingRequiredFieldKeepsTheWindowOpen)
{
    TDane d;
    d.SetNIP(QStringLiteral("5260250274"));
    d.SetAdres(QStringLiteral("Długa 5"));
    bool stillOpen = false;
    edytuj(&d, [&](TeDane* w) {
        EXPECT_EQ(w->eKraj->text(), QStringLiteral("PL"));
        QString missing;
        stillOpen = !w->SprawdzWymagane(&missing);   // what the button checks first
        EXPECT_TRUE(missing.contains(QStringLiteral("Nazwa"))) << missing;
        w->reject();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Kontrahent ma polski NIP, więc uzupełniłem kod kraju.")));
    // a note that closes by itself, not a box the user must answer
    bool samoczynne = false;
    for (const platform::MessageRequest& m : ScriptedMessages::instance().shown)
        if (m.text.startsWith(QStringLiteral("Kontrahent ma polski NIP")))
            samoczynne = (m.options & 2) != 0;
    EXPECT_TRUE(samoczynne);
    EXPECT_TRUE(d.Kraj().isEmpty()) << "the country was only put into the edit";
}

TEST_F(DaneOkno, LeavingAPostcodeFillsTheTownOnlyForPL)
{
    UslugiRejestrow.SzukajWgKodu = [](const QString& kod, bool) {
        TAdresPocztowy a;
        a.Znaleziono = true;
        a.Kod = kod;
        a.Miasto = QStringLiteral("Warszawa");
        return a;
    };
    TDane d;
    edytuj(&d, [](TeDane* w) {
        w->eKod->setText(QStringLiteral("00-950"));
        w->eKraj->setText(QStringLiteral("pl"));
        w->eKodExit(false);
        EXPECT_TRUE(w->eMiasto->text().isEmpty());
        w->eKraj->setText(QStringLiteral("PL"));
        w->eKodExit(false);
        EXPECT_EQ(w->eMiasto->text(), QStringLiteral("Warszawa"));
        w->reject();
    });
}

TEST_F(DaneOkno, EditingAContractorThroughItsRecordStoresTheChange)
{
    TKontrahent* k = kontrahent();
    const qint32 ver = k->Znacznik_Ver();
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<TeDane*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->eTelefon->setText(QStringLiteral("22 123 45 67"));
        potwierdz(w);
    });
    EXPECT_TRUE(k->Edytuj());
    EXPECT_GT(k->Znacznik_Ver(), ver);
    auto again = wczytajPonownie(QStringLiteral("Kontrahenci.wox"));
    auto* r = dynamic_cast<TKontrahent*>(again->GetItem(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Dane()->telefon(), QStringLiteral("22 123 45 67"));
}

// A name the party check doubts: "Gotowe" asks. "Tak" stores the edits; "Nie" keeps the window
// open, and closing it then leaves the contractor, in memory and in its store, as it was.
TEST_F(DaneOkno, RefusingTheDoubtedDataAndClosingLeavesTheContractorAsItWas)
{
    struct Przypadek {
        bool tak;
        bool zmieniony;
        const char* firma;
        const char* telefon;
    } const przypadki[] = {{false, false, "Zenit", ""}, {true, true, "Zenit*", "22 123 45 67"}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tak ? "Tak" : "Nie");
        TKontrahent* k = kontrahent();
        const qint32 ver = k->Znacznik_Ver();
        bool zapytano = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TeDane*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            w->eFirma->setText(QStringLiteral("Zenit*"));
            w->eTelefon->setText(QStringLiteral("22 123 45 67"));
            ScriptedMessages::instance().clear();
            ScriptedMessages::instance().answer({p.tak});
            RunHandler([w] { w->bGotoweClick(); });
            zapytano = pokazane().contains(QStringLiteral("Czy chcesz kontynuować?"));
            if (w->isVisible())
                w->reject();   // Esc
        });
        EXPECT_EQ(k->Edytuj(), p.tak);
        EXPECT_TRUE(zapytano);
        EXPECT_EQ(k->Dane()->Firma(), QString::fromUtf8(p.firma));
        EXPECT_EQ(k->Dane()->telefon(), QString::fromUtf8(p.telefon));
        EXPECT_EQ(k->Znacznik_Ver() != ver, p.zmieniony);
        auto again = wczytajPonownie(QStringLiteral("Kontrahenci.wox"));
        TKontrahent* zapisany = nullptr;
        for (int i = 0; i < again->Count(); ++i)
            if (auto* r = dynamic_cast<TKontrahent*>(again->GetItem(i)); r && r->sGUID() == k->sGUID())
                zapisany = r;
        ASSERT_NE(zapisany, nullptr);
        EXPECT_EQ(zapisany->Dane()->Firma(), QString::fromUtf8(p.firma));
        EXPECT_EQ(zapisany->Dane()->telefon(), QString::fromUtf8(p.telefon));
    }
}

// What the white-list lookup hands back: for a NIP on the list the taxpayer, for one that is
// not the answer is read all the same but names no one.
void odpowiedzBialejListy(bool naLiscie)
{
    UslugiRejestrow.RozpoznajNaBialejLiscie = [naLiscie](const QString& nip, TRozpoznajBialaLista& r) {
        r.Znaleziono = true;
        r.ReqOK = QStringLiteral("TAK");
        if (!naLiscie)
            return;
        r.NIP = nip;
        r.Firma = QStringLiteral("ZENIT SPÓŁKA Z O.O.");
        r.Regon = QStringLiteral("012345678");
        r.Adres = QStringLiteral("KRÓTKA 1, 00-001 WARSZAWA");
        r.Ulica = QStringLiteral("KRÓTKA 1");
        r.Kod = QStringLiteral("00-001");
        r.Miasto = QStringLiteral("WARSZAWA");
        r.Konto = QStringLiteral("61109010140000071219812874");
    };
}

// "Znajdź podatnika VAT" from the menu and leaving the NIP of a new contractor with no name:
// a taxpayer on the list fills the edits; a NIP that is not on it leaves what the user typed.
TEST_F(DaneOkno, TheWhiteListSearchFillsTheEditsOnlyForATaxpayerOnTheList)
{
    struct Case {
        const char* name;
        bool naLiscie;
        bool zMenu;
        const char* firma;
        const char* adres;
        const char* konto;
        const char* kraj;
    };
    const Case cases[] = {
        {"menu, on the list", true, true, "ZENIT SPÓŁKA Z O.O.", "KRÓTKA 1, 00-001 WARSZAWA", "61109010140000071219812874", "PL"},
        {"menu, not on the list", false, true, "", "Długa 5", "10105000997603123456789123", "DE"},
        {"leaving the NIP, on the list", true, false, "ZENIT SPÓŁKA Z O.O.", "KRÓTKA 1, 00-001 WARSZAWA",
         "61109010140000071219812874", "PL"},
        {"leaving the NIP, not on the list", false, false, "", "Długa 5", "10105000997603123456789123", "DE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        odpowiedzBialejListy(c.naLiscie);
        TKontrahent nowy(0, nullptr);
        nowy.Dane()->SetAdres(QStringLiteral("Długa 5"));
        nowy.Dane()->SetKraj(QStringLiteral("DE"));
        nowy.Dane()->SetKonto(QStringLiteral("10105000997603123456789123"));
        edytuj(nowy.Dane(), [&c](TeDane* w) {
            w->eNIP->setText(QStringLiteral("5260250274"));
            if (c.zMenu) {
                QAction* a = nullptr;
                for (QAction* x : w->pmZnajdz->actions())
                    if (x->text() == QStringLiteral("Znajdź podatnika VAT"))
                        a = x;
                ASSERT_NE(a, nullptr);
                a->trigger();
            } else {
                w->eNIPExit();
            }
            EXPECT_EQ(w->eFirma->text(), QString::fromUtf8(c.firma));
            EXPECT_EQ(w->eAdres->text(), QString::fromUtf8(c.adres));
            EXPECT_EQ(w->eNumerKonta->text(), QString::fromUtf8(c.konto));
            EXPECT_EQ(w->eKraj->text(), QString::fromUtf8(c.kraj));
            w->reject();
        });
    }
}

} // namespace
