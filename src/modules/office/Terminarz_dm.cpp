/*
 * Keeps the scheduler's entries, picks those that fall on a day or in a period, and turns them
 * into display text and iCalendar text. A period is collected day by day: WpisyOkresu calls
 * WpisyDnia, which tests each entry by its own date and then by its repeat rule in WypadaW, and
 * the joined list is sorted at the end. Cases, orders and visits can be mixed in, so the list code
 * works on base objects and casts them. Export runs from EksportujICal through TekstKalendarza to
 * TekstICal, where each line is folded. The editing window is reached through the global
 * TerminarzHooks, which has to be filled in before an entry is edited.
 */
#include "modules/office/Terminarz_dm.h"

#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxIndeks.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QSaveFile>
#include <algorithm>

#include <cmath>
#include <exception>

// The number after a name is counted separately for each kind of value: Co, Data, Kwota and Wazne
// all have 0 without a clash, but within one kind a number must not be used twice.
WOX_DEFINE_CLASS(T_Terminarz,
    WOX_GENERIC_STRING(Co, 0),
    WOX_GENERIC_STRING(Kto, 1),
    WOX_GENERIC_STRING(Email, 2),
    WOX_GENERIC_STRING(WWW, 3),
    WOX_GENERIC_STRING(Telefon, 4),
    WOX_GENERIC_STRING(Gdzie, 6),
    WOX_GENERIC_STRING(Komentarz, 7),
    WOX_GENERIC_STRING(Kategoria, 9),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_DATE(CzasTrwania, 1),
    WOX_GENERIC_DATE(DataWpisu, 2),
    WOX_GENERIC_DATE(PowtarzajDo, 3),
    WOX_GENERIC_CURRENCY(Kwota, 0),
    WOX_GENERIC_INTEGER(DzienTygodnia, 1),
    WOX_GENERIC_INTEGER(JakPowtarzac, 4),
    WOX_GENERIC_BOOL(Wazne, 0),
    WOX_GENERIC_BOOL(Zrobione, 1),
    WOX_GENERIC_BOOL(Powtarzanie, 2),
    WOX_GENERIC_BOOL(Przypomnij, 3),
    WOX_GENERIC_BOOL(Pilne, 4),
    WOX_GENERIC_BOOL(Automatyczne, 5),
    WOX_GENERIC_BOOL(_Eksport, 6))
WOX_DEFINE_CLASS(TTerminarz,
    WOX_PROP_RO(Priorytet, Priorytet),
    WOX_DATE_RO(Zakonczenie, Zakonczenie))

TTerminarzHooks TerminarzHooks;

