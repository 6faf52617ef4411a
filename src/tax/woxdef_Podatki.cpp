/*
 * Behaviour shared by the entries and months of the tax registers: linking an entry to its
 * document, cloning, reversing and editing entries, closing and correcting months, and checking
 * that documents are booked. An entry reaches its month through its owner and asks it whether
 * editing is allowed; a month holds its entries in an inner list and finds its sibling months by
 * searching the register's store. The check takes a list of documents, has OpisKsiegowania
 * describe the posting of each and sorts the results into counters. While it runs, szukanie_
 * points to a table of entries by document, so entries must not be added or removed until it ends.
 * Operations that link two records confirm first, then write each record under Lock and unlock it
 * when a setter throws.
 */
#include "tax/woxdef_Podatki.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "core/woxNazwyKlas.h"
#include "shell/woxOProgramie.h"
#include "shell/woxStronaGlowna.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "core/woxClasses.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxWierszeKSEF.h"

#include <QHash>
#include <array>
#include <utility>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString kropka = QStringLiteral(" · ");

// Texts joined with " · ", empty ones skipped.
QString zKropkami(const QStringList& czesci)
{
    QStringList niepuste;
    for (const QString& c : czesci)
        if (!c.isEmpty())
            niepuste << c;
    return niepuste.join(kropka);
}

// The stores a source document is looked for in, in the order of the search.
const int bazyDokumentow[] = {baza_FakturyX3,  baza_FakturyKSEF, baza_ParagonyFiskalne, baza_ZakupyX3,    baza_Koszty,
                              baza_KasaFiskalna, baza_Zaliczki,   baza_FakturyRR,        baza_Spisy,       baza_Dowodywewnetrzne,
                              baza_SrodkiTrwale, baza_Delegacje,  baza_Umowy};

// One kind of source document. Its position in rodzajeZrodel is its number and also its bit in
// TRodzajeZrodel, so a row added anywhere but at the end changes the meaning of existing masks.
struct TRodzajZrodla {
    const char* nazwa;
    int baza;
    const char* klasa;
};
// Read by position: the VAT month adds 0x19F, that is bits 0 to 4, 7 and 8, which pick sales
// invoices, advance invoices, KSeF invoices, purchases, costs, RR invoices and fiscal reports. The
// last two rows name the same store and class, so the number alone tells them apart.
const TRodzajZrodla rodzajeZrodel[] = {
    {"sprzedaż z faktur", baza_FakturyX3, "TFaktura"},
    {"faktury zaliczkowe", baza_Zaliczki, "TFaZaliczkowa"},
    {"księgowanie bezpośrednie faktur z KSEF", baza_FakturyKSEF, "TFakturaKSEF"},
    {"zakupy towarów handlowych", baza_ZakupyX3, "TFaZakupowa"},
    {"koszty", baza_Koszty, "TFaKosztowa"},
    {"wynagrodzenia do umów", baza_Umowy, "TUmowa"},
    {"wynagrodzenia", baza_Wynagrodzenia, "TWynagrodzenie"},
    {"faktury RR", baza_FakturyRR, "TFakturaRR"},
    {"raporty z kasy fiskalnej", baza_KasaFiskalna, "TRaportFiskalny"},
    {"podatkowy spis z natury", baza_Spisy, "TSpis"},
    {"dowody wewnętrzne", baza_Dowodywewnetrzne, "TDowodWewnetrzny"},
    {"składki ZUS społeczne", baza_SkladkiZUS, "TSkladkiZUS"},
    {"składka zdrowotna", baza_SkladkiZUS, "TSkladkiZUS"},
};
// Derived from the table, so the range checks of the lookups below follow when a row is added.
constexpr int liczbaRodzajow = int(sizeof(rodzajeZrodel) / sizeof(rodzajeZrodel[0]));

// Classes derived from the named ones pass too, because JestKlasyONazwieTax climbs the parents.
// NowyWpis uses this to refuse copying an entry of an unexpected kind.
bool jestWpisemKlasy(const TObject* o)
{
    return JestKlasyONazwieTax(o, "TWpisKsiazki") || JestKlasyONazwieTax(o, "TWpisRyczalt") ||
           JestKlasyONazwieTax(o, "TWpisVAT") || JestKlasyONazwieTax(o, "TWierszVAT");
}

} // namespace

// An unknown property and one without a getter give the same invalid QVariant, so a caller can't
// tell the two apart.
QVariant PoleRekorduTax(const TWoxCommonObject& rekord, const char* nazwa)
{
    const TPropInfo* p = rekord.ClassType().FindProperty(QString::fromLatin1(nazwa));
    return p && p->HasGetter() ? p->Read(rekord) : QVariant();
}

// Compares names from the object's own class up to the root, so a derived class matches its
// ancestor's name as well. A null object is of no class and gives false.
bool JestKlasyONazwieTax(const TObject* obiekt, const char* nazwa)
{
    if (!obiekt)
        return false;
    const QString n = QString::fromLatin1(nazwa);
    for (const TwoxClass* c = &obiekt->ClassType(); c; c = c->Parent())
        if (c->Name() == n)
            return true;
    return false;
}

Currency ZaokraglijDoZlotych(Currency kwota)
{
    // A fraction of 50 grosze or more raises the amount to the full złoty, a smaller one is
    // dropped (art. 63 § 1 of the tax ordinance); a negative amount by its size, its sign kept.
    const int64_t u = kwota.units();
    // Half a złoty is added to the size before the division cuts the fraction: 2.50 becomes 3.00
    // and gives 3, 2.49 becomes 2.99 and gives 2. The sign is set aside because integer division
    // cuts towards zero: -2.60 plus 0.50 would be -2.10 and give -2 instead of -3.
    const int64_t zlote = ((u < 0 ? -u : u) + Currency::Scale / 2) / Currency::Scale;
    return Currency::fromInt(u < 0 ? -zlote : zlote);
}

// ===================================================================== TwoxWpisPodatkowy

WOX_DEFINE_CLASS(TwoxWpisPodatkowy,
                 WOX_PROP(Automatyczny, Automatyczny, PubSetAutomatyczny),
                 WOX_PROP(Anulowany, Anulowany, PubSetAnulowany),
                 WOX_PROP(OpisZdarzenia, OpisZdarzenia, PubSetOpisZdarzenia),
                 WOX_PROP(GUID_Dokumentu, GUID_Dokumentu, PubSetGUID_Dokumentu),
                 WOX_PROP_RO(Status, Status),
                 WOX_PROP_RO(MoznaEdytowac, MoznaEdytowac))

TIndeks* TwoxWpisPodatkowy::BuildIndeks()
{
    TIndeks* i = TwoxGenericItem::BuildIndeks();
    if (i)
        i->Tytul = GetOpisZdarzenia();
    return i;
}

// The document found is remembered in DokumentZrodlowy and returned from then on before the GUID
// is even read. A failed search is not remembered, so an entry whose document is in none of the
// stores goes through the whole list again on the next call.
TWoxCommonObject* TwoxWpisPodatkowy::GetDokument()
{
    if (DokumentZrodlowy)
        return DokumentZrodlowy;
    const QString guid = GetGUID_Dokumentu();
    if (guid.isEmpty())
        return nullptr;
    for (int numer : bazyDokumentow) {
        TBazaX1* baza = ZnajdzBazeWgNumeru(numer);
        if (!baza)
            continue;
        // by the store's index of GUIDs (deleted documents too), not by reading every document
        baza->Count();
        // Count is called just before for its effect, bringing the store up to date, and its
        // result is dropped. If the object found is not a TWoxCommonObject, the search goes on to
        // the next store.
        if (auto* o = dynamic_cast<TWoxCommonObject*>(baza->SzukajGUID(guid))) {
            DokumentZrodlowy = o;
            return o;
        }
    }
    return nullptr;
}

// Null for an entry that has no owner yet, such as a fresh clone, or whose owner is not a month.
// Use it where a missing month is acceptable; Miesiac() is the strict form.
TwoxMiesiacPodatkowy* TwoxWpisPodatkowy::MiesiacLubNic() const
{
    return dynamic_cast<TwoxMiesiacPodatkowy*>(GetWlasciciel());
}

// Aborts when the entry is in no month, so the operations below use the result without testing it.
TwoxMiesiacPodatkowy* TwoxWpisPodatkowy::Miesiac() const
{
    TwoxMiesiacPodatkowy* m = MiesiacLubNic();
    if (!m)
        AbortMsg();
    return m;
}

TFaktura* TwoxWpisPodatkowy::GetFaktura() { return dynamic_cast<TFaktura*>(GetDokument()); }

