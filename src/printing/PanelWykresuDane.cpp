#include "printing/PanelWykresuDane.h"

#include "printing/ChartJS.h"

#include "core/WoxFiles.h"
#include "core/woxBaseObject.h"
#include "core/woxUtils.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaBazowa.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "documents/woxZamowienia.h"
#include "platform/Folders.h"
#include "store/WoxList.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {

Currency pwKwota(const TObject& o, const QString& nazwa)
{
    const QVariant v = WartoscRekordu(o, nazwa);
    return v.canConvert<Currency>() ? v.value<Currency>() : Currency();
}

bool pwKorygowany(const TObject& o)
{
    return WartoscRekordu(o, QStringLiteral("_Korygowany")).toBool() || WartoscRekordu(o, QStringLiteral("Korygowany")).toBool();
}

// The page files of this run; other runs' and other users' files are theirs.
QSet<QString>& pwPliki()
{
    static QSet<QString> pliki;
    return pliki;
}

const char* const pwDomyslne =
    "// Fonts and colours shared by the program's chart pages.\n"
    "if (typeof Chart !== 'undefined') {\n"
    "  Chart.defaults.font.family = 'Segoe UI, sans-serif';\n"
    "  Chart.defaults.font.size = 11;\n"
    "  Chart.defaults.color = '#333333';\n"
    "}\n";
const char* const pwOpcje =
    "// The legend beside the bars and thousands written the Polish way.\n"
    "if (typeof chart !== 'undefined') {\n"
    "  chart.options.plugins.legend.position = 'right';\n"
    "  chart.options.locale = 'pl-PL';\n"
    "  chart.update();\n"
    "}\n";

void pwZapiszSkrypt(const QString& nazwa, const char* tekst)
{
    const QString plik = FolderWykresow() + QStringLiteral("apka/js/") + nazwa;
    QFile f(plik);
    if (f.exists() && f.size() == qint64(qstrlen(tekst)))
        return;
    QDir().mkpath(QFileInfo(plik).absolutePath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(tekst);
}

} // namespace

QStringList TDanePaneluWykresu::NazwySerii(int Rodzaj)
{
    switch (Rodzaj) {
    case 0: case 1: return {QStringLiteral("netto"), QStringLiteral("vat")};
    case 2: return {QStringLiteral("przyszło"), QStringLiteral("wyszło")};
    case 3: return {QStringLiteral("zapłacone"), QStringLiteral("nieopłacone"), QStringLiteral("odsetki")};
    case 4: return {QStringLiteral("kwota")};
    case 5: return {QStringLiteral("przychód miesiąca"), QStringLiteral("koszty miesiąca"), QStringLiteral("ZUS społeczne"),
                    QStringLiteral("składka zdrowotna"), QStringLiteral("zaliczka do zapłaty")};
    case 6: return {QStringLiteral("20%"), QStringLiteral("17%"), QStringLiteral("15%"), QStringLiteral("14%"),
                    QStringLiteral("12,5%"), QStringLiteral("12%"), QStringLiteral("10%"), QStringLiteral("8,5%"),
                    QStringLiteral("5,5%"), QStringLiteral("3%"), QStringLiteral("odliczenia od przychodu")};
    case 7: return {QStringLiteral("należny od sprzedaży"), QStringLiteral("naliczony od pozostałych zakupów"),
                    QStringLiteral("naliczony od zakupów środków trwałych")};
    case 8: return {QStringLiteral("emerytalne"), QStringLiteral("rentowe"), QStringLiteral("chorobowe"), QStringLiteral("wypadkowe"),
                    QStringLiteral("Fundusz Pracy"), QStringLiteral("zdrowotne")};
    case 9: return {QStringLiteral("do PIT"), QStringLiteral("do VAT"), QStringLiteral("NKUP")};
    case 10: case 11: return {QStringLiteral("części"), QStringLiteral("usługi")};
    case 12: return {QStringLiteral("zrealizowane"), QStringLiteral("niezrealizowane")};
    case 13: return {QStringLiteral("zaakceptowane"), QStringLiteral("zamówienie"), QStringLiteral("faktura"),
                     QStringLiteral("oczekujące na akceptację"), QStringLiteral("po terminie")};
    case 14: return {QStringLiteral("faktura"), QStringLiteral("zamówienie"), QStringLiteral("zrealizowana"),
                     QStringLiteral("oczekująca"), QStringLiteral("po terminie")};
    case 15: return {QStringLiteral("wpłaty"), QStringLiteral("wypłaty")};
    case 16: return {QStringLiteral("netto"), QStringLiteral("ZZP"), QStringLiteral("fundusze")};
    case 17: return {QStringLiteral("wypłata"), QStringLiteral("składki społeczne"), QStringLiteral("składka zdrowotna"),
                     QStringLiteral("zaliczka na podatek"), QStringLiteral("PPK pracownika"), QStringLiteral("ZUS firmy"),
                     QStringLiteral("PPK firmy")};
    }
    return {};
}

