/*
 * Holds the records of a medical office (patients, visits, referrals, vaccinations, simple
 * examinations, paper prescriptions) with their streaming, index entries, print variables and
 * history text. A visit lies either in its patient's own list or in the visits store, where it
 * names the patient by GUID; WizytyPacjenta joins both sources and feeds the history, the
 * sick-leave sums, the prescription list and the booking checks. Windows and printing are reached
 * through GabinetHooks, which other code fills in. ZarejestrujGabinet registers the classes and
 * then opens the five stores, and the store accessors also open them on demand.
 */
#include "modules/medical/wox_dm_Gabinet.h"

#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "core/woxStringList.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxZmiennePozycji.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "registers/algoKody.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/woxOpisDanych.h"
#include "store/Wox_dm.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"

#include <QCursor>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

WOX_DEFINE_CLASS(T_Pacjent,
    WOX_GENERIC_BOOL(__Aktywny, 0), WOX_GENERIC_BOOL(Kobieta, 1), WOX_GENERIC_BOOL(JestPracodawca, 2),
    WOX_GENERIC_BOOL(FirmaPlaci, 3), WOX_GENERIC_BOOL(Przewlekle, 4), WOX_GENERIC_BOOL(JestUpowaznienie, 5),
    WOX_GENERIC_BOOL(JestOpiekun, 6), WOX_GENERIC_BOOL(ZgodaNaZnieczulenie, 7), WOX_GENERIC_BOOL(ChceMaile, 8),
    WOX_GENERIC_BOOL(ChceSMS, 9),
    WOX_GENERIC_STRING(GrDyspanseryjna, 0), WOX_GENERIC_STRING(_Uwagi, 1), WOX_GENERIC_STRING(Lekarz, 2),
    WOX_GENERIC_STRING(NFZ, 3), WOX_GENERIC_STRING(NumerUbezp, 4), WOX_GENERIC_STRING(Uprawnienia, 5),
    WOX_GENERIC_STRING(Zalaczniki, 6), WOX_GENERIC_STRING(ChorobyPrzewlekle, 7), WOX_GENERIC_STRING(Alergie, 8),
    WOX_GENERIC_STRING(Leki, 9), WOX_GENERIC_STRING(Skad, 10), WOX_GENERIC_STRING(Uwagi, 11))
WOX_DEFINE_CLASS(TPacjent)
WOX_DEFINE_CLASS(TWizytaBazowa,
    WOX_GENERIC_BOOL(Wykonana, 0), WOX_GENERIC_BOOL(Anulowana, 1), WOX_GENERIC_BOOL(_Domowa, 2),
    WOX_GENERIC_BOOL(BylaFaktura, 3), WOX_GENERIC_BOOL(Potwierdzona, 4), WOX_GENERIC_BOOL(Zwolnienie, 5),
    WOX_GENERIC_BOOL(MozeChodzic, 6), WOX_GENERIC_BOOL(_Przypomnienie, 7), WOX_GENERIC_BOOL(_SMS, 8),
    WOX_GENERIC_BOOL(NastepnyWykonanyy, 9), WOX_GENERIC_BOOL(_Stomatologiczna, 10), WOX_GENERIC_BOOL(Zabieg, 11),
    WOX_GENERIC_BOOL(Zgoda, 12), WOX_GENERIC_BOOL(Sprzeciw, 13), WOX_GENERIC_BOOL(VAT, 13),
    WOX_GENERIC_BOOL(Zablokowana, 14), WOX_GENERIC_BOOL(Badanie, 15), WOX_GENERIC_BOOL(SaItems, 16),
    WOX_GENERIC_BOOL(FakturaSzczegolowa, 17),
    WOX_GENERIC_STRING(Nazwa, 0), WOX_GENERIC_STRING(Wywiad, 1), WOX_GENERIC_STRING(Procedury, 2),
    WOX_GENERIC_STRING(ICD9, 3), WOX_GENERIC_STRING(Rozpoznanie, 4), WOX_GENERIC_STRING(ICD10, 5),
    WOX_GENERIC_STRING(Recepta, 6), WOX_GENERIC_STRING(Uwagi, 7), WOX_GENERIC_STRING(Zalecenia, 8),
    WOX_GENERIC_STRING(Lekarz, 9), WOX_GENERIC_STRING(BadaniePrzedmiotowe, 10), WOX_GENERIC_STRING(Zalaczniki, 11),
    WOX_GENERIC_STRING(_GUIDPacjenta, 12), WOX_GENERIC_STRING(OpisyZebow, 13), WOX_GENERIC_STRING(NumerFaktury, 14),
    WOX_GENERIC_STRING(Opis, 16), WOX_GENERIC_STRING(Powiklania, 17), WOX_GENERIC_STRING(Rozszerzenie, 18),
    WOX_GENERIC_STRING(_GUIDDokumentu, 20), WOX_GENERIC_STRING(Fotel, 21), WOX_GENERIC_STRING(FakturujJako, 22),
    WOX_GENERIC_STRING(GUID_Faktury, 23),
    WOX_GENERIC_CURRENCY(Naleznosc, 0), WOX_GENERIC_CURRENCY(MaxKoszt, 2),
    WOX_GENERIC_DATE(Data, 0), WOX_GENERIC_DATE(ZwolnienieOd, 1), WOX_GENERIC_DATE(ZwolnienieDo, 2),
    WOX_GENERIC_DATE(BylMail, 3), WOX_GENERIC_DATE(BylSMS, 4), WOX_GENERIC_DATE(CzasTrwania, 5),
    WOX_GENERIC_DATE(NastepnyKontakt, 6), WOX_GENERIC_DATE(DataZgody, 7))
WOX_DEFINE_CLASS(TWizyta)
WOX_DEFINE_CLASS(T_Skierowanie,
    WOX_GENERIC_BOOL(Wykonane, 0), WOX_GENERIC_BOOL(Anulowane, 1), WOX_GENERIC_BOOL(Konsultacja, 2),
    WOX_GENERIC_BOOL(Cito, 3), WOX_GENERIC_BOOL(JestWynik, 4), WOX_GENERIC_BOOL(Zaswiadczenie, 5),
    WOX_GENERIC_STRING(Tresc, 0), WOX_GENERIC_STRING(Rozpoznanie, 1), WOX_GENERIC_STRING(ICD10, 2),
    WOX_GENERIC_STRING(Uwagi, 3), WOX_GENERIC_STRING(Poradnia, 4), WOX_GENERIC_STRING(Rodzaj, 5),
    WOX_GENERIC_STRING(LEkarz, 6), WOX_GENERIC_STRING(Wynik, 7), WOX_GENERIC_STRING(Zalaczniki, 8),
    WOX_GENERIC_STRING(_GUIDPacjenta, 10), WOX_GENERIC_CURRENCY(Naleznosc, 0), WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_DATE(DataWykonania, 1))
WOX_DEFINE_CLASS(TSkierowanie)
#define WOX_GABINET_PROPS_MIKRO                                                                           \
    WOX_MIKRO_BOOL(Wykonane, 0), WOX_MIKRO_STRING(Nazwa, 0), WOX_MIKRO_STRING(Wykonujacy, 1),             \
        WOX_MIKRO_STRING(Uwagi, 2), WOX_MIKRO_STRING(ICD9, 3), WOX_MIKRO_DATE(Data, 0)
WOX_DEFINE_CLASS(T_Szczepienie, WOX_GABINET_PROPS_MIKRO)
WOX_DEFINE_CLASS(TSzczepienie)
WOX_DEFINE_CLASS(T_ProsteBadanie, WOX_GABINET_PROPS_MIKRO)
WOX_DEFINE_CLASS(TProsteBadanie)
#undef WOX_GABINET_PROPS_MIKRO
WOX_DEFINE_CLASS(T_Recepta,
    WOX_GENERIC_BOOL(_Przewlekle, 0), WOX_GENERIC_BOOL(_WydrukWlasny, 1), WOX_GENERIC_BOOL(Wydrukowana, 2),
    WOX_GENERIC_BOOL(Czysta, 3), WOX_GENERIC_BOOL(BezNumeru100proc, 4),
    WOX_GENERIC_STRING(_Rp, 0), WOX_GENERIC_STRING(Numer, 1), WOX_GENERIC_STRING(NFZ, 2),
    WOX_GENERIC_STRING(Uprawnienia, 3), WOX_GENERIC_STRING(Lekarz, 4), WOX_GENERIC_STRING(PWZ, 5),
    WOX_GENERIC_STRING(Wystawca, 6), WOX_GENERIC_STRING(Regon, 7), WOX_GENERIC_STRING(Pacjent, 8),
    WOX_GENERIC_STRING(PESEL, 9), WOX_GENERIC_STRING(_GUIDPacjenta, 10), WOX_GENERIC_STRING(Rp1, 11),
    WOX_GENERIC_STRING(Rp2, 12), WOX_GENERIC_STRING(Rp3, 13), WOX_GENERIC_STRING(Rp4, 14),
    WOX_GENERIC_STRING(Rp5, 15), WOX_GENERIC_STRING(_GUIDWizyty, 16),
    WOX_GENERIC_DATE(Data, 0), WOX_GENERIC_DATE(RealizacjaOd, 1))
WOX_DEFINE_CLASS(TRecepta)

TGabinetHooks GabinetHooks;

namespace {

// Text blocks built here are joined with CR LF, so code that takes such text apart has to accept
// both CR LF and a bare LF.
const QString gabNl = QStringLiteral("\r\n");

// Looks the store up by number first and creates it only when the lookup finds none, which lets
// the accessors at the end of the code be called before or after ZarejestrujGabinet.
TBazaX1* gabBaza(int numer)
{
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    return b;
}

// A date of 0 means "not set" throughout this code, and the three formatters turn it into an empty
// text instead of the calendar's zero day.
QString gabDataDluga(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d mmmmm yyyy"), d).toLower(); }
QString gabDataKrotka(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }
QString gabDataGodzina(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), d); }
// TDateTime counts days and keeps the time in the fraction, so x.5 is noon and a whole number is
// midnight. The threshold of 1e-9 day, under a tenth of a millisecond, absorbs rounding noise. A
// term set at exactly midnight therefore counts as one without a time.
bool gabMaCzas(TDateTime d) { return d - std::floor(d) > 1e-9; }

// CR LF inside a value of a table row becomes a markup break.
QString gabWartosc(const QString& s)
{
    // Escaping has to come before the breaks are put in; the other way round the inserted <br>
    // tags would be escaped as plain text.
    QString t = GabinetTekstWydruku(s);
    // CR LF is replaced before the bare LF; in the reverse order each pair would leave a stray CR
    // in front of its <br>.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return t;
}

// True when the text holds something other than spaces and line ends. Remarks made of blank lines
// only are not empty strings, and without this test they would print as an empty row. A tab counts
// as content.
bool gabCosPoza(const QString& s)
{
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return true;
    return false;
}

// Keeps what stands before the first colon: "A12: description" gives "A12", and a text without a
// colon comes back whole. With several codes in the field, everything after the first colon is
// dropped, later lines included.
QString gabPrzedDwukropkiem(const QString& s) { return s.section(QLatin1Char(':'), 0, 0); }

// Turns a list kept one entry per line into one line: "A12" and "B34" on two lines become "A12,
// B34".
QString gabPrzecinki(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    s.replace(QLatin1Char('\n'), QStringLiteral(", "));
    return s;
}

// An empty value still adds its "NAME=" line, so the variable is there for the template and prints
// as nothing.
void gabDodaj(TCustomWoxStrings& s, const QString& nazwa, const QString& wartosc) { s.Add(nazwa + QLatin1Char('=') + wartosc); }
// A flag differs from a value: when it is off no line is added at all, so a template tells "no" by
// the missing name and not by a value.
void gabFlaga(TCustomWoxStrings& s, const QString& nazwa, bool on)
{
    if (on)
        s.Add(nazwa + QStringLiteral("=TAK"));
}
// "PACJENT" and "WIEK" give "PACJENT-WIEK", and an empty prefix leaves the bare name. The names
// arrive as char literals with Polish letters, hence the decoding from UTF-8.
QString gabNazwa(const QString& prefix, const char* nazwa)
{
    const QString n = QString::fromUtf8(nazwa);
    return prefix.isEmpty() ? n : prefix + QLatin1Char('-') + n;
}

