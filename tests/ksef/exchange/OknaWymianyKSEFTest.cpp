// The exchange windows over records of the case's own: the decree window's refusals and
// choices, the issued-invoices window's recording and number writing, the links window's tabs
// and the archived list's faulty XML.
#include "OdpowiedziOkien.h"
#include "WymianaFixture.h"

#include "core/woxDaty.h"
#include "core/woxStringList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/exchange/ksefModulyKSEF.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ui/TeApi_Faktury.h"
#include "ksef/exchange/ui/FakturaKSEF.h"
#include "ksef/exchange/ui/FakturaKSEF_AnalizaXML.h"
#include "ksef/exchange/ui/FakturyKSEF.h"
#include "ksef/exchange/ui/FakturyKSEF_Powiazania.h"
#include "ksef/exchange/ui/FakturyKSEF_archiwalne.h"
#include "ksef/exchange/ui/MojeFakturyKSEF.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxEdit.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <functional>
#include <iterator>
#include <cmath>

using namespace wymiana;

namespace {

// The last message shown, and whether the action stopped.
QString okwOstatni()
{
    const auto& s = ScriptedMessages::instance().shown;
    return s.isEmpty() ? QString() : s.last().text;
}

// The last message shown that starts with the text (notes of the store may follow it).
QString okwPokazany(const QString& poczatek)
{
    const auto& s = ScriptedMessages::instance().shown;
    for (auto k = s.rbegin(); k != s.rend(); ++k)
        if (k->text.startsWith(poczatek))
            return k->text;
    return QString();
}

template <typename F>
bool okwPrzerwane(F&& akcja)
{
    try {
        akcja();
    } catch (const EAbort&) {
        return true;
    }
    return false;
}

// The text of the object's row in the cell under the header.
QString okwKomorka(TwoxGrid* sg, const TWoxBaseObject* obj, const QString& naglowek)
{
    int kolumna = -1;
    for (int c = 0; c < sg->ColCount(); ++c)
        if (sg->GetCellText(c, 0, true).compare(naglowek, Qt::CaseInsensitive) == 0)
            kolumna = c;
    if (kolumna < 0) {
        QStringList n;
        for (int c = 0; c < sg->ColCount(); ++c)
            n << sg->GetCellText(c, 0, true);
        return QStringLiteral("<brak kolumny ") + naglowek + QStringLiteral(" wśród: ") + n.join(u'|') + QLatin1Char('>');
    }
    for (int r = 1; r < sg->RowCount(); ++r)
        if (ObiektWiersza(sg, r) == obj)
            return sg->GetCellText(kolumna, r, true);
    return QStringLiteral("<brak wiersza>");
}

// A file dated 1 March 2026 10:00, the day before the case's clock: its short description
// ends with that moment and "wczoraj".
const QString okwOpisPliku = QStringLiteral(", 01-03-2026 10:00 (wczoraj)");

void okwPostarzPlik(const QString& plik)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(10, 0)), QFileDevice::FileModificationTime));
}

class OknaWymianyKSEFTest : public WymianaTest {
protected:
    void SetUp() override
    {
        WymianaTest::SetUp();
        ZarejestrujKlaseProfiluKSEF();
        BazaProfiliKSEF()->AddItem(TProfilKSEF::Create(DomyslnyUzytkownik()));
    }
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaProfiliKSEFNumer);
        WymianaTest::TearDown();
    }
    // The official sample received by the company, with its XML in the company's files.
    TFakturaKSEF* odebrana(int i = 1)
    {
        auto* f = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(i))).release();
        BazaFakturKSEF()->AddItem(f);
        EXPECT_TRUE(f->ZapiszXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
        return f;
    }
};

TEST_F(OknaWymianyKSEFTest, ARecordWithoutXmlCannotBeDecreed)
{
    auto* f = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(1))).release();
    BazaFakturKSEF()->AddItem(f);
    EXPECT_TRUE(okwPrzerwane([f] { TeFakturaKSEF::Pokaz(*f); }));
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Nie mogę dekretować tej faktury."))) << okwOstatni().toStdString();
    EXPECT_TRUE(okwOstatni().contains(QStringLiteral("Trzeba pobrać pełny XML.")));
}

TEST_F(OknaWymianyKSEFTest, IgnoringSetsTheListsAndBothDates)
{
    TFakturaKSEF* f = odebrana();
    f->SetZAKUP(true);
    f->SetKsiegZakupu(kzZwyklyZakup);
    TeFakturaKSEF w;
    w.Wczytaj(f);
    EXPECT_EQ(w.mAkcept->currentIndex(), 4);
    w.mAkcept->setCurrentIndex(1);
    EXPECT_EQ(w.cbKsiegZakupy->currentData().toInt(), int(kzNieKsieguj));
    EXPECT_EQ(w.cbKsiegPIT->currentData().toInt(), int(rkNieKsieguj));
    EXPECT_EQ(w.cbKsiegVAT->currentData().toInt(), int(v7_nieznane));
    const TDateTime dzien = std::floor(f->DataNadaniaNumeru());
    EXPECT_EQ(w.DataPIT(), dzien);
    EXPECT_EQ(w.DataVAT(), dzien);
    EXPECT_TRUE(f->ZAKUP()) << "nothing reaches the record before OK";
    w.bGotoweClick();
    EXPECT_TRUE(f->IGNOR());
    EXPECT_FALSE(f->ZAKUP());
    EXPECT_FALSE(f->KOSZT());
    EXPECT_EQ(f->KsiegZakupu(), kzNieKsieguj);
    EXPECT_EQ(f->InnaDataDoPIT(), dzien);
    EXPECT_EQ(f->InnaDataDoVAT(), dzien);
}

