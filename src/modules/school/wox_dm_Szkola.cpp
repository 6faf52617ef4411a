/*
 * Keeps a school's records: courses, students with their payments and marks, planned classes with
 * attendance, teachers and library books. Courses, students, classes and books sit in four
 * numbered stores, while settlements, marks and attendance sit in inner lists of their owner and
 * are read and written with it, so the order of a load must match the order of the save. A student
 * points to a course by GUID or by name, and the course keeps a cached list of its students that
 * has to be dropped when either side changes. The loading functions fill lists with pointers to
 * records that stay in their stores. Windows, pickers and printing are reached through
 * SzkolaHooks, and each use checks first that its hook has been set.
 */
#include "modules/school/wox_dm_Szkola.h"

#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxGly.h"
#include "core/woxImieNazwisko.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKonwersje.h"
#include "core/woxKwoty.h"
#include "core/woxNazwyKlas.h"
#include "core/woxSlownie.h"
#include "core/woxStream.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "documents/woxWplaty.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "registers/algoKody.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>
#include <cmath>

// The number beside a property is its slot, counted separately for each kind of value: Nazwa is
// string 0 and MaksimumGrupy is integer 0. No class below repeats a number within one kind, and a
// new property needs one that is still free there. DzienTygodnia1 to 5 and Godziny1 to 5 go in
// pairs, so the hour of the third day is Godziny3.
WOX_DEFINE_CLASS(T_Kurs,
    WOX_BIG_STRING(Nazwa, 0), WOX_BIG_STRING(Jezyk, 1), WOX_BIG_STRING(Egzamin, 3), WOX_BIG_STRING(Ksiazka, 4),
    WOX_BIG_STRING(Uwagi, 5), WOX_BIG_STRING(Grupa, 6), WOX_BIG_STRING(Lektor, 8), WOX_BIG_STRING(Sala, 9),
    WOX_BIG_STRING(Poziom, 10), WOX_BIG_STRING(Zalaczniki, 11), WOX_BIG_STRING(GUID_Trenera, 12),
    WOX_BIG_INTEGER(MaksimumGrupy, 0), WOX_BIG_INTEGER(CzasLekcji, 1), WOX_BIG_INTEGER(PoIleLekcji, 2),
    WOX_BIG_INTEGER(IloscLekcjiKursu, 3), WOX_BIG_INTEGER(IloscDniWtygodniu, 4),
    WOX_BIG_INTEGER(DzienTygodnia1, 11), WOX_BIG_INTEGER(DzienTygodnia2, 12), WOX_BIG_INTEGER(DzienTygodnia3, 13),
    WOX_BIG_INTEGER(DzienTygodnia4, 14), WOX_BIG_INTEGER(DzienTygodnia5, 15),
    WOX_BIG_INTEGER(Godziny1, 16), WOX_BIG_INTEGER(Godziny2, 17), WOX_BIG_INTEGER(Godziny3, 18),
    WOX_BIG_INTEGER(Godziny4, 19), WOX_BIG_INTEGER(Godziny5, 20),
    WOX_BIG_BOOL(ZapisyZakonczone, 1), WOX_GENERIC_BOOL(Aktywna, 0), WOX_GENERIC_BOOL(Indywidualne, 6),
    WOX_GENERIC_CURRENCY(CenaZaLekcje, 1), WOX_GENERIC_CURRENCY(CenaZaCalyKurs, 2), WOX_GENERIC_CURRENCY(Wpisowe, 3),
    WOX_GENERIC_CURRENCY(Podrecznik, 4), WOX_GENERIC_CURRENCY(StawkaTrenera, 5),
    WOX_GENERIC_DATE(DataRozpoczecia, 1), WOX_GENERIC_DATE(DataEgzaminu, 2), WOX_GENERIC_DATE(DataZakonczenia, 3))
WOX_DEFINE_CLASS(TKurs)
WOX_DEFINE_CLASS(T_RozliczenieSzkoly,
    WOX_GENERIC_STRING(OpisRozliczenia, 0), WOX_GENERIC_CURRENCY(Kwota, 1), WOX_GENERIC_CURRENCY(Pozostaje, 2),
    WOX_GENERIC_DATE(Data, 0), WOX_GENERIC_BOOL(Zaplacono, 0), WOX_GENERIC_BOOL(Anulowane, 1),
    WOX_GENERIC_BOOL(BylaFaktura, 2))
WOX_DEFINE_CLASS(TRozliczenieSzkoly)
WOX_DEFINE_CLASS(T_OcenaSzkoly,
    WOX_GENERIC_STRING(Ocena, 0), WOX_GENERIC_STRING(ZaCo, 1), WOX_GENERIC_DATE(Data, 0), WOX_GENERIC_INTEGER(Punkty, 0),
    WOX_GENERIC_BOOL(Egzamin, 0), WOX_GENERIC_BOOL(Anulowana, 1))
WOX_DEFINE_CLASS(TOcenaSzkoly)
WOX_DEFINE_CLASS(T_Uczen,
    WOX_GENERIC_STRING(Jezyk, 0), WOX_GENERIC_STRING(TrescUmowy, 1), WOX_GENERIC_STRING(Ksiazka, 2),
    WOX_GENERIC_STRING(Grupa, 3), WOX_GENERIC_STRING(Poziom, 4), WOX_GENERIC_STRING(Uwagi, 5),
    WOX_GENERIC_STRING(OstatniaFaktura, 6), WOX_GENERIC_STRING(NazwaKursu, 8), WOX_GENERIC_STRING(Lektor, 9),
    WOX_GENERIC_STRING(OcenaKoncowa, 10), WOX_GENERIC_STRING(Opinia, 11), WOX_GENERIC_STRING(Zalaczniki, 12),
    WOX_GENERIC_STRING(GUID_Kursu, 13),
    WOX_GENERIC_BOOL(Aktywny, 0), WOX_GENERIC_BOOL(FirmaPlaci, 1), WOX_GENERIC_BOOL(Rozliczony, 2),
    WOX_GENERIC_BOOL(Wykreslony, 3), WOX_GENERIC_BOOL(RodzicPlaci, 7), WOX_GENERIC_BOOL(_NowyFormat, 8),
    WOX_GENERIC_BOOL(Indywidualne, 9),
    WOX_GENERIC_INTEGER(IleLekcjiOgolem, 1), WOX_GENERIC_INTEGER(IleRazWtyg, 2), WOX_GENERIC_INTEGER(PoIleLekcji, 3),
    WOX_GENERIC_INTEGER(PoIleMinut, 4),
    WOX_GENERIC_CURRENCY(KwotaOstatniejFaktury, 1), WOX_GENERIC_CURRENCY(CenaKursu, 2),
    WOX_GENERIC_CURRENCY(CenaLekcji, 3), WOX_GENERIC_CURRENCY(Wpisowe, 4), WOX_GENERIC_CURRENCY(Podrecznik, 5),
    WOX_GENERIC_DATE(DataRozpoczecia, 0), WOX_GENERIC_DATE(DataOstatniejFaktury, 2), WOX_GENERIC_DATE(TerminZaplaty, 3),
    WOX_GENERIC_DATE(DataZakonczenia, 4), WOX_GENERIC_DATE(DataUmowy, 5), WOX_GENERIC_DATE(DataOceny, 6))
WOX_DEFINE_CLASS(TUczen)
WOX_DEFINE_CLASS(T_Zajecia,
    WOX_GENERIC_STRING(Grupa, 0), WOX_GENERIC_STRING(Jezyk, 1), WOX_GENERIC_STRING(Sala, 2),
    WOX_GENERIC_STRING(Lektor, 3), WOX_GENERIC_STRING(Uwagi, 5), WOX_GENERIC_STRING(Kurs, 6),
    WOX_GENERIC_BOOL(Zrealizowane, 0), WOX_GENERIC_BOOL(Indywidualne, 7), WOX_GENERIC_BOOL(Odwolane, 8),
    WOX_GENERIC_DATE(Data, 0), WOX_GENERIC_INTEGER(IleLekcji, 0), WOX_GENERIC_INTEGER(Godzina, 1))
WOX_DEFINE_CLASS(TZajecia)
WOX_DEFINE_CLASS(T_Obecnosc,
    WOX_MIKRO_STRING(Imie, 0), WOX_MIKRO_STRING(Nazwisko, 1), WOX_MIKRO_STRING(Uwagi, 2), WOX_MIKRO_BOOL(Obecny, 0),
    WOX_MIKRO_BOOL(Usprawiedliwiony, 1))
WOX_DEFINE_CLASS(TObecnosc)
WOX_DEFINE_CLASS(T_Prowadzacy,
    WOX_GENERIC_BOOL(Aktywny, 0), WOX_GENERIC_BOOL(_saSkarboweDane, 5), WOX_GENERIC_STRING(Jezyk, 1),
    WOX_GENERIC_STRING(Uwagi, 4), WOX_GENERIC_STRING(Zalaczniki, 5), WOX_GENERIC_STRING(Kwalifikacje, 8),
    WOX_GENERIC_CURRENCY(StawkaGrupowa, 1), WOX_GENERIC_CURRENCY(StawkaIndywidualna, 2))
