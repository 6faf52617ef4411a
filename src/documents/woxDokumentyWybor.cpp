/*
 * Finds goods by EAN, lists warehouses, lets the user pick pro-formas, orders and invoices, and
 * adds up what a set of invoices holds. Picking takes two steps: a filler puts one line per
 * document into a list with the object attached, then WybierzZLinii shows the list and gives the
 * object back, or leaves through AbortMsg. The warehouse functions share magazynyWyboru, which
 * decides which stores are in use. The two invoice scans differ on failure: SumujStawkiFaktur
 * keeps what a failing invoice had already added, while ZliczPozycjeFaktur drops that invoice
 * whole and can report why.
 */
#include "documents/woxDokumentyWybor.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxListaFaktur.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxZamowienia.h"
#include "shell/woxUstawienia.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QRegularExpression>

#include <memory>

namespace {

// Loads the store if needed and scans it in order, so of several records with the same EAN the
// earliest wins. The comparison is exact and baza must not be null.
TTowar* towarPoEANWyboru(TBazaX1* baza, const QString& ean)
{
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* t = dynamic_cast<TTowar*>(baza->GetItem(i)); t && t->EAN() == ean)
            return t;
    return nullptr;
}

constexpr int liczbaMagazynowWyboru = 28;

} // namespace

