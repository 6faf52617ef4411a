#include "registers/woxdef_Waluty.h"

#include "core/WoxFiles.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "mail/woxChilkat.h"
#include "registers/woxSerwisyOnline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace {

struct WalutaWiersz {
    const char16_t* symbol;
    const char16_t* nazwa;
    const char16_t* kraj;
    int numer;
    int kodIso;
    int kodKraju;
    int jednostki;
};

// Currency numbers are stored in documents: they stay exactly as listed.
const WalutaWiersz walutyTabela[IloscWalut] = {
    {u"PLN", u"złoty polski", u"Polska", 0, 985, 616, 1},
    {u"CZK", u"korona czeska", u"Czechy", 2, 203, 203, 1},
    {u"DKK", u"korona duńska", u"Dania", 3, 208, 208, 1},
    {u"NOK", u"korona norweska", u"Norwegia", 13, 578, 578, 1},
    {u"CHF", u"frank szwajcarski", u"Szwajcaria", 17, 756, 756, 1},
    {u"SEK", u"korona szwedzka", u"Szwecja", 18, 752, 752, 1},
    {u"HUF", u"forint węgierski", u"Węgry", 19, 348, 348, 100},
    {u"GBP", u"funt brytyjski", u"Wielka Brytania", 20, 826, 826, 1},
    {u"EUR", u"euro europejskie", u"Unia Europejska", 22, 978, 918, 1},
    {u"UAH", u"hrywna ukraińska", u"Ukraina", 36, 980, 804, 1},
    {u"ISK", u"korona islandzka", u"Islandia", 40, 352, 352, 100},
    {u"RON", u"lej rumuński", u"Rumunia", 42, 946, 642, 1},
    {u"BGN", u"lew bułgarski", u"Bułgaria", 43, 975, 100, 1},
    {u"JPY", u"jen japoński", u"Japonia", 10, 392, 392, 100},
    {u"USD", u"dolar amerykański", u"USA", 16, 840, 840, 1},
    {u"CNY", u"juan chiński renmimbi", u"Chiny", 51, 156, 156, 1},
    {u"TRY", u"lira turecka", u"Turcja", 44, 949, 792, 1},
    {u"XDR", u"SDR rozliczeniowy", u"-", 23, 960, 0, 1},
};

const WalutaWiersz* walutyWiersz(int i)
{
    return i >= 0 && i < IloscWalut ? &walutyTabela[i] : nullptr;
}

// A decimal text with a point as a count of 10^-8 (enough for NBP's six decimals); false
// when it is not a number.
bool walutyDziesietne(const QString& text, int64_t& e8)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    bool neg = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        ++i;
    }
    int64_t whole = 0, frac = 0;
    int fracDigits = 0, digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (point)
                return false;
            point = true;
        } else if (c.isDigit()) {
            ++digits;
            if (!point) {
                if (whole > 100000000000LL)
                    return false;
                whole = whole * 10 + c.digitValue();
            } else if (fracDigits < 8) {
                frac = frac * 10 + c.digitValue();
                ++fracDigits;
            }
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    for (int k = fracDigits; k < 8; ++k)
        frac *= 10;
    e8 = whole * 100000000LL + frac;
    if (neg)
        e8 = -e8;
    return true;
}

// The value of the first line named Name (without regard to case).
QString walutyWartosc(const QStringList& lines, const QString& name)
{
    for (const QString& l : lines) {
        const int eq = l.indexOf(QLatin1Char('='));
        if (eq > 0 && l.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return l.mid(eq + 1);
    }
    return QString();
}

// The table owns its entries: they live for the run and go with the table at exit.
struct TabelaWalut {
    std::vector<TWaluta*> lista;
    ~TabelaWalut()
    {
        for (TWaluta* w : lista)
            delete w;
    }
};

std::vector<TWaluta*>& walutyLista()
{
    static TabelaWalut tabela;
    return tabela.lista;
}

} // namespace

// ---- Table columns ----

int JednostkiWaluty(int Indeks) { return Indeks == 6 || Indeks == 10 || Indeks == 13 ? 100 : 1; }
int NumerWaluty(int Indeks) { const auto* w = walutyWiersz(Indeks); return w ? w->numer : 0; }
int KodISOWaluty(int Indeks) { const auto* w = walutyWiersz(Indeks); return w ? w->kodIso : 0; }
int KodKrajuWaluty(int Indeks) { const auto* w = walutyWiersz(Indeks); return w ? w->kodKraju : 0; }
QString NazwaWaluty(int Indeks) { const auto* w = walutyWiersz(Indeks); return w ? QString::fromUtf16(w->nazwa) : QString(); }
QString SymbolWaluty(int Indeks) { const auto* w = walutyWiersz(Indeks); return w ? QString::fromUtf16(w->symbol) : QString(); }
QString KrajWaluty(int Indeks) { const auto* w = walutyWiersz(Indeks); return w ? QString::fromUtf16(w->kraj) : QString(); }

