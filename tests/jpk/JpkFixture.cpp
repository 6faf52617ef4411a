/*
 * Gives each JPK test a closed environment and the helpers to fill it. SetUp swaps process-wide
 * hooks for a per-test folder, a fixed clock, blank settings and a recording message box, and
 * TearDown deletes the stores so that nothing reaches the next case. A test then usually creates
 * the company, takes a month, adds entries or rows, and runs the writer. Messages go through one
 * shared JpkKomunikaty object, which is also where generuj finds the text of a failure.
 */
#include "JpkFixture.h"

#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxXML.h"
#include "documents/Wox_dm_Faktury.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxdef_Podatki.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QVariant>

namespace {

// Each setting reads as false, 0 or empty and writes are dropped, so results do not depend on
// settings saved on the machine.
class JpkUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int) override { return false; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return {}; }
    void SetStr(int, const QString&) override {}
};

} // namespace

// Works on the text in whole units, without floating point. The sign is taken off first, because
// the whole part of "-0.76" is 0 and would lose it. The fraction is padded to four digits, so "76"
// counts as 7600 units, and digits past the fourth are cut.
Currency JpkZl(const char* text)
{
    const QString s = QString::fromLatin1(text);
    const bool minus = s.startsWith(QLatin1Char('-'));
    const QStringList czesci = s.mid(minus ? 1 : 0).split(QLatin1Char('.'));
    qint64 units = czesci[0].toLongLong() * Currency::Scale;
    if (czesci.size() > 1)
        units += czesci[1].leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
    return Currency::fromUnits(minus ? -units : units);
}

bool JpkKomunikaty::show(const platform::MessageRequest& request)
{
    // Returns before recording and before the answer queue is touched, so these notices neither
    // show up in a test's list nor use up an answer meant for a question.
    if (request.text.startsWith(QStringLiteral("Baza SQL nie jest aktywna.")))
        return true;
    shown << request;
    if (request.kind != platform::MessageKind::Question)
        return true;
    return odpowiedzi.isEmpty() ? false : odpowiedzi.takeFirst();
}

JpkKomunikaty& JpkKomunikaty::instance()
{
    static JpkKomunikaty k;
    return k;
}

void JpkTest::SetUp()
{
    // The object is shared by all tests in the process, so messages and unused answers of the
    // previous one have to be cleared.
    JpkKomunikaty::instance().shown.clear();
    JpkKomunikaty::instance().odpowiedzi.clear();
    platform::setMessageUi(&JpkKomunikaty::instance());
    AppHooks.HasMainWindow = [] { return true; };
    const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    folder = testenv::makeDir(name) + QLatin1Char('/');
    // The hooks capture copies of the folder and the name, not this, so they stay valid after the
    // fixture object is gone.
    const QString f = folder;
    StoreServices().FolderTozsamosci = [f] { return f; };
    StoreServices().NazwaTozsamosci = [name] { return name; };
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 15)));
    UstawieniaHooks.Create = [] { return new JpkUstawienia(); };
    // Objects made by an earlier hook are released, and the cached values reset, only after the
    // new Create is in place, so the next reading of a setting goes to JpkUstawienia.
    ReleaseUstawienia();
    UstawieniaCached = TUstawieniaCache();
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujKlaseUzytkownika();
    ZarejestrujFaktury();
    ZarejestrujRejestrVAT();
    ZapomnijDomyslnegoUzytkownika();
    FileDialogHook = nullptr;
}

void JpkTest::TearDown()
{
    platform::setMessageUi(&ScriptedMessages::instance());
    FileDialogHook = nullptr;
    // Done before the user store is deleted below, so that no remembered default user outlives it.
    ZapomnijDomyslnegoUzytkownika();
    for (int numer : {int(baza_RejestrVAT), BazaUzytkownikowNumer, BazaFakturNumer, BazaBrudnopisowNumer, 104, 105, 59, 69, 7, 77})
        delete BazaX1WgNumeru(numer);
    ReleaseUstawienia();
    UstawieniaHooks.Create = nullptr;
    UstawieniaCached = TUstawieniaCache();
    platform::Clock::reset();
}

