/*
 * Gathers usage figures at the moment each property is read. The three store properties all go
 * through telBazyWUzyciu, which walks the store list again each time, so separate reads can differ
 * if a store changes in between. The text lists are rebuilt in members owned by the object: a
 * returned pointer lasts until the same getter is called again or the object is destroyed.
 */
#include "shell/woxTelemetria.h"

#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxSystem.h"
#include "core/woxZnaki.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <cmath>

WOX_DEFINE_CLASS(TTelemetria,
                 WOX_DATE_RO(appStart, appStart),
                 WOX_DATE_RO(appCzas, appCzas),
                 WOX_PROP_RO(appSekund, appSekund),
                 WOX_PROP_RO(ver, ver),
                 WOX_PROP_RO(id, id),
                 WOX_PROP_RO(def, def),
                 WOX_PROP_RO(okienka, okienka),
                 WOX_PROP_RO(bazyIle, bazyIle),
                 WOX_PROP_RO(bazySize, bazySize),
                 WOX_PROP_RO(bazy, bazy))

namespace {

struct TelBaza {
    QString Klucz;
    qint64 Rozmiar = 0;
    // Tells a loaded store with no objects from one not loaded, as both have Obiektow at 0.
    bool Wczytana = false;
    int Obiektow = 0;
};

// The stores in use, in the store list's order (see DniUzywanejBazy).
QList<TelBaza> telBazyWUzyciu()
{
    QList<TelBaza> out;
    // TDateTime counts days, so floor gives today's midnight and the limit stays the same all day:
    // any time on day 46000 gives 45635.
    const TDateTime granica = std::floor(Now()) - DniUzywanejBazy;
    TBazyX1& lista = BazyX1();
    for (int i = 0; i < lista.Count(); ++i) {
        TBazaX1* b = lista.GetBaza(i);
        if (!b)
            continue;
        TelBaza t;
        try {
            t.Rozmiar = b->RozmiarPliku();
            // Size is tested before date, so a small old file is only skipped and does not end the
            // walk.
            if (t.Rozmiar < NajmniejszaLiczonaBaza)
                continue;
            // Ending here relies on the list running from the newest file to the oldest; in
            // another order, later stores still in use would be left out.
            if (b->DataPliku() < granica)
                break;
            t.Klucz = MakeSlug(b->GetNazwaWyswietlana());
            t.Wczytana = b->Wczytano();
            // Objects are counted only for a store already loaded.
            if (t.Wczytana)
                t.Obiektow = b->Count();
        } catch (...) {
            // A store that throws is left out entirely, even if its size was already read, and the
            // others are still counted.
            continue;
        }
        out << t;
    }
    return out;
}

} // namespace

TTelemetria::TTelemetria() = default;
TTelemetria::~TTelemetria() = default;

TDateTime TTelemetria::appStart() const { return ProgramStartTime; }
// A difference in days: an hour and a half is 0.0625, which appSekund turns into 5400.
TDateTime TTelemetria::appCzas() const { return Now() - ProgramStartTime; }
qint64 TTelemetria::appSekund() const { return DateTimeToSeconds(appCzas()); }
int TTelemetria::ver() const { return NumerKompilacji; }
QString TTelemetria::id() const { return WoxApplication()->IDprogramu(); }

TWoxStrings* TTelemetria::def() const
{
    // The old list is freed by this assignment, so a pointer from an earlier call must not be used
    // afterwards.
    def_ = std::make_unique<TWoxStrings>();
    def_->Add(QStringLiteral("id=") + WoxApplication()->IDprogramu());
    def_->Add(QStringLiteral("aa=") + QString::number(NumerKompilacji));
    def_->Add(QStringLiteral("win=") + WindowsVersionText(false));
    def_->Add(QStringLiteral("ins=") + InstallationID());
    return def_.get();
}

TWoxStrings* TTelemetria::okienka() const
{
    okienka_ = std::make_unique<TWoxStrings>();
    const TWoxStrings& rejestr = WindowCounts();
    // Copies the lines, so the report's list does not change with the shared register.
    for (int i = 0; i < rejestr.Count(); ++i)
        okienka_->Add(rejestr.Strings(i));
    return okienka_.get();
}

int TTelemetria::bazyIle() const { return int(telBazyWUzyciu().size()); }

qint64 TTelemetria::bazySize() const
{
    qint64 suma = 0;
    for (const TelBaza& b : telBazyWUzyciu())
        suma += b.Rozmiar;
    return suma;
}

TWoxStrings* TTelemetria::bazy() const
{
    bazy_ = std::make_unique<TWoxStrings>();
    // Each line is key, "=" and size, with the object count after a blank only for loaded stores:
    // "faktury=4096 12" or "faktury=4096".
    for (const TelBaza& b : telBazyWUzyciu())
        bazy_->Add(b.Klucz + QLatin1Char('=') + QString::number(b.Rozmiar)
                   + (b.Wczytana ? QLatin1Char(' ') + QString::number(b.Obiektow) : QString()));
    return bazy_.get();
}
