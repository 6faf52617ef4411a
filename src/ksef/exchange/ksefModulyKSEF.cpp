/*
 * Selects and gathers what the KSeF exchange windows show, and performs the two scans behind them.
 * Data flows in two stages: PrzetworzPaczkiKSEF moves logged query results into the metadata
 * stores, then UtworzFakturyZMetadanych turns new purchase rows into invoice records, so running
 * them in that order brings fresh packages through in one go. Both add to the same
 * TWynikSkanuKSEF, which the caller supplies. The list functions only read the stores and return
 * plain pointers to objects that the stores keep, so a result must not outlive changes to them.
 */
#include "ksef/exchange/ksefModulyKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/WoxFiles.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QSet>

#include <cmath>

namespace {

// Compares whole days with both ends included; the time of day in the bounds is ignored. For od
// 46023.6 and doDnia 46024.2, a time of 46023.1 and one of 46024.9 both pass, while 46025.0 does
// not.
bool modWOkresie(TDateTime d, TDateTime od, TDateTime doDnia) { return d >= std::floor(od) && std::floor(d) <= std::floor(doDnia); }

// Gives nullptr for deleted records and objects of other classes, so loops over raw positions can
// skip both with one test.
TFakturaKSEF* modRekord(TBazaX1* b, int i)
{
    auto* f = dynamic_cast<TFakturaKSEF*>(b->GetItem(i));
    return f && !f->GetUsuniety() ? f : nullptr;
}

// An unset time becomes empty text instead of the formatted zero date.
QString modCzas(TDateTime t) { return t == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), t); }

} // namespace

TProfilKSEF* ProfilKSEFWlasny()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    return u ? TProfilKSEF::ProfilUzytkownika(u, false) : nullptr;
}

QString NIPProfiluKSEF()
{
    TProfilKSEF* p = ProfilKSEFWlasny();
    return p ? p->NIP() : QString();
}

void PrzetworzPaczkiKSEF(int Podmiot, TWynikSkanuKSEF& Wynik)
{
    // Any subject other than tpSubject1 is treated as purchases here.
    const QString slowo = Podmiot == tpSubject1 ? QStringLiteral("Subject1") : QStringLiteral("Subject2");
    const QString nip = NIPProfiluKSEF();
    TBazaX1* log = BazaNawigacjiKSEF();
    // Without an own NIP no package can be attributed to the company, so nothing is scanned.
    if (!log || nip.isEmpty())
        return;
    // Counted from the start of today: on day 46030 the limit is 46023.0, and a package from any
    // hour of day 46023 is still taken.
    const TDateTime granica = std::floor(Date()) - DniPaczekKSEF;
    PokazStatus(Podmiot == tpSubject1 ? QStringLiteral("Sprawdzam paczki z API KSEF") : QStringLiteral("Sprawdzam paczki danych KSEF"));
    const int ile = log->Count();
    // The walk goes from the end of the log, which relies on entries being appended in time order;
    // the early stop below depends on it.
    for (int i = ile - 1; i >= 0; --i) {
        auto* p = dynamic_cast<TNawigacjaKSEF*>(log->GetItem(i));
        if (!p || p->GetUsuniety() || !p->PROD() || p->TypNawigacji() != tkInvoicesQueryMetadata || !p->httpSuccess())
            continue;
        // The subject is recognised by its word in the request text, in any letter case.
        if (!TFakturaKSEF::TenSamNIP(p->NIP(), nip) || !p->ApiPars_postReq().contains(slowo, Qt::CaseInsensitive))
            continue;
        // Stands after the filters, so only a package of this NIP and subject can end the walk,
        // and before the processed test, so an old package ends it even when it was handled long
        // ago.
        if (p->DataCzas() < granica)
            break;
        if (p->Przetworzoona())
            continue;
        PokazPostepJoin(ile - i, ile, {QStringLiteral("Sprawdzam paczkę KSEF z"), FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), p->DataCzas())});
        const TWynikPrzetworzeniaPaczki w = PrzetworzPaczkeMetadanych(*p);
        // Counts the attempt whatever its outcome; Zmiany is set only when the package was really
        // carried through.
        ++Wynik.Paczek;
        WoxValues linia{QStringLiteral("Przetworzyłem paczkę danych API KSEF"), p->opisPaczki(), QStringLiteral("\r\n")};
        if (w.Zrobione) {
            linia << QStringLiteral("Paczka została przetworzona prawidłowo.") << w.Opis;
            Wynik.Zmiany = true;
        } else {
            linia << QStringLiteral("Nie udało się przetworzyć tej paczki.") << w.Bledy;
        }
        LogJoin(linia);
    }
    UkryjStatus();
}

