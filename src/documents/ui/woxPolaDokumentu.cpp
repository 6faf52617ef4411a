/*
 * Gives document windows shared steps for the currency label, the exchange rate, the buyer's
 * payment defaults and the seller's accounts. The functions keep no state: they read and change
 * the document and the controls passed in.
 */
#include "documents/ui/woxPolaDokumentu.h"

#include "core/woxDane.h"
#include "core/woxStrings.h"
#include "documents/woxZamowienia.h"
#include "registers/ui/Waluta.h"
#include "registers/woxdef_Waluty.h"
#include "store/woxBazaUslugi.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"

#include <algorithm>

void PokazWaluteDokumentu(TwoxClickableLabel& etykieta, const TFaktura& dokument)
{
    etykieta.SetCaption(TekstWalutyDokumentu(dokument));
    // złoty has its own glyph; a foreign currency shows its country's flag
    const TWaluta* waluta = dokument.Waluta() == 0 ? nullptr : dokument.ObiektWaluty();
    // A nonzero currency without an object gets b_None.
    etykieta.SetGlyph(dokument.Waluta() == 0 ? TWoxGlyph(243) : waluta ? waluta->GetGlyphFlagi() : b_None);
    // a currency's text is longer than the placeholder the window was laid out for
    etykieta.setMinimumWidth(std::max(etykieta.minimumWidth(), etykieta.GetPreferredSize().width()));
}

bool WybierzKursDokumentu(TFaktura& dokument)
{
    TWybierzKursWaluty wynik;
    WybierzKursWaluty(dokument.Waluta(), dokument.Tabela(), wynik, dokument.Kurs(), dokument.DataKursu());
    // A cancelled choice returns before any setter, so rate, currency, date and table change
    // together or not at all.
    if (!wynik.Wybrano)
        return false;
    dokument.SetKurs(wynik.Kurs.Kurs);
    dokument.SetWaluta(wynik.Kurs.Waluta);
    dokument.SetDataKursu(wynik.Kurs.Data);
    dokument.SetTabela(wynik.Kurs.TabelaNumer);
    return true;
}

void PlatnoscOdNabywcy(TFaktura& dokument, const TPolaPlatnosciDokumentu& pola)
{
    TDane* n = dokument.Nabywca();
    // A negative term on the card is raised to 0: -3 becomes 0.
    pola.IleDni->SetIntValue(qMax(0, n->TerminPlatnosci()));
    pola.PoZmianieDni();
    // Cash is tested first, so it wins if both are set; with neither, the text stays.
    if (n->Gotowka())
        pola.Forma->setText(QStringLiteral("gotówką"));
    else if (n->Przelew())
        pola.Forma->setText(QStringLiteral("przelewem"));
    pola.PoZmianieFormy();
    if (!n->InneKontoDoWplat().isEmpty()) {
        // The account goes into the document and the edit alike, so the two agree.
        dokument.Sprzedawca()->SetKonto(n->InneKontoDoWplat());
        pola.Konto->setText(n->InneKontoDoWplat());
    }
}

QStringList KontaSprzedawcyDoWyboru(TFaktura& dokument, TwoxDropListEdit& konto)
{
    QStringList konta;
    if (StoreServices().WlasnaFirma)
        if (const auto* own = dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()))
            for (const QString& k : {own->Konto(), own->DrugieKonto(), own->TrzecieKonto()})
                if (!k.isEmpty() && !konta.contains(k))
                    konta << k;
    // The document's own account is added last if absent, so it stays selectable even when the
    // company no longer lists it.
    const QString wlasne = dokument.KontoSprzedawcy();
    if (!wlasne.isEmpty() && !konta.contains(wlasne))
        konta << wlasne;
    // The returned list is complete even when the control has no item list to fill.
    if (TCustomWoxStrings* lista = konto.GetItems()) {
        lista->Clear();
        for (const QString& k : konta)
            lista->Add(k);
    }
    return konta;
}
