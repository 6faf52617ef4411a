#pragma once
// The revenue-and-expense book for the tests: the tax fixture plus the book's classes and store,
// the own company (scale or flat tax) and helpers that make book months and entries. The book
// and users stores go after each case.
#include "PodatkiFixture.h"

#include "tax/woxMiesiacKsiazka.h"

class KsiegaTest : public PodatkiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The own company with its flat-tax mark, made the default user.
    void firma(bool liniowy);
    // The book month of year and month, found or created.
    TMiesiacKsiazka* ksiazka(int rok, int mm) { return TMiesiacKsiazka::MiesiacRoku(rok, mm); }
    // An entry of the month dated on the day, with amounts by column kind.
    TWpisKsiazki* wpisKsiazki(TMiesiacKsiazka* m, int dzien, std::initializer_list<std::pair<int, const char*>> kolumny,
                              const QString& numer = QString());
};
