/*
 * Implements three records that share one pattern: the debit note, the accounting note and the
 * booking order with its posting lines. Each fills the index and the template placeholders from
 * its own fields, names its numbering series and opens its editor through a hook in OknaNotHooks.
 * The booking order differs in that its total and text are computed from its lines.
 * ZarejestrujNoty is the entry point that registers the classes, the correction note included, and
 * then brings their stores into being.
 */
#include "documents/woxNotyKsiegowe.h"

#include "core/woxClasses.h"
#include "documents/woxNotaKorygujaca.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

// Slots are numbered separately for each value type, so 29 holds both the text Numer and the date
// Termin, and 30 holds Data, Kwota and Zalatwione. A new field must avoid only the numbers taken
// by its own type within the same group of macros.
WOX_DEFINE_CLASS(T_NotaObciazeniowa,
    WOX_GENERIC_BOOL(Anulowana, 1),
    WOX_GENERIC_BOOL(Miesieczna, 2),
    WOX_GENERIC_BOOL(SaSkladniki, 3),
    WOX_GENERIC_STRING(Opis, 0),
    WOX_GENERIC_STRING(NrFaktury, 1),
    WOX_GENERIC_STRING(Dopisek, 2),
    WOX_GENERIC_STRING(NrNaliczenia, 3),
    WOX_GENERIC_STRING(GUID_Faktury, 4),
    WOX_GENERIC_STRING(GUID_Kasy, 5),
    WOX_GENERIC_STRING(GUID_Karty, 6),
    WOX_GENERIC_DATE(ZaOkresOd, 1),
    WOX_GENERIC_DATE(ZaOkresDo, 2),
    WOX_GENERIC_DATE(DataFaktury, 3),
    WOX_GENERIC_DATE(DataZaplaty, 4),
    WOX_BIG_STRING(Uwagi, 27),
    WOX_BIG_STRING(Tytulem, 28),
    WOX_BIG_STRING(Numer, 29),
    WOX_BIG_DATE(Termin, 29),
    WOX_BIG_DATE(Data, 30),
    WOX_BIG_CURRENCY(Kwota, 30),
    WOX_BIG_BOOL(Zalatwione, 30))
WOX_DEFINE_CLASS(TNotaObciazeniowa)
WOX_DEFINE_CLASS(T_NotaKsiegowa,
    WOX_BIG_STRING(Numer, 29),
    WOX_BIG_STRING(Tytulem, 28),
    WOX_BIG_DATE(Data, 30),
    WOX_BIG_CURRENCY(Kwota, 30))
WOX_DEFINE_CLASS(TNotaKsiegowa,
    WOX_PROP_RO(Slownie, Slownie))
WOX_DEFINE_CLASS(T_PolecenieKsiegowania,
    WOX_BIG_STRING(ClassID, 30),
    WOX_BIG_STRING(Numer, 29),
    WOX_BIG_STRING(Tytulem, 28),
    WOX_BIG_STRING(Uwagi, 27),
    WOX_BIG_STRING(Opis, 26),
    WOX_BIG_STRING(EAN, 25),
    WOX_BIG_STRING(Lokalizacja, 24),
    WOX_BIG_STRING(Rozmiar, 23),
    WOX_BIG_STRING(Foto, 22),
    WOX_BIG_DATE(Data, 30),
    WOX_BIG_DATE(Termin, 29),
    WOX_BIG_DATE(Wykonano, 28),
    WOX_BIG_CURRENCY(Kwota, 30),
    WOX_BIG_CURRENCY(Ilosc, 29),
    WOX_BIG_CURRENCY(Wartosc, 28),
    WOX_BIG_BOOL(Zalatwione, 30),
    WOX_BIG_BOOL(Specjalne, 29))
WOX_DEFINE_CLASS(TPolecenieKsiegowania,
    WOX_PROP_RO(Tresc, Tresc),
    WOX_PROP_RO(Suma, Suma))
