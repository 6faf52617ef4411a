#include "registers/woxFormaPrawna.h"

#include "core/woxDane.h"
#include "registers/woxUzytkownik.h"

#include <QRegularExpression>

bool FormaPrawnaNiefizyczna(const TDane& dane)
{
    if (!dane.KRS().trimmed().isEmpty())
        return true;
    // The forms as written in names: "sp. z o.o.", "S.A.", "sp.k.", "s.c.", their full words, ...
    static const QRegularExpression formy(
        QStringLiteral(R"((?:^|[\s,(])(?:sp(?:ółka|\.)?\s*z\s*o\.?\s*o\.?|sp(?:ółka|\.)?\s*z\s+ograniczoną\s+odpowiedzialnością|)"
                       R"(spółka\s+(?:akcyjna|jawna|komandytowa|komandytowo-akcyjna|partnerska|cywilna)|prosta\s+spółka\s+akcyjna|)"
                       R"(p?s\.\s*a\.|s\.\s*k\.\s*a\.|sp\.\s*[jkp]\.|s\.\s*c\.|fundacja|stowarzyszenie|spółdzielnia)(?=$|[\s,)])|)"
                       R"((?:^|\s)p?sa\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return formy.match(dane.Firma()).hasMatch();
}

bool FormaPrawnaOsobaPrawna(const TDane& dane)
{
    if (dane.OsobaFizyczna())
        return false;
    // Only the legal persons: not a partnership (sp.j., sp.k., sp.p., s.k.a.) nor a civil one (s.c.).
    static const QRegularExpression formy(
        QStringLiteral(R"((?:^|[\s,(])(?:sp(?:ółka|\.)?\s*z\s*o\.?\s*o\.?|sp(?:ółka|\.)?\s*z\s+ograniczoną\s+odpowiedzialnością|)"
                       R"((?:prosta\s+)?spółka\s+akcyjna|p?s\.\s*a\.|fundacja|stowarzyszenie|spółdzielnia)(?=$|[\s,)])|)"
                       R"((?:^|\s)p?sa\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return formy.match(dane.Firma()).hasMatch();
}

bool UzytkownikOsobaPrawna(const TUzytkownik& uzytkownik)
{
    const TDane* d = uzytkownik.Dane();
    return d && FormaPrawnaOsobaPrawna(*d);
}

bool JPKOsobaNiefizyczna(const TUzytkownik& uzytkownik)
{
    const TDane* d = uzytkownik.Dane();
    return uzytkownik.JPK_OsobaNiefizyczna() || (d && FormaPrawnaNiefizyczna(*d));
}

QString JPKNazwaPelna(const TUzytkownik& uzytkownik)
{
    const QString nazwa = uzytkownik.JPK_NazwaPelna().trimmed();
    if (!nazwa.isEmpty())
        return nazwa;
    const TDane* d = uzytkownik.Dane();
    return d ? d->Firma().trimmed() : QString();
}
