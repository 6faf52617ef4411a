/*
 * Builds new invoices out of existing ones, as a classic correction, a KSeF correction, a
 * collective correction or a clone, and answers whether an invoice has been corrected or cloned.
 * Each builder checks its source, asks the user where it needs to, copies the header and lines
 * into a fresh document with an empty number, and hands it to the caller without storing it. The
 * copy keeps the GUID of its source, except in the collective correction, which names its invoices
 * in text only. Those GUIDs feed TIndeksPowiazanFaktur, which counts them over the sales store for
 * BylaKorygowana and BylaKlonowana.
 */
#include "documents/woxKorektyFaktur.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxSprawdzenieFaktury.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxIndeksBazy.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <mutex>
#include <utility>

namespace {

const QString korCrlf = QStringLiteral("\r\n");
constexpr int korOpcjaMetodaKasowa = 177;

// Drops the time of day, so that two moments compare as calendar days: 45000.75 gives 45000.
int korDzien(TDateTime d) { return int(std::floor(d)); }

// The kinds are copied as stored: an unset kind stays unset rather than taking the derived one.
constexpr int korIntKsiazka = 2;
constexpr int korIntKsiegowanieZakupu = 8;
constexpr int korIntV7 = 9;

// Creates the new document in the runtime class of the pattern, so a correction or clone of a
// derived invoice keeps its virtual behaviour. The caller owns the result; the callers put it in a
// unique_ptr at once, because later steps may raise.
TFaktura* korNowyTejKlasy(const TFaktura& wzor)
{
    auto* f = dynamic_cast<TFaktura*>(wzor.ClassType().Create(0, nullptr));
    if (!f)
        AbortMsg();
    return f;
}

// One row of the collective correction: the rows of one rate over all the invoices.
struct KorWierszStawki {
    // The key of the row: figures with the same rate are pooled, whichever invoice they come from.
    Currency Stawka;
    Currency Netto, NettoPrzed, Brutto, BruttoPrzed;
};

} // namespace

// Copies the descriptive part of a line into a new line of the given document and adds it there.
// The two flags decide what the caller sets itself: without zCena the price stays unset, and
// without zIloscia the starting quantity does. The returned pointer is for finishing the line,
// which already belongs to the document's list.
TTowar* NowaLiniaJak(const TTowar& z, TFaktura& dokument, bool zCena, bool zIloscia)
{
    auto* t = new TTowar(0, &dokument);
    t->SetInteger(korIntKsiazka, z.GetInteger(korIntKsiazka));
    t->SetInteger(korIntKsiegowanieZakupu, z.GetInteger(korIntKsiegowanieZakupu));
    t->SetInteger(korIntV7, z.GetInteger(korIntV7));
    t->SetNazwa(z.Nazwa());
    t->SetOpisTowaru(z.OpisTowaru());
    t->SetPKWiU(z.PKWiU());
    t->Setjm(z.jm());
    t->SetEAN(z.EAN());
    t->SetGrupa(z.Grupa());
    t->SetDostawca(z.Dostawca());
    t->SetOpakowanie(z.Opakowanie());
    t->SetUwagi(z.Uwagi());
    t->SetMechanik(z.Mechanik());
    t->SetGUID_Magazynu(z.GUID_Magazynu());
    t->SetIndeks(z.Indeks());
    t->SetIndeksDostawcy(z.IndeksDostawcy());
    t->SetSN(z.SN());
    t->SetWWW(z.WWW());
    t->SetCN(z.CN());
    t->SetGTU(z.GTU());
    if (zCena)
        t->SetCena(z.Cena());
    t->SetStawkaVAT(z.StawkaVAT());
    // the KSeF rate code of a 0 %, zw, np or oo line names its rate kind: without it the
    // correction of a WDT, an export or an exempt supply has no rate of its own in FA(3)
    t->SetIdStawkiKSEF(z.IdStawkiKSEF());
    t->SetUsluga(z.Usluga());
    t->SetRodzajRyczalt(z.RodzajRyczalt());
    t->SetRabatProcent(z.RabatProcent());
    t->SetWagaJednostkowa(z.WagaJednostkowa());
    t->SetWagaOpakowania(z.WagaOpakowania());
    t->SetKGO(z.KGO());
    // The flag sets the starting quantity, which is separate from SetIlosc; both correction
    // builders call SetIlosc afterwards with the quantity after the correction.
    if (zIloscia)
        t->Set_Ilosc_Startowa(z.Ilosc());
    dokument.DodajPozycje(t);
    return t;
}

