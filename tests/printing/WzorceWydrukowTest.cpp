// The template list window: what it lists, its preview with the last values, variants made and
// deleted, edited texts kept in the user's overlay, and printing from it.
#include "PrintingFixture.h"
#include "platform/CodePages.h"
#include "printing/ui/woxWzorceWydrukow.h"
#include "printing/woxListaWzorcow.h"
#include "printing/woxWzorce.h"
#include "ui/woxListBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void putFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(platform::encode(text, platform::CodePage::Windows1250));
}

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<brak pliku>");
    return platform::decode(f.readAll(), platform::CodePage::Windows1250);
}

class TemplateListTest : public PrintingTest {
protected:
    QString program, overlay;
    std::unique_ptr<TeWzorceWydrukow> window;

    void SetUp() override
    {
        PrintingTest::SetUp();
        program = testenv::makeDir(QStringLiteral("program wzorców")) + QLatin1Char('/');
        overlay = FolderWzorcowUzytkownika();
        // names no shipped template begins with: the built-in ones never join a name's offer
        putFile(program + QStringLiteral("wzorzec_pakt.wox"), QStringLiteral("Umowa z [KLIENT]\r\nŻółw"));
        putFile(program + QStringLiteral("wzorce/wzorzec_zlecenie.wox"), QStringLiteral("Zlecenie [!NUMER]"));
        putFile(program + QStringLiteral("wzorzec_list.wox"), QStringLiteral("list"));
        putFile(program + QStringLiteral("inny.wox"), QStringLiteral("nie wzorzec"));
        putFile(overlay + QStringLiteral("moj_wzorzec_list.wox"), QStringLiteral("mój list"));
        window = std::make_unique<TeWzorceWydrukow>();
        window->Foldery = {overlay, program};
        window->Wypelnij();
    }
    void TearDown() override
    {
        window.reset();
        PrintingTest::TearDown();
    }

    // Selects the item whose shown name is given; false when it is not listed.
    bool select(const QString& name)
    {
        const QStringList items = window->Pozycje();
        for (int i = 0; i < items.size(); ++i)
            if (TekstPozycjiWzorcow(items[i]) == name) {
                window->Wybierz(i);
                return true;
            }
        return false;
    }
    QStringList names() const
    {
        QStringList out;
        for (const QString& item : window->Pozycje())
            out << TekstPozycjiWzorcow(item);
        return out;
    }
};

} // namespace

TEST_F(TemplateListTest, ListsTemplatesOfSubfoldersAndHidesThoseWithTheUsersCopy)
{
    QStringList shown = names();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("moj_list"), QStringLiteral("pakt"), QStringLiteral("zlecenie")}));
    ASSERT_TRUE(select(QStringLiteral("zlecenie")));
    const QString item = window->Pozycje().at(window->lbWzorce->ItemIndex());
    EXPECT_EQ(item, QStringLiteral("zlecenie<Z>") + program + QStringLiteral("wzorce/wzorzec_zlecenie.wox</Z>"));
    EXPECT_EQ(window->Sciezka(), program + QStringLiteral("wzorce/wzorzec_zlecenie.wox"));

    // Nothing selected: no preview, only the hint.
    window->Wybierz(-1);
    EXPECT_TRUE(window->Sciezka().isEmpty());
    EXPECT_FALSE(window->PodgladWidoczny());
    EXPECT_EQ(window->OpisPliku(), QStringLiteral("Wybierz wzorzec z listy dostępnych plików"));
}

TEST_F(TemplateListTest, PreviewIsFilledWithTheLastValuesOnlyWhenAsked)
{
    TWoxStrings last;
    last.Add(QStringLiteral("KLIENT=Nowak"));
    ASSERT_FALSE(WypelnijWzorzec(program + QStringLiteral("wzorzec_pakt.wox"), last, true).isEmpty());

    ASSERT_TRUE(select(QStringLiteral("pakt")));
    EXPECT_TRUE(window->PodgladWidoczny());
    EXPECT_TRUE(window->OpisPliku().startsWith(program + QStringLiteral("wzorzec_pakt.wox")));
    EXPECT_EQ(window->Tresc(), QStringLiteral("Umowa z [KLIENT]\nŻółw"));
    window->cbOstatnieDane->setChecked(true);
    ASSERT_TRUE(select(QStringLiteral("pakt")));
    EXPECT_EQ(window->Tresc(), QStringLiteral("Umowa z <B>Nowak</B>\nŻółw"));
}