// The event description suggests from the dictionary the program's other booking editors use.
TEST_F(OknaWymianyKSEFTest, TheEventDescriptionSuggestsFromItsDictionary)
{
    UtworzSlowniki();   // as the program's start makes them
    struct Zwolnij {
        ~Zwolnij() { ZwolnijSlowniki(); }
    } zwolnij;
    TeFakturaKSEF w;
    w.Wczytaj(odebrana());
    ASSERT_NE(SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego")), nullptr);
    EXPECT_EQ(w.eOpisZdarzenia->Slownik(), SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego")));
}

TEST_F(OknaWymianyKSEFTest, DirectBookingRefusals)
{
    TFakturaKSEF* f = odebrana();
    TeFakturaKSEF w;
    w.Wczytaj(f);
    w.mAkcept->setCurrentIndex(2);
    w.cbKsiegujBezposrednio->setChecked(true);
    // the dates are set by the choice; the proportion is refused even so
    w.cbKsiegZakupy->setCurrentIndex(w.cbKsiegZakupy->findData(int(kzProporcja)));
    EXPECT_TRUE(okwPrzerwane([&w] { w.bGotoweClick(); }));
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Do księgowania bezpośredniego nie można użyć proporcji."))) << okwOstatni().toStdString();
    EXPECT_FALSE(f->KsiegujBezposrednio());
    EXPECT_FALSE(f->KOSZT());
    // without a date it says so first
    w.eDataVAT->clear();
    EXPECT_TRUE(okwPrzerwane([&w] { w.bGotoweClick(); }));
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Do zaksięgowania bezpośredniego niezbędne jest jawne określenie dat księgowania.")));
    // the link actions refuse under direct booking as ticked
    EXPECT_TRUE(okwPrzerwane([&w] { w.bZapiszPowiazClick(); }));
    EXPECT_EQ(okwOstatni(), QStringLiteral("Przy księgowaniu bezpośrednim nie ma dokumentu powiązanego."));
}

TEST_F(OknaWymianyKSEFTest, ALinkedRecordKeepsItsBooking)
{
    TFakturaKSEF* f = odebrana();
    f->SetZAKUP(true);
    f->SetOpisZdarzenia(QStringLiteral("towar"));
    auto* zakup = new TFaZakupowa();
    zakup->SetNrObcegoDokumentu(QStringLiteral("FV2026/02/150"));
    BazaZakupow()->AddItem(zakup);
    f->PowiazZDokumentem(zakup, true);
    ASSERT_EQ(f->GetDokumentPowiazany(), zakup);
    TeFakturaKSEF w;
    w.Wczytaj(f);
    for (QWidget* c : std::initializer_list<QWidget*>{w.cbKsiegZakupy, w.cbKsiegPIT, w.cbKsiegVAT, w.eDataPIT, w.eDataVAT, w.eOpisZdarzenia})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w.cbKsiegujBezposrednio->isEnabled());
    EXPECT_TRUE(w.mAkcept->isEnabled());
    EXPECT_EQ(w.eOpisZdarzenia->text(), QStringLiteral("towar"));
}

// The received-invoices window names the record's XML file by its short description: size,
// date and how long ago, both where it reports the file complete and where it asks whether to
// delete it.
TEST_F(OknaWymianyKSEFTest, TheReceivedWindowDescribesTheXmlFileBySizeDateAndAge)
{
    TFakturaKSEF* f = odebrana(1);
    const QString plik = f->PlikXmlTejFaktury();
    ASSERT_TRUE(QFile::exists(plik));
    okwPostarzPlik(plik);
    TeFakturyKSEF okno;
    okno.show();
    okno.belka->UstawOkres(EncodeDateTime(2026, 2, 1), EncodeDateTime(2026, 2, 28));
    okno.sg->SelectObject(f);
    ASSERT_EQ(okno.WybranaFaktura(), f);
    EXPECT_TRUE(okwPrzerwane([&okno] { okno.bPobierzXMLzApiKSEFClick(); }));
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Ta faktura już ma pobrane wszystko, co trzeba."))) << okwOstatni().toStdString();
    EXPECT_TRUE(okwOstatni().contains(QStringLiteral("plik XML: "))) << okwOstatni().toStdString();
    EXPECT_TRUE(okwOstatni().endsWith(okwOpisPliku)) << okwOstatni().toStdString();
    // "Usuń XML": yes to the record's XML, no to the file
    ScriptedMessages::instance().answer({true, false});
    okno.UsuXML1Click();
    const QString pytanie = okwPokazany(QStringLiteral("Czy usunąć także plik XML powiązany z tą fakturą?"));
    EXPECT_TRUE(pytanie.contains(plik)) << okwOstatni().toStdString();
    EXPECT_TRUE(pytanie.endsWith(okwOpisPliku)) << pytanie.toStdString();
    EXPECT_TRUE(QFile::exists(plik));
}

// The two booking dates are the program's date controls ("standard" when empty): the record's
// dates are shown in them and what they hold is what "Gotowe" takes.
TEST_F(OknaWymianyKSEFTest, TheBookingDatesAreDateControls)
{
    TFakturaKSEF* f = odebrana();
    f->SetInnaDataDoPIT(EncodeDateTime(2026, 2, 20));
    TeFakturaKSEF w;
    w.Wczytaj(f);
    const struct {
        const char* nazwa;
        TDateTime zapisana, wpisana;
        TDateTime (TeFakturaKSEF::*odczyt)() const;
    } pola[] = {{"eDataPIT", EncodeDateTime(2026, 2, 20), EncodeDateTime(2026, 3, 5), &TeFakturaKSEF::DataPIT},
                {"eDataVAT", 0, EncodeDateTime(2026, 3, 6), &TeFakturaKSEF::DataVAT}};
    for (const auto& p : pola) {
        SCOPED_TRACE(p.nazwa);
        auto* e = w.findChild<TwoxDateEdit*>(QString::fromLatin1(p.nazwa));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->EmptyText(), QStringLiteral("standard"));
        EXPECT_DOUBLE_EQ(e->GetDate(), p.zapisana);
        EXPECT_DOUBLE_EQ((w.*p.odczyt)(), p.zapisana);
        e->SetDate(p.wpisana);
        EXPECT_DOUBLE_EQ((w.*p.odczyt)(), p.wpisana);
        e->clear();
        EXPECT_DOUBLE_EQ((w.*p.odczyt)(), 0.0);
    }
}

