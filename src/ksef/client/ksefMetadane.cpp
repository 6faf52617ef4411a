/*
 * Turns the KSeF answer to a metadata query into invoice rows and a one-line summary, and lists
 * the invoice numbers of captured ZIP requests. WczytajOdpowiedz takes the subject and dates from
 * the request body and the rows from the path=value lines of the answer; Podsumowanie then adds up
 * those rows or reports the error left in Blad. A row holds what KSeF sent, while its standing
 * against the program's own records is asked for through MetadaneKSEFHooks. The registration
 * functions tie these classes to their operation and endpoint types.
 */
#include "ksef/client/ksefMetadane.h"

#include "core/woxDaty.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefMetadaneSesjaDane.h"
#include "registers/algoKSEF.h"
#include "core/woxIndeks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

// The number after a name is its slot, counted separately for strings, dates, amounts, booleans
// and integers. The header's accessors and WczytajOdpowiedz use the bare numbers, for example slot
// 8 of the strings for trybWysylania, so a change here must be made there too. Dekretacja and
// _TypDekretacji share integer slot 0, one as a named value and one as the raw number. The
// read-only properties at the end have no slot and are worked out on each reading.
WOX_DEFINE_CLASS(TMetaFaktura,
    WOX_GENERIC_STRING(numerKSEF, 0),
    WOX_GENERIC_STRING(numerFa, 1),
    WOX_GENERIC_STRING(nipSprzedawcy, 2),
    WOX_GENERIC_STRING(Sprzedawca, 3),
    WOX_GENERIC_STRING(typIdNabywcy, 4),
    WOX_GENERIC_STRING(idNabywcy, 5),
    WOX_GENERIC_STRING(Nabywca, 6),
    WOX_GENERIC_STRING(waluta, 7),
    WOX_GENERIC_STRING(trybWysylania, 8),
    WOX_GENERIC_STRING(typFaktury, 9),
    WOX_GENERIC_STRING(kodSystemowy, 10),
    WOX_GENERIC_STRING(wersjaSchemy, 11),
    WOX_GENERIC_STRING(typFormularza, 12),
    WOX_GENERIC_STRING(hashFaktury, 13),
    WOX_GENERIC_STRING(hashKorygowanej, 14),
    WOX_GENERIC_DATE(dataWystawienia, 0),
    WOX_GENERIC_DATE(dataWyslania, 1),
    WOX_GENERIC_DATE(dataNumeruKSEF, 2),
    WOX_GENERIC_DATE(dataWodowskazu, 3),
    WOX_GENERIC_DATE(dataPobraniaAPI, 4),
    WOX_GENERIC_CURRENCY(nettoWaluta, 0),
    WOX_GENERIC_CURRENCY(bruttoWaluta, 1),
    WOX_GENERIC_CURRENCY(vatPLN, 2),
    WOX_GENERIC_BOOL(samofakturowanie, 0),
    WOX_GENERIC_BOOL(maZalacznik, 1),
    WOX_GENERIC_INTEGER(_TypDekretacji, 0),
    WOX_GENERIC_INTEGER(podmioty3, 2),
    WOX_ENUM(Dekretacja, DekretacjaInt, SetDekretacjaInt, QStringLiteral("td_"), QStringLiteral("tdSprzedaz"), QStringLiteral("tdZakup"),
             QStringLiteral("tdKoszt"), QStringLiteral("tdIgnoruj")),
    WOX_PROP_RO(Zapisana, Zapisana),
    WOX_PROP_RO(ZgodnaFaktura, ZgodnaFaktura),
    WOX_PROP_RO(Powiazanie, Powiazanie),
    WOX_PROP_RO(VATwaluta, VATwaluta),
    WOX_PROP_RO(WalutaPowiazanej, WalutaPowiazanej),
    WOX_PROP_RO(LinkDoFakturyKSEF, LinkDoFakturyKSEF))

TMetadaneKSEFHooks MetadaneKSEFHooks;

namespace {

// Anything but "true" in any letter case is false, and so is a line that is absent.
bool metaTak(const QString& t) { return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }


} // namespace

