/*
 * Calculates a product from its recipe and produces it. Koszt and Cena derive from the ingredient
 * lines, while DostepnaIlosc compares those lines with the stock items they point to. Production
 * checks that quantity, finds or creates the linked goods item, then brings the product in and
 * takes the ingredients out within one transaction, with an optional sales invoice afterwards.
 * Ingredients in the older generic form sit in a separate list and must be converted before
 * availability can be calculated.
 */
#include "warehouse/wox_dm_Produkcja.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStream.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"
#include "store/woxTransakcjaBaz.h"
#include "warehouse/woxDef_Magazyn.h"

#include <memory>

WOX_DEFINE_CLASS(T_Produkt,
    WOX_GENERIC_BOOL(Usluga, 0),
    WOX_GENERIC_BOOL(ProdukcjaMimoBrakow, 1),
    WOX_GENERIC_BOOL(CenaPlynna, 2),
    WOX_GENERIC_STRING(Nazwa, 0),
    WOX_GENERIC_STRING(Jm, 1),
    WOX_GENERIC_STRING(OpisProduktu, 2),
    WOX_GENERIC_STRING(Zalaczniki, 3),
    WOX_GENERIC_STRING(PKWiU, 4),
    WOX_GENERIC_STRING(EAN, 5),
    WOX_GENERIC_STRING(GTU, 6),
    WOX_GENERIC_STRING(GUID_magazynu, 7),
    WOX_GENERIC_STRING(CN, 8),
    WOX_GENERIC_STRING(Grupa, 9),
    WOX_GENERIC_STRING(Opakowanie, 10),
    WOX_GENERIC_STRING(WWW, 11),
    WOX_GENERIC_CURRENCY(CenaStala, 0),
    WOX_GENERIC_CURRENCY(StawkaVAT, 1),
    WOX_GENERIC_CURRENCY(Mnoznik, 2),
    WOX_GENERIC_CURRENCY(NarzutProcNaKoszty, 3),
    WOX_GENERIC_CURRENCY(NarzutKwotowy, 4),
    WOX_GENERIC_CURRENCY(ZaokraglijCeneDo, 5),
    WOX_GENERIC_CURRENCY(KGO, 6))
WOX_DEFINE_CLASS(TProdukt,
    WOX_PROP_RO(Sklad, Sklad),
    WOX_PROP_RO(MozliweStr, MozliweStr),
    WOX_PROP_RO(MnoznikStr, MnoznikStr),
    WOX_PROP_RO(Cena, Cena),
    WOX_PROP_RO(Koszt, Koszt),
    WOX_PROP_RO(MarzaProc, MarzaProc),
    WOX_PROP_RO(KosztMag, KosztMag),
    WOX_PROP_RO(MarzaMagProc, MarzaMagProc),
    WOX_PROP_RO(Dostepny, Dostepny),
    WOX_PROP_RO(DostepnaIlosc, DostepnaIlosc))

TProdukcjaHooks ProdukcjaHooks;

namespace {

const QString kProduktNowaLinia = QStringLiteral("\r\n");

// The recipe quantity of one batch divided by the multiplier, to grosze; undivided for 0.
Currency produktNaJednostke(Currency suma, Currency mnoznik)
{
    // A recipe worth 30.00 with multiplier 4 costs 7.50 per unit. The zero test also keeps the
    // division from failing on a product without a multiplier.
    return mnoznik.isZero() ? suma : RoundMoney(suma / mnoznik);
}

void produktDopisz(QString& log, const QString& tekst)
{
    if (!log.isEmpty())
        log += QStringLiteral(", ");
    log += tekst;
}

} // namespace

// All four lists are created here because SaveToStream writes them without a null check.
TProdukt::TProdukt(int mode, TwoxSimpleObject* owner)
    : T_Produkt(mode, owner), stare_(new TwoxInnerList(this)), skladniki_(new TwoxInnerList(this)),
      lista3_(new TwoxInnerList(this)), lista4_(new TwoxInnerList(this))
{
    BezZmian([&] { SetStawkaVAT(Currency::fromInt(23)); });
}

