// The invoice editors offscreen: the KSeF editor saving a new invoice and refusing a future date,
// its lines, its traditional mode; the description dialog; the classic editor with a draft and a
// correction; the payments window settling a paid invoice; the booking formula windows.
// With WOX_SCREENSHOTS=<folder> set, the KSeF editor is saved there as "ksef-invoice-editor.png"
// (under xvfb-run with QT_QPA_PLATFORM=xcb for the picture in docs/).
#include "EdytorFakturyFixture.h"
#include "OdpowiedziOkien.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxTypes.h"
#include "platform/Clock.h"
#include "core/woxWspolne.h"
#include "core/woxClasses.h"
#include "documents/ui/woxOknaPozycjiStart.h"
#include "documents/ui/woxPanelPlatnosci.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxWplaty.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "registers/woxKontrahent.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "sales/ui/TeFaktura_Ksiegowanie.h"
#include "sales/ui/TeFaktura_Wplaty.h"
#include "sales/ui/TeKsefDodatkowyOpis.h"
#include "sales/ui/woxPozycjeEdytora.h"
#include "sales/woxEdytorFaktury.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "ui/woxPS.h"
#include "ui/woxPageControl.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeTowary.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Shows the window and runs the pending events once, so that layout and visibility are settled
// before a test reads them.
template <class Okno> void pokaz(Okno& okno)
{
    okno.show();
    QApplication::processEvents();
}

// A line added to the document behind the editor shows once the focus leaves the lines grid,
// though not when the grid's own popup menu takes it.
template <class Okno> void sprawdzWyjscieZSiatki(Okno& okno, TFaktura& f)
{
    // The expected counts are relative to this one, so the check works for an invoice with any
    // number of lines above zero.
    const int przed = okno.sg->DataRowCount();
    ASSERT_GT(przed, 0);
    // The line goes into the document only; the grid is not told, so nothing but the focus event
    // can make it appear.
    auto* t = new TTowar(0, &f);
    t->SetNazwa(QStringLiteral("Dopisana"));
    t->SetCena(KwotaS("10"));
    f.DodajPozycje(t);
    // The events are sent straight to the grid, so no real focus is needed offscreen. The popup
    // case has to come first: after the Tab event the grid would already show the new line and the
    // popup check would prove nothing.
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(okno.sg, &menu);
    EXPECT_EQ(okno.sg->DataRowCount(), przed) << "the popup menu leaves the grid as it was";
    QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(okno.sg, &wyjscie);
    EXPECT_EQ(okno.sg->DataRowCount(), przed + 1);
}

// The captions of a property grid's rows.
QStringList wierszeSiatki(TwoxPropGrid* g)
{
    QStringList w;
    for (int i = 0; i < g->Count(); ++i)
        w << g->GetPS(i)->DisplayName();
    return w;
}

} // namespace

// The invoice is declared before the window in each block, so the window is destroyed before the
// document it was given by raw pointer. The trace names the editor, since both go through the same
// helper and fail on the same lines.
TEST_F(EdytorFakturyTest, WyjscieZSiatkiPozycjiOdswiezaObaEdytory)
{
    {
        SCOPED_TRACE("KSeF editor");
        std::unique_ptr<TFaktura> f = nowaKSEF();
        TeFaktura okno;
        okno.Ustaw(f.get());
        pokaz(okno);
        sprawdzWyjscieZSiatki(okno, *f);
    }
    {
        SCOPED_TRACE("classic editor");
        auto f = faktura();
        TeFakturaKlasyczna okno;
        okno.Ustaw(f.get());
        pokaz(okno);
        sprawdzWyjscieZSiatki(okno, *f);
    }
}

// The classic editor's page "Księgi" shows how the lines go to the book and to VAT and where the
// invoice stands in both; "Opcje" shows the pro-forma and internal marks and the fiscal rows
// when invoices are fiscalised on an outside device.
TEST_F(EdytorFakturyTest, OknoKlasyczneKsiegiIOpcjePokazujaStanDokumentu)
{
    // Stands in for the book: any invoice asked about counts as booked to PIT for 100, and the VAT
    // side is left as it was.
    KsiegowaniaFakturyHooks.Zaksiegowanie = [](TFaktura&, TZaksiegowanieFaktury& z) {
        z.PIT = true;
        z.KwotaPIT = KwotaS("100");
    };
    opcja(145, true);
    auto f = faktura();
    // All lines get the same kind, so the formula row has one name to show, which is compared
    // further down.
    for (int i = 0; i < f->IlePozycji(); ++i)
        f->Pozycja(i)->SetRodzajKsiazka(rkSprzedazHandlowa);
    f->SetPoleProForma(true);
    f->SetPoleWewnetrzna(true);
    TeFakturaKlasyczna okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    okno.pcF->setCurrentWidget(okno.tsKsiegi);
    const QStringList ksiegi = wierszeSiatki(okno.ksiegi);
    // Each of these captions is expected twice, once in the block for the book and once in the
    // block for VAT.
    EXPECT_EQ(ksiegi.count(QStringLiteral("Formuła księgowania")), 2) << ksiegi.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ksiegi.count(QStringLiteral("- zaksięgowany")), 2);
    EXPECT_EQ(ksiegi.count(QStringLiteral("- w kwocie")), 2);
    EXPECT_TRUE(ksiegi.contains(QStringLiteral("VAT")));
    // indexOf finds the first of the two rows, the one of the book block, so its value must be the
    // 100 given by the hook.
    const int kwota = int(ksiegi.indexOf(QStringLiteral("- w kwocie")));
    EXPECT_TRUE(okno.ksiegi->GetPS(kwota)->GetValueText().startsWith(QStringLiteral("100"))) << okno.ksiegi->GetPS(kwota)->GetValueText().toStdString();
    const int formula = int(ksiegi.indexOf(QStringLiteral("Formuła księgowania")));
    EXPECT_EQ(okno.ksiegi->GetPS(formula)->GetValueText(), RodzajKsiazkaText(rkSprzedazHandlowa));

    okno.pcF->setCurrentWidget(okno.tsOpcje);
    const QStringList opcje = wierszeSiatki(okno.opcje);
    for (const char* w : {"FISKALIZACJA", "Zafiskalizowano", "Pro-forma", "WEW Dokument wewnętrzny"})
        EXPECT_TRUE(opcje.contains(QString::fromUtf8(w))) << w << ": " << opcje.join(QLatin1Char('|')).toStdString();
    // The hooks are shared by the whole program; an empty set keeps the made-up booking out of the
    // tests that follow.
    KsiegowaniaFakturyHooks = TKsiegowaniaFakturyHooks();
}

