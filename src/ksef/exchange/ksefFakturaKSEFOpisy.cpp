// The KSeF invoice record's texts and views: its decree, booking plan and link in words, its
// index entry and filter, the metadata described, a record made from metadata and an XML, and
// the visualisation and XML preview through the KSeF windows.
#include "core/woxKwoty.h"
#include "ksef/exchange/ksefFakturaKSEF.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/model/ksefSchema.h"
#include "registers/algoKSEF.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <cmath>

// Turns the record's own getters into text and hands window work to the hooks in this one shared
// table, each tested for before it is called. Records made from metadata and XML are checked
// against the metadata before the caller gets them. Metadata read from raw XML reports failure
// inside its result record, while the views and the factory stop with a message. The remarks on a
// linked document are worked out afresh on every call and stored nowhere.
TFakturaKSEFHooks FakturaKSEFHooks;

namespace {

const QString foCrlf = QStringLiteral("\r\n");

// A name cut for a narrow column: 16 characters at a word break, with an ellipsis.
QString foKrotko(const QString& t) { return ShortenText(16, t, true, BreakCharsUsual, true); }

// A date of 0 means no date and gives an empty text instead of empty parentheses.
QString foDataWNawiasie(TDateTime d) { return d == 0 ? QString() : WrapInParentheses(DateTimeText(0, d)); }

// The whole part of a date is the day and the fraction the time, so 45000.75 becomes 45000 and two
// times on one day compare equal.
double foDzien(TDateTime d) { return std::floor(d); }

QString foBladTekst(const std::exception& e)
{
    // The program's own exceptions carry their text in Message(); for other exceptions what() is
    // read as UTF-8.
    const auto* we = dynamic_cast<const Exception*>(&e);
    return we ? we->Message() : QString::fromUtf8(e.what());
}

} // namespace

// ---- Decree, parties and booking plan ----

QString TFakturaKSEF::OpisDekretacji() const
{
    QString t;
    // Purchases and costs share the same source of their booking name, cut short to fit a narrow
    // column.
    switch (Dekretacja()) {
    case tdSprzedaz: t = QStringLiteral("sprzedaż"); break;
    case tdZakup: t = JoinScalarValues({QStringLiteral("zakup »"), foKrotko(NazwaKsiegowaniaZakupu(KsiegZakupu()))}); break;
    case tdKoszt: t = JoinScalarValues({QStringLiteral("koszt »"), foKrotko(NazwaKsiegowaniaZakupu(KsiegZakupu()))}); break;
    case tdIgnoruj: t = QStringLiteral("IGNOR"); break;
    default: t = QStringLiteral("?"); break;
    }
    // Direct booking adds the event's description after whichever decree text was chosen above,
    // the unknown one included.
    if (KsiegujBezposrednio())
        AppendSep(t, foKrotko(OpisZdarzenia()), QStringLiteral(" · "));
    return t;
}

void TFakturaKSEF::DaneKontrahenta(TDaneKontrahentaKSEF& Dane) const
{
    // Cleared first, so nothing from an earlier use of the caller's structure remains.
    Dane = TDaneKontrahentaKSEF();
    Dane.Id = NIPkontrahenta();
    Dane.Nazwa = NazwaKontrahenta();
}

QString TFakturaKSEF::PlanKsiegowaniaPIT() const
{
    // The date in parentheses appears only when a different PIT date is set; otherwise the book's
    // name stands without one.
    return JoinScalarValues({RodzajKsiazkaText(KsiegKsiazka()), foDataWNawiasie(InnaDataDoPIT())});
}

QString TFakturaKSEF::PlanKsiegowaniaVAT() const
{
    return JoinScalarValues({NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(KsiegVAT())), foDataWNawiasie(InnaDataDoVAT())});
}

QString TFakturaKSEF::LinkKSEF() const { return TNumerKSEF::LinkWeryfikacyjny(Podmiot1nip(), DataWystawienia(), GetString(13)); }

// ---- Index entry and filter ----

