#pragma once
// Reading aloud in Polish through the system's speech engines (Qt TextToSpeech; on Linux
// speech-dispatcher with espeak-ng). One program-wide engine, the list of voices with their
// language names, the Polish voice (the last one listed) and the speaking operation.
//
//     if (GlosPolskiDostepny()) CzytajNaGlos({obj->GetNazwaObiektu()}, true, true, false);
#include <QString>
#include <QStringList>

// The language name of a voice's language attribute (a Windows language id in hexadecimal,
// "415" for Polish): the name of its last two hexadecimal digits, else the number or the whole
// attribute in parentheses.
QString NazwaJezykaGlosu(const QString& AtrybutJezyka);
// The attribute for a Qt locale's language ("415" for Polish, "409" for English); empty when
// the language has no number in the table.
QString AtrybutJezykaLocale(int QtLanguage);

// "language · voice" of every installed voice, in the engine's order.
QStringList GlosyDostepne();
// Index of the Polish voice in GlosyDostepne (the last Polish one), -1 when none.
int IndeksGlosuPolskiego();
bool GlosPolskiDostepny();

// The values joined by blanks, without HTML markup when the text holds "<".
QString TekstDoCzytania(const QStringList& Wartosci);
// The message when no Polish voice is installed.
QString BrakGlosuPolskiego();

// Speaks the values with the Polish voice; raises BrakGlosuPolskiego() without one. Not
// asynchronous: waits (hourglass) until the text is spoken. Wyczysc stops what is being
// spoken first; Szybciej raises the rate (kept for later calls). True when the engine took
// the text.
bool CzytajNaGlos(const QStringList& Wartosci, bool Asynchronicznie, bool Wyczysc, bool Szybciej);
