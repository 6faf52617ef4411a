/*
 * Turns a document into what its printout shows: the tables of lines and VAT rates, the payment QR
 * text, dates, titles and amounts. A table is a list of strings, one per row, with cells parted by
 * a bar and formatting tags such as <right> and <br> inside them. TabelaPozycji puts the heading
 * from NaglowekTabeliPozycji above the rows each TTowar writes for itself, so heading and rows
 * must agree on columns and their order. The small yes-or-no methods decide which columns and
 * notes appear, often by joining a numbered option with a search through the lines.
 */
#include "documents/woxTabeleWydruku.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxZmiennePozycji.h"
#include "printing/qr/woxKodQR.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"

#include <QDir>
#include <QVector>

namespace {

// Words of a header cell joined with blanks, empty ones left out.
QString twKomorka(const WoxValues& slowa) { return JoinScalarValues(slowa); }

QString twV(const TFaktura& d) { return d.JestKlasy("TFakturaRR") ? QStringLiteral("ZZP") : QStringLiteral("VAT"); }

// Two lines in one cell; the first bold when asked.
QString twDwieLinie(const QString& pierwsza, const QString& druga, bool pogrubiona)
{
    const QString gora = pogrubiona ? QStringLiteral("<b>") + pierwsza + QStringLiteral("</b>") : pierwsza;
    return druga.isEmpty() ? gora : gora + QStringLiteral("<br>") + druga;
}

bool twSprzedazZakupLubRR(const TFaktura& d)
{
    return d.DokSprzedazy() || d.JestKlasy("TFaZakupKoszt") || d.JestKlasy("TFakturaRR");
}

// The złoty rows of a rate table are printed for a currency document with VAT, or always
// with the full conversion switched on.
bool twWierszeWZlotych(TFaktura& d)
{
    // With option 161 off, a currency document without VAT gets no złoty rows, as there is no tax
    // to convert.
    return d.Waluta() != 0 && (!d.SumaWalutowaStawek().VAT.isZero() || OpcjaFlaga(161));
}

} // namespace

QString TekstKoduQRPlatnosci(const QString& nip, const QString& konto, Currency doZaplaty, const QString& nazwa,
                             const QString& tytul)
{
    // Any failed check gives an empty text, which means no code: a wrong account or tax number, a
    // blank title, or nothing left to pay.
    if (!SprawdzNRB(konto) || !SprawdzNIP(nip) || tytul.trimmed().isEmpty() || doZaplaty <= Currency())
        return {};
    // the sales invoice leaves the country code empty
    return ZlozTekstKoduQR(nip, QString(), konto, doZaplaty, nazwa, tytul);
}

bool TFaktura::GetDrukowacKurs()
{
    // Option 157 is needed in every case; option 161 only stands in for the missing VAT amount.
    return Waluta() != 0 && !Kurs().isZero() && (!VAT().isZero() || OpcjaFlaga(161)) && OpcjaFlaga(157) &&
           twSprzedazZakupLubRR(*this);
}

