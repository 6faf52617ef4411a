// December 2026 of a sole trader registered for EU VAT, offscreen through the program's own start:
// an invoice typed into the KSeF invoice window with a line whose GTU code is picked from the
// program's GTU list (laptops for 19 680 zł gross to a VAT payer, so split payment is due), then
// the month's intra-community trade (a supply in euro, an acquisition, services) pulled into
// the VAT register and summed up by the VAT-UE command of the declarations window. The FA(3),
// the JPK_V7M(3) and the VAT-UE(5) files are checked against the shipped schemas, the amounts
// against figures worked out by hand.
#include "GlowneOknoWTescie.h"
#include "JpkFixture.h"
#include "OknaModalneWTescie.h"
#include "TransakcjeVATFixture.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "core/woxXML.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "jpk/woxJPK_V7.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFaktury.h"
#include "sales/woxEdytorFaktury.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/ui/TeDeklaracja_VAT_UE.h"
#include "tax/ui/TeDeklaracje.h"
#include "tax/woxDeklaracje.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGetOkres.h"
#include "ui/woxGrid.h"
#include "ui/Slownik.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxcolorbutton.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

TDateTime otDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

class OznaczeniaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    OznaczeniaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Unijna"), QStringLiteral("Łucja Unijna Handel"))
    {
    }
    void SetUp() override
    {
        platform::Clock::setFixed(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
        GlowneOknoNaNowejTozsamosci::SetUp();
        // what the JPK and the VAT-UE take of the own company
        TUzytkownik* u = DomyslnyUzytkownik();
        ASSERT_NE(u, nullptr);
        TDane* d = u->Dane();
        d->SetKodUrzedu_VAT(QStringLiteral("1471"));
        d->SetEmailDlaUrzedu(QStringLiteral("biuro@unijna.pl"));
        d->SetAdres(QStringLiteral("ul. Piotrkowska 12"));
        d->SetUlica(QStringLiteral("Piotrkowska"));
        d->SetNrDomu(QStringLiteral("12"));
        d->SetKod(QStringLiteral("90-001"));
        d->SetMiasto(QStringLiteral("Łódź"));
        d->SetKraj(QStringLiteral("Polska"));
        u->SetJPK_OsobaNiefizyczna(true);
        u->SetJPK_NazwaPelna(QStringLiteral("Łucja Unijna Handel"));
    }
    void TearDown() override
    {
        GlowneOknoNaNowejTozsamosci::TearDown();
        platform::Clock::reset();
    }
    bool odpowiedz(const QString&) override { return true; }

    // The seller's block of an invoice as the own company fills it.
    static void sprzedawca(TFaktura& f)
    {
        TDane* s = f.Sprzedawca();
        s->SetFirma(QStringLiteral("Łucja Unijna Handel"));
        s->SetNIP(QStringLiteral("5260250274"));
        s->SetAdres(QStringLiteral("ul. Piotrkowska 12"));
        s->SetKod(QStringLiteral("90-001"));
        s->SetMiasto(QStringLiteral("Łódź"));
        s->SetKraj(QStringLiteral("Polska"));
    }
    // A stored KSeF sale of 7 December with one line at the KSeF rate.
    static TFaktura* sprzedazKSEF(const QString& numer, const QString& nabywca, const QString& nip, const QString& kraj,
                                  const char* cena, const char* stawka, const QString& stawkaKSEF)
    {
        auto* f = new TFaktura();
        f->SetMaBycKSEF(true);
        f->SetNumer(numer);
        f->SetDataWystawienia(otDzien(2026, 12, 7));
        f->SetDataSprzedazy(otDzien(2026, 12, 7));
        sprzedawca(*f);
        TDane* n = f->Nabywca();
        n->SetFirma(nabywca);
        n->SetNIP(nip);
        n->SetAdres(QStringLiteral("Hauptstraße 1"));
        n->SetKod(QStringLiteral("10115"));
        n->SetMiasto(QStringLiteral("Berlin"));
        n->SetKraj(kraj);
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Towar"));
        t->Setjm(QStringLiteral("szt."));
        t->SetIlosc(JpkZl("1"));
        t->SetCena(JpkZl(cena));
        t->SetStawkaVAT(JpkZl(stawka));
        t->SetIdStawkiKSEF(stawkaKSEF);
        f->DodajPozycje(t);
        BazaFaktur()->AddItem(f);
        return f;
    }
    static void ksieguj(TFaktura& f)
    {
        TWynikZasysaniaVAT w;
        ZaksiegujDoVAT(f, w);
        EXPECT_TRUE(w.Zassano) << f.Numer().toStdString() << " " << w.Pominiete.join(u'\n').toStdString();
        EXPECT_TRUE(w.Pominiete.isEmpty()) << w.Pominiete.join(u'\n').toStdString();
    }
};