void TMetaFaktura::GetMetadane(TMetadaneFaktury& M) const
{
    // The reset matters: the codes below are set only on a match, so an old value in M would
    // otherwise survive an unknown type.
    M = TMetadaneFaktury();
    M.NumerKSEF = numerKSEF();
    M.NumerFa = numerFa();
    M.DataWystawienia = dataWystawienia();
    M.DataWyslania = dataWyslania();
    M.DataNumeruKSEF = dataNumeruKSEF();
    M.DataWodowskazu = dataWodowskazu();
    M.NipSprzedawcy = nipSprzedawcy();
    M.Sprzedawca = Sprzedawca();
    M.IdNabywcy = idNabywcy();
    M.Nabywca = Nabywca();
    M.Waluta = waluta();
    M.Netto = nettoWaluta();
    M.Brutto = bruttoWaluta();
    M.Vat = vatPLN();
    // The code is the position in this table plus one: "VatUe" at index 1 gives 2. An empty or
    // unknown type matches nothing and leaves 0, so the order must stay in step with the codes
    // listed in the header.
    static const char* const typy[] = {"Nip", "VatUe", "Other", "None"};
    for (int i = 0; i < 4; ++i)
        if (GetString(4) == QLatin1String(typy[i]))
            M.TypIdNabywcy = i + 1;
    M.TrybFakturowania = GetString(8) == QLatin1String("Online") ? 1 : GetString(8) == QLatin1String("Offline") ? 2 : 0;
    M.TypFaktury = typFaktury();
    M.KodSystemowy = GetString(10);
    M.WersjaSchemy = GetString(11);
    M.KodFormularza = GetString(12);
    M.SkrotFaktury = GetString(13);
    M.SkrotKorygowanej = GetString(14);
    M.Samofakturowanie = GetBoolean1(0);
    M.MaZalacznik = GetBoolean1(1);
}

namespace {

TStanMetaFaktury metaStan(const TMetaFaktura& w)
{
    // Without a hook the default state answers: no record, no agreement, empty texts. Nothing is
    // kept between calls, so each of the four properties below asks the hook again.
    return MetadaneKSEFHooks.StanWiersza ? MetadaneKSEFHooks.StanWiersza(w) : TStanMetaFaktury();
}

} // namespace

bool TMetaFaktura::Zapisana() const { return metaStan(*this).JestRekord; }
bool TMetaFaktura::ZgodnaFaktura() const { return metaStan(*this).Zgodna; }
QString TMetaFaktura::Powiazanie() const { return metaStan(*this).Powiazanie; }
QString TMetaFaktura::WalutaPowiazanej() const { return metaStan(*this).WalutaPowiazanej; }

QString TMetaFaktura::LinkDlaMetadanych(const TMetadaneFaktury& Meta)
{
    return TNumerKSEF::LinkWeryfikacyjny(Meta.NipSprzedawcy, Meta.DataWystawienia, Meta.SkrotFaktury);
}

QString TMetaFaktura::LinkDoFakturyKSEF() const
{
    TMetadaneFaktury m;
    GetMetadane(m);
    return LinkDlaMetadanych(m);
}

TIndeks* TMetaFaktura::BuildIndeks()
{
    // The base class makes the index entry and this method fills it in. The date is the one on
    // which the KSeF number was given, not the issue date, and the amount is the gross in the
    // invoice's own currency.
    TIndeks* ix = T_WynikKSEF::BuildIndeks();
    ix->Numer = numerKSEF();
    ix->NumerKSEF = numerKSEF();
    ix->Tytul = JoinScalarValues({nipSprzedawcy(), numerFa(), typFaktury(), GetString(8), GetString(10)});
    ix->Data = dataNumeruKSEF();
    ix->Kwota = bruttoWaluta();
    return ix;
}

QString TMetaFaktury::OpisPodmiotu(int Podmiot)
{
    // The value itself is printed after the word, so the text is right only while tpSubject1 to
    // tpSubject3 are 1 to 3; any other subject gives an empty string.
    return Podmiot >= tpSubject1 && Podmiot <= tpSubject3 ? QStringLiteral("Podmiot") + QString::number(Podmiot) : QString();
}

QString TMetaFaktury::PodmiotAPI(int Podmiot)
{
    return Podmiot >= tpSubject1 && Podmiot <= tpSubject3 ? QStringLiteral("Subject") + QString::number(Podmiot) : QString();
}

