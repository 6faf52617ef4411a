#include "tools/dbfix/woxEksportXML.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "platform/CodePages.h"
#include "tools/dbfix/woxNarzedziaOpis.h"
#include "tools/dbfix/woxStrukturaBazy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <zip.h>

namespace {

const QString kEksCrLf = QStringLiteral("\r\n");
const QString kEksPolskie = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");

enum class EksTyp { Tekst, Calkowita, Duza, Logiczna, Kwota, Liczba, Data, Zmiennoprzecinkowa, Binarna };

struct EksKolumna {
    QString nazwa;       // as in the data
    QString atrybut;     // the attribute name in the rows
    EksTyp typ = EksTyp::Tekst;
    int dlugosc = 0;     // declared length of a text, 0 when none
    bool nullable = true;
    QString tabela;
};

EksTyp eksTypZDeklaracji(const QString& declared, int* length)
{
    const QString d = declared.toUpper();
    static const QRegularExpression rozmiar(QStringLiteral("\\((\\d+)"));
    const QRegularExpressionMatch m = rozmiar.match(d);
    *length = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (d.contains(QLatin1String("BIT")) || d.contains(QLatin1String("BOOL")))
        return EksTyp::Logiczna;
    if (d.contains(QLatin1String("MONEY")) || d.contains(QLatin1String("CURRENCY")))
        return EksTyp::Kwota;
    if (d.contains(QLatin1String("FIXED")) || d.contains(QLatin1String("DECIMAL")) || d.contains(QLatin1String("NUMERIC")))
        return EksTyp::Liczba;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return EksTyp::Data;
    if (d.contains(QLatin1String("BIGINT")))
        return EksTyp::Duza;
    if (d.contains(QLatin1String("INT")) || d.contains(QLatin1String("COUNTER")))
        return EksTyp::Calkowita;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return EksTyp::Zmiennoprzecinkowa;
    if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("BINARY")))
        return EksTyp::Binarna;
    return EksTyp::Tekst;
}

EksTyp eksTypZMeta(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Bool: return EksTyp::Logiczna;
    case QMetaType::Int:
    case QMetaType::UInt: return EksTyp::Calkowita;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return EksTyp::Duza;
    case QMetaType::Double: return EksTyp::Zmiennoprzecinkowa;
    case QMetaType::QByteArray: return EksTyp::Binarna;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return EksTyp::Data;
    default: return EksTyp::Tekst;
    }
}

bool eksNazwaXml(const QString& s)
{
    if (s.isEmpty())
        return false;
    if (!(s.at(0).isLetter() || s.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    return !s.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// An attribute value in single quotes; characters XML cannot carry become U+FFFD, and tabs and
// line breaks stay as character references so that reading the attribute gives them back.
QString eksAtrybut(const QString& s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'>': out += QLatin1String("&gt;"); continue;
        case u'\'': out += QLatin1String("&apos;"); continue;
        case u'"': out += QLatin1String("&quot;"); continue;
        case u'\t': out += QLatin1String("&#x9;"); continue;
        case u'\n': out += QLatin1String("&#xA;"); continue;
        case u'\r': out += QLatin1String("&#xD;"); continue;
        default: break;
        }
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += c;
            out += s.at(++i);
        } else if (u < 0x20 || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            out += QChar(0xFFFD);
        } else {
            out += c;
        }
    }
    return out;
}

QString eksTekstWartosci(const QVariant& v, EksTyp typ)
{
    const bool binarna = v.typeId() == QMetaType::QByteArray;
    switch (typ) {
    case EksTyp::Binarna:
        return QString::fromLatin1((binarna ? v.toByteArray() : v.toString().toUtf8()).toHex());
    case EksTyp::Logiczna: {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("True");
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("False");
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return d != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return v.toString();
    }
    case EksTyp::Data: {
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            // A day count from 1899-12-30.
            const double d = v.toDouble();
            if (d == 0)
                return {};
            return DateTimeToQDateTime(d).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        const QString t = v.toString();
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(t, Qt::ISODate);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : t;
    }
    default:
        if (binarna)
            return QString::fromLatin1(v.toByteArray().toHex());
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 17);
        return v.toString();
    }
}

