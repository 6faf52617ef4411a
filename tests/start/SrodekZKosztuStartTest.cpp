// A computer bought as a fixed asset, as the program runs it offscreen through its own start on a
// fresh identity: its cost entered in the cost window before the asset exists, the asset made in
// its own window and linked to that cost, its plan and its first month's write-off pulled into
// the revenue-and-expense book through the book's own pull-in window.
//
// By hand (the PIT act's annex 1, KŚT 491: 30 % a year): 7 200,00 net at 23 % VAT is 1 656,00
// VAT, all of it deducted; 7 200,00 × 30 % = 2 160,00 a year, 180,00 a month; accepted on
// 20 November 2026 it is written off from December 2026, 40 months of 180,00 (December 2026,
// the 36 months of 2027 to 2029 and January to March 2030) make the 7 200,00.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "registers/ui/Dane.h"
#include "sales/ui/TeKoszt.h"
#include "staff/ui/TeDowodWewnetrzny.h"
#include "staff/ui/TeSrodekTrwaly.h"
#include "staff/ui/TeSrodkiTrwale.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxSrodekTrwaly.h"
#include "store/woxBazaX1.h"
#include "tax/ui/TeKsiazka_Miesiac.h"
#include "tax/ui/woxZasysanieOkna.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxPS.h"
#include "ui/woxPageControl.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "warehouse/ui/TeZakupyKoszty.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>

namespace {

class SrodekZKosztuPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    SrodekZKosztuPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Komputera"), QStringLiteral("Komputery Jan Nowak")) {}
};

Currency stkKwota(const char* t) { return ParseMoney(QString::fromUtf8(t), Currency()); }

TPS* stkWiersz(TwoxPropGrid* g, const QString& podpis)
{
    for (int i = 0; i < g->Count(); ++i)
        if (TPS* ps = g->GetPS(i); ps && ps->DisplayName() == podpis)
            return ps;
    ADD_FAILURE() << "no row " << podpis.toStdString();
    return nullptr;
}

QString stkTekst(TwoxPropGrid* g, const QString& podpis)
{
    TPS* ps = stkWiersz(g, podpis);
    return ps ? ps->GetValueText() : QString();
}

// The cost of the computer, typed in its window opened from the cost list: the supplier through
// the party editor, the line through the line editor with the booking of an asset purchase.
TFaKosztowa* stkKosztKomputera(TeKoszty* koszty, QString& komunikat)
{
    const int przed = BazaKosztow()->Count();
    OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
    odp.Dodaj("TeKoszt", [&](QWidget* w) {
        auto* e = qobject_cast<TeKoszt*>(w);
        {
            OdpowiedzKolejnymOknom dane{OdpowiedzKolejnymOknom::Zostaw};
            dane.Dodaj("TeDane", [](QWidget* o) {
                auto* d = qobject_cast<TeDane*>(o);
                d->eFirma->setText(QStringLiteral("Sklep Komputerowy Bajt sp. z o.o."));
                d->eNIP->setText(QStringLiteral("7251801126"));
                d->eAdres->setText(QStringLiteral("Piotrkowska 1"));
                d->eKraj->setText(QStringLiteral("PL"));
                d->bGotowe->click();
                if (d->isVisible())
                    d->done(QDialog::Rejected);
            });
            e->frame->PrzyciskEdytuj()->Click();
        }
        stkWiersz(e->szczegoly, QStringLiteral("Numer obcego dokumentu"))->WriteValue(QStringLiteral("FV/2026/11/77"));
        stkWiersz(e->szczegoly, QStringLiteral("Data dok. oryginalnego"))->WriteValue(EncodeDateTime(2026, 11, 18));
        stkWiersz(e->szczegoly, QStringLiteral("Data sprzedaży"))->WriteValue(EncodeDateTime(2026, 11, 18));
        stkWiersz(e->szczegoly, QStringLiteral("Data wpływu"))->WriteValue(EncodeDateTime(2026, 11, 19));
        e->pc->setCurrentWidget(e->tsPozycje);
        {
            OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
            linia.Dodaj("TeFaktura_PozycjazReki", [](QWidget* l) {
                auto* o = qobject_cast<TeFaktura_PozycjazReki*>(l);
                o->eNazwa->setText(QStringLiteral("Komputer stacjonarny"));
                o->eIlosc->SetValue(Currency::fromInt(1));
                o->eJm->setText(QStringLiteral("szt."));
                o->eCena->SetValue(Currency::fromInt(7200));
                o->eStawkaVAT->SetValue(Currency::fromInt(23));
                OdpowiedzKolejnymOknom formula{OdpowiedzKolejnymOknom::Zostaw};
                formula.Dodaj("TeTowar_Ksiegowanie", [](QWidget* k) {
                    auto* f = qobject_cast<TeTowar_Ksiegowanie*>(k);
                    TeTowar_Ksiegowanie::Wybierz(f->cbKsiegowanieZakupu, kzZakupSrodkaTrwalego);
                    TeTowar_Ksiegowanie::Wybierz(f->cbKsiegowanieKsiazki, rkNieKsieguj);
                    TeTowar_Ksiegowanie::Wybierz(f->cbV7, v7_nabycie_srodkow_trwalych);
                    f->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
                });
                o->bKsiegowanieClick();
                o->bGotowe->click();
                if (o->isVisible())
                    o->done(QDialog::Rejected);
            });
            e->bDopiszzRekiClick();
        }
        RunHandler([e] { e->bGotoweClick(); });
        if (e->isVisible())
            e->done(QDialog::Rejected);
    });
    koszty->bKosztClick();
    komunikat.clear();
    for (const auto& r : ScriptedMessages::instance().shown)
        komunikat += r.text + QLatin1Char('\n');
    if (BazaKosztow()->Count() != przed + 1)
        return nullptr;
    return dynamic_cast<TFaKosztowa*>(BazaKosztow()->GetItem(BazaKosztow()->Count() - 1));
}

} // namespace

