#include "shell/ui/ustawieniadrukowania.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "shell/woxUstawienia.h"
#include "shell/woxWierszeUstawien.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

std::function<QStringList()> DrukarkiSystemu;

namespace {

template <class F> void bezpiecznieUstawienia(F&& f)
{
    try {
        f();
    } catch (const EAbort&) {
    }
}

TwoxPropKind rodzajSiatki(TRodzajWierszaUstawien r)
{
    switch (r) {
    case TRodzajWierszaUstawien::TakNie: return pkBoolean;
    case TRodzajWierszaUstawien::Liczba: return pkInteger;
    case TRodzajWierszaUstawien::Plik: return pkPlik;
    case TRodzajWierszaUstawien::Slownik: return pkSlownikString;
    default: return pkString;
    }
}

QTime czasZ(TDateTime t)
{
    const int minuty = int(std::lround(t * 24 * 60)) % (24 * 60);
    return QTime(minuty / 60, minuty % 60);
}

TDateTime czasNa(const QTime& t) { return (t.hour() * 60 + t.minute()) / (24.0 * 60.0); }

} // namespace

TeUstawienia::TeUstawienia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Ustawienia aplikacji"));
    SetBorderWidth(8);
    resize(992, 635);
    auto* uklad = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    uklad->addWidget(pages, 1);
    panelDolny = new QWidget(this);
    auto* dol = new QHBoxLayout(panelDolny);
    dol->addStretch(1);
    bOK = new QPushButton(QStringLiteral("Zachowaj zmiany"), panelDolny);
    bOK->setDefault(true);
    dol->addWidget(bOK);
    uklad->addWidget(panelDolny);
    connect(bOK, &QPushButton::clicked, this, [this] { bezpiecznieUstawienia([this] { bOKClick(); }); });

    auto siatka = [this](QWidget* s, const QString& nazwa) {
        auto* g = new TwoxPropGrid(s);
        g->setObjectName(nazwa);
        siatki_.insert(nazwa, g);
        s->layout()->addWidget(g);
        return g;
    };

    QWidget* s = strona(QStringLiteral("tsInterfejs"), QStringLiteral("Wygląd"));
    siatka(s, QStringLiteral("wyglad"));
    auto* fWyglad = new QFormLayout;
    cbWyswietlaj = new QComboBox(s);
    cbWyswietlaj->addItems(PozycjeWyswietlaj());
    fWyglad->addRow(QStringLiteral("Standardowo pokaż:"), cbWyswietlaj);
    static_cast<QVBoxLayout*>(s->layout())->addLayout(fWyglad);

    siatka(strona(QStringLiteral("tsAplikacja"), QStringLiteral("Działanie")), QStringLiteral("aplikacja"));
    siatka(strona(QStringLiteral("tsCyfrowe"), QStringLiteral("Usługi")), QStringLiteral("cyfrowe"));

    s = strona(QStringLiteral("tsFakturowanie2"), QStringLiteral("Faktury"));
    s->layout()->addWidget(new QLabel(QStringLiteral("Opcje bez znaczenia w kontekście KSEF"), s));
    siatka(s, QStringLiteral("faktury"));
    s->layout()->addWidget(new QLabel(QStringLiteral("Stopka faktury:"), s));
    eStopkaFaktury = new QPlainTextEdit(s);
    eStopkaFaktury->setMaximumHeight(80);
    s->layout()->addWidget(eStopkaFaktury);

    s = strona(QStringLiteral("tsMagazyn2"), QStringLiteral("Magazyn"));
    s->layout()->addWidget(new QLabel(QStringLiteral("Ustawienia wydruków dokumentów magazynowych są wspólne z ustawieniami "
                                                     "fakturowania. "),
                                      s));
    siatka(s, QStringLiteral("magazynowe"));

    siatka(strona(QStringLiteral("fiskalizacja"), QStringLiteral("Fiskalizacja")), QStringLiteral("fiskalizacjaFaktury"));
    siatka(strona(QStringLiteral("tsHandel"), QStringLiteral("Handlowe")), QStringLiteral("handlowe"));

    s = strona(QStringLiteral("tsDrukowanie"), QStringLiteral("Drukowanie"));
    auto* drukowanie = new QTabWidget(s);
    s->layout()->addWidget(drukowanie);
    auto* logo = new QWidget(drukowanie);
    auto* fLogo = new QFormLayout(logo);
    cbDrukujLogoFirmy = new QCheckBox(QStringLiteral("drukuj logo firmy z pliku:"), logo);
    eLogo = new QLineEdit(logo);
    fLogo->addRow(cbDrukujLogoFirmy, eLogo);
    cbUkladLogo = new QComboBox(logo);
    cbUkladLogo->addItems({QStringLiteral("dosuń do lewej krawędzi"), QStringLiteral("wycentruj na środku"),
                           QStringLiteral("dosuń do prawej krawędzi")});
    fLogo->addRow(QStringLiteral("Układ logo na stronie:"), cbUkladLogo);
    cbLogoRozciagnij = new QCheckBox(QStringLiteral("rozciągnij logo na całą szerokość strony"), logo);
    cbLogoSkaluj = new QCheckBox(QStringLiteral("skaluj logo"), logo);
    fLogo->addRow(cbLogoRozciagnij);
    fLogo->addRow(cbLogoSkaluj);
    eSkalowanieLogo = new QSpinBox(logo);
    eSkalowanieLogo->setRange(1, 1000);
    fLogo->addRow(QStringLiteral("Skalowanie w %:"), eSkalowanieLogo);
    eLogoOdstepPonizej = new QSpinBox(logo);
    eLogoOdstepPonizej->setRange(0, 1000);
    fLogo->addRow(QStringLiteral("Dodaj odstęp:"), eLogoOdstepPonizej);
    cbLogoNaStronachAdresowych = new QCheckBox(QStringLiteral("na stronach adresowych"), logo);
    cbLogoNaZleceniach = new QCheckBox(QStringLiteral("na zleceniach"), logo);
    fLogo->addRow(cbLogoNaStronachAdresowych);
    fLogo->addRow(cbLogoNaZleceniach);
    drukowanie->addTab(logo, QStringLiteral("Logo firmy"));
    connect(cbDrukujLogoFirmy, &QCheckBox::toggled, eLogo, &QWidget::setVisible);
    connect(cbLogoRozciagnij, &QCheckBox::toggled, this, [this](bool v) { cbLogoSkaluj->setChecked(!v); });

    auto* tlo = new QWidget(drukowanie);
    auto* fTlo = new QFormLayout(tlo);
    cbDrukujStopke = new QCheckBox(QStringLiteral("Drukuj stopkę firmową"), tlo);
    cbCentrujStopkeFirmy = new QCheckBox(QStringLiteral("centruj tekst"), tlo);
    eStopkaFirmy = new QPlainTextEdit(tlo);
    fTlo->addRow(cbDrukujStopke);
    fTlo->addRow(cbCentrujStopkeFirmy);
    fTlo->addRow(QStringLiteral("Treść stopki:"), eStopkaFirmy);
    fTlo->addRow(new QLabel(QStringLiteral("max 255 znaków!"), tlo));
    drukowanie->addTab(tlo, QStringLiteral("Tło i stopka"));
    connect(eStopkaFirmy, &QPlainTextEdit::textChanged, this, [this] {
        if (eStopkaFirmy->toPlainText().size() > 255)
            eStopkaFirmy->setPlainText(eStopkaFirmy->toPlainText().left(255));
    });
    connect(cbCentrujStopkeFirmy, &QCheckBox::clicked, this, [this] { cbCentrujStopkeFirmyClick(); });

    auto* html = new QWidget(drukowanie);
    html->setLayout(new QVBoxLayout);
    siatka(html, QStringLiteral("wydrukiHTML"));
    drukowanie->addTab(html, QStringLiteral("Wydruki HTML"));

    s = strona(QStringLiteral("tsKoperty"), QStringLiteral("Poczta"));
    auto* fPoczta = new QFormLayout;
    cbStronaAdr = new QComboBox(s);
    cbStronaAdr->addItems({QStringLiteral("koperta C5: 229 × 162 mm"), QStringLiteral("koperta B5: 250 × 176 mm"),
                           QStringLiteral("koperta DL: 220 × 110 mm")});
    fPoczta->addRow(QStringLiteral("Wybierz rodzaj koperty:"), cbStronaAdr);
    cbOkienko = new QComboBox(s);
    cbOkienko->addItems({QStringLiteral("z lewej strony, na środku"), QStringLiteral("z lewej strony, na dole"),
                         QStringLiteral("z prawej strony, na środku"), QStringLiteral("z prawej strony, na dole")});
    fPoczta->addRow(QStringLiteral("Okienko:"), cbOkienko);
    PrzesuniecieStronaAdresowaX = new QSpinBox(s);
    PrzesuniecieStronaAdresowaX->setRange(-100, 100);
    PrzesuniecieStronaAdresowaY = new QSpinBox(s);
    PrzesuniecieStronaAdresowaY->setRange(-100, 100);
    fPoczta->addRow(QStringLiteral("W poziomie:"), PrzesuniecieStronaAdresowaX);
    fPoczta->addRow(QStringLiteral("W pionie:"), PrzesuniecieStronaAdresowaY);
    cbMiastoWielkimiLiterami = new QCheckBox(QStringLiteral("Miasto w adresie zawsze WIELKIMI literami"), s);
    fPoczta->addRow(cbMiastoWielkimiLiterami);
    eNumerUmowyNaZbiorowce = new QLineEdit(s);
    fPoczta->addRow(QStringLiteral("Numer umowy na opłatę pobraną na zbiorówce:"), eNumerUmowyNaZbiorowce);
    cbZbiorowka_KrotkiNumer = new QCheckBox(QStringLiteral("drukuj skrócony numer przesyłki (9 cyfr z ostatnich 10)"), s);
    cbZbiorowka_KodKreskowy = new QCheckBox(QStringLiteral("drukuj kod kreskowy dla każdej pozycji"), s);
    fPoczta->addRow(cbZbiorowka_KrotkiNumer);
    fPoczta->addRow(cbZbiorowka_KodKreskowy);
    dymoDrukarka = new QComboBox(s);
    dymoDrukarka->setEditable(true);
    fPoczta->addRow(QStringLiteral("Drukarka etykiet:"), dymoDrukarka);
    cbDymoPoziomo = new QCheckBox(QStringLiteral("narzuć wydruk w poziomie"), s);
    cbDymoOkienkoUstawienDruku = new QCheckBox(QStringLiteral("wyświetlaj okienko ustawień druku"), s);
    fPoczta->addRow(cbDymoPoziomo);
    fPoczta->addRow(cbDymoOkienkoUstawienDruku);
    static_cast<QVBoxLayout*>(s->layout())->addLayout(fPoczta);

    s = strona(QStringLiteral("tsProgram"), QStringLiteral("Inne"));
    auto* fInne = new QFormLayout;
    eGodzinyOd = new QTimeEdit(s);
    eGodzinyDo = new QTimeEdit(s);
    eSobotyOd = new QTimeEdit(s);
    eSobotyDo = new QTimeEdit(s);
    fInne->addRow(QStringLiteral("Pracuję od:"), eGodzinyOd);
    fInne->addRow(QStringLiteral("do:"), eGodzinyDo);
    cbPracujeSoboty = new QCheckBox(QStringLiteral("Pracuję w soboty"), s);
    fInne->addRow(cbPracujeSoboty);
    fInne->addRow(QStringLiteral("Soboty od:"), eSobotyOd);
    fInne->addRow(QStringLiteral("do:"), eSobotyDo);
    eUmawiajCo = new QSpinBox(s);
    eUmawiajCo->setRange(0, 24 * 60);
    fInne->addRow(QStringLiteral("Co ile minut?"), eUmawiajCo);
    lbWolneDni = new QListWidget(s);
    fInne->addRow(QStringLiteral("Dni, w których mam wolne:"), lbWolneDni);
    auto* dniPrzyciski = new QHBoxLayout;
    auto* bDodajDzien = new QPushButton(QStringLiteral("Dodaj datę"), s);
    auto* bUsunDzien = new QPushButton(QStringLiteral("Usuń tę datę"), s);
    dniPrzyciski->addWidget(bDodajDzien);
    dniPrzyciski->addWidget(bUsunDzien);
    fInne->addRow(dniPrzyciski);
    fInne->addRow(new QLabel(QStringLiteral("Zasysanie do Książki"), s));
    eZasysajFakturyDoKsiazkiJako = new QLineEdit(s);
    fInne->addRow(eZasysajFakturyDoKsiazkiJako);
    cbZasysajFakturyDoKsiazkiJakoCos = new QCheckBox(QStringLiteral("zasysaj wszystkie faktury z takim opisem"), s);
    fInne->addRow(cbZasysajFakturyDoKsiazkiJakoCos);
    static_cast<QVBoxLayout*>(s->layout())->addLayout(fInne);
    connect(bDodajDzien, &QPushButton::clicked, this, [this] { bezpiecznieUstawienia([this] { bDodajDzienClick(); }); });
    connect(bUsunDzien, &QPushButton::clicked, this, [this] { woxClickableLabel11Click(); });

    siatka(strona(QStringLiteral("tsMowa"), QStringLiteral("Mowa")), QStringLiteral("mowa"));

    OnShow = [](TwoxForm* f) { static_cast<TeUstawienia*>(f)->FormShow(); };
}

