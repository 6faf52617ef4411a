/*
 * Takes KSeF identifiers apart at fixed character positions and decides whether they are valid,
 * then builds texts from them: a shortened number, a verification link and a ban notice. Each
 * Podziel returns a record with the parts it cut, and Poprawny tells whether the whole was
 * accepted. The UPO splitter hands its inner pieces to the reference and invoice splitters, and
 * the yes/no helpers simply run a splitter and read Poprawny. There is no shared state, so the
 * functions can be called in any order.
 */
#include "registers/algoKSEF.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"

#include "registers/algoKody.h"
#include "registers/algoPodatkowe.h"

#include <QDate>

namespace {

// Accepts ASCII digits only, because toInt alone would also take a sign. On failure *value keeps
// its old content, and callers must pass texts short enough for an int (here at most five digits).
bool ksefDecimal(const QString& s, int* value)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    *value = s.toInt();
    return true;
}

}  // namespace

// CRC-8, polynomial x^8 + x^2 + x + 1, initial 0, no reflection, no final XOR.
quint8 CRC8KSEF(const QByteArray& bytes)
{
    quint8 crc = 0;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        // Bits are taken from the top: when bit 7 is set it falls out of the shift and 0x07 is
        // folded in. A single byte 0x01 is shifted to 0x80 in seven rounds and becomes 0x07 in the
        // eighth.
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}


bool JestSzesnastkowy(const QString& Text)
{
    if (Text.isEmpty())
        return false;
    // More than eight hex digits do not fit the 32-bit toUInt below, which would reject them, so
    // longer texts are tested character by character. The series parts passed in from here have 12
    // or 20 characters and take this path.
    if (Text.size() > 8) {
        for (QChar c : Text.toUpper())
            if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
                return false;
        return true;
    }
    bool ok = false;
    Text.toUInt(&ok, 16);
    return ok;
}

