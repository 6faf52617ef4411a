#include "staff/ui/EdycjaDelegacji.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "staff/wox_dm_Delegacje.h"
#include "store/woxNumerowanie.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

TwoxCalcEdit* edycjaKwota(QWidget* rodzic, const char* nazwa, bool tylkoOdczyt = false)
{
    auto* e = new TwoxCalcEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetZlGr(true);
    e->Loaded();
    if (tylkoOdczyt)
        e->SetReadOnly(true);
    e->setMinimumWidth(120);
    return e;
}

TwoxDateEdit* edycjaData(QWidget* rodzic, const char* nazwa)
{
    auto* e = new TwoxDateEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->Loaded();
    e->setMinimumWidth(110);
    return e;
}

TwoxTimeEdit* edycjaGodzina(QWidget* rodzic, const char* nazwa)
{
    auto* e = new TwoxTimeEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->Loaded();
    e->setMinimumWidth(80);
    return e;
}

TwoxEdit* edycjaTekst(QWidget* rodzic, const QString& nazwa, const QString& slownik)
{
    auto* e = new TwoxEdit(rodzic);
    e->setObjectName(nazwa);
    if (TSlownik* s = SlownikWgNazwy(slownik))
        e->SetSlownik(s);
    e->Loaded();
    e->setMinimumWidth(220);
    return e;
}

QLabel* edycjaEtykieta(QWidget* rodzic, const char* nazwa)
{
    auto* l = new QLabel(rodzic);
    l->setObjectName(QString::fromLatin1(nazwa));
    l->setMinimumWidth(80);
    return l;
}

QString edycjaLiczba(double x)
{
    QString s = QString::number(x, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

bool EdytujDelegacje(TDelegacja& delegacja)
{
    TeDelegacja okno(TwoxForm::MainForm);
    okno.Ustaw(&delegacja);
    return okno.exec() == QDialog::Accepted;
}

TeDelegacja::TeDelegacja(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDelegacja"));
    setWindowTitle(QStringLiteral("Delegacja"));
    resize(1040, 620);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    auto* tsPodstawowe = new QWidget(pc);
    tsPodstawowe->setObjectName(QStringLiteral("tsPodstawowe"));
    auto* pod = new QHBoxLayout(tsPodstawowe);
    uf = new TwoxPropGrid(tsPodstawowe);
    uf->setObjectName(QStringLiteral("uf"));
    pod->addWidget(uf, 3);
    pPracownik = new TWoxPanelDane(tsPodstawowe);
    pPracownik->setObjectName(QStringLiteral("pPracownik"));
    pPracownik->setMinimumHeight(180);
    pPracownik->SetMemoLabelCaption(QStringLiteral("Dane pracownika:"));
    // the employee is paid to an account and identified by the PESEL, not a company's NIP
    pPracownik->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, danePESEL, daneKonto, daneTelef, daneEmail}));
    // "Wybierz" and "Edytuj" of the employee come with the panel's loading
    pPracownik->Loaded();
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(pPracownik);
    prawa->addStretch(1);
    pod->addLayout(prawa, 2);
    pc->addTab(tsPodstawowe, QStringLiteral(" Podstawowe "));
    for (int i = 0; i < 3; ++i)
        pc->addTab(stronaPrzejazdu(i), i == 0 ? QStringLiteral(" Przejazd 1 ") : QStringLiteral("Przejazd %1").arg(i + 1));
    pc->addTab(stronaDiet(), QStringLiteral("Diety"));
    pc->addTab(stronaRozliczenia(), QStringLiteral(" Rozliczenie "));
    connect(pc, &QTabWidget::currentChanged, this, [this](int) { RunHandler([this] { pcChange(); }); });

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    bAnuluj->setObjectName(QStringLiteral("bAnuluj"));
    connect(bAnuluj, &QPushButton::clicked, this, [this] { reject(); });
    dol->addWidget(bAnuluj);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bkOKClick(); }); });
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
}

TeDelegacja::~TeDelegacja()
{
    uf->ClearItems();
    if (kopia_)
        kopia_->AttachOdbiorcaPanel(nullptr);
}

