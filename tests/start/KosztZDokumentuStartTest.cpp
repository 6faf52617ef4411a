// The cost-from-document window as the program opens it for a supplier's PDF, offscreen through
// its own start on a fresh identity: the "Księgowanie:" preview and the empty-field texts of
// "inna data PIT/VAT" are the dates the book and the VAT register will take the cost under, and
// ticking "zapłacono" with no payment date takes the due date.
//
// By hand: the book takes a cost on the later of the supplier's issue date and the sale date;
// the VAT register takes a domestic cost on its receipt date (art. 86 ust. 10b pkt 1), imported
// services on the day they were performed (art. 28b with art. 19a ust. 1), an intra-Community
// acquisition on the supplier's invoice but no later than the 15th of the month after the
// delivery (art. 20 ust. 5).
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxKalendarz.h"
#include "registers/woxKontrahent.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <functional>
#include <QTimer>

namespace {

class KosztZDokumentuPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    KosztZDokumentuPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Kosztow"), QStringLiteral("Koszty Anna Nowak")) {}

    // A one-page supplier's PDF in a folder of the case.
    QString pdf()
    {
        const QString plik = tmp.filePath(QStringLiteral("faktura.pdf"));
        QPdfWriter w(plik);
        w.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&w);
        p.drawText(100, 100, QStringLiteral("Faktura"));
        p.end();
        return plik;
    }

    // The window opened for the file as the cost-documents list opens it; the step works in it
    // and the window is then cancelled.
    void wOknie(const std::function<void(TeKoszt_Dokumentu&)>& krok) { wOknie(pdf(), krok); }
    void wOknie(const QString& plik, const std::function<void(TeKoszt_Dokumentu&)>& krok)
    {
        bool otwarte = false;
        {
            OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
            odp.Dodaj("TeKoszt_Dokumentu", [&](QWidget* w) {
                auto* o = qobject_cast<TeKoszt_Dokumentu*>(w);
                otwarte = true;
                krok(*o);
                o->done(QDialog::Rejected);
            });
            try {
                delete TFaKosztowa::CreateZDokumentu(QString(), plik);
            } catch (const std::exception&) {
                // the cancelled window stops the new cost
            }
        }
        EXPECT_TRUE(otwarte) << komunikaty().toStdString();
    }

    QTemporaryDir tmp;
};

// A supplier's PDF whose text is the given lines, one under another.
QString pdfZLiniami(const QString& plik, const QStringList& linie)
{
    QPdfWriter w(plik);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(11);
    p.setFont(f);
    int y = 60;
    for (const QString& l : linie) {
        p.drawText(50, y, l);
        y += 24;
    }
    return plik;
}

void wpisz(QLineEdit* e, const QString& tekst)
{
    e->setText(tekst);
    Q_EMIT e->editingFinished();
}

QString dzien(int r, int m, int d) { return DateTextNZ(EncodeDateTime(r, m, d)); }
// A day of June 2026 as typed.
QString czerwca(int d) { return QStringLiteral("2026-06-%1").arg(d, 2, 10, QLatin1Char('0')); }

} // namespace

