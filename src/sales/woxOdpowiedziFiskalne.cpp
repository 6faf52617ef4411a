#include "sales/woxOdpowiedziFiskalne.h"

#include "core/woxTypes.h"

#include <QList>
#include <QStringList>
#include <QXmlStreamReader>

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
