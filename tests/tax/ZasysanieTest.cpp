// Pulling documents into the book and the lump-sum record: which documents of a month are new or
// earlier, the entries and columns they give, a second run adding nothing, the booking date
// deciding the month (booked in April, issued in March), a wrong-side document skipped alone,
// and both pull-in windows offscreen with their actions and summary texts.
#include "RyczaltFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxZamowienia.h"
#include "store/WoxGenericList.h"
#include "store/woxBazy.h"
#include "tax/ui/woxZasysanieOkna.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxZasysanieRyczaltu.h"
#include "ui/woxCheckListBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <memory>

namespace {

// Adds a registered book to the lump-sum fixture, so both kinds of pull-in can be tested side by
// side. The hooks and the settings are globals that outlive a single test, which is why they are
// put back to their defaults both before and after it.
class ZasysanieTest : public RyczaltTest {
protected:
    void SetUp() override
    {
        // The inherited set-up runs first and the book is registered on top of it. TearDown goes
        // the other way round and calls the inherited part last, after the book's base is deleted.
        RyczaltTest::SetUp();
        ZarejestrujKsiazke();
        KsiazkaHooks = TKsiazkaHooks();
        ZasysanieHooks = TZasysanieHooks();
        PodatkiUstawienia::wartosci[139] = 3;   // default lump-sum rate 8.5 %
    }
    void TearDown() override
    {
        ZasysanieHooks = TZasysanieHooks();
        KsiazkaHooks = TKsiazkaHooks();
        PodatkiUstawienia::wartosci.remove(139);
        // The book's base is looked up again by its number and deleted while the inherited fixture
        // still stands, so entries booked in one test are not there to be counted in the next.
        delete BazaX1WgNumeru(baza_KsiazkaPrzychodowRozchodow);
        RyczaltTest::TearDown();
    }

    // A stored sales invoice issued on the day with lines of (net price, book kind).
    TFaktura* sprzedaz(TDateTime data, std::initializer_list<std::pair<const char*, int>> pozycje)
    {
        auto* f = new TFaktura();
        // The count is read before the invoice is added, so the first one gets FV/1/2026 and the
        // second FV/2/2026. The numbers stay distinct as long as a test takes nothing out of the
        // base.
        f->SetNumer(QStringLiteral("FV/%1/2026").arg(BazaFaktur()->Count() + 1));
        f->SetDataWystawienia(data);
        f->SetDataSprzedazy(data);
        f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("526-000-12-46"));
        for (const auto& [cena, rodzaj] : pozycje) {
            auto* t = new TTowar(0, f);
            // With a quantity of 1 the net of a line equals its price, so expected amounts can be
            // read straight from the case lists. The VAT rate must leave no trace in them.
            t->SetIlosc(Zl("1"));
            t->SetCena(Zl(cena));
            t->SetStawkaVAT(Zl("23"));
            t->SetRodzajKsiazka(TRodzajKsiazka(rodzaj));
            // The lump-sum kind is the same for every line, whatever its book kind; the lump-sum
            // test finds the revenue of such a line in the r8_5 column.
            t->SetRodzajRyczalt(3);
            f->DodajPozycje(t);
        }
        // The returned pointer stays in use after storing: tests set the draft, duplicate, deleted
        // or pro-forma flag on it later. Candidates are worked out only when asked for, so those
        // later changes still count.
        BazaFaktur()->AddItem(f);
        return f;
    }
    // A document booked on another day than its issue: its own booking date.
    void dataKsiegowania(TFaktura* f, TDateTime data) { f->SetInnaDataKsiegowaniaKPiR(data); }
    int automatyczne(const TwoxMiesiacPodatkowy* m) const { return m->WpisowAutomatycznych(); }

};

// The cast gives null for an entry of another type, and the callers dereference the result at
// once. Assert the number of entries before asking for one by index.
TWpisKsiazki* wpisKsiazki(TMiesiacKsiazka* m, int i) { return dynamic_cast<TWpisKsiazki*>(m->Wpisy()->GetItem(i)); }

