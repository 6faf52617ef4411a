#include "registers/woxKontrahent.h"

#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxWspolne.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxRegon.h"
#include "registers/woxUslugiRejestrow.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QRegularExpression>
#include <algorithm>

WOX_DEFINE_CLASS(T_Kontrahent,
    WOX_GENERIC_STRING(Zalaczniki, 5),
    WOX_GENERIC_STRING(_InneKonto, 7),
    WOX_GENERIC_STRING(_Handlowiec, 8),
    WOX_GENERIC_STRING(_fGrupa, 9),
    WOX_GENERIC_STRING(Uwagi, 10),
    WOX_GENERIC_STRING(Kategoria, 11),
    WOX_GENERIC_STRING(OpisZdarzenia, 12),
    WOX_GENERIC_STRING(JPK_NazwaPelna, 17),
    WOX_GENERIC_BOOL(_Cena2, 1),
    WOX_GENERIC_BOOL(_Cena3, 2),
    WOX_GENERIC_BOOL(_DomyslniePrzelew, 6),
    WOX_GENERIC_BOOL(_DomyslnieGotowka, 7),
    WOX_GENERIC_BOOL(Dostawca, 8),
    WOX_GENERIC_BOOL(PIT_Liniowy, 12),
    WOX_GENERIC_BOOL(Pracownik, 17),
    WOX_GENERIC_BOOL(RolnikRyczaltowy, 18),
    WOX_GENERIC_BOOL(UzytkownikDomyslny, 25),
    WOX_GENERIC_BOOL(JPK_OsobaNiefizyczna, 26),
    WOX_GENERIC_INTEGER(_KsiegowanieZakup, 1),
    WOX_GENERIC_INTEGER(_KsiegowanieKsiazka, 2),
    WOX_GENERIC_INTEGER(_KsiegowanieV7, 3),
    WOX_GENERIC_INTEGER(_KsiegowanieRyczalt, 4),
    WOX_GENERIC_DATE(_DataUr, 0),
    WOX_GENERIC_DATE(DataWeryfikacjiVAT, 1),
    WOX_GENERIC_DATE(DataZgodyRODO, 2))

WOX_DEFINE_CLASS(TKontrahent,
    WOX_PROP_RO(Nazwa, Nazwa),
    WOX_PROP_RO(ID, ID),
    WOX_PROP_RO(ImieNazwisko, ImieNazwisko),
    WOX_PROP_RO(Telefony, Telefony),
    WOX_PROP_RO(WarunkiPlatnosci, WarunkiPlatnosci),
    WOX_PROP_RO(PelnyAdres, PelnyAdres),
    WOX_PROP_RO(AdresWysylkowy, AdresWysylkowy),
    WOX_PROP_RO(Rodzaj, Rodzaj),
    WOX_PROP(KsiegowanieZakupu, KsiegowanieZakupu, SetKsiegowanieZakupu),
    WOX_PROP(KsiegowanieKsiazka, KsiegowanieKsiazka, SetKsiegowanieKsiazka),
    WOX_PROP(KsiegowanieV7, KsiegowanieV7, SetKsiegowanieV7),
    WOX_PROP(KsiegowanieRyczalt, KsiegowanieRyczalt, SetKsiegowanieRyczalt),
    WOX_PROP_RO(OpisZakupu, OpisZakupu),
    WOX_PROP_RO(OpisKsiazka, OpisKsiazka),
    WOX_PROP_RO(OpisVAT, OpisVAT),
    WOX_PROP_RO(OpisRyczalt, OpisRyczalt),
    woxrtti::prop<&ThisClass::StatusDzialalnosci>("StatusDzialalnosci", false,
        QStringList{QStringLiteral("sdNieznany"), QStringLiteral("sdUtworzona"), QStringLiteral("sdCzynna"),
                    QStringLiteral("sdZawieszona"), QStringLiteral("sdWznowiona"), QStringLiteral("sdZakonczona"),
                    QStringLiteral("sdWykreslona")}),
    WOX_PROP_RO(OpisStatusuDzialalnosci, OpisStatusuDzialalnosci),
    WOX_DATE_RO(DataWeryfikacjiRegon, DataWeryfikacjiRegon),
    WOX_PROP_RO(REGONzgodny, REGONzgodny),
    WOX_PROP_RO(NazwaDoQR, NazwaDoQR),
    WOX_PROP_RO(OznaczeniaKSEF, OznaczeniaKSEF),
    WOX_PROP(GTU, GTU, SetGTU),
    WOX_PROP(Kategoria, Kategoria, SetKategoria),
    WOX_PROP(Uwagi, Uwagi, SetUwagi),
    WOX_PROP(Dostawca, Dostawca, SetDostawca),
    WOX_PROP(Pracownik, Pracownik, SetPracownik),
    WOX_PROP(RolnikRyczaltowy, RolnikRyczaltowy, SetRolnikRyczaltowy),
    WOX_DATE(DataZgodyRODO, DataZgodyRODO, SetDataZgodyRODO))