TEST_F(TemplateListTest, VariantsAreMadeInTheOverlayAndDeleted)
{
    ASSERT_TRUE(select(QStringLiteral("zlecenie")));
    window->UtworzWariant(QStringLiteral("krótki"));
    const QString first = overlay + QStringLiteral("wzorzec_zlecenie@krótki.wox");
    EXPECT_EQ(readFile(first), QStringLiteral("Zlecenie [!NUMER]"));
    EXPECT_TRUE(names().contains(QStringLiteral("zlecenie@krótki")));

    // A variant of a variant drops the old suffix.
    ASSERT_TRUE(select(QStringLiteral("zlecenie@krótki")));
    window->UtworzWariant(QStringLiteral("nowy"));
    EXPECT_TRUE(QFileInfo::exists(overlay + QStringLiteral("wzorzec_zlecenie@nowy.wox")));

    // The same suffix again is refused and the variant stays as it was.
    putFile(first, QStringLiteral("zmieniony"));
    ASSERT_TRUE(select(QStringLiteral("zlecenie")));
    EXPECT_THROW(window->UtworzWariant(QStringLiteral("krótki")), EAbort);
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Taki wariant już istnieje.")));
    EXPECT_EQ(readFile(first), QStringLiteral("zmieniony"));
    // A suffix naming a folder makes nothing outside the overlay.
    EXPECT_THROW(window->UtworzWariant(QStringLiteral("../../x")), EAbort);

    // Printing by name now offers the template with its variants.
    QStringList offered;
    PickHook = [&offered](const QStringList& lines, int, const QString&, const QString&) {
        offered = lines;
        return TPickResult{};
    };
    TWoxStrings none;
    EXPECT_TRUE(WypelnijWzorzec(program + QStringLiteral("wzorce/wzorzec_zlecenie.wox"), none, false).isEmpty());
    EXPECT_EQ(offered.size(), 3);

    // Deleting: a template is refused, a variant is deleted after the question.
    ScriptedMessages::instance().clear();
    EXPECT_THROW(window->UsunWariant(), EAbort);
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Ten plik nie może zostać usunięty.")));
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("wzorce/wzorzec_zlecenie.wox")));
    ASSERT_TRUE(select(QStringLiteral("zlecenie@krótki")));
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(window->UsunWariant(), EAbort);
    EXPECT_TRUE(QFileInfo::exists(first));
    ScriptedMessages::instance().answer({true});
    window->UsunWariant();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(names().contains(QStringLiteral("zlecenie@krótki")));
}

TEST_F(TemplateListTest, EditedTextBecomesTheUsersCopyAndLeavesTheInstalledFile)
{
    ASSERT_TRUE(select(QStringLiteral("pakt")));
    window->ZapiszTresc(QStringLiteral("Nowa umowa z [!KLIENT]\nźdźbło"));
    EXPECT_EQ(readFile(program + QStringLiteral("wzorzec_pakt.wox")), QStringLiteral("Umowa z [KLIENT]\r\nŻółw"));
    EXPECT_EQ(readFile(overlay + QStringLiteral("moj_wzorzec_pakt.wox")), QStringLiteral("Nowa umowa z [!KLIENT]\r\nźdźbło"));
    // The list shows the copy in place of the installed template, still selected.
    EXPECT_TRUE(names().contains(QStringLiteral("moj_pakt")));
    EXPECT_FALSE(names().contains(QStringLiteral("pakt")));
    EXPECT_EQ(window->Sciezka(), overlay + QStringLiteral("moj_wzorzec_pakt.wox"));
    // Printing the template reads the copy.
    TWoxStrings f;
    f.Add(QStringLiteral("KLIENT=Nowak"));
    EXPECT_EQ(WypelnijWzorzec(program + QStringLiteral("wzorzec_pakt.wox"), f, false), QStringLiteral("Nowa umowa z Nowak\r\nźdźbło"));

    // A variant of the overlay keeps its old text as "kopia" and makes no user's copy.
    window->UtworzWariant(QStringLiteral("b"));
    ASSERT_TRUE(select(QStringLiteral("moj_pakt@b")));
    window->ZapiszTresc(QStringLiteral("wersja 2"));
    EXPECT_EQ(readFile(overlay + QStringLiteral("moj_wzorzec_pakt@b.wox")), QStringLiteral("wersja 2"));
    EXPECT_EQ(readFile(overlay + QStringLiteral("kopia moj_wzorzec_pakt@b.wox")), QStringLiteral("Nowa umowa z [!KLIENT]\r\nźdźbło"));
    EXPECT_FALSE(QFileInfo::exists(overlay + QStringLiteral("moj_moj_wzorzec_pakt@b.wox")));
}

TEST_F(TemplateListTest, PrintsTheSelectedTemplate)
{
    ASSERT_TRUE(select(QStringLiteral("zlecenie")));
    const QString file = pdfPreset(QStringLiteral("wzorzec.pdf"));
    window->DrukujWzorzec();
    EXPECT_TRUE(StanWydruku().Sukces);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).contains(QStringLiteral("Zlecenie [!NUMER]")));
}