TEST_F(ZasysanieTest, KolumnyKsiazkiZeSprzedazy)
{
    // The list member does not own its elements. They live as long as the named array that is
    // brace-initialised with them, so the cases must be used in place and not copied out of this
    // test.
    struct Przypadek {
        const char* opis;
        std::initializer_list<std::pair<const char*, int>> pozycje;
        const char *k7, *k8, *k15;
    };
    // Lines are summed per column: kinds 1 and 2 give 100 in the first column and 40 in the
    // second, while two lines of kind 8 give 30 + 20 = 50 in the third. Kind 0 is booked like kind
    // 1, so its 70 must not vanish. The cases share one month, and their entries pile up in it.
    const Przypadek przypadki[] = {
        {"one kind 1 for every line", {{"100", 1}, {"50", 1}}, "150", "0", "0"},
        {"kinds 1 and 2 mixed", {{"100", 1}, {"40", 2}}, "100", "40", "0"},
        {"common kind 8 (other)", {{"30", 8}, {"20", 8}}, "0", "0", "50"},
        {"kind 0 on a sales document is still revenue", {{"70", 0}}, "70", "0", "0"},
    };
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura* f = sprzedaz(EncodeDateTime(2026, 4, 10), p.pozycje);
        // A new entry is returned when the invoice is booked and null when it is refused. The
        // assertion leaves the whole test on null, because the column checks below dereference the
        // entry.
        TWpisKsiazki* w = ZaksiegujFaktureWKsiazce(*m, *f);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->SprzedazHandlowa(), Zl(p.k7));
        EXPECT_EQ(w->PozostalePrzychody(), Zl(p.k8));
        EXPECT_EQ(w->Inne(), Zl(p.k15));
        EXPECT_EQ(w->GUID_Dokumentu(), f->sGUID());
        EXPECT_EQ(w->NumerDokumentu(), f->Numer());
        EXPECT_EQ(w->NazwaKontrahenta(), QStringLiteral("Żółw Sp. z o.o."));
        EXPECT_TRUE(w->Automatyczny());
        EXPECT_EQ(ZaksiegujFaktureWKsiazce(*m, *f), nullptr) << "the same document twice";
    }
}

