/*
 * Markings travel as one whitespace-separated string, and GTU codes in it are compared by group
 * number, so "06" and "GTU_06" count as equal. On that reading rest the canonical spelling, the
 * merging of a document's codes with those of its lines, and the annex-15 test of a line. The
 * split-payment check combines that line test with the document's kind, buyer and total. When it
 * holds, the last function sets the flag on the invoice and shows the user the reason the check
 * composed.
 */
#include "documents/woxOznaczeniaGTU.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "registers/algoPodatkowe.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

QStringList gtuSlowa(const QString& oznaczenia)
{
    static const QRegularExpression biale(QStringLiteral("\\s+"));
    return oznaczenia.split(biale, Qt::SkipEmptyParts);
}

// Above this total due (in złoty) an invoice of annex-15 goods to a taxpayer must be paid so.
const Currency gtuProgMPP = Currency::fromInt(15000);

} // namespace

QString KodGTU(int numer)
{
    if (numer < 1 || numer > 13)
        return QString();
    return QStringLiteral("GTU_%1").arg(numer, 2, 10, QLatin1Char('0'));
}

int NumerGTU(const QString& oznaczenie)
{
    // Text from the first "=" on is ignored and case does not matter: "gtu_06=x" becomes "GTU_06",
    // then "06", and gives 6. "GTU_14" has two digits but falls outside the range and gives 0.
    QString kod = oznaczenie.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
    if (kod.startsWith(QStringLiteral("GTU_")))
        kod.remove(0, 4);
    // exactly two digits: "6" or "006" is no code of the list
    if (kod.size() != 2 || !kod.at(0).isDigit() || !kod.at(1).isDigit())
        return 0;
    const int n = kod.toInt();
    return n >= 1 && n <= 13 ? n : 0;
}

bool MaGTU(const QString& oznaczenia, int numer)
{
    // Without this test a numer of 0 would match any marking that is no GTU code, since NumerGTU
    // returns 0 for those.
    if (numer < 1 || numer > 13)
        return false;
    for (const QString& s : gtuSlowa(oznaczenia))
        if (NumerGTU(s) == numer)
            return true;
    return false;
}

QString OznaczeniaKanoniczne(const QString& oznaczenia)
{
    QStringList wynik;
    QList<int> byly;
    for (const QString& s : gtuSlowa(oznaczenia)) {
        const int n = NumerGTU(s);
        // Markings that are no GTU code are kept even when repeated; only codes are reduced to
        // their first occurrence. "06 MPP GTU_06" becomes "GTU_06 MPP".
        if (n == 0) {
            wynik << s;
        } else if (!byly.contains(n)) {
            byly << n;
            wynik << KodGTU(n);
        }
    }
    return wynik.join(QLatin1Char(' '));
}

QString OznaczeniaDokumentuIPozycji(const TFaktura& dokument)
{
    QString wynik = OznaczeniaKanoniczne(dokument.GTU());
    QList<int> zPozycji;
    for (int i = 0; i < dokument.IlePozycji(); ++i)
        if (const TTowar* t = dokument.Pozycja(i))
            for (int n = 1; n <= 13; ++n)
                if (MaGTU(t->GTU(), n) && !zPozycji.contains(n))
                    zPozycji << n;
    // Codes were gathered in line order. With "MPP 06" on the document and lines carrying 07, 06
    // and 01, the result is "MPP GTU_06 GTU_01 GTU_07".
    std::sort(zPozycji.begin(), zPozycji.end());
    for (int n : zPozycji)
        if (!MaGTU(wynik, n))
            wynik += (wynik.isEmpty() ? QString() : QStringLiteral(" ")) + KodGTU(n);
    return wynik;
}

bool PozycjaZZalacznika15(const TTowar& pozycja)
{
    const QString o = pozycja.GTU();
    return MaGTU(o, 5) || MaGTU(o, 6) || MaOznaczenie(o, QStringLiteral("P_12_Zal_15"));
}

bool WymaganaPodzielonaPlatnosc(const TFaktura& d, QString* powod)
{
    if (powod)
        powod->clear();
    if (d.Brudnopis() || d.JestProForma() || d.Korekta() || d.OdwrotneObciazenie() || !d.DokSprzedazy())
        return false;
    const TDane* nabywca = d.Nabywca();
    if (!nabywca || !SprawdzNIP(nabywca->NIP()))
        return false;
    // The first annex line with non-zero VAT is enough, and its name goes into the reason.
    const TTowar* pozycja = nullptr;
    for (int i = 0; i < d.IlePozycji() && !pozycja; ++i)
        if (const TTowar* t = d.Pozycja(i); t && PozycjaZZalacznika15(*t) && !t->VATnaFakturze().isZero())
            pozycja = t;
    if (!pozycja)
        return false;
    // the document's totals are in złoty, a foreign-currency invoice's at its own rate
    const Currency razem = d.Brutto();
    // The whole invoice's total counts, not just the annex lines; exactly 15 000 does not require
    // the mark.
    if (!(razem > gtuProgMPP))
        return false;
    if (powod)
        *powod = QStringLiteral("Kwota należności ogółem (%1 zł) przekracza 15 000 zł, faktura obejmuje towary lub usługi "
                                "z załącznika nr 15 do ustawy o VAT (%2), a nabywca jest podatnikiem VAT (NIP %3).")
                     .arg(FormatAmount(razem, 2), pozycja->Nazwa().trimmed(), nabywca->NIP().trimmed());
    return true;
}

bool OznaczPodzielonaPlatnosc(TFaktura& d)
{
    // An invoice already marked is left alone without a message, and the mark is never removed
    // here.
    if (d.MPP())
        return false;
    QString powod;
    if (!WymaganaPodzielonaPlatnosc(d, &powod))
        return false;
    d.SetMPP(true);
    MsgInfoJoin({QStringLiteral("Faktura musi mieć oznaczenie \u201emechanizm podzielonej płatności\u201d: zostało ustawione."),
                 QStringLiteral("\r\n"), powod});
    return true;
}
