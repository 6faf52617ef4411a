/*
 * Fills one month's DRA declaration and turns it into XML. The properties whose names start with
 * an underscore are the stored inputs; those of TZUS_DRA are worked out from them on reading, and
 * GetXML finds them by name to replace the bracketed marks of the template. ZeSkladek must set the
 * year and month before WstawZeSkladek, which checks them and looks up the contributions record by
 * them. Some const readers store a missing date or identifier on their first use, so writing the
 * XML can change the record.
 */
#include "tax/woxDef_ZUS_DRA.h"

#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxRtti.h"
#include "core/woxZnaki.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxSkladkiZUS.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// Okno stays empty until a window is registered, which is why EdytujProsto tests it before the
// call.
TZUS_DRAHooks ZUS_DRAHooks;

namespace {

// A date of 0 means "not set" and gives an empty text, which lets GetXML drop the whole item;
// otherwise the form is 2024-03-05.
QString draDataIso(TDateTime d) { return d == 0 ? QString() : DateTimeToQDate(d).toString(QStringLiteral("yyyy-MM-dd")); }

// Keeps the digits and drops spaces, dashes and letters, so the stored title code "05 10" goes to
// the file as "0510". A text with no digits comes out empty.
QString draCyfry(const QString& t)
{
    QString c;
    for (QChar ch : t)
        if (ch.isDigit())
            c += ch;
    return c;
}

// The value of one declaration field as the KEDU schema types it. The stored texts of the
// record stay as the user typed them; only the file gets the schema's forms.
QString draWartoscXML(const TZUS_DRA& d, const TPropInfo& p)
{
    // The fields picked by name must come before the switch on the kind. IIp9_DataUrodzenia reads
    // as a display text in day-first order, so the file takes the stored date instead, and the
    // identifiers and title codes are texts that need their separators removed.
    const QString& n = p.Name;
    if (n == QLatin1String("IIp9_DataUrodzenia"))
        return draDataIso(d._DataUrodzenia());
    if (n == QLatin1String("DataUPO"))
        return draDataIso(d.DataUPO());
    if (n == QLatin1String("IIp1_NIP") || n == QLatin1String("IIp2_REGON") || n == QLatin1String("IIp3_PESEL") ||
        n.startsWith(QLatin1String("Xp1p")))
        return draCyfry(p.Read(d).toString());
    const QVariant v = p.Read(d);
    switch (p.Kind) {
    // A zero amount is written as "0.00" and a zero count as "0", so unlike an empty text they
    // keep their item in the file.
    case TPropKind::Currency:
        return KwotaKEDU(v.value<Currency>());
    case TPropKind::Integer:
    case TPropKind::Int64:
        return QString::number(v.toLongLong());
    case TPropKind::Boolean:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case TPropKind::DateTime:
        return draDataIso(v.toDouble());
    default:
        // The escaping keeps an ampersand or angle bracket in a company name from breaking the
        // XML. The flags of part XI also pass here, as their readers already return "true" or
        // "false" as text.
        return v.toString().trimmed().toHtmlEscaped();
    }
}

} // namespace

// The text describes the limits of WstawZRekordu, which writes the title code 05 10 and nothing
// for part V. A change to what is filled there needs a change here.
QString UwagaDRA()
{
    return QStringLiteral("Deklaracja zawiera składki płatnika opłacającego składki tylko za siebie (kod tytułu ubezpieczenia "
                          "05 10). Składek pracowników i zleceniobiorców, liczby osób z emeryturami pomostowymi i pracujących "
                          "w szczególnych warunkach ani części V program nie wypełnia: jeśli dotyczą firmy, złóż deklarację "
                          "w programie Płatnik lub na PUE ZUS.");
}

