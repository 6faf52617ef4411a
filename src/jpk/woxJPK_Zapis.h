#pragma once
// What the JPK_FA, JPK_MAG and JPK_PKPIR writers share: the cleaning of free texts with its
// counter, the number and date forms of the files, the creation stamp and the notice about
// replaced characters.
#include "core/woxDefs.h"
#include "core/woxStatus.h"
#include "core/woxTypes.h"

#include <QString>

class TDane;
class QXmlStreamWriter;

// A file being written: the hourglass from the start, and at the end (also after a stop) the
// status bar cleared and the normal cursor back.
class TZapisPlikuJPK {
public:
    TZapisPlikuJPK() = default;
    ~TZapisPlikuJPK() { UkryjStatus(); }
    TZapisPlikuJPK(const TZapisPlikuJPK&) = delete;
    TZapisPlikuJPK& operator=(const TZapisPlikuJPK&) = delete;

private:
    TKlepsydra klepsydra_;
};

// Schema namespaces of the files.
extern const QString NsJPK_FA4;
extern const QString NsJPK_MAG1;
extern const QString NsJPK_PKPIR2;
extern const QString NsEtd2016;   // shared type definitions of JPK_MAG(1) and JPK_PKPIR(2)
extern const QString NsEtd2018;   // shared type definitions of JPK_FA(4)

// The texts of one file: every cleaned text counts its replaced and cut characters.
class TTekstyJPK {
public:
    // Line breaks, TAB, "|", quotes, apostrophes and grave accents become blanks, double
    // blanks shrink, the text is cut to 255 characters.
    QString czysty(const QString& tekst);
    // The cleaned text, or the fallback when nothing is left.
    QString czystyLub(const QString& tekst, const QString& zastepczy)
    {
        const QString c = czysty(tekst);
        return c.isEmpty() ? zastepczy : c;
    }
    int zamienione = 0;
};

// "2026-03-10".
QString DataJPK(TDateTime d);
// The creation stamp: the current moment in UTC, "2026-03-10T08:30:15Z".
QString DataWytworzeniaJPK();
// Amounts with two decimals, always: "100.00", "-1.50".
QString KwotaJPK2(Currency kwota);
// A quantity as stored (four decimals at most), at least two decimals: "2.50", "0.125".
QString IloscJPK2(Currency ilosc);
// JPK_FA quantities: a whole number as such ("5", "-5"), else as IloscJPK2.
QString IloscJPK_FA(Currency ilosc);
// The rate of a line as JPK_FA writes it ("23", "22" for 22.5, "zw", "np", "oo", "0" for
// intra-EU supply); empty for a code the file has no value for.
QString StawkaJPK_FA(Currency stawka);
// "Zamieniłem 3 znaki na bezpieczną spację." with the advice that follows it.
QString KomunikatZamienionychZnakow(int ile);
// Podmiot1 of JPK_MAG(1) and JPK_PKPIR(2) from the own company; the address elements carry
// the etd prefix when adresEtd is set. REGON is optional and left out when empty.
void PodmiotJPK(QXmlStreamWriter& x, const TDane& d, TTekstyJPK& t, bool adresEtd);