TIndeks* TFakturaKSEF::BuildIndeks()
{
    // The base class creates the entry, so it has to run first; the assignments below then replace
    // its values with those of the invoice.
    TIndeks* ix = TwoxGenericItem::BuildIndeks();
    ix->Numer = NumerKSEF();
    ix->Tytul = NumerFaktury();
    // The entry is dated by the day the KSeF number was given, not by the issue date.
    ix->Data = DataNadaniaNumeru();
    ix->Kwota = Brutto();
    // A KSeF record has no party record of its own: the entry carries the other party.
    ix->KlientNIP = NIPkontrahenta();
    ix->KlientNazwa = NazwaKontrahenta();
    // Emptied on purpose, so no address set by the base class stands beside the other party's
    // name.
    ix->KlientAdres.clear();
    return ix;
}

bool TFakturaKSEF::PasujeDoFiltra(const QString& Query)
{
    // A query that is empty or only blanks filters nothing out.
    if (Query.trimmed().isEmpty())
        return true;
    // The fields are joined into one text before matching, so the words of a query may come from
    // different fields, for example a currency code and part of a party's name.
    return MatchesAllWords(Query, JoinValues(QStringLiteral(" "), {kodWaluty(), NumerKSEF(), NumerFaktury(), Podmiot1nip(), Podmiot1nazwa(),
                                                                    Podmiot2id(), Podmiot2nazwa(), OpisZdarzenia()}));
}

// Without a hook the result is false and no window opens; otherwise the hook's own answer is
// passed on.
bool TFakturaKSEF::EdytujProsto() { return FakturaKSEFHooks.OknoFakturyKSEF && FakturaKSEFHooks.OknoFakturyKSEF(*this); }

// ---- Views ----

void TFakturaKSEF::PokazWizualizacje()
{
    try {
        const QString xml = TekstXML();
        if (xml.isEmpty())
            throw Exception(QStringLiteral("Brak faktury XML."));
        // This call has to leave by an exception, because the hook is invoked below without
        // another test.
        if (!FakturaKSEFHooks.PokazWizualizacje)
            FunkcjaNiedostepna(QStringLiteral("Wizualizacja faktury KSEF"));
        TMetadaneFaktury m;
        GetMetadane(m);
        FakturaKSEFHooks.PokazWizualizacje(m, xml, this);
    } catch (const EAbort&) {
        // An abort goes on unchanged, so it isn't wrapped in a second message. Handlers are tried
        // in order, so this one must stay ahead of the general one.
        throw;
    } catch (const std::exception& e) {
        // A missing XML, a failure to gather the metadata and an error inside the window all end
        // here, with the original reason placed on its own line.
        MsgErrorAbortJoin({QStringLiteral("Wizualizacja faktury KSEF"), NumerKSEF(),
                           QStringLiteral("nie jest możliwa. Nie ma XML albo nie jest prawidłowy."), foCrlf, foBladTekst(e)});
    }
}

void TFakturaKSEF::PokazXML()
{
    try {
        const QString xml = TekstXML();
        if (xml.isEmpty())
            throw Exception(QStringLiteral("Brak faktury XML."));
        // The empty case is already refused above, so here the preview's own silent return for
        // empty text is never reached.
        PokazXMLDokumentu(xml);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MsgErrorAbortJoin({QStringLiteral("Wyświetlenie XML faktury KSEF"), NumerKSEF(),
                           QStringLiteral("nie jest możliwe. Nie ma XML albo nie jest prawidłowy."), foCrlf, foBladTekst(e)});
    }
}

bool TFakturaKSEF::PokazXMLDokumentu(const QString& Xml)
{
    if (Xml.isEmpty())
        return false;
    if (!FakturaKSEFHooks.PokazXML)
        FunkcjaNiedostepna(QStringLiteral("Podgląd XML"));
    FakturaKSEFHooks.PokazXML(Xml);
    return false;
}