// ---- Classic correction ----

TFaktura* TFaktura::UtworzKorekte(const QString& powod, bool doZera)
{
    // All refusals come before the question, so the user never fills in a form for a document that
    // cannot be made. An invoice with a KSeF number, or imported from KSeF, is turned away here;
    // CreateDoFaktury builds that kind of correction.
    if (Korekta())
        MsgErrorAbortJoin({QStringLiteral("Nie można wystawić korekty do korekty."), korCrlf,
                           QStringLiteral("Możesz wystawić kolejną fakturę korygującą do oryginalnego dokumentu. "
                                          "Zapewne trzeba będzie anulować wcześniejszą korektę.")});
    if (!NumerFakturyKSEF().isEmpty() || ImportKSEF())
        MsgErrorAbortJoin({QStringLiteral("Nie można w ten sposób skorygować faktury KSEF.")});
    TPytanieDokumentu pytanie;
    pytanie.Tytul = QStringLiteral("Wystaw korektę faktury tradycyjnej");
    pytanie.EtykietaTekstu = QStringLiteral("Powód korekty (zwrot towaru, obniżka ceny itp. - opcjonalny!)");
    pytanie.Tekst = powod.isEmpty() ? QStringLiteral("zwrot towaru") : powod;
    pytanie.EtykietaZnacznika = QStringLiteral("Całościowa korekta do zera");
    pytanie.Znacznik = doZera;
    pytanie.EtykietaDaty = QStringLiteral("Termin płatności");
    // A cancel, or a missing question hook, answers null here, whereas Klonuj raises on the same
    // event. Callers have to test the result.
    if (!RegulyDokumentowHooks.Zapytaj || !RegulyDokumentowHooks.Zapytaj(pytanie))
        return nullptr;

    std::unique_ptr<TFaktura> k(korNowyTejKlasy(*this));
    k->PrzepiszDane(this);
    k->SetFakturaKorygowana(this);
    // Zero means that no date was given, and the due date stays as PrzepiszDane left it.
    if (pytanie.Data != 0)
        k->SetTerminPlatnosci(pytanie.Data);
    // A cost purchase is identified by its supplier's number and the original invoice date, since
    // its own number and issue date are only the local ones. The same flag later decides whether
    // the lines receive their values from before the correction.
    const bool zakupKoszt = JestKlasy("TFaZakupKoszt");
    if (zakupKoszt) {
        k->SetDataOryginalnejFaktury(DataOryginalnejFaktury());
        k->SetDoDokumentu(NrObcegoDokumentu());
    } else {
        k->SetDataOryginalnejFaktury(DataWystawienia());
        k->SetDoDokumentu(Numer());
    }
    k->SetDataWysylkiWZ_PrzyjeciaPZ(DataWysylkiWZ_PrzyjeciaPZ());
    k->SetSprzedazOd(SprzedazOd());
    k->SetPoleFaZaliczkowa(PoleFaZaliczkowa());
    k->SetZamykajacaZaliczki(ZamykajacaZaliczki());
    k->SetNrParagonuFiskalnego(NrParagonuFiskalnego());
    k->SetNrObcegoDokumentu(NrObcegoDokumentu());
    k->SetGUID_Abonamentu(GUID_Abonamentu());
    k->SetInnaNazwaDatySprzedazy(InnaNazwaDatySprzedazy());
    k->SetGUID_Paragonu(GUID_Paragonu());
    k->SetGUID_Zamowienia(GUID_Zamowienia());
    // The attachment and the number belong to the source document, so they are emptied after the
    // copying, and the issue date becomes today.
    k->SetZalacznikPDF(QString());
    k->SetNumer(QString());
    k->SetDataWystawienia(Date());
    k->SetOpisZdarzenia(pytanie.Tekst);
    k->SetKorekta(true);
    k->SetTekstPrzed(JoinScalarValues({QStringLiteral("Korekta dokumentu:"), NazwaDokumentu(), Numer(),
                                       QStringLiteral("z dnia"), DateTimeText(0, DataWystawienia()), TekstPrzed()}));
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* z = Pozycja(i);
        if (!z)
            continue;
        TTowar* t = NowaLiniaJak(*z, *k, true, true);
        // In a full correction a line of 5 pieces gets quantity 0 with 5 before the correction, a
        // change of -5. Otherwise it starts at 5 and 5, no change at all, and the user then edits
        // what differs. The starting quantity is 5 in both cases.
        t->SetIlosc(pytanie.Znacznik ? Currency() : z->Ilosc());
        if (!zakupKoszt) {
            t->SetRabatPrzedKorektaProc(z->RabatProcent());
            t->SetCenaPrzedKorekta(z->Cena());
            t->SetStawkaVATPrzedKorekta(z->StawkaVAT());
            t->SetIloscPrzedKorekta(z->Ilosc());
        }
    }
    return k.release();
}