QString eksDatatype(const EksKolumna& k)
{
    switch (k.typ) {
    case EksTyp::Calkowita:
        return QStringLiteral("<s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true'/>");
    case EksTyp::Duza:
        return QStringLiteral("<s:datatype dt:type='i8' dt:maxLength='8' rs:precision='19' rs:fixedlength='true'/>");
    case EksTyp::Logiczna:
        return QStringLiteral("<s:datatype dt:type='boolean' dt:maxLength='2' rs:fixedlength='true'/>");
    case EksTyp::Kwota:
        return QStringLiteral("<s:datatype dt:type='number' rs:dbtype='currency' dt:maxLength='8' rs:precision='19' rs:fixedlength='true'/>");
    case EksTyp::Liczba:
        return QStringLiteral("<s:datatype dt:type='number' rs:dbtype='numeric' dt:maxLength='19' rs:scale='4' rs:precision='20' rs:fixedlength='true'/>");
    case EksTyp::Data:
        return QStringLiteral("<s:datatype dt:type='dateTime' rs:dbtype='variantdate' dt:maxLength='16' rs:fixedlength='true'/>");
    case EksTyp::Zmiennoprzecinkowa:
        return QStringLiteral("<s:datatype dt:type='float' dt:maxLength='8' rs:precision='15' rs:fixedlength='true'/>");
    case EksTyp::Binarna:
        return QStringLiteral("<s:datatype dt:type='bin.hex' dt:maxLength='2147483647' rs:long='true'/>");
    case EksTyp::Tekst:
        break;
    }
    if (k.dlugosc > 0)
        return QStringLiteral("<s:datatype dt:type='string' dt:maxLength='%1'/>").arg(k.dlugosc);
    return QStringLiteral("<s:datatype dt:type='string' dt:maxLength='2147483647' rs:long='true'/>");
}

bool eksZapisz(QIODevice& out, const QString& text)
{
    const QByteArray b = text.toUtf8();
    return out.write(b) == b.size();
}

// The last write time of a file as a DOS time stamp can hold it.
time_t eksCzasWpisu(const QFileInfo& fi)
{
    const QDateTime t = fi.lastModified();
    return t.isValid() ? time_t(t.toSecsSinceEpoch()) : time_t(0);
}

QString eksBladZip(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// An archive without entries is only its end record; the library writes no file for it.
bool eksPustyZip(const QString& path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray eocd("PK\x05\x06", 4);
    eocd.append(18, '\0');
    f.write(eocd);
    return f.commit();
}

} // namespace

void ZapiszRowsetXML(QSqlQuery& Query, const QList<TKolumnaRowset>& Columns, QIODevice& Out)
{
    const QSqlRecord rec = Query.record();
    QList<EksKolumna> kolumny;
    QSet<QString> zajete;
    for (int i = 0; i < rec.count(); ++i) {
        EksKolumna k;
        k.nazwa = rec.fieldName(i);
        if (i < Columns.size()) {
            const TKolumnaRowset& c = Columns.at(i);
            k.nazwa = c.Nazwa;
            k.typ = eksTypZDeklaracji(c.Typ, &k.dlugosc);
            k.nullable = c.Nullable;
            k.tabela = c.Tabela;
        } else {
            k.typ = eksTypZMeta(rec.field(i).metaType());
        }
        zajete.insert(k.nazwa.toLower());
        kolumny << k;
    }
    for (int i = 0; i < kolumny.size(); ++i) {
        EksKolumna& k = kolumny[i];
        if (eksNazwaXml(k.nazwa)) {
            k.atrybut = k.nazwa;
            continue;
        }
        // A name XML cannot carry gets a stand-in; the real name goes to rs:name.
        int n = i;
        do
            k.atrybut = QStringLiteral("c%1").arg(n++);
        while (zajete.contains(k.atrybut.toLower()));
        zajete.insert(k.atrybut.toLower());
    }

    QString head = QStringLiteral(
        "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
        "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
        "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
        "\txmlns:z='#RowsetSchema'>\n"
        "<s:Schema id='RowsetSchema'>\n"
        "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n");
    for (int i = 0; i < kolumny.size(); ++i) {
        const EksKolumna& k = kolumny.at(i);
        head += QStringLiteral("\t\t<s:AttributeType name='") + eksAtrybut(k.atrybut) + QLatin1Char('\'');
        if (k.atrybut != k.nazwa)
            head += QStringLiteral(" rs:name='") + eksAtrybut(k.nazwa) + QLatin1Char('\'');
        head += QStringLiteral(" rs:number='%1'").arg(i + 1);
        if (k.nullable)
            head += QStringLiteral(" rs:nullable='true'");
        head += QStringLiteral(" rs:writeunknown='true'");
        if (!k.tabela.isEmpty())
            head += QStringLiteral(" rs:basetable='") + eksAtrybut(k.tabela) + QStringLiteral("' rs:basecolumn='")
                    + eksAtrybut(k.nazwa) + QLatin1Char('\'');
        head += QStringLiteral(">\n\t\t\t") + eksDatatype(k) + QStringLiteral("\n\t\t</s:AttributeType>\n");
    }
    head += QStringLiteral("\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n");
    if (!eksZapisz(Out, head))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku XML: ") + Out.errorString());

    while (Query.next()) {
        QString row = QStringLiteral("\t<z:row");
        for (int i = 0; i < kolumny.size(); ++i) {
            const QVariant v = Query.value(i);
            if (v.isNull())
                continue;
            row += QLatin1Char(' ') + kolumny.at(i).atrybut + QStringLiteral("='")
                   + eksAtrybut(eksTekstWartosci(v, kolumny.at(i).typ)) + QLatin1Char('\'');
        }
        row += QStringLiteral("/>\n");
        if (!eksZapisz(Out, row))
            throw Exception(QStringLiteral("Nie udało się zapisać pliku XML: ") + Out.errorString());
    }
    if (Query.lastError().isValid())
        throw Exception(QStringLiteral("Nie udało się odczytać wierszy: ") + Query.lastError().text());
    if (!eksZapisz(Out, QStringLiteral("</rs:data>\n</xml>\n")))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku XML: ") + Out.errorString());
}

