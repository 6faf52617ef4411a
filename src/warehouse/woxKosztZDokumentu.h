#pragma once
// What the cost-from-document window computes, apart from its widgets: the values the user
// enters (totals per VAT rate instead of lines), the rate recognition, the states of the five
// groups, the supplier's status line, the earlier cost used as a template, the final checks of
// "Gotowe"; and what is read from the supplier's PDF (the recognised texts, the NIP candidates
// and the pickers' candidates).
#include "registers/algo.h"
#include "registers/algoEtykiety.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDane;

enum class TStanGrupy { Neutralny, Dobry, Zly };

// The rate fields: 23 %, 8 %, 5 % in that order.
inline constexpr int LiczbaStawekKosztu = 3;
Currency StawkaKosztu(int i);

struct TPolaKosztu {
    // "Faktura obca:"
    QString NumerObcy, KorektaNumer, Kategoria;
    bool Korekta = false;
    // "Dokument kosztowy:"
    TDateTime DataDokumentu = 0, DataSprzedazy = 0, DataWplywu = 0, NaszaData = 0, TerminPlatnosci = 0, DataZaplaty = 0;
    QString OpisZdarzenia, FormaPlatnosci;
    bool Zaplacono = false, MetodaKasowa = false;
    // "Wartości z podsumowania dokumentu:"
    Currency WartoscNetto, SumaVAT, WartoscBrutto;
    Currency Netto[LiczbaStawekKosztu], VAT[LiczbaStawekKosztu], Brutto[LiczbaStawekKosztu];
    Currency ZW;
    bool CenyBrutto = false, VATdlaPozycji = false;
    // "Księgowanie:"
    TKsiegowanieZakupu Ksiegowanie = kzZwyklyZakup;
    TRodzajKsiazka Ksiazka = rkPozostaleWydatki;
    TKsiegowanieVAT7 V7 = v7_nabycie_pozostale;
    QString GTU;
    bool NieDotyczyVAT = false;
    TDateTime DataPIT = 0, DataVAT = 0;
    // "Środek trwały:"
    bool DotyczyST = false, ZakupST = false, DotyczySamochodu = false;
    // The rest
    QString NaszNumer, Uwagi;
    bool Uslugi = false, Powtarzalny = false, BFK = false, OFF = false, DI = false, FakturaKSEF = false;
};

// The VAT-register kinds offered for costs, in the order of the list.
QList<TKsiegowanieVAT7> RodzajeV7Kosztu();

class TKosztZDokumentu {
public:
    TPolaKosztu Pola;

    // Fields from the cost (the booking lists take the cost's defaults).
    void WypelnijZ(TFaKosztowa& koszt);
    // The fields into a cost: one line per rate (written even at 0), dates, terms, flags.
    void ZapiszDoDokumentu(TFaKosztowa& koszt) const;
    // Net, VAT and gross of each rate from the side that is typed (gross with "ceny brutto").
    void PrzeliczStawki();

    enum TRozpoznanie { rzNiezgodne, rzRozpoznane, rzNierozpoznane };
    // Which single rate (or exemption) the three totals fit; fills that rate's field.
    TRozpoznanie RozpoznajStawki();

    TStanGrupy StanFaktury() const;
    // Fills an empty receipt date first (the latest of the file's date, today, the issue date).
    TStanGrupy StanDokumentu(TDateTime dataPliku);
    TStanGrupy StanSum() const;
    QString OpisSum(const TFaKosztowa& wzor) const;
    // The booking preview of a temporary cost filled from the fields.
    struct TPodgladKsiegowania {
        TDateTime DataPIT = 0, DataVAT = 0;
        Currency DoKsiazki, DoVAT, Nieksiegowane, Brutto, VAT;
    };
    TPodgladKsiegowania PodgladKsiegowania(const TFaKosztowa& wzor) const;
    TStanGrupy StanKsiegowania(const TPodgladKsiegowania& p) const;
    QString OpisKsiegowania(const TPodgladKsiegowania& p) const;
    TStanGrupy StanST(const TFaKosztowa& koszt) const;