void TMetaFaktury::WczytajOdpowiedz(const QStringList& Linie)
{
    // ZapytaniePOST has to be filled in before this call, and so does DataCzas, which goes into
    // every row. A request body that is empty or not JSON parses to an empty object, which leaves
    // all three subject flags false without an error.
    const QJsonObject zapytanie = QJsonDocument::fromJson(ZapytaniePOST.toUtf8()).object();
    const QString podmiot = zapytanie.value(QStringLiteral("subjectType")).toString();
    Podmiot1 = podmiot == QLatin1String("Subject1");
    Podmiot2 = podmiot == QLatin1String("Subject2");
    Podmiot3 = podmiot == QLatin1String("Subject3");
    const QJsonObject zakres = zapytanie.value(QStringLiteral("dateRange")).toObject();
    Od = CzasZKSEF(zakres.value(QStringLiteral("from")).toString());
    Do = CzasZKSEF(zakres.value(QStringLiteral("to")).toString());
    const TLinieKSEF l(Linie);
    HasMore = metaTak(l.Tekst(QStringLiteral("hasMore")));
    IsTruncated = metaTak(l.Tekst(QStringLiteral("isTruncated")));
    Wodowskaz = CzasZKSEF(l.Tekst(QStringLiteral("permanentStorageHwmDate")));
    const auto pozycje = l.Pozycje(QStringLiteral("invoices"));
    int ktory = 0;
    // The index i comes from the answer and builds the paths, for example "invoices/3/ksefNumber",
    // while ktory only counts the rows handled so far for progress and error texts.
    for (const int i : pozycje) {
        const QString p = QStringLiteral("invoices/") + QString::number(i);
        auto s = [&](const QString& k) { return l.Tekst(p + k); };
        auto r = std::make_unique<TMetaFaktura>();
        r->SetString(0, s(QStringLiteral("/ksefNumber")));
        r->SetString(1, s(QStringLiteral("/invoiceNumber")));
        r->SetString(2, s(QStringLiteral("/seller/nip")));
        r->SetString(3, s(QStringLiteral("/seller/name")));
        r->SetString(4, s(QStringLiteral("/buyer/identifier/type")));
        r->SetString(5, s(QStringLiteral("/buyer/identifier/value")));
        r->SetString(6, s(QStringLiteral("/buyer/name")));
        r->SetString(7, s(QStringLiteral("/currency")));
        r->SetString(8, s(QStringLiteral("/invoicingMode")));
        r->SetString(9, s(QStringLiteral("/invoiceType")));
        r->SetString(10, s(QStringLiteral("/formCode/systemCode")));
        r->SetString(11, s(QStringLiteral("/formCode/schemaVersion")));
        r->SetString(12, s(QStringLiteral("/formCode/value")));
        r->SetString(13, s(QStringLiteral("/invoiceHash")));
        r->SetString(14, s(QStringLiteral("/hashOfCorrectedInvoice")));
        r->SetDateTime(0, CzasZKSEF(s(QStringLiteral("/issueDate"))));
        r->SetDateTime(1, CzasZKSEF(s(QStringLiteral("/invoicingDate"))));
        r->SetDateTime(2, CzasZKSEF(s(QStringLiteral("/acquisitionDate"))));
        r->SetDateTime(3, CzasZKSEF(s(QStringLiteral("/permanentStorageDate"))));
        r->SetDateTime(4, DataCzas);
        // An amount that is there but is no amount refuses the whole answer: a 0 in its place
        // would go into the sums and the stores as if KSeF had said it.
        const char* const kwoty[] = {"netAmount", "grossAmount", "vatAmount"};
        // Here k is both the index in the name table and the amount slot: net 0, gross 1, VAT 2.
        // An absent amount is no error and keeps the default. Only the first unreadable one is
        // recorded; in the second row, if it has no KSeF number, it is reported as invoice 2,
        // because ktory is still 1 at this point.
        for (int k = 0; k < 3; ++k) {
            const QString tekst = s(QLatin1Char('/') + QLatin1String(kwoty[k]));
            Currency kwota;
            if (!tekst.isEmpty() && !KwotaZKSEF(tekst, kwota) && Blad.isEmpty())
                Blad = JoinScalarValues({QStringLiteral("nieczytelna kwota"), QString::fromLatin1(kwoty[k]), QStringLiteral("faktury"),
                                         r->GetString(0).isEmpty() ? QString::number(ktory + 1) : r->GetString(0),
                                         QString(QLatin1Char('"') + tekst.left(40) + QLatin1Char('"'))});
            r->SetCurrency(k, kwota);
        }
        r->SetBoolean1(0, metaTak(s(QStringLiteral("/isSelfInvoicing"))));
        r->SetBoolean1(1, metaTak(s(QStringLiteral("/hasAttachment"))));
        // Only the number of third subjects is kept, not their data.
        r->SetInteger(2, int(l.Pozycje(p + QStringLiteral("/thirdSubjects")).size()));
        PokazPostepJoin(++ktory, int(pozycje.size()),
                        {QStringLiteral("Przetwarzam metadane z paczki"), r->GetString(1), QStringLiteral("z"), DateTimeText(0, r->GetDateTime(0))});
        Pozycje.push_back(std::move(r));
    }
    // Progress was shown only if there were rows, so only then is there a status to hide.
    if (!pozycje.isEmpty())
        UkryjStatus();
    // The rows go only after the loop, all together, so a refused answer has Ile() equal to 0 and
    // Podsumowanie shows the reason from Blad.
    if (!Blad.isEmpty())
        Pozycje.clear();
}

