// The on-request JPK files through the program's own joins: after the program's start on a new
// identity, the invoice list's JPK_FA export, the warehouse's JPK_MAG export and the book's
// JPK_PKPIR each write their file into the identity's JPK folder, valid against its schema.
#include "GlowneOknoWTescie.h"

#include "core/woxDane.h"
#include "core/woxFolder.h"
#include "core/woxXML.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "registers/woxUzytkownik.h"
#include "sales/woxAkcjeFaktur.h"
#include "store/WoxList.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "warehouse/ui/TeMagazyn.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QDirIterator>
#include <QFile>
#include <memory>

namespace {

// Fills a fresh identity's record with its tax office, contact and address data, builds one-line
// documents in memory and hands them to the program's export hooks. What comes out is judged on
// disk: the files are found by name prefix in the identity's JPK folder and validated as XML. The
// fixture keeps the documents alive while the lists built in the test point at them, and drops
// them before the base class shuts the program down. The book export differs, as its entry is
// added to a month of the register and the month itself writes the file.
class PlikiJPKStart : public GlowneOknoNaNowejTozsamosci {
protected:
    PlikiJPKStart() : GlowneOknoNaNowejTozsamosci(QStringLiteral("pliki-jpk"), QStringLiteral("Żuraw i Wspólnicy")) {}
    void SetUp() override
    {
        GlowneOknoNaNowejTozsamosci::SetUp();
        TDane* d = DomyslnyUzytkownik()->Dane();
        d->SetKodUrzedu_VAT(QStringLiteral("1471"));
        d->SetKodUrzedu_PIT(QStringLiteral("1471"));
        d->SetKontaktDlaUrzedu(QStringLiteral("22 123 45 67"));
        d->SetEmailDlaUrzedu(QStringLiteral("biuro@zuraw.pl"));
        d->SetWojewodztwo(QStringLiteral("mazowieckie"));
        d->SetPowiat(QStringLiteral("Warszawa"));
        d->SetGmina(QStringLiteral("Warszawa"));
        d->SetUlica(QStringLiteral("Złota"));
        d->SetNrDomu(QStringLiteral("7"));
        d->SetMiasto(QStringLiteral("Warszawa"));
        d->SetKod(QStringLiteral("00-120"));
    }
    // The files of the identity's JPK folder whose names start so.
    QStringList plikiJPK(const QString& poczatek) const
    {
        QStringList p;
        // The prefix becomes a wildcard, so "JPK_FA_" looks for "JPK_FA_*". Subfolders are
        // searched too, so a count of one covers the whole tree, and next() yields full paths that
        // can go straight to the validator.
        QDirIterator it(TWoxFolder::GetPath(14), {poczatek + QLatin1Char('*')}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            p << it.next();
        return p;
    }
    // The class object decides what is created, so one builder serves invoices and both kinds of
    // warehouse document. The returned pointer is borrowed: the fixture owns the document until
    // TearDown.
    TFaktura* dokument(const TwoxClass& cls, const char* numer)
    {
        auto* f = dynamic_cast<TFaktura*>(cls.Create(0, nullptr));
        f->SetNumer(QString::fromUtf8(numer));
        // 15 October lies inside the 1 to 31 October range that the test exports; a date outside
        // it would not belong to the period asked for.
        f->SetDataWystawienia(EncodeDateTime(2025, 10, 15));
        f->SetDataSprzedazy(EncodeDateTime(2025, 10, 15));
        f->Nabywca()->SetFirma(QStringLiteral("Kowalski"));
        f->Sprzedawca()->SetFirma(QStringLiteral("Żuraw i Wspólnicy"));
        f->Sprzedawca()->SetNIP(QStringLiteral("5260250274"));
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Blacha"));
        t->SetIlosc(Currency::fromInt(2));
        t->SetCena(Currency::fromInt(100));
        t->SetStawkaVAT(Currency::fromInt(23));
        f->DodajPozycje(t);
        // Cleared after the line is added, so that results worked out before it do not count as
        // current.
        f->SetWynikiAktualne(false);
        dokumenty.emplace_back(f);
        return f;
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the documents would outlive the base class's TearDown.
        dokumenty.clear();
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    std::vector<std::unique_ptr<TFaktura>> dokumenty;
};

TEST_F(PlikiJPKStart, InvoiceWarehouseAndBookFilesAreWrittenThroughTheStartsJoins)
{
    const TDateTime od = EncodeDateTime(2025, 10, 1), do_ = EncodeDateTime(2025, 10, 31);
    TwoxTempList faktury;
    faktury.Add(dokument(TFaktura::StaticClass(), "FV 1/10"));
    ASSERT_TRUE(JPKFakturHooks.EksportJPK_FA);
    try {
        JPKFakturHooks.EksportJPK_FA(faktury, od, do_);
    } catch (const std::exception&) {
        FAIL() << komunikaty().toStdString();
    }
    const QStringList fa = plikiJPK(QStringLiteral("JPK_FA_"));
    // An assertion rather than an expectation, because first() on the next line needs a non-empty
    // list.
    ASSERT_EQ(fa.size(), 1) << komunikaty().toStdString();
    EXPECT_TRUE(ValidateXmlFile(fa.first(), false)) << XmlValidationFindings().join('\n').toStdString();

    TwoxTempList magazyn;
    magazyn.Add(dokument(TPZ::StaticClass(), "PZ 1/10"));
    magazyn.Add(dokument(TWZ::StaticClass(), "WZ 1/10"));
    ASSERT_TRUE(OknaMagazynuHooks.EksportJPK_MAG);
    try {
        // This hook takes the dates first and the list last, unlike the invoice hook. Two
        // documents go in and one file is expected for both.
        OknaMagazynuHooks.EksportJPK_MAG(od, do_, magazyn);
    } catch (const std::exception&) {
        FAIL() << komunikaty().toStdString();
    }
    const QStringList mag = plikiJPK(QStringLiteral("JPK_MAG_"));
    ASSERT_EQ(mag.size(), 1) << komunikaty().toStdString();
    EXPECT_TRUE(ValidateXmlFile(mag.first(), false)) << XmlValidationFindings().join('\n').toStdString();

    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2025, 10);
    TWpisKsiazki* w = TWpisKsiazki::Create(m);
    w->Lock();
    w->SetNumer(1);
    w->SetDataZdarzenia(EncodeDateTime(2025, 10, 3));
    w->SetSprzedazHandlowa(Currency::fromInt(246));
    w->Unlock();
    m->Wpisy()->AddItem(w);
    // the book month is not closed yet: write the file all the same
    ScriptedMessages::instance().answer({true});
    try {
        EXPECT_TRUE(m->GenerujJPK(false)) << komunikaty().toStdString();
    } catch (const std::exception&) {
        FAIL() << komunikaty().toStdString();
    }
    // The path the month remembers is validated here; the folder search below then confirms that
    // one such file exists.
    ASSERT_FALSE(m->ZapisanyPlikJPK().isEmpty());
    EXPECT_TRUE(ValidateXmlFile(m->ZapisanyPlikJPK(), false)) << XmlValidationFindings().join('\n').toStdString();
    EXPECT_EQ(plikiJPK(QStringLiteral("JPK_PKPIR_")).size(), 1);
}

} // namespace