int IndeksWgKodu(int Kod)
{
    if (Kod == 0)
        return 0;
    for (int i = 0; i < IloscWalut; ++i)
        if (walutyTabela[i].numer == Kod || walutyTabela[i].kodIso == Kod || walutyTabela[i].kodKraju == Kod)
            return i;
    return 0;
}

int IndeksWgSymbolu(const QString& Symbol)
{
    for (int i = 0; i < IloscWalut; ++i)
        if (SymbolWaluty(i) == Symbol)
            return i;
    MsgErrorAbortJoin({QStringLiteral("Nieznany kod waluty"), Symbol});
}

void WypelnijListeWalut(TCustomWoxStrings& Strings)
{
    Strings.Clear();
    for (int i = 0; i < IloscWalut; ++i)
        Strings.AddObject(SymbolWaluty(i) + QLatin1Char(' ') + NazwaWaluty(i), nullptr, NumerWaluty(i));
}

// ---- TWaluta ----

TWaluta::TWaluta(int Indeks) { Inicjuj(Indeks); }

void TWaluta::Inicjuj(int Indeks_)
{
    Indeks = quint8(Indeks_);
    KodKraju = KodKrajuWaluty(Indeks_);
    Numer = NumerWaluty(Indeks_);
    KodISO = KodISOWaluty(Indeks_);
    Jednostki = JednostkiWaluty(Indeks_);
    Kraj = KrajWaluty(Indeks_);
    Nazwa = NazwaWaluty(Indeks_);
    Symbol = SymbolWaluty(Indeks_);
}

const std::vector<TWaluta*>& Waluty()
{
    auto& lista = walutyLista();
    if (lista.empty()) {
        for (int i = 0; i < IloscWalut; ++i)
            lista.push_back(new TWaluta(i));
    }
    return lista;
}

Currency TWaluta::GetKurs(TDateTime Day)
{
    TKursWaluty k;
    PobierzKursWaluty(Numer, k, Day == 0 ? Date() : Day, 0.5);
    return k.Kurs;
}

Currency TWaluta::GetKursDnia(TDateTime Day)
{
    TKursWaluty k;
    PobierzKursWaluty(Numer, k, PrevWorkingDay(Day == 0 ? Date() : Day), 0.5);
    return k.Kurs;
}

Currency TWaluta::Przelicz(int DoNumeru, Currency* KursZ, Currency* KursDo, Currency Amount)
{
    return PrzeliczWalute(Numer, DoNumeru, KursZ, KursDo, Amount);
}

Currency TWaluta::PrzeliczNaPLN(Currency Amount) { return Przelicz(0, nullptr, nullptr, Amount); }

TWaluta* TWaluta::WgKodu(int Kod)
{
    const int i = IndeksWgKodu(Kod);
    const auto& t = Waluty();
    if (i < 0 || i >= int(t.size()))
        MsgErrorAbortJoin({QStringLiteral("Nie znaleziono waluty o podanym kodzie."), QStringLiteral("\r\n"), Kod});
    return t[size_t(i)];
}

TWaluta* TWaluta::WgNumeru(quint8 Indeks)
{
    const auto& t = Waluty();
    if (Indeks >= t.size())
        MsgErrorAbortJoin({QStringLiteral("Nie znaleziono waluty o podanym kodzie TT."), QStringLiteral("\r\n"), int(Indeks)});
    return t[Indeks];
}

TWoxGlyph TWaluta::GetGlyphFlagi() const { return CountryFlagGlyph(Kraj); }

QString TWaluta::TekstKwoty(Currency Amount) const { return FormatAmount(RoundMoney(Amount), 2, true) + QLatin1Char(' ') + Symbol; }

QString TWaluta::TekstKwotyDokladnej(Currency Amount) const
{
    const int64_t u = Amount.units();
    if (u % 100 == 0)
        return TekstKwoty(Amount);
    return FormatAmount(Amount, u % 10 == 0 ? 3 : 4, true) + QLatin1Char(' ') + Symbol;
}

// ---- Rates ----

QString ExchangeRatesFolder() { return CurrencyFolder(); }

QString PlikKursowDnia(TDateTime Day) { return ExchangeRatesFolder() + FormatDatePL(QStringLiteral("yyyy-mm-dd"), Day) + QStringLiteral(".txt"); }

