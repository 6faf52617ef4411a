// A new invoice from the invoice list's "Nowa faktura", through the classic editor as the
// program opens it, offscreen on a fresh identity: the invoice, the payment of an invoice marked
// paid and the stock movements the stock update proposes at "Gotowe" are one unit. The invoices'
// file takes the invoice and a later file refuses its part (a file-size limit the larger file is
// at): the user is told once, nothing of it is kept in the files or in the program's lists, and
// issuing the invoice again stores each part once. An invoice its file refuses also leaves no
// movement its lines made as they were entered.
#include "AwariePlikow.h"
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "documents/ui/woxPanelPlatnosci.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "ui/woxCheckBox.h"
#include "sales/ui/TeFaktury.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Text a store cannot pack much: a year of records makes a file the larger one.
QString fakturyTekstBezPowtorzen(int dlugosc)
{
    QString t;
    t.reserve(dlugosc);
    quint32 x = 99;
    while (t.size() < dlugosc) {
        x = x * 1103515245u + 12345u;
        t += QChar(u'a' + int((x >> 16) % 26));
    }
    return t;
}

// What a restart reads: the store file read by a store of its own.
std::unique_ptr<TBazaX1> fakturyZPliku(TBazaX1* baza)
{
    std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
    b->SetPlik(baza->Plik());
    b->WczytajJesliTrzeba();
    return b;
}

class FakturaJednostkaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    FakturaJednostkaPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Faktur"), QStringLiteral("Faktury i Magazyn sp. z o.o."))
    {
    }
    // the editor's questions (an incomplete document, the stock) are answered yes
    bool odpowiedz(const QString&) override { return true; }
    void SetUp() override
    {
        GlowneOknoNaNowejTozsamosci::SetUp();
        faktury = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
        ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
        QCoreApplication::processEvents();
        ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true)) << "the invoices' file exists, so an invoice is appended";
    }

    // How the invoice's line comes to the warehouse: none (a service), picked from the warehouse
    // (its stock moves as the line is entered), or typed and then linked to a warehouse item (its
    // stock moves by the stock update at "Gotowe").
    enum class Linia { Usluga, ZMagazynu, Powiazana };

    // "Nowa faktura" with a buyer, a line and the editor's "Gotowe"; what the stock update
    // proposes is confirmed.
    bool wystaw(bool rozliczona, Linia linia, TTowar* towar = nullptr)
    {
        const int przed = BazaFaktur()->Count();
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeFakturaKlasyczna", [rozliczona, linia, towar, &odp](QWidget* w) {
            auto* e = qobject_cast<TeFakturaKlasyczna*>(w);
            TFaktura* d = e->Dokument();
            TDane nabywca;
            nabywca.SetFirma(QStringLiteral("Hurtownia Łąka sp. z o.o."));
            nabywca.SetNIP(QStringLiteral("7251801126"));
            nabywca.SetAdres(QStringLiteral("Polna 1"));
            nabywca.SetKod(QStringLiteral("90-001"));
            nabywca.SetMiasto(QStringLiteral("Łódź"));
            d->SetOdbiorca(&nabywca);
            TTowar* l = nullptr;
            if (linia == Linia::ZMagazynu) {
                l = TTowar::CreateZMagazynu(Currency::fromInt(2), d, *towar, d);
                d->DodajPozycje(l);
            } else {
                l = new TTowar(0, d);
                l->SetNazwa(linia == Linia::Usluga ? QStringLiteral("Usługa doradcza") : QStringLiteral("Śruba M8"));
                l->SetUsluga(linia == Linia::Usluga);
                l->SetIlosc(Currency::fromInt(linia == Linia::Usluga ? 1 : 2));
                l->Setjm(QStringLiteral("szt."));
                l->SetCena(Currency::fromInt(linia == Linia::Usluga ? 100 : 10));
                l->SetStawkaVAT(Currency::fromInt(23));
                d->DodajPozycje(l);
                if (linia == Linia::Powiazana)
                    l->SetGUID_Magazynu(towar->sGUID());
            }
            // paid as the user marks it: the payment panel's "Zapłacono"
            if (rozliczona)
                e->pPlatnosc->cbZaplacono()->SetChecked(true);
            odp.Dodaj("TeRuch_Aktualizacja", [](QWidget* a) { qobject_cast<TeRuch_Aktualizacja*>(a)->bZaktualizuj->click(); });
            e->bGotoweClick();
        });
        faktury->NowaFaktura(false);
        EXPECT_EQ(odp.Pozostale(), linia == Linia::Powiazana ? QStringList() : QStringList{QStringLiteral("TeRuch_Aktualizacja")});
        return BazaFaktur()->Count() == przed + 1;
    }

    // A warehouse item of 50 pieces.
    static TTowar* towar()
    {
        auto* t = new TTowar();
        t->SetNazwa(QStringLiteral("Śruba M8"));
        t->Setjm(QStringLiteral("szt."));
        t->SetCena(Currency::fromInt(10));
        t->SetStawkaVAT(Currency::fromInt(23));
        t->SetIlosc(Currency::fromInt(50));
        BazaTowarow()->AddItem(t);
        return t;
    }
    // The live movements of the stores' files (deleted versions leave them out).
    static int ruchyWPliku()
    {
        const auto ruchy = fakturyZPliku(BazaRuchow());
        int n = 0;
        for (int i = 0; i < ruchy->Count(); ++i)
            if (auto* r = dynamic_cast<TRuch*>(ruchy->GetItem(i)); r && !r->GetUsuniety() && !r->Ilosc().isZero())
                ++n;
        return n;
    }

    int ileNiezapisanych() const { return int(komunikaty().count(QStringLiteral("Ostatnia zmiana nie została zapisana!"))); }

    TeFaktury* faktury = nullptr;
};

