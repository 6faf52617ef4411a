/*
 * Answers what a goods-line editor has to know, with no window of its own. KontekstPozycji reduces
 * the owner to a set of flags, and the captions, placeholders and questions below read those flags
 * along with values typed or stored in the line. The links to the warehouse go through one search
 * of the goods store by GUID, so a line and its goods record are tied by that text and not by a
 * pointer. The preview and the loss are plain Currency arithmetic. DodajDoMagazynu is the one that
 * changes data: it stores a new record and links the line to it.
 */
#include "documents/woxPozycjazReki.h"

#include "core/Ustawienia.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxNazwyKlas.h"
#include "core/woxStrings.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "shell/woxUstawienia.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"

namespace {

// "/Magazyn/Towary/Sprzedaż/Ostrzegaj jeśli poniżej ceny zakupu"
constexpr int pozOpcjaPonizejCenyZakupu = 94;
const QString pozCrlf = QStringLiteral("\r\n");

// Owners of lines that live in higher areas (workshop, service, products) are known by name.
bool pozJestKlasy(const TObject* o, const char* nazwa)
{
    // No owner is a valid case: KontekstPozycji passes its owner on unchecked, and the answer is
    // then False for each class name.
    if (!o)
        return false;
    const QString n = QString::fromLatin1(nazwa);
    // Starts at the object's own class and climbs through the ancestors, so an instance of a
    // subclass also matches.
    for (const TwoxClass* c = &o->ClassType(); c; c = c->Parent())
        if (c->Name() == n)
            return true;
    return false;
}

// True for the goods store itself and for a file whose parent is that store; a null base belongs
// to neither.
bool pozWMagazynie(const TBazaX1* baza)
{
    TBazaX1* towary = BazaTowarow();
    return baza && (baza == towary || baza->Rodzic() == towary);
}

} // namespace

// Both stay empty until a higher area installs its functions, so test a hook before calling it.
TPozycjeHooks PozycjeHooks;
std::function<bool(TTowar& pozycja)> ReklamacjaPozycjiHook;

TKontekstPozycji KontekstPozycji(const TTowar& pozycja, TwoxSimpleObject* wlasciciel)
{
    TKontekstPozycji k;
    // An owner that is no TFaktura, or none at all, gives nullptr here. The document flags then
    // keep their defaults, among them WalutaKrajowa = true.
    k.Dokument = dynamic_cast<TFaktura*>(wlasciciel);
    TFaktura* d = k.Dokument;
    if (d) {
        k.Korekta = d->Korekta();
        k.RR = d->JestKlasy("TFakturaRR");
        k.Marza = d->JestKlasy("TFaVATmarza");
        k.Zakup = d->JestKlasy("TFaZakupowa");
        k.Koszt = d->JestKlasy("TFaKosztowa");
        k.ZaliczkaMinus = d->JestKlasy("TFaZakupKoszt") || (d->JestKlasy("TFaZaliczkowa") && d->ZamykajacaZaliczki());
        k.Ksiegowanie = d->DokSprzedazy() || d->JestKlasy("TFaZakupKoszt");
        k.CenyBrutto = d->WgCenBrutto();
        k.WalutaKrajowa = d->Waluta() == 0;
    } else if (pozJestKlasy(wlasciciel, "TWarsztat") || pozJestKlasy(wlasciciel, "TSerwis")
               || pozJestKlasy(wlasciciel, "TAbonament")) {
        // These owners are known here by class name alone, so the value is read by its published
        // name instead of through a method.
        k.CenyBrutto = wlasciciel->PropValue(QStringLiteral("CenyBrutto")).toBool();
    }
    k.Warsztat = pozJestKlasy(wlasciciel, "TSerwis") || pozJestKlasy(wlasciciel, "TWarsztat");
    k.Procedura = pozJestKlasy(wlasciciel, "TProcedura");
    k.Produkt = pozJestKlasy(wlasciciel, "TProdukt");
    // Looked up in the store on each call, so a context taken before DodajDoMagazynu still says
    // the line is unlinked; take a new one afterwards.
    k.Powiazany = TowarMagazynu(pozycja) != nullptr;
    k.RekordMagazynu = JestTowaremMagazynu(pozycja);
    k.PozycjaDokumentu = pozycja.GetWlasciciel() != nullptr || pozycja.Owner() != nullptr;
    return k;
}

