/*
 * Reads a JPK_FA file of variant 3 or 4 back into invoices and stores those the user picks.
 * ImportujJPK_FA checks the form, the firm and the control totals, then builds the invoices in
 * memory, attaches the lines by number, compares the VAT and looks for numbers already stored. The
 * store stays unchanged until the last step, so an earlier stop adds nothing. EPlikJPKOdrzucony
 * refuses the whole file, while most other errors during reading drop a single invoice.
 * FakturaZPliku owns an invoice until the store takes it over.
 */
#include "jpk/woxJPK_FAImport.h"

#include "core/woxBaseObject.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxXmlDoc.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "jpk/woxJPK_Import.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <exception>
#include <memory>
#include <vector>

namespace {

const QString faImpLinia = QStringLiteral("\r\n");

QString faImpData(TDateTime d) { return DateTimeToQDate(d).toString(QStringLiteral("d-MM-yyyy")); }
QString faImpKwota(Currency c) { return MoneyText(true, c); }

// The schema's boolean may be written as "1" or "true"; any other text counts as false.
bool faImpLogiczny(const TXmlNode* n, const QString& nazwa)
{
    const QString t = TekstJPK(n, nazwa);
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The rate of a line (P_12) as the schema gives it: a rate in percent, "zw" (exempt), "oo"
// (reverse charge) or "np" (outside the country), each as the code the program keeps. A line
// without one keeps no rate (0). Any other text refuses the file: read as 0 % it would give the
// line another tax than the invoice's.
Currency faImpStawka(const TPolaJPK& w, const QString& miejsce)
{
    // The node itself is fetched, and not just its text, so that a missing P_12 can be told from
    // an empty one: the first means no rate, the second refuses the file.
    const TXmlNode* n = w.Wezel(QStringLiteral("P_12"));
    if (!n)
        return Currency();
    // an xsd:token: blanks around the value do not count
    const QString t = n->Value.trimmed();
    // Compared as text, so only the plain number matches: "23" is accepted, "23.00" or "23%" ends
    // in the refusal below.
    for (const int procent : {23, 22, 8, 7, 5, 4, 3, 0})
        if (t == QString::number(procent))
            return Currency::fromInt(procent);
    // The codes -1, -2 and -4 are the ones the export reads back as exempt, outside the country
    // and reverse charge; change them on both sides or not at all.
    if (t == QLatin1String("zw"))
        return Currency::fromInt(-1);
    if (t == QLatin1String("np"))
        return Currency::fromInt(-2);
    if (t == QLatin1String("oo"))
        return Currency::fromInt(-4);
    // miejsce names the record in the message, so the user can find the faulty line in the file.
    throw EPlikJPKOdrzucony(miejsce + QStringLiteral(", pole P_12: ") +
                            (t.isEmpty() ? QStringLiteral("pole jest puste, a powinno zawierać stawkę podatku.")
                                         : QStringLiteral("„%1” nie jest stawką podatku, jaką dopuszcza schemat JPK_FA "
                                                          "(23, 22, 8, 7, 5, 4, 3, 0, zw, oo, np).")
                                               .arg(t)));
}

struct FakturaZPliku {
    // Sole owner until release() hands the invoice to the store; null from then on.
    std::unique_ptr<TFaktura> f;
    // The sum of P_14_1 to P_14_4 from the file, compared later with the VAT the program works out
    // from the lines.
    Currency oczekiwanyVAT;
    // Set when one of the lines could not be taken over; such an invoice is dropped before the VAT
    // comparison.
    bool niepelna = false;
};

// A message text of a stop inside one element.
QString faImpTekstBledu(const std::exception& e)
{
    if (auto* w = dynamic_cast<const Exception*>(&e))
        return w->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

// Returns how many invoices were stored, 0 when the user declines or breaks off the reading. Wrong
// files end in an abort instead of a return value.
int ImportujJPK_FA(const QString& FileName)
{
    if (FileName.isEmpty() || !QFileInfo::exists(FileName))
        AbortMsg();
    TXmlDocument doc;
    WczytajPlikJPK(doc, FileName, QStringLiteral("Nie mogę odczytać pliku JPK_FA."));
    TXmlNode* jpk = doc.Root();
    // With another root element kod stays empty, so the test below refuses the file with the same
    // message as a wrong form.
    const QString kod = NazwaLokalnaJPK(jpk) == QLatin1String("JPK") ? TekstJPK(jpk, QStringLiteral("Naglowek/KodFormularza")) : QString();
    TXmlNode* kodWezel = WezelJPK(jpk, QStringLiteral("Naglowek/KodFormularza"));
    // The variant is taken from the attribute kodSystemowy, whose text must match exactly,
    // including the blank before the bracket.
    const QString wariant = kodWezel ? kodWezel->AttributeByName(QStringLiteral("kodSystemowy")) : QString();
    if (kod != QLatin1String("JPK_FA") || (wariant != QLatin1String("JPK_FA (3)") && wariant != QLatin1String("JPK_FA (4)")))
        MsgErrorAbortJoin({QStringLiteral("Nierozpoznany kod lub wariant formularza!"), faImpLinia, kod, QStringLiteral(" · "), wariant});
    const QString dataOd = TekstJPK(jpk, QStringLiteral("Naglowek/DataOd"));
    const QString dataDo = TekstJPK(jpk, QStringLiteral("Naglowek/DataDo"));

    TDane podmiot;
    podmiot.SetNIP(TekstJPK(jpk, QStringLiteral("Podmiot1/IdentyfikatorPodmiotu/NIP")));
    podmiot.SetFirma(TekstJPK(jpk, QStringLiteral("Podmiot1/IdentyfikatorPodmiotu/PelnaNazwa")));
    const TXmlNode* adres = WezelJPK(jpk, QStringLiteral("Podmiot1/AdresPodmiotu"));
    podmiot.SetKraj(TekstJPK(adres, QStringLiteral("KodKraju")));
    podmiot.SetWojewodztwo(TekstJPK(adres, QStringLiteral("Wojewodztwo")));
    podmiot.SetPowiat(TekstJPK(adres, QStringLiteral("Powiat")));
    podmiot.SetGmina(TekstJPK(adres, QStringLiteral("Gmina")));
    podmiot.SetUlica(TekstJPK(adres, QStringLiteral("Ulica")));
    podmiot.SetNrDomu(TekstJPK(adres, QStringLiteral("NrDomu")));
    podmiot.SetNrLokalu(TekstJPK(adres, QStringLiteral("NrLokalu")));
    podmiot.SetMiasto(TekstJPK(adres, QStringLiteral("Miejscowosc")));
    podmiot.SetKod(TekstJPK(adres, QStringLiteral("KodPocztowy")));
    // Joins the parts that are present: "Polna", "5" and "2" give "Polna 5 2", and a missing flat
    // number leaves no trailing blank.
    QStringList ulica;
    for (const QString& s : {podmiot.Ulica(), podmiot.NrDomu(), podmiot.NrLokalu()})
        if (!s.isEmpty())
            ulica << s;
    podmiot.SetAdres(ulica.join(QLatin1Char(' ')));

    // An own NIP stored with dashes is the same NIP.
    TUzytkownik* u = DomyslnyUzytkownik();
    const QString wlasny = u && u->Dane() ? u->Dane()->NIP() : QString();
    // An own NIP without digits is refused as well; otherwise it would match a file that has none.
    if (OnlyDigits(wlasny).isEmpty() || OnlyDigits(wlasny) != OnlyDigits(podmiot.NIP()))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zaimportować tego JPK. Jest dla innej firmy!"), faImpLinia,
                           QStringLiteral("NIP aktualnego użytkownika:"), wlasny, faImpLinia, QStringLiteral("NIP w pliku JPK_FA:"),
                           podmiot.NIP()});
    // A refusal of what the file holds: shown with its place, and nothing is added.
    auto odrzuc = [](const EPlikJPKOdrzucony& e) {
        MsgErrorAbortJoin({QStringLiteral("Nie zaimportowano pliku JPK_FA."), faImpLinia, e.Message(), faImpLinia,
                           QStringLiteral("Nie dodano żadnych faktur.")});
    };
    // Invoices and lines are separate lists in the file; a line finds its invoice only through the
    // number, P_2B against P_2A.
    const QList<TXmlNode*> elementy = WszystkieJPK(jpk, QStringLiteral("Faktura"));
    const QList<TXmlNode*> wiersze = WszystkieJPK(jpk, QStringLiteral("FakturaWiersz"));
    int liczbaFaktur = 0, liczbaWierszy = 0;
    Currency wartoscFaktur, wartoscWierszy;
    try {
        liczbaFaktur = LiczbaWezlaJPK(jpk, QStringLiteral("FakturaCtrl/LiczbaFaktur"));
        if (liczbaFaktur == 0)
            MsgErrorAbortJoin({QStringLiteral("Nie mogę zaimportować tego JPK. Jest pusty.")});
        wartoscFaktur = KwotaWezlaJPK(jpk, QStringLiteral("FakturaCtrl/WartoscFaktur"), QStringLiteral("Sumy kontrolne"));
        liczbaWierszy = LiczbaWezlaJPK(jpk, QStringLiteral("FakturaWierszCtrl/LiczbaWierszyFaktur"));
        wartoscWierszy = KwotaWezlaJPK(jpk, QStringLiteral("FakturaWierszCtrl/WartoscWierszyFaktur"), QStringLiteral("Sumy kontrolne"));
        // The declared counts and sums against the records themselves, before anything is offered.
        Currency sumaFaktur, sumaWierszy;
        // Adds up the records independently of the declared totals. The position in the messages
        // counts from 1.
        for (int i = 0; i < elementy.size(); ++i)
            sumaFaktur += TPolaJPK(elementy[i]).Kwota(QStringLiteral("P_15"), QStringLiteral("Faktura nr %1").arg(i + 1));
        for (int i = 0; i < wiersze.size(); ++i)
            sumaWierszy += TPolaJPK(wiersze[i]).Kwota(QStringLiteral("P_11"), QStringLiteral("Wiersz faktury nr %1").arg(i + 1));
        // The count is compared before the sum, so a missing record is reported as such and not as
        // a wrong amount.
        SprawdzLiczbeJPK(QStringLiteral("Liczba faktur"), QStringLiteral("LiczbaFaktur"), liczbaFaktur, int(elementy.size()));
        SprawdzSumeJPK(QStringLiteral("Wartość faktur"), QStringLiteral("WartoscFaktur"), wartoscFaktur, sumaFaktur);
        SprawdzLiczbeJPK(QStringLiteral("Liczba wierszy faktur"), QStringLiteral("LiczbaWierszyFaktur"), liczbaWierszy, int(wiersze.size()));
        SprawdzSumeJPK(QStringLiteral("Wartość wierszy faktur"), QStringLiteral("WartoscWierszyFaktur"), wartoscWierszy, sumaWierszy);
    } catch (const EPlikJPKOdrzucony& e) {
        odrzuc(e);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        // sums beyond the program's range
        odrzuc(EPlikJPKOdrzucony(QStringLiteral("Sumy kontrolne: ") + e.Message()));
    }
    if (!MsgAskJoin({QStringLiteral("Czy rozpocząć import faktur z pliku JPK_FA?"), faImpLinia, QStringLiteral("Za okres od"), dataOd,
                     QStringLiteral("do"), dataDo, faImpLinia, QStringLiteral("Ilość faktur:"), liczbaFaktur, QStringLiteral(" · "),
                     QStringLiteral("na sumę"), faImpKwota(wartoscFaktur), faImpLinia, QStringLiteral("Ilość wierszy:"), liczbaWierszy,
                     QStringLiteral(" · "), QStringLiteral("na sumę"), faImpKwota(wartoscWierszy), faImpLinia,
                     QStringLiteral("Rozpoznany podmiot: "), faImpLinia, DaneWLiniach(&podmiot), faImpLinia,
                     QStringLiteral("Import jest ograniczony do standardowych faktur sprzedaży, wystawionych w złotych.")}))
        return 0;

    // These counters only feed the closing report. juzBylo and ignorowane are not errors, and an
    // invoice set aside this way does not raise bledy.
    int bledy = 0, uwagi = 0, ignorowane = 0, juzBylo = 0, dodane = 0;
    std::vector<FakturaZPliku> faktury;
    TPostepImportuJPK postep;
    // For the reading stages alone, since its text promises that nothing was added. The progress
    // is closed before the message opens. The storing stage has its own exit.
    auto przerwano = [&postep] {
        postep.Zamknij();
        MsgInfoJoin({QStringLiteral("Przerwano import pliku JPK_FA."), faImpLinia, QStringLiteral("Nie dodano żadnych faktur.")});
        return 0;
    };

    try {
        // Invoices.
        postep.Etap(QStringLiteral("Czytam faktury z pliku JPK_FA"), int(elementy.size()));
        for (int i = 0; i < elementy.size(); ++i) {
            // A false from Krok means the user broke off; the invoices read so far are freed with
            // the vector.
            if (!postep.Krok(i))
                return przerwano();
            TXmlNode* e = elementy[i];
            const TPolaJPK pola(e);
            const QString numer = pola.Tekst(QStringLiteral("P_2A"));
            const QString miejsce = QStringLiteral("Faktura nr %1 (%2)").arg(i + 1).arg(numer);
            try {
                // The unique_ptr frees the invoice on each early way out of this block, be it
                // continue or an exception.
                std::unique_ptr<TFaktura> f(dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr)));
                f->SetNumer(numer);
                f->SetDataWystawienia(DataZJPK(TekstJPK(e, QStringLiteral("P_1"))));
                f->SetDataSprzedazy(DataZJPK(TekstJPK(e, QStringLiteral("P_6"))));
                // Every amount of the invoice must be one its type allows, also those left aside below.
                for (const char* p : {"P_13_1", "P_13_2", "P_13_3", "P_13_4", "P_13_5", "P_13_6", "P_13_7", "P_14_1", "P_14_2", "P_14_3",
                                      "P_14_4", "P_14_5", "P_14_1W", "P_14_2W", "P_14_3W", "P_14_4W"})
                    (void)pola.Kwota(QString::fromLatin1(p), miejsce);
                const QString rodzaj = TekstJPK(e, QStringLiteral("RodzajFaktury"));
                const bool korekta = rodzaj == QLatin1String("KOREKTA");
                f->SetKorekta(korekta);
                TDane* nab = f->Nabywca();
                nab->SetFirma(TekstJPK(e, QStringLiteral("P_3A")));
                nab->SetAdres(TekstJPK(e, QStringLiteral("P_3B")));
                nab->SetNIP(TekstJPK(e, QStringLiteral("P_5B")));
                f->RozdzielAdresNabywcy(false);
                // The test comes after the number, dates and buyer are read, because the message
                // shows them. An advance invoice (ZAL) or one in EUR is counted as ignored and not
                // kept.
                if (TekstJPK(e, QStringLiteral("KodWaluty")) != QLatin1String("PLN") ||
                    (rodzaj != QLatin1String("VAT") && !korekta)) {
                    MsgInfoJoin({QStringLiteral("Faktura"), numer, QStringLiteral("z dnia"), faImpData(f->DataWystawienia()), QStringLiteral("dla"),
                                 nab->Firma(), nab->NIP().isEmpty() ? QString() : QString(QStringLiteral("(") + nab->NIP() + QStringLiteral(")")),
                                 QStringLiteral("nie może być zaimportowana."), faImpLinia,
                                 QStringLiteral("Nie są importowane faktury nietypowe albo w walucie innej niż złoty.")});
                    ++ignorowane;
                    continue;
                }
                // A correction is rebuilt from its rate totals and not from its rows. P_13_1 of
                // -20.00 gives one line "Korekta w stawce 23%" with quantity 1, price -20.00 and
                // rate 23. The line stage below skips corrections, or the amounts would count
                // twice.
                if (korekta) {
                    f->SetOpisZdarzenia(TekstJPK(e, QStringLiteral("PrzyczynaKorekty")));
                    f->SetDoDokumentu(TekstJPK(e, QStringLiteral("NrFaKorygowanej")));
                    static const struct { const char* pole; const char* nazwa; int stawka; } korekty[] = {
                        {"P_13_1", "Korekta w stawce 23%", 23}, {"P_13_2", "Korekta w stawce 8%", 8},
                        {"P_13_3", "Korekta w stawce 5%", 5}, {"P_13_4", "Korekta odwrotnego obciążenia", -4},
                        {"P_13_5", "Korekta transakcji - poza terytorium kraju", 0}, {"P_13_6", "Korekta w stawce 0%", 0},
                        {"P_13_7", "Korekta w stawce zw", -1}};
                    for (const auto& k : korekty) {
                        const Currency kw = pola.Kwota(QString::fromLatin1(k.pole), miejsce);
                        // A field that is zero or absent gives no line.
                        if (kw.isZero())
                            continue;
                        auto* l = new TTowar(0, f.get());
                        l->SetNazwa(QString::fromUtf8(k.nazwa));
                        l->SetIlosc(Currency::fromInt(1));
                        // String 3 is the unit of measure, the same slot that P_8A fills for
                        // ordinary lines.
                        l->SetString(3, QStringLiteral("korekta"));
                        l->SetCena(kw);
                        l->SetStawkaVAT(Currency::fromInt(k.stawka));
                        f->DodajPozycje(l);
                    }
                }
                TDane* spr = f->Sprzedawca();
                spr->SetFirma(TekstJPK(e, QStringLiteral("P_3C")));
                spr->SetAdres(TekstJPK(e, QStringLiteral("P_3D")));
                spr->SetNIP(TekstJPK(e, QStringLiteral("P_4B")));
                // The flags are only ever switched on here; a false in the file leaves the new
                // invoice's own setting.
                if (faImpLogiczny(e, QStringLiteral("P_16")))
                    f->SetMetodaKasowa(true);
                if (faImpLogiczny(e, QStringLiteral("P_18")))
                    f->SetOdwrotneObciazenie(true);
                if (faImpLogiczny(e, QStringLiteral("P_18A")))
                    f->SetGTU(QStringLiteral("MPP"));
                FakturaZPliku z;
                // P_14_5 is checked above but does not count towards the expected VAT.
                for (const char* p : {"P_14_1", "P_14_2", "P_14_3", "P_14_4"})
                    z.oczekiwanyVAT = z.oczekiwanyVAT + pola.Kwota(QString::fromLatin1(p), miejsce);
                z.f = std::move(f);
                faktury.push_back(std::move(z));
            } catch (const EPlikJPKOdrzucony&) {
                throw;
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception& ex) {
                MsgErrorJoin({faImpTekstBledu(ex), faImpLinia, QString(QStringLiteral("Błąd podczas importu faktury #") + QString::number(i + 1)),
                              QString(QStringLiteral("(") + numer + QStringLiteral(")")), QStringLiteral("z JPK_FA."), faImpLinia,
                              QStringLiteral("Pomijam tę fakturę.")});
                ++bledy;
            }
        }