T_WoxBaseObject* TwoxWpisPodatkowy::GetFakturaKSEF()
{
    // The invoice hands its KSeF record over as a general object, so the class is checked by name
    // and anything else is answered with null.
    TFaktura* f = GetFaktura();
    if (!f)
        return nullptr;
    T_WoxBaseObject* k = f->FakturaKSEF();
    return JestKlasyONazwieTax(k, "TFakturaKSEF") ? k : nullptr;
}

int TwoxWpisPodatkowy::FlagiStatusu() const
{
    // Exactly one of bits 1 (automatic) and 2 (manual) is set; the others add up: 4 cloned, 8
    // reversed, 16 a reversal, 32 a clone, 64 cancelled. A manual entry that has been reversed
    // gives 2 + 8 = 10.
    int f = GetAutomatyczny() ? 1 : 2;
    if (JestSklonowany())
        f |= 4;
    if (JestWystornowany())
        f |= 8;
    if (JestStornem())
        f |= 16;
    if (JestKlonem())
        f |= 32;
    if (GetAnulowany())
        f |= 64;
    return f;
}

QString TwoxWpisPodatkowy::Status() const
{
    // The marks come in the order of the bits in FlagiStatusu, but a manual entry is not named as
    // such: a manual entry without other marks has an empty status.
    return zKropkami({GetAutomatyczny() ? QStringLiteral("auto") : QString(),
                      JestSklonowany() ? QStringLiteral("sklonowany") : QString(),
                      JestWystornowany() ? QStringLiteral("wystornowany") : QString(),
                      JestStornem() ? QStringLiteral("storno") : QString(), JestKlonem() ? QStringLiteral("klon") : QString(),
                      GetAnulowany() ? QStringLiteral("anulowany") : QString()});
}

bool TwoxWpisPodatkowy::MoznaEdytowac() const
{
    // An entry outside any month counts as editable, since there is no closed month to protect.
    TwoxMiesiacPodatkowy* m = MiesiacLubNic();
    return m ? m->EdycjaMozliwa() : true;
}

// The common base of a clone and a reversal: an entry of the same class with this one's data,
// belonging to no month. The caller takes ownership. The document link is not cleared here;
// KlonujDoNastepnego and Wystornuj decide who keeps it.
TwoxWpisPodatkowy* TwoxWpisPodatkowy::NowyWpis()
{
    if (!jestWpisemKlasy(this))
        AbortMsg();
    // Held by a smart pointer so that the copy is freed if CopyDaneFrom or a setter throws;
    // release() at the end hands it to the caller.
    std::unique_ptr<TwoxWpisPodatkowy> w(dynamic_cast<TwoxWpisPodatkowy*>(ClassType().Create(0, nullptr)));
    if (!w)
        AbortMsg();
    w->Lock();
    try {
        w->CopyDaneFrom(this);
        // These come after CopyDaneFrom so that copied values can't overwrite them. The links to a
        // clone or a reversal describe the source's history and would mark the new entry as cloned
        // or reversed itself.
        w->SetAutomatyczny(false);
        w->SetAnulowany(false);
        w->SetGUID_Klonu(QString());
        w->SetGUID_Storna(QString());
        w->SetKlonDo(QString());
        w->SetStornoDo(QString());
    } catch (...) {
        w->Unlock();
        throw;
    }
    w->Unlock();
    return w.release();
}

// Links the clone back to this entry by GUID. The opposite link, from the source to its clone, is
// set by KlonujDoNastepnego once the user has accepted the clone.
TwoxWpisPodatkowy* TwoxWpisPodatkowy::Klonuj(int)
{
    TwoxWpisPodatkowy* w = NowyWpis();
    w->SetKlonDo(sGUID());
    w->SetStornoDo(QString());
    return w;
}

// Like Klonuj, but the back link says reversal. This base step changes no amounts, so their signs
// stay as NowyWpis copied them.
TwoxWpisPodatkowy* TwoxWpisPodatkowy::Storno()
{
    TwoxWpisPodatkowy* w = NowyWpis();
    w->SetKlonDo(QString());
    w->SetStornoDo(sGUID());
    return w;
}

QString TwoxWpisPodatkowy::liniaMiesiaca() const { return Miesiac()->LiniaMiesiaca(); }

// The month is checked before the position, so a month closed to editing aborts even when the
// entry could not move anyway.
void TwoxWpisPodatkowy::PrzesunNizej()
{
    TwoxMiesiacPodatkowy* m = Miesiac();
    m->SprawdzEdycje();
    const int i = m->Wpisy()->IndexOf(this);
    // An index of -1 means the entry is not in the list, and the last entry has nowhere to go:
    // with three entries, index 2 stops here.
    if (i < 0 || i >= m->Wpisy()->Count() - 1)
        return;
    m->Wpisy()->Move(i, i + 1);
    m->SetModified(true);
}

// Mirror of PrzesunNizej; index 0 and -1 both leave the order as it is. The month is marked
// modified because the order belongs to it, not to the entry.
void TwoxWpisPodatkowy::PrzesunWyzej()
{
    TwoxMiesiacPodatkowy* m = Miesiac();
    m->SprawdzEdycje();
    const int i = m->Wpisy()->IndexOf(this);
    if (i <= 0)
        return;
    m->Wpisy()->Move(i, i - 1);
    m->SetModified(true);
}

