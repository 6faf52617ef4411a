#include "modules/office/woxPocztaNumery.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "core/woxIni.h"
#include "core/woxJoin.h"
#include "core/woxLiczby.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "registers/algoKody.h"
#include "store/WoxGenericList.h"
#include "shell/woxSlowniki.h"

#include <QFileInfo>
#include <algorithm>

TSledzenieHooks SledzenieHooks;

namespace {

const QString pocztaCrLf = QStringLiteral("\r\n");
const QString pocztaPrefiksPP = QStringLiteral("5900773");

TSlownik* pocztaSlownik(const QString& nazwa)
{
    // the catalogue names a dictionary after its file, with blanks for the hyphens
    TSlownik* s = SlownikWgNazwy(nazwa);
    if (!s)
        s = SlownikWgNazwy(QString(nazwa).replace(QLatin1Char('-'), QLatin1Char(' ')));
    if (!s)
        DodajSlownik(s, nazwa);
    return s;
}

TSlownik* pocztaWolne() { return SlownikPuliNumerow(false); }
TSlownik* pocztaWykorzystane() { return SlownikPuliNumerow(true); }

// Weight limit of a price row in grams: "2kg" is 2000, "500" 500; -1 for a name that is no number.
qint64 pocztaLimitWagi(const QString& klucz)
{
    QString t = klucz.trimmed();
    qint64 mnoznik = 1;
    if (t.endsWith(QLatin1String("kg"), Qt::CaseInsensitive)) {
        t.chop(2);
        mnoznik = 1000;
    }
    t = t.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty() || v < 0)
        return -1;
    return qint64(v * double(mnoznik) + 0.5);
}

} // namespace

bool JestNumeremPP(const QString& Text)
{
    const QString d = OnlyDigits(Text);
    return d.size() == 20 && d.startsWith(QLatin1String("00")) && d.contains(pocztaPrefiksPP) && SprawdzNumerNadania(d);
}

bool NumerRTypu(const QString& Numer, int Rodzaj)
{
    if (!JestNumeremPP(Numer))
        return false;
    const QChar typ = OnlyDigits(Numer).at(10);
    return Rodzaj == kPrzesylkaPaczka ? typ == QLatin1Char('3') : (typ == QLatin1Char('1') || typ == QLatin1Char('4'));
}

QString NumerRCzytelny(const QString& Text)
{
    const QString d = OnlyDigits(Text);
    if (!JestNumeremPP(d))
        return d;
    return QStringLiteral("(") + d.left(2) + QStringLiteral(") ") + d.mid(2, 1) + QLatin1Char(' ') + d.mid(3, 7)
           + QLatin1Char(' ') + d.mid(10, 1) + QLatin1Char(' ') + d.mid(11, 8) + QLatin1Char(' ') + d.mid(19, 1);
}

bool JestRozmiaremSML(const QString& Text)
{
    return Text.isEmpty() || Text == QLatin1String("S") || Text == QLatin1String("M") || Text == QLatin1String("L");
}

// ---- Pool ----

TSlownik* SlownikPuliNumerow(bool Wykorzystane)
{
    return pocztaSlownik(Wykorzystane ? QStringLiteral("Poczta-NumeryWykorzystane") : QStringLiteral("Poczta-NumeryR"));
}

