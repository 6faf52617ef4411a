#include "documents/woxDef_Towary.h"

#include <gtest/gtest.h>

TEST(TowarBazowy, NowaPozycjaMaStawke23)
{
    TTowar t;
    EXPECT_EQ(t.StawkaVAT(), Currency::fromInt(23));
}
