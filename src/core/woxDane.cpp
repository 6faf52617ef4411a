#include "core/woxDane.h"

#include "core/woxClasses.h"
#include "core/woxDaneTeksty.h"
#include "core/woxJoin.h"

#include <algorithm>
#include <atomic>

TUslugiIdentyfikatorow UslugiIdentyfikatorow;
std::function<QString(const QString& account)> OpisBankuKonta;
std::function<void(const QString& nip, TRozpoznajBialaLista& result)> RozpoznajBialaListaProc;
std::function<void(const QString& nip, quint16 flags, TRegonResult& result)> PobierzDaneRegonProc;
std::function<bool(TDane* dane, int arg1, int arg2)> EdytujDaneTDaneProc;
std::function<TWybranyKontrahent(const QString& search, int flags)> WybierzKontrahentaProc;

const QString& TTekstyDanych::operator[](int pole) const
{
    static const QString pusty;
    const auto it = std::lower_bound(pola_.begin(), pola_.end(), pole, [](const Pole& p, int nr) { return p.nr < nr; });
    return it != pola_.end() && it->nr == pole ? it->tekst : pusty;
}

bool TTekstyDanych::ustaw(int pole, const QString& tekst)
{
    const auto it = std::lower_bound(pola_.begin(), pola_.end(), pole, [](const Pole& p, int nr) { return p.nr < nr; });
    const bool jest = it != pola_.end() && it->nr == pole;
    if (tekst.isEmpty()) {
        if (!jest)
            return false;
        pola_.erase(it);
        return true;
    }
    if (jest) {
        if (it->tekst == tekst)
            return false;
        it->tekst = tekst;
        return true;
    }
    pola_.insert(it, Pole{quint8(pole), tekst});
    return true;
}

bool TTekstyDanych::operator==(const TTekstyDanych& inne) const
{
    return std::equal(pola_.begin(), pola_.end(), inne.pola_.begin(), inne.pola_.end(),
                      [](const Pole& a, const Pole& b) { return a.nr == b.nr && a.tekst == b.tekst; });
}

