/*
 * Moves the options of the settings window between numbered options in TUstawienia and one
 * TUstawieniaOkna record: WczytajUstawieniaOkna fills the record, the window's values change in
 * it, and ZapiszUstawieniaOkna writes it back. Several record fields are choices spread over two
 * or three yes/no options, so the two functions must stay mirror images. Print styles cut across
 * this path, because fonts and margins go straight into the options while an invoice style's logo
 * waits in the record for the save. The rest checks days off and fiscal options, builds sample
 * texts and describes warehouse rows.
 */
#include "shell/woxUstawieniaOkna.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxJednostki.h"
#include "shell/woxUstawienia.h"
#include "store/woxBazaX1.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the same position as the texts of PozycjeWyswietlaj, so the two lists must keep one
// order. The negative counts stand for the "ostatni" entries, the positive ones for the "bieżący"
// entries.
const int ileMiesiecyPozycji[] = {1, 3, 12, -1, -3, -12};

// Drops the time of day, so that dates compare as whole days; floor also rounds values below zero
// down, where a plain cast would go up.
int dzienNr(TDateTime d) { return int(std::floor(d)); }

} // namespace

QStringList PozycjeWyswietlaj()
{
    return {QStringLiteral("bieżący miesiąc"), QStringLiteral("bieżacy kwartał"), QStringLiteral("bieżący rok"),
            QStringLiteral("ostatni miesiąc"), QStringLiteral("ostatnie 3 miesiące"), QStringLiteral("ostatni rok")};
}

// A position outside 0-5, such as -1 for no selection, counts as one month.
int IleMiesiecyPozycji(int Pozycja) { return Pozycja >= 0 && Pozycja < 6 ? ileMiesiecyPozycji[Pozycja] : 1; }

// The reverse of IleMiesiecyPozycji: -3 gives position 4. A stored count that is not in the table,
// such as 6, gives position 0, and the next save then stores 1.
int PozycjaIluMiesiecy(int IleMiesiecy)
{
    for (int i = 0; i < 6; ++i)
        if (ileMiesiecyPozycji[i] == IleMiesiecy)
            return i;
    return 0;
}

// Dzis serves only to drop days off that have already passed; nothing is written to the options
// here.
TUstawieniaOkna WczytajUstawieniaOkna(TUstawienia& U, TDateTime Dzis)
{
    TUstawieniaOkna o;
    o.Wyswietlaj = PozycjaIluMiesiecy(U.GetInt(4));
    o.StopkaFaktury = U.GetStr(220);
    // Option 185 wins over 186 if both are set, and with neither the layout is 0; option 184,
    // which the save also writes, is not needed to tell them apart.
    o.UkladLogo = U.GetBool(185) ? 2 : U.GetBool(186) ? 1 : 0;
    o.LogoRozciagnij = U.GetBool(193);
    o.SkalowanieLogo = U.GetInt(211);
    o.LogoOdstep = U.GetInt(196);
    o.DrukujLogoFirmy = U.GetBool(158);
    o.PlikLogo = U.GetStr(187);
    o.LogoNaStronachAdresowych = U.GetBool(191);
    o.LogoNaZleceniach = U.GetBool(192);
    o.DrukujStopke = U.GetBool(163);
    o.CentrujStopkeFirmy = U.GetBool(133);
    o.StopkaFirmy = U.GetStr(214);
    o.DrukarkaEtykiet = U.GetStr(31);
    o.DymoPoziomo = U.GetBool(32);
    o.DymoOkienkoUstawien = U.GetBool(33);
    o.ZbiorowkaKrotkiNumer = U.GetBool(234);
    o.ZbiorowkaKodKreskowy = U.GetBool(233);
    o.NumerUmowyNaZbiorowce = U.GetStr(195);
    // Two flags packed into 0-3: option 198 off adds 2 and option 197 on adds 1, so 198 off with
    // 197 on gives 3.
    o.Okienko = (U.GetBool(198) ? 0 : 2) + (U.GetBool(197) ? 1 : 0);
    // The first set flag decides, 216 before 215; with neither the value is 2, whatever option 217
    // holds.
    o.Koperta = U.GetBool(216) ? 0 : U.GetBool(215) ? 1 : 2;
    o.MiastoWielkimiLiterami = U.GetBool(194);
    // The options hold ten times the window's value. The division is whole, so a stored 25 shows
    // as 2.
    o.PrzesuniecieX = U.GetInt(209) / 10;
    o.PrzesuniecieY = U.GetInt(210) / 10;
    o.PracujeSoboty = U.GetBool(208);
    o.GodzinyOd = HHMMToTime(U.GetInt(182));
    o.GodzinyDo = HHMMToTime(U.GetInt(181));
    o.SobotyOd = HHMMToTime(U.GetInt(213));
    o.SobotyDo = HHMMToTime(U.GetInt(212));
    o.UmawiajCo = U.GetInt(222);
    const int dzis = dzienNr(Dzis);
    // Days off are day numbers joined with "|". Parts that are not numbers, days before today and
    // repeats are left out, so the next save also removes them from the option; today itself
    // stays.
    for (const QString& t : U.GetStr(229).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int d = t.trimmed().toInt(&ok);
        if (ok && d >= dzis && !o.WolneDni.contains(d))
            o.WolneDni << d;
    }
    std::sort(o.WolneDni.begin(), o.WolneDni.end());
    o.ZasysajJako = U.GetStr(230);
    o.ZasysajWszystkie = U.GetBool(231);
    return o;
}