TEST_F(EdytorFakturyTest, OknoKSEFZapisujeNowaFaktureZKolejnymNumerem)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    // Asking for the next number does not use it up: the window's label must show the same one,
    // and saving must then give it to the invoice.
    const QString kolejny = f->KolejnyNumer();
    TeFaktura okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    // The checks below read fields filled by Ustaw, so there is no point in going on with an
    // editor that was not filled.
    ASSERT_TRUE(okno.Wypelniony());
    EXPECT_TRUE(okno.TrybKSEF());
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Faktura"));
    EXPECT_EQ(okno.eNumer->LabelCaption(), QStringLiteral("Numer faktury (") + kolejny + u')');
    // The tab is found by its page and not by a fixed position, so adding or moving pages does not
    // break the check.
    EXPECT_FALSE(okno.pc->isTabVisible(okno.pc->indexOf(okno.tsPozaKSEF)));
    // the live picture of the FA(3) stands beside the form; the hint has nothing to say
    EXPECT_TRUE(okno.pWiz->Pokazana()) << okno.lbWizualizacja->text().toStdString();
    EXPECT_FALSE(okno.lbWizualizacja->isVisibleTo(&okno)) << okno.lbWizualizacja->text().toStdString();
    EXPECT_EQ(okno.sg->DataRowCount(), 1);
    EXPECT_TRUE(okno.mStawki->toPlainText().contains(QStringLiteral("100")));

    // The picture is taken before saving, while the window is still open. The events are run again
    // after the resize so that the grab shows the new layout and not the old one.
    if (const QByteArray folder = qgetenv("WOX_SCREENSHOTS"); !folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        okno.resize(1280, 760);
        QApplication::processEvents();
        okno.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/ksef-invoice-editor.png"));
    }
    // The button's handler is called directly, so an exception from it would reach the test
    // instead of passing through Qt's event loop.
    okno.bZapiszClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(f->Numer(), kolejny);
    EXPECT_TRUE(f->Numer().startsWith(QStringLiteral("KSeF/VAT/")));
    EXPECT_TRUE(f->TrzebaWyslacDoKSEF());
    // Saving reports the change exactly once; a refused save, in the next test, must leave this
    // counter at 0.
    EXPECT_EQ(aktualizacje, 1);
    QString bledy;
    // A negative result means that no verdict is available and the schema check is skipped.
    // Otherwise 1 is expected, and bledy explains a failure.
    const int lint = xmllint(XmlFA3Dokumentu(*f), &bledy);
    if (lint >= 0)
        EXPECT_EQ(lint, 1) << bledy.toStdString();
}

// The same fault is met on two paths: the visualisation writes it into its hint without a message,
// while saving shows the message and aborts.
TEST_F(EdytorFakturyTest, OknoKSEFOdrzucaDateJutrzejsza)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    TeFaktura okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    // Dates count in days, so adding 1 gives tomorrow whatever day the test runs.
    okno.eDataWystawienia->SetDate(Date() + 1);
    // The refresh is called directly, so the hint read on the next line already reflects the new
    // date.
    okno.OdswiezWizualizacje();
    const QString hint = okno.lbWizualizacja->text();
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Nie mogę przygotować wizualizacji faktury KSEF. Trzeba uzupełnić braki.")));
    EXPECT_TRUE(hint.contains(QStringLiteral("Data wystawienia nie może być z przyszłości.")));
    EXPECT_TRUE(komunikaty().isEmpty()) << "the visualisation only fills its hint";

    EXPECT_THROW(okno.bZapiszClick(), EAbort);
    // The whole list is compared: exactly one message, so neither the visualisation before nor the
    // save itself has added another.
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Data wystawienia nie może być z przyszłości.")});
    EXPECT_NE(okno.result(), QDialog::Accepted);
    // The date has to be checked before a number is given, or a refused invoice would keep one.
    EXPECT_TRUE(f->Numer().isEmpty());
    EXPECT_EQ(aktualizacje, 0);
}

TEST_F(EdytorFakturyTest, OknoKSEFPozycje)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    TeFaktura okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    // a cancelled hand-made line leaves nothing, in the list nor in the grid
    edytorPozycji = {false};
    // The single scripted answer, false, is meant for this call. The second call below finds no
    // answer left and is expected to be accepted.
    okno.PozycjaZRekiClick();
    EXPECT_EQ(f->IlePozycji(), 1);
    EXPECT_EQ(okno.sg->DataRowCount(), 1);
    // an accepted one stays and is selected
    okno.PozycjaZRekiClick();
    ASSERT_EQ(f->IlePozycji(), 2);
    TTowar* druga = f->Pozycja(1);
    // Compared by pointer, so the selection must be on the new line itself.
    EXPECT_EQ(okno.sg->CurrentObject(), druga);
    // the first line moved up stays first; the second moved up becomes first
    okno.sg->SelectObject(f->Pozycja(0));
    TTowar* pierwsza = f->Pozycja(0);
    // -1 moves the selected line one place up. At index 0 there is no place above, so the order
    // must stay as it is.
    okno.PrzesunPozycjeClick(-1);
    EXPECT_EQ(f->Pozycja(0), pierwsza);
    okno.sg->SelectObject(druga);
    okno.PrzesunPozycjeClick(-1);
    // The line went from index 1 to index 0; pierwsza is now at index 1.
    EXPECT_EQ(f->Pozycja(0), druga);
    EXPECT_EQ(okno.sg->CurrentObject(), druga) << "the moved line stays selected";
}

TEST_F(EdytorFakturyTest, OknoKSEFTrybTradycyjny)
{
    // a stored document keeps the mode's caption (a new one shows its name)
    auto f = faktura();
    BazaFaktur()->AddItem(f.get());
    // The base now holds the invoice, so the smart pointer has to give it up; otherwise the object
    // would be deleted while still in the base.
    TFaktura* fa = f.release();
    TeFaktura okno;
    okno.Ustaw(fa);
    pokaz(okno);
    EXPECT_FALSE(okno.TrybKSEF());
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Faktura tradycyjna - poza KSEF"));
    // The reverse of the KSeF editor's test, where this page is hidden and the visualisation is
    // shown.
    EXPECT_TRUE(okno.pc->isTabVisible(okno.pc->indexOf(okno.tsPozaKSEF)));
    EXPECT_FALSE(okno.pPrawy->isVisible());
    EXPECT_FALSE(okno.lbPokazXML->isVisible());
}