// Copies the entry into the same or the next month in a fixed order: questions, copy, editor,
// adding to the target and last of all the source's own links. Refusals abort, while a cancelled
// editor returns null. The returned entry belongs to the target month.
TwoxWpisPodatkowy* TwoxWpisPodatkowy::KlonujDoNastepnego(bool doNastepnego)
{
    TwoxMiesiacPodatkowy* m = Miesiac();
    if (m->Roczny())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę klonować wpisów dotyczących całego roku"), crlf, m->LiniaMiesiaca()});
    TwoxMiesiacPodatkowy* cel = m;
    if (doNastepnego) {
        // Only a clone from December lands in another year, where other booking rules may apply,
        // hence the extra question before the general one.
        if (m->MM() == 12 &&
            !MsgAskJoin({QStringLiteral("Ten wpis dotyczy ostatniego miesiąca"), m->RR(),
                         QStringLiteral("roku. Czy chcesz sklonować ten wpis do kolejnego roku?"), crlf, m->LiniaMiesiaca(), crlf,
                         QStringLiteral("Upewnij się, że wpis jest zgodny ze stanem faktycznym oraz zasadami księgowania "
                                        "obowiązującymi w"),
                         m->RR() + 1, QStringLiteral("roku.")},
                        true))
            AbortMsg();
        cel = m->NastepnyMiesiac();
        if (!cel)
            MsgErrorAbortJoin({QStringLiteral("Nie mogę określić kolejnego miesiąca."), m->LiniaMiesiaca()});
    }
    // The month that receives the clone must be open. It is checked before the question, so the
    // user is not asked about something that can't be done.
    cel->SprawdzEdycje();
    if (!MsgAskJoin({QStringLiteral("Czy chcesz sklonować ten wpis podatkowy?"), crlf, NazwaKlasyPolska(*this), QStringLiteral("z"),
                     m->LiniaMiesiaca(), crlf, QStringLiteral("do"), cel->LiniaMiesiaca(), crlf, crlf,
                     QStringLiteral("Klonowanie polega na wykonaniu kolejnego, podobnego wpisu w rejestrze księgowym. Wpis "
                                    "sklonowany będzie wpisem ręcznym."),
                     crlf, QStringLiteral("Pamiętaj o ręcznej korekcie dat!"),
                     doNastepnego && !GetGUID_Dokumentu().isEmpty()
                         ? QStringLiteral("Powiązania z dokumentem źródłowym zostaną utracone.")
                         : QString()}))
        AbortMsg();
    // The clone is owned here until it enters the target month, so a cancelled or throwing editor
    // simply frees it.
    std::unique_ptr<TwoxWpisPodatkowy> klon(Klonuj(1));
    // A clone in the next month never carries the document. One kept in the same month does, and
    // the source gives the link up below.
    if (doNastepnego) {
        klon->Lock();
        klon->SetGUID_Dokumentu(QString());
        klon->Unlock();
    }
    if (!klon->Edytuj())
        return nullptr;
    // The source changes only once the clone is accepted: a cancelled clone leaves the
    // source's document link and its clone mark as they were.
    TwoxWpisPodatkowy* wynik = klon.get();
    // The plain pointer was taken beforehand because release() empties the smart pointer; from
    // here the target month's list holds the clone.
    cel->Wpisy()->AddItem(klon.release());
    Lock();
    try {
        // In both modes: a clone kept in the same month holds the document, and two entries
        // claiming one document would book it twice.
        SetGUID_Dokumentu(QString());
        SetGUID_Klonu(wynik->sGUID());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    return wynik;
}

// Adds a reversal to the same month and leaves the original in place. Afterwards neither of the
// two refers to the document and both are manual, so the document counts as unbooked and can be
// booked again.
TwoxWpisPodatkowy* TwoxWpisPodatkowy::Wystornuj()
{
    TwoxMiesiacPodatkowy* m = Miesiac();
    m->SprawdzEdycje();
    const bool zDokumentem = !GetGUID_Dokumentu().isEmpty();
    if (!MsgAskJoin({QStringLiteral("Czy chcesz wystornować ten wpis podatkowy?"), crlf, NazwaKlasyPolska(*this), QStringLiteral("z"),
                     m->LiniaMiesiaca(), crlf,
                     QStringLiteral("Sklonowanie polega na wykonaniu kolejnego wpisu ze znakiem przeciwnym dla wszystkich kwot "
                                    "w taki sposób, aby suma obu wpisów dała zero."),
                     QStringLiteral("Wpis stornowany oraz storno pozostają w rejestrze jako wpisy ręczne."),
                     zDokumentem ? QStringLiteral("Powiązania z dokumentem źródłowym zostaną wyzerowane. Dokument będzie "
                                                  "widoczny jako niezaksięgowany.")
                                 : QString(),
                     crlf, crlf,
                     QStringLiteral("Korektę wpisu niewpływającego na wysokość podatku należnego lub naliczonego dokonuje "
                                    "się co do zasady poprzez jego wystornowanie,"),
                     QStringLiteral("tj. wpisanie ze znakiem przeciwnym całego wpisu oraz ponowne dodanie prawidłowego wpisu "
                                    "z podaniem pierwotnego numeru dokumentu."),
                     QStringLiteral("Dowiedz się więcej w naszej Bazie Wiedzy na"),
                     AdresPomocy(QStringLiteral("/baza-wiedzy/storno"))}))
        AbortMsg();
    std::unique_ptr<TwoxWpisPodatkowy> s(Storno());
    s->Lock();
    // The copy starts with whatever document link CopyDaneFrom brought over; it is dropped so that
    // the reversal does not claim the document.
    s->SetGUID_Dokumentu(QString());
    s->SetAutomatyczny(false);
    s->Unlock();
    TwoxWpisPodatkowy* wynik = s.get();
    m->Wpisy()->AddItem(s.release());
    Lock();
    try {
        SetGUID_Dokumentu(QString());
        // UsunWpisyAutomatyczne deletes automatic entries. If the original stayed automatic, a
        // later removal would take it away and leave its reversal alone in the month.
        SetAutomatyczny(false);
        // Marked reversed: the search for the same VAT row (a JPK import, a sold asset's VAT
        // correction) passes it over, so a corrected record of that invoice can come in again.
        SetGUID_Storna(wynik->sGUID());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    return wynik;
}

// Runs an editor that works directly on this entry and puts the old values back when it returns
// false or throws. The entry is saved to a memory stream first and loaded from it again if needed;
// an exception is passed on after the restore.
bool TwoxWpisPodatkowy::EdytujZPowrotem(const std::function<bool()>& edytor)
{
    TwoxStream przed;
    SaveObject(przed);
    const auto przywroc = [this, &przed] {
        TwoxStream po;
        SaveObject(po);
        // Equal bytes mean the editor changed nothing, so a plain cancel neither reloads the entry
        // nor marks it modified.
        if (po.Data() == przed.Data())
            return;
        // Saving left the stream at its end, so it is rewound for LoadObject to read from the
        // beginning.
        przed.Seek(0);
        // under a lock, so that the entry and its month are written once, with the old values
        Lock();
        try {
            LoadObject(przed);
            // The edited values may already have been written by the editor, so the restored ones
            // must count as a change too, or the store could keep the rejected data.
            SetModified(true);
        } catch (...) {
            Unlock();
            throw;
        }
        Unlock();
    };
    bool przyjety = false;
    try {
        przyjety = edytor();
    } catch (...) {
        przywroc();
        throw;
    }
    if (!przyjety)
        przywroc();
    return przyjety;
}

// ===================================================================== TwoxMiesiacPodatkowy

WOX_DEFINE_CLASS(TwoxMiesiacPodatkowy,
                 WOX_DATE(Miesiac, Miesiac, PubSetMiesiac),
                 WOX_PROP_RO(MM, MM),
                 WOX_PROP_RO(RR, RR),
                 WOX_PROP_RO(NazwaMiesiaca, NazwaMiesiaca),
                 WOX_PROP_RO(Roczny, Roczny),
                 WOX_PROP_RO(RokWszystkieZamkniete, RokWszystkieZamkniete),
                 WOX_PROP_RO(RokWszystkieOtwarte, RokWszystkieOtwarte),
                 WOX_PROP_RO(Status, Status),
                 WOX_PROP(Zamkniety, Zamkniety, PubSetZamkniety),
                 WOX_PROP_RO(Otwarty, Otwarty),
                 WOX_PROP_RO(Pusty, Pusty),
                 WOX_PROP_RO(Wtrakcie, Wtrakcie),
                 WOX_PROP_RO(PoTerminie, PoTerminie),
                 WOX_DATE_RO(TerminRozliczenia, TerminRozliczenia),
                 WOX_PROP_RO(ZasysanieMozliwe, ZasysanieMozliwe),
                 WOX_PROP_RO(EdycjaMozliwa, EdycjaMozliwa),
                 WOX_PROP_RO(KwotyZgodne, KwotyZgodne),
                 WOX_PROP_RO(TypJPK, TypJPK),
                 WOX_DATE(DataZassania, DataZassania, PubSetDataZassania),
                 WOX_PROP_RO(IleWpisow, IleWpisow),
                 WOX_PROP_RO(WpisowNalezny, WpisowNalezny),
                 WOX_PROP_RO(WpisowNaliczony, WpisowNaliczony),
                 WOX_PROP_RO(WpisowInnych, WpisowInnych),
                 WOX_PROP_RO(WpisowAutomatycznych, WpisowAutomatycznych),
                 WOX_PROP_RO(WpisowRecznych, WpisowRecznych),
                 WOX_PROP_RO(WpisowNarastajaco, WpisowNarastajaco),
                 WOX_PROP(PodatekZaplacony, PodatekZaplacony, PubSetPodatekZaplacony),
                 WOX_DATE(DataZaplatyPodatku, DataZaplatyPodatku, PubSetDataZaplatyPodatku),
                 WOX_PROP(Korygowany, Korygowany, PubSetKorygowany),
                 WOX_PROP(Korekta, Korekta, PubSetKorekta),
                 WOX_PROP(GUID_Korekty, GUID_Korekty, PubSetGUID_Korekty),
                 WOX_PROP(GUID_PrzedKorekta, GUID_PrzedKorekta, PubSetGUID_PrzedKorekta),
                 WOX_DATE(DataKorekty, DataKorekty, PubSetDataKorekty))

TwoxMiesiacPodatkowy::TwoxMiesiacPodatkowy(int mode, TwoxSimpleObject* owner) : TwoxMegaItem(mode, owner)
{
    wpisy_ = new TwoxInnerList(this);
}

TwoxMiesiacPodatkowy::~TwoxMiesiacPodatkowy()
{
    // The entries are freed while the list still exists, since it is the only record of them here;
    // then the list itself goes.
    wpisy_->FreeAll();
    delete wpisy_;
}

// Moves the entries, in their order, out of the given list into this month. They are the same
// objects, not copies, so the caller's list ends up empty.
void TwoxMiesiacPodatkowy::DolaczWpisy(TWoxList* lista)
{
    if (!lista)
        return;
    QList<T_WoxBaseObject*> przeniesione;
    for (int i = 0; i < lista->Count(); ++i)
        if (T_WoxBaseObject* o = lista->GetItem(i))
            przeniesione << o;
    // The pointers were gathered first because this empties the list. It must let the objects go
    // without freeing them, as the same pointers are added to the month right after.
    lista->Oproznij();
    for (T_WoxBaseObject* o : przeniesione)
        wpisy_->AddItem(o);
}

int TwoxMiesiacPodatkowy::GetMM() const { return MonthOfDate(GetMiesiac()); }
int TwoxMiesiacPodatkowy::GetRR() const { return YearOfDate(GetMiesiac()); }

// A year item is named by its year alone: its date is only the year's first day.
QString TwoxMiesiacPodatkowy::NazwaMiesiaca() const
{
    return GetRoczny() ? QStringLiteral("Rok ") + QString::number(GetRR()) : MonthYearText(GetMiesiac());
}

QString TwoxMiesiacPodatkowy::LiniaMiesiaca() const
{
    return JoinValues(QStringLiteral(" "), {NazwaKlasyPolska(*this), NazwaMiesiaca()});
}

TDateTime TwoxMiesiacPodatkowy::GetTerminRozliczenia() const
{
    // The 20th of the following month, or 20 April of the following year for a year item.
    // AddMonths carries the year: December gives 20 January of the next one. The day is then
    // passed through NextWorkingDay; a register with another due day overrides this, as the VAT
    // month does.
    const TDateTime termin = GetRoczny() ? EncodeDateTime(GetRR() + 1, 4, 20)
                                         : AddMonths(1, EncodeDateTime(GetRR(), GetMM(), 20));
    return NextWorkingDay(false, termin);
}

// The due day itself is still in time; the month is late from the day after.
bool TwoxMiesiacPodatkowy::GetPoTerminie() const { return Date() > GetTerminRozliczenia(); }

bool TwoxMiesiacPodatkowy::GetWtrakcie() const
{
    const TDateTime dzis = Date();
    return YearOfDate(dzis) == GetRR() && MonthOfDate(dzis) == GetMM();
}

// A month is empty when it has no entries. A year item looks at its twelve months instead and
// stops at the first one with entries; a month that isn't found does not count against it.
bool TwoxMiesiacPodatkowy::GetPusty()
{
    if (!GetRoczny())
        return IleWpisow() == 0;
    for (int n = 1; n <= 12; ++n) {
        TwoxMiesiacPodatkowy* m = MiesiacTegoRoku(n);
        if (m && !m->Pusty())
            return false;
    }
    return true;
}

QString TwoxMiesiacPodatkowy::GetStatus()
{
    QString otwarty;
    if (GetOtwarty()) {
        // Emptiness is tested before the due date, so an open month without entries reads "pusty"
        // even when the date has passed, and only one with entries is called late.
        otwarty = GetPusty() ? QStringLiteral("pusty")
                             : GetPoTerminie() ? QStringLiteral("po terminie!") : QStringLiteral("otwarty");
        if (GetWtrakcie())
            otwarty += QStringLiteral(" w trakcie");
    }
    return zKropkami({GetZamkniety() ? QStringLiteral("zamknięty") : QString(), otwarty,
                      GetKorygowany() ? QStringLiteral("korygowany") : QString(),
                      GetKorekta() ? QStringLiteral("korekta") : QString()});
}

TwoxMiesiacPodatkowy* TwoxMiesiacPodatkowy::ZnajdzMiesiac(const TwoxClass& klasa, TBazaX1* baza, TDateTime data,
                                                          bool utworz)
{
    // A zero date means no date, so it must not be turned into a year and month.
    if (data == 0 || !baza)
        return nullptr;
    return ZnajdzMiesiacRoku(klasa, baza, MonthOfDate(data), YearOfDate(data), utworz);
}

// Finds a month by going through the store and, when asked, creates it. Null comes back for a
// missing store, a year outside 2010 to 2100, a month outside 1 to 12, or when nothing is found
// and creation is not wanted.
TwoxMiesiacPodatkowy* TwoxMiesiacPodatkowy::ZnajdzMiesiacRoku(const TwoxClass& klasa, TBazaX1* baza, int miesiac, int rok,
                                                              bool utworz)
{
    if (!baza || rok < 2010 || rok > 2100 || miesiac < 1 || miesiac > 12)
        return nullptr;
    // the store is made current once for the search, not once per month it holds
    for (int i = 0, n = baza->Count(); i < n; ++i) {
        auto* m = dynamic_cast<TwoxMiesiacPodatkowy*>(baza->GetItem(i));
        // Of a corrected month and its correction, the one marked as corrected is passed over, so
        // callers get the version now in force. Year items are left out because their date would
        // make them look like January.
        if (m && m->InheritsFrom(klasa) && !m->GetUsuniety() && !m->Korygowany() && !m->Roczny() && m->RR() == rok &&
            m->MM() == miesiac)
            return m;
    }
    if (!utworz)
        return nullptr;
    auto* nowy = dynamic_cast<TwoxMiesiacPodatkowy*>(klasa.Create(0, nullptr));
    if (!nowy)
        return nullptr;
    // The date is set before the month enters the store, so a search never meets it undated.
    nowy->Lock();
    nowy->SetMiesiac(EncodeDateTime(rok, miesiac, 1));
    nowy->Unlock();
    baza->AddItem(nowy);
    return nowy;
}

// Stays within the year: January has no predecessor here, which is what ends the running count in
// WpisowNarastajaco.
TwoxMiesiacPodatkowy* TwoxMiesiacPodatkowy::PoprzedniMiesiacRoku()
{
    if (GetRoczny() || GetMM() <= 1)
        return nullptr;
    return ZnajdzMiesiacRoku(KlasaMiesiaca(), Baza(), GetMM() - 1, GetRR());
}

// Unlike PoprzedniMiesiacRoku this crosses into the previous year. The limit applies to this
// month's own year, so January 2022 still gets December 2021, while a month of 2021 gets null.
TwoxMiesiacPodatkowy* TwoxMiesiacPodatkowy::PoprzedniMiesiac()
{
    if (GetRoczny() || GetRR() < 2022)
        return nullptr;
    return ZnajdzMiesiac(KlasaMiesiaca(), Baza(), AddMonths(-1, GetMiesiac()));
}

// December leads to January of the next year; past 2100 ZnajdzMiesiacRoku gives null. Pass false
// for utworz when only reading, so that no empty month is added.
TwoxMiesiacPodatkowy* TwoxMiesiacPodatkowy::NastepnyMiesiac(bool utworz)
{
    if (GetRoczny())
        return nullptr;
    return GetMM() == 12 ? ZnajdzMiesiacRoku(KlasaMiesiaca(), Baza(), 1, GetRR() + 1, utworz)
                         : ZnajdzMiesiacRoku(KlasaMiesiaca(), Baza(), GetMM() + 1, GetRR(), utworz);
}

// The way back that matches NastepnyMiesiac: it crosses the year and lets the caller choose
// whether a missing month is created, which wpisDokumentu needs.
TwoxMiesiacPodatkowy* TwoxMiesiacPodatkowy::WczesniejszyMiesiac(bool utworz)
{
    if (GetRoczny())
        return nullptr;
    return GetMM() == 1 ? ZnajdzMiesiacRoku(KlasaMiesiaca(), Baza(), 12, GetRR() - 1, utworz)
                        : ZnajdzMiesiacRoku(KlasaMiesiaca(), Baza(), GetMM() - 1, GetRR(), utworz);
}

TwoxMiesiacPodatkowy* TwoxMiesiacPodatkowy::MiesiacTegoRoku(int n)
{
    if (n < 1 || n > 12)
        return nullptr;
    // The array is indexed by the month number itself. A month once found is kept; an empty slot
    // is searched again at the next call.
    if (!miesiaceRoku_[size_t(n)])
        miesiaceRoku_[size_t(n)] = ZnajdzMiesiacRoku(KlasaMiesiaca(), Baza(), n, GetRR());
    return miesiaceRoku_[size_t(n)];
}

// The months are looked up by the register's month class: a year item's own class would
// never find them and would make year items for every month.
bool TwoxMiesiacPodatkowy::RokWszystkieZamkniete() const
{
    // The item's own store comes first, the register's store when it has none. A month that can't
    // be obtained does not keep the year from counting as closed.
    for (int n = 1; n <= 12; ++n) {
        TwoxMiesiacPodatkowy* m = ZnajdzMiesiacRoku(KlasaMiesiaca(), GetBazaX1() ? GetBazaX1() : Baza(), n, GetRR());
        if (m && !m->Zamkniety())
            return false;
    }
    return true;
}

// Not the opposite of RokWszystkieZamkniete: with some months closed and others open both answer
// false.
bool TwoxMiesiacPodatkowy::RokWszystkieOtwarte() const
{
    for (int n = 1; n <= 12; ++n) {
        TwoxMiesiacPodatkowy* m = ZnajdzMiesiacRoku(KlasaMiesiaca(), GetBazaX1() ? GetBazaX1() : Baza(), n, GetRR());
        if (m && m->Zamkniety())
            return false;
    }
    return true;
}

// Sort order for a register's months: ordinary months before year items, then by date, then the
// corrected version before the one in force, then by correction date. A corrected March therefore
// stands directly before its correction.
int TwoxMiesiacPodatkowy::PorownajMiesiace(TwoxMiesiacPodatkowy* a, TwoxMiesiacPodatkowy* b)
{
    if (!a->Roczny() && b->Roczny())
        return -1;
    if (a->Roczny() && !b->Roczny())
        return 1;
    if (a->Miesiac() < b->Miesiac())
        return -1;
    if (a->Miesiac() > b->Miesiac())
        return 1;
    if (a->Korygowany() != b->Korygowany())
        return a->Korygowany() ? -1 : 1;
    if (a->DataKorekty() < b->DataKorekty())
        return -1;
    if (a->DataKorekty() > b->DataKorekty())
        return 1;
    return 0;
}

int TwoxMiesiacPodatkowy::IleWpisow() const { return wpisy_->Count(); }

namespace {

// The side counts of the VAT register's two entry classes; other entries count on no side.
int policzStrony(const TwoxInnerList* wpisy, bool nalezny, bool naliczony)
{
    int n = 0;
    for (int i = 0; i < wpisy->Count(); ++i) {
        T_WoxBaseObject* o = wpisy->GetItem(i);
        bool n1 = false, n2 = false;
        if (auto* r = dynamic_cast<TWierszVAT*>(o)) {
            n1 = r->WierszNaleznego();
            n2 = r->WierszNaliczonego();
        } else if (auto* w = dynamic_cast<TWpisVAT*>(o)) {
            n1 = !w->VATNalezny().isZero();
            n2 = !w->VATNaliczony().isZero();
        } else {
            continue;
        }
        // Both flags together ask for the entries on neither side, not for those on both. An entry
        // with output and input tax counts once in each single-side count, so the three counts can
        // add up to more than the number of entries.
        if (nalezny && naliczony)
            n += !n1 && !n2 ? 1 : 0;
        else
            n += (nalezny ? n1 : n2) ? 1 : 0;
    }
    return n;
}

} // namespace

int TwoxMiesiacPodatkowy::WpisowNalezny() const { return policzStrony(wpisy_, true, false); }
int TwoxMiesiacPodatkowy::WpisowNaliczony() const { return policzStrony(wpisy_, false, true); }
// Neither side: entries without tax and rows without a side flag.
int TwoxMiesiacPodatkowy::WpisowInnych() const { return policzStrony(wpisy_, true, true); }

// Objects in the list that are not tax entries count neither here nor in WpisowRecznych, so the
// two may add up to less than IleWpisow.
int TwoxMiesiacPodatkowy::WpisowAutomatycznych() const
{
    int n = 0;
    for (int i = 0; i < wpisy_->Count(); ++i)
        if (auto* w = dynamic_cast<TwoxWpisPodatkowy*>(wpisy_->GetItem(i)))
            n += w->GetAutomatyczny() ? 1 : 0;
    return n;
}

int TwoxMiesiacPodatkowy::WpisowRecznych() const
{
    int n = 0;
    for (int i = 0; i < wpisy_->Count(); ++i)
        if (auto* w = dynamic_cast<TwoxWpisPodatkowy*>(wpisy_->GetItem(i)))
            n += w->GetAutomatyczny() ? 0 : 1;
    return n;
}

// Each month adds its own count to its predecessor's running count: for March, March plus February
// plus January. It ends where PoprzedniMiesiacRoku gives null.
int TwoxMiesiacPodatkowy::WpisowNarastajaco() const
{
    TwoxMiesiacPodatkowy* p = ja()->PoprzedniMiesiacRoku();
    return IleWpisow() + (p ? p->WpisowNarastajaco() : 0);
}

namespace {

// An entry that books its document: not deleted, cancelled, reversed nor a reversal.
bool wpisKsiegujeDokument(TwoxWpisPodatkowy& w)
{
    // Shared by ZnajdzWpis and the table in TSzukanieWpisow; both must use the same test, or the
    // check would find other entries than a single search does.
    return !w.GetUsuniety() && !w.GetAnulowany() && !w.JestStornem() && !w.JestWystornowany();
}

} // namespace

// Gives the first entry in list order that books the document. The GUID must not be empty, since
// that would match an entry that has no document.
TwoxWpisPodatkowy* TwoxMiesiacPodatkowy::ZnajdzWpis(const QString& guidDokumentu) const
{
    for (int i = 0; i < wpisy_->Count(); ++i) {
        auto* w = dynamic_cast<TwoxWpisPodatkowy*>(wpisy_->GetItem(i));
        if (w && wpisKsiegujeDokument(*w) && w->GetGUID_Dokumentu() == guidDokumentu)
            return w;
    }
    return nullptr;
}

// Lookup tables for one run of WeryfikujKsiegowanie, which keeps this on its stack and points
// szukanie_ at it. They hold plain pointers to entries read once, so an entry added later is not
// seen and a deleted one must not be looked up.
struct TwoxMiesiacPodatkowy::TSzukanieWpisow {
    // One month's booking entries by document, the first one of each as ZnajdzWpis answers it,
    // read when first asked.
    struct Wpisy {
        TwoxMiesiacPodatkowy* miesiac = nullptr;
        QHash<QString, TwoxWpisPodatkowy*> wgDokumentu;
        bool wczytane = false;

        TwoxWpisPodatkowy* znajdz(const QString& guid)
        {
            if (!miesiac)
                return nullptr;
            if (!wczytane) {
                wczytane = true;
                const TwoxInnerList* wpisy = miesiac->Wpisy();
                for (int i = 0, n = wpisy->Count(); i < n; ++i) {
                    auto* w = dynamic_cast<TwoxWpisPodatkowy*>(wpisy->GetItem(i));
                    if (!w || !wpisKsiegujeDokument(*w))
                        continue;
                    const QString dokument = w->GetGUID_Dokumentu();
                    // The first entry of a document must win, as in ZnajdzWpis; inserting without
                    // this test would let a later one replace it.
                    if (!wgDokumentu.contains(dokument))
                        wgDokumentu.insert(dokument, w);
                }
            }
            // An unknown document gives a null pointer, the hash's default value.
            return wgDokumentu.value(guid);
        }
    };
    Wpisy ten;
    // The month before, the one before it, the next and the one after it: in that order.
    std::array<Wpisy, 4> sasiednie;
    // Tells neighbours not yet looked up from neighbours that don't exist, since null is a valid
    // answer for a month.
    bool sasiednieZnalezione = false;
};

// Searches this month, then the two before, then the two after, and takes the first hit: for May
// it is May, April, March, June, July. A missing neighbour ends its direction, so without April
// March is not tried.
TwoxWpisPodatkowy* TwoxMiesiacPodatkowy::wpisDokumentu(const QString& guid)
{
    // Neighbouring months are only looked up: describing a posting is a read and must not
    // add empty months to the register.
    const auto sasiednie = [this] {
        TwoxMiesiacPodatkowy* wcz = WczesniejszyMiesiac(false);
        TwoxMiesiacPodatkowy* nast = NastepnyMiesiac(false);
        return std::array<TwoxMiesiacPodatkowy*, 4>{wcz, wcz ? wcz->WczesniejszyMiesiac(false) : nullptr, nast,
                                                    nast ? nast->NastepnyMiesiac(false) : nullptr};
    };
    // Outside a check the lists are read directly; during one the tables answer. Both ways keep
    // the same order, so they find the same entry.
    if (!szukanie_) {
        if (TwoxWpisPodatkowy* w = ZnajdzWpis(guid))
            return w;
        for (TwoxMiesiacPodatkowy* m : sasiednie())
            if (TwoxWpisPodatkowy* w = m ? m->ZnajdzWpis(guid) : nullptr)
                return w;
        return nullptr;
    }
    TSzukanieWpisow& s = *szukanie_;
    if (TwoxWpisPodatkowy* w = s.ten.znajdz(guid))
        return w;
    if (!s.sasiednieZnalezione) {
        s.sasiednieZnalezione = true;
        const std::array<TwoxMiesiacPodatkowy*, 4> m = sasiednie();
        for (size_t i = 0; i < m.size(); ++i)
            s.sasiednie[i].miesiac = m[i];
    }
    for (TSzukanieWpisow::Wpisy& m : s.sasiednie)
        if (TwoxWpisPodatkowy* w = m.znajdz(guid))
            return w;
    return nullptr;
}

void TwoxMiesiacPodatkowy::KoloryWiersza(TKoloryWiersza& k) const
{
    // The tests add to each other: a closed correction is both bold and coloured. A closed month
    // gets the same background as a year item.
    if (GetRoczny()) {
        k.Pogrubienie = true;
        k.Tlo = 11922144;
    }
    if (GetKorygowany())
        k.Kursywa = true;
    if (GetZamkniety())
        k.Tlo = 11922144;
    if (GetKorekta())
        k.Pogrubienie = true;
}

// Conditions that forbid closing are tested first, then those the user may override. The flag is
// set last, so a refusal at any step leaves the month open and unchanged.
void TwoxMiesiacPodatkowy::Zamknij()
{
    if (GetRoczny() && !RokWszystkieZamkniete())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zamknąć roku!"), crlf, LiniaMiesiaca(), crlf,
                           QStringLiteral("Wszystkie miesiące muszą być zamknięte.")});
    if (GetZamkniety())
        MsgErrorAbortJoin({QStringLiteral("Ten miesiąc jest już zamknięty!"), crlf, LiniaMiesiaca()});
    // January has no previous month here, so December of the year before is never asked about.
    if (TwoxMiesiacPodatkowy* p = PoprzedniMiesiacRoku(); p && !p->Zamkniety())
        if (!MsgAskJoin({QStringLiteral("Czy na pewno chcesz zamknąć ten miesiąc?"), crlf, LiniaMiesiaca(), crlf,
                         QStringLiteral("Nie jest zamknięty miesiąc poprzedni:"), QString(p->NazwaMiesiaca() + QStringLiteral("."))}))
            AbortMsg();
    // The last day of the month still counts as running, so the question comes up to and including
    // it.
    if (Date() <= EndOfMonth(GetMiesiac()))
        if (!MsgAskJoin({QStringLiteral("Czy na pewno chcesz zamknąć ten miesiąc?"), crlf, LiniaMiesiaca(), crlf,
                         QStringLiteral("Ten miesiąc jeszcze trwa.")}))
            AbortMsg();
    SetZamkniety(true);
}