QWidget* TeDelegacja::stronaPrzejazdu(int i)
{
    auto* s = new QWidget(pc);
    s->setObjectName(QStringLiteral("tsPrzejazd%1").arg(i + 1));
    auto* g = new QGridLayout(s);
    const QString n = QString::number(i + 1);
    cbPrzejazd[size_t(i)] = new QCheckBox(QStringLiteral("Przejazd ") + n, s);
    cbPrzejazd[size_t(i)]->setObjectName(QStringLiteral("cbPrzejazd") + n);
    g->addWidget(cbPrzejazd[size_t(i)], 0, 0, 1, 2);
    eWyjazd[size_t(i)] = edycjaTekst(s, QStringLiteral("eWyjazd") + n, QStringLiteral("Delegacje-Miejsca"));
    eWyjazdDzien[size_t(i)] = edycjaData(s, "eWyjazdDzien");
    eWyjazdGodzina[size_t(i)] = edycjaGodzina(s, "eWyjazdGodzina");
    ePrzyjazd[size_t(i)] = edycjaTekst(s, QStringLiteral("ePrzyjazd") + n, QStringLiteral("Delegacje-Miejsca"));
    ePrzyjazdDzien[size_t(i)] = edycjaData(s, "ePrzyjazdDzien");
    ePrzyjazdGodzina[size_t(i)] = edycjaGodzina(s, "ePrzyjazdGodzina");
    eSrodek[size_t(i)] = edycjaTekst(s, QStringLiteral("eSrodek") + n, QStringLiteral("Delegacje-SrodkiTransportu"));
    eKoszt[size_t(i)] = edycjaKwota(s, "eKoszt");
    eKm[size_t(i)] = new TwoxIntEdit(s);
    eKm[size_t(i)]->setObjectName(QStringLiteral("eKm") + n);
    eKm[size_t(i)]->SetMax(100000);
    eKm[size_t(i)]->Loaded();
    cbPrywatny[size_t(i)] = new QCheckBox(QStringLiteral("samochód prywatny"), s);
    cbPrywatny[size_t(i)]->setObjectName(QStringLiteral("cbPrywatny") + n);
    cbCcm[size_t(i)] = new QCheckBox(QStringLiteral("powyżej 900 ccm"), s);
    cbCcm[size_t(i)]->setChecked(true);
    cbCcm[size_t(i)]->setEnabled(false);

    int w = 1;
    g->addWidget(new QLabel(QStringLiteral("Wyjazd - miejscowość"), s), w, 0);
    g->addWidget(eWyjazd[size_t(i)], w, 1);
    g->addWidget(new QLabel(QStringLiteral("dzień:"), s), w, 2);
    g->addWidget(eWyjazdDzien[size_t(i)], w, 3);
    g->addWidget(new QLabel(QStringLiteral("godzina:"), s), w, 4);
    g->addWidget(eWyjazdGodzina[size_t(i)], w, 5);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("Przyjazd - miejscowość"), s), w, 0);
    g->addWidget(ePrzyjazd[size_t(i)], w, 1);
    g->addWidget(new QLabel(QStringLiteral("dzień:"), s), w, 2);
    g->addWidget(ePrzyjazdDzien[size_t(i)], w, 3);
    g->addWidget(new QLabel(QStringLiteral("godzina:"), s), w, 4);
    g->addWidget(ePrzyjazdGodzina[size_t(i)], w, 5);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("Środek lokomocji:"), s), w, 0);
    g->addWidget(eSrodek[size_t(i)], w, 1);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("Koszt przejazdu:"), s), w, 0);
    g->addWidget(eKoszt[size_t(i)], w, 1);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("km"), s), w, 0);
    g->addWidget(eKm[size_t(i)], w, 1);
    g->addWidget(cbPrywatny[size_t(i)], w, 2, 1, 2);
    g->addWidget(cbCcm[size_t(i)], w, 4, 1, 2);
    g->setRowStretch(w + 1, 1);
    g->setColumnStretch(1, 1);

    auto zmiana = [this](T_woxEdit*) { RunHandler([this] { eKoszt1Change(false); }); };
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eWyjazdDzien[size_t(i)], eWyjazdGodzina[size_t(i)], ePrzyjazdDzien[size_t(i)],
                                                          ePrzyjazdGodzina[size_t(i)], eKoszt[size_t(i)]})
        e->OnChange = zmiana;
    eKm[size_t(i)]->OnChange = [this, i](T_woxEdit*) { RunHandler([this, i] { cbCcmClick(i); }); };
    connect(cbPrzejazd[size_t(i)], &QCheckBox::toggled, this, [this] { RunHandler([this] { eKoszt1Change(false); }); });
    connect(cbPrywatny[size_t(i)], &QCheckBox::toggled, this, [this, i] { RunHandler([this, i] { cbCcmClick(i); }); });
    return s;
}

