#pragma once
// The JPK tests: a fresh identity with its own company, a fixed clock, the VAT register and
// helpers that fill months with entries and rows, run the writer and check its files against
// the official schemas. Stores go after each case, so a repeated run starts from empty files.
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxTypes.h"
#include "jpk/woxJPK_V7.h"
#include "platform/MessageBoxes.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxDef_WpisVAT.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

class TUzytkownik;

// "123.45" or "-0.76" as money.
Currency JpkZl(const char* text);

// Records every message (the stores' notices of a missing SQL database left out) and answers
// questions from a queue ("Nie" when it is empty).
class JpkKomunikaty : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest& request) override;
    QList<platform::MessageRequest> shown;
    QList<bool> odpowiedzi;
    static JpkKomunikaty& instance();
};

class JpkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The own company: a legal person with every JPK field filled.
    TUzytkownik* firma();
    TMiesiacVAT* miesiac(int rok, int mm, bool kwartalny = false);
    // A simple entry of the kind dated the 10th of its month; BFK unless a KSeF number or another
    // marker is set later.
    TWpisVAT* wpis(TMiesiacVAT* m, int rodzaj, const char* netto, const char* vat, const QString& gtu = QString());
    // A full row with slot amounts dated the 10th of its month; the sides as given.
    TWierszVAT* wiersz(TMiesiacVAT* m, std::initializer_list<std::pair<int, const char*>> kwoty, bool nalezny,
                       bool naliczony, const QString& gtu = QString());
    // The declaration refreshed and the month closed, as the month's own closing leaves it.
    void zamknij(TMiesiacVAT* m);

    // Runs the writer; the exception of a stop is caught and its message returned in blad.
    bool generuj(TMiesiacVAT* m, TWersjaJPK_V7 wersja, bool fiskalny, quint8 rodzaj, QString& plik, bool silent,
                 TEksport_JPK& e, QString* blad = nullptr);
    // Validates a file against its schema; the findings go to the failure text.
    static ::testing::AssertionResult zgodnyZeSchematem(const QString& plik);
    // The text with the two values that change between runs of the program evened out.
    static QString bezZmiennych(const QString& xml);

    void odpowiedzi(std::initializer_list<bool> a)
    {
        for (bool b : a)
            JpkKomunikaty::instance().odpowiedzi << b;
    }
    const QList<platform::MessageRequest>& pokazane() const { return JpkKomunikaty::instance().shown; }
    // The texts of the messages shown, in order.
    QStringList teksty() const;

    QString folder;
};