WOX_DEFINE_CLASS(T_PolecenieKsiegowania_Pozycja,
    WOX_MIKRO_STRING(DowodNr, 0),
    WOX_MIKRO_STRING(Tytulem, 1),
    WOX_MIKRO_STRING(KontoWn, 2),
    WOX_MIKRO_STRING(KontoMa, 3),
    WOX_MIKRO_CURRENCY(Suma, 0))
WOX_DEFINE_CLASS(TPolecenieKsiegowania_Pozycja)

TOknaNotHooks OknaNotHooks;

namespace {

// Zero stands for no date and prints as nothing.
QString nkDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

// The own company ("FIRMA") and the record's party ("KLIENT") as every template gets them.
void nkPartie(TCustomWoxStrings& strings, const TWoxBaseObject* klient)
{
    // Without the hook neither party's placeholders are written.
    if (!ZmiennePartiiHook)
        return;
    // The own company may be null when no service supplies it; the hook is still called, so it has
    // to accept a null party.
    ZmiennePartiiHook(strings, QStringLiteral("FIRMA"), StoreServices().WlasnaFirma ? StoreServices().WlasnaFirma() : nullptr);
    ZmiennePartiiHook(strings, QStringLiteral("KLIENT"), klient);
}

template <class F>
bool nkOkno(const F& okno, const char* nazwa, auto& rekord)
{
    // Shared guard of the four editors: an unset window is reported under its name, and the call
    // below is reached only with a window set.
    if (!okno)
        FunkcjaNiedostepna(QString::fromUtf8(nazwa));
    return okno(rekord);
}

} // namespace

QString NumerPoEdycji(TWoxCommonObject& rekord, const QString& numerZEdycji, const QString& numerZapisany)
{
    // Spaces alone count as empty, but a real number is returned just as typed, with any spaces
    // around it.
    if (!numerZEdycji.trimmed().isEmpty())
        return numerZEdycji;
    // An empty number means "give me the next one" only for a record in no store. For a stored
    // record numbered 5/2, clearing the field falls through to the last line and brings 5/2 back.
    if (rekord.HasNoStore())
        return rekord.GetKolejnyNumer();
    return numerZapisany;
}

// ---- Debit note ----

TNotaObciazeniowa::TNotaObciazeniowa(int mode, TwoxSimpleObject* owner)
    : T_NotaObciazeniowa(mode, owner), lista_(new TwoxInnerList(this))
{
    // The due date starts a week after the issue date: a note made on the 3rd is due on the 10th.
    BezZmian([&] {
        SetData(Date());
        SetTermin(Date() + 7);
    });
}

TNotaObciazeniowa::~TNotaObciazeniowa()
{
    if (lista_) {
        // The items are freed while the list still exists; afterwards nothing would lead to them.
        lista_->FreeAll();
        delete lista_;
    }
}

TDane* TNotaObciazeniowa::Odbiorca() { return dynamic_cast<TDane*>(GetOdbiorca()); }

void TNotaObciazeniowa::SaveToStream(TwoxStream& stream) const
{
    auto* dane = const_cast<TNotaObciazeniowa*>(this)->Odbiorca();
    // Checked before the first write, so a note without a party fails without leaving part of a
    // record in the stream.
    if (!dane)
        throw Exception(QStringLiteral("Brak danych odbiorcy w obiekcie ") + ClassName());
    // The order is party, inner list, own fields, and LoadFromStream must follow it step by step.
    // It differs from the correction note, which puts its own fields first.
    stream.WriteDaneFields(*dane);
    lista_->SaveToStream(stream);
    T_NotaObciazeniowa::SaveToStream(stream);
}

void TNotaObciazeniowa::LoadFromStream(TwoxStream& stream)
{
    TDane* dane = Odbiorca();
    // The party object must exist before loading, because the data is read into it and not into a
    // new one.
    if (!dane)
        throw Exception(QStringLiteral("Brak danych odbiorcy w obiekcie ") + ClassName());
    stream.ReadDaneFields(*dane);
    // Items from an earlier load are freed first, so reading into a used object does not mix old
    // and new ones.
    if (lista_)
        lista_->FreeAll();
    WczytajListeWewnetrzna(lista_, stream, this, ClassName());
    T_NotaObciazeniowa::LoadFromStream(stream);
}

