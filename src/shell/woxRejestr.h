#pragma once
// Single registry values of the current user as the shell reads and writes them: texts,
// yes/no values kept as "True"/"False", integers, deleting a value, listing subkeys, and the
// per-identity yes/no values that the identity's "wox.ini" mirrors.
#include <QString>
#include <QStringList>

// "1", "true", "tak" or "yes" in any letter case.
bool TekstNaBool(const QString& Tekst);
QString BoolNaTekst(bool Wartosc);

// Keys are full paths below the current user, beginning with "Software\WOX".
QString RejestrCzytajTekst(const QString& Klucz, const QString& Nazwa, const QString& Domyslna);
bool RejestrCzytajBool(const QString& Klucz, const QString& Nazwa, bool Domyslna);
int RejestrCzytajLiczbe(const QString& Klucz, const QString& Nazwa, int Domyslna);
bool RejestrZapiszTekst(const QString& Klucz, const QString& Nazwa, const QString& Tekst);
bool RejestrZapiszBool(const QString& Klucz, const QString& Nazwa, bool Wartosc);
bool RejestrZapiszLiczbe(const QString& Klucz, const QString& Nazwa, int Wartosc);
bool RejestrUsunWartosc(const QString& Klucz, const QString& Nazwa);
bool RejestrPodklucze(const QString& Klucz, QStringList& Lista);

// Yes/no values of the current identity: the registry first, then section "Opcje" of the
// identity's "wox.ini".
bool CzytajOpcjeTozsamosci(const QString& Nazwa, bool Domyslna);
void ZapiszOpcjeTozsamosci(const QString& Nazwa, bool Wartosc);

// The branch of the current user's registry the shell keeps its values in.
inline const QString KluczWOX = QStringLiteral("Software\\WOX");
inline const QString KluczTozsamosciWOX = QStringLiteral("Software\\WOX\\Tożsamości");