// Reads yyyymmdd. Date may be null, and it is written only when the whole text has passed.
bool DataNumeruKSEF(const QString& Text, TDateTime* Date)
{
    if (Text.size() != 8)
        return false;
    int y = 0, m = 0, d = 0;
    if (!ksefDecimal(Text.mid(0, 4), &y) || !ksefDecimal(Text.mid(4, 2), &m) || !ksefDecimal(Text.mid(6, 2), &d))
        return false;
    if (y < 2025 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    // The range test above still lets through days such as 20250230; QDate rejects them.
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    if (Date)
        *Date = QDateToDateTime(date);
    return true;
}

QString TNumerKSEF::SumaKontrolna(const QString& Text)
{
    // 32 characters are the number up to its last dash, 35 the full number with dash and check
    // sum. Both give the same result, since only the first 32 are summed.
    if (Text.size() != 32 && Text.size() != 35)
        return {};
    const quint8 crc = CRC8KSEF(Text.left(32).toLatin1());
    // Padded to two capitals, so a CRC of 7 gives "07". Podziel compares it letter for letter.
    return QStringLiteral("%1").arg(crc, 2, 16, QChar(u'0')).toUpper();
}

TNumerKSEFrec TNumerKSEF::Podziel(const QString& Text)
{
    TNumerKSEFrec r;
    // Layout: NIP at 0-9, date at 11-18, series at 20-31, check sum at 33-34, with dashes at 10,
    // 19 and 32. A text of another shape returns an empty record.
    if (Text.size() != 35 || Text.at(10) != u'-' || Text.at(19) != u'-' || Text.at(32) != u'-')
        return r;
    r.NIP = Text.mid(0, 10);
    r.DataTekst = Text.mid(11, 8);
    r.Seria = Text.mid(20, 12);
    r.Suma = Text.mid(33, 2);
    if (SprawdzNIP(r.NIP, true))
        r.Testy |= quint8(TTestKSEF::NIP);
    if (DataNumeruKSEF(r.DataTekst, &r.Data))
        r.Testy |= quint8(TTestKSEF::Data);
    if (JestSzesnastkowy(r.Seria))
        r.Testy |= quint8(TTestKSEF::Seria);
    if (SumaKontrolna(Text.left(32)) == r.Suma)
        r.Testy |= quint8(TTestKSEF::Suma);
    // 15 is 1 + 2 + 4 + 8, all four TTestKSEF bits. If a test fails, the cut parts and Testy stay
    // filled so the caller can see which one it was, but Numer stays empty.
    r.Poprawny = r.Testy == 15;
    if (r.Poprawny)
        r.Numer = Text;
    return r;
}

QString TNumerKSEF::Skrot(const QString& Text)
{
    const TNumerKSEFrec r = Podziel(Text);
    if (!r.Poprawny)
        return Text;
    return u"\u2026" + r.Seria + u'-' + r.Suma;
}

QString TNumerKSEF::OpisTypuSesji(int Kind)
{
    switch (Kind) {
    case 1: return QStringLiteral("interaktywna");
    case 2: return QStringLiteral("wsadowa");
    default: return QStringLiteral("-");
    }
}

QString TNumerKSEF::AdresWeryfikacji()
{
    return QStringLiteral("https://qr.ksef.mf.gov.pl");
}

QString TNumerKSEF::LinkWeryfikacyjny(const QString& NIP, TDateTime DataWystawienia, const QString& Skrot)
{
    // The strict NIP check guarantees ten bare digits, so the NIP can go into the path unchanged.
    if (Skrot.isEmpty() || DataWystawienia == 0 || !SprawdzNIP(NIP, true))
        return {};
    QString hash = Skrot;
    // Turns base64 into its URL form: "a+b/c=" becomes "a-b_c". A "/" left in the hash would start
    // a new path segment.
    hash.replace(u'+', u'-').replace(u'/', u'_').remove(u'=');
    const QString date = DateTimeToQDate(DataWystawienia).toString(QStringLiteral("dd-MM-yyyy"));
    return QStringList{AdresWeryfikacji() + u"/invoice", NIP, date, hash}.join(u'/');
}

QString TNumerKSEF::NumeryZNazwyPliku(const QString& FileName)
{
    QString name = FileName;
    // Both separators are searched, so Windows and Unix paths lose their folders alike.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    // Cuts at the first dot, not the last: "a.b.pdf" leaves "a".
    name = name.section(u'.', 0, 0);
    QStringList taken;
    for (const QString& raw : name.split(u';')) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        // A piece is kept when any one of the four checks accepts it; the rest of the name is
        // dropped without notice.
        if (PoprawnyNumerUPO(piece) || PoprawnyNumerKSEF(piece) || SprawdzNIP(piece, false) || SprawdzEAN13(piece))
            taken << piece;
    }
    return taken.join(u' ');
}

TNumerRefKSEFrec TNumerRefKSEF::Podziel(const QString& Text)
{
    TNumerRefKSEFrec r;
    // Layout: date at 0-7, two characters at 9-10, series halves at 12-21 and 23-32, and two
    // closing characters at 34-35.
    if (Text.size() != 36 || Text.at(8) != u'-' || Text.at(11) != u'-' || Text.at(22) != u'-' || Text.at(33) != u'-')
        return r;
    r.DataTekst = Text.mid(0, 8);
    r.Seria = Text.mid(12, 10) + Text.mid(23, 10);
    r.Suma = Text.mid(34, 2);
    if (DataNumeruKSEF(r.DataTekst, &r.Data))
        r.Testy |= quint8(TTestKSEF::Data);
    if (JestSzesnastkowy(r.Seria))
        r.Testy |= quint8(TTestKSEF::Seria);
    // 6 is Data (2) plus Seria (4), the two tests made here. Suma is cut out but has no part in
    // the verdict.
    r.Poprawny = (r.Testy & 6) == 6;
    if (r.Poprawny)
        r.Numer = Text;
    return r;
}

// The codes returned are those OpisTypuSesji turns into words; 0 means neither mark was found.
int TNumerRefKSEF::TypSesji(const QString& Text)
{
    if (Text.contains(u"-SO-"))
        return 1;
    if (Text.contains(u"-SB-"))
        return 2;
    return 0;
}

