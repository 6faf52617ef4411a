/*
 * Drives property sheet rows against one small published object and checks what they show, accept,
 * refuse and write back. A test usually sets a backing field directly, builds a row that finds its
 * property by name, and then reads the row or writes through it. Rows look at the object at the
 * moment of each call, so one row can be asked again after the object has changed. The check
 * services, the debug hook and the scripted message list are shared by the whole program, so the
 * fixture resets them around each test.
 */
#include "ui/woxPS.h"

#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxDefs.h"
#include "ui/woxInputBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The object whose properties the rows edit. Its backing fields are public so that a test can set
// or inspect a value without going through the row under test.
class TPsProba : public TWoxBaseObject {
    WOX_CLASS(TPsProba, TWoxBaseObject)
public:
    explicit TPsProba(int mode = 2, TwoxSimpleObject* owner = nullptr) : TWoxBaseObject(mode, owner) {}
    QString Nazwa() const { return nazwa; }
    void SetNazwa(const QString& v) { nazwa = v; }
    QString NIP() const { return nip; }
    void SetNIP(const QString& v) { nip = v; }
    int Ilosc() const { return ilosc; }
    void SetIlosc(int v) { ilosc = v; }
    Currency Kwota() const { return kwota; }
    void SetKwota(Currency v) { kwota = v; }
    TDateTime Data() const { return data; }
    void SetData(TDateTime v) { data = v; }
    bool Aktywny() const { return aktywny; }
    void SetAktywny(bool v) { aktywny = v; }
    QString Plik() const { return plik; }
    void SetPlik(const QString& v) { plik = v; }
    // With no setter, this is the property used for every read-only case: the row must refuse
    // edits, and the kind guess must report it as read-only.
    QString Opis() const { return QStringLiteral("stały"); }

    QString nazwa, nip, plik;
    int ilosc = 0;
    Currency kwota;
    TDateTime data = 0;
    bool aktywny = false;
};

} // namespace

// Rows and GuessKind look properties up by the first name in each entry, so it must match the
// strings used in the tests. Brak is deliberately absent and serves as the unknown name.
WOX_DEFINE_CLASS(TPsProba,
    WOX_PROP(Nazwa, Nazwa, SetNazwa),
    WOX_PROP(NIP, NIP, SetNIP),
    WOX_PROP(Ilosc, Ilosc, SetIlosc),
    WOX_PROP(Kwota, Kwota, SetKwota),
    WOX_DATE(Data, Data, SetData),
    WOX_PROP(Aktywny, Aktywny, SetAktywny),
    WOX_PROP(Plik, Plik, SetPlik),
    WOX_PROP_RO(Opis, Opis))

namespace {

struct PropertySheet : ::testing::Test {
    void SetUp() override { ScriptedMessages::instance().clear(); }
    // Puts both globals back to their defaults. The debug hook installed by one test captures a
    // local of that test by reference, so leaving it set would hand later tests a dangling
    // reference.
    void TearDown() override
    {
        PsAlgoUslugi = TPsAlgoUslugi();
        PsDebugModeHook = nullptr;
    }
    // Builds a fresh row bound to obj, with its own write count. The row gets the address of obj,
    // so it must not outlive the fixture; locals of a test body are destroyed before it.
    template <class T> std::unique_ptr<T> item(const QString& prop, TwoxPropKind kind, int algo = kPsAlgoNic,
                                               const QString& caption = QString())
    {
        return std::make_unique<T>(2, nullptr, nullptr, &obj, prop, caption, kind, algo);
    }
    TPsProba obj;
};

} // namespace