QStringList TDanePaneluWykresu::Kolory(int Rodzaj)
{
    const QString zolty = QStringLiteral("#FFD64A"), zielony = QStringLiteral("#769300"), seledyn = QStringLiteral("#B9D05B"),
                  czerwony = QStringLiteral("#CB3F1A"), niebieski = QStringLiteral("#2072AE"), blekit = QStringLiteral("#C5E6FE"),
                  szary = QStringLiteral("#EFEFEF"), jasny = QStringLiteral("#F2F2F2");
    switch (Rodzaj) {
    case 0: case 1: return {niebieski, blekit};
    case 2: return {zielony, czerwony};
    case 3: return {zielony, czerwony, zolty};
    case 4: return {niebieski};
    case 5: return {zielony, czerwony, niebieski, blekit, seledyn};
    case 6: return {zolty, zielony, seledyn, czerwony, niebieski, blekit, szary, zielony, seledyn, czerwony, niebieski};
    case 7: return {blekit, zielony, seledyn};
    case 8: return {zielony, seledyn, niebieski, blekit, szary, czerwony};
    case 9: return {seledyn, blekit, zolty};
    case 10: case 11: return {zielony, QStringLiteral("#E0EAB5")};
    case 12: return {niebieski, zolty};
    case 13: case 14: return {niebieski, zielony, zielony, zolty, jasny};
    case 15: return {zielony, czerwony};
    case 16: return {niebieski, blekit, seledyn};
    case 17: return {zielony, niebieski, blekit, seledyn, jasny, QStringLiteral("#F9F9F9"), jasny};
    }
    return {};
}

void TDanePaneluWykresu::UstawRodzaj(int Rodzaj)
{
    rodzaj_ = Rodzaj;
    Serie.clear();
}

void TDanePaneluWykresu::Wyczysc(int Kubelki)
{
    Serie.clear();
    for (const QString& n : NazwySerii(rodzaj_)) {
        TSumaWykresu s;
        s.Nazwa = n;
        s.Kwoty = QVector<Currency>(std::max(0, Kubelki));
        Serie << s;
    }
}

void TDanePaneluWykresu::dodaj(int seria, int kubelek, Currency kwota)
{
    if (seria >= 0 && seria < Serie.size() && kubelek >= 0 && kubelek < Serie[seria].Kwoty.size())
        Serie[seria].Kwoty[kubelek] += kwota;
}

