// The data-aware label: what it shows for each field kind and option, an empty data set, an
// unbound label, the link that marks empty values and an error while reading the field.
#include "core/woxDaty.h"
#include "core/woxGly.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "core/woxTypes.h"
#include "ui/woxDBText.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <map>

namespace {

struct TDbTextField : TwoxDataField {
    QString name;
    TwoxFieldKind kind = fkString;
    QVariant value;
    QString displayValues;
    bool fails = false;
    QString FieldName() const override { return name; }
    TwoxFieldKind Kind() const override { return kind; }
    QVariant Value() const override
    {
        if (fails)
            throw Exception(QStringLiteral("brak połączenia"));
        return value;
    }
    QString DisplayValues() const override { return displayValues; }
};

// The defaults describe an open set with one record, so a test changes only what it is about.
// records is independent of fields: a set can report zero rows while its field still holds a
// value.
struct TDbTextSource : TwoxDataSource {
    QString name = QStringLiteral("Faktury");
    bool active = true;
    int records = 1;
    // A std::map keeps its elements in place when others are inserted, so a pointer handed out by
    // FieldByName stays valid after a later add().
    std::map<QString, TDbTextField> fields;
    QString Name() const override { return name; }
    bool Active() const override { return active; }
    int RecordCount() const override { return records; }
    TwoxDataField* FieldByName(const QString& n) override
    {
        // find() is used rather than operator[], which would insert an empty field for an unknown
        // name. The nullptr result is what the unbound-label test depends on.
        auto it = fields.find(n);
        return it == fields.end() ? nullptr : &it->second;
    }
    void add(const QString& n, TwoxFieldKind k, const QVariant& v)
    {
        // Creates the entry or reuses an existing one. Adding the same name again replaces kind
        // and value but leaves displayValues and fails as they were, so those two are set on the
        // entry afterwards.
        TDbTextField& f = fields[n];
        f.name = n;
        f.kind = k;
        f.value = v;
    }
};

// The label is created with form as its parent, so form deletes it and no TearDown is needed.
// Every test gets a fresh label with its options at their defaults.
struct DBTextFixture : ::testing::Test {
    QWidget form;
    TDbTextSource source;
    TwoxDBText* label = nullptr;
    void SetUp() override
    {
        // Expected texts such as 5-03-2026 and the decimal comma in 1 234,50 are written for the
        // Polish settings.
        SetFormatSettings(TFormatSettings::Polish());
        label = new TwoxDBText(&form);
        // The object name is visible in results: it is the text left when the source is inactive,
        // and it precedes the message in GetLabelText() after a read error.
        label->setObjectName(QStringLiteral("dbNumer"));
        label->SetDataSource(&source);
    }
    QString show(const QString& field)
    {
        // The text is taken right after binding, so options must be set before calling show(). The
        // label is reused between calls, and an option set for one field still applies to the
        // next.
        label->SetDataField(field);
        return label->HtmlText();
    }
};

using DBText = DBTextFixture;

// Built when a test asks, not at static initialisation: the glyph table and its name hook
// live in another translation unit whose globals may not be constructed yet.
QString dbTextYesTag() { return TwoxGly::ImgTag(grid_OK_Yes); }
QString dbTextNoTag() { return TwoxGly::ImgTag(grid_OK_No); }

} // namespace