// Gives the office's own data, taken from the default user. The result is null when there is no
// such user or its party is not a TDane, so code that reads fields from it tests it first.
TDane* gabFirma()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    return u ? dynamic_cast<TDane*>(u->GetOdbiorca()) : nullptr;
}

// Items of a list, newest first by index date then name.
template <class T> void gabSortuj(QList<T*>& l, bool najnowszePierwsze)
{
    // The direction applies to both keys: newest first also puts names of equal date in descending
    // order. Dates are compared with their time, so two visits of one day are ordered by the hour
    // before the name matters. The strict comparisons are what std::stable_sort requires, and full
    // ties keep their incoming order.
    std::stable_sort(l.begin(), l.end(), [&](T* a, T* b) {
        const TDateTime da = a->GetDataIndeksu(), db = b->GetDataIndeksu();
        if (da != db)
            return najnowszePierwsze ? da > db : da < db;
        const QString na = a->GetNazwaIndeksu(), nb = b->GetNazwaIndeksu();
        return najnowszePierwsze ? na > nb : na < nb;
    });
}

// Takes a snapshot of the list's records that are of class T and not marked as deleted; a null
// list gives an empty result. Only pointers are copied, so the records still belong to the list
// and must outlive the snapshot.
template <class T> QList<T*> gabZListy(const TwoxObjectList* l)
{
    QList<T*> out;
    if (!l)
        return out;
    for (int i = 0; i < l->Count(); ++i)
        if (auto* o = dynamic_cast<T*>(l->GetItem(i)); o && !o->GetUsuniety())
            out << o;
    return out;
}

// Climbs from the record to the list that holds it and on to that list's owner. Null means the
// record does not lie in a patient's inner list, as with a visit kept in the visits store.
TPacjent* gabPacjentWlasciciela(T_WoxBaseObject* o)
{
    if (auto* l = dynamic_cast<T_woxList*>(o->ParentList()))
        return dynamic_cast<TPacjent*>(l->GetOwnerObject());
    return nullptr;
}

// The pool of prescription numbers is an ordinary dictionary, one number per line. It is null when
// the dictionary is not found, and the pool functions near the end treat that as an empty pool.
TSlownik* gabPula() { return SlownikGabinetu(QStringLiteral("Gabinet-Numery22")); }

} // namespace

QString GabinetTekstWydruku(const QString& tekst) { return TekstDoZnacznikow(tekst); }

// The name is tried as given and then with blanks: "Gabinet-Numery22" first, "Gabinet Numery22"
// second. The result is null when neither is known, so callers have to test it.
TSlownik* SlownikGabinetu(const QString& nazwa)
{
    // the catalogue names a dictionary after its file, with blanks for the hyphens
    if (TSlownik* s = SlownikWgNazwy(nazwa))
        return s;
    return SlownikWgNazwy(QString(nazwa).replace(QLatin1Char('-'), QLatin1Char(' ')));
}

// ---- TPacjent ----

TPacjent::TPacjent(int mode, TwoxSimpleObject* owner)
    : T_Pacjent(mode, owner), pracodawca_(std::make_unique<TDane>(this)), listaWizyt_(new TwoxInnerList(this)),
      listaDodatkowa_(new TwoxInnerList(this)), listaDokumentow_(new TwoxInnerList(this)),
      listaBadan_(new TwoxInnerList(this))
{
}

TPacjent::~TPacjent()
{
    // The lists are held by raw pointers, so the patient frees the records first and then each
    // list.
    for (TwoxInnerList* l : {listaWizyt_, listaDodatkowa_, listaDokumentow_, listaBadan_})
        if (l) {
            l->FreeAll();
            delete l;
        }
}

TDane* TPacjent::Odbiorca() { return dynamic_cast<TDane*>(GetOdbiorca()); }
const TDane* TPacjent::Odbiorca() const { return const_cast<TPacjent*>(this)->Odbiorca(); }

// Null puts an empty record in place of the employer instead of a null pointer, so a panel
// connected later still gets an object to show.
void TPacjent::SetPracodawca(const TDane* dane)
{
    if (dane)
        TDane::ReplaceCopy(pracodawca_, dane, false, this);
    else {
        pracodawca_ = std::make_unique<TDane>(this);
        Changed();
    }
}

// Null here means that there is no authorised person at all: unlike the employer, the pointer
// itself becomes empty.
void TPacjent::SetUpowazniony(const TDane* dane)
{
    if (dane)
        TDane::ReplaceCopy(upowazniony_, dane, false, this);
    else {
        upowazniony_.reset();
        Changed();
    }
}

// Chooses whom the visit is billed to. WystawFakture copies the result as the invoice's buyer, so
// the FirmaPlaci flag alone moves the bill from the patient to the employer.
TDane* TPacjent::DanePlatnika() { return FirmaPlaci() ? Pracodawca() : Odbiorca(); }

// The panel is remembered but not owned. Passing null disconnects it, and ApplyDanePanels then
// leaves the employer as it is; a panel that is destroyed earlier than the patient has to be
// disconnected this way.
void TPacjent::PodlaczPanelPracodawcy(IDanePanel* panel)
{
    panelPracodawcy_ = panel;
    if (panel)
        panel->ShowDane(pracodawca_.get(), this);
}

void TPacjent::PodlaczPanelUpowaznionego(IDanePanel* panel)
{
    panelUpowaznionego_ = panel;
    if (panel)
        panel->ShowDane(upowazniony_.get(), this);
}

void TPacjent::ApplyDanePanels()
{
    // The lock spans the base class's panels and both panels of this class. It is released by hand
    // on the normal path and in the catch block, since an exception would otherwise leave the
    // patient locked.
    Lock();
    try {
        T_Pacjent::ApplyDanePanels();
        auto zPanelu = [](IDanePanel* panel) -> const TDane* {
            // A panel left blank is treated like no data at all, so clearing its fields in the
            // window clears the employer or removes the authorised person.
            const auto* d = dynamic_cast<const TDane*>(panel->PanelDane());
            return d && !d->Puste() ? d : nullptr;
        };
        if (panelPracodawcy_)
            SetPracodawca(zPanelu(panelPracodawcy_));
        if (panelUpowaznionego_)
            SetUpowazniony(zPanelu(panelUpowaznionego_));
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

// Returns full years between 1 and 100, and 0 for everything else: no birth date, a child under
// one year, or a value outside the range. Callers that must tell an infant from an unknown age
// have to look at the birth date as well.
int TPacjent::Wiek() const
{
    const TDane* d = Odbiorca();
    if (!d || d->DataUrodzenia() == 0)
        return 0;
    const QDate ur = DateTimeToQDate(d->DataUrodzenia());
    const QDate dzis = DateTimeToQDate(Date());
    int lata = dzis.year() - ur.year();
    // The year difference is one too high until this year's birthday: born 20 June 1990 and asked
    // on 19 June 2024, 34 drops to 33, and on 20 June it stays 34.
    if (dzis.month() < ur.month() || (dzis.month() == ur.month() && dzis.day() < ur.day()))
        --lata;
    return lata >= 1 && lata <= 100 ? lata : 0;
}

void TPacjent::ZbierzObrazki(QStringList& linie)
{
    linie.clear();
    QList<TWizyta*> wizyty;
    // Empty filters and zero dates switch every limit off, so pictures come from all of the
    // patient's visits, newest visit first.
    WizytyPacjenta(this, QString(), wizyty, QString(), QString(), false, 0, 0);
    for (TWizyta* w : wizyty)
        for (const QString& plik : w->Zalaczniki().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts))
            linie << plik;
}

void TPacjent::LoadFromStream(TwoxStream& stream)
{
    T_Pacjent::LoadFromStream(stream);
    stream.ReadDaneFields(*Odbiorca());
    ReadDane(stream, this, pracodawca_);
    // JestUpowaznienie is a property of the base part read above, so it is already known here. It
    // tells whether the authorised person's block is in the stream at all; reading it regardless
    // would take the bytes of the lists that follow.
    if (JestUpowaznienie())
        ReadDane(stream, this, upowazniony_);
    else
        upowazniony_.reset();
    const QString nazwa = ClassName();
    TWoxList* listy[4] = {listaWizyt_, listaDodatkowa_, listaDokumentow_, listaBadan_};
    for (TWoxList*& l : listy)
        WczytajListeWewnetrzna(l, stream, this, nazwa);
}

// The order is the stream format: base part, patient's data, employer, authorised person only
// under the flag, then the four lists. LoadFromStream reads in the same order, so a change in one
// has to be made in the other, and records already stored keep the old layout.
void TPacjent::SaveToStream(TwoxStream& stream) const
{
    T_Pacjent::SaveToStream(stream);
    WriteDane(stream, Odbiorca());
    WriteDane(stream, pracodawca_.get());
    if (JestUpowaznienie())
        WriteDane(stream, upowazniony_.get());
    for (TWoxList* l : {listaWizyt_, listaDodatkowa_, listaDokumentow_, listaBadan_})
        l->SaveToStream(stream);
}

// The index carries the patient's name as title and the PESEL as number, so both can be shown
// without going into the personal data.
TIndeks* TPacjent::BuildIndeks()
{
    TIndeks* ix = T_Pacjent::BuildIndeks();
    ix->Tytul = SafeDaneNazwa(Odbiorca());
    ix->Numer = Odbiorca()->PESEL();
    return ix;
}

// The name starts with the first identifier that is present: PESEL, then birth date, then identity
// card, then passport. The age follows in brackets, as in "(34L)", only when Wiek knows it.
QString TPacjent::GetNazwaObiektu()
{
    const TDane* d = Odbiorca();
    QString id;
    if (!d->PESEL().isEmpty())
        id = d->PESEL();
    else if (d->DataUrodzenia() != 0)
        id = gabDataKrotka(d->DataUrodzenia());
    else if (!d->Dowod().isEmpty())
        id = d->Dowod();
    else
        id = d->Paszport();
    QString s = id + QLatin1Char(' ') + d->Imie() + QLatin1Char(' ') + d->Nazwisko();
    const QString wiek = WiekTekst(this);
    if (!wiek.isEmpty())
        s += QStringLiteral(" (") + wiek + QLatin1Char(')');
    return s;
}

// Windows are reached through hooks, so the records do not depend on window code. An unset hook is
// reported first, and the line below relies on FunkcjaNiedostepna not returning. The other editing
// and printing methods follow the same pattern.
bool TPacjent::EdytujProsto()
{
    if (!GabinetHooks.OknoPacjenta)
        FunkcjaNiedostepna(QStringLiteral("Pacjent"));
    return GabinetHooks.OknoPacjenta(*this);
}

void TPacjent::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Pacjent::FillPlaceholders(s);
    DodajZmienneZPrefiksem(s, QStringLiteral("PACJENT"));
    // DodajZmienneZPrefiksem has already added the personal data under PACJENT-DANE; here they are
    // added again under plain PACJENT, so templates may use either form.
    TwoxWzorce::DodajPolaDanych(Odbiorca(), QStringLiteral("PACJENT"), s);
}