WOX_DEFINE_CLASS(TDane,
    WOX_PROP(ID, ID, SetID),
    WOX_PROP(zwrot, zwrot, Setzwrot),
    WOX_PROP(Imie, Imie, SetImie),
    WOX_PROP(Nazwisko, Nazwisko, SetNazwisko),
    WOX_PROP(Firma, Firma, SetFirma),
    WOX_PROP(Dzial, Dzial, SetDzial),
    WOX_PROP(Adres, Adres, SetAdres),
    WOX_PROP(DopisekAdresu, DopisekAdresu, SetDopisekAdresu),
    WOX_PROP(Kod, Kod, SetKod),
    WOX_PROP(Miasto, Miasto, SetMiasto),
    WOX_PROP(Teryt, Teryt, SetTeryt),
    WOX_PROP(Gmina, Gmina, SetGmina),
    WOX_PROP(Powiat, Powiat, SetPowiat),
    WOX_PROP(Wojewodztwo, Wojewodztwo, SetWojewodztwo),
    WOX_PROP(Kraj, Kraj, SetKraj),
    WOX_PROP(InnyOdbiorca, InnyOdbiorca, SetInnyOdbiorca),
    WOX_PROP(AdresWysylki, AdresWysylki, SetAdresWysylki),
    WOX_PROP(KodWysylki, KodWysylki, SetKodWysylki),
    WOX_PROP(MiastoWysylki, MiastoWysylki, SetMiastoWysylki),
    WOX_PROP(KrajWysylki, KrajWysylki, SetKrajWysylki),
    WOX_PROP(UrzadSkarbowy_PIT, UrzadSkarbowy_PIT, SetUrzadSkarbowy_PIT),
    WOX_PROP(UrzadSkarbowy_VAT, UrzadSkarbowy_VAT, SetUrzadSkarbowy_VAT),
    WOX_PROP(MiejsceDzialalnosci, MiejsceDzialalnosci, SetMiejsceDzialalnosci),
    WOX_PROP(RodzajDzialalnosci, RodzajDzialalnosci, SetRodzajDzialalnosci),
    WOX_PROP(KontaktDlaUrzedu, KontaktDlaUrzedu, SetKontaktDlaUrzedu),
    WOX_PROP(EmailDlaUrzedu, EmailDlaUrzedu, SetEmailDlaUrzedu),
    WOX_PROP(Pelnomocnik, Pelnomocnik, SetPelnomocnik),
    WOX_PROP(KodUrzedu_PIT, KodUrzedu_PIT, SetKodUrzedu_PIT),
    WOX_PROP(KodUrzedu_VAT, KodUrzedu_VAT, SetKodUrzedu_VAT),
    WOX_PROP(Ulica, Ulica, SetUlica),
    WOX_PROP(NrDomu, NrDomu, SetNrDomu),
    WOX_PROP(NrLokalu, NrLokalu, SetNrLokalu),
    WOX_PROP(Poczta, Poczta, SetPoczta),
    WOX_PROP(NIP, NIP, SetNIP),
    WOX_PROP(EndPointID, EndPointID, SetEndPointID),
    WOX_PROP(Regon, Regon, SetRegon),
    WOX_PROP(BDO, BDO, SetBDO),
    WOX_PROP(PESEL, PESEL, SetPESEL),
    WOX_PROP(Paszport, Paszport, SetPaszport),
    WOX_PROP(Samochod, Samochod, SetSamochod),
    WOX_PROP(Dowod, Dowod, SetDowod),
    WOX_PROP(DowodWystawca, DowodWystawca, SetDowodWystawca),
    WOX_PROP(DowodDataW, DowodDataW, SetDowodDataW),
    WOX_PROP(DowodWaznyDo, DowodWaznyDo, SetDowodWaznyDo),
    WOX_PROP(Prawko, Prawko, SetPrawko),
    WOX_PROP(PrawkoKategoria, PrawkoKategoria, SetPrawkoKategoria),
    WOX_PROP(PrawkoDataWaznosci, PrawkoDataWaznosci, SetPrawkoDataWaznosci),
    WOX_PROP(KRS, KRS, SetKRS),
    WOX_PROP(PKD, PKD, SetPKD),
    WOX_PROP(GTU, GTU, SetGTU),
    WOX_PROP(email, email, Setemail),
    WOX_PROP(www, www, Setwww),
    WOX_PROP(telefon, telefon, Settelefon),
    WOX_PROP(faks, faks, Setfaks),
    WOX_PROP(komorka, komorka, Setkomorka),
    WOX_PROP(InneKontoDoWplat, InneKontoDoWplat, SetInneKontoDoWplat),
    WOX_PROP(Handlowiec, Handlowiec, SetHandlowiec),
    WOX_PROP(Grupa, Grupa, SetGrupa),
    WOX_DATE(DataUrodzenia, DataUrodzenia, SetDataUrodzenia),
    WOX_PROP(Rabat, Rabat, SetRabat),
    WOX_PROP(TerminPlatnosci, TerminPlatnosci, SetTerminPlatnosci),
    WOX_PROP(Cena2, Cena2, SetCena2),
    WOX_PROP(Cena3, Cena3, SetCena3),
    WOX_PROP(Przelew, Przelew, SetPrzelew),
    WOX_PROP(Gotowka, Gotowka, SetGotowka),
    WOX_PROP(OsobaFizyczna, OsobaFizyczna, SetOsobaFizyczna),
    WOX_PROP_RO(Puste, Puste),
    WOX_PROP_RO(Nazwa, Nazwa),
    WOX_PROP_RO(AdresKodMiasto, AdresKodMiasto),
    WOX_PROP_RO(AdresWysKodMiasto, AdresWysKodMiasto),
    WOX_PROP_RO(NazwiskoImie, NazwiskoImie),
    WOX_PROP_RO(ImieNazwisko, ImieNazwisko),
    WOX_PROP_RO(Telefony, Telefony),
    WOX_PROP(Konto, Konto, SetKonto),
    WOX_PROP(DrugieKonto, DrugieKonto, SetDrugieKonto),
    WOX_PROP(TrzecieKonto, TrzecieKonto, SetTrzecieKonto),
    WOX_PROP(exIBAN, exIBAN, SetexIBAN),
    WOX_PROP(OpisKonta, OpisKonta, SetOpisKonta),
    WOX_PROP(OpisDrugiegoKonta, OpisDrugiegoKonta, SetOpisDrugiegoKonta),
    WOX_PROP(OpisTrzeciegoKonta, OpisTrzeciegoKonta, SetOpisTrzeciegoKonta),
    WOX_PROP_RO(Bank, Bank),
    WOX_PROP_RO(DrugiBank, DrugiBank),
    WOX_PROP_RO(TrzeciBank, TrzeciBank),
    WOX_PROP_RO(InnyBankDoWplat, InnyBankDoWplat),
    WOX_PROP(SWIFT, SWIFT, SetSWIFT),
    WOX_PROP_RO(TIN, TIN),
    WOX_PROP_RO(ISO, ISO),
    WOX_PROP(Podmiot_idWew, Podmiot_idWew, SetPodmiot_idWew),
    WOX_PROP(Podmiot1, Podmiot1, SetPodmiot1),
    WOX_PROP(Podmiot2, Podmiot2, SetPodmiot2),
    WOX_PROP(Podmiot3, Podmiot3, SetPodmiot3),
    WOX_PROP(JST, JST, SetJST),
    WOX_PROP(GV, GV, SetGV),
    WOX_PROP(Podmiot3_Rola, Podmiot3_Rola, SetPodmiot3_Rola),
    WOX_PROP(Podmiot3_InnaRola, Podmiot3_InnaRola, SetPodmiot3_InnaRola),
    WOX_PROP(Podmiot3_OpisRoli, Podmiot3_OpisRoli, SetPodmiot3_OpisRoli),
    WOX_PROP_RO(OpisTypuID, OpisTypuID))

