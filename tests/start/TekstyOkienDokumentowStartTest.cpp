// What the document windows say to the user, as the program opens them offscreen through its
// own start on a fresh identity: a quantity footer adds pieces to pieces, never pieces to
// services; the KSeF rate question names the rate as a line shows it; a cost without the
// received document's date names the row to fill.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "registers/ui/Dane.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/TeKoszt.h"
#include "sales/ui/TeZakup.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"
#include "warehouse/ui/TeZakupyKoszty.h"

#include <QApplication>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace {

class TekstyOkienPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    TekstyOkienPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Tekstów"), QStringLiteral("Teksty Jan Nowak")) {}
};

struct TLiniaTekstow {
    const char* nazwa;
    int ilosc;
    const char* jm;
};

void tekWpiszLinie(QWidget* w, const TLiniaTekstow& l)
{
    auto* o = qobject_cast<TeFaktura_PozycjazReki*>(w);
    ASSERT_NE(o, nullptr);
    o->eNazwa->setText(QString::fromUtf8(l.nazwa));
    o->eIlosc->SetValue(Currency::fromInt(l.ilosc));
    o->eJm->setText(QString::fromUtf8(l.jm));
    o->eCena->SetValue(Currency::fromInt(100));
    o->eStawkaVAT->SetValue(Currency::fromInt(23));
    o->bGotowe->click();
    if (o->isVisible()) {
        ADD_FAILURE() << "the line editor refused " << l.nazwa;
        o->done(QDialog::Rejected);
    }
}

// The footer under the grid's "ilość" column.
QString tekStopkaIlosci(TwoxGrid* sg)
{
    for (int k = 0; k < sg->ColCount(); ++k)
        if (sg->GetColumnHeader(k).trimmed() == QStringLiteral("ilość"))
            return sg->FooterText(k);
    ADD_FAILURE() << "no column ilość";
    return QStringLiteral("?");
}

} // namespace

// Two laptops and a bag are three pieces; two laptops and an hour of setting them up add up to
// nothing: by hand 2 + 1 = 3,00 in the first case, no sum in the second. The KSeF invoice window
// and the purchase window alike.
TEST_F(TekstyOkienPoStarcie, IloscWStopceTylkoDlaJednejMiary)
{
    const struct {
        const char* opis;
        TLiniaTekstow a, b;
        const char* stopka;
    } przypadki[] = {
        {"pieces", {"Laptop", 2, "szt."}, {"Torba", 1, "szt."}, "3,00"},
        {"pieces and a service", {"Laptop", 2, "szt."}, {"Konfiguracja", 1, "godz."}, ""},
    };
    auto* faktury = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
    auto* zakupy = dynamic_cast<TeZakupy*>(okno->OtworzZakladke(QStringLiteral("TeZakupy"), QStringLiteral("Zakupy"), 0));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    ASSERT_NE(zakupy, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QString wFakturze = QStringLiteral("?"), wZakupie = QStringLiteral("?");
        {
            OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
            odp.Dodaj("TeFaktura", [&](QWidget* w) {
                auto* e = qobject_cast<TeFaktura*>(w);
                for (const TLiniaTekstow& l : {p.a, p.b}) {
                    OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
                    linia.Dodaj("TeFaktura_PozycjazReki", [l](QWidget* o) { tekWpiszLinie(o, l); });
                    RunHandler([e] { e->PozycjaZRekiClick(); });
                }
                wFakturze = tekStopkaIlosci(e->sg);
                e->done(QDialog::Rejected);
            });
            faktury->NowaFaktura(true);
        }
        {
            OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
            odp.Dodaj("TeZakup", [&](QWidget* w) {
                auto* e = qobject_cast<TeZakup*>(w);
                for (const TLiniaTekstow& l : {p.a, p.b}) {
                    OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
                    linia.Dodaj("TeFaktura_PozycjazReki", [l](QWidget* o) { tekWpiszLinie(o, l); });
                    RunHandler([e] { e->bDodajClick(); });
                }
                wZakupie = tekStopkaIlosci(e->sg);
                e->done(QDialog::Rejected);
            });
            zakupy->bZakupClick();
        }
        EXPECT_EQ(wFakturze, QString::fromUtf8(p.stopka));
        EXPECT_EQ(wZakupie, QString::fromUtf8(p.stopka));
    }
}