class MojeFakturyTest : public OknaWymianyKSEFTest {
protected:
    // A sales metadata row of the company with its FA(3) file: the official sample issued by
    // the company (seller NIP swapped in).
    TMetaFaktura* wierszSprzedazy(const QString& numerFa, const QString& p15 = QStringLiteral("2050.99"))
    {
        QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
        xml.replace(QStringLiteral("<NIP>9999999999</NIP>"), QStringLiteral("<NIP>sprzedawca</NIP>"));
        xml.replace(QStringLiteral("<NIP>1111111111</NIP>"), QStringLiteral("<NIP>%1</NIP>").arg(kSprzedawca));
        xml.replace(QStringLiteral("<NIP>sprzedawca</NIP>"), QStringLiteral("<NIP>%1</NIP>").arg(kNabywca));
        xml.replace(QStringLiteral("<P_2>FV2026/02/150</P_2>"), QStringLiteral("<P_2>%1</P_2>").arg(numerFa));
        // the total the sums per rate give: a rebuilt invoice with remarks is never recorded
        xml.replace(QStringLiteral("<P_15>2051</P_15>"), QStringLiteral("<P_15>%1</P_15>").arg(p15));
        TMetadaneFakturyRec r;
        TFakturaKSEF::MetadaneZXML(xml, r);
        EXPECT_TRUE(r.OK) << r.Blad.toStdString();
        auto* w = new TMetaFaktura();
        const QString numer = numerKSEF(7, kNabywca);
        w->SetString(0, numer);
        w->SetString(1, numerFa);
        w->SetString(2, kNabywca);
        w->SetString(5, kSprzedawca);
        w->SetString(7, QStringLiteral("PLN"));
        w->SetString(9, QStringLiteral("Vat"));
        w->SetDateTime(0, r.Metadane.DataWystawienia);
        w->SetDateTime(1, Now() - 0.2);
        w->SetDateTime(2, Now() - 0.1);
        w->SetDateTime(3, Now() - 0.1);
        w->SetCurrency(0, r.Metadane.Netto);
        w->SetCurrency(1, r.Metadane.Brutto);
        w->SetCurrency(2, r.Metadane.Vat);
        BazaMetaFakturKSEF(tpSubject1)->AddItem(w);
        TMetadaneFaktury m;
        w->GetMetadane(m);
        const QString plik = TGotoKSEF::PlikFaktury(1, m);
        EXPECT_FALSE(plik.isEmpty());
        QDir().mkpath(QFileInfo(plik).absolutePath());
        LoadFakturaXML(xml).SaveToFile(plik);
        return w;
    }
    std::unique_ptr<TeMojeFakturyKSEF> okno(TMetaFaktura* w)
    {
        auto o = std::make_unique<TeMojeFakturyKSEF>();
        o->show();
        o->sg->SelectObject(w);
        EXPECT_EQ(o->sg->CurrentObject(), w);
        return o;
    }
};

// The metadata window of a query ticks "jest" only for a row the program keeps a KSeF record
// of, and "XML" for a row whose FA(3) document is at hand: an invoice fetched on its own has
// its file before it has a record.
TEST_F(MojeFakturyTest, TheMetadataWindowTicksTheRecordAndTheFileEachByItsOwn)
{
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/6"));
    const auto komorki = [w] {
        TMetaFaktury lista;
        auto* kopia = new TMetaFaktura();
        for (int i = 0; i < 10; ++i)
            kopia->SetString(i, w->GetString(i));
        for (int i = 0; i < 4; ++i)
            kopia->SetDateTime(i, w->GetDateTime(i));
        for (int i = 0; i < 3; ++i)
            kopia->SetCurrency(i, w->GetCurrency(i));
        lista.Pozycje.emplace_back(kopia);
        TeApi_Faktury okno(lista, nullptr);
        okno.show();
        // a tick cell holds its glyph, an empty one nothing
        const auto tick = [&](const QString& naglowek) {
            const QString t = okwKomorka(okno.sg, kopia, naglowek);
            return t.startsWith(u'<') ? t : t.isEmpty() ? QString() : QStringLiteral("tak");
        };
        return QStringList{tick(QStringLiteral("jest")), tick(QStringLiteral("XML"))};
    };
    const QString tak = QStringLiteral("tak");
    EXPECT_EQ(komorki(), (QStringList{QString(), tak})) << "the file alone: no record, the XML at hand";

    TMetadaneFaktury m;
    w->GetMetadane(m);
    QFile::remove(TGotoKSEF::PlikFaktury(1, m));
    EXPECT_EQ(komorki(), (QStringList{QString(), QString()})) << "neither";

    auto* rekord = TFakturaKSEF::CreateZMetadanych(m).release();
    BazaFakturKSEF()->DodajObiekt(rekord, true);
    EXPECT_EQ(komorki(), (QStringList{tak, QString()})) << "a record without its XML";
    ASSERT_TRUE(rekord->ZapiszXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
    EXPECT_EQ(komorki(), (QStringList{tak, tak})) << "a record with its XML";
}

TEST_F(MojeFakturyTest, RecordingRebuildsAnInvoiceThatValidates)
{
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/1"));
    auto o = okno(w);
    // asked first, answered "Nie": nothing stored
    const int przed = BazaFaktur()->Count();
    o->Zapisztfakturwprogramie1Click();
    ASSERT_TRUE(okwOstatni().startsWith(QStringLiteral("Czy chcesz zarejestrować taką fakturę w programie?"))) << okwOstatni().toStdString();
    EXPECT_EQ(BazaFaktur()->Count(), przed);
    ScriptedMessages::instance().answer({true});
    EXPECT_FALSE(okwPrzerwane([&o] { o->Zapisztfakturwprogramie1Click(); })) << okwOstatni().toStdString();
    ASSERT_EQ(BazaFaktur()->Count(), przed + 1) << okwOstatni().toStdString();
    auto* d = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(BazaFaktur()->Count() - 1));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Numer(), QStringLiteral("FV2026/03/1"));
    EXPECT_EQ(d->NumerFakturyKSEF(), w->numerKSEF());
    EXPECT_TRUE(MaPelneDaneKSEF(*d));
    const TWynikWalidatorFA3 v = TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(XMLKSEF(*d).Xml()));
    EXPECT_TRUE(v.Poprawny) << v.Bledy.toStdString();
    // a second recording stops, naming when the program's copy was last edited
    EXPECT_TRUE(okwPrzerwane([&o] { o->Zapisztfakturwprogramie1Click(); }));
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Ta faktura już została zapisana w programie."))) << okwOstatni().toStdString();
    EXPECT_TRUE(okwOstatni().contains(QStringLiteral("- ostatnio edytowana: 02-03-2026 10:00 (")))
        << okwOstatni().toStdString();
    // the row now has its invoice: "Uzupełnij" on an agreeing invoice stops
    EXPECT_TRUE(okwPrzerwane([&o] { o->bUzupelnijFaktureClick(); }));
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Ta faktura już ma zapisany prawidłowy numer KSEF."))) << okwOstatni().toStdString();
}

