/*
 * Issues cash receipts, totals a document's card payments and registers the finance area, filling
 * the hooks through which the document rules reach interest and card payments. A receipt is
 * prepared outside any store, offered to the current report's list, and the report is then marked
 * as modified. The card total and the latest card date are worked out afresh from the same payment
 * lookup on each call.
 */
#include "finance/woxFinanse.h"

#include "documents/Wox_dm_Faktury.h"
#include "documents/woxRegulyDokumentow.h"
#include "finance/woxKasa.h"
#include "finance/woxKalkulatorOdsetkowy.h"
#include "finance/woxKasyX1.h"
#include "finance/woxKontaBankowe.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxPrzelewy.h"
#include "finance/woxWezwania.h"
#include "store/WoxList.h"

#include <algorithm>

TKP* WystawKPDokumentu(TFaktura* dokument, Currency kwota, TDateTime data, const QString& tytulem, bool bezEdycji)
{
    TKasaX1* kasa = Kasa(1);
    TRaportKasowy* raport = kasa->BiezacyRaport();
    // The cast relies on TKP's own class being passed here, so the two must change together.
    auto* kp = static_cast<TKP*>(TWpisKasowy::CreateWRaporcie(TKP::StaticClass(), 0, raport, kasa, nullptr));
    // not in any store yet: setting its fields saves nothing
    if (!tytulem.isEmpty())
        kp->SetTytulem(tytulem);
    // Zero means "not given": the amount, like the title and the date, then keeps the value it was
    // created with.
    if (!kwota.isZero())
        kp->SetKwota(kwota);
    if (dokument)
        kp->PowiazZDokumentem(dokument);
    if (data != 0)
        kp->SetData(data);
    // the window may refuse it; then the list frees it
    if (!raport->Wpisy()->AddEdited(kp, bezEdycji))
        return nullptr;
    // the report's record holds its own entries: store it with the new one
    raport->Lock();
    raport->SetModified(true);
    raport->Unlock();
    return kp;
}

Currency ZaplaconoKartami(const QString& guidDokumentu)
{
    Currency suma;
    for (TPlatnoscKarta* p : PlatnosciKartaDokumentu(guidDokumentu))
        suma += p->KwotaZaliczana();
    return suma;
}

TDateTime DataPlatnosciKarta(const QString& guidDokumentu)
{
    // Starting from 0 gives the answer for a document without card payments, with no separate
    // test.
    TDateTime data = 0;
    for (TPlatnoscKarta* p : PlatnosciKartaDokumentu(guidDokumentu))
        data = std::max(data, p->DataOperacji());
    return data;
}

void ZarejestrujFinanse()
{
    ZarejestrujKlasyKasy();
    UtworzKasy();
    ZarejestrujPlatnosciKarta();
    ZarejestrujKontaBankowe();
    ZarejestrujObliczeniaOdsetek();
    ZarejestrujPrzelewy();
    ZarejestrujWezwania();
    // The kind arrives as a plain int and is cast without a check, so it must be one of the
    // TRodzajOdsetek values.
    RegulyDokumentowHooks.OdsetkiFaktury = [](int rodzaj, TFaktura& dokument) {
        return TKalkulatorOdsetkowy::OdsetkiFaktury(TRodzajOdsetek(rodzaj), &dokument, false);
    };
    RegulyDokumentowHooks.PlatnosciElektroniczne = [](const QString& guid) { return ZaplaconoKartami(guid); };
    RegulyDokumentowHooks.PlatnosciKartaDokumentu = [](const QString& guid) {
        QList<T_WoxBaseObject*> lista;
        for (TPlatnoscKarta* p : PlatnosciKartaDokumentu(guid))
            lista.append(p);
        return lista;
    };
}
