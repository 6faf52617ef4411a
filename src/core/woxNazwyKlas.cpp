/*
 * Finds the readable Polish name of a record. The object overload first asks the registered naming
 * functions in the order they were added, then passes the object's class to the class overload.
 * That one climbs the ancestors and looks each class name up in a fixed table, ending with
 * "Obiekt" when none has a row. Both the table and the list of functions are function-local
 * statics built on first use.
 */
#include "core/woxNazwyKlas.h"

#include "core/woxRtti.h"

#include <QHash>
#include <QList>

namespace {

const QHash<QString, QString>& nazwyRekordow()
{
    // Filled once by the lambda and constant afterwards, so the iterators taken in
    // NazwaKlasyPolska from separate calls belong to the same table.
    static const QHash<QString, QString> tabela = [] {
        QHash<QString, QString> t;
        const std::pair<const char16_t*, const char16_t*> wiersze[] = {
            {u"TwoxMiesiacPodatkowy", u"Miesiąc podatkowy"},
            {u"T_MiesiacVAT", u"Rejestr VAT"},
            {u"T_MiesiacKsiazka", u"Książka przychodów i rozchodów"},
            {u"T_MiesiacRyczalt", u"Ewidencja przychodów"},
            {u"TRokRyczalt", u"Ewidencja przychodów"},
            {u"TwoxWpisPodatkowy", u"Wpis podatkowy"},
            {u"T_WierszVAT", u"Wiersz ewidencji VAT"},
            {u"T_WpisVAT", u"Prosty wpis VAT"},
            {u"T_WpisKsiazki", u"Wpis do książki"},
            {u"T_WpisRyczalt", u"Wpis ryczałtu"},
            {u"T_SkladkiZUS", u"Składki ZUS"},
            {u"T_Zadanie", u"Zadanie podatkowe"},
            {u"T_woxDeklaracja", u"Deklaracja"},
            {u"TwoxVAT_UE", u"Deklaracja VAT-UE"},
            {u"T_WpisKasowy", u"Wpis kasowy"},
            {u"TKP", u"KP: Kasa przyjmie"},
            {u"TKW", u"KW: Kasa wyda"},
            {u"T_RaportKasowy", u"Raport kasowy"},
            {u"T_KontoBankowe", u"Konto bankowe"},
            {u"T_Transakcja", u"Transakcja bankowa"},
            {u"T_PlatnoscKarta", u"Płatność kartą"},
            {u"TDane", u"Kontrahent"},
            {u"T_Zbiorowka", u"Zbiorówka"},
            {u"T_PozycjaZbiorowki", u"Pozycja zbiorówki"},
            {u"T_Korespondencja", u"Korespondencja"},
            {u"TFakturaKSEF", u"Faktura KSEF"},
            {u"TMetaFaktura", u"Metadane faktury KSEF"},
            {u"TNaleznosc", u"Należność"},
            {u"TWplata", u"Wpłata"},
            {u"T_Umowa", u"Umowa"},
            {u"T_Wynagrodzenie", u"Wynagrodzenie"},
            {u"T_SrodekTrwaly", u"Środek trwały"},
            {u"T_DowodWewnetrzny", u"Dowód wewnętrzny"},
            {u"T_Delegacja", u"Delegacja"},
            {u"T_Warsztat", u"Zlecenie warsztatowe"},
            {u"T_Serwis", u"Zlecenie serwisowe"},
            {u"T_Pojazd", u"Pojazd"},
            {u"T_Hotel", u"Hotel"},
            {u"T_Pokoj", u"Pokój"},
            {u"T_Rezerwacja", u"Rezerwacja"},
            {u"T_Kurs", u"Kurs"},
            {u"T_Uczen", u"Uczeń"},
            {u"T_Zajecia", u"Zajęcia"},
            {u"T_RozliczenieSzkoly", u"Rozliczenie ucznia"},
            {u"T_Sprawa", u"Sprawa"},
            {u"T_Polisa", u"Polisa"},
            {u"T_Reklamacja", u"Reklamacja"},
            {u"T_Komis", u"Umowa komisowa"},
            {u"T_Pacjent", u"Pacjent"},
            {u"TWizytaBazowa", u"Wizyta"},
            {u"T_Skierowanie", u"Skierowanie"},
            {u"T_Recepta", u"Recepta"},
            {u"T_Wspolnota", u"Wspólnota"},
            {u"T_Lokal", u"Lokal"},
            {u"T_Licznik", u"Licznik"},
            {u"T_Sprzet", u"Sprzęt"},
            {u"T_Wypozyczenie", u"Wypożyczenie"},
        };
        for (const auto& [klasa, nazwa] : wiersze)
            t.insert(QString::fromUtf16(klasa), QString::fromUtf16(nazwa));
        return t;
    }();
    return tabela;
}

// Being a local static, the list exists as soon as it is asked for, so a naming function can be
// added even while other static objects are still being constructed.
QList<TNazwaWlasnaObiektu>& nazwyWlasne()
{
    static QList<TNazwaWlasnaObiektu> lista;
    return lista;
}

} // namespace

void DodajNazweWlasnaObiektow(TNazwaWlasnaObiektu Nazwa)
{
    // A null pointer is dropped here because NazwaKlasyPolska calls every entry without checking
    // it.
    if (Nazwa && !nazwyWlasne().contains(Nazwa))
        nazwyWlasne().append(Nazwa);
}

QString NazwaKlasyPolska(const TwoxClass& Klasa)
{
    // The class itself comes first, so its own row wins over an ancestor's. A class without a row
    // that derives from T_WpisVAT gets "Prosty wpis VAT".
    for (const TwoxClass* k = &Klasa; k; k = k->Parent()) {
        const auto it = nazwyRekordow().constFind(k->Name());
        if (it != nazwyRekordow().constEnd())
            return *it;
    }
    return QStringLiteral("Obiekt");
}

QString NazwaKlasyPolskaJesliZnana(const TObject& Obiekt)
{
    // The missing name is recognised by its text, so this literal must stay equal to the fallback
    // returned by the class overload.
    const QString nazwa = NazwaKlasyPolska(Obiekt);
    return nazwa == QStringLiteral("Obiekt") ? QString() : nazwa;
}

QString NazwaKlasyPolska(const TObject& Obiekt)
{
    // The first non-empty answer wins, so when two functions would name the same object the one
    // added earlier decides.
    for (TNazwaWlasnaObiektu nazwa : nazwyWlasne())
        if (QString n = nazwa(Obiekt); !n.isEmpty())
            return n;
    return NazwaKlasyPolska(Obiekt.ClassType());
}
