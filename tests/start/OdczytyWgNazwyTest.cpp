// Values read from a record by name (by a lower area that knows only the class name, by a
// report or a template): every name must be one the record's class publishes, or the read is
// silently empty (a chart bar of 0, a missing status). The classes are registered as the start does.
#include "GlowneOknoWTescie.h"
#include "SkanZrodel.h"
#include "WartosciOpublikowane.h"

#include "core/woxBaseObject.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxObjectList.h"
#include "core/woxRtti.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "printing/PanelWykresuDane.h"
#include "sales/woxAnalizaFiskalna.h"
#include "start/woxStart.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The class names the chart panel picks records by, as its source names them.
QStringList klasyPaneluWykresu()
{
    QFile f(QStringLiteral(WOX_SOURCE_DIR "/src/printing/PanelWykresuDane.cpp"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString tekst = QString::fromUtf8(f.readAll());
    QStringList klasy;
    static const QRegularExpression kl(QStringLiteral("\\bkl\\(\\s*(?:rodzaj_\\s*==\\s*\\d+\\s*\\?\\s*)?\"(\\w+)\"(?:\\s*:\\s*\"(\\w+)\")?"));
    for (auto m = kl.globalMatch(tekst); m.hasNext();) {
        const auto t = m.next();
        for (int i = 1; i <= 2; ++i)
            if (!t.captured(i).isEmpty() && !klasy.contains(t.captured(i)))
                klasy << t.captured(i);
    }
    return klasy;
}

} // namespace

// The documents look up their payments and links in the stores of an open identity.
class OdczytyWgNazwy : public GlowneOknoNaNowejTozsamosci {
protected:
    OdczytyWgNazwy() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Odczyty"), QStringLiteral("Odczyty Łódź sp. z o.o.")) {}
};

TEST_F(OdczytyWgNazwy, PanelWykresuCzytaTylkoOpublikowaneWartosci)
{
    QStringList nazwy = klasyPaneluWykresu();
    ASSERT_GE(nazwy.size(), 10) << "the panel's classes were not found in its source";
    for (const char* k : {"TFaktura", "TOferta", "TProForma", "TFakturaRR", "TZamowienie"})
        nazwy << QString::fromLatin1(k);
    // every registered class the panel takes: the named one or one derived from it
    QSet<QString> znalezione;
    std::vector<const TwoxClass*> klasy;
    const TwoxObjectList& rejestr = RecObjectList();
    for (int i = 0; i < rejestr.Count(); ++i) {
        const TwoxClass* k = static_cast<TWoxRecObject*>(rejestr.GetItem(i))->Class();
        for (const TwoxClass* c = k; c; c = c->Parent())
            if (nazwy.contains(c->Name())) {
                znalezione.insert(c->Name());
                if (!k->IsAbstract())
                    klasy.push_back(k);
                break;
            }
    }
    for (const QString& n : nazwy)
        EXPECT_TRUE(znalezione.contains(n)) << n.toStdString() << ": no registered class";
    WyczyscNieopublikowaneOdczyty();
    for (const TwoxClass* k : klasy) {
        std::unique_ptr<TObject> o(k->Create(0, nullptr));
        auto* rekord = dynamic_cast<TWoxBaseObject*>(o.get());
        ASSERT_NE(rekord, nullptr) << k->Name().toStdString();
        for (int rodzaj = 0; rodzaj < 32; ++rodzaj) {
            if (TDanePaneluWykresu::NazwySerii(rodzaj).isEmpty())
                continue;
            TDanePaneluWykresu dane;
            dane.UstawRodzaj(rodzaj);
            dane.Wyczysc(1);
            dane.DodajObiekt(rekord, 0);
        }
    }
    EXPECT_EQ(NieopublikowaneOdczyty().join(QStringLiteral(", ")).toStdString(), "");
}

// A sale's fiscal scheme, which the fiscal analysis and the document's print read by name.
TEST_F(OdczytyWgNazwy, SchematFiskalnyFakturyJestOpublikowany)
{
    TFaktura f;
    ASSERT_TRUE(f.DokSprzedazy());
    SprawdzOpublikowane(f, {
        {"MozeBycFiskalizowana", TPropKind::Boolean, false},
        {"SchematFiskalny", TPropKind::Enum, int(schemat_K_Faktura_osFiz_bezFisk)},
        {"LiteraSchematu", TPropKind::String, QStringLiteral("K")},
        {"OpisSchematu", TPropKind::String, QStringLiteral("faktura os. fiz. bez fisk.")},
    });
    const TPropInfo* p = f.ClassType().FindProperty(QStringLiteral("SchematFiskalny"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->EnumNames.value(schemat_K_Faktura_osFiz_bezFisk), QStringLiteral("schemat_K_Faktura_osFiz_bezFisk"));
    EXPECT_EQ(p->EnumNames.size(), int(schemat_K_Faktura_osFiz_bezFisk) + 1);
}

// Names read through the by-name helpers anywhere in the sources: each must be one that some
// registered class (or the party record) publishes; a misspelt or never published name reads
// as empty in every record.
TEST_F(OdczytyWgNazwy, KazdaNazwaCzytanaPrzezPomocnikaJestGdziesOpublikowana)
{
    QSet<QString> opublikowane;
    auto dodaj = [&opublikowane](const TwoxClass& k) {
        for (const TPropInfo* p : k.Properties())
            opublikowane.insert(p->Name);
    };
    dodaj(TDane::StaticClass());
    const TwoxObjectList& rejestr = RecObjectList();
    for (int i = 0; i < rejestr.Count(); ++i)
        if (const TwoxClass* k = static_cast<TWoxRecObject*>(rejestr.GetItem(i))->Class())
            dodaj(*k);
    ASSERT_GT(opublikowane.size(), 500);

    static const QRegularExpression odczyt(QStringLiteral(
        "(?:\\bWartoscRekordu\\([^;]*?QStringLiteral\\(|\\b(?:powTekst|powData|powKwota|pwKwota|wkTekst|kw)\\([^;()]*?)\"(\\w+)\""));
    const int znalezione = SkanujZrodla(odczyt, {QStringLiteral("*.cpp")}, [&](const QString& plik, const QString& nazwa) {
        EXPECT_TRUE(opublikowane.contains(nazwa)) << plik.toStdString() << ": \"" << nazwa.toStdString() << "\"";
    });
    EXPECT_GT(znalezione, 30) << "the reads were not found where the sources are";
}
