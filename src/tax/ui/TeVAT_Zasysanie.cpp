/*
 * Supplies the VAT side of the pull-in window: which source kinds there are, which documents are
 * candidates and how they are posted to the month. TeZasysanie runs the window and calls these
 * overrides. They work on the same month, vat_, and zassij leaves its tally in wynik_.
 */
#include "tax/ui/TeVAT_Zasysanie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/WoxList.h"
#include "tax/woxKandydaciVAT.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"

TeVAT_Zasysanie::TeVAT_Zasysanie(TMiesiacVAT& miesiac, QWidget* owner)
    : TeZasysanie(miesiac, QStringLiteral("VAT"), owner), vat_(miesiac)
{
    setObjectName(QStringLiteral("TeVAT_Zasysanie"));
}

bool TeVAT_Zasysanie::Pokaz(TMiesiacVAT& miesiac, TRodzajeZrodel preset)
{
    // Both checks run before the window is built. Their results are not used, so only an exception
    // from them keeps it from opening.
    miesiac.SprawdzZasysanie();
    miesiac.SprawdzEdycje();
    TeVAT_Zasysanie okno(miesiac);
    okno.Preset = preset;
    return okno.exec() == QDialog::Accepted;
}

QList<int> TeVAT_Zasysanie::rodzaje() const { return RodzajeZasysaniaVAT(); }

TKandydaciZasysania TeVAT_Zasysanie::zbierz(int rodzaj) { return KandydaciVAT(vat_, rodzaj); }

int TeVAT_Zasysanie::usunAutomatyczne() { return UsunWpisyAutomatyczne(vat_); }

QString TeVAT_Zasysanie::zassij()
{
    // Another pull-in from the same window starts from an empty tally instead of adding to the
    // last one.
    wynik_ = TWynikZasysaniaVAT();
    // Sales before advances, then direct KSeF invoices, purchases, costs, RR and fiscal reports.
    for (int k : {0, 1, 2, 3, 4, 7, 8})
        if (RodzajZaznaczony(k))
            for (TWoxCommonObject* d : kandydaci_[k].Nowe)
                ZassijDokumentVAT(vat_, *d, wynik_);
    vat_.SetDataZassania(Now());
    // The sums are rounded once, after the last document, so fractions of a grosz add up first.
    // The loop goes over pointers to change the fields themselves.
    for (Currency* k : {&wynik_.KwotaSprzedaz, &wynik_.KwotaZakupy, &wynik_.KwotaKoszty, &wynik_.KwotaRR, &wynik_.KwotaRO})
        *k = RoundMoney(*k);
    return TekstWynikuZasysania(wynik_);
}

void TeVAT_Zasysanie::sortuj() { vat_.Wpisy()->SortByKind(1, 0); }

void TeVAT_Zasysanie::przelicz() { vat_.AktualizujPolaJPK(); }

void TeVAT_Zasysanie::przedOdblokowaniem()
{
    // The entries made from rate rows and purchase lines keep their grosze only.
    for (int i = 0; i < vat_.Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisVAT*>(vat_.Wpisy()->GetItem(i)); w && w->NowyZZasysania) {
            // Clearing the mark after rounding keeps a later run from touching this entry again.
            w->ZaokraglijKwoty();
            w->NowyZZasysania = false;
        }
}

QString TeVAT_Zasysanie::opisKandydata(int rodzaj, TWoxCommonObject& d)
{
    const QString linia = QStringLiteral("\r\n");
    WoxValues czesci {NumerZrodlaVAT(rodzaj, d)};
    if (auto* f = dynamic_cast<TFaktura*>(&d)) {
        auto* dane = dynamic_cast<TDane*>(f->GetOdbiorca());
        czesci << QStringLiteral("z") << WoxValue::Date(f->DataWystawienia()) << linia << (dane ? dane->Nazwa() : QString());
    } else {
        czesci << WoxValue::Date(DataZrodlaVAT(rodzaj, d));
    }
    czesci << linia << QStringLiteral("do VAT") << ZlotyText(false, KwotaZrodlaVAT(rodzaj, d)) << linia;
    return JoinValues(QStringLiteral(" "), czesci);
}
