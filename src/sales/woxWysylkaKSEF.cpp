/*
 * Prepares invoices for KSeF and brings their KSeF numbers back. Sending here means writing the
 * invoice's XML to the profile's OUTBOX folder and blocking the invoice: checks run first, then
 * the login test and the user's consent, and only then are the file and the block made. The way
 * back looks the invoice up in the stored metadata, by number and both parties, and if it is
 * absent asks KSeF for it before copying the number into the invoice. The functions at the end
 * only classify invoices for the tabs and describe a folder.
 */
#include "sales/woxWysylkaKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "sales/woxEdytorFaktury.h"
#include "store/woxBazaX1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

const QString crlfWysylki = QStringLiteral("\r\n");
// The one environment used for the login test, the OUTBOX folder and the metadata search; they
// have to agree, or the login checked would not belong to the folder written.
constexpr int srodowiskoPROD = 1;

// The pre-send checks; the first failure raises its message (not yet shown). Without
// walidacja the schema check is left to the caller.
void sprawdzWysylke(TFaktura& d, const QString& nipProfilu, bool walidacja)
{
    // The cheap tests on the invoice's own state come first and the schema validation last, since
    // it has to go through the whole document.
    if (!d.MaBycKSEF())
        AbortMsg(QStringLiteral("Faktura nie jest typie KSEF."));
    if (d.DataGodzinaWysylkiDoKSEF() != 0)
        AbortMsg(QStringLiteral("Faktura została już oznaczona jako wysyłana."));
    if (!d.NumerFakturyKSEF().isEmpty())
        AbortMsg(QStringLiteral("Faktura już ma numer KSEF."));
    // Both sides are cut to whole days, so an invoice stamped earlier today is not refused for its
    // hour.
    if (std::floor(d.DataWystawienia()) < std::floor(Date()))
        AbortMsg(QStringLiteral("Faktura powinna mieć dzisiejszą datę wystawienia."));
    const QString nip = d.Sprzedawca()->NIP();
    // The empty test is needed because two NIPs without digits would otherwise compare as equal.
    if (OnlyDigits(nip).isEmpty() || OnlyDigits(nip) != OnlyDigits(nipProfilu))
        AbortJoin({QStringLiteral("Faktura ma wystawcę niezgodnego z profilem KSEF. Wystawca:"), nip,
                   QStringLiteral("- profil KSEF jest dla"), nipProfilu});
    if (!walidacja)
        return;
    const TWynikWalidatorFA3 w = WalidujDokumentFA3(d);
    if (!w.Poprawny)
        AbortJoin({QStringLiteral("Walidator wskazuje błędy."), w.Bledy,
                   QString(QLatin1Char('(') + w.BledneElementy + QLatin1Char(')'))});
}

// Compares digits only, so "PL 123-45" equals "12345". A NIP without digits matches nothing, not
// even another empty one.
bool tenSamNIP(const QString& a, const QString& b)
{
    const QString da = OnlyDigits(a);
    return !da.isEmpty() && da == OnlyDigits(b);
}

} // namespace

// Answers nullptr without a default user, so callers must test the result before using the
// profile.
TProfilKSEF* ProfilKSEFFirmy()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    return u ? TProfilKSEF::ProfilUzytkownika(u, false) : nullptr;
}

// Turns the exception of the first failed check into messages and false, so callers can simply
// stop. Only Exception is caught; other types pass through.
bool SprawdzPrzedWysylka(TFaktura& dokument, const QString& nipProfilu, bool walidacja)
{
    try {
        sprawdzWysylke(dokument, nipProfilu, walidacja);
        return true;
    } catch (const Exception& e) {
        MsgErrorJoin({e.Message()});
        MsgInfoJoin({QStringLiteral("Wysyłka faktury"), dokument.Numer(), QStringLiteral("nie jest możliwa."), crlfWysylki,
                     e.Message()});
        return false;
    }
}

// The path depends only on the folder and the invoice's file name. Both the test for an earlier
// save and the save itself use it, which is how a second save of the same invoice is noticed.
QString PlikOUTBOX(TFaktura& dokument, const QString& folderOutbox)
{
    return QDir(folderOutbox).filePath(NazwaPlikuKSEF(dokument) + QStringLiteral(".xml"));
}