// Laptops for 8 x 2 000 zł net at 23 %: 16 000 + 3 680 = 19 680 zł gross, more than 15 000 zł,
// goods of annex 15 (GTU_06) to a Polish VAT payer: the saved invoice carries the split-payment
// mark with a word why, its FA(3) has GTU_06 on the line and P_18A = 1, the line keeps "GTU_06"
// when opened again, and the register row and the JPK row carry GTU_06.
TEST_F(OznaczeniaPoStarcie, LaptopyZGTU06ZapisaneZPodzielonaPlatnoscia)
{
    auto* faktury = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    ASSERT_NE(SlownikGTU(), nullptr) << "the program's GTU list";
    TFaktura* f = nullptr;
    QStringList podaneGTU;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeFaktura", [&](QWidget* w) {
            auto* e = qobject_cast<TeFaktura*>(w);
            f = e->Dokument();
            TDane nabywca;
            nabywca.SetFirma(QStringLiteral("Bajt Komputery sp. z o.o."));
            nabywca.SetNIP(QStringLiteral("7740001454"));
            nabywca.SetAdres(QStringLiteral("ul. Długa 5"));
            nabywca.SetKod(QStringLiteral("09-400"));
            nabywca.SetMiasto(QStringLiteral("Płock"));
            nabywca.SetKraj(QStringLiteral("Polska"));
            e->pNabywca->SetDane(&nabywca);
            e->lbPozycjaZReki->Click();
            e->bZapisz->click();
            podaneGTU << QStringLiteral("P_18A:%1").arg(e->cbP18A->isChecked());
            if (e->isVisible()) {
                ADD_FAILURE() << "the invoice window stayed open\n" << komunikaty().toStdString();
                static_cast<QDialog*>(e)->reject();
            }
        });
        odp.Dodaj("TeFaktura_PozycjazReki", [&](QWidget* w) {
            auto* p = qobject_cast<TeFaktura_PozycjazReki*>(w);
            p->eNazwa->setText(QStringLiteral("Laptop biznesowy 14\""));
            p->eIlosc->SetValue(JpkZl("8"));
            p->eJm->setText(QStringLiteral("szt."));
            p->eCena->SetValue(JpkZl("2000"));
            p->eStawkaVAT->setText(QStringLiteral("23"));
            p->eGTU->ButtonClick();
            podaneGTU << p->eGTU->text();
            p->bGotowe->click();
            if (p->isVisible()) {
                ADD_FAILURE() << "the line editor stayed open\n" << komunikaty().toStdString();
                static_cast<QDialog*>(p)->reject();
            }
        });
        // the list's own pick window: the user's choice is the line "GTU_06=..." of the list
        odp.Dodaj("TeSlownik", [&](QWidget* w) {
            auto* d = qobject_cast<TeSlownik*>(w);
            for (int i = 0; i < d->lb->count(); ++i)
                if (d->lb->item(i)->text().startsWith(QStringLiteral("GTU_06")))
                    d->lb->setCurrentRow(i);
            d->bGotowe->click();
        });
        faktury->NowaFaktura(true);
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Pozostale().join(u' ').toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(u' ').toStdString();
    }
    ASSERT_NE(f, nullptr);
    ASSERT_GE(BazaFaktur()->IndexOf(f), 0) << "the list stored the saved invoice\n" << komunikaty().toStdString();
    EXPECT_EQ(podaneGTU, QStringList({QStringLiteral("GTU_06"), QStringLiteral("P_18A:1")}));
    ASSERT_EQ(f->IlePozycji(), 1);
    EXPECT_EQ(f->Pozycja(0)->GTU(), QStringLiteral("GTU_06"));
    EXPECT_EQ(f->Brutto(), JpkZl("19680"));
    EXPECT_TRUE(f->MPP());
    const QString slowa = komunikaty();
    EXPECT_TRUE(slowa.contains(QStringLiteral("Faktura musi mieć oznaczenie \u201emechanizm podzielonej płatności\u201d")))
        << slowa.toStdString();
    EXPECT_TRUE(slowa.contains(QStringLiteral("przekracza 15 000 zł"))) << slowa.toStdString();
    EXPECT_FALSE(slowa.contains(QStringLiteral("Faktura jest nieprawidłowa"))) << slowa.toStdString();

    // the FA(3): the line's group and the mark, valid against the shipped schema
    const QByteArray xml = XmlFA3Dokumentu(*f);
    EXPECT_TRUE(xml.contains("<GTU>GTU_06</GTU>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<P_18A>1</P_18A>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<P_12_Zal_15>1</P_12_Zal_15>")) << xml.toStdString();
    const TWynikWalidatorFA3 wa = WalidujDokumentFA3(*f);
    EXPECT_TRUE(wa.Poprawny) << wa.Bledy.toStdString();

    // opened again, the line shows the code as it was picked
    {
        QString ponownie;
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeFaktura", [&](QWidget* w) {
            auto* e = qobject_cast<TeFaktura*>(w);
            e->sg->SelectObject(f->Pozycja(0));
            e->EdytujPozycjeClick();
            static_cast<QDialog*>(e)->reject();
        });
        odp.Dodaj("TeFaktura_PozycjazReki", [&](QWidget* w) {
            auto* p = qobject_cast<TeFaktura_PozycjazReki*>(w);
            ponownie = p->eGTU->text();
            static_cast<QDialog*>(p)->reject();
        });
        TeFaktura::Edytuj(*f);
        EXPECT_EQ(ponownie, QStringLiteral("GTU_06"));
    }

    // the register and the JPK_V7M(3) row
    ksieguj(*f);
    TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2026, 12);
    ASSERT_NE(m, nullptr);
    QStringList gtu;
    for (int i = 0; i < m->Wpisy()->Count(); ++i)
        if (auto* r = dynamic_cast<TWierszVAT*>(m->Wpisy()->GetItem(i)))
            gtu << r->GTU();
        else if (auto* e = dynamic_cast<TWpisVAT*>(m->Wpisy()->GetItem(i)))
            gtu << e->GTU();
    EXPECT_EQ(gtu, QStringList{QStringLiteral("GTU_06")});
    QString plik = QDir::tempPath() + QStringLiteral("/jpk-gtu-%1.xml").arg(QCoreApplication::applicationPid());
    QFile::remove(plik);
    TEksport_JPK e;
    GenerujJPK_V7(jpkv7_v3, m, false, rpv7TylkoEwidencja, plik, true, e);
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<GTU_06>1</GTU_06>"))) << e.TrescXML.toStdString();
    EXPECT_TRUE(ValidateXmlFile(plik, false)) << XmlValidationFindings().join(u'\n').toStdString();
    QFile::remove(plik);
}

