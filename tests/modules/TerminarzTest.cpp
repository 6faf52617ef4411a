// The scheduler's entries on the documents' fixture (15 June 2026): the repetition rules, the
// priorities and time texts, the day and period lists with the other trades' dated records, the
// iCalendar file (read back with an independent parser) and the stored form.
#include "DokumentyFixture.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstring>
#include <ctime>

namespace {

// Leaving out the hour gives midnight, which the entries treat as having no hour of their own:
// such an entry has no time text and is exported as a whole day.
TDateTime termDzien(int r, int m, int d, int h = 0, int n = 0) { return EncodeDateTime(r, m, d, h, n); }

// The local time of the iCalendar checks: Polish winter (+1) and summer (+2) time.
class StrefaWarszawy {
public:
    // The presence of TZ is kept apart from its value because qgetenv gives an empty array both
    // for an unset and for an empty variable. Both members are read before the body overwrites the
    // variable.
    StrefaWarszawy() : mial_(qEnvironmentVariableIsSet("TZ")), dawna_(qgetenv("TZ"))
    {
        qputenv("TZ", "Europe/Warsaw");
        // The C library keeps its own copy of the zone rules; tzset makes it read the new TZ.
        tzset();
    }
    // Runs also when a failed ASSERT or an exception ends the test early, so the changed zone does
    // not leak into later tests of the same process.
    ~StrefaWarszawy()
    {
        if (mial_)
            qputenv("TZ", dawna_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool mial_;
    QByteArray dawna_;
};

class TerminarzTest : public DokumentyTest {
protected:
    // Only the scheduler, its users and the legal cases are registered for every test. The
    // workshop, the service and the medical practice are left to the one test which needs them.
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujTerminarz();
        ZarejestrujSprawy();
    }
    void TearDown() override
    {
        // The stores own the entries which the tests add, so deleting the stores frees them and
        // ends the life of every pointer returned by wpis(). The list also names stores which only
        // some tests fill; a new store used by a test has to be added here, or its records stay
        // for the next test.
        for (int numer : {BazaTerminarzaNumer, BazaSprawNumer, BazaDokumentowNumer, BazaZlecenWarsztatowychNumer,
                          BazaZlecenSerwisowych2Numer, BazaZlecenSerwisowychNumer, BazaSprzetowNumer, BazaPojazdowNumer,
                          BazaWizytNumer, 61, 74, 19, 21})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        DokumentyTest::TearDown();
    }

    // An entry stored in the scheduler.
    TTerminarz* wpis(const char* co, TDateTime kiedy)
    {
        // No owner is given, unlike the deadlines of a legal case, which are made with the case as
        // the last argument.
        TTerminarz* t = TTerminarz::CreateNaDzien(0, kiedy, nullptr);
        t->SetCo(QString::fromUtf8(co));
        // The store takes the entry itself, not a copy: the tests go on setting marks through the
        // returned pointer and the lists see them. The caller must not delete it.
        BazaTerminarza()->AddItem(t);
        return t;
    }
    // Sets the mark together with the rule, since a rule without the mark has no effect. An end
    // day of 0 means repetition without end. The same pointer comes back so that calls can be
    // nested around wpis().
    static TTerminarz* powtarzany(TTerminarz* t, int regula, TDateTime doDnia = 0)
    {
        t->SetPowtarzanie(true);
        t->SetJakPowtarzac(regula);
        t->SetPowtarzajDo(doDnia);
        return t;
    }
    // A scheduler entry is shown by its subject and any other record by its class name, so one
    // comparison checks the choice, the kinds and the order of a mixed list.
    static QStringList tematy(TWoxList& lista)
    {
        QStringList t;
        for (int i = 0; i < lista.Count(); ++i) {
            if (auto* w = dynamic_cast<TTerminarz*>(lista.GetItem(i)))
                t << w->Co();
            else
                t << lista.GetItem(i)->ClassName();
        }
        return t;
    }
    // The check for an empty list comes first because last() needs at least one element.
    QString ostatniKomunikat() const
    {
        return ScriptedMessages::instance().shown.isEmpty() ? QString() : ScriptedMessages::instance().shown.last().text;
    }
    // Gives the bytes of one object exactly as the stream writes them, starting with its class
    // number; two objects with equal bytes have equal stored fields.
    static QByteArray rekord(T_WoxBaseObject* o)
    {
        TwoxStream s;
        s.WriteObject(o);
        return s.Data();
    }
    // Does nothing unless the variable is set, whatever its value, so ordinary runs leave the
    // source tree alone. A failed ASSERT inside leaves only this helper and not the calling test.
    void zapiszZiarno(const char* nazwa, const QByteArray& dane)
    {
        if (!qEnvironmentVariableIsSet("WOX_ZAPISZ_ZIARNA"))
            return;
        // QFile creates a file but not its directories, so the path has to exist before the
        // opening.
        QDir().mkpath(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/terminarz"));
        QFile f(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/terminarz/") + QString::fromLatin1(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
    }
};

} // namespace

// ---- Repetition ----

TEST_F(TerminarzTest, RegulyPowtarzaniaWyznaczajaDni)
{
    // One row is one question: does an entry starting at od, repeated by regula until doDnia, fall
    // on dzien?
    struct Przypadek {
        const char* opis;
        int regula;
        TDateTime od;
        TDateTime doDnia;
        TDateTime dzien;
        bool wypada;
    };
    // The start has an hour on purpose. The first row asks about 2 March at 00:00, which is
    // earlier than 09:30 and still counts, and the third about 30 March at 23:59, later than the
    // end at 00:00, which counts too: whole days are compared.
    const TDateTime pon2Marca = termDzien(2026, 3, 2, 9, 30);
    const TDateTime nowyRok = termDzien(2026, 1, 1);
    // 11 November 2026 is a holiday on a Wednesday, which tells the rules apart: rule 2 looks at
    // the weekday alone and accepts it, while rules 4 and 5 accept it as a holiday. Saturday the
    // 14th separates 4 from 5. Rule 0 and the unlisted 9 match no day, even one after the start.
    const Przypadek przypadki[] = {
        {"co tydzień: ten sam poniedziałek", 6, pon2Marca, termDzien(2026, 3, 30), termDzien(2026, 3, 2), true},
        {"co tydzień: 9 marca", 6, pon2Marca, termDzien(2026, 3, 30), termDzien(2026, 3, 9), true},
        {"co tydzień: 30 marca, ostatni dzień", 6, pon2Marca, termDzien(2026, 3, 30), termDzien(2026, 3, 30, 23, 59), true},
        {"co tydzień: wtorek 3 marca", 6, pon2Marca, termDzien(2026, 3, 30), termDzien(2026, 3, 3), false},
        {"co tydzień: po końcu, 6 kwietnia", 6, pon2Marca, termDzien(2026, 3, 30), termDzien(2026, 4, 6), false},
        {"co tydzień: przed początkiem, 23 lutego", 6, pon2Marca, termDzien(2026, 3, 30), termDzien(2026, 2, 23), false},
        {"dni robocze: 11 listopada (środa, święto)", 2, nowyRok, 0, termDzien(2026, 11, 11), true},
        {"dni robocze: sobota 14 listopada", 2, nowyRok, 0, termDzien(2026, 11, 14), false},
        {"niedziele i święta: 11 listopada", 5, nowyRok, 0, termDzien(2026, 11, 11), true},
        {"niedziele i święta: niedziela 15 listopada", 5, nowyRok, 0, termDzien(2026, 11, 15), true},
        {"niedziele i święta: czwartek 12 listopada", 5, nowyRok, 0, termDzien(2026, 11, 12), false},
        {"weekendy i święta: 11 listopada", 4, nowyRok, 0, termDzien(2026, 11, 11), true},
        {"weekendy i święta: sobota 14 listopada", 4, nowyRok, 0, termDzien(2026, 11, 14), true},
        {"weekendy i święta: czwartek 12 listopada", 4, nowyRok, 0, termDzien(2026, 11, 12), false},
        {"soboty: sobota 14 listopada", 3, nowyRok, 0, termDzien(2026, 11, 14), true},
        {"soboty: niedziela 15 listopada", 3, nowyRok, 0, termDzien(2026, 11, 15), false},
        {"codziennie: dzień po początku", 1, nowyRok, 0, termDzien(2026, 1, 2), true},
        {"codziennie: dzień przed początkiem", 1, nowyRok, 0, termDzien(2025, 12, 31), false},
        {"bez reguły", 0, nowyRok, 0, termDzien(2026, 1, 2), false},
        {"reguła spoza listy", 9, nowyRok, 0, termDzien(2026, 1, 2), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A new entry for each row, so that no rule or end day is carried over from the row
        // before.
        TTerminarz t;
        t.SetData(p.od);
        powtarzany(&t, p.regula, p.doDnia);
        EXPECT_EQ(TTerminarz::WypadaW(t, p.dzien), p.wypada);
    }
    // without the repeat mark no rule counts
    TTerminarz t;
    t.SetData(nowyRok);
    t.SetJakPowtarzac(1);
    // The table above accepts this very day for rule 1 from the same start, so only the missing
    // mark can make the answer false.
    EXPECT_FALSE(TTerminarz::WypadaW(t, termDzien(2026, 1, 2)));
}

// ---- Texts ----

TEST_F(TerminarzTest, PriorytetyGodzinyIZnaczniki)
{
    // The two scales run in opposite directions: the program's own priority grows with importance,
    // while in iCalendar 1 is the highest.
    struct Priorytet {
        bool wazne, pilne;
        int priorytet;
        const char* ical;
    };
    // Urgent alone (4) outranks important alone (3), both together give 5 and neither gives 1; the
    // value 2 does not occur.
    for (const auto& p : {Priorytet{true, true, 5, "PRIORITY:1"}, Priorytet{false, true, 4, "PRIORITY:2"},
                          Priorytet{true, false, 3, "PRIORITY:3"}, Priorytet{false, false, 1, "PRIORITY:5"}}) {
        SCOPED_TRACE(p.ical);
        TTerminarz t;
        t.SetWazne(p.wazne);
        t.SetPilne(p.pilne);
        EXPECT_EQ(t.Priorytet(), p.priorytet);
        // The line end belongs to the searched text, so that PRIORITY:1 cannot be matched by a
        // longer number starting with the same digit.
        EXPECT_TRUE(t.TekstICal(Now()).contains(QLatin1String(p.ical) + QStringLiteral("\r\n")));
    }

    struct Godziny {
        TDateTime data, czas;
        const char* tekst;
    };
    // A duration is a TDateTime counted from day zero, 30 December 1899, so it can be added to the
    // start: 09:30 and 1:15 give 10:45, and 23:00 with 1:30 passes midnight and shows 00:30
    // without a date. Midnight is shown as an hour only when there is a duration; without one the
    // text is empty.
    for (const auto& g : {Godziny{termDzien(2026, 6, 15), 0, ""},
                          Godziny{termDzien(2026, 6, 15, 9, 30), EncodeDateTime(1899, 12, 30, 1, 15) , "09:30 do 10:45"},
                          Godziny{termDzien(2026, 6, 15, 9, 30), 0, "09:30"},
                          Godziny{termDzien(2026, 6, 15), EncodeDateTime(1899, 12, 30, 2, 0), "00:00 do 02:00"},
                          Godziny{termDzien(2026, 6, 15, 23, 0), EncodeDateTime(1899, 12, 30, 1, 30), "23:00 do 00:30"}}) {
        SCOPED_TRACE(g.tekst);
        TTerminarz t;
        t.SetData(g.data);
        t.SetCzasTrwania(g.czas);
        EXPECT_EQ(t.TekstGodzin(), QString::fromUtf8(g.tekst));
    }
    // Without a date the end stays 0. Plain addition would give one o'clock on day zero, which
    // would look like a real time.
    TTerminarz bezDaty;
    bezDaty.SetData(0);
    bezDaty.SetCzasTrwania(EncodeDateTime(1899, 12, 30, 1, 0));
    EXPECT_EQ(bezDaty.Zakonczenie(), 0);

    // the list line: bold only for an important entry, then the marks
    TTerminarz t;
    // The same entry is changed step by step below, so each expected text includes the marks set
    // before it. The end in the line is counted from these values: 9:05 and 40 minutes give 9:45.
    t.SetData(termDzien(2026, 6, 15, 9, 5));
    t.SetCzasTrwania(EncodeDateTime(1899, 12, 30, 0, 40));
    t.SetKto(QStringLiteral("Jan Kowalski"));
    t.SetCo(QStringLiteral("Spotkanie"));
    t.SetGdzie(QStringLiteral("Biuro"));
    t.SetTelefon(QStringLiteral("600 100 200"));
    t.SetPrzypomnij(true);
    t.SetPowtarzanie(true);
    // The hour has no leading zero here (9:05), unlike the text from TekstGodzin (09:30). The
    // comparison covers the whole markup, including spaces and closing tags.
    EXPECT_EQ(t.GetZnacznikText(), QStringLiteral("</b>9:05: Jan Kowalski</b>, Spotkanie, Biuro   ...do 9:45, tel. 600 100 200"
                                                  "<IMG src=\"idx:3\"> <IMG src=\"idx:4\"> </>"));
    t.SetWazne(true);
    EXPECT_TRUE(t.GetZnacznikText().startsWith(QStringLiteral("<b>9:05: Jan Kowalski</b>")));
    EXPECT_EQ(t.ZnacznikiHTML(), QStringLiteral("<IMG src=\"idx:3\"> <b><IMG src=\"idx:4\"> </>"));
    t.SetZrobione(true);
    // The done mark takes precedence: the entry is still important and repeated, yet the bold tag
    // and the second image give way to the strike-out tag.
    EXPECT_EQ(t.ZnacznikiHTML(), QStringLiteral("<IMG src=\"idx:3\"> <S></>"));
    EXPECT_EQ(TekstRegulyPowtarzania(0), QStringLiteral("(nie powtarzaj)"));
    EXPECT_EQ(TekstRegulyPowtarzania(6), QStringLiteral("co tydzień"));
}

// ---- Day and period lists ----

TEST_F(TerminarzTest, WpisyDniaWybierajaDzienZnakiIFiltr)
{
    const TDateTime dzien = termDzien(2026, 6, 17);   // Wednesday
    wpis("Jednorazowe", termDzien(2026, 6, 17, 14, 0));
    wpis("Inny dzień", termDzien(2026, 6, 18, 9, 0));
    // It starts on 3 June, also a Wednesday, so 17 June is its second repetition after the start.
    powtarzany(wpis("Co tydzień w środę", termDzien(2026, 6, 3, 8, 0)), 6);
    TTerminarz* przyp = wpis("Przypomnienie Nowak", termDzien(2026, 6, 17, 9, 0));
    przyp->SetPrzypomnij(true);
    TTerminarz* zrobione = wpis("Zrobione przypomnienie", termDzien(2026, 6, 17, 7, 0));
    zrobione->SetPrzypomnij(true);
    zrobione->SetZrobione(true);
    // A deleted entry stays in the store, and the lists have to leave it out themselves. It is on
    // the chosen day, so nothing but this mark excludes it.
    wpis("Usunięte", termDzien(2026, 6, 17, 10, 0))->SetUsuniety(true);

    TwoxTempList lista;
    // The order is that of adding to the store and not of the hours: 14:00 comes before 8:00, 9:00
    // and 7:00. The fifth argument clears the list first, which makes the counts of the calls
    // independent of each other.
    EXPECT_EQ(TTerminarz::WpisyDnia(&lista, false, false, QString(), true, false, dzien), 4);
    EXPECT_EQ(tematy(lista), (QStringList{QStringLiteral("Jednorazowe"), QStringLiteral("Co tydzień w środę"),
                                          QStringLiteral("Przypomnienie Nowak"), QStringLiteral("Zrobione przypomnienie")}));
    // a second call without clearing adds nothing twice
    EXPECT_EQ(TTerminarz::WpisyDnia(&lista, false, false, QString(), false, false, dzien), 4);
    // With both mark conditions on, the one-time and the weekly entry drop out for lack of a
    // reminder and the done one in spite of having it, which leaves one of the four.
    EXPECT_EQ(TTerminarz::WpisyDnia(&lista, true, true, QString(), true, false, dzien), 1);
    EXPECT_EQ(tematy(lista), QStringList{QStringLiteral("Przypomnienie Nowak")});
    // The filter ignores letter case, as nowak finds Nowak. In the next call a phrase in quotation
    // marks is searched for with its space.
    EXPECT_EQ(TTerminarz::WpisyDnia(&lista, false, true, QStringLiteral("nowak"), true, false, dzien), 1);
    EXPECT_EQ(TTerminarz::WpisyDnia(&lista, false, false, QStringLiteral("\"co tydzień\""), true, false, dzien), 1);
    // without a day every entry of the store counts
    EXPECT_EQ(TTerminarz::WpisyDnia(&lista, false, false, QString(), true, false, 0), 5);
    // A missing list is allowed and gives 0.
    EXPECT_EQ(TTerminarz::WpisyDnia(nullptr, false, false, QString(), true, false, dzien), 0);
}

namespace {

// The running program for one test; the one before again at its end.
struct BiezacyProgramTestu {
    // The old number is read in the initialiser, before the body replaces it; the other order
    // would save the new one.
    explicit BiezacyProgramTestu(quint8 numer) : przed_(WoxApplication()->CurProg()) { WoxApplication()->SetCurProg(numer); }
    // Leaves przed_ untouched, so however often the program is changed, the destructor returns to
    // the one from before the test.
    void Ustaw(quint8 numer) { WoxApplication()->SetCurProg(numer); }
    ~BiezacyProgramTestu() { WoxApplication()->SetCurProg(przed_); }
    quint8 przed_;
};

} // namespace

// Each trade gets one record due on the chosen day and one which must not appear, because it is
// finished or falls on another day. The lists are then asked for under several program numbers.
TEST_F(TerminarzTest, WpisyDniaZInnychModulow)
{
    // the suite's program, which holds every trade
    BiezacyProgramTestu program(1);
    ZarejestrujWarsztat();
    ZarejestrujSerwis();
    ZarejestrujGabinet();
    const TDateTime dzien = termDzien(2026, 6, 17);
    wpis("Własny wpis", termDzien(2026, 6, 17, 12, 0));

    auto* sprawa = new TSprawa();
    sprawa->SetNumer(QStringLiteral("S/1"));
    sprawa->SetTermin(termDzien(2026, 6, 17));
    // A deadline is an ordinary scheduler entry which belongs to a case. It goes into the case's
    // own list and not into the scheduler's store, so it shows up only when other modules are
    // included.
    TTerminarz* rozprawa = TTerminarz::CreateNaDzien(1, termDzien(2026, 6, 17, 11, 0), sprawa);
    rozprawa->SetCo(QStringLiteral("Rozprawa"));
    sprawa->Terminy()->Add(rozprawa);
    TTerminarz* innyTermin = TTerminarz::CreateNaDzien(1, termDzien(2026, 6, 20, 11, 0), sprawa);
    innyTermin->SetCo(QStringLiteral("Termin za trzy dni"));
    sprawa->Terminy()->Add(innyTermin);
    BazaSpraw()->AddItem(sprawa);
    // Due a day later, so it is absent from the list for 17 June but comes back as the second
    // TSprawa in the period up to 20 June.
    auto* innaSprawa = new TSprawa();
    innaSprawa->SetTermin(termDzien(2026, 6, 18));
    BazaSpraw()->AddItem(innaSprawa);

    auto* serwis = new TSerwis();
    serwis->SetTerminWykonania(termDzien(2026, 6, 17, 16, 0));
    BazaZlecenSerwisowych()->AddItem(serwis);
    // Due on the same day as the open order; only the finished mark keeps it out. The workshop
    // order and the visit below are paired in the same way.
    auto* serwisGotowy = new TSerwis();
    serwisGotowy->SetTerminWykonania(termDzien(2026, 6, 17));
    serwisGotowy->SetZakonczone(true);
    BazaZlecenSerwisowych()->AddItem(serwisGotowy);

    auto* naprawa = new TWarsztat();
    naprawa->SetTerminWykonania(termDzien(2026, 6, 17, 15, 0));
    BazaZlecenWarsztatowych()->AddItem(naprawa);
    auto* naprawaGotowa = new TWarsztat();
    naprawaGotowa->SetTerminWykonania(termDzien(2026, 6, 17));
    naprawaGotowa->SetZakonczone(true);
    BazaZlecenWarsztatowych()->AddItem(naprawaGotowa);

    auto* wizyta = new TWizyta();
    wizyta->SetData(termDzien(2026, 6, 17, 8, 0));
    BazaWizyt()->AddItem(wizyta);
    auto* wykonana = new TWizyta();
    wykonana->SetData(termDzien(2026, 6, 17, 9, 0));
    wykonana->SetWykonana(true);
    BazaWizyt()->AddItem(wykonana);

    TwoxTempList lista;
    EXPECT_EQ(TTerminarz::WpisyDnia(&lista, false, false, QString(), true, false, dzien), 1);
    // Six records: the own entry, the case by its own deadline, the hearing inside it, and one
    // each from the service, the workshop and the medical practice. A case and its hearing are
    // listed separately.
    EXPECT_EQ(TTerminarz::WpisyDnia(&lista, false, false, QString(), true, true, dzien), 6);
    EXPECT_EQ(tematy(lista), (QStringList{QStringLiteral("Własny wpis"), QStringLiteral("TSprawa"), QStringLiteral("Rozprawa"),
                                          QStringLiteral("TSerwis"), QStringLiteral("TWarsztat"), QStringLiteral("TWizyta")}));
    // The search is by pointer, so the list must hold the very objects of the stores and not
    // copies.
    EXPECT_GE(lista.IndexOf(sprawa), 0);
    EXPECT_GE(lista.IndexOf(serwis), 0);
    EXPECT_GE(lista.IndexOf(naprawa), 0);
    EXPECT_GE(lista.IndexOf(wizyta), 0);
    // a trade's own program adds its own orders only; a program of no trade none; the legal
    // cases come in every program
    const struct {
        quint8 program;
        QStringList tematy;
    } programy[] = {
        {23, {QStringLiteral("Własny wpis"), QStringLiteral("TSprawa"), QStringLiteral("Rozprawa"), QStringLiteral("TSerwis")}},
        {9, {QStringLiteral("Własny wpis"), QStringLiteral("TSprawa"), QStringLiteral("Rozprawa"), QStringLiteral("TWarsztat")}},
        {19, {QStringLiteral("Własny wpis"), QStringLiteral("TSprawa"), QStringLiteral("Rozprawa"), QStringLiteral("TWizyta")}},
        {5, {QStringLiteral("Własny wpis"), QStringLiteral("TSprawa"), QStringLiteral("Rozprawa")}},
    };
    // The records stay the same through the loop and the list is cleared by each call; only the
    // program number changes the result.
    for (const auto& p : programy) {
        program.Ustaw(p.program);
        EXPECT_EQ(TTerminarz::WpisyDnia(&lista, false, false, QString(), true, true, dzien), p.tematy.size()) << int(p.program);
        EXPECT_EQ(tematy(lista), p.tematy) << int(p.program);
    }
    // The period lists below expect records of every trade again, which the last program of the
    // loop would not give.
    program.Ustaw(1);
    // the case's deadline stands for its case in the lists' index
    EXPECT_EQ(rozprawa->GetIndeks(), sprawa->GetIndeks());
    EXPECT_EQ(rozprawa->GetIndeks()->Numer, QStringLiteral("S/1"));

    // the period: sorted by time of day, the others only with the setting on
    EXPECT_EQ(TTerminarz::WpisyOkresu(&lista, false, QString(), dzien, dzien), 1);
    // Before this the period list gave only the own entry. The settings are released after the
    // change so that the next call works with the new value.
    opcja(236, true);
    ReleaseUstawienia();
    // Six records fall on 17 June, from the case at midnight through 8:00, 11:00, 12:00 and 15:00
    // to 16:00; the other case follows on the 18th and the second deadline on the 20th. The
    // workshop now precedes the service because the hours decide, not the order of the stores.
    EXPECT_EQ(TTerminarz::WpisyOkresu(&lista, false, QString(), termDzien(2026, 6, 16), termDzien(2026, 6, 20)), 8);
    EXPECT_EQ(tematy(lista),
              (QStringList{QStringLiteral("TSprawa"), QStringLiteral("TWizyta"), QStringLiteral("Rozprawa"),
                           QStringLiteral("Własny wpis"), QStringLiteral("TWarsztat"), QStringLiteral("TSerwis"),
                           QStringLiteral("TSprawa"), QStringLiteral("Termin za trzy dni")}));
    // reminders only: the others pass no mark test, the entries without the mark are left out
    EXPECT_EQ(TTerminarz::WpisyOkresu(&lista, true, QString(), dzien, dzien), 4);
}

TEST_F(TerminarzTest, WpisyOkresuSortujaIPowtarzajaWDniach)
{
    // It falls on both days of the period, 15 and 16 June, but is listed once, at its place on the
    // first day.
    powtarzany(wpis("Poranna kawa", termDzien(2026, 6, 1, 7, 0)), 1, termDzien(2026, 6, 16));
    // Lunch is stored before breakfast, so the expected order can come only from sorting.
    wpis("Obiad", termDzien(2026, 6, 15, 13, 0));
    wpis("Śniadanie", termDzien(2026, 6, 15, 8, 0));
    wpis("Poza okresem", termDzien(2026, 6, 30, 8, 0));
    TTerminarz* a = wpis("Ta sama godzina, później wpisane", termDzien(2026, 6, 16, 10, 0));
    TTerminarz* b = wpis("Ta sama godzina, wcześniej wpisane", termDzien(2026, 6, 16, 10, 0));
    // With equal day and hour the time of entering decides: b, entered at 11:00, goes before a
    // from 12:00, although a was stored first.
    a->SetDataWpisu(termDzien(2026, 6, 10, 12, 0));
    b->SetDataWpisu(termDzien(2026, 6, 10, 11, 0));
    TwoxTempList lista;
    lista.DodajObiekt(a, false);   // the period list starts empty
    EXPECT_EQ(TTerminarz::WpisyOkresu(&lista, false, QString(), termDzien(2026, 6, 15), termDzien(2026, 6, 16)), 5);
    EXPECT_EQ(tematy(lista), (QStringList{QStringLiteral("Poranna kawa"), QStringLiteral("Śniadanie"), QStringLiteral("Obiad"),
                                          QStringLiteral("Ta sama godzina, wcześniej wpisane"),
                                          QStringLiteral("Ta sama godzina, później wpisane")}));
}

// ---- iCalendar ----

TEST_F(TerminarzTest, EksportOdmawiaPustejListyINieoznaczonychWpisow)
{
    const QString plik = folder + QStringLiteral("kalendarz.ics");
    TwoxTempList lista;
    // No list at all quietly gives 0, whereas an empty list shows a message and throws.
    EXPECT_EQ(TTerminarz::EksportujICal(plik, nullptr), 0);
    EXPECT_THROW(TTerminarz::EksportujICal(plik, &lista), Exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Lista zdarzeń do eksportu jest pusta!")));
    // Neither element can be exported: the entry has no export mark and the case is not a
    // scheduler entry. The list is not empty, so this reaches the second refusal with its own
    // message.
    lista.DodajObiekt(wpis("Nieoznaczone", termDzien(2026, 6, 16, 9, 0)), false);
    lista.DodajObiekt(new TSprawa(), false);
    EXPECT_THROW(TTerminarz::EksportujICal(plik, &lista), Exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie było nic do wyeksportowania.")));
    // A refusal must come before the file is created, so no empty calendar is left behind.
    EXPECT_FALSE(QFile::exists(plik));
    // The case was put only into the list, with false as the ownership argument, and in no store,
    // so the test frees it. The entry at index 0 belongs to the scheduler's store.
    delete lista.GetItem(1);
}

TEST_F(TerminarzTest, EksportPiszeUtcZnakiUcieczkiIZawijaLinie)
{
    StrefaWarszawy strefa;
    // In winter time 09:30 is 08:30 UTC, and the end at 10:45 is 09:45 UTC, as the expected
    // DTSTART and DTEND say.
    TTerminarz* zimowy = wpis("Narada; budżet, plan", termDzien(2026, 1, 13, 9, 30));
    zimowy->SetCzasTrwania(EncodeDateTime(1899, 12, 30, 1, 15));
    // Line breaks, component names and a final backslash inside the comment: unescaped, they would
    // end the event early or swallow the character that follows.
    zimowy->SetKomentarz(QStringLiteral("Pierwsza linia\r\nEND:VEVENT\r\nBEGIN:VEVENT\\"));
    zimowy->SetKategoria(QStringLiteral("Praca"));
    zimowy->Set_Eksport(true);
    // Midnight without a duration makes a whole-day event. It is written as a date without a zone,
    // and since DTEND is exclusive in iCalendar, its end is 14 December.
    TTerminarz* dzien = wpis("Imieniny Łucji", termDzien(2026, 12, 13));
    dzien->Set_Eksport(true);
    dzien->SetKto(QString(40, QChar(0x0141)));   // a long line of two-byte letters is folded
    wpis("Bez znaku eksportu", termDzien(2026, 6, 16));
    TwoxTempList lista;
    // The whole store goes into the list, also the unmarked entry, which is why the message says 2
    // of 3.
    for (int i = 0; i < BazaTerminarza()->Count(); ++i)
        lista.DodajObiekt(BazaTerminarza()->GetItem(i), false);

    const QString plik = folder + QStringLiteral("kalendarz.ics");
    EXPECT_EQ(TTerminarz::EksportujICal(plik, &lista), 2);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("2 (z 3)")));
    QFile f(plik);
    // Opened without the text flag, so the CR LF pairs reach the checks unchanged.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    const QString tekst = QString::fromUtf8(bajty);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\nPRODID:")));
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("END:VCALENDAR\r\n")));
    EXPECT_EQ(bajty.count("\r\n"), bajty.count('\n')) << "every line ends with CR LF";
    EXPECT_EQ(tekst.count(QStringLiteral("BEGIN:VEVENT")), 2);
    EXPECT_TRUE(tekst.contains(QStringLiteral("DTSTART:20260113T083000Z\r\n")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("DTEND:20260113T094500Z\r\n")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("SUMMARY:Narada\\; budżet\\, plan\r\n")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("DTSTART;VALUE=DATE:20261213\r\n")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("DTEND;VALUE=DATE:20261214\r\n")));
    // The stamp is the fixture's current time in UTC: 08:00 stands for 10:00 in Polish summer
    // time.
    EXPECT_TRUE(tekst.contains(QStringLiteral("DTSTAMP:20260615T080000Z\r\n")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("UID:")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Bez znaku eksportu")));
    for (const QByteArray& linia : bajty.split('\n'))
        EXPECT_LE(linia.size(), 76) << linia.constData();   // 75 octets and the CR
}

TEST_F(TerminarzTest, EksportCzytanyNiezaleznymParseremICalendar)
{
    StrefaWarszawy strefa;
    TTerminarz* zima = wpis("Zimą", termDzien(2026, 1, 13, 9, 30));
    zima->SetCzasTrwania(EncodeDateTime(1899, 12, 30, 1, 15));
    // The text imitates the end of an event and a second summary. The parser must give it back
    // inside the description and leave the real summary alone.
    zima->SetKomentarz(QStringLiteral("Linia pierwsza\r\nEND:VEVENT\r\nSUMMARY:wstrzyknięte"));
    zima->SetWazne(true);
    zima->SetPilne(true);
    // Summer time shifts by two hours, so the same 09:30 becomes 07:30 UTC here and 08:30 in
    // January; one fixed offset could not satisfy both checks.
    TTerminarz* lato = wpis("Latem; z przecinkiem, i średnikiem", termDzien(2026, 7, 13, 9, 30));
    // The many two-byte letters make the line long enough to be folded, and the parser has to join
    // it again without a damaged letter.
    lato->SetKto(QStringLiteral("Zażółć gęślą jaźń ") + QString(30, QChar(0x0105)));
    TTerminarz* calyDzien = wpis("Cały dzień", termDzien(2026, 11, 11));
    TwoxTempList lista;
    // The order of this list is the order of the events in the file, on which the indexes 0, 1 and
    // 2 below rely.
    for (TTerminarz* t : {zima, lato, calyDzien}) {
        t->Set_Eksport(true);
        lista.DodajObiekt(t, false);
    }
    const QString plik = folder + QStringLiteral("kalendarz.ics");
    ASSERT_EQ(TTerminarz::EksportujICal(plik, &lista), 3);

    // The script turns each event into plain values and prints them as JSON. json.dumps writes
    // other letters as ASCII escapes, so the Polish text does not depend on the output encoding of
    // the process.
    const QString skrypt = QStringLiteral(
        "import icalendar, json, sys\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "out = []\n"
        "for e in cal.walk('VEVENT'):\n"
        "    s = e.decoded('DTSTART')\n"
        "    d = e.get('DTEND')\n"
        "    out.append({'summary': str(e.get('SUMMARY')), 'description': str(e.get('DESCRIPTION')),\n"
        "                'uid': str(e.get('UID')), 'priority': int(e.get('PRIORITY')),\n"
        "                'start': s.isoformat(), 'utc': getattr(s, 'tzinfo', None) is not None,\n"
        "                'end': e.decoded('DTEND').isoformat() if d is not None else ''})\n"
        "print(json.dumps(out))\n");
    QProcess py;
    // The arguments go to the process directly, without a shell, so neither the script nor the
    // path needs quoting; the path becomes sys.argv[1].
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skrypt, plik});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString() << " (python3-icalendar is in tools/install-deps.sh)";
    const QJsonArray zdarzenia = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    // The number of events has to be confirmed before they are taken by index.
    ASSERT_EQ(zdarzenia.size(), 3);
    const QJsonObject z = zdarzenia[0].toObject();
    const QJsonObject l = zdarzenia[1].toObject();
    const QJsonObject c = zdarzenia[2].toObject();
    EXPECT_EQ(z[QStringLiteral("start")].toString(), QStringLiteral("2026-01-13T08:30:00+00:00"));
    EXPECT_EQ(z[QStringLiteral("end")].toString(), QStringLiteral("2026-01-13T09:45:00+00:00"));
    EXPECT_EQ(l[QStringLiteral("start")].toString(), QStringLiteral("2026-07-13T07:30:00+00:00"));
    EXPECT_EQ(c[QStringLiteral("start")].toString(), QStringLiteral("2026-11-11"));
    EXPECT_EQ(c[QStringLiteral("end")].toString(), QStringLiteral("2026-11-12"));
    EXPECT_EQ(z[QStringLiteral("summary")].toString(), QStringLiteral("Zimą"));
    // The description opens with the subject, then come empty lines and the comment, whose CR LF
    // pairs return as single line feeds.
    EXPECT_EQ(z[QStringLiteral("description")].toString(),
              QStringLiteral("Zimą\n\n\nLinia pierwsza\nEND:VEVENT\nSUMMARY:wstrzyknięte"));
    EXPECT_EQ(z[QStringLiteral("priority")].toInt(), 1);
    EXPECT_EQ(l[QStringLiteral("summary")].toString(), QStringLiteral("Latem; z przecinkiem, i średnikiem"));
    EXPECT_TRUE(l[QStringLiteral("description")].toString().contains(QStringLiteral("Zażółć gęślą jaźń ") + QString(30, QChar(0x0105))));
    EXPECT_EQ(l[QStringLiteral("priority")].toInt(), 5);
    QStringList uidy;
    for (const auto& e : zdarzenia)
        uidy << e.toObject()[QStringLiteral("uid")].toString();
    // Three identifiers left after removing duplicates means that all of them differ.
    uidy.removeDuplicates();
    EXPECT_EQ(uidy.size(), 3);
    EXPECT_FALSE(uidy.contains(QString()));
}

// ---- Stored form ----

TEST_F(TerminarzTest, WpisWracaZeStrumieniaZKazdymPolem)
{
    // The text fields get different values, so that two fields exchanged in writing or reading
    // would show.
    TTerminarz t;
    t.SetCo(QStringLiteral("Co"));
    t.SetKto(QStringLiteral("Kto"));
    t.SetEmail(QStringLiteral("jan@example.pl"));
    t.SetWWW(QStringLiteral("https://example.pl"));
    t.SetTelefon(QStringLiteral("600"));
    t.SetGdzie(QStringLiteral("Gdzie"));
    t.SetKomentarz(QStringLiteral("linia 1\r\nlinia 2"));
    t.SetKategoria(QStringLiteral("Kategoria"));
    t.SetData(termDzien(2026, 3, 2, 9, 30));
    t.SetCzasTrwania(EncodeDateTime(1899, 12, 30, 1, 15));
    t.SetPowtarzajDo(termDzien(2026, 3, 30));
    t.SetKwota(Kw("12.34"));
    t.SetDzienTygodnia(2);
    t.SetJakPowtarzac(6);
    // The setters share one signature, so their member pointers fit one list; every mark is
    // switched on through it.
    for (auto ustaw : {&TTerminarz::SetWazne, &TTerminarz::SetZrobione, &TTerminarz::SetPowtarzanie,
                       &TTerminarz::SetPrzypomnij, &TTerminarz::SetPilne, &TTerminarz::SetAutomatyczne,
                       &TTerminarz::Set_Eksport})
        (t.*ustaw)(true);
    // the fields keep their stored places
    EXPECT_EQ(t.GetString(7), t.Komentarz());
    EXPECT_EQ(t.GetString(9), t.Kategoria());
    EXPECT_EQ(t.GetInteger(4), 6);
    EXPECT_TRUE(t.GetBoolean1(6));
    const QByteArray zapis = rekord(&t);
    zapiszZiarno("wpis", zapis);
    // The stream gets only the bytes, so the object read from it can owe nothing to t.
    TwoxStream s(zapis);
    std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
    // w only borrows the object, which o owns until the end of the test.
    auto* w = dynamic_cast<TTerminarz*>(o.get());
    ASSERT_NE(w, nullptr);
    // Writing the copy again and comparing bytes covers every stored field at once, also those
    // without a check of their own below.
    EXPECT_EQ(rekord(w), zapis);
    EXPECT_EQ(w->Komentarz(), t.Komentarz());
    EXPECT_EQ(w->Data(), t.Data());
    EXPECT_EQ(w->Kwota(), Kw("12.34"));
    EXPECT_TRUE(w->_Eksport());
    quint16 id = 0;
    // The record begins with the two-byte class number. memcpy reads it without assuming that the
    // buffer is aligned for quint16.
    memcpy(&id, zapis.constData(), 2);
    EXPECT_EQ(id, TerminarzClassId);
}
