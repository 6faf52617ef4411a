// The KSeF exchange of the month through the KSeF area's own stand-in on 127.0.0.1: each invoice
// saved into the profile's outbox by "Wyślij do KSEF", the sales metadata the stand-in answers
// completing their KSeF numbers, and a purchase invoice received as FA(3) turned into a purchase
// document linked both ways; the stand-in down on the way, then a new start reading it all back.
#include "MiesiacKsiegowegoFixture.h"

#include "ZastepcaKSEF.h"

#include "KsefPeer.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxKorektyFaktur.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/client/ui/TeApiKSEF.h"
#include "ksef/exchange/ui/FakturaKSEF.h"
#include "ksef/exchange/ui/FakturyKSEF.h"
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "mail/woxChilkat.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeZakup.h"
#include "sales/woxWysylkaKSEF.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

namespace {

using namespace zastepcaksef;

constexpr const char* kDostawcaNIP = "7251801126";   // the Gdańsk contractor sells to the company as well

// The supplier's e-invoice: the official sample's invoice as the Gdańsk contractor issued it to
// the company on 12 June.
QByteArray fakturaDostawcy()
{
    QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_1.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString xml = QString::fromUtf8(f.readAll());
    xml.replace(QStringLiteral("<NIP>9999999999</NIP>"), QStringLiteral("<NIP>%1</NIP>").arg(QLatin1String(kDostawcaNIP)));
    xml.replace(QStringLiteral("<NIP>1111111111</NIP>"), QStringLiteral("<NIP>5260250274</NIP>"));
    xml.replace(QStringLiteral("<P_1>2026-02-15</P_1>"), QStringLiteral("<P_1>2026-06-12</P_1>"));
    xml.replace(QStringLiteral("<P_6>2026-01-27</P_6>"), QStringLiteral("<P_6>2026-06-11</P_6>"));
    xml.replace(QStringLiteral("<P_2>FV2026/02/150</P_2>"), QStringLiteral("<P_2>FV2026/06/150</P_2>"));
    return xml.toUtf8();
}

// A logged purchase metadata query of the profile's NIP made at the time given, never processed.
TNawigacjaKSEF* paczkaZakupow(const QJsonArray& wiersze, const QString& nip, TDateTime kiedy)
{
    auto* n = new TNawigacjaKSEF();
    n->SetTypNawigacji(tkInvoicesQueryMetadata);
    n->SetSrodowisko(srPROD);
    n->SetNIP(nip);
    n->SetDataCzas(kiedy);
    n->SetApiPars_postReq(QStringLiteral("{\"subjectType\":\"Subject2\"}"));
    n->SethttpSuccess(true);
    n->SethttpStatus(200);
    n->SetContentType(QStringLiteral("application/json"));
    n->SetwideBODY(QString::fromUtf8(QJsonDocument(stronaMetadanych(wiersze)).toJson(QJsonDocument::Compact)));
    BazaNawigacjiKSEF()->AddItem(n);
    return n;
}

// What a KSeF step must leave alone when it fails: each sales invoice's number, lock and KSeF
// data, the metadata rows and the KSeF invoice records.
struct TStanKSEF {
    QStringList faktury;
    int wierszySprzedazy = 0, wierszyZakupu = 0, rekordow = 0;
    bool operator==(const TStanKSEF&) const = default;
};

void PrintTo(const TStanKSEF& s, std::ostream* os)
{
    *os << s.faktury.join(u'|').toStdString() << " / " << s.wierszySprzedazy << ' ' << s.wierszyZakupu << ' ' << s.rekordow;
}

TStanKSEF stanKSEF(const QList<TFaktura*>& faktury)
{
    TStanKSEF s;
    for (TFaktura* f : faktury)
        s.faktury << QStringList{f->Numer(), f->Zablokowana() ? QStringLiteral("blokada") : QStringLiteral("-"), f->NumerFakturyKSEF(),
                                 QString::number(f->DataNumeruKSEF())}
                         .join(u' ');
    s.wierszySprzedazy = BazaMetaFakturKSEF(tpSubject1)->Count();
    s.wierszyZakupu = BazaMetaFakturKSEF(tpSubject2)->Count();
    s.rekordow = BazaFakturKSEF()->Count();
    return s;
}

} // namespace

