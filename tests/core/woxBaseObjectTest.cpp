#include "CoreFixtures.h"

#include "core/woxNazwyKlas.h"
#include "core/woxObjectList.h"
#include "core/woxStrings.h"

#include <gtest/gtest.h>

namespace {

class TStoreFaktury : public T_woxList {
public:
    bool IsStore() const override { return true; }
    QString GetListName() const override { return QStringLiteral("Faktury"); }
};

class TKsefDoc : public TTestDoc {
public:
    bool IsKsefDocument() const override { return true; }
};

class FakePanel : public IDanePanel {
public:
    void ShowDane(TWoxBaseObject* d, TWoxBaseObject*) override { shown = d; }
    bool IsDaneChanged() const override { return changed; }
    TWoxBaseObject* PanelDane() override { return &dane; }
    TWoxBaseObject* shown = nullptr;
    bool changed = false;
    TTestDane dane;
};

// A grid row that counts how often it is freed.
class CountedRow : public TwoxFakeRowBase {
public:
    explicit CountedRow(int& freed) : freed_(freed) {}
    ~CountedRow() override { ++freed_; }
    bool IsFilledFor(const void* grid, const TWoxBaseObject&) const override { return grid == this; }

private:
    int& freed_;
};

// A record whose PDF takes a while: it notes whether the hourglass was up while it was made.
class TWolnyPdf : public TTestDoc {
public:
    using TTestDoc::TTestDoc;
    QString plik;
    bool blad = false;
    bool klepsydraPrzyRobieniu = false;
    QString GetPdfFileName() const override { return plik; }
    bool MakePdf(const QString&) override;
};

bool klepsydraWidoczna = false;

bool TWolnyPdf::MakePdf(const QString&)
{
    klepsydraPrzyRobieniu = klepsydraWidoczna;
    if (blad)
        throw Exception(QStringLiteral("drukarka PDF odmówiła"));
    return true;
}

} // namespace

