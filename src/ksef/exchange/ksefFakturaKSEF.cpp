#include "ksef/exchange/ksefFakturaKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGraniceXML.h"
#include "core/woxJoin.h"
#include "documents/Wox_dm_Faktury.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxISOdate.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "core/WoxFiles.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "registers/algoPodatkowe.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "registers/woxdef_Waluty.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxZapisRazem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>
#include <QXmlStreamReader>
#include <cmath>

WOX_DEFINE_CLASS(TFakturaKSEF,
    WOX_GENERIC_STRING(GUID_nawigacjiXML, 0),
    WOX_GENERIC_STRING(_fakturaXML, 2),
    WOX_GENERIC_STRING(schema, 10),
    WOX_GENERIC_STRING(kodWaluty, 11),
    WOX_GENERIC_STRING(typFaktury, 12),
    WOX_GENERIC_STRING(skrotFaktury, 13),
    WOX_GENERIC_STRING(skrotKorygowanej, 14),
    WOX_GENERIC_STRING(NumerKSEF, 15),
    WOX_GENERIC_STRING(NumerFaktury, 16),
    WOX_GENERIC_STRING(Podmiot1nip, 17),
    WOX_GENERIC_STRING(Podmiot1nazwa, 18),
    WOX_GENERIC_STRING(Podmiot2id, 19),
    WOX_GENERIC_STRING(Podmiot2nazwa, 20),
    WOX_GENERIC_STRING(GUID_FaSprzedazy, 21),
    WOX_GENERIC_STRING(GUID_FaZakupowej, 22),
    WOX_GENERIC_STRING(GUID_FaKosztowej, 23),
    WOX_GENERIC_STRING(OpisZdarzenia, 24),
    WOX_GENERIC_STRING(GUID_Abonamentu, 28),
    WOX_GENERIC_STRING(GUID_FaKlonowanej, 29),
    WOX_GENERIC_STRING(GUID_Zamowienia, 30),
    WOX_GENERIC_STRING(GUID_ZamowieniaKSEF, 32),
    WOX_GENERIC_STRING(GUID_srodkaTrwalego, 33),
    WOX_GENERIC_INTEGER(progVerAA, 3),
    WOX_GENERIC_INTEGER(formulaZakupy, 8),
    WOX_GENERIC_INTEGER(formulaKsiazka, 9),
    WOX_GENERIC_INTEGER(formulaVAT, 10),
    WOX_GENERIC_CURRENCY(Netto, 0),
    WOX_GENERIC_CURRENCY(VATPLN, 1),
    WOX_GENERIC_CURRENCY(Brutto, 2),
    WOX_GENERIC_DATE(DataWystawienia, 0),
    WOX_GENERIC_DATE(DataWyslania, 1),
    WOX_GENERIC_DATE(DataNadaniaNumeru, 2),
    WOX_GENERIC_DATE(DataWodowskazu, 3),
    WOX_GENERIC_DATE(DataPliku, 4),
    WOX_GENERIC_DATE(DataNawigacji, 5),
    WOX_GENERIC_DATE(InnaDataDoPIT, 9),
    WOX_GENERIC_DATE(InnaDataDoVAT, 10),
    WOX_GENERIC_DATE(_DataCzasWyslania, 13),
    WOX_GENERIC_DATE(_DataCzasPrzyjecia, 14),
    WOX_GENERIC_DATE(_DataCzasWodowskazu, 15),
    WOX_GENERIC_BOOL(fakturowanaOnline, 1),
    WOX_GENERIC_BOOL(samoFaktura, 2),
    WOX_GENERIC_BOOL(maZalacznik, 3),
    WOX_GENERIC_BOOL(__ignorSPAM, 6),
    WOX_GENERIC_BOOL(__ignorSCAM, 7),
    WOX_GENERIC_BOOL(IGNOR, 8),
    WOX_GENERIC_BOOL(FakturaSprzedazy, 10),
    WOX_GENERIC_BOOL(ZAKUP, 11),
    WOX_GENERIC_BOOL(KOSZT, 12),
    WOX_GENERIC_BOOL(KsiegujBezposrednio, 18),
    WOX_PROP_RO(JestXML, JestXML),
    WOX_PROP_RO(ToMojaFaktura, ToMojaFaktura),
    WOX_PROP_RO(ToCudzaFaktura, ToCudzaFaktura),
    WOX_PROP_RO(ToObcaFaktura, ToObcaFaktura),
    WOX_PROP_RO(OpisDekretacji, OpisDekretacji),
    WOX_PROP_RO(KrotkiOpis, KrotkiOpis),
    WOX_PROP_RO(NIPwystawcy, NIPwystawcy),
    WOX_PROP_RO(NIPkontrahenta, NIPkontrahenta),
    WOX_PROP_RO(NazwaKontrahenta, NazwaKontrahenta),
    WOX_PROP_RO(PlanRozKsiegowania, PlanRozKsiegowania),
    WOX_PROP_RO(PlanKsiegowaniaPIT, PlanKsiegowaniaPIT),
    WOX_PROP_RO(PlanKsiegowaniaVAT, PlanKsiegowaniaVAT),
    WOX_PROP_RO(VATwal, VATwal),
    WOX_PROP_RO(OpisPowiazania, OpisPowiazania),
    WOX_PROP_RO(UwagiPowiazania, UwagiPowiazania),
    WOX_PROP_RO(PlikXmlTejFaktury, PlikXmlTejFaktury),
    WOX_PROP_RO(KwotaDoPIT, KwotaDoPIT),
    WOX_PROP_RO(KwotaDoVAT, KwotaDoVAT),
    WOX_PROP_RO(KwotaNKUP, KwotaNKUP),
    WOX_PROP_RO(LinkKSEF, LinkKSEF))

namespace {

// The texts of an FA(3) document by element path of local names ("Fa/KodWaluty"); repeated
// elements keep their first value. Enough for the few fields the checks read.
QHash<QString, QString> fkPolaXML(const QString& Xml)
{
    QHash<QString, QString> pola;
    SprawdzGraniceXML(Xml);
    QXmlStreamReader r(Xml);
    QStringList sciezka;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            sciezka << r.name().toString();
        } else if (r.isCharacters() && !r.isWhitespace() && sciezka.size() > 1) {
            const QString k = sciezka.mid(1).join(QLatin1Char('/'));
            if (!pola.contains(k))
                pola.insert(k, r.text().toString().trimmed());
        } else if (r.isEndElement() && !sciezka.isEmpty()) {
            sciezka.removeLast();
        }
    }
    if (r.hasError())
        throw Exception(QStringLiteral("Błędny XML faktury: ") + r.errorString());
    return pola;
}

Currency fkKwota(const QString& t) { return DotTextToCurr(t, Currency()); }

const QString fkCrlfXml = QStringLiteral("\r\n");

// A new file of an invoice, whole or not at all.
void fkZapiszPlik(const QString& plik, const QString& xml)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku faktury XML: ") + plik);
    // the bytes are what the invoice's own declaration says (UTF-8 when it names none)
    f.write(EncodeAsDeclared(xml, TTextEncoding::Utf8));
    if (!f.commit())
        throw Exception(QStringLiteral("Nie udało się zapisać pliku faktury XML: ") + plik);
}


// x × num / den as money, then to grosze half up; the product is exact before rounding.
Currency fkUlamek(Currency c, int64_t num, int64_t den)
{
    // Exact in units of 1/den; round to grosze (100 units) with halves going up.
    const int64_t skala = den * 100;
    const __int128 v = __int128(c.units()) * num;
    __int128 q = v / skala;
    const __int128 reszta = v % skala;
    if (reszta * 2 >= skala)
        ++q;
    else if (reszta * 2 <= -skala)
        --q;
    return Currency::fromUnits(int64_t(q * 100));
}

} // namespace