TTabelaWydruku TFaktura::NaglowekTabeliPozycji()
{
    const QString suf = DopisekWaluty();
    const QString nb = WgCenBrutto() ? QStringLiteral("brutto") : QStringLiteral("netto");
    const QString nb2 = WgCenBrutto() ? QStringLiteral("netto") : QStringLiteral("brutto");
    const QString v = twV(*this);
    const QString kod = DrukowacEAN() ? QStringLiteral("[kod]") : QString();
    const QString r = QStringLiteral("<right>");
    QStringList k;
    // The first fitting layout is used: without prices, warehouse and stock-taking documents, with
    // VAT columns, and last the one for documents without a VAT column. A change to a layout has
    // to be matched in the rows the lines write, or the values slide under the wrong headings.
    if (!GetDrukujCeny()) {
        k << QStringLiteral("lp") << twKomorka({kod, QStringLiteral("nazwa")}) << twKomorka({r, QStringLiteral("ilość")})
          << QStringLiteral("miara");
    } else if (JestKlasy("TFaMagazynowa") || JestKlasy("TFaRemanentowa")) {
        k << QStringLiteral("lp");
        if (DrukowacEAN())
            k << QStringLiteral("kod");
        k << QStringLiteral("nazwa") << twKomorka({r, QStringLiteral("ilość")}) << QStringLiteral("miara")
          << QStringLiteral("cena") << QStringLiteral("wartość");
    } else if (GetMaKolumneVAT()) {
        k << QStringLiteral("lp") << twKomorka({kod, QStringLiteral("nazwa")}) << twKomorka({r, QStringLiteral("ilość")})
          << QStringLiteral("miara") << twKomorka({r, QStringLiteral("cena"), QStringLiteral("<br>"), nb, suf});
        if (GetMaPozycjezRabatemProcentowym()) {
            k << twKomorka({r, QStringLiteral("rabat"), QStringLiteral("<br>"), QStringLiteral("%")});
            k << twKomorka({r, QStringLiteral("cena"), QStringLiteral("<br>"), QStringLiteral("jedn."), suf});
        }
        // the columns in the order and on the conditions of the line's own row (TTowar::TabelaWiersz):
        // the amount discount before the value, the line's VAT only when the row writes it
        if (GetMaPozycjezRabatemKwotowym())
            k << twKomorka({r, QStringLiteral("rabat"), QStringLiteral("<br>"), QStringLiteral("kwotowy")});
        k << twKomorka({r, QStringLiteral("wartość"), QStringLiteral("<br>"), nb, suf});
        k << twKomorka({r, QStringLiteral("stawka"), QStringLiteral("<br>"), v});
        if (VATodPozycji() && !JestKlasy("TFaVATmarza") && !(WgCenBrutto() && JestProForma())) {
            k << twKomorka({r, QStringLiteral("kwota"), QStringLiteral("<br>"), v, suf});
            k << twKomorka({r, QStringLiteral("wartość"), QStringLiteral("<br>"), nb2, suf});
        }
    } else {
        // The price is labelled gross only on a pro forma by gross prices that has no VAT;
        // otherwise the word is left out and the cell says just "cena".
        const bool cenaBrutto = WgCenBrutto() && JestProForma() && VAT().isZero();
        k << QStringLiteral("lp") << twKomorka({kod, QStringLiteral("nazwa")}) << twKomorka({r, QStringLiteral("ilość")})
          << QStringLiteral("miara")
          << twKomorka({r, QStringLiteral("cena"), cenaBrutto ? QStringLiteral("brutto") : QString()});
        if (GetMaPozycjezRabatemProcentowym()) {
            k << twKomorka({r, QStringLiteral("rabat"), QStringLiteral("<br>"), QStringLiteral("%")});
            k << twKomorka({r, QStringLiteral("cena"), QStringLiteral("<br>"), QStringLiteral("jednostkowa"), suf});
        }
        if (GetMaPozycjezRabatemKwotowym())
            k << twKomorka({r, QStringLiteral("rabat"), QStringLiteral("<br>"), QStringLiteral("kwotowy")});
        k << twKomorka({r, QStringLiteral("wartość"), suf});
    }
    // Added after the layout is chosen, so the weight is the last column whichever branch ran.
    if ((JestKlasy("T_WZ") || JestKlasy("T_PZ")) && OpcjaFlaga(164))
        k << twKomorka({r, QStringLiteral("waga")});
    TTabelaWydruku t;
    t.Ok = true;
    t.Wiersze << k.join(QLatin1Char('|'));
    return t;
}

TTabelaWydruku TFaktura::TabelaPozycji()
{
    TTabelaWydruku t;
    t.Ok = true;
    const TTabelaWydruku naglowek = NaglowekTabeliPozycji();
    if (naglowek.Ok)
        t.Wiersze << naglowek.Wiersze;
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* linia = Pozycja(i);
        if (!linia)
            continue;
        TWierszTabeli w;
        linia->TabelaWiersz(w);
        // A line may write several rows, and each gets the same number in front, under the
        // heading's "lp". An empty slot is skipped but keeps its number: slots 1 and 3 filled
        // print as 1 and 3.
        for (const QString& wiersz : w.Wiersze)
            t.Wiersze << QStringLiteral("<right>") + QString::number(i + 1) + QLatin1Char('|') + wiersz;
    }
    return t;
}

