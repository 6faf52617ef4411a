// The check before issue: which documents pass, the texts of the findings, forbidden
// characters in party names and the fiscal marking against the fiscalised flag.
#include "RegulyFixture.h"

#include "documents/woxSprawdzenieFaktury.h"
#include "store/Wox_dm.h"

// Stand-ins of the family's later classes: the rules know them by name.
class TParagon : public TFaktura {
    WOX_CLASS(TParagon, TFaktura)
public:
    using TFaktura::TFaktura;
};
WOX_DEFINE_CLASS(TParagon)

namespace {

// Starts from an invoice that passes, breaks it in one way per case and compares the findings with
// the expected text.
class SprawdzenieTest : public RegulyTest {
protected:
    // The result is filled with a failure and an old text first. A passing check must therefore
    // set Ok and clear Powod itself, and a failing one must not append to what was there.
    TSprawdzenie sprawdz(TFaktura& f)
    {
        TSprawdzenie w;
        w.Ok = false;
        w.Powod = QStringLiteral("stary tekst");
        f.SprawdzPoprawnosc(w);
        return w;
    }
};

TEST_F(SprawdzenieTest, PrzypadkiZTekstami)
{
    const struct {
        const char* opis;
        // Runs on a finished invoice with a number, today's date, a buyer and one line of 1 x 100
        // at 23%, so a case states only what differs.
        std::function<void(TFaktura&)> ustaw;
        const TwoxClass* klasa;
        QString tekst;  // the whole text, or its last line when the party check reports too; empty: passes
    } przypadki[] = {
        {"poprawna faktura", [](TFaktura&) {}, &TFaktura::StaticClass(), QString()},
        {"brudnopis bez pozycji i nabywcy przechodzi",
         [](TFaktura& f) {
             f.Pozycje()->FreeAll();
             f.Nabywca()->SetFirma(QString());
             // The working-copy flag alone lets the document through with neither lines nor a
             // buyer's name.
             f.SetBrudnopis(true);
         },
         &TFaktura::StaticClass(), QString()},
        {"zerowa ilość i cena", [](TFaktura& f) {
             // Zero quantity and zero price are reported separately, and the zero total adds a
             // third finding. The findings keep this order and are joined by CRLF.
             f.Pozycja(0)->SetIlosc(Currency());
             f.Pozycja(0)->SetCena(Currency());
             f.Pozycja(0)->SetNazwa(QStringLiteral("Śruba"));
         },
         &TFaktura::StaticClass(),
         QStringLiteral("Pozycja 1 (Śruba) nie zawiera poprawnej ilości (0,–)\r\n"
                        "Pozycja 1 (Śruba) nie zawiera poprawnej ceny (0,– zł)\r\n"
                        "Dokument powinien mieć wartość większą od zera.")},
        {"korekta z ilością 0 przechodzi test ilości", [](TFaktura& f) {
             // The price stays 100, so only the quantity is zero. The empty expected text means
             // that the zero total is not reported on a correction either.
             f.SetKorekta(true);
             f.Pozycja(0)->SetIlosc(Currency());
         },
         &TFaktura::StaticClass(), QString()},
        {"korekta z ceną 0 nie przechodzi", [](TFaktura& f) {
             // The price rule still holds for a correction, but the finding about the total is
             // missing from the expected text.
             f.SetKorekta(true);
             f.Pozycja(0)->SetCena(Currency());
             f.Pozycja(0)->SetNazwa(QStringLiteral("A"));
         },
         &TFaktura::StaticClass(), QStringLiteral("Pozycja 1 (A) nie zawiera poprawnej ceny (0,– zł)")},
        {"zamykająca z zerową wartością przechodzi test wartości", [](TFaktura& f) {
             // The line's quantity is zero here too, so this flag must lift the quantity finding
             // as well as the one about the total.
             f.SetZamykajacaZaliczki(true);
             f.Pozycja(0)->SetIlosc(Currency());
         },
         &TFaktura::StaticClass(), QString()},
        {"import z KSeF pomija pozycje, ale wymaga daty i kontrahenta", [](TFaktura& f) {
             f.SetImportKSEF(true);
             // A zero price would be reported on an ordinary invoice. It is set here to show that
             // the lines are skipped, while the date and the party are still checked.
             f.Pozycja(0)->SetCena(Currency());
             f.SetDataWystawienia(0);
             f.Nabywca()->SetFirma(QString());
         },
         &TFaktura::StaticClass(),
         QStringLiteral("Dokument powinien mieć datę wystawienia.\r\nDane kontrahenta nie powinny być puste.")},
        {"paragon bez nabywcy przechodzi", [](TFaktura& f) { f.Nabywca()->SetFirma(QString()); }, &TParagon::StaticClass(),
         QString()},
        {"nabywca z tabulatorem", [](TFaktura& f) { f.Nabywca()->SetFirma(QStringLiteral("Firma\tX")); },
         &TFaktura::StaticClass(),
         QStringLiteral("Nazwa nabywcy (Firma\tX) zawiera niedozwolone znaki lub białe znaki (tabulator).")},
        {"sprzedawca z gwiazdką i dolarem", [](TFaktura& f) { f.Sprzedawca()->SetFirma(QStringLiteral("*Super$")); },
         &TFaktura::StaticClass(),
         QStringLiteral("Nazwa sprzedawcy (*Super$) zawiera niedozwolone znaki lub białe znaki (gwiazdka, dolar).")},
        {"MK i FP z fiskalizacją przechodzą", [](TFaktura& f) {
             // MK stands before FP, so the fiscal code has to be found anywhere in the list and
             // not just at its start.
             f.SetGTU(QStringLiteral("MK FP"));
             f.SetZafiskalizowana(true);
         },
         &TFaktura::StaticClass(), QString()},
        {"FPX to nie FP", [](TFaktura& f) {
             // A code that merely begins with FP must not count, so the fiscalised invoice is
             // treated as unmarked.
             f.SetGTU(QStringLiteral("FPX"));
             f.SetZafiskalizowana(true);
         },
         &TFaktura::StaticClass(), QStringLiteral("Faktura zafiskalizowana powinna być oznaczona kodem FP.")},
        {"FP bez fiskalizacji", [](TFaktura& f) { f.SetGTU(QStringLiteral("TP FP")); }, &TFaktura::StaticClass(),
         QStringLiteral("Faktura z kodem FP powinna być oznaczona jako zafiskalizowana.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::unique_ptr<TFaktura> f(faktura(QStringLiteral("FV/1/2026"), Date(), "100", *p.klasa));
        p.ustaw(*f);
        const TSprawdzenie w = sprawdz(*f);
        // the party check reports a bad name in its own words first; ours is the last line
        if (p.tekst.startsWith(QStringLiteral("Nazwa ")))
            EXPECT_TRUE(w.Powod.endsWith(QStringLiteral("\r\n") + p.tekst)) << w.Powod.toStdString();
        else
            EXPECT_EQ(w.Powod, p.tekst);
        // Ok and the text must agree: the document passes exactly when no finding is expected.
        EXPECT_EQ(w.Ok, p.tekst.isEmpty());
    }
}

TEST_F(SprawdzenieTest, OznaczeniaCaleSlowa)
{
    // A code matches as a whole word that ends at a space, at an equals sign or at the end of the
    // list: "FP=1 TP" has FP, while "FPX" and "XFP" do not. Doubled spaces do no harm, and an
    // empty code counts as present even in an empty list.
    const struct {
        const char* lista;
        const char* oznaczenie;
        bool ma;
    } przypadki[] = {
        {"MK FP", "FP", true}, {"FPX", "FP", false}, {"FP=1 TP", "FP", true}, {"", "FP", false},
        {"", "", true},        {"GTU_01  TP", "TP", true}, {"XFP", "FP", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(MaOznaczenie(QString::fromLatin1(p.lista), QString::fromLatin1(p.oznaczenie)), p.ma)
            << p.lista << " / " << p.oznaczenie;
}

} // namespace