namespace {

const QString crlf = QStringLiteral("\r\n");
// The setting that puts the other trades' dated records into the period lists.
constexpr int opcjaZleceniaWTerminarzu = 236;

// A damaged date may lie beyond the calendar and any whole count of days: it is taken at the
// calendar's nearer end (years 1 and 9999), so the day arithmetic below stays defined.
int dzienZ(TDateTime d)
{
    // The clamp has to come before the cast, because converting a double outside the range of int
    // is undefined. NaN would pass through the clamp, so it is turned into day 0 on its own. For
    // example 45000.75 gives 45000.
    constexpr double pierwszyDzien = -693593.0, ostatniDzien = 2958465.0;
    const double dzien = std::floor(d);
    return std::isnan(dzien) ? 0 : int(std::clamp(dzien, pierwszyDzien, ostatniDzien));
}

// A time part shorter than half a second is none (the day count is a floating value).
bool maCzas(TDateTime d) { return std::abs(d - std::floor(d)) * 86400.0 >= 0.5; }

// The day a record of another trade is listed on, for the sort of a period.
TDateTime dataObiektu(T_WoxBaseObject* o)
{
    // An entry is asked for its own date and not for its index, since BuildIndeks may hand out the
    // index of the owning case. The general index date is the last resort, after the types that
    // have a date of their own.
    if (auto* t = dynamic_cast<TTerminarz*>(o))
        return t->Data();
    if (auto* s = dynamic_cast<TSprawa*>(o))
        return s->Termin();
    if (auto* w = dynamic_cast<TWarsztat*>(o))
        return w->TerminWykonania();
    if (auto* z = dynamic_cast<TSerwis*>(o))
        return z->TerminWykonania();
    if (auto* v = dynamic_cast<TWizyta*>(o))
        return v->Data();
    if (auto* b = dynamic_cast<TWoxBaseObject*>(o))
        return b->GetIndeks()->Data;
    return 0;
}

// Adds an object only once. A repeating entry matches many days of a period, and a case may
// already be in the list from an earlier day.
void dodaj(TWoxList* lista, T_WoxBaseObject* o)
{
    if (lista->IndexOf(o) < 0)
        lista->DodajObiekt(o, false);
}

// Every item of a store and of its year file for the day's year, deleted ones left out; a
// record that cannot be read is skipped.
template <class F>
void kazdyWBazie(TBazaX1* baza, TDateTime dzien, F&& f)
{
    if (!baza)
        return;
    // The try block is inside the loop, so a failure ends the work on one record and the scan goes
    // on with the next. It covers the callback too: a standard exception thrown by f is also
    // swallowed here. A null store is scanned as an empty one.
    auto skanuj = [&](TBazaX1* b) {
        for (int i = 0; b && i < b->Count(); ++i) {
            try {
                T_WoxBaseObject* o = b->GetItem(i);
                if (o && !o->GetUsuniety())
                    f(o);
            } catch (const std::exception&) {
            }
        }
    };
    const int rok = DateTimeToQDate(dzien).year();
    for (const auto& plik : baza->PlikiDodatkowe())
        if (plik.Tag == rok)
            skanuj(plik.Baza);
    skanuj(baza);
}

// "hh:mm", midnight included.
QString godzina(TDateTime d)
{
    const QString t = TimeHHMMText(d);
    return t.isEmpty() ? QStringLiteral("00:00") : t;
}

QString dataICal(TDateTime d)
{
    return DateTimeToQDate(std::floor(d)).toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

QString TekstRegulyPowtarzania(int regula)
{
    switch (regula) {
    case jpNiePowtarzaj: return QStringLiteral("(nie powtarzaj)");
    case jpCodziennie: return QStringLiteral("codziennie");
    case jpDniRobocze: return QStringLiteral("od poniedziałku do piątku");
    case jpSoboty: return QStringLiteral("w soboty");
    case jpWeekendyISwieta: return QStringLiteral("w weekendy i święta");
    case jpNiedzieleISwieta: return QStringLiteral("w niedziele i świeta");
    case jpCoTydzien: return QStringLiteral("co tydzień");
    default: return QString();
    }
}

// Works in a single pass over the source, so the backslashes it adds are never escaped again. A
// semicolon becomes backslash and semicolon, and a line break of any form becomes the two
// characters backslash and n.
QString TekstICalEscaped(const QString& tekst)
{
    QString wynik;
    wynik.reserve(tekst.size() + 8);
    for (int i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        if (c == QLatin1Char('\\'))
            wynik += QStringLiteral("\\\\");
        else if (c == QLatin1Char(';'))
            wynik += QStringLiteral("\\;");
        else if (c == QLatin1Char(','))
            wynik += QStringLiteral("\\,");
        else if (c == QLatin1Char('\r')) {
            // CR LF is one line break
            if (i + 1 < tekst.size() && tekst[i + 1] == QLatin1Char('\n'))
                ++i;
            wynik += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n'))
            wynik += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            continue;   // other control characters are not allowed in a text value
        else
            wynik += c;
    }
    return wynik;
}

// Lengths are counted as the UTF-8 bytes the character will take when the file is written, not as
// QChar units. The line break itself is not counted.
QString ZawinLinieICal(const QString& linia)
{
    // at most 75 octets a line, never splitting a character (nor a surrogate pair)
    QString wynik;
    int oktetow = 0;
    for (int i = 0; i < linia.size(); ++i) {
        const QChar c = linia[i];
        int dlugosc = 1;
        int znakow = 1;
        // A surrogate pair is two QChars but one character of four bytes, so both halves are
        // copied together and the index skips the second one.
        if (c.isHighSurrogate() && i + 1 < linia.size() && linia[i + 1].isLowSurrogate()) {
            dlugosc = 4;
            znakow = 2;
        } else if (c.unicode() >= 0x800)
            dlugosc = 3;
        else if (c.unicode() >= 0x80)
            dlugosc = 2;
        if (oktetow + dlugosc > 75) {
            wynik += crlf + QLatin1Char(' ');
            // The space that opens a continuation line counts towards its 75 octets, which leaves
            // 74 for text. A line of 200 ASCII characters is therefore split into 75, 74 and 51.
            oktetow = 1;
        }
        wynik += linia.mid(i, znakow);
        oktetow += dlugosc;
        i += znakow - 1;
    }
    return wynik;
}

// ---- The entry ----

TTerminarz::TTerminarz(int mode, TwoxSimpleObject* owner) : T_Terminarz(mode, owner)
{
    // A new entry starts on today's date without a time, while DataWpisu takes the full current
    // moment, which later decides the order of entries with equal dates.
    BezZmian([&] {
        SetData(Date());
        SetDataWpisu(Now());
    });
}

TTerminarz* TTerminarz::CreateNaDzien(int mode, TDateTime kiedy, TwoxSimpleObject* owner)
{
    auto* t = new TTerminarz(mode, owner);
    t->BezZmian([&] { t->SetData(kiedy); });
    return t;
}

// The result is 1, 3, 4 or 5; 2 is not used. TekstICal subtracts it from 6, so the values must
// stay within 1 to 5 for the exported priority to stay in that range too.
int TTerminarz::Priorytet() const
{
    if (Wazne() && Pilne())
        return 5;
    if (Pilne())
        return 4;
    if (Wazne())
        return 3;
    return 1;
}

// The duration is a fraction of a day added to the start. Date 0 means no date, and then there is
// no end either, whatever the duration.
TDateTime TTerminarz::Zakonczenie() const { return Data() == 0 ? 0 : Data() + CzasTrwania(); }

QString TTerminarz::TekstGodzin() const
{
    // An entry with neither a time nor a duration is a whole-day one and gets no hours. Otherwise
    // a start of 0.375 with a duration of 0.0625 gives "09:00 do 10:30".
    if (!maCzas(Data()) && CzasTrwania() <= 0)
        return QString();
    QString t = godzina(Data());
    if (CzasTrwania() > 0)
        t += QStringLiteral(" do ") + godzina(Data() + CzasTrwania());
    return t;
}

QString TTerminarz::ZnacznikiHTML() const
{
    // Each marker is put in front of the text so far, so the one added last is shown first. A done
    // entry loses the urgent, reminder and important markers but keeps the repeat marker.
    QString t = QStringLiteral("</>");
    if (Zrobione())
        t = QStringLiteral("<S>") + t;
    else {
        if (Pilne())
            t = QStringLiteral("<IMG src=\"idx:2\"> ") + t;
        if (Przypomnij())
            t = QStringLiteral("<IMG src=\"idx:4\"> ") + t;
        if (Wazne())
            t = QStringLiteral("<b>") + t;
    }
    if (Powtarzanie())
        t = QStringLiteral("<IMG src=\"idx:3\"> ") + t;
    return t;
}

QString TTerminarz::GetZnacznikText() const
{
    // All the values go into one arg call, so a percent sign followed by a digit in a user's text
    // is not taken for a place to fill.
    QString t = QStringLiteral("<b>%1: %2</b>, %3, %4")
                    .arg(FormatDatePL(QStringLiteral("h:mm"), Data()), Kto(), Co(), Gdzie());
    if (CzasTrwania() > 0)
        t += QStringLiteral("   ...do ") + FormatDatePL(QStringLiteral("h:mm"), Data() + CzasTrwania());
    if (Kwota() != Currency())
        t += ZlotyText(false, Kwota());
    if (!Telefon().isEmpty())
        t += QStringLiteral(", tel. ") + Telefon();
    if (!Wazne())
        t.replace(QStringLiteral("<b>"), QStringLiteral("</b>"));
    return t + ZnacznikiHTML();
}

QString TTerminarz::GetNazwaObiektu()
{
    return QStringLiteral("%1%2: <b>%3</b> %4 %5").arg(ZnacznikiHTML(), LongDateTimeText(Data()), Co(), Kto(), Gdzie());
}

TIndeks* TTerminarz::BuildIndeks()
{
    // a case's deadline stands for its case in the lists (the owner of the list holding it,
    // or the one it was made for)
    TwoxSimpleObject* w = GetWlasciciel();
    if (!w)
        w = Owner();
    // With such an owner the index returned is the owner's, so the list shows the case's title and
    // amount instead of this entry's. Only an entry without one builds an index from its own
    // fields.
    if (auto* wlasciciel = dynamic_cast<TWoxBaseObject*>(w))
        return wlasciciel->GetIndeks();
    TIndeks* ix = T_Terminarz::BuildIndeks();
    ix->Data = Data();
    ix->Kwota = Kwota();
    ix->Tytul = Co();
    return ix;
}

bool TTerminarz::EdytujProsto()
{
    if (!TerminarzHooks.OknoZdarzenia)
        FunkcjaNiedostepna(QStringLiteral("Zdarzenie"));
    return TerminarzHooks.OknoZdarzenia(*this);
}

// Tells whether the repeat rule covers a day; it does not report the entry's own date as such. An
// entry made on a Wednesday with the Saturday rule gives false for that Wednesday, and WpisyDnia
// lists it there through its separate date test.
bool TTerminarz::WypadaW(const TTerminarz& wpis, TDateTime dzien)
{
    const int x = dzienZ(dzien);
    if (!wpis.Powtarzanie() || wpis.JakPowtarzac() <= 0)
        return false;
    if (dzienZ(wpis.Data()) > x)
        return false;
    // The last day is included, and 0 means the series has no end. Comparing whole days keeps the
    // time part of either date from cutting off the first or last day.
    if (wpis.PowtarzajDo() != 0 && x > dzienZ(wpis.PowtarzajDo()))
        return false;
    const int dt = DayOfWeekMondayFirst(x);   // 1 Monday .. 7 Sunday
    switch (wpis.JakPowtarzac()) {
    case jpCodziennie: return true;
    // Public holidays are not left out here, so a holiday on a Thursday matches this rule as well
    // as the two rules that name holidays.
    case jpDniRobocze: return dt <= 5;
    case jpSoboty: return dt == 6;
    case jpWeekendyISwieta: return dt >= 6 || IsPublicHoliday(x);
    case jpNiedzieleISwieta: return dt == 7 || IsPublicHoliday(x);
    case jpCoTydzien: return dt == DayOfWeekMondayFirst(dzienZ(wpis.Data()));
    default: return false;
    }
}

// Compares the full date with its time, so 9:00 comes before 14:00 on the same day. A repeating
// entry is placed by its first date, not by the day it was matched on. On equal dates the earlier
// DataWpisu goes first; objects of other types count as 0 there.
int TTerminarz::PorownajTerminy(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    const TDateTime da = dataObiektu(a);
    const TDateTime db = dataObiektu(b);
    if (da != db)
        return da < db ? -1 : 1;
    auto* ta = dynamic_cast<TTerminarz*>(a);
    auto* tb = dynamic_cast<TTerminarz*>(b);
    const TDateTime wa = ta ? ta->DataWpisu() : 0;
    const TDateTime wb = tb ? tb->DataWpisu() : 0;
    if (wa != wb)
        return wa < wb ? -1 : 1;
    return 0;
}

// Returns the size of the whole list, so without clearing it first the count includes what was
// there before. A missing list or store gives 0 and leaves the list untouched.
int TTerminarz::WpisyDnia(TWoxList* lista, bool tylkoPrzypomnienia, bool bezZrobionych, const QString& filtr,
                          bool najpierwWyczysc, bool zInnymi, TDateTime dzien)
{
    TBazaX1* baza = BazaTerminarza();
    if (!lista || !baza)
        return 0;
    if (najpierwWyczysc)
        lista->Oproznij();
    const int x = dzienZ(dzien);
    // Day 0 switches the date test off and lets entries of all dates through. The day is tested
    // first, then the reminder and done flags, then the text filter, which is ignored when it
    // holds only blanks.
    auto wpis = [&](TTerminarz* t) {
        if (dzien != 0 && dzienZ(t->Data()) != x && !WypadaW(*t, x))
            return;
        if ((tylkoPrzypomnienia && !t->Przypomnij()) || (bezZrobionych && t->Zrobione()))
            return;
        if (!filtr.trimmed().isEmpty() && !t->PasujeDoFiltra(filtr))
            return;
        dodaj(lista, t);
    };
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* t = dynamic_cast<TTerminarz*>(baza->GetItem(i)); t && !t->GetUsuniety())
            wpis(t);
    // the other trades' records have a day of their own: without a day there is none to match
    if (zInnymi && dzien != 0) {
        kazdyWBazie(BazaSpraw(), dzien, [&](T_WoxBaseObject* o) {
            auto* s = dynamic_cast<TSprawa*>(o);
            if (!s)
                return;
            // The reminder, done and text conditions are not applied to the case itself, only to
            // its deadlines below, which go through the same test as the scheduler's entries.
            if (s->Termin() != 0 && dzienZ(s->Termin()) == x)
                dodaj(lista, s);
            // the case's own deadlines are entries like the scheduler's
            for (int i = 0; i < s->Terminy()->Count(); ++i)
                if (auto* t = dynamic_cast<TTerminarz*>(s->Terminy()->GetItem(i)); t && !t->GetUsuniety())
                    wpis(t);
        });
        // The trades' orders come by the running program: a trade's own program shows its own
        // (23 service orders, 9 repair orders, 19 medical visits); the suite's program, which
        // holds every trade, shows them all side by side in its calendar.
        const quint8 program = BiezacyProgram();
        const bool calyPakiet = program == 1;
        if (calyPakiet || program == 23) {
            kazdyWBazie(BazaZlecenSerwisowych(), dzien, [&](T_WoxBaseObject* o) {
                // Finished orders are left out, and a date of 0 means no deadline was set, so it
                // must not be matched as a day.
                if (auto* z = dynamic_cast<TSerwis*>(o); z && !z->Zakonczone() && z->TerminWykonania() != 0
                                                           && dzienZ(z->TerminWykonania()) == x)
                    dodaj(lista, z);
            });
        }
        if (calyPakiet || program == 9) {
            kazdyWBazie(BazaZlecenWarsztatowych(), dzien, [&](T_WoxBaseObject* o) {
                if (auto* z = dynamic_cast<TWarsztat*>(o); z && !z->Zakonczone() && z->TerminWykonania() != 0
                                                             && dzienZ(z->TerminWykonania()) == x)
                    dodaj(lista, z);
            });
        }
        if (calyPakiet || program == 19) {
            kazdyWBazie(BazaWizyt(), dzien, [&](T_WoxBaseObject* o) {
                if (auto* w = dynamic_cast<TWizyta*>(o); w && !w->Wykonana() && w->Data() != 0 && dzienZ(w->Data()) == x)
                    dodaj(lista, w);
            });
        }
    }
    return lista->Count();
}

int TTerminarz::WpisyOkresu(TWoxList* lista, bool tylkoPrzypomnienia, const QString& filtr, TDateTime od,
                            TDateTime doDnia)
{
    if (!lista)
        return 0;
    lista->Oproznij();
    // The list was emptied once above, so each day is called with clearing off and adds to the
    // earlier ones. Both end days are included: from 45000.6 to 45002.2 makes three calls. The
    // reminder flag is passed twice, so a list of reminders also leaves out done entries.
    const bool zInnymi = OpcjaFlaga(opcjaZleceniaWTerminarzu);
    for (int d = dzienZ(od); d <= dzienZ(doDnia); ++d)
        WpisyDnia(lista, tylkoPrzypomnienia, tylkoPrzypomnienia, filtr, false, zInnymi, d);
    lista->Sort(&TTerminarz::PorownajTerminy);
    return lista->Count();
}

QString TTerminarz::TekstICal(TDateTime stamp) const
{
    QStringList l;
    l << QStringLiteral("BEGIN:VEVENT");
    QString uid = const_cast<TTerminarz*>(this)->sGUID();
    uid.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    l << QStringLiteral("UID:") + uid;
    l << QStringLiteral("CATEGORIES:") + TekstICalEscaped(Kategoria());
    // The separators are added after the fields have been escaped; escaping the joined text would
    // double their backslashes and the line breaks would be lost.
    l << QStringLiteral("DESCRIPTION:") + TekstICalEscaped(Co()) + QStringLiteral("\\n") + TekstICalEscaped(Kto())
             + QStringLiteral("\\n") + TekstICalEscaped(Gdzie()) + QStringLiteral("\\n") + TekstICalEscaped(Komentarz());
    // the entry's times are local: written in UTC; an entry without time and duration is a day
    const bool caloDniowe = !maCzas(Data()) && CzasTrwania() <= 0;
    // The end date in iCalendar is exclusive, so a whole-day entry on 10 May ends on 11 May. An
    // entry with a time but no duration gets no end line at all.
    if (caloDniowe)
        l << QStringLiteral("DTEND;VALUE=DATE:") + dataICal(Data() + 1);
    else if (CzasTrwania() > 0)
        l << QStringLiteral("DTEND:") + UtcStampText(Data() + CzasTrwania());
    l << QStringLiteral("DTSTAMP:") + UtcStampText(stamp != 0 ? stamp : Now());
    if (caloDniowe)
        l << QStringLiteral("DTSTART;VALUE=DATE:") + dataICal(Data());
    else
        l << QStringLiteral("DTSTART:") + UtcStampText(Data());
    // 1 is the highest priority of the format
    l << QStringLiteral("PRIORITY:") + QString::number(6 - Priorytet());
    l << QStringLiteral("SUMMARY:") + TekstICalEscaped(Co());
    l << QStringLiteral("TRANSP:OPAQUE");
    l << QStringLiteral("END:VEVENT");
    QString t;
    // Folding is done last, on finished lines, because the limit covers the property name and the
    // escape characters as well.
    for (const QString& linia : l)
        t += ZawinLinieICal(linia) + crlf;
    return t;
}

QString TTerminarz::TekstKalendarza(TWoxList* lista, TDateTime stamp, int& ile)
{
    ile = 0;
    QString t = QStringLiteral("BEGIN:VCALENDAR") + crlf;
    t += ZawinLinieICal(QStringLiteral("PRODID:") + WoxApplication()->NazwaProgramu()
                        + QStringLiteral("//woxvelto Terminarz//PL")) + crlf;
    t += QStringLiteral("VERSION:2.0") + crlf + QStringLiteral("METHOD:PUBLISH") + crlf;
    // Only entries marked for export are written and counted; cases and orders in the list fail
    // the cast and are passed over. A null list gives a calendar with no events.
    for (int i = 0; lista && i < lista->Count(); ++i)
        if (auto* w = dynamic_cast<TTerminarz*>(lista->GetItem(i)); w && w->_Eksport()) {
            t += w->TekstICal(stamp);
            ++ile;
        }
    return t + QStringLiteral("END:VCALENDAR") + crlf;
}

int TTerminarz::EksportujICal(const QString& plik, TWoxList* lista)
{
    if (!lista)
        return 0;
    if (lista->Count() == 0)
        MsgErrorAbort(QStringLiteral("Lista zdarzeń do eksportu jest pusta!\nJeśli eksportujesz bezpośrednio z "
                                     "Terminarza, sprawdź, czy widać wpisy na ekranie."));
    const TDateTime teraz = Now();
    int ile = 0;
    // The text is built before a file name is asked for, so a list with nothing marked for export
    // is reported without opening the dialog. One moment serves as the stamp of all the events and
    // in the suggested name.
    const QString tekst = TekstKalendarza(lista, teraz, ile);
    if (ile == 0)
        MsgErrorAbort(QStringLiteral("Nie było nic do wyeksportowania.\nSprawdź ustawienia wpisów w Terminarzu - "
                                     "muszą mieć zaznaczoną opcję Eksport."));
    QString nazwa = plik;
    if (nazwa.isEmpty()) {
        SaveAsDialog(QStringLiteral("Eksport do iCal"), DesktopFolder() + QStringLiteral("iCal_") + UtcStampText(teraz)
                         + QStringLiteral(".ics"),
                     QStringLiteral("Pliki calendarza iCal|*.ics"), false, false, nazwa);
        // An empty name after the dialog means no file was chosen, and the export ends with 0 and
        // no message.
        if (nazwa.isEmpty())
            return 0;
    }
    // the format is UTF-8
    QSaveFile f(nazwa);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(tekst.toUtf8()) < 0 || !f.commit())
        MsgErrorAbort(QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(nazwa, f.errorString()));
    // The file name is filled in last, so a percent sign and digit in it cannot be replaced by one
    // of the counts.
    MsgInfo(QStringLiteral("Eksport zakończony.\nllość wyeksportowanych elementów: %1 (z %2)\n\n%3")
                .arg(ile)
                .arg(lista->Count())
                .arg(nazwa));
    return ile;
}

// The store is looked up by its number on each call and created only when the lookup finds none,
// so callers need not open it first.
TBazaX1* BazaTerminarza()
{
    TBazaX1* b = BazaX1WgNumeru(BazaTerminarzaNumer);
    if (!b)
        b = TBazaX1::Create(BazaTerminarzaNumer, nullptr, false, NazwaPlikuBazy(BazaTerminarzaNumer));
    return b;
}

void ZarejestrujTerminarz()
{
    // The check allows repeated calls without registering the class twice. The class is tied to
    // the store's number before the store is opened below.
    if (!FindClassById(TerminarzClassId))
        ZarejestrujKlase(TTerminarz::StaticClass(), TerminarzClassId, BazaTerminarzaNumer);
    BazaTerminarza();
}