TEST_F(PropertySheet, ValueTextsByKind)
{
    obj.ilosc = 0;
    // Units are ten-thousandths: 125000 / 10000 = 12.5.
    obj.kwota = Currency::fromUnits(125000);   // 12,50
    obj.data = EncodeDateTime(2026, 3, 5);
    obj.aktywny = true;
    // Zero in an integer row is shown as an empty text, not as 0.
    EXPECT_EQ(item<TPS_Integer>(QStringLiteral("Ilosc"), pkInteger)->GetValueText(), QString());
    obj.ilosc = 42;
    EXPECT_EQ(item<TPS_Integer>(QStringLiteral("Ilosc"), pkInteger)->GetValueText(), QStringLiteral("42"));
    const QString plain = item<TPS_Currency>(QStringLiteral("Kwota"), pkCurrency)->GetValueText();
    // The trailing zero of 12,50 is dropped; either decimal separator is accepted.
    EXPECT_TRUE(plain == QStringLiteral("12,5") || plain == QStringLiteral("12.5")) << plain.toStdString();
    obj.kwota = Currency::fromInt(7);
    EXPECT_EQ(item<TPS_Currency>(QStringLiteral("Kwota"), pkCurrency)->GetValueText(), QStringLiteral("7"));
    // The percent sign comes from the row's kind alone: the property and its value 7 are the same
    // as in the line above.
    EXPECT_EQ(item<TPS_Currency>(QStringLiteral("Kwota"), pkProcent)->GetValueText(), QStringLiteral("7%"));
    EXPECT_EQ(item<TPS_DateTime>(QStringLiteral("Data"), pkData)->GetValueText(), QStringLiteral("5-03-2026"));
    // This row is kept, not rebuilt, so the second half proves that text and glyph follow a change
    // made directly in the object.
    auto flag = item<TPS_Boolean>(QStringLiteral("Aktywny"), pkBoolean);
    EXPECT_EQ(flag->GetValueText(), QStringLiteral("TAK"));
    EXPECT_EQ(flag->PrawyGlyph(), 370);
    obj.aktywny = false;
    EXPECT_EQ(flag->GetValueText(), QStringLiteral("nie"));
    EXPECT_EQ(flag->PrawyGlyph(), 371);
    EXPECT_EQ(flag->GetAlignment(1), Qt::AlignLeft);
    EXPECT_EQ(item<TPS_Integer>(QStringLiteral("Ilosc"), pkInteger)->GetAlignment(1), Qt::AlignRight);
}

TEST_F(PropertySheet, HeadersCaptionsAndReadOnly)
{
    // A header has neither an object nor a property behind it, so it must work with both empty and
    // stay read-only even when told otherwise.
    TPS_Naglowek header(2, nullptr, nullptr, nullptr, QString(), QStringLiteral("Dane podstawowe"), pkNaglowek, 0);
    EXPECT_EQ(header.DisplayName(), QStringLiteral("DANE PODSTAWOWE"));
    EXPECT_TRUE(header.ReadOnly__());
    header.SetReadOnly__(false);
    EXPECT_TRUE(header.ReadOnly__());
    EXPECT_FALSE(header.CanEdit());
    EXPECT_EQ(header.GetAlignment(0), Qt::AlignRight);
    const TPsCellColors c = header.PrepareCanvas(0, false, false);
    EXPECT_EQ(c.Brush, TColor(0xF9F9F9));
    EXPECT_EQ(c.Font, TColor(0xAE7220));
    EXPECT_TRUE(c.Bold);

    auto ro = item<TPS_String>(QStringLiteral("Opis"), pkString);
    EXPECT_TRUE(ro->ReadOnly__());   // no setter
    EXPECT_EQ(ro->DisplayName().compare(QStringLiteral("Opis"), Qt::CaseInsensitive), 0);
    // No dialog driver is armed here, so the refusal has to come before any input box opens; a
    // modal box would leave the test waiting.
    EXPECT_FALSE(ro->Edytuj());
    // An unknown property still gives a usable row. It is locked, and clearing the read-only flag
    // does not unlock it.
    auto missing = item<TPS_String>(QStringLiteral("Brak"), pkString);
    EXPECT_TRUE(missing->ReadOnly__());
    missing->SetReadOnly__(false);
    EXPECT_TRUE(missing->ReadOnly__());
    EXPECT_EQ(missing->GetValueText(), QStringLiteral("1"));

    // the caption made from the property name when none is given
    EXPECT_FALSE(item<TPS_String>(QStringLiteral("Nazwa"), pkString)->DisplayName().isEmpty());
    // the published properties of the item itself
    EXPECT_NE(TPS_DateTime::StaticClass().FindProperty(QStringLiteral("Termin")), nullptr);
    EXPECT_NE(TPS::StaticClass().FindProperty(QStringLiteral("ReadOnly__")), nullptr);
}