QString TRolkaNumerowR::Numer(qint64 n) const
{
    return UzupelnijNumerNadania(Poczatek + QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')));
}

// A refused roll raises its reason unshown: the window that asked shows it and keeps the numbers typed.
TRolkaNumerowR SprawdzRolkeNumerow(const QString& NumerOd, const QString& NumerDo)
{
    QString od = OnlyDigits(NumerOd);
    QString do_ = OnlyDigits(NumerDo);
    // Both ends are read the same way: a roll whose last number is cut short would run into
    // another type's numbers.
    for (QString* n : {&od, &do_}) {
        if (n->size() != 19 && n->size() != 20)
            throw Exception(QStringLiteral("Długość numeru R musi wynosić 19 lub 20 cyfr!"));
        if (n->size() == 19)
            *n += QLatin1Char('X');
    }
    for (const QString* n : {&od, &do_})
        if (!n->startsWith(QLatin1String("00")) || !n->contains(pocztaPrefiksPP))
            throw Exception(QStringLiteral("W tej wersji programu obsługiwane są tylko numery Poczty Polskiej (00X5900773)"));
    if (od.at(2) != do_.at(2))
        throw Exception(QStringLiteral("Numery R muszą być z jednej serii!"));
    // The type digit is the eleventh; the tenth is the last of "5900773" and always equal.
    if (od.at(10) != do_.at(10))
        throw Exception(QStringLiteral("Numery R muszą być z jednego typu!"));
    // A number of no known type would sit in the pool for good: no consignment can take it.
    if (od.at(10) != QLatin1Char('1') && od.at(10) != QLatin1Char('3') && od.at(10) != QLatin1Char('4'))
        throw Exception(QStringLiteral("Jedenasta cyfra numeru R to typ przesyłki: 1 lub 4 dla listów poleconych, 3 dla "
                                     "paczek. Ten numer ma typ ") +
                      od.at(10) + QStringLiteral(".") + pocztaCrLf +
                      QStringLiteral("Przepisz numery tak, jak podaje pismo z Poczty, np. 00 1 5900773 1 12345678 9."));
    TRolkaNumerowR r;
    r.Poczatek = od.left(10);
    r.Od = od.mid(10, 9).toLongLong();
    r.Do = do_.mid(10, 9).toLongLong();
    if (r.Do < r.Od || r.Ilosc() > 100000)
        throw Exception(QStringLiteral("Można wprowadzić maksymalnie 100.000 numerów."));
    return r;
}

void DodajRolkeNumerow(const TRolkaNumerowR& Rolka, int& Przed, int& Po)
{
    TSlownik* s = pocztaWolne();
    TListaSlownik* l = s->ListaSlownika();
    l->LoadFile();
    Przed = l->Count();
    QStringList numery = l->Lines();
    numery.reserve(numery.size() + int(Rolka.Ilosc()));
    for (qint64 n = Rolka.Od; n <= Rolka.Do; ++n)
        numery << Rolka.Numer(n);
    std::sort(numery.begin(), numery.end());
    numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
    // one write for the whole roll instead of one per number
    l->Assign(numery);
    l->SaveIfNeeded();
    Po = l->Count();
}

int IleNumerowWPuli(int Rodzaj, QStringList* Lista)
{
    TListaSlownik* wolne = pocztaWolne()->ListaSlownika();
    wolne->LoadFile();
    pocztaWykorzystane()->ListaSlownika()->LoadFile();
    if (Lista)
        Lista->clear();
    int ile = 0;
    for (int i = 0; i < wolne->Count(); ++i) {
        const QString n = wolne->Strings(i);
        if (!NumerRTypu(n, Rodzaj))
            continue;
        ++ile;
        if (Lista)
            *Lista << n;
    }
    return ile;
}

int IleNumerowWykorzystanych() { return pocztaWykorzystane()->ListaSlownika()->Count(); }

bool WykorzystajNumerZPuli(const QString& Numer)
{
    TListaSlownik* wolne = pocztaWolne()->ListaSlownika();
    wolne->LoadFile();
    const int i = wolne->IndexOf(Numer);
    if (i < 0)
        return false;
    wolne->Delete(i);
    wolne->SaveIfNeeded();
    TListaSlownik* uzyte = pocztaWykorzystane()->ListaSlownika();
    uzyte->LoadFile();
    if (uzyte->IndexOf(Numer) < 0)
        uzyte->Add(Numer);
    uzyte->SaveIfNeeded();
    return true;
}

QString OpisPuliNumerow()
{
    const int listy = IleNumerowWPuli(kPrzesylkaList);
    const int paczki = IleNumerowWPuli(kPrzesylkaPaczka);
    return JoinScalarValues({QStringLiteral("Listy R"), listy, QStringLiteral("·"), QStringLiteral("Paczki zwykłe"), paczki,
                             QStringLiteral("·"), QStringLiteral("Numery wykorzystane"), IleNumerowWykorzystanych()});
}

// ---- Price list ----

QString PlikCennikaPocztowego() { return ProgramFolderCached() + QStringLiteral("standardowy_cennik_pocztowy.wox"); }

void ZnajdzCenePocztowa(bool Paczka, bool Priorytet, bool ZPO, const QString& SML, int Waga, bool GabarytB,
                        bool ListPolecony, TPocztaZnajdzCene& Wynik)
{
    // the price list is read afresh for every lookup
    ZnajdzCenePocztowaWPliku(PlikCennikaPocztowego(), Paczka, Priorytet, ZPO, SML, Waga, GabarytB, ListPolecony, Wynik);
}

void ZnajdzCenePocztowaWPliku(const QString& plik, bool Paczka, bool Priorytet, bool ZPO, const QString& SML, int Waga,
                              bool GabarytB, bool ListPolecony, TPocztaZnajdzCene& Wynik)
{
    Wynik = TPocztaZnajdzCene();
    if (Waga <= 0)
        return;
    Wynik.Operator = QStringLiteral("Poczta Polska");
    if (!QFileInfo::exists(plik)) {
        MsgInfo(QStringLiteral("Nie znalazłem pliku cennika.") + pocztaCrLf + plik + pocztaCrLf
                + QStringLiteral("Pobierz koniecznie aktualizację aplikacji."));
        return;
    }
    const bool zwykly = !ListPolecony && !Paczka;
    QStringList czesci{QStringLiteral("POCZTA")};
    czesci << (ListPolecony ? QStringLiteral("POLECONY") : Paczka ? QStringLiteral("PACZKA") : QStringLiteral("ZWYKLY"));
    if (Priorytet)
        czesci << QStringLiteral("PRIORYTET");
    if (GabarytB)
        czesci << QStringLiteral("B");
    Wynik.Taryfa = czesci.join(QLatin1Char('-'));
    Wynik.Produkt = IniReadString(plik, Wynik.Taryfa, QStringLiteral("PRODUKT"), QString());
    if (Wynik.Produkt.isEmpty())
        return;
    const Currency doplata = StrToMoneyDef(IniReadString(plik, QStringLiteral("DOPŁATY"), QStringLiteral("ZPO"), QString()), Currency());
    TWoxStrings klucze;
    IniReadSectionKeys(plik, Wynik.Taryfa, klucze);
    for (int i = 0; i < klucze.Count(); ++i) {
        const QString klucz = klucze.Strings(i);
        if (ListPolecony && klucz != SML)
            continue;
        const Currency cena = StrToMoneyDef(IniReadString(plik, Wynik.Taryfa, klucz, QString()), Currency());
        if (cena == Currency())
            continue;
        const qint64 limit = ListPolecony ? -1 : pocztaLimitWagi(klucz);
        if (limit < 0 || limit >= Waga) {
            Wynik.Cena = cena;
            Wynik.Znaleziono = true;
            break;
        }
    }
    if (Wynik.Cena > Currency() && ZPO && !zwykly)
        Wynik.Cena += doplata;
}

// ---- Tracking ----

bool ZaladujBibliotekeSledzenia(bool Insist)
{
    const bool jest = bool(SledzenieHooks.Sledz);
    if (!jest && Insist)
        MsgErrorAbortJoin({QStringLiteral("Nie załadowano prawidłowo biblioteki odpowiedzialnej za lokalizację przesyłek PP."),
                           pocztaCrLf, QStringLiteral("Prawdopodobnie program nie został zainstalowany poprawnie. Zaktualizuj go.")});
    return jest;
}

TSledzenie SledzPrzesylke(const QString& Numer)
{
    if (!JestNumeremPP(Numer))
        MsgErrorAbort(QStringLiteral("Sprawdzenie statusu PP dostępne jest tylko dla przesyłek PP.") + pocztaCrLf
                      + QStringLiteral("Musisz podać prawidłowy numer R."));
    ZaladujBibliotekeSledzenia(true);
    TSledzenie s = SledzenieHooks.Sledz(OnlyDigits(Numer));
    if (s.Tekst.size() > kSledzenieMaksTekst)
        s.Tekst.truncate(kSledzenieMaksTekst);
    return s;
}