std::function<bool(TDane& dane)> EdytujDanePozaKSEFProc;
std::function<QString(int kind)> NazwaKsiegowaniaZakupuProc;
std::function<bool(TKontrahent& kontrahent)> EdytujKsiegowanieProc;

namespace {


// A text cut to max characters at the last word break before it, with "…".
QString kontrSkrocDoSlowa(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    static const QString breaks = QStringLiteral("\r\n ,.;");
    int cut = max;
    for (int i = max; i > 0; --i)
        if (breaks.contains(text.at(i))) {
            cut = i;
            break;
        }
    QString head = text.left(cut);
    while (!head.isEmpty() && (head.back().isSpace() || QStringLiteral(",.;").contains(head.back())))
        head.chop(1);
    return head + QChar(0x2026);
}

bool kontrPokazUsuniete()
{
    if (StoreServices().OdczytajUsuniete)
        return StoreServices().OdczytajUsuniete();
    return OpcjaKontrahentow(1, false);
}

// Every contractor object of the store: the main file first, then each attached file.
template <class F> void kontrKazdy(TBazaX1* store, bool zDodatkowymi, F&& f)
{
    if (!store)
        return;
    QList<TBazaX1*> files{store};
    if (zDodatkowymi)
        for (const TBazaX1::TPlikDodatkowy& e : store->PlikiDodatkowe())
            if (e.Baza)
                files << e.Baza;
    for (TBazaX1* b : files) {
        b->WczytajJesliTrzeba();
        for (int i = 0, n = b->Count(); i < n; ++i)
            if (auto* k = dynamic_cast<TKontrahent*>(b->GetItem(i)))
                f(k);
    }
}

QString kontrCyfry(const QString& text)
{
    QString d;
    for (QChar c : text)
        if (c.isDigit())
            d += c;
    return d;
}

// Removes each word (as written, every occurrence), then keeps letters, digits, "-", "." and "_".
QString kontrRedukuj(QString text, const QStringList& words)
{
    for (const QString& w : words)
        text.remove(w, Qt::CaseSensitive);
    QString out;
    for (QChar c : text)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_'))
            out += c;
    return out;
}

QString kontrPierwszeSlowo(const QString& text) { return text.trimmed().section(QLatin1Char(' '), 0, 0); }

bool kontrZgodne(const QString& rejestr, const QString& kontrahent, const QStringList& words, const QString& alt)
{
    const QString r = kontrRedukuj(rejestr, words);
    const QString k = kontrRedukuj(kontrahent, words);
    if (k.isEmpty() || r.compare(k, Qt::CaseInsensitive) == 0)
        return true;
    if (!alt.isNull() && kontrRedukuj(alt, {}).compare(k, Qt::CaseInsensitive) == 0)
        return true;
    return (!r.isEmpty() && k.contains(r)) || r.contains(k);
}

// The party record of a white-list answer, as the list's own party data: the street goes into
// the address, next to the postcode and the town; REGON and KRS only when the answer has them.
std::unique_ptr<TDane> kontrDaneZBialejListy(const TRozpoznajBialaLista& b)
{
    auto d = std::make_unique<TDane>();
    d->SetFirma(b.Firma);
    d->SetAdres(b.Ulica);
    d->SetKod(b.Kod);
    d->SetMiasto(b.Miasto);
    d->SetNIP(b.NIP);
    if (!b.Regon.isEmpty())
        d->SetRegon(b.Regon);
    if (!b.KRS.isEmpty())
        d->SetKRS(b.KRS);
    if (!b.Konto.isEmpty())
        d->SetKonto(b.Konto);
    if (!b.DrugieKonto.isEmpty())
        d->SetDrugieKonto(b.DrugieKonto);
    if (!b.TrzecieKonto.isEmpty())
        d->SetTrzecieKonto(b.TrzecieKonto);
    return d;
}

} // namespace

