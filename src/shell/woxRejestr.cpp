/*
 * Reads and writes single values of the current user's registry and converts between the stored
 * type and the one asked for. Yes/no values go through the text functions, while integers have
 * their own pair. Exceptions from the registry calls made here end in the caller's default or in
 * false, so callers need no handler for them. The identity options at the end go to core's
 * functions instead.
 */
#include "shell/woxRejestr.h"

#include "core/woxIni.h"
#include "platform/Registry.h"

namespace {

platform::Registry& rejestrUzytkownika() { return platform::Registry::currentUser(); }

// Two double quotes stand for an empty text, so that an empty value is still a value.
const QString pustyTekstRejestru = QStringLiteral("\"\"");

} // namespace

bool TekstNaBool(const QString& Tekst) { return IniTextToBool(Tekst.trimmed()); }

QString BoolNaTekst(bool Wartosc) { return Wartosc ? QStringLiteral("True") : QStringLiteral("False"); }

// Accepts values stored under other types: an integer is returned as its decimal digits. Domyslna
// covers an absent value, a binary one of the wrong size and a failed read.
QString RejestrCzytajTekst(const QString& Klucz, const QString& Nazwa, const QString& Domyslna)
{
    try {
        const auto v = rejestrUzytkownika().read(Klucz, Nazwa);
        if (!v)
            return Domyslna;
        switch (v->type) {
        case platform::Registry::Type::String:
            // Undoes the marker that RejestrZapiszTekst stores for an empty text, so a saved empty
            // text comes back empty and not as Domyslna.
            return v->text == pustyTekstRejestru ? QString() : v->text;
        case platform::Registry::Type::Integer:
            return QString::number(v->integer);
        case platform::Registry::Type::Binary:
            if (v->binary.size() == 4) {
                qint32 n = 0;
                // The four bytes are taken in the machine's own order: 01 00 00 00 reads as 1 on a
                // little-endian processor. memcpy avoids any demand on the buffer's alignment.
                memcpy(&n, v->binary.constData(), 4);
                return QString::number(n);
            }
            return Domyslna;
        }
    } catch (...) {
    }
    return Domyslna;
}

bool RejestrCzytajBool(const QString& Klucz, const QString& Nazwa, bool Domyslna)
{
    // The default travels as text too, so a missing value and a stored one pass through the same
    // conversion.
    return TekstNaBool(RejestrCzytajTekst(Klucz, Nazwa, BoolNaTekst(Domyslna)));
}

int RejestrCzytajLiczbe(const QString& Klucz, const QString& Nazwa, int Domyslna)
{
    try {
        const auto v = rejestrUzytkownika().read(Klucz, Nazwa);
        if (!v)
            return Domyslna;
        switch (v->type) {
        case platform::Registry::Type::String: {
            bool ok = false;
            // The whole trimmed text must be a number that fits an int: " 42 " gives 42, while
            // "42x" gives Domyslna.
            const int n = v->text.trimmed().toInt(&ok);
            return ok ? n : Domyslna;
        }
        case platform::Registry::Type::Integer:
            return v->integer;
        case platform::Registry::Type::Binary:
            // Longer data is accepted here and its first four bytes count, whereas
            // RejestrCzytajTekst insists on exactly four.
            if (v->binary.size() >= 4) {
                qint32 n = 0;
                memcpy(&n, v->binary.constData(), 4);
                return n;
            }
            return Domyslna;
        }
    } catch (...) {
    }
    return Domyslna;
}

bool RejestrZapiszTekst(const QString& Klucz, const QString& Nazwa, const QString& Tekst)
{
    try {
        return rejestrUzytkownika().write(Klucz, Nazwa,
                                          platform::Registry::Value::ofString(Tekst.isEmpty() ? pustyTekstRejestru : Tekst));
    } catch (...) {
        return false;
    }
}

bool RejestrZapiszBool(const QString& Klucz, const QString& Nazwa, bool Wartosc)
{
    return RejestrZapiszTekst(Klucz, Nazwa, BoolNaTekst(Wartosc));
}

bool RejestrZapiszLiczbe(const QString& Klucz, const QString& Nazwa, int Wartosc)
{
    try {
        return rejestrUzytkownika().write(Klucz, Nazwa, platform::Registry::Value::ofInteger(Wartosc));
    } catch (...) {
        return false;
    }
}

bool RejestrUsunWartosc(const QString& Klucz, const QString& Nazwa)
{
    try {
        platform::Registry& r = rejestrUzytkownika();
        // False therefore also means that there was nothing to delete, not only that deleting
        // failed.
        if (!r.keyExists(Klucz) || !r.valueExists(Klucz, Nazwa))
            return false;
        return r.deleteValue(Klucz, Nazwa);
    } catch (...) {
        return false;
    }
}

bool RejestrPodklucze(const QString& Klucz, QStringList& Lista)
{
    // Emptied first, so after a failure the caller does not see names from an earlier call. True
    // with an empty list means the key exists but has no subkeys.
    Lista.clear();
    try {
        platform::Registry& r = rejestrUzytkownika();
        if (!r.keyExists(Klucz))
            return false;
        Lista = r.subKeyNames(Klucz);
        return true;
    } catch (...) {
        return false;
    }
}

bool CzytajOpcjeTozsamosci(const QString& Nazwa, bool Domyslna)
{
    // the registry and the identity's ini file are read as core's identity values do
    return IdentityValueReadBool(QStringLiteral("Opcje"), Nazwa, Domyslna);
}

void ZapiszOpcjeTozsamosci(const QString& Nazwa, bool Wartosc)
{
    IdentityValueWriteBool(QStringLiteral("Opcje"), Nazwa, Wartosc);
}
