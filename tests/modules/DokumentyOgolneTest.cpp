// General documents and orders: links to a community and premises, the print as plain text or
// on the address page, the one stored value of attachments and QR text, and the old orders.
#include "WspolnotyFixture.h"
#include "ScriptedMessages.h"
#include "core/woxStream.h"

using DokumentyOgolneTest = WspolnotyTest;

namespace {

// Puts recorders in place of the two global print hooks for as long as the object lives. Both
// lambdas capture this, so the object has to stay at one address and outlive each print made
// through them.
struct DokumentyDruk {
    // The initializer list saves the old hooks before the body overwrites them; saved later, the
    // destructor would put the recorders back.
    DokumentyDruk()
        : dawnaStrona(DokumentyOgolneHooks.StronaAdresowa), dawnyTekst(DokumentyOgolneHooks.DrukujTekst)
    {
        DokumentyOgolneHooks.StronaAdresowa = [this](const TDane* odbiorca, const QString& tytul, const QString& qr,
                                                     const QString& nad, const QString& obok, const QString& tekst) {
            // The columns follow the hook's parameters: 0 recipient, 1 title, 2 QR text, 3 and 4
            // the notes above and beside the address, 5 the body. The tests read them by index.
            strony << QStringList{SafeDaneNazwaDruku(odbiorca), tytul, qr, nad, obok, tekst};
            return true;
        };
        DokumentyOgolneHooks.DrukujTekst = [this](const QString& tytul, const QString& tekst) {
            teksty << QStringList{tytul, tekst};
            return true;
        };
    }
    ~DokumentyDruk()
    {
        DokumentyOgolneHooks.StronaAdresowa = dawnaStrona;
        DokumentyOgolneHooks.DrukujTekst = dawnyTekst;
    }
    // A null recipient is recorded as an empty name, so the recorder does not dereference it.
    static QString SafeDaneNazwaDruku(const TDane* d) { return d ? d->Firma() : QString(); }
    QList<QStringList> strony, teksty;
    decltype(DokumentyOgolneHooks.StronaAdresowa) dawnaStrona;
    decltype(DokumentyOgolneHooks.DrukujTekst) dawnyTekst;
};

} // namespace

TEST_F(DokumentyOgolneTest, PowiazaniaZLokalemIWspolnota)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "4");
    std::unique_ptr<TDokument> dlaLokalu(TDokument::CreateDlaLokalu(0, nullptr, w, l));
    EXPECT_EQ(dlaLokalu->GUID_Wspolnoty(), w->sGUID());
    EXPECT_EQ(dlaLokalu->GUID_Lokalu(), l->sGUID());
    // The recipient was not passed in: it comes from the premises, whose occupant is "Lokator 4".
    EXPECT_EQ(dlaLokalu->Odbiorca()->Firma(), QStringLiteral("Lokator 4"));
    EXPECT_EQ(dlaLokalu->GetLokal(), l);
    EXPECT_EQ(dlaLokalu->GetWspolnota(), w);

    std::unique_ptr<TDokument> bez(TDokument::CreateDlaLokalu(0, nullptr, nullptr, nullptr));
    // With neither community nor premises the document still gets today's date and a recipient
    // object, which is empty but not null.
    EXPECT_EQ(bez->Data(), Date());
    EXPECT_TRUE(bez->GUID_Wspolnoty().isEmpty());
    EXPECT_EQ(bez->GetLokal(), nullptr);
    EXPECT_TRUE(bez->Odbiorca()->Puste());

    // an empty community link finds nothing, even when the foreign GUID names a community
    bez->Set_GUID_Obcy(w->sGUID());
    EXPECT_EQ(bez->GetWspolnota(), nullptr);
    // This link is not empty but matches no community, which is the case that lets the foreign
    // GUID set above be tried.
    bez->SetGUID_Wspolnoty(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    EXPECT_EQ(bez->GetWspolnota(), w) << "a stale community link falls back to the foreign GUID";

    // the community's documents: its own store and the general store's bound to it
    auto* d = TDokument::CreateDlaLokalu(0, nullptr, w, nullptr);
    BazaDokumentow()->AddItem(d);
    BazaDokumentowWspolnot()->AddItem(TDokument::CreateDlaLokalu(0, nullptr, w, nullptr));
    BazaDokumentow()->AddItem(TDokument::CreateTekst(0, nullptr, QStringLiteral("Obcy"), QString(), Date()));
    // One document from each store is bound to w, so 1 + 1 = 2. "Obcy" has no community link and
    // must stay out of the count.
    EXPECT_EQ(w->IleDokumentow(), 2);
}