// Clears the closed flag after a question and changes nothing else. A closed month that needs
// changes should normally go through Koryguj, which keeps the old data.
void TwoxMiesiacPodatkowy::Otworz()
{
    if (!GetZamkniety())
        MsgErrorAbortJoin({QStringLiteral("Ten miesiąc nie jest jeszcze zamknięty!"), crlf, LiniaMiesiaca()});
    if (!MsgAskJoin({QStringLiteral("Czy otworzyć ten miesiąc?"), crlf, LiniaMiesiaca(), crlf,
                     QStringLiteral("Użyj ten funkcji tylko w razie problemów. Możesz stracić lub niechcący zmienić dane."),
                     crlf,
                     QStringLiteral("Jeśli chcesz wykonać korektę, użyj funkcji specjalnie przeznaczonej do tego celu.")},
                    true))
        AbortMsg();
    SetZamkniety(false);
}

// Turns this closed month into the kept earlier version and returns an open copy to be edited. The
// copy has not been put into a store: the caller owns it and has to add it, or this month will
// point to a correction nobody can find.
TwoxMiesiacPodatkowy* TwoxMiesiacPodatkowy::Koryguj()
{
    if (!GetZamkniety())
        MsgErrorAbortJoin({QStringLiteral("Miesiąc do korekty musi być zamknięty!")});
    if (!MsgAskJoin({QStringLiteral("Czy chcesz rozpocząć korektę zamkniętego miesiąca?"), crlf, LiniaMiesiaca(), crlf,
                     QStringLiteral("Dane sprzed korekty zostaną zachowane jako odrębny miesiąc."),
                     QStringLiteral("Następnie zostanie wykonana kopia tego miesiąca, którą będziesz mógł skorygować.")}))
        AbortMsg();
    if (!JestKlasyONazwieTax(this, "TMiesiacKsiazka") && !JestKlasyONazwieTax(this, "TMiesiacRyczalt") &&
        !JestKlasyONazwieTax(this, "TMiesiacVAT"))
        AbortMsg();
    std::unique_ptr<TwoxMiesiacPodatkowy> kopia(dynamic_cast<TwoxMiesiacPodatkowy*>(ClassType().Create(0, nullptr)));
    if (!kopia)
        AbortMsg();
    Lock();
    kopia->Lock();
    try {
        // Copying comes first so that it can't overwrite the marks set next. This month's own
        // marks follow only after it, or the copy could take over the corrected mark and be
        // skipped by ZnajdzMiesiacRoku.
        kopia->CopyDaneFrom(this);
        kopia->SetKorekta(true);
        kopia->SetZamkniety(false);
        kopia->SetDataKorekty(Date());
        // The two months refer to each other by GUID: the copy names its predecessor here, and
        // this month names the copy below.
        kopia->SetGUID_PrzedKorekta(sGUID());
        SetKorygowany(true);
        SetDataKorekty(Date());
        SetGUID_Korekty(kopia->sGUID());
    } catch (...) {
        kopia->Unlock();
        Unlock();
        throw;
    }
    kopia->Unlock();
    Unlock();
    return kopia.release();
}