namespace {

std::atomic<qint64> daneInstances{0};

// Blanks and control characters count as nothing.
bool daneIsBlank(const QString& s)
{
    for (QChar c : s)
        if (c > QLatin1Char(' '))
            return false;
    return true;
}

QString daneDigits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

bool daneNipValid(const QString& nip, bool raw)
{
    return UslugiIdentyfikatorow.SprawdzNIP && UslugiIdentyfikatorow.SprawdzNIP(nip, raw);
}

bool daneSplitEu(const QString& nip, QString& prefix, QString& number)
{
    prefix.clear();
    number.clear();
    return UslugiIdentyfikatorow.RozdzielNIPUE && UslugiIdentyfikatorow.RozdzielNIPUE(nip, prefix, number);
}

QString daneBankName(const QString& account)
{
    if (account.isEmpty() || !OpisBankuKonta)
        return {};
    return OpisBankuKonta(account);
}

// The text fields the emptiness test looks at; the identifier, office codes, KSeF fields and
// the rest do not make a party.
constexpr TDane::TPoleTekstu daneContentFields[] = {
    TDane::dt_zwrot, TDane::dt_Imie, TDane::dt_Nazwisko, TDane::dt_Firma, TDane::dt_Dzial, TDane::dt_Adres,
    TDane::dt_Kod, TDane::dt_Miasto, TDane::dt_Kraj, TDane::dt_InnyOdbiorca, TDane::dt_DopisekAdresu,
    TDane::dt_AdresWysylki, TDane::dt_KodWysylki, TDane::dt_MiastoWysylki, TDane::dt_KrajWysylki,
    TDane::dt_MiejsceDzialalnosci, TDane::dt_RodzajDzialalnosci, TDane::dt_UrzadSkarbowy_PIT,
    TDane::dt_UrzadSkarbowy_VAT, TDane::dt_KontaktDlaUrzedu, TDane::dt_EmailDlaUrzedu, TDane::dt_Pelnomocnik,
    TDane::dt_Konto, TDane::dt_DrugieKonto, TDane::dt_TrzecieKonto, TDane::dt_SWIFT, TDane::dt_exIBAN,
    TDane::dt_email, TDane::dt_telefon, TDane::dt_komorka, TDane::dt_www, TDane::dt_faks, TDane::dt_NIP,
    TDane::dt_PESEL, TDane::dt_Regon, TDane::dt_KRS, TDane::dt_PKD, TDane::dt_GTU, TDane::dt_Paszport,
    TDane::dt_Dowod, TDane::dt_DowodWystawca, TDane::dt_DowodDataW, TDane::dt_DowodWaznyDo, TDane::dt_Samochod,
    TDane::dt_Prawko, TDane::dt_PrawkoKategoria, TDane::dt_PrawkoDataWaznosci, TDane::dt_Handlowiec,
    TDane::dt_Grupa, TDane::dt_Ulica, TDane::dt_NrDomu, TDane::dt_NrLokalu, TDane::dt_Poczta, TDane::dt_Powiat,
    TDane::dt_Gmina, TDane::dt_Wojewodztwo, TDane::dt_Teryt,
};
static_assert(std::size(daneContentFields) == 57);

QString daneAddressLine(const QString& adres, const QString& kod, const QString& miasto)
{
    return JoinValues(QStringLiteral(", "), {adres, JoinValues(QStringLiteral(" "), {kod, miasto})});
}

} // namespace

