/*
 * Turns an invoice document into the element tree of a KSeF FA(3) e-invoice. zbudujXML makes a new
 * tree and wypelnijFakture runs the section writers over it one after another, each reading the
 * document or one of its parties and adding its own nodes. For a document read from an e-invoice,
 * elements of the source file that the writers left out are then merged in, so that step must come
 * after them. Data that cannot be written stops the build with an exception, which the two
 * BudujXMLKSEF functions turn into a message or a log line and an empty TXMLFaktura. The build is
 * not read-only for the document: the seller's and buyer's country is normalised in place.
 */
#include "ksef/model/ksefSekcjeFA3.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxOznaczeniaGTU.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "registers/algoKSEF.h"
#include "registers/algoKody.h"
#include "registers/algoKonta.h"
#include "registers/algoKraje.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"

#include <exception>

namespace {

// Besides separating the parts of error messages, this splits the footer of an imported document
// into items in wypelnijFakture, so a change here changes the exported footer too.
const QString LF = QStringLiteral("\r\n");

// Mode 0 serves the elements that hold a date alone; the header's creation time calls
// DateTimeToISO with mode 1 instead.
QString iso(TDateTime d) { return DateTimeToISO(0, d); }


// "POLSKA" and "PL POLSKA" in any letter case become "PL" in the record.
void normalizujKraj(TDane& d)
{
    // Blanks are ignored for the comparison only. A value that does not match stays exactly as it
    // was, and the callers then refuse it when it is longer than two characters.
    const QString k = d.Kraj().trimmed();
    if (k.compare(u"POLSKA", Qt::CaseInsensitive) == 0 || k.compare(u"PL POLSKA", Qt::CaseInsensitive) == 0)
        d.SetKraj(QStringLiteral("PL"));
}

// The second address line: postcode and town with one blank, each as the party holds it.
QString drugaLiniaAdresu(const QString& kod, const QString& miasto)
{
    // With one part missing the sum is just the other part, and with both missing it is empty,
    // which tells the callers to leave AdresL2 out.
    if (kod.isEmpty() || miasto.isEmpty())
        return kod + miasto;
    return kod + u' ' + miasto;
}

// The country goes through KodKrajuKSEF, so a party without one is written as PL. The second line
// is optional and is left out when there is neither postcode nor town.
void adres(TXMLFaNode a, const TDane& d)
{
    a.SetText(QStringLiteral("KodKraju"), KodKrajuKSEF(d.Kraj()));
    a.SetText(QStringLiteral("AdresL1"), d.Adres());
    const QString l2 = drugaLiniaAdresu(d.Kod(), d.Miasto());
    if (!l2.isEmpty())
        a.SetText(QStringLiteral("AdresL2"), l2);
}

// The wording differs for seller, buyer, recipient and payer, so each caller brings its own pair.
// The texts are UTF-8 literals and are decoded only when a check fails.
struct KomunikatyKontaktu {
    const char* email;
    const char* telefon;
};

// One contact item of e-mail and telephone, each checked, when either is given.
void kontakt(TXMLFaList lista, const TDane& d, const KomunikatyKontaktu& k)
{
    // This must come before Add, or a party without contact data would get an empty DaneKontaktowe
    // item.
    if (d.email().isEmpty() && d.telefon().isEmpty())
        return;
    TXMLFaNode item = lista.Add();
    if (!d.email().isEmpty()) {
        // A wrong address stops the whole export rather than being left out, so the user gets to
        // correct the party's data. The telephone below is treated the same way.
        if (!IsValidEmail(d.email()))
            BladFakturyKSEF({QString::fromUtf8(k.email), LF, d.email()});
        item.SetText(QStringLiteral("Email"), d.email());
    }
    if (!d.telefon().isEmpty()) {
        if (!JestNumeremTelefonu(d.telefon()))
            BladFakturyKSEF({QString::fromUtf8(k.telefon), LF, d.telefon()});
        item.SetText(QStringLiteral("Telefon"), d.telefon());
    }
}

// The recipient a JST or GV buyer needs: present, not empty, with a NIP or an internal id.
bool odbiorcaUzyteczny(const TDane* o) { return o && !o->Puste() && (!o->NIP().isEmpty() || !o->Podmiot_idWew().isEmpty()); }

// Element names arrive as plain Latin-1 literals so that the name tables in BudujSumyStawekKSEF
// can be static arrays of char pointers.
void kwota(TXMLFaNode n, const char* nazwa, Currency c) { n.SetDecimal(QString::fromLatin1(nazwa), c); }

} // namespace

// Never returns. The callers rely on that: they have no else branch after a failed check and go on
// as if the value were good.
void BladFakturyKSEF(const WoxValues& Wartosci) { throw TFakturaKsefError(JoinScalarValues(Wartosci)); }

// Callers that must have a two-letter code check the length themselves, because the result is
// whatever KodKrajuPolska leaves in kod, which starts out empty.
QString KodKrajuKSEF(const QString& Kraj)
{
    // A missing country counts as Poland. This is why an empty country may pass the length checks
    // of the party writers.
    if (Kraj.trimmed().isEmpty())
        return QStringLiteral("PL");
    QString kod;
    KodKrajuPolska(Kraj, kod);
    return kod;
}

void BudujNaglowekKSEF(TXMLFaktura& Root)
{
    TXMLFaNode n = Root.Naglowek();
    // The system code, the schema version and the variant number together name one schema. They
    // have to be changed together, along with the element names used by the other writers.
    TXMLFaNode kod = n.Node(QStringLiteral("KodFormularza"));
    kod.SetAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("FA (3)"));
    kod.SetAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0E"));
    kod.SetOwnText(QStringLiteral("FA"));
    n.SetFlag(QStringLiteral("WariantFormularza"), 3);
    // Always with the time of day, even at midnight: the element is a date and time.
    n.SetText(QStringLiteral("DataWytworzeniaFa"), DateTimeToISO(1, Now()));
    // Both LogAppInfo members are callables that may be unset, so each is tested before it is
    // called.
    QString nazwa = LogAppInfo.ProgramName ? LogAppInfo.ProgramName() : QString();
    const QString wersja = LogAppInfo.ProgramVersion ? LogAppInfo.ProgramVersion() : QString();
    // Only a missing program name gets this fallback; a known version is still added after it in
    // brackets, so "4.2" is written as "(4.2)".
    if (nazwa.isEmpty())
        nazwa = QStringLiteral("Ruviro WOX Velto");
    n.SetText(QStringLiteral("SystemInfo"),
              JoinScalarValues({nazwa, wersja.isEmpty() ? QString() : QStringLiteral("(") + wersja + u')',
                                QStringLiteral("https://www.ruviro.pl")}));
}