        // Lines.
        const QString nipVATdlaPozycji = OnlyDigits(UstawieniaImportuJPK.NIPzVATdlaPozycji);
        // The invoice of each number (the last of a number counts), looked up once per line.
        QHash<QString, size_t> wgNumeru;
        for (size_t k = 0; k < faktury.size(); ++k)
            wgNumeru.insert(faktury[k].f->Numer(), k);
        postep.Etap(QStringLiteral("Czytam wiersze faktur z pliku JPK_FA"), int(wiersze.size()));
        for (int i = 0; i < wiersze.size(); ++i) {
            if (!postep.Krok(i))
                return przerwano();
            const TPolaJPK w(wiersze[i]);
            const QString numer = w.Tekst(QStringLiteral("P_2B"));
            const QString miejsce = QStringLiteral("Wiersz faktury nr %1 (%2)").arg(i + 1).arg(numer);
            const auto znaleziona = wgNumeru.constFind(numer);
            FakturaZPliku* z = znaleziona == wgNumeru.cend() ? nullptr : &faktury[znaleziona.value()];
            try {
                // Also reached by lines whose invoice was ignored or failed in the first stage,
                // since those are not in faktury.
                if (!z)
                    MsgErrorAbortJoin({QString(QStringLiteral("Brakuje faktury ") + numer + QStringLiteral(", do której odnosi się importowany wiersz."))});
                if (z->f->Korekta())
                    continue;
                TFaktura& f = *z->f;
                auto l = std::make_unique<TTowar>(0, &f);
                l->SetNazwa(w.Tekst(QStringLiteral("P_7")));
                l->SetString(3, w.Tekst(QStringLiteral("P_8A")));
                l->SetIlosc(w.Kwota(QStringLiteral("P_8B"), miejsce, TypIlosciJPK));
                l->SetStawkaVAT(faImpStawka(w, miejsce));
                // A single non-zero P_9B switches the whole invoice to gross prices. This has to
                // happen before WgCenBrutto is read and the price is set.
                const Currency p9b = w.Kwota(QStringLiteral("P_9B"), miejsce);
                if (!p9b.isZero())
                    f.SetWgCenBrutto(true);
                if (!nipVATdlaPozycji.isEmpty() && f.Sprzedawca() && OnlyDigits(f.Sprzedawca()->NIP()) == nipVATdlaPozycji)
                    f.SetVATdlaKazdejPozycji(true);
                const bool brutto = f.WgCenBrutto();
                l->SetCena(brutto ? p9b : w.Kwota(QStringLiteral("P_9A"), miejsce));
                // The unique_ptr lets go before the invoice takes the line, so that the line has
                // one owner; dodana is used further just for reading.
                TTowar* dodana = l.release();
                f.DodajPozycje(dodana);
                // Marks the computed results as outdated after the new line, so that a later VAT()
                // does not answer from the state before it.
                f.SetWynikiAktualne(false);
                const Currency oczekiwana = w.Kwota(brutto ? QStringLiteral("P_11A") : QStringLiteral("P_11"), miejsce);
                // The program's own result must agree exactly. For 3 pieces at 33.33 it gets
                // 99.99; if the file says 100.00, the line fails.
                if (dodana->Wartosc() != oczekiwana) {
                    MsgErrorAbortJoin({brutto ? QStringLiteral("Wyliczona wartość brutto dla pozycji") : QStringLiteral("Wyliczona wartość netto dla pozycji"),
                                       QString(QStringLiteral("(") + faImpKwota(dodana->Wartosc()) + QStringLiteral(")")), QStringLiteral("nie zgadza się z kwotą"),
                                       faImpKwota(oczekiwana), QStringLiteral("podaną w JPK_FA .")});
                }
                // By now the line is already part of the invoice. That does no harm, as the error
                // marks the invoice incomplete and it is dropped as a whole.
                if (!w.Kwota(QStringLiteral("P_10"), miejsce).isZero())
                    MsgErrorAbortJoin({QStringLiteral("Faktura zawiera rabat kwotowy. Takiej faktury nie można wystawić w tym programie.")});
            } catch (const EPlikJPKOdrzucony&) {
                throw;
            } catch (const std::exception& ex) {
                MsgErrorJoin({faImpTekstBledu(ex), faImpLinia, QString(QStringLiteral("Błąd podczas importu wiersza faktury #") + QString::number(i + 1)),
                              QString(QStringLiteral("(") + numer + QStringLiteral(")")), QStringLiteral("z JPK_FA."), faImpLinia,
                              QStringLiteral("Pomijam ten wiersz. Faktura jako niepełna zostanie pominięta.")});
                ++bledy;
                // z is null when the line has no invoice; then only the error is counted.
                if (z)
                    z->niepelna = true;
            }
        }
    } catch (const EPlikJPKOdrzucony& e) {
        // Closed first, so that the progress does not stay open when the refusal leaves the
        // function.
        postep.Zamknij();
        odrzuc(e);
    }
    // Comes before the VAT comparison, which would make no sense with lines missing. The positions
    // in wgNumeru are no longer valid from here on.
    std::erase_if(faktury, [](const FakturaZPliku& z) { return z.niepelna; });

    // The VAT of each invoice against the file.
    for (auto it = faktury.begin(); it != faktury.end();) {
        TFaktura& f = *it->f;
        const Currency e = it->oczekiwanyVAT;
        try {
            // First try: tax worked out for each line separately, since rounding by line and by
            // total can differ by some grosze.
            if (f.VAT() != e)
                f.SetVATdlaKazdejPozycji(true);
            f.SetWynikiAktualne(false);
            const Currency vat = f.VAT();
            const Currency r = vat > e ? vat - e : e - vat;
            // Allows a difference of one whole unit of currency per line: with 5 lines up to 5.00
            // passes, 5.01 drops the invoice. Without lines the VAT must match exactly.
            if (r > Currency::fromInt(f.IlePozycji()))
                MsgErrorAbortJoin({QStringLiteral("Suma VAT wczytanej faktury"), f.Numer(), QStringLiteral("jest inna, niż w JPK."), faImpLinia,
                                   QStringLiteral("Faktura:"), faImpKwota(vat), faImpLinia, QStringLiteral("JPK:"), faImpKwota(e), faImpLinia,
                                   QStringLiteral("Różnica wynosi"), faImpKwota(r), faImpLinia,
                                   QStringLiteral("Tego nie mogę poprawić automatycznie.")});
            // Second try, with the other way of calculating. It matters for an invoice that worked
            // by line from the start, through the NIP setting: for that one the first try changed
            // nothing.
            if (!r.isZero()) {
                f.SetVATdlaKazdejPozycji(!f.VATdlaKazdejPozycji());
                f.SetWynikiAktualne(false);
                if (f.VAT() == e) {
                    MsgInfoJoin({QStringLiteral("Suma VAT wczytanej faktury"), f.Numer(), QStringLiteral("była nieco inna, niż oczekiwana w JPK."),
                                 faImpLinia, QStringLiteral("Przełączyłem tryb obliczania VAT dla pozycji, teraz jest OK.")});
                } else {
                    // The other way did not match either, so the mode is put back. The invoice is
                    // kept with its small difference and the user is told.
                    f.SetVATdlaKazdejPozycji(!f.VATdlaKazdejPozycji());
                    f.SetWynikiAktualne(false);
                    MsgInfoJoin({QStringLiteral("Przełączenie trybu obliczania VAT dla pozycji nic nie dało, jest różnica."), faImpLinia,
                                 f.Numer(), faImpLinia, QStringLiteral("JPK:"), faImpKwota(e), faImpLinia, QStringLiteral("Faktura:"),
                                 faImpKwota(f.VAT())});
                }
                // Counts both outcomes, the repaired difference and the one that remains.
                ++uwagi;
            }
            ++it;
        } catch (const std::exception& ex) {
            MsgErrorJoin({faImpTekstBledu(ex), faImpLinia, QStringLiteral("Pomijam tę fakturę.")});
            ++bledy;
            it = faktury.erase(it);
        }
    }

    // The comparison with the store and the choice.
    postep.Zamknij();
    if (!faktury.empty()) {
        TBazaX1* baza = BazaFaktur();
        // The stored invoices by number (letter case ignored, the first live one of a number),
        // made once: a search of the store for each invoice grew with the store.
        QHash<QString, TWoxObject*> zapisaneWgNumeru;
        const int ileZapisanych = baza->Count();
        for (int i = 0; i < ileZapisanych; ++i) {
            auto* o = dynamic_cast<TWoxObject*>(baza->GetItem(i));
            // Deleted documents do not count as stored, so an invoice removed earlier can be
            // imported again.
            if (!o || o->GetUsuniety())
                continue;
            const QString n = o->GetIndeks()->Numer;
            // contains is asked first because insert would replace the entry, and then the last
            // document of a number would win instead of the first.
            if (!n.isEmpty() && !zapisaneWgNumeru.contains(n.toCaseFolded()))
                zapisaneWgNumeru.insert(n.toCaseFolded(), o);
        }
        TWoxStrings kandydaci;
        // Runs backwards, so the candidates are listed from the last invoice of the file to the
        // first.
        for (int i = int(faktury.size()) - 1; i >= 0; --i) {
            TFaktura& f = *faktury[size_t(i)].f;
            try {
                // An invoice without a number is not looked up and always counts as new. The same
                // holds when the stored object is not a TFaktura.
                auto* zapisana = dynamic_cast<TFaktura*>(f.Numer().isEmpty() ? nullptr : zapisaneWgNumeru.value(f.Numer().toCaseFolded()));
                if (zapisana) {
                    ++juzBylo;
                    // An invoice already stored is neither offered nor changed; differing amounts
                    // are only shown.
                    if (zapisana->Netto() != f.Netto() || zapisana->VAT() != f.VAT() || zapisana->Brutto() != f.Brutto())
                        MsgInfoJoin({QStringLiteral("Jest problem z fakturą"), f.Numer(), QStringLiteral("zapisaną w bazie danych."), faImpLinia,
                                     QStringLiteral("Netto:"), faImpKwota(zapisana->Netto()), QStringLiteral("w bazie, a w JPK"), faImpKwota(f.Netto()),
                                     faImpLinia, QStringLiteral("VAT:"), faImpKwota(zapisana->VAT()), QStringLiteral("w bazie, a w JPK"),
                                     faImpKwota(f.VAT()), faImpLinia, QStringLiteral("Brutto:"), faImpKwota(zapisana->Brutto()),
                                     QStringLiteral("w bazie, a w JPK"), faImpKwota(f.Brutto())});
                    continue;
                }
                QStringList linia{faImpData(f.DataWystawienia())};
                if (f.DataSprzedazy() != 0 && f.DataSprzedazy() != f.DataWystawienia())
                    linia << faImpData(f.DataSprzedazy());
                linia << QStringLiteral("·") << f.Numer() << QStringLiteral("·") << faImpKwota(f.Netto()) << QStringLiteral("+")
                      << faImpKwota(f.VAT()) << QStringLiteral("VAT =") << faImpKwota(f.Brutto()) << QStringLiteral("·")
                      << SafeDaneNazwa(f.NabywcaIfAny());
                // The list borrows the pointer; the invoice still belongs to faktury, which must
                // not change until storing is done.
                kandydaci.AddObject(linia.join(QLatin1Char(' ')), &f);
            } catch (const std::exception& ex) {
                MsgInfoJoin({QStringLiteral("Problem z wyszukiwaniem faktury."), faImpLinia, QString::number(i + 1), f.Numer(), faImpLinia,
                             faImpTekstBledu(ex)});
            }
        }
        // Nothing is stored without candidates, without a registered chooser, or when it answers
        // false. Whatever kandydaci holds after the call is taken as chosen.
        if (kandydaci.Count() > 0 && JPKImportHooks.Wybierz &&
            JPKImportHooks.Wybierz(QStringLiteral("Import z JPK_FA"), QStringLiteral("Wybierz faktury do importu"), kandydaci)) {
            // Leads from the list's plain object pointer back to the owner, so that ownership can
            // be released properly.
            QHash<const TObject*, FakturaZPliku*> wgObiektu;
            for (auto& z : faktury)
                wgObiektu.insert(z.f.get(), &z);
            // Each invoice is stored as it is added: a stop keeps those stored and says how many.
            postep.Etap(QStringLiteral("Zapisuję faktury"), kandydaci.Count());
            for (int i = 0; i < kandydaci.Count(); ++i) {
                if (!postep.Krok(i)) {
                    postep.Zamknij();
                    MsgInfoJoin({QStringLiteral("Przerwano zapisywanie faktur z pliku JPK_FA."), faImpLinia,
                                 QStringLiteral("Zapisano %1 z %2 wybranych; pozostałych nie dodano.").arg(dodane).arg(kandydaci.Count())});
                    // The invoices stored so far remain, so their number is returned and not 0.
                    return dodane;
                }
                FakturaZPliku* z = wgObiektu.value(kandydaci.Objects(i));
                // After a release f is null, so an object that stood in the list twice would not
                // be handed over again.
                if (!z || !z->f)
                    continue;
                // From here on the store owns the invoice. Those not chosen stay in faktury and
                // are freed when the function returns.
                baza->AddItem(z->f.release());
                ++dodane;
            }
            postep.Zamknij();
        }
    }

    // Also shown when nothing was stored or the choice was cancelled, so the user sees the counts
    // of errors, remarks and ignored records in any case.
    MsgInfoJoin({QStringLiteral("Zakończyłem import pliku JPK_FA"), faImpLinia, QFileInfo(FileName).fileName(), faImpLinia, faImpLinia,
                 QStringLiteral("Dodano:"),
                 PluralText(dodane, QStringLiteral("faktura"), QStringLiteral("faktury"), QStringLiteral("faktur"),
                            QStringLiteral("nie dodano żadnych faktur")),
                 faImpLinia,
                 PluralText(juzBylo, QStringLiteral("faktura już była zapisana w aplikacji"),
                            QStringLiteral("faktury już były zapisane w aplikacji"), QStringLiteral("faktur już było zapisanych w aplikacji"),
                            QStringLiteral("nie było faktur wcześniej zapisanych w aplikacji")),
                 faImpLinia, QString(QStringLiteral("- błędów: ") + QString::number(bledy)), faImpLinia, QStringLiteral("- uwag:"), uwagi, faImpLinia,
                 QStringLiteral("- węzłów ignorowanych:"), ignorowane, faImpLinia,
                 QStringLiteral("Sprawdź koniecznie poprawność importu! Nowo dodane dokumenty są podświetlone w kolumnie lp.")});
    return dodane;
}