// Shared by the patient, the visit and the referral, so a variable added here reaches the
// templates of all three. The prefix applies to the patient's variables only; the office's data
// are under GABINET whatever the prefix.
void TPacjent::DodajZmienneZPrefiksem(TCustomWoxStrings& s, const QString& p)
{
    TwoxWzorce::DodajPolaDanych(gabFirma(), QStringLiteral("GABINET"), s);
    TwoxWzorce::DodajPolaDanych(Odbiorca(), p + QStringLiteral("-DANE"), s);
    const int wiek = Wiek();
    // Wiek's 0 becomes an empty value, so a template does not print an age of 0 for a patient
    // whose birth date is not known.
    gabDodaj(s, gabNazwa(p, "WIEK"), wiek ? QString::number(wiek) : QString());
    gabDodaj(s, gabNazwa(p, "PŁEĆ"), Kobieta() ? QStringLiteral("K") : QStringLiteral("M"));
    if (JestPracodawca()) {
        gabFlaga(s, gabNazwa(p, "JEST-PRACODAWCA"), true);
        TwoxWzorce::DodajPolaDanych(Pracodawca(), p + QStringLiteral("-PRACODAWCA"), s);
    }
    // The payer's variables exist only when the company pays, and in that case DanePlatnika
    // returns the employer. A template that needs the payer for any patient has to fall back on
    // the patient's own data.
    if (FirmaPlaci()) {
        gabFlaga(s, gabNazwa(p, "FIRMA-PŁACI"), true);
        TwoxWzorce::DodajPolaDanych(DanePlatnika(), p + QStringLiteral("-PŁATNIK"), s);
    }
    if (JestUpowaznienie()) {
        gabFlaga(s, gabNazwa(p, "JEST-UPOWAŻNIENIE"), true);
        TwoxWzorce::DodajPolaDanych(Upowazniony(), p + QStringLiteral("-UPOWAŻNIONY"), s);
    }
    gabFlaga(s, gabNazwa(p, "JEST-OPIEKUN"), JestOpiekun());
    gabDodaj(s, gabNazwa(p, "GRUPA-DYSPANSERYJNA"), GabinetTekstWydruku(GrDyspanseryjna()));
    gabDodaj(s, gabNazwa(p, "UWAGI"), GabinetTekstWydruku(Uwagi()));
    gabDodaj(s, gabNazwa(p, "LEKARZ"), GabinetTekstWydruku(Lekarz()));
    gabDodaj(s, gabNazwa(p, "NFZ"), GabinetTekstWydruku(NFZ()));
    gabDodaj(s, gabNazwa(p, "NUMER-UBEZPIECZENIA"), GabinetTekstWydruku(NumerUbezp()));
    gabDodaj(s, gabNazwa(p, "UPRAWNIENIA"), GabinetTekstWydruku(Uprawnienia()));
    gabFlaga(s, gabNazwa(p, "PRZEWLEKŁE"), Przewlekle());
    gabDodaj(s, gabNazwa(p, "CHOROBY-PRZEWLEKŁE"), GabinetTekstWydruku(ChorobyPrzewlekle()));
    gabDodaj(s, gabNazwa(p, "ALERGIE"), GabinetTekstWydruku(Alergie()));
    gabDodaj(s, gabNazwa(p, "LEKI"), GabinetTekstWydruku(Leki()));
    // With no birth date both flags are missing, so a template should not read a missing DZIECKO
    // as "adult".
    gabFlaga(s, gabNazwa(p, "DZIECKO"), JestDzieckiem(this));
    gabFlaga(s, gabNazwa(p, "DOROSŁY"), JestDoroslym(this));
    gabFlaga(s, gabNazwa(p, "ZGODA-NA-ZNIECZULENIE"), ZgodaNaZnieczulenie());
    gabFlaga(s, gabNazwa(p, "CHCE-SMS"), ChceSMS());
}

namespace {
// A party's description for the card: name, address lines, phones and identifiers, each piece
// escaped for the print markup, joined with "<br>".
QString gabOpisDanych(const TDane* d)
{
    QString opis;
    OpisDanychHTML(d, false, opis);
    // The description comes with its <br> separators in place. It is cut at them, each piece is
    // escaped alone and the pieces are joined again, since escaping the whole text would spoil the
    // separators too.
    QStringList linie = opis.split(QStringLiteral("<br>"));
    for (QString& linia : linie)
        linia = GabinetTekstWydruku(linia);
    return linie.join(QStringLiteral("<br>"));
}
} // namespace

QString TPacjent::TekstKartyDanych()
{
    const TDane* d = Odbiorca();
    QStringList l;
    l << gabOpisDanych(gabFirma()) + QStringLiteral("<hr>");
    l << QStringLiteral("<titlefont>") + GabinetTekstWydruku(d->ID()) + QStringLiteral("<br>") +
             GabinetTekstWydruku(d->Imie() + QLatin1Char(' ') + d->Nazwisko()) + QStringLiteral("</font><hr><br>");
    l << gabOpisDanych(d);
    if (!d->PESEL().isEmpty())
        l << QStringLiteral("PESEL: <B>") + GabinetTekstWydruku(d->PESEL()) + QStringLiteral("</B>");
    l << QStringLiteral(" ");
    // Between the table tags each line is one row and "|" parts the label from the value, which is
    // why line breaks inside a value have to become <br> first.
    l << QStringLiteral("<table singleline=true header=false pionowe=false poziome=false frame=false colspacing=20 rowspacing=0>");
    if (JestUpowaznienie())
        l << QStringLiteral("Osoba upoważniona:|") + gabOpisDanych(Upowazniony());
    if (JestPracodawca())
        l << QStringLiteral("Pracodawca:|") + gabOpisDanych(Pracodawca());
    // Each label ends by opening <b>, so the value after it prints bold. Rows with an empty value
    // are left out, which keeps blank fields off the card.
    const std::pair<const char*, QString> wiersze[] = {{"Grupa dyspanseryjna:|<b>", GrDyspanseryjna()},
                                                       {"Lekarz prowadzący:|<b>", Lekarz()},
                                                       {"Uwagi:|<b>", Uwagi()},
                                                       {"NFZ:|<b>", NFZ()},
                                                       {"Numer ubezpieczenia:|<b>", NumerUbezp()}};
    for (const auto& [etykieta, wartosc] : wiersze)
        if (!wartosc.isEmpty())
            l << QString::fromUtf8(etykieta) + gabWartosc(wartosc);
    l << QStringLiteral("</table>");
    return l.join(gabNl);
}

bool TPacjent::WybierzWzorzecWydruku()
{
    GetIndeks();
    if (!GabinetHooks.DrukujTekst)
        FunkcjaNiedostepna(QStringLiteral("Drukowanie"));
    return GabinetHooks.DrukujTekst(QStringLiteral("Karta ") + Odbiorca()->Nazwisko(), TekstKartyDanych());
}

// Visits, examinations and documents go into one list that is sorted as a whole, newest first, so
// the kinds mix by date. Each record then writes its own section through its DodajDoHistorii.
QString TPacjent::HistoriaChoroby()
{
    QList<TWoxCommonObject*> pozycje;
    QList<TWizyta*> wizyty;
    WizytyPacjenta(this, QString(), wizyty, QString(), QString(), false, 0, 0);
    // The visits are added one by one because a QList of TWizyta pointers is a different type from
    // a QList of base pointers and cannot be appended to it directly.
    for (TWizyta* w : wizyty)
        pozycje << w;
    pozycje << gabZListy<TWoxCommonObject>(listaBadan_) << gabZListy<TWoxCommonObject>(listaDokumentow_);
    gabSortuj(pozycje, true);
    const TDane* d = Odbiorca();
    QStringList l;
    l << QStringLiteral("<titlefont>(") + GabinetTekstWydruku(d->ID()) + QStringLiteral(") ") +
             GabinetTekstWydruku(d->Imie() + QLatin1Char(' ') + d->Nazwisko()) + QStringLiteral("</font><hr><br>");
    for (const QString& a : AdresWLiniach(*d, 0).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts))
        l << GabinetTekstWydruku(a);
    if (!TelefonyDanych(*d).isEmpty())
        l << GabinetTekstWydruku(TelefonyDanych(*d));
    if (!d->PESEL().isEmpty())
        l << QStringLiteral("PESEL: <B>") + GabinetTekstWydruku(d->PESEL()) + QStringLiteral("</B>");
    l << QStringLiteral(" ");
    for (TWoxCommonObject* o : pozycje) {
        // A record of another class, such as a text document filed by UtworzZgode, takes part in
        // the sorting but writes nothing. A new kind of record needs its own branch here to show
        // up in the history.
        if (auto* w = dynamic_cast<TWizyta*>(o))
            w->DodajDoHistorii(l);
        else if (auto* b = dynamic_cast<TProsteBadanie*>(o))
            b->DodajDoHistorii(l);
        else if (auto* s = dynamic_cast<TSkierowanie*>(o))
            s->DodajDoHistorii(l);
    }
    l << QStringLiteral("<right><opisfont>Koniec wydruku. ") + FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), Now());
    return l.join(gabNl);
}

bool TPacjent::DrukujHistorie()
{
    const TDane* f = gabFirma();
    // The office's heading is put before the history. The address is read only when gabFirma gives
    // a record, as it may be null.
    const QString tekst = GabinetTekstWydruku(SafeDaneNazwa(f)) + gabNl +
                          (f ? GabinetTekstWydruku(AdresWLiniach(*f, 0)) : QString()) + QStringLiteral("<br>") +
                          HistoriaChoroby();
    if (!GabinetHooks.DrukujTekst)
        FunkcjaNiedostepna(QStringLiteral("Drukowanie"));
    return GabinetHooks.DrukujTekst(QStringLiteral("Historia ") + Odbiorca()->Nazwisko(), tekst);
}

namespace {
// A template of the office filled with the patient's variables.
QString gabTekstZWzorcaPacjenta(TPacjent* p, const QString& plik)
{
    QString tekst;
    // A template that could not be filled ends the operation here, so the callers go on only with
    // a finished text.
    if (!p->TekstZWzorca(plik, tekst))
        AbortMsg();
    return tekst;
}
} // namespace

// The filled card goes straight into the patient's documents without being printed, unlike the
// consent below.
TDokument* TPacjent::UtworzKarteDanych()
{
    const QString tekst = gabTekstZWzorcaPacjenta(this, QStringLiteral("gabinet_wzorzec_karta_danych.wox"));
    TDokument* d = TDokument::CreateTekst(0, this, GetNazwaObiektu() + QStringLiteral(" Karta danych"), tekst, Date());
    return DodajDoListy(listaDokumentow_, d, false) ? d : nullptr;
}

TDokument* TPacjent::UtworzZgode()
{
    // the office's own consent lies in the company's folder; without one the consent the
    // program carries is printed
    const QString nazwa = QStringLiteral("gabinet_wzorzec_zgoda_ogólna.wox");
    // When the folder service is not set, both names are equal and the choice below makes no
    // difference.
    const QString wlasna = (StoreServices().FolderTozsamosci ? StoreServices().FolderTozsamosci() : QString()) + nazwa;
    const QString tekst = gabTekstZWzorcaPacjenta(this, QFileInfo::exists(wlasna) ? wlasna : nazwa);
    TDokument* d = TDokument::CreateTekst(0, this, GetNazwaObiektu() + QStringLiteral(" Zgoda na leczenie"), tekst, Date());
    // The consent is printed before it is filed. Until then the document belongs to this function,
    // so it is deleted both when printing throws and when it is refused; a consent that was not
    // printed leaves nothing in the patient's documents.
    bool ok = false;
    try {
        ok = d->Drukuj();
    } catch (...) {
        delete d;
        throw;
    }
    if (!ok) {
        delete d;
        return nullptr;
    }
    return DodajDoListy(listaDokumentow_, d, true) ? d : nullptr;
}

// Walks the patients store until the first match, ignoring letter case in the GUID. An empty GUID
// is not searched for at all. With musiByc the missing patient is reported to the user as an
// error; without it the caller gets null. Records marked as deleted are also looked at, unlike in
// gabZListy.
TPacjent* ZnajdzPacjenta(const QString& guid, bool musiByc)
{
    TPacjent* p = nullptr;
    if (!guid.isEmpty()) {
        TBazaX1* b = BazaPacjentow();
        for (int i = 0; i < b->Count() && !p; ++i)
            if (auto* o = dynamic_cast<TPacjent*>(b->GetItem(i)); o && o->sGUID().compare(guid, Qt::CaseInsensitive) == 0)
                p = o;
    }
    if (!p && musiByc)
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem pacjenta wg GUID."), gabNl, guid});
    return p;
}

