/*
 * Sets up the sender's side of a KSeF exchange on top of the invoice editor fixture: register and
 * exchange classes, one default company, a logged-in profile and an outbox path. SetUp() registers
 * the classes before it fills their stores, and TearDown() drops those stores so that rows do not
 * leak into the next case. Cases take a numbered invoice from numerowana(), add matching or
 * near-matching rows with wiersz(), and look at the result through plikiOutbox().
 */
#pragma once
// KSeF invoices on their way out: the own company (its NIP stored with dashes), a KSeF profile
// logged in to production, an outbox folder with a Polish name, a numbered KSeF invoice and
// metadata rows made to order.
#include "EdytorFakturyFixture.h"

#include "core/woxDane.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>

// The same digits as the company's "526-104-08-28", so a comparison that ignored the difference in
// form is put to the test.
inline const QString wysylkaNIP = QStringLiteral("5261040828");

class WysylkaKSEFTest : public EdytorFakturyTest {
protected:
    void SetUp() override
    {
        EdytorFakturyTest::SetUp();
        ZainstalujKontrahentow();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujKlaseNawigacjiKSEF();
        ZarejestrujWymianeKSEF();
        ZarejestrujKlaseProfiluKSEF();
        ZapomnijDomyslnegoUzytkownika();
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);   // only this case's company
        uzytkownik(QStringLiteral("526-104-08-28"));
        profil = std::make_unique<TProfilKSEF>();
        profil->SetNIP(wysylkaNIP);
        zaloguj(5);
        // The name is appended directly, so folder must end with a separator. The outbox itself is
        // not created here.
        outbox = folder + QStringLiteral("Łódź OUTBOX");
    }
    void TearDown() override
    {
        profil.reset();
        ZapomnijDomyslnegoUzytkownika();
        // The metadata stores have three consecutive numbers; the casts give the list one element
        // type, int.
        for (int numer : {int(baza_MetaFaktury1KSEF), int(baza_MetaFaktury1KSEF) + 1, int(baza_MetaFaktury1KSEF) + 2,
                          BazaUzytkownikowNumer})
            delete BazaX1WgNumeru(numer);
        EdytorFakturyTest::TearDown();
    }

    static void uzytkownik(const QString& nip)
    {
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
        u->Dane()->SetNIP(nip);
        // Marked as default before it is stored, so the stored record already carries the mark.
        u->SetUzytkownikDomyslny(true);
        BazaUzytkownikow()->AddItem(u);
    }
    // The production refresh token valid for the given days from now (negative: expired).
    void zaloguj(double dni)
    {
        // TDateTime counts in days, so 5 means five days and 1.0 / 48 half an hour.
        TStatusPolaczeniaProfiluKSEF s;
        s.ref = QStringLiteral("odswiezajacy-77");
        s.refGen = Now() - 1;
        s.refDo = Now() + dni;
        s.refNumber = QStringLiteral("20260615-AU-2D3BF8B000-BFA0ED2E71-87");
        profil->ZapiszZalogowanie(1, QStringLiteral("20260615-CR-1"), QStringLiteral("10.1.2.3"), s);
    }
    std::unique_ptr<TFaktura> numerowana()
    {
        auto d = nowaKSEF();
        d->SetNumer(QStringLiteral("FV/7/2026"));
        return d;
    }
    // A sales metadata row of the document's number.
    static TMetaFaktura* wiersz(int podmiot, const QString& numerFa, const QString& sprzedawca, const QString& nabywca,
                                const QString& numerKSEF)
    {
        auto* w = new TMetaFaktura();
        w->SetString(0, numerKSEF);
        w->SetString(1, numerFa);
        w->SetString(2, sprzedawca);
        w->SetString(5, nabywca);
        // Three different hours, so a test can tell which date ended up in which field of the
        // invoice.
        w->SetDateTime(1, EncodeDateTime(2026, 6, 15, 10));
        w->SetDateTime(2, EncodeDateTime(2026, 6, 15, 11));
        w->SetDateTime(3, EncodeDateTime(2026, 6, 15, 12));
        BazaMetaFakturKSEF(podmiot)->AddItem(w);
        return w;
    }
    static QString numerKSEF(const QString& nip)
    {
        // The checksum is computed over the 32 characters of NIP, date and serial part, then
        // joined with a dash.
        const QString s = nip + QStringLiteral("-20260615-0000000000AB");
        return s + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(s);
    }
    // A folder that does not exist gives an empty list, so this also serves before the first save.
    QStringList plikiOutbox() const { return QDir(outbox).entryList(QDir::Files); }

    std::unique_ptr<TProfilKSEF> profil;
    QString outbox;
};