TEST_F(MojeFakturyTest, ANumberAlreadyInTheProgramStopsTheRecording)
{
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/2"));
    auto* inna = new TFaktura(0, nullptr);
    inna->SetNumer(QStringLiteral("FV2026/03/2"));
    inna->SetDataWystawienia(EncodeDateTime(2025, 12, 30));   // before 2026: not the row's match
    BazaFaktur()->AddItem(inna);
    auto o = okno(w);
    const int przed = BazaFaktur()->Count();
    EXPECT_TRUE(okwPrzerwane([&o] { o->Zapisztfakturwprogramie1Click(); }));
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Faktura o takim numerze już istnieje w programie!"))) << okwOstatni().toStdString();
    EXPECT_EQ(BazaFaktur()->Count(), przed);
}

TEST_F(MojeFakturyTest, FillingTheNumberWritesTheMetadataIntoTheInvoice)
{
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/3"));
    auto o = okno(w);
    o->Zapisztfakturwprogramie1Click();
    ASSERT_TRUE(okwOstatni().startsWith(QStringLiteral("Czy chcesz zarejestrować taką fakturę w programie?"))) << okwOstatni().toStdString();
    ScriptedMessages::instance().answer({true});
    o->Zapisztfakturwprogramie1Click();
    TFaktura* d = ZnajdzFaktureSprzedazy(*w);
    ASSERT_NE(d, nullptr);
    // the number lost, as an invoice typed in the program has none
    d->SetNumerFakturyKSEF(QString());
    d->SetDataNumeruKSEF(0);
    o->sg->SelectObject(w);
    ScriptedMessages::instance().answer({true});
    EXPECT_FALSE(okwPrzerwane([&o] { o->bUzupelnijFaktureClick(); })) << okwOstatni().toStdString();
    EXPECT_EQ(d->NumerFakturyKSEF(), w->numerKSEF());
    EXPECT_EQ(d->DataNumeruKSEF(), w->dataNumeruKSEF());
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Dopisałem do faktury numer KSEF."))) << okwOstatni().toStdString();
}

// A row's invoice file that cannot be read is offered to be moved aside, as everywhere else;
// moved, it no longer fails the row.
TEST_F(MojeFakturyTest, AnUnreadableInvoiceFileIsOfferedToBeMovedAside)
{
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/4"));
    TMetadaneFaktury m;
    w->GetMetadane(m);
    const QString plik = TGotoKSEF::PlikFaktury(1, m);
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<Faktura><niedomkniete>");
    }
    ScriptedMessages::instance().answer({true});
    auto o = okno(w);
    const auto& pokazane = ScriptedMessages::instance().shown;
    const auto pytanie = std::find_if(pokazane.begin(), pokazane.end(), [](const auto& k) {
        return k.text.contains(QStringLiteral("istnieje, ale nie można go odczytać. Ukryć go, by błąd się nie powtarzał?"));
    });
    ASSERT_NE(pytanie, pokazane.end()) << okwOstatni().toStdString();
    EXPECT_TRUE(pytanie->text.startsWith(QStringLiteral("Plik faktury ") + w->numerKSEF()));
    EXPECT_TRUE(pytanie->text.contains(plik));
    EXPECT_FALSE(QFile::exists(plik));
    const QStringList odlozone = QDir(QFileInfo(plik).absolutePath()).entryList({QFileInfo(plik).fileName() + QStringLiteral("_*.xml")});
    EXPECT_EQ(odlozone.size(), 1) << odlozone.join(u',').toStdString();
    EXPECT_FALSE(TeMojeFakturyKSEF::FakturaXML(*w).Przypisany());
}

// A broken file the user keeps is asked about once, however often the list paints and the row
// is chosen; a file put right in its place is read.
TEST_F(MojeFakturyTest, AKeptBrokenFileIsAskedAboutOnce)
{
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/5"));
    const QString plik = TeMojeFakturyKSEF::PlikXML(*w);
    QFile dobry(plik);
    ASSERT_TRUE(dobry.open(QIODevice::ReadOnly));
    const QByteArray xml = dobry.readAll();
    dobry.close();
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<Faktura><niedomkniete>");
    }
    const auto pytan = [] {
        return std::count_if(ScriptedMessages::instance().shown.begin(), ScriptedMessages::instance().shown.end(),
                             [](const auto& k) { return k.text.contains(QStringLiteral("Ukryć go, by błąd się nie powtarzał?")); });
    };
    auto o = okno(w);   // the question answered "Nie"
    for (int i = 0; i < 3; ++i) {
        o->sg->grab();
        o->sgClick();
        EXPECT_FALSE(TeMojeFakturyKSEF::FakturaXML(*w).Przypisany());
    }
    EXPECT_EQ(pytan(), 1);
    EXPECT_TRUE(QFile::exists(plik));
    EXPECT_EQ(okwKomorka(o->sg, w, QStringLiteral("xml")), QStringLiteral("Pobierz!"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    }
    okwPostarzPlik(plik);
    o->Refill();
    EXPECT_TRUE(TeMojeFakturyKSEF::FakturaXML(*w).Przypisany());
    EXPECT_NE(okwKomorka(o->sg, w, QStringLiteral("xml")), QStringLiteral("Pobierz!"));
    EXPECT_EQ(pytan(), 1);
}

