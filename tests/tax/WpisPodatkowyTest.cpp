// The tax entry every register shares: its status texts, the copy as a manual entry, cloning
// into the same or the next month (accepted and cancelled in the editor), the storno, moving
// entries up and down, and the links between an entry and its clone, storno or correction,
// which are kept both ways.
#include "PodatkiFixture.h"

#include "core/woxDefs.h"
#include "core/woxKalendarz.h"

namespace {

// Drives the shared tax entry through VAT register entries: a test builds months and entries with
// the fixture's helpers, queues the user's answers with odpowiedzi, runs one operation and then
// reads back both the source and the result. The entry editor is replaced by hooks that give a
// fixed answer and count their calls in otwarcEdytora, so edytor has to run before a clone is
// asked for. A refusal shows as EAbort together with the text in ostatniKomunikat, and the checks
// after it confirm that months and links stayed as they were. Links are checked from both ends,
// because an entry and its clone or storno each store the other's GUID.
class WpisPodatkowyTest : public PodatkiTest {
protected:
    // The editor answers as told and counts its openings.
    void edytor(bool akceptuj)
    {
        // The lambda captures this to reach the counter, so the hook must not be called once the
        // test object is gone.
        RejestrVATHooks.EdytujWpis = [this, akceptuj](TWpisVAT&) {
            ++otwarcEdytora;
            return akceptuj;
        };
        // Full rows have a hook of their own; setting both keeps the answer and the count the same
        // whichever kind of entry is opened.
        RejestrVATHooks.EdytujWiersz = [this, akceptuj](TWierszVAT&) {
            ++otwarcEdytora;
            return akceptuj;
        };
    }
    TWpisVAT* zDokumentem(TMiesiacVAT* m)
    {
        // Net 100 and VAT 23 in kind 8, which lands in fields 19 and 20 of the declaration.
        TWpisVAT* w = wpis(m, 8, "100", "23");
        w->Lock();
        w->SetAutomatyczny(true);
        w->SetGUID_Dokumentu(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
        // The last day of January has no counterpart in February, so a move by one month has to
        // shorten it to the 28th.
        w->SetData(EncodeDateTime(2026, 1, 31));
        w->Unlock();
        return w;
    }
    int otwarcEdytora = 0;
};

TEST_F(WpisPodatkowyTest, StatusZFlag)
{
    TMiesiacVAT* m = miesiac(2026, 3);
    TWpisVAT* w = wpis(m, 8, "1", "0.23");
    EXPECT_EQ(w->Status(), QString());
    // A plain entry has an empty status text but not an empty flag value: 2 is set, and it gives
    // way to 1 once the entry is automatic.
    EXPECT_EQ(w->FlagiStatusu(), 2);
    w->Lock();
    w->SetAutomatyczny(true);
    w->SetAnulowany(true);
    w->Unlock();
    EXPECT_EQ(w->Status(), QStringLiteral("auto · anulowany"));
    // 1 for automatic and 64 for cancelled, 65 together, with the 2 of a manual entry gone.
    EXPECT_EQ(w->FlagiStatusu(), 1 | 64);
    w->Lock();
    // Only the presence of these four links matters to the status; the texts need not be real
    // GUIDs.
    w->SetGUID_Klonu(QStringLiteral("{a}"));
    w->SetGUID_Storna(QStringLiteral("{b}"));
    w->SetKlonDo(QStringLiteral("{c}"));
    w->SetStornoDo(QStringLiteral("{d}"));
    w->Unlock();
    // The order of the words is fixed and does not follow the order of setting: the cancelled mark
    // was set before the links and still comes last.
    EXPECT_EQ(w->Status(), QStringLiteral("auto · sklonowany · wystornowany · storno · klon · anulowany"));
    EXPECT_EQ(w->FlagiStatusu(), 1 | 4 | 8 | 16 | 32 | 64);
}

TEST_F(WpisPodatkowyTest, KlonDoNastepnegoMiesiacaPrzyjetyWiazeObieStrony)
{
    edytor(true);
    TMiesiacVAT* styczen = miesiac(2026, 1);
    TWpisVAT* zrodlo = zDokumentem(styczen);
    // One yes for the question the clone asks before the editor opens; its text is checked at the
    // end.
    odpowiedzi({true});
    // The call returns the base entry type, so the cast both narrows it and proves that a VAT
    // entry clones into a VAT entry.
    auto* klon = dynamic_cast<TWpisVAT*>(zrodlo->KlonujDoNastepnego(true));
    ASSERT_NE(klon, nullptr);
    EXPECT_EQ(otwarcEdytora, 1);
    EXPECT_EQ(klon->MiesiacLubNic(), miesiac(2026, 2));
    // The clone names its source and the source names its clone; each side's status word comes
    // from its own link.
    EXPECT_EQ(klon->GetKlonDo(), zrodlo->sGUID());
    EXPECT_EQ(zrodlo->GetGUID_Klonu(), klon->sGUID());
    EXPECT_EQ(zrodlo->Status(), QStringLiteral("auto · sklonowany"));
    EXPECT_EQ(klon->Status(), QStringLiteral("klon"));
    // The clone counts as manual work even though its source was posted automatically.
    EXPECT_FALSE(klon->GetAutomatyczny());
    EXPECT_TRUE(klon->GetGUID_Dokumentu().isEmpty());
    EXPECT_TRUE(zrodlo->GetGUID_Dokumentu().isEmpty()) << "the link goes with an accepted move to the next month";
    EXPECT_EQ(klon->Data(), EncodeDateTime(2026, 2, 28)) << "a month end stays a month end";
    EXPECT_TRUE(pokazane().last().text.contains(
        QStringLiteral("Powiązania z dokumentem źródłowym zostaną utracone.")));
}

TEST_F(WpisPodatkowyTest, AnulowanyKlonNieZmieniaZrodla)
{
    edytor(false);
    TMiesiacVAT* styczen = miesiac(2026, 1);
    TWpisVAT* zrodlo = zDokumentem(styczen);
    // Read before the loop, so both passes compare with the untouched value.
    const QString guid = zrodlo->GetGUID_Dokumentu();
    // Both modes run on the same source, so a trace left by the first cancelled clone would also
    // show up in the second pass.
    for (bool doNastepnego : {true, false}) {
        // The question is answered with yes, which leaves the editor as the one that refuses.
        odpowiedzi({true});
        EXPECT_EQ(zrodlo->KlonujDoNastepnego(doNastepnego), nullptr);
        EXPECT_EQ(zrodlo->GetGUID_Dokumentu(), guid) << "a cancelled clone leaves the document posted";
        EXPECT_TRUE(zrodlo->GetGUID_Klonu().isEmpty());
    }
    // The dropped clone must not stay in the list of either month: January keeps its one entry and
    // February has none.
    EXPECT_EQ(styczen->IleWpisow(), 1);
    EXPECT_EQ(miesiac(2026, 2)->IleWpisow(), 0);
}

TEST_F(WpisPodatkowyTest, KlonWTymSamymMiesiacuPrzejmujeDokument)
{
    edytor(true);
    TMiesiacVAT* styczen = miesiac(2026, 1);
    TWpisVAT* zrodlo = zDokumentem(styczen);
    odpowiedzi({true});
    auto* klon = dynamic_cast<TWpisVAT*>(zrodlo->KlonujDoNastepnego(false));
    ASSERT_NE(klon, nullptr);
    EXPECT_EQ(klon->MiesiacLubNic(), styczen);
    // The clone goes into the list right behind its source, at index 1.
    EXPECT_EQ(styczen->Wpisy()->GetItem(1), klon);
    const QString guid = klon->GetGUID_Dokumentu();
    EXPECT_FALSE(guid.isEmpty()) << "the clone keeps the document";
    EXPECT_TRUE(zrodlo->GetGUID_Dokumentu().isEmpty()) << "only one entry of the month may claim the document";
    // Looking the document up has to lead to the clone now; if both entries kept the GUID, the
    // result would depend on their order.
    EXPECT_EQ(styczen->ZnajdzWpis(guid), klon);
    EXPECT_EQ(klon->Data(), EncodeDateTime(2026, 2, 28)) << "dates move one month in both modes";
    // The warning about losing the document link belongs to the move into the next month, as here
    // the link passes to the clone.
    EXPECT_FALSE(pokazane().last().text.contains(QStringLiteral("zostaną utracone")));
}

TEST_F(WpisPodatkowyTest, KlonZGrudniaPytaORokINieZostawiaSladuPoOdmowie)
{
    edytor(true);
    TMiesiacVAT* grudzien = miesiac(2025, 12);
    TWpisVAT* w = wpis(grudzien, 8, "1", "0.23");
    // Counted before the refused attempt, to show that January 2026 is not created ahead of the
    // consent.
    const int miesiecy = ileMiesiecy();
    // No answer has been queued, and the call ends in EAbort before the editor opens.
    EXPECT_THROW(w->KlonujDoNastepnego(true), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ten wpis dotyczy ostatniego miesiąca 2025 roku.")));
    EXPECT_TRUE(ostatniKomunikat().endsWith(QStringLiteral("obowiązującymi w 2026 roku.")));
    EXPECT_EQ(ileMiesiecy(), miesiecy);
    EXPECT_EQ(otwarcEdytora, 0);
    // Two answers, where a clone out of January needs one: crossing into a new year adds a
    // question about the rules of that year.
    odpowiedzi({true, true});
    TwoxWpisPodatkowy* klon = w->KlonujDoNastepnego(true);
    ASSERT_NE(klon, nullptr);
    EXPECT_EQ(klon->MiesiacLubNic(), miesiac(2026, 1));
}

TEST_F(WpisPodatkowyTest, KlonDoZamknietegoMiesiacaOdmowiony)
{
    edytor(true);
    TMiesiacVAT* luty = miesiac(2026, 2);
    odpowiedzi({true});
    // Closing a month asks for consent as well, which uses up the answer queued above.
    luty->Zamknij();
    TWpisVAT* w = wpis(miesiac(2026, 1), 8, "1", "0.23");
    // The editor would accept, so the refusal comes from the closed target month, although the
    // source month is open.
    EXPECT_THROW(w->KlonujDoNastepnego(true), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie możesz edytować danych w tym miesiącu.")));
    EXPECT_EQ(luty->IleWpisow(), 0);
}

TEST_F(WpisPodatkowyTest, StornoZeruje)
{
    TMiesiacVAT* styczen = miesiac(2026, 1);
    TWpisVAT* zrodlo = zDokumentem(styczen);
    odpowiedzi({true});
    auto* storno = dynamic_cast<TWpisVAT*>(zrodlo->Wystornuj());
    ASSERT_NE(storno, nullptr);
    // Like a clone in the same month, the storno is placed right behind its source.
    EXPECT_EQ(styczen->Wpisy()->GetItem(1), storno);
    EXPECT_EQ(storno->GetStornoDo(), zrodlo->sGUID());
    EXPECT_EQ(zrodlo->GetGUID_Storna(), storno->sGUID());
    // The source loses its automatic mark as well as its document, so only the storno word is left
    // in the status.
    EXPECT_EQ(zrodlo->Status(), QStringLiteral("wystornowany"));
    EXPECT_EQ(storno->Status(), QStringLiteral("storno"));
    // 100 and -100 net, 23 and -23 VAT: the pair has to cancel out to the last grosz.
    EXPECT_EQ(zrodlo->Netto() + storno->Netto(), Currency());
    EXPECT_EQ(zrodlo->VAT() + storno->VAT(), Currency());
    EXPECT_FALSE(zrodlo->GetAutomatyczny());
    EXPECT_TRUE(zrodlo->GetGUID_Dokumentu().isEmpty());
    EXPECT_TRUE(storno->GetGUID_Dokumentu().isEmpty());
    // Neither half of the pair may answer for the document any more.
    EXPECT_EQ(styczen->ZnajdzWpis(QStringLiteral("{11111111-2222-3333-4444-555555555555}")), nullptr);
    // The sum the month computes for field 20 takes both entries, 23 - 23, and returns to zero.
    EXPECT_EQ(styczen->PoleWyliczone(20), Currency());
}

TEST_F(WpisPodatkowyTest, WpisDokumentuPomijaAnulowaneStornaIWystornowane)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    // The GUID has letters in it on purpose: with digits alone the lower-case lookup at the end
    // would prove nothing.
    const QString g = QStringLiteral("{ABCDEF99-2222-3333-4444-555555555555}");
    // Adds an entry with the shared GUID and lets the caller set the single trait that should hide
    // it, all within one Lock and Unlock.
    auto zGuidem = [&](auto ustaw) {
        TWpisVAT* w = wpis(m, 8, "1", "0.23");
        w->Lock();
        w->SetGUID_Dokumentu(g);
        ustaw(*w);
        w->Unlock();
        return w;
    };
    zGuidem([](TWpisVAT& w) { w.SetAnulowany(true); });
    zGuidem([](TWpisVAT& w) { w.SetStornoDo(QStringLiteral("{x}")); });
    zGuidem([](TWpisVAT& w) { w.SetGUID_Storna(QStringLiteral("{y}")); });
    // Three entries carry the GUID and each is passed over for a different reason: cancelled,
    // being a storno, having a storno.
    EXPECT_EQ(m->ZnajdzWpis(g), nullptr);
    TWpisVAT* wlasciwy = zGuidem([](TWpisVAT&) {});
    EXPECT_EQ(m->ZnajdzWpis(g), wlasciwy);
    EXPECT_EQ(m->ZnajdzWpis(g.toLower()), nullptr) << "GUIDs compare as exact texts";
}

TEST_F(WpisPodatkowyTest, PrzesuwanieWLiscie)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    TWpisVAT* a = wpis(m, 8, "1", "0");
    TWpisVAT* b = wpis(m, 8, "2", "0");
    // Moving the first entry up or the last one down changes nothing and raises no error.
    a->PrzesunWyzej();
    b->PrzesunNizej();
    EXPECT_EQ(m->Wpisy()->GetItem(0), a);
    a->PrzesunNizej();
    EXPECT_EQ(m->Wpisy()->GetItem(0), b);
    EXPECT_EQ(m->Wpisy()->GetItem(1), a);
    odpowiedzi({true});
    m->Zamknij();
    // Index 1 could move up, so only the closed month can be the reason for the refusal; the order
    // has to hold afterwards.
    EXPECT_THROW(a->PrzesunWyzej(), EAbort);
    EXPECT_EQ(m->Wpisy()->GetItem(1), a);
}

TEST_F(WpisPodatkowyTest, NowyWpisJestRecznaKopia)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    TWpisVAT* w = zDokumentem(m);
    w->Lock();
    // These fields get values other than their defaults so that the copy can be seen to drop them.
    w->SetBoolean1(11, true);
    w->SetInteger(1, 7);
    w->SetString(4, QStringLiteral("obcy.xml"));
    w->SetKlonDo(QStringLiteral("{k}"));
    w->Kontrahent()->SetFirma(QStringLiteral("Łąka"));
    w->Unlock();
    // The copy belongs to no month, as the last check shows, so the caller has to own it.
    std::unique_ptr<TWpisVAT> kopia(dynamic_cast<TWpisVAT*>(w->NowyWpis()));
    EXPECT_EQ(kopia->Netto(), w->Netto());
    // The document link is copied while the automatic mark and the clone link are not.
    EXPECT_EQ(kopia->GetGUID_Dokumentu(), w->GetGUID_Dokumentu());
    EXPECT_FALSE(kopia->GetAutomatyczny());
    EXPECT_TRUE(kopia->GetKlonDo().isEmpty());
    EXPECT_FALSE(kopia->GetBoolean1(11));
    EXPECT_EQ(kopia->GetInteger(1), 0);
    EXPECT_TRUE(kopia->GetString(4).isEmpty());
    EXPECT_EQ(kopia->Kontrahent()->Firma(), QStringLiteral("Łąka"));
    EXPECT_EQ(kopia->MiesiacLubNic(), nullptr);
}

TEST_F(WpisPodatkowyTest, KorektaMiesiacaKopiujeWpisyIKwotyDeklaracji)
{
    TMiesiacVAT* styczen = miesiac(2026, 1);
    wpis(styczen, 8, "1000", "230");
    wiersz(styczen, {{kv13, "50"}});
    // The declaration fields are filled from the entries before the month closes; these are the
    // amounts the correction must take over.
    styczen->AktualizujPolaJPK();
    // Two answers, for the closing and for the correction that follows it.
    odpowiedzi({true, true});
    styczen->Zamknij();
    auto* korekta = dynamic_cast<TMiesiacVAT*>(styczen->Koryguj());
    ASSERT_NE(korekta, nullptr);
    EXPECT_EQ(korekta->GUID_PrzedKorekta(), styczen->sGUID());
    EXPECT_EQ(styczen->GUID_Korekty(), korekta->sGUID());
    ASSERT_EQ(korekta->IleWpisow(), 2);
    // The correction holds copies, so editing one of its entries leaves the closed month alone.
    EXPECT_NE(korekta->Wpisy()->GetItem(0), styczen->Wpisy()->GetItem(0));
    EXPECT_EQ(dynamic_cast<TWpisVAT*>(korekta->Wpisy()->GetItem(0))->Netto(), Zl("1000"));
    EXPECT_EQ(dynamic_cast<TWierszVAT*>(korekta->Wpisy()->GetItem(1))->Kolumna(kv13), Zl("50"));
    // Compares the stored fields of the two months one by one.
    for (int pole : {19, 20, 13, 37, 38, 51})
        EXPECT_EQ(korekta->PoleZapisane(pole), styczen->PoleZapisane(pole)) << "P_" << pole;
    // Checked against a literal too, because the loop above would also pass if both months held
    // only zeros.
    EXPECT_EQ(korekta->PoleZapisane(19), Zl("1000")) << "the in-memory amounts travel with the copy";
    EXPECT_FALSE(korekta->PolaJPKNiezgodne());
}

} // namespace