TDateTime TFakturaKSEF::DataSprzedazyZXML(const QString& Xml)
{
    // 0 stands for an unknown date throughout: for empty input, for XML that can't be loaded and
    // for an invoice holding neither date.
    if (Xml.isEmpty())
        return 0;
    try {
        const TXMLFaktura doc = LoadFakturaXML(Xml);
        const TXMLFaNode fa = doc.Fa();
        // The single date P_6 wins. Only when it reads as 0 is the end of the period taken, so an
        // invoice without P_6 but with P_6_Do of 2024-03-31 gives 31 March 2024.
        TDateTime d = ISOToDateTime(fa.Text(QStringLiteral("P_6")));
        if (d == 0)
            d = ISOToDateTime(fa.Node(QStringLiteral("OkresFa")).Text(QStringLiteral("P_6_Do")));
        return d;
    } catch (const Exception&) {
        return 0;
    }
}

// ---- Metadata and XML ----

void TFakturaKSEF::MetadaneZTekstuXML(const QByteArray& Xml, TMetadaneFakturyRec& Rec)
{
    // Reset before the test for empty input, so a reused record can't keep the data of an earlier
    // invoice.
    Rec = TMetadaneFakturyRec();
    if (Xml.isEmpty())
        return;
    try {
        // Down to the invoice element: whatever wraps it or however it is encoded, the
        // reading below sees the FA(3) document alone.
        const TXMLFaktura doc = LoadFakturaXML(Xml);
        MetadaneZXML(QString::fromUtf8(doc.XmlElementu()), Rec);
    } catch (const std::exception& e) {
        // OK is set back here because reading may have failed halfway. The error stays in the
        // record instead of being thrown, so callers must look at OK before using the metadata.
        Rec.OK = false;
        Rec.Blad = foBladTekst(e);
    }
}

std::unique_ptr<TFakturaKSEF> TFakturaKSEF::CreateZXML(const TMetadaneFaktury& Meta, const QString& Xml)
{
    // The record is built from the metadata, then given its XML, and only then checked. The
    // unique_ptr owns it throughout, so it is freed when the check raises and no mismatched record
    // reaches the caller.
    std::unique_ptr<TFakturaKSEF> f = CreateZMetadanych(Meta);
    f->Set_fakturaXML(Xml);
    QString uwagi;
    if (!f->SprawdzZgodnosc(Meta, uwagi, false))
        MsgErrorAbortJoin({QStringLiteral("Nie można utworzyć takiej fatury. Metadane nie pasują! "), foCrlf, uwagi, foCrlf, Meta.NumerKSEF});
    return f;
}

std::unique_ptr<TFakturaKSEF> TFakturaKSEF::CreateZXML(const TMetadaneFaktury& Meta, const QByteArray& Xml)
{
    // Empty bytes skip decoding and go on as an empty text; everything else, the check included,
    // is left to the other overload.
    return CreateZXML(Meta, Xml.isEmpty() ? QString() : TekstFakturyZBajtow(Xml));
}

QString TFakturaKSEF::OpisMetadanych(const TMetadaneFaktury& M, bool ZKsef)
{
    auto nazwa = [](const QString& t) { return ShortenText(120, t, true, BreakCharsUsual, true); };
    QStringList linie;
    // The empty item closing this part and the one added below leave two empty lines between the
    // KSeF data and the invoice data.
    if (ZKsef)
        linie << JoinScalarValues({QStringLiteral("Numer KSEF"), M.NumerKSEF.isEmpty() ? QStringLiteral("brak") : M.NumerKSEF,
                                   QStringLiteral("z"), DateTimeText(1, M.DataNumeruKSEF)})
              << JoinScalarValues({QStringLiteral("- wysłana"), DateTimeText(3, M.DataWyslania), QStringLiteral("- przetworzona"),
                                   DateTimeText(3, M.DataWodowskazu)})
              << QString();
    // Without the KSeF part the text still begins with a line break.
    linie << QString()
          << JoinScalarValues({QStringLiteral("Faktura"), M.KodFormularza, QStringLiteral("typ"), M.TypFaktury, QStringLiteral("numer"),
                               M.NumerFa, QStringLiteral("z"), DateTimeText(0, M.DataWystawienia)})
          << JoinScalarValues({QStringLiteral("Wystawca:"), WrapInBrackets(3, M.NipSprzedawcy), nazwa(M.Sprzedawca)})
          << JoinScalarValues({QStringLiteral("Nabywca:"), WrapInBrackets(3, M.IdNabywcy), nazwa(M.Nabywca)})
          << JoinScalarValues({QStringLiteral("Wartość netto:"), CurrToDotText(2, M.Netto), M.Waluta})
          << JoinScalarValues({QStringLiteral("Wartość brutto:"), CurrToDotText(2, M.Brutto), M.Waluta});
    return linie.join(foCrlf);
}

