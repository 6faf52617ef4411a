#include "staff/ui/woxOknaKadr.h"

#include "core/woxStrings.h"
#include "shell/ui/woxRejestrOkien.h"
#include "staff/ui/TeDowodWewnetrzny.h"
#include "staff/ui/TeDowodyWewnetrzne.h"
#include "staff/ui/TeSrodekTrwaly.h"
#include "staff/ui/TeSrodkiTrwale.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxKadry.h"
#include "staff/woxSrodekTrwaly.h"
#include "ui/woxPickDlg.h"

void ZarejestrujOknaKadr()
{
    ZarejestrujKadry();
    ZarejestrujOkno(QStringLiteral("TeSrodkiTrwale"), FormClassOf<TeSrodkiTrwale>());
    ZarejestrujOkno(QStringLiteral("TeSrodekTrwaly"), FormClassOf<TeSrodekTrwaly>());
    ZarejestrujOkno(QStringLiteral("TeDowodWewnetrzny"), FormClassOf<TeDowodWewnetrzny>());
    ZarejestrujOkno(QStringLiteral("TeDowodyWewnetrzne"), FormClassOf<TeDowodyWewnetrzne>());
    KartotekaSrodkowHooks.Edytuj = [](TSrodekTrwaly& s) { return TeSrodekTrwaly::Edytuj(s); };
    KartotekaSrodkowHooks.Wybierz = [](const QString& tytul, TWoxStrings& lista, int wybrany) -> TSrodekTrwaly* {
        TPickResult r;
        WybierzObiektZListy(&lista, tytul, wybrany >= 0 ? lista.Objects(wybrany) : nullptr, r, 0);
        return r.Chosen ? dynamic_cast<TSrodekTrwaly*>(r.Object) : nullptr;
    };
    DowodyWewnetrzneHooks.Edytuj = [](TDowodWewnetrzny& d) { return TeDowodWewnetrzny::Edytuj(d); };
    DowodyWewnetrzneHooks.WybierzTyp = [](const QStringList& linie, int start) {
        TWoxStrings l;
        for (const QString& s : linie)
            l.Add(s);
        TPickResult r;
        WybierzZListy(&l, QStringLiteral("Typ dowodu"), QStringLiteral("Wybierz typ dowodu wewnętrznego lub księgowego"), start,
                      QString(), 0, r);
        return r.Chosen ? r.Index : -1;
    };
}