// The settlements' file refuses the payment of an invoice marked paid.
TEST_F(FakturaJednostkaPoStarcie, PlatnoscOdrzuconaNieZostawiaFaktury)
{
    auto* rocznik = new TWplata();
    rocznik->SetTytulem(QStringLiteral("rocznik"));
    rocznik->SetUwagi(fakturyTekstBezPowtorzen(2000000));
    BazaRozliczen()->AddItem(rocznik);
    const QString folder = QFileInfo(BazaFaktur()->Plik()).absolutePath();
    const auto plikiPrzed = BajtyPlikowBaz(folder);
    const qint64 granica = QFileInfo(BazaRozliczen()->Plik()).size();
    ASSERT_GT(granica, 1000000);
    pudelka.clear();
    ScriptedMessages::instance().clear();
    {
        LimitRozmiaruPlikow limit(granica);
        ASSERT_TRUE(limit.ustawiony());
        EXPECT_FALSE(wystaw(true, Linia::Usluga));
    }
    EXPECT_EQ(ileNiezapisanych(), 1) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("nic z niej nie zostało zapisane"))) << komunikaty().toStdString();
    EXPECT_EQ(BajtyPlikowBaz(folder), plikiPrzed);
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    EXPECT_EQ(BazaRozliczen()->Count(), 1);
    EXPECT_EQ(fakturyZPliku(BazaFaktur())->Count(), 0);
    EXPECT_EQ(fakturyZPliku(BazaRozliczen())->Count(), 1);

    pudelka.clear();
    ScriptedMessages::instance().clear();
    ASSERT_TRUE(wystaw(true, Linia::Usluga)) << komunikaty().toStdString();
    EXPECT_EQ(ileNiezapisanych(), 0) << komunikaty().toStdString();
    const auto fa = fakturyZPliku(BazaFaktur());
    ASSERT_EQ(fa->Count(), 1) << "one invoice";
    const auto wplaty = fakturyZPliku(BazaRozliczen());
    ASSERT_EQ(wplaty->Count(), 2) << "and one payment for it";
    const QString guid = fa->GetItem(0)->Znacznik().GuidString();
    int doFaktury = 0;
    for (int i = 0; i < wplaty->Count(); ++i)
        if (auto* w = dynamic_cast<TWplata*>(wplaty->GetItem(i)); w && w->GUID_Faktury() == guid) {
            ++doFaktury;
            EXPECT_EQ(w->Kwota(), Currency::fromInt(123));
        }
    EXPECT_EQ(doFaktury, 1);
    auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(0));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->DoZaplaty().isZero());
}

