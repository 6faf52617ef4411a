// The KSeF correction of an invoice as the program runs it, offscreen through its own start on a
// fresh identity, from the invoice list's "Korekta faktury KSEF": the issue date typed into the
// correction window stays after a line is edited and is the date the correction is stored with;
// Enter asks before it issues anything; a correction of a line's rate states the difference of
// each rate in the e-invoice, the document's per-rate rows and the VAT register.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxKorektyFaktur.h"
#include "documents/woxPodsumowanieStawek.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/TeKorektyKSEF.h"
#include "sales/woxEdytorFaktury.h"
#include "store/woxBazaX1.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

class KorektaKSEFPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    KorektaKSEFPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Korekt"), QStringLiteral("Korekty Jan Nowak")) {}

    // An invoice of two laptops at 8 000,00 stored through the KSeF editor's save road.
    TFaktura* faktura() { return faktura("Laptop", 2, 8000, 23); }
    TFaktura* faktura(const char* nazwa, int ilosc, int cena, int stawka)
    {
        auto* f = new TFaktura();
        f->SetMaBycKSEF(true);
        f->SetDataWystawienia(std::floor(Date()) - 5);
        f->SetDataSprzedazy(std::floor(Date()) - 5);
        f->Nabywca()->SetFirma(QStringLiteral("Biuro Rachunkowe Łąka sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("7251801126"));
        f->Nabywca()->SetAdres(QStringLiteral("Łąkowa 3"));
        f->Nabywca()->SetKod(QStringLiteral("90-001"));
        f->Nabywca()->SetMiasto(QStringLiteral("Łódź"));
        // the company of the identity was made with its name and NIP only: its address as typed
        f->Sprzedawca()->SetAdres(QStringLiteral("Prosta 1"));
        f->Sprzedawca()->SetKod(QStringLiteral("00-950"));
        f->Sprzedawca()->SetMiasto(QStringLiteral("Warszawa"));
        f->SetFormaPlatnosci(QStringLiteral("przelew"));
        f->SetTerminPlatnosci(std::floor(Date()) + 9);
        auto* t = new TTowar(0, f);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->Setjm(QStringLiteral("szt."));
        t->SetIlosc(Currency::fromInt(ilosc));
        t->SetCena(Currency::fromInt(cena));
        t->SetStawkaVAT(Currency::fromInt(stawka));
        f->DodajPozycje(t);
        f->Changed();
        // an FA(3) the schema does not take is still stored when the user says so
        ScriptedMessages::instance().answer({true});
        EXPECT_TRUE(ZakonczFaktureKSEF(*f, true)) << komunikaty().toStdString();
        EXPECT_TRUE(BazaFaktur()->AddEdited(f, true)) << komunikaty().toStdString();
        ScriptedMessages::instance().clear();
        pudelka.clear();
        return f;
    }
};

int korektIWBazie()
{
    int n = 0;
    for (int i = 0; i < BazaFaktur()->Count(); ++i)
        if (dynamic_cast<TKorekta*>(BazaFaktur()->GetItem(i)))
            ++n;
    return n;
}

} // namespace

