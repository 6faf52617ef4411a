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

Currency dziesiataCzesc(Currency kwota) { return RoundMoney(kwota / Currency::fromInt(10)); }

} // namespace

int TOpakowanie::IlePozycji() const { return Lista() ? Lista()->Count() : 0; }

TGenTowarUsluga* TOpakowanie::Pozycja(int i) const
{
    return Lista() ? dynamic_cast<TGenTowarUsluga*>(Lista()->GetItem(i)) : nullptr;
}

Currency TOpakowanie::SumaKaucji() const { return SumaWartosciPozycji(Lista()); }

void TOpakowanie::WystawObciazenie()
{
    if (Obciazono())
        MsgErrorAbort(QStringLiteral("Obciążenie zostało już wykonane."));
    if (NumerFaktury().isEmpty() || KwotaFaktury().isZero())
        MsgErrorAbort(QStringLiteral("Nie podano danych faktury. Obciążenie nie jest możliwe."));
    if (!MsgAskJoin({QStringLiteral("Czy wprowadzić obciążenie?"), kOpakowanieNowaLinia, QString(QStringLiteral("Faktura ") + NumerFaktury())}))
        AbortMsg();
    Lock();
    SetNumerObciazenia(GetKolejnyNumer());
    SetDataObciazenia(Date());
    SetKwotaObciazenia(dziesiataCzesc(KwotaFaktury()));
    SetObciazono(true);
    Unlock();
}

void TOpakowanie::WystawUznanie()
{
    if (!Obciazono())
        MsgErrorAbort(QStringLiteral("Do uznania konieczne jest wcześniejsze obciążenie!"));
    if (Rozliczono() || Uznano())
        MsgErrorAbort(QStringLiteral("Uznanie zostało już wykonane."));
    if (NumerFaktury().isEmpty() || KwotaFaktury().isZero())
        MsgErrorAbort(QStringLiteral("Nie podano danych faktury. Obciążenie nie jest możliwe."));
    if (!MsgAskJoin({QStringLiteral("Czy wprowadzić uznanie?"), kOpakowanieNowaLinia, QString(QStringLiteral("Faktura ") + NumerFaktury())}))
        AbortMsg();
    Lock();
    SetNumerUznania(GetKolejnyNumer());
    SetDataUznania(Date());
    SetKwotaUznania(KwotaObciazenia());
    SetUznano(true);
    Unlock();
}

void TOpakowanie::WstawFakture(TFaktura* f)
{
    if (IlePozycji() > 0 || !NumerFaktury().isEmpty())
        MsgErrorAbort(QStringLiteral("Już wstawiono wcześniej inną fakturę. Usuń jej dane."));
    if (!f)
        f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), 0, 0);
    if (!f)
        AbortMsg();
    if (f->KaucjaOpakowania())
        MsgErrorAbortJoin({QStringLiteral("Do tej faktury już rozliczano kaucję!"), kOpakowanieNowaLinia, f->GetSkrot()});
    Lock();
    SetOdbiorca(f->GetOdbiorca());
    SetObciazono(true);
    SetNumerFaktury(f->Numer());
    SetDataFaktury(f->DataWystawienia());
    SetKwotaFaktury(f->Brutto());
    SetTerminRozliczenia(f->DataSprzedazy() + 180);
    SetNumerObciazenia(GetKolejnyNumer());
    SetDataObciazenia(Date());
    SetKwotaObciazenia(dziesiataCzesc(f->Brutto()));
    SetGUID_Faktury(f->sGUID());
    for (int i = 0; i < f->IlePozycji(); ++i)
        if (TTowar* t = f->Pozycja(i))
            Lista()->AddEdited(NowaPozycjaTowarUsluga(t->Nazwa() + QStringLiteral(" - opakowanie"), QString(),
                                                      QStringLiteral("wartości"), t->BruttoNaFakturze(),
                                                      Currency::fromUnits(1000), kOpakowanieStawkaNP),
                               true);
    Unlock();
    // A case already in its store marks its invoice at once.
    if (GetBazaX1())
        oznaczFakture();
}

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
    T_Opakowanie::PrzedZapisemDoBazy(store);
    oznaczFakture();
}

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
    if (Uznano())
        return DrukujNoteUznaniowa();
    if (Obciazono())
        return DrukujNoteObciazeniowa();
    return T_Opakowanie::WybierzWzorzecWydruku();
}

bool TOpakowanie::EdytujProsto() { return OpakowaniaHooks.OknoOpakowania && OpakowaniaHooks.OknoOpakowania(*this); }

TNumerowanie* TOpakowanie::GetNumerowanie()
{
    UtworzNumerowania();
    return NumerowanieWgRegID(QStringLiteral("Opakowanie"));
}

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
    TBazaX1* b = BazaX1WgNumeru(BazaOpakowanNumer);
    if (!b) {
        b = TBazaX1::Create(BazaOpakowanNumer, nullptr, false, QStringLiteral("OpakowaniaNiebezpieczne.wox"));
        b->WczytajJesliTrzeba();
    }
    return b;
}

void ZarejestrujOpakowania()
{
    if (!FindClassById(OpakowanieClassId))
        ZarejestrujKlase(TOpakowanie::StaticClass(), OpakowanieClassId, BazaOpakowanNumer);
    ZarejestrujKlasyPozycji();
}