TProdukt::~TProdukt()
{
    for (TWoxList* l : {stare_, skladniki_, lista3_, lista4_})
        if (l) {
            l->FreeAll();
            delete l;
        }
}

int TProdukt::IleSkladnikow() const { return skladniki_ ? skladniki_->Count() : 0; }

// Returns nullptr for an entry that is not a TTowar, so callers test the result before using it.
TTowar* TProdukt::Skladnik(int i) const { return skladniki_ ? dynamic_cast<TTowar*>(skladniki_->GetItem(i)) : nullptr; }

void TProdukt::DodajSkladnik(TTowar* linia) { skladniki_->AddEdited(linia, true); }

// Lists the older generic ingredients first, then the recipe lines, in one format: "[EAN]
// name|quantity unit". The bar separates the two columns of the TABLE-SKLAD table in
// FillPlaceholders, so the two must change together.
QString TProdukt::Sklad() const
{
    QStringList linie;
    auto linia = [&linie](const QString& ean, const QString& nazwa, Currency ilosc, const QString& jm) {
        linie << QStringLiteral("[") + ean + QStringLiteral("] ") + nazwa + QLatin1Char('|') + JoinScalarValues({ilosc, jm});
    };
    for (int i = 0; stare_ && i < stare_->Count(); ++i)
        if (auto* g = dynamic_cast<TGenTowarUsluga*>(stare_->GetItem(i)))
            linia(g->EAN(), g->Nazwa(), g->Ilosc(), g->jm());
    for (int i = 0; i < IleSkladnikow(); ++i)
        if (TTowar* t = Skladnik(i))
            linia(t->EAN(), t->Nazwa(), t->Ilosc(), t->jm());
    return linie.join(kProduktNowaLinia);
}

QString TProdukt::MozliweStr() const
{
    const Currency q = DostepnaIlosc();
    // The no-limit marker is tested first; otherwise it would be printed below as if it were a
    // real quantity.
    if (q == IloscBezLimitu)
        return QStringLiteral("bez limitu");
    if (q > Currency())
        return JoinScalarValues({ProdukcjaMimoBrakow() ? QStringLiteral("min.") : QString(), q, Jm()});
    return ProdukcjaMimoBrakow() ? QStringLiteral("mimo braków") : QStringLiteral("niemożliwe");
}

QString TProdukt::MnoznikStr() const
{
    if (Mnoznik().isZero())
        return QString();
    return JoinScalarValues({QStringLiteral("×"), Mnoznik(), Jm()});
}

// Uses the values stored on the recipe lines, the unconverted older ones included. KosztMag
// differs: it takes current warehouse prices and leaves the older lines out.
Currency TProdukt::Koszt() const
{
    Currency s = SumaWartosciPozycji(stare_);
    for (int i = 0; i < IleSkladnikow(); ++i)
        if (TTowar* t = Skladnik(i))
            s += t->Wartosc();
    return produktNaJednostke(s, Mnoznik());
}

Currency TProdukt::KosztMag() const
{
    Currency s;
    for (int i = 0; i < IleSkladnikow(); ++i)
        if (TTowar* t = Skladnik(i)) {
            TTowar* m = TowarMagazynu(*t);
            // Without a stock item the price on the recipe line stands in, so a missing link does
            // not make the ingredient free.
            s += t->Ilosc() * (m ? m->Cena() : t->Cena());
        }
    return produktNaJednostke(s, Mnoznik());
}

// A floating price is the unit cost plus a percentage plus a fixed amount: cost 10.00, 20 percent
// and 1.50 give 10.00 × 1.2 + 1.50 = 13.50. The sum is made in double and rounded once at the end,
// through NicePrice when a rounding step is set, else to grosze.
Currency TProdukt::Cena() const
{
    if (!CenaPlynna())
        return CenaStala();
    const double p = Koszt().toDouble() * (1.0 + NarzutProcNaKoszty().toDouble() / 100.0) + NarzutKwotowy().toDouble();
    const Currency cena = Currency::fromDouble(p);
    if (!ZaokraglijCeneDo().isZero())
        return NicePrice(1, ZaokraglijCeneDo(), cena);
    return RoundMoney(cena);
}