// Country, address, NIP and correspondence country are checked before the first node is written,
// while contact items are checked as they are added. WszystkieDane adds the correspondence address
// and the further telephone numbers. Strona is not const because its country is normalised first.
void BudujPodmiot1KSEF(TXMLFaktura& Root, TDane& Strona, bool WszystkieDane)
{
    normalizujKraj(Strona);
    // Only longer values are refused. An empty country passes, since adres later turns it into PL.
    if (Strona.Kraj().size() > 2)
        BladFakturyKSEF({QStringLiteral("Kod kraju wystawcy jest nieprawidłowy. Popraw dane użytkownika zgodnie z broszurą."),
                         LF, Strona.Kraj()});
    // The minimum of 12 characters applies to the joined address as AdresKodMiasto gives it, not
    // to the street alone.
    if (Strona.AdresKodMiasto().size() < 12)
        BladFakturyKSEF({QStringLiteral("Adres wystawcy jest obowiązkowy. Popraw dane zgodnie z broszurą."), LF,
                         Strona.AdresKodMiasto()});
    if (!SprawdzNIP(Strona.NIP(), true))
        BladFakturyKSEF({QStringLiteral("NIP wystawcy jest nieprawidłowy. Popraw dane użytkownika zgodnie z broszurą."), LF,
                         Strona.NIP()});
    // The correspondence country gets the same normalisation and check as the main one, so a
    // stored "Polska" (or nothing) still gives a two-letter code.
    QString krajKoresp;
    // Decided once, because both the check here and the writing further down depend on it;
    // krajKoresp carries the checked code between the two.
    const bool koresp = WszystkieDane && !Strona.AdresWysylki().isEmpty();
    if (koresp) {
        const QString k = Strona.KrajWysylki().trimmed();
        krajKoresp = (k.compare(u"POLSKA", Qt::CaseInsensitive) == 0 || k.compare(u"PL POLSKA", Qt::CaseInsensitive) == 0)
                         ? QStringLiteral("PL")
                         : KodKrajuKSEF(k);
        // The test is for exactly two characters, so an empty result of the country lookup is
        // refused as well as one that is too long.
        if (krajKoresp.size() != 2)
            BladFakturyKSEF({QStringLiteral("Kod kraju adresu korespondencyjnego wystawcy jest nieprawidłowy. Popraw dane "
                                            "użytkownika zgodnie z broszurą."),
                             LF, Strona.KrajWysylki()});
    }

    TXMLFaNode p = Root.Podmiot1();
    TXMLFaNode id = p.Node(QStringLiteral("DaneIdentyfikacyjne"));
    id.SetText(QStringLiteral("NIP"), Strona.NIP());
    id.SetText(QStringLiteral("Nazwa"), Strona.Nazwa());
    adres(p.Node(QStringLiteral("Adres")), Strona);
    if (koresp) {
        TXMLFaNode a = p.Node(QStringLiteral("AdresKoresp"));
        a.SetText(QStringLiteral("KodKraju"), krajKoresp);
        a.SetText(QStringLiteral("AdresL1"), Strona.AdresWysylki());
        const QString l2 = drugaLiniaAdresu(Strona.KodWysylki(), Strona.MiastoWysylki());
        if (!l2.isEmpty())
            a.SetText(QStringLiteral("AdresL2"), l2);
    }
    // The same list serves the main contact item and the extra numbers below, so the item with
    // e-mail and telephone, when there is one, comes first.
    const TXMLFaList kontakty = p.List(QStringLiteral("DaneKontaktowe"));
    kontakt(kontakty, Strona,
            {"E-mail wystawcy jest nieprawidłowy. Popraw dane użytkownika zgodnie z broszurą.",
             "Telefon wystawcy jest nieprawidłowy. Popraw dane użytkownika zgodnie z broszurą."});
    if (WszystkieDane) {
        TXMLFaList lista = kontakty;
        // The mobile and fax numbers are extras: one that is no telephone number is skipped
        // without an error, unlike the main telephone. Each gets an item of its own.
        for (const QString& nr : {Strona.komorka(), Strona.faks()})
            if (!nr.isEmpty() && JestNumeremTelefonu(nr))
                lista.Add().SetText(QStringLiteral("Telefon"), nr);
    }
}

// The buyer is identified in one of four ways: a NIP that passes its check, an EU country code
// with a VAT number, another country code with a number, or BrakID when no number is given.
// Odbiorca is only consulted for the JST and GV rules here; its own node is written by
// BudujOdbiorceKSEF.
void BudujPodmiot2KSEF(TXMLFaktura& Root, TDane& Strona, bool DaneKontaktowe, const TDane* Odbiorca, bool Uproszczona)
{
    normalizujKraj(Strona);
    if (Strona.Kraj().size() > 2)
        BladFakturyKSEF({QStringLiteral("Kod kraju odbiorcy jest nieprawidłowy. Popraw dane zgodnie z broszurą. Wymagany jest "
                                        "kod ISO, np. PL."),
                         LF, Strona.Kraj()});
    // A simplified invoice names its buyer by the NIP alone: no address is no fault there.
    const bool bezAdresu = Uproszczona && Strona.Adres().isEmpty() && Strona.Kod().isEmpty() && Strona.Miasto().isEmpty();
    // The exception for simplified invoices needs street, postcode and town all empty. An address
    // given in part must still reach the 12 characters.
    if (!bezAdresu && Strona.AdresKodMiasto().size() < 12)
        BladFakturyKSEF({QStringLiteral("Adres kontrahenta jest obowiązkowy. Popraw dane zgodnie z broszurą."), LF,
                         Strona.AdresKodMiasto()});
    TXMLFaNode p = Root.Podmiot2();
    TXMLFaNode id = p.Node(QStringLiteral("DaneIdentyfikacyjne"));
    const QString nip = Strona.NIP();
    if (!nip.isEmpty() && SprawdzNIP(nip, true)) {
        id.SetText(QStringLiteral("NIP"), nip);
    } else if (!nip.isEmpty()) {
        TNIP_UE ue = RozdzielNIPUE(nip);
        // The number may not hold blanks ("DE 123456789", as a received invoice's buyer is kept).
        ue.Numer.remove(u' ');
        // A foreign number starts with its country's letters: a Polish NIP that fails its check
        // ("1234567890") is a wrong NIP, not the number of a country "12".
        const auto litera = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
        const bool kodLiterowy = ue.Kod.size() == 2 && litera(ue.Kod[0]) && litera(ue.Kod[1]);
        // Both conditions mean the number cannot be written in any form. It is an error and not
        // BrakID, because BrakID would state that the buyer has no number at all.
        if (!kodLiterowy || ue.Numer.isEmpty())
            BladFakturyKSEF({QStringLiteral("NIP kontrahenta jest nieprawidłowy. Popraw dane zgodnie z broszurą."), LF, nip, LF,
                             QStringLiteral("Aktualnie jest możliwe wystawienie dla kontrahenta z polskim NIP albo z "
                                            "prawidłowym VAT UE.")});
        // The country decides the pair of elements. "DE 123456789", split into DE and 123456789,
        // goes to KodUE and NrVatUE; a number from a country outside the EU goes to KodKraju and
        // NrID.
        if (JestKodemKrajuUE(ue.Kod)) {
            id.SetText(QStringLiteral("KodUE"), ue.Kod);
            id.SetText(QStringLiteral("NrVatUE"), ue.Numer);
        } else {
            id.SetText(QStringLiteral("KodKraju"), ue.Kod);
            id.SetText(QStringLiteral("NrID"), ue.Numer);
        }
    } else {
        // Reached only with an empty number.
        id.SetFlag(QStringLiteral("BrakID"), 1);
    }
    // The name may be missing only on a simplified invoice; otherwise the element is written even
    // when the name is empty.
    if (!Strona.Nazwa().isEmpty() || !Uproszczona)
        id.SetText(QStringLiteral("Nazwa"), Strona.Nazwa());
    if (!bezAdresu)
        adres(p.Node(QStringLiteral("Adres")), Strona);
    if (DaneKontaktowe)
        kontakt(p.List(QStringLiteral("DaneKontaktowe")), Strona,
                {"E-mail nabywcy jest nieprawidłowy. Popraw dane kontrahenta zgodnie z broszurą.",
                 "Telefon nabywcy jest nieprawidłowy. Popraw dane kontrahenta zgodnie z broszurą."});
    // The recipient is checked here although its node is written later, because the duty to have
    // one comes from the buyer's mark. wypelnijFakture passes the same recipient to both writers.
    if (Strona.JST() && !odbiorcaUzyteczny(Odbiorca))
        BladFakturyKSEF({QStringLiteral("Przeczytaj instrukcję wypełniania faktury KSEF."), LF,
                         QStringLiteral("W przypadku wskazania JST należy wypełnić sekcję Odbiorca - Podmiot3, aby fakturę w "
                                        "KSEF otrzymała także jednostka podrzędna JST."),
                         QStringLiteral("W szczególności należy pamiętać o podaniu jej numeru NIP lub IDWew. Rola 8 zostanie "
                                        "określona automatycznie tylko wtedy, jeśli dla odbiorcy też podasz JST.")});
    // The mark is stated either way, 1 for yes and 2 for no; GV below uses the same pair.
    p.SetInteger(QStringLiteral("JST"), Strona.JST() ? 1 : 2);
    if (Strona.GV() && !odbiorcaUzyteczny(Odbiorca))
        BladFakturyKSEF({QStringLiteral("Przeczytaj instrukcję wypełniania faktury KSEF."), LF,
                         QStringLiteral("W przypadku wskazania GV należy wypełnić sekcję Odbiorca - Podmiot3, aby fakturę w "
                                        "KSEF otrzymał także członek grupy VAT."),
                         QStringLiteral("W szczególności należy pamiętać o podaniu jego numeru NIP lub IDWew. Rola 10 zostanie "
                                        "określona automatycznie tylko wtedy, jeśli dla odbiorcy też podasz GV.")});
    p.SetInteger(QStringLiteral("GV"), Strona.GV() ? 1 : 2);
}

