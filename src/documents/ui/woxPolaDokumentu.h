#pragma once
// Fields the order and advance-invoice windows share: the currency label with its rate dialog and
// the payment defaults taken from a newly chosen buyer.
#include <QStringList>
#include <functional>

class TFaktura;
class TwoxClickableLabel;
class TwoxDropListEdit;
class TwoxEdit;
class TwoxIntEdit;

// The currency text of the document on its label, with the glyph of the home currency.
void PokazWaluteDokumentu(TwoxClickableLabel& etykieta, const TFaktura& dokument);
// The rate picked in the currency dialog goes into the document; false when nothing was picked.
bool WybierzKursDokumentu(TFaktura& dokument);

// The payment fields of a document window and what each change runs.
struct TPolaPlatnosciDokumentu {
    TwoxIntEdit* IleDni = nullptr;
    TwoxEdit* Forma = nullptr;
    TwoxDropListEdit* Konto = nullptr;
    std::function<void()> PoZmianieDni;
    std::function<void()> PoZmianieFormy;
};
// The buyer's payment term, form and own account for payments go into the fields.
void PlatnoscOdNabywcy(TFaktura& dokument, const TPolaPlatnosciDokumentu& pola);

// The accounts the seller's account list offers: the own company's first, second and third
// account, then the document's own; each once. The list of the edit holds them.
QStringList KontaSprzedawcyDoWyboru(TFaktura& dokument, TwoxDropListEdit& konto);
