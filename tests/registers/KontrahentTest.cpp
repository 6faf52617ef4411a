// The contractor record: stored and read back, old records converted, the list queries, the
// search of party data by NIP and the comparison with the REGON register.
#include "KontrahenciFixture.h"

#include "core/woxCompress.h"
#include "core/woxStream.h"
#include "registers/algo.h"
#include "store/Wox_dm.h"

#include <QSqlQuery>

namespace {

class Kontrahent : public KontrahenciTest {};

TEST_F(Kontrahent, StoredAndReadBackWithItsPartyAndFlags)
{
    TKontrahent* k = dodaj(QStringLiteral("Hurtownia Zenit Sp. z o.o."), QStringLiteral("5260250274"),
                           QStringLiteral("hurt"));
    k->Lock();
    k->SetDostawca(true);
    k->SetUwagi(QStringLiteral("płaci w terminie"));
    k->SetKsiegowanieV7(8);
    k->Dane()->SetKonto(QStringLiteral("61109010140000071219812874"));
    k->SetModified(true);
    k->Unlock();
    const QString guid = k->sGUID();

    auto again = wczytajPonownie(QStringLiteral("Kontrahenci.wox"));
    ASSERT_EQ(again->Count(), 1);
    auto* r = dynamic_cast<TKontrahent*>(again->GetItem(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sGUID(), guid);
    EXPECT_EQ(r->Nazwa(), QStringLiteral("Hurtownia Zenit Sp. z o.o."));
    EXPECT_EQ(r->Dane()->NIP(), QStringLiteral("5260250274"));
    EXPECT_EQ(r->Dane()->Grupa(), QStringLiteral("hurt"));
    EXPECT_EQ(r->Dane()->Konto(), QStringLiteral("61109010140000071219812874"));
    EXPECT_TRUE(r->Dostawca());
    EXPECT_EQ(r->Uwagi(), QStringLiteral("płaci w terminie"));
    EXPECT_EQ(r->KsiegowanieV7(), 8);
    EXPECT_EQ(r->Dane()->DaneGUID(), guid) << "the party data point back to their contractor";
    EXPECT_EQ(r->Rodzaj(), QStringLiteral("dostawca"));
    EXPECT_EQ(r->ID(), QStringLiteral("5260250274"));
}

// Every stored field of a contractor and of a user, set to a value of its own, comes back
// from the store file read afresh and from the record's SQL row. The obsolete flags are read
// into the party data and cleared, and the obsolete texts stay where the party already holds
// its own value.
namespace {

QVariant wartoscPola(const TPropInfo& p, int n)
{
    switch (p.Kind) {
    case TPropKind::String:
        return QStringLiteral("żółć-%1-%2").arg(p.Name).arg(n);
    case TPropKind::Boolean:
        return true;
    case TPropKind::Integer:
        return 2 + n;
    case TPropKind::DateTime:
        return 46000.5 + n;
    default:
        return {};
    }
}

bool czytanyIKasowany(const QString& nazwa)
{
    // price level 3 is read only when level 2 is not set: with both set it stays
    return nazwa == QLatin1String("_Cena2") || nazwa == QLatin1String("_DomyslniePrzelew") || nazwa == QLatin1String("_DomyslnieGotowka");
}

std::unique_ptr<T_WoxBaseObject> zWierszaSQL(const QString& guid)
{
    QSqlQuery& q = qWox_dm()->SzybkieZapytanie(QStringLiteral("SELECT \"_base64\" FROM dane WHERE \"_guid\"=?"), {guid});
    if (!q.next())
        return nullptr;
    TwoxBaseStream spakowany(q.value(0).toString().toLatin1());
    TwoxStream rekord;
    if (!DecompressStream(spakowany, rekord))
        return nullptr;
    rekord.Seek(0);
    return rekord.ReadObject(nullptr);
}

} // namespace

TEST_F(Kontrahent, EveryStoredFieldComesBackFromTheFileAndTheSqlRow)
{
    struct Przypadek {
        const char* opis;
        std::function<TKontrahent*()> nowy;
        TBazaX1* (*baza)();
        QString plik;
    };
    const Przypadek przypadki[] = {
        {"kontrahent", [] { return new TKontrahent(0, nullptr); }, &BazaKontrahentow, QStringLiteral("Kontrahenci.wox")},
        {"użytkownik", [] { return new TUzytkownik(0, nullptr); }, &BazaUzytkownikow, QStringLiteral("Użytkownicy2.wox")},
    };
    const auto& pola = T_Kontrahent::StaticClass().OwnProperties();
    for (const Przypadek& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.opis);
        TKontrahent* k = przypadek.nowy();
        k->Dane()->SetFirma(QStringLiteral("Zakład Łączności Sp. z o.o."));
        k->Dane()->SetNIP(QStringLiteral("5260250274"));
        k->Dane()->SetGrupa(QStringLiteral("hurt"));
        k->Dane()->SetHandlowiec(QStringLiteral("Ewa"));
        k->Dane()->SetInneKontoDoWplat(QStringLiteral("61109010140000071219812874"));
        przypadek.baza()->AddItem(k);
        k->Lock();
        int n = 0;
        for (const TPropInfo& p : pola)
            p.Write(*k, wartoscPola(p, n++));
        if (auto* u = dynamic_cast<TUzytkownik*>(k))
            u->SetDomyslny(true);
        k->SetModified(true);
        k->Unlock();
        const QString guid = k->sGUID();

        auto plik = wczytajPonownie(przypadek.plik);
        ASSERT_EQ(plik->Count(), 1);
        std::unique_ptr<T_WoxBaseObject> sql = zWierszaSQL(guid);
        ASSERT_NE(sql, nullptr) << "the record has its SQL row";
        for (T_WoxBaseObject* odczytany : {plik->GetItem(0), static_cast<T_WoxBaseObject*>(sql.get())}) {
            auto* r = dynamic_cast<TKontrahent*>(odczytany);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->ClassType().Name(), k->ClassType().Name());
            EXPECT_EQ(r->sGUID(), guid);
            n = 0;
            for (const TPropInfo& p : pola) {
                const QVariant oczekiwana = czytanyIKasowany(p.Name) ? QVariant(false) : wartoscPola(p, n);
                ++n;
                EXPECT_EQ(p.Read(*r), oczekiwana) << p.Name.toStdString();
            }
            EXPECT_EQ(r->Dane()->Firma(), QStringLiteral("Zakład Łączności Sp. z o.o."));
            EXPECT_EQ(r->Dane()->Grupa(), QStringLiteral("hurt"));
            EXPECT_EQ(r->Dane()->Handlowiec(), QStringLiteral("Ewa"));
            EXPECT_EQ(r->Dane()->InneKontoDoWplat(), QStringLiteral("61109010140000071219812874"));
            EXPECT_TRUE(r->Dane()->Przelew() && r->Dane()->Gotowka()) << "the obsolete payment flags move into the party";
            EXPECT_TRUE(r->Dane()->Cena2() && !r->Dane()->Cena3()) << "price level 2 wins over level 3";
            if (auto* u = dynamic_cast<TUzytkownik*>(r))
                EXPECT_TRUE(u->Domyslny());
        }
    }
}

