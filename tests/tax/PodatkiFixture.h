#pragma once
// The tax registers for the tests: a fresh identity folder, a fixed day (15 June 2026), settings
// answered from a table, the documents and the VAT register registered with their stores, and
// helpers that make months, entries, rows and invoices. The stores go after each case, so a
// repeated run starts from empty files as the first one did.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "documents/Wox_dm_Faktury.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.toDouble(); }

// A stand-in of the purchase and cost documents (their area sits above the tax registers, which
// know them by class name).
class TFaZakupKoszt : public TFaktura {
    WOX_CLASS(TFaZakupKoszt, TFaktura)
public:
    using TFaktura::TFaktura;
    bool GetDokSprzedazy() const override { return false; }
};

class PodatkiUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int o) override { return wartosci.value(o).toBool(); }
    int GetInt(int o) override { return wartosci.value(o).toInt(); }
    QString GetStr(int o) override { return wartosci.value(o).toString(); }
    void SetStr(int o, const QString& v) override { wartosci[o] = v; }
    static QMap<int, QVariant> wartosci;
};

// Amounts as written: "123.45" or "-0.76".
Currency Zl(const char* text);

// The message box of these tests: the stores here run without an SQL database, so every stored
// change adds an information box; only questions take the scripted answers ("Nie" when none is
// left), and the SQL notices are not kept.
class PodatkiKomunikaty : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest& request) override;
    QList<platform::MessageRequest> shown;
    QList<bool> odpowiedzi;
    static PodatkiKomunikaty& instance();
};

class PodatkiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The VAT month of year and month, found or created in the register.
    TMiesiacVAT* miesiac(int rok, int mm);
    // A simple entry of the kind added to the month.
    TWpisVAT* wpis(TMiesiacVAT* m, int rodzaj, const char* netto, const char* vat, const QString& gtu = QString());
    // A row with the amounts of its slots added to the month.
    TWierszVAT* wiersz(TMiesiacVAT* m, std::initializer_list<std::pair<int, const char*>> kwoty, const QString& gtu = QString());
    // A stored sales invoice of the day with one line (quantity 1) at the price and rate.
    TFaktura* faktura(TDateTime data, const char* cena, const char* stawka = "23",
                      TKsiegowanieVAT7 v7 = v7_p19_p20_kraj_stawka_23);
    // How many months the register holds.
    int ileMiesiecy() const;
    // The answers of the next questions ("TAK!" true).
    void odpowiedzi(std::initializer_list<bool> a)
    {
        for (bool b : a)
            PodatkiKomunikaty::instance().odpowiedzi << b;
    }
    // Every message shown in this case, in order.
    const QList<platform::MessageRequest>& pokazane() const { return PodatkiKomunikaty::instance().shown; }
    // The text of the last error or information shown.
    QString ostatniKomunikat() const;

    QString folder;
};