WOX_DEFINE_CLASS(TProwadzacy)
WOX_DEFINE_CLASS(T_Ksiazka,
    WOX_GENERIC_STRING(Numer, 0), WOX_GENERIC_STRING(Autor, 1), WOX_GENERIC_STRING(Tytul, 2),
    WOX_GENERIC_STRING(Wydawnictwo, 3), WOX_GENERIC_STRING(ISBN, 4), WOX_GENERIC_STRING(Wypozyczyl, 5),
    WOX_GENERIC_STRING(Uwagi, 6), WOX_GENERIC_STRING(Zalaczniki, 7), WOX_GENERIC_STRING(Jezyk, 8),
    WOX_GENERIC_INTEGER(Rok, 1), WOX_GENERIC_CURRENCY(Cena, 1), WOX_GENERIC_DATE(DataWypozyczenia, 0),
    WOX_GENERIC_DATE(DataZwrotu, 1), WOX_GENERIC_DATE(DataPrzyjecia, 2), WOX_GENERIC_BOOL(Wypozyczona, 0),
    WOX_GENERIC_BOOL(Wykreslona, 1), WOX_GENERIC_BOOL(DVD, 2), WOX_GENERIC_BOOL(CosInnego, 3))
WOX_DEFINE_CLASS(TKsiazka)

TSzkolaHooks SzkolaHooks;

namespace {

const QString szkNl = QStringLiteral("\r\n");

// Looks the store up by its number and creates it only when the lookup finds none, so the four
// getters below can be called without opening a store first.
TBazaX1* szkBaza(int numer)
{
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    return b;
}

// A date of 0 means that no date was given; both text helpers turn it into an empty string so that
// no false day is shown or printed.
QString szkDataKrotka(TDateTime d) { return d == 0 ? QString() : DateTimeText(0, d); }
QString szkDataSlowna(TDateTime d) { return d == 0 ? QString() : DayMonthYearText(d).toLower(); }
// The whole part of a date is the day and the fraction is the time: 45000.75 becomes 45000.
// Comparisons below go through this so that the hour does not decide whether something is due.
double szkDzien(TDateTime d) { return std::floor(d); }

// Collects the records of one class from a store, leaving out deleted ones and those of another
// class, for which the cast gives null. The result is a separate list of pointers, so a caller can
// walk it while the store itself changes; the records stay with the store.
template <class T> QList<T*> szkRekordy(TBazaX1* baza)
{
    QList<T*> wynik;
    // The store must be loaded before Count is asked, or its records would be missing from the
    // result.
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* r = dynamic_cast<T*>(baza->GetItem(i)); r && !r->GetUsuniety())
            wynik << r;
    return wynik;
}

// Callers go on to call the hook straight after this check, with no else branch, so it must not
// come back to them.
[[noreturn]] void szkBrakOkna(const QString& nazwa) { FunkcjaNiedostepna(nazwa); }

} // namespace

TBazaX1* BazaOfertySzkoly() { return szkBaza(BazaOfertySzkolyNumer); }
TBazaX1* BazaUczniowSzkoly() { return szkBaza(BazaUczniowSzkolyNumer); }
TBazaX1* BazaPlanuSzkoly() { return szkBaza(BazaPlanuSzkolyNumer); }
TBazaX1* BazaBiblioteki() { return szkBaza(BazaBibliotekiNumer); }

void ZarejestrujSzkole()
{
    // One class stands for the whole group: if the course class is already known, the
    // registrations below are skipped and a second call does not repeat them.
    if (!FindClassById(KursClassId)) {
        ZarejestrujKlase(TKurs::StaticClass(), KursClassId, BazaOfertySzkolyNumer);
        // The student class is registered together with its contract and certificate templates;
        // PlikWzoruUmowy and DrukujZaswiadczenie refer to these files by name, so a renamed file
        // has to be changed there too.
        ZarejestrujKlaseZWzorcami(TUczen::StaticClass(), UczenClassId, StoreSetOf({BazaUczniowSzkolyNumer}),
                                  {QStringLiteral("szkola_wzorzec_umowa_firmaplaci.wox"),
                                   QStringLiteral("szkola_wzorzec_umowa_rodzicplaci.wox"),
                                   QStringLiteral("szkola_wzorzec_umowa_rodzicplaci_czesne.wox"),
                                   QStringLiteral("szkola_wzorzec_umowa_uczenplaci.wox"),
                                   QStringLiteral("szkola_wzorzec_zaswiadczenie.wox")});
        // Settlements, like the marks and attendance entries below, are given 0 in place of a
        // store number, because they live in the inner lists of a student or a class.
        ZarejestrujKlase(TRozliczenieSzkoly::StaticClass(), RozliczenieSzkolyClassId, 0);
        ZarejestrujKlase(TOcenaSzkoly::StaticClass(), OcenaSzkolyClassId, 0);
        ZarejestrujKlase(TZajecia::StaticClass(), ZajeciaClassId, BazaPlanuSzkolyNumer);
        ZarejestrujKlase(TObecnosc::StaticClass(), ObecnoscClassId, 0);
        ZarejestrujKlase(TProwadzacy::StaticClass(), ProwadzacyClassId, 0);
        ZarejestrujKlase(TKsiazka::StaticClass(), KsiazkaClassId, BazaBibliotekiNumer);
    }
    // the older student layout keeps receivables in its settlement list
    ZarejestrujKlasyRozliczen();
    // This runs on every call, outside the check above; szkBaza creates only those stores that it
    // does not find.
    for (int numer : {BazaOfertySzkolyNumer, BazaUczniowSzkolyNumer, BazaPlanuSzkolyNumer, BazaBibliotekiNumer})
        szkBaza(numer);
}

// Gives the plural day name for the numbers 1 (Monday) to 7 (Sunday). 3 gives "środy"; 0, 8 or a
// negative number gives an empty string.
QString NazwaDniaKursu(int dzien)
{
    // The empty first entry lets the day number serve as the index without subtracting one.
    static const QStringList dni{QString(),           QStringLiteral("poniedziałki"), QStringLiteral("wtorki"),
                                 QStringLiteral("środy"), QStringLiteral("czwartki"),   QStringLiteral("piątki"),
                                 QStringLiteral("soboty"), QStringLiteral("niedziele")};
    return dzien >= 0 && dzien < dni.size() ? dni.at(dzien) : QString();
}

// ---- TKurs ----

TKurs::TKurs(int mode, TwoxSimpleObject* owner) : T_Kurs(mode, owner) {}
TKurs::~TKurs() = default;

// Any change to the course makes its student list out of date, because JestNaKursie may match by
// the course's name, and that may be what changed. The list is rebuilt when it is next asked for.
void TKurs::SetModified(bool value)
{
    uczniowieAktualni_ = false;
    T_Kurs::SetModified(value);
}

// Returns the course's active students from a cache that is rebuilt only after it was marked out
// of date. The course owns the list and refills the same object, so a pointer kept by a caller
// stays valid while its contents may change.
TwoxTempList* TKurs::ListaUczniow()
{
    if (uczniowie_ && uczniowieAktualni_)
        return uczniowie_.get();
    const TKlepsydra klepsydra;
    if (!uczniowie_)
        uczniowie_ = std::make_unique<TwoxTempList>();
    else
        uczniowie_->Oproznij();
    // Walks the whole student store, which is why the result is cached: the counts, income, free
    // places and average age of a course all ask for this list.
    for (TUczen* u : szkRekordy<TUczen>(BazaUczniowSzkoly()))
        if (u->Aktywny() && u->JestNaKursie(this))
            uczniowie_->DodajObiekt(u, false);
    uczniowieAktualni_ = true;
    return uczniowie_.get();
}

// With 8 students and a maximum of 12 this gives "8/12"; a maximum of 0 means no limit, and the
// text is then just "8".
QString TekstZapisanych(TKurs& kurs)
{
    const int n = kurs.ListaUczniow()->Count();
    return kurs.MaksimumGrupy() != 0 ? QStringLiteral("%1/%2").arg(n).arg(kurs.MaksimumGrupy()) : QString::number(n);
}

// Divides the lessons by the lessons held in a week and rounds to whole weeks. 60 lessons, twice a
// week by 2, give 60 / 4 = 15 weeks; 51 give 12.75, so 13; 49 give 12.25, so 12. Without a weekly
// rhythm the answer is 0, which also avoids dividing by zero.
int TygodnieKursu(int lekcji, int razyWTygodniu, int poIleLekcji)
{
    if (razyWTygodniu == 0 || poIleLekcji == 0)
        return 0;
    return int(RoundHalfUp(double(lekcji) / (double(razyWTygodniu) * double(poIleLekcji))));
}

// Gives the typed end date if there is one, else counts weeks from the start of the course. 0
// means that the end cannot be told, and callers must test for it.
TDateTime TKurs::PrzewidywanyKoniec()
{
    if (DataZakonczenia() != 0)
        return DataZakonczenia();
    // Without this check TygodnieKursu would return 0 weeks for a missing rhythm, and the course
    // would seem to end on the day it starts.
    if (DataRozpoczecia() == 0 || IloscDniWtygodniu() == 0 || PoIleLekcji() == 0)
        return 0;
    return AddWeeks(TygodnieKursu(IloscLekcjiKursu(), IloscDniWtygodniu(), PoIleLekcji()), true, DataRozpoczecia());
}

// Lists those of the five day slots that are filled, each with its hour; empty slots are skipped
// wherever they stand. The hour is kept as one number, so day 1 with 1730 reads as Mondays at half
// past five in the afternoon.
QString TKurs::OpisDniIGodzin() const
{
    QString s;
    for (int k = 1; k <= 5; ++k)
        if (DzienTygodnia(k) != 0)
            AppendSep(s, NazwaDniaKursu(DzienTygodnia(k)) + QLatin1Char(' ') + TimeHHMMText(HHMMToTime(Godziny(k))),
                      QStringLiteral(", "));
    return s;
}

// The rate is multiplied by the number of lessons in the whole course; the number of students has
// no part in it.
Currency TKurs::KosztTrenera() const { return StawkaTrenera() * IloscLekcjiKursu(); }

