#pragma once
// Identifier kinds: every field that holds an identifier or a typed value carries one. A kind
// gives a display name, a requirement text, a normalisation of typed text, a check and a
// recognition of an arbitrary text. The checks never raise and keep no state; an empty text
// passes every kind.
#include "registers/algoKSEF.h"
#include "registers/algoKody.h"
#include "registers/algoKonta.h"
#include "registers/algoKraje.h"
#include "registers/algoPodatkowe.h"
#include "registers/algoTabele.h"

#include <QString>

// Stored by name in window definitions and by ordinal in memory: the order is fixed.
enum TAlgo : quint8 {
    algoNic, algoNIP, algoNIPpl, algoNIPue, algoREGON, algoPESEL, algoTelefon, algoKomorka,
    algoKodPocztowy, algoEmail, algoIBAN, algoEAN13, algoNumerRej, algoVIN, algoPlik, algoNumerDok,
    algoData, algoDataISO, algoCzas, algoDataCzas, algoKwota, algoKwotaZl, algoInteger,
    algoFakturaKSEF, algoUPOKSEF, algoIpKsef, algoIdwewKSEF, algoKrajPL, algoKrajUE, algoKrajISO,
    algoNIPueBezKraju, algoInnyID, algoWalutaISO, algoNumerKlienta, algoIdNabywcy, algoGUID,
    algoUUID, algoGTIN, algoGLN, algoEORI, algoKRS, algoPKWIU, algoCN, algoPKOB, algoGTU,
    algoProcedura, algoBDO,
};
inline constexpr int LiczbaAlgo = algoBDO + 1;

QString NazwaAlgo(TAlgo Kind);
QString WymaganiaAlgo(TAlgo Kind);
QString NormalizujAlgo(const QString& Text, TAlgo Kind);
bool SprawdzAlgo(TAlgo Kind, const QString& Text);
TAlgo RozpoznajIdentyfikator(const QString& Text, bool WithLabels = false);

// The enumeration's value names ("algoNIP" …), as window definitions store them.
QString NazwaWartosciAlgo(TAlgo Kind);
bool AlgoZNazwy(const QString& Name, TAlgo* Kind);