QList<TKolumnaRowset> KolumnyTabeli(const QSqlDatabase& Db, const QString& Table)
{
    QList<TKolumnaRowset> out;
    QSqlQuery q(Db);
    q.prepare(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"));
    q.addBindValue(Table);
    if (!q.exec())
        throw Exception(QStringLiteral("Nie udało się odczytać kolumn tabeli ") + Table + QStringLiteral(": ")
                        + q.lastError().text());
    while (q.next())
        out << TKolumnaRowset{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() == 0, Table};
    return out;
}

void ZapiszTabeleXML(const QSqlDatabase& Db, const QString& Table, const QString& Path)
{
    const QList<TKolumnaRowset> kolumny = KolumnyTabeli(Db, Table);
    QStringList lista;
    for (const TKolumnaRowset& k : kolumny)
        lista << CudzyslowNazwy(k.Nazwa);
    QSqlQuery q(Db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                        + CudzyslowNazwy(Table);
    if (lista.isEmpty() || !q.exec(sql))
        throw Exception(QStringLiteral("Nie udało się odczytać tabeli ") + Table + QStringLiteral(": ")
                        + q.lastError().text());
    QFile::remove(Path);
    QSaveFile f(Path);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku ") + Path + QStringLiteral(": ") + f.errorString());
    ZapiszRowsetXML(q, kolumny, f);
    if (!f.commit())
        throw Exception(QStringLiteral("Nie udało się zapisać pliku ") + Path + QStringLiteral(": ") + f.errorString());
}

QString NazwaPlikuTabeli(const QString& Table)
{
    QString s = Table;
    for (QChar& c : s) {
        const bool ascii = c.unicode() < 128 && (c.isLetterOrNumber() || QStringLiteral("-_.()").contains(c));
        if (!ascii && !kEksPolskie.contains(c))
            c = QLatin1Char('_');
    }
    // No hidden files and no names made only of dots.
    if (s.startsWith(QLatin1Char('.')))
        s[0] = QLatin1Char('_');
    return s.isEmpty() ? QStringLiteral("_") : s;
}

QByteArray NazwaWpisuZip(const QString& FileName)
{
    QByteArray out;
    for (const QChar c : FileName) {
        if (kEksPolskie.contains(c))
            out += platform::encode(QString(c), platform::CodePage::Cp852);
        else
            out += platform::encode(QString(c), platform::CodePage::Windows1250);
    }
    return out;
}

bool SpakujPliki(const QStringList& Files, const QString& ZipPath, const QString& BaseFolder)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(ZipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    int wpisy = 0;
    if (!za) {
        MsgInfo(QStringLiteral("Wystąpił błąd podczas tworzenia archiwum ZIP.") + kEksCrLf + eksBladZip(code) + kEksCrLf + ZipPath);
    } else {
        for (const QString& path : Files) {
            const QFileInfo fi(path);
            if (!fi.isFile())
                continue;
            QString nazwa = fi.fileName();
            if (!BaseFolder.isEmpty()) {
                const QString baza = QDir(BaseFolder).absolutePath() + QLatin1Char('/');
                nazwa = fi.absoluteFilePath().startsWith(baza) ? fi.absoluteFilePath().mid(baza.size()) : fi.fileName();
            }
            QString blad;
            QFile probe(path);
            if (!probe.open(QIODevice::ReadOnly)) {
                blad = probe.errorString();
            } else {
                probe.close();
                zip_source_t* src = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
                const zip_int64_t idx = src ? zip_file_add(za, NazwaWpisuZip(nazwa).constData(), src,
                                                           ZIP_FL_ENC_CP437 | ZIP_FL_OVERWRITE)
                                            : -1;
                if (idx < 0) {
                    blad = QString::fromLocal8Bit(zip_strerror(za));
                    if (src)
                        zip_source_free(src);
                } else {
                    zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 0);
                    zip_file_set_mtime(za, zip_uint64_t(idx), eksCzasWpisu(fi), 0);
                    zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_DOS, 0);
                    ++wpisy;
                }
            }
            if (!blad.isEmpty())
                MsgInfo(QStringLiteral("Wystąpił błąd podczas archiwizowania pliku ") + path + kEksCrLf + blad + kEksCrLf + ZipPath);
        }
        if (wpisy == 0) {
            zip_discard(za);
            if (!eksPustyZip(ZipPath))
                MsgInfo(QStringLiteral("Wystąpił błąd podczas tworzenia archiwum ZIP.") + kEksCrLf + ZipPath);
        } else if (zip_close(za) != 0) {
            const QString blad = QString::fromLocal8Bit(zip_strerror(za));
            zip_discard(za);
            MsgInfo(QStringLiteral("Wystąpił błąd podczas tworzenia archiwum ZIP.") + kEksCrLf + blad + kEksCrLf + ZipPath);
        }
    }
    const bool jest = QFileInfo(ZipPath).isFile();
    if (!jest)
        MsgInfo(QStringLiteral("Coś poszło nie tak! Plik ZIP nie został utworzony.") + kEksCrLf + ZipPath);
    return jest;
}

