#pragma once
// The record round trip of the tests: every stored, writable field a record class publishes set
// to a value of its own, the record saved (through its stream, its store or a fresh store on the
// same file) and the fields that come back different named, so a field that is edited but not
// stored (or stored in another's slot) shows.
#include "core/woxBaseObject.h"
#include "core/woxCompress.h"
#include "core/woxDaty.h"
#include "core/woxObject.h"
#include "core/woxRtti.h"
#include "core/woxStream.h"
#include "core/woxTypes.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace polarekordow {

inline bool Skalarna(TPropKind k)
{
    return k == TPropKind::Integer || k == TPropKind::Int64 || k == TPropKind::Float || k == TPropKind::DateTime
           || k == TPropKind::Currency || k == TPropKind::Boolean || k == TPropKind::Enum || k == TPropKind::String;
}

// The record base's own state: the GUID is given by the store, and the in-circulation mark is
// never stored.
inline bool WlasnoscBazy(const TPropInfo& p)
{
    return p.Name == QLatin1String("sGUID") || p.Name == QLatin1String("WprowadzonyDoObrotu");
}

// The stored, writable fields of the class and of its ancestors up to (not including) the base;
// every ancestor's when no base is given.
inline std::vector<const TPropInfo*> Pola(const TwoxClass& klasa, const TwoxClass* baza = nullptr)
{
    std::vector<const TPropInfo*> wynik;
    for (const TPropInfo* p : klasa.Properties()) {
        if (!p->Stored || !p->HasSetter() || !p->HasGetter() || !Skalarna(p->Kind) || WlasnoscBazy(*p))
            continue;
        if (baza) {
            // the class that declares it lies below the base
            bool wlasne = false;
            for (const TwoxClass* k = &klasa; k && k != baza && !wlasne; k = k->Parent())
                for (const TPropInfo& q : k->OwnProperties())
                    wlasne = wlasne || &q == p;
            if (!wlasne)
                continue;
        }
        wynik.push_back(p);
    }
    return wynik;
}
inline std::vector<const TPropInfo*> Pola(const TwoxClass& klasa, const TwoxClass& baza) { return Pola(klasa, &baza); }

// A value of the field's kind that a new record does not hold (its default given), different for
// neighbouring fields; invalid for an enumeration of one name.
inline QVariant Wartosc(const TPropInfo& p, int i, const QVariant& domyslna = {})
{
    switch (p.Kind) {
    case TPropKind::Integer: {
        const int v = 1 + i % 3;
        return domyslna.isValid() && domyslna.toInt() == v ? 1 + (i + 1) % 3 : v;
    }
    case TPropKind::Enum: {
        const int n = int(p.EnumNames.size());
        if (n < 2)
            return {};
        const int v = 1 + i % (n - 1);
        return domyslna.isValid() && domyslna.toInt() == v ? 0 : v;
    }
    case TPropKind::Int64: return qlonglong(1000 + i);
    case TPropKind::Float: return 1.5 + i;
    case TPropKind::DateTime: return double(EncodeDateTime(2026, 5, 1 + i % 27, 10, 30));
    case TPropKind::Currency: return QVariant::fromValue(Currency::fromUnits(1234500 + 100 * qint64(i)));
    case TPropKind::Boolean: return domyslna.isValid() ? !domyslna.toBool() : true;
    case TPropKind::String:
        // a GUID field takes only a GUID
        if (p.Name.contains(QStringLiteral("GUID"), Qt::CaseInsensitive))
            return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(i, 12, 10, QLatin1Char('0'));
        return QStringLiteral("w-%1-ż%2").arg(p.Name).arg(i);
    case TPropKind::Object: break;
    }
    return {};
}