// A row naming a property its object lacks is a developer's slip: a debug run says so in a box.
TEST_F(PropertySheet, AMissingPropertyIsShownOnlyInADebugRun)
{
    const struct {
        bool debug;
        int boxes;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        // Emptied in each round, so that the count below belongs to this case only.
        ScriptedMessages::instance().clear();
        // Installed before the row is made, so the hook is in force whichever step looks up the
        // property.
        PsDebugModeHook = [&c] { return c.debug; };
        auto missing = item<TPS_String>(QStringLiteral("Brak"), pkString);
        EXPECT_TRUE(missing->ReadOnly__());
        const auto& shown = ScriptedMessages::instance().shown;
        // Stops the test on a wrong count, because the next check reads the first message by
        // index.
        ASSERT_EQ(shown.size(), c.boxes) << c.debug;
        if (c.boxes)
            EXPECT_EQ(shown[0].text, QStringLiteral("Nie znaleziono pola Brak w ") + obj.ClassName());
    }
}

TEST_F(PropertySheet, WritingCountsOnlyRealChanges)
{
    obj.nazwa = QStringLiteral("Alfa");
    auto name = item<TPS_String>(QStringLiteral("Nazwa"), pkString);
    // Writing the value already held is not counted: Writes stays 0 and the row remains unchanged.
    // Only the later move from Alfa to Beta raises it to 1.
    name->WriteValue(QStringLiteral("Alfa"));
    EXPECT_EQ(name->Writes(), 0);
    EXPECT_FALSE(name->IsChanged());
    name->WriteValue(QStringLiteral("Beta"));
    EXPECT_EQ(obj.nazwa, QStringLiteral("Beta"));
    EXPECT_EQ(name->Writes(), 1);
    EXPECT_TRUE(name->IsChanged());

    // A handler returning false cancels the write: the object keeps Beta and the count stays at 1.
    name->OnBeforeWrite = [](TPS*, QVariant& v) { return v.toString() != QStringLiteral("Zakazana"); };
    name->WriteValue(QStringLiteral("Zakazana"));
    EXPECT_EQ(obj.nazwa, QStringLiteral("Beta"));
    EXPECT_EQ(name->Writes(), 1);

    // identifier kinds of the capitals set are shown and written in capitals
    obj.nip = QStringLiteral("pl5260001246");
    auto nip = item<TPS_String>(QStringLiteral("NIP"), pkString, 1);
    EXPECT_EQ(nip->GetValueText(), QStringLiteral("PL5260001246"));
    nip->WriteValue(QStringLiteral("de123456789"));
    EXPECT_EQ(obj.nip, QStringLiteral("DE123456789"));

    auto ro = item<TPS_String>(QStringLiteral("Opis"), pkString);
    // Writing to a read-only row raises an exception, unlike clearing its read-only flag, which is
    // silently ignored.
    EXPECT_THROW(ro->WriteValue(QStringLiteral("x")), Exception);
}