TTabelaWydruku TFaktura::TabelaStawekVAT()
{
    TTabelaWydruku t;
    // A receipt has no rate table, so t goes back without rows and without Ok being set.
    if (JestKlasy("TParagon"))
        return t;
    const QString v = twV(*this);
    QStringList w;
    w << QStringList{QStringLiteral("stawka ") + v, QStringLiteral("wartość netto"), QStringLiteral("kwota ") + v,
                     QStringLiteral("wartość brutto")}
             .join(QLatin1Char('|'));
    const bool zlote = twWierszeWZlotych(*this);
    const bool pelne = OpcjaFlaga(161);
    // The VAT cell is filled every time, net and gross only under full conversion. The unused
    // cells stay as empty ones, so the row keeps four cells and the VAT stays under its heading.
    auto wierszZlotych = [pelne](Currency netto, Currency vat, Currency brutto) {
        return QStringList{QString(),
                           QStringLiteral("<I>") + (pelne ? ZlotyText(false, netto) + QLatin1Char('*') : QString()),
                           QStringLiteral("<I>") + ZlotyText(false, vat) + QLatin1Char('*'),
                           QStringLiteral("<I>") + (pelne ? ZlotyText(false, brutto) + QLatin1Char('*') : QString())}
            .join(QLatin1Char('|'));
    };
    // Totals of the rows printed below, kept apart for the document's currency and for złoty.
    Currency sN, sV, sB, zN, zV, zB;
    for (int i = 0; i < IleStopki(); ++i) {
        TPodsumowanieStawek* s = Stawka(i);
        if (!s)
            continue;
        w << QStringList{VatRateText(s->StawkaVAT), TekstKwoty(s->WalutaNetto), TekstKwoty(s->WalutaVAT),
                         TekstKwoty(s->WalutaBrutto)}
                 .join(QLatin1Char('|'));
        sN += s->WalutaNetto;
        sV += s->WalutaVAT;
        sB += s->WalutaBrutto;
        if (zlote) {
            w << wierszZlotych(s->Netto, s->VAT, s->Brutto);
            zN += s->Netto;
            zV += s->VAT;
            zB += s->Brutto;
        }
    }
    w << QStringList{QStringLiteral("RAZEM"), TekstKwoty(sN), TekstKwoty(sV), TekstKwoty(sB)}.join(QLatin1Char('|'));
    if (zlote)
        w << wierszZlotych(zN, zV, zB);
    // Right-aligns each cell by putting the tag at the start of the row and after each bar: "a|b"
    // becomes "<right>a|<right>b". It has to run after the last row is added.
    for (QString& wiersz : w)
        wiersz = QStringLiteral("<right>") + wiersz.replace(QLatin1Char('|'), QStringLiteral("|<right>"));
    t.Ok = true;
    t.Wiersze = w;
    return t;
}

