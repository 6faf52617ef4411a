/*
 * Prepares and undoes the process-wide state an exchange test runs against: hooks, class
 * registrations, cached settings, scripted messages and the clock. SetUp puts the hooks and
 * registrations in place first and only then creates the default user, whose NIP is kNabywca.
 * Invoice metadata from metadane() names that same NIP as buyer unless told otherwise, so it
 * describes a purchase of the own company. TearDown releases the stores before it takes away the
 * settings hook and the fixed clock.
 */
#pragma once
// The KSeF exchange under test: an identity folder of the case's own, the own company with
// the NIP of the official FA(3) samples' buyer, the exchange registered, a fixed clock; every
// store the case opened is dropped afterwards.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "platform/Clock.h"
#include "registers/algoKSEF.h"
#include "registers/woxKontrahent.h"
#include "registers/woxSerwisyOnline.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QFile>
#include <gtest/gtest.h>

namespace wymiana {

// Ignores the id it is asked for and drops what is written, so a value passed to SetStr cannot be
// read back through GetStr.
class WymianaUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int) override { return false; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return QString(); }
    void SetStr(int, const QString&) override {}
};

inline const QString kNabywca = QStringLiteral("1111111111");   // buyer of the official samples
inline const QString kSprzedawca = QStringLiteral("9999999999");

// A valid KSeF number of the seller with serial i.
inline QString numerKSEF(int i, const QString& nip = kSprzedawca)
{
    // The serial is written as twelve upper-case hex digits: i = 26 gives
    // 9999999999-20260215-00000000001A. The checksum is then taken over this text, without the
    // dash that follows it.
    const QString s = nip + QStringLiteral("-20260215-%1").arg(i, 12, 16, QChar(u'0')).toUpper();
    return s + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(s);
}

inline QString probka(const QString& nazwa)
{
    QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/") + nazwa);
    // A file that cannot be opened gives an empty text and no test failure here, so the caller has
    // to notice it.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class WymianaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZainstalujKontrahentow();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujKlaseNawigacjiKSEF();
        ZarejestrujWymianeKSEF();
        UstawieniaHooks.Create = [] { return new WymianaUstawienia(); };
        ReleaseUstawienia();
        UstawieniaCached = TUstawieniaCache();
        if (!FindClassById(DaneClassId))
            ZarejestrujKlaseDane();
        ZarejestrujFaktury();
        ZarejestrujZakupyKoszty();
        ScriptedMessages::instance().clear();
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = testenv::makeDir(name) + QLatin1Char('/');
        // Both lambdas hold copies, because TearDown leaves these hooks set and they outlive the
        // fixture object.
        StoreServices().FolderTozsamosci = [f = folder] { return f; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        platform::Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
        // exchange rates the case did not lay out are asked of a port nobody listens on
        UstawAdresSerwisu(SerwisKursy, QStringLiteral("http://127.0.0.1:9"));
        ZapomnijDomyslnegoUzytkownika();
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(QStringLiteral("Nabywca"));
        u->Dane()->SetNIP(kNabywca);
        u->SetUzytkownikDomyslny(true);
        BazaUzytkownikow()->AddItem(u);
    }
    void TearDown() override
    {
        UstawAdresSerwisu(SerwisKursy, QString());
        ZwolnijBazyX1();
        ReleaseUstawienia();
        UstawieniaHooks.Create = nullptr;
        UstawieniaCached = TUstawieniaCache();
        ZapomnijDomyslnegoUzytkownika();
        platform::Clock::reset();
        ScriptedMessages::instance().clear();
    }

    static TMetadaneFaktury metadane(const QString& numer, const QString& sprzedawca = kSprzedawca, const QString& nabywca = kNabywca)
    {
        TMetadaneFaktury m;
        m.NumerKSEF = numer;
        m.NumerFa = QStringLiteral("FV2026/02/150");
        m.DataWystawienia = EncodeDateTime(2026, 2, 15);
        m.DataNumeruKSEF = EncodeDateTime(2026, 2, 16, 9);
        m.NipSprzedawcy = sprzedawca;
        m.Sprzedawca = QStringLiteral("ABC AGD sp. z o. o.");
        m.IdNabywcy = nabywca;
        m.Nabywca = QStringLiteral("F.H.U. Jan Kowalski");
        m.Waluta = QStringLiteral("PLN");
        // Read as ten-thousandths, net is 1667.61 and VAT 383.38. They add up to 2050.99, a grosz
        // below the gross of 2051, so a case must not expect the three to balance.
        m.Netto = Currency::fromUnits(16676100);
        m.Vat = Currency::fromUnits(3833800);
        m.Brutto = Currency::fromInt(2051);
        m.TypFaktury = QStringLiteral("Vat");     // as KSeF's answer writes it
        m.KodFormularza = QStringLiteral("FA");
        return m;
    }

    // Ends with a slash, so file names are appended to it directly.
    QString folder;
};

} // namespace wymiana