QString KwotaKEDU(Currency kwota)
{
    // to grosze, halves away from zero, then the whole part and two digits
    // the size taken unsigned, so that even the lowest stored amount has one and nothing wraps
    const bool minus = kwota.units() < 0;
    const quint64 u = minus ? 0 - quint64(kwota.units()) : quint64(kwota.units());
    // The units that make one grosz. If Scale is 10000 this is 100, so 12345 units are 123 grosze
    // with 45 left over, below half, giving "1.23", while -12350 units leave exactly half, go up
    // to 124 and give "-1.24".
    const quint64 grosz = Currency::Scale / 100;
    const quint64 grosze = u / grosz + (u % grosz >= grosz / 2 ? 1 : 0);
    return (minus ? QStringLiteral("-") : QString()) + QString::number(grosze / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(grosze % 100, 2, 10, QLatin1Char('0'));
}

// Looks for a store already present under the number and creates one only when there is none, so
// repeated calls do not create a second.
TBazaX1* BazaZUS_DRA()
{
    TBazaX1* b = BazaX1WgNumeru(baza_ZUSDRA);
    if (!b)
        b = TBazaX1::Create(baza_ZUSDRA, nullptr, false, NazwaPlikuBazy(baza_ZUSDRA));
    return b;
}

void ZarejestrujZUS_DRA()
{
    if (FindClassById(ZUS_DRAClassId))
        return;
    ZarejestrujKlaseZWzorcami(TZUS_DRA::StaticClass(), ZUS_DRAClassId, StoreSetOf({baza_ZUSDRA}), {});
}

QString WzorzecZUS_DRA()
{
    const QString wlasny = ProgramFolderCached() + QStringLiteral("wzorce/ZUS/ZUS_DRA.xml");
    // The choice rests on the file's existence alone: a copy in the program folder that exists but
    // cannot be opened gives an empty text, not the built-in template. GetXML passes that empty
    // text on to its caller.
    QFile f(QFileInfo::exists(wlasny) ? wlasny : QStringLiteral(":/wzorce/ZUS/ZUS_DRA.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // a copy in the program folder is read by its own XML declaration
    return DecodeXmlText(f.readAll());
}

// Swaps the arguments of the DRA_KWOTY list into the order the property macro takes. The comma is
// part of the macro, so none follows DRA_KWOTY in the table below.
#define DRA_KWOTA_PROP(n, Name) WOX_GENERIC_CURRENCY(Name, n),
// The numbers are the slots used by the accessors of the same names in the header, and both places
// must change together. UPO, DataUPO and Zamknieta have no underscore, so GetXML can put them into
// a template too.
WOX_DEFINE_CLASS(TZUS_DRA_Bazowy,
                 WOX_GENERIC_STRING(_KodTytulu1, 1), WOX_GENERIC_STRING(_KodTytulu2, 2), WOX_GENERIC_STRING(_KodTytulu3, 3),
                 WOX_GENERIC_STRING(_NIP, 4), WOX_GENERIC_STRING(_REGON, 5), WOX_GENERIC_STRING(_PESEL, 6),
                 WOX_GENERIC_STRING(_RodzajDowodu, 7), WOX_GENERIC_STRING(_NumerDowodu, 8),
                 WOX_GENERIC_STRING(_NazwaSkrocona, 9), WOX_GENERIC_STRING(_Nazwisko, 10), WOX_GENERIC_STRING(_Imie, 11),
                 WOX_GENERIC_STRING(_IdDokumentu, 12), WOX_GENERIC_STRING(_Decyzja, 13), WOX_GENERIC_STRING(UPO, 14),
                 WOX_GENERIC_DATE(_DataUrodzenia, 0), WOX_GENERIC_DATE(_DataWypelnienia, 1),
                 WOX_GENERIC_DATE(_DataUtworzenia, 2), WOX_GENERIC_DATE(DataUPO, 3),
                 WOX_GENERIC_BOOL(_PrzekroczonoRocznaPodstaweER, 0), WOX_GENERIC_BOOL(_XIp1_KsiazkaWgSkali, 1),
                 WOX_GENERIC_BOOL(_XIp5_KsiazkaLiniowy, 2), WOX_GENERIC_BOOL(_XIp12_Ryczalt, 4),
                 WOX_GENERIC_BOOL(_XIp14_PodstawaZeszlyRok, 5), WOX_GENERIC_BOOL(Zamknieta, 6),
                 WOX_GENERIC_INTEGER(_Termin, 0), WOX_GENERIC_INTEGER(_Numer, 1), WOX_GENERIC_INTEGER(_Rok, 2),
                 WOX_GENERIC_INTEGER(_Miesiac, 3), WOX_GENERIC_INTEGER(_Ubezpieczonych, 4),
                 DRA_KWOTY(DRA_KWOTA_PROP)
                 WOX_GENERIC_INTEGER(_LiczbaPomostowych, 5), WOX_GENERIC_INTEGER(_LiczbaStanowiskSzczegolnych, 6))
#undef DRA_KWOTA_PROP

WOX_DEFINE_CLASS(TZUS_DRA,
                 WOX_PROP_RO(appProducent, appProducent), WOX_PROP_RO(appProgram, appProgram),
                 WOX_PROP_RO(appWersja, appWersja), WOX_PROP_RO(dataUtworzenia, dataUtworzenia),
                 WOX_PROP_RO(idDokumentu, idDokumentu), WOX_PROP_RO(dataWypelnienia, dataWypelnienia),
                 WOX_PROP_RO(Ip1_Termin, Ip1_Termin), WOX_PROP_RO(Ip2p1_NN, Ip2p1_NN),
                 WOX_PROP_RO(Ip2p2_RRRRMM, Ip2p2_RRRRMM), WOX_PROP_RO(Ip5_Decyzja, Ip5_Decyzja),
                 WOX_PROP_RO(IIp1_NIP, IIp1_NIP), WOX_PROP_RO(IIp2_REGON, IIp2_REGON), WOX_PROP_RO(IIp3_PESEL, IIp3_PESEL),
                 WOX_PROP_RO(IIp4_RodzajDowodu, IIp4_RodzajDowodu), WOX_PROP_RO(IIp5_NumerDowodu, IIp5_NumerDowodu),
                 WOX_PROP_RO(IIp6_NazwaSkrocona, IIp6_NazwaSkrocona), WOX_PROP_RO(IIp7_Nazwisko, IIp7_Nazwisko),
                 WOX_PROP_RO(IIp8_Imie, IIp8_Imie), WOX_PROP_RO(IIp9_DataUrodzenia, IIp9_DataUrodzenia),
                 WOX_PROP_RO(IIIp1_Ubezpieczonych, IIIp1_Ubezpieczonych),
                 WOX_PROP_RO(IIIp3_StopaWypadkowe, IIIp3_StopaWypadkowe), WOX_PROP_RO(IVp1_Emerytalne, IVp1_Emerytalne),
                 WOX_PROP_RO(IVp2_Rentowe, IVp2_Rentowe), WOX_PROP_RO(IVp3_EmerytalneRentowe, IVp3_EmerytalneRentowe),
                 WOX_PROP_RO(IVp4_EmerytalneUbezpieczony, IVp4_EmerytalneUbezpieczony),
                 WOX_PROP_RO(IVp5_RentoweUbezpieczony, IVp5_RentoweUbezpieczony), WOX_PROP_RO(IVp6, IVp6),
                 WOX_PROP_RO(IVp7_EmerytalnePlatnik, IVp7_EmerytalnePlatnik),
                 WOX_PROP_RO(IVp8_RentowePlatnik, IVp8_RentowePlatnik), WOX_PROP_RO(IVp9, IVp9),
                 WOX_PROP_RO(IVp19_Chorobowe, IVp19_Chorobowe), WOX_PROP_RO(IVp20_Wypadkowe, IVp20_Wypadkowe),
                 WOX_PROP_RO(IVp21_ChoroboweWypadkowe, IVp21_ChoroboweWypadkowe),
                 WOX_PROP_RO(IVp22_ChoroboweUbezpieczony, IVp22_ChoroboweUbezpieczony),
                 WOX_PROP_RO(IVp23_WypadkoweUbezpieczony, IVp23_WypadkoweUbezpieczony), WOX_PROP_RO(IVp24, IVp24),
                 WOX_PROP_RO(IVp25_ChorobowePlatnik, IVp25_ChorobowePlatnik),
                 WOX_PROP_RO(IVp26_WypadkowePlatnik, IVp26_WypadkowePlatnik), WOX_PROP_RO(IVp27, IVp27),
                 WOX_PROP_RO(IVp37_SpoleczneDoZaplaty, IVp37_SpoleczneDoZaplaty),
                 WOX_PROP_RO(VIp1_ZdrowotnePlatnik, VIp1_ZdrowotnePlatnik),
                 WOX_PROP_RO(VIp2_ZdrowotneUbezpieczony, VIp2_ZdrowotneUbezpieczony),
                 WOX_PROP_RO(VIp5_Zdrowotne, VIp5_Zdrowotne), WOX_PROP_RO(VIp7_Zdrowotne, VIp7_Zdrowotne),
                 WOX_PROP_RO(VIIp1_FP, VIIp1_FP), WOX_PROP_RO(VIIp2_FGSP, VIIp2_FGSP),
                 WOX_PROP_RO(VIIp3_FP_FGSP, VIIp3_FP_FGSP), WOX_PROP_RO(IXp1_DoZwrotu, IXp1_DoZwrotu),
                 WOX_PROP_RO(IXp2_DoZaplaty, IXp2_DoZaplaty), WOX_PROP_RO(Xp1p1_KodTytulu1, Xp1p1_KodTytulu1),
                 WOX_PROP_RO(Xp1p2_KodTytulu2, Xp1p2_KodTytulu2), WOX_PROP_RO(Xp1p3_KodTytulu3, Xp1p3_KodTytulu3),
                 WOX_PROP_RO(Xp2_PodstawaWymiaruEmerytalneRentowe, Xp2_PodstawaWymiaruEmerytalneRentowe),
                 WOX_PROP_RO(Xp3_PodstawaWymiaruChorobowe, Xp3_PodstawaWymiaruChorobowe),
                 WOX_PROP_RO(Xp4_PodstawaWymiaruWypadkowe, Xp4_PodstawaWymiaruWypadkowe),
                 WOX_PROP_RO(Xp5_PodstawaWymiaruZdrowotne, Xp5_PodstawaWymiaruZdrowotne),
                 WOX_PROP_RO(Xp6_PrzekroczonoRocznaPodstaweER, Xp6_PrzekroczonoRocznaPodstaweER),
                 WOX_PROP_RO(XIp1_KsiazkaWgSkali, XIp1_KsiazkaWgSkali),
                 WOX_PROP_RO(XIp2_DochodMiesiacPoprzedni, XIp2_DochodMiesiacPoprzedni),
                 WOX_PROP_RO(XIp3_PodstawaZdrowotne, XIp3_PodstawaZdrowotne),
                 WOX_PROP_RO(XIp4_SkladkaZdrowotna, XIp4_SkladkaZdrowotna),
                 WOX_PROP_RO(XIp5_KsiazkaLiniowy, XIp5_KsiazkaLiniowy),
                 WOX_PROP_RO(XIp6_DochodMiesiacPoprzedni, XIp6_DochodMiesiacPoprzedni),
                 WOX_PROP_RO(XIp7_PodstawaZdrowotne, XIp7_PodstawaZdrowotne),
                 WOX_PROP_RO(XIp8_SkladkaZdrowotna, XIp8_SkladkaZdrowotna), WOX_PROP_RO(XIp12_Ryczalt, XIp12_Ryczalt),
                 WOX_PROP_RO(XIp13_PrzychodyTenRok, XIp13_PrzychodyTenRok),
                 WOX_PROP_RO(XIp14_PodstawaZeszlyRok, XIp14_PodstawaZeszlyRok),
                 WOX_PROP_RO(XIp15_PrzychodyZeszlyRok, XIp15_PrzychodyZeszlyRok),
                 WOX_PROP_RO(XIp16_PodstawaZdrowotne, XIp16_PodstawaZdrowotne),
                 WOX_PROP_RO(XIp17_SkladkaZdrowotna, XIp17_SkladkaZdrowotna), WOX_PROP_RO(Formula, Formula),
                 WOX_PROP_RO(Status, Status))

TZUS_DRA* TZUS_DRA::Utworz(TwoxSimpleObject* owner)
{
    // Year and month are not set here; the caller has to give them before WstawZeSkladek, whose
    // range check would refuse the record otherwise.
    auto* d = new TZUS_DRA(0, owner);
    d->Set_DataWypelnienia(Date());
    d->Set_DataUtworzenia(Date());
    d->Set_Numer(1);
    d->Set_Termin(6);
    d->Set_Ubezpieczonych(1);
    return d;
}

// Only the year and month are taken from the given record; WstawZeSkladek then finds the record of
// that month itself. If its editor is declined, the declaration is still returned, with just the
// month and the defaults of Utworz.
TZUS_DRA* TZUS_DRA::ZeSkladek(TSkladkiZUS* skladki)
{
    // a company's DRA covers its employees and contractors, which this declaration cannot show
    if (FirmaOsobaPrawna())
        MsgErrorAbortJoin({UwagaSkladekOsobyPrawnej()});
    if (!skladki || !skladki->Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Deklarację DRA można przygotować tylko na podstawie wprowadzonych składek!"),
                           QStringLiteral("Składki muszą być zamknięte.")});
    TZUS_DRA* d = Utworz();
    d->Set_Rok(skladki->RR());
    d->Set_Miesiac(skladki->MM());
    // The new declaration has no owner yet, so an abort raised while filling would leak it without
    // this delete.
    try {
        d->WstawZeSkladek();
    } catch (...) {
        delete d;
        throw;
    }
    return d;
}

void TZUS_DRA::WstawZeSkladek()
{
    // Repeated from ZeSkladek because this method is public and can be called on a declaration
    // that already exists.
    if (FirmaOsobaPrawna())
        MsgErrorAbortJoin({UwagaSkladekOsobyPrawnej()});
    // Checked before EncodeDateTime, so that only a real month reaches it; January 2022 and
    // December 2099 are the outermost months accepted.
    if (_Rok() < 2022 || _Rok() >= 2100 || _Miesiac() < 1 || _Miesiac() > 12)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wstawić składek ZUS do deklaracji DRA!"), QStringLiteral("\r\n"),
                           QStringLiteral("Daty są poza dopuszczalnym zakresem.")});
    // The contributions editor runs before the copying, so the amounts taken are those left after
    // the user's acceptance. A missing record or a declined editor ends the method quietly, with
    // the declaration as it was.
    TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(_Rok(), _Miesiac(), 1));
    if (!z || !z->EdytujProsto())
        return;
    WstawZRekordu(*z);
}