TEST_F(KorektaKSEFPoStarcie, WpisanaDataWystawieniaZostajeAEnterPyta)
{
    TFaktura* f = faktura();
    auto* faktury = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    faktury->Refill();
    faktury->sg->SelectObject(f);
    ASSERT_EQ(faktury->Wybrana(), f);

    const TDateTime wpisana = std::floor(Date()) - 2;
    QString dataPoEdycji, pytanie;
    int poEnter = -1;
    bool otwarte = false;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKorekta_Typ", [](QWidget* w) {
            auto* t = qobject_cast<TeKorekta_Typ*>(w);
            t->ePowodKorekty->setText(QStringLiteral("Zwrot jednego laptopa"));
            t->cbBezTypu->setChecked(true);
            RunHandler([t] { t->bGotoweClick(); });
        });
        odp.Dodaj("TeKorekta", [&](QWidget* w) {
            auto* k = qobject_cast<TeKorekta*>(w);
            otwarte = true;
            k->eDataWystawieniaKorekty->SetDate(wpisana);
            const QString tekst = k->eDataWystawieniaKorekty->text();
            {
                // one laptop came back: the line's quantity goes from 2 to 1
                OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
                linia.Dodaj("TeFaktura_PozycjazReki", [](QWidget* l) {
                    auto* o = qobject_cast<TeFaktura_PozycjazReki*>(l);
                    o->eIlosc->SetValue(Currency::fromInt(1));
                    o->bGotowe->click();
                    if (o->isVisible())
                        o->done(QDialog::Rejected);
                });
                Q_EMIT k->sg->cellDoubleClicked(0, 1);
                EXPECT_EQ(linia.Pozostalo(), 0) << "the line editor did not open";
            }
            EXPECT_EQ(k->sg->item(0, 2)->text(), QStringLiteral("-1,00"));
            dataPoEdycji = k->eDataWystawieniaKorekty->text();
            EXPECT_EQ(dataPoEdycji, tekst);
            // Enter in the window asks first; "Nie" issues nothing and the window stays
            QTest::keyClick(k->sg, Qt::Key_Return);
            QCoreApplication::processEvents();
            poEnter = korektIWBazie();
            for (const auto& r : ScriptedMessages::instance().shown)
                pytanie += r.text;
            for (const QString& p : pudelka)
                pytanie += p;
            EXPECT_TRUE(k->isVisible()) << "Enter issued the correction";
            if (!k->isVisible())
                return;
            // the button issues it; the FA(3) check's question is answered yes
            ScriptedMessages::instance().answer({true});
            k->bWystaw->click();
            if (k->isVisible()) {
                ADD_FAILURE() << "not issued: " << komunikaty().toStdString();
                k->done(QDialog::Rejected);
            }
        });
        faktury->KorektaKSEF();
    }
    ASSERT_TRUE(otwarte) << komunikaty().toStdString();
    EXPECT_EQ(poEnter, 0) << "nothing is issued before the question is answered";
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Czy wystawić korektę?"))) << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(dataPoEdycji)) << pytanie.toStdString();
    ASSERT_EQ(korektIWBazie(), 1) << komunikaty().toStdString();
    TKorekta* k = nullptr;
    for (int i = 0; i < BazaFaktur()->Count() && !k; ++i)
        k = dynamic_cast<TKorekta*>(BazaFaktur()->GetItem(i));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(std::floor(k->DataWystawienia()), wpisana);
    EXPECT_FALSE(k->TrzebaWyslacDoKSEF()) << "a correction dated another day than today is not marked to send";
    ASSERT_EQ(k->IlePozycji(), 1);
    EXPECT_EQ(k->Pozycja(0)->Ilosc(), Currency::fromInt(1));
}