void TDanePaneluWykresu::DodajObiekt(TWoxBaseObject* Obiekt, int b)
{
    if (!Obiekt || Serie.isEmpty() || b < 0 || b >= Serie[0].Kwoty.size())
        return;
    const TObject& o = *Obiekt;
    auto kl = [&](const char* nazwa) { return JestKlasyONazwie(o, QString::fromLatin1(nazwa)); };
    auto kw = [&](const char* nazwa) { return pwKwota(o, QString::fromLatin1(nazwa)); };
    auto* f = dynamic_cast<TFaktura*>(Obiekt);
    switch (rodzaj_) {
    case 0:
        if (f) {
            dodaj(0, b, f->Netto());
            dodaj(1, b, f->VAT());
        }
        break;
    case 2:
        if (f && kl("TFaMagazynowa")) {
            switch (f->KierunekMagazynowy()) {
            case 1: dodaj(1, b, -f->Netto()); break;
            case 2: dodaj(0, b, f->Netto()); break;
            case 3:
                dodaj(0, b, f->Netto());
                dodaj(1, b, -f->Netto());
                break;
            }
        }
        break;
    case 3:
        if (f) {
            dodaj(0, b, f->GetJuzZaplacono());
            dodaj(1, b, -f->GetDoZaplaty());
            dodaj(2, b, -kw("OdsetkiZaZwloke"));
        }
        break;
    case 4:
        if (kl("TPrzelew"))
            dodaj(0, b, kw("Kwota"));
        break;
    case 5:
        if (kl("TMiesiacKsiazka") && !pwKorygowany(o)) {
            dodaj(0, b, kw("PrzychodMiesiaca"));
            dodaj(1, b, -kw("KosztyMiesiaca"));
            dodaj(2, b, -kw("ZUSspoleczne"));
            dodaj(3, b, -(kw("ZUSzdrowotne") + kw("NoweZdrowotne")));
            dodaj(4, b, -kw("ZaliczkaDoZaplaty"));
        }
        break;
    case 6:
        if (kl("TMiesiacRyczalt") && !pwKorygowany(o)) {
            const char* const stawki[] = {"Przychod_Ryczalt20", "Przychod_Ryczalt17", "Przychod_Ryczalt15", "Przychod_Ryczalt14",
                                          "Przychod_Ryczalt125", "Przychod_Ryczalt120", "Przychod_Ryczalt10", "Przychod_Ryczalt85",
                                          "Przychod_Ryczalt55", "Przychod_Ryczalt30"};
            for (int i = 0; i < 10; ++i)
                dodaj(i, b, kw(stawki[i]));
            dodaj(10, b, -kw("OdliczonoOdPrzychodu"));
        }
        break;
    case 7:
        if (kl("TMiesiacVAT") && !pwKorygowany(o)) {
            dodaj(0, b, kw("k38_RazemPodatekNalezny"));
            dodaj(1, b, -kw("k43_ZakupyTowaryPozostaleVAT"));
            dodaj(2, b, -kw("k41_ZakupySrodkiTrwaleVAT"));
        }
        break;
    case 8:
        if (kl("TSkladkiZUS")) {
            const char* const skladki[] = {"Emerytalne", "Rentowe", "Chorobowe", "Wypadkowe", "FunduszPracy", "Zdrowotne"};
            for (int i = 0; i < 6; ++i)
                dodaj(i, b, kw(skladki[i]));
        }
        break;
    case 9:
        // a cost counts as its own columns do: what goes to the book, the VAT that may be
        // deducted, and the rest of its gross as not booked
        if (f && kl("TFaKosztowa")) {
            Currency doPIT, doVAT;
            for (int i = 0; i < f->IlePozycji(); ++i)
                if (TTowar* t = f->Pozycja(i)) {
                    doPIT += t->DoKsiazki();
                    doVAT += t->DoVAT();
                }
            dodaj(0, b, doPIT);
            dodaj(1, b, doVAT);
            dodaj(2, b, f->Brutto() - doPIT - doVAT);
        }
        break;
    case 10: case 11:
        if (kl(rodzaj_ == 10 ? "TWarsztat" : "TSerwis")) {
            dodaj(0, b, kw("SumaCzesci"));
            dodaj(1, b, kw("SumaUslug"));
        }
        break;
    case 12:
        // an order is done once its invoice is issued
        if (auto* z = dynamic_cast<TZamowienie*>(Obiekt))
            dodaj(z->NumerFaktury().isEmpty() ? 1 : 0, b, z->Brutto());
        break;
    case 13: case 14: {
        // the series follow the status kinds in order; the last two are still awaited
        int status = -1;
        if (auto* of = rodzaj_ == 13 ? dynamic_cast<TOferta*>(Obiekt) : nullptr)
            status = int(of->TypStatusu());
        else if (auto* pf = rodzaj_ == 14 ? dynamic_cast<TProForma*>(Obiekt) : nullptr)
            status = int(pf->TypStatusu());
        if (f && status >= 0 && status < 5)
            dodaj(status, b, status >= 3 ? -f->Brutto() : f->Brutto());
        break;
    }
    case 15:
        if (kl("TKP"))
            dodaj(0, b, kw("Kwota"));
        else if (kl("TKW"))
            dodaj(1, b, -kw("Kwota"));
        break;
    case 16:
        if (auto* rr = dynamic_cast<TFakturaRR*>(Obiekt)) {
            dodaj(0, b, rr->Netto());
            dodaj(1, b, rr->VAT());
            dodaj(2, b, -rr->SumaNaliczenNaFundusze());
        }
        break;
    case 17:
        if (kl("TWynagrodzenie")) {
            const char* const pola[] = {"Netto", "Pracownik_RazemZUS", "Zdrowotne", "Podatek_Zaliczka", "Pracownik_PPK"};
            for (int i = 0; i < 5; ++i)
                dodaj(i, b, kw(pola[i]));
            dodaj(5, b, -kw("Firma_RazemZUS"));
            dodaj(6, b, -kw("Firma_PPK"));
        }
        break;
    }
}

void TDanePaneluWykresu::WczytajListe(TwoxObjectList& Lista, int Kubelki, const std::function<int(TDateTime)>& KubelekDaty)
{
    Wyczysc(Kubelki);
    BrakDanych = Lista.Count() == 0;
    for (int i = 0; i < Lista.Count(); ++i)
        if (auto* o = dynamic_cast<TWoxBaseObject*>(Lista.GetItem(i)))
            DodajObiekt(o, KubelekDaty ? KubelekDaty(o->GetDataIndeksu()) : -1);
}

