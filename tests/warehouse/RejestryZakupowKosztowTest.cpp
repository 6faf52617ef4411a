// The purchase and cost registers: the purchase report per goods item, the PDF files of the
// costs folder by period, the correction pick list, and the two cost windows opened offscreen.
#include "MagazynFixture.h"

#include "core/woxDane.h"
#include "core/woxFolder.h"
#include "core/woxKwoty.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/ui/TeZakupyKoszty.h"
#include "warehouse/woxRejestryZakupowKosztow.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>

namespace {

TDateTime rzkDzien(int y, int m, int d) { return QDateToDateTime(QDate(y, m, d)); }

class RejestryZakupowTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        dawneFormaty = FormatSettings();
        SetFormatSettings(TFormatSettings::Polish());
    }
    void TearDown() override
    {
        ZakupyKosztyHooks = {};
        TeKoszt_Dokumentu::DialogiTestowe = {};
        ZapomnijDomyslnegoUzytkownika();
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);
        SetFormatSettings(dawneFormaty);
        MagazynTest::TearDown();
    }
    // A line standing for an index entry's line.
    TTowar* pozycja(const QString& ean, const QString& grupa, const QString& nazwa)
    {
        linie.push_back(std::make_unique<TTowar>());
        TTowar* t = linie.back().get();
        t->SetEAN(ean);
        t->SetGrupa(grupa);
        t->SetNazwa(nazwa);
        return t;
    }
    static TZakup wpis(TTowar* t, const char* ilosc, const char* cena, TDateTime data = rzkDzien(2026, 6, 1))
    {
        TZakup z;
        z.Kod = t->EAN();
        z.Data = data;
        z.Ilosc = Ilo(ilosc);
        z.CenaNetto = Ilo(cena);
        z.Pozycja = t;
        return z;
    }
    TFaKosztowa* koszt(const QString& numer, TDateTime dataOryginalu, const QString& plik = QString())
    {
        auto* k = new TFaKosztowa();
        k->SetNumer(numer);
        k->SetNrObcegoDokumentu(QStringLiteral("FV ") + numer);
        k->SetDataOryginalnejFaktury(dataOryginalu);
        k->SetZalacznikPDF(plik);
        k->Nabywca()->SetFirma(QStringLiteral("Dostawca Łódź"));
        k->Nabywca()->SetNIP(QStringLiteral("5260250274"));
        BazaKosztow()->AddItem(k);
        return k;
    }
    static void pdf(const QString& plik, const QStringList& linie = {QStringLiteral("Faktura")})
    {
        QDir().mkpath(QFileInfo(plik).absolutePath());
        QPdfWriter w(plik);
        w.setResolution(72);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        int y = 60;
        for (const QString& l : linie) {
            p.drawText(50, y, l);
            y += 24;
        }
    }
    static QString folderMiesiaca(int m) { return TWoxFolder::GetPath(FolderKosztow, rzkDzien(2026, m, 1)); }
    static int wiersze(TwoxGrid* g) { return g->LastDataRow() >= g->FirstDataRow() ? g->LastDataRow() - g->FirstDataRow() + 1 : 0; }

    std::vector<std::unique_ptr<TTowar>> linie;
    TFormatSettings dawneFormaty;
};

