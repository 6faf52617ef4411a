#pragma once
// The usage report sent when the main window closes: how long the program ran, its build,
// how often each window was activated, and how many and how large the stores in use are.
// Every value is read-only and computed when read; the JSON dump lists them in this order.
#include "core/woxBaseObject.h"
#include "core/woxTypes.h"

#include <QString>
#include <memory>

class TWoxStrings;

class TTelemetria : public TWoxBaseObject {
    WOX_CLASS(TTelemetria, TWoxBaseObject)
public:
    TTelemetria();
    ~TTelemetria() override;

    TDateTime appStart() const;
    TDateTime appCzas() const;
    qint64 appSekund() const;
    int ver() const;
    QString id() const;
    TWoxStrings* def() const;
    TWoxStrings* okienka() const;
    int bazyIle() const;
    qint64 bazySize() const;
    TWoxStrings* bazy() const;

private:
    mutable std::unique_ptr<TWoxStrings> def_, okienka_, bazy_;
};

// Days after which a store no longer counts as in use; the walk over the store list stops at
// the first store last written earlier than that.
inline constexpr int DniUzywanejBazy = 365;
// Smaller store files are empty or fresh and are not counted.
inline constexpr qint64 NajmniejszaLiczonaBaza = 2048;
