#include "modules/office/woxDef_Sprawy.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxStream.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"

#include <QStringList>

#include <cmath>

WOX_DEFINE_CLASS(T_Sprawa,
    WOX_BIG_STRING(FolderDanych, 0),
    WOX_BIG_STRING(Uwagi, 1),
    WOX_BIG_STRING(Sygnatura, 3),
    WOX_BIG_STRING(Numer, 4),
    WOX_BIG_STRING(Opis, 5),
    WOX_BIG_STRING(Zalaczniki, 6),
    WOX_BIG_DATE(DataWplywu, 0),
    WOX_BIG_DATE(Termin, 1),
    WOX_BIG_DATE(Rozpoczeto, 2),
    WOX_BIG_DATE(Zakonczono, 3),
    WOX_BIG_DATE(UmowaOd, 4),
    WOX_BIG_DATE(UmowaDo, 5),
    WOX_BIG_CURRENCY(Oplata, 0),
    WOX_BIG_CURRENCY(StawkaMiesieczna, 0),
    WOX_BIG_CURRENCY(StawkaGodzinowa, 1),
    WOX_BIG_CURRENCY(StawkaZaZdarzenie, 2),
    WOX_BIG_BOOL(Archiwalna, 0),
    WOX_BIG_BOOL(Przedsiebiorca, 1),
    WOX_BIG_BOOL(StalaUmowa, 2),
    WOX_BIG_BOOL(Pelnomocnictwo, 3),
    WOX_BIG_BOOL(Rozliczono, 4),
    WOX_BIG_BOOL(Zakonczona, 5),
    WOX_BIG_BOOL(Umorzone, 6),
    WOX_BIG_BOOL(Pozytywnie, 7),
    WOX_BIG_BOOL(Apelacja, 8),
    WOX_BIG_BOOL(zUrzedu, 9),
    WOX_BIG_BOOL(_JestOrgan, 10),
    WOX_BIG_BOOL(_JestDruga, 11),
    WOX_BIG_BOOL(_JestTrzecia, 12),
    WOX_BIG_BOOL(_JestSad, 13),
    WOX_BIG_BOOL(_JestProkuratura, 14),
    WOX_BIG_BOOL(_JestKomornik, 15),
    WOX_BIG_BOOL(BedzieApelacja, 16),
    WOX_BIG_BOOL(Konsument, 17))
WOX_DEFINE_CLASS(TSprawa,
    WOX_PROP_RO(Status, Status),
    WOX_PROP_RO(IlePism, IlePism),
    WOX_PROP_RO(IleTerminow, IleTerminow),
    WOX_PROP_RO(IlePoswiadczen, IlePoswiadczen))

TSprawyHooks SprawyHooks;

namespace {

// The big-flag index of each party's flag, in the parties' order.
constexpr int flagaStrony[TSprawa::LiczbaStron] = {10, 11, 12, 13, 14, 15};

int ileWLiscie(const TWoxList* lista)
{
    int n = 0;
    for (int i = 0; lista && i < lista->Count(); ++i)
        if (auto* o = lista->GetItem(i); o && !o->GetUsuniety())
            ++n;
    return n;
}

} // namespace

TSprawa::TSprawa(int mode, TwoxSimpleObject* owner) : T_Sprawa(mode, owner)
{
    for (auto& s : strony_)
        s = std::make_unique<TDane>(1, this);
    for (auto*& l : listy_)
        l = new TwoxInnerList(this);
    BezZmian([&] { SetDataWplywu(Date()); });
}

TSprawa::~TSprawa()
{
    for (TWoxList* l : listy_)
        if (l) {
            l->FreeAll();
            delete l;
        }
}

TDane* TSprawa::Klient() { return dynamic_cast<TDane*>(GetOdbiorca()); }
const TDane* TSprawa::Klient() const { return const_cast<TSprawa*>(this)->Klient(); }

TDane* TSprawa::Strona(int ktora) const
{
    return ktora >= 0 && ktora < LiczbaStron ? strony_[ktora].get() : nullptr;
}

bool TSprawa::JestStrona(int ktora) const
{
    return ktora >= 0 && ktora < LiczbaStron && GetBigBoolean(flagaStrony[ktora]);
}