// ---- The line and the goods store ----

namespace {

TTowar* towarMagazynuWgGUID(const QString& guid)
{
    // Text that is not a GUID means no link, and the store is not searched.
    if (!IsGUIDText(guid))
        return nullptr;
    return dynamic_cast<TTowar*>(BazaTowarow()->ZnajdzWgGUIDW(guid, &TTowar::StaticClass(), true));
}

} // namespace

TTowar* TowarMagazynu(const TTowar& pozycja) { return towarMagazynuWgGUID(pozycja.GUID_Magazynu()); }

TTowar* DrugiTowarMagazynu(const TTowar& pozycja) { return towarMagazynuWgGUID(pozycja.DrugiGUID_Magazynu()); }

bool JestTowaremMagazynu(const TTowar& pozycja)
{
    // A line has its document as owner or sits in its line list; a goods record sits in the store.
    return !pozycja.Owner() && pozWMagazynie(dynamic_cast<const TBazaX1*>(pozycja.ParentList()));
}

Currency AktualnyStanTowaruMagazynu(const TTowar& pozycja)
{
    // A goods record's quantity is its stock.
    const TTowar* t = TowarMagazynu(pozycja);
    // The quantity comes from the goods record, not from the line. An unlinked line gives 0 just
    // like an empty shelf, so a caller that must tell them apart asks TowarMagazynu first, as
    // PodpowiedzIlosci does.
    return t ? t->Ilosc() : Currency();
}

QString PodpowiedzIlosci(const TTowar& pozycja)
{
    if (!TowarMagazynu(pozycja))
        return QString();
    const Currency stan = AktualnyStanTowaruMagazynu(pozycja);
    if (stan < Currency())
        return JoinScalarValues({QStringLiteral("manko"), stan});
    if (stan > Currency())
        return JoinScalarValues({QStringLiteral("max"), stan});
    return QStringLiteral("brak");
}

QString OpisStanuMagazynu(const TTowar& pozycja)
{
    const TTowar* t = TowarMagazynu(pozycja);
    if (!t)
        return QStringLiteral("towar nie ma odpowiednika w magazynie");
    return QStringLiteral("W magazynie: \r\n") + JoinScalarValues({t->Nazwa(), t->IloscStr(), t->jm()});
}

QString NazwaMagazynu(const TTowar& towar)
{
    // The user's name for that warehouse store when one is set, else the store's own.
    TBazaX1* baza = towar.GetBazaX1();
    if (!baza)
        return QString();
    // When the settings object is not a TUstawienia there are no user names to ask for, and the
    // store's own name is used.
    if (auto* u = dynamic_cast<TUstawienia*>(Ustawienia())) {
        const QString nazwa = u->NazwaMagazynuBazy(baza);
        if (!nazwa.isEmpty())
            return nazwa;
    }
    return baza->GetNazwaWyswietlana();
}

bool OferujDoMagazynu(const TTowar& pozycja, const TKontekstPozycji& k)
{
    // A null list counts as not stored, which is how a new line or document outside any list
    // passes the test.
    auto wBazie = [](const TwoxObjectList* l) { return l && l->IsStore(); };
    // The test of k.Dokument has to stay ahead of the last condition, which reads the document's
    // list.
    return k.Zakup && !k.Powiazany && k.Dokument && !wBazie(pozycja.ParentList()) && !pozycja._SaRuchy()
        && !wBazie(k.Dokument->ParentList());
}

TTowar* DodajDoMagazynu(TTowar& pozycja)
{
    TTowar* t = TTowar::CreateKopiaPozycji(pozycja, nullptr);
    // The link is the GUID text, so the copy must have its GUID before the line can take it. Once
    // the record is in the store and the line carries the GUID, TowarMagazynu finds it.
    t->EnsureGUID();
    BazaTowarow()->AddItem(t);
    pozycja.SetGUID_Magazynu(t->sGUID());
    return t;
}

