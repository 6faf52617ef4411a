#include "CoreFixtures.h"
#include "DaneHooks.h"
#include "core/woxDane.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class TDaneOwner : public TWoxBaseObject {
public:
    TDaneOwner() : TWoxBaseObject(1, nullptr) {}
};

} // namespace

TEST(TDaneRecord, PublishesItsPropertiesInDeclarationOrder)
{
    const auto& own = TDane::StaticClass().OwnProperties();
    ASSERT_EQ(own.size(), 97u);
    EXPECT_EQ(own.front().Name, QStringLiteral("ID"));
    EXPECT_EQ(own[58].Name, QStringLiteral("DataUrodzenia"));
    EXPECT_EQ(own[58].Kind, TPropKind::DateTime);
    EXPECT_EQ(own[59].Kind, TPropKind::Currency);
    EXPECT_EQ(own[60].Kind, TPropKind::Integer);
    EXPECT_EQ(own[66].Name, QStringLiteral("Puste"));
    EXPECT_EQ(own[73].Name, QStringLiteral("Konto"));
    EXPECT_EQ(own[93].Name, QStringLiteral("Podmiot3_Rola"));
    EXPECT_EQ(own.back().Name, QStringLiteral("OpisTypuID"));
    for (const char* ro : {"Puste", "Nazwa", "Telefony", "Bank", "TIN", "ISO", "OpisTypuID"})
        EXPECT_FALSE(TDane::StaticClass().FindProperty(QString::fromLatin1(ro))->HasSetter()) << ro;

    TDane d;
    const TPropInfo* firma = TDane::StaticClass().FindProperty(QStringLiteral("Firma"));
    firma->Write(d, QStringLiteral("Alfa"));
    EXPECT_EQ(d.Firma(), QStringLiteral("Alfa"));
    EXPECT_EQ(TDane::StaticClass().FindProperty(QStringLiteral("Nazwa"))->Read(d).toString(), QStringLiteral("Alfa"));
}

TEST(TDaneRecord, SettersCountOnlyRealChanges)
{
    TDane d;
    d.SetFirma(QStringLiteral("Alfa"));
    d.SetFirma(QStringLiteral("Alfa"));
    EXPECT_EQ(d.ChangeCount(), 1);
    d.SetFirma(QStringLiteral("alfa"));   // case counts
    EXPECT_EQ(d.ChangeCount(), 2);
    d.SetRabat(Currency::fromInt(5));
    d.SetRabat(Currency::fromInt(5));
    d.SetGotowka(true);
    d.SetGotowka(true);
    EXPECT_EQ(d.ChangeCount(), 4);

    d.SetPodmiot3_Rola(3);
    const int before = d.ChangeCount();
    for (int bad : {12, -1}) {
        d.SetPodmiot3_Rola(bad);
        EXPECT_EQ(d.Podmiot3_Rola(), 3);
    }
    EXPECT_EQ(d.ChangeCount(), before);
}

