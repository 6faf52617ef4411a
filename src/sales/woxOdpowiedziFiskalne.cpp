#include "sales/woxOdpowiedziFiskalne.h"

#include "core/woxGraniceXML.h"
#include "core/woxTypes.h"

#include <QList>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace {

const QChar kEsc(27);

// An element or an attribute of a Novitus answer, as the reading rule sees nodes: an element's
// child nodes are its attributes first, then its child elements.
struct WezelXml {
    QString nazwa;
    QString wartosc;
    QList<std::pair<QString, QString>> atrybuty;
    QList<std::shared_ptr<WezelXml>> dzieci;   // elements only

    QList<WezelXml> wezly() const
    {
        QList<WezelXml> out;
        for (const auto& [n, v] : atrybuty)
            out.append(WezelXml{n, v, {}, {}});
        for (const auto& d : dzieci)
            out.append(*d);
        return out;
    }
};

// The reading rule looks at the root, its elements and their elements: deeper elements are
// checked for well-formedness but not kept, so a garbled answer nested thousands of levels
// deep builds no tree whose destruction would run out of stack.
constexpr qsizetype kGlebokoscWezlow = 3;

std::shared_ptr<WezelXml> wczytajXml(const QString& text)
{
    // An element with attributes beyond the bound would tie the parser up for minutes.
    if (const QString powod = PrzekroczoneGraniceXML(text); !powod.isEmpty())
        throw Exception(QStringLiteral("Nieprawidłowa odpowiedź XML drukarki fiskalnej: ") + powod);
    QXmlStreamReader r(text);
    std::shared_ptr<WezelXml> root;
    QList<std::shared_ptr<WezelXml>> stos;
    qsizetype glebiej = 0;   // open elements below the kept ones
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && (glebiej > 0 || stos.size() == kGlebokoscWezlow)) {
            ++glebiej;
        } else if (r.isEndElement() && glebiej > 0) {
            --glebiej;
        } else if (r.isStartElement()) {
            auto w = std::make_shared<WezelXml>();
            w->nazwa = r.name().toString();
            for (const QXmlStreamAttribute& a : r.attributes())
                w->atrybuty.append({a.qualifiedName().toString(), a.value().toString()});
            if (stos.isEmpty())
                root = w;
            else
                stos.last()->dzieci.append(w);
            stos.append(w);
        } else if (r.isEndElement()) {
            stos.last()->wartosc = stos.last()->wartosc.trimmed();
            stos.removeLast();
        } else if (r.isCharacters() && !stos.isEmpty() && glebiej == 0) {
            stos.last()->wartosc += r.text();
        }
    }
    if (r.hasError() || !root)
        throw Exception(QStringLiteral("Nieprawidłowa odpowiedź XML drukarki fiskalnej (wiersz %1, kolumna %2): %3")
                            .arg(r.lineNumber()).arg(r.columnNumber()).arg(r.errorString()));
    return root;
}

QString kluczNovitus(QString klucz, const QString& prefiks)
{
    klucz.replace(QStringLiteral("stawka;nazwa;"), prefiks);
    klucz.remove(QStringLiteral("informacja;"));
    return klucz;
}

QString poleFiskalne(const QStringList& pola, int nr)
{
    return pola.value(nr - 1);
}

} // namespace

void TDaneDrukarki::Ustaw(const QString& Nazwa, const QString& Wartosc)
{
    if (Wartosc.isEmpty())
        dane_.remove(Nazwa);
    else
        dane_.insert(Nazwa, Wartosc);
}

QString CzytajStawkiPosnet(const QString& Dane, TDaneDrukarki& Wynik)
{
    const int ukosniki = int(Dane.count(u'/'));
    if (ukosniki != 17)
        return QStringLiteral("Nierozpoznany komunikat o stawkach: %1 (%2)").arg(Dane).arg(ukosniki);
    const QStringList kawalki = Dane.split(u'/');
    for (int i = 0; i < 7; ++i) {
        Wynik.Ustaw(QStringLiteral("stawka_") + QChar(u'A' + i), kawalki[1 + i]);
        Wynik.Ustaw(QStringLiteral("suma_") + QChar(u'A' + i), kawalki[9 + i]);
    }
    Wynik.Ustaw(QStringLiteral("ilosc_paragonow"), kawalki[8]);
    Wynik.Ustaw(QStringLiteral("gotowka"), kawalki[16]);
    Wynik.Ustaw(QStringLiteral("numer_unikatowy"), kawalki[17]);
    return {};
}

