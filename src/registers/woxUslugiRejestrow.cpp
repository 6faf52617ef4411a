#include "registers/woxUslugiRejestrow.h"

#include "registers/BialaLista.h"
#include "registers/woxKodyPocztowe.h"
#include "registers/woxRegon.h"
#include "registers/woxVIES.h"

TUslugiRejestrow UslugiRejestrow;

namespace {

TAdresPocztowy uslugiAdres(const TKodPocztowy& k)
{
    TAdresPocztowy a;
    a.Znaleziono = k.Znaleziono;
    a.Kod = k.Kod;
    a.Miasto = k.Miasto;
    a.Teryt = k.Teryt;
    // the service names no commune: its fourth field is the street or the kind of place
    a.Powiat = k.Powiat;
    a.Wojewodztwo = k.Wojewodztwo;
    return a;
}

} // namespace

bool PobierzDaneRegonKontrahenta(const QString& nip, quint16 flags, TRegonResult& result)
{
    result = TRegonResult();
    if (UslugiRejestrow.PobierzDaneRegon)
        UslugiRejestrow.PobierzDaneRegon(nip, flags, result);
    else if (PobierzDaneRegonProc)
        PobierzDaneRegonProc(nip, flags, result);
    else
        return false;
    return true;
}

bool RozpoznajBialaListaKontrahenta(const QString& nip, TRozpoznajBialaLista& result)
{
    result = TRozpoznajBialaLista();
    if (UslugiRejestrow.RozpoznajNaBialejLiscie)
        UslugiRejestrow.RozpoznajNaBialejLiscie(nip, result);
    else if (RozpoznajBialaListaProc)
        RozpoznajBialaListaProc(nip, result);
    else
        return false;
    return true;
}

bool PodatnikZBialejListy(const QString& nip, TRozpoznajBialaLista& result)
{
    if (!RozpoznajBialaListaKontrahenta(nip, result) || !result.Znaleziono)
        return false;
    return !(result.NIP.isEmpty() && result.Regon.isEmpty() && result.KRS.isEmpty() && result.Firma.isEmpty()
             && result.Adres.isEmpty() && result.Ulica.isEmpty() && result.Kod.isEmpty() && result.Miasto.isEmpty());
}

void ZainstalujUslugiRejestrow()
{
    UslugiRejestrow.PobierzDaneRegon = PobierzDaneRegon;
    UslugiRejestrow.RozpoznajNaBialejLiscie = RozpoznajBialaListaBezpiecznie;
    UslugiRejestrow.PokazBialaListe = [](const QString& nip) { TBialaLista::PokazWeryfikacje(nip); };
    UslugiRejestrow.SprawdzVIES = [](const QString& vatUE) {
        const TwoxCheckVIES v = ::SprawdzVIES(vatUE);
        TWynikVIES w;
        w.Sprawdzono = v.Sprawdzono;
        w.Aktywny = v.Aktywny;
        w.Kraj = v.Kraj;
        w.Numer = v.Numer;
        w.Odpowiedz = v.Sprawdzono ? v.Odpowiedz : v.Komunikat;
        return w;
    };
    UslugiRejestrow.SzukajWgAdresu = [](const QString& miasto, const QString& adres, const QString& numer) {
        TKodPocztowy k;
        ::SzukajWgAdresu(miasto, adres, numer, k);
        return uslugiAdres(k);
    };
    UslugiRejestrow.SzukajWgKodu = [](const QString& kod, bool pokazBledy) {
        TKodPocztowy k;
        ::SzukajWgKodu(kod, pokazBledy, k);
        return uslugiAdres(k);
    };
    UslugiRejestrow.OpisStatusu = [](quint8 status) { return OpisStatusuRegon(status); };
}
