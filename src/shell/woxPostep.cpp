/*
 * Shows progress on whichever set of callbacks is current and estimates the time left.
 * UstawCelePostepu installs the set, each PokazPostep call updates it, and reaching the maximum or
 * calling UkryjPostep ends the run. The start time is shared by the whole program, so one run is
 * timed at a time. Callbacks may be left unset, and without targets the display calls draw nothing
 * on them. The splash hooks and texts stand apart from this state.
 */
#include "shell/woxPostep.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxSystem.h"
#include "core/woxTeksty.h"

#include <cmath>
#include <optional>

TUruchamianieHooks UruchamianieHooks;

namespace {

// Held inside a function so that it is constructed at first use, whatever the order in which other
// static objects start.
std::optional<TCelePostepu>& celePostepu()
{
    static std::optional<TCelePostepu> cele;
    return cele;
}

TDateTime startPostepu = 0;
bool paskiWUzyciu = false;

bool aplikacjaKonczy() { return AppHooks.IsTerminating && AppHooks.IsTerminating(); }

} // namespace

void UstawCelePostepu(const TCelePostepu& Cele) { celePostepu() = Cele; }
void UsunCelePostepu() { celePostepu().reset(); }
bool SaCelePostepu() { return celePostepu().has_value(); }
TDateTime StartPostepu() { return startPostepu; }

QString TekstPostepu(int Pozycja, int Maksimum, const QString& Tekst, TDateTime Start, TDateTime Teraz)
{
    QString przyrostek;
    // The whole part of a TDateTime is the day, so a run that passes midnight gets no estimate.
    // Requiring a position above zero also protects the division below.
    if (Pozycja > 0 && Pozycja < Maksimum && Start != 0 && std::floor(Start) == std::floor(Teraz)) {
        const TDateTime uplynelo = Teraz - Start;
        // Assumes a steady pace: 30 seconds for 25 of 100 steps leave 30 * 75 / 25 = 90 seconds.
        const TDateTime zostalo = uplynelo * (Maksimum - Pozycja) / Pozycja;
        // Below one percent, or with under two seconds left (a day has 86400), a plain request to
        // wait replaces the figure. Step 1 of 200 is below 2.0 and gets it.
        if (Pozycja < Maksimum / 100.0 || zostalo < 2.0 / 86400.0)
            przyrostek = QStringLiteral(" » czekaj...");
        else
            przyrostek = QStringLiteral(" » jeszcze ") + TimeSpanText(0, zostalo);
    }
    const QString krotki = ShortenText(72, Tekst, true, BreakCharsUsual, true);
    // mid(1) drops the suffix's leading blank, as the separator brings its own.
    return przyrostek.isEmpty() ? krotki : krotki + QStringLiteral(" · ") + przyrostek.mid(1);
}

void PokazPostep(int Pozycja, int Maksimum, const QString& Tekst)
{
    paskiWUzyciu = true;
    if (aplikacjaKonczy() || !celePostepu())
        return;
    // Also catches 0 of 0, so the 100 percent for a zero maximum applies only to a non-zero
    // position.
    if (Pozycja == Maksimum) {
        UkryjPostep();
        return;
    }
    const TCelePostepu& c = *celePostepu();
    const int procent = Maksimum == 0 ? 100 : int(RoundHalfUp(double(Pozycja) / Maksimum * 100));
    if (c.PokazPasek)
        c.PokazPasek(true);
    if (c.UstawProcent)
        c.UstawProcent(procent);
    TaskbarProgress(tbpNormal, Pozycja, Maksimum);
    const TDateTime teraz = Now();
    // Built before the start is recorded: the first call of a run passes 0 and so shows no
    // estimate.
    const QString tekst = TekstPostepu(Pozycja, Maksimum, Tekst, startPostepu, teraz);
    if (startPostepu == 0)
        startPostepu = teraz;
    if (c.UstawTekst)
        c.UstawTekst(tekst);
    if (c.UstawInfo)
        c.UstawInfo(tekst);
}

void UstawTekstStatusu(const QString& Tekst)
{
    if (celePostepu() && celePostepu()->UstawTekst)
        celePostepu()->UstawTekst(Tekst);
}

void UkryjPostep()
{
    paskiWUzyciu = false;
    // Cleared before the early return, so the next run is timed afresh even if there are no
    // targets now.
    startPostepu = 0;
    TaskbarProgress(tbpNoProgress, 0, 0);
    if (!celePostepu() || aplikacjaKonczy())
        return;
    const TCelePostepu& c = *celePostepu();
    if (c.UstawTekst)
        c.UstawTekst(QString());
    if (c.PokazPasek)
        c.PokazPasek(false);
    if (c.Aktywacja)
        c.Aktywacja();
}

QString PowitanieUruchamiania(bool Zamykanie, int Godzina)
{
    if (Zamykanie)
        return QStringLiteral("Do widzenia. Poczekaj na zamknięcie programu.");
    if (Godzina >= 20)
        return QStringLiteral("Dobry wieczór! Poczekaj na uruchomienie programu.");
    return QStringLiteral("Dzień dobry. Poczekaj na uruchomienie programu.");
}

QString LiniaProgramuUruchamiania(const QString& NazwaProgramu, const QString& Wersja)
{
    // "Abc (test)" with version "1.2" gives "Abc" and "1.2" on two lines; trimming removes the
    // blank before the parenthesis.
    const int nawias = int(NazwaProgramu.indexOf(QLatin1Char('(')));
    return (nawias < 0 ? NazwaProgramu : NazwaProgramu.left(nawias)).trimmed() + QLatin1Char('\n') + Wersja;
}

void PokazUruchamianie()
{
    if (UruchamianieHooks.Pokaz)
        UruchamianieHooks.Pokaz();
}

void UkryjUruchamianie()
{
    TaskbarProgress(tbpNoProgress, 0, 0);
    if (UruchamianieHooks.Ukryj)
        UruchamianieHooks.Ukryj();
}