// The row's program invoice, once found, stays the row's: renumbered, it shows as disagreeing
// (not as an invoice to record again); deleted, the row lets it go.
TEST_F(MojeFakturyTest, TheMatchingInvoiceStaysTheRowsUntilDeleted)
{
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/6"));
    auto o = okno(w);
    ScriptedMessages::instance().answer({true});
    o->Zapisztfakturwprogramie1Click();
    TFaktura* d = ZnajdzFaktureSprzedazy(*w);
    ASSERT_NE(d, nullptr) << okwOstatni().toStdString();
    o->Refill();
    const QString zgodna = okwKomorka(o->sg, w, QStringLiteral("jest"));
    EXPECT_NE(zgodna, QStringLiteral("Zapisz!"));
    EXPECT_NE(zgodna, QStringLiteral("niezgodność"));
    d->SetNumer(QStringLiteral("FV2026/03/6/popr"));
    o->Refill();
    EXPECT_EQ(ZnajdzFaktureSprzedazy(*w), d);
    EXPECT_EQ(okwKomorka(o->sg, w, QStringLiteral("jest")), QStringLiteral("niezgodność"));
    d->SetUsuniety(true);
    o->Refill();
    EXPECT_EQ(ZnajdzFaktureSprzedazy(*w), nullptr);
    EXPECT_EQ(okwKomorka(o->sg, w, QStringLiteral("jest")), QStringLiteral("Zapisz!"));
}

// Without a current row the window's actions cancel without a word; a row whose file is at hand
// is reported complete with the file's short description and its path.
TEST_F(MojeFakturyTest, ActionsWithoutARowCancelSilentlyAndACompleteRowNamesItsFile)
{
    {
        TeMojeFakturyKSEF pusty;
        pusty.show();
        ASSERT_EQ(pusty.sg->CurrentObject(), nullptr);
        const std::function<void()> akcje[] = {[&] { pusty.bPobierzXMLClick(); },           [&] { pusty.PokaXML1Click(); },
                                               [&] { pusty.Pokawizualzacjfaktury1Click(); }, [&] { pusty.Analizarnicowa1Click(); },
                                               [&] { pusty.Zapisztfakturwprogramie1Click(); }, [&] { pusty.bUzupelnijFaktureClick(); }};
        for (size_t i = 0; i < std::size(akcje); ++i) {
            ScriptedMessages::instance().clear();
            EXPECT_TRUE(okwPrzerwane(akcje[i])) << i;
            EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty()) << i << ": " << okwOstatni().toStdString();
        }
    }
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/7"));
    const QString plik = TeMojeFakturyKSEF::PlikXML(*w);
    okwPostarzPlik(plik);
    auto o = okno(w);
    EXPECT_TRUE(okwPrzerwane([&o] { o->bPobierzXMLClick(); }));
    EXPECT_TRUE(okwOstatni().startsWith(QStringLiteral("Ta faktura już ma pobrane wszystko, co trzeba."))) << okwOstatni().toStdString();
    EXPECT_TRUE(okwOstatni().contains(QStringLiteral("plik XML: ")));
    const qsizetype opis = okwOstatni().indexOf(okwOpisPliku);
    EXPECT_GT(opis, 0) << okwOstatni().toStdString();
    EXPECT_GT(okwOstatni().indexOf(plik), opis) << okwOstatni().toStdString();
}

// An invoice the conversion refuses (its rows do not give its P_15) stops the recording and,
// asked to, opens the analysis with "UWAGA:" and the refusal, not with sums that look fine.
TEST_F(MojeFakturyTest, TheAnalysisOfARefusedInvoiceShowsTheRefusal)
{
    TMetaFaktura* w = wierszSprzedazy(QStringLiteral("FV2026/03/8"), QStringLiteral("3000"));
    auto o = okno(w);
    QString etykieta, uwagi;
    OdpowiedziOkien odpowiedzi({[&](QWidget* okno) {
        auto* a = qobject_cast<TeFakturaKSEF_AnalizaXML*>(okno);
        ASSERT_NE(a, nullptr);
        etykieta = a->lbOdtworzona->text();
        uwagi = a->mOdtworzona->toPlainText();
    }});
    const int przed = BazaFaktur()->Count();
    ScriptedMessages::instance().answer({true});
    o->Zapisztfakturwprogramie1Click();
    EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << okwOstatni().toStdString();
    EXPECT_EQ(BazaFaktur()->Count(), przed);
    EXPECT_EQ(etykieta, QStringLiteral("UWAGA:"));
    EXPECT_TRUE(uwagi.contains(QStringLiteral("P_15 = 3000"))) << uwagi.toStdString();
}

