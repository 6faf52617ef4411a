#include "ksef/client/ui/NawigacjeAP.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ui/NawigacjaAP.h"
#include "ksef/client/ui/NawigacjaAP_Wybierz.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxStronaGlowna.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

const int nawSzerokosci[20] = {32, 48, 48, 48, 40, 72, 40, 48, 48, 32, 285, 56, 40, 64, 40, 72, 32, 64, 40, 48};
constexpr TColor nawPdf = 0xCF8A45;
constexpr TColor nawDokument = 0xEBE096;
constexpr TColor nawOstrzezenie = 0xCB3F1A;
constexpr TColor nawDuzy = 0xFFD64A;

QString nawTik(bool b) { return b ? QStringLiteral("✓") : QString(); }
QString nawIle(int n) { return n ? QString::number(n) : QString(); }

} // namespace

TePaczkiKSEF::TePaczkiKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePaczkiKSEF"));
    setWindowTitle(QStringLiteral("Paczki danych KSEF"));
    auto* lay = new QVBoxLayout(this);
    auto* gora = new QWidget(this);
    gora->setStyleSheet(QStringLiteral("background:#EFEFEF"));
    auto* lg = new QHBoxLayout(gora);
    belka = new TWoxBelkaFiltrujaca(gora);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowRok(false);
    belka->Loaded();
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Wypelnij(); };
    lg->addWidget(belka);
    lg->addStretch();
    bFolder = new TWoxLabel(gora);
    bFolder->setObjectName(QStringLiteral("bFolder"));
    bFolder->SetAutoSize(true);
    bFolder->SetCaption(QStringLiteral("Folder sesji"));
    bFolder->SetGlyph(b_Folder);
    bFolder->setMinimumWidth(bFolder->fontMetrics().horizontalAdvance(bFolder->Caption()) + 64);
    bFolder->setEnabled(false);   // no action
    lg->addWidget(bFolder);
    lay->addWidget(gora);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    for (const char* t : {"- wszystkie", "metadane", "faktury", "sesje", "uprawnienia", "tokeny", "certyfikaty", "logowanie"})
        tc->addTab(QString::fromUtf8(t));
    connect(tc, &QTabBar::currentChanged, this, [this] { Wypelnij(); });
    lay->addWidget(tc);
    auto* sep = new QSplitter(this);
    sg = new QTableWidget(sep);
    sg->setObjectName(QStringLiteral("sg"));
    sg->setColumnCount(20);
    sg->setHorizontalHeaderLabels({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("godz"), QStringLiteral("sesja"),
                                   QStringLiteral("api"), QStringLiteral("kontekst"), QStringLiteral("NIP"), QStringLiteral("PESEL"),
                                   QStringLiteral("KSEF"), QStringLiteral("FA"), QStringLiteral("dane"), QStringLiteral("netto"),
                                   QStringLiteral("vat"), QStringLiteral("brutto"), QStringLiteral("plik"), QStringLiteral("rozmiar"),
                                   QStringLiteral("OK"), QStringLiteral("w bazie"), QStringLiteral("xml"), QStringLiteral("json")});
    for (int c = 0; c < 20; ++c)
        sg->setColumnWidth(c, nawSzerokosci[c]);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->verticalHeader()->hide();
    pNaw = new QWidget(sep);
    pNaw->setObjectName(QStringLiteral("pNaw"));
    new QVBoxLayout(pNaw);
    pNaw->layout()->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(sep, 1);

    pm = new QMenu(this);
    const auto pokazPlik = [this] {
        if (TNawigacjaAP* n = Wybrany(); n && PlikiKSEFHooks.PokazPlikXML)
            PlikiKSEFHooks.PokazPlikXML(n->FilePath());
    };
    miPlikXML = pm->addAction(QStringLiteral("Pokaż plik XML (dane strukturyzowane)"), this, pokazPlik);
    miPlikPDF = pm->addAction(QStringLiteral("Pokaż plik PDF (wizualizacja)"), this, pokazPlik);
    miPlikJSON = pm->addAction(QStringLiteral("Pokaż plik JSON (dane techniczne)"), this, pokazPlik);
    miPlikZIP = pm->addAction(QStringLiteral("Pokaż plik ZIP (archiwum)"), this, pokazPlik);
    pm->addSeparator();
    miNavPokaz = pm->addAction(QStringLiteral("Pokaż szczegóły techniczne"), this, [this] {
        if (TNawigacjaAP* n = Wybrany())
            TePaczkaKSEF::Pokaz(*n);
    });
    pm->addSeparator();
    Usu1 = pm->addAction(QStringLiteral("Usuń"), this, [this] { Usu1Click(); });
    Usu1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(pm, &QMenu::aboutToShow, this, [this] { pmPopup(); });
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(sg->viewport()->mapToGlobal(p)); });
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this] { miNavPokaz->trigger(); });
    connect(sg, &QTableWidget::cellClicked, this, [this] {
        if (!DebugMode || !Naw)
            return;
        Naw->UstawNawigacje(Wybrany());
        Naw->show();
    });
    resize(1180, 620);
}

void TePaczkiKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (pokazane_)
        return;
    Naw = new TePaczkaKSEF(pNaw);
    Naw->setWindowFlags(Qt::Widget);
    Naw->hide();
    pNaw->layout()->addWidget(Naw);
    pokazane_ = true;
    Wypelnij();
}