// A guard to call before changing anything: it returns quietly when editing is possible and
// otherwise aborts, naming the reasons that apply.
void TwoxMiesiacPodatkowy::SprawdzEdycje() const
{
    if (EdycjaMozliwa())
        return;
    MsgErrorAbortJoin({QStringLiteral("Nie możesz edytować danych w tym miesiącu."),
                       GetZamkniety() ? QStringLiteral("Miesiąc jest zamknięty.") : QString(),
                       GetKorygowany()
                           ? QStringLiteral("Miesiąc był korygowane. Możesz skorygować korektę, jeśli nie jest zamknięta.")
                           : QString(),
                       crlf, LiniaMiesiaca()});
}

void TwoxMiesiacPodatkowy::SprawdzZasysanie() const
{
    if (ZasysanieMozliwe())
        return;
    MsgErrorAbortJoin({QStringLiteral("Zasysanie do miesiąca"), NazwaMiesiaca(), QStringLiteral("nie jest możliwe."), crlf,
                       GetZamkniety() ? QStringLiteral("Miesiąc jest zamknięty.") : QString()});
}

// A register month is never deleted in ordinary use; the developer switch lets it go, saying so.
void TwoxMiesiacPodatkowy::odmowUsuniecia() const
{
    if (!DebugMode)
        MsgErrorAbortJoin({QStringLiteral("Usuwanie rejestrów księgowych nie jest dozwolone."), crlf, LiniaMiesiaca()});
    MsgInfoJoin({QStringLiteral("Usuwanie rejestrów księgowych nie jest dozwolone. Dopuszczam.")});
}