// The stream of a record: the first byte, then the party, the stores and the reserved tail
// whose flags say which obsolete blocks follow.
QByteArray zapisz(const TKontrahent& k)
{
    TwoxStream s;
    k.SaveToStream(s);
    return s.Data();
}

TEST_F(Kontrahent, AWrittenRecordCarriesZerosAndOldFieldsMoveIntoThePartyWhenRead)
{
    TKontrahent stary(0, nullptr);
    stary.Set_fGrupa(QStringLiteral("stali"));
    stary.Set_Handlowiec(QStringLiteral("Jan"));
    stary.Set_DomyslniePrzelew(true);
    stary.Set_Cena3(true);
    QByteArray bytes = zapisz(stary);
    EXPECT_EQ(quint8(bytes.at(0)), 0);
    EXPECT_EQ(bytes.right(224), QByteArray(224, '\0'));

    // An older record: first byte 1 and the first reserved slot present.
    bytes[0] = 1;
    const int slot1 = bytes.size() - 224 - 8 - 2;
    bytes[slot1] = 1;
    bytes.append(QByteArray(6, '\x7f'));
    TwoxStream in(bytes);
    TKontrahent r(0, nullptr);
    r.LoadFromStream(in);
    EXPECT_EQ(in.Position(), bytes.size()) << "the reserved slot is read past";
    EXPECT_TRUE(r.UzytkownikDomyslny());
    EXPECT_EQ(r.Dane()->Grupa(), QStringLiteral("stali"));
    EXPECT_TRUE(r._fGrupa().isEmpty());
    EXPECT_EQ(r.Dane()->Handlowiec(), QStringLiteral("Jan"));
    EXPECT_TRUE(r.Dane()->Przelew());
    EXPECT_FALSE(r._DomyslniePrzelew());
    EXPECT_TRUE(r.Dane()->Cena3());
    EXPECT_FALSE(r.Dane()->Cena2());
    EXPECT_FALSE(r.Dane()->DaneGUID().isEmpty());

    // A party group already set keeps the old field as it was.
    TKontrahent obaj(0, nullptr);
    obaj.Dane()->SetGrupa(QStringLiteral("nowa"));
    obaj.Set_fGrupa(QStringLiteral("stara"));
    TwoxStream in2(zapisz(obaj));
    TKontrahent r2(0, nullptr);
    r2.LoadFromStream(in2);
    EXPECT_EQ(r2.Dane()->Grupa(), QStringLiteral("nowa"));
    EXPECT_EQ(r2._fGrupa(), QStringLiteral("stara"));
}

