/*
 * Puts checks and messages in front of work done elsewhere: a refusal goes through
 * MsgErrorAbortJoin, which does not return, so the code after it can rely on the condition. The
 * two hook objects are defined here empty. PrzygotujWezwanie calls its hook itself, while the JPK
 * functions only check the period or word a text and leave the call to others.
 */
#include "sales/woxAkcjeFaktur.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "documents/Wox_dm_Faktury.h"
#include "sales/woxAnalizaFiskalna.h"

TWindykacjaFakturHooks WindykacjaFakturHooks;
TJPKFakturHooks JPKFakturHooks;

namespace {
const QString crlfAkcji = QStringLiteral("\r\n");
}

bool FiskalizujZListy(TFaktura& faktura)
{
    // FiskalizujFakture refuses this state too; testing it here first makes the list show the
    // invoice's own marker text.
    if (faktura.Zafiskalizowana())
        MsgErrorAbortJoin({QStringLiteral("Faktura była już fiskalizowana."), crlfAkcji, faktura.GetZnacznikText()});
    // the printer link's marks commit the stored invoice as they are set
    return FiskalizujFakture(faktura);
}

QString KomunikatWezwania(bool nota, const QString& numer, const QString& numerFaktury)
{
    return JoinScalarValues({nota ? QStringLiteral("Nota odsetkowa została przygotowana.")
                                  : QStringLiteral("Wezwanie do zapłaty zostało przygotowane."),
                             crlfAkcji, QStringLiteral("Numer:"), numer, QStringLiteral("do faktury"), numerFaktury, crlfAkcji,
                             nota ? QStringLiteral("Wystawioną notę znajdziesz w module Wezwania do zapłaty.")
                                  : QStringLiteral("Wystawione wezwanie znajdziesz w module Wezwania do zapłaty.")});
}

bool PrzygotujWezwanie(TFaktura& faktura, bool nota)
{
    if (!WindykacjaFakturHooks.Przygotuj)
        MsgErrorAbortJoin({nota ? QStringLiteral("Noty odsetkowe nie są dostępne w tej wersji programu.")
                                : QStringLiteral("Wezwania do zapłaty nie są dostępne w tej wersji programu.")});
    const QString numer = WindykacjaFakturHooks.Przygotuj(faktura, nota);
    // An empty number means nothing was added, so no box announces it.
    if (numer.isEmpty())
        return false;
    MsgInfo(KomunikatWezwania(nota, numer, faktura.Numer()));
    return true;
}

void SprawdzOkresJPK(TDateTime od, TDateTime do_)
{
    // One missing end is enough to refuse, so an open period stops here.
    if (od == 0 || do_ == 0)
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest wybranie okresu dat!")});
}

QString PytanieEksportuJPK_FA(int ile)
{
    // Only 1 takes the singular: 1 gives "dokumentu", while 0, 2 and 5 give "dokumentów".
    return JoinScalarValues({QStringLiteral("Eksport"), ile,
                             ile == 1 ? QStringLiteral("dokumentu") : QStringLiteral("dokumentów"),
                             QStringLiteral("poza KSEF do JPK_FA(4)")});
}

void JPKNiedostepny(const QString& nazwa)
{
    MsgErrorAbortJoin({nazwa, QStringLiteral("nie jest dostępny w tej wersji programu.")});
}