TTabelaWydruku TFaktura::TabelaStawekVATKorekty()
{
    const QString v = twV(*this);
    const QString sep = QStringLiteral(" | ");
    const QString r = QStringLiteral("<right>");
    QStringList w;
    w << QStringList{QStringLiteral("<right>różnica w stawce ") + v, QStringLiteral("<right>wartość netto"),
                     QStringLiteral("<right>kwota ") + v, QStringLiteral("<right>wartość brutto")}
             .join(sep);
    const bool zlote = twWierszeWZlotych(*this);
    const bool pelne = OpcjaFlaga(161);
    // A collective correction has no single corrected invoice, so its rows take the values before
    // correction from the rate entry itself.
    TFaktura* korygowana = KorektaZbiorcza() ? nullptr : FakturaKorygowana();
    for (int i = 0; i < IleStopki(); ++i) {
        TPodsumowanieStawek* s = Stawka(i);
        if (!s)
            continue;
        QStringList k;
        if (zlote) {
            k << r + VatRateText(s->StawkaVAT);
            const Currency roznice[3] = {s->WalutaNetto - s->WalutaNettoPrzedKorekta, s->WalutaVAT - s->WalutaVATPrzedKorekta,
                                         s->WalutaBrutto - s->WalutaBruttoPrzedKorekta};
            const Currency zl[3] = {s->Netto - s->PrzedKorektaNetto, s->VAT - s->PrzedKorektaVAT,
                                    s->Brutto - s->PrzedKorektaBrutto};
            for (int j = 0; j < 3; ++j) {
                // Index 1 is the VAT, which gets its złoty line in any case; net and gross get one
                // only under full conversion.
                const bool zDrugaLinia = j == 1 || pelne;
                k << r + twDwieLinie(TekstKwoty(roznice[j]), zDrugaLinia ? ZlotyTextNZ(zl[j]) + QLatin1Char('*') : QString(),
                                     false);
            }
        } else if (TPodsumowanieStawek* p = korygowana ? korygowana->StawkaWgStawkiVAT(s->StawkaVAT) : nullptr) {
            // In home currency the difference is measured against the same rate on the corrected
            // invoice: 80 net now and 100 there print as -20.
            k << r + VatRateText(s->StawkaVAT) << r + ZlotyText(false, s->Netto - p->Netto)
              << r + ZlotyText(false, s->VAT - p->VAT) << r + ZlotyText(false, s->Brutto - p->Brutto);
        } else {
            // The star marks a rate for which no entry of a corrected invoice was found; the
            // differences then come from the values before correction kept in this document's own
            // entry.
            k << QStringLiteral("<right>*") + VatRateText(s->StawkaVAT)
              << r + TekstKwoty(s->WalutaNetto - s->WalutaNettoPrzedKorekta)
              << r + TekstKwoty(s->WalutaVAT - s->WalutaVATPrzedKorekta)
              << r + TekstKwoty(s->WalutaBrutto - s->WalutaBruttoPrzedKorekta);
        }
        w << k.join(sep);
    }
    // The closing row shows the document's own sums after correction, not the sum of the
    // differences above it.
    if (Waluta() != 0) {
        const TSumyPozycji suma = SumaWalutowaStawek();
        w << QStringList{QStringLiteral("<right><b>RAZEM:"), r + TekstKwoty(suma.Netto),
                         r + twDwieLinie(TekstKwoty(suma.VAT), ZlotyTextNZ(VAT()) + QLatin1Char('*'), true),
                         r + TekstKwoty(suma.Brutto)}
                 .join(sep);
    } else {
        w << QStringLiteral("<right><b>RAZEM:|<right>") + ZlotyText(false, Netto()) + sep + r + ZlotyTextNZ(VAT()) + sep +
                 QStringLiteral("<right><b>") + ZlotyText(false, Brutto());
    }
    TTabelaWydruku t;
    t.Ok = true;
    t.Wiersze = w;
    return t;
}

// Under reverse charge the heading falls to the layout without rate and VAT columns.
bool TFaktura::GetMaKolumneVAT() const { return !OdwrotneObciazenie(); }
Currency TFaktura::GetIleMarzyNetto() { return Currency(); }
bool TFaktura::GetDrukujCeny() const { return true; }
bool TFaktura::GetDrukowacSlownie() const { return false; }
bool TFaktura::DrukowacWage() const { return false; }

QString TFaktura::GetQRcode()
{
    // The payment title is the document's name and number, so a document without a number gets no
    // code.
    if (Numer().isEmpty())
        return {};
    TDane* s = Sprzedawca();
    if (!SprawdzNRB(s->Konto()))
        return {};
    return TekstKoduQRPlatnosci(s->NIP(), KontoSprzedawcy(), DoZaplaty(), s->Nazwa(),
                                NazwaDokumentu() + QLatin1Char(' ') + Numer());
}

QString TFaktura::GetIloscStr()
{
    // Hundredths of a unit in 32 bits, as the sums were always kept; a larger quantity counts as 0.
    constexpr qint64 granica = 2147483647;
    // A shared working list, hence the Clear before use; nothing called in the loops may use the
    // same list. Its entries run parallel to sumy: the unit at index i has its sum at index i.
    TWoxStrings& jednostki = SharedStrings2();
    jednostki.Clear();
    QVector<qint64> sumy;
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* t = Pozycja(i);
        if (!t)
            continue;
        // Whole-number division cuts what is finer than a hundredth: 1.239 counts as 123
        // hundredths.
        qint64 setne = t->Ilosc().units() / 100;
        if (setne > granica || setne < -granica)
            setne = 0;
        // A unit seen for the first time gets an entry in both lists at once, which keeps the
        // indexes equal. Lines of 2 szt., 1.5 kg and 3 szt. end as two sums, 5 and 1.5.
        int at = jednostki.IndexOf(t->jm());
        if (at < 0) {
            at = jednostki.Add(t->jm());
            sumy.append(0);
        }
        sumy[at] += setne;
    }
    QStringList czesci;
    for (int i = 0; i < jednostki.Count(); ++i)
        czesci << NumberText(0, false, QChar(), double(sumy[i]) / 100.0) + QLatin1Char(' ') + jednostki[i];
    return czesci.join(QStringLiteral(", "));
}

