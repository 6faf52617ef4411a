#include "documents/woxNumeracjaFaktur.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "shell/woxDiagnostyka.h"
#include "shell/woxNumerowania.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"

namespace {

const QString numCrlf = QStringLiteral("\r\n");

// The hourglass for a search, put back also when the search fails.
struct KlepsydraNumeru {
    KlepsydraNumeru()
    {
        if (DiagnostykaHooks.KursorKlepsydra)
            DiagnostykaHooks.KursorKlepsydra();
    }
    ~KlepsydraNumeru()
    {
        if (DiagnostykaHooks.KursorPrzywroc)
            DiagnostykaHooks.KursorPrzywroc();
    }
};

// A document of the store's own file (not its extra or yearly files) carrying the number
// exactly; deleted ones count, since their number was once handed out.
bool numerWBazie(TBazaX1* baza, const QString& numer)
{
    if (!baza)
        return false;
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(baza->GetItem(i)); f && f->Numer() == numer)
            return true;
    return false;
}

} // namespace

TNumerowanie* TFaktura::GetNumerowanie()
{
    return NumerowanieWgRegID(MaBycKSEF() || ImportKSEF() ? SeriaFakturKSEF : SeriaFaktur);
}

TNumerowanie* TKorekta::GetNumerowanie() { return NumerowanieWgRegID(SeriaKorektKSEF); }

TTypCeny TFaktura::TypCeny() const
{
    // finding the series may create it: the store's lookup is not const
    const TNumerowanie* seria = const_cast<TFaktura*>(this)->GetNumerowanie();
    if (seria && seria->ObslugujeTypCeny() && seria->TypCeny() > tcNieUstawiaj && seria->TypCeny() <= tcCenaEwidencyjna)
        return TTypCeny(seria->TypCeny());
    return DomyslnyTypCeny();
}

QString TFaktura::GetKolejnyNumer() const
{
    // Finding the series may create it: the store's lookup is not const.
    TNumerowanie* seria = const_cast<TFaktura*>(this)->GetNumerowanie();
    return seria ? seria->GetKolejnyNumer() : QString();
}

bool TFaktura::NumerWolny(const QString& numer, bool pokaz)
{
    if (numer.isEmpty())
        return true;
    bool zajety = false;
    {
        KlepsydraNumeru klepsydra;
        zajety = numerWBazie(BazaFaktur(), numer) || numerWBazie(ZnajdzBazeWgNumeru(BazaZaliczekNumer), numer);
    }
    if (zajety && pokaz)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wystawić takiej faktury. Taki numer już istnieje."), numCrlf, numer});
    return !zajety;
}

namespace {

// After an undone issue the working copy is back in its store as its file holds it; this object,
// in neither store now, is kept alive (out of date) for the windows that still show it.
void zostawBrudnopis(TFaktura& f)
{
    TBazaX1* brudnopisy = BazaBrudnopisow();
    if (f.ParentList() || f.GetNieaktualny() || brudnopisy->IndexOf(&f) >= 0)
        return;
    brudnopisy->ZachowajWycofany(&f);
}

} // namespace

bool TFaktura::AkceptujBrudnopis()
{
    if (!Brudnopis()) {
        MsgInfoJoin({QStringLiteral("Faktura nie jest brudnopisem."), numCrlf, Numer()});
        return false;
    }
    // A working copy passes validation by itself, so the check looks at it as the invoice it
    // is about to become (the flag is switched without a change: nothing is saved).
    TSprawdzenie sprawdzenie;
    BezZmian([&] { SetBrudnopis(false); });
    try {
        SprawdzPoprawnosc(sprawdzenie);
    } catch (...) {
        BezZmian([&] { SetBrudnopis(true); });
        throw;
    }
    BezZmian([&] { SetBrudnopis(true); });
    if (!sprawdzenie.Ok &&
        !MsgAskJoin({QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę?"), numCrlf, numCrlf, sprawdzenie.Powod}))
        AbortMsg();

    TPytanieDokumentu pytanie;
    pytanie.Tytul = QStringLiteral("Faktura z brudnopisu");
    pytanie.EtykietaTekstu = QStringLiteral("Numer faktury");
    pytanie.Tekst = KolejnyNumer();
    pytanie.EtykietaDaty = QStringLiteral("Data wystawienia");
    pytanie.Data = Date();
    if (!RegulyDokumentowHooks.Zapytaj || !RegulyDokumentowHooks.Zapytaj(pytanie))
        return false;
    const QString numer = pytanie.Tekst.trimmed();
    // An issued invoice needs a number; an empty one would also pass the free-number test.
    if (numer.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wystawić faktury bez numeru.")});
    // Two invoices must never share a number: a taken one stops here, before anything moves.
    NumerWolny(numer, true);

    // The same object moves: its deleted version stays in the working copies, its issued
    // version is appended to the invoices store, and a settled copy's payment goes to the
    // settlements: one unit, all of it stored or none. A locked invoices store refuses before
    // anything moves; a file that refuses any part puts the working copy back as its file
    // holds it (the store says why, once).
    TBazaX1* faktury = BazaFaktur();
    if (faktury->BlokadaZapisu())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wystawić faktury. Baza faktur jest zablokowana przed zapisem."),
                           numCrlf, faktury->GetNazwaWyswietlana()});
    const bool bylCichy = Quiet;
    bool wystawiona = false;
    bool zWplata = false;
    Quiet = true;
    try {
        TTransakcjaBaz zapis;
        Lock();
        try {
            // Leaves the working copies while still one: an issued invoice may not be deleted.
            if (BazaBrudnopisow()->IndexOf(this) >= 0)
                BazaBrudnopisow()->RemoveItem(this);
            SetBrudnopis(false);
            SetWystawionozBrudnopisu(true);
            SetUsuniety(false);
            SetDataWystawienia(pytanie.Data);
            SetNumer(numer);
            wystawiona = faktury->DodajZapisany(this);
            SetModified(false);
        } catch (...) {
            Unlock();
            throw;
        }
        Unlock();
        // A settled copy records its payment; nothing is recorded when nothing is left to pay, and
        // a payment without a payment date takes the issue date so that it falls into a period.
        if (wystawiona && Rozliczona() && DoZaplaty() > Currency()) {
            auto* wplata = TWplata::CreateDoDokumentu(0, nullptr, this);
            wplata->SetData(DataZaplaty() != 0 ? DataZaplaty() : DataWystawienia());
            BazaRozliczen()->AddItem(wplata);
            zWplata = true;
        }
        wystawiona = zapis.Zatwierdz() && wystawiona;
    } catch (...) {
        Quiet = bylCichy;
        zostawBrudnopis(*this);
        throw;
    }
    Quiet = bylCichy;
    if (!wystawiona) {
        // The store has said why; the copy waits among the working copies as its file holds it.
        zostawBrudnopis(*this);
        return false;
    }
    if (zWplata)
        OdswiezWplaty();
    MsgInfoJoin({QStringLiteral("Wystawiłem fakturę. Znajdziesz ją w module Faktury."), numCrlf,
                 QStringLiteral("- numer:"), Numer(), numCrlf, QStringLiteral("- data wystawienia:"),
                 DateTimeText(0, DataWystawienia())});
    // The stock proposals belong to the warehouse; without it the invoice is issued alone. They
    // ask the user, so they follow the stored invoice rather than belong to its unit.
    if (WspolneUslugi().AktualizujStany)
        AktualizujStany();
    return true;
}