// Runs from tests without side effects to lasting changes: checks, folder, existing file, login,
// question, XML, file, block. Until the folder is made nothing has been written, so a refusal at
// any earlier step needs no undoing. False means a failed check or a refused question; the other
// obstacles end in an abort.
bool ZapiszDoWyslaniaKSEF(TFaktura& dokument, TProfilKSEF& profil, const QString& folderOutbox)
{
    // A failed check ends the save: nothing is written and the invoice stays unlocked.
    if (!SprawdzPrzedWysylka(dokument, profil.NIP()))
        return false;
    if (folderOutbox.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie ma folderu OUTBOX profilu KSEF."), crlfWysylki,
                           QStringLiteral("Sprawdź, czy jest zainstalowany program woxKSEF.")});
    const QString plik = PlikOUTBOX(dokument, folderOutbox);
    // An existing file is never overwritten, as it may be waiting to be sent.
    if (QFileInfo::exists(plik))
        MsgErrorAbortJoin({QStringLiteral("Faktura już jest zapisana w folderze OUTBOX."), crlfWysylki, plik});
    TStatusPolaczeniaProfiluKSEF stan;
    profil.GetTokeny(srodowiskoPROD, stan);
    // The sender needs the login to last: an hour of the refresh token left, as the profile counts it.
    if (!stan.Zalogowany || stan.ref.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Wysyłka faktury do KSEF wymaga zalogowania się w programie woxKSEF."), crlfWysylki,
                           QStringLiteral("Nie widzę, żebyś był prawidłowo zalogowany."), crlfWysylki,
                           QStringLiteral("Trzeba zarejestrować token KSEF w programie woxKSEF i zalogować się do KSEF.")});
    if (!MsgAskJoin({QStringLiteral("Czy zapisać tę fakturę do wysłania do KSEF?"), crlfWysylki,
                     QStringLiteral("Faktura zostanie zablokowana i nie będzie mogła być w żaden sposób zmieniona."),
                     QStringLiteral("Faktura będzie zapisana w folderze OUTBOX. Wyślesz ją w programie woxKSEF."), crlfWysylki,
                     plik},
                    true))
        return false;
    // The XML is built before the folder is touched, so a document that yields no root leaves no
    // file behind.
    TXMLFaktura root = BudujXMLKSEF(dokument, false);
    if (!root.Przypisany())
        AbortMsg();
    QDir().mkpath(folderOutbox);
    // The file is saved before the invoice is blocked: if saving throws, the invoice can still be
    // edited.
    root.SaveToFile(plik);
    // Lock and Unlock must stay paired, so an exception from either setter unlocks the invoice
    // before it is passed on. The flag and its time are set within one pair.
    dokument.Lock();
    try {
        dokument.SetZablokowana(true);
        dokument.SetDataBlokady(Now());
    } catch (...) {
        dokument.Unlock();
        throw;
    }
    dokument.Unlock();
    MsgInfoJoin({QStringLiteral("Faktura została zapisana i zablokowana. Trzeba ją wysłać do KSEF przez program woxKSEF."),
                 crlfWysylki, QStringLiteral("Gdy uruchomisz program woxKSEF, zobaczy tę fakturę automatycznie."), crlfWysylki,
                 QStringLiteral("Po jakimś czasie, gdy faktura zostanie przetworzona, wykonaj synchronizację w module Moje faktury KSEF."),
                 crlfWysylki, plik});
    return true;
}

// Uses the company's own profile and its OUTBOX folder. The abort does not return, which the
// dereference of profil below relies on.
bool ZapiszDoWyslaniaKSEF(TFaktura& dokument)
{
    TProfilKSEF* profil = ProfilKSEFFirmy();
    if (!profil)
        MsgErrorAbortJoin({QStringLiteral("Firma nie ma profilu KSEF."), crlfWysylki,
                           QStringLiteral("Utwórz profil KSEF w module Moje faktury KSEF.")});
    return ZapiszDoWyslaniaKSEF(dokument, *profil, profil->FolderOUTBOX(srodowiskoPROD));
}