std::unique_ptr<TFakturaKSEF> TFakturaKSEF::CreateZMetadanych(const TMetadaneFaktury& M)
{
    auto f = std::make_unique<TFakturaKSEF>();
    f->SetString(10, M.KodFormularza);
    f->SetString(12, M.TypFaktury);
    f->SetString(13, M.SkrotFaktury);
    f->SetString(14, M.SkrotKorygowanej);
    f->SetBoolean1(1, M.TrybFakturowania == 1);
    f->SetBoolean1(2, M.Samofakturowanie);
    f->SetBoolean1(3, M.MaZalacznik);
    f->SetkodWaluty(M.Waluta);
    f->SetNumerKSEF(M.NumerKSEF);
    f->SetString(16, M.NumerFa);
    f->SetPodmiot1nip(M.NipSprzedawcy);
    f->SetString(18, M.Sprzedawca);
    f->SetPodmiot2id(M.IdNabywcy);
    f->SetString(20, M.Nabywca);
    f->SetBoolean1(10, NIPFirmy(M.NipSprzedawcy));
    f->SetNetto(M.Netto);
    f->SetVATPLN(M.Vat);
    f->SetBrutto(M.Brutto);
    f->SetDataWystawienia(M.DataWystawienia);
    f->SetDateTime(1, M.DataWyslania);
    f->SetDateTime(2, M.DataNumeruKSEF);
    f->SetDateTime(3, M.DataWodowskazu);
    f->SetInteger(3, KompilacjaRekorduKSEF);
    return f;
}

void TFakturaKSEF::GetMetadane(TMetadaneFaktury& M) const
{
    M = TMetadaneFaktury();
    M.NumerKSEF = NumerKSEF();
    M.NumerFa = NumerFaktury();
    M.DataWystawienia = DataWystawienia();
    M.DataWyslania = GetDateTime(1);
    M.DataNumeruKSEF = GetDateTime(2);
    M.DataWodowskazu = GetDateTime(3);
    M.NipSprzedawcy = Podmiot1nip();
    M.Sprzedawca = Podmiot1nazwa();
    M.IdNabywcy = Podmiot2id();
    M.Nabywca = Podmiot2nazwa();
    M.Waluta = kodWaluty();
    M.Netto = Netto();
    M.Brutto = Brutto();
    M.Vat = VATPLN();
    M.TypFaktury = typFaktury();
    // The form code too, so that a record agrees with its own metadata.
    M.KodFormularza = schema();
    M.Samofakturowanie = GetBoolean1(2);
    M.MaZalacznik = GetBoolean1(3);
    M.SkrotFaktury = GetString(13);
    M.SkrotKorygowanej = GetString(14);
}

void TFakturaKSEF::LoadFromStream(TwoxStream& Stream)
{
    TwoxGenericItem::LoadFromStream(Stream);
    // The two older ignore marks fold into the one that counts now.
    if (GetBoolean1(6) || GetBoolean1(7)) {
        SetBoolean1(8, true);
        SetBoolean1(6, false);
        SetBoolean1(7, false);
    }
}

QString TFakturaKSEF::NIPWlasny()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    return u && u->Dane() ? u->Dane()->NIP() : QString();
}

bool TFakturaKSEF::TenSamNIP(const QString& A, const QString& B)
{
    const QString a = OnlyDigits(A);
    return !a.isEmpty() && a == OnlyDigits(B);
}

bool TFakturaKSEF::ToMojaFaktura() const { return NIPFirmy(Podmiot1nip()); }

bool TFakturaKSEF::ToCudzaFaktura() const { return NIPFirmy(Podmiot2id()); }

QString TFakturaKSEF::PlikXmlTejFaktury() const
{
    const QString numer = NumerKSEF();
    // A number from an answer or a pasted text names a file only when it is a real KSeF
    // number: that leaves digits, letters and dashes, never a separator or "..".
    if (!PoprawnyNumerKSEF(numer) || numer.contains(QLatin1Char('/')) || numer.contains(QLatin1Char('\\'))
        || numer.contains(QLatin1String("..")))
        return QString();
    quint8 rodzaj = 0;
    if (ToMojaFaktura())
        rodzaj = 34;   // Podmiot1
    else if (ToCudzaFaktura())
        rodzaj = 35;   // Podmiot2
    else
        return QString();
    return TWoxFolder::GetPath(rodzaj, DataWystawienia()) + numer + QStringLiteral(".xml");
}

QString TFakturaKSEF::TekstXML() const
{
    const QString plik = PlikXmlTejFaktury();
    if (xmlWczytany_ && plik == xmlPlik_)
        return xml_;
    xmlWczytany_ = false;
    xmlPlik_ = plik;
    if (!plik.isEmpty() && QFileInfo::exists(plik)) {
        try {
            QFile f(plik);
            if (!f.open(QIODevice::ReadOnly))
                throw Exception(QStringLiteral("Nie można otworzyć pliku: ") + plik);
            xml_ = TekstFakturyZBajtow(f.readAll());
            xmlWczytany_ = true;
            return xml_;
        } catch (const Exception& e) {
            xml_.clear();
            // A file that cannot be read would fail every time: the user may move it aside
            // under a name no number leads to.
            if (MsgAskJoin({QStringLiteral("Plik faktury"), NumerKSEF(),
                            QStringLiteral("istnieje, ale nie można go odczytać. Ukryć go, by błąd się nie powtarzał?"), fkCrlfXml, plik,
                            fkCrlfXml, e.Message()})) {
                const QString nowa = plik + QLatin1Char('_') + OnlyAlnum(QUuid::createUuid().toString(QUuid::WithoutBraces), false)
                                     + QStringLiteral(".xml");
                if (!QFile::rename(plik, nowa))
                    MsgInfoJoin({QStringLiteral("Nie udało się zmienić nazwy pliku"), plik});
            }
        }
    }
    const QString stary = _fakturaXML();
    if (stary.isEmpty())
        return QString();
    try {
        LoadFakturaXML(stary);
    } catch (const Exception&) {
        LogJoin({QStringLiteral("Faktura KSEF"), NumerKSEF(), QStringLiteral("zawiera błędne dane XML w starym formacie. Usunąłem.")});
        xmlBledny_ = true;
        const_cast<TFakturaKSEF*>(this)->Set_fakturaXML(QString());
        return QString();
    }
    xml_ = stary;
    xmlWczytany_ = true;
    // An older record carries its XML inside: it moves into the invoice's file once.
    if (!plik.isEmpty() && !QFileInfo::exists(plik)) {
        try {
            fkZapiszPlik(plik, stary);
            LogJoin({QStringLiteral("Zapisałem fakturę KSEF"), NumerKSEF(), QStringLiteral("do pliku"), plik});
        } catch (const Exception& e) {
            MsgInfoJoin({QStringLiteral("Nie udało się zapisać pliku faktury XML."), fkCrlfXml, plik, fkCrlfXml, e.Message()});
        }
    }
    return xml_;
}

void TFakturaKSEF::ZwolnijFakture() const
{
    xml_.clear();
    xmlWczytany_ = false;
}

QString TekstFakturyZBajtow(const QByteArray& Bajty)
{
    // Well-formed and an FA(3) invoice, or the reader says why not.
    const TXMLFaktura doc = LoadFakturaXML(Bajty);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8(Bajty);
    if (!utf8.hasError())
        return t;
    // Another encoding: the document's own element, written again in UTF-8.
    return QString::fromUtf8(doc.XmlElementu());
}

