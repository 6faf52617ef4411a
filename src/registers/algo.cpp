#include "registers/algo.h"

#include "registers/algoEtykiety.h"
#include "core/woxHTML.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct KindText {
    const char* value;
    const char16_t* name;
    const char16_t* requirement;
};

// Display name and requirement text of each kind, in the order of the enumeration.
constexpr KindText kindTexts[LiczbaAlgo] = {
    {"algoNic", u"", u""},
    {"algoNIP", u"numer NIP lub NIP UE", u"10 cyfr i prawidłowa liczba kontrolna albo NIP UE"},
    {"algoNIPpl", u"polski numer NIP", u"10 cyfr i prawidłowa liczba kontrolna"},
    {"algoNIPue", u"numer NIP UE", u"NIP z państwa Unii Europejskiej"},
    {"algoREGON", u"numer REGON", u"9 cyfr i prawidłowa liczba kontrolna"},
    {"algoPESEL", u"numer PESEL", u"11 cyfr i prawidłowa liczba kontrolna"},
    {"algoTelefon", u"numer telefonu", u"9 cyfr z określonego zakresu"},
    {"algoKomorka", u"numer komórkowy", u"9 cyfr numeru komórkowego"},
    {"algoKodPocztowy", u"kod pocztowy", u"6 znaków w formacie 00-000"},
    {"algoEmail", u"adres e-mail", u"w formacie jan.kowalski@firma.pl"},
    {"algoIBAN", u"numer IBAN", u"26 cyfr NRB albo IBAN z kodem kraju (15 do 34 znaków) i prawidłowa liczba kontrolna"},
    {"algoEAN13", u"numer EAN13", u"13 cyfr i prawidłowa liczba kontrolna"},
    {"algoNumerRej", u"numer rejestracyjny", u"określona długość, bez spacji"},
    {"algoVIN", u"numer VIN", u"17 znaków o określonej strukturze i prawidłowa liczba kontrolna"},
    {"algoPlik", u"", u""},
    {"algoNumerDok", u"numer dokumentu", u"numer typowego dokumentu o określonej strukturze typu FV/1/2025"},
    {"algoData", u"data", u"data w formacie RRRR-MM-DD lub DD-MM-RRRR"},
    {"algoDataISO", u"data ISO", u"data w formacie ISO"},
    {"algoCzas", u"czas", u"czas w formacie gg:mm lub gg:mm:ss"},
    {"algoDataCzas", u"data i czas", u"data i czas w formacie DD-MM-RRRR gg:mm:ss"},
    {"algoKwota", u"kwota", u"kwota"},
    {"algoKwotaZl", u"kwota w złotych", u"kwota w złotych"},
    {"algoInteger", u"liczba całkowita", u"liczba całkowita"},
    {"algoFakturaKSEF", u"numer faktury KSEF", u"numer faktury KSEF (35 znaków)"},
    {"algoUPOKSEF", u"numer UPO KSEF", u"numer UPO KSEF (36, 40 lub 77 znaków)"},
    {"algoIpKsef", u"ID przelewu KSEF", u"ID przelewu KSEF"},
    {"algoIdwewKSEF", u"ID wewnętrzny KSEF", u"ID wew KSEF do 20 znaków"},
    {"algoKrajPL", u"kod PL", u"PL"},
    {"algoKrajUE", u"kod kraju UE", u"kod kraju UE, 2 wielkie litery"},
    {"algoKrajISO", u"kod kraju ISO", u"kod kraju ISO, 2 wielkie litery"},
    {"algoNIPueBezKraju", u"TIN UE bez kodu kraju", u"TIN UE bez kodu kraju"},
    {"algoInnyID", u"identyfikator", u"identyfikator"},
    {"algoWalutaISO", u"kod waluty ISO", u"kod waluty ISO, 3 wielkie litery"},
    {"algoNumerKlienta", u"numer klienta", u"numer klienta"},
    {"algoIdNabywcy", u"ID nabywcy", u"ID nabywcy"},
    {"algoGUID", u"identyfikator {UUID}", u"32 znaki szesnastkowe w nawiasie klamrowym"},
    {"algoUUID", u"identyfikator UUID", u"32 znaki szesnastkowe"},
    {"algoGTIN", u"kod EAN lub GTIN", u"8, 12, 13 lub 14 cyfr"},
    {"algoGLN", u"kod GLN", u"13 cyfr"},
    {"algoEORI", u"numer celny EORI", u"3 do 17 znaków - np. PL+NIP+00000 lub PL+14cyfr+Z"},
    {"algoKRS", u"numer KRS", u"10 cyfr"},
    {"algoPKWIU", u"numer PKWiU", u"2 do 8 cyfr formatu 00.00.00.00"},
    {"algoCN", u"kod CN towaru", u"4 do 8 cyfr formatu 0000 00 00"},
    {"algoPKOB", u"kod PKOB", u"1 do 4 cyfr"},
    {"algoGTU", u"kod GTU", u"GTU_01 do GTU_13"},
    {"algoProcedura", u"kod procedury", u"WSTO_EE/IED/TT_D/I_42/I_43/I_63/B_SPV*/M_MPV*"},
    {"algoBDO", u"numer BDO", u"9 cyfr"},
};