void UtworzFakturyZMetadanych(TWynikSkanuKSEF& Wynik)
{
    PokazStatus(QStringLiteral("Sprawdzam metafaktury KSEF"));
    TBazaX1* rekordy = BazaFakturKSEF();
    // The numbers of existing records are gathered once, so that most purchase rows are dismissed
    // by a set lookup instead of a search of the store.
    QSet<QString> znane;
    for (int i = 0; i < rekordy->Count(); ++i)
        if (TFakturaKSEF* f = modRekord(rekordy, i); f && !f->NumerKSEF().isEmpty())
            znane.insert(f->NumerKSEF());
    TBazaX1* meta = BazaMetaFakturKSEF(tpSubject2);
    const QString wlasny = TFakturaKSEF::NIPWlasny();
    // With no purchase store the loop does not run at all, and the status is still cleared at the
    // end.
    for (int i = 0; meta && i < meta->Count(); ++i) {
        auto* w = dynamic_cast<TMetaFaktura*>(meta->GetItem(i));
        if (!w || w->GetUsuniety() || !TFakturaKSEF::TenSamNIP(w->idNabywcy(), wlasny))
            continue;
        PokazPostepJoin(i + 1, meta->Count(), {QStringLiteral("Sprawdzam fakturę KSEF"), w->numerKSEF()});
        // A row without a KSeF number is passed over, as the number is the only thing that ties it
        // to a record. The store is searched only for numbers the set does not contain.
        if (w->numerKSEF().isEmpty() || znane.contains(w->numerKSEF()) || ZnajdzFaktureKSEFWgNumeru(w->numerKSEF()))
            continue;
        TMetadaneFaktury m;
        w->GetMetadane(m);
        // release() gives the new record to the store.
        rekordy->AddItem(TFakturaKSEF::CreateZMetadanych(m).release());
        // Needed within the same run: if two purchase rows carry one KSeF number, the first makes
        // a record and the second finds the number here.
        znane.insert(w->numerKSEF());
        ++Wynik.Nowych;
        Wynik.Zmiany = true;
    }
    UkryjStatus();
}

TListaOtrzymanychKSEF OtrzymaneFakturyKSEF(int FiltrDekretacji, TDateTime Od, TDateTime Do, const QString& Filtr)
{
    TListaOtrzymanychKSEF r;
    TBazaX1* b = BazaFakturKSEF();
    for (int i = 0; i < b->Count(); ++i) {
        TFakturaKSEF* f = modRekord(b, i);
        if (!f)
            continue;
        const TTypDekretacji d = f->Dekretacja();
        // Each filter value rejects all kinds but its own; fdkWszystkie meets none of the
        // conditions and lets everything through.
        if ((FiltrDekretacji == fdkKoszt && d != tdKoszt) || (FiltrDekretacji == fdkZakupy && d != tdZakup) ||
            (FiltrDekretacji == fdkPomijane && d != tdIgnoruj))
            continue;
        if (!modWOkresie(f->DataNadaniaNumeru(), Od, Do) || !f->PasujeDoFiltra(Filtr))
            continue;
        // The split comes after all filters, so the two counters describe the same period and text
        // as the list. Of 10 matching records with 7 received, 2 issued and 1 foreign, Faktury
        // holds 7, Wlasnych is 2 and Cudzych is 1.
        if (f->ToCudzaFaktura())
            r.Faktury << f;
        else if (f->ToMojaFaktura())
            ++r.Wlasnych;
        else
            ++r.Cudzych;
    }
    return r;
}