// The filter takes precedence: the letter is looked at only when the filter is empty. An empty
// letter or "*" lets every patient through. The result is sorted by name without regard to letter
// case.
void ListaPacjentow(QList<TPacjent*>& lista, const QString& filtr, const QString& litera)
{
    lista.clear();
    for (TPacjent* p : gabZListy<TPacjent>(BazaPacjentow())) {
        bool ok = true;
        if (!filtr.isEmpty())
            ok = MatchesDane(filtr, *p->Odbiorca());
        else if (!litera.isEmpty() && litera != QLatin1String("*"))
            ok = MatchesInitial(litera, p->Odbiorca()->Nazwisko());
        if (ok)
            lista << p;
    }
    std::stable_sort(lista.begin(), lista.end(), [](TPacjent* a, TPacjent* b) {
        return SafeDaneNazwa(a->Odbiorca()).compare(SafeDaneNazwa(b->Odbiorca()), Qt::CaseInsensitive) < 0;
    });
}

// A null patient means the documents of all patients. The combined list is sorted only after it is
// complete, so documents of different patients mix by date.
void DokumentyPacjenta(TPacjent* pacjent, QList<TWoxCommonObject*>& lista)
{
    lista.clear();
    if (pacjent)
        lista = gabZListy<TWoxCommonObject>(pacjent->ListaDokumentow());
    else
        for (TPacjent* p : gabZListy<TPacjent>(BazaPacjentow()))
            lista << gabZListy<TWoxCommonObject>(p->ListaDokumentow());
    gabSortuj(lista, true);
}

// Closing the chooser without a choice aborts the whole operation, so callers such as UmowWizyte
// use the result without testing it.
TPacjent* WybierzPacjenta()
{
    if (!GabinetHooks.WybierzPacjenta)
        FunkcjaNiedostepna(QStringLiteral("Wybór pacjenta"));
    TPacjent* p = GabinetHooks.WybierzPacjenta();
    if (!p)
        AbortMsg();
    return p;
}

QString OpisPacjentaHTML(TPacjent* p, bool zUwagami)
{
    if (!p)
        return QString();
    const TDane* d = p->Odbiorca();
    // The "|" signs part the text into PESEL with name, age with contact data, and the optional
    // remarks.
    QString s = d->PESEL() + QStringLiteral(" <B>") + GabinetTekstWydruku(d->Nazwisko()) + QStringLiteral("</B> ") +
                GabinetTekstWydruku(d->Imie()) + QLatin1Char('|') + WiekTekst(p) + QStringLiteral("<br>");
    // the numbers are escaped as text; the mail link is markup of its own and is not escaped again
    QString kontakt = GabinetTekstWydruku(JoinScalarValues({d->komorka(), d->telefon()}));
    if (IsValidEmail(d->email()))
        kontakt += QStringLiteral(", <a href=\"mailto:") + d->email().toHtmlEscaped() + QStringLiteral("\">") +
                   d->email().toHtmlEscaped() + QStringLiteral("</a>");
    s += kontakt;
    if (zUwagami) {
        // Remarks longer than 64 characters are cut at the last space at or before position 64:
        // with that space at 60, sixty characters stay. Without a space to cut at, exactly 64
        // stay.
        QString uwagi = JoinValues(QStringLiteral(", "), {p->ChorobyPrzewlekle(), p->Alergie(), p->Leki()});
        if (uwagi.size() > 64) {
            int cut = uwagi.lastIndexOf(QLatin1Char(' '), 64);
            uwagi = uwagi.left(cut > 0 ? cut : 64);
        }
        // Escaping follows the cut; done earlier, the cut could fall in the middle of an escaped
        // sign and leave broken markup.
        s += QLatin1Char('|') + GabinetTekstWydruku(uwagi);
    }
    return s;
}

// The order of the tests matters. After the first two, only a patient known to be an adult is
// left, so a null patient or a missing birth date has already returned b_None and reading Kobieta
// is possible.
TWoxGlyph GlyphPacjenta(const TPacjent* p)
{
    if (JestDzieckiem(p))
        return b_Ono;
    if (!JestDoroslym(p))
        return b_None;
    return p->Kobieta() ? b_Ona : b_On;
}

// An age of 33 gives "33L"; a null patient or an age of 0 gives an empty text, which callers use
// to leave the age out.
QString WiekTekst(const TPacjent* p)
{
    const int w = p ? p->Wiek() : 0;
    return w ? QString::number(w) + QLatin1Char('L') : QString();
}

// The birth date is tested besides the age because Wiek also gives 0 for an infant. So a child of
// a few months counts as a child, while a patient without a birth date is neither a child nor an
// adult.
bool JestDzieckiem(const TPacjent* p) { return p && p->Odbiorca()->DataUrodzenia() != 0 && p->Wiek() < 18; }
bool JestDoroslym(const TPacjent* p) { return p && p->Odbiorca()->DataUrodzenia() != 0 && p->Wiek() > 17; }

// ---- TWizyta ----

TWizyta::TWizyta(int mode, TwoxSimpleObject* owner) : TWizytaBazowa(mode, owner), pozycje_(new TwoxInnerList(this)) {}

TWizyta::~TWizyta()
{
    if (pozycje_) {
        pozycje_->FreeAll();
        delete pozycje_;
    }
}

TWizyta* TWizyta::CreateZWzorca(TWizyta* wzorzec, TwoxSimpleObject* owner)
{
    auto* w = new TWizyta(0, owner);
    w->CopyDaneFrom(wzorzec);
    // The date is set after the copying, otherwise the template's own date would replace the
    // present moment.
    w->SetData(Now());
    return w;
}

// The owner of the list that holds the visit wins over anything remembered, so a visit lying in a
// patient's list answers with that patient. Otherwise the pointer found earlier is used, and only
// without one is the store searched by GUID, since that search walks all patients.
TPacjent* TWizyta::GetPacjent(bool musiByc)
{
    TPacjent* p = pacjent_;
    if (TPacjent* w = gabPacjentWlasciciela(this))
        p = w;
    if (!p && !_GUIDPacjenta().isEmpty())
        p = ZnajdzPacjenta(_GUIDPacjenta(), false);
    pacjent_ = p;
    if (!p && musiByc)
        AbortMsg();
    return p;
}

// Zabieg is tested before Badanie, so a visit with both flags is named a procedure. The text also
// serves as the class name in the index and as the default service name on the invoice.
QString TWizyta::RodzajWizyty() const
{
    if (Zabieg())
        return QStringLiteral("Zabieg medyczny");
    if (Badanie())
        return QStringLiteral("Badanie lekarskie");
    return QStringLiteral("Wizyta lekarska");
}

// A record counts as a template when it has no patient or lies in the templates store; the second
// test covers a template that still names a patient.
bool TWizyta::JestWzorcem()
{
    TBazaX1* b = GetBazaX1();
    return GetPacjent(false) == nullptr || (b && b->StoreNumber() == BazaWzorcowGabinetuNumer);
}

int TWizyta::DniZwolnienia() const
{
    if (!Zwolnienie())
        return 0;
    // A damaged date may put the span beyond any whole count of days: no days then.
    const double dni = std::floor(ZwolnienieDo()) - std::floor(ZwolnienieOd()) + 1;
    // The range is checked before the conversion because converting a double that does not fit in
    // an int is undefined in C++. A NaN fails the comparison as well and gives 0.
    return std::abs(dni) < std::numeric_limits<int>::max() ? int(dni) : 0;
}

// Counts the part of the leave that falls in the given year. A leave from 28 December 2023 to 3
// January 2024 gives 4 days for 2023 and 3 for 2024, together the 7 of DniZwolnienia.
int TWizyta::DniZwolnieniaWRoku(int rok) const
{
    if (!Zwolnienie())
        return 0;
    const QDate od = DateTimeToQDate(ZwolnienieOd()), doo = DateTimeToQDate(ZwolnienieDo());
    if (od.year() > rok || doo.year() < rok)
        return 0;
    // The leave is trimmed to 1 January and 31 December of the year. This works only because
    // leaves wholly outside the year have returned above.
    const TDateTime poczatek = std::max(std::floor(ZwolnienieOd()), EncodeDateTime(rok, 1, 1));
    const TDateTime koniec = std::min(std::floor(ZwolnienieDo()), EncodeDateTime(rok, 12, 31));
    // Within one year, unless a damaged date reached past both ends: no days then.
    const double dni = koniec - poczatek + 1;
    // 366 is the longest possible year, and dates in reverse order give zero or less; both limits
    // turn a damaged record into no days instead of a wrong sum.
    return dni > 0 && dni <= 366 ? int(dni) : 0;
}

QColor TWizyta::KolorWiersza() const
{
    int r = 255, g = 255, b = 255;
    if (Zabieg()) {
        r = 239;
        g = 235;
        b = 232;
    }
    // Each use scales a colour part to 80% and rounds it, and the two flags add up: white goes
    // from 255 to 204 for a finished visit and to 163 for one that is also locked. A procedure
    // starts from its own tint, so it stays distinguishable.
    auto razy = [&](int& c) { c = int(std::floor(c * 0.8 + 0.5)); };
    if (Wykonana())
        razy(r), razy(g), razy(b);
    if (Zablokowana())
        razy(r), razy(g), razy(b);
    return QColor(r, g, b);
}

bool TWizyta::ZmienTermin() { return ZmienTerminWizyty(this); }

void TWizyta::DodajDoHistorii(QStringList& l)
{
    l << QStringLiteral("<br><b>") + gabDataDluga(Data()) + QStringLiteral("</b>");
    l << QStringLiteral("<table frame=false pionowe=false poziome=false header=false colspacing=20 rowspacing=2>");
    // Empty fields write no row, so the printed table has only the rows that were filled in.
    auto wiersz = [&](const char* etykieta, const QString& w) {
        if (!w.isEmpty())
            l << QString::fromUtf8(etykieta) + gabWartosc(w);
    };
    wiersz("Lekarz:|", Lekarz());
    wiersz("Nazwa:|", Nazwa());
    wiersz("Wywiad:|", Wywiad());
    wiersz("Badanie przedmiotowe:|", BadaniePrzedmiotowe());
    // The row depends on the description and not on the code: a code without a description is not
    // printed. Of the codes only the part before the first colon is shown; the diagnosis below
    // follows the same rule.
    if (!Procedury().isEmpty())
        l << QStringLiteral("Procedury:|ICD-9: ") + gabWartosc(gabPrzedDwukropkiem(ICD9())) + QStringLiteral("<br>") +
                 gabWartosc(Procedury());
    if (!Rozpoznanie().isEmpty())
        l << QStringLiteral("Rozpoznanie:|ICD-10: ") + gabWartosc(gabPrzedDwukropkiem(ICD10())) + QStringLiteral("<br>") +
                 gabWartosc(Rozpoznanie());
    wiersz("Recepta:|", Recepta());
    if (gabCosPoza(Uwagi()))
        wiersz("Uwagi:|", Uwagi());
    wiersz("Zalecenia:|", Zalecenia());
    if (Zwolnienie()) {
        auto dzien = [](TDateTime d) { return FormatDatePL(QStringLiteral("dddd, d mmmmm yyyy"), d).toLower(); };
        // A leave that starts and ends on the same day prints one date instead of a range; the
        // time of day is ignored in the comparison.
        const QString okres = std::floor(ZwolnienieOd()) == std::floor(ZwolnienieDo())
                                  ? dzien(ZwolnienieOd())
                                  : dzien(ZwolnienieOd()) + QStringLiteral(" - ") + dzien(ZwolnienieDo());
        l << QStringLiteral("Zwolnienie:|") + okres + QStringLiteral(" - dni: ") + QString::number(DniZwolnienia());
    }
    l << QStringLiteral("</table>");
}

void TWizyta::LoadFromStream(TwoxStream& stream)
{
    TWizytaBazowa::LoadFromStream(stream);
    // SaItems comes from the base part that was just read and says whether a list of lines follows
    // in the stream.
    if (SaItems()) {
        TWoxList* l = pozycje_;
        WczytajListeWewnetrzna(l, stream, this, ClassName());
        // The helper works on a TWoxList pointer, and the member takes back whatever list that
        // pointer holds after the call.
        pozycje_ = static_cast<TwoxInnerList*>(l);
    }
}

void TWizyta::SaveToStream(TwoxStream& stream) const
{
    TWizytaBazowa::SaveToStream(stream);
    // Lines are written only under SaItems, the flag that loading relies on. Code that adds lines
    // to a visit has to set it, or they will not be stored.
    if (SaItems())
        pozycje_->SaveToStream(stream);
}

