#pragma once
// The print in progress as the program line on prints sees it: the record being printed by
// its own print operation, and whether the print was started from the store administration
// windows (the line then describes the record).
class T_WoxBaseObject;

// Set by the store administration windows for the duration of a record print.
extern bool DrukZAdministracji;
// Named by the printing code while a record is printed; nullptr outside a print.
extern T_WoxBaseObject* DrukowanyObiekt;

// Names a record as the one printed until the end of the scope, restoring the one before.
class TDrukowanieObiektu {
public:
    explicit TDrukowanieObiektu(T_WoxBaseObject* Obiekt, bool ZAdministracji = false);
    ~TDrukowanieObiektu();
    TDrukowanieObiektu(const TDrukowanieObiektu&) = delete;
    TDrukowanieObiektu& operator=(const TDrukowanieObiektu&) = delete;

private:
    T_WoxBaseObject* poprzedni_;
    bool poprzedniZAdministracji_;
};