QList<TTowar*> WybierzTowary(int tryb, TFaBazowa* dokument)
{
    if (!PozycjeHooks.WybierzTowary)
        FunkcjaNiedostepna(QStringLiteral("Wybierz towary i usługi"));
    // Starts as false, so a picker that returns without setting it counts as cancelled, and
    // whatever it returned is dropped.
    bool ok = false;
    const QVector<TTowar*> wybrane = PozycjeHooks.WybierzTowary(dokument, tryb, ok);
    return ok ? QList<TTowar*>(wybrane.begin(), wybrane.end()) : QList<TTowar*>();
}

// ---- Preview ----

TPodgladPozycji PodgladPozycji(Currency cena, Currency ilosc, Currency rabatProcent, Currency rabatKwotowy,
                               Currency stawka, bool cenyBrutto)
{
    TPodgladPozycji p;
    if (cena.isZero() || ilosc.isZero())
        return p;
    // The percent discount lowers the unit price, the product is rounded, and only then is the
    // amount discount taken once from the whole line. Price 10, quantity 3, 10 percent and 2 off:
    // 9 x 3 = 27, less 2 = 25.
    const Currency poRabacie = LessPercent(true, rabatProcent, cena);
    const Currency v = RoundMoney(IloczynKwot(ilosc, poRabacie));
    const Currency k = RoundMoney(rabatKwotowy);
    p.Policzono = true;
    p.Wartosc = v - k;
    // The value is taken as gross or net depending on the price basis, and the other two follow
    // from it. For 25 at 23 percent, gross prices give net 20.33 and VAT 4.67; net prices give VAT
    // 5.75 and gross 30.75.
    if (cenyBrutto) {
        p.Brutto = RoundMoney(v - k);
        p.Netto = RoundMoney(NetFromGross(true, stawka, p.Brutto));
        p.VAT = RoundMoney(VatFromGross(true, stawka, p.Brutto));
    } else {
        p.Netto = RoundMoney(v - k);
        p.VAT = RoundMoney(PercentOf(true, stawka, p.Netto));
        p.Brutto = RoundMoney(GrossFromNet(true, stawka, p.Netto));
    }
    return p;
}

QString TekstWartosciPozycji(const TKontekstPozycji& k, Currency wartosc)
{
    // With no document there is no currency to ask for, so the amount is written in złoty.
    if (k.WalutaKrajowa || !k.Dokument)
        return ZlotyText(false, wartosc);
    return CurrencyAmountText(k.Dokument->Waluta(), false, wartosc);
}

QString PodpowiedzNazwy(const TKontekstPozycji& k, bool usluga)
{
    struct Wiersz {
        bool pasuje;
        const char16_t* usluga;
        const char16_t* towar;
    };
    // The first row that fits wins, so the order matters: a context with both Marza and Zakup set
    // gets the margin wording. The last row fits any context and must stay last.
    const Wiersz wiersze[] = {
        {k.RR, u"Nazwa usługi dodatkowej", u"Nazwa płodu rolnego"},
        {k.Marza, u"Nazwa usługi dodatkowej", u"Nazwa towaru zakupionego"},
        {k.Zakup, u"Nazwa usługi dodatkowej", u"Nazwa towaru handlowego"},
        {k.Koszt, u"Nazwa usługi", u"Nazwa materiału"},
        {k.Warsztat, u"Nazwa czynności", u"Nazwa części"},
        {k.Produkt, u"Nazwa czynności", u"Nazwa materiału"},
        {k.Procedura, u"Nazwa czynności", u"Nazwa materiału"},
        {true, u"Nazwa usługi", u"Nazwa towaru"},
    };
    for (const Wiersz& w : wiersze)
        if (w.pasuje)
            return QString::fromUtf16(usluga ? w.usluga : w.towar);
    return QString();
}

QString TytulEdytoraPozycji(const TTowar& pozycja, const TKontekstPozycji& k)
{
    // Asked first because RekordMagazynu rules out Owner() but not GetWlasciciel(), so both flags
    // may be set; the warehouse caption then wins.
    if (k.RekordMagazynu)
        return JoinScalarValues({QStringLiteral("Pozycja z magazynu"), QStringLiteral("·"), NazwaMagazynu(pozycja)});
    if (k.PozycjaDokumentu) {
        // PozycjaDokumentu promises that one of the two exists, which is why w is used without a
        // test; the context must therefore describe the line as it is now.
        TwoxSimpleObject* w = pozycja.GetWlasciciel() ? pozycja.GetWlasciciel() : pozycja.Owner();
        // the document by what it is ("Faktura VAT", "Zlecenie warsztatowe"), never by its class
        return JoinScalarValues({QStringLiteral("Pozycja dokumentu"), QStringLiteral("·"), NazwaKlasyPolska(*w)});
    }
    return QStringLiteral("Pozycja z ręki");
}

