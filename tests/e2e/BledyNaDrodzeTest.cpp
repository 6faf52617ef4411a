// The same month with a failure at each step: the rates service down when the euro rate is
// chosen, an e-invoice that fails its FA(3) check, and a new entry for a VAT month already
// closed. Each says in Polish what went wrong and leaves what the earlier steps made as it was,
// in memory and after the program is started again.
#include "MiesiacKsiegowegoFixture.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxXML.h"
#include "documents/Wox_dm_Faktury.h"
#include "registers/ui/Waluta.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "registers/woxdef_Waluty.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxPlikiFaktur.h"
#include "store/woxBazaX1.h"
#include "tax/ui/TeVAT_Zasysanie.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxZasysanieVAT.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// What the earlier steps left, as it reads from the stores.
struct TStanDanych {
    // One descriptive text per object, sorted, so that two snapshots compare equal whatever order
    // the stores list their objects in.
    QStringList kontrahenci, towary, faktury;
    // Sum of stock movements by item name, kept as whole numbers from Grosze() so that the
    // comparison is exact.
    QMap<QString, qint64> stany;
    // Stays at -1 when June 2026 has no VAT month at all, which sets that case apart from a month
    // with 0 entries.
    int wpisowVAT = -1;
    // The defaulted operator compares every field, so a field added later joins the check without
    // further work.
    bool operator==(const TStanDanych&) const = default;
};

// Reads the three stores and the June VAT month afresh on every call. Comparing a snapshot from
// before a failed step with one from after it shows whether the step left a trace.
TStanDanych stanDanych()
{
    TStanDanych s;
    // Adds one text per stored object. An object of an unexpected type gives an empty text rather
    // than being skipped, so it still counts in the comparison.
    const auto nazwy = [](TBazaX1* b, QStringList& lista, const std::function<QString(T_WoxBaseObject*)>& opis) {
        for (int i = 0; i < b->Count(); ++i)
            lista << opis(b->GetItem(i));
        lista.sort();
    };
    nazwy(BazaKontrahentow(), s.kontrahenci, [](T_WoxBaseObject* o) {
        auto* k = dynamic_cast<TKontrahent*>(o);
        return k ? k->sGUID() + u' ' + k->Dane()->NIP() : QString();
    });
    // Besides returning the name, this callback fills s.stany as a side effect, which is why it
    // captures the snapshot by reference.
    nazwy(BazaTowarow(), s.towary, [&s](T_WoxBaseObject* o) {
        auto* t = dynamic_cast<TTowar*>(o);
        if (!t)
            return QString();
        s.stany[t->Nazwa()] = Grosze(t->SumaRuchow());
        return t->Nazwa();
    });
    nazwy(BazaFaktur(), s.faktury, [](T_WoxBaseObject* o) {
        auto* f = dynamic_cast<TFaktura*>(o);
        return f ? f->sGUID() + u' ' + f->Numer() + u' ' + QString::number(Grosze(f->Brutto())) : QString();
    });
    if (TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2026, 6))
        s.wpisowVAT = m->IleWpisow();
    return s;
}

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TStanDanych.
void PrintTo(const TStanDanych& s, std::ostream* os)
{
    *os << (QStringList{s.kontrahenci.join(u','), s.towary.join(u','), s.faktury.join(u','),
                        QString::number(s.wpisowVAT)}
                .join(u'|')
                .toStdString());
}

} // namespace