QString TabelaKursowZNBP(const QByteArray& Json, TDateTime Stamp)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(Json, &err);
    if (err.error != QJsonParseError::NoError)
        return QString();
    // The tables query answers with an array of tables; the single-currency one with an object.
    const QJsonObject t = doc.isArray() ? doc.array().at(0).toObject() : doc.object();
    const QJsonArray rates = t.value(QStringLiteral("rates")).toArray();
    const QString no = t.value(QStringLiteral("no")).toString();
    const QString day = t.value(QStringLiteral("effectiveDate")).toString();
    if (rates.isEmpty() || no.isEmpty() || day.isEmpty())
        return QString();
    QStringList lines;
    lines << QStringLiteral("tabela-numer=") + no << QStringLiteral("tabela-data=") + day;
    for (const QJsonValue& r : rates) {
        const QJsonObject o = r.toObject();
        const QString code = o.value(QStringLiteral("code")).toString().trimmed().toUpper();
        const QJsonValue mid = o.value(QStringLiteral("mid"));
        // Only letter codes and numbers: a peer's text must not add lines of its own.
        bool letters = code.size() == 3;
        for (QChar c : code)
            letters = letters && c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        if (!letters || !mid.isDouble())
            continue;
        lines << code + QLatin1Char('=') + QString::number(mid.toDouble(), 'g', 12) + QLatin1Char('\t')
                     + o.value(QStringLiteral("currency")).toString().simplified();
    }
    lines << QStringLiteral("-cache-stamp=") + DateTimeToISO(1, Stamp);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

namespace {
// The rates service address that last gave no answer at all, and when.
QString kursyUnreachableAddress;
QElapsedTimer kursyUnreachableSince;
} // namespace

