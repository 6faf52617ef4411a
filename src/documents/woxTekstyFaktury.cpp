// Short texts a document gives about itself (captions, references, list and marker texts, the
// text read aloud, line descriptions) and the three messages to the buyer: an e-mail, the SMS
// about an issued invoice and the reminder SMS about an overdue amount.
#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxTabeleWydruku.h"
#include "documents/woxZmiennePozycji.h"
#include "store/Wox_dm.h"

namespace {

const QString tfSep = QStringLiteral(" · ");
// The texts of several lines below are joined with exactly this pair, and GetZnacznikText searches
// for it to make its line breaks.
const QString tfCrlf = QStringLiteral("\r\n");

// Every blank out, so that speech reads the amount as one number.
QString tfBezSpacji(QString s)
{
    s.remove(QLatin1Char(' '));
    // The no-break space is a different character from the plain blank and needs its own pass.
    // With either of them, "1 234,50" becomes "1234,50".
    s.remove(QChar(0x00A0));
    return s;
}

} // namespace

// Puts two lines ahead of whatever the base class described. If the base left lines A and B, the
// result is the document name, the price basis, A, B.
void TFaktura::OpisDokumentu(TListRec& rec)
{
    TFaBazowa::OpisDokumentu(rec);
    // The base may leave the list unset, and the inserts below need one.
    if (!rec.Strings)
        rec.Strings = std::make_shared<TWoxStrings>();
    rec.Strings->Insert(0, NazwaDokumentu());
    rec.Strings->Insert(1, JoinScalarValues({QStringLiteral("wg cen"), WgCenBrutto() ? QStringLiteral("brutto") : QStringLiteral("netto")}));
    rec.Ready = true;
}

QString TFaktura::GetZnacznikText() const
{
    // Names come from data (received e-invoices among them): escaped, the markup stays literal.
    QString lista = TekstDoZnacznikow(GetListaPozycji());
    // The breaks go in after the escaping. In the reverse order the <br> itself would be escaped
    // and shown as text.
    lista.replace(tfCrlf, QStringLiteral("<br>"));
    // A document may have no buyer. The tax number and the name are then empty texts, and the rest
    // of the marker stays the same.
    const TDane* nabywca = NabywcaIfAny();
    return JoinScalarValues({TekstDoZnacznikow(NazwaDokumentu()), TekstDoZnacznikow(Numer()), tfSep,
                             DateTimeText(0, DataWystawienia()), tfSep, CurrencyAmountText(Waluta(), false, Brutto()),
                             QStringLiteral("<br>"), lista, QStringLiteral("<br>"),
                             nabywca ? TekstDoZnacznikow(nabywca->NIP()) : QString(),
                             nabywca ? TekstDoZnacznikow(nabywca->Nazwa()) : QString()});
}

QString TFaktura::GetNazwaObiektu()
{
    QString s = JoinValues(tfSep, {NazwaDokumentu(), Numer(), DateTimeText(0, DataWystawienia())});
    if (const TDane* nabywca = NabywcaIfAny())
        s += tfSep + nabywca->Nazwa();
    return s;
}

// Gives a short list for captions: at most six items in full, then one line with the number of
// those left out.
QString TFaktura::GetListaPozycji() const
{
    QStringList linie;
    const int ile = IlePozycji();
    for (int i = 0; i < ile; ++i) {
        // Reached only when there is a seventh item. Nine items give six lines and a tail counting
        // 9 - 6 = 3, while exactly six end the loop with no tail.
        if (i == 6) {
            linie << QStringLiteral("...i jeszcze ") +
                         PluralText(ile - 6, QStringLiteral("pozycja"), QStringLiteral("pozycje"), QStringLiteral("pozycji"));
            break;
        }
        TTowar* t = Pozycja(i);
        if (t)
            linie << JoinScalarValues({t->Nazwa(), tfSep, t->IloscStr(), t->jm()});
    }
    return linie.join(tfCrlf);
}