bool OpcjaKontrahentow(int option, bool domyslna)
{
    if (!UstawieniaHooks.Create)
        return domyslna;
    try {
        return Ustawienia()->GetBool(option);
    } catch (const Exception&) {
        return domyslna;
    }
}

TKontrahent::TKontrahent(int mode, TwoxSimpleObject* owner) : T_Kontrahent(mode, owner)
{
    // A new contractor's party data know whose they are from the start; a record read from
    // its store brings its own.
    if (mode == 0)
        Dane()->SetDaneGUID(sGUID());
}

TKontrahent* TKontrahent::CreateZDanych(int mode, const TDane* dane, TwoxSimpleObject* owner)
{
    auto* k = new TKontrahent(mode, owner);
    k->SetOdbiorca(dane);
    // The copy belongs to the new contractor now, not to the one it may have come from.
    k->Dane()->SetDaneGUID(k->sGUID());
    return k;
}

TKontrahent* TKontrahent::CreateKopia(int mode, TKontrahent* source, TwoxSimpleObject* owner)
{
    return CreateZDanych(mode, source ? source->Dane() : nullptr, owner);
}

TDane* TKontrahent::Dane() { return static_cast<TDane*>(GetOdbiorca()); }

QString TKontrahent::Nazwa() const { return Dane()->Nazwa(); }

QString TKontrahent::ID() const
{
    const TDane* d = Dane();
    if (SprawdzPESEL(d->PESEL()))
        return kontrCyfry(d->PESEL());
    if (SprawdzNIP(d->NIP()))
        return kontrCyfry(d->NIP());
    return QString();
}

QString TKontrahent::ImieNazwisko() const { return ImieNazwiskoDanych(*Dane()); }
QString TKontrahent::Telefony() const { return TelefonyDanych(*Dane()); }
QString TKontrahent::WarunkiPlatnosci() const { return ::WarunkiPlatnosci(*Dane()); }

QString TKontrahent::PelnyAdres() const
{
    QString s = AdresWLiniach(*Dane(), 0);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    s.replace(QLatin1Char('\n'), QStringLiteral("; "));
    return s;
}

QString TKontrahent::AdresWysylkowy() const
{
    QString s = AdresWLiniach(*Dane(), 1);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    s.replace(QLatin1Char('\n'), QStringLiteral("; "));
    return s;
}

QString TKontrahent::Rodzaj() const
{
    QStringList kinds;
    if (Dostawca())
        kinds << QStringLiteral("dostawca");
    if (Pracownik())
        kinds << QStringLiteral("pracownik");
    return kinds.isEmpty() ? QStringLiteral("kontrahent") : kinds.join(QStringLiteral(", "));
}

QString TKontrahent::OpisZakupu() const
{
    return NazwaKsiegowaniaZakupuProc ? NazwaKsiegowaniaZakupuProc(KsiegowanieZakupu()) : QString();
}

QString TKontrahent::OpisKsiazka() const { return RodzajKsiazkaText(KsiegowanieKsiazka()); }

QString TKontrahent::OpisRyczalt() const { return RyczaltName(KsiegowanieRyczalt()); }

QString TKontrahent::OpisVAT() const
{
    const qint32 v = KsiegowanieV7();
    return v >= 0 && v < LiczbaKsiegowanVAT7 ? NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(v)) : QString();
}

namespace {
bool kontrNipJakWpisany(const QString& nip) { return SprawdzNIP(nip, true); }
} // namespace

TStatusDzialalnosci TKontrahent::StatusDzialalnosci() const
{
    const QString nip = Dane()->NIP();
    if (!kontrNipJakWpisany(nip))
        return sdNieznany;
    TRegonResult r;
    const quint16 flags = OpcjaKontrahentow(25, false) ? 0 : 1;
    if (!PobierzDaneRegonKontrahenta(nip, flags, r) || !r.OK)
        return sdNieznany;
    return r.Dane.Status <= sdWykreslona ? TStatusDzialalnosci(r.Dane.Status) : sdNieznany;
}