// An internal id takes precedence over a NIP. Unlike the buyer, a recipient whose NIP fails its
// check does not stop the export but is written with BrakID.
void BudujOdbiorceKSEF(TXMLFaktura& Root, const TDane* Strona, bool DaneKontaktowe)
{
    // A null or empty party must leave before Add, otherwise an empty Podmiot3 would stay in the
    // tree.
    if (!Strona || Strona->Puste())
        return;
    TXMLFaNode p = Root.Podmiot3().Add();
    TXMLFaNode id = p.Node(QStringLiteral("DaneIdentyfikacyjne"));
    if (!Strona->Podmiot_idWew().isEmpty())
        id.SetText(QStringLiteral("IDWew"), Strona->Podmiot_idWew());
    else if (SprawdzNIP(Strona->NIP(), true))
        id.SetText(QStringLiteral("NIP"), Strona->NIP());
    else
        id.SetFlag(QStringLiteral("BrakID"), 1);
    id.SetText(QStringLiteral("Nazwa"), Strona->Nazwa());
    adres(p.Node(QStringLiteral("Adres")), *Strona);
    if (DaneKontaktowe)
        kontakt(p.List(QStringLiteral("DaneKontaktowe")), *Strona,
                {"E-mail odbiorcy jest nieprawidłowy. Popraw dane kontrahenta zgodnie z broszurą.",
                 "Telefon odbiorcy jest nieprawidłowy. Popraw dane kontrahenta zgodnie z broszurą."});
    // A recipient read from an e-invoice keeps its role (a JST unit, a VAT group member);
    // otherwise the party's own marks decide.
    const int rola = Strona->Podmiot3_Rola();
    // Only a stored role of 2, 8 or 10 is kept; any other value falls through to the marks. JST is
    // tested before GV, so a party with both marks and no such role gets 8, and one with neither
    // gets 2.
    p.SetInteger(QStringLiteral("Rola"), rola == 2 || rola == 8 || rola == 10 ? rola : Strona->JST() ? 8 : Strona->GV() ? 10 : 2);
}

// The payer is a further Podmiot3 item, told from the recipient by its role. Its internal id is
// not looked at: a NIP that passes its check is written, and anything else becomes BrakID.
void BudujPlatnikaKSEF(TXMLFaktura& Root, const TDane* Strona, bool DaneKontaktowe)
{
    if (!Strona || Strona->Puste())
        return;
    TXMLFaNode p = Root.Podmiot3().Add();
    TXMLFaNode id = p.Node(QStringLiteral("DaneIdentyfikacyjne"));
    if (SprawdzNIP(Strona->NIP(), true))
        id.SetText(QStringLiteral("NIP"), Strona->NIP());
    else
        id.SetFlag(QStringLiteral("BrakID"), 1);
    id.SetText(QStringLiteral("Nazwa"), Strona->Nazwa());
    // The payer's address is one line, street with postcode and town: a payer known only by
    // its town still has the first line the schema requires.
    TXMLFaNode a = p.Node(QStringLiteral("Adres"));
    a.SetText(QStringLiteral("KodKraju"), KodKrajuKSEF(Strona->Kraj()));
    a.SetText(QStringLiteral("AdresL1"), Strona->AdresKodMiasto());
    if (DaneKontaktowe)
        kontakt(p.List(QStringLiteral("DaneKontaktowe")), *Strona,
                {"E-mail płatnika jest nieprawidłowy. Popraw dane kontrahenta zgodnie z broszurą.",
                 "Telefon płatnika jest nieprawidłowy. Popraw dane kontrahenta zgodnie z broszurą."});
    // UzupelnijZachowaneKSEF compares this role and the name to find the payer again in the source
    // file.
    p.SetInteger(QStringLiteral("Rola"), 6);
}

// Writes the sums in the order of the rate kinds, turning the enumeration value into a table
// index. The kinds with tax must therefore come first, numbered from 1 and as many as zVat has
// rows, with sk0_KR right after sk4_taxi and the rest in the order of bezVat.
void BudujSumyStawekKSEF(TXMLFaktura& Root, const TSumyStawekKSEF& Sumy)
{
    TXMLFaNode fa = Root.Fa();
    // One row for each taxed kind: the net sum, the tax, and the tax in złoty for an invoice in a
    // foreign currency.
    static const char* const zVat[][3] = {{"P_13_1", "P_14_1", "P_14_1W"}, {"P_13_2", "P_14_2", "P_14_2W"},
                                          {"P_13_3", "P_14_3", "P_14_3W"}, {"P_13_4", "P_14_4", "P_14_4W"}};
    static const char* const bezVat[] = {"P_13_6_1", "P_13_6_2", "P_13_6_3", "P_13_7", "P_13_8", "P_13_9", "P_13_10"};
    for (int k = sk23_22; k <= skOdwrotneKraj; ++k) {
        const TSumaStawkiKSEF& e = Sumy.Stawki[k];
        // The mark decides, not the amount: a kind that is marked as used is written even when its
        // sum is zero.
        if (!e.Uzyta)
            continue;
        if (k <= sk4_taxi) {
            kwota(fa, zVat[k - 1][0], e.Netto);
            kwota(fa, zVat[k - 1][1], e.VAT);
            // VATPLN is written only on a foreign currency invoice; on one in złoty it would
            // merely repeat the tax.
            if (Sumy.Walutowa)
                kwota(fa, zVat[k - 1][2], e.VATPLN);
        } else {
            // These kinds carry no tax, so only the net sum is written. A kind three places after
            // sk0_KR, for example, takes index 3 and goes to P_13_7.
            kwota(fa, bezVat[k - sk0_KR], e.Netto);
        }
    }
}

// Plain questions are answered with 1 for yes and 2 for no. The exemption and margin groups work
// differently: either the positive flag is set together with one detail, or the element ending in
// N is set to 1.
void BudujAdnotacjeKSEF(TXMLFaktura& Root, const TFaBazowa& Dokument)
{
    TXMLFaNode a = Root.Fa().Node(QStringLiteral("Adnotacje"));
    a.SetFlag(QStringLiteral("P_16"), Dokument.MetodaKasowa() ? 1 : 2);
    a.SetFlag(QStringLiteral("P_17"), Dokument.Samofakturowanie() ? 1 : 2);
    a.SetFlag(QStringLiteral("P_18"), Dokument.OdwrotneObciazenie() ? 1 : 2);
    a.SetFlag(QStringLiteral("P_18A"), Dokument.MPP() ? 1 : 2);
    TXMLFaNode z = a.Node(QStringLiteral("Zwolnienie"));
    // The order is a precedence. With both an act and a directive filled in, only P_19A is
    // written, since the loop stops at the first text found.
    const std::pair<QString, const char*> zwolnienia[] = {{Dokument.Zwolnienie_Ustawa(), "P_19A"},
                                                          {Dokument.Zwolnienie_Dyrektywa(), "P_19B"},
                                                          {Dokument.Zwolnienie_InnyPrzepis(), "P_19C"}};
    bool zwolniona = false;
    for (const auto& [tekst, pole] : zwolnienia)
        if (!tekst.isEmpty()) {
            z.SetFlag(QStringLiteral("P_19"), 1);
            z.SetText(QString::fromLatin1(pole), tekst);
            zwolniona = true;
            break;
        }
    // Exactly one side of the exemption choice may be stated, so P_19N is written only when the
    // loop found no legal basis.
    if (!zwolniona)
        z.SetFlag(QStringLiteral("P_19N"), 1);
    // Always the negative answer: no document data is consulted for new means of transport.
    a.Node(QStringLiteral("NoweSrodkiTransportu")).SetFlag(QStringLiteral("P_22N"), 1);
    a.SetFlag(QStringLiteral("P_23"), Dokument.WeUproszczona() ? 1 : 2);
    TXMLFaNode m = a.Node(QStringLiteral("PMarzy"));
    const std::pair<bool, const char*> marze[] = {{Dokument.Marza_BiurPodrozy_2(), "P_PMarzy_2"},
                                                  {Dokument.Marza_Uzywane_3_1(), "P_PMarzy_3_1"},
                                                  {Dokument.Marza_DzielaSztuki_3_2(), "P_PMarzy_3_2"},
                                                  {Dokument.Marza_KolekcjeAntyki_3_3(), "P_PMarzy_3_3"}};
    // The first margin procedure that applies ends the whole function, which keeps P_PMarzyN for
    // invoices without one. Anything added to the annotations later has to go before this loop.
    for (const auto& [jest, pole] : marze)
        if (jest) {
            m.SetFlag(QStringLiteral("P_PMarzy"), 1);
            m.SetFlag(QString::fromLatin1(pole), 1);
            return;
        }
    m.SetFlag(QStringLiteral("P_PMarzyN"), 1);
}

