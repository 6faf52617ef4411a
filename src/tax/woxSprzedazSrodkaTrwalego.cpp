/*
 * Turns the sale of a fixed asset into its extra tax entries: a cost figure, a revenue entry for
 * the book and a correction row for the VAT register. All three start by asking the asset hook
 * about the document and stop when it reports no asset. The book entry is handed back to the
 * caller, while the VAT row is added to the month here and tallied.
 */
#include "tax/woxSprzedazSrodkaTrwalego.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "registers/algoPodatkowe.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <memory>

TSrodkiTrwaleHooks SrodkiTrwaleHooks;

bool SprzedanySrodekTrwaly(TFaktura& d, TSprzedanySrodekTrwaly& s)
{
    // Clears leftovers from an earlier call first, so the caller sees defaults when no hook is
    // installed; the emptiness test matters because calling an empty std::function throws.
    s = TSprzedanySrodekTrwaly();
    return SrodkiTrwaleHooks.SprzedanySrodek && SrodkiTrwaleHooks.SprzedanySrodek(d, s);
}

Currency KUPSprzedazySrodka(TFaktura& d)
{
    TSprzedanySrodekTrwaly s;
    return SprzedanySrodekTrwaly(d, s) ? s.KUP : Currency();
}

TWpisKsiazki* WpisKorektyVATSrodka(TMiesiacKsiazka& m, TFaktura& d)
{
    TSprzedanySrodekTrwaly s;
    if (!SprzedanySrodekTrwaly(d, s) || s.KorektaVATjakoPrzychod.isZero())
        return nullptr;
    // The period test uses the shifted date, not the document's: a sale booked on 10 March gives
    // an entry dated 25 April, so only a period containing that day receives it.
    const TDateTime data = DataKsiegowaniaPrzychoduzKorektyVAT(DataKsiegowaniaKPiR(d), s.KorektaVATjakoPrzychod);
    if (!WOkresieKsiazki(m, data))
        return nullptr;
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(&m));
    w->Lock();
    w->SetAutomatyczny(true);
    w->SetDataWpisu(data);
    w->SetDataZdarzenia(data);
    w->SetDataDokumentu(d.DataWystawienia());
    w->SetNumerDokumentu(d.Numer());
    w->SetGUID_SrodkaTrwalego(s.GUID);
    w->SetPozostalePrzychody(s.KorektaVATjakoPrzychod);
    w->SetOpisZdarzenia(JoinScalarValues({QStringLiteral("korekta VAT nieodliczonego, a ujętego w KUP"), QStringLiteral(" · "),
                                          PercentText(2, false, false, s.WspolczynnikVATwKosztach, Currency::fromInt(1)),
                                          QStringLiteral("z"), MoneyText(true, s.KorektaVAT), QStringLiteral(" · "),
                                          QStringLiteral("środek trwały"), s.NumerInwentarzowy}));
    w->Unlock();
    // Ownership passes to the caller, who must add the entry to a list or delete it.
    return w.release();
}

void DodajWierszKorektyVATSrodka(TMiesiacVAT& m, TFaktura& d, TWynikZasysaniaVAT& wynik)
{
    TSprzedanySrodekTrwaly s;
    // Tests the input VAT correction, which is separate from the amount taken as revenue; one sale
    // can yield either, both or neither.
    if (!SprzedanySrodekTrwaly(d, s) || s.KorektaVAT.isZero())
        return;
    TFaktura* zakup = s.FakturaZakupu;
    if (!zakup) {
        MsgInfoJoin({QStringLiteral("Nie jest możliwe zassanie korekty VAT. Nie podpięto środka trwałego z dołączoną "
                                    "fakturą zakupową!"),
                     QStringLiteral("\r\n"), QStringLiteral("Faktura sprzedaży środka trwałego:"), d.Numer()});
        return;
    }
    std::unique_ptr<TWierszVAT> w(TWierszVAT::Create(&m));
    w->Lock();
    w->SetAutomatyczny(true);
    w->UstawKolumne(kv44, s.KorektaVAT);
    w->SetGUID_Dokumentu(zakup->sGUID());
    // A buyer that is missing or not a TDane leaves the contractor fields unset, and the row is
    // still made.
    if (auto* dane = dynamic_cast<TDane*>(zakup->GetOdbiorca())) {
        const TFormatUE ue = FormatUEDanych(*dane);
        w->SetNrKontrahenta(ue.Numer);
        w->SetKodKrajuISO(ue.Kod);
        w->SetNazwaKontrahenta(dane->Nazwa());
    }
    w->SetDowodSprzedazyZakupu(zakup->NrObcegoDokumentu());
    w->SetNumerFakturyKSEF(d.NumerFakturyKSEF());
    w->SetDataWystawieniaDokumentu(zakup->DataWystawienia());
    w->SetDataSprzedazyZakupu(d.DataWystawienia());
    w->SetWierszNaliczonego(true);
    w->Unlock();
    // Compared only once every field is filled in; a duplicate is counted and then freed by the
    // unique_ptr on return.
    if (ZnajdzTakiSamWiersz(&m, w.get())) {
        ++wynik.Wczesniej;
        return;
    }
    // The month's list takes over the row, and only this path sets Zassano.
    m.Wpisy()->AddItem(w.release());
    ++wynik.Sprzedaz;
    wynik.Zassano = true;
}