TEST_F(ZasysanieTest, KsiazkaKandydaciIDrugiPrzebiegBezZmian)
{
    TMiesiacKsiazka* kwiecien = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    TMiesiacKsiazka* marzec = TMiesiacKsiazka::MiesiacRoku(2026, 3);
    TFaktura* zwykla = sprzedaz(EncodeDateTime(2026, 4, 2), {{"100", 1}});
    // Issued on 30 March but booked on 3 April. If the month were chosen by the issue date, this
    // invoice would turn up among the March candidates and the April sum would be 100 instead of
    // 300.
    TFaktura* przesunieta = sprzedaz(EncodeDateTime(2026, 3, 30), {{"200", 1}});
    dataKsiegowania(przesunieta, EncodeDateTime(2026, 4, 3));
    // The three documents to be left out lie inside April, so only their flags can exclude them.
    // Their amounts differ, so a wrong sum tells which one slipped in: 310 means the draft, 311
    // the duplicate and 312 the deleted one.
    TFaktura* brudnopis = sprzedaz(EncodeDateTime(2026, 4, 4), {{"10", 1}});
    brudnopis->SetBrudnopis(true);
    TFaktura* duplikat = sprzedaz(EncodeDateTime(2026, 4, 5), {{"11", 1}});
    duplikat->SetDuplikat(true);
    TFaktura* usunieta = sprzedaz(EncodeDateTime(2026, 4, 6), {{"12", 1}});
    usunieta->SetUsuniety(true);

    TKandydaciZasysania k = KandydaciKsiazki(*kwiecien, 0);
    // The comparison covers the order as well as the content: 2 April comes before 3 April. The
    // entry checks by index further down depend on the same order.
    EXPECT_EQ(k.Nowe, (QList<TWoxCommonObject*> {zwykla, przesunieta}));
    EXPECT_EQ(k.Suma, Zl("300"));
    EXPECT_EQ(k.Tekst(), QStringLiteral("sprzedaż z faktur · nowych: 2 %1, %2 (%3)")
                             .arg(zwykla->Numer(), przesunieta->Numer(), ZlotyText(false, Zl("300"))));
    EXPECT_TRUE(KandydaciKsiazki(*marzec, 0).Nowe.isEmpty()) << "booked in April, not a March candidate";

    TZassijKsiazka s;
    kwiecien->Lock();
    ZassijDoKsiazki(*kwiecien, 0, k.Nowe, s);
    kwiecien->Unlock();
    ASSERT_EQ(automatyczne(kwiecien), 2);
    EXPECT_EQ(s.Ile[gzFaktury], 2);
    EXPECT_EQ(s.Kwota[gzFaktury], Zl("300"));
    // Entry 1 is the shifted invoice. Its two dates must stay apart: the entry takes the booking
    // date, while the document date keeps the day of issue in the previous month.
    EXPECT_EQ(DateTimeToQDate(wpisKsiazki(kwiecien, 1)->DataWpisu()), QDate(2026, 4, 3));
    EXPECT_EQ(DateTimeToQDate(wpisKsiazki(kwiecien, 1)->DataDokumentu()), QDate(2026, 3, 30));
    EXPECT_NE(kwiecien->DataZassania(), 0);

    // Again: both are earlier now, and even the same list pulls nothing new in.
    TKandydaciZasysania znowu = KandydaciKsiazki(*kwiecien, 0);
    EXPECT_TRUE(znowu.Nowe.isEmpty());
    EXPECT_EQ(znowu.Wczesniejszych, 2);
    EXPECT_TRUE(znowu.Tekst().endsWith(QStringLiteral("wcześniejszych: 2")));
    TZassijKsiazka drugi;
    // The old list is passed on purpose instead of the new, empty one. It bypasses the candidate
    // filter, so the refusal of documents already booked has to come from the pull-in itself, and
    // the unchanged flag then decides the summary text.
    ZassijDoKsiazki(*kwiecien, 0, k.Nowe, drugi);
    EXPECT_EQ(automatyczne(kwiecien), 2);
    EXPECT_FALSE(drugi.Zmieniono);
    EXPECT_EQ(PodsumowanieZasysaniaKsiazki(drugi), QStringLiteral("Niczego nie zassano."));

    // The result is the number of entries removed. Both entries of the month are automatic, so the
    // month must be empty afterwards.
    EXPECT_EQ(UsunWpisyAutomatyczneKsiazki(*kwiecien), 2);
    EXPECT_EQ(kwiecien->IleWpisow(), 0);
}

TEST_F(ZasysanieTest, DokumentNieSprzedazyPominietyResztaZassana)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    // The order is never put into the invoice base, so the test owns it and only lends the pointer
    // to the list. The invoice belongs with the stored documents and is not deleted here.
    auto zamowienie = std::make_unique<TZamowienie>();
    zamowienie->SetNumer(QStringLiteral("ZAM/7"));
    zamowienie->SetDataWystawienia(EncodeDateTime(2026, 4, 8));
    TFaktura* f = sprzedaz(EncodeDateTime(2026, 4, 9), {{"100", 1}});
    TZassijKsiazka s;
    // The order stands first in the list on purpose. If the pull-in stopped at the first document
    // it cannot book, the invoice behind it would stay out and the count would be 0.
    ZassijDoKsiazki(*m, 0, {zamowienie.get(), f}, s);
    EXPECT_EQ(s.Ile[gzFaktury], 1) << "the invoice after the order is still booked";
    EXPECT_EQ(automatyczne(m), 1);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Pominąłem dokument, który nie jest dokumentem sprzedaży.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("ZAM/7")));
    // Asked directly to book it as a sale, the entry constructor refuses.
    EXPECT_THROW(WpisKsiazkiZDokumentu(m, *zamowienie, true), EAbort);
}