void ZapiszUstawieniaOkna(TUstawienia& U, const TUstawieniaOkna& O)
{
    U.SetInt(4, IleMiesiecyPozycji(O.Wyswietlaj));
    U.SetStr(220, O.StopkaFaktury);
    // The three flags are written together so that a layout of 0-2 leaves exactly one set and no
    // flag of the earlier choice survives to win on the next load.
    U.SetBool(184, O.UkladLogo == 0);
    U.SetBool(186, O.UkladLogo == 1);
    U.SetBool(185, O.UkladLogo == 2);
    U.SetBool(193, O.LogoRozciagnij);
    U.SetInt(211, O.SkalowanieLogo);
    U.SetInt(196, O.LogoOdstep);
    U.SetBool(158, O.DrukujLogoFirmy);
    // With logo printing off the path is cleared, so turning it on again later needs the file to
    // be chosen anew.
    U.SetStr(187, O.DrukujLogoFirmy ? O.PlikLogo : QString());
    U.SetBool(191, O.LogoNaStronachAdresowych);
    U.SetBool(192, O.LogoNaZleceniach);
    U.SetBool(163, O.DrukujStopke);
    U.SetBool(133, O.CentrujStopkeFirmy);
    // Only this footer is cut, to 255 characters; the invoice footer in option 220 is stored
    // whole.
    U.SetStr(214, O.StopkaFirmy.left(255));
    U.SetStr(31, O.DrukarkaEtykiet);
    U.SetBool(32, O.DymoPoziomo);
    U.SetBool(33, O.DymoOkienkoUstawien);
    U.SetBool(234, O.ZbiorowkaKrotkiNumer);
    U.SetBool(233, O.ZbiorowkaKodKreskowy);
    U.SetStr(195, O.NumerUmowyNaZbiorowce);
    // Unpacks what the load packed: 3 gives 198 off, 199 on and 197 on, which reads back as 2 + 1.
    U.SetBool(198, O.Okienko <= 1);
    U.SetBool(199, O.Okienko >= 2);
    U.SetBool(197, O.Okienko == 1 || O.Okienko == 3);
    U.SetBool(216, O.Koperta == 0);
    U.SetBool(215, O.Koperta == 1);
    U.SetBool(217, O.Koperta == 2);
    U.SetBool(194, O.MiastoWielkimiLiterami);
    U.SetInt(209, O.PrzesuniecieX * 10);
    U.SetInt(210, O.PrzesuniecieY * 10);
    U.SetBool(208, O.PracujeSoboty);
    U.SetInt(182, TimeToHHMM(O.GodzinyOd));
    U.SetInt(181, TimeToHHMM(O.GodzinyDo));
    U.SetInt(213, TimeToHHMM(O.SobotyOd));
    U.SetInt(212, TimeToHHMM(O.SobotyDo));
    U.SetInt(222, O.UmawiajCo);
    // An empty list is stored as empty text, which loads as no days because empty parts are
    // skipped.
    QStringList dni;
    for (int d : O.WolneDni)
        dni << QString::number(d);
    U.SetStr(229, dni.join(QLatin1Char('|')));
    U.SetStr(230, O.ZasysajJako);
    U.SetBool(231, O.ZasysajWszystkie);
}

