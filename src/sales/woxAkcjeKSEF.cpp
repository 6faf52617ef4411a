/*
 * Serves the KSeF actions of one sales invoice, most of which start from its metadata or from its
 * freshly built FA(3) text. MetadaneKSEF picks the source of the metadata and LinkKSEF turns them
 * into the verification link, on which the confirmation and the notification depend.
 * XmlKSEFFaktury feeds the preview and the visualisation and refuses aloud, while
 * DaneWizualizacjiKSEF builds the same text quietly and answers false instead. Windows are reached
 * through hooks that may be empty, so each is tested before it is called.
 */
#include "sales/woxAkcjeKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "core/woxLiczby.h"
#include "core/woxRun.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxWysylkaKSEF.h"
#include "store/WoxGenericList.h"

#include <QDir>

namespace {

const QString crlfKSEF = QStringLiteral("\r\n");
constexpr int srodowiskoAkcjiPROD = 1;
constexpr quint8 folderPodmiot1 = 34;

void odmowaPozaKSEF(TFaktura& d)
{
    if (!d.MaBycKSEF())
        MsgErrorAbortJoin({QStringLiteral("To nie jest faktura w typie KSEF."), crlfKSEF, d.Numer()});
}

// The confirmation page of the KSeF invoice exchange; without it the link at least is given,
// so that the user can verify the invoice in a browser.
void stronaPotwierdzenia(const TMetadaneFaktury& m)
{
    // An empty hook must be stopped here, because calling an empty std::function throws. The
    // metadata may still be unable to make a link; then its heading and line break are blanked
    // too, so the box does not announce a link that is not there.
    if (!MetadaneKSEFHooks.PotwierdzenieTransakcji) {
        const QString link = TNumerKSEF::LinkWeryfikacyjny(m.NipSprzedawcy, m.DataWystawienia, m.SkrotFaktury);
        MsgErrorAbortJoin({QStringLiteral("Potwierdzenie transakcji KSEF nie jest dostępne w tej wersji programu."),
                           link.isEmpty() ? QString() : crlfKSEF,
                           link.isEmpty() ? QString() : QStringLiteral("Link do weryfikacji faktury w KSEF:"), link});
    }
    MetadaneKSEFHooks.PotwierdzenieTransakcji(m);
}

void otworzFolder(const QString& folder)
{
    // mkpath makes missing parent folders as well and leaves an existing folder alone, so it can
    // run before every opening.
    QDir().mkpath(folder);
    if (!ShellOpen(folder))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę otworzyć folderu"), folder});
}

} // namespace

TMetadaneFaktury MetadaneKSEF(TFaktura& dokument)
{
    TMetadaneFaktury m;
    // The metadata row wins over the linked record even when both exist. dynamic_cast gives null
    // both for a missing record and for one of another type, and then the metadata stay empty,
    // which callers notice only through an empty link.
    if (TMetaFaktura* w = MetaFakturaKSEF(dokument))
        w->GetMetadane(m);
    else if (auto* r = dynamic_cast<TFakturaKSEF*>(dokument.FakturaKSEF()))
        r->GetMetadane(m);
    return m;
}

QString LinkKSEF(TFaktura& dokument)
{
    const TMetadaneFaktury m = MetadaneKSEF(dokument);
    return TNumerKSEF::LinkWeryfikacyjny(m.NipSprzedawcy, m.DataWystawienia, m.SkrotFaktury);
}

QByteArray XmlKSEFFaktury(TFaktura& dokument)
{
    // Refusing before the build keeps a document outside KSeF from reaching the builder at all.
    odmowaPozaKSEF(dokument);
    const TXMLFaktura root = BudujXMLKSEF(dokument, false);
    // The builder has already reported why it failed, so the action is cancelled without a second
    // box.
    if (!root.Przypisany())
        AbortMsg();
    return root.Xml();
}

void PokazXMLKSEF(TFaktura& dokument)
{
    // The text is built before the hook is tested, so an invoice of the wrong type gets that
    // refusal first, even when the preview is not available either.
    const QByteArray xml = XmlKSEFFaktury(dokument);
    if (!FakturaKSEFHooks.PokazXML)
        FunkcjaNiedostepna(QStringLiteral("Podgląd XML"));
    FakturaKSEFHooks.PokazXML(QString::fromUtf8(xml));
}