void TwoxMiesiacPodatkowy::CheckCanDelete()
{
    TwoxMegaItem::CheckCanDelete();
    odmowUsuniecia();
}

void TwoxMiesiacPodatkowy::SetUsuniety(bool value)
{
    // Only switching the mark on in an idle object is refused. Clearing it is free, and so is
    // setting it in any other state, so those operations are not stopped by the message.
    if (value && !GetUsuniety() && State() == TObjectState::Idle && !DebugMode)
        odmowUsuniecia();
    TwoxMegaItem::SetUsuniety(value);
}

TIndeks* TwoxMiesiacPodatkowy::BuildIndeks()
{
    TIndeks* i = TwoxMegaItem::BuildIndeks();
    if (i) {
        i->Data = GetMiesiac();
        i->Tytul = NazwaMiesiaca();
        i->Set_items1(wpisy_);
    }
    return i;
}

void TwoxMiesiacPodatkowy::OpcjeZasysania(TCustomWoxStrings& lista)
{
    lista.BeginUpdate();
    lista.Clear();
    // A month that is a correction or has been corrected is not offered removal and sorting. The
    // remaining options keep their numbers 2 and 3, so callers must go by the value, not by the
    // position in the list.
    if (!GetKorekta() && !GetKorygowany()) {
        lista.AddObject(QStringLiteral("usuń wcześniejsze wpisy automatyczne"), nullptr, 0);
        lista.AddObject(QStringLiteral("posortuj według daty i numeru"), nullptr, 1);
    }
    lista.AddObject(QStringLiteral("przelicz kwoty miesiąca"), nullptr, 2);
    lista.AddObject(QStringLiteral("pokaż podsumowanie"), nullptr, 3);
    lista.EndUpdate();
}

// ---- Source kinds ----

QString TwoxMiesiacPodatkowy::NazwaRodzaju(int rodzaj)
{
    // A number outside the table gives an empty text. The names contain Polish letters and are
    // read as UTF-8, while the class names are plain ASCII.
    return rodzaj >= 0 && rodzaj < liczbaRodzajow ? QString::fromUtf8(rodzajeZrodel[rodzaj].nazwa) : QString();
}

TBazaX1* TwoxMiesiacPodatkowy::BazaRodzaju(int rodzaj)
{
    return rodzaj >= 0 && rodzaj < liczbaRodzajow ? ZnajdzBazeWgNumeru(rodzajeZrodel[rodzaj].baza) : nullptr;
}

const char* TwoxMiesiacPodatkowy::NazwaKlasyRodzaju(int rodzaj)
{
    return rodzaj >= 0 && rodzaj < liczbaRodzajow ? rodzajeZrodel[rodzaj].klasa : nullptr;
}