TDane::TDane(int mode, TwoxSimpleObject* owner) : TWoxBaseObject(1, owner)
{
    Q_UNUSED(mode);
    ++daneInstances;
}

TDane::~TDane() { --daneInstances; }

qint64 TDane::InstanceCount() { return daneInstances.load(); }

std::unique_ptr<TDane> TDane::CreateCopy(const TDane* source, TwoxSimpleObject* owner)
{
    auto dane = std::make_unique<TDane>(owner);
    dane->CopyFrom(source);
    return dane;
}

std::unique_ptr<TDane> TDane::CreateFromRegon(const TRegonDane& regon, TwoxSimpleObject* owner)
{
    auto dane = std::make_unique<TDane>(owner);
    dane->WczytajZRegon(regon);
    return dane;
}

void TDane::ReplaceCopy(std::unique_ptr<TDane>& field, const TDane* source, bool noModify, TwoxSimpleObject* owner)
{
    if (source && field.get() == source)
        return;
    try {
        field = CreateCopy(source, owner);
        if (!noModify)
            if (auto* base = dynamic_cast<TWoxBaseObject*>(owner))
                base->SetModified(true);
    } catch (...) {
        // a failed copy leaves the field as far as it got
    }
}

void TDane::clearAll()
{
    teksty_.wyczysc();
    flagi_.fill(false);
    dataUrodzenia_ = 0;
    rabat_ = Currency();
    terminPlatnosci_ = 0;
    podmiot3Rola_ = 0;
}

void TDane::CopyFrom(const TDane* source)
{
    if (source == this)
        return;
    if (!source) {
        clearAll();
        return;
    }
    teksty_ = source->teksty_;
    flagi_ = source->flagi_;
    dataUrodzenia_ = source->dataUrodzenia_;
    rabat_ = source->rabat_;
    terminPlatnosci_ = source->terminPlatnosci_;
    podmiot3Rola_ = source->podmiot3Rola_;
}

void TDane::AssignFrom(const TWoxBaseObject& source)
{
    if (auto* dane = dynamic_cast<const TDane*>(&source))
        CopyFrom(dane);
    else
        TWoxBaseObject::AssignFrom(source);
}

bool TDane::RowneDane(const TDane& other) const
{
    return teksty_ == other.teksty_ && flagi_ == other.flagi_ && dataUrodzenia_ == other.dataUrodzenia_ &&
           rabat_ == other.rabat_ && terminPlatnosci_ == other.terminPlatnosci_ && podmiot3Rola_ == other.podmiot3Rola_;
}

void TDane::SetDataUrodzenia(TDateTime v)
{
    setField(dataUrodzenia_, v);
}