// The date set here is what sorting by index date relies on, and the title is what templates are
// searched by, so a change of these fields also changes the order of lists and the template
// lookup.
TIndeks* TWizyta::BuildIndeks()
{
    TIndeks* ix = TWizytaBazowa::BuildIndeks();
    ix->Set_ClassName(RodzajWizyty());
    ix->Kwota = Naleznosc();
    ix->Data = Data();
    ix->Tytul = Nazwa();
    ix->Numer = ICD10();
    return ix;
}

// Gives the variables as plain "NAME=value" lines for code that prints without the template
// mechanism's own string list.
QStringList TWizyta::ZmienneWydruku()
{
    TWoxStrings s;
    FillPlaceholders(s);
    return s.Lines();
}

void TWizyta::FillPlaceholders(TCustomWoxStrings& s)
{
    TWizytaBazowa::FillPlaceholders(s);
    // A template has no patient, so the PACJENT variables are then missing and the rest is still
    // filled in.
    if (TPacjent* p = GetPacjent(false)) {
        p->DodajZmienneZPrefiksem(s, QStringLiteral("PACJENT"));
        TwoxWzorce::DodajPolaDanych(p->Odbiorca(), QStringLiteral("PACJENT"), s);
    }
    // The office's data are needed here for a visit without a patient; with one,
    // DodajZmienneZPrefiksem has already added them.
    TwoxWzorce::DodajPolaDanych(gabFirma(), QStringLiteral("GABINET"), s);
    gabFlaga(s, QStringLiteral("WYKONANA"), Wykonana());
    gabFlaga(s, QStringLiteral("ZABLOKOWANA"), Zablokowana());
    gabFlaga(s, QStringLiteral("JEST-ZABIEG"), Zabieg());
    const auto t = [](const QString& v) { return GabinetTekstWydruku(v); };
    gabDodaj(s, QStringLiteral("NAZWA"), t(Nazwa()));
    gabDodaj(s, QStringLiteral("WYWIAD"), t(Wywiad()));
    gabDodaj(s, QStringLiteral("PROCEDURY"), t(Procedury()));
    gabDodaj(s, QStringLiteral("ICD9"), t(gabPrzecinki(ICD9())));
    gabDodaj(s, QStringLiteral("ROZPOZNANIE"), t(Rozpoznanie()));
    gabDodaj(s, QStringLiteral("ICD10"), t(gabPrzecinki(ICD10())));
    gabDodaj(s, QStringLiteral("RECEPTA"), t(Recepta()));
    gabDodaj(s, QStringLiteral("UWAGI"), t(Uwagi()));
    gabDodaj(s, QStringLiteral("ZALECENIA"), t(Zalecenia()));
    gabDodaj(s, QStringLiteral("LEKARZ"), t(Lekarz()));
    gabDodaj(s, QStringLiteral("BADANIE"), t(BadaniePrzedmiotowe()));
    gabDodaj(s, QStringLiteral("OPIS"), t(Opis()));
    gabDodaj(s, QStringLiteral("POWIKŁANIA"), t(Powiklania()));
    gabDodaj(s, QStringLiteral("ROZSZERZENIE"), t(Rozszerzenie()));
    // The pair of flags exists only for a visit with a fee, and then exactly one of them is set.
    // With no fee neither is there, so a template can leave the whole VAT passage out.
    if (!Naleznosc().isZero()) {
        gabFlaga(s, QStringLiteral("VAT"), VAT());
        gabFlaga(s, QStringLiteral("BEZ-VAT"), !VAT());
    }
    gabDodaj(s, QStringLiteral("CZY-VAT"), VAT() ? QStringLiteral("Kwota zawiera podatek VAT.")
                                                 : QStringLiteral("Nie podlega opodatkowaniu podatkiem VAT."));
    gabFlaga(s, QStringLiteral("ZGODA"), Zgoda());
    gabFlaga(s, QStringLiteral("SPRZECIW"), Sprzeciw());
    gabDodaj(s, QStringLiteral("KWOTA"), ZlotyTextNZ(Naleznosc()));
    gabDodaj(s, QStringLiteral("MAX-KWOTA"), ZlotyTextNZ(MaxKoszt()));
    gabDodaj(s, QStringLiteral("DATA"), gabDataDluga(Data()));
    // GODZINA is added only when the date carries a time, so a template can test for the name
    // before printing an hour.
    if (gabMaCzas(Data()))
        gabDodaj(s, QStringLiteral("GODZINA"), FormatDatePL(QStringLiteral("hh:nn"), Data()));
    gabDodaj(s, QStringLiteral("DATA-ZGODY"), gabDataDluga(DataZgody()));
    if (gabMaCzas(DataZgody()))
        gabDodaj(s, QStringLiteral("GODZINA-ZGODY"), FormatDatePL(QStringLiteral("hh:nn"), DataZgody()));
    if (CzasTrwania() != 0)
        gabDodaj(s, QStringLiteral("CZAS-TRWANIA"), FormatDatePL(QStringLiteral("hh:nn"), CzasTrwania()));
    gabDodaj(s, QStringLiteral("ZWOLNIENIE-OD"), gabDataDluga(ZwolnienieOd()));
    gabDodaj(s, QStringLiteral("ZWOLNIENIE-DO"), gabDataDluga(ZwolnienieDo()));
    gabFlaga(s, QStringLiteral("JEST-ZWOLNIENIE"), Zwolnienie());
    gabFlaga(s, QStringLiteral("MOZE-CHODZIC"), MozeChodzic());
    gabFlaga(s, QStringLiteral("BYŁA-FAKTURA"), BylaFaktura());
    gabFlaga(s, QStringLiteral("FAKTURA-SZCZEGÓŁOWA"), FakturaSzczegolowa());
    gabDodaj(s, QStringLiteral("NUMER-FAKTURY"), t(NumerFaktury()));
    gabDodaj(s, QStringLiteral("OBRAZKI"), t(Zalaczniki()));
    gabDodaj(s, QStringLiteral("FOTEL"), t(Fotel()));
    gabDodaj(s, QStringLiteral("FAKTURUJ-JAKO"), t(FakturujJako()));
    gabDodaj(s, QStringLiteral("RODZAJ"), RodzajWizyty());
}

bool TWizyta::EdytujProsto()
{
    if (!GabinetHooks.OknoWizyty)
        FunkcjaNiedostepna(QStringLiteral("Wizyta"));
    return GabinetHooks.OknoWizyty(*this);
}

bool TWizyta::WybierzWzorzecWydruku()
{
    // a template has no patient and prints as it stands (the templates window's "Drukuj")
    if (!JestWzorcem())
        GetPacjent(true);
    if (!GabinetHooks.DrukujWizyte)
        FunkcjaNiedostepna(QStringLiteral("Drukowanie"));
    return GabinetHooks.DrukujWizyte(*this);
}

// Both refusals come before anything is created. Then the invoice is filled, shown to the user for
// editing and, only once accepted, stored together with the mark on the visit.
void TWizyta::WystawFakture()
{
    if (BylaFaktura())
        MsgErrorAbort(QStringLiteral("Już była wystawiona faktura!"));
    if (Naleznosc().isZero())
        MsgErrorAbort(QStringLiteral("Nie podano ceny wizyty!"));
    TPacjent* p = GetPacjent(true);
    auto* f = new TFaktura();
    try {
        f->Lock();
        f->Nabywca()->CopyFrom(p->DanePlatnika());
        f->SetWgCenBrutto(true);
        f->SetVATdlaKazdejPozycji(true);
        f->SetDataWystawienia(Date());
        // The sale date is the day of the visit without its time, and today when the visit has no
        // date.
        f->SetDataSprzedazy(std::floor(Data()) != 0 ? std::floor(Data()) : Date());
        // Adds the visit's fee as one line: quantity 1, with Naleznosc as the price, at the rate
        // 23 with VAT or -1 without it.
        auto usluga = [&](const QString& nazwa) {
            auto* t = new TTowar();
            t->WypelnijZDanych(nazwa, Currency::fromInt(1), QStringLiteral("-"), Naleznosc(),
                               VAT() ? Currency::fromInt(23) : Currency::fromInt(-1), QString(), QString(), Currency(),
                               QString(), true);
            // an exempt service is "zw" on the e-invoice, which a bare -1 rate does not say
            if (!VAT())
                t->SetTypStawkiKSEF(skZwolniony);
            f->DodajPozycje(t);
        };
        auto nazwaUslugi = [&]() {
            // The name given in the visit comes first; without it the kind and date are used, such
            // as "Wizyta lekarska 5-03-2024".
            QString nazwa = FakturujJako();
            if (nazwa.isEmpty())
                nazwa = RodzajWizyty() + QLatin1Char(' ') + gabDataKrotka(Data());
            return nazwa;
        };
        bool jestUsluga = false;
        // Single lines are billed only when the visit holds them and a detailed invoice was asked
        // for; otherwise the block is skipped and the fee goes in as the only line.
        if (SaItems() && FakturaSzczegolowa()) {
            for (int i = 0; i < pozycje_->Count(); ++i) {
                T_WoxBaseObject* o = pozycje_->GetItem(i);
                if (auto* t = dynamic_cast<TTowar*>(o)) {
                    // the visit keeps its line: the invoice gets a copy
                    auto* kopia = new TTowar();
                    kopia->CopyDaneFrom(t);
                    f->DodajPozycje(kopia);
                } else if (!jestUsluga) {
                    // the fee is charged once, however many service items the visit holds
                    QString nazwa = nazwaUslugi();
                    // The user may change the proposed name. Refusing it, or having no input
                    // window, abandons the invoice, and the catch block below frees what was built
                    // so far.
                    if (!GabinetHooks.PodajTekst ||
                        !GabinetHooks.PodajTekst(QStringLiteral("Nazwa usługi"), QStringLiteral("Fakturuj wizytę jako:"), nazwa))
                        AbortMsg();
                    usluga(nazwa);
                    jestUsluga = true;
                }
            }
        }
        // an invoice with no line at all would be useless: the visit's fee is the obvious one
        if (f->Pozycje()->Count() == 0)
            usluga(nazwaUslugi());
        f->Unlock();
    } catch (...) {
        // Nothing owns the invoice until it is stored, so each way out before that point has to
        // delete it, here and after a cancelled edit.
        delete f;
        throw;
    }
    // Edited first; then the invoice and the visit's mark are one unit (the store says why
    // neither was kept).
    if (!f->Edytuj()) {
        delete f;
        return;
    }
    // Opened only after the editing, so the transaction does not stay open while the user works in
    // the window.
    TTransakcjaBaz zapis;
    if (!DodajDoListy(BazaFaktur(), f, true))
        return;
    Lock();
    // The mark is what the first test of this method looks at, so it blocks a second invoice. The
    // number and GUID let the visit find its invoice later.
    SetBylaFaktura(true);
    SetNumerFaktury(f->GetString(0));
    SetGUID_Faktury(f->sGUID());
    Unlock();
    // Only this call confirms the unit; the early return above, or an exception, leaves it
    // unconfirmed, so no visit is marked as billed without its invoice.
    zapis.Zatwierdz();
}

// Conditions are checked in a fixed order: the patient's consent, a usable mobile number, then a
// question if a reminder has already gone out. The first two end with a message, while a "no" to
// the question just returns false.
bool TWizyta::PrzypomnijSMS()
{
    TPacjent* p = GetPacjent(true);
    const TDane* d = p->Odbiorca();
    const QString kto = d->Imie() + QLatin1Char(' ') + d->Nazwisko();
    if (!p->ChceSMS())
        MsgErrorAbort(QStringLiteral("Pacjent ") + kto + QStringLiteral(" nie wyraził zgody na otrzymywanie SMS."));
    // An unset number check counts as a wrong number, so nothing is sent to a number that could
    // not be verified.
    if (!UslugiIdentyfikatorow.JestNumeremKomorkowym || !UslugiIdentyfikatorow.JestNumeremKomorkowym(d->komorka()))
        MsgErrorAbort(QStringLiteral("Pacjent ") + kto + QStringLiteral(" nie podał prawidłowego numeru telefonu komórkowego."));
    if (BylSMS() != 0 &&
        !MsgAsk(QStringLiteral("Czy wysłać kolejne przypomnienie SMS?") + gabNl + QStringLiteral("Już wysyłano przypomnienie ") +
                ElapsedText(0, BylSMS()) + QStringLiteral(" (") + gabDataGodzina(BylSMS()) + QLatin1Char(')')))
        return false;
    QString tekst = QStringLiteral("Przypominamy o terminie wizyty. ");
    if (!Lekarz().isEmpty())
        tekst += QStringLiteral("dr ") + Lekarz() + QStringLiteral(", ");
    tekst += gabDataGodzina(Data()) + QStringLiteral(" Prosimy o kontakt w razie zmiany planów.");
    const bool ok = SendSmsToDane(d, tekst);
    // The time is stored only after a successful sending; after a failure the next try is not
    // taken for a repeated reminder.
    if (ok)
        SetBylSMS(Now());
    return ok;
}