TEST_F(ZasysanieTest, PodsumowanieKsiazkiTekstDokladny)
{
    TZassijKsiazka s;
    s.Usunieto = 3;
    // A call counts one document and adds its amount to its group, so two invoices give 2 and 150
    // + 50 = 200. The exact text also fixes the spaces before the line breaks and shows that
    // groups with no documents get no line.
    s.Dodaj(gzFaktury, Zl("150"));
    s.Dodaj(gzFaktury, Zl("50"));
    s.Dodaj(gzRaporty, Zl("80.5"));
    EXPECT_EQ(PodsumowanieZasysaniaKsiazki(s),
              QStringLiteral("Zakończyłem zasysanie. \r\nSprawdź poprawność księgowania. \r\n- usunięto: 3 \r\n"
                             "+ faktury: 2 na kwotę %1 \r\n+ kasa fiskalna: 1 na kwotę %2")
                  .arg(ZlotyText(false, Zl("200")), ZlotyText(false, Zl("80.5"))));
}

TEST_F(ZasysanieTest, RyczaltDataKsiegowaniaDecydujeOMiesiacu)
{
    TMiesiacRyczalt* kwiecien = TMiesiacRyczalt::MiesiacNumer(2026, 4);
    TMiesiacRyczalt* marzec = TMiesiacRyczalt::MiesiacNumer(2026, 3);
    TFaktura* przesunieta = sprzedaz(EncodeDateTime(2026, 3, 28), {{"1000", 1}});
    dataKsiegowania(przesunieta, EncodeDateTime(2026, 4, 2));
    // The pro-forma passes the candidate filter but yields no entry, so the list and the number of
    // booked invoices differ by one from here on.
    TFaktura* proforma = sprzedaz(EncodeDateTime(2026, 4, 5), {{"300", 1}});
    proforma->SetPoleProForma(true);

    EXPECT_TRUE(KandydaciRyczaltu(*marzec, 0).Nowe.isEmpty());
    TKandydaciZasysania k = KandydaciRyczaltu(*kwiecien, 0);
    EXPECT_EQ(k.Nowe, (QList<TWoxCommonObject*> {przesunieta, proforma})) << "a pro-forma is listed with its amount";

    // Each run gets its own result record. The first one is kept untouched by the second run,
    // which is why its summary can still be checked at the end.
    TZassijRyczalt s;
    ZassijFakturyRyczalt(*kwiecien, s, k.Nowe);
    EXPECT_EQ(s.IleFaktur, 1) << "the April candidate lands in April; the pro-forma gives none";
    ASSERT_EQ(kwiecien->Wpisy()->Count(), 1);
    auto* w = dynamic_cast<TWpisRyczalt*>(kwiecien->Wpisy()->GetItem(0));
    EXPECT_EQ(w->GUID_Dokumentu(), przesunieta->sGUID());
    EXPECT_EQ(DateTimeToQDate(w->DataWpisu()), QDate(2026, 4, 2));
    // The lines carry lump-sum kind 3, so the whole 1000 net must stand in this one rate column.
    EXPECT_EQ(w->Przychod(r8_5), Zl("1000"));

    TZassijRyczalt drugi;
    ZassijFakturyRyczalt(*kwiecien, drugi, k.Nowe);
    EXPECT_EQ(kwiecien->Wpisy()->Count(), 1) << "a second run adds nothing";
    EXPECT_EQ(PodsumowanieZasysaniaRyczaltu(drugi), QStringLiteral("Niczego nie zassano."));
    // Only a document that has an entry counts as earlier. The pro-forma was on the list twice but
    // never got one, so the number is 1 and not 2.
    EXPECT_EQ(KandydaciRyczaltu(*kwiecien, 0).Wczesniejszych, 1);
    EXPECT_EQ(PodsumowanieZasysaniaRyczaltu(s),
              QStringLiteral("Zakończyłem zasysanie. \r\nSprawdź poprawność księgowania. \r\n+ faktury: 1 na kwotę %1")
                  .arg(ZlotyText(false, Zl("1000"))));
}

