/*
 * Fills a deposit case from a sales invoice, issues its charge and credit notes, and hands their
 * data to the print templates and the index. The flags Obciazono, Uznano and Rozliczono gate the
 * steps: a credit needs an earlier charge, and WstawFakture makes that charge itself, while
 * WystawObciazenie serves a case whose invoice data is already entered. Both notes take their
 * numbers from one series through nastepnyNumerNoty. The invoice is marked by oznaczFakture, which
 * is reached from the editor, from WstawFakture and from the save into the store.
 */
#include "warehouse/woxDef_Opakowania.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxZapisRazem.h"

#include <algorithm>

// The number after each name is the slot its accessor in the header uses, counted separately for
// each value type: NumerUznania is string 2, KwotaUznania is currency 2. Changing one side alone
// would make the property read another field.
WOX_DEFINE_CLASS(T_Opakowanie,
    WOX_GENERIC_STRING(NumerFaktury, 0),
    WOX_GENERIC_STRING(NumerObciazenia, 1),
    WOX_GENERIC_STRING(NumerUznania, 2),
    WOX_GENERIC_STRING(NumerRozliczenia, 3),
    WOX_GENERIC_STRING(Uwagi, 4),
    WOX_GENERIC_STRING(GUID_Faktury, 5),
    WOX_GENERIC_DATE(DataFaktury, 0),
    WOX_GENERIC_DATE(DataObciazenia, 1),
    WOX_GENERIC_DATE(TerminRozliczenia, 2),
    WOX_GENERIC_DATE(DataUznania, 3),
    WOX_GENERIC_DATE(DataRozliczenia, 4),
    WOX_GENERIC_CURRENCY(KwotaFaktury, 0),
    WOX_GENERIC_CURRENCY(KwotaObciazenia, 1),
    WOX_GENERIC_CURRENCY(KwotaUznania, 2),
    WOX_GENERIC_CURRENCY(KwotaRozliczenia, 3),
    WOX_GENERIC_BOOL(Obciazono, 0),
    WOX_GENERIC_BOOL(Uznano, 1),
    WOX_GENERIC_BOOL(Rozliczono, 2))
WOX_DEFINE_CLASS(TOpakowanie, WOX_PROP_RO(Status, StatusTekst), WOX_PROP_RO(SumaKaucji, SumaKaucji))

TOpakowaniaHooks OpakowaniaHooks;

namespace {

const QString kOpakowanieNowaLinia = QStringLiteral("\r\n");
// Items of packaging are outside VAT.
const Currency kOpakowanieStawkaNP = Currency::fromInt(-2);
const QString kWzorzecObciazenia = QStringLiteral("wzorzec_kaucje_nota_obciazeniowa.wox");
const QString kWzorzecUznania = QStringLiteral("wzorzec_kaucje_nota_uznaniowa.wox");

// The division comes first and the rounding to a money amount last: 123.40 gives 12.34.
Currency dziesiataCzesc(Currency kwota) { return RoundMoney(kwota / Currency::fromInt(10)); }

} // namespace

int TOpakowanie::IlePozycji() const { return Lista() ? Lista()->Count() : 0; }

// Null stands both for a case without a list and for an entry of another class, so callers must
// test the result.
TGenTowarUsluga* TOpakowanie::Pozycja(int i) const
{
    return Lista() ? dynamic_cast<TGenTowarUsluga*>(Lista()->GetItem(i)) : nullptr;
}

Currency TOpakowanie::SumaKaucji() const { return SumaWartosciPozycji(Lista()); }

// Charges a case whose invoice number and amount are already there; an invoice of 1000.00 gives a
// charge of 100.00. The refusals and the question come before Lock, so a case that is refused or
// declined keeps its data.
void TOpakowanie::WystawObciazenie()
{
    if (Obciazono())
        MsgErrorAbort(QStringLiteral("Obciążenie zostało już wykonane."));
    if (NumerFaktury().isEmpty() || KwotaFaktury().isZero())
        MsgErrorAbort(QStringLiteral("Nie podano danych faktury. Obciążenie nie jest możliwe."));
    if (!MsgAskJoin({QStringLiteral("Czy wprowadzić obciążenie?"), kOpakowanieNowaLinia, QString(QStringLiteral("Faktura ") + NumerFaktury())}))
        AbortMsg();
    Lock();
    SetNumerObciazenia(nastepnyNumerNoty());
    SetDataObciazenia(Date());
    SetKwotaObciazenia(dziesiataCzesc(KwotaFaktury()));
    SetObciazono(true);
    Unlock();
}

