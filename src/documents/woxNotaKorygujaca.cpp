/*
 * Keeps a correction note as a record of generic fields plus the other party's data, and ties it
 * to an invoice by GUID while copying the invoice's details into the note. Because they are
 * copies, the note can be printed from its own fields without looking the invoice up. The same
 * fields feed the index, the template placeholders and the marker text. The editor window is a
 * replaceable function, and the note's store is created on first request.
 */
#include "documents/woxNotaKorygujaca.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxStream.h"
#include "documents/woxFaBazowa.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

// The slot numbers must agree with the accessors in the header: Numer is string 0 here and
// GetString(0) there, Potwierdzona is boolean 3 in both. Changing one side alone would make the
// named field and its accessor point at different values.
WOX_DEFINE_CLASS(T_NotaKorygujaca,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(TrescBledna, 1),
    WOX_GENERIC_STRING(TrescPoprawna, 2),
    WOX_GENERIC_STRING(NumerFaktury, 3),
    WOX_GENERIC_STRING(RodzajFaktury, 4),
    WOX_GENERIC_STRING(GUID_Faktury, 5),
    WOX_GENERIC_BOOL(_Zwrotna, 0),
    WOX_GENERIC_BOOL(Potwierdzona, 3),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_DATE(DataFaktury, 1),
    WOX_GENERIC_DATE(DataPotwierdzenia, 3))
WOX_DEFINE_CLASS(TNotaKorygujaca)

std::function<bool(TNotaKorygujaca& nota)> EdytujNoteKorygujacaProc;

namespace {

// A zero date becomes empty text, which lets nkLubBrak put its "not given" wording in place of a
// date.
QString nkData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

QString nkLubBrak(const QString& wartosc, const char* brak)
{
    return wartosc.isEmpty() ? QString::fromUtf8(brak) : wartosc;
}

const TDane* nkWlasnaFirma()
{
    // Null when no hook is set or when the object returned is not a TDane; users of the result
    // have to allow for that.
    return StoreServices().WlasnaFirma ? dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()) : nullptr;
}

} // namespace

TNotaKorygujaca::TNotaKorygujaca(int mode, TwoxSimpleObject* owner) : T_NotaKorygujaca(mode, owner)
{
    BezZmian([&] { SetData(Date()); });
}

TNotaKorygujaca* TNotaKorygujaca::CreateDoDokumentu(TFaBazowa* dokument)
{
    // Made without an owner, so it is the caller's to keep or free. A null document still gives a
    // note, just an untied one.
    auto* n = new TNotaKorygujaca();
    n->PowiazZDokumentem(dokument);
    return n;
}