TEST_F(ZasysanieTest, RyczaltSkladkiZUSRazIZerujaPoleMiesiaca)
{
    TMiesiacRyczalt* m = TMiesiacRyczalt::MiesiacNumer(2026, 4);
    m->Lock();
    // A non-zero amount is put in first. Starting from zero, the check below would pass even if
    // the pull-in never touched the field.
    m->SetZUSspoleczne(Zl("999"));
    m->Unlock();
    TZassijRyczalt s;
    ZassijZUSSpoleczneRyczalt(*m, s, {});
    EXPECT_TRUE(m->ZUSspoleczne().isZero()) << "reset even when no record qualifies";
    EXPECT_FALSE(s.Zassano);
}

TEST_F(ZasysanieTest, DlugaListaNumerowSkracanaZWielokropkiem)
{
    TKandydaciZasysania k;
    k.Rodzaj = 8;
    for (int i = 1; i <= 12; ++i) {
        k.Numery << QStringLiteral("RF/%1/2026").arg(i);
        // The documents are null on purpose: the text needs only how many there are, their numbers
        // and the sum. Code that reached into a document to build the text would crash here.
        k.Nowe << nullptr;
    }
    const QString tekst = k.Tekst();
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("raporty z kasy fiskalnej · nowych: 12 RF/1/2026, ")));
    // Either the single ellipsis character or three dots will do; what matters is that the list is
    // cut before the twelfth number while the count still says 12.
    EXPECT_TRUE(tekst.contains(QChar(0x2026)) || tekst.contains(QStringLiteral("...")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("RF/12/2026")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("("))) << "a zero sum is left out";
}

// ---- Windows offscreen ----

int wierszKodu(TWoxCheckListBox* l, int kod)
{
    // Rows are found by the code stored in the item, not by position, so the tests keep working
    // when kinds or actions are reordered in the list.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole + 7).toInt() == kod)
            return i;
    // The callers use the row without checking it, so they may ask only for codes that the list
    // really holds.
    return -1;
}