TEST_F(RejestryZakupowTest, RaportZakupowPoTowarach)
{
    TTowar* papier = pozycja(QStringLiteral("5900000000001"), QStringLiteral("Biuro"), QStringLiteral("Papier"));
    TTowar* papierMale = pozycja(QStringLiteral("5900000000001"), QStringLiteral("biuro"), QStringLiteral("PAPIER"));
    TTowar* innaGrupa = pozycja(QStringLiteral("5900000000001"), QStringLiteral("Magazyn"), QStringLiteral("Papier"));
    TTowar* zero = pozycja(QStringLiteral("5900000000002"), QString(), QStringLiteral("Zwrot"));
    TTowar* guid = pozycja(QStringLiteral("{12345678-1234-1234-1234-123456789012}"), QString(), QStringLiteral("Bez kodu"));
    const std::vector<TZakup> wpisy{
        wpis(papier, "2", "10"),        wpis(papierMale, "1", "13"),   wpis(innaGrupa, "4", "9.50"),
        wpis(zero, "2", "5"),           wpis(zero, "-2", "7"),         wpis(guid, "1", "1"),
        wpis(papier, "100", "1", rzkDzien(2026, 7, 1)),
    };
    const QList<TPodsumowanieZakupow> r = RaportZakupow(wpisy, rzkDzien(2026, 6, 1), rzkDzien(2026, 6, 30), QString());
    ASSERT_EQ(r.size(), 4);
    struct Oczekiwany {
        int wiersz;
        const char *ilosc, *cena, *wartosc;
        int faktur;
    } oczekiwane[] = {
        {0, "3", "11", "33", 2},   // 2 at 10.00 and 1 at 13.00, letter case ignored in the key
        {1, "4", "9.50", "38", 1},
        {2, "0", "0", "0", 2},     // quantities summing to 0 give price 0
        {3, "1", "1", "1", 1},
    };
    for (const auto& o : oczekiwane) {
        EXPECT_EQ(r[o.wiersz].Ilosc(), Ilo(o.ilosc)) << o.wiersz;
        EXPECT_EQ(r[o.wiersz].CenaSrednia(), Ilo(o.cena)) << o.wiersz;
        EXPECT_EQ(r[o.wiersz].Wartosc(), Ilo(o.wartosc)) << o.wiersz;
        EXPECT_EQ(r[o.wiersz].Wpisy.size(), o.faktur) << o.wiersz;
    }
    EXPECT_EQ(r[3].EANTekst(), QStringLiteral("(GUID)"));
    EXPECT_EQ(r[0].EANTekst(), QStringLiteral("5900000000001"));

    // The filter matches the code or the line's name; the period is in whole days.
    EXPECT_EQ(RaportZakupow(wpisy, rzkDzien(2026, 6, 1), rzkDzien(2026, 6, 30), QStringLiteral("zwrot")).size(), 1);
    EXPECT_EQ(RaportZakupow(wpisy, rzkDzien(2026, 7, 1), rzkDzien(2026, 7, 1), QString()).size(), 1);

    // The payment-state menu maps onto the list filter.
    const int mapa[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
    for (const auto& m : mapa)
        EXPECT_EQ(FiltrPlatnosciZakupow(m[0]), m[1]);
}

TEST_F(RejestryZakupowTest, PlikiKosztowKwartaluIListaKorekt)
{
    for (int m : {3, 4, 5, 6, 7})
        pdf(folderMiesiaca(m) + QStringLiteral("faktura %1.pdf").arg(m));
    QFile(folderMiesiaca(5) + QStringLiteral("notatka.txt")).open(QIODevice::WriteOnly);
    pdf(folderMiesiaca(5) + QStringLiteral("Żółw paliwo.pdf"));

    const QStringList kwartal = PlikiKosztow(rzkDzien(2026, 4, 1), rzkDzien(2026, 6, 30), QString());
    QStringList nazwy;
    for (const QString& p : kwartal)
        nazwy << QFileInfo(p).fileName();
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("faktura 4.pdf"), QStringLiteral("faktura 5.pdf"),
                                  QStringLiteral("Żółw paliwo.pdf"), QStringLiteral("faktura 6.pdf")}))
        << nazwy.join(',').toStdString();
    EXPECT_EQ(PlikiKosztow(rzkDzien(2026, 1, 1), rzkDzien(2026, 12, 31), QString()).size(), 6);
    EXPECT_EQ(PlikiKosztow(rzkDzien(2026, 4, 1), rzkDzien(2026, 6, 30), QStringLiteral("żółw")).size(), 1);

    // The day is 15 June 2026: 365 days back is 15 June 2025.
    TFaKosztowa* swiezy = koszt(QStringLiteral("1"), rzkDzien(2026, 6, 1));
    TFaKosztowa* graniczny = koszt(QStringLiteral("2"), rzkDzien(2025, 6, 15));
    koszt(QStringLiteral("3"), rzkDzien(2025, 6, 14));
    koszt(QStringLiteral("4"), 0);
    koszt(QStringLiteral("5"), rzkDzien(2026, 5, 1))->SetKorekta(true);
    koszt(QStringLiteral("6"), rzkDzien(2026, 5, 1))->SetUsuniety(true);
    QStringList teksty;
    const QList<TFaKosztowa*> doKorekty = KosztyDoKorekty(&teksty);
    EXPECT_EQ(doKorekty, (QList<TFaKosztowa*>{graniczny, swiezy}));
    ASSERT_EQ(teksty.size(), 2);
    EXPECT_TRUE(teksty[1].startsWith(QStringLiteral("FV 1 · "))) << teksty[1].toStdString();
    EXPECT_TRUE(teksty[1].endsWith(QStringLiteral("Dostawca Łódź · (5260250274)"))) << teksty[1].toStdString();
}

