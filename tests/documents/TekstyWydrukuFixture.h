#pragma once
// A fixture invoice for the print texts: FV/7/2026 of 15 June 2026, a seller with a valid NIP
// and account, a buyer whose name holds markup characters, and three lines (2 szt of screws,
// 1,5 kg of wire, 3 szt of nuts).
#include "DokumentyFixture.h"
#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "documents/woxDef_Towary.h"

#include <QStringList>

class TekstyWydrukuTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        dawneFormaty = FormatSettings();
        SetFormatSettings(TFormatSettings::Polish());
    }
    void TearDown() override
    {
        SetFormatSettings(dawneFormaty);
        DokumentyTest::TearDown();
    }
    TFormatSettings dawneFormaty;

    static constexpr const char* NipSprzedawcy = "5260250274";
    static constexpr const char* KontoSprzedawcy = "49102010260000120201234567";

    std::unique_ptr<TFaktura> faktura()
    {
        auto f = nowy();
        f->SetNumer(QStringLiteral("FV/7/2026"));
        f->SetDataWystawienia(EncodeDateTime(2026, 6, 15));
        f->SetDataSprzedazy(EncodeDateTime(2026, 6, 15));
        f->SetTerminPlatnosci(EncodeDateTime(2026, 6, 29));
        f->SetFormaPlatnosci(QStringLiteral("przelew"));
        TDane* s = f->Sprzedawca();
        s->SetFirma(QStringLiteral("Wox Sp. z o.o."));
        s->SetNIP(QString::fromLatin1(NipSprzedawcy));
        s->SetKonto(QString::fromLatin1(KontoSprzedawcy));
        TDane* n = f->Nabywca();
        n->SetFirma(QStringLiteral("Kowalski & Syn"));
        n->SetNIP(QStringLiteral("5261040828"));
        n->Setkomorka(QStringLiteral("600100200"));
        n->Setemail(QStringLiteral("biuro@kowalski.pl"));
        TTowar* a = linia(*f, "2", "10.00", "23");
        a->SetNazwa(QStringLiteral("Śruba M6"));
        a->Setjm(QStringLiteral("szt"));
        TTowar* b = linia(*f, "1.5", "4.00", "8");
        b->SetNazwa(QStringLiteral("Drut"));
        b->Setjm(QStringLiteral("kg"));
        TTowar* c = linia(*f, "3", "1.00", "23");
        c->SetNazwa(QStringLiteral("Nakrętka"));
        c->Setjm(QStringLiteral("szt"));
        return f;
    }

    // The lines of a variable list whose keys start with the prefix, as "KEY=value".
    static QStringList zPrefiksem(const TCustomWoxStrings& lista, const QString& prefiks)
    {
        QStringList out;
        for (int i = 0; i < lista.Count(); ++i)
            if (lista[i].startsWith(prefiks))
                out << lista[i];
        return out;
    }

    // Keys in the order of the list.
    static QStringList klucze(const TCustomWoxStrings& lista)
    {
        QStringList out;
        for (int i = 0; i < lista.Count(); ++i)
            out << lista.Names(i);
        return out;
    }
};