QWidget* TeUstawienia::strona(const QString& nazwa, const QString& tytul)
{
    auto* w = new QWidget(pages);
    w->setObjectName(nazwa);
    w->setLayout(new QVBoxLayout);
    pages->addTab(w, tytul);
    return w;
}

TUstawienia* TeUstawienia::ustawienia() const { return dynamic_cast<TUstawienia*>(Ustawienia()); }

void TeUstawienia::FormShow()
{
    TUstawienia* u = ustawienia();
    if (!u || !u->BazaOtwarta()) {
        pages->hide();
        panelDolny->hide();
        MsgInfoJoin({QStringLiteral("Baza SQL nie jest podłączona."), QStringLiteral("\r\n"),
                     QStringLiteral("Administrator Velto nie jest dostępny.")});
        return;
    }
    if (TylkoStrona.isEmpty())
        pages->setCurrentIndex(0);
    dymoDrukarka->clear();
    const QStringList drukarki = DrukarkiSystemu ? DrukarkiSystemu() : QStringList();
    for (int i = 0; i < drukarki.size(); ++i)
        if (drukarki[i].contains(QStringLiteral("Dymo LabelWriter"), Qt::CaseInsensitive)
            || drukarki[i].contains(QStringLiteral("Brother QL"), Qt::CaseInsensitive)
            || drukarki[i].contains(QStringLiteral("Zebra"), Qt::CaseInsensitive))
            dymoDrukarka->addItem(drukarki[i], i + 100);
    WczytajUstawienia();
    ZbudujSiatki();
    const QString szukana = !TylkoStrona.isEmpty() ? TylkoStrona : Strona.trimmed();
    if (!szukana.isEmpty())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->objectName().compare(szukana, Qt::CaseInsensitive) == 0
                || pages->tabText(i).trimmed().compare(szukana, Qt::CaseInsensitive) == 0) {
                pages->setCurrentIndex(i);
                break;
            }
    if (!TylkoStrona.isEmpty())
        for (int i = 0; i < pages->count(); ++i)
            pages->setTabVisible(i, i == pages->currentIndex());
}