// Overwrites what it sets, including values the user typed. The contributions go to the insured
// person's side; the payer's shares are not written and keep what they held, yet the totals of
// parts IV and VI add both sides.
void TZUS_DRA::WstawZRekordu(const TSkladkiZUS& z)
{
    // With no default user, or one without data, the identification fields keep their earlier
    // values and the rest is still filled.
    if (TUzytkownik* u = DomyslnyUzytkownik(); u && u->Dane()) {
        const TDane& dane = *u->Dane();
        Set_NIP(dane.NIP());
        Set_REGON(dane.Regon());
        Set_PESEL(dane.PESEL());
        Set_NumerDowodu(dane.Dowod());
        Set_NazwaSkrocona(dane.Firma());
        Set_Nazwisko(dane.Nazwisko());
        Set_Imie(dane.Imie());
        Set_DataUrodzenia(dane.DataUrodzenia());
    }
    Set_RodzajDowodu(QStringLiteral("1"));
    // Liniowy splits the book-keeping case in two, so at most one of these two flags is set. The
    // last-year flag is set only together with the lump-sum one, and Formula relies on that.
    Set_XIp1_KsiazkaWgSkali(z.Ksiazka() && !z.Liniowy());
    Set_XIp5_KsiazkaLiniowy(z.Ksiazka() && z.Liniowy());
    Set_XIp12_Ryczalt(z.Ryczalt());
    Set_XIp14_PodstawaZeszlyRok(z.Ryczalt() && z.RyczaltZdrowotneWgZeszlegoRoku());
    Set_KodTytulu1(QStringLiteral("05 10"));
    Set_KodTytulu2(QStringLiteral("0"));
    Set_KodTytulu3(QStringLiteral("0"));
    Set_PrzekroczonoRocznaPodstaweER(false);
    Set_StopaWypadkowe(z.ProcentWypadkowe());
    Set_PodstawaWymiaruEmerytalneRentowe(z.PodstawaSpoleczne());
    Set_PodstawaWymiaruChorobowe(z.PodstawaChorobowe());
    Set_PodstawaWymiaruWypadkowe(z.PodstawaWypadkowe());
    Set_PodstawaWymiaruZdrowotne(z.PodstawaNoweZdrowotne());
    Set_ChoroboweUbezpieczony(z.Chorobowe());
    Set_WypadkoweUbezpieczony(z.Wypadkowe());
    Set_EmerytalneUbezpieczony(z.Emerytalne());
    Set_RentoweUbezpieczony(z.Rentowe());
    Set_FP(z.FunduszPracy());
    Set_ZdrowotneUbezpieczony(z.Zdrowotne());
}