TEST_F(PropertySheet, ChecksAndRequirements)
{
    // Empty text passes even for a number or a file, so validity does not mean that a value is
    // present. The file kind checks that the path exists although no algorithm is passed.
    struct Case {
        const char* text;
        TwoxPropKind kind;
        bool valid;
    } cases[] = {{"", pkInteger, true},        {"12", pkInteger, true},       {"12a", pkInteger, false},
                 {"5-03-2026", pkData, true},  {"jutro", pkData, false},      {"12:30", pkTime, true},
                 {"dowolny", pkString, true},  {"", pkPlik, true},            {"/nie/ma/takiego.pliku", pkPlik, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TPS::IsValidText(QString::fromUtf8(c.text), c.kind, kPsAlgoNic), c.valid) << c.text;
    EXPECT_EQ(TPS::RequirementText(pkPlik, kPsAlgoNic), QStringLiteral("plik musi być dostępny"));

    obj.plik = QStringLiteral("/nie/ma/takiego.pliku");
    auto file = item<TPS_String>(QStringLiteral("Plik"), pkPlik);
    // The row was created with the default algorithm; the file kind alone switched it to the file
    // check.
    EXPECT_EQ(file->Algo(), kPsAlgoPlik);
    EXPECT_FALSE(file->IsValid());
    EXPECT_EQ(file->PrepareCanvas(1, false, false).Brush, TColor(0x4AD6FF));
    EXPECT_TRUE(file->PrepareCanvas(1, false, true).Bold);
    obj.plik = testenv::makeDir(QStringLiteral("ps")) + QStringLiteral("/jest.txt");
    QFile f(obj.plik);
    // An empty file is enough, as only its existence matters. The same row then turns valid and
    // loses its warning colour, so the verdict is worked out anew from the current path.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(file->IsValid());
    EXPECT_EQ(file->PrepareCanvas(1, false, false).Brush, TColor(0xFFFFFF));

    // an identifier kind hands the check to the registers' services
    PsAlgoUslugi.Sprawdz = [](int algo, const QString& t) { return algo == 1 && t.size() == 10; };
    PsAlgoUslugi.Wymagania = [](int) { return QStringLiteral("10 cyfr i prawidłowa liczba kontrolna"); };
    EXPECT_FALSE(TPS::IsValidText(QStringLiteral("123"), pkString, 1));
    EXPECT_TRUE(TPS::IsValidText(QStringLiteral("5260001246"), pkString, 1));
    EXPECT_EQ(TPS::RequirementText(pkString, 1), QStringLiteral("10 cyfr i prawidłowa liczba kontrolna"));
}

TEST_F(PropertySheet, GuessKindFromThePublishedType)
{
    bool ro = false;
    // A currency property is guessed as pkZlGr, not as the pkCurrency used for rows elsewhere in
    // these tests.
    EXPECT_EQ(TPS::GuessKind(&obj, QStringLiteral("Kwota"), ro), pkZlGr);
    EXPECT_FALSE(ro);
    EXPECT_EQ(TPS::GuessKind(&obj, QStringLiteral("Aktywny"), ro), pkBoolean);
    EXPECT_EQ(TPS::GuessKind(&obj, QStringLiteral("Ilosc"), ro), pkInteger);
    EXPECT_EQ(TPS::GuessKind(&obj, QStringLiteral("Opis"), ro), pkString);
    EXPECT_TRUE(ro);
    // For a date the current value decides the kind. Zero counts as a plain date, a day with 10:30
    // as date and time, and 0.25, a quarter of a day with no whole days, as time only.
    obj.data = 0;
    EXPECT_EQ(TPS::GuessKind(&obj, QStringLiteral("Data"), ro), pkData);
    obj.data = EncodeDateTime(2026, 1, 2, 10, 30);
    EXPECT_EQ(TPS::GuessKind(&obj, QStringLiteral("Data"), ro), pkDataCzas);
    obj.data = 0.25;
    EXPECT_EQ(TPS::GuessKind(&obj, QStringLiteral("Data"), ro), pkTime);
    // Unlike building a row, guessing the kind of an unknown property aborts.
    EXPECT_THROW(TPS::GuessKind(&obj, QStringLiteral("Brak"), ro), EAbort);
}

TEST_F(PropertySheet, DialogEditsWriteTheValue)
{
    // Queues the steps to run once the dialog's own event loop is turning, so it must be called
    // before Edytuj, which blocks until the box closes. The steps are captured by value because
    // they run after this lambda has returned.
    auto drive = [](std::function<void(TeWoxInputBox*)> steps) {
        QTimer::singleShot(0, [steps] {
            auto* box = qobject_cast<TeWoxInputBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            steps(box);
            // Closes a box the steps left open; otherwise Edytuj would never return.
            if (box->isVisible())
                box->reject();
        });
    };
    obj.nazwa = QStringLiteral("Alfa");
    auto name = item<TPS_String>(QStringLiteral("Nazwa"), pkString, kPsAlgoNic, QStringLiteral("Nazwa firmy"));
    drive([](TeWoxInputBox* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Nazwa firmy"));
        EXPECT_EQ(box->eInput[0]->text(), QStringLiteral("Alfa"));
        box->eInput[0]->setText(QStringLiteral("Gamma"));
        box->bGotowe->click();
    });
    EXPECT_TRUE(name->Edytuj());
    EXPECT_EQ(obj.nazwa, QStringLiteral("Gamma"));

    auto count = item<TPS_Integer>(QStringLiteral("Ilosc"), pkInteger);
    drive([](TeWoxInputBox* box) {
        // Integer rows use the box's numeric editor, eInt, where text rows use eInput.
        box->eInt[0]->SetIntValue(9);
        box->bGotowe->click();
    });
    EXPECT_TRUE(count->Edytuj());
    EXPECT_EQ(obj.ilosc, 9);

    auto flag = item<TPS_Boolean>(QStringLiteral("Aktywny"), pkBoolean);
    // Closing the window counts as cancelling: Edytuj returns false and the flag keeps its initial
    // false.
    drive([](TeWoxInputBox* box) { box->close(); });
    EXPECT_FALSE(flag->Edytuj());
    EXPECT_FALSE(obj.aktywny);
}