void TNotaKorygujaca::PowiazZDokumentem(TFaBazowa* dokument)
{
    // Only the link is cleared; the number, date, kind and party copied earlier remain on the
    // note.
    if (!dokument) {
        SetGUID_Faktury(QString());
        return;
    }
    // The setters run as one group between Lock and Unlock. The handler unlocks and rethrows, so
    // an exception from a setter cannot leave the note locked.
    Lock();
    try {
        SetGUID_Faktury(dokument->sGUID());
        SetOdbiorca(dokument->Nabywca());
        SetRodzajFaktury(dokument->NazwaDokumentu());
        // The document's own number is used only when it has no foreign one.
        SetNumerFaktury(dokument->NrObcegoDokumentu().isEmpty() ? dokument->Numer() : dokument->NrObcegoDokumentu());
        SetDataFaktury(dokument->DataWystawienia());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

// Null when the party object is of another type, so callers check the result.
TDane* TNotaKorygujaca::Odbiorca() { return dynamic_cast<TDane*>(GetOdbiorca()); }

void TNotaKorygujaca::LoadFromStream(TwoxStream& stream)
{
    // Own fields first, party data second, in the order SaveToStream writes them. Both sides skip
    // the party when there is none, so a note must be read with a party present exactly when it
    // was written with one.
    T_NotaKorygujaca::LoadFromStream(stream);
    if (TDane* d = Odbiorca())
        stream.ReadDaneFields(*d);
}

void TNotaKorygujaca::SaveToStream(TwoxStream& stream) const
{
    T_NotaKorygujaca::SaveToStream(stream);
    // Odbiorca is not const; the cast is only for reaching the party, which is written and not
    // changed.
    auto* self = const_cast<TNotaKorygujaca*>(this);
    if (TDane* d = self->Odbiorca())
        stream.WriteDaneFields(*d);
}

TIndeks* TNotaKorygujaca::BuildIndeks()
{
    TIndeks* ix = T_NotaKorygujaca::BuildIndeks();
    ix->Data = Data();
    // The index title shows the change itself, for example "Warszwa => Warszawa".
    ix->Tytul = TrescBledna() + QStringLiteral(" => ") + TrescPoprawna();
    ix->Numer = Numer();
    return ix;
}

void TNotaKorygujaca::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_NotaKorygujaca::FillPlaceholders(strings);
    // A note received from the other party swaps the issuer and the addressee.
    const TDane* firma = nkWlasnaFirma();
    const TDane* odbiorca = Odbiorca();
    const TDane* wystawca = Zwrotna() ? odbiorca : firma;
    const TDane* adresat = Zwrotna() ? firma : odbiorca;
    strings.SetLine(QStringLiteral("NUMER"), Numer());
    strings.SetLine(QStringLiteral("DATA-WYSTAWIENIA"), nkData(Data()));
    strings.SetLine(QStringLiteral("NUMER-FAKTURY"), nkLubBrak(NumerFaktury(), "nie podano numeru faktury"));
    // Works in two steps: a date of 0 turns into empty text, and the empty text into the notice.
    strings.SetLine(QStringLiteral("DATA-FAKTURY"), nkLubBrak(nkData(DataFaktury()), "nie podano daty faktury"));
    strings.SetLine(QStringLiteral("RODZAJ-FAKTURY"), nkLubBrak(RodzajFaktury(), "nie podano rodzaju faktury"));
    strings.SetLine(QStringLiteral("TREŚĆ-BŁĘDNA"), nkLubBrak(TrescBledna(), "nie podano treści błędnej"));
    strings.SetLine(QStringLiteral("TREŚĆ-POPRAWNA"), nkLubBrak(TrescPoprawna(), "nie podano treści poprawnej"));
    strings.SetLine(QStringLiteral("WYSTAWCA"), DaneKrotkoHtml(wystawca));
    // The issuer may be missing, either as the own company or as the party, and then the name is
    // left empty.
    strings.SetLine(QStringLiteral("WYSTAWCA-IMIĘ-NAZWISKO"), wystawca ? ImieNazwiskoDanych(*wystawca) : QString());
    strings.SetLine(QStringLiteral("ODBIORCA"), DaneKrotkoHtml(adresat));
}

QString TNotaKorygujaca::GetZnacznikText() const
{
    auto* self = const_cast<TNotaKorygujaca*>(this);
    const TDane* d = self->Odbiorca();
    const QString crlf = QStringLiteral("\r\n");
    return JoinScalarValues({QStringLiteral("Nota korygujaca"), Numer(), QStringLiteral("do faktury"), NumerFaktury(), crlf,
                             TrescBledna(), crlf, TrescPoprawna(), crlf, d ? d->Wizytowka(0) : QString()});
}

TNumerowanie* TNotaKorygujaca::GetNumerowanie() { return NumerowanieWgRegID(QStringLiteral("Nota korygująca")); }

bool TNotaKorygujaca::EdytujProsto() { return EdytujNoteKorygujaca(*this); }

bool EdytujNoteKorygujaca(TNotaKorygujaca& nota)
{
    // Calling an empty std::function would throw std::bad_function_call, so the missing window is
    // reported first.
    if (!EdytujNoteKorygujacaProc)
        FunkcjaNiedostepna(QStringLiteral("Nota korygująca"));
    return EdytujNoteKorygujacaProc(nota);
}

void ZatwierdzNoteKorygujaca(TNotaKorygujaca& nota)
{
    // Both conditions matter: a number typed by the user is kept, and a note already in a store is
    // not renumbered even if its number was cleared.
    if (nota.HasNoStore() && nota.Numer().isEmpty())
        nota.SetNumer(nota.GetKolejnyNumer());
}

TBazaX1* BazaNotKorygujacych()
{
    // An existing store is reused; a new one is made only when the lookup finds none.
    TBazaX1* b = BazaX1WgNumeru(BazaNotKorygujacychNumer);
    if (!b)
        b = TBazaX1::Create(BazaNotKorygujacychNumer, nullptr, false, NazwaPlikuBazy(BazaNotKorygujacychNumer));
    return b;
}

void ZarejestrujNotyKorygujace()
{
    // The class id serves as the mark that registration was done.
    if (!FindClassById(NotaKorygujacaClassId))
        ZarejestrujKlaseZWzorcami(TNotaKorygujaca::StaticClass(), NotaKorygujacaClassId,
                                  StoreSetOf({BazaNotKorygujacychNumer}), {QStringLiteral("wzorzec_nota_korygująca.wox")});
}