// The blocks run in order on the same data: the June month closed in the third is the one the
// fourth exports and the last finds again after the restart. Moving a block changes what the later
// ones start from.
TEST_F(MiesiacKsiegowego, AFailureAtEachStepSaysWhyInPolishAndKeepsWhatWasDone)
{
    uruchomRejestry();
    // An ASSERT inside a helper only leaves that helper. The wrapper makes its failure stop this
    // test too, before later steps use data that was never made.
    ASSERT_NO_FATAL_FAILURE(krokFirma());
    ASSERT_NO_FATAL_FAILURE(krokKontrahenciITowary());
    liniePLN = {{QStringLiteral("Papier ksero A4"), 10, 2000, 23}, {QStringLiteral("Poradnik podatkowy"), 3, 4500, 8}};
    fakturaPLN = wystawFakture(polski, liniePLN, QStringLiteral("przelew"), 10);
    ASSERT_NE(fakturaPLN, nullptr);
    // The && matters: the invoice goes to the store only after the KSeF step has succeeded.
    ASSERT_TRUE(ZakonczFaktureKSEF(*fakturaPLN, true) && BazaFaktur()->AddEdited(fakturaPLN, true)) << komunikaty().toStdString();
    const TStanDanych poczatek = stanDanych();

    {
        SCOPED_TRACE("the rates service is down when the euro rate is chosen");
        kursyWylaczone();
        // The arguments are day and month, so the clock stands at 16 June and the rate is asked
        // for 15 June.
        ustawCzas(16, 6);
        TeWaluta okno;
        okno.Ustaw(NumerWaluty(IndeksWgSymbolu(QStringLiteral("EUR"))), QString(), Currency(), EncodeDateTime(2026, 6, 15));
        okno.show();
        okno.FormShow();
        EXPECT_FALSE(okno.bWybierz->isEnabled());
        EXPECT_EQ(okno.bWybierz->text(), QStringLiteral("Kurs nie jest dostępny."));
        EXPECT_TRUE(okno.mKurs->toPlainText().startsWith(QStringLiteral("Kurs z"))) << okno.mKurs->toPlainText().toStdString();
        EXPECT_TRUE(okno.mKurs->toPlainText().contains(QStringLiteral("nie jest dostępny."))) << okno.mKurs->toPlainText().toStdString();
        // Calling the handler directly gets past the disabled button, so the handler itself must
        // refuse as well.
        EXPECT_THROW(okno.bWybierzClick(), EAbort);
        EXPECT_EQ(stanDanych(), poczatek);
        // The service is switched on again so that the later steps do not meet this failure.
        kursyWlaczone();
    }
    {
        SCOPED_TRACE("an e-invoice whose seller's NIP fails the check");
        odpowiedzi.clear();
        TFaktura* zla = wystawFakture(polski, liniePLN, QStringLiteral("przelew"), 17);
        ASSERT_NE(zla, nullptr);
        // Only the check digit is wrong. The weights 6,5,7,2,3,4,5,6,7 over 526025027 give 169,
        // and 169 mod 11 is 4, so the number would have to end in 4, not 5.
        zla->Sprzedawca()->SetNIP(QStringLiteral("5260250275"));
        bool zapisana = false;
        // Refusal may come as a false result or as EAbort; both leave zapisana false, which is
        // what the test looks at.
        try {
            zapisana = ZakonczFaktureKSEF(*zla, true) && BazaFaktur()->AddEdited(zla, true);
        } catch (const EAbort&) {
        }
        EXPECT_FALSE(zapisana);
        // An invoice that was not stored still belongs to the test and is freed here; once stored,
        // it must not be deleted.
        if (!zapisana)
            delete zla;
        // the e-invoice cannot be written: the error box says so in Polish, and "Zapisz" stores nothing
        ASSERT_FALSE(bledy().isEmpty()) << komunikaty().toStdString();
        EXPECT_TRUE(bledy().first().startsWith(QStringLiteral("Nie mogę przygotować faktury KSEF. Trzeba uzupełnić braki.")))
            << bledy().first().toStdString();
        EXPECT_TRUE(bledy().first().contains(QStringLiteral("NIP"))) << bledy().first().toStdString();
        EXPECT_EQ(stanDanych(), poczatek);
    }
    {
        SCOPED_TRACE("a new entry for a VAT month already closed");
        ustawCzas(6, 7);
        TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2026, 6);
        TWynikZasysaniaVAT w;
        // Brings the first invoice into June before closing. The next check confirms it, so the
        // closed month is not an empty one.
        ZassijMiesiacVAT(*m, 1u << 0, 0, w);
        EXPECT_TRUE(MaWpisDokumentu(*m, fakturaPLN->sGUID()));
        // The closing asks for confirmation; this rule answers yes, and without it the block would
        // depend on the default answer.
        odpowiedzi.reguly << qMakePair(QStringLiteral("Czy na pewno chcesz zamknąć ten miesiąc?"), true);
        m->Zamknij();
        ASSERT_TRUE(m->GetZamkniety());
        const TStanDanych zamkniety = stanDanych();

        // an invoice for a June sale issued in July: stored, but June takes no more entries
        TFaktura* pozna = wystawFakture(polski, {{QStringLiteral("Poradnik podatkowy"), 1, 4500, 8}}, QStringLiteral("gotówka"), 6);
        ASSERT_NE(pozna, nullptr);
        // The clock is set again just before Date() is read, so the invoice is issued on 6 July
        // while its sale date stays in June.
        ustawCzas(6, 7);
        pozna->SetDataWystawienia(Date());
        pozna->SetDataSprzedazy(EncodeDateTime(2026, 6, 30));
        ASSERT_TRUE(ZakonczFaktureKSEF(*pozna, true) && BazaFaktur()->AddEdited(pozna, true)) << komunikaty().toStdString();
        // A second snapshot is needed because storing the late invoice is itself a legitimate
        // change; only what follows must leave no trace.
        const TStanDanych poWystawieniu = stanDanych();
        odpowiedzi.clear();
        EXPECT_THROW(KsiegowanieFakturHooks.ZaksiegujDoVAT(*pozna), EAbort);
        ASSERT_FALSE(bledy().isEmpty());
        EXPECT_TRUE(bledy().last().startsWith(QStringLiteral("Miesiąc jest już zamknięty!"))) << bledy().join(u'\n').toStdString();
        odpowiedzi.clear();
        EXPECT_THROW(TeVAT_Zasysanie::Pokaz(*m, TRodzajeZrodel(1u << 0)), EAbort);
        ASSERT_FALSE(bledy().isEmpty());
        EXPECT_TRUE(bledy().last().startsWith(QStringLiteral("Zasysanie do miesiąca"))) << bledy().join(u'\n').toStdString();
        EXPECT_TRUE(bledy().last().contains(QStringLiteral("Miesiąc jest zamknięty."))) << bledy().join(u'\n').toStdString();
        EXPECT_FALSE(MaWpisDokumentu(*m, pozna->sGUID()));
        EXPECT_EQ(stanDanych(), poWystawieniu);
        // Compared with the count taken at closing, so an entry slipped in while the invoice was
        // being stored would show up as well.
        EXPECT_EQ(stanDanych().wpisowVAT, zamkniety.wpisowVAT);
    }
    {
        SCOPED_TRACE("the closed month's JPK with an office code the schema does not know");
        TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2026, 6);
        TUzytkownik* u = DomyslnyUzytkownik();
        // The real office code is kept, because the second half of this block puts it back and
        // expects the export to succeed.
        const QString kod = u->Dane()->KodUrzedu_VAT();
        u->Lock();
        u->Dane()->SetKodUrzedu_VAT(QStringLiteral("9999"));
        u->Unlock();
        TZlecenieJPK_V7 z;
        z.Wersja = jpkv7_v3;
        z.Fiskalny = true;
        z.NazwaPliku = wyniki + QStringLiteral("/JPK_V7M_2026_06_urzad.xml");
        // A file left from an earlier run would make the check below meaningless, so it is removed
        // first.
        QFile::remove(z.NazwaPliku);
        odpowiedzi.clear();
        odpowiedzi.reguly << qMakePair(QStringLiteral("Czy zrozumiałeś pouczenie?"), true);
        TWynikJPK_V7 jpk;
        EXPECT_THROW(GenerujJPK_V7(*m, z, jpk), EAbort);
        EXPECT_FALSE(jpk.Wygenerowany);
        EXPECT_FALSE(QFile::exists(z.NazwaPliku)) << "a file the office would reject is not kept";
        ASSERT_FALSE(bledy().isEmpty()) << komunikaty().toStdString();
        const QString blad = bledy().last();
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Plik JPK nie jest zgodny ze schematem"))) << blad.toStdString();
        EXPECT_TRUE(blad.contains(QStringLiteral("pole „kod urzędu skarbowego"))) << blad.toStdString();
        EXPECT_TRUE(blad.contains(QStringLiteral("'9999'"))) << blad.toStdString();
        // Fragments of the XML validator's English wording; finding one would mean its raw message
        // had reached the user.
        for (const char* angielski : {"Element '", " not ", "expected", "value", "element of the set"})
            EXPECT_FALSE(blad.contains(QLatin1String(angielski))) << angielski << "\n" << blad.toStdString();
        EXPECT_LT(blad.size(), 1000) << "the codes of every office are not listed\n" << blad.toStdString();

        // With the office put right the same month makes its file: the invoice meant for KSeF
        // never got its number, so its row is marked off-line.
        u->Lock();
        u->Dane()->SetKodUrzedu_VAT(kod);
        u->Unlock();
        odpowiedzi.clear();
        odpowiedzi.reguly << qMakePair(QStringLiteral("Czy zrozumiałeś pouczenie?"), true);
        // The same order and result objects are used again, so the office code is the only thing
        // changed between the failed run and this one.
        GenerujJPK_V7(*m, z, jpk);
        ASSERT_TRUE(jpk.Wygenerowany) << jpk.TrescBledu.toStdString() << komunikaty().toStdString();
        EXPECT_TRUE(ValidateXmlFile(z.NazwaPliku, false)) << XmlValidationFindings().join(u'\n').toStdString();
        // Exactly one row is expected: June holds the first invoice, and the late one was refused.
        EXPECT_EQ(jpk.TrescXML.count(QStringLiteral("<OFF>1</OFF>")), 1) << jpk.TrescXML.toStdString();
        EXPECT_FALSE(jpk.TrescXML.contains(QStringLiteral("NrKSeF")));
    }
    {
        SCOPED_TRACE("after a new start");
        const TStanDanych przed = stanDanych();
        nastepnyStart();
        EXPECT_EQ(stanDanych(), przed);
        // The month is looked up again after the restart, so its closed state is read from what
        // was loaded and not from the earlier pointer.
        EXPECT_TRUE(TMiesiacVAT::MiesiacRoku(2026, 6)->GetZamkniety());
    }
}