// Finds the metadata record of an invoice. The company's role chooses the store: 1 when its NIP is
// the seller's, 2 when it is the buyer's. The seller is tested first, so an invoice with the
// company on both sides is sought in store 1. Answers nullptr without a default user, when the
// company is neither party, or when the invoice has no number.
TMetaFaktura* MetaFakturaKSEF(TFaktura& dokument)
{
    TUzytkownik* u = DomyslnyUzytkownik();
    if (!u)
        return nullptr;
    const QString nipFirmy = u->Dane()->NIP();
    const QString nipSprzedawcy = dokument.Sprzedawca()->NIP();
    const QString nipNabywcy = dokument.Nabywca()->NIP();
    int podmiot = 0;
    if (tenSamNIP(nipSprzedawcy, nipFirmy))
        podmiot = 1;
    else if (tenSamNIP(nipNabywcy, nipFirmy))
        podmiot = 2;
    TBazaX1* baza = podmiot ? BazaMetaFakturKSEF(podmiot) : nullptr;
    if (!baza || dokument.Numer().isEmpty())
        return nullptr;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* w = dynamic_cast<TMetaFaktura*>(baza->GetItem(i));
        // The invoice number must be identical, letter case and blanks included; deleted records
        // are passed over.
        if (!w || w->GetUsuniety() || w->numerFa() != dokument.Numer())
            continue;
        if ((tenSamNIP(w->nipSprzedawcy(), nipSprzedawcy) || tenSamNIP(w->idNabywcy(), nipSprzedawcy)) &&
            tenSamNIP(w->idNabywcy(), nipNabywcy))
            return w;
    }
    return nullptr;
}

bool MaMetadaneKSEF(TFaktura& dokument) { return MetaFakturaKSEF(dokument) != nullptr; }

// Aborts when there is no metadata, so call it after MaMetadaneKSEF has answered true or be ready
// for the exception.
void UzupelnijZMetadanych(TFaktura& dokument)
{
    TMetaFaktura* w = MetaFakturaKSEF(dokument);
    if (!w)
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem metadanych dla faktury"), dokument.Numer()});
    TMetadaneFaktury m;
    w->GetMetadane(m);
    UstawDaneKSEF(dokument, m);
}

bool WyszukajFaktureWKSEF(TFaktura& dokument)
{
    TProfilKSEF* profil = ProfilKSEFFirmy();
    if (!profil)
        MsgErrorAbort(QStringLiteral("Firma nie ma profilu KSEF."));
    TGoToKsefResult wynik;
    // The search covers a few days around the issue date, the later limit passed first: for an
    // invoice of the 10th, the 12th and the 9th.
    const TDateTime dzien = std::floor(dokument.DataWystawienia());
    TGotoKSEF::PobierzMetadaneFaktur(1, srodowiskoPROD, wynik, dokument.Numer(), dzien + 2, dzien - 1, profil);
    if (!wynik.Sukces)
        MsgErrorJoin({QStringLiteral("Nie udało się wyszukać faktury w KSEF."), crlfWysylki, TGotoKSEF::OpisWyniku(wynik)});
    // True says only that the query succeeded, not that the invoice was found; UzupelnijNumerKSEF
    // therefore looks into the metadata again.
    return wynik.Sukces;
}

