#pragma once
// Fiscalisation of sales documents: whether a document can go to the fiscal printer, the user
// command that sends it, the fiscal scheme of a document (how it stands to fiscal receipts),
// the per-letter summary of one document and the fiscal analysis of a period by scheme.
#include "core/woxTypes.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class TFaktura;

struct TFiskalizowalny {
    bool Mozna = false;
    QString Powod;   // the first reason against, empty when it can
};
// The first failing condition gives the reason; never raises.
TFiskalizowalny SprawdzFiskalizowalnosc(const TFaktura& Dokument);
bool MozeBycFiskalizowana(const TFaktura& Dokument);
// The user command on a sales document: refuses, asks and hands the document to the printer link.
// Returns the document's Zafiskalizowana.
bool FiskalizujFakture(TFaktura& Dokument);

enum TSchematFiskalny {
    schemat_brak,
    schemat_A_Paragon_bezNIP,
    schemat_B_Paragon_NIP_do450_FaUpr,
    schemat_C_Paragon_NIP_ponad450,
    schemat_D_Faktura_osFiz,
    schemat_E_Faktura_platnikVAT_bezFisk,
    schemat_F_Faktura_firma_fiskalizowana,
    schemat_G_Faktura_do_paragonu_osFiz,
    schemat_H_Faktura_do_paragonu_zNIP_do450,
    schemat_J_Faktura_do_paragonu_zNIP_ponad450,
    schemat_K_Faktura_osFiz_bezFisk,
};

TSchematFiskalny SchematFiskalny(const TFaktura& Dokument);
QString LiteraSchematu(int Schemat);
QString OpisSchematu(int Schemat);
bool SchematJestRO(int Schemat);
bool SchematJestFP(int Schemat);
bool SchematJestJPK(int Schemat);
// Schemes of receipts for which an invoice may still be issued (A and C).
bool MoznaWystawicFakture(int Schemat);

// Net, VAT and gross of one fiscal rate letter.
struct TKwotyLitery {
    Currency Netto, VAT, Brutto;
};

// One document's sums per fiscal rate letter A..G (a correction: after minus before).
class TPodsumowanieFiskalne {
public:
    explicit TPodsumowanieFiskalne(TFaktura& Dokument);
    const TKwotyLitery& Litera(QChar Litera) const;
    Currency RazemNetto() const;
    Currency RazemVAT() const;
    Currency RazemBrutto() const;

private:
    std::array<TKwotyLitery, 7> litery_{};
};

// The documents of one scheme in the period.
struct TAnalizaElement {
    TSchematFiskalny Schemat = schemat_brak;
    QString Litera, Opis;
    int Ilosc = 0;
    int Ile_RO = 0, Ile_FP = 0, Ile_JPK = 0;
    Currency DoPIT, DoVAT, DoNK;
    std::array<Currency, 7> Netto{};   // per letter A..G
    std::array<Currency, 7> VAT{};
    bool JestRO = false, JestFP = false, JestJPK = false;
    Currency SumaNetto() const;
    Currency SumaVAT() const;
    Currency SumaBrutto() const { return SumaNetto() + SumaVAT(); }
};

// The sales of a period by scheme: invoices, advance invoices and receipts whose revenue-book or
// VAT booking date lies in the period, duplicates left out.
class TAnalizaFiskalna {
public:
    TAnalizaFiskalna(TDateTime Od, TDateTime Do);

    TDateTime DataOd = 0, DataDo = 0;
    QList<TAnalizaElement> Elementy;      // sorted by letter
    QList<TFaktura*> Dokumenty;           // not owned: the stores keep them
    Currency SumaNetto, SumaVAT, SumaBrutto, SumaDoPIT, SumaDoVAT, SumaDoNK;
    int IloscRO = 0, IloscFP = 0, IloscJPK = 0;
    Currency VatRO, VatFP, VatJPK;

    // The documents of one store (and its extra files) that belong in the period.
    static void ZbierzDoKsiegowania(int NumerBazy, TDateTime Od, TDateTime Do, QList<TFaktura*>& Lista);
};