void TDane::SetRabat(Currency v)
{
    setField(rabat_, v);
}

void TDane::SetTerminPlatnosci(int v)
{
    setField(terminPlatnosci_, v);
}

void TDane::SetPodmiot3_Rola(int v)
{
    if (v >= 0 && v <= 11)
        setField(podmiot3Rola_, v);
}

bool TDane::Puste() const
{
    for (TPoleTekstu pole : daneContentFields)
        if (!daneIsBlank(teksty_[pole]))
            return false;
    return true;
}

QString TDane::Nazwa() const
{
    QString name = Firma();
    if (name.isEmpty())
        name = JoinValues(QStringLiteral(" "), {Nazwisko().trimmed(), Imie().trimmed()});
    name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return name;
}

QString TDane::AdresKodMiasto() const { return daneAddressLine(Adres(), Kod(), Miasto()); }

QString TDane::AdresWysKodMiasto() const { return daneAddressLine(AdresWysylki(), KodWysylki(), MiastoWysylki()); }

QString TDane::NazwiskoImie() const { return JoinValues(QStringLiteral(" "), {Nazwisko(), Imie()}); }

QString TDane::ImieNazwisko() const { return JoinValues(QStringLiteral(" "), {Imie(), Nazwisko()}); }

QString TDane::Telefony() const { return JoinValues(QStringLiteral(" "), {telefon(), komorka()}); }

QString TDane::Bank() const { return daneBankName(Konto()); }
QString TDane::DrugiBank() const { return daneBankName(DrugieKonto()); }
QString TDane::TrzeciBank() const { return daneBankName(TrzecieKonto()); }
QString TDane::InnyBankDoWplat() const { return daneBankName(InneKontoDoWplat()); }

QString TDane::TIN() const
{
    QString prefix, number;
    if (daneSplitEu(NIP(), prefix, number))
        return prefix + number;
    return {};
}

QString TDane::ISO() const
{
    if (daneNipValid(NIP(), false))
        return QStringLiteral("PL");
    QString prefix, number;
    if (daneSplitEu(NIP(), prefix, number))
        return prefix;
    return {};
}

int TDane::TypID() const
{
    if (NIP().isEmpty())
        return 4;
    if (daneNipValid(NIP(), true))
        return Podmiot_idWew().isEmpty() ? 0 : 1;
    QString prefix, number;
    if (daneSplitEu(NIP(), prefix, number) && UslugiIdentyfikatorow.JestPrefiksemUE &&
        UslugiIdentyfikatorow.JestPrefiksemUE(prefix))
        return 2;
    return 3;
}

QString TDane::OpisTypuID() const
{
    switch (TypID()) {
    case 0: return QStringLiteral("numer NIP");
    case 1: return QStringLiteral("IdWew KSEF");
    case 2: return QStringLiteral("ID VAT UE");
    case 3: return QStringLiteral("ID VAT poza UE");
    case 4: return QStringLiteral("bez ID");
    default: return QStringLiteral("nieznany");
    }
}

bool TDane::MaKonto(const QString& account) const
{
    const QString wanted = daneDigits(account);
    if (wanted.isEmpty())
        return false;
    for (const QString& own : {Konto(), DrugieKonto(), TrzecieKonto(), InneKontoDoWplat()})
        if (daneDigits(own) == wanted)
            return true;
    return false;
}

QString TDane::NipLubRegon() const { return NIP().isEmpty() ? Regon() : NIP(); }

