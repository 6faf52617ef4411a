#pragma once
// A document stand-in for line tests: it holds lines in an inner list and answers the line's
// questions from a features record the test sets.
#include "documents/woxDef_Towary.h"
#include "store/WoxList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

inline Currency K(const char* text) { return Currency::fromUnits(qint64(std::llround(std::stod(text) * 10000))); }

class DokumentProby : public TWoxBaseObject, public TWlascicielPozycji {
public:
    DokumentProby() : TWoxBaseObject(1, nullptr), lista(new TwoxInnerList(this)) {}
    ~DokumentProby() override
    {
        lista->FreeAll();
        delete lista;
    }
    TWlascicielPozycji* JakoWlascicielPozycji() const override { return const_cast<DokumentProby*>(this); }
    TCechyDokumentu CechyDlaPozycji() const override { return cechy; }
    QString SposobLiczeniaDlaPozycji() const override { return QStringLiteral("od netto"); }
    Currency NaZloteDlaPozycji(Currency kwota) const override
    {
        return cechy.Waluta == 0 ? kwota : KwotaWZlotych(kwota, cechy.Kurs, cechy.JednostkiKursu);
    }
    // A line of this document, already in its list.
    TTowar* Pozycja(const char* ilosc, const char* cena, const char* stawka)
    {
        auto* t = new TTowar(0, nullptr);
        lista->Add(t);
        t->SetIlosc(K(ilosc));
        t->SetCena(K(cena));
        t->SetStawkaVAT(K(stawka));
        return t;
    }

    TCechyDokumentu cechy;
    TwoxInnerList* lista;
};

// Features of the usual documents.
inline TCechyDokumentu FakturaNetto()
{
    TCechyDokumentu c;
    c.Dokument = c.Faktura = c.Sprzedaz = true;
    c.VatDlaKazdejPozycji = false;
    return c;
}
inline TCechyDokumentu FakturaBrutto()
{
    TCechyDokumentu c = FakturaNetto();
    c.WgCenBrutto = c.VatDlaKazdejPozycji = true;
    return c;
}
inline TCechyDokumentu FakturaZakupu()
{
    TCechyDokumentu c;
    c.Dokument = c.Faktura = c.Zakup = c.ZakupKoszt = true;
    return c;
}