inline QString Tekst(const TPropInfo& p, const QVariant& v)
{
    if (p.Kind == TPropKind::Currency)
        return QString::number(v.value<Currency>().units());
    if (p.Kind == TPropKind::DateTime || p.Kind == TPropKind::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Writes every field (those named in pomin and those that start with a prefix in pominPrzedrostki
// left as they are; only the class's own below the base when one is given) and answers the names
// of those that read back what was written.
inline QStringList Ustaw(TObject& o, const QStringList& pomin = {}, const TwoxClass* baza = nullptr,
                         const QStringList& pominPrzedrostki = {})
{
    const std::unique_ptr<TObject> nowy(o.ClassType().Create(0, nullptr));
    QStringList przyjete;
    int i = 0;
    for (const TPropInfo* p : Pola(o.ClassType(), baza)) {
        if (pomin.contains(p->Name))
            continue;
        bool pominiety = false;
        for (const QString& przedrostek : pominPrzedrostki)
            pominiety = pominiety || p->Name.startsWith(przedrostek);
        if (pominiety)
            continue;
        const QVariant v = Wartosc(*p, ++i, nowy ? p->Read(*nowy) : QVariant());
        if (!v.isValid())
            continue;
        try {
            p->Write(o, v);
        } catch (const std::exception&) {
            continue;
        }
        if (Tekst(*p, p->Read(o)) == Tekst(*p, v))
            przyjete << p->Name;
    }
    return przyjete;
}

// Every stored field's value as text: the writable ones (below the base when one is given), or
// with tylkoZapisywalne false every stored one, computed ones too.
inline std::map<QString, QString> Stan(const TObject& o, bool tylkoZapisywalne = true, const TwoxClass* baza = nullptr)
{
    std::map<QString, QString> s;
    if (tylkoZapisywalne) {
        for (const TPropInfo* p : Pola(o.ClassType(), baza))
            s[p->Name] = Tekst(*p, p->Read(o));
        return s;
    }
    for (const TPropInfo* p : o.ClassType().Properties())
        if (p->Stored && p->HasGetter() && Skalarna(p->Kind))
            s[p->Name] = Tekst(*p, p->Read(o));
    return s;
}

// The fields whose values differ ("name: read ≠ expected"), those read but not expected too;
// the fields named in pomin are not compared.
inline QStringList Roznice(const std::map<QString, QString>& odczytany, const std::map<QString, QString>& oczekiwany,
                           const QStringList& pomin = {})
{
    QStringList r;
    for (const auto& [pole, w] : oczekiwany) {
        if (pomin.contains(pole))
            continue;
        const auto it = odczytany.find(pole);
        const QString jest = it == odczytany.end() ? QStringLiteral("(brak)") : it->second;
        if (jest != w)
            r << pole + QStringLiteral(": ") + jest + QStringLiteral(" ≠ ") + w;
    }
    for (const auto& [pole, w] : odczytany)
        if (!oczekiwany.count(pole) && !pomin.contains(pole))
            r << pole + QStringLiteral(": ") + w + QStringLiteral(" not expected");
    return r;
}

// The trade modules' form: every own field below the base set, and the fields that differ
// between two records of the class.
inline void UstawKazdePole(TObject& o, const TwoxClass& baza, const QStringList& pomin = {}) { Ustaw(o, pomin, &baza); }
inline QStringList Rozne(const TObject& przed, const TObject& po, const TwoxClass& baza, const QStringList& pomin = {})
{
    return Roznice(Stan(po, true, &baza), Stan(przed, true, &baza), pomin);
}

// The record written to a stream as an object and read back as a new object of its class.
inline std::unique_ptr<T_WoxBaseObject> PrzezStrumien(T_WoxBaseObject& rekord)
{
    TwoxStream s;
    if (!s.WriteObject(&rekord, true, 12, true))
        return nullptr;
    s.Seek(0);
    return s.ReadObject(nullptr);
}

// The record added to its store, the store closed and opened afresh, the record found there by
// its GUID (nullptr when it is not there).
inline T_WoxBaseObject* PrzezBaze(T_WoxBaseObject* rekord, int numer, const std::function<TBazaX1*()>& baza)
{
    baza()->AddItem(rekord);
    const QString guid = rekord->sGUID();
    delete BazaX1WgNumeru(numer);
    TBazaX1* b = baza();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* o = dynamic_cast<T_WoxBaseObject*>(b->GetItem(i)); o && o->sGUID() == guid)
            return o;
    return nullptr;
}

// A second store opened on the file of the given one, as the program opens it at its next start.
inline std::unique_ptr<TBazaX1> SwiezaBaza(const TBazaX1& baza)
{
    std::unique_ptr<TBazaX1> swieza(TBazaX1::CreateNumer(0));
    swieza->SetPlik(baza.Plik());
    swieza->WczytajJesliTrzeba();
    return swieza;
}

// The records' own stream form: filled as Ustaw does (the names in pomin left as they are), saved
// with the record's SaveToStream, loaded into a new record of its class; answers the fields the
// copy does not hold.
inline QStringList Utracone(TWoxBaseObject& rekord, const QStringList& pomin = {})
{
    Ustaw(rekord, pomin);
    TwoxStream s;
    rekord.SaveToStream(s);
    s.Seek(0);
    std::unique_ptr<TObject> kopia(rekord.ClassType().Create(0, nullptr));
    auto* wczytany = dynamic_cast<TWoxBaseObject*>(kopia.get());
    if (!wczytany)
        return {QStringLiteral("(klasa bez konstruktora)")};
    wczytany->LoadFromStream(s);
    return Roznice(Stan(*wczytany), Stan(rekord), pomin);
}

// The fields that kept a new record's value after the fill: a setter that does nothing is as bad
// as a field that is not stored.
inline QStringList Niezmienione(const TWoxBaseObject& wypelniony, const QStringList& pomin = {})
{
    const std::unique_ptr<TObject> nowy(wypelniony.ClassType().Create(0, nullptr));
    if (!nowy)
        return {QStringLiteral("(klasa bez konstruktora)")};
    const std::map<QString, QString> przed = Stan(*nowy), po = Stan(wypelniony);
    QStringList wynik;
    for (const auto& [pole, w] : po)
        if (!pomin.contains(pole) && przed.at(pole) == w)
            wynik << pole;
    return wynik;
}

// A record filled as Utracone fills it: every field comes back through the record's own stream
// and every field took the value it was given (the names in pomin left as they are).
inline void SprawdzStrumienRekordu(const char* klasa, TWoxBaseObject& r, const QStringList& pomin)
{
    SCOPED_TRACE(klasa);
    QStringList utracone;
    try {
        utracone = Utracone(r, pomin);
    } catch (const std::exception& e) {
        ADD_FAILURE() << klasa << ": " << e.what();
        return;
    }
    EXPECT_TRUE(utracone.isEmpty()) << klasa << ": " << utracone.join(QStringLiteral(", ")).toStdString();
    const QStringList niezmienione = Niezmienione(r, pomin);
    EXPECT_TRUE(niezmienione.isEmpty()) << klasa << " not set: " << niezmienione.join(QStringLiteral(", ")).toStdString();
}

// The record as its row of the company's SQL table holds it (nullptr when there is none).
inline std::unique_ptr<T_WoxBaseObject> ZWierszaSQL(const QString& guid, TBazaX1* baza)
{
    QSqlQuery q(qWox_dm()->Baza());
    q.prepare(QStringLiteral("SELECT \"_base64\" FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(guid);
    if (!q.exec() || !q.next())
        return nullptr;
    TwoxBaseStream spakowany(q.value(0).toString().toLatin1());
    TwoxStream jawny;
    if (!DecompressStream(spakowany, jawny))
        return nullptr;
    jawny.Seek(0);
    return jawny.ReadObject(baza);
}

// A record class of a trade module: its own fields below the base set, then a record kept inside
// another (numer 0) read back through its stream, a stored one through its store closed and
// opened again (otworz opens it), each compared with what was set.
struct RekordModulu {
    const TwoxClass& klasa;
    const TwoxClass& baza;
    int numer;   // 0: kept inside another record
    std::function<TBazaX1*()> otworz;
};

inline void SprawdzRekordModulu(const RekordModulu& r)
{
    SCOPED_TRACE(r.klasa.Name().toStdString() + " " + std::to_string(r.numer));
    auto* rekord = dynamic_cast<T_WoxBaseObject*>(r.klasa.Create(0, nullptr));
    ASSERT_NE(rekord, nullptr);
    ASSERT_FALSE(Pola(r.klasa, r.baza).empty());
    UstawKazdePole(*rekord, r.baza);
    if (r.numer == 0) {
        std::unique_ptr<T_WoxBaseObject> wlasny(rekord);
        auto odczytany = PrzezStrumien(*rekord);
        ASSERT_NE(odczytany, nullptr);
        EXPECT_EQ(Rozne(*rekord, *odczytany, r.baza), QStringList());
        return;
    }
    // a copy to compare with: the stored record itself goes with its store
    std::unique_ptr<T_WoxBaseObject> wzor(PrzezStrumien(*rekord));
    ASSERT_NE(wzor, nullptr);
    T_WoxBaseObject* odczytany = PrzezBaze(rekord, r.numer, r.otworz);
    ASSERT_NE(odczytany, nullptr);
    EXPECT_EQ(Rozne(*wzor, *odczytany, r.baza), QStringList());
}

} // namespace polarekordow