int TProdukt::MarzaProc() const
{
    const Currency k = Koszt(), c = Cena();
    // 0 also stands for "cannot be calculated": without a positive cost and price there is nothing
    // to compare.
    return k > Currency() && c > Currency() ? MarkupPercent(k, c) : 0;
}

int TProdukt::MarzaMagProc() const
{
    const Currency k = KosztMag(), c = Cena();
    return k > Currency() && c > Currency() ? MarkupPercent(k, c) : 0;
}

// The scarcest ingredient decides. With stocks of 10 and 9 and recipe quantities of 2 and 3, the
// quotients are 5 and 3, so the result is 3. Unconverted older ingredients or an empty recipe give
// 0, which is why Wyprodukuj converts first.
Currency TProdukt::DostepnaIlosc() const
{
    if (MaStareSkladniki() || IleSkladnikow() == 0)
        return Currency();
    // The marker survives the loop when no line sets a limit, for example in a recipe made of
    // services alone. Callers recognise it by comparing with IloscBezLimitu.
    Currency wynik = IloscBezLimitu;
    for (int i = 0; i < IleSkladnikow(); ++i) {
        TTowar* t = Skladnik(i);
        // Services have no stock to run out of, and a quantity of 0 would be a division by zero,
        // so such lines set no limit.
        if (!t || t->GetUsluga() || t->Ilosc() <= Currency())
            continue;
        // Every goods ingredient without its stock item makes production impossible, wherever
        // it stands in the recipe: the answer must not depend on the order of the lines.
        TTowar* m = TowarMagazynu(*t);
        if (!m)
            return Currency();
        const Currency ile = m->Ilosc() / t->Ilosc();
        if (ile < wynik)
            wynik = ile;
    }
    // A stock below zero would give a negative quotient; it is reported as 0.
    return wynik < Currency() ? Currency() : wynik;
}

bool TProdukt::Dostepny() const { return DostepnaIlosc() > Currency() || ProdukcjaMimoBrakow(); }

QString TProdukt::EANTekst() const { return IsGUIDText(EAN()) ? QStringLiteral("(GUID)") : EAN(); }

bool TProdukt::MaStareSkladniki() const { return stare_ && stare_->Count() > 0; }

// Turns the older generic ingredients into recipe lines appended after the existing ones. A second
// call finds the old list empty and does nothing.
void TProdukt::KonwertujSkladniki()
{
    if (!MaStareSkladniki())
        return;
    QList<TGenTowarUsluga*> stare;
    for (int i = 0; i < stare_->Count(); ++i)
        if (auto* g = dynamic_cast<TGenTowarUsluga*>(stare_->GetItem(i)))
            stare << g;
    for (TGenTowarUsluga* g : stare) {
        auto* linia = new TTowar(0, this);
        g->ZTowaru(linia);
        skladniki_->AddEdited(linia, true);
    }
    // The old items are freed only after the loop, because the pointers in stare refer to them
    // until each has been copied.
    stare_->FreeAll();
    Changed();
}

TTowar* TProdukt::TowarMagazynowy() const
{
    // A product without a link ends here, so callers treat nullptr as "no goods item yet".
    if (GUID_magazynu().isEmpty())
        return nullptr;
    TBazaX1* towary = BazaTowarow();
    return dynamic_cast<TTowar*>(towary->ZnajdzWgGUIDW(GUID_magazynu(), &TTowar::StaticClass(), true));
}