// Counts the course's list price for each enrolled student, not the price agreed in the student's
// own record: 10 students at 900 give 9000.
Currency TKurs::Przychod() { return CenaZaCalyKurs() * ListaUczniow()->Count(); }

// Income less the teacher's cost. With 9000 of income and 60 lessons at 50 the result is 9000 -
// 3000 = 6000. If either side is zero the answer is zero, so a course without a teacher's rate
// does not show its whole income as profit.
Currency TKurs::Dochod()
{
    const Currency przychod = Przychod();
    const Currency koszt = KosztTrenera();
    if (przychod.isZero() || koszt.isZero())
        return Currency();
    return przychod - koszt;
}

// Counts the places still open. 0 has several meanings: the group is full, enrolment is closed,
// the course is over, or no maximum was set, so it must not be read as "full" alone.
int TKurs::WolneMiejsca()
{
    if (MaksimumGrupy() == 0)
        return 0;
    const int n = ListaUczniow()->Count();
    if (n >= MaksimumGrupy() || ZapisyZakonczone())
        return 0;
    const double dzis = szkDzien(Date());
    // Whole days are compared, so on the last day of the course its places still count.
    if (DataZakonczenia() != 0 && dzis > szkDzien(DataZakonczenia()))
        return 0;
    // A course with no typed end date can be over too, once the end counted from its start has
    // passed.
    const TDateTime koniec = PrzewidywanyKoniec();
    if (koniec != 0 && dzis > szkDzien(koniec))
        return 0;
    return MaksimumGrupy() - n;
}

// Wiek gives 0 for an unknown age, and such students are left out of both the sum and the divisor:
// ages 20, 22 and unknown give 21, not 14. With no known age the result is 0.
int TKurs::SredniWiek()
{
    int suma = 0, ile = 0;
    TwoxTempList* l = ListaUczniow();
    for (int i = 0; i < l->Count(); ++i)
        if (auto* u = dynamic_cast<TUczen*>(l->GetItem(i)); u && u->Wiek() != 0) {
            suma += u->Wiek();
            ++ile;
        }
    return ile == 0 ? 0 : int(RoundHalfUp(double(suma) / ile));
}

// The base class prepares the index entry; the course then sets its price, start date and name as
// the amount, date and title.
TIndeks* TKurs::BuildIndeks()
{
    TIndeks* ix = T_Kurs::BuildIndeks();
    ix->Kwota = CenaZaCalyKurs();
    ix->Data = DataRozpoczecia();
    ix->Tytul = Nazwa();
    return ix;
}

QString TKurs::GetZnacznikText() const
{
    return JoinScalarValues({Nazwa(), Grupa(), Jezyk(), ZlotyText(true, CenaZaCalyKurs()), Lektor()});
}

bool TKurs::EdytujProsto()
{
    if (!SzkolaHooks.OknoKursu)
        szkBrakOkna(QStringLiteral("Kurs"));
    return SzkolaHooks.OknoKursu(*this);
}

// Builds the offer as lines of markup in which "|" parts the label from the value in a table row.
// Rows for missing details are left out, so an offer without a room or a teacher has no empty
// labels.
QStringList TKurs::TekstOferty() const
{
    QStringList l;
    l << QStringLiteral("<titlefont>Oferta: ") + Nazwa() + QStringLiteral("<textfont><hr>");
    if (!Aktywna())
        l << QStringLiteral("(nie jest aktywna)");
    l << QStringLiteral("<table singleline=true header=false frame=false colspacing=20 rowspacing=0>");
    if (!Jezyk().isEmpty())
        l << QStringLiteral("Przedmiot:|") + Jezyk();
    l << QStringLiteral("Koszt:|") + QStringLiteral("%1 lekcji po %2 = <b>%3</b>")
                                          .arg(IloscLekcjiKursu())
                                          .arg(ZlotyText(false, CenaZaLekcje()), ZlotyText(false, CenaZaCalyKurs()));
    if (!Wpisowe().isZero())
        l << QStringLiteral("Wpisowe:|") + ZlotyText(false, Wpisowe());
    if (!Podrecznik().isZero())
        l << QStringLiteral("Podręcznik:|") + ZlotyText(false, Podrecznik());
    // A course held twice a week, two lessons of 45 minutes each time, reads "2× w tyg. po 2×45
    // min."
    l << QStringLiteral("Harmonogram:|") +
             QStringLiteral("%1× w tyg. po %2×%3 min.").arg(IloscDniWtygodniu()).arg(PoIleLekcji()).arg(CzasLekcji());
    if (!Grupa().isEmpty())
        l << QStringLiteral("Grupa:|") + Grupa();
    if (!Lektor().isEmpty())
        l << QStringLiteral("Prowadzący:|") + Lektor();
    if (!Sala().isEmpty())
        l << QStringLiteral("Sala:|") + Sala();
    // Must be called only for a filled day slot; an empty one would give a row without the day's
    // name.
    auto zajecia = [&](int k) {
        l << QStringLiteral("zajęcia:|%1 - %2").arg(NazwaDniaKursu(DzienTygodnia(k)), TimeHHMMText(HHMMToTime(Godziny(k))));
    };
    if (DzienTygodnia(1) != 0)
        zajecia(1);
    // The second day needs both a filled slot and more than one meeting a week, so a day left over
    // from an earlier timetable is not offered.
    if (IloscDniWtygodniu() > 1 && DzienTygodnia(2) != 0)
        zajecia(2);
    l << QStringLiteral("</table>");
    return l;
}

bool TKurs::WybierzWzorzecWydruku()
{
    TWoxStrings& s = SharedStrings1();
    // The list is shared with other functions here, among them WybierzKurs, so whatever they left
    // in it has to go before the offer is written.
    s.Clear();
    for (const QString& linia : TekstOferty())
        s.Add(linia);
    if (!SzkolaHooks.DrukujTekst)
        szkBrakOkna(QStringLiteral("Wydruk"));
    SzkolaHooks.DrukujTekst(QStringLiteral("Oferta ") + Nazwa(), s.Text(), *this);
    return true;
}

// Refills the list with the courses that match the filter. With tylkoAktywne, inactive courses and
// those whose typed end date has passed are left out, while one that ends today stays in.
void WczytajKursy(TWoxList& lista, const QString& filtr, bool tylkoAktywne)
{
    lista.Oproznij();
    const double dzis = szkDzien(Date());
    for (TKurs* k : szkRekordy<TKurs>(BazaOfertySzkoly())) {
        if (!k->PasujeDoFiltra(filtr))
            continue;
        if (tylkoAktywne && (!k->Aktywna() || (k->DataZakonczenia() != 0 && szkDzien(k->DataZakonczenia()) < dzis)))
            continue;
        lista.DodajObiekt(k, false);
    }
}

// Pairs each course's text with a pointer to the course, so that a picker can hand the record
// back. The temporary list is gone on return, but the pointers stay good because the courses
// belong to their store.
void ListaKursow(TCustomWoxStrings& lista, const QString& filtr, bool tylkoAktywne)
{
    lista.Clear();
    TwoxTempList kursy;
    WczytajKursy(kursy, filtr, tylkoAktywne);
    for (int i = 0; i < kursy.Count(); ++i)
        if (auto* k = dynamic_cast<TKurs*>(kursy.GetItem(i)))
            lista.AddObject(k->GetZnacznikText(), k);
}

// Offers the active courses that have not ended. The result is null when the hook returns no
// course, so the caller must be ready for that; ZapiszNaKurs, for one, aborts on null.
TKurs* WybierzKurs()
{
    TWoxStrings& s = SharedStrings1();
    ListaKursow(s, QString(), true);
    if (!SzkolaHooks.WybierzObiekt)
        szkBrakOkna(QStringLiteral("Wybierz kurs"));
    return dynamic_cast<TKurs*>(SzkolaHooks.WybierzObiekt(s, QStringLiteral("Wybierz kurs")));
}

// ---- Settlements and marks ----

TUczen* TRozliczenieSzkoly::Uczen() const
{
    // The owner is the student for whom the line was made, as in DodajRozliczenie. For a
    // settlement with another owner or none the result is null, and WystawKP refuses to go on.
    TwoxSimpleObject* o = Owner();
    return dynamic_cast<TUczen*>(o);
}

// Enters a cash receipt for this settlement in the current report of cash desk 1. The student, the
// desk and the report are checked before the entry is created, so an abort leaves nothing half
// made. The result is false if the entry could not be added to the report.
bool TRozliczenieSzkoly::WystawKP()
{
    TUczen* u = Uczen();
    if (!u)
        MsgErrorAbort(QStringLiteral("To rozliczenie nie należy do żadnego ucznia."));
    TKasaX1* kasa = Kasa(1);
    if (!kasa)
        MsgErrorAbort(QStringLiteral("Nie ma kasy, do której można dodać wpłatę."));
    TRaportKasowy* raport = kasa->BiezacyRaport();
    if (!raport)
        AbortMsg();
    const QString tytul = SafeDaneNazwa(u->Dane()) + QStringLiteral(" -  wpłata za kurs: ") + u->Jezyk();
    // The amount and the day are those of the settlement, so the receipt carries the settlement's
    // date and not today's.
    TWpisKasowy* kp = TWpisKasowy::CreateZDanymi(TKP::StaticClass(), 0, u->Platnik(), Kwota(), Data(), tytul, nullptr);
    // not in any store yet: linking it saves nothing
    kp->PowiazZRaportem(raport);
    kp->PowiazZUczniem(u);
    // the receipt names who pays: a parent or a company, not always the student
    kp->SetOdbiorca(u->Platnik());
    if (!DodajDoListy(raport->Wpisy(), kp, false))
        return false;
    // Reached only when the entry was added: the report now holds one more entry and has to be
    // marked as changed.
    raport->Lock();
    raport->SetModified(true);
    raport->Unlock();
    return true;
}