// The out-of-KSeF page shows the rows of the document's own kind: the margin procedure of a margin
// invoice (fixed for one read from KSeF), the correction's reference and reason, the internal mark.
TEST_F(EdytorFakturyTest, DanePozaKSEFPokazujaWierszeRodzajuDokumentu)
{
    // Captions as the user sees them; they are the keys by which the rows are looked up below.
    const QStringList marza{"MR_T dla biur podróży", "MR_UZ dzieła sztuki", "MR_UZ kolekcje i antyki", "MR_UZ towary używane"};
    const QStringList korekta{"Korekta", "Przyczyna korekty"};
    // For each kind of document: the rows that must be there, those that must be there and be
    // read-only, and those that must be missing. Rows named in none of the lists are not checked.
    const struct {
        const char* opis;
        const TwoxClass& klasa;
        std::function<void(TFaktura&)> ustaw;
        QStringList sa, tylkoDoOdczytu, brak;
    } przypadki[] = {
        {"zwykła", TFaktura::StaticClass(), nullptr, {}, {}, marza + korekta + QStringList{"WEW Dokument wewnętrzny"}},
        {"marża", TFaVATmarza::StaticClass(), nullptr, marza, {}, korekta},
        {"marża z KSEF", TFaVATmarza::StaticClass(), [](TFaktura& d) { d.SetImportKSEF(true); }, marza, marza, {}},
        {"korekta", TFaktura::StaticClass(),
         [](TFaktura& d) {
             d.SetKorekta(true);
             d.SetOpisZdarzenia(QStringLiteral("zwrot towaru"));
         },
         korekta, {"Korekta"}, marza},
        {"wewnętrzna", TFaktura::StaticClass(), [](TFaktura& d) { d.SetPoleWewnetrzna(true); }, {"WEW Dokument wewnętrzny"}, {}, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto f = faktura(p.klasa);
        if (p.ustaw)
            p.ustaw(*f);
        // Set after the case's own change, so that every document opens outside KSeF, even the one
        // marked as imported from it.
        f->SetMaBycKSEF(false);
        TeFaktura okno;
        okno.Ustaw(f.get());
        pokaz(okno);
        // Collected once per document, so that presence and the read-only mark are both checked
        // from the same reading of the grid.
        QMap<QString, bool> wiersze;   // caption -> read-only
        for (int i = 0; i < okno.pozaKSEF->Count(); ++i)
            if (TPS* ps = okno.pozaKSEF->GetPS(i))
                wiersze[ps->DisplayName()] = ps->ReadOnly__();
        for (const QString& w : p.sa)
            EXPECT_TRUE(wiersze.contains(w)) << w.toStdString();
        // A missing row gives false here, so this check also fails when the row is not there at
        // all.
        for (const QString& w : p.tylkoDoOdczytu)
            EXPECT_TRUE(wiersze.value(w, false)) << w.toStdString();
        for (const QString& w : p.brak)
            EXPECT_FALSE(wiersze.contains(w)) << w.toStdString();
        // Only the program's own margin invoice meets both conditions: the ordinary and internal
        // ones have other rows, and the imported one has a read-only list. The default of true
        // makes a missing row fail instead of passing as editable.
        if (p.tylkoDoOdczytu.isEmpty() && p.sa == marza)
            EXPECT_FALSE(wiersze.value(marza.first(), true)) << "editable on the program's own margin invoice";
        okno.hide();
    }
}

// A rate typed by hand keeps its four decimals: it is a rate, not an amount rounded to grosze.
TEST_F(EdytorFakturyTest, KursZRekiZachowujeCzteryMiejsca)
{
    auto f = faktura();
    f->SetWaluta(2);
    // The answer is set up before the call because KursRecznyOkno returns only after its box is
    // closed. The callback types the rate with a decimal comma, as a Polish user would, and
    // presses the button.
    OdpowiedziOkien odpowiedzi({[](QWidget* w) {
        auto* okno = qobject_cast<TeWoxInputBox*>(w);
        ASSERT_NE(okno, nullptr);
        okno->eKwota[0]->setText(QStringLiteral("4,2135"));
        okno->bGotowe->click();
    }});
    ASSERT_TRUE(KursRecznyOkno(*f));
    // Rounded to grosze, the rate would be 4.21 and the comparison would fail.
    EXPECT_EQ(f->Kurs(), KwotaS("4.2135"));
}

// Without the NBP table (offline) the KSeF editor still makes an invoice in euro: "Kurs umowny"
// takes the currency from the list and a rate typed with its table and day.
TEST_F(EdytorFakturyTest, KursUmownyBezTabeliNBPDajeFaktureWalutowa)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    TeFaktura okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    // The label has to be usable even when no table could be read.
    ASSERT_TRUE(okno.lbKursUmowny->isEnabled());
    QStringList waluty;
    // Two callbacks for two windows in the order they open: the currency list first, then the box
    // for the table, rate and day. Swapped, each would fail its cast.
    OdpowiedziOkien odpowiedzi({[&](QWidget* w) {
                                    auto* d = qobject_cast<TePickDlg*>(w);
                                    ASSERT_NE(d, nullptr);
                                    // Starts at -1 so that a list without the euro stops at the
                                    // assertion below instead of selecting some other currency.
                                    int eur = -1;
                                    for (int i = 0; i < d->Items.size(); ++i) {
                                        // The captions are gathered in a variable outside the
                                        // callback, so the test can tell afterwards that the list
                                        // was opened and had entries.
                                        waluty << d->Items[i].shown;
                                        if (d->Items[i].shown.startsWith(QStringLiteral("EUR")))
                                            eur = i;
                                    }
                                    ASSERT_GE(eur, 0);
                                    d->Select(eur);
                                    d->accept();
                                },
                                [](QWidget* w) {
                                    auto* okno = qobject_cast<TeWoxInputBox*>(w);
                                    ASSERT_NE(okno, nullptr);
                                    // The table's name is free text here, since an agreed rate
                                    // comes from no NBP table; it must come back unchanged from
                                    // Tabela().
                                    okno->eInput[0]->setText(QStringLiteral("umowa z klientem"));
                                    okno->eKwota[0]->setText(QStringLiteral("4,2150"));
                                    okno->deData[0]->SetDate(EncodeDateTime(2026, 12, 17));
                                    okno->bGotowe->click();
                                }});
    ScriptedMessages::instance().answer({false});   // prices are not converted
    // The handler is called with the label itself as the sender, as a real click would do.
    okno.lbKursUmowny->OnClick(okno.lbKursUmowny);
    EXPECT_FALSE(waluty.isEmpty());
    EXPECT_TRUE(f->ToJestFakturaWalutowa());
    EXPECT_EQ(f->KodWaluty(), QStringLiteral("EUR"));
    EXPECT_EQ(f->Kurs(), KwotaS("4.2150"));
    // The day typed in the box must be kept, not replaced by the current day or by the invoice's
    // date.
    EXPECT_EQ(f->DataKursu(), EncodeDateTime(2026, 12, 17));
    EXPECT_EQ(f->Tabela(), QStringLiteral("umowa z klientem"));
    // Formatted to four places, so the last zero of 4.2150 has to be shown too.
    EXPECT_EQ(okno.eKurs->text(), FormatAmount(KwotaS("4.2150"), 4));
}