TIndeks* TNotaObciazeniowa::BuildIndeks()
{
    TIndeks* ix = T_NotaObciazeniowa::BuildIndeks();
    ix->Numer = Numer();
    // Tytulem serves as the title, so it is the text by which the note is found in the index.
    ix->Tytul = Tytulem();
    return ix;
}

void TNotaObciazeniowa::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_NotaObciazeniowa::FillPlaceholders(strings);
    nkPartie(strings, Odbiorca());
    // Appends a "KEY=value" line, unlike the accounting note, which sets its lines through
    // SetLine.
    auto dodaj = [&strings](const QString& klucz, const QString& wartosc) { strings.Add(klucz + QLatin1Char('=') + wartosc); };
    dodaj(QStringLiteral("NUMER"), Numer());
    // The same text goes out under two spellings, without and with the Polish letter, so a
    // template may use either.
    dodaj(QStringLiteral("TYTULEM"), Tytulem());
    dodaj(QStringLiteral("TYTUŁEM"), Tytulem());
    dodaj(QStringLiteral("UWAGI"), Uwagi());
    dodaj(QStringLiteral("DATA"), nkDzien(Data()));
    dodaj(QStringLiteral("TERMIN"), nkDzien(Termin()));
    dodaj(QStringLiteral("KWOTA"), ZlotyText(false, Kwota()));
    dodaj(QStringLiteral("SŁOWNIE"), KwotaSlownie(Kwota()));
    // The key is written only for a settled note; for others it is absent, not set to a negative
    // word.
    if (Zalatwione())
        dodaj(QStringLiteral("ZALATWIONE"), QStringLiteral("TAK"));
}

QString TNotaObciazeniowa::GetNazwaObiektu() { return JoinValues(QStringLiteral(" · "), {Numer(), Tytulem()}); }

// The text is the key by which the numbering series is looked up, not a label; changing it would
// ask for a different series.
TNumerowanie* TNotaObciazeniowa::GetNumerowanie() { return NumerowanieWgRegID(QStringLiteral("Nota obciążeniowa")); }

bool TNotaObciazeniowa::EdytujProsto() { return EdytujNoteObciazeniowa(*this); }

// ---- Accounting note ----

TNotaKsiegowa::TNotaKsiegowa(int mode, TwoxSimpleObject* owner) : T_NotaKsiegowa(mode, owner)
{
    BezZmian([&] { SetData(Date()); });
}

// Worked out from the amount at each call and not stored, so the words cannot drift away from the
// figures.
QString TNotaKsiegowa::Slownie() const { return KwotaSlownie(Kwota()); }

TDane* TNotaKsiegowa::Odbiorca() { return dynamic_cast<TDane*>(GetOdbiorca()); }

TIndeks* TNotaKsiegowa::BuildIndeks()
{
    TIndeks* ix = T_NotaKsiegowa::BuildIndeks();
    ix->Numer = Numer();
    ix->Tytul = Tytulem();
    return ix;
}

void TNotaKsiegowa::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_NotaKsiegowa::FillPlaceholders(strings);
    strings.SetLine(QStringLiteral("NUMER"), Numer());
    strings.SetLine(QStringLiteral("TYTUŁEM"), Tytulem());
    strings.SetLine(QStringLiteral("DATA"), DayMonthYearText(Data()));
    strings.SetLine(QStringLiteral("KWOTA"), ZlotyText(true, Kwota()));
    // Comes from the same Kwota as the line above, so the printed amount and its wording agree.
    strings.SetLine(QStringLiteral("SŁOWNIE"), Slownie());
}

