#pragma once
// Writes that belong with an object's next stored version but are decided while its editor is
// still open: the payment of an invoice marked as paid, the stock movements its lines call for,
// the mark on the invoice a packaging case was filled from. They are kept while the editor runs
// and written, right after the object's own record, in the one unit of store writes
// (woxTransakcjaBaz.h) that stores the object: all of it lands or none. An object the user
// cancels takes them with it.
//
//     TZapisRazem razem(*doc);            // the object's writes are kept from here
//     if (!doc->Edytuj()) return;         // the editor decides them (TZapisRazem::Dodaj)
//     TTransakcjaBaz zapis;
//     store->DodajZapisany(doc);
//     razem.Zapisz();
//     zapis.Zatwierdz();
//
// TWoxCommonObject::Edytuj and TBazaX1::AddEdited keep them on their own; a collector made
// inside another one for the same object leaves them to the outer one.
#include <QVector>
#include <functional>

class T_WoxBaseObject;

class TZapisRazem {
public:
    explicit TZapisRazem(const T_WoxBaseObject& obiekt);
    ~TZapisRazem();
    TZapisRazem(const TZapisRazem&) = delete;
    TZapisRazem& operator=(const TZapisRazem&) = delete;

    // The outermost collector of its object: the one that writes what was kept.
    bool Wlasny() const { return wlasny_; }
    const T_WoxBaseObject* Obiekt() const { return obiekt_; }
    bool Puste() const { return zapisy_.isEmpty(); }
    // Runs what was kept, in the order it came, once.
    void Zapisz();

    // A write for the object's next stored version: kept when a collector of the object is
    // open, else run at once.
    static void Dodaj(const T_WoxBaseObject& obiekt, std::function<void()> zapis);
    // Whether a collector of the object is open.
    static bool Zbiera(const T_WoxBaseObject& obiekt);

private:
    const T_WoxBaseObject* obiekt_;
    bool wlasny_ = true;
    QVector<std::function<void()>> zapisy_;
};
