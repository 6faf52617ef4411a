// The equipment service as the program runs it, offscreen through its own start on a fresh
// identity: "Serwis / Serwis", "Sprzęt / Sprzęt" and "Sprzęt / Dozór techniczny" open their
// module windows; an order for equipment recorded in the picker gets its lines, is finished,
// invoiced in the program's invoice editor (its FA(3) passes the check) and its warranty is
// printed to PDF. Assigning equipment twice is refused with both markers.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "PrzegladOkien.h"
#include "ScriptedMessages.h"
#include "TekstNaStroniePdf.h"
#include "TestEnv.h"
#include "ZleceniaWTescie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "modules/workshop/ui/TeDozorTechniczny.h"
#include "modules/workshop/ui/TeSerwis.h"
#include "modules/workshop/ui/TeSerwisy.h"
#include "modules/workshop/ui/TeSprzet.h"
#include "modules/workshop/ui/TeSprzet_Wybierz.h"
#include "modules/workshop/ui/TeSprzety.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxWzorce.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeFaktura.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

// Drives the service and equipment modules through the main window's menu, the list's own menu and
// the window handlers, then checks the records, messages and PDF files that come out. otworzZMenu
// finds a menu item by its two captions, triggers it and hands back the module window. Windows
// that would wait for a user are answered by steps queued in OdpowiedzKolejnymOknom, so the steps
// have to be added before the handler that opens those windows is run. ScriptedMessages plays the
// same part for yes/no questions. The list acts on its current row, so a test selects the order
// again before it starts the next action on it.
class SerwisZMenu : public GlowneOknoNaNowejTozsamosci {
protected:
    SerwisZMenu() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Serwis Pod Lipą"), QStringLiteral("Serwis Pod Lipą sp. z o.o.")) {}

    // The module window a main menu item opens as a tab.
    template <class T>
    T* otworzZMenu(const QString& glowne, const QString& pozycja)
    {
        // Stays null when no pair of captions matches, which is the case reported below.
        QAction* menu = nullptr;
        // Captions are compared without the ampersand Qt uses to mark a shortcut letter, so
        // "&Serwis" matches "Serwis". A top-level action without a submenu is passed over. The
        // loops do not stop at a match, so of two items with equal captions the later one is
        // taken.
        for (QAction* a : okno->MainMenu1->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == glowne && a->menu())
                for (QAction* b : a->menu()->actions())
                    if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                        menu = b;
        if (!menu) {
            // ADD_FAILURE marks the test as failed and goes on. An ASSERT macro could not be used
            // here, since it returns without a value and this method has to return a pointer.
            ADD_FAILURE() << "no menu item " << glowne.toStdString() << " / " << pozycja.toStdString();
            return nullptr;
        }
        menu->trigger();
        // Lets events posted while the item was handled run before the window is searched for.
        QCoreApplication::processEvents();
        // The search goes through the whole tree of children and gives the first window of class
        // T, or null when the item opened none. Callers have to check the pointer.
        return okno->findChild<T*>();
    }
};

} // namespace

TEST_F(SerwisZMenu, MenuOtwieraModulySerwisuISprzetu)
{
    // The three openings use EXPECT, so a failure of one still leaves the other two tried.
    EXPECT_NE(otworzZMenu<TeSerwisy>(QStringLiteral("Serwis"), QStringLiteral("Serwis")), nullptr) << komunikaty().toStdString();
    EXPECT_NE(otworzZMenu<TeSprzety>(QStringLiteral("Sprzęt"), QStringLiteral("Sprzęt")), nullptr) << komunikaty().toStdString();
    EXPECT_NE(otworzZMenu<TeDozorTechniczny>(QStringLiteral("Sprzęt"), QStringLiteral("Dozór techniczny")), nullptr)
        << komunikaty().toStdString();
    // The text means "is not available yet". Finding it among the messages fails the test even
    // when windows of the right classes were found.
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
}

