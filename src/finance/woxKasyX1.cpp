/*
 * Makes the cash-desk stores on demand and carries each desk from one report period to the next.
 * Kasa and ListaKas both pass through UtworzKasy, so a desk has its store before it is used.
 * Entries sit either directly in the desk or in a report's own list, and ZbierzWpisy joins the two
 * for searching and linking. NowyRaport asks its questions through KasyHooks and hands the answers
 * to NowyRaportZ, which links, closes and creates in that order. ListChanged marks the figures of
 * open reports as out of date.
 */
#include "finance/woxKasyX1.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "finance/woxKasa.h"
#include "store/WoxList.h"
#include "store/woxBazy.h"

WOX_DEFINE_CLASS(TKasaX1)

TKasyHooks KasyHooks;

namespace {

const QString kasyCrlf = QStringLiteral("\r\n");

// Puts the line break before the text, so the message being built must already hold its first line
// and never ends with an empty one.
void kasyLinia(QString& s, const WoxValues& v) { s += kasyCrlf + JoinScalarValues(v); }

// An object that is not an entry counts as date 0 and so falls behind the dated entries. Equal
// dates compare as 0, which leaves their order to the sort.
int kasyPorownajDaty(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    auto data = [](T_WoxBaseObject* o) {
        auto* w = dynamic_cast<TWpisKasowy*>(o);
        return w ? w->Data() : TDateTime(0);
    };
    const TDateTime da = data(a), db = data(b);
    // newest first
    return da > db ? -1 : (da < db ? 1 : 0);
}

} // namespace

// A number that already has a store is skipped, so repeated calls add neither a second store nor a
// second archive file. Desk 1 takes store 27 + 1 - 1 = 27 and desk 10 takes 36.
void UtworzKasy()
{
    for (int n = 1; n <= IloscKas; ++n) {
        const int numer = PierwszaKasaNumer + n - 1;
        if (BazaX1WgNumeru(numer))
            continue;
        // The TKasaX1 passed in makes the store a desk; the cast in Kasa would give nullptr for a
        // plain TBazaX1.
        TBazaX1* k = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer), new TKasaX1());
        DodajPlikBazy(k, QStringLiteral("Kasa%1-Archiwum.wox").arg(n), 0);
    }
}

// The range check comes first because n is turned straight into a store number: 11 would ask for
// store 37, which is not a desk.
TKasaX1* Kasa(int n)
{
    if (n < 1 || n > IloscKas)
        return nullptr;
    UtworzKasy();
    return dynamic_cast<TKasaX1*>(BazaX1WgNumeru(PierwszaKasaNumer + n - 1));
}

QList<TPozycjaListyKas> ListaKas(int flagi)
{
    QList<TPozycjaListyKas> lista;
    for (int n = 1; n <= IloscKas; ++n) {
        TKasaX1* k = Kasa(n);
        if (!k)
            continue;
        const bool pusta = k->JestPusta();
        const bool tylkoPuste = flagi & kasyTylkoPuste;
        // Desk 1 is listed even when empty, unless only empty desks are wanted. If desk 3 alone is
        // in use, flags 0 list desks 1 and 3, kasyTakzePuste lists all ten, and kasyTylkoPuste
        // lists all but desk 3.
        if ((n == 1 && !tylkoPuste) || (pusta && (tylkoPuste || (flagi & kasyTakzePuste))) || (!pusta && !tylkoPuste))
            lista.append({k->GetNazwaWyswietlana(), k});
        // Archives follow their desk directly and are tested on their own contents, so the archive
        // of an unlisted desk can still appear. An empty archive needs kasyTakzePuste.
        if (flagi & kasyZArchiwami)
            for (const auto& d : k->PlikiDodatkowe())
                if (auto* a = dynamic_cast<TKasaX1*>(d.Baza); a && ((flagi & kasyTakzePuste) || !a->JestPusta()))
                    lista.append({a->GetNazwaWyswietlana(), a});
    }
    return lista;
}

QList<TPozycjaListyKas> ListaKasArch(bool zArchiwami) { return ListaKas(zArchiwami ? kasyZArchiwami : 0); }

// Loads the store first, so callers may ask before anything else has touched the desk. The list is
// built afresh on each call and holds pointers to the desk's own reports.
QList<TRaportKasowy*> TKasaX1::Raporty()
{
    WczytajJesliTrzeba();
    QList<TRaportKasowy*> r;
    for (int i = 0; i < Count(); ++i)
        if (auto* raport = dynamic_cast<TRaportKasowy*>(GetItem(i)); raport && !raport->GetUsuniety())
            r.append(raport);
    return r;
}

// The loop runs to the end on purpose: when several reports are open, the last in store order
// wins.
TRaportKasowy* TKasaX1::OtwartyRaport()
{
    TRaportKasowy* otwarty = nullptr;
    for (TRaportKasowy* r : Raporty())
        if (!r->Zamkniety())
            otwarty = r;
    return otwarty;
}

