#include "store/woxTransakcjaBaz.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxSystem.h"
#include "core/woxTypes.h"
#include "platform/FileLocks.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxDziennikTransakcji.h"
#include "store/woxPlikX1.h"
#include "store/woxTransakcjaBazStan.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

thread_local TStanTransakcji* stanTransakcji = nullptr;

const QString transakcjaCrlf = QStringLiteral("\r\n");

// A step after the unit: its own failure is shown, and the next step still runs.
void wykonajKrok(const std::function<void()>& krok)
{
    try {
        krok();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgErrorJoin({e.Message()}, &e);
    }
}

} // namespace

TStanTransakcji* TStanTransakcji::Biezacy() { return stanTransakcji; }

TPlikTransakcji* TStanTransakcji::Plik(const QString& sciezka)
{
    for (TPlikTransakcji& p : Pliki)
        if (p.Sciezka == sciezka)
            return &p;
    return nullptr;
}

void TStanTransakcji::Zapamietaj(TBazaX1* baza, const QString& guid, qint64 pozycja, qint64 dlugosc)
{
    for (const TObiektTransakcji& o : std::as_const(Obiekty))
        if (o.Baza == baza && o.Guid == guid)
            return;
    Obiekty.append({baza, guid, pozycja, dlugosc});
}

void TStanTransakcji::Odmowa(const WoxValues& komunikat)
{
    Nieudana = true;
    if (MaKomunikat)
        return;
    MaKomunikat = true;
    Komunikat = komunikat;
}

bool TStanTransakcji::TransakcjaSQL(TqWox_dm& dm)
{
    if (Sql == &dm)
        return true;
    if (Sql)
        return false;
    // the unit's files are made durable at its end: its rows need not be (Wox_dm.h)
    dm.WierszeRekordow(true);
    if (!dm.Baza().transaction()) {
        dm.WierszeRekordow(false);
        LogMsg(QStringLiteral("Nie mogę rozpocząć transakcji SQL operacji na bazach; wiersze zapisuję od razu."));
        return false;
    }
    Sql = &dm;
    return true;
}

void TStanTransakcji::Zapomnij(TBazaX1* baza)
{
    Obiekty.erase(std::remove_if(Obiekty.begin(), Obiekty.end(), [baza](const TObiektTransakcji& o) { return o.Baza == baza; }),
                  Obiekty.end());
    for (TPlikTransakcji& p : Pliki)
        if (p.Baza == baza)
            p.Baza = nullptr;
}

bool PlikTrzymanyWTransakcji(int fd)
{
    const TStanTransakcji* st = stanTransakcji;
    if (!st || st->Pliki.empty() || fd < 0)
        return false;
    struct stat s {};
    if (::fstat(fd, &s) != 0)
        return false;
    for (const TPlikTransakcji& p : st->Pliki)
        if (p.Blokada && p.Inode == quint64(s.st_ino) && p.Urzadzenie == quint64(s.st_dev))
            return true;
    return false;
}

namespace {

// The files let go: others may append and read again.
void zwolnijPliki(TStanTransakcji& st)
{
    for (TPlikTransakcji& p : st.Pliki)
        p.Blokada.reset();
}

void wycofajSQL(TStanTransakcji& st)
{
    if (!st.Sql)
        return;
    TqWox_dm* dm = std::exchange(st.Sql, nullptr);
    if (!dm->Baza().rollback())
        LogMsg(QStringLiteral("Wycofanie transakcji SQL nie powiodło się."));
    dm->WierszeRekordow(false);
}

} // namespace