TEST_F(KosztZDokumentuPoStarcie, PodgladIPodpowiedziDatSaDatamiKsiegowania)
{
    struct Przypadek {
        const char* nazwa;
        TKsiegowanieVAT7 v7;
        const char *wystawienia, *sprzedazy, *wplywu;
        int pit[3], vat[3];
    };
    const Przypadek przypadki[] = {
        {"koszt krajowy, sprzedaż po wystawieniu", v7_nabycie_pozostale, "2026-06-10", "2026-06-12", "2026-06-15",
         {2026, 6, 12}, {2026, 6, 15}},
        {"import usług od podatnika z UE", v7_Import_uslug_od_podatnikow_VAT_art28b, "2026-06-03", "2026-05-29",
         "2026-06-05", {2026, 6, 3}, {2026, 5, 29}},
        {"WNT, faktura po 15. dniu następnego miesiąca", v7_WNT, "2026-06-18", "2026-05-20", "2026-06-20",
         {2026, 6, 18}, {2026, 6, 15}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        QString pit, vat, opis;
        wOknie([&](TeKoszt_Dokumentu& o) {
            o.eKsiegVAT->setCurrentIndex(o.eKsiegVAT->findData(int(c.v7)));
            wpisz(o.eOpisZdarzenia, QStringLiteral("Usługa serwisowa"));
            wpisz(o.eDataDokumentu, QString::fromLatin1(c.wystawienia));
            wpisz(o.eDataSprzedazy, QString::fromLatin1(c.sprzedazy));
            wpisz(o.eDataWplywu, QString::fromLatin1(c.wplywu));
            pit = o.eDataPIT->placeholderText();
            vat = o.eDataVAT->placeholderText();
            opis = o.lbKsiegowanie->text();
        });
        const QString oczekPIT = dzien(c.pit[0], c.pit[1], c.pit[2]);
        const QString oczekVAT = dzien(c.vat[0], c.vat[1], c.vat[2]);
        EXPECT_EQ(pit, oczekPIT);
        EXPECT_EQ(vat, oczekVAT);
        EXPECT_TRUE(opis.contains(QStringLiteral("PIT (") + oczekPIT + u')')) << opis.toStdString();
        EXPECT_TRUE(opis.contains(QStringLiteral("VAT (") + oczekVAT + u')')) << opis.toStdString();
    }
}

TEST_F(KosztZDokumentuPoStarcie, ZaplaconoBezDatyZaplatyBierzeTerminPlatnosci)
{
    struct Przypadek {
        const char* nazwa;
        int termin;       // day of June 2026, 0 none
        int zaplaty;      // typed before the tick
        bool zaplacono;   // the tick given: "zapłacono", else "metoda kasowa"
        int oczekiwana;
    };
    const Przypadek przypadki[] = {
        {"zapłacono bez daty", 24, 0, true, 24},
        {"zapłacono z datą", 24, 11, true, 11},
        {"tylko metoda kasowa", 24, 0, false, 0},
        {"zapłacono bez terminu", 0, 0, true, 0},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        TDateTime data = -1;
        wOknie([&](TeKoszt_Dokumentu& o) {
            wpisz(o.eDataDokumentu, QStringLiteral("2026-06-10"));
            wpisz(o.eDataWplywu, QStringLiteral("2026-06-12"));
            // leaving the receipt date filled the payment date: the case's own one instead
            wpisz(o.eDataZaplaty, c.zaplaty ? czerwca(c.zaplaty) : QString());
            wpisz(o.eTerminPlatnosci, c.termin ? czerwca(c.termin) : QString());
            (c.zaplacono ? o.cbZaplacono : o.cbMetodaKasowa)->setChecked(true);
            // the payment date as the window reads it from its field
            o.Czytaj();
            data = o.Okno.Pola.DataZaplaty;
        });
        EXPECT_EQ(data, c.oczekiwana ? EncodeDateTime(2026, 6, c.oczekiwana) : TDateTime(0));
    }
}

// The supplier's NIP read from the PDF is looked up as the supplier panel's search looks it up:
// a contractor the user already has gives the cost its own name and address, with no register
// asked (the test identity has no register key, so a register look-up would leave the name
// empty).
TEST_F(KosztZDokumentuPoStarcie, NIPDostawcyZPDFSzukaWBazieKontrahentow)
{
    const struct {
        const char* firma;
        const char* nip;
        const char* miasto;
    } kontrahenci[] = {
        {"Hurtownia Żółw Stała Sp. z o.o.", "7740001454", "Łódź"},
        {"Inna Firma S.A.", "5252344078", "Kraków"},
    };
    for (const auto& c : kontrahenci) {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetFirma(QString::fromUtf8(c.firma));
        k->Dane()->SetNIP(QString::fromLatin1(c.nip));
        k->Dane()->SetMiasto(QString::fromUtf8(c.miasto));
        BazaKontrahentow()->AddItem(k);
    }
    const QString plik = pdfZLiniami(tmp.filePath(QStringLiteral("dostawca.pdf")),
                                     {QStringLiteral("Sprzedawca"), QStringLiteral("NIP: 774-000-14-54")});
    QString nip, nazwa, miasto;
    wOknie(plik, [&](TeKoszt_Dokumentu& o) {
        // the reading starts from the window's own timer once the file is shown
        QElapsedTimer czas;
        czas.start();
        while (czas.elapsed() < 10000 && (!o.pDane->Dane() || o.pDane->Dane()->NIP().isEmpty()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (const TDane* d = o.pDane->Dane()) {
            nip = d->NIP();
            nazwa = d->Nazwa();
            miasto = d->Miasto();
        }
    });
    EXPECT_EQ(nip, QStringLiteral("7740001454"));
    EXPECT_EQ(nazwa, QString::fromUtf8(kontrahenci[0].firma));
    EXPECT_EQ(miasto, QStringLiteral("Łódź"));
}
