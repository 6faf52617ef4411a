// Purchases from abroad as the program runs them, offscreen through its own start on a fresh
// identity, each entered in its window opened from its list: an intra-Community acquisition and
// services bought from a US company owe the supplier only the net (the VAT is the buyer's own),
// a domestic cost owes the gross; a purchase in euro entered offline with a typed rate dated the
// working day before the supply; the warnings a foreign supplier's number and TIN must not raise.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "registers/ui/Dane.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/TeKoszt.h"
#include "sales/ui/TeZakup.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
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
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

class ZakupyZagranicznePoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    ZakupyZagranicznePoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Importu"), QStringLiteral("Import Eksport Jan Nowak"))
    {
    }
};

Currency zagrKwota(const char* tekst) { return ParseMoney(QString::fromUtf8(tekst), Currency()); }

// The amount in a list's row of the document, read under its header.
Currency zagrPodNaglowkiem(TwoxGrid* sg, TWoxBaseObject* dokument, const QString& naglowek)
{
    int kol = -1;
    for (int k = 0; k < sg->ColCount(); ++k)
        if (sg->GetColumnHeader(k).trimmed() == naglowek)
            kol = k;
    const int wiersz = sg->RowOfObject(dokument);
    if (kol < 0 || wiersz < sg->FirstDataRow()) {
        ADD_FAILURE() << "no cell " << naglowek.toStdString();
        return {};
    }
    return ParseMoney(sg->GetCellText(kol, wiersz, true).remove(QChar(0xA0)).remove(QLatin1Char(' ')), Currency());
}

TPS* zagrWiersz(TwoxPropGrid* g, const QString& podpis)
{
    for (int i = 0; i < g->Count(); ++i)
        if (TPS* ps = g->GetPS(i); ps && ps->DisplayName() == podpis)
            return ps;
    ADD_FAILURE() << "no row " << podpis.toStdString();
    return nullptr;
}

struct TFormulaZakupu {
    TKsiegowanieZakupu zakup;
    TRodzajKsiazka ksiazka;
    TKsiegowanieVAT7 v7;
};

// The line as the user types it into the line editor, its booking formula chosen in the window
// the editor's "Formuła księgowania" opens; what that window names the line is handed back.
void zagrWpiszPozycje(QWidget* w, const QString& nazwa, const char* cena, const QString& jm, const TFormulaZakupu& f,
                      QString* podpisFormuly = nullptr)
{
    auto* o = qobject_cast<TeFaktura_PozycjazReki*>(w);
    ASSERT_NE(o, nullptr);
    o->eNazwa->setText(nazwa);
    o->eIlosc->SetValue(Currency::fromInt(1));
    o->eJm->setText(jm);
    o->eCena->SetValue(zagrKwota(cena));
    o->eStawkaVAT->SetValue(Currency::fromInt(23));
    {
        OdpowiedzKolejnymOknom formula{OdpowiedzKolejnymOknom::Zostaw};
        formula.Dodaj("TeTowar_Ksiegowanie", [f, podpisFormuly](QWidget* k) {
            auto* okno = qobject_cast<TeTowar_Ksiegowanie*>(k);
            if (podpisFormuly)
                *podpisFormuly = okno->mLista->toPlainText();
            TeTowar_Ksiegowanie::Wybierz(okno->cbKsiegowanieZakupu, f.zakup);
            TeTowar_Ksiegowanie::Wybierz(okno->cbKsiegowanieKsiazki, f.ksiazka);
            TeTowar_Ksiegowanie::Wybierz(okno->cbV7, f.v7);
            okno->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        });
        o->bKsiegowanieClick();
        EXPECT_EQ(formula.Pozostalo(), 0) << "the booking formula window did not open";
    }
    o->bGotowe->click();
    if (o->isVisible()) {
        ADD_FAILURE() << "the line editor refused " << nazwa.toStdString();
        o->done(QDialog::Rejected);
    }
}