// The movements' file refuses the stock movement the stock update proposes at "Gotowe" for a
// line linked to the warehouse.
TEST_F(FakturaJednostkaPoStarcie, RuchOdrzuconyNieZostawiaFaktury)
{
    TTowar* t = towar();
    const QString guidTowaru = t->sGUID();
    auto* rocznik = new TRuch();
    rocznik->SetUwagi(fakturyTekstBezPowtorzen(2000000));
    BazaRuchow()->AddItem(rocznik);
    const QString folder = QFileInfo(BazaFaktur()->Plik()).absolutePath();
    const auto plikiPrzed = BajtyPlikowBaz(folder);
    const qint64 granica = QFileInfo(BazaRuchow()->Plik()).size();
    ASSERT_GT(granica, 1000000);
    const Currency stanPrzed = t->Ilosc();
    pudelka.clear();
    ScriptedMessages::instance().clear();
    {
        LimitRozmiaruPlikow limit(granica);
        ASSERT_TRUE(limit.ustawiony());
        EXPECT_FALSE(wystaw(false, Linia::Powiazana, t));
    }
    EXPECT_EQ(ileNiezapisanych(), 1) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("nic z niej nie zostało zapisane"))) << komunikaty().toStdString();
    EXPECT_EQ(BajtyPlikowBaz(folder), plikiPrzed);
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    EXPECT_EQ(fakturyZPliku(BazaFaktur())->Count(), 0);
    EXPECT_EQ(ruchyWPliku(), 0);
    t = dynamic_cast<TTowar*>(BazaTowarow()->ZnajdzWgGUID(guidTowaru));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Ilosc(), stanPrzed);

    pudelka.clear();
    ScriptedMessages::instance().clear();
    ASSERT_TRUE(wystaw(false, Linia::Powiazana, t)) << komunikaty().toStdString();
    EXPECT_EQ(ileNiezapisanych(), 0) << komunikaty().toStdString();
    ASSERT_EQ(fakturyZPliku(BazaFaktur())->Count(), 1) << "one invoice";
    EXPECT_EQ(ruchyWPliku(), 1) << "and one movement of its line";
    t = dynamic_cast<TTowar*>(BazaTowarow()->ZnajdzWgGUID(guidTowaru));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Ilosc(), stanPrzed - Currency::fromInt(2));
}

// A line picked from the warehouse moves its stock as it is entered; the invoices' file then
// refuses the invoice: the invoice the user was told of as unsaved leaves no movement behind.
TEST_F(FakturaJednostkaPoStarcie, OdrzuconaFakturaNieZostawiaRuchowSwoichPozycji)
{
    TTowar* t = towar();
    const QString guidTowaru = t->sGUID();
    auto* rocznik = new TFaktura();
    rocznik->SetNumer(QStringLiteral("FV/1/2025"));
    rocznik->SetTekstPrzed(fakturyTekstBezPowtorzen(2000000));
    BazaFaktur()->AddItem(rocznik);
    const qint64 granica = QFileInfo(BazaFaktur()->Plik()).size();
    ASSERT_GT(granica, 1000000);
    const Currency stanPrzed = t->Ilosc();
    pudelka.clear();
    ScriptedMessages::instance().clear();
    {
        LimitRozmiaruPlikow limit(granica);
        ASSERT_TRUE(limit.ustawiony());
        EXPECT_FALSE(wystaw(false, Linia::ZMagazynu, t));
    }
    EXPECT_EQ(ileNiezapisanych(), 1) << komunikaty().toStdString();
    EXPECT_EQ(BazaFaktur()->Count(), 1) << "only the year's invoice";
    EXPECT_EQ(fakturyZPliku(BazaFaktur())->Count(), 1);
    EXPECT_EQ(ruchyWPliku(), 0) << "the movement made as the line was entered went with the invoice";
    t = dynamic_cast<TTowar*>(BazaTowarow()->ZnajdzWgGUID(guidTowaru));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Ilosc(), stanPrzed);

    pudelka.clear();
    ScriptedMessages::instance().clear();
    ASSERT_TRUE(wystaw(false, Linia::ZMagazynu, t)) << komunikaty().toStdString();
    EXPECT_EQ(ileNiezapisanych(), 0) << komunikaty().toStdString();
    EXPECT_EQ(fakturyZPliku(BazaFaktur())->Count(), 2) << "one invoice more";
    EXPECT_EQ(ruchyWPliku(), 1);
    t = dynamic_cast<TTowar*>(BazaTowarow()->ZnajdzWgGUID(guidTowaru));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Ilosc(), stanPrzed - Currency::fromInt(2));
}

} // namespace
