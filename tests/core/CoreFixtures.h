#pragma once
// Record classes of the object-model tests: a document with one property of every kind, a
// derived one that adds its own, and a party record standing in for the real one.
#include "CoreTestSupport.h"
#include "ScriptedMessages.h"
#include "core/woxBaseObject.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxStream.h"

class TTestDoc : public TWoxObject {
    WOX_CLASS(TTestDoc, TWoxObject)
public:
    using TWoxObject::TWoxObject;

    QString Numer() const { return numer_; }
    void SetNumer(const QString& v) { if (v != numer_) { numer_ = v; SetModified(true); } }
    TDateTime Data() const { return data_; }
    void SetData(TDateTime v) { if (v != data_) { data_ = v; SetModified(true); } }
    Currency Kwota() const { return kwota_; }
    void SetKwota(Currency v) { if (v != kwota_) { kwota_ = v; SetModified(true); } }
    Currency IloscPo() const { return ilosc_; }
    void SetIloscPo(Currency v) { ilosc_ = v; SetModified(true); }
    int Licznik() const { return licznik_; }
    void SetLicznik(int v) { if (v != licznik_) { licznik_ = v; SetModified(true); } }
    bool Zaplacony() const { return zaplacony_; }
    void SetZaplacony(bool v) { if (v != zaplacony_) { zaplacony_ = v; SetModified(true); } }
    double Waga() const { return waga_; }
    void SetWaga(double v) { waga_ = v; SetModified(true); }
    QString _Ukryty() const { return QStringLiteral("x"); }

    void SaveToStream(TwoxStream& s) const override
    {
        s.WriteString(numer_);
        s.WriteDateTime(data_);
        s.WriteCurrency(kwota_);
        s.WriteInteger(licznik_);
        s.WriteBoolean(zaplacony_);
    }
    void LoadFromStream(TwoxStream& s) override
    {
        // setters on purpose: changes made while loading must not count
        SetNumer(s.ReadString());
        SetData(s.ReadDateTime());
        SetKwota(s.ReadCurrency());
        SetLicznik(s.ReadInteger());
        SetZaplacony(s.ReadBoolean());
        if (numer_ == QLatin1String("BOOM"))
            throw Exception(QStringLiteral("uszkodzony rekord"));
    }
    void Commit() override { ++commits; }
    TIndeks* BuildIndeks() override
    {
        TIndeks* ix = TWoxObject::BuildIndeks();
        ix->Numer = numer_;
        ix->Data = data_;
        ix->Kwota = kwota_;
        ix->Tytul = numer_;
        return ix;
    }

    int commits = 0;

private:
    QString numer_;
    TDateTime data_ = 0;
    Currency kwota_;
    Currency ilosc_;
    int licznik_ = 0;
    bool zaplacony_ = false;
    double waga_ = 0;
};

class TTestFaktura : public TTestDoc {
    WOX_CLASS(TTestFaktura, TTestDoc)
public:
    using TTestDoc::TTestDoc;
    QString Uwagi() const { return uwagi_; }
    void SetUwagi(const QString& v) { uwagi_ = v; SetModified(true); }
    bool IsInX1Store() const override { return inStore; }
    bool inStore = false;

private:
    QString uwagi_;
};

class TTestDane : public TWoxBaseObject {
    WOX_CLASS(TTestDane, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;
    QString Nazwa() const { return nazwa_; }
    void SetNazwa(const QString& v) { nazwa_ = v; SetModified(true); }
    QString NIP() const { return nip_; }
    void SetNIP(const QString& v) { nip_ = v; SetModified(true); }
    QString telefon() const { return tel_; }
    void Settelefon(const QString& v) { tel_ = v; SetModified(true); }

private:
    QString nazwa_, nip_, tel_;
};

// A class that is never registered.
class TTestUnregistered : public TWoxObject {
    WOX_CLASS(TTestUnregistered, TWoxObject)
public:
    using TWoxObject::TWoxObject;
};

constexpr quint16 TestDocId = 30001;
constexpr quint16 TestFakturaId = 30002;
// Registers the test classes (once per process).
void RegisterTestClasses();
ScriptedMessages& Boxes();
