#include "ksef/client/ui/TeApi_Faktury.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxKwoty.h"
#include "ksef/client/goToKSEF.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

std::function<void(TeApi_Faktury*)> TeApi_Faktury::ModalnyTest;

namespace {

QString fakturyData(TDateTime d, bool zCzasem)
{
    return d == 0 ? QString() : FormatDatePL(zCzasem ? QStringLiteral("dd-mm-yyyy hh:nn:ss") : QStringLiteral("dd-mm-yyyy"), d);
}

QLineEdit* fakturyPole(QWidget* owner, QFormLayout* form, const char* nazwa, const QString& etykieta, const QString& tekst)
{
    auto* e = new QLineEdit(tekst, owner);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setReadOnly(true);
    form->addRow(etykieta, e);
    return e;
}

enum FakturyKolumna { kLp, kNIP, kKontrahent, kNumerKSEF, kTyp, kNumer, kDnia, kNetto, kBrutto, kWaluta, kJest, kXML, kDekretacja,
                      kPowiazanie, kNettoDok, kBruttoDok, kWalDok, kKolumn };

} // namespace

TeApi_Faktury::TeApi_Faktury(TMetaFaktury& Lista_, TNawigacjaKSEF* Wpis, QWidget* owner) : TwoxForm(owner), Lista(Lista_)
{
    setObjectName(QStringLiteral("TeApi_Faktury"));
    setWindowTitle(QStringLiteral("Paczka API KSEF: Faktury"));
    // Subject and date range are those of the request the list answers.
    TDateTime od = 0, doDaty = 0;
    if (Wpis) {
        const QJsonObject z = QJsonDocument::fromJson(Wpis->ApiPars_postReq().toUtf8()).object();
        const QString podmiot = z.value(QStringLiteral("subjectType")).toString();
        for (int p = tpSubject1; p <= tpSubject3; ++p)
            if (podmiot == TMetaFaktury::OpisPodmiotu(p))
                Podmiot = p;
        const QJsonObject zakres = z.value(QStringLiteral("dateRange")).toObject();
        od = ISOToLocal(zakres.value(QStringLiteral("from")).toString());
        doDaty = ISOToLocal(zakres.value(QStringLiteral("to")).toString());
    }
    auto* lay = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    auto* f1 = new QFormLayout;
    auto* f2 = new QFormLayout;
    eSrodowisko = fakturyPole(this, f1, "eSrodowisko", QStringLiteral("Środowisko:"), Lista.IdSrodowiska);
    eKontekst = fakturyPole(this, f1, "eKontekst", QStringLiteral("Kontekst"), Lista.NIP);
    ePobrano = fakturyPole(this, f1, "ePobrano", QStringLiteral("Pobrano:"), fakturyData(Lista.DataCzas, true));
    ePodmiot = fakturyPole(this, f2, "ePodmiot", QStringLiteral("Podmiot"), TMetaFaktury::OpisPodmiotu(Podmiot));
    eDataOd = fakturyPole(this, f2, "eDataOd", QStringLiteral("Data od:"), fakturyData(od, false));
    eDataDo = fakturyPole(this, f2, "eDataDo", QStringLiteral("...do:"), fakturyData(doDaty, false));
    gora->addLayout(f1);
    gora->addLayout(f2);
    auto* flagi = new QVBoxLayout;
    cbNiepelne = new QCheckBox(QStringLiteral("niepełne"), this);
    cbNiepelne->setObjectName(QStringLiteral("cbNiepelne"));
    cbNiepelne->setChecked(Lista.HasMore);
    cbNiepelne->setEnabled(false);
    QFont gruba = cbNiepelne->font();
    gruba.setBold(Lista.HasMore);
    cbNiepelne->setFont(gruba);
    cbObciete = new QCheckBox(QStringLiteral("obcięte"), this);
    cbObciete->setObjectName(QStringLiteral("cbObciete"));
    cbObciete->setChecked(Lista.IsTruncated);
    cbObciete->setEnabled(false);
    flagi->addWidget(cbNiepelne);
    flagi->addWidget(cbObciete);
    bPotwierdzenieTransakcji = new QPushButton(QStringLiteral("Potwierdzenie transakcji"), this);
    bPotwierdzenieTransakcji->setObjectName(QStringLiteral("bPotwierdzenieTransakcji"));
    flagi->addWidget(bPotwierdzenieTransakcji);
    gora->addLayout(flagi);
    lay->addLayout(gora);
    sg = new QTableWidget(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->setColumnCount(kKolumn);
    sg->setHorizontalHeaderLabels({QStringLiteral("lp"), QStringLiteral("NIP"), QStringLiteral("Kontrahent"), QStringLiteral("Numer KSEF"),
                                   QStringLiteral("Typ"), QStringLiteral("Numer faktury"), QStringLiteral("z dnia"), QStringLiteral("Netto"),
                                   QStringLiteral("Brutto"), QStringLiteral("Waluta"), QStringLiteral("jest"), QStringLiteral("XML"),
                                   QStringLiteral("dekretacja"), QStringLiteral("powiązanie"), QStringLiteral("netto"),
                                   QStringLiteral("brutto"), QStringLiteral("wal")});
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->verticalHeader()->hide();
    lay->addWidget(sg, 1);
    connect(bPotwierdzenieTransakcji, &QPushButton::clicked, this, [this] {
        try {
            bPotwierdzenieTransakcjiClick();
        } catch (const EAbort&) {
        }
    });
    resize(1180, 520);
    Wypelnij();
}

TStanMetaFaktury TeApi_Faktury::Stan(const TMetaFaktura& Wiersz) const
{
    if (MetadaneKSEFHooks.StanWiersza)
        return MetadaneKSEFHooks.StanWiersza(Wiersz);
    TStanMetaFaktury s;
    TMetadaneFaktury m;
    Wiersz.GetMetadane(m);
    const QString plik = TGotoKSEF::PlikFaktury(Podmiot, m);
    s.JestXML = !plik.isEmpty() && QFileInfo(plik).isFile();
    return s;
}

void TeApi_Faktury::Wypelnij()
{
    sg->setRowCount(Lista.Ile());
    const auto tick = [](bool b) { return b ? QStringLiteral("✓") : QString(); };
    for (int r = 0; r < Lista.Ile(); ++r) {
        const TMetaFaktura& w = *Lista.Wiersz(r);
        const TStanMetaFaktury s = Stan(w);
        QString nip, kontrahent;
        if (w.nipSprzedawcy() == Lista.NIP) {
            nip = w.idNabywcy();
            kontrahent = w.Nabywca();
        } else if (w.idNabywcy() == Lista.NIP) {
            nip = w.nipSprzedawcy();
            kontrahent = w.Sprzedawca();
        } else {
            nip = QStringLiteral("obcy");
        }
        const QStringList komorki{QString::number(r + 1),
                                  nip,
                                  kontrahent,
                                  fakturyData(w.dataNumeruKSEF(), true),
                                  w.typFaktury(),
                                  w.numerFa(),
                                  fakturyData(w.dataWystawienia(), false),
                                  FormatAmount(w.nettoWaluta(), 2),
                                  FormatAmount(w.bruttoWaluta(), 2),
                                  w.waluta(),
                                  tick(s.Zapisana),
                                  tick(s.JestXML),
                                  QString::number(s.Dekretacja),
                                  s.Powiazana ? s.NumerDokumentu : QString(),
                                  s.Powiazana ? FormatAmount(s.NettoDokumentu, 2) : QString(),
                                  s.Powiazana ? FormatAmount(s.BruttoDokumentu, 2) : QString(),
                                  s.Powiazana ? s.WalutaDokumentu : QString()};
        for (int c = 0; c < kKolumn; ++c)
            sg->setItem(r, c, new QTableWidgetItem(komorki.at(c)));
        // How the row stands: the decree colours the font; amber marks what needs a look.
        const auto tlo = [this, r](int c) { sg->item(r, c)->setBackground(ToQColor(KolorBurszynowyFaktury)); };
        if (s.JestRekord) {
            for (int c = 0; c < kKolumn; ++c) {
                QTableWidgetItem* it = sg->item(r, c);
                if (s.Dekretacja == 1)
                    it->setForeground(ToQColor(KolorZielonyFaktury));
                else if (s.Dekretacja == 4)
                    it->setForeground(ToQColor(KolorSzaryFaktury));
                else if (s.Dekretacja == 0) {
                    QFont f = it->font();
                    f.setBold(true);
                    it->setFont(f);
                }
            }
            if (s.Powiazana) {
                if (s.NettoDokumentu != w.nettoWaluta())
                    tlo(kNettoDok);
                if (s.BruttoDokumentu != w.bruttoWaluta())
                    tlo(kBruttoDok);
            } else if (s.Dekretacja != 4) {
                tlo(kPowiazanie);
            }
        } else {
            tlo(kJest);
            tlo(kDekretacja);
        }
    }
    sg->resizeColumnsToContents();
}

TMetaFaktura* TeApi_Faktury::Wybrana() const
{
    const int r = sg->currentRow();
    return r >= 0 && r < Lista.Ile() ? Lista.Wiersz(r) : nullptr;
}

void TeApi_Faktury::bPotwierdzenieTransakcjiClick()
{
    TMetaFaktura* w = Wybrana();
    if (!w)
        MsgErrorAbortJoin({QStringLiteral("Wybierz fakturę z listy.")});
    if (!MetadaneKSEFHooks.PotwierdzenieTransakcji)
        MsgErrorAbortJoin({QStringLiteral("Potwierdzenie transakcji nie jest jeszcze dostępne w tej wersji programu.")});
    TMetadaneFaktury m;
    w->GetMetadane(m);
    MetadaneKSEFHooks.PotwierdzenieTransakcji(m);
}

bool TeApi_Faktury::Pokaz(TMetaFaktury& Lista, TNawigacjaKSEF* Wpis)
{
    TeApi_Faktury f(Lista, Wpis);
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        return f.result() == QDialog::Accepted;
    }
    return f.exec() == QDialog::Accepted;
}
