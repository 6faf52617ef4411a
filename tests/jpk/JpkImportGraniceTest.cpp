// Files from the accountant that no importer may take as they come: an element of a million
// attributes is refused at once, a link to a device or a pipe is not read, and a JPK_FA line
// whose rate is none of the schema's refuses the file, naming the invoice, the line and the text.
// The files are the program's own JPK, changed in the one place a case names.
#include "JpkFixture.h"

#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "jpk/woxJPK.h"
#include "jpk/woxJPK_FA.h"
#include "jpk/woxJPK_FAImport.h"
#include "jpk/woxJPK_Import.h"
#include "jpk/woxJPK_V7Import.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QElapsedTimer>
#include <QFile>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class JpkGranice : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        firma();
        JPKImportHooks.Wybierz = [](const QString&, const QString&, TWoxStrings&) { return true; };
    }
    void TearDown() override
    {
        lista_.reset();
        dokumenty_.clear();
        JPKImportHooks = TJPKImportHooks();
        JpkTest::TearDown();
    }
    QString zapiszPlik(const QString& nazwa, const QByteArray& tresc)
    {
        const QString p = folder + nazwa;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
        return p;
    }
    static QByteArray czytaj(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs an import; the text of the error shown comes back.
    template <class F> bool uruchomImport(F f, QString& blad)
    {
        try {
            f();
            return true;
        } catch (const std::exception&) {
            for (const auto& r : pokazane())
                if (r.kind == platform::MessageKind::Error)
                    blad = r.text;
            return false;
        }
    }
    // A JPK_V7 of one sales record as the program writes it.
    QString plikV7()
    {
        TMiesiacVAT* m = miesiac(2025, 11);
        TWierszVAT* s = wiersz(m, {{kv19, "1000"}, {kv20, "230"}}, true, false);
        s->Lock();
        s->SetNrKontrahenta(QStringLiteral("7251801126"));
        s->SetNazwaKontrahenta(QStringLiteral("Żabka"));
        s->SetDowodSprzedazyZakupu(QStringLiteral("FV 1"));
        s->Unlock();
        QString plik = folder + QStringLiteral("ewidencja źródłowa.xml");
        TEksport_JPK e;
        QString blad;
        EXPECT_TRUE(generuj(m, jpkv7_v2, false, rpv7TylkoEwidencja, plik, true, e, &blad)) << blad.toStdString();
        return plik;
    }
    // A JPK_FA of one invoice with one line at each rate given, as the program writes it.
    QString plikFA(const QString& numer, std::initializer_list<const char*> stawki)
    {
        auto* f = dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr));
        f->SetNumer(numer);
        const TDateTime d = EncodeDateTime(2025, 10, 15);
        f->SetDataWystawienia(d);
        f->SetDataSprzedazy(d);
        f->Nabywca()->SetFirma(QStringLiteral("Kowalski Sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("7251801126"));
        f->Sprzedawca()->SetFirma(QStringLiteral("Żuraw i Wspólnicy"));
        f->Sprzedawca()->SetNIP(QStringLiteral("5260250274"));
        for (const char* stawka : stawki) {
            auto* t = new TTowar(0, f);
            t->SetNazwa(QStringLiteral("towar"));
            t->SetIlosc(JpkZl("1"));
            t->SetCena(JpkZl("100"));
            t->SetStawkaVAT(JpkZl(stawka));
            f->DodajPozycje(t);
        }
        f->SetWynikiAktualne(false);
        dokumenty_.emplace_back(f);
        lista_ = std::make_unique<TwoxTempList>();
        lista_->Add(f);
        const QString p = folder + QStringLiteral("JPK_FA stawki.xml");
        TEksport_JPK e;
        GenerujJPK_FA(*lista_, p, false, EncodeDateTime(2025, 10, 1), EncodeDateTime(2025, 10, 31), e);
        return p;
    }

private:
    std::vector<std::unique_ptr<TFaktura>> dokumenty_;
    std::unique_ptr<TwoxTempList> lista_;
};

// The lines of a message, each without the blanks its joining put around it.
QStringList linieKomunikatu(const QString& tekst)
{
    QStringList out;
    for (const QString& l : tekst.split(QStringLiteral("\r\n")))
        out << l.trimmed();
    return out;
}