QString TKontrahent::OpisStatusuDzialalnosci() const
{
    const TStatusDzialalnosci s = StatusDzialalnosci();
    if (UslugiRejestrow.OpisStatusu)
        return UslugiRejestrow.OpisStatusu(s);
    static const char* const texts[] = {"nieznany", "utworzona", "czynna", "zawieszona", "wznowiona", "zakończona",
                                        "wykreślona"};
    return QString::fromUtf8(texts[s]);
}

TDateTime TKontrahent::DataWeryfikacjiRegon() const
{
    const QString nip = Dane()->NIP();
    if (!kontrNipJakWpisany(nip))
        return 0;
    TRegonResult r;
    if (!PobierzDaneRegonKontrahenta(nip, 1, r) || !r.OK)
        return 0;
    return r.Dane.DataPliku;
}

bool TKontrahent::REGONzgodny() const
{
    const QString nip = Dane()->NIP();
    if (!SprawdzNIP(nip))
        return false;
    TRegonResult r;
    if (!PobierzDaneRegonKontrahenta(nip, 49, r) || !r.OK)
        return false;
    QString roznice;
    return PorownajZRegon(r.Dane, roznice);
}

QString TKontrahent::NazwaDoQR() const
{
    QString out;
    for (QChar c : Nazwa())
        if (c.isLetterOrNumber() || c == QLatin1Char(' '))
            out += c;
    return out.left(20);
}

QString TKontrahent::OznaczeniaKSEF() const
{
    const TDane* d = Dane();
    QStringList marks;
    if (d->Podmiot1())
        marks << QStringLiteral("P1");
    if (d->Podmiot2())
        marks << QStringLiteral("P2");
    if (!d->Podmiot_idWew().isEmpty())
        marks << QStringLiteral("ID");
    if (d->Podmiot3()) {
        marks << QStringLiteral("P3");
        if (d->Podmiot3_Rola() != 0)
            marks << QStringLiteral("[%1]").arg(d->Podmiot3_Rola());
        if (d->Podmiot3_InnaRola()) {
            marks << QStringLiteral("inna");
            if (!d->Podmiot3_OpisRoli().isEmpty())
                marks << kontrSkrocDoSlowa(d->Podmiot3_OpisRoli(), 12);
        }
    }
    if (d->JST())
        marks << QStringLiteral("JST");
    if (d->GV())
        marks << QStringLiteral("GV");
    return marks.join(QLatin1Char(' '));
}

QString TKontrahent::GTU() const { return Dane()->GTU(); }

void TKontrahent::SetGTU(const QString& v)
{
    if (Dane()->GTU() == v)
        return;
    Dane()->SetGTU(v);
    SetModified(true);
}

// ---- Lists ----

void TKontrahent::Filtruj(const QString& text, const QString& initial, TWynikFiltrowania& result,
                          const QString& group, int kind)
{
    result.Lista = std::make_unique<TwoxTempList>();
    result.Znaleziono = true;
    const bool usuniete = kontrPokazUsuniete();
    QList<TKontrahent*> found;
    kontrKazdy(BazaKontrahentow(), true, [&](TKontrahent* k) {
        if (k->GetUsuniety() && !usuniete)
            return;
        const TDane* d = k->Dane();
        if (!group.isEmpty() && d->Grupa() != group)
            return;
        switch (kind) {
        case 1:
            if (k->Dostawca())
                return;
            break;
        case 2:
            if (!k->Dostawca())
                return;
            break;
        case 3:
            if (!k->Pracownik())
                return;
            break;
        case 4:
            if (!k->RolnikRyczaltowy())
                return;
            break;
        case 5:
            if (SprawdzNIP(d->NIP()) || !SprawdzNIPUE(d->NIP().trimmed()).Poprawny)
                return;
            break;
        default:
            break;
        }
        if (!initial.isEmpty() && !MatchesInitial(initial, d->Nazwa()))
            return;
        if (!text.isEmpty() && !MatchesDane(text, *d))
            return;
        found << k;
    });
    std::stable_sort(found.begin(), found.end(), [](TKontrahent* a, TKontrahent* b) {
        return a->Nazwa().compare(b->Nazwa(), Qt::CaseInsensitive) < 0;
    });
    for (TKontrahent* k : found)
        result.Lista->AddItem(k);
}