TEST_F(Kontrahent, FilterByKindInitialGroupAndText)
{
    TKontrahent* dostawca = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"), QStringLiteral("hurt"));
    dostawca->SetDostawca(true);
    TKontrahent* pracownik = dodaj(QStringLiteral("Kowalski Jan"), QString());
    pracownik->SetPracownik(true);
    TKontrahent* rolnik = dodaj(QStringLiteral("Gospodarstwo Łąka"), QString());
    rolnik->SetRolnikRyczaltowy(true);
    dodaj(QStringLiteral("Bäcker GmbH"), QStringLiteral("DE136695976"));
    dodaj(QStringLiteral("ABC Handel"), QStringLiteral("PL5260250274"), QStringLiteral("hurt"));
    TKontrahent* usuniety = dodaj(QStringLiteral("Usunięty"), QString());
    usuniety->Quiet = true;
    BazaKontrahentow()->RemoveItem(usuniety);

    auto nazwy = [](const QString& text, const QString& initial, const QString& group, int kind) {
        TWynikFiltrowania w;
        TKontrahent::Filtruj(text, initial, w, group, kind);
        EXPECT_TRUE(w.Znaleziono);
        QStringList names;
        for (int i = 0; i < w.Lista->Count(); ++i)
            names << dynamic_cast<TKontrahent*>(w.Lista->GetItem(i))->Nazwa();
        return names.join(QLatin1Char('|'));
    };
    struct Case {
        const char* text;
        const char* initial;
        const char* group;
        int kind;
        const char* expected;
    } cases[] = {
        {"", "", "", 0, "ABC Handel|Bäcker GmbH|Gospodarstwo Łąka|Kowalski Jan|Zenit"},
        {"", "", "", 1, "ABC Handel|Bäcker GmbH|Gospodarstwo Łąka|Kowalski Jan"},
        {"", "", "", 2, "Zenit"},
        {"", "", "", 3, "Kowalski Jan"},
        {"", "", "", 4, "Gospodarstwo Łąka"},
        {"", "", "", 5, "Bäcker GmbH"},
        {"", "K", "", 0, "Kowalski Jan"},
        {"", "*", "hurt", 0, "ABC Handel|Zenit"},
        {"handel", "", "", 0, "ABC Handel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nazwy(QString::fromUtf8(c.text), QString::fromUtf8(c.initial), QString::fromUtf8(c.group), c.kind),
                  QString::fromUtf8(c.expected))
            << c.text << " " << c.initial << " " << c.group << " " << c.kind;

    TWoxStrings groups;
    TKontrahent::ListaGrup(groups);
    EXPECT_EQ(groups.Lines(), (QStringList{QStringLiteral("- wszystkie grupy"), QStringLiteral("hurt")}));
    TWoxStrings kinds;
    TKontrahent::ListaRodzajow(kinds);
    ASSERT_EQ(kinds.Count(), 6);
    EXPECT_EQ(kinds.Strings(5), QStringLiteral("unijni"));
    EXPECT_EQ(kinds.Info(4), 4);
}

TEST_F(Kontrahent, NipIsCheckedThroughTheIdentifierKinds)
{
    struct Case {
        const char* nip;
        bool nipPl;
        bool nipUe;
        const char* id;
    } cases[] = {
        {"5260250274", true, false, "5260250274"},
        {"526-025-02-74", true, false, "5260250274"},
        {"5260250275", false, false, ""},
        {"DE136695976", false, true, ""},
        {"", true, true, ""},
    };
    for (const Case& c : cases) {
        const QString nip = QString::fromUtf8(c.nip);
        EXPECT_EQ(SprawdzAlgo(algoNIPpl, nip), c.nipPl) << c.nip;
        EXPECT_EQ(SprawdzAlgo(algoNIPue, nip), c.nipUe) << c.nip;
        TKontrahent k(0, nullptr);
        k.Dane()->SetNIP(nip);
        EXPECT_EQ(k.ID(), QString::fromUtf8(c.id)) << c.nip;
    }
}

TEST_F(Kontrahent, ACloneTakesOnlyThePartyAndBelongsToItself)
{
    TKontrahent* zrodlo = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    zrodlo->SetDostawca(true);
    zrodlo->SetUwagi(QStringLiteral("tylko w źródle"));
    std::unique_ptr<TKontrahent> kopia(TKontrahent::CreateKopia(0, zrodlo));
    EXPECT_EQ(kopia->Nazwa(), QStringLiteral("Zenit"));
    EXPECT_FALSE(kopia->Dostawca());
    EXPECT_TRUE(kopia->Uwagi().isEmpty());
    EXPECT_EQ(kopia->Dane()->DaneGUID(), kopia->sGUID());
    EXPECT_NE(kopia->Dane()->DaneGUID(), zrodlo->sGUID());
}

TEST_F(Kontrahent, PartyDataByNipFindsStoredContractorsTypedWithDashes)
{
    dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    dodaj(QStringLiteral("Inny"), QStringLiteral("7740001454"));
    QStringList offered;
    QString caption;
    PickHook = [&](const QStringList& lines, int, const QString& cap, const QString&) {
        offered = lines;
        caption = cap;
        TPickResult r;
        r.Chosen = true;
        r.Index = 0;
        return r;
    };
    TWynikDanych w;
    TKontrahent::DaneWgNIP(QStringLiteral("526-025-02-74"), 0, w);
    ASSERT_TRUE(w.OK);
    EXPECT_EQ(w.Dane->Firma(), QStringLiteral("Zenit"));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].endsWith(QStringLiteral("- z bazy kontrahentów")));
    EXPECT_EQ(caption, QStringLiteral("1 kontrahent z numerem NIP 526-025-02-74"));

    // The white list goes first.
    UslugiRejestrow.RozpoznajNaBialejLiscie = [](const QString& nip, TRozpoznajBialaLista& r) {
        r.Znaleziono = true;
        r.NIP = nip;
        r.Firma = QStringLiteral("ZENIT SPÓŁKA Z O.O.");
    };
    TKontrahent::DaneWgNIP(QStringLiteral("5260250274"), 0, w);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered[0].endsWith(QStringLiteral("<b>- z Białej Listy</b>")));
    EXPECT_EQ(w.Dane->Firma(), QStringLiteral("ZENIT SPÓŁKA Z O.O."));

    EXPECT_THROW(TKontrahent::DaneWgNIP(QStringLiteral("123"), 0, w), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Podany numer NIP nie jest prawidłowy!")));
}