bool TWizyta::PrzypomnijMailem()
{
    TPacjent* p = GetPacjent(true);
    const TDane* d = p->Odbiorca();
    const QString kto = d->Imie() + QLatin1Char(' ') + d->Nazwisko();
    if (!p->ChceMaile())
        MsgErrorAbort(QStringLiteral("Pacjent ") + kto + QStringLiteral(" nie wyraził zgody na otrzymywanie maili."));
    if (!IsValidEmail(d->email()))
        MsgErrorAbort(QStringLiteral("Pacjent ") + kto + QStringLiteral(" nie podał adresu e-mail."));
    if (BylMail() != 0 &&
        !MsgAsk(QStringLiteral("Czy wysłać kolejne przypomnienie mailem?") + gabNl +
                QStringLiteral("Już wysyłano przypomnienie ") + ElapsedText(0, BylMail()) + QStringLiteral(" (") +
                gabDataGodzina(BylMail()) + QLatin1Char(')')))
        return false;
    QStringList tresc;
    tresc << gabDataGodzina(Data());
    // Without a doctor this line stays empty but is still added, so the mail keeps its layout.
    tresc << (Lekarz().isEmpty() ? QString() : QStringLiteral("dr ") + Lekarz() + QStringLiteral(", "));
    tresc << QStringLiteral("Prosimy o pilny kontakt w razie zmiany planów.") << QString();
    tresc << DaneWLiniach(gabFirma());
    TWoxBaseObject* mail =
        NowyMailDoOdbiorcy(d, QStringLiteral("Przypominamy o terminie wizyty."), tresc.join(gabNl), nullptr, QString());
    // The time records that a mail was created for the patient. The result says no more than that,
    // since sending is not seen here.
    if (mail)
        SetBylMail(Now());
    return mail != nullptr;
}

namespace {
// The kinds are 0 for a plain visit, 1 for a procedure and 2 for an examination. The visit goes
// into the visits store and not into the patient's own list, so the GUID set here is its only link
// to the patient; without it WizytyPacjenta would not find it.
TWizyta* gabNowaWizyta(TPacjent* p, int rodzaj)
{
    auto* w = new TWizyta();
    w->Lock();
    w->Set_GUIDPacjenta(p->sGUID());
    w->SetData(Now());
    // The default length comes from option 222, the same one from which TerminWolny takes its
    // distance between visits.
    w->SetCzasTrwania(HHMMToTime(OpcjaLiczba(222)));
    if (rodzaj == 1)
        w->SetZabieg(true);
    if (rodzaj == 2)
        w->SetBadanie(true);
    w->Unlock();
    return DodajDoListy(BazaWizyt(), w, false) ? w : nullptr;
}
} // namespace

TWizyta* NowaWizyta(TPacjent* p) { return gabNowaWizyta(p, 0); }
TWizyta* NowyZabieg(TPacjent* p) { return gabNowaWizyta(p, 1); }
TWizyta* NoweBadanie(TPacjent* p) { return gabNowaWizyta(p, 2); }

// Joins the visits from the patients' own lists with those of the visits store; a null patient
// means all patients. An empty filter or a date of 0 sets no limit. The result is newest first,
// the number returned is its size, and the previous contents of the list are lost.
int WizytyPacjenta(TPacjent* pacjent, const QString& filtr, QList<TWizyta*>& lista, const QString& filtrLekarza,
                   const QString& filtrFotela, bool tylkoNiewykonane, TDateTime pierwszyDzien, TDateTime ostatniDzien)
{
    lista.clear();
    const TKlepsydra klepsydra;
    QList<TWizyta*> zrodla;
    if (pacjent)
        zrodla << gabZListy<TWizyta>(pacjent->ListaWizyt());
    else
        for (TPacjent* p : gabZListy<TPacjent>(BazaPacjentow()))
            zrodla << gabZListy<TWizyta>(p->ListaWizyt());
    const QString guid = pacjent ? pacjent->sGUID() : QString();
    // Visits from the store are matched by GUID, while those from the patient's list need no test,
    // as their place already tells whose they are.
    for (TWizyta* w : gabZListy<TWizyta>(BazaWizyt()))
        if (!pacjent || w->_GUIDPacjenta() == guid)
            zrodla << w;
    int bledy = 0;
    for (TWizyta* w : zrodla) {
        // Each visit has its own try block, so one damaged record is counted and passed over and
        // the rest of the list survives. The user is told once, after the loop.
        try {
            if (tylkoNiewykonane && w->Wykonana())
                continue;
            if (!filtr.isEmpty()) {
                TPacjent* p = w->GetPacjent(false);
                // The text filter may match the visit itself or its patient, so typing a surname
                // finds visits that do not hold the name.
                if (!w->PasujeDoFiltra(filtr) && !(p && (p->PasujeDoFiltra(filtr) || MatchesDane(filtr, *p->Odbiorca()))))
                    continue;
            }
            if (!MatchesAllWords(filtrFotela, w->Fotel()) || !MatchesAllWords(filtrLekarza, w->Lekarz()))
                continue;
            // Whole days are compared and both ends belong to the range. Passing the same moment
            // as first and last day therefore selects that one calendar day, which is how
            // TerminWolny uses it.
            const TDateTime dzien = std::floor(w->Data());
            if (pierwszyDzien != 0 && dzien < std::floor(pierwszyDzien))
                continue;
            if (ostatniDzien != 0 && dzien > std::floor(ostatniDzien))
                continue;
            lista << w;
        } catch (const std::exception&) {
            ++bledy;
        }
    }
    gabSortuj(lista, true);
    if (bledy)
        MsgInfoJoin({QStringLiteral("Baza wizyt"), pacjent ? QStringLiteral("pacjenta ") : QString(),
                     QStringLiteral("jest uszkodzona."), gabNl, QStringLiteral("Ilość błędów:"), bledy});
    return int(lista.size());
}

// Gives the nearest unfinished visit, or null. The range starts at today's date without a time, so
// a visit from earlier today that is not marked as done still counts.
TWizyta* NastepnaWizyta(TPacjent* pacjent, TWizyta* pominiete)
{
    QList<TWizyta*> l;
    WizytyPacjenta(pacjent, QString(), l, QString(), QString(), true, Date(), 0);
    l.removeAll(pominiete);
    // WizytyPacjenta returns the newest first, so the list is sorted again the other way to bring
    // the nearest term to the front.
    gabSortuj(l, false);
    return l.isEmpty() ? nullptr : l.first();
}

// Adds up the trimmed parts of all leaves, so one that runs over New Year is split between two
// sums. Days covered by two leaves count twice.
int DniZwolnieniaPacjenta(TPacjent* pacjent, int rok)
{
    QList<TWizyta*> l;
    WizytyPacjenta(pacjent, QString(), l, QString(), QString(), false, 0, 0);
    int suma = 0;
    for (TWizyta* w : l)
        suma += w->DniZwolnieniaWRoku(rok);
    return suma;
}

QString OpisZwolnien(TPacjent* pacjent, bool tekstBrak)
{
    const int rok = DateTimeToQDate(Date()).year();
    QStringList linie;
    // Covers the current and the previous year, in that order; a year without leave has no line.
    // When both are missing, tekstBrak chooses between a sentence and an empty text.
    for (int r : {rok, rok - 1}) {
        const int dni = DniZwolnieniaPacjenta(pacjent, r);
        if (dni > 0)
            linie << QString::number(r) + QStringLiteral(": ") + PluralText(dni, QStringLiteral("dzień"), QStringLiteral("dni"));
    }
    if (linie.isEmpty() && tekstBrak)
        return QStringLiteral("Nie wystawiono żadnych zwolnień.");
    return linie.join(gabNl);
}

// ---- Booking ----

bool TerminWolny(TWizyta* wizyta, TDateTime moment)
{
    QList<TWizyta*> l;
    // Only unfinished visits of the same calendar day are compared, and those of all patients,
    // since the office has one common schedule here.
    WizytyPacjenta(nullptr, QString(), l, QString(), QString(), true, moment, moment);
    // The margin is one minute less than the option, so visits may follow each other directly:
    // with 30 and a visit at 10:00, the term 10:29 is taken and 10:30 is free. The tolerance below
    // is half a second.
    const TDateTime margines = HHMMToTime(OpcjaLiczba(222) - 1);
    // a minute's rounding of the stored times must not move a visit across the margin
    const double eps = 1.0 / 86400.0 / 2;
    // The visit being moved is left out, otherwise its present term would block a small shift of
    // itself.
    for (TWizyta* w : l)
        if (w != wizyta && std::fabs(w->Data() - moment) <= margines + eps)
            return false;
    return true;
}

// Tries moments one after another from a minute ahead up to the horizon, and returns 0 when none
// is free. Each try gathers the visits of the day anew, so a crowded schedule makes the search
// long.
TDateTime PierwszyWolnyTermin()
{
    const TDateTime minuta = 1.0 / 1440.0;
    const TDateTime granica = Now() + GabinetHoryzontDni;
    TDateTime t = Now() + minuta;
    while (t <= granica) {
        // DopasujTermin turns the tried moment into an acceptable one and answers 0 when it has
        // none; the result may also jump past the horizon, so the limit is tested again.
        const TDateTime m = DopasujTermin(t);
        if (m == 0 || m > granica)
            return 0;
        if (TerminWolny(nullptr, m))
            return m;
        // The next try starts from the adjusted moment and not from t, so time that DopasujTermin
        // has already skipped is not tried again. The added minute keeps the loop moving forward.
        t = m + minuta;
    }
    return 0;
}

// True means "go on with the booking", which is also the answer, without a question, when no visit
// is ahead.
bool PytajOKolejnaWizyte(TPacjent* pacjent)
{
    TWizyta* n = NastepnaWizyta(pacjent, nullptr);
    if (!n)
        return true;
    const TDane* d = pacjent->Odbiorca();
    return MsgAsk(d->Imie() + QLatin1Char(' ') + d->Nazwisko() +
                  QStringLiteral(" jest już umówiony na kolejną wizytę. Umówić jeszcze jedną?") + gabNl +
                  gabDataGodzina(n->Data()));
}

// A null patient opens the chooser, which aborts when nobody is picked. With pytaj off the
// question about another visit is skipped. The null passed to the window stands for a new visit.
TWizyta* UmowWizyte(TPacjent* pacjent, bool pytaj)
{
    if (!pacjent)
        pacjent = WybierzPacjenta();
    if (pytaj && !PytajOKolejnaWizyte(pacjent))
        return nullptr;
    if (!GabinetHooks.OknoUmawiania)
        FunkcjaNiedostepna(QStringLiteral("Umów nową wizytę"));
    return GabinetHooks.OknoUmawiania(pacjent, nullptr);
}

bool ZmienTerminWizyty(TWizyta* wizyta)
{
    // a locked visit keeps its term: no change is possible any more
    if (wizyta->Zablokowana())
        MsgErrorAbort(QStringLiteral("Wizyta została zablokowana."));
    TPacjent* p = wizyta->GetPacjent(true);
    // The same window serves both tasks; handing it the existing visit makes this a change of term
    // instead of a new booking.
    if (!GabinetHooks.OknoUmawiania)
        FunkcjaNiedostepna(QStringLiteral("Zmień termin wizyty"));
    return GabinetHooks.OknoUmawiania(p, wizyta) != nullptr;
}