// The text holds one pair per line in the form key=value. Lines that give no complete pair are
// passed over, while a part that is too long stops the export.
void BudujDodatkowyOpisKSEF(TXMLFaktura& Root, const QString& Tekst)
{
    if (Tekst.isEmpty())
        return;
    QString t = Tekst;
    // Without this a value from text with Windows line ends would keep a carriage return at its
    // end.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList linie = t.split(u'\n');
    TXMLFaList lista = Root.Fa().List(QStringLiteral("DodatkowyOpis"));
    for (int i = 0; i < linie.size(); ++i) {
        // The first equals sign divides the line, so "Umowa=A=B" gives the key "Umowa" and the
        // value "A=B". Blanks around the sign stay part of the key or value.
        const qsizetype eq = linie[i].indexOf(u'=');
        if (eq < 0)
            continue;
        const QString klucz = linie[i].left(eq);
        const QString wartosc = linie[i].mid(eq + 1);
        if (klucz.isEmpty() || wartosc.isEmpty())
            continue;
        // At most 255 characters are accepted, counted in QChar units. The number in the message
        // is that of the line in the text, counted from 1 and including skipped lines.
        if (klucz.size() >= 256)
            BladFakturyKSEF({QStringLiteral("Klucz"), i + 1, QStringLiteral("w opisie dodatkowym jest zbyt długi"),
                             QStringLiteral("(%1)").arg(klucz.size())});
        if (wartosc.size() >= 256)
            BladFakturyKSEF({QStringLiteral("Wartość"), i + 1, QStringLiteral("w opisie dodatkowym jest zbyt długa"),
                             QStringLiteral("(%1)").arg(wartosc.size())});
        TXMLFaNode item = lista.Add();
        item.SetText(QStringLiteral("Klucz"), klucz);
        item.SetText(QStringLiteral("Wartosc"), wartosc);
    }
}

namespace {

// A margin invoice states no rate and no tax (art. 106e ust. 3): its lines are gross values
// and its sum the sale's value under the procedure.
bool fakturaMarzy(const TFaktura& d) { return d.JestKlasy("TFaVATmarza"); }

// Writes one row in one of its two states: with przed set, quantity, price, discount, value and
// tax come from before the correction, while name and codes are the same in both. rodzajPrzed
// matters only for a before-row whose rate changed from one that was not above zero.
void wierszKSEF(TXMLFaList& lista, const TFaktura& d, const TTowar& t, int nr, bool przed, int rodzajPrzed = sk_)
{
    // A margin line is treated as gross whatever the document's price setting, and gets neither
    // P_11Vat nor P_12.
    const bool marza = fakturaMarzy(d);
    const bool brutto = d.WgCenBrutto() || marza;
    // A row read from an e-invoice is written back with the elements it had.
    const int brak = d.ImportKSEF() && !d.ImportKSEFrodzaj().isEmpty() ? t.BrakWKSEF() : 0;
    // Hides the index and the bar code only; the classification codes below are written
    // regardless.
    const bool ukryj = d.ukryjKodyIndeksy();
    TXMLFaNode w = lista.Add();
    w.SetText(QStringLiteral("NrWierszaFa"), QString::number(nr));
    if (t.OdrebnaDataSprzedazy() != 0)
        w.SetText(QStringLiteral("P_6A"), iso(t.OdrebnaDataSprzedazy()));
    w.SetText(QStringLiteral("P_7"), t.Nazwa());
    if (const QString indeks = t.Indeks().trimmed(); !indeks.isEmpty() && !ukryj)
        w.SetText(QStringLiteral("Indeks"), indeks);
    const QString ean = t.EAN();
    // Only a valid EAN-13 outside the internal range is written, because an in-house number would
    // not identify the product to anyone else.
    if (!ukryj && SprawdzEAN13(ean) && !EANWewnetrzny(ean))
        w.SetText(QStringLiteral("GTIN"), ean);
    // An optional code of blanks alone is no code: the element is left out.
    for (const auto& [pole, wartosc] : {std::pair{"PKWiU", t.PKWiU()}, std::pair{"CN", t.CN()}, std::pair{"PKOB", t.PKOB()}})
        if (const QString kod = wartosc.trimmed(); !kod.isEmpty())
            w.SetText(QString::fromLatin1(pole), kod);
    // The unit is optional in the schema and may not be empty: a line without one leaves it out.
    if (!t.jm().trimmed().isEmpty())
        w.SetText(QStringLiteral("P_8A"), t.jm());
    // Each bit of brak holds back one element that the imported row did not have. For other
    // documents brak is 0, so a quantity of zero is still written.
    if (!(brak & bkIlosc))
        w.SetDecimal(QStringLiteral("P_8B"), przed ? t.IloscPrzedKorekta() : t.Ilosc());
    if (!(brak & bkCena))
        w.SetDecimal(brutto ? QStringLiteral("P_9B") : QStringLiteral("P_9A"),
                     przed ? t.CenaPrzedKorektaPoRabacie() : t.CenaPoRabacie());
    const Currency rabat = przed ? t.RabatPrzedKorektaKwotowy() : t.RabatKwotowy();
    // A discount of zero is left out, so its absence means none was given.
    if (!rabat.isZero())
        w.SetDecimal(QStringLiteral("P_10"), rabat);
    if (!(brak & bkWartosc))
        w.SetDecimal(brutto ? QStringLiteral("P_11A") : QStringLiteral("P_11"), przed ? t.PrzedKorWartosc() : t.WartoscNaFakturze());
    // Here any bit in brak is enough to leave the tax out, not one particular bit.
    if (d.VATdlaKazdejPozycji() && !brak && !marza)
        w.SetDecimal(QStringLiteral("P_11Vat"), przed ? t.KwotaPrzedKorVAT() : t.VATnaFakturze());
    // A before-row states the rate it had, when the correction changed it: a marker rate by the
    // code of its kind, the same kind its amounts are taken off in the sums.
    QString p12 = t.StawkaVATksef();
    // When the rate did not change, the current code is right for both rows. If a correction moves
    // a line from 23 to an exempt rate, the before-row takes the first branch and states "23"
    // while the after-row keeps the line's own code.
    if (przed && t.StawkaVATPrzedKorekta() != t.StawkaVAT()) {
        // Dividing the units by the scale gives the rate in whole percent.
        if (t.StawkaVATPrzedKorekta() > Currency())
            p12 = QString::number(t.StawkaVATPrzedKorekta().units() / Currency::Scale);
        else if (rodzajPrzed != t.TypStawkiKSEF())
            p12 = TStawkaKSEF::KodSpecjalny(rodzajPrzed);
    }
    if (!(brak & bkStawka) && !marza) {
        // A positive old rate or a known rate kind gives a code; a zero or exempt line without a
        // technical id does not, and the row cannot be written without one.
        if (p12.isEmpty())
            BladFakturyKSEF({QStringLiteral("Dla pozycji z VAT 0 lub zw trzeba podać ID techniczny stawki KSEF, zgodnie z "
                                            "broszurą.")});
        w.SetText(QStringLiteral("P_12"), p12);
    }
    // An invoice marked for split payment names the lines of annex 15 that call for it.
    if (d.MPP() && PozycjaZZalacznika15(t))
        w.SetFlag(QStringLiteral("P_12_Zal_15"), 1);
    if (!t.KwotaAkcyzy().isZero())
        w.SetDecimal(QStringLiteral("KwotaAkcyzy"), t.KwotaAkcyzy());
    // The line's first GTU group, whether the line keeps it as "GTU_06" or as the older "06".
    for (int g = 1; g <= 13; ++g)
        if (MaGTU(t.GTU(), g)) {
            w.SetText(QStringLiteral("GTU"), KodGTU(g));
            // One group per row: a line marked with groups 6 and 12 is written with 6 only.
            break;
        }
    if (d.ToJestFakturaWalutowa() && !d.Kurs().isZero())
        w.SetDecimal(QStringLiteral("KursWaluty"), d.Kurs());
    // The before-row and the after-row share a row number, so this flag is what tells them apart,
    // also when UzupelnijZachowaneKSEF looks for the row in the source file.
    if (przed)
        w.SetFlag(QStringLiteral("StanPrzed"), 1);
}

} // namespace