QWidget* TeDelegacja::stronaDiet()
{
    auto* s = new QWidget(pc);
    s->setObjectName(QStringLiteral("tsDiety"));
    auto* g = new QGridLayout(s);
    auto* opis = new QLabel(QStringLiteral("Czas trwania delegacji i wysokość diety zostaną obliczone automatycznie\n"
                                           "na podstawie informacji o przejazdach, wprowadzonych na poprzednich zakładkach."),
                            s);
    g->addWidget(opis, 0, 0, 1, 4);
    eOd = edycjaData(s, "eOd");
    eOdGodzina = edycjaGodzina(s, "eOdGodzina");
    eDo = edycjaData(s, "eDo");
    eDoGodzina = edycjaGodzina(s, "eDoGodzina");
    lDni = edycjaEtykieta(s, "lDni");
    lGodziny = edycjaEtykieta(s, "lGodziny");
    lIleDiet = edycjaEtykieta(s, "lIleDiet");
    lNoclegi = edycjaEtykieta(s, "lNoclegi");
    eStawkaDiety = edycjaKwota(s, "eStawkaDiety");
    cbDiety = new QCheckBox(QStringLiteral("Diety:"), s);
    cbDiety->setObjectName(QStringLiteral("cbDiety"));
    eKraj = edycjaTekst(s, QStringLiteral("eKraj"), QString());
    lStawkaKraju = edycjaEtykieta(s, "lStawkaKraju");
    lNoclegKraju = edycjaEtykieta(s, "lNoclegKraju");
    lWalutaKraju = edycjaEtykieta(s, "lWalutaKraju");
    int w = 1;
    g->addWidget(new QLabel(QStringLiteral("od:"), s), w, 0);
    g->addWidget(eOd, w, 1);
    g->addWidget(eOdGodzina, w, 2);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("do:"), s), w, 0);
    g->addWidget(eDo, w, 1);
    g->addWidget(eDoGodzina, w, 2);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("dni:"), s), w, 0);
    g->addWidget(lDni, w, 1);
    g->addWidget(new QLabel(QStringLiteral("godzin:"), s), w, 2);
    g->addWidget(lGodziny, w, 3);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("Stawka diety:"), s), w, 0);
    g->addWidget(eStawkaDiety, w, 1);
    ++w;
    g->addWidget(cbDiety, w, 0);
    g->addWidget(new QLabel(QStringLiteral("diety:"), s), w, 1);
    g->addWidget(lIleDiet, w, 2);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("noclegi:"), s), w, 1);
    g->addWidget(lNoclegi, w, 2);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("Kraj:"), s), w, 0);
    g->addWidget(eKraj, w, 1, 1, 2);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("Stawka diety:"), s), w, 1);
    g->addWidget(lStawkaKraju, w, 2);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("Ryczałt za noclegi:"), s), w, 1);
    g->addWidget(lNoclegKraju, w, 2);
    ++w;
    g->addWidget(new QLabel(QStringLiteral("Waluta:"), s), w, 1);
    g->addWidget(lWalutaKraju, w, 2);
    g->setRowStretch(w + 1, 1);
    g->setColumnStretch(3, 1);

    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eOd, eOdGodzina, eDo, eDoGodzina})
        e->OnChange = [this](T_woxEdit*) { RunHandler([this] { eKoszt1Change(true); }); };
    eStawkaDiety->OnChange = [this](T_woxEdit*) { RunHandler([this] { eKoszt1Change(false); }); };
    connect(cbDiety, &QCheckBox::toggled, this, [this] { RunHandler([this] { eKoszt1Change(false); }); });
    eKraj->OnChange = [this](T_woxEdit*) { RunHandler([this] { eKrajChange(); }); };
    return s;
}

