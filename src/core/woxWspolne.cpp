/*
 * Supplies texts for bookkeeping kinds, fills pick lists with them, sends an SMS through hooks,
 * keeps objects under GUID lines and builds small HTML fragments. The Fill functions take their
 * texts from the matching text functions, so a kind's number is its index in the tables here.
 * SendSms depends on two hooks set elsewhere: the prompt runs first, then the gateway. The GUID
 * functions all reach the list through index checks, so an unknown GUID ends as a null pointer.
 */
#include "core/woxWspolne.h"

#include "core/woxBaseObject.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"

#include <QFileInfo>
#include <QUrl>

WOX_DEFINE_CLASS(TWoxGUIDlist)

std::function<bool(const QString&, const QString&, QString&, const QString&, QString&)> MegaInputBoxHook;
// Both hooks start empty, and calling an empty std::function throws, so SendSms tests each before
// use.
std::function<TSmsWynik(const QString&, const QString&)> SmsGatewayHook;

namespace {

const char16_t* const rodzajKsiazkaTexts[] = {
    u"nie księguj",
    u"wartość sprzedanych towarów i usług",
    u"pozostałe przychody",
    u"zakup towarów handlowych i materiałów wg cen zakupu",
    u"koszty uboczne zakupu",
    u"(dawne: reprezentacja i reklama)",
    u"wynagrodzenia w gotówce i w naturze",
    u"pozostałe wydatki",
    u"inne",
    u"w tym: koszty działalności B+R",
};

// Indexed by kind, not sorted by rate: kind 6 is 10%, after 17% and 20%. Reordering would change
// the meaning of numbers already in use by callers.
const char16_t* const ryczaltNames[RyczaltKindCount] = {
    u"nie księguj",   u"ryczałt 3,0%", u"ryczałt 5,5%", u"ryczałt 8,5%", u"ryczałt 17%",  u"ex ryczałt 20%",
    u"ryczałt 10%",   u"ryczałt 12%",  u"ryczałt 12,5%", u"ryczałt 14%", u"ryczałt 15%",
};

constexpr int rodzajKsiazkaCount = int(sizeof rodzajKsiazkaTexts / sizeof rodzajKsiazkaTexts[0]);

} // namespace

QString RodzajKsiazkaText(int Kind)
{
    return Kind >= 0 && Kind < rodzajKsiazkaCount ? QString::fromUtf16(rodzajKsiazkaTexts[Kind]) : QString();
}

QString RyczaltName(int Kind)
{
    return Kind >= 0 && Kind < RyczaltKindCount ? QString::fromUtf16(ryczaltNames[Kind]) : QString();
}

void FillRodzajKsiazkaList(TCustomWoxStrings& Strings, const QSet<int>& Allowed)
{
    Strings.Clear();
    for (int k = 0; k < rodzajKsiazkaCount; ++k)
        if (Allowed.isEmpty() || Allowed.contains(k))
            Strings.AddObject(RodzajKsiazkaText(k), nullptr, k);
}

// Kind 0, "nie księguj", is offered even when Allowed leaves it out, unlike in
// FillRodzajKsiazkaList: {3, 7} gives kinds 0, 3 and 7 here but just 3 and 7 there. The line index
// then differs from the kind, so the kind is stored as the line's value.
void FillRyczaltList(TCustomWoxStrings& Strings, const QSet<int>& Allowed)
{
    Strings.Clear();
    for (int k = 0; k < RyczaltKindCount; ++k)
        if (k == 0 || Allowed.isEmpty() || Allowed.contains(k))
            Strings.AddObject(RyczaltName(k), nullptr, k);
}

// The prompt edits copies, so the caller's arguments stay as they were. Without a prompt hook the
// result is false, the same as for a cancelled prompt; without a gateway the call ends in the
// error report.
bool SendSms(const QString& Number, const QString& Text)
{
    QString number = Number, text = Text;
    if (!MegaInputBoxHook
        || !MegaInputBoxHook(QStringLiteral("Wyślij SMS"), QStringLiteral("Numer"), number,
                             QStringLiteral("Treść (160 znaków)"), text))
        return false;
    TSmsWynik r;
    if (SmsGatewayHook)
        r = SmsGatewayHook(number, text);
    else
        r.Error = QStringLiteral("Bramka SMS nie jest dostępna.");
    const QString crlf = QStringLiteral("\r\n");
    if (r.Ok) {
        MsgInfoJoin({QString(QStringLiteral("Tiponi SMS: Wysłano SMS na numer ") + number), crlf, QStringLiteral("ID:"), r.Id,
                     crlf, r.Status, crlf,
                     QStringLiteral("Status dostarczenia możesz sprawdzić w aplikacji Tiponi SMS.")});
        return true;
    }
    MsgErrorAbortJoin({QStringLiteral("Nie udało się wysłać testowego SMS."), crlf, r.Id, crlf, r.Code, crlf, r.Status,
                       crlf, r.Error, crlf, QStringLiteral("Szczegółowy raport znajdziesz w aplikacji Tiponi SMS.")});
}

// A null Dane or an empty property still opens the prompt, with the number left for the user to
// type.
bool SendSmsToDane(const TWoxBaseObject* Dane, const QString& Text)
{
    const QString number = Dane ? Dane->PropValue(QStringLiteral("komorka")).toString() : QString();
    return SendSms(number, Text);
}

// Null also when the stored object is not a TWoxObject, because of the dynamic_cast.
TWoxObject* GUIDlistObject(const TCustomWoxStrings& List, int Index)
{
    if (Index < 0 || Index >= List.Count())
        return nullptr;
    return dynamic_cast<TWoxObject*>(List.Objects(Index));
}

TWoxObject* GUIDlistFind(const TCustomWoxStrings& List, const QString& GUID)
{
    return GUIDlistObject(List, List.IndexOf(GUID));
}

void GUIDlistPut(TCustomWoxStrings& List, int Index, TWoxObject* Object)
{
    if (Index >= 0 && Index < List.Count())
        List.SetObject(Index, Object);
}

// An existing GUID has its object replaced on the same line instead of getting a second line. For
// a new one the index comes from Add, so the object lands on the line just made.
void GUIDlistSet(TCustomWoxStrings& List, const QString& GUID, TWoxObject* Object)
{
    int i = List.IndexOf(GUID);
    if (i < 0)
        i = List.Add(GUID);
    GUIDlistPut(List, i, Object);
}

QString AmountHtml(int CurrencyNo, Currency Amount)
{
    if (Amount.isZero())
        return QString();
    const QString text = CurrencyAmountTextExact(CurrencyNo, Amount);
    if (Amount < Currency())
        return QStringLiteral("<font color=\"#A61A32\">") + text + QStringLiteral("</font>");
    return text;
}

QString ImagesHtml(const QString& Lines)
{
    QString html;
    QString all = Lines;
    // CRLF is folded first so that one line end does not become two; lone CR and LF then split
    // alike.
    all.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    all.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    for (QString path : all.split(QLatin1Char('\r'))) {
        // One quote is taken off at either end, so a path copied with its quotes is found on disk.
        if (path.startsWith(QLatin1Char('"')))
            path.remove(0, 1);
        if (path.endsWith(QLatin1Char('"')))
            path.chop(1);
        if (path.isEmpty() || !QFileInfo(path).isFile() || path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            continue;
        // a path is data: as an encoded file URL it cannot close the attribute or add markup
        const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
        if (!html.isEmpty())
            html += QStringLiteral("\r\n");
        html += QStringLiteral("<IMG src=\"") + url.toHtmlEscaped() + QStringLiteral("\">");
    }
    return html;
}
