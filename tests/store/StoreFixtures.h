#pragma once
// A stored record for the store tests, a folder per test standing in for the identity
// folder, and helpers that build store files byte by byte.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxBaseObject.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxStream.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxPlikX1.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

class TStoreRekord : public TWoxObject {
    WOX_CLASS(TStoreRekord, TWoxObject)
public:
    using TWoxObject::TWoxObject;

    QString Numer() const { return numer_; }
    void SetNumer(const QString& v) { if (v != numer_) { numer_ = v; SetModified(true); } }
    Currency Kwota() const { return kwota_; }
    void SetKwota(Currency v) { if (v != kwota_) { kwota_ = v; SetModified(true); } }

    void SaveToStream(TwoxStream& s) const override
    {
        s.WriteString(numer_);
        s.WriteCurrency(kwota_);
    }
    void LoadFromStream(TwoxStream& s) override
    {
        numer_ = s.ReadString();
        kwota_ = s.ReadCurrency();
        if (numer_ == QLatin1String("BOOM"))
            throw Exception(QStringLiteral("uszkodzony rekord"));
    }
    // The record's commit appends the new version to its store.
    void Commit() override
    {
        if (auto* store = dynamic_cast<TBazaX1*>(ParentList()))
            store->ZapiszObiekt(this);
        SetModified(false);
    }

private:
    QString numer_;
    Currency kwota_;
};

// Never registered: its records are of an unknown class.
class TStoreObcy : public TStoreRekord {
    WOX_CLASS(TStoreObcy, TStoreRekord)
public:
    using TStoreRekord::TStoreRekord;
};

constexpr quint16 StoreRekordId = 31001;
constexpr quint16 StoreObcyId = 31002;

// Records the hourglass as the program's hook shows and takes it away, for one test.
struct KlepsydraProba {
    QList<bool> seen;
    bool on = false;
    std::function<void(bool)> saved;
    KlepsydraProba() : saved(AppHooks.Hourglass)
    {
        AppHooks.Hourglass = [this](bool value) {
            seen << value;
            on = value;
        };
    }
    ~KlepsydraProba() { AppHooks.Hourglass = saved; }
    KlepsydraProba(const KlepsydraProba&) = delete;
    KlepsydraProba& operator=(const KlepsydraProba&) = delete;
};

// Registers the record class and makes the message hooks behave as in a running program.
void PrepareStoreProcess();
ScriptedMessages& StoreBoxes();
// A fresh identity folder for this test (the stores resolve plain file names in it).
QString NewIdentityFolder(const QString& name);
// Texts of all messages shown so far, joined.
QString ShownTexts();

// A record of a class id as the store writes it: FF FF, the marker with its length filled in
// and the body of a TStoreRekord.
QByteArray RecordBytes(const QString& guid, qint32 version, const QString& numer, quint16 classId = StoreRekordId,
                       bool skipped = false, bool deleted = false, double stamp = 0);
// A header of an empty store file with the given password field (stored form).
QByteArray HeaderBytes(const QString& password = QString());
void WriteFileBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadFileBytes(const QString& path);

// Makes a store on a file of the identity folder, not entered into the global list.
std::unique_ptr<TBazaX1> OpenStore(const QString& fileName);

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString folder;

private:
    TStoreServices savedServices_;
};

#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