// Every refusal inside is raised as an exception and shown by the one handler at the end, which
// answers false. szukaj replaces the KSeF search when given; an empty function means
// WyszukajFaktureWKSEF.
bool UzupelnijNumerKSEF(TFaktura& dokument, const std::function<bool(TFaktura&)>& szukaj)
{
    try {
        if (!dokument.MaBycKSEF())
            AbortMsg(QStringLiteral("Faktura nie jest w trybie KSEF."));
        if (MaPelneDaneKSEF(dokument))
            AbortMsg(QStringLiteral("Faktura już ma kompletne dane KSEF."));
        // The stored metadata is tried first because a search in KSeF is limited per hour; the
        // user is asked before one is spent.
        if (!MaMetadaneKSEF(dokument)) {
            if (!MsgAskJoin({QStringLiteral("Nie widzę tej faktury w dostępnych metadanych. Czy chcesz wyszukać ją indywidualnie w KSEF po numerze faktury?"),
                             crlfWysylki, QStringLiteral("Faktura"), dokument.Numer(), crlfWysylki,
                             QStringLiteral("Ostrzeżenie: KSEF limituje wyszukiwanie do 20 razy na godzinę.")}))
                AbortMsg(QStringLiteral("Nie mam danych tej faktury."));
            const bool znaleziona = szukaj ? szukaj(dokument) : WyszukajFaktureWKSEF(dokument);
            if (!znaleziona || !MaMetadaneKSEF(dokument))
                MsgErrorAbortJoin({QStringLiteral("Wyszukiwanie faktury po numerze"), dokument.Numer(),
                                   QStringLiteral("w KSEF nie powiodło się."),
                                   QStringLiteral("Możesz jeszcze poszukać tej konkretnej faktury używając Aplikacji Podatnika.")});
        }
        UzupelnijZMetadanych(dokument);
        MsgInfoJoin({QStringLiteral("Dopisałem do faktury numer KSEF."), crlfWysylki, QStringLiteral("Faktura:"), dokument.Numer(),
                     QStringLiteral("z"), DateTextNZ(dokument.DataWystawienia()), crlfWysylki, QStringLiteral("Numer KSEF"),
                     dokument.NumerFakturyKSEF(), QStringLiteral("nadany"), DateTextNZ(dokument.DataNumeruKSEF())});
        return true;
    } catch (const Exception& e) {
        MsgInfoJoin({QStringLiteral("Nie mogę uzupełnić danych KSEF tej faktury."), crlfWysylki, e.Message(), crlfWysylki,
                     QStringLiteral("Faktura"), dokument.Numer(), QStringLiteral("z"), DateTextNZ(dokument.DataWystawienia())});
        return false;
    }
}

QString OpisFolderu(const QString& folder, const QString& nazwa)
{
    const QDir dir(folder);
    // The empty test is separate because QDir takes an empty path as the current directory, which
    // does exist.
    if (folder.isEmpty() || !dir.exists())
        return JoinScalarValues({folder, QStringLiteral("- nie istnieje")});
    // Counts the XML files lying directly in the folder; subfolders are not searched.
    const qint64 ile = dir.entryList({QStringLiteral("*.xml")}, QDir::Files).size();
    return JoinScalarValues({nazwa.isEmpty() ? folder : nazwa, QStringLiteral("·"), ile,
                             PluralForm(ile, QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików")),
                             QStringLiteral("XML")});
}

// Drafts belong to no tab, not even the default one that takes everything else.
bool PasujeDoZakladkiKSEF(const TFaktura& dokument, int zakladka)
{
    if (dokument.Brudnopis())
        return false;
    const bool ksef = dokument.MaBycKSEF();
    const bool maNumer = !dokument.NumerFakturyKSEF().isEmpty();
    switch (zakladka) {
    case zkTypKSEF:
        return ksef;
    case zkDoWyslania:
        // An invoice marked as sent by hand leaves this tab even without a KSeF number, unless
        // TrzebaWyslacDoKSEF still asks for it.
        return ksef && ((!maNumer && !dokument.WyslanaRecznie()) || dokument.TrzebaWyslacDoKSEF());
    case zkJuzWyslane:
        // A number counts as sent only together with its date; the mark of sending by hand is
        // enough without either.
        return ksef && ((dokument.DataNumeruKSEF() != 0 && maNumer) || dokument.WyslanaRecznie());
    case zkPozaKSEF:
        return !ksef;
    default:
        return true;
    }
}

// Whether sending can be offered at all, without messages or validation. Whole days are compared:
// on the 10th, invoices issued on the 9th or later qualify, provided no sending time is recorded.
bool WysylkaKSEFDostepna(const TFaktura& dokument)
{
    return dokument.MaBycKSEF() && std::floor(Date()) - 1 <= std::floor(dokument.DataWystawienia()) &&
           dokument.DataGodzinaWysylkiDoKSEF() == 0;
}