TWynikOdpowiedzi CzytajOdpowiedzPosnet(const QString& Odpowiedz, TDaneDrukarki& Dane)
{
    TWynikOdpowiedzi wynik;
    if (!Odpowiedz.startsWith(kEsc))
        return wynik;
    const QString poEsc = Odpowiedz.mid(1);
    const QString glowa4 = poEsc.left(4);
    const QString glowa5 = poEsc.left(5);
    auto dane = [&poEsc](int dlugoscGlowy) {
        const QString reszta = poEsc.mid(dlugoscGlowy);
        const qsizetype esc = reszta.indexOf(kEsc);
        return esc < 0 ? reszta : reszta.left(esc);
    };
    if (glowa4 == QLatin1String("P1#R")) {
        wynik.NazwaUrzadzenia = dane(4);
        Dane.Ustaw(QStringLiteral("nazwa_urzadzenia"), wynik.NazwaUrzadzenia);
    } else if (glowa4 == QLatin1String("P1#U")) {
        Dane.Ustaw(QStringLiteral("naglowek_wydruku"), dane(4));
    } else if (glowa4 == QLatin1String("P2#X") || glowa4 == QLatin1String("P1#X")) {
        wynik.Komunikat = CzytajStawkiPosnet(dane(4), Dane);
    } else if (glowa5 == QLatin1String("P20#X")) {
        const QStringList kawalki = dane(5).split(u'/');
        const QStringList pola = kawalki.value(0).split(u';');
        auto pole = [&pola](int nr) { return poleFiskalne(pola, nr); };
        const bool maDate = !pole(1).isEmpty() && !pole(2).isEmpty() && !pole(3).isEmpty();
        const bool maCzas = !pole(4).isEmpty() && !pole(5).isEmpty() && !pole(6).isEmpty();
        Dane.Ustaw(QStringLiteral("data"), maDate ? QStringLiteral("20%1-%2-%3").arg(pole(1), pole(2), pole(3)) : QString());
        Dane.Ustaw(QStringLiteral("czas"), maCzas ? QStringLiteral("%1:%2:%3").arg(pole(4), pole(5), pole(6)) : QString());
        Dane.Ustaw(QStringLiteral("ilosc_paragonow"), pole(7));
        Dane.Ustaw(QStringLiteral("anulowanych"), pole(8));
        Dane.Ustaw(QStringLiteral("zmian_bazy_towarowej"), pole(9));
        Dane.Ustaw(QStringLiteral("kwota_anulacji"), pole(10));
        for (int i = 0; i < 6; ++i)
            Dane.Ustaw(QStringLiteral("suma_") + QChar(u'A' + i), kawalki.value(1 + i));
    } else {
        QString pokaz = Odpowiedz;
        pokaz.replace(kEsc, QStringLiteral("[ESC]"));
        wynik.Komunikat = QStringLiteral("Nie rozpoznałem typu odpowiedzi z protokołu Posnet.\r\n%1\r\n"
                                         "Upewnij się, że drukarka ustawiona jest na właściwy protokół, a połączenie "
                                         "jest stabilne i prawidłowe.")
                              .arg(pokaz);
    }
    return wynik;
}

void CzytajOdpowiedzNovitus(const QString& Odpowiedz, TDaneDrukarki& Dane)
{
    const std::shared_ptr<WezelXml> root = wczytajXml(Odpowiedz);
    QString prefiks = QStringLiteral("stawka_");
    for (const WezelXml& e : root->wezly()) {
        Dane.Ustaw(e.nazwa, e.wartosc);
        for (const auto& [nazwa, wartosc] : e.atrybuty) {
            const QString klucz = e.nazwa + u';' + nazwa;
            if (klucz == QLatin1String("informacja;akcja"))
                prefiks = QStringLiteral("suma_");
            Dane.Ustaw(kluczNovitus(klucz, prefiks), wartosc);
        }
        for (const WezelXml& c : e.wezly()) {
            QString klucz = c.nazwa;
            for (const auto& [nazwa, wartosc] : c.atrybuty) {
                klucz += u';' + nazwa;
                if (!wartosc.isEmpty())
                    klucz += u';' + wartosc;
            }
            Dane.Ustaw(kluczNovitus(klucz, prefiks), c.wartosc);
        }
    }
}

