/*
 * Turns one delivered file into a log entry and later answers questions about it. Both factories
 * stamp a new entry, copy the facts of a download or of a captured answer, then those of the
 * endpoint and session, and finally build the parsed exchange from the stored fields. Loading an
 * entry repeats that last step. The facts live in numbered slots of the generic item, separate for
 * each value kind, so the class table, the setters here and the getters must agree on the numbers.
 * Descriptions that need the endpoint go through Api(), which looks it up when the entry has no
 * type yet.
 */
#include "ksef/client/apNawigacje.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxTypes.h"
#include "core/woxZnacznik.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefMetadaneSesja.h"
#include "registers/algo.h"
#include "registers/algoKSEF.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QFileInfo>

// The number after a name is its slot within its own kind: string 0 is FilePath while integer 0 is
// InterruptReason. The read-only properties have no slot of their own and are computed by the
// methods named.
WOX_DEFINE_CLASS(T_NawigacjaAP)
WOX_DEFINE_CLASS(TNawigacjaAP,
    WOX_GENERIC_STRING(FilePath, 0),
    WOX_GENERIC_STRING(DownFilePath, 3),
    WOX_GENERIC_STRING(DownMimeType, 4),
    WOX_GENERIC_STRING(URI, 5),
    WOX_GENERIC_STRING(vwVersion, 6),
    WOX_GENERIC_STRING(reqMethod, 13),
    WOX_GENERIC_STRING(reqContent, 14),
    WOX_GENERIC_STRING(respReason, 15),
    WOX_GENERIC_STRING(sesKontekst, 19),
    WOX_GENERIC_STRING(sesAssociatedId, 21),
    WOX_GENERIC_STRING(sesLoginProfil, 22),
    WOX_GENERIC_STRING(sesLoginUsluga, 23),
    WOX_GENERIC_STRING(sesLoginPodmiot, 24),
    WOX_GENERIC_STRING(sesZalogId, 25),
    WOX_GENERIC_STRING(sesZalogImie, 26),
    WOX_GENERIC_STRING(sesZalogNazwisko, 27),
    WOX_GENERIC_INTEGER(InterruptReason, 0),
    WOX_GENERIC_INTEGER(ApiType, 2),
    WOX_GENERIC_INTEGER(respCode, 4),
    WOX_GENERIC_DATE(DataCzas, 1),
    WOX_GENERIC_DATE(sesStart, 2),
    WOX_GENERIC_DATE(sesLoginDataCzas, 4),
    WOX_GENERIC_DATE(sesZalogDataCzas, 5),
    WOX_PROP_RO(BodyLength, BodyLength),
    WOX_PROP_RO(reqContentLen, reqContentLen),
    WOX_PROP_RO(FileSize, FileSize),
    WOX_PROP_RO(FileType, FileType),
    WOX_PROP_RO(ReceivedSize, ReceivedSize),
    WOX_PROP_RO(TotalSize, TotalSize),
    WOX_PROP_RO(OpisAK, OpisAK),
    WOX_PROP_RO(ParsGET, ParsGET),
    WOX_PROP_RO(BLOB, BLOB),
    WOX_PROP_RO(CoToJest, CoToJest),
    WOX_PROP_RO(NumerKSEF, NumerKSEF),
    WOX_PROP_RO(ZawieraXML, ZawieraXML),
    WOX_PROP_RO(ZawieraJSON, ZawieraJSON),
    WOX_PROP_RO(KrotkiOpis, KrotkiOpis))

std::function<bool(TNawigacjaAP& Wpis)> TNawigacjaAP::EdytujProc;

namespace {

// Where a secret-bearing endpoint's sizes are kept in place of its texts.
constexpr int apRozmiarZapytania = 8;
constexpr int apRozmiarOdpowiedzi = 9;

// Byte counts are kept in Currency slots, which hold ten-thousandths: 5 bytes become 50000 units,
// and apZBajtow gives (50000 + 5000) / 10000 = 5 again. This carries sizes beyond the 32 bits of
// an integer slot.
Currency apBajty(qint64 b) { return Currency::fromUnits(b * 10000); }
qint64 apZBajtow(Currency c) { return (c.units() + 5000) / 10000; }

} // namespace

// The range test relies on the enum order: every type placed between akLoginMfToken and
// akAuthTokenRedeem is treated as secret-bearing too.
bool ApiZTajemnicami(int Typ) { return (Typ >= akLoginMfToken && Typ <= akAuthTokenRedeem) || Typ == akTokens; }

TNawigacjaAP::TNawigacjaAP(int mode, TwoxSimpleObject* owner) : T_NawigacjaAP(mode, owner) {}
TNawigacjaAP::~TNawigacjaAP() = default;