// After "12" this gives "13", and after "007" it gives "8", since leading zeros are not kept. When
// the last of three reports has a blank number, the answer is "4". Text that is not a whole
// number, or a negative one, gives an empty string.
QString TKasaX1::NastepnyNumerRaportu()
{
    const QList<TRaportKasowy*> raporty = Raporty();
    if (raporty.isEmpty())
        return QStringLiteral("1");
    const QString ostatni = raporty.last()->Numer().trimmed();
    if (ostatni.isEmpty())
        return QString::number(raporty.size() + 1);
    bool liczba = false;
    const qint64 n = ostatni.toLongLong(&liczba);
    return liczba && n >= 0 ? QString::number(n + 1) : QString();
}

TRaportKasowy* TKasaX1::BiezacyRaport()
{
    if (TRaportKasowy* otwarty = OtwartyRaport())
        return otwarty;
    // every report is closed: the new one has no number yet (the user gives it), and it opens
    // with what the desk held at the last close, so its closing balance is the cash in the desk
    const QList<TRaportKasowy*> raporty = Raporty();
    // The very first report of a desk has no predecessor and opens with a default Currency.
    const Currency stan = raporty.isEmpty() ? Currency() : raporty.last()->StanKoncowy();
    TRaportKasowy* biezacy = TRaportKasowy::CreateZDanymi(0, nullptr, QString(), QString(), stan);
    AddItem(biezacy);
    MsgInfoJoin({QStringLiteral("Utworzyłem nowy otwarty raport kasowy."), kasyCrlf,
                 QStringLiteral("Pamiętaj o nadaniu numeru temu raportowi!"), kasyCrlf,
                 QStringLiteral("Wszystkie nowe wpisy w tej kasie"),
                 QString(QStringLiteral("(") + GetNazwaWyswietlana() + QStringLiteral(")")),
                 QStringLiteral("będą przyporządkowane do tego raportu kasowego."), kasyCrlf,
                 QStringLiteral("Naciśnij F5, aby odświeżyć dane na ekranie.")});
    return biezacy;
}

// With a report given, the whole job passes to that report and the desk is not walked. Otherwise
// both places that hold entries are searched, and the sort comes last so that entries from the two
// mix by date.
void TKasaX1::ZbierzWpisy(TwoxTempList& lista, TRaportKasowy* raport, const QString& filtr, TDateTime od, TDateTime doDnia)
{
    if (raport) {
        raport->ZbierzWpisy(lista, filtr, od, doDnia);
        return;
    }
    WczytajJesliTrzeba();
    for (int i = 0; i < Count(); ++i) {
        T_WoxBaseObject* o = GetItem(i);
        if (auto* w = dynamic_cast<TWpisKasowy*>(o)) {
            if (WpisPasuje(*w, filtr, od, doDnia))
                lista.Add(w);
        } else if (auto* r = dynamic_cast<TRaportKasowy*>(o)) {
            // WpisyJesliSa may give nullptr, in which case the report has no list of its own to
            // walk.
            if (TWoxList* wlasne = r->WpisyJesliSa())
                for (int j = 0; j < wlasne->Count(); ++j)
                    if (auto* w = dynamic_cast<TWpisKasowy*>(wlasne->GetItem(j)); w && WpisPasuje(*w, filtr, od, doDnia))
                        lista.Add(w);
        }
    }
    lista.Sort(kasyPorownajDaty);
}

// Searches the whole desk, reports' lists included, and so depends on WpisPasuje letting entries
// through for an empty filter and zero dates. The first match ends the loop.
TWpisKasowy* TKasaX1::ZnajdzWpis(const QString& guid)
{
    TwoxTempList lista;
    ZbierzWpisy(lista, nullptr, QString(), 0, 0);
    TWpisKasowy* wynik = nullptr;
    for (int i = 0; i < lista.Count() && !wynik; ++i)
        if (auto* w = dynamic_cast<TWpisKasowy*>(lista.GetItem(i)); w && w->sGUID() == guid)
            wynik = w;
    lista.Oproznij();
    return wynik;
}

// The base search goes first and the slower walk through the reports' lists runs only when it
// finds nothing. An empty GUID skips that walk, as it would match an entry that has no GUID. A
// null cls accepts an entry of whatever class.
T_WoxBaseObject* TKasaX1::ZnajdzWgGUIDW(const QString& guid, const TwoxClass* cls, bool withExtraFiles)
{
    if (T_WoxBaseObject* o = TBazaX1::ZnajdzWgGUIDW(guid, cls, withExtraFiles))
        return o;
    TWpisKasowy* w = guid.isEmpty() ? nullptr : ZnajdzWpis(guid);
    return w && (!cls || w->ClassType().InheritsFrom(cls)) ? w : nullptr;
}

