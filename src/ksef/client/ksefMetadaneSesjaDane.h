#pragma once
// The captured answers of the login endpoints of the web application (token, user info,
// authorisation result, SSO login, token redeem) and the records they share with the
// web-application session. No answer path fills the authentication fields yet: their
// descriptions show only their fixed words.
#include "core/woxTypes.h"
#include "ksef/client/ksefMetadaneSesjaNav.h"

struct TDaneAuthPara {
    QString Rodzaj;
    QString Wartosc;
};

struct TLogowanie {
    QString Profil;
    QString Usluga;
    QString Podmiot;
    TDateTime DataCzas = 0;
};

struct TZalogowany {
    QString Id;
    QString Imie;
    QString Nazwisko;
    TDateTime DataCzas = 0;
};

struct TTokenJWT {
    QString Czesc1, Czesc2, Czesc3, Czesc4;
    QString Tekst() const;   // the fourth and the third, joined by a blank
};

class TAuthLoginSSO : public TDaneKSEF {
    WOX_CLASS(TAuthLoginSSO, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    QString NumerReferencyjny;
    void Opis(QString& Tekst) const override;
};

class TAuthResult : public TDaneKSEF {
    WOX_CLASS(TAuthResult, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    bool PobranoToken = false;
    int Kod = 0;
    QString Metoda;
    void Opis(QString& Tekst) const override;
    void Kontekst(QString& Tekst) const override { Tekst = QStringLiteral("-"); }
};

class TAuthTokenRedeem : public TDaneKSEF {
    WOX_CLASS(TAuthTokenRedeem, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    QString Sposob;
    TDaneAuthPara Powiazanie, KontekstAuth, Podmiot;
    bool WgUprawnien = false;
    void Opis(QString& Tekst) const override;
};

class TConnectToken : public TDaneKSEF {
    WOX_CLASS(TConnectToken, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    qint64 WaznoscSek = 0;
    QString Rodzaj;
    TTokenJWT Token1, Token2;
    void Opis(QString& Tekst) const override;
    void Kontekst(QString& Tekst) const override { Tekst = QStringLiteral("-"); }
};

class TConnectUserInfo : public TDaneKSEF {
    WOX_CLASS(TConnectUserInfo, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    TLogowanie Logowanie;
    TZalogowany Zalogowany;
    void Opis(QString& Tekst) const override;
};