namespace {

constexpr char kEscBajt = 27;

enum class StanRamki { Czeka, Cala, Zepsuta };

// What the bytes from one position hold: an answer whole up to koniec, garbage up to koniec
// (where reading goes on), or too little yet to tell.
struct SkanRamki {
    StanRamki stan = StanRamki::Czeka;
    qsizetype koniec = 0;
    QByteArray korzen;   // garbage of an over-long packet: its root, when its name is known
};

bool odstep(char c) { return c == '\r' || c == '\n' || c == ' '; }

// Longest root name looked for after an over-long packet; a longer one is no printer's.
constexpr qsizetype kNajdluzszyKorzen = 64;

// The name of the tag that starts at i, when a blank, "/" or ">" ends it within the bytes.
QByteArray nazwaZnacznika(const char* d, qsizetype n, qsizetype i)
{
    qsizetype k = i + 1;
    while (k < n && k - i <= kNajdluzszyKorzen && !odstep(d[k]) && d[k] != '\t' && d[k] != '/' && d[k] != '>'
           && d[k] != '<' && d[k] != '"' && d[k] != '\'' && d[k] != kEscBajt)
        ++k;
    if (k >= n || k - i > kNajdluzszyKorzen || k == i + 1)
        return {};
    if (!odstep(d[k]) && d[k] != '\t' && d[k] != '/' && d[k] != '>')
        return {};
    return QByteArray(d + i + 1, k - i - 1);
}

// A Posnet frame at p (ESC not followed by "\"): it ends with the first ESC "\"; any other ESC
// is the start of the next frame.
SkanRamki ramkaPosnet(const char* d, qsizetype n, qsizetype p, qsizetype max)
{
    // the closing ESC must stand where its "\" still falls within max bytes
    const qsizetype granica = std::min(n, p + max - 1);
    for (qsizetype k = p + 1; k < granica; ++k) {
        if (d[k] != kEscBajt)
            continue;
        if (k + 1 >= n)
            return {};
        if (d[k + 1] == '\\')
            return {StanRamki::Cala, k + 2, {}};
        return {StanRamki::Zepsuta, k, {}};
    }
    if (n >= p + max - 1)
        return {StanRamki::Zepsuta, p + max - 1, {}};
    return {};
}

// A Novitus packet at p ("<"): whole when its root element is closed. Quoted attribute values
// may hold ">". A "<" inside a tag, an ESC, a closing tag with nothing open or the root's own
// opening tag inside it make it garbage up to there.
SkanRamki pakietXml(const char* d, qsizetype n, qsizetype p, qsizetype max)
{
    const qsizetype granica = std::min(n, p + max);
    bool jestKorzen = false;
    QByteArray korzen;
    int glebokosc = 0;
    qsizetype i = p;
    const auto zepsuta = [](qsizetype k) { return SkanRamki{StanRamki::Zepsuta, k, {}}; };
    while (i < granica) {
        if (d[i] == kEscBajt)
            return zepsuta(i);
        if (d[i] != '<') {
            ++i;
            continue;
        }
        if (i + 1 >= granica)
            break;
        const char nast = d[i + 1];
        qsizetype k = i + 1;
        if (nast == '!' || nast == '?') {
            // comments, declarations and processing instructions open nothing
            while (k < granica && d[k] != '>' && d[k] != kEscBajt)
                ++k;
            if (k >= granica)
                break;
            if (d[k] == kEscBajt)
                return zepsuta(k);
            i = k + 1;
            continue;
        }
        char cudzyslow = 0;
        for (; k < granica; ++k) {
            const char z = d[k];
            // no "<" stands inside a tag, quoted or not: it is where the next one starts
            if (z == kEscBajt || z == '<')
                return zepsuta(k);
            if (cudzyslow) {
                if (z == cudzyslow)
                    cudzyslow = 0;
            } else if (z == '"' || z == '\'') {
                cudzyslow = z;
            } else if (z == '>') {
                break;
            }
        }
        if (k >= granica)
            break;
        if (nast == '/') {
            if (glebokosc == 0)
                return zepsuta(k + 1);
            --glebokosc;
        } else {
            const QByteArray nazwa = nazwaZnacznika(d, n, i);
            if (!jestKorzen) {
                jestKorzen = true;
                korzen = nazwa;
            } else if (!korzen.isEmpty() && nazwa == korzen) {
                // a packet's root is not nested in itself: a new packet starts here
                return zepsuta(i);
            }
            if (d[k - 1] != '/')
                ++glebokosc;
        }
        i = k + 1;
        if (jestKorzen && glebokosc == 0)
            return {StanRamki::Cala, i, {}};
    }
    if (n < p + max)
        return {};
    SkanRamki s{StanRamki::Zepsuta, p + max, {}};
    s.korzen = jestKorzen ? korzen : nazwaZnacznika(d, n, p);
    return s;
}

} // namespace

