#pragma once
// The own company: a contractor record kept in a store of its own ("Użytkownicy2.wox"), one of
// which is the default user of the identity. Documents take their seller, tax offices,
// accounts and KSeF profile from it through DomyslnyUzytkownik. Making a user the default
// writes the firm block of the identity file "tozsamosc.xml".
#include "registers/woxKontrahent.h"

constexpr quint16 UzytkownikClassId = 4022;
constexpr int BazaUzytkownikowNumer = 91;
constexpr int StaraBazaUzytkownikowNumer = 90;

class TUzytkownik : public TKontrahent {
    WOX_CLASS(TUzytkownik, TKontrahent)
public:
    explicit TUzytkownik(int mode = 0, TwoxSimpleObject* owner = nullptr);

    bool Domyslny() const { return UzytkownikDomyslny(); }
    // True makes this user the default; false changes nothing.
    void SetDomyslny(bool value);
    // The individual tax account and the contributions account of the NIP; empty for an
    // invalid NIP.
    QString KontoPodatkowe() const;
    QString KontoZUS() const;

    bool EdytujProsto() override;
};

// The default user of the current identity; made (with a message and its editor) when the
// store holds none. Owned by its store.
TUzytkownik* DomyslnyUzytkownik();
// Forgets the default user (the identity closes; tests start again).
void ZapomnijDomyslnegoUzytkownika();
// The one-time conversion of the old user store; runs after an identity opened.
void KonwertujBazeUzytkownikow();
// The default user's data are enough to issue documents.
bool DaneFirmyKompletne();

TBazaX1* BazaUzytkownikow();
void ZarejestrujKlaseUzytkownika();

// The user editor window (its unit installs it).
extern std::function<bool(TUzytkownik& user)> EdytujUzytkownikaProc;

// The start of the contractor units: the two record classes, the bank-name hook and the own
// company as the sender of new issued records.
void ZainstalujKontrahentow();