QString TekstWolnegoDnia(int Dzien) { return FormatDatePL(QStringLiteral("d-mm-yyyy"), TDateTime(Dzien)); }

// Adds one day off at the end of the list, with its time dropped. The order of the checks decides
// which message a day with several problems gets. Nothing but MsgErrorAbort stops a refused day
// from reaching the append, so the function relies on that call not returning. Today is accepted.
void DodajWolnyDzien(QList<int>& Dni, TDateTime Data, TDateTime Dzis)
{
    const int d = dzienNr(Data);
    if (IsPublicHoliday(TDateTime(d)))
        MsgErrorAbort(QStringLiteral("Ten dzień już jest rozpoznawany jako święto!"));
    if (DateTimeToQDate(TDateTime(d)).dayOfWeek() == Qt::Sunday)
        MsgErrorAbort(QStringLiteral("Ten dzień już jest rozpoznawany jako niedziela!"));
    if (d < dzienNr(Dzis))
        MsgErrorAbort(QStringLiteral("Nie możesz wprowadzić dni z przeszłości!"));
    if (Dni.contains(d))
        MsgErrorAbort(QStringLiteral("Ten dzień jest już na liście!"));
    Dni << d;
}

// Both ends are included, and a start after the end adds nothing. Holidays, Sundays and days up to
// and including today are passed over silently, so a long range does not stop at its first Sunday.
// A day already in the list is not passed over but left to DodajWolnyDzien to report.
void DodajZakresWolnychDni(QList<int>& Dni, TDateTime Od, TDateTime Do, TDateTime Dzis)
{
    for (int d = dzienNr(Od); d <= dzienNr(Do); ++d) {
        if (IsPublicHoliday(TDateTime(d)) || DateTimeToQDate(TDateTime(d)).dayOfWeek() == Qt::Sunday || d <= dzienNr(Dzis))
            continue;
        DodajWolnyDzien(Dni, TDateTime(d), Dzis);
    }
}

// Options 144 and 142 form one group, 141 and 145 the other; a conflict is one set option from
// each group, while two from the same group are accepted.
bool FiskalizacjaSprzeczna(TUstawienia& U)
{
    return (U.GetBool(144) || U.GetBool(142)) && (U.GetBool(141) || U.GetBool(145));
}

// Looks at the values held by U, not at a TUstawieniaOkna record, and ZapiszUstawieniaOkna does
// not call it, so the caller has to run it.
void SprawdzFiskalizacjePrzedZapisem(TUstawienia& U)
{
    if (FiskalizacjaSprzeczna(U))
        MsgErrorAbort(QStringLiteral("Ustawienia fiskalizacji wykluczają się wzajemnie. Sprawdź je."));
}

// ---- print styles, margins, speech, QR ----

TUstawieniaOknaHooks UstawieniaOknaHooks;

// M carries option numbers, not sizes, which lets one function serve every set of margins; the
// order is left, top, right, bottom.
QString OpisMarginesow(TUstawienia& U, const TOpcjeMarginesow& M)
{
    return QStringList{QString::number(U.GetInt(M.Lewy)), QString::number(U.GetInt(M.Gorny)), QString::number(U.GetInt(M.Prawy)),
                       QString::number(U.GetInt(M.Dolny))}
        .join(QStringLiteral(" · "));
}