TNumerUpoKSEFrec TNumerUpoKSEF::Podziel(const QString& Text)
{
    TNumerUpoKSEFrec r;
    if (!Text.startsWith(u"upo_"))
        return r;
    r.Tekst = Text;
    // 40 is "upo_" plus a 36-character reference number; 77 adds "__" and a 35-character invoice
    // number.
    if (Text.size() == 40)
        r.Postac = 1;
    else if (Text.size() == 77 && Text.at(40) == u'_' && Text.at(41) == u'_')
        r.Postac = 2;
    else
        return r;
    // Offset 13 is the 4 characters of "upo_" plus offset 9 inside the reference number.
    const QString session = Text.mid(13, 2);
    r.TypSesji = session == u"SO" ? 1 : session == u"SB" ? 2 : 0;
    const TNumerRefKSEFrec ref = TNumerRefKSEF::Podziel(Text.mid(4, 36));
    if (r.Postac == 1) {
        if (ref.Poprawny) {
            r.NumerRef = Text.mid(4, 36);
            r.DataTekst = ref.DataTekst;
            r.Data = ref.Data;
            r.Poprawny = true;
            r.Rodzaj = 1;
        }
    } else {
        // In the long form both numbers are recorded even if they fail; Poprawny and Rodzaj are
        // set only when both hold.
        r.NumerRef = Text.mid(4, 36);
        r.NumerKSEF = TNumerKSEF::Podziel(Text.mid(42, 35));
        if (ref.Poprawny) {
            r.DataTekst = ref.DataTekst;
            r.Data = ref.Data;
            r.Poprawny = r.NumerKSEF.Poprawny;
            if (r.Poprawny)
                r.Rodzaj = 2;
        }
    }
    return r;
}

QString TNumerUpoKSEF::OpisTypuUPO(int Kind)
{
    switch (Kind) {
    case 1: return QStringLiteral("zbiorcze");
    case 2: return QStringLiteral("do faktury");
    default: return QStringLiteral("-");
    }
}

bool PoprawnyNumerKSEF(const QString& Text) { return TNumerKSEF::Podziel(Text).Poprawny; }
bool PoprawnyNumerRef(const QString& Text) { return TNumerRefKSEF::Podziel(Text).Poprawny; }
bool PoprawnyNumerUPO(const QString& Text) { return TNumerUpoKSEF::Podziel(Text).Poprawny; }

bool SprawdzIdWewKSEF(const QString& Text)
{
    // An empty identifier passes, so a caller that needs one must test for it separately.
    if (Text.isEmpty())
        return true;
    // 16 characters: a NIP, a dash and five digits whose value must be above 0, so "-00000" at the
    // end fails.
    if (Text.size() != 16 || Text.at(10) != u'-' || !SprawdzNIP(Text.left(10), true))
        return false;
    int n = 0;
    return ksefDecimal(Text.mid(11, 5), &n) && n > 0;
}

QString TekstBanaKSEF(const TksefBan& Ban)
{
    if (!Ban.Aktywny)
        return QString();
    const QString br = QStringLiteral("\r\n");
    WoxValues values{
        QStringLiteral("Ban na KSEF"), Ban.IdSrodowiska, br,
        PluralText64(Ban.Sekundy, QStringLiteral("sekunda"), QStringLiteral("sekundy"), QStringLiteral("sekund")),
        QStringLiteral("na API:"), Ban.OpisAPI, br,
        Ban.Opis, br,
        QStringLiteral("Koniec bana:"), DateTimeText(1 | 2, Ban.Koniec), QStringLiteral(" · "), ElapsedText(2, Ban.Koniec)};
    // Aktywny alone decides whether a text is built, so a ban whose end has passed is still
    // described, with this extra line.
    if (Now() >= Ban.Koniec) {
        values << br << QStringLiteral("Wygląda na to, że już po banie - ale zwolnij.");
    }
    // The joiner drops the blank after a line break; the one before it goes too.
    QString text = JoinScalarValues(values, QStringLiteral(" "));
    text.replace(QStringLiteral(" \r\n"), br);
    return text;
}
