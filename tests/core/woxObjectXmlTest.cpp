#include "CoreFixtures.h"
#include "TestEnv.h"
#include "core/woxObjectList.h"
#include "core/woxObjectXml.h"
#include "core/woxXML.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stand-ins of the store layer's record base and stored list; the writer knows them by name.
class TwoxCustomCommonObject : public TWoxObject {
    WOX_CLASS(TwoxCustomCommonObject, TWoxObject)
public:
    using TWoxObject::TWoxObject;
};

class TWoxList : public T_woxList {
    WOX_CLASS(TWoxList, T_woxList)
public:
    using T_woxList::T_woxList;
};

class TOxKlient : public TWoxBaseObject {
    WOX_CLASS(TOxKlient, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;
    QString Nazwisko() const { return nazwisko_; }
    void SetNazwisko(const QString& v) { nazwisko_ = v; }
    QString email() const { return email_; }
    void Setemail(const QString& v) { email_ = v; }

private:
    QString nazwisko_, email_;
};

enum class TOxStan { Nowa, Wyslana, Zaplacona };

class TOxPozycja : public TWoxBaseObject {
    WOX_CLASS(TOxPozycja, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;
    QString Towar() const { return towar_; }
    void SetTowar(const QString& v) { towar_ = v; }
    Currency Cena() const { return cena_; }
    void SetCena(Currency v) { cena_ = v; }

private:
    QString towar_;
    Currency cena_;
};

class TOxUmowa : public TwoxCustomCommonObject {
    WOX_CLASS(TOxUmowa, TwoxCustomCommonObject)
public:
    explicit TOxUmowa(int mode = 0, TwoxSimpleObject* owner = nullptr) : TwoxCustomCommonObject(mode, owner)
    {
        pozycja_.SetTowar(QString());
    }
    QString Numer() const { return numer_; }
    void SetNumer(const QString& v) { numer_ = v; }
    QString Opis() const { return opis_; }
    void SetOpis(const QString& v) { opis_ = v; }
    QString Uwagi() const { return uwagi_; }
    void SetUwagi(const QString& v) { uwagi_ = v; }
    QString LoginSklepu() const { return login_; }
    void SetLoginSklepu(const QString& v) { login_ = v; }
    QString HasloSklepu() const { return haslo_; }
    void SetHasloSklepu(const QString& v) { haslo_ = v; }
    QString PlikBase64() const { return b64_; }
    void SetPlikBase64(const QString& v) { b64_ = v; }
    TDateTime Data() const { return data_; }
    void SetData(TDateTime v) { data_ = v; }
    Currency Kwota() const { return kwota_; }
    void SetKwota(Currency v) { kwota_ = v; }
    int Ilosc() const { return ilosc_; }
    void SetIlosc(int v) { ilosc_ = v; }
    qint64 Duza() const { return duza_; }
    void SetDuza(qint64 v) { duza_ = v; }
    double Waga() const { return waga_; }
    void SetWaga(double v) { waga_ = v; }
    bool Zaplacona() const { return zaplacona_; }
    void SetZaplacona(bool v) { zaplacona_ = v; }
    TOxStan Stan() const { return stan_; }
    void SetStan(TOxStan v) { stan_ = v; }
    QString Podsumowanie() const { return QStringLiteral("umowa ") + numer_; }
    TOxPozycja* Pozycja() const { return const_cast<TOxPozycja*>(&pozycja_); }
    void SetPozycja(TOxPozycja*) {}

private:
    QString numer_, opis_, uwagi_, login_, haslo_, b64_;
    TDateTime data_ = 0;
    Currency kwota_;
    int ilosc_ = 0;
    qint64 duza_ = 0;
    double waga_ = 0;
    bool zaplacona_ = false;
    TOxStan stan_ = TOxStan::Nowa;
    TOxPozycja pozycja_{1, nullptr};
};

// An object whose value cannot be read at the moment of writing.
class TOxZepsuty : public TWoxBaseObject {
    WOX_CLASS(TOxZepsuty, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;
    QString Wartosc() const { throw Exception(QStringLiteral("nie do odczytania")); }
    void SetWartosc(const QString&) {}
};

} // namespace

WOX_DEFINE_CLASS(TOxZepsuty, WOX_PROP(Wartosc, Wartosc, SetWartosc))
WOX_DEFINE_CLASS(TwoxCustomCommonObject)
WOX_DEFINE_CLASS(TWoxList)
WOX_DEFINE_CLASS(TOxKlient, WOX_PROP(Nazwisko, Nazwisko, SetNazwisko), WOX_PROP(email, email, Setemail))
WOX_DEFINE_CLASS(TOxPozycja, WOX_PROP(Towar, Towar, SetTowar), WOX_PROP(Cena, Cena, SetCena))
WOX_DEFINE_CLASS(TOxUmowa,
    WOX_PROP(Numer, Numer, SetNumer), WOX_PROP(Opis, Opis, SetOpis), WOX_PROP(Uwagi, Uwagi, SetUwagi),
    WOX_PROP(LoginSklepu, LoginSklepu, SetLoginSklepu), WOX_PROP(HasloSklepu, HasloSklepu, SetHasloSklepu),
    WOX_PROP(PlikBase64, PlikBase64, SetPlikBase64), WOX_DATE(Data, Data, SetData), WOX_PROP(Kwota, Kwota, SetKwota),
    WOX_PROP(Ilosc, Ilosc, SetIlosc), WOX_PROP(Duza, Duza, SetDuza), WOX_PROP(Waga, Waga, SetWaga),
    WOX_PROP(Zaplacona, Zaplacona, SetZaplacona),
    WOX_ENUM(Stan, Stan, SetStan, QStringLiteral("Nowa"), QStringLiteral("Wyslana"), QStringLiteral("Zaplacona")),
    WOX_PROP_RO(Podsumowanie, Podsumowanie), WOX_PROP(Pozycja, Pozycja, SetPozycja))

namespace {

constexpr quint16 oxUmowaId = 30101;

class ObjectXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        if (!FindClassById(oxUmowaId))
            ZarejestrujKlaseWBazach(TOxUmowa::StaticClass(), oxUmowaId, TwoxTypBazySet());
        u.SetNumer(QStringLiteral("U/7/2026"));
        u.SetOpis(QStringLiteral("Dostawa dla Kowalskiego"));
        u.SetUwagi(QStringLiteral("dzwonić rano"));
        u.SetLoginSklepu(QStringLiteral("sklep-admin"));
        u.SetHasloSklepu(QStringLiteral("Tajne!123"));
        u.SetPlikBase64(QStringLiteral("QUJD"));
        u.SetData(QDateToDateTime(QDate(2026, 3, 2)) + 0.5);
        u.SetKwota(Currency::fromUnits(12345678));
        u.SetIlosc(-3);
        u.SetDuza(Q_INT64_C(9000000000));
        u.SetWaga(0.1);
        u.SetZaplacona(true);
        u.SetStan(TOxStan::Zaplacona);
        u.Pozycja()->SetTowar(QStringLiteral("Mąka"));
        u.Pozycja()->SetCena(Currency::fromUnits(45000));
        TOxKlient k;
        k.SetNazwisko(QStringLiteral("Kowalski"));
        k.Setemail(QStringLiteral("jan@example.pl"));
        u.SetOdbiorca(&k);
    }

