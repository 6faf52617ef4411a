/*
 * Ties the invoice windows to code that knows them only through hooks, and offers helpers for
 * showing an invoice inside a panel. ZarejestrujOknaWymianyKSEF fills the hooks, so it has to run
 * before anything calls them. NumerDataLinkKSEF builds the record that the visualisation window
 * needs to offer a transaction confirmation.
 */
#include "ksef/exchange/ui/ksefOknaWymiany.h"

#include "core/woxDefs.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ui/FakturaKSEF.h"
#include "ksef/exchange/ui/FakturyKSEF.h"
#include "ksef/exchange/ui/FakturyKSEF_Powiazania.h"
#include "ksef/exchange/ui/FakturyKSEF_archiwalne.h"
#include "ksef/exchange/ui/MojeFakturyKSEF.h"
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"
#include "ksef/exchange/ui/WeryfikacjaFakturyKSEF.h"
#include "ksef/exchange/ui/WizualizacjaFakturyKsefXML.h"
#include "ksef/exchange/ui/XML.h"
#include "registers/algoKSEF.h"

#include <QVBoxLayout>

#include <exception>

// Does not check the metadata; that happens when the confirmation is opened. Faktura may be null,
// and the record then has no linked document.
TNumerDataLinkKSEF NumerDataLinkKSEF(const TMetadaneFaktury& Metadane, const TFakturaKSEF* Faktura)
{
    TNumerDataLinkKSEF r;
    r.Metadane = Metadane;
    // the link rests on the hash, the date and the seller's NIP: an invoice still without its
    // KSeF number (sent offline) has one too
    r.Link = TNumerKSEF::LinkWeryfikacyjny(Metadane.NipSprzedawcy, Metadane.DataWystawienia, Metadane.SkrotFaktury);
    r.Dokument = Faktura ? Faktura->GetDokumentPowiazany() : nullptr;
    return r;
}

// The parent owns the result. Plain widget flags turn the dialog into a child area, so isWindow()
// is false and Escape does not close it. The caller places it in a layout.
TeWizualizacjaFakturyKsefXML* WizualizacjaWPanelu(QWidget* Rodzic)
{
    auto* w = new TeWizualizacjaFakturyKsefXML(Rodzic);
    w->setWindowFlags(Qt::Widget);
    w->SetBorderWidth(0);
    return w;
}

void PokazWPanelu(QWidget* Panel, TeWizualizacjaFakturyKsefXML* Wizualizacja, const TNumerDataLinkKSEF& Rec,
                  const std::function<TXMLFaktura()>& Faktura)
{
    try {
        Wizualizacja->SetNumerDataLink(Rec);
        // The invoice is fetched through a function so that loading happens inside the try: a
        // document that cannot be read hides the panel instead of raising in the caller's list.
        Wizualizacja->SetFaktura(Faktura());
        Panel->show();
        Wizualizacja->Renderuj();
    } catch (const std::exception&) {
        Panel->hide();
    }
}

void ZarejestrujOknaWymianyKSEF()
{
    ZarejestrujOknoFakturKSEF();
    ZarejestrujOknoFakturyKSEF();
    ZarejestrujOknoMoichFakturKSEF();
    ZarejestrujOknoPowiazanKSEF();
    ZarejestrujOknoArchiwumKSEF();
    FakturaKSEFHooks.PokazWizualizacje = [](const TMetadaneFaktury& m, const QString& xml, TFakturaKSEF* f) {
        TeWizualizacjaFakturyKsefXML::Pokaz(LoadFakturaXML(xml), NumerDataLinkKSEF(m, f));
    };
    FakturaKSEFHooks.PokazXML = [](const QString& xml) { TeXML::PokazTekst(xml, QStringLiteral("Podgląd XML")); };
    // Returned as a bare QWidget; the PokazFakture hook below casts it back.
    PlikiKSEFHooks.UtworzWizualizacje = [](QWidget* rodzic) -> QWidget* { return WizualizacjaWPanelu(rodzic); };
    PlikiKSEFHooks.PokazFakture = [](QWidget* okno, const QString& numer, const TXMLFaktura& f) {
        // A null or a widget of another class gives null here, and the call does nothing.
        auto* w = qobject_cast<TeWizualizacjaFakturyKsefXML*>(okno);
        if (!w)
            return;
        TNumerDataLinkKSEF rec;
        // Only the number is filled in. It names the proposed PDF, but with no link set
        // PotwierdzenieClick refuses the confirmation.
        rec.Metadane.NumerKSEF = numer;
        w->SetNumerDataLink(rec);
        w->SetFaktura(f);
    };
    PlikiKSEFHooks.PokazPlikXML = [](const QString& plik) { return TeXML::PokazPlik(plik, QStringLiteral("Podgląd XML")); };
    PlikiKSEFHooks.PokazTekstXML = [](const QString& tekst) { return TeXML::PokazTekst(tekst); };
    // Pokaz raises on incomplete metadata and nothing catches it here, so the hook's caller has
    // to.
    MetadaneKSEFHooks.PotwierdzenieTransakcji = [](const TMetadaneFaktury& m) { TeWeryfikacjaFakturyKSEF::Pokaz(m); };
    MetadaneKSEFHooks.ZapytanieMetadanych = [](int podmiot, int srodowisko) {
        return TePobierzMetadaneFakturKSEF::Pokaz(podmiot, srodowisko);
    };
}