// Walks the items directly instead of calling Raporty, which could start loading the store in the
// middle of a list change. Closed reports are passed over, so their results are not marked for
// recalculation.
void TKasaX1::ListChanged()
{
    TBazaX1::ListChanged();
    for (int i = 0; i < Count(); ++i)
        if (auto* r = dynamic_cast<TRaportKasowy*>(GetItem(i)); r && !r->Zamkniety())
            r->SetWynikiAktualne(false);
}

// The current report is fetched before the question because its closing balance is offered as the
// new opening balance. An unset hook counts as a cancelled dialog and gives nullptr.
TRaportKasowy* TKasaX1::NowyRaport()
{
    TRaportKasowy* biezacy = BiezacyRaport();
    TNowyRaportKasowy odp;
    // the number is the user's to give: the field starts empty
    odp.StanPoczatkowy = biezacy->StanKoncowy();
    odp.NazwaBiezacego = biezacy->GetNazwaObiektu();
    if (!KasyHooks.ZapytajONowyRaport || !KasyHooks.ZapytajONowyRaport(odp))
        return nullptr;
    return NowyRaportZ(odp);
}

TRaportKasowy* TKasaX1::NowyRaportZ(const TNowyRaportKasowy& odp)
{
    TRaportKasowy* biezacy = BiezacyRaport();
    QString raport = QStringLiteral("Raport zamykania raportu kasowego: ") + kasyCrlf +
                     QStringLiteral("(") + biezacy->GetNazwaObiektu() + QStringLiteral(")");
    // Entries that already carry a report's GUID keep it; only those with none are given to the
    // current report. Linking precedes closing, so the totals in the closing line are read after
    // the entries were assigned.
    if (odp.PowiazWolne) {
        TwoxTempList lista;
        ZbierzWpisy(lista, nullptr, QString(), 0, 0);
        int ile = 0;
        const QString guid = biezacy->sGUID();
        for (int i = 0; i < lista.Count(); ++i)
            if (auto* w = dynamic_cast<TWpisKasowy*>(lista.GetItem(i)); w && w->GUID_Raportu().isEmpty()) {
                w->SetGUID_Raportu(guid);
                ++ile;
            }
        lista.Oproznij();
        if (ile > 0)
            kasyLinia(raport, {QStringLiteral("Powiązałem"),
                               PluralText(ile, QStringLiteral("wpis"), QStringLiteral("wpisy"), QStringLiteral("wpisów")),
                               QStringLiteral("z raportem kasowym.")});
    }
    if (odp.ZamknijBiezacy) {
        biezacy->ZamknijDzis();
        kasyLinia(raport, {QStringLiteral("Zamknąłem raport z datą "), DateTimeText(0, biezacy->DataZamkniecia()),
                           QStringLiteral("- wpisów:"), biezacy->Ile(), QStringLiteral("- wpłaty:"),
                           MoneyText(true, biezacy->SumaWplat()), QStringLiteral("- wypłaty:"),
                           MoneyText(true, biezacy->SumaWyplat()), QStringLiteral("- stan końcowy:"),
                           MoneyText(true, biezacy->StanKoncowy())});
    }
    if (odp.ZamknijInne) {
        int ile = 0;
        // Raporty returns a separate list, so closing reports while walking it does not disturb
        // the loop.
        for (TRaportKasowy* r : Raporty())
            if (!r->Zamkniety()) {
                r->ZamknijDzis();
                ++ile;
            }
        if (ile > 0)
            kasyLinia(raport, {QStringLiteral("Zamknąłem"),
                               PluralText(ile, QStringLiteral("pozostały raport kasowy"), QStringLiteral("pozostałe raporty kasowe"),
                                          QStringLiteral("pozostałych raportów kasowych"))});
    }
    // The new report is added after the closing steps; added earlier, it would be found open by
    // the loop above and closed at once.
    auto* nowy = TRaportKasowy::CreateZDanymi(0, nullptr, odp.Numer, odp.Nazwa, odp.StanPoczatkowy);
    AddItem(nowy);
    kasyLinia(raport, {QStringLiteral("Utworzyłem nowy otwarty raport kasowy o numerze:"), nowy->Numer()});
    kasyLinia(raport, {QStringLiteral("GUID:"), nowy->sGUID()});
    kasyLinia(raport, {QStringLiteral("Stan początkowy:"), MoneyText(true, nowy->StanKoncowy())});
    kasyLinia(raport, {QStringLiteral("Wszystkie nowe wpisy w kasie"), QString(QStringLiteral("(") + GetNazwaWyswietlana() + QStringLiteral(")")),
                       QStringLiteral("będą przyporządkowane do tego raportu kasowego.")});
    MsgInfo(raport);
    return nowy;
}