void WizualizacjaKSEF(TFaktura& dokument)
{
    const QByteArray xml = XmlKSEFFaktury(dokument);
    if (!FakturaKSEFHooks.PokazWizualizacje)
        FunkcjaNiedostepna(QStringLiteral("Wizualizacja faktury KSEF"));
    FakturaKSEFHooks.PokazWizualizacje(MetadaneKSEF(dokument), QString::fromUtf8(xml), nullptr);
}

bool DaneWizualizacjiKSEF(TFaktura& dokument, QByteArray& xml, TMetadaneFaktury& metadane)
{
    // Both results are emptied first, so after a false answer the caller cannot go on showing the
    // text of the previously chosen invoice.
    xml.clear();
    metadane = TMetadaneFaktury();
    try {
        // The type is tested here and not through XmlKSEFFaktury, which would open a message box
        // while the user merely moves along the list.
        if (!dokument.MaBycKSEF())
            return false;
        const TXMLFaktura root = BudujXMLKSEF(dokument, true);
        if (!root.Przypisany())
            return false;
        xml = root.Xml();
        // Metadata are read only after the text is built, so a failed build leaves them empty.
        metadane = MetadaneKSEF(dokument);
        return !xml.isEmpty();
    } catch (const std::exception&) {
        xml.clear();
        return false;
    }
}

QString ZapiszXMLKSEFDoPliku(TFaktura& dokument)
{
    // The seller must be the company the KSeF profile stands for; without a profile (the
    // taxpayer application needs none) the own company's NIP stands in.
    QString nip;
    // The profile's NIP comes first even when an own company is set. With neither, nip stays empty
    // and goes to the check like that.
    if (TProfilKSEF* profil = ProfilKSEFFirmy())
        nip = profil->NIP();
    else if (TUzytkownik* u = DomyslnyUzytkownik())
        nip = u->Dane()->NIP();
    // A failed check ends the action: no file is offered for an invoice KSeF would refuse; a
    // schema failure shows the validator's own result, with its details and hints.
    if (!SprawdzPrzedWysylka(dokument, nip, false))
        return QString();
    // This is the second gate, after the pre-send check: the document is validated before the
    // dialog opens, so the user is not asked for a path that would then go unused.
    const TWynikWalidatorFA3 wynik = WalidujDokumentFA3(dokument);
    if (!wynik.Poprawny) {
        TwoxWalidatorFA3::PokazWynik(wynik);
        AbortMsg();
    }
    const QString propozycja = QDir(FolderPodmiot1(true)).filePath(NazwaPlikuKSEF(dokument) + QStringLiteral(".xml"));
    QString plik;
    SaveAsDialog(QStringLiteral("Zapisz XML tej faktury"), propozycja, QStringLiteral("Pliki XML|*.xml"), false, false, plik);
    // The text is built again for writing once the path is known; a failed build leaves before
    // SaveToFile, so no file is written.
    const TXMLFaktura root = BudujXMLKSEF(dokument, false);
    if (!root.Przypisany())
        AbortMsg();
    try {
        root.SaveToFile(plik);
    } catch (const Exception& e) {
        MsgErrorAbortJoin({e.Message()});
    }
    return plik;
}

void PotwierdzenieKSEF(TFaktura& dokument)
{
    // The link serves only as a test here; the page gets the metadata, read anew from the same
    // source.
    if (LinkKSEF(dokument).isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Dla tej faktury nie mogę wygenerować potwierdzenia transakcji z kodem QR."), crlfKSEF,
                           dokument.Numer(), dokument.NumerFakturyKSEF()});
    stronaPotwierdzenia(MetadaneKSEF(dokument));
}

void WeryfikacjaKSEF(TFaktura& dokument)
{
    TMetadaneFaktury m;
    // The choice of source from MetadaneKSEF is repeated because that function returns empty
    // metadata when there is no source, and here this case needs its own advice. Unlike
    // PotwierdzenieKSEF, a source is enough to go on, even if its metadata make no link.
    if (TMetaFaktura* w = MetaFakturaKSEF(dokument)) {
        w->GetMetadane(m);
    } else if (auto* r = dynamic_cast<TFakturaKSEF*>(dokument.FakturaKSEF())) {
        r->GetMetadane(m);
    } else {
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwa weryfikacja tej faktury."), crlfKSEF,
                           QStringLiteral("Najpierw musi mieć uzupełnione metadane. Przejdź do modułu MOJE FAKTURY KSEF i pobierz "
                                          "potrzebne dane.")});
    }
    stronaPotwierdzenia(m);
}

