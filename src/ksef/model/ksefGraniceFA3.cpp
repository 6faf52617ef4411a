#include "ksef/model/ksefGraniceFA3.h"

#include "core/woxGraniceXML.h"
#include "core/woxJednostki.h"
#include "core/woxTypes.h"

#include <QStringDecoder>

#include <cstring>

namespace {

bool granicaOdstep(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of one text as the schema measures it at the most: blanks at either end are not
// counted and a run of blanks inside counts as one.
struct GranicaLicznik {
    int dlugosc = 0;
    bool zaczety = false;
    bool odstep = false;
    void dodaj(bool pusty)
    {
        if (pusty) {
            odstep = zaczety;
            return;
        }
        dlugosc += odstep ? 2 : 1;
        odstep = false;
        zaczety = true;
    }
};

QString granicaGdzie(const QString& plik)
{
    return plik.isEmpty() ? QStringLiteral("Faktura") : QStringLiteral("Plik faktury %1").arg(plik);
}

QString granicaKoniec(const QString& plik)
{
    return plik.isEmpty() ? QStringLiteral("Nie wczytuję jej.") : QStringLiteral("Nie wczytuję go.");
}

class GranicaSkaner {
public:
    GranicaSkaner(const QByteArray& d, const QString& plik) : p_(d.constData()), n_(d.size()), plik_(plik) {}

    void przejdz()
    {
        GranicaLicznik tekst;
        int liniaTekstu = 1;
        while (i_ < n_) {
            if (p_[i_] != '<') {
                if (!tekst.zaczety)
                    liniaTekstu = linia_;
                znak(tekst, liniaTekstu, false);
            } else if (jest("<![CDATA[")) {
                i_ += 9;
                if (!tekst.zaczety)
                    liniaTekstu = linia_;
                while (i_ < n_ && !jest("]]>"))
                    znak(tekst, liniaTekstu, false);
                i_ += 3;
            } else if (jest("<!--")) {
                pomin("-->");
            } else if (jest("<?")) {
                pomin("?>");
            } else if (jest("<!")) {
                deklaracja();
            } else {
                // An element's tag ends the text before it.
                tekst = GranicaLicznik();
                znacznik();
            }
        }
    }

private:
    bool jest(const char* s) const
    {
        const qsizetype k = qsizetype(qstrlen(s));
        return i_ + k <= n_ && memcmp(p_ + i_, s, size_t(k)) == 0;
    }

    void krok()
    {
        if (p_[i_] == '\n')
            ++linia_;
        ++i_;
    }

    void pomin(const char* koniec)
    {
        while (i_ < n_ && !jest(koniec))
            krok();
        i_ += qsizetype(qstrlen(koniec));
    }

    // A document type declaration, its internal subset in brackets included.
    void deklaracja()
    {
        int nawiasy = 0;
        while (i_ < n_ && !(p_[i_] == '>' && nawiasy <= 0)) {
            nawiasy += p_[i_] == '[' ? 1 : p_[i_] == ']' ? -1 : 0;
            krok();
        }
        ++i_;
    }

    void znacznik()
    {
        ++i_;
        while (i_ < n_ && p_[i_] != '>') {
            if (p_[i_] != '"' && p_[i_] != '\'') {
                krok();
                continue;
            }
            const char cudzyslow = p_[i_++];
            GranicaLicznik wartosc;
            const int linia = linia_;
            while (i_ < n_ && p_[i_] != cudzyslow)
                znak(wartosc, linia, true);
            ++i_;
        }
        ++i_;
    }

    // One character of a text or an attribute value: a UTF-8 sequence, or a reference "&…;".
    void znak(GranicaLicznik& l, int linia, bool atrybut)
    {
        const char c = p_[i_];
        if ((uchar(c) & 0xC0) == 0x80) {
            ++i_;
            return;
        }
        if (c == '&') {
            qsizetype j = i_ + 1;
            while (j < n_ && j - i_ < 16 && p_[j] != ';' && p_[j] != '<')
                ++j;
            i_ = j < n_ && p_[j] == ';' ? j + 1 : i_ + 1;
            l.dodaj(false);
        } else {
            l.dodaj(granicaOdstep(c));
            krok();
        }
        if (l.dlugosc > MaksTekstuFA3)
            throw Exception(QStringLiteral("%1 ma w linii %2 %3 dłuższy niż %4 znaków, na jakie pozwala schemat FA(3). %5")
                                .arg(granicaGdzie(plik_))
                                .arg(linia)
                                .arg(atrybut ? QStringLiteral("atrybut") : QStringLiteral("tekst"))
                                .arg(MaksTekstuFA3)
                                .arg(granicaKoniec(plik_)));
    }

    const char* p_;
    qsizetype n_;
    qsizetype i_ = 0;
    int linia_ = 1;
    QString plik_;
};

} // namespace

void SprawdzRozmiarFA3(qint64 Rozmiar, const QString& Plik)
{
    if (Rozmiar <= MaksRozmiarFA3)
        return;
    throw Exception(QStringLiteral("%1 ma %2, a faktura FA(3) nie może mieć więcej niż 3 000 000 bajtów (większej KSeF nie "
                                   "przyjmuje). %3")
                        .arg(granicaGdzie(Plik), SizeText(1, QLatin1Char(' '), Rozmiar), granicaKoniec(Plik)));
}

void SprawdzGraniceFA3(const QByteArray& Xml, const QString& Plik)
{
    SprawdzRozmiarFA3(Xml.size(), Plik);
    SprawdzGraniceXML(Xml, Plik);
    // A UTF-16 document (with its byte-order mark) is measured in UTF-8.
    const bool le = Xml.startsWith("\xFF\xFE"), be = Xml.startsWith("\xFE\xFF");
    if (le || be) {
        QStringDecoder dekoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QByteArray utf8 = QString(dekoder(Xml.mid(2))).toUtf8();
        GranicaSkaner(utf8, Plik).przejdz();
        return;
    }
    GranicaSkaner(Xml, Plik).przejdz();
}
