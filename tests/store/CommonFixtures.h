#pragma once
// Records for the common-object tests: a document with a client, a paid flag and an HTML
// field, its item lines, settings answered from a table, and services that record calls.
#include "RecordFixtures.h"
#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "store/WoxGenericList.h"

#include <QMap>
#include <QVariant>

class TApkaDok : public TwoxGenericItem {
    WOX_CLASS(TApkaDok, TwoxGenericItem)
public:
    TApkaDok(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TApkaDok() override;

    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString Opis() const { return GetString(1); }
    void SetOpis(const QString& v) { SetString(1, v); }
    QString htmlUwagi() const { return GetString(2); }
    void SethtmlUwagi(const QString& v) { SetString(2, v); }
    bool Zaplacono() const { return GetBoolean1(0); }
    void SetZaplacono(bool v) { SetBoolean1(0, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    // The item the table view is filling (CurItem), as a name.
    QString Nazwa() const { return QStringLiteral("poz") + QString::number(CurItem + 1); }

    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override { ++edycje; return true; }
    bool ZapiszDoSQL(quint8, bool, bool) override { return true; }

    TwoxObjectList* pozycje = nullptr;
    int edycje = 0;
};

class TApkaPozycja : public TwoxGenericItem {
    WOX_CLASS(TApkaPozycja, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Nazwa() const { return GetString(0); }
    void SetNazwa(const QString& v) { SetString(0, v); }
    qint32 Ilosc() const { return GetInteger(0); }
    void SetIlosc(qint32 v) { SetInteger(0, v); }
};

// Settings answered from a table of option numbers.
class TTestUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int o) override { return values.value(o).toBool(); }
    int GetInt(int o) override { return values.value(o).toInt(); }
    QString GetStr(int o) override { return values.value(o).toString(); }
    void SetStr(int o, const QString& v) override { values[o] = v; }
    static QMap<int, QVariant> values;
};

constexpr quint16 ApkaDokId = 31201;
constexpr quint16 ApkaPozycjaId = 31202;

class ApkaRecordTest : public RecordTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A document of a fresh store (owned by the store).
    TApkaDok* newDok(const QString& numer);
    std::unique_ptr<TBazaX1> store;
};