// A party keeps only its filled texts: the order of filling, a cleared field and a field
// never filled must all look the same from outside.
TEST(TDaneRecord, TextsFilledInAnyOrderAndClearedCompareAsNeverFilled)
{
    const std::vector<std::pair<TDane::TPoleTekstu, QString>> pola = {
        {TDane::dt_NazwaDodatkowa, QStringLiteral("ostatnie")}, {TDane::dt_ID, QStringLiteral("pierwsze")},
        {TDane::dt_NIP, QStringLiteral("5260250274")},          {TDane::dt_Firma, QStringLiteral("Alfa")},
        {TDane::dt_Miasto, QStringLiteral("Łódź")},             {TDane::dt_Kod, QStringLiteral("90-001")}};
    TDane wprzod, wstecz;
    for (const auto& [pole, tekst] : pola)
        wprzod.SetTekst(pole, tekst);
    for (auto it = pola.rbegin(); it != pola.rend(); ++it)
        wstecz.SetTekst(it->first, it->second);
    for (const auto& [pole, tekst] : pola) {
        EXPECT_EQ(wprzod.Tekst(pole), tekst) << pole;
        EXPECT_EQ(wstecz.Tekst(pole), tekst) << pole;
    }
    EXPECT_TRUE(wprzod.Ulica().isEmpty());
    EXPECT_TRUE(wprzod.RowneDane(wstecz));

    // Clearing a field never filled is no change; clearing a filled one is.
    const int przed = wprzod.ChangeCount();
    wprzod.SetUlica(QString());
    EXPECT_EQ(wprzod.ChangeCount(), przed);
    wprzod.SetMiasto(QString());
    EXPECT_EQ(wprzod.ChangeCount(), przed + 1);
    EXPECT_FALSE(wprzod.RowneDane(wstecz));
    wstecz.SetMiasto(QString());
    EXPECT_TRUE(wprzod.RowneDane(wstecz));

    for (const auto& [pole, tekst] : pola)
        wprzod.SetTekst(pole, QString());
    EXPECT_TRUE(wprzod.RowneDane(TDane()));
    EXPECT_TRUE(wprzod.Puste());
    TDane kopia;
    kopia.CopyFrom(&wstecz);
    EXPECT_TRUE(kopia.RowneDane(wstecz));
    EXPECT_EQ(kopia.Kod(), QStringLiteral("90-001"));
}

TEST(TDaneRecord, ChangesReachTheOwner)
{
    TDaneOwner owner;
    TDane d(&owner);
    d.SetNIP(QStringLiteral("5260250274"));
    EXPECT_GT(owner.ChangeCount(), 0);
}