bool MaOznaczenie(const QString& oznaczenia, const QString& oznaczenie)
{
    // Only the part before "=" counts, on either side: "RO=1" asks for RO, and a marking
    // written "FP=1" in the list holds FP. Letter case does not matter.
    const QString o = oznaczenie.section(QLatin1Char('='), 0, 0).trimmed();
    // Asking for nothing is met by any list, even an empty one; "=1" lands here too, because
    // nothing stands before its sign.
    if (o.isEmpty())
        return true;
    static const QRegularExpression biale(QStringLiteral("\\s+"));
    for (const QString& slowo : oznaczenia.split(biale, Qt::SkipEmptyParts))
        if (slowo.section(QLatin1Char('='), 0, 0).compare(o, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ListaKsiegowanZakupu(TCustomWoxStrings& linie)
{
    // The object stays null and the kind's number, 0 to 14, goes in as the third argument, the one
    // WypelnijListeMagazynow fills from Info().
    linie.Clear();
    for (int r = 0; r < 15; ++r)
        linie.AddObject(NazwaKsiegowaniaZakupu(r), nullptr, r);
}

QString KwotaDlaDrukarki(Currency kwota)
{
    // Any fraction gives two digits of grosze, rounded half up; one that rounds to a whole złoty
    // carries into it (12.995 is 13.00), and a negative amount keeps one sign.
    const qint64 jednostki = kwota.units();
    const bool ujemna = jednostki < 0;
    // Negating in unsigned arithmetic also works for the lowest qint64 value, which has no
    // positive counterpart in the signed type.
    const quint64 bez = ujemna ? quint64(0) - quint64(jednostki) : quint64(jednostki);
    quint64 calosc = bez / quint64(Currency::Scale);
    const quint64 ulamek = bez % quint64(Currency::Scale);
    QString tekst = ujemna ? QStringLiteral("-") : QString();
    if (ulamek == 0)
        return tekst + QString::number(calosc) + QLatin1Char('.');
    const quint64 jednostekNaGrosz = quint64(Currency::Scale) / 100;
    // Adding half a grosz before the integer division rounds half up. With a Scale of 10000, 7.125
    // leaves 1250 units, (1250 + 50) / 100 is 13, and the text is "7.13".
    quint64 grosze = (ulamek + jednostekNaGrosz / 2) / jednostekNaGrosz;
    if (grosze == 100) {
        ++calosc;
        grosze = 0;
    }
    return tekst + QString::number(calosc) + QLatin1Char('.') + QStringLiteral("%1").arg(grosze, 2, 10, QLatin1Char('0'));
}

Currency SumaWartosciTowarow(const TwoxObjectList& lista)
{
    Currency suma;
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* t = dynamic_cast<TTowar*>(lista.GetItem(i)))
            IncCurrency(suma, t->Wartosc());
    return suma;
}

int PorownajTowaryNazwaEAN(const TTowar& a, const TTowar& b)
{
    const int n = a.Nazwa().toLower().localeAwareCompare(b.Nazwa().toLower());
    return n != 0 ? n : a.EAN().toLower().localeAwareCompare(b.EAN().toLower());
}

namespace {

// The warehouses 0-27 with their names and stores; wszystkie false: only those in use, and the
// first one also while empty when zPierwszym. Without the program's settings a warehouse is in use
// when its store holds records.
QList<QPair<QString, TBazaX1*>> magazynyWyboru(bool wszystkie, bool zPierwszym)
{
    QList<QPair<QString, TBazaX1*>> wynik;
    // When the settings are not a TUstawienia, u is null and the list falls back on the main goods
    // store as number 0 and its extra files after it: warehouse 3 is then PlikiDodatkowe()[2].
    // Past the last extra file the store stays null.
    auto* u = dynamic_cast<TUstawienia*>(Ustawienia());
    TBazaX1* towary = BazaX1WgNumeru(baza_Towary);
    for (int i = 0; i < liczbaMagazynowWyboru; ++i) {
        TBazaX1* baza = nullptr;
        if (u)
            baza = u->BazaMagazynu(i);
        else if (towary)
            baza = i == 0 ? towary : i - 1 < towary->PlikiDodatkowe().size() ? towary->PlikiDodatkowe()[i - 1].Baza : nullptr;
        // The !baza test guards the JestPusta call. A null store passes as used here but is
        // dropped by the next check, so even wszystkie lists no warehouse without a store.
        const bool uzywany = wszystkie || (zPierwszym && i == 0) || (u ? u->MagazynUzywany(i) : !baza || !baza->JestPusta());
        if (!baza || !uzywany)
            continue;
        wynik.append({u ? u->NazwaMagazynuNr(i) : baza->GetNazwaWyswietlana(), baza});
    }
    return wynik;
}

} // namespace

TWoxStrings& ListaMagazynow(bool wszystkie)
{
    static TWoxStrings lista;
    lista.BeginUpdate();
    lista.Clear();
    // The count is asked just from a loaded store: "Sklep" with 12 records shows as "Sklep · 12",
    // and before loading as plain "Sklep".
    for (const auto& [nazwa, baza] : magazynyWyboru(wszystkie, false))
        lista.AddObject(baza->Wczytano() ? JoinValues(QStringLiteral(" · "), {nazwa, QString::number(baza->Count())}) : nazwa, baza);
    lista.EndUpdate();
    return lista;
}

QList<QPair<QString, TBazaX1*>> MagazynyZakladek() { return magazynyWyboru(false, true); }

void WypelnijListeMagazynow(TCustomWoxStrings& linie, bool wszystkie)
{
    // This is the shared list itself, so linie must be a different one; otherwise Clear would
    // empty the source before it is copied.
    const TWoxStrings& lista = ListaMagazynow(wszystkie);
    linie.Clear();
    for (int i = 0; i < lista.Count(); ++i)
        linie.AddObject(lista.Strings(i), lista.Objects(i), lista.Info(i));
}

TProForma* WybierzProForme()
{
    TWoxStrings linie;
    WypelnijListeNajnowszych(linie, BazaProForm(), TProForma::StaticClass());
    return dynamic_cast<TProForma*>(WybierzZLinii(linie, QStringLiteral("Wybierz pro-formę")));
}

bool ZamowienieOtwarte(T_WoxBaseObject& o)
{
    // The comparison is strict: a gross of 100 with advances of 100 is closed, with advances of 99
    // it is open. An object of another class is refused.
    auto* z = dynamic_cast<TZamowienie*>(&o);
    return z && z->PoleOczekujaca() && z->Brutto() > RoundMoney(z->SumaZaliczek());
}

TZamowienie* WybierzZamowienie(bool tylkoOtwarte)
{
    TWoxStrings linie;
    WypelnijListeNajnowszych(linie, BazaZamowien(), TZamowienie::StaticClass(), tylkoOtwarte ? ZamowienieOtwarte : nullptr);
    return dynamic_cast<TZamowienie*>(WybierzZLinii(linie, QStringLiteral("Wybierz zamówienie")));
}

TTowar* ZnajdzTowarPoEANWBazie(TBazaX1* baza, const QString& ean, bool zDodatkowymi)
{
    // An empty EAN is refused up front, because it would equal the EAN of the first goods item
    // that has none.
    if (!baza || ean.isEmpty())
        return nullptr;
    if (TTowar* t = towarPoEANWyboru(baza, ean))
        return t;
    if (zDodatkowymi)
        for (const TBazaX1::TPlikDodatkowy& plik : baza->PlikiDodatkowe())
            if (plik.Baza)
                if (TTowar* t = towarPoEANWyboru(plik.Baza, ean))
                    return t;
    return nullptr;
}

TTowar* ZnajdzTowarPoEAN(const QString& ean) { return ZnajdzTowarPoEANWBazie(BazaTowarow(), ean, true); }

void WypelnijListeNajnowszych(TWoxStrings& linie, TBazaX1* baza, const TwoxClass& klasa, bool (*filtr)(T_WoxBaseObject&))
{
    linie.Clear();
    if (!baza)
        return;
    baza->WczytajJesliTrzeba();
    // Walking down from the last index gives newest first as long as later records stand later in
    // the store. The tests run left to right, so filtr sees objects that already passed the class
    // and deletion checks.
    for (int i = baza->Count() - 1; i >= 0; --i) {
        T_WoxBaseObject* o = baza->GetItem(i);
        auto* w = dynamic_cast<TWoxCommonObject*>(o);
        if (!w || !o->InheritsFrom(klasa) || w->GetUsuniety() || (filtr && !filtr(*o)))
            continue;
        linie.AddObject(w->GetZnacznikText(), o);
    }
}

T_WoxBaseObject* WybierzZLinii(const TWoxStrings& linie, const QString& tytul)
{
    // Callers count on a non-null result: a closed dialog and a line without a T_WoxBaseObject
    // both end in AbortMsg. The const_cast is needed because Pick is not a const method.
    TPickResult wynik;
    const_cast<TWoxStrings&>(linie).Pick(QString(), tytul, wynik, QString());
    auto* o = dynamic_cast<T_WoxBaseObject*>(wynik.Object);
    if (!wynik.Chosen || !o)
        AbortMsg();
    return o;
}

void WypelnijListeFaktur(TWoxStrings& linie, int platnosc, int rodzaj, TDateTime od, TDateTime do_)
{
    // This list ends with the function while the lines keep the invoice pointers, so the invoices
    // must be owned elsewhere. Kind and payment are narrowed to quint8 and have to fit 0 to 255.
    TwoxTempList lista;
    TFaktura::WczytajListe(TFaktura::StaticClass(), BazaFaktur(), lista, QString(), quint8(rodzaj), quint8(platnosc),
                           QString(), od, do_);
    linie.Clear();
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(lista.GetItem(i)))
            linie.AddObject(f->GetZnacznikText(), f);
}

TFaktura* WybierzFakture(int platnosc, int rodzaj, const QString& tytul, TDateTime od, TDateTime do_)
{
    // The default applies just when both dates are 0; a single zero date goes to the loader as
    // given.
    if (od == 0 && do_ == 0) {
        do_ = Date();
        od = do_ - 365;
    }
    TWoxStrings linie;
    WypelnijListeFaktur(linie, platnosc, rodzaj, od, do_);
    if (linie.Count() == 0)
        MsgErrorAbortJoin({QStringLiteral("Niestety, lista jest pusta."), QStringLiteral("\r\n"),
                           QStringLiteral("Nie ma żadnych faktur spełniających warunki wyszukiwania.")});
    return dynamic_cast<TFaktura*>(WybierzZLinii(linie, tytul));
}

void SumujStawkiFaktur(const TwoxObjectList& faktury, TwoxObjectList* wiersze, Currency* netto, Currency* brutto)
{
    if (netto)
        *netto = Currency();
    if (brutto)
        *brutto = Currency();
    std::unique_ptr<TwoxObjectList> tymczasowa;
    if (!wiersze) {
        tymczasowa = std::make_unique<TwoxObjectList>();
        wiersze = tymczasowa.get();
    }
    // Rows already in the caller's list are destroyed here, so pointers to them must not be kept
    // across the call.
    wiersze->FreeAll();
    for (int i = 0; i < faktury.Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(faktury.GetItem(i));
        if (!f)
            continue;
        try {
            TwoxObjectList* stawki = f->PodsumowanieStawek();
            for (int j = 0; j < stawki->Count(); ++j) {
                auto* s = dynamic_cast<TPodsumowanieStawek*>(stawki->GetItem(j));
                if (!s)
                    continue;
                TPodsumowanieStawek* w = nullptr;
                // Rows merge by VAT rate alone. The first row met for a rate creates the sum row
                // and gives it its V7 value; later rows of that rate just add to it, whatever
                // their own V7.
                for (int k = 0; k < wiersze->Count() && !w; ++k)
                    if (auto* x = dynamic_cast<TPodsumowanieStawek*>(wiersze->GetItem(k)); x && x->StawkaVAT == s->StawkaVAT)
                        w = x;
                if (!w) {
                    w = TPodsumowanieStawek::CreateStawka(f, s->V7, s->StawkaVAT);
                    wiersze->Add(w);
                }
                IncCurrency(w->SumaCenSprzedazy, s->SumaCenSprzedazy);
                IncCurrency(w->SumaCenZakupu, s->SumaCenZakupu);
                IncCurrency(w->VAT, s->VAT);
                IncCurrency(w->Netto, s->Netto);
                IncCurrency(w->Brutto, s->Brutto);
                ++w->ilosc;
                if (f->Korekta()) {
                    IncCurrency(w->PrzedKorektaSumaCenSprzedazy, s->PrzedKorektaSumaCenSprzedazy);
                    IncCurrency(w->PrzedKorektaSumaCenZakupu, s->PrzedKorektaSumaCenZakupu);
                    IncCurrency(w->PrzedKorektaNetto, s->PrzedKorektaNetto);
                    IncCurrency(w->PrzedKorektaVAT, s->PrzedKorektaVAT);
                    IncCurrency(w->PrzedKorektaBrutto, s->PrzedKorektaBrutto);
                }
            }
        } catch (const EAbort&) {
            // A cancel has to stop the whole summation, so it is caught ahead of the general
            // handler and passed on.
            throw;
        } catch (const std::exception&) {
            // What this invoice added so far stays; the next one follows.
        }
    }
    // Subtracting the before-correction sums makes a correction count by its change: an invoice of
    // 100 and its correction from 100 to 80 give 180 minus 100, so 80.
    for (int k = 0; k < wiersze->Count(); ++k)
        if (auto* w = dynamic_cast<TPodsumowanieStawek*>(wiersze->GetItem(k))) {
            if (netto)
                IncCurrency(*netto, w->Netto - w->PrzedKorektaNetto);
            if (brutto)
                IncCurrency(*brutto, w->Brutto - w->PrzedKorektaBrutto);
        }
}

int ZliczPozycjeFaktur(TwoxTempList* lista, bool wgEAN, TTowar* towar, const QString& tekst, TDateTime od, TDateTime do_,
                       QStringList* braki)
{
    if (lista)
        lista->Oproznij();
    auto brak = [braki](const QString& powod) {
        if (braki)
            *braki << powod;
    };
    TBazaX1* baza = BazaFaktur();
    try {
        baza->WczytajJesliTrzeba();
    } catch (const Exception& e) {
        // the store said what failed; the count says it holds nothing of it
        brak(JoinValues(QStringLiteral(" "), {QStringLiteral("nie udało się odczytać bazy faktur:"),
                                              e.Message().simplified()}));
        return 0;
    }
    if (const int pominiete = baza->PominietychObiektow(); pominiete > 0)
        brak(JoinScalarValues({QStringLiteral("baza faktur ma"),
                               PluralText(pominiete, QStringLiteral("obiekt nieprawidłowy, pominięty"),
                                          QStringLiteral("obiekty nieprawidłowe, pominięte"),
                                          QStringLiteral("obiektów nieprawidłowych, pominiętych")),
                               QStringLiteral("przy odczycie")}));
    int ile = 0;
    const QString guid = towar ? towar->sGUID() : QString();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(baza->GetItem(i));
        if (!f || f->GetUsuniety() || f->Duplikat() || !DateInRange(false, f->DataWystawienia(), od, do_))
            continue;
        // an invoice counts whole or not at all
        QList<TTowar*> linie;
        try {
            for (int j = 0; j < f->IlePozycji(); ++j) {
                TTowar* t = f->Pozycja(j);
                if (!t)
                    continue;
                // With towar given, a line matches by its warehouse GUID or, under wgEAN, also by
                // an equal EAN. Without towar, wgEAN lets every line through; otherwise a line
                // needs some warehouse link.
                bool liczy;
                if (towar)
                    liczy = t->GUID_Magazynu() == guid || (wgEAN && t->EAN() == towar->EAN());
                else
                    liczy = wgEAN || !t->GUID_Magazynu().isEmpty();
                if (!liczy || (!tekst.isEmpty() && !t->ZawieraTekst(tekst)))
                    continue;
                linie << t;
            }
        } catch (const std::exception& e) {
            const auto* w = dynamic_cast<const Exception*>(&e);
            brak(JoinValues(QStringLiteral(" "), {QStringLiteral("pominięta faktura"), f->Numer(), QStringLiteral("z"),
                                                  DateTextNZ(f->DataWystawienia()), QStringLiteral("–"),
                                                  (w ? w->Message() : QString::fromLocal8Bit(e.what())).simplified()}));
            continue;
        }
        // Lines reach lista and the count after the whole invoice was read, so a failure at its
        // fifth line leaves no trace of the first four. The result counts lines, not quantities.
        for (TTowar* t : linie) {
            if (lista)
                lista->Add(t);
            ++ile;
        }
    }
    return ile;
}