// Null for an unknown number and for a class not registered in the program; DokumentyDoZassania
// then skips the kind.
const TwoxClass* TwoxMiesiacPodatkowy::KlasaRodzaju(int rodzaj)
{
    const char* nazwa = NazwaKlasyRodzaju(rodzaj);
    if (!nazwa)
        return nullptr;
    TWoxRecObject* r = FindClassByName(QString::fromLatin1(nazwa));
    return r ? r->Class() : nullptr;
}

namespace {

// The tax date of a document: the VAT date in the VAT register, the book date elsewhere. The
// index carries them once the documents fill them; until then the documents' booking rules give
// them. An invoice's index carries no VAT date, so its rule gives it without the index: a month's
// check reads the date of every document of the year, and building each one's index for that
// cost more than the rest of the check.
TDateTime dataVATDokumentu(TWoxCommonObject& d)
{
    // Invoices are settled first by their booking rule, other documents by the date in their
    // index, and what remains is offered to the KSeF hook.
    if (auto* f = dynamic_cast<TFaBazowa*>(&d))
        return DataKsiegowaniaVAT(*f);
    if (TIndeks* i = d.GetIndeks(); i && i->DataDoVAT() != 0)
        return i->DataDoVAT();
    // A KSeF invoice booked directly enters on its own VAT date.
    TFakturaKSEFDoVAT k;
    // The hook may be unset, in which case the document simply has no VAT date.
    if (WierszeKSEFHooks.FakturaKSEF && WierszeKSEFHooks.FakturaKSEF(d, false, k))
        return k.InnaDataDoVAT;
    // Zero means that no tax date is known; such a document falls into no register month.
    return 0;
}

TDateTime dataPITDokumentu(TWoxCommonObject& d)
{
    // Contributions are deducted when paid: an unpaid month's record belongs to no book month yet.
    if (auto* z = dynamic_cast<TSkladkiZUS*>(&d))
        return z->DataOdliczeniaSpolecznego();
    // Here the index is asked before the invoice rule, the reverse of the VAT date. A document
    // that is no invoice falls back on its index date.
    if (TIndeks* i = d.GetIndeks(); i && i->DataDoPIT() != 0)
        return i->DataDoPIT();
    auto* f = dynamic_cast<TFaBazowa*>(&d);
    return f ? DataKsiegowaniaKPiR(*f) : d.GetDataIndeksu();
}

} // namespace

TDateTime DataDoVATDokumentu(TWoxCommonObject& dokument) { return dataVATDokumentu(dokument); }

// All documents of one kind, deleted ones included; DokumentyDoZassania filters those out. An
// unknown kind or a missing store gives an empty list. Kind 0 draws on a second store as well.
QList<TWoxCommonObject*> RekordyZrodlaPodatkowego(int rodzaj)
{
    QList<TWoxCommonObject*> wynik;
    if (TBazaX1* baza = TwoxMiesiacPodatkowy::BazaRodzaju(rodzaj))
        for (int i = 0, n = baza->Count(); i < n; ++i)
            if (auto* d = dynamic_cast<TWoxCommonObject*>(baza->GetItem(i)))
                wynik << d;
    if (rodzaj != 0)
        return wynik;
    // a fiscalised receipt reaches the registers through the printer's daily report; one kept
    // after a failed fiscalisation is a sale outside the printer and goes in as a sales document
    if (TBazaX1* paragony = ZnajdzBazeWgNumeru(baza_ParagonyFiskalne))
        for (int i = 0, n = paragony->Count(); i < n; ++i)
            if (auto* p = dynamic_cast<TFaktura*>(paragony->GetItem(i)); p && p->JestKlasy("TParagon") && !p->Zafiskalizowana())
                wynik << p;
    return wynik;
}

// Collects the documents of the chosen kinds whose tax date falls in this month. Bit n of rodzaje
// stands for kind n, so 0x11 takes sales invoices (0) and costs (4). The caller owns the returned
// list.
TwoxTempList* TwoxMiesiacPodatkowy::DokumentyDoZassania(TRodzajeZrodel rodzaje)
{
    auto lista = std::make_unique<TwoxTempList>();
    // Decides which date counts: a document may belong to one month for VAT and to another in the
    // income registers.
    const bool vat = JestKlasyONazwieTax(this, "TMiesiacVAT");
    for (int k = 0; k < liczbaRodzajow; ++k) {
        if (!(rodzaje & (1u << k)))
            continue;
        const TwoxClass* klasa = KlasaRodzaju(k);
        if (!klasa)
            continue;
        for (TWoxCommonObject* d : RekordyZrodlaPodatkowego(k)) {
            // A store may hold objects of other classes than the kind names, so the class is
            // checked for each document.
            if (!d || !d->InheritsFrom(*klasa) || d->GetUsuniety())
                continue;
            // Working out a date may throw on a damaged document. It is then reported and left
            // out, so that one bad document does not stop the whole collection.
            try {
                if (IsSameMonth(vat ? dataVATDokumentu(*d) : dataPITDokumentu(*d), GetMiesiac()))
                    lista->DodajObiekt(d, true);
            } catch (const std::exception&) {
                TIndeks* ix = d->GetIndeks();
                MsgInfoJoin({QStringLiteral("Dokument jest błędny."), crlf, NazwaKlasyPolska(*d), ix ? ix->Numer : QString(),
                             WoxValue::Date(ix ? ix->Data : 0), crlf, ix ? ix->Tytul : QString(), crlf,
                             QStringLiteral("Data do PIT:"), WoxValue::Date(ix ? ix->DataDoPIT() : 0), crlf,
                             QStringLiteral("Data do VAT:"), WoxValue::Date(ix ? ix->DataDoVAT() : 0)});
            }
        }
    }
    return lista.release();
}

namespace {

QString opisKwot(Currency netto, Currency vat, Currency brutto)
{
    // The full breakdown appears only when it says more than one amount: 100 net, 23 VAT and 123
    // gross are all shown, but 100, 0 and 100 give just the gross. A gross that differs from the
    // net is shown even without VAT.
    if (!vat.isZero() || brutto != netto)
        return JoinValues(QStringLiteral(" "), {QStringLiteral("netto"), ZlotyText(false, netto), QStringLiteral("+"),
                                                QStringLiteral("VAT"), ZlotyText(false, vat), QStringLiteral("="),
                                                ZlotyText(false, brutto), QStringLiteral("brutto")});
    return ZlotyText(false, brutto);
}

} // namespace

// Fills the description, the amounts and the entry found for one document. Wymagane and
// KwotyZgodne, which WeryfikujKsiegowanie reads, are not decided here and keep their reset values
// unless an override sets them. A null document leaves the whole record reset.
void TwoxMiesiacPodatkowy::OpisKsiegowania(TWoxCommonObject* d, TKsiegowanieDokumentu& p)
{
    p = TKsiegowanieDokumentu();
    if (!d)
        return;
    if (auto* f = dynamic_cast<TFaktura*>(d)) {
        p.Faktura = f;
        auto* dane = dynamic_cast<TDane*>(f->GetOdbiorca());
        const QString nip = dane ? dane->NIP() : QString();
        p.Opis = JoinValues(QStringLiteral(" "), {f->GetSkrot(), nip.isEmpty() ? QString() : QStringLiteral("[") + nip + QStringLiteral("]"),
                                                  dane ? dane->Nazwa() : QString()});
        // The GUID is tested first, so FakturaKSEF is asked only when the invoice names a KSeF
        // record.
        T_WoxBaseObject* ksef = f->GUID_FakturyKSEF().isEmpty() ? nullptr : f->FakturaKSEF();
        if (JestKlasyONazwieTax(ksef, "TFakturaKSEF")) {
            p.FakturaKSEF = ksef;
            p.Opis += QStringLiteral(", z faktury KSEF ") + ksef->PropValue(QStringLiteral("NumerKSEF")).toString();
        } else {
            p.Opis += QStringLiteral(" (BFK)");
        }
    } else {
        TIndeks* ix = d->GetIndeks();
        // the party in brackets only when the record names one
        const QString strona = ix ? JoinValues(QStringLiteral(" "), {ix->NIPklienta(), ix->NazwaKlienta()}) : QString();
        p.Opis = JoinValues(QStringLiteral(" "), {NazwaKlasyPolska(*d), ix ? ix->Numer : QString(),
                                                  strona.isEmpty() ? QString() : QStringLiteral("[") + strona + QStringLiteral("]")});
    }
    TSumy s;
    d->Sumy(s);
    p.Netto = s.Netto;
    p.VAT = s.Vat;
    p.Brutto = s.Brutto;
    p.OpisKwot = opisKwot(p.Netto, p.VAT, p.Brutto);
    if (auto* ksef = dynamic_cast<TWoxBaseObject*>(p.FakturaKSEF)) {
        // The KSeF record's own amounts: the point is to see where the two differ.
        TSumy k;
        ksef->Sumy(k);
        p.OpisKwot += QStringLiteral(", KSEF: ") + opisKwot(k.Netto, k.Vat, k.Brutto);
    }
    // The entry may lie in a neighbouring month; its owner is recorded so that the check can say
    // which one.
    if (TwoxWpisPodatkowy* w = wpisDokumentu(d->sGUID())) {
        p.Znaleziony = true;
        p.Wpis = w;
        p.MiesiacWpisu = w->MiesiacLubNic();
    }
}

