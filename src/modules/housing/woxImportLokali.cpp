#include "modules/housing/woxImportLokali.h"

#include "modules/housing/woxDef_Wspolnoty.h"
#include "core/woxTypes.h"
#include "platform/CodePages.h"

#include <exception>

namespace {

bool znakPomijany(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

const QString nl = QStringLiteral("\r\n");

} // namespace

QStringList LiniePlikuLokali(const QByteArray& dane)
{
    const QString tekst = platform::decode(dane, platform::CodePage::Windows1250);
    QStringList linie;
    QString biezaca;
    bool otwarta = false;
    for (int i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            linie << biezaca;
            biezaca.clear();
            otwarta = false;
            if (c == QLatin1Char('\r') && i + 1 < tekst.size() && tekst.at(i + 1) == QLatin1Char('\n'))
                ++i;
            continue;
        }
        biezaca += c;
        otwarta = true;
    }
    if (otwarta)
        linie << biezaca;
    return linie;
}

QStringList PodzielLinieLokali(const QString& s)
{
    QStringList pola;
    const int n = int(s.size());
    int i = 0;
    auto pomin = [&] {
        while (i < n && znakPomijany(s.at(i)))
            ++i;
    };
    pomin();
    if (i >= n)
        return pola;
    for (;;) {
        QString pole;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                        pole += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                pole += s.at(i++);
            }
        } else {
            const int start = i;
            while (i < n && s.at(i) != QLatin1Char(',') && !znakPomijany(s.at(i)))
                ++i;
            pole = s.mid(start, i - start);
        }
        pola << pole;
        pomin();
        if (i >= n)
            break;
        if (s.at(i) == QLatin1Char(',')) {
            ++i;
            pomin();
            if (i >= n) {
                pola << QString();
                break;
            }
        }
    }
    return pola;
}

QString PolaWFormieCSV(const QStringList& pola) { return pola.join(QLatin1Char(',')); }

void CzytajLokaleCSV(const QByteArray& dane, TWspolnota* wspolnota, TOdczytLokali& wynik)
{
    wynik.Lokale.clear();
    wynik.Blad.clear();
    const QStringList linie = LiniePlikuLokali(dane);
    wynik.PozycjiWPliku = int(linie.size()) - 1;
    if (linie.size() < 3) {
        wynik.Blad = QStringLiteral("Plik musi zawierać więcej, niż 2 linie.");
        return;
    }
    const QStringList naglowek = PodzielLinieLokali(linie.at(0).toLower());
    if (naglowek.size() < 7) {
        wynik.Blad = QStringLiteral("Lista pól jest zbyt krótka.") + nl + QStringLiteral("Możliwe pola:") + nl
                     + QStringLiteral("Budynek,Klatka,Piętro,Lokal,Licznik,Mianownik,KW,Nazwa,Nazwisko,Imiona,Osób,Powierzchnia,MP,Ilość MP");
        return;
    }
    for (int i = 1; i < linie.size(); ++i) {
        const QStringList pola = PodzielLinieLokali(linie.at(i));
        if (pola.size() == 1)
            continue;
        if (pola.size() != naglowek.size()) {
            wynik.Blad = QStringList{QStringLiteral("Linia %1 zawiera nieprawidłową ilość pól.").arg(i + 1),
                                     QStringLiteral("Powinno być: %1 %2").arg(naglowek.size()).arg(PolaWFormieCSV(naglowek)),
                                     QStringLiteral("Jest: %1 %2").arg(pola.size()).arg(PolaWFormieCSV(pola)), linie.at(i)}
                             .join(nl);
            return;
        }
        try {
            wynik.Lokale.emplace_back(TLokal::CreateZWiersza(pola, naglowek, wspolnota));
        } catch (const std::exception& e) {
            const auto* ex = dynamic_cast<const Exception*>(&e);
            wynik.Blad = ex ? ex->Message() : QString::fromUtf8(e.what());
            return;
        }
    }
}
