#pragma once
// A store append that fails as a full disk would, for the objects a test picks, while this
// object lives. The store reports it as it reports any write error.
#include "core/woxObject.h"
#include "store/woxBazaX1.h"

#include <functional>
#include <utility>

class AwariaZapisu {
public:
    using Warunek = std::function<bool(const TBazaX1& baza, const T_WoxBaseObject& obiekt)>;

    // Every append fails.
    AwariaZapisu() : AwariaZapisu([](const TBazaX1&, const T_WoxBaseObject&) { return true; }) {}
    explicit AwariaZapisu(Warunek warunek)
    {
        TBazaX1::AwariaZapisu = [this, w = std::move(warunek)](const TBazaX1& b, const T_WoxBaseObject& o) {
            if (!w(b, o))
                return false;
            ++odmowy_;
            return true;
        };
    }
    ~AwariaZapisu() { TBazaX1::AwariaZapisu = nullptr; }
    AwariaZapisu(const AwariaZapisu&) = delete;
    AwariaZapisu& operator=(const AwariaZapisu&) = delete;

    // The appends refused so far.
    int odmowy() const { return odmowy_; }

private:
    int odmowy_ = 0;
};
