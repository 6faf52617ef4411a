#pragma once
// A bookkeeper's month run through the program as main() starts it: the registrations of the
// start, an identity of its own under a data root of its own, a fixed clock in June 2026 and
// the local peers the month needs. Nothing here fills a hook: what the program leaves empty,
// the scenario meets as the user would.
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "LocalPeer.h"
#include "core/woxTypes.h"
#include "shell/ui/strona_glowna.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TFaktura;
class TKorekta;
class TKontrahent;
class TTowar;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Answers questions by what they ask: the first rule whose text the question holds answers it;
// a question no rule knows is answered "Nie". Everything shown is recorded.
class OdpowiedziKsiegowego : public ScriptedMessages {
public:
    bool show(const platform::MessageRequest& request) override;
    QList<QPair<QString, bool>> reguly;
};

// One line as the bookkeeper types it: quantity and price in whole grosze units of 0.01.
struct TLiniaTestu {
    QString nazwa;
    qint64 ilosc;        // whole pieces
    qint64 cenaGrosze;   // net price of one piece in grosze (or euro cents)
    int stawka;          // 23, 8, 5
    bool usluga = false;
};

// The test's own arithmetic: net and VAT per rate in grosze.
struct TSumyTestu {
    QMap<int, qint64> netto, vat;
    void dodaj(const QList<TLiniaTestu>& linie, qint64 kursRazy10000 = 10000, int znak = 1);
    void dodaj(const TSumyTestu& inne);
    qint64 nettoRazem() const;
    qint64 vatRazem() const;
};

// Money of the program as grosze.
qint64 Grosze(Currency c);

// xmllint's findings on an FA(3) file against the shipped schema; empty when valid.
QString BledyFA3(const QString& plik);
bool JestXmllint();

class MiesiacKsiegowego : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- the program's start and end ----
    void zwolnij();
    void przygotujProgram();
    // The main window over the identity, waited for until its start is done.
    TeMain_WOX* uruchom(const QString& tozsamosc);
    // Ends this run as the program's end does and starts it again over the same data root.
    void nastepnyStart();
    static void ustawCzas(int d, int m, int h = 10);
    // The public registers' stand-in (the registers area's own) with the rates service pointed at
    // it; kursyWylaczone points the service at a closed port instead.
    void uruchomRejestry();
    void kursyWylaczone();
    void kursyWlaczone();

    // ---- what the bookkeeper does ----
    void krokFirma();
    void krokKontrahenciITowary();
    // The KSeF editor's "Zapisz" over a new document the editor gathered, then the list's storing.
    TFaktura* wystawFakture(TKontrahent* nabywca, const QList<TLiniaTestu>& linie, const QString& forma, int dzien);
    void krokFaktury();
    void krokParagon();
    void krokWydruki();
    void krokFA3();
    void krokPoczta();
    void krokNumeryKSEF(const QList<QPair<TFaktura*, QByteArray>>& wyslane);
    static QString NumerKSEFPliku(const QByteArray& xml, TDateTime dzien, const QString& nip = QStringLiteral("5260250274"));
    void krokRejestrVAT();
    void krokKsiazka();
    void krokPonownyStart();

    // ---- findings ----
    QString komunikaty() const;
    QStringList bledy() const;
    TTowar* towar(const QString& nazwa) const;

    OdpowiedziKsiegowego odpowiedzi;
    QByteArray poprzedniKorzen;
    QString korzen, programFolder, storageFolder, wyniki;
    const QString nazwaTozsamosci = QStringLiteral("Biuro Rachunkowe Próba");
    std::unique_ptr<TeMain_WOX> okno;
    testpeer::LocalProcess rejestry;
    quint16 portRejestrow = 0;
    QStringList pudelka;

    // what the scenario made, kept by identity for the read-back after the restart
    TKontrahent* polski = nullptr;
    TKontrahent* niemiecki = nullptr;
    QString guidPolski, guidNiemiecki;
    TFaktura* fakturaPLN = nullptr;
    TFaktura* fakturaEUR = nullptr;
    TFaktura* fakturaGotowka = nullptr;
    TKorekta* korekta = nullptr;
    QStringList numery, guidy;
    qint64 kursEUR = 0;   // the table rate ×10000
    QString tabelaEUR;
    TSumyTestu sprzedaz;
    QList<TLiniaTestu> liniePLN, linieEUR, linieGotowka, linieKorekty, linieParagonu;
    QString plikJPK;
    QMap<QString, QString> numeryKSEF;   // by the document's GUID
};
