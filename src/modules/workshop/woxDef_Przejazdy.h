/*
 * Two kinds of stored record, each a class of read-only accessors over the numbered slots of a
 * generic item, plus a derived class that adds no data of its own. A slot is addressed by value
 * kind and index together: index 1 is a text, a date and, in the mileage entry, also an integer.
 * Both kinds put their common fields in the same slots, so the note, the tax description and the
 * posted and cancelled flags are found alike in either. A changed index would make an accessor
 * read a different field of records already stored.
 */
#pragma once
// The company cars' costs and mileage-log entries: records of the class registry only, so
// stored lists that hold them read back.
#include "store/WoxGenericList.h"

constexpr quint16 KosztSamochoduClassId = 10279;
constexpr quint16 WpisPrzebieguClassId = 13276;

class T_KosztSamochodu : public TwoxGenericItem {
    WOX_CLASS(T_KosztSamochodu, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Nazwa() const { return GetString(1); }
    QString Komentarz() const { return GetString(2); }
    QString OpisPodatkowy() const { return GetString(6); }
    QString Dokument() const { return GetString(7); }
    QString Sprzedawca() const { return GetString(8); }
    TDateTime Data() const { return GetDateTime(1); }
    Currency DoZaksiegowania() const { return GetCurrency(6); }
    Currency Wydatek() const { return GetCurrency(7); }
    bool Zaksiegowany() const { return GetBoolean1(2); }
    bool Anulowany() const { return GetBoolean1(7); }
};

class TKosztSamochodu : public T_KosztSamochodu {
    WOX_CLASS(TKosztSamochodu, T_KosztSamochodu)
public:
    using T_KosztSamochodu::T_KosztSamochodu;
};

class T_WpisPrzebiegu : public TwoxGenericItem {
    WOX_CLASS(T_WpisPrzebiegu, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Nazwa() const { return GetString(1); }
    QString Komentarz() const { return GetString(2); }
    QString Skad() const { return GetString(3); }
    QString Dokad() const { return GetString(4); }
    QString Cel() const { return GetString(5); }
    QString OpisPodatkowy() const { return GetString(6); }
    // Integer slot 1 is addressed apart from text slot 1 (Nazwa) and date slot 1 (Data).
    int IloscKM() const { return GetInteger(1); }
    TDateTime Data() const { return GetDateTime(1); }
    Currency StawkaKilometrowki() const { return GetCurrency(3); }
    Currency DoZaksiegowania() const { return GetCurrency(6); }
    Currency Przejazd() const { return GetCurrency(9); }
    bool Prywatna() const { return GetBoolean1(1); }
    bool Zaksiegowany() const { return GetBoolean1(2); }
    bool Anulowany() const { return GetBoolean1(7); }
};

class TWpisPrzebiegu : public T_WpisPrzebiegu {
    WOX_CLASS(TWpisPrzebiegu, T_WpisPrzebiegu)
public:
    using T_WpisPrzebiegu::T_WpisPrzebiegu;
};

void ZarejestrujPrzejazdy();
