#pragma once
// What a sales invoice offers once it is on its way to KSeF: its KSeF metadata and the
// verification link made from them, the FA(3) XML shown, visualised or saved to a file, the
// transaction confirmation, the notification mail to the buyer, and the KSeF folders opened
// with the desktop's opener.
//
// Refusals go through the message box; the invoice list only picks the invoice and calls these.
// The KSeF windows themselves (visualisation, confirmation page, XML preview) come from the
// KSeF invoice exchange through its hooks; without one the action says it is not available.
#include "core/woxTypes.h"
#include "ksef/client/ksefMetadane.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TFaktura;

// ---- Metadata and link ----
// The invoice's KSeF metadata: from its metadata row, else from its linked KSeF invoice
// record, else all empty.
TMetadaneFaktury MetadaneKSEF(TFaktura& dokument);
// The KSeF verification link of those metadata; empty when they cannot make one.
QString LinkKSEF(TFaktura& dokument);

// ---- FA(3) ----
// The FA(3) text of a KSeF invoice ("To nie jest faktura w typie KSEF." for any other); a
// document that cannot be built was reported by the builder and cancels silently.
QByteArray XmlKSEFFaktury(TFaktura& dokument);
// "Pokaż XML faktury KSEF": the FA(3) text in the XML preview "Podgląd XML".
void PokazXMLKSEF(TFaktura& dokument);
// "Wizualizacja faktury KSEF": the visualisation window, modal, with the invoice's metadata.
void WizualizacjaKSEF(TFaktura& dokument);
// What the list's embedded visualisation shows for the invoice: its FA(3) text, built quietly,
// and its metadata. False (nothing to show) for an invoice not marked for KSeF or one whose
// FA(3) cannot be built; never raises.
bool DaneWizualizacjiKSEF(TFaktura& dokument, QByteArray& xml, TMetadaneFaktury& metadane);

// "Zapisz XML tej faktury do pliku...": the pre-send checks (a failed one ends the action), the
// Save-as dialog in the Podmiot1 folder, the FA(3) file. The invoice is not changed. The
// chosen path, or empty when a check failed.
QString ZapiszXMLKSEFDoPliku(TFaktura& dokument);

// ---- Confirmation and verification ----
// The invoice's transaction confirmation page; refused without a verification link.
void PotwierdzenieKSEF(TFaktura& dokument);
// "Potwierdzenie transakcji + weryfikacja w KSEF" of the list: the metadata row, else the
// linked KSeF invoice record, else the refusal "Nie jest możliwa weryfikacja tej faktury.".
void WeryfikacjaKSEF(TFaktura& dokument);

// ---- Notification of the buyer ----
QString TematPowiadomieniaKSEF(TFaktura& dokument);
QString TrescPowiadomieniaKSEF(TFaktura& dokument);
// "Wyślij mailem powiadomienie o fakturze KSEF": refused for an invoice outside KSeF, without
// complete KSeF data or without a link; otherwise the mail to the client with the link, made
// through the document's own mailing (which asks once about mailing a KSeF invoice). True
// when the mail was made.
bool PowiadomienieKSEF(TFaktura& dokument);

// ---- Folders ----
// Podmiot1: the identity's KSeF folder of today, where a file for the taxpayer application goes.
QString FolderPodmiot1(bool utworz);
// The production folder of the own company's KSeF profile; empty when there is none.
QString FolderProfiluAPIKSEF();
// Both are made when missing and opened with the desktop's opener; a folder that cannot be
// had or opened is reported.
void PokazFolderPodmiot1();
void PokazFolderProfiluAPIKSEF();