void PobierzKursWaluty(int Numer, TKursWaluty& Kurs, TDateTime Day, double Pause)
{
    Kurs = TKursWaluty();
    if (Numer == 0)
        return;
    const TDateTime now = Now();
    const TDateTime today = Date();
    if (Day == 0)
        Day = today;
    Day = std::floor(Day);
    if (Day > today || (Day == today && now - today < 12.5 / 24.0))
        return;
    const QString dayText = FormatDatePL(QStringLiteral("yyyy-mm-dd"), Day);
    QString plik;
    try {
        plik = PlikKursowDnia(Day);
        const QFileInfo fi(plik);
        const TDateTime written = fi.exists() ? FileWriteTime(plik) : 0;
        const bool staleToday = Day == today && std::floor(written) == today && HourOfTime(written) < 13;
        if (fi.exists() && fi.size() >= 256 && !staleToday) {
            Kurs.Pobrano = written;
            Kurs.ZPliku = true;
        } else if (kursyUnreachableAddress != AdresKursowWalut() || !kursyUnreachableSince.isValid()
                   || kursyUnreachableSince.hasExpired(60000)) {
            TKursorZajety kursor;
            QElapsedTimer timer;
            timer.start();
            TWoxStrings headers;
            headers.Add(QStringLiteral("Accept=application/json"));
            const QString url = AdresKursowWalut() + QStringLiteral("/api/exchangerates/tables/A/") + dayText
                + QStringLiteral("/?format=json");
            TServerFileStamp a;
            TWoxChilkat::WyslijGET(url, QString(), 0, &headers, a);
            Kurs.Pobrano = Now();
            QString body;
            QString blad;
            bool dostarczono = false;
            if (a.Ok) {
                body = TabelaKursowZNBP(a.Tresc.toUtf8(), a.Data != 0 ? a.Data : Kurs.Pobrano);
                dostarczono = !body.isEmpty();
                if (!dostarczono)
                    blad = QStringLiteral("Serwis kursów walut przysłał odpowiedź w nieznanym formacie.");
            } else {
                blad = a.Tresc.left(200).simplified();
                body = QStringLiteral("-err=") + blad + QStringLiteral("\r\n");
            }
            body += QStringLiteral("-total-ms=") + QString::number(timer.elapsed()) + QStringLiteral("\r\n");
            body += QStringLiteral("-api-code=") + QString::number(a.Status) + QStringLiteral("\r\n");
            if (dostarczono && !WriteTextFile(plik, body))
                throw Exception(QStringLiteral("Nie można zapisać pliku."));
            // no answer at all: the days after this one are not asked for a minute, so a list
            // over a month without network does not freeze the window for each day
            const bool bezOdpowiedzi = !a.Ok && (a.Status == 0 || a.Status >= 590);
            if (bezOdpowiedzi) {
                kursyUnreachableAddress = AdresKursowWalut();
                kursyUnreachableSince.start();
            } else {
                kursyUnreachableSince.invalidate();
            }
            if (!bezOdpowiedzi)
                PauzaSerwisu(Pause);
            if (!dostarczono) {
                // No table on a day without one (404) is no fault worth a message; an answer the
                // service gave as OK shows nothing either: the rate stays empty, the log says why.
                if (a.Status == 404)
                    WriteLogLine(QStringLiteral("Brak tabeli kursów NBP na dzień ") + dayText);
                else if (a.Ok)
                    WriteLogLine(QStringLiteral("Pobranie kursów walut na dzień ") + dayText + QStringLiteral(" nie było możliwe: ") + blad);
                else
                    TWoxChilkat::ZglosProblemOdpowiedzi(QStringLiteral("Pobranie kursów walut na dzień ") + dayText, a,
                                                        false, blad);
                Kurs.Err = blad;
                Kurs.ApiCode = a.Status;
                return;
            }
        } else {
            Kurs.Err = QStringLiteral("Serwis kursów walut nie odpowiada.");
            return;
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        MsgBoxJoin({QStringLiteral("Zapisanie kursu walut na dzień"), dayText, QStringLiteral("nie było możliwe."),
                    QStringLiteral("\r\n"), plik, QStringLiteral("\r\n"), ex ? ex->Message() : QString::fromUtf8(e.what())},
                   mkError);
        return;
    }

    const QStringList lines = LoadTextFile(plik).split(QRegularExpression(QStringLiteral("\r\n|\n")));
    Kurs.TabelaNumer = walutyWartosc(lines, QStringLiteral("tabela-numer"));
    Kurs.TabelaData = walutyWartosc(lines, QStringLiteral("tabela-data"));
    Kurs.Err = walutyWartosc(lines, QStringLiteral("-err"));
    const int idx = IndeksWgKodu(Numer);
    QString v = walutyWartosc(lines, SymbolWaluty(idx).toUpper());
    const int tab = v.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        v = v.left(tab);
    int64_t e8 = 0;
    if (!walutyDziesietne(v, e8) || e8 == 0)
        return;
    Kurs.Kurs = Currency::fromUnits(RoundedMulDiv(e8, JednostkiWaluty(idx), 10000));
    if (Kurs.Kurs.isZero())
        return;
    Kurs.Data = Day;
    Kurs.Waluta = Numer;
    Kurs.ApiCode = walutyWartosc(lines, QStringLiteral("-api-code")).trimmed().toInt();
    Kurs.CacheStamp = ISOToDateTime(walutyWartosc(lines, QStringLiteral("-cache-stamp")).trimmed());
    Kurs.TotalMs = walutyWartosc(lines, QStringLiteral("-total-ms")).trimmed().toLongLong();
}

Currency KursWalutyNaDzien(int Numer, TDateTime Day)
{
    TKursWaluty k;
    PobierzKursWaluty(Numer, k, Day == 0 ? Date() : Day, 0.5);
    return k.Kurs;
}

Currency PrzeliczKwote(Currency Amount, Currency KursZ, Currency KursDo)
{
    if (KursDo.isZero())
        return Currency();
    try {
        return RoundMoney(Currency::fromUnits(RoundedMulDiv(Amount.units(), KursZ.units(), KursDo.units())));
    } catch (...) {
        return Currency();
    }
}

Currency PrzeliczWalute(int ZNumeru, int DoNumeru, Currency* KursZ, Currency* KursDo, Currency Amount)
{
    if (KursZ)
        *KursZ = Currency();
    if (KursDo)
        *KursDo = Currency();
    if (ZNumeru < 0 || DoNumeru < 0)
        return Currency();
    auto perUnit = [](int numer) {
        if (numer == 0)
            return Currency::fromInt(1);
        const int idx = IndeksWgKodu(numer);
        const Currency k = KursWalutyNaDzien(numer, 0);
        return Currency::fromUnits(RoundedMulDiv(k.units(), 1, JednostkiWaluty(idx)));
    };
    const Currency z = perUnit(ZNumeru);
    if (z.isZero())
        return Currency();
    const Currency d = perUnit(DoNumeru);
    if (d.isZero())
        return Currency();
    if (KursZ)
        *KursZ = z;
    if (KursDo)
        *KursDo = d;
    return PrzeliczKwote(Amount, z, d);
}

QString LiczbaKursu(Currency Kurs)
{
    return FormatAmount(Kurs, ExactDecimals(Kurs, 0), false);
}

void ZainstalujWaluty()
{
    Waluty();
    SetCurrencyTextHook([](int CurrencyNo, Currency amount, bool Exact) {
        TWaluta* w = Waluty()[size_t(IndeksWgKodu(CurrencyNo))];
        return Exact ? w->TekstKwotyDokladnej(amount) : w->TekstKwoty(amount);
    });
}

TWaluta* TWalutaRekordu::Waluta(int numer) const
{
    if (!waluta_ || numer_ != numer) {
        waluta_ = TWaluta::WgKodu(numer);
        numer_ = numer;
    }
    return waluta_;
}

TWaluta* TWalutaRekordu::Zmien(const QString& kod)
{
    if (!waluta_)
        return nullptr;
    waluta_ = TWaluta::WgNumeru(quint8(IndeksWgSymbolu(kod)));
    numer_ = waluta_->Numer;
    return waluta_;
}