bool algoIsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool algoAllDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!algoIsDigit(c))
            return false;
    return true;
}

// Blanks and control characters off both ends.
QString algoTrim(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

bool algoOnly(const QString& s, bool blanks, const QString& extra)
{
    for (QChar c : s)
        if (!(c.isLetter() || algoIsDigit(c) || (blanks && c == u' ') || extra.contains(c)))
            return false;
    return true;
}

bool algoUpperLetters(const QString& s, int length)
{
    if (s.size() != length)
        return false;
    for (QChar c : s)
        if (!c.isLetter() || !c.isUpper())
            return false;
    return true;
}

bool algoIsTime(const QString& text)
{
    const TDateTime t = StrToTimeDef(text, -1);
    return t > 0;   // midnight counts as no time given
}

// The shared tests of the core decide, so a field accepts what the program reads elsewhere.
bool algoIsDateTime(const QString& text) { return IsDateTimeText(text); }

bool algoIsIso(const QString& text)
{
    if (text.contains(u' '))
        return false;
    if (text.contains(u'T')) {
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        return dt.isValid() && QDateTimeToDateTime(dt) != 0;
    }
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() && QDateToDateTime(d) != 0;
}

bool algoIsAmount(const QString& text) { return ParseMoney(text, Currency()) != Currency(); }

bool algoIsInteger(const QString& text) { return IsIntegerText(text); }

bool algoIsEmail(const QString& text) { return IsValidEmail(text); }

bool algoIsHex(const QString& s)
{
    for (QChar c : s)
        if (!(algoIsDigit(c) || (c.toUpper() >= u'A' && c.toUpper() <= u'F')))
            return false;
    return true;
}

bool algoIsUuid(const QString& s)
{
    if (s.size() == 32)
        return algoIsHex(s);
    static const QRegularExpression re(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return re.match(s).hasMatch();
}

bool algoCheck(TAlgo kind, const QString& s)
{
    switch (kind) {
    case algoNic:
    case algoIpKsef:
    case algoIdNabywcy: return true;
    case algoNIP: return SprawdzNIP(s, false) || SprawdzNIPUE(s).Poprawny;
    case algoNIPpl: return SprawdzNIP(s, false);
    case algoNIPue: return SprawdzNIPUE(s).Poprawny;
    case algoREGON: return SprawdzREGON(s);
    case algoPESEL: return SprawdzPESEL(s, false);
    case algoTelefon: return JestNumeremTelefonu(s);
    case algoKomorka: return JestNumeremKomorkowym(s);
    case algoKodPocztowy: return SprawdzKodPocztowy(s) && !OkregPocztowy(s).isEmpty();
    case algoEmail: return algoIsEmail(s);
    case algoIBAN: return SprawdzNRB(s, false) || SprawdzIBAN(s);
    case algoEAN13: return SprawdzEAN13(s);
    case algoNumerRej: return SprawdzRejestracje(s) && !PowiatRejestracji(s).isEmpty();
    case algoVIN: return SprawdzVIN(s) && !RegionVIN(s).isEmpty();
    case algoPlik: return QFileInfo::exists(s);
    case algoNumerDok: return JestNumeremDokumentu(s);
    case algoData: return IsDateText(s);
    case algoDataISO: return algoIsIso(s);
    case algoCzas: return algoIsTime(s);
    case algoDataCzas: return algoIsDateTime(s);
    case algoKwota:
    case algoKwotaZl: return algoIsAmount(s);
    case algoInteger: return algoIsInteger(s);
    case algoFakturaKSEF: return PoprawnyNumerKSEF(s);
    // A bare 36-character reference number passes too, as the requirement text says.
    case algoUPOKSEF: return PoprawnyNumerUPO(s) || PoprawnyNumerRef(s);
    case algoIdwewKSEF: return SprawdzIdWewKSEF(s);
    case algoKrajPL: return s == u"PL";
    case algoKrajUE:
    case algoKrajISO: return algoUpperLetters(s, 2);
    case algoNIPueBezKraju: return s.size() >= 5 && algoOnly(s, true, {});
    case algoInnyID:
    case algoNumerKlienta: return algoOnly(s, false, QStringLiteral("-._"));
    case algoWalutaISO: return algoUpperLetters(s, 3);
    case algoGUID:
        return s.startsWith(u'{') && s.endsWith(u'}') && algoIsUuid(s.mid(1, s.size() - 2));
    case algoUUID: return algoIsUuid(s);
    case algoGTIN: return algoAllDigits(s) && (s.size() == 8 || s.size() == 12 || s.size() == 13 || s.size() == 14);
    case algoGLN: return s.size() == 13 && algoAllDigits(s) && SprawdzEAN13(s);
    case algoEORI: return s.size() >= 3 && s.size() <= 17 && algoOnly(s, false, QStringLiteral("-._"));
    case algoKRS: return s.size() >= 4 && s.size() <= 10;
    case algoPKWIU: return s.size() >= 2 && s.size() <= 8;
    case algoCN: return s.size() >= 4 && s.size() <= 8;
    case algoPKOB: return s.size() >= 1 && s.size() <= 4 && algoAllDigits(s);
    case algoGTU: return s.size() == 6 && s.startsWith(u"GTU_");
    case algoProcedura:
        for (const char16_t* code : {u"WSTO_EE", u"IED", u"TT_D", u"I_42", u"I_43", u"I_63"})
            if (s == QStringView(code))
                return true;
        return s.startsWith(u"B_SPV") || s.startsWith(u"B_MPV");
    case algoBDO: return s.size() == 9 && algoAllDigits(s);
    }
    return false;
}

bool algoTry(TAlgo kind, const QString& s)
{
    try {
        return algoCheck(kind, s);
    } catch (...) {
        return false;   // a check that fails counts as not passing
    }
}

}  // namespace

QString NazwaAlgo(TAlgo Kind)
{
    return Kind < LiczbaAlgo ? QString::fromUtf16(kindTexts[Kind].name) : QString();
}

QString WymaganiaAlgo(TAlgo Kind)
{
    const int k = Kind & 0x7F;   // the top bit of the kind byte is a flag of the callers
    return k < LiczbaAlgo ? QString::fromUtf16(kindTexts[k].requirement) : QString();
}

QString NazwaWartosciAlgo(TAlgo Kind)
{
    return Kind < LiczbaAlgo ? QString::fromLatin1(kindTexts[Kind].value) : QString();
}

bool AlgoZNazwy(const QString& Name, TAlgo* Kind)
{
    for (int i = 0; i < LiczbaAlgo; ++i)
        if (Name.compare(QLatin1String(kindTexts[i].value), Qt::CaseInsensitive) == 0) {
            *Kind = TAlgo(i);
            return true;
        }
    return false;
}

QString NormalizujAlgo(const QString& Text, TAlgo Kind)
{
    QString s = algoTrim(Text);
    switch (Kind) {
    case algoIBAN:
    case algoNumerRej:
    case algoVIN: s = s.toUpper(); break;
    case algoEmail:
    case algoKwotaZl: s = s.toLower(); break;
    default: break;
    }
    switch (Kind) {
    case algoNIP: case algoNIPpl: case algoNIPue: case algoREGON: case algoPESEL: case algoKodPocztowy:
    case algoEmail: case algoIBAN: case algoEAN13: case algoVIN: case algoData: case algoDataISO:
    case algoCzas: case algoKwota: case algoInteger:
        s.remove(u' ');
        break;
    default: break;
    }
    switch (Kind) {
    case algoNIP: case algoNIPpl: case algoNIPue:
    case algoTelefon: case algoKomorka:
        s.remove(u'-');
        break;
    default: break;
    }
    if (Kind == algoTelefon || Kind == algoKomorka)
        s.remove(u' ');
    return s;
}

bool SprawdzAlgo(TAlgo Kind, const QString& Text)
{
    const QString s = algoTrim(Text);
    if (s.isEmpty())
        return true;
    return algoTry(Kind, s);
}

TAlgo RozpoznajIdentyfikator(const QString& Text, bool WithLabels)
{
    const QString s = algoTrim(Text);
    if (s.isEmpty())
        return algoNic;
    if (WithLabels) {
        QString value;
        const TAlgo labelled = RozpoznajZEtykieta(s, value);
        if (labelled != algoNic)
            return labelled;
    }
    auto first = [&s](std::initializer_list<TAlgo> kinds) {
        for (TAlgo k : kinds)
            if (algoTry(k, s))
                return k;
        return algoNic;
    };
    TAlgo k = algoNic;
    if (s.contains(u'-'))
        k = first({algoNIPpl, algoKodPocztowy, algoData, algoDataCzas, algoKwota, algoKomorka, algoFakturaKSEF,
                   algoUPOKSEF, algoTelefon});
    if (k == algoNic && (s.contains(QStringLiteral("zł"), Qt::CaseInsensitive) || s.contains(QStringLiteral("PLN"), Qt::CaseInsensitive)))
        k = first({algoKwotaZl});
    if (k == algoNic && s.contains(u','))
        k = first({algoKwota});
    if (k == algoNic && s.contains(u'.'))
        k = first({algoData, algoDataCzas, algoKwota});
    if (k == algoNic && s.contains(u':'))
        k = first({algoCzas});
    if (k == algoNic)
        k = first({algoNIPpl, algoREGON, algoPESEL, algoIBAN, algoEAN13, algoKomorka, algoTelefon});
    if (k == algoNic && !algoIsInteger(s))
        k = first({algoVIN, algoEmail, algoDataISO, algoNumerRej, algoNumerDok, algoKomorka, algoTelefon});
    if (k == algoNic && algoIsInteger(s))
        k = algoInteger;
    return k;
}
