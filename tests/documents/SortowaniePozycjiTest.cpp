// Lines of several invoices put in the order of their invoices: issue date, then number.
#include "DokumentyFixture.h"

#include "core/woxTypes.h"
#include "documents/woxSortowaniePozycji.h"
#include "store/WoxList.h"

namespace {

// Sorts one set of lines held in two lists, once ascending and once descending, and reads the
// result back as the numbers of the invoices the lines belong to. The comparison reaches date and
// number through the line's document, so the invoices must live as long as the lists are used.
class SortowaniePozycji : public DokumentyTest {};

TEST_F(SortowaniePozycji, LinesFollowTheirInvoicesByDateThenNumber)
{
    struct Dokument {
        const char* numer;
        int dzien;
    };
    // Two invoices share a date so that the number decides. As text FV/10 would come before FV/2,
    // but 2 must precede 10; FV/5 goes first because of its earlier day.
    const Dokument dokumenty[] = {{"FV/10/2026", 10}, {"FV/2/2026", 10}, {"FV/5/2026", 1}};
    std::vector<std::unique_ptr<TFaktura>> faktury;
    TwoxTempList rosnaco, malejaco;
    for (const Dokument& d : dokumenty) {
        faktury.push_back(nowy());
        faktury.back()->SetNumer(QString::fromLatin1(d.numer));
        faktury.back()->SetDataWystawienia(EncodeDateTime(2026, 6, d.dzien));
        TTowar* l = linia(*faktury.back(), "1", "10");
        rosnaco.AddItem(l);
        malejaco.AddItem(l);
    }
    auto numery = [](TWoxList& lista) {
        QStringList n;
        for (int i = 0; i < lista.ItemCount(); ++i)
            n << dynamic_cast<TTowar*>(lista.GetItem(i))->DokumentFaktura()->Numer();
        return n;
    };
    SortujWgFaktury(rosnaco);
    EXPECT_EQ(numery(rosnaco), (QStringList{QStringLiteral("FV/5/2026"), QStringLiteral("FV/2/2026"), QStringLiteral("FV/10/2026")}));
    SortujWgFakturyMalejaco(malejaco);
    EXPECT_EQ(numery(malejaco), (QStringList{QStringLiteral("FV/10/2026"), QStringLiteral("FV/2/2026"), QStringLiteral("FV/5/2026")}));

    // a line of no invoice has no place in that order
    TTowar katalogowa;
    // Zero is expected with the unattached line on the left and with null on the right.
    EXPECT_EQ(PorownajWgFaktury(&katalogowa, rosnaco.GetItem(0)), 0);
    EXPECT_EQ(PorownajWgFaktury(rosnaco.GetItem(0), nullptr), 0);
}

} // namespace
