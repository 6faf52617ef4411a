#pragma once
// The speech voices of the system and reading a text aloud. The voices come from Qt's speech
// engines; the printing area may take over reading aloud through CzytajNaGlosHook.
//
//     if (DostepnyGlosPolski()) CzytajNaGlos({QStringLiteral("Dzień dobry.")}, false, false);
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

struct TGlosMowy {
    QString Nazwa;
    QLocale Jezyk;
};

// Where the voices are read from; unset: every locale of the default speech engine.
extern std::function<QList<TGlosMowy>()> ZrodloGlosowMowy;
QList<TGlosMowy> GlosyMowy();
// "name (language)" of every voice, joined by "; ".
QString OpisGlosowMowy();
// The voices as the reader lists them ("language · name", one a line); the printing area's
// reader gives them at the start. Unset: OpisGlosowMowy's list.
extern std::function<QStringList()> GlosyDostepneHook;
bool DostepnyGlosPolski();

// Reading aloud: WTle does not wait for the end, Szybciej speaks a little faster. Unset: the
// shell's own reader over the default engine.
extern std::function<void(const QString& Tekst, bool WTle, bool Szybciej)> CzytajNaGlosHook;
// Reads the values joined by blanks; raises "Nie można nic powiedzieć." when speech is not possible.
void CzytajNaGlos(const QStringList& Wartosci, bool WTle, bool Szybciej);