TEST_F(EdytorFakturyTest, OknoDodatkowegoOpisu)
{
    // The first case stands exactly on the limit of 255 characters for both key and value and must
    // pass; the other two break the rules in a short text, so length cannot be the reason for the
    // refusal.
    const struct {
        const char* opis;
        QString klucz, wartosc;
        bool przyjete;
    } przypadki[] = {
        {"255 znaków", QString(255, u'k'), QString(255, u'w'), true},
        {"znak = w kluczu", QStringLiteral("a=b"), QStringLiteral("c"), false},
        {"pusta wartość", QStringLiteral("klucz"), QString(), false},
    };
    for (const auto& p : przypadki) {
        TeKsefDodatkowyOpis okno;
        okno.Ustaw(p.klucz, p.wartosc);
        // The counter follows the length of the key even when the key will be refused: "a=b" gives
        // "3 z 255".
        EXPECT_EQ(okno.lbKlucz->text(), QString::number(p.klucz.size()) + QStringLiteral(" z 255")) << p.opis;
        if (p.przyjete) {
            okno.bGotoweClick();
            EXPECT_EQ(okno.result(), QDialog::Accepted) << p.opis;
        } else {
            EXPECT_THROW(okno.bGotoweClick(), EAbort) << p.opis;
            EXPECT_NE(okno.result(), QDialog::Accepted) << p.opis;
        }
    }
    // the edit holds at most 256 characters: a longer text is cut there and then refused
    TeKsefDodatkowyOpis okno;
    okno.Ustaw(QString(300, u'x'), QStringLiteral("v"));
    // 256 is one more than a key may have. That spare character lets an overlong text be
    // recognised: cut at 255 it would pass as valid, and the user would lose its end without a
    // word.
    EXPECT_EQ(okno.eKlucz->text().size(), 256);
    EXPECT_THROW(okno.bGotoweClick(), EAbort);
}

TEST_F(EdytorFakturyTest, OknoKlasyczneBrudnopisIKorekta)
{
    // CreateBrudnopis returns a plain pointer, which the smart pointer takes over for the length
    // of the test.
    std::unique_ptr<TFaktura> b(TFaktura::CreateBrudnopis(TFaktura::StaticClass()));
    b->Nabywca()->SetFirma(QStringLiteral("Kowalski"));
    // Two pieces at 10 net and 23 % make 20.00 net, 4.60 tax and 24.60 gross, the sums read from
    // the grid below.
    linia(*b, "Papier", "2", "10", "23");
    {
        TeFakturaKlasyczna okno;
        okno.Ustaw(b.get());
        pokaz(okno);
        // the per-rate sums: the grid's own "Lp", then each value under its own header
        QStringList naglowki;
        // Row 0 holds the headers. The whole list is compared, so a column that is added, dropped
        // or moved is noticed.
        for (int c = 0; c < okno.sgSumy->ColCount(); ++c)
            naglowki << okno.sgSumy->GetCellText(c, 0, true);
        EXPECT_EQ(naglowki, (QStringList{QStringLiteral("LP"), QStringLiteral("STAWKA"), QStringLiteral("POZYCJI"),
                                         QStringLiteral("STAWKA VAT"), QStringLiteral("SUMA NETTO"), QStringLiteral("KWOTA VAT"),
                                         QStringLiteral("SUMA BRUTTO")}));
        const int w = okno.sgSumy->FirstDataRow();
        // The column numbers match the list of headers above: 3 is the rate, 4 the net sum and 6
        // the gross sum.
        EXPECT_EQ(okno.sgSumy->GetCellText(3, w, true), QStringLiteral("23%"));
        EXPECT_EQ(okno.sgSumy->GetCellText(4, w, true), MoneyTextNZ(false, KwotaS("20")));
        EXPECT_EQ(okno.sgSumy->GetCellText(6, w, true), MoneyTextNZ(false, KwotaS("24.60")));
        EXPECT_TRUE(okno.bWystawZBrudnopisu->isVisible());
        EXPECT_FALSE(okno.pcF->isTabVisible(okno.pcF->indexOf(okno.tsKOR)));
        EXPECT_TRUE(okno.pcF->isTabVisible(okno.pcF->indexOf(okno.tsKsiegi)));
        okno.bGotoweClick();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
    }
    // Accepting a draft stores it as a draft: it takes no number and its date of issue stays at 0,
    // that is, not set.
    EXPECT_TRUE(b->Numer().isEmpty());
    EXPECT_EQ(b->DataWystawienia(), 0);

    // The second half opens the same window for a correction. The page for corrections and the
    // page "Księgi" change places: the draft had the second without the first, the correction has
    // the first without the second.
    auto k = faktura(TKorekta::StaticClass());
    k->SetKorekta(true);
    TeFakturaKlasyczna okno;
    okno.Ustaw(k.get());
    pokaz(okno);
    EXPECT_FALSE(okno.bWystawZBrudnopisu->isVisible());
    EXPECT_TRUE(okno.pcF->isTabVisible(okno.pcF->indexOf(okno.tsKOR)));
    EXPECT_FALSE(okno.pcF->isTabVisible(okno.pcF->indexOf(okno.tsKsiegi)));
}

TEST_F(EdytorFakturyTest, OknoKlasyczneNowaBezNumeruDostajeKolejny)
{
    auto f = faktura();
    // The number is cleared so that the editor has to supply one itself when it is accepted.
    f->SetNumer(QString());
    // Read before the window opens, then expected both in its label and on the saved invoice.
    const QString kolejny = f->KolejnyNumer();
    TeFakturaKlasyczna okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    EXPECT_TRUE(okno.lbNumer->Caption().contains(kolejny));
    EXPECT_TRUE(okno.pPlatnosc->isVisible()) << "a new document shows the payment panel";
    ScriptedMessages::instance().script << true;   // the document check's question, if any
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(f->Numer(), kolejny);
    EXPECT_EQ(aktualizacje, 1);
}

TEST_F(EdytorFakturyTest, OknoWplatRozliczaOplaconaFakture)
{
    auto f = faktura();
    BazaFaktur()->AddItem(f.get());
    // From here on the base keeps the invoice; fa is only a plain pointer to it, used by the
    // payments and the window.
    TFaktura* fa = f.release();
    // The two payments together make 22.29, which has to cover the invoice in full for it to be
    // settled. They are put in the base before the window is filled, since it lists what it finds
    // there.
    for (const auto& [kwota, dni] : {std::pair{"10", 5}, std::pair{"12.29", 2}}) {
        TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, fa);
        w->SetKwota(KwotaS(kwota));
        // Made five and two days ago, so that the two dates differ and the test can tell which one
        // is taken.
        w->SetData(Date() - dni);
        BazaRozliczen()->AddItem(w);
    }
    TeFaktura_Wplaty okno;
    okno.Ustaw(fa);
    pokaz(okno);
    EXPECT_EQ(okno.sg->DataRowCount(), 2);
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_TRUE(fa->Rozliczona());
    // The date of the later payment, the one that completed the amount, and not today's date or
    // that of the first payment.
    EXPECT_EQ(fa->DataZaplaty(), Date() - 2);
    EXPECT_EQ(komunikaty().size(), 1);
}