// ---- The linked document in words ----

QString TFakturaKSEF::OpisPowiazania() const
{
    TFaktura* d = GetDokumentPowiazany();
    if (!d)
        return QStringLiteral("Brak powiązania");
    // The amounts are those of the linked document, shown as zloty whatever the currency of this
    // record.
    return JoinScalarValues({foCrlf, d->GetNazwaDokumentu(), d->Numer(), WrapInParentheses(DateTimeText(0, d->DataWystawienia())), foCrlf,
                             QStringLiteral("Netto"), ZlotyText(false, d->Netto()), QStringLiteral("+ VAT"), ZlotyText(false, d->VAT()),
                             QStringLiteral("="), ZlotyText(false, d->Brutto()), QStringLiteral("brutto")});
}

QString TFakturaKSEF::UwagiPowiazania() const
{
    TFaktura* d = GetDokumentPowiazany();
    if (!d)
        return QString();
    // An ignored invoice should have no link at all, so comparing amounts and dates would be
    // pointless and this is the only remark.
    if (IGNOR())
        return QStringLiteral("Usuń powiązanie!");
    QStringList uwagi;
    auto kwota = [this](Currency roznica) { return JoinScalarValues({CurrToDotText(2, roznica), kodWaluty()}); };
    auto innaData = [this](const QString& nazwa, TDateTime data) {
        return JoinScalarValues({nazwa, WrapInParentheses(DateTimeText(0, data)), QStringLiteral("inna niż data numeru KSEF"),
                                 DateTimeText(0, DataNadaniaNumeru())});
    };
    // For a purchase or cost only an excess is reported: a linked net of 120 against 100 here
    // gives a remark with 20, while 80 gives none. Both of its dates must fall on the day the KSeF
    // number was given.
    if (auto* zk = dynamic_cast<TFaZakupKoszt*>(d)) {
        if (zk->Netto() > Netto())
            uwagi << JoinScalarValues({QStringLiteral("netto większe o"), kwota(zk->Netto() - Netto())});
        if (zk->Brutto() > Brutto())
            uwagi << JoinScalarValues({QStringLiteral("brutto większe o"), kwota(zk->Brutto() - Brutto())});
        if (foDzien(zk->DataOryginalnejFaktury()) != foDzien(DataNadaniaNumeru()))
            uwagi << innaData(QStringLiteral("data dokumentu"), zk->DataOryginalnejFaktury());
        if (foDzien(zk->DataWplywu()) != foDzien(DataNadaniaNumeru()))
            uwagi << innaData(QStringLiteral("data wpływu"), zk->DataWplywu());
    } else {
        // Other documents must match exactly. The difference is linked minus invoice, so 90
        // against 100 is reported as minus 10.
        if (d->Netto() != Netto())
            uwagi << JoinScalarValues({QStringLiteral("netto różne o"), kwota(d->Netto() - Netto())});
        if (d->Brutto() != Brutto())
            uwagi << JoinScalarValues({QStringLiteral("brutto różne o"), kwota(d->Brutto() - Brutto())});
        // Up to two days either way are tolerated: with the number given on the 12th, a document
        // of the 10th passes and one of the 9th gets a remark.
        if (std::abs(foDzien(d->DataWystawienia()) - foDzien(DataNadaniaNumeru())) > 2)
            uwagi << innaData(QStringLiteral("data dokumentu"), d->DataWystawienia());
    }
    if (d->NumerFakturyKSEF() != NumerKSEF())
        uwagi << QStringLiteral("niezgodność numeru KSEF dokumentu powiązanego!");
    // An empty result means that nothing was found to object to.
    return uwagi.join(foCrlf);
}