// Rows are numbered by what is written, not by position: if the second of three lines is skipped,
// the third gets number 2. In a correction each line usually gives two rows under one number, the
// state before and then the state after.
void BudujWierszeKSEF(TXMLFaktura& Root, TFaktura& Dokument)
{
    TXMLFaList lista = Root.Fa().List(QStringLiteral("FaWiersz"));
    const bool korekta = Dokument.Korekta();
    const bool zaimportowana = Dokument.ImportKSEF() && !Dokument.ImportKSEFrodzaj().isEmpty();
    // Needed only to learn the rate kind a line had before the correction; it stays null on other
    // invoices, which have no before-rows.
    const TFaktura* korygowana = korekta ? Dokument.FakturaKorygowana() : nullptr;
    int nr = 0;
    for (int i = 0; i < Dokument.IlePozycji(); ++i) {
        const TTowar* t = Dokument.Pozycja(i);
        // Every position must be goods or a service. One that is not stops the export instead of
        // vanishing from rows whose amounts the sums may contain.
        if (!t)
            throw Exception(QStringLiteral("Nieprawidłowe rzutowanie typu: pozycja %1 nie jest towarem ani usługą.").arg(i + 1));
        // An advance, the advances a settlement deducts, a correction of sums: they stand in the
        // sums of the file they were read from and in no row of it.
        if (zaimportowana && (t->BrakWKSEF() & bkWiersz))
            continue;
        ++nr;
        // A row of such a file that was a change without a state before it had no before-row.
        const bool bezStanuPrzed = zaimportowana && t->IloscPrzedKorekta().isZero() && t->CenaPrzedKorekta().isZero()
                                   && t->RabatPrzedKorektaKwotowy().isZero();
        // Only imported documents may lack the before-row. A line added by a correction made in
        // the program still gets one, with its zero amounts.
        if (korekta && !bezStanuPrzed)
            wierszKSEF(lista, Dokument, *t, nr, true,
                       RodzajStawkiPrzedKorektaKSEF(*t, LiniaFakturyKorygowanejKSEF(korygowana, i, *t)));
        wierszKSEF(lista, Dokument, *t, nr, false);
    }
}

// States whether and when the invoice was paid, the due date and the form of payment.
// BudujRachunkiKSEF adds the accounts to the same Platnosc node afterwards.
void BudujPlatnoscKSEF(TXMLFaktura& Root, TFaktura& Dokument)
{
    TXMLFaNode p = Root.Fa().Node(QStringLiteral("Platnosc"));
    // Paid only when the document says so: marked settled, or payments that cover its total.
    // A total of nothing leaves nothing due, which is no payment.
    const bool zaplacona =
        Dokument.Rozliczona() || (!Dokument.Brutto().isZero() && !Dokument.JuzZaplacono().isZero() && Dokument.DoZaplaty().isZero());
    // With a total of 123 and 123 paid nothing is due, so the invoice is stated as paid; with a
    // total of 0 it is only when marked settled. A document without positions is never stated as
    // paid.
    if (zaplacona && Dokument.IlePozycji() > 0) {
        p.SetFlag(QStringLiteral("Zaplacono"), 1);
        // The flag goes with a date, so the issue date stands in when no payment date is kept.
        p.SetText(QStringLiteral("DataZaplaty"), iso(Dokument.DataZaplaty() != 0 ? Dokument.DataZaplaty() : Dokument.DataWystawienia()));
    }
    if (Dokument.TerminPlatnosci() != 0)
        p.List(QStringLiteral("TerminPlatnosci")).Add().SetText(QStringLiteral("Termin"), iso(Dokument.TerminPlatnosci()));
    const QString forma = Dokument.FormaPlatnosci();
    if (forma.isEmpty())
        return;
    // Letter case does not matter: "Przelew" as typed is a transfer.
    const std::pair<const char16_t*, int> slowa[] = {{u"gotówk", 1}, {u"kart", 2}, {u"przelew", 6}};
    // The words are stems, so "gotówka" and "gotówką" both match. The first match in table order
    // wins: "karta / przelew" is written as 2.
    for (const auto& [slowo, kod] : slowa)
        if (forma.contains(QString::fromUtf16(slowo), Qt::CaseInsensitive)) {
            p.SetInteger(QStringLiteral("FormaPlatnosci"), kod);
            return;
        }
    // A form matching no stem, such as "kompensata", is written as another form with the user's
    // own text as its description.
    p.SetFlag(QStringLiteral("PlatnoscInna"), 1);
    p.SetText(QStringLiteral("OpisPlatnosci"), forma);
}

// Adds the seller's three accounts and then the buyer's individual one, each only when it is
// filled in and not hidden. BankiZPliku is set for imported documents and keeps the program's bank
// names out.
void BudujRachunkiKSEF(TXMLFaktura& Root, const TDane& Sprzedawca, bool UkryjPierwsze, bool UkryjDrugie,
                       bool UkryjTrzecie, const TDane* Nabywca, bool UkryjIndywidualne, bool BankiZPliku)
{
    TXMLFaList lista = Root.Fa().Node(QStringLiteral("Platnosc")).List(QStringLiteral("RachunekBankowy"));
    // Writes one account; only the number is required. Optional parts are left out when empty
    // instead of being written as empty elements.
    const auto rachunek = [&](const QString& nr, const QString& swift, const QString& bank, const QString& opis) {
        TXMLFaNode r = lista.Add();
        r.SetText(QStringLiteral("NrRB"), nr);
        if (!swift.isEmpty())
            r.SetText(QStringLiteral("SWIFT"), swift);
        // The bank of an account read from an e-invoice is the file's name, not the program's;
        // a bank the directory does not know is left out rather than written as its number.
        if (!bank.isEmpty() && !BankiZPliku)
            r.SetText(QStringLiteral("NazwaBanku"), bank);
        if (!opis.isEmpty())
            r.SetText(QStringLiteral("OpisRachunku"), opis);
    };
    if (!Sprzedawca.Konto().isEmpty() && !UkryjPierwsze)
        rachunek(Sprzedawca.Konto(), QString(), ZnanaNazwaBanku(Sprzedawca.Konto()), Sprzedawca.OpisKonta());
    if (!Sprzedawca.DrugieKonto().isEmpty() && !UkryjDrugie) {
        if (!SprawdzNRB(Sprzedawca.DrugieKonto()))
            BladFakturyKSEF({QStringLiteral("Drugi numer konta wystawcy jest nieprawidłowy. Popraw dane użytkownika."), LF,
                             Sprzedawca.DrugieKonto()});
        rachunek(Sprzedawca.DrugieKonto(), QString(), ZnanaNazwaBanku(Sprzedawca.DrugieKonto()), Sprzedawca.OpisDrugiegoKonta());
    }
    if (!Sprzedawca.TrzecieKonto().isEmpty() && !UkryjTrzecie) {
        if (!SprawdzNRB(Sprzedawca.TrzecieKonto()))
            BladFakturyKSEF({QStringLiteral("Trzeci numer konta wystawcy jest nieprawidłowy. Popraw dane użytkownika."), LF,
                             Sprzedawca.TrzecieKonto()});
        // The SWIFT code is kept once for the seller and goes with the third account only.
        rachunek(Sprzedawca.TrzecieKonto(), Sprzedawca.SWIFT(), ZnanaNazwaBanku(Sprzedawca.TrzecieKonto()), Sprzedawca.OpisTrzeciegoKonta());
    }
    // The buyer may be null here. The fixed description tells this account from the seller's
    // general ones.
    if (Nabywca && !Nabywca->InneKontoDoWplat().isEmpty() && !UkryjIndywidualne) {
        if (!SprawdzNRB(Nabywca->InneKontoDoWplat()))
            BladFakturyKSEF({QStringLiteral("Indywidualny numer konta nabywcy nie jest prawidłowy. Popraw dane kontrahenta."),
                             LF, Nabywca->InneKontoDoWplat()});
        rachunek(Nabywca->InneKontoDoWplat(), QString(), ZnanaNazwaBanku(Nabywca->InneKontoDoWplat()), QStringLiteral("rachunek indywidualny"));
    }
}