TNumerowanie* TNotaKsiegowa::GetNumerowanie() { return NumerowanieWgRegID(QStringLiteral("Nota księgowa")); }

bool TNotaKsiegowa::EdytujProsto() { return EdytujNoteKsiegowa(*this); }

// ---- Booking order ----

int TPolecenieKsiegowania::IlePozycji() const { return Lista() ? Lista()->Count() : 0; }

TPolecenieKsiegowania_Pozycja* TPolecenieKsiegowania::Pozycja(int index) const
{
    // Null both when there is no list and when the item is of another class, which is why each
    // loop over the lines tests the result.
    return Lista() ? dynamic_cast<TPolecenieKsiegowania_Pozycja*>(Lista()->GetItem(index)) : nullptr;
}

// The new line gets this order as its owner.
TPolecenieKsiegowania_Pozycja* TPolecenieKsiegowania::NowaPozycja() { return new TPolecenieKsiegowania_Pozycja(1, this); }

QString TPolecenieKsiegowania::GetTresc() const
{
    QString s;
    // One line of text for each posting, in list order; missing items add nothing.
    for (int i = 0; i < IlePozycji(); ++i)
        if (auto* p = Pozycja(i))
            AddLine(s, p->Tytulem());
    return s;
}

Currency TPolecenieKsiegowania::GetSuma() const
{
    // Starts from zero, so an order without lines totals zero.
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (auto* p = Pozycja(i))
            s += p->Suma();
    return s;
}

TIndeks* TPolecenieKsiegowania::BuildIndeks()
{
    TIndeks* ix = T_PolecenieKsiegowania::BuildIndeks();
    // The indexed amount is the sum of the lines, not the order's own Kwota field. Likewise the
    // title is the joined text of the lines and not Tytulem.
    ix->Kwota = Suma();
    ix->Numer = Numer();
    ix->Tytul = Tresc();
    return ix;
}

void TPolecenieKsiegowania::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_PolecenieKsiegowania::FillPlaceholders(strings);
    auto dodaj = [&strings](const QString& klucz, const QString& wartosc) { strings.Add(klucz + QLatin1Char('=') + wartosc); };
    dodaj(QStringLiteral("NUMER"), Numer());
    dodaj(QStringLiteral("DATA-WYSTAWIENIA"), nkDzien(Data()));
    // The booking date of the template is taken from Termin.
    dodaj(QStringLiteral("DATA-KSIEGOWANIA"), nkDzien(Termin()));
    // The template repeats each line holding "^" once per posting line.
    dodaj(QStringLiteral("^^"), QString::number(IlePozycji()));
    // Running total of the lines, used for the subtotal beside each line and for the grand total
    // at the end.
    Currency razem;
    for (int i = 0; i < IlePozycji(); ++i) {
        auto* p = Pozycja(i);
        if (!p)
            continue;
        // Template lines are numbered from 1 by their place in the list. A skipped item leaves a
        // gap and does not shift the rest: with the second of three missing, the keys end in 1 and
        // 3.
        const QString n = QString::number(i + 1);
        razem += p->Suma();
        // Marks that a line with this number exists, so a gap can be told from a line whose fields
        // are empty.
        dodaj(QStringLiteral("JEST") + n, QStringLiteral("TAK"));
        dodaj(QStringLiteral("DOWÓD") + n, p->DowodNr());
        dodaj(QStringLiteral("TREŚĆ") + n, p->Tytulem());
        dodaj(QStringLiteral("KONTOWN") + n, p->KontoWn());
        dodaj(QStringLiteral("KONTOMA") + n, p->KontoMa());
        // A zero amount leaves both its columns blank. Amounts of 100, 0 and 50 give running
        // totals of 100, blank and 150, and the final SUMA is 150.
        const bool kwota = !p->Suma().isZero();
        dodaj(QStringLiteral("KWOTA") + n, kwota ? MoneyText(true, p->Suma()) : QString());
        dodaj(QStringLiteral("SUMA") + n, kwota ? MoneyText(true, razem) : QString());
    }
    // Without a number the key means the whole order; it is written even when there are no lines.
    dodaj(QStringLiteral("SUMA"), MoneyText(true, razem));
}

