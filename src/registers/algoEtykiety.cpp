#include "registers/algoEtykiety.h"

namespace {

// One leading and one trailing blank, ".", ":" or ";" off, then trimmed.
QString etykietyClean(const QString& text)
{
    static const QString marks = QStringLiteral(" .:;");
    QString s = text;
    if (!s.isEmpty() && marks.contains(s.front()))
        s.remove(0, 1);
    if (!s.isEmpty() && marks.contains(s.back()))
        s.chop(1);
    return s.trimmed();
}

// A label of a general NIP kind also takes a Polish NIP (recognition never yields the general kind).
bool etykietyAgrees(TAlgo label, TAlgo found)
{
    return label == found || (label == algoNIP && (found == algoNIPpl || found == algoNIPue));
}

}  // namespace

void DodajAlgo(TwoxAlgoStrings& List, const QString& Text, TAlgo Kind)
{
    List.Teksty << Text;
    List.Rodzaje << Kind;
}

TAlgo AlgoPozycji(const TwoxAlgoStrings& List, int Index)
{
    if (Index < 0 || Index >= List.Count())
        return algoNic;
    return List.Rodzaje.at(Index);
}

const TwoxAlgoStrings& EtykietyAlgo()
{
    static const TwoxAlgoStrings labels = [] {
        TwoxAlgoStrings l;
        const std::pair<const char16_t*, TAlgo> rows[] = {
            {u"NIP", algoNIP},
            {u"Numer KSEF", algoFakturaKSEF},
            {u"Numer UPO KSEF", algoUPOKSEF},
            {u"Numer faktury", algoNumerDok},
            {u"FAKTURA VAT Nr", algoNumerDok},
            {u"Faktura VAT", algoNumerDok},
            {u"Faktura nr", algoNumerDok},
            {u"Numer", algoNumerDok},
            {u"nr", algoNumerDok},
            {u"Data wystawienia faktury", algoData},
            {u"Data wystawienia", algoData},
            {u"Data sprzedaży", algoData},
            {u"Data dostawy/wykonania usługi", algoData},
            {u"Data dostawy / wykonania usługi", algoData},
            {u"Data dostawy", algoData},
            {u"Data wykonania usługi", algoData},
            {u"Termin płatności", algoData},
            {u"Termin zapłaty", algoData},
            {u"Należność płatna do", algoData},
            {u"Razem do zapłaty", algoKwota},
            {u"do zapłaty", algoKwota},
            {u"Nr rachunku", algoIBAN},
            {u"Nr konta", algoIBAN},
            {u"Numer konta", algoIBAN},
            {u"telefon", algoTelefon},
            {u"tel", algoTelefon},
            {u"kom", algoKomorka},
        };
        for (const auto& [text, kind] : rows)
            DodajAlgo(l, QString::fromUtf16(text), kind);
        return l;
    }();
    return labels;
}

TAlgo RozpoznajZEtykieta(const QString& Text, QString& Value)
{
    Value.clear();
    const TwoxAlgoStrings& labels = EtykietyAlgo();
    TAlgo result = algoNic;
    for (int i = 0; i < labels.Count() && result == algoNic; ++i) {
        const QString& label = labels.Teksty.at(i);
        const TAlgo kind = labels.Rodzaje.at(i);
        if (kind == algoNic || !Text.startsWith(label, Qt::CaseInsensitive))
            continue;
        const QString rest = etykietyClean(Text.mid(label.size()));
        const TAlgo found = RozpoznajIdentyfikator(rest, false);
        if (found != algoNic && etykietyAgrees(kind, found)) {
            Value = rest;
            result = found;
        }
    }
    if (result == algoNic) {
        result = RozpoznajIdentyfikator(Text, false);
        if (result != algoNic)
            Value = Text;
    }
    if (result == algoNic && Text.contains(u':')) {
        const QString piece = etykietyClean(Text.section(u':', 1, 1));
        result = RozpoznajIdentyfikator(piece, false);
        if (result != algoNic)
            Value = piece;
    }
    if (result == algoNIPpl || result == algoNIPue || result == algoREGON) {
        Value.remove(u'-');
        Value.remove(u' ');
        if (Value.startsWith(u"PL", Qt::CaseInsensitive))
            Value.remove(0, 2);
        Value = etykietyClean(Value);
    }
    return result;
}

QStringList WartosciAlgo(const TwoxAlgoStrings& List, const QList<TAlgo>& Kinds)
{
    QStringList out;
    for (int i = 0; i < List.Count(); ++i) {
        if (!Kinds.contains(List.Rodzaje.at(i)))
            continue;
        const QString& text = List.Teksty.at(i);
        if (!out.contains(text, Qt::CaseInsensitive))
            out << text;
    }
    return out;
}