void BudujRejestryKSEF(TXMLFaktura& Root, const TDane& Strona)
{
    // Checked first so that a seller without register numbers does not get an empty Rejestry item
    // in the footer.
    if (Strona.KRS().isEmpty() && Strona.Regon().isEmpty() && Strona.BDO().isEmpty())
        return;
    TXMLFaNode r = Root.Stopka().List(QStringLiteral("Rejestry")).Add();
    if (!Strona.KRS().isEmpty())
        r.SetText(QStringLiteral("KRS"), Strona.KRS());
    if (!Strona.Regon().isEmpty())
        r.SetText(QStringLiteral("REGON"), Strona.Regon());
    if (!Strona.BDO().isEmpty())
        r.SetText(QStringLiteral("BDO"), Strona.BDO());
}

// One instance for the whole program. While XMLZrodlowy is unset, imported documents are written
// from their own fields alone, without the merge in zbudujXML.
TPisarzFA3Hooks PisarzFA3Hooks;

namespace {

// The children of these names that the written node lacks, copied from the file's node; of a
// repeated one, the items past those written.
void brakujace(TXMLFaNode cel, const TXMLFaNode& zr, std::initializer_list<const char*> nazwy)
{
    // A missing source node has nothing to give, and leaving here avoids asking it for counts.
    if (!zr.Istnieje())
        return;
    for (const char* n : nazwy) {
        const QString nazwa = QString::fromLatin1(n);
        const int wZrodle = zr.Ile(nazwa);
        // Counting starts after the items already written: with one written and three in the file,
        // items 1 and 2 are copied and item 0 is left as the document wrote it. A single element
        // that was written is therefore never replaced.
        for (int i = cel.Istnieje() ? cel.Ile(nazwa) : 0; i < wZrodle; ++i)
            cel.Kopiuj(zr.Element(nazwa, i));
    }
}

// The written item that stands for the file's one (the same values of the named children);
// unassigned when none does.
TXMLFaNode odpowiednik(const TXMLFaNode& rodzic, const QString& lista, const TXMLFaNode& zr,
                       std::initializer_list<const char*> klucz)
{
    const int ile = rodzic.Istnieje() ? rodzic.Ile(lista) : 0;
    for (int i = 0; i < ile; ++i) {
        const TXMLFaNode kandydat = rodzic.Element(lista, i);
        bool rowne = true;
        // Texts are compared, so a child missing on both sides counts as equal. That lets an
        // ordinary row, which has no StanPrzed, match its counterpart.
        for (const char* k : klucz)
            rowne = rowne && kandydat.Text(QString::fromLatin1(k)) == zr.Text(QString::fromLatin1(k));
        if (rowne)
            return kandydat;
    }
    return TXMLFaNode();
}

// Items of the file's list: the matching written item gets the children it lacks; an item
// without one is copied whole.
void pozycje(TXMLFaNode rodzic, const TXMLFaNode& zrRodzic, const char* lista, std::initializer_list<const char*> klucz,
             std::initializer_list<const char*> dzieci)
{
    const QString nazwa = QString::fromLatin1(lista);
    // With accounts A and B in the file and only A written, A gets the children it lacks and B is
    // copied whole. Copying extends the written parent, not the source the loop counts.
    for (int i = 0; zrRodzic.Istnieje() && i < zrRodzic.Ile(nazwa); ++i) {
        const TXMLFaNode zr = zrRodzic.Element(nazwa, i);
        const TXMLFaNode cel = odpowiednik(rodzic, nazwa, zr, klucz);
        if (cel.Przypisany())
            brakujace(cel, zr, dzieci);
        else
            rodzic.Kopiuj(zr);
    }
}

void adresy(TXMLFaNode cel, const TXMLFaNode& zr)
{
    // Only an address already written is completed, so a lone GLN never creates an address node.
    // One that was just copied whole already has its GLN and gains nothing.
    for (const char* a : {"Adres", "AdresKoresp"})
        if (cel.Node(QString::fromLatin1(a)).Istnieje())
            brakujace(cel.Node(QString::fromLatin1(a)), zr.Node(QString::fromLatin1(a)), {"GLN"});
}

} // namespace

