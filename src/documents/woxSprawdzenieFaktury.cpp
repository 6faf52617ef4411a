/*
 * Checks a document before issue and gathers the findings as text for the user. SprawdzPoprawnosc
 * appends each finding to Powod and goes on, so one pass reports them all, and Ok is read at the
 * end from whether that text stayed empty. A draft passes at once. A document imported from KSeF
 * skips the checks of lines, parties' details and total, but not those of the issue date, the
 * empty buyer and the FP marking.
 */
#include "documents/woxSprawdzenieFaktury.h"

#include "core/woxDaneTeksty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/Wox_dm.h"
#include "store/woxOpisDanych.h"

#include <QRegularExpression>

namespace {

const QString sprCrlf = QStringLiteral("\r\n");

QString wNawiasach(const QString& s) { return QLatin1Char('(') + s + QLatin1Char(')'); }

// The finding on a party's name, empty when the name is clean.
QString uwagaONazwie(const QString& etykieta, const TDane* dane)
{
    const QString nazwa = SafeDaneNazwa(dane);
    QString znalezione;
    // FindChars also hands back the characters it found, which the message quotes after the name.
    if (!FindChars(nazwa, &znalezione, NiedozwoloneZnakiNazwy()))
        return QString();
    return JoinValues(QStringLiteral(" "), {etykieta, wNawiasach(nazwa),
                                            QStringLiteral(" zawiera niedozwolone znaki lub białe znaki"),
                                            wNawiasach(znalezione), QStringLiteral(".")});
}

} // namespace

QString NiedozwoloneZnakiNazwy() { return QStringLiteral("`*$<>\r\n\t"); }

void TFaktura::SprawdzPoprawnosc(TSprawdzenie& wynik)
{
    wynik.Powod.clear();
    wynik.Ok = true;
    // The result is reset before this exit, so a draft does not keep findings from an earlier
    // check.
    if (Brudnopis())
        return;
    QString& tekst = wynik.Powod;
    const bool zaliczkowa = JestKlasy("TFaZaliczkowa");
    // Corrections, advance invoices and invoices closing advances may have quantities and a total
    // of zero or less. The price check below does not use this exemption.
    const bool bezWartosci = Korekta() || zaliczkowa || ZamykajacaZaliczki();
    if (!ImportKSEF()) {
        for (int i = 0; i < IlePozycji(); ++i) {
            TTowar* t = Pozycja(i);
            if (!t)
                continue;
            // Numbered by place in the document, so a skipped empty slot still takes a number.
            const int nr = i + 1;
            if (!(t->Ilosc() > Currency()) && !bezWartosci && !t->Zaliczka())
                AddLine(tekst, JoinValues(QStringLiteral(" "), {QStringLiteral("Pozycja"), nr, wNawiasach(t->Nazwa()),
                                                                QStringLiteral("nie zawiera poprawnej ilości"),
                                                                wNawiasach(MoneyText(false, t->Ilosc()))}));
            if (!(t->Cena() > Currency()))
                AddLine(tekst, JoinValues(QStringLiteral(" "), {QStringLiteral("Pozycja"), nr, wNawiasach(t->Nazwa()),
                                                                QStringLiteral("nie zawiera poprawnej ceny"),
                                                                wNawiasach(MoneyText(true, t->Cena()))}));
        }
        const bool sprzedaz = DokSprzedazy();
        TSprawdzDane strona;
        // The flag is opposite for the two parties: true for the seller on a sales document, true
        // for the buyer on any other.
        SprawdzDane(SprzedawcaIfAny(), sprzedaz, strona);
        if (!strona.OK)
            AppendSep(tekst, strona.Uwagi, QStringLiteral(", "));
        TSprawdzDane kupujacy;
        SprawdzDane(NabywcaIfAny(), !sprzedaz, kupujacy);
        if (!kupujacy.OK)
            AppendSep(tekst, kupujacy.Uwagi, QStringLiteral(", "));
        AddLine(tekst, uwagaONazwie(QStringLiteral("Nazwa nabywcy "), NabywcaIfAny()));
        // The buyer's name is checked on every kind that gets here, the seller's on sales
        // documents alone.
        if (sprzedaz)
            AddLine(tekst, uwagaONazwie(QStringLiteral("Nazwa sprzedawcy "), SprzedawcaIfAny()));
        const bool maWartosc = sprzedaz || JestKlasy("TFaZakupKoszt") || JestKlasy("TFakturaRR");
        if (maWartosc && !bezWartosci && !(Brutto() > Currency()))
            AddLine(tekst, QStringLiteral("Dokument powinien mieć wartość większą od zera."));
    }
    if (DataWystawienia() == 0)
        AddLine(tekst, QStringLiteral("Dokument powinien mieć datę wystawienia."));
    if (!JestKlasy("TParagon") && IsDaneEmpty(NabywcaIfAny()))
        AddLine(tekst, QStringLiteral("Dane kontrahenta nie powinny być puste."));
    // The marking and the fiscalised state must agree in both directions; at most one of the two
    // messages can appear.
    const bool fp = MaOznaczenie(GTU(), QStringLiteral("FP"));
    if (!fp && Zafiskalizowana())
        AddLine(tekst, QStringLiteral("Faktura zafiskalizowana powinna być oznaczona kodem FP."));
    if (fp && !Zafiskalizowana())
        AddLine(tekst, QStringLiteral("Faktura z kodem FP powinna być oznaczona jako zafiskalizowana."));
    wynik.Ok = tekst.isEmpty();
}
