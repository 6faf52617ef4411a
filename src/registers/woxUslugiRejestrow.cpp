#include "registers/woxUslugiRejestrow.h"

TUslugiRejestrow UslugiRejestrow;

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