// The three REGON look-ups answered by a stub by their flags: 104 may ask the register, 361
// and 233 read the kept answer with the full and the short name.
TEST_F(Kontrahent, PartyDataByNipOfferTheWhiteListAndRegonVariantsBeforeTheContractors)
{
    dodaj(QStringLiteral("Zenit (baza)"), QStringLiteral("526-025-02-74"));
    QList<quint16> asked;
    QString shortName = QStringLiteral("ZENIT SP. Z O.O.");
    UslugiRejestrow.PobierzDaneRegon = [&](const QString& nip, quint16 flags, TRegonResult& r) {
        asked << flags;
        r.OK = true;
        r.Dane.NIP = nip;
        r.Dane.Miasto = QStringLiteral("Warszawa");
        switch (flags) {
        case 104: r.Dane.Nazwa = QStringLiteral("ZENIT"); break;
        case 361: r.Dane.Nazwa = QStringLiteral("ZENIT SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ"); break;
        case 233: r.Dane.Nazwa = shortName; break;
        default: r.OK = false; break;
        }
    };
    UslugiRejestrow.RozpoznajNaBialejLiscie = [](const QString& nip, TRozpoznajBialaLista& r) {
        r.Znaleziono = true;
        r.NIP = nip;
        r.Firma = QStringLiteral("ZENIT SPÓŁKA Z O.O. (BL)");
        r.Miasto = QStringLiteral("Warszawa");
    };
    QStringList offered;
    int chosen = 2;
    PickHook = [&](const QStringList& lines, int, const QString&, const QString&) {
        offered = lines;
        TPickResult r;
        r.Chosen = true;
        r.Index = chosen;
        return r;
    };
    TWynikDanych w;
    TKontrahent::DaneWgNIP(QStringLiteral("5260250274"), 0, w);
    EXPECT_EQ(asked, (QList<quint16>{104, 361, 233}));
    // the official sources in bold, the base's own entries plain
    const char* const labels[] = {"<b>- z Białej Listy</b>", "<b>- z bazy REGON - krótkie dane</b>",
                                  "<b>- z bazy REGON - dane pełne</b>", "<b>- z bazy REGON</b>", "\n- z bazy kontrahentów"};
    ASSERT_EQ(offered.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(offered[i].endsWith(QString::fromUtf8(labels[i]))) << i << " " << offered[i];
    ASSERT_TRUE(w.OK);
    EXPECT_EQ(w.Dane->Nazwa(), QStringLiteral("ZENIT SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ"));

    // A variant whose card text repeats an earlier one is left out.
    shortName = QStringLiteral("ZENIT");
    chosen = 0;
    TKontrahent::DaneWgNIP(QStringLiteral("5260250274"), 0, w);
    ASSERT_EQ(offered.size(), 4);
    EXPECT_FALSE(offered.join(QLatin1Char('|')).contains(QStringLiteral("krótkie dane")));

    // A failing source drops only itself; with no candidate at all the user is told so.
    UslugiRejestrow.PobierzDaneRegon = [](const QString&, quint16, TRegonResult&) {
        throw Exception(QStringLiteral("usługa nie odpowiada"));
    };
    UslugiRejestrow.RozpoznajNaBialejLiscie = [](const QString&, TRozpoznajBialaLista&) {};
    TKontrahent::DaneWgNIP(QStringLiteral("5260250274"), 0, w);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].endsWith(QStringLiteral("- z bazy kontrahentów")));
    ScriptedMessages::instance().clear();
    TKontrahent::DaneWgNIP(QStringLiteral("7740001454"), 0, w);
    EXPECT_FALSE(w.OK);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie znalazłem kontrahentów o takim numerze NIP."))) << pokazane();
}

