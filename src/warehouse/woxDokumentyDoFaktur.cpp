#include "warehouse/woxDokumentyDoFaktur.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"

#include <memory>

QString RodzajDokumentuMagazynowego(const TFaktura& dokument)
{
    const QString nazwa = dokument.GetNazwaDokumentu();
    const qsizetype i = nazwa.indexOf(QLatin1Char(':'));
    return i < 0 ? nazwa : nazwa.left(i);
}

void SprawdzBrakFaktury(const TFaktura& dokument)
{
    if (!dokument.GUID_Faktury_do_tegoDokumentu().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Do tego dokumentu"), QString(QStringLiteral("(") + dokument.Numer() + QStringLiteral(")")),
                           QStringLiteral("wystawiono już fakturę.")});
}

TFaktura* FakturaZWZ(TFaktura& wz)
{
    if (!wz.JestKlasy("T_WZ"))
        AbortMsg();
    auto f = std::make_unique<TFaktura>();
    f->PrzepiszDane(&wz);
    // Linked first: the invoice's lines then add no movements to those of the WZ.
    f->SetGUID_WzPz(wz.sGUID());
    f->SetDoDokumentu(QStringLiteral("WZ:") + wz.Numer());
    f->SetNumerZamowienia(wz.NumerZamowienia());
    f->SetDataZamowienia(wz.DataZamowienia());
    f->SetFormaDostawy(wz.FormaDostawy());
    f->SetNrListuPrzewozowego(wz.NrListuPrzewozowego());
    // the WZ's payment terms, its due date only when it has one (else the invoice's default)
    if (wz.TerminPlatnosci() != 0)
        f->SetTerminPlatnosci(wz.TerminPlatnosci());
    f->SetFormaPlatnosci(wz.FormaPlatnosci());
    f->SetNrObcegoDokumentu(wz.NrObcegoDokumentu());
    f->SetNumer(QString());
    f->SetDataWystawienia(Date());
    f->SetDataSprzedazy(wz.DataWystawienia());
    for (int i = 0; i < wz.IlePozycji(); ++i) {
        TTowar* z = wz.Pozycja(i);
        if (!z)
            continue;
        TTowar* t = TTowar::CreateKopiaPozycji(*z, f.get());
        t->SetGUID_Magazynu(z->GUID_Magazynu());
        t->SetStawkaVAT(z->StawkaVAT());
        f->DodajPozycje(t);
    }
    return f.release();
}

void ZapiszFaktureWDokumencie(TFaktura& dokument, TFaktura& faktura)
{
    dokument.Lock();
    try {
        dokument.SetGUID_Faktury_do_tegoDokumentu(faktura.sGUID());
        dokument.SetDoDokumentu(faktura.Numer());
        dokument.SetDataOryginalnejFaktury(faktura.DataWystawienia());
    } catch (...) {
        dokument.Unlock();
        throw;
    }
    dokument.Unlock();
}