// Makes the goods item that stands for this product in the warehouse. The link runs both ways: the
// item carries the product's GUID and the product then stores the item's.
TTowar* TProdukt::UtworzTowarMagazynowy()
{
    auto t = std::make_unique<TTowar>();
    t->SetNazwa(Nazwa());
    t->SetEAN(EAN());
    // A fixed price that is not zero wins here even when the product uses a floating price; Cena()
    // is taken only when the fixed one is 0.
    t->SetCena(CenaStala().isZero() ? Cena() : CenaStala());
    t->Setjm(Jm());
    if (StoreServices().WlasnaFirma)
        if (const auto* firma = dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()))
            t->SetDostawca(firma->Nazwa());
    t->SetIndeksDostawcy(EAN());
    t->SetGUID_produktu(sGUID());
    t->SetGrupa(Grupa());
    t->SetUsluga(Usluga());
    t->SetOpakowanie(Opakowanie());
    // The goods record and the product's link to it are one unit.
    TTransakcjaBaz zapis;
    // The plain pointer is kept because release() gives up ownership on the next line while the
    // item's GUID is still needed.
    TTowar* wynik = t.get();
    if (!BazaTowarow()->AddEdited(t.release(), true))
        return nullptr;
    SetGUID_magazynu(wynik->sGUID());
    return zapis.Zatwierdz() ? wynik : nullptr;
}

// Takes the ingredients for the given quantity, line quantity times ilosc: 0.5 per unit and 4
// units take 2. With jakoRW they become lines of a new RW document and the stock items are not
// changed here; otherwise each stock item is reduced directly. What was taken is appended to log.
TRW* TProdukt::PobierzSkladniki(bool jakoRW, QString& log, const QString& tekst, Currency ilosc)
{
    std::unique_ptr<TRW> rw;
    if (jakoRW) {
        rw = std::make_unique<TRW>();
        if (StoreServices().WlasnaFirma)
            rw->SetOdbiorca(StoreServices().WlasnaFirma());
        rw->SetTekstPrzed(tekst);
        rw->SetGUID_Produktu(sGUID());
    }
    for (int i = 0; i < IleSkladnikow(); ++i) {
        TTowar* t = Skladnik(i);
        if (!t || t->GetUsluga())
            continue;
        TTowar* m = TowarMagazynu(*t);
        // An ingredient without a stock item is passed over. In a run from Wyprodukuj this can
        // happen only when shortages were allowed, since DostepnaIlosc returns 0 for such a
        // recipe.
        if (!m)
            continue;
        const Currency q = t->Ilosc() * ilosc;
        if (rw) {
            TTowar* linia = TTowar::CreateZMagazynu(q, rw.get(), *m, rw.get());
            linia->SetGUID_produktu(sGUID());
            rw->Pozycje()->AddEdited(linia, true);
        } else {
            // q is not capped at the stock, so production despite shortages can ask for more than
            // is there.
            m->SetIlosc(m->Ilosc() - q);
        }
        produktDopisz(log, JoinScalarValues({QStringLiteral("zdjąłem"), CurrToDotText(2, q), m->jm(), m->Nazwa(),
                                             rw ? QStringLiteral("na RW") : QString()}));
    }
    if (!rw)
        return nullptr;
    rw->SetNumer(rw->GetKolejnyNumer());
    TRW* wynik = rw.get();
    // nullptr here means a refused document, while above it means that no RW was wanted.
    // Wyprodukuj does not look at the result and relies on Zatwierdz() of its transaction.
    if (!BazaMagazynu()->AddEdited(rw.release(), true))
        return nullptr;
    return wynik;
}