TEST_F(MiesiacKsiegowego, KsefExchangeOfTheMonth)
{
    if (mailtest::python().isEmpty())
        GTEST_SKIP() << "python3 is not installed: no KSeF stand-in";
    uruchomRejestry();
    ASSERT_NO_FATAL_FAILURE(krokFirma());
    ASSERT_NO_FATAL_FAILURE(krokKontrahenciITowary());
    ASSERT_NO_FATAL_FAILURE(krokFaktury());
    const QList<TFaktura*> faktury{fakturaPLN, fakturaEUR, fakturaGotowka, korekta};
    ZastepcaKSEF ksef;
    ASSERT_TRUE(ksef.start()) << ksef.peer.output().toStdString();

    // The separate sender is installed beside the program: its folders hold the outbox.
    QDir().mkpath(programFolder + QStringLiteral("woxksef"));
    {
        QFile nadawca(programFolder + QStringLiteral("woxksef/woxksef"));
        ASSERT_TRUE(nadawca.open(QIODevice::WriteOnly));
    }
    // "Moje faktury KSEF" makes the company's profile on first use and says it wants filling in.
    TUzytkownik* firma = DomyslnyUzytkownik();
    ASSERT_NE(firma, nullptr);
    EXPECT_THROW(TProfilKSEF::ProfilUzytkownika(firma, true), EAbort);
    TProfilKSEF* profil = ProfilKSEFFirmy();
    ASSERT_NE(profil, nullptr);
    EXPECT_EQ(profil->NIP(), QStringLiteral("5260250274"));
    // the login is not driven: the tokens as a production login on the 9th leaves them
    ustawCzas(9, 6);
    zalogowanyProfil(*profil, 9, QStringLiteral("CZERWIEC-41"));
    const QString outbox = profil->FolderOUTBOX(srPROD);
    ASSERT_FALSE(outbox.isEmpty());

    QMap<QString, QString> oczekiwaneKSEF;   // by the invoice's GUID
    QJsonArray wierszeSprzedazy;
    {
        SCOPED_TRACE("6: Wyślij do KSEF");
        odpowiedzi.reguly << qMakePair(QStringLiteral("Czy zapisać tę fakturę do wysłania do KSEF?"), true);
        QStringList pliki;
        for (TFaktura* f : faktury) {
            SCOPED_TRACE(f->Numer().toStdString());
            // sent on the evening of the day it was issued, as the sender wants it
            const TDateTime dzien = std::floor(f->DataWystawienia());
            const QDateTime wieczor = DateTimeToQDateTime(dzien);
            ustawCzas(wieczor.date().day(), wieczor.date().month(), 17);
            ASSERT_TRUE(ZapiszDoWyslaniaKSEF(*f)) << komunikaty().toStdString();
            EXPECT_TRUE(f->Zablokowana());
            QString numer = f->Numer();
            numer.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")), QStringLiteral("_"));
            const QString nazwa = QStringLiteral("5260250274 ") + numer + u' ' + dzienISO(dzien) + QStringLiteral(".xml");
            pliki << nazwa;
            QFile plik(QDir(outbox).filePath(nazwa));
            ASSERT_TRUE(plik.open(QIODevice::ReadOnly)) << plik.fileName().toStdString() << "\n"
                                                        << QDir(outbox).entryList(QDir::Files).join(u'\n').toStdString();
            const QByteArray xml = plik.readAll();
            const TWynikWalidatorFA3 w = TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(xml));
            EXPECT_TRUE(w.Poprawny) << w.Bledy.toStdString();
            if (JestXmllint())
                EXPECT_EQ(BledyFA3(plik.fileName()), QString());
            QFile::remove(wyniki + u'/' + nazwa);
            QFile::copy(plik.fileName(), wyniki + u'/' + nazwa);
            // what KSeF gives the file: its number, and the row the metadata query answers
            const QString numerKSEF = NumerKSEFPliku(xml, dzien);
            oczekiwaneKSEF[f->sGUID()] = numerKSEF;
            wierszeSprzedazy << wierszMetadanych(numerKSEF, f->Numer(), dzien, Now() + 5.0 / 1440, QStringLiteral("5260250274"),
                                                 QStringLiteral("Biuro Rachunkowe Próba sp. z o.o."), f->Nabywca()->NIP(),
                                                 f->Nabywca()->Firma(), kwota(f->Netto()), kwota(f->VAT()), kwota(f->Brutto()),
                                                 f == fakturaEUR ? QStringLiteral("EUR") : QStringLiteral("PLN"),
                                                 f == korekta ? QStringLiteral("Kor") : QStringLiteral("Vat"));
        }
        pliki.sort();
        QStringList wOutbox = QDir(outbox).entryList(QDir::Files);
        wOutbox.sort();
        EXPECT_EQ(wOutbox, pliki);
    }

    // KSeF's side: the sales query answers the four invoices, the purchase query one invoice of
    // the Gdańsk contractor, whose FA(3) the invoice download gives.
    const QByteArray xmlZakupu = fakturaDostawcy();
    ASSERT_FALSE(xmlZakupu.isEmpty());
    const TDateTime dzienZakupu = EncodeDateTime(2026, 6, 12);
    const QString numerZakupu = NumerKSEFPliku(xmlZakupu, dzienZakupu, QString::fromLatin1(kDostawcaNIP));
    // a third party's invoice the purchase query also answers, and an old package's row
    const QString numerTrzeciego = NumerKSEFPliku("trzeci", dzienZakupu, QStringLiteral("7251801126"));
    const QString numerStarej = NumerKSEFPliku("stara", dzienZakupu, QString::fromLatin1(kDostawcaNIP));
    const QJsonArray wierszeStarej{wierszMetadanych(numerStarej, QStringLiteral("FV2026/06/140"), dzienZakupu, dzienZakupu + 0.5,
                                                    QString::fromLatin1(kDostawcaNIP), QStringLiteral("ABC AGD sp. z o. o."),
                                                    QStringLiteral("5260250274"), QStringLiteral("Biuro Rachunkowe Próba sp. z o.o."),
                                                    100, 23, 123, QStringLiteral("PLN"), QStringLiteral("Vat"))};
    const QJsonArray wierszeZakupu{wierszMetadanych(numerZakupu, QStringLiteral("FV2026/06/150"), dzienZakupu, dzienZakupu + 0.6,
                                                    QString::fromLatin1(kDostawcaNIP), QStringLiteral("ABC AGD sp. z o. o."),
                                                    QStringLiteral("5260250274"), QStringLiteral("Biuro Rachunkowe Próba sp. z o.o."),
                                                    1667.61, 383.38, 2051, QStringLiteral("PLN"), QStringLiteral("Vat"))};
    QJsonArray wierszeZTrzecim = wierszeZakupu;
    wierszeZTrzecim << wierszMetadanych(numerTrzeciego, QStringLiteral("7/2026"), dzienZakupu, dzienZakupu + 0.7, QStringLiteral("7251801126"),
                                        QStringLiteral("Gdańsk sp. z o.o."), QStringLiteral("9531234563"), QStringLiteral("Ktoś Trzeci"), 10,
                                        2.3, 12.3, QStringLiteral("PLN"), QStringLiteral("Vat"));
    ksef.skrypt({{QStringLiteral("POST /invoices/query/metadata"),
                  QJsonArray{odpowiedz(stronaMetadanych(wierszeSprzedazy)), odpowiedz(stronaMetadanych(wierszeZakupu)),
                             odpowiedz(stronaMetadanych(wierszeZTrzecim))}},
                 {QStringLiteral("GET /invoices/ksef/{ksefNumber}"),
                  QJsonArray{odpowiedz(QString::fromUtf8(xmlZakupu),
                                       QJsonArray{QJsonArray{QStringLiteral("Content-Type"), QStringLiteral("application/xml")}})}}});
    ustawCzas(22, 6, 9);
    odpowiedzi.reguly << qMakePair(QStringLiteral("Czy pobrać"), true)
                      << qMakePair(QStringLiteral("Czy chcesz wyszukać ją indywidualnie w KSEF"), true);

    {
        SCOPED_TRACE("the KSeF stand-in down: completing a number");
        const TStanKSEF przed = stanKSEF(faktury);
        ZastepcaKSEF::wylacz();
        odpowiedzi.clear();
        EXPECT_FALSE(UzupelnijNumerKSEF(*fakturaPLN));
        ASSERT_FALSE(bledy().isEmpty()) << komunikaty().toStdString();
        EXPECT_TRUE(bledy().first().startsWith(QStringLiteral("Niestety, nie udało się pobrać dobrych metadanych faktur sprzedaży.")))
            << komunikaty().toStdString();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie mogę uzupełnić danych KSEF tej faktury."))) << komunikaty().toStdString();
        EXPECT_EQ(stanKSEF(faktury), przed);
        EXPECT_TRUE(ksef.sciezki().isEmpty()) << ksef.sciezki().join(u'\n').toStdString();
        ksef.wlacz();
    }
    {
        SCOPED_TRACE("6: metadane sprzedaży, Uzupełnij numer");
        odpowiedzi.clear();
        // "Pobierz sprzedaż" of the KSeF start window: the query dialog asked for the last
        // month of sales metadata
        TeStartKSEF start;
        {
            OdpowiedziOkien zapytanie({zakresZapytania()});
            start.bPobierzClick(tpSubject1);
            EXPECT_EQ(zapytanie.Pozostalo(), 0);
        }
        EXPECT_TRUE(start.bPobierzPodmiot1->Caption().startsWith(QStringLiteral("Pobrałem sprzedaż")))
            << start.bPobierzPodmiot1->Caption().toStdString() << "\n" << komunikaty().toStdString();
        ASSERT_EQ(BazaMetaFakturKSEF(tpSubject1)->Count(), 4) << komunikaty().toStdString();
        for (TFaktura* f : faktury) {
            SCOPED_TRACE(f->Numer().toStdString());
            ASSERT_TRUE(UzupelnijNumerKSEF(*f)) << komunikaty().toStdString();
            EXPECT_EQ(f->NumerFakturyKSEF(), oczekiwaneKSEF.value(f->sGUID()));
            EXPECT_TRUE(MaPelneDaneKSEF(*f));
            TMetaFaktura* w = MetaFakturaKSEF(*f);
            ASSERT_NE(w, nullptr);
            TMetadaneFaktury m;
            w->GetMetadane(m);
            EXPECT_TRUE(ZgodnaZMetadanymi(*f, m));
            EXPECT_DOUBLE_EQ(std::floor(f->DataNumeruKSEF()), std::floor(f->DataWystawienia()));
            numeryKSEF[f->sGUID()] = f->NumerFakturyKSEF();
        }
    }

    QString guidRekordu, guidZakupu;
    {
        SCOPED_TRACE("7: faktura zakupu z KSEF");
        odpowiedzi.clear();
        TeStartKSEF start;
        {
            OdpowiedziOkien zapytanie({zakresZapytania()});
            start.bPobierzClick(tpSubject2);
            EXPECT_EQ(zapytanie.Pozostalo(), 0);
        }
        EXPECT_TRUE(start.bPobierzPodmiot2->Caption().startsWith(QStringLiteral("Pobrałem zakupy")))
            << start.bPobierzPodmiot2->Caption().toStdString() << "\n" << komunikaty().toStdString();
        TBazaX1* zakupy = BazaMetaFakturKSEF(tpSubject2);
        ASSERT_EQ(zakupy->Count(), 1) << komunikaty().toStdString();
        TMetaFaktura* wiersz = ZnajdzMetaWgNumeruKSEF(zakupy, numerZakupu);
        ASSERT_NE(wiersz, nullptr);
        TMetadaneFaktury m;
        wiersz->GetMetadane(m);
        // "Faktury KSEF": its scan on opening makes the record of the row addressed to the
        // company; an 8 days old package nobody processed is left alone
        TNawigacjaKSEF* stara = paczkaZakupow(wierszeStarej, profil->NIP(), Now() - 8);
        const int rekordowPrzed = BazaFakturKSEF()->Count();
        TeFakturyKSEF okno;
        okno.show();
        QApplication::processEvents();
        TFakturaKSEF* rekord = ZnajdzFaktureKSEFWgNumeru(numerZakupu);
        ASSERT_NE(rekord, nullptr) << komunikaty().toStdString();
        EXPECT_EQ(BazaFakturKSEF()->Count(), rekordowPrzed + 1);
        EXPECT_FALSE(stara->Przetworzoona());
        EXPECT_EQ(ZnajdzFaktureKSEFWgNumeru(numerStarej), nullptr);
        // "Pobierz nowe dane z KSEF": the purchase query again with the dialog; the row of a
        // third party makes no record, and a second scan adds none
        {
            OdpowiedziOkien zapytanie({zakresZapytania()});
            RunHandler([&okno] { okno.bPROD_PobierzPodmiot2Click(); });
            EXPECT_EQ(zapytanie.Pozostalo(), 0);
        }
        EXPECT_EQ(zakupy->Count(), 2) << komunikaty().toStdString();
        EXPECT_EQ(BazaFakturKSEF()->Count(), rekordowPrzed + 1) << "a third party's row makes no record";
        EXPECT_EQ(ZnajdzFaktureKSEFWgNumeru(numerTrzeciego), nullptr);
        EXPECT_FALSE(okno.PrzetworzPaczki());
        EXPECT_EQ(BazaFakturKSEF()->Count(), rekordowPrzed + 1);
        EXPECT_FALSE(stara->Przetworzoona());
        okno.Refill();
        okno.sg->SelectObject(rekord);
        ASSERT_EQ(okno.sg->CurrentObject(), rekord);
        // "Pobierz XML": the FA(3) from KSeF, kept in the company's files
        RunHandler([&okno] { okno.bPobierzXMLzApiKSEFClick(); });
        EXPECT_TRUE(QFile::exists(TGotoKSEF::PlikFaktury(2, m))) << komunikaty().toStdString();
        ASSERT_TRUE(rekord->JestXML());
        EXPECT_FALSE(rekord->ToMojaFaktura());
        EXPECT_EQ(rekord->NIPkontrahenta(), QString::fromLatin1(kDostawcaNIP));
        // "Akceptacja i dekretacja": a purchase of goods, OK
        okno.sg->SelectObject(rekord);
        {
            OdpowiedziOkien dekret({[](QWidget* w) {
                auto* d = qobject_cast<TeFakturaKSEF*>(w);
                ASSERT_NE(d, nullptr) << w->metaObject()->className();
                d->mAkcept->setCurrentIndex(4);
                RunHandler([d] { d->bGotoweClick(); });
            }});
            RunHandler([&okno] { okno.bDekretacjaClick(); });
            EXPECT_EQ(dekret.Pozostalo(), 0);
        }
        EXPECT_TRUE(rekord->ZAKUP());
        EXPECT_EQ(rekord->KsiegZakupu(), kzZwyklyZakup);
        EXPECT_EQ(rekord->Dekretacja(), tdZakup);
        EXPECT_TRUE(rekord->PowodyOdmowyImportu().isEmpty()) << rekord->PowodyOdmowyImportu().join(u'\n').toStdString();
        // reopened, "Utwórz dokument powiązany": the yes, then the purchase editor over the new
        // document; "Gotowe" numbers it in the purchase series and it goes into the purchase
        // store linked
        odpowiedzi.clear();
        odpowiedzi.reguly << qMakePair(QStringLiteral("Czy chcesz zapisać tę fakturę KSEF do zakupów?"), true);
        const int zakupowPrzed = BazaZakupow()->Count();
        QString numerWOknie;
        okno.sg->SelectObject(rekord);
        {
            // the purchase editor opens inside the decree window's step: its own answers
            int zakupPozostalo = -1;
            OdpowiedziOkien edytor({[&numerWOknie, &zakupPozostalo](QWidget* w) {
                auto* d = qobject_cast<TeFakturaKSEF*>(w);
                ASSERT_NE(d, nullptr) << w->metaObject()->className();
                {
                    OdpowiedziOkien zakup({[&numerWOknie](QWidget* w2) {
                        auto* z = qobject_cast<TeZakup*>(w2);
                        ASSERT_NE(z, nullptr) << w2->metaObject()->className();
                        EXPECT_EQ(z->eNumerKSEF->text(), z->Dokument()->NumerFakturyKSEF());
                        RunHandler([z] { z->bGotoweClick(); });
                        numerWOknie = z->Dokument()->Numer();
                    }});
                    RunHandler([d] { d->bZapiszPowiazClick(); });
                    zakupPozostalo = zakup.Pozostalo();
                }
                EXPECT_FALSE(d->cbKsiegZakupy->isEnabled()) << "a linked record keeps its lists";
                RunHandler([d] { d->bGotoweClick(); });
            }});
            RunHandler([&okno] { okno.bDekretacjaClick(); });
            EXPECT_EQ(edytor.Pozostalo(), 0);
            EXPECT_EQ(zakupPozostalo, 0);
        }
        okno.close();
        EXPECT_TRUE(bledy().isEmpty()) << komunikaty().toStdString();
        EXPECT_EQ(BazaZakupow()->Count(), zakupowPrzed + 1);
        auto* zakup = dynamic_cast<TFaktura*>(rekord->GetDokumentPowiazany());
        ASSERT_NE(zakup, nullptr) << komunikaty().toStdString();
        EXPECT_TRUE(zakup->Numer().startsWith(QStringLiteral("ZAK/"))) << zakup->Numer().toStdString();
        EXPECT_EQ(zakup->Numer(), numerWOknie);
        EXPECT_EQ(zakup->ClassName(), QStringLiteral("TFaZakupowa"));
        EXPECT_GE(BazaZakupow()->IndexOf(zakup), 0);
        EXPECT_EQ(zakup->NumerFakturyKSEF(), numerZakupu);
        EXPECT_EQ(zakup->GUID_FakturyKSEF(), rekord->sGUID());
        EXPECT_EQ(rekord->GUID_FaZakupowej(), zakup->sGUID());
        EXPECT_EQ(rekord->GetDokumentPowiazany(), zakup);
        EXPECT_EQ(zakup->NrObcegoDokumentu(), QStringLiteral("FV2026/06/150")) << "the supplier's own number";
        EXPECT_EQ(zakup->Nabywca()->NIP(), QString::fromLatin1(kDostawcaNIP)) << "the supplier of a purchase";
        // the sums per rate of the file (P_13_x, P_14_x); its P_15 is rounded to the złoty
        EXPECT_EQ(Grosze(zakup->Netto()), 166666 + 95);
        EXPECT_EQ(Grosze(zakup->VAT()), 38333 + 5);
        guidRekordu = rekord->sGUID();
        guidZakupu = zakup->sGUID();
    }
    const QStringList zapytania = ksef.sciezki();
    EXPECT_EQ(zapytania.filter(QStringLiteral("POST /v2/invoices/query/metadata")).size(), 3) << zapytania.join(u'\n').toStdString();
    EXPECT_EQ(zapytania.filter(QStringLiteral("GET /v2/invoices/ksef/") + numerZakupu).size(), 1) << zapytania.join(u'\n').toStdString();

    {
        SCOPED_TRACE("10: ponowny start");
        const QStringList przed = guidy;
        nastepnyStart();
        const auto wgGUID = [](TBazaX1* b, const QString& g) { return b->ZnajdzWgGUIDW(g, nullptr, false); };
        for (const QString& g : przed) {
            auto* f = dynamic_cast<TFaktura*>(wgGUID(BazaFaktur(), g));
            ASSERT_NE(f, nullptr) << g.toStdString();
            EXPECT_EQ(f->NumerFakturyKSEF(), numeryKSEF.value(g));
            EXPECT_TRUE(MaPelneDaneKSEF(*f));
            EXPECT_TRUE(f->Zablokowana());
        }
        auto* rekord = dynamic_cast<TFakturaKSEF*>(wgGUID(BazaFakturKSEF(), guidRekordu));
        ASSERT_NE(rekord, nullptr);
        EXPECT_EQ(rekord->NumerKSEF(), numerZakupu);
        EXPECT_EQ(rekord->GUID_FaZakupowej(), guidZakupu);
        EXPECT_TRUE(rekord->JestXML());
        auto* zakup = dynamic_cast<TFaktura*>(wgGUID(BazaZakupow(), guidZakupu));
        ASSERT_NE(zakup, nullptr);
        EXPECT_EQ(zakup->NumerFakturyKSEF(), numerZakupu);
        EXPECT_EQ(zakup->GUID_FakturyKSEF(), guidRekordu);
        EXPECT_EQ(rekord->GetDokumentPowiazany(), zakup);
        EXPECT_EQ(ZnajdzFaktureKSEFWgNumeru(numerZakupu), rekord);
    }
}