// A line sold at 8 % that should have been 23 %, corrected through the correction window: one
// line of 100,00 net. By hand (art. 106j ust. 2 pkt 5, the difference per rate): under 23 % the
// new 100,00 net and 23,00 VAT, under 8 % the old 100,00 net and 8,00 VAT taken off, 15,00 more
// to pay. The e-invoice, the document's own per-rate rows and the VAT register say so (JPK_FA
// leaves KSeF invoices out).
TEST_F(KorektaKSEFPoStarcie, KorektaStawkiPodajeRozniceKazdejStawki)
{
    TFaktura* f = faktura("Usługa projektowa", 1, 100, 8);
    auto* faktury = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    faktury->Refill();
    faktury->sg->SelectObject(f);
    ASSERT_EQ(faktury->Wybrana(), f);
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKorekta_Typ", [](QWidget* w) {
            auto* t = qobject_cast<TeKorekta_Typ*>(w);
            t->ePowodKorekty->setText(QStringLiteral("Błędna stawka VAT"));
            t->cbBezTypu->setChecked(true);
            RunHandler([t] { t->bGotoweClick(); });
        });
        odp.Dodaj("TeKorekta", [&](QWidget* w) {
            auto* k = qobject_cast<TeKorekta*>(w);
            {
                OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
                linia.Dodaj("TeFaktura_PozycjazReki", [](QWidget* l) {
                    auto* o = qobject_cast<TeFaktura_PozycjazReki*>(l);
                    o->eStawkaVAT->SetValue(Currency::fromInt(23));
                    o->bGotowe->click();
                    if (o->isVisible())
                        o->done(QDialog::Rejected);
                });
                Q_EMIT k->sg->cellDoubleClicked(0, 1);
                EXPECT_EQ(linia.Pozostalo(), 0) << "the line editor did not open";
            }
            ScriptedMessages::instance().answer({true});
            k->bWystaw->click();
            if (k->isVisible()) {
                ADD_FAILURE() << "not issued: " << komunikaty().toStdString();
                k->done(QDialog::Rejected);
            }
        });
        faktury->KorektaKSEF();
    }
    ASSERT_EQ(korektIWBazie(), 1) << komunikaty().toStdString();
    TKorekta* k = nullptr;
    for (int i = 0; i < BazaFaktur()->Count() && !k; ++i)
        k = dynamic_cast<TKorekta*>(BazaFaktur()->GetItem(i));
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->IlePozycji(), 1);
    ASSERT_EQ(k->Pozycja(0)->StawkaVAT(), Currency::fromInt(23));
    ASSERT_EQ(k->Pozycja(0)->StawkaVATPrzedKorekta(), Currency::fromInt(8));

    // The e-invoice: valid, the sums per rate, the before-row at 8 % and the after-row at 23 %.
    const TXMLFaktura xml = XMLKSEF(*k);
    ASSERT_TRUE(xml.Przypisany()) << komunikaty().toStdString();
    const TWynikWalidatorFA3 wynik = TwoxWalidatorFA3::WalidujFakture(xml);
    EXPECT_TRUE(wynik.Poprawny) << wynik.Bledy.toStdString();
    const TXMLFaNode fa = xml.Fa();
    EXPECT_EQ(fa.Decimal(QStringLiteral("P_13_1")), Currency::fromInt(100));
    EXPECT_EQ(fa.Decimal(QStringLiteral("P_14_1")), Currency::fromInt(23));
    EXPECT_EQ(fa.Decimal(QStringLiteral("P_13_2")), Currency::fromInt(-100));
    EXPECT_EQ(fa.Decimal(QStringLiteral("P_14_2")), Currency::fromInt(-8));
    EXPECT_EQ(fa.Decimal(QStringLiteral("P_15")), Currency::fromInt(15));
    const TXMLFaList w = fa.List(QStringLiteral("FaWiersz"));
    ASSERT_EQ(w.Count(), 2);
    EXPECT_EQ(w.Items(0).Text(QStringLiteral("P_12")), QStringLiteral("8"));
    EXPECT_EQ(w.Items(0).Flag(QStringLiteral("StanPrzed")), 1);
    EXPECT_EQ(w.Items(1).Text(QStringLiteral("P_12")), QStringLiteral("23"));

    // The document's rows: after under 23 %, before under 8 %.
    bool r23 = false, r8 = false;
    TwoxObjectList* stawki = k->PodsumowanieStawek();
    for (int i = 0; stawki && i < stawki->Count(); ++i) {
        auto* r = dynamic_cast<TPodsumowanieStawek*>(stawki->GetItem(i));
        if (r && r->StawkaVAT == Currency::fromInt(23)) {
            r23 = true;
            EXPECT_EQ(r->Netto - r->PrzedKorektaNetto, Currency::fromInt(100));
            EXPECT_EQ(r->VAT - r->PrzedKorektaVAT, Currency::fromInt(23));
        } else if (r && r->StawkaVAT == Currency::fromInt(8)) {
            r8 = true;
            EXPECT_EQ(r->Netto - r->PrzedKorektaNetto, Currency::fromInt(-100));
            EXPECT_EQ(r->VAT - r->PrzedKorektaVAT, Currency::fromInt(-8));
        }
    }
    EXPECT_TRUE(r23 && r8);

    // The VAT register row of the correction, booked from the invoice list.
    TWynikZasysaniaVAT zassane;
    {
        OdpowiedzKolejnymOknom inne;
        ZaksiegujDoVAT(*k, zassane);
        EXPECT_TRUE(inne.nieoczekiwane.isEmpty()) << inne.nieoczekiwane.join(u' ').toStdString();
    }
    TMiesiacVAT* m = TMiesiacVAT::Miesiac(DataKsiegowaniaVAT(*k));
    ASSERT_NE(m, nullptr);
    const TWierszVAT* row = nullptr;
    for (int i = 0; i < m->Wpisy()->Count() && !row; ++i)
        if (auto* r = dynamic_cast<TWierszVAT*>(m->Wpisy()->GetItem(i)); r && r->GUID_Dokumentu() == k->sGUID())
            row = r;
    ASSERT_NE(row, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(row->Kolumna(kv19), Currency::fromInt(100));
    EXPECT_EQ(row->Kolumna(kv20), Currency::fromInt(23));
    EXPECT_EQ(row->Kolumna(kv17), Currency::fromInt(-100));
    EXPECT_EQ(row->Kolumna(kv18), Currency::fromInt(-8));
}