// The line editor's KSeF rate menu asks before it puts a rate in: the rate is named as a line
// shows it (0 % for the supply to the EU, "zw." for the exempt one), not by the number the
// program keeps for a kind without a fixed rate.
TEST_F(TekstyOkienPoStarcie, PytanieOStawkeKSEFNazywaStawkeJakNaPozycji)
{
    const struct {
        TTypStawkiKSEF rodzaj;
        const char* stawka;
    } przypadki[] = {{sk0_WDT, "Stawka VAT: 0%"}, {skZwolniony, "Stawka VAT: zw."}, {sk8_7, "Stawka VAT: 8%"}};
    auto* faktury = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
    ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QStringList pytania;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeFaktura", [&](QWidget* w) {
            auto* e = qobject_cast<TeFaktura*>(w);
            OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
            linia.Dodaj("TeFaktura_PozycjazReki", [&](QWidget* l) {
                auto* o = qobject_cast<TeFaktura_PozycjazReki*>(l);
                for (const auto& p : przypadki) {
                    ScriptedMessages::instance().clear();
                    pudelka.clear();
                    RunHandler([o, &p] { o->WybierzStawkeKSEF(p.rodzaj); });
                    pytania << komunikaty();
                }
                o->done(QDialog::Rejected);
            });
            RunHandler([e] { e->PozycjaZRekiClick(); });
            e->done(QDialog::Rejected);
        });
        faktury->NowaFaktura(true);
    }
    ASSERT_EQ(pytania.size(), int(std::size(przypadki)));
    for (int i = 0; i < pytania.size(); ++i) {
        EXPECT_TRUE(pytania[i].contains(QString::fromUtf8(przypadki[i].stawka))) << pytania[i].toStdString();
        EXPECT_FALSE(pytania[i].contains(QStringLiteral("-100"))) << pytania[i].toStdString();
        EXPECT_FALSE(pytania[i].contains(QStringLiteral("techniczna"))) << pytania[i].toStdString();
    }
}

// A cost typed with its "Data wystawienia" and without "Data dok. oryginalnego": the question
// before accepting it names the row that is empty, not the date the user did fill.
TEST_F(TekstyOkienPoStarcie, KosztBezDatyDokumentuNazywaPustyWiersz)
{
    auto* koszty = dynamic_cast<TeKoszty*>(okno->OtworzZakladke(QStringLiteral("TeKoszty"), QStringLiteral("Koszty"), 0));
    ASSERT_NE(koszty, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QString pytanie;
    bool zostalo = false;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKoszt", [&](QWidget* w) {
            auto* e = qobject_cast<TeKoszt*>(w);
            for (int i = 0; i < e->szczegoly->Count(); ++i) {
                TPS* ps = e->szczegoly->GetPS(i);
                if (!ps)
                    continue;
                if (ps->DisplayName() == QStringLiteral("Numer obcego dokumentu"))
                    ps->WriteValue(QStringLiteral("FV 5/12/2026"));
                else if (ps->DisplayName() == QStringLiteral("Data wystawienia"))
                    ps->WriteValue(EncodeDateTime(2026, 12, 5));
            }
            ScriptedMessages::instance().clear();
            RunHandler([e] { e->bGotoweClick(); });
            for (const auto& r : ScriptedMessages::instance().shown)
                pytanie += r.text;
            zostalo = e->isVisible();
            e->done(QDialog::Rejected);
        });
        koszty->bKosztClick();
    }
    EXPECT_TRUE(zostalo) << "the question's 'Nie' keeps the window open";
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Trzeba podać datę wystawienia z otrzymanego dokumentu („Data dok. oryginalnego”)")))
        << pytanie.toStdString();
}
