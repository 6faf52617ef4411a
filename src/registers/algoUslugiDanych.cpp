/*
 * Connects the identifier checks to the function hooks held in the global UslugiIdentyfikatorow.
 * Most hooks pass straight through; the others flatten structs and enums into plain strings, bools
 * and ints, so that code using the hooks needn't know those types.
 */
#include "registers/algoUslugiDanych.h"

#include "core/woxDane.h"
#include "registers/algo.h"
#include "registers/algoKonta.h"
#include "registers/algoKraje.h"
#include "registers/algoPodatkowe.h"

void ZainstalujUslugiIdentyfikatorow()
{
    TUslugiIdentyfikatorow& u = UslugiIdentyfikatorow;
    u.SprawdzNIP = [](const QString& text, bool raw) { return SprawdzNIP(text, raw); };
    u.SprawdzPESEL = [](const QString& text, bool raw) { return SprawdzPESEL(text, raw); };
    // Both parts are written even when the result is false, so the caller must look at the return
    // value.
    u.RozdzielNIPUE = [](const QString& text, QString& prefix, QString& number) {
        const TNIP_UE r = RozdzielNIPUE(text);
        prefix = r.Kod;
        number = r.Numer;
        return r.Poprawny;
    };
    u.SprawdzNIPUE = [](const QString& text) { return SprawdzNIPUE(text).Poprawny; };
    u.JestPrefiksemUE = [](const QString& prefix) { return JestKodemKrajuUE(prefix); };
    u.SprawdzREGON = [](const QString& text) { return SprawdzREGON(text); };
    u.SprawdzNRB = [](const QString& text, bool raw) { return SprawdzNRB(text, raw); };
    u.JestNumeremTelefonu = [](const QString& text) { return JestNumeremTelefonu(text); };
    u.JestNumeremKomorkowym = [](const QString& text) { return JestNumeremKomorkowym(text); };
    u.DataUrodzeniaZPESEL = [](const QString& pesel) { return DataUrodzeniaPESEL(pesel); };
    u.PeselMezczyzna = [](const QString& pesel) { return MezczyznaPESEL(pesel); };
    // A kind outside 1 to LiczbaAlgo - 1 means no check applies, so the text passes. The range is
    // tested first, which keeps such a number from being cast to TAlgo.
    u.SprawdzAlgo = [](int kind, const QString& text) {
        return kind <= 0 || kind >= LiczbaAlgo || SprawdzAlgo(TAlgo(kind), text);
    };
    u.WymaganiaAlgo = [](int kind) {
        return kind > 0 && kind < LiczbaAlgo ? WymaganiaAlgo(TAlgo(kind)) : QString();
    };
    u.RozpoznajIdentyfikator = [](const QString& text) { return int(RozpoznajIdentyfikator(text)); };
}