// A settlement is named by what a person calls it, never by its class: in the windows that
// show one and in the file name of its PDF.
QString TRozliczenieSzkoly::GetNazwaObiektu()
{
    // Joins the class's Polish name, the description, the date and the amount. A blank description
    // or a date of 0 is left out together with its separator, while the amount is there even when
    // it is zero.
    QString nazwa = NazwaKlasyPolska(*this);
    if (!OpisRozliczenia().trimmed().isEmpty())
        nazwa += QLatin1Char(' ') + OpisRozliczenia().trimmed();
    if (Data() != 0)
        nazwa += QStringLiteral(", ") + DateTimeText(0, Data());
    return nazwa + QStringLiteral(", ") + ZlotyText(false, Kwota());
}

QString TRozliczenieSzkoly::GetExportFileName(int flags, const QString& extension)
{
    QString plik = T_RozliczenieSzkoly::GetExportFileName(flags, extension);
    const QString klasa = RemovePrefixText(QStringLiteral("T"), ClassName());
    // Only a name that begins with the class name is altered: "RozliczenieSzkoly-1.pdf" becomes
    // "Rozliczenie-ucznia-1.pdf", and any other name passes through unchanged.
    if (plik.startsWith(klasa))
        plik.replace(0, klasa.size(), QStringLiteral("Rozliczenie-ucznia"));
    return plik;
}

bool TRozliczenieSzkoly::EdytujProsto()
{
    if (!SzkolaHooks.EdytujRozliczenie)
        szkBrakOkna(QStringLiteral("Zmień rozliczenie"));
    return SzkolaHooks.EdytujRozliczenie(*this);
}

bool TOcenaSzkoly::EdytujProsto()
{
    if (!SzkolaHooks.EdytujOcene)
        szkBrakOkna(QStringLiteral("Ocena"));
    return SzkolaHooks.EdytujOcene(*this);
}

// ---- TUczen ----

TUczen::TUczen(int mode, TwoxSimpleObject* owner)
    : T_Uczen(mode, owner), firma_(std::make_unique<TDane>(this)), rodzic_(std::make_unique<TDane>(this)),
      rozliczenia_(new TwoxInnerList(this)), zarezerwowana_(new TwoxInnerList(this)), oceny_(new TwoxInnerList(this))
{
    // A new student starts today until a course or the user sets another date. The changed mark is
    // cleared afterwards, so that this preset alone does not make the new record look edited.
    SetDataRozpoczecia(Date());
    SetModified(false);
}

TUczen::~TUczen()
{
    // The student owns the three lists and what they hold: the items are freed first, then the
    // list itself.
    for (TwoxInnerList* l : {rozliczenia_, zarezerwowana_, oceny_}) {
        l->FreeAll();
        delete l;
    }
}

// The student's personal data is the record's own recipient object. Where it is not a TDane the
// result is null, which is why many callers test it first.
TDane* TUczen::Dane() { return dynamic_cast<TDane*>(GetOdbiorca()); }
const TDane* TUczen::Dane() const { return const_cast<TUczen*>(this)->Dane(); }

// Picks out the settlement lines in their stored order. The cast matters because a file in the
// older layout brings receivables into the same list until LoadFromStream has replaced them.
QList<TRozliczenieSzkoly*> TUczen::ListaRozliczen() const
{
    QList<TRozliczenieSzkoly*> l;
    for (int i = 0; i < rozliczenia_->Count(); ++i)
        if (auto* r = dynamic_cast<TRozliczenieSzkoly*>(rozliczenia_->GetItem(i)))
            l << r;
    return l;
}

// Creates the line with this student as its owner, which is how Uczen() later finds the way back,
// and hands it to the student's list, which frees it. Pozostaje is not set here; DoZaplaty works
// it out.
TRozliczenieSzkoly* TUczen::DodajRozliczenie(const QString& opis, Currency kwota, TDateTime data, bool zaplacono)
{
    auto* r = new TRozliczenieSzkoly(0, this);
    r->SetOpisRozliczenia(opis);
    r->SetKwota(kwota);
    r->SetData(data);
    r->SetZaplacono(zaplacono);
    rozliczenia_->AddItem(r);
    Changed();
    return r;
}

// Returns what is still to be paid and, on the way, rewrites Pozostaje on each line that is not
// cancelled. With a price of 900 and two lines of 300, the first paid, the lines get 600 and 300,
// and the result is 900 - 300 = 600.
Currency TUczen::DoZaplaty()
{
    Currency otwarte = CenaKursu();
    Currency reszta = CenaKursu();
    for (TRozliczenieSzkoly* r : ListaRozliczen()) {
        if (r->Anulowane())
            continue;
        // Two balances run side by side: this one falls with every valid line, paid or not, while
        // the other falls only with paid ones.
        otwarte = otwarte - r->Kwota();
        r->SetPozostaje(otwarte);
        if (r->Zaplacono())
            reszta = reszta - r->Kwota();
    }
    // The mark for a settled student overrides the sum, but only here at the end, so Pozostaje on
    // the lines is brought up to date in that case too.
    return Rozliczony() ? Currency() : reszta;
}

// Adds up unpaid lines whose day has come. A line due today already counts as overdue, one due
// tomorrow does not, and cancelled lines are left out.
Currency TUczen::Zalega() const
{
    Currency suma;
    const double dzis = szkDzien(Date());
    for (TRozliczenieSzkoly* r : ListaRozliczen())
        if (!r->Anulowane() && !r->Zaplacono() && szkDzien(r->Data()) <= dzis)
            suma = suma + r->Kwota();
    return suma;
}

// The parent is tried before the company, so with both flags set the parent is the payer; with
// neither it is the student. WystawKP puts this person on the receipt.
TDane* TUczen::Platnik()
{
    if (RodzicPlaci())
        return rodzic_.get();
    if (FirmaPlaci())
        return firma_.get();
    return Dane();
}

QString TUczen::WiekTekst() const
{
    const TDane* d = Dane();
    return d && d->DataUrodzenia() != 0 ? AgeText(d->DataUrodzenia()) : QString();
}

// Gives the age in years, or 0 when the birth date is missing or the age falls outside 1 to 100. A
// mistyped year that makes someone 130 thus counts as unknown, and SredniWiek leaves it out.
int TUczen::Wiek() const
{
    const TDane* d = Dane();
    if (!d || d->DataUrodzenia() == 0)
        return 0;
    const int lata = AgeYears(Date(), d->DataUrodzenia());
    return lata >= 1 && lata <= 100 ? lata : 0;
}

// Here the company is tested first: with both flags set the company's contract is chosen.
QString PlikWzoruUmowy(bool firmaPlaci, bool rodzicPlaci)
{
    if (firmaPlaci)
        return QStringLiteral("szkola_wzorzec_umowa_firmaplaci.wox");
    if (rodzicPlaci)
        return QStringLiteral("szkola_wzorzec_umowa_rodzicplaci.wox");
    return QStringLiteral("szkola_wzorzec_umowa_uczenplaci.wox");
}

void TUczen::WzorUmowy(QString& tekst) const
{
    // The text is cleared at once, so it comes back empty if no folder has the file.
    tekst.clear();
    const QString plik = PlikWzoruUmowy(FirmaPlaci(), RodzicPlaci());
    // the school's own contract first, then the one the program carries
    QStringList foldery = FolderyWzorcow();
    foldery << QStringLiteral(":/wzorce/");
    // The first folder that holds the file wins and the search stops there; the order of the
    // folders therefore decides which contract is used.
    for (const QString& folder : std::as_const(foldery)) {
        const QString sciezka = QDir(folder).filePath(plik);
        if (QFileInfo::exists(sciezka)) {
            tekst = LoadTextReplace(sciezka);
            return;
        }
    }
}

// Tells whether an active student belongs to the course. A GUID, when present, decides alone, so
// renaming the course does not lose such a student; the name is compared only when there is no
// GUID, as for students made by NowyUczenKursu.
bool TUczen::JestNaKursie(TKurs* kurs) const
{
    if (!Aktywny() || !kurs)
        return false;
    if (!GUID_Kursu().isEmpty())
        return GUID_Kursu() == kurs->sGUID();
    if (!NazwaKursu().isEmpty())
        return NazwaKursu() == kurs->Nazwa();
    return false;
}

namespace {

// A course without its dates leaves the student's own: the contract prints them. The end is the
// exam, else the course's end, else counted from the student's start in the course's rhythm;
// the contract is made on enrolment unless its day was typed.
void szkDatyZKursu(TUczen& u, TKurs& kurs)
{
    if (kurs.DataRozpoczecia() != 0)
        u.SetDataRozpoczecia(kurs.DataRozpoczecia());
    // PrzewidywanyKoniec gives the course's typed end date or one counted from the course's start;
    // 0 here means that neither could be had.
    TDateTime koniec = kurs.DataEgzaminu() != 0 ? kurs.DataEgzaminu() : kurs.PrzewidywanyKoniec();
    // Counts from the student's own start when the course has none: 60 lessons, twice a week by 2,
    // put the end 15 weeks after that day.
    if (koniec == 0 && u.DataRozpoczecia() != 0 && kurs.IloscDniWtygodniu() != 0 && kurs.PoIleLekcji() != 0)
        koniec = AddWeeks(TygodnieKursu(kurs.IloscLekcjiKursu(), kurs.IloscDniWtygodniu(), kurs.PoIleLekcji()), true,
                          u.DataRozpoczecia());
    if (koniec != 0)
        u.SetDataZakonczenia(koniec);
    // A contract day that is already there is kept; otherwise today's date goes in without the
    // hour.
    if (u.DataUmowy() == 0)
        u.SetDataUmowy(std::floor(Date()));
}

} // namespace