namespace {

QString opisCzcionkiStylu(const QString& nazwa, int rozmiar)
{
    return rozmiar > 0 ? nazwa + QLatin1Char(' ') + QString::number(rozmiar) : nazwa;
}

// Leaves empty parts out before joining, so a missing tax number or mark does not produce two
// separators in a row.
QString polaczNiepuste(const QStringList& czesci, const QString& sep)
{
    QStringList l;
    for (const QString& c : czesci)
        if (!c.isEmpty())
            l << c;
    return l.join(sep);
}

// The look of one of the style's fonts besides its family and size.
struct TWygladCzcionki {
    // These defaults are what tekstStylu returns with its empty braces: plain type in colour 0.
    bool Pogrubiona = false, Kursywa = false;
    qint32 Kolor = 0;
};

// The style's font into one of the settings' fonts, as the style has it: family, size, bold,
// italic and colour (the settings keep of each font only the bits it has options for).
void ustawCzcionkeStylu(TCzcionkaDruku* f, const QString& nazwa, int rozmiar, const TWygladCzcionki& wyglad,
                        const std::function<void(const TCzcionkaDruku*)>& zapisz)
{
    // A style without a name for this font leaves the current font untouched, including its size
    // and colour.
    if (!f || nazwa.isEmpty())
        return;
    // Works on a copy, because f points at the font owned by the settings object; the change must
    // go through the setter in zapisz, which keeps the options in step with the font.
    TCzcionkaDruku nowa = *f;
    nowa.Font.setFamily(nazwa);
    // A size of 0 means the style sets none, and Qt accepts only point sizes above zero, so the
    // old size stays.
    if (rozmiar > 0)
        nowa.Font.setPointSize(rozmiar);
    nowa.Font.setBold(wyglad.Pogrubiona);
    nowa.Font.setItalic(wyglad.Kursywa);
    nowa.Kolor = wyglad.Kolor;
    zapisz(&nowa);
}

TWygladCzcionki tytulStylu(const TStylWydruku& S) { return {S.Czcionka_Tytul_Pogrubiona, false, S.Czcionka_Tytul_Kolor}; }
// The style has no look of its own for the text font, so applying it clears bold and italic and
// resets the colour.
TWygladCzcionki tekstStylu(const TStylWydruku&) { return {}; }
TWygladCzcionki opisStylu(const TStylWydruku& S) { return {false, S.Czcionka_Opis_Kursywa, 0}; }

void ustawMarginesyStylu(TUstawienia& U, const TStylWydruku& S, const TOpcjeMarginesow& M)
{
    U.SetInt(M.Lewy, S.MarginesLewy);
    U.SetInt(M.Gorny, S.MarginesGorny);
    U.SetInt(M.Prawy, S.MarginesPrawy);
    U.SetInt(M.Dolny, S.MarginesDolny);
}

} // namespace

QString LiniaStyluFaktur(const TStylWydruku& S)
{
    return polaczNiepuste({S.Nazwa, S.NIP_Firmy, S.Fabryczny ? QStringLiteral("fabryczny") : QString(),
                           S.TylkoCzcionka ? QStringLiteral("tylko czcionka") : QString(),
                           opisCzcionkiStylu(S.Czcionka_Tytul_Nazwa, S.Czcionka_Tytul_Rozmiar),
                           opisCzcionkiStylu(S.Czcionka_Tekst_Nazwa, S.Czcionka_Tekst_Rozmiar),
                           opisCzcionkiStylu(S.Czcionka_Opis_Nazwa, S.Czcionka_Opis_Rozmiar)},
                          QStringLiteral(" · "));
}

// The name is wrapped in its tags before the joining, so that part is never empty; the line break
// is added after it and so gets no space in front.
QString LiniaStyluOgolnego(const TStylWydruku& S, const QString& Obraz)
{
    QString linia = polaczNiepuste({QStringLiteral("<B>") + S.Nazwa + QStringLiteral("</B>"), S.NIP_Firmy,
                                    S.Fabryczny ? QStringLiteral("(fabryczny)") : QString()},
                                   QStringLiteral(" ")) +
                    QStringLiteral("<BR>");
    if (!Obraz.isEmpty())
        linia += QStringLiteral("<IMG src=\"res://") + Obraz + QStringLiteral("\">");
    return linia;
}