void TOpakowanie::WystawUznanie()
{
    if (!Obciazono())
        MsgErrorAbort(QStringLiteral("Do uznania konieczne jest wcześniejsze obciążenie!"));
    // A settled case is closed to a credit even when none was issued.
    if (Rozliczono() || Uznano())
        MsgErrorAbort(QStringLiteral("Uznanie zostało już wykonane."));
    if (NumerFaktury().isEmpty() || KwotaFaktury().isZero())
        MsgErrorAbort(QStringLiteral("Nie podano danych faktury. Obciążenie nie jest możliwe."));
    if (!MsgAskJoin({QStringLiteral("Czy wprowadzić uznanie?"), kOpakowanieNowaLinia, QString(QStringLiteral("Faktura ") + NumerFaktury())}))
        AbortMsg();
    Lock();
    // The case already holds its charge number here and nastepnyNumerNoty counts it, so a charge
    // numbered 7 in the series pushes the credit to at least 8.
    SetNumerUznania(nastepnyNumerNoty());
    SetDataUznania(Date());
    // The credit copies the stored charge and does not take a tenth again, so the two notes cancel
    // out even if KwotaFaktury was changed in between.
    SetKwotaUznania(KwotaObciazenia());
    SetUznano(true);
    Unlock();
}

// Takes over the buyer, number, dates and gross amount, charges in the same step and adds one
// packaging item for each goods line. An invoice of 1230.00 gross with two lines gives a charge of
// 123.00 and two items.
void TOpakowanie::WstawFakture(TFaktura* f)
{
    // Either trace of an earlier fill is enough to refuse, so both the items and the invoice
    // number must be cleared before another invoice goes in.
    if (IlePozycji() > 0 || !NumerFaktury().isEmpty())
        MsgErrorAbort(QStringLiteral("Już wstawiono wcześniej inną fakturę. Usuń jej dane."));
    if (!f)
        f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), 0, 0);
    if (!f)
        AbortMsg();
    // This is the mark that oznaczFakture sets, and testing it here keeps a stored case's invoice
    // from being charged again.
    if (f->KaucjaOpakowania())
        MsgErrorAbortJoin({QStringLiteral("Do tej faktury już rozliczano kaucję!"), kOpakowanieNowaLinia, f->GetSkrot()});
    Lock();
    SetOdbiorca(f->GetOdbiorca());
    SetObciazono(true);
    SetNumerFaktury(f->Numer());
    SetDataFaktury(f->DataWystawienia());
    SetKwotaFaktury(f->Brutto());
    // The term runs from the date of sale, although DataFaktury takes the date of issue: a sale on
    // 1 January is due on 30 June in a common year.
    SetTerminRozliczenia(f->DataSprzedazy() + 180);
    SetNumerObciazenia(nastepnyNumerNoty());
    SetDataObciazenia(Date());
    SetKwotaObciazenia(dziesiataCzesc(f->Brutto()));
    // oznaczFakture finds the invoice by this GUID alone; without it the invoice would stay
    // unmarked.
    SetGUID_Faktury(f->sGUID());
    for (int i = 0; i < f->IlePozycji(); ++i)
        if (TTowar* t = f->Pozycja(i))
            Lista()->AddEdited(NowaPozycjaTowarUsluga(t->Nazwa() + QStringLiteral(" - opakowanie"), QString(),
                                                      QStringLiteral("wartości"), t->BruttoNaFakturze(),
                                                      Currency::fromUnits(1000), kOpakowanieStawkaNP),
                               true);
    Unlock();
    // The store checks a record before it writes it only once it has been read: the case is
    // then sure to mark its invoice when it is stored.
    BazaOpakowan()->WczytajJesliTrzeba();
    // A case already in its store marks its invoice with its next version (at once outside its
    // editor).
    if (GetBazaX1())
        TZapisRazem::Dodaj(*this, [this] { oznaczFakture(); });
}