QString TZUS_DRA::GetXML()
{
    QString xml = WzorzecZUS_DRA();
    if (xml.isEmpty())
        return xml;
    // Underscored inputs are skipped, so a template can name only the public fields. A value is
    // read only if its mark is present, which matters for readers that store a date or identifier.
    // The closing bracket in the mark keeps IVp2 from matching inside IVp20_Wypadkowe.
    for (const TPropInfo* p : ClassType().Properties()) {
        if (!p->HasGetter() || p->Name.startsWith(QLatin1Char('_')))
            continue;
        const QString znacznik = QLatin1Char('[') + p->Name + QLatin1Char(']');
        if (xml.contains(znacznik, Qt::CaseInsensitive))
            xml.replace(znacznik, draWartoscXML(*this, *p), Qt::CaseInsensitive);
    }
    // an item with no value is left out (the schema has no empty forms); a part left empty goes too
    static const QRegularExpression pusty(QStringLiteral("<([A-Za-z][A-Za-z0-9_.]*)>\\s*</\\1>"));
    // Removing an empty item can leave its parent empty, so passes go on until one changes
    // nothing: <a><b></b></a> becomes <a></a>, then disappears. Elements with attributes do not
    // match the pattern and stay.
    for (QString przed; przed != xml;) {
        przed = xml;
        xml.remove(pusty);
    }
    return xml;
}

