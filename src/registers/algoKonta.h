#pragma once
// Bank account numbers: NRB and IBAN checks (ISO 13616, MOD 97-10), their written groups and
// parts, the state-assigned tax and social-insurance accounts and the payment card check (Luhn).
// The payment QR text is not built here: every caller uses the one builder of the printing
// unit (ZlozTekstKoduQR in printing/qr), so the QR layout lives in one place.
#include "core/woxTypes.h"

#include <QString>

struct TBankSkladnikiNumeruKonta {
    QString Kontrolne;
    QString NumerBanku;
    QString NumerRachunku;
    bool PelnyNumer = false;
    bool NumerOdBanku = false;
    bool ZnanyBank = false;
};

// A Polish account: 26 digits, or 28 characters as an IBAN with its country letters.
bool SprawdzNRB(const QString& Text, bool Raw = false);
// An IBAN of any country (blanks removed): country letters, check digits, mod 97 equal to 1.
bool SprawdzIBAN(const QString& Text);
QString CyfryIBAN(const QString& Text);
int Modulo97(const QString& Digits);

QString FormatujNRB(const QString& Text);
QString FormatujKonto(const QString& Text);
TBankSkladnikiNumeruKonta RozbierzNRB(const QString& Text);
bool SprawdzNumerRozliczeniowy(const QString& Text);
QString UzupelnijNRB(const QString& Text);

QString KontoZUS(const QString& NIP, const QString& Kod);
bool JestKontemZUS(const QString& Account);
QString MikrorachunekPodatkowy(const QString& Identyfikator, bool ZPESEL);


bool SprawdzKarte(const QString& Text);