// The white list's candidate: a NIP that is not on the list gives none (the answer is read but
// names no one); a taxpayer on it gives its street as the address, next to postcode and town.
TEST_F(Kontrahent, PartyDataByNipTakeTheWhiteListOnlyForATaxpayerOnIt)
{
    dodaj(QStringLiteral("Zenit (baza)"), QStringLiteral("5260250274"));
    bool naLiscie = false;
    UslugiRejestrow.RozpoznajNaBialejLiscie = [&naLiscie](const QString& nip, TRozpoznajBialaLista& r) {
        r.Znaleziono = true;
        r.ReqOK = QStringLiteral("TAK");
        if (!naLiscie)
            return;
        r.NIP = nip;
        r.Firma = QStringLiteral("ZENIT SPÓŁKA Z O.O.");
        r.Adres = QStringLiteral("KRÓTKA 1, 00-001 WARSZAWA");
        r.Ulica = QStringLiteral("KRÓTKA 1");
        r.Kod = QStringLiteral("00-001");
        r.Miasto = QStringLiteral("WARSZAWA");
    };
    QStringList offered;
    PickHook = [&](const QStringList& lines, int, const QString&, const QString&) {
        offered = lines;
        TPickResult r;
        r.Chosen = true;
        r.Index = 0;
        return r;
    };
    TWynikDanych w;
    TKontrahent::DaneWgNIP(QStringLiteral("5260250274"), 0, w);
    ASSERT_EQ(offered.size(), 1) << offered.join(QLatin1Char('|'));
    EXPECT_TRUE(offered[0].endsWith(QStringLiteral("- z bazy kontrahentów")));

    // with no contractor either, the user is told nothing was found
    ScriptedMessages::instance().clear();
    offered.clear();
    TKontrahent::DaneWgNIP(QStringLiteral("7740001454"), 0, w);
    EXPECT_FALSE(w.OK);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie znalazłem kontrahentów o takim numerze NIP."))) << pokazane();

    naLiscie = true;
    TKontrahent::DaneWgNIP(QStringLiteral("5260250274"), 0, w);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered[0].endsWith(QStringLiteral("<b>- z Białej Listy</b>")));
    ASSERT_TRUE(w.OK);
    EXPECT_EQ(w.Dane->Adres(), QStringLiteral("KRÓTKA 1"));
    EXPECT_EQ(w.Dane->Kod(), QStringLiteral("00-001"));
    EXPECT_EQ(w.Dane->Miasto(), QStringLiteral("WARSZAWA"));
}