void TeUstawienia::ZbudujSiatki()
{
    TUstawienia* u = ustawienia();
    const TDateTime dzis = Now();
    for (const QString& nazwa : SiatkiUstawien()) {
        TwoxPropGrid* g = siatki_.value(nazwa);
        if (!g)
            continue;
        g->ClearItems();
        for (const TWierszUstawien& w : WierszeSiatki(nazwa)) {
            const QString tytul = TytulWierszaUstawien(w, dzis);
            if (w.Rodzaj == TRodzajWierszaUstawien::Naglowek) {
                g->AddNaglowek(tytul);
            } else if (!u->ClassType().FindProperty(w.Wlasciwosc)) {
                continue;   // a fact this system does not keep
            } else if (w.Rodzaj == TRodzajWierszaUstawien::Slownik) {
                g->AddSlownik(tytul, u, w.Wlasciwosc, SlownikWgNazwy(w.Slownik), w.TylkoOdczyt);
            } else {
                g->AddProp(tytul, u, w.Wlasciwosc, rodzajSiatki(w.Rodzaj), w.TylkoOdczyt);
            }
        }
        g->Rebuild();
    }
}

TUstawieniaOkna TeUstawienia::Wartosci() const
{
    TUstawieniaOkna o;
    o.Wyswietlaj = cbWyswietlaj->currentIndex();
    o.StopkaFaktury = eStopkaFaktury->toPlainText();
    o.UkladLogo = cbUkladLogo->currentIndex();
    o.LogoRozciagnij = cbLogoRozciagnij->isChecked();
    o.SkalowanieLogo = eSkalowanieLogo->value();
    o.LogoOdstep = eLogoOdstepPonizej->value();
    o.DrukujLogoFirmy = cbDrukujLogoFirmy->isChecked();
    o.PlikLogo = eLogo->text();
    o.LogoNaStronachAdresowych = cbLogoNaStronachAdresowych->isChecked();
    o.LogoNaZleceniach = cbLogoNaZleceniach->isChecked();
    o.DrukujStopke = cbDrukujStopke->isChecked();
    o.CentrujStopkeFirmy = cbCentrujStopkeFirmy->isChecked();
    o.StopkaFirmy = eStopkaFirmy->toPlainText();
    o.DrukarkaEtykiet = dymoDrukarka->currentText();
    o.DymoPoziomo = cbDymoPoziomo->isChecked();
    o.DymoOkienkoUstawien = cbDymoOkienkoUstawienDruku->isChecked();
    o.ZbiorowkaKrotkiNumer = cbZbiorowka_KrotkiNumer->isChecked();
    o.ZbiorowkaKodKreskowy = cbZbiorowka_KodKreskowy->isChecked();
    o.NumerUmowyNaZbiorowce = eNumerUmowyNaZbiorowce->text();
    o.Okienko = cbOkienko->currentIndex();
    o.Koperta = cbStronaAdr->currentIndex();
    o.MiastoWielkimiLiterami = cbMiastoWielkimiLiterami->isChecked();
    o.PrzesuniecieX = PrzesuniecieStronaAdresowaX->value();
    o.PrzesuniecieY = PrzesuniecieStronaAdresowaY->value();
    o.PracujeSoboty = cbPracujeSoboty->isChecked();
    o.GodzinyOd = czasNa(eGodzinyOd->time());
    o.GodzinyDo = czasNa(eGodzinyDo->time());
    o.SobotyOd = czasNa(eSobotyOd->time());
    o.SobotyDo = czasNa(eSobotyDo->time());
    o.UmawiajCo = eUmawiajCo->value();
    for (int i = 0; i < lbWolneDni->count(); ++i)
        o.WolneDni << lbWolneDni->item(i)->data(Qt::UserRole).toInt();
    o.ZasysajJako = eZasysajFakturyDoKsiazkiJako->text();
    o.ZasysajWszystkie = cbZasysajFakturyDoKsiazkiJakoCos->isChecked();
    return o;
}