bool TFakturaKSEF::ZapiszXML(const QString& Xml)
{
    const QString plik = PlikXmlTejFaktury();
    if (plik.isEmpty())
        return false;
    ZwolnijFakture();
    // The file of a number is written once: a second copy never replaces the first.
    if (QFileInfo::exists(plik))
        return true;
    fkZapiszPlik(plik, Xml);
    return true;
}

TTypDekretacji TFakturaKSEF::Dekretacja() const
{
    if (IGNOR())
        return tdIgnoruj;
    if (!JestXML())
        return td_;
    if (ToMojaFaktura())
        return tdSprzedaz;
    if (ZAKUP())
        return tdZakup;
    if (KOSZT())
        return tdKoszt;
    return td_;
}

Currency TFakturaKSEF::KwotaPITDla(TKsiegowanieZakupu Kind) const
{
    switch (Kind) {
    case kzZwyklyZakup:
    case kzNabycieUEtowary:
    case kzImportUslugzUE:
    case kzImportUslugzPozaUE:
    case kzOdwrotneObciazenie:
    case kzZaliczka_FaKoncowa:
        return Netto();
    case kzZakup50procVAT:
        return Netto() + fkUlamek(VATPLN(), 1, 2);
    case kzBrutto:
        // Without deduction the whole gross amount is the cost.
        return Netto() + VATPLN();
    case kzZakup75procSamochodST:
        return fkUlamek(Netto() * 2 + VATPLN(), 3, 8);          // 75% net + 37.5% VAT
    case kzZakup20procSamochodPozaST:
        return fkUlamek(Netto() * 2 + VATPLN(), 1, 10);         // 20% net + 10% VAT
    default:
        return Currency();
    }
}

Currency TFakturaKSEF::KwotaVATDla(TKsiegowanieZakupu Kind) const
{
    switch (Kind) {
    case kzZwyklyZakup:
    case kzZakupSrodkaTrwalego:
    case kzNabycieUEtowary:
    case kzImportUslugzUE:
    case kzImportUslugzPozaUE:
    case kzOdwrotneObciazenie:
    case kzZaliczka_FaZaliczkowa:
    case kzZaliczka_FaKoncowa:
        return VATPLN();
    case kzZakup50procVAT:
    case kzZakup75procSamochodST:
    case kzZakup20procSamochodPozaST:
    case kzZakupSamochodu50procVAT:
        return fkUlamek(VATPLN(), 1, 2);
    default:
        // "bez odliczenia VAT" deducts nothing: its VAT went into the cost above.
        return Currency();
    }
}

Currency TFakturaKSEF::KwotaNKUPDla(TKsiegowanieZakupu Kind) const
{
    return Brutto() - (KwotaVATDla(Kind) + KwotaPITDla(Kind));
}

namespace {
bool fkWZlotych(const QString& kod) { return kod.compare(QLatin1String("PLN"), Qt::CaseInsensitive) == 0; }
} // namespace

Currency TFakturaKSEF::KwotaDoPIT() const
{
    return KsiegujBezposrednio() && fkWZlotych(kodWaluty()) ? KwotaPITDla(KsiegZakupu()) : Currency();
}

Currency TFakturaKSEF::KwotaDoVAT() const
{
    return KsiegujBezposrednio() && fkWZlotych(kodWaluty()) ? KwotaVATDla(KsiegZakupu()) : Currency();
}

Currency TFakturaKSEF::KwotaNKUP() const { return Brutto() - (KwotaDoVAT() + KwotaDoPIT()); }

QString TFakturaKSEF::PlanRozKsiegowania() const { return NazwaKsiegowaniaZakupu(KsiegZakupu()); }

bool TFakturaKSEF::KsiegowanieBezposrednieMozliwe(QString& Powod) const { return bezposrednieMozliwe(Powod, true); }

bool TFakturaKSEF::bezposrednieMozliwe(QString& Powod, bool Pokaz) const
{
    Powod.clear();
    try {
        const QString xml = TekstXML();
        // These two are shown at once: the user has to act on them before anything else.
        if (xml.isEmpty()) {
            Powod = QStringLiteral("Brakuje odtworzonej faktury XML.");
            if (Pokaz)
                MsgErrorJoin({Powod});
            return false;
        }
        const QHash<QString, QString> p = fkPolaXML(xml);
        if (p.value(QStringLiteral("Podmiot2/DaneIdentyfikacyjne/NIP")) != NIPWlasny()) {
            Powod = QStringLiteral("Faktura jest wystawiona na inny podmiot.");
            if (Pokaz)
                MsgErrorJoin({Powod});
            return false;
        }
        if (!fkWZlotych(p.value(QStringLiteral("Fa/KodWaluty")))) {
            Powod = QStringLiteral("Faktura musi być w złotych.");
            return false;
        }
        for (const char* pole : {"P_13_5", "P_13_6_1", "P_13_6_2", "P_13_6_3", "P_13_7", "P_13_8", "P_13_9", "P_13_10", "P_13_11"})
            if (!fkKwota(p.value(QStringLiteral("Fa/") + QLatin1String(pole))).isZero()) {
                Powod = QStringLiteral("Faktura zawiera stawki VAT wymagającego specjalnego księgowania.");
                return false;
            }
        return true;
    } catch (const std::exception& e) {
        const auto* we = dynamic_cast<const Exception*>(&e);
        Powod = we ? we->Message() : QString::fromUtf8(e.what());
        return false;
    }
}

TBazaX1* BazaFakturKSEF()
{
    TBazaX1* b = BazaX1WgNumeru(BazaFakturKSEFNumer);
    if (!b)
        b = TBazaX1::Create(BazaFakturKSEFNumer, nullptr, false, NazwaPlikuBazy(BazaFakturKSEFNumer));
    b->WczytajJesliTrzeba();
    return b;
}

TFakturaKSEF* ZnajdzFaktureKSEFWgNumeru(const QString& Numer)
{
    if (Numer.isEmpty())
        return nullptr;
    TBazaX1* b = BazaFakturKSEF();
    for (int i = 0; i < b->Count(); ++i) {
        auto* f = dynamic_cast<TFakturaKSEF*>(b->GetItem(i));
        if (f && !f->GetUsuniety() && f->NumerKSEF() == Numer)
            return f;
    }
    return nullptr;
}

// ---- Conversion into a program document ----

namespace {

const QString fkCrlf = QStringLiteral("\r\n");

// The class and store of a decree; purchase and cost documents are found by class name so
// that this area needs only the stores' numbers of the warehouse.
bool fkCel(TTypDekretacji d, QString& klasa, TBazaX1*& baza)
{
    switch (d) {
    case tdSprzedaz: klasa = QStringLiteral("TFaktura"); baza = BazaFaktur(); return true;
    case tdZakup: klasa = QStringLiteral("TFaZakupowa"); baza = BazaZakupow(); return true;
    case tdKoszt: klasa = QStringLiteral("TFaKosztowa"); baza = BazaKosztow(); return true;
    default: return false;
    }
}

// The program document of the decree's store that a correction corrects: the one with the
// corrected KSeF number, else the one with the corrected number from the same supplier.
// The program's document of a corrected invoice: by its KSeF number, else by its number and
// the issuer's NIP.
TFaktura* fkKorygowany(const TFaktura& korekta, TTypDekretacji d, const QString& nipWystawcy, const QString& numerKSEF,
                       const QString& numer)
{
    QString klasa;
    TBazaX1* baza = nullptr;
    if (!fkCel(d, klasa, baza))
        return nullptr;
    TFaktura* poNumerze = nullptr;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(baza->GetItem(i));
        if (!f || f->GetUsuniety() || f == &korekta)
            continue;
        if (!numerKSEF.isEmpty() && f->NumerFakturyKSEF() == numerKSEF)
            return f;
        const bool zgodny = d == tdSprzedaz ? f->Numer() == numer && f->NIPsprzedawcy() == nipWystawcy
                                            : f->NrObcegoDokumentu() == numer && f->NIPnabywcy() == nipWystawcy;
        if (!poNumerze && !numer.isEmpty() && zgodny)
            poNumerze = f;
    }
    return poNumerze;
}