// The list's grid panel offers print, PDF, send, list, table and more; "Więcej" drops down the
// list's own menu with the standard record items added for the current order.
TEST_F(SerwisZMenu, PanelListySerwisuMaWszystkieEtykiety)
{
    // The order is put straight into the store without its window. It is handed over with AddItem
    // and the test does not delete it.
    auto* z = new TSerwis();
    z->SetNumer(QStringLiteral("S/7/2026"));
    z->SetDataZlecenia(Date());
    BazaZlecenSerwisowych()->AddItem(z);
    auto* lista = otworzZMenu<TeSerwisy>(QStringLiteral("Serwis"), QStringLiteral("Serwis"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    // The list is refilled explicitly, so the row count below speaks of the order just added.
    RunHandler([lista] { lista->Refill(); });
    // Has to stop the test on failure, because the next step makes the first data row current and
    // needs it to exist.
    ASSERT_EQ(lista->sg->DataRowCount(), 1);
    // The first data row is asked for, not assumed to be row 0. Making it current gives the menu
    // checked further down an order to work on.
    lista->sg->SetRow(lista->sg->FirstDataRow());
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltTabela, ltWiecej}) {
        TWoxLabel* l = lista->panelGrida->FindLabel(t);
        ASSERT_NE(l, nullptr) << int(t);
        // isVisibleTo asks whether the label would show if the list itself were shown, so the
        // answer does not depend on the windows above the list.
        EXPECT_TRUE(l->isVisibleTo(lista)) << int(t);
        EXPECT_TRUE(lista->panelGrida->IsLabelActive(t)) << int(t);
        // Pending layout events have to run first, or the geometry read next could be the one from
        // before the layout.
        QCoreApplication::processEvents();
        // The whole label must lie within the panel, not just a part of it. With a panel 400 wide,
        // a label at x 380 and 60 wide would end at 440 and fail. The message then gives the
        // position, both widths and the window's width.
        EXPECT_TRUE(lista->panelGrida->rect().contains(l->geometry()))
            << l->Caption().toStdString() << " " << l->x() << "+" << l->width() << " > " << lista->panelGrida->width()
            << " in the window " << lista->width();
    }
    // The loop above has already stopped the test if this label is missing, so the result of
    // FindLabel is used without another check.
    QMenu* wiecej = lista->panelGrida->FindLabel(ltWiecej)->DropDownMenu();
    // Compares pointers: the label must drop down the very menu object of the grid, not another
    // menu with the same items.
    ASSERT_EQ(wiecej, lista->sg->PopupMenu);
    // Emitting the signal runs whatever is connected to it without popping the menu up. It has to
    // come before the actions are read, since items added at that moment would otherwise be
    // missing from the list.
    Q_EMIT wiecej->aboutToShow();
    QStringList pozycje;
    for (QAction* a : wiecej->actions())
        if (!a->isSeparator() && a->isVisible())
            pozycje << a->text();
    // The check on a QStringList matches whole captions, so "Więcej..." is not satisfied by a
    // longer text that merely contains it.
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Więcej..."))) << pozycje.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Nowe zlecenie"))) << pozycje.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Drukuj wykaz..."))) << pozycje.join(QLatin1Char('|')).toStdString();
}