void TeUstawienia::UstawWartosci(const TUstawieniaOkna& o)
{
    cbWyswietlaj->setCurrentIndex(o.Wyswietlaj);
    eStopkaFaktury->setPlainText(o.StopkaFaktury);
    cbUkladLogo->setCurrentIndex(o.UkladLogo);
    cbLogoRozciagnij->setChecked(o.LogoRozciagnij);
    cbLogoSkaluj->setChecked(!o.LogoRozciagnij);
    eSkalowanieLogo->setValue(o.SkalowanieLogo);
    eLogoOdstepPonizej->setValue(o.LogoOdstep);
    cbDrukujLogoFirmy->setChecked(o.DrukujLogoFirmy);
    eLogo->setText(o.PlikLogo);
    eLogo->setVisible(o.DrukujLogoFirmy);
    cbLogoNaStronachAdresowych->setChecked(o.LogoNaStronachAdresowych);
    cbLogoNaZleceniach->setChecked(o.LogoNaZleceniach);
    cbDrukujStopke->setChecked(o.DrukujStopke);
    cbCentrujStopkeFirmy->setChecked(o.CentrujStopkeFirmy);
    eStopkaFirmy->setPlainText(o.StopkaFirmy);
    cbCentrujStopkeFirmyClick();
    const int d = dymoDrukarka->findText(o.DrukarkaEtykiet);
    if (d >= 0)
        dymoDrukarka->setCurrentIndex(d);
    else
        dymoDrukarka->setEditText(o.DrukarkaEtykiet);
    cbDymoPoziomo->setChecked(o.DymoPoziomo);
    cbDymoOkienkoUstawienDruku->setChecked(o.DymoOkienkoUstawien);
    cbZbiorowka_KrotkiNumer->setChecked(o.ZbiorowkaKrotkiNumer);
    cbZbiorowka_KodKreskowy->setChecked(o.ZbiorowkaKodKreskowy);
    eNumerUmowyNaZbiorowce->setText(o.NumerUmowyNaZbiorowce);
    cbOkienko->setCurrentIndex(o.Okienko);
    cbStronaAdr->setCurrentIndex(o.Koperta);
    cbMiastoWielkimiLiterami->setChecked(o.MiastoWielkimiLiterami);
    PrzesuniecieStronaAdresowaX->setValue(o.PrzesuniecieX);
    PrzesuniecieStronaAdresowaY->setValue(o.PrzesuniecieY);
    cbPracujeSoboty->setChecked(o.PracujeSoboty);
    eGodzinyOd->setTime(czasZ(o.GodzinyOd));
    eGodzinyDo->setTime(czasZ(o.GodzinyDo));
    eSobotyOd->setTime(czasZ(o.SobotyOd));
    eSobotyDo->setTime(czasZ(o.SobotyDo));
    eUmawiajCo->setValue(o.UmawiajCo);
    lbWolneDni->clear();
    for (int dzien : o.WolneDni) {
        auto* it = new QListWidgetItem(TekstWolnegoDnia(dzien), lbWolneDni);
        it->setData(Qt::UserRole, dzien);
    }
    eZasysajFakturyDoKsiazkiJako->setText(o.ZasysajJako);
    cbZasysajFakturyDoKsiazkiJakoCos->setChecked(o.ZasysajWszystkie);
}

