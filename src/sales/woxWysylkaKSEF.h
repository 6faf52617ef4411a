#pragma once
// A sales invoice's road to KSeF: the checks before sending, writing its FA(3) into the outbox
// folder of the own company's KSeF profile (the separate sender picks it up there) and locking
// it, finding its metadata row afterwards and taking the KSeF number and times from it.
//
// Refusals go through the message box; the list window only picks the invoice and calls these.
#include "core/woxTypes.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"

#include <QString>
#include <functional>

class TFaktura;
class TMetaFaktura;
class TProfilKSEF;
struct TMetadaneFaktury;

// The KSeF profile of the default user (nullptr when there is none; none is made here).
TProfilKSEF* ProfilKSEFFirmy();

// The pre-send checks in their order; the first failure shows its error and then the summary
// "Wysyłka faktury <numer> nie jest możliwa." in the information box. False on a failure.
// nipProfilu: the NIP of the own company's KSeF profile.
bool SprawdzPrzedWysylka(TFaktura& dokument, const QString& nipProfilu, bool walidacja = true);

// The outbox file of the invoice: folder, "/", NazwaPlikuKSEF, ".xml".
QString PlikOUTBOX(TFaktura& dokument, const QString& folderOutbox);

// Saves the invoice for sending: the checks (a failed one ends the save), the existing file,
// the profile's production login, the question, the FA(3) file, the lock. True when written.
bool ZapiszDoWyslaniaKSEF(TFaktura& dokument, TProfilKSEF& profil, const QString& folderOutbox);
// The same with the default user's profile and its production outbox folder.
bool ZapiszDoWyslaniaKSEF(TFaktura& dokument);

// ---- Metadata ----
// The row of the invoice in the sales metadata (the own company sells) or the purchase
// metadata (it buys); NIPs are compared by their digits, so "526-587-76-35" and "5265877635"
// are the same company. nullptr when there is none.
TMetaFaktura* MetaFakturaKSEF(TFaktura& dokument);
bool MaMetadaneKSEF(TFaktura& dokument);
// MaPelneDaneKSEF, ZgodnaZMetadanymi and UstawDaneKSEF come with the metadata stores.
// From the metadata row; without one the error and the silent cancel.
void UzupelnijZMetadanych(TFaktura& dokument);

// Searches KSeF's sales metadata of the production environment for the invoice's number, from
// the day before to the day after its issue date, with the own company's profile; the rows
// found are stored by the query. True when the query succeeded.
bool WyszukajFaktureWKSEF(TFaktura& dokument);

// "Uzupełnij numer KSEF" of the invoice list. szukaj runs the search by number in KSeF (it
// stores the rows it finds); empty, the search above runs. Every failure ends in
// the information box "Nie mogę uzupełnić danych KSEF tej faktury."; true when completed.
bool UzupelnijNumerKSEF(TFaktura& dokument, const std::function<bool(TFaktura&)>& szukaj = {});

// "Name · 12 plików XML" for an existing folder (the folder itself when name is empty), else
// "<folder> - nie istnieje".
QString OpisFolderu(const QString& folder, const QString& nazwa);

// ---- The invoice list's KSeF tabs ----
// The tabs "wszystkie", "typ KSEF", "do wysłania", "już wysłane", "poza KSEF" in their order.
enum TZakladkaKSEF { zkWszystkie = 0, zkTypKSEF, zkDoWyslania, zkJuzWyslane, zkPozaKSEF };
// Whether the tab lists the document; a draft is never listed.
bool PasujeDoZakladkiKSEF(const TFaktura& dokument, int zakladka);
// "Wyślij do KSEF" on a row: a KSeF invoice issued yesterday or later and never sent.
bool WysylkaKSEFDostepna(const TFaktura& dokument);