// Asks for the production options and hands them to the other overload. The recipe is converted
// before the dialog opens, so that change remains even if the user cancels.
void TProdukt::Wyprodukuj()
{
    if (IleSkladnikow() == 0 && !MaStareSkladniki())
        MsgErrorAbortJoin({QStringLiteral("Tego produktu nie można wyprodukować!"), kProduktNowaLinia,
                           QStringLiteral("Nie wprowadzono składników. Uzupełnij dane."), kProduktNowaLinia,
                           GetZnacznikText()});
    // Must come before DostepnaIlosc, which returns 0 as long as older ingredients exist.
    KonwertujSkladniki();
    const Currency a = DostepnaIlosc();
    const bool bezLimitu = a == IloscBezLimitu;
    // The answers are read back by position as pola[0] to pola[4], so a field added or moved here
    // needs the same change below. The sale option starts ticked for a service, because a service
    // without a sale is refused.
    QVector<TPoleEdycji> pola = {
        {QStringLiteral("Dodatkowy tekst na fakturze/RW/PW"), QString()},
        {QStringLiteral("- jawny ruch magazynowy (RW i PW)"), true},
        {QStringLiteral("- od razu sprzedaj na fakturę"), Usluga()},
        {QStringLiteral("Wyprodukuj mimo braku składników"), ProdukcjaMimoBrakow()},
        // Without a limit there is no sensible preset beyond one unit.
        {JoinScalarValues({QStringLiteral("#Ilość"), Jm(),
                           QString(QStringLiteral("(możliwe ") + (bezLimitu ? QStringLiteral("bez limitu") : CurrToDotText(2, a)) +
                                   QLatin1Char(')'))}),
         QVariant::fromValue(bezLimitu ? Currency::fromInt(1) : a)},
    };
    if (!EdycjaProstaHook)
        FunkcjaNiedostepna(QStringLiteral("Wyprodukuj"));
    if (!EdycjaProstaHook(QStringLiteral("Wyprodukuj ") + Nazwa(), pola))
        return;
    TOpcjeProdukcji o;
    o.Tekst = pola[0].Wartosc.toString();
    o.JawnyRuch = pola[1].Wartosc.toBool();
    o.Sprzedaj = pola[2].Wartosc.toBool();
    o.MimoBrakow = pola[3].Wartosc.toBool();
    o.Ilosc = pola[4].Wartosc.value<Currency>();
    Wyprodukuj(o);
}

// Carries out the production without the options dialog. The checks come first, then the goods
// item, the stock changes and finally the sale.
void TProdukt::Wyprodukuj(const TOpcjeProdukcji& o)
{
    if (Usluga() && !o.Sprzedaj)
        MsgErrorAbort(QStringLiteral("To jest usługa. Musi być sprzedana od razu na fakturę!"));
    if (o.Ilosc <= Currency())
        MsgErrorAbort(QStringLiteral("Podaj ilość do wyprodukowania większą od zera."));
    const Currency a = DostepnaIlosc();
    // Shortages pass if either the product's own setting or the option of this run allows them.
    // With 3 possible and 5 wanted, one of the two must be on.
    if (!(a >= o.Ilosc || ProdukcjaMimoBrakow() || o.MimoBrakow))
        MsgErrorAbortJoin({QStringLiteral("Nie można wyprodukować"), o.Ilosc, Jm(), Nazwa(), QStringLiteral("!"),
                           kProduktNowaLinia, QStringLiteral("Dostępna ilość:"), a, kProduktNowaLinia,
                           QStringLiteral("Brakuje więcej składników, a produkcja mimo braków nie jest włączona.")});
    QString log;
    TTowar* towar = nullptr;
    // A service has no goods item: towar stays null, nothing is brought into stock, and only its
    // ingredients are taken.
    if (!Usluga()) {
        towar = TowarMagazynowy();
        if (!towar) {
            // The new item is saved in its own transaction, before the production's begins, so it
            // stays even if the production is refused afterwards.
            if (MsgAskJoin({QStringLiteral("Czy przygotować powiązany towar w magazynie?"), kProduktNowaLinia, Nazwa()}))
                towar = UtworzTowarMagazynowy();
            if (!towar)
                MsgErrorAbortJoin({QStringLiteral("Nie można wyprodukować do magazynu!"), kProduktNowaLinia,
                                   QStringLiteral("Brak powiązania z towarem magazynowym. Uzupełnij dane."),
                                   kProduktNowaLinia, GetZnacznikText()});
        }
    }
    // What comes into stock and the components taken out of it are one unit: a file that
    // refuses any of it keeps none (the store says why, and no report follows).
    {
        TTransakcjaBaz zapis;
        if (towar) {
            QString raport;
            ::Wyprodukuj(*towar, *this, raport, o.Tekst, o.JawnyRuch, o.Ilosc);
            // The report may begin with its own separator; it is cut because produktDopisz adds
            // one when the log already has text. The leading :: above is needed, as the member
            // functions of the same name hide the free one.
            if (raport.startsWith(QStringLiteral(", ")))
                raport.remove(0, 2);
            if (!raport.isEmpty())
                produktDopisz(log, raport);
        }
        PobierzSkladniki(o.JawnyRuch, log, o.Tekst, o.Ilosc);
        if (!zapis.Zatwierdz())
            AbortMsg();
    }
    if (!log.isEmpty())
        MsgInfo(log);
    if (!o.Sprzedaj)
        return;
    // The invoice is made after the production has been confirmed and outside its transaction, so
    // a refused invoice leaves the produced stock in place.
    auto f = std::make_unique<TFaktura>();
    f->SetGUID_Produktu(sGUID());
    f->SetTekstPrzed(o.Tekst);
    // A service line is built from the product itself, with no warehouse link; goods are sold from
    // the item just produced.
    TTowar* linia = Usluga() || !towar ? CreateZProduktu(o.Ilosc, *this, f.get())
                                       : TTowar::CreateZMagazynu(o.Ilosc, f.get(), *towar, f.get());
    linia->SetGUID_produktu(sGUID());
    f->DodajPozycje(linia);
    TFaktura* faktura = f.get();
    // The states are updated only for an accepted invoice, through the pointer kept before
    // release().
    if (BazaFaktur()->AddEdited(f.release(), false))
        faktura->AktualizujStany();
}