TEST_F(RejestryZakupowTest, OknoDokumentowKosztowychKwartalu)
{
    for (int m : {3, 4, 5, 6})
        pdf(folderMiesiaca(m) + QStringLiteral("faktura %1.pdf").arg(m));
    TFaKosztowa* wprowadzony = koszt(QStringLiteral("K/5"), rzkDzien(2026, 5, 2), folderMiesiaca(5) + QStringLiteral("faktura 5.pdf"));

    TeKoszty_Dokumenty w;
    w.UstawOkres(rzkDzien(2026, 4, 1), rzkDzien(2026, 6, 30));
    ASSERT_EQ(wiersze(w.sgD), 3) << "three month folders of the quarter";
    for (int r = w.sgD->FirstDataRow(); r <= w.sgD->LastDataRow(); ++r) {
        w.sgD->SetRow(r);
        w.sgDClick();
        TDokumentKosztowy* d = w.Wybrany();
        ASSERT_NE(d, nullptr);
        const bool jest = d->Koszt() == wprowadzony;
        EXPECT_EQ(d->JestKoszt(), jest) << d->Plik().toStdString();
        EXPECT_EQ(w.bZapiszKoszt->isEnabled(), !jest) << d->Plik().toStdString();
    }
    // "Zapisz koszt" on a file whose cost exists stops with the message.
    for (int r = w.sgD->FirstDataRow(); r <= w.sgD->LastDataRow(); ++r) {
        w.sgD->SetRow(r);
        if (w.Wybrany()->JestKoszt())
            EXPECT_THROW(w.bZapiszKosztClick(), EAbort);
    }
    w.eFiltr->setText(QStringLiteral("faktura 6"));
    EXPECT_EQ(wiersze(w.sgD), 1);
}

TEST_F(RejestryZakupowTest, OknoKosztuZDokumentuCzytaPDF)
{
    const QString plik = folderMiesiaca(6) + QStringLiteral("hurtownia.pdf");
    pdf(plik, {QStringLiteral("Faktura VAT FV 7/06/2026"), QStringLiteral("NIP: 526-025-02-74"),
               QStringLiteral("Data wystawienia: 10.06.2026"), QStringLiteral("Razem netto: 100,00 zł"),
               QStringLiteral("Do zapłaty: 123,00 zł")});
    // The window leaves out the own company's NIP: the user record must be storable.
    ZarejestrujKlaseKontrahenta();
    ZarejestrujKlaseUzytkownika();
    TFaKosztowa k;
    k.SetZalacznikPDF(plik);
    QStringList pytania;
    TeKoszt_Dokumentu::DialogiTestowe.Wybierz = [&](const QStringList& l, const QString& tytul, const QString&, int zazn) {
        pytania << tytul;
        if (tytul == QStringLiteral("Wartość netto"))
            for (int i = 0; i < l.size(); ++i)
                if (l[i].startsWith(QStringLiteral("100")))
                    return i;
        return zazn >= 0 ? zazn : 0;
    };
    TeKoszt_Dokumentu::DialogiTestowe.WczesniejszyKoszt = [] {};
    TeKoszt_Dokumentu w(k);
    w.timerStartTimer();
    EXPECT_EQ(k.Nabywca()->NIP(), QStringLiteral("5260250274"));
    EXPECT_FALSE(pytania.contains(QStringLiteral("Który NIP należy do sprzedawcy?")));
    EXPECT_EQ(w.eNumerDokumentu->text(), QStringLiteral("FV 7/06/2026"));
    EXPECT_EQ(w.Okno.Pola.DataDokumentu, rzkDzien(2026, 6, 10));
    EXPECT_EQ(w.Okno.Pola.WartoscBrutto, Ilo("123"));
    EXPECT_EQ(w.Okno.Pola.Brutto[0], Ilo("123")) << "recognised as one 23 % rate";
    EXPECT_TRUE(w.cbWgCenBrutto->isChecked());

    // "Gotowe" without a BFK/OFF/DI mark keeps the window open; with it the cost is complete.
    w.eOpisZdarzenia->setText(QStringLiteral("Materiały biurowe"));
    w.Czytaj();
    EXPECT_EQ(w.Okno.Pola.DataDokumentu, rzkDzien(2026, 6, 10)) << w.eDataDokumentu->text().toStdString();
    EXPECT_EQ(w.Okno.Pola.DataSprzedazy, rzkDzien(2026, 6, 10)) << w.eDataSprzedazy->text().toStdString();
    EXPECT_EQ(w.Okno.Pola.DataWplywu, rzkDzien(2026, 6, 15)) << w.eDataWplywu->text().toStdString();
    EXPECT_THROW(w.bGotoweClick(), Exception);
    w.cbBFK->setChecked(true);
    w.Czytaj();
    w.bGotoweClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    ASSERT_EQ(k.IlePozycji(), 1);
    EXPECT_EQ(k.Brutto(), Ilo("123"));
    EXPECT_EQ(k.OpisZdarzenia(), QStringLiteral("Materiały biurowe"));
}

} // namespace