// The month's intra-community trade from the register, through the declarations window: the
// period dialog opens on December (not January), and the declaration has one line per part:
//   C: 4 000 EUR x 4,2315 = 16 926,00 zł to DE814753264 (a KSeF invoice at "0 WDT")
//   D: 8 450,00 zł net from CZ25741365 (a purchase booked as an acquisition)
//   E: 3 000,00 zł of services to FR40303265045 (a KSeF invoice at "np II")
// while a domestic sale stays out.
TEST_F(OznaczeniaPoStarcie, VATUEGrudniaZEwidencjiZOknaDeklaracji)
{
    TFaktura* wdt = sprzedazKSEF(QStringLiteral("FV/1/12/2026"), QStringLiteral("Kunde GmbH"), QStringLiteral("DE814753264"),
                                 QStringLiteral("DE"), "4000", "0", QStringLiteral("0 WDT"));
    wdt->SetWaluta(22);
    wdt->SetKurs(JpkZl("4.2315"));
    wdt->SetDataKursu(otDzien(2026, 12, 4));
    wdt->SetTabela(QStringLiteral("235/A/NBP/2026"));
    wdt->SetWynikiAktualne(false);
    ksieguj(*wdt);
    ksieguj(*sprzedazKSEF(QStringLiteral("FV/2/12/2026"), QStringLiteral("Conseil SARL"), QStringLiteral("FR40303265045"),
                          QStringLiteral("FR"), "3000", "0", QStringLiteral("np II")));
    ksieguj(*sprzedazKSEF(QStringLiteral("FV/3/12/2026"), QStringLiteral("Sklep Bajt"), QStringLiteral("7740001454"),
                          QStringLiteral("Polska"), "500", "23", QString()));
    auto* z = new TFaZakupowa();
    z->SetNumer(QStringLiteral("Z/1/12/2026"));
    z->SetNrObcegoDokumentu(QStringLiteral("CZ-FV-2026-0871"));
    z->SetDataWystawienia(otDzien(2026, 12, 4));
    z->SetDataSprzedazy(otDzien(2026, 12, 4));
    z->SetDataWplywu(otDzien(2026, 12, 9));
    z->Nabywca()->SetFirma(QStringLiteral("Dodavatel s.r.o."));
    z->Nabywca()->SetNIP(QStringLiteral("CZ25741365"));
    auto* t = new TTowar(0, z);
    t->SetNazwa(QStringLiteral("Regały magazynowe"));
    t->SetIlosc(JpkZl("1"));
    t->SetCena(JpkZl("8450"));
    t->SetStawkaVAT(JpkZl("23"));
    t->SetV7(v7_WNT);
    z->DodajPozycje(t);
    BazaZakupow()->AddItem(z);
    ksieguj(*z);

    auto* d = dynamic_cast<TeDeklaracje*>(okno->OtworzZakladke(QStringLiteral("TeDeklaracje"), QStringLiteral("Deklaracje"), 0));
    ASSERT_NE(d, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    TDateTime od = 0, do_ = 0;
    QString xmlOkna;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeWOXGetOkres", [&](QWidget* w) {
            auto* o = qobject_cast<TeWOXGetOkres*>(w);
            od = o->Start();
            do_ = o->End();
            o->bOK->click();
        });
        odp.Dodaj("TeDeklaracja_VAT_UE", [&](QWidget* w) {
            auto* o = qobject_cast<TeDeklaracja_VAT_UE*>(w);
            o->pc->setCurrentIndex(2);
            xmlOkna = o->memo->toPlainText();
            o->bGotowe->click();
        });
        d->VAT_UEClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Pozostale().join(u' ').toStdString() << "\n" << komunikaty().toStdString();
    }
    EXPECT_EQ(od, otDzien(2026, 12, 1));
    EXPECT_EQ(do_, otDzien(2026, 12, 31));
    ASSERT_EQ(BazaDeklaracji()->Count(), 1) << komunikaty().toStdString();
    auto* vat = dynamic_cast<TwoxVAT_UE*>(BazaDeklaracji()->GetItem(0));
    ASSERT_NE(vat, nullptr);
    QStringList wiersze;
    for (int i = 0; i < vat->IlePozycji(); ++i)
        wiersze << QStringList{vat->KrajPozycji(i), vat->NumerPozycji(i), vat->KwotaPozycji(i)}.join(u' ');
    // supplies (C), acquisitions (D), services (E): the XML below says which part each is
    EXPECT_EQ(wiersze, QStringList({QStringLiteral("DE 814753264 16926"), QStringLiteral("CZ 25741365 8450"),
                                    QStringLiteral("FR 40303265045 3000")}));
    const QString xml = vat->DeklaracjaXML();
    EXPECT_EQ(xmlOkna, xml) << "the details tab shows what is filed";
    EXPECT_EQ(xml.count(QStringLiteral("<Grupa1>")), 1) << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<Grupa2>")), 1);
    EXPECT_EQ(xml.count(QStringLiteral("<Grupa3>")), 1);
    for (const char* element : {"<Miesiac>12</Miesiac>", "<P_Da>DE</P_Da>", "<P_Db>814753264</P_Db>", "<P_Dc>16926</P_Dc>",
                                "<P_Dd>1</P_Dd>", "<P_Na>CZ</P_Na>", "<P_Nb>25741365</P_Nb>", "<P_Nc>8450</P_Nc>",
                                "<P_Nd>1</P_Nd>", "<P_Ua>FR</P_Ua>", "<P_Ub>40303265045</P_Ub>", "<P_Uc>3000</P_Uc>"})
        EXPECT_TRUE(xml.contains(QString::fromLatin1(element))) << element << "\n" << xml.toStdString();
    EXPECT_TRUE(vat->JestPlik());
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_TRUE(VatUeZgodnaZeSchematem(xml));
}

} // namespace