// Writes the base fields and then the four lists. LoadFromStream reads them in the same order, so
// the order is part of the file format, including lista3_ and lista4_, which nothing here fills.
void TProdukt::SaveToStream(TwoxStream& stream) const
{
    T_Produkt::SaveToStream(stream);
    for (TWoxList* l : {stare_, skladniki_, lista3_, lista4_})
        l->SaveToStream(stream);
}

void TProdukt::LoadFromStream(TwoxStream& stream)
{
    T_Produkt::LoadFromStream(stream);
    // The loop goes over the addresses of the members, so the lists are read into the members
    // themselves. Old items are freed first, so loading into a used object does not mix two
    // recipes.
    for (TWoxList** l : {&stare_, &skladniki_, &lista3_, &lista4_}) {
        if (*l)
            (*l)->FreeAll();
        WczytajListeWewnetrzna(*l, stream, this, ClassName());
    }
}

TIndeks* TProdukt::BuildIndeks()
{
    TIndeks* ix = T_Produkt::BuildIndeks();
    // The price is calculated when the index is built; with a floating price it reflects the
    // ingredients at that moment.
    ix->Kwota = Cena();
    ix->Tytul = Nazwa();
    ix->Numer = EAN();
    ix->Set_items1(skladniki_);
    return ix;
}

void TProdukt::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_Produkt::FillPlaceholders(strings);
    auto dodaj = [&strings](const QString& klucz, const QString& wartosc) { strings.Add(klucz + QLatin1Char('=') + wartosc); };
    // This key is added only for services, so a template sees no USŁUGA entry for goods.
    if (Usluga())
        dodaj(QStringLiteral("USŁUGA"), QStringLiteral("TAK"));
    dodaj(QStringLiteral("NAZWA"), Nazwa());
    dodaj(QStringLiteral("JM"), Jm());
    dodaj(QStringLiteral("OPIS"), OpisProduktu());
    dodaj(QStringLiteral("PLIKFOTO"), Zalaczniki());
    dodaj(QStringLiteral("PKWIU"), PKWiU());
    dodaj(QStringLiteral("EAN"), EAN());
    dodaj(QStringLiteral("CENA"), MoneyText(true, Cena()));
    dodaj(QStringLiteral("STAWKAVAT"), VatRateText(StawkaVAT()));
    dodaj(QStringLiteral("MNOZNIK"), MnoznikStr());
    dodaj(QStringLiteral("MARZAPROC"), QString::number(MarzaProc()));
    const Currency q = DostepnaIlosc();
    // A limited quantity is given as a bare number without the unit, while the no-limit case needs
    // the text from MozliweStr.
    dodaj(QStringLiteral("MOZNA-WYPRODUKOWAC"), q == IloscBezLimitu ? MozliweStr() : JoinScalarValues({q}));
    dodaj(QStringLiteral("BRAKUJE"), QString());
    dodaj(QStringLiteral("KOSZT"), MoneyTextNZ(true, Koszt()));
    const QString sklad = Sklad();
    // The heading row has the same two columns as the lines of Sklad; a product without
    // ingredients gets no table key.
    if (!sklad.isEmpty())
        dodaj(QStringLiteral("TABLE-SKLAD"), QStringLiteral("Kod i nazwa|Ilość") + kProduktNowaLinia + sklad);
}