// Puts each document into exactly one of five counters: skipped, missing, other month, without
// remarks, other amount. All but the skipped and the correct ones also add a line to Uwagi.
void TwoxMiesiacPodatkowy::WeryfikujKsiegowanie(TPoprawnoscKsiegowania& w)
{
    // One read of the stores and of each month's entries for all the documents, not one per
    // document: nothing changes them while the postings are described.
    const TKlepsydra klepsydra;
    TOperacjaBaz operacja;
    TSzukanieWpisow szukanie;
    szukanie.ten.miesiac = this;
    // Puts the previous pointer back when the function ends, also by an exception. It is declared
    // after szukanie and so destroyed before it, which means szukanie_ never points to a table
    // that is gone.
    struct Szukanie {
        TwoxMiesiacPodatkowy* m;
        TSzukanieWpisow* poprzednie;
        ~Szukanie() { m->szukanie_ = poprzednie; }
    } przywroc{this, std::exchange(szukanie_, &szukanie)};
    w = TPoprawnoscKsiegowania();
    std::unique_ptr<TwoxTempList> lista(DokumentyDoWeryfikacji());
    w.Dokumentow = lista->Count();
    const bool vat = JestKlasyONazwieTax(this, "TMiesiacVAT");
    auto kwota = [](const QString& etykieta, Currency k) {
        return k.isZero() ? QString() : JoinValues(QStringLiteral(" "), {etykieta, ZlotyText(false, k)});
    };
    for (int i = 0; i < lista->Count(); ++i) {
        PokazPostepTekst(i + 1, lista->Count(), QStringLiteral("Weryfikuję poprawność księgowania"));
        auto* d = dynamic_cast<TWoxCommonObject*>(lista->GetItem(i));
        TKsiegowanieDokumentu p;
        OpisKsiegowania(d, p);
        QString uwaga;
        // The order matters: a document that needs no entry must not be reported as missing, and
        // the amounts are compared only once the entry is known to be in this month.
        if (!p.Wymagane) {
            ++w.Pominiete;
        } else if (!p.Znaleziony) {
            ++w.Braki;
            uwaga = JoinValues(QStringLiteral(" "), {QStringLiteral("brak wpisu"), p.Opis, QStringLiteral("·"), p.OpisKwot});
        } else if (!p.WTymMiesiacu) {
            ++w.InnyMiesiac;
            uwaga = JoinValues(QStringLiteral(" "), {QStringLiteral("inny miesiąc"),
                                                     QString(QStringLiteral("(") + (p.MiesiacWpisu ? p.MiesiacWpisu->NazwaMiesiaca() : QString()) +
                                                                 QStringLiteral(")")),
                                                     p.Opis});
        } else if (p.KwotyZgodne) {
            ++w.BezUwag;
        } else {
            ++w.InnaKwota;
            WoxValues czesci {QStringLiteral("różna kwota"), p.Opis, QStringLiteral("·"), p.OpisKwot, QStringLiteral("·"),
                              QStringLiteral("zaksięgowano")};
            // The VAT register shows what was booked as input and output tax, the other registers
            // as revenue and costs; zero amounts are left out.
            if (vat) {
                czesci << kwota(QStringLiteral("naliczony"), p.VATNaliczony) << kwota(QStringLiteral("należny"), p.VATNalezny);
            } else {
                czesci << kwota(QStringLiteral("przychód"), p.Przychod) << kwota(QStringLiteral("koszty"), p.Koszty);
                if (d && d->ClassName() == QStringLiteral("TSkladkiZUS"))
                    czesci << QStringLiteral("·") << QStringLiteral("(w przypadku składek ZUS to może być prawidłowe)");
            }
            uwaga = JoinValues(QStringLiteral(" "), czesci);
        }
        if (!uwaga.isEmpty())
            AddLine(w.Uwagi, uwaga);
    }
    UkryjStatus();
    // Skipped documents do no harm: 10 documents with 7 correct and 3 skipped pass, while one
    // missing makes it 9 of 10 and fails. A month without documents passes.
    w.Poprawne = w.BezUwag + w.Pominiete == w.Dokumentow;
}

QString TwoxMiesiacPodatkowy::OpisWeryfikacji(const TPoprawnoscKsiegowania& w, const TwoxMiesiacPodatkowy& m)
{
    auto liczby = [](const QList<QPair<QString, int>>& pary) {
        QStringList czesci;
        // Counters at zero are left out, so the summary names only what occurred.
        for (const auto& p : pary)
            if (p.second != 0)
                czesci << JoinIfNumber(p.first, p.second, QString());
        return czesci.join(kropka);
    };
    // The good result does not list skipped documents, so the two figures may differ by their
    // number.
    if (w.Poprawne)
        return JoinValues(QStringLiteral(" "), {QStringLiteral("Nie mam uwag do księgowania."), crlf, m.LiniaMiesiaca(), crlf,
                                                liczby({{QStringLiteral("dokumentów:"), w.Dokumentow},
                                                        {QStringLiteral("bez uwag:"), w.BezUwag}})});
    return JoinValues(QStringLiteral(" "),
                      {QStringLiteral("Mam uwagi do księgowania!"), crlf, m.LiniaMiesiaca(), crlf, w.Uwagi, crlf,
                       liczby({{QStringLiteral("dokumentów:"), w.Dokumentow},
                               {QStringLiteral("braki:"), w.Braki},
                               {QStringLiteral("pominięte:"), w.Pominiete},
                               {QStringLiteral("inna kwota:"), w.InnaKwota},
                               {QStringLiteral("inny miesiąc:"), w.InnyMiesiac},
                               {QStringLiteral("bez uwag:"), w.BezUwag}})});
}

// Describes one document in all three registers. The month is chosen by the document's index date,
// not its tax date; an entry up to two months away is still found by wpisDokumentu. Without a
// document, an index or a date the records stay empty.
void TwoxMiesiacPodatkowy::OpisyKsiegowan(TWoxCommonObject* d, TKsiegowaniaDokumentu& r)
{
    r = TKsiegowaniaDokumentu();
    if (!d)
        return;
    TIndeks* ix = d->GetIndeks();
    if (!ix || ix->Data == 0)
        return;
    // Each register by its month class and store; a register whose area is not in the
    // program leaves its record empty.
    auto opisz = [&](const char* klasa, int baza, TKsiegowanieDokumentu& p) {
        TWoxRecObject* r = FindClassByName(QString::fromLatin1(klasa));
        // The VAT store is made on first use, so it is asked for through its own function; the
        // others are looked up by number and may be absent.
        TBazaX1* b = baza == baza_RejestrVAT ? BazaRejestruVAT() : ZnajdzBazeWgNumeru(baza);
        if (!r || !r->Class() || !b)
            return;
        if (TwoxMiesiacPodatkowy* m = ZnajdzMiesiac(*r->Class(), b, ix->Data))
            m->OpisKsiegowania(d, p);
    };
    opisz("TMiesiacKsiazka", baza_KsiazkaPrzychodowRozchodow, r.WKsiazce);
    opisz("TMiesiacRyczalt", baza_RyczaltEwidencjonowany, r.WRyczalcie);
    opisz("TMiesiacVAT", baza_RejestrVAT, r.WRejestrzeVAT);
}

// Removes and frees the entries marked automatic and returns how many there were; manual ones,
// reversed pairs among them, stay. Pointers to the removed entries are invalid afterwards.
int UsunWpisyAutomatyczne(TWoxList* wpisy)
{
    int ile = 0;
    // Runs from the end because a removal shifts the later entries down; going forwards would skip
    // the one after each removed entry.
    for (int i = wpisy->Count() - 1; i >= 0; --i) {
        auto* w = dynamic_cast<TwoxWpisPodatkowy*>(wpisy->GetItem(i));
        if (w && w->Automatyczny()) {
            // Taken out of the list before it is freed, so that the list never holds a pointer to
            // a deleted entry.
            wpisy->RemoveItem(w);
            delete w;
            ++ile;
        }
    }
    return ile;
}