// The NBP average rate of the last working day before the document's sale date (its issue date
// when it has none): a week back at most. Found, it becomes the document's rate and lifts the
// refusal of an invoice without a rate, and the note says which table it is.
void fkKursNBP(TFaktura& doc, TWynikImportuFakturyKSEF& wynik)
{
    TDateTime dzien = doc.DataSprzedazy() != 0 ? doc.DataSprzedazy()
                      : doc.DataOryginalnejFaktury() != 0 ? doc.DataOryginalnejFaktury()
                                                           : doc.DataWystawienia();
    dzien = std::floor(dzien);
    if (dzien <= 0 || doc.Waluta() == 0)
        return;
    TKursWaluty k;
    for (int wstecz = 1; wstecz <= 7 && k.Kurs.isZero(); ++wstecz)
        PobierzKursWaluty(doc.Waluta(), k, dzien - wstecz, 0);
    if (k.Kurs.isZero())
        return;
    const int idx = IndeksWgKodu(doc.Waluta());
    const int jednostki = qMax(1, JednostkiWaluty(idx));
    doc.SetKurs(Currency::fromUnits(RoundedMulDiv(k.Kurs.units(), 1, jednostki)));
    wynik.Odmowy.removeIf([](const QString& o) { return o.startsWith(QStringLiteral("Faktura w walucie")) && o.contains(QStringLiteral("nie podaje kursu")); });
    wynik.BezKursu = false;
    wynik.Uwagi << QStringLiteral("Faktura w walucie %1 nie podaje kursu: przyjąłem kurs średni NBP %2 z tabeli %3 z dnia %4, "
                                  "ostatniego dnia roboczego przed dniem %5.")
                       .arg(doc.KodWaluty(), CurrToDotText(4, doc.Kurs()), k.TabelaNumer, k.TabelaData, DateTimeText(0, dzien));
}

// Links a correction to every corrected invoice of the file the program holds: the first found
// in its own link, the others after it.
void fkPowiazKorygowane(TFaktura& korekta, const QString& xml, TTypDekretacji d, const QString& nipWystawcy)
{
    QStringList guidy;
    try {
        const TXMLFaktura plik = LoadFakturaXML(xml);
        const TXMLFaList lista = plik.Fa().List(QStringLiteral("DaneFaKorygowanej"));
        for (int i = 0; i < lista.Count(); ++i) {
            const TXMLFaNode k = lista.Items(i);
            const QString numerKSEF = k.Flag(QStringLiteral("NrKSeF")) == 1 ? k.Text(QStringLiteral("NrKSeFFaKorygowanej")) : QString();
            if (TFaktura* f = fkKorygowany(korekta, d, nipWystawcy, numerKSEF, k.Text(QStringLiteral("NrFaKorygowanej"))))
                if (!guidy.contains(f->sGUID()))
                    guidy << f->sGUID();
        }
    } catch (const Exception&) {
    }
    korekta.SetGUID_FakturyKorygowanej(guidy.value(0));
    korekta.SetGUIDyFakturKorygowanych(guidy.mid(1).join(u' '));
}

} // namespace

QString TFakturaKSEF::KrotkiOpis() const
{
    return JoinScalarValues({QStringLiteral("Faktura"), NumerKSEF(), QStringLiteral(" · "), NumerFaktury(), QStringLiteral("od"), Podmiot1nazwa(),
                             Podmiot1nip().isEmpty() ? QString() : QString(QLatin1Char('(') + Podmiot1nip() + QLatin1Char(')'))});
}

TFaktura* TFakturaKSEF::ZnajdzIstniejacyDokument() const
{
    QString klasa;
    TBazaX1* baza = nullptr;
    const TTypDekretacji d = Dekretacja();
    if (!fkCel(d, klasa, baza))
        return nullptr;
    QString numerFa;
    try {
        numerFa = fkPolaXML(TekstXML()).value(QStringLiteral("Fa/P_2"));
    } catch (const Exception&) {
    }
    // A received invoice's seller sits in the contractor block of the purchase or cost
    // document the import made; an own invoice's seller is the sales document's seller.
    const QString nip = Podmiot1nip();
    TFaktura* poNumerze = nullptr;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* f = dynamic_cast<TFaktura*>(baza->GetItem(i));
        if (!f || f->GetUsuniety())
            continue;
        if (!NumerKSEF().isEmpty() && f->NumerFakturyKSEF() == NumerKSEF())
            return f;
        if (!poNumerze && !numerFa.isEmpty()) {
            const bool numer = d == tdSprzedaz ? f->Numer() == numerFa : f->NrObcegoDokumentu() == numerFa;
            const QString nipDok = d == tdSprzedaz ? f->NIPsprzedawcy() : f->NIPnabywcy();
            if (numer && nipDok == nip)
                poNumerze = f;
        }
    }
    return poNumerze;
}

QStringList TFakturaKSEF::PowodyOdmowyImportu() const
{
    QStringList powody;
    const TTypDekretacji d = Dekretacja();
    // Acceptance is asked of received invoices only: an own invoice is a sale by itself.
    if ((d == tdZakup || d == tdKoszt || d == td_) && !ZAKUP() && !KOSZT())
        powody << QStringLiteral("Brak akceptacji tej faktury!");
    if (IGNOR())
        powody << QStringLiteral("Faktura została oznaczona jako niepożądana.");
    if (TFaktura* f = ZnajdzIstniejacyDokument()) {
        QString klasa;
        TBazaX1* baza = nullptr;
        fkCel(d, klasa, baza);
        powody << JoinScalarValues({QStringLiteral("Faktura o takim numerze już istnieje."), f->Numer(), QStringLiteral("z"),
                                    DateTimeText(0, f->DataWystawienia()), QStringLiteral("w"), baza ? baza->GetNazwaWyswietlana() : QString()});
    }
    QHash<QString, QString> p;
    try {
        p = fkPolaXML(TekstXML());
    } catch (const Exception& e) {
        powody << e.Message();
    }
    // A plain or simplified invoice is booked from its rows and its total. An advance, a
    // settlement or a correction may state only its sums per rate (FA(3) gives an advance no
    // rows, and a correction that moves an amount between rates totals nothing): those sums
    // are its positions.
    const int rodzaj = RodzajFaktury(p.value(QStringLiteral("Fa/RodzajFaktury")));
    const bool zwykla = rodzaj == 1 || rodzaj == 7;
    bool sumy = false;
    bool wiersze = false;
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        wiersze = wiersze || it.key().startsWith(QStringLiteral("Fa/FaWiersz/"));
        sumy = sumy || (!zwykla && (it.key().startsWith(QStringLiteral("Fa/P_13_")) || it.key().startsWith(QStringLiteral("Fa/P_14_")))
                        && !fkKwota(it.value()).isZero());
    }
    if (fkKwota(p.value(QStringLiteral("Fa/P_15"))).isZero() && !sumy)
        powody << QStringLiteral("Faktura ma wartość zerową w polu P_15.");
    if (!wiersze && !sumy)
        powody << QStringLiteral("Faktura nie ma żadnej pozycji.");
    if (d == tdSprzedaz) {
        if (!ToMojaFaktura())
            powody << QStringLiteral("To nie jest Twoja faktura.");
    } else if (d == tdZakup || d == tdKoszt) {
        // a developer's debug run may book another company's invoice to try the conversion
        const bool debug = StoreServices().TrybDebug && StoreServices().TrybDebug();
        if (!debug && p.value(QStringLiteral("Podmiot2/DaneIdentyfikacyjne/NIP")) != NIPWlasny())
            powody << QStringLiteral("Faktura nie została wystawiona na Twój numer NIP.");
    } else {
        powody << QStringLiteral("nieokreślony typ");
    }
    return powody;
}