TEST_F(OknaWymianyKSEFTest, TheLinksTabsListTheRightRows)
{
    TFakturaKSEF* bezposrednia = odebrana(1);
    bezposrednia->SetKOSZT(true);
    bezposrednia->SetKsiegujBezposrednio(true);
    TFakturaKSEF* ignorowana = odebrana(2);
    ignorowana->SetIGNOR(true);
    auto* bezXML = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(3))).release();
    BazaFakturKSEF()->AddItem(bezXML);
    auto* koszt = new TFaKosztowa();
    koszt->SetDataWystawienia(EncodeDateTime(2026, 2, 20));
    BazaKosztow()->AddItem(koszt);
    const TDateTime od = EncodeDateTime(2026, 2, 1), doDnia = EncodeDateTime(2026, 2, 28);
    const struct {
        int zakladka;
        bool ksef, dokument;
    } tabela[] = {
        {zpWszystkie, true, true},  {zpZaksiegowane, false, false}, {zpDoZaksiegowania, false, false}, {zpSprzedaz, false, false},
        {zpZakupy, false, false},   {zpKoszty, true, true},         {zpTylkoKSEF, true, false},        {zpTylkoBFK, false, true},
    };
    for (const auto& t : tabela) {
        SCOPED_TRACE(t.zakladka);
        const QList<TWoxBaseObject*> l = PowiazaniaKSEF(t.zakladka, od, doDnia, QString());
        EXPECT_EQ(l.contains(bezposrednia), t.ksef);
        EXPECT_EQ(l.contains(koszt), t.dokument);
        EXPECT_FALSE(l.contains(ignorowana));
        EXPECT_FALSE(l.contains(bezXML));
    }
    // the window paints the directly booked record amber in every cell
    TeFakturyKSEF_Powiazania w;
    w.show();
    w.belka->UstawOkres(od, doDnia);
    w.tc->setCurrentIndex(zpTylkoKSEF);
    ASSERT_EQ(ObiektWiersza(w.sg, 1), bezposrednia);
    QColor brush(Qt::white), pismo;
    QFont font;
    bool b = false;
    for (int col : {1, 6, 20})
        if (w.sg->OnGetCellColor3) {
            w.sg->OnGetCellColor3(w.sg, bezposrednia, col, false, brush, pismo, b, font);
            EXPECT_EQ(brush, QColor(0xFF, 0xD6, 0x4A)) << col;
        }
}