// Both factories call this first, so DataCzas is the moment the entry was made, not the start of
// the transfer.
void TNawigacjaAP::poczatek(int Licznik_)
{
    SetInteger(5, WoxBuildNumber);
    SetDateTime(6, QDateToDateTime(QDate(RokKompilacji, MiesiacKompilacji, DzienKompilacji)));
    SetInteger(7, Licznik_);
    SetDateTime(1, Now());
}

// Without an endpoint the type stays 0, which Api() later takes as "not resolved yet".
void TNawigacjaAP::kopiujApi(const T_Api* Api)
{
    if (!Api)
        return;
    SetString(10, Api->Host());
    SetString(11, Api->PrefiksDoc() + Api->DocStart());
    SetString(12, Api->FileBase() + Api->FileExt());
    SetInteger(2, Api->Typ());
    SetInteger(3, Api->FileType());
    SetBoolean1(3, Api->Bezposredni());
    SetBoolean1(0, true);
}

void TNawigacjaAP::kopiujSesje(const TSesja* Sesja)
{
    if (!Sesja)
        return;
    SetString(17, Sesja->Id);
    // Kind and value share one slot as "kind=value"; when both are empty the text is a lone "=".
    SetString(19, Sesja->KontekstSesji.Rodzaj + QLatin1Char('=') + Sesja->KontekstSesji.Wartosc);
    SetString(21, Sesja->Powiazanie.Rodzaj + QLatin1Char('=') + Sesja->Powiazanie.Wartosc);
    SetString(22, Sesja->DaneLogowania.Profil);
    SetString(23, Sesja->DaneLogowania.Usluga);
    SetString(24, Sesja->DaneLogowania.Podmiot);
    SetString(25, Sesja->Zalogowany.Id);
    SetString(26, Sesja->Zalogowany.Imie);
    SetString(27, Sesja->Zalogowany.Nazwisko);
    SetDateTime(2, Sesja->Start);
    SetDateTime(4, Sesja->DaneLogowania.DataCzas);
    SetDateTime(5, Sesja->Zalogowany.DataCzas);
}

std::unique_ptr<TNawigacjaAP> TNawigacjaAP::UtworzZPobierania(const TSesja* Sesja, const T_Api* Api, const TPobieranieAP* P,
                                                              const QString& Sciezka, int Licznik_)
{
    auto n = std::make_unique<TNawigacjaAP>();
    n->poczatek(Licznik_);
    n->SetString(0, Sciezka);
    if (P) {
        n->SetString(1, P->ContentDisposition);
        n->SetString(2, P->EstimatedEnd);
        n->SetString(3, P->ResultFilePath);
        n->SetString(4, P->MimeType);
        n->SetString(5, P->Uri);
        n->SetString(6, P->WersjaPrzegladarki);
        n->SetString(7, P->UserAgent);
        n->SetString(8, P->FolderPobierania);
        n->SetString(9, P->FolderProfilu);
        n->SetInteger(0, P->InterruptReason);
        n->SetInteger(1, P->State);
        n->SetCurrency(0, apBajty(P->BytesReceived));
        n->SetCurrency(1, apBajty(P->TotalBytes));
        n->SetBoolean1(1, true);
    }
    // The endpoint must be copied before ZbudujDane, which reads its type from integer slot 2.
    n->kopiujApi(Api);
    n->kopiujSesje(Sesja);
    n->ZbudujDane();
    return n;
}

std::unique_ptr<TNawigacjaAP> TNawigacjaAP::UtworzZOdpowiedzi(const TSesja* Sesja, const T_Api* Api, const TZawartoscAP* Z,
                                                              int Licznik_)
{
    auto n = std::make_unique<TNawigacjaAP>();
    n->poczatek(Licznik_);
    if (Z) {
        n->SetString(0, Z->Plik);
        // A captured answer has one size, so received and total are equal.
        n->SetCurrency(0, apBajty(Z->Rozmiar));
        n->SetCurrency(1, apBajty(Z->Rozmiar));
        n->SetString(13, Z->Metoda);
        n->SetString(5, Z->Uri);
        n->SetString(15, Z->Powod);
        n->SetInteger(4, Z->Status);
        n->SetBoolean1(2, true);
        // For these endpoints neither text reaches the entry; only the lengths do, counted in
        // QString characters and capped at INT32_MAX to fit the slot. ZbudujDane then works from
        // empty texts.
        if (Api && ApiZTajemnicami(Api->Typ())) {
            n->SetInteger(apRozmiarZapytania, qint32(qMin<qint64>(Z->Zapytanie.size(), INT32_MAX)));
            n->SetInteger(apRozmiarOdpowiedzi, qint32(qMin<qint64>(Z->Odpowiedz.size(), INT32_MAX)));
        } else {
            n->SetString(14, Z->Zapytanie);
            n->SetString(16, Z->Odpowiedz);
        }
    }
    n->kopiujApi(Api);
    n->kopiujSesje(Sesja);
    n->ZbudujDane();
    return n;
}