void TFakturaKSEF::SprawdzImport() const
{
    if (!JestXML()) {
        MsgErrorJoin({QStringLiteral("Brakuje danych XML. Nie jest możliwa konwersja faktury!"), fkCrlf, KrotkiOpis()});
        AbortMsg();
    }
    const QStringList powody = PowodyOdmowyImportu();
    if (powody.isEmpty())
        return;
    MsgErrorJoin({QStringLiteral("Nie można użyć faktury"), NumerFaktury(), QStringLiteral("od"), Podmiot1nip(), fkCrlf,
                  powody.join(fkCrlf), fkCrlf, KrotkiOpis()});
    AbortMsg();
}

void TFakturaKSEF::PrzepiszKsiegowanie(TFaktura& Doc) const
{
    for (int i = 0; TWoxList* l = Doc.PozycjeIfAny(); ++i) {
        if (i >= l->Count())
            break;
        if (TTowar* t = Doc.Pozycja(i)) {
            t->SetRodzajKsiazka(TRodzajKsiazka(KsiegKsiazka()));
            t->SetV7(TKsiegowanieVAT7(KsiegVAT()));
            t->SetKsiegowanieZakupu(KsiegZakupu());
        }
    }
}

std::unique_ptr<TFaktura> TFakturaKSEF::UtworzDokument(TTypDekretacji Dekretacja) const
{
    const QString xml = TekstXML();
    if (xml.isEmpty()) {
        MsgErrorJoin({QStringLiteral("Brakuje danych XML. Nie jest możliwa konwersja faktury!"), fkCrlf, KrotkiOpis()});
        AbortMsg();
    }
    QString klasa;
    TBazaX1* baza = nullptr;
    if (!fkCel(Dekretacja, klasa, baza))
        MsgErrorAbortJoin({QStringLiteral("Brakuje odpowiedniej dekretacji faktury.")});
    TWynikImportuFakturyKSEF wynik;
    std::unique_ptr<TFaktura> doc = CreateZXMLKSEF(klasa, Dekretacja, false, wynik, PublishedGUID(), DataNadaniaNumeru(), NumerKSEF(), xml);
    if (!doc)
        AbortMsg();
    // A foreign invoice without any rate is converted at the law's rate: the NBP average rate
    // of the last working day before its sale date.
    if (wynik.BezKursu)
        fkKursNBP(*doc, wynik);
    // A document that is not the invoice would put wrong amounts into the books: nothing is
    // made, and the user is told what the program cannot hold and, where the invoice can be
    // booked with its own amounts, how.
    if (!wynik.Odmowy.isEmpty()) {
        QString powod;
        const bool bezposrednio = Dekretacja != tdSprzedaz && bezposrednieMozliwe(powod, false);
        MsgErrorAbortJoin({QStringLiteral("Nie mogę utworzyć dokumentu z tej faktury: nie odtworzę jej dokładnie."), fkCrlf,
                           wynik.Odmowy.join(fkCrlf), fkCrlf, KrotkiOpis(),
                           bezposrednio ? fkCrlf : QString(),
                           bezposrednio ? QStringLiteral("Możesz ją zaksięgować bezpośrednio, kwotami z faktury: zaznacz „księgowanie "
                                                         "bezpośrednie” w dekretacji.")
                                        : QString()});
    }
    // The file's sums held in another form than its rows: the bookkeeper decides, and the
    // document keeps the note.
    if (!wynik.Uwagi.isEmpty()) {
        if (!MsgAskJoin({QStringLiteral("Tej faktury nie odtworzę wiersz po wierszu, ale dokument będzie miał jej kwoty:"), fkCrlf,
                         wynik.Uwagi.join(fkCrlf), fkCrlf, KrotkiOpis(), fkCrlf,
                         QStringLiteral("Czy przyjąć ją tak? Ta uwaga zostanie zapisana w dokumencie.")}))
            AbortMsg();
        QStringList uwagi;
        if (!doc->Uwagi().isEmpty())
            uwagi << doc->Uwagi();
        uwagi << wynik.Uwagi;
        doc->SetUwagi(uwagi.join(fkCrlf));
    }
    // Like with like: the file's sums are in the invoice's currency, so are the document's.
    TSumy oczekiwane, faktyczne;
    const_cast<TFakturaKSEF*>(this)->Sumy(oczekiwane);
    const TSumyStawekKSEF sumy = SumyStawekKSEF(*doc);
    faktyczne.Netto = sumy.Razem.Netto;
    faktyczne.Vat = sumy.Razem.VAT;
    faktyczne.Brutto = sumy.Razem.Brutto;
    // A file that states its total only (a simplified invoice) says nothing of the net.
    if (oczekiwane.Netto.isZero() && oczekiwane.Vat.isZero())
        oczekiwane.Netto = faktyczne.Netto;
    // A document turned into złoty (rows at several rates) was checked against the file's VAT
    // in złoty by the import; its sums are in another currency than the file's.
    const bool tejWaluty = doc->KodWaluty().compare(kodWaluty().isEmpty() ? QStringLiteral("PLN") : kodWaluty(), Qt::CaseInsensitive) == 0;
    if (tejWaluty && SprawdzKwotyPoImporcie(oczekiwane, faktyczne))
        AbortMsg();
    PrzepiszKsiegowanie(*doc);
    if (doc->Korekta())
        fkPowiazKorygowane(*doc, xml, Dekretacja, Podmiot1nip());
    return doc;
}

void TFakturaKSEF::PokazPowiazanie()
{
    if (TFaktura* d = GetDokumentPowiazany()) {
        d->DrukujRoboczy();
        return;
    }
    // UtworzDokument refuses a record without a decree that makes a document.
    const std::unique_ptr<TFaktura> doc = UtworzDokument(Dekretacja());
    doc->PokazObiekt();
}

std::unique_ptr<TFaktura> TFakturaKSEF::UtworzDokumentZXML(TTypDekretacji Tryb, const QString& Xml, TWynikImportuFakturyKSEF& Wynik,
                                                           TDateTime Data, const QString& NumerKSEF)
{
    if (Xml.isEmpty())
        AbortMsg();
    return CreateZXMLKSEF(QStringLiteral("TFaktura"), Tryb, false, Wynik, QString(), Data, NumerKSEF, Xml);
}

QString TFakturaKSEF::UwagiImportu(const TWynikImportuFakturyKSEF& Wynik)
{
    QStringList uwagi;
    if (!Wynik.Komunikaty.trimmed().isEmpty())
        uwagi << Wynik.Komunikaty.trimmed();
    uwagi << Wynik.Odmowy << Wynik.Uwagi;
    return uwagi.join(fkCrlf);
}

