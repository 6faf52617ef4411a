#pragma once
// The public-register look-ups the contractor windows and records offer: REGON, the VAT white
// list, VIES and postcodes. The units of those registers fill these entries at start; tests
// answer them. An empty entry means "not available here": the record falls back to the core's
// program-wide hooks where one exists, and windows say the look-up cannot be made.
#include "core/woxDane.h"

#include <QString>
#include <functional>

// The answer of a VIES check of an EU VAT number.
struct TWynikVIES {
    bool Sprawdzono = false;
    bool Aktywny = false;
    QString Kraj;
    QString Numer;
    QString Odpowiedz;
};

// A postcode answer: the postcode with the place it names.
struct TAdresPocztowy {
    bool Znaleziono = false;
    QString Kod, Miasto, Teryt, Gmina, Powiat, Wojewodztwo;
};

struct TUslugiRejestrow {
    // REGON by NIP with the lookup flags of woxRegon.h (1 cache only, 2/4 ask again, 8 lets the
    // user choose among entries, 64 warns about a problematic status, 128/256 name variants).
    std::function<void(const QString& nip, quint16 flags, TRegonResult& result)> PobierzDaneRegon;
    // The white-list subject of a NIP.
    std::function<void(const QString& nip, TRozpoznajBialaLista& result)> RozpoznajNaBialejLiscie;
    // Shows the white-list check of a NIP with its summary.
    std::function<void(const QString& nip)> PokazBialaListe;
    std::function<TWynikVIES(const QString& vatUE)> SprawdzVIES;
    // Postcode of a town, street and house number; the town of a postcode (errors shown when
    // asked).
    std::function<TAdresPocztowy(const QString& miasto, const QString& adres, const QString& numer)> SzukajWgAdresu;
    std::function<TAdresPocztowy(const QString& kod, bool pokazBledy)> SzukajWgKodu;
    // The text of a business-activity status.
    std::function<QString(quint8 status)> OpisStatusu;
};
extern TUslugiRejestrow UslugiRejestrow;

// The REGON lookup through the entry above, else the core's hook; false with no lookup at all.
bool PobierzDaneRegonKontrahenta(const QString& nip, quint16 flags, TRegonResult& result);
// The white-list lookup the same way.
bool RozpoznajBialaListaKontrahenta(const QString& nip, TRozpoznajBialaLista& result);
// The same lookup, true only when the answer names a taxpayer: an answer for a NIP that is not
// on the list is read too, yet carries no data to put into a party record.
bool PodatnikZBialejListy(const QString& nip, TRozpoznajBialaLista& result);

// Fills the entries above from the register units (REGON, white list, VIES, postcodes).
void ZainstalujUslugiRejestrow();