TEST_F(ZasysanieTest, OknoKsiazkiRodzajeCzynnosciIPodsumowanie)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    TFaktura* f = sprzedaz(EncodeDateTime(2026, 4, 9), {{"100", 1}});
    TeKsiazka_Zasysanie okno(*m);
    // The form's show handler is called directly, without opening a modal window. The title and
    // list checks follow it, and the ticks are changed only after it.
    okno.FormShow();
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Książka kwiecień 2026 - zasysanie danych"));
    ASSERT_EQ(okno.lbCo->count(), RodzajeZasysaniaKsiazki().size());
    EXPECT_EQ(okno.lbCo->item(0)->text(), QStringLiteral("sprzedaż z faktur · nowych: 1 %1 (%2)").arg(f->Numer(), ZlotyText(false, Zl("100"))));
    EXPECT_EQ(okno.lbCo->item(wierszKodu(okno.lbCo, 4))->text(), QStringLiteral("koszty · nowych: 0"));
    EXPECT_TRUE(okno.RodzajZaznaczony(0));
    EXPECT_FALSE(okno.CzynnoscZaznaczona(0)) << "deleting earlier entries starts unticked";
    for (int kod : {1, 2, 3})
        EXPECT_TRUE(okno.CzynnoscZaznaczona(kod)) << kod;

    okno.lbCo->setCurrentRow(0);
    EXPECT_TRUE(okno.mDokumenty->toPlainText().startsWith(
        JoinValues(QStringLiteral(" "), {f->Numer(), QStringLiteral("z"), WoxValue::Date(EncodeDateTime(2026, 4, 9))})));
    EXPECT_TRUE(okno.mDokumenty->toPlainText().contains(QStringLiteral("BFK")));
    // Not yet in the book: the note names the net the book amount comes from and the book columns.
    const QString wierszPIT = JoinValues(QStringLiteral(" "), {QStringLiteral("do PIT"), ZlotyText(false, Zl("100")), QStringLiteral("z"),
                                                               ZlotyText(false, Zl("100")), OpisKsiazkaDokumentu(*f)});
    bool jestWierszPIT = false;
    // Whole trimmed lines are compared, so indentation does not matter but extra words at the end
    // of the line make the check fail.
    for (const QString& l : okno.mDokumenty->toPlainText().split(QLatin1Char('\n')))
        jestWierszPIT = jestWierszPIT || l.trimmed() == wierszPIT;
    EXPECT_TRUE(jestWierszPIT) << okno.mDokumenty->toPlainText().toStdString();
    EXPECT_FALSE(OpisKsiazkaDokumentu(*f).isEmpty());

    // Deleting together with the summary is refused before anything changes.
    okno.lbCzynnosci->SetCheckedAt(wierszKodu(okno.lbCzynnosci, 0), true);
    // The actions 1, 2 and 3 are still ticked from the start, and together with the deletion they
    // make a refused combination. The tick is taken back afterwards so that the next clicks test
    // only the question.
    EXPECT_THROW(okno.bGotoweClick(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Usunięcie wpisów automatycznych wymaga wyłączenia innych czynności.")));
    okno.lbCzynnosci->SetCheckedAt(wierszKodu(okno.lbCzynnosci, 0), false);

    // The answers are laid out before the click that asks for them. A refusal returns false and
    // leaves the month without entries, so the same window can be confirmed afterwards.
    odpowiedzi({false});
    EXPECT_FALSE(okno.bGotoweClick()) << "declined";
    EXPECT_EQ(m->IleWpisow(), 0);

    odpowiedzi({true});
    EXPECT_TRUE(okno.bGotoweClick());
    EXPECT_EQ(automatyczne(m), 1);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Zakończyłem zasysanie. \r\nSprawdź poprawność księgowania. \r\n"
                                                 "+ faktury: 1 na kwotę %1")
                                      .arg(ZlotyText(false, Zl("100"))));
    EXPECT_EQ(okno.result(), QDialog::Accepted);

    // A new window lists the invoice as earlier, and a run with no kinds ticked pulls nothing.
    TeKsiazka_Zasysanie drugie(*m);
    drugie.FormShow();
    EXPECT_TRUE(drugie.lbCo->item(0)->text().endsWith(QStringLiteral("nowych: 0 · wcześniejszych: 1")));
    // Only the kinds are unticked; the actions keep their starting ticks. The run is therefore
    // accepted and reports that nothing was pulled in, and the entry from the first window stays.
    for (int i = 0; i < drugie.lbCo->count(); ++i)
        drugie.lbCo->SetCheckedAt(i, false);
    odpowiedzi({true});
    EXPECT_TRUE(drugie.bGotoweClick());
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Niczego nie zassano."));
    EXPECT_EQ(automatyczne(m), 1);
}