// ---- KSeF correction ----

TKorekta* TKorekta::CreateDoFaktury(TFaktura* zrodlo, const TTrybKorektyRes& tryb)
{
    // The class objects are compared by address, so only a plain TFaktura passes and every derived
    // class is refused. A dynamic_cast would let the derived ones through.
    if (!zrodlo || &zrodlo->ClassType() != &TFaktura::StaticClass())
        MsgErrorAbortJoin({QStringLiteral("W ten sposób można korygować tylko fakturę podstawową.")});
    if (zrodlo->Korekta())
        MsgErrorAbortJoin({QStringLiteral("Nie można korygować korekty.")});
    if (tryb.Tryb == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie ma podanego trybu korekty.")});

    auto k = std::make_unique<TKorekta>(2, nullptr);
    k->PrzepiszDane(zrodlo);
    k->SetKorekta(true);
    // Stores the GUID link that the index reads later; the KSeF number, own number and date below
    // identify the same invoice for the correction document itself.
    k->SetFakturaKorygowana(zrodlo);
    k->SetKorygowanyNumerKSEF(zrodlo->NumerFakturyKSEF());
    k->SetNumerKorygowany(zrodlo->Numer());
    k->SetDataFakturyKorygowanej(zrodlo->DataWystawienia());
    k->SetTerminPlatnosci(zrodlo->TerminPlatnosci());
    k->SetDoDokumentu(zrodlo->Numer());
    k->SetDataWysylkiWZ_PrzyjeciaPZ(zrodlo->DataWysylkiWZ_PrzyjeciaPZ());
    // the correction states the date of the supply it corrects, as the corrected invoice did
    // (art. 106j ust. 2 pkt 3): its period too, which would otherwise end today
    k->SetSprzedazOd(zrodlo->SprzedazOd());
    k->SetDataSprzedazy(zrodlo->DataSprzedazy());
    k->SetNrParagonuFiskalnego(zrodlo->NrParagonuFiskalnego());
    k->Settryb1korDoZeraDataPierwotna(tryb.Tryb == 1);
    k->Settryb2korZwrotDoZera(tryb.Tryb == 2);
    k->SetOpisZdarzenia(tryb.Powod);
    k->SetNumer(QString());
    k->SetDataWystawienia(Date());
    for (int i = 0; i < zrodlo->IlePozycji(); ++i) {
        TTowar* z = zrodlo->Pozycja(i);
        if (!z)
            continue;
        // Price and starting quantity are left out of the copy because both depend on the mode and
        // are set further down.
        TTowar* t = NowaLiniaJak(*z, *k, false, false);
        t->SetRabatPrzedKorektaProc(z->RabatProcent());
        t->SetCenaPrzedKorekta(z->Cena());
        t->SetStawkaVATPrzedKorekta(z->StawkaVAT());
        t->SetIloscPrzedKorekta(z->Ilosc());
        t->SetRabatProcent(z->RabatProcent());
        t->SetStawkaVAT(z->StawkaVAT());
        // For a source line of 5 pieces at 10.00, mode 1 gives 0 pieces at 0.00, mode 2 gives 0
        // pieces at 10.00, and mode 3 keeps 5 pieces at 10.00 for the user to change. Any other
        // nonzero mode behaves like mode 1 here. The values before the correction are 5 and 10.00
        // in each case.
        t->SetCena(tryb.Tryb == 2 || tryb.Tryb == 3 ? z->Cena() : Currency());
        // The line starts where the corrected line stands, so that only the correction's own
        // change moves stock: what a mode takes back now, and whatever is typed later.
        t->Set_Ilosc_Startowa(z->Ilosc());
        t->SetIlosc(tryb.Tryb == 3 ? z->Ilosc() : Currency());
    }
    return k.release();
}

// ---- Collective correction ----

TFaktura* TFaktura::CreateKorektaZbiorcza(TwoxTempList& faktury, bool wgBrutto, Currency kwota, const QString& opis,
                                          TDateTime dataSprzedazy, TDateTime sprzedazOd, TDateTime dataWystawienia,
                                          const TDane& dane)
{
    // Items of the list that are not invoices are dropped here; the count shown to the user and
    // the check for an empty set use what remains.
    QVector<TFaktura*> lista;
    for (int i = 0; i < faktury.Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(faktury.GetItem(i)))
            lista << f;
    QVector<KorWierszStawki> wiersze;
    for (TFaktura* f : lista)
        for (int j = 0; j < f->IleStopki(); ++j) {
            TPodsumowanieStawek* r = f->Stawka(j);
            if (!r)
                continue;
            // Rows are matched by rate alone and kept in the order in which the rates first
            // appear, which is also the order of the lines on the correction.
            auto it = std::find_if(wiersze.begin(), wiersze.end(), [&](const KorWierszStawki& w) { return w.Stawka == r->StawkaVAT; });
            if (it == wiersze.end()) {
                wiersze.push_back({r->StawkaVAT, {}, {}, {}, {}});
                // Appending may move the vector's storage, so the iterator is taken again before
                // the sums are added through it.
                it = wiersze.end() - 1;
            }
            it->Netto += r->Netto;
            it->NettoPrzed += r->PrzedKorektaNetto;
            it->Brutto += r->Brutto;
            it->BruttoPrzed += r->PrzedKorektaBrutto;
        }
    Currency netto, brutto;
    for (const KorWierszStawki& w : wiersze) {
        // Values count as after minus before, so a correction among the chosen invoices
        // contributes only its change.
        netto += w.Netto - w.NettoPrzed;
        brutto += w.Brutto - w.BruttoPrzed;
    }
    // Also guards the division below: the chosen total is the divisor. Both totals must be
    // nonzero, even though only one of them is used.
    if (lista.isEmpty() || wiersze.isEmpty() || kwota.isZero() || netto.isZero() || brutto.isZero())
        MsgErrorAbort(QStringLiteral("Prosta korekta zbiorcza nie może być zerowa!"));
    // The share of the invoices' value that the correction represents, with the sign of the
    // amount. Net sums of 1000.00 at one rate and 500.00 at another, with an amount of -150.00,
    // give -150 / 1500 = -0.1, and the lines become -100.00 and -50.00.
    const double mnoznik = kwota.toDouble() / (wgBrutto ? brutto : netto).toDouble();

    WoxValues pytanie{QStringLiteral("Czy wykonać zbiorczą korektę dla tego kontrahenta?"), korCrlf, dane.NIP(), korCrlf,
                      dane.Nazwa(), korCrlf, opis, korCrlf, QString(QStringLiteral("ilość faktur: ") + QString::number(lista.size())),
                      korCrlf, QStringLiteral("suma faktur netto: "), netto, korCrlf, QStringLiteral("suma faktur brutto: "),
                      brutto, korCrlf, QString(QStringLiteral("ilość pozycji korekty: ") + QString::number(wiersze.size())), korCrlf,
                      korCrlf, QStringLiteral("wartość korekty: "), kwota,
                      wgBrutto ? QStringLiteral(" brutto") : QStringLiteral(" netto"), korCrlf,
                      QString(QStringLiteral("mnożnik korekty: ") + CurrToDotText(2, Currency::fromDouble(mnoznik))), korCrlf};
    if (wiersze.size() == 1)
        pytanie << QString(QStringLiteral("jednolita stawka VAT: ") + VatRateText(wiersze[0].Stawka));
    else
        pytanie << QString(QStringLiteral("ilość stawek VAT: ") + QString::number(wiersze.size()));
    pytanie << korCrlf << korCrlf << QStringLiteral("Faktura korygująca: TFaktura");
    // The document is created only after consent, so a refusal leaves nothing to undo.
    if (!MsgAskJoin(pytanie))
        AbortMsg();

    auto k = std::make_unique<TFaktura>(0, nullptr);
    k->SetOdbiorca(&dane);
    k->SetDataWystawienia(dataWystawienia);
    k->SetKorekta(true);
    k->SetKorektaZbiorcza(true);
    if (Ustawienia()->GetBool(korOpcjaMetodaKasowa)) {
        k->SetMetodaKasowa(true);
        k->SetGTU(QStringLiteral("MK"));
    }
    QStringList dokumenty;
    TDateTime najpozniej = 0;
    for (TFaktura* f : lista) {
        dokumenty << f->Numer() + QStringLiteral(" z dnia ") + DateTimeText(0, f->DataWystawienia());
        // The correction carries one original date for many invoices, and takes the latest issue
        // date among them.
        najpozniej = std::max(najpozniej, f->DataWystawienia());
    }
    k->SetDoDokumentu(dokumenty.join(QStringLiteral(", ")));
    k->SetDataOryginalnejFaktury(najpozniej);
    k->SetOpisZdarzenia(opis);
    k->SetSprzedazOd(sprzedazOd);
    k->SetDataSprzedazy(dataSprzedazy);
    k->SetInnaNazwaDatySprzedazy(QStringLiteral("okres, do którego odnosi się korekta:"));
    k->SetWgCenBrutto(wgBrutto);
    k->SetVATdlaKazdejPozycji(wgBrutto);
    for (const KorWierszStawki& w : wiersze) {
        auto* t = new TTowar(0, k.get());
        t->SetNazwa(QStringLiteral("Korekta zbiorcza w stawce ") + VatRateText(w.Stawka));
        // With a quantity of one, the price below is the whole value of the line.
        t->SetIlosc(Currency::fromInt(1));
        t->Setjm(QStringLiteral("korekta"));
        t->SetStawkaVAT(w.Stawka);
        // Taken on the same basis, gross or net, as the multiplier; mixing the two would make the
        // lines miss the requested amount.
        const Currency roznica = wgBrutto ? w.Brutto - w.BruttoPrzed : w.Netto - w.NettoPrzed;
        t->SetCena(RoundMoney(Currency::fromDouble(roznica.toDouble() * mnoznik)));
        k->DodajPozycje(t);
    }
    return k.release();
}

// ---- Links ----

void TFaktura::SetFakturaKorygowana(const TFaktura* dokument)
{
    // A null document clears the link. The cast is there because sGUID cannot be called through a
    // const pointer.
    SetGUID_FakturyKorygowanej(dokument ? const_cast<TFaktura*>(dokument)->sGUID() : QString());
}

namespace {

// Which invoices of the sales store another live one corrects or clones, by GUID, with how many
// do: kept beside the store and brought up to date from the invoices saved since, so that a list
// asking it of every row, or the copy written after each save, never reads the whole store.
class TIndeksPowiazanFaktur : public TIndeksBazy {
public:
    using TIndeksBazy::TIndeksBazy;

    bool Korygowana(const QString& guid)
    {
        // The index is brought up to date before each answer, so even a query writes to it and
        // needs the lock held by the caller. A GUID that nobody names has no entry and reads as 0.
        Aktualizuj();
        return korygowane_.value(guid) > 0;
    }
    bool Klonowana(const QString& guid)
    {
        Aktualizuj();
        return klonowane_.value(guid) > 0;
    }

protected:
    void Wyczysc() override
    {
        wpisy_.clear();
        korygowane_.clear();
        klonowane_.clear();
    }
    void Wpisz(T_WoxBaseObject* rekord, int pozycja) override
    {
        // A record saved again replaces its earlier entry: what it counted before is withdrawn
        // first, or each save would raise the counts. If a correction is pointed from invoice A to
        // invoice B, A loses one and B gains one.
        if (const auto it = wpisy_.constFind(rekord); it != wpisy_.constEnd())
            policz(*it, -1);
        Wpis w;
        w.pozycja = pozycja;
        auto* f = dynamic_cast<TFaktura*>(rekord);
        // A deleted invoice, or a record of another kind, gets an entry without links. It counts
        // for nothing but is still known to the index, and deleting a correction thereby releases
        // the invoice it named.
        if (f && !f->GetUsuniety()) {
            // an invoice naming itself is no other invoice's clone or correction
            const QString wlasny = f->Znacznik().GuidString();
            if (const QString k = f->GUID_FakturyKlonowanej(); !k.isEmpty() && k != wlasny)
                w.klonowana = k;
            if (f->Korekta() || f->InheritsFrom(TKorekta::StaticClass())) {
                // a correction may name several corrected invoices: the first and the others
                QStringList k = f->GUIDyFakturKorygowanych().split(u' ', Qt::SkipEmptyParts);
                k.append(f->GUID_FakturyKorygowanej());
                for (const QString& g : std::as_const(k))
                    if (!g.isEmpty() && g != wlasny && !w.korygowane.contains(g))
                        w.korygowane.append(g);
            }
        }
        policz(w, +1);
        wpisy_.insert(rekord, w);
    }
    bool Wpisany(const T_WoxBaseObject* rekord) const override { return wpisy_.contains(rekord); }
    // An unknown record answers 0, which is also a real position, so Wpisany has to be asked
    // first.
    int PozycjaWpisanego(const T_WoxBaseObject* rekord) const override { return wpisy_.value(rekord).pozycja; }

private:
    struct Wpis {
        int pozycja = 0;
        QString klonowana;
        QStringList korygowane;
    };
    static void zmien(QHash<QString, int>& ile, const QString& guid, int o)
    {
        auto it = ile.find(guid);
        if (it == ile.end())
            it = ile.insert(guid, 0);
        // A count that falls to zero is removed, so the tables hold only invoices that are named
        // at present.
        if ((*it += o) <= 0)
            ile.erase(it);
    }
    // Adds or withdraws all links of one entry. The two directions cancel out only if the entry is
    // the very one that was counted, which is why it is kept whole in wpisy_.
    void policz(const Wpis& w, int o)
    {
        if (!w.klonowana.isEmpty())
            zmien(klonowane_, w.klonowana, o);
        for (const QString& g : w.korygowane)
            zmien(korygowane_, g, o);
    }

    // Keyed by the address of the record. The two count tables are derived from these entries, so
    // all three have to be cleared together.
    QHash<const T_WoxBaseObject*, Wpis> wpisy_;
    QHash<QString, int> korygowane_, klonowane_;
};

// One lock for both queries, since they share one index and either of them may update it.
std::mutex blokadaPowiazanFaktur;

} // namespace

bool TFaktura::BylaKorygowana() const
{
    const QString guid = ja2()->sGUID();
    TBazaX1* baza = BazaFaktur();
    baza->WczytajJesliTrzeba();
    // what other workstations appended is read first; nothing waits for the user under the lock
    baza->Count();
    const std::lock_guard<std::mutex> blokada(blokadaPowiazanFaktur);
    return IndeksBazy<TIndeksPowiazanFaktur>(*baza).Korygowana(guid);
}

bool TFaktura::BylaKlonowana() const
{
    const QString guid = ja2()->sGUID();
    TBazaX1* baza = BazaFaktur();
    // Same order as in BylaKorygowana: load the store and take in appended records first, lock
    // afterwards.
    baza->WczytajJesliTrzeba();
    baza->Count();
    const std::lock_guard<std::mutex> blokada(blokadaPowiazanFaktur);
    return IndeksBazy<TIndeksPowiazanFaktur>(*baza).Klonowana(guid);
}

// ---- Clones ----

QString TFaktura::OpisRodzaju() const
{
    // Collects every trait that applies, not just the first: a foreign-currency correction of
    // invoice 12 reads "korekta, pochodna do 12, jest w walucie". Klonuj shows this text as the
    // reason for a refusal.
    WoxValues opis;
    if (Korekta())
        opis << QStringLiteral("korekta");
    if (ZamykajacaZaliczki())
        opis << QStringLiteral("zamykająca");
    if (!DoDokumentu().isEmpty())
        opis << QString(QStringLiteral("pochodna do ") + DoDokumentu());
    if (!GUID_Paragonu().isEmpty())
        opis << QStringLiteral("do paragonu");
    if (InheritsFrom(TFaVATmarza::StaticClass()))
        opis << QStringLiteral("marża");
    if (JestKlasy("TFaZaliczkowa"))
        opis << QStringLiteral("zaliczkowa");
    if (ZamykajacaZaliczki())
        opis << QStringLiteral("zaliczkowa zamykająca");
    if (!GUID_Zamowienia().isEmpty())
        opis << QStringLiteral("do zamówienia");
    if (Waluta() != 0)
        opis << QStringLiteral("jest w walucie");
    // Only a yearly archive counts; the named extra files (bills, EU, export) hold live documents.
    if (TBazaX1* baza = GetBazaX1(); baza && baza->JestDodatkowa() && baza->Rodzic())
        for (const auto& e : baza->Rodzic()->PlikiDodatkowe())
            if (e.Baza == baza && e.Tag != 0)
                opis << QStringLiteral("zarchiwizowana");
    return JoinValues(QStringLiteral(", "), opis);
}

TFaktura* TFaktura::Klonuj(TFaktura* zrodlo)
{
    if (!zrodlo)
        AbortMsg();
    if (!zrodlo->MozeBycKlonowana())
        MsgErrorAbortJoin({QStringLiteral("Ta faktura nie może zostać sklonowana."), korCrlf, QStringLiteral("Powód:"),
                           zrodlo->OpisRodzaju()});
    // Whole days from the source's issue date to today. The other dates move by the same number,
    // so the payment term keeps its length.
    const int przesuniecie = korDzien(Date()) - korDzien(zrodlo->DataWystawienia());
    // The user is asked about KSeF only when the source neither was meant for it nor has a number
    // from it. In the other cases the tick box has no label and the clone is set for KSeF
    // regardless of the answer.
    const bool pytajOKSEF = !zrodlo->MaBycKSEF() && zrodlo->NumerFakturyKSEF().isEmpty();
    TPytanieDokumentu pytanie;
    pytanie.Tytul = JoinScalarValues({QStringLiteral("Sklonuj"), zrodlo->NazwaDokumentu(), QStringLiteral("numer"),
                                      zrodlo->Numer(), QStringLiteral("z"), DateTimeText(0, zrodlo->DataWystawienia())});
    if (pytajOKSEF)
        pytanie.EtykietaZnacznika = QStringLiteral("nowa faktura w typie KSEF");
    pytanie.Znacznik = true;
    if (!RegulyDokumentowHooks.Zapytaj || !RegulyDokumentowHooks.Zapytaj(pytanie))
        AbortMsg();

    std::unique_ptr<TFaktura> k(korNowyTejKlasy(*zrodlo));
    k->PrzepiszDane(zrodlo);
    k->SetMaBycKSEF(pytajOKSEF ? pytanie.Znacznik : true);
    k->SetGUID_FakturyKlonowanej(zrodlo->sGUID());
    // From here on, what ties the source to its own number, KSeF session, corrected invoices,
    // exchange rates and booking dates is emptied, so that none of it passes to the clone if
    // PrzepiszDane brought it over. A new field of this kind in the invoice needs its own reset
    // here.
    k->SetNumer(QString());
    k->SetNumerFakturyKSEF(QString());
    k->SetKorygowanyNumerKSEF(QString());
    k->SetGUID_FakturyKSEF(QString());
    k->SetDataNumeruKSEF(0);
    k->SetDataGodzinaWysylkiDoKSEF(0);
    k->SetDataBlokady(0);
    k->SetDataWodowskazuKSEF(0);
    k->SetDataPobraniaUPO(0);
    k->SetImportKSEFdataWytworzenia(0);
    k->SetDataFakturyKorygowanej(0);
    k->Settryb1korDoZeraDataPierwotna(false);
    k->Settryb2korZwrotDoZera(false);
    k->SetTrzebaWyslacDoKSEF(false);
    k->SetWyslanaRecznie(false);
    k->SetNumerRefSesji(QString());
    k->SetNumerFakturywSesji(QString());
    k->SetNumerRefUPO(QString());
    k->SetImportKSEFsystemInfo(QString());
    k->SetImportKSEFrodzaj(QString());
    k->SetNumerKorygowany(QString());
    k->SetGUIDyFakturKorygowanych(QString());
    k->SetKursWalutyZK(Currency());
    k->SetKursWalutyZW(Currency());
    k->SetKursWalutyZ(Currency());
    k->SetKursUmowny(Currency());
    k->SetInnaDataKsiegowaniaKPiR(0);
    k->SetInnaDataKsiegowaniaVAT(0);
    k->SetInnaDataKsiegowaniaRyczalt(0);
    // The mark may stand in its own field or only among the codes of the GTU text; either one sets
    // the field on the clone.
    k->SetTP_TransakcjaPowiazana(zrodlo->TP_TransakcjaPowiazana() || MaOznaczenie(zrodlo->GTU(), QStringLiteral("TP")));
    k->SetMetodaKasowa(zrodlo->MetodaKasowa() || MaOznaczenie(zrodlo->GTU(), QStringLiteral("MK")));
    // Zero stands for an unset date and has to stay zero, or the shift would turn it into a real
    // one. A source issued on day 45000 and due on 45014, cloned on day 45030, becomes due on
    // 45044.
    auto przesun = [&](TDateTime d) { return d != 0 ? d + przesuniecie : TDateTime(0); };
    k->SetTerminPlatnosci(przesun(zrodlo->TerminPlatnosci()));
    k->SetDataSprzedazy(przesun(zrodlo->DataSprzedazy()));
    k->SetSprzedazOd(przesun(zrodlo->SprzedazOd()));
    k->SetFormaPlatnosci(zrodlo->FormaPlatnosci());
    // Payments of the source do not settle the clone, so it starts as unpaid.
    k->SetRozliczona(false);
    k->SetDataWystawienia(Date());
    k->SetNumerZamowienia(zrodlo->NumerZamowienia());
    k->SetNrObcegoDokumentu(zrodlo->NrObcegoDokumentu());
    // Every clone keeps the undiscounted price with its percent discount: the discount stays
    // visible on the new document and the line value is the source's.
    for (int i = 0; i < zrodlo->IlePozycji(); ++i) {
        TTowar* z = zrodlo->Pozycja(i);
        if (!z)
            continue;
        TTowar* t = NowaLiniaJak(*z, *k, true, true);
        t->SetIdStawkiKSEF(z->IdStawkiKSEF());
        // NowaLiniaJak does not carry these fields, so the clone adds them itself.
        t->SetMarka(z->Marka());
        t->SetPKOB(z->PKOB());
        t->SetKwotaAkcyzy(z->KwotaAkcyzy());
        t->SetRabatKwotowy(z->RabatKwotowy());
    }
    return k.release();
}