// Copies the course's terms into the student's record. The checks for a missing course, an earlier
// enrolment and a free place come before Lock, so an abort leaves the student unchanged and
// unlocked.
void TUczen::ZapiszNaKurs(TKurs* kurs)
{
    if (!kurs)
        AbortMsg();
    // Either link is enough to count as enrolled, since JestNaKursie accepts a GUID or a name.
    if (!GUID_Kursu().isEmpty() || !NazwaKursu().isEmpty())
        MsgErrorAbort(QStringLiteral("Ten uczeń jest już zapisany na kurs!") + szkNl + NazwaKursu());
    SprawdzMiejsceNaKursie(*kurs);
    Lock();
    SetGUID_Kursu(kurs->sGUID());
    SetIleLekcjiOgolem(kurs->IloscLekcjiKursu());
    SetIleRazWtyg(kurs->IloscDniWtygodniu());
    SetPoIleLekcji(kurs->PoIleLekcji());
    SetPoIleMinut(kurs->CzasLekcji());
    SetCenaLekcji(kurs->CenaZaLekcje());
    SetKsiazka(kurs->Ksiazka());
    SetNazwaKursu(kurs->Nazwa());
    SetJezyk(kurs->Jezyk());
    SetLektor(kurs->Lektor());
    SetGrupa(kurs->Grupa());
    szkDatyZKursu(*this, *kurs);
    // the price the student owes stays his own: "Wylicz należność za kurs" counts it
    Unlock();
    // the course's count of students changed with this one
    kurs->UniewaznijUczniow();
}

// Reads in the exact order of SaveToStream: the record's fields, the student's data, the company,
// the parent, then three lists. A step moved in one method must be moved in the other, or
// everything after it is misread.
void TUczen::LoadFromStream(TwoxStream& stream)
{
    T_Uczen::LoadFromStream(stream);
    stream.ReadDaneFields(*Dane());
    // The flags come from the fields read just above. The older layout holds the company's block
    // only if the company pays, and the parent's only if the parent does; the newer one holds both
    // regardless.
    if (FirmaPlaci() || _NowyFormat())
        ReadDane(stream, this, firma_);
    if (RodzicPlaci() || _NowyFormat())
        ReadDane(stream, this, rodzic_);
    const QString nazwa = ClassName();
    TWoxList* listy[3] = {rozliczenia_, zarezerwowana_, oceny_};
    WczytajListeWewnetrzna(listy[0], stream, this, nazwa);
    // the older layout kept receivables: each becomes a settlement line in its place
    for (int i = 0; i < rozliczenia_->Count(); ++i) {
        // Lines that are not receivables already have the present form and are passed over.
        auto* n = dynamic_cast<TNaleznosc*>(rozliczenia_->GetItem(i));
        if (!n)
            continue;
        auto* r = new TRozliczenieSzkoly(0, this);
        r->SetKwota(n->Kwota());
        // What remains is worked out from the payments made so far: a receivable of 300 with 100
        // paid becomes a line of 300 with 200 remaining.
        r->SetPozostaje(n->Kwota() - n->Zaplacono());
        r->SetData(n->Data());
        r->SetZaplacono(n->Zaplacona());
        r->SetOpisRozliczenia(JoinTwo(n->Tytulem(), n->Uwagi(), QStringLiteral(" ")));
        // The swap keeps the position, so the order and the count stay the same while the loop
        // runs. It comes last because the values above are still read from the old object.
        rozliczenia_->PodmienObiekt(i, r);
    }
    WczytajListeWewnetrzna(listy[1], stream, this, nazwa);
    WczytajListeWewnetrzna(listy[2], stream, this, nazwa);
}

void TUczen::SaveToStream(TwoxStream& stream) const
{
    auto* self = const_cast<TUczen*>(this);
    // The flag must be set before the fields are written, because LoadFromStream reads it to learn
    // that both payer blocks follow. The const cast is there for this one change.
    if (!_NowyFormat())
        self->Set_NowyFormat(true);
    T_Uczen::SaveToStream(stream);
    WriteDane(stream, Dane());
    WriteDane(stream, firma_.get());
    WriteDane(stream, rodzic_.get());
    rozliczenia_->SaveToStream(stream);
    // An empty list is written in the second place, so that the marks remain third, where
    // LoadFromStream looks for them.
    TwoxInnerList pusta;
    pusta.SaveToStream(stream);
    oceny_->SaveToStream(stream);
}

TIndeks* TUczen::BuildIndeks()
{
    TIndeks* ix = T_Uczen::BuildIndeks();
    ix->Data = DataRozpoczecia();
    ix->Kwota = CenaKursu();
    ix->Tytul = ImieNazwiskoOsoby(Dane());
    return ix;
}

QString TUczen::GetZnacznikText() const
{
    const TDane* d = Dane();
    return d ? d->Wizytowka(0) : QString();
}

bool TUczen::EdytujProsto()
{
    if (!SzkolaHooks.OknoUcznia)
        szkBrakOkna(QStringLiteral("Uczeń szkoły"));
    return SzkolaHooks.OknoUcznia(*this);
}

// Fills the list with "KEY=value" lines for the contract and the certificate. Missing dates give
// an empty value, so those keys are present anyway, while yes-marks such as "FIRMAPŁACI=TAK" are
// added only when they hold.
void TUczen::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Uczen::FillPlaceholders(s);
    // The school's own company comes from a service that may not be set; the pointer is then null,
    // and the town below is left empty.
    const TDane* firma = StoreServices().WlasnaFirma ? dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()) : nullptr;
    TwoxWzorce::DodajPolaDanych(firma, QStringLiteral("SZKOŁA"), s);
    TwoxWzorce::DodajPolaDanych(Dane(), QStringLiteral("UCZEŃ"), s);
    TwoxWzorce::DodajPolaDanych(rodzic_.get(), QStringLiteral("RODZIC"), s);
    TwoxWzorce::DodajPolaDanych(firma_.get(), QStringLiteral("FIRMA"), s);
    auto dodaj = [&s](const QString& klucz, const QString& wartosc) { s.Add(klucz + wartosc); };
    dodaj(QStringLiteral("MIASTO="), firma ? firma->Miasto() : QString());
    // This is the day of the contract, as is the key below it; today's date has its own key,
    // "DATA-DZIS=".
    dodaj(QStringLiteral("DATA="), szkDataSlowna(DataUmowy()));
    dodaj(QStringLiteral("DATA-UMOWY="), szkDataSlowna(DataUmowy()));
    dodaj(QStringLiteral("GRUPA="), Grupa());
    dodaj(QStringLiteral("ODDZIAŁ="), QString());
    dodaj(QStringLiteral("LEKTOR="), Lektor());
    dodaj(QStringLiteral("KURS="), NazwaKursu());
    dodaj(QStringLiteral("JĘZYK="), Jezyk());
    dodaj(QStringLiteral("POZIOM="), Poziom());
    dodaj(QStringLiteral("KSIĄŻKA="), Ksiazka());
    dodaj(QStringLiteral("OPINIA="), Opinia());
    dodaj(QStringLiteral("ILE-LEKCJI="), QString::number(IleLekcjiOgolem()));
    dodaj(QStringLiteral("LEKCJA-ILE-MINUT="), QString::number(PoIleMinut()));
    dodaj(QStringLiteral("LEKCJI-TYGODNIOWO="), QString::number(PoIleLekcji()));
    dodaj(QStringLiteral("ILERAZYWTYG="), QString::number(IleRazWtyg()));
    dodaj(QStringLiteral("ILEJĘZYK="), Jezyk());
    dodaj(QStringLiteral("JĘZYK="), Jezyk());
    dodaj(QStringLiteral("ROZPOCZĘCIE="), szkDataSlowna(DataRozpoczecia()));
    dodaj(QStringLiteral("ZAKOŃCZENIE="), szkDataSlowna(DataZakonczenia()));
    dodaj(QStringLiteral("OPŁATA="), ZlotyText(false, CenaKursu()));
    dodaj(QStringLiteral("OPŁATA-SŁOWNIE="), KwotaSlownie(CenaKursu()));
    dodaj(QStringLiteral("OPŁATA-ZALEKCJĘ="), ZlotyText(false, CenaLekcji()));
    dodaj(QStringLiteral("WPISOWE="), ZlotyText(false, Wpisowe()));
    // The mark stands only when there is a fee to pay; the amount above is written in either case,
    // even as zero.
    if (Wpisowe() > Currency())
        s.Add(QStringLiteral("JEST-WPISOWE=TAK"));
    dodaj(QStringLiteral("PODRĘCZNIK="), ZlotyText(false, Podrecznik()));
    if (Podrecznik() > Currency())
        s.Add(QStringLiteral("JEST-PODRĘCZNIK=TAK"));
    if (FirmaPlaci())
        s.Add(QStringLiteral("FIRMAPŁACI=TAK"));
    if (RodzicPlaci())
        s.Add(QStringLiteral("RODZICPŁACI=TAK"));
    dodaj(QStringLiteral("DATA-DZIS="), szkDataSlowna(Date()));
    dodaj(QStringLiteral("UCZEŃ-DATAURODZENIA="), Dane() ? szkDataKrotka(Dane()->DataUrodzenia()) : QString());
    dodaj(QStringLiteral("UCZEŃ-UWAGI="), Uwagi());
    dodaj(QStringLiteral("KURS-NAZWA="), NazwaKursu());
    dodaj(QStringLiteral("KURS-DATAROZPOCZĘCIA="), szkDataSlowna(DataRozpoczecia()));
    dodaj(QStringLiteral("KURS-DATAZAKOŃCZENIA="), szkDataSlowna(DataZakonczenia()));
    dodaj(QStringLiteral("KURS-JĘZYK="), Jezyk());
    dodaj(QStringLiteral("KURS-ILOŚĆGODZIN="), IntToStrNZ(IleLekcjiOgolem()));
    dodaj(QStringLiteral("KURS-OCENA="), OcenaKoncowa());
    dodaj(QStringLiteral("OCENA="), OcenaKoncowa());
    dodaj(QStringLiteral("DATA-OCENY="), szkDataSlowna(DataOceny()));
    dodaj(QStringLiteral("LEKTOR="), Lektor());
    // the contract speaks of the student in his or her grammatical gender: by the PESEL, else
    // by the first name; one of the two marks always stands, so no line of the contract drops
    const TDane* uczen = Dane();
    // Whatever is not recognised as a woman, missing personal data included, gets the masculine
    // mark.
    const bool kobieta = uczen && PersonGlyph(uczen->PESEL(), uczen->Imie(), false) == b_Ona;
    s.Add(kobieta ? QStringLiteral("UCZEŃ-KOBIETA=TAK") : QStringLiteral("UCZEŃ-MĘŻCZYZNA=TAK"));
}