void TeUstawienia::WczytajUstawienia() { UstawWartosci(WczytajUstawieniaOkna(*ustawienia(), Now())); }

void TeUstawienia::ZapiszUstawienia() { ZapiszUstawieniaOkna(*ustawienia(), Wartosci()); }

void TeUstawienia::bOKClick()
{
    TUstawienia* u = ustawienia();
    // Checked first, so a refused store changes nothing of what this button writes.
    SprawdzFiskalizacjePrzedZapisem(*u);
    ZapiszUstawienia();
    u->WyczyscCache();
    UstawieniaCache();
    accept();
}

void TeUstawienia::bDodajDzienClick()
{
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Dodaj datę");
    a.DateLabel1 = QStringLiteral("Wolny dzień");
    a.Date1 = std::floor(Now());
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (w.ok)
        DodajWolnyDzien(w.date1);
}

void TeUstawienia::DodajWolnyDzien(TDateTime Data)
{
    QList<int> dni = Wartosci().WolneDni;
    ::DodajWolnyDzien(dni, Data, Now());
    // A day added in this visit stands out until it is stored.
    auto* it = new QListWidgetItem(TekstWolnegoDnia(dni.last()), lbWolneDni);
    QFont f = it->font();
    f.setBold(true);
    it->setFont(f);
    it->setData(Qt::UserRole, dni.last());
}

void TeUstawienia::woxClickableLabel11Click() { delete lbWolneDni->currentItem(); }

void TeUstawienia::cbCentrujStopkeFirmyClick()
{
    QTextOption o = eStopkaFirmy->document()->defaultTextOption();
    o.setAlignment(cbCentrujStopkeFirmy->isChecked() ? Qt::AlignHCenter : Qt::AlignLeft);
    eStopkaFirmy->document()->setDefaultTextOption(o);
}

bool PokazUstawienia(const QString& Strona)
{
    TeUstawienia okno;
    okno.Strona = Strona;
    return okno.exec() == QDialog::Accepted;
}

bool PokazUstawieniaFaktur()
{
    TeUstawienia okno;
    okno.TylkoStrona = QStringLiteral("tsFakturowanie2");
    return okno.exec() == QDialog::Accepted;
}

bool PokazUstawieniaMagazynu()
{
    TeUstawienia okno;
    okno.TylkoStrona = QStringLiteral("tsMagazyn2");
    return okno.exec() == QDialog::Accepted;
}