// Purely additive: what the writers put into Root stays, so a value changed in the document wins
// over the one in the file. Zrodlo is only read. The lists of names must include elements a writer
// covers only in part, or those parts would be lost on export.
void UzupelnijZachowaneKSEF(TXMLFaktura& Root, const TXMLFaktura& Zrodlo)
{
    brakujace(Root, Zrodlo, {"PodmiotUpowazniony", "Zalacznik"});

    TXMLFaNode p1 = Root.Podmiot1();
    const TXMLFaNode zp1 = Zrodlo.Podmiot1();
    brakujace(p1, zp1, {"PrefiksPodatnika", "NrEORI", "StatusInfoPodatnika"});
    adresy(p1, zp1);
    TXMLFaNode p2 = Root.Podmiot2();
    const TXMLFaNode zp2 = Zrodlo.Podmiot2();
    // A correspondence address is copied whole before adresy runs, which then finds nothing left
    // to add to it.
    brakujace(p2, zp2, {"NrEORI", "AdresKoresp", "NrKlienta", "IDNabywcy"});
    adresy(p2, zp2);
    // Contacts are paired by position, up to the shorter of the two lists; further contacts in the
    // file are not added.
    for (auto [cel, zr] : {std::pair{p1, zp1}, std::pair{p2, zp2}})
        for (int i = 0; i < cel.Ile(QStringLiteral("DaneKontaktowe")) && i < zr.Ile(QStringLiteral("DaneKontaktowe")); ++i)
            brakujace(cel.Element(QStringLiteral("DaneKontaktowe"), i), zr.Element(QStringLiteral("DaneKontaktowe"), i),
                      {"Email", "Telefon"});
    // Third parties: a recipient or payer written from the document gets what it lacks; any
    // other role (a factor, a further buyer with its share) comes back whole.
    const auto nazwa = [](const TXMLFaNode& p) { return p.Node(QStringLiteral("DaneIdentyfikacyjne")).Text(QStringLiteral("Nazwa")); };
    // Taken before the loop, because Kopiuj adds parties to Root. Only those written from the
    // document may be matched, not ones copied a moment earlier.
    const int napisanych = Root.Ile(QStringLiteral("Podmiot3"));
    for (int i = 0; i < Zrodlo.Ile(QStringLiteral("Podmiot3")); ++i) {
        const TXMLFaNode zr = Zrodlo.Element(QStringLiteral("Podmiot3"), i);
        TXMLFaNode cel;
        for (int j = 0; j < napisanych && !cel.Przypisany(); ++j) {
            const TXMLFaNode k = Root.Element(QStringLiteral("Podmiot3"), j);
            if (k.Text(QStringLiteral("Rola")) == zr.Text(QStringLiteral("Rola")) && nazwa(k) == nazwa(zr))
                cel = k;
        }
        // A match needs the same role and the same name. With a recipient written and a recipient
        // and a factor in the file, the recipient is completed and the factor copied whole.
        if (cel.Przypisany()) {
            brakujace(cel, zr, {"IDNabywcy", "NrEORI", "AdresKoresp", "RolaInna", "OpisRoli", "Udzial", "NrKlienta"});
            adresy(cel, zr);
        } else {
            Root.Kopiuj(zr);
        }
    }

    TXMLFaNode fa = Root.Fa();
    const TXMLFaNode zfa = Zrodlo.Fa();
    // A sale date equal to the issue date is not written by the document; the file had it.
    if (!fa.Element(QStringLiteral("P_6")).Przypisany() && !fa.Node(QStringLiteral("OkresFa")).Istnieje()
        && zfa.Text(QStringLiteral("P_6")) == fa.Text(QStringLiteral("P_1")))
        brakujace(fa, zfa, {"P_6"});
    // Some of these names are also written by wypelnijFakture. If it wrote one DaneFaKorygowanej
    // and the file lists three corrected invoices, the second and third are added here.
    brakujace(fa, zfa,
              {"WZ", "KursWalutyZ", "P_13_5", "P_14_5", "P_13_11", "TypKorekty", "DaneFaKorygowanej", "OkresFaKorygowanej",
               "NrFaKorygowany", "Podmiot1K", "Podmiot2K", "P_15ZK", "KursWalutyZK", "ZaliczkaCzesciowa", "FakturaZaliczkowa",
               "ZwrotAkcyzy", "Rozliczenie", "Zamowienie"});
    // The document keeps these pairs as text without row numbers, so NrWiersza can only come from
    // the file.
    pozycje(fa, zfa, "DodatkowyOpis", {"Klucz", "Wartosc"}, {"NrWiersza"});
    // Rows: the row of the same number, state and name gets the identifiers it has no field for.
    for (int i = 0; i < zfa.Ile(QStringLiteral("FaWiersz")); ++i) {
        const TXMLFaNode zr = zfa.Element(QStringLiteral("FaWiersz"), i);
        // StanPrzed has to be part of the key because both states of a corrected line have the
        // same number and name.
        const TXMLFaNode cel = odpowiednik(fa, QStringLiteral("FaWiersz"), zr, {"NrWierszaFa", "StanPrzed", "P_7"});
        // Unlike the lists handled by pozycje, a row without a counterpart is not copied, so a
        // line removed from the document does not return.
        if (cel.Przypisany())
            brakujace(cel, zr, {"UU_ID", "P_6A", "Procedura", "P_12_XII", "P_12_Zal_15"});
    }
    TXMLFaNode pl = fa.Node(QStringLiteral("Platnosc"));
    const TXMLFaNode zpl = zfa.Node(QStringLiteral("Platnosc"));
    brakujace(pl, zpl, {"ZnacznikZaplatyCzesciowej", "ZaplataCzesciowa"});
    pozycje(pl, zpl, "TerminPlatnosci", {"Termin"}, {"TerminOpis"});
    // This is where the bank names of an imported document come back, since BudujRachunkiKSEF
    // leaves them out.
    pozycje(pl, zpl, "RachunekBankowy", {"NrRB"}, {"SWIFT", "RachunekWlasnyBanku", "NazwaBanku", "OpisRachunku"});
    brakujace(pl, zpl, {"RachunekBankowyFaktora", "Skonto", "LinkDoPlatnosci", "IPKSeF"});
    // The document holds one contract and one order at most; the further ones of the file follow
    // the written item.
    brakujace(fa.Node(QStringLiteral("WarunkiTransakcji")), zfa.Node(QStringLiteral("WarunkiTransakcji")),
              {"Umowy", "Zamowienia", "NrPartiiTowaru", "WarunkiDostawy", "KursUmowny", "WalutaUmowna", "Transport",
               "PodmiotPosredniczacy"});

    TXMLFaNode stopka = Root.Stopka();
    const TXMLFaNode zst = Zrodlo.Stopka();
    brakujace(stopka, zst, {"Informacje"});
    // The full name is added only when both sides have an entry. If none was written, the call
    // below copies the file's entries whole.
    if (stopka.Ile(QStringLiteral("Rejestry")) > 0 && zst.Ile(QStringLiteral("Rejestry")) > 0)
        brakujace(stopka.Element(QStringLiteral("Rejestry")), zst.Element(QStringLiteral("Rejestry")), {"PelnaNazwa"});
    brakujace(stopka, zst, {"Rejestry"});
}

// The simplified kind "UPR" can only come from an imported document; the rules below never produce
// it.
QString RodzajFakturyKSEF(const TFaktura& Dokument)
{
    // A document read from an e-invoice stays the kind the file says (a simplified invoice,
    // an advance or its correction held by a plain invoice or a purchase).
    if (!Dokument.ImportKSEFrodzaj().isEmpty())
        return Dokument.ImportKSEFrodzaj();
    const bool kor = Dokument.Korekta();
    // Of the advance invoices, the one that closes the advances is the settlement. Any other is an
    // advance, and a correction puts KOR_ in front of either kind.
    if (dynamic_cast<const TFaZaliczkowa*>(&Dokument)) {
        if (Dokument.ZamykajacaZaliczki())
            return kor ? QStringLiteral("KOR_ROZ") : QStringLiteral("ROZ");
        return kor ? QStringLiteral("KOR_ZAL") : QStringLiteral("ZAL");
    }
    return kor ? QStringLiteral("KOR") : QStringLiteral("VAT");
}