// Describes the whole list without the limit of GetListaPozycji. The flag jednaLinia changes only
// the separator, a comma or a line break, and not what is listed.
QString TFaktura::OpisPozycji(bool zEAN, bool zIloscia, bool jednaLinia) const
{
    QStringList linie;
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* t = Pozycja(i);
        if (!t)
            continue;
        QString s = ToOneLine(t->Nazwa());
        if (zEAN && !t->EAN().isEmpty())
            s += QStringLiteral(" [") + t->EAN() + QLatin1Char(']');
        // A quantity of exactly one is taken as understood and left out. Three pieces add the
        // number and the unit in brackets.
        if (zIloscia && t->Ilosc() != Currency::fromInt(1))
            s += QLatin1Char(' ') + SafeFormat(QStringLiteral(" (%g %s)"), {t->Ilosc().toDouble(), t->jm()});
        linie << s;
        // The item's description is an element of its own, so it stands on the next line, or after
        // a comma in the one-line form.
        if (!t->OpisTowaru().isEmpty())
            linie << ToOneLine(t->OpisTowaru());
    }
    return linie.join(jednaLinia ? QStringLiteral(", ") : tfCrlf);
}

QString TFaktura::GetTekstDoCzytania()
{
    // This option chooses between reading out every item with its quantity and giving just the
    // number of items.
    const bool calaLista = OpcjaFlaga(128);
    QString tekst;
    if (calaLista)
        tekst = OpisPozycji(false, true, false);
    else
        tekst = PluralText(IlePozycji(), QStringLiteral("pozycja"), QStringLiteral("pozycje"), QStringLiteral("pozycji"),
                           QStringLiteral("dokument jest pusty"));
    const Currency brutto = Brutto();
    // "Razem:" is needed only after a list of two or more items, where the total could be taken
    // for one more of them. A zero total is not spoken at all.
    return JoinScalarValues({tekst, calaLista && IlePozycji() > 1 ? QStringLiteral("Razem:") : QString(), tfCrlf,
                             brutto.isZero() ? QString() : tfBezSpacji(CurrencyAmountText(Waluta(), false, brutto))});
}

// Pairs each name with its item, so that a name picked from the list leads back to the TTowar. An
// empty document gives null and not an empty list, so callers must check for it.
std::unique_ptr<TWoxStrings> TFaktura::ListaNazwPozycji() const
{
    if (IlePozycji() == 0)
        return nullptr;
    auto lista = std::make_unique<TWoxStrings>();
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            lista->AddObject(t->Nazwa(), t);
    return lista;
}

QString TFaktura::TrescSMSWystawienia() const
{
    const Currency brutto = Brutto();
    const Currency doZaplaty = DoZaplaty();
    WoxValues w{QStringLiteral("Wystawiono fakturę"), Numer()};
    // The gross amount is named only when it says more than the amount due. With gross 100 and 40
    // due both appear; with 100 and 100 only the amount due does.
    if (brutto != doZaplaty)
        w << QStringLiteral("brutto") << ZlotyText(false, brutto);
    // With nothing due, or an overpayment, the deadline and the account are left out, as there is
    // nothing to transfer.
    if (doZaplaty > Currency())
        w << QStringLiteral("do zapłaty") << ZlotyText(false, doZaplaty) << QStringLiteral("termin")
          << DateTimeText(0, TerminPlatnosci()) << QStringLiteral("konto") << Sprzedawca()->Konto();
    return JoinScalarValues(w);
}