QString TDane::KodyKSeF() const
{
    // Nothing at all for a party without KSeF data, so a plain party keeps its short record.
    const bool any = Podmiot1() || Podmiot2() || Podmiot3() || JST() || GV() || Podmiot3_InnaRola() ||
                     !Podmiot_idWew().isEmpty() || !Podmiot3_OpisRoli().isEmpty() || Podmiot3_Rola() != 0;
    if (!any)
        return {};
    const QChar sep(0xA0);
    auto oneLine = [sep](QString v) {
        v.replace(QStringLiteral("\r\n"), QString(sep));
        v.replace(QLatin1Char('\r'), sep);
        v.replace(QLatin1Char('\n'), sep);
        return v;
    };
    QStringList pairs;
    auto add = [&](const char* name, const QString& value) {
        if (!value.isEmpty())
            pairs << QString::fromLatin1(name) + QLatin1Char('=') + oneLine(value);
    };
    add("P1", Podmiot1() ? QStringLiteral("1") : QString());
    add("P2", Podmiot2() ? QStringLiteral("2") : QString());
    add("P3", Podmiot3() ? QStringLiteral("3") : QString());
    add("JST", JST() ? QStringLiteral("j") : QString());
    add("GV", GV() ? QStringLiteral("g") : QString());
    add("ID", Podmiot_idWew());
    add("R", QString::number(Podmiot3_Rola()));
    add("iR", Podmiot3_InnaRola() ? QStringLiteral("i") : QString());
    add("oR", Podmiot3_OpisRoli());
    return pairs.join(sep);
}

void TDane::UstawKodyKSeF(const QString& text) { ustawKodyKSeF(text, true); }