void TMetaFaktury::Podsumowanie(TWynikPaczkiKSEF& Wynik)
{
    Wynik = TWynikPaczkiKSEF();
    Wynik.JestWynik = true;
    // A refused answer is still a result: JestWynik stays true, the totals stay untouched and the
    // text alone says why.
    if (!Blad.isEmpty()) {
        Wynik.Tekst = QStringLiteral("odpowiedź odrzucona: ") + Blad;
        return;
    }
    Wynik.Ile = Ile();
    // Net and gross add up in złoty only for złoty invoices; the VAT is always in złoty.
    for (int i = 0; i < Ile(); ++i) {
        // With a PLN invoice of 100 net, 23 VAT and 123 gross, and a EUR invoice whose VAT is 40
        // PLN, Netto is 100, Brutto 123 and Vat 63.
        const TMetaFaktura* r = Wiersz(i);
        if (r->waluta() == QLatin1String("PLN")) {
            Wynik.Netto += r->nettoWaluta();
            Wynik.Brutto += r->bruttoWaluta();
        }
        Wynik.Vat += r->vatPLN();
    }
    const qint64 n = Wynik.Ile;
    WoxValues t;
    if (n == 0)
        t << QStringLiteral("żadnych faktur");
    else
        t << n << PluralForm(n, QStringLiteral("faktura"), QStringLiteral("faktury"), QStringLiteral("faktur"));
    if (Podmiot1)
        t << PluralForm(n, QStringLiteral("sprzedażowa"), QStringLiteral("sprzedażowe"), QStringLiteral("sprzedażowych"));
    if (Podmiot2)
        t << PluralForm(n, QStringLiteral("zakupowa"), QStringLiteral("zakupowe"), QStringLiteral("zakupowych"));
    if (Podmiot3)
        t << PluralForm(n, QStringLiteral("podmiotowa"), QStringLiteral("podmiotowe"), QStringLiteral("podmiotowych"));
    if (Od != 0)
        t << QStringLiteral("od") << DateTimeText(0, Od);
    if (Do != 0)
        t << QStringLiteral("do") << DateTimeText(0, Do);
    if (n > 0)
        t << QStringLiteral("·");
    // A package with only foreign-currency invoices has zero net and gross, so both parts drop out
    // together with their signs and just the VAT is shown.
    if (!Wynik.Netto.isZero())
        t << ZlotyText(false, Wynik.Netto) << QStringLiteral("+");
    if (n > 0)
        t << QStringLiteral("VAT") << ZlotyText(false, Wynik.Vat);
    if (!Wynik.Brutto.isZero())
        t << QStringLiteral("=") << ZlotyText(false, Wynik.Brutto);
    if (HasMore)
        t << QStringLiteral("* niepełne!");
    if (IsTruncated)
        t << QStringLiteral("* obcięte na limicie!");
    if (Wodowskaz != 0)
        t << QStringLiteral("·") << QStringLiteral("wodowskaz:") << DateTimeText(3, Wodowskaz);
    Wynik.Tekst = JoinScalarValues(t);
}

void ZarejestrujMetadaneKSEF()
{
    // The trial list is made only to learn whether a factory is already registered, and then
    // dropped. One registered earlier, such as the invoice exchange's own, is therefore kept and
    // not replaced by the plain TMetaFaktury.
    if (!UtworzWynikiKSEF(tkInvoicesQueryMetadata))
        ZarejestrujWynikiKSEF(tkInvoicesQueryMetadata, [] { return std::make_unique<TMetaFaktury>(); });
}

