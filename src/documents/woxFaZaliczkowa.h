#pragma once
// The advance invoice: a payment received on account of a customer order before the order is
// realised. One line carries the advance at the order's single VAT rate; the invoice lives in
// a store of its own and belongs to its order through the order's GUID. The final invoice of
// the order deducts every advance (FakturaZZamowienia).
#include "documents/woxZamowienia.h"

constexpr quint16 FaZaliczkowaClassId = 40247;

class TFaZaliczkowa : public TFaktura {
    WOX_CLASS(TFaZaliczkowa, TFaktura)
public:
    explicit TFaZaliczkowa(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // Checks the order, asks for the payment and answers a new, unstored advance invoice; a
    // refusal raises with its message, a cancel silently.
    static TFaZaliczkowa* CreateZZamowienia(TZamowienie* zamowienie);

    int KierunekMagazynowy() const override { return ZamykajacaZaliczki() ? 1 : 0; }
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
    QString GetNazwaDokumentu() const override;
    QString GetNazwaDatySprzedazy() const override { return QStringLiteral("Data zaliczki"); }
    QString NumeryPoprzednichZaliczek() const { return QString(); }
    int WybierzZWlasnejBazy(TwoxObjectList& wynik, TDateTime od, TDateTime do_) const;
};

TBazaX1* BazaZaliczek();

// The accept of the advance invoice window. A paid advance keeps its payment with the document
// (stored with it, PoDodaniuDoBazy), never in the settlements store before the invoice is.
void AkceptujZaliczke(TFaZaliczkowa& zaliczka, const QString& stopka, const TPlatnoscOkna& platnosc);