// The supplier typed in through the party panel's "Edytuj": a number of an EU country as an EU
// VAT number, one of elsewhere as another identifier, a Polish one as the NIP.
void zagrWpiszDostawce(TWoxPanelDane* panel, const char* nazwa, const char* nip, const char* kraj)
{
    const QString numer = QString::fromUtf8(nip), kod = QString::fromUtf8(kraj);
    OdpowiedzKolejnymOknom dane{OdpowiedzKolejnymOknom::Zostaw};
    dane.Dodaj("TeDane", [&](QWidget* o) {
        auto* d = qobject_cast<TeDane*>(o);
        d->eFirma->setText(QString::fromUtf8(nazwa));
        d->eAdres->setText(QStringLiteral("Ulica 1"));
        d->eKraj->setText(kod);
        if (kod == QLatin1String("PL")) {
            d->eNIP->setText(numer);
        } else if (numer.left(2) == kod && kod != QLatin1String("US")) {
            d->cbUnijny->setChecked(true);
            d->eKrajUE->setText(kod);
            d->eNIP_UE->setText(numer.mid(2));
        } else {
            d->cbPozaUE->setChecked(true);
            d->eKrajInny->setText(kod);
            d->eInnyID->setText(numer.left(2) == kod ? numer.mid(2) : numer);
        }
        d->bGotowe->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "the party editor refused " << nazwa;
            d->done(QDialog::Rejected);
        }
    });
    panel->PrzyciskEdytuj()->Click();
    EXPECT_EQ(dane.Pozostalo(), 0) << "the party editor did not open";
}

} // namespace

