// The main road of a bookkeeper's month, from a new company to its JPK_V7M and book, run through
// the program's own start; then the program is started again and reads everything back.
#include "MiesiacKsiegowegoFixture.h"

TEST_F(MiesiacKsiegowego, FromANewCompanyToItsJPKAndBook)
{
    {
        SCOPED_TRACE("1: firma");
        uruchomRejestry();
        if (HasFatalFailure())
            return;
        krokFirma();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("2: kontrahenci, towary, PZ");
        krokKontrahenciITowary();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("3: faktury i korekta");
        krokFaktury();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("3b: paragon bez drukarki fiskalnej");
        krokParagon();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("4: wydruki PDF i kod QR");
        krokWydruki();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("6: FA(3) faktur, wysłane do KSEF przez portal");
        krokFA3();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("5: faktura mailem");
        krokPoczta();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("8: rejestr VAT, zamknięcie, JPK_V7M(3)");
        krokRejestrVAT();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("9: książka przychodów i rozchodów");
        krokKsiazka();
        if (HasFatalFailure())
            return;
    }
    {
        SCOPED_TRACE("10: ponowny start");
        krokPonownyStart();
    }
}
