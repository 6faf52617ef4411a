// What an edited text field stores: a line without its end blanks, nothing for blanks alone
// (also a non-breaking one), a longer text's lines as they are.
#include "core/woxTekstPola.h"

#include <gtest/gtest.h>

TEST(TekstPola, EndBlanksGoTheLinesOfALongerTextStay)
{
    const struct {
        const char16_t* wpisany;
        const char16_t* zapisany;
    } przypadki[] = {
        {u" ", u""},
        {u"\u00A0", u""},
        {u" \r\n\t", u""},
        {u" 1274 ", u"1274"},
        {u"Kreda  szkolna", u"Kreda  szkolna"},
        {u"Łódź\t", u"Łódź"},
        {u"  wcięty akapit\r\ndruga linia ", u"  wcięty akapit\r\ndruga linia "},
        {u"", u""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TekstPola(QString::fromUtf16(p.wpisany)), QString::fromUtf16(p.zapisany)) << QString::fromUtf16(p.wpisany).toStdString();
}