// ---- Captured answers of the web application ----

WOX_DEFINE_CLASS(TCertificates)
WOX_DEFINE_CLASS(TTokens)
WOX_DEFINE_CLASS(TSessions)
WOX_DEFINE_CLASS(TPermissions)
WOX_DEFINE_CLASS(TPaczkaFakturXML)

TNumeryKSEF TPaczkaFakturXML::NumeryKSEF() const
{
    TNumeryKSEF r;
    // No captured request means no numbers; Jest then keeps its default, as it does when no item
    // qualifies.
    if (!DaneZapytania)
        return r;
    bool ok = false;
    // If the count line is absent or is not a number, ok stays false and no item below is
    // accepted.
    const int n = Wartosc(DaneZapytania, QStringLiteral("ksefReferenceNumbers/#")).toInt(&ok);
    // the count line only bounds the search: a number counts when its own line arrived
    const QString prefiks = QStringLiteral("ksefReferenceNumbers/");
    QSet<QString> numery;
    for (const QString& l : *DaneZapytania) {
        if (!l.startsWith(prefiks))
            continue;
        // For "ksefReferenceNumbers/0=ABC" the prefix has 21 characters and the '=' is at 22, so
        // the index text is "0" and the value "ABC". The count line itself drops out because "#"
        // is not a number, a line without '=' because rowna is -1, and with a count of 2 an index
        // of 2 is out of range.
        const qsizetype rowna = l.indexOf(u'=', prefiks.size());
        bool jestIndeks = false;
        const int i = l.mid(prefiks.size(), rowna - prefiks.size()).toInt(&jestIndeks);
        if (ok && jestIndeks && rowna > 0 && i >= 0 && i < n)
            numery.insert(l.mid(rowna + 1));
    }
    if (numery.isEmpty())
        return r;
    // A QSet has no fixed order, so sorting is what makes the same request give the same list each
    // time.
    QStringList lista(numery.begin(), numery.end());
    lista.sort();
    r.Jest = true;
    r.Lista = std::make_unique<QStringList>(std::move(lista));
    return r;
}

void TPaczkaFakturXML::Opis(QString& Tekst) const
{
    const int n = IleNumerowKSEF();
    // The second and third forms are the same on purpose: after "z" Polish has a single plural
    // here, "2 fakturami" as well as "5 fakturami".
    Tekst = JoinScalarValues({QStringLiteral("paczka ZIP z"), n, PluralForm(n, QStringLiteral("fakturą"), QStringLiteral("fakturami"), QStringLiteral("fakturami")),
                              QStringLiteral("XML")});
}

void ZarejestrujDaneAplikacjiPodatnika()
{
    TDaneKSEF::ZarejestrujKlase(akCertificates, TDaneKSEF::Klasa<TCertificates>());
    TDaneKSEF::ZarejestrujKlase(akInvoicesXmlList, TDaneKSEF::Klasa<TPaczkaFakturXML>());
    // The loops run over consecutive type numbers, so the order of the enum matters: a type placed
    // between the two ends gets this class without any change here, and one placed outside them
    // has to be registered on its own.
    for (int t = akPermissionsAuthorizations; t <= akPermissionsEntitiesRoles; ++t)
        TDaneKSEF::ZarejestrujKlase(t, TDaneKSEF::Klasa<TPermissions>());
    for (int t = akSessionsMe; t <= akSessions; ++t)
        TDaneKSEF::ZarejestrujKlase(t, TDaneKSEF::Klasa<TSessions>());
    TDaneKSEF::ZarejestrujKlase(akTokens, TDaneKSEF::Klasa<TTokens>());
    TDaneKSEF::ZarejestrujKlase(akLoginMfToken, TDaneKSEF::Klasa<TConnectToken>());
    TDaneKSEF::ZarejestrujKlase(akLoginMfUserInfo, TDaneKSEF::Klasa<TConnectUserInfo>());
    TDaneKSEF::ZarejestrujKlase(akAuthId, TDaneKSEF::Klasa<TAuthResult>());
    TDaneKSEF::ZarejestrujKlase(akLoginSSO, TDaneKSEF::Klasa<TAuthLoginSSO>());
    TDaneKSEF::ZarejestrujKlase(akAuthTokenRedeem, TDaneKSEF::Klasa<TAuthTokenRedeem>());
}
