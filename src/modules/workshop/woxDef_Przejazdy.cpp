/*
 * Declares the stored fields of car costs and mileage entries and registers both classes under
 * their ids.
 */
#include "modules/workshop/woxDef_Przejazdy.h"

#include "core/woxClasses.h"

// Fields that both records share, such as Data, DoZaksiegowania and Zaksiegowany, have the same
// slot numbers in each table.
WOX_DEFINE_CLASS(T_KosztSamochodu,
    WOX_GENERIC_STRING(Nazwa, 1), WOX_GENERIC_STRING(Komentarz, 2), WOX_GENERIC_STRING(OpisPodatkowy, 6),
    WOX_GENERIC_STRING(Dokument, 7), WOX_GENERIC_STRING(Sprzedawca, 8), WOX_GENERIC_DATE(Data, 1),
    WOX_GENERIC_CURRENCY(DoZaksiegowania, 6), WOX_GENERIC_CURRENCY(Wydatek, 7), WOX_GENERIC_BOOL(Zaksiegowany, 2),
    WOX_GENERIC_BOOL(Anulowany, 7))
WOX_DEFINE_CLASS(TKosztSamochodu)

WOX_DEFINE_CLASS(T_WpisPrzebiegu,
    WOX_GENERIC_STRING(Nazwa, 1), WOX_GENERIC_STRING(Komentarz, 2), WOX_GENERIC_STRING(Skad, 3),
    WOX_GENERIC_STRING(Dokad, 4), WOX_GENERIC_STRING(Cel, 5), WOX_GENERIC_STRING(OpisPodatkowy, 6),
    WOX_GENERIC_INTEGER(IloscKM, 1), WOX_GENERIC_DATE(Data, 1), WOX_GENERIC_CURRENCY(StawkaKilometrowki, 3),
    WOX_GENERIC_CURRENCY(DoZaksiegowania, 6), WOX_GENERIC_CURRENCY(Przejazd, 9), WOX_GENERIC_BOOL(Prywatna, 1),
    WOX_GENERIC_BOOL(Zaksiegowany, 2), WOX_GENERIC_BOOL(Anulowany, 7))
WOX_DEFINE_CLASS(TWpisPrzebiegu)

void ZarejestrujPrzejazdy()
{
    // Makes repeated calls harmless. One id is enough to test, because both classes are registered
    // together below, the tested one first.
    if (FindClassById(KosztSamochoduClassId))
        return;
    ZarejestrujKlaseWBazach(TKosztSamochodu::StaticClass(), KosztSamochoduClassId, TwoxTypBazySet());
    ZarejestrujKlaseWBazach(TWpisPrzebiegu::StaticClass(), WpisPrzebieguClassId, TwoxTypBazySet());
}