QByteArray zAtrybutami(QByteArray xml, const QByteArray& element, int n)
{
    QByteArray atrybuty;
    atrybuty.reserve(n * 12);
    for (int i = 0; i < n; ++i)
        atrybuty += " a" + QByteArray::number(i) + "=\"1\"";
    const qsizetype at = xml.indexOf(QByteArray("<" + element + ">"));
    EXPECT_GE(at, 0) << element.constData();
    xml.insert(at + 1 + element.size(), atrybuty);
    return xml;
}

int liniaElementu(const QByteArray& xml, const QByteArray& element)
{
    return int(xml.left(xml.indexOf(QByteArray("<" + element + " "))).count('\n')) + 1;
}

// A million attributes on one element of a JPK_V7 (about 12 MB) and a hundred thousand on a
// JPK_FA: each import refuses the file at once and says why; nothing is added.
TEST_F(JpkGranice, AnElementWithAMillionAttributesIsRefusedAtOnce)
{
    const QByteArray v7 = zAtrybutami(czytaj(plikV7()), "Naglowek", 1000000);
    ASSERT_GT(v7.size(), 11000000);
    const QString plik = zapiszPlik(QStringLiteral("v7 atrybuty.xml"), v7);
    TMiesiacVAT m(0, nullptr);
    m.SetMiesiac(EncodeDateTime(2025, 11, 1));
    odpowiedzi({true});
    QString blad;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(uruchomImport([&] { ImportujJPK_V7(&m, plik); }, blad));
    EXPECT_LT(t.elapsed(), 3000) << "the import took " << t.elapsed() << " ms";
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie mogę odczytać pliku JPK_V7."))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("element <Naglowek> w linii %1 ma więcej niż 256 atrybutów").arg(liniaElementu(v7, "Naglowek"))))
        << blad.toStdString();
    EXPECT_EQ(m.Wpisy()->Count(), 0);

    const QByteArray fa = zAtrybutami(czytaj(plikFA(QStringLiteral("FV 6/10"), {"23"})), "Faktura", 100000);
    const QString plikFa = zapiszPlik(QStringLiteral("fa atrybuty.xml"), fa);
    blad.clear();
    t.restart();
    EXPECT_FALSE(uruchomImport([&] { ImportujJPK_FA(plikFa); }, blad));
    EXPECT_LT(t.elapsed(), 3000) << "the import took " << t.elapsed() << " ms";
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie mogę odczytać pliku JPK_FA."))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("element <Faktura> w linii %1 ma więcej niż 256 atrybutów")
                                  .arg(liniaElementu(fa, "Faktura"))))
        << blad.toStdString();
    EXPECT_EQ(BazaFaktur()->Count(), 0);
}

// The reading takes no more memory than the size bound allows: a link to /dev/zero that was
// read would stop at this limit instead of the machine's.
struct PamiecOgraniczona {
    rlimit dawny{};
    PamiecOgraniczona()
    {
#if !defined(__SANITIZE_ADDRESS__)
        ::getrlimit(RLIMIT_AS, &dawny);
        rlimit lim = dawny;
        lim.rlim_cur = rlim_t(16) << 30;
        ::setrlimit(RLIMIT_AS, &lim);
#endif
    }
    ~PamiecOgraniczona()
    {
#if !defined(__SANITIZE_ADDRESS__)
        ::setrlimit(RLIMIT_AS, &dawny);
#endif
    }
};