TEST(TDaneRecord, NameOfCompanyAndPerson)
{
    TDane d;
    d.SetFirma(QStringLiteral("Alfa\r\nBeta"));
    EXPECT_EQ(d.Nazwa(), QStringLiteral("Alfa Beta"));
    d.SetFirma(QString());
    d.SetImie(QStringLiteral(" Jan "));
    d.SetNazwisko(QStringLiteral("Kowalski "));
    EXPECT_EQ(d.Nazwa(), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(d.ImieNazwisko(), QStringLiteral(" Jan Kowalski "));
    d.SetAdres(QStringLiteral("Długa 5"));
    d.SetMiasto(QStringLiteral("Gdańsk"));
    EXPECT_EQ(d.AdresKodMiasto(), QStringLiteral("Długa 5, Gdańsk"));
    d.SetKod(QStringLiteral("80-001"));
    EXPECT_EQ(d.AdresKodMiasto(), QStringLiteral("Długa 5, 80-001 Gdańsk"));
    d.Setkomorka(QStringLiteral("600"));
    EXPECT_EQ(d.Telefony(), QStringLiteral("600"));
}

TEST(TDaneRecord, EmptyMeansNoPartyData)
{
    struct Case {
        void (TDane::*set)(const QString&);
        QString value;
        bool empty;
    } cases[] = {
        {&TDane::SetMiasto, QStringLiteral(" "), true},
        {&TDane::SetMiasto, QStringLiteral("\t\r\n"), true},
        {&TDane::SetID, QStringLiteral("K-1"), true},
        {&TDane::SetBDO, QStringLiteral("000123"), true},
        {&TDane::SetPodmiot_idWew, QStringLiteral("X"), true},
        {&TDane::SetDaneGUID, QStringLiteral("{x}"), true},
        {&TDane::SetImie, QStringLiteral("Jan"), false},
        {&TDane::SetTeryt, QStringLiteral("1465"), false},
        {&TDane::SetPoczta, QStringLiteral("Gdańsk"), false},
    };
    for (const Case& c : cases) {
        TDane d;
        (d.*c.set)(c.value);
        EXPECT_EQ(d.Puste(), c.empty) << c.value.toStdString();
    }
    TDane trade;
    trade.SetRabat(Currency::fromInt(3));
    trade.SetOsobaFizyczna(true);
    EXPECT_TRUE(trade.Puste());
}

TEST(TDaneRecord, CopyTakesEveryFieldButNotTheLookups)
{
    DaneHooksScope hooks;
    int regonCalls = 0;
    PobierzDaneRegonProc = [&regonCalls](const QString&, quint16 flags, TRegonResult& r) {
        ++regonCalls;
        EXPECT_EQ(flags, 40);
        r.OK = true;
        r.Dane.Nazwa = QStringLiteral("Z rejestru");
    };
    TDane d;
    d.SetNIP(QStringLiteral("526-025-02-74"));
    d.SetDaneGUID(QStringLiteral("{abc}"));
    d.SetNazwaDodatkowa(QStringLiteral("dodatek"));
    d.SetTerminPlatnosci(-1);
    d.SetDataUrodzenia(30000);
    d.SetPodmiot3_Rola(7);
    TRegonResult r;
    d.SprawdzRegon(r);
    d.SprawdzRegon(r);
    EXPECT_EQ(regonCalls, 1);
    EXPECT_TRUE(r.OK);

    auto copy = TDane::CreateCopy(&d);
    EXPECT_TRUE(copy->RowneDane(d));
    EXPECT_EQ(copy->DaneGUID(), QStringLiteral("{abc}"));
    EXPECT_EQ(copy->NazwaDodatkowa(), QStringLiteral("dodatek"));
    EXPECT_EQ(copy->ChangeCount(), 0);
    copy->SprawdzRegon(r);
    EXPECT_EQ(regonCalls, 2) << "the copy asks again";

    copy->CopyFrom(nullptr);
    EXPECT_TRUE(copy->Puste());
    EXPECT_EQ(copy->TerminPlatnosci(), 0);
    EXPECT_TRUE(copy->DaneGUID().isEmpty());
    PobierzDaneRegonProc = nullptr;
}

TEST(TDaneRecord, LookupsNeedAValidNipAndAHook)
{
    DaneHooksScope hooks;
    int calls = 0;
    RozpoznajBialaListaProc = [&calls](const QString& nip, TRozpoznajBialaLista& r) {
        ++calls;
        r.Znaleziono = true;
        r.NIP = nip;
    };
    TDane bad;
    bad.SetNIP(QStringLiteral("1234567890"));
    TRozpoznajBialaLista r;
    bad.SprawdzBialaLista(r);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(r.Znaleziono);

    TDane good;
    good.SetNIP(QStringLiteral("5260250274"));
    good.SprawdzBialaLista(r);
    good.SprawdzBialaLista(r);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(r.Znaleziono);
    RozpoznajBialaListaProc = nullptr;

    TDane unhooked;
    unhooked.SetNIP(QStringLiteral("5260250274"));
    TRegonResult rr;
    unhooked.SprawdzRegon(rr);
    EXPECT_FALSE(rr.OK);
}

TEST(TDaneRecord, KindOfIdentifier)
{
    DaneHooksScope hooks;
    struct Case {
        const char* nip;
        const char* idWew;
        int typ;
        const char* opis;
        const char* iso;
        const char* tin;
    } cases[] = {
        {"", "", 4, "bez ID", "", ""},
        {"5260250274", "", 0, "numer NIP", "PL", "5260250274"},
        {"5260250274", "X-1", 1, "IdWew KSEF", "PL", "5260250274"},
        {"526-025-02-74", "", 3, "ID VAT poza UE", "PL", "526-025-02-74"},
        {"DE123456789", "", 2, "ID VAT UE", "DE", "DE123456789"},
        {"US12345", "", 3, "ID VAT poza UE", "US", "US12345"},
        {"D", "", 3, "ID VAT poza UE", "", ""},
    };
    for (const Case& c : cases) {
        TDane d;
        d.SetNIP(QString::fromLatin1(c.nip));
        d.SetPodmiot_idWew(QString::fromLatin1(c.idWew));
        EXPECT_EQ(d.TypID(), c.typ) << c.nip;
        EXPECT_EQ(d.OpisTypuID(), QString::fromUtf8(c.opis)) << c.nip;
        EXPECT_EQ(d.ISO(), QString::fromLatin1(c.iso)) << c.nip;
        EXPECT_EQ(d.TIN(), QString::fromLatin1(c.tin)) << c.nip;
    }
}

TEST(TDaneRecord, BankNamesAndAccounts)
{
    TDane d;
    d.SetKonto(QStringLiteral("PL61 1020 1026 0000 0102 0000 1234"));
    EXPECT_TRUE(d.Bank().isEmpty()) << "no bank directory installed";
    {
        DaneHooksScope hooks;
        EXPECT_EQ(d.Bank(), QStringLiteral("PKO BP"));
        EXPECT_TRUE(d.DrugiBank().isEmpty());
    }
    EXPECT_TRUE(d.MaKonto(QStringLiteral("61102010260000010200001234")));
    EXPECT_TRUE(d.MaKonto(QStringLiteral("61-1020-1026-0000-0102-0000-1234")));
    EXPECT_FALSE(d.MaKonto(QStringLiteral("61102010260000010200001235")));
    EXPECT_FALSE(d.MaKonto(QString()));
    d.SetInneKontoDoWplat(QStringLiteral("99 1111"));
    EXPECT_TRUE(d.MaKonto(QStringLiteral("991111")));

    d.SetRegon(QStringLiteral("123456785"));
    EXPECT_EQ(d.NipLubRegon(), QStringLiteral("123456785"));
    d.SetNIP(QStringLiteral("5260250274"));
    EXPECT_EQ(d.NipLubRegon(), QStringLiteral("5260250274"));
}

TEST(TDaneRecord, KsefSubjectText)
{
    TDane d;
    EXPECT_TRUE(d.KodyKSeF().isEmpty());
    d.SetPodmiot1(true);
    d.SetJST(true);
    d.SetPodmiot_idWew(QStringLiteral("5260250274-00001"));
    d.SetPodmiot3_Rola(3);
    d.SetPodmiot3_InnaRola(true);
    d.SetPodmiot3_OpisRoli(QStringLiteral("agent\r\nrozliczeniowy"));
    const QChar nb(0xA0);
    EXPECT_EQ(d.KodyKSeF(), QStringLiteral("P1=1") + nb + QStringLiteral("JST=j") + nb +
                                QStringLiteral("ID=5260250274-00001") + nb + QStringLiteral("R=3") + nb +
                                QStringLiteral("iR=i") + nb + QStringLiteral("oR=agent") + nb + QStringLiteral("rozliczeniowy"));

    TDane back;
    back.UstawKodyKSeF(QStringLiteral("p1=1") + nb + QStringLiteral("r=3") + nb + QStringLiteral("GV=x"));
    EXPECT_TRUE(back.Podmiot1());
    EXPECT_EQ(back.Podmiot3_Rola(), 3);
    EXPECT_FALSE(back.GV()) << "only \"g\" sets the flag";
    EXPECT_FALSE(back.Podmiot2());
    EXPECT_TRUE(back.Podmiot_idWew().isEmpty());
    EXPECT_GT(back.ChangeCount(), 0);
}

TEST(TDaneRecord, FilledFromTheRegonRegister)
{
    TDane d;
    d.SetDaneGUID(QStringLiteral("{g}"));
    d.SetKonto(QStringLiteral("1"));
    d.Setkomorka(QStringLiteral("600"));
    d.SetGotowka(true);
    d.SetTerminPlatnosci(14);
    d.SetPodmiot3_Rola(4);
    d.SetMiasto(QStringLiteral("stare"));
    TRegonDane r;
    r.NazwaKrotka = QStringLiteral("ALFA SP. Z O.O.");
    r.NIP = QStringLiteral("5260250274");
    r.Regon = QStringLiteral("123456785");
    r.Ulica = QStringLiteral("Długa");
    r.Numer = QStringLiteral("5");
    r.Lokal = QStringLiteral("3");
    r.Adres = QStringLiteral("Długa 5 lok. 3");
    r.Miasto = QStringLiteral("Gdańsk");
    r.PKD = QStringLiteral("6201Z");
    d.WczytajZRegon(r);
    EXPECT_EQ(d.Firma(), QStringLiteral("ALFA SP. Z O.O."));
    EXPECT_EQ(d.NrLokalu(), QStringLiteral("3"));
    EXPECT_EQ(d.Miasto(), QStringLiteral("Gdańsk"));
    EXPECT_EQ(d.PKD(), QStringLiteral("6201Z"));
    EXPECT_TRUE(d.DaneGUID().isEmpty());
    EXPECT_TRUE(d.Konto().isEmpty());
    EXPECT_TRUE(d.komorka().isEmpty());
    EXPECT_FALSE(d.Gotowka());
    EXPECT_EQ(d.TerminPlatnosci(), 0);
    EXPECT_EQ(d.Podmiot3_Rola(), 0);
    EXPECT_EQ(d.LockCount(), 0);

    r.Nazwa = QStringLiteral("ALFA SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ");
    EXPECT_EQ(TDane::CreateFromRegon(r)->Firma(), r.Nazwa);
}

TEST(TDaneRecord, EditorAndPickerHooks)
{
    TDaneOwner owner;
    TDane d(&owner);
    EXPECT_FALSE(d.Edytuj());
    EXPECT_FALSE(d.WybierzZKontrahentow(QStringLiteral("alfa")));

    EdytujDaneTDaneProc = [](TDane* dane, int, int) {
        dane->SetFirma(QStringLiteral("Po edycji"));
        return true;
    };
    owner.ResetLock();
    EXPECT_TRUE(d.Edytuj());
    EXPECT_GT(owner.ChangeCount(), 0);
    EdytujDaneTDaneProc = [](TDane*, int, int) { return false; };
    EXPECT_FALSE(d.Edytuj());
    EdytujDaneTDaneProc = nullptr;

    TDane contractor;
    contractor.SetFirma(QStringLiteral("Kontrahent"));
    contractor.SetDaneGUID(QStringLiteral("{k}"));
    QString asked;
    WybierzKontrahentaProc = [&](const QString& search, int flags) {
        asked = search;
        EXPECT_EQ(flags, 0);
        return TWybranyKontrahent{true, &contractor};
    };
    EXPECT_TRUE(d.WybierzZKontrahentow(QStringLiteral("kon")));
    EXPECT_EQ(asked, QStringLiteral("kon"));
    EXPECT_TRUE(d.RowneDane(contractor));
    WybierzKontrahentaProc = [](const QString&, int) { return TWybranyKontrahent{}; };
    EXPECT_FALSE(d.WybierzZKontrahentow(QString()));
    WybierzKontrahentaProc = nullptr;
}

TEST(TDaneRecord, ReplaceCopyMarksTheOwner)
{
    TDaneOwner owner;
    TDane source;
    source.SetFirma(QStringLiteral("Alfa"));
    std::unique_ptr<TDane> field;
    TDane::ReplaceCopy(field, &source, true, &owner);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Firma(), QStringLiteral("Alfa"));
    EXPECT_EQ(field->Owner(), &owner);
    EXPECT_EQ(owner.ChangeCount(), 0);
    TDane::ReplaceCopy(field, &source, false, &owner);
    EXPECT_EQ(owner.ChangeCount(), 1);
    TDane* same = field.get();
    TDane::ReplaceCopy(field, same, false, &owner);
    EXPECT_EQ(field.get(), same);
    EXPECT_EQ(owner.ChangeCount(), 1);
}

TEST(TDaneRecord, InstancesAreCounted)
{
    const qint64 before = TDane::InstanceCount();
    {
        TDane a;
        auto b = TDane::CreateCopy(&a);
        EXPECT_EQ(TDane::InstanceCount(), before + 2);
    }
    EXPECT_EQ(TDane::InstanceCount(), before);
}