// The interest page counts day by day at the commercial rate, whatever the invoice's own flags:
// 10 000 zł gross due on 15 June 2026, unpaid, seen on 15 August 2026. The commercial rate is the
// NBP reference rate on the first day of the half-year plus 10 points (art. 4 pkt 3 lit. a of the
// late-payment act): 4 % on 1 January 2026, so 14 % for 16-30 June (15 days); 3,75 % on 1 July,
// so 13,75 % for 1 July-15 August (46 days).
// 10 000 x 14 % x 15 / 365 = 57,5342; 10 000 x 13,75 % x 46 / 365 = 173,2877; together 230,82 zł.
TEST_F(EdytorFakturyTest, OknoWplatOdsetkiDzienPoDniuWgStawkiHandlowej)
{
    // The interest runs up to today, so the clock is fixed; with the real date the number of days
    // and each sum would change from run to run.
    platform::Clock::setFixed(QDateTime(QDate(2026, 8, 15), QTime(10, 0)));
    auto f = std::make_unique<TFaktura>();
    f->SetNumer(QStringLiteral("FV 30/2026"));
    f->SetDataWystawienia(EncodeDateTime(2026, 6, 1));
    f->SetFormaPlatnosci(QStringLiteral("przelew"));
    // Set before the line is added, so that 10000 is taken as a gross price; taken as net, it
    // would make 12300 gross.
    f->SetWgCenBrutto(true);
    linia(*f, "Usługa transportowa", "1", "10000", "23");
    f->SetTerminPlatnosci(EncodeDateTime(2026, 6, 15));
    // The invoice asks for no interest to be charged. The page has to count it all the same, which
    // is what this flag is here to prove.
    f->SetNieNaliczajOdsetekZaZwloke(true);
    // The worked sums hold only for 10 000 gross, so the test stops here if the amount is
    // different.
    ASSERT_EQ(f->Brutto(), KwotaS("10000"));
    BazaFaktur()->AddItem(f.get());
    TFaktura* fa = f.release();
    TeFaktura_Wplaty okno;
    okno.Ustaw(fa);
    pokaz(okno);
    // The page is brought to the front and the events are run before the memo is read, as when the
    // user opens it.
    okno.pc->setCurrentWidget(okno.tsOdsetki);
    QApplication::processEvents();
    const QString memo = okno.mOdsetki->toPlainText();
    // The rows with tabs give the rate, the interest of one day and the running total. One day at
    // 14 % is 10 000 x 0.14 / 365 = 3.8356, shown as 3,84. The total after 15 days is 57,53, from
    // unrounded days; adding up 3,84 fifteen times would give 57,60. The next day adds 3.7671 at
    // 13,75 %: 57.5342 + 3.7671 = 61,30.
    const struct {
        const char* tekst;
    } przypadki[] = {
        {"Kwota odsetek: 230,82 zł"},
        {"ustawowe w transakcjach handlowych"},
        {"Czas zaległości: 61 dni."},
        // 30 June, the last day at 14 %, and 1 July, the first at 13,75 %
        {"\t14%\t3,84\t57,53"},
        {"\t13,75%\t3,77\t61,30"},
        {"narastająco"},
    };
    // The whole memo is printed on failure, since a missing fragment alone would not show what was
    // written in its place.
    for (const auto& c : przypadki)
        EXPECT_TRUE(memo.contains(QString::fromUtf8(c.tekst))) << c.tekst << "\n" << memo.toStdString();
}

// Two windows with similar fields: the invoice's, where the formula reaches the lines only if the
// box is ticked, and the contractor's, where the choice is stored directly.
TEST_F(EdytorFakturyTest, OknaFormulyKsiegowania)
{
    TFaktura f;
    TTowar* t = linia(f, "A", "1", "10", "23");
    // The line starts with a kind other than the one chosen in the window, so an unwanted change
    // would show.
    t->SetRodzajKsiazka(rkSprzedazHandlowa);
    {
        TeFaktura_Ksiegowanie okno;
        okno.Ustaw(&f);
        pokaz(okno);
        EXPECT_TRUE(okno.mFaktyczne->toPlainText().contains(QStringLiteral("- nie księgowano do PIT")));
        EXPECT_TRUE(okno.mFaktyczne->toPlainText().contains(QStringLiteral("- nie księgowano do VAT")));
        EXPECT_FALSE(okno.gbNarzuc->isChecked());
        okno.eOpisZdarzenia->setText(QStringLiteral("Sprzedaż towarów"));
        // The entry is looked up by the value it carries, so the order of the list does not
        // matter.
        okno.cbKsiazka->setCurrentIndex(okno.cbKsiazka->findData(int(rkPozostalePrzychody)));
        okno.bGotoweClick();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
    }
    // The description is stored even though the formula is not imposed: the tick governs only what
    // goes to the lines.
    EXPECT_EQ(f.OpisZdarzenia(), QStringLiteral("Sprzedaż towarów"));
    EXPECT_EQ(t->RodzajKsiazka(), rkSprzedazHandlowa) << "without the tick nothing is imposed on the lines";

    // The class is registered only if no earlier test has done it, and before the first
    // TKontrahent is made.
    if (!FindClassById(KontrahentClassId))
        ZarejestrujKlaseKontrahenta();
    TKontrahent k;
    TeKsiegowanie okno;
    okno.Ustaw(&k);
    okno.cbKsiazka->setCurrentIndex(okno.cbKsiazka->findData(int(rkPozostalePrzychody)));
    // The value is looked up among the data of the entries and must come back as the same 3 from
    // the contractor, not as the entry's position.
    okno.cbRyczalt->setCurrentIndex(okno.cbRyczalt->findData(3));
    okno.eOpisZdarzenia->setText(QStringLiteral("Usługi"));
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(k.KsiegowanieKsiazka(), int(rkPozostalePrzychody));
    EXPECT_EQ(k.KsiegowanieRyczalt(), 3);
    EXPECT_EQ(k.OpisZdarzenia(), QStringLiteral("Usługi"));
}

// After the buyer is chosen the editor offers the payment terms kept with that buyer, one question
// for each, and changes the invoice only on a yes.
TEST_F(EdytorFakturyTest, OknoKSEFProponujeWarunkiNabywcy)
{
    // The first buyer has a form of payment and a term, so two questions come. The second has cash
    // only and gets one, which is refused. The third has no terms and must not be asked anything.
    const struct {
        const char* opis;
        bool przelew, gotowka;
        int dni;
        QList<bool> odpowiedzi;
        const char* forma;
        int termin;   // days from today; -1: unchanged
        int pytan;
    } przypadki[] = {
        {"przelew i 14 dni, Tak i Tak", true, false, 14, {true, true}, "przelew", 14, 2},
        {"gotówka, Nie", false, true, 0, {false}, "", -1, 1},
        {"bez warunków nie pyta", false, false, 0, {}, "", -1, 0},
    };
    for (const auto& p : przypadki) {
        // Drops the answers and messages of the case before, so that the count of questions starts
        // from zero.
        ScriptedMessages::instance().clear();
        for (bool b : p.odpowiedzi)
            ScriptedMessages::instance().script << b;
        std::unique_ptr<TFaktura> f = nowaKSEF();
        f->Nabywca()->SetPrzelew(p.przelew);
        f->Nabywca()->SetGotowka(p.gotowka);
        f->Nabywca()->SetTerminPlatnosci(p.dni);
        TeFaktura okno;
        okno.Ustaw(f.get());
        pokaz(okno);
        // The term is read after the window is filled, because a refused offer must leave that
        // value in place, whatever it is.
        const TDateTime przed = okno.eTerminPlatnosci->GetDate();
        // Called directly in place of choosing a buyer from the list; the terms were set on the
        // buyer before the window opened.
        okno.PoWyborzeNabywcy();
        EXPECT_EQ(ScriptedMessages::instance().shown.size(), p.pytan) << p.opis;
        EXPECT_EQ(okno.eFormaPlatnosci->text(), QString::fromUtf8(p.forma)) << p.opis;
        // With 14 the term must be today plus 14 days; with -1 it must equal the value read before
        // the offer.
        EXPECT_EQ(okno.eTerminPlatnosci->GetDate(), p.termin < 0 ? przed : Date() + p.termin) << p.opis;
    }
}