// Builds the exchange at most once: when one exists, later changes to the type, address or texts
// do not alter it. These fields must therefore be set before the first call. The result may be
// null, and the other methods test for that.
void TNawigacjaAP::ZbudujDane()
{
    if (!dane_)
        dane_ = TDaneKSEF::Utworz(GetInteger(2), URI(), reqContent(), Odpowiedz());
}

void TNawigacjaAP::AfterLoad()
{
    // The base class restores the fields first; the exchange is then rebuilt from them.
    T_NawigacjaAP::AfterLoad();
    ZbudujDane();
}

// An empty text means the length comes from the size slot, as for entries of secret-bearing
// endpoints; otherwise the text itself is measured.
qint64 TNawigacjaAP::BodyLength() const { return Odpowiedz().isEmpty() ? GetInteger(apRozmiarOdpowiedzi) : Odpowiedz().size(); }
qint64 TNawigacjaAP::reqContentLen() const { return reqContent().isEmpty() ? GetInteger(apRozmiarZapytania) : reqContent().size(); }

qint64 TNawigacjaAP::FileSize() const
{
    // This is the file's size on disk now, 0 once it is gone or moved, whereas ReceivedSize gives
    // what was recorded at the time.
    const QFileInfo f(FilePath());
    return !FilePath().isEmpty() && f.isFile() ? f.size() : 0;
}

qint64 TNawigacjaAP::ReceivedSize() const { return apZBajtow(GetCurrency(0)); }
qint64 TNawigacjaAP::TotalSize() const { return apZBajtow(GetCurrency(1)); }

// A type already set wins and is clamped to the known range, so a number above OstatniTypApi is
// looked up as the last type. With type 0 the endpoint is sought by address and file name, and a
// hit is written back so that the next call skips the search. Reading OpisAK or FileType can
// therefore change the entry's type.
T_Api* TNawigacjaAP::Api()
{
    if (GetInteger(2) != 0)
        return T_Api::ZnajdzWgTypu(TApiType(qBound(0, GetInteger(2), OstatniTypApi)));
    TExtractUri u;
    ParseUri(URI(), 0, u);
    T_Api* a = T_Api::ZnajdzWgUriIPliku(u, QFileInfo(FilePath()).fileName());
    if (a)
        SetInteger(2, a->Typ());
    return a;
}

QString TNawigacjaAP::OpisAK() const
{
    T_Api* a = const_cast<TNawigacjaAP*>(this)->Api();
    return a ? a->Opis() : QString();
}

QString TNawigacjaAP::FileType() const
{
    const QString nazwa = QFileInfo(FilePath()).fileName();
    // The part after the last dot counts: "a.b.xml" gives "XML". A name without a dot falls back
    // to the endpoint's extension, less its first character.
    const qsizetype k = nazwa.lastIndexOf(u'.');
    if (k >= 0)
        return nazwa.mid(k + 1).toUpper();
    if (T_Api* a = const_cast<TNawigacjaAP*>(this)->Api())
        return a->FileExt().mid(1).toUpper();
    return {};
}

TDateTime TNawigacjaAP::EstimatedEnd() const { return ISOToLocal(GetString(2)); }

QString TNawigacjaAP::ParsGET() const
{
    TExtractUri u;
    ParseUri(URI(), 1, u);
    return u.Query;
}

bool TNawigacjaAP::BLOB() const { return URI().startsWith(QStringLiteral("blob:"), Qt::CaseInsensitive); }