QString TekstPominietychKSEF(int Wlasnych, int Cudzych)
{
    if (Wlasnych + Cudzych == 0)
        return {};
    WoxValues v;
    if (Wlasnych > 0)
        v << QStringLiteral("Pominąłem") << qint64(Wlasnych)
          << PluralForm(Wlasnych, QStringLiteral("fakturę własną."), QStringLiteral("faktury własne."), QStringLiteral("faktur własnych."));
    if (Cudzych > 0)
        v << QStringLiteral("Pominąłem") << qint64(Cudzych)
          << PluralForm(Cudzych, QStringLiteral("cudzą fakturę."), QStringLiteral("cudze faktury."), QStringLiteral("cudzych faktur."));
    // The verb follows the total, not the separate counts: one own and one foreign invoice give
    // two singular sentences followed by "Są".
    v << (Wlasnych + Cudzych == 1 ? QStringLiteral("Jest") : QStringLiteral("Są")) << QStringLiteral("w archiwalnej wersji modułu.");
    return JoinScalarValues(v);
}

QStringList StatusOtrzymanychKSEF(int Nowych, const QString& Pominiete)
{
    // The list has six entries in a fixed order. A missing time or an empty skipped text adds an
    // empty string and not nothing, so each later panel keeps its position.
    QStringList p;
    p << (Nowych > 0 ? JoinScalarValues({QStringLiteral("znalazłem"), qint64(Nowych),
                                         PluralForm(Nowych, QStringLiteral("nowa faktura"), QStringLiteral("nowe faktury"), QStringLiteral("nowych faktur")),
                                         QStringLiteral("KSEF")})
                     : QStringLiteral("nie ma nowych faktur KSEF"));
    TBazaX1* meta = BazaMetaFakturKSEF(tpSubject2);
    // A missing store is reported in the same way as an empty one.
    const int metafaktur = meta ? meta->Count() : 0;
    p << (metafaktur == 0 ? QStringLiteral("razem żadnych metafaktur")
                          : JoinScalarValues({QStringLiteral("razem"), qint64(metafaktur),
                                              PluralForm(metafaktur, QStringLiteral("metafaktura"), QStringLiteral("metafaktury"), QStringLiteral("metafaktur"))}));
    const int rekordow = BazaFakturKSEF()->Count();
    p << (rekordow == 0 ? QStringLiteral("żadnych faktur KSEF")
                        : JoinScalarValues({qint64(rekordow), rekordow == 1 ? QStringLiteral("faktura KSEF") : QStringLiteral("faktury KSEF")}));
    p << Pominiete;
    const TDateTime pobranie = OstatniePobranie(tpSubject2);
    p << (pobranie == 0 ? QString() : JoinScalarValues({QStringLiteral("sprawdzono"), modCzas(pobranie)}));
    const TDateTime hwm = OstatniWodowskaz(tpSubject2);
    p << (hwm == 0 ? QString() : JoinScalarValues({QStringLiteral("najświeższa faktura z:"), modCzas(hwm)}));
    return p;
}

void SprawdzNowaFaktureKSEF(const TFakturaKSEF& Nowa)
{
    TFakturaKSEF* jest = ZnajdzFaktureKSEFWgNumeru(Nowa.NumerKSEF());
    // The second test lets a record that is already in the store be checked without being reported
    // as its own duplicate.
    if (!jest || jest == &Nowa)
        return;
    MsgErrorAbortJoin({QStringLiteral("Ta faktura KSEF już jest w programie."), QStringLiteral("\r\n"), QStringLiteral("Numer KSEF"),
                       Nowa.NumerKSEF(), QStringLiteral("ma faktura"), jest->NumerFaktury(), QStringLiteral("z"),
                       DateTextNZ(jest->DataWystawienia()), QStringLiteral("od"), jest->NazwaKontrahenta()});
}

QList<TMetaFaktura*> MojeMetadaneKSEF(TDateTime Od, TDateTime Do)
{
    QList<TMetaFaktura*> r;
    TBazaX1* b = BazaMetaFakturKSEF(tpSubject1);
    const QString wlasny = TFakturaKSEF::NIPWlasny();
    // The period is tested on the day KSeF gave the number, not on the issue date, so an invoice
    // issued on the last day of a month may belong to the next one here.
    for (int i = 0; b && i < b->Count(); ++i) {
        auto* w = dynamic_cast<TMetaFaktura*>(b->GetItem(i));
        if (w && !w->GetUsuniety() && TFakturaKSEF::TenSamNIP(w->nipSprzedawcy(), wlasny) && modWOkresie(w->dataNumeruKSEF(), Od, Do))
            r << w;
    }
    return r;
}

