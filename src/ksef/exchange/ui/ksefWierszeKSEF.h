#pragma once
// The rows of a KSeF list window over records of one class: the grid filled from the window's
// list in one update (the window keeps the list the grid shows), the record of the current row,
// and the refresh after an action on a row that keeps that row chosen.
//
//     TWierszeKSEF<TFakturaKSEF> wiersze_{QStringLiteral("Zaznacz fakturę KSEF w tabeli.")};
//     wiersze_.Wypelnij(sg, OtrzymaneFakturyKSEF(...).Faktury, fkWiersz, this);
//     TFakturaKSEF* f = wiersze_.Wybrany(sg);   // stops with the message without a current row
//     TWierszeKSEF<TFakturaKSEF>::Odswiez(*this, f);
#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

template <class T>
class TWierszeKSEF {
public:
    explicit TWierszeKSEF(QString brakWiersza) : brak_(std::move(brakWiersza)) {}

    void Wypelnij(TwoxGrid* sg, const QList<T*>& wiersze, TwoxGridRowProc wiersz, QWidget* okno)
    {
        auto nowa = std::make_unique<TwoxTempList>();
        for (T* w : wiersze)
            nowa->DodajObiekt(w, false);
        sg->BeginUpdate(QStringLiteral("Refill"));
        WypelnijTabeleKlasy(&T::StaticClass(), sg, nowa.get(), 0, false, wiersz, okno);
        sg->EndUpdate(QStringLiteral("Refill"));
        lista_ = std::move(nowa);
    }

    // The record of the current row; stops with the window's message without one (silently
    // for a window that has none).
    T* Wybrany(TwoxGrid* sg) const
    {
        if (!sg->CurrentObject()) {
            if (brak_.isEmpty())
                throw EAbort();
            MsgErrorAbort(brak_);
        }
        return dynamic_cast<T*>(sg->RequireObject(&T::StaticClass()));
    }
    // The record of the current row, or nullptr.
    static T* Biezacy(TwoxGrid* sg) { return dynamic_cast<T*>(sg->CurrentObject()); }

    // After an action on a row: the window's list refilled, the row chosen again and, in a window
    // that shows the current row beside the list, shown again.
    template <class Okno>
    static void Odswiez(Okno& okno, T* w)
    {
        okno.Refill();
        if (w)
            okno.sg->SelectObject(w);
        if constexpr (requires { okno.sgClick(); })
            okno.sgClick();
    }

private:
    QString brak_;
    std::unique_ptr<TwoxTempList> lista_;
};