TEST_F(Kontrahent, EveryRowOfTheRegonComparisonNamesItsField)
{
    struct Row {
        const char* label;
        std::function<void(TRegonDane&, const QString&)> rejestr;
        std::function<void(TDane&, const QString&)> kontrahent;
    };
    const Row rows[] = {
        {"numer REGON", [](TRegonDane& r, const QString& v) { r.Regon = v; }, [](TDane& d, const QString& v) { d.SetRegon(v); }},
        {"numer KRS", [](TRegonDane& r, const QString& v) { r.KRS = v; }, [](TDane& d, const QString& v) { d.SetKRS(v); }},
        {"kod PKD", [](TRegonDane& r, const QString& v) { r.PKD = v; }, [](TDane& d, const QString& v) { d.SetPKD(v); }},
        {"adres", [](TRegonDane& r, const QString& v) { r.Adres = v; }, [](TDane& d, const QString& v) { d.SetAdres(v); }},
        {"nazwisko", [](TRegonDane& r, const QString& v) { r.Nazwisko = v; }, [](TDane& d, const QString& v) { d.SetNazwisko(v); }},
        {"imię", [](TRegonDane& r, const QString& v) { r.Imie = v; }, [](TDane& d, const QString& v) { d.SetImie(v); }},
        {"ulica", [](TRegonDane& r, const QString& v) { r.Ulica = v; }, [](TDane& d, const QString& v) { d.SetUlica(v); }},
        {"numer domu", [](TRegonDane& r, const QString& v) { r.Numer = v; }, [](TDane& d, const QString& v) { d.SetNrDomu(v); }},
        {"numer lokalu", [](TRegonDane& r, const QString& v) { r.Lokal = v; }, [](TDane& d, const QString& v) { d.SetNrLokalu(v); }},
        {"poczta", [](TRegonDane& r, const QString& v) { r.Poczta = v; }, [](TDane& d, const QString& v) { d.SetPoczta(v); }},
        {"gmina", [](TRegonDane& r, const QString& v) { r.Gmina = v; }, [](TDane& d, const QString& v) { d.SetGmina(v); }},
        {"powiat", [](TRegonDane& r, const QString& v) { r.Powiat = v; }, [](TDane& d, const QString& v) { d.SetPowiat(v); }},
        {"województwo", [](TRegonDane& r, const QString& v) { r.Wojewodztwo = v; }, [](TDane& d, const QString& v) { d.SetWojewodztwo(v); }},
        {"kraj", [](TRegonDane& r, const QString& v) { r.Kraj = v; }, [](TDane& d, const QString& v) { d.SetKraj(v); }},
        {"telefon", [](TRegonDane& r, const QString& v) { r.Telefon = v; }, [](TDane& d, const QString& v) { d.Settelefon(v); }},
        {"e-mail", [](TRegonDane& r, const QString& v) { r.Email = v; }, [](TDane& d, const QString& v) { d.Setemail(v); }},
        {"www", [](TRegonDane& r, const QString& v) { r.WWW = v; }, [](TDane& d, const QString& v) { d.Setwww(v); }},
    };
    for (const Row& row : rows) {
        TKontrahent k(0, nullptr);
        k.Dane()->SetNIP(QStringLiteral("5260250274"));
        k.Dane()->SetFirma(QStringLiteral("Zenit"));
        TRegonDane r;
        r.Nazwa = QStringLiteral("Zenit");
        row.rejestr(r, QStringLiteral("Alfa"));
        QString roznice;
        EXPECT_TRUE(k.PorownajZRegon(r, roznice)) << row.label << ": an empty field agrees";
        row.kontrahent(*k.Dane(), QStringLiteral("alfa"));
        EXPECT_TRUE(k.PorownajZRegon(r, roznice)) << row.label << ": letter case does not matter";
        row.kontrahent(*k.Dane(), QStringLiteral("Beta"));
        EXPECT_FALSE(k.PorownajZRegon(r, roznice)) << row.label;
        EXPECT_EQ(roznice, QString::fromUtf8(row.label));
    }

    // Only the first word of PKD counts; the name agrees with the short name or without its legal form.
    TKontrahent k(0, nullptr);
    k.Dane()->SetNIP(QStringLiteral("5260250274"));
    k.Dane()->SetPKD(QStringLiteral("46.90.Z Sprzedaż hurtowa"));
    k.Dane()->SetFirma(QStringLiteral("Zenit Hurt"));
    TRegonDane r;
    r.PKD = QStringLiteral("46.90.Z Sprzedaż hurtowa niewyspecjalizowana");
    r.Nazwa = QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE ZENIT SPÓŁKA AKCYJNA");
    r.NazwaKrotka = QStringLiteral("ZENIT HURT");
    QString roznice;
    EXPECT_TRUE(k.PorownajZRegon(r, roznice)) << roznice;
    r.NazwaKrotka.clear();
    EXPECT_FALSE(k.PorownajZRegon(r, roznice));
    EXPECT_EQ(roznice, QStringLiteral("Nazwa firmy"));
}