QWidget* TeDelegacja::stronaRozliczenia()
{
    auto* s = new QWidget(pc);
    s->setObjectName(QStringLiteral("tsRozliczenie"));
    auto* uklad = new QHBoxLayout(s);
    auto grupa = [&](const QString& tytul) {
        auto* gb = new QGroupBox(tytul, s);
        auto* g = new QGridLayout(gb);
        uklad->addWidget(gb, 1, Qt::AlignTop);
        return g;
    };
    QGridLayout* g = grupa(QStringLiteral("Przejazdy i dojazdy:"));
    for (int i = 0; i < 3; ++i) {
        ePokazanyKoszt[size_t(i)] = edycjaKwota(s, "ePokazanyKoszt", true);
        g->addWidget(new QLabel(QStringLiteral("Przejazd %1:").arg(i + 1), s), i, 0);
        g->addWidget(ePokazanyKoszt[size_t(i)], i, 1);
    }
    eRyczaltDojazdy = edycjaKwota(s, "eRyczaltDojazdy", true);
    cbRyczaltDojazdy = new QCheckBox(s);
    cbRyczaltDojazdy->setObjectName(QStringLiteral("cbRyczaltDojazdy"));
    g->addWidget(new QLabel(QStringLiteral("Ryczałt za przejazdy:"), s), 3, 0);
    g->addWidget(eRyczaltDojazdy, 3, 1);
    g->addWidget(cbRyczaltDojazdy, 3, 2);
    eRazemPrzejazdy = edycjaKwota(s, "eRazemPrzejazdy", true);
    g->addWidget(new QLabel(QStringLiteral("Razem przejazdy:"), s), 4, 0);
    g->addWidget(eRazemPrzejazdy, 4, 1);

    g = grupa(QStringLiteral("Diety, noclegi:"));
    eDiety = edycjaKwota(s, "eDiety");
    eNoclegi = edycjaKwota(s, "eNoclegi");
    eRyczaltNoclegi = edycjaKwota(s, "eRyczaltNoclegi");
    cbRyczaltNoclegi = new QCheckBox(s);
    cbRyczaltNoclegi->setObjectName(QStringLiteral("cbRyczaltNoclegi"));
    eInne = edycjaKwota(s, "eInne");
    eRazem = edycjaKwota(s, "eRazem", true);
    g->addWidget(new QLabel(QStringLiteral("Diety:"), s), 0, 0);
    g->addWidget(eDiety, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Noclegi:"), s), 1, 0);
    g->addWidget(eNoclegi, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Ryczałt za noclegi:"), s), 2, 0);
    g->addWidget(eRyczaltNoclegi, 2, 1);
    g->addWidget(cbRyczaltNoclegi, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Inne wydatki:"), s), 3, 0);
    g->addWidget(eInne, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Razem wydatki: "), s), 4, 0);
    g->addWidget(eRazem, 4, 1);

    g = grupa(QStringLiteral("Rozliczenie:"));
    eZatwierdzono = edycjaKwota(s, "eZatwierdzono");
    eDoWyplaty = edycjaKwota(s, "eDoWyplaty", true);
    eDoZwrotu = edycjaKwota(s, "eDoZwrotu", true);
    eDataRozliczenia = edycjaData(s, "eDataRozliczenia");
    eDataWyplaty = edycjaData(s, "eDataWyplaty");
    g->addWidget(new QLabel(QStringLiteral("Zatwierdzono:"), s), 0, 0);
    g->addWidget(eZatwierdzono, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Do wypłaty:"), s), 1, 0);
    g->addWidget(eDoWyplaty, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Do zwrotu z zaliczki:"), s), 2, 0);
    g->addWidget(eDoZwrotu, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Data rozliczenia:"), s), 3, 0);
    g->addWidget(eDataRozliczenia, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Data wypłaty:"), s), 4, 0);
    g->addWidget(eDataWyplaty, 4, 1);

    for (QCheckBox* c : {cbRyczaltDojazdy, cbRyczaltNoclegi})
        connect(c, &QCheckBox::toggled, this, [this] { RunHandler([this] { eKoszt1Change(false); }); });
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eDiety, eNoclegi, eRyczaltNoclegi, eInne, eZatwierdzono})
        e->OnChange = [this](T_woxEdit*) { RunHandler([this] { ceClick(); }); };
    return s;
}

TDateTime TeDelegacja::chwila(TwoxDateEdit* dzien, TwoxTimeEdit* godzina) const
{
    const TDateTime d = dzien->GetDate();
    const TDateTime g = godzina->GetTime();
    return d == 0 && g == 0 ? 0 : std::floor(d) + g;
}

void TeDelegacja::ustawChwile(TwoxDateEdit* dzien, TwoxTimeEdit* godzina, TDateTime t)
{
    dzien->SetDate(t == 0 ? 0 : std::floor(t));
    godzina->SetTime(t == 0 ? 0 : t - std::floor(t));
}

void TeDelegacja::Ustaw(TDelegacja* delegacja)
{
    delegacja_ = delegacja;
    // the window works on a copy: what it writes reaches the trip only through "Gotowe"
    kopia_ = std::make_unique<TDelegacja>();
    kopia_->CopyDaneFrom(delegacja);
    FormShow();
}

void TeDelegacja::FormShow()
{
    TDelegacja* d = kopia_.get();
    wypelnione_ = false;
    d->AttachOdbiorcaPanel(pPracownik);
    TwoxPropGrid* g = uf;
    g->ClearItems();
    auto slownik = [&](const QString& podpis, const QString& pole, const QString& nazwa) {
        if (TSlownik* s = SlownikWgNazwy(nazwa))
            g->AddSlownik(podpis, d, pole, s, false);
        else
            g->AddProp(podpis, d, pole, pkString, false);
    };
    g->AddProp(QStringLiteral("Numer"), d, QStringLiteral("Numer"), pkString, false);
    g->AddProp(QStringLiteral("Data wystawienia"), d, QStringLiteral("DataWystawienia"), pkData, false);
    g->AddProp(QStringLiteral("Miejsce wystawienia"), d, QStringLiteral("MiejsceSporzadzenia"), pkString, false);
    slownik(QStringLiteral("Miejsce delegowania"), QStringLiteral("MiejsceDelegowania"), QStringLiteral("Delegacje-Miejsca"));
    g->AddProp(QStringLiteral("Termin delegacji - od"), d, QStringLiteral("TerminOd"), pkData, false);
    g->AddProp(QStringLiteral("Termin - do"), d, QStringLiteral("TerminDo"), pkData, false);
    slownik(QStringLiteral("Cel wyjazdu"), QStringLiteral("CelDelegowania"), QStringLiteral("Delegacje-Cele"));
    slownik(QStringLiteral("Środek transportu"), QStringLiteral("SrodekTransportu"), QStringLiteral("Delegacje-SrodkiTransportu"));
    g->AddProp(QStringLiteral("Uwagi"), d, QStringLiteral("Uwagi"), pkString, false);
    g->AddProp(QStringLiteral("Zaliczka wnioskowana"), d, QStringLiteral("ZaliczkaWnioskowana"), pkCurrency, false);
    g->AddProp(QStringLiteral("Zaliczka udzielona"), d, QStringLiteral("ZaliczkaUdzielona"), pkCurrency, false);
    g->AddProp(QStringLiteral("Data wypłaty zaliczki"), d, QStringLiteral("DataWyplatyZaliczki"), pkDataStosunek, false);
    g->AddProp(QStringLiteral("Termin rozliczenia"), d, QStringLiteral("TerminRozliczenia"), pkDataTermin, false);
    g->AddProp(QStringLiteral("Rozliczona?"), d, QStringLiteral("Rozliczona"), pkBoolean, false);
    slownik(QStringLiteral("Stanowisko"), QStringLiteral("Stanowisko"), QStringLiteral("Delegacje-Stanowiska"));
    g->Rebuild();

    if (TSlownik* k = SlownikKrajow())
        eKraj->SetSlownik(k);
    eKraj->setText(d->Kraj());
    eKrajChange();

    const bool jest[3] = {d->JestPrzejazd1(), d->JestPrzejazd2(), d->JestPrzejazd3()};
    const QString wyjazd[3] = {d->Wyjazd1(), d->Wyjazd2(), d->Wyjazd3()};
    const QString przyjazd[3] = {d->Przyjazd1(), d->Przyjazd2(), d->Przyjazd3()};
    const TDateTime wyjazdData[3] = {d->Wyjazd1data(), d->Wyjazd2data(), d->Wyjazd3data()};
    const TDateTime przyjazdData[3] = {d->Przyjazd1data(), d->Przyjazd2data(), d->Przyjazd3data()};
    const QString srodek[3] = {d->SrodekLokom1(), d->SrodekLokom2(), d->SrodekLokom3()};
    const Currency koszt[3] = {d->Przejazd1(), d->Przejazd2(), d->Przejazd3()};
    const qint32 km[3] = {d->PrzejazdKm1(), d->PrzejazdKm2(), d->PrzejazdKm3()};
    for (size_t i = 0; i < 3; ++i) {
        cbPrzejazd[i]->setChecked(jest[i]);
        eWyjazd[i]->setText(wyjazd[i]);
        ustawChwile(eWyjazdDzien[i], eWyjazdGodzina[i], wyjazdData[i]);
        ePrzyjazd[i]->setText(przyjazd[i]);
        ustawChwile(ePrzyjazdDzien[i], ePrzyjazdGodzina[i], przyjazdData[i]);
        eSrodek[i]->setText(srodek[i]);
        eKoszt[i]->SetValue(koszt[i]);
        eKm[i]->SetIntValue(km[i]);
    }
    eStawkaDiety->SetValue(d->StawkaDiety());
    cbDiety->setChecked(d->SaDiety());
    cbRyczaltDojazdy->setChecked(d->JestRyczaltNaDojazdy());
    cbRyczaltNoclegi->setChecked(d->JestRyczaltNaNoclegi());
    eDataRozliczenia->SetDate(d->DAtaRozliczenia());
    eDiety->SetValue(d->Diety());
    eNoclegi->SetValue(d->NoclegiWgRachunkow());
    eRyczaltNoclegi->SetValue(d->NoclegiRYczalt());
    eRyczaltDojazdy->SetValue(d->DojazdyRYczalt());
    eRazemPrzejazdy->SetValue(d->PrzejazdyDojazdy());
    eInne->SetValue(d->InneWgZalacznikow());
    eRazem->SetValue(d->OgolemWYdatki());
    eDoWyplaty->SetValue(d->DoWyplaty());
    eDoZwrotu->SetValue(d->DoZwrotu());
    eZatwierdzono->SetValue(d->Zatwierdzono());
    eDataWyplaty->SetDate(d->DAtaWyplaty());

    pc->setCurrentIndex(0);
    wypelnione_ = true;
    ceClick();
    for (int i = 0; i < 3; ++i)
        cbCcmClick(i);
    eKoszt1Change(false);
}

void TeDelegacja::eKoszt1Change(bool zeSpanu)
{
    if (!wypelnione_ || przeliczam_)
        return;
    przeliczam_ = true;
    try {
        TDaneRozliczenia we;
        for (size_t i = 0; i < 3; ++i)
            we.Przejazdy[i] = {cbPrzejazd[i]->isChecked(), chwila(eWyjazdDzien[i], eWyjazdGodzina[i]),
                               chwila(ePrzyjazdDzien[i], ePrzyjazdGodzina[i]), eKoszt[i]->GetValue()};
        we.StawkaDiety = eStawkaDiety->GetValue();
        we.SaDiety = cbDiety->isChecked();
        we.RyczaltNaNoclegi = cbRyczaltNoclegi->isChecked();
        we.RyczaltNaDojazdy = cbRyczaltDojazdy->isChecked();
        if (zeSpanu) {
            // the span typed by hand: days, per diems, nights and their amounts stay as shown
            Currency przejazdy = eRyczaltDojazdy->GetValue();
            for (size_t i = 0; i < 3; ++i) {
                const Currency k = we.Przejazdy[i].Jest ? we.Przejazdy[i].Koszt : Currency();
                ePokazanyKoszt[i]->SetValue(k);
                przejazdy += k;
            }
            eRazemPrzejazdy->SetValue(przejazdy);
        } else {
            ++IleObliczen;
            const TWynikRozliczenia w = ObliczRozliczenie(we);
            ustawChwile(eOd, eOdGodzina, w.Okres.Od);
            ustawChwile(eDo, eDoGodzina, w.Okres.Do);
            lDni->setText(QString::number(w.Okres.Dni));
            lGodziny->setText(edycjaLiczba(w.Okres.Godziny));
            lIleDiet->setText(edycjaLiczba(w.Okres.IleDiet()));
            lNoclegi->setText(QString::number(w.Okres.Noclegi));
            eDiety->SetValue(w.Diety);
            eRyczaltNoclegi->SetValue(w.NoclegiRYczalt);
            eRyczaltDojazdy->SetValue(w.DojazdyRYczalt);
            for (size_t i = 0; i < 3; ++i)
                ePokazanyKoszt[i]->SetValue(w.KosztPrzejazdu[i]);
            eRazemPrzejazdy->SetValue(w.PrzejazdyDojazdy);
        }
    } catch (...) {
        przeliczam_ = false;
        throw;
    }
    przeliczam_ = false;
    ceClick();
}

void TeDelegacja::ceClick()
{
    if (!wypelnione_ || przeliczam_)
        return;
    przeliczam_ = true;
    const Currency razem = eRazemPrzejazdy->GetValue() + eDiety->GetValue() + eNoclegi->GetValue() + eRyczaltNoclegi->GetValue() +
                           eInne->GetValue();
    eRazem->SetValue(razem);
    TDaneRozliczenia we;
    we.Zatwierdzono = eZatwierdzono->GetValue();
    we.ZaliczkaUdzielona = kopia_->ZaliczkaUdzielona();
    const TWynikRozliczenia w = RozliczWOkresie(we, TOkresDelegacji());
    eDoWyplaty->SetValue(w.DoWyplaty);
    eDoZwrotu->SetValue(w.DoZwrotu);
    przeliczam_ = false;
}

void TeDelegacja::cbCcmClick(int przejazd)
{
    if (!wypelnione_ || przejazd < 0 || przejazd > 2)
        return;
    const size_t i = size_t(przejazd);
    if (cbPrywatny[i]->isChecked())
        eKoszt[i]->SetValue(KosztKilometrowki(eKm[i]->IntValue()));
}

void TeDelegacja::eKrajChange()
{
    const QString kraj = eKraj->text().trimmed();
    TStawkaDiety s;
    if (!kraj.isEmpty())
        s = TDelegacja::StawkaDietyKraju(kraj);
    lStawkaKraju->setText(s.Dieta.isZero() ? QString() : MoneyText(false, s.Dieta));
    lNoclegKraju->setText(s.Nocleg.isZero() ? QString() : MoneyText(false, s.Nocleg));
    lWalutaKraju->setText(s.Waluta);
}

void TeDelegacja::pcChange()
{
    if (wypelnione_)
        ZapiszDoDelegacji();
}

void TeDelegacja::ZapiszDoDelegacji()
{
    TDelegacja* d = kopia_.get();
    uf->ApplyEdits();
    d->SetKraj(eKraj->text().trimmed());
    d->ApplyDanePanelsIf(1);
    d->SetSaDiety(cbDiety->isChecked());
    d->SetJestRyczaltNaDojazdy(cbRyczaltDojazdy->isChecked());
    d->SetJestRyczaltNaNoclegi(cbRyczaltNoclegi->isChecked());
    d->SetStawkaDiety(eStawkaDiety->GetValue());
    d->SetDAtaRozliczenia(eDataRozliczenia->GetDate());
    d->SetDiety(eDiety->GetValue());
    d->SetNoclegiWgRachunkow(eNoclegi->GetValue());
    d->SetNoclegiRYczalt(eRyczaltNoclegi->GetValue());
    d->SetDojazdyRYczalt(eRyczaltDojazdy->GetValue());
    d->SetPrzejazdyDojazdy(eRazemPrzejazdy->GetValue());
    d->SetInneWgZalacznikow(eInne->GetValue());
    d->SetOgolemWYdatki(eRazem->GetValue());
    d->SetDoWyplaty(eDoWyplaty->GetValue());
    d->SetDoZwrotu(eDoZwrotu->GetValue());
    d->SetZatwierdzono(eZatwierdzono->GetValue());
    d->SetDAtaWyplaty(eDataWyplaty->GetDate());
    d->SetJestPrzejazd1(cbPrzejazd[0]->isChecked());
    d->SetJestPrzejazd2(cbPrzejazd[1]->isChecked());
    d->SetJestPrzejazd3(cbPrzejazd[2]->isChecked());
    d->SetWyjazd1(eWyjazd[0]->text());
    d->SetWyjazd2(eWyjazd[1]->text());
    d->SetWyjazd3(eWyjazd[2]->text());
    d->SetPrzyjazd1(ePrzyjazd[0]->text());
    d->SetPrzyjazd2(ePrzyjazd[1]->text());
    d->SetPrzyjazd3(ePrzyjazd[2]->text());
    d->SetWyjazd1data(chwila(eWyjazdDzien[0], eWyjazdGodzina[0]));
    d->SetWyjazd2data(chwila(eWyjazdDzien[1], eWyjazdGodzina[1]));
    d->SetWyjazd3data(chwila(eWyjazdDzien[2], eWyjazdGodzina[2]));
    d->SetPrzyjazd1data(chwila(ePrzyjazdDzien[0], ePrzyjazdGodzina[0]));
    d->SetPrzyjazd2data(chwila(ePrzyjazdDzien[1], ePrzyjazdGodzina[1]));
    d->SetPrzyjazd3data(chwila(ePrzyjazdDzien[2], ePrzyjazdGodzina[2]));
    d->SetSrodekLokom1(eSrodek[0]->text());
    d->SetSrodekLokom2(eSrodek[1]->text());
    d->SetSrodekLokom3(eSrodek[2]->text());
    d->SetPrzejazd1(eKoszt[0]->GetValue());
    d->SetPrzejazd2(eKoszt[1]->GetValue());
    d->SetPrzejazd3(eKoszt[2]->GetValue());
    d->SetPrzejazdKm1(eKm[0]->IntValue());
    d->SetPrzejazdKm2(eKm[1]->IntValue());
    d->SetPrzejazdKm3(eKm[2]->IntValue());
}

void TeDelegacja::bkOKClick()
{
    // a window opened without a trip has nothing to write back
    if (!delegacja_ || !kopia_) {
        reject();
        return;
    }
    ZapiszDoDelegacji();
    delegacja_->CopyDaneFrom(kopia_.get());
    // only a trip not yet in its store is new; a stored one keeps an empty number
    if (delegacja_->HasNoStore() && delegacja_->Numer().isEmpty())
        if (TNumerowanie* n = delegacja_->GetNumerowanie())
            delegacja_->SetNumer(n->GetKolejnyNumer());
    accept();
    if (TSlownik* s = SlownikWgNazwy(QStringLiteral("Delegacje-Miejsca")))
        for (size_t i = 0; i < 3; ++i)
            for (const QString& t : {eWyjazd[i]->text().trimmed(), ePrzyjazd[i]->text().trimmed()})
                if (!t.isEmpty())
                    DodajDoSlownika(s, t);
    if (TSlownik* s = SlownikWgNazwy(QStringLiteral("Delegacje-SrodkiTransportu")))
        for (size_t i = 0; i < 3; ++i)
            if (const QString t = eSrodek[i]->text().trimmed(); !t.isEmpty())
                DodajDoSlownika(s, t);
}