TEST_F(DokumentyOgolneTest, DrukJakoTekstAlboNaStronieAdresowej)
{
    DokumentyDruk druk;
    std::unique_ptr<TDokument> d(TDokument::CreateTekst(0, nullptr, QStringLiteral("Zawiadomienie"), QStringLiteral("Treść"), dzien(2026, 6, 1)));
    d->SetQR(QStringLiteral("https://example.pl/1"));
    d->SetDopisekNadAdresem(QStringLiteral("Polecony"));
    // The QR text and the note are already set, yet they do not choose the address page; the
    // recipient does, and it is still empty.
    ASSERT_TRUE(d->WybierzWzorzecWydruku());
    ASSERT_EQ(druk.teksty.size(), 1) << "an empty recipient prints as plain text";
    EXPECT_EQ(druk.teksty[0], (QStringList{QStringLiteral("Zawiadomienie"), QStringLiteral("Treść")}));

    d->Odbiorca()->SetFirma(QStringLiteral("Jan Kowalski"));
    // Once a number is set it takes the title's place on the address page, and the document's name
    // moves into the body as a heading.
    d->SetNumer(QStringLiteral("Dok/7"));
    ASSERT_TRUE(d->WybierzWzorzecWydruku());
    ASSERT_EQ(druk.strony.size(), 1);
    const QStringList& s = druk.strony[0];
    EXPECT_EQ(s[0], QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(s[1], QStringLiteral("Dok/7"));
    EXPECT_EQ(s[2], QStringLiteral("https://example.pl/1"));
    EXPECT_EQ(s[3], QStringLiteral("Polecony"));
    EXPECT_TRUE(s[5].startsWith(QStringLiteral("<titlefont>Zawiadomienie</font><hr>")));
    // attachments and the QR text are one value
    d->SetZalaczniki(QStringLiteral("inny"));
    EXPECT_EQ(d->QR(), QStringLiteral("inny"));
}

TEST_F(DokumentyOgolneTest, RekordyPrzezZapisIStareZamowienie)
{
    TDokument d;
    d.SetNazwa(QStringLiteral("Uchwała"));
    d.SetTresc(QStringLiteral("Treść uchwały"));
    d.SetQR(QStringLiteral("kod"));
    d.SetAnulowany(true);
    d.Odbiorca()->SetFirma(QStringLiteral("Żółta Łódź"));
    TwoxStream s;
    d.SaveToStream(s);
    // Saving leaves the stream at its end, so it is rewound before the copy reads it.
    s.Seek(0);
    TDokument kopia;
    kopia.LoadFromStream(s);
    // Written through SetQR and read back through Zalaczniki, as both names reach one stored
    // value.
    EXPECT_EQ(kopia.Zalaczniki(), QStringLiteral("kod"));
    EXPECT_EQ(kopia.Tresc(), QStringLiteral("Treść uchwały"));
    EXPECT_TRUE(kopia.Anulowany());
    EXPECT_EQ(kopia.Odbiorca()->Firma(), QStringLiteral("Żółta Łódź"));
    // The load must consume exactly what the save wrote; a field handled on one side alone would
    // leave the two positions apart.
    EXPECT_EQ(s.Position(), s.Size());

    TZamowienieOgolne z;
    z.SetNumer(QStringLiteral("Z/1"));
    z.SetTresc(QStringLiteral("Papier"));
    // Editing an old order shows a message and throws, and the checks below find its number and
    // label still readable.
    EXPECT_THROW(z.EdytujProsto(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Zamówienia ogólne nie są już obsługiwane.")));
    EXPECT_EQ(z.Numer(), QStringLiteral("Z/1"));
    EXPECT_TRUE(z.GetZnacznikText().startsWith(QStringLiteral("Zamówienie ogólne Z/1")));
}