void TDane::ustawKodyKSeF(const QString& text, bool counted)
{
    QString p1, p2, p3, jst, gv, id, r, ir, opis;
    QString normalized = text;
    normalized.replace(QLatin1Char('\r'), QChar(0xA0));
    normalized.replace(QLatin1Char('\n'), QChar(0xA0));
    for (const QString& pair : normalized.split(QChar(0xA0), Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? pair : pair.left(eq);
        const QString value = eq < 0 ? QString() : pair.mid(eq + 1);
        auto is = [&name](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (is("P1")) p1 = value;
        else if (is("P2")) p2 = value;
        else if (is("P3")) p3 = value;
        else if (is("JST")) jst = value;
        else if (is("GV")) gv = value;
        else if (is("ID")) id = value;
        else if (is("R")) r = value;
        else if (is("iR")) ir = value;
        else if (is("oR")) opis = value;
    }
    bool ok = false;
    int role = r.trimmed().toInt(&ok);
    // No range check here: a stored role is taken as it stands.
    if (!ok)
        role = 0;
    const bool changed = flagi_[df_Podmiot1] != (p1 == u"1") || flagi_[df_Podmiot2] != (p2 == u"2") ||
                         flagi_[df_Podmiot3] != (p3 == u"3") || flagi_[df_JST] != (jst == u"j") ||
                         flagi_[df_GV] != (gv == u"g") || flagi_[df_Podmiot3_InnaRola] != (ir == u"i") ||
                         teksty_[dt_Podmiot_idWew] != id || teksty_[dt_Podmiot3_OpisRoli] != opis ||
                         podmiot3Rola_ != role;
    flagi_[df_Podmiot1] = p1 == u"1";
    flagi_[df_Podmiot2] = p2 == u"2";
    flagi_[df_Podmiot3] = p3 == u"3";
    flagi_[df_JST] = jst == u"j";
    flagi_[df_GV] = gv == u"g";
    flagi_[df_Podmiot3_InnaRola] = ir == u"i";
    teksty_.ustaw(dt_Podmiot_idWew, id);
    teksty_.ustaw(dt_Podmiot3_OpisRoli, opis);
    podmiot3Rola_ = role;
    if (changed && counted)
        SetModified(true);
}

void TDane::WczytajZRegon(const TRegonDane& regon)
{
    Lock();
    try {
        for (TPoleTekstu pole :
             {dt_DaneGUID, dt_ID, dt_zwrot, dt_NazwaDodatkowa, dt_Dzial, dt_DopisekAdresu, dt_InnyOdbiorca,
              dt_AdresWysylki, dt_KodWysylki, dt_MiastoWysylki, dt_KrajWysylki, dt_UrzadSkarbowy_PIT,
              dt_UrzadSkarbowy_VAT, dt_KodUrzedu_PIT, dt_KodUrzedu_VAT, dt_MiejsceDzialalnosci,
              dt_RodzajDzialalnosci, dt_KontaktDlaUrzedu, dt_EmailDlaUrzedu, dt_Pelnomocnik, dt_Konto,
              dt_DrugieKonto, dt_TrzecieKonto, dt_OpisKonta, dt_OpisDrugiegoKonta, dt_OpisTrzeciegoKonta,
              dt_EndPointID, dt_SWIFT, dt_Podmiot_idWew, dt_Podmiot3_OpisRoli, dt_exIBAN, dt_BDO, dt_PESEL,
              dt_Paszport, dt_Samochod, dt_Dowod, dt_DowodWystawca, dt_DowodDataW, dt_DowodWaznyDo, dt_Prawko,
              dt_PrawkoKategoria, dt_PrawkoDataWaznosci, dt_GTU, dt_faks, dt_komorka, dt_InneKontoDoWplat,
              dt_Handlowiec, dt_Grupa})
            teksty_.ustaw(pole, QString());
        flagi_.fill(false);
        podmiot3Rola_ = 0;
        dataUrodzenia_ = 0;
        rabat_ = Currency();
        terminPlatnosci_ = 0;

        SetFirma(regon.Nazwa.isEmpty() ? regon.NazwaKrotka : regon.Nazwa);
        SetNIP(regon.NIP);
        SetNazwisko(regon.Nazwisko);
        SetImie(regon.Imie);
        SetRegon(regon.Regon);
        SetUlica(regon.Ulica);
        SetNrDomu(regon.Numer);
        SetNrLokalu(regon.Lokal);
        SetAdres(regon.Adres);
        SetKod(regon.Kod);
        SetMiasto(regon.Miasto);
        SetPoczta(regon.Poczta);
        SetGmina(regon.Gmina);
        SetPowiat(regon.Powiat);
        SetWojewodztwo(regon.Wojewodztwo);
        SetKraj(regon.Kraj);
        Settelefon(regon.Telefon);
        Setemail(regon.Email);
        Setwww(regon.WWW);
        Setfaks(QString());
        SetPKD(regon.PKD);
        SetKRS(regon.KRS);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

TDane::TZapytania& TDane::zapytania()
{
    if (!zapytania_)
        zapytania_ = std::make_unique<TZapytania>();
    return *zapytania_;
}

void TDane::SprawdzBialaLista(TRozpoznajBialaLista& result)
{
    TZapytania& z = zapytania();
    if (!z.bialaListaZapytana && daneNipValid(NIP(), false)) {
        z.bialaListaZapytana = true;
        if (RozpoznajBialaListaProc)
            RozpoznajBialaListaProc(NIP(), z.bialaLista);
    }
    result = z.bialaLista;
}

void TDane::SprawdzRegon(TRegonResult& result)
{
    TZapytania& z = zapytania();
    if (!z.regonZapytany && daneNipValid(NIP(), false)) {
        z.regonZapytany = true;
        if (PobierzDaneRegonProc)
            PobierzDaneRegonProc(NIP(), 40, z.regon);
    }
    result = z.regon;
}

void TDane::markOwnerChanged()
{
    if (auto* owner = dynamic_cast<TWoxBaseObject*>(Owner()))
        owner->SetModified(true);
}

bool TDane::Edytuj() { return EdytujZ(0, 0); }

bool TDane::EdytujZ(int arg1, int arg2)
{
    if (!EdytujDaneTDaneProc || !EdytujDaneTDaneProc(this, arg1, arg2))
        return false;
    markOwnerChanged();
    return true;
}

bool TDane::WybierzZKontrahentow(const QString& text)
{
    if (!WybierzKontrahentaProc)
        return false;
    const TWybranyKontrahent chosen = WybierzKontrahentaProc(text, 0);
    if (!chosen.Znaleziony)
        return false;
    CopyFrom(chosen.Dane);
    return true;
}

QString TDane::GetClassTitle() const
{
    return TWoxBaseObject::GetClassTitle() + QStringLiteral(", ") + Wizytowka(0);
}

void ZarejestrujKlaseDane()
{
    ZarejestrujKlaseWBazach(TDane::StaticClass(), DaneClassId, TwoxTypBazySet());
}
