#pragma once
// What the invoice editors decide without a window: the issue-date rule, the FA(3) check and
// the completion of a KSeF invoice and of a classic one, the line operations both editors share
// (hand-made line, catalogue, barcode, moving, warehouse link), the currency change with its
// price conversion, the additional-description entries, the settlement on the payments
// window's "Gotowe" and the texts of the booking formula window.
//
// Questions and refusals go through the message box; the windows only gather what the user
// typed and call these.
#include "core/woxRtti.h"
#include "core/woxTypes.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/woxWalidatorFA3.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TFaktura;
class TTowar;

// ---- Dates and numbers ----
// Refuses an issue date later than today with the error box and the silent cancel.
void SprawdzDateWystawienia(TDateTime data);
// "Numer faktury (KSeF/VAT/3/2026)" for a new document, else "Numer kolejny faktury:".
QString EtykietaNumeruKSEF(const TFaktura& dokument, bool nowy);

// ---- FA(3) ----
// The document's e-invoice text; a document without a number carries the next number of its
// series in the XML only. Raises the builder's error when the document cannot be written.
QByteArray XmlFA3Dokumentu(TFaktura& dokument);
// The same e-invoice as a tree (the XML preview shows it).
TXMLFaktura DrzewoFA3Dokumentu(TFaktura& dokument);
// The FA(3) check of the document (the same text as above).
TWynikWalidatorFA3 WalidujDokumentFA3(TFaktura& dokument);

// ---- Completion ----
// "Zapisz" of the KSeF editor after its apply step: the KSeF-number question, the FA(3) check
// and its question, the number of a new document with the sending mark for one issued today,
// and the stock update; zastosuj (the window's apply step) runs right after the first question.
// False when the user stopped at a question (the window stays open).
bool ZakonczFaktureKSEF(TFaktura& dokument, bool nowy, const std::function<void()>& zastosuj = {});
// "Gotowe" of the classic editor after the panels and texts are written: the document check and
// its question, a draft without number and date, the next number of a new one without number,
// the payment of a new settled document and the stock update. False when the user stopped.
bool ZakonczFaktureKlasyczna(TFaktura& dokument, bool nowy);
// Closing an editor without saving: a new document that already moved stock asks first, since
// its movements go with it. False when the user keeps the window open.
bool MoznaPrzerwacWystawianie(TFaktura& dokument, bool nowy);
// The document as it stands (its stored form), taken when an editor is filled and again when it
// closes without saving, to tell whether the user changed anything.
QByteArray StanDokumentu(const TFaktura& dokument);
// Closing an editor without saving (Esc, the window's cross): the stock question above, else,
// when the user changed the document, whether to drop the changes (default "Nie"). False when
// the window stays open.
bool MoznaZamknacBezZapisu(TFaktura& dokument, bool nowy, bool zmieniony);

// ---- Lines ----
// A hand-made line: made, appended, then edited; a cancelled editor takes it out again and
// frees it. klasyczny: quantity 1, unit "szt.", rate 0 on an export invoice and the intra-EU code
// on a WDT invoice. The line or nullptr.
TTowar* DodajPozycjeZReki(TFaktura& dokument, bool klasyczny);
// One line per chosen catalogue item, each through the line editor (cancelled ones dropped);
// usluga makes service lines. The number of lines added.
int DodajPozycjeZKatalogu(TFaktura& dokument, const QList<TTowar*>& towary, bool uslugi);
// What the barcode reader does with a code: empty or unknown codes open the picker (pokazWybor);
// a known item asks price and quantity (zapytaj: False on cancel) and adds a linked line
// without the line editor. The line added or nullptr.
struct TCzytnikPozycji {
    std::function<void()> PokazWybor;
    std::function<bool(const QString& tytul, Currency& cena, Currency& ilosc)> Zapytaj;
};
TTowar* DodajPozycjePoKodzie(TFaktura& dokument, const QString& kod, const TCzytnikPozycji& czytnik);
// Moves the line one place up (krok -1) or down (+1); the index it stands at afterwards (the
// same one when it cannot move).
int PrzesunPozycje(TFaktura& dokument, int indeks, int krok);
// Clears the line's warehouse link after the question; False when it was refused or declined.
bool UsunPowiazanieMagazynowe(TTowar& pozycja);

// ---- Currency ----
// Old rate over new rate (over 1 when the new one is 0).
Currency PrzelicznikKursu(Currency stary, Currency nowy);
// Takes the chosen currency, rate, day and table; when the factor is not 1 it asks whether to
// convert and on Yes multiplies every line's price by it, rounded to grosze.
void ZmienWaluteDokumentu(TFaktura& dokument, int waluta, Currency kurs, TDateTime dataKursu, const QString& tabela);
// The rate typed by hand: refused without a currency; stored without converting prices.
void UstawKursReczny(TFaktura& dokument, const QString& tabela, Currency kurs, TDateTime dataKursu);

// ---- Additional description (key=value lines) ----
// Raises the dialog's refusal for a wrong pair: "=" in either, or a trimmed length out of 1..255.
void SprawdzWpisOpisu(const QString& klucz, const QString& wartosc);
// Sets the key's value: an existing key is replaced in place, a new one appended.
void UstawWpisOpisu(QStringList& linie, const QString& klucz, const QString& wartosc);
// The key and value of one line (split at its first "=").
QPair<QString, QString> RozdzielWpisOpisu(const QString& linia);
// "12 z 255" and the share of 255 in percent, rounded half up.
QString LicznikOpisu(const QString& tekst);
int ProcentOpisu(const QString& tekst);

// ---- Payments ----
// "Gotowe" of the payments window: a document not yet settled whose total to pay (interest
// included) is zero becomes settled on the date of its latest payment (today without one) and
// the summary is shown. True when it was marked now.
bool RozliczPoWplatach(TFaktura& dokument);
// The caption of the editor's payments link.
QString EtykietaWplat(TFaktura& dokument);

// ---- Booking formula of a document ----
QString PlanKsiegowania(TFaktura& dokument);
// How the document's lines go to the book and to the VAT register, and where the document
// stands in both: the read-only rows of the classic editor's page "Księgi".
class TKsiegiFaktury : public TObject {
    WOX_CLASS(TKsiegiFaktury, TObject)
public:
    explicit TKsiegiFaktury(TFaktura* dokument = nullptr) : dokument_(dokument) {}
    // the lines' common kind: "brak pozycji", the kind's name or "różne"
    QString OpisKsiazka() const;
    QString OpisVAT() const;
    bool ZaksiegowanyPIT() const;
    Currency KwotaKsiegowaniaPIT() const;
    bool ZaksiegowanyVAT() const;
    Currency KwotaKsiegowaniaVAT() const;

private:
    TFaktura* dokument_;
};
QString FaktyczneZaksiegowanie(TFaktura& dokument);
// "Gotowe": the description and the two dates; with narzuc, every line takes the kinds given
// (a negative value leaves that kind as each line has it). The document is locked meanwhile.
struct TFormulaDokumentu {
    QString OpisZdarzenia;
    TDateTime InnaDataPIT = 0;
    TDateTime InnaDataVAT = 0;
    bool Narzuc = false;
    int Zakup = -1;
    int Ksiazka = -1;
    int VAT = -1;
};
void ZapiszFormuleDokumentu(TFaktura& dokument, const TFormulaDokumentu& formula);