bool TZUS_DRA::EdytujProsto()
{
    // Calling an empty std::function would throw std::bad_function_call, so a missing window is
    // reported by name first.
    if (!ZUS_DRAHooks.Okno)
        FunkcjaNiedostepna(QStringLiteral("ZUS DRA"));
    return ZUS_DRAHooks.Okno(*this);
}

// For number 1 of March 2024 this gives "DRA 2024-03 nr 01".
QString TZUS_DRA::GetNazwaObiektu() { return QStringLiteral("DRA ") + Ip2p2_RRRRMM() + QStringLiteral(" nr ") + Ip2p1_NN(); }

// These three give an empty text when there is no application object, and their items then drop
// out of the XML.
QString TZUS_DRA::appProducent() const { return WoxApplication() ? WoxApplication()->ProducentProgramu() : QString(); }
QString TZUS_DRA::appProgram() const { return WoxApplication() ? WoxApplication()->NazwaProgramu() : QString(); }
QString TZUS_DRA::appWersja() const { return WoxApplication() ? WoxApplication()->WersjaProgramu() : QString(); }

// Although const, it stores today's date when none is set, so that later readings give the same
// day.
QString TZUS_DRA::dataUtworzenia() const
{
    if (_DataUtworzenia() == 0)
        ja()->Set_DataUtworzenia(Date());
    return draDataIso(_DataUtworzenia());
}