// ---- TSkierowanie ----

TSkierowanie* TSkierowanie::CreateZWzorca(TSkierowanie* wzorzec, TPacjent* pacjent)
{
    auto* s = new TSkierowanie(0, pacjent);
    s->CopyDaneFrom(wzorzec);
    // As with a visit from a template, the date has to follow the copying or the template's date
    // would stay.
    s->SetData(Now());
    return s;
}

// The list owner comes first and the GUID second. Nothing is remembered between calls, so a
// referral outside a patient's list searches the store each time.
TPacjent* TSkierowanie::GetPacjent(bool musiByc)
{
    TPacjent* p = gabPacjentWlasciciela(this);
    if (!p)
        p = ZnajdzPacjenta(_GUIDPacjenta(), false);
    if (!p && musiByc)
        AbortMsg();
    return p;
}

// Konsultacja changes the text only for a certificate. A referral shows its kind in brackets
// before the clinic when the kind is given, and the clinic alone otherwise.
QString TSkierowanie::OpisSkierowania() const
{
    if (Zaswiadczenie())
        return Konsultacja() ? QStringLiteral("Konsultacja specjalistyczna") : QStringLiteral("Zaświadczenie lekarskie");
    if (!Rodzaj().isEmpty())
        return QStringLiteral("Skierowanie (") + Rodzaj() + QStringLiteral(") ") + Poradnia();
    return QStringLiteral("Skierowanie: ") + Poradnia();
}

QString TSkierowanie::PlikWzorca() const
{
    if (Zaswiadczenie())
        return QStringLiteral("gabinet_wzorzec_zaswiadczenie_lekarskie.wox");
    // The kind becomes part of the file name: "abc" gives gabinet_wzorzec_skierowanie_abc.wox. An
    // empty kind, or one with a slash, a backslash, two dots or a null character, falls back on
    // the common referral template.
    const QString r = Rodzaj();
    // the typed kind names a file beside the others, never a path
    const bool bezpieczny = !r.isEmpty() && !r.contains(QLatin1Char('/')) && !r.contains(QLatin1Char('\\')) &&
                            !r.contains(QStringLiteral("..")) && !r.contains(QChar(0));
    if (bezpieczny)
        return QStringLiteral("gabinet_wzorzec_skierowanie_") + r + QStringLiteral(".wox");
    return QStringLiteral("gabinet_wzorzec_skierowanie.wox");
}

void TSkierowanie::DodajDoHistorii(QStringList& l)
{
    l << QStringLiteral("<br><b>") + gabDataDluga(Data()) + QStringLiteral(": Skierowanie do: ") +
             GabinetTekstWydruku(Poradnia()) + QStringLiteral("</b>");
    l << gabWartosc(Tresc());
    QString r = QStringLiteral("Rozpoznanie: ");
    // The code is put in only when present, while the diagnosis line itself is written even if
    // both are empty.
    if (!ICD10().isEmpty())
        r += QStringLiteral("ICD-10: <b>") + gabWartosc(ICD10()) + QStringLiteral("</b> ");
    l << r + gabWartosc(Rozpoznanie());
}

QStringList TSkierowanie::ZmienneWydruku()
{
    TWoxStrings s;
    FillPlaceholders(s);
    return s.Lines();
}

void TSkierowanie::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Skierowanie::FillPlaceholders(s);
    if (TPacjent* p = GetPacjent(false)) {
        p->DodajZmienneZPrefiksem(s, QStringLiteral("PACJENT"));
        TwoxWzorce::DodajPolaDanych(p->Odbiorca(), QStringLiteral("PACJENT"), s);
    }
    TwoxWzorce::DodajPolaDanych(gabFirma(), QStringLiteral("GABINET"), s);
    gabFlaga(s, QStringLiteral("WYKONANE"), Wykonane());
    gabFlaga(s, QStringLiteral("KONSULTACJA"), Konsultacja());
    gabFlaga(s, QStringLiteral("CITO"), Cito());
    gabFlaga(s, QStringLiteral("ZAŚWIADCZENIE"), Zaswiadczenie());
    gabDodaj(s, QStringLiteral("TREŚĆ"), GabinetTekstWydruku(Tresc()));
    gabDodaj(s, QStringLiteral("ROZPOZNANIE"), GabinetTekstWydruku(Rozpoznanie()));
    gabDodaj(s, QStringLiteral("ICD10"), GabinetTekstWydruku(gabPrzecinki(ICD10())));
    gabDodaj(s, QStringLiteral("UWAGI"), GabinetTekstWydruku(Uwagi()));
    gabDodaj(s, QStringLiteral("PORADNIA"), GabinetTekstWydruku(Poradnia()));
    gabDodaj(s, QStringLiteral("RODZAJ"), GabinetTekstWydruku(Rodzaj()));
    gabDodaj(s, QStringLiteral("LEKARZ"), GabinetTekstWydruku(LEkarz()));
    // NAZWA is the composed description and not a stored field, so it changes with the kind, the
    // clinic and the two flags.
    gabDodaj(s, QStringLiteral("NAZWA"), GabinetTekstWydruku(OpisSkierowania()));
    gabDodaj(s, QStringLiteral("DATA"), gabDataDluga(Data()));
}

TIndeks* TSkierowanie::BuildIndeks()
{
    TIndeks* ix = T_Skierowanie::BuildIndeks();
    ix->Data = Data();
    ix->Tytul = OpisSkierowania();
    return ix;
}

bool TSkierowanie::EdytujProsto()
{
    if (!GabinetHooks.OknoSkierowania)
        FunkcjaNiedostepna(QStringLiteral("Skierowanie"));
    return GabinetHooks.OknoSkierowania(*this);
}

bool TSkierowanie::WybierzWzorzecWydruku()
{
    // a kind typed in the window has a template of its own only when the office made one:
    // without it the referral prints from the common referral template
    QString plik = PlikWzorca();
    if (!Zaswiadczenie() && !JestWzorzec(plik))
        plik = QStringLiteral("gabinet_wzorzec_skierowanie.wox");
    return DrukujZWzorca(plik);
}

// ---- Vaccinations and simple examinations ----

namespace {
// Shared by vaccinations and examinations. The heading has to come in ready markup with its texts
// already escaped, while the other values are raw and are escaped here; empty ones leave no row.
void gabHistoriaMikro(QStringList& l, const QString& naglowek, const QString& wykonujacy, const QString& uwagi,
                      const QString& icd9)
{
    l << naglowek;
    l << QStringLiteral("<table frame=false pionowe=false poziome=false header=false colspacing=20 rowspacing=2>");
    if (!wykonujacy.isEmpty())
        l << QStringLiteral("Wykonał:|") + gabWartosc(wykonujacy);
    if (gabCosPoza(uwagi))
        l << QStringLiteral("Uwagi:|") + gabWartosc(uwagi);
    if (!icd9.isEmpty())
        l << QStringLiteral("ICD-9:|") + gabWartosc(icd9);
    l << QStringLiteral("</table>");
}

template <class T> bool gabEdytujMikro(T& o, const QString& tytul, const QString& etykietaDaty)
{
    if (!GabinetHooks.EdytujPozycje)
        FunkcjaNiedostepna(tytul);
    // The window works on copies, so cancelling leaves the record as it was. Only an accepted edit
    // is written back, inside one lock that groups the five changes. The ICD-9 code is not part of
    // this window.
    QString nazwa = o.Nazwa(), uwagi = o.Uwagi(), kto = o.Wykonujacy();
    bool wykonane = o.Wykonane();
    TDateTime data = o.Data();
    if (!GabinetHooks.EdytujPozycje(tytul, etykietaDaty, nazwa, uwagi, kto, wykonane, data))
        return false;
    o.Lock();
    o.SetNazwa(nazwa);
    o.SetUwagi(uwagi);
    o.SetWykonujacy(kto);
    o.SetWykonane(wykonane);
    o.SetData(data);
    o.Unlock();
    return true;
}
} // namespace

void TSzczepienie::DodajDoHistorii(QStringList& l)
{
    // The empty last argument keeps the ICD-9 row out of a vaccination's history.
    gabHistoriaMikro(l, QStringLiteral("<br><b>") + gabDataDluga(Data()) + QStringLiteral(" Szczepienie ") +
                            GabinetTekstWydruku(Nazwa()) + QStringLiteral("</b>"),
                     Wykonujacy(), Uwagi(), QString());
}

TPacjent* TSzczepienie::GetPacjent(bool musiByc)
{
    // There is no GUID to fall back on in this class, so the patient is known only while the
    // record lies in that patient's list; elsewhere, as among the templates, the result is null or
    // an abort.
    TPacjent* p = gabPacjentWlasciciela(this);
    if (!p && musiByc)
        AbortMsg();
    return p;
}

TIndeks* TSzczepienie::BuildIndeks()
{
    TIndeks* ix = T_Szczepienie::BuildIndeks();
    ix->Data = Data();
    ix->Tytul = Nazwa();
    return ix;
}

bool TSzczepienie::EdytujProsto() { return gabEdytujMikro(*this, QStringLiteral("Szczepienie"), QStringLiteral("Data szczepienia")); }

void TProsteBadanie::DodajDoHistorii(QStringList& l)
{
    gabHistoriaMikro(l, QStringLiteral("<br><b>") + gabDataDluga(Data()) + QStringLiteral(" - Badanie ") +
                            GabinetTekstWydruku(Nazwa()) + QStringLiteral("</b>"),
                     Wykonujacy(), Uwagi(), ICD9());
}

TPacjent* TProsteBadanie::GetPacjent(bool musiByc)
{
    // The same rule as for vaccinations: only the owner of the list can name the patient.
    TPacjent* p = gabPacjentWlasciciela(this);
    if (!p && musiByc)
        AbortMsg();
    return p;
}

TIndeks* TProsteBadanie::BuildIndeks()
{
    TIndeks* ix = T_ProsteBadanie::BuildIndeks();
    ix->Data = Data();
    ix->Tytul = Nazwa();
    return ix;
}

bool TProsteBadanie::EdytujProsto() { return gabEdytujMikro(*this, QStringLiteral("Badanie"), QStringLiteral("Data badania")); }

// ---- TRecepta ----

TLekRecepty TLekRecepty::Z(const QString& linia)
{
    TLekRecepty l;
    // A line holds the name, the dosage and the payment, parted by "|". QStringList::value gives
    // an empty text for a missing part, so "name" alone is a valid line, and parts after the third
    // are ignored.
    const QStringList c = linia.split(QLatin1Char('|'));
    l.Nazwa = c.value(0);
    l.Dawkowanie = c.value(1);
    l.Odplatnosc = c.value(2);
    return l;
}

// The form has five places numbered from 1, and those without a name are skipped. The result is
// the prescription's title in the index.
QString TRecepta::ListaLekow() const
{
    QStringList n;
    for (int i = 1; i <= 5; ++i)
        if (const QString s = TLekRecepty::Z(Rp(i)).Nazwa; !s.isEmpty())
            n << s;
    return n.join(QStringLiteral(", "));
}

QString CyfryRecepty(const QString& tekst, int szerokosc)
{
    QString c;
    for (QChar ch : tekst)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            c += ch;
    // Zeros are added on the left, and the last argument makes Qt cut a longer text to the width,
    // keeping its beginning. For width 7, "123-45" gives "0012345" and "123456789" gives
    // "1234567". A barcode thus always gets a part of fixed length.
    return c.rightJustified(szerokosc, QLatin1Char('0'), true);
}

// "30" and seven digits make nine before UzupelnijNumerRecepty completes the number: a PWZ of
// "12345" goes in as "300012345".
QString TRecepta::KodLekarza() const { return UzupelnijNumerRecepty(QStringLiteral("30") + CyfryRecepty(PWZ(), 7)); }

QString TRecepta::KodSwiadczeniodawcy() const
{
    // "2", nine digits and "000" make thirteen before completion: "123456789" goes in as
    // "2123456789000". Of a longer Regon only the first nine digits are used.
    return UzupelnijNumerRecepty(QStringLiteral("2") + CyfryRecepty(Regon(), 9) + QStringLiteral("000"));
}