void TRozdzielaczOdpowiedzi::Wyczysc()
{
    bufor_.clear();
    szukanyKorzen_.clear();
}

QList<TRozdzielaczOdpowiedzi::TKawalek> TRozdzielaczOdpowiedzi::Dodaj(const QByteArray& Bajty)
{
    bufor_ += Bajty;
    const char* d = bufor_.constData();
    const qsizetype n = bufor_.size();
    QList<TKawalek> out;
    const auto smieci = [&](qsizetype od, qsizetype doKonca) {
        if (doKonca <= od)
            return;
        if (!out.isEmpty() && !out.last().Odpowiedz)
            out.last().Bajty.append(d + od, doKonca - od);
        else
            out.append({QByteArray(d + od, doKonca - od), false});
    };
    qsizetype p = 0;
    while (p < n) {
        if (!szukanyKorzen_.isEmpty()) {
            // the rest of an over-long packet, up to an ESC or the opening tag of its root
            const qsizetype dl = szukanyKorzen_.size();
            qsizetype k = p;
            bool czekaj = false;
            for (; k < n; ++k) {
                if (d[k] == kEscBajt)
                    break;
                if (d[k] != '<')
                    continue;
                const qsizetype jest = std::min(dl + 1, n - k - 1);   // bytes of the name and what ends it
                if (QByteArray::fromRawData(d + k + 1, std::min(jest, dl)) != szukanyKorzen_.left(std::min(jest, dl)))
                    continue;
                if (jest <= dl) {
                    czekaj = true;
                    break;
                }
                const char z = d[k + 1 + dl];
                if (odstep(z) || z == '\t' || z == '/' || z == '>')
                    break;
            }
            smieci(p, k);
            p = k;
            if (czekaj)
                break;
            if (k < n)
                szukanyKorzen_.clear();
            continue;
        }
        const char c = d[p];
        if (odstep(c)) {
            // line ends between answers belong to none of them
            ++p;
            continue;
        }
        SkanRamki s;
        if (c == kEscBajt) {
            if (p + 1 >= n)
                break;
            // an end without a start
            s = d[p + 1] == '\\' ? SkanRamki{StanRamki::Zepsuta, p + 2, {}} : ramkaPosnet(d, n, p, NajdluzszaOdpowiedz);
        } else if (c == '<') {
            s = pakietXml(d, n, p, NajdluzszaOdpowiedz);
        } else {
            // bytes of no known kind, up to where a frame may start
            qsizetype k = p + 1;
            while (k < n && d[k] != kEscBajt && d[k] != '<')
                ++k;
            s = {StanRamki::Zepsuta, k, {}};
        }
        if (s.stan == StanRamki::Czeka)
            break;
        if (s.stan == StanRamki::Cala) {
            out.append({QByteArray(d + p, s.koniec - p), true});
        } else {
            smieci(p, s.koniec);
            szukanyKorzen_ = s.korzen;
        }
        p = s.koniec;
    }
    bufor_.remove(0, p);
    return out;
}