// Fonts, margins and the style name take effect in U at once, but the logo fields only change O
// and reach the options when ZapiszUstawieniaOkna runs. O.DrukujLogoFirmy is not touched, so the
// style's logo path is stored only if that switch is on.
void UstawStylFaktur(TUstawienia& U, const TStylWydruku& S, TUstawieniaOkna& O)
{
    U.SetStr(35, S.Nazwa);
    ustawCzcionkeStylu(U.GetCzcionkaNaglowkaFaktury(), S.Czcionka_Tytul_Nazwa, S.Czcionka_Tytul_Rozmiar, tytulStylu(S),
                       [&U](const TCzcionkaDruku* f) { U.SetCzcionkaNaglowkaFaktury(f); });
    ustawCzcionkeStylu(U.GetCzcionkaTekstuFaktury(), S.Czcionka_Tekst_Nazwa, S.Czcionka_Tekst_Rozmiar, tekstStylu(S),
                       [&U](const TCzcionkaDruku* f) { U.SetCzcionkaTekstuFaktury(f); });
    ustawCzcionkeStylu(U.GetCzcionkaOpisuFaktury(), S.Czcionka_Opis_Nazwa, S.Czcionka_Opis_Rozmiar, opisStylu(S),
                       [&U](const TCzcionkaDruku* f) { U.SetCzcionkaOpisuFaktury(f); });
    ustawMarginesyStylu(U, S, MarginesyFaktur);
    // A font-only style has still set the margins by this point; only the logo is left as it was.
    if (S.TylkoCzcionka)
        return;
    O.PlikLogo = S.Logo_plik;
    O.UkladLogo = S.logo_Centrowanie ? 1 : 0;
    O.LogoRozciagnij = S.logo_Rozciagniete;
    O.SkalowanieLogo = S.logo_Skalowanie_Procent;
}

// The counterpart of UstawStylFaktur for general documents: it uses option 36 and the document
// margins, and takes no logo from the style, so it needs no window record.
void UstawStylOgolny(TUstawienia& U, const TStylWydruku& S)
{
    U.SetStr(36, S.Nazwa);
    ustawCzcionkeStylu(U.GetCzcionkaNaglowka(), S.Czcionka_Tytul_Nazwa, S.Czcionka_Tytul_Rozmiar, tytulStylu(S),
                       [&U](const TCzcionkaDruku* f) { U.SetCzcionkaNaglowka(f); });
    ustawCzcionkeStylu(U.GetCzcionkaTekstu(), S.Czcionka_Tekst_Nazwa, S.Czcionka_Tekst_Rozmiar, tekstStylu(S),
                       [&U](const TCzcionkaDruku* f) { U.SetCzcionkaTekstu(f); });
    ustawCzcionkeStylu(U.GetCzcionkaOpisu(), S.Czcionka_Opis_Nazwa, S.Czcionka_Opis_Rozmiar, opisStylu(S),
                       [&U](const TCzcionkaDruku* f) { U.SetCzcionkaOpisu(f); });
    ustawMarginesyStylu(U, S, MarginesyDokumentow);
}

// The sample describes the current speech options in its own words, so hearing it also confirms
// them. The half-hour option 131 hides the full-hour option 130, and with both off the time is not
// mentioned.
QString TekstTestuMowy(TUstawienia& U, bool GlosPolski)
{
    QStringList t{QStringLiteral("Oto przykładowa treść komunikatu, wygłaszanego przez program.")};
    if (GlosPolski)
        t << QStringLiteral("Umiem czytać po polsku.");
    t << (U.GetBool(126) ? QStringLiteral("Czytam bez blokowania programu.")
                         : QStringLiteral("Program jest zablokowany, aż skończę czytać."));
    t << (U.GetBool(127) ? QStringLiteral("Czytam szybciej, niż normalnie.") : QStringLiteral("Czytam z normalną prędkością."));
    t << (U.GetBool(128) ? QStringLiteral("Czytam całą listę pozycji dokumentu.")
                         : QStringLiteral("Czytam tylko podsumowanie dokumentu."));
    t << (U.GetBool(129) ? QStringLiteral("Czytam komunikaty i pytania aplikacji.")
                         : QStringLiteral("Nie czytam komunikatów ani pytań aplikacji."));
    if (U.GetBool(131))
        t << QStringLiteral("Czytam czas Informuję co pół godziny.");
    else if (U.GetBool(130))
        t << QStringLiteral("Czytam czas o pełnej godzinie.");
    return t.join(QLatin1Char(' '));
}