bool TUczen::WybierzWzorzecWydruku()
{
    // The template is copied into the student's record at the first print and kept there, so the
    // text can be edited for one student and a later change of the template does not touch it. If
    // no template was found the text stays empty, and the next print looks again.
    if (TrescUmowy().isEmpty()) {
        QString wzor;
        WzorUmowy(wzor);
        SetTrescUmowy(wzor);
    }
    TWoxStrings pola;
    FillPlaceholders(pola);
    // The values are put into a separate text while the stored contract keeps its placeholders, so
    // corrected data of the student appears at the next print.
    const QString tekst = PodstawPolaWzorca(TrescUmowy(), pola);
    if (!SzkolaHooks.DrukujTekst)
        szkBrakOkna(QStringLiteral("Wydruk"));
    // the print's title gives the PDF its suggested name: the contract and whose it is
    const QString tytul = JoinScalarValues({QStringLiteral("Umowa"), ImieNazwiskoOsoby(Dane()), NazwaKursu()});
    return SzkolaHooks.DrukujTekst(tytul, tekst, *this);
}

// A certificate needs a final mark, and without one nothing is printed. The template is asked for
// by a pattern with a star, so other files whose names begin the same way fit as well.
bool TUczen::DrukujZaswiadczenie()
{
    if (OcenaKoncowa().isEmpty())
        MsgErrorAbort(QStringLiteral("Brak oceny końcowej w danych ucznia!"));
    TWoxStrings pola;
    FillPlaceholders(pola);
    if (!SzkolaHooks.DrukujWzorzec)
        szkBrakOkna(QStringLiteral("Wydruk"));
    return SzkolaHooks.DrukujWzorzec(QStringLiteral("Zaświadczenie"), QStringLiteral("szkola_wzorzec_zaswiadczenie*.wox"), pola);
}

// Lets the user pick an active student and does not return null: an empty list or a cancelled
// choice aborts. It fills the second shared list, so a list of courses held in the first one is
// left alone.
TUczen* WybierzUcznia(bool tylkoNiezapisani)
{
    TWoxStrings& s = SharedStrings2();
    s.Clear();
    for (TUczen* u : szkRekordy<TUczen>(BazaUczniowSzkoly())) {
        if (!u->Aktywny())
            continue;
        // The same two fields are tested as in ZapiszNaKurs, so a student who would be refused
        // there is not offered here.
        if (tylkoNiezapisani && (!u->GUID_Kursu().isEmpty() || !u->NazwaKursu().isEmpty()))
            continue;
        const TDane* d = u->Dane();
        s.AddObject(JoinScalarValues({ImieNazwiskoOsoby(d), u->WiekTekst(), u->Firma()->Firma()}), u);
    }
    s.Sort();
    // an empty pick would end without a word: the user learns why nothing opened
    if (s.Count() == 0)
        MsgErrorAbort(tylkoNiezapisani ? QStringLiteral("Nie ma aktywnych uczniów, których można zapisać na kurs.")
                                       : QStringLiteral("Nie ma aktywnych uczniów."));
    if (!SzkolaHooks.WybierzObiekt)
        szkBrakOkna(QStringLiteral("Wybierz ucznia"));
    auto* u = dynamic_cast<TUczen*>(SzkolaHooks.WybierzObiekt(
        s, QStringLiteral("Wybierz ucznia ") + (tylkoNiezapisani ? QStringLiteral("do zapisania") : QString())));
    if (!u)
        AbortMsg();
    return u;
}

// An empty filter takes every student, inactive ones included. Otherwise it is enough that the
// filter fits either the student's record or the personal data.
void WczytajUczniow(TWoxList& lista, const QString& filtr)
{
    lista.Oproznij();
    for (TUczen* u : szkRekordy<TUczen>(BazaUczniowSzkoly()))
        if (filtr.isEmpty() || u->PasujeDoFiltra(filtr) || (u->Dane() && MatchesDane(filtr, *u->Dane())))
            lista.DodajObiekt(u, false);
}

void ListaUczniowSzkoly(TCustomWoxStrings& lista, const QString& filtr)
{
    lista.Clear();
    TwoxTempList uczniowie;
    WczytajUczniow(uczniowie, filtr);
    for (int i = 0; i < uczniowie.Count(); ++i)
        if (auto* u = dynamic_cast<TUczen*>(uczniowie.GetItem(i)))
            lista.AddObject(u->GetZnacznikText(), u);
}

// Collects the settlements of the students who match the filter; the text is not compared with the
// settlements themselves. The conditions add up, so asking for paid and unpaid at once gives an
// empty list, and cancelled lines are left out whatever is asked.
void WczytajRozliczeniaSzkoly(TWoxList& lista, const QString& filtr, bool nieZaplacone, TDateTime od, TDateTime do_,
                              bool zalegle, bool zaplacone)
{
    lista.Oproznij();
    const double dzis = szkDzien(Date());
    TwoxTempList uczniowie;
    WczytajUczniow(uczniowie, filtr);
    for (int i = 0; i < uczniowie.Count(); ++i) {
        auto* u = dynamic_cast<TUczen*>(uczniowie.GetItem(i));
        if (!u)
            continue;
        for (TRozliczenieSzkoly* r : u->ListaRozliczen()) {
            if (r->Anulowane())
                continue;
            if (nieZaplacone && r->Zaplacono())
                continue;
            if (zaplacone && !r->Zaplacono())
                continue;
            // Overdue means unpaid with its day reached, the same rule as in TUczen::Zalega, so
            // the two agree on a line due today.
            if (zalegle && (r->Zaplacono() || szkDzien(r->Data()) > dzis))
                continue;
            // Both ends of the period belong to it, and 0 leaves that end open: with only a first
            // day given, all later settlements pass.
            if (od != 0 && szkDzien(r->Data()) < szkDzien(od))
                continue;
            if (do_ != 0 && szkDzien(r->Data()) > szkDzien(do_))
                continue;
            lista.DodajObiekt(r, false);
        }
    }
}

TWoxBaseObject* DaneObiektu(TWoxBaseObject* obiekt) { return obiekt ? obiekt->GetOdbiorca() : nullptr; }

// Returns quietly when there is a place and aborts with a message when there is none. A maximum of
// 12 refuses the thirteenth student, and a maximum of 0 sets no limit.
void SprawdzMiejsceNaKursie(TKurs& kurs)
{
    if (kurs.MaksimumGrupy() != 0 && kurs.ListaUczniow()->Count() >= kurs.MaksimumGrupy())
        MsgErrorAbort(QStringLiteral("Osiągnięto już maksimum grupy!") + szkNl +
                      QStringLiteral("Utwórz kolejną grupę. Możesz sklonować kurs, będzie szybciej.") + szkNl + kurs.Nazwa());
    if (kurs.ZapisyZakonczone())
        MsgErrorAbort(QStringLiteral("Na ten kurs zapisy są już zakońoczone.") + szkNl + kurs.Nazwa());
}

// Prepares a new active student with the course's terms. Unlike ZapiszNaKurs it copies the full
// course price too, and it links by name, without the GUID. The record is not added to any store
// here; that, and its ownership, is left to the caller.
TUczen* NowyUczenKursu(const TKurs& kurs)
{
    auto* u = new TUczen();
    u->SetIleLekcjiOgolem(kurs.IloscLekcjiKursu());
    u->SetIleRazWtyg(kurs.IloscDniWtygodniu());
    u->SetPoIleLekcji(kurs.PoIleLekcji());
    u->SetPoIleMinut(kurs.CzasLekcji());
    u->SetCenaLekcji(kurs.CenaZaLekcje());
    u->SetCenaKursu(kurs.CenaZaCalyKurs());
    u->SetNazwaKursu(kurs.Nazwa());
    u->SetJezyk(kurs.Jezyk());
    u->SetLektor(kurs.Lektor());
    u->SetGrupa(kurs.Grupa());
    // The constructor has already set the student's start to today, so for a course without dates
    // the end is counted from today. The cast is needed because PrzewidywanyKoniec is not const;
    // the course is only read.
    szkDatyZKursu(*u, const_cast<TKurs&>(kurs));
    u->SetKsiazka(kurs.Ksiazka());
    u->SetAktywny(true);
    return u;
}