TEST_F(OknaWymianyKSEFTest, DatesInDifferentMonthsAreBold)
{
    TMetadaneFaktury m = metadane(numerKSEF(1));
    m.DataWystawienia = EncodeDateTime(2026, 1, 31);
    m.DataNumeruKSEF = EncodeDateTime(2026, 2, 1, 9);
    auto* f = TFakturaKSEF::CreateZMetadanych(m).release();
    BazaFakturKSEF()->AddItem(f);
    ASSERT_TRUE(f->ZapiszXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
    f->SetZAKUP(true);
    auto* zakup = new TFaZakupowa();
    BazaZakupow()->AddItem(zakup);
    f->PowiazZDokumentem(zakup, true);
    TeFakturyKSEF_Powiazania w;
    QColor brush(Qt::white), pismo;
    bool b = false;
    for (int col : {2, 4}) {
        QFont font;
        w.sg->OnGetCellColor3(w.sg, f, col, false, brush, pismo, b, font);
        EXPECT_TRUE(font.bold()) << col;
    }
    QFont zwykly;
    w.sg->OnGetCellColor3(w.sg, f, 5, false, brush, pismo, b, zwykly);
    EXPECT_FALSE(zwykly.bold());
}

// A sales document of the program shows where it stands in the book and the VAT register in
// columns 11 to 22, as purchase and cost documents do, and is marked where its bookings depart
// from its own amounts.
TEST_F(OknaWymianyKSEFTest, ASalesDocumentShowsItsBookings)
{
    const TDateTime dzien = EncodeDateTime(2026, 2, 20);
    auto* sprzedaz = new TFaktura(0, nullptr);
    sprzedaz->SetNumer(QStringLiteral("FV2026/02/7"));
    sprzedaz->SetDataWystawienia(dzien);
    BazaFaktur()->AddItem(sprzedaz);
    // the registers' answer for this document: booked on the 21st, its revenue and output VAT
    // not its own (the document has no lines, so its net and VAT are 0), 5 zł left unbooked
    const auto stary = KsiegowaniaFakturyHooks.Zaksiegowanie;
    KsiegowaniaFakturyHooks.Zaksiegowanie = [sprzedaz, dzien](TFaktura& d, TZaksiegowanieFaktury& z) {
        if (&d != sprzedaz)
            return;
        z.PIT = z.VAT = true;
        z.PlanPIT = z.PlanVAT = dzien;
        z.DataPIT = z.DataVAT = dzien + 1;
        z.PrzychodPIT = z.KwotaPIT = Currency::fromInt(100);
        z.Nalezny = z.KwotaVAT = Currency::fromInt(23);
        z.NieKsiegowana = Currency::fromInt(5);
    };
    struct Przywroc {
        std::function<void(TFaktura&, TZaksiegowanieFaktury&)> h;
        ~Przywroc() { KsiegowaniaFakturyHooks.Zaksiegowanie = h; }
    } przywroc{stary};
    TeFakturyKSEF_Powiazania w;
    w.show();
    w.belka->UstawOkres(EncodeDateTime(2026, 2, 1), EncodeDateTime(2026, 2, 28));
    w.tc->setCurrentIndex(zpSprzedaz);
    int wiersz = -1;
    for (int r = 1; r < w.sg->RowCount(); ++r)
        if (ObiektWiersza(w.sg, r) == sprzedaz)
            wiersz = r;
    ASSERT_GT(wiersz, 0);
    EXPECT_EQ(w.sg->GetCellText(10, wiersz, true), QStringLiteral("sprzedaż"));
    const QString dataWyst = w.sg->GetCellText(2, wiersz, true);
    EXPECT_EQ(w.sg->GetCellText(12, wiersz, true), dataWyst);
    EXPECT_EQ(w.sg->GetCellText(17, wiersz, true), dataWyst);
    EXPECT_FALSE(w.sg->GetCellText(13, wiersz, true).isEmpty());
    EXPECT_NE(w.sg->GetCellText(13, wiersz, true), dataWyst);
    EXPECT_FALSE(w.sg->GetCellText(18, wiersz, true).isEmpty());
    for (int col : {15, 20, 22}) {
        EXPECT_FALSE(w.sg->GetCellText(col, wiersz, true).isEmpty()) << col;
        EXPECT_NE(w.sg->GetCellText(col, wiersz, true), w.sg->GetCellText(16, wiersz, true)) << col << " apart from the empty cost";
    }
    // bold where the booked revenue, output VAT and unbooked rest depart; the cost and input VAT
    // columns, not booked, unmarked
    const struct {
        int col;
        bool pogrubiona;
    } znaki[] = {{15, true}, {16, false}, {20, true}, {21, false}, {22, true}};
    for (const auto& z : znaki) {
        QColor brush(Qt::white), pismo;
        QFont font;
        bool b = false;
        w.sg->OnGetCellColor3(w.sg, sprzedaz, z.col, false, brush, pismo, b, font);
        EXPECT_EQ(font.bold(), z.pogrubiona) << z.col;
    }
}

// A purchase document whose lines are booked in different ways reads in the links window as its
// own descriptions say ("niejednolite", "różne"), as the archived list shows it, not as empty cells.
TEST_F(OknaWymianyKSEFTest, APurchaseWithMixedLinesReadsAsItsOwnDescriptions)
{
    auto* zakup = new TFaZakupowa();
    zakup->SetNrObcegoDokumentu(QStringLiteral("FZ/2026/02/9"));
    zakup->SetDataWystawienia(EncodeDateTime(2026, 2, 20));
    const struct {
        TKsiegowanieZakupu zakup;
        TKsiegowanieVAT7 vat;
    } linie[] = {{kzZakup50procVAT, v7_nabycie_pozostale}, {kzBrutto, v7_nabycie_srodkow_trwalych}};
    for (const auto& l : linie) {
        auto* t = new TTowar(0, zakup);
        t->SetNazwa(QStringLiteral("pozycja"));
        t->SetIlosc(Currency::fromInt(1));
        t->SetCena(Currency::fromInt(10));
        t->SetKsiegowanieZakupu(l.zakup);
        t->SetV7(l.vat);
        t->SetRodzajKsiazka(rkNieKsieguj);
        zakup->DodajPozycje(t);
    }
    BazaZakupow()->AddItem(zakup);
    TeFakturyKSEF_Powiazania w;
    w.show();
    w.belka->UstawOkres(EncodeDateTime(2026, 2, 1), EncodeDateTime(2026, 2, 28));
    w.tc->setCurrentIndex(zpZakupy);
    const struct {
        const char* naglowek;
        QString opis;
    } kolumny[] = {{"zakup", QStringLiteral("niejednolite")}, {"formuła PIT", QStringLiteral("różne")}, {"formuła VAT", QStringLiteral("niejednolite")}};
    for (const auto& k : kolumny)
        EXPECT_EQ(okwKomorka(w.sg, zakup, QString::fromUtf8(k.naglowek)), k.opis) << k.naglowek;
}

TEST_F(OknaWymianyKSEFTest, TheArchiveListsOwnInvoicesAndFaultyXml)
{
    auto* wlasna = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(4, kNabywca), kNabywca, kSprzedawca)).release();
    BazaFakturKSEF()->AddItem(wlasna);
    ASSERT_TRUE(wlasna->ZapiszXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
    const TDateTime od = EncodeDateTime(2026, 2, 1), doDnia = EncodeDateTime(2026, 2, 28);
    EXPECT_TRUE(ArchiwalneFakturyKSEF(0, od, doDnia, QString()).contains(wlasna));
    EXPECT_TRUE(ArchiwalneFakturyKSEF(1, od, doDnia, QString()).contains(wlasna));
    EXPECT_FALSE(ArchiwalneFakturyKSEF(2, od, doDnia, QString()).contains(wlasna));
    // a record whose kept XML is faulty: "błędny" in the XML column
    auto* bledna = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(5))).release();
    bledna->Set_fakturaXML(QStringLiteral("<Faktura>nie FA(3)"));
    BazaFakturKSEF()->AddItem(bledna);
    EXPECT_FALSE(bledna->JestXML());
    ASSERT_TRUE(bledna->XmlBledny());
    TeFakturyKSEF_archiwalne w;
    w.show();
    w.belka->UstawOkres(od, doDnia);
    int wiersz = -1;
    for (int r = 1; r < w.sg->RowCount(); ++r)
        if (ObiektWiersza(w.sg, r) == bledna)
            wiersz = r;
    ASSERT_GT(wiersz, 0);
    EXPECT_EQ(w.sg->GetCellText(5, wiersz, true), QStringLiteral("błędny"));
    // the menu on a record without XML offers no link-creating item
    w.sg->SelectObject(bledna);
    w.pmPopup();
    EXPECT_FALSE(w.miUtworz->isEnabled());
    EXPECT_FALSE(w.miPowiaz->isEnabled());
}

} // namespace

// Both invoice modules offer "Kompaktuj bazę danych" when the call log holds a long answer
// logged before its texts were packed, and only then.
TEST_F(OknaWymianyKSEFTest, BothModulesOfferCompactionOnlyForALogWithLongUnpackedAnswers)
{
    // An answer as an older build stored it: its text plain in the entry.
    const auto wpis = [](qsizetype dlugosc) {
        TWymianaHTTP w;
        w.Wykonano = true;
        w.Status = 200;
        w.ContentType = QStringLiteral("application/json");
        w.Body = "{}";
        auto* n = TNawigacjaKSEF::CreateZWymiany(srPROD, TKSEFApiPars(), nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkSessionsList_GET);
        BazaNawigacjiKSEF()->AddItem(n);
        n->Lock();
        n->SetString(5, QString(dlugosc, QLatin1Char('a')));
        n->Unlock();
    };
    const auto widoczny = [](int ktore) {
        if (ktore == 0) {
            TeFakturyKSEF okno;
            okno.show();
            return !okno.bKompaktuj->isHidden();
        }
        TeMojeFakturyKSEF okno;
        okno.show();
        return !okno.bKompaktuj->isHidden();
    };
    wpis(100);
    for (int ktore : {0, 1})
        EXPECT_FALSE(widoczny(ktore)) << ktore;
    wpis(8000);
    for (int ktore : {0, 1})
        EXPECT_TRUE(widoczny(ktore)) << ktore;
    // the button packs the long answers, so afterwards it is no longer offered
    for (int ktore : {0, 1}) {
        wpis(8000);
        if (ktore == 0) {
            TeFakturyKSEF okno;
            okno.show();
            okno.bKompaktujClick();
        } else {
            TeMojeFakturyKSEF okno;
            okno.show();
            okno.bKompaktujClick();
        }
        EXPECT_FALSE(BazaNawigacjiKSEF()->ZalecaneZipowanie()) << ktore;
    }
}