// What a record makes on first use (grid row, property list, party record, panel) is made only
// when asked for, survives a copy into a record that has none, is dropped by a change where it is
// a cache, and is freed once with the record.
TEST(DataObject, ExtrasMadeOnFirstUseAreFreedOnce)
{
    struct Case {
        const char* name;
        bool row, list, party, panel;
    } cases[] = {
        {"nothing", false, false, false, false}, {"grid row", true, false, false, false},
        {"property list", false, true, false, false}, {"party record", false, false, true, false},
        {"panel", false, false, false, true}, {"everything", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int freed = 0;
        FakePanel panel;
        {
            auto doc = std::make_unique<TTestDoc>();
            doc->SetNumer(QStringLiteral("FV/1"));
            doc->OnChanged = nullptr;
            EXPECT_FALSE(doc->MaDodatki()) << "a plain record carries none";
            if (c.party)
                static_cast<TTestDane*>(doc->GetOdbiorca())->SetNazwa(QStringLiteral("ACME"));
            if (c.panel)
                doc->AttachNadawcaPanel(&panel);
            int props = 0;
            if (c.list)
                props = doc->PropCount();
            const void* row = nullptr;
            if (c.row) {
                auto r = std::make_unique<CountedRow>(freed);
                row = r.get();
                doc->SetFakeRow(std::move(r));
            }
            EXPECT_EQ(doc->MaDodatki(), c.row || c.list || c.party || c.panel);
            EXPECT_EQ(doc->IsFakeRowOf(row), c.row);

            TTestDoc copy;
            copy.CopyDaneFrom(doc.get());
            EXPECT_EQ(copy.OdbiorcaIfAny() != nullptr, c.party);
            EXPECT_EQ(copy.NadawcaIfAny() != nullptr, c.panel) << "the panel showed the sender's record";
            EXPECT_EQ(copy.MaDodatki(), c.party || c.panel) << "a copy takes the party records and nothing else";
            if (c.party) {
                EXPECT_NE(copy.OdbiorcaIfAny(), doc->OdbiorcaIfAny());
                EXPECT_EQ(static_cast<TTestDane*>(copy.OdbiorcaIfAny())->Nazwa(), QStringLiteral("ACME"));
            }

            doc->SetNumer(QStringLiteral("FV/2"));
            EXPECT_EQ(freed, c.row ? 1 : 0) << "a change drops the grid row";
            EXPECT_FALSE(doc->IsFakeRowOf(row));
            EXPECT_EQ(doc->MaDodatki(), c.party || c.panel) << "and lets the extras go when nothing else is in them";
            if (c.list)
                EXPECT_EQ(doc->PropCount(), props) << "the property list is built again";
            EXPECT_EQ(doc->GetPropValueText(QStringLiteral("Numer")), QStringLiteral("FV/2"));
            if (c.row)
                doc->SetFakeRow(std::make_unique<CountedRow>(freed));
        }
        EXPECT_EQ(freed, c.row ? 2 : 0) << "the last row goes with the record";
    }
}

// A kind of record that names itself is named so in the messages; one without a name is only
// "Obiekt", never its class.
TEST(DataObject, DeleteMessagesNameTheKindInPolish)
{
    DodajNazweWlasnaObiektow([](const TObject& o) {
        return dynamic_cast<const TKsefDoc*>(&o) ? QStringLiteral("Faktura KSeF") : QString();
    });
    TKsefDoc nazwany;
    TTestDoc bezNazwy;
    Boxes().clear();
    nazwany.SetUsuniety(true);
    bezNazwy.SetUsuniety(true);
    ASSERT_EQ(Boxes().shown.size(), 2);
    EXPECT_TRUE(Boxes().shown[0].text.startsWith(QStringLiteral("Obiekt Faktura KSeF został oznaczony jako usunięty.")))
        << Boxes().shown[0].text.toStdString();
    EXPECT_TRUE(Boxes().shown[1].text.startsWith(QStringLiteral("Obiekt został oznaczony jako usunięty.")))
        << Boxes().shown[1].text.toStdString();
    EXPECT_FALSE(Boxes().shown[1].text.contains(QStringLiteral("TTestDoc")));
}

TEST(DataObject, DeleteAndRestoreTellOnlyOfARealChange)
{
    TTestDoc doc;
    Boxes().clear();
    doc.SetUsuniety(true);
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown.first().text.startsWith(QStringLiteral("Obiekt został oznaczony jako usunięty.")));
    EXPECT_TRUE(Boxes().shown.first().text.contains(QStringLiteral("Numer wersji: 1")));
    doc.SetUsuniety(true);
    EXPECT_EQ(Boxes().shown.size(), 1) << "nothing changed, nothing shown";
    doc.Quiet = true;
    doc.SetUsuniety(false);
    EXPECT_EQ(Boxes().shown.size(), 1) << "quiet bulk operation";
    EXPECT_FALSE(doc.GetUsuniety());
    doc.Quiet = false;
    doc.SetUsuniety(true);
    doc.SetUsuniety(false);
    ASSERT_EQ(Boxes().shown.size(), 3);
    EXPECT_TRUE(Boxes().shown.last().text.startsWith(QStringLiteral("Obiekt został przywrócony.")));
    doc.SetWprowadzonyDoObrotu(false);
    EXPECT_TRUE(Boxes().shown.last().text.startsWith(QStringLiteral("Usunięto informację o wprowadzeniu do obrotu.")));
}