// The road of a service order: equipment recorded in the picker, the order with a part and a
// service, finished, invoiced for KSeF and its warranty printed to PDF.
TEST_F(SerwisZMenu, ZlecenieDlaSprzetuOdMenuDoFakturyIGwarancji)
{
    // The user's address is filled in before any document is made, so the invoice and the warranty
    // below are built with it in place. Lock and Unlock enclose the change, as they do for the
    // order's warranty later.
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    u->Lock();
    u->Dane()->SetAdres(QStringLiteral("Lipowa 3"));
    u->Dane()->SetKod(QStringLiteral("82-300"));
    u->Dane()->SetMiasto(QStringLiteral("Elbląg"));
    u->Unlock();
    // A named local lives until the test body ends, also when an ASSERT returns early, so its
    // destructor runs after all the printing in this test.
    PrzywrocWydruk przywroc;
    auto* lista = otworzZMenu<TeSerwisy>(QStringLiteral("Serwis"), QStringLiteral("Serwis"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();

    {
        // The steps are queued in the order the windows open, not the order they close. The picker
        // comes first; its handler opens TeSprzet while the picker is still open; TeSerwis follows
        // and opens the item window twice.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeSprzet_Wybierz", [](QWidget* w) {
            auto* wybor = qobject_cast<TeSprzet_Wybierz*>(w);
            // Opens the equipment window, which the next queued step fills and closes. The new
            // record is expected in the store when this returns, as the following line selects
            // item 0 of it.
            RunHandler([wybor] { wybor->bNowyClick(); });
            wybor->sg->SelectObject(BazaSprzetow()->Count() ? dynamic_cast<TWoxBaseObject*>(BazaSprzetow()->GetItem(0)) : nullptr);
            // The button is found by its object name, so renaming it makes findChild return null
            // here.
            wybor->findChild<QPushButton*>(QStringLiteral("bWybierz"))->click();
        });
        odp.Dodaj("TeSprzet", [](QWidget* w) {
            auto* s = qobject_cast<TeSprzet*>(w);
            // The party's fields are set on the TDane object behind the frame, while the colour is
            // typed into its edit.
            TDane* d = s->frame->Dane();
            d->SetFirma(QStringLiteral("Pralnia Bąbel s.c."));
            d->SetNIP(QStringLiteral("7740001454"));
            d->SetAdres(QStringLiteral("Łąkowa 5"));
            d->SetKod(QStringLiteral("82-300"));
            d->SetMiasto(QStringLiteral("Elbląg"));
            s->eKolor->setText(QStringLiteral("zielony"));
            // Just the colour's name has been typed, so the RAL field must still show its prompt
            // to choose. The check has to come before the click that closes the window.
            EXPECT_EQ(s->eRAL->text(), QStringLiteral("Wybierz!"));
            s->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        });
        odp.Dodaj("TeSerwis", [](QWidget* w) {
            auto* z = qobject_cast<TeSerwis*>(w);
            z->eAwaria->setPlainText(QStringLiteral("Nie wiruje"));
            // Sets the KSeF mark on the order. It is looked for again on the finished invoice,
            // through MaBycKSEF.
            z->cbMaBycKSEF->setChecked(true);
            // Two calls, two item windows: each call uses up one of the TeFaktura_PozycjazReki
            // steps queued below.
            RunHandler([z] { z->bDopiszTowarClick(); });
            RunHandler([z] { z->bDopiszTowarClick(); });
            z->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        });
        // This step and the next carry the same window name and are told apart by their order
        // alone. The first call records "Łożysko bębna" with 100, the second "Wymiana łożyska"
        // with 80 and the last argument switched to true.
        odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Łożysko bębna"), 100, false); });
        odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Wymiana łożyska"), 80, true); });
        // The steps above are carried out inside this call, one window after another. A step still
        // left when it returns means that its window did not open, which the next check reports by
        // name.
        RunHandler([lista] { lista->bNoweDlaSprzetuClick(); });
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    // The counts are asserted because item 0 of both stores is read next.
    ASSERT_EQ(BazaSprzetow()->Count(), 1) << komunikaty().toStdString();
    ASSERT_EQ(BazaZlecenSerwisowych()->Count(), 1) << komunikaty().toStdString();
    auto* s = dynamic_cast<TSprzet*>(BazaSprzetow()->GetItem(0));
    auto* z = dynamic_cast<TSerwis*>(BazaZlecenSerwisowych()->GetItem(0));
    // A dynamic_cast gives null for an item of another class, so both pointers are checked before
    // they are used.
    ASSERT_TRUE(s && z);
    EXPECT_FALSE(z->Numer().isEmpty()) << "a new order gets the series' number";
    // The order must point at the very equipment object in the store, not at a copy of it.
    EXPECT_EQ(z->GetSprzet(), s);
    // No client was typed into the order's window in this test, so the firm's name can have come
    // just from the equipment.
    EXPECT_EQ(z->Klient()->Firma(), QStringLiteral("Pralnia Bąbel s.c."));
    EXPECT_EQ(z->Awaria(), QStringLiteral("Nie wiruje"));
    EXPECT_EQ(z->IlePozycji(), 2);
    EXPECT_EQ(s->Kolor(), QStringLiteral("zielony"));
    // The link is checked from the other side as well: the equipment counts the one order made for
    // it.
    EXPECT_EQ(s->IleZlecen(), 1);

    // assigning equipment again is refused with both markers
    pudelka.clear();
    // Old messages are dropped, so the texts looked for below must come from this refusal.
    ScriptedMessages::instance().clear();
    lista->sg->SelectObject(z);
    RunHandler([lista] { lista->PrzypiszSprzet(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("To zlecenie ma już przypisany sprzęt!"))) << komunikaty().toStdString();
    // The fault typed into the order serves here to recognise the order in the message.
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie wiruje"))) << "the order's marker";
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Pralka")) || komunikaty().contains(s->Nazwa()));

    // finished from the list's menu
    ScriptedMessages::instance().clear();
    // The answer is queued ahead, because the question comes up inside trigger, where the test
    // cannot step in.
    ScriptedMessages::instance().answer({true});
    lista->sg->SelectObject(z);
    QAction* zakoncz = AkcjaZlecenia(lista->sg->PopupMenu, QStringLiteral("Zakończ zlecenie..."));
    ASSERT_NE(zakoncz, nullptr);
    zakoncz->trigger();
    // trigger returns after the menu's handler has run, so the state can be read at once. An
    // unfinished order stops the test here, before the invoicing.
    ASSERT_TRUE(z->Zakonczone()) << komunikaty().toStdString();
    // floor drops the part of the value that stands for the time of day, so whole days are
    // compared.
    EXPECT_EQ(z->DataWykonania(), std::floor(Date()));

    // invoiced in the program's invoice editor
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeFaktura", [](QWidget* w) { qobject_cast<TeFaktura*>(w)->bZapisz->click(); });
        ScriptedMessages::instance().clear();
        // The answers have to be in place before bFakturaClick, as that call returns after the
        // invoice editor has been opened and saved.
        ScriptedMessages::instance().answer({true, true, true, true});
        lista->sg->SelectObject(z);
        RunHandler([lista] { lista->bFakturaClick(); });
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    // Asserted first, since the invoice is fetched and read through its pointer from here on.
    ASSERT_TRUE(z->WystawionoFakture()) << komunikaty().toStdString();
    TFaktura* f = z->GetFaktura();
    ASSERT_NE(f, nullptr);
    // The invoice is compared with the order's own gross sum and not with a fixed amount, so the
    // check holds whatever VAT rate the items carry.
    EXPECT_EQ(f->Brutto(), z->SumaBrutto());
    EXPECT_TRUE(f->MaBycKSEF());
    // The order keeps the invoice's number too, and both must agree.
    EXPECT_EQ(z->NumerFaktury(), f->Numer());
    EXPECT_EQ(z->Status(), QStringLiteral("faktura"));
    QString blad;
    // The builder takes blad as a second output. It is printed beside the validator's own errors,
    // so a failure shows the messages of both stages.
    const TXMLFaktura xml = BudujXMLKSEF(*f, blad);
    const TWynikWalidatorFA3 wynik = TwoxWalidatorFA3::WalidujFakture(xml);
    EXPECT_TRUE(wynik.Poprawny) << blad.toStdString() << wynik.Bledy.toStdString();

    // the warranty printed to PDF from the list's menu
    z->Lock();
    z->SetUdzielonoGwarancji(true);
    // The warranty runs to a whole day: 365 days from today, without a time of day.
    z->SetGwarancjaDo(std::floor(Date()) + 365);
    z->Unlock();
    const QString pdf = testenv::makeDir(QStringLiteral("wydruk-gwarancji")) + QStringLiteral("/gwarancja.pdf");
    // A file left by an earlier run is removed, so the existence check at the end speaks of this
    // print.
    QFile::remove(pdf);
    // The target file has to be set before the menu item is triggered.
    DrukujDoPDF(pdf);
    lista->sg->SelectObject(z);
    QAction* gwarancja = AkcjaZlecenia(lista->sg->PopupMenu, QStringLiteral("Drukuj gwarancję..."));
    ASSERT_NE(gwarancja, nullptr);
    {
        OdpowiedzKolejnymOknom odp;
        // No step is queued in this block, so the print has to go through without any window
        // asking for an answer.
        gwarancja->trigger();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(QFile::exists(pdf)) << komunikaty().toStdString();
}

// A template's party fields as the print gives them: «KLIENT-DANE» the party's card for HTML
// (name, address lines, phones, NIP), «KLIENT-PEŁNEDANE» the full card with its contacts. The
// order is recorded in its window and printed from the list's menu to PDF, once through the
// short order as it ships and once through the user's own dossier template.
TEST_F(SerwisZMenu, WydrukZleceniaNiesieKarteKlientaZTelefonami)
{
    // GTEST_SKIP leaves the test body at once. It stands first, so nothing is recorded when the
    // PDF could not be read back anyway.
    if (!testpdf::MaPoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    PrzywrocWydruk przywroc;
    auto* lista = otworzZMenu<TeSerwisy>(QStringLiteral("Serwis"), QStringLiteral("Serwis"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeSerwis", [](QWidget* w) {
            auto* z = qobject_cast<TeSerwis*>(w);
            // The client is entered in the order's own party frame this time, with no equipment
            // behind it. The phones and the e-mail set here are what the printed cards are
            // searched for later.
            TDane* d = z->frame_kontrahent->Dane();
            d->SetFirma(QStringLiteral("Pralnia Bąbel s.c."));
            d->SetNIP(QStringLiteral("7740001454"));
            d->SetAdres(QStringLiteral("Łąkowa 5"));
            d->SetKod(QStringLiteral("82-300"));
            d->SetMiasto(QStringLiteral("Elbląg"));
            d->Settelefon(QStringLiteral("55 232 11 22"));
            d->Setkomorka(QStringLiteral("601 202 303"));
            d->Setemail(QStringLiteral("biuro@babel.test"));
            z->eAwaria->setPlainText(QStringLiteral("Nie wiruje"));
            z->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        });
        RunHandler([lista] { lista->bNoweZlecenieClick(); });
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaZlecenSerwisowych()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TSerwis*>(BazaZlecenSerwisowych()->GetItem(0));
    ASSERT_NE(z, nullptr);

    // the user's dossier: only the full card, between two marks
    QDir().mkpath(FolderWzorcowUzytkownika());
    // The folder and the file name are joined without a separator, so the folder's path has to end
    // with one. The same expression is used to remove the file at the end.
    QFile wlasny(FolderWzorcowUzytkownika() + QStringLiteral("serwis_wzorzec_dossier_zlecenia.wox"));
    // WriteOnly empties a file that already exists, so the template holds just the line written
    // below.
    ASSERT_TRUE(wlasny.open(QIODevice::WriteOnly));
    // The template is written as UTF-8 bytes, because the field's name contains a Polish letter.
    wlasny.write(QStringLiteral("<textfont>KARTA [KLIENT-PEŁNEDANE] KONIEC\r\n").toUtf8());
    // Closing flushes the buffered text to disk, where the print has to find it.
    wlasny.close();

    // One row per print: the menu caption, the two texts that enclose the card on the page, and
    // what must stand between them. The plain char strings hold UTF-8 and go through fromUtf8 when
    // they are used.
    const struct {
        const char* pozycja;
        const char* poczatek;
        const char* koniec;
        QStringList teksty;
    } wydruki[] = {
        {"Drukuj krótkie zlecenie...", "Klient:", "Sprzęt:",
         {QStringLiteral("Pralnia Bąbel s.c."), QStringLiteral("Łąkowa 5"), QStringLiteral("55 232 11 22"),
          QStringLiteral("601 202 303"), QStringLiteral("7740001454")}},
        {"Drukuj dossier zlecenia...", "KARTA", "KONIEC",
         {QStringLiteral("Pralnia Bąbel s.c."), QStringLiteral("tel.:"), QStringLiteral("55 232 11 22"), QStringLiteral("kom.:"),
          QStringLiteral("601 202 303"), QStringLiteral("biuro@babel.test"), QStringLiteral("NIP 7740001454")}},
    };
    for (const auto& w : wydruki) {
        // Adds the menu caption to failures inside the loop, which would otherwise look alike for
        // both prints.
        SCOPED_TRACE(w.pozycja);
        const QString pdf = testenv::makeDir(QStringLiteral("wydruk-karty")) + QStringLiteral("/zlecenie.pdf");
        // Both prints use the same path, so without this the second could pass on the file left by
        // the first.
        QFile::remove(pdf);
        DrukujDoPDF(pdf);
        lista->sg->SelectObject(z);
        QAction* a = AkcjaZlecenia(lista->sg->PopupMenu, QString::fromUtf8(w.pozycja));
        ASSERT_NE(a, nullptr);
        {
            OdpowiedzKolejnymOknom odp;
            a->trigger();
            EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
        }
        ASSERT_TRUE(QFile::exists(pdf)) << komunikaty().toStdString();
        const QString tekst = testpdf::TekstNaStronie(pdf);
        const qsizetype od = tekst.indexOf(QString::fromUtf8(w.poczatek));
        // The end mark is looked for after the start of the first mark, so an earlier occurrence
        // of it on the page does not count. indexOf gives -1 for a text that is not there, and
        // both results are checked before the cut.
        const qsizetype doK = tekst.indexOf(QString::fromUtf8(w.koniec), od + 1);
        ASSERT_GE(od, 0) << tekst.toStdString();
        ASSERT_GT(doK, od) << tekst.toStdString();
        // With the first mark at 40 and the end mark at 130 this takes 90 characters, 40 to 129:
        // the opening mark is included, the closing one is not. A phone number printed elsewhere
        // on the page therefore does not satisfy the checks.
        const QString karta = tekst.mid(od, doK - od);
        for (const QString& t : w.teksty)
            EXPECT_TRUE(karta.contains(t)) << t.toStdString() << " in: " << karta.toStdString();
    }
    // Takes the test's own template away again, so that later prints do not pick it up.
    QFile::remove(FolderWzorcowUzytkownika() + QStringLiteral("serwis_wzorzec_dossier_zlecenia.wox"));
}