void EksportujTabeleDoZip(const QSqlDatabase& Db, const QString& ZipPath)
{
    const TDateTime start = Now();
    // The table files go to a folder of this run only, never beside the program or the user's files.
    QTemporaryDir folder;
    if (!folder.isValid())
        MsgErrorAbort(QStringLiteral("Nie udało się utworzyć folderu tymczasowego eksportu.") + kEksCrLf + folder.errorString());
    QStringList pliki;
    QSet<QString> nazwy;
    for (const QString& t : TabeleBazy(Db, false)) {
        QString nazwa = NazwaPlikuTabeli(t);
        for (int n = 2; nazwy.contains(nazwa.toLower()); ++n)
            nazwa = NazwaPlikuTabeli(t) + QLatin1Char('_') + QString::number(n);
        nazwy.insert(nazwa.toLower());
        const QString path = folder.filePath(nazwa + QStringLiteral(".xml"));
        ZapiszTabeleXML(Db, t, path);
        pliki << path;
    }
    if (!SpakujPliki(pliki, ZipPath, QString()))
        MsgErrorAbort(QStringLiteral("Nie udało się utworzyć pliku eksportu!") + kEksCrLf + ZipPath);
    for (const QString& p : pliki)
        QFile::remove(p);
    const TOpisPlikuNarzedzia opis = OpiszPlikNarzedzia(ZipPath);
    if (!opis.Poprawny)
        MsgErrorAbort(QStringLiteral("Nie udało się utworzyć pliku eksportu!") + kEksCrLf + ZipPath);
    MsgInfo(QStringLiteral("Wyeksportowałem dane do formatu XML.") + kEksCrLf + QStringLiteral("Plik eksportu: ")
            + opis.NazwaPliku + kEksCrLf + TimeSpanText(0, Now() - start) + kEksCrLf + opis.Krotki);
}