TEST_F(EdytorFakturyTest, ZamkniecieBezZapisuPytaORuchyMagazynowe)
{
    // A case gives the editor, the number of stock movements, the user's answer, and then what is
    // expected: whether the window closes and how many questions are asked.
    const struct {
        const char* opis;
        bool klasyczny;
        int ruchow;
        bool odpowiedz;
        bool zamkniete;
        int pytan;
    } przypadki[] = {
        {"KSeF, ruchy, Nie zostawia okno", false, 2, false, false, 1},
        {"KSeF, ruchy, Tak zamyka", false, 2, true, true, 1},
        {"klasyczne, ruchy, Nie zostawia okno", true, 3, false, false, 1},
        {"bez ruchów zamyka bez pytania", false, 0, false, true, 0},
    };
    for (const auto& p : przypadki) {
        ScriptedMessages::instance().clear();
        // The answer is scripted in the case without movements too. It is false there, so a
        // question asked by mistake would also keep the window open.
        ScriptedMessages::instance().script << p.odpowiedz;
        const int ruchow = p.ruchow;
        // The hook replaces the count of movements in the store. The number is captured by value
        // because the hook stays set after the variable is gone.
        StanyMagazynoweHooks.IleRuchowDokumentu = [ruchow](const TFaktura&) { return ruchow; };
        std::unique_ptr<TFaktura> f = nowaKSEF();
        // The line is tied to a good in the store, as one taken from the warehouse would be.
        f->Pozycja(0)->SetGUID_Magazynu(QStringLiteral("{TOWAR}"));
        std::unique_ptr<TwoxForm> okno;
        if (p.klasyczny) {
            // Ustaw is called through the editor's own type; after that a pointer to the common
            // base is enough for both kinds.
            auto* k = new TeFakturaKlasyczna;
            k->Ustaw(f.get());
            okno.reset(k);
        } else {
            auto* k = new TeFaktura;
            k->Ustaw(f.get());
            okno.reset(k);
        }
        pokaz(*okno);
        // The way a dialog is closed without saving.
        okno->reject();
        EXPECT_EQ(!okno->isVisible(), p.zamkniete) << p.opis;
        // Has to stop the test on a wrong count: first() below must not be called on an empty
        // list.
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), p.pytan) << p.opis;
        if (p.pytan) {
            const platform::MessageRequest& r = ScriptedMessages::instance().shown.first();
            EXPECT_TRUE(r.text.startsWith(QStringLiteral("Czy przerwać wystawianie tego dokumentu?"))) << p.opis;
            EXPECT_TRUE(r.text.contains(QStringLiteral("Ruchy magazynowe (") + QString::number(p.ruchow) + u')')) << p.opis;
            EXPECT_TRUE(r.options & 4) << p.opis;
        }
        okno.reset();
    }
}

// A good made with "Nowy towar" in the goods window, blanks typed around or instead of its
// codes, is stored without them and goes on a KSeF invoice that passes the FA(3) schema: a code
// of blanks alone is no code.
TEST_F(EdytorFakturyTest, TowarZOknaTowarowNaFakturzePrzechodziSchematFA3)
{
    // The codes are given as typed, with the PKOB expected after storing beside them. The first
    // good has a PKOB of one blank, which must be stored as empty; the second has blanks around
    // both codes.
    const struct {
        const char* opis;
        const char* nazwa;
        const char* pkob;
        const char* pkwiu;
        const char* zapisanyPKOB;
    } przypadki[] = {
        {"sama spacja", "Kreda szkolna", " ", "", ""},
        {"spacje wokół kodów", "Kreda tablicowa", " 1274 ", "  17.23.13.0 ", "1274"},
    };
    // The editors opened by the calls below have to be registered before the first of them is
    // needed.
    ZarejestrujOknaPozycji();
    for (const auto& p : przypadki) {
        TTowar* towar = nullptr;
        {
            TeTowary towary;
            pokaz(towary);
            // The fields are found by object name, so the callback does not need the window's
            // type. Renaming one of these fields means changing the name here as well.
            OdpowiedziOkien odpowiedzi({[&](QWidget* w) {
                w->findChild<TwoxEdit*>(QStringLiteral("eNazwa"))->setText(QString::fromUtf8(p.nazwa));
                w->findChild<TwoxEdit*>(QStringLiteral("eJm"))->setText(QStringLiteral("szt."));
                w->findChild<TwoxCalcEdit*>(QStringLiteral("eCena"))->SetValue(KwotaS("2.50"));
                w->findChild<TwoxEdit*>(QStringLiteral("ePKOB"))->setText(QString::fromUtf8(p.pkob));
                w->findChild<TwoxEdit*>(QStringLiteral("ePKWiU"))->setText(QString::fromUtf8(p.pkwiu));
                w->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            }});
            ASSERT_TRUE(towary.Nowy(false)) << p.opis;
            // Nothing left in the queue proves that the window did open and the callback was used.
            EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << p.opis;
        }
        // The good is found by its name, since the base still holds the one from the case before;
        // the names of the two cases therefore have to differ.
        for (int i = 0; i < BazaTowarow()->Count(); ++i)
            if (auto* t = dynamic_cast<TTowar*>(BazaTowarow()->GetItem(i)); t && t->Nazwa() == QString::fromUtf8(p.nazwa))
                towar = t;
        ASSERT_NE(towar, nullptr) << p.opis;
        EXPECT_EQ(towar->PKOB(), QString::fromUtf8(p.zapisanyPKOB)) << p.opis;
        EXPECT_EQ(towar->PKWiU(), QString::fromUtf8(p.pkwiu).trimmed()) << p.opis;

        std::unique_ptr<TFaktura> f = nowaKSEF();
        {
            // the line's own editor, with the same blanks typed into its codes
            OdpowiedziOkien odpowiedzi({[&](QWidget* w) {
                w->findChild<TwoxCalcEdit*>(QStringLiteral("eIlosc"))->SetValue(KwotaS("3"));
                w->findChild<TwoxEdit*>(QStringLiteral("ePKOB"))->setText(QString::fromUtf8(p.pkob));
                w->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            }});
            // The function returns the number of lines added, here one. The blanks are typed again
            // in the line's editor, because a code cleaned in the base could still be spoiled on
            // the invoice.
            EXPECT_EQ(DodajPozycjeZKatalogu(*f, {towar}, false), 1) << p.opis;
        }
        ASSERT_EQ(f->IlePozycji(), 2) << p.opis;
        // The program's own validator is asked first, then the same document is checked as text
        // and, where possible, by xmllint.
        const TWynikWalidatorFA3 w = WalidujDokumentFA3(*f);
        EXPECT_TRUE(w.Poprawny) << p.opis << " " << w.BledneElementy.toStdString();
        // codes of blanks alone reach no element; the others without their blanks
        const QByteArray xml = XmlFA3Dokumentu(*f);
        // The first character of the expected code tells whether there is one: an empty text means
        // that the element must be missing, any other that it must be there.
        EXPECT_EQ(xml.contains("<PKOB>1274</PKOB>"), *p.zapisanyPKOB != 0) << p.opis;
        EXPECT_FALSE(xml.contains("<PKOB> ")) << p.opis;
        EXPECT_EQ(xml.contains("<PKWiU>17.23.13.0</PKWiU>"), *p.pkwiu != 0) << p.opis;
        // An empty element can be written in two ways, and neither may appear.
        EXPECT_FALSE(xml.contains("<PKWiU></PKWiU>") || xml.contains("<PKWiU/>")) << p.opis;
        QString bledy;
        const int lint = xmllint(xml, &bledy);
        if (lint >= 0)
            EXPECT_EQ(lint, 1) << p.opis << " " << bledy.toStdString();
    }
}

