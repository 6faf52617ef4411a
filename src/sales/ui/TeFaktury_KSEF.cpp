// The invoice list's actions around the KSeF form of an invoice: its XML shown, visualised and
// saved, the KSeF folders, the verification page, the notification mail and the embedded
// visualisation of the chosen row. The work is done by the invoice's KSeF operations.
#include "sales/ui/TeFaktury.h"

#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "sales/woxAkcjeKSEF.h"
#include "store/woxBazaX1.h"

#include <QMenu>
#include <QToolButton>

namespace {

// A refusal was shown by the operation already and only stops the action.
void akcjaKSEFListy(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
}

} // namespace

void TeFaktury::zbudujMenuXML(QMenu* menu)
{
    auto pozycja = [this](QMenu* m, const QString& tekst, void (TeFaktury::*akcja)()) {
        connect(m->addAction(tekst), &QAction::triggered, this, [this, akcja] { (this->*akcja)(); });
    };
    QMenu* xml = menu->addMenu(QStringLiteral("XML"));
    pozycja(xml, QStringLiteral("Pokaż XML faktury KSEF"), &TeFaktury::PokazXMLKSEF);
    pozycja(xml, QStringLiteral("Zapisz XML tej faktury do pliku..."), &TeFaktury::ZapiszXMLDoPliku);
    pozycja(xml, QStringLiteral("Wizualizacja faktury KSEF"), &TeFaktury::WizualizacjaKSEF);
    xml->addSeparator();
    pozycja(xml, QStringLiteral("Pokaż folder Podmiot1"), &TeFaktury::FolderPodmiot1Click);
    pozycja(xml, QStringLiteral("Pokaż folder profilu API KSEF"), &TeFaktury::FolderProfiluAPIClick);
    menu->addSeparator();
    pozycja(menu, QStringLiteral("Moje faktury KSEF »"), &TeFaktury::MojeFakturyKSEF);
    menu->addSeparator();
    pozycja(menu, QStringLiteral("Potwierdzenie transakcji + weryfikacja w KSEF"), &TeFaktury::WeryfikacjaKSEF);
    pozycja(menu, QStringLiteral("Wyślij mailem powiadomienie o fakturze KSEF"), &TeFaktury::PowiadomienieKSEF);

    pmXML = new QMenu(bXML);
    pozycja(pmXML, QStringLiteral("Pokaż XML faktury KSEF"), &TeFaktury::PokazXMLKSEF);
    pozycja(pmXML, QStringLiteral("Zapisz XML do pliku..."), &TeFaktury::ZapiszXMLDoPliku);
    pmXML->addSeparator();
    pozycja(pmXML, QStringLiteral("Pokaż folder Podmiot1"), &TeFaktury::FolderPodmiot1Click);
    pozycja(pmXML, QStringLiteral("Pokaż folder profilu API KSEF"), &TeFaktury::FolderProfiluAPIClick);
    bXML->setMenu(pmXML);
    bXML->setPopupMode(QToolButton::MenuButtonPopup);
    connect(bXML, &QToolButton::clicked, this, [this] { PokazXMLKSEF(); });
}

void TeFaktury::pokazWizualizacje(TFaktura* f)
{
    bXML->setEnabled(f != nullptr);
    QByteArray xml;
    TMetadaneFaktury m;
    if (f && DaneWizualizacjiKSEF(*f, xml, m))
        pWiz->Pokaz(xml, m);
    else
        pWiz->Ukryj();
}

void TeFaktury::PokazXMLKSEF()
{
    akcjaKSEFListy([this] {
        ::PokazXMLKSEF(*WybranaDoPolecenia());
    });
}

void TeFaktury::WizualizacjaKSEF()
{
    akcjaKSEFListy([this] {
        ::WizualizacjaKSEF(*WybranaDoPolecenia());
    });
}

void TeFaktury::ZapiszXMLDoPliku()
{
    akcjaKSEFListy([this] {
        ZapiszXMLKSEFDoPliku(*WybranaDoPolecenia());
    });
}

void TeFaktury::FolderPodmiot1Click()
{
    akcjaKSEFListy([] { PokazFolderPodmiot1(); });
}

void TeFaktury::FolderProfiluAPIClick()
{
    akcjaKSEFListy([] { PokazFolderProfiluAPIKSEF(); });
}

void TeFaktury::WeryfikacjaKSEF()
{
    akcjaKSEFListy([this] {
        ::WeryfikacjaKSEF(*WybranaDoPolecenia());
    });
}

void TeFaktury::PowiadomienieKSEF()
{
    akcjaKSEFListy([this] {
        if (::PowiadomienieKSEF(*WybranaDoPolecenia()))
            Refill();
    });
}