void TKontrahent::ListaRodzajow(TCustomWoxStrings& strings)
{
    strings.Clear();
    const char* const kinds[] = {"wszyscy", "nabywcy", "dostawcy", "pracownicy", "rolnicy ryczałtowi", "unijni"};
    for (int i = 0; i < 6; ++i)
        strings.AddObject(QString::fromUtf8(kinds[i]), nullptr, i);
}

void TKontrahent::ListaGrup(TCustomWoxStrings& strings)
{
    QStringList groups;
    kontrKazdy(BazaKontrahentow(), false, [&](TKontrahent* k) {
        const QString g = k->Dane()->Grupa();
        if (!k->GetUsuniety() && !g.isEmpty() && !groups.contains(g))
            groups << g;
    });
    std::sort(groups.begin(), groups.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    strings.BeginUpdate();
    strings.Clear();
    strings.Add(QStringLiteral("- wszystkie grupy"));
    for (const QString& g : groups)
        strings.Add(g);
    strings.EndUpdate();
}

QString TKontrahent::OpisJednowierszowy() const
{
    const TDane* d = Dane();
    return QStringLiteral("(%1) %2 \u2022 %3, %4 %5 \u2022 %6 %7")
        .arg(d->ID(), d->Nazwa(), d->Adres(), d->Kod(), d->Miasto(), d->NIP(), d->Regon());
}

void TKontrahent::DaneWgNIP(const QString& nip, quint16 fields, TWynikDanych& result)
{
    result = TWynikDanych();
    if (!SprawdzNIP(nip))
        MsgErrorAbort(QStringLiteral("Podany numer NIP nie jest prawidłowy!\n") + nip);

    struct Kandydat {
        std::unique_ptr<TDane> dane;
        QString tekst;
        QString etykieta;
    };
    std::unique_ptr<Kandydat> regony[3];
    const quint16 flagi[3] = {104, 361, 233};
    const char* const etykiety[3] = {"- z bazy REGON", "- z bazy REGON - dane pełne", "- z bazy REGON - krótkie dane"};
    for (int i = 0; i < 3; ++i) {
        try {
            TRegonResult r;
            if (!PobierzDaneRegonKontrahenta(nip, flagi[i], r) || !r.OK)
                continue;
            auto k = std::make_unique<Kandydat>();
            k->dane = TDane::CreateFromRegon(r.Dane);
            k->tekst = k->dane->Wizytowka(fields);
            // the pick list draws HTML: the source of official data stands out in bold
            k->etykieta = QStringLiteral("<b>") + QString::fromUtf8(etykiety[i]) + QStringLiteral("</b>");
            bool powtorzony = false;
            for (int j = 0; j < i; ++j)
                powtorzony = powtorzony || (regony[j] && regony[j]->tekst == k->tekst);
            if (!powtorzony)
                regony[i] = std::move(k);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception&) {
            // one source failing leaves that source out
        }
    }
    std::unique_ptr<Kandydat> biala;
    try {
        TRozpoznajBialaLista b;
        if (PodatnikZBialejListy(nip, b)) {
            auto k = std::make_unique<Kandydat>();
            k->dane = kontrDaneZBialejListy(b);
            k->tekst = k->dane->Wizytowka(fields);
            k->etykieta = QStringLiteral("<b>- z Białej Listy</b>");
            bool powtorzony = false;
            for (const auto& r : regony)
                powtorzony = powtorzony || (r && r->tekst == k->tekst);
            if (!powtorzony)
                biala = std::move(k);
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
    }

    // The contractors of the store, sorted by their texts.
    struct Wpis {
        QString tekst;
        const TDane* dane = nullptr;
    };
    QList<Wpis> wpisy;
    const QString cyfry = kontrCyfry(nip);
    kontrKazdy(BazaKontrahentow(), false, [&](TKontrahent* k) {
        if (!k->GetUsuniety() && kontrCyfry(k->Dane()->NIP()) == cyfry)
            wpisy << Wpis{k->Dane()->Wizytowka(fields) + QStringLiteral("\n- z bazy kontrahentów"), k->Dane()};
    });
    std::sort(wpisy.begin(), wpisy.end(), [](const Wpis& a, const Wpis& b) { return a.tekst < b.tekst; });
    for (auto* k : {regony[0].get(), regony[1].get(), regony[2].get(), biala.get()})
        if (k)
            wpisy.prepend(Wpis{k->tekst + QLatin1Char('\n') + k->etykieta, k->dane.get()});

    if (wpisy.isEmpty()) {
        MsgInfoNaChwile({QString(QStringLiteral("Nie znalazłem kontrahentów o takim numerze NIP.\n") + nip + QLatin1Char('\n')
                                 + QStringLiteral("Nie ma ani na Białej Liście, ani w bazie REGON, ani w Twojej bazie kontrahentów."))});
        return;
    }
    QStringList lines;
    for (const Wpis& w : wpisy)
        lines << w.tekst;
    const QString caption = QStringLiteral("%1 %2 z numerem NIP %3")
                                .arg(wpisy.size())
                                .arg(PluralForm(wpisy.size(), QStringLiteral("kontrahent"), QStringLiteral("kontrahenci"),
                                                QStringLiteral("kontrahentów")),
                                     nip);
    if (!PickHook)
        return;
    const TPickResult pick = PickHook(lines, 0, caption,
                                      QStringLiteral("Wybierz, które dane użyć w tym miejscu:\n"
                                                     "Zalecamy dane z Białej Listy albo bazy REGON - są to dane urzędowe."));
    if (!pick.Chosen || pick.Index < 0 || pick.Index >= wpisy.size())
        return;
    result.OK = true;
    result.Dane = TDane::CreateCopy(wpisy[pick.Index].dane);
}

// ---- REGON ----

bool TKontrahent::PorownajZRegon(const TRegonDane& r, QString& roznice) const
{
    roznice.clear();
    const TDane* d = Dane();
    if (!SprawdzNIP(d->NIP())) {
        roznice = QStringLiteral("Numer %1 nie jest prawidłowym numerem NIP.").arg(d->NIP());
        return false;
    }
    struct Wiersz {
        const char* etykieta;
        QString rejestr, kontrahent;
        QStringList slowa;
        QString alt;
    };
    const QString nazwaAlt = r.NazwaKrotka.isEmpty() ? r.Nazwa : r.NazwaKrotka;
    const Wiersz wiersze[] = {
        {"numer REGON", r.Regon, d->Regon(), {}, QString()},
        {"numer KRS", r.KRS, d->KRS(), {}, QString()},
        {"kod PKD", kontrPierwszeSlowo(r.PKD), kontrPierwszeSlowo(d->PKD()), {}, QString()},
        {"Nazwa firmy", r.Nazwa, d->Nazwa(),
         {QStringLiteral("sp. z o.o."), QStringLiteral("spółka z o.o."), QStringLiteral("SA"), QStringLiteral("Spółka Akcyjna")},
         nazwaAlt},
        {"adres", r.Adres, d->Adres(), {QStringLiteral("ul."), QStringLiteral("al.")}, QString()},
        {"kod i miasto", r.Kod + QLatin1Char(' ') + r.Miasto, d->Kod() + QLatin1Char(' ') + d->Miasto(), {}, QString()},
        {"nazwisko", r.Nazwisko, d->Nazwisko(), {}, QString()},
        {"imię", r.Imie, d->Imie(), {}, QString()},
        {"ulica", r.Ulica, d->Ulica(), {}, QString()},
        {"numer domu", r.Numer, d->NrDomu(), {}, QString()},
        {"numer lokalu", r.Lokal, d->NrLokalu(), {}, QString()},
        {"poczta", r.Poczta, d->Poczta(), {}, QString()},
        {"gmina", r.Gmina, d->Gmina(), {}, QString()},
        {"powiat", r.Powiat, d->Powiat(), {}, QString()},
        {"województwo", r.Wojewodztwo, d->Wojewodztwo(), {}, QString()},
        {"kraj", r.Kraj, d->Kraj(), {}, QString()},
        {"telefon", r.Telefon, d->telefon(), {}, QString()},
        {"e-mail", r.Email, d->email(), {}, QString()},
        {"www", r.WWW, d->www(), {}, QString()},
    };
    QStringList rozne;
    for (const Wiersz& w : wiersze)
        if (!kontrZgodne(w.rejestr, w.kontrahent, w.slowa, w.alt))
            rozne << QString::fromUtf8(w.etykieta);
    roznice = rozne.join(QStringLiteral(", "));
    return rozne.isEmpty();
}

bool TKontrahent::SprawdzWRegon(bool verbose, bool force)
{
    if (!OpcjaKontrahentow(24, true)) {
        MsgInfo(QStringLiteral("Weryfikacja REGON jest wyłączona.\nWłącz weryfikację w ustawieniach aplikacji."));
        return false;
    }
    const QString nip = Dane()->NIP();
    if (!kontrNipJakWpisany(nip)) {
        if (verbose)
            MsgBox(QStringLiteral("Nie mogę sprawdzić firmy w bazie REGON.\nNIP: ") + nip +
                          QStringLiteral("\nFunkcja jest dostępna wyłącznie dla polskich numerów NIP."), mkError);
        return false;
    }
    const bool pytaj = force || OpcjaKontrahentow(25, false);
    TRegonResult r;
    const bool zapytano = PobierzDaneRegonKontrahenta(nip, pytaj ? 48 : 49, r);
    if (zapytano && r.OK) {
        QString roznice;
        const bool zgodne = PorownajZRegon(r.Dane, roznice);
        if (verbose) {
            if (zgodne)
                MsgInfo(QStringLiteral("Zweryfikowałem dane kontrahenta w bazie REGON.\nNIP: %1\n"
                                       "Wprowadzone dane są zgodne. Użyj modułu REGON, aby wykonać dokładniejszą weryfikację.")
                            .arg(nip));
            else
                MsgBox(QStringLiteral("Występują różnice w stosunku do bazy REGON:\nNIP: %1\npola: %2\n%3")
                                  .arg(nip, roznice, r.Blad), mkError);
        }
        return zgodne;
    }
    if (verbose) {
        if (r.OdpowiedzStatus == rsBrakKlucza) {
            MsgBox(r.Blad + QStringLiteral("\nNIP: %1").arg(nip), mkError);
            return false;
        }
        const QString head = pytaj ? QStringLiteral("Nie znalazłem kontrahenta w serwisie REGON.")
                                   : QStringLiteral("Dla tego kontrahenta nie ma danych pobranych z REGON.\n"
                                                    "Możesz włączyć automatyczne weryfikowanie w ustawieniach aplikacji, "
                                                    "aby pobrać dane i wykonać weryfikację.");
        MsgBox(head + QStringLiteral("\nNIP: %1\n%2").arg(nip, r.Blad), mkError);
    }
    return false;
}

void TKontrahent::WczytajZRegon(const TRegonDane& regon) { Dane()->WczytajZRegon(regon); }

bool TKontrahent::EdytujDanePozaKSEF()
{
    if (!EdytujDanePozaKSEFProc)
        return false;
    const bool ok = EdytujDanePozaKSEFProc(*Dane());
    if (ok)
        SetModified(true);
    return ok;
}

// ---- Stream ----

void TKontrahent::LoadFromStream(TwoxStream& stream)
{
    const quint8 first = stream.ReadByte();
    stream.ReadDaneFields(*Dane());
    T_Kontrahent::LoadFromStream(stream);
    stream.ReadInteger();
    stream.ReadInteger();
    const bool oldParty = stream.ReadByte() != 0;
    stream.ReadInteger();
    const bool slot1 = stream.ReadByte() != 0;
    const bool slot2 = stream.ReadByte() != 0;
    stream.ReadCurrency();
    stream.Skip(224);
    if (oldParty)
        SkipOldDaneRecord(stream);
    if (slot1)
        stream.ReadReserved();
    if (slot2)
        stream.ReadReserved();

    if (!UzytkownikDomyslny() && first == 1)
        SetUzytkownikDomyslny(true);
    TDane* d = Dane();
    if (d->Grupa().isEmpty() && !_fGrupa().isEmpty()) {
        d->SetGrupa(_fGrupa());
        Set_fGrupa(QString());
    }
    if (d->Handlowiec().isEmpty() && !_Handlowiec().isEmpty()) {
        d->SetHandlowiec(_Handlowiec());
        Set_Handlowiec(QString());
    }
    if (d->InneKontoDoWplat().isEmpty() && !_InneKonto().isEmpty()) {
        d->SetInneKontoDoWplat(_InneKonto());
        Set_InneKonto(QString());
    }
    if (_DomyslniePrzelew()) {
        d->SetPrzelew(true);
        Set_DomyslniePrzelew(false);
    }
    if (_DomyslnieGotowka()) {
        d->SetGotowka(true);
        Set_DomyslnieGotowka(false);
    }
    if (_Cena2()) {
        d->SetCena2(true);
        d->SetCena3(false);
        Set_Cena2(false);
    } else if (_Cena3()) {
        d->SetCena3(true);
        d->SetCena2(false);
        Set_Cena3(false);
    }
    if (d->DaneGUID().isEmpty())
        d->SetDaneGUID(sGUID());
}

void TKontrahent::SaveToStream(TwoxStream& stream) const
{
    stream.WriteByte(0);
    WriteDane(stream, Dane());
    T_Kontrahent::SaveToStream(stream);
    stream.WriteInteger(0);
    stream.WriteInteger(0);
    stream.WriteByte(0);
    stream.WriteInteger(0);
    stream.WriteByte(0);
    stream.WriteByte(0);
    stream.WriteCurrency(Currency());
    const QByteArray zeros(224, '\0');
    stream.WriteBuffer(zeros.constData(), zeros.size());
}

TIndeks* TKontrahent::BuildIndeks()
{
    TIndeks* ix = T_Kontrahent::BuildIndeks();
    ix->Tytul = Nazwa();
    ix->Numer = Dane()->NIP().isEmpty() ? Dane()->PESEL() : Dane()->NIP();
    return ix;
}

QString TKontrahent::GetZnacznikText() const { return Dane()->Wizytowka(0); }

QString TKontrahent::GetTekstDoCzytania()
{
    QString adres = AdresWLiniach(*Dane(), 0);
    adres.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    adres.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return JoinTwo(Nazwa(), adres, QStringLiteral(" "));
}

QString TKontrahent::GetNazwaObiektu() { return Nazwa(); }

bool TKontrahent::ZawieraTekst(const QString& query)
{
    if (query.isEmpty())
        return true;
    return T_Kontrahent::ZawieraTekst(query);
}

bool TKontrahent::EdytujProsto() { return Dane()->Edytuj(); }

bool TKontrahent::WybierzWzorzecWydruku()
{
    if (!WspolneUslugi().DrukujOpis)
        FunkcjaNiedostepna(QStringLiteral("Drukuj"));
    QStringList lines;
    for (int i = 0; i < TDane::dt_Liczba; ++i) {
        const QString t = Dane()->Tekst(TDane::TPoleTekstu(i));
        if (!t.isEmpty())
            lines << t;
    }
    for (const QString& t : {Uwagi(), Kategoria(), OpisZdarzenia(), JPK_NazwaPelna()})
        if (!t.isEmpty())
            lines << t;
    return WspolneUslugi().DrukujOpis(lines.join(QLatin1Char('\n')), Nazwa());
}

void TKontrahent::DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix)
{
    T_Kontrahent::DodajZmienneZPrefiksem(strings, prefix);
    strings.Add(prefix + QLatin1Char('=') + DaneKrotkoHtml(Dane()));
    DodajPolaDanychKontrahenta(*Dane(), prefix, strings);
}

void DodajPolaDanychKontrahenta(const TDane& dane, const QString& prefix, TCustomWoxStrings& strings)
{
#define WOX_KONTR_NAZWA_POLA(Name) #Name,
    static const char* const nazwy[] = {WOX_DANE_TEKSTY(WOX_KONTR_NAZWA_POLA)};
#undef WOX_KONTR_NAZWA_POLA
    for (int i = 0; i < TDane::dt_Liczba; ++i)
        strings.Add(prefix + QLatin1Char('-') + QString::fromLatin1(nazwy[i]) + QLatin1Char('=') +
                    dane.Tekst(TDane::TPoleTekstu(i)));
}

// ---- Store ----

TBazaX1* BazaKontrahentow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaKontrahentowNumer);
    if (!b) {
        b = TBazaX1::Create(BazaKontrahentowNumer, nullptr, false, NazwaPlikuBazy(BazaKontrahentowNumer));
        DodajPlikBazy(b, QStringLiteral("Pracownicy.wox"), 0);
    }
    // Read before anything joins it, so that a new record never meets its file unread.
    b->WczytajJesliTrzeba();
    return b;
}

void ZarejestrujKlaseKontrahenta()
{
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    if (!FindClassById(KontrahentClassId))
        ZarejestrujKlase(TKontrahent::StaticClass(), KontrahentClassId, BazaKontrahentowNumer);
}