// A scanner's code ends with Enter in the barcode field: the line is added, the editor stays open.
TEST_F(EdytorFakturyTest, EnterCzytnikaDodajePozycjeIOknoZostaje)
{
    // The good has to be in the base before the code is read, since the line is made from it.
    towarMagazynu("Kreda", "5901234123457", "2.50");
    std::unique_ptr<TFaktura> f = nowaKSEF();
    TeFaktura okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    okno.eCzytnik->setText(QStringLiteral("5901234123457"));
    // Accepts the question about price and quantity with the values it proposes.
    OdpowiedziOkien odpowiedzi({[](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }});
    // The key goes to the field as a real key press, not through the handler. In a Qt dialog an
    // Enter the field lets through can press the default button, which here would end the editor.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(okno.eCzytnik, &enter);
    EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << "the price and quantity were asked";
    ASSERT_EQ(f->IlePozycji(), 2);
    EXPECT_EQ(f->Pozycja(1)->Nazwa(), QStringLiteral("Kreda"));
    // The field is emptied, ready for the next code.
    EXPECT_TRUE(okno.eCzytnik->text().isEmpty());
    EXPECT_TRUE(okno.isVisible());
    EXPECT_NE(okno.result(), QDialog::Accepted);
}

// The classic editor's "Wstaw do faktury" in the lines' menu takes the code in the reader edit
// as its Enter does.
TEST_F(EdytorFakturyTest, KlasycznyWstawDoFakturyBierzeKodZCzytnika)
{
    towarMagazynu("Kreda", "5901234123457", "2.50");
    auto f = faktura();
    const int przed = f->IlePozycji();
    TeFakturaKlasyczna okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    // The menu entry is looked for among the grid's actions by its caption; it stays null, and the
    // test stops, if there is none.
    QAction* wstaw = nullptr;
    for (QAction* a : okno.sg->actions())
        if (a->text() == QStringLiteral("Wstaw do faktury"))
            wstaw = a;
    ASSERT_NE(wstaw, nullptr);
    okno.eCzytnik->setText(QStringLiteral("5901234123457"));
    {
        OdpowiedziOkien odpowiedzi({[](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }});
        wstaw->trigger();
        // Checked inside the block, while the object with the answers still exists.
        EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << "the price and quantity were asked";
    }
    ASSERT_EQ(f->IlePozycji(), przed + 1);
    // The old count is also the index of the line added at the end.
    EXPECT_EQ(f->Pozycja(przed)->Nazwa(), QStringLiteral("Kreda"));
    EXPECT_TRUE(okno.eCzytnik->text().isEmpty());
}

// The quantity asked for a scanned code is a plain number, not an amount in grosze: 1,125 kg
// of chalk at 2,50 zł stays 1,125 on the line (2,81 zł net after rounding the value).
TEST_F(EdytorFakturyTest, KlasycznyCzytnikIloscZTrzemaMiejscami)
{
    towarMagazynu("Kreda", "5901234123457", "2.50");
    auto f = faktura();
    const int przed = f->IlePozycji();
    TeFakturaKlasyczna okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    okno.eCzytnik->setText(QStringLiteral("5901234123457"));
    QString podpis;
    {
        OdpowiedziOkien odpowiedzi({[&podpis](QWidget* w) {
            auto* box = qobject_cast<TeWoxInputBox*>(w);
            ASSERT_NE(box, nullptr);
            // The caption is kept to prove, further down, that the second amount of the box really
            // is the quantity and not the price.
            podpis = box->lKwota[1]->text();
            box->eKwota[1]->setText(QStringLiteral("1,125"));
            box->bGotowe->click();
        }});
        for (QAction* a : okno.sg->actions())
            if (a->text() == QStringLiteral("Wstaw do faktury"))
                a->trigger();
        EXPECT_EQ(odpowiedzi.Pozostalo(), 0);
    }
    EXPECT_EQ(podpis, QStringLiteral("Ilość"));
    ASSERT_EQ(f->IlePozycji(), przed + 1);
    // The third decimal is the point: rounded to two places the quantity could not be 1.125.
    EXPECT_EQ(f->Pozycja(przed)->Ilosc(), KwotaS("1.125"));
}