TFaktura* FakturaSprzedazyWgNumeru(const QString& Numer)
{
    // Without this an empty text would match any document that has no number yet.
    if (Numer.isEmpty())
        return nullptr;
    TBazaX1* b = BazaFaktur();
    // Going backwards returns the document latest in the store. Unlike ZnajdzFaktureSprzedazy,
    // neither the seller nor the issue date is checked, so the number alone decides.
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* f = dynamic_cast<TFaktura*>(b->GetItem(i));
        if (f && !f->GetUsuniety() && f->Numer() == Numer)
            return f;
    }
    return nullptr;
}

QString TBrakiKSEF::Opis() const
{
    QStringList wpisy;
    // Adds one section: heading, count, then one number per line. An empty list adds nothing, so
    // with no gaps at all the whole text is empty.
    const auto wpis = [&wpisy](const QString& naglowek, const QStringList& lista) {
        if (!lista.isEmpty())
            wpisy << JoinScalarValues({naglowek, qint64(lista.size()), QStringLiteral("\r\n"), lista.join(QStringLiteral("\r\n"))});
    };
    wpis(QStringLiteral("Faktury w programie, których nie pobrałem z KSEF:"), Jeden);
    wpis(QStringLiteral("Faktury, dla których wystarczy uzupełnić numer KSEF i jego datę:"), Dwa);
    wpis(QStringLiteral("Faktury widoczne w KSEF, których nie ma w programie:"), Trzy);
    return wpisy.join(QStringLiteral("\r\n\r\n"));
}

// Compares in both directions: first from the KSeF rows to the program, then from the program's
// documents to their KSeF data. The first pass takes the period by the KSeF number's date, the
// second by the issue date.
TBrakiKSEF SprawdzBrakiKSEF(TDateTime Od, TDateTime Do)
{
    TBrakiKSEF r;
    PokazStatus(QStringLiteral("Przeglądam faktury w programie"));
    for (TMetaFaktura* w : MojeMetadaneKSEF(Od, Do)) {
        TFaktura* f = FakturaSprzedazyWgNumeru(w->numerFa());
        if (!f)
            r.Trzy << w->numerFa();
        else if (!MaPelneDaneKSEF(*f) && !r.Dwa.contains(f->Numer()))
            r.Dwa << f->Numer();
    }
    const QString nip = NIPProfiluKSEF();
    TBazaX1* b = BazaFaktur();
    for (int i = 0; i < b->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(b->GetItem(i));
        if (!f || f->GetUsuniety() || !f->MaBycKSEF() || !TFakturaKSEF::TenSamNIP(f->NIPsprzedawcy(), nip))
            continue;
        // This pass does not look at the first one's results: an invoice marked for KSeF that has
        // a metadata row but incomplete data can stand in both Dwa and Jeden.
        if (modWOkresie(f->DataWystawienia(), Od, Do) && !MaPelneDaneKSEF(*f) && !r.Jeden.contains(f->Numer()))
            r.Jeden << f->Numer();
    }
    UkryjStatus();
    return r;
}