// ---- Sale below the purchase price ----

Currency StrataSprzedazy(Currency ilosc, Currency cena, Currency cenaZakupu)
{
    // Negative when the price is below the purchase price: 5 pieces at 8 bought for 10 give -10.
    return RoundMoney(IloczynKwot(ilosc, cena - cenaZakupu));
}

QString PytanieOStracie(const TTowar& pozycja, const TKontekstPozycji& k, const QString& nazwa, Currency ilosc,
                        const QString& jm, Currency cena)
{
    TUstawieniaBase* u = Ustawienia();
    if (!u || !u->GetBool(pozOpcjaPonizejCenyZakupu) || !k.Dokument || !k.Dokument->DokSprzedazy() || !k.WalutaKrajowa)
        return QString();
    const Currency zakup = pozycja._CenaZakupu();
    // A purchase price of 0 means none is known, and a price equal to it raises no question.
    if (zakup.isZero() || !(cena < zakup))
        return QString();
    return JoinScalarValues({QStringLiteral("Czy jesteś pewien, że chcesz sprzedaż ten towar poniżej ceny zakupu?"), pozCrlf,
                             pozCrlf, nazwa, ilosc, jm, pozCrlf, QStringLiteral("Zaplanowana cena sprzedaży: "), cena,
                             pozCrlf, pozCrlf, OpisStanuMagazynu(pozycja), pozCrlf,
                             QStringLiteral("Zarejestrowana cena zakupu: "), MoneyText(true, zakup), pozCrlf, pozCrlf,
                             QStringLiteral("Ta sprzedaż przyniesie stratę: "),
                             MoneyText(true, StrataSprzedazy(ilosc, cena, zakup))});
}

// ---- KSeF rate kinds ----

QString OpisStawkiKSEF(int rodzaj)
{
    // In a Qt menu the text after the tab stands in the right-hand column, which sets the field
    // names apart from the description.
    return JoinScalarValues({TStawkaKSEF::KodSpecjalny(rodzaj), QStringLiteral("·"), TStawkaKSEF::Nazwa(rodzaj),
                             QString(QStringLiteral("\t") + TStawkaKSEF::PolaFA(rodzaj))});
}

QString PytanieOStawkeKSEF(int rodzaj)
{
    const QString kod = TStawkaKSEF::KodSpecjalny(rodzaj);
    const QString id = kod.isEmpty() ? QStringLiteral("bez ID KSEF")
                                     : JoinScalarValues({QStringLiteral("Wymagany ID KSEF:"), QString(QLatin1Char('"') + kod + QLatin1Char('"'))});
    // the rate as the user reads it on a line: the code kept for the kinds without a fixed rate
    // is the program's own and says nothing to him
    const Currency stawka = TStawkaKSEF::Stawka(rodzaj);
    QString opisStawki = VatRateText(stawka);
    // Only the code -100 replaces the text from VatRateText: kinds whose code starts with 0 read
    // "0%", the others get an empty text and the rate row is left out of the question.
    if (stawka == Currency::fromInt(-100))
        opisStawki = kod.startsWith(QLatin1Char('0')) ? QStringLiteral("0%") : QString();
    WoxValues czesci{QStringLiteral("Czy wstawić stawkę"), QString(QLatin1Char('"') + TStawkaKSEF::Kod(rodzaj) + QLatin1Char('"')),
                     QStringLiteral("KSEF?"), pozCrlf};
    if (!opisStawki.isEmpty())
        czesci << QStringLiteral("Stawka VAT:") << opisStawki << pozCrlf;
    czesci << id << pozCrlf << QStringLiteral("Pole FA3:") << TStawkaKSEF::PolaFA(rodzaj) << pozCrlf << TStawkaKSEF::Nazwa(rodzaj);
    return JoinScalarValues(czesci);
}