QString TematPowiadomieniaKSEF(TFaktura& dokument)
{
    return JoinScalarValues({QStringLiteral("Faktura"), dokument.Numer(), QStringLiteral("jest już dostępna w KSEF")});
}

QString TrescPowiadomieniaKSEF(TFaktura& dokument)
{
    const Currency brutto = dokument.SumaWalutowaStawek().Brutto;
    // Joined parts are separated by a space, so the full stop is attached to the currency code and
    // to the KSeF number beforehand; otherwise "PLN." would come out as "PLN .". The amount is the
    // gross total in the document's currency, with two decimals.
    return JoinScalarValues({QStringLiteral("Dzień dobry,"), QStringLiteral("W dniu"), DateTextNZ(dokument.DataWystawienia()),
                             QStringLiteral("wystawiliśmy fakturę numer"), dokument.Numer(), QStringLiteral("na kwotę"),
                             CurrToDotText(2, brutto), QString(dokument.KodWaluty() + QLatin1Char('.')), crlfKSEF,
                             QStringLiteral("Faktura została przesłana do KSEF i otrzymała numer"),
                             QString(dokument.NumerFakturyKSEF() + QLatin1Char('.')), crlfKSEF,
                             QStringLiteral("Zgodnie z art. 106gb ust. 1 ustawy o VAT, fakturę należy pobrać z KSEF."), crlfKSEF,
                             crlfKSEF, QStringLiteral("Link do weryfikacji faktury w KSEF:"), crlfKSEF, LinkKSEF(dokument)});
}

bool PowiadomienieKSEF(TFaktura& dokument)
{
    if (!dokument.MaBycKSEF())
        MsgErrorAbortJoin({QStringLiteral("Funkcja dostępna jest tylko dla faktur w typie KSEF.")});
    // The order of the tests goes from the type of the invoice to its data and then to the link,
    // so the user is told the first thing missing. The mail quotes both the KSeF number and the
    // link, so neither may be absent when the text is made.
    if (!MaPelneDaneKSEF(dokument))
        MsgErrorAbortJoin({QStringLiteral("Powiadomienie o fakturze KSEF można wysłać dopiero po otrzymaniu pełnych danych z KSEF."),
                           crlfKSEF,
                           QStringLiteral("Pobierz nowe dane z KSEF w module MOJE FAKTURY KSEF. Upewnij się, że wszystkie faktury mają "
                                          "uzupełnione dane."),
                           QStringLiteral("Wtedy ta funkcja będzie aktywna.")});
    if (LinkKSEF(dokument).isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe przygotowanie obowiązkowego linku weryfikacyjnego faktury KSEF."), crlfKSEF,
                           QStringLiteral("Potrzebne są metadane. Faktura powinna być zsynchronizowana z KSEF w module MOJE FAKTURY "
                                          "KSEF albo FAKTURY KSEF.")});
    // Through the virtual mailing, so that the document's own question about KSeF invoices applies.
    TWoxCommonObject& obiekt = dokument;
    return obiekt.EnsurePdf2(TematPowiadomieniaKSEF(dokument), TrescPowiadomieniaKSEF(dokument), QString()) != nullptr;
}

QString FolderPodmiot1(bool utworz)
{
    // The date is taken at each call, so the path follows the current day and should not be kept
    // for later.
    return utworz ? TWoxFolder::GetPath(folderPodmiot1, Date()) : TWoxFolder::PathOf(folderPodmiot1, Date());
}

QString FolderProfiluAPIKSEF()
{
    TProfilKSEF* profil = ProfilKSEFFirmy();
    return profil ? profil->FolderSrodowiska(srodowiskoAkcjiPROD) : QString();
}

void PokazFolderPodmiot1()
{
    const QString folder = FolderPodmiot1(true);
    if (folder.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie ma folderu Podmiot1 tej firmy.")});
    otworzFolder(folder);
}

void PokazFolderProfiluAPIKSEF()
{
    // FolderProfiluAPIKSEF returns an empty text both without a profile and without a folder;
    // testing the profile separately lets each case give its own advice.
    if (!ProfilKSEFFirmy())
        MsgErrorAbortJoin({QStringLiteral("Firma nie ma profilu KSEF."), crlfKSEF,
                           QStringLiteral("Utwórz profil KSEF w module Moje faktury KSEF.")});
    const QString folder = FolderProfiluAPIKSEF();
    if (folder.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie ma folderu profilu API KSEF."), crlfKSEF,
                           QStringLiteral("Sprawdź, czy jest zainstalowany program woxKSEF.")});
    otworzFolder(folder);
}