TEST_F(DBText, ValuesByKindAndOption)
{
    // Currency units are ten-thousandths: 12345000 units is 1234.50, which the row with an
    // explicit format expects as 1 234,50 zł. The thousands separator there is a no-break space,
    // so an ordinary space would not match.
    source.add(QStringLiteral("Kwota"), fkCurrency, QVariant::fromValue(Currency::fromUnits(12345000)));
    source.add(QStringLiteral("Zero"), fkCurrency, QVariant::fromValue(Currency()));
    source.add(QStringLiteral("Data"), fkDateTime, EncodeDateTime(2026, 3, 5));
    // Adding 0.5 to a date means half a day, so this value is noon on 5 March. The whole-day value
    // above it is expected as a bare date.
    source.add(QStringLiteral("Chwila"), fkDateTime, EncodeDateTime(2026, 3, 5) + 0.5);
    source.add(QStringLiteral("BezDaty"), fkDateTime, 0.0);
    source.add(QStringLiteral("Plik"), fkBlob, QByteArray(2048, 'x'));
    source.add(QStringLiteral("Guid"), fkString, QStringLiteral("{GUID {01234567-89AB-CDEF-0123-456789ABCDEF}}"));
    source.add(QStringLiteral("Nazwa"), fkString, QStringLiteral("Jan"));
    source.add(QStringLiteral("Pusty"), fkString, QVariant());

    // Some fields appear twice to show what autoFormat changes. With it on, the blob gives only
    // its size and the GUID loses its outer wrapper; with it off, the size follows the word BLOB
    // and the GUID text is left as stored.
    struct Case {
        const char* field;
        bool autoFormat;
        const char* format;
        QString expected;
    } cases[] = {
        {"Kwota", true, "", MoneyTextNZ(true, Currency::fromUnits(12345000))},
        {"Zero", true, "", "0"},
        {"Data", true, "", "5-03-2026"},
        {"Chwila", true, "", DateTimeText(8, EncodeDateTime(2026, 3, 5) + 0.5)},
        {"BezDaty", true, "", "-"},
        {"Plik", true, "", SizeTextShort(qint32(2048))},
        {"Plik", false, "", "BLOB " + SizeTextShort(qint32(2048))},
        {"Guid", true, "", "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
        {"Guid", false, "", "{GUID {01234567-89AB-CDEF-0123-456789ABCDEF}}"},
        {"Kwota", false, "#,##0.00 zł", QStringLiteral("1\u00A0234,50 zł")},
        {"Data", false, "yyyy-mm-dd", "2026-03-05"},
        {"Nazwa", false, "<%s>", "<Jan>"},
        {"Pusty", true, "", ""},
    };
    // Both options are set on every pass because the label keeps them from the previous row. The
    // row texts are UTF-8 literals, hence fromUtf8 for the one containing zł.
    for (const Case& c : cases) {
        label->SetAutoFormat(c.autoFormat);
        label->SetDisplayFormat(QString::fromUtf8(c.format));
        EXPECT_EQ(show(QString::fromUtf8(c.field)), c.expected) << c.field << " " << c.format;
    }
}

// The bold tag opens for 5 and for Jan but not for 0. The comparison is exact, including the case
// of the tag: the amount gets <B>, the text gets <b>, and neither is closed.
TEST_F(DBText, FieldCaptionBoldsOnlyValuesThatCount)
{
    source.add(QStringLiteral("Kwota"), fkCurrency, QVariant::fromValue(Currency::fromInt(5)));
    source.add(QStringLiteral("Ilość"), fkInteger, 0);
    source.add(QStringLiteral("Nazwa:"), fkString, QStringLiteral("Jan"));
    label->SetFieldCaption(true);
    label->SetAutoFormat(true);
    EXPECT_EQ(show(QStringLiteral("Kwota")), "Kwota: <B>" + MoneyTextNZ(true, Currency::fromInt(5)));
    EXPECT_EQ(show(QStringLiteral("Ilość")), QStringLiteral("Ilość: 0"));
    EXPECT_EQ(show(QStringLiteral("Nazwa:")), QStringLiteral("Nazwa: <b>Jan")) << "no second colon";
}

TEST_F(DBText, EmptyDataSetShowsNone)
{
    source.add(QStringLiteral("Nazwa"), fkString, QStringLiteral("Jan"));
    // The field still holds Jan, so the - brak - text can only come from the record count, not
    // from an empty value.
    source.records = 0;
    label->SetFieldCaption(true);
    EXPECT_EQ(show(QStringLiteral("Nazwa")), QStringLiteral("Nazwa: <b>- brak -"));
}

TEST_F(DBText, BooleanAsTextOrTick)
{
    source.add(QStringLiteral("Aktywny"), fkBoolean, true);
    source.add(QStringLiteral("Usunięty"), fkBoolean, false);
    // caption puts the name before a TAK or nie text. Without it a glyph stands before the name,
    // glyphOnly drops the name, and checkOnly leaves a false value blank while a true one keeps
    // glyph and name.
    struct Case {
        const char* field;
        bool caption, glyphOnly, checkOnly;
        QString expected;
    } cases[] = {
        {"Aktywny", true, false, false, "Aktywny: <B>TAK"},
        {"Usunięty", true, false, false, "Usunięty: nie"},
        {"Aktywny", false, false, false, dbTextYesTag() + " <b>Aktywny"},
        {"Usunięty", false, false, false, dbTextNoTag() + " Usunięty"},
        {"Aktywny", false, true, false, dbTextYesTag()},
        {"Usunięty", false, true, false, dbTextNoTag()},
        {"Usunięty", false, false, true, ""},
        {"Aktywny", false, false, true, dbTextYesTag() + " <b>Aktywny"},
    };
    for (const Case& c : cases) {
        label->SetFieldCaption(c.caption);
        label->SetGlyphOnly(c.glyphOnly);
        label->SetGlyphCheckOnly(c.checkOnly);
        EXPECT_EQ(show(QString::fromUtf8(c.field)), c.expected) << c.field << c.caption << c.glyphOnly << c.checkOnly;
    }
    // Display values of its own make it an ordinary field.
    source.fields[QStringLiteral("Aktywny")].displayValues = QStringLiteral("tak;nie");
    // The last row left checkOnly on, so both glyph switches are turned off before the plain-text
    // case. The true value then picks the first part of jest|brak, ahead of the field's own tak.
    label->SetGlyphOnly(false);
    label->SetGlyphCheckOnly(false);
    label->SetDisplayFormat(QStringLiteral("jest|brak"));
    EXPECT_EQ(show(QStringLiteral("Aktywny")), QStringLiteral("jest"));
}

// The cases go from a missing field, through no field name at all, to an inactive source. Each
// step changes the same label, so glyphOnly stays on from the second case and the source texts are
// expected without a glyph all the same.
TEST_F(DBText, UnboundLabelNamesWhatIsMissing)
{
    EXPECT_EQ(show(QStringLiteral("Brak")), QStringLiteral("[ Brak ]"));
    label->SetGlyphOnly(true);
    EXPECT_EQ(show(QStringLiteral("Brak")), "[" + dbTextNoTag() + "]");
    source.records = 3;
    // With an empty field name the label describes the source: its name and record count, bold for
    // 3 and plain for 0.
    EXPECT_EQ(show(QString()), QStringLiteral("Faktury: <B>3"));
    source.records = 0;
    EXPECT_EQ(show(QString()), QStringLiteral("Faktury: 0"));
    source.active = false;
    EXPECT_EQ(show(QString()), QStringLiteral("? dbNumer"));
    EXPECT_EQ(label->GetLabelText(), QStringLiteral("[?] dbNumer"));
}

TEST_F(DBText, AutoLinkMarksEmptyValues)
{
    source.add(QStringLiteral("Kwota"), fkCurrency, QVariant::fromValue(Currency()));
    source.add(QStringLiteral("Nazwa"), fkString, QStringLiteral("Jan"));
    source.add(QStringLiteral("Opis"), fkString, QString(""));
    source.add(QStringLiteral("Ilość"), fkInteger, 0);
    label->SetAutoLink(true);
    const std::pair<const char*, bool> cases[] = {{"Kwota", true}, {"Nazwa", false}, {"Opis", true}, {"Ilość", true}};
    for (const auto& [field, link] : cases) {
        // The returned text is not needed here; the call binds the field and evaluates it before
        // Link() is read. Zero amounts, zero integers and empty strings count as empty.
        show(QString::fromUtf8(field));
        EXPECT_EQ(label->Link(), link) << field;
    }
}

TEST_F(DBText, ReadErrorIsShownNotRaised)
{
    source.add(QStringLiteral("Nazwa"), fkString, QStringLiteral("Jan"));
    source.fields[QStringLiteral("Nazwa")].fails = true;
    // HtmlText() puts ERR before the message, while GetLabelText() puts the object name there. In
    // both the exception ends up as text and does not leave the label.
    EXPECT_EQ(show(QStringLiteral("Nazwa")), QStringLiteral("ERR brak połączenia"));
    EXPECT_EQ(label->GetLabelText(), QStringLiteral("dbNumer brak połączenia"));

    // Painting goes through the same path and sizes the label to its text.
    source.fields[QStringLiteral("Nazwa")].fails = false;
    label->SetFieldCaption(true);
    QImage image(400, 40, QImage::Format_ARGB32);
    // Nothing has read the field since it stopped failing, so render() is what exercises the
    // painting path. The label is still bound to Nazwa, and GetLabelText() then gives the caption
    // and value without tags.
    label->render(&image);
    EXPECT_GT(label->width(), 0);
    EXPECT_EQ(label->GetLabelText(), QStringLiteral("Nazwa: Jan"));
}