TEST_F(Kontrahent, RegonCheckReportsAgreementDifferencesAndMissingData)
{
    TKontrahent* k = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    quint16 flags = 0;
    bool answer = true;
    UslugiRejestrow.PobierzDaneRegon = [&](const QString& nip, quint16 f, TRegonResult& r) {
        flags = f;
        r.OK = answer;
        r.Dane.NIP = nip;
        r.Dane.Nazwa = QStringLiteral("ZENIT");
        r.Dane.Miasto = QStringLiteral("Kraków");
    };
    EXPECT_TRUE(k->SprawdzWRegon(true, true));
    EXPECT_EQ(flags, 48);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Wprowadzone dane są zgodne."))) << pokazane();
    EXPECT_TRUE(k->REGONzgodny());
    EXPECT_EQ(flags, 49) << "the derived flag reads only the kept answer";

    k->Dane()->SetMiasto(QStringLiteral("Gdańsk"));
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(k->SprawdzWRegon(true, false));
    EXPECT_EQ(flags, 49) << "without force and without the option only the kept answer is read";
    EXPECT_TRUE(pokazane().contains(QStringLiteral("pola: kod i miasto"))) << pokazane();

    answer = false;
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(k->SprawdzWRegon(true, false));
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Dla tego kontrahenta nie ma danych pobranych z REGON."))) << pokazane();

    k->Dane()->SetNIP(QStringLiteral("PL5260250274"));
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(k->SprawdzWRegon(true, true));
    EXPECT_TRUE(pokazane().contains(QStringLiteral("wyłącznie dla polskich numerów NIP"))) << pokazane();
}

