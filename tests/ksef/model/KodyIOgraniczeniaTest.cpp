// The FA(3) code lists and the value constraints built on them: list contents and lookups,
// the constraint table's single objects, and what each class of constraint accepts.
#include "FakturyKsefFixture.h"
#include "core/woxStrings.h"
#include "ksef/model/ksefDefs.h"
#include "ksef/model/ksefKodyRozne.h"
#include "ksef/model/ksefKodyWalut.h"

#include <QSet>

namespace {

TEST(KodyKSEF, CurrenciesAreOrderedUniqueAndFoundIgnoringCase)
{
    const TCustomWoxStrings& w = KodyWalutKSEF();
    ASSERT_EQ(w.Count(), 182);
    QSet<QString> kody;
    // Starts empty, and an empty string sorts before any code, so the first entry passes the order
    // check.
    QString poprzedni;
    for (int i = 0; i < w.Count(); ++i) {
        const QString kod = w.Names(i);
        EXPECT_EQ(kod.size(), 3) << w.Strings(i).toStdString();
        // The comparison is strict, so equal neighbours fail here; the set also finds a repeated
        // code further away.
        EXPECT_LT(poprzedni, kod) << "order at " << kod.toStdString();
        EXPECT_FALSE(kody.contains(kod)) << kod.toStdString();
        EXPECT_FALSE(w.ValueFromIndex(i).isEmpty()) << kod.toStdString();
        kody.insert(kod);
        poprzedni = kod;
    }
    // The first and last lines pin both ends of the list: index 181 is the last of 182.
    EXPECT_EQ(w.Strings(0), QStringLiteral("AED=DIRHAM ZEA"));
    EXPECT_EQ(w.Strings(181), QStringLiteral("ZWL=DOLAR ZIMBABWE"));
    struct Case {
        const char* kod;
        const char16_t* nazwa;
    };
    // Two names contain a soft hyphen (U+00AD), which is part of the stored text although it is
    // usually invisible; an expected value typed without it would not match. The unknown code ABC
    // gives an empty name.
    const Case cases[] = {{"eur", u"EURO"}, {"PLN", u"ZŁOTY"}, {"Usd", u"DOLAR AMERYKAŃSKI"}, {"XXX", u"BRAK WALUTY"},
                          {"KRW", u"WON POŁUDNIOWO\u00ADKOREAŃSKI"}, {"XCD", u"DOLAR WSCHODNIO\u00ADKARAIBSKI"},
                          {"ABC", u""}};
    for (const Case& c : cases)
        EXPECT_EQ(w.Value(QString::fromLatin1(c.kod)), QString::fromUtf16(c.nazwa)) << c.kod;
    // The index is found from a lower-case name, while the line returned keeps the list's own
    // upper case.
    EXPECT_EQ(w.Strings(w.IndexOfName(QStringLiteral("eur"))), QStringLiteral("EUR=EURO"));
}

TEST(KodyKSEF, OtherListsByCode)
{
    // Holds a reference, so the checks run on the shared list itself.
    struct Case {
        TCustomWoxStrings& lista;
        int ile;
        const char* kod;
        const char16_t* opis;
    };
    // In the GTU and procedure lists the empty code is an entry of its own with a caption, so
    // looking it up does not give an empty text as an unknown code would.
    const Case cases[] = {
        {StawkiVATKSEF(), 14, "0 KR", u"0% sprzedaż na terytorium kraju bez WDT i eksportu"},
        {StawkiVATKSEF(), 14, "np II", u"nie podlega, na terytorium kraju"},
        {KodyGTU(), 14, "GTU_05", u"odpady"},
        {KodyGTU(), 14, "", u"brak GTU"},
        {ProceduryKSEF(), 7, "", u"brak procedury"},
        {RolePodmiotu3KSEF(), 12, "8", u"JST \u2013 odbiorca"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        EXPECT_EQ(c.lista.Count(), c.ile);
        EXPECT_EQ(c.lista.Value(QString::fromLatin1(c.kod)), QString::fromUtf16(c.opis));
    }
    EXPECT_EQ(StawkiVATKSEF().Names(7), QStringLiteral("0 KR"));
    // The order matters as well as the words: the sixth line is "przelewem", and the constraint of
    // kind 11 finds the same word under code 6.
    EXPECT_EQ(FormyPlatnosciKSEF().Lines(),
              (QStringList{QStringLiteral("gotówką"), QStringLiteral("kartą"), QStringLiteral("bonem"), QStringLiteral("czekiem"),
                           QStringLiteral("kredytem"), QStringLiteral("przelewem"), QStringLiteral("mobilnie")}));
}

TEST(OgraniczeniaKSEF, TableKeepsOneObjectPerKind)
{
    TwoxKsefConstraint* formy = TwoxKsefConstraint::WgRodzaju(11);
    ASSERT_NE(formy, nullptr);
    // Compares pointers: asking twice must give the same object, not an equal new one.
    EXPECT_EQ(TwoxKsefConstraint::WgRodzaju(11), formy);
    EXPECT_EQ(formy->Lista()->Value(QStringLiteral("6")), QStringLiteral("przelewem"));
    EXPECT_EQ(formy->Lista()->Value(QStringLiteral("9")), QString());
    TwoxKsefConstraint* gtu = TwoxKsefConstraint::WgRodzaju(7);
    ASSERT_NE(gtu, nullptr);
    EXPECT_EQ(gtu->Lista(), &KodyGTU());  // shared, not a copy
    EXPECT_FALSE(gtu->WlasnaLista());
    EXPECT_EQ(gtu->Lista()->Value(QStringLiteral("GTU_12")),
              QStringLiteral("usługi doradcze, rachunkowe, księgowe, prawne, zarządcze, szkoleniowe, marketingowe, firm "
                             "centralnych, reklamowe, badania rynku i opinii publicznej, badania naukowe i prace rozwojowe"));
    // Every kind must exist and report its own number, so a row missing from the table or put in
    // the wrong place is noticed.
    for (int k = 1; k <= LiczbaOgraniczenKSEF; ++k) {
        TwoxKsefConstraint* c = TwoxKsefConstraint::WgRodzaju(k);
        ASSERT_NE(c, nullptr) << k;
        EXPECT_EQ(c->Rodzaj(), k);
    }
    // 0 and 43 are outside the table and give null, so a caller with an unchecked number has to
    // test the result.
    EXPECT_EQ(TwoxKsefConstraint::WgRodzaju(0), nullptr);
    EXPECT_EQ(TwoxKsefConstraint::WgRodzaju(43), nullptr);
}

// Both the value and its QVariant type count. Kind 9 takes the integers 0 to 3 but refuses the
// text "1" and an invalid variant, while kind 30 takes 1, 2 and also true.
TEST(OgraniczeniaKSEF, WhatEachKindAccepts)
{
    struct Case {
        int rodzaj;
        QVariant wartosc;
        bool ok;
    };
    // Letter case depends on the kind: 18 takes "eur" and "EUR", whereas 1 takes "KOR" but not
    // "kor". Kinds 16 and 17 differ in their countries, as "US" passes only the second of them
    // here.
    const Case cases[] = {
        {9, 0, true}, {9, 3, true}, {9, 4, false}, {9, -1, false}, {9, QStringLiteral("1"), false}, {9, QVariant(), false},
        {1, QStringLiteral("KOR"), true}, {1, QStringLiteral("kor"), false}, {1, QStringLiteral("UPR"), true}, {1, 1, false},
        {15, QStringLiteral(""), true}, {15, QStringLiteral("PL"), true}, {15, QStringLiteral("DE"), false},
        {30, 2, true}, {30, 1, true}, {30, true, true}, {30, QStringLiteral("1"), false},
        {18, QStringLiteral("eur"), true}, {18, QStringLiteral("EUR"), true}, {18, QStringLiteral("EU"), false},
        {10, QStringLiteral("0 KR"), true}, {10, QStringLiteral("0"), false},
        {13, 11, true}, {13, 12, false}, {11, 7, true}, {11, 8, false},
        {7, QStringLiteral("GTU_13"), true}, {7, QStringLiteral("GTU_14"), false},
        {16, QStringLiteral("de"), true}, {16, QStringLiteral("US"), false}, {17, QStringLiteral("US"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwoxKsefConstraint::WgRodzaju(c.rodzaj)->Sprawdz(c.wartosc), c.ok)
            << c.rodzaj << " " << c.wartosc.toString().toStdString();
}

} // namespace