TNumerowanie* TPolecenieKsiegowania::GetNumerowanie() { return NumerowanieWgRegID(QStringLiteral("Polecenie księgowania")); }

bool TPolecenieKsiegowania::EdytujProsto() { return EdytujPolecenieKsiegowania(*this); }

// A posting line has its own editor window, separate from that of the order.
bool TPolecenieKsiegowania_Pozycja::EdytujProsto() { return EdytujPozycjePolecenia(*this); }

bool EdytujNoteObciazeniowa(TNotaObciazeniowa& nota) { return nkOkno(OknaNotHooks.NotaObciazeniowa, "Nota obciążeniowa", nota); }
bool EdytujNoteKsiegowa(TNotaKsiegowa& nota) { return nkOkno(OknaNotHooks.NotaKsiegowa, "Nota księgowa", nota); }
bool EdytujPolecenieKsiegowania(TPolecenieKsiegowania& polecenie)
{
    return nkOkno(OknaNotHooks.PolecenieKsiegowania, "Polecenie księgowania", polecenie);
}
bool EdytujPozycjePolecenia(TPolecenieKsiegowania_Pozycja& pozycja)
{
    return nkOkno(OknaNotHooks.PozycjaPolecenia, "Pozycja polecenia księgowania", pozycja);
}

// ---- Stores and registration ----

namespace {

TBazaX1* nkBaza(int numer)
{
    // Looks the store up before creating it, so repeated calls do not make a second store under
    // the same number.
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    return b;
}

} // namespace

TBazaX1* BazaNotKsiegowych() { return nkBaza(BazaNotKsiegowychNumer); }
TBazaX1* BazaNotObciazeniowych() { return nkBaza(BazaNotObciazeniowychNumer); }
TBazaX1* BazaPolecenKsiegowania() { return nkBaza(BazaPolecenKsiegowaniaNumer); }

void ZarejestrujNotyKsiegowe()
{
    // One id stands for all four classes here, which holds as long as they are registered together
    // in this function.
    if (FindClassById(NotaObciazeniowaClassId))
        return;
    ZarejestrujKlaseZWzorcami(TNotaObciazeniowa::StaticClass(), NotaObciazeniowaClassId,
                              StoreSetOf({BazaNotObciazeniowychNumer}), {QStringLiteral("wzorzec_nota_obciazeniowa*.wox")});
    ZarejestrujKlaseZWzorcami(TNotaKsiegowa::StaticClass(), NotaKsiegowaClassId, StoreSetOf({BazaNotKsiegowychNumer}),
                              {QStringLiteral("wzorzec_nota_ksiegowa*.wox")});
    ZarejestrujKlaseZWzorcami(TPolecenieKsiegowania::StaticClass(), PolecenieKsiegowaniaClassId,
                              StoreSetOf({BazaPolecenKsiegowaniaNumer}), {QStringLiteral("wzorzec_polecenie_ksiegowania*.wox")});
    // Posting lines are registered without a template and with the store number of the booking
    // orders, since they live inside an order and have no store of their own.
    ZarejestrujKlase(TPolecenieKsiegowania_Pozycja::StaticClass(), PozycjaPoleceniaKsiegowaniaClassId,
                     BazaPolecenKsiegowaniaNumer);
}

void ZarejestrujNoty()
{
    // Both functions check for an existing registration, so calling this again does not register
    // the classes twice.
    ZarejestrujNotyKorygujace();
    ZarejestrujNotyKsiegowe();
    // The stores exist before the numbering series are made: each series scans its stores.
    BazaNotKorygujacych();
    // The returned stores are ignored; these calls are made only so that each store gets created
    // if it is not there yet.
    BazaNotKsiegowych();
    BazaNotObciazeniowych();
    BazaPolecenKsiegowania();
}