TEST_F(Kontrahent, ComparisonWithRegonToleratesEmptyFieldsAndStreetPrefixes)
{
    TKontrahent k(0, nullptr);
    k.Dane()->SetNIP(QStringLiteral("5260250274"));
    k.Dane()->SetFirma(QStringLiteral("Zenit"));
    k.Dane()->SetAdres(QStringLiteral("Długa 5"));
    TRegonDane r;
    r.Nazwa = QStringLiteral("ZENIT sp. z o.o.");
    r.Adres = QStringLiteral("ul. Długa 5");
    r.Regon = QStringLiteral("012345678");
    QString roznice;
    EXPECT_TRUE(k.PorownajZRegon(r, roznice)) << roznice;
    r.Kod = QStringLiteral("00-001");
    k.Dane()->SetKod(QStringLiteral("00-950"));
    k.Dane()->SetMiasto(QStringLiteral("Warszawa"));
    r.Miasto = QStringLiteral("Warszawa");
    k.Dane()->SetFirma(QStringLiteral("Nadir"));
    EXPECT_FALSE(k.PorownajZRegon(r, roznice));
    EXPECT_EQ(roznice, QStringLiteral("Nazwa firmy, kod i miasto"));
    k.Dane()->SetNIP(QStringLiteral("123"));
    EXPECT_FALSE(k.PorownajZRegon(r, roznice));
    EXPECT_EQ(roznice, QStringLiteral("Numer 123 nie jest prawidłowym numerem NIP."));
}

TEST_F(Kontrahent, OneLineDescriptionAndKsefMarks)
{
    TKontrahent k(0, nullptr);
    TDane* d = k.Dane();
    d->SetID(QStringLiteral("K1"));
    d->SetFirma(QStringLiteral("Zenit"));
    d->SetAdres(QStringLiteral("Długa 5"));
    d->SetKod(QStringLiteral("00-950"));
    d->SetMiasto(QStringLiteral("Warszawa"));
    d->SetNIP(QStringLiteral("5260250274"));
    EXPECT_EQ(k.OpisJednowierszowy(), QStringLiteral("(K1) Zenit \u2022 Długa 5, 00-950 Warszawa \u2022 5260250274 "));
    d->SetPodmiot3(true);
    d->SetPodmiot3_Rola(2);
    d->SetJST(true);
    EXPECT_EQ(k.OznaczeniaKSEF(), QStringLiteral("P3 [2] JST"));
    EXPECT_EQ(k.NazwaDoQR(), QStringLiteral("Zenit"));
}

} // namespace
