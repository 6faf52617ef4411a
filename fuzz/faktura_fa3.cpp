// FA(3) invoices from outside (received, downloaded, pasted): loading, reading every property
// and writing one, which must neither crash nor read past what was parsed.
#include "FuzzSupport.h"

#include "ksef/model/ksefSchema.h"

namespace {

void readAll(const TXMLFaNode& node, int depth)
{
    if (depth > 12)
        return;
    for (const TFaKlasa* k = &node.Klasa(); k; k = k->Przodek)
        for (const TFaWlasciwosc& p : k->Wlasciwosci) {
            try {
                switch (p.Rodzaj) {
                case TFaRodzaj::Wezel: readAll(node.Node(p.Nazwa), depth + 1); break;
                case TFaRodzaj::Lista:
                case TFaRodzaj::ListaTekstow: {
                    const TXMLFaList list = node.List(p.Nazwa);
                    for (int i = 0; i < list.Count() && i < 64; ++i) {
                        if (list.Tekstowa())
                            (void)list.Texts(i);
                        else
                            readAll(list.Items(i), depth + 1);
                    }
                    break;
                }
                case TFaRodzaj::Atrybut: (void)node.Attribute(p.Nazwa); break;
                case TFaRodzaj::Calkowita: (void)node.Integer(p.Nazwa); break;
                case TFaRodzaj::Flaga: (void)node.Flag(p.Nazwa); break;
                case TFaRodzaj::Dziesietna2:
                case TFaRodzaj::Dziesietna4: (void)node.Decimal(p.Nazwa); break;
                default: (void)node.Text(p.Nazwa); break;
                }
            } catch (const std::exception&) {
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TXMLFaktura f = LoadFakturaXML(fuzz::bytes(data, size));
        readAll(f, 0);
        f.Fa().List(QStringLiteral("FaWiersz")).Add().SetDecimal(QStringLiteral("P_11"), Currency::fromInt(1));
        (void)f.Xml();
    });
    return 0;
}