TTowar* TFaktura::PozycjaZeStawka(Currency stawka) const
{
    // Several lines may share the rate; the first in document order is returned.
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && t->StawkaVAT() == stawka)
            return t;
    return nullptr;
}

bool TFaktura::GetMaPozycjezGTU()
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && !t->GTU().isEmpty())
            return true;
    return false;
}

bool TFaktura::MaPozycjezCN() const
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && !t->CN().isEmpty())
            return true;
    return false;
}

bool TFaktura::MaPozycjezWaga() const
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && (!t->WagaJednostkowa().isZero() || !t->WagaOpakowania().isZero()))
            return true;
    return false;
}

bool TFaktura::MaPozycjezEAN() const
{
    // An EAN field that holds a GUID is no barcode, so such lines alone do not bring up the code
    // column.
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && !t->EAN().isEmpty() && !IsGUIDText(t->EAN()))
            return true;
    return false;
}

// This and the two below need both the user's option and at least one line with the value, so no
// empty column is printed.
bool TFaktura::DrukowacGTU() { return OpcjaFlaga(155) && GetMaPozycjezGTU(); }
bool TFaktura::DrukowacEAN() { return MaPozycjezEAN() && OpcjaFlaga(151); }
bool TFaktura::DrukowacCN() { return MaPozycjezCN() && OpcjaFlaga(149); }

bool TFaktura::GetMaPozycjezRabatemProcentowym()
{
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* t = Pozycja(i);
        // A discount also shows as a discounted price that differs from the plain one, even with
        // the percent at 0. The values before correction count too, so a correction that removes a
        // discount still prints the columns.
        if (t && (t->RabatProcent() > Currency() || t->RabatPrzedKorektaProc() > Currency() ||
                  t->CenaPoRabacie() != t->Cena() || t->CenaPrzedKorektaPoRabacie() != t->CenaPrzedKorekta()))
            return true;
    }
    return false;
}

bool TFaktura::GetMaPozycjezRabatemKwotowym()
{
    // Here too a discount that stood only before the correction is enough for the column.
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && (!t->RabatKwotowy().isZero() || !t->RabatPrzedKorektaKwotowy().isZero()))
            return true;
    return false;
}

QString TFaktura::TekstKwoty(Currency kwota) const
{
    // Foreign-currency documents, and any document with option 224 on, get the bare number with
    // two decimals; otherwise the currency is written with the amount.
    if (Waluta() != 0 || OpcjaFlaga(224))
        return FormatAmount(kwota, 2, true);
    return CurrencyAmountText(Waluta(), false, kwota);
}

QString TFaktura::TekstCeny(Currency cena) const
{
    // Unlike TekstKwoty, the number of decimals is worked out from the price itself, since a unit
    // price may be finer than a hundredth.
    if (Waluta() != 0 || OpcjaFlaga(224))
        return FormatAmount(cena, ExactDecimals(cena, 2), true);
    return CurrencyAmountTextExact(Waluta(), cena);
}

QString TFaktura::TytulPlatnosci()
{
    QString s;
    if (SameTextEx(NazwaDokumentu(), QStringLiteral("Faktura VAT"))) {
        s = Numer();
    } else {
        QString numer = Numer();
        // On purchase documents and RR invoices the other party's number is used when it is filled
        // in; otherwise the document's own stays.
        if ((JestKlasy("TFaZakupKoszt") || JestKlasy("TFakturaRR")) && !NrObcegoDokumentu().isEmpty())
            numer = NrObcegoDokumentu();
        s = numer.isEmpty() ? NazwaDokumentu() : NazwaDokumentu() + QStringLiteral(" nr ") + numer;
    }
    // The due date is added only while something is left to pay.
    if (TerminPlatnosci() != 0 && DoZaplaty() > Currency())
        s += SafeFormat(QStringLiteral(" (termin %s)"), {DateTimeText(0, TerminPlatnosci())});
    return s;
}