// Turns receivables into settlement lines of the student, each entered as unpaid. Objects of
// another class in the list are passed over.
void DodajRatyUcznia(TUczen& uczen, const QList<TWoxBaseObject*>& raty)
{
    for (TWoxBaseObject* o : raty)
        if (auto* n = dynamic_cast<TNaleznosc*>(o))
            uczen.DodajRozliczenie(n->Tytulem(), n->Kwota(), n->Data(), false);
}

// ---- Instalments ----

QList<TRataPlanu> ObliczRaty(Currency suma, TDateTime pierwsza, int ile, int coIleMiesiecy, QString* tekstPlanu)
{
    QList<TRataPlanu> raty;
    QString plan;
    // Incomplete data is not an error here: the caller gets an empty list and, if it asked for the
    // plan's text, a message in its place.
    if (suma.isZero() || pierwsza == 0 || ile < 1 || coIleMiesiecy < 1) {
        if (tekstPlanu)
            *tekstPlanu = QStringLiteral("Brak pełny danych");
        return raty;
    }
    // 1000 in 3 instalments gives a rate of 333.33; the rounding difference is left for the last
    // one, which becomes 333.34.
    Currency rata = RoundMoney(Currency::fromUnits(suma.units() / ile));
    // rates rounded up can cover the whole sum before the last one (1,00 zł in 40): then the
    // rate is rounded down so that no instalment is negative
    if (rata * (ile - 1) > suma)
        rata = Currency::fromUnits(suma.units() / ile / 100 * 100);
    Currency reszta = suma;
    TDateTime data = pierwsza;
    for (int i = 1; i <= ile; ++i) {
        // The last instalment takes all that is left, so the instalments add up exactly to the sum
        // and the final remainder is zero.
        const Currency kwota = i == ile ? reszta : rata;
        TRataPlanu r;
        r.Tytul = JoinScalarValues({QStringLiteral("Rata"), i, QStringLiteral("z"), ile});
        r.Kwota = kwota;
        r.Data = data;
        // The next due day is counted from the one just used, so the current instalment has to
        // take its date before this step.
        data = AddMonths(coIleMiesiecy, data);
        reszta = reszta - kwota;
        r.Zostaje = reszta;
        raty << r;
        AddLine(plan, JoinValues(QStringLiteral("\t"),
                                 {QStringLiteral("%1.").arg(i), MoneyText(true, kwota), r.Tytul, szkDataKrotka(r.Data),
                                  ElapsedText(0, r.Data), QStringLiteral("- zostaje"), MoneyText(true, reszta)}));
    }
    if (tekstPlanu)
        *tekstPlanu = plan;
    return raty;
}

// ---- TZajecia ----

TZajecia::TZajecia(int mode, TwoxSimpleObject* owner) : T_Zajecia(mode, owner)
{
    // The loop variable is a reference to the pointer; with a plain copy the new lists would not
    // reach the array.
    for (TwoxInnerList*& l : listy_)
        l = new TwoxInnerList(this);
}

TZajecia::~TZajecia()
{
    for (TwoxInnerList* l : listy_) {
        l->FreeAll();
        delete l;
    }
}

// Makes a class like the source, moved by the given number of days: with 7 a Monday class falls on
// the next Monday. Without a source it is a blank class. The caller owns the result until it is
// added to a store.
TZajecia* TZajecia::CreateKopia(int dni, TZajecia* zrodlo)
{
    auto* z = new TZajecia();
    if (zrodlo) {
        z->CopyDaneFrom(zrodlo);
        z->SetData(zrodlo->Data() + dni);
    }
    // Set after the copying, or a class already held would pass its mark on to the new one.
    z->SetZrealizowane(false);
    return z;
}

// Fills the list with the students expected at this class and returns their number. A student is
// expected if his teacher is the same as the one of the class, or if he has no teacher entered.
int TZajecia::ListaOczekiwanych(TCustomWoxStrings& lista)
{
    lista.Clear();
    TWoxStrings wszyscy;
    ListaUczniowSzkoly(wszyscy, QString());
    for (int i = 0; i < wszyscy.Count(); ++i) {
        auto* u = dynamic_cast<TUczen*>(wszyscy.Objects(i));
        if (u && (u->Lektor().isEmpty() || SameTextEx(u->Lektor(), Lektor())))
            lista.AddObject(SafeDaneNazwa(u->Dane()), u);
    }
    return lista.Count();
}

int TZajecia::IluObecnych() const
{
    int n = 0;
    for (int i = 0; i < Obecnosci()->Count(); ++i)
        if (auto* o = dynamic_cast<TObecnosc*>(Obecnosci()->GetItem(i)); o && o->Obecny())
            ++n;
    return n;
}

TObecnosc* TZajecia::DodajObecnosc(const QString& imie, const QString& nazwisko, bool obecny)
{
    auto* o = new TObecnosc(0, this);
    o->SetImie(imie);
    o->SetNazwisko(nazwisko);
    o->SetObecny(obecny);
    Obecnosci()->AddItem(o);
    Changed();
    return o;
}

void TZajecia::LoadFromStream(TwoxStream& stream)
{
    T_Zajecia::LoadFromStream(stream);
    const QString nazwa = ClassName();
    // Reads the lists one after another, the attendance first, in the order in which SaveToStream
    // writes them.
    for (TwoxInnerList*& l : listy_) {
        TWoxList* w = l;
        WczytajListeWewnetrzna(w, stream, this, nazwa);
    }
}

void TZajecia::SaveToStream(TwoxStream& stream) const
{
    T_Zajecia::SaveToStream(stream);
    listy_[0]->SaveToStream(stream);
    // the three reserved lists stay empty whatever an older file held
    for (int i = 1; i < 4; ++i) {
        TwoxInnerList pusta;
        pusta.SaveToStream(stream);
    }
}

QString TZajecia::GetZnacznikText() const
{
    QString s = JoinScalarValues({Data() != 0 ? LongDateText(Data()) : QString(), TimeHHMMText(HHMMToTime(Godzina())),
                                  IleLekcji(), Sala(), Grupa(), Kurs(), Jezyk(), Lektor()});
    if (Zrealizowane())
        s += QStringLiteral("  zrealizowane");
    return s;
}

QString TZajecia::GetNazwaObiektu() { return GetZnacznikText(); }

bool TZajecia::EdytujProsto()
{
    if (!SzkolaHooks.OknoZajec)
        szkBrakOkna(QStringLiteral("Zajęcia"));
    return SzkolaHooks.OknoZajec(*this);
}

bool TObecnosc::EdytujProsto()
{
    if (!SzkolaHooks.EdytujObecnosc)
        szkBrakOkna(QStringLiteral("Obecność"));
    return SzkolaHooks.EdytujObecnosc(*this);
}

// Loads the classes of a store, by day and by whether they were held. Asking for held and not held
// together leaves nothing, and a missing store gives an empty list.
void WczytajZajecia(TBazaX1* baza, TWoxList& lista, TDateTime od, TDateTime do_, bool tylkoZrealizowane,
                    bool tylkoNiezrealizowane)
{
    lista.Oproznij();
    if (!baza)
        return;
    for (TZajecia* z : szkRekordy<TZajecia>(baza)) {
        // The period is applied only when both of its ends are given; both days belong to it.
        if (od != 0 && do_ != 0 && (szkDzien(z->Data()) < szkDzien(od) || szkDzien(z->Data()) > szkDzien(do_)))
            continue;
        if (tylkoNiezrealizowane && z->Zrealizowane())
            continue;
        if (tylkoZrealizowane && !z->Zrealizowane())
            continue;
        lista.DodajObiekt(z, false);
    }
}

// Offers to add the same class a week later. A refusal returns false; a public holiday or a day
// off aborts with a message before anything is added to the plan.
bool PowtorzZajeciaZaTydzien(TZajecia& zajecia)
{
    if (!MsgAsk(QStringLiteral("Czy dodać takie same zajęcia tydzień później?") + szkNl + zajecia.GetZnacznikText()))
        return false;
    const TDateTime dzien = zajecia.Data() + 7;
    if (IsPublicHoliday(dzien) || CzyDzienWolny(dzien))
        MsgErrorAbortJoin({LongDateText(dzien), QStringLiteral(" to dzień wolny od pracy!")});
    BazaPlanuSzkoly()->AddItem(TZajecia::CreateKopia(7, &zajecia));
    return true;
}

// Creates the attendance list of a class from the students expected there, after showing their
// names and asking. It works once per class: if there are entries already it aborts, so nobody is
// listed twice.
bool DodajListeObecnosci(TZajecia& zajecia)
{
    if (zajecia.Obecnosci()->Count() > 0)
        MsgErrorAbort(QStringLiteral("Już dodano listę obecności!"));
    TWoxStrings& s = SharedStrings1();
    if (zajecia.ListaOczekiwanych(s) == 0)
        MsgErrorAbort(QStringLiteral("Nie znalazłem uczniów, których obecność byłaby wymagana na tych zajęciach!") + szkNl +
                      QStringLiteral("Jeśli uważasz, że to błąd, sprawdź nazwy grup, języka, kursu i lektora ") +
                      QStringLiteral(" w planie zajęć oraz w danych uczniów - muszą do siebie pasować."));
    QString pytanie = QStringLiteral("Czy dodać listę obecności do tych zajęć?");
    for (int i = 0; i < s.Count(); ++i)
        pytanie += szkNl + s.Strings(i);
    if (!MsgAsk(pytanie))
        return false;
    // The students are taken out of the shared list before the class is changed, so that other
    // code using the same list meanwhile cannot disturb the loop below.
    QList<TUczen*> uczniowie;
    for (int i = 0; i < s.Count(); ++i)
        if (auto* u = dynamic_cast<TUczen*>(s.Objects(i)))
            uczniowie << u;
    zajecia.Lock();
    for (TUczen* u : uczniowie) {
        QString imie, nazwisko;
        ImieINazwiskoOsoby(u->Dane(), imie, nazwisko);
        // Everyone starts as present, so only those who are absent need correcting afterwards.
        zajecia.DodajObecnosc(imie, nazwisko, true);
    }
    zajecia.SetModified(true);
    zajecia.Unlock();
    return true;
}

