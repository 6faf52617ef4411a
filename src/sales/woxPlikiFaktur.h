#pragma once
// The files the invoice lists show beside each invoice: its PDF printout and its electronic
// copy (a PDF and an XML in the dated copy folder), the copy's verification, the preview pages
// of the prints lists, the list loaders of the prints, booking and draft windows, and the
// booking rows. Windows drive these; tests drive them without a display.
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"

#include <QList>
#include <QString>

#include <functional>

class TwoxTempList;

// One file beside an invoice, read when the row is drawn.
struct TPlikFaktury {
    bool Jest = false;
    TDateTime Zapis = 0;   // last write, local
    qint64 Rozmiar = 0;
};
TPlikFaktury CzytajPlikFaktury(const QString& sciezka);
// The grid texts of a file: the write date ("yyyy-mm-dd") and the size; both empty for no file.
QString DataPlikuTekst(const TPlikFaktury& p);
QString RozmiarPlikuTekst(const TPlikFaktury& p);

// The sales and advance invoices of the period and text filter, newest first; not owned.
void WczytajFakturyOkresu(TwoxTempList& lista, TDateTime od, TDateTime do_, const QString& szukaj);

// ---- Electronic copies ----
// The copy file of the invoice: the dated copy folder of its issue date and its export name
// cut at the first "."; the extension gets its leading "." when missing.
QString NazwaPlikuKopiiFaktury(TFaktura& f, const QString& rozszerzenie);
// Writes the copy's XML and PDF; false without writing for a KSeF-bound invoice. A failure is
// shown with the invoice's number and the path, and answers false.
bool ZapiszKopieFaktury(TFaktura& f);
// A copy file is current when it exists and its write time plus 5 seconds is not earlier than
// the invoice's last change.
bool KopiaAktualna(const QString& plik, TDateTime zmianaFaktury);

struct TWeryfikacjaKopii {
    int Sprawdzone = 0;
    int Brakujace = 0;
    int Nieaktualne = 0;
    int Zapisane = 0;
    int Bledy = 0;
};
// The count texts: "1 brakująca kopia", "3 kopie", zero "żadnych brakujących kopii".
QString LiczbaBrakujacychKopii(int n);
QString LiczbaKopii(int n);
QString LiczbaFakturWeryfikacji(int n);
// Verifies the copies of the invoices: missing ones are written without asking; with none
// missing, stale ones are written after pytanie answers yes. zapisz writes one copy
// (default ZapiszKopieFaktury). The summary box is left to the caller (OpisWeryfikacjiKopii).
struct TUslugiWeryfikacji {
    std::function<bool(const QString& pytanie)> Pytanie;
    std::function<bool(TFaktura& f)> Zapisz;
    std::function<void(const QString& tekst)> Blad;
};
TWeryfikacjaKopii WeryfikujKopieFaktur(const QList<TFaktura*>& faktury, const TUslugiWeryfikacji& uslugi);
QString PytanieWeryfikacjiKopii(const TWeryfikacjaKopii& w);
QString OpisWeryfikacjiKopii(const TWeryfikacjaKopii& w);

// ---- Preview pages of the prints lists ----
enum class TPodgladFaktury { BrakWydruku, BrakWydrukuZLinkiem, BrakFaktury };
QString StronaPodgladuFaktury(TPodgladFaktury rodzaj);
// A "wox:" address (any case) is never navigated to; drukuj tells the "wox:drukuj" link.
bool AdresWox(const QString& adres, bool& drukuj);

// ---- Drafts ----
// Every object of the draft store and every undeleted draft of the invoice store; not owned.
void WczytajBrudnopisy(TwoxTempList& lista);

// ---- Booking list ----
// One register's view of a document: the month holding its entry (empty: none found), the
// posting's two marks and its two amounts.
struct TKsiegowanieWRejestrze {
    QString Miesiac;
    bool Znak1 = false;
    bool Znak2 = false;
    Currency Kwota1;
    Currency Kwota2;
    Currency Suma() const { return Kwota1 + Kwota2; }
    // Both marks set and the document's amount for this register equal to the sum.
    bool Zgodne(Currency doRejestru) const { return Znak1 && Znak2 && doRejestru == Suma(); }
};
struct TKsiegowaniaFaktury {
    TKsiegowanieWRejestrze Ksiazka;
    TKsiegowanieWRejestrze Ryczalt;
    TKsiegowanieWRejestrze VAT;
};
// What the booking list needs of the tax books; the tax area fills these at start.
struct TKsiegowanieFakturHooks {
    // The document's postings in the book, the lump-sum record and the VAT register.
    std::function<void(TFaktura& f, TKsiegowaniaFaktury& wynik)> KsiegowaniaDokumentu;
    std::function<bool(TFaktura& f)> ZaksiegujDoKsiazki;
    std::function<bool(TFaktura& f)> ZaksiegujDoVAT;
    // The part of the document's amount that no book takes.
    std::function<Currency(TFaktura& f)> KwotaNieKsiegowana;
};
extern TKsiegowanieFakturHooks KsiegowanieFakturHooks;
// What the document's lines give to the book, the lump-sum record and the VAT register.
struct TDoRejestrowFaktury {
    Currency Ksiazka, Ryczalt, VAT;
};
TDoRejestrowFaktury DoRejestrowFaktury(const TFaktura& f);
// A booking list row: the document, its book and VAT entries (KsiegowaniaFakturyHooks.Zaksiegowanie)
// and, per register, the month holding its posting (KsiegowanieFakturHooks) with the check
// against what the lines give.
struct TWierszKsiegowaniaFaktury {
    struct TRejestr {
        QString Miesiac;   // empty: no posting found
        bool OK = false;
        Currency Suma;
    };
    QString Numer, OpisZdarzenia, GTU;
    TDateTime Data = 0;
    Currency Netto, VAT, Brutto;
    // The book's and the VAT register's entries made from the document; the amount only when made.
    TDateTime DataPIT = 0, DataVAT = 0;
    QString OpisPIT, OpisVAT;   // OpisPIT cut to 24 characters
    bool JestPIT = false, JestVAT = false;
    Currency KwotaPIT, KwotaVAT;
    bool JestNieKsiegowana = false;
    Currency KwotaNieKsiegowana;
    TRejestr Ksiazka, Ryczalt, RejestrVAT;
};
TWierszKsiegowaniaFaktury WierszKsiegowaniaFaktury(TFaktura& f);