TUzytkownik* JpkTest::firma()
{
    auto* u = new TUzytkownik(0, nullptr);
    TDane* d = u->Dane();
    d->SetFirma(QStringLiteral("Żuraw i Wspólnicy"));
    d->SetNIP(QStringLiteral("5260250274"));
    d->SetKodUrzedu_VAT(QStringLiteral("1471"));
    d->SetEmailDlaUrzedu(QStringLiteral("biuro@zuraw.pl"));
    d->SetKontaktDlaUrzedu(QStringLiteral("22 123 45 67"));
    u->SetJPK_OsobaNiefizyczna(true);
    u->SetJPK_NazwaPelna(QStringLiteral("Żuraw i Wspólnicy sp. z o.o."));
    u->SetUzytkownikDomyslny(true);
    BazaUzytkownikow()->AddItem(u);
    return u;
}

TMiesiacVAT* JpkTest::miesiac(int rok, int mm, bool kwartalny)
{
    TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(rok, mm);
    // The month is edited only when the flag differs, so a month that already has the right one is
    // left untouched.
    if (m->Kwartalny() != kwartalny) {
        m->Lock();
        m->SetKwartalny(kwartalny);
        m->Unlock();
    }
    return m;
}

TWpisVAT* JpkTest::wpis(TMiesiacVAT* m, int rodzaj, const char* netto, const char* vat, const QString& gtu)
{
    auto* w = new TWpisVAT();
    w->Lock();
    w->UstawRodzaj(rodzaj);
    w->SetNetto(JpkZl(netto));
    w->SetVAT(JpkZl(vat));
    w->SetGTU(gtu);
    w->SetBFK(true);
    // The schema takes no document without its date.
    w->SetDataWystawienia(m->GetMiesiac() + 9);
    w->Unlock();
    m->Wpisy()->AddItem(w);
    return w;
}

TWierszVAT* JpkTest::wiersz(TMiesiacVAT* m, std::initializer_list<std::pair<int, const char*>> kwoty, bool nalezny,
                            bool naliczony, const QString& gtu)
{
    auto* w = new TWierszVAT();
    w->Lock();
    for (const auto& [slot, kwota] : kwoty)
        w->UstawKolumne(slot, JpkZl(kwota));
    w->SetGTU(gtu);
    w->SetWierszNaleznego(nalezny);
    w->SetWierszNaliczonego(naliczony);
    w->SetBFK(true);
    // Nine days added to the first of the month give the 10th. Tests that need other dates
    // overwrite them afterwards, between their own Lock and Unlock.
    w->SetDataWystawieniaDokumentu(m->GetMiesiac() + 9);
    w->SetDataSprzedazyZakupu(m->GetMiesiac() + 9);
    w->Unlock();
    m->Wpisy()->AddItem(w);
    return w;
}

void JpkTest::zamknij(TMiesiacVAT* m)
{
    // The declaration is refreshed while the month is still open; the closing flag is set last.
    m->AktualizujPolaJPK();
    m->Lock();
    m->SetZamkniety(true);
    m->Unlock();
}

bool JpkTest::generuj(TMiesiacVAT* m, TWersjaJPK_V7 wersja, bool fiskalny, quint8 rodzaj, QString& plik, bool silent,
                      TEksport_JPK& e, QString* blad)
{
    try {
        GenerujJPK_V7(wersja, m, fiskalny, rodzaj, plik, silent, e);
        return true;
    } catch (const std::exception&) {
        if (blad) {
            // The stop's message is the last error box shown.
            *blad = QString();
            // The list holds all messages since it was last cleared, so the loop runs to the end
            // and keeps the latest error. With no error box shown, blad stays empty.
            for (const auto& r : pokazane())
                if (r.kind == platform::MessageKind::Error)
                    *blad = r.text;
        }
        return false;
    }
}

::testing::AssertionResult JpkTest::zgodnyZeSchematem(const QString& plik)
{
    if (ValidateXmlFile(plik, false))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << XmlValidationFindings().join(QLatin1Char('\n')).toStdString();
}

// Replaces the content of NazwaSystemu with a constant, so that files written by different runs
// can be compared as text.
QString JpkTest::bezZmiennych(const QString& xml)
{
    QString t = xml;
    static const QRegularExpression system(QStringLiteral("<NazwaSystemu>[^<]*</NazwaSystemu>"));
    t.replace(system, QStringLiteral("<NazwaSystemu>(program)</NazwaSystemu>"));
    return t;
}

QStringList JpkTest::teksty() const
{
    QStringList t;
    for (const auto& r : pokazane())
        t << r.text;
    return t;
}