// ---- TProwadzacy ----

TProwadzacy::TProwadzacy(int mode, TwoxSimpleObject* owner) : T_Prowadzacy(mode, owner)
{
    for (TwoxInnerList*& l : listy_)
        l = new TwoxInnerList(this);
}

TProwadzacy::~TProwadzacy()
{
    for (TwoxInnerList* l : listy_) {
        l->FreeAll();
        delete l;
    }
}

TDane* TProwadzacy::Dane() { return dynamic_cast<TDane*>(GetOdbiorca()); }

void TProwadzacy::ImieNazwisko(QString& tekst) const { tekst = SafeDaneNazwa(const_cast<TProwadzacy*>(this)->Dane()); }

QString TProwadzacy::ImieNazwisko() const
{
    QString s;
    ImieNazwisko(s);
    return s;
}

void TProwadzacy::LoadFromStream(TwoxStream& stream)
{
    T_Prowadzacy::LoadFromStream(stream);
    // The flag says that an older data block follows the fields. The block is skipped, so that the
    // teacher's data is read from the right place, and the flag is cleared because the block is
    // not kept.
    if (_saSkarboweDane()) {
        SkipOldDaneRecord(stream);
        Set_saSkarboweDane(false);
    }
    stream.ReadDaneFields(*Dane());
    const QString nazwa = ClassName();
    for (TwoxInnerList*& l : listy_) {
        TWoxList* w = l;
        WczytajListeWewnetrzna(w, stream, this, nazwa);
    }
}

void TProwadzacy::SaveToStream(TwoxStream& stream) const
{
    auto* self = const_cast<TProwadzacy*>(this);
    // The flag must be off before the fields are written, since no such block is saved; otherwise
    // the next load would skip data that belongs to the teacher.
    if (_saSkarboweDane())
        self->Set_saSkarboweDane(false);
    T_Prowadzacy::SaveToStream(stream);
    WriteDane(stream, self->Dane());
    for (TwoxInnerList* l : listy_)
        l->SaveToStream(stream);
}

QString TProwadzacy::GetNazwaObiektu()
{
    return JoinScalarValues({ImieNazwisko(), Dane() ? AgeText(Dane()->DataUrodzenia()) : QString(), Kwalifikacje()});
}

TIndeks* TProwadzacy::BuildIndeks()
{
    TIndeks* ix = T_Prowadzacy::BuildIndeks();
    ix->Tytul = ImieNazwisko();
    return ix;
}

bool TProwadzacy::EdytujProsto()
{
    if (!SzkolaHooks.OknoProwadzacego)
        szkBrakOkna(QStringLiteral("Prowadzący"));
    return SzkolaHooks.OknoProwadzacego(*this);
}

// ---- Library ----

QString Isbn13Text(const QString& isbn)
{
    // An ISBN that is empty or fails the check gives an empty string, and TekstNalepki then prints
    // no barcode for it.
    if (isbn.trimmed().isEmpty() || !SprawdzISBN(isbn))
        return QString();
    QString cyfry;
    for (const QChar c : isbn)
        if (c.isDigit())
            cyfry += c;
    // A 13-digit number needs no conversion, only its hyphens removed: 978-3-16-148410-0 gives
    // 9783161484100.
    if (cyfry.size() == 13)
        return cyfry;
    QString ean;
    // The conversion gets the original text and not the digits collected above, because a
    // ten-character ISBN may end in X, which is not a digit. The result is used only if it has
    // exactly 13 digits.
    for (const QChar c : ISBNnaEAN(isbn))
        if (c.isDigit())
            ean += c;
    return ean.size() == 13 ? ean : QString();
}

// Makes another copy of a book that starts on the shelf: the borrower and the marks for lent and
// struck off are cleared after the copying. The caller owns the new record, which is in no store
// yet.
TKsiazka* TKsiazka::CreateKopia(TKsiazka* zrodlo)
{
    auto* k = new TKsiazka();
    if (zrodlo)
        k->CopyDaneFrom(zrodlo);
    k->SetWypozyczyl(QString());
    k->SetWypozyczona(false);
    k->SetWykreslona(false);
    return k;
}

TIndeks* TKsiazka::BuildIndeks()
{
    TIndeks* ix = T_Ksiazka::BuildIndeks();
    ix->Tytul = JoinScalarValues({Autor(), Tytul()}, QStringLiteral(" - "));
    ix->Numer = Numer();
    ix->Kwota = Cena();
    return ix;
}

QString TKsiazka::GetZnacznikText() const
{
    QString s = JoinScalarValues({Tytul(), Autor(), ISBN(), Wydawnictwo(), IntToStrNZ(Rok())});
    // The borrower and the dates are added only while the book is out, because Zwroc leaves them
    // in the record after the return.
    if (Wypozyczona())
        s += QLatin1Char(' ') + JoinScalarValues({QString(QStringLiteral("wypożyczył: ") + Wypozyczyl()), szkDataKrotka(DataWypozyczenia()),
                                                  ElapsedText(0, DataWypozyczenia()), DueDateHtml(14, false, DataZwrotu()),
                                                  ElapsedText(0, DataZwrotu())});
    return s;
}

bool TKsiazka::EdytujProsto()
{
    if (!SzkolaHooks.OknoKsiazki)
        szkBrakOkna(QStringLiteral("Książka"));
    return SzkolaHooks.OknoKsiazki(*this);
}

// Composes the label: the ISBN as a barcode and in digits, then the description, then the library
// number. Either barcode is left out when its number is missing, but the line breaks stay.
QString TKsiazka::TekstNalepki()
{
    const QString isbn13 = Isbn13Text(ISBN());
    QString s;
    if (!isbn13.isEmpty())
        s += QStringLiteral("<EAN26=\"") + isbn13 + QStringLiteral("\"> ") + isbn13;
    s += QStringLiteral("<br>");
    s += Tytul() + QStringLiteral(", ") + Autor() + QStringLiteral(", ") + Wydawnictwo() + QLatin1Char(' ') + IntToStrNZ(Rok());
    s += QStringLiteral("<br>");
    // The barcode takes the number with only its letters and digits, while the text printed below
    // it keeps the number as it was typed.
    const QString numer = OnlyAlnum(Numer(), false);
    if (!numer.isEmpty())
        s += QStringLiteral("<EAN256B=\"") + numer + QStringLiteral("\"> ");
    s += Numer();
    return s;
}

bool TKsiazka::DrukujNalepke()
{
    // the label printer of the settings, titled "Nalepka" and the copy's name
    if (!WspolneUslugi().DrukujEtykiete)
        szkBrakOkna(QStringLiteral("Nalepka"));
    return WspolneUslugi().DrukujEtykiete(TekstNalepki(), QStringLiteral("Nalepka"), GetNazwaObiektu());
}

// The borrower is stored as a name and not as a link to the student, and WypozyczeniaUcznia finds
// loans by that name. A later change of the student's name does not reach the book.
void TKsiazka::Wypozycz(TUczen& uczen, TDateTime termin)
{
    Lock();
    SetWypozyczyl(SafeDaneNazwa(uczen.Dane()));
    SetDataWypozyczenia(Date());
    // While the book is out this is the day it is due; Zwroc overwrites it with the day it came
    // back.
    SetDataZwrotu(termin);
    SetWypozyczona(true);
    Unlock();
}

// Only the return date and the mark change. The borrower's name stays, so the mark Wypozyczona,
// and not the name, tells whether the book is out.
void TKsiazka::Zwroc()
{
    Lock();
    SetDataZwrotu(Date());
    SetWypozyczona(false);
    Unlock();
}

// Returns the number of books that fit the filter and the state. The list may be null, and then
// the books are only counted.
int WczytajKsiazki(TWoxList* lista, const QString& filtr, int stan)
{
    if (lista)
        lista->Oproznij();
    int ile = 0;
    for (TKsiazka* k : szkRekordy<TKsiazka>(BazaBiblioteki())) {
        if (!k->PasujeDoFiltra(filtr))
            continue;
        bool pasuje = true;
        // State 1 takes books that are not lent, even if struck off, while 3 leaves the struck-off
        // ones out; 2 takes lent books and 4 struck-off ones. Any other number, such as 0, takes
        // them all.
        switch (stan) {
        case 1: pasuje = !k->Wypozyczona(); break;
        case 2: pasuje = k->Wypozyczona(); break;
        case 3: pasuje = !k->Wypozyczona() && !k->Wykreslona(); break;
        case 4: pasuje = k->Wykreslona(); break;
        default: break;
        }
        if (!pasuje)
            continue;
        if (lista)
            lista->DodajObiekt(k, false);
        ++ile;
    }
    return ile;
}

// Lists the books that the named person has out now and returns their number. Returned books still
// carry the name, so the mark for lent has to be checked as well.
int WypozyczeniaUcznia(const QString& nazwa, TCustomWoxStrings& lista)
{
    lista.Clear();
    for (TKsiazka* k : szkRekordy<TKsiazka>(BazaBiblioteki()))
        if (k->Wypozyczona() && SameTextEx(k->Wypozyczyl(), nazwa))
            lista.AddObject(k->GetZnacznikText(), k);
    return lista.Count();
}
