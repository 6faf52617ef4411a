/*
 * Keeps the table of the 64 element paths and turns a path number into its text, its binding class
 * names, or the node or list it stands for in a bound invoice. The number minus one is the row's
 * index in kPaths, and wierszSciezki guards that step by giving null outside 1..64. Wezel and
 * Kolekcja both run walk, which takes its steps from the path text but learns from the binding's
 * class data what kind each step is. WKolekcji holds row numbers written by hand, so it must
 * change together with the table.
 */
#include "ksef/model/ksefSchemaDefsPaths.h"

#include <QStringList>

namespace {

// A row has no number of its own: its position is the path number. Inserting or moving a row
// therefore renumbers those after it, and with them the numbers in WKolekcji and in the field
// catalogue. Fewer than 64 rows would still compile, with null pointers in the rest.
struct PathRow {
    // Begins with "/Faktura/", which walk relies on when it drops the first step.
    const char* path;
    const char* list;   // binding list class of a repeating path
    const char* item;   // its item class (none for plain texts)
};

// clang-format off
const PathRow kPaths[LiczbaSciezekKSEF] = {
    {"/Faktura/Naglowek", nullptr, nullptr},
    {"/Faktura/Naglowek/KodFormularza", nullptr, nullptr},
    {"/Faktura/Podmiot1", nullptr, nullptr},
    {"/Faktura/Podmiot1/DaneIdentyfikacyjne", nullptr, nullptr},
    {"/Faktura/Podmiot1/Adres", nullptr, nullptr},
    {"/Faktura/Podmiot1/AdresKoresp", nullptr, nullptr},
    {"/Faktura/Podmiot1/DaneKontaktowe", "TXMLFaktura_Podmiot1_DaneKontaktoweList", "TXMLFaktura_Podmiot1_DaneKontaktowe"},
    {"/Faktura/Podmiot2", nullptr, nullptr},
    {"/Faktura/Podmiot2/DaneIdentyfikacyjne", nullptr, nullptr},
    {"/Faktura/Podmiot2/Adres", nullptr, nullptr},
    {"/Faktura/Podmiot2/AdresKoresp", nullptr, nullptr},
    {"/Faktura/Podmiot2/DaneKontaktowe", "TXMLFaktura_Podmiot2_DaneKontaktoweList", "TXMLFaktura_Podmiot2_DaneKontaktowe"},
    {"/Faktura/Podmiot3", "TXMLFaktura_Podmiot3List", "TXMLFaktura_Podmiot3"},
    {"/Faktura/Podmiot3/DaneIdentyfikacyjne", nullptr, nullptr},
    {"/Faktura/Podmiot3/Adres", nullptr, nullptr},
    {"/Faktura/Podmiot3/AdresKoresp", nullptr, nullptr},
    {"/Faktura/Podmiot3/DaneKontaktowe", "TXMLFaktura_Podmiot3_DaneKontaktoweList", "TXMLFaktura_Podmiot3_DaneKontaktowe"},
    {"/Faktura/PodmiotUpowazniony", nullptr, nullptr},
    {"/Faktura/Fa", nullptr, nullptr},
    {"/Faktura/Fa/WZ", nullptr, nullptr},
    {"/Faktura/Fa/OkresFa", nullptr, nullptr},
    {"/Faktura/Fa/Adnotacje", nullptr, nullptr},
    {"/Faktura/Fa/Adnotacje/Zwolnienie", nullptr, nullptr},
    {"/Faktura/Fa/Adnotacje/NoweSrodkiTransportu", nullptr, nullptr},
    {"/Faktura/Fa/Adnotacje/NoweSrodkiTransportu/NowySrodekTransportu",
     "TXMLFaktura_Fa_Adnotacje_NoweSrodkiTransportu_NowySrodekTransportuList",
     "TXMLFaktura_Fa_Adnotacje_NoweSrodkiTransportu_NowySrodekTransportu"},
    {"/Faktura/Fa/Adnotacje/PMarzy", nullptr, nullptr},
    {"/Faktura/Fa/DaneFaKorygowanej", "TXMLFaktura_Fa_DaneFaKorygowanejList", "TXMLFaktura_Fa_DaneFaKorygowanej"},
    {"/Faktura/Fa/Podmiot1K", nullptr, nullptr},
    {"/Faktura/Fa/Podmiot1K/DaneIdentyfikacyjne", nullptr, nullptr},
    {"/Faktura/Fa/Podmiot1K/Adres", nullptr, nullptr},
    {"/Faktura/Fa/Podmiot2K", "TXMLFaktura_Fa_Podmiot2KList", "TXMLFaktura_Fa_Podmiot2K"},
    {"/Faktura/Fa/Podmiot2K/DaneIdentyfikacyjne", nullptr, nullptr},
    {"/Faktura/Fa/Podmiot2K/Adres", nullptr, nullptr},
    {"/Faktura/Fa/ZaliczkaCzesciowa", "TXMLFaktura_Fa_ZaliczkaCzesciowaList", "TXMLFaktura_Fa_ZaliczkaCzesciowa"},
    {"/Faktura/Fa/DodatkowyOpis", "TXMLTKluczWartoscList", "TXMLTKluczWartosc"},
    {"/Faktura/Fa/FakturaZaliczkowa", "TXMLFaktura_Fa_FakturaZaliczkowaList", "TXMLFaktura_Fa_FakturaZaliczkowa"},
    {"/Faktura/Fa/Rozliczenie", nullptr, nullptr},
    {"/Faktura/Fa/Rozliczenie/Obciazenia", "TXMLFaktura_Fa_Rozliczenie_ObciazeniaList", "TXMLFaktura_Fa_Rozliczenie_Obciazenia"},
    {"/Faktura/Fa/Rozliczenie/Odliczenia", "TXMLFaktura_Fa_Rozliczenie_OdliczeniaList", "TXMLFaktura_Fa_Rozliczenie_Odliczenia"},
    {"/Faktura/Fa/Platnosc", nullptr, nullptr},
    {"/Faktura/Fa/Platnosc/ZaplataCzesciowa", "TXMLFaktura_Fa_Platnosc_ZaplataCzesciowaList",
     "TXMLFaktura_Fa_Platnosc_ZaplataCzesciowa"},
    {"/Faktura/Fa/Platnosc/TerminPlatnosci", "TXMLFaktura_Fa_Platnosc_TerminPlatnosciList",
     "TXMLFaktura_Fa_Platnosc_TerminPlatnosci"},
    {"/Faktura/Fa/Platnosc/TerminPlatnosci/TerminOpis", nullptr, nullptr},
    {"/Faktura/Fa/Platnosc/RachunekBankowy", "TXMLTRachunekBankowyList", "TXMLTRachunekBankowy"},
    {"/Faktura/Fa/Platnosc/RachunekBankowyFaktora", "TXMLTRachunekBankowyList", "TXMLTRachunekBankowy"},
    {"/Faktura/Fa/Platnosc/Skonto", nullptr, nullptr},
    {"/Faktura/Fa/FaWiersz", "TXMLFaktura_Fa_FaWierszList", "TXMLFaktura_Fa_FaWiersz"},
    {"/Faktura/Fa/WarunkiTransakcji", nullptr, nullptr},
    {"/Faktura/Fa/WarunkiTransakcji/Umowy", "TXMLFaktura_Fa_WarunkiTransakcji_UmowyList",
     "TXMLFaktura_Fa_WarunkiTransakcji_Umowy"},
    {"/Faktura/Fa/WarunkiTransakcji/Zamowienia", "TXMLFaktura_Fa_WarunkiTransakcji_ZamowieniaList",
     "TXMLFaktura_Fa_WarunkiTransakcji_Zamowienia"},
    {"/Faktura/Fa/WarunkiTransakcji/NrPartiiTowaru", "TXMLTZnakowyList", nullptr},
    {"/Faktura/Fa/WarunkiTransakcji/Transport", "TXMLFaktura_Fa_WarunkiTransakcji_TransportList",
     "TXMLFaktura_Fa_WarunkiTransakcji_Transport"},
    {"/Faktura/Fa/WarunkiTransakcji/Transport/Przewoznik", nullptr, nullptr},
    {"/Faktura/Fa/WarunkiTransakcji/Transport/Przewoznik/DaneIdentyfikacyjne", nullptr, nullptr},
    {"/Faktura/Fa/WarunkiTransakcji/Transport/Przewoznik/AdresPrzewoznika", nullptr, nullptr},
    {"/Faktura/Fa/WarunkiTransakcji/Transport/WysylkaZ", nullptr, nullptr},
    {"/Faktura/Fa/WarunkiTransakcji/Transport/WysylkaPrzez", "TXMLTAdresList", "TXMLTAdres"},
    {"/Faktura/Fa/WarunkiTransakcji/Transport/WysylkaDo", nullptr, nullptr},
    {"/Faktura/Fa/Zamowienie", nullptr, nullptr},
    {"/Faktura/Fa/Zamowienie/ZamowienieWiersz", "TXMLFaktura_Fa_Zamowienie_ZamowienieWierszList",
     "TXMLFaktura_Fa_Zamowienie_ZamowienieWiersz"},
    {"/Faktura/Stopka", nullptr, nullptr},
    {"/Faktura/Stopka/Informacje", "TXMLFaktura_Stopka_InformacjeList", "TXMLFaktura_Stopka_Informacje"},
    {"/Faktura/Stopka/Rejestry", "TXMLFaktura_Stopka_RejestryList", "TXMLFaktura_Stopka_Rejestry"},
    {"/Faktura/Zalacznik", nullptr, nullptr},
};
// clang-format on

const PathRow* wierszSciezki(TTypSciezkiKSEF p) { return p >= 1 && p <= LiczbaSciezekKSEF ? &kPaths[p - 1] : nullptr; }

// Where a walk from the root ends: the last single node and, when the last step is a repeated
// child (or the attachment, itself a list), that list. Nothing when a step before the last
// is a repeated child: no single node stands for such a path.
struct Walk {
    bool reached = false;
    // Stays default-constructed when the walk stops early; that is the unassigned node Wezel then
    // hands out.
    TXMLFaNode node;
    std::optional<TXMLFaList> list;
};

// Goes down one child at a time and returns an empty result as soon as a step fails. Whether a
// step repeats is read from the binding's Rodzaj, not from the list column of kPaths.
Walk walk(const TXMLFaktura& root, TTypSciezkiKSEF p)
{
    Walk w;
    const PathRow* r = wierszSciezki(p);
    // Number 0, a number above 64, an unassigned root and a path inside a repeating element all
    // end here, before any child is looked up.
    if (!r || !root.Przypisany() || TwoxKsefXmlPath::WKolekcji(p))
        return w;
    // "/Faktura/Fa/Platnosc" becomes Faktura, Fa, Platnosc, and then Fa, Platnosc. Without
    // SkipEmptyParts the leading slash would give an empty first part; removeFirst would drop that
    // one and leave Faktura to be searched for below itself.
    QStringList steps = QString::fromLatin1(r->path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    steps.removeFirst();   // Faktura
    TXMLFaNode cur = root;
    for (int i = 0; i < steps.size(); ++i) {
        // The class is asked first, so a name it does not know ends the walk instead of being
        // passed on to List, Element or Node.
        const TFaWlasciwosc* prop = cur.Klasa().Wlasciwosc(steps[i]);
        if (!prop)
            return w;
        const bool last = i == steps.size() - 1;
        if (prop->Rodzaj == TFaRodzaj::Lista || prop->Rodzaj == TFaRodzaj::ListaTekstow) {
            // Going further would need a choice of item, and the path text names none.
            if (!last)
                return w;
            w.list = cur.List(steps[i]);
            // Item 0 stands in for the whole repeating path; the other items are reached through
            // the list.
            w.node = cur.Element(steps[i], 0);
            w.reached = true;
            return w;
        }
        // Only a Wezel child can be stepped into. The test covers the last step too, so a path
        // ending in any other kind yields nothing.
        if (prop->Rodzaj != TFaRodzaj::Wezel)
            return w;
        cur = cur.Node(steps[i]);
    }
    w.node = cur;
    w.reached = true;
    // The row count doubles here as the number of the last row, /Faktura/Zalacznik. A row added
    // after it would move this test to the wrong path. JestKolekcja(64) is false even when a list
    // is returned, since the row names no list class.
    if (p == LiczbaSciezekKSEF && cur.Klasa().Kolekcja)
        w.list = cur.AsList();
    return w;
}

} // namespace

QString TwoxKsefXmlPath::XPath(TTypSciezkiKSEF p)
{
    const PathRow* r = wierszSciezki(p);
    return r ? QString::fromLatin1(r->path) : QString();
}

// JestKolekcja rests on this text being empty or not, so the list column alone decides its answer.
// The name does not identify a path: 44 and 45 share TXMLTRachunekBankowyList.
QString TwoxKsefXmlPath::KlasaKolekcji(TTypSciezkiKSEF p)
{
    const PathRow* r = wierszSciezki(p);
    return r && r->list ? QString::fromLatin1(r->list) : QString();
}

// Can be empty although the path repeats: 51 has the list class TXMLTZnakowyList and no item
// class.
QString TwoxKsefXmlPath::KlasaElementu(TTypSciezkiKSEF p)
{
    const PathRow* r = wierszSciezki(p);
    return r && r->item ? QString::fromLatin1(r->item) : QString();
}

// The ranges are the rows below a repeating one: 14 to 17 under 13, 32 and 33 under 31, 43 under
// 42, 53 to 58 under 52. The repeating rows themselves are left out. 17 and 57 repeat and also lie
// inside, so JestKolekcja is true for them while Kolekcja gives nothing.
bool TwoxKsefXmlPath::WKolekcji(TTypSciezkiKSEF p)
{
    return (p >= 14 && p <= 17) || p == 32 || p == 33 || p == 43 || (p >= 53 && p <= 58);
}

// Walks from the root again on each call, as no result is kept. Path 7 gives the first contact
// item, path 14 an unassigned node.
TXMLFaNode TwoxKsefXmlPath::Wezel(const TXMLFaktura& Root, TTypSciezkiKSEF Path)
{
    return walk(Root, Path).node;
}

std::optional<TXMLFaList> TwoxKsefXmlPath::Kolekcja(const TXMLFaktura& Root, TTypSciezkiKSEF Path)
{
    return walk(Root, Path).list;
}