TEST_F(SrodekZKosztuPoStarcie, KomputerZKosztuPlanVATIOdpisWKsiazce)
{
    auto* koszty = dynamic_cast<TeKoszty*>(okno->OtworzZakladke(QStringLiteral("TeKoszty"), QStringLiteral("Koszty"), 0));
    ASSERT_NE(koszty, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QString pytania;
    TFaKosztowa* koszt = stkKosztKomputera(koszty, pytania);
    // the asset comes after its purchase: the cost is accepted without a word about it
    EXPECT_FALSE(pytania.contains(QStringLiteral("nie wskazano środka trwałego"))) << pytania.toStdString();
    ASSERT_NE(koszt, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(koszt->Netto(), stkKwota("7200.00"));
    EXPECT_EQ(koszt->VAT(), stkKwota("1656.00"));

    auto* srodki = dynamic_cast<TeSrodkiTrwale*>(okno->OtworzZakladke(QStringLiteral("TeSrodkiTrwale"), QStringLiteral("Środki trwałe"), 0));
    ASSERT_NE(srodki, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    const int przed = BazaSrodkowTrwalych()->Count();
    QString vatOdliczony, miesiecy;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeSrodekTrwaly", [&](QWidget* w) {
            auto* e = qobject_cast<TeSrodekTrwaly*>(w);
            stkWiersz(e->pgSrodek, QStringLiteral("Nazwa środka trwałego"))->WriteValue(QStringLiteral("Komputer stacjonarny"));
            stkWiersz(e->pgSrodek, QStringLiteral("Numer KST"))->WriteValue(QStringLiteral("491"));
            stkWiersz(e->pgSrodek, QStringLiteral("Numer inwentarzowy"))->WriteValue(QStringLiteral("KOMP-1"));
            e->pcStrony->setCurrentIndex(1);
            {
                OdpowiedzKolejnymOknom wybor{OdpowiedzKolejnymOknom::Zostaw};
                wybor.Dodaj("TePickDlg", [koszt](QWidget* k) {
                    auto* d = qobject_cast<TePickDlg*>(k);
                    QStringList pozycje;
                    for (int i = 0; i < d->Items.size(); ++i) {
                        pozycje << d->Items[i].shown;
                        if (d->Items[i].shown.contains(koszt->Numer()))
                            d->Select(i);
                    }
                    EXPECT_EQ(pozycje.size(), 1) << pozycje.join(QLatin1Char('|')).toStdString();
                    d->accept();
                });
                e->PowiazZakupClick();
                EXPECT_EQ(wybor.Pozostalo(), 0) << "no pick of the purchase documents";
            }
            vatOdliczony = stkTekst(e->pgZakup, QStringLiteral("- VAT odliczony"));
            e->pcStrony->setCurrentIndex(2);
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Przyjęty do użytkowania"))->WriteValue(true);
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Data przyjęcia"))->WriteValue(EncodeDateTime(2026, 11, 20));
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Wartość początkowa"))->WriteValue(QVariant::fromValue(Currency::fromInt(7200)));
            e->pcStrony->setCurrentIndex(3);
            e->PrzeliczClick();
            miesiecy = stkTekst(e->pgAmortyzacja, QStringLiteral("- miesięcy"));
            RunHandler([e] { e->bGotoweClick(); });
            if (e->isVisible()) {
                ADD_FAILURE() << "the asset was not saved: " << komunikaty().toStdString();
                e->done(QDialog::Rejected);
            }
        });
        srodki->NowyClick();
    }
    ASSERT_EQ(BazaSrodkowTrwalych()->Count(), przed + 1) << komunikaty().toStdString();
    auto* s = dynamic_cast<TSrodekTrwaly*>(BazaSrodkowTrwalych()->GetItem(BazaSrodkowTrwalych()->Count() - 1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ParseMoney(QString(vatOdliczony).remove(QChar(0xA0)).remove(QLatin1Char(' ')).remove(QStringLiteral("zł")), Currency()),
              stkKwota("1656.00"))
        << vatOdliczony.toStdString();
    EXPECT_EQ(s->VATodliczony(), stkKwota("1656.00"));
    EXPECT_EQ(s->GUID_FakturyZakupu(), koszt->sGUID());
    EXPECT_EQ(koszt->Pozycja(0)->DoVAT(), stkKwota("1656.00")) << koszt->Pozycja(0)->OpisZakup().toStdString() << " / "
                                                              << koszt->Pozycja(0)->OpisVAT().toStdString();
    EXPECT_EQ(s->OdpisMiesiaca(2026, 12), stkKwota("180.00"));
    EXPECT_EQ(s->OdpisMiesiaca(2030, 3), stkKwota("180.00"));
    EXPECT_EQ(s->OdpisMiesiaca(2030, 4), Currency());
    EXPECT_EQ(miesiecy, QStringLiteral("40"));
    EXPECT_EQ(s->IleMiesiecyOdpisow(), 40);

    // December's voucher from the asset's booking page, then the book's own pull-in takes it
    QStringList podpisy;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeSrodekTrwaly", [&](QWidget* w) {
            auto* e = qobject_cast<TeSrodekTrwaly*>(w);
            e->pcStrony->setCurrentIndex(4);
            e->belkaKsiegowania->UstawOkres(EncodeDateTime(2026, 1, 1), EncodeDateTime(2026, 12, 31));
            e->sgKsiegowanie->SetRow(e->sgKsiegowanie->FixedRows() + 11);
            OdpowiedzKolejnymOknom dowod{OdpowiedzKolejnymOknom::Zostaw};
            dowod.Dodaj("TeDowodWewnetrzny", [&podpisy](QWidget* d) {
                auto* o = qobject_cast<TeDowodWewnetrzny*>(d);
                for (int i = 0; i < o->pgKsiegowanie->Count(); ++i)
                    if (TPS* ps = o->pgKsiegowanie->GetPS(i))
                        podpisy << ps->DisplayName();
                d->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            });
            RunHandler([e] { e->DowodClick(); });
            EXPECT_EQ(dowod.Pozostalo(), 0) << "the voucher window did not open";
            e->done(QDialog::Rejected);
        });
        srodki->sgSrodki->SelectObject(s);
        srodki->EdytujClick();
    }
    // the voucher's rows are named in Polish, not by the program's field names
    EXPECT_TRUE(podpisy.contains(QStringLiteral("Numer inwentarzowy"))) << podpisy.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(podpisy.contains(QStringLiteral("NumerInwentarzowy")));
    TDowodWewnetrzny* d = TDowodWewnetrzny::ZnajdzDowodOdpisu(s, 2026, 12);
    ASSERT_NE(d, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(d->Kwota(), stkKwota("180.00"));

    TMiesiacKsiazka* grudzien = TMiesiacKsiazka::MiesiacRoku(2026, 12);
    ASSERT_NE(grudzien, nullptr);
    TeKsiazka_Miesiac miesiac;
    miesiac.UstawMiesiac(grudzien);
    miesiac.FormShow();
    miesiac.show();
    QCoreApplication::processEvents();
    int nowychDowodow = -1;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKsiazka_Zasysanie", [&](QWidget* w) {
            auto* z = qobject_cast<TeKsiazka_Zasysanie*>(w);
            nowychDowodow = int(z->Kandydaci(10).Nowe.size());
            ScriptedMessages::instance().answer({true});
            RunHandler([z] { z->bGotoweClick(); });
            if (z->isVisible())
                z->done(QDialog::Rejected);
        });
        miesiac.Zassijwpisy1Click();
    }
    EXPECT_EQ(nowychDowodow, 1) << "the month's voucher is a candidate of the pull-in";
    TWpisKsiazki* wpis = d->WpisKsiazki();
    ASSERT_NE(wpis, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(grudzien->ZnajdzWpis(d->sGUID()), wpis);
    EXPECT_EQ(wpis->PozostaleWydatki(), stkKwota("180.00"));
    EXPECT_TRUE(wpis->Amortyzacja());
    EXPECT_EQ(DateTimeToQDate(wpis->DataWpisu()), QDate(2026, 12, 31));
}