    QString xmlOf(bool anonymize, bool base64)
    {
        return ObjectToXmlString(&u, nullptr, base64, anonymize);
    }

    TOxUmowa u;
};

} // namespace

TEST_F(ObjectXml, PropertiesRoundTripAndSecretsNeverLeave)
{
    const QString xml = xmlOf(false, true);
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--woxvelto-->\n"
                                              "<!DOCTYPE TOxUmowa SYSTEM \"\">\n<TOxUmowa GUID=\"{")))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("Tajne!123")));
    EXPECT_FALSE(xml.contains(QStringLiteral("sklep-admin")));
    EXPECT_TRUE(xml.contains(QStringLiteral("\t<Stan>Zaplacona</Stan>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("\t<Zaplacona>True</Zaplacona>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("\t<Kwota>1234.5678</Kwota>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("iso=\"2026-03-02T12:00:00\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<PlikBase64>QUJD</PlikBase64>")));
    // a computed value (no setter) stands apart under _funkcje, before the properties
    const qsizetype funkcje = xml.indexOf(QStringLiteral("\t<_funkcje>\n")), koniec = xml.indexOf(QStringLiteral("\t</_funkcje>\n"));
    const qsizetype podsumowanie = xml.indexOf(QStringLiteral("\t\t<Podsumowanie>umowa U/7/2026</Podsumowanie>\n"));
    EXPECT_TRUE(funkcje >= 0 && funkcje < podsumowanie && podsumowanie < koniec) << xml.toStdString();
    EXPECT_LT(koniec, xml.indexOf(QStringLiteral("<Numer>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Pozycja>(TOxPozycja)\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<_indeks")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Kontrahent")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Nazwisko=\"Kowalski\"")));

    TOxUmowa back;
    back.SetLoginSklepu(QStringLiteral("bez zmian"));
    QBuffer buffer;
    buffer.setData(xml.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(LoadObjectXmlStream(&back, buffer, nullptr));
    EXPECT_EQ(back.Numer(), u.Numer());
    EXPECT_EQ(back.Opis(), u.Opis());
    EXPECT_EQ(back.Data(), u.Data());
    EXPECT_EQ(back.Kwota(), u.Kwota());
    EXPECT_EQ(back.Ilosc(), -3);
    EXPECT_EQ(back.Duza(), u.Duza());
    EXPECT_EQ(back.Waga(), 0.1);
    EXPECT_TRUE(back.Zaplacona());
    EXPECT_EQ(back.Stan(), TOxStan::Zaplacona);
    EXPECT_EQ(back.Pozycja()->Towar(), QStringLiteral("Mąka"));
    EXPECT_EQ(back.Pozycja()->Cena(), Currency::fromUnits(45000));
    EXPECT_EQ(back.LoginSklepu(), QStringLiteral("bez zmian"));
    EXPECT_EQ(back.HasloSklepu(), QString());
}