QString TFaktura::TekstDatySprzedazy()
{
    if (JestKlasy("TFaRemanentowa"))
        return DataWgUstawien(DataSprzedazy());
    const bool rr = JestKlasy("TFakturaRR");
    if (!DokSprzedazy() && !JestKlasy("TFaZakupKoszt") && !rr)
        return {};
    // Neither the sale date nor the start of a period is set, so there is nothing to print.
    if (DataSprzedazy() == 0 && SprzedazOd() == 0)
        return {};
    // A sale date equal to the issue date is left out as a repetition. A sale period, option 165
    // or an RR invoice makes it print all the same.
    if (DataWystawienia() == DataSprzedazy() && SprzedazOd() == 0 && !OpcjaFlaga(165) && !rr)
        return {};
    // The month alone takes precedence over a period, so this test must stay ahead of the next
    // one.
    if (TylkoMiesiacSprzedazy())
        return MonthYearText(DataSprzedazy());
    if (SprzedazOd() != 0)
        return QStringLiteral("od ") + DataWgUstawien(SprzedazOd()) + QStringLiteral(" do ") + DataWgUstawien(DataSprzedazy());
    return DataWgUstawien(DataSprzedazy());
}

QString TFaktura::WspolnaJM()
{
    QString wynik;
    bool pierwsza = true;
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* t = Pozycja(i);
        if (!t)
            continue;
        if (pierwsza) {
            // Lines without a unit are passed over only until the first unit is found; after that
            // an empty unit counts as a different one. An empty unit followed by szt. gives szt.,
            // but szt. followed by an empty one gives no common unit.
            if (t->jm().isEmpty())
                continue;
            wynik = t->jm();
            pierwsza = false;
        } else if (t->jm() != wynik) {
            // The dash marks mixed units. No later line can bring a unit back, and the return
            // turns the mark into an empty text.
            wynik = QStringLiteral("-");
        }
    }
    return wynik == QStringLiteral("-") ? QString() : wynik;
}

int TFaktura::NumerObrazkaPlatnosci()
{
    // The tests run in order of precedence: with several forms of payment set, transfer wins over
    // card and card over cash. 0 means no picture.
    if (Przelew())
        return 275;
    if (Karta())
        return 276;
    if (Gotowka())
        return 273;
    return 0;
}

Currency TFaktura::GetSumaKosztowZakupuNetto()
{
    Currency s;
    // The costs are taken from the rate entries, not from the lines, so they are as current as
    // those entries.
    for (int i = 0; i < IleStopki(); ++i)
        if (TPodsumowanieStawek* p = Stawka(i))
            s += p->SumaCenZakupu;
    return s;
}

Currency TFaktura::GetSumaKosztowZakupuBrutto()
{
    // Each rate's cost is grossed up at its own rate before adding: 100 at 23 percent counts as
    // 123.
    Currency s;
    for (int i = 0; i < IleStopki(); ++i)
        if (TPodsumowanieStawek* p = Stawka(i))
            // an exempt or similar rate (a negative code) adds no VAT
            s += p->SumaCenZakupu + PercentOf(true, p->StawkaVAT, p->SumaCenZakupu);
    return s;
}

bool TFaktura::DrukowacZaplacono() const
{
    return twSprzedazZakupLubRR(*this) && OpcjaFlaga(180) && Zaplacono();
}

QString TFaktura::InformacjaoCenach() const
{
    if (!OpcjaFlaga(173))
        return {};
    // The two sentences are independent: either may stand alone, and with neither the text is
    // empty.
    return JoinScalarValues({WgCenBrutto() ? QStringLiteral("Dokument według cen brutto.") : QString(),
                             VATdlaKazdejPozycji() && !VAT().isZero()
                                 ? QStringLiteral("Kwotę podatku VAT wyliczono dla każdej pozycji dokumentu.")
                                 : QString()});
}

// Filled by the print engine; while it is empty, WybierzWzorzecWydruku falls back to the base
// class.
std::function<bool(TFaktura& Dokument)> DrukujFaktureHook;

bool TFaktura::WybierzWzorzecWydruku()
{
    // Without the print engine (a tool, a test of this area) the template road stays.
    if (!DrukujFaktureHook)
        return TFaBazowa::WybierzWzorzecWydruku();
    return DrukujFaktureHook(*this);
}

bool TFaktura::DrukujListPrzewozowy()
{
    // The template is looked for under this fixed name in the program's folder, so it must be
    // installed there.
    return DrukujZWzorca(QDir(ProgramFolder()).filePath(QStringLiteral("wzorzec_faktury_list_przewozowy.wox")));
}