// Gives the series' own proposal unless a note already reaches it, and otherwise the highest
// number found plus one. With prefix "K/", suffix "/A" and three digits, a proposal of K/005/A
// against a highest note of 6 becomes K/007/A.
QString TOpakowanie::nastepnyNumerNoty()
{
    QString numer = GetKolejnyNumer();
    TNumerowanie* seria = GetNumerowanie();
    if (!seria || numer.isEmpty())
        return numer;
    // The series sees one number per case; a case carries two notes. Every note number of the
    // store and of this case counts, so that no two notes share a number.
    const QString prefiks = seria->Prefiks(), sufiks = seria->Sufiks();
    // Reads the counter out of a note number, K/012/A giving 12. Texts that do not fit the series
    // give 0 and so cannot raise the maximum. The length test asks for at least one character
    // between prefix and suffix, which also rules out texts where the two overlap.
    auto liczba = [&](const QString& t) -> qint32 {
        if (!t.startsWith(prefiks) || !t.endsWith(sufiks) || t.size() <= prefiks.size() + sufiks.size())
            return 0;
        bool ok = false;
        const qint32 n = t.mid(prefiks.size(), t.size() - prefiks.size() - sufiks.size()).toInt(&ok);
        return ok ? n : 0;
    };
    // The case's own numbers are read from the object itself, since it may not be in the store
    // yet; the loop below then leaves it out.
    qint32 najwyzszy = std::max(liczba(NumerObciazenia()), liczba(NumerUznania()));
    TBazaX1* b = BazaOpakowan();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* o = dynamic_cast<TOpakowanie*>(b->GetItem(i)); o && o != this)
            najwyzszy = std::max({najwyzszy, liczba(o->NumerObciazenia()), liczba(o->NumerUznania())});
    // An equal number is already taken, hence the strict comparison. A proposal that does not fit
    // the series counts as 0 and is replaced as well.
    if (najwyzszy < liczba(numer))
        return numer;
    QString cyfry = QString::number(najwyzszy + 1);
    // Only short numbers are padded: with three digits 7 becomes 007, while 1234 stays whole.
    if (seria->IloscCyfr() > 0 && cyfry.size() < seria->IloscCyfr())
        cyfry = QString(seria->IloscCyfr() - cyfry.size(), QLatin1Char('0')) + cyfry;
    return prefiks + cyfry + sufiks;
}

// One case can come through here several times, from the editor and again from the save; the test
// of the mark makes the repeats do nothing. An empty GUID or an invoice that is not found is
// passed over silently.
void TOpakowanie::oznaczFakture()
{
    if (GUID_Faktury().isEmpty())
        return;
    if (auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUIDW(GUID_Faktury(), nullptr, true)))
        if (!f->KaucjaOpakowania())
            f->SetKaucjaOpakowania(true);
}

void TOpakowanie::PrzedZapisemDoBazy(TBazaX1& store)
{
    // The base class goes first, so that if it throws the invoice is not marked from here.
    T_Opakowanie::PrzedZapisemDoBazy(store);
    oznaczFakture();
}

// The later stage overwrites the earlier one: a case charged and credited reads "uznano", and one
// with no flag set gives an empty text.
void TOpakowanie::Status(QString& tekst) const
{
    tekst.clear();
    if (Obciazono())
        tekst = QStringLiteral("obciążono");
    if (Uznano())
        tekst = QStringLiteral("uznano");
    if (Rozliczono())
        tekst = QStringLiteral("rozliczono");
}

QString TOpakowanie::StatusTekst() const
{
    QString s;
    Status(s);
    return s;
}

bool TOpakowanie::DrukujNoteObciazeniowa() { return DrukujZWzorca(kWzorzecObciazenia); }

bool TOpakowanie::DrukujNoteUznaniowa() { return DrukujZWzorca(kWzorzecUznania); }

bool TOpakowanie::WybierzWzorzecWydruku()
{
    // The credit is tested first because a credited case is charged too; the other order would
    // print the charge note for both.
    if (Uznano())
        return DrukujNoteUznaniowa();
    if (Obciazono())
        return DrukujNoteObciazeniowa();
    return T_Opakowanie::WybierzWzorzecWydruku();
}

bool TOpakowanie::EdytujProsto()
{
    // Without a registered window, or when it is not accepted, the invoice is left alone.
    if (!OpakowaniaHooks.OknoOpakowania || !OpakowaniaHooks.OknoOpakowania(*this))
        return false;
    // The invoice's mark belongs with the case: the case and the mark are stored as one unit, so
    // that an invoice is never marked for a case its file refused.
    if (!GUID_Faktury().isEmpty())
        TZapisRazem::Dodaj(*this, [this] { oznaczFakture(); });
    return true;
}