TEST(DataObject, ExportFileNamesStayInsideTheirFolder)
{
    struct Case {
        const char* number;
        int flags;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"FV/12/2026", 0, ".pdf", "TestDoc-FV-12-2026.pdf"},
        {"..\\..\\etc\\passwd", 0, ".pdf", "TestDoc-etc-passwd.pdf"},
        {"../../x", 0, ".json", "TestDoc-x.json"},
        {"A B.C", 0, ".wox", "TestDoc-A-B-C.wox"},
        {"FV/1", 2, ".json", ".json"},
        {"", 0, "/../x", "TestDoc"},
    };
    for (const Case& c : cases) {
        TTestDoc doc;
        doc.SetNumer(QString::fromUtf8(c.number));
        const QString name = doc.GetExportFileName(c.flags, QString::fromUtf8(c.extension));
        EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.number;
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")));
    }
    TTestDoc doc;
    doc.SetsGUID(QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}"));
    EXPECT_EQ(doc.GetExportFileName(3, QStringLiteral(".json")), QStringLiteral("0F8FAD5BD9CB469FA16570867728950E.json"));
}

TEST(DataObject, ClassTitleAndPlaceholders)
{
    // the title names the kind in Polish ("Obiekt" for a kind without a name), never its class
    TStoreFaktury store;
    TTestDoc doc;
    store.AddItem(&doc);
    EXPECT_EQ(doc.GetClassTitle(), QStringLiteral("Obiekt (Faktury)"));
    EXPECT_EQ(doc.ParentBaza(), QStringLiteral("Faktury"));
    doc.SetNumer(QStringLiteral("FV/9"));
    doc.SetData(EncodeDateTime(2026, 5, 1));
    doc.GetIndeks();
    EXPECT_EQ(doc.GetClassTitle(), QStringLiteral("Obiekt (Faktury) · FV/9 · 1-05-2026"));
    TWoxStrings ph;
    doc.FillPlaceholders(ph);
    EXPECT_EQ(ph.Value(QStringLiteral("CLASS")), QStringLiteral("TTestDoc"));
    EXPECT_EQ(ph.Value(QStringLiteral("GUID")), doc.sGUID());
    EXPECT_EQ(ph.Value(QStringLiteral("__WERSJA")), QString::number(doc.Znacznik_Ver()));
}

