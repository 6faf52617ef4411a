#pragma once
// Document rules under test: the document fixture with the numbering series made, the
// question box answered by the test (every question recorded) and the finance hooks empty
// unless a case fills them.
#include "DokumentyFixture.h"

#include "core/woxDane.h"
#include "core/woxTypes.h"
#include "documents/woxNumeracjaFaktur.h"
#include "documents/woxRegulyDokumentow.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QList>
#include <functional>

class RegulyTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        UtworzNumerowania();
        RegulyDokumentowHooks = TRegulyDokumentowHooks();
        pytania.clear();
        RegulyDokumentowHooks.Zapytaj = [this](TPytanieDokumentu& p) {
            pytania << p;
            return odpowiedz ? odpowiedz(p) : false;
        };
    }
    void TearDown() override
    {
        RegulyDokumentowHooks = TRegulyDokumentowHooks();
        odpowiedz = nullptr;
        ZapomnijNumerowania();
        delete BazaX1WgNumeru(BazaZaliczekNumer);
        DokumentyTest::TearDown();
    }

    // A sales invoice with a buyer and one line, numbered and dated, not stored.
    TFaktura* faktura(const QString& numer, TDateTime data, const char* cena = "100", const TwoxClass& cls = TFaktura::StaticClass())
    {
        auto* f = dynamic_cast<TFaktura*>(cls.Create(0, nullptr));
        f->SetNumer(numer);
        f->SetDataWystawienia(data);
        f->Nabywca()->SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
        linia(*f, "1", cena, "23");
        return f;
    }
    // The yearly archive file of the invoices store.
    TBazaX1* archiwum(int rok)
    {
        for (const auto& e : BazaFaktur()->PlikiDodatkowe())
            if (e.Tag == rok)
                return e.Baza;
        return nullptr;
    }
    QString ostatniKomunikat() const
    {
        const auto& s = ScriptedMessages::instance().shown;
        return s.isEmpty() ? QString() : s.last().text;
    }

    std::function<bool(TPytanieDokumentu&)> odpowiedz;
    QList<TPytanieDokumentu> pytania;
};