namespace {

// The seller and buyer must exist, as they are used without a test; the recipient and payer may be
// null. The writers share one tree, and the order of the calls decides the order of repeated items
// such as Podmiot3.
void wypelnijFakture(TXMLFaktura& root, TFaktura& d)
{
    BudujNaglowekKSEF(root);
    TDane* sprzedawca = d.Sprzedawca();
    TDane* nabywca = d.Nabywca();
    TDane* odbiorca = d.OdbiorcaTowaru();
    TDane* platnik = d.Platnik();
    BudujPodmiot1KSEF(root, *sprzedawca, d.WszystkieDanePodmiot1());
    // The recipient is passed only for the JST and GV checks. The last argument relaxes the
    // address and name rules for a simplified invoice.
    BudujPodmiot2KSEF(root, *nabywca, d.DaneKontaktowePodmiot2(), odbiorca, RodzajFakturyKSEF(d) == u"UPR");
    if (odbiorca && !odbiorca->Puste())
        BudujOdbiorceKSEF(root, odbiorca, d.DaneKontaktowePodmiot3());
    if (platnik && !platnik->Puste())
        BudujPlatnikaKSEF(root, platnik, d.DaneKontaktowePodmiot3());
    TXMLFaNode fa = root.Fa();
    fa.SetText(QStringLiteral("KodWaluty"), d.ToJestFakturaWalutowa() ? d.KodWaluty() : QStringLiteral("PLN"));
    fa.SetText(QStringLiteral("P_1"), iso(d.DataWystawienia()));
    if (!d.MiejsceWystawienia().isEmpty())
        fa.SetText(QStringLiteral("P_1M"), d.MiejsceWystawienia());
    fa.SetText(QStringLiteral("P_2"), d.Numer());
    // Nothing is written when the sale date is missing or equals the issue date with no period. An
    // invoice issued on the 10th for a sale on the 8th gets P_6, while a sale from the 1st to the
    // 31st gets OkresFa with both ends.
    if (d.DataSprzedazy() != 0 && (d.DataSprzedazy() != d.DataWystawienia() || d.SprzedazOd() != 0)) {
        if (d.SprzedazOd() != 0) {
            TXMLFaNode okres = fa.Node(QStringLiteral("OkresFa"));
            okres.SetText(QStringLiteral("P_6_Od"), iso(d.SprzedazOd()));
            okres.SetText(QStringLiteral("P_6_Do"), iso(d.DataSprzedazy()));
        } else {
            fa.SetText(QStringLiteral("P_6"), iso(d.DataSprzedazy()));
        }
    }
    // a correction's amount due is the change of the corrected one, in its currency as in złoty
    Currency naleznosc = d.Brutto();
    // For a foreign currency the amount comes from the currency sums. A correction that lowers 800
    // to 500 gives 500 less 800, so -300 is due.
    if (d.ToJestFakturaWalutowa()) {
        naleznosc = d.SumaWalutowaStawek().Brutto;
        if (d.Korekta())
            naleznosc -= d.SumaWalutowaStawekPrzedKorekta().Brutto;
    }
    // A margin invoice puts its whole value into one element and skips the sums by rate, which
    // would reveal net and tax amounts.
    if (fakturaMarzy(d))
        fa.SetDecimal(QStringLiteral("P_13_11"), naleznosc);
    else
        BudujSumyStawekKSEF(root, SumyStawekKSEF(d));
    fa.SetDecimal(QStringLiteral("P_15"), naleznosc);
    BudujAdnotacjeKSEF(root, d);
    fa.SetText(QStringLiteral("RodzajFaktury"), RodzajFakturyKSEF(d));
    if (d.Korekta()) {
        if (!d.OpisZdarzenia().isEmpty())
            fa.SetText(QStringLiteral("PrzyczynaKorekty"), d.OpisZdarzenia());
        // The element is left out when neither mode is set; if both were, the first would win.
        if (d.tryb1korDoZeraDataPierwotna())
            fa.SetInteger(QStringLiteral("TypKorekty"), 1);
        else if (d.tryb2korZwrotDoZera())
            fa.SetInteger(QStringLiteral("TypKorekty"), 2);
        TXMLFaNode k = fa.List(QStringLiteral("DaneFaKorygowanej")).Add();
        k.SetText(QStringLiteral("DataWystFaKorygowanej"), iso(d.DataFakturyKorygowanej()));
        k.SetText(QStringLiteral("NrFaKorygowanej"), d.NumerKorygowany());
        // A number read from an e-invoice is written back as it was, whatever its check sum.
        if (PoprawnyNumerKSEF(d.KorygowanyNumerKSEF()) || (d.ImportKSEF() && !d.KorygowanyNumerKSEF().isEmpty())) {
            k.SetFlag(QStringLiteral("NrKSeF"), 1);
            k.SetText(QStringLiteral("NrKSeFFaKorygowanej"), d.KorygowanyNumerKSEF());
        } else {
            // Each corrected invoice states one of the two flags: that it has a KSeF number,
            // followed by the number, or that it has none.
            k.SetFlag(QStringLiteral("NrKSeFN"), 1);
        }
    }
    // Either the document's own mark or one among its GTU markings is enough. The flag appears
    // only when it applies, with no negative value.
    if (d.FP_FakturaDoParagonu() || MaOznaczenie(d.GTU(), QStringLiteral("FP")))
        fa.SetFlag(QStringLiteral("FP"), 1);
    if (d.TP_TransakcjaPowiazana() || MaOznaczenie(d.GTU(), QStringLiteral("TP")))
        fa.SetFlag(QStringLiteral("TP"), 1);
    BudujDodatkowyOpisKSEF(root, d.DodatkowyOpis());
    BudujWierszeKSEF(root, d);
    BudujPlatnoscKSEF(root, d);
    // The last argument tells whether the document came from an e-invoice, in which case the bank
    // names are left to the merge.
    BudujRachunkiKSEF(root, *sprzedawca, d.ukryjKonto1Podmiot1(), d.ukryjKonto2Podmiot1(), d.ukryjKonto3Podmiot1(), nabywca,
                      d.ukryjKontoIndPodmiot2(), d.ImportKSEF() && !d.ImportKSEFrodzaj().isEmpty());
    // A number or a date alone is enough for an entry, and only the part that is known is written.
    // The order below follows the same rule.
    if (!d.NumerUmowy().isEmpty() || d.DataUmowy() != 0) {
        TXMLFaNode u = fa.Node(QStringLiteral("WarunkiTransakcji")).List(QStringLiteral("Umowy")).Add();
        if (d.DataUmowy() != 0)
            u.SetText(QStringLiteral("DataUmowy"), iso(d.DataUmowy()));
        if (!d.NumerUmowy().isEmpty())
            u.SetText(QStringLiteral("NrUmowy"), d.NumerUmowy());
    }
    const QString nrZam = d.NumerZamowienia();
    const TDateTime dataZam = d.DataZamowienia();
    if (!nrZam.isEmpty() || dataZam != 0) {
        TXMLFaNode z = fa.Node(QStringLiteral("WarunkiTransakcji")).List(QStringLiteral("Zamowienia")).Add();
        if (dataZam != 0)
            z.SetText(QStringLiteral("DataZamowienia"), iso(dataZam));
        if (!nrZam.isEmpty())
            z.SetText(QStringLiteral("NrZamowienia"), nrZam);
    }
    if (!d.StopkaFaktury().isEmpty()) {
        // A footer read from an e-invoice was one item per line; one typed here is one item.
        TXMLFaList informacje = root.Stopka().List(QStringLiteral("Informacje"));
        // An imported footer of three lines becomes three items again, while a typed one stays a
        // single item with its line breaks inside.
        const QStringList linie = d.ImportKSEF() ? d.StopkaFaktury().split(LF) : QStringList{d.StopkaFaktury()};
        for (const QString& linia : linie)
            if (!linia.isEmpty())
                informacje.Add().SetText(QStringLiteral("StopkaFaktury"), linia);
    }
    BudujRejestryKSEF(root, *sprzedawca);
}

} // namespace

namespace {

// Does not catch anything: errors from the writers, the hook or the loading of the source text all
// reach the calling BudujXMLKSEF.
TXMLFaktura zbudujXML(TFaktura& Dokument)
{
    TXMLFaktura root = NewFaktura();
    wypelnijFakture(root, Dokument);
    // A document read from an e-invoice writes back what the file had and it has no field for.
    if (Dokument.ImportKSEF() && PisarzFA3Hooks.XMLZrodlowy) {
        const QString zrodlo = PisarzFA3Hooks.XMLZrodlowy(Dokument);
        // An empty source text means there is no file to merge from, and the document is written
        // from its fields alone.
        if (!zrodlo.isEmpty())
            UzupelnijZachowaneKSEF(root, LoadFakturaXML(zrodlo));
    }
    return root;
}

QString tekstBledu(const std::exception& e)
{
    // The program's own exceptions carry their text as a QString and are read directly; for
    // others, what() is taken as UTF-8.
    const auto* ex = dynamic_cast<const Exception*>(&e);
    return ex ? ex->Message() : QString::fromUtf8(e.what());
}

} // namespace

TXMLFaktura BudujXMLKSEF(TFaktura& Dokument, bool Cicho)
{
    // This check stands outside the try block, so whatever AbortJoin raises goes to the caller.
    // With Cicho set the mismatch is only logged and the build goes on.
    if (!Dokument.MaBycKSEF()) {
        if (!Cicho)
            AbortJoin({QStringLiteral("To nie jest faktura w typie KSEF."), LF, Dokument.Numer()});
        LogMsg(JoinScalarValues({QStringLiteral("To nie jest faktura w typie KSEF."), Dokument.Numer()}));
    }
    try {
        return zbudujXML(Dokument);
    } catch (const std::exception& e) {
        // any failure below is the export's to report, not only the program's own exceptions
        const QString tekst = tekstBledu(e);
        if (Cicho)
            LogMsg(JoinScalarValues({QStringLiteral("Faktura"), Dokument.Numer(), tekst}));
        else
            MsgInfoJoin({QStringLiteral("Nie jest możliwe odczytanie faktury KSEF. Prawdopodobnie dane nie są prawidłowo "
                                        "wypełnione."),
                         tekst});
        // An empty TXMLFaktura is the only sign of failure for the caller, who must test for it
        // before using the result.
        return TXMLFaktura();
    }
}

// For callers that show the error themselves: it opens no message and does not ask MaBycKSEF. An
// empty Blad on return means success; a failure is also logged.
TXMLFaktura BudujXMLKSEF(TFaktura& Dokument, QString& Blad)
{
    // Cleared first so that text left from an earlier document is not taken for an error of this
    // one.
    Blad.clear();
    try {
        return zbudujXML(Dokument);
    } catch (const std::exception& e) {
        Blad = tekstBledu(e);
        LogMsg(JoinScalarValues({QStringLiteral("Faktura"), Dokument.Numer(), Blad}));
        return TXMLFaktura();
    }
}

// The variant for interactive use: failures are shown to the user, not just logged.
TXMLFaktura XMLKSEF(TFaktura& Dokument) { return BudujXMLKSEF(Dokument, false); }

QString NazwaPlikuKSEF(TFaktura& Dokument)
{
    QString nip = Dokument.NIPsprzedawcy();
    nip.remove(u'-');
    // Invoice numbers often hold characters such as a slash, as in "FV/12", which cannot stand in
    // a file name, so the joined text goes through SafeFileName as a whole.
    return SafeFileName(JoinScalarValues({nip, Dokument.Numer(), DateTimeToISO(0, Dokument.DataWystawienia())}));
}