void TePaczkiKSEF::Wypelnij()
{
    if (!pokazane_)
        return;
    const int grupa = tc->currentIndex() >= 0 && tc->currentIndex() <= 7 ? tc->currentIndex() : 0;
    const TDateTime od = belka->GetDataOd(), do_ = belka->GetDataDo();
    const bool wszystko = od == 0 && do_ == 0;
    Lista.clear();
    TBazaX1* b = BazaNawigacjiAP();
    for (int i = 0; i < b->Count(); ++i) {
        auto* n = dynamic_cast<TNawigacjaAP*>(b->GetItem(i));
        if (!n || n->GetUsuniety() || !n->PasujeDoZakladki(grupa))
            continue;
        const double dzien = std::trunc(n->DataCzas());
        if (!wszystko && (dzien < std::trunc(od) || dzien > std::trunc(do_)))
            continue;
        Lista.push_back(n);
    }
    sg->setUpdatesEnabled(false);
    sg->setRowCount(int(Lista.size()));
    for (int r = 0; r < int(Lista.size()); ++r)
        wiersz(r);
    sg->setUpdatesEnabled(true);
}

void TePaczkiKSEF::wiersz(int r)
{
    TNawigacjaAP& n = *Lista.at(size_t(r));
    const TDaneKSEF* d = n.Dane();
    Currency netto, vat, brutto;
    const bool sumy = d && d->Sumy(netto, vat, brutto);
    const auto kwota = [sumy](Currency c) { return sumy && !c.isZero() ? MoneyText(false, c) : QString(); };
    const QStringList k{QString::number(r + 1),
                        FormatDatePL(QStringLiteral("dd-mm-yyyy"), n.DataCzas()),
                        FormatDatePL(QStringLiteral("hh:nn:ss"), n.DataCzas()),
                        n.SesjaId(),
                        n.CoToJest(),
                        d ? d->KontekstTekst() : QString(),
                        d ? nawIle(d->IleNumerowNIP()) : QString(),
                        d ? nawIle(d->IleNumerowPESEL()) : QString(),
                        d ? nawIle(d->IleNumerowKSEF()) : QString(),
                        d ? nawIle(d->IleNumerowFaktur()) : QString(),
                        d ? d->OpisTekst() : n.NumerKSEF(),
                        kwota(netto),
                        kwota(vat),
                        kwota(brutto),
                        n.FileType(),
                        SizeTextOrEmpty(true, n.FileSize()),
                        nawTik(n.MaDane()),
                        SizeTextOrEmpty(true, n.RozmiarWBazie()),
                        nawTik(n.ZawieraXML()),
                        nawTik(n.ZawieraJSON())};
    const bool dokument = n.Bezposredni();
    for (int c = 0; c < 20; ++c) {
        auto* it = new QTableWidgetItem(k.at(c));
        if (dokument)
            it->setBackground(ToQColor(n.FilePath().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? nawPdf : nawDokument));
        if (c == 5 && d && d->Ostrzezenie) {
            it->setBackground(ToQColor(nawOstrzezenie));
            it->setForeground(Qt::white);
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
        if ((c == 15 && n.FileSize() > 10240) || (c == 17 && n.RozmiarWBazie() > 10240))
            it->setBackground(ToQColor(nawDuzy));
        sg->setItem(r, c, it);
    }
}

TNawigacjaAP* TePaczkiKSEF::Wybrany() const
{
    const int r = sg->currentRow();
    return r >= 0 && r < int(Lista.size()) ? Lista.at(size_t(r)) : nullptr;
}

void TePaczkiKSEF::pmPopup()
{
    TNawigacjaAP* n = Wybrany();
    const QString p = n ? n->FilePath() : QString();
    const auto konczy = [&p](const char* e) { return p.endsWith(QString::fromLatin1(e), Qt::CaseInsensitive); };
    miPlikXML->setEnabled(n && konczy(".xml"));
    miPlikPDF->setEnabled(n && konczy(".pdf"));
    miPlikJSON->setEnabled(n && konczy(".json"));
    miPlikZIP->setEnabled(n && konczy(".zip"));
    miNavPokaz->setEnabled(n != nullptr);
}

void TePaczkiKSEF::Usu1Click()
{
    TNawigacjaAP* n = Wybrany();
    if (!n || !MsgAskJoin({QStringLiteral("Usunąć wybraną paczkę danych?")}, false))
        return;
    BazaNawigacjiAP()->RemoveItem(n);
    Wypelnij();
}

void ZarejestrujOknaPaczekKSEF()
{
    ZarejestrujOkno(QStringLiteral("TePaczkiKSEF"), FormClassOf<TePaczkiKSEF>());
    ZarejestrujOkno(QStringLiteral("TePaczkaKSEF"), FormClassOf<TePaczkaKSEF>());
    ZarejestrujOkno(QStringLiteral("TePaczkaKSEF_Wybierz"), FormClassOf<TePaczkaKSEF_Wybierz>());
    TNawigacjaAP::EdytujProc = [](TNawigacjaAP& Wpis) { return TePaczkaKSEF::Pokaz(Wpis); };
}