    // Leaving the receipt date with no payment date: the later of receipt and issue date.
    void PoDacieWplywu();
    // Leaving the issue date: an empty sale date becomes the issue date.
    void PoDacieDokumentu();
    // "zapłacono" ticked with no payment date: the payment date is the due date.
    void PoZaplaceniu();

    // The supplier's status line; with ustawKsiegowanie the deduction kind follows the status.
    QString StatusDostawcy(TDane& dostawca, bool ustawKsiegowanie);

    // Takes the booking kinds and the descriptive fields of an earlier cost.
    void ZastosujWzorzec(TFaKosztowa& koszt, const TFaKosztowa& wzorzec);

    // "Gotowe": every check that stops with a message, then the fields into the cost, lines of
    // value 0 removed, the number given. Raises with the message; the cost is complete after.
    void Gotowe(TFaKosztowa& koszt, TDateTime dataPliku);
};

// ---- Texts read from a supplier's PDF ----

// The texts with their kinds; the unique texts of some kinds are WartosciAlgo of it.
struct TTekstyPDF : TwoxAlgoStrings {};

// The identifier a text holds (labels removed; for NIP kinds also dashes, blanks and "PL").
QString WyciagnijIdentyfikator(const QString& tekst, TAlgo rodzaj);
// Recognises the lines of each page's text: whole lines of the wanted kinds, else their words.
TTekstyPDF RozpoznajTekstyPDF(const QStringList& strony);
// The NIP candidates without the own company's NIP (digits compared).
QStringList KandydaciNIP(const TTekstyPDF& teksty, const QString& wlasnyNIP);
// The candidate with the largest amount (the first among equal ones); -1 when none is above 0.
int NajwiekszaKwota(const QStringList& kandydaci);
// An amount as the picker reads it: money with "zł"/"PLN", else the safe reading (0).
Currency KwotaZTekstu(const QString& tekst);
// A date as the picker reads it: ISO date-time first, else the plain date.
TDateTime DataZTekstu(const QString& tekst);
// The selection text: "?" to blanks, double blanks to one (one pass), trimmed.
QString TekstZaznaczenia(const QString& tekst);

inline const QList<TAlgo> RodzajeNIP{algoNIP, algoNIPpl, algoNIPue};
inline const QList<TAlgo> RodzajeNumeru{algoNumerDok};
inline const QList<TAlgo> RodzajeDatyWystawienia{algoData, algoDataISO, algoDataCzas};
inline const QList<TAlgo> RodzajeDatySprzedazy{algoData};
inline const QList<TAlgo> RodzajeKwot{algoKwota, algoKwotaZl};

// The dialogs the automatic reading needs: a pick among texts (index, -1 when cancelled; the
// preselected index or -1) and the supplier found by NIP.
struct TDialogiOdczytuPDF {
    std::function<int(const QStringList& pozycje, const QString& tytul, const QString& pytanie, int zaznaczona)> Wybierz;
    std::function<void(TDane& dostawca, const QString& nip)> ZnajdzDostawce;
    // Runs the earlier-cost template after the supplier was found.
    std::function<void()> WczesniejszyKoszt;
    // Drags the text selected in the PDF (empty: a drag of the window system).
    std::function<void(const QString& tekst)> Przeciagnij;
};

// The reading of a supplier's PDF into the window's fields, once: the supplier by a NIP that is
// not the own company's (asked only among several), then the number, the dates and the totals,
// each offered only while its field is empty. False when no supplier's NIP was settled (the
// rest is skipped).
bool CzytajPDFAutomatycznie(TKosztZDokumentu& okno, TFaKosztowa& koszt, const TTekstyPDF& teksty,
                            const QString& wlasnyNIP, const TDialogiOdczytuPDF& dialogi);
// The supplier looked up in REGON by NIP and written into the party (the NIP kept even when
// the register does not answer).
void ZnajdzDostawceWRegon(TDane& dostawca, const QString& nip);
