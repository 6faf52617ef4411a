/*
 * Turns a recorded invoice metadata query and its answer into typed fields and a list of invoices,
 * and answers questions about that list. Przetworz has to run first: it fills the query fields,
 * invoices and Blad, which the description, number lists, context and sums then only read. A
 * rejected answer leaves invoices empty and the reason in Blad. MetadaneZJSON stands apart and
 * reads the JSON of a single invoice, without touching an object's state.
 */
#include "ksef/exchange/daneKsefMetadaneFaktur.h"

#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxJson.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxSlownie.h"
#include "core/woxStrings.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/exchange/ksefFakturaKSEF.h"

#include <QSet>
#include <algorithm>
#include <initializer_list>

WOX_DEFINE_CLASS(TMetadaneFaktur)

namespace {

// Gives the position of a text in a table, or 0 when it is not there. The first entry only holds
// place 0 and is not compared, so with {"", "Asc", "Desc"} "Desc" gives 2, while "desc" and an
// empty text give 0. Reordering a table changes the stored numbers.
int mdfPozycja(const QString& tekst, std::initializer_list<const char*> tabela)
{
    int i = 0;
    for (const char* t : tabela) {
        if (i > 0 && tekst == QLatin1String(t))
            return i;
        ++i;
    }
    return 0;
}

// podmioty compares this number with the tpSubject constants, so the table must keep their order.
int mdfPodmiot(const QString& t) { return mdfPozycja(t, {"", "Subject1", "Subject2", "Subject3", "SubjectAuthorized"}); }

bool mdfTak(const QString& t) { return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

// A sorted list without repeats, handed over only when it holds something.
TNumeryKSEF mdfNumery(const QSet<QString>& zbior)
{
    TNumeryKSEF r;
    if (zbior.isEmpty())
        return r;
    // A set has no fixed order; sorting makes the same numbers come out as the same list each
    // time.
    QStringList l(zbior.begin(), zbior.end());
    l.sort();
    r.Jest = true;
    r.Lista = std::make_unique<QStringList>(std::move(l));
    return r;
}

QString mdfParametr(const std::optional<QStringList>& parametry, const QString& nazwa)
{
    if (!parametry)
        return {};
    // The equals sign is part of the key, so a name that merely begins another one does not match:
    // "pageSize=100" answers to "pageSize" but not to "page". The first match wins.
    const QString klucz = nazwa + QLatin1Char('=');
    for (const QString& p : *parametry)
        if (p.startsWith(klucz))
            return p.mid(klucz.size());
    return {};
}

} // namespace

void TMetadaneFaktur::Przetworz()
{
    const std::optional<QStringList>& parametry = Parametry;
    const std::optional<QStringList>& zapytanie = DaneZapytania;
    const std::optional<QStringList>& odpowiedz = DaneOdpowiedzi;
    // Everything taken from the answer is reset first, so a second run does not add to the old
    // rows and an early return leaves no stale values.
    hasMore = isTruncated = false;
    permanentStorageHwmDate = 0;
    invoices.clear();
    Blad.clear();
    Ostrzezenie = false;

    // A missing or non-numeric parameter ends as 0, which for pageOffset is also the first page.
    pageOffset = mdfParametr(parametry, QStringLiteral("pageOffset")).toInt();
    pageSize = mdfParametr(parametry, QStringLiteral("pageSize")).toInt();
    sortOrder = mdfPozycja(mdfParametr(parametry, QStringLiteral("sortOrder")), {"", "Asc", "Desc"});

    const auto z = [&zapytanie](const char* sciezka) { return Wartosc(zapytanie, QString::fromLatin1(sciezka)); };
    subjectType = mdfPodmiot(z("subjectType"));
    dateFrom = CzasZKSEF(z("dateRange/from"));
    dateTo = CzasZKSEF(z("dateRange/to"));
    // Stays 0 when the query names no date type or one outside the rdIssue to rdPermanentStorage
    // range.
    dateType = 0;
    for (int r = rdIssue; r <= rdPermanentStorage; ++r)
        if (z("dateRange/dateType") == QLatin1String(NazwaRodzajuDatyKSEF(r)))
            dateType = r;
    restrictToPermanentStorageHwmDate = mdfTak(z("dateRange/restrictToPermanentStorageHwmDate"));
    ksefNumber = z("ksefNumber");
    invoiceNumber = z("invoiceNumber");
    amountType = mdfPozycja(z("amount/type"), {"", "Brutto", "Netto", "VAT"});
    // A bound that is absent reads as zero, the same as a bound of 0 given in the query.
    amountFrom = StrToMoneyDef(z("amount/from"), Currency());
    amountTo = StrToMoneyDef(z("amount/to"), Currency());
    sellerNip = z("sellerNip");
    buyerIdentifierType = mdfPozycja(z("buyerIdentifier/type"), {"", "Nip", "VatUe", "Other", "None"});
    buyerIdentifierValue = z("buyerIdentifier/value");
    invoicingMode = mdfPozycja(z("invoicingMode"), {"", "Online", "Offline"});
    isSelfInvoicing = mdfTak(z("isSelfInvoicing"));
    hasAttachment = mdfTak(z("hasAttachment"));

    if (!odpowiedz) {
        // an answer that came but is no JSON is said to be so, not read as an empty list
        QStringList linie;
        if (!Odpowiedz.trimmed().isEmpty())
            Blad = CzytajOdpowiedzJSON(Odpowiedz, QString(), linie);
        // The text was parsed without an error and still gave no fields, so it gets a message of
        // its own. A blank answer passes both tests and leaves Blad empty with no invoices.
        if (Blad.isEmpty() && !Odpowiedz.trimmed().isEmpty())
            Blad = QStringLiteral("odpowiedź nie jest obiektem JSON");
        return;
    }
    // The rows as the client reads a metadata answer: a list as long as what arrived.
    TMetaFaktury wiersze;
    wiersze.WczytajOdpowiedz(*odpowiedz);
    // Leaves before any row is copied, so a rejected answer shows no partial list and hasMore
    // stays false.
    if (!wiersze.Blad.isEmpty()) {
        Blad = wiersze.Blad;
        return;
    }
    hasMore = wiersze.HasMore;
    isTruncated = wiersze.IsTruncated;
    permanentStorageHwmDate = wiersze.Wodowskaz;
    invoices.reserve(size_t(wiersze.Ile()));
    for (int i = 0; i < wiersze.Ile(); ++i) {
        TMetadaneFaktury m;
        wiersze.Wiersz(i)->GetMetadane(m);
        invoices.push_back(std::move(m));
    }
    // Called only for the flag; the text is dropped. It needs subjectType and the full list, and
    // it can only raise Ostrzezenie, which is why that was cleared at the start.
    podmioty(&Ostrzezenie);
}

void TMetadaneFaktur::Opis(QString& Tekst) const
{
    if (!Blad.isEmpty()) {
        Tekst = QStringLiteral("odpowiedź odrzucona: ") + Blad;
        return;
    }
    const int n = int(invoices.size());
    WoxValues v;
    v << PluralText(n, QStringLiteral("faktura"), QStringLiteral("faktury"), QStringLiteral("faktur"), QStringLiteral("żadnych faktur"));
    if (n > 0)
        v << QStringLiteral(" · ") << WoxValue::Date(dateFrom) << QStringLiteral("do") << WoxValue::Date(dateTo);
    // Offsets count from 0 and the parts shown from I, so pageOffset 2 reads as part III; the
    // first page carries no part number.
    if (pageOffset > 0)
        v << QStringLiteral("część") << IntToRoman(pageOffset + 1);
    v << (hasMore ? QStringLiteral("- jest jeszcze!") : QStringLiteral("- koniec"));
    if (isTruncated)
        v << QStringLiteral("*** lista obcięta ***");
    Tekst = JoinScalarValues(v);
}

TNumeryKSEF TMetadaneFaktur::NumeryFaktur() const
{
    QSet<QString> z;
    for (const TMetadaneFaktury& m : invoices)
        if (!m.NumerFa.isEmpty())
            z.insert(m.NumerFa);
    return mdfNumery(z);
}

TNumeryKSEF TMetadaneFaktur::NumeryKSEF() const
{
    QSet<QString> z;
    for (const TMetadaneFaktury& m : invoices)
        if (!m.NumerKSEF.isEmpty())
            z.insert(m.NumerKSEF);
    return mdfNumery(z);
}

// Collects the other parties of the invoices, sellers and buyers alike, leaving out the company's
// own NIP. If that is empty, nothing is left out.
TNumeryKSEF TMetadaneFaktur::NumeryNIP() const
{
    const QString wlasny = TFakturaKSEF::NIPWlasny();
    QSet<QString> z;
    for (const TMetadaneFaktury& m : invoices) {
        if (!m.NipSprzedawcy.isEmpty() && m.NipSprzedawcy != wlasny)
            z.insert(m.NipSprzedawcy);
        if (!m.IdNabywcy.isEmpty() && m.IdNabywcy != wlasny)
            z.insert(m.IdNabywcy);
    }
    return mdfNumery(z);
}

void TMetadaneFaktur::Kontekst(QString& Tekst) const { Tekst = podmioty(nullptr); }

// Says in which role the company appears, each label once however many invoices share it. With two
// own sales and one foreign invoice under Subject1 the text is "Podmiot1: moja sprzedaż obcy
// Podmiot1". Obcy, if given, becomes true on the first foreign invoice.
QString TMetadaneFaktur::podmioty(bool* Obcy) const
{
    const QString wlasny = TFakturaKSEF::NIPWlasny();
    QSet<QString> z;
    const auto dodaj = [&z, Obcy](const QString& t, bool obcy) {
        z.insert(t);
        if (obcy && Obcy)
            *Obcy = true;
    };
    for (const TMetadaneFaktury& m : invoices) {
        switch (subjectType) {
        case tpSubject1:
            // Without an own NIP nothing can be recognised as the company's, so each invoice
            // counts as foreign here and under Subject2.
            if (!wlasny.isEmpty() && m.NipSprzedawcy == wlasny)
                dodaj(QStringLiteral("Podmiot1: moja sprzedaż"), false);
            else
                dodaj(QStringLiteral("obcy Podmiot1"), true);
            break;
        case tpSubject2:
            if (!wlasny.isEmpty() && m.IdNabywcy == wlasny)
                dodaj(QStringLiteral("Podmiot2: mój zakup"), false);
            else
                dodaj(QStringLiteral("obcy Podmiot2"), true);
            break;
        case tpSubject3: dodaj(QStringLiteral("Podmiot3"), false); break;
        case tpSubjectAuthorized: dodaj(QStringLiteral("P. upoważniony"), false); break;
        default: dodaj(QStringLiteral("nieznany"), false); break;
        }
    }
    QStringList l(z.begin(), z.end());
    l.sort();
    return l.join(QLatin1Char(' '));
}

bool TMetadaneFaktur::Sumy(Currency& Netto, Currency& Vat, Currency& Brutto) const
{
    // The sums are cleared before the test, so a false result comes with zeros and not with the
    // caller's old amounts; an empty list gives zeros and true.
    Netto = Vat = Brutto = Currency();
    if (!Blad.isEmpty())
        return false;
    for (const TMetadaneFaktury& m : invoices) {
        Netto += m.Netto;
        Vat += m.Vat;
        Brutto += m.Brutto;
    }
    return true;
}

void TMetadaneFaktur::MetadaneZJSON(const QString& Tekst, TMetadaneFaktury& Meta)
{
    // Cleared first: blank text, broken JSON or anything but an object gives empty metadata, not
    // the previous row.
    Meta = TMetadaneFaktury();
    if (Tekst.trimmed().isEmpty())
        return;
    const std::optional<QStringList> obiekt = Splaszcz(Tekst);
    if (!obiekt || !Tekst.trimmed().startsWith(u'{'))
        return;
    // The row's own keys read as the only row of an answer.
    QStringList linie{QStringLiteral("invoices/#=1")};
    // Builds the flattened form of a one-row answer: the line above states the count, and
    // "ksefNumber=X" becomes "invoices/0/ksefNumber=X". The row is thus read by the same code as a
    // whole answer in Przetworz.
    for (const QString& l : *obiekt)
        linie << QStringLiteral("invoices/0/") + l;
    TMetaFaktury w;
    w.WczytajOdpowiedz(linie);
    if (w.Ile() == 1)
        w.Wiersz(0)->GetMetadane(Meta);
}

void ZarejestrujMetadaneFaktur()
{
    TDaneKSEF::ZarejestrujKlase(akInvoicesMetadata, TDaneKSEF::Klasa<TMetadaneFaktur>());
}