// What the supplier is owed, what the list shows under "do zapłaty" and what is left to pay: the
// net where the buyer accounts for the VAT himself, the gross otherwise. By hand: 8 450,00 at
// 23 % is 1 943,50 VAT, 10 393,50 gross, and the Czech supplier of the acquisition is owed
// 8 450,00; 1 095,00 of services from the US at 23 % is 251,85 VAT, 1 346,85 gross, owed
// 1 095,00; 100,00 of domestic paper at 23 % is 123,00 gross and owed 123,00.
TEST_F(ZakupyZagranicznePoStarcie, DostawcyNaleziSieBezVATuRozliczanegoPrzezNabywce)
{
    const struct {
        const char* opis;
        bool koszt;
        const char* dostawca;
        const char* nip;
        const char* kraj;
        const char* numer;
        const char* pozycja;
        const char* cena;
        TFormulaZakupu formula;
        const char *netto, *brutto, *doZaplaty;
    } przypadki[] = {
        {"WNT z Czech", false, "Ocel Brno s.r.o.", "CZ25741365", "CZ", "CZ-FV-2026-0871", "Regały magazynowe", "8450.00",
         {kzNabycieUEtowary, rkZakupTowarow, v7_WNT}, "8450.00", "10393.50", "8450.00"},
        {"import usług z USA", true, "Acme Cloud Inc.", "US987654321", "US", "INV-2026-1204", "Usługi chmurowe", "1095.00",
         {kzImportUslugzPozaUE, rkPozostaleWydatki, v7_import_uslug_naliczony_nalezny}, "1095.00", "1346.85", "1095.00"},
        {"koszt krajowy", true, "Papiernik sp. z o.o.", "7251801126", "PL", "FV 12/12/2026", "Papier", "100.00",
         {kzZwyklyZakup, rkPozostaleWydatki, v7_nabycie_pozostale}, "100.00", "123.00", "123.00"},
    };
    auto* zakupy = dynamic_cast<TeZakupy*>(okno->OtworzZakladke(QStringLiteral("TeZakupy"), QStringLiteral("Zakupy"), 0));
    auto* koszty = dynamic_cast<TeKoszty*>(okno->OtworzZakladke(QStringLiteral("TeKoszty"), QStringLiteral("Koszty"), 0));
    ASSERT_NE(zakupy, nullptr) << komunikaty().toStdString();
    ASSERT_NE(koszty, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    const TDateTime dzis = std::floor(Date());
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        pudelka.clear();
        ScriptedMessages::instance().clear();
        TBazaX1* baza = p.koszt ? BazaKosztow() : BazaZakupow();
        const int przed = baza->Count();
        QString podpisFormuly;
        {
            OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
            if (p.koszt) {
                odp.Dodaj("TeKoszt", [&](QWidget* w) {
                    auto* e = qobject_cast<TeKoszt*>(w);
                    zagrWpiszDostawce(e->frame, p.dostawca, p.nip, p.kraj);
                    zagrWiersz(e->szczegoly, QStringLiteral("Numer obcego dokumentu"))->WriteValue(QString::fromUtf8(p.numer));
                    zagrWiersz(e->szczegoly, QStringLiteral("Data dok. oryginalnego"))->WriteValue(dzis - 2);
                    zagrWiersz(e->szczegoly, QStringLiteral("Data sprzedaży"))->WriteValue(dzis - 3);
                    e->pc->setCurrentWidget(e->tsPozycje);
                    {
                        OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
                        linia.Dodaj("TeFaktura_PozycjazReki", [&](QWidget* l) {
                            zagrWpiszPozycje(l, QString::fromUtf8(p.pozycja), p.cena, QStringLiteral("usł."), p.formula, &podpisFormuly);
                        });
                        e->bDopiszzRekiClick();
                    }
                    RunHandler([e] { e->bGotoweClick(); });
                    if (e->isVisible()) {
                        ADD_FAILURE() << "not saved: " << komunikaty().toStdString();
                        e->done(QDialog::Rejected);
                    }
                });
                koszty->bKosztClick();
            } else {
                odp.Dodaj("TeZakup", [&](QWidget* w) {
                    auto* e = qobject_cast<TeZakup*>(w);
                    zagrWpiszDostawce(e->frame, p.dostawca, p.nip, p.kraj);
                    e->eNumerDokumentu->setText(QString::fromUtf8(p.numer));
                    e->eDataDok->SetDate(dzis - 2);
                    e->eDataWplywu->SetDate(dzis - 1);
                    e->eDataSprzedazy->SetDate(dzis - 3);
                    {
                        OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
                        linia.Dodaj("TeFaktura_PozycjazReki", [&](QWidget* l) {
                            zagrWpiszPozycje(l, QString::fromUtf8(p.pozycja), p.cena, QStringLiteral("szt."), p.formula, &podpisFormuly);
                        });
                        e->bDodajClick();
                    }
                    RunHandler([e] { e->bGotoweClick(); });
                    if (e->isVisible()) {
                        ADD_FAILURE() << "not saved: " << komunikaty().toStdString();
                        e->done(QDialog::Rejected);
                    }
                });
                zakupy->bZakupClick();
            }
        }
        ASSERT_EQ(baza->Count(), przed + 1) << komunikaty().toStdString();
        auto* d = dynamic_cast<TFaZakupKoszt*>(baza->GetItem(baza->Count() - 1));
        ASSERT_NE(d, nullptr);
        // a supplier's number parted by dashes and a TIN from outside the EU are no faults
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("Numer obcego dokumentu wydaje się nieprawidłowy"))) << komunikaty().toStdString();
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("Czy na pewno chcesz zaakceptować"))) << komunikaty().toStdString();
        // the booking window names what it books: a line of the document, not an "Obiekt"
        EXPECT_TRUE(podpisFormuly.startsWith(QStringLiteral("Pozycja"))) << podpisFormuly.toStdString();
        EXPECT_EQ(d->Netto(), zagrKwota(p.netto));
        EXPECT_EQ(d->Brutto(), zagrKwota(p.brutto));
        EXPECT_EQ(d->DoZaplaty(), zagrKwota(p.doZaplaty));
        TwoxGrid* lista = p.koszt ? koszty->sg : zakupy->sg;
        if (p.koszt)
            koszty->Refill();
        else
            zakupy->Refill();
        EXPECT_EQ(zagrPodNaglowkiem(lista, d, QStringLiteral("brutto")), zagrKwota(p.brutto));
        EXPECT_EQ(zagrPodNaglowkiem(lista, d, QStringLiteral("do zapłaty")), zagrKwota(p.doZaplaty));
        // what the payment QR code asks the bank to pay is the same amount
        EXPECT_EQ(d->RazemDoZaplaty(), zagrKwota(p.doZaplaty));
    }
}

