#include "shell/woxUstawieniaOkna.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "shell/woxUstawienia.h"

#include <algorithm>
#include <cmath>

namespace {

const int ileMiesiecyPozycji[] = {1, 3, 12, -1, -3, -12};

int dzienNr(TDateTime d) { return int(std::floor(d)); }

} // namespace

QStringList PozycjeWyswietlaj()
{
    return {QStringLiteral("bieżący miesiąc"), QStringLiteral("bieżacy kwartał"), QStringLiteral("bieżący rok"),
            QStringLiteral("ostatni miesiąc"), QStringLiteral("ostatnie 3 miesiące"), QStringLiteral("ostatni rok")};
}

int IleMiesiecyPozycji(int Pozycja) { return Pozycja >= 0 && Pozycja < 6 ? ileMiesiecyPozycji[Pozycja] : 1; }

int PozycjaIluMiesiecy(int IleMiesiecy)
{
    for (int i = 0; i < 6; ++i)
        if (ileMiesiecyPozycji[i] == IleMiesiecy)
            return i;
    return 0;
}

TUstawieniaOkna WczytajUstawieniaOkna(TUstawienia& U, TDateTime Dzis)
{
    TUstawieniaOkna o;
    o.Wyswietlaj = PozycjaIluMiesiecy(U.GetInt(4));
    o.StopkaFaktury = U.GetStr(220);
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
    o.Okienko = (U.GetBool(198) ? 0 : 2) + (U.GetBool(197) ? 1 : 0);
    o.Koperta = U.GetBool(216) ? 0 : U.GetBool(215) ? 1 : 2;
    o.MiastoWielkimiLiterami = U.GetBool(194);
    o.PrzesuniecieX = U.GetInt(209) / 10;
    o.PrzesuniecieY = U.GetInt(210) / 10;
    o.PracujeSoboty = U.GetBool(208);
    o.GodzinyOd = HHMMToTime(U.GetInt(182));
    o.GodzinyDo = HHMMToTime(U.GetInt(181));
    o.SobotyOd = HHMMToTime(U.GetInt(213));
    o.SobotyDo = HHMMToTime(U.GetInt(212));
    o.UmawiajCo = U.GetInt(222);
    const int dzis = dzienNr(Dzis);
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
    U.SetBool(184, O.UkladLogo == 0);
    U.SetBool(186, O.UkladLogo == 1);
    U.SetBool(185, O.UkladLogo == 2);
    U.SetBool(193, O.LogoRozciagnij);
    U.SetInt(211, O.SkalowanieLogo);
    U.SetInt(196, O.LogoOdstep);
    U.SetBool(158, O.DrukujLogoFirmy);
    U.SetStr(187, O.DrukujLogoFirmy ? O.PlikLogo : QString());
    U.SetBool(191, O.LogoNaStronachAdresowych);
    U.SetBool(192, O.LogoNaZleceniach);
    U.SetBool(163, O.DrukujStopke);
    U.SetBool(133, O.CentrujStopkeFirmy);
    U.SetStr(214, O.StopkaFirmy.left(255));
    U.SetStr(31, O.DrukarkaEtykiet);
    U.SetBool(32, O.DymoPoziomo);
    U.SetBool(33, O.DymoOkienkoUstawien);
    U.SetBool(234, O.ZbiorowkaKrotkiNumer);
    U.SetBool(233, O.ZbiorowkaKodKreskowy);
    U.SetStr(195, O.NumerUmowyNaZbiorowce);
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
    QStringList dni;
    for (int d : O.WolneDni)
        dni << QString::number(d);
    U.SetStr(229, dni.join(QLatin1Char('|')));
    U.SetStr(230, O.ZasysajJako);
    U.SetBool(231, O.ZasysajWszystkie);
}

QString TekstWolnegoDnia(int Dzien) { return FormatDatePL(QStringLiteral("d-mm-yyyy"), TDateTime(Dzien)); }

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

void DodajZakresWolnychDni(QList<int>& Dni, TDateTime Od, TDateTime Do, TDateTime Dzis)
{
    for (int d = dzienNr(Od); d <= dzienNr(Do); ++d) {
        if (IsPublicHoliday(TDateTime(d)) || DateTimeToQDate(TDateTime(d)).dayOfWeek() == Qt::Sunday || d <= dzienNr(Dzis))
            continue;
        DodajWolnyDzien(Dni, TDateTime(d), Dzis);
    }
}

bool FiskalizacjaSprzeczna(TUstawienia& U)
{
    return (U.GetBool(144) || U.GetBool(142)) && (U.GetBool(141) || U.GetBool(145));
}

void SprawdzFiskalizacjePrzedZapisem(TUstawienia& U)
{
    if (FiskalizacjaSprzeczna(U))
        MsgErrorAbort(QStringLiteral("Ustawienia fiskalizacji wykluczają się wzajemnie. Sprawdź je."));
}