// Nine fields joined with "|"; the last three are empty but must keep their places, so the text
// ends in "|||" and polaczNiepuste would not do here.
QString PrzykladowyTekstQR()
{
    return QStringList{QStringLiteral("5260250274"), QStringLiteral("PL"), QStringLiteral("12105000861000009031418585"),
                       QStringLiteral("012345"), QStringLiteral("Przykładowy odbiorca faktury"), QStringLiteral("Numer faktury/2020"),
                       QString(), QString(), QString()}
        .join(QLatin1Char('|'));
}

// Settings are checked before the hook, so a wrong setup is reported even where no printer support
// is installed. The hook must be tested first, since calling an empty std::function throws.
bool TestujDrukarkeFiskalna(TUstawienia& U)
{
    if (!U.JestFiskalizacja())
        MsgErrorAbortJoin({QStringLiteral("Fiskalizacja nie jest możliwa."), QStringLiteral("\r\n"),
                           QStringLiteral("Nie ustawiono prawidłowych parametrów drukarki fiskalnej."), QStringLiteral("\r\n"),
                           QStringLiteral("Najpierw sprawdź ustawienia, potem spróbuj ponownie.")});
    if (!UstawieniaOknaHooks.OknoFiskalizatora)
        MsgErrorAbortJoin({QStringLiteral("Obsługa drukarki fiskalnej nie jest dostępna w tej instalacji programu."),
                           QStringLiteral("\r\n"), QStringLiteral("Ustawienia zostały zapisane, ale połączenia nie mogę sprawdzić.")});
    return UstawieniaOknaHooks.OknoFiskalizatora();
}

// ---- warehouses ----

std::function<TBazaX1*(int Nr)> BazaMagazynuOkna;

// The first warehouse and the last (27) stay on, as the page's own label says.
bool MagazynMozeBycWylaczony(int Nr) { return Nr > 0 && Nr < LiczbaMagazynowOkna - 1; }

// Describes one warehouse for the list. An exception from the settings or the store ends up as
// text in the system name, with the fields filled so far kept, so one bad store does not stop the
// other rows.
TWierszMagazynu WierszMagazynu(TUstawienia& U, int Nr, TBazaX1* Baza)
{
    TWierszMagazynu w;
    try {
        w.TwojaNazwa = U.NazwaMagazynuZUstawien(Nr);
        // For the first and last warehouse a stored "off" is ignored.
        w.Wylaczony = MagazynMozeBycWylaczony(Nr) && U.MagazynWylaczony(Nr);
        w.MaBaze = Baza != nullptr;
        if (!Baza) {
            w.NazwaSystemowa = QStringLiteral("-");
            w.Pusty = true;
        } else {
            w.NazwaSystemowa = Baza->GetNazwaWyswietlana();
            const qint64 rozmiar = Baza->RozmiarPliku();
            // Records can be counted only in a loaded store; one not yet loaded shows "?" if its
            // file has any size and nothing otherwise.
            w.Pozycji = Baza->Wczytano() ? QString::number(Baza->Count()) : rozmiar > 0 ? QStringLiteral("?") : QString();
            if (Baza->Wczytano())
                w.IlePozycji = Baza->Count();
            w.Bajtow = qMax<qint64>(rozmiar, 0);
            w.Rozmiar = SizeText(0, QChar(), w.Bajtow);
            // Before loading, the file size stands in for the count, so a store with a non-empty
            // file counts as used.
            w.Pusty = Baza->Wczytano() ? Baza->Count() == 0 : rozmiar <= 0;
        }
        w.Widoczny = !w.Wylaczony && w.MaBaze && !w.Pusty;
        QStringList status;
        if (w.Wylaczony)
            status << QStringLiteral("wyłączony");
        if (w.Widoczny)
            status << QStringLiteral("widoczny");
        w.Status = status.join(QLatin1Char(' '));
    } catch (const std::exception& e) {
        w.NazwaSystemowa = QString::fromUtf8(e.what());
    }
    return w;
}

// The name is saved for any warehouse, while the switch is dropped without a message for the first
// and last.
void ZapiszUstawieniaMagazynu(TUstawienia& U, int Nr, const QString& Nazwa, bool Wylaczony)
{
    U.UstawNazweMagazynu(Nr, Nazwa);
    if (MagazynMozeBycWylaczony(Nr))
        U.UstawMagazynWylaczony(Nr, Wylaczony);
}