// A purchase in euro entered without the NBP table: "Kurs z ręki" takes the currency from the list
// and the rate as typed, and proposes as the rate's day the last working day before the supply
// (art. 31a of the VAT act), not before today. By the calendar: the supply on Monday 7 December
// 2026 gives Friday 4 December; on Monday 28 December (24 to 27 December are holidays and a
// weekend) Wednesday 23 December; on Wednesday 9 December Tuesday 8 December.
TEST_F(ZakupyZagranicznePoStarcie, ZakupWWalucieZKursemZRekiDatowanymPrzedDostawa)
{
    const struct {
        TDateTime dostawa, dzienKursu;
    } przypadki[] = {
        {EncodeDateTime(2026, 12, 7), EncodeDateTime(2026, 12, 4)},
        {EncodeDateTime(2026, 12, 28), EncodeDateTime(2026, 12, 23)},
        {EncodeDateTime(2026, 12, 9), EncodeDateTime(2026, 12, 8)},
    };
    auto* zakupy = dynamic_cast<TeZakupy*>(okno->OtworzZakladke(QStringLiteral("TeZakupy"), QStringLiteral("Zakupy"), 0));
    ASSERT_NE(zakupy, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(DateTimeToQDate(p.dostawa).toString(Qt::ISODate).toStdString());
        const int przed = BazaZakupow()->Count();
        TDateTime proponowany = 0;
        bool linkCzynny = false;
        {
            OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
            odp.Dodaj("TeZakup", [&](QWidget* w) {
                auto* e = qobject_cast<TeZakup*>(w);
                zagrWpiszDostawce(e->frame, "Stahl GmbH", "DE814753264", "DE");
                e->eNumerDokumentu->setText(QStringLiteral("RE-2026-4410"));
                e->eDataDok->SetDate(p.dostawa);
                e->eDataWplywu->SetDate(std::floor(Date()));
                e->eDataSprzedazy->SetDate(p.dostawa);
                linkCzynny = e->lbKursZReki->isEnabled();
                {
                    OdpowiedzKolejnymOknom kurs{OdpowiedzKolejnymOknom::Zostaw};
                    kurs.Dodaj("TePickDlg", [](QWidget* k) {
                        auto* d = qobject_cast<TePickDlg*>(k);
                        for (int i = 0; i < d->Items.size(); ++i)
                            if (d->Items[i].shown.startsWith(QStringLiteral("EUR")))
                                d->Select(i);
                        d->accept();
                    });
                    kurs.Dodaj("TeWoxInputBox", [&proponowany](QWidget* k) {
                        auto* b = qobject_cast<TeWoxInputBox*>(k);
                        proponowany = b->deData[0]->GetDate();
                        b->eInput[0]->setText(QStringLiteral("kurs z faktury dostawcy"));
                        b->eKwota[0]->setText(QStringLiteral("4,2150"));
                        b->bGotowe->click();
                    });
                    e->lbKursZReki->OnClick(e->lbKursZReki);
                    EXPECT_EQ(kurs.Pozostalo(), 0) << kurs.Pozostale().join(QLatin1Char(',')).toStdString();
                }
                {
                    OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
                    linia.Dodaj("TeFaktura_PozycjazReki", [](QWidget* l) {
                        zagrWpiszPozycje(l, QStringLiteral("Śruby"), "100.00", QStringLiteral("szt."),
                                         {kzNabycieUEtowary, rkZakupTowarow, v7_WNT});
                    });
                    e->bDodajClick();
                }
                RunHandler([e] { e->bGotoweClick(); });
                if (e->isVisible()) {
                    ADD_FAILURE() << "not saved: " << komunikaty().toStdString();
                    e->done(QDialog::Rejected);
                }
            });
            zakupy->bZakupClick();
        }
        EXPECT_TRUE(linkCzynny);
        EXPECT_EQ(proponowany, p.dzienKursu);
        ASSERT_EQ(BazaZakupow()->Count(), przed + 1) << komunikaty().toStdString();
        auto* z = dynamic_cast<TFaZakupowa*>(BazaZakupow()->GetItem(BazaZakupow()->Count() - 1));
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->KodWaluty(), QStringLiteral("EUR"));
        EXPECT_EQ(z->Kurs(), zagrKwota("4.2150"));
        EXPECT_EQ(std::floor(z->DataKursu()), p.dzienKursu);
        EXPECT_EQ(z->Tabela(), QStringLiteral("kurs z faktury dostawcy"));
    }
}