void TFakturaKSEF::PowiazZDokumentem(TFaktura* Doc, bool BezPytania)
{
    if (!Doc)
        return;
    if (!Doc->GUID_FakturyKSEF().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Faktura klasyczna"), Doc->Numer(), QStringLiteral("ma już powiązanie z tą fakturą KSEF!")});
    if (!BezPytania) {
        // The invoice's date and number as its XML writes them; a record without its XML
        // shows its own, so that it can still be linked.
        QString p1 = DateTimeText(0, DataWystawienia()), p2 = NumerFaktury();
        try {
            const QHash<QString, QString> p = fkPolaXML(TekstXML());
            if (!p.isEmpty()) {
                p1 = p.value(QStringLiteral("Fa/P_1"));
                p2 = p.value(QStringLiteral("Fa/P_2"));
            }
        } catch (const Exception&) {
        }
        if (!MsgAskJoin({QStringLiteral("Czy powiązać fakturę KSEF z fakturą klasyczną?"), fkCrlf, QStringLiteral("Faktura KSEF:"), NumerKSEF(),
                         QStringLiteral("z"), p1, WrapInParentheses(p2), fkCrlf, QStringLiteral("Faktura klasyczna:"), Doc->Numer(),
                         QStringLiteral("z"), DateTimeText(0, Doc->DataWystawienia()), WrapInParentheses(Doc->NumerFakturyKSEF())}))
            AbortMsg();
    }
    Lock();
    Doc->Lock();
    try {
        Doc->SetNumerFakturyKSEF(NumerKSEF());
        Doc->SetGUID_FakturyKSEF(sGUID());
        switch (Dekretacja()) {
        case tdSprzedaz: SetGUID_FaSprzedazy(Doc->sGUID()); break;
        case tdZakup: SetGUID_FaZakupowej(Doc->sGUID()); break;
        case tdKoszt: SetGUID_FaKosztowej(Doc->sGUID()); break;
        default: break;
        }
    } catch (...) {
        Doc->Unlock();
        Unlock();
        throw;
    }
    Doc->Unlock();
    Unlock();
}

TFaktura* TFakturaKSEF::GetDokumentPowiazany() const
{
    QString guid;
    TBazaX1* baza = nullptr;
    if (FakturaSprzedazy()) {
        guid = GUID_FaSprzedazy();
        baza = BazaFaktur();
    } else if (KOSZT()) {
        guid = GUID_FaKosztowej();
        baza = BazaKosztow();
    } else if (ZAKUP()) {
        guid = GUID_FaZakupowej();
        baza = BazaZakupow();
    }
    if (guid.isEmpty() || !baza)
        return nullptr;
    return dynamic_cast<TFaktura*>(baza->ZnajdzWgGUIDW(guid, nullptr, false));
}

int TFakturaKSEF::RodzajFaktury(const QString& Text)
{
    static const char* const xml[] = {"VAT", "ZAL", "ROZ", "KOR", "KOR_ZAL", "KOR_ROZ", "UPR"};
    static const char* const meta[] = {"Vat", "Zal", "Roz", "Kor", "KorZal", "KorRoz", "Upr"};
    for (int i = 0; i < 7; ++i)
        if (Text == QLatin1String(xml[i]) || Text == QLatin1String(meta[i]))
            return i + 1;
    return 0;
}

QString TFakturaKSEF::KodRodzajuFaktury(int Kind)
{
    static const char* const xml[] = {"VAT", "ZAL", "ROZ", "KOR", "KOR_ZAL", "KOR_ROZ", "UPR"};
    return Kind >= 1 && Kind <= 7 ? QString::fromLatin1(xml[Kind - 1]) : QString();
}

QString TFakturaKSEF::OpisRodzajuFaktury(int Kind)
{
    switch (Kind) {
    case 1: return QStringLiteral("faktura VAT");
    case 2: return QStringLiteral("faktura zaliczkowa");
    case 3: return QStringLiteral("faktura rozliczeniowa");
    case 4: return QStringLiteral("faktura korygująca");
    case 5: return QStringLiteral("faktura korygująca zaliczkową");
    case 6: return QStringLiteral("faktura korygujaca rozliczeniową");
    case 7: return QStringLiteral("faktura uproszczona");
    default: return QStringLiteral("- nierozpoznany typ faktury");
    }
}

namespace {

// The kind of the invoice as its XML says, refused when it cannot be converted; 0 when the
// user does not want a kind that is converted only in part.
int fkRodzajDoZapisu(const TFakturaKSEF& F)
{
    if (TFaktura* d = F.GetDokumentPowiazany())
        MsgErrorAbortJoin({QStringLiteral("Już jest dokument powiązany!"), fkCrlf, d->GetSkrot()});
    if (!F.JestXML()) {
        MsgErrorJoin({QStringLiteral("Brakuje danych XML. Nie jest możliwa konwersja faktury!"), fkCrlf, F.KrotkiOpis()});
        AbortMsg();
    }
    TMetadaneFakturyRec meta;
    TFakturaKSEF::MetadaneZXML(F.TekstXML(), meta);
    const int rodzaj = meta.OK ? TFakturaKSEF::RodzajFakturyMetadanych(meta.Metadane) : 0;
    if (rodzaj == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie rozpoznałem rodzaju dokumentu z XML. Coś jest nie tak."), fkCrlf, F.NumerKSEF()});
    // Advances, settlements and every correction are built from the file's sums, or refused
    // with what cannot be built: they are asked about as one.
    if ((rodzaj >= 2 && rodzaj <= 6)
        && !MsgAskJoin({QStringLiteral("Czy chcesz zapisać fakturę tego typu?"), fkCrlf, TFakturaKSEF::OpisRodzajuFaktury(rodzaj), fkCrlf,
                        F.NumerKSEF(), fkCrlf, QStringLiteral("Nie zalecamy, bo nie wszystkie opcje mogą zostać przetworzone automatycznie.")}))
        return 0;
    const TTypDekretacji d = F.Dekretacja();
    if (d != tdSprzedaz && d != tdZakup && d != tdKoszt)
        MsgErrorAbortJoin({QStringLiteral("Nie mam prawidłowej dekretacji dla tej faktury."), fkCrlf, F.NumerKSEF(), fkCrlf, F.OpisDekretacji()});
    F.SprawdzImport();
    return rodzaj;
}

} // namespace

void TFakturaKSEF::ZapiszPowiazanie(TTypDekretacji Dekretacja, const QString& GUID)
{
    // A record its window holds would store the link only when the window closes: its version
    // with the link is written now, in the unit of the document it links to.
    const bool wEdycji = IsLocked();
    Lock();
    try {
        switch (Dekretacja) {
        case tdSprzedaz: SetGUID_FaSprzedazy(GUID); break;
        case tdZakup: SetGUID_FaZakupowej(GUID); break;
        case tdKoszt: SetGUID_FaKosztowej(GUID); break;
        default: break;
        }
        if (TBazaX1* b = wEdycji ? GetBazaX1() : nullptr) {
            b->ZapiszObiekt(this);
            if (IsInRegisteredStore())
                ZapiszDoSQL(0, true, true);
        }
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

TFaktura* TFakturaKSEF::ZapiszJakoDokumentBezEdycji()
{
    if (fkRodzajDoZapisu(*this) == 0)
        return nullptr;
    const TTypDekretacji d = Dekretacja();
    std::unique_ptr<TFaktura> doc = UtworzDokument(d);
    QString klasa;
    TBazaX1* baza = nullptr;
    fkCel(d, klasa, baza);
    TFaktura* zapisany = doc.get();
    // The document carries the record's number and GUID from the import; the record's link
    // field is what is left. The document and the link are one unit: a file that refuses
    // either keeps neither, and the record can be converted again.
    TTransakcjaBaz zapis;
    baza->DodajObiekt(doc.release(), true);
    ZapiszPowiazanie(d, zapisany->sGUID());
    return zapis.Zatwierdz() ? zapisany : nullptr;
}

bool TFakturaKSEF::ZapiszJakoDokument()
{
    const int rodzaj = fkRodzajDoZapisu(*this);
    if (rodzaj == 0)
        return false;
    const TTypDekretacji d = Dekretacja();
    // A purchase or cost document is taken into its store through its editor; without one
    // the store would take nothing and the user would not know why, so it is said up front.
    if ((d == tdZakup && !ZakupyKosztyHooks.OknoZakupu) || (d == tdKoszt && !ZakupyKosztyHooks.OknoKosztu))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę otworzyć okienka edycji"),
                           d == tdZakup ? QStringLiteral("faktury zakupu.") : QStringLiteral("faktury kosztowej."), fkCrlf,
                           QStringLiteral("Dokument powiązany nie został utworzony."), fkCrlf, KrotkiOpis()});
    QString pytanie, rada;
    const QString nieZmieniaj =
        QStringLiteral("Nie poprawiaj niczego, jeśli dane są prawidłowe. Dane w księgach powinny być zgodne z tym, co jest w KSEF.");
    switch (d) {
    case tdSprzedaz:
        pytanie = QStringLiteral("Czy chcesz zapisać tę fakturę KSEF w swoich fakturach sprzedaży?");
        rada = nieZmieniaj;
        break;
    case tdZakup:
        pytanie = QStringLiteral("Czy chcesz zapisać tę fakturę KSEF do zakupów?");
        rada = QStringLiteral("Możesz usunąć pozycje, których nie chcesz ująć jako zakupy. ") + nieZmieniaj;
        break;
    default:
        pytanie = QStringLiteral("Czy chcesz zapisać tę fakturę KSEF do kosztów?");
        rada = QStringLiteral("Możesz usunąć pozycje, których nie chcesz ująć jako koszt. ") + nieZmieniaj;
        break;
    }
    if (!MsgAskJoin({pytanie, fkCrlf, QStringLiteral("rodzaj faktury:"), OpisRodzajuFaktury(rodzaj), fkCrlf, KrotkiOpis(), fkCrlf,
                     QStringLiteral("Utworzę powiązania według metadanych tej faktury."), fkCrlf, rada, fkCrlf,
                     QStringLiteral("W okienku edycyjnym możesz jeszcze anulować tę operację.")}))
        return false;
    std::unique_ptr<TFaktura> doc = UtworzDokument(d);
    QString klasa;
    TBazaX1* baza = nullptr;
    fkCel(d, klasa, baza);
    const QString guid = doc->sGUID();
    // The document is edited first. Then it, what its editor decided for other stores (stock
    // movements) and this record's link to it are stored as one unit: a file that refuses any
    // of them keeps none (the store says why, once), and the record can be converted again.
    TZapisRazem razem(*doc);
    // The sales editor belongs to a later area and comes through its hook; purchase and cost
    // documents open their own editor.
    const bool zaakceptowany = d == tdSprzedaz && FakturaKSEFHooks.EdytorFakturySprzedazy
                                   ? FakturaKSEFHooks.EdytorFakturySprzedazy(*doc)
                                   : doc->Edytuj();
    if (!zaakceptowany)
        return false;
    TTransakcjaBaz zapis;
    if (baza->DodajZapisany(doc.get()))
        doc.release();
    razem.Zapisz();
    // After a refusal the record is left as it is: nothing of the unit is kept anyway.
    if (!zapis.Nieudana())
        ZapiszPowiazanie(d, guid);
    return zapis.Zatwierdz();
}

// ---- Checks against metadata ----

namespace {

void fkRoznica(QString& uwagi, int& ile, const QString& nazwa, const QString& a, const QString& b)
{
    uwagi += (uwagi.isEmpty() ? QString() : QStringLiteral("\r\n"))
             + JoinScalarValues({QString(nazwa + QLatin1Char(':')), a, QStringLiteral("(faktura)"), QStringLiteral("vs."), b, QStringLiteral("(metadane)")});
    ++ile;
}

void fkTekst(QString& uwagi, int& ile, const QString& nazwa, const QString& a, const QString& b)
{
    if (!SameTextEx(OnlyAlnum(a, false), OnlyAlnum(b, false)))
        fkRoznica(uwagi, ile, nazwa, a, b);
}

void fkPieniadze(QString& uwagi, int& ile, const QString& nazwa, Currency a, Currency b)
{
    if (a != b)
        fkRoznica(uwagi, ile, nazwa, NumberText(2, false, QChar(), a.toDouble()), NumberText(2, false, QChar(), b.toDouble()));
}

void fkData(QString& uwagi, int& ile, const QString& nazwa, TDateTime a, TDateTime b)
{
    if (DateTimeText(0, a) != DateTimeText(0, b))
        fkRoznica(uwagi, ile, nazwa, DateTimeText(8, a), DateTimeText(8, b));
}

} // namespace

void TFakturaKSEF::MetadaneZXML(const QString& Xml, TMetadaneFakturyRec& Rec)
{
    Rec = TMetadaneFakturyRec();
    if (Xml.isEmpty())
        return;
    try {
        // Read as an FA(3) invoice: another document (another root or namespace) is an error,
        // not an invoice without metadata.
        const TXMLFaktura doc = LoadFakturaXML(Xml);
        const TXMLFaNode fa = doc.Fa();
        const TXMLFaNode p1 = doc.Podmiot1().Node(QStringLiteral("DaneIdentyfikacyjne"));
        const TXMLFaNode p2 = doc.Podmiot2().Node(QStringLiteral("DaneIdentyfikacyjne"));
        const auto kwota = [&fa](const QString& k) { return fkKwota(fa.Text(k)); };
        TMetadaneFaktury& m = Rec.Metadane;
        m.NumerFa = fa.Text(QStringLiteral("P_2"));
        m.DataWystawienia = ISOToDateTime(fa.Text(QStringLiteral("P_1")));
        m.NipSprzedawcy = p1.Text(QStringLiteral("NIP"));
        m.Sprzedawca = p1.Text(QStringLiteral("Nazwa"));
        const QString nip = p2.Text(QStringLiteral("NIP"));
        const QString nrVatUE = p2.Text(QStringLiteral("NrVatUE"));
        const QString ue = p2.Text(QStringLiteral("KodUE")) + nrVatUE;
        const QString nrID = p2.Text(QStringLiteral("NrID"));
        if (!nip.isEmpty() && SprawdzNIP(nip, false)) {
            Rec.TypIdNabywcy = 1;
            m.IdNabywcy = nip;
        } else if (!nrVatUE.isEmpty() && SprawdzNIPUE(ue).Poprawny) {
            Rec.TypIdNabywcy = 2;
            m.IdNabywcy = ue;
        } else if (!nrID.isEmpty()) {
            Rec.TypIdNabywcy = 3;
            m.IdNabywcy = p2.Text(QStringLiteral("KodKraju")) + nrID;
        } else {
            Rec.TypIdNabywcy = 4;
        }
        m.Nabywca = p2.Text(QStringLiteral("Nazwa"));
        for (const char* k : {"P_13_1", "P_13_2", "P_13_3", "P_13_4", "P_13_5", "P_13_6_1", "P_13_6_2", "P_13_6_3", "P_13_7", "P_13_8",
                              "P_13_9", "P_13_10", "P_13_11"})
            m.Netto += kwota(QString::fromLatin1(k));
        m.Waluta = fa.Text(QStringLiteral("KodWaluty"));
        const bool pln = m.Waluta == QLatin1String("PLN");
        for (const char* k : {"P_14_1", "P_14_2", "P_14_3", "P_14_4"})
            m.Vat += kwota(QString::fromLatin1(k) + (pln ? QString() : QStringLiteral("W")));
        m.Vat += kwota(QStringLiteral("P_14_5"));
        m.Vat = RoundMoney(m.Vat);
        m.Brutto = kwota(QStringLiteral("P_15"));
        Rec.TypFaktury = fa.Text(QStringLiteral("RodzajFaktury"));
        const TXMLFaNode kod = doc.Naglowek().Node(QStringLiteral("KodFormularza"));
        Rec.KodSystemowy = kod.Attribute(QStringLiteral("kodSystemowy"));
        Rec.WersjaSchemy = kod.Attribute(QStringLiteral("wersjaSchemy"));
        Rec.KodFormularza = Rec.KodSystemowy.startsWith(QLatin1String("FA ")) ? QStringLiteral("FA") : QString();
        Rec.Samofakturowanie = fa.Node(QStringLiteral("Adnotacje")).Text(QStringLiteral("P_17")) == QLatin1String("1");
        const TXMLFaNode zalacznik = doc.Zalacznik();
        Rec.MaZalacznik = zalacznik.Istnieje() && zalacznik.AsList().Count() > 0;
        m.TypIdNabywcy = Rec.TypIdNabywcy;
        m.TypFaktury = Rec.TypFaktury;
        m.KodSystemowy = Rec.KodSystemowy;
        m.WersjaSchemy = Rec.WersjaSchemy;
        m.KodFormularza = Rec.KodFormularza;
        m.Samofakturowanie = Rec.Samofakturowanie;
        m.MaZalacznik = Rec.MaZalacznik;
        Rec.OK = true;
    } catch (const Exception& e) {
        Rec.Blad = e.Message();
    } catch (const std::exception& e) {
        Rec.Blad = QString::fromUtf8(e.what());
    }
}

bool TFakturaKSEF::SprawdzZgodnosc(const TMetadaneFaktury& M, QString& Uwagi, bool ZKsef) const
{
    Uwagi.clear();
    int ile = 0;
    if (ZKsef) {
        if (!NumerKSEF().isEmpty() && !M.NumerKSEF.isEmpty()) {
            fkTekst(Uwagi, ile, QStringLiteral("numer KSEF"), NumerKSEF(), M.NumerKSEF);
        } else {
            Uwagi += (Uwagi.isEmpty() ? QString() : QStringLiteral("\r\n")) + QStringLiteral("Brak wymaganego numeru KSEF");
            ++ile;
        }
        fkData(Uwagi, ile, QStringLiteral("data wysłania do KSEF"), GetDateTime(1), M.DataWyslania);
        fkData(Uwagi, ile, QStringLiteral("data nadania numeru KSEF"), GetDateTime(2), M.DataNumeruKSEF);
        fkData(Uwagi, ile, QStringLiteral("data wodowskazu KSEF"), GetDateTime(3), M.DataWodowskazu);
    }
    fkTekst(Uwagi, ile, QStringLiteral("NIP Podmiot1"), Podmiot1nip(), M.NipSprzedawcy);
    fkTekst(Uwagi, ile, QStringLiteral("numer faktury"), NumerFaktury(), M.NumerFa);
    fkData(Uwagi, ile, QStringLiteral("data wystawienia"), DataWystawienia(), M.DataWystawienia);
    fkTekst(Uwagi, ile, QStringLiteral("typ faktury"), typFaktury(), M.TypFaktury);
    fkTekst(Uwagi, ile, QStringLiteral("ID Podmiot2"), Podmiot2id(), M.IdNabywcy);
    fkPieniadze(Uwagi, ile, QStringLiteral("wartość netto"), Netto(), M.Netto);
    fkPieniadze(Uwagi, ile, QStringLiteral("wartość brutto"), Brutto(), M.Brutto);
    fkTekst(Uwagi, ile, QStringLiteral("kod waluty"), kodWaluty(), M.Waluta);
    fkPieniadze(Uwagi, ile, QStringLiteral("kwota VAT w PLN"), VATPLN(), M.Vat);
    fkTekst(Uwagi, ile, QStringLiteral("kod schemy"), schema(), M.KodFormularza);
    return ile == 0;
}

void TFakturaKSEF::UsunPowiazania(bool UsunDokument)
{
    TFaktura* d = GetDokumentPowiazany();
    const QString notka = !d ? QStringLiteral("nie ma dokumentu powiązanego")
                             : UsunDokument ? QStringLiteral("OZNACZĘ DOKUMENT POWIĄZANY JAKO USUNIĘTY")
                                            : QStringLiteral("pozostawię dokument powiązany bez zmian");
    if (!MsgAskJoin({QStringLiteral("Czy wyczyścić powiązania i dekretacje tej faktury?"), fkCrlf,
                     QStringLiteral("Trzeba będzie wykonać te czynności na nowo."), fkCrlf, KrotkiOpis(), fkCrlf, notka, fkCrlf,
                     OpisPowiazania(), fkCrlf, GUID_FaSprzedazy(), GUID_FaZakupowej(), GUID_FaKosztowej()},
                    true))
        AbortMsg();
    if (d) {
        d->SetGUID_FakturyKSEF(QString());
        if (UsunDokument)
            d->SetUsuniety(true);
    }
    Lock();
    try {
        SetZAKUP(false);
        SetKOSZT(false);
        SetGUID_FaSprzedazy(QString());
        SetGUID_FaZakupowej(QString());
        SetGUID_FaKosztowej(QString());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TFakturaKSEF::Sumy(TSumy& Totals)
{
    Totals = TSumy();
    QHash<QString, QString> p;
    try {
        const QString xml = TekstXML();
        if (!xml.isEmpty())
            p = fkPolaXML(xml);
    } catch (const Exception&) {
        p.clear();
    }
    if (p.isEmpty()) {
        Totals.Netto = Netto();
        Totals.Brutto = Brutto();
        Totals.Vat = Brutto() - Netto();
        return;
    }
    for (const char* k : {"P_13_1", "P_13_2", "P_13_3", "P_13_4", "P_13_5", "P_13_6_1", "P_13_6_2", "P_13_6_3", "P_13_7", "P_13_8",
                          "P_13_9", "P_13_10", "P_13_11"})
        Totals.Netto += fkKwota(p.value(QStringLiteral("Fa/") + QLatin1String(k)));
    for (const char* k : {"P_14_1", "P_14_2", "P_14_3", "P_14_4", "P_14_5"})
        Totals.Vat += fkKwota(p.value(QStringLiteral("Fa/") + QLatin1String(k)));
    Totals.Brutto = Totals.Netto + Totals.Vat;
    // A simplified invoice may state its total alone.
    if (Totals.Netto.isZero() && Totals.Vat.isZero())
        Totals.Brutto = fkKwota(p.value(QStringLiteral("Fa/P_15")));
}

bool TFakturaKSEF::SprawdzKwotyPoImporcie(const TSumy& O, const TSumy& F)
{
    if (O.Netto == F.Netto && O.Brutto == F.Brutto)
        return false;
    return !MsgAskJoin({QStringLiteral("Wykryłem rozbieżność kwoty przy imporcie. Czy chcesz kontynuować?"), fkCrlf,
                        QStringLiteral("Oczekiwałem: netto"), CurrToDotText(2, O.Netto), QStringLiteral(" · "), QStringLiteral("brutto"),
                        CurrToDotText(2, O.Brutto), fkCrlf, QStringLiteral("- po imporcie: netto"), CurrToDotText(2, F.Netto),
                        QStringLiteral(" · "), QStringLiteral("brutto"), CurrToDotText(2, F.Brutto), fkCrlf,
                        QStringLiteral("Rozbieżność może wynikać z nietypowej konstrukcji faktury lub zaokrągleń matematycznych.")},
                       true);
}