// A text holding markup characters goes into the document escaped and comes back whole: an HTML
// note, a comparison, an entity written out and a lone "<" are kept as typed, not made plain text.
TEST_F(ObjectXml, ATextWithMarkupCharactersComesBackWhole)
{
    const struct {
        const char* opis;
        QString tekst;
        QString wPliku;
    } cases[] = {
        {"HTML note", QStringLiteral("<b>pilne</b><br>do piątku"), QStringLiteral("&lt;b&gt;pilne&lt;/b&gt;&lt;br&gt;do piątku")},
        {"comparison", QStringLiteral("rabat gdy kwota < 100 & > 10"), QStringLiteral("rabat gdy kwota &lt; 100 &amp; &gt; 10")},
        {"entity as text", QStringLiteral("&lt; to znak mniejszości"), QStringLiteral("&amp;lt; to znak mniejszości")},
        {"lone sign", QStringLiteral("<"), QStringLiteral("&lt;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opis);
        u.SetOpis(c.tekst);
        const QString xml = xmlOf(false, false);
        EXPECT_TRUE(xml.contains(QStringLiteral("<Opis>") + c.wPliku + QStringLiteral("</Opis>"))) << xml.toStdString();
        TOxUmowa back;
        QBuffer buffer;
        buffer.setData(xml.toUtf8());
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(LoadObjectXmlStream(&back, buffer, nullptr));
        EXPECT_EQ(back.Opis(), c.tekst);
    }
}

// The index entry's amount is a plain number (no trailing zeros, the program's decimal mark).
TEST_F(ObjectXml, TheIndexAmountIsAPlainNumber)
{
    const struct {
        qint64 units;
        const char* text;
    } cases[] = {{12345000, "1234,5"}, {10000000, "1000"}, {-5000, "-0,5"}};
    for (const auto& c : cases) {
        u.GetIndeks()->Kwota = Currency::fromUnits(c.units);
        const QString xml = xmlOf(false, false);
        EXPECT_TRUE(xml.contains(QStringLiteral("Kwota=\"%1\"").arg(QString::fromLatin1(c.text)))) << c.text << "\n" << xml.toStdString();
    }
}

TEST_F(ObjectXml, AnonymisedRecordDropsPersonalData)
{
    const QString xml = xmlOf(true, false);
    EXPECT_TRUE(xml.contains(QStringLiteral("<!--woxvelto zanonimizowany-->")));
    for (const char* gone : {"_indeks", "_lista", "Kontrahent", "<Uwagi>", "Dostawa dla Kowalskiego", "PlikBase64",
                             "Tajne!123", "sklep-admin"})
        EXPECT_FALSE(xml.contains(QString::fromUtf8(gone))) << gone;
    EXPECT_TRUE(xml.contains(QStringLiteral("<Numer>U/7/2026</Numer>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Podsumowanie>umowa U/7/2026</Podsumowanie>")));   // no setter, still written
}

TEST_F(ObjectXml, RecordHeaderOnlyAtTheRootAndItemsOfAStoredList)
{
    TWoxList list;
    auto* first = new TOxUmowa;
    first->SetNumer(QStringLiteral("A/1"));
    auto* second = new TOxUmowa;
    second->SetNumer(QStringLiteral("A/2"));
    second->SetUsuniety(true);
    list.Add(first);
    list.Add(second);

    TXmlDocument doc;
    BuildObjectXmlDocument(first, doc, false, true);
    TXmlNode* root = doc.Root();
    EXPECT_FALSE(root->AttributeByName(QStringLiteral("utworzono")).isEmpty());
    TXmlNode* zn = root->FindChild(QStringLiteral("_znacznik"));
    ASSERT_NE(zn, nullptr);
    EXPECT_EQ(zn->AttributeByName(QStringLiteral("classId")), QString::number(oxUmowaId));
    EXPECT_EQ(zn->AttributeByName(QStringLiteral("idx")), QStringLiteral("0"));
    EXPECT_TRUE(zn->HasAttribute(QStringLiteral("Długość")));

    BuildObjectXmlDocument(&list, doc, false, true);
    ASSERT_EQ(doc.Root()->ElementCount(), 2);
    TXmlNode* item = doc.Root()->Elements(1);
    EXPECT_EQ(item->Name, QStringLiteral("TOxUmowa"));
    EXPECT_EQ(item->AttributeByName(QStringLiteral("Usunięty")), QStringLiteral("True"));
    EXPECT_FALSE(item->HasAttribute(QStringLiteral("utworzono")));
    EXPECT_EQ(item->FindChild(QStringLiteral("_znacznik")), nullptr);
    EXPECT_EQ(XmlChildValue(item, QStringLiteral("Numer")), QStringLiteral("A/2"));

    // and the list reads back item by item
    const QString file = testenv::makeDir(QStringLiteral("oxml")) + QStringLiteral("/lista.xml");
    SaveObjectXmlFile(&list, file, nullptr);
    TWoxList back;
    ASSERT_TRUE(LoadObjectXmlFile(&back, file, nullptr));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(static_cast<TOxUmowa*>(back.GetItem(1))->Numer(), QStringLiteral("A/2"));
    back.FreeAll();
    list.FreeAll();
}

TEST_F(ObjectXml, EmptyValuesWriteNoElementsAndBadValuesAreSkipped)
{
    TOxUmowa empty;
    TXmlDocument doc;
    BuildObjectXmlDocument(&empty, doc, true, true);
    for (const char* none : {"Data", "Kwota", "Ilosc", "Zaplacona", "Stan", "Towar", "Cena", "Numer"})
        EXPECT_EQ(doc.Root()->FindChild(QString::fromLatin1(none)), nullptr) << none;

    TOxUmowa target;
    TXmlDocument in;
    in.LoadFromBytes("<TOxUmowa><Ilosc>dużo</Ilosc><Stan>Nieznany</Stan><Kwota>1.23456</Kwota>"
                     "<numer>N/1</numer><Zaplacona>True</Zaplacona></TOxUmowa>");
    EXPECT_TRUE(LoadObjectXmlNode(&target, in.Root(), nullptr));
    EXPECT_EQ(target.Ilosc(), 0);
    EXPECT_EQ(target.Stan(), TOxStan::Nowa);
    EXPECT_EQ(target.Kwota(), Currency());
    EXPECT_EQ(target.Numer(), QStringLiteral("N/1"));   // names match ignoring case
    EXPECT_TRUE(target.Zaplacona());
}

// A document that cannot be made is reported once and leaves the file as it was, instead of an
// empty file in its place.
TEST_F(ObjectXml, AFailedDocumentLeavesTheFileAsItWas)
{
    const QString plik = testenv::makeDir(QStringLiteral("xml_obiektu")) + QStringLiteral("/obiekt.xml");
    SaveObjectXmlFile(&u, plik, nullptr);
    QFile przed(plik);
    ASSERT_TRUE(przed.open(QIODevice::ReadOnly));
    const QByteArray dobry = przed.readAll();
    przed.close();
    ASSERT_FALSE(dobry.isEmpty());
    Boxes().clear();
    TOxZepsuty z(0, nullptr);
    EXPECT_THROW(SaveObjectXmlFile(&z, plik, nullptr), EAbort);
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown.first().text.startsWith(QStringLiteral("Nie udało się pobrać zawartości obiektu")));
    QFile po(plik);
    ASSERT_TRUE(po.open(QIODevice::ReadOnly));
    EXPECT_EQ(po.readAll(), dobry);
}