TEST_F(JpkGranice, AFileThatIsADeviceOrAPipeIsNotRead)
{
    const QString zero = folder + QStringLiteral("zero JPK.xml");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    const QString potok = folder + QStringLiteral("potok JPK.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(potok).constData(), 0600), 0);
    const PamiecOgraniczona pamiec;
    for (const QString& plik : {zero, potok}) {
        SCOPED_TRACE(plik.toStdString());
        const QString powod = QStringLiteral("Plik XML %1: to nie jest zwykły plik (urządzenie, potok lub gniazdo), program go nie czyta.")
                                  .arg(plik);
        TMiesiacVAT m(0, nullptr);
        m.SetMiesiac(EncodeDateTime(2025, 11, 1));
        QString blad;
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(uruchomImport([&] { ImportujJPK_V7(&m, plik); }, blad));
        EXPECT_EQ(linieKomunikatu(blad), (QStringList{QStringLiteral("Nie mogę odczytać pliku JPK_V7."), powod})) << blad.toStdString();
        blad.clear();
        EXPECT_FALSE(uruchomImport([&] { ImportujJPK_FA(plik); }, blad));
        EXPECT_EQ(linieKomunikatu(blad), (QStringList{QStringLiteral("Nie mogę odczytać pliku JPK_FA."), powod})) << blad.toStdString();
        EXPECT_LT(t.elapsed(), 2000);
    }
}

// The schema's rates (P_12 of JPK_FA(4)): the numbers are rates in percent, "zw" is exempt
// ("zwolnione z opodatkowania"), "oo" reverse charge ("odwrotne obciążenie"), "np" outside the
// country ("niepodlegające opodatkowaniu"); each comes in as the program's own kind of rate.
TEST_F(JpkGranice, EachRateOfTheSchemaComesInAsItsKind)
{
    struct Stawka {
        const char* wPliku;
        const char* stawka;      // as the program keeps it
        const char* nazwa;       // as the program names it
    };
    const Stawka stawki[] = {
        {"23", "23", "23%"}, {"8", "8", "8%"},          {"5", "5", "5%"},           {"0", "0", "0%"},
        {"zw", "-1", "zw."}, {"oo", "-4", "odwr.obc."}, {"np", "-2", "nie podl."},
    };
    int n = 0;
    for (const Stawka& s : stawki) {
        SCOPED_TRACE(s.wPliku);
        const QString numer = QStringLiteral("FV %1/10").arg(++n);
        const QString plik = plikFA(numer, {s.stawka});
        ASSERT_TRUE(czytaj(plik).contains(QByteArray(QByteArray("<P_12>") + s.wPliku + "</P_12>"))) << czytaj(plik).constData();
        odpowiedzi({true});
        QString blad;
        int dodane = 0;
        ASSERT_TRUE(uruchomImport([&] { dodane = ImportujJPK_FA(plik); }, blad)) << blad.toStdString();
        ASSERT_EQ(dodane, 1) << teksty().join('\n').toStdString();
        auto* z = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgNumeru(numer));
        ASSERT_NE(z, nullptr);
        ASSERT_EQ(z->IlePozycji(), 1);
        EXPECT_EQ(VatRateText(z->Pozycja(0)->StawkaVAT()), QString::fromUtf8(s.nazwa));
    }
}

// Any other text of P_12 refuses the whole file with the invoice, the line and the text named;
// no invoice is added.
TEST_F(JpkGranice, ARateNotOfTheSchemaRefusesTheFileNamingInvoiceLineAndText)
{
    const QByteArray dobry = czytaj(plikFA(QStringLiteral("FV 6/10"), {"23", "8"}));
    ASSERT_TRUE(dobry.contains("<P_12>8</P_12>"));
    struct Zla {
        const char* tekst;
        const char* powod;
    };
    const Zla zle[] = {
        {"abc", "„abc” nie jest stawką podatku"},   {"np I", "„np I” nie jest stawką podatku"},
        {"0 KR", "„0 KR” nie jest stawką podatku"}, {"zw.", "„zw.” nie jest stawką podatku"},
        {"ZW", "„ZW” nie jest stawką podatku"},     {"23%", "„23%” nie jest stawką podatku"},
        {"5.5", "„5.5” nie jest stawką podatku"},   {"", "pole jest puste, a powinno zawierać stawkę podatku."},
    };
    for (const Zla& z : zle) {
        SCOPED_TRACE(z.tekst);
        QByteArray t = dobry;
        t.replace(QByteArray("<P_12>8</P_12>"), QByteArray(QByteArray("<P_12>") + z.tekst + "</P_12>"));
        const QString plik = zapiszPlik(QStringLiteral("zła stawka.xml"), t);
        JpkKomunikaty::instance().shown.clear();
        odpowiedzi({true});
        QString blad;
        EXPECT_FALSE(uruchomImport([&] { ImportujJPK_FA(plik); }, blad));
        const QString wiersz = QStringLiteral("Wiersz faktury nr 2 (FV 6/10), pole P_12: ") + QString::fromUtf8(z.powod) +
                               (QByteArray(z.tekst).isEmpty()
                                    ? QString()
                                    : QStringLiteral(", jaką dopuszcza schemat JPK_FA (23, 22, 8, 7, 5, 4, 3, 0, zw, oo, np)."));
        EXPECT_EQ(linieKomunikatu(blad), (QStringList{QStringLiteral("Nie zaimportowano pliku JPK_FA."), wiersz,
                                                      QStringLiteral("Nie dodano żadnych faktur.")}))
            << blad.toStdString();
        for (const QString& s : teksty())
            EXPECT_FALSE(s.contains(QStringLiteral("Dodano"))) << s.toStdString();
        EXPECT_EQ(BazaFaktur()->Count(), 0);
    }
}

} // namespace