// Esc on an editor: a document the user changed asks before the changes go ("Nie" is the
// default and keeps the window); an untouched one closes at once.
TEST_F(EdytorFakturyTest, EscNaZmienionejFakturzePyta)
{
    // The change is a function on the common window type, so its cast is right only as long as the
    // flag klasyczny in the same row names the matching editor.
    const struct {
        const char* opis;
        bool klasyczny;
        std::function<void(TwoxForm&)> zmiana;
        bool odpowiedz;
        int pytan;
        bool zamkniete;
    } przypadki[] = {
        {"KSeF bez zmian", false, [](TwoxForm&) {}, false, 0, true},
        {"KSeF, nowa pozycja, Nie", false, [](TwoxForm& o) { static_cast<TeFaktura&>(o).PozycjaZRekiClick(); }, false, 1, false},
        {"KSeF, nowa pozycja, Tak", false, [](TwoxForm& o) { static_cast<TeFaktura&>(o).PozycjaZRekiClick(); }, true, 1, true},
        {"KSeF, wpisane miejsce", false,
         [](TwoxForm& o) { static_cast<TeFaktura&>(o).eMiejsce->setText(QStringLiteral("Gdańsk")); }, false, 1, false},
        {"klasyczna bez zmian", true, [](TwoxForm&) {}, false, 0, true},
        {"klasyczna, wpisany opis", true,
         [](TwoxForm& o) { static_cast<TeFakturaKlasyczna&>(o).eTekstPrzed->setText(QStringLiteral("Zamówienie 7")); }, false, 1,
         false},
    };
    for (const auto& p : przypadki) {
        ScriptedMessages::instance().clear();
        std::unique_ptr<TFaktura> f = nowaKSEF();
        std::unique_ptr<TwoxForm> okno;
        if (p.klasyczny) {
            // The invoice is made for KSeF, so it is taken out of that mode before the classic
            // editor opens it.
            f->SetMaBycKSEF(false);
            auto* k = new TeFakturaKlasyczna;
            k->Ustaw(f.get());
            okno.reset(k);
        } else {
            auto* k = new TeFaktura;
            k->Ustaw(f.get());
            okno.reset(k);
        }
        pokaz(*okno);
        // Made only after the window is filled and shown, so that it counts as the user's change
        // and not as part of the document's initial state.
        p.zmiana(*okno);
        // Cleared a second time because the change itself may have shown messages or used answers.
        // Only what Esc brings up is counted, and the answer is queued after the clearing so that
        // it is not lost.
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().script << p.odpowiedz;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(okno.get(), &esc);
        // With "Nie" the window must still be visible, with "Tak" it must be gone, and without a
        // change it closes though no question was asked.
        EXPECT_EQ(!okno->isVisible(), p.zamkniete) << p.opis;
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), p.pytan) << p.opis;
        if (p.pytan) {
            const platform::MessageRequest& r = ScriptedMessages::instance().shown.first();
            EXPECT_TRUE(r.text.startsWith(QStringLiteral("Czy zamknąć okno bez zapisania tego dokumentu?"))) << p.opis;
            EXPECT_TRUE(r.text.contains(QStringLiteral("Wprowadzone dane zostaną utracone."))) << p.opis;
            EXPECT_TRUE(r.options & 4) << p.opis << ": \"Nie\" is the default";
        }
        okno.reset();
    }
}

// While a transfer invoice is filled, "Pozostaje do zapłaty" follows its lines (nothing is paid
// yet, so the whole gross); the lines' footer sums values, never unit prices.
TEST_F(EdytorFakturyTest, PozostajeDoZaplatyIStopkaPozycjiPodczasWypelniania)
{
    towarMagazynu("Kreda", "5901234123457", "2.50");
    std::unique_ptr<TFaktura> f = nowaKSEF();
    f->SetFormaPlatnosci(QStringLiteral("przelew"));
    TeFaktura okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    // The first line is 100 net at 23 %, so 123 gross, and no payment has been made.
    EXPECT_EQ(okno.lbDoZaplaty->text(), QStringLiteral("Pozostaje do zapłaty: 123,00 zł"));
    okno.eCzytnik->setText(QStringLiteral("5901234123457"));
    {
        OdpowiedziOkien odpowiedzi({[](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }});
        // The handler is called directly here; the way through the Enter key has a test of its own
        // above.
        okno.CzytnikClick();
    }
    ASSERT_EQ(f->IlePozycji(), 2);
    // 100,00 + 2,50 net at 23 %: 123,00 + 3,08 gross
    EXPECT_EQ(okno.lbDoZaplaty->text(), QStringLiteral("Pozostaje do zapłaty: 126,08 zł"));
    EXPECT_EQ(okno.lbSumaWplat->text(), QStringLiteral("Suma wpłat: 0,00 zł"));
    // The footer is the last row of the grid, below the lines.
    const int stopka = okno.sg->RowCount() - 1;
    // Column 7 holds net values: 100,00 + 2,50 = 102,50. The sum in column 5 would be a total of
    // prices per piece, which means nothing, so the cell stays empty.
    EXPECT_EQ(okno.sg->GetCellText(7, stopka, true), QStringLiteral("102,50")) << "the net values are summed";
    EXPECT_EQ(okno.sg->GetCellText(5, stopka, true), QString()) << "unit prices are not";
}

// An invoice whose FA(3) cannot be built names what is missing under the visualisation, without
// a box while the user types; "Pokaż XML" says the same in its error.
TEST_F(EdytorFakturyTest, BrakiWizualizacjiNazywajaPole)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    // All parts of the address are cleared, so none of them is left to stand for the whole.
    f->Nabywca()->SetAdres(QString());
    f->Nabywca()->SetKod(QString());
    f->Nabywca()->SetMiasto(QString());
    TeFaktura okno;
    okno.Ustaw(f.get());
    pokaz(okno);
    const QString hint = okno.lbWizualizacja->text();
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Nie mogę przygotować wizualizacji faktury KSEF. Trzeba uzupełnić braki.")))
        << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("Adres kontrahenta jest obowiązkowy."))) << hint.toStdString();
    EXPECT_TRUE(komunikaty().isEmpty()) << "the hint only, no box";
    try {
        // The call must throw: the failure on the next line is reached only when it returns. The
        // error is expected to carry the same sentence as the hint.
        XmlFA3Dokumentu(*f);
        ADD_FAILURE() << "an invoice without the buyer's address has no FA(3)";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Adres kontrahenta jest obowiązkowy."))) << e.Message().toStdString();
    }
}

// "Pozycja z bazy" while the goods base is empty says so and offers a new good: made through
// its editor, stored in the base and put on the invoice; declined, nothing changes.
TEST_F(EdytorFakturyTest, PozycjaZBazyPrzyPustejBazieProponujeNowyTowar)
{
    // The refusal has to come first. It leaves the base empty for the second round, while the
    // accepted offer puts a good in it, after which the question would no longer be asked.
    for (const bool zgoda : {false, true}) {
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().script << zgoda;
        std::unique_ptr<TFaktura> f = nowaKSEF();
        TeFaktura okno;
        okno.Ustaw(f.get());
        pokaz(okno);
        ASSERT_EQ(BazaTowarow()->Count(), 0) << "an empty goods base";
        okno.PozycjaZBazyClick();
        // Exactly one message, the question itself; the brackets in the failure text separate the
        // messages if there are more.
        ASSERT_EQ(komunikaty().size(), 1) << zgoda << "[" << komunikaty().join(QStringLiteral("] [")).toStdString() << "]";
        const QString pytanie = komunikaty().first();
        EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Baza towarów i usług jest jeszcze pusta."))) << pytanie.toStdString();
        EXPECT_TRUE(pytanie.contains(QStringLiteral("Czy dodać nowy towar do bazy i do tego dokumentu?")));
        EXPECT_EQ(BazaTowarow()->Count(), zgoda ? 1 : 0) << zgoda;
        // The invoice starts with one line, so a yes makes two and a no leaves one.
        EXPECT_EQ(f->IlePozycji(), zgoda ? 2 : 1) << zgoda;
        if (zgoda) {
            // The line keeps the identifier of the good in the base, so the new good is not just
            // copied by name.
            EXPECT_EQ(f->Pozycja(1)->GUID_Magazynu(), BazaTowarow()->GetItem(0)->sGUID()) << "the line is linked to the new good";
            EXPECT_EQ(okno.sg->DataRowCount(), 2);
        }
    }
}