TEST_F(ZasysanieTest, OknoRyczaltuUsuwaniePotemZasysanie)
{
    TMiesiacRyczalt* m = TMiesiacRyczalt::MiesiacNumer(2026, 4);
    TFaktura* f = sprzedaz(EncodeDateTime(2026, 4, 9), {{"400", 1}});
    TZassijRyczalt s;
    ZassijFakturyRyczalt(*m, s, {f});
    ASSERT_EQ(m->Wpisy()->Count(), 1);

    TeRyczalt_Zasysanie okno(*m);
    // Bit 0 stands for kind 0, and it is set before the show handler, after which the ticks are
    // read. Kind 8 has no bit in the value, so it starts unticked.
    okno.Preset = 1u << 0;
    okno.FormShow();
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Ryczałt kwiecień 2026 - zasysanie danych"));
    EXPECT_EQ(okno.lbCo->count(), 4);
    EXPECT_TRUE(okno.RodzajZaznaczony(0));
    EXPECT_FALSE(okno.RodzajZaznaczony(8)) << "only the preset kind starts ticked";
    EXPECT_TRUE(okno.lbCo->item(0)->text().endsWith(QStringLiteral("wcześniejszych: 1")));

    // Removal alone (the kinds do not count): the old entry goes, nothing listed comes back in
    // and no summary is shown.
    for (int kod : {1, 2, 3})
        okno.lbCzynnosci->SetCheckedAt(wierszKodu(okno.lbCzynnosci, kod), false);
    // The other three actions are unticked first, since deletion is meant to run alone. Kind 0
    // stays ticked in the list, which shows that a ticked kind by itself brings nothing back in.
    okno.lbCzynnosci->SetCheckedAt(wierszKodu(okno.lbCzynnosci, 0), true);
    // The number of messages shown so far is noted before the click, so that a summary from an
    // earlier step cannot be mistaken for one from this run.
    const int pokazano = int(pokazane().size());
    odpowiedzi({true});
    EXPECT_TRUE(okno.bGotoweClick());
    EXPECT_EQ(m->Wpisy()->Count(), 0);
    for (int i = pokazano + 1; i < pokazane().size(); ++i)
        EXPECT_FALSE(pokazane()[i].text.startsWith(QStringLiteral("Zakończyłem"))) << "no summary";

    // The next window finds the invoice new again and pulls it in.
    TeRyczalt_Zasysanie drugie(*m);
    drugie.FormShow();
    odpowiedzi({true});
    EXPECT_TRUE(drugie.bGotoweClick());
    EXPECT_EQ(m->Wpisy()->Count(), 1);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Zakończyłem zasysanie. \r\nSprawdź poprawność księgowania. \r\n"
                                                 "+ faktury: 1 na kwotę %1")
                                      .arg(ZlotyText(false, Zl("400"))));
}

// A fiscal report as the book reads it: its kind, number, remarks, date and net total.
class RaportFiskalnyKsiazki : public TwoxGenericItem {
    WOX_CLASS(RaportFiskalnyKsiazki, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    // The only value that varies; the loop sets it directly to get a daily or a monthly report
    // from otherwise equal data.
    bool miesieczny = false;
    bool Miesieczny() const { return miesieczny; }
    QString Numer() const { return QStringLiteral("RF/4/2026"); }
    QString Uwagi() const { return QStringLiteral("kasa nr 2"); }
    TDateTime Data() const { return EncodeDateTime(2026, 4, 30); }
    Currency RazemNetto() const { return Zl("812.40"); }
};
// The type is local to this test, so the code that builds the entry can reach its values only
// through what is published here. The names on the left are therefore part of the contract and not
// just labels.
WOX_DEFINE_CLASS(RaportFiskalnyKsiazki,
                 WOX_PROP_RO(Miesieczny, Miesieczny),
                 WOX_PROP_RO(Numer, Numer),
                 WOX_PROP_RO(Uwagi, Uwagi),
                 WOX_DATE_RO(Data, Data),
                 WOX_PROP_RO(RazemNetto, RazemNetto))

TEST_F(ZasysanieTest, WpisKsiazkiZRaportuFiskalnegoDobowegoIMiesiecznego)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    for (bool miesieczny : {false, true}) {
        RaportFiskalnyKsiazki r;
        r.miesieczny = miesieczny;
        // The entry is handed to the caller and not counted into the month, so the test has to
        // free it. Declared after the report, it is also destroyed before it.
        std::unique_ptr<TWpisKsiazki> w(WpisKsiazkiZRaportu(m, r));
        EXPECT_EQ(w->OpisZdarzenia(), miesieczny ? QStringLiteral("raport miesięczny z kasy fiskalnej")
                                                 : QStringLiteral("raport dobowy z kasy fiskalnej"));
        EXPECT_EQ(w->NumerDokumentu(), QStringLiteral("RF/4/2026"));
        EXPECT_EQ(w->Uwagi(), QStringLiteral("kasa nr 2"));
        EXPECT_EQ(DateTimeToQDate(w->DataWpisu()), QDate(2026, 4, 30));
        EXPECT_EQ(DateTimeToQDate(w->DataZdarzenia()), QDate(2026, 4, 30));
        EXPECT_EQ(w->SprzedazHandlowa(), Zl("812.40"));
        EXPECT_TRUE(w->Automatyczny());
    }
}

} // namespace