// The sales invoice's typed rate proposes the same day: the one before the supply, not today's.
TEST_F(ZakupyZagranicznePoStarcie, FakturaWWalucieKursUmownyDatowanyPrzedDostawa)
{
    auto* faktury = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    TDateTime proponowany = 0;
    bool otwarte = false;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeFaktura", [&](QWidget* w) {
            auto* e = qobject_cast<TeFaktura*>(w);
            otwarte = true;
            e->eDataSprzedazy->SetDate(EncodeDateTime(2026, 12, 7));
            OdpowiedzKolejnymOknom kurs{OdpowiedzKolejnymOknom::Zostaw};
            kurs.Dodaj("TePickDlg", [](QWidget* k) {
                auto* d = qobject_cast<TePickDlg*>(k);
                for (int i = 0; i < d->Items.size(); ++i)
                    if (d->Items[i].shown.startsWith(QStringLiteral("EUR")))
                        d->Select(i);
                d->accept();
            });
            kurs.Dodaj("TeWoxInputBox", [&proponowany](QWidget* k) {
                auto* b = qobject_cast<TeWoxInputBox*>(k);
                proponowany = b->deData[0]->GetDate();
                b->reject();
            });
            e->lbKursUmowny->OnClick(e->lbKursUmowny);
            e->done(QDialog::Rejected);
        });
        faktury->NowaFaktura(true);
    }
    ASSERT_TRUE(otwarte) << komunikaty().toStdString();
    EXPECT_EQ(proponowany, EncodeDateTime(2026, 12, 4));
}

// A supplier from outside the EU is written with his own TIN: the party editor does not judge it
// by the EU VAT rules; a German number that breaks them is still questioned.
TEST_F(ZakupyZagranicznePoStarcie, TINSpozaUENieJestSprawdzanyJakNIPUE)
{
    const struct {
        const char* opis;
        bool unijny;
        const char* kraj;
        const char* numer;
        bool ostrzezenie;
    } przypadki[] = {
        {"US company", false, "US", "987654321", false},
        {"German company, bad number", true, "DE", "12345", true},
        {"German company, good number", true, "DE", "814753264", false},
    };
    auto* koszty = dynamic_cast<TeKoszty*>(okno->OtworzZakladke(QStringLiteral("TeKoszty"), QStringLiteral("Koszty"), 0));
    ASSERT_NE(koszty, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        pudelka.clear();
        ScriptedMessages::instance().clear();
        bool edytor = false;
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKoszt", [&](QWidget* w) {
            auto* e = qobject_cast<TeKoszt*>(w);
            OdpowiedzKolejnymOknom dane{OdpowiedzKolejnymOknom::Zostaw};
            dane.Dodaj("TeDane", [&](QWidget* o) {
                auto* d = qobject_cast<TeDane*>(o);
                edytor = true;
                d->eFirma->setText(QStringLiteral("Dostawca zagraniczny"));
                d->eAdres->setText(QStringLiteral("Main Street 1"));
                d->eKraj->setText(QString::fromUtf8(p.kraj));
                if (p.unijny) {
                    d->cbUnijny->setChecked(true);
                    d->eKrajUE->setText(QString::fromUtf8(p.kraj));
                    d->eNIP_UE->setText(QString::fromUtf8(p.numer));
                } else {
                    d->cbPozaUE->setChecked(true);
                    d->eKrajInny->setText(QString::fromUtf8(p.kraj));
                    d->eInnyID->setText(QString::fromUtf8(p.numer));
                }
                d->bGotowe->click();
                if (d->isVisible())
                    d->done(QDialog::Rejected);
            });
            e->frame->PrzyciskEdytuj()->Click();
            e->done(QDialog::Rejected);
        });
        koszty->bKosztClick();
        ASSERT_TRUE(edytor) << komunikaty().toStdString();
        EXPECT_EQ(komunikaty().contains(QStringLiteral("Numer TIN (NIP UE) nie wygląda na prawidłowy")), p.ostrzezenie)
            << komunikaty().toStdString();
    }
}