// Everything the unit wrote goes: each file is cut back to its size from before, the stores
// take back in memory the versions their files hold again, the SQL transaction is rolled back.
void TStanTransakcji::Wycofaj()
{
    TStanTransakcji& st = *this;
    int cofniete = 0;
    bool wszystkieCofniete = true;
    for (auto p = st.Pliki.rbegin(); p != st.Pliki.rend(); ++p) {
        if (!p->Blokada || p->Rekordow == 0)
            continue;
        cofniete += p->Rekordow;
        if (::ftruncate(p->Blokada->fd(), off_t(p->RozmiarPrzed)) != 0) {
            wszystkieCofniete = false;
            LogMsg(QStringLiteral("Nie udało się cofnąć zapisu w pliku bazy: ") + QString::fromLocal8Bit(std::strerror(errno)) +
                   QLatin1Char('\t') + p->Sciezka);
        }
    }
    // A file left longer keeps its journal: the next look at the folder cuts it back.
    if (st.Dziennik && wszystkieCofniete)
        st.Dziennik->Usun(true);
    st.Dziennik.reset();
    for (TPlikTransakcji& p : st.Pliki)
        if (p.Baza)
            p.Baza->cofnijPlik(p.RozmiarPrzed);
    for (auto o = st.Obiekty.crbegin(); o != st.Obiekty.crend(); ++o) {
        if (!o->Baza)
            continue;
        const TPlikTransakcji* p = st.Plik(o->Baza->Plik());
        try {
            o->Baza->cofnijObiekt(o->Guid, o->Pozycja, o->Dlugosc, p && p->Blokada ? p->Blokada->fd() : -1);
        } catch (const std::exception& e) {
            LogMsg(QStringLiteral("Nie udało się przywrócić obiektu ") + o->Guid + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
    wycofajSQL(st);
    zwolnijPliki(st);
    QSet<TBazaX1*> bazy;
    for (const TPlikTransakcji& p : st.Pliki)
        if (p.Baza)
            bazy.insert(p.Baza);
    for (const TObiektTransakcji& o : std::as_const(st.Obiekty))
        if (o.Baza)
            bazy.insert(o.Baza);
    for (TBazaX1* b : std::as_const(bazy))
        b->poTransakcji();
    if (st.MaKomunikat) {
        WoxValues v = st.Komunikat;
        // The store's message tells of one record; the user must know the rest went too.
        if (cofniete > 0)
            v << transakcjaCrlf << QStringLiteral("Pozostałe zmiany tej operacji zostały wycofane: nic z niej nie zostało zapisane.");
        try {
            MsgErrorJoin(v);
        } catch (const std::exception&) {
        }
    }
    st.PoZatwierdzeniu.clear();
}

// The records are made durable file by file, the files let go, the SQL transaction committed.
bool TStanTransakcji::Zatwierdz()
{
    TStanTransakcji& st = *this;
    if (st.Nieudana) {
        st.Wycofaj();
        return false;
    }
    // The journal notes what every file holds after the unit: from here a death keeps the unit
    // when its records are all in place.
    if (st.Dziennik) {
        QVector<TDziennikTransakcji::TPlikPo> po;
        for (const TPlikTransakcji& p : st.Pliki) {
            struct stat s {};
            if (p.Blokada && p.Rekordow > 0 && ::fstat(p.Blokada->fd(), &s) == 0)
                po.append({p.Numer, qint64(s.st_size), p.Suma});
        }
        QString why;
        if (!st.Dziennik->Zatwierdz(po, why)) {
            st.Odmowa({QStringLiteral("Wystąpił problem z zapisem dziennika operacji. Ostatnia zmiana nie została zapisana!"),
                       transakcjaCrlf, why});
            st.Wycofaj();
            return false;
        }
    }
    for (TPlikTransakcji& p : st.Pliki) {
        if (!p.Blokada || p.Rekordow == 0)
            continue;
        if (::fdatasync(p.Blokada->fd()) != 0) {
            const QString why = TekstBleduZapisuX1(errno);
            st.Odmowa(p.Baza ? p.Baza->bladZapisu(why, p.Klasa, p.TytulKlasy, false)
                             : WoxValues{QStringLiteral("Wystąpił problem z dostępem do pliku bazy danych. Ostatnia zmiana nie została zapisana!"),
                                         transakcjaCrlf, why, transakcjaCrlf, p.Sciezka});
            st.Wycofaj();
            return false;
        }
    }
    zwolnijPliki(st);
    if (st.Sql) {
        TqWox_dm* dm = std::exchange(st.Sql, nullptr);
        const bool zatwierdzona = dm->Baza().commit();
        dm->WierszeRekordow(false);
        if (!zatwierdzona) {
            // The files hold the records: their rows are written again from them.
            LogMsg(QStringLiteral("Zatwierdzenie transakcji SQL nie powiodło się; wiersze zapiszę z plików baz."));
            dm->Baza().rollback();
            QSet<TBazaX1*> bazy;
            for (const TPlikTransakcji& p : st.Pliki)
                if (p.Baza && !bazy.contains(p.Baza)) {
                    bazy.insert(p.Baza);
                    st.PoZakonczeniu.append([dm, b = p.Baza] { dm->UzupelnijWiersze(*b); });
                }
        }
    }
    if (st.Dziennik)
        st.Dziennik->Usun(false);
    st.Dziennik.reset();
    return true;
}

namespace {

// The unit is over: what follows it runs outside it (its own writes are ordinary ones).
void zakoncz(TStanTransakcji* st, bool zapisana)
{
    const QVector<std::function<void()>> poZapisie = zapisana ? std::exchange(st->PoZatwierdzeniu, {})
                                                              : QVector<std::function<void()>>();
    const QVector<std::function<void()>> kroki = std::exchange(st->PoZakonczeniu, {});
    stanTransakcji = nullptr;
    delete st;
    for (const auto& krok : poZapisie)
        wykonajKrok(krok);
    for (const auto& krok : kroki)
        wykonajKrok(krok);
}

} // namespace

TTransakcjaBaz::TTransakcjaBaz()
{
    if (!stanTransakcji) {
        stanTransakcji = new TStanTransakcji();
        zewnetrzna_ = true;
    }
    ++stanTransakcji->Glebokosc;
}

TTransakcjaBaz::~TTransakcjaBaz()
{
    TStanTransakcji* st = stanTransakcji;
    if (zakonczona_ || !st)
        return;
    // Left without a commit (an exception, an early return): nothing of it is kept.
    st->Nieudana = true;
    --st->Glebokosc;
    if (!zewnetrzna_)
        return;
    st->Wycofaj();
    zakoncz(st, false);
}

bool TTransakcjaBaz::Zatwierdz()
{
    if (zakonczona_)
        return wynik_;
    zakonczona_ = true;
    TStanTransakcji* st = stanTransakcji;
    --st->Glebokosc;
    if (!zewnetrzna_) {
        wynik_ = !st->Nieudana;
        return wynik_;
    }
    wynik_ = st->Zatwierdz();
    zakoncz(st, wynik_);
    return wynik_;
}

bool TTransakcjaBaz::Nieudana() const { return stanTransakcji ? stanTransakcji->Nieudana : zakonczona_ && !wynik_; }

bool TTransakcjaBaz::Trwa() { return stanTransakcji != nullptr; }

void TTransakcjaBaz::PoZatwierdzeniu(std::function<void()> krok)
{
    if (!krok)
        return;
    if (stanTransakcji)
        stanTransakcji->PoZatwierdzeniu.append(std::move(krok));
    else
        krok();
}

void TTransakcjaBaz::PoZakonczeniu(std::function<void()> krok)
{
    if (!krok)
        return;
    if (stanTransakcji)
        stanTransakcji->PoZakonczeniu.append(std::move(krok));
    else
        krok();
}