QString TZUS_DRA::idDokumentu() const
{
    // the first reading fixes the identifier, so the file and the list agree
    if (_IdDokumentu().isEmpty())
        ja()->Set_IdDokumentu(DateTimeToQDateTime(Now()).toString(QStringLiteral("yyMMddHHmm")));
    return _IdDokumentu();
}

QString TZUS_DRA::dataWypelnienia() const
{
    if (_DataWypelnienia() == 0)
        ja()->Set_DataWypelnienia(Date());
    return draDataIso(_DataWypelnienia());
}

// Padded to at least two digits: 1 gives "01", while 12 stays "12".
QString TZUS_DRA::Ip2p1_NN() const { return QStringLiteral("%1").arg(_Numer(), 2, 10, QLatin1Char('0')); }

QString TZUS_DRA::Ip2p2_RRRRMM() const
{
    return QString::number(_Rok()) + QLatin1Char('-') + QStringLiteral("%1").arg(_Miesiac(), 2, 10, QLatin1Char('0'));
}

// The display form, with no leading zero on the day: 7 May 1980 reads "7-05-1980". The XML uses
// the ISO form from draWartoscXML.
QString TZUS_DRA::IIp9_DataUrodzenia() const
{
    return _DataUrodzenia() == 0 ? QString() : DateTimeToQDate(_DataUrodzenia()).toString(QStringLiteral("d-MM-yyyy"));
}