// A product also matches through its recipe: the name of an ingredient finds the products made
// with it.
bool TProdukt::PasujeDoFiltra(const QString& query)
{
    if (T_Produkt::PasujeDoFiltra(query))
        return true;
    for (int i = 0; i < IleSkladnikow(); ++i)
        if (TTowar* t = Skladnik(i); t && t->PasujeDoFiltra(query))
            return true;
    return false;
}

// Without a registered product window this returns false, the same as a window that reports false.
bool TProdukt::EdytujProsto() { return ProdukcjaHooks.OknoProduktu && ProdukcjaHooks.OknoProduktu(*this); }

bool TProdukt::WybierzWzorzecWydruku() { return DrukujZWzorca(QStringLiteral("wzorzec_produkt_receptura.wox")); }

// Builds a document line from the product at its current price. The warehouse GUID is emptied, so
// the line points to the product and not to a stock item.
TTowar* CreateZProduktu(Currency ilosc, const TProdukt& p, TwoxSimpleObject* owner)
{
    auto* t = new TTowar(0, owner);
    t->Lock();
    t->SetGUID_Magazynu(QString());
    t->SetGUID_produktu(p.PublishedGUID());
    t->SetNazwa(p.Nazwa());
    t->SetOpisTowaru(p.OpisProduktu());
    t->Setjm(p.Jm());
    t->SetCena(p.Cena());
    // A quantity of 0 means "not given" and leaves the one a new TTowar starts with.
    if (!ilosc.isZero())
        t->SetIlosc(ilosc);
    t->SetEAN(p.EAN());
    t->SetCN(p.CN());
    t->SetPKWiU(p.PKWiU());
    t->SetGTU(p.GTU());
    t->SetKGO(p.KGO());
    t->SetStawkaVAT(p.StawkaVAT());
    t->SetUsluga(p.Usluga());
    t->SetOpakowanie(p.Opakowanie());
    t->SetWWW(p.WWW());
    t->SetZalaczniki(p.Zalaczniki());
    t->SetGrupa(p.Grupa());
    t->Unlock();
    return t;
}

// Reuses the store already known under this number and creates it on Produkcja.wox only when there
// is none.
TBazaX1* BazaProduktow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaProduktowNumer);
    if (!b)
        b = TBazaX1::Create(BazaProduktowNumer, nullptr, false, QStringLiteral("Produkcja.wox"));
    return b;
}

void ZarejestrujProdukcje()
{
    // The check by id keeps a repeated call from registering the class twice.
    if (!FindClassById(ProduktClassId))
        ZarejestrujKlase(TProdukt::StaticClass(), ProduktClassId, BazaProduktowNumer);
    ZarejestrujKlasyPozycji();
    // Older products kept their ingredients as generic lines: each becomes a recipe line.
    TowarZPozycjiHook = [](TWoxBaseObject& towar, const TGenTowarUsluga& element) {
        auto* linia = dynamic_cast<TTowar*>(&towar);
        // false reports that the target is not a TTowar and that nothing was copied into it.
        if (!linia)
            return false;
        PozycjaZElementuGenerycznego(*linia, element);
        return true;
    };
}