// A KSeF invoice linked to a sales document is booked when the sale stands in the VAT
// register or the book, as a purchase or a cost is.
TEST_F(OknaWymianyKSEFTest, AnOwnInvoiceLinkedToABookedSaleIsBooked)
{
    DomyslnyUzytkownik()->Dane()->SetNIP(kSprzedawca);   // the sample is the company's own sale
    TFakturaKSEF* f = odebrana(1);
    ASSERT_EQ(f->Dekretacja(), tdSprzedaz);
    auto* sprzedaz = new TFaktura();
    sprzedaz->SetDataWystawienia(EncodeDateTime(2026, 2, 15));
    BazaFaktur()->AddItem(sprzedaz);
    f->SetGUID_FaSprzedazy(sprzedaz->sGUID());
    ASSERT_EQ(f->GetDokumentPowiazany(), sprzedaz);
    const TDateTime od = EncodeDateTime(2026, 2, 1), doDnia = EncodeDateTime(2026, 2, 28);
    const auto dawny = KsiegowaniaFakturyHooks.Zaksiegowanie;
    for (const bool zaksiegowana : {false, true}) {
        SCOPED_TRACE(zaksiegowana ? "booked" : "not booked");
        KsiegowaniaFakturyHooks.Zaksiegowanie = [&](TFaktura& d, TZaksiegowanieFaktury& w) {
            if (zaksiegowana && &d == sprzedaz)
                w.DataVAT = EncodeDateTime(2026, 2, 16);
        };
        EXPECT_EQ(PowiazaniaKSEF(zpZaksiegowane, od, doDnia, QString()).contains(f), zaksiegowana);
        EXPECT_EQ(PowiazaniaKSEF(zpDoZaksiegowania, od, doDnia, QString()).contains(f), !zaksiegowana);
    }
    KsiegowaniaFakturyHooks.Zaksiegowanie = dawny;
}

// The archive compares a linked document's per-rate sums in the invoice's own currency with the
// record's amounts (a euro invoice is not amber for its złoty totals), and "Edytuj" opens the
// linked document in its object window.
TEST_F(OknaWymianyKSEFTest, TheArchiveComparesInTheInvoicesCurrencyAndShowsTheLinkedObject)
{
    TMetadaneFaktury m = metadane(numerKSEF(6));
    m.Waluta = QStringLiteral("EUR");
    m.Netto = Currency::fromInt(200);
    m.Vat = Currency::fromInt(46);
    m.Brutto = Currency::fromInt(246);
    auto* f = TFakturaKSEF::CreateZMetadanych(m).release();
    BazaFakturKSEF()->AddItem(f);
    ASSERT_TRUE(f->ZapiszXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
    f->SetZAKUP(true);
    auto* zakup = new TFaZakupowa();
    zakup->SetDataWystawienia(EncodeDateTime(2026, 2, 15));
    zakup->SetWaluta(978);
    zakup->SetKurs(Currency::fromUnits(43000));   // 4.30 zł
    auto* t = new TTowar(0, zakup);
    t->SetNazwa(QStringLiteral("Usługa"));
    t->SetStawkaVAT(Currency::fromInt(23));
    t->SetIlosc(Currency::fromInt(2));
    t->SetCena(Currency::fromInt(100));
    zakup->DodajPozycje(t);
    BazaZakupow()->AddItem(zakup);
    f->PowiazZDokumentem(zakup, true);
    ASSERT_EQ(f->GetDokumentPowiazany(), zakup);
    ASSERT_EQ(zakup->SumaWalutowaStawek().Brutto, Currency::fromInt(246));
    ASSERT_NE(zakup->Brutto(), f->Brutto()) << "the document's totals are in złoty";

    TeFakturyKSEF_archiwalne w;
    w.show();
    w.belka->UstawOkres(EncodeDateTime(2026, 2, 1), EncodeDateTime(2026, 2, 28));
    for (int col : {13, 15}) {
        QColor brush(Qt::white), pismo;
        QFont font;
        bool b = false;
        w.sg->OnGetCellColor3(w.sg, f, col, false, brush, pismo, b, font);
        EXPECT_NE(brush, QColor(0xFF, 0xD6, 0x4A)) << col;
    }
    f->SetBrutto(Currency::fromInt(247));
    {
        QColor brush(Qt::white), pismo;
        QFont font;
        bool b = false;
        w.sg->OnGetCellColor3(w.sg, f, 15, false, brush, pismo, b, font);
        EXPECT_EQ(brush, QColor(0xFF, 0xD6, 0x4A));
    }
    EXPECT_FALSE(w.tc->tabIcon(0).isNull()) << "the first tab wears the KSeF glyph";

    const auto dawny = WspolneUslugi().PokazObiekt;
    TWoxCommonObject* pokazany = nullptr;
    WspolneUslugi().PokazObiekt = [&](TWoxCommonObject& o) {
        pokazany = &o;
        return true;
    };
    w.sg->SelectObject(f);
    RunHandler([&w] { w.miPowiaz_EdytujClick(); });
    WspolneUslugi().PokazObiekt = dawny;
    EXPECT_EQ(pokazany, zakup);
}