// A form printed blank gets a space so that it can be filled in by hand; otherwise an "X" marks
// that the patient has no entitlements.
QString TRecepta::TekstUprawnien() const
{
    if (Czysta())
        return QStringLiteral(" ");
    return Uprawnienia().isEmpty() ? QStringLiteral("X") : Uprawnienia();
}

// On a filled form a start date is printed when given; an "X" stands for none on a dated
// prescription, and one without an issue date leaves the place empty.
QString TRecepta::TekstRealizacji() const
{
    if (Czysta())
        return QStringLiteral(" ");
    if (RealizacjaOd() != 0)
        return gabDataKrotka(RealizacjaOd());
    return Data() == 0 ? QString() : QStringLiteral("X");
}

TIndeks* TRecepta::BuildIndeks()
{
    TIndeks* ix = T_Recepta::BuildIndeks();
    ix->Data = Data();
    ix->Tytul = ListaLekow();
    ix->Numer = Numer();
    // The prescription's party record receives the patient's text and PESEL, so code that looks
    // only at the party can still show or find the patient. The write runs inside BezZmian because
    // building an index is not an edit of the prescription.
    if (auto* d = dynamic_cast<TDane*>(GetOdbiorca()))
        BezZmian([&] { d->SetFirma(Pacjent() + PESEL()); });
    return ix;
}

QString TRecepta::GetNazwaObiektu()
{
    return QStringLiteral("Recepta %1 %2 %3").arg(Numer(), gabDataKrotka(Data()), PESEL());
}

bool TRecepta::EdytujProsto() { return EdytujRecepte(this); }

bool TRecepta::WybierzWzorzecWydruku()
{
    if (!GabinetHooks.DrukujRecepte)
        FunkcjaNiedostepna(QStringLiteral("Drukowanie recepty"));
    return GabinetHooks.DrukujRecepte(*this);
}

// Returns the first prescription, not marked as deleted, whose number is exactly the same; the
// whole store is walked on each call.
TRecepta* ZnajdzRecepte(const QString& numer)
{
    for (TRecepta* r : gabZListy<TRecepta>(BazaRecept()))
        if (r->Numer() == numer)
            return r;
    return nullptr;
}

// Collects from two places: prescriptions that carry the patient's GUID, and those whose numbers
// were noted in the text of the patient's visits. The result is oldest first, the reverse of the
// visit and document lists.
void ReceptyPacjenta(TPacjent* pacjent, QList<TRecepta*>& lista)
{
    lista.clear();
    const QString guid = pacjent->sGUID();
    for (TRecepta* r : gabZListy<TRecepta>(BazaRecept()))
        if (r->_GUIDPacjenta() == guid)
            lista << r;
    QList<TWizyta*> wizyty;
    WizytyPacjenta(pacjent, QString(), wizyty, QString(), QString(), false, 0, 0);
    // Only a line made wholly of 20 to 22 digits is taken for a number; other lines of the field
    // are free text and are passed over without searching the store.
    static const QRegularExpression cyfry(QStringLiteral("^\\d{20,22}$"));
    for (TWizyta* w : wizyty)
        for (const QString& linia : w->Recepta().split(QRegularExpression(QStringLiteral("\r?\n"))))
            if (cyfry.match(linia).hasMatch())
                if (TRecepta* r = ZnajdzRecepte(linia))
                    lista << r;
    gabSortuj(lista, false);
}

// Copies the patient's data into the prescription as they are at this moment, so a later change of
// address does not alter a prescription already written. The lock groups the changes into one.
void UstawPacjentaRecepty(TRecepta* r, TPacjent* p)
{
    const TDane* d = p->Odbiorca();
    r->Lock();
    r->SetUprawnienia(p->Uprawnienia());
    r->SetNFZ(p->NFZ());
    r->SetPESEL(d->PESEL());
    QString blok = d->Imie() + QLatin1Char(' ') + d->Nazwisko();
    const QString adres = AdresWLiniach(*d, 0);
    if (!adres.isEmpty())
        blok += gabNl + adres;
    // The age is added only for a patient under 18 with a birth date and no PESEL, as otherwise
    // nothing on the form would tell it.
    if (d->PESEL().isEmpty() && d->DataUrodzenia() != 0 && p->Wiek() < 18)
        blok += gabNl + QStringLiteral("wiek: ") + QString::number(p->Wiek());
    r->SetPacjent(blok);
    r->Set_GUIDPacjenta(p->sGUID());
    r->Unlock();
}

bool EdytujRecepte(TRecepta* r)
{
    // Defaults are filled in only for a prescription not yet stored, and only into empty fields,
    // so neither a saved one nor a value already entered is overwritten. Without the office's data
    // the fields stay empty.
    if (!r->BylWBazie()) {
        const TDane* f = gabFirma();
        r->Lock();
        if (r->Lekarz().isEmpty() && f)
            r->SetLekarz(f->Imie() + QLatin1Char(' ') + f->Nazwisko());
        if (r->Wystawca().isEmpty() && f)
            r->SetWystawca(SafeDaneNazwa(f) + gabNl + AdresWLiniach(*f, 0) + gabNl + QStringLiteral("tel. ") +
                           TelefonyDanych(*f));
        if (r->Regon().isEmpty() && f)
            r->SetRegon(f->Regon());
        r->Unlock();
    }
    if (!GabinetHooks.OknoRecepty)
        FunkcjaNiedostepna(QStringLiteral("Recepta papierowa"));
    return GabinetHooks.OknoRecepty(*r);
}

// ---- Number pool ----

int IleNumerowRecept()
{
    TSlownik* s = gabPula();
    return s ? s->ListaSlownika()->Count() : 0;
}

QStringList NumeryRecept()
{
    TSlownik* s = gabPula();
    return s ? s->ListaSlownika()->Lines() : QStringList();
}

// Only looks at the next number and leaves it in the pool; PobierzNumerRecepty is the one that
// takes it out. An empty text means that the pool is empty or missing.
QString PierwszyNumerRecepty()
{
    const QStringList l = NumeryRecept();
    return l.isEmpty() ? QString() : l.first();
}

// An empty result means that the number is correct. Digits are compared as ASCII, so other Unicode
// digits are refused. An empty number passes the loop and is caught by the length test.
QString BladNumeruRecepty(const QString& numer)
{
    for (QChar c : numer)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("Numer recepty musi zawierać same cyfry.");
    if (numer.size() != 22)
        return QStringLiteral("Numer recepty musi mieć dokładnie 22 cyfry.");
    return QString();
}

// Removes the first entry equal to the number and saves the dictionary at once, so a used number
// does not come back after a restart. A number that is not in the pool changes nothing.
void UsunNumerRecepty(const QString& numer)
{
    if (TSlownik* s = gabPula()) {
        TListaSlownik* l = s->ListaSlownika();
        const int i = l->IndexOf(numer);
        if (i >= 0)
            l->Delete(i);
        l->SaveIfNeeded();
    }
}

// Takes the number out of the pool before handing it over, so the next call gives another one. A
// caller that then gives up has lost the number unless it adds it back.
QString PobierzNumerRecepty()
{
    const QString n = PierwszyNumerRecepty();
    if (!n.isEmpty())
        UsunNumerRecepty(n);
    return n;
}

QString OpisPuliRecept()
{
    const int n = IleNumerowRecept();
    return n ? QStringLiteral("Numery recept: ") + QString::number(n) : QStringLiteral("Dodaj numery recept");
}

// ---- Templates ----

namespace {
// Calls f for each template that is not marked as deleted, so f never gets a null pointer. There
// is no early end: f itself has to ignore the rest once it has found what it needs.
template <typename F>
void gabKazdyWzorzec(F f)
{
    TBazaX1* b = BazaWzorcowGabinetu();
    // The store is read on demand; without this the loop could run over a store that has not been
    // loaded and find no templates.
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i) {
        auto* o = dynamic_cast<TWoxCommonObject*>(b->GetItem(i));
        if (o && !o->GetUsuniety())
            f(o);
    }
}

QString gabTytulWzorca(TWoxCommonObject* o)
{
    TIndeks* ix = o->GetIndeks();
    return ix ? ix->Tytul : QString();
}
} // namespace

// A null class admits every kind of template and a blank text every title. Each line carries its
// record as the attached object, which still belongs to the store and must not be freed with the
// list.
void ListaWzorcow(TWoxStrings& lista, const TwoxClass* klasa, const QString& tekst)
{
    lista.Clear();
    gabKazdyWzorzec([&](TWoxCommonObject* o) {
        if (klasa && !o->InheritsFrom(*klasa))
            return;
        if (!tekst.trimmed().isEmpty() && !MatchesAllWords(tekst, gabTytulWzorca(o)))
            return;
        lista.AddObject(o->GetZnacznikText(), o);
    });
}

QString ZnajdzWzorzec(const QString& nazwa, bool musiByc)
{
    // The list is a shared one, so whatever the caller kept in SharedStrings1 is lost. The match
    // is by words, as in ListaWzorcow, and the first template found wins.
    TWoxStrings& s = SharedStrings1();
    ListaWzorcow(s, nullptr, nazwa);
    if (s.Count() > 0)
        return s.Strings(0);
    if (musiByc)
        MsgErrorAbort(QStringLiteral("Nie ma wzorca o takiej nazwie."));
    return QString();
}

// Unlike ZnajdzWzorzec this needs the whole title to be equal, apart from letter case and blanks
// at the ends, so a longer title containing the same words does not count.
bool JestWzorzecONazwie(const QString& nazwa)
{
    const QString szukana = nazwa.trimmed();
    bool jest = false;
    gabKazdyWzorzec([&](TWoxCommonObject* o) {
        if (!jest && gabTytulWzorca(o).trimmed().compare(szukana, Qt::CaseInsensitive) == 0)
            jest = true;
    });
    return jest;
}

// ---- Stores and start ----

TBazaX1* BazaPacjentow() { return gabBaza(BazaPacjentowNumer); }
TBazaX1* BazaRecept() { return gabBaza(BazaReceptNumer); }
TBazaX1* BazaWizyt() { return gabBaza(BazaWizytNumer); }
TBazaX1* BazaDokumentowGabinetu() { return gabBaza(BazaDokumentowGabinetuNumer); }
TBazaX1* BazaWzorcowGabinetu() { return gabBaza(BazaWzorcowGabinetuNumer); }

void ZarejestrujGabinet()
{
    // The document classes go first, since the patients' document lists hold TDokument records.
    ZarejestrujDokumenty();
    // The patient's class id stands for the whole group: once it is registered the block is
    // skipped, so the function may be called again. A class added here has to stay inside the
    // block.
    if (!FindClassById(PacjentClassId)) {
        ZarejestrujKlase(TPacjent::StaticClass(), PacjentClassId, BazaPacjentowNumer);
        ZarejestrujKlaseZWzorcami(TWizyta::StaticClass(), WizytaClassId, StoreSetOf({BazaWizytNumer}),
                                  {QStringLiteral("gabinet_wzorzec_wizyta.wox")});
        ZarejestrujKlase(TSzczepienie::StaticClass(), SzczepienieClassId, BazaDokumentowGabinetuNumer);
        ZarejestrujKlase(TProsteBadanie::StaticClass(), ProsteBadanieClassId, BazaDokumentowGabinetuNumer);
        // the template list and the record's template choice take the referral's file from here
        ZarejestrujKlaseZWzorcami(TSkierowanie::StaticClass(), SkierowanieClassId, StoreSetOf({BazaDokumentowGabinetuNumer}),
                                  {QStringLiteral("gabinet_wzorzec_skierowanie.wox")});
        ZarejestrujKlase(TRecepta::StaticClass(), ReceptaClassId, BazaReceptNumer);
    }
    // The stores are opened after the classes are registered, so that the records in them can be
    // matched to known classes. Repeated calls find the stores already open.
    for (int numer : {BazaPacjentowNumer, BazaReceptNumer, BazaWizytNumer, BazaDokumentowGabinetuNumer,
                      BazaWzorcowGabinetuNumer})
        gabBaza(numer);
}