QString TNawigacjaAP::CoToJest() const
{
    // A blob: address is made up inside the browser and names no endpoint, so the file's extension
    // decides instead.
    if (!BLOB())
        return OpisAK();
    const QString p = FilePath();
    if (p.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return QStringLiteral("plik wizualizacji");
    if (p.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        return QStringLiteral("plik XML");
    if (p.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return QStringLiteral("archiwum ZIP");
    return QStringLiteral("inny plik");
}

QString TNawigacjaAP::NumerKSEF() const
{
    // With an exchange present the numbers come from it through TekstNumerowKSEF, so the file name
    // is not consulted.
    if (dane_)
        return {};
    // The name is cut at its first dot and split at semicolons: "A; B.xml" offers "A" and "B".
    // Each piece that passes one of the four number checks is kept, in order and with repeats.
    const QString nazwa = QFileInfo(FilePath()).fileName().section(u'.', 0, 0);
    QStringList znalezione;
    for (const QString& k : nazwa.split(u';')) {
        const QString s = k.trimmed();
        if (s.isEmpty())
            continue;
        if (PoprawnyNumerUPO(s) || PoprawnyNumerKSEF(s) || SprawdzAlgo(algoNIPpl, s) || SprawdzAlgo(algoEAN13, s))
            znalezione << s;
    }
    return znalezione.join(u' ');
}

static bool apWGranicach(const QString& t, QChar a, QChar b) { return t.startsWith(a) && t.endsWith(b); }

bool TNawigacjaAP::ZawieraXML() const
{
    const QString t = Odpowiedz().trimmed();
    // Only the ends and the length are looked at, nothing is parsed. "<a/>" has 4 characters and
    // is refused, while an HTML page passes.
    return t.size() >= 6 && apWGranicach(t, u'<', u'>');
}

bool TNawigacjaAP::ZawieraJSON() const
{
    const QString t = Odpowiedz().trimmed();
    return apWGranicach(t, u'{', u'}') || apWGranicach(t, u'[', u']');
}

// Without an exchange only the KSeF numbers have a substitute, the file name; the NIP and PESEL
// texts are then empty.
QString TNawigacjaAP::TekstNumerowKSEF() const { return dane_ ? dane_->TekstNumerowKSEF() : NumerKSEF(); }
QString TNawigacjaAP::TekstNumerowNIP() const { return dane_ ? dane_->TekstNumerowNIP() : QString(); }
QString TNawigacjaAP::TekstNumerowPESEL() const { return dane_ ? dane_->TekstNumerowPESEL() : QString(); }

QString TNawigacjaAP::GetKrotkiOpis() const
{
    return JoinScalarValues({QStringLiteral("paczka:"), OpisAK(), QStringLiteral("z sesji"), SesjaId(), QStringLiteral("z"),
                             FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), DataCzas()),
                             WrapInParentheses(ElapsedText(2, DataCzas()))});
}

qint64 TNawigacjaAP::RozmiarWBazie() const { return Znacznik().Length; }

TIndeks* TNawigacjaAP::BuildIndeks()
{
    TIndeks* ix = T_NawigacjaAP::BuildIndeks();
    ix->Data = DataCzas();
    ix->Tytul.clear();
    // A counter of 0 is passed as an empty text, so it does not show as a number.
    ix->Numer = JoinValues(QStringLiteral("/"), {GetInteger(7) ? QString::number(GetInteger(7)) : QString(), SesjaId()});
    return ix;
}

// Without an installed window the edit reports false.
bool TNawigacjaAP::EdytujProsto() { return EdytujProc ? EdytujProc(*this) : false; }

// The numbers are endpoint type values, so renumbering the enum means changing this table. Types 1
// to 27 each fall in exactly one of groups 1 to 7; an entry of type 0 shows only in group 0. The
// stored type is read directly, without the lookup Api() does.
bool TNawigacjaAP::PasujeDoZakladki(int Grupa) const
{
    const int t = GetInteger(2);
    switch (Grupa) {
    case 0:
        return true;
    case 1:
        return t == 2 || t == 14 || t == 15;
    case 2:
        return t == 3 || t == 16 || t == 17;
    case 3:
        return t == 1 || t == 10 || (t >= 24 && t <= 26);
    case 4:
        return t >= 18 && t <= 23;
    case 5:
        return t == 27;
    case 6:
        return t == 12 || t == 13;
    case 7:
        return (t >= 4 && t <= 9) || t == 11;
    default:
        return false;
    }
}

void TNawigacjaAP::InfoPliku(TwoxFileInfo& Info) const { ReadFileInfo(FilePath(), Info); }

TBazaX1* BazaNawigacjiAP()
{
    TBazaX1* b = BazaX1WgNumeru(BazaNawigacjiAPNumer);
    if (!b)
        b = TBazaX1::Create(BazaNawigacjiAPNumer, nullptr, false, NazwaPlikuBazy(BazaNawigacjiAPNumer));
    // Loading is requested on every call, also when the base was already registered by someone
    // else; BazaUpoKSEF only creates its base.
    b->WczytajJesliTrzeba();
    return b;
}

TBazaX1* BazaUpoKSEF()
{
    TBazaX1* b = BazaX1WgNumeru(BazaUpoKSEFNumer);
    if (!b)
        b = TBazaX1::Create(BazaUpoKSEFNumer, nullptr, false, NazwaPlikuBazy(BazaUpoKSEFNumer));
    return b;
}

void ZarejestrujNawigacjeAP()
{
    // The check lets this be called again without registering the class twice.
    if (!FindClassById(NawigacjaAPClassId))
        ZarejestrujKlase(TNawigacjaAP::StaticClass(), NawigacjaAPClassId, BazaNawigacjiAPNumer);
}