// The refund and the amount due come from the same sum, of which at most one is non-zero: a sum of
// -150 gives 150 here and 0 in IXp2_DoZaplaty, and a sum of 0 gives 0 in both.
Currency TZUS_DRA::IXp1_DoZwrotu() const
{
    const Currency s = sumaDoRozliczenia();
    return s.units() >= 0 ? Currency() : -s;
}

Currency TZUS_DRA::IXp2_DoZaplaty() const
{
    const Currency s = sumaDoRozliczenia();
    return s.units() >= 0 ? s : Currency();
}

// An unset flag gives an empty text, so the item is left out of the file, whereas the flags of
// part XI write "false".
QString TZUS_DRA::Xp6_PrzekroczonoRocznaPodstaweER() const
{
    return _PrzekroczonoRocznaPodstaweER() ? QStringLiteral("1") : QString();
}

QString TZUS_DRA::Formula() const
{
    if (_XIp1_KsiazkaWgSkali())
        return QStringLiteral("książka, wg skali");
    if (_XIp5_KsiazkaLiniowy())
        return QStringLiteral("książka, liniowo");
    // Tested before the plain lump-sum flag, which is set as well in this case and would otherwise
    // hide the last-year variant.
    if (_XIp14_PodstawaZeszlyRok())
        return QStringLiteral("ryczałt, zeszły rok");
    if (_XIp12_Ryczalt())
        return QStringLiteral("ryczałt");
    return QString();
}

// The confirmation date counts only once the declaration is closed; an open one reads "otwarta"
// even if it has such a date.
QString TZUS_DRA::Status() const
{
    if (!Zamknieta())
        return QStringLiteral("otwarta");
    return DataUPO() != 0 ? QStringLiteral("złożona") : QStringLiteral("zamknięta");
}