QString TSprawa::Status() const
{
    QStringList linie;
    const std::pair<bool, const char16_t*> flagi[] = {
        {Archiwalna(), u"archiwalna"}, {Rozliczono(), u"rozliczono"}, {Zakonczona(), u"zakończona"},
        {Umorzone(), u"umorzone"},     {Pozytywnie(), u"pozytywnie"}, {Apelacja(), u"apelacja"},
        {zUrzedu(), u"z urzędu"},      {BedzieApelacja(), u"będzie apelacja"},
    };
    for (const auto& [jest, tekst] : flagi)
        if (jest)
            linie << QString::fromUtf16(tekst);
    return linie.join(QStringLiteral("\r\n"));
}

int TSprawa::IlePism() const { return ileWLiscie(Pisma()); }
int TSprawa::IleTerminow() const { return ileWLiscie(Terminy()); }
int TSprawa::IlePoswiadczen() const { return ileWLiscie(Poswiadczenia()); }

int TSprawa::LoadSprawy(TwoxTempList* lista, const QString& filtr, bool zArchiwalnymi, TDateTime od, TDateTime doDnia)
{
    if (!lista)
        return 0;
    lista->Oproznij();
    TBazaX1* b = BazaSpraw();
    int ile = 0;
    for (int i = 0; b && i < b->Count(); ++i) {
        auto* s = dynamic_cast<TSprawa*>(b->GetItem(i));
        if (!s || s->GetUsuniety())
            continue;
        if (s->Archiwalna() && !zArchiwalnymi)
            continue;
        if ((od != 0 || doDnia != 0) && !DateInRange(false, std::floor(s->DataWplywu()), od, doDnia))
            continue;
        if (!filtr.trimmed().isEmpty() && !s->PasujeDoFiltra(filtr) && !(s->Klient() && MatchesDane(filtr, *s->Klient())))
            continue;
        lista->DodajObiekt(s, false);
        ++ile;
    }
    return ile;
}

void TSprawa::ustawFlagiStron()
{
    BezZmian([&] {
        for (int i = 0; i < LiczbaStron; ++i)
            SetBigBoolean(flagaStrony[i], !IsDaneEmpty(strony_[i].get()));
    });
}

void TSprawa::SaveToStream(TwoxStream& stream) const
{
    // an empty party is never written, a filled one always is
    const_cast<TSprawa*>(this)->ustawFlagiStron();
    T_Sprawa::SaveToStream(stream);
    WriteDane(stream, Klient());
    for (int i = 0; i < LiczbaStron; ++i)
        if (JestStrona(i))
            WriteDane(stream, strony_[i].get());
    for (TWoxList* l : listy_)
        l->SaveToStream(stream);
    for (int i = 0; i < 4; ++i)
        stream.WriteReserved();
}

void TSprawa::LoadFromStream(TwoxStream& stream)
{
    T_Sprawa::LoadFromStream(stream);
    stream.ReadDaneFields(*Klient());
    for (int i = 0; i < LiczbaStron; ++i) {
        // a party whose flag is not set stays empty
        strony_[i] = std::make_unique<TDane>(1, this);
        if (JestStrona(i))
            stream.ReadDaneFields(*strony_[i]);
    }
    const QString nazwa = ClassName();
    for (auto*& l : listy_)
        WczytajListeWewnetrzna(l, stream, this, nazwa);
    for (int i = 0; i < 4; ++i)
        stream.ReadReserved();
}

TIndeks* TSprawa::BuildIndeks()
{
    TIndeks* ix = T_Sprawa::BuildIndeks();
    ix->Numer = Numer();
    ix->Data = DataWplywu();
    ix->Tytul = Opis();
    return ix;
}

bool TSprawa::EdytujProsto()
{
    if (!SprawyHooks.OknoSprawy)
        FunkcjaNiedostepna(QStringLiteral("Sprawa"));
    return SprawyHooks.OknoSprawy(*this);
}

TNumerowanie* TSprawa::GetNumerowanie()
{
    if (TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("Sprawa")))
        return n;
    return T_Sprawa::GetNumerowanie();
}

TBazaX1* BazaSpraw()
{
    TBazaX1* b = BazaX1WgNumeru(BazaSprawNumer);
    if (!b)
        b = TBazaX1::Create(BazaSprawNumer, nullptr, false, NazwaPlikuBazy(BazaSprawNumer));
    return b;
}

void ZarejestrujSprawy()
{
    ZarejestrujTerminarz();
    ZarejestrujDokumenty();
    if (!FindClassById(SprawaClassId))
        ZarejestrujKlase(TSprawa::StaticClass(), SprawaClassId, BazaSprawNumer);
    BazaSpraw();
}