QString TytulPaneluWykresu(const QString& Nazwa, bool MaBelke, const QString& OkresTekst, int KodOkresu, bool BrakDanych)
{
    QStringList czesci{Nazwa};
    if (MaBelke) {
        static const QStringList wedlug = {QString(), QStringLiteral("według lat"), QStringLiteral("według miesięcy"),
                                           QStringLiteral("według tygodni"), QStringLiteral("według dni")};
        czesci << QStringLiteral("za") << OkresTekst << QStringLiteral("·") << wedlug.value(KodOkresu);
    } else {
        czesci << QStringLiteral("·");
    }
    if (BrakDanych)
        czesci << QStringLiteral("·") << QStringLiteral("brak danych");
    QString t = czesci.join(QLatin1Char(' ')).trimmed();
    while (t.contains(QStringLiteral("  ")))
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t;
}

QString FolderWykresow()
{
    QString f = platform::Folders::userDataFolder();
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    f += QStringLiteral("wykresy/");
    QDir().mkpath(f);
    return f;
}

QString PlikWykresu(const QString& KlasaOkna)
{
    const QString nazwa = FolderWykresow() + (KlasaOkna.isEmpty() ? NewGUIDString() : KlasaOkna) + QStringLiteral(" wykres.html");
    pwPliki().insert(nazwa);
    return nazwa;
}

void UsunPlikiWykresow()
{
    for (const QString& p : std::as_const(pwPliki()))
        QFile::remove(p);
    pwPliki().clear();
}

QString SkryptChartJS()
{
    // a copy in the program folder wins; else Debian's Chart.js 3
    const QString wlasny = ProgramFolderCached() + QStringLiteral("apka/js/wykresy.chart.js");
    const QString plik = QFileInfo::exists(wlasny) ? wlasny : QStringLiteral("/usr/share/javascript/chart.js/chart.min.js");
    return QUrl::fromLocalFile(plik).toString(QUrl::FullyEncoded);
}

QStringList SkryptyWykresu()
{
    pwZapiszSkrypt(QStringLiteral("wykresy.chart.defaults.js"), pwDomyslne);
    pwZapiszSkrypt(QStringLiteral("wykresy.chart.options.js"), pwOpcje);
    return {SkryptChartJS(), QStringLiteral("apka/js/wykresy.chart.defaults.js")};
}

QString TekstWykresuPanelu(const TDanePaneluWykresu& Dane, const TStronaWykresu& Strona)
{
    if (!Strona.MaBelke)
        return QStringLiteral("brakuje dat dla wykresu");
    if (Dane.BrakDanych || Dane.Serie.isEmpty())
        return QString();
    try {
        TwoxChartJS js(QStringLiteral("wykres-chart"), QString());
        js.SetPalette(TDanePaneluWykresu::Kolory(Dane.Rodzaj()));
        js.Opcje = Strona.NazwyDlugie ? 1u << jsNazwyDlugie : 0;
        js.Legend = TChartLegend(Strona.Legenda);
        js.Okres = Strona.KodOkresu;
        js.DataOd = Strona.Od;
        js.DataDo = Strona.Do;
        js.Width = Strona.Szerokosc;
        js.Height = Strona.Wysokosc;
        QString skrypt;
        js.BuildScript(Dane.Serie, skrypt);
        return QStringLiteral("<script>") + QLatin1Char(' ') + skrypt + QLatin1Char(' ') + QStringLiteral("</script>") + QLatin1Char(' ')
               + QStringLiteral("<script src=\"apka/js/wykresy.chart.options.js\"></script>");
    } catch (const std::exception&) {
        return QStringLiteral("nie udało się przygotować wykresu");
    }
}

QString StylStronyWykresu(const TStronaWykresu& Strona)
{
    return QStringLiteral("#wykres { width: %1px; height: %2px; }").arg(Strona.Szerokosc).arg(Strona.Wysokosc);
}

QString CialoStronyWykresu(const TDanePaneluWykresu& Dane, const TStronaWykresu& Strona)
{
    return QStringList{QStringLiteral("<div id=wykres style=\"position: relative; height:90cqh; width: 90cqw\">"),
                       QStringLiteral("<canvas id=\"wykres-chart\"></canvas>"), TekstWykresuPanelu(Dane, Strona),
                       QStringLiteral("</div>")}
        .join(QLatin1Char(' '));
}