// The result mixes two kinds of objects: KSeF records first, then program documents that have no
// KSeF record. The tab decides which halves are built and how the records are narrowed.
QList<TWoxBaseObject*> PowiazaniaKSEF(int Zakladka, TDateTime Od, TDateTime Do, const QString& Filtr)
{
    QList<TWoxBaseObject*> r;
    if (Zakladka != zpTylkoBFK) {
        TBazaX1* b = BazaFakturKSEF();
        for (int i = 0; i < b->Count(); ++i) {
            TFakturaKSEF* f = modRekord(b, i);
            // Ignored records and those without XML appear on none of the tabs.
            if (!f || f->IGNOR() || !f->JestXML() || !modWOkresie(f->DataNadaniaNumeru(), Od, Do))
                continue;
            if (!Filtr.trimmed().isEmpty() && !MatchesAllWords(Filtr, f->NIPkontrahenta() + QLatin1Char(' ') + f->NazwaKontrahenta()))
                continue;
            TFaktura* l = f->GetDokumentPowiazany();
            // a sale stands in the registers as a purchase or a cost does
            const TZaksiegowanieFaktury z = l ? ZaksiegowanieFaktury(*l) : TZaksiegowanieFaktury();
            // One of the two dates is enough to count as posted. A record without a linked
            // document is never posted.
            const bool zaksiegowana = l && (z.DataVAT != 0 || z.DataPIT != 0);
            bool bierz = true;
            switch (Zakladka) {
            case zpZaksiegowane: bierz = l && zaksiegowana; break;
            // Requires a link too, so an unlinked record is on neither the posted nor the
            // to-be-posted tab.
            case zpDoZaksiegowania: bierz = l && !zaksiegowana; break;
            case zpSprzedaz: bierz = f->Dekretacja() == tdSprzedaz; break;
            case zpZakupy: bierz = f->Dekretacja() == tdZakup; break;
            case zpKoszty: bierz = f->Dekretacja() == tdKoszt; break;
            // Reached by zpWszystkie and zpTylkoKSEF, which keep every record that passed the
            // filters above.
            default: break;
            }
            if (bierz)
                r << f;
        }
    }
    // These tabs consist of records alone, so the document stores are not walked for them.
    if (Zakladka == zpTylkoKSEF || Zakladka == zpZaksiegowane || Zakladka == zpDoZaksiegowania)
        return r;
    const auto dokumenty = [&](TBazaX1* b) {
        for (int i = 0; b && i < b->Count(); ++i) {
            auto* d = dynamic_cast<TFaktura*>(b->GetItem(i));
            // Documents imported from KSeF or holding a record are left out: on the combined tabs
            // they would otherwise appear beside their own record.
            if (!d || d->GetUsuniety() || d->ImportKSEF() || d->FakturaKSEF() || !modWOkresie(d->DataWystawienia(), Od, Do))
                continue;
            const TDane* k = d->Nabywca();
            // A document without a buyer is matched as empty text, so the missing pointer is never
            // followed.
            if (!Filtr.trimmed().isEmpty() && !MatchesAllWords(Filtr, k ? k->Firma() + QLatin1Char(' ') + k->NIP() : QString()))
                continue;
            r << d;
        }
    };
    // A kind tab adds its one store, while zpWszystkie and zpTylkoBFK add all three. For example
    // zpKoszty lists records of kind tdKoszt and then the documents from BazaKosztow().
    if (Zakladka == zpWszystkie || Zakladka == zpSprzedaz || Zakladka == zpTylkoBFK)
        dokumenty(BazaFaktur());
    if (Zakladka == zpWszystkie || Zakladka == zpKoszty || Zakladka == zpTylkoBFK)
        dokumenty(BazaKosztow());
    if (Zakladka == zpWszystkie || Zakladka == zpZakupy || Zakladka == zpTylkoBFK)
        dokumenty(BazaZakupow());
    return r;
}

QList<TFakturaKSEF*> ArchiwalneFakturyKSEF(int Zakladka, TDateTime Od, TDateTime Do, const QString& Filtr)
{
    // The order must follow the tabs, because the tab number is the index: tab 2 gives tdZakup.
    // Tab 0 and any number outside 0 to 4 use td_.
    static const TTypDekretacji rodzaje[] = {td_, tdSprzedaz, tdZakup, tdKoszt, tdIgnoruj};
    const TTypDekretacji rodzaj = Zakladka >= 0 && Zakladka < 5 ? rodzaje[Zakladka] : td_;
    QList<TFakturaKSEF*> r;
    TBazaX1* b = BazaFakturKSEF();
    for (int i = 0; i < b->Count(); ++i) {
        TFakturaKSEF* f = modRekord(b, i);
        // Unlike PowiazaniaKSEF, this list does not drop ignored records or those without XML; the
        // kind and the period decide.
        if (!f || !modWOkresie(f->DataNadaniaNumeru(), Od, Do) || !f->PasujeDekretacja(rodzaj))
            continue;
        // A filter of spaces alone counts as no filter; otherwise the words are looked for in the
        // contractor's NIP and name joined by a space.
        if (!Filtr.trimmed().isEmpty() && !MatchesAllWords(Filtr, f->NIPkontrahenta() + QLatin1Char(' ') + f->NazwaKontrahenta()))
            continue;
        r << f;
    }
    return r;
}