TEST(DataObject, PartyChangesReachTheOwner)
{
    TTestDoc doc;
    int fired = 0;
    doc.OnChanged = [&](TWoxBaseObject*) { ++fired; };
    auto* odbiorca = dynamic_cast<TTestDane*>(doc.GetOdbiorca());
    ASSERT_TRUE(odbiorca) << "the party record comes from the registered party class";
    EXPECT_EQ(odbiorca->Owner(), &doc);
    odbiorca->SetNazwa(QStringLiteral("ACME"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(fired, 1);

    TTestDoc copy;
    copy.CopyDaneFrom(&doc);
    EXPECT_EQ(static_cast<TTestDane*>(copy.GetOdbiorca())->Nazwa(), QStringLiteral("ACME"));
    EXPECT_NE(copy.GetOdbiorca(), doc.GetOdbiorca());

    FakePanel panel;
    doc.AttachNadawcaPanel(&panel);
    EXPECT_EQ(panel.shown, doc.GetNadawca());
    panel.dane.SetNazwa(QStringLiteral("Sprzedawca"));
    doc.ApplyDanePanelsIf(1);
    EXPECT_EQ(static_cast<TTestDane*>(doc.GetNadawca())->Nazwa(), QString()) << "an unchanged panel is not taken";
    panel.changed = true;
    doc.ApplyDanePanelsIf(1);
    EXPECT_EQ(static_cast<TTestDane*>(doc.GetNadawca())->Nazwa(), QStringLiteral("Sprzedawca"));
}

TEST(IndexEntry, ClientTextsAndSameDocument)
{
    TTestDoc a, b;
    for (TTestDoc* d : {&a, &b}) {
        d->SetNumer(QStringLiteral("FV/1"));
        d->SetKwota(Currency::fromInt(100));
        auto* o = static_cast<TTestDane*>(d->GetOdbiorca());
        o->SetNazwa(QStringLiteral("ACME"));
        o->SetNIP(QStringLiteral("5260250995"));
        o->Settelefon(QStringLiteral("111"));
    }
    TIndeks* ia = a.GetIndeks();
    TIndeks* ib = b.GetIndeks();
    EXPECT_EQ(ia->_ClassName(), QStringLiteral("TestDoc"));
    EXPECT_EQ(ia->NazwaKlienta(), QStringLiteral("ACME"));
    EXPECT_EQ(ia->NIPklienta(), QStringLiteral("5260250995"));
    EXPECT_EQ(ia->Lista2(), 0);
    EXPECT_TRUE(ia->SameAs(ia));
    EXPECT_TRUE(ia->SameAs(ib));
    static_cast<TTestDane*>(b.GetOdbiorca())->Settelefon(QStringLiteral("222"));
    EXPECT_FALSE(ia->SameAs(b.GetIndeks()));
    EXPECT_FALSE(ia->SameAs(nullptr));

    TKsefDoc ksef;
    static_cast<TTestDane*>(ksef.GetOdbiorca())->SetNazwa(QStringLiteral("z rekordu"));
    TIndeks* ik = ksef.GetIndeks();
    ik->KlientNazwa = QStringLiteral("z e-faktury");
    EXPECT_EQ(ik->NazwaKlienta(), QStringLiteral("z e-faktury"));
    EXPECT_EQ(ik->Client(), nullptr);

    TTestDoc longOne;
    longOne.SetNumer(QStringLiteral("FV/2026/12/000123 korekta do faktury zaliczkowej"));
    static_cast<TTestDane*>(longOne.GetOdbiorca())->SetNazwa(QStringLiteral("Przedsiębiorstwo Handlowo Usługowe Kowalski"));
    const QString shortText = longOne.GetIndeks()->DescriptionText(true);
    EXPECT_LE(shortText.size(), 49);
    EXPECT_TRUE(shortText.endsWith(QChar(0x2026)));
    const QString longText = a.GetIndeks()->DescriptionText(false);
    // the kind in Polish ("Obiekt" for a kind without a name), never its class
    EXPECT_EQ(longText, QStringLiteral("Obiekt\r\nFV/1\r\nFV/1\r\nACME\r\n100,– zł\r\n---"));
}

TEST(DataObject, OpisDokumentuLines)
{
    TTestDoc doc;
    doc.SetNumer(QStringLiteral("FV/3"));
    doc.SetData(EncodeDateTime(2026, 2, 1));
    static_cast<TTestDane*>(doc.GetOdbiorca())->SetNazwa(QStringLiteral("ACME"));
    TListRec rec;
    doc.OpisDokumentu(rec);
    ASSERT_TRUE(rec.Ready);
    EXPECT_EQ(rec.Strings->Lines(), (QStringList{QStringLiteral("Obiekt"), QStringLiteral("FV/3 z dnia 1-02-2026"),
                                                 QStringLiteral("kontrahent\tACME"), QStringLiteral("NIP\t"),
                                                 QStringLiteral("stany\t\tniepełne")}));
}

// Making a missing PDF shows the hourglass and takes it away after, on an error too.
TEST(DataObject, EnsurePdfShowsTheHourglassWhileThePdfIsMade)
{
    const auto dawny = AppHooks.Hourglass;
    AppHooks.Hourglass = [](bool on) { klepsydraWidoczna = on; };
    for (const bool blad : {false, true}) {
        TWolnyPdf d;
        d.plik = QStringLiteral("/nie/ma/takiego/pliku.pdf");
        d.blad = blad;
        if (blad)
            EXPECT_THROW(d.EnsurePdf(), Exception);
        else
            d.EnsurePdf();
        EXPECT_TRUE(d.klepsydraPrzyRobieniu) << blad;
        EXPECT_FALSE(klepsydraWidoczna) << blad;
    }
    AppHooks.Hourglass = dawny;
}