QString TFaktura::TrescSMSZaleglosci() const
{
    const Currency doZaplaty = DoZaplaty();
    // A reminder makes no sense for zero or a negative amount, so this case ends in an error
    // message instead of a text.
    if (doZaplaty <= Currency())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wysłać SMS o zaległości, nie ma nic do zapłaty!"), tfCrlf,
                           ja2()->TytulPlatnosci()});
    WoxValues w{QStringLiteral("Przypominamy o zaległości"), ZlotyText(false, doZaplaty), QStringLiteral("faktura"), Numer()};
    const Currency odsetki = OdsetkiZaZwloke();
    // Interest is named as a separate figure after the amount due, and only when there is some.
    if (odsetki > Currency())
        w << QStringLiteral("odsetki") << ZlotyText(false, odsetki);
    w << QStringLiteral("konto") << Sprzedawca()->Konto();
    return JoinScalarValues(w);
}

bool TFaktura::TekstSMSWystawienia() { return SendSmsToDane(Nabywca(), TrescSMSWystawienia()); }

// The text is built before the sending starts, so a document with nothing due stops in
// TrescSMSZaleglosci and no SMS goes out.
bool TFaktura::TekstSMSZaleglosci() { return SendSmsToDane(Nabywca(), TrescSMSZaleglosci()); }

// False covers a bad address, a refusal by the user and a failed sending. With pytaj false the
// first is silent and no question is asked, but an error while sending is still shown.
bool TFaktura::WyslijMailemDoKlienta(const QString& temat, const QString& tresc, bool pytaj, const QString& zalacznik)
{
    const QString adres = Nabywca()->email();
    if (!IsValidEmail(adres)) {
        if (pytaj)
            MsgInfo(QStringLiteral("Nie podano prawidłowego adresu e-mail w danych klienta."));
        return false;
    }
    if (pytaj && !MsgAskJoin({QStringLiteral("Czy wysłać mail do klienta?"), tfCrlf, adres, tfCrlf, temat, tfCrlf, tresc}))
        return false;
    try {
        return NowyMailDoOdbiorcy(Nabywca(), temat, tresc, nullptr, zalacznik) != nullptr;
    } catch (const EAbort&) {
        // Caught ahead of the general handler, so that an abort travels on to the caller and is
        // not shown as a mail problem.
        throw;
    } catch (const std::exception& e) {
        MsgBoxJoin({QStringLiteral("Problem z wysłaniem maila."), QString::fromUtf8(e.what())}, mkError, &e);
        return false;
    }
}

TWoxBaseObject* TFaktura::EnsurePdf2(const QString& temat, const QString& tresc, const QString& zalacznik)
{
    // There are three ways through. Without a KSEF number, a document that is meant for KSEF is
    // stopped, and any other goes straight to the base method. With a number, the user must first
    // agree to the warning, and a refusal aborts.
    if (NumerFakturyKSEF().isEmpty()) {
        if (MaBycKSEF())
            AbortMsg();
    } else if (!MsgAskJoin({QStringLiteral("Czy na pewno wysłać klientowi fakturę KSEF? Wydruk w żadnej formie nie jest prawidłową "
                                           "fakturą strukturyzowaną."),
                            tfCrlf,
                            QStringLiteral("Zgodnie z art. 106gb ust. 1 ustawy o VAT, faktura ustrukturyzowana jest wystawiana i "
                                           "otrzymywana przy użyciu Krajowego Systemu e-Faktur"),
                            QStringLiteral("w postaci elektronicznej i zgodnie z wzorem dokumentu elektronicznego, czyli powinna "
                                           "zostać pobrana z KSEF w formie XML."),
                            tfCrlf,
                            QStringLiteral("Według niektórych interpretacji, taki wydruk może zostać uznany za drugą, nieprawidłowo "
                                           "wystawioną fakturę, powodując podwójne naliczenie VAT."),
                            tfCrlf,
                            QStringLiteral("Jeśli chcesz powiadomić klienta o wystawieniu faktury w KSEF, użyj nowej funkcji "
                                           "powiadomienia o fakturze KSEF.")},
                           true)) {
        AbortMsg();
    }
    return TFaBazowa::EnsurePdf2(temat, tresc, zalacznik);
}