TNumerowanie* TOpakowanie::GetNumerowanie()
{
    return NumerowanieWgRegID(QStringLiteral("Opakowanie"));
}

// The charge note stands for the case in the index: number, date and amount are the charge's,
// while the invoice number serves as the title.
TIndeks* TOpakowanie::BuildIndeks()
{
    TIndeks* ix = T_Opakowanie::BuildIndeks();
    ix->Numer = NumerObciazenia();
    ix->Tytul = NumerFaktury();
    ix->Data = DataObciazenia();
    ix->Termin = TerminRozliczenia();
    ix->Kwota = KwotaObciazenia();
    ix->Set_items1(Lista());
    return ix;
}

// The three flag keys are added only when their flag is set, while the remaining keys are added
// even with empty values. The key names are what the templates refer to, so renaming one here
// needs the same change there.
void TOpakowanie::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_Opakowanie::FillPlaceholders(strings);
    auto dodaj = [&strings](const QString& klucz, const QString& wartosc) { strings.Add(klucz + QLatin1Char('=') + wartosc); };
    if (Obciazono())
        dodaj(QStringLiteral("OBCIAZONO"), QStringLiteral("TAK"));
    if (Uznano())
        dodaj(QStringLiteral("UZNANO"), QStringLiteral("TAK"));
    if (Rozliczono())
        dodaj(QStringLiteral("ROZLICZONO"), QStringLiteral("TAK"));
    dodaj(QStringLiteral("NUMER-FAKTURY"), NumerFaktury());
    dodaj(QStringLiteral("NUMER-OBCIAZENIA"), NumerObciazenia());
    dodaj(QStringLiteral("NUMER-UZNANIA"), NumerUznania());
    dodaj(QStringLiteral("NUMER-ROZLICZENIA"), NumerRozliczenia());
    dodaj(QStringLiteral("UWAGI"), Uwagi());
    dodaj(QStringLiteral("DATA-FAKTURY"), DateTextNZ(DataFaktury()));
    dodaj(QStringLiteral("DATA-OBCIAZENIA"), DateTextNZ(DataObciazenia()));
    dodaj(QStringLiteral("TERMIN-ROZLICZENIA"), DateTextNZ(TerminRozliczenia()));
    dodaj(QStringLiteral("DATA-UZNANIA"), DateTextNZ(DataUznania()));
    dodaj(QStringLiteral("DATA-ROZLICZENIA"), DateTextNZ(DataRozliczenia()));
    dodaj(QStringLiteral("KWOTA-FAKTURY"), MoneyText(true, KwotaFaktury()));
    dodaj(QStringLiteral("KWOTA-OBCIAZENIA"), MoneyText(true, KwotaObciazenia()));
    dodaj(QStringLiteral("KWOTA-UZNANIA"), MoneyText(true, KwotaUznania()));
    dodaj(QStringLiteral("KWOTA-ROZLICZENIA"), MoneyText(true, KwotaRozliczenia()));
    dodaj(QStringLiteral("KWOTA-FAKTURY-SLOWNIE"), KwotaSlownie(KwotaFaktury()));
    dodaj(QStringLiteral("KWOTA-OBCIAZENIA-SLOWNIE"), KwotaSlownie(KwotaObciazenia()));
    dodaj(QStringLiteral("KWOTA-UZNANIA-SLOWNIE"), KwotaSlownie(KwotaUznania()));
    dodaj(QStringLiteral("KWOTA-ROZLICZENIA-SLOWNIE"), KwotaSlownie(KwotaRozliczenia()));
    dodaj(QStringLiteral("STATUS"), StatusTekst());
}

TBazaX1* BazaOpakowan()
{
    // The store is looked up by number first and created only when that finds none.
    TBazaX1* b = BazaX1WgNumeru(BazaOpakowanNumer);
    if (!b)
        b = TBazaX1::Create(BazaOpakowanNumer, nullptr, false, QStringLiteral("OpakowaniaNiebezpieczne.wox"));
    return b;
}

void ZarejestrujOpakowania()
{
    if (!FindClassById(OpakowanieClassId))
        ZarejestrujKlase(TOpakowanie::StaticClass(), OpakowanieClassId, BazaOpakowanNumer);
    ZarejestrujKlasyPozycji();
    // the notes' numbering series lives with this store
    BazaOpakowan();
}
